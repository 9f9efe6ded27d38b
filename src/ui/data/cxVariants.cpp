#include "ui/data/cxVariants.h"

#include <cmath>

#include "platform/rtl/FMTBcd.h"
#include "platform/rtl/SqlTimSt.h"
#include "platform/rtl/SysUtils.h"

// ---- ordering and equality ------------------------------------------------------------------

Integer CompareScalarVariants(const Variant& A, const Variant& B) {
  try {
    if (A == B) return 0;
    if (A.IsNull()) return -1;
    if (B.IsNull()) return 1;
    return A < B ? -1 : 1;
  } catch (const EVariantError&) {
    return -1;
  }
}

Integer CompareVariantArrays(const Variant& A, const Variant& B) {
  const bool aArr = A.IsArray(), bArr = B.IsArray();
  if (aArr && !bArr) return 1;
  if (bArr && !aArr) return -1;
  if (!aArr) return CompareScalarVariants(A, B);
  const Integer aHigh = VarArrayHighBound(A, 1), bHigh = VarArrayHighBound(B, 1);
  if (aHigh != bHigh) return aHigh - bHigh;
  const Integer aLow = VarArrayLowBound(A, 1), bLow = VarArrayLowBound(B, 1);
  // The data layer builds its arrays from 0; arrays with other low bounds are walked from
  // their own low bounds so that no index falls outside them.
  for (Integer i = 0; aLow + i <= aHigh && bLow + i <= bHigh; ++i) {
    const Integer r = CompareVariantValues(A[aLow + i], B[bLow + i]);
    if (r != 0) return r;
  }
  return 0;
}

Integer CompareVariantValues(const Variant& A, const Variant& B) {
  if (A.IsArray() || B.IsArray()) return CompareVariantArrays(A, B);
  return CompareScalarVariants(A, B);
}

bool SameVariantValue(const Variant& A, const Variant& B) { return CompareVariantValues(A, B) == 0; }

bool VariantsEqual(const Variant& A, const Variant& B) {
  const bool aBool = (A.VarType() & varTypeMask) == varBoolean && !A.IsArray();
  const bool bBool = (B.VarType() & varTypeMask) == varBoolean && !B.IsArray();
  if (A.IsNull() || B.IsNull() || (!aBool && !bBool)) return SameVariantValue(A, B);
  try {
    return Variant(A.AsString()) == Variant(B.AsString());
  } catch (const EVariantError&) {
    return false;
  }
}

// ---- kind tests -----------------------------------------------------------------------------

bool IsDateVarType(TVarType Kind) { return Kind == varDate || Kind == VarSQLTimeStamp(); }
bool IsDateVariant(const Variant& V) { return IsDateVarType(V.VarType()); }

bool IsNumericOrBcdVariant(const Variant& V) {
  switch (V.VarType()) {
    case varSmallint: case varInteger: case varSingle: case varDouble: case varCurrency:
    case varBoolean: case varShortInt: case varByte: case varWord: case varLongWord:
    case varInt64:
      return true;
    default:
      return V.VarType() == VarFMTBcd();
  }
}

bool IsNullOrEmptyTextVariant(const Variant& V) {
  if (V.IsNull()) return true;
  return !V.IsArray() && V.IsString() && V.AsString().empty();
}

bool IsCurrencyVarType(TVarType Kind) { return Kind == varCurrency || Kind == VarFMTBcd(); }

// ---- small arrays ---------------------------------------------------------------------------

Variant MakeVariantPair(const Variant& A, const Variant& B) { return VarArrayOf({A, B}); }
Variant MakeSingleItemVariantArray(const Variant& A) { return VarArrayOf({A}); }

void AppendVariantArrayItem(Variant& Array, const Variant& A) {
  std::vector<Variant> items;
  if (Array.IsArray()) {
    const Integer low = VarArrayLowBound(Array, 1), high = VarArrayHighBound(Array, 1);
    for (Integer i = low; i <= high; ++i) items.push_back(Array[i]);
  }
  items.push_back(A);
  Array = VarArrayOf(items);
}

// ---- primitives ------------------------------------------------------------------------------

bool ReadBooleanFunc(TStream& Stream) { return Stream.ReadByte() != 0; }
Byte ReadByteFunc(TStream& Stream) { return Stream.ReadByte(); }
ShortInt ReadShortIntFunc(TStream& Stream) { return Stream.ReadShortInt(); }
Smallint ReadSmallIntFunc(TStream& Stream) { return Stream.ReadSmallint(); }
Word ReadWordFunc(TStream& Stream) { return Stream.ReadWord(); }
Integer ReadIntegerFunc(TStream& Stream) { return Stream.ReadInteger(); }
Cardinal ReadCardinalFunc(TStream& Stream) { return Stream.ReadLongWord(); }
Int64 ReadLargeIntFunc(TStream& Stream) { return Stream.ReadInt64(); }
Currency ReadCurrencyFunc(TStream& Stream) { return Currency::FromRaw(Stream.ReadInt64()); }
TDateTime ReadDateTimeFunc(TStream& Stream) {
  // NaN or an infinity is no date: it could be shown, but never compared, converted or saved.
  const double value = Stream.ReadDouble();
  if (!std::isfinite(value)) RaiseStreamReadError();
  return value;
}
double ReadFloatFunc(TStream& Stream) { return Stream.ReadExtended(); }

String ReadStringFunc(TStream& Stream) {
  const Integer len = Stream.ReadInteger();
  if (len < 0) RaiseStreamReadError();
  return Stream.ReadBytes(len);  // checks the length against the bytes left
}

String ReadWideStringFunc(TStream& Stream) {
  const Integer len = Stream.ReadInteger();
  if (len < 0 || Int64(len) * 2 > Stream.Remaining()) RaiseStreamReadError();
  std::u16string units(size_t(len), u'\0');
  for (Integer i = 0; i < len; ++i) units[size_t(i)] = char16_t(Stream.ReadWord());
  return Utf16ToUtf8(units);
}

void WriteBooleanProc(TStream& Stream, bool Value) { Stream.WriteByte(Value ? 1 : 0); }
void WriteByteProc(TStream& Stream, Byte Value) { Stream.WriteByte(Value); }
void WriteShortIntProc(TStream& Stream, ShortInt Value) { Stream.WriteShortInt(Value); }
void WriteSmallIntProc(TStream& Stream, Smallint Value) { Stream.WriteSmallint(Value); }
void WriteWordProc(TStream& Stream, Word Value) { Stream.WriteWord(Value); }
void WriteIntegerProc(TStream& Stream, Integer Value) { Stream.WriteInteger(Value); }
void WriteCardinalProc(TStream& Stream, Cardinal Value) { Stream.WriteLongWord(Value); }
void WriteLargeIntProc(TStream& Stream, Int64 Value) { Stream.WriteInt64(Value); }
void WriteCurrencyProc(TStream& Stream, Currency Value) { Stream.WriteInt64(Value.Raw()); }
void WriteDateTimeProc(TStream& Stream, TDateTime Value) { Stream.WriteDouble(Value); }
void WriteFloatProc(TStream& Stream, double Value) { Stream.WriteExtended(Value); }

void WriteStringProc(TStream& Stream, const String& Value) {
  if (Value.size() > size_t(INT32_MAX)) RaiseStreamWriteError();
  Stream.WriteInteger(Integer(Value.size()));
  Stream.WriteBytes(Value);
}

void WriteWideStringProc(TStream& Stream, const String& Value) {
  const std::u16string units = Utf8ToUtf16(Value);
  if (units.size() > size_t(INT32_MAX / 2)) RaiseStreamWriteError();
  Stream.WriteInteger(Integer(units.size()));
  String bytes;
  bytes.reserve(units.size() * 2);
  for (char16_t u : units) {
    bytes.push_back(char(u & 0xFF));
    bytes.push_back(char(u >> 8));
  }
  Stream.WriteBytes(bytes);
}

std::u16string Utf8ToUtf16(const String& S) {
  std::u16string out;
  out.reserve(S.size());
  size_t pos = 0;
  while (pos < S.size()) {
    char32_t c = Utf8Decode(S, pos);
    if (c >= 0x10000 && c <= 0x10FFFF) {
      c -= 0x10000;
      out.push_back(char16_t(0xD800 + (c >> 10)));
      out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(char16_t(c >= 0xD800 && c <= 0xDFFF ? 0xFFFD : c));  // an invalid byte
    }
  }
  return out;
}

String Utf16ToUtf8(const std::u16string& S) {
  String out;
  out.reserve(S.size());
  for (size_t i = 0; i < S.size(); ++i) {
    const char32_t u = S[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < S.size() && S[i + 1] >= 0xDC00 &&
        S[i + 1] <= 0xDFFF) {
      Utf8Append(out, 0x10000 + ((u - 0xD800) << 10) + (char32_t(S[i + 1]) - 0xDC00));
      ++i;
    } else {
      Utf8Append(out, u);
    }
  }
  return out;
}

// ---- the value stream ---------------------------------------------------------------------

namespace {

enum : Byte {
  tagNull = 0, tagArray = 1, tagInt8 = 2, tagInt16 = 3, tagInt32 = 4, tagExtended = 5,
  tagShortString = 6, tagFalse = 8, tagTrue = 9, tagLongString = 12, tagEmpty = 13,
  tagSingle = 15, tagCurrency = 16, tagDate = 17, tagWideString = 18
};

void WriteTaggedInteger(TStream& Stream, Integer Value) {
  if (Value >= -128 && Value <= 127) {
    Stream.WriteByte(tagInt8);
    Stream.WriteShortInt(ShortInt(Value));
  } else if (Value >= -32768 && Value <= 32767) {
    Stream.WriteByte(tagInt16);
    Stream.WriteSmallint(Smallint(Value));
  } else {
    Stream.WriteByte(tagInt32);
    Stream.WriteInteger(Value);
  }
}

void WriteText(TStream& Stream, const String& Text) {
  if (Text.size() <= 255) {
    Stream.WriteByte(tagShortString);
    Stream.WriteByte(Byte(Text.size()));
    Stream.WriteBytes(Text);
  } else {
    Stream.WriteByte(tagLongString);
    WriteStringProc(Stream, Text);
  }
}

void WriteValue(TStream& Stream, const Variant& V) {
  if (V.IsArray()) {
    if (VarArrayDimCount(V) != 1) RaiseStreamWriteError();
    const Integer low = VarArrayLowBound(V, 1), high = VarArrayHighBound(V, 1);
    Stream.WriteByte(tagArray);
    WriteTaggedInteger(Stream, high - low + 1);
    for (Integer i = low; i <= high; ++i) WriteValue(Stream, V[i]);
    return;
  }
  const TVarType kind = V.VarType() & ~varByRef;
  switch (kind) {
    case varEmpty: Stream.WriteByte(tagEmpty); return;
    case varNull: Stream.WriteByte(tagNull); return;
    case varSmallint: case varInteger: case varShortInt: case varByte:
      WriteTaggedInteger(Stream, V.AsInteger());
      return;
    case varSingle:
      Stream.WriteByte(tagSingle);
      Stream.WriteSingle(V.AsSingle());
      return;
    case varDouble:
      Stream.WriteByte(tagExtended);
      Stream.WriteExtended(V.AsDouble());
      return;
    case varCurrency:
      Stream.WriteByte(tagCurrency);
      WriteCurrencyProc(Stream, V.AsCurrency());
      return;
    case varDate: {
      TDateTime dt;
      try {
        dt = V.AsDateTime();
      } catch (const Exception&) {
        RaiseStreamWriteError();
      }
      Stream.WriteByte(tagDate);
      Stream.WriteDouble(dt);
      return;
    }
    case varOleStr:
      Stream.WriteByte(tagWideString);
      WriteWideStringProc(Stream, V.AsString());
      return;
    case varBoolean:
      Stream.WriteByte(V.AsBoolean() ? tagTrue : tagFalse);
      return;
    case varString:
      WriteText(Stream, V.AsString());
      return;
    default:
      break;
  }
  if (kind == VarSQLTimeStamp()) {
    TDateTime dt;
    try {
      dt = V.AsDateTime();
    } catch (const Exception&) {
      RaiseStreamWriteError();
    }
    Stream.WriteByte(tagDate);
    Stream.WriteDouble(dt);
    return;
  }
  String text;
  try {
    text = V.AsString();
  } catch (const Exception&) {
    RaiseStreamWriteError();
  }
  WriteText(Stream, text);
}

Variant ReadValue(TStream& Stream, Integer Depth) {
  const Byte tag = Stream.ReadByte();
  switch (tag) {
    case tagNull: return Null();
    case tagArray: {
      if (Depth >= cxMaxVariantNesting) RaiseStreamReadError();
      const Byte countTag = Stream.ReadByte();
      Integer count;
      if (countTag == tagInt8)
        count = Stream.ReadShortInt();
      else if (countTag == tagInt16)
        count = Stream.ReadSmallint();
      else
        count = Stream.ReadInteger();
      // Every element takes at least its tag byte: a count beyond the bytes left is damage.
      if (count < 0 || Int64(count) > Stream.Remaining()) RaiseStreamReadError();
      std::vector<Variant> items;
      items.reserve(size_t(count));
      for (Integer i = 0; i < count; ++i) items.push_back(ReadValue(Stream, Depth + 1));
      return VarArrayOf(items);
    }
    case tagInt8: return Variant(Stream.ReadShortInt());
    case tagInt16: return Variant(Stream.ReadSmallint());
    case tagInt32: return Variant(Stream.ReadInteger());
    case tagExtended: return Variant(Stream.ReadExtended());
    case tagShortString: {
      const Byte len = Stream.ReadByte();
      return Variant(Stream.ReadBytes(len));
    }
    case tagFalse: return Variant(false);
    case tagTrue: return Variant(true);
    case tagLongString: return Variant(ReadStringFunc(Stream));
    case tagEmpty: return Variant();
    case tagSingle: return Variant(Stream.ReadSingle());
    case tagCurrency: return Variant(ReadCurrencyFunc(Stream));
    case tagDate: return Variant::FromDateTime(ReadDateTimeFunc(Stream));
    case tagWideString: return Variant::FromOleStr(ReadWideStringFunc(Stream));
    default: RaiseStreamReadError();
  }
}

}  // namespace

void WriteVariantValue(TStream& Stream, const Variant& V) { WriteValue(Stream, V); }
Variant ReadVariantValue(TStream& Stream) { return ReadValue(Stream, 0); }

// ---- filer objects ----------------------------------------------------------------------------

Integer TcxReader::ReadInteger() { return ReadIntegerFunc(*Stream()); }
String TcxReader::ReadString() { return ReadStringFunc(*Stream()); }
void TcxWriter::WriteInteger(Integer Value) { WriteIntegerProc(*Stream(), Value); }
void TcxWriter::WriteString(const String& Value) { WriteStringProc(*Stream(), Value); }
