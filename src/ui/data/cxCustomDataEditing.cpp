// Editing, deletion, the new-item row, the incremental filter, the search by display text
// and the master-detail side of the data controller.

#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "ui/data/cxCustomData.h"
#include "ui/data/cxCustomDataFilter.h"
#include "ui/data/cxCustomDataProvider.h"
#include "ui/data/cxCustomDataRelations.h"
#include "ui/data/cxCustomDataRows.h"

// ---- editing ----------------------------------------------------------------------------------------

void TcxCustomDataController::Append() {
  if (Provider()->CanAppend()) Provider()->Append();
}

void TcxCustomDataController::Insert() {
  if (Provider()->CanInsert()) Provider()->Insert();
}

void TcxCustomDataController::Edit() {
  if (Provider()->CanModify()) Provider()->Edit();
}

void TcxCustomDataController::Post() {
  FCheckFocusAfterFilter = true;
  TcxDataListenerLink link(this);
  if (Provider()->IsEditing()) Provider()->Post();
  if (link.DataController()) Provider()->SetInsertedRecordIndex(-1);
}

void TcxCustomDataController::Cancel() {
  if (FInCancel) return;
  FInCancel = true;
  try {
    Integer row = GetFocusedRowIndex();
    if (Provider()->IsEditing()) Provider()->Cancel();
    row = std::min(row, GetRowCount() - 1);
    if (!FInfo->InCanFocus()) FocusRow(row);
  } catch (...) {
    FInCancel = false;
    throw;
  }
  FInCancel = false;
}

void TcxCustomDataController::PostEditingData() { Provider()->PostEditorData(); }

bool TcxCustomDataController::CanEditItem(Integer AItemIndex) const {
  TcxCustomDataField* field = GetItemField(AItemIndex);
  if (!Provider()->CanModify() && !field->CanEditValue(0)) return false;
  return IsItemEditable(AItemIndex);
}

bool TcxCustomDataController::BeginItemEdit(Integer AItemIndex) {
  TcxCustomDataField* field = GetItemField(AItemIndex);
  if (!Provider()->CanModify() && !field->CanEditValue(0)) return false;
  if (!IsItemEditable(AItemIndex)) return false;
  return Provider()->BeginChangeRecord(GetEditingRecordIndex());
}

Variant TcxCustomDataController::GetEditValue(Integer AItemIndex, TcxEditValueKind AKind) {
  TcxCustomDataField* field = GetItemField(AItemIndex);
  if (!Provider()->IsEditing() && (IsGridMode() || (FNewItemRowFocused && GetFocusedRecordIndex() < 0))) return Null();
  return Provider()->GetEditValue(GetEditingRecordIndex(), field, AKind);
}

bool TcxCustomDataController::SetEditValue(Integer AItemIndex, const Variant& AValue, TcxEditValueKind AKind) {
  if (!BeginItemEdit(AItemIndex)) return false;
  const bool result = Provider()->SetEditValue(GetEditingRecordIndex(), GetItemField(AItemIndex), AKind, AValue);
  if (result && IsImmediatePost()) Post();
  return result;
}

Integer TcxCustomDataController::GetEditingRecordIndex() const {
  const Integer e = Provider()->EditingRecordIndex();
  return e != NoRecordIndex ? e : GetRecordIndexToEdit();
}

Integer TcxCustomDataController::GetRecordIndexToEdit() const {
  if (FNewItemRowFocused && GetFocusedRecordIndex() < 0)
    return const_cast<TcxCustomDataController*>(this)->GetNewItemRecordIndex();
  const Integer row = GetFocusedRowIndex();
  if (row < 0) return NoRecordIndex;
  const Integer record = GetRowInfo(row).RecordIndex;
  return record < 0 ? NoRecordIndex : record;
}

Integer TcxCustomDataController::GetNewItemRecordIndex() {
  if (FNewItemRecordIndex == 0) FNewItemRecordIndex = FDataStorage->NewScratchRecord();
  return FNewItemRecordIndex;
}

void TcxCustomDataController::SetNewItemRowFocused(bool AFocused) {
  if (FNewItemRowFocused == AFocused) return;
  BeginUpdate();
  try {
    if (AFocused)
      FocusRow(-1);
    else if (!IsDestroying())
      Post();
    FInfo->MarkPreviousFocusChanged(true);
    FNewItemRowFocused = AFocused;
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  if ((FOptions & dcoInsertOnNewItemRowFocus) && FNewItemRowFocused && GetFocusedRecordIndex() < 0 &&
      !Provider()->IsInserting())
    Insert();
}

void TcxCustomDataController::LeaveNewItemRow() {
  if (!FNewItemRowFocused) return;
  if (FInfo->FocusedRowIndex() < 0) return;
  FNewItemRowFocused = false;
  FInfo->MarkPreviousFocusChanged(true);
}

void TcxCustomDataController::DeleteFocused() {
  if (GetFocusedRowIndex() < 0 || !Provider()->CanDelete()) return;
  Provider()->BeginDelete();
  try {
    const Integer row = GetFocusedRowIndex();
    const TcxRowInfo info = GetRowInfo(row);
    if (info.Level < GetGroupingFieldCount()) {
      std::vector<Integer> records;
      Integer nearest;
      const Integer g = FInfo->FindGroupByRow(row, nearest);
      if (g >= 0) {
        const Integer first = FGroupList[size_t(g)].FirstRecordListIndex, last = FGroupList[size_t(g)].LastRecordListIndex;
        for (Integer p = first; p <= last; ++p) records.push_back(FInfo->RecordListItem(p));
      }
      DeleteRecordList(std::move(records));
    } else {
      DeleteFocusedRecord();
    }
    ClearSelection();
  } catch (...) {
    Provider()->EndDelete();
    throw;
  }
  Provider()->EndDelete();
}

void TcxCustomDataController::DeleteSelection() {
  if (GetSelectedCount() == 0 || !Provider()->CanDelete()) return;
  Provider()->BeginDelete();
  try {
    if (IsSingleSelect())
      DeleteFocusedRecord();
    else
      Provider()->DeleteSelected();
  } catch (...) {
    Provider()->EndDelete();
    throw;
  }
  Provider()->EndDelete();
}

void TcxCustomDataController::DeleteFocusedRecord() {
  const Integer focused = GetFocusedRecordIndex();
  if (FNearestRecordIndex >= 0 && FNearestRecordIndex >= focused) --FNearestRecordIndex;
  try {
    Provider()->DeleteFocused();
  } catch (...) {
    FNearestRecordIndex = focused;
    throw;
  }
}

void TcxCustomDataController::DeleteRecordList(std::vector<Integer> AList) {
  std::sort(AList.begin(), AList.end());
  AList.erase(std::unique(AList.begin(), AList.end()), AList.end());
  if (FNearestRecordIndex >= 0) {
    const auto before = std::upper_bound(AList.begin(), AList.end(), FNearestRecordIndex) - AList.begin();
    FNearestRecordIndex -= Integer(before);
    if (FNearestRecordIndex < 0) FNearestRecordIndex = 0;
  }
  const Integer focused = GetFocusedRecordIndex();
  try {
    Provider()->DeleteRecordList(AList);
  } catch (...) {
    FNearestRecordIndex = focused;
    throw;
  }
}

Integer TcxCustomDataController::GetEditOperations() const {
  Integer result = 0;
  TcxCustomDataProvider* p = Provider();
  if (p->CanAppend()) result |= 1;
  if (p->CanDelete()) result |= 2;
  if (p->CanModify()) result |= 4;
  if (p->CanInsert()) result |= 8;
  if (!p->IsActive() || p->IsSyncMode()) result |= 16;
  return result;
}

Integer TcxCustomDataController::GetEditState() const {
  Integer result = 0;
  TcxCustomDataProvider* p = Provider();
  if (p->IsInserting())
    result |= 1;
  else if (p->IsEditing())
    result |= 2;
  if (result) {
    if (p->IsChanging()) result |= 4;
    if (p->IsModified()) result |= 8;
  }
  return result;
}

// ---- incremental filter and search by text -------------------------------------------------------------

Integer TcxCustomDataController::SetIncrementalFilter(Integer AItemIndex, const String& AText) {
  FIncrementalFilterField = GetItemField(AItemIndex);
  FIncrementalFilterText = AText;
  Refresh();
  return FInfo->RecordListCount() > 0 ? FInfo->RecordListItem(0) : -1;
}

bool TcxCustomDataController::ChangeIncrementalFilterText(const String& AText) {
  if (!FIncrementalFilterField || AText == FIncrementalFilterText) return false;
  SetIncrementalFilter(GetItemFieldIndex(FIncrementalFilterField->Item()), AText);
  return true;
}

void TcxCustomDataController::ResetIncrementalFilter() {
  const bool wasActive = IsIncrementalFilter();
  FIncrementalFilterField = nullptr;
  FIncrementalFilterText.clear();
  if (wasActive && !IsDestroying()) Refresh();
}

bool TcxCustomDataController::MatchesIncrementalFilter(Integer ARecordIndex) {
  const String text = AnsiUpperCase(GetDisplayTextOfField(ARecordIndex, FIncrementalFilterField));
  const String filter = AnsiUpperCase(FIncrementalFilterText);
  return text.compare(0, filter.size(), filter) == 0;
}

Integer TcxCustomDataController::FindRecordByDisplayText(Integer AStartPosition, Integer AItemIndex, bool AForward,
                                                         bool AWrap, bool APartial, const String& AText) {
  CheckItemRange(AItemIndex);
  const Integer count = FInfo->RecordListCount();
  if (AStartPosition < 0 || AStartPosition >= count) return -1;
  const String text = AnsiUpperCase(AText);
  // An empty text matches only an empty display text, also in a partial search.
  auto matches = [&](Integer position) {
    const String t = AnsiUpperCase(GetDisplayText(FInfo->RecordListItem(position), AItemIndex));
    return APartial && !text.empty() ? t.compare(0, text.size(), text) == 0 : t == text;
  };
  if (AForward) {
    for (Integer p = AStartPosition; p < count; ++p)
      if (matches(p)) return FInfo->RecordListItem(p);
    if (AWrap && AStartPosition != 0)
      for (Integer p = 0; p < AStartPosition; ++p)
        if (matches(p)) return FInfo->RecordListItem(p);
  } else {
    for (Integer p = AStartPosition; p >= 0; --p)
      if (matches(p)) return FInfo->RecordListItem(p);
    if (AWrap && AStartPosition != 0)
      for (Integer p = count - 1; p > AStartPosition; --p)
        if (matches(p)) return FInfo->RecordListItem(p);
  }
  return -1;
}

// ---- filtering ---------------------------------------------------------------------------------------------

bool TcxCustomDataController::IsFilterActive() const { return FFilter && FFilter->IsFiltering(); }

bool TcxCustomDataController::FilterMatches(Integer ARecordIndex) { return FFilter->IsRecordMatch(ARecordIndex); }

bool TcxCustomDataController::FireRecordFilter(Integer ARecordIndex) {
  bool accept = true;
  OnRecordFilter(this, ARecordIndex, accept);
  return accept;
}

TcxDataFilterCriteria* TcxCustomDataController::AddFilter() {
  auto* filter = CreateFilterCriteria();
  filter->SetAdditional(true);
  FFilters->Add(filter);
  return filter;
}

void TcxCustomDataController::RemoveFilter(TcxDataFilterCriteria* AFilter) {
  if (FFilters) FFilters->Remove(AFilter);
}

void TcxCustomDataController::DoFilterChanged() {
  FCheckFocusAfterFilter = true;
  Cancel();
  Refresh();
  CheckBookmark(-1);
  RefreshPrevSelection();
}

// ---- master-detail ---------------------------------------------------------------------------------------

TcxCustomDataRelationList* TcxCustomDataController::Relations() {
  if (!FRelations) FRelations = std::make_unique<TcxCustomDataRelationList>(this);
  return FRelations.get();
}

TcxCustomDataController* TcxCustomDataController::GetMasterDataController() const {
  return FMasterRelation ? FMasterRelation->MasterController() : nullptr;
}

Integer TcxCustomDataController::GetDetailMode() const {
  if (!FMasterRelation) return 0;
  if (FMasterRecordIndex == -1 || FPattern) return 1;
  return 2;
}

void TcxCustomDataController::SetMasterRelation(TcxCustomDataRelation* ARelation, Integer AMasterRecordIndex) {
  if (!ARelation && !FMasterRelation && AMasterRecordIndex == -1 && FMasterRecordIndex == -1) return;
  BeginUpdate();
  try {
    if (FMasterRelation) {
      if (FMasterRelation->DetailDataController() == this && AMasterRecordIndex == -1)
        FMasterRelation->SetDetailDataController(nullptr);
      else
        Provider()->SetRecordSource(nullptr);  // the records came from the level's pattern
      FMasterRelation->DetachRecordDetail(this);
      if (TcxCustomDataController* master = FMasterRelation->MasterController())
        if (master->FCreatingController == this) master->FCreatingController = nullptr;
      if (FRelations) FRelations->ClearAllDetailLinks();
    }
    FMasterRelation = ARelation;
    if (ARelation && AMasterRecordIndex == -1) ARelation->SetDetailDataController(this);
    if (ARelation && AMasterRecordIndex != -1) {
      ARelation->AttachRecordDetail(this);
      // A detail made for a master record reads the records of its level's pattern.
      TcxCustomDataController* pattern = ARelation->DetailDataController();
      if (pattern && pattern != this && pattern->Provider()->RecordSource())
        Provider()->SetRecordSource(pattern->Provider()->RecordSource());
      if (TcxCustomDataController* master = ARelation->MasterController()) master->FCreatingController = this;
    }
    FMasterRecordIndex = AMasterRecordIndex;
    DoLayoutChanged(2);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

bool TcxCustomDataController::IsDetailExpanded(Integer ARecordIndex) {
  if (!FRelations) return false;
  TcxDetailObject* d = FRelations->GetDetailObject(ARecordIndex);
  return d && d->Expanded;
}

bool TcxCustomDataController::FireDetailExpandQuery(Integer ARecordIndex) {
  bool allow = true;
  OnDetailExpandQuery(this, ARecordIndex, allow);
  return allow;
}

bool TcxCustomDataController::FireDetailCollapseQuery(Integer ARecordIndex) {
  bool allow = true;
  OnDetailCollapseQuery(this, ARecordIndex, allow);
  return allow;
}

bool TcxCustomDataController::CanChangeDetailExpanding(Integer ARecordIndex, bool AExpanded) {
  return AExpanded ? FireDetailExpandQuery(ARecordIndex) : FireDetailCollapseQuery(ARecordIndex);
}

bool TcxCustomDataController::ChangeDetailExpanding(Integer ARecordIndex, bool AExpanded) {
  if (IsDetailExpanded(ARecordIndex) == AExpanded) return false;
  FDetailChanging = true;
  try {
    LeaveEditState();
    if (ARecordIndex < 0 || ARecordIndex >= GetRecordCount() || !FRelations) {
      FDetailChanging = false;
      return false;
    }
    TcxDetailObject* d = FRelations->GetDetailObject(ARecordIndex);
    if (!d || !CanChangeDetailExpanding(ARecordIndex, AExpanded)) {
      FDetailChanging = false;
      return false;
    }
    d->Expanded = AExpanded;
    TcxCustomDataController* master = GetMasterDataController();
    if (!master || !master->FInfo->IsLocked()) Change(ncDetail);
    if (AExpanded)
      FireDetailExpand(ARecordIndex);
    else
      FireDetailCollapse(ARecordIndex);
  } catch (...) {
    FDetailChanging = false;
    throw;
  }
  FDetailChanging = false;
  return true;
}

Integer TcxCustomDataController::GetDetailActiveRelationIndex(Integer ARecordIndex) {
  if (!FRelations || FRelations->Count() == 0) return -1;
  TcxDetailObject* d = FRelations->GetDetailObject(ARecordIndex);
  return d ? d->ActiveRelationIndex : -1;
}

void TcxCustomDataController::ChangeDetailActiveRelationIndex(Integer ARecordIndex, Integer AIndex) {
  if (GetDetailActiveRelationIndex(ARecordIndex) == AIndex || !FRelations) return;
  LeaveEditState();
  if (TcxDetailObject* d = FRelations->GetDetailObject(ARecordIndex)) {
    d->ActiveRelationIndex = AIndex;
    Change(ncDetail);
  }
}

TObject* TcxCustomDataController::GetDetailLinkObject(Integer ARecordIndex, Integer ARelationIndex) {
  if (!FRelations) return nullptr;
  TcxDetailObject* d = FRelations->GetDetailObject(ARecordIndex);
  if (!d) return nullptr;
  if (TObject* link = d->GetLinkObject(ARelationIndex)) return link;
  if (FCreatingLink || ARelationIndex < 0 || ARelationIndex >= FRelations->Count()) return nullptr;
  // The level's pattern knows too that a detail is being made (it saves no keys meanwhile).
  TcxCustomDataController* pattern = GetPatternController();
  const bool patternCreating = pattern->FCreatingLink;
  auto finish = [&] {
    FCreatingLink = false;
    if (pattern != this) pattern->FCreatingLink = patternCreating;
    FCreatingController = nullptr;
  };
  FCreatingLink = true;
  pattern->FCreatingLink = true;
  TObject* link = nullptr;
  try {
    link = CreateDetailLinkObject(FRelations->GetRelation(ARelationIndex), ARecordIndex);
  } catch (...) {
    finish();
    throw;
  }
  finish();
  if (link) {
    if (ARecordIndex < 0 || ARecordIndex >= GetRecordCount() || FRelations->StoredDetailObject(ARecordIndex) != d) {
      delete link;
      return nullptr;
    }
    d->SetLinkObject(ARelationIndex, link);
    return link;
  }
  // One more try when the first made nothing.
  if (FRecreatingLink) return nullptr;
  FRecreatingLink = true;
  try {
    link = GetDetailLinkObject(ARecordIndex, ARelationIndex);
  } catch (...) {
    FRecreatingLink = false;
    throw;
  }
  FRecreatingLink = false;
  return link;
}

bool TcxCustomDataController::HasDetailLinkObject(Integer ARecordIndex, Integer ARelationIndex) {
  if (!FRelations) {
    CheckRecordRange(ARecordIndex);
    return false;
  }
  return FRelations->HasDetailLink(ARecordIndex, ARelationIndex);
}

void TcxCustomDataController::ReleaseDetailLinkObject(Integer ARecordIndex, Integer ARelationIndex) {
  if (!FRelations) {
    CheckRecordRange(ARecordIndex);
    return;
  }
  const bool had = FRelations->HasDetailLink(ARecordIndex, ARelationIndex);
  FRelations->ClearDetailLinks(ARecordIndex, ARelationIndex);
  if (had) Change(ncDetail);
}

void TcxCustomDataController::MarkDetailChanged() {
  TcxCustomDataController* master = GetMasterDataController();
  if (!master || !master->FRelations || FMasterRecordIndex < 0 || FMasterRecordIndex >= master->GetRecordCount())
    return;
  TcxDetailObject* d = master->FRelations->StoredDetailObject(FMasterRecordIndex);
  if (!d) return;
  // The info of the relation whose link reaches this controller takes the change; the master
  // takes it in for this record alone (the other records' marks are taken in as they are set).
  bool marked = false;
  for (Integer i = 0; i < d->InfoCount(); ++i)
    if (master->GetDetailDataControllerOf(d->GetLinkObject(i)) == this)
      if (TcxDetailInfoObject* info = d->GetInfo(i)) {
        info->Changed = true;
        marked = true;
      }
  if (marked && d->ResetChangedFlags()) master->Change(ncLayout);
}

TcxCustomDataController* TcxCustomDataController::GetDetailDataController(Integer ARecordIndex, Integer ARelationIndex) {
  return GetDetailDataControllerOf(GetDetailLinkObject(ARecordIndex, ARelationIndex));
}

void TcxCustomDataController::ReleaseAllDetails() {
  if (!FRelations) return;
  BeginUpdate();
  FRelations->ClearAllDetailLinks();
  EndUpdate();
}

void TcxCustomDataController::CollapseAllDetails() {
  if (!FRelations) return;
  BeginUpdate();
  try {
    LeaveEditState();
    FRelations->ClearAllDetailLinks();
    bool changed = false;
    for (Integer r = 0; r < GetRecordCount(); ++r)
      if (TcxDetailObject* d = FRelations->StoredDetailObject(r))
        if (d->Expanded) {
          d->Expanded = false;
          changed = true;
        }
    if (changed) Change(ncDetail);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxCustomDataController::SetPatternRelation(TcxCustomDataRelation* ARelation, bool APattern) {
  BeginUpdate();
  try {
    SetMasterRelation(ARelation, -1);
    if (FPattern != APattern) {
      FPattern = APattern;
      ResetStorage();
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

TcxCustomDataController* TcxCustomDataController::GetRootMasterController() {
  TcxCustomDataController* root = this;
  // A chain of masters cannot loop back: each step goes one level up.
  for (Integer guard = 0; guard < 1000; ++guard) {
    TcxCustomDataController* master = root->GetMasterDataController();
    if (!master || master == root) break;
    root = master;
  }
  return root;
}

TcxCustomDataController* TcxCustomDataController::GetPatternController() {
  if (!FMasterRelation) return this;
  TcxCustomDataController* pattern = FMasterRelation->DetailDataController();
  return pattern ? pattern : this;
}

void TcxCustomDataController::ResetDetailsOfRelation(TcxCustomDataRelation* ARelation) {
  if (!ARelation) return;
  if (FRelations) {
    for (Integer i = 0; i < FRelations->Count(); ++i)
      if (FRelations->GetRelation(i) == ARelation) {
        ReleaseAllDetails();
        return;
      }
    // Depth first through the detail controllers made for this controller's records.
    for (Integer r = 0; r < GetRecordCount(); ++r)
      if (TcxDetailObject* d = FRelations->StoredDetailObject(r))
        for (Integer i = 0; i < d->InfoCount(); ++i)
          if (TcxCustomDataController* detail = GetDetailDataControllerOf(d->GetLinkObject(i)))
            if (detail != this) detail->ResetDetailsOfRelation(ARelation);
  }
}

Integer TcxCustomDataController::FindRecordByFieldValues(Integer AKeyRecordIndex,
                                                         const std::vector<TcxCustomDataField*>& AFields) {
  if (AFields.empty()) return -1;
  FInfo->PrepareCompareModes();
  Integer result = -1;
  try {
    for (Integer r = 0; r < GetRecordCount() && result < 0; ++r) {
      bool equal = true;
      for (TcxCustomDataField* field : AFields)
        if (CompareRecordsByField(AKeyRecordIndex, r, field) != 0) {
          equal = false;
          break;
        }
      if (equal) result = r;
    }
  } catch (...) {
    FInfo->ResetCompareModes();
    throw;
  }
  FInfo->ResetCompareModes();
  return result;
}

// ---- detail controllers below this one ------------------------------------------------------------------------

void TcxCustomDataController::ForEachExistingDetail(const std::function<void(TcxCustomDataController*)>& AProc) {
  if (!FRelations || !FRelations->DetailField()) return;
  // The details made for this controller's records are attached to their relations: the walk
  // costs the details that exist, not the records (it runs at every focus move). Collected
  // first: the procedure may release link objects, and a detail freed meanwhile is skipped.
  std::vector<TcxCustomDataController*> details;
  for (Integer i = 0; i < FRelations->Count(); ++i)
    for (TcxCustomDataController* detail : FRelations->GetRelation(i)->RecordDetails())
      if (detail != this) details.push_back(detail);
  for (TcxCustomDataController* detail : details) {
    bool attached = false;
    for (Integer i = 0; i < FRelations->Count() && !attached; ++i) {
      const auto& list = FRelations->GetRelation(i)->RecordDetails();
      attached = std::find(list.begin(), list.end(), detail) != list.end();
    }
    if (attached) AProc(detail);
  }
}

void TcxCustomDataController::DoBeforeFocusedRowChange(Integer) {
  ForEachExistingDetail([](TcxCustomDataController* ADetail) { ADetail->LeaveEditState(); });
}

void TcxCustomDataController::SyncDetailsFocus() {
  const Integer record = GetFocusedRecordIndex();
  if (record < 0 || !FRelations || !FRelations->DetailField()) return;
  TcxDetailObject* d = FRelations->StoredDetailObject(record);
  if (!d) return;
  const Integer relation = GetDetailActiveRelationIndex(record);
  TcxCustomDataController* detail = GetDetailDataControllerOf(d->GetLinkObject(relation));
  if (!detail || detail == this) return;
  const bool oldSync = FDetailSync;
  FDetailSync = true;
  try {
    if (detail->GetFocusedRowIndex() == -1 && !detail->IsNewItemRowFocused()) detail->FocusRow(0);
  } catch (...) {
    FDetailSync = oldSync;
    throw;
  }
  FDetailSync = oldSync;
}

void TcxCustomDataController::ForEachDetailController(TcxCustomDataRelation* ARelation,
                                                      const TcxDataControllerEachDetailProc& AProc, void* AData) {
  if (!ARelation || !AProc) return;
  // The relation path from the root master down to the relation.
  std::vector<Integer> path;
  TcxCustomDataController* root = nullptr;
  TcxCustomDataRelation* relation = ARelation;
  for (Integer guard = 0; guard < 1000 && relation; ++guard) {
    const Integer index = relation->Index();
    TcxCustomDataController* master = relation->MasterController();
    if (index < 0 || !master) return;
    path.insert(path.begin(), index);
    relation = master->GetMasterRelation();
    if (!relation) root = master;
  }
  if (!root) return;
  std::function<void(TcxCustomDataController*, size_t)> walk = [&](TcxCustomDataController* AController,
                                                                   size_t ALevel) {
    if (ALevel == path.size()) {
      AProc(AController, AData);
      return;
    }
    TcxCustomDataRelationList* relations = AController->FRelations.get();
    if (!relations || !relations->DetailField()) return;
    std::vector<TcxCustomDataController*> details;
    for (Integer r = 0; r < AController->GetRecordCount(); ++r)
      if (TcxDetailObject* d = relations->StoredDetailObject(r))
        if (TcxCustomDataController* detail = AController->GetDetailDataControllerOf(d->GetLinkObject(path[ALevel])))
          if (detail != AController) details.push_back(detail);
    for (TcxCustomDataController* detail : details) walk(detail, ALevel + 1);
  };
  walk(root, 0);
}

void TcxCustomDataController::UpdateDetailMarkers() {
  if (!FRelations || !FRelations->DetailField()) return;
  bool changed = false;
  for (Integer r = 0; r < GetRecordCount(); ++r)
    if (TcxDetailObject* d = FRelations->StoredDetailObject(r))
      if (d->ResetChangedFlags()) changed = true;
  if (changed) Change(ncLayout);
}

bool TcxCustomDataController::HasDetails() const { return FRelations && FRelations->Count() > 0; }

TcxCustomDataController* TcxCustomDataController::ExistingDetailDataController(Integer ARecordIndex,
                                                                               Integer ARelationIndex) {
  if (!FRelations || !FRelations->DetailField() || ARecordIndex < 0 || ARecordIndex >= GetRecordCount())
    return nullptr;
  TcxDetailObject* d = FRelations->StoredDetailObject(ARecordIndex);
  return d ? GetDetailDataControllerOf(d->GetLinkObject(ARelationIndex)) : nullptr;
}
