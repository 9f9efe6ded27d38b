#include "platform/rtl/IniText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_set>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/SysUtils.h"

namespace {
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsIniBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

bool TIniText::SameName(const String& A, const String& B) { return SameName(std::string_view(A), std::string_view(B)); }

bool TIniText::SameName(std::string_view A, std::string_view B) {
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
  } else {
    // ASCII names of different lengths differ: no need to fold them.
    auto isAscii = [](std::string_view S) {
      for (const char c : S)
        if (static_cast<unsigned char>(c) & 0x80) return false;
      return true;
    };
    if (isAscii(A) && isAscii(B)) return false;
  }
  // Names beyond ASCII ("Größe", "ÉTAT") compare with Unicode case folding.
  return AnsiSameText(String(A), String(B));
}

String TIniText::TrimBlanks(const String& S) {
  size_t b = 0, e = S.size();
  while (b < e && IsIniBlank(S[b])) ++b;
  while (e > b && IsIniBlank(S[e - 1])) --e;
  return S.substr(b, e - b);
}

TIniText::TLine TIniText::ParseLine(String Raw) {
  // Read through views of the raw text: the name and the value are its only copies.
  auto trim = [](std::string_view S) {
    size_t b = 0, e = S.size();
    while (b < e && IsIniBlank(S[b])) ++b;
    while (e > b && IsIniBlank(S[e - 1])) --e;
    return S.substr(b, e - b);
  };
  TLine line;
  // Carriage returns at the end of the text (left at the end of a file, or before a CR LF)
  // are no part of a name or value: a value cannot hold them.
  size_t end = Raw.size();
  while (end > 0 && Raw[end - 1] == '\r') --end;
  const std::string_view t = trim(std::string_view(Raw).substr(0, end));
  if (!t.empty() && t[0] != ';' && t[0] != '#') {
    if (t[0] == '[') {
      const auto close = t.find(']');
      if (close != std::string_view::npos) {   // else a malformed header, kept as text
        line.Kind = lkSection;
        line.SetName(Raw, trim(t.substr(1, close - 1)));
      }
    } else if (const auto eq = t.find('='); eq != std::string_view::npos) {
      const std::string_view name = trim(t.substr(0, eq));
      std::string_view value = trim(t.substr(eq + 1));
      if (!name.empty()) {
        if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
          value = value.substr(1, value.size() - 2);
        line.Kind = lkEntry;
        line.SetName(Raw, name);
        line.SetValue(Raw, value);
      }
    }
  }
  if (Raw.size() > UINT32_MAX) line = TLine();   // no name or value is looked for in such a line
  line.Raw = std::move(Raw);
  return line;
}

String TIniText::QuoteValue(const String& Value) {
  bool quote = !Value.empty() && (IsIniBlank(Value.front()) || IsIniBlank(Value.back()));
  if (Value.size() >= 2 && (Value[0] == '"' || Value[0] == '\'') && Value.back() == Value[0]) quote = true;
  return quote ? "\"" + Value + "\"" : Value;
}

TIniText::TLine TIniText::MakeEntry(const String& Key, const String& Value) {
  TLine l;
  l.Kind = lkEntry;
  const String quoted = QuoteValue(Value);
  l.Raw = Key + "=" + quoted;
  l.NameSize = static_cast<uint32_t>(Key.size());
  l.ValueAt = static_cast<uint32_t>(Key.size() + 1 + (quoted.size() - Value.size()) / 2);
  l.ValueSize = static_cast<uint32_t>(Value.size());
  return l;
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
  Lines.reserve(Lines.size() + static_cast<size_t>(std::count(Content.begin(), Content.end(), '\n')) + 1);
  while (start < Content.size()) {
    size_t end = Content.find('\n', start);
    TLine::TEol eol = TLine::eolNone;
    if (end == String::npos) {
      end = Content.size();
    } else if (end > start && Content[end - 1] == '\r') {
      eol = TLine::eolCRLF;
      --end;
    } else {
      eol = TLine::eolLF;
    }
    TLine line = ParseLine(Content.substr(start, end - start));
    start = end + (eol == TLine::eolCRLF ? 2 : eol == TLine::eolLF ? 1 : 0);
    line.EndsFile = eol == TLine::eolNone;
    line.Eol = eol;
    Lines.push_back(std::move(line));
  }
}

String TIniText::Serialize() const {
  String out;
  if (Bom) out = "\xEF\xBB\xBF";
  for (size_t i = 0; i < Lines.size(); ++i) {
    const TLine& l = Lines[i];
    out += l.Raw;
    if (l.Eol != TLine::eolNone)
      out += l.Eol == TLine::eolCRLF ? "\r\n" : "\n";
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
    if (Lines[i].Kind != lkSection || !SameName(Lines[i].NameView(), std::string_view(name))) continue;
    size_t end = i + 1;
    while (end < Lines.size() && Lines[end].Kind != lkSection) ++end;
    f(i, end);
  }
}

size_t TIniText::FindIn(const TSectionIndex& S, const String& Ident) const {
  if (S.Table) {
    const uint32_t at = S.Table->Find(FoldedNameHash(Ident), [&](uint32_t Line) {
      return SameName(Lines[Line].NameView(), std::string_view(Ident));
    });
    return at == TNameIndex::npos ? npos : at;
  }
  // A few entries: the first of the name under the headers in file order.
  auto walk = [&](size_t Header) {
    for (size_t i = Header + 1; i < Lines.size() && Lines[i].Kind != lkSection; ++i)
      if (Lines[i].Kind == lkEntry && SameName(Lines[i].NameView(), std::string_view(Ident))) return i;
    return npos;
  };
  if (const size_t i = walk(S.Header); i != npos) return i;
  for (const size_t h : S.MoreHeaders)
    if (const size_t i = walk(h); i != npos) return i;
  return npos;
}

void TIniText::AddEntry(TSectionIndex& S, size_t Line) const {
  S.LastLine = Line;
  ++S.EntryCount;
  // The first entry of a name counts.
  auto add = [&](size_t I) {
    const std::string_view name = Lines[I].NameView();
    S.Table->Insert(FoldedNameHash(name), static_cast<uint32_t>(I),
                    [&](uint32_t Other) { return SameName(Lines[Other].NameView(), name); });
  };
  if (S.Table) {
    add(Line);
    return;
  }
  if (S.EntryCount <= 16) return;
  S.Table = std::make_unique<TNameIndex>();
  S.Table->Reserve(S.EntryCount * 2);
  auto addAll = [&](size_t Header) {
    for (size_t i = Header + 1; i < Lines.size() && i <= Line && Lines[i].Kind != lkSection; ++i)
      if (Lines[i].Kind == lkEntry) add(i);
  };
  addAll(S.Header);
  for (const size_t h : S.MoreHeaders) addAll(h);
}

void TIniText::IndexLine(size_t I) const {
  const TLine& l = Lines[I];
  if (l.Kind == lkSection) {
    const std::string_view name = l.NameView();
    const uint32_t at = FSectionNames.Insert(FoldedNameHash(name), static_cast<uint32_t>(FSections.size()),
                                             [&](uint32_t S) { return SameName(Lines[FSections[S].Header].NameView(), name); });
    if (at == FSections.size()) {
      FSections.emplace_back();
      FSections.back().Header = I;
      FAskedValid = false;   // a section asked for in vain may exist now
    } else {
      FSections[at].MoreHeaders.push_back(I);
    }
    FSections[at].LastLine = I;
    FIndexSection = at;
  } else if (l.Kind == lkEntry && FIndexSection != npos) {
    // Entries before any header belong to no section.
    AddEntry(FSections[FIndexSection], I);
  }
}

void TIniText::BuildIndex() const {
  if (FIndexValid) return;
  FSections.clear();
  FSectionNames.Clear();
  FIndexSection = npos;
  FAskedValid = false;
  for (size_t i = 0; i < Lines.size(); ++i) IndexLine(i);
  FIndexValid = true;
}

TIniText::TSectionIndex* TIniText::SectionIndex(const String& Section) const {
  BuildIndex();
  if (!(FAskedValid && FAskedSection == Section)) {
    const String name = TrimBlanks(Section);
    auto same = [&](size_t S) { return SameName(Lines[FSections[S].Header].NameView(), std::string_view(name)); };
    // Sections are mostly read in file order: the one after the last asked for is tried first.
    size_t at = FAskedValid && FAskedIndex != npos && FAskedIndex + 1 < FSections.size() ? FAskedIndex + 1 : npos;
    if (at == npos || !same(at)) {
      const uint32_t found = FSectionNames.Find(FoldedNameHash(name), same);
      at = found == TNameIndex::npos ? npos : found;
    }
    FAskedSection = Section;
    FAskedIndex = at;
    FAskedValid = true;
  }
  return FAskedIndex == npos ? nullptr : &FSections[FAskedIndex];
}

size_t TIniText::FindSection(const String& Section) const {
  const TSectionIndex* s = SectionIndex(Section);
  return s ? s->Header : npos;
}

size_t TIniText::FindEntry(const String& Section, const String& Ident) const {
  const TSectionIndex* s = SectionIndex(Section);
  return s ? FindIn(*s, TrimBlanks(Ident)) : npos;
}

bool TIniText::SetValue(const String& Section, const String& Ident, const String& Value) {
  const String key = TrimBlanks(Ident);
  const size_t at = FindEntry(Section, key);
  if (at != npos) {
    TLine& l = Lines[at];
    if (l.ValueView() == std::string_view(Value)) return false;
    const TLine::TEol eol = l.Eol;
    const bool endsFile = l.EndsFile;
    l = MakeEntry(l.Name(), Value);
    l.Eol = eol;
    l.EndsFile = endsFile;
    return true;
  }
  TLine entry = MakeEntry(key, Value);
  if (TSectionIndex* s = SectionIndex(Section)) {
    // After the last entry of the section's first header (comments and blank lines after it
    // stay below).
    size_t insertAt = s->Header + 1;
    const bool lastSection = FIndexSection != npos && s == &FSections[FIndexSection];
    if (lastSection && s->MoreHeaders.empty()) {
      // The last section of the file: its last entry is known.
      insertAt = s->LastLine + 1;
    } else {
      for (size_t end = s->Header + 1; end < Lines.size() && Lines[end].Kind != lkSection; ++end)
        if (Lines[end].Kind == lkEntry) insertAt = end + 1;
    }
    if (insertAt == Lines.size() && lastSection) {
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
  const String name = TrimBlanks(Section);
  header.Raw = "[" + name + "]";
  header.NameAt = 1;
  header.NameSize = static_cast<uint32_t>(name.size());
  Lines.push_back(std::move(header));
  IndexLine(Lines.size() - 1);
  Lines.push_back(std::move(entry));
  IndexLine(Lines.size() - 1);
  return true;
}

bool TIniText::EraseSection(const String& Section) { return EraseSections({Section}); }

bool TIniText::EraseSections(const std::vector<String>& Sections) {
  std::vector<String> names;
  names.reserve(Sections.size());
  TNameIndex doomed;
  doomed.Reserve(Sections.size());
  for (const String& s : Sections) {
    names.push_back(TrimBlanks(s));
    const std::string_view name = names.back();
    doomed.Insert(FoldedNameHash(name), static_cast<uint32_t>(names.size() - 1),
                  [&](uint32_t Other) { return SameName(std::string_view(names[Other]), name); });
  }
  auto isDoomed = [&](std::string_view Name) {
    return doomed.Find(FoldedNameHash(Name), [&](uint32_t S) { return SameName(std::string_view(names[S]), Name); }) !=
           TNameIndex::npos;
  };
  // One pass: the kept lines move down over the erased ones.
  size_t out = 0;
  bool erasing = false, changed = false;
  for (size_t i = 0; i < Lines.size(); ++i) {
    if (Lines[i].Kind == lkSection) erasing = isDoomed(Lines[i].NameView());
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
      if (Lines[i].Kind == lkEntry && SameName(Lines[i].NameView(), std::string_view(key))) doomed.push_back(i);
  });
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
    Lines.erase(Lines.begin() + static_cast<std::ptrdiff_t>(*it));
  if (!doomed.empty()) Invalidate();
  return !doomed.empty();
}

std::vector<String> TIniText::Sections() const {
  // The first header of each name, from the index, in file order.
  BuildIndex();
  std::vector<String> result;
  result.reserve(FSections.size());
  for (const TSectionIndex& s : FSections) result.push_back(Lines[s.Header].Name());
  return result;
}

std::vector<std::pair<String, String>> TIniText::Values(const String& Section) const {
  std::vector<std::pair<String, String>> result;
  std::unordered_set<String> seen;   // the first entry of a name counts
  ForEachSection(Section, [&](size_t head, size_t end) {
    for (size_t i = head + 1; i < end; ++i) {
      if (Lines[i].Kind == lkEntry && seen.emplace(AnsiFoldedKey(Lines[i].Name())).second)
        result.emplace_back(Lines[i].Name(), Lines[i].Value());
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
