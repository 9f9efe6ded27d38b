// The row model: record list, filter, sort, groups, focus and selection of a data controller.

#include "ui/data/cxCustomDataRows.h"

#include <algorithm>

#include "ui/data/cxCustomData.h"
#include "ui/data/cxCustomDataProvider.h"
#include "ui/data/cxVariants.h"

// ---- sorting field lists ---------------------------------------------------------------------------

void TcxSortingFieldList::Add(TcxCustomDataField* AField, TcxDataSortOrder AOrder) {
  FItems.push_back({AField, AOrder});
  Changed();
}

void TcxSortingFieldList::Insert(Integer AIndex, TcxCustomDataField* AField, TcxDataSortOrder AOrder) {
  AIndex = std::clamp<Integer>(AIndex, 0, Count());
  FItems.insert(FItems.begin() + AIndex, {AField, AOrder});
  Changed();
}

void TcxSortingFieldList::Delete(Integer AIndex) {
  if (AIndex < 0 || AIndex >= Count()) return;
  FItems.erase(FItems.begin() + AIndex);
  Changed();
}

void TcxSortingFieldList::Remove(TcxCustomDataField* AField) { Delete(IndexOfField(AField)); }

void TcxSortingFieldList::Move(Integer AFrom, Integer ATo) {
  if (AFrom == ATo || AFrom < 0 || AFrom >= Count() || ATo < 0 || ATo >= Count()) return;
  const TcxDataSortInfo item = FItems[size_t(AFrom)];
  FItems.erase(FItems.begin() + AFrom);
  FItems.insert(FItems.begin() + ATo, item);
  Changed();
}

void TcxSortingFieldList::Clear() {
  while (!FItems.empty()) Delete(0);
}

Integer TcxSortingFieldList::IndexOfField(const TcxCustomDataField* AField) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].Field == AField) return Integer(i);
  return -1;
}

TcxDataSortOrder TcxSortingFieldList::OrderOfField(const TcxCustomDataField* AField) const {
  const Integer i = IndexOfField(AField);
  return i < 0 ? soNone : FItems[size_t(i)].SortOrder;
}

void TcxSortingFieldList::SetOrderAt(Integer AIndex, TcxDataSortOrder AOrder) {
  if (AIndex < 0 || AIndex >= Count() || FItems[size_t(AIndex)].SortOrder == AOrder) return;
  FItems[size_t(AIndex)].SortOrder = AOrder;
  Changed();
}

void TcxSortingFieldList::SetFieldOrder(TcxCustomDataField* AField, TcxDataSortOrder AOrder) {
  const Integer i = IndexOfField(AField);
  if (i >= 0) {
    if (AOrder == soNone)
      Delete(i);
    else
      SetOrderAt(i, AOrder);
  } else if (AOrder != soNone) {
    Add(AField, AOrder);
  }
}

void TcxSortingFieldList::NotifyIfContains(const TcxCustomDataField* AField) {
  if (IndexOfField(AField) >= 0) Changed();
}

void TcxSortingFieldList::AddMissing(const TcxSortingFieldList& AList) {
  for (const TcxDataSortInfo& item : AList.FItems)
    if (IndexOfField(item.Field) < 0) Add(item.Field, item.SortOrder);
}

void TcxGroupingFieldList::SetFieldOrder(TcxCustomDataField* AField, TcxDataSortOrder AOrder) {
  TcxSortingFieldList::SetFieldOrder(AField, AOrder == soNone ? soAscending : AOrder);
}

void TcxGroupingFieldList::SetFieldLevel(TcxCustomDataField* AField, Integer ALevel) {
  const Integer i = IndexOfField(AField);
  if (ALevel < 0) {
    Delete(i);
  } else if (i < 0) {
    Insert(std::min(ALevel, Count()), AField, soAscending);
  } else {
    Move(i, std::min(ALevel, Count() - 1));
  }
}

void TcxGroupingFieldList::TakeOrdersFrom(const TcxSortingFieldList& ASortingList) {
  for (Integer i = 0; i < Count(); ++i) {
    const TcxDataSortOrder order = ASortingList.OrderOfField(FItems[size_t(i)].Field);
    SetOrderAt(i, order == soNone ? soAscending : order);
  }
}

// ---- selection ----------------------------------------------------------------------------------------

void TcxDataSelection::InternalAdd(Integer AIndex, Integer ARowIndex, Integer ARecordIndex, Integer ALevel) {
  const TcxDataSelectionInfo info{ALevel, ARecordIndex, ARowIndex};
  if (AIndex < 0 || AIndex >= Count())
    FItems.push_back(info);
  else
    FItems.insert(FItems.begin() + AIndex, info);
}

void TcxDataSelection::InternalDelete(Integer AIndex) {
  if (AIndex < 0 || AIndex >= Count()) return;
  if (FItems[size_t(AIndex)].RowIndex == FAnchorRowIndex) ClearAnchor();
  FItems.erase(FItems.begin() + AIndex);
}

void TcxDataSelection::ResizeEntries(Integer ACount) {
  if (ACount < Count()) {
    FItems.resize(size_t(std::max<Integer>(ACount, 0)));
  } else {
    for (Integer i = Count(); i < ACount; ++i) FItems.push_back({0, i, i});
  }
}

void TcxDataSelection::Add(Integer AIndex, Integer ARowIndex, Integer ARecordIndex, Integer ALevel) {
  InternalAdd(AIndex, ARowIndex, ARecordIndex, ALevel);
  Changed();
}

bool TcxDataSelection::FindByRow(Integer ARowIndex, Integer& AIndex) const {
  auto it = std::lower_bound(FItems.begin(), FItems.end(), ARowIndex,
                             [](const TcxDataSelectionInfo& a, Integer row) { return a.RowIndex < row; });
  AIndex = Integer(it - FItems.begin());
  return it != FItems.end() && it->RowIndex == ARowIndex;
}

void TcxDataSelection::Clear() {
  InternalClear();
  Changed();
}

void TcxDataSelection::ClearWithAnchor() {
  ClearAnchor();
  InternalClear();
  Changed();
}

void TcxDataSelection::Delete(Integer AIndex) {
  InternalDelete(AIndex);
  Changed();
}

Integer TcxDataSelection::FindGroup(Integer AGroupIndex) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].Level == -1 && FItems[i].RecordIndex == AGroupIndex) return Integer(i);
  return -1;
}

Integer TcxDataSelection::FindRecord(Integer ARecordIndex) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].Level != -1 && FItems[i].RecordIndex == ARecordIndex) return Integer(i);
  return -1;
}

bool TcxDataSelection::IsRowSelected(Integer ARowIndex) const {
  Integer index;
  return FindByRow(ARowIndex, index);
}

bool TcxDataSelection::DropMissingRecords(const std::vector<Integer>& ARecordList, Integer ARecordCount) {
  // One pass with a presence map (deleting entry by entry would be quadratic).
  std::vector<bool> present(size_t(std::max<Integer>(ARecordCount, 0)), false);
  for (Integer r : ARecordList)
    if (r >= 0 && r < Integer(present.size())) present[size_t(r)] = true;
  const size_t before = FItems.size();
  std::erase_if(FItems, [&](const TcxDataSelectionInfo& e) {
    if (e.Level == -1) return false;
    const bool gone = e.RecordIndex < 0 || e.RecordIndex >= Integer(present.size()) || !present[size_t(e.RecordIndex)];
    if (gone && e.RowIndex == FAnchorRowIndex) ClearAnchor();
    return gone;
  });
  return FItems.size() != before;
}

void TcxDataSelection::SortByRow() {
  std::stable_sort(FItems.begin(), FItems.end(),
                   [](const TcxDataSelectionInfo& a, const TcxDataSelectionInfo& b) { return a.RowIndex < b.RowIndex; });
}

// ---- expansion memory -----------------------------------------------------------------------------------

void TcxDataExpandingInfos::AddField(TcxCustomDataField* AField) {
  if (std::find(FFields.begin(), FFields.end(), AField) != FFields.end())
    throw EcxInvalidDataControllerOperation(cxSDataItemExistError);
  FFields.push_back(AField);
  ClearItems();
}

void TcxDataExpandingInfos::AddItem(Integer ALevel, const Variant& AValue, Byte AState) {
  FItems.push_back({ALevel, AValue, AState});
  FSorted = false;
}

void TcxDataExpandingInfos::FieldRemoved(TcxCustomDataField* AField) {
  if (std::find(FFields.begin(), FFields.end(), AField) != FFields.end()) ForgetAll();
}

void TcxDataExpandingInfos::ForgetAll() {
  FFields.clear();
  ClearItems();
  SaveStates = 0;
}

namespace {
Integer SafeCompareVariants(const Variant& A, const Variant& B) {
  try {
    return CompareVariantValues(A, B);
  } catch (const Exception&) {
    // Values that cannot be compared order by kind, then by text.
    if (A.VarType() != B.VarType()) return A.VarType() < B.VarType() ? -1 : 1;
    String ta, tb;
    try {
      ta = A.AsString();
    } catch (const Exception&) {
    }
    try {
      tb = B.AsString();
    } catch (const Exception&) {
    }
    return ta < tb ? -1 : (tb < ta ? 1 : 0);
  }
}
}  // namespace

Integer cxCompareVariantsTotal(const Variant& A, const Variant& B) { return SafeCompareVariants(A, B); }

Byte TcxDataExpandingInfos::Find(Integer ALevel, const Variant& AValue) {
  auto less = [](const TcxDataExpandingInfo& a, const TcxDataExpandingInfo& b) {
    if (a.Level != b.Level) return a.Level < b.Level;
    return SafeCompareVariants(a.Value, b.Value) < 0;
  };
  if (!FSorted) {
    std::stable_sort(FItems.begin(), FItems.end(), less);
    FSorted = true;
  }
  const TcxDataExpandingInfo probe{ALevel, AValue, 0};
  auto it = std::lower_bound(FItems.begin(), FItems.end(), probe, less);
  if (it != FItems.end() && it->Level == ALevel && SafeCompareVariants(it->Value, AValue) == 0) return it->State;
  return 0;
}

// ---- the row model ------------------------------------------------------------------------------------

TcxCustomDataControllerInfo::TcxCustomDataControllerInfo(TcxCustomDataController* ADataController)
    : FDataController(ADataController) {
  FSortingList.OnChanged = [this] { FChanges |= dcSorting; };
  FGroupingList.OnChanged = [this] { FChanges |= dcGrouping | dcSorting | dcSummary; };
  RecreateSelection();
}

void TcxCustomDataControllerInfo::RecreateSelection() {
  // The controller names the selection class; one it cannot make falls back to the plain one.
  TcxCustomDataController* controller = FDataController;
  const TClass selectionClass = controller ? controller->GetSelectionClass() : nullptr;
  TObject* selection = selectionClass && selectionClass->Creatable() ? selectionClass->CreateInstance(controller) : nullptr;
  if (auto* made = dynamic_cast<TcxDataSelection*>(selection))
    FSelection.reset(made);
  else {
    delete selection;
    FSelection.reset(new TcxDataSelection(controller));
  }
  FSelection->OnChanged = [this] {
    FChanges |= dcSelection;
    if (FDataController->Summary()->Options().Contains(soSelectedRecords)) FChanges |= dcSummary;
  };
}

TcxCustomDataControllerInfo::~TcxCustomDataControllerInfo() = default;

void TcxCustomDataControllerInfo::EndUpdate() {
  if (FLockCount > 0) --FLockCount;
  CheckChanges();
}

void TcxCustomDataControllerInfo::CheckChanges() {
  if (FChanges != 0 && FLockCount == 0 && !FInCalculation) Update();
}

void TcxCustomDataControllerInfo::DataChanged() {
  FChanges |= dcRecords;
  if (!FDataController->DefersSummary()) FChanges |= dcSummary;
  if (FSortingList.Count() > 0) FChanges |= dcSorting;
  if (FGroupingList.Count() > 0) FChanges |= dcGrouping;
  CheckChanges();
}

void TcxCustomDataControllerInfo::FocusedRecordFromController() {
  FChanges |= dcFocusedRecord;
  FFocusingInfo.Level = -1;
  FFocusingInfo.RecordIndex = FDataController->GetCurrentRecordIndex();
  CheckChanges();
}

void TcxCustomDataControllerInfo::SummaryChanged(bool ADisplayOnly) {
  const bool bySummary = FDataController->GetSortingBySummaryField() != nullptr;
  FChanges |= (!ADisplayOnly || bySummary) ? dcSummary : dcField;
  if (bySummary) FChanges |= dcGrouping;
  CheckChanges();
}

void TcxCustomDataControllerInfo::ExpandingChanged() {
  FChanges |= dcExpanding;
  FExpanding = true;
}

void TcxCustomDataControllerInfo::MarkPreviousFocusChanged(bool AFlag) {
  FChanges |= dcPrevFocus;
  if (AFlag) FPrevFocusingInfo.Changed = true;
}

void TcxCustomDataControllerInfo::FieldRemoved(TcxCustomDataField* AField) {
  FSortingList.SetFieldOrder(AField, soNone);
  if (FGroupingList.IndexOfField(AField) >= 0) FSelection->ClearWithAnchor();
  FGroupingList.Remove(AField);
  FTotalList.Remove(AField);
  FGroupingList.TakeOrdersFrom(FSortingList);
  FExpandingInfos.FieldRemoved(AField);
  for (TcxCustomDataField*& f : FGroupFields)
    if (f == AField) f = nullptr;
  CheckChanges();
}

void TcxCustomDataControllerInfo::FieldChanged(TcxCustomDataField* AField) {
  FChanges |= dcField;
  FSortingList.NotifyIfContains(AField);
  if (FGroupingList.IndexOfField(AField) >= 0) {
    FGroupingList.NotifyIfContains(AField);
    FSelection->ClearWithAnchor();
  }
  FExpandingInfos.FieldRemoved(AField);
  CheckChanges();
}

void TcxCustomDataControllerInfo::ChangeFieldSorting(TcxCustomDataField* AField, TcxDataSortOrder AOrder) {
  FSortingList.SetFieldOrder(AField, AOrder);
  FGroupingList.TakeOrdersFrom(FSortingList);
  CheckChanges();
}

// ---- rows ------------------------------------------------------------------------------------------------

void TcxCustomDataControllerInfo::CheckRowIndex(Integer ARowIndex) const {
  if (ARowIndex < 0 || ARowIndex >= RowCount()) throw EcxInvalidDataControllerOperation(cxSDataRowIndexError);
}

Integer TcxCustomDataControllerInfo::RowCount() const {
  return IsGrouped() ? FRowCount : RecordListCount();
}

TcxRowInfo TcxCustomDataControllerInfo::GetRowInfo(Integer ARowIndex) const {
  CheckRowIndex(ARowIndex);
  TcxRowInfo info;
  if (!IsGrouped()) {
    info.RecordListIndex = ARowIndex;
    info.RecordIndex = FRecordList[size_t(ARowIndex)];
    return info;
  }
  Integer nearest = -1;
  const Integer g = FindGroupByRow(ARowIndex, nearest);
  if (g >= 0) {
    const GroupInfo& group = FGroupInfos[size_t(g)];
    info.Level = group.Level;
    info.Expanded = group.Expanded;
    info.RecordListIndex = group.FirstPos;
  } else {
    const GroupInfo& group = FGroupInfos[size_t(nearest)];
    info.Level = FLevelCount;
    info.RecordListIndex = ARowIndex + group.FirstPos - group.RowIndex - 1;
  }
  if (info.RecordListIndex >= 0 && info.RecordListIndex < RecordListCount())
    info.RecordIndex = FRecordList[size_t(info.RecordListIndex)];
  return info;
}

Integer TcxCustomDataControllerInfo::RecordListPosition(Integer ARecordIndex) const {
  if (ARecordIndex < 0 || ARecordIndex >= Integer(FRecordPositions.size())) return -1;
  return FRecordPositions[size_t(ARecordIndex)];
}

void TcxCustomDataControllerInfo::RebuildPositions() {
  FRecordPositions.assign(size_t(std::max<Integer>(FDataController->GetRecordCount(), 0)), -1);
  for (size_t i = 0; i < FRecordList.size(); ++i) {
    const Integer r = FRecordList[i];
    if (r >= 0 && r < Integer(FRecordPositions.size())) FRecordPositions[size_t(r)] = Integer(i);
  }
}

Integer TcxCustomDataControllerInfo::RowIndexByRecordIndex(Integer ARecordIndex, bool AExpand) {
  const Integer pos = RecordListPosition(ARecordIndex);
  if (pos < 0) return -1;
  if (!IsGrouped()) return pos;
  const Integer g = DeepestGroupOfListPos(pos);
  if (g < 0) return -1;
  const bool wasExpanding = FExpanding;
  const Integer row = RowOfRecordInGroup(g, pos, AExpand);
  if (FExpanding && !wasExpanding) CheckChanges();
  return row;
}

Integer TcxCustomDataControllerInfo::NearestRowIndex(Integer ARowIndex) const {
  CheckRowIndex(ARowIndex);
  const Integer count = RowCount();
  if (!IsGrouped()) {
    if (ARowIndex < count - 1) return ARowIndex + 1;
    return ARowIndex > 0 ? ARowIndex - 1 : -1;
  }
  const Integer level = GetRowInfo(ARowIndex).Level;
  if (ARowIndex + 1 < count && GetRowInfo(ARowIndex + 1).Level == level) return ARowIndex + 1;
  if (ARowIndex > 0 && GetRowInfo(ARowIndex - 1).Level == level) return ARowIndex - 1;
  if (ARowIndex == count - 1) return ARowIndex > 0 ? ARowIndex - 1 : ARowIndex;
  return ARowIndex + 1;
}

Integer TcxCustomDataControllerInfo::FocusedRecordIndex() const {
  const Integer row = FFocusingInfo.RowIndex;
  if (row < 0 || row >= RowCount()) return -1;
  return GetRowInfo(row).RecordIndex;
}

bool TcxCustomDataControllerInfo::CanFocusRow(Integer ARowIndex) {
  FInCanFocus = true;
  try {
    const Integer record = ARowIndex >= 0 && ARowIndex < RowCount() ? GetRowInfo(ARowIndex).RecordIndex : -1;
    const bool result = FDataController->CanFocusRecord(record);
    FInCanFocus = false;
    return result;
  } catch (...) {
    FInCanFocus = false;
    throw;
  }
}

void TcxCustomDataControllerInfo::TakeLevelAndRecord(TcxDataFocusingInfo& AInfo, Integer ARowIndex) {
  if (ARowIndex < 0 || ARowIndex >= RowCount()) {
    AInfo.Level = -1;
    AInfo.RecordIndex = -1;
  } else {
    const TcxRowInfo info = GetRowInfo(ARowIndex);
    AInfo.Level = info.Level;
    AInfo.RecordIndex = info.RecordIndex;
  }
  AInfo.PrevRecordIndex = AInfo.RecordIndex;
}

bool TcxCustomDataControllerInfo::IsFocusingEqual() const {
  if (FFocusingInfo.RecordIndex != FPrevFocusingInfo.RecordIndex || FFocusingInfo.Level != FPrevFocusingInfo.Level)
    return false;
  if ((FChanges & dcSorting) && FFocusingInfo.RowIndex != FPrevFocusingInfo.RowIndex) return false;
  return true;
}

void TcxCustomDataControllerInfo::ChangeFocusedRow(Integer ARowIndex, bool AForce) {
  ARowIndex = std::clamp<Integer>(ARowIndex, -1, RowCount() - 1);
  if (ARowIndex == FFocusingInfo.RowIndex) return;
  FFocusing = true;
  if (!(FChanges & dcFocusedRow)) FPrevFocusingInfo.Assign(FFocusingInfo);
  const Integer prevRow = FFocusingInfo.RowIndex;
  bool allowed = false;
  auto finish = [&] {
    if (FFocusingInfo.RowIndex >= RowCount()) FFocusingInfo.RowIndex = -1;
    if (FPrevFocusingInfo.RowIndex >= RowCount()) FPrevFocusingInfo.RowIndex = -1;
    if (allowed || prevRow != -1) {
      const Integer row = FFocusingInfo.RowIndex;
      TakeLevelAndRecord(FFocusingInfo, row);
    }
    if (!IsFocusingEqual()) {
      FChanges |= dcPrevFocus | dcFocusedRow;
      if (FDataController->IsSingleSelect() &&
          FDataController->Summary()->Options().Contains(soSelectedRecords))
        FChanges |= dcSummary;
      FDataController->LeaveNewItemRow();
      FDataController->DoFocusedRecordChanged();
      FDataController->SetFocusedSelected(true);
    }
    FFocusing = false;
  };
  try {
    allowed = AForce || CanFocusRow(ARowIndex);
    if (allowed) {
      FDataController->DoFocusedRowChanging(ARowIndex);
      FFocusingInfo.RowIndex = ARowIndex;
    }
  } catch (...) {
    FFocusing = false;
    finish();
    throw;
  }
  finish();
}

void TcxCustomDataControllerInfo::ResetFocusedRow(Integer ARowIndex) {
  FFocusingInfo.Clear();
  ChangeFocusedRow(ARowIndex, false);
}

void TcxCustomDataControllerInfo::FocusRowInUpdate(Integer ARowIndex) {
  FDataController->BeginUpdate();
  try {
    ChangeFocusedRow(ARowIndex, false);
  } catch (...) {
    FDataController->EndUpdate();
    throw;
  }
  FDataController->EndUpdate();
}

// ---- the rebuild -------------------------------------------------------------------------------------

void TcxCustomDataControllerInfo::Update() {
  TcxCustomDataController* dc = FDataController;
  FInCalculation = true;
  FRestoredGroupSelection.clear();
  bool withSummary = false;
  try {
    dc->CheckGridMode();
    if (dc->FSortingBySummaryChanged) FChanges |= dcSummary | dcGrouping | dcSorting;
    withSummary = (FChanges & dcSummary) && !dc->IsLoading() && !dc->IsDestroying();
    FExpanding = false;
    Byte states = 0;
    if ((dc->GetOptions() & dcoKeepGroupExpansion) || FSelection->Count() > 0) {
      if ((dc->GetOptions() & dcoKeepGroupExpansion) && (FChanges & (dcRecords | dcGrouping))) states |= 1;
      if (FSelection->Count() > 0 && (FChanges & (dcRecords | dcGrouping | dcSorting | dcExpanding))) states |= 2;
    }
    SaveExpanding(states);
    if (FChanges & dcRecords) {
      const Integer count = std::max<Integer>(dc->GetRecordCount(), 0);
      if ((FChanges & (dcSorting | dcGrouping)) && !FRecordList.empty() &&
          (FSortingList.Count() > 0 || FGroupingList.Count() > 0)) {
        // Start from the previous order: a sorted controller whose records changed a little
        // is sorted again in about linear time (the sort result does not depend on it).
        std::vector<bool> seen(size_t(count), false);
        std::vector<Integer> list;
        list.reserve(size_t(count));
        for (Integer r : FRecordList)
          if (r >= 0 && r < count && !seen[size_t(r)]) {
            seen[size_t(r)] = true;
            list.push_back(r);
          }
        for (Integer r = 0; r < count; ++r)
          if (!seen[size_t(r)]) list.push_back(r);
        FRecordList = std::move(list);
      } else {
        FRecordList.resize(size_t(count));
        for (Integer i = 0; i < count; ++i) FRecordList[size_t(i)] = i;
      }
      FilterRecordList();
      RebuildPositions();
    }
    if (FChanges & (dcSorting | dcGrouping)) {
      SortRecordList();
      RebuildPositions();
    }
    if (FChanges & dcGrouping) CreateGroups();
    else if (FChanges & dcRecords) {
      // Records changed without a grouping change: the groups are stale only when grouped.
      if (FGroupingList.Count() > 0) CreateGroups();
    }
    if (FChanges & (dcSorting | dcGrouping)) ResetFocusAfterResort();
    RestoreExpanding();
    if (FChanges & (dcRecords | dcGrouping | dcSorting | dcExpanding)) PublishGroups();
    if (withSummary) dc->Summary()->Calculate();
    if (IsGrouped() && (FChanges & (dcRecords | dcGrouping | dcSorting | dcSummary))) SortGroupsBySummary();
    CheckFocusedRow();
    dc->CheckBookmark(-1);
  } catch (...) {
    FExpandingInfos.ClearItems();
    FInCalculation = false;
    NotifyChanges();
    throw;
  }
  FExpandingInfos.ClearItems();
  if (FExpanding || (FChanges & (dcRecords | dcSorting | dcGrouping))) {
    if (FChanges & dcGrouping) {
      // Group rows stay selected when a group with the same values exists again.
      std::erase_if(FSelection->Entries(), [](const TcxDataSelectionInfo& e) { return e.Level == -1; });
      for (Integer g : FRestoredGroupSelection)
        if (IsGroupVisible(g)) FSelection->InternalAdd(-1, FGroupInfos[size_t(g)].RowIndex, g, -1);
    }
    RecalcSelectionRows();
  }
  if (FChanges & (dcSorting | dcExpanding)) dc->RefreshPrevSelection();
  FInCalculation = false;
  NotifyChanges();
}

void TcxCustomDataControllerInfo::FilterRecordList() {
  TcxCustomDataController* dc = FDataController;
  const bool a = dc->IsIncrementalFilter();
  const bool b = dc->IsFilterActive() && !dc->IsGridMode();
  const bool c = !dc->IsGridMode() && dc->HasRecordFilter();
  if (!a && !b && !c) return;
  const Integer editing = dc->Provider()->EditingRecordIndex();
  size_t out = 0;
  bool removed = false;
  // One pass keeping the order (removing in place would be quadratic).
  for (size_t i = 0; i < FRecordList.size(); ++i) {
    const Integer r = FRecordList[i];
    bool keep = true;
    if (r != editing) {
      if (c && !dc->FireRecordFilter(r))
        keep = false;
      else if (a && !dc->MatchesIncrementalFilter(r))
        keep = false;
      else if (b && !dc->FilterMatches(r))
        keep = false;
    }
    if (keep)
      FRecordList[out++] = r;
    else
      removed = true;
  }
  FRecordList.resize(out);
  if (removed) {
    if (FSelection->DropMissingRecords(FRecordList, dc->GetRecordCount())) FChanges |= dcSelection;
    if (dc->FCheckFocusAfterFilter) {
      dc->FCheckFocusAfterFilter = false;
      dc->FFilterChanged = true;
    }
  }
}

void TcxCustomDataControllerInfo::ResetFocusAfterResort() {
  TcxCustomDataController* dc = FDataController;
  if (!(dc->GetOptions() & dcoFocusFirstRowOnResort) || dc->FNoticeInProgress) return;
  if (!((FChanges & dcGrouping) || dc->FSortingChanged || dc->FStorageLoaded)) return;
  dc->FStorageLoaded = false;
  FFocusingInfo.Clear();
  ChangeFocusedRow(0, false);
  if (FSelection->Count() > 0) FSelection->ClearWithAnchor();
}

Integer TcxCustomDataControllerInfo::FocusedRowFromRecord() {
  const Integer pos = RecordListPosition(FFocusingInfo.RecordIndex);
  if (FFocusingInfo.RecordIndex < 0 || pos < 0) return -1;
  if (!IsGrouped()) return pos;
  const Integer g = DeepestGroupOfListPos(pos);
  if (g < 0) return -1;
  const Integer level = FFocusingInfo.Level;
  const bool first = FGroupInfos[size_t(g)].FirstPos == pos;
  if (level != -1 && level != FLevelCount && first) return GroupRowAtLevel(g, level);
  if (level == -1 && first) return GroupRowAtLevel(g, -1);
  return RowOfRecordInGroup(g, pos, true);
}

void TcxCustomDataControllerInfo::CheckFocusedRow() {
  TcxCustomDataController* dc = FDataController;
  const Integer r = FocusedRowFromRecord();
  const Integer focused = FFocusingInfo.RowIndex;
  if (r != focused) {
    if (focused < 0 || focused >= RowCount() || GetRowInfo(focused).RecordIndex != FFocusingInfo.RecordIndex)
      ChangeFocusedRow(r, true);
  }
  if ((FChanges & dcFocusedRow) && FPrevFocusingInfo.RowIndex >= RowCount()) FPrevFocusingInfo.RowIndex = -1;
  if (dc->FFilterChanged) {
    const bool newItemOnly = dc->FNewItemRowFocused && FFocusingInfo.RecordIndex < 0;
    if (!(FFocusingInfo.RowIndex >= 0 || newItemOnly)) {
      dc->FFilterChanged = false;
      if (!dc->Provider()->IsLocating()) ResetFocusedRow(0);
    }
  }
}

void TcxCustomDataControllerInfo::NotifyChanges() {
  TcxCustomDataController* dc = FDataController;
  const Word c = FChanges;
  FChanges = 0;
  Word bits = 0;
  if (c & (dcField | dcSorting)) bits |= ncLayout;
  if (c & (dcExpanding | dcGrouping | dcRecords)) bits |= ncData;
  if (c & (dcPrevFocus | dcFocusedRecord | dcFocusedRow)) bits |= ncFocus;
  if (c & dcSelection) bits |= ncSelection;
  if (c & dcSummary) bits |= ncSummary;
  if (dc->FSortingChanged) bits |= ncSorting;
  if (dc->FGroupingChanged) bits |= ncGrouping;
  dc->FGroupingChanged = false;
  dc->FSortingChanged = false;
  dc->FStorageLoaded = false;
  dc->FFilterChanged = false;
  dc->FSortingBySummaryChanged = false;
  dc->Change(bits);
}

void TcxCustomDataControllerInfo::CheckSelection() {
  TcxCustomDataController* dc = FDataController;
  if (FSelection->Count() == 0) return;
  const Integer count = dc->GetRecordCount();
  if (count == 0) {
    FSelection->ClearWithAnchor();
    return;
  }
  if (dc->FInLoadStorage && !dc->FInNotifyControl) return;
  if (dc->HasRecordKeys() && !dc->IsSmartRefresh()) return;
  auto& entries = FSelection->Entries();
  const size_t before = entries.size();
  std::erase_if(entries, [count](const TcxDataSelectionInfo& e) { return e.Level != -1 && e.RecordIndex >= count; });
  if (entries.size() != before) FChanges |= dcSelection;
}

// ---- sorting --------------------------------------------------------------------------------------------

Integer TcxCustomDataControllerInfo::CompareModeOf(const TcxCustomDataField* AField) const {
  if (FTotalModes.empty()) return 0;
  const Integer i = FTotalList.IndexOfField(AField);
  return i < 0 || i >= Integer(FTotalModes.size()) ? 0 : FTotalModes[size_t(i)];
}

void TcxCustomDataControllerInfo::PrepareCompareModes() {
  FTotalModes.assign(size_t(FTotalList.Count()), 0);
  std::vector<Integer> modes(size_t(FTotalList.Count()), -1);
  for (Integer i = 0; i < FTotalList.Count(); ++i) {
    TcxCustomDataField* field = FTotalList.Items(i).Field;
    if (FDataController->UsesValueCompare(field)) modes[size_t(i)] = FDataController->SortsByDisplayText(field) ? 2 : 1;
  }
  FTotalModes = std::move(modes);
}

void TcxCustomDataControllerInfo::ResetCompareModes() { FTotalModes.clear(); }

void TcxCustomDataControllerInfo::SortRecordList() {
  FTotalList.Clear();
  FTotalList.AddMissing(FGroupingList);
  FTotalList.AddMissing(FSortingList);
  if (FDataController->IsGridMode() || FRecordList.empty()) return;
  if (FTotalList.Count() == 0) {
    // Unsorted: record order.
    if (!cxSortRecordIndexes(FRecordList, FDataController->DataStorage()->RecordCount()))
      std::sort(FRecordList.begin(), FRecordList.end());
    return;
  }
  PrepareCompareModes();
  try {
    TcxCustomDataProvider* provider = FDataController->Provider();
    if (FDataController->IsProviderMode() && provider->IsSourceSorting()) {
      provider->SortBySource();
    } else if (!SortByStoredKeys()) {
      cxSortIndexes(FRecordList, [this](Integer a, Integer b) { return CompareRecords(a, b); });
    }
  } catch (...) {
    ResetCompareModes();
    throw;
  }
  ResetCompareModes();
}

bool TcxCustomDataControllerInfo::StoredValueColumns(Integer ACount, std::vector<TcxOrderKeyColumn>& AColumns,
                                                     std::vector<Integer>* ASlotSizes) {
  TcxCustomDataController* dc = FDataController;
  AColumns.clear();
  if (ASlotSizes) ASlotSizes->clear();
  if (dc->IsProviderMode() || !dc->CanSortByStoredValues()) return false;
  if (ACount > FTotalList.Count() || Integer(FTotalModes.size()) < ACount) return false;
  for (Integer i = 0; i < ACount; ++i) {
    const TcxDataSortInfo& entry = FTotalList.Items(i);
    TcxCustomDataField* field = entry.Field;
    if (FTotalModes[size_t(i)] != -1 || (dc->OnCompare.Assigned() && !field->IsInternal())) return false;
    TcxValueDef* def = field->EffectiveValueDef();
    if (!def || !def->HasSlot() || !def->ValueTypeClass()) return false;
    AColumns.push_back({def->ValueTypeClass(), def->Offset(), entry.SortOrder == soDescending});
    if (ASlotSizes) ASlotSizes->push_back(1 + def->DataSize());
  }
  return true;
}

bool TcxCustomDataControllerInfo::OrderKeyColumns(Integer ACount, std::vector<TcxOrderKeyColumn>& AColumns) {
  return StoredValueColumns(ACount, AColumns, nullptr) && cxCanSortByOrderKeys(AColumns);
}

bool TcxCustomDataControllerInfo::SortByStoredKeys() {
  TcxCustomDataController* dc = FDataController;
  TcxCustomDataProvider* p = dc->Provider();
  std::vector<TcxOrderKeyColumn> columns;
  std::vector<Integer> sizes;
  if (!StoredValueColumns(FTotalList.Count(), columns, &sizes)) return false;
  // The record being edited keeps its place by its own rules: pairs with it compare as usual.
  const Integer editing = p->EditingRecordIndex() != NoRecordIndex &&
                                  (p->PrevNeighbourIndex() != NoRecordIndex || p->NextNeighbourIndex() != NoRecordIndex)
                              ? p->EditingRecordIndex()
                              : NoRecordIndex;
  TcxDataStorage* storage = dc->DataStorage();
  // Types with order keys sort in linear time; the record being edited between neighbours is
  // placed by its own rules afterwards.
  if (cxCanSortByOrderKeys(columns) &&
      FSorter.Sort(FRecordList, *storage, columns, editing, [this](Integer a, Integer b) { return CompareRecords(a, b); }))
    return true;
  struct Key {
    TcxValueTypeClass Type;
    Integer Offset, Size;
    bool Descending;
    bool IsText;
  };
  std::vector<Key> keys;
  for (size_t i = 0; i < columns.size(); ++i)
    keys.push_back({columns[i].Type, columns[i].Offset, sizes[i], columns[i].Descending,
                    columns[i].Type == TcxStringValueType::Class()});
  // The elements carry a copy of their first key (a text, or up to 16 value bytes), so that
  // the merge passes read memory in order instead of one record buffer here and one there.
  constexpr Integer kInline = 16;
  const Key& first = keys.front();
  if (!first.IsText && first.Size - 1 > kInline) return false;
  // A second value key of up to 16 bytes travels with the elements too.
  const bool second = keys.size() > 1 && !keys[1].IsText && keys[1].Size - 1 <= kInline;
  const size_t restFrom = second ? 2 : 1;
  auto fillSecond = [&](Integer ARecord, Byte& AFlag, Byte* ABytes) {
    AFlag = 0;
    if (!second) return;
    const Key& key = keys[1];
    const Byte* buffer = storage->RecordBuffer(ARecord);
    if (!buffer || !buffer[key.Offset]) return;
    AFlag = 1;
    std::copy(buffer + key.Offset + 1, buffer + key.Offset + key.Size, ABytes);
  };
  auto compareSecond = [&](Byte AFlagA, const Byte* AA, Byte AFlagB, const Byte* AB) -> Integer {
    if (!second) return 0;
    Integer r;
    if (!AFlagA || !AFlagB)
      r = AFlagA == AFlagB ? 0 : (!AFlagA ? -1 : 1);
    else
      r = keys[1].Type->CompareSlots(AA, AB);
    return r == 0 ? 0 : ((r < 0) != keys[1].Descending ? -1 : 1);
  };
  auto compareRest = [&](Integer ra, Integer rb) -> Integer {
    for (size_t k = restFrom; k < keys.size(); ++k) {
      const Key& key = keys[k];
      const Byte* ba = storage->RecordBuffer(ra);
      const Byte* bb = storage->RecordBuffer(rb);
      const bool na = !ba || !ba[key.Offset], nb = !bb || !bb[key.Offset];
      Integer r;
      if (na || nb)
        r = na == nb ? 0 : (na ? -1 : 1);
      else
        r = key.Type->CompareSlots(ba + key.Offset + 1, bb + key.Offset + 1);
      if (r != 0) return (r < 0) != key.Descending ? -1 : 1;
    }
    return ra - rb;
  };
  const size_t n = FRecordList.size();
  if (first.IsText) {
    struct Elem {
      Integer Record;
      Byte Flag;  // 0 null, 1 value, 2 a value without text holder
      Byte Flag2;
      Byte Bytes2[kInline];
      String Text;
    };
    std::vector<Elem> elems(n);
    for (size_t i = 0; i < n; ++i) {
      Elem& e = elems[i];
      e.Record = FRecordList[i];
      e.Flag = 0;
      fillSecond(e.Record, e.Flag2, e.Bytes2);
      const Byte* buffer = storage->RecordBuffer(e.Record);
      if (!buffer || !buffer[first.Offset]) continue;
      const void* ref = buffer + first.Offset + 1;
      first.Type->PrepareCompareRef(ref);
      e.Flag = ref ? 1 : 2;
      if (ref) e.Text = *static_cast<const String*>(ref);
    }
    cxSortItems(elems, [&](const Elem& a, const Elem& b) -> Integer {
      if (editing != NoRecordIndex && (a.Record == editing || b.Record == editing)) return CompareRecords(a.Record, b.Record);
      Integer r;
      if (!a.Flag || !b.Flag)
        r = a.Flag == b.Flag ? 0 : (!a.Flag ? -1 : 1);
      else
        r = first.Type->CompareRaw(a.Flag == 2 ? nullptr : &a.Text, b.Flag == 2 ? nullptr : &b.Text);
      if (r != 0) return (r < 0) != first.Descending ? -1 : 1;
      if (const Integer r2 = compareSecond(a.Flag2, a.Bytes2, b.Flag2, b.Bytes2)) return r2;
      return compareRest(a.Record, b.Record);
    });
    for (size_t i = 0; i < n; ++i) FRecordList[i] = elems[i].Record;
  } else {
    struct Elem {
      Integer Record;
      Byte Flag;
      Byte Flag2;
      Byte Bytes[kInline];
      Byte Bytes2[kInline];
    };
    std::vector<Elem> elems(n);
    for (size_t i = 0; i < n; ++i) {
      Elem& e = elems[i];
      e.Record = FRecordList[i];
      e.Flag = 0;
      fillSecond(e.Record, e.Flag2, e.Bytes2);
      const Byte* buffer = storage->RecordBuffer(e.Record);
      if (!buffer || !buffer[first.Offset]) continue;
      e.Flag = 1;
      std::copy(buffer + first.Offset + 1, buffer + first.Offset + first.Size, e.Bytes);
    }
    cxSortItems(elems, [&](const Elem& a, const Elem& b) -> Integer {
      if (editing != NoRecordIndex && (a.Record == editing || b.Record == editing)) return CompareRecords(a.Record, b.Record);
      Integer r;
      if (!a.Flag || !b.Flag)
        r = a.Flag == b.Flag ? 0 : (!a.Flag ? -1 : 1);
      else
        r = first.Type->CompareSlots(a.Bytes, b.Bytes);
      if (r != 0) return (r < 0) != first.Descending ? -1 : 1;
      if (const Integer r2 = compareSecond(a.Flag2, a.Bytes2, b.Flag2, b.Bytes2)) return r2;
      return compareRest(a.Record, b.Record);
    });
    for (size_t i = 0; i < n; ++i) FRecordList[i] = elems[i].Record;
  }
  return true;
}

Integer TcxCustomDataControllerInfo::CompareRecords(Integer A, Integer B) {
  if (A == B) return 0;
  TcxCustomDataProvider* p = FDataController->Provider();
  const Integer E = p->EditingRecordIndex(), P = p->PrevNeighbourIndex(), N = p->NextNeighbourIndex();
  if (E != NoRecordIndex && (P != NoRecordIndex || N != NoRecordIndex)) {
    if (A == E) {
      if (P != NoRecordIndex) return 1;
      if (N == B) return -1;
      A = N;
    } else if (B == E) {
      if (P != NoRecordIndex) return -1;
      if (N == A) return 1;
      B = N;
    }
  }
  for (Integer i = 0; i < FTotalList.Count(); ++i) {
    const Integer r = FDataController->CompareRecordsBySortEntry(A, B, FTotalList.Items(i));
    if (r != 0) return r;
  }
  return FDataController->CompareRecordIndexes(A, B);
}

Integer TcxCustomDataControllerInfo::CompareRecordsForGrouping(Integer A, Integer B, Integer ALevel) {
  if (A == B) return 0;
  TcxCustomDataProvider* p = FDataController->Provider();
  const Integer E = p->EditingRecordIndex(), P = p->PrevNeighbourIndex(), N = p->NextNeighbourIndex();
  const Integer S = p->SavedRecordIndex();
  if (E != NoRecordIndex) {
    if (S != 0) {
      if (A == E) A = S;
      if (B == E) B = S;
    } else if (P != NoRecordIndex || N != NoRecordIndex) {
      if (A == E) {
        if (P != NoRecordIndex || N == B) return 0;
        A = N;
      } else if (B == E) {
        if (P != NoRecordIndex || N == A) return 0;
        B = N;
      }
    }
  }
  if (A == B) return 0;
  if (ALevel < 0 || ALevel >= FTotalList.Count()) return 0;
  return FDataController->CompareRecordsBySortEntry(A, B, FTotalList.Items(ALevel));
}

Integer TcxCustomDataControllerInfo::FindRecordBySortedValues(Integer ARecordIndex, Integer AFieldCount) {
  if (AFieldCount < 1) return -1;
  AFieldCount = std::min(AFieldCount, FTotalList.Count());
  PrepareCompareModes();
  Integer lo = 0, hi = RecordListCount() - 1, result = -1;
  try {
    while (lo <= hi) {
      const Integer mid = lo + (hi - lo) / 2;
      const Integer r = FRecordList[size_t(mid)];
      Integer c = 0;
      for (Integer i = 0; i < AFieldCount && c == 0; ++i) c = CompareRecordsForGrouping(ARecordIndex, r, i);
      if (c == 0) {
        result = r;
        break;
      }
      if (c < 0)
        hi = mid - 1;
      else
        lo = mid + 1;
    }
  } catch (...) {
    ResetCompareModes();
    throw;
  }
  ResetCompareModes();
  return result;
}

// ---- groups ---------------------------------------------------------------------------------------------

void TcxCustomDataControllerInfo::CreateGroups() {
  FGroupInfos.clear();
  FDeepestGroups.clear();
  FGroupFields.clear();
  for (Integer i = 0; i < FGroupingList.Count(); ++i) FGroupFields.push_back(FGroupingList.Items(i).Field);
  FLevelCount = Integer(FGroupFields.size());
  FRowCount = 0;
  const Integer count = RecordListCount();
  if (count == 0 || FLevelCount == 0) return;
  if (FTotalList.Count() < FLevelCount) {
    FTotalList.Clear();
    FTotalList.AddMissing(FGroupingList);
    FTotalList.AddMissing(FSortingList);
  }
  PrepareCompareModes();
  std::vector<Integer> openGroups(static_cast<size_t>(FLevelCount));
  std::vector<Integer> opener(static_cast<size_t>(FLevelCount));
  auto openGroup = [&](Integer level, Integer pos, Integer parent) {
    GroupInfo g;
    g.Level = level;
    g.FirstPos = pos;
    g.Parent = parent;
    FGroupInfos.push_back(g);
    const Integer index = Integer(FGroupInfos.size()) - 1;
    openGroups[size_t(level)] = index;
    opener[size_t(level)] = FRecordList[size_t(pos)];
    if (level == FLevelCount - 1) FDeepestGroups.push_back(index);
  };
  auto closeGroup = [&](Integer level, Integer lastPos) {
    GroupInfo& g = FGroupInfos[size_t(openGroups[size_t(level)])];
    g.LastPos = lastPos;
    g.LastDescendant = Integer(FGroupInfos.size()) - 1;
  };
  // Without a record being edited, the stored values' order keys tell where the groups break
  // (equal keys are equal values) in one pass over the records in memory order.
  std::vector<Integer> breaks;
  {
    std::vector<TcxOrderKeyColumn> columns;
    if (FDataController->Provider()->EditingRecordIndex() == NoRecordIndex && OrderKeyColumns(FLevelCount, columns) &&
        !FSorter.BreakLevels(FRecordList, *FDataController->DataStorage(), columns, breaks))
      breaks.clear();
  }
  try {
    for (Integer level = 0; level < FLevelCount; ++level) openGroup(level, 0, level == 0 ? -1 : openGroups[size_t(level - 1)]);
    for (Integer p = 1; p < count; ++p) {
      const Integer r = FRecordList[size_t(p)];
      for (Integer i = 0; i < FLevelCount; ++i) {
        if (breaks.empty() ? CompareRecordsForGrouping(opener[size_t(i)], r, i) == 0 : breaks[size_t(p)] > i) continue;
        for (Integer j = FLevelCount - 1; j >= i; --j) closeGroup(j, p - 1);
        for (Integer j = i; j < FLevelCount; ++j) openGroup(j, p, j == 0 ? -1 : openGroups[size_t(j - 1)]);
        break;
      }
    }
  } catch (...) {
    ResetCompareModes();
    for (Integer j = FLevelCount - 1; j >= 0; --j) closeGroup(j, count - 1);
    RecalcRowIndexes();
    throw;
  }
  ResetCompareModes();
  for (Integer j = FLevelCount - 1; j >= 0; --j) closeGroup(j, count - 1);
  if (FDataController->GetOptions() & dcoAllGroupsExpanded)
    for (GroupInfo& g : FGroupInfos) g.Expanded = true;
  RecalcRowIndexes();
}

void TcxCustomDataControllerInfo::PublishGroups() {
  TcxDataGroups& groups = FDataController->GroupList();
  groups.clear();
  if (!IsGrouped()) return;
  groups.reserve(FGroupInfos.size());
  for (const GroupInfo& g : FGroupInfos) {
    TcxDataGroupInfo info;
    info.Level = g.Level;
    info.RowIndex = g.RowIndex;
    info.FirstRecordListIndex = g.FirstPos;
    info.LastRecordListIndex = g.LastPos;
    info.Expanded = g.Expanded;
    groups.push_back(std::move(info));
  }
}

void TcxCustomDataControllerInfo::RecalcRowIndexes() {
  Integer q = 0;
  Integer hiddenLevel = -1, hiddenRow = 0;  // a collapsed visible group hides deeper groups
  for (GroupInfo& g : FGroupInfos) {
    if (hiddenLevel >= 0 && g.Level > hiddenLevel) {
      g.RowIndex = hiddenRow;
      continue;
    }
    hiddenLevel = -1;
    g.RowIndex = q++;
    if (g.Expanded) {
      if (g.Level == FLevelCount - 1) q += g.LastPos - g.FirstPos + 1;
    } else {
      hiddenLevel = g.Level;
      hiddenRow = g.RowIndex;
    }
  }
  FRowCount = q;
  for (TcxDataGroupInfo& info : FDataController->GroupList()) (void)info;
  if (Integer(FDataController->GroupList().size()) == Integer(FGroupInfos.size()))
    for (size_t i = 0; i < FGroupInfos.size(); ++i) {
      FDataController->GroupList()[i].RowIndex = FGroupInfos[i].RowIndex;
      FDataController->GroupList()[i].Expanded = FGroupInfos[i].Expanded;
    }
}

Integer TcxCustomDataControllerInfo::FindGroupByRow(Integer ARowIndex, Integer& ANearest) const {
  ANearest = -1;
  auto it = std::lower_bound(FGroupInfos.begin(), FGroupInfos.end(), ARowIndex,
                             [](const GroupInfo& g, Integer row) { return g.RowIndex < row; });
  if (it != FGroupInfos.end() && it->RowIndex == ARowIndex) return Integer(it - FGroupInfos.begin());
  ANearest = Integer(it - FGroupInfos.begin()) - 1;
  return -1;
}

Integer TcxCustomDataControllerInfo::GroupIndexOfRow(Integer ARowIndex, Integer ALevel) const {
  Integer nearest = -1;
  Integer g = FindGroupByRow(ARowIndex, nearest);
  if (g < 0) g = nearest;
  if (g < 0 || ALevel == -1) return g;
  Integer level = FGroupInfos[size_t(g)].Level;
  while (g >= 0 && level > ALevel) {
    g = FGroupInfos[size_t(g)].Parent;
    level = g >= 0 ? FGroupInfos[size_t(g)].Level : -1;
  }
  if (g >= 0 && level < ALevel) {
    // walk forward to the first group of that level
    for (Integer i = g + 1; i < GroupCount() && FGroupInfos[size_t(i)].Level > level; ++i)
      if (FGroupInfos[size_t(i)].Level == ALevel) return i;
    return -1;
  }
  return g;
}

Integer TcxCustomDataControllerInfo::ParentGroup(Integer AGroupIndex) const {
  if (AGroupIndex < 0 || AGroupIndex >= GroupCount()) return -1;
  return FGroupInfos[size_t(AGroupIndex)].Parent;
}

Integer TcxCustomDataControllerInfo::DeepestGroupOfListPos(Integer APosition) const {
  auto it = std::upper_bound(FDeepestGroups.begin(), FDeepestGroups.end(), APosition,
                             [this](Integer pos, Integer g) { return pos < FGroupInfos[size_t(g)].FirstPos; });
  if (it == FDeepestGroups.begin()) return -1;
  const Integer g = *(it - 1);
  const GroupInfo& info = FGroupInfos[size_t(g)];
  return APosition >= info.FirstPos && APosition <= info.LastPos ? g : -1;
}

bool TcxCustomDataControllerInfo::IsGroupVisible(Integer AGroupIndex) const {
  if (AGroupIndex < 0 || AGroupIndex >= GroupCount()) return false;
  for (Integer p = FGroupInfos[size_t(AGroupIndex)].Parent; p >= 0; p = FGroupInfos[size_t(p)].Parent)
    if (!FGroupInfos[size_t(p)].Expanded) return false;
  return true;
}

bool TcxCustomDataControllerInfo::ExpandToGroup(Integer AGroupIndex, bool AExpandSelf) {
  if (AGroupIndex < 0 || AGroupIndex >= GroupCount()) return false;
  bool changed = false;
  if (AExpandSelf && !FGroupInfos[size_t(AGroupIndex)].Expanded) {
    FGroupInfos[size_t(AGroupIndex)].Expanded = true;
    changed = true;
  }
  for (Integer p = FGroupInfos[size_t(AGroupIndex)].Parent; p >= 0; p = FGroupInfos[size_t(p)].Parent)
    if (!FGroupInfos[size_t(p)].Expanded) {
      FGroupInfos[size_t(p)].Expanded = true;
      changed = true;
    }
  if (changed) RecalcRowIndexes();
  return changed;
}

void TcxCustomDataControllerInfo::SetAllExpanded(bool AValue) {
  bool changed = false;
  for (GroupInfo& g : FGroupInfos)
    if (g.Expanded != AValue) {
      g.Expanded = AValue;
      changed = true;
    }
  if (!changed) return;
  RecalcRowIndexes();
  ExpandingChanged();
  CheckChanges();
}

bool TcxCustomDataControllerInfo::ChangeExpanding(Integer ARowIndex, bool AExpanded, bool ARecursive) {
  CheckRowIndex(ARowIndex);
  Integer nearest;
  const Integer g = FindGroupByRow(ARowIndex, nearest);
  if (g < 0) return false;
  bool changed = false;
  const Integer last = ARecursive ? FGroupInfos[size_t(g)].LastDescendant : g;
  for (Integer i = g; i <= last; ++i)
    if (FGroupInfos[size_t(i)].Expanded != AExpanded) {
      FGroupInfos[size_t(i)].Expanded = AExpanded;
      changed = true;
    }
  if (!changed) return false;
  RecalcRowIndexes();
  ExpandingChanged();
  CheckChanges();
  return true;
}

Integer TcxCustomDataControllerInfo::GroupRowAtLevel(Integer AGroupIndex, Integer ALevel) {
  Integer g = AGroupIndex;
  while (true) {
    const Integer parent = FGroupInfos[size_t(g)].Parent;
    if (parent < 0 || parent + 1 != g || FGroupInfos[size_t(g)].Level == ALevel) break;
    g = parent;
  }
  if (ExpandToGroup(g, false)) ExpandingChanged();
  return FGroupInfos[size_t(g)].RowIndex;
}

Integer TcxCustomDataControllerInfo::RowOfRecordInGroup(Integer AGroupIndex, Integer APosition, bool AExpand) {
  if (AExpand) {
    if (ExpandToGroup(AGroupIndex, true)) ExpandingChanged();
  } else if (!IsGroupVisible(AGroupIndex) || !FGroupInfos[size_t(AGroupIndex)].Expanded) {
    return -1;
  }
  const GroupInfo& g = FGroupInfos[size_t(AGroupIndex)];
  return g.RowIndex + APosition - g.FirstPos + 1;
}

void TcxCustomDataControllerInfo::SaveExpanding(Byte AStates) {
  TcxDataExpandingInfos& infos = FExpandingInfos;
  if (AStates == infos.SaveStates && infos.ItemCount() > 0) return;
  bool stale = Integer(FGroupFields.size()) != FGroupingList.Count() || FDataController->GetRecordCount() == 0;
  for (Integer i = 0; !stale && i < FGroupingList.Count(); ++i)
    stale = FGroupFields[size_t(i)] != FGroupingList.Items(i).Field;
  if (AStates == 0 || stale || FGroupInfos.empty()) {
    // A regrouping by the same leading fields keeps what it can: save by the old fields.
    infos.ForgetAll();
    infos.SaveStates = AStates;
    if (AStates == 0 || FGroupInfos.empty() || FDataController->GetRecordCount() == 0) return;
  }
  infos.ForgetAll();
  infos.SaveStates = AStates;
  for (TcxCustomDataField* f : FGroupFields)
    if (f) infos.AddField(f);
  if (Integer(FGroupFields.size()) != FLevelCount) return;
  Integer depth = 0;
  for (Integer gi = 0; gi < GroupCount(); ++gi) {
    const GroupInfo& g = FGroupInfos[size_t(gi)];
    if (g.Level > depth) continue;
    Byte state = 0;
    const bool allExpanded = (FDataController->GetOptions() & dcoAllGroupsExpanded) != 0;
    if (g.Expanded) {
      depth = g.Level + 1;
      if ((AStates & 1) && (FSelection->Count() > 0 || !allExpanded)) state |= 1;
    } else {
      depth = g.Level;
    }
    if ((AStates & 2) && FSelection->FindGroup(gi) >= 0) state |= 2;
    if (state == 0) continue;
    const Integer record = FRecordList.at(size_t(g.FirstPos));
    if (record >= FDataController->GetRecordCount()) continue;
    TcxCustomDataField* field = FGroupFields[size_t(g.Level)];
    if (!field) continue;
    infos.AddItem(g.Level, FDataController->GetGroupValue(record, field), state);
  }
}

void TcxCustomDataControllerInfo::RestoreExpanding() {
  TcxDataExpandingInfos& infos = FExpandingInfos;
  if (infos.ItemCount() == 0 || !IsGrouped()) return;
  // The saved fields must lead the current grouping.
  const Integer levels = std::min(infos.FieldCount(), FLevelCount);
  Integer usable = 0;
  while (usable < levels && infos.Fields(usable) == FGroupFields[size_t(usable)]) ++usable;
  if (usable == 0) return;
  bool changed = false;
  Integer depth = 0;
  std::vector<bool> groupSelected(FGroupInfos.size(), false);
  for (Integer gi = 0; gi < GroupCount(); ++gi) {
    GroupInfo& g = FGroupInfos[size_t(gi)];
    if (g.Level > depth || g.Level >= usable) continue;
    const Integer record = FRecordList[size_t(g.FirstPos)];
    const Byte state = infos.Find(g.Level, FDataController->GetGroupValue(record, FGroupFields[size_t(g.Level)]));
    if ((state & 1) && !g.Expanded) {
      g.Expanded = true;
      changed = true;
    }
    if (state & 2) groupSelected[size_t(gi)] = true;
    depth = g.Expanded ? g.Level + 1 : g.Level;
  }
  if (changed) RecalcRowIndexes();
  for (Integer gi = 0; gi < GroupCount(); ++gi)
    if (groupSelected[size_t(gi)]) FRestoredGroupSelection.push_back(gi);
}

// ---- selection across rebuilds -------------------------------------------------------------------------

void TcxCustomDataControllerInfo::ChangeRowSelection(Integer ARowIndex, bool ASelect) {
  CheckRowIndex(ARowIndex);
  Integer index;
  const bool found = FSelection->FindByRow(ARowIndex, index);
  if (found && !ASelect) {
    FSelection->Delete(index);
  } else if (!found && ASelect && FDataController->CanSelectRow(ARowIndex)) {
    Integer nearest;
    const Integer g = IsGrouped() ? FindGroupByRow(ARowIndex, nearest) : -1;
    if (g >= 0)
      FSelection->Add(index, ARowIndex, g, -1);
    else
      FSelection->Add(index, ARowIndex, GetRowInfo(ARowIndex).RecordIndex, IsGrouped() ? FLevelCount : 0);
  }
  CheckChanges();
}

void TcxCustomDataControllerInfo::RecalcSelectionRows() {
  auto& entries = FSelection->Entries();
  for (TcxDataSelectionInfo& e : entries) {
    if (e.Level == -1)
      e.RowIndex = e.RecordIndex >= 0 && e.RecordIndex < GroupCount() ? FGroupInfos[size_t(e.RecordIndex)].RowIndex : -1;
    else
      e.RowIndex = RowIndexByRecordIndex(e.RecordIndex, false);
  }
  std::erase_if(entries, [](const TcxDataSelectionInfo& e) { return e.RowIndex < 0; });
  FSelection->SortByRow();
}

// ---- groups ordered by a summary -------------------------------------------------------------------------

bool TcxCustomDataControllerInfo::HasSortingBySummary() const {
  TcxDataSummary* summary = FDataController->Summary();
  for (Integer level = 0; level < FLevelCount; ++level)
    if (summary->SortItemOfLevel(summary->GroupSummaryItemsOfLevel(level))) return true;
  return false;
}

void TcxCustomDataControllerInfo::SortGroupsBySummary() {
  if (!IsGrouped() || !HasSortingBySummary()) return;
  TcxCustomDataController* dc = FDataController;
  TcxDataSummary* summary = dc->Summary();
  TcxDataGroups& published = dc->GroupList();
  if (published.size() != FGroupInfos.size()) return;
  // Per level: the summary item index that orders its groups (-1: none) and the direction.
  std::vector<Integer> itemIndex(size_t(FLevelCount), -1);
  std::vector<bool> descending(size_t(FLevelCount), false);
  for (Integer level = 0; level < FLevelCount; ++level) {
    if (TcxDataSummaryItem* item = summary->SortItemOfLevel(summary->GroupSummaryItemsOfLevel(level))) {
      itemIndex[size_t(level)] = item->Index();
      const TcxDataSortOrder order = dc->GetSortingBySummaryField() ? dc->GetSortingBySummaryOrder()
                                                                     : FGroupingList.Items(level).SortOrder;
      descending[size_t(level)] = order == soDescending;
    }
  }
  auto valueOf = [&](Integer g) -> Variant {
    const Variant& values = published[size_t(g)].SummaryValues;
    const Integer i = itemIndex[size_t(FGroupInfos[size_t(g)].Level)];
    if (!VarIsArray(values) || i < 0 || i > VarArrayHighBound(values, 1)) return Null();
    return values[i];
  };
  // Children of every group (and of the root), in their present order.
  std::vector<std::vector<Integer>> children(FGroupInfos.size() + 1);
  for (Integer g = 0; g < GroupCount(); ++g) {
    const Integer parent = FGroupInfos[size_t(g)].Parent;
    children[parent < 0 ? FGroupInfos.size() : size_t(parent)].push_back(g);
  }
  for (auto& list : children) {
    if (list.size() < 2) continue;
    const Integer level = FGroupInfos[size_t(list.front())].Level;
    if (itemIndex[size_t(level)] < 0) continue;
    const bool desc = descending[size_t(level)];
    std::vector<std::pair<Variant, Integer>> keyed;
    for (Integer g : list) keyed.push_back({valueOf(g), g});
    cxSortItems(keyed, [desc](const std::pair<Variant, Integer>& a, const std::pair<Variant, Integer>& b) {
      const Integer r = cxCompareVariantsTotal(a.first, b.first);
      return desc ? -r : r;
    });
    for (size_t i = 0; i < list.size(); ++i) list[i] = keyed[i].second;
  }
  // Flatten depth first; the records of each deepest group follow their group.
  std::vector<GroupInfo> groups;
  std::vector<TcxDataGroupInfo> infos;
  std::vector<Integer> records;
  groups.reserve(FGroupInfos.size());
  records.reserve(FRecordList.size());
  std::vector<std::pair<Integer, Integer>> stack;  // (old group, new parent)
  const std::vector<Integer>& roots = children[FGroupInfos.size()];
  for (size_t i = roots.size(); i-- > 0;) stack.push_back({roots[i], -1});
  while (!stack.empty()) {
    const auto [old, parent] = stack.back();
    stack.pop_back();
    GroupInfo g = FGroupInfos[size_t(old)];
    g.Parent = parent;
    const Integer index = Integer(groups.size());
    if (g.Level == FLevelCount - 1) {
      const Integer first = Integer(records.size());
      for (Integer p = g.FirstPos; p <= g.LastPos; ++p) records.push_back(FRecordList[size_t(p)]);
      g.FirstPos = first;
      g.LastPos = Integer(records.size()) - 1;
    }
    groups.push_back(g);
    infos.push_back(published[size_t(old)]);
    const std::vector<Integer>& kids = children[size_t(old)];
    for (size_t i = kids.size(); i-- > 0;) stack.push_back({kids[i], index});
  }
  // Ranges of the upper groups and their last descendants, from the bottom up.
  for (Integer g = 0; g < Integer(groups.size()); ++g) groups[size_t(g)].LastDescendant = g;
  for (Integer g = Integer(groups.size()) - 1; g >= 0; --g) {
    const GroupInfo& info = groups[size_t(g)];
    if (info.Parent >= 0)
      groups[size_t(info.Parent)].LastDescendant =
          std::max(groups[size_t(info.Parent)].LastDescendant, info.LastDescendant);
  }
  for (Integer g = 0; g < Integer(groups.size()); ++g) {
    GroupInfo& info = groups[size_t(g)];
    if (info.Level == FLevelCount - 1) continue;
    info.FirstPos = groups[size_t(g + 1)].FirstPos;
    info.LastPos = groups[size_t(info.LastDescendant)].LastPos;
  }
  FGroupInfos = std::move(groups);
  FRecordList = std::move(records);
  FDeepestGroups.clear();
  for (Integer g = 0; g < GroupCount(); ++g)
    if (FGroupInfos[size_t(g)].Level == FLevelCount - 1) FDeepestGroups.push_back(g);
  RebuildPositions();
  RecalcRowIndexes();
  published = std::move(infos);
  for (size_t g = 0; g < FGroupInfos.size(); ++g) {
    published[g].RowIndex = FGroupInfos[g].RowIndex;
    published[g].FirstRecordListIndex = FGroupInfos[g].FirstPos;
    published[g].LastRecordListIndex = FGroupInfos[g].LastPos;
    published[g].Expanded = FGroupInfos[g].Expanded;
  }
}

// ---- keys --------------------------------------------------------------------------------------------------------

TcxDetailKeyInfo::TcxDetailKeyInfo() = default;
TcxDetailKeyInfo::~TcxDetailKeyInfo() = default;

TcxKeys::~TcxKeys() = default;

void TcxKeys::FreeKeyInfo(size_t AIndex) {
  if (AIndex < FItems.size()) FItems[AIndex].reset();
}

void TcxKeys::Clear() {
  for (size_t i = 0; i < FItems.size(); ++i) FreeKeyInfo(i);
  FItems.clear();
  FMatched.clear();
  FKeyFields.clear();
  FDataController = nullptr;
}

Variant TcxKeys::KeyOf(Integer ARecordIndex) const { return FDataController->GetKeyValues(ARecordIndex, FKeyFields); }

void TcxKeys::AddInfo(TcxKeyInfo* AInfo) { FItems.emplace_back(AInfo); }

void TcxKeys::Save(TcxCustomDataController* ADataController) {
  Clear();
  FDataController = ADataController;
  FDataController->GetKeyFields(FKeyFields);
  SaveKeys();
  std::stable_sort(FItems.begin(), FItems.end(),
                   [](const std::unique_ptr<TcxKeyInfo>& a, const std::unique_ptr<TcxKeyInfo>& b) {
                     return cxCompareVariantsTotal(a->KeyValue, b->KeyValue) < 0;
                   });
  FMatched.assign(FItems.size(), false);
}

Integer TcxKeys::TakeInfo(Integer ARecordIndex) {
  if (FItems.empty()) return -1;
  const Variant key = KeyOf(ARecordIndex);
  auto it = std::lower_bound(FItems.begin(), FItems.end(), key, [](const std::unique_ptr<TcxKeyInfo>& a, const Variant& k) {
    return cxCompareVariantsTotal(a->KeyValue, k) < 0;
  });
  for (; it != FItems.end() && cxCompareVariantsTotal((*it)->KeyValue, key) == 0; ++it) {
    const size_t k = size_t(it - FItems.begin());
    if (FMatched[k] || !SameVariantValue((*it)->KeyValue, key)) continue;
    FMatched[k] = true;
    return Integer(k);
  }
  return -1;
}

void TcxSelectedKeys::SaveKeys() {
  const auto& entries = FDataController->DataControllerInfo()->Selection()->Entries();
  const Integer count = FDataController->GetRecordCount();
  for (size_t i = 0; i < entries.size(); ++i) {
    const TcxDataSelectionInfo& e = entries[i];
    if (e.Level == -1 || e.RecordIndex < 0 || e.RecordIndex >= count) continue;
    auto* info = new TcxSelectedKeyInfo();
    AddInfo(info);
    info->KeyValue = KeyOf(e.RecordIndex);
    info->SelectionPosition = Integer(i);
  }
  FDataController->DataControllerInfo()->SaveExpansionAndSelection();
}

void TcxSelectedKeys::RestoreKeys() {
  TcxCustomDataControllerInfo* rows = FDataController->DataControllerInfo();
  auto& entries = rows->Selection()->Entries();
  if (entries.empty()) return;
  std::vector<Integer> records(entries.size(), -1);
  for (Integer r = 0; r < FDataController->GetRecordCount(); ++r) {
    const Integer k = TakeInfo(r);
    if (k < 0) continue;
    const Integer position = static_cast<TcxSelectedKeyInfo*>(FItems[size_t(k)].get())->SelectionPosition;
    if (position >= 0 && position < Integer(records.size())) records[size_t(position)] = r;
  }
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].Level != -1) entries[i].RecordIndex = records[i];
  std::erase_if(entries, [](const TcxDataSelectionInfo& e) { return e.Level != -1 && e.RecordIndex < 0; });
  rows->ExpandingChanged();
}

namespace {
bool SameControllerKind(TcxCustomDataController* AMaster, TcxCustomDataController* ADetail) {
  return ADetail && ADetail->InheritsFrom(AMaster->ClassType());
}
}  // namespace

void TcxDetailKeys::SaveKeys() {
  if (!FDataController->HasDetails()) return;
  for (Integer r = 0; r < FDataController->GetRecordCount(); ++r) {
    if (!FDataController->IsDetailExpanded(r)) continue;
    auto* info = new TcxDetailKeyInfo();
    AddInfo(info);
    info->KeyValue = KeyOf(r);
    info->RelationIndex = FDataController->GetDetailActiveRelationIndex(r);
    info->DetailState = std::make_unique<TcxSaveObject>();
    TcxCustomDataController* detail = FDataController->ExistingDetailDataController(r, info->RelationIndex);
    if (SameControllerKind(FDataController, detail)) info->DetailState->Save(detail);
  }
}

void TcxDetailKeys::RestoreKeys() {
  if (!FDataController->HasDetails()) return;
  for (Integer r = 0; r < FDataController->GetRecordCount(); ++r) {
    const Integer k = TakeInfo(r);
    if (k < 0) continue;
    auto* info = static_cast<TcxDetailKeyInfo*>(FItems[size_t(k)].get());
    FDataController->ChangeDetailExpanding(r, true);
    FDataController->ChangeDetailActiveRelationIndex(r, info->RelationIndex);
    if (info->DetailState && FDataController->IsDetailExpanded(r) &&
        FDataController->GetDetailActiveRelationIndex(r) == info->RelationIndex) {
      TcxCustomDataController* detail = FDataController->GetDetailDataController(r, info->RelationIndex);
      if (SameControllerKind(FDataController, detail)) info->DetailState->Restore(detail);
    }
  }
}

TcxSaveObject::TcxSaveObject()
    : FDetailKeys(std::make_unique<TcxDetailKeys>()), FSelectedKeys(std::make_unique<TcxSelectedKeys>()) {}

TcxSaveObject::~TcxSaveObject() = default;

void TcxSaveObject::Save(TcxCustomDataController* ADataController) {
  if (!ADataController || ADataController->IsCreatingLinkObject() || ADataController->IsDestroying() ||
      !ADataController->HasRecordKeys())
    return;
  FDetailKeys->Save(ADataController);
  FSelectedKeys->Save(ADataController);
}

void TcxSaveObject::Restore(TcxCustomDataController* ADataController) {
  if (!ADataController || ADataController->IsCreatingLinkObject()) return;
  if (!ADataController->HasRecordKeys()) {
    // Without record keys the selection keeps its entries by record index.
    ADataController->CheckSelection();
    ADataController->CheckBookmark(-1);
    return;
  }
  // A key list saved for another controller is not applied here.
  for (TcxKeys* keys : {static_cast<TcxKeys*>(FDetailKeys.get()), static_cast<TcxKeys*>(FSelectedKeys.get())}) {
    if (keys->DataController() == ADataController && keys->Count() > 0) keys->RestoreKeys();
    keys->Clear();
  }
}
