// Bands and band rows: the band collection, visibility and order with fixed bands, rows of
// columns, widths and their distribution, best fit and stored layout values.

#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "ui/grids/cxTLInternal.h"
#include "ui/grids/cxTLViewInfo.h"

using namespace bx_ui_grids;

int CompareBandsByFixedKind(TcxTreeListBand* A, TcxTreeListBand* B) {
  auto Rank = [](TcxTreeListBand* X) { return X->FixedKind() == tlbfLeft ? -1 : X->FixedKind() == tlbfRight ? 1 : 0; };
  if (Rank(A) != Rank(B)) return Rank(A) - Rank(B);
  return A->Index() - B->Index();
}

// ---- Options and styles --------------------------------------------------------------------------------------

void TcxTreeListBandOptions::SetBit(int ABit, bool AValue) {
  if (!ChangeBit(FOptions, ABit, AValue)) return;
  if (auto* B = dynamic_cast<TcxTreeListBand*>(Owner())) B->Changed();
}

void TcxTreeListBandOptions::RestoreDefaults() { FOptions = (1 << 3) | (1 << 0) | (1 << 1); }

void TcxTreeListBandOptions::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxTreeListBandOptions*>(Source)) {
    FOptions = S->FOptions;
    FHidden = S->FHidden;
    return;
  }
  TcxOwnedPersistent::Assign(Source);
}

void TcxTreeListBandStyles::StyleSlotChanged(int AIndex) {
  TcxStyles::StyleSlotChanged(AIndex);
  if (auto* B = dynamic_cast<TcxTreeListBand*>(GetOwner()))
    if (TcxCustomTreeListControl* TL = B->TreeList())
      if (!TL->IsDestroying()) TL->ViewChanged();
}

void TcxTreeListBandStyles::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxTreeListBandStyles*>(Source))
    for (int I = 0; I <= 3; ++I) SetIndexedStyle(I, S->GetIndexedStyle(I));
  TcxStyles::Assign(Source);
}

// ---- Band rows ---------------------------------------------------------------------------------------------------

int TcxTreeListBandRow::GetMaxColumnWidth(TcxTreeListColumn* AColumn) const {
  int W = Band->RealWidth();
  const bool Last = !Columns.empty() && Columns.back() == AColumn;
  bool After = false;
  for (TcxTreeListColumn* C : Columns) {
    if (C == AColumn) {
      After = true;
      continue;
    }
    if (Last || After)
      W -= C->GetMinWidthWithIndent();
    else
      W -= C->GetRealWidth();
  }
  return W;
}

void TcxTreeListBandRow::FixColumnsBefore(TcxTreeListColumn* AColumn) {
  const bool Last = !Columns.empty() && Columns.back() == AColumn;
  for (TcxTreeListColumn* C : Columns) {
    C->WidthItem().Fixed = Last ? C == AColumn : true;
    if (C == AColumn && !Last) break;
  }
}

void TcxTreeListBandRow::Distribute() {
  if (Columns.empty()) return;
  TcxTreeListAutoWidthController* W = Band->TreeList()->WidthController();
  W->Reset(std::max(Band->RealWidth(), Band->MinimalWidth()), int(Columns.size()));
  for (TcxTreeListColumn* C : Columns) W->AddItem(C->GetAutoWidthItem());
  W->Calculate();
  for (TcxTreeListColumn* C : Columns) {
    C->SetRealWidthField(C->WidthItem().ComputedWidth);
    C->WidthItem().Fixed = false;
  }
}

// ---- Bands ------------------------------------------------------------------------------------------------------

TcxTreeListBand::TcxTreeListBand(TCollection* ACollection) : TcxInterfacedCollectionItem(ACollection) {
  FOptions = std::make_unique<TcxTreeListBandOptions>(this);
  FViewInfo = std::make_unique<TcxTreeListBandViewInfo>(this);
  FCaption = std::make_unique<TcxTreeListCaption>(this);
  FStyles = std::make_unique<TcxTreeListBandStyles>(this);
}

TcxTreeListBand::~TcxTreeListBand() {
  TcxCustomTreeListControl* TL = TreeList();
  if (TL && TL->Customizing()) TL->Customizing()->HeaderDestroying(FViewInfo->Header.get());
  if (TL && !TL->IsControlDestroying()) {
    if (TL->HitTest()) {
      if (TL->HitTest()->HitBand == this) TL->HitTest()->HitBand = nullptr;
      TL->HitTest()->SetPressedHeader(nullptr);
      TL->HitTest()->Reset();
    }
    std::erase(TL->VisibleBandList(), this);
    for (TcxTreeListColumn* C : std::vector<TcxTreeListColumn*>(FColumns)) C->SetBand(nullptr);
    TL->RebuildShownColumns();
  }
  FCaption.reset();
}

TcxTreeListBands* TcxTreeListBand::Bands() const { return static_cast<TcxTreeListBands*>(Collection()); }

TcxCustomTreeListControl* TcxTreeListBand::TreeList() const { return Bands() ? Bands()->TreeList() : nullptr; }

void TcxTreeListBand::Changed() {
  if (Collection()) TCollectionItem::Changed(false);
}

void TcxTreeListBand::AddColumn(TcxTreeListColumn* AColumn) {
  if (std::find(FColumns.begin(), FColumns.end(), AColumn) == FColumns.end()) FColumns.push_back(AColumn);
  Changed();
}

void TcxTreeListBand::RemoveColumn(TcxTreeListColumn* AColumn) {
  std::erase(FColumns, AColumn);
  std::erase(FShownColumns, AColumn);
  for (auto& R : FRows) std::erase(R->Columns, AColumn);
  Changed();
}

void TcxTreeListBand::SetFixedKind(TcxTreeListBandFixedKind Value) {
  if (Value == FFixedKind || !FVisible) return;
  FFixedKind = Value;
  TcxCustomTreeListControl* TL = TreeList();
  if (TL) {
    if (Value == tlbfLeft)
      MoveToVisiblePosition(0);
    else if (Value == tlbfRight)
      MoveToVisiblePosition(int(TL->VisibleBands().size()));
  }
  Changed();
}

void TcxTreeListBand::MoveToVisiblePosition(int APosition) {
  TcxCustomTreeListControl* TL = TreeList();
  if (!TL) return;
  std::vector<TcxTreeListBand*>& L = TL->VisibleBandList();
  std::erase(L, this);
  if (APosition >= int(L.size()))
    L.push_back(this);
  else
    L.insert(L.begin() + std::max(0, APosition), this);
}

void TcxTreeListBand::SetMinWidth(int Value) {
  Value = std::max(0, Value);
  if (Value == FMinWidth) return;
  FMinWidth = Value;
  Changed();
}

void TcxTreeListBand::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  if (TcxCustomTreeListControl* TL = TreeList()) TL->CustomizingItemsChanged();
  VisibleChanged();
}

void TcxTreeListBand::VisibleChanged() {
  TcxCustomTreeListControl* TL = TreeList();
  if (!TL) return;
  TL->ChangeLockCount(+1);
  FFixedKind = tlbfNone;
  std::vector<TcxTreeListBand*>& L = TL->VisibleBandList();
  std::erase(L, this);
  if (FVisible) L.push_back(this);
  TL->ChangeLockCount(-1);
  Changed();
  TL->RebuildShownColumns();
}

int TcxTreeListBand::GetVisibleIndex() const {
  TcxCustomTreeListControl* TL = TreeList();
  if (!TL) return -1;
  const auto& L = TL->VisibleBands();
  auto It = std::find(L.begin(), L.end(), this);
  return It == L.end() ? -1 : int(It - L.begin());
}

void TcxTreeListBand::SetVisibleIndex(int Value) {
  TcxCustomTreeListControl* TL = TreeList();
  if (!TL) return;
  int Target = Value + 1;
  std::vector<TcxTreeListBand*>& L = TL->VisibleBandList();
  const int Own = GetVisibleIndex();
  if (Own == Target) return;
  if (Target < 0) {
    SetVisible(false);
    return;
  }
  if (FFixedKind != tlbfNone) return;
  if (Own >= 0) {
    L.erase(L.begin() + Own);
    if (Own < Target) --Target;
  }
  ClampInto(Target, 0, int(L.size()));
  if (Target < int(L.size())) {
    TcxTreeListBand* At = L[size_t(Target)];
    Target += At->FixedKind() == tlbfLeft ? 1 : At->FixedKind() == tlbfRight ? -1 : 0;
    ClampInto(Target, 0, int(L.size()));
  }
  if (Target >= int(L.size()))
    L.push_back(this);
  else
    L.insert(L.begin() + Target, this);
  FVisible = true;
  Changed();
}

void TcxTreeListBand::SetIndex(int Value) {
  if (!Collection() || Value < 0 || Value >= Collection()->Count()) return;
  TCollectionItem::SetIndex(Value);
}

void TcxTreeListBand::RebuildRows() {
  TcxCustomTreeListControl* TL = TreeList();
  FRows.clear();
  FShownColumns.clear();
  std::vector<TcxTreeListColumn*> Cols = FColumns;
  std::stable_sort(Cols.begin(), Cols.end(), [](TcxTreeListColumn* A, TcxTreeListColumn* B) {
    if (A->Position()->RowIndex() != B->Position()->RowIndex()) return A->Position()->RowIndex() < B->Position()->RowIndex();
    if (A->Position()->ColIndex() != B->Position()->ColIndex()) return A->Position()->ColIndex() < B->Position()->ColIndex();
    return A->ItemIndex() < B->ItemIndex();
  });
  FMinimalWidth = FMinWidth;
  int Widest = 0, Running = 0, MinSum = 0, PrevRow = -1, Place = 0, VisiblePos = 0;
  const bool Loading = TL && TL->IsLoading();
  TcxTreeListBandRow* Row = nullptr;
  for (TcxTreeListColumn* C : Cols) {
    if (!C->Visible() || C->IsPreviewColumn()) continue;
    if (!Row || C->Position()->RowIndex() != PrevRow) {
      PrevRow = C->Position()->RowIndex();
      FRows.push_back(std::make_unique<TcxTreeListBandRow>());
      Row = FRows.back().get();
      Row->Band = this;
      Row->Index = int(FRows.size()) - 1;
      Running = 0;
      MinSum = 0;
      Place = 0;
    }
    Running += FWidth != 0 ? C->RealWidthField() : C->Width();
    Widest = std::max(Widest, Running);
    MinSum += C->MinWidth();
    FMinimalWidth = std::max(FMinimalWidth, MinSum);
    if (!Loading) C->Position()->SetIndexesDirect(Row->Index, Place);
    ++Place;
    C->SetVisiblePosition(VisiblePos++);
    Row->Columns.push_back(C);
    FShownColumns.push_back(C);
  }
  if (FWidth != 0)
    FComputedWidth = std::max(FMinimalWidth, FWidth);
  else if (Widest > 0)
    FComputedWidth = Widest;
  else
    FComputedWidth = 100;
  UpdateLineCounts();
}

void TcxTreeListBand::UpdateLineCounts() {
  int Offset = 0;
  for (auto& R : FRows) {
    R->LineCount = 1;
    for (TcxTreeListColumn* C : R->Columns) R->LineCount = std::max(R->LineCount, C->Position()->LineCount());
    R->LineOffset = Offset;
    Offset += R->LineCount;
  }
  FLineCount = Offset;
}

void TcxTreeListBand::UpdateRows() {
  if (!FVisible) return;
  RebuildRows();
  for (auto& R : FRows) R->Distribute();
  UpdateLineCounts();
}

void TcxTreeListBand::SetWidth(int Value) {
  if (Value != 0) Value = std::max(Value, FMinWidth);
  if (Value == FWidth) return;
  FWidth = Value;
  ApplyWidth(Value);
}

void TcxTreeListBand::ApplyWidth(int AValue) {
  TcxCustomTreeListControl* TL = TreeList();
  if (!TL || TL->IsUpdateLocked() || !FVisible) {
    if (AValue != 0) FRealWidth = AValue;
    return;
  }
  if (AValue != 0) FWidth = std::min(AValue, TL->GetBandAvailableWidth(this));
  RebuildRows();
  FRealWidth = FComputedWidth;
  if (AValue != 0) FWidth = FRealWidth;
  TL->CalculateBandWidths(this);
  if (TL->OptionsView()->ColumnAutoWidth())
    for (TcxTreeListBand* B : TL->VisibleBands()) B->FWidth = B->FRealWidth;
  TL->DoBandSizeChanged(this);
}

TcxTreeListWidthItem* TcxTreeListBand::GetAutoWidthItem() {
  RebuildRows();
  if (FWidth != 0)
    FWidthItem.Width = FWidth;
  else if (FShownColumns.empty())
    FWidthItem.Width = std::min(FRealWidth, 100);
  else
    FWidthItem.Width = std::max(FRealWidth, FMinimalWidth);
  FWidthItem.MinWidth = std::max(FMinWidth, FMinimalWidth);
  FWidthItem.ComputedWidth = -1;
  FWidthItem.Fixed = FWidthItem.Fixed || !FOptions->Sizing();
  if (!FOptions->Sizing() && FWidth == 0 && FComputedWidth != 0) FWidthItem.Width = FComputedWidth;
  return &FWidthItem;
}

void TcxTreeListBand::ApplyAutoWidth() {
  FRealWidth = FWidthItem.ComputedWidth;
  if (FWidth != 0) FWidth = FRealWidth;
  FWidthItem.Fixed = false;
  for (auto& R : FRows) R->Distribute();
  UpdateLineCounts();
}

int TcxTreeListBand::GetExtraWidth() {
  TcxCustomTreeListControl* TL = TreeList();
  return TL ? TL->GetBandAvailableWidth(this) - FRealWidth : 0;
}

bool TcxTreeListBand::CanMoving() {
  TcxCustomTreeListControl* TL = TreeList();
  return TL && FFixedKind == tlbfNone && TL->VisibleBands().size() >= 2 && FOptions->Moving() &&
         TL->OptionsCustomizing()->BandMoving();
}

void TcxTreeListBand::ApplyBestFit() { FitColumns(nullptr); }

void TcxTreeListBand::ApplyBestFit(const std::vector<TcxTreeListNode*>& ARows) { FitColumns(&ARows); }

void TcxTreeListBand::FitColumns(const std::vector<TcxTreeListNode*>* ARows) {
  TcxCustomTreeListControl* TL = TreeList();
  if (!TL || !CanResize(0)) return;
  InTreeListUpdate(TL, [&] {
    TL->Controller()->EditingController()->HideEdit(true);
    RebuildRows();
    for (TcxTreeListColumn* C : FShownColumns) C->BestFitWidth = C->MinWidth();
    std::vector<std::unique_ptr<TcxTemporaryCellViewInfo>> Cells;
    for (TcxTreeListColumn* C : FShownColumns) Cells.push_back(std::make_unique<TcxTemporaryCellViewInfo>(C));
    const int Height = TL->ViewInfo() ? TL->ViewInfo()->DataLineHeight() : 20;
    auto Measure = [&](TcxTreeListNode* N) {
      for (size_t I = 0; I < FShownColumns.size(); ++I) {
        TcxTreeListColumn* C = FShownColumns[I];
        int W = CalculateCellWidth(Cells[I].get(), C, N, N->GetFocused(), Height);
        if (C->IsTreeColumn()) W += (N->GetLevel() + (TL->OptionsView()->ShowRoot() ? 1 : 0)) * TL->IndentWidth();
        C->BestFitWidth = std::max(C->BestFitWidth, W);
      }
    };
    if (ARows) {
      for (TcxTreeListNode* N : *ARows)
        if (N && N->Owner() == TL->Nodes() && N->IsVisible()) Measure(N);
    } else {
      for (TcxTreeListNode* N = TL->Nodes()->Root()->GetFirstChild(); N; N = N->GetNextVisible()) Measure(N);
    }
    for (TcxTreeListColumn* C : FShownColumns) {
      const int W = std::max(C->BestFitWidth, C->GetHeaderFooterWidth());
      C->SetWidthField(W);
      C->SetRealWidthField(W);
      C->BestFitWidth = 0;
    }
    RebuildRows();
    int Widest = 0;
    for (auto& R : FRows) {
      int Sum = 0;
      for (TcxTreeListColumn* C : R->Columns) Sum += C->RealWidthField();
      Widest = std::max(Widest, Sum);
    }
    if (TL->OptionsView()->Bands())
      Widest = std::max(Widest, TreeListTextWidth(TL, TL->Styles()->GetBandHeaderParams(this).Font, FCaption->GetText()) + 8);
    FWidth = std::max(FMinWidth, Widest);
    FRealWidth = FWidth;
    FWidth = 0;
  });
}

void TcxTreeListBand::RestoreDefaults() {
  FOptions->RestoreDefaults();
  SetFixedKind(tlbfNone);
  RestoreWidths();
}

void TcxTreeListBand::RestoreWidths() {
  FMinWidth = 20;
  FWidth = 0;
}

bool TcxTreeListBand::CanResize(int ADirection) {
  TcxCustomTreeListControl* TL = TreeList();
  if (!TL) return false;
  if (ADirection == 1) return TL->OptionsCustomizing()->BandVertSizing();
  return TL->OptionsCustomizing()->BandHorzSizing() && FOptions->Sizing();
}

TRect TcxTreeListBand::GetResizeBounds(int) {
  TcxCustomTreeListControl* TL = TreeList();
  TRect R = TL->GetClientBounds();
  if (TL->ViewInfo()) R.bottom = TL->ViewInfo()->BandHeadersBottom();
  R.left -= TL->Width();
  R.right += TL->Width();
  return R;
}

int TcxTreeListBand::GetResizeStep(int ADirection) {
  TcxCustomTreeListControl* TL = TreeList();
  return ADirection == 1 && TL && TL->ViewInfo() ? std::max(1, TL->ViewInfo()->BandLineHeight) : 1;
}

bool TcxTreeListBand::IsLiveResize() {
  TcxCustomTreeListControl* TL = TreeList();
  return TL && TL->OptionsCustomizing()->DynamicSizing();
}

void TcxTreeListBand::ApplyResizeDelta(int ADirection, int ADelta) {
  TcxCustomTreeListControl* TL = TreeList();
  if (!TL || ADelta == 0) return;
  if (ADirection == 1)
    TL->OptionsView()->SetBandLineCount(TL->OptionsView()->BandLineCount() + ADelta);
  else
    SetWidth(FRealWidth + ADelta);
}

namespace {
const char* const TreeListBandValueNames[] = {"Caption", "RealMinWidth", "RealWidth", "Visible", "Index"};
int TreeListBandValueIndex(const String& AName) {
  for (int I = 0; I < 5; ++I)
    if (AName == TreeListBandValueNames[I]) return I;
  return -1;
}
}  // namespace

String TcxTreeListBand::GetStoredObjectName() { return "Band" + IntToStr(Index()); }

void TcxTreeListBand::GetStoredProperties(std::vector<String>& ANames) {
  for (const char* N : TreeListBandValueNames) ANames.push_back(N);
}

void TcxTreeListBands::GetStoredChildren(std::vector<TObject*>& AChildren) {
  for (int I = 0; I < Count(); ++I) AChildren.push_back(Items(I));
}

TObject* TcxTreeListBands::CreateStoredChild(const String&, const String& AClassName) {
  return AClassName == "TcxTreeListBand" ? Add() : nullptr;
}

void TcxTreeListBands::DeleteStoredChild(const String&, TObject* AObject) {
  for (int I = 0; I < Count(); ++I)
    if (Items(I) == AObject) {
      delete Items(I);
      return;
    }
}

Variant TcxTreeListBand::GetStoredPropertyValue(const String& AName) {
  switch (TreeListBandValueIndex(AName)) {
    case 0: return Variant(FCaption->GetText());
    case 1: return Variant(Integer(FMinWidth));
    case 2: return Variant(Integer(FWidth));
    case 3: return Variant(FVisible);
    case 4: return Variant(Integer(Index()));
    default: return Variant();
  }
}

void TcxTreeListBand::SetStoredPropertyValue(const String& AName, const Variant& AValue) {
  switch (TreeListBandValueIndex(AName)) {
    case 0: FCaption->SetText(VarToStr(AValue)); break;
    case 1: FMinWidth = AValue.AsInteger(); break;
    case 2: FRealWidth = FWidth = AValue.AsInteger(); break;
    case 3: SetVisible(AValue.AsBoolean()); break;
    case 4: SetIndex(AValue.AsInteger()); break;
    default: break;
  }
}

void TcxTreeListBand::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxTreeListBand*>(Source)) {
    FRealWidth = 100;
    FMinWidth = S->FMinWidth;
    FWidth = S->FWidth;
    SetVisible(S->FVisible);
    FOptions->Assign(S->FOptions.get());
    FStyles->Assign(S->FStyles.get());
    FCaption->Assign(S->FCaption.get());
    SetFixedKind(S->FFixedKind);
    return;
  }
  TCollectionItem::Assign(Source);
}

// ---- The band collection -------------------------------------------------------------------------------------------

TcxTreeListBands::TcxTreeListBands(TcxCustomTreeListControl* AOwner)
    : TCollection(TcxTreeListBand::StaticClass()), FTreeList(AOwner) {}

TPersistent* TcxTreeListBands::GetOwner() const { return FTreeList; }

TcxTreeListBand* TcxTreeListBands::Add() {
  auto* B = static_cast<TcxTreeListBand*>(TCollection::Add());
  return B;
}

TcxTreeListBand* TcxTreeListBands::GetFirstOrLastVisible(bool AFirst) const {
  const auto& L = FTreeList->VisibleBands();
  if (L.empty()) return nullptr;
  return AFirst ? L.front() : L.back();
}

int TcxTreeListBands::GetVisibleBandIndex(TcxTreeListBand* ABand) const { return ABand ? ABand->GetVisibleIndex() : -1; }

void TcxTreeListBands::SortVisibleBands() {
  std::vector<TcxTreeListBand*>& L = FTreeList->VisibleBandList();
  std::stable_sort(L.begin(), L.end(), [](TcxTreeListBand* A, TcxTreeListBand* B) { return CompareBandsByFixedKind(A, B) < 0; });
  for (size_t I = 0; I < L.size(); ++I) {
    TcxTreeListBand* B = L[I];
    if ((I != 0 || B->FixedKind() != tlbfLeft) && (I + 1 != L.size() || B->FixedKind() != tlbfRight))
      B->SetFixedKindField(tlbfNone);
  }
}

void TcxTreeListBands::RebuildAll(bool ARebuild) {
  for (TcxTreeListBand* B : FTreeList->VisibleBands()) {
    if (ARebuild) B->RebuildRows();
    B->SetRealWidthField(B->ComputedWidth());
    for (int R = 0; R < B->RowCount(); ++R) B->Row(R)->Distribute();
    B->UpdateLineCounts();
  }
}

void TcxTreeListBands::RestoreDefaults() {
  for (int I = 0; I < Count(); ++I) Items(I)->RestoreDefaults();
}

void TcxTreeListBands::RestoreWidths() {
  for (int I = 0; I < Count(); ++I) Items(I)->RestoreWidths();
}

void TcxTreeListBands::Update(TCollectionItem*) {
  if (Count() != 1) FTreeList->SetDefaultLayoutField(false);
  if (FTreeList->IsLoading() || FTreeList->IsControlDestroying()) return;
  if (!FTreeList->IsUpdateLocked()) SortVisibleBands();
  FTreeList->RebuildShownColumns();
  FTreeList->LayoutChanged();
}

void TcxTreeListBands::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  TCollection::Notify(Item, Action);
  auto* B = dynamic_cast<TcxTreeListBand*>(Item);
  if (!B || FTreeList->IsControlDestroying()) return;
  if (Action == cnAdded) {
    if (B->Visible()) {
      std::erase(FTreeList->VisibleBandList(), B);
      FTreeList->VisibleBandList().push_back(B);
    }
    FTreeList->RebuildShownColumns();
  } else if (Action == cnExtracting || Action == cnDeleting) {
    std::erase(FTreeList->VisibleBandList(), B);
    for (TcxTreeListColumn* C : std::vector<TcxTreeListColumn*>(B->Columns())) C->SetBand(nullptr);
  }
}
