#include "qor/uQor_String.h"

#include <charconv>
#include <cmath>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

namespace {

std::string CutCharacters(const std::string& S, size_t MaxChars) {
  return S.substr(0, Utf8ByteOffset(S, MaxChars));
}

bool IsNumericChar(char C) { return (C >= '0' && C <= '9') || C == '+' || C == '-' || C == '.'; }

}  // namespace

std::string qorPChar(const std::string& S) { return CutCharacters(S, 4095); }
std::string qorPCharShort(const std::string& S) { return CutCharacters(S, 1023); }

std::string qorGetField(const std::string& S, char Sep, int N) {
  size_t start = 0;
  for (int skipped = 1; skipped < N; ++skipped) {
    size_t next = S.find(Sep, start);
    if (next == std::string::npos) return std::string();
    start = next + 1;
  }
  size_t end = S.find(Sep, start);
  return S.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string qorGetFieldFrom(const std::string& S, char Sep, int N, int& Pos, int& LastN) {
  if (S.empty()) return std::string();
  size_t start = 0;
  if (LastN + 1 == N && Pos >= 1) {
    start = static_cast<size_t>(Pos - 1);
  } else {
    for (int skipped = 1; skipped < N; ++skipped) {
      size_t next = S.find(Sep, start);
      if (next == std::string::npos) { start = S.size(); break; }
      start = next + 1;
    }
  }
  LastN = N;
  if (start >= S.size()) {
    Pos = static_cast<int>(S.size()) + 1;
    return std::string();
  }
  size_t end = S.find(Sep, start);
  if (end == std::string::npos) {
    Pos = static_cast<int>(S.size()) + 1;
    return S.substr(start);
  }
  Pos = static_cast<int>(end) + 2;  // 1-based position just after the separator
  return S.substr(start, end - start);
}

int qorFieldCount(const std::string& S, char Sep) {
  int count = 1;
  for (char c : S)
    if (c == Sep) ++count;
  return count;
}

int qorFieldIndex(const std::string& Value, const std::string& List, char Sep, int Mode) {
  int count = qorFieldCount(List, Sep);
  int pos = -1, lastN = -1;
  for (int n = 1; n <= count; ++n) {
    std::string field = List.empty() ? std::string() : qorGetFieldFrom(List, Sep, n, pos, lastN);
    bool match = false;
    switch (Mode) {
      case 0: match = field == Value; break;
      case 1: match = qorStartsWith(field, Value); break;
      case 2: match = qorStartsWith(Value, field); break;
      default: break;
    }
    if (match) return n;
  }
  return 0;
}

bool qorInFieldList(const std::string& Value, const std::string& List, char Sep, int Mode) {
  return qorFieldIndex(Value, List, Sep, Mode) != 0;
}

bool qorStartsWith(const std::string& S, const std::string& Prefix) {
  return S.size() >= Prefix.size() && S.compare(0, Prefix.size(), Prefix) == 0;
}

bool qorUpperEquals(const std::string& S, const std::string& Upper) {
  for (const char C : S)
    if (static_cast<unsigned char>(C) & 0x80) return AnsiUpperCase(S) == Upper;
  if (S.size() != Upper.size()) return false;
  for (size_t I = 0; I < S.size(); ++I) {
    const char C = S[I];
    if ((C >= 'a' && C <= 'z' ? char(C - 'a' + 'A') : C) != Upper[I]) return false;
  }
  return true;
}

std::string qorFileToStr(const std::string& FileName) {
  TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
  Int64 size = file.Size();
  if (size <= 0) return std::string();
  std::string text(static_cast<size_t>(size), '\0');
  if (file.Read(text.data(), size) != size) throw Exception("qorFileToStr - Error reading file");
  return text;
}

void qorStrToFile(const std::string& FileName, const std::string& S) {
  TFileStream file(FileName, fmCreate);
  if (S.empty()) return;
  Int64 length = static_cast<Int64>(S.size());
  if (file.Write(S.data(), length) != length) throw Exception("qorStrToFile - Error writing file");
}

std::string qorReplace(const std::string& S, const std::string& Old, const std::string& New,
                       bool FirstOnly) {
  return StringReplace(S, Old, New, FirstOnly ? TReplaceFlags(0) : TReplaceFlags(rfReplaceAll));
}

std::string qorFloatToFixed(int Width, int Decimals, double X) {
  if (Decimals < 0) Decimals = 0;
  if (Decimals > 60) Decimals = 60;
  if (Width < 0) Width = 0;
  if (Width > 4096) Width = 4096;
  int length = std::snprintf(nullptr, 0, "%*.*f", Width, Decimals, X);
  std::string text(static_cast<size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, "%*.*f", Width, Decimals, X);
  return text;
}

std::string qorIntToStr(long long N) { return std::to_string(N); }

double qorStrToFloat(const std::string& S, char DecSep) {
  std::string text = qorTrim(S);
  if (text.empty() || !qorIsNumeric(text)) return 0;
  // The separator is handed to the conversion itself; the process-wide settings stay as they are.
  TFormatSettings settings = NeutralFormatSettings();
  settings.DecimalSeparator = DecSep != 0 ? DecSep : FormatSettings().DecimalSeparator;
  return StrToFloat(text, settings);
}

bool qorTryReadFloat(std::string_view S, double& Value) {
  // The shape is checked here, so that the conversion below never sees a text it would read
  // differently from a standard reader (it takes "inf" and "nan" and refuses a leading "+").
  size_t I = 0;
  if (I < S.size() && (S[I] == '+' || S[I] == '-')) ++I;
  size_t Digits = 0;
  while (I < S.size() && S[I] >= '0' && S[I] <= '9') ++I, ++Digits;
  if (I < S.size() && S[I] == '.') {
    ++I;
    while (I < S.size() && S[I] >= '0' && S[I] <= '9') ++I, ++Digits;
  }
  if (Digits == 0) return false;
  if (I < S.size() && (S[I] == 'e' || S[I] == 'E')) {
    ++I;
    if (I < S.size() && (S[I] == '+' || S[I] == '-')) ++I;
    const size_t Exponent = I;
    while (I < S.size() && S[I] >= '0' && S[I] <= '9') ++I;
    if (I == Exponent) return false;
  }
  if (I != S.size()) return false;
  // The conversion reads no "+"; the sign of a negative number stays with it.
  const char* First = S.data() + (S[0] == '+' ? 1 : 0);
  double X = 0;
  const auto R = std::from_chars(First, S.data() + S.size(), X, std::chars_format::general);
  if (R.ec == std::errc::result_out_of_range) {
    // Too large is no number; too small to tell from zero reads as a standard reader gives it.
    static const locale_t Neutral = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
    const std::string Copy(First, S.data() + S.size());
    X = strtod_l(Copy.c_str(), nullptr, Neutral);
    if (!std::isfinite(X) || std::fabs(X) >= 1) return false;
  } else if (R.ec != std::errc() || R.ptr != S.data() + S.size() || !std::isfinite(X)) {
    return false;
  }
  Value = X;
  return true;
}

std::string qorTrimLeft(const std::string& S) {
  size_t first = S.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : S.substr(first);
}

std::string qorTrimRight(const std::string& S) {
  size_t last = S.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : S.substr(0, last + 1);
}

std::string qorTrim(const std::string& S) { return qorTrimLeft(qorTrimRight(S)); }

bool qorIsNumeric(const std::string& S) {
  for (char c : S)
    if (!IsNumericChar(c)) return false;
  return true;
}

std::string qorJoin(const std::string& A, const std::string& Sep, const std::string& B,
                    bool EmptyWhenNoB) {
  if (B.empty()) return EmptyWhenNoB ? std::string() : A;
  if (A.empty()) return B;
  return A + Sep + B;
}
