// The list box's search index against the walk it replaces: every text sought, from every start
// position, on lists whose sizes fall below, on and across the runs the index cuts.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/controls/TextIndex.h"

using bx_controls::TextIndex;

namespace {

// The walk: from `first` round the list.
int Walk(const std::vector<std::string>& texts, const std::string& want, int first, bool exact) {
  const int n = int(texts.size());
  for (int k = 0; k < n; ++k) {
    const int i = (first + k) % n;
    const std::string& t = texts[size_t(i)];
    if (exact ? t == want : t.compare(0, want.size(), want) == 0) return i;
  }
  return -1;
}

TEST(TextIndex, FindsWhatTheWalkFindsFromEveryStart) {
  std::mt19937 random(7);
  // Few letters, so that many texts share prefixes, repeat, or are prefixes of one another.
  const auto text = [&] {
    std::string s;
    for (int l = int(random() % 4); l >= 0; --l) s.push_back(char('A' + random() % 3));
    return s;
  };
  const std::vector<std::string> sought = {"", "A", "B", "C", "AB", "BA", "CC", "ABC", "CBA", "AAAA", "D", "AAAAA"};
  for (const size_t n : {0, 1, 2, 63, 64, 65, 128, 130, 300, 1000}) {
    std::vector<std::string> texts(n);
    for (std::string& t : texts) t = text();
    TextIndex index;
    index.Build(texts);
    ASSERT_TRUE(index.Built());
    for (const std::string& want : sought)
      for (const bool exact : {false, true})
        for (int first = 0; first < int(std::max<size_t>(n, 1)); first += n > 200 ? 7 : 1)
          ASSERT_EQ(index.Find(want, first, exact), n ? Walk(texts, want, first, exact) : -1)
              << n << " texts, '" << want << "' from " << first << (exact ? " exact" : "");
  }
}

TEST(TextIndex, ClearedUntilBuiltAgain) {
  TextIndex index;
  EXPECT_FALSE(index.Built());
  index.Build({"ONE", "TWO"});
  EXPECT_EQ(index.Find("T", 0, false), 1);
  index.Clear();
  EXPECT_FALSE(index.Built());
  EXPECT_EQ(index.Find("T", 0, false), -1);
}

}  // namespace
