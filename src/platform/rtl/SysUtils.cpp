#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatFormat.h"

// ---- UTF-8 ----------------------------------------------------------------------------------

namespace {
constexpr char32_t InvalidByteBase = 0xDC00;  // lone low surrogates stand for invalid bytes
}

char32_t Utf8Decode(const String& s, size_t& pos) {
  const size_t n = s.size();
  if (pos >= n) return 0;
  unsigned char b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int length = 0;
  char32_t c = 0, minimum = 0;
  if ((b0 & 0xE0) == 0xC0) {
    length = 2;
    c = b0 & 0x1F;
    minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3;
    c = b0 & 0x0F;
    minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4;
    c = b0 & 0x07;
    minimum = 0x10000;
  } else {
    ++pos;
    return InvalidByteBase + b0;
  }
  if (pos + size_t(length) > n) {
    ++pos;
    return InvalidByteBase + b0;
  }
  for (int i = 1; i < length; ++i) {
    unsigned char b = static_cast<unsigned char>(s[pos + size_t(i)]);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return InvalidByteBase + b0;
    }
    c = (c << 6) | (b & 0x3F);
  }
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++pos;
    return InvalidByteBase + b0;
  }
  pos += size_t(length);
  return c;
}

char32_t Utf8DecodeReplacing(const String& s, size_t& pos) {
  const size_t before = pos;
  const char32_t c = Utf8Decode(s, pos);
  return c >= InvalidByteBase && c <= InvalidByteBase + 0xFF && pos == before + 1 &&
                 static_cast<unsigned char>(s[before]) >= 0x80
             ? 0xFFFD
             : c;
}

String Utf8Repaired(const String& s) {
  if (IsValidUtf8(s)) return s;
  String out;
  out.reserve(s.size() + 8);
  for (size_t pos = 0; pos < s.size();) Utf8Append(out, Utf8DecodeReplacing(s, pos));
  return out;
}

void Utf8Append(String& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

String Utf8Encode(char32_t c) {
  String out;
  Utf8Append(out, c);
  return out;
}

size_t Utf8Length(const String& s) {
  size_t count = 0;
  for (size_t pos = 0; pos < s.size(); ++count) Utf8Decode(s, pos);
  return count;
}

size_t Utf8ByteOffset(const String& s, size_t n) {
  size_t pos = 0;
  for (size_t i = 0; i < n && pos < s.size(); ++i) Utf8Decode(s, pos);
  return pos;
}

bool IsValidUtf8(const String& s) {
  for (size_t pos = 0; pos < s.size();) {
    size_t before = pos;
    char32_t c = Utf8Decode(s, pos);
    if (c >= InvalidByteBase && c <= InvalidByteBase + 0xFF && pos == before + 1 &&
        static_cast<unsigned char>(s[before]) >= 0x80)
      return false;
  }
  return true;
}

String Utf8Copy(const String& s, size_t start, size_t count) {
  size_t from = Utf8ByteOffset(s, start);
  size_t pos = from;
  for (size_t i = 0; i < count && pos < s.size(); ++i) Utf8Decode(s, pos);
  return s.substr(from, pos - from);
}

// ---- case mapping -----------------------------------------------------------------------------

namespace {

constexpr char32_t TableSize = 0x600;

// Latin Extended Additional and Greek Extended.
constexpr char32_t ExtendedFirst = 0x1E00;
constexpr char32_t ExtendedSize = 0x200;

struct TCaseTables {
  std::array<char16_t, TableSize> Upper{};
  std::array<char16_t, TableSize> Lower{};
  std::array<char16_t, ExtendedSize> ExtendedUpper{};
  std::array<char16_t, ExtendedSize> ExtendedLower{};

  char16_t* UpperSlot(char32_t c) {
    if (c < TableSize) return &Upper[c];
    if (c >= ExtendedFirst && c < ExtendedFirst + ExtendedSize) return &ExtendedUpper[c - ExtendedFirst];
    return nullptr;
  }
  char16_t* LowerSlot(char32_t c) {
    if (c < TableSize) return &Lower[c];
    if (c >= ExtendedFirst && c < ExtendedFirst + ExtendedSize) return &ExtendedLower[c - ExtendedFirst];
    return nullptr;
  }

  TCaseTables() {
    for (char32_t c = 0; c < TableSize; ++c) Upper[c] = Lower[c] = char16_t(c);
    for (char32_t c = 0; c < ExtendedSize; ++c)
      ExtendedUpper[c] = ExtendedLower[c] = char16_t(ExtendedFirst + c);
    auto pair = [&](char32_t upper, char32_t lower) {
      if (char16_t* slot = UpperSlot(lower)) *slot = char16_t(upper);
      if (char16_t* slot = LowerSlot(upper)) *slot = char16_t(lower);
    };
    auto offset = [&](char32_t first, char32_t last, char32_t delta) {
      for (char32_t c = first; c <= last; ++c) pair(c, c + delta);
    };
    // Alternating pairs: upper case at the even (or odd) code point, lower case after it.
    auto alternating = [&](char32_t first, char32_t last) {
      for (char32_t c = first; c + 1 <= last; c += 2) pair(c, c + 1);
    };
    offset('A', 'Z', 0x20);
    // Latin-1
    offset(0xC0, 0xD6, 0x20);
    offset(0xD8, 0xDE, 0x20);
    pair(0x178, 0xFF);
    // Latin Extended-A
    alternating(0x100, 0x12F);
    Lower[0x130] = 'i';
    Upper[0x131] = 'I';
    alternating(0x132, 0x137);
    alternating(0x139, 0x148);
    alternating(0x14A, 0x177);
    alternating(0x179, 0x17E);
    Upper[0x17F] = 'S';
    // Latin Extended-B
    pair(0x243, 0x180);
    pair(0x181, 0x253);
    alternating(0x182, 0x185);
    pair(0x186, 0x254);
    pair(0x187, 0x188);
    pair(0x189, 0x256);
    pair(0x18A, 0x257);
    pair(0x18B, 0x18C);
    pair(0x18E, 0x1DD);
    pair(0x18F, 0x259);
    pair(0x190, 0x25B);
    pair(0x191, 0x192);
    pair(0x193, 0x260);
    pair(0x194, 0x263);
    pair(0x1F6, 0x195);
    pair(0x196, 0x269);
    pair(0x197, 0x268);
    pair(0x198, 0x199);
    pair(0x23D, 0x19A);
    pair(0x19C, 0x26F);
    pair(0x19D, 0x272);
    pair(0x220, 0x19E);
    pair(0x19F, 0x275);
    alternating(0x1A0, 0x1A5);
    pair(0x1A6, 0x280);
    pair(0x1A7, 0x1A8);
    pair(0x1A9, 0x283);
    pair(0x1AC, 0x1AD);
    pair(0x1AE, 0x288);
    pair(0x1AF, 0x1B0);
    pair(0x1B1, 0x28A);
    pair(0x1B2, 0x28B);
    pair(0x1B3, 0x1B4);
    pair(0x1B5, 0x1B6);
    pair(0x1B7, 0x292);
    pair(0x1B8, 0x1B9);
    pair(0x1BC, 0x1BD);
    pair(0x1F7, 0x1BF);
    for (char32_t base : {0x1C4u, 0x1C7u, 0x1CAu, 0x1F1u}) {  // DŽ Dž dž and friends
      pair(base, base + 2);
      Upper[base + 1] = char16_t(base);
      Lower[base + 1] = char16_t(base + 2);
    }
    for (char32_t c = 0x1CD; c + 1 <= 0x1DC; c += 2) pair(c, c + 1);
    alternating(0x1DE, 0x1EF);
    pair(0x1F4, 0x1F5);
    alternating(0x1F8, 0x21F);
    alternating(0x222, 0x233);
    pair(0x23B, 0x23C);
    pair(0x241, 0x242);
    Lower[0x23A] = 0x2C65;
    Lower[0x23E] = 0x2C66;
    Upper[0x23F] = 0x2C7E;
    Upper[0x240] = 0x2C7F;
    pair(0x244, 0x289);
    pair(0x245, 0x28C);
    alternating(0x246, 0x24F);
    // Greek
    alternating(0x370, 0x373);
    pair(0x376, 0x377);
    pair(0x37F, 0x3F3);
    pair(0x386, 0x3AC);
    pair(0x388, 0x3AD);
    pair(0x389, 0x3AE);
    pair(0x38A, 0x3AF);
    pair(0x38C, 0x3CC);
    pair(0x38E, 0x3CD);
    pair(0x38F, 0x3CE);
    offset(0x391, 0x3A1, 0x20);
    offset(0x3A3, 0x3AB, 0x20);
    Upper[0x3C2] = 0x3A3;  // final sigma
    // Symbol variants of Greek letters and the micro sign map to the capitals only.
    Upper[0xB5] = 0x39C;
    Upper[0x3D0] = 0x392;
    Upper[0x3D1] = 0x398;
    Upper[0x3D5] = 0x3A6;
    Upper[0x3D6] = 0x3A0;
    Upper[0x3F0] = 0x39A;
    Upper[0x3F1] = 0x3A1;
    Upper[0x3F5] = 0x395;
    Lower[0x3F4] = 0x3B8;
    pair(0x3CF, 0x3D7);
    alternating(0x3D8, 0x3EF);
    pair(0x3F7, 0x3F8);
    pair(0x3F9, 0x3F2);
    pair(0x3FA, 0x3FB);
    pair(0x3FD, 0x37B);
    pair(0x3FE, 0x37C);
    pair(0x3FF, 0x37D);
    // Cyrillic
    offset(0x400, 0x40F, 0x50);
    offset(0x410, 0x42F, 0x20);
    alternating(0x460, 0x481);
    alternating(0x48A, 0x4BF);
    pair(0x4C0, 0x4CF);
    for (char32_t c = 0x4C1; c + 1 <= 0x4CE; c += 2) pair(c, c + 1);
    alternating(0x4D0, 0x52F);
    // Armenian
    offset(0x531, 0x556, 0x30);
    // Latin Extended Additional
    alternating(0x1E00, 0x1E95);
    *LowerSlot(0x1E9E) = 0xDF;
    *UpperSlot(0x1E9B) = 0x1E60;
    *UpperSlot(0x1FBE) = 0x399;
    alternating(0x1EA0, 0x1EFF);
    // Greek Extended: capitals eight above their small letters
    for (char32_t base : {0x1F00u, 0x1F10u, 0x1F20u, 0x1F30u, 0x1F40u, 0x1F60u, 0x1F80u,
                          0x1F90u, 0x1FA0u}) {
      char32_t count = (base == 0x1F10 || base == 0x1F40) ? 6 : 8;
      for (char32_t k = 0; k < count; ++k) pair(base + 8 + k, base + k);
    }
    for (char32_t c : {0x1F51u, 0x1F53u, 0x1F55u, 0x1F57u}) pair(c + 8, c);
    pair(0x1FBA, 0x1F70);
    pair(0x1FBB, 0x1F71);
    offset(0x1FC8, 0x1FCB, char32_t(0x1F72 - 0x1FC8));
    pair(0x1FDA, 0x1F76);
    pair(0x1FDB, 0x1F77);
    pair(0x1FF8, 0x1F78);
    pair(0x1FF9, 0x1F79);
    pair(0x1FEA, 0x1F7A);
    pair(0x1FEB, 0x1F7B);
    pair(0x1FFA, 0x1F7C);
    pair(0x1FFB, 0x1F7D);
    pair(0x1FB8, 0x1FB0);
    pair(0x1FB9, 0x1FB1);
    pair(0x1FBC, 0x1FB3);
    pair(0x1FCC, 0x1FC3);
    pair(0x1FD8, 0x1FD0);
    pair(0x1FD9, 0x1FD1);
    pair(0x1FE8, 0x1FE0);
    pair(0x1FE9, 0x1FE1);
    pair(0x1FEC, 0x1FE5);
    pair(0x1FFC, 0x1FF3);
  }
};

const TCaseTables& CaseTables() {
  static const TCaseTables tables;
  return tables;
}

}  // namespace

char32_t UnicodeToUpper(char32_t c) {
  if (c < TableSize) return CaseTables().Upper[c];
  if (c >= ExtendedFirst && c < ExtendedFirst + ExtendedSize)
    return CaseTables().ExtendedUpper[c - ExtendedFirst];
  if (c >= 0x2170 && c <= 0x217F) return c - 0x10;
  if (c == 0x2C65) return 0x23A;
  if (c == 0x2C66) return 0x23E;
  if (c >= 0x24D0 && c <= 0x24E9) return c - 26;
  if (c >= 0xFF41 && c <= 0xFF5A) return c - 0x20;
  return c;
}

char32_t UnicodeToLower(char32_t c) {
  if (c < TableSize) return CaseTables().Lower[c];
  if (c >= ExtendedFirst && c < ExtendedFirst + ExtendedSize)
    return CaseTables().ExtendedLower[c - ExtendedFirst];
  if (c >= 0x2160 && c <= 0x216F) return c + 0x10;
  if (c == 0x2C7E) return 0x23F;
  if (c == 0x2C7F) return 0x240;
  if (c >= 0x24B6 && c <= 0x24CF) return c + 26;
  if (c >= 0xFF21 && c <= 0xFF3A) return c + 0x20;
  return c;
}

char32_t UnicodeFold(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 0x20 : c;
  if (c == 0x130 || c == 0x131) return c;  // dotted capital I and dotless i stay apart
  if (c == 0x1E9E) return 0xDF;
  return UnicodeToLower(UnicodeToUpper(c));
}

namespace {

template <typename Map>
String MapCase(const String& s, Map map) {
  String out;
  out.reserve(s.size());
  for (size_t pos = 0; pos < s.size();) {
    // ASCII, nearly every name and tag, maps to ASCII without decoding.
    if (const unsigned char b = static_cast<unsigned char>(s[pos]); b < 0x80) {
      const char32_t m = map(char32_t(b));
      if (m < 0x80) {
        out += static_cast<char>(m);
        ++pos;
        continue;
      }
    }
    size_t before = pos;
    char32_t c = Utf8Decode(s, pos);
    if (pos == before + 1 && static_cast<unsigned char>(s[before]) >= 0x80) {
      out += s[before];  // an invalid byte stays as it is
      continue;
    }
    char32_t m = map(c);
    if (m == c)
      out.append(s, before, pos - before);
    else
      Utf8Append(out, m);
  }
  return out;
}

// Collation key of one code point: the case fold; invalid bytes above every code point.
char32_t NextKey(const String& s, size_t& pos) {
  size_t before = pos;
  char32_t c = Utf8Decode(s, pos);
  if (pos == before + 1 && static_cast<unsigned char>(s[before]) >= 0x80)
    return 0x110000 + static_cast<unsigned char>(s[before]);
  return UnicodeFold(c);
}

Integer CompareFolded(const String& a, const String& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    char32_t x = NextKey(a, i);
    char32_t y = NextKey(b, j);
    if (x != y) return x < y ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 0x20) : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 0x20) : c; }

}  // namespace

String UpperCase(const String& s) {
  String out = s;
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

String LowerCase(const String& s) {
  String out = s;
  for (char& c : out) c = AsciiLower(c);
  return out;
}

String AnsiUpperCase(const String& s) { return MapCase(s, UnicodeToUpper); }

String AnsiLowerCase(const String& s) { return MapCase(s, UnicodeToLower); }

const char* AnsiStrPos(const char* Str, const char* SubStr) {
  if (!Str || !SubStr || !*Str || !*SubStr) return nullptr;
  return std::strstr(Str, SubStr);
}

Integer CompareStr(const String& a, const String& b) {
  int r = a.compare(b);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

Integer CompareText(const String& a, const String& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(AsciiUpper(a[i]));
    unsigned char y = static_cast<unsigned char>(AsciiUpper(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool SameStr(const String& a, const String& b) { return a == b; }

bool SameText(const String& a, const String& b) {
  return a.size() == b.size() && CompareText(a, b) == 0;
}

Integer AnsiCompareStr(const String& a, const String& b) {
  Integer r = CompareFolded(a, b);
  if (r != 0) return r;
  return CompareStr(a, b);
}

Integer AnsiCompareText(const String& a, const String& b) { return CompareFolded(a, b); }

bool AnsiSameStr(const String& a, const String& b) { return a == b; }

bool AnsiSameText(const String& a, const String& b) { return CompareFolded(a, b) == 0; }

String AnsiFoldedKey(const String& s) {
  // ASCII names, nearly all of them: their lower case, made without decoding.
  size_t ascii = 0;
  while (ascii < s.size() && !(static_cast<unsigned char>(s[ascii]) & 0x80)) ++ascii;
  if (ascii == s.size()) {
    String key = s;
    for (char& c : key) c = AsciiLower(c);
    return key;
  }
  // Otherwise the folds of the code points (invalid bytes above all of them): one byte each
  // when every fold is ASCII (a Kelvin sign folds to "k"), else a lead byte no ASCII key has
  // and three bytes each. Equal keys make equal folds and the reverse.
  std::vector<char32_t> folds;
  folds.reserve(s.size());
  bool narrow = true;
  for (size_t pos = 0; pos < s.size();) {
    const char32_t k = NextKey(s, pos);
    narrow = narrow && k < 0x80;
    folds.push_back(k);
  }
  String key;
  if (narrow) {
    key.reserve(folds.size());
    for (const char32_t k : folds) key += char(k);
    return key;
  }
  key.reserve(1 + folds.size() * 3);
  key += char(0x80);
  for (const char32_t k : folds) {
    key += char((k >> 16) & 0xFF);
    key += char((k >> 8) & 0xFF);
    key += char(k & 0xFF);
  }
  return key;
}

// ---- trimming, quoting, replacing ---------------------------------------------------------

String Trim(const String& s) {
  size_t first = 0, last = s.size();
  while (first < last && static_cast<unsigned char>(s[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(s[last - 1]) <= ' ') --last;
  return s.substr(first, last - first);
}

String TrimLeft(const String& s) {
  size_t first = 0;
  while (first < s.size() && static_cast<unsigned char>(s[first]) <= ' ') ++first;
  return s.substr(first);
}

String TrimRight(const String& s) {
  size_t last = s.size();
  while (last > 0 && static_cast<unsigned char>(s[last - 1]) <= ' ') --last;
  return s.substr(0, last);
}

String QuotedStr(const String& s) { return AnsiQuotedStr(s, '\''); }

String AnsiQuotedStr(const String& s, char quote) {
  String out;
  out.reserve(s.size() + 2);
  out += quote;
  for (char c : s) {
    out += c;
    if (c == quote) out += quote;
  }
  out += quote;
  return out;
}

String AnsiDequotedStr(const String& s, char quote) {
  if (s.empty() || s[0] != quote) return s;
  String out;
  size_t i = 1;
  while (i < s.size()) {
    if (s[i] == quote) {
      if (i + 1 < s.size() && s[i + 1] == quote) {
        out += quote;
        i += 2;
        continue;
      }
      return out;  // closing quote
    }
    out += s[i++];
  }
  return out;  // no closing quote: the text up to the end
}

namespace {

// Byte position of the first match of `pattern` in `s` at or after `from`, comparing case
// folded code points; `matchLength` receives the bytes of s that matched.
size_t FindFolded(const String& s, const String& pattern, size_t from, size_t& matchLength) {
  for (size_t start = from; start < s.size();) {
    size_t i = start, j = 0;
    bool ok = true;
    while (j < pattern.size()) {
      if (i >= s.size()) {
        ok = false;
        break;
      }
      if (NextKey(s, i) != NextKey(pattern, j)) {
        ok = false;
        break;
      }
    }
    if (ok) {
      matchLength = i - start;
      return start;
    }
    Utf8Decode(s, start);
  }
  return String::npos;
}

}  // namespace

String StringReplace(const String& s, const String& oldPattern, const String& newPattern,
                     TReplaceFlags flags) {
  if (oldPattern.empty()) return s;
  const bool all = (flags & rfReplaceAll) != 0;
  const bool ignoreCase = (flags & rfIgnoreCase) != 0;
  String out;
  size_t pos = 0;
  while (pos <= s.size()) {
    size_t length = oldPattern.size();
    size_t found = ignoreCase ? FindFolded(s, oldPattern, pos, length) : s.find(oldPattern, pos);
    if (found == String::npos) break;
    out.append(s, pos, found - pos);
    out += newPattern;
    pos = found + length;
    if (!all) break;
  }
  if (pos < s.size()) out.append(s, pos, String::npos);
  return out;
}

String StringOfChar(char c, Integer count) {
  return count > 0 ? String(size_t(count), c) : String();
}

// ---- integers -----------------------------------------------------------------------------

String IntToStr(Int64 value) { return std::to_string(value); }

String UIntToStr(UInt64 value) { return std::to_string(value); }

String IntToHex(Int64 value, Integer digits) {
  static const char* const hex = "0123456789ABCDEF";
  UInt64 v = static_cast<UInt64>(value);
  String out;
  do {
    out.insert(out.begin(), hex[v & 15]);
    v >>= 4;
  } while (v);
  if (digits > 32) digits = 32;
  while (int(out.size()) < digits) out.insert(out.begin(), '0');
  return out;
}

namespace {

bool ParseInteger(const String& s, Int64 minimum, Int64 maximum, Int64& value) {
  size_t i = 0, n = s.size();
  while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
  while (n > i && (s[n - 1] == ' ' || s[n - 1] == '\t')) --n;
  if (i >= n) return false;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
  int base = 10;
  if (i < n && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < n && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= n) return false;
  unsigned __int128 magnitude = 0;
  for (; i < n; ++i) {
    char c = s[i];
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    magnitude = magnitude * unsigned(base) + unsigned(d);
    if (magnitude > ((unsigned __int128)1 << 64)) return false;
  }
  __int128 result;
  if (base == 16 && !negative && maximum == INT64_MAX && magnitude <= UINT64_MAX) {
    // Hex spells the bits: $FFFFFFFFFFFFFFFF is -1 as a 64-bit value.
    result = (__int128)(Int64)(UInt64)magnitude;
  } else if (base == 16 && !negative && maximum == INT32_MAX && magnitude <= UINT32_MAX) {
    result = (__int128)(Integer)(Cardinal)magnitude;
  } else {
    result = negative ? -(__int128)magnitude : (__int128)magnitude;
  }
  if (result < minimum || result > maximum) return false;
  value = Int64(result);
  return true;
}

}  // namespace

bool TryStrToInt(const String& s, Integer& value) {
  Int64 v = 0;
  if (!ParseInteger(s, INT32_MIN, INT32_MAX, v)) return false;
  value = Integer(v);
  return true;
}

bool TryStrToInt64(const String& s, Int64& value) {
  return ParseInteger(s, INT64_MIN, INT64_MAX, value);
}

Integer StrToInt(const String& s) {
  Integer v = 0;
  if (!TryStrToInt(s, v)) throw EConvertError("'" + s + "' is not a valid integer value");
  return v;
}

Int64 StrToInt64(const String& s) {
  Int64 v = 0;
  if (!TryStrToInt64(s, v)) throw EConvertError("'" + s + "' is not a valid integer value");
  return v;
}

Integer StrToIntDef(const String& s, Integer def) {
  Integer v = 0;
  return TryStrToInt(s, v) ? v : def;
}

Int64 StrToInt64Def(const String& s, Int64 def) {
  Int64 v = 0;
  return TryStrToInt64(s, v) ? v : def;
}

String BoolToStr(bool value, bool useBoolStrs) {
  if (useBoolStrs) return value ? "True" : "False";
  return value ? "-1" : "0";
}

bool TryStrToBool(const String& s, bool& value) {
  if (SameText(s, "True")) {
    value = true;
    return true;
  }
  if (SameText(s, "False")) {
    value = false;
    return true;
  }
  double number = 0;
  if (TryStrToFloat(s, number)) {
    value = number != 0;
    return true;
  }
  return false;
}

bool StrToBool(const String& s) {
  bool v = false;
  if (!TryStrToBool(s, v)) throw EConvertError("'" + s + "' is not a valid boolean value");
  return v;
}

bool StrToBoolDef(const String& s, bool def) {
  bool v = false;
  return TryStrToBool(s, v) ? v : def;
}

// ---- Format -----------------------------------------------------------------------------

namespace {

constexpr Int64 MaxFormatNumber = 1 << 20;  // widths and precisions above this are refused

[[noreturn]] void FormatError(const String& format) {
  throw EConvertError("Format '" + format + "' invalid or incompatible with argument");
}

[[noreturn]] void NoArgument(const String& format) {
  throw EConvertError("No argument for format '" + format + "'");
}

String PadDigits(String digits, Int64 minimum) {
  if (Int64(digits.size()) < minimum) digits.insert(0, size_t(minimum) - digits.size(), '0');
  return digits;
}

}  // namespace

String Format(const String& format, const TVarRec* args, size_t count) {
  return Format(format, args, count, NeutralFormatSettings());
}

String Format(const String& format, const TVarRec* args, size_t count,
              const TFormatSettings& settings) {
  String out;
  size_t next = 0;  // index of the next argument
  const size_t n = format.size();
  size_t i = 0;
  auto argument = [&](size_t index) -> const TVarRec& {
    if (index >= count || !args) NoArgument(format);
    return args[index];
  };
  auto readNumber = [&](Int64& number) -> bool {  // digits or "*"
    if (i < n && format[i] == '*') {
      const TVarRec& a = argument(next++);
      if (a.Kind() == TVarRec::vtInteger)
        number = a.AsInt64();
      else if (a.Kind() == TVarRec::vtUInteger && a.AsUInt64() <= UInt64(MaxFormatNumber))
        number = Int64(a.AsUInt64());
      else
        FormatError(format);
      if (number > MaxFormatNumber || number < -MaxFormatNumber) FormatError(format);
      ++i;
      return true;
    }
    if (i >= n || format[i] < '0' || format[i] > '9') return false;
    number = 0;
    while (i < n && format[i] >= '0' && format[i] <= '9') {
      number = number * 10 + (format[i] - '0');
      if (number > MaxFormatNumber) FormatError(format);
      ++i;
    }
    return true;
  };

  while (i < n) {
    char c = format[i];
    if (c != '%') {
      size_t end = format.find('%', i);
      if (end == String::npos) end = n;
      out.append(format, i, end - i);
      i = end;
      continue;
    }
    ++i;
    if (i >= n) FormatError(format);
    if (format[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // [index ":"] ["-"] [width] ["." precision] type
    Int64 number = 0;
    bool left = false;
    Int64 width = -1, precision = -1;
    if (i < n && format[i] >= '0' && format[i] <= '9') {
      size_t save = i;
      readNumber(number);
      if (i < n && format[i] == ':') {
        next = size_t(number);
        ++i;
      } else {
        i = save;  // digits of the width
      }
    }
    if (i < n && format[i] == '-') {
      left = true;
      ++i;
    }
    if (readNumber(number)) width = number;
    if (width < -1) {  // a negative "*" width aligns left
      left = true;
      width = -width;
    }
    if (i < n && format[i] == '.') {
      ++i;
      if (!readNumber(precision)) precision = 0;
      if (precision < 0) precision = -1;
    }
    if (i >= n) FormatError(format);
    char type = format[i++];
    if (type >= 'A' && type <= 'Z') type = char(type + 0x20);
    String text;
    switch (type) {
      case 'd':
      case 'u': {
        const TVarRec& a = argument(next++);
        bool negative = false;
        UInt64 magnitude = 0;
        if (a.Kind() == TVarRec::vtInteger) {
          Int64 v = a.AsInt64();
          if (type == 'u' && v < 0) {
            magnitude = UInt64(v);  // two's complement, as the original prints it
          } else {
            negative = v < 0;
            magnitude = negative ? UInt64(0) - UInt64(v) : UInt64(v);
          }
        } else if (a.Kind() == TVarRec::vtUInteger) {
          magnitude = a.AsUInt64();
        } else {
          FormatError(format);
        }
        text = PadDigits(std::to_string(magnitude), precision);
        if (negative) text.insert(0, 1, '-');
        break;
      }
      case 'x': {
        const TVarRec& a = argument(next++);
        if (a.Kind() == TVarRec::vtInteger)
          text = IntToHex(a.AsInt64(), 0);
        else if (a.Kind() == TVarRec::vtUInteger)
          text = IntToHex(Int64(a.AsUInt64()), 0);
        else
          FormatError(format);
        text = PadDigits(text, precision);
        break;
      }
      case 'e':
      case 'f':
      case 'g':
      case 'n':
      case 'm': {
        const TVarRec& a = argument(next++);
        TFloatFormat ff = type == 'e'   ? ffExponent
                          : type == 'f' ? ffFixed
                          : type == 'g' ? ffGeneral
                          : type == 'n' ? ffNumber
                                        : ffCurrency;
        Int64 p = precision;
        if (p < 0) p = (type == 'e' || type == 'g') ? 15 : (type == 'm' ? settings.CurrencyDecimals : 2);
        if (p > 18) p = 18;
        if (a.Kind() == TVarRec::vtCurrency && (type == 'f' || type == 'n' || type == 'm')) {
          text = CurrToStrF(a.AsCurrency(), ff, Integer(p), settings);
          break;
        }
        double v = 0;
        switch (a.Kind()) {
          case TVarRec::vtExtended: v = a.AsDouble(); break;
          case TVarRec::vtCurrency: v = a.AsCurrency().ToDouble(); break;
          case TVarRec::vtInteger: v = double(a.AsInt64()); break;
          case TVarRec::vtUInteger: v = double(a.AsUInt64()); break;
          default: FormatError(format);
        }
        if (type == 'e')
          text = FloatToStrF(v, ffExponent, Integer(p == 0 ? 1 : p), 3, settings);
        else if (type == 'g')
          text = FloatToStrF(v, ffGeneral, Integer(p == 0 ? 1 : p), 0, settings);
        else
          text = FloatToStrF(v, ff, 18, Integer(p), settings);
        break;
      }
      case 's': {
        const TVarRec& a = argument(next++);
        if (a.Kind() != TVarRec::vtString && a.Kind() != TVarRec::vtChar) FormatError(format);
        text = a.AsString();
        if (precision >= 0) text = Utf8Copy(text, 0, size_t(precision));
        break;
      }
      case 'p': {
        const TVarRec& a = argument(next++);
        if (a.Kind() != TVarRec::vtPointer) FormatError(format);
        text = IntToHex(Int64(reinterpret_cast<uintptr_t>(a.AsPointer())), 16);
        break;
      }
      default:
        FormatError(format);
    }
    if (width > 0) {
      size_t length = Utf8Length(text);
      if (Int64(length) < width) {
        String pad(size_t(width) - length, ' ');
        text = left ? text + pad : pad + text;
      }
    }
    out += text;
  }
  return out;
}

String Format(const String& format, std::initializer_list<TVarRec> args) {
  return Format(format, args.begin(), args.size(), NeutralFormatSettings());
}

String Format(const String& format, std::initializer_list<TVarRec> args,
              const TFormatSettings& settings) {
  return Format(format, args.begin(), args.size(), settings);
}

String Format(const String& format, const std::vector<TVarRec>& args) {
  return Format(format, args.data(), args.size(), NeutralFormatSettings());
}

String Format(const String& format, const std::vector<TVarRec>& args,
              const TFormatSettings& settings) {
  return Format(format, args.data(), args.size(), settings);
}
