#pragma once
// The data set's filter expression: the text the data layer's filter criteria write, read
// into a flat program (conditions and the AND, OR, NOT that join them) that is evaluated
// with a value stack. Neither reading nor evaluating recurses, however deep the parentheses.
//
// Conditions: Field op Value with op one of = <> < <= > >=; Field [NOT] LIKE 'pattern' ("%" any
// text, "_" one character); Field [NOT] BETWEEN v1 AND v2; Field [NOT] IN (v1, v2, ...);
// Field IS [NOT] NULL; Field = NULL and Field <> NULL. A field is a name or a name in square
// brackets; a value is a text in single quotes (quotes doubled inside), a number, NULL, True
// or False. Anything else raises EDatabaseError.
//
// A field without a value compares as the data layer's filters compare in memory: it orders
// before every value (so it passes <>, < and <=, and NOT BETWEEN, NOT IN), equals only NULL
// (in a list too), and having no text fails LIKE and NOT LIKE alike.

#include <vector>

#include "platform/db/DB.h"

namespace bx_db {

class TFilterExpression {
public:
  // Raises EDatabaseError for a text it cannot read.
  explicit TFilterExpression(const String& AText);

  // Binds the field names to definition indexes (by the callback, -1 = unknown: raises
  // EDatabaseError "Field 'x' not found"); the types convert the literals.
  void Bind(const std::function<Integer(const String& AName)>& AFindDef,
            const std::function<TFieldType(Integer ADef)>& ADefType);
  bool Evaluate(const std::vector<Variant>& AValues, TFilterOptions AOptions) const;

  enum TCondKind { ckCompare, ckLike, ckBetween, ckIn, ckIsNull };
  enum TStepKind { skCond, skAnd, skOr, skNot };
  struct TCondition {
    String FieldName;
    Integer Def = -1;
    TCondKind Kind = ckCompare;
    String Op;  // "=", "<>", "<", "<=", ">", ">=" for comparisons
    bool Negated = false;
    std::vector<Variant> Values;
  };
  struct TStep {
    TStepKind Kind;
    Integer Cond;
  };

private:
  bool Matches(const TCondition& ACond, const Variant& AValue, TFilterOptions AOptions) const;

  std::vector<TCondition> FConditions;
  std::vector<TStep> FProgram;  // postfix
};

// The LIKE test with "%" and "_", without escape character; no recursion.
bool FilterLikeMatch(const String& AText, const String& APattern);

// A text that equal values of one field kind share (the key of the data sets' value indexes).
String ValueKeyText(const Variant& AValue, bool ACaseInsensitive);

// Compares two values of one field: Null first, then the platform's variant order (texts
// case-insensitively when asked). Values that cannot be compared order by their texts.
Integer CompareFieldValues(const Variant& A, const Variant& B, bool ACaseInsensitive);

}  // namespace bx_db
