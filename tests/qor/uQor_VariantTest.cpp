#include <gtest/gtest.h>

#include "QorTestTools.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "qor/uQor_Stack.h"
#include "qor/uQor_Variant.h"

namespace {

TEST(QorVariant, TextTests) {
  EXPECT_TRUE(qorIsInteger(""));
  EXPECT_TRUE(qorIsInteger("+-12"));
  EXPECT_FALSE(qorIsInteger("1.5"));
  EXPECT_TRUE(qorEndsWith("Road.kml", ".kml"));
  EXPECT_FALSE(qorEndsWith("Road.KML", ".kml"));
  EXPECT_TRUE(qorEndsWith("x", ""));
  EXPECT_EQ(qorStrToIntDef("", 7), 7);
  EXPECT_EQ(qorStrToIntDef("   ", 7), 7);
  EXPECT_EQ(qorStrToIntDef(" 12 ", 7), 12);
  EXPECT_EQ(qorStrToIntDef("abc", 7), 7);
  EXPECT_THROW(qorStrToIntDef("1.5", 7), EConvertError);
}

TEST(QorVariant, ToBool) {
  for (const char* yes : {"yes", "On", "1", "t", "TRUE", "y"})
    EXPECT_TRUE(qorVarToBool(Variant(yes))) << yes;
  for (const char* no : {"0", "no", "", "off", "2"})
    EXPECT_FALSE(qorVarToBool(Variant(no))) << no;
  EXPECT_FALSE(qorVarToBool(Null()));
  EXPECT_FALSE(qorVarToBool(Variant()));
  EXPECT_TRUE(qorVarToBool(Variant(true)));
  const std::string bad = "qorVarToBool - Invalid variant type conversion";
  EXPECT_EQ(MessageOf([] { qorVarToBool(Variant(1)); }), bad);
  EXPECT_EQ(MessageOf([] { qorVarToBool(Variant::FromOleStr("yes")); }), bad);
}

TEST(QorVariant, ToIntAndDouble) {
  EXPECT_EQ(qorVarToInt(Null(), 7), 7);
  EXPECT_EQ(qorVarToInt(Variant(" 12 "), 7), 12);
  EXPECT_EQ(qorVarToInt(Variant("abc"), 3), 3);
  EXPECT_EQ(qorVarToInt(Variant(short(-5)), 3), -5);
  EXPECT_EQ(qorVarToInt(Variant(Currency(12)), 3), 12);

  TFormatSettings comma = NeutralFormatSettings();
  comma.DecimalSeparator = ',';
  TFormatSettingsScope scope(comma);
  EXPECT_DOUBLE_EQ(Qor_VarToDouble(Variant("2.5")), 2.5);
  EXPECT_DOUBLE_EQ(Qor_VarToDouble(Variant("2,5")), 0);
  EXPECT_DOUBLE_EQ(Qor_VarToDouble(Null()), 0);
  EXPECT_DOUBLE_EQ(Qor_VarToDouble(Variant(3)), 3);
  EXPECT_DOUBLE_EQ(Qor_VarToDouble(Variant(Byte(200))), 200);
  EXPECT_DOUBLE_EQ(Qor_VarToDouble(Variant::FromDateTime(1.5)), 1.5);
  const std::string bad = "Qor_VarToDouble - Invalid variant type conversion";
  EXPECT_EQ(MessageOf([] { Qor_VarToDouble(Variant(true)); }), bad);
  EXPECT_EQ(MessageOf([] { Qor_VarToDouble(Variant(1.5f)); }), bad);
  EXPECT_EQ(MessageOf([] { Qor_VarToDouble(Variant::FromOleStr("1")); }), bad);
}

TEST(QorVariant, ToStr) {
  TFormatSettings comma = NeutralFormatSettings();
  comma.DecimalSeparator = ',';
  TFormatSettingsScope scope(comma);
  EXPECT_EQ(qorVarToStr(Null()), "");
  EXPECT_EQ(qorVarToStr(Variant()), "");
  EXPECT_EQ(qorVarToStr(Variant(47.1)), "47.1");
  EXPECT_EQ(qorVarToStr(Variant(-12)), "-12");
  EXPECT_EQ(qorVarToStr(Variant(true)), "True");
  EXPECT_EQ(qorVarToStr(Variant("as is ")), "as is ");
}

TEST(QorStack, PushPop) {
  TQor_Stack stack;
  EXPECT_EQ(MessageOf([&] { stack.Pop(); }), "TQor_Stack.Pop - Stack is empty");
  stack.Push(Variant("a"));
  stack.Push(Variant(2));
  EXPECT_EQ(stack.Count(), 2);
  EXPECT_EQ(stack.Pop().AsInteger(), 2);
  EXPECT_EQ(stack.Pop().AsString(), "a");
  EXPECT_TRUE(stack.IsEmpty());
}

}  // namespace
