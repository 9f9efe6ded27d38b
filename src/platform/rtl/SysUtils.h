#pragma once
// Strings and numbers: case mapping and comparison over UTF-8, trimming, quoting, replacing,
// integer conversions, Format, and UTF-8 helpers.
//
// Case mapping and comparison: the "Ansi" functions map case over Latin (ASCII, Latin-1,
// Latin Extended-A/B), Greek, Cyrillic (and Armenian) with tables of our own, never through
// the C library's locale. Comparison compares case-folded code points; AnsiCompareStr then
// breaks ties by the exact bytes, so distinct texts never compare equal. Bytes that are not
// valid UTF-8 compare as themselves (above every code point), never as a replacement.

#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/rtl/Currency.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/System.h"

// ---- case and comparison ------------------------------------------------------------------

String UpperCase(const String& s);  // ASCII letters only
String LowerCase(const String& s);
String AnsiUpperCase(const String& s);  // Unicode-aware (see above)
String AnsiLowerCase(const String& s);
// The first occurrence of SubStr in Str, case-sensitive (a UTF-8 text matches only at whole
// code points): a pointer into Str, or null when there is none or either text is empty.
const char* AnsiStrPos(const char* Str, const char* SubStr);

// < 0, 0, > 0. CompareStr: bytes. CompareText: bytes with ASCII letters folded to upper case.
Integer CompareStr(const String& a, const String& b);
Integer CompareText(const String& a, const String& b);
bool SameStr(const String& a, const String& b);
bool SameText(const String& a, const String& b);
// Locale comparisons: case-folded code points first. AnsiCompareStr breaks ties by bytes
// (0 only for identical texts); AnsiCompareText is 0 for texts equal but for case.
Integer AnsiCompareStr(const String& a, const String& b);
Integer AnsiCompareText(const String& a, const String& b);
bool AnsiSameStr(const String& a, const String& b);
bool AnsiSameText(const String& a, const String& b);
// A key that two texts share exactly when AnsiSameText holds for them (for hashing names
// without regard to case).
String AnsiFoldedKey(const String& s);

// Single code points.
char32_t UnicodeToUpper(char32_t c);
char32_t UnicodeToLower(char32_t c);
// Simple case fold used by the comparisons (lower case, with final sigma folded to sigma).
char32_t UnicodeFold(char32_t c);

// ---- trimming, quoting, replacing ---------------------------------------------------------

// Remove leading/trailing characters <= ' ' (control characters and blank).
String Trim(const String& s);
String TrimLeft(const String& s);
String TrimRight(const String& s);
// 'text' with embedded quotes doubled.
String QuotedStr(const String& s);
String AnsiQuotedStr(const String& s, char quote);
// Removes the quotes of AnsiQuotedStr (undoubling); text not starting with quote is returned
// as is.
String AnsiDequotedStr(const String& s, char quote);

enum TReplaceFlag : unsigned { rfReplaceAll = 1, rfIgnoreCase = 2 };
using TReplaceFlags = unsigned;
// Replaces the first (or every, with rfReplaceAll) occurrence; rfIgnoreCase matches with
// Unicode case folding. An empty pattern changes nothing.
String StringReplace(const String& s, const String& oldPattern, const String& newPattern,
                     TReplaceFlags flags = 0);
String StringOfChar(char c, Integer count);

// ---- integers -----------------------------------------------------------------------------

String IntToStr(Int64 value);
String UIntToStr(UInt64 value);
// Upper-case hex, zero-padded to at least `digits` digits (negative values as two's
// complement of 64 bits).
String IntToHex(Int64 value, Integer digits);

// Decimal with optional sign and surrounding blanks, or hex with "$", "0x" or "0X".
// StrToInt raises EConvertError "'x' is not a valid integer value" (also out of range).
bool TryStrToInt(const String& s, Integer& value);
bool TryStrToInt64(const String& s, Int64& value);
Integer StrToInt(const String& s);
Int64 StrToInt64(const String& s);
Integer StrToIntDef(const String& s, Integer def);
Int64 StrToInt64Def(const String& s, Int64 def);

// "True"/"False" (UseBoolStrs) or "-1"/"0". StrToBool accepts those, any number (0 = false)
// and "True"/"False" case-insensitively; EConvertError "'x' is not a valid boolean value".
String BoolToStr(bool value, bool useBoolStrs = false);
bool TryStrToBool(const String& s, bool& value);
bool StrToBool(const String& s);
bool StrToBoolDef(const String& s, bool def);

// ---- Format ---------------------------------------------------------------------------------

// One argument of Format (the original's "array of const").
class TVarRec {
public:
  enum TKind { vtInteger, vtUInteger, vtExtended, vtString, vtChar, vtBoolean, vtPointer,
               vtCurrency };

  TVarRec(int v) : FKind(vtInteger), FInt(v) {}
  TVarRec(long v) : FKind(vtInteger), FInt(v) {}
  TVarRec(long long v) : FKind(vtInteger), FInt(v) {}
  TVarRec(unsigned v) : FKind(vtUInteger), FUInt(v) {}
  TVarRec(unsigned long v) : FKind(vtUInteger), FUInt(v) {}
  TVarRec(unsigned long long v) : FKind(vtUInteger), FUInt(v) {}
  TVarRec(short v) : FKind(vtInteger), FInt(v) {}
  TVarRec(unsigned short v) : FKind(vtUInteger), FUInt(v) {}
  TVarRec(signed char v) : FKind(vtInteger), FInt(v) {}
  TVarRec(unsigned char v) : FKind(vtUInteger), FUInt(v) {}
  TVarRec(double v) : FKind(vtExtended), FFloat(v) {}
  TVarRec(float v) : FKind(vtExtended), FFloat(v) {}
  TVarRec(long double v) : FKind(vtExtended), FFloat(double(v)) {}
  TVarRec(bool v) : FKind(vtBoolean), FInt(v ? 1 : 0) {}
  TVarRec(char v) : FKind(vtChar), FStr(1, v) {}
  TVarRec(const char* v) : FKind(vtString), FStr(v ? v : "") {}
  TVarRec(const String& v) : FKind(vtString), FStr(v) {}
  TVarRec(String&& v) : FKind(vtString), FStr(std::move(v)) {}
  TVarRec(std::string_view v) : FKind(vtString), FStr(v) {}
  TVarRec(const void* v) : FKind(vtPointer), FPtr(v) {}
  TVarRec(Currency v) : FKind(vtCurrency), FInt(v.Raw()) {}

  TKind Kind() const { return FKind; }
  Int64 AsInt64() const { return FInt; }
  UInt64 AsUInt64() const { return FUInt; }
  double AsDouble() const { return FFloat; }
  const String& AsString() const { return FStr; }
  const void* AsPointer() const { return FPtr; }
  Currency AsCurrency() const { return Currency::FromRaw(FInt); }

private:
  TKind FKind;
  union {
    Int64 FInt = 0;
    UInt64 FUInt;
    double FFloat;
    const void* FPtr;
  };
  String FStr;
};

// "%" [index ":"] ["-"] [width] ["." precision] type; width and precision may be "*" (taken
// from an integer argument, a negative width aligns left), "%%" is "%". Types (either case):
//   d  integer; precision = minimum digits, zero-padded ("%.12d", "%.03d" -> "007")
//   u  unsigned integer (negative values as 64-bit two's complement)
//   x  upper-case hex (precision = minimum digits)
//   e  "-d.ddd...E+ddd" (precision = significant digits, default 15)
//   f  fixed (precision = decimals, default 2)
//   g  general (precision = significant digits, default 15)
//   n  as f with thousand separators
//   m  money: CurrencyString and patterns of the settings (precision = decimals, default
//      CurrencyDecimals)
//   s  string or char (precision = maximum characters, counted in code points)
//   p  pointer as 16 hex digits
// The float types take floats, Currency (exact) and integers. Floats print at most 18
// significant digits of the exact binary value and at most 18 decimals:
// Format("%.15f", {47.1}) = "47.100000000000001". Widths count code points.
// A type that does not fit its argument, a broken specifier or a width/precision above 2^20
// raises EConvertError "Format 'fmt' invalid or incompatible with argument"; a missing
// argument raises EConvertError "No argument for format 'fmt'".
// Without a settings argument the neutral settings apply ("." decimal, "," thousands).
String Format(const String& format, const TVarRec* args, size_t count);
String Format(const String& format, const TVarRec* args, size_t count,
              const TFormatSettings& settings);
String Format(const String& format, std::initializer_list<TVarRec> args);
String Format(const String& format, std::initializer_list<TVarRec> args,
              const TFormatSettings& settings);
String Format(const String& format, const std::vector<TVarRec>& args);
String Format(const String& format, const std::vector<TVarRec>& args,
              const TFormatSettings& settings);

// ---- UTF-8 helpers ----------------------------------------------------------------------

// Code points in s; each byte of an invalid sequence counts as one.
size_t Utf8Length(const String& s);
// Byte offset of the n-th code point (0-based); s.size() when n >= Utf8Length(s).
size_t Utf8ByteOffset(const String& s, size_t n);
// Decodes the code point at byte `pos` and advances pos past it. An invalid or truncated
// sequence (overlong forms, surrogates, > U+10FFFF) yields 0xDC00 + the first byte
// (a lone low surrogate, never a real character) and advances by one byte.
char32_t Utf8Decode(const String& s, size_t& pos);
// The project's one rule for invalid bytes wherever text is taken in: each byte of an invalid
// sequence is one U+FFFD of its own, never joined with its neighbours. Utf8DecodeReplacing
// decodes like Utf8Decode but gives U+FFFD for such a byte; Utf8Repaired applies the rule
// to a whole text (valid text comes back unchanged).
char32_t Utf8DecodeReplacing(const String& s, size_t& pos);
String Utf8Repaired(const String& s);
// Appends the UTF-8 form of c (invalid code points as U+FFFD).
void Utf8Append(String& out, char32_t c);
String Utf8Encode(char32_t c);
bool IsValidUtf8(const String& s);
// The first `count` code points of s starting at code point `start` (0-based).
String Utf8Copy(const String& s, size_t start, size_t count);
