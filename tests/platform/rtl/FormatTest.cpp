#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

namespace {

TEST(Format, IntegerAndStringSpecifiers) {
  struct Case {
    String result, expected;
  } cases[] = {
      {Format("%d %s", {42, "x"}), "42 x"},
      {Format("KMLFILE_%.03d", {7}), "KMLFILE_007"},
      {Format("%.12d", {123}), "000000000123"},
      {Format("%.3d", {-5}), "-005"},
      {Format("%5d|%-5d|", {42, 42}), "   42|42   |"},
      {Format("%*d", {6, 42}), "    42"},
      {Format("%-*d|", {4, 7}), "7   |"},
      {Format("%*.*d", {6, 4, 42}), "  0042"},
      {Format("%u", {4000000000u}), "4000000000"},
      {Format("%u", {-1}), "18446744073709551615"},
      {Format("%x %.4X", {255, 10}), "FF 000A"},
      {Format("%d", {INT64_MIN}), "-9223372036854775808"},
      {Format("%s=%s", {String("a"), 'b'}), "a=b"},
      {Format("%.3s", {"abcdef"}), "abc"},
      {Format("[%s]", {std::string_view("view")}), "[view]"},
      {Format("%.2s|", {"äöü"}), "äö|"},
      {Format("%5s|", {"äö"}), "   äö|"},
      {Format("%1:s %0:s %s", {"a", "b"}), "b a b"},
      {Format("100%%", {}), "100%"},
      {Format("no args", {}), "no args"},
      {Format("%p", {(const void*)0x1234}), "0000000000001234"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected);
}

TEST(Format, FloatSpecifiers) {
  struct Case {
    String result, expected;
  } cases[] = {
      {Format("%.15f", {47.1}), "47.100000000000001"},
      {Format("%.14f", {0.1}), "0.10000000000000"},
      {Format("%f", {2.5}), "2.50"},
      {Format("%.0f", {2.5}), "3"},
      {Format("%.2f", {-0.001}), "0.00"},
      {Format("%8.2f|", {3.14159}), "    3.14|"},
      {Format("%-8.2f|", {3.14159}), "3.14    |"},
      {Format("%.2f", {1}), "1.00"},
      {Format("%e", {1.0}), "1.00000000000000E+000"},
      {Format("%.3e", {-12345.678}), "-1.23E+004"},
      {Format("%g", {47.1}), "47.1"},
      {Format("%g", {1e-6}), "1E-6"},
      {Format("%n", {1234567.5}), "1,234,567.50"},
      {Format("%.0n", {1234567.5}), "1,234,568"},
      {Format("%m", {-1234.5}), "($1,234.50)"},
      {Format("%m", {Currency(12)}), "$12.00"},
      {Format("%.4f", {Currency::FromRaw(12345)}), "1.2345"},
      {Format("%.20f", {0.1}), "0.100000000000000006"},  // at most 18 decimals
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected);
  TFormatSettings comma;
  comma.DecimalSeparator = ',';
  comma.ThousandSeparator = '.';
  {
    TFormatSettingsScope scope(comma);
    EXPECT_EQ(Format("%.2f", {1.5}), "1.50");  // neutral without settings
  }
  EXPECT_EQ(Format("%.2f %n", {1.5, 1234.0}, comma), "1,50 1.234,00");
}

TEST(Format, BadSpecifiersRaise) {
  const char* message = "Format '%d' invalid or incompatible with argument";
  try {
    Format("%d", {"text"});
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), message);
  }
  EXPECT_THROW(Format("%s", {1}), EConvertError);
  EXPECT_THROW(Format("%d", {1.5}), EConvertError);
  EXPECT_THROW(Format("%f", {"x"}), EConvertError);
  EXPECT_THROW(Format("%d %d", {1}), EConvertError);
  EXPECT_THROW(Format("%", {1}), EConvertError);
  EXPECT_THROW(Format("%q", {1}), EConvertError);
  EXPECT_THROW(Format("%5:d", {1}), EConvertError);
  EXPECT_THROW(Format("%99999999999d", {1}), EConvertError);
  EXPECT_THROW(Format("%*d", {"x", 1}), EConvertError);
}

TEST(SysUtils, IntegerConversions) {
  struct Case {
    const char* text;
    bool ok;
    Int64 value;
  } cases[] = {
      {"0", true, 0},
      {"  -42 ", true, -42},
      {"+7", true, 7},
      {"$FF", true, 255},
      {"0x7fffffff", true, 2147483647},
      {"2147483647", true, 2147483647},
      {"2147483648", false, 0},
      {"-2147483648", true, -2147483648LL},
      {"-2147483649", false, 0},
      {"$FFFFFFFF", true, -1},
      {"", false, 0},
      {"-", false, 0},
      {"1.5", false, 0},
      {"12a", false, 0},
      {"1 2", false, 0},
      {"$", false, 0},
  };
  for (const Case& c : cases) {
    Integer v = 99;
    EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  Int64 big = 0;
  EXPECT_TRUE(TryStrToInt64("9223372036854775807", big));
  EXPECT_EQ(big, INT64_MAX);
  EXPECT_TRUE(TryStrToInt64("-9223372036854775808", big));
  EXPECT_EQ(big, INT64_MIN);
  EXPECT_FALSE(TryStrToInt64("9223372036854775808", big));
  EXPECT_FALSE(TryStrToInt64("99999999999999999999999999", big));
  try {
    StrToInt("1.5");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'1.5' is not a valid integer value");
  }
  EXPECT_EQ(StrToIntDef("x", 3), 3);
  EXPECT_EQ(IntToStr(-12), "-12");
  EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(IntToHex(255, 4), "00FF");
  EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFFFFFFFFFF");
  EXPECT_EQ(BoolToStr(true, true), "True");
  EXPECT_EQ(BoolToStr(true), "-1");
  EXPECT_TRUE(StrToBool("true"));
  EXPECT_FALSE(StrToBool("0"));
  EXPECT_THROW(StrToBool("maybe"), EConvertError);
}

TEST(SysUtils, CaseMappingOverUtf8) {
  EXPECT_EQ(UpperCase("abc äöü"), "ABC äöü");
  EXPECT_EQ(LowerCase("ABC ÄÖÜ"), "abc ÄÖÜ");
  struct Case {
    const char* lower;
    const char* upper;
  } pairs[] = {
      {"straße", "STRAßE"},
      {"àéîõüÿ", "ÀÉÎÕÜŸ"},
      {"łódź", "ŁÓDŹ"},
      {"čšžřůő", "ČŠŽŘŮŐ"},
      {"αβγδεζηθ", "ΑΒΓΔΕΖΗΘ"},
      {"άέήίόύώ", "ΆΈΉΊΌΎΏ"},
      {"привет мир", "ПРИВЕТ МИР"},
      {"ёђєѕіїјљњћќўџ", "ЁЂЄЅІЇЈЉЊЋЌЎЏ"},
      {"ґқңүұһә", "ҐҚҢҮҰҺӘ"},
      {"ǆ", "Ǆ"},
      {"ạảấ", "ẠẢẤ"},
      {"ἀἐὠᾳ", "ἈἘὨᾼ"},
      {"ὰέ", "ᾺΈ"},
  };
  for (const Case& p : pairs) {
    EXPECT_EQ(AnsiUpperCase(p.lower), p.upper) << p.lower;
    EXPECT_EQ(AnsiLowerCase(p.upper), String(p.lower) == "straße" ? "straße" : p.lower);
  }
  EXPECT_EQ(AnsiUpperCase("ς"), "Σ");
  EXPECT_EQ(AnsiUpperCase("µϑ"), "ΜΘ");
  EXPECT_TRUE(AnsiSameText("ϑ", "θ"));  // symbol variants fold to their letters
  EXPECT_EQ(AnsiLowerCase("ǅ"), "ǆ");
  // Invalid bytes pass through untouched.
  String bad = "a\xff" "b\xc3";
  EXPECT_EQ(AnsiUpperCase(bad), "A\xff" "B\xc3");
  // Every ASCII character maps as in ASCII, also between letters of other scripts.
  String ascii, upper, lower;
  for (int c = 1; c < 0x80; ++c) {
    ascii += char(c);
    upper += char(c >= 'a' && c <= 'z' ? c - 32 : c);
    lower += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
  }
  EXPECT_EQ(AnsiUpperCase(ascii), upper);
  EXPECT_EQ(AnsiLowerCase(ascii), lower);
  EXPECT_EQ(AnsiUpperCase("Seestra\xC3\x9F" "e 12, Z\xC3\xBC" "rich"), "SEESTRA\xC3\x9F" "E 12, Z\xC3\x9C" "RICH");
  EXPECT_EQ(AnsiLowerCase("\xC3\x89TANG DE L'OUEST"), "\xC3\xA9tang de l'ouest");
}

TEST(SysUtils, Comparisons) {
  EXPECT_LT(CompareStr("A", "a"), 0);
  EXPECT_EQ(CompareText("abc", "ABC"), 0);
  EXPECT_LT(CompareText("a", "_"), 0);  // letters fold to upper case
  EXPECT_TRUE(SameText("Hello", "hELLO"));
  EXPECT_FALSE(SameText("Hello", "Hell"));

  EXPECT_EQ(AnsiCompareText("Привет", "пРИВЕТ"), 0);
  EXPECT_EQ(AnsiCompareText("ΣΟΦΙΑ", "σοφια"), 0);
  EXPECT_EQ(AnsiCompareText("ΟΔΟΣ", "οδος"), 0);
  EXPECT_TRUE(AnsiSameText("Ärger", "äRGER"));
  EXPECT_LT(AnsiCompareText("apple", "Banana"), 0);
  EXPECT_LT(AnsiCompareText("Zebra", "ähnlich"), 0);
  EXPECT_LT(AnsiCompareText("abc", "abcd"), 0);
  // Case-sensitive: folded order first, then the bytes decide; only equal texts are equal.
  EXPECT_LT(AnsiCompareStr("apple", "Banana"), 0);
  EXPECT_NE(AnsiCompareStr("abc", "ABC"), 0);
  EXPECT_EQ(AnsiCompareStr("abc", "ABC"), -AnsiCompareStr("ABC", "abc"));
  EXPECT_EQ(AnsiCompareStr("same", "same"), 0);
  // Distinct invalid byte sequences never compare equal, nor equal to U+FFFD.
  EXPECT_NE(AnsiCompareText("a\xff", "a\xfe"), 0);
  EXPECT_NE(AnsiCompareText("a\xff", "a\xef\xbf\xbd"), 0);
  EXPECT_NE(AnsiCompareStr("\xc3", "\xc4"), 0);
  EXPECT_GT(AnsiCompareText("\xff", "\xf4\x8f\xbf\xbf"), 0);
}

// The key for hashing names without regard to case: two texts share it exactly when
// AnsiSameText holds, whether they are ASCII, fold to ASCII or not.
TEST(SysUtils, FoldedKeysMatchSameText) {
  const char* const texts[] = {
      "ItemName", "ITEMNAME", "itemname", "ItemNam", "ItemName ", "", "K", "k",
      "\xE2\x84\xAA",                 // Kelvin sign: folds to "k"
      ("\xE2\x84\xAA" "ey"),          // one text, split since "e" would be a hex digit
      "KEY", "key", "Größe", "GRÖSSE", "grÖße", "ϑ", "θ", "Θ",
      "a\xff", "a\xfe", "A\xFF", "a\xef\xbf\xbd", "İ", "i", "ı", "I",
  };
  for (const char* a : texts)
    for (const char* b : texts)
      EXPECT_EQ(AnsiFoldedKey(a) == AnsiFoldedKey(b), AnsiSameText(a, b)) << a << " / " << b;
  // The texts with an embedded zero are compared whole.
  EXPECT_NE(AnsiFoldedKey(String("a\0b", 3)), AnsiFoldedKey(String("a\0c", 3)));
  EXPECT_EQ(AnsiFoldedKey(String("a\0b", 3)), AnsiFoldedKey(String("A\0B", 3)));
}

TEST(SysUtils, TrimQuoteReplace) {
  EXPECT_EQ(Trim("\t a b \r\n"), "a b");
  EXPECT_EQ(TrimLeft("  x "), "x ");
  EXPECT_EQ(TrimRight("  x "), "  x");
  EXPECT_EQ(Trim(""), "");
  EXPECT_EQ(QuotedStr("it's"), "'it''s'");
  EXPECT_EQ(AnsiQuotedStr("a\"b", '"'), "\"a\"\"b\"");
  EXPECT_EQ(AnsiDequotedStr("'it''s'", '\''), "it's");
  EXPECT_EQ(AnsiDequotedStr("plain", '\''), "plain");
  EXPECT_EQ(StringReplace("aaa", "aa", "b", rfReplaceAll), "ba");
  EXPECT_EQ(StringReplace("a-b-c", "-", "+"), "a+b-c");
  EXPECT_EQ(StringReplace("a-b-c", "-", "", rfReplaceAll), "abc");
  EXPECT_EQ(StringReplace("Park PARK park", "park", "Area", rfReplaceAll | rfIgnoreCase),
            "Area Area Area");
  EXPECT_EQ(StringReplace("ÄRGER ärger", "ärger", "x", rfReplaceAll | rfIgnoreCase), "x x");
  EXPECT_EQ(StringReplace("abc", "", "x", rfReplaceAll), "abc");
  EXPECT_EQ(StringOfChar('-', 3), "---");
}

TEST(SysUtils, Utf8Helpers) {
  String s = "aä€😀";
  EXPECT_EQ(Utf8Length(s), 4u);
  EXPECT_EQ(Utf8ByteOffset(s, 2), 3u);
  EXPECT_EQ(Utf8ByteOffset(s, 9), s.size());
  size_t pos = 1;
  EXPECT_EQ(Utf8Decode(s, pos), U'ä');
  EXPECT_EQ(pos, 3u);
  EXPECT_EQ(Utf8Encode(U'€'), "€");
  EXPECT_EQ(Utf8Encode(0xD800), "\xef\xbf\xbd");
  EXPECT_EQ(Utf8Copy(s, 1, 2), "ä€");
  EXPECT_TRUE(IsValidUtf8(s));
  for (const char* bad : {"\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82", "\x80"}) {
    EXPECT_FALSE(IsValidUtf8(bad)) << bad;
    EXPECT_EQ(Utf8Length(bad), strlen(bad));  // each invalid byte counts one
  }
}

}  // namespace

TEST(AnsiStrPosTest, FindsTheFirstOccurrenceCaseSensitively) {
  const char* Text = "Lakeside Park and lake";
  EXPECT_EQ(AnsiStrPos(Text, "lake"), Text + 18);
  EXPECT_EQ(AnsiStrPos(Text, "Lake"), Text);
  EXPECT_EQ(AnsiStrPos(Text, "LAKE"), nullptr);
  EXPECT_EQ(AnsiStrPos(Text, ""), nullptr);
  EXPECT_EQ(AnsiStrPos("", "a"), nullptr);
  EXPECT_EQ(AnsiStrPos(nullptr, "a"), nullptr);
  const char* Umlaut = "Straße";
  EXPECT_EQ(AnsiStrPos(Umlaut, "ße"), Umlaut + 4);
}
