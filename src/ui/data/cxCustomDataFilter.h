#pragma once
// The filter of a data controller: criteria whose leaves name the controller's data fields
// and take their values from its records, and the value lists of filter drop-downs.

#include "ui/data/cxFilter.h"

class TcxCustomDataController;
class TcxCustomDataField;
class TcxDataFilterValueList;

using TcxDataFilterGetValueListEvent =
    Event<void(TcxFilterCriteria* Sender, Integer AItemIndex, TcxDataFilterValueList* AValueList)>;

class TcxDataFilterCriteria : public TcxFilterCriteria {
  BX_CLASS(TcxDataFilterCriteria, TcxFilterCriteria)
public:
  explicit TcxDataFilterCriteria(TcxCustomDataController* ADataController);
  ~TcxDataFilterCriteria() override;

  Integer ItemLinkId(TObject* AItemLink) override;
  TClass ItemClass() const override;
  TObject* ItemLinkById(Integer AId) override;
  TClass ValueListClass() const override;
  void DoChanged() override;
  void AssignEvents(TPersistent* Source) override;
  TcxFilterCriteriaItem* AddItem(TcxFilterCriteriaItemList* AParent, TObject* AItemLink,
                                 TcxFilterOperatorKind AOperatorKind, const Variant& AValue,
                                 const String& ADisplayValue) override;
  TcxFilterCriteriaItem* FindItemByItemLink(TObject* AItemLink) override;
  void Assign(TPersistent* Source) override;
  // The binary property "Criteria" (written only when the criteria has content).
  void DefineProperties(TFiler* Filer) override;

  void RemoveItemByField(TcxCustomDataField* AField);
  // Whether the controller filters its rows in memory with this criteria.
  virtual bool IsFiltering() const;
  std::unique_ptr<TcxDataFilterValueList> CreateDataValueList();
  TcxCustomDataController* DataController() const { return FDataController; }
  bool Active() const { return FActive; }
  void SetActive(bool Value);
  // An additional filter (made by the controller's AddFilter) does not refilter the rows.
  void SetAdditional(bool Value) { FAdditional = Value; }
  bool Additional() const { return FAdditional; }
  bool Destroying() const { return FDestroying; }
  TcxDataFilterGetValueListEvent OnGetValueList;

private:
  TObject* FieldOf(TObject* AItemLink) const;
  TcxCustomDataController* FDataController;
  bool FActive = false;
  bool FAdditional = false;
  bool FDestroying = false;
};

class TcxDataFilterCriteriaItem : public TcxFilterCriteriaItem {
  BX_CLASS(TcxDataFilterCriteriaItem, TcxFilterCriteriaItem)
public:
  using TOwnerType = TcxFilterCriteriaItemList;
  explicit TcxDataFilterCriteriaItem(TcxFilterCriteriaItemList* AParent) : TcxFilterCriteriaItem(AParent) {}
  Variant RecordValue(Integer ARecordIndex) override;
  String FieldCaption() override;
  String FieldExpressionName() override;
  TObject* ItemLink() const override;
  TcxCustomDataField* Field() const;
  TcxDataFilterCriteria* DataCriteria() const;
};

// The controller's further filters (made by its AddFilter). A criteria leaves the list when it
// is freed; Clear frees them all, the last first.
class TcxDataFilterList : public TObject {
  BX_CLASS(TcxDataFilterList, TObject)
public:
  TcxDataFilterList() = default;
  ~TcxDataFilterList() override { Clear(); }
  void Add(TcxDataFilterCriteria* AFilter) { FItems.push_back(AFilter); }
  void Remove(TcxDataFilterCriteria* AFilter);
  void Clear();
  void RemoveItemByField(TcxCustomDataField* AField);
  Integer Count() const { return Integer(FItems.size()); }
  TcxDataFilterCriteria* Items(Integer AIndex) const { return FItems.at(size_t(AIndex)); }

private:
  std::vector<TcxDataFilterCriteria*> FItems;
};

class TcxDataFilterValueList : public TcxFilterValueList {
  BX_CLASS(TcxDataFilterValueList, TcxFilterValueList)
public:
  explicit TcxDataFilterValueList(TcxFilterCriteria* ACriteria) : TcxFilterValueList(ACriteria) {}
  virtual void FillForItem(Integer AItemIndex, bool ASetCompareMode = true);
};
