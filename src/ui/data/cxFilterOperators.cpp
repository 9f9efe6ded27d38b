// The operators of filter leaves.
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "ui/data/cxDataUtils.h"
#include "ui/data/cxFilter.h"
#include "ui/data/cxFilterConsts.h"
#include "ui/data/cxLike.h"
#include "ui/data/cxVariants.h"

namespace {

std::vector<String> SplitTrimmed(const String& AText, char ASeparator) {
  std::vector<String> parts;
  size_t start = 0;
  for (;;) {
    const size_t p = AText.find(ASeparator, start);
    parts.push_back(Trim(AText.substr(start, p == String::npos ? String::npos : p - start)));
    if (p == String::npos) break;
    start = p + 1;
  }
  return parts;
}

// The elements of a variant array (a scalar is a list of one).
std::vector<Variant> Elements(const Variant& V) {
  std::vector<Variant> items;
  if (!V.IsArray()) {
    items.push_back(V);
    return items;
  }
  for (Integer i = VarArrayLowBound(V, 1); i <= VarArrayHighBound(V, 1); ++i) items.push_back(V[i]);
  return items;
}

// Text of a value for captions and literals; values without a text form give "".
String ValueAsText(const Variant& AValue) {
  try {
    return VarToStr(AValue);
  } catch (const EVariantError&) {
    return String();
  }
}

String QuotedDate(const String& AText) {
  String text;
  text.reserve(AText.size() + 2);
  text += '\'';
  text += AText;
  text += '\'';
  return text;
}

TDateTime FirstOfMonth(Integer AYear, Integer AMonth) {
  // AMonth may run past 1..12.
  while (AMonth > 12) {
    AMonth -= 12;
    ++AYear;
  }
  while (AMonth < 1) {
    AMonth += 12;
    --AYear;
  }
  return EncodeDate(Word(AYear), Word(AMonth), 1);
}

}  // namespace

// ---- base ------------------------------------------------------------------------------------

TcxFilterOperator::TcxFilterOperator(TcxFilterCriteriaItem* ACriteriaItem) : FCriteriaItem(ACriteriaItem) {}

TcxFilterCriteria* TcxFilterOperator::Criteria() const {
  return FCriteriaItem ? FCriteriaItem->Criteria() : nullptr;
}

String TcxFilterOperator::FieldName() const {
  return FCriteriaItem ? FCriteriaItem->FieldExpressionName() : String();
}

String TcxFilterOperator::ExpandedExpression(const Variant& AValue) { return ValueLiteral(AValue); }

String TcxFilterOperator::ValueLiteral(const Variant& AValue) {
  String text;
  if (!ListLiteral(AValue, text)) {
    TcxFilterCriteria* criteria = Criteria();
    if (AValue.IsNull())
      text = "NULL";
    else if (IsDateVariant(AValue))
      text = QuotedDate(criteria ? criteria->DateText(AValue) : VarToStr(AValue));
    else if (!AValue.IsArray() && AValue.IsString())
      text = QuotedStr(AValue.AsString());
    else if (AValue.VarType() == varBoolean)
      text = criteria ? criteria->BooleanText(AValue) : VarToStr(AValue);
    else if (AValue.IsArray()) {
      text.assign(1, '(');
      bool first = true;
      for (const Variant& item : Elements(AValue)) {
        if (!first) text += ", ";
        text += ValueLiteral(item);
        first = false;
      }
      text += ')';
    } else
      text = ValueAsText(AValue);
  }
  if (TcxFilterCriteria* criteria = Criteria()) criteria->ExpressionValueHook(FCriteriaItem, AValue, text);
  return text;
}

void TcxFilterOperator::AdjustDisplayValue(String&) {}
void TcxFilterOperator::UpdateBounds() {}
bool TcxFilterOperator::ListLiteral(const Variant&, String&) { return false; }
String TcxFilterOperator::OperatorCaption() { return OperatorSymbol(); }
bool TcxFilterOperator::TakesValueList() const { return false; }
bool TcxFilterOperator::UsesExpandedExpression() const { return false; }
bool TcxFilterOperator::IsNullTest() const { return false; }

// ---- comparisons ---------------------------------------------------------------------------

bool TcxFilterEqualOperator::Matches(const Variant& V, const Variant& W) {
  return CompareVariantValues(V, W) == 0;
}
String TcxFilterEqualOperator::OperatorCaption() { return cxGetFilterText(cxSFilterOperatorEqual); }
String TcxFilterEqualOperator::OperatorSymbol() { return "="; }
bool TcxFilterEqualOperator::UsesExpandedExpression() const {
  return FCriteriaItem && FCriteriaItem->Value().IsArray();
}
String TcxFilterEqualOperator::ExpandedExpression(const Variant& AValue) {
  if (!AValue.IsArray()) return TcxFilterOperator::ExpandedExpression(AValue);
  const std::vector<String> names = SplitTrimmed(FieldName(), ';');
  const std::vector<Variant> values = Elements(AValue);
  String text;
  for (size_t i = 0; i < names.size() && i < values.size(); ++i) {
    if (i > 0) text += " AND ";
    text += "(" + names[i] + " = " + ValueLiteral(values[i]) + ")";
  }
  return text;
}

bool TcxFilterNotEqualOperator::Matches(const Variant& V, const Variant& W) {
  return !TcxFilterEqualOperator::Matches(V, W);
}
String TcxFilterNotEqualOperator::OperatorCaption() { return cxGetFilterText(cxSFilterOperatorNotEqual); }
String TcxFilterNotEqualOperator::OperatorSymbol() { return "<>"; }
String TcxFilterNotEqualOperator::ExpandedExpression(const Variant& AValue) {
  return "NOT (" + TcxFilterEqualOperator::ExpandedExpression(AValue) + ")";
}

bool TcxFilterLessOperator::Matches(const Variant& V, const Variant& W) { return CompareVariantValues(V, W) < 0; }
String TcxFilterLessOperator::OperatorCaption() { return cxGetFilterText(cxSFilterOperatorLess); }
String TcxFilterLessOperator::OperatorSymbol() { return "<"; }

bool TcxFilterLessEqualOperator::Matches(const Variant& V, const Variant& W) {
  return CompareVariantValues(V, W) <= 0;
}
String TcxFilterLessEqualOperator::OperatorCaption() { return cxGetFilterText(cxSFilterOperatorLessEqual); }
String TcxFilterLessEqualOperator::OperatorSymbol() { return "<="; }

bool TcxFilterGreaterOperator::Matches(const Variant& V, const Variant& W) {
  return CompareVariantValues(V, W) > 0;
}
String TcxFilterGreaterOperator::OperatorCaption() { return cxGetFilterText(cxSFilterOperatorGreater); }
String TcxFilterGreaterOperator::OperatorSymbol() { return ">"; }

bool TcxFilterGreaterEqualOperator::Matches(const Variant& V, const Variant& W) {
  return CompareVariantValues(V, W) >= 0;
}
String TcxFilterGreaterEqualOperator::OperatorCaption() {
  return cxGetFilterText(cxSFilterOperatorGreaterEqual);
}
String TcxFilterGreaterEqualOperator::OperatorSymbol() { return ">="; }

// ---- LIKE --------------------------------------------------------------------------------------

namespace {
Integer LikeCaptionCode(TcxFilterOperator* AOperator) {
  TcxFilterCriteria* criteria = AOperator->Criteria();
  String pattern = AOperator->CriteriaItem() ? ValueAsText(AOperator->CriteriaItem()->Value()) : String();
  return StripWildcardEnds(pattern, criteria ? criteria->PercentWildcard() : '%');
}
}  // namespace

bool TcxFilterLikeOperator::Matches(const Variant& V, const Variant& W) {
  TcxFilterCriteria* criteria = Criteria();
  return MatchesLikePattern(V.AsString(), W.AsString(), criteria ? criteria->PercentWildcard() : '%',
                            criteria ? criteria->UnderscoreWildcard() : '_');
}
String TcxFilterLikeOperator::OperatorCaption() {
  switch (LikeCaptionCode(this)) {
    case 1: return cxGetFilterText(cxSFilterOperatorBeginsWith);
    case 2: return cxGetFilterText(cxSFilterOperatorEndsWith);
    case 3: return cxGetFilterText(cxSFilterOperatorContains);
    default: return cxGetFilterText(cxSFilterOperatorLike);
  }
}
String TcxFilterLikeOperator::OperatorSymbol() { return "LIKE"; }
void TcxFilterLikeOperator::AdjustDisplayValue(String& AText) {
  TcxFilterCriteria* criteria = Criteria();
  if (criteria && criteria->Options().Contains(fcoShowOperatorDescription))
    StripWildcardEnds(AText, criteria->PercentWildcard());
}

bool TcxFilterNotLikeOperator::Matches(const Variant& V, const Variant& W) {
  return !TcxFilterLikeOperator::Matches(V, W);
}
String TcxFilterNotLikeOperator::OperatorCaption() {
  switch (LikeCaptionCode(this)) {
    case 1: return cxGetFilterText(cxSFilterOperatorDoesNotBeginWith);
    case 2: return cxGetFilterText(cxSFilterOperatorDoesNotEndWith);
    case 3: return cxGetFilterText(cxSFilterOperatorDoesNotContain);
    default: return cxGetFilterText(cxSFilterOperatorNotLike);
  }
}
String TcxFilterNotLikeOperator::OperatorSymbol() { return "NOT LIKE"; }

// ---- BETWEEN and IN -------------------------------------------------------------------------------

bool TcxFilterBetweenOperator::Matches(const Variant& V, const Variant& W) {
  if (!W.IsArray() || W.ElementCount() < 2) return false;
  const Integer low = VarArrayLowBound(W, 1);
  return CompareVariantValues(W[low], V) <= 0 && CompareVariantValues(V, W[low + 1]) <= 0;
}
String TcxFilterBetweenOperator::OperatorCaption() { return cxGetFilterText(cxSFilterOperatorBetween); }
String TcxFilterBetweenOperator::OperatorSymbol() { return "BETWEEN"; }
bool TcxFilterBetweenOperator::TakesValueList() const { return true; }
bool TcxFilterBetweenOperator::UsesExpandedExpression() const {
  TcxFilterCriteria* criteria = Criteria();
  return criteria && criteria->TranslateBetween;
}
bool TcxFilterBetweenOperator::ListLiteral(const Variant& AValue, String& AText) {
  if (!AValue.IsArray() || AValue.ElementCount() < 2) return false;
  const Integer low = VarArrayLowBound(AValue, 1);
  AText = ValueLiteral(AValue[low]) + " AND " + ValueLiteral(AValue[low + 1]);
  return true;
}
String TcxFilterBetweenOperator::ExpandedExpression(const Variant& AValue) {
  if (!AValue.IsArray() || AValue.ElementCount() < 2) return ValueLiteral(AValue);
  const Integer low = VarArrayLowBound(AValue, 1);
  const String f = FieldName();
  return "(" + f + " >= " + ValueLiteral(AValue[low]) + ") AND (" + f + " <= " +
         ValueLiteral(AValue[low + 1]) + ")";
}
void TcxFilterBetweenOperator::AdjustDisplayValue(String& AText) {
  const std::vector<String> parts = SplitTrimmed(AText, ';');
  if (parts.size() < 2) return;
  AText = parts[0] + " " + cxGetFilterText(cxSFilterAndCaption) + " " + parts[1];
}

bool TcxFilterNotBetweenOperator::Matches(const Variant& V, const Variant& W) {
  return !TcxFilterBetweenOperator::Matches(V, W);
}
String TcxFilterNotBetweenOperator::OperatorCaption() { return cxGetFilterText(cxSFilterOperatorNotBetween); }
String TcxFilterNotBetweenOperator::OperatorSymbol() { return "NOT BETWEEN"; }
String TcxFilterNotBetweenOperator::ExpandedExpression(const Variant& AValue) {
  return "NOT (" + TcxFilterBetweenOperator::ExpandedExpression(AValue) + ")";
}

bool TcxFilterInListOperator::Matches(const Variant& V, const Variant& W) {
  for (const Variant& item : Elements(W))
    if (V == item) return true;
  return false;
}
String TcxFilterInListOperator::OperatorCaption() { return cxGetFilterText(cxSFilterOperatorInList); }
String TcxFilterInListOperator::OperatorSymbol() { return "IN"; }
bool TcxFilterInListOperator::TakesValueList() const { return true; }
bool TcxFilterInListOperator::UsesExpandedExpression() const {
  TcxFilterCriteria* criteria = Criteria();
  return criteria && criteria->TranslateIn;
}
bool TcxFilterInListOperator::ListLiteral(const Variant& AValue, String& AText) {
  if (!AValue.IsArray()) return false;
  AText.assign(1, '(');
  bool first = true;
  for (const Variant& item : Elements(AValue)) {
    if (!first) AText += ", ";
    AText += ValueLiteral(item);
    first = false;
  }
  AText += ")";
  return true;
}
String TcxFilterInListOperator::ExpandedExpression(const Variant& AValue) {
  const String f = FieldName();
  String text;
  bool first = true;
  for (const Variant& item : Elements(AValue)) {
    if (!first) text += " OR ";
    text += "(" + f + " = " + ValueLiteral(item) + ")";
    first = false;
  }
  return text;
}
void TcxFilterInListOperator::AdjustDisplayValue(String& AText) {
  if (AText.empty()) return;
  const std::vector<String> parts = SplitTrimmed(AText, ';');
  String text = "(";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += ", ";
    text += parts[i];
  }
  AText = text + ")";
}

bool TcxFilterNotInListOperator::Matches(const Variant& V, const Variant& W) {
  return !TcxFilterInListOperator::Matches(V, W);
}
String TcxFilterNotInListOperator::OperatorCaption() { return cxGetFilterText(cxSFilterOperatorNotInList); }
String TcxFilterNotInListOperator::OperatorSymbol() { return "NOT IN"; }
String TcxFilterNotInListOperator::ExpandedExpression(const Variant& AValue) {
  return "NOT (" + TcxFilterInListOperator::ExpandedExpression(AValue) + ")";
}

// ---- dates ---------------------------------------------------------------------------------------

bool TcxFilterDateOperator::Matches(const Variant& V, const Variant&) {
  if (FCriteriaItem ? FCriteriaItem->IsNullValue(V) : V.IsNull()) return false;
  return Variant::FromDateTime(FStart) <= V && V < Variant::FromDateTime(FFinish);
}
String TcxFilterDateOperator::OperatorSymbol() { return OperatorCaption(); }
bool TcxFilterDateOperator::UsesExpandedExpression() const { return true; }
String TcxFilterDateOperator::ExpandedExpression(const Variant&) {
  const String f = FieldName();
  return "(" + f + " >= " + ValueLiteral(Variant::FromDateTime(FStart)) + ") AND (" + f + " < " +
         ValueLiteral(Variant::FromDateTime(FFinish)) + ")";
}
void TcxFilterDateOperator::AdjustDisplayValue(String& AText) { AText.clear(); }

#define BX_DATE_OPERATOR_IMPL(Name, Caption, StartExpr, FinishExpr)  \
  String Name::OperatorCaption() { return cxGetFilterText(Caption); } \
  void Name::UpdateBounds() {                                         \
    const TDateTime T = Date();                                       \
    Word y, m, d;                                                     \
    DecodeDate(T, y, m, d);                                           \
    const TDateTime W = StartOfWeek(T);                               \
    (void)W;                                                          \
    FStart = StartExpr;                                               \
    FFinish = FinishExpr;                                             \
  }

BX_DATE_OPERATOR_IMPL(TcxFilterYesterdayOperator, cxSFilterOperatorYesterday, T - 1, T)
BX_DATE_OPERATOR_IMPL(TcxFilterTodayOperator, cxSFilterOperatorToday, T, T + 1)
BX_DATE_OPERATOR_IMPL(TcxFilterTomorrowOperator, cxSFilterOperatorTomorrow, T + 1, T + 2)
BX_DATE_OPERATOR_IMPL(TcxFilterLastWeekOperator, cxSFilterOperatorLastWeek, W - 7, W)
BX_DATE_OPERATOR_IMPL(TcxFilterThisWeekOperator, cxSFilterOperatorThisWeek, W, W + 7)
BX_DATE_OPERATOR_IMPL(TcxFilterNextWeekOperator, cxSFilterOperatorNextWeek, W + 7, W + 14)
BX_DATE_OPERATOR_IMPL(TcxFilterLastMonthOperator, cxSFilterOperatorLastMonth, FirstOfMonth(y, m - 1),
                      FirstOfMonth(y, m))
BX_DATE_OPERATOR_IMPL(TcxFilterThisMonthOperator, cxSFilterOperatorThisMonth, FirstOfMonth(y, m),
                      FirstOfMonth(y, m + 1))
BX_DATE_OPERATOR_IMPL(TcxFilterNextMonthOperator, cxSFilterOperatorNextMonth, FirstOfMonth(y, m + 1),
                      FirstOfMonth(y, m + 2))
BX_DATE_OPERATOR_IMPL(TcxFilterLastYearOperator, cxSFilterOperatorLastYear, FirstOfMonth(y - 1, 1),
                      FirstOfMonth(y, 1))
BX_DATE_OPERATOR_IMPL(TcxFilterThisYearOperator, cxSFilterOperatorThisYear, FirstOfMonth(y, 1),
                      FirstOfMonth(y + 1, 1))
BX_DATE_OPERATOR_IMPL(TcxFilterNextYearOperator, cxSFilterOperatorNextYear, FirstOfMonth(y + 1, 1),
                      FirstOfMonth(y + 2, 1))
#undef BX_DATE_OPERATOR_IMPL

// ---- null tests -------------------------------------------------------------------------------------

bool TcxFilterNullOperator::Matches(const Variant& V, const Variant&) {
  return FCriteriaItem ? FCriteriaItem->IsNullValue(V) : V.IsNull();
}
String TcxFilterNullOperator::OperatorCaption() { return cxGetFilterText(cxSFilterOperatorIsNull); }
String TcxFilterNullOperator::OperatorSymbol() { return "="; }
bool TcxFilterNullOperator::IsNullTest() const { return true; }
void TcxFilterNullOperator::AdjustDisplayValue(String& AText) {
  TcxFilterCriteria* criteria = Criteria();
  if (criteria && criteria->Options().Contains(fcoShowOperatorDescription)) AText.clear();
}

bool TcxFilterNotNullOperator::Matches(const Variant& V, const Variant& W) {
  return !TcxFilterNullOperator::Matches(V, W);
}
String TcxFilterNotNullOperator::OperatorCaption() { return cxGetFilterText(cxSFilterOperatorIsNotNull); }
String TcxFilterNotNullOperator::OperatorSymbol() { return "<>"; }

TcxFilterOperatorClass cxFilterOperatorClassOfKind(Integer AKind) {
  static const TcxFilterOperatorClass classes[cxFilterOperatorKindCount] = {
      TcxFilterEqualOperator::StaticClass(),      TcxFilterNotEqualOperator::StaticClass(),
      TcxFilterLessOperator::StaticClass(),       TcxFilterLessEqualOperator::StaticClass(),
      TcxFilterGreaterOperator::StaticClass(),    TcxFilterGreaterEqualOperator::StaticClass(),
      TcxFilterLikeOperator::StaticClass(),       TcxFilterNotLikeOperator::StaticClass(),
      TcxFilterBetweenOperator::StaticClass(),    TcxFilterNotBetweenOperator::StaticClass(),
      TcxFilterInListOperator::StaticClass(),     TcxFilterNotInListOperator::StaticClass(),
      TcxFilterYesterdayOperator::StaticClass(),  TcxFilterTodayOperator::StaticClass(),
      TcxFilterTomorrowOperator::StaticClass(),   TcxFilterLastWeekOperator::StaticClass(),
      TcxFilterLastMonthOperator::StaticClass(),  TcxFilterLastYearOperator::StaticClass(),
      TcxFilterThisWeekOperator::StaticClass(),   TcxFilterThisMonthOperator::StaticClass(),
      TcxFilterThisYearOperator::StaticClass(),   TcxFilterNextWeekOperator::StaticClass(),
      TcxFilterNextMonthOperator::StaticClass(),  TcxFilterNextYearOperator::StaticClass()};
  if (AKind < 0 || AKind >= cxFilterOperatorKindCount) return nullptr;
  return classes[AKind];
}
