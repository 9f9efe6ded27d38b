#include "platform/xml/XMLStore.h"

#include <cstring>
#include <new>
#include <string_view>

// ---------------------------------------------------------------------------------------------
// Text coding

namespace {

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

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
    AppendUtf8(out, cp);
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

namespace XMLText {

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

}  // namespace XMLText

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

// The value of the encoding pseudo-attribute of an XML declaration at the start of text.
std::string DeclaredEncodingOf(const std::string& text) {
  if (text.compare(0, 5, "<?xml") != 0 || text.size() < 6) return {};
  char c = text[5];
  if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return {};
  size_t end = text.find("?>", 5);
  if (end == std::string::npos || end > 4096) return {};
  std::string decl = text.substr(0, end);
  size_t pos = decl.find("encoding");
  if (pos == std::string::npos) return {};
  pos += 8;
  while (pos < decl.size() && (decl[pos] == ' ' || decl[pos] == '\t' || decl[pos] == '\r' || decl[pos] == '\n')) ++pos;
  if (pos >= decl.size() || decl[pos] != '=') return {};
  ++pos;
  while (pos < decl.size() && (decl[pos] == ' ' || decl[pos] == '\t' || decl[pos] == '\r' || decl[pos] == '\n')) ++pos;
  if (pos >= decl.size() || (decl[pos] != '"' && decl[pos] != '\'')) return {};
  char q = decl[pos];
  size_t close = decl.find(q, pos + 1);
  if (close == std::string::npos) return {};
  return decl.substr(pos + 1, close - pos - 1);
}

std::string SingleByteToUtf8(const std::string& in, TXMLEncoding enc) {
  std::string out;
  out.reserve(in.size() + in.size() / 8);
  for (unsigned char c : in) {
    uint32_t cp = c;
    if (enc == TXMLEncoding::Cp1252 && c >= 0x80 && c <= 0x9F && kCp1252High[c - 0x80]) cp = kCp1252High[c - 0x80];
    AppendUtf8(out, cp);
  }
  return out;
}

// Offset of the first malformed UTF-8 sequence or character not allowed in XML, or npos.
size_t FindInvalidUtf8(const std::string& s, const char*& what) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
  size_t n = s.size();
  for (size_t i = 0; i < n;) {
    unsigned char c = p[i];
    if (c < 0x80) {
      if (IsDroppedControl(c)) {
        what = "Invalid character";
        return i;
      }
      ++i;
      continue;
    }
    size_t len;
    uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) len = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) len = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) len = 4, cp = c & 0x07;
    else {
      what = "Invalid UTF-8 byte sequence";
      return i;
    }
    if (i + len > n) {
      what = "Invalid UTF-8 byte sequence";
      return i;
    }
    for (size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) {
        what = "Invalid UTF-8 byte sequence";
        return i;
      }
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || !IsXmlChar(cp)) {
      what = "Invalid UTF-8 byte sequence";
      return i;
    }
    i += len;
  }
  return std::string::npos;
}

[[noreturn]] void ParseFail(const std::string& text, size_t offset, const String& url, const String& reason) {
  if (offset > text.size()) offset = text.size();
  Integer line = 1, col = 1;
  for (size_t i = 0; i < offset; ++i) {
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

bool IsWs(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The end of a tag that starts at from: the offset of the closing '>' (or of the '?' of "?>"
// when pi), honouring quoted attribute values; npos when not found.
size_t ScanTagEnd(const std::string& src, size_t from, bool pi) {
  char quote = 0;
  for (size_t i = from; i < src.size(); ++i) {
    char c = src[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (!pi && (c == '"' || c == '\'')) {
      quote = c;
    } else if (pi && c == '?' && i + 1 < src.size() && src[i + 1] == '>') {
      return i;
    } else if (!pi && c == '>') {
      return i;
    }
  }
  return std::string::npos;
}

void AppendAttributes(std::string& out, pugi::xml_node n) {
  for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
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
void CanonicalTag(std::string& out, pugi::xml_node n) {
  out.clear();
  switch (n.type()) {
    case pugi::node_element:
      out += '<';
      out += n.name();
      AppendAttributes(out, n);
      break;
    case pugi::node_declaration:
      out += "<?xml";
      AppendAttributes(out, n);
      break;
    case pugi::node_pi:
      out += "<?";
      out += n.name();
      if (*n.value()) {
        out += ' ';
        out += n.value();
      }
      break;
    case pugi::node_doctype:
      out += "<!DOCTYPE ";
      out += n.value();
      break;
    default:
      break;
  }
}

// Offset of the '<' that starts a node of the parsed text, or npos.
size_t TagStart(const std::string& src, pugi::xml_node n) {
  ptrdiff_t off = n.offset_debug();
  if (off < 0 || size_t(off) > src.size()) return std::string::npos;
  size_t o = size_t(off);
  size_t back;
  switch (n.type()) {
    case pugi::node_element: back = 1; break;
    case pugi::node_declaration:
    case pugi::node_pi: back = 2; break;
    case pugi::node_comment: back = 4; break;
    case pugi::node_cdata: back = 9; break;
    case pugi::node_doctype:
      while (o > 0 && src[o] != '<') --o;
      return src[o] == '<' ? o : std::string::npos;
    default: return std::string::npos;
  }
  if (o < back || src[o - back] != '<') return std::string::npos;
  return o - back;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Store

TXMLStore::TXMLStore() = default;

std::shared_ptr<TXMLStore> TXMLStore::CreateEmpty() {
  auto store = std::make_shared<TXMLStore>();
  store->Limbo = store->Doc.append_child(pugi::node_element);
  store->Limbo.set_name("holder");
  pugi::xml_node decl = store->Doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  store->Doc.append_child(pugi::node_pcdata).set_value(store->Newline.c_str());
  return store;
}

std::shared_ptr<TXMLStore> TXMLStore::Parse(std::string text, const String& url) {
  auto store = std::make_shared<TXMLStore>();

  // Encoding: a UTF-8 byte order mark, else the declaration decides.
  if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
      static_cast<unsigned char>(text[2]) == 0xBF) {
    store->Bom = true;
    text.erase(0, 3);
  } else if (text.size() >= 2 && (text[0] == 0 || text[1] == 0 ||
                                  (static_cast<unsigned char>(text[0]) == 0xFE && static_cast<unsigned char>(text[1]) == 0xFF) ||
                                  (static_cast<unsigned char>(text[0]) == 0xFF && static_cast<unsigned char>(text[1]) == 0xFE))) {
    ParseFail(text, 0, url, "Unsupported encoding (UTF-16 or UTF-32); the file must be UTF-8 or ISO-8859-1");
  }
  std::string declared = DeclaredEncodingOf(text);
  TXMLEncoding enc;
  if (!EncodingFromName(declared, enc)) ParseFail(text, 0, url, "Unsupported encoding \"" + declared + "\"");
  if (store->Bom && enc != TXMLEncoding::Utf8)
    ParseFail(text, 0, url, "The byte order mark does not match the encoding \"" + declared + "\"");
  if (enc == TXMLEncoding::Latin1 || enc == TXMLEncoding::Cp1252) text = SingleByteToUtf8(text, enc);
  const char* what = nullptr;
  size_t bad = FindInvalidUtf8(text, what);
  if (bad != std::string::npos) ParseFail(text, bad, url, what);
  if (text.find("\r\n") != std::string::npos) store->Newline = "\r\n";

  const unsigned flags = (pugi::parse_full | pugi::parse_ws_pcdata) &
                         ~(pugi::parse_eol | pugi::parse_escapes | pugi::parse_wconv_attribute);
  pugi::xml_parse_result r = store->Doc.load_buffer(text.data(), text.size(), flags, pugi::encoding_utf8);
  if (r.status == pugi::status_out_of_memory) throw std::bad_alloc();
  if (r.status != pugi::status_ok && r.status != pugi::status_no_document_element)
    ParseFail(text, size_t(r.offset), url, r.description());

  // The top level: white space between the nodes is kept as hidden text; anything else there
  // is an error, and so is a second document element.
  int elements = 0;
  for (pugi::xml_node c = store->Doc.first_child(); c; c = c.next_sibling()) {
    size_t p = TagStart(text, c);
    if (p == std::string::npos) continue;
    size_t q = p;
    while (q > 0 && IsWs(text[q - 1])) --q;
    if (q > 0 && text[q - 1] != '>') ParseFail(text, q - 1, url, "Text is not allowed outside the document element");
    if (c.type() == pugi::node_element && ++elements > 1) ParseFail(text, p, url, "Only one top level element is allowed");
    if (q < p) store->Doc.insert_child_before(pugi::node_pcdata, c).set_value(text.substr(q, p - q).c_str());
  }
  {
    size_t q = text.size();
    while (q > 0 && IsWs(text[q - 1])) --q;
    if (q > 0 && text[q - 1] != '>') ParseFail(text, q - 1, url, "Text is not allowed outside the document element");
    if (q < text.size()) store->Doc.append_child(pugi::node_pcdata).set_value(text.substr(q).c_str());
  }

  // Tags whose spelling the plain form would change, and elements written as <a></a>.
  std::string canon;
  pugi::xml_node root = store->Doc;
  pugi::xml_node n = root.first_child();
  while (n) {
    pugi::xml_node_type t = n.type();
    if (t == pugi::node_element || t == pugi::node_declaration || t == pugi::node_pi || t == pugi::node_doctype) {
      size_t p = TagStart(text, n);
      if (p != std::string::npos) {
        size_t e = std::string::npos;
        size_t rawEnd = std::string::npos;
        if (t == pugi::node_element) {
          e = ScanTagEnd(text, p + 1, false);
          if (e != std::string::npos) {
            bool selfClosed = text[e - 1] == '/';
            rawEnd = selfClosed ? e - 1 : e;
            if (!selfClosed && !n.first_child()) store->OpenCloseEmpty.insert(n.internal_object());
          }
        } else if (t == pugi::node_doctype) {
          size_t v = size_t(n.offset_debug()) + std::strlen(n.value());
          e = text.find('>', v);
          rawEnd = e;
        } else {
          e = t == pugi::node_declaration ? ScanTagEnd(text, p + 2, false) : std::string::npos;
          // ScanTagEnd finds the '>' of "?>" for a declaration; a processing instruction ends
          // at the first "?>".
          if (t == pugi::node_declaration) rawEnd = (e != std::string::npos && text[e - 1] == '?') ? e - 1 : std::string::npos;
          else rawEnd = ScanTagEnd(text, p + 2, true);
        }
        if (rawEnd != std::string::npos) {
          CanonicalTag(canon, n);
          if (canon.size() != rawEnd - p || text.compare(p, rawEnd - p, canon) != 0)
            store->RawTags.emplace(n.internal_object(), text.substr(p, rawEnd - p));
        }
      }
    }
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

  store->Limbo = store->Doc.prepend_child(pugi::node_element);
  store->Limbo.set_name("holder");
  return store;
}

bool TXMLStore::IsVisible(pugi::xml_node child) const {
  if (child == Limbo) return false;
  if (child.type() == pugi::node_pcdata) {
    if (child.parent().type() == pugi::node_document) return false;
    if ((child.previous_sibling() || child.next_sibling()) && XMLText::IsBlank(child.value())) return false;
  }
  return true;
}

const std::vector<pugi::xml_node_struct*>& TXMLStore::Children(pugi::xml_node parent) {
  if (FCacheVersion != Version) {
    FChildCache.clear();
    FCacheVersion = Version;
  }
  auto it = FChildCache.find(parent.internal_object());
  if (it != FChildCache.end()) return it->second;
  if (FChildCache.size() >= 4096) FChildCache.clear();
  auto& list = FChildCache[parent.internal_object()];
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    if (IsVisible(c)) list.push_back(c.internal_object());
  return list;
}

pugi::xml_node TXMLStore::DocumentElement() const {
  for (pugi::xml_node c = Doc.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && c != Limbo) return c;
  return {};
}

pugi::xml_node TXMLStore::ModelParent(pugi::xml_node n) const {
  pugi::xml_node p = n.parent();
  if (!p || p == Limbo) return {};
  return p;
}

void TXMLStore::Detach(pugi::xml_node n) {
  pugi::xml_node parent = n.parent();
  if (!parent || parent == Limbo) return;
  pugi::xml_node prev = n.previous_sibling();
  bool tidy = n.type() != pugi::node_pcdata && prev && prev.type() == pugi::node_pcdata && XMLText::IsBlank(prev.value());
  Changed(parent);
  Limbo.append_move(n);
  if (tidy) Limbo.append_move(prev);
  // Indentation left alone in an element whose last child went goes too: <a>\n</a> would
  // otherwise show as a text child.
  if (n.type() != pugi::node_pcdata && parent.type() == pugi::node_element && parent.first_child()) {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
      if (c.type() != pugi::node_pcdata || !XMLText::IsBlank(c.value())) return;
    while (pugi::xml_node c = parent.first_child()) Limbo.append_move(c);
    OpenCloseEmpty.insert(parent.internal_object());
  }
}

void TXMLStore::InsertBefore(pugi::xml_node parent, pugi::xml_node n, pugi::xml_node ref) {
  if (ModelParent(n)) Detach(n);
  bool isBlock = n.type() == pugi::node_element || n.type() == pugi::node_comment || n.type() == pugi::node_pi;
  auto blank = [](pugi::xml_node x) { return x && x.type() == pugi::node_pcdata && XMLText::IsBlank(x.value()); };
  pugi::xml_node moved;
  if (parent.type() == pugi::node_document) {
    if (ref) {
      moved = parent.insert_move_before(n, ref);
      if (moved && isBlock) parent.insert_child_before(pugi::node_pcdata, ref).set_value(Newline.c_str());
    } else {
      pugi::xml_node last = parent.last_child();
      if (last && last != Limbo && !blank(last)) parent.append_child(pugi::node_pcdata).set_value(Newline.c_str());
      moved = parent.append_move(n);
      if (moved && last && last != Limbo && blank(last)) parent.append_child(pugi::node_pcdata).set_value(Newline.c_str());
    }
  } else if (ref) {
    pugi::xml_node w = ref.previous_sibling();
    std::string indent = isBlock && blank(w) ? w.value() : "";
    moved = parent.insert_move_before(n, ref);
    if (moved && !indent.empty()) parent.insert_child_before(pugi::node_pcdata, ref).set_value(indent.c_str());
  } else {
    pugi::xml_node t = parent.last_child();
    if (isBlock && blank(t)) {
      pugi::xml_node last = t.previous_sibling();
      pugi::xml_node w = last ? last.previous_sibling() : pugi::xml_node();
      std::string indent = blank(w) ? w.value() : (!last ? t.value() : "");
      moved = parent.insert_move_before(n, t);
      if (moved && !indent.empty()) parent.insert_child_before(pugi::node_pcdata, moved).set_value(indent.c_str());
    } else {
      moved = parent.append_move(n);
    }
  }
  if (!moved) throw EXMLDocError("The node cannot be inserted here");
  Changed(parent);
}

pugi::xml_node TXMLStore::NewNode(pugi::xml_node_type type, const std::string& name) {
  pugi::xml_node n = Limbo.append_child(type);
  if (!n) throw EXMLDocError("The node cannot be created");
  if (!name.empty()) n.set_name(name.c_str());
  return n;
}

pugi::xml_node TXMLStore::Clone(pugi::xml_node n, bool deep) {
  pugi::xml_node c;
  if (deep || n.type() != pugi::node_element) {
    c = Limbo.append_copy(n);
  } else {
    c = Limbo.append_child(pugi::node_element);
    if (c) {
      c.set_name(n.name());
      for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) c.append_copy(a);
    }
  }
  if (!c) throw EXMLDocError("The node cannot be cloned");
  if (RawTags.empty() && OpenCloseEmpty.empty()) return c;
  // Carry the recorded spellings over to the copy, walking both trees in step.
  pugi::xml_node s = n, d = c;
  for (;;) {
    auto raw = RawTags.find(s.internal_object());
    if (raw != RawTags.end()) {
      std::string copy = raw->second;
      RawTags.emplace(d.internal_object(), std::move(copy));
    }
    if (OpenCloseEmpty.count(s.internal_object())) OpenCloseEmpty.insert(d.internal_object());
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

void TXMLStore::ClearContent(pugi::xml_node element) {
  while (pugi::xml_node c = element.first_child()) Limbo.append_move(c);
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
  for (pugi::xml_node c = Doc.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_declaration) continue;
    std::string name = XMLText::DecodeAttribute(c.attribute("encoding").value());
    TXMLEncoding enc;
    if (!EncodingFromName(name, enc)) throw EXMLDocError("Unsupported encoding \"" + name + "\"");
    return enc;
  }
  return TXMLEncoding::Utf8;
}

std::string TXMLStore::Serialize(pugi::xml_node top, TXMLEncoding enc) const {
  std::string s;
  TOut out(s, enc);
  auto open = [&](pugi::xml_node n) {
    auto raw = RawTags.find(n.internal_object());
    switch (n.type()) {
      case pugi::node_element:
        if (raw != RawTags.end()) out.Raw(raw->second);
        else {
          out.Raw("<");
          out.Raw(n.name());
          for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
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
        else if (OpenCloseEmpty.count(n.internal_object())) {
          out.Raw("></");
          out.Raw(n.name());
          out.Raw(">");
        } else {
          out.Raw("/>");
        }
        break;
      case pugi::node_pcdata: out.Text(n.value()); break;
      case pugi::node_cdata: {
        out.Raw("<![CDATA[");
        std::string v = n.value();
        for (size_t pos = 0; (pos = v.find("]]>", pos)) != std::string::npos; pos += 15) v.replace(pos, 3, "]]]]><![CDATA[>");
        out.Raw(v);
        out.Raw("]]>");
        break;
      }
      case pugi::node_comment:
        out.Raw("<!--");
        out.Raw(n.value());
        out.Raw("-->");
        break;
      case pugi::node_pi:
      case pugi::node_declaration:
      case pugi::node_doctype: {
        std::string canon;
        if (raw != RawTags.end()) canon = raw->second;
        else CanonicalTag(canon, n);
        out.Raw(canon);
        out.Raw(n.type() == pugi::node_doctype ? ">" : "?>");
        break;
      }
      default: break;
    }
  };
  auto close = [&](pugi::xml_node n) {
    if (n.type() == pugi::node_element && n.first_child()) {
      out.Raw("</");
      out.Raw(n.name());
      out.Raw(">");
    }
  };

  // Iterative walk: no recursion however deep the tree is.
  pugi::xml_node n;
  if (top.type() == pugi::node_document) {
    n = top.first_child();
    while (n == Limbo) n = n.next_sibling();
    if (!n) return s;
  } else {
    n = top;
  }
  for (;;) {
    open(n);
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    for (;;) {
      if (n == top) return s;
      pugi::xml_node next = n.next_sibling();
      while (next && next == Limbo) next = next.next_sibling();
      if (next) {
        n = next;
        break;
      }
      n = n.parent();
      if (n == top || !n) {
        if (n) close(n);
        return s;
      }
      close(n);
    }
  }
}

std::string TXMLStore::SerializeDocument() const {
  TXMLEncoding enc = DeclaredEncoding();
  std::string s = Serialize(Doc, enc);
  if (Bom && enc == TXMLEncoding::Utf8) s.insert(0, "\xEF\xBB\xBF");
  return s;
}
