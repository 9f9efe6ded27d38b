#include <gtest/gtest.h>

#include <random>

#include "platform/rtl/FMTBcd.h"
#include "platform/rtl/SqlTimSt.h"
#include "platform/rtl/Streams.h"
#include "ui/data/cxVariants.h"

namespace {

String Bytes(const Variant& V) {
  TStringStream s;
  WriteVariantValue(s, V);
  return s.DataString();
}

Variant RoundTrip(const Variant& V) {
  TStringStream s;
  WriteVariantValue(s, V);
  s.SetPosition(0);
  Variant r = ReadVariantValue(s);
  EXPECT_EQ(s.Remaining(), 0);
  return r;
}

Variant ReadFrom(const String& Data) {
  TStringStream s(Data);
  return ReadVariantValue(s);
}

}  // namespace

TEST(cxVariants, IntegerTagBoundaries) {
  struct Case { Integer value; Byte tag; size_t size; } cases[] = {
      {127, 2, 2}, {128, 3, 3}, {-128, 2, 2}, {-129, 3, 3}, {32767, 3, 3}, {32768, 4, 5},
      {-32768, 3, 3}, {-32769, 4, 5}, {INT32_MIN, 4, 5}};
  for (const auto& c : cases) {
    const String b = Bytes(Variant(c.value));
    ASSERT_EQ(b.size(), c.size) << c.value;
    EXPECT_EQ(Byte(b[0]), c.tag) << c.value;
    const Variant r = ReadFrom(b);
    EXPECT_EQ(r.AsInteger(), c.value);
  }
  // Narrow kinds come back as the signed kind their magnitude needs.
  Variant r = RoundTrip(Variant(Byte(200)));
  EXPECT_EQ(r.VarType(), varSmallint);
  EXPECT_EQ(r.AsInteger(), 200);
  EXPECT_EQ(RoundTrip(Variant(ShortInt(-5))).VarType(), varShortInt);
}

TEST(cxVariants, TextTagsAndKinds) {
  const String s255(255, 'x'), s256(256, 'y');
  String b = Bytes(Variant(s255));
  EXPECT_EQ(Byte(b[0]), 6);
  EXPECT_EQ(b.size(), 2u + 255);
  b = Bytes(Variant(s256));
  EXPECT_EQ(Byte(b[0]), 12);
  EXPECT_EQ(b.size(), 5u + 256);
  EXPECT_EQ(RoundTrip(Variant(s256)).AsString(), s256);

  Variant wide = RoundTrip(Variant::FromOleStr("\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80"));
  EXPECT_EQ(wide.VarType(), varOleStr);
  EXPECT_EQ(wide.AsString(), "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80");
  // Length is counted in UTF-16 code units: 4 + a surrogate pair.
  b = Bytes(Variant::FromOleStr("\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80"));
  EXPECT_EQ(Byte(b[0]), 18);
  EXPECT_EQ(Byte(b[1]), 6);

  // Kinds without a tag of their own travel as text.
  Variant big = RoundTrip(Variant(static_cast<long long>(1234567890123LL)));
  EXPECT_EQ(big.VarType(), varString);
  EXPECT_EQ(big.AsString(), "1234567890123");
  EXPECT_EQ(RoundTrip(Variant(Word(7))).VarType(), varString);
  EXPECT_EQ(RoundTrip(VarFMTBcdCreate(StrToBcd("12.5"))).AsString(), "12.5");

  EXPECT_TRUE(RoundTrip(Null()).IsNull());
  EXPECT_TRUE(RoundTrip(Variant()).IsEmpty());
  EXPECT_EQ(Bytes(Variant(true)), String(1, char(9)));
  EXPECT_EQ(Bytes(Variant(false)), String(1, char(8)));
  EXPECT_EQ(RoundTrip(Variant(2.5)).AsDouble(), 2.5);
  EXPECT_EQ(Byte(Bytes(Variant(2.5))[0]), 5);
  EXPECT_EQ(Bytes(Variant(2.5)).size(), 11u);
  EXPECT_EQ(RoundTrip(Variant(1.5f)).VarType(), varSingle);
  EXPECT_EQ(RoundTrip(Variant(Currency::FromRaw(12345))).AsCurrency().Raw(), 12345);
  Variant d = RoundTrip(Variant::FromDateTime(45000.25));
  EXPECT_EQ(d.VarType(), varDate);
  EXPECT_EQ(d.AsDateTime(), 45000.25);
  Variant ts = RoundTrip(VarSQLTimeStampCreate(45000.5));
  EXPECT_EQ(ts.VarType(), varDate);
  EXPECT_EQ(ts.AsDateTime(), 45000.5);
}

TEST(cxVariants, Arrays) {
  Variant a = VarArrayCreate({5, 7}, varVariant);
  a.PutElement(5, Variant(1));
  a.PutElement(6, Null());
  a.PutElement(7, VarArrayOf({Variant("x"), Variant(2)}));
  const String b = Bytes(a);
  EXPECT_EQ(Byte(b[0]), 1);
  EXPECT_EQ(Byte(b[1]), 2);
  EXPECT_EQ(Byte(b[2]), 3);
  Variant r = ReadFrom(b);
  ASSERT_TRUE(r.IsArray());
  EXPECT_EQ(VarArrayLowBound(r, 1), 0);
  EXPECT_EQ(VarArrayHighBound(r, 1), 2);
  EXPECT_EQ(r[0].AsInteger(), 1);
  EXPECT_TRUE(r[1].IsNull());
  EXPECT_EQ(r[2][1].AsInteger(), 2);

  TStringStream s;
  EXPECT_THROW(WriteVariantValue(s, VarArrayCreate({0, 1, 0, 1}, varVariant)), EWriteError);
}

TEST(cxVariants, Ordering) {
  EXPECT_LT(CompareVariantValues(Null(), Variant(0)), 0);
  EXPECT_GT(CompareVariantValues(Variant(0), Null()), 0);
  EXPECT_EQ(CompareVariantValues(Null(), Null()), 0);
  EXPECT_GT(CompareVariantValues(VarArrayOf({Variant(1)}), Variant(5)), 0);
  EXPECT_LT(CompareVariantValues(Variant(5), VarArrayOf({Variant(1)})), 0);
  Variant five = VarArrayOf({1, 2, 3, 4, 5}), two = VarArrayOf({1, 2});
  EXPECT_EQ(CompareVariantValues(five, two), 3);
  EXPECT_LT(CompareVariantValues(VarArrayOf({1, 2}), VarArrayOf({1, 3})), 0);
  EXPECT_EQ(CompareVariantValues(VarArrayOf({1, "a"}), VarArrayOf({1, "a"})), 0);
  EXPECT_LT(CompareVariantValues(Variant(1), Variant(2)), 0);
  // Values that cannot be compared sort as less, both ways.
  EXPECT_LT(CompareVariantValues(Variant("abc"), Variant(1)), 0);
  EXPECT_LT(CompareVariantValues(Variant(1), Variant("abc")), 0);
  // Distinct texts never compare equal.
  EXPECT_NE(CompareVariantValues(Variant("a"), Variant("A")), 0);
}

TEST(cxVariants, EqualityAndKindTests) {
  EXPECT_TRUE(VariantsEqual(Variant(true), Variant("True")));
  EXPECT_FALSE(VariantsEqual(Variant(true), Variant("yes")));
  EXPECT_TRUE(VariantsEqual(Variant(1), Variant(1.0)));
  EXPECT_FALSE(VariantsEqual(Null(), Variant(false)));
  EXPECT_TRUE(IsNullOrEmptyTextVariant(Null()));
  EXPECT_TRUE(IsNullOrEmptyTextVariant(Variant("")));
  EXPECT_TRUE(IsNullOrEmptyTextVariant(Variant::FromOleStr("")));
  EXPECT_FALSE(IsNullOrEmptyTextVariant(Variant()));
  EXPECT_FALSE(IsNullOrEmptyTextVariant(Variant(0)));
  EXPECT_TRUE(IsDateVariant(VarSQLTimeStampCreate(1.0)));
  EXPECT_TRUE(IsDateVariant(Variant::FromDateTime(1.0)));
  EXPECT_FALSE(IsDateVariant(Variant(1.0)));
  EXPECT_TRUE(IsNumericOrBcdVariant(Variant(true)));
  EXPECT_TRUE(IsNumericOrBcdVariant(VarFMTBcdCreate(IntegerToBcd(3))));
  EXPECT_FALSE(IsNumericOrBcdVariant(Variant("1")));
  EXPECT_TRUE(IsCurrencyVarType(varCurrency));
  EXPECT_TRUE(IsCurrencyVarType(VarFMTBcd()));

  Variant arr = MakeSingleItemVariantArray(Variant(1));
  AppendVariantArrayItem(arr, Variant("b"));
  ASSERT_EQ(VarArrayHighBound(arr, 1), 1);
  EXPECT_EQ(arr[1].AsString(), "b");
  Variant fresh = Null();
  AppendVariantArrayItem(fresh, Variant(3));
  EXPECT_EQ(VarArrayHighBound(fresh, 1), 0);
  Variant pair = MakeVariantPair(Variant(1), Variant(5));
  EXPECT_EQ(VarArrayLowBound(pair, 1), 0);
  EXPECT_EQ(pair[1].AsInteger(), 5);
}

TEST(cxVariants, InvalidTextBecomesOneReplacementPerByte) {
  const String bad = "a\xFF\xC3(z";
  const String replaced = "a\xEF\xBF\xBD\xEF\xBF\xBD(z";
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(bad)), replaced);
  EXPECT_EQ(RoundTrip(Variant::FromOleStr(bad)).AsString(), replaced);
  // Two lone surrogates in a stream never join into the character their low bytes spell.
  EXPECT_EQ(ReadFrom(String("\x12\x02\x00\x00\x00\xC5\xDC\xA9\xDC", 9)).AsString(),
            "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(cxVariants, MalformedStreamsAreRejected) {
  const String corpus[] = {
      String(),                                   // nothing at all
      String("\x07", 1),                          // invalid tag
      String("\x0A", 1), String("\x0B", 1), String("\x0E", 1), String("\x13", 1),
      String("\xFF", 1),
      String("\x04\x01\x02", 3),                  // truncated integer
      String("\x05\x00\x00\x00", 4),              // truncated extended
      String("\x06\x05" "abc", 5),                // short text longer than the rest
      String("\x0C\xFF\xFF\xFF\x7F" "ab", 7),     // huge text length
      String("\x0C\xFF\xFF\xFF\xFF", 5),          // negative text length
      String("\x12\x00\x00\x00\x40", 5),          // huge wide length
      String("\x01\x04\xFF\xFF\xFF\x7F\x00", 7),  // huge array count
      String("\x01\x02\xFF", 3),                  // negative array count
      String("\x01\x02\x03\x00\x00", 5),          // array shorter than its count
  };
  for (const String& data : corpus) {
    TStringStream s(data);
    EXPECT_THROW(ReadVariantValue(s), EReadError) << testing::PrintToString(data);
  }
  // Deep nesting: arrays of one array each, far beyond the limit.
  String deep;
  for (int i = 0; i < 10000; ++i) deep += String("\x01\x02\x01", 3);
  deep += String(1, '\0');
  TStringStream s(deep);
  EXPECT_THROW(ReadVariantValue(s), EReadError);
  // Nesting within the limit is fine.
  String ok;
  for (int i = 0; i < cxMaxVariantNesting; ++i) ok += String("\x01\x02\x01", 3);
  ok += String(1, '\0');
  TStringStream s2(ok);
  EXPECT_NO_THROW(ReadVariantValue(s2));
}

TEST(cxVariants, RandomBytesNeverCrashTheReader) {
  std::mt19937 rng(20261212);
  for (int round = 0; round < 20000; ++round) {
    const size_t len = rng() % 24;
    String data;
    for (size_t i = 0; i < len; ++i) {
      // Bias towards valid tags so that the reader gets deep.
      const unsigned r = rng() % 4;
      data.push_back(char(r == 0 ? rng() % 19 : rng() % 256));
    }
    TStringStream s(data);
    try {
      ReadVariantValue(s);
    } catch (const EReadError&) {
    }
  }
}

TEST(cxVariants, FilerObjects) {
  TStringStream s;
  TcxWriter w(&s);
  w.WriteInteger(-7);
  w.WriteString("DataController1");
  s.SetPosition(0);
  TcxReader r(&s);
  EXPECT_EQ(r.ReadInteger(), -7);
  EXPECT_EQ(r.ReadString(), "DataController1");
  EXPECT_THROW(r.ReadInteger(), EReadError);
}
