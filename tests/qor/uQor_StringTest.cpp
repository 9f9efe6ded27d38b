#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "qor/uQor_String.h"

namespace {

TEST(QorString, Fields) {
  EXPECT_EQ(qorGetField("a b", ' ', 3), "");
  EXPECT_EQ(qorGetField("", ',', 1), "");
  EXPECT_EQ(qorGetField("", ',', 4), "");
  EXPECT_EQ(qorGetField("a,,b", ',', 2), "");
  EXPECT_EQ(qorGetField("a,,b", ',', 3), "b");
  EXPECT_EQ(qorGetField("a,b", ',', 0), "a");
  EXPECT_EQ(qorFieldCount("", ','), 1);
  EXPECT_EQ(qorFieldCount("a,b,", ','), 3);

  EXPECT_TRUE(qorInFieldList("FOLDER", "FOLDER,PLACEMARK", ',', 0));
  EXPECT_FALSE(qorInFieldList("FOLD", "FOLDER,PLACEMARK", ',', 0));
  EXPECT_EQ(qorFieldIndex("PLACEMARK", "FOLDER,PLACEMARK", ',', 0), 2);
  EXPECT_EQ(qorFieldIndex("FOLD", "X,FOLDER", ',', 1), 2);
  EXPECT_EQ(qorFieldIndex("FOLDER", "X,FOLD", ',', 2), 2);
  EXPECT_EQ(qorFieldIndex("anything", "X,,Y", ',', 2), 2);  // an empty field matches mode 2
}

TEST(QorString, SequentialFieldWalkMatchesRandomAccess) {
  const std::string list = "alpha,,gamma,delta,";
  int pos = -1, lastN = -1;
  for (int n = 1; n <= qorFieldCount(list, ','); ++n)
    EXPECT_EQ(qorGetFieldFrom(list, ',', n, pos, lastN), qorGetField(list, ',', n)) << n;
  // Jumping back restarts from the beginning.
  EXPECT_EQ(qorGetFieldFrom(list, ',', 3, pos, lastN), "gamma");
  EXPECT_EQ(qorGetFieldFrom(list, ',', 4, pos, lastN), "delta");
  int p = 7, l = 3;
  EXPECT_EQ(qorGetFieldFrom("", ',', 4, p, l), "");
  EXPECT_EQ(p, 7);
  EXPECT_EQ(l, 3);
}

TEST(QorString, TrimReplaceJoinStartsWith) {
  EXPECT_EQ(qorTrim("\t a  "), "\t a");
  EXPECT_EQ(qorTrimLeft("  a "), "a ");
  EXPECT_EQ(qorTrimRight("  a "), "  a");
  EXPECT_EQ(qorTrim("   "), "");
  EXPECT_EQ(qorReplace("aaa", "aa", "b", false), "ba");
  EXPECT_EQ(qorReplace("a.b.c", ".", "", false), "abc");
  EXPECT_EQ(qorReplace("a.b.c", ".", "_", true), "a_b.c");
  EXPECT_EQ(qorReplace("abc", "", "x", false), "abc");
  EXPECT_EQ(qorJoin("", "\r\n", "x", false), "x");
  EXPECT_EQ(qorJoin("a", "\r\n", "", false), "a");
  EXPECT_EQ(qorJoin("a", "\r\n", "", true), "");
  EXPECT_EQ(qorJoin("a", "\r\n", "b", true), "a\r\nb");
  EXPECT_TRUE(qorStartsWith("abc", ""));
  EXPECT_FALSE(qorStartsWith("ab", "abc"));
}

// A name matched in any letter case against an upper-cased one: the same answer as comparing
// AnsiUpperCase of it, for ASCII names (compared without the copy) and for the others, among
// them letters whose upper case is ASCII (the long s, the dotless i) and ASCII letters next to
// non-letters that sit 32 places from them.
TEST(QorString, UpperEqualsAgreesWithUpperCasing) {
  const struct {
    const char* Name;
    const char* Upper;
  } Cases[] = {
      {"description", "DESCRIPTION"}, {"Description", "DESCRIPTION"}, {"DESCRIPTION", "DESCRIPTION"},
      {"descriptio", "DESCRIPTION"},  {"descriptions", "DESCRIPTION"}, {"", ""},
      {"", "A"},                      {"name", "NAMe"},                {"a_b-c.1:d", "A_B-C.1:D"},
      {"@[`{", "@[`{"},               {"`", "@"},                      {"{", "["},
      {"de\xC5\xBF" "cription", "DESCRIPTION"},                        // long s
      {"\xC4\xB1" "d", "ID"},                                          // dotless i
      {"caf\xC3\xA9", "CAF\xC3\x89"},                                // e acute
      {"caf\xC3\xA9", "CAF\xC3\xA9"},
      {"name", "N\xC3\x81ME"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::string(C.Name) + " / " + C.Upper);
    EXPECT_EQ(qorUpperEquals(C.Name, C.Upper), AnsiUpperCase(C.Name) == C.Upper);
  }
  EXPECT_TRUE(qorUpperEquals("Placemark", "PLACEMARK"));
  EXPECT_FALSE(qorUpperEquals("Placemarks", "PLACEMARK"));
}

TEST(QorString, Numbers) {
  EXPECT_TRUE(qorIsNumeric(""));
  EXPECT_TRUE(qorIsNumeric("1-2.3.4"));
  EXPECT_FALSE(qorIsNumeric("12,5"));
  EXPECT_EQ(qorFloatToFixed(8, 3, -1.5), "  -1.500");
  EXPECT_EQ(qorFloatToFixed(1, 0, 2.0), "2");
  EXPECT_EQ(qorIntToStr(-42), "-42");
  EXPECT_EQ(qorIntToStr(9007199254740993LL), "9007199254740993");

  TFormatSettings comma = NeutralFormatSettings();
  comma.DecimalSeparator = ',';
  TFormatSettingsScope scope(comma);
  EXPECT_DOUBLE_EQ(qorStrToFloat("  12.5 ", '.'), 12.5);
  EXPECT_DOUBLE_EQ(qorStrToFloat("12,5", '.'), 0);
  EXPECT_DOUBLE_EQ(qorStrToFloat("", '.'), 0);
  EXPECT_THROW(qorStrToFloat("1.2.3", '.'), EConvertError);
  EXPECT_THROW(qorStrToFloat("+-", '.'), EConvertError);
  // The user's separator is used for DecSep 0 and is never changed by the conversion.
  EXPECT_THROW(qorStrToFloat("12.5", 0), EConvertError);
  EXPECT_EQ(FormatSettings().DecimalSeparator, ',');
}

// Every form a standard float reader takes, "." whatever the locale; anything else, and what is
// not a finite number, is refused without touching the value.
TEST(QorString, ReadFloatTakesTheStandardForms) {
  TFormatSettings comma = FormatSettings();
  comma.DecimalSeparator = ',';
  TFormatSettingsScope scope(comma);
  const std::pair<const char*, double> Good[] = {
      {"0", 0},        {"-0", -0.0},     {"12", 12},          {"+3.5", 3.5},       {".5", 0.5},
      {"5.", 5},       {"-.25", -0.25},  {"1e5", 1e5},        {"1E+5", 1e5},       {"+2.5e-3", 2.5e-3},
      {"-1.2345678901e-05", -1.2345678901e-05}, {"1e308", 1e308}, {"1e-400", 0}, {"-1e-400", -0.0},
      {"47.123456789012345678", 47.123456789012345678}, {"0000012.5000", 12.5},
  };
  for (auto& [Text, Expected] : Good) {
    double Value = 99;
    EXPECT_TRUE(qorTryReadFloat(Text, Value)) << Text;
    EXPECT_EQ(Value, Expected) << Text;
    EXPECT_EQ(std::signbit(Value), std::signbit(Expected)) << Text;
  }
  for (const char* Bad : {"", " 1", "1 ", "+", "-", ".", "e5", "1e", "1e+", "1.2.3", "1,5", "++1", "+-1", "0x1p3",
                          "inf", "-Infinity", "NaN", "nan(1)", "1e400", "-1e309", "1d5", "1_000", "\xef\xbc\x91"}) {
    double Value = 99;
    EXPECT_FALSE(qorTryReadFloat(Bad, Value)) << Bad;
    EXPECT_EQ(Value, 99) << Bad;
  }
}

TEST(QorString, CutTexts) {
  EXPECT_EQ(qorPChar(std::string(5000, 'x')).size(), 4095u);
  EXPECT_EQ(qorPCharShort(std::string(5000, 'x')).size(), 1023u);
  EXPECT_EQ(qorPChar("abc"), "abc");
}

TEST(QorString, WholeFiles) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(BX_TEST_OUTPUT_DIR) / "qor" / "files";
  fs::create_directories(dir);
  std::string name = (dir / "bytes.txt").string();
  std::string bytes("line 1\r\nline\0 2\xff", 16);
  qorStrToFile(name, bytes);
  EXPECT_EQ(qorFileToStr(name), bytes);
  qorStrToFile(name, "");
  EXPECT_EQ(qorFileToStr(name), "");
  EXPECT_THROW(qorFileToStr((dir / "missing.txt").string()), EFOpenError);
  EXPECT_THROW(qorStrToFile((dir / "no" / "such" / "dir.txt").string(), "x"), EFCreateError);
}

}  // namespace
