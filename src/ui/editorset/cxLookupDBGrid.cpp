// The lookup grid over a data set.

#include "ui/editorset/cxLookupDBGrid.h"

#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "ui/editors/cxDBEditRepository.h"
#include "ui/foundation/cxGraphics.h"
#include "ui/foundation/cxLookAndFeelPainters.h"

// ---- Data controller --------------------------------------------------------------------------------------------

TcxLookupGridDBDataController::TcxLookupGridDBDataController(TComponent* AOwner)
    : TcxDBDataController(AOwner), FGrid(dynamic_cast<TcxCustomLookupGrid*>(AOwner)) {
  ModeSettings()->SetSyncMode(false);
  ModeSettings()->SetInsertSynchronized(false);
}

bool TcxLookupGridDBDataController::IsDestroying() const { return !FGrid || TcxDBDataController::IsDestroying(); }

bool TcxLookupGridDBDataController::IsLoading() const { return FGrid && TcxDBDataController::IsLoading(); }

TObject* TcxLookupGridDBDataController::GetItem(Integer AIndex) const {
  if (FGrid && FGrid->Columns() && AIndex >= 0 && AIndex < FGrid->Columns()->Count())
    return FGrid->Columns()->Items(AIndex);
  return TcxDBDataController::GetItem(AIndex);
}

// ---- Columns ----------------------------------------------------------------------------------------------------

bool TcxLookupDBGridDefaultValuesProvider::IsDisplayFormatDefined(bool) {
  auto* Column = dynamic_cast<TcxLookupGridColumn*>(GetOwner());
  TcxCustomLookupGrid* Grid = Column ? Column->Grid() : nullptr;
  if (!Grid || !Grid->DataController()) return false;
  const int Index = Column->Index();
  return Index >= 0 && Index < Grid->DataController()->GetItemCount() &&
         Grid->DataController()->GetItemTextStored(Index);
}

namespace {
TcxDBDataController* LookupDBColumnController(const TcxLookupGridColumn* AColumn) {
  TcxCustomLookupGrid* Grid = AColumn->Grid();
  auto* DC = Grid ? dynamic_cast<TcxDBDataController*>(Grid->DataController()) : nullptr;
  if (!DC || AColumn->Index() < 0 || AColumn->Index() >= DC->GetItemCount()) return nullptr;
  return DC;
}
}  // namespace

void TcxLookupDBGridColumn::PublishProperties(TPublisher<TcxLookupDBGridColumn>& P) {
  using T = TcxLookupDBGridColumn;
  P.Property("FieldName", &T::FieldName, &T::SetFieldName);
}

TcxLookupDBGridColumn::TcxLookupDBGridColumn(TCollection* ACollection)
    : TcxLookupGridColumn(ACollection), FDBProvider(std::make_unique<TcxLookupDBGridDefaultValuesProvider>(this)) {}

TcxLookupDBGridColumn::~TcxLookupDBGridColumn() = default;

String TcxLookupDBGridColumn::FieldName() const {
  TcxDBDataController* DC = LookupDBColumnController(this);
  return DC ? DC->GetItemFieldName(Index()) : String();
}

void TcxLookupDBGridColumn::SetFieldName(const String& Value) {
  TcxDBDataController* DC = LookupDBColumnController(this);
  if (!DC || DC->GetItemFieldName(Index()) == Value) return;
  DC->SetItemFieldName(Index(), Value);
  BindField();
}

TField* TcxLookupDBGridColumn::GetField() const {
  TcxDBDataController* DC = LookupDBColumnController(this);
  return DC ? DC->GetItemDataSetField(Index()) : nullptr;
}

void TcxLookupDBGridColumn::BindField() { FDBProvider->SetField(GetField()); }

TClass TcxLookupDBGridColumn::GetDefaultValuesProviderClass() {
  return TcxLookupDBGridDefaultValuesProvider::StaticClass();
}

String TcxLookupDBGridColumn::GetDefaultCaption() const {
  TField* F = GetField();
  return F ? F->DisplayName() : FieldName();
}

TcxEditRepositoryItem* TcxLookupDBGridColumn::GetDefaultRepositoryItem() {
  TField* F = GetField();
  TcxEditRepositoryItem* Item = F ? GetDefaultEditDBRepositoryItems()->GetItemForField(F) : nullptr;
  return Item ? Item : TcxLookupGridColumn::GetDefaultRepositoryItem();
}

int TcxLookupDBGridColumn::GetDefaultWidth() const {
  TField* F = GetField();
  TcxCustomLookupGrid* Grid = this->Grid();
  int W = 64;
  if (F && Grid) {
    TFont* Font = const_cast<TcxLookupDBGridColumn*>(this)->GetFont();
    W = (Font ? GetFontTextWidth(*Font, "0") : 0) * F->DisplayWidth() + 4;
    if (Grid->Options()->ShowHeader() && Grid->ViewInfo()) {
      TcxLookupGridViewInfo* VI = Grid->ViewInfo();
      TFont* HeaderFont = VI->GetHeaderFont();
      const int Text = HeaderFont ? GetFontTextWidth(*HeaderFont, Caption()) : 0;
      const TcxLookAndFeelPainterClass Painter = VI->LookAndFeelPainter();
      W = std::max(W, Painter ? Painter->HeaderWidthForText(Text) : Text + 4);
    }
  }
  return std::max(W, MinWidth());
}

void TcxLookupDBGridColumn::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxLookupDBGridColumn*>(Source)) SetFieldName(S->FieldName());
  TcxLookupGridColumn::Assign(Source);
}

TcxLookupDBGridColumn* TcxLookupDBGridColumns::ColumnByFieldName(const String& AFieldName) const {
  for (int I = 0; I < Count(); ++I)
    if (AnsiCompareText(Items(I)->FieldName(), AFieldName) == 0) return Items(I);
  return nullptr;
}

// ---- Grid -------------------------------------------------------------------------------------------------------

TcxCustomLookupDBGrid::TcxCustomLookupDBGrid(TComponent* AOwner) : TcxCustomLookupGrid(AOwner) {
  ReplaceColumnsAndDataController(std::make_unique<TcxLookupDBGridColumns>(this, GetColumnClass()));
}

TClass TcxCustomLookupDBGrid::GetColumnClass() { return TcxLookupDBGridColumn::StaticClass(); }
TClass TcxCustomLookupDBGrid::GetColumnsClass() { return TcxLookupDBGridColumns::StaticClass(); }
TClass TcxCustomLookupDBGrid::GetDataControllerClass() { return TcxLookupGridDBDataController::StaticClass(); }

TDataSource* TcxCustomLookupDBGrid::DataSource() const {
  return DBDataController() ? DBDataController()->DataSource() : nullptr;
}

void TcxCustomLookupDBGrid::SetDataSource(TDataSource* Value) {
  if (DBDataController()) DBDataController()->SetDataSource(Value);
}

String TcxCustomLookupDBGrid::KeyFieldNames() const {
  return DBDataController() ? DBDataController()->KeyFieldNames() : String();
}

void TcxCustomLookupDBGrid::SetKeyFieldNames(const String& Value) {
  if (DBDataController()) DBDataController()->SetKeyFieldNames(Value);
}

void TcxCustomLookupDBGrid::SetListFieldNames(const String& AText) {
  Columns()->Clear();
  std::vector<String> Names;
  size_t Pos = 0;
  while (Pos < AText.size()) Names.push_back(ExtractFieldName(AText, Pos));
  CreateColumnsForFields(Names);
}

void TcxCustomLookupDBGrid::CreateColumnsForFields(const std::vector<String>& AFieldNames) {
  BeginUpdate();
  try {
    for (const String& Name : AFieldNames) Columns()->Add()->SetFieldName(Name);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

bool TcxCustomLookupDBGrid::ScrollsByRecNo() const {
  return IsGridMode() && DBDataController() && DBDataController()->IsDataSetSequenced();
}

void TcxCustomLookupDBGrid::FillScrollBarInfo() {
  if (!ScrollsByRecNo()) {
    TcxCustomLookupGrid::FillScrollBarInfo();
    return;
  }
  TcxLookupGridDBDataController* DC = DBDataController();
  const int Visible = VisibleRowCount();
  SetScrollBarInfo(sbHorizontal, 0, -1, 1, 1, 0, false, true);
  SetScrollBarInfo(sbVertical, 0, DC->GetDataSetRecordCount() + Visible - 2, 1, Visible, DC->GetDataSetRecNo() - 1,
                   true, true);
}

void TcxCustomLookupDBGrid::HandleScroll(TScrollBarKind AKind, TScrollCode ACode, int& APosition) {
  if (AKind != sbVertical || !ScrollsByRecNo()) {
    TcxCustomLookupGrid::HandleScroll(AKind, ACode, APosition);
    return;
  }
  TcxObjectLinkScope Link(this);
  switch (ACode) {
    case scLineUp: MoveFocusByOneRow(false); break;
    case scLineDown: MoveFocusByOneRow(true); break;
    case scPageUp: FocusPageUp(); break;
    case scPageDown: FocusPageDown(); break;
    case scPosition: DBDataController()->SetDataSetRecNo(APosition + 1); break;
    default: break;  // thumb tracking waits for the release
  }
  if (Link.Alive() && DBDataController()) APosition = DBDataController()->GetDataSetRecNo() - 1;
}

void TcxCustomLookupDBGrid::DataChanged() {
  for (int I = 0; I < Columns()->Count(); ++I) Columns()->Items(I)->BindField();
  TcxCustomLookupGrid::DataChanged();
}

void TcxLookupDBGrid::PublishProperties(TPublisher<TcxLookupDBGrid>& P) {
  using T = TcxLookupDBGrid;
  P.Property("Columns", &T::Columns, &T::SetColumns);
  P.Property("Options", &T::Options, &T::SetOptions);
  P.Property("DataSource", &T::DataSource, &T::SetDataSource);
  P.Property("KeyFieldNames", &T::KeyFieldNames, &T::SetKeyFieldNames);
}
