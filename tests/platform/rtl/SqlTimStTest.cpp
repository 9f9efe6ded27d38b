#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FMTBcd.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SqlTimSt.h"

namespace {

TSQLTimeStamp Stamp(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int f = 0) {
  TSQLTimeStamp ts;
  ts.Year = Smallint(y);
  ts.Month = Word(mo);
  ts.Day = Word(d);
  ts.Hour = Word(h);
  ts.Minute = Word(mi);
  ts.Second = Word(s);
  ts.Fractions = LongWord(f);
  return ts;
}

TEST(SqlTimeStamp, DateTimeRoundTrip) {
  const TDateTime dt = EncodeDate(2024, 2, 29) + EncodeTime(13, 45, 30, 250);
  TSQLTimeStamp ts = DateTimeToSQLTimeStamp(dt);
  EXPECT_EQ(ts, Stamp(2024, 2, 29, 13, 45, 30, 250));
  EXPECT_DOUBLE_EQ(SQLTimeStampToDateTime(ts), dt);

  // Before day 0 the time is the unsigned fraction: -1.25 is 29 Dec 1899 06:00.
  EXPECT_EQ(DateTimeToSQLTimeStamp(-1.25), Stamp(1899, 12, 29, 6));
  EXPECT_DOUBLE_EQ(SQLTimeStampToDateTime(Stamp(1899, 12, 29, 6)), -1.25);
  EXPECT_EQ(SQLTimeStampToDateTime(Stamp(1899, 12, 30)), 0.0);
  EXPECT_EQ(SQLTimeStampToDateTime(NullSQLTimeStamp), 0.0);
  EXPECT_THROW(DateTimeToSQLTimeStamp(1e9), EConvertError);
}

TEST(SqlTimeStamp, Validation) {
  const TSQLTimeStamp bad[] = {
      Stamp(2024, 13, 1),         Stamp(2023, 2, 29),          Stamp(2024, 4, 31),
      Stamp(2024, 1, 0),          Stamp(0, 1, 1),              Stamp(2024, 1, 1, 24),
      Stamp(2024, 1, 1, 0, 60),   Stamp(2024, 1, 1, 0, 0, 60), Stamp(2024, 1, 1, 0, 0, 0, 1000),
      Stamp(-5, 1, 1),
  };
  for (const TSQLTimeStamp& ts : bad) {
    EXPECT_FALSE(IsValidSQLTimeStamp(ts));
    try {
      SQLTimeStampToDateTime(ts);
      ADD_FAILURE() << "accepted an invalid time stamp";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "Invalid SQL date/time values");
    }
  }
  EXPECT_NO_THROW(CheckSqlTimeStamp(NullSQLTimeStamp));
  EXPECT_NO_THROW(CheckSqlTimeStamp(Stamp(2024, 2, 29, 23, 59, 59, 999)));
}

TEST(SqlTimeStamp, CompareFieldByField) {
  const TSQLTimeStamp base = Stamp(2024, 5, 10, 12, 30, 15, 500);
  EXPECT_EQ(CompareSQLTimeStamps(base, base), 0);
  EXPECT_EQ(CompareSQLTimeStamps(base, Stamp(2025, 1, 1)), -1);
  EXPECT_EQ(CompareSQLTimeStamps(base, Stamp(2024, 5, 10, 12, 30, 15, 499)), 1);
  EXPECT_EQ(CompareSQLTimeStamps(base, Stamp(2024, 5, 10, 12, 31)), -1);
  EXPECT_EQ(CompareSQLTimeStamps(Stamp(2024, 6, 1), base), 1);
}

TEST(SqlTimeStamp, Text) {
  const TSQLTimeStamp ts = Stamp(2024, 2, 29, 13, 45, 30);
  EXPECT_EQ(SQLTimeStampToStr("", ts), "2/29/2024 1:45:30 PM");
  EXPECT_EQ(SQLTimeStampToStr("", Stamp(2024, 2, 29)), "2/29/2024 12:00:00 AM");
  EXPECT_EQ(SQLTimeStampToStr("yyyy-mm-dd hh:nn:ss", ts), "2024-02-29 13:45:30");
  EXPECT_EQ(StrToSQLTimeStamp("2/29/2024 1:45:30 PM"), ts);
  TSQLTimeStamp out;
  EXPECT_FALSE(TryStrToSQLTimeStamp("2/30/2024", out));
  EXPECT_FALSE(TryStrToSQLTimeStamp("nonsense", out));
  EXPECT_THROW(StrToSQLTimeStamp("nonsense"), EConvertError);
}

// ---- the variant kind ------------------------------------------------------------------------

TEST(SqlTimeStampVariant, KindTextAndConversions) {
  const TDateTime dt = EncodeDate(2024, 1, 15) + EncodeTime(18, 0, 0, 0);
  Variant v = VarSQLTimeStampCreate(dt);
  EXPECT_TRUE(VarIsSQLTimeStamp(v));
  EXPECT_EQ(VarType(v), VarSQLTimeStamp());
  EXPECT_NE(VarSQLTimeStamp(), VarFMTBcd());
  EXPECT_EQ(VarTypeAsText(VarSQLTimeStamp()), "SQLTimeStamp");
  EXPECT_EQ(VarToStr(v), "1/15/2024 6:00:00 PM");
  EXPECT_EQ(VarToDateTime(v), dt);
  EXPECT_EQ(VarAsType(v, varDate).VarType(), varDate);
  EXPECT_EQ(VarAsType(v, varDouble).AsDouble(), dt);
  EXPECT_EQ(v.AsInteger(), 45307);  // rounded like any date
  EXPECT_EQ(VarToSQLTimeStamp(v), Stamp(2024, 1, 15, 18));

  EXPECT_EQ(VarToSQLTimeStamp(Variant("1/15/2024")), Stamp(2024, 1, 15));
  EXPECT_EQ(VarToSQLTimeStamp(VarFromDateTime(dt)), Stamp(2024, 1, 15, 18));
  EXPECT_EQ(VarToSQLTimeStamp(Variant(2.5)), Stamp(1900, 1, 1, 12));
  EXPECT_EQ(VarToSQLTimeStamp(Unassigned()), NullSQLTimeStamp);
  EXPECT_EQ(VarToSQLTimeStamp(VarSQLTimeStampCreate(std::string("2/29/2024"))),
            Stamp(2024, 2, 29));
  EXPECT_THROW(VarAsType(Variant("nonsense"), VarSQLTimeStamp()), EVariantTypeCastError);
  EXPECT_THROW(VarAsType(Null(), VarSQLTimeStamp()), EVariantTypeCastError);
  EXPECT_THROW(VarAsType(Variant(1e9), VarSQLTimeStamp()), EVariantOverflowError);
  // An invalid stamp held in a variant fails to convert with a variant error.
  Variant bad = VarSQLTimeStampCreate(Stamp(2024, 2, 30));
  EXPECT_THROW(VarToStr(bad), EVariantTypeCastError);

  Variant copy = v;
  EXPECT_EQ(VarToSQLTimeStamp(copy), VarToSQLTimeStamp(v));
}

TEST(SqlTimeStampVariant, CompareAndArithmetic) {
  const TDateTime day = EncodeDate(2024, 1, 15);
  Variant v = VarSQLTimeStampCreate(day);
  EXPECT_EQ(VarCompareValue(v, VarFromDateTime(day)), vrEqual);
  EXPECT_EQ(VarCompareValue(v, VarFromDateTime(day + 0.5)), vrLessThan);
  EXPECT_EQ(VarCompareValue(VarFromDateTime(day + 0.5), v), vrGreaterThan);
  EXPECT_EQ(VarCompareValue(v, Variant("1/14/2024")), vrGreaterThan);
  EXPECT_EQ(VarCompareValue(v, Variant(day)), vrEqual);
  EXPECT_EQ(VarCompareValue(v, VarSQLTimeStampCreate(day + 1)), vrLessThan);
  EXPECT_EQ(VarCompareValue(v, Null()), vrNotEqual);
  EXPECT_TRUE(Null() < v);
  EXPECT_THROW(VarCompareValue(v, Variant("nonsense")), EVariantTypeCastError);

  Variant next = v + Variant(1);
  EXPECT_TRUE(VarIsSQLTimeStamp(next));
  EXPECT_EQ(VarToSQLTimeStamp(next), Stamp(2024, 1, 16));
  Variant earlier = v - Variant(0.25);
  EXPECT_EQ(VarToSQLTimeStamp(earlier), Stamp(2024, 1, 14, 18));
  Variant diff = next - v;
  EXPECT_EQ(diff.VarType(), varDouble);
  EXPECT_EQ(diff.AsDouble(), 1.0);
  EXPECT_EQ((VarFromDateTime(day + 2) - v).AsDouble(), 2.0);
  EXPECT_TRUE(VarIsNull(v + Null()));
  EXPECT_THROW(-v, EVariantInvalidOpError);
}

}  // namespace
