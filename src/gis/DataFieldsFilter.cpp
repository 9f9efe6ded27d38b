// The filter formula of a record collection: normalising the text, parsing it by recursive
// descent into postfix tokens, and evaluating the postfix program against one record.

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "gis/DataFields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"

namespace {

constexpr char GreaterOrEqual = 14;
constexpr char LessOrEqual = 15;
constexpr char NotEqual = 16;
// Parentheses the user nested deeper than this are refused as a parse error. The parser keeps
// its own stack, so the limit guards no machine stack; and, or and not open parentheses of
// their own (the right operand runs to the end), which are no nesting the user wrote: a flat
// list of terms has no depth.
constexpr int MaxFilterDepth = 256;

const char* const FilterFunctions[] = {"not"};

// Replaces every occurrence of From outside double quotes by To; each replacement appends
// Close to the end of the text.
String ReplaceOutsideQuotes(const String& Text, const String& From, const String& To, const String& Close) {
  String out;
  out.reserve(Text.size());
  bool quoted = false;
  int closes = 0;
  for (size_t i = 0; i < Text.size();) {
    if (!quoted && Text.compare(i, From.size(), From) == 0) {
      out += To;
      i += From.size();
      ++closes;
      continue;
    }
    if (Text[i] == '"') quoted = !quoted;
    out += Text[i++];
  }
  for (int i = 0; i < closes; ++i) out += Close;
  return out;
}

// Characters that make up names and constants; every byte of a multi-byte character counts
// as one, so names may hold any letter. The tilde and DEL stand alone.
bool IsWordChar(unsigned char C) {
  if (C >= 128) return true;
  if (C >= '0' && C <= '9') return true;
  if ((C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z')) return true;
  switch (C) {
    case ' ': case '!': case '"': case '#': case '$': case '%': case '\'': case ',': case '.': case '?':
    case '@': case '_':
      return true;
    default:
      return false;
  }
}

bool IsOperatorChar(char C) {
  switch (C) {
    case GreaterOrEqual: case LessOrEqual: case NotEqual: case '*': case '+': case '-': case '/': case '^':
    case '=': case '<': case '>': case '&': case '|':
      return true;
    default:
      return false;
  }
}

bool IsTermOperator(const String& T) {
  return T.size() == 1 && (T[0] == '*' || T[0] == '/' || T[0] == '>' || T[0] == '<' || T[0] == '=' || T[0] == '&' ||
                           T[0] == '|' || T[0] == GreaterOrEqual || T[0] == LessOrEqual || T[0] == NotEqual);
}

int FunctionIndex(const String& T) {
  for (size_t i = 0; i < std::size(FilterFunctions); ++i)
    if (T == FilterFunctions[i]) return int(i);
  return -1;
}

Variant LogicalOrBitwise(const Variant& A, const Variant& B, bool And) {
  if (A.VarType() == varBoolean || B.VarType() == varBoolean)
    return Variant(And ? (A.AsBoolean() && B.AsBoolean()) : (A.AsBoolean() || B.AsBoolean()));
  const Int64 a = A.AsInt64(), b = B.AsInt64();
  return Variant(And ? (a & b) : (a | b));
}

Variant Power(const Variant& A, const Variant& B) {
  const double a = A.AsDouble(), b = B.AsDouble();
  if (a == std::floor(a)) return Variant(std::pow(std::floor(a), double(Int64(b))));
  return Variant(std::pow(a, b));
}

}  // namespace

TSVOFilter::TSVOFilter() = default;
TSVOFilter::~TSVOFilter() = default;

namespace {

// The first steps of normalising: lower case, comments in braces (from the first "{" to the
// last "}") gone, line breaks of any kind as spaces.
String FilterTextWithoutComments(const String& Text) {
  String t = AnsiLowerCase(Text);
  const size_t open = t.find('{'), close = t.rfind('}');
  if (open != String::npos && close != String::npos && open < close) t.erase(open, close - open + 1);
  t = StringReplace(t, "\r\n", " ", rfReplaceAll);
  for (char& c : t)
    if (c == '\r' || c == '\n') c = ' ';
  return t;
}

// Where the parentheses the user wrote first go deeper than MaxFilterDepth; npos when they
// never do. Quoted ones count too: the quotes go before parsing.
size_t TooDeepAt(const String& Text) {
  int depth = 0;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == '(' && ++depth > MaxFilterDepth) return i;
    if (Text[i] == ')') --depth;
  }
  return String::npos;
}

}  // namespace

String TSVOFilter::Normalize(const String& Text) {
  String t = FilterTextWithoutComments(Text);
  // Word operators become symbols; the right operand of and, or and not runs to the end.
  t = ReplaceOutsideQuotes(t, " or ", " |( ", ")");
  t = ReplaceOutsideQuotes(t, " or(", " |(", "");
  t = ReplaceOutsideQuotes(t, " and ", " &( ", ")");
  t = ReplaceOutsideQuotes(t, " and(", " &(", "");
  t = ReplaceOutsideQuotes(t, " not ", " not(", ")");
  t = ReplaceOutsideQuotes(t, " >= ", String(1, GreaterOrEqual), "");
  t = ReplaceOutsideQuotes(t, ">=", String(1, GreaterOrEqual), "");
  t = ReplaceOutsideQuotes(t, " <= ", String(1, LessOrEqual), "");
  t = ReplaceOutsideQuotes(t, "<=", String(1, LessOrEqual), "");
  t = ReplaceOutsideQuotes(t, " <> ", String(1, NotEqual), "");
  t = ReplaceOutsideQuotes(t, "<>", String(1, NotEqual), "");
  t.erase(std::remove(t.begin(), t.end(), '"'), t.end());
  return Trim(t);
}

void TSVOFilter::Compile(const String& Text) {
  FCompiled = false;
  FTokens.clear();
  FProgram.clear();
  if (Text.empty()) return;
  const String plain = FilterTextWithoutComments(Text);
  const size_t deep = TooDeepAt(plain);
  if (deep != String::npos) throw Exception(plain.substr(0, deep + 1) + "\n\r formula nested too deeply");
  FSource = Normalize(Text);
  if (FSource.empty()) return;
  FPos = 0;
  NextToken();
  Parse();
  if (FPos < FSource.size()) ParseError("parsing stopped here");
  if (!FToken.empty()) ParseError("can not be parsed");
  for (const String& token : FTokens) {
    TPostfixItem item;
    const int function = FunctionIndex(token);
    if (function >= 0)
      item.Code = uint16_t(256 + function);
    else if (std::any_of(token.begin(), token.end(), IsOperatorChar))
      item.Code = uint16_t(static_cast<unsigned char>(token[std::find_if(token.begin(), token.end(), IsOperatorChar) -
                                                          token.begin()]));
    else
      item.Operand = token;
    FProgram.push_back(std::move(item));
  }
  FCompiled = true;
}

void TSVOFilter::NextToken() {
  FToken.clear();
  while (FPos < FSource.size()) {
    const auto c = static_cast<unsigned char>(FSource[FPos]);
    if (!IsWordChar(c)) {
      FToken.assign(1, char(c));
      ++FPos;
      return;
    }
    const size_t start = FPos;
    while (FPos < FSource.size() && IsWordChar(static_cast<unsigned char>(FSource[FPos]))) ++FPos;
    // Blanks around a name or constant are not part of it; a run of blanks alone is no token.
    FToken = Trim(FSource.substr(start, FPos - start));
    if (!FToken.empty()) return;
  }
}

void TSVOFilter::Emit(const String& Token) { FTokens.push_back(Token); }

void TSVOFilter::ParseError(const String& Message) const {
  throw Exception(FSource.substr(0, std::min(FPos, FSource.size())) + "\n\r " + Message);
}

// The grammar, by recursive descent in its description, run on a stack of our own so that a
// long formula (a thousand terms joined by or, each opening a parenthesis) costs memory, not
// machine stack:
//   Expression: ["+" | "-" (emits "0") | Term] {("+" | "-") Term}
//   Term:       Factor {op [sign (emits "0")] Factor}, op one of * / > < = & | >= <= <>
//   Factor:     [not "("] (operand | "(" Expression ")") {"^" Factor}
// Each frame is one rule being parsed with the step it has reached; a rule that needs another
// pushes it and carries on at its next step when that one is done.
void TSVOFilter::Parse() {
  enum TRule { ruExpression, ruTerm, ruFactor };
  struct TFrame {
    explicit TFrame(TRule ARule) : Rule(ARule) {}
    TRule Rule;
    int Step = 0;
    String Op, Sign, Function;
  };
  std::vector<TFrame> stack;
  stack.emplace_back(ruExpression);
  auto isSign = [this] { return FToken == "+" || FToken == "-"; };
  while (!stack.empty()) {
    // Copied out: pushing a frame may move the others.
    TFrame f = std::move(stack.back());
    stack.pop_back();
    auto resume = [&stack, &f](int Step) {
      f.Step = Step;
      stack.push_back(std::move(f));
    };
    auto call = [&stack](TRule Rule) { stack.emplace_back(Rule); };
    switch (f.Rule) {
      case ruExpression:
        switch (f.Step) {
          case 0:  // a leading sign applies to 0
            if (isSign()) {
              Emit("0");
              resume(1);
            } else {
              resume(1);
              call(ruTerm);
            }
            break;
          case 1:  // after a term
            if (isSign()) {
              f.Op = FToken;
              NextToken();
              resume(2);
              call(ruTerm);
            }
            break;
          case 2:
            Emit(f.Op);
            resume(1);
            break;
        }
        break;
      case ruTerm:
        switch (f.Step) {
          case 0:
            resume(1);
            call(ruFactor);
            break;
          case 1:  // after a factor
            if (IsTermOperator(FToken)) {
              f.Op = FToken;
              NextToken();
              if (isSign()) {
                f.Sign = FToken;
                Emit("0");
                NextToken();
              }
              resume(2);
              call(ruFactor);
            }
            break;
          case 2:
            if (!f.Sign.empty()) Emit(f.Sign);
            f.Sign.clear();
            Emit(f.Op);
            resume(1);
            break;
        }
        break;
      case ruFactor:
        switch (f.Step) {
          case 0:
            if (FunctionIndex(FToken) >= 0) {
              f.Function = FToken;
              NextToken();
              if (FToken != "(") ParseError("\"(\" expected but \"" + FToken + "\" found");
            }
            if (FToken != "(") {
              if (FToken.empty()) ParseError("operand expected but nothing found");
              Emit(FToken);
              NextToken();
              resume(2);
            } else {
              NextToken();
              resume(1);
              call(ruExpression);
            }
            break;
          case 1:  // after a parenthesised expression
            if (FToken != ")") ParseError("\")\" expected but \"" + FToken + "\" found");
            NextToken();
            if (!f.Function.empty()) {
              Emit("0");
              Emit(f.Function);
            }
            resume(2);
            break;
          case 2:  // "^" binds to the right: its factor takes the powers after it
            if (FToken == "^") {
              NextToken();
              resume(3);
              call(ruFactor);
            }
            break;
          case 3:
            Emit("^");
            resume(2);
            break;
        }
        break;
    }
  }
}

bool TSVOFilter::Evaluate(TSVODataRecord* Record) {
  if (!FCompiled) throw Exception("The formula list has an error.");
  TSVORecords* records = Record ? Record->Owner() : nullptr;
  // A value on the stack: a constant keeps its text so that a comparison can take it as a
  // field name.
  struct TValue {
    Variant Value;
    bool Constant = false;
  };
  std::vector<TValue> stack;
  stack.reserve(FProgram.size());
  for (const TPostfixItem& item : FProgram) {
    if (item.Code == 0) {
      stack.push_back({Variant(item.Operand), true});
      continue;
    }
    if (stack.size() < 2) throw Exception("The formula list has an error.");
    TValue right = std::move(stack.back());
    stack.pop_back();
    TValue left = std::move(stack.back());
    stack.pop_back();
    Variant result;
    switch (item.Code) {
      case '=': case '<': case '>': case GreaterOrEqual: case LessOrEqual: case NotEqual: {
        // The left operand names a field of the record; a name no field has compares false.
        TSVODataField* field = records ? records->Fields()->FieldByName(Trim(left.Value.AsString())) : nullptr;
        if (!field) {
          result = Variant(false);
          break;
        }
        const Variant value = records->ValueOf(Record, records->Fields()->IndexOfField(field));
        if (value.IsNull() || value.IsEmpty() || right.Value.IsNull()) {
          const bool bothNull = (value.IsNull() || value.IsEmpty()) && right.Value.IsNull();
          result = Variant(item.Code == NotEqual ? !bothNull : bothNull);
          break;
        }
        int order;
        if (field->DataType() == ftString) {
          const int c = AnsiCompareText(value.AsString(), right.Value.AsString());
          order = (c > 0) - (c < 0);
        } else {
          const TVariantRelationship r = VarCompareValue(value, right.Value);
          order = r == vrEqual ? 0 : r == vrLessThan ? -1 : r == vrGreaterThan ? 1 : 2;
        }
        bool match = false;
        switch (item.Code) {
          case '=': match = order == 0; break;
          case '<': match = order == -1; break;
          case '>': match = order == 1; break;
          case GreaterOrEqual: match = order == 0 || order == 1; break;
          case LessOrEqual: match = order == 0 || order == -1; break;
          case NotEqual: match = order != 0; break;
        }
        result = Variant(match);
        break;
      }
      case '+': result = left.Value + right.Value; break;
      case '-': result = left.Value - right.Value; break;
      case '*': result = left.Value * right.Value; break;
      case '/': result = left.Value / right.Value; break;
      case '&': result = LogicalOrBitwise(left.Value, right.Value, true); break;
      case '|': result = LogicalOrBitwise(left.Value, right.Value, false); break;
      case '^': result = Power(left.Value, right.Value); break;
      default:
        if (item.Code == 256) {  // not: applied to its argument and 0
          result = Variant(!left.Value.AsBoolean());
          break;
        }
        throw Exception("The formula list has an error.");
    }
    stack.push_back({std::move(result), false});
  }
  if (stack.size() != 1) throw Exception("The formula list has an error.");
  return stack.back().Value.AsDouble() != 0;
}
