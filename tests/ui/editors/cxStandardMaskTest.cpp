#include "ui/editors/cxStandardMask.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"

namespace {

String Formatted(const String& mask, String text, bool useConverted = true, bool hasLiterals = true) {
  TcxStandardMask m;
  m.Compile(mask);
  m.Format(text, useConverted, hasLiterals);
  return text;
}

}  // namespace

TEST(cxStandardMask, CompileTable) {
  struct Case {
    const char* mask;
    Integer count;
    const char* emptyText;
    const char* emptyValue;
    bool leading;
    bool saveLiterals;
    char32_t blank;
  };
  const Case cases[] = {
      {"", 0, "", "", false, true, U'_'},
      {"(999)", 5, "(___)", "(   )", false, true, U'_'},
      {"!999", 3, "___", "   ", true, true, U'_'},
      {"9!9", 3, "_!_", " ! ", false, true, U'_'},
      {"!(999) 000-0000;1;_", 14, "(___) ___-____", "(   )    -    ", true, true, U'_'},
      {"99;1;_", 2, "__", "  ", false, true, U'_'},
      {"9;1;", 4, "_;1;", " ;1;", false, true, U'_'},
      {"\\;", 1, ";", ";", false, true, U'_'},
      {"000;0;_", 3, "___", "   ", false, false, U'_'},
      {"(000);0;*", 5, "(***)", "   ", false, false, U'*'},
      {"(000);1", 5, "(___)", "(   )", false, true, U'_'},
      {"00;0", 2, "__", "  ", false, false, U'_'},
      {"LlAaCc09#", 9, "_________", "         ", false, true, U'_'},
      {"_ 1", 3, "_ 1", "_ 1", false, true, U'_'},
      {"a\\", 1, "_", " ", false, true, U'_'},
      {"\\L\\9", 2, "L9", "L9", false, true, U'_'},
      {"><>L", 1, "_", " ", false, true, U'_'},
      {"99;1;é", 2, "éé", "  ", false, true, U'é'},
      {"ä9", 2, "ä_", "ä ", false, true, U'_'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    TcxStandardMask m;
    m.Compile(c.mask);
    EXPECT_EQ(m.Count(), c.count);
    EXPECT_EQ(m.GetEmptyText(), c.emptyText);
    EXPECT_EQ(m.GetEmptyValue(), c.emptyValue);
    EXPECT_EQ(m.Leading(), c.leading);
    EXPECT_EQ(m.SaveLiterals(), c.saveLiterals);
    EXPECT_EQ(m.BlankChar(), c.blank);
    EXPECT_EQ(m.Mask(), c.mask);
  }
}

TEST(cxStandardMask, ItemsAndCaseStates) {
  TcxStandardMask m;
  m.Compile(">L<l<>Ca9#");
  ASSERT_EQ(m.Count(), 6);
  auto many = [&](Integer i) { return dynamic_cast<TcxStandardMaskManyItem*>(m.Items(i)); };
  EXPECT_TRUE(IsA<TcxStandardMaskAlphaItem>(m.Items(0)));
  EXPECT_EQ(many(0)->CaseConversion(), mccUpperCase);
  EXPECT_FALSE(many(0)->Optional());
  EXPECT_EQ(many(1)->CaseConversion(), mccLowerCase);
  EXPECT_TRUE(many(1)->Optional());
  EXPECT_TRUE(IsA<TcxStandardMaskASCIIItem>(m.Items(2)));
  EXPECT_EQ(many(2)->CaseConversion(), mccNone);
  EXPECT_TRUE(IsA<TcxStandardMaskAlphaNumericItem>(m.Items(3)));
  EXPECT_TRUE(IsA<TcxStandardMaskNumericItem>(m.Items(4)));
  EXPECT_TRUE(IsA<TcxStandardMaskNumericSymbolItem>(m.Items(5)));
  EXPECT_TRUE(many(5)->Optional());
  EXPECT_EQ(m.Items(6), nullptr);

  // Accepted characters, and case conversion whatever the outcome of the test.
  struct Check {
    const char* mask;
    char32_t in;
    bool ok;
    char32_t out;
  };
  const Check checks[] = {
      {"L", U'a', true, U'a'},   {"L", U'5', false, U'5'}, {"L", U'é', false, U'é'},
      {">L", U'a', true, U'A'},  {"<L", U'Q', true, U'q'}, {">A", U'7', true, U'7'},
      {"A", U'_', false, U'_'},  {"C", U'é', true, U'é'},  {">C", U'é', true, U'é'},
      {"0", U'9', true, U'9'},   {"0", U'+', false, U'+'}, {"#", U'+', true, U'+'},
      {"#", U'-', true, U'-'},   {"#", U'a', false, U'a'}, {">9", U'x', false, U'X'},
      {"\\x", U'x', true, U'x'}, {"\\x", U'X', false, U'X'},
  };
  for (const Check& c : checks) {
    SCOPED_TRACE(c.mask);
    TcxStandardMask one;
    one.Compile(c.mask);
    char32_t ch = c.in;
    EXPECT_EQ(one.Items(0)->Check(ch), c.ok);
    EXPECT_EQ(ch, c.out);
  }
}

TEST(cxStandardMask, SeparatorsComeFromTheLocaleAtCompileTime) {
  TFormatSettings settings = FormatSettings();
  settings.DateSeparator = '.';
  settings.TimeSeparator = '-';
  TcxStandardMask m;
  {
    TFormatSettingsScope scope(settings);
    m.Compile("99/99 99:99");
  }
  EXPECT_EQ(m.GetEmptyText(), "__.__ __-__");
  m.Compile("99/99 99:99");
  EXPECT_EQ(m.GetEmptyText(), "__/__ __:__");
}

TEST(cxStandardMask, FormatTable) {
  struct Case {
    const char* mask;
    const char* text;
    bool useConverted;
    bool hasLiterals;
    const char* result;
  };
  const Case cases[] = {
      {"(999)", "5", true, true, "(5__)"},
      {"(999)", "(12)", true, true, "(12_)"},
      {"(999)", "x5y6", true, true, "(56_)"},
      {"(999)", "123456", true, true, "(123)"},
      {"!999", "12", true, true, "_12"},
      {"!999", "1234", true, true, "234"},
      {"!$999", "12", true, true, "$_12"},
      {"000;0;_", "1_3", true, true, "1_3"},
      {"000;0;_", "1 3", true, true, "1_3"},
      {">LL", "ab", true, true, "AB"},
      {">LL", "ab", false, true, "ab"},
      {"000-000;0;_", "123456", true, false, "123-456"},
      {"000-000;0;_", "123-456", true, true, "123-456"},
      {"000-000;1;_", "123456", true, false, "123-456"},
      {"(000) 000", "(12) 3", true, true, "(12_) 3__"},
      {"CC", "äö", true, true, "äö"},
      {"LL", "äb", true, true, "b_"},
      {"", "abc", true, true, ""},
      {"99/99", "1/2", true, true, "1_/2_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.mask) + " <- " + c.text);
    EXPECT_EQ(Formatted(c.mask, c.text, c.useConverted, c.hasLiterals), c.result);
  }
}

TEST(cxStandardMask, TextToValueTable) {
  struct Case {
    const char* mask;
    const char* text;
    const char* value;
  };
  const Case cases[] = {
      {"000;0;_", "1_3", "1 3"},
      {"(999)", "(12_)", "(12 )"},
      {"(999);0;_", "(12_)", "12 "},
      {"(999);0;_", "(1", "1"},
      {"(999)", "(12_)XYZ", "(12 )"},
      {"(999);1;*", "(1*2)", "(1 2)"},
      {"", "abc", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.mask) + " <- " + c.text);
    TcxStandardMask m;
    m.Compile(c.mask);
    String text = c.text;
    m.TextToValue(text);
    EXPECT_EQ(text, c.value);
  }
}

TEST(cxStandardMask, FullValidityTable) {
  struct Case {
    const char* mask;
    const char* text;
    bool valid;
    const char* converted;
  };
  const Case cases[] = {
      {"(999)", "(12_)", true, "(12_)"},
      {"(999)", "(12 )", true, "(12 )"},
      {"(000)", "(12_)", false, "(12_)"},
      {"(999)", "(12)", false, "(12)"},
      {"(999)", "[123]", false, "[123]"},
      {">LL", "ab", true, "AB"},
      {"<ll", "A_", true, "a_"},
      {"", "", true, ""},
      {"", "a", false, "a"},
      {"#9", "+_", true, "+_"},
      {"99;1;*", "1*", true, "1*"},
      {"99;1;*", "1_", false, "1_"},
      {"CC", "äö", true, "äö"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.mask) + " : " + c.text);
    TcxStandardMask m;
    m.Compile(c.mask);
    String text = c.text;
    EXPECT_EQ(m.IsFullValid(text), c.valid);
    EXPECT_EQ(text, c.converted);
  }
}

TEST(cxStandardMask, ClearRestoresDefaults) {
  TcxStandardMask m;
  m.Compile("!000;0;*");
  m.Clear();
  EXPECT_EQ(m.Count(), 0);
  EXPECT_EQ(m.BlankChar(), U'_');
  EXPECT_TRUE(m.SaveLiterals());
  EXPECT_FALSE(m.Leading());
  EXPECT_EQ(m.Mask(), "");
}

// Formatting any text keeps the mask length and every literal in its place.
TEST(cxStandardMask, RandomFormattingKeepsLengthAndLiterals) {
  std::mt19937 rng(20261212);
  const std::u32string maskAlphabet = U"LlAaCc09#:/\\><;!()-_ 1xé";
  const std::u32string textAlphabet = U"aZ09+-_ ()/:;é!x\t";
  auto pick = [&](const std::u32string& alphabet, size_t maxLen) {
    String s;
    std::uniform_int_distribution<size_t> len(0, maxLen);
    std::uniform_int_distribution<size_t> idx(0, alphabet.size() - 1);
    for (size_t n = len(rng); n > 0; --n) Utf8Append(s, alphabet[idx(rng)]);
    return s;
  };
  for (int iteration = 0; iteration < 2000; ++iteration) {
    const String mask = pick(maskAlphabet, 14);
    TcxStandardMask m;
    m.Compile(mask);
    const String empty = m.GetEmptyText();
    ASSERT_EQ(Utf8Length(empty), static_cast<size_t>(m.Count())) << mask;
    for (int t = 0; t < 5; ++t) {
      String text = pick(textAlphabet, 20);
      const String original = text;
      const bool useConverted = rng() % 2 == 0, hasLiterals = rng() % 2 == 0;
      m.Format(text, useConverted, hasLiterals);
      ASSERT_EQ(Utf8Length(text), static_cast<size_t>(m.Count())) << mask << " <- " << original;
      for (Integer i = 0; i < m.Count(); ++i) {
        if (!m.IsLiteral(i)) continue;
        ASSERT_EQ(Utf8Copy(text, i, 1), Utf8Copy(empty, i, 1)) << mask << " <- " << original;
      }
      // A conformed text stays as it is when conformed again with its literals.
      String again = text;
      m.Format(again, useConverted, true);
      EXPECT_EQ(again, text) << mask << " <- " << original;
    }
  }
}
