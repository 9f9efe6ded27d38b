#include "platform/db/DBFilter.h"

#include <charconv>
#include <cmath>

#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/SysUtils.h"

namespace bx_db {

namespace {

enum TFilterTokenKind { tkfEnd, tkfName, tkfString, tkfNumber, tkfOp, tkfLParen, tkfRParen, tkfComma };

struct TFilterToken {
  TFilterTokenKind Kind = tkfEnd;
  String Text;   // names upper-cased in UpperText
  String UpperText;
  size_t Pos = 0;
};

[[noreturn]] void FilterSyntaxError(const String& AText, size_t APos) {
  throw EDatabaseError("Filter expression incorrectly formatted at position " + IntToStr(Int64(APos) + 1) +
                       ": " + AText);
}

std::vector<TFilterToken> TokenizeFilter(const String& s) {
  std::vector<TFilterToken> tokens;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    TFilterToken t;
    t.Pos = i;
    if (c == '\'') {
      String text;
      ++i;
      for (;;) {
        if (i >= s.size()) FilterSyntaxError(s, t.Pos);
        if (s[i] == '\'') {
          if (i + 1 < s.size() && s[i + 1] == '\'') {
            text += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        text += s[i++];
      }
      t.Kind = tkfString;
      t.Text = text;
    } else if (c == '[') {
      size_t end = s.find(']', i + 1);
      if (end == String::npos) FilterSyntaxError(s, i);
      t.Kind = tkfName;
      t.Text = s.substr(i + 1, end - i - 1);
      i = end + 1;
    } else if (std::isdigit(c) || ((c == '-' || c == '+' || c == '.') && i + 1 < s.size() &&
                                   (std::isdigit(static_cast<unsigned char>(s[i + 1])) || s[i + 1] == '.'))) {
      size_t start = i++;
      while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.' || s[i] == 'e' ||
                              s[i] == 'E' ||
                              ((s[i] == '-' || s[i] == '+') && (s[i - 1] == 'e' || s[i - 1] == 'E'))))
        ++i;
      t.Kind = tkfNumber;
      t.Text = s.substr(start, i - start);
    } else if (std::isalpha(c) || c == '_' || c >= 0x80) {
      size_t start = i;
      while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_' ||
                              static_cast<unsigned char>(s[i]) >= 0x80))
        ++i;
      t.Kind = tkfName;
      t.Text = s.substr(start, i - start);
      t.UpperText = UpperCase(t.Text);
    } else if (c == '(') {
      t.Kind = tkfLParen;
      ++i;
    } else if (c == ')') {
      t.Kind = tkfRParen;
      ++i;
    } else if (c == ',') {
      t.Kind = tkfComma;
      ++i;
    } else if (c == '=' ) {
      t.Kind = tkfOp;
      t.Text = "=";
      ++i;
    } else if (c == '<' || c == '>') {
      t.Kind = tkfOp;
      t.Text = String(1, char(c));
      ++i;
      if (i < s.size() && (s[i] == '=' || (c == '<' && s[i] == '>'))) t.Text += s[i++];
    } else {
      FilterSyntaxError(s, i);
    }
    tokens.push_back(std::move(t));
  }
  TFilterToken end;
  end.Pos = s.size();
  tokens.push_back(end);
  return tokens;
}

bool IsWord(const TFilterToken& t, const char* AWord) { return t.Kind == tkfName && t.UpperText == AWord; }

bool IsKeyword(const TFilterToken& t) {
  static const char* const words[] = {"AND", "OR", "NOT", "LIKE", "BETWEEN", "IN", "IS", "NULL"};
  if (t.Kind != tkfName || !t.UpperText.size()) return false;
  for (const char* w : words)
    if (t.UpperText == w) return true;
  return false;
}

// Whether a comparison's result (below, equal or above 0) satisfies its operator.
bool ComparisonHolds(const String& AOp, Integer ACompare) {
  if (AOp == "=") return ACompare == 0;
  if (AOp == "<>") return ACompare != 0;
  if (AOp == "<") return ACompare < 0;
  if (AOp == "<=") return ACompare <= 0;
  if (AOp == ">") return ACompare > 0;
  return ACompare >= 0;
}

}  // namespace

// ---- reading -------------------------------------------------------------------------------------

TFilterExpression::TFilterExpression(const String& AText) {
  std::vector<TFilterToken> tokens = TokenizeFilter(AText);
  size_t i = 0;
  // Shunting-yard over conditions: NOT binds tighter than AND, AND tighter than OR.
  enum TPending { pLParen, pNot, pAnd, pOr };
  std::vector<TPending> ops;
  bool expectOperand = true;
  auto precedence = [](TPending p) { return p == pNot ? 3 : p == pAnd ? 2 : p == pOr ? 1 : 0; };
  auto emit = [this](TPending p) {
    FProgram.push_back({p == pNot ? skNot : p == pAnd ? skAnd : skOr, -1});
  };
  auto readValue = [&](TCondition& cond) {
    const TFilterToken& t = tokens[i];
    if (t.Kind == tkfString)
      cond.Values.push_back(Variant(t.Text));
    else if (t.Kind == tkfNumber) {
      double d;
      if (!TryStrToFloat(t.Text, d)) FilterSyntaxError(AText, t.Pos);
      Int64 n;
      if (t.Text.find_first_of(".eE") == String::npos && TryStrToInt64(t.Text, n))
        cond.Values.push_back(Variant(n));
      else
        cond.Values.push_back(Variant(d));
    } else if (IsWord(t, "NULL"))
      cond.Values.push_back(Null());
    else if (IsWord(t, "TRUE"))
      cond.Values.push_back(Variant(true));
    else if (IsWord(t, "FALSE"))
      cond.Values.push_back(Variant(false));
    else
      FilterSyntaxError(AText, t.Pos);
    ++i;
  };

  for (;;) {
    const TFilterToken& t = tokens[i];
    if (expectOperand) {
      if (t.Kind == tkfLParen) {
        ops.push_back(pLParen);
        ++i;
        continue;
      }
      if (IsWord(t, "NOT")) {
        ops.push_back(pNot);
        ++i;
        continue;
      }
      if (t.Kind != tkfName || (IsKeyword(t) && t.UpperText.size())) FilterSyntaxError(AText, t.Pos);
      // A condition: field, operator, value(s).
      TCondition cond;
      cond.FieldName = t.Text;
      ++i;
      const TFilterToken& op = tokens[i];
      if (op.Kind == tkfOp) {
        cond.Kind = ckCompare;
        cond.Op = op.Text;
        ++i;
        readValue(cond);
        if (cond.Values[0].IsNull()) {
          if (cond.Op != "=" && cond.Op != "<>") FilterSyntaxError(AText, op.Pos);
          cond.Kind = ckIsNull;
          cond.Negated = cond.Op == "<>";
          cond.Values.clear();
        }
      } else if (IsWord(op, "IS")) {
        ++i;
        if (IsWord(tokens[i], "NOT")) {
          cond.Negated = true;
          ++i;
        }
        if (!IsWord(tokens[i], "NULL")) FilterSyntaxError(AText, tokens[i].Pos);
        ++i;
        cond.Kind = ckIsNull;
      } else {
        if (IsWord(op, "NOT")) {
          cond.Negated = true;
          ++i;
        }
        const TFilterToken& word = tokens[i];
        if (IsWord(word, "LIKE")) {
          cond.Kind = ckLike;
          ++i;
          readValue(cond);
        } else if (IsWord(word, "BETWEEN")) {
          cond.Kind = ckBetween;
          ++i;
          readValue(cond);
          if (!IsWord(tokens[i], "AND")) FilterSyntaxError(AText, tokens[i].Pos);
          ++i;
          readValue(cond);
        } else if (IsWord(word, "IN")) {
          cond.Kind = ckIn;
          ++i;
          if (tokens[i].Kind != tkfLParen) FilterSyntaxError(AText, tokens[i].Pos);
          ++i;
          for (;;) {
            readValue(cond);
            if (tokens[i].Kind == tkfComma) {
              ++i;
              continue;
            }
            if (tokens[i].Kind != tkfRParen) FilterSyntaxError(AText, tokens[i].Pos);
            ++i;
            break;
          }
        } else {
          FilterSyntaxError(AText, word.Pos);
        }
      }
      FConditions.push_back(std::move(cond));
      FProgram.push_back({skCond, Integer(FConditions.size()) - 1});
      expectOperand = false;
      continue;
    }
    // After an operand: AND, OR, ")" or the end.
    if (t.Kind == tkfRParen) {
      while (!ops.empty() && ops.back() != pLParen) {
        emit(ops.back());
        ops.pop_back();
      }
      if (ops.empty()) FilterSyntaxError(AText, t.Pos);
      ops.pop_back();
      ++i;
      continue;
    }
    if (IsWord(t, "AND") || IsWord(t, "OR")) {
      TPending p = IsWord(t, "AND") ? pAnd : pOr;
      while (!ops.empty() && ops.back() != pLParen && precedence(ops.back()) >= precedence(p)) {
        emit(ops.back());
        ops.pop_back();
      }
      ops.push_back(p);
      expectOperand = true;
      ++i;
      continue;
    }
    if (t.Kind != tkfEnd) FilterSyntaxError(AText, t.Pos);
    break;
  }
  while (!ops.empty()) {
    if (ops.back() == pLParen) FilterSyntaxError(AText, AText.size());
    emit(ops.back());
    ops.pop_back();
  }
  if (FConditions.empty()) FilterSyntaxError(AText, 0);
}

void TFilterExpression::Bind(const std::function<Integer(const String&)>& AFindDef,
                             const std::function<TFieldType(Integer)>& ADefType) {
  for (TCondition& c : FConditions) {
    c.Def = AFindDef(c.FieldName);
    if (c.Def < 0) throw EDatabaseError("Field '" + c.FieldName + "' not found");
    TFieldType type = ADefType(c.Def);
    // Texts compared with dates become dates; with numbers, numbers (the variant rules do the
    // rest when the values are compared).
    for (Variant& v : c.Values) {
      if (!v.IsString() || c.Kind == ckLike) continue;
      try {
        if (type == ftDate || type == ftTime || type == ftDateTime || type == ftTimeStamp)
          v = Variant::FromDateTime(v.AsDateTime());
      } catch (const Exception&) {
        throw EDatabaseError("Filter value '" + v.AsString() + "' does not suit field '" + c.FieldName + "'");
      }
    }
  }
}

// ---- evaluating ---------------------------------------------------------------------------------

bool FilterLikeMatch(const String& AText, const String& APattern) {
  // Iterative wildcard matching with one back-track point for the last "%".
  size_t t = 0, p = 0, starP = String::npos, starT = 0;
  while (t < AText.size()) {
    if (p < APattern.size() && APattern[p] == '%') {
      starP = p++;
      starT = t;
    } else if (p < APattern.size() && (APattern[p] == '_' || APattern[p] == AText[t])) {
      ++p;
      ++t;
    } else if (starP != String::npos) {
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < APattern.size() && APattern[p] == '%') ++p;
  return p == APattern.size();
}

Integer CompareFieldValues(const Variant& A, const Variant& B, bool ACaseInsensitive) {
  const bool an = A.IsNull() || A.IsEmpty(), bn = B.IsNull() || B.IsEmpty();
  if (an || bn) return an && bn ? 0 : an ? -1 : 1;
  try {
    if (ACaseInsensitive && A.IsString() && B.IsString()) return AnsiCompareText(A.AsString(), B.AsString());
    if (A.IsString() && B.IsString()) return AnsiCompareStr(A.AsString(), B.AsString());
    TVariantRelationship r = VarCompareValue(A, B);
    return r == vrEqual ? 0 : r == vrLessThan ? -1 : 1;
  } catch (const EVariantError&) {
    return AnsiCompareStr(VarToStr(A), VarToStr(B));
  }
}

String ValueKeyText(const Variant& AValue, bool ACaseInsensitive) {
  if (AValue.IsNull() || AValue.IsEmpty()) return String(1, '\0');
  if (AValue.IsString()) return "S" + (ACaseInsensitive ? AnsiUpperCase(AValue.AsString()) : AValue.AsString());
  switch (AValue.VarType()) {
    case varBoolean:
      return AValue.AsBoolean() ? "B1" : "B0";
    case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord:
    case varInt64:
      return "N" + IntToStr(AValue.AsInt64());
    default:
      break;
  }
  try {
    double d = AValue.AsDouble();
    if (d == std::floor(d) && std::fabs(d) < 9e15) return "N" + IntToStr(Int64(d));
    char buffer[64];
    auto res = std::to_chars(buffer, buffer + sizeof buffer, d);
    return "N" + String(buffer, res.ptr);
  } catch (const EVariantError&) {
    return "X" + VarToStr(AValue);
  }
}

bool TFilterExpression::Matches(const TCondition& c, const Variant& V, TFilterOptions AOptions) const {
  const bool ci = AOptions.Contains(foCaseInsensitive);
  const bool vnull = V.IsNull() || V.IsEmpty();
  bool r = false;
  switch (c.Kind) {
    case ckIsNull:
      r = vnull;
      break;
    case ckCompare: {
      const Variant& W = c.Values[0];
      if (vnull) {
        // No value orders before every value (a NULL literal is read as IS NULL).
        return ComparisonHolds(c.Op, CompareFieldValues(V, W, ci));
      }
      if (W.IsString() && V.IsString() && (c.Op == "=" || c.Op == "<>") && !AOptions.Contains(foNoPartialCompare) &&
          !W.AsString().empty() && W.AsString().back() == '*') {
        // A trailing "*" compares the beginning.
        String prefix = W.AsString().substr(0, W.AsString().size() - 1);
        String text = V.AsString();
        if (ci) {
          prefix = AnsiUpperCase(prefix);
          text = AnsiUpperCase(text);
        }
        bool eq = text.compare(0, prefix.size(), prefix) == 0;
        return c.Op == "=" ? eq : !eq;
      }
      Integer cmp;
      try {
        if (V.IsString() && W.IsString()) {
          cmp = ci ? AnsiCompareText(V.AsString(), W.AsString()) : AnsiCompareStr(V.AsString(), W.AsString());
        } else {
          TVariantRelationship rel = VarCompareValue(V, W);
          if (rel == vrNotEqual) return c.Op == "<>";
          cmp = rel == vrEqual ? 0 : rel == vrLessThan ? -1 : 1;
        }
      } catch (const EVariantError&) {
        throw EDatabaseError("Filter value '" + VarToStr(W) + "' does not suit field '" + c.FieldName + "'");
      }
      return ComparisonHolds(c.Op, cmp);
    }
    case ckLike: {
      // No value has no text to match: it fails LIKE and NOT LIKE alike.
      if (vnull) return false;
      String text = VarToStr(V), pattern = VarToStr(c.Values[0]);
      if (ci) {
        text = AnsiUpperCase(text);
        pattern = AnsiUpperCase(pattern);
      }
      r = FilterLikeMatch(text, pattern);
      break;
    }
    case ckBetween:
      r = CompareFieldValues(c.Values[0], V, ci) <= 0 && CompareFieldValues(V, c.Values[1], ci) <= 0;
      break;
    case ckIn:
      for (const Variant& w : c.Values)
        if (CompareFieldValues(V, w, ci) == 0) {
          r = true;
          break;
        }
      break;
  }
  return c.Negated ? !r : r;
}

bool TFilterExpression::Evaluate(const std::vector<Variant>& AValues, TFilterOptions AOptions) const {
  std::vector<bool> stack;
  for (const TStep& s : FProgram) {
    switch (s.Kind) {
      case skCond: {
        const TCondition& c = FConditions[size_t(s.Cond)];
        static const Variant nullValue = Null();
        const Variant& v = c.Def >= 0 && size_t(c.Def) < AValues.size() ? AValues[size_t(c.Def)] : nullValue;
        stack.push_back(Matches(c, v, AOptions));
        break;
      }
      case skNot:
        stack.back() = !stack.back();
        break;
      case skAnd:
      case skOr: {
        bool b = stack.back();
        stack.pop_back();
        stack.back() = s.Kind == skAnd ? (stack.back() && b) : (stack.back() || b);
        break;
      }
    }
  }
  return !stack.empty() && stack.back();
}

}  // namespace bx_db
