#include "platform/rtl/IniText.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/SysUtils.h"

namespace {
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsIniBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

bool TIniText::SameName(const String& A, const String& B) {
  bool ascii = true;
  if (A.size() == B.size()) {
    for (size_t i = 0; i < A.size(); ++i) {
      if ((static_cast<unsigned char>(A[i]) | static_cast<unsigned char>(B[i])) & 0x80) {
        ascii = false;
        break;
      }
      if (Lower(A[i]) != Lower(B[i])) return false;
    }
    if (ascii) return true;
  }
  // Names beyond ASCII ("Größe", "ÉTAT") compare with Unicode case folding.
  return AnsiSameText(A, B);
}

String TIniText::TrimBlanks(const String& S) {
  size_t b = 0, e = S.size();
  while (b < e && IsIniBlank(S[b])) ++b;
  while (e > b && IsIniBlank(S[e - 1])) --e;
  return S.substr(b, e - b);
}

TIniText::TLine TIniText::ParseLine(const String& Raw) {
  TLine line;
  line.Raw = Raw;
  // Carriage returns at the end of the text (left at the end of a file, or before a CR LF)
  // are no part of a name or value: a value cannot hold them.
  size_t end = Raw.size();
  while (end > 0 && Raw[end - 1] == '\r') --end;
  const String t = TrimBlanks(Raw.substr(0, end));
  if (t.empty() || t[0] == ';' || t[0] == '#') return line;
  if (t[0] == '[') {
    const auto close = t.find(']');
    if (close == String::npos) return line;   // malformed header: kept as text
    line.Kind = lkSection;
    line.Name = TrimBlanks(t.substr(1, close - 1));
    return line;
  }
  const auto eq = t.find('=');
  if (eq == String::npos) return line;
  String name = TrimBlanks(t.substr(0, eq));
  if (name.empty()) return line;
  String value = TrimBlanks(t.substr(eq + 1));
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
    value = value.substr(1, value.size() - 2);
  line.Kind = lkEntry;
  line.Name = std::move(name);
  line.Value = std::move(value);
  return line;
}

String TIniText::QuoteValue(const String& Value) {
  bool quote = !Value.empty() && (IsIniBlank(Value.front()) || IsIniBlank(Value.back()));
  if (Value.size() >= 2 && (Value[0] == '"' || Value[0] == '\'') && Value.back() == Value[0]) quote = true;
  return quote ? "\"" + Value + "\"" : Value;
}

void TIniText::Clear() {
  Lines.clear();
  Invalidate();
  CRLF = false;
  Bom = false;
}

void TIniText::Parse(const String& Content) {
  Invalidate();
  size_t start = 0;
  if (Content.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    Bom = true;
    start = 3;
  }
  CRLF = Content.find("\r\n") != String::npos;
  while (start < Content.size()) {
    size_t end = Content.find('\n', start);
    String eol;
    if (end == String::npos) {
      end = Content.size();
    } else {
      eol = end > start && Content[end - 1] == '\r' ? "\r\n" : "\n";
      if (eol.size() == 2) --end;
    }
    TLine line = ParseLine(Content.substr(start, end - start));
    start = end + eol.size();
    line.EndsFile = eol.empty();
    line.Eol = std::move(eol);
    Lines.push_back(std::move(line));
  }
}

String TIniText::Serialize() const {
  String out;
  if (Bom) out = "\xEF\xBB\xBF";
  for (size_t i = 0; i < Lines.size(); ++i) {
    const TLine& l = Lines[i];
    out += l.Raw;
    if (!l.Eol.empty())
      out += l.Eol;
    else if (!l.EndsFile || i + 1 < Lines.size())
      // A new line, or the old last line with lines added after it: the file's usual break.
      // Text that ends in a carriage return gets CR LF, so that reading finds the same text.
      out += CRLF || (!l.Raw.empty() && l.Raw.back() == '\r') ? "\r\n" : "\n";
  }
  return out;
}

template <typename F>
void TIniText::ForEachSection(const String& Section, F&& f) const {
  const String name = TrimBlanks(Section);
  for (size_t i = 0; i < Lines.size(); ++i) {
    if (Lines[i].Kind != lkSection || !SameName(Lines[i].Name, name)) continue;
    size_t end = i + 1;
    while (end < Lines.size() && Lines[end].Kind != lkSection) ++end;
    f(i, end);
  }
}

String TIniText::EntryKey(const String& SectionKey, const String& Ident) {
  return SectionKey + '\x01' + AnsiFoldedKey(Ident);
}

void TIniText::IndexLine(size_t I) const {
  const TLine& l = Lines[I];
  if (l.Kind == lkSection) {
    FIndexSection = AnsiFoldedKey(l.Name);
    FSectionIndex[FIndexSection].push_back(I);
  } else if (l.Kind == lkEntry && !FSectionIndex.empty()) {
    // The first entry of a name counts (entries before any header belong to no section).
    FEntryIndex.emplace(EntryKey(FIndexSection, l.Name), I);
  }
}

void TIniText::BuildIndex() const {
  if (FIndexValid) return;
  FSectionIndex.clear();
  FEntryIndex.clear();
  FIndexSection.clear();
  for (size_t i = 0; i < Lines.size(); ++i) IndexLine(i);
  FIndexValid = true;
}

size_t TIniText::FindSection(const String& Section) const {
  BuildIndex();
  const auto it = FSectionIndex.find(AnsiFoldedKey(TrimBlanks(Section)));
  return it == FSectionIndex.end() || it->second.empty() ? npos : it->second.front();
}

size_t TIniText::FindEntry(const String& Section, const String& Ident) const {
  BuildIndex();
  const auto it = FEntryIndex.find(EntryKey(AnsiFoldedKey(TrimBlanks(Section)), TrimBlanks(Ident)));
  return it == FEntryIndex.end() ? npos : it->second;
}

bool TIniText::SetValue(const String& Section, const String& Ident, const String& Value) {
  const String key = TrimBlanks(Ident);
  const size_t at = FindEntry(Section, key);
  if (at != npos) {
    TLine& l = Lines[at];
    if (l.Value == Value) return false;
    l.Value = Value;
    l.Raw = l.Name + "=" + QuoteValue(Value);
    return true;
  }
  TLine entry;
  entry.Kind = lkEntry;
  entry.Name = key;
  entry.Value = Value;
  entry.Raw = key + "=" + QuoteValue(Value);
  const size_t head = FindSection(Section);
  if (head != npos) {
    // After the last entry of the section (comments and blank lines after it stay below).
    size_t end = head + 1;
    size_t insertAt = head + 1;
    while (end < Lines.size() && Lines[end].Kind != lkSection) {
      if (Lines[end].Kind == lkEntry) insertAt = end + 1;
      ++end;
    }
    if (insertAt == Lines.size() && FIndexValid && FIndexSection == AnsiFoldedKey(Lines[head].Name)) {
      // Added at the end, under the last section: the index grows with it.
      Lines.push_back(std::move(entry));
      IndexLine(Lines.size() - 1);
    } else {
      Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(entry));
      Invalidate();
    }
    return true;
  }
  if (!Lines.empty() && !TrimBlanks(Lines.back().Raw).empty()) Lines.push_back(TLine());
  TLine header;
  header.Kind = lkSection;
  header.Name = TrimBlanks(Section);
  header.Raw = "[" + header.Name + "]";
  Lines.push_back(std::move(header));
  if (FIndexValid) IndexLine(Lines.size() - 1);
  Lines.push_back(std::move(entry));
  if (FIndexValid) IndexLine(Lines.size() - 1);
  return true;
}

bool TIniText::EraseSection(const String& Section) { return EraseSections({Section}); }

bool TIniText::EraseSections(const std::vector<String>& Sections) {
  std::unordered_map<String, bool> doomed;
  for (const String& s : Sections) doomed.emplace(AnsiFoldedKey(TrimBlanks(s)), true);
  // One pass: the kept lines move down over the erased ones.
  size_t out = 0;
  bool erasing = false, changed = false;
  for (size_t i = 0; i < Lines.size(); ++i) {
    if (Lines[i].Kind == lkSection) erasing = doomed.count(AnsiFoldedKey(Lines[i].Name)) != 0;
    if (erasing) {
      changed = true;
      continue;
    }
    if (out != i) Lines[out] = std::move(Lines[i]);
    ++out;
  }
  Lines.resize(out);
  if (changed) Invalidate();
  return changed;
}

bool TIniText::DeleteKey(const String& Section, const String& Ident) {
  const String key = TrimBlanks(Ident);
  std::vector<size_t> doomed;
  ForEachSection(Section, [&](size_t head, size_t end) {
    for (size_t i = head + 1; i < end; ++i)
      if (Lines[i].Kind == lkEntry && SameName(Lines[i].Name, key)) doomed.push_back(i);
  });
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
    Lines.erase(Lines.begin() + static_cast<std::ptrdiff_t>(*it));
  if (!doomed.empty()) Invalidate();
  return !doomed.empty();
}

std::vector<String> TIniText::Sections() const {
  std::vector<String> result;
  std::unordered_map<String, bool> seen;
  for (const auto& l : Lines)
    if (l.Kind == lkSection && seen.emplace(AnsiFoldedKey(l.Name), true).second) result.push_back(l.Name);
  return result;
}

std::vector<std::pair<String, String>> TIniText::Values(const String& Section) const {
  std::vector<std::pair<String, String>> result;
  ForEachSection(Section, [&](size_t head, size_t end) {
    for (size_t i = head + 1; i < end; ++i) {
      if (Lines[i].Kind != lkEntry) continue;
      bool seen = false;
      for (const auto& r : result)
        if (SameName(r.first, Lines[i].Name)) seen = true;
      if (!seen) result.emplace_back(Lines[i].Name, Lines[i].Value);
    }
  });
  return result;
}

std::vector<String> TIniText::Keys(const String& Section) const {
  std::vector<String> result;
  for (auto& kv : Values(Section)) result.push_back(std::move(kv.first));
  return result;
}

void TIniText::CheckSection(const String& Section) {
  if (Section.find_first_of("\r\n") != String::npos || Section.find(']') != String::npos)
    throw EIniFileException("Invalid INI section name \"" + Section + "\"");
}

void TIniText::CheckIdent(const String& Ident) {
  const String t = TrimBlanks(Ident);
  if (t.empty() || t.find_first_of("\r\n=") != String::npos || t[0] == '[' || t[0] == ';' || t[0] == '#')
    throw EIniFileException("Invalid INI key name \"" + Ident + "\"");
}

void TIniText::CheckValue(const String& Ident, const String& Value) {
  if (Value.find_first_of("\r\n") != String::npos)
    throw EIniFileException("The value of INI key \"" + Ident + "\" contains a line break");
}

bool TIniText::ParseInteger(const String& S, Integer& Value) {
  const String t = TrimBlanks(S);
  if (t.empty()) return false;
  size_t i = 0;
  bool neg = false;
  if (t[i] == '+' || t[i] == '-') {
    neg = t[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < t.size() && t[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= t.size()) return false;
  UInt64 v = 0;
  const char* first = t.data() + i;
  const char* last = t.data() + t.size();
  auto [p, ec] = std::from_chars(first, last, v, base);
  if (ec != std::errc() || p != last) return false;
  if (base == 16 && !neg) {
    // Hexadecimal may spell the bit pattern of a negative number ($FFFFFFFF = -1).
    if (v > 0xFFFFFFFFull) return false;
    Value = static_cast<Integer>(static_cast<Cardinal>(v));
    return true;
  }
  if (neg) {
    if (v > 2147483648ull) return false;
    Value = static_cast<Integer>(-static_cast<Int64>(v));
  } else {
    if (v > 2147483647ull) return false;
    Value = static_cast<Integer>(v);
  }
  return true;
}

bool TIniText::ParseFloat(const String& S, double& Value) {
  String t = TrimBlanks(S);
  if (t.empty()) return false;
  bool neg = false;
  size_t i = 0;
  if (t[0] == '+' || t[0] == '-') {
    neg = t[0] == '-';
    i = 1;
  }
  if (i >= t.size() || !(t[i] == '.' || (t[i] >= '0' && t[i] <= '9'))) return false;   // no inf / nan
  double v = 0;
  auto [p, ec] = std::from_chars(t.data() + i, t.data() + t.size(), v, std::chars_format::general);
  if (ec != std::errc() || p != t.data() + t.size() || !std::isfinite(v)) return false;
  Value = neg ? -v : v;
  return true;
}

String TIniText::FormatFloat(double Value) {
  if (std::isnan(Value)) return "NAN";
  if (std::isinf(Value)) return Value > 0 ? "INF" : "-INF";
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::general, 15);
  if (ec != std::errc()) return "0";
  String s(buf, p);
  const auto e = s.find('e');
  if (e == String::npos) return s;
  String mant = s.substr(0, e);
  String exp = s.substr(e + 1);
  bool negExp = false;
  if (!exp.empty() && (exp[0] == '+' || exp[0] == '-')) {
    negExp = exp[0] == '-';
    exp.erase(0, 1);
  }
  while (exp.size() > 1 && exp[0] == '0') exp.erase(0, 1);
  return mant + "E" + (negExp ? "-" : "") + exp;
}

void FillStrings(TStrings& Strings, const std::vector<String>& Items) {
  Strings.BeginUpdate();
  try {
    Strings.Clear();
    for (const auto& s : Items) Strings.Add(s);
  } catch (...) {
    Strings.EndUpdate();
    throw;
  }
  Strings.EndUpdate();
}
