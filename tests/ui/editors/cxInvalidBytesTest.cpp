// Invalid UTF-8 in the mask engines: each invalid byte is one U+FFFD of its own, never joined
// with its neighbours into another character. Every saved fuzz input of the two engines is
// replayed through the check its target makes.

#include <gtest/gtest.h>

#include "checks/EditorChecks.h"

namespace {

const std::string kInputs = std::string(BX_SOURCE_DIR) + "/tests/ui/editors/data/fuzz";
const String kReplacement = "\xEF\xBF\xBD";

}  // namespace

TEST(cxInvalidBytes, SavedFuzzInputsKeepTheirPromises) {
  const std::pair<const char*, fuzzcheck::TCheck> targets[] = {
      {"cx_standard_mask", fuzzcheck::CheckStandardMask},
      {"cx_regexpr", fuzzcheck::CheckRegExpr},
  };
  for (const auto& [target, check] : targets) EXPECT_EQ(fuzzcheck::Replay(kInputs, target, check), "");
}

TEST(cxInvalidBytes, StandardMaskKeepsEachInvalidByteApart) {
  // "\xC5" is a literal, "\\" makes "\xA9" one too: two positions, never the letter U+0169.
  TcxStandardMask m;
  m.Compile(fuzzcheck::ReadInput(kInputs + "/cx_standard_mask--f9-invalid-utf8.bin"));
  ASSERT_EQ(m.Count(), 2);
  EXPECT_EQ(m.GetEmptyText(), kReplacement + kReplacement);
  String text = "\xC5\xA9";  // a valid letter typed into it is conformed like any other text
  m.Format(text);
  EXPECT_EQ(text, kReplacement + kReplacement);
  // Invalid bytes typed into editable positions come out as one replacement each.
  m.Compile("ccc");
  text = "a\xFF\xC3";
  m.Format(text);
  EXPECT_EQ(text, "a" + kReplacement + kReplacement);
}

TEST(cxInvalidBytes, RegExprConsumeKeepsEachInvalidByteApart) {
  TcxRegExpr r;
  r.Compile("[^x]*");
  // The "x" between them is refused; the bytes around it stay two characters.
  EXPECT_EQ(r.Consume("\xC5x\xA9"), kReplacement + kReplacement);
  r.Rewind();
  EXPECT_EQ(r.Consume("\xC3\xA9x\xE2\x82\xAC"), "\xC3\xA9\xE2\x82\xAC");  // valid text as given
  // An invalid byte in the expression is a literal that matches an invalid byte of the text.
  r.Compile("a\xFF");
  EXPECT_EQ(r.Consume("a\xFE"), "a" + kReplacement);
}
