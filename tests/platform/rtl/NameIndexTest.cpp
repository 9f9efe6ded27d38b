// The name index the stores find keys, values and sections through: hashes that agree with the
// stores' and CompareText's comparisons (names of any length, ASCII or not), and positions found
// again through growth and long chains of one hash, the first position of a name kept.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/NameIndex.h"
#include "platform/rtl/SysUtils.h"

namespace {

TEST(NameIndex, HashesAgreeWithTheComparisons) {
  // Lengths around the eight-byte steps the hash reads in; case in the last byte of a step.
  const char* const texts[] = {
      "", "a", "A", "ItemNam", "ITEMNAM", "ItemName", "itemnamE", "ItemNames", "ITEMNAMES", "ItemNamet",
      "ItemLink12345678", "itemlink12345678", "ItemLink12345679", "ItemLink123456789", "ITEMLINK123456789",
      "K", "k", "\xE2\x84\xAA",   // Kelvin sign: the same as "k" without regard to case
      "Größe", "GRÖSSE", "grÖße", "Ärger", "äRGER", "ärger", "a\xff", "A\xFF", "a\xfe", "x@[y", "x`{y", "xAZy", "xazy",
  };
  for (const char* a : texts)
    for (const char* b : texts) {
      EXPECT_EQ(FoldedNameHash(a) == FoldedNameHash(b), AnsiSameText(a, b)) << a << " / " << b;
      EXPECT_EQ(AsciiNameHash(a) == AsciiNameHash(b), CompareText(a, b) == 0) << a << " / " << b;
    }
  // Bytes after an embedded zero count.
  EXPECT_NE(FoldedNameHash(std::string("a\0b", 3)), FoldedNameHash(std::string("a\0c", 3)));
  EXPECT_EQ(FoldedNameHash(std::string("a\0b", 3)), FoldedNameHash(std::string("A\0B", 3)));
}

TEST(NameIndex, PositionsAreFoundThroughGrowthAndSharedHashes) {
  std::vector<std::string> names;
  for (int i = 0; i < 3000; ++i) names.push_back("Name" + std::to_string(i));
  // Each case: the hash of a name (the real one, one for all, or one of eight that end at the
  // last slot, so chains wrap around the table's end).
  const struct {
    const char* Label;
    uint32_t (*Hash)(const std::string&);
    int Count;
  } cases[] = {
      {"real", [](const std::string& s) { return AsciiNameHash(s); }, 3000},
      {"one hash", [](const std::string&) { return 7u; }, 300},
      {"at the end", [](const std::string& s) { return uint32_t(0xFFFFFFFFu - s.size() % 8); }, 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    TNameIndex index;
    auto same = [&](const std::string& name) { return [&](uint32_t p) { return CompareText(names[p], name) == 0; }; };
    for (int i = 0; i < c.Count; ++i) {
      const std::string& n = names[size_t(i)];
      EXPECT_EQ(index.Find(c.Hash(n), same(n)), TNameIndex::npos) << n;
      EXPECT_EQ(index.Insert(c.Hash(n), uint32_t(i), same(n)), uint32_t(i)) << n;
    }
    EXPECT_EQ(index.Count(), size_t(c.Count));
    // The same names again (another case, another position): the first position stays.
    for (int i = 0; i < c.Count; i += 7) {
      const std::string upper = UpperCase(names[size_t(i)]);
      EXPECT_EQ(index.Insert(c.Hash(upper), uint32_t(i + 5000), same(upper)), uint32_t(i)) << upper;
    }
    EXPECT_EQ(index.Count(), size_t(c.Count));
    for (int i = c.Count - 1; i >= 0; --i) {
      const std::string lower = LowerCase(names[size_t(i)]);
      ASSERT_EQ(index.Find(c.Hash(lower), same(lower)), uint32_t(i)) << lower;
    }
    const std::string missing = "Name" + std::to_string(c.Count);
    EXPECT_EQ(index.Find(c.Hash(missing), same(missing)), TNameIndex::npos);
    index.Clear();
    EXPECT_EQ(index.Find(c.Hash(names[0]), same(names[0])), TNameIndex::npos);
  }
}

}  // namespace
