#include "platform/xml/XMLStore.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#include <cstdio>

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <string_view>

#include "platform/rtl/Memory.h"
#include "platform/rtl/SysUtils.h"

#include <pugixml.hpp>

// ---------------------------------------------------------------------------------------------
// Text coding

namespace {

bool IsXmlChar(uint32_t cp) {
  if (cp < 0x20) return cp == 0x9 || cp == 0xA || cp == 0xD;
  if (cp >= 0xD800 && cp <= 0xDFFF) return false;
  if (cp == 0xFFFE || cp == 0xFFFF) return false;
  return cp <= 0x10FFFF;
}

// Decodes one entity or character reference starting at p[0] == '&'. Returns the number of
// bytes used, or 0 when it is not a known reference (it then stays as written).
size_t DecodeReference(const char* p, std::string& out) {
  const char* semi = nullptr;
  for (size_t i = 1; i < 12 && p[i]; ++i)
    if (p[i] == ';') {
      semi = p + i;
      break;
    }
  if (!semi) return 0;
  std::string_view ref(p + 1, size_t(semi - p - 1));
  if (ref.size() >= 2 && ref[0] == '#') {
    uint32_t cp = 0;
    bool hex = ref[1] == 'x';
    std::string_view digits = ref.substr(hex ? 2 : 1);
    if (digits.empty()) return 0;
    for (char c : digits) {
      uint32_t d;
      if (c >= '0' && c <= '9') d = uint32_t(c - '0');
      else if (hex && c >= 'a' && c <= 'f') d = uint32_t(c - 'a' + 10);
      else if (hex && c >= 'A' && c <= 'F') d = uint32_t(c - 'A' + 10);
      else return 0;
      cp = cp * (hex ? 16 : 10) + d;
      if (cp > 0x10FFFF) return 0;
    }
    if (!IsXmlChar(cp)) return 0;
    Utf8Append(out, cp);
  } else if (ref == "amp") {
    out += '&';
  } else if (ref == "lt") {
    out += '<';
  } else if (ref == "gt") {
    out += '>';
  } else if (ref == "quot") {
    out += '"';
  } else if (ref == "apos") {
    out += '\'';
  } else {
    return 0;
  }
  return size_t(semi - p) + 1;
}

bool IsDroppedControl(unsigned char c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

}  // namespace

namespace bx_xml::text {

std::string Decode(const char* raw) {
  if (!std::strchr(raw, '&')) return raw;
  std::string out;
  for (const char* p = raw; *p;) {
    if (*p == '&') {
      if (size_t n = DecodeReference(p, out)) {
        p += n;
        continue;
      }
    }
    out += *p++;
  }
  return out;
}

std::string DecodeAttribute(const char* raw) {
  std::string out;
  for (const char* p = raw; *p;) {
    char c = *p;
    if (c == '&') {
      if (size_t n = DecodeReference(p, out)) {
        p += n;
        continue;
      }
      out += c;
      ++p;
    } else if (c == '\r') {
      out += ' ';
      p += p[1] == '\n' ? 2 : 1;
    } else if (c == '\n' || c == '\t') {
      out += ' ';
      ++p;
    } else {
      out += c;
      ++p;
    }
  }
  return out;
}

std::string EncodeText(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default:
        if (!IsDroppedControl(static_cast<unsigned char>(c))) out += c;
    }
  }
  return out;
}

std::string EncodeAttribute(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '"': out += "&quot;"; break;
      case '\t': out += "&#9;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      default:
        if (!IsDroppedControl(static_cast<unsigned char>(c))) out += c;
    }
  }
  return out;
}

bool IsBlank(const char* s) {
  for (; *s; ++s)
    if (*s != ' ' && *s != '\t' && *s != '\r' && *s != '\n') return false;
  return true;
}

bool IsValidName(const std::string& s) {
  if (s.empty()) return false;
  unsigned char first = static_cast<unsigned char>(s[0]);
  if ((first >= '0' && first <= '9') || first == '-' || first == '.') return false;
  for (unsigned char c : s)
    if (c <= ' ' || std::strchr("<>&\"'/=?!;,()[]{}*+|\\`^%$#@~", c)) return false;
  return true;
}

bool IsDeclarationNameChar(char c, bool first) {
  const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
  return letter || (!first && ((c >= '0' && c <= '9') || c == '-' || c == '.'));
}

bool IsDeclarationValueChar(char c) { return c >= 0x20 && c < 0x7F && !std::strchr("\"'<>&", c); }

bool IsDeclarationName(std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i)
    if (!IsDeclarationNameChar(s[i], i == 0)) return false;
  return !s.empty();
}

bool IsDeclarationValue(std::string_view s) { return std::all_of(s.begin(), s.end(), IsDeclarationValueChar); }

}  // namespace bx_xml::text

// ---------------------------------------------------------------------------------------------
// Encodings

namespace {

// Code points of the bytes 0x80..0x9F in windows-1252 (0 = undefined).
const uint16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

bool EncodingFromName(const std::string& name, TXMLEncoding& enc) {
  std::string n = Lower(name);
  if (n.empty() || n == "utf-8" || n == "utf8") enc = TXMLEncoding::Utf8;
  else if (n == "iso-8859-1" || n == "iso8859-1" || n == "iso_8859-1" || n == "latin1" || n == "latin-1" ||
           n == "l1" || n == "cp819" || n == "ibm819")
    enc = TXMLEncoding::Latin1;
  else if (n == "windows-1252" || n == "cp1252") enc = TXMLEncoding::Cp1252;
  else if (n == "us-ascii" || n == "ascii") enc = TXMLEncoding::Ascii;
  else return false;
  return true;
}

bool IsWs(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The XML declaration, the one place that tells the loader and the saver the encoding. It is
// only what XML allows: at the very start of the text (after a byte order mark), spelled
// exactly "<?xml" and followed by white space or "?>", then pseudo-attributes (name, "=",
// value in quotes), each after white space; a value holds printable ASCII other than quotes,
// "<", ">" and "&". Anything else spelled "<?xml" there is a parse error; the parser's node
// must agree with what is read here (see TXMLStore::Parse).
struct TDeclaration {
  bool Present = false;
  size_t End = 0;  // offset just after "?>"
  std::vector<std::pair<std::string, std::string>> Attributes;
  size_t ErrorOffset = std::string::npos;

  std::string Encoding() const {
    for (const auto& [name, value] : Attributes)
      if (name == "encoding") return value;
    return {};
  }
};

TDeclaration ReadDeclaration(const char* p, size_t n) {
  TDeclaration d;
  std::string_view t(p, n);
  if (t.substr(0, 5) != "<?xml" || t.size() < 6 || !(IsWs(t[5]) || t[5] == '?')) return d;
  d.Present = true;
  size_t i = 5;
  for (;;) {
    const size_t spaced = i;
    while (i < n && IsWs(t[i])) ++i;
    if (t.substr(i, 2) == "?>") {
      d.End = i + 2;
      return d;
    }
    size_t nameEnd = i;
    while (nameEnd < n && bx_xml::text::IsDeclarationNameChar(t[nameEnd], nameEnd == i)) ++nameEnd;
    if (i == spaced || nameEnd == i) break;
    std::string name(t.substr(i, nameEnd - i));
    i = nameEnd;
    while (i < n && IsWs(t[i])) ++i;
    if (i >= n || t[i] != '=') break;
    ++i;
    while (i < n && IsWs(t[i])) ++i;
    if (i >= n || (t[i] != '"' && t[i] != '\'')) break;
    const char quote = t[i++];
    size_t valueEnd = i;
    while (valueEnd < n && bx_xml::text::IsDeclarationValueChar(t[valueEnd])) ++valueEnd;
    if (valueEnd >= n || t[valueEnd] != quote) {
      i = valueEnd;
      break;
    }
    d.Attributes.emplace_back(std::move(name), std::string(t.substr(i, valueEnd - i)));
    i = valueEnd + 1;
  }
  d.ErrorOffset = i < n ? i : n;
  return d;
}

std::string SingleByteToUtf8(const char* p, size_t n, TXMLEncoding enc) {
  std::string out;
  out.reserve(n + n / 8);
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(p[i]);
    uint32_t cp = c;
    if (enc == TXMLEncoding::Cp1252 && c >= 0x80 && c <= 0x9F && kCp1252High[c - 0x80]) cp = kCp1252High[c - 0x80];
    Utf8Append(out, cp);
  }
  return out;
}

// Offset of the first malformed UTF-8 sequence or character not allowed in XML, or npos.
size_t FindInvalidUtf8(const char* s, size_t n, const char*& what) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
  for (size_t i = 0; i < n;) {
    // Eight plain characters at a time: no byte >= 0x80, and none below 0x20 but tabs and line
    // ends (an indented file has one in nearly every eight bytes). With every byte below 0x80,
    // adding 0x60 or 0x7F to each cannot carry into the next: the high bit of b + 0x60 is clear
    // for b < 0x20, that of (b ^ c) + 0x7F for b == c.
    if (i + 8 <= n) {
      uint64_t w;
      std::memcpy(&w, p + i, 8);
      constexpr uint64_t ones = 0x0101010101010101ull, high = 0x80 * ones;
      if (!(w & high)) {
        const uint64_t control = ~(w + 0x60 * ones) & high;
        const auto equal = [w](uint64_t c) { return ~((w ^ (c * ones)) + 0x7F * ones) & high; };
        if (!control || !(control & ~(equal('\t') | equal('\n') | equal('\r')))) {
          i += 8;
          continue;
        }
      }
    }
    unsigned char c = p[i];
    if (c < 0x80) {
      if (IsDroppedControl(c)) {
        what = "Invalid character";
        return i;
      }
      ++i;
      continue;
    }
    what = "Invalid UTF-8 byte sequence";
    size_t len;
    uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) len = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) len = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) len = 4, cp = c & 0x07;
    else return i;
    if (i + len > n) return i;
    for (size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return i;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || !IsXmlChar(cp)) return i;
    i += len;
  }
  return std::string::npos;
}

// Raises the parse error at offset of text (the bytes as the parser saw them).
[[noreturn]] void ParseFail(const char* text, size_t size, size_t offset, const String& url, const String& reason) {
  if (offset > size) offset = size;
  size_t from = size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0 && offset >= 3 ? 3 : 0;
  Integer line = 1, col = 1;
  for (size_t i = from; i < offset; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++line;
      col = 1;
    } else if ((c & 0xC0) != 0x80) {
      ++col;
    }
  }
  throw EDOMParseError(url, line, col, Int64(offset), reason);
}

void AppendAttributes(std::string& out, TXNode n) {
  for (TXAttr a = n.first_attribute(); a; a = a.next_attribute()) {
    out += ' ';
    out += a.name();
    out += "=\"";
    for (const char* v = a.value(); *v; ++v) {
      if (*v == '"') out += "&quot;";
      else out += *v;
    }
    out += '"';
  }
}

// The plain form of the part of a tag that a raw spelling may replace.
void CanonicalTag(std::string& out, TXNode n) {
  out.clear();
  switch (n.type()) {
    case xkElement:
      out += '<';
      out += n.name();
      AppendAttributes(out, n);
      break;
    case xkDeclaration:
      out += "<?xml";
      AppendAttributes(out, n);
      break;
    case xkPi:
      out += "<?";
      out += n.name();
      if (*n.value()) {
        out += ' ';
        out += n.value();
      }
      break;
    case xkDoctype:
      out += "<!DOCTYPE ";
      out += n.value();
      break;
    default:
      break;
  }
}

// Whether the parser's declaration, processing instruction or document type is the one whose
// text the pre-scan found (up to "?>" or ">"). A declaration is only the one read at the start.
bool SameSpecial(pugi::xml_node n, const std::string& text, const TDeclaration& declaration, bool atStart) {
  std::string_view t(text);
  auto rest = [&](size_t from) {  // the text after the white space that follows from
    while (from < t.size() && IsWs(t[from])) ++from;
    return t.substr(std::min(from, t.size()));
  };
  switch (n.type()) {
    case pugi::node_declaration: {
      if (!atStart || !declaration.Present || n.previous_sibling() || n.parent().type() != pugi::node_document) return false;
      size_t k = 0;
      for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute(), ++k)
        if (k >= declaration.Attributes.size() || declaration.Attributes[k].first != a.name() ||
            declaration.Attributes[k].second != a.value())
          return false;
      return k == declaration.Attributes.size();
    }
    case pugi::node_pi: {
      if (t.substr(0, 2) != "<?") return false;
      size_t end = 2;
      while (end < t.size() && !IsWs(t[end])) ++end;
      return t.substr(2, end - 2) == n.name() && rest(end) == n.value();
    }
    case pugi::node_doctype:
      return t.substr(0, 9) == "<!DOCTYPE" && rest(9) == n.value();
    default:
      return false;
  }
}

// What the parser does not keep, read from the text before the parse (which works in place and
// overwrites parts of it): per element in document order, whether it was written <a></a> and
// the spelling of its start tag when that differs from the plain form; the text of every
// declaration, processing instruction and document type; the white space between top-level
// nodes; and the first thing that XML does not allow at the top level (text, CDATA, a second
// document element, a document type after the document element or a second one, an XML
// declaration anywhere but at the start, a malformed document type). The results are matched
// to the parsed tree by order; the errors always count.
// Whether the text [i, j) of s, followed by "<" at j, is white space that shares its element
// with a child other than text (sibling: one came before it; else one comes next unless an end
// tag does): the indentation of the file, which the model does not show. A text is never next
// to another, so that is the same as having any sibling.
bool IsIndentation(const char* s, size_t n, size_t i, size_t j, bool sibling) {
  if (!sibling && !(j + 1 < n && s[j + 1] != '/')) return false;
  for (size_t k = i; k < j; ++k)
    if (!IsWs(s[k])) return false;
  return true;
}

struct TPreScan {
  enum : uint8_t { OpenClose = 1, Raw = 2 };
  std::vector<uint8_t> Elements;
  std::vector<std::string> ElementRaw;  // of the elements flagged Raw, in order
  std::vector<std::pair<size_t, std::string>> EndRaw;  // element index, end tag other than </name>
  std::vector<std::string> Specials;    // declaration, PI and document type texts up to "?>" or ">"
  std::vector<size_t> SpecialAt;        // their offsets
  std::vector<std::string> TopGaps;     // white space before each top-level node
  std::string Trailing;
  size_t ErrorOffset = std::string::npos;
  const char* Error = nullptr;
  size_t Nodes = 0;  // markup other than end tags, and text inside elements: the parsed nodes
  bool Flagged = false;  // some element has a flag
  bool Layout = true;    // false: the indentation between nodes is not counted (see Parse)

  void Fail(size_t offset, const char* reason) {
    if (ErrorOffset == std::string::npos) {
      ErrorOffset = offset;
      Error = reason;
    }
  }

  // <name( name="value")* with single spaces and double quotes: the form a save writes.
  static bool IsPlainTag(const char* t, size_t len) {
    size_t i = 1;
    while (i < len && !IsWs(t[i])) {
      if (t[i] == '=' || t[i] == '"' || t[i] == '\'') return false;
      ++i;
    }
    if (i == 1) return false;
    while (i < len) {
      if (t[i] != ' ' || ++i >= len) return false;
      size_t nameStart = i;
      while (i < len && t[i] != '=' && !IsWs(t[i]) && t[i] != '"' && t[i] != '\'') ++i;
      if (i == nameStart || i + 1 >= len || t[i] != '=' || t[i + 1] != '"') return false;
      i += 2;
      while (i < len && t[i] != '"') ++i;
      if (i >= len) return false;
      ++i;
    }
    return true;
  }

  // The end of the document type that starts at i: the offset of its closing ">", npos when
  // the text ends first. Its form is checked as far as the saver relies on it: white space
  // and a name after "<!DOCTYPE", an optional external identifier of quoted literals, an
  // optional internal subset of comments, processing instructions, "<!...>" declarations
  // (quoted literals may hold anything) and parameter entity references, then ">".
  size_t ScanDocType(const char* s, size_t n, size_t i) {
    auto bad = [&](size_t at) {
      Fail(at < n ? at : n, "Malformed document type declaration");
      return std::string::npos;
    };
    std::string_view v(s, n);
    size_t k = i + 9;
    auto skipWs = [&] {
      while (k < n && IsWs(s[k])) ++k;
    };
    auto literal = [&]() -> bool {  // a quoted literal at k; false when the text ends
      if (k >= n || (s[k] != '"' && s[k] != '\'')) return false;
      size_t close = v.find(s[k], k + 1);
      if (close == std::string_view::npos) return false;
      k = close + 1;
      return true;
    };
    if (k >= n || !IsWs(s[k])) return bad(k);
    skipWs();
    const size_t name = k;
    while (k < n && !IsWs(s[k]) && s[k] != '[' && s[k] != '>' && s[k] != '<' && s[k] != '"' && s[k] != '\'') ++k;
    if (k == name) return bad(k);
    skipWs();
    if (v.substr(k, 6) == "SYSTEM" || v.substr(k, 6) == "PUBLIC") {
      const bool pub = s[k] == 'P';
      k += 6;
      for (int literals = pub ? 2 : 1; literals > 0; --literals) {
        const size_t before = k;
        skipWs();
        if (k == before) return bad(k);
        if (!literal()) return bad(k);
      }
      skipWs();
    }
    if (k < n && s[k] == '[') {
      ++k;
      for (;;) {
        skipWs();
        if (k >= n) return std::string::npos;
        if (s[k] == ']') break;
        std::string_view rest = v.substr(k);
        if (rest.substr(0, 4) == "<!--") {
          size_t e = v.find("-->", k + 4);
          if (e == std::string_view::npos) return std::string::npos;
          k = e + 3;
        } else if (rest.substr(0, 2) == "<?") {
          size_t e = v.find("?>", k + 2);
          if (e == std::string_view::npos) return std::string::npos;
          k = e + 2;
        } else if (rest.size() >= 3 && rest.substr(0, 2) == "<!" && ((rest[2] >= 'A' && rest[2] <= 'Z') || (rest[2] >= 'a' && rest[2] <= 'z'))) {
          k += 2;
          while (k < n && s[k] != '>' && s[k] != '<') {
            if (s[k] == '"' || s[k] == '\'') {
              if (!literal()) return bad(k);
            } else {
              ++k;
            }
          }
          if (k >= n || s[k] != '>') return bad(k);
          ++k;
        } else if (s[k] == '%') {
          ++k;
          const size_t ref = k;
          while (k < n && s[k] != ';' && !IsWs(s[k]) && s[k] != '<' && s[k] != '>') ++k;
          if (k == ref || k >= n || s[k] != ';') return bad(k);
          ++k;
        } else {
          return bad(k);
        }
      }
      ++k;
      skipWs();
    }
    if (k >= n) return std::string::npos;
    if (s[k] != '>') return bad(k);
    return k;
  }

  // declarationEnd: where the XML declaration at start ends (0 when there is none).
  void Scan(const char* s, size_t n, size_t start, size_t declarationEnd) {
    auto find = [&](size_t from, const char* what) -> size_t {
      std::string_view v(s, n);
      return v.find(what, from);
    };
    int depth = 0;
    int roots = 0;
    int docTypes = 0;
    std::vector<size_t> open;  // indexes of the elements whose end tag is still to come
    size_t gapStart = start;
    size_t i = start;
    bool sibling = false;  // the open element has a child other than text
    while (i < n) {
      if (s[i] != '<') {
        const void* lt = std::memchr(s + i, '<', n - i);
        size_t j = lt ? size_t(static_cast<const char*>(lt) - s) : n;
        if (depth == 0)
          for (size_t k = i; k < j; ++k)
            if (!IsWs(s[k])) {
              Fail(k, "Text is not allowed outside the document element");
              break;
            }
        if (depth > 0 && (Layout || !IsIndentation(s, n, i, j, sibling))) ++Nodes;
        i = j;
        continue;
      }
      size_t begin = i;
      bool topNode = depth == 0;
      std::string_view rest(s + i, n - i);
      // The character after "<" tells the kinds of markup apart; most are tags.
      const char second = i + 1 < n ? s[i + 1] : 0;
      const bool bang = second == '!';
      if (second != '/') ++Nodes;
      sibling = second != '/';  // a start tag opens an element without children; see below
      if (bang && rest.substr(0, 4) == "<!--") {
        size_t e = find(i + 4, "-->");
        if (e == std::string::npos) return;
        i = e + 3;
      } else if (bang && rest.substr(0, 9) == "<![CDATA[") {
        if (depth == 0) Fail(i, "CDATA is not allowed outside the document element");
        size_t e = find(i + 9, "]]>");
        if (e == std::string::npos) return;
        i = e + 3;
        topNode = false;
      } else if (second == '?') {
        size_t e;
        if (i == start && declarationEnd) {
          e = start + declarationEnd - 2;
        } else {
          size_t target = i + 2;
          while (target < n && !IsWs(s[target]) && s[target] != '?') ++target;
          std::string_view name = rest.substr(2, target - i - 2);
          if (name == "xml")
            Fail(i, "The XML declaration is allowed only at the start of the document");
          else if (SameText(String(name), "xml"))
            Fail(i, "The name xml is reserved for the XML declaration");
          e = find(i + 2, "?>");
        }
        if (e == std::string::npos) return;
        Specials.emplace_back(s + i, e - i);
        SpecialAt.push_back(i);
        i = e + 2;
      } else if (bang && rest.substr(0, 9) == "<!DOCTYPE") {
        if (depth > 0 || roots > 0)
          Fail(i, "The document type is allowed only before the document element");
        else if (docTypes++ > 0)
          Fail(i, "Only one document type is allowed");
        size_t k = ScanDocType(s, n, i);
        if (k == std::string::npos) return;
        Specials.emplace_back(s + i, k - i);
        SpecialAt.push_back(i);
        i = k + 1;
      } else if (second == '/') {
        const void* gt = std::memchr(s + i, '>', n - i);
        if (!gt) return;
        size_t e = size_t(static_cast<const char*>(gt) - s);
        if (!open.empty()) {
          for (size_t k = i + 2; k < e; ++k)
            if (IsWs(s[k])) {
              EndRaw.emplace_back(open.back(), std::string(s + i, e - i));
              break;
            }
          open.pop_back();
        }
        i = e + 1;
        --depth;
        sibling = true;  // the element closed is a child of the one around it
        topNode = false;
        if (depth == 0) gapStart = i;
        continue;
      } else {
        // The tag ends at the first ">" outside quotes: the first ">" of all where no quote
        // comes before it, as in every tag without attributes.
        const void* gt = std::memchr(s + i + 1, '>', n - i - 1);
        if (!gt) return;
        size_t k = size_t(static_cast<const char*>(gt) - s);
        if (std::memchr(s + i + 1, '"', k - i - 1) || std::memchr(s + i + 1, '\'', k - i - 1)) {
          char quote = 0;
          for (k = i + 1; k < n; ++k) {
            const char c = s[k];
            if (quote) {
              if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
              quote = c;
            } else if (c == '>') {
              break;
            }
          }
          if (k >= n) return;
        }
        bool selfClosed = s[k - 1] == '/';
        size_t rawEnd = selfClosed ? k - 1 : k;
        uint8_t flags = 0;
        if (!IsPlainTag(s + i, rawEnd - i)) {
          flags |= Raw;
          ElementRaw.emplace_back(s + i, rawEnd - i);
        }
        if (!selfClosed && k + 2 < n && s[k + 1] == '<' && s[k + 2] == '/') flags |= OpenClose;
        Elements.push_back(flags);
        Flagged |= flags != 0;
        if (depth == 0 && ++roots > 1) Fail(i, "Only one top level element is allowed");
        i = k + 1;
        if (!selfClosed) {
          ++depth;
          sibling = false;
          open.push_back(Elements.size() - 1);
          if (topNode) TopGaps.emplace_back(s + gapStart, begin - gapStart);
          continue;
        }
      }
      if (topNode) {
        TopGaps.emplace_back(s + gapStart, begin - gapStart);
        gapStart = i;
      }
    }
    if (depth == 0) Trailing.assign(s + gapStart, n - gapStart);
    std::sort(EndRaw.begin(), EndRaw.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }
};

}  // namespace

namespace bx_xml {

// Maps the pages of a large block that is about to be written through at once, one call
// instead of a fault per page, and asks for large pages where the block spans them: a fault
// per 4 KiB page of a document of tens of megabytes costs more than reading it (a trap each, and
// a dear one on a virtual machine). Where the system cannot, the pages come as they are touched.
void Prefault(void* p, size_t bytes) {
  if (bytes < (size_t(1) << 20)) return;
  static const uintptr_t page = uintptr_t(::sysconf(_SC_PAGESIZE));
  const uintptr_t from = (reinterpret_cast<uintptr_t>(p) + page - 1) & ~(page - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(page - 1);
  AdviseHugePages(p, bytes);  // filled at once: fewer, larger pages where the system has them
#ifdef MADV_POPULATE_WRITE
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#endif
}

}  // namespace bx_xml

TXMLBuffer::TXMLBuffer(size_t size) : FData(nullptr), FSize(size) {
  FData = static_cast<char*>(std::malloc(size ? size : 1));
  if (!FData) throw std::bad_alloc();
  bx_xml::Prefault(FData, size);
}

TXMLBuffer::TXMLBuffer(const char* data, size_t size) : TXMLBuffer(size) {
  if (size) std::memcpy(FData, data, size);
}

TXMLBuffer::~TXMLBuffer() { std::free(FData); }

void TXMLBuffer::Fit(size_t size) {
  if (size >= FSize) return;
  // Smaller in place: a large block gives the pages beyond size back to the system.
  if (void* smaller = std::realloc(FData, size ? size : 1)) FData = static_cast<char*>(smaller);
  FSize = size;
}

// ---------------------------------------------------------------------------------------------
// Nodes and attributes

TXKind TXNode::type() const { return I ? TXKind(S->FKinds[I] & 0x0F) : xkNull; }

const char* TXNode::name() const {
  if (!I) return "";
  switch (type()) {
    case xkElement:
    case xkPi: return S->Str(S->FRecs[I].Str);
    case xkDeclaration: return "xml";
    default: return "";
  }
}

const char* TXNode::value() const {
  if (!I) return "";
  switch (type()) {
    case xkPcdata:
    case xkCdata:
    case xkComment:
    case xkDoctype: return S->Str(S->FRecs[I].Str);
    case xkPi: {
      auto it = S->FPiValues.find(I);
      return it == S->FPiValues.end() ? "" : S->Str(it->second);
    }
    default: return "";
  }
}

void TXNode::set_name(const char* v) const {
  if (!I) return;
  if (type() == xkElement || type() == xkPi) S->SetStr(S->FRecs[I].Str, v);
}

void TXNode::set_value(const char* v) const {
  if (!I) return;
  switch (type()) {
    case xkPcdata:
    case xkCdata:
    case xkComment:
    case xkDoctype: S->SetStr(S->FRecs[I].Str, v); break;
    case xkPi: {
      uint32_t& field = S->FPiValues[I];
      S->SetStr(field, v);
      break;
    }
    default: break;
  }
}

TXNode TXNode::parent() const { return I ? TXNode(S, S->FRecs[I].Parent) : TXNode(); }
TXNode TXNode::first_child() const { return I ? TXNode(S, S->First(I)) : TXNode(); }
TXNode TXNode::next_sibling() const { return I ? TXNode(S, S->FRecs[I].Next) : TXNode(); }

TXNode TXNode::last_child() const {
  if (!I) return {};
  const uint32_t first = S->First(I);
  return first ? TXNode(S, S->FRecs[first].PrevC) : TXNode();
}

TXNode TXNode::previous_sibling() const {
  if (!I || !S->FRecs[I].Parent) return {};
  const uint32_t prev = S->FRecs[I].PrevC;
  return S->FRecs[prev].Next ? TXNode(S, prev) : TXNode();  // the first child's PrevC is the last
}

TXAttr TXNode::first_attribute() const {
  if (!I || !(S->FKinds[I] & TXMLStore::kHasAttributes)) return {};
  return TXAttr(S, S->FFirstAttr.Find(I));
}

TXAttr TXNode::attribute(const char* name) const {
  for (TXAttr a = first_attribute(); a; a = a.next_attribute())
    if (std::strcmp(a.name(), name) == 0) return a;
  return {};
}

TXAttr TXNode::append_attribute(const char* name) const {
  if (type() != xkElement && type() != xkDeclaration) return {};
  const uint32_t a = uint32_t(S->FAttrs.size());
  S->FAttrs.push_back({0, 0, 0});
  S->SetStr(S->FAttrs[a].Name, name);
  TXAttr last;
  for (TXAttr x = first_attribute(); x; x = x.next_attribute()) last = x;
  if (last) S->FAttrs[last.id()].Next = a;
  else {
    S->FFirstAttr.Set(I, a);
    S->FKinds[I] |= TXMLStore::kHasAttributes;
  }
  return TXAttr(S, a);
}

bool TXNode::remove_attribute(const char* name) const {
  TXAttr prev;
  for (TXAttr a = first_attribute(); a; prev = a, a = a.next_attribute()) {
    if (std::strcmp(a.name(), name) != 0) continue;
    const uint32_t next = S->FAttrs[a.id()].Next;
    if (prev) S->FAttrs[prev.id()].Next = next;
    else if (next) S->FFirstAttr.Set(I, next);
    else {
      S->FFirstAttr.Erase(I);
      S->FKinds[I] &= uint8_t(~TXMLStore::kHasAttributes);
    }
    return true;
  }
  return false;
}

TXNode TXNode::append_child(TXKind kind) const { return insert_child_before(kind, TXNode()); }

TXNode TXNode::prepend_child(TXKind kind) const { return insert_child_before(kind, first_child()); }

TXNode TXNode::insert_child_before(TXKind kind, TXNode ref) const {
  if (!I || !S->AllowChild(type(), kind)) return {};
  if (ref && ref.parent() != *this) return {};
  const uint32_t n = S->NewRec(kind);
  S->Link(I, n, ref.id());
  return TXNode(S, n);
}

TXNode TXNode::append_move(TXNode n) const { return insert_move_before(n, TXNode()); }

TXNode TXNode::insert_move_before(TXNode n, TXNode ref) const {
  if (!I || !n || !S->AllowChild(type(), n.type()) || S->IsAncestorOrSelf(n.id(), I)) return {};
  if (ref && (ref.parent() != *this || ref == n)) return {};
  if (n.parent()) S->Unlink(n.id());
  S->Link(I, n.id(), ref.id());
  return n;
}

TXNode TXNode::append_copy(TXNode n) const {
  if (!I || !n || !S->AllowChild(type(), n.type())) return {};
  return TXNode(S, S->CopyTree(n.id(), I));
}

const char* TXAttr::name() const { return I ? S->Str(S->FAttrs[I].Name) : ""; }
const char* TXAttr::value() const { return I ? S->Str(S->FAttrs[I].Value) : ""; }
TXAttr TXAttr::next_attribute() const { return I ? TXAttr(S, S->FAttrs[I].Next) : TXAttr(); }
void TXAttr::set_value(const char* v) const {
  if (I) S->SetStr(S->FAttrs[I].Value, v);
}

// ---------------------------------------------------------------------------------------------
// First attributes

size_t TXFirstAttributes::Sorted(uint32_t node) const {
  auto it = std::lower_bound(FSorted.begin(), FSorted.end(), node,
                             [](const std::pair<uint32_t, uint32_t>& e, uint32_t n) { return e.first < n; });
  return it != FSorted.end() && it->first == node ? size_t(it - FSorted.begin()) : kNone;
}

uint32_t TXFirstAttributes::Find(uint32_t node) const {
  // A walk in document order asks for the entries in turn: the one after the last found first.
  if (FHint + 1 < FSorted.size() && FSorted[FHint + 1].first == node) return FSorted[++FHint].second;
  if (const size_t at = Sorted(node); at != kNone) {
    FHint = at;
    return FSorted[at].second;
  }
  if (FLater.empty()) return 0;
  auto later = FLater.find(node);
  return later == FLater.end() ? 0 : later->second;
}

void TXFirstAttributes::Set(uint32_t node, uint32_t attribute) {
  if (const size_t at = Sorted(node); at != kNone) FSorted[at].second = attribute;
  else if (FSorted.empty() || node > FSorted.back().first) FSorted.emplace_back(node, attribute);
  else FLater[node] = attribute;
}

void TXFirstAttributes::Erase(uint32_t node) {
  if (const size_t at = Sorted(node); at != kNone) FSorted[at].second = 0;
  else FLater.erase(node);
}

// A table entry: the key and value, the link to the next entry and the allocator's header, and
// a bucket pointer.
constexpr size_t kTableEntryBytes = 2 * sizeof(uint32_t) + 2 * sizeof(void*) + sizeof(void*);

size_t TXFirstAttributes::HeldBytes() const {
  return FSorted.size() * sizeof(FSorted[0]) + FLater.size() * kTableEntryBytes;
}

void TXFirstAttributes::Clear() {
  FHint = 0;
  FSorted.clear();
  FLater.clear();
}

// ---------------------------------------------------------------------------------------------
// Store

TXMLStore::TXMLStore() {
  // Record 0 is "no node", record 1 the document; attribute 0 is "no attribute".
  FRecs.push_back({0, 0, 0, 0});
  FKinds.push_back(xkNull);
  FRecs.push_back({0, 0, 0, 0});
  FKinds.push_back(xkDocument);
  FAttrs.push_back({0, 0, 0});
}

void TXMLStore::SetStr(uint32_t& field, const char* v) {
  if (!*v) {
    if (field & kOwned) FOwned[field & ~kOwned].reset();
    field = 0;
    return;
  }
  const size_t n = std::strlen(v) + 1;
  std::unique_ptr<char[]> copy(new char[n]);
  std::memcpy(copy.get(), v, n);
  if (field & kOwned) {
    FOwned[field & ~kOwned] = std::move(copy);  // after the copy: v may be the old text
    return;
  }
  if (FOwned.size() >= kOwned) throw std::bad_alloc();
  FOwned.push_back(std::move(copy));
  field = kOwned | uint32_t(FOwned.size() - 1);
}

void TXMLStore::ResetTree() {
  FRecs.resize(2);
  FKinds.resize(2);
  FRecs[1] = {0, 0, 0, 0};
  FKinds[1] = xkDocument;
  FFirstChild.clear();
  FAttrs.resize(1);
  FFirstAttr.Clear();
  FPiValues.clear();
}

uint32_t TXMLStore::CopyStr(uint32_t s) {
  if (!(s & kOwned)) return s;
  uint32_t copy = 0;
  SetStr(copy, Str(s));
  return copy;
}

void TXMLStore::ReserveRecords(size_t records) {
  // A quarter more than the document needs: the pages of that room are not touched (nor made
  // resident) until edits use them, and the first edits that add nodes (a tag given to a
  // thousand folders adds three nodes each) then do not copy every record of a large document
  // into an array twice its size.
  const size_t room = records + records / 4 + 64;
  FRecs.reserve(room);
  FKinds.reserve(room);
}

uint32_t TXMLStore::NewRec(TXKind kind) {
  if (FRecs.size() >= 0xFFFFFFF0u) throw std::bad_alloc();
  FRecs.push_back({0, 0, 0, 0});
  FKinds.push_back(kind);
  return uint32_t(FRecs.size() - 1);
}

bool TXMLStore::AllowChild(TXKind parent, TXKind child) const {
  if (parent != xkDocument && parent != xkElement) return false;
  if (child == xkDocument || child == xkNull) return false;
  if ((child == xkDeclaration || child == xkDoctype) && parent != xkDocument) return false;
  return true;
}

bool TXMLStore::IsAncestorOrSelf(uint32_t a, uint32_t n) const {
  for (; n; n = FRecs[n].Parent)
    if (n == a) return true;
  return false;
}

void TXMLStore::SetFirst(uint32_t n, uint32_t first) {
  uint8_t& kind = FKinds[n];
  const bool elsewhere = first != 0 && first != n + 1;
  if ((kind & kFirstElsewhere) && !elsewhere) FFirstChild.erase(n);
  kind = uint8_t(kind & ~(kFirstNext | kFirstElsewhere));
  if (first == n + 1) {
    kind |= kFirstNext;
  } else if (elsewhere) {
    FFirstChild[n] = first;
    kind |= kFirstElsewhere;
  }
}

void TXMLStore::Link(uint32_t parent, uint32_t n, uint32_t before) {
  TRec& r = FRecs[n];
  r.Parent = parent;
  const uint32_t first = First(parent);
  if (!before) {
    r.Next = 0;
    if (!first) {
      SetFirst(parent, n);
      r.PrevC = n;
    } else {
      const uint32_t last = FRecs[first].PrevC;
      FRecs[last].Next = n;
      r.PrevC = last;
      FRecs[first].PrevC = n;
    }
    return;
  }
  const uint32_t prev = FRecs[before].PrevC;
  if (FRecs[prev].Next) FRecs[prev].Next = n;
  else SetFirst(parent, n);
  r.PrevC = prev;
  r.Next = before;
  FRecs[before].PrevC = n;
}

void TXMLStore::Unlink(uint32_t n) {
  TRec& r = FRecs[n];
  const uint32_t parent = r.Parent;
  if (r.Next) FRecs[r.Next].PrevC = r.PrevC;
  else FRecs[First(parent)].PrevC = r.PrevC;
  if (FRecs[r.PrevC].Next) FRecs[r.PrevC].Next = r.Next;
  else SetFirst(parent, r.Next);
  r.Parent = r.Next = r.PrevC = 0;
}

// A copy of the subtree of n appended to parent, walked without recursion.
uint32_t TXMLStore::CopyTree(uint32_t n, uint32_t parent) {
  auto copyOne = [&](uint32_t from, uint32_t to) {
    const uint32_t c = NewRec(TXKind(FKinds[from] & 0x0F));
    FRecs[c].Str = CopyStr(FRecs[from].Str);
    auto pi = FPiValues.find(from);
    if (pi != FPiValues.end()) {
      const uint32_t v = CopyStr(pi->second);
      FPiValues[c] = v;
    }
    uint32_t last = 0;
    for (TXAttr a = TXNode(this, from).first_attribute(); a; a = a.next_attribute()) {
      const uint32_t k = uint32_t(FAttrs.size());
      const uint32_t name = CopyStr(FAttrs[a.id()].Name), value = CopyStr(FAttrs[a.id()].Value);
      FAttrs.push_back({name, value, 0});
      if (last) FAttrs[last].Next = k;
      else {
        FFirstAttr.Set(c, k);
        FKinds[c] |= kHasAttributes;
      }
      last = k;
    }
    Link(to, c, 0);
    return c;
  };
  const uint32_t top = copyOne(n, parent);
  if (IsAncestorOrSelf(n, parent)) return top;  // a copy into its own subtree takes the node alone
  uint32_t s = n, d = top;
  for (;;) {
    if (const uint32_t first = First(s)) {
      s = first;
      d = copyOne(s, d);
      continue;
    }
    while (s != n && !FRecs[s].Next) {
      s = FRecs[s].Parent;
      d = FRecs[d].Parent;
    }
    if (s == n) break;
    s = FRecs[s].Next;
    d = copyOne(s, FRecs[d].Parent);
  }
  return top;
}

// Reads the common form of a document straight into the store's records: the declaration at the
// start, elements with attributes written name="value" or name='value', text, CDATA sections
// and comments. Anything else (processing instructions, a document type, names with characters
// beyond ASCII, white space around "=", "<" in an attribute value, "--" in a comment) and every
// error answer false: the general parser then reads the document and gives the errors their
// reasons. The tree built here is the one the general parser builds from the same text.
//
// The strings of the tree are packed to the front of the buffer as they are read, each ended by
// a NUL: what lies between them (the brackets of the tags, end tags, quotes) is not needed, and
// a short string met just before is shared rather than copied again, as names and indentation
// repeat in every placemark of a large file (no string of the buffer is ever written once
// packed: a changed node gets a string of its own). A string goes to a place no later than its
// own, and its NUL is written only once the reader has gone past the character after it, so
// packing never touches text still to be read. A reader that answers false may thus have
// changed the buffer (Moved): the text must then be had again.
namespace {

// The characters of a name after its first, as a table: the reader of the common form reads
// every tag's name through it.
struct TXmlNameChars {
  bool Of[256] = {};
  constexpr TXmlNameChars() {
    for (int c = 0; c < 256; ++c)
      Of[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || (c >= '0' && c <= '9') ||
              c == '-' || c == '.';
  }
};
constexpr TXmlNameChars kXmlNameChars{};

}  // namespace

struct TXMLFastParse {
  TXMLFastParse(TXMLStore& store, char* text, size_t size) : Store(store), T(text), N(size) {}
  TXMLStore& Store;
  char* T;
  size_t N;
  size_t Elements = 0;
  size_t TopNodes = 0;
  uint32_t Declaration = 0;
  bool Layout = true;              // false: indentation is left out (see Parse)
  size_t Packed = 0;               // the bytes packed so far: where the next string goes
  size_t Nul = std::string::npos;  // the NUL still to write after the last string packed
  bool Moved = false;              // the buffer was changed

  // The strings packed last, by a hash of their bytes. A string of up to 16 bytes is told by its
  // length and its first and last eight bytes, which together hold all of it.
  struct TShared {
    uint64_t Head = 0, Tail = 0;
    uint32_t Str = 0, Length = 0;
  };
  static constexpr size_t kShortest = 16;  // longer strings are packed without looking for a twin
  TShared Shared[256];

  static bool NameStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':'; }
  static bool NameChar(unsigned char c) { return kXmlNameChars.Of[c]; }

  // The text [from, to) of the buffer as a string of the store, packed. The reader has read it
  // and the character at to; it has not read beyond.
  uint32_t Str(size_t from, size_t to) {
    if (to == from) return 0;
    const size_t length = to - from;
    TShared* slot = nullptr;
    uint64_t head = 0, tail = 0;
    if (length <= kShortest) {
      // Eight bytes read at once and those beyond the string masked off (the text goes on after
      // it); a shorter copy would be stored and read back in pieces.
      if (std::endian::native == std::endian::little && from + 8 <= N) {
        std::memcpy(&head, T + from, 8);
        if (length < 8) head &= (uint64_t(1) << (8 * length)) - 1;  // the first bytes are the low ones
      } else {
        std::memcpy(&head, T + from, std::min<size_t>(length, 8));
      }
      if (length > 8) std::memcpy(&tail, T + to - 8, 8);
      const uint64_t h = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ (length * 0x165667B19E3779F9ull);
      slot = &Shared[h >> 56];
      if (slot->Str && slot->Length == length && slot->Head == head && slot->Tail == tail) return slot->Str;
    }
    if (length <= kShortest && from - Packed >= kShortest) {
      // Far enough behind the text: the words already read go as they are (what they carry
      // beyond the string lies before from, and the next string or the NUL covers it).
      std::memcpy(T + Packed, &head, 8);
      if (length > 8) std::memcpy(T + Packed + length - 8, &tail, 8);
      Moved = true;
    } else if (Packed != from) {
      std::memmove(T + Packed, T + from, length);
      Moved = true;
    }
    // The NUL of the string before: its place lies before from, read already.
    if (Nul != std::string::npos) {
      T[Nul] = 0;
      Moved = true;
    }
    Nul = Packed + length;
    const uint32_t str = uint32_t(Packed) + 1;
    Packed += length + 1;
    if (slot) *slot = {head, tail, str, uint32_t(length)};
    return str;
  }
  // Once all is read: the last NUL, and the bytes the strings take.
  size_t Finish() {
    if (Nul != std::string::npos && Nul < N) T[Nul] = 0;
    Nul = std::string::npos;
    return std::min(Packed, N);
  }
  uint32_t Add(TXKind kind, uint32_t parent, uint32_t str) {
    const uint32_t c = Store.NewRec(kind);
    Store.FRecs[c].Str = str;
    Store.Link(parent, c, 0);
    return c;
  }
  // The end of a name starting at i, or i when there is none.
  size_t Name(size_t i) const {
    if (i >= N || !NameStart(static_cast<unsigned char>(T[i]))) return i;
    size_t k = i + 1;
    while (k < N && NameChar(static_cast<unsigned char>(T[k]))) ++k;
    return k;
  }
  // Attributes of node from k up to what ends the tag; k is left on that end. False: not the
  // common form.
  bool Attributes(uint32_t node, size_t& k, std::vector<std::pair<std::string, std::string>>* seen = nullptr) {
    uint32_t last = 0;
    for (;;) {
      const size_t spaced = k;
      while (k < N && IsWs(T[k])) ++k;
      if (k >= N) return false;
      const char c = T[k];
      if (c == '>' || c == '/' || c == '?') return true;
      if (k == spaced) return false;
      const size_t nameEnd = Name(k);
      if (nameEnd == k || nameEnd + 1 >= N || T[nameEnd] != '=') return false;
      const char quote = T[nameEnd + 1];
      if (quote != '"' && quote != '\'') return false;
      const size_t from = nameEnd + 2;
      const void* q = std::memchr(T + from, quote, N - from);
      if (!q) return false;
      const size_t to = size_t(static_cast<const char*>(q) - T);
      if (std::memchr(T + from, '<', to - from)) return false;
      if (seen) seen->emplace_back(std::string(T + k, nameEnd - k), std::string(T + from, to - from));
      const uint32_t a = uint32_t(Store.FAttrs.size());
      const uint32_t name = Str(k, nameEnd);
      Store.FAttrs.push_back({name, Str(from, to), 0});
      if (last) Store.FAttrs[last].Next = a;
      else {
        Store.FFirstAttr.Set(node, a);
        Store.FKinds[node] |= TXMLStore::kHasAttributes;
      }
      last = a;
      k = to + 1;
    }
  }

  bool Run(size_t start, const TDeclaration& declaration) {
    std::string_view v(T, N);
    struct TOpen {
      uint32_t Node;
      uint32_t Name, Length;  // the packed name
    };
    std::vector<TOpen> open;
    uint32_t parent = 1;
    size_t i = start;
    while (i < N) {
      if (T[i] != '<') {
        const void* lt = std::memchr(T + i, '<', N - i);
        if (!lt) {
          if (parent != 1) return false;
          break;  // white space after the document element
        }
        const size_t j = size_t(static_cast<const char*>(lt) - T);
        if (parent != 1 && (Layout || !IsIndentation(T, N, i, j, Store.First(parent) != 0)))
          Add(xkPcdata, parent, Str(i, j));
        i = j;
        continue;
      }
      if (parent == 1) ++TopNodes;
      std::string_view rest = v.substr(i);
      // The character after "<" tells the kinds of markup apart; most are tags.
      const char second = i + 1 < N ? T[i + 1] : 0;
      if (second == '!' && rest.substr(0, 4) == "<!--") {
        const size_t e = v.find("-->", i + 4);
        if (e == std::string_view::npos || v.substr(i + 4, e - i - 4).find("--") != std::string_view::npos) return false;
        Add(xkComment, parent, Str(i + 4, e));
        i = e + 3;
      } else if (second == '!' && rest.substr(0, 9) == "<![CDATA[") {
        const size_t e = v.find("]]>", i + 9);
        if (e == std::string_view::npos || parent == 1) return false;
        Add(xkCdata, parent, Str(i + 9, e));
        i = e + 3;
      } else if (second == '?') {
        if (i != start || !declaration.Present || Declaration) return false;
        Declaration = Add(xkDeclaration, parent, 0);
        size_t k = i + 5;
        std::vector<std::pair<std::string, std::string>> seen;
        if (!Attributes(Declaration, k, &seen) || v.substr(k, 2) != "?>" || k + 2 != start + declaration.End) return false;
        if (seen.size() != declaration.Attributes.size()) return false;
        for (size_t a = 0; a < seen.size(); ++a)
          if (seen[a].first != declaration.Attributes[a].first || seen[a].second != declaration.Attributes[a].second) return false;
        i = k + 2;
      } else if (second == '/') {
        if (open.empty()) return false;
        const TOpen& top = open.back();
        const size_t nameEnd = Name(i + 2);
        if (v.substr(i + 2, nameEnd - i - 2) != v.substr(top.Name - 1, top.Length)) return false;
        size_t k = nameEnd;
        while (k < N && IsWs(T[k])) ++k;
        if (k >= N || T[k] != '>') return false;
        open.pop_back();
        parent = open.empty() ? 1 : open.back().Node;
        i = k + 1;
      } else {
        const size_t nameEnd = Name(i + 1);
        if (nameEnd == i + 1) return false;
        const uint32_t name = Str(i + 1, nameEnd);
        const uint32_t e = Add(xkElement, parent, name);
        ++Elements;
        size_t k = nameEnd;
        if (!Attributes(e, k)) return false;
        if (T[k] == '>') {
          open.push_back({e, name, uint32_t(nameEnd - i - 1)});
          parent = e;
          i = k + 1;
        } else if (T[k] == '/' && k + 1 < N && T[k + 1] == '>') {
          i = k + 2;
        } else {
          return false;
        }
      }
    }
    return open.empty();
  }
};

// Builds the store's records from the parser's tree, in document order, in the same walk.
struct TXMLConvert {
  static void Run(TXMLStore& store, pugi::xml_document& doc, const char* base, size_t size, size_t nodes,
                  size_t attributes, std::vector<uint32_t>& specials) {
    // Room for the white space between top-level nodes and the holder as well, and for edits
    // (see ReserveRecords).
    store.ReserveRecords(nodes + 64);
    store.FAttrs.reserve(attributes + 1);
    auto str = [&](const char* p) -> uint32_t {
      if (!*p) return 0;
      if (p >= base && p < base + size) return uint32_t(p - base) + 1;
      uint32_t own = 0;
      store.SetStr(own, p);
      return own;
    };
    pugi::xml_node root = doc;
    pugi::xml_node n = root.first_child();
    uint32_t parent = 1;
    while (n) {
      TXKind kind;
      switch (n.type()) {
        case pugi::node_element: kind = xkElement; break;
        case pugi::node_pcdata:
          // Indentation is left out where the layout is not kept, as the reader of the common
          // form leaves it out: white space beside another child.
          kind = !store.Layout && parent != 1 && bx_xml::text::IsBlank(n.value()) && (n.previous_sibling() || n.next_sibling())
                     ? xkNull
                     : xkPcdata;
          break;
        case pugi::node_cdata: kind = xkCdata; break;
        case pugi::node_comment: kind = xkComment; break;
        case pugi::node_pi: kind = xkPi; break;
        case pugi::node_declaration: kind = xkDeclaration; break;
        case pugi::node_doctype: kind = xkDoctype; break;
        default: kind = xkNull; break;
      }
      uint32_t c = 0;
      if (kind != xkNull) {
        c = store.NewRec(kind);
        store.FRecs[c].Str = str(kind == xkElement || kind == xkPi ? n.name() : n.value());
        if (kind == xkPi && *n.value()) store.FPiValues[c] = str(n.value());
        uint32_t last = 0;
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
          const uint32_t k = uint32_t(store.FAttrs.size());
          store.FAttrs.push_back({str(a.name()), str(a.value()), 0});
          if (last) store.FAttrs[last].Next = k;
          else {
            store.FFirstAttr.Set(c, k);
            store.FKinds[c] |= TXMLStore::kHasAttributes;
          }
          last = k;
        }
        store.Link(parent, c, 0);
        if (kind == xkPi || kind == xkDeclaration || kind == xkDoctype) specials.push_back(c);
      }
      if (c && n.first_child()) {
        n = n.first_child();
        parent = c;
        continue;
      }
      while (n && !n.next_sibling()) {
        n = n.parent();
        if (n == root) n = pugi::xml_node();
        else parent = store.FRecs[parent].Parent;
      }
      if (n) n = n.next_sibling();
    }
  }
};

size_t TXMLStore::HeldBytes() const {
  size_t owned = 0;
  for (const auto& text : FOwned)
    if (text) owned += std::strlen(text.get()) + 1;
  return FBuffer.Size() + FRecs.size() * sizeof(TRec) + FKinds.size() + FAttrs.size() * sizeof(TAttrRec) +
         FFirstAttr.HeldBytes() + (FFirstChild.size() + FPiValues.size()) * kTableEntryBytes + owned;
}

std::shared_ptr<TXMLStore> TXMLStore::CreateEmpty() {
  auto store = std::make_shared<TXMLStore>();
  TXNode doc = store->Root();
  store->Limbo = doc.append_child(xkElement);
  store->Limbo.set_name("holder");
  TXNode decl = doc.append_child(xkDeclaration);
  decl.append_attribute("version").set_value("1.0");
  decl.append_attribute("encoding").set_value("UTF-8");
  doc.append_child(xkPcdata).set_value(store->Newline.c_str());
  return store;
}

TXMLReleaseOnFree::~TXMLReleaseOnFree() {
  // Small documents are not worth the walk over the allocator's free lists.
  if (LoadedBytes >= (size_t(4) << 20)) ::malloc_trim(0);
}

std::shared_ptr<TXMLStore> TXMLStore::Parse(TXMLBuffer buffer, const String& url,
                                            const std::function<std::string()>& original, bool commonForm,
                                            bool layout) {
  auto store = std::make_shared<TXMLStore>();
  store->Layout = layout;
  store->Release.LoadedBytes = buffer.Size();
  const size_t given = buffer.Size();
  const unsigned char* u = reinterpret_cast<const unsigned char*>(buffer.Data());
  size_t size = buffer.Size();

  // Encoding: a UTF-8 byte order mark, else the declaration decides.
  size_t start = 0;
  if (size >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) {
    store->Bom = true;
    start = 3;
  } else if (size >= 2 && (u[0] == 0 || u[1] == 0 || (u[0] == 0xFE && u[1] == 0xFF) || (u[0] == 0xFF && u[1] == 0xFE))) {
    ParseFail(buffer.Data(), size, 0, url, "Unsupported encoding (UTF-16 or UTF-32); the file must be UTF-8 or ISO-8859-1");
  }
  const TDeclaration declaration = ReadDeclaration(buffer.Data() + start, size - start);
  if (declaration.ErrorOffset != std::string::npos)
    ParseFail(buffer.Data(), size, start + declaration.ErrorOffset, url, "Malformed XML declaration");
  const std::string declared = declaration.Encoding();
  TXMLEncoding enc;
  if (!EncodingFromName(declared, enc)) ParseFail(buffer.Data(), size, 0, url, "Unsupported encoding \"" + declared + "\"");
  if (store->Bom && enc != TXMLEncoding::Utf8)
    ParseFail(buffer.Data(), size, 0, url, "The byte order mark does not match the encoding \"" + declared + "\"");
  bool converted = enc == TXMLEncoding::Latin1 || enc == TXMLEncoding::Cp1252;
  if (converted) {
    std::string utf8 = SingleByteToUtf8(buffer.Data(), size, enc);
    buffer = TXMLBuffer(utf8.data(), utf8.size());
    size = buffer.Size();
  }
  // Names and values are 31-bit offsets into the text.
  if (size >= kOwned - 16)
    throw EXMLDocError(url + ": the document is too large (" + std::to_string(size) +
                       " bytes as UTF-8; at most 2 GiB can be loaded)");
  const char* text = buffer.Data();
  const char* what = nullptr;
  size_t bad = FindInvalidUtf8(text + start, size - start, what);
  if (bad != std::string::npos) ParseFail(text, size, start + bad, url, what);
  if (std::string_view(text, size).find("\r\n") != std::string_view::npos) store->Newline = "\r\n";

  TPreScan pre;
  pre.Layout = layout;
  pre.Scan(text, size, start, declaration.Present ? declaration.End : 0);

  // From here on the text is the parser's: errors read it again for their line numbers.
  auto fail = [&](size_t offset, const String& reason) {
    std::string again = original();
    if (converted) again = SingleByteToUtf8(again.data(), again.size(), enc);
    ParseFail(again.data(), again.size(), offset, url, reason);
  };
  // The common form is read straight into the store; the general parser reads the rest, and
  // every document with an error, whose reason and place it tells.
  std::vector<uint32_t> ours;
  bool agree = true;
  bool fast = false;
  if (commonForm && pre.ErrorOffset == std::string::npos) {
    const size_t records = pre.Nodes + pre.TopGaps.size() + 8;
    store->ReserveRecords(records);
    bx_xml::Prefault(store->FRecs.data(), records * sizeof(TRec));
    bx_xml::Prefault(store->FKinds.data(), records);
    TXMLFastParse reader(*store, buffer.Data(), size);
    reader.Layout = layout;
    fast = reader.Run(start, declaration) && reader.Elements == pre.Elements.size() &&
           reader.TopNodes == pre.TopGaps.size() && pre.Specials.size() == (reader.Declaration ? 1u : 0u);
    if (fast) {
      buffer.Fit(reader.Finish());
      if (reader.Declaration) ours.push_back(reader.Declaration);
    } else if (reader.Moved) {
      // The reader packed part of the text before it met what it does not read: the general
      // parser starts again from the bytes as they were given.
      std::string again = original();
      if (again.size() != given) throw EXMLDocError(url + ": the file changed while it was read");
      store.reset();
      return Parse(TXMLBuffer(again.data(), again.size()), url, original, false, layout);
    } else {
      store->ResetTree();
    }
  }
  store->ParsedFast = fast;
  if (!fast) {
    const unsigned flags = (pugi::parse_full | pugi::parse_ws_pcdata) &
                           ~(pugi::parse_eol | pugi::parse_escapes | pugi::parse_wconv_attribute);
    // The last character that is not white space (the parser overwrites the text in place).
    const size_t last = std::string_view(text, size).find_last_not_of(" \t\r\n");
    const char lastChar = last == std::string_view::npos ? 0 : text[last];
    // The parser's tree is a step: once read into the store's records it goes, and the store keeps
    // the buffer that the records point into.
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer_inplace(buffer.Data(), size, flags, pugi::encoding_utf8);
    if (r.status == pugi::status_out_of_memory) throw std::bad_alloc();
    if (r.status != pugi::status_ok && r.status != pugi::status_no_document_element) {
      if (pre.ErrorOffset < size_t(r.offset)) fail(pre.ErrorOffset, pre.Error);  // the first error counts
      // A text cut off (a download or copy that stopped half-way) makes the parser stop at its
      // end with whatever it was reading; say so, at the place where the text ends.
      if (last != std::string_view::npos && last >= start && (lastChar != '>' || size_t(r.offset) >= last))
        fail(last + 1, "The file ends early");
      fail(size_t(r.offset), r.description());
    }
    if (pre.ErrorOffset != std::string::npos) fail(pre.ErrorOffset, pre.Error);

    // The top level: its white space is kept as hidden text; anything else there is an error,
    // and so is a second document element.
    std::vector<pugi::xml_node> top;
    for (pugi::xml_node c = doc.first_child(); c; c = c.next_sibling()) top.push_back(c);
    std::vector<pugi::xml_node> specials;
    size_t elementCount = 0, nodeCount = 0, attributeCount = 0;
    {
      pugi::xml_node root = doc;
      pugi::xml_node n = root.first_child();
      while (n) {
        pugi::xml_node_type t = n.type();
        ++nodeCount;
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) ++attributeCount;
        if (t == pugi::node_element) ++elementCount;
        else if (t == pugi::node_declaration || t == pugi::node_pi || t == pugi::node_doctype) specials.push_back(n);
        if (n.first_child()) {
          n = n.first_child();
          continue;
        }
        while (n && !n.next_sibling()) {
          n = n.parent();
          if (n == root) n = pugi::xml_node();
        }
        if (n) n = n.next_sibling();
      }
    }
    // The declaration, processing instructions and document type are written back from their
    // text, so the parser must have read each of them exactly as the pre-scan did; where the two
    // differ the markup is malformed in a way the parser let pass.
    for (size_t k = 0; k < std::max(specials.size(), pre.Specials.size()); ++k) {
      if (k >= specials.size() || k >= pre.Specials.size()) {
        fail(k < pre.SpecialAt.size() ? pre.SpecialAt[k] : size_t(specials[k].offset_debug()), "Malformed markup");
      }
      if (!SameSpecial(specials[k], pre.Specials[k], declaration, pre.SpecialAt[k] == start)) {
        const pugi::xml_node_type t = specials[k].type();
        fail(pre.SpecialAt[k], t == pugi::node_doctype ? "Malformed document type declaration"
                               : t == pugi::node_pi    ? "Malformed processing instruction"
                                                       : "Malformed XML declaration");
      }
    }

    agree = pre.Elements.size() == elementCount && pre.TopGaps.size() == top.size();
    if (!agree) {
      int roots = 0;
      for (pugi::xml_node c : top)
        if (c.type() == pugi::node_element && ++roots > 1) fail(size_t(c.offset_debug() - 1), "Only one top level element is allowed");
    }

    TXMLConvert::Run(*store, doc, buffer.Data(), size, nodeCount, attributeCount, ours);
    doc.reset();
    if (store->Release.LoadedBytes >= (size_t(4) << 20)) ::malloc_trim(0);
  }
  store->FBuffer = std::move(buffer);

  TXNode root = store->Root();
  if (agree) {
    std::vector<TXNode> topNodes;
    for (TXNode c = root.first_child(); c; c = c.next_sibling()) topNodes.push_back(c);
    for (size_t k = 0; k < topNodes.size(); ++k)
      if (!pre.TopGaps[k].empty()) root.insert_child_before(xkPcdata, topNodes[k]).set_value(pre.TopGaps[k].c_str());
    if (!pre.Trailing.empty()) root.append_child(xkPcdata).set_value(pre.Trailing.c_str());

    // Either reader made the records of the elements in document order, the order in which the
    // pre-scan met them, from the first record after the document's on (the white space of the
    // top level came after them): a pass along the records finds each element's flags.
    size_t element = 0, raw = 0, endRaw = 0;
    const uint32_t records = uint32_t(store->FRecs.size());
    for (uint32_t id = 2; id < records && element < pre.Elements.size() && (pre.Flagged || endRaw < pre.EndRaw.size());
         ++id) {
      if ((store->FKinds[id] & 0x0F) != xkElement) continue;
      if (endRaw < pre.EndRaw.size() && pre.EndRaw[endRaw].first == element)
        store->RawEndTags.emplace(id, std::move(pre.EndRaw[endRaw++].second));
      const uint8_t f = pre.Elements[element++];
      if ((f & TPreScan::OpenClose) && !store->First(id)) store->OpenCloseEmpty.insert(id);
      if (f & TPreScan::Raw) store->RawTags.emplace(id, std::move(pre.ElementRaw[raw++]));
    }
  }
  std::string canon;
  for (size_t k = 0; k < ours.size() && k < pre.Specials.size(); ++k) {
    CanonicalTag(canon, store->At(ours[k]));
    if (canon != pre.Specials[k]) store->RawTags.emplace(ours[k], std::move(pre.Specials[k]));
  }

  store->Limbo = root.prepend_child(xkElement);
  store->Limbo.set_name("holder");
  return store;
}


bool TXMLStore::IsVisible(TXNode child) const {
  if (child == Limbo) return false;
  if (child.type() == xkPcdata) {
    if (child.parent().type() == xkDocument) return false;
    if ((child.previous_sibling() || child.next_sibling()) && bx_xml::text::IsBlank(child.value())) return false;
  }
  return true;
}

const std::vector<uint32_t>& TXMLStore::Children(TXNode parent) {
  if (FCacheVersion != Version) {
    FChildCache.clear();
    FCacheVersion = Version;
  }
  auto it = FChildCache.find(parent.id());
  if (it != FChildCache.end()) return it->second;
  if (FChildCache.size() >= 4096) FChildCache.clear();
  auto& list = FChildCache[parent.id()];
  for (TXNode c = parent.first_child(); c; c = c.next_sibling())
    if (IsVisible(c)) list.push_back(c.id());
  return list;
}

TXNode TXMLStore::DocumentElement() const {
  for (TXNode c = Root().first_child(); c; c = c.next_sibling())
    if (c.type() == xkElement && c != Limbo) return c;
  return {};
}

TXNode TXMLStore::ModelParent(TXNode n) const {
  TXNode p = n.parent();
  if (!p || p == Limbo) return {};
  return p;
}

void TXMLStore::Detach(TXNode n) {
  TXNode parent = n.parent();
  if (!parent || parent == Limbo) return;
  TXNode prev = n.previous_sibling();
  bool tidy = n.type() != xkPcdata && prev && prev.type() == xkPcdata && bx_xml::text::IsBlank(prev.value());
  Changed(parent);
  Limbo.append_move(n);
  if (tidy) Limbo.append_move(prev);
  // Indentation left alone in an element whose last child went goes too: <a>\n</a> would
  // otherwise show as a text child.
  if (n.type() != xkPcdata && parent.type() == xkElement && parent.first_child()) {
    for (TXNode c = parent.first_child(); c; c = c.next_sibling())
      if (c.type() != xkPcdata || !bx_xml::text::IsBlank(c.value())) return;
    while (TXNode c = parent.first_child()) Limbo.append_move(c);
    OpenCloseEmpty.insert(parent.id());
  }
}

void TXMLStore::InsertBefore(TXNode parent, TXNode n, TXNode ref) {
  // The XML declaration stays the first node of the document: it goes nowhere else and nothing
  // goes before it, since a file with anything before its declaration does not load.
  if (parent.type() == xkDocument) {
    TXNode first;
    for (TXNode c = parent.first_child(); c && !first; c = c.next_sibling())
      if (c != Limbo && c != n && c.type() != xkPcdata) first = c;
    if ((ref && ref.type() == xkDeclaration) || (n.type() == xkDeclaration && first && ref != first))
      throw EXMLDocError("The XML declaration can only be the first node of the document");
  } else if (n.type() == xkDeclaration) {
    throw EXMLDocError("The XML declaration can only be the first node of the document");
  }
  if (ModelParent(n)) Detach(n);
  bool isBlock = n.type() == xkElement || n.type() == xkComment || n.type() == xkPi;
  auto blank = [](TXNode x) { return x && x.type() == xkPcdata && bx_xml::text::IsBlank(x.value()); };
  TXNode moved;
  if (parent.type() == xkDocument) {
    if (ref) {
      moved = parent.insert_move_before(n, ref);
      if (moved && isBlock) parent.insert_child_before(xkPcdata, ref).set_value(Newline.c_str());
    } else {
      TXNode last = parent.last_child();
      if (last && last != Limbo && !blank(last)) parent.append_child(xkPcdata).set_value(Newline.c_str());
      moved = parent.append_move(n);
      if (moved && last && last != Limbo && blank(last)) parent.append_child(xkPcdata).set_value(Newline.c_str());
    }
  } else if (ref) {
    TXNode w = ref.previous_sibling();
    std::string indent = isBlock && blank(w) ? w.value() : "";
    moved = parent.insert_move_before(n, ref);
    if (moved && !indent.empty()) parent.insert_child_before(xkPcdata, ref).set_value(indent.c_str());
  } else {
    TXNode t = parent.last_child();
    if (isBlock && blank(t)) {
      TXNode last = t.previous_sibling();
      TXNode w = last ? last.previous_sibling() : TXNode();
      std::string indent = blank(w) ? w.value() : (!last ? t.value() : "");
      moved = parent.insert_move_before(n, t);
      if (moved && !indent.empty()) parent.insert_child_before(xkPcdata, moved).set_value(indent.c_str());
    } else {
      moved = parent.append_move(n);
    }
  }
  if (!moved) throw EXMLDocError("The node cannot be inserted here");
  Changed(parent);
}

TXNode TXMLStore::NewNode(TXKind type, const std::string& name) {
  TXNode n = Limbo.append_child(type);
  if (!n) throw EXMLDocError("The node cannot be created");
  if (!name.empty()) n.set_name(name.c_str());
  return n;
}

TXNode TXMLStore::Clone(TXNode n, bool deep) {
  TXNode c;
  if (deep || n.type() != xkElement) {
    c = Limbo.append_copy(n);
  } else {
    c = Limbo.append_child(xkElement);
    if (c) {
      c.set_name(n.name());
      for (TXAttr a = n.first_attribute(); a; a = a.next_attribute()) {
        const std::string value = a.value();
        c.append_attribute(a.name()).set_value(value.c_str());
      }
    }
  }
  if (!c) throw EXMLDocError("The node cannot be cloned");
  if (RawTags.empty() && OpenCloseEmpty.empty() && RawEndTags.empty()) return c;
  // Carry the recorded spellings over to the copy, walking both trees in step.
  TXNode s = n, d = c;
  for (;;) {
    auto raw = RawTags.find(s.id());
    if (raw != RawTags.end()) {
      std::string copy = raw->second;
      RawTags.emplace(d.id(), std::move(copy));
    }
    if (OpenCloseEmpty.count(s.id())) OpenCloseEmpty.insert(d.id());
    auto rawEnd = RawEndTags.find(s.id());
    if (rawEnd != RawEndTags.end()) {
      std::string copy = rawEnd->second;
      RawEndTags.emplace(d.id(), std::move(copy));
    }
    if (!deep) break;
    if (s.first_child()) {
      s = s.first_child();
      d = d.first_child();
      continue;
    }
    while (s != n && !s.next_sibling()) {
      s = s.parent();
      d = d.parent();
    }
    if (s == n) break;
    s = s.next_sibling();
    d = d.next_sibling();
  }
  return c;
}

void TXMLStore::ClearContent(TXNode element) {
  while (TXNode c = element.first_child()) Limbo.append_move(c);
  Changed(element);
}

// ---------------------------------------------------------------------------------------------
// Serialising

namespace {

class TOut {
public:
  TOut(std::string& s, TXMLEncoding enc) : FS(s), FEnc(enc) {}

  void Raw(const char* p) { Put(p, std::strlen(p), false); }
  void Raw(const std::string& s) { Put(s.data(), s.size(), false); }
  void Text(const char* p) { Put(p, std::strlen(p), true); }

private:
  // Characters the target encoding cannot hold become character references in text and
  // attribute values, and "?" elsewhere (names, comments, CDATA).
  void Put(const char* p, size_t n, bool text) {
    if (FEnc == TXMLEncoding::Utf8) {
      FS.append(p, n);
      return;
    }
    const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n;) {
      unsigned char c = u[i];
      if (c < 0x80) {
        FS += char(c);
        ++i;
        continue;
      }
      uint32_t cp = '?';
      size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      if (len > 1 && i + len <= n) {
        cp = c & (0xFF >> (len + 1));
        for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (u[i + k] & 0x3F);
      } else {
        len = 1;
      }
      i += len;
      int byte = -1;
      if (FEnc == TXMLEncoding::Latin1 && cp <= 0xFF) byte = int(cp);
      else if (FEnc == TXMLEncoding::Cp1252) {
        if (cp >= 0xA0 && cp <= 0xFF) byte = int(cp);
        else if (cp >= 0x80 && cp <= 0x9F && !kCp1252High[cp - 0x80]) byte = int(cp);  // unassigned bytes
        else
          for (int k = 0; k < 32; ++k)
            if (kCp1252High[k] == cp) byte = 0x80 + k;
      }
      if (byte >= 0) FS += char(byte);
      else if (text) FS += "&#" + std::to_string(cp) + ";";
      else FS += '?';
    }
  }

  std::string& FS;
  TXMLEncoding FEnc;
};

}  // namespace

TXMLEncoding TXMLStore::DeclaredEncoding() const {
  for (TXNode c = Root().first_child(); c; c = c.next_sibling()) {
    if (c.type() != xkDeclaration) continue;
    std::string name = bx_xml::text::DecodeAttribute(c.attribute("encoding").value());
    TXMLEncoding enc;
    if (!EncodingFromName(name, enc)) throw EXMLDocError("Unsupported encoding \"" + name + "\"");
    return enc;
  }
  return TXMLEncoding::Utf8;
}

std::string TXMLStore::Serialize(TXNode top, TXMLEncoding enc) const {
  std::string s;
  Serialize(top, enc, [&s](const char* p, size_t n) { s.append(p, n); });
  return s;
}

void TXMLStore::Serialize(TXNode top, TXMLEncoding enc, const TXMLSink& sink) const {
  std::string s;
  s.reserve(1 << 16);
  TOut out(s, enc);
  auto open = [&](TXNode n) {
    auto raw = RawTags.find(n.id());
    switch (n.type()) {
      case xkElement:
        if (raw != RawTags.end()) out.Raw(raw->second);
        else {
          out.Raw("<");
          out.Raw(n.name());
          for (TXAttr a = n.first_attribute(); a; a = a.next_attribute()) {
            out.Raw(" ");
            out.Raw(a.name());
            out.Raw("=\"");
            const char* v = a.value();
            if (std::strchr(v, '"')) {
              std::string q;
              for (; *v; ++v) q += *v == '"' ? std::string("&quot;") : std::string(1, *v);
              out.Text(q.c_str());
            } else {
              out.Text(v);
            }
            out.Raw("\"");
          }
        }
        if (n.first_child()) out.Raw(">");
        else if (OpenCloseEmpty.count(n.id())) {
          auto rawEnd = RawEndTags.find(n.id());
          out.Raw(">");
          if (rawEnd != RawEndTags.end()) out.Raw(rawEnd->second);
          else {
            out.Raw("</");
            out.Raw(n.name());
          }
          out.Raw(">");
        } else {
          out.Raw("/>");
        }
        break;
      case xkPcdata: out.Text(n.value()); break;
      case xkCdata: {
        out.Raw("<![CDATA[");
        std::string v = n.value();
        for (size_t pos = 0; (pos = v.find("]]>", pos)) != std::string::npos; pos += 15) v.replace(pos, 3, "]]]]><![CDATA[>");
        out.Raw(v);
        out.Raw("]]>");
        break;
      }
      case xkComment:
        out.Raw("<!--");
        out.Raw(n.value());
        out.Raw("-->");
        break;
      case xkPi:
      case xkDeclaration:
      case xkDoctype: {
        std::string canon;
        if (raw != RawTags.end()) canon = raw->second;
        else CanonicalTag(canon, n);
        out.Raw(canon);
        out.Raw(n.type() == xkDoctype ? ">" : "?>");
        break;
      }
      default: break;
    }
  };
  auto close = [&](TXNode n) {
    if (n.type() == xkElement && n.first_child()) {
      auto raw = RawEndTags.find(n.id());
      if (raw != RawEndTags.end()) out.Raw(raw->second);
      else {
        out.Raw("</");
        out.Raw(n.name());
      }
      out.Raw(">");
    }
  };

  // Iterative walk: no recursion however deep the tree is. The text goes to the sink in
  // pieces of about 64 KB.
  auto walk = [&] {
  TXNode n;
  if (top.type() == xkDocument) {
    n = top.first_child();
    while (n == Limbo) n = n.next_sibling();
    if (!n) return;
  } else {
    n = top;
  }
  for (;;) {
    open(n);
    if (s.size() >= (1 << 16)) {
      sink(s.data(), s.size());
      s.clear();
    }
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    for (;;) {
      if (n == top) return;
      TXNode next = n.next_sibling();
      while (next && next == Limbo) next = next.next_sibling();
      if (next) {
        n = next;
        break;
      }
      n = n.parent();
      if (n == top || !n) {
        if (n) close(n);
        return;
      }
      close(n);
    }
  }
  };
  walk();
  if (!s.empty()) sink(s.data(), s.size());
}

void TXMLStore::CheckSavable() const {
  if (!Layout) throw EXMLDocError("The document was read to be read only, without its layout: it cannot be saved");
}

void TXMLStore::SerializeDocument(const TXMLSink& sink) const {
  CheckSavable();
  TXMLEncoding enc = DeclaredEncoding();
  if (Bom && enc == TXMLEncoding::Utf8) sink("\xEF\xBB\xBF", 3);
  Serialize(Root(), enc, sink);
}
