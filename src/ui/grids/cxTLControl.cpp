// The tree-list control: its parts, nodes and records, columns and bands, focus and selection,
// sorting, expansion, notifications and the layout pass.

#include <algorithm>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ImgList.h"
#include "ui/foundation/cxLookAndFeelPainters.h"
#include "ui/grids/cxTLInternal.h"
#include "ui/grids/cxTLViewInfo.h"

using namespace bx_ui_grids;

namespace bx_ui_grids {

int TreeListTextWidth(TcxCustomTreeListControl* AControl, const TFont* AFont, const String& AText) {
  if (AText.empty()) return 0;
  TcxCanvas* C = AControl->Canvas();
  if (AFont) C->SetFont(*AFont);
  return C->TextWidth(AText);
}

int TreeListTextHeight(TcxCustomTreeListControl* AControl, const TFont* AFont, const String& AText) {
  TcxCanvas* C = AControl->Canvas();
  if (AFont) C->SetFont(*AFont);
  return C->TextHeight(AText);
}

}  // namespace bx_ui_grids

// ---- Creation and parts ------------------------------------------------------------------------------------------

TcxCustomTreeListControl::TcxCustomTreeListControl(TComponent* AOwner) : TcxExtEditingControl(AOwner) {
  RecreateSubClasses();
  SetBounds(Left(), Top(), 250, 150);
}

TcxCustomTreeListControl::~TcxCustomTreeListControl() {
  FDestroyingNodes = true;
  // The customizing listeners hear of the end one last time; the customizing object goes first.
  NotifyCustomizingListeners();
  FCustomizing.reset();
  if (Controller()) Controller()->EditingController()->SetEditingItem(nullptr);
  FNodes.reset();
  FAbsoluteItems.clear();
  FSelection.clear();
  DetachItems();
  FBands.reset();
  FVisibleBands.clear();
}

void TcxCustomTreeListControl::CreateSubClasses() {
  FNavigatorNotifier = std::make_unique<TcxNavigatorControlNotifier>();
  FOptionsCustomizing = std::make_unique<TcxTreeListOptionsCustomizing>(this);
  FOptionsSelection = std::make_unique<TcxTreeListOptionsSelection>(this);
  FNodes = std::make_unique<TcxTreeListNodes>(this);
  FPreview = std::make_unique<TcxTreeListPreview>(this);
  FCustomizing.reset(static_cast<TcxTreeListCustomizing*>(GetCustomizingClass()->CreateInstance(this)));
  FWidthController = std::make_unique<TcxTreeListAutoWidthController>();
  FBands = std::make_unique<TcxTreeListBands>(this);
  FImagesLink = std::make_unique<TChangeLink>();
  FImagesLink->OnChange = TNotifyEvent(this, &TcxCustomTreeListControl::ImagesChanged);
  FStateImagesLink = std::make_unique<TChangeLink>();
  FStateImagesLink->OnChange = TNotifyEvent(this, &TcxCustomTreeListControl::ImagesChanged);
  FChangeTimer = std::make_unique<TTimer>(nullptr);
  FChangeTimer->SetEnabled(false);
  FChangeTimer->SetInterval(0);
  FChangeTimer->OnTimer = TNotifyEvent(this, &TcxCustomTreeListControl::DoChangeTimer);
  TcxExtEditingControl::CreateSubClasses();
}

void TcxCustomTreeListControl::DestroySubClasses() { TcxExtEditingControl::DestroySubClasses(); }

void TcxCustomTreeListControl::HandleLookAndFeelChange(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) {
  TcxObjectLinkScope Link(this);
  TcxExtEditingControl::HandleLookAndFeelChange(Sender, AChangedValues);
  if (Link.Alive() && FCustomizing && FCustomizing->Visible()) FCustomizing->InvalidateLists();
}

TClass TcxCustomTreeListControl::GetControllerClass() { return TcxTreeListController::StaticClass(); }
TClass TcxCustomTreeListControl::GetControlStylesClass() { return TcxTreeListStyles::StaticClass(); }
TClass TcxCustomTreeListControl::GetDataControllerClass() { return TcxControlDataController::StaticClass(); }
TClass TcxCustomTreeListControl::GetHitTestControllerClass() { return TcxTreeListHitTest::StaticClass(); }
TClass TcxCustomTreeListControl::GetViewInfoClass() { return TcxTreeListViewInfo::StaticClass(); }
TClass TcxCustomTreeListControl::GetPainterClass() { return TcxTreeListControlPainter::StaticClass(); }
TClass TcxCustomTreeListControl::GetOptionsViewClass() { return TcxTreeListOptionsView::StaticClass(); }
TClass TcxCustomTreeListControl::GetOptionsBehaviorClass() { return TcxTreeListOptionsBehavior::StaticClass(); }
TClass TcxCustomTreeListControl::GetOptionsDataClass() { return TcxTreeListOptionsData::StaticClass(); }

TcxTreeListOptionsView* TcxCustomTreeListControl::OptionsView() const {
  return static_cast<TcxTreeListOptionsView*>(const_cast<TcxCustomTreeListControl*>(this)->GetOptionsView());
}
TcxTreeListOptionsBehavior* TcxCustomTreeListControl::OptionsBehavior() const {
  return static_cast<TcxTreeListOptionsBehavior*>(const_cast<TcxCustomTreeListControl*>(this)->GetOptionsBehavior());
}
TcxTreeListOptionsData* TcxCustomTreeListControl::OptionsData() const {
  return static_cast<TcxTreeListOptionsData*>(const_cast<TcxCustomTreeListControl*>(this)->GetOptionsData());
}
TcxTreeListStyles* TcxCustomTreeListControl::Styles() const {
  return static_cast<TcxTreeListStyles*>(TcxExtEditingControl::Styles());
}
TcxTreeListController* TcxCustomTreeListControl::Controller() const {
  return static_cast<TcxTreeListController*>(TcxExtEditingControl::Controller());
}
TcxTreeListViewInfo* TcxCustomTreeListControl::ViewInfo() const {
  return static_cast<TcxTreeListViewInfo*>(TcxExtEditingControl::ViewInfo());
}
TcxTreeListHitTest* TcxCustomTreeListControl::HitTest() const {
  return Controller() ? static_cast<TcxTreeListHitTest*>(Controller()->HitTestController()) : nullptr;
}

bool TcxCustomTreeListControl::IsControlDestroying() const {
  return FDestroyingNodes || ComponentState().Contains(csDestroying) || !FNodes ||
         (FNodes->State() & tlnssDestroying) != 0;
}

bool TcxCustomTreeListControl::IsUpdateLocked() const {
  return LockCount() > 0 || FSortLock > 0 || ComponentState().Contains(csUpdating);
}

bool TcxCustomTreeListControl::IsLocked() { return FDestroyingNodes || TcxExtEditingControl::IsLocked() || FSortLock > 0; }

void TcxCustomTreeListControl::ImagesChanged(TObject*) { LayoutChanged(); }

void TcxCustomTreeListControl::SetImages(TCustomImageList* Value) {
  if (Value == FImages) return;
  LockSorting();
  if (FImages) {
    FImages->UnRegisterChanges(FImagesLink.get());
    FImages->RemoveFreeNotification(this);
  }
  FImages = Value;
  if (FImages) {
    FImages->RegisterChanges(FImagesLink.get());
    FImages->FreeNotification(this);
  }
  UnlockSorting();
}

void TcxCustomTreeListControl::SetStateImages(TCustomImageList* Value) {
  if (Value == FStateImages) return;
  LockSorting();
  if (FStateImages) {
    FStateImages->UnRegisterChanges(FStateImagesLink.get());
    FStateImages->RemoveFreeNotification(this);
  }
  FStateImages = Value;
  if (FStateImages) {
    FStateImages->RegisterChanges(FStateImagesLink.get());
    FStateImages->FreeNotification(this);
  }
  UnlockSorting();
}

void TcxCustomTreeListControl::Notification(TComponent* AComponent, TOperation Operation) {
  TcxExtEditingControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FImages) FImages = nullptr;
  if (AComponent == FStateImages) FStateImages = nullptr;
}

void TcxCustomTreeListControl::GetStoredChildren(std::vector<TObject*>& AChildren) {
  for (int I = 0; I < GetColumnCount(); ++I) AChildren.push_back(GetColumn(I));
  AChildren.push_back(FBands.get());
}

TObject* TcxCustomTreeListControl::CreateStoredChild(const String& AObjectName, const String& AClassName) {
  if (AClassName != TcxTreeListColumn::StaticClass()->ClassName()) return nullptr;
  TcxTreeListColumn* C = CreateColumn(FBands->GetFirstOrLastVisible(true));
  // A stored name that is no valid, free component name leaves the column unnamed.
  try {
    C->SetName(AObjectName);
  } catch (const Exception&) {
  }
  return C;
}

int TcxCustomTreeListControl::DefaultRowHeight() const {
  if (FDefaultRowHeight != 0) return FDefaultRowHeight;
  return ViewInfo() ? ViewInfo()->DataLineHeight() : 0;
}

void TcxCustomTreeListControl::SetDefaultRowHeight(int Value) {
  Value = std::max(0, Value);
  if (Value == FDefaultRowHeight) return;
  FDefaultRowHeight = Value;
  LayoutChanged();
  DesignerModified();
}

void TcxCustomTreeListControl::SetDefaultLayout(bool Value) {
  if (Value == FDefaultLayout) return;
  FDefaultLayout = Value;
  if (Value) RestoreDefaultLayout();
}

void TcxCustomTreeListControl::DesignerModified() {
  if (IsDesigning() && HandleAllocated()) NotifyDesignerModified();
  FDefaultLayout = false;
}

void TcxCustomTreeListControl::RestoreDefaultLayout() {
  BeginUpdate();
  try {
    OptionsView()->SetBands(false);
    while (FBands->Count() > 1) FBands->Delete(FBands->Count() - 1);
    if (FBands->Count() == 0) FBands->Add();
    FBands->Items(0)->RestoreDefaults();
    FBands->Items(0)->SetVisible(true);
    for (int I = 0; I < GetColumnCount(); ++I) {
      GetColumn(I)->RestoreDefaults();
      GetColumn(I)->Position()->SetBandIndex(0);
    }
  } catch (...) {
    EndUpdate();
    DesignerModified();
    FDefaultLayout = true;
    throw;
  }
  EndUpdate();
  DesignerModified();
  FDefaultLayout = true;
}

// ---- Nodes and records -----------------------------------------------------------------------------------------

TcxTreeListNode* TcxCustomTreeListControl::CreateNodeObject() { return new TcxUnboundTreeListNode(FNodes.get()); }

TcxTreeListNode* TcxCustomTreeListControl::CreateNode() {
  if (!FDeletedRecords.empty()) InTreeListUpdate(this, [&] { PurgeDeletedRecords(); });
  TcxTreeListNode* N = CreateNodeObject();
  FNeedsResort = true;
  return N;
}

TcxTreeListNode* TcxCustomTreeListControl::AddNode(TcxTreeListNode* ANode, TcxTreeListNode* ARelative,
                                                    TcxTreeListNodeAttachMode AMode, void* AData) {
  TcxTreeListNode* N = FNodes->AddNode(ANode, ARelative, AMode);
  N->Data = AData;
  return N;
}

TcxTreeListNode* TcxCustomTreeListControl::AddSibling(TcxTreeListNode* ANode, void* AData) {
  return AddNode(nullptr, ANode ? ANode->Parent() : nullptr, tlamAddChild, AData);
}

TcxTreeListNode* TcxCustomTreeListControl::Insert(TcxTreeListNode* ANode, void* AData) {
  return AddNode(nullptr, ANode, tlamInsert, AData);
}

int TcxCustomTreeListControl::GetCount() const { return FNodes ? FNodes->Root()->Count() : 0; }

TcxTreeListNode* TcxCustomTreeListControl::GetItem(int AIndex) const { return FNodes->Root()->GetItem(AIndex); }

TcxTreeListNode* TcxCustomTreeListControl::GetLastNode() const {
  return LastDescendant(FNodes->Root()->GetLastChild(), false);
}

TcxTreeListNode* TcxCustomTreeListControl::GetNodeByRecord(int ARecordIndex) const {
  if (ARecordIndex < 0 || ARecordIndex >= int(FAbsoluteItems.size())) return nullptr;
  return FAbsoluteItems[size_t(ARecordIndex)];
}

TcxTreeListNode* TcxCustomTreeListControl::GetNodeAt(int X, int Y) {
  if (!HitTest()) return nullptr;
  HitTest()->HitTestAt(X, Y, {});
  return HitTest()->HitCode(tlhc_HitAtNode) ? HitTest()->HitNode : nullptr;
}

void TcxCustomTreeListControl::Clear() {
  InTreeListUpdate(this, [&] { DeleteAllNodes(); });
}

void TcxCustomTreeListControl::DeleteAllNodes() { FNodes->Clear(); }

void TcxCustomTreeListControl::FullExpand() { FNodes->Root()->Expand(true); }

void TcxCustomTreeListControl::FullCollapse() { FNodes->Root()->Collapse(true); }

void TcxCustomTreeListControl::DoDeletion(TcxTreeListNode* ANode) {
  MarkChanged();
  OnDeletion(this, ANode);
}

void TcxCustomTreeListControl::NodeDeleted(TcxTreeListNode* ANode) {
  if (Controller()) Controller()->ForgetNode(ANode);
  if (DragNode == ANode) DragNode = nullptr;
  if (IsControlDestroying()) return;
  if (ANode->GetFocused()) SaveFocusedIndex();
  const int R = ANode->RecordIndex();
  if (R >= 0 && R < int(FAbsoluteItems.size()) && FAbsoluteItems[size_t(R)] == ANode) {
    FAbsoluteItems[size_t(R)] = nullptr;
    FDeletedRecords.push_back(R);
  }
  if (HitTest()) HitTest()->ForgetNode(ANode);
  if (ViewInfo()) ViewInfo()->NodesViewInfo()->Clear();
  RemoveFromSelection(ANode);
  if (FDeletingList && ANode->FDeleteListIndex >= 0 && ANode->FDeleteListIndex < int(FDeletingList->size()))
    (*FDeletingList)[size_t(ANode->FDeleteListIndex)] = nullptr;
  ANode->FDeleteListIndex = -1;
  if (!IsUpdateLocked()) PurgeDeletedRecords();
}

void TcxCustomTreeListControl::PurgeDeletedRecords() {
  if (FDeletedRecords.empty() || IsControlDestroying()) return;
  ChangeLockCount(+1);
  DataController()->BeginUpdate();
  std::vector<int> Deleted;
  Deleted.swap(FDeletedRecords);
  try {
    std::erase(FAbsoluteItems, nullptr);
    std::sort(Deleted.begin(), Deleted.end());
    for (size_t I = size_t(std::max(0, Deleted.front())); I < FAbsoluteItems.size(); ++I)
      FAbsoluteItems[I]->FRecordIndex = int(I);
    DataController()->DeleteRecordList(Deleted);
  } catch (...) {
    DataController()->EndUpdate();
    ChangeLockCount(-1);
    throw;
  }
  DataController()->EndUpdate();
  ChangeLockCount(-1);
}

void TcxCustomTreeListControl::DeleteNodes(std::vector<TcxTreeListNode*> AList) {
  // Entries leave from the end; a node freed with an ancestor of the list leaves its nil slot.
  for (size_t I = 0; I < AList.size(); ++I)
    if (AList[I]) AList[I]->FDeleteListIndex = int(I);
  std::vector<TcxTreeListNode*>* Saved = FDeletingList;
  FDeletingList = &AList;
  std::exception_ptr Failure;
  BeginUpdate();
  while (!AList.empty()) {
    TcxTreeListNode* N = AList.back();
    AList.pop_back();
    if (!N) continue;
    N->FDeleteListIndex = -1;
    try {
      N->Delete();
    } catch (...) {
      if (!Failure) Failure = std::current_exception();
    }
  }
  FDeletingList = Saved;
  EndUpdate();
  if (Failure) std::rethrow_exception(Failure);
}

void TcxCustomTreeListControl::DeleteSelection() {
  std::vector<TcxTreeListNode*> L = GetSelectionWithFocused();
  InTreeListUpdate(this, [&] { DeleteNodes(L); });
}

void TcxCustomTreeListControl::MoveNodes(TcxTreeListNode* AAttachNode, TcxTreeListNodeAttachMode AMode,
                                         std::vector<TcxTreeListNode*> AList, bool ACopy) {
  if (ACopy && AMode == tlamInsert && AAttachNode) AAttachNode = AAttachNode->Parent();
  std::erase_if(AList, [&](TcxTreeListNode* N) { return !CanAttachNode(N, AAttachNode, AMode); });
  if (AList.empty()) return;
  bool Done = false;
  bool IsCopy = ACopy;
  TcxObjectLinkScope Link(this);
  MarkChanged();
  OnMoveTo(this, AAttachNode, AMode, AList, IsCopy, Done);
  if (!Link.Alive() || Done) return;
  LockSorting();
  try {
    for (size_t I = AList.size(); I-- > 0;) {
      if (IsCopy)
        CopyNode(AList[I], AAttachNode);
      else
        MoveNode(AList[I], AAttachNode, AMode);
    }
  } catch (...) {
    UnlockSorting();
    throw;
  }
  UnlockSorting();
}

void TcxCustomTreeListControl::MoveNode(TcxTreeListNode* ANode, TcxTreeListNode* ADestination,
                                        TcxTreeListNodeAttachMode AMode) {
  if (!ANode || !ADestination || ADestination->HasAsParent(ANode) || ANode == ADestination) return;
  if (ADestination == ANode->Parent() && AMode == tlamAddChild) return;
  FNodes->AddNode(ANode, ADestination, AMode);
}

TcxTreeListNode* TcxCustomTreeListControl::CopyNode(TcxTreeListNode* ANode, TcxTreeListNode* ADestination) {
  auto CopyOne = [this](TcxTreeListNode* ASource, TcxTreeListNode* ATarget) {
    TcxTreeListNode* N = FNodes->AddNode(nullptr, ATarget, tlamAddChild);
    for (int I = 0; I < GetColumnCount(); ++I) N->SetValue(I, ASource->GetValue(I));
    N->FState = ASource->FState & ~tlnsDeleting;
    N->Data = ASource->Data;
    for (int I = 0; I < 3; ++I) N->FImageIndexes[I] = ASource->FImageIndexes[I];
    return N;
  };
  // A node's children are taken as they are when the node has been copied (a copy under the
  // node itself does not copy itself again); the levels wait on a stack, not one call each.
  struct TCopyLevel {
    std::vector<TcxTreeListNode*> Children;
    size_t Next;
    TcxTreeListNode* Target;
  };
  auto ChildrenOf = [](TcxTreeListNode* ASource, TcxTreeListNode* ACopy) {
    std::vector<TcxTreeListNode*> L;
    for (TcxTreeListNode* C = ASource->GetFirstChild(); C; C = C->GetNextSibling())
      if (C != ACopy) L.push_back(C);
    return L;
  };
  TcxTreeListNode* Result = CopyOne(ANode, ADestination);
  std::vector<TCopyLevel> Levels;
  Levels.push_back({ChildrenOf(ANode, Result), 0, Result});
  while (!Levels.empty()) {
    TCopyLevel& Top = Levels.back();
    if (Top.Next >= Top.Children.size()) {
      Levels.pop_back();
      continue;
    }
    TcxTreeListNode* Source = Top.Children[Top.Next++];
    TcxTreeListNode* Copy = CopyOne(Source, Top.Target);
    std::vector<TcxTreeListNode*> Children = ChildrenOf(Source, Copy);
    if (!Children.empty()) Levels.push_back({std::move(Children), 0, Copy});
  }
  return Result;
}

bool TcxCustomTreeListControl::InsertNode(bool ABefore) {
  TcxTreeListNode* F = GetFocusedNode();
  if (!F) {
    if (ABefore) {
      TcxTreeListNode* N = AddNode(nullptr, nullptr, tlamAdd, nullptr);
      N->SetFocused(true);
    }
    return false;
  }
  TcxTreeListNode* Relative = F;
  if (ABefore && F->Parent() == FNodes->Root()) Relative = nullptr;
  TcxTreeListNode* N = nullptr;
  InTreeListUpdate(this, [&] {
    if (ABefore && Relative)
      N = AddNode(nullptr, Relative, tlamInsert, nullptr);
    else if (ABefore)
      N = AddNode(nullptr, F, tlamInsert, nullptr);
    else
      N = AddNode(nullptr, Relative, tlamAddChild, nullptr);
  });
  if (N) {
    N->MakeVisible();
    SetFocusedNode(N);
  }
  return N != nullptr;
}

bool TcxCustomTreeListControl::IsGroupNode(TcxTreeListNode* ANode) {
  if (!ANode || !OptionsView()->IsCategorized()) return false;
  bool IsGroup = ANode->GetHasChildren();
  OnIsGroupNode(this, ANode, IsGroup);
  return IsGroup;
}

int TcxCustomTreeListControl::GetNodeImageIndex(TcxTreeListNode* ANode, TcxTreeListImageIndexType AKind) {
  if (!ANode) return -1;
  int Index = ANode->StoredImageIndex(AKind);
  if (AKind == tlitSelectedIndex && Index == -1 && OptionsView()->UseImageIndexForSelected())
    Index = ANode->StoredImageIndex(tlitImageIndex);
  if (OnGetNodeImageIndex.Assigned()) {
    FInsideImageEvent = true;
    try {
      OnGetNodeImageIndex(this, ANode, AKind, Index);
    } catch (...) {
      FInsideImageEvent = false;
      throw;
    }
    FInsideImageEvent = false;
  }
  return Index;
}

// ---- Columns and bands ------------------------------------------------------------------------------------------

TcxTreeListColumn* TcxCustomTreeListControl::GetColumn(int AIndex) const {
  return static_cast<TcxTreeListColumn*>(Items(AIndex));
}

TcxTreeListColumn* TcxCustomTreeListControl::VisibleColumn(int AIndex) const {
  return AIndex >= 0 && AIndex < int(FShownColumns.size()) ? FShownColumns[size_t(AIndex)] : nullptr;
}

TcxTreeListColumn* TcxCustomTreeListControl::CreateColumn(TcxTreeListBand* ABand) {
  auto* C = new TcxTreeListColumn(Owner() ? Owner() : this);
  BeginUpdate();
  try {
    C->SetEditingControl(this);
    if (!ABand) {
      if (FBands->Count() == 0) FBands->Add();
      ABand = FBands->GetFirstOrLastVisible(true);
      if (!ABand) ABand = FBands->Items(0);
    }
    int Col = 0;
    for (TcxTreeListColumn* O : ABand->Columns())
      if (O->Position()->RowIndex() == 0) Col = std::max(Col, O->Position()->ColIndex() + 1);
    C->Position()->SetIndexesDirect(0, Col);
    C->SetBand(ABand);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  DesignerModified();
  return C;
}

void TcxCustomTreeListControl::DeleteAllColumns() {
  BeginUpdate();
  try {
    while (GetColumnCount() > 0) delete GetColumn(GetColumnCount() - 1);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxCustomTreeListControl::AddItem(TcxCustomInplaceEditContainer* AItem) {
  TcxExtEditingControl::AddItem(AItem);
  auto* C = dynamic_cast<TcxTreeListColumn*>(AItem);
  if (C && !C->Band() && !IsLoading()) {
    if (FBands->Count() == 0) FBands->Add();
    TcxTreeListBand* B = FBands->GetFirstOrLastVisible(true);
    if (!B) B = FBands->Items(0);
    int Col = 0;
    for (TcxTreeListColumn* O : B->Columns())
      if (O->Position()->RowIndex() == 0) Col = std::max(Col, O->Position()->ColIndex() + 1);
    C->Position()->SetIndexesDirect(0, Col);
    C->SetBand(B);
  }
  RebuildShownColumns();
}

void TcxCustomTreeListControl::ForgetColumn(TcxTreeListColumn* AColumn) {
  std::erase(FSortedColumns, AColumn);
  std::erase(FShownColumns, AColumn);
  if (FPreview && FPreview->Column() == AColumn) FPreview->SetColumn(nullptr);
  if (OptionsView() && OptionsView()->CategorizedColumn() == AColumn) OptionsView()->SetCategorizedColumn(nullptr);
  if (HitTest() && HitTest()->HitColumn == AColumn) HitTest()->HitColumn = nullptr;
  if (ViewInfo()) ViewInfo()->NodesViewInfo()->Clear();
}

void TcxCustomTreeListControl::RemoveItem(TcxCustomInplaceEditContainer* AItem) {
  if (auto* C = dynamic_cast<TcxTreeListColumn*>(AItem)) {
    ForgetColumn(C);
    if (C->Band()) C->SetBand(nullptr);
  }
  TcxExtEditingControl::RemoveItem(AItem);
  if (IsControlDestroying()) return;
  RebuildShownColumns();
  ColumnsChanged();
}

void TcxCustomTreeListControl::RebuildShownColumns() {
  FShownColumns.clear();
  if (!FBands) return;
  struct TEntry {
    int Row, Band, Col;
    TcxTreeListColumn* Column;
  };
  std::vector<TEntry> L;
  for (size_t B = 0; B < FVisibleBands.size(); ++B) {
    TcxTreeListBand* Band = FVisibleBands[B];
    Band->RebuildRows();
    for (TcxTreeListColumn* C : Band->ShownColumns())
      L.push_back({C->Position()->RowIndex(), int(B), C->Position()->ColIndex(), C});
  }
  std::stable_sort(L.begin(), L.end(), [](const TEntry& A, const TEntry& B) {
    if (A.Row != B.Row) return A.Row < B.Row;
    if (A.Band != B.Band) return A.Band < B.Band;
    return A.Col < B.Col;
  });
  for (const TEntry& E : L) FShownColumns.push_back(E.Column);
}

void TcxCustomTreeListControl::SyncColumnWidths(TcxTreeListBand* ABand) {
  for (int I = 0; I < GetColumnCount(); ++I) {
    TcxTreeListColumn* C = GetColumn(I);
    if (OptionsView()->ColumnAutoWidth() || (ABand && ABand->Width() != 0 && C->Band() == ABand) ||
        (ABand && ABand->Width() == 0 && !C->Band()))
      C->SetWidthField(C->RealWidthField());
  }
}

int TcxCustomTreeListControl::GetBandAvailableWidth(TcxTreeListBand* ABand) {
  if (!OptionsView()->ColumnAutoWidth()) return 2147483647;
  const TRect CB = GetClientBounds();
  int W = CB.right - CB.left;
  int Fixed = 0;
  if (!FVisibleBands.empty()) {
    if (FVisibleBands.front()->FixedKind() == tlbfLeft) ++Fixed;
    if (FVisibleBands.back()->FixedKind() == tlbfRight && FVisibleBands.size() > 1) ++Fixed;
  }
  W -= Fixed * OptionsView()->FixedSeparatorWidth();
  if (OptionsView()->Indicator()) W -= OptionsView()->IndicatorWidth();
  auto It = std::find(FVisibleBands.begin(), FVisibleBands.end(), ABand);
  for (auto I = FVisibleBands.begin(); I != FVisibleBands.end(); ++I) {
    if (*I == ABand) continue;
    if (It != FVisibleBands.end() && I < It && ABand != FVisibleBands.back())
      W -= (*I)->RealWidth();
    else
      W -= std::max((*I)->MinWidth(), (*I)->MinimalWidth());
  }
  return W;
}

void TcxCustomTreeListControl::CalculateBandWidths(TcxTreeListBand* AChangedBand) {
  if (!OptionsView()->ColumnAutoWidth()) {
    FBands->RebuildAll(true);
    return;
  }
  for (int Pass = 0; Pass < 2; ++Pass) {
    if (AChangedBand && AChangedBand->Visible()) {
      AChangedBand->RebuildRows();
      AChangedBand->SetRealWidthField(AChangedBand->ComputedWidth());
      if (AChangedBand != FVisibleBands.back()) {
        for (TcxTreeListBand* B : FVisibleBands) {
          B->WidthItem().Fixed = true;
          if (B == AChangedBand) break;
        }
      } else {
        AChangedBand->WidthItem().Fixed = true;
      }
    }
    const TRect CB = GetClientBounds();
    int W = CB.right - CB.left - FIndentReserve;
    int Fixed = 0;
    if (!FVisibleBands.empty()) {
      if (FVisibleBands.front()->FixedKind() == tlbfLeft) ++Fixed;
      if (FVisibleBands.back()->FixedKind() == tlbfRight && FVisibleBands.size() > 1) ++Fixed;
    }
    W -= Fixed * OptionsView()->FixedSeparatorWidth();
    if (OptionsView()->Indicator()) W -= OptionsView()->IndicatorWidth();
    if (W > 0 && !FVisibleBands.empty()) {
      FWidthController->Reset(W, int(FVisibleBands.size()));
      for (TcxTreeListBand* B : FVisibleBands) FWidthController->AddItem(B->GetAutoWidthItem());
      FWidthController->Calculate();
      for (TcxTreeListBand* B : FVisibleBands) B->ApplyAutoWidth();
    } else {
      for (TcxTreeListBand* B : FVisibleBands) B->WidthItem().Fixed = false;
    }
    const int Reserve = FIndentReserve;
    CalculateIndentReserve();
    if (Reserve == FIndentReserve) break;
  }
}

void TcxCustomTreeListControl::CalculateIndentReserve() {
  if (FVisibleBands.empty() || !FNodes->Root()->GetFirstChild()) return;
  const int Needed = GetNodeIndentWidth(std::max(0, FNodes->GetMaxLevel()), true, nullptr);
  TcxTreeListBand* B = FVisibleBands.front();
  int Slack = 1 << 30;
  for (int R = 0; R < B->RowCount(); ++R)
    if (!B->Row(R)->Columns.empty()) {
      TcxTreeListColumn* C = B->Row(R)->Columns.front();
      Slack = std::min(Slack, C->RealWidthField() - C->MinWidth());
    }
  if (Slack == (1 << 30)) return;
  const int Extra = Slack < Needed ? Needed - Slack : 0;
  if (OptionsBehavior()->AutomateLeftMostIndent() ? Extra != FIndentReserve : Extra > FIndentReserve)
    FIndentReserve = Extra;
}

int TcxCustomTreeListControl::GetNodeIndentCount(int ALevel, bool AWithImages, TcxTreeListNode* ANode) const {
  int N = ALevel + (OptionsView()->ShowRoot() ? 1 : 0);
  if (AWithImages && FImages) ++N;
  if (FStateImages && (!ANode || const_cast<TcxCustomTreeListControl*>(this)->GetNodeImageIndex(ANode, tlitStateIndex) >= 0))
    ++N;
  return N;
}

int TcxCustomTreeListControl::GetNodeIndentWidth(int ALevel, bool AWithImages, TcxTreeListNode* ANode) const {
  return GetNodeIndentCount(ALevel, AWithImages, ANode) * FIndentWidth;
}

int TcxCustomTreeListControl::GetImagesWidth() const {
  int W = 0;
  if (FImages) W = std::max(W, FImages->Width());
  if (FStateImages) W = std::max(W, FStateImages->Width());
  return W;
}

void TcxCustomTreeListControl::ApplyBestFit() {
  BeginUpdate();
  try {
    FIndentReserve = 0;
    HandleNeeded();
    for (TcxTreeListBand* B : std::vector<TcxTreeListBand*>(FVisibleBands)) B->ApplyBestFit();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxCustomTreeListControl::ApplyBestFit(const std::vector<TcxTreeListNode*>& ARows) {
  BeginUpdate();
  try {
    FIndentReserve = 0;
    HandleNeeded();
    for (TcxTreeListBand* B : std::vector<TcxTreeListBand*>(FVisibleBands)) B->ApplyBestFit(ARows);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxCustomTreeListControl::DoColumnSizeChanged(TcxTreeListColumn* AColumn) {
  LayoutChanged();
  MarkChanged();
  OnColumnSizeChanged(this, AColumn);
}

void TcxCustomTreeListControl::DoBandSizeChanged(TcxTreeListBand* ABand) {
  DesignerModified();
  LayoutChanged();
  MarkChanged();
  OnBandSizeChanged(this, ABand);
}

// ---- Focus and selection -----------------------------------------------------------------------------------------

TcxTreeListNode* TcxCustomTreeListControl::GetFocusedNode() const {
  return DataController() ? GetNodeByRecord(DataController()->GetFocusedRecordIndex()) : nullptr;
}

void TcxCustomTreeListControl::SetFocusedNode(TcxTreeListNode* ANode, TShiftState AShift) {
  if (ANode && !ANode->IsVisible()) return;
  if (!ANode) {
    DataController()->FocusRecord(-1);
    return;
  }
  TcxTreeListController* C = Controller();
  const TShiftState Saved = C->CurrentShift;
  if (C->EventDepth > 0) C->CurrentShift = AShift;
  if (OptionsBehavior()->AlwaysShowEditor())
    C->SetFocusedRecordItem(ANode->RecordIndex(), C->FocusedItem());
  else
    C->SetFocusedRecordIndex(ANode->RecordIndex());
  C->CurrentShift = Saved;
}

void TcxCustomTreeListControl::SetNodeFocused(TcxTreeListNode* ANode, bool Value) {
  if (Value)
    SetFocusedNode(ANode);
  else if (ANode && ANode->GetFocused())
    SetFocusedNode(nullptr);
}

TcxTreeListColumn* TcxCustomTreeListControl::GetFocusedColumn() const {
  return Controller() ? dynamic_cast<TcxTreeListColumn*>(Controller()->FocusedItem()) : nullptr;
}

void TcxCustomTreeListControl::SetFocusedColumn(TcxTreeListColumn* Value) { Controller()->SetFocusedItem(Value); }

bool TcxCustomTreeListControl::IsMultiSelect() const { return FOptionsSelection && FOptionsSelection->MultiSelect(); }

void TcxCustomTreeListControl::AddToSelection(TcxTreeListNode* ANode) {
  if (!ANode || ANode->FSelectionIndex >= 0) return;
  ANode->FSelectionIndex = int(FSelection.size());
  FSelection.push_back(ANode);
}

void TcxCustomTreeListControl::RemoveFromSelection(TcxTreeListNode* ANode) {
  if (!ANode || ANode->FSelectionIndex < 0) return;
  if (ANode->FSelectionIndex < int(FSelection.size()) && FSelection[size_t(ANode->FSelectionIndex)] == ANode) {
    FSelection[size_t(ANode->FSelectionIndex)] = nullptr;
    ++FSelectionStale;
  }
  ANode->FSelectionIndex = -1;
}

void TcxCustomTreeListControl::CompactSelection() {
  if (FSelectionStale == 0) return;
  std::erase(FSelection, nullptr);
  for (size_t I = 0; I < FSelection.size(); ++I) FSelection[I]->FSelectionIndex = int(I);
  FSelectionStale = 0;
}

TcxTreeListNode* TcxCustomTreeListControl::GetSelection(int AIndex) {
  if (!IsMultiSelect() && GetFocusedNode()) return AIndex == 0 ? GetFocusedNode() : nullptr;
  CompactSelection();
  return AIndex >= 0 && AIndex < int(FSelection.size()) ? FSelection[size_t(AIndex)] : nullptr;
}

int TcxCustomTreeListControl::GetSelectionCount() {
  if (!IsMultiSelect() && GetFocusedNode()) return 1;
  CompactSelection();
  return int(FSelection.size());
}

void TcxCustomTreeListControl::GetSelectedNodes(std::vector<TcxTreeListNode*>& AList) {
  AList.clear();
  const int N = GetSelectionCount();
  for (int I = 0; I < N; ++I) AList.push_back(GetSelection(I));
}

std::vector<TcxTreeListNode*> TcxCustomTreeListControl::GetSelectionWithFocused() {
  std::vector<TcxTreeListNode*> L;
  GetSelectedNodes(L);
  TcxTreeListNode* F = GetFocusedNode();
  if (F && !F->GetSelected()) L.push_back(F);
  return L;
}

void TcxCustomTreeListControl::Select(TcxTreeListNode* ANode) {
  if (!IsMultiSelect()) RaiseTreeListError(cxTreeListText(scxMultiSelectRequired));
  if (ANode) ANode->SetSelected(true);
}

void TcxCustomTreeListControl::Unselect(TcxTreeListNode* ANode) {
  if (ANode) ANode->SetSelected(false);
}

void TcxCustomTreeListControl::ClearSelection() {
  LockSelectionChanged();
  for (TcxTreeListNode* N : FSelection)
    if (N) N->FSelectionIndex = -1;
  FSelection.clear();
  FSelectionStale = 0;
  UnlockSelectionChanged();
}

void TcxCustomTreeListControl::SelectNodes(const std::vector<TcxTreeListNode*>& ANodes) {
  LockSelectionChanged();
  try {
    ClearSelection();
    for (TcxTreeListNode* N : ANodes)
      if (N) N->SetSelected(true);
  } catch (...) {
    UnlockSelectionChanged();
    throw;
  }
  UnlockSelectionChanged();
}

void TcxCustomTreeListControl::RestoreSelection(const std::vector<TcxTreeListNode*>& AList) {
  if (!FNodes) return;
  LockSelectionChanged();
  ClearSelection();
  for (TcxTreeListNode* N : AList) AddToSelection(N);
  UnlockSelectionChanged();
}

void TcxCustomTreeListControl::SelectAll() {
  if (!IsMultiSelect() || !FNodes->Root()->GetFirstChild()) return;
  LockSelectionChanged();
  try {
    for (TcxTreeListNode* N : FSelection)
      if (N) N->FSelectionIndex = -1;
    FSelection.clear();
    FSelectionStale = 0;
    FSelection.reserve(FAbsoluteItems.size());
    for (TcxTreeListNode* N = FNodes->Root()->GetFirstChild(); N; N = N->GetNext())
      if (!OnCanSelectNode.Assigned() || DoCanSelectNode(N)) AddToSelection(N);
  } catch (...) {
    UnlockSelectionChanged();
    throw;
  }
  UnlockSelectionChanged();
}

bool TcxCustomTreeListControl::DoCanSelectNode(TcxTreeListNode* ANode) {
  if (!IsMultiSelect() || !ANode) return true;
  bool Allow = true;
  MarkChanged();
  OnCanSelectNode(this, ANode, Allow);
  return Allow;
}

void TcxCustomTreeListControl::UnlockSelectionChanged() {
  if (--FSelectionLock > 0) return;
  FSelectionLock = 0;
  if (ViewInfo()) ViewInfo()->NodesViewInfo()->RefreshAll();
  MarkChanged();
  OnSelectionChanged(this);
}

void TcxCustomTreeListControl::DoSelectionChanged() {
  if (FSelectionLock > 0) return;
  MarkChanged();
  OnSelectionChanged(this);
}

void TcxCustomTreeListControl::SaveFocusedIndex() {
  if (FFocusedIndexSaved) return;
  TcxTreeListNode* F = GetFocusedNode();
  if (!F || !F->IsVisible()) return;
  FNodes->FocusedVisibleIndex = F->GetVisibleIndex();
  FFocusedIndexSaved = true;
}

void TcxCustomTreeListControl::RefocusAfterDelete() {
  if (!FFocusedIndexSaved) return;
  FFocusedIndexSaved = false;
  FNodes->UpdateVisibleIndexes(false);
  if (FNodes->GetVisibleCount() == 0) return;
  int Index = FNodes->FocusedVisibleIndex;
  TcxTreeListNode* N = FNodes->GetVisibleNode(Index);
  if (N && !N->GetFocused()) DataController()->FocusRecord(N->RecordIndex());
}

void TcxCustomTreeListControl::CheckFocusedCell() {
  if (LockCount() != 1 || !Controller()) return;
  const int Rec = Controller()->GetFocusedRecordIndex();
  if (Rec < 0) return;
  TcxTreeListNode* N = GetNodeByRecord(Rec);
  if (!N) N = FNodes->Root()->GetFirstChild();
  while (N && !N->IsVisible() && N->Parent() && !N->Parent()->IsRoot()) N = N->Parent();
  if (!N) return;
  TcxTreeListColumn* Col = GetFocusedColumn();
  if (OptionsSelection()->CellSelect() && !FShownColumns.empty() &&
      (!Col || !Col->IsVisibleInBand() || Col->IsPreviewColumn() || IsGroupNode(N)))
    Col = FShownColumns.front();
  if (Col != GetFocusedColumn() || N->RecordIndex() != Rec) {
    Controller()->DisableCellsRefresh = true;
    Controller()->SetFocusedRecordItem(N->RecordIndex(), Col);
    Controller()->DisableCellsRefresh = false;
  }
}

// ---- Sorting --------------------------------------------------------------------------------------------------------

bool TcxCustomTreeListControl::HasSortedColumns() const {
  for (TcxTreeListColumn* C : FSortedColumns)
    if (C->GetEffectiveSortOrder() != soNone) return true;
  return false;
}

void TcxCustomTreeListControl::UpdateSortedColumns(TcxTreeListColumn* AColumn) {
  if (!AColumn) return;
  auto It = std::find(FSortedColumns.begin(), FSortedColumns.end(), AColumn);
  if (AColumn->GetEffectiveSortOrder() == soNone) {
    if (It != FSortedColumns.end()) FSortedColumns.erase(It);
  } else if (It == FSortedColumns.end()) {
    FSortedColumns.push_back(AColumn);
  }
}

void TcxCustomTreeListControl::BuildSortInfo() {
  FSortInfo.clear();
  for (TcxTreeListColumn* C : FSortedColumns) {
    TcxDataSortInfo E;
    E.Field = DataController()->GetItemField(C->ItemIndex());
    E.SortOrder = C->GetEffectiveSortOrder();
    if (E.Field && E.SortOrder != soNone) FSortInfo.push_back(E);
  }
}

void TcxCustomTreeListControl::ClearSortOrders(TcxTreeListColumn* AExcept) {
  for (TcxTreeListColumn* C : std::vector<TcxTreeListColumn*>(FSortedColumns))
    if (C != AExcept) C->SetSortOrder(soNone);
}

void TcxCustomTreeListControl::Sort() {
  if (FSortUpdateCount > 0 || IsControlDestroying()) return;
  if (DataController()->GetRecordCount() != int(FAbsoluteItems.size())) return;
  MarkChanged();
  OnSorting(this);
  FNeedsResort = false;
  if (HasSortedColumns()) {
    BuildSortInfo();
    FNodes->Root()->AlphaSort(true);
  } else if (FSortingCleared) {
    FSortingCleared = false;
  }
  MarkChanged();
  OnAfterSorting(this);
}

void TcxCustomTreeListControl::EndSortUpdate() {
  if (--FSortUpdateCount > 0) return;
  FSortUpdateCount = 0;
  Sort();
}

void TcxCustomTreeListControl::UnlockSorting() {
  if (--FSortLock > 0) return;
  FSortLock = 0;
  LayoutChanged();
}

int TcxCustomTreeListControl::DoCompare(TcxTreeListNode* ANode1, TcxTreeListNode* ANode2) {
  int R = 1;
  MarkChanged();
  OnCompare(this, ANode1, ANode2, R);
  return R;
}

void TcxCustomTreeListControl::NodeValuesChanged(TcxTreeListNode* ANode) {
  if (!ANode) return;
  if (ViewInfo())
    if (TcxTreeListNodeViewInfo* Row = ViewInfo()->NodesViewInfo()->RowOf(ANode)) Row->RefreshState(true);
  if (!HasSortedColumns() || FSortUpdateCount > 0) return;
  MarkChanged();
  OnSorting(this);
  try {
    BuildSortInfo();
    if (ANode->Parent()) ANode->Parent()->AlphaSort(false);
    if (TcxTreeListNode* F = GetFocusedNode()) F->MakeVisible();
  } catch (...) {
    OnAfterSorting(this);
    throw;
  }
  MarkChanged();
  OnAfterSorting(this);
}

void TcxCustomTreeListControl::DoNodeValueChanged(TcxTreeListNode* ANode, TcxTreeListColumn* AColumn) {
  MarkChanged();
  OnNodeChanged(this, ANode, AColumn);
  NodeValuesChanged(ANode);
}

// ---- Expansion ---------------------------------------------------------------------------------------------------

bool TcxCustomTreeListControl::DoCanExpand(TcxTreeListNode* ANode) {
  bool Allow = true;
  MarkChanged();
  OnExpanding(this, ANode, Allow);
  return Allow;
}

bool TcxCustomTreeListControl::DoCanCollapse(TcxTreeListNode* ANode) {
  bool Allow = true;
  MarkChanged();
  OnCollapsing(this, ANode, Allow);
  return Allow;
}

void TcxCustomTreeListControl::DoExpandedEvent(TcxTreeListNode* ANode, bool AExpanded) {
  MarkChanged();
  if (AExpanded)
    OnExpanded(this, ANode);
  else
    OnCollapsed(this, ANode);
}

void TcxCustomTreeListControl::SetNodeExpanded(TcxTreeListNode* ANode, bool AValue) {
  const int SavedTop = FNodes->TopIndex();
  const bool SavedMakeVisible = FMakeVisibleEnabled;
  FMakeVisibleEnabled = false;
  TcxObjectLinkScope Link(this);
  try {
    bool Allow = true;
    if (ANode->GetHasChildren()) Allow = AValue ? ANode->CanExpand() : ANode->CanCollapse();
    if (Link.Alive() && Allow && !ANode->FDeleted) {
      MarkChanged();
      if (AValue)
        ANode->FState &= ~(tlnsCollapsed | tlnsHasChildren);
      else
        ANode->FState |= tlnsCollapsed | tlnsHasChildren;
      if (ANode->FChildCount > 0)
        ANode->FState |= tlnsHasChildren;
      else
        ANode->FState &= ~tlnsHasChildren;
      DoExpandedEvent(ANode, AValue);
      if (Link.Alive()) {
        FNodes->MarkNumberingDirty();
        FNodes->SetTopIndexField(SavedTop);
        FNodes->SetTopNodeField(nullptr);
        LayoutChanged();
      }
    }
  } catch (...) {
    if (Link.Alive()) FMakeVisibleEnabled = SavedMakeVisible;
    throw;
  }
  if (Link.Alive()) FMakeVisibleEnabled = SavedMakeVisible;
}

void TcxCustomTreeListControl::MakeNodeVisible(TcxTreeListNode* ANode) {
  if (!ANode || !ANode->IsVisible() || !ViewInfo()) return;
  if (IsUpdateLocked()) {
    // Laid out at the end of the update: the node becomes the top row unless it is on screen.
    FNodes->UpdateVisibleIndexes(false);
    const int V = ANode->GetVisibleIndex();
    const int Rows = std::max(1, ViewInfo()->NodesViewInfo()->RowsPerPage());
    const int Top = FNodes->TopIndex();
    if (V < Top)
      FNodes->SetTopIndexField(V);
    else if (V >= Top + Rows)
      FNodes->SetTopIndexField(V - Rows + 1);
    FNodes->SetTopNodeField(nullptr);
    FNodes->MarkNumberingDirty();
    return;
  }
  ViewInfo()->NodesViewInfo()->MakeNodeVisible(ANode);
}

// ---- Notifications ---------------------------------------------------------------------------------------------

void TcxCustomTreeListControl::DoChangeTimer(TObject*) {
  if (IsLoading() || IsControlDestroying()) return;
  DoChange(false);
}

void TcxCustomTreeListControl::DoChange(bool ADelayed) {
  if (ADelayed && OptionsBehavior()->ChangeDelay() > 0) return;
  const bool Fire = FChanged && OnChange.Assigned();
  FChanged = false;
  if (Fire) OnChange(this);
}

void TcxCustomTreeListControl::UpdateControl(TcxUpdateControlInfo* AInfo) {
  if (!Controller() || IsControlDestroying()) return;
  TcxObjectLinkScope Link(this);
  if (auto* F = dynamic_cast<TcxFocusedRecordChangedInfo*>(AInfo)) {
    Controller()->FocusedRecordChanged(F->PrevFocusedRecordIndex, F->FocusedRecordIndex);
    if (Link.Alive() && Controller()) Controller()->Navigator()->Refresh();
    if (Link.Alive()) NotifyNavigator();
    return;
  }
  if (dynamic_cast<TcxUpdateRecordInfo*>(AInfo)) Controller()->RefreshCells();
  bool WholeSort = false;
  if (auto* D = dynamic_cast<TcxDataChangedInfo*>(AInfo)) {
    const bool Editing = Controller()->EditingController()->IsEditing();
    if ((D->Kind == dckValue || D->Kind == dckRecord) && !Editing) {
      TcxTreeListNode* N = GetNodeByRecord(D->RecordIndex);
      if (N && D->Kind == dckValue && D->ItemIndex >= 0 && D->ItemIndex < GetColumnCount())
        DoNodeValueChanged(N, GetColumn(D->ItemIndex));
      else if (N)
        NodeValuesChanged(N);
    } else if (D->Kind == dckAll) {
      WholeSort = true;
    }
    if (!Link.Alive()) return;
    MarkChanged();
    OnDataChanged(this);
    if (!Link.Alive()) return;
  }
  TcxExtEditingControl::UpdateControl(AInfo);
  if (!Link.Alive()) return;
  // Only a change of everything sorts the whole tree; a value or record change has sorted its
  // node's siblings above.
  if (WholeSort && HasSortedColumns()) Sort();
  if (!IsLocked() && ViewInfo()) {
    // Rows whose heights follow their texts are laid out again (those on screen only).
    if (dynamic_cast<TcxDataChangedInfo*>(AInfo) && ViewInfo()->NodesViewInfo()->HasVariableRowHeights())
      LayoutChanged();
    else
      ViewInfo()->NodesViewInfo()->RefreshAll();
  }
  if (Link.Alive()) NotifyNavigator();
}

void TcxCustomTreeListControl::DataChanged() { TcxExtEditingControl::DataChanged(); }

void TcxCustomTreeListControl::AfterUpdateUnlocked() {
  PurgeDeletedRecords();
  if (!IsLocked()) RefocusAfterDelete();
}

void TcxCustomTreeListControl::AfterLayoutChanged() {
  MarkChanged();
  OnLayoutChanged(this);
}

void TcxCustomTreeListControl::CalculateViewInfo() {
  if (FNeedsResort && HasSortedColumns()) Sort();
  FNeedsResort = false;
  FBands->SortVisibleBands();
  RefocusAfterDelete();
  if (Controller()) Controller()->HotNode = nullptr;
  RestoreCursor();
  RebuildShownColumns();
  FIndentWidth = LookAndFeel()->GetPainter()->NodeExpandButtonSize() + 6;
  if (FImages) FIndentWidth = std::max(FIndentWidth, FImages->Width() + 3);
  if (FStateImages) FIndentWidth = std::max(FIndentWidth, FStateImages->Width() + 3);
  FNodes->UpdateVisibleIndexes(false);
  CalculateIndentReserve();
  CalculateBandWidths(nullptr);
  NotifyCustomizingListeners();
  TcxExtEditingControl::CalculateViewInfo();
  CheckFocusedCell();
}

void TcxCustomTreeListControl::DoEditChanged(TcxCustomInplaceEditContainer* AItem) {
  TcxExtEditingControl::DoEditChanged(AItem);
  MarkChanged();
  OnEditChanged(this, dynamic_cast<TcxTreeListColumn*>(AItem));
}

void TcxCustomTreeListControl::DoEdited(TcxCustomInplaceEditContainer* AItem) {
  TcxExtEditingControl::DoEdited(AItem);
  MarkChanged();
  OnEdited(this, dynamic_cast<TcxTreeListColumn*>(AItem));
}

bool TcxCustomTreeListControl::DoEditing(TcxCustomInplaceEditContainer* AItem) {
  bool Allow = TcxExtEditingControl::DoEditing(AItem);
  MarkChanged();
  OnEditing(this, dynamic_cast<TcxTreeListColumn*>(AItem), Allow);
  return Allow;
}

void TcxCustomTreeListControl::DoEditValueChanged(TcxCustomInplaceEditContainer* AItem) {
  TcxExtEditingControl::DoEditValueChanged(AItem);
  MarkChanged();
  OnEditValueChanged(this, dynamic_cast<TcxTreeListColumn*>(AItem));
}

void TcxCustomTreeListControl::DoFocusedRecordChanged(int APrevRecord, int ARecord) {
  TcxObjectLinkScope Link(this);
  MarkChanged();
  OnFocusedNodeChanged(this, GetNodeByRecord(APrevRecord), GetNodeByRecord(ARecord));
  if (Link.Alive() && !IsMultiSelect()) DoSelectionChanged();
}

void TcxCustomTreeListControl::DoFocusedColumnChanged(TcxTreeListColumn* APrev, TcxTreeListColumn* ANew) {
  MarkChanged();
  OnFocusedColumnChanged(this, APrev, ANew);
}

void TcxCustomTreeListControl::Loaded() {
  TcxExtEditingControl::Loaded();
  if (TcxTreeListNode* F = GetFocusedNode()) F->MakeVisible();
  RestoreCursor();
}

// ---- The published tree list --------------------------------------------------------------------------------------

TcxTreeList::TcxTreeList(TComponent* AOwner) : TcxCustomTreeListControl(AOwner) {}

TcxTreeList::~TcxTreeList() = default;

void TcxTreeList::SetNodeImageIndex(TcxTreeListNode* ANode, TcxTreeListImageIndexType AKind, int AIndex) {
  if (!ANode) return;
  ANode->SetStoredImageIndex(AKind, AIndex);
  if (!InsideImageEvent()) LayoutChanged();
}
