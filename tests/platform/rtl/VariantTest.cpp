#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FMTBcd.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SqlTimSt.h"
#include "platform/rtl/Variants.h"

namespace {

// Text of a value for test traces (arrays have no text).
std::string Show(const Variant& v) {
  if (VarIsArray(v)) return "array";
  return VarTypeAsText(VarType(v)) + " " + VarToStr(v);
}

// Runs f and returns the message of the EVariantError it raised ("" when none was raised).
template <class F>
std::string VariantErrorOf(F f) {
  try {
    f();
  } catch (const EVariantError& e) {
    return e.Message();
  }
  return "";
}

TEST(Variant, KindsOfConstructedValues) {
  struct Case {
    Variant V;
    TVarType Kind;
  };
  const Case cases[] = {
      {Variant(), varEmpty},
      {Null(), varNull},
      {Variant(true), varBoolean},
      {Variant(ShortInt(-5)), varShortInt},
      {Variant(Byte(5)), varByte},
      {Variant(Smallint(5)), varSmallint},
      {Variant(Word(5)), varWord},
      {Variant(5), varInteger},
      {Variant(LongWord(5)), varLongWord},
      {Variant(Int64(5)), varInt64},
      {Variant(1.5f), varSingle},
      {Variant(1.5), varDouble},
      {Variant(Currency(2)), varCurrency},
      {VarFromDateTime(45000), varDate},
      {Variant("text"), varString},
      {Variant(std::string("text")), varString},
      {Variant::FromOleStr("wide"), varOleStr},
      {Variant::FromUString("wide"), varUString},
      {VarArrayOf({1, 2}), TVarType(varArray | varVariant)},
  };
  for (const Case& c : cases) EXPECT_EQ(VarType(c.V), c.Kind) << VarTypeAsText(c.Kind);
  // Above the Int64 range an unsigned value becomes a double rather than wrapping.
  EXPECT_EQ(VarType(Variant(UINT64_MAX)), varDouble);
}

// A long text (a memo of megabytes) is kept once: copies share it, yet every variant still
// behaves as a value of its own when it is assigned, moved, cleared, converted or compared.
TEST(Variant, LongTextsAreSharedByCopiesAndStayValues) {
  const String Long(100000, 'x');
  Variant A(Long);
  Variant B = A;
  EXPECT_EQ(&A.StringRef(), &B.StringRef());
  EXPECT_EQ(B.StringRef(), Long);
  Variant C;
  C = B;
  EXPECT_EQ(&C.StringRef(), &A.StringRef());
  B = Variant("short");
  EXPECT_EQ(A.StringRef(), Long);
  EXPECT_EQ(B, Variant("short"));
  Variant D(std::move(A));
  EXPECT_TRUE(A.IsEmpty());
  EXPECT_EQ(D.StringRef(), Long);
  C.Clear();
  EXPECT_EQ(D.StringRef(), Long);
  C = Variant(42);
  EXPECT_EQ(C.AsInteger(), 42);
  const Variant Ole = Variant::FromOleStr(Long);
  EXPECT_EQ(Ole.VarType(), varOleStr);
  EXPECT_EQ(VarToStr(Ole), Long);
  EXPECT_EQ(D, Variant(Long));
  EXPECT_TRUE(D < Variant(Long + "y"));
  EXPECT_EQ(VarToStr(D + Variant("!")), Long + "!");
  std::vector<Variant> Many(3, D);
  Many.push_back(Variant(String(5000, '7')));
  Many.erase(Many.begin());
  EXPECT_EQ(Many[0].StringRef(), Long);
  EXPECT_EQ(Many[2].StringRef().size(), 5000u);
  Variant Number(String(5000, '7'));
  EXPECT_THROW(Number.AsInteger(), Exception);
}

TEST(Variant, KindTests) {
  EXPECT_TRUE(VarIsNull(Null()));
  EXPECT_TRUE(VarIsEmpty(Unassigned()));
  EXPECT_FALSE(VarIsNull(Unassigned()));
  EXPECT_TRUE(VarIsStr(Variant("a")) && VarIsStr(Variant::FromOleStr("a")) &&
              VarIsStr(Variant::FromUString("a")));
  EXPECT_FALSE(VarIsStr(Variant(1)));
  // Booleans count as numbers, dates do not.
  EXPECT_TRUE(VarIsNumeric(Variant(true)));
  EXPECT_TRUE(VarIsNumeric(Variant(Currency(1))));
  EXPECT_FALSE(VarIsNumeric(VarFromDateTime(1)));
  EXPECT_FALSE(VarIsNumeric(Variant("1")));
  EXPECT_TRUE(VarIsOrdinal(Variant(Word(1))));
  EXPECT_FALSE(VarIsOrdinal(Variant(1.0)));
  EXPECT_TRUE(VarIsFloat(Variant(Currency(1))));
  EXPECT_TRUE(VarIsFloat(Variant(1.0f)));
  EXPECT_FALSE(VarIsFloat(Variant(1)));
  EXPECT_TRUE(VarIsType(Variant(1), {varSmallint, varInteger}));
  EXPECT_FALSE(VarIsType(Variant(1), varSmallint));
  EXPECT_EQ(VarTypeAsText(varString), "String");
  EXPECT_EQ(VarTypeAsText(varOleStr), "OleStr");
  EXPECT_EQ(VarTypeAsText(varArray | varInteger), "Array Integer");
}

// ---- conversions ---------------------------------------------------------------------------

struct ConvCase {
  Variant From;
  TVarType To;
  Variant Expected;  // compared by kind and text
};

TEST(Variant, ConversionTable) {
  const TDateTime day = EncodeDate(2024, 1, 15);
  const ConvCase cases[] = {
      // Booleans: true is -1 as a number, "True"/"False" as text.
      {Variant(true), varInteger, Variant(-1)},
      {Variant(true), varDouble, Variant(-1.0)},
      {Variant(true), varString, Variant("True")},
      {Variant(false), varString, Variant("False")},
      {Variant("True"), varBoolean, Variant(true)},
      {Variant("false"), varBoolean, Variant(false)},
      {Variant(" FALSE "), varBoolean, Variant(false)},
      {Variant("1"), varBoolean, Variant(true)},
      {Variant("0"), varBoolean, Variant(false)},
      {Variant(2), varBoolean, Variant(true)},
      {Variant(0.0), varBoolean, Variant(false)},
      // Text to numbers: "." whatever the locale, blanks allowed, rounding ties to even.
      {Variant("12"), varInteger, Variant(12)},
      {Variant(" 12 "), varInteger, Variant(12)},
      {Variant("-7"), varSmallint, Variant(Smallint(-7))},
      {Variant("1.5"), varInteger, Variant(2)},
      {Variant("2.5"), varInteger, Variant(2)},
      {Variant("2.5"), varDouble, Variant(2.5)},
      {Variant("1e3"), varDouble, Variant(1000.0)},
      {Variant("9223372036854775807"), varInt64, Variant(INT64_MAX)},
      {Variant("12.34"), varCurrency, Variant(Currency(12.34))},
      // Floats to integers round ties to even.
      {Variant(2.5), varInteger, Variant(2)},
      {Variant(3.5), varInteger, Variant(4)},
      {Variant(-2.5), varInteger, Variant(-2)},
      {Variant(Currency(2.5)), varInteger, Variant(2)},
      {Variant(Currency(3.5)), varInteger, Variant(4)},
      {Variant(Currency(12.3456)), varDouble, Variant(12.3456)},
      {Variant(1.25), varCurrency, Variant(Currency(1.25))},
      {Variant(7), varCurrency, Variant(Currency(7))},
      // Numbers to text: general format with ".".
      {Variant(1.5), varString, Variant("1.5")},
      {Variant(0.1), varString, Variant("0.1")},
      {Variant(1e-6), varString, Variant("1E-6")},
      {Variant(0.1f), varString, Variant("0.1")},
      {Variant(Currency(1.5)), varString, Variant("1.5")},
      {Variant(INT64_MIN), varString, Variant("-9223372036854775808")},
      {Variant(LongWord(4000000000u)), varString, Variant("4000000000")},
      // Dates.
      {VarFromDateTime(day), varString, Variant("1/15/2024")},
      {VarFromDateTime(day + 0.75), varString, Variant("1/15/2024 6:00:00 PM")},
      {Variant("1/15/2024"), varDate, VarFromDateTime(day)},
      {Variant("45306.5"), varDate, VarFromDateTime(45306.5)},
      {VarFromDateTime(day + 0.5), varDouble, Variant(day + 0.5)},
      {Variant(2), varDate, VarFromDateTime(2)},
      // Empty is zero, "" and false.
      {Variant(), varInteger, Variant(0)},
      {Variant(), varString, Variant("")},
      {Variant(), varBoolean, Variant(false)},
      {Variant(), varNull, Null()},
      // The three string kinds hold the same text.
      {Variant("Grüße"), varOleStr, Variant::FromOleStr("Grüße")},
      {Variant::FromUString("Grüße"), varString, Variant("Grüße")},
      {Variant(5), varVariant, Variant(5)},
  };
  for (const ConvCase& c : cases) {
    SCOPED_TRACE(Show(c.From) + " -> " + VarTypeAsText(c.To));
    Variant r = VarAsType(c.From, c.To);
    EXPECT_EQ(r.VarType(), c.Expected.VarType());
    EXPECT_EQ(VarToStr(r), VarToStr(c.Expected));
  }
}

TEST(Variant, ConversionErrors) {
  struct Case {
    Variant From;
    TVarType To;
    std::string Message;
  };
  const Case cases[] = {
      {Null(), varInteger, "Could not convert variant of type (Null) into type (Integer)"},
      {Null(), varString, "Could not convert variant of type (Null) into type (String)"},
      {Null(), varBoolean, "Could not convert variant of type (Null) into type (Boolean)"},
      {Variant("abc"), varInteger, "Could not convert variant of type (String) into type (Integer)"},
      {Variant("2,5"), varDouble, "Could not convert variant of type (String) into type (Double)"},
      {Variant(""), varDouble, "Could not convert variant of type (String) into type (Double)"},
      {Variant("yes"), varBoolean, "Could not convert variant of type (String) into type (Boolean)"},
      {Variant::FromOleStr("x"), varCurrency,
       "Could not convert variant of type (OleStr) into type (Currency)"},
      {Variant("not a date"), varDate, "Could not convert variant of type (String) into type (Date)"},
      {Variant(300), varByte, "Variant overflow"},
      {Variant(true), varByte, "Variant overflow"},
      {Variant(-1), varWord, "Variant overflow"},
      {Variant(1e20), varInteger, "Variant overflow"},
      {Variant(1e20), varCurrency, "Variant overflow"},
      {Variant(1e300), varSingle, "Variant overflow"},
      {Variant("99999999999999999999"), varInt64, "Variant overflow"},
      {VarArrayOf({1}), varInteger, "Invalid variant type conversion"},
      {Variant(1), TVarType(varArray | varInteger), "Invalid variant type conversion"},
      {Variant(1), varDispatch, "Invalid variant type conversion"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Message);
    EXPECT_EQ(VariantErrorOf([&] { VarAsType(c.From, c.To); }), c.Message);
  }
  EXPECT_THROW(Null().AsInteger(), EVariantTypeCastError);
  EXPECT_THROW(Variant(70000).AsSmallint(), EVariantOverflowError);
  EXPECT_THROW(Variant(std::nan("")).AsInt64(), EVariantOverflowError);
}

TEST(Variant, TextHelpers) {
  EXPECT_EQ(VarToStr(Null()), "");
  EXPECT_EQ(VarToStr(Unassigned()), "");
  EXPECT_EQ(VarToStrDef(Null(), "none"), "none");
  EXPECT_EQ(VarToStrDef(Variant(3), "none"), "3");
  EXPECT_EQ(VarToDateTime(Variant("45306")), 45306.0);
  EXPECT_THROW(VarToDateTime(Null()), EVariantTypeCastError);
  // Text to numbers ignores the locale; dates follow it.
  TFormatSettings german = NeutralFormatSettings();
  german.DecimalSeparator = ',';
  german.ShortDateFormat = "dd.MM.yyyy";
  german.DateSeparator = '.';
  TFormatSettingsScope scope(german);
  EXPECT_EQ(Variant("2.5").AsDouble(), 2.5);
  EXPECT_THROW(Variant("2,5").AsDouble(), EVariantTypeCastError);
  EXPECT_EQ(VarToStr(Variant(2.5)), "2.5");
  EXPECT_EQ(Variant("15.01.2024").AsDateTime(), EncodeDate(2024, 1, 15));
  EXPECT_EQ(VarToStr(VarFromDateTime(EncodeDate(2024, 1, 15))), "15.01.2024");
}

// ---- comparison --------------------------------------------------------------------------

TEST(Variant, CompareValueTable) {
  const TDateTime day = EncodeDate(2024, 1, 15);
  struct Case {
    Variant A, B;
    TVariantRelationship Expected;
  };
  const Case cases[] = {
      {Variant(1), Variant(2), vrLessThan},
      {Variant(2), Variant(1.5), vrGreaterThan},
      {Variant(Smallint(3)), Variant(Int64(3)), vrEqual},
      {Variant(INT64_MAX), Variant(INT64_MAX - 1), vrGreaterThan},  // exact, not via double
      {Variant(LongWord(4000000000u)), Variant(-1), vrGreaterThan},
      {Variant(Currency(1.5)), Variant(1.5), vrEqual},
      {Variant(Currency(2)), Variant(2), vrEqual},
      {Variant(Currency::FromRaw(INT64_MAX)), Variant(INT64_MAX), vrLessThan},
      {Variant(true), Variant(-1), vrEqual},
      {Variant(true), Variant(false), vrLessThan},  // true is -1
      {Variant(true), Variant("True"), vrEqual},
      {Variant("false"), Variant(false), vrEqual},
      // Text against text compares as text, against numbers as numbers.
      {Variant("10"), Variant("9"), vrLessThan},
      {Variant("10"), Variant(9), vrGreaterThan},
      {Variant(9), Variant("10"), vrLessThan},
      {Variant("2.5"), Variant(2), vrGreaterThan},
      {Variant("abc"), Variant("abd"), vrLessThan},
      {Variant("abc"), Variant::FromOleStr("abc"), vrEqual},
      {Variant("a"), Variant("B"), vrLessThan},
      {Variant("A"), Variant("a"), vrLessThan},  // case-sensitive: never equal
      {VarFromDateTime(day), Variant(day), vrEqual},
      {VarFromDateTime(day), Variant("1/16/2024"), vrLessThan},
      {VarFromDateTime(day + 0.5), VarFromDateTime(day), vrGreaterThan},
      // Null and Empty equal only themselves.
      {Null(), Null(), vrEqual},
      {Null(), Variant(1), vrNotEqual},
      {Variant(1), Null(), vrNotEqual},
      {Unassigned(), Unassigned(), vrEqual},
      {Unassigned(), Variant(0), vrNotEqual},
      {Unassigned(), Null(), vrNotEqual},
      {VarArrayOf({1, "a"}), VarArrayOf({1, "a"}), vrEqual},
      {VarArrayOf({1, "a"}), VarArrayOf({1, "b"}), vrNotEqual},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.A) + " vs " + Show(c.B));
    EXPECT_EQ(VarCompareValue(c.A, c.B), c.Expected);
  }
}

TEST(Variant, ComparisonErrors) {
  EXPECT_EQ(VariantErrorOf([] { VarCompareValue(Variant("abc"), Variant(1)); }),
            "Could not convert variant of type (String) into type (Double)");
  EXPECT_THROW((void)(Variant("abc") == Variant(1)), EVariantTypeCastError);
  EXPECT_THROW((void)(Variant("maybe") < Variant(true)), EVariantTypeCastError);
  EXPECT_THROW((void)(VarArrayOf({1}) < Variant(1)), EVariantInvalidOpError);
  EXPECT_FALSE(VarSameValue(Variant("abc"), Variant(1)));
  EXPECT_TRUE(VarSameValue(Variant("1"), Variant(1)));
}

TEST(Variant, OperatorsWithNullAndEmpty) {
  // Null equals Null and orders below everything else.
  EXPECT_TRUE(Null() == Null());
  EXPECT_FALSE(Null() == Variant(0));
  EXPECT_TRUE(Null() != Variant(""));
  EXPECT_TRUE(Null() < Variant(-1000));
  EXPECT_TRUE(Null() < Unassigned());
  EXPECT_FALSE(Variant(1) < Null());
  EXPECT_TRUE(Variant(1) > Null());
  EXPECT_TRUE(Null() <= Null());
  EXPECT_FALSE(Null() < Null());
  // Empty is the zero of the other side.
  EXPECT_TRUE(Unassigned() == Variant(0));
  EXPECT_TRUE(Unassigned() == Variant(""));
  EXPECT_TRUE(Unassigned() < Variant(1));
  EXPECT_FALSE(Unassigned() == Null());
  // Mixed kinds.
  EXPECT_TRUE(Variant(1) == Variant(1.0));
  EXPECT_TRUE(Variant(1) != Variant(2));
  EXPECT_TRUE(Variant(1.5) >= Variant(Currency(1.5)));
  EXPECT_TRUE(Variant("b") > Variant("a"));
  EXPECT_FALSE(VarArrayOf({1}) == Variant(1));
}

// ---- arithmetic ------------------------------------------------------------------------------

struct OpCase {
  Variant A;
  TVarOp Op;
  Variant B;
  Variant Expected;  // kind and value (by text)
};

std::string OpName(TVarOp op) {
  switch (op) {
    case opAdd: return "+";
    case opSubtract: return "-";
    case opMultiply: return "*";
    case opDivide: return "/";
    case opIntDivide: return "div";
    case opModulus: return "mod";
    case opAnd: return "and";
    case opOr: return "or";
    case opXor: return "xor";
    default: return "?";
  }
}

TEST(Variant, ArithmeticTable) {
  const TDateTime day = EncodeDate(2024, 1, 15);
  const OpCase cases[] = {
      {Variant(1), opAdd, Variant(2), Variant(3)},
      {Variant(Smallint(30000)), opAdd, Variant(Smallint(30000)), Variant(60000)},
      {Variant(Byte(200)), opAdd, Variant(Byte(100)), Variant(300)},
      {Variant(INT32_MAX), opAdd, Variant(1), Variant(Int64(2147483648LL))},
      {Variant(INT32_MIN), opSubtract, Variant(1), Variant(Int64(-2147483649LL))},
      {Variant(Int64(1)), opAdd, Variant(1), Variant(Int64(2))},
      {Variant(INT64_MAX), opAdd, Variant(1), Variant(9223372036854775808.0)},
      {Variant(INT64_MAX), opMultiply, Variant(2), Variant(18446744073709551614.0)},
      {Variant(7), opDivide, Variant(2), Variant(3.5)},
      {Variant(6), opDivide, Variant(3), Variant(2.0)},
      {Variant(7), opIntDivide, Variant(2), Variant(3)},
      {Variant(-7), opModulus, Variant(2), Variant(-1)},
      {Variant(7.6), opIntDivide, Variant(2), Variant(4)},
      {Variant(1.5), opAdd, Variant(1), Variant(2.5)},
      {Variant(1.5f), opAdd, Variant(1.5f), Variant(3.0f)},
      {Variant(1.5f), opAdd, Variant(1.5), Variant(3.0)},
      // Text: text + text concatenates, otherwise text is a number.
      {Variant("a"), opAdd, Variant("b"), Variant("ab")},
      {Variant("a"), opAdd, Variant::FromOleStr("b"), Variant::FromOleStr("ab")},
      {Variant("1"), opAdd, Variant(2), Variant(3.0)},
      {Variant(2), opMultiply, Variant("1.5"), Variant(3.0)},
      {Variant("6"), opDivide, Variant("4"), Variant(1.5)},
      {Variant("x"), opAdd, Variant(), Variant("x")},
      // Booleans are -1 / 0.
      {Variant(true), opAdd, Variant(1), Variant(0)},
      {Variant(true), opAnd, Variant(false), Variant(false)},
      {Variant(true), opOr, Variant("False"), Variant(true)},
      {Variant(12), opAnd, Variant(10), Variant(8)},
      {Variant(12), opXor, Variant(10), Variant(6)},
      // Currency stays currency with integers and currency; with floats it is a double.
      {Variant(Currency(1.5)), opAdd, Variant(1), Variant(Currency(2.5))},
      {Variant(Currency(10)), opDivide, Variant(4), Variant(Currency(2.5))},
      {Variant(Currency(1.5)), opMultiply, Variant(Currency(1.5)), Variant(Currency(2.25))},
      {Variant(3), opMultiply, Variant(Currency(0.0001)), Variant(Currency(0.0003))},
      {Variant(Currency(1.5)), opSubtract, Variant(Currency(0.25)), Variant(Currency(1.25))},
      {Variant(Currency(1.5)), opAdd, Variant(0.5), Variant(2.0)},
      {Variant(Currency(10)), opDivide, Variant(Currency(4)), Variant(2.5)},
      // Dates: date +/- number is a date, date - date a number of days.
      {VarFromDateTime(day), opAdd, Variant(1), VarFromDateTime(day + 1)},
      {Variant(1), opAdd, VarFromDateTime(day), VarFromDateTime(day + 1)},
      {VarFromDateTime(day), opSubtract, Variant(0.5), VarFromDateTime(day - 0.5)},
      {VarFromDateTime(day + 2), opSubtract, VarFromDateTime(day), Variant(2.0)},
      {VarFromDateTime(day), opDivide, Variant(2), Variant(day / 2)},
      // Null in, Null out; Empty is zero.
      {Null(), opAdd, Variant(1), Null()},
      {Variant("a"), opAdd, Null(), Null()},
      {Unassigned(), opAdd, Variant(1), Variant(1)},
      {Unassigned(), opMultiply, Variant(Currency(2)), Variant(Currency(0))},
  };
  for (const OpCase& c : cases) {
    SCOPED_TRACE(Show(c.A) + " " + OpName(c.Op) + " " + Show(c.B));
    Variant r = VarBinaryOp(c.A, c.B, c.Op);
    EXPECT_EQ(VarTypeAsText(r.VarType()), VarTypeAsText(c.Expected.VarType()));
    EXPECT_EQ(VarToStr(r), VarToStr(c.Expected));
  }
}

TEST(Variant, ArithmeticOperatorsAndErrors) {
  Variant sum;
  for (int i = 1; i <= 4; ++i) sum += Variant(Currency(i));
  EXPECT_EQ(sum.VarType(), varCurrency);
  EXPECT_EQ((sum / Variant(4)).AsCurrency(), Currency(2.5));
  EXPECT_EQ((Variant(5) - Variant(7)).AsInteger(), -2);
  EXPECT_EQ((Variant(5) * Variant("2")).AsDouble(), 10.0);

  EXPECT_THROW(Variant(1) / Variant(0), EZeroDivide);
  EXPECT_THROW(Variant(1.5) / Variant(0.0), EZeroDivide);
  EXPECT_THROW(Variant(0) / Variant(0), EInvalidOp);
  EXPECT_THROW(Variant(Currency(1)) / Variant(0), EZeroDivide);
  EXPECT_THROW(VarBinaryOp(Variant(1), Variant(0), opIntDivide), EDivByZero);
  EXPECT_THROW(VarBinaryOp(Variant(1), Variant(0), opModulus), EDivByZero);
  EXPECT_THROW(Variant(1e308) * Variant(10.0), EOverflow);
  EXPECT_THROW(Variant(MaxCurrency) + Variant(Currency(1)), EVariantOverflowError);
  EXPECT_EQ(VariantErrorOf([] { Variant("abc") + Variant(1); }),
            "Could not convert variant of type (String) into type (Double)");
  EXPECT_EQ(VariantErrorOf([] { VarArrayOf({1}) + Variant(1); }), "Invalid variant operation");
  // A failed operation leaves the left side as it was.
  Variant keep(5);
  EXPECT_THROW(keep += Variant("x"), EVariantError);
  EXPECT_EQ(keep.AsInteger(), 5);
}

TEST(Variant, UnaryOperators) {
  struct Case {
    Variant A;
    Variant Expected;
  };
  const Case cases[] = {
      {Variant(Smallint(5)), Variant(Smallint(-5))},
      {Variant(Smallint(-32768)), Variant(32768)},
      {Variant(Byte(5)), Variant(-5)},
      {Variant(INT64_MIN), Variant(9223372036854775808.0)},
      {Variant(true), Variant(1)},
      {Variant(2.5), Variant(-2.5)},
      {Variant(Currency(1.5)), Variant(Currency(-1.5))},
      {VarFromDateTime(2), VarFromDateTime(-2)},
      {Variant("2.5"), Variant(-2.5)},
      {Null(), Null()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.A));
    Variant r = -c.A;
    EXPECT_EQ(VarTypeAsText(r.VarType()), VarTypeAsText(c.Expected.VarType()));
    EXPECT_EQ(VarToStr(r), VarToStr(c.Expected));
  }
  EXPECT_EQ(VarUnaryOp(Variant(true), opNot).AsBoolean(), false);
  EXPECT_EQ(VarUnaryOp(Variant(Byte(5)), opNot).AsInteger(), 250);
  EXPECT_EQ(VarUnaryOp(Variant(0), opNot).AsInteger(), -1);
  EXPECT_THROW(-VarArrayOf({1}), EVariantInvalidOpError);
}

// ---- arrays ----------------------------------------------------------------------------------

TEST(Variant, TypedArrays) {
  Variant a = VarArrayCreate({0, 4}, varInteger);
  EXPECT_TRUE(VarIsArray(a));
  EXPECT_EQ(VarType(a), varArray | varInteger);
  EXPECT_EQ(VarArrayDimCount(a), 1);
  EXPECT_EQ(VarArrayLowBound(a, 1), 0);
  EXPECT_EQ(VarArrayHighBound(a, 1), 4);
  EXPECT_EQ(a[3].VarType(), varInteger);
  EXPECT_EQ(a[3].AsInteger(), 0);
  // Stored values take the element kind.
  a.PutElement(2, Variant("42"));
  EXPECT_EQ(a[2].VarType(), varInteger);
  EXPECT_EQ(a[2].AsInteger(), 42);
  EXPECT_THROW(a.PutElement(1, Variant("x")), EVariantTypeCastError);
  EXPECT_THROW(a.PutElement(5, Variant(1)), EVariantBadIndexError);
  EXPECT_THROW((void)a[-1], EVariantBadIndexError);

  Variant s = VarArrayCreate({1, 2}, varString);
  EXPECT_EQ(s[1].VarType(), varString);
  EXPECT_EQ(s[1].AsString(), "");
}

TEST(Variant, ArraysOfVariants) {
  Variant a = VarArrayOf({1, "two", Null(), VarArrayOf({3.5})});
  EXPECT_EQ(VarArrayHighBound(a, 1), 3);
  EXPECT_EQ(a[1].AsString(), "two");
  EXPECT_TRUE(VarIsNull(a[2]));
  EXPECT_EQ(a[3][0].AsDouble(), 3.5);
  EXPECT_EQ(VarArrayGet(a, {0}).AsInteger(), 1);
  VarArrayPut(a, Variant(Currency(2)), {0});
  EXPECT_EQ(a[0].VarType(), varCurrency);

  // Bounds other than 0 and resizing keep the elements.
  Variant b = VarArrayCreate({5, 7}, varVariant);
  b.PutElement(5, Variant("first"));
  b.PutElement(7, Variant("last"));
  VarArrayRedim(b, 9);
  EXPECT_EQ(VarArrayLowBound(b, 1), 5);
  EXPECT_EQ(VarArrayHighBound(b, 1), 9);
  EXPECT_EQ(b[7].AsString(), "last");
  EXPECT_TRUE(VarIsEmpty(b[9]));
  VarArrayRedim(b, 5);
  EXPECT_EQ(b.ElementCount(), 1);
  EXPECT_EQ(b[5].AsString(), "first");

  Variant empty = VarArrayOf({});
  EXPECT_EQ(VarArrayLowBound(empty, 1), 0);
  EXPECT_EQ(VarArrayHighBound(empty, 1), -1);
}

TEST(Variant, ArraysAreCopiedDeeply) {
  Variant a = VarArrayOf({1, VarArrayOf({"x"})});
  Variant b = a;
  b.PutElement(0, Variant(99));
  Variant inner = b[1];
  inner.PutElement(0, Variant("y"));
  b.PutElement(1, inner);
  EXPECT_EQ(a[0].AsInteger(), 1);
  EXPECT_EQ(a[1][0].AsString(), "x");
  EXPECT_EQ(b[1][0].AsString(), "y");
  EXPECT_FALSE(a == b);

  Variant moved = std::move(b);
  EXPECT_TRUE(VarIsEmpty(b));  // NOLINT(bugprone-use-after-move): moved-from is Empty
  EXPECT_EQ(moved[0].AsInteger(), 99);
  const Variant& same = a;
  a = same;  // self-assignment keeps the value
  EXPECT_EQ(a[1][0].AsString(), "x");
}

TEST(Variant, MultiDimensionalArrays) {
  Variant m = VarArrayCreate({0, 1, 1, 3}, varVariant);
  EXPECT_EQ(VarArrayDimCount(m), 2);
  EXPECT_EQ(VarArrayLowBound(m, 2), 1);
  EXPECT_EQ(VarArrayHighBound(m, 2), 3);
  for (int i = 0; i <= 1; ++i)
    for (int j = 1; j <= 3; ++j) VarArrayPut(m, Variant(i * 10 + j), {i, j});
  EXPECT_EQ(VarArrayGet(m, {1, 2}).AsInteger(), 12);
  EXPECT_EQ(VarArrayGet(m, {0, 3}).AsInteger(), 3);
  EXPECT_THROW(VarArrayGet(m, {1}), EVariantBadIndexError);
  EXPECT_THROW(VarArrayGet(m, {2, 1}), EVariantBadIndexError);
  EXPECT_THROW((void)m[0], EVariantBadIndexError);
  VarArrayRedim(m, 4);
  EXPECT_EQ(VarArrayGet(m, {1, 3}).AsInteger(), 13);
  EXPECT_THROW(VarArrayLowBound(m, 3), EVariantBadIndexError);
}

TEST(Variant, ArrayErrors) {
  EXPECT_THROW(VarArrayCreate({0}, varVariant), EVariantArrayCreateError);
  EXPECT_THROW(VarArrayCreate({5, 3}, varVariant), EVariantArrayCreateError);
  EXPECT_THROW(VarArrayCreate({0, 1}, varNull), EVariantArrayCreateError);
  EXPECT_THROW(VarArrayCreate({0, INT32_MAX}, varVariant), EVariantArrayCreateError);
  EXPECT_EQ(VariantErrorOf([] { VarArrayLowBound(Variant(1), 1); }), "Variant is not an array");
  EXPECT_EQ(VarArrayDimCount(Variant(1)), 0);
  EXPECT_FALSE(VarIsArray(Null()));
}

}  // namespace

namespace {

// Every operation on every pair of sample values either gives a value or raises one of the
// run-time's exceptions: nothing crashes, overflows silently or trips the sanitizers.
TEST(Variant, EveryKindAgainstEveryKind) {
  std::vector<Variant> samples = {
      Variant(), Null(), Variant(true), Variant(false), Variant(ShortInt(-128)),
      Variant(Byte(255)), Variant(Smallint(-32768)), Variant(Word(65535)), Variant(INT32_MIN),
      Variant(INT32_MAX), Variant(LongWord(UINT32_MAX)), Variant(INT64_MIN), Variant(INT64_MAX),
      Variant(0), Variant(3.4e38f), Variant(-0.0), Variant(1e308), Variant(-1e308),
      Variant(std::nan("")), Variant(5e-324), Variant(MinCurrency), Variant(MaxCurrency),
      Variant(Currency(0)), VarFromDateTime(-657434), VarFromDateTime(2958465.5),
      VarFromDateTime(1e300), Variant(""), Variant("abc"), Variant("1e400"), Variant(" 42 "),
      Variant("-9223372036854775808"), Variant("True"), Variant::FromOleStr("1/15/2024"),
      Variant::FromUString("Grüße"), VarArrayOf({1, "x"}), VarArrayCreate({0, -1}, varInteger),
      VarFMTBcdCreate(StrToBcd("-12.5")), VarFMTBcdCreate(StrToBcd(std::string(64, '9'))),
      VarFMTBcdCreate(StrToBcd("0")), VarSQLTimeStampCreate(45000.5), VarSQLTimeStampCreate(),
      VarSQLTimeStampCreate(TSQLTimeStamp{2024, 2, 30, 0, 0, 0, 0}),
  };
  const TVarOp binary[] = {opAdd,       opSubtract, opMultiply, opDivide, opIntDivide,
                           opModulus,   opAnd,      opOr,       opXor};
  const TVarType kinds[] = {varEmpty,   varNull,  varSmallint, varInteger, varSingle,
                            varDouble,  varCurrency, varDate, varOleStr, varBoolean,
                            varShortInt, varByte, varWord, varLongWord, varInt64, varString,
                            varUString, varVariant};
  size_t ok = 0, failed = 0;
  auto attempt = [&](const std::function<void()>& f) {
    try {
      f();
      ++ok;
    } catch (const Exception&) {
      ++failed;
    }
  };
  for (const Variant& a : samples) {
    for (TVarType k : kinds) attempt([&] { VarAsType(a, k); });
    attempt([&] { VarAsType(a, VarFMTBcd()); });
    attempt([&] { VarAsType(a, VarSQLTimeStamp()); });
    attempt([&] { VarUnaryOp(a, opNegate); });
    attempt([&] { VarUnaryOp(a, opNot); });
    attempt([&] { VarToStr(a); });
    for (const Variant& b : samples) {
      for (TVarOp op : binary) attempt([&] { VarBinaryOp(a, b, op); });
      attempt([&] { VarCompareValue(a, b); });
      attempt([&] { (void)(a == b); });
      attempt([&] { (void)(a < b); });
      // Equality is symmetric whenever it can be decided.
      try {
        EXPECT_EQ(a == b, b == a) << Show(a) << " / " << Show(b);
      } catch (const EVariantError&) {
      }
    }
  }
  EXPECT_GT(ok, failed);
}

}  // namespace

TEST(VariantStringRef, TheTextOfStringKindsWithoutACopy) {
  const Variant s("line one\r\nline two");
  EXPECT_EQ(s.StringRef(), "line one\r\nline two");
  EXPECT_EQ(&s.StringRef(), &s.StringRef()) << "the variant's own text";
  EXPECT_EQ(Variant::FromUString("wide").StringRef(), "wide");
  EXPECT_EQ(Variant(42).StringRef(), "");
  EXPECT_EQ(Null().StringRef(), "");
}
