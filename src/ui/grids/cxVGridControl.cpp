// The vertical grid control: its option objects, its styles and the grid itself (rows, focus,
// layout storage, class queries and the overrides of the editing frame), and the unit's start
// and end (class registration and the drag cursors).

#include <algorithm>
#include <cstdint>

#include "platform/gdi/Resources.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "ui/grids/cxVGridController.h"
#include "ui/grids/cxVGridInternal.h"

using namespace bx_ui_grids::vgrid;

// ---- Options view -----------------------------------------------------------------------------------------------

void TcxvgOptionsView::PublishProperties(TPublisher<TcxvgOptionsView>& P) {
  using T = TcxvgOptionsView;
  P.Property("AutoScaleBands", &T::AutoScaleBands, &T::SetAutoScaleBands).Default(true);
  P.Property("BandsInterval", &T::BandsInterval, &T::SetBandsInterval).Default(2);
  P.Property("CategoryExplorerStyle", &T::CategoryExplorerStyle, &T::SetCategoryExplorerStyle).Default(false);
  P.Property("PaintStyle", &T::PaintStyle, &T::SetPaintStyle).Default(psdotNet);
  P.Property("GridLineColor", &T::GridLineColor, &T::SetGridLineColor);
  P.Property("RowHeaderMinWidth", &T::RowHeaderMinWidth, &T::SetRowHeaderMinWidth).Default(24);
  P.Property("RowHeaderWidth", &T::RowHeaderWidth, &T::SetRowHeaderWidth).Default(100);
  P.Property("RowHeight", &T::RowHeight, &T::SetRowHeight).Default(-1);
  P.Property("ShowButtons", &T::ShowButtons, &T::SetShowButtons).Default(true);
  P.Property("ShowEmptyRowImage", &T::ShowEmptyRowImage, &T::SetShowEmptyRowImage).Default(false);
  P.Property("ShowHeaders", &T::ShowHeaders, &T::SetShowHeaders).Default(true);
  P.Property("GridLines", &T::GridLines, &T::SetGridLines).Default(vglBoth);
  P.Property("ValueWidth", &T::ValueWidth, &T::SetValueWidth).Default(100);
  P.Property("ValueMinWidth", &T::ValueMinWidth, &T::SetValueMinWidth).Default(40);
}

TcxCustomVerticalGrid* TcxvgOptionsView::Grid() const { return dynamic_cast<TcxCustomVerticalGrid*>(GetOwner()); }

void TcxvgOptionsView::Changed() {
  if (TcxCustomVerticalGrid* G = Grid()) G->ViewChanged();
}

#define BX_VG_VIEW_WRITER(Type, Name)        \
  void TcxvgOptionsView::Set##Name(Type Value) { \
    if (F##Name == Value) return;            \
    F##Name = Value;                         \
    Changed();                               \
  }
BX_VG_VIEW_WRITER(bool, CategoryExplorerStyle)
BX_VG_VIEW_WRITER(bool, ShowButtons)
BX_VG_VIEW_WRITER(bool, ShowEmptyRowImage)
BX_VG_VIEW_WRITER(bool, ShowHeaders)
BX_VG_VIEW_WRITER(TcxvgGridLines, GridLines)
#undef BX_VG_VIEW_WRITER

void TcxvgOptionsView::SetAutoScaleBands(bool Value) {
  if (FAutoScaleBands == Value) return;
  FAutoScaleBands = Value;
  if (Value)
    if (TcxCustomVerticalGrid* G = Grid()) G->SetLeftVisibleRecord(0);
  Changed();
}

void TcxvgOptionsView::SetBandsInterval(int Value) {
  Value = std::max(Value, 0);
  if (FBandsInterval == Value) return;
  FBandsInterval = Value;
  Changed();
}

void TcxvgOptionsView::SetPaintStyle(TcxvgPaintStyle Value) {
  if (FPaintStyle == Value) return;
  FPaintStyle = Value;
  TcxCustomVerticalGrid* G = Grid();
  if (G) {
    if (!G->OptionsBehavior()->AlwaysShowEditorAssigned()) G->OptionsBehavior()->ApplyPaintStyleDefault();
    G->RecreateViewInfo();
    if (G->VGController()) G->VGController()->ResetScrolling();
  }
  SetRowHeaderWidth(FRowHeaderWidth);
  Changed();
}

TColor TcxvgOptionsView::GridLineColor() const {
  if (FGridLineColorAssigned) return FGridLineColor;
  return FPaintStyle == psdotNet ? clBtnFace : clBtnShadow;
}

void TcxvgOptionsView::SetGridLineColor(TColor Value) {
  if (FGridLineColorAssigned && FGridLineColor == Value) return;
  FGridLineColor = Value;
  FGridLineColorAssigned = true;
  Changed();
}

void TcxvgOptionsView::SetRowHeaderMinWidth(int Value) {
  Value = std::max(Value, 0);
  if (FRowHeaderMinWidth == Value) return;
  FRowHeaderMinWidth = Value;
  SetRowHeaderWidth(FRowHeaderWidth);
  Changed();
}

void TcxvgOptionsView::SetRowHeaderWidth(int Value) {
  TcxCustomVerticalGrid* G = Grid();
  if (G && G->VGViewInfo()) {
    TcxvgCustomViewInfo* VI = G->VGViewInfo();
    Value = std::max(Value, VI->GetMinHeaderWidth());
    if (!G->IsLoading()) Value = VI->ValidateHeaderWidth(Value);
  }
  Value = std::max(Value, FRowHeaderMinWidth);
  if (Value == FRowHeaderWidth) return;
  FRowHeaderWidth = Value;
  Changed();
}

void TcxvgOptionsView::SetRowHeight(int Value) {
  Value = std::max(Value, -1);
  if (FRowHeight == Value) return;
  FRowHeight = Value;
  Changed();
}

void TcxvgOptionsView::SetValueWidth(int Value) {
  Value = std::max(Value, FValueMinWidth);
  if (FValueWidth == Value) return;
  FValueWidth = Value;
  Changed();
}

void TcxvgOptionsView::SetValueMinWidth(int Value) {
  Value = std::max(Value, 20);
  if (FValueMinWidth == Value) return;
  FValueMinWidth = Value;
  SetValueWidth(FValueWidth);
  Changed();
}

void TcxvgOptionsView::RestoreDefaults() {
  FGridLineColorAssigned = false;
  FRowHeight = -1;
  FBandsInterval = 2;
  Changed();
}

void TcxvgOptionsView::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxvgOptionsView*>(Source);
  if (!S) {
    TcxControlOptionsView::Assign(Source);
    return;
  }
  TcxCustomVerticalGrid* G = Grid();
  if (G) G->BeginUpdate();
  try {
    TcxControlOptionsView::Assign(Source);
    SetPaintStyle(S->FPaintStyle);
    FRowHeaderMinWidth = S->FRowHeaderMinWidth;
    FRowHeaderWidth = S->FRowHeaderWidth;
    FValueMinWidth = S->FValueMinWidth;
    FValueWidth = S->FValueWidth;
    FRowHeight = S->FRowHeight;
    FGridLineColor = S->FGridLineColor;
    FGridLineColorAssigned = S->FGridLineColorAssigned;
    SetAutoScaleBands(S->FAutoScaleBands);
    SetBandsInterval(S->FBandsInterval);
    SetCategoryExplorerStyle(S->FCategoryExplorerStyle);
    SetShowButtons(S->FShowButtons);
    SetShowEmptyRowImage(S->FShowEmptyRowImage);
    SetShowHeaders(S->FShowHeaders);
    SetGridLines(S->FGridLines);
  } catch (...) {
    if (G) G->EndUpdate();
    throw;
  }
  if (G) G->EndUpdate();
}

// ---- Options behaviour ------------------------------------------------------------------------------------------

void TcxvgOptionsBehavior::PublishProperties(TPublisher<TcxvgOptionsBehavior>& P) {
  using T = TcxvgOptionsBehavior;
  P.Property("AlwaysShowEditor", &T::AlwaysShowEditor, &T::SetAlwaysShowEditor);
  P.Property("BandSizing", &T::BandSizing, &T::SetBandSizing).Default(true);
  P.Property("HeaderSizing", &T::HeaderSizing, &T::SetHeaderSizing).Default(true);
  P.Property("RowSizing", &T::RowSizing, &T::SetRowSizing).Default(false);
  P.Property("RowTracking", &T::RowTracking, &T::SetRowTracking).Default(true);
}

TcxvgOptionsBehavior::TcxvgOptionsBehavior(TPersistent* AOwner) : TcxControlOptionsBehavior(AOwner) {
  TcxControlOptionsBehavior::SetCellHints(true);
  TcxControlOptionsBehavior::SetGoToNextCellOnEnter(false);
  TcxControlOptionsBehavior::SetGoToNextCellOnTab(false);
  TcxControlOptionsBehavior::SetImmediateEditor(true);
}

TcxCustomVerticalGrid* TcxvgOptionsBehavior::Grid() const { return dynamic_cast<TcxCustomVerticalGrid*>(GetOwner()); }

bool TcxvgOptionsBehavior::AlwaysShowEditor() const { return TcxControlOptionsBehavior::AlwaysShowEditor(); }

void TcxvgOptionsBehavior::SetAlwaysShowEditor(bool Value) {
  FAlwaysShowEditorAssigned = true;
  TcxControlOptionsBehavior::SetAlwaysShowEditor(Value);
}

void TcxvgOptionsBehavior::ApplyPaintStyleDefault() {
  TcxCustomVerticalGrid* G = Grid();
  const bool Karvel = G && G->OptionsView() && G->OptionsView()->PaintStyle() == psKarvel;
  TcxControlOptionsBehavior::SetAlwaysShowEditor(Karvel);
}

void TcxvgOptionsBehavior::RestoreDefaults() {
  FAlwaysShowEditorAssigned = false;
  ApplyPaintStyleDefault();
}

void TcxvgOptionsBehavior::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxvgOptionsBehavior*>(Source)) {
    TcxControlOptionsBehavior::Assign(Source);
    FAlwaysShowEditorAssigned = S->FAlwaysShowEditorAssigned;
    SetBandSizing(S->BandSizing());
    SetHeaderSizing(S->HeaderSizing());
    SetRowSizing(S->RowSizing());
    SetRowTracking(S->RowTracking());
    return;
  }
  TcxControlOptionsBehavior::Assign(Source);
}

// ---- Styles ---------------------------------------------------------------------------------------------------------

void TcxVerticalGridStyles::PublishProperties(TPublisher<TcxVerticalGridStyles>& P) {
  using T = TcxVerticalGridStyles;
  P.Property("Category", &T::Category, &T::SetCategory);
  P.Property("Header", &T::Header, &T::SetHeader);
  P.Property("IncSearch", &T::IncSearch, &T::SetIncSearch);
}

TcxCustomVerticalGrid* TcxVerticalGridStyles::Grid() const {
  return dynamic_cast<TcxCustomVerticalGrid*>(GetOwner());
}

void TcxVerticalGridStyles::GetCategoryParams(TcxCustomRow* ARow, TcxViewParams& AParams) {
  TcxStyle* E = nullptr;
  if (OnGetCategoryStyle) OnGetCategoryStyle(Grid(), ARow, E);
  TcxStyle* RowStyle = nullptr;
  if (ARow)
    if (auto* S = dynamic_cast<TcxCategoryRowStyles*>(ARow->Styles())) RowStyle = S->Header();
  AParams = TcxViewParams{};
  GetViewParamsFromStyles(this, 4, ARow, AParams, {E, RowStyle, Category()});
}

void TcxVerticalGridStyles::GetHeaderParams(TcxCustomRow* ARow, TcxViewParams& AParams) {
  TcxStyle* E = nullptr;
  if (OnGetHeaderStyle) OnGetHeaderStyle(Grid(), ARow, E);
  TcxStyle* RowStyle = nullptr;
  if (ARow)
    if (auto* S = dynamic_cast<TcxCategoryRowStyles*>(ARow->Styles())) RowStyle = S->Header();
  AParams = TcxViewParams{};
  GetViewParamsFromStyles(this, 5, ARow, AParams, {E, RowStyle, Header()});
}

void TcxVerticalGridStyles::GetContentParams(TcxCustomEditorRowProperties* AEditProp, bool AFocused,
                                             int ARecordIndex, TcxViewParams& AParams) {
  TcxStyle* E = nullptr;
  if (OnGetContentStyleEx) OnGetContentStyleEx(Grid(), AEditProp, AFocused, ARecordIndex, E);
  TcxCustomRow* Row = AEditProp ? AEditProp->Row() : nullptr;
  TcxStyle* RowStyle = nullptr;
  if (Row)
    if (auto* S = dynamic_cast<TcxEditorRowStyles*>(Row->Styles())) RowStyle = S->Content();
  TcxvgContentParamsData Data;
  Data.Row = Row;
  Data.Focused = AFocused;
  AParams = TcxViewParams{};
  GetViewParamsFromStyles(this, 0, &Data, AParams, {E, RowStyle, Content()});
}

void TcxVerticalGridStyles::GetIncSearchParams(TcxViewParams& AParams) {
  AParams = TcxViewParams{};
  GetViewParamsFromStyles(this, 6, nullptr, AParams, {IncSearch()});
}

void TcxVerticalGridStyles::GetSelectedHeaderParams(TcxCustomRow* ARow, TcxViewParams& AParams) {
  AParams = GetSelectionParams();
  TcxStyle* E = nullptr;
  if (OnGetHeaderStyle) OnGetHeaderStyle(Grid(), ARow, E);
  if (E && !E->IsDestroying()) {
    const TcxStyleValues V = E->AssignedValues();
    if (V.Contains(svColor)) AParams.Color = E->Color();
    if (V.Contains(svTextColor)) AParams.TextColor = E->TextColor();
    if (V.Contains(svFont)) AParams.Font = E->Font();
    if (V.Contains(svBitmap)) AParams.Bitmap = E->Bitmap();
  }
}

void TcxVerticalGridStyles::GetDefaultStyleValues(int AIndex, TObject* AData, TcxViewParams& AParams) {
  if (TcxCustomVerticalGrid* G = Grid())
    G->GetDefaultViewParams(AIndex, AData, AParams);
  else
    TcxCustomControlStyles::GetDefaultStyleValues(AIndex, AData, AParams);
}

void TcxVerticalGridStyles::Assign(TPersistent* Source) {
  TcxCustomControlStyles::Assign(Source);
  if (auto* S = dynamic_cast<TcxVerticalGridStyles*>(Source)) {
    for (int I = 4; I <= 6; ++I) SetIndexedStyle(I, S->GetIndexedStyle(I));
    OnGetCategoryStyle = S->OnGetCategoryStyle;
    OnGetHeaderStyle = S->OnGetHeaderStyle;
    OnGetContentStyleEx = S->OnGetContentStyleEx;
  }
}

// ---- The grid ----------------------------------------------------------------------------------------------------

TcxCustomVerticalGrid::TcxCustomVerticalGrid(TComponent* AOwner) : TcxExtEditingControl(AOwner) {
  cxVGridInitialize();
  FImageChangeLink = std::make_unique<TChangeLink>();
  FImageChangeLink->OnChange = TNotifyEvent(this, &TcxCustomVerticalGrid::ImagesChanged);
  FCategoryFont = std::make_unique<TFont>();
  FCategoryFont->Assign(Font());
  FCategoryFont->SetStyle(FCategoryFont->Style() + fsBold);
  FRows = std::make_unique<TcxVerticalGridRows>(this);
  FRoot = std::make_unique<TcxCategoryRow>(nullptr);
  FRoot->FOwnerGrid = this;
  FRoot->FRowID = -1;
}

void TcxCustomVerticalGrid::FinishCreation() {
  RecreateSubClasses();
  CreateRecord();
  FCustomizing.reset(static_cast<TcxVerticalGridCustomizing*>(GetCustomizingClass()->CreateInstance(this)));
  OptionsBehavior()->ApplyPaintStyleDefault();
  OptionsData()->SetCancelOnExit(true);
  OptionsData()->SetEditing(true);
  SetBounds(Left(), Top(), 200, 150);
  FCreated = true;
}

TcxCustomVerticalGrid::~TcxCustomVerticalGrid() {
  Destroying();
  if (FImages) FImages->UnRegisterChanges(FImageChangeLink.get());
  FCustomizing.reset();
  ChangeLockCount(+1);
  // The rows go while the controller and view info still exist, so that nothing keeps them.
  if (TcxvgController* C = VGController()) C->ClearFocus();
  FRoot.reset();
  FRows.reset();
}

TcxCustomRow* TcxCustomVerticalGrid::Add(TClass ARowClass) { return AddChild(nullptr, ARowClass); }

TcxCustomRow* TcxCustomVerticalGrid::AddChild(TcxCustomRow* AParentRow, TClass ARowClass) {
  CheckRowClass(ARowClass);
  auto* Row = static_cast<TcxCustomRow*>(ARowClass->CreateInstance(Owner()));
  BeginUpdate();
  try {
    (AParentRow ? AParentRow : FRoot.get())->AddChild(Row);
  } catch (...) {
    delete Row;
    EndUpdate();
    throw;
  }
  EndUpdate();
  return Row;
}

void TcxCustomVerticalGrid::ClearRows() {
  BeginUpdate();
  try {
    if (TcxvgController* C = VGController()) C->ClearFocus();
    FRows->Clear();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

TcxCustomRow* TcxCustomVerticalGrid::GetRowByCaption(const String& ACaption) { return FRows->FindByCaption(ACaption); }

TcxCustomRow* TcxCustomVerticalGrid::GetFocusedRow() { return VGController() ? VGController()->ActiveRow() : nullptr; }

void TcxCustomVerticalGrid::SetFocusedRow(TcxCustomRow* ARow) {
  TcxvgController* C = VGController();
  if (!C) return;
  if (!ARow) {
    C->ClearFocus();
    return;
  }
  C->SetFocusedRowAndCell(ARow, 0);
  C->MakeRowVisible(ARow);
}

bool TcxCustomVerticalGrid::HasRows() { return FRoot && FRoot->HasChildren(); }

TcxCustomRow* TcxCustomVerticalGrid::FirstRow() { return HasRows() ? FRoot->Rows(0) : nullptr; }

bool TcxCustomVerticalGrid::IsRowVisible(TcxCustomRow* ARow) {
  if (!ARow || !ARow->Visible()) return false;
  for (TcxCustomRow* P = ARow->ParentRow(); P; P = P->ParentRow())
    if (!P->Visible() || !P->Expanded()) return false;
  return ARow->FParent != nullptr;
}

TcxCustomRow* TcxCustomVerticalGrid::GetFirstVisibleRow() {
  for (TcxCustomRow* C : FRoot->FChildren)
    if (C->Visible()) return C;
  return nullptr;
}

TcxCustomRow* TcxCustomVerticalGrid::GetLastVisibleRow() {
  TcxvgCustomViewInfo* VI = VGViewInfo();
  if (VI) {
    const int N = VI->ShownRowCount();
    return N > 0 ? VI->GetShownRow(N - 1) : nullptr;
  }
  for (int I = FRows->Count() - 1; I >= 0; --I)
    if (IsRowVisible(FRows->Items(I))) return FRows->Items(I);
  return nullptr;
}

TcxCustomRow* TcxCustomVerticalGrid::GetNextVisibleRow(TcxCustomRow* ARow) {
  if (!ARow) return GetFirstVisibleRow();
  if (TcxvgCustomViewInfo* VI = VGViewInfo()) {
    VI->CheckShownRows();
    if (ARow->VisibleIndex() >= 0) return VI->GetShownRow(ARow->VisibleIndex() + 1);
  }
  const int From = FRows->IndexOf(ARow);
  for (int I = From + 1; From >= 0 && I < FRows->Count(); ++I)
    if (IsRowVisible(FRows->Items(I))) return FRows->Items(I);
  return nullptr;
}

TcxCustomRow* TcxCustomVerticalGrid::GetPrevVisibleRow(TcxCustomRow* ARow) {
  if (!ARow) return GetLastVisibleRow();
  if (TcxvgCustomViewInfo* VI = VGViewInfo()) {
    VI->CheckShownRows();
    if (ARow->VisibleIndex() >= 0) return VI->GetShownRow(ARow->VisibleIndex() - 1);
  }
  const int From = FRows->IndexOf(ARow);
  for (int I = From - 1; I >= 0; --I)
    if (IsRowVisible(FRows->Items(I))) return FRows->Items(I);
  return nullptr;
}

void TcxCustomVerticalGrid::CancelEdit() {
  if (Controller()) Controller()->EditingController()->HideEdit(true);
}

void TcxCustomVerticalGrid::AssignRows(TcxCustomVerticalGrid* Source) {
  if (Source) FRows->Assign(Source->Rows());
}

void TcxCustomVerticalGrid::RestoreDefaults() {
  BeginUpdate();
  try {
    OptionsBehavior()->RestoreDefaults();
    OptionsView()->RestoreDefaults();
    FRows->RestoreDefaults();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  Invalidate();
}

void TcxCustomVerticalGrid::FullExpand() {
  FRows->BeginUpdate();
  for (TcxCustomRow* C : FRoot->FChildren) C->Expand(true);
  FRows->EndUpdate();
}

void TcxCustomVerticalGrid::FullCollapse() {
  FRows->BeginUpdate();
  for (TcxCustomRow* C : FRoot->FChildren) C->Collapse(true);
  FRows->EndUpdate();
}

void TcxCustomVerticalGrid::SetImages(TImageList* Value) {
  if (FImages == Value) return;
  BeginUpdate();
  if (FImages) {
    FImages->UnRegisterChanges(FImageChangeLink.get());
    FImages->RemoveFreeNotification(this);
  }
  FImages = Value;
  if (FImages) {
    FImages->RegisterChanges(FImageChangeLink.get());
    FImages->FreeNotification(this);
  }
  EndUpdate();
}

void TcxCustomVerticalGrid::ImagesChanged(TObject*) {
  if (HandleAllocated()) LayoutChanged();
}

void TcxCustomVerticalGrid::Notification(TComponent* AComponent, TOperation Operation) {
  TcxExtEditingControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) {
    FImages = nullptr;
    LayoutChanged();
  }
}

TcxvgCustomViewInfo* TcxCustomVerticalGrid::VGViewInfo() const {
  return static_cast<TcxvgCustomViewInfo*>(ViewInfo());
}

TcxvgController* TcxCustomVerticalGrid::VGController() const { return static_cast<TcxvgController*>(Controller()); }

TcxvgScroller* TcxCustomVerticalGrid::Scroller() const {
  return VGController() ? VGController()->Scroller() : nullptr;
}

int TcxCustomVerticalGrid::TopVisibleRowIndex() const { return Scroller() ? Scroller()->TopVisibleRowIndex() : 0; }
void TcxCustomVerticalGrid::SetTopVisibleRowIndex(int Value) {
  if (Scroller()) Scroller()->SetTopVisibleRowIndex(Value);
}
int TcxCustomVerticalGrid::LeftVisibleBand() const {
  return Scroller() && Scroller()->Strategy() ? Scroller()->Strategy()->GetLeftVisibleBand() : 0;
}
void TcxCustomVerticalGrid::SetLeftVisibleBand(int Value) {
  if (Scroller()) Scroller()->SetLeftVisibleBand(Value);
}
int TcxCustomVerticalGrid::LeftVisibleRecord() const { return Scroller() ? Scroller()->LeftRecordIndex() : 0; }
void TcxCustomVerticalGrid::SetLeftVisibleRecord(int Value) {
  if (Scroller()) Scroller()->SetLeftVisibleRecord(Value);
}

void TcxCustomVerticalGrid::ShownRowsChanged() {
  FCustomizingListsStale = true;
  if (TcxvgCustomViewInfo* VI = VGViewInfo()) VI->MarkShownRowsStale();
}

void TcxCustomVerticalGrid::RowsLayoutChanged() {
  // The shown-row list was marked by the change that needs it (rows, visibility, expansion);
  // locked, the layout waits for the end of the update.
  if (IsLocked()) return;
  LayoutChanged();
}

void TcxCustomVerticalGrid::RowDestroying(TcxCustomRow* ARow) {
  // The customizing lists hold hidden rows: a freed one leaves them before anything paints.
  if (FCustomizing) FCustomizing->RowDestroying(ARow);
  if (TcxvgCustomViewInfo* VI = VGViewInfo()) {
    if (TcxCustomRowViewInfo* R = ARow->ViewInfo()) {
      std::erase(VI->RowViewInfoList, R);
      R->Pass = -1;
    }
    VI->MarkShownRowsStale();
    VI->SetState(cvis_IsDirty, true);
  }
  FRows->MarkStale();
  if (TcxvgController* C = VGController()) C->RowRemoved(ARow);
}

// ---- Layout storage ----------------------------------------------------------------------------------------------

String TcxCustomVerticalGrid::GetStoredObjectName() { return Name(); }

void TcxCustomVerticalGrid::GetStoredProperties(std::vector<String>& AProperties) {
  for (const char* N : {"PaintStyle", "HeaderWidth", "ValueWidth", "NewLoad"}) AProperties.push_back(N);
}

Variant TcxCustomVerticalGrid::GetStoredPropertyValue(const String& AName) {
  if (SameText(AName, "PaintStyle")) return Variant(Integer(OptionsView()->PaintStyle()));
  if (SameText(AName, "HeaderWidth")) return Variant(Integer(OptionsView()->RowHeaderWidth()));
  if (SameText(AName, "ValueWidth")) return Variant(Integer(OptionsView()->ValueWidth()));
  if (SameText(AName, "NewLoad")) {
    // A saved layout is restored in name mode: the rows are saved under the names it will look
    // for.
    FNewLoad = true;
    return Variant(Integer(1));
  }
  return Null();
}

void TcxCustomVerticalGrid::SetStoredPropertyValue(const String& AName, const Variant& AValue) {
  if (SameText(AName, "PaintStyle")) {
    const int V = AValue.AsInteger();
    if (V == psdotNet || V == psKarvel) OptionsView()->SetPaintStyle(TcxvgPaintStyle(V));
  } else if (SameText(AName, "HeaderWidth")) {
    OptionsView()->SetRowHeaderWidth(AValue.AsInteger());
  } else if (SameText(AName, "ValueWidth")) {
    OptionsView()->SetValueWidth(AValue.AsInteger());
  } else if (SameText(AName, "NewLoad")) {
    FNewLoad = true;
  }
}

void TcxCustomVerticalGrid::GetStoredChildren(std::vector<TObject*>& AChildren) {
  for (int I = 0; I < FRows->Count(); ++I) AChildren.push_back(FRows->Items(I));
}

TObject* TcxCustomVerticalGrid::CreateStoredChild(const String&, const String& AClassName) {
  if (!SameText(AClassName, "TcxCategoryRow")) return nullptr;
  TcxCustomRow* Row = Add(TcxCategoryRow::StaticClass());
  String NewName;
  MakeUniqueItemName(Owner(), this, Row, NewName, scxVGridRuntimeCreatedRow, "Tcx");
  Row->SetName(NewName);
  return Row;
}

// ---- Class queries and hooks ------------------------------------------------------------------------------------

bool TcxCustomVerticalGrid::CanBandSizing() {
  return OptionsBehavior()->BandSizing() && !OptionsView()->AutoScaleBands();
}

void TcxCustomVerticalGrid::CheckRowClass(TClass ARowClass) {
  if (!ARowClass || !(ARowClass->InheritsFrom(GetEditorRowClass()) ||
                      ARowClass->InheritsFrom(TcxCategoryRow::StaticClass()) ||
                      ARowClass->InheritsFrom(GetMultiEditorRowClass())))
    RaiseVGridError(scxVGridCreateRowError);
}

void TcxCustomVerticalGrid::DoCustomizationFormVisibleChanged() { OnCustomizationFormVisibleChanged(this); }

bool TcxCustomVerticalGrid::DoDrawBackground(TcxCanvas* ACanvas, const TRect& R, const TcxViewParams& AViewParams) {
  bool Done = false;
  OnDrawBackground(this, ACanvas, R, AViewParams, Done);
  return Done;
}

bool TcxCustomVerticalGrid::DoDrawRowHeader(TcxCanvas* ACanvas, TcxCustomRowHeaderInfo* AHeaderInfo) {
  bool Done = false;
  OnDrawRowHeader(this, ACanvas, static_cast<TcxvgPainter*>(Painter()), AHeaderInfo, Done);
  return Done;
}

bool TcxCustomVerticalGrid::DoDrawValue(TcxCanvas* ACanvas, TcxRowValueInfo* AValueInfo) {
  bool Done = false;
  OnDrawValue(this, ACanvas, static_cast<TcxvgPainter*>(Painter()), AValueInfo, Done);
  return Done;
}

void TcxCustomVerticalGrid::DoItemChanged(TcxCustomRow* AOldRow, int AOldCellIndex) {
  OnItemChanged(this, AOldRow, AOldCellIndex);
}

void TcxCustomVerticalGrid::DoLeftVisibleBandIndexChanged() { OnLeftVisibleBandIndexChanged(this); }
void TcxCustomVerticalGrid::DoLeftVisibleRecordChanged() { OnLeftVisibleRecordIndexChanged(this); }
void TcxCustomVerticalGrid::DoTopRowIndexChanged() { OnTopRowIndexChanged(this); }

TClass TcxCustomVerticalGrid::GetCalcHelperClass() {
  return OptionsView() && OptionsView()->PaintStyle() == psKarvel ? TcxvgStyle3DCalcHelper::StaticClass()
                                                                  : TcxvgDotNetStyleCalcHelper::StaticClass();
}

bool TcxCustomVerticalGrid::GetCellAutoHeight() { return OptionsView()->CellAutoHeight(); }

TClass TcxCustomVerticalGrid::GetCustomizingClass() { return TcxVerticalGridCustomizing::StaticClass(); }

void TcxCustomVerticalGrid::GetDefaultViewParams(int AIndex, TObject* AData, TcxViewParams& AParams) {
  AParams.Font = Font();
  AParams.TextColor = Font()->Color();
  AParams.Bitmap = nullptr;
  TcxvgCustomViewInfo* VI = VGViewInfo();
  TcxvgCustomPaintStyleCalcHelper* C = VI ? VI->Calculator() : nullptr;
  if (!C) {
    AParams.Color = clWindow;
    return;
  }
  switch (AIndex) {
    case 0: {
      auto* D = dynamic_cast<TcxvgContentParamsData*>(AData);
      AParams.Color = C->GetContentColor(D && D->Focused);
      AParams.TextColor = C->GetContentTextColor();
      break;
    }
    case 1:
      AParams.Color = C->GetHeaderColor();
      if (TcxStyle* B = Styles()->Background())
        if (B->Bitmap() && !B->Bitmap()->Empty()) AParams.Bitmap = B->Bitmap();
      break;
    case 4:
      AParams.Color = C->GetCategoryColor();
      AParams.TextColor = C->GetCategoryTextColor();
      AParams.Font = FCategoryFont.get();
      break;
    case 5:
      AParams.Color = C->GetHeaderColor();
      AParams.TextColor = C->GetHeaderTextColor();
      break;
    case 6:
      AParams.Color = clDefault;
      AParams.TextColor = clDefault;
      break;
    default: Styles()->TcxCustomControlStyles::GetDefaultStyleValues(AIndex, AData, AParams); break;
  }
}

TClass TcxCustomVerticalGrid::GetEditorRowClass() { return TcxEditorRow::StaticClass(); }
TClass TcxCustomVerticalGrid::GetMultiEditorRowClass() { return TcxMultiEditorRow::StaticClass(); }

void TcxCustomVerticalGrid::CreateRecord() {
  TcxCustomDataController* DC = DataController();
  DC->AppendRecord();
  DC->FocusRecord(0);
}

void TcxCustomVerticalGrid::DesignRowsChanged() {
  if (!IsLocked() && IsDesigning()) {
    LayoutChanged();
    Invalidate();
  }
}

// ---- Overrides of the editing frame -------------------------------------------------------------------------------

TClass TcxCustomVerticalGrid::GetControllerClass() { return TcxvgController::StaticClass(); }
TClass TcxCustomVerticalGrid::GetControlStylesClass() { return TcxVerticalGridStyles::StaticClass(); }
TClass TcxCustomVerticalGrid::GetDragImageHelperClass() { return TcxvgDragImageHelper::StaticClass(); }
TClass TcxCustomVerticalGrid::GetHitTestControllerClass() { return TcxvgHitTest::StaticClass(); }
TClass TcxCustomVerticalGrid::GetOptionsBehaviorClass() { return TcxvgOptionsBehavior::StaticClass(); }
TClass TcxCustomVerticalGrid::GetOptionsViewClass() { return TcxvgOptionsView::StaticClass(); }

TClass TcxCustomVerticalGrid::GetPainterClass() {
  return OptionsView() && OptionsView()->PaintStyle() == psKarvel ? TcxStyle3DPainter::StaticClass()
                                                                  : TcxvgPainter::StaticClass();
}

TClass TcxCustomVerticalGrid::GetViewInfoClass() { return TcxInspectorViewInfo::StaticClass(); }

void TcxCustomVerticalGrid::DoEdited(TcxCustomInplaceEditContainer* AItem) {
  TcxExtEditingControl::DoEdited(AItem);
  if (auto* C = dynamic_cast<TcxCellEdit*>(AItem)) OnEdited(this, C->RowProperties());
}

bool TcxCustomVerticalGrid::DoEditing(TcxCustomInplaceEditContainer* AItem) {
  bool Allow = TcxExtEditingControl::DoEditing(AItem);
  if (auto* C = dynamic_cast<TcxCellEdit*>(AItem)) OnEditing(this, C->RowProperties(), Allow);
  return Allow;
}

void TcxCustomVerticalGrid::DoEditValueChanged(TcxCustomInplaceEditContainer* AItem) {
  TcxExtEditingControl::DoEditValueChanged(AItem);
  if (auto* C = dynamic_cast<TcxCellEdit*>(AItem)) OnEditValueChanged(this, C->RowProperties());
}

void TcxCustomVerticalGrid::AddItem(TcxCustomInplaceEditContainer* AItem) { TcxExtEditingControl::AddItem(AItem); }

void TcxCustomVerticalGrid::RemoveItem(TcxCustomInplaceEditContainer* AItem) {
  TcxExtEditingControl::RemoveItem(AItem);
}

void TcxCustomVerticalGrid::HandleLookAndFeelChange(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) {
  TcxObjectLinkScope Link(this);
  TcxExtEditingControl::HandleLookAndFeelChange(Sender, AChangedValues);
  if (Link.Alive() && FCustomizing && FCustomizing->Visible()) FCustomizing->RepaintLists();
}

void TcxCustomVerticalGrid::AfterLayoutChanged() {
  TcxExtEditingControl::AfterLayoutChanged();
  // The lists follow the rows once per change of the rows, never on a scroll.
  if (FCustomizingListsStale && FCustomizing && FCustomizing->Visible()) {
    FCustomizingListsStale = false;
    TcxObjectLinkScope Link(this);
    FCustomizing->RefreshLists();
    if (!Link.Alive()) return;
  }
  OnLayoutChanged(this);
}

void TcxCustomVerticalGrid::DataChanged() {
  if (FRows && FRows->UpdateLockLevel() > 0) return;
  TcxObjectLinkScope Link(this);
  BeginUpdate();
  try {
    TcxExtEditingControl::DataChanged();
  } catch (...) {
    if (Link.Alive()) EndUpdate();
    throw;
  }
  if (!Link.Alive()) return;
  EndUpdate();
  if (Link.Alive() && VGController()) VGController()->MakeFocusedRecordVisible();
}

void TcxCustomVerticalGrid::RecreateViewInfo() {
  int Top = 0;
  const bool Had = ViewInfo() != nullptr;
  if (Had) {
    CancelEdit();
    Top = TopVisibleRowIndex();
  }
  ChangeLockCount(+1);
  try {
    TcxExtEditingControl::RecreateViewInfo();
    if (Scroller()) Scroller()->RecreateStrategy();
  } catch (...) {
    ChangeLockCount(-1);
    throw;
  }
  ChangeLockCount(-1);
  if (Had && Scroller() && Scroller()->Strategy()) Scroller()->Strategy()->TopVisibleRowIndex = Top;
  if (FCreated) LayoutChanged();
}

void TcxCustomVerticalGrid::DoEndUpdate() { TcxExtEditingControl::DoEndUpdate(); }

TRect TcxCustomVerticalGrid::GetDragImageBounds() {
  TcxvgController* C = VGController();
  if (!C || !C->DraggedRow() || !C->DraggedRow()->ViewInfo()) return TRect{};
  return C->DraggedRow()->ViewInfo()->HeaderInfo()->HeaderBounds;
}

void TcxCustomVerticalGrid::DrawDragImage(TBitmap*, TcxCanvas* ACanvas) {
  TcxvgController* C = VGController();
  if (!C || !C->DraggedRow() || !C->DraggedRow()->ViewInfo()) return;
  TcxCustomRowHeaderInfo* H = C->DraggedRow()->ViewInfo()->HeaderInfo();
  const TPoint Old = ACanvas->GetWindowOrigin();
  ACanvas->SetWindowOrigin(TPoint{H->HeaderBounds.left, H->HeaderBounds.top});
  auto* P = static_cast<TcxvgPainter*>(Painter());
  TcxCanvas* Saved = P->Canvas();
  P->SetCanvas(ACanvas);
  P->DrawMultiEditorHeader(H);
  P->SetCanvas(Saved);
  ACanvas->SetWindowOrigin(Old);
}

void TcxCustomVerticalGrid::Loaded() {
  if (VGViewInfo()) VGViewInfo()->DividerLocked = true;
  TcxExtEditingControl::Loaded();
  if (VGViewInfo()) VGViewInfo()->DividerLocked = false;
  LayoutChanged();
  if (!OptionsBehavior()->AlwaysShowEditorAssigned()) OptionsBehavior()->ApplyPaintStyleDefault();
}

void TcxCustomVerticalGrid::CreateWnd() {
  if (VGViewInfo()) VGViewInfo()->DividerLocked = false;
  TcxExtEditingControl::CreateWnd();
}

void TcxCustomVerticalGrid::Resize() {
  TcxObjectLinkScope Link(this);
  TcxExtEditingControl::Resize();
  if (Link.Alive()) LayoutChanged();
}

void TcxCustomVerticalGrid::SetName(const String& NewName) {
  const String Old = Name();
  TcxExtEditingControl::SetName(NewName);
  if (Old != NewName && !NewName.empty() && !Old.empty() && Owner()) {
    std::vector<TComponent*> Named;
    for (int I = 0; I < FRows->Count(); ++I) Named.push_back(FRows->Items(I));
    RenameItemsWithControlPrefix(
        this, Owner(), NewName, [&](TComponent*, int I) { return Named[size_t(I)]; }, int(Named.size()), Old);
  }
  if (!IsLoading() && HasRows()) LayoutChanged();
}

void TcxCustomVerticalGrid::GetChildren(const TGetChildProc& Proc, TComponent* ARoot) {
  for (TcxCustomRow* C : FRoot->FChildren) Proc(C);
}

void TcxCustomVerticalGrid::CMFontChanged(TMessage& Message) {
  TcxExtEditingControl::CMFontChanged(Message);
  if (!FCategoryFont) return;
  BeginUpdate();
  FCategoryFont->Assign(Font());
  FCategoryFont->SetStyle(FCategoryFont->Style() + fsBold);
  EndUpdate();
}

// ---- The unbound grid and the published class ------------------------------------------------------------------

void TcxUnboundVerticalGrid::SetLayoutStyle(TcxvgUnboundLayoutStyle Value) {
  if (FLayoutStyle == Value) return;
  FLayoutStyle = Value;
  RecreateViewInfo();
  if (VGController()) VGController()->ResetScrolling();
}

bool TcxUnboundVerticalGrid::CanBandSizing() {
  return TcxCustomVerticalGrid::CanBandSizing() && FLayoutStyle == ulsBandsView;
}

TClass TcxUnboundVerticalGrid::GetScrollStrategyClass() {
  return FLayoutStyle == ulsSingleRecordView ? TcxvgSingleRecordScrollStrategy::StaticClass()
                                             : TcxvgBandsScrollStrategy::StaticClass();
}

TClass TcxUnboundVerticalGrid::GetViewInfoClass() {
  return FLayoutStyle == ulsSingleRecordView ? TcxInspectorViewInfo::StaticClass() : TcxBandsViewInfo::StaticClass();
}

void TcxVerticalGrid::PublishProperties(TPublisher<TcxVerticalGrid>& P) {
  using T = TcxVerticalGrid;
  P.Property("LayoutStyle", &T::LayoutStyle, &T::SetLayoutStyle).Default(ulsSingleRecordView);
  P.Property("OptionsView", &T::OptionsView);
  P.Property("OptionsBehavior", &T::OptionsBehavior);
}

TcxVerticalGrid::TcxVerticalGrid(TComponent* AOwner) : TcxUnboundVerticalGrid(AOwner) { FinishCreation(); }

// ---- Unit start and end -------------------------------------------------------------------------------------------

namespace {

// The grid's drag cursors, drawn here (32 x 32, black with a white ring, hot spot at 0, 0).
class TVGridCursorPicture {
public:
  TVGridCursorPicture() : FPixels(size_t(32 * 32), 0u) {}
  void Fill(int L, int T, int R, int B) {
    for (int y = T; y < B; ++y)
      for (int x = L; x < R; ++x) Set(x, y, 0xFF000000u);
  }
  void Pointer() {
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x <= y * 2 / 3; ++x) Set(x, y, 0xFF000000u);
    Fill(4, 11, 7, 18);
  }
  void Register(const char* AName) {
    std::vector<uint32_t> Out = FPixels;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        if (FPixels[size_t(y * 32 + x)] != 0) continue;
        bool Near = false;
        for (int dy = -1; dy <= 1 && !Near; ++dy)
          for (int dx = -1; dx <= 1 && !Near; ++dx) Near = Get(x + dx, y + dy) == 0xFF000000u;
        if (Near) Out[size_t(y * 32 + x)] = 0xFFFFFFFFu;
      }
    const TResourceKey Key = TResourceKey::FromName(AName);
    RegisterPixelResource(TResourceKind::Cursor, Key, 32, 32, std::move(Out));
  }

private:
  void Set(int X, int Y, uint32_t C) {
    if (X >= 0 && Y >= 0 && X < 32 && Y < 32) FPixels[size_t(Y * 32 + X)] = C;
  }
  uint32_t Get(int X, int Y) const { return X >= 0 && Y >= 0 && X < 32 && Y < 32 ? FPixels[size_t(Y * 32 + X)] : 0u; }
  std::vector<uint32_t> FPixels;
};

struct TVGridCursorEntry {
  const char* Name;
  TCursor Id;
};
constexpr TVGridCursorEntry VGridCursorTable[] = {{"CXVG_INSERT", crcxVGridInsert},
                                                  {"CXVG_ADDCHILD", crcxVGridAddChild},
                                                  {"CXVG_ADD", crcxVGridAdd},
                                                  {"CXVG_HIDE", crcxVGridHide},
                                                  {"CXVG_NODRAG", crcxVGridNoDrag}};

void RegisterVGridCursorResources() {
  if (HasResource(TResourceKind::Cursor, TResourceKey::FromName("CXVG_INSERT"))) return;
  {
    // A pointer over a bar with an arrow into it: insert between rows.
    TVGridCursorPicture P;
    P.Pointer();
    P.Fill(10, 22, 28, 24);
    P.Fill(18, 17, 20, 22);
    P.Register("CXVG_INSERT");
  }
  {
    // A pointer with a bar and an indented bar below it: add as a child.
    TVGridCursorPicture P;
    P.Pointer();
    P.Fill(10, 20, 26, 22);
    P.Fill(16, 25, 30, 27);
    P.Register("CXVG_ADDCHILD");
  }
  {
    // A pointer with a plus: add at the end.
    TVGridCursorPicture P;
    P.Pointer();
    P.Fill(18, 17, 21, 29);
    P.Fill(13, 22, 26, 25);
    P.Register("CXVG_ADD");
  }
  {
    // A pointer with a crossed box: hide the row.
    TVGridCursorPicture P;
    P.Pointer();
    P.Fill(12, 18, 28, 19);
    P.Fill(12, 28, 28, 29);
    P.Fill(12, 18, 13, 29);
    P.Fill(27, 18, 28, 29);
    for (int i = 0; i < 10; ++i) {
      P.Fill(15 + i, 20 + i * 7 / 10, 16 + i, 21 + i * 7 / 10);
      P.Fill(24 - i, 20 + i * 7 / 10, 25 - i, 21 + i * 7 / 10);
    }
    P.Register("CXVG_HIDE");
  }
  {
    // A pointer with a bar across a ring: no drop here.
    TVGridCursorPicture P;
    P.Pointer();
    for (int y = 12; y <= 30; ++y)
      for (int x = 10; x <= 28; ++x) {
        const int d = (x - 19) * (x - 19) + (y - 21) * (y - 21);
        if (d <= 81 && d >= 42) P.Fill(x, y, x + 1, y + 1);
      }
    for (int i = -6; i <= 6; ++i) P.Fill(19 + i, 21 + i, 20 + i, 22 + i);
    P.Register("CXVG_NODRAG");
  }
}

bool& VGridInitialized() {
  static bool Done = false;
  return Done;
}

}  // namespace

void cxVGridInitialize() {
  if (!VGridInitialized()) {
    VGridInitialized() = true;
    RegisterClasses({TcxCategoryRow::StaticClass(), TcxEditorRow::StaticClass(), TcxMultiEditorRow::StaticClass(),
                     TcxCaptionRowProperties::StaticClass(), TcxEditorRowProperties::StaticClass(),
                     TcxMultiEditorRowProperties::StaticClass()});
  }
  // The cursors go into the table of the screen in use (a new screen starts without them).
  RegisterVGridCursorResources();
  for (const TVGridCursorEntry& E : VGridCursorTable)
    if (!Screen().Cursors(E.Id)) Screen().SetCursors(E.Id, LoadCursor(nullptr, E.Name));
}

void cxVGridFinalize() {
  if (!VGridInitialized()) return;
  VGridInitialized() = false;
  for (const TVGridCursorEntry& E : VGridCursorTable) {
    if (HCURSOR H = Screen().Cursors(E.Id)) DestroyCursor(H);
    Screen().SetCursors(E.Id, nullptr);
  }
}
