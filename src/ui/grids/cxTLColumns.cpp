// Tree-list columns: captions, positions in bands, options, styles, the summary footer, the
// width distribution, widths, sort orders, best fit, display texts and stored layout values.

#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "ui/grids/cxTLInternal.h"
#include "ui/grids/cxTLViewInfo.h"

using namespace bx_ui_grids;

// ---- Captions ------------------------------------------------------------------------------------------------

TcxTreeListCaption::TcxTreeListCaption(TPersistent* AOwner) : TcxOwnedPersistent(AOwner) {}

TcxTreeListCaption::~TcxTreeListCaption() = default;

TcxCustomTreeListControl* TcxTreeListCaption::TreeList() const {
  if (auto* C = dynamic_cast<TcxTreeListColumn*>(Owner())) return C->TreeList();
  if (auto* B = dynamic_cast<TcxTreeListBand*>(Owner())) return B->TreeList();
  return nullptr;
}

#define BX_CAPTION_WRITER(Name, Type)                  \
  void TcxTreeListCaption::Set##Name(Type Value) {      \
    if (F##Name == Value) return;                      \
    F##Name = Value;                                   \
    Changed();                                         \
  }
BX_CAPTION_WRITER(AlignHorz, TAlignment)
BX_CAPTION_WRITER(AlignVert, TcxAlignmentVert)
BX_CAPTION_WRITER(MultiLine, bool)
BX_CAPTION_WRITER(ShowEndEllipsis, bool)
#undef BX_CAPTION_WRITER

void TcxTreeListCaption::SetGlyphAlignHorz(TAlignment Value) {
  if (FGlyphAlignHorz == Value) return;
  FGlyphAlignHorz = Value;
  if (FGlyph && !FGlyph->Empty()) Changed();
}

void TcxTreeListCaption::SetGlyphAlignVert(TcxAlignmentVert Value) {
  if (FGlyphAlignVert == Value) return;
  FGlyphAlignVert = Value;
  if (FGlyph && !FGlyph->Empty()) Changed();
}

void TcxTreeListCaption::SetGlyph(TBitmap* Value) {
  if (!Value) {
    FGlyph.reset();
  } else {
    if (!FGlyph) FGlyph = std::make_unique<TBitmap>();
    FGlyph->Assign(Value);
  }
  Changed();
}

String TcxTreeListCaption::GetText() const {
  if (FText.empty())
    if (auto* C = dynamic_cast<TcxTreeListColumn*>(Owner())) return C->DataBinding()->GetDefaultCaption();
  return FText;
}

void TcxTreeListCaption::SetText(const String& Value) {
  if (FText == Value) return;
  FText = Value;
  Changed();
}

bool TcxTreeListCaption::IsTextStored() const {
  if (FText.empty()) return false;
  if (auto* C = dynamic_cast<TcxTreeListColumn*>(Owner())) return FText != C->DataBinding()->GetDefaultCaption();
  return true;
}

void TcxTreeListCaption::Changed() {
  TcxCustomTreeListControl* C = TreeList();
  if (C && !C->IsLocked()) C->LayoutChanged();
}

void TcxTreeListCaption::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxTreeListCaption*>(Source)) {
    FAlignHorz = S->FAlignHorz;
    FAlignVert = S->FAlignVert;
    SetGlyph(S->FGlyph.get());
    FGlyphAlignHorz = S->FGlyphAlignHorz;
    FGlyphAlignVert = S->FGlyphAlignVert;
    FMultiLine = S->FMultiLine;
    FShowEndEllipsis = S->FShowEndEllipsis;
    FText = S->FText;
    Changed();
    return;
  }
  TcxOwnedPersistent::Assign(Source);
}

// ---- Positions ------------------------------------------------------------------------------------------------

TcxTreeListColumn* TcxTreeListColumnPosition::Column() const { return dynamic_cast<TcxTreeListColumn*>(Owner()); }

int TcxTreeListColumnPosition::BandIndex() const {
  TcxTreeListColumn* C = Column();
  return C && C->Band() ? C->Band()->Index() : -1;
}

void TcxTreeListColumnPosition::SetColIndex(int Value) {
  Value = std::max(0, Value);
  if (Value == FColIndex) return;
  FColIndex = Value;
  if (TcxTreeListColumn* C = Column())
    if (C->Band()) C->Band()->Changed();
}

void TcxTreeListColumnPosition::SetLineCount(int Value) {
  Value = std::max(1, Value);
  if (Value == FLineCount) return;
  FLineCount = Value;
  if (TcxTreeListColumn* C = Column())
    if (C->Band()) C->Band()->Changed();
}

void TcxTreeListColumnPosition::SetRowIndex(int Value) {
  Value = std::max(0, Value);
  if (Value == FRowIndex) return;
  FRowIndex = Value;
  if (TcxTreeListColumn* C = Column())
    if (C->Band()) C->Band()->Changed();
}

void TcxTreeListColumnPosition::SetBandIndex(int Value) {
  TcxTreeListColumn* C = Column();
  if (!C) return;
  if (C->ComponentState().Contains(csLoading)) FSavedBandIndex = Value;
  if (Value != BandIndex()) SetPosition(Value, FColIndex, false, FRowIndex);
}

void TcxTreeListColumnPosition::RestoreBandIndex() {
  if (FSavedBandIndex != BandIndex()) SetPosition(FSavedBandIndex, FColIndex, false, FRowIndex);
}

void TcxTreeListColumnPosition::SetPosition(int ABandIndex, int AColIndex, bool AInsertRow, int ARowIndex) {
  TcxTreeListColumn* C = Column();
  TcxCustomTreeListControl* TL = C ? C->TreeList() : nullptr;
  if (!TL) {
    FColIndex = std::max(0, AColIndex);
    FRowIndex = std::max(0, ARowIndex);
    return;
  }
  TL->ChangeLockCount(+1);
  try {
    ClampInto(ABandIndex, -1, TL->Bands()->Count() - 1);
    TcxTreeListBand* Band = ABandIndex < 0 ? nullptr : TL->Bands()->Items(ABandIndex);
    // The target place first: a band that takes the column in renumbers its rows with it there,
    // not at the place it had in its old band.
    if (Band != C->Band()) {
      FColIndex = std::max(0, AColIndex);
      FRowIndex = std::max(0, ARowIndex);
    }
    C->SetBand(Band);
    if (Band) {
      for (TcxTreeListColumn* O : Band->Columns()) {
        if (O == C) continue;
        TcxTreeListColumnPosition* P = O->Position();
        if (AInsertRow && P->FRowIndex >= ARowIndex) ++P->FRowIndex;
        if (!AInsertRow && P->FRowIndex == ARowIndex && P->FColIndex >= AColIndex) ++P->FColIndex;
      }
    }
    FColIndex = std::max(0, AColIndex);
    FRowIndex = std::max(0, ARowIndex);
  } catch (...) {
    TL->ChangeLockCount(-1);
    throw;
  }
  TL->ChangeLockCount(-1);
  Changed();
}

void TcxTreeListColumnPosition::Changed() {
  TcxTreeListColumn* C = Column();
  TcxCustomTreeListControl* TL = C ? C->TreeList() : nullptr;
  if (!TL) return;
  if (TL->OptionsView()->HeaderSingleLine()) FLineCount = 1;
  for (TcxTreeListBand* B : TL->VisibleBands()) {
    B->RebuildRows();
    if (B->Width() == 0) B->SetRealWidthField(B->ComputedWidth());
  }
  TL->RebuildShownColumns();
  TL->LayoutChanged();
}

void TcxTreeListColumnPosition::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxTreeListColumnPosition*>(Source)) {
    FLineCount = S->FLineCount;
    SetPosition(S->BandIndex(), S->FColIndex, false, S->FRowIndex);
    return;
  }
  TcxOwnedPersistent::Assign(Source);
}

// ---- Column options and styles -------------------------------------------------------------------------------

void TcxTreeListColumnOptions::SetBit(int ABit, bool AValue) {
  if (!ChangeBit(FOptions, ABit, AValue)) return;
  if (auto* C = dynamic_cast<TcxTreeListColumn*>(Owner()))
    if (C->TreeList()) C->TreeList()->LayoutChanged();
}

void TcxTreeListColumnOptions::RestoreDefaults() {
  SetSorting(true);
  SetSizing(true);
  SetCustomizing(true);
  SetEditing(true);
  SetTabStop(true);
  SetFocusing(true);
  SetMoving(true);
}

void TcxTreeListColumnOptions::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxTreeListColumnOptions*>(Source)) {
    FOptions = S->FOptions;
    FHidden = S->FHidden;
  }
  TcxCustomEditContainerItemOptions::Assign(Source);
}

void TcxTreeListColumnStyles::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxTreeListColumnStyles*>(Source)) {
    SetHeader(S->Header());
    SetFooter(S->Footer());
  }
  TcxEditContainerStyles::Assign(Source);
}

// ---- Summary footer -------------------------------------------------------------------------------------------

TcxTreeListColumn* TcxTreeListColumnSummaryFooter::Column() const { return dynamic_cast<TcxTreeListColumn*>(Owner()); }

TcxDataSummaryItem* TcxTreeListColumnSummaryFooter::GetSummaryItem() const {
  TcxTreeListColumn* C = Column();
  TcxCustomTreeListControl* TL = C ? C->TreeList() : nullptr;
  if (!TL) return nullptr;
  return TL->DataController()->Summary()->FooterSummaryItems()->ItemOfItemLink(C);
}

TcxSummaryKind TcxTreeListColumnSummaryFooter::Kind() const {
  TcxDataSummaryItem* S = GetSummaryItem();
  return S ? S->Kind() : skNone;
}

void TcxTreeListColumnSummaryFooter::SetKind(TcxSummaryKind Value) {
  TcxTreeListColumn* C = Column();
  TcxCustomTreeListControl* TL = C ? C->TreeList() : nullptr;
  if (!TL) return;
  TcxDataSummaryItem* S = GetSummaryItem();
  if (!S) {
    S = TL->DataController()->Summary()->FooterSummaryItems()->Add();
    S->SetItemLink(C);
  }
  S->SetKind(Value);
  S->SetFormat(FFormat);
  Changed();
}

String TcxTreeListColumnSummaryFooter::Format() const {
  if (TcxDataSummaryItem* S = GetSummaryItem()) return S->Format();
  return FFormat;
}

void TcxTreeListColumnSummaryFooter::SetFormat(const String& Value) {
  FFormat = Value;
  if (TcxDataSummaryItem* S = GetSummaryItem()) S->SetFormat(Value);
  Changed();
}

void TcxTreeListColumnSummaryFooter::SetAlignHorz(TAlignment Value) {
  if (FAlignHorz == Value) return;
  FAlignHorz = Value;
  Changed();
}

void TcxTreeListColumnSummaryFooter::SetAlignVert(TcxAlignmentVert Value) {
  if (FAlignVert == Value) return;
  FAlignVert = Value;
  Changed();
}

void TcxTreeListColumnSummaryFooter::SetMultiLine(bool Value) {
  if (FMultiLine == Value) return;
  FMultiLine = Value;
  Changed();
}

String TcxTreeListColumnSummaryFooter::GetFooterText() const {
  TcxDataSummaryItem* S = GetSummaryItem();
  if (!S) return String();
  TcxCustomTreeListControl* TL = Column()->TreeList();
  TcxDataSummary* Summary = TL->DataController()->Summary();
  return Summary->GetFooterSummaryText(Summary->FooterSummaryItems()->IndexOfItemLink(Column()));
}

void TcxTreeListColumnSummaryFooter::Changed() {
  TcxTreeListColumn* C = Column();
  TcxCustomTreeListControl* TL = C ? C->TreeList() : nullptr;
  if (TL && !TL->IsLocked() && TL->OptionsView()->Footer()) TL->Invalidate();
}

void TcxTreeListColumnSummaryFooter::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxTreeListColumnSummaryFooter*>(Source)) {
    if (S->Kind() != skNone || GetSummaryItem()) SetKind(S->Kind());
    SetFormat(S->Format());
    SetAlignHorz(S->FAlignHorz);
    SetAlignVert(S->FAlignVert);
    SetMultiLine(S->FMultiLine);
    return;
  }
  TcxOwnedPersistent::Assign(Source);
}

// ---- Width distribution -----------------------------------------------------------------------------------------

void TcxTreeListAutoWidthController::Reset(int AWidth, int ACapacity) {
  FItems.clear();
  FItems.reserve(size_t(std::max(0, ACapacity)));
  FWidth = AWidth;
  FFirst = 0;
  FFreeMinSum = 0;
  FFreeSum = 0;
}

void TcxTreeListAutoWidthController::AddItem(TcxTreeListWidthItem* AItem) {
  FItems.push_back(AItem);
  AItem->Width = std::max(AItem->Width, AItem->MinWidth);
  AItem->ComputedWidth = AItem->Width;
  if (AItem->Fixed) {
    FWidth -= AItem->Width;
    FFirst = int(FItems.size());
  } else {
    FFreeSum += AItem->Width;
    FFreeMinSum += AItem->MinWidth;
  }
}

void TcxTreeListAutoWidthController::Calculate() {
  const int Count = int(FItems.size());
  if (Count == 0 || FWidth == FFreeSum) return;
  FWidth = std::max(FWidth, FFreeMinSum);
  FLast = Count - 1;
  int First = 0;
  if (FFirst == Count) {
    FLast = Count - 2;
  } else {
    // Free items before the last fixed one keep their widths.
    for (int I = 0; I < FFirst - 1; ++I) {
      TcxTreeListWidthItem* It = FItems[size_t(I)];
      if (It->Fixed) continue;
      FWidth -= It->Width;
      FFreeSum -= It->Width;
      FFreeMinSum -= It->MinWidth;
    }
    First = std::max(0, FFirst - 1);
  }
  bool Again = true;
  while (Again) {
    Again = false;
    int Numerator = FWidth, Denominator = FFreeSum;
    int LastFree = -1;
    for (int I = First; I <= FLast; ++I)
      if (!FItems[size_t(I)]->Fixed) LastFree = I;
    for (int I = First; I <= FLast; ++I) {
      TcxTreeListWidthItem* It = FItems[size_t(I)];
      if (It->Fixed) continue;
      int Share;
      if (I == LastFree)
        Share = Numerator;
      else if (Denominator <= 0)
        // A zero sum of free widths shares the width equally instead of dividing by zero.
        Share = Numerator / std::max(1, LastFree - I + 1);
      else
        Share = MulDiv(It->Width, Numerator, Denominator);
      if (Share < It->MinWidth) {
        It->ComputedWidth = It->MinWidth;
        It->Fixed = true;
        FFreeSum -= It->Width;
        FFreeMinSum -= It->MinWidth;
        FWidth -= It->MinWidth;
        Again = true;
        break;
      }
      It->ComputedWidth = Share;
      Numerator -= Share;
      Denominator -= It->Width;
    }
  }
}

// ---- Columns ----------------------------------------------------------------------------------------------------

TcxTreeListColumn::TcxTreeListColumn(TComponent* AOwner) : TcxCustomInplaceEditContainer(AOwner) {
  RecreateOptionsAndStyles();
  FViewInfo = std::make_unique<TcxTreeListColumnViewInfo>(this);
  FSummaryFooter = std::make_unique<TcxTreeListColumnSummaryFooter>(this);
  FCaption = std::make_unique<TcxTreeListCaption>(this);
  FPosition = std::make_unique<TcxTreeListColumnPosition>(this);
}

TcxTreeListColumn::~TcxTreeListColumn() {
  // Everything of the control that knows the column forgets it here: later, in the base item's
  // destructor, the column is no longer one.
  if (TcxCustomTreeListControl* TL = TreeList()) {
    // The customizing lists hold the column's header: it leaves them before anything paints.
    if (TcxTreeListCustomizing* C = TL->Customizing()) C->HeaderDestroying(FViewInfo->Header.get());
    FSortOrder = soNone;
    TL->ForgetColumn(this);
    SetBand(nullptr);
    SetEditingControl(nullptr);
  }
}

TcxCustomTreeListControl* TcxTreeListColumn::TreeList() const {
  return dynamic_cast<TcxCustomTreeListControl*>(EditingControl());
}

TcxTreeListColumnOptions* TcxTreeListColumn::Options() const {
  return static_cast<TcxTreeListColumnOptions*>(TcxCustomInplaceEditContainer::Options());
}

TcxTreeListColumnStyles* TcxTreeListColumn::Styles() const {
  return static_cast<TcxTreeListColumnStyles*>(TcxCustomInplaceEditContainer::Styles());
}

TClass TcxTreeListColumn::GetOptionsClass() { return TcxTreeListColumnOptions::StaticClass(); }
TClass TcxTreeListColumn::GetStylesClass() { return TcxTreeListColumnStyles::StaticClass(); }

void TcxTreeListColumn::SetEditingControl(TcxEditingControl* Value) {
  TcxCustomInplaceEditContainer::SetEditingControl(Value);
  if (TcxCustomTreeListControl* TL = TreeList()) {
    TL->RebuildShownColumns();
    TL->ColumnsChanged();
  }
}

void TcxTreeListColumn::SetName(const String& Value) {
  TcxCustomInplaceEditContainer::SetName(Value);
  if (TcxCustomTreeListControl* TL = TreeList()) TL->ColumnsChanged();
}

void TcxTreeListColumn::Changed() {
  TcxCustomInplaceEditContainer::Changed();
}

void TcxTreeListColumn::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  if (TcxCustomTreeListControl* TL = TreeList()) TL->CustomizingItemsChanged();
  if (FBand) {
    FBand->Changed();
  } else if (TcxCustomTreeListControl* TL = TreeList()) {
    TL->RebuildShownColumns();
    TL->LayoutChanged();
  }
}

void TcxTreeListColumn::SetBand(TcxTreeListBand* Value) {
  if (FBand == Value) return;
  if (FBand) FBand->RemoveColumn(this);
  FBand = Value;
  if (FBand) FBand->AddColumn(this);
}

int TcxTreeListColumn::GetVisibleIndex() const {
  TcxCustomTreeListControl* TL = TreeList();
  if (!TL) return -1;
  const auto& L = TL->ShownColumns();
  for (size_t I = 0; I < L.size(); ++I)
    if (L[I] == this) return int(I);
  return -1;
}

bool TcxTreeListColumn::IsVisibleInBand() const { return FVisible && FBand && FBand->Visible(); }

bool TcxTreeListColumn::IsTreeColumn() const {
  TcxCustomTreeListControl* TL = TreeList();
  if (!TL || !FBand || TL->VisibleBands().empty() || TL->VisibleBands().front() != FBand) return false;
  for (int R = 0; R < FBand->RowCount(); ++R)
    if (!FBand->Row(R)->Columns.empty()) return FBand->Row(R)->Columns.front() == this && FBand->Row(R)->Index == Position()->RowIndex();
  return false;
}

bool TcxTreeListColumn::IsPreviewColumn() const {
  TcxCustomTreeListControl* TL = TreeList();
  return TL && TL->Preview()->IsShown() && TL->Preview()->Column() == this;
}

int TcxTreeListColumn::GetIndentWidth() const {
  TcxCustomTreeListControl* TL = TreeList();
  if (!TL || !IsTreeColumn()) return 0;
  return TL->IndentReserve();
}

int TcxTreeListColumn::GetRealWidth() const {
  if (!IsVisibleInBand()) return 0;
  return FRealWidth;
}

int TcxTreeListColumn::GetMinWidthWithIndent() const {
  int W = FMinWidth;
  TcxCustomTreeListControl* TL = TreeList();
  if (TL && IsTreeColumn())
    W += TL->GetNodeIndentWidth(std::max(0, TL->Nodes()->GetMaxLevel()), true, nullptr);
  return W;
}

int TcxTreeListColumn::GetMaxWidth() {
  if (!IsVisibleInBand()) return FMinWidth;
  if (FBand->Width() == 0) return 536870911;
  int W = FBand->RealWidth();
  bool After = false;
  for (int R = 0; R < FBand->RowCount(); ++R)
    for (TcxTreeListColumn* C : FBand->Row(R)->Columns) {
      if (C == this) {
        After = true;
        continue;
      }
      if (After && C->Position()->RowIndex() == Position()->RowIndex()) W -= C->MinWidth();
    }
  return std::max(FMinWidth, W);
}

void TcxTreeListColumn::SetMinWidth(int Value) {
  Value = std::max(0, Value);
  if (Value == FMinWidth) return;
  FMinWidth = Value;
  if (FWidth < FMinWidth) SetWidth(FMinWidth);
  if (TcxCustomTreeListControl* TL = TreeList()) TL->LayoutChanged();
}

void TcxTreeListColumn::SetWidth(int Value) {
  Value = std::max(Value, FMinWidth);
  if (Value == FWidth) return;
  FWidth = Value;
  TcxCustomTreeListControl* TL = TreeList();
  if (!TL || ComponentState().Contains(csLoading) || TL->IsUpdateLocked() || !IsVisibleInBand()) {
    FRealWidth = Value;
    return;
  }
  TL->SyncColumnWidths(FBand);
  FWidth = Value;
  if (FBand->Width() != 0 || TL->OptionsView()->ColumnAutoWidth()) {
    TcxTreeListBandRow* Row = nullptr;
    for (int R = 0; R < FBand->RowCount(); ++R)
      if (std::find(FBand->Row(R)->Columns.begin(), FBand->Row(R)->Columns.end(), this) != FBand->Row(R)->Columns.end())
        Row = FBand->Row(R);
    if (Row) Value = std::max(FMinWidth, std::min(Value, Row->GetMaxColumnWidth(this)));
  }
  FWidth = FRealWidth = Value;
  FBand->RebuildRows();
  for (int R = 0; R < FBand->RowCount(); ++R) {
    TcxTreeListBandRow* Row = FBand->Row(R);
    if (std::find(Row->Columns.begin(), Row->Columns.end(), this) != Row->Columns.end()) {
      Row->FixColumnsBefore(this);
      if (FBand->Width() != 0 || TL->OptionsView()->ColumnAutoWidth()) Row->Distribute();
    }
  }
  if (TL->OptionsView()->ColumnAutoWidth()) {
    FBand->SetRealWidthField(FBand->ComputedWidth());
    TL->CalculateBandWidths(FBand);
  } else if (FBand->Width() == 0) {
    FBand->RebuildRows();
    FBand->SetRealWidthField(FBand->ComputedWidth());
  }
  TL->SyncColumnWidths(FBand);
  DoSizeChanged();
}

void TcxTreeListColumn::DoSizeChanged() {
  if (TcxCustomTreeListControl* TL = TreeList()) TL->DoColumnSizeChanged(this);
}

TcxTreeListWidthItem* TcxTreeListColumn::GetAutoWidthItem() {
  FWidthItem.Width = FWidth;
  FWidthItem.MinWidth = FMinWidth;
  FWidthItem.Fixed = FWidthItem.Fixed || !Options()->Sizing();
  FWidthItem.ComputedWidth = -1;
  return &FWidthItem;
}

void TcxTreeListColumn::SetSortOrder(TcxDataSortOrder Value) {
  if (!Options()->Sorting()) Value = soNone;
  if (Value == FSortOrder) return;
  FSortOrder = Value;
  TcxCustomTreeListControl* TL = TreeList();
  if (!TL) return;
  if (Value == soNone) TL->SetSortingCleared(true);
  TL->UpdateSortedColumns(this);
  if (CanSort() && !ComponentState().Contains(csLoading)) {
    TL->Sort();
    if (!TL->IsLocked()) TL->Invalidate();
  }
  TL->DesignerModified();
}

bool TcxTreeListColumn::CanSort() {
  TcxCustomTreeListControl* TL = TreeList();
  if (TL && TL->HasCompareHandler()) return true;
  TcxCustomEditProperties* P = GetPropertiesValue();
  return !FOnGetEditProperties.Assigned() && (!P || (P->GetOperationFlags() & 0x100) != 0);
}

bool TcxTreeListColumn::CanMoving() {
  TcxCustomTreeListControl* TL = TreeList();
  return TL && TL->OptionsCustomizing()->ColumnMoving() && Options()->Moving();
}

bool TcxTreeListColumn::CanFocus() {
  TcxCustomTreeListControl* TL = TreeList();
  return TcxCustomInplaceEditContainer::CanFocus() && (!TL || TL->OptionsSelection()->CellSelect());
}

bool TcxTreeListColumn::CanEdit() {
  if (!TcxCustomInplaceEditContainer::CanEdit()) return false;
  TcxCustomTreeListControl* TL = TreeList();
  if (TL && TL->DragMode() == dmAutomatic && TL->DragAndDropState() != ddsNone && TL->HitTest() && TL->HitTest()->HitNode)
    return false;
  return true;
}

void TcxTreeListColumn::DoGetDisplayText(int ARecordIndex, String& AText) {
  TcxCustomTreeListControl* TL = TreeList();
  if (!TL || !OnGetDisplayText.Assigned()) return;
  if (ARecordIndex < 0 || ARecordIndex >= TL->AbsoluteCount() || ARecordIndex >= TL->DataController()->GetRecordCount())
    return;
  if (TcxTreeListNode* N = TL->AbsoluteItem(ARecordIndex)) OnGetDisplayText(this, N, AText);
}

void TcxTreeListColumn::GetDisplayValueOf(TcxTreeListNode* ANode, bool AAsText, Variant& AValue) {
  AValue = Variant();
  if (!ANode || !TreeList()) return;
  TcxCustomEditProperties* P = GetEditProperties(ANode->RecordIndex());
  const Variant V = ANode->GetValue(ItemIndex());
  if (!P) {
    String S = VarToStr(V);
    DoGetDisplayTextFor(ANode, S);
    AValue = Variant(S);
    return;
  }
  if (OnGetDisplayText.Assigned() || AAsText) {
    String S = P->GetDisplayText(V);
    DoGetDisplayTextFor(ANode, S);
    AValue = Variant(S);
  } else {
    AValue = V;
  }
}

void TcxTreeListColumn::DoGetDisplayTextFor(TcxTreeListNode* ANode, String& AText) {
  if (OnGetDisplayText.Assigned()) OnGetDisplayText(this, ANode, AText);
}

String TcxTreeListColumn::GetDisplayText(int ARecordIndex) {
  TcxCustomTreeListControl* TL = TreeList();
  if (!TL || ARecordIndex < 0 || ARecordIndex >= TL->AbsoluteCount()) return String();
  Variant V;
  GetDisplayValueOf(TL->AbsoluteItem(ARecordIndex), true, V);
  return VarToStr(V);
}

int TcxTreeListColumn::GetHeaderFooterWidth() {
  int W = FMinWidth;
  TcxCustomTreeListControl* TL = TreeList();
  if (!TL) return W;
  TcxLookAndFeelPainterClass P = TL->LookAndFeel()->GetPainter();
  if (TL->OptionsView()->Headers()) {
    TcxViewParams VP = TL->Styles()->GetColumnHeaderParams(this);
    int H = TreeListTextWidth(TL, VP.Font, FCaption->GetText()) + 8;
    if (FCaption->Glyph() && FCaption->GlyphAlignHorz() != taCenter) H += FCaption->Glyph()->Width();
    if (FSortOrder != soNone) H += P->SortArrowSize().cx + 4;
    W = std::max(W, H);
  }
  if (TL->OptionsView()->Footer() && Options()->Footer()) {
    TcxViewParams VP = TL->Styles()->GetColumnFooterParams(this);
    W = std::max(W, TreeListTextWidth(TL, VP.Font, FSummaryFooter->GetFooterText()) + 8 +
                        2 * (P->FooterBorderWidth() + P->FooterCellOffset()));
  }
  return W;
}

void TcxTreeListColumn::ApplyBestFit() {
  TcxCustomTreeListControl* TL = TreeList();
  if (!TL || !CanResize(0)) return;
  TL->HandleNeeded();
  TL->Controller()->EditingController()->HideEdit(true);
  TcxTemporaryCellViewInfo Cell(this);
  int Best = FMinWidth;
  const int Height = TL->ViewInfo() ? TL->ViewInfo()->DataLineHeight() : 20;
  const bool Tree = IsTreeColumn();
  for (TcxTreeListNode* N = TL->Nodes()->Root()->GetFirstChild(); N; N = N->GetNextVisible()) {
    int W = CalculateCellWidth(&Cell, this, N, N->GetFocused(), Height);
    if (Tree) W += (N->GetLevel() + (TL->OptionsView()->ShowRoot() ? 1 : 0)) * TL->IndentWidth();
    Best = std::max(Best, W);
  }
  Best = std::max(Best, GetHeaderFooterWidth());
  FRealWidth = Best;
  SetWidth(Best);
  FRealWidth = FWidth;
  TL->LayoutChanged();
}

void TcxTreeListColumn::MakeVisible() {
  TcxCustomTreeListControl* TL = TreeList();
  if (!TL || !IsVisibleInBand() || FBand->FixedKind() != tlbfNone || !TL->ViewInfo()) return;
  TcxTreeListViewInfo* VI = TL->ViewInfo();
  const TRect H = FViewInfo->Header->DisplayRect;
  TRect Area = VI->ScrollArea;
  if (TL->OptionsView()->Indicator()) Area.left = std::max(Area.left, VI->ContentLeft());
  int Pos = VI->LeftPos;
  if (H.right > Area.right) Pos += H.right - Area.right;
  if (H.left - (Pos - VI->LeftPos) < Area.left) Pos -= Area.left - (H.left - (Pos - VI->LeftPos));
  if (Pos != VI->LeftPos) {
    VI->SetLeftPos(std::max(0, Pos));
    TL->LayoutChanged();
  }
}

void TcxTreeListColumn::RestoreDefaults() {
  TcxCustomTreeListControl* TL = TreeList();
  if (TL) TL->BeginUpdate();
  Options()->RestoreDefaults();
  SetSortOrder(soNone);
  FCaption->SetAlignHorz(taLeftJustify);
  FCaption->SetAlignVert(vaTop);
  RestoreWidths();
  if (TL) TL->EndUpdate();
}

void TcxTreeListColumn::RestoreWidths() {
  SetMinWidth(20);
  FWidth = FRealWidth = 100;
}

void TcxTreeListColumn::SetItemIndexInList(int AIndex) {
  TcxCustomTreeListControl* TL = TreeList();
  const int Old = ItemIndex();
  if (!TL || Old < 0 || AIndex < 0 || AIndex >= TL->ItemCount() || AIndex == Old) return;
  TL->BeginUpdate();
  try {
    TL->ExchangeItems(Old, AIndex);
    const int VisibleIndex = GetVisibleIndex();
    if (VisibleIndex >= 0) Position()->SetColIndex(Position()->ColIndex() + (AIndex < VisibleIndex ? -1 : 1));
    // The data controller's fields follow the new item order, each with its values.
    TL->DataController()->UpdateItemIndexes();
    TL->RebuildShownColumns();
  } catch (...) {
    TL->EndUpdate();
    throw;
  }
  TL->EndUpdate();
}

void TcxTreeListColumn::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxTreeListColumn*>(Source);
  if (!S) {
    TcxCustomInplaceEditContainer::Assign(Source);
    return;
  }
  TcxCustomTreeListControl* TL = TreeList();
  if (TL) TL->BeginUpdate();
  TcxCustomInplaceEditContainer::Assign(Source);
  FRealWidth = S->FRealWidth;
  FMinWidth = S->FMinWidth;
  FWidth = S->FWidth;
  FPosition->Assign(S->FPosition.get());
  FCaption->Assign(S->FCaption.get());
  SetSortOrder(S->FSortOrder);
  SetVisible(S->FVisible);
  if (TL) TL->EndUpdate();
}

// ---- Header sizing ---------------------------------------------------------------------------------------------

bool TcxTreeListColumn::CanResize(int ADirection) {
  TcxCustomTreeListControl* TL = TreeList();
  if (!TL) return false;
  if (ADirection == 1) return TL->OptionsCustomizing()->ColumnVertSizing() && !TL->OptionsView()->HeaderSingleLine();
  return Options()->Sizing() && TL->OptionsCustomizing()->ColumnHorzSizing();
}

TRect TcxTreeListColumn::GetResizeBounds(int ADirection) {
  TcxCustomTreeListControl* TL = TreeList();
  const TRect H = FViewInfo->Header->DisplayRect;
  TRect R = TL->ViewInfo() ? TL->ViewInfo()->HeaderArea : H;
  if (ADirection == 1) {
    R.top = H.top + std::max(1, TL->ViewInfo() ? TL->ViewInfo()->HeaderLineHeight : 1);
  } else {
    R.left = H.left + FMinWidth;
    R.right = H.left + std::min(GetMaxWidth(), 1 << 20);
  }
  return R;
}

int TcxTreeListColumn::GetResizeStep(int ADirection) {
  TcxCustomTreeListControl* TL = TreeList();
  return ADirection == 1 && TL && TL->ViewInfo() ? std::max(1, TL->ViewInfo()->HeaderLineHeight) : 1;
}

bool TcxTreeListColumn::IsLiveResize() {
  TcxCustomTreeListControl* TL = TreeList();
  return TL && TL->OptionsCustomizing()->DynamicSizing();
}

void TcxTreeListColumn::ApplyResizeDelta(int ADirection, int ADelta) {
  if (ADelta == 0) return;
  TcxCustomTreeListControl* TL = TreeList();
  if (ADirection == 1) {
    Position()->SetLineCount(Position()->LineCount() + ADelta);
  } else {
    SetWidth(GetRealWidth() + ADelta);
    DoSizeChanged();
  }
  if (TL) {
    TL->LayoutChanged();
    TL->DesignerModified();
  }
}

// ---- Stored layout values --------------------------------------------------------------------------------------

namespace {
const char* const TreeListColumnValueNames[] = {"Visible", "Index", "LineCount", "ColIndex", "RowIndex", "BandIndex",
                                                "Caption", "SortOrder", "SortIndex", "RealMinWidth", "RealWidth"};
int TreeListColumnValueIndex(const String& AName) {
  for (int I = 0; I < 11; ++I)
    if (SameText(AName, TreeListColumnValueNames[I])) return I;
  return -1;
}
}  // namespace

String TcxTreeListColumn::GetStoredObjectName() {
  if (!Name().empty()) return Name();
  return String(ClassName()) + IntToStr(ItemIndex());
}

void TcxTreeListColumn::GetStoredProperties(std::vector<String>& ANames) {
  for (const char* N : TreeListColumnValueNames) ANames.push_back(N);
}

Variant TcxTreeListColumn::GetStoredPropertyValue(const String& AName) {
  switch (TreeListColumnValueIndex(AName)) {
    case 0: return Variant(FVisible);
    case 1: return Variant(Integer(ItemIndex()));
    case 2: return Variant(Integer(Position()->LineCount()));
    case 3: return Variant(Integer(Position()->ColIndex()));
    case 4: return Variant(Integer(Position()->RowIndex()));
    case 5: return Variant(Integer(Position()->BandIndex()));
    case 6: return Variant(FCaption->GetText());
    case 7: return Variant(Integer(FSortOrder));
    case 9: return Variant(Integer(FMinWidth));
    case 10: return Variant(Integer(FWidth));
    default: return Variant();
  }
}

void TcxTreeListColumn::SetStoredPropertyValue(const String& AName, const Variant& AValue) {
  switch (TreeListColumnValueIndex(AName)) {
    case 0: SetVisible(AValue.AsBoolean()); break;
    case 1: SetItemIndexInList(AValue.AsInteger()); break;
    case 2: Position()->SetLineCount(AValue.AsInteger()); break;
    case 3: Position()->SetColIndex(AValue.AsInteger()); break;
    case 4: Position()->SetRowIndex(AValue.AsInteger()); break;
    case 5: Position()->SetBandIndex(AValue.AsInteger()); break;
    case 6: FCaption->SetText(VarToStr(AValue)); break;
    case 7: {
      const int V = AValue.AsInteger();
      if (V >= 0 && V <= 2) SetSortOrder(TcxDataSortOrder(V));
      break;
    }
    case 9: FMinWidth = AValue.AsInteger(); break;
    case 10: FWidth = FRealWidth = AValue.AsInteger(); break;
    default: break;
  }
}
