// The lookup grid control: columns, options, data controller, keys, mouse, scrolling and the
// auto-scroll clock.

#include "ui/editorset/cxLookupGrid.h"

#include <algorithm>

#include "platform/win/Windows.h"
#include "ui/data/cxDataStorage.h"
#include "ui/editors/cxEditRepositoryItems.h"
#include "ui/foundation/cxClasses.h"
#include "ui/foundation/cxGeometry.h"
#include "ui/foundation/cxGraphics.h"

namespace {

TPoint LookupGridCursorPos{-1, -1};

TPoint LookupGridScreenCursor() {
  POINT P{0, 0};
  GetCursorPos(&P);
  return TPoint{P.x, P.y};
}

}  // namespace

// ---- TcxLookupGridDefaultValuesProvider --------------------------------------------------------------

bool TcxLookupGridDefaultValuesProvider::IsDisplayFormatDefined(bool) {
  auto* Column = dynamic_cast<TcxLookupGridColumn*>(GetOwner());
  TcxCustomLookupGrid* Grid = Column ? Column->Grid() : nullptr;
  if (!Grid || !Grid->DataController()) return false;
  const int Index = Column->Index();
  return Index >= 0 && Index < Grid->DataController()->GetItemCount() &&
         Grid->DataController()->GetItemTextStored(Index);
}

// ---- TcxLookupGridColumn --------------------------------------------------------------------------------

void TcxLookupGridColumn::PublishProperties(TPublisher<TcxLookupGridColumn>& P) {
  using T = TcxLookupGridColumn;
  P.Property("Caption", &T::Caption, &T::SetCaption).StoredFunction([](const TObject* O) {
    return static_cast<const T*>(O)->IsCaptionStored();
  });
  P.Property("Fixed", &T::Fixed, &T::SetFixed).Default(false);
  P.Property("HeaderAlignment", &T::HeaderAlignment, &T::SetHeaderAlignment).Default(taLeftJustify);
  P.Property("MinWidth", &T::MinWidth, &T::SetMinWidth).Default(20);
  P.Property("Sorting", &T::Sorting, &T::SetSorting).Default(true);
  P.Property("SortOrder", &T::SortOrder, &T::SetSortOrder).Default(soNone);
  P.Property("RepositoryItem", &T::RepositoryItem, &T::SetRepositoryItem);
  P.Property("Width", &T::Width, &T::SetWidth).StoredFunction([](const TObject* O) {
    return static_cast<const T*>(O)->IsWidthStored();
  });
}

TcxLookupGridColumn::TcxLookupGridColumn(TCollection* ACollection) : TCollectionItem(ACollection) {
  FDefaultValuesProvider = std::make_unique<TcxLookupGridDefaultValuesProvider>(this);
  TcxCustomLookupGrid* G = Grid();
  if (!G) return;
  G->BeginUpdate();
  try {
    FMinWidth = 20;
    FSorting = true;
    ColumnChanged();
    G->ColumnAdded(this);
  } catch (...) {
    G->EndUpdate();
    throw;
  }
  G->EndUpdate();
}

TcxLookupGridColumn::~TcxLookupGridColumn() {
  TcxCustomLookupGrid* G = Grid();
  if (G && !G->FDestroyingGrid) {
    G->BeginUpdate();
    SetCollection(nullptr);
    G->ColumnRemoved(this);
    G->EndUpdate();
  } else if (G) {
    G->ColumnRemoved(this);
  }
  if (FRepositoryItem) FRepositoryItem->RemoveListener(this);
  FRepositoryItem = nullptr;
  FInternalRepositoryItem.reset();
  FDefaultValuesProvider.reset();
}

TcxCustomLookupGrid* TcxLookupGridColumn::Grid() const {
  auto* Columns = dynamic_cast<TcxLookupGridColumns*>(Collection());
  return Columns ? Columns->Grid() : nullptr;
}

TcxCustomDataController* TcxLookupGridColumn::DataController() const {
  TcxCustomLookupGrid* G = Grid();
  return G ? G->DataController() : nullptr;
}

bool TcxLookupGridColumn::IsLast() const { return Collection() && Index() == Collection()->Count() - 1; }

void TcxLookupGridColumn::SetCaption(const String& Value) {
  FCaption = Value;
  FCaptionAssigned = true;
  ColumnChanged();
}

void TcxLookupGridColumn::SetFixed(bool Value) {
  if (Value == FFixed) return;
  FFixed = Value;
  ColumnChanged();
}

void TcxLookupGridColumn::SetHeaderAlignment(TAlignment Value) {
  if (Value == FHeaderAlignment) return;
  FHeaderAlignment = Value;
  ColumnChanged();
}

void TcxLookupGridColumn::SetMinWidth(int Value) {
  if (Value < 0) Value = 0;
  if (Value == FMinWidth) return;
  FMinWidth = Value;
  if (Width() < Value) {
    FWidth = Value;
    FWidthAssigned = true;
  }
  ColumnChanged();
}

void TcxLookupGridColumn::SetSorting(bool Value) {
  if (Value == FSorting) return;
  FSorting = Value;
  ColumnChanged();
}

void TcxLookupGridColumn::SetWidth(int Value) {
  CheckWidth(Value);
  FWidth = Value;
  FWidthAssigned = true;
  ColumnChanged();
}

void TcxLookupGridColumn::CheckWidth(int& AWidth) {
  if (AWidth < FMinWidth) AWidth = FMinWidth;
}

TcxDataSortOrder TcxLookupGridColumn::GetSortOrder() const {
  TcxCustomDataController* DC = DataController();
  const int Index = this->Index();
  if (!DC || Index < 0 || Index >= DC->GetItemCount()) return soNone;
  return DC->GetItemSortOrder(Index);
}

void TcxLookupGridColumn::SetSortOrder(TcxDataSortOrder Value) {
  TcxCustomDataController* DC = DataController();
  const int Index = this->Index();
  if (!DC || Index < 0 || Index >= DC->GetItemCount()) return;
  DC->ChangeSortOrder(Index, Value);
}

void TcxLookupGridColumn::SetIndex(Integer Value) {
  TCollectionItem::SetIndex(Value);
  if (TcxCustomDataController* DC = DataController()) DC->UpdateItemIndexes();
}

void TcxLookupGridColumn::SetRepositoryItem(TcxEditRepositoryItem* Value) {
  if (Value == FRepositoryItem) return;
  if (FRepositoryItem) FRepositoryItem->RemoveListener(this);
  FRepositoryItem = Value;
  if (FRepositoryItem) FRepositoryItem->AddListener(this);
  ColumnChanged();
}

void TcxLookupGridColumn::ItemRemoved(TcxEditRepositoryItem* Sender) {
  if (Sender == FRepositoryItem) SetRepositoryItem(nullptr);
}

void TcxLookupGridColumn::ItemPropertiesChanged(TcxEditRepositoryItem*) { ColumnChanged(); }

TClass TcxLookupGridColumn::GetDefaultValuesProviderClass() { return TcxLookupGridDefaultValuesProvider::StaticClass(); }

TcxValueTypeClass TcxLookupGridColumn::GetValueTypeClass() const {
  TcxCustomDataController* DC = DataController();
  const int Index = this->Index();
  if (!DC || Index < 0 || Index >= DC->GetItemCount()) return nullptr;
  return DC->GetItemValueTypeClass(Index);
}

void TcxLookupGridColumn::SetValueTypeClass(TcxValueTypeClass Value) {
  TcxCustomDataController* DC = DataController();
  const int Index = this->Index();
  if (!DC || Index < 0 || Index >= DC->GetItemCount()) return;
  DC->SetItemValueTypeClass(Index, Value);
}

TcxEditRepositoryItem* TcxLookupGridColumn::GetDefaultRepositoryItem() {
  TcxValueTypeClass Type = GetValueTypeClass();
  return Type ? EditDataRepositoryItemsRegistry()->GetItemForValueType(Type) : nullptr;
}

TFont* TcxLookupGridColumn::GetFont() {
  TcxCustomLookupGrid* G = Grid();
  return G ? G->Font() : nullptr;
}

TcxEditRepositoryItem* TcxLookupGridColumn::GetInternalRepositoryItem() {
  if (TcxEditRepositoryItem* Item = GetDefaultRepositoryItem()) return Item;
  if (!FInternalRepositoryItem) FInternalRepositoryItem = std::make_unique<TcxEditRepositoryTextItem>(nullptr);
  return FInternalRepositoryItem.get();
}

TcxEditRepositoryItem* TcxLookupGridColumn::GetEffectiveRepositoryItem() {
  return FRepositoryItem ? FRepositoryItem : GetInternalRepositoryItem();
}

void TcxLookupGridColumn::RestoreDefaults() {
  FCaptionAssigned = false;
  FCaption.clear();
  FWidthAssigned = false;
  FWidth = GetDefaultWidth();
  ColumnChanged();
}

void TcxLookupGridColumn::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxLookupGridColumn*>(Source);
  if (!S) {
    TCollectionItem::Assign(Source);
    return;
  }
  TCollection* C = Collection();
  if (C) C->BeginUpdate();
  try {
    RestoreDefaults();
    if (S->IsCaptionStored()) SetCaption(S->Caption());
    SetHeaderAlignment(S->HeaderAlignment());
    SetMinWidth(S->MinWidth());
    SetFixed(S->Fixed());
    SetSorting(S->Sorting());
    SetSortOrder(S->SortOrder());
    SetRepositoryItem(S->RepositoryItem());
    if (S->IsWidthStored()) SetWidth(S->Width());
  } catch (...) {
    if (C) C->EndUpdate();
    throw;
  }
  if (C) C->EndUpdate();
}

// ---- TcxLookupGridColumns -------------------------------------------------------------------------------

TcxLookupGridColumns::TcxLookupGridColumns(TcxCustomLookupGrid* AGrid, TCollectionItemClass AColumnClass)
    : TCollection(AColumnClass), FGrid(AGrid) {}

TcxLookupGridColumns::TcxLookupGridColumns(TPersistent* AGrid)
    : TcxLookupGridColumns(dynamic_cast<TcxCustomLookupGrid*>(AGrid),
                           dynamic_cast<TcxCustomLookupGrid*>(AGrid)
                               ? dynamic_cast<TcxCustomLookupGrid*>(AGrid)->GetColumnClass()
                               : TcxLookupGridColumn::StaticClass()) {}

TPersistent* TcxLookupGridColumns::GetOwner() const { return FGrid; }

void TcxLookupGridColumns::BeginUpdate() {
  TCollection::BeginUpdate();
  if (FGrid && !FGrid->FDestroyingGrid) FGrid->BeginUpdate();
}

void TcxLookupGridColumns::EndUpdate() {
  TCollection::EndUpdate();
  if (FGrid && !FGrid->FDestroyingGrid) FGrid->EndUpdate();
}

void TcxLookupGridColumns::Update(TCollectionItem*) {
  if (FGrid && !FGrid->IsLoading() && !FGrid->FDestroyingGrid) FGrid->Change(TcxCustomLookupGrid::lgcLayout);
}

void TcxLookupGridColumns::RestoreDefaults() {
  BeginUpdate();
  try {
    for (int I = 0; I < Count(); ++I) Items(I)->RestoreDefaults();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// ---- TcxLookupGridOptions ---------------------------------------------------------------------------------

void TcxLookupGridOptions::PublishProperties(TPublisher<TcxLookupGridOptions>& P) {
  using T = TcxLookupGridOptions;
  P.Property("AnsiSort", &T::AnsiSort, &T::SetAnsiSort).Default(false);
  P.Property("CaseInsensitive", &T::CaseInsensitive, &T::SetCaseInsensitive).Default(false);
  P.Property("ColumnSorting", &T::ColumnSorting, &T::SetColumnSorting).Default(true);
  P.Property("GridLines", &T::GridLines, &T::SetGridLines).Default(glBoth);
  P.Property("RowSelect", &T::RowSelect, &T::SetRowSelect).Default(true);
  P.Property("ShowHeader", &T::ShowHeader, &T::SetShowHeader).Default(true);
}

TPersistent* TcxLookupGridOptions::GetOwner() const { return FGrid; }

bool TcxLookupGridOptions::OptionBit(int ABit) const {
  if (!FGrid || !FGrid->DataController()) return false;
  return (FGrid->DataController()->GetOptions() & (1 << ABit)) != 0;
}

void TcxLookupGridOptions::SetOptionBit(int ABit, bool Value) {
  if (!FGrid || !FGrid->DataController()) return;
  TcxDataControllerOptions O = FGrid->DataController()->GetOptions();
  O = Value ? (O | (1 << ABit)) : (O & ~(1 << ABit));
  FGrid->DataController()->SetOptions(O);
}

bool TcxLookupGridOptions::AnsiSort() const { return OptionBit(0); }
void TcxLookupGridOptions::SetAnsiSort(bool Value) { SetOptionBit(0, Value); }
bool TcxLookupGridOptions::CaseInsensitive() const { return OptionBit(1); }
void TcxLookupGridOptions::SetCaseInsensitive(bool Value) { SetOptionBit(1, Value); }

void TcxLookupGridOptions::SetGridLines(TcxGridLines Value) {
  if (Value == FGridLines) return;
  FGridLines = Value;
  Changed();
}

void TcxLookupGridOptions::SetRowSelect(bool Value) {
  if (Value == FRowSelect) return;
  FRowSelect = Value;
  if (Value && FGrid) FGrid->SetFocusedColumn(nullptr);
  Changed();
}

void TcxLookupGridOptions::SetShowHeader(bool Value) {
  if (Value == FShowHeader) return;
  FShowHeader = Value;
  Changed();
}

void TcxLookupGridOptions::Changed() {
  if (FGrid) FGrid->Change(TcxCustomLookupGrid::lgcLayout);
  OnChanged(this);
}

void TcxLookupGridOptions::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxLookupGridOptions*>(Source);
  if (!S) {
    TPersistent::Assign(Source);
    return;
  }
  if (FGrid) FGrid->BeginUpdate();
  try {
    SetAnsiSort(S->AnsiSort());
    SetCaseInsensitive(S->CaseInsensitive());
    SetColumnSorting(S->ColumnSorting());
    SetGridLines(S->GridLines());
    SetRowSelect(S->RowSelect());
    SetShowHeader(S->ShowHeader());
  } catch (...) {
    if (FGrid) FGrid->EndUpdate();
    throw;
  }
  if (FGrid) FGrid->EndUpdate();
}

// ---- TcxLookupGridDataController ---------------------------------------------------------------------------

TcxLookupGridDataController::TcxLookupGridDataController(TComponent* AOwner)
    : TcxDataController(AOwner), FGrid(dynamic_cast<TcxCustomLookupGrid*>(AOwner)) {}

bool TcxLookupGridDataController::IsDestroying() const { return !FGrid || TcxDataController::IsDestroying(); }

bool TcxLookupGridDataController::IsLoading() const { return FGrid && TcxDataController::IsLoading(); }

TObject* TcxLookupGridDataController::GetItem(Integer AIndex) const {
  TcxCustomLookupGrid* G = Grid();
  if (G && G->Columns() && AIndex >= 0 && AIndex < G->Columns()->Count()) return G->Columns()->Items(AIndex);
  return TcxDataController::GetItem(AIndex);
}

// ---- TcxCustomLookupGrid ----------------------------------------------------------------------------------

TcxCustomLookupGrid::TcxCustomLookupGrid(TComponent* AOwner) : TcxControl(AOwner) {
  FColumns = std::make_unique<TcxLookupGridColumns>(this, GetColumnClass());
  FOptions = std::make_unique<TcxLookupGridOptions>(this);
  CreateSubobjects();
  CreateDataController();
  SetColor(clWindow);
  SetParentColor(false);
  SetBounds(Left(), Top(), 250, 200);
  SetDialogKeys(TcxKeySet{kArrows});
  SetScrollBars(ssVertical);
}

TcxCustomLookupGrid::~TcxCustomLookupGrid() {
  FDestroyingGrid = true;
  ClearObjectLinks(this);
  SetAutoScrollDirection(0);
  DestroyDataController();
  DestroySubobjects();
  FOptions.reset();
  FColumns.reset();
}

void TcxCustomLookupGrid::UpdateGridClasses() {
  if (FColumns->Count() == 0 &&
      (FColumns->ClassType() != GetColumnsClass() || FColumns->ItemClass() != GetColumnClass()))
    FColumns.reset(static_cast<TcxLookupGridColumns*>(GetColumnsClass()->CreateInstance(this)));
  if (!FDataController || FDataController->ClassType() != GetDataControllerClass()) {
    DestroyDataController();
    CreateDataController();
  }
  if (!FPainter || !FViewInfo || FPainter->ClassType() != GetPainterClass() ||
      FViewInfo->ClassType() != GetViewInfoClass()) {
    DestroySubobjects();
    CreateSubobjects();
  }
  Change(lgcLayout);
}

void TcxCustomLookupGrid::ReplaceColumnsAndDataController(std::unique_ptr<TcxLookupGridColumns> AColumns) {
  DestroyDataController();
  FFocusedColumn = nullptr;
  FColumns = std::move(AColumns);
  CreateDataController();
}

TClass TcxCustomLookupGrid::GetColumnClass() { return TcxLookupGridColumn::StaticClass(); }
TClass TcxCustomLookupGrid::GetColumnsClass() { return TcxLookupGridColumns::StaticClass(); }
TClass TcxCustomLookupGrid::GetDataControllerClass() { return TcxLookupGridDataController::StaticClass(); }
TClass TcxCustomLookupGrid::GetPainterClass() { return TcxLookupGridPainter::StaticClass(); }
TClass TcxCustomLookupGrid::GetViewInfoClass() { return TcxLookupGridViewInfo::StaticClass(); }
TcxLookAndFeelPainterClass TcxCustomLookupGrid::GetLookAndFeelPainterClass() { return LookAndFeel()->GetPainter(); }

void TcxCustomLookupGrid::CreateSubobjects() {
  FPainter.reset(static_cast<TcxLookupGridPainter*>(GetPainterClass()->CreateInstance(this)));
  FPainter->SetLookAndFeelPainter(GetLookAndFeelPainterClass());
  FViewInfo.reset(static_cast<TcxLookupGridViewInfo*>(GetViewInfoClass()->CreateInstance(this)));
}

void TcxCustomLookupGrid::DestroySubobjects() {
  FViewInfo.reset();
  FPainter.reset();
}

void TcxCustomLookupGrid::CreateDataController() {
  FDataController.reset(static_cast<TcxCustomDataController*>(GetDataControllerClass()->CreateInstance(this)));
  FDataController->OnUpdateControl =
      Event<void(TcxUpdateControlInfo*)>(this, &TcxCustomLookupGrid::DataControllerNotification);
}

void TcxCustomLookupGrid::DestroyDataController() {
  // Freed from inside one of the controller's own hooks: the controller lives on, detached,
  // until the call that ran the hook has returned.
  if (FDataController) FDataController->OnUpdateControl = Event<void(TcxUpdateControlInfo*)>();
  auto* Detachable = dynamic_cast<IcxLookupGridDataController*>(FDataController.get());
  if (FDataControllerKeeper && Detachable) {
    Detachable->DetachGrid();
    *FDataControllerKeeper = std::move(FDataController);
    return;
  }
  FDataController.reset();
}

void TcxCustomLookupGrid::ColumnAdded(TcxLookupGridColumn* AColumn) {
  if (FDataController) FDataController->AddItem(AColumn);
}

void TcxCustomLookupGrid::ColumnRemoved(TcxLookupGridColumn* AColumn) {
  if (FDataController) FDataController->RemoveItem(AColumn);
  if (FFocusedColumn == AColumn) FFocusedColumn = nullptr;
}

// ---- Changes and layout

void TcxCustomLookupGrid::BeginUpdate() { ++FLockCount; }

void TcxCustomLookupGrid::EndUpdate() {
  if (FLockCount > 0) --FLockCount;
  ApplyPendingChanges();
}

void TcxCustomLookupGrid::Change(int AChanges) {
  FChanges |= AChanges;
  if (FViewInfo) FViewInfo->InvalidateRowHeight();
  ApplyPendingChanges();
}

void TcxCustomLookupGrid::ApplyPendingChanges() {
  if (FLockCount > 0 || FDestroyingGrid) return;
  if ((FChanges & 7) != 0) {
    FChanges = 0;
    LayoutChanged();
  }
  FChanges = 0;
}

void TcxCustomLookupGrid::LayoutChanged() {
  // Layout work waits for the end of an update.
  if (FLockCount > 0 || FDestroyingGrid) {
    FChanges |= lgcLayout;
    return;
  }
  ApplyTopRowIndex(FTopRowIndex, true);
  UpdateView();
}

void TcxCustomLookupGrid::UpdateView() {
  if (!HandleAllocated() || !FViewInfo) return;
  FViewInfo->Recalculate();
  Invalidate();
  RecalcScrollBars();
}

void TcxCustomLookupGrid::Loaded() {
  TcxControl::Loaded();
  Change(lgcLayout);
}

int TcxCustomLookupGrid::GetBorderSize() { return IsPopupMode() ? 0 : GetPainter()->BorderWidth(); }

void TcxCustomLookupGrid::AttachScrollBarControls() {
  TcxControl::AttachScrollBarControls();
  LayoutChanged();
}

void TcxCustomLookupGrid::HandleLookAndFeelChange(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) {
  TcxControl::HandleLookAndFeelChange(Sender, AChangedValues);
  if (FPainter) FPainter->SetLookAndFeelPainter(GetLookAndFeelPainterClass());
  Change(lgcLayout);
}

void TcxCustomLookupGrid::HandleColorChange() {
  LayoutChanged();
  TcxControl::HandleColorChange();
}

void TcxCustomLookupGrid::HandleBoundsChange() {
  LayoutChanged();
  TcxControl::HandleBoundsChange();
}

void TcxCustomLookupGrid::HandleFontChange() {
  TcxControl::HandleFontChange();
  if (FViewInfo) FViewInfo->InvalidateRowHeight();
  LayoutChanged();
}

void TcxCustomLookupGrid::DoFocusChanged() {
  InvalidateFocusedRow();
  TcxControl::DoFocusChanged();
}

void TcxCustomLookupGrid::ResetMouseState() {
  TcxControl::ResetMouseState();
  SetAutoScrollDirection(0);
  FPressedInRows = false;
}

void TcxCustomLookupGrid::SetPopupMode(bool Value) {
  if (Value == FPopupMode) return;
  FPopupMode = Value;
  Change(lgcLayout);
}

void TcxCustomLookupGrid::Paint() {
  if (FPainter) FPainter->PaintBorder();
  TcxControl::Paint();
  if (FPainter) FPainter->PaintContent();
}

// ---- Data controller notices

void TcxCustomLookupGrid::DataControllerNotification(TcxUpdateControlInfo* AInfo) {
  if (FDestroyingGrid || !AInfo) return;
  if (AInfo->InheritsFrom(TcxDataChangedInfo::StaticClass())) {
    DataChanged();
  } else if (AInfo->InheritsFrom(TcxLayoutChangedInfo::StaticClass())) {
    ControllerLayoutChanged();
  } else if (auto* F = dynamic_cast<TcxFocusedRowChangedInfo*>(AInfo)) {
    FocusedRowChanged(F->PrevFocusedRowIndex, F->FocusedRowIndex);
  } else if (auto* S = dynamic_cast<TcxSelectionChangedInfo*>(AInfo)) {
    SelectionChanged(S);
  }
}

void TcxCustomLookupGrid::DataChanged() { LayoutChanged(); }

void TcxCustomLookupGrid::FocusedRowChanged(int APrevRowIndex, int AFocusedRowIndex) {
  if (FLockCount > 0) {
    FChanges |= lgcLayout;
    return;
  }
  if (IsRowVisible(AFocusedRowIndex)) {
    InvalidateRow(APrevRowIndex, true);
    InvalidateRow(AFocusedRowIndex, true);
  } else {
    LayoutChanged();
    MakeFocusedRowVisible();
  }
}

void TcxCustomLookupGrid::SelectionChanged(TcxSelectionChangedInfo* AInfo) {
  if (!AInfo || AInfo->GetCount() == 0) {
    LayoutChanged();
    return;
  }
  for (int I = 0; I < AInfo->GetCount(); ++I) InvalidateRow(AInfo->GetRowIndex(I), true);
}

void TcxCustomLookupGrid::InvalidateRow(int ARowIndex, bool ARecalculate) {
  if (!FViewInfo) return;
  TcxLookupGridRowViewInfo* Row = FViewInfo->FindRow(ARowIndex);
  if (!Row) return;
  if (ARecalculate) FViewInfo->RecalculateRow(Row);
  if (HandleAllocated()) InvalidateArea(Row->Bounds, false);
}

void TcxCustomLookupGrid::InvalidateFocusedRow() { InvalidateRow(FocusedRowIndex(), false); }

void TcxCustomLookupGrid::SetFocusedRowSelected(bool ASelected) {
  if (FDataController) FDataController->SetFocusedSelected(ASelected);
}

// ---- Rows, focus and the top row

int TcxCustomLookupGrid::RowCount() const { return FDataController ? FDataController->GetRowCount() : 0; }

int TcxCustomLookupGrid::VisibleRowCount() const { return FViewInfo ? FViewInfo->VisibleRowCount : 0; }

int TcxCustomLookupGrid::FocusedRowIndex() const {
  return FDataController ? FDataController->GetFocusedRowIndex() : -1;
}

void TcxCustomLookupGrid::SetFocusedRowIndex(int Value) {
  if (FDataController) FDataController->FocusRow(Value);
}

void TcxCustomLookupGrid::SetFocusedColumn(TcxLookupGridColumn* Value) {
  if (FOptions->RowSelect()) Value = nullptr;
  if (Value == FFocusedColumn) return;
  FFocusedColumn = Value;
  Change(lgcLayout);
}

int TcxCustomLookupGrid::CheckTopRowIndex(int AValue) {
  const int Count = RowCount();
  if (IsGridMode()) {
    const int Visible = VisibleRowCount();
    if (AValue < 0) {
      if (!FDataController->IsBOF()) FDataController->Scroll(AValue);
      AValue = 0;
    } else if (AValue > Count - Visible && AValue < Count) {
      if (!FDataController->IsEOF()) FDataController->Scroll(AValue - (Count - Visible));
      AValue = Count - Visible;
    } else if (AValue >= Count) {
      if (!FDataController->IsEOF()) FDataController->Scroll(AValue - Count + 1);
      AValue = Count - 1;
    }
  }
  AValue = std::min(AValue, Count - 1);
  return std::max(AValue, 0);
}

void TcxCustomLookupGrid::SetTopRowIndex(int Value) {
  Value = CheckTopRowIndex(Value);
  if (Value == FTopRowIndex) return;
  ApplyTopRowIndex(Value, false);
}

void TcxCustomLookupGrid::ApplyTopRowIndex(int AValue, bool ARecalcOnly) {
  if (!FViewInfo) return;
  if (!HandleAllocated()) {
    FTopRowIndex = std::max(0, std::min(AValue, RowCount() - 1));
    return;
  }
  const int Fitted = FViewInfo->FitTopRowIndex(AValue);
  if (Fitted == FTopRowIndex) {
    FViewInfo->Recalculate();
    if (!ARecalcOnly) {
      Invalidate();
      RecalcScrollBars();
    }
    return;
  }
  FTopRowIndex = Fitted;
  UpdateView();
}

void TcxCustomLookupGrid::ScrollPageDown() {
  const int Visible = VisibleRowCount();
  SetTopRowIndex(Visible < 2 ? FTopRowIndex + 1 : FTopRowIndex + Visible - 1);
}

void TcxCustomLookupGrid::ScrollPageUp() {
  const int Visible = VisibleRowCount();
  SetTopRowIndex(Visible < 2 ? FTopRowIndex - 1 : FTopRowIndex - Visible + 1);
}

void TcxCustomLookupGrid::MakeRowVisible(int ARowIndex) {
  const int Visible = VisibleRowCount();
  if (Visible <= 0 || ARowIndex < 0) return;
  if (ARowIndex < FTopRowIndex)
    SetTopRowIndex(ARowIndex);
  else if (ARowIndex > FTopRowIndex + Visible - 1)
    SetTopRowIndex(ARowIndex - Visible + 1);
}

void TcxCustomLookupGrid::MakeFocusedRowVisible() { MakeRowVisible(FocusedRowIndex()); }

bool TcxCustomLookupGrid::IsRowVisible(int ARowIndex) {
  const int Visible = VisibleRowCount();
  return Visible > 0 && ARowIndex >= FTopRowIndex && ARowIndex <= FTopRowIndex + Visible - 1;
}

int TcxCustomLookupGrid::ExtraScrollRowBefore() { return IsGridMode() && !FDataController->IsBOF() ? 1 : 0; }

int TcxCustomLookupGrid::ExtraScrollRowAfter() { return IsGridMode() && !FDataController->IsEOF() ? 1 : 0; }

void TcxCustomLookupGrid::FillScrollBarInfo() {
  const int Before = ExtraScrollRowBefore();
  SetScrollBarInfo(sbHorizontal, 0, -1, 1, 1, 0, false, true);
  SetScrollBarInfo(sbVertical, 0, Before + RowCount() - 1 + ExtraScrollRowAfter(), 1, VisibleRowCount(),
                   Before + FTopRowIndex, true, true);
}

void TcxCustomLookupGrid::HandleScroll(TScrollBarKind AKind, TScrollCode ACode, int& APosition) {
  if (AKind != sbVertical) return;
  TcxObjectLinkScope Link(this);
  switch (ACode) {
    case scLineUp: SetTopRowIndex(FTopRowIndex - 1); break;
    case scLineDown: SetTopRowIndex(FTopRowIndex + 1); break;
    case scPageUp: ScrollPageUp(); break;
    case scPageDown: ScrollPageDown(); break;
    case scPosition:
      if (IsGridMode()) SetTopRowIndex(APosition - ExtraScrollRowBefore());
      break;
    case scTrack:
      if (!IsGridMode()) SetTopRowIndex(APosition);
      break;
    default: break;
  }
  if (Link.Alive()) APosition = ExtraScrollRowBefore() + FTopRowIndex;
}

int TcxCustomLookupGrid::GetHeightForRows(int ARowCount) {
  // The header band, the rows with their bottom lines, and the border outside popup mode.
  TcxLookupGridViewInfo* VI = FViewInfo.get();
  if (!VI) return 0;
  const int Border = IsPopupMode() ? 0 : GetPainter()->BorderWidth();
  const int Header = FOptions->ShowHeader() && FColumns->Count() > 0 ? VI->GetHeaderHeight() : 0;
  int Row = VI->GetRowHeight();
  if (FOptions->GridLines() == glBoth || FOptions->GridLines() == glHorizontal) Row += VI->GetGridLineWidth();
  return Header + std::max(ARowCount, 0) * Row + 2 * Border;
}

int TcxCustomLookupGrid::SnapHeightToRows(int AHeight) {
  const int One = GetHeightForRows(1);
  const int Step = GetHeightForRows(2) - One;
  if (Step <= 0 || AHeight <= One) return One;
  return GetHeightForRows(1 + (AHeight - One) / Step);
}

// ---- Hit test, keys and mouse

TcxLookupGridHitInfo TcxCustomLookupGrid::HitTest(const TPoint& P) {
  TcxLookupGridHitInfo Result;
  if (!FViewInfo || !RectContainsPoint(GetClientBounds(), P)) return Result;
  TcxLookupGridViewInfo* VI = FViewInfo.get();
  if (RectContainsPoint(VI->HeadersRect, P)) {
    for (size_t I = 0; I < VI->Headers.size(); ++I)
      if (RectContainsPoint(VI->Headers[I]->Bounds, P)) {
        Result.Kind = lghtHeader;
        Result.ColumnIndex = int(I);
        return Result;
      }
    return Result;
  }
  if (!RectContainsPoint(VI->RowsRect, P)) return Result;
  for (const auto& Row : VI->Rows) {
    if (!RectContainsPoint(Row->Bounds, P)) continue;
    Result.RowIndex = Row->RowIndex;
    for (const auto& Cell : Row->Cells)
      if (P.x >= Cell->Bounds.left && P.x < Cell->Bounds.right) {
        Result.ColumnIndex = Cell->ColumnIndex;
        Result.Kind = lghtRow;
        break;
      }
    break;
  }
  return Result;
}

bool TcxCustomLookupGrid::IsPointOverRow(const TPoint& P) { return HitTest(P).RowIndex != -1; }

TPoint TcxCustomLookupGrid::SharedCursorPos() { return LookupGridCursorPos; }
void TcxCustomLookupGrid::SetSharedCursorPos(const TPoint& P) { LookupGridCursorPos = P; }
void TcxCustomLookupGrid::RememberCursorPos() { LookupGridCursorPos = LookupGridScreenCursor(); }

void TcxCustomLookupGrid::MoveFocusByOneRow(bool ADown) {
  if (!FDataController) return;
  int Row = FocusedRowIndex();
  if (IsGridMode()) {
    if (ADown && Row == RowCount() - 1 && !FDataController->IsEOF()) {
      FDataController->Scroll(1);
      if (!FDataController->IsEOF()) --Row;
    } else if (!ADown && Row == 0 && !FDataController->IsBOF()) {
      FDataController->Scroll(-1);
      if (!FDataController->IsBOF()) ++Row;
    }
  }
  Row += ADown ? 1 : -1;
  Row = std::max(0, std::min(Row, RowCount() - 1));
  if (RowCount() == 0) return;
  TcxObjectLinkScope Link(this);
  SetFocusedRowIndex(Row);
  if (Link.Alive()) SetFocusedRowSelected(true);
}

void TcxCustomLookupGrid::FocusPageDown() {
  MakeFocusedRowVisible();
  if (FocusedRowIndex() == FTopRowIndex + VisibleRowCount() - 1) ScrollPageDown();
  if (RowCount() > 0) SetFocusedRowIndex(std::min(FTopRowIndex + VisibleRowCount() - 1, RowCount() - 1));
}

void TcxCustomLookupGrid::FocusPageUp() {
  MakeFocusedRowVisible();
  if (FocusedRowIndex() == FTopRowIndex) ScrollPageUp();
  if (RowCount() > 0) SetFocusedRowIndex(FTopRowIndex);
}

void TcxCustomLookupGrid::FocusColumnByIndex(int AIndex) {
  const int Count = FColumns->Count();
  if (Count == 0) return;
  AIndex = std::max(0, std::min(AIndex, Count - 1));
  if (!FFocusedColumn || FFocusedColumn->Index() != AIndex) SetFocusedColumn(FColumns->Items(AIndex));
  MakeFocusedRowVisible();
}

void TcxCustomLookupGrid::KeyDown(uint16_t& Key, TShiftState Shift) {
  TcxObjectLinkScope Link(this);
  TcxControl::KeyDown(Key, Shift);
  if (!Link.Alive() || !FDataController) return;
  const bool Ctrl = Shift.Contains(ssCtrl);
  const int FocusedColumnIndex = FFocusedColumn ? FFocusedColumn->Index() : -1;
  switch (Key) {
    case VK_RETURN: DoCloseUp(FocusedRowIndex() != -1); break;
    case VK_PRIOR: FocusPageUp(); break;
    case VK_NEXT: FocusPageDown(); break;
    case VK_END:
      if (Ctrl || FOptions->RowSelect())
        FDataController->GotoLast();
      else
        FocusColumnByIndex(FColumns->Count() - 1);
      break;
    case VK_HOME:
      if (Ctrl || FOptions->RowSelect())
        FDataController->GotoFirst();
      else
        FocusColumnByIndex(0);
      break;
    case VK_LEFT: FocusColumnByIndex(FocusedColumnIndex - 1); break;
    case VK_RIGHT: FocusColumnByIndex(FocusedColumnIndex + 1); break;
    case VK_UP: MoveFocusByOneRow(false); break;
    case VK_DOWN: MoveFocusByOneRow(true); break;
    default: break;
  }
}

void TcxCustomLookupGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxControl::MouseDown(Button, Shift, X, Y);
  if (!Link.Alive()) return;
  const TcxLookupGridHitInfo Hit = HitTest(TPoint{X, Y});
  if (Hit.Kind == lghtHeader) {
    HeaderMouseDown(Hit.ColumnIndex, Shift);
  } else if (Hit.Kind == lghtRow) {
    RowMouseDown(Hit.RowIndex, Hit.ColumnIndex, Shift);
    if (Link.Alive()) FPressedInRows = true;
  }
}

void TcxCustomLookupGrid::RowMouseDown(int ARowIndex, int AColumnIndex, TShiftState) {
  TcxObjectLinkScope Link(this);
  if (ARowIndex != -1) SetFocusedRowIndex(ARowIndex);
  if (Link.Alive() && AColumnIndex != -1) FocusColumnByIndex(AColumnIndex);
}

void TcxCustomLookupGrid::HeaderMouseDown(int AColumnIndex, TShiftState AShift) {
  if (!FOptions->ColumnSorting() || AColumnIndex < 0 || AColumnIndex >= FColumns->Count()) return;
  TcxLookupGridColumn* Column = FColumns->Items(AColumnIndex);
  if (!Column->Sorting()) return;
  // Sorting runs the controller's sorting and comparison hooks, which may free the grid.
  std::unique_ptr<TcxCustomDataController> Keeper;
  std::unique_ptr<TcxCustomDataController>* const PreviousKeeper = FDataControllerKeeper;
  FDataControllerKeeper = &Keeper;
  TcxObjectLinkScope Link(this);
  struct TKeeperReset {
    TcxObjectLinkScope& Link;
    TcxCustomLookupGrid* Grid;
    std::unique_ptr<TcxCustomDataController>* Previous;
    ~TKeeperReset() {
      if (Link.Alive()) Grid->FDataControllerKeeper = Previous;
    }
  } KeeperReset{Link, this, PreviousKeeper};
  BeginUpdate();
  try {
    if (AShift.Contains(ssCtrl)) {
      Column->SetSortOrder(soNone);
    } else {
      const TcxDataSortOrder Old = Column->SortOrder();
      if (!AShift.Contains(ssShift)) FDataController->ClearSorting(true);
      if (Link.Alive()) Column->SetSortOrder(Old == soAscending ? soDescending : soAscending);
    }
  } catch (...) {
    if (Link.Alive()) {
      EndUpdate();
      MakeFocusedRowVisible();
    }
    throw;
  }
  if (!Link.Alive()) return;
  EndUpdate();
  if (Link.Alive()) MakeFocusedRowVisible();
}

void TcxCustomLookupGrid::MouseMove(TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxControl::MouseMove(Shift, X, Y);
  if (!Link.Alive()) return;
  const TPoint Cursor = LookupGridScreenCursor();
  if (Cursor.x == LookupGridCursorPos.x && Cursor.y == LookupGridCursorPos.y) return;
  LookupGridCursorPos = Cursor;
  if (!MouseCapture() && !IsPopupMode()) return;
  if (FPressedInRows && MouseCapture() && FViewInfo &&
      (Y < FViewInfo->VisibleRowsRect.top || Y >= FViewInfo->VisibleRowsRect.bottom)) {
    SetAutoScrollDirection(Y < FViewInfo->VisibleRowsRect.top ? 1 : 2);
    return;
  }
  SetAutoScrollDirection(0);
  const TcxLookupGridHitInfo Hit = HitTest(TPoint{X, Y});
  if (Hit.Kind != lghtRow) return;
  SetFocusedRowIndex(Hit.RowIndex);
  if (Link.Alive()) SetFocusedRowSelected(true);
}

void TcxCustomLookupGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  // The inherited handling ends the mouse action, which resets the mouse state.
  const bool Pressed = FPressedInRows;
  TcxControl::MouseUp(Button, Shift, X, Y);
  if (!Link.Alive()) return;
  SetAutoScrollDirection(0);
  FPressedInRows = false;
  if (Pressed) DoCloseUp(HitTest(TPoint{X, Y}).Kind == lghtRow);
}

void TcxCustomLookupGrid::WndProc(TMessage& Message) {
  TcxObjectLinkScope Link(this);
  // The release of a button gives the capture up before MouseUp runs: that is no capture loss.
  const bool Release = Message.Msg == WM_LBUTTONUP || Message.Msg == WM_RBUTTONUP || Message.Msg == WM_MBUTTONUP;
  const bool WasReleasing = FReleasingButton;
  if (Release) FReleasingButton = true;
  try {
    TcxControl::WndProc(Message);
  } catch (...) {
    if (Link.Alive()) FReleasingButton = WasReleasing;
    throw;
  }
  if (!Link.Alive()) return;
  FReleasingButton = WasReleasing;
  if (Message.Msg == WM_CAPTURECHANGED && !FReleasingButton && HandleAllocated() &&
      HWND(Message.LParam) != Handle() && (FPressedInRows || FAutoScrollDirection != 0))
    ResetMouseState();
}

void TcxCustomLookupGrid::DoCloseUp(bool AAccept) { OnCloseUpNotify(this, AAccept); }

// ---- Auto-scroll

void TcxCustomLookupGrid::SetAutoScrollDirection(int ADirection) {
  if (ADirection == FAutoScrollDirection) return;
  FAutoScrollTimer.reset();
  FAutoScrollDirection = ADirection;
  if (ADirection == 0) return;
  FAutoScrollTimer = std::make_unique<TcxTimer>(nullptr);
  FAutoScrollTimer->SetInterval(50);
  FAutoScrollTimer->SetOnTimer(TNotifyEvent(this, &TcxCustomLookupGrid::AutoScrollTimerTick));
}

void TcxCustomLookupGrid::AutoScrollTimerTick(TObject*) {
  if (!FViewInfo || RowCount() == 0) return;
  const TPoint P = HandleAllocated() ? ScreenToClient(LookupGridScreenCursor()) : TPoint{0, 0};
  int Row;
  if (P.y < FViewInfo->VisibleRowsRect.top)
    Row = FTopRowIndex - 1;
  else if (P.y >= FViewInfo->VisibleRowsRect.bottom)
    Row = FTopRowIndex + VisibleRowCount() + 1;
  else
    return;
  Row = std::max(0, std::min(Row, RowCount() - 1));
  TcxObjectLinkScope Link(this);
  SetFocusedRowIndex(Row);
  if (!Link.Alive()) return;
  MakeFocusedRowVisible();
  if (Link.Alive()) SetFocusedRowSelected(false);
}

// ---- TcxLookupGrid ----------------------------------------------------------------------------------------

void TcxLookupGrid::PublishProperties(TPublisher<TcxLookupGrid>& P) {
  using T = TcxLookupGrid;
  P.Property("Options", &T::Options, &T::SetOptions);
}
