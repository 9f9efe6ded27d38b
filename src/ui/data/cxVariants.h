#pragma once
// Variant helpers of the data layer: one ordering of variants (nulls first, arrays by length
// and elements), one equality, kind tests, small variant arrays, the little-endian stream
// primitives and the tagged value stream that carries one whole variant.

#include "platform/rtl/Streams.h"
#include "platform/rtl/System.h"
#include "platform/rtl/Variants.h"

// ---- ordering and equality ------------------------------------------------------------------

// Three-way order: negative, zero or positive. Null sorts before every value; values that the
// platform cannot compare sort as less. An array sorts after a scalar; two arrays of
// different lengths compare by the difference of their high bounds.
Integer CompareVariantValues(const Variant& A, const Variant& B);
Integer CompareScalarVariants(const Variant& A, const Variant& B);
Integer CompareVariantArrays(const Variant& A, const Variant& B);
bool SameVariantValue(const Variant& A, const Variant& B);
// Equality of editors and lookups: with a boolean on one side (and no null) both sides are
// compared as text.
bool VariantsEqual(const Variant& A, const Variant& B);

// ---- kind tests -----------------------------------------------------------------------------

bool IsDateVarType(TVarType Kind);
bool IsDateVariant(const Variant& V);
bool IsNumericOrBcdVariant(const Variant& V);
bool IsNullOrEmptyTextVariant(const Variant& V);
bool IsCurrencyVarType(TVarType Kind);

// ---- small arrays (bounds from 0) -----------------------------------------------------------

Variant MakeVariantPair(const Variant& A, const Variant& B);
Variant MakeSingleItemVariantArray(const Variant& A);
void AppendVariantArrayItem(Variant& Array, const Variant& A);

// ---- stream primitives (little-endian; readers raise EReadError at the end of the stream) ---

bool ReadBooleanFunc(TStream& Stream);
Byte ReadByteFunc(TStream& Stream);
ShortInt ReadShortIntFunc(TStream& Stream);
Smallint ReadSmallIntFunc(TStream& Stream);
Word ReadWordFunc(TStream& Stream);
Integer ReadIntegerFunc(TStream& Stream);
Cardinal ReadCardinalFunc(TStream& Stream);
Int64 ReadLargeIntFunc(TStream& Stream);
Currency ReadCurrencyFunc(TStream& Stream);
TDateTime ReadDateTimeFunc(TStream& Stream);  // NaN and infinities raise EReadError
double ReadFloatFunc(TStream& Stream);  // 10-byte extended
// 32-bit length in bytes, then the bytes. A negative length or one beyond the bytes left in
// the stream raises EReadError before anything is allocated.
String ReadStringFunc(TStream& Stream);
// 32-bit length in UTF-16 code units, then the units; returned as UTF-8.
String ReadWideStringFunc(TStream& Stream);

void WriteBooleanProc(TStream& Stream, bool Value);
void WriteByteProc(TStream& Stream, Byte Value);
void WriteShortIntProc(TStream& Stream, ShortInt Value);
void WriteSmallIntProc(TStream& Stream, Smallint Value);
void WriteWordProc(TStream& Stream, Word Value);
void WriteIntegerProc(TStream& Stream, Integer Value);
void WriteCardinalProc(TStream& Stream, Cardinal Value);
void WriteLargeIntProc(TStream& Stream, Int64 Value);
void WriteCurrencyProc(TStream& Stream, Currency Value);
void WriteDateTimeProc(TStream& Stream, TDateTime Value);
void WriteFloatProc(TStream& Stream, double Value);  // 10-byte extended
void WriteStringProc(TStream& Stream, const String& Value);
// UTF-8 text written as UTF-16 code units.
void WriteWideStringProc(TStream& Stream, const String& Value);

// UTF-8 <-> UTF-16. Every byte that is not valid UTF-8, and every lone surrogate, becomes one
// U+FFFD: invalid bytes never join their neighbours into another character.
std::u16string Utf8ToUtf16(const String& S);
String Utf16ToUtf8(const std::u16string& S);

// ---- the value stream ---------------------------------------------------------------------

// Deepest nesting of arrays that the reader accepts.
inline constexpr Integer cxMaxVariantNesting = 64;

// Raises EWriteError "Stream write error" for arrays of more than one dimension and for values
// whose text form cannot be made; bytes written before stay in the stream.
void WriteVariantValue(TStream& Stream, const Variant& V);
// Raises EReadError "Stream read error" for an invalid tag, a count or length that the rest of
// the stream cannot hold, a negative count and arrays nested deeper than
// cxMaxVariantNesting; nothing that the stream merely claims is allocated.
Variant ReadVariantValue(TStream& Stream);

// ---- filer objects ----------------------------------------------------------------------------

class TcxFiler : public TObject {
  BX_CLASS(TcxFiler, TObject)
public:
  explicit TcxFiler(TStream* Stream) : FStream(Stream) {}
  TStream* Stream() const { return FStream; }

private:
  TStream* FStream;  // not owned
};

class TcxReader : public TcxFiler {
  BX_CLASS(TcxReader, TcxFiler)
public:
  using TcxFiler::TcxFiler;
  Integer ReadInteger();
  String ReadString();
};

class TcxWriter : public TcxFiler {
  BX_CLASS(TcxWriter, TcxFiler)
public:
  using TcxFiler::TcxFiler;
  void WriteInteger(Integer Value);
  void WriteString(const String& Value);
};
