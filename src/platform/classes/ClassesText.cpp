// The text form of components: the parser and the conversions between the binary and the
// text form.

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

namespace {

constexpr Integer MaxTextNesting = 100;

char UpCase(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

bool IsAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  return (UpCase(c) - 'A') + 10;
}


// A float as the text form writes it: whole numbers keep a ".0".
String TextFormFloatText(double v) {
  String s = bx_classes::FloatText(v);
  if (std::isfinite(v) && s.find('.') == String::npos && s.find('E') == String::npos) s += ".0";
  return s;
}

// Exact decimal text to currency (scaled by 10000); false when out of range or not plain
// decimal. More than four decimals are rounded half away from zero.
bool DecimalToScaled(const String& text, Int64& out) {
  size_t i = 0;
  bool neg = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) neg = text[i++] == '-';
  __int128 v = 0;
  int frac = -1;
  bool any = false, roundUp = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == '.' && frac < 0) {
      frac = 0;
      continue;
    }
    if (!IsDigit(c)) return false;
    any = true;
    if (frac >= 4) {
      if (frac == 4) roundUp = c >= '5';
      ++frac;
      continue;
    }
    v = v * 10 + (c - '0');
    if (frac >= 0) ++frac;
    if (v > (__int128(1) << 70)) return false;
  }
  if (!any) return false;
  for (int k = frac < 0 ? 0 : frac; k < 4; ++k) v *= 10;
  if (roundUp) ++v;
  if (neg) v = -v;
  if (v > INT64_MAX || v < INT64_MIN) return false;
  out = Int64(v);
  return true;
}

// ---- binary -> text -----------------------------------------------------------------------

class TBinaryToText {
public:
  TBinaryToText(TStream& in, TStream& out) : FReader(&in), FOut(out) {}

  void Run() {
    FReader.ReadSignature();
    ConvertObject(String());
  }

private:
  void Line(const String& s) {
    FOut.WriteBytes(s);
    FOut.WriteBytes("\r\n");
  }
  void Enter() {
    if (++FDepth > MaxTextNesting) FReader.Error("Stream nesting too deep");
  }

  void ConvertObject(const String& indent) {
    Enter();
    TFilerFlags flags;
    Integer pos = 0;
    FReader.ReadPrefix(flags, pos);
    String cls = FReader.ReadStr();
    String name = FReader.ReadStr();
    CheckName(cls, false);
    if (!name.empty()) CheckName(name, false);
    String head = indent;
    head += flags.Contains(ffInherited) ? "inherited " : flags.Contains(ffInline) ? "inline " : "object ";
    if (!name.empty()) head += name + ": ";
    head += cls;
    if (flags.Contains(ffChildPos)) head += " [" + std::to_string(pos) + "]";
    Line(head);
    while (!FReader.EndOfList()) ConvertProperty(indent + "  ");
    FReader.ReadListEnd();
    while (!FReader.EndOfList()) ConvertObject(indent + "  ");
    FReader.ReadListEnd();
    Line(indent + "end");
    --FDepth;
  }

  // Names in the text form must read back as the same symbols: class and component names
  // and set elements are one symbol, property names and identifiers may be dotted paths.
  void CheckName(const String& name, bool dotted) {
    bool ok = !name.empty();
    size_t start = 0;
    while (ok) {
      size_t dot = name.find('.', start);
      String seg = name.substr(start, dot == String::npos ? String::npos : dot - start);
      ok = !seg.empty() && IsAlpha(seg[0]);
      for (char c : seg) ok = ok && (IsAlpha(c) || IsDigit(c));
      if (dot == String::npos) break;
      ok = ok && dotted;
      start = dot + 1;
    }
    if (!ok) FReader.Error("Invalid name in stream: '" + name + "'");
  }

  void ConvertProperty(const String& indent) {
    String name = FReader.ReadStr();
    CheckName(name, true);
    String text = indent + name + " = ";
    ConvertValue(indent, text);
    Line(text);
  }

  // Appends the value to `line`; values spanning lines flush the finished lines.
  void ConvertValue(const String& indent, String& line) {
    Enter();
    TValueType v = FReader.NextValue();
    switch (v) {
      case vaList: {
        FReader.ReadValue();
        line += "(";
        while (!FReader.EndOfList()) {
          Line(line);
          line = indent + "  ";
          ConvertValue(indent + "  ", line);
        }
        FReader.ReadListEnd();
        line += ")";
        break;
      }
      case vaInt8:
      case vaInt16:
      case vaInt32:
      case vaInt64:
        line += std::to_string(FReader.ReadInt64());
        break;
      case vaExtended:
      case vaDouble:
        line += TextFormFloatText(FReader.ReadFloat());
        break;
      case vaSingle:
        line += TextFormFloatText(FReader.ReadSingle()) + "s";
        break;
      case vaCurrency:
        line += CurrToStr(Currency::FromRaw(FReader.ReadCurrency())) + "c";
        break;
      case vaDate:
        line += TextFormFloatText(FReader.ReadDate()) + "d";
        break;
      case vaString:
      case vaLString:
      case vaWString:
      case vaUTF8String:
        ConvertString(indent, FReader.ReadString(), line);
        break;
      case vaIdent: {
        String id = FReader.ReadIdent();
        CheckName(id, true);
        line += id;
        break;
      }
      case vaFalse:
      case vaTrue:
      case vaNil:
      case vaNull:
        line += FReader.ReadIdent();
        break;
      case vaBinary: {
        FReader.ReadValue();
        TStream& in = *FReader.Stream();
        Integer count = in.ReadInteger();
        if (count < 0 || count > in.Remaining()) FReader.Error("Invalid binary value length");
        String bytes = in.ReadBytes(count);
        static const char hex[] = "0123456789ABCDEF";
        line += "{";
        for (size_t i = 0; i < bytes.size(); i += 32) {
          Line(line);
          line = indent + "  ";
          for (size_t k = i; k < bytes.size() && k < i + 32; ++k) {
            unsigned char b = static_cast<unsigned char>(bytes[k]);
            line += hex[b >> 4];
            line += hex[b & 15];
          }
        }
        line += "}";
        break;
      }
      case vaSet: {
        FReader.ReadValue();
        line += "[";
        bool first = true;
        for (;;) {
          String n = FReader.ReadStr();
          if (n.empty()) break;
          CheckName(n, false);
          if (!first) line += ", ";
          line += n;
          first = false;
        }
        line += "]";
        break;
      }
      case vaCollection: {
        FReader.ReadValue();
        line += "<";
        while (!FReader.EndOfList()) {
          Line(line);
          line = indent + "  item";
          TValueType n = FReader.NextValue();
          if (n == vaInt8 || n == vaInt16 || n == vaInt32)
            line += " [" + std::to_string(FReader.ReadInteger()) + "]";
          Line(line);
          FReader.ReadListBegin();
          while (!FReader.EndOfList()) ConvertProperty(indent + "    ");
          FReader.ReadListEnd();
          line = indent + "  end";
        }
        FReader.ReadListEnd();
        line += ">";
        break;
      }
      default:
        FReader.Error("Invalid stream format");
    }
    --FDepth;
  }

  // 'printable' runs and #<code point> for everything else, broken into lines of about
  // 64 characters joined by " +".
  void ConvertString(const String& indent, const String& s, String& line) {
    if (s.empty()) {
      line += "''";
      return;
    }
    size_t i = 0;
    Integer count = 0;
    bool quoted = false;
    while (i < s.size()) {
      if (count >= 64) {
        if (quoted) line += "'";
        quoted = false;
        line += " +";
        Line(line);
        line = indent + "  ";
        count = 0;
      }
      char32_t c = Utf8DecodeReplacing(s, i);
      if (c >= 32 && c < 127) {
        if (!quoted) line += "'";
        quoted = true;
        line += char(c);
        if (c == '\'') line += '\'';
      } else {
        if (quoted) line += "'";
        quoted = false;
        line += '#';
        line += std::to_string(unsigned(c));
      }
      ++count;
    }
    if (quoted) line += "'";
  }

  TReader FReader;
  TStream& FOut;
  Integer FDepth = 0;
};

// ---- text -> binary -----------------------------------------------------------------------

class TTextToBinary {
public:
  TTextToBinary(TStream& in, TStream& out) : FParser(&in), FWriter(&out) {}

  // Objects, lists and collections are frames on a stack of the converter's own, not calls,
  // so that the nesting of a text never costs the program's stack; the nesting limit holds as
  // it always did.
  void Run() {
    FWriter.WriteSignature();
    BeginObject();
    while (!FFrames.empty()) Step();
  }

private:
  enum class TFrameKind { Object, List, Collection };
  struct TFrame {
    TFrameKind Kind;
    bool Children = false;   // an object past its properties
    bool InItem = false;     // a collection inside an item's properties
    Integer ListDepth = 0;   // a collection: the list depth around it
  };

  // A value or frame about to open at the depth of the frames plus one.
  void Enter() {
    if (Integer(FFrames.size()) + 1 > MaxTextNesting) FParser.Error("Nesting too deep");
  }

  bool AtObject() const {
    return FParser.Token() == toSymbol &&
           (FParser.TokenSymbolIs("object") || FParser.TokenSymbolIs("inherited") ||
            FParser.TokenSymbolIs("inline"));
  }

  // Reads an object's header and opens its frame.
  void BeginObject() {
    Enter();
    if (!AtObject()) FParser.Error("Object expected");
    TFilerFlags flags;
    if (FParser.TokenSymbolIs("inherited"))
      flags.Include(ffInherited);
    else if (FParser.TokenSymbolIs("inline"))
      flags.Include(ffInline);
    FParser.NextToken();
    FParser.CheckToken(toSymbol);
    String name, cls = FParser.TokenString();
    FParser.NextToken();
    if (FParser.Token() == ':') {
      FParser.NextToken();
      FParser.CheckToken(toSymbol);
      name = cls;
      cls = FParser.TokenString();
      FParser.NextToken();
    }
    Integer pos = 0;
    if (FParser.Token() == '[') {
      FParser.NextToken();
      FParser.CheckToken(toInteger);
      Int64 p = FParser.TokenInt();
      if (p < INT32_MIN || p > INT32_MAX) FParser.Error("Invalid integer");
      pos = Integer(p);
      flags.Include(ffChildPos);
      FParser.NextToken();
      FParser.CheckToken(']');
      FParser.NextToken();
    }
    // Without flags the length byte of the class name comes first, where 0xF0 and above
    // would read as flags.
    if (flags.Empty() && cls.size() >= 0xF0) FParser.Error("Class name too long: '" + cls + "'");
    FWriter.WritePrefix(flags, pos);
    WriteName(cls);
    WriteName(name);
    FFrames.push_back({TFrameKind::Object});
  }

  // One step of the innermost frame: a property, a child object, a list element, an item, or
  // the end of the frame.
  void Step() {
    TFrame& f = FFrames.back();
    switch (f.Kind) {
      case TFrameKind::Object:
        if (!f.Children) {
          if (!AtObject() && !FParser.TokenSymbolIs("end")) {
            ConvertProperty();
            return;
          }
          FWriter.WriteListEnd();
          f.Children = true;
        }
        if (AtObject()) {
          BeginObject();
          return;
        }
        FWriter.WriteListEnd();
        FParser.CheckTokenSymbol("end");
        FParser.NextToken();
        FFrames.pop_back();
        return;
      case TFrameKind::List:
        if (FParser.Token() == ')') {
          --FListDepth;
          FParser.NextToken();
          FWriter.WriteListEnd();
          FFrames.pop_back();
          return;
        }
        if (FParser.Token() == toEOF) FParser.Error("')' expected");
        ConvertValue();
        return;
      case TFrameKind::Collection:
        if (f.InItem) {
          if (!FParser.TokenSymbolIs("end")) {
            ConvertProperty();
            return;
          }
          FWriter.WriteListEnd();
          FParser.NextToken();
          f.InItem = false;
          return;
        }
        if (FParser.Token() == '>') {
          FWriter.WriteListEnd();
          FParser.NextToken();
          FListDepth = f.ListDepth;
          FFrames.pop_back();
          return;
        }
        FParser.CheckTokenSymbol("item");
        FParser.NextToken();
        if (FParser.Token() == '[') {
          FParser.NextToken();
          FParser.CheckToken(toInteger);
          Int64 order = FParser.TokenInt();
          if (order < INT32_MIN || order > INT32_MAX) FParser.Error("Invalid integer");
          FWriter.WriteInteger(order);
          FParser.NextToken();
          FParser.CheckToken(']');
          FParser.NextToken();
        }
        FWriter.WriteListBegin();
        f.InItem = true;
        return;
    }
  }

  void WriteName(const String& s) {
    if (s.size() > 255) FParser.Error("Identifier too long");
    FWriter.WriteStr(s);
  }

  // A symbol possibly followed by ".symbol" parts.
  String DottedSymbol() {
    FParser.CheckToken(toSymbol);
    String s = FParser.TokenString();
    while (FParser.NextToken() == '.') {
      FParser.NextToken();
      FParser.CheckToken(toSymbol);
      s += "." + FParser.TokenString();
    }
    return s;
  }

  void ConvertProperty() {
    String name = DottedSymbol();
    FParser.CheckToken('=');
    FParser.NextToken();
    WriteName(name);
    ConvertValue();
  }

  // A value: written at once, or, for a list or a collection, its frame opened.
  void ConvertValue() {
    Enter();
    switch (FParser.Token()) {
      case toString:
      case toWString: {
        String s = FParser.TokenString();
        while (FParser.NextToken() == '+') {
          FParser.NextToken();
          if (FParser.Token() != toString && FParser.Token() != toWString)
            FParser.Error("String expected");
          s += FParser.TokenString();
        }
        FWriter.WriteString(s);
        break;
      }
      case toInteger:
        FWriter.WriteInteger(FParser.TokenInt());
        FParser.NextToken();
        break;
      case toFloat: {
        double v = FParser.TokenFloat();
        switch (FParser.FloatType()) {
          case 's':
            if (std::isinf(float(v))) FParser.Error("Single value out of range");
            FWriter.WriteSingle(float(v));
            break;
          case 'c': {
            Int64 scaled = 0;
            if (!DecimalToScaled(FParser.TokenString(), scaled)) {
              if (!(std::fabs(v) * 10000.0 < 9.2e18)) FParser.Error("Invalid currency value");
              scaled = Int64(std::llround(v * 10000.0));
            }
            FWriter.WriteCurrency(scaled);
            break;
          }
          case 'd':
            FWriter.WriteDate(v);
            break;
          default:
            FWriter.WriteFloat(v);
        }
        FParser.NextToken();
        break;
      }
      case toSymbol: {
        if (WriteNonFinite(false)) break;
        String id = DottedSymbol();
        if (id.size() > 255) FParser.Error("Identifier too long");
        // Inside a list the byte of Null is the end of the list: there it is kept by name.
        if (FListDepth > 0 && SameText(id, "Null")) {
          FWriter.WriteValue(vaIdent);
          FWriter.WriteStr(id);
        } else {
          FWriter.WriteIdent(id);
        }
        break;
      }
      case '-':
        FParser.NextToken();
        if (!WriteNonFinite(true)) FParser.Error("Number expected");
        break;
      case '[': {
        FParser.NextToken();
        FWriter.WriteValue(vaSet);
        if (FParser.Token() != ']') {
          for (;;) {
            FParser.CheckToken(toSymbol);
            if (FParser.TokenString().size() > 255) FParser.Error("Identifier too long");
            FWriter.WriteStr(FParser.TokenString());
            if (FParser.NextToken() == ']') break;
            FParser.CheckToken(',');
            FParser.NextToken();
          }
        }
        FWriter.WriteStr(String());
        FParser.NextToken();
        break;
      }
      case '(':
        FParser.NextToken();
        FWriter.WriteListBegin();
        ++FListDepth;
        FFrames.push_back({TFrameKind::List});
        break;
      case '{': {
        String bytes = FParser.HexToBinary();
        if (bytes.size() > size_t(INT32_MAX)) FParser.Error("Invalid binary value");
        FWriter.WriteValue(vaBinary);
        FWriter.Stream()->WriteInteger(Integer(bytes.size()));
        FWriter.Stream()->WriteBytes(bytes);
        break;
      }
      case '<': {
        TFrame f{TFrameKind::Collection};
        f.ListDepth = FListDepth;
        FListDepth = 0;  // the properties of an item are no list elements
        FParser.NextToken();
        FWriter.WriteValue(vaCollection);
        FFrames.push_back(f);
        break;
      }
      default:
        FParser.Error("Invalid property value");
    }
  }

  // NAN, INF and -INF, with the suffix "s" of a single or "d" of a date as the numbers have
  // it: the one spelling of the values without digits. False (nothing read) for another symbol.
  bool WriteNonFinite(bool negative) {
    if (FParser.Token() != toSymbol) return false;
    const String& t = FParser.TokenString();
    const String word = t.size() == 4 ? t.substr(0, 3) : t;
    const char suffix = t.size() == 4 ? char(t[3] | 0x20) : 0;
    if (t.size() < 3 || t.size() > 4 || (suffix && suffix != 's' && suffix != 'd')) return false;
    double v;
    if (SameText(word, "INF"))
      v = negative ? -HUGE_VAL : HUGE_VAL;
    else if (SameText(word, "NAN") && !negative)
      v = std::nan("");
    else
      return false;
    if (suffix == 's')
      FWriter.WriteSingle(float(v));
    else if (suffix == 'd')
      FWriter.WriteDate(v);
    else
      FWriter.WriteFloat(v);
    FParser.NextToken();
    return true;
  }

  TParser FParser;
  TWriter FWriter;
  std::vector<TFrame> FFrames;
  Integer FListDepth = 0;
};

}  // namespace

void ObjectBinaryToText(TStream& Input, TStream& Output) {
  TBinaryToText(Input, Output).Run();
}

void ObjectTextToBinary(TStream& Input, TStream& Output) {
  TTextToBinary(Input, Output).Run();
}

// ---- TParser ------------------------------------------------------------------------------

TParser::TParser(TStream* Stream) {
  Int64 n = Stream->Remaining();
  FText = Stream->ReadBytes(n);
  if (FText.compare(0, 3, "\xEF\xBB\xBF") == 0) FPos = 3;
  NextToken();
}

TParser::TParser(const String& Text) : FText(Text) {
  if (FText.compare(0, 3, "\xEF\xBB\xBF") == 0) FPos = 3;
  NextToken();
}

void TParser::Error(const String& Message) const {
  throw EParserError(Message + " on line " + std::to_string(FLine));
}

void TParser::CheckToken(char T) const {
  if (FToken == T) return;
  switch (T) {
    case toSymbol:
      Error("Identifier expected");
    case toString:
    case toWString:
      Error("String expected");
    case toInteger:
    case toFloat:
      Error("Number expected");
    default:
      Error(String("'") + T + "' expected");
  }
}

void TParser::CheckTokenSymbol(const String& S) const {
  if (!TokenSymbolIs(S)) Error(S + " expected");
}

bool TParser::TokenSymbolIs(const String& S) const {
  return FToken == toSymbol && SameText(FTokenString, S);
}

Int64 TParser::TokenInt() const {
  Int64 v = 0;
  const String& s = FTokenString;
  if (!s.empty() && s[0] == '$') {
    UInt64 u = 0;
    std::from_chars(s.data() + 1, s.data() + s.size(), u, 16);
    return Int64(u);
  }
  if (!s.empty() && s[0] == '-' && s.size() > 1 && s[1] == '$') {
    UInt64 u = 0;
    std::from_chars(s.data() + 2, s.data() + s.size(), u, 16);
    return Int64(UInt64(0) - u);
  }
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

double TParser::TokenFloat() const {
  double v = 0;
  const String& s = FTokenString;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

char TParser::NextToken() {
  const String& t = FText;
  size_t n = t.size();
  while (FPos < n && (t[FPos] == ' ' || t[FPos] == '\t' || t[FPos] == '\r' || t[FPos] == '\n')) {
    if (t[FPos] == '\n') ++FLine;
    ++FPos;
  }
  FTokenString.clear();
  FFloatType = 0;
  if (FPos >= n) return FToken = toEOF;
  char c = t[FPos];
  if (IsAlpha(c)) {
    size_t b = FPos;
    while (FPos < n && (IsAlpha(t[FPos]) || IsDigit(t[FPos]))) ++FPos;
    FTokenString = t.substr(b, FPos - b);
    return FToken = toSymbol;
  }
  if (c == '\'' || c == '#') {
    String s;
    while (FPos < n && (t[FPos] == '\'' || t[FPos] == '#')) {
      if (t[FPos] == '#') {
        ++FPos;
        UInt64 v = 0;
        size_t digits = 0;
        if (FPos < n && t[FPos] == '$') {
          ++FPos;
          while (FPos < n && IsHex(t[FPos])) {
            v = v * 16 + HexValue(t[FPos++]);
            if (v > 0x10FFFF) Error("Invalid string constant");
            ++digits;
          }
        } else {
          while (FPos < n && IsDigit(t[FPos])) {
            v = v * 10 + (t[FPos++] - '0');
            if (v > 0x10FFFF) Error("Invalid string constant");
            ++digits;
          }
        }
        if (digits == 0 || (v >= 0xD800 && v <= 0xDFFF)) Error("Invalid string constant");
        Utf8Append(s, char32_t(v));
      } else {
        ++FPos;
        String run;
        for (;;) {
          if (FPos >= n || t[FPos] == '\r' || t[FPos] == '\n') Error("Unterminated string");
          if (t[FPos] == '\'') {
            if (FPos + 1 < n && t[FPos + 1] == '\'') {
              run += '\'';
              FPos += 2;
              continue;
            }
            ++FPos;
            break;
          }
          run += t[FPos++];
        }
        s += Utf8Repaired(run);  // an invalid byte is one U+FFFD
      }
    }
    FTokenString = s;
    return FToken = toString;
  }
  if (c == '$' || IsDigit(c) || (c == '-' && FPos + 1 < n && (IsDigit(t[FPos + 1]) || t[FPos + 1] == '$'))) {
    size_t b = FPos;
    if (c == '-') ++FPos;
    if (FPos < n && t[FPos] == '$') {
      ++FPos;
      size_t d = FPos;
      while (FPos < n && IsHex(t[FPos])) ++FPos;
      if (FPos == d || FPos - d > 16) Error("Invalid integer");
      FTokenString = t.substr(b, FPos - b);
      return FToken = toInteger;
    }
    while (FPos < n && IsDigit(t[FPos])) ++FPos;
    bool isFloat = false;
    if (FPos + 1 < n && t[FPos] == '.' && IsDigit(t[FPos + 1])) {
      isFloat = true;
      ++FPos;
      while (FPos < n && IsDigit(t[FPos])) ++FPos;
    }
    if (FPos < n && (t[FPos] == 'E' || t[FPos] == 'e')) {
      size_t e = FPos + 1;
      if (e < n && (t[e] == '+' || t[e] == '-')) ++e;
      if (e < n && IsDigit(t[e])) {
        isFloat = true;
        FPos = e;
        while (FPos < n && IsDigit(t[FPos])) ++FPos;
      }
    }
    String num = t.substr(b, FPos - b);
    // from_chars does not take a leading '+' in the exponent's place: drop it.
    size_t plus = num.find("E+");
    if (plus == String::npos) plus = num.find("e+");
    if (plus != String::npos) num.erase(plus + 1, 1);
    if (FPos < n) {
      char suffix = UpCase(t[FPos]);
      if (suffix == 'S' || suffix == 'C' || suffix == 'D') {
        FFloatType = char(suffix - 'A' + 'a');
        isFloat = true;
        ++FPos;
      }
    }
    FTokenString = num;
    if (isFloat) {
      double v = 0;
      auto r = std::from_chars(num.data(), num.data() + num.size(), v);
      if (r.ec != std::errc() || r.ptr != num.data() + num.size()) Error("Invalid floating point value");
      return FToken = toFloat;
    }
    Int64 v = 0;
    auto r = std::from_chars(num.data(), num.data() + num.size(), v);
    if (r.ec != std::errc() || r.ptr != num.data() + num.size()) Error("Invalid integer");
    return FToken = toInteger;
  }
  if (static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) >= 0x80)
    Error("Invalid character");
  ++FPos;
  FTokenString = String(1, c);
  return FToken = c;
}

String TParser::HexToBinary() {
  CheckToken('{');
  String bytes;
  const String& t = FText;
  size_t n = t.size();
  int half = -1;
  for (;;) {
    if (FPos >= n) Error("Invalid binary value");
    char c = t[FPos++];
    if (c == '}') break;
    if (c == ' ' || c == '\t' || c == '\r') continue;
    if (c == '\n') {
      ++FLine;
      continue;
    }
    if (!IsHex(c)) Error("Invalid binary value");
    if (half < 0) {
      half = HexValue(c);
    } else {
      bytes += char(half * 16 + HexValue(c));
      half = -1;
    }
  }
  if (half >= 0) Error("Invalid binary value");
  NextToken();
  return bytes;
}
