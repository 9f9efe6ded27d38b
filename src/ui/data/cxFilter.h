#pragma once
// Filters: operators of leaf conditions, the filter criteria tree (AND, OR, NOT AND, NOT OR
// lists of item-operator-value leaves) with evaluation, captions, expressions and streaming,
// and the value list of filter drop-downs.

#include <memory>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Events.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Variants.h"

class TcxFilterCriteria;
class TcxFilterCriteriaItem;
class TcxFilterCriteriaItemList;
class TcxFilterValueList;

enum TcxFilterBoolOperatorKind : Byte { fboAnd, fboOr, fboNotAnd, fboNotOr };

enum TcxFilterOperatorKind : Byte {
  foEqual, foNotEqual, foLess, foLessEqual, foGreater, foGreaterEqual, foLike, foNotLike,
  foBetween, foNotBetween, foInList, foNotInList, foYesterday, foToday, foTomorrow,
  foLastWeek, foLastMonth, foLastYear, foThisWeek, foThisMonth, foThisYear, foNextWeek,
  foNextMonth, foNextYear
};
inline constexpr Integer cxFilterOperatorKindCount = 24;

enum TcxFilterCriteriaOption {
  fcoCaseInsensitive, fcoShowOperatorDescription, fcoSoftNull, fcoSoftCompare, fcoIgnoreNull
};
using TcxFilterCriteriaOptions = TSet<TcxFilterCriteriaOption>;
BX_ENUM_NAMES(TcxFilterCriteriaOption, "fcoCaseInsensitive", "fcoShowOperatorDescription",
              "fcoSoftNull", "fcoSoftCompare", "fcoIgnoreNull")

class TcxFilterOperator;
using TcxFilterOperatorClass = TClass;

// ---- criteria nodes ---------------------------------------------------------------------------

class TcxCustomFilterCriteriaItem : public TObject {
  BX_CLASS(TcxCustomFilterCriteriaItem, TObject)
public:
  explicit TcxCustomFilterCriteriaItem(TcxFilterCriteriaItemList* AParent) : FParent(AParent) {}
  // Leaves the parent list.
  ~TcxCustomFilterCriteriaItem() override;

  virtual void NotifyChanged();
  virtual TcxFilterCriteria* Criteria() const;
  virtual bool IsItemList() const = 0;
  virtual void ReadExtra(TStream& Stream);
  virtual void WriteTo(TStream& Stream);

  TcxFilterCriteriaItemList* Parent() const { return FParent; }

protected:
  friend class TcxFilterCriteriaItemList;
  friend class TcxFilterCriteria;
  TcxFilterCriteriaItemList* FParent;
};

class TcxFilterCriteriaItemList : public TcxCustomFilterCriteriaItem {
  BX_CLASS(TcxFilterCriteriaItemList, TcxCustomFilterCriteriaItem)
public:
  TcxFilterCriteriaItemList(TcxFilterCriteriaItemList* AParent, TcxFilterBoolOperatorKind ABoolOperatorKind);
  ~TcxFilterCriteriaItemList() override;

  TcxFilterCriteria* Criteria() const override;
  bool IsItemList() const override { return true; }
  void WriteTo(TStream& Stream) override;
  virtual void RemoveChild(TcxCustomFilterCriteriaItem* AItem);

  TcxFilterCriteriaItemList* AddList(TcxFilterBoolOperatorKind ABoolOperatorKind);
  TcxFilterCriteriaItem* AddItem(TObject* AItemLink, TcxFilterOperatorKind AOperatorKind,
                                 const Variant& AValue, const String& ADisplayValue);
  void ClearChildren();
  Integer Count() const { return Integer(FItems.size()); }
  TcxCustomFilterCriteriaItem* Items(Integer Index) const;
  TcxFilterBoolOperatorKind BoolOperatorKind() const { return FBoolOperatorKind; }
  void SetBoolOperatorKind(TcxFilterBoolOperatorKind Value);

protected:
  friend class TcxFilterCriteria;
  friend class TcxCustomFilterCriteriaItem;
  void Append(TcxCustomFilterCriteriaItem* AItem);

  TcxFilterCriteria* FCriteria = nullptr;  // the root only
  TcxFilterBoolOperatorKind FBoolOperatorKind;
  std::vector<TcxCustomFilterCriteriaItem*> FItems;
};

class TcxFilterCriteriaItem : public TcxCustomFilterCriteriaItem {
  BX_CLASS(TcxFilterCriteriaItem, TcxCustomFilterCriteriaItem)
public:
  using TOwnerType = TcxFilterCriteriaItemList;
  explicit TcxFilterCriteriaItem(TcxFilterCriteriaItemList* AParent);
  ~TcxFilterCriteriaItem() override;

  bool IsItemList() const override { return false; }
  void WriteTo(TStream& Stream) override;

  virtual Variant RecordValue(Integer ARecordIndex) = 0;
  virtual String DisplayValueText();
  virtual String ValueText(bool ADisplay);
  virtual String FieldCaption() = 0;
  virtual String FieldExpressionName() = 0;
  virtual TcxFilterOperatorClass OperatorClass();
  virtual TObject* ItemLink() const;
  virtual void RecreateOperator();
  // The second half of construction (after the object exists, so that the virtual operations
  // of descendants apply): sets the link, kind, value and display value and creates the
  // operator.
  virtual void Initialize(TObject* AItemLink, TcxFilterOperatorKind AOperatorKind,
                          const Variant& AValue, const String& ADisplayValue);
  virtual bool IsNullValue(const Variant& AValue);

  TObject* StoredItemLink() const { return FItemLink; }
  const String& DisplayValue() const { return FDisplayValue; }
  void SetDisplayValue(const String& Value);
  TcxFilterOperatorKind OperatorKind() const { return FOperatorKind; }
  void SetOperatorKind(TcxFilterOperatorKind Value);
  const Variant& Value() const { return FValue; }
  void SetValue(const Variant& Value);
  TcxFilterOperator* Operator() const { return FOperator.get(); }

protected:
  TObject* FItemLink = nullptr;
  String FDisplayValue;
  TcxFilterOperatorKind FOperatorKind = foEqual;
  Variant FValue;
  std::unique_ptr<TcxFilterOperator> FOperator;
};

// ---- operators -------------------------------------------------------------------------------


class TcxFilterOperator : public TObject {
  BX_CLASS(TcxFilterOperator, TObject)
public:
  using TOwnerType = TcxFilterCriteriaItem;
  explicit TcxFilterOperator(TcxFilterCriteriaItem* ACriteriaItem);

  virtual String ExpandedExpression(const Variant& AValue);
  virtual String ValueLiteral(const Variant& AValue);
  virtual void AdjustDisplayValue(String& AText);
  virtual void UpdateBounds();
  virtual bool ListLiteral(const Variant& AValue, String& AText);
  virtual bool Matches(const Variant& V, const Variant& W) = 0;
  virtual String OperatorCaption();
  virtual String OperatorSymbol() = 0;
  virtual bool TakesValueList() const;
  virtual bool UsesExpandedExpression() const;
  virtual bool IsNullTest() const;

  TcxFilterCriteriaItem* CriteriaItem() const { return FCriteriaItem; }
  TcxFilterCriteria* Criteria() const;

protected:
  // The criteria item's expression field names.
  String FieldName() const;
  TcxFilterCriteriaItem* FCriteriaItem;
};

#define BX_FILTER_OPERATOR(Name, Parent)                                     \
  class Name : public Parent {                                               \
    BX_CLASS(Name, Parent)                                                   \
  public:                                                                    \
    using Parent::Parent;

BX_FILTER_OPERATOR(TcxFilterEqualOperator, TcxFilterOperator)
  bool Matches(const Variant& V, const Variant& W) override;
  String OperatorCaption() override;
  String OperatorSymbol() override;
  bool UsesExpandedExpression() const override;
  String ExpandedExpression(const Variant& AValue) override;
};
BX_FILTER_OPERATOR(TcxFilterNotEqualOperator, TcxFilterEqualOperator)
  bool Matches(const Variant& V, const Variant& W) override;
  String OperatorCaption() override;
  String OperatorSymbol() override;
  String ExpandedExpression(const Variant& AValue) override;
};
BX_FILTER_OPERATOR(TcxFilterLessOperator, TcxFilterOperator)
  bool Matches(const Variant& V, const Variant& W) override;
  String OperatorCaption() override;
  String OperatorSymbol() override;
};
BX_FILTER_OPERATOR(TcxFilterLessEqualOperator, TcxFilterOperator)
  bool Matches(const Variant& V, const Variant& W) override;
  String OperatorCaption() override;
  String OperatorSymbol() override;
};
BX_FILTER_OPERATOR(TcxFilterGreaterOperator, TcxFilterOperator)
  bool Matches(const Variant& V, const Variant& W) override;
  String OperatorCaption() override;
  String OperatorSymbol() override;
};
BX_FILTER_OPERATOR(TcxFilterGreaterEqualOperator, TcxFilterOperator)
  bool Matches(const Variant& V, const Variant& W) override;
  String OperatorCaption() override;
  String OperatorSymbol() override;
};
BX_FILTER_OPERATOR(TcxFilterLikeOperator, TcxFilterOperator)
  bool Matches(const Variant& V, const Variant& W) override;
  String OperatorCaption() override;
  String OperatorSymbol() override;
  void AdjustDisplayValue(String& AText) override;
};
BX_FILTER_OPERATOR(TcxFilterNotLikeOperator, TcxFilterLikeOperator)
  bool Matches(const Variant& V, const Variant& W) override;
  String OperatorCaption() override;
  String OperatorSymbol() override;
};
BX_FILTER_OPERATOR(TcxFilterBetweenOperator, TcxFilterOperator)
  bool Matches(const Variant& V, const Variant& W) override;
  String OperatorCaption() override;
  String OperatorSymbol() override;
  bool TakesValueList() const override;
  bool UsesExpandedExpression() const override;
  bool ListLiteral(const Variant& AValue, String& AText) override;
  String ExpandedExpression(const Variant& AValue) override;
  void AdjustDisplayValue(String& AText) override;
};
BX_FILTER_OPERATOR(TcxFilterNotBetweenOperator, TcxFilterBetweenOperator)
  bool Matches(const Variant& V, const Variant& W) override;
  String OperatorCaption() override;
  String OperatorSymbol() override;
  String ExpandedExpression(const Variant& AValue) override;
};
BX_FILTER_OPERATOR(TcxFilterInListOperator, TcxFilterOperator)
  bool Matches(const Variant& V, const Variant& W) override;
  String OperatorCaption() override;
  String OperatorSymbol() override;
  bool TakesValueList() const override;
  bool UsesExpandedExpression() const override;
  bool ListLiteral(const Variant& AValue, String& AText) override;
  String ExpandedExpression(const Variant& AValue) override;
  void AdjustDisplayValue(String& AText) override;
};
BX_FILTER_OPERATOR(TcxFilterNotInListOperator, TcxFilterInListOperator)
  bool Matches(const Variant& V, const Variant& W) override;
  String OperatorCaption() override;
  String OperatorSymbol() override;
  String ExpandedExpression(const Variant& AValue) override;
};

// Operators of a date range [Start, Finish), computed by UpdateBounds from today's date.
BX_FILTER_OPERATOR(TcxFilterDateOperator, TcxFilterOperator)
  bool Matches(const Variant& V, const Variant& W) override;
  String OperatorSymbol() override;
  bool UsesExpandedExpression() const override;
  String ExpandedExpression(const Variant& AValue) override;
  void AdjustDisplayValue(String& AText) override;
  TDateTime Start() const { return FStart; }
  TDateTime Finish() const { return FFinish; }

protected:
  TDateTime FStart = 0;
  TDateTime FFinish = 0;
};

#define BX_DATE_OPERATOR(Name)                             \
  BX_FILTER_OPERATOR(Name, TcxFilterDateOperator)          \
    String OperatorCaption() override;                     \
    void UpdateBounds() override;                          \
  };

BX_DATE_OPERATOR(TcxFilterYesterdayOperator)
BX_DATE_OPERATOR(TcxFilterTodayOperator)
BX_DATE_OPERATOR(TcxFilterTomorrowOperator)
BX_DATE_OPERATOR(TcxFilterLastWeekOperator)
BX_DATE_OPERATOR(TcxFilterLastMonthOperator)
BX_DATE_OPERATOR(TcxFilterLastYearOperator)
BX_DATE_OPERATOR(TcxFilterThisWeekOperator)
BX_DATE_OPERATOR(TcxFilterThisMonthOperator)
BX_DATE_OPERATOR(TcxFilterThisYearOperator)
BX_DATE_OPERATOR(TcxFilterNextWeekOperator)
BX_DATE_OPERATOR(TcxFilterNextMonthOperator)
BX_DATE_OPERATOR(TcxFilterNextYearOperator)
#undef BX_DATE_OPERATOR

BX_FILTER_OPERATOR(TcxFilterNullOperator, TcxFilterEqualOperator)
  bool Matches(const Variant& V, const Variant& W) override;
  String OperatorCaption() override;
  String OperatorSymbol() override;
  bool IsNullTest() const override;
  void AdjustDisplayValue(String& AText) override;
};
BX_FILTER_OPERATOR(TcxFilterNotNullOperator, TcxFilterNullOperator)
  bool Matches(const Variant& V, const Variant& W) override;
  String OperatorCaption() override;
  String OperatorSymbol() override;
};
#undef BX_FILTER_OPERATOR

// The operator class of a kind (null outside the table).
TcxFilterOperatorClass cxFilterOperatorClassOfKind(Integer AKind);
// True when text remains after the first name of a ";"-separated list of field names.
bool HasSeveralFieldNames(const String& AFieldNames);

// ---- the criteria ---------------------------------------------------------------------------------

// Deepest nesting of lists that LoadFromStream accepts.
inline constexpr Integer cxMaxFilterNesting = 64;

class TcxFilterCriteria : public TPersistent {
  BX_CLASS(TcxFilterCriteria, TPersistent)
public:
  static void PublishProperties(TPublisher<TcxFilterCriteria>& P);

  TcxFilterCriteria();
  ~TcxFilterCriteria() override;

  // What a descendant may replace: change checks, the filter text of items and values, the
  // items, their operators and values.
  virtual void CheckChanges();
  virtual String BooleanText(const Variant& AValue);
  virtual String DateText(const Variant& AValue);
  virtual void ExpressionValueHook(TcxFilterCriteriaItem* AItem, const Variant& AValue, String& AText);
  virtual String FilterCaption();
  virtual String BuildText(bool ADisplay);
  virtual String FilterText();
  virtual Integer ItemLinkId(TObject* AItemLink) = 0;
  virtual TClass ItemClass() const = 0;
  virtual String ItemText(TcxFilterCriteriaItem* AItem, bool ADisplay);
  virtual String ItemFieldText(TcxFilterCriteriaItem* AItem, bool ADisplay);
  virtual String ItemOperatorText(TcxFilterCriteriaItem* AItem, bool ADisplay);
  virtual String ItemValueText(TcxFilterCriteriaItem* AItem, bool ADisplay);
  virtual TObject* ItemLinkById(Integer AId) = 0;
  virtual TClass ValueListClass() const;
  virtual void PrepareOperators();
  virtual Variant PrepareValue(const Variant& AValue);
  virtual void DoChanged();
  virtual void AssignEvents(TPersistent* Source);
  virtual void AssignItems(TcxFilterCriteria* Source);
  virtual TcxFilterCriteriaItem* AddItem(TcxFilterCriteriaItemList* AParent, TObject* AItemLink,
                                         TcxFilterOperatorKind AOperatorKind, const Variant& AValue,
                                         const String& ADisplayValue);
  void Changed();
  virtual TcxFilterCriteriaItem* FindItemByItemLink(TObject* AItemLink);
  bool IsEmpty() const;
  virtual void ReadFromComponentStream(TStream& Stream);
  virtual void RestoreDefaults();
  virtual void WriteToComponentStream(TStream& Stream);
  virtual bool IsNullValue(const Variant& AValue);
  // The binary form. A damaged stream (truncated, a bad operator kind or node kind, a negative
  // or impossible count, lists nested deeper than cxMaxFilterNesting) raises EReadError and
  // leaves the criteria as it was before.
  virtual void LoadFromStream(TStream& Stream);
  virtual void SaveToStream(TStream& Stream);

  void Assign(TPersistent* Source) override;

  void BeginUpdate();
  void EndUpdate();
  void CancelUpdate();
  void Clear();
  bool IsEqualTo(TcxFilterCriteria* ACriteria);
  // A record passes the filter. A leaf whose values cannot be compared is false (with or
  // without fcoSoftCompare): evaluation never raises a variant error.
  bool IsRecordMatch(Integer ARecordIndex);
  void RemoveItemByItemLink(TObject* AItemLink);
  bool HasContent() const;
  std::unique_ptr<TcxFilterValueList> CreateValueList();
  String SaveToString();

  TcxFilterCriteriaItemList* Root() const { return FRoot.get(); }
  const String& DateTimeFormat() const { return FDateTimeFormat; }
  void SetDateTimeFormat(const String& Value);
  Integer MaxValueListCount() const { return FMaxValueListCount; }
  void SetMaxValueListCount(Integer Value) { FMaxValueListCount = Value; }
  TcxFilterCriteriaOptions Options() const { return FOptions; }
  void SetOptions(TcxFilterCriteriaOptions Value);
  char PercentWildcard() const { return FPercentWildcard; }
  void SetPercentWildcard(char Value);
  char UnderscoreWildcard() const { return FUnderscoreWildcard; }
  void SetUnderscoreWildcard(char Value);
  TNotifyEvent OnChanged;
  bool SupportedLike = true;
  bool TranslateBetween = false;
  bool TranslateIn = false;
  Integer LockCount() const { return FLockCount; }

protected:
  bool EvaluateList(TcxFilterCriteriaItemList* AList, Integer ARecordIndex);
  bool EvaluateItem(TcxFilterCriteriaItem* AItem, Integer ARecordIndex);
  String ListText(TcxFilterCriteriaItemList* AList, bool ADisplay);
  void ReadChildren(TStream& Stream, TcxFilterCriteriaItemList* AList, Integer ACount, Integer ADepth);

private:
  std::unique_ptr<TcxFilterCriteriaItemList> FRoot;
  String FDateTimeFormat;
  Integer FMaxValueListCount = 0;
  TcxFilterCriteriaOptions FOptions;
  char FPercentWildcard = '%';
  char FUnderscoreWildcard = '_';
  bool FChanged = false;
  Integer FLockCount = 0;
};

// Carries a criteria through component streaming; never owns it.
class TFilterWrapper : public TComponent {
  BX_CLASS(TFilterWrapper, TComponent)
public:
  static void PublishProperties(TPublisher<TFilterWrapper>& P);
  explicit TFilterWrapper(TComponent* AOwner) : TComponent(AOwner) {}
  TcxFilterCriteria* Filter() const { return FFilter; }
  void SetFilter(TcxFilterCriteria* Value);

private:
  TcxFilterCriteria* FFilter = nullptr;
};

// ---- value list -----------------------------------------------------------------------------------

enum TcxFilterValueItemKind : Byte {
  fviAll, fviCustom, fviBlanks, fviNonBlanks, fviUser, fviValue, fviMRU, fviMRUSeparator
};

struct TcxFilterValueItem {
  TcxFilterValueItemKind Kind = fviValue;
  Variant Value;
  String DisplayText;
};

class TcxFilterValueList : public TObject {
  BX_CLASS(TcxFilterValueList, TObject)
public:
  explicit TcxFilterValueList(TcxFilterCriteria* ACriteria);
  ~TcxFilterValueList() override;

  virtual Integer CompareItem(Integer AIndex, const Variant& AValue, const String& ADisplayText);
  virtual void AddValue(TcxFilterValueItemKind AKind, const Variant& AValue, const String& ADisplayText,
                        bool AAppend = false);
  virtual void ClearItems();
  virtual bool FindValue(const Variant& AValue, const String& ADisplayText, Integer& AIndex);
  virtual Integer IndexOfCriteriaItem(TcxFilterCriteriaItem* AItem);

  Integer Count() const { return Integer(FItems.size()); }
  const TcxFilterValueItem& Items(Integer AIndex) const;
  Integer IndexOfKind(TcxFilterValueItemKind AKind) const;
  Integer FirstValueIndex() const;
  Integer SeparatorIndex() const;
  Integer MaxCount() const;
  TcxFilterCriteria* Criteria() const { return FCriteria; }
  bool SortByDisplayText() const { return FSortByDisplayText; }
  void SetSortByDisplayText(bool Value) { FSortByDisplayText = Value; }

protected:
  TcxFilterCriteria* FCriteria;
  std::vector<TcxFilterValueItem> FItems;
  bool FSortByDisplayText = false;
};
