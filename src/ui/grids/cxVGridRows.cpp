// The vertical grid's rows: options, row styles, row properties, the edit container of an
// editor, the three row kinds and the grid's row list.

#include <algorithm>
#include <unordered_map>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Controls.h"
#include "ui/editors/cxEdit.h"
#include "ui/grids/cxVGridController.h"
#include "ui/grids/cxVGridInternal.h"

using namespace bx_ui_grids::vgrid;

namespace bx_ui_grids::vgrid {

void RaiseVGridError(const char* AText) { throw EcxVerticalGridError(String(AText)); }

int FontTextHeight(TFont* AFont) {
  TcxCanvas& C = GetSharedScreenCanvas();
  if (AFont) C.SetFont(*AFont);
  return C.TextHeight("Wg");
}

void RowHeaderParams(TcxCustomRow* ARow, TcxViewParams& AParams) {
  TcxCustomVerticalGrid* G = ARow->OwnerGrid();
  if (!G) return;
  if (dynamic_cast<TcxCategoryRow*>(ARow))
    G->Styles()->GetCategoryParams(ARow, AParams);
  else
    G->Styles()->GetHeaderParams(ARow, AParams);
}

}  // namespace bx_ui_grids::vgrid

// ---- Row options -------------------------------------------------------------------------------------------

void TcxRowOptions::PublishProperties(TPublisher<TcxRowOptions>& P) {
  using T = TcxRowOptions;
  P.Property("CanAutoHeight", &T::CanAutoHeight, &T::SetCanAutoHeight).Default(true);
  P.Property("CanMovedToCustomizationForm", &T::CanMovedToCustomizationForm, &T::SetCanMovedToCustomizationForm)
      .Default(true);
  P.Property("CanResized", &T::CanResized, &T::SetCanResized).Default(true);
  P.Property("Focusing", &T::Focusing, &T::SetFocusing).Default(true);
  P.Property("Moving", &T::Moving, &T::SetMoving).Default(true);
  P.Property("ShowExpandButton", &T::ShowExpandButton, &T::SetShowExpandButton).Default(true);
  P.Property("ShowInCustomizationForm", &T::ShowInCustomizationForm, &T::SetShowInCustomizationForm).Default(true);
  P.Property("TabStop", &T::TabStop, &T::SetTabStop).Default(true);
}

TcxRowOptions::TcxRowOptions(TComponent* ARow) : FRow(dynamic_cast<TcxCustomRow*>(ARow)) {}

void TcxRowOptions::Changed() {
  if (FRow) FRow->Changed(false);
}

void TcxRowOptions::RestoreDefaults() {
  FCanAutoHeight = FCanMovedToCustomizationForm = FCanResized = FFocusing = true;
  FMoving = FShowExpandButton = FShowInCustomizationForm = FTabStop = true;
  Changed();
}

void TcxRowOptions::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxRowOptions*>(Source)) {
    FCanAutoHeight = S->FCanAutoHeight;
    FCanMovedToCustomizationForm = S->FCanMovedToCustomizationForm;
    FCanResized = S->FCanResized;
    FFocusing = S->FFocusing;
    FMoving = S->FMoving;
    FShowExpandButton = S->FShowExpandButton;
    FShowInCustomizationForm = S->FShowInCustomizationForm;
    FTabStop = S->FTabStop;
    Changed();
    return;
  }
  TPersistent::Assign(Source);
}

// ---- Row styles ---------------------------------------------------------------------------------------------

TcxCustomRow* TcxvgCustomRowStyles::Row() const { return dynamic_cast<TcxCustomRow*>(GetOwner()); }

void TcxvgCustomRowStyles::StyleSlotChanged(int AIndex) {
  TcxStyles::StyleSlotChanged(AIndex);
  if (TcxCustomRow* R = Row()) R->Changed(false);
}

void TcxCategoryRowStyles::PublishProperties(TPublisher<TcxCategoryRowStyles>& P) {
  P.Property("Header", &TcxCategoryRowStyles::Header, &TcxCategoryRowStyles::SetHeader);
}

void TcxCategoryRowStyles::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxCategoryRowStyles*>(Source)) SetHeader(S->Header());
  TcxStyles::Assign(Source);
}

void TcxEditorRowStyles::PublishProperties(TPublisher<TcxEditorRowStyles>& P) {
  P.Property("Content", &TcxEditorRowStyles::Content, &TcxEditorRowStyles::SetContent);
}

void TcxEditorRowStyles::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxEditorRowStyles*>(Source)) SetContent(S->Content());
  TcxCategoryRowStyles::Assign(Source);
}

// ---- Row properties -------------------------------------------------------------------------------------------

TcxCustomRowProperties::TcxCustomRowProperties(TComponent* ARow)
    : TCollectionItem(nullptr), FRow(dynamic_cast<TcxCustomRow*>(ARow)) {}

TcxCustomRowProperties::TcxCustomRowProperties(TCollection* ACollection)
    : TCollectionItem(ACollection), FRow(nullptr) {
  if (auto* C = dynamic_cast<TcxEditorPropertiesCollection*>(ACollection)) FRow = C->Row();
}

TPersistent* TcxCustomRowProperties::GetOwner() const {
  if (Collection()) return TCollectionItem::GetOwner();
  return FRow;
}

void TcxCustomRowProperties::Changed() {
  if (Collection()) {
    TCollectionItem::Changed(false);
    return;
  }
  if (FRow && FRow->Visible()) FRow->Changed(false);
}

void TcxCaptionRowProperties::PublishProperties(TPublisher<TcxCaptionRowProperties>& P) {
  using T = TcxCaptionRowProperties;
  P.Property("Caption", &T::Caption, &T::SetCaption);
  P.Property("HeaderAlignmentHorz", &T::HeaderAlignmentHorz, &T::SetHeaderAlignmentHorz).Default(taLeftJustify);
  P.Property("Hint", &T::Hint, &T::SetHint);
  P.Property("ImageIndex", &T::ImageIndex, &T::SetImageIndex).Default(-1);
}

void TcxCaptionRowProperties::CaptionChanged() {
  TcxCustomVerticalGrid* G = Row() ? Row()->OwnerGrid() : nullptr;
  if (G && !G->IsDestroying() && G->Rows()) G->Rows()->CaptionsChanged();
}

void TcxCaptionRowProperties::SetCaption(const String& Value) {
  if (FCaptionSet && FCaption == Value) return;
  FCaption = Value;
  FCaptionSet = true;
  CaptionChanged();
  Changed();
}

void TcxCaptionRowProperties::SetHeaderAlignmentHorz(TAlignment Value) {
  if (FHeaderAlignmentHorz == Value) return;
  FHeaderAlignmentHorz = Value;
  Changed();
}

void TcxCaptionRowProperties::SetHeaderAlignmentVert(TcxAlignmentVert Value) {
  if (FHeaderAlignmentVert == Value) return;
  FHeaderAlignmentVert = Value;
  Changed();
}

void TcxCaptionRowProperties::SetImageIndex(int Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  Changed();
}

void TcxCaptionRowProperties::SetHint(const String& Value) {
  if (FHint == Value) return;
  FHint = Value;
  Changed();
}

void TcxCaptionRowProperties::RestoreDefaults() {
  FCaptionSet = false;
  FCaption.clear();
  CaptionChanged();
  if (Row()) Row()->Changed(false);
}

void TcxCaptionRowProperties::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxCaptionRowProperties*>(Source)) {
    TcxCustomVerticalGrid* G = Row() ? Row()->OwnerGrid() : nullptr;
    if (G) G->Rows()->BeginUpdate();
    FCaption = S->FCaption;
    FCaptionSet = S->FCaptionSet;
    FImageIndex = S->FImageIndex;
    FHeaderAlignmentHorz = S->FHeaderAlignmentHorz;
    FHeaderAlignmentVert = S->FHeaderAlignmentVert;
    FHint = S->FHint;
    CaptionChanged();
    Changed();
    if (G) G->Rows()->EndUpdate();
    return;
  }
  TcxCustomRowProperties::Assign(Source);
}

TcxCustomEditorRowProperties::TcxCustomEditorRowProperties(TComponent* ARow) : TcxCaptionRowProperties(ARow) {
  FCellEditItem = std::make_unique<TcxCellEdit>(Row(), this);
}

TcxCustomEditorRowProperties::TcxCustomEditorRowProperties(TCollection* ACollection)
    : TcxCaptionRowProperties(ACollection) {
  FCellEditItem = std::make_unique<TcxCellEdit>(Row(), this);
}

TcxCustomEditorRowProperties::~TcxCustomEditorRowProperties() { FCellEditItem.reset(); }

TcxCustomItemDataBinding* TcxCustomEditorRowProperties::DataBinding() const { return FCellEditItem->DataBinding(); }
void TcxCustomEditorRowProperties::SetDataBinding(TcxCustomItemDataBinding* Value) {
  FCellEditItem->SetDataBinding(Value);
}
TcxCustomEditProperties* TcxCustomEditorRowProperties::EditProperties() const { return FCellEditItem->Properties(); }
void TcxCustomEditorRowProperties::SetEditProperties(TcxCustomEditProperties* Value) {
  FCellEditItem->SetProperties(Value);
}
TClass TcxCustomEditorRowProperties::EditPropertiesClass() const { return FCellEditItem->PropertiesClass(); }
void TcxCustomEditorRowProperties::SetEditPropertiesClass(TClass Value) { FCellEditItem->SetPropertiesClass(Value); }
String TcxCustomEditorRowProperties::EditPropertiesClassName() const { return FCellEditItem->PropertiesClassName(); }
void TcxCustomEditorRowProperties::SetEditPropertiesClassName(const String& Value) {
  FCellEditItem->SetPropertiesClassName(Value);
}
TcxEditRepositoryItem* TcxCustomEditorRowProperties::RepositoryItem() const { return FCellEditItem->RepositoryItem(); }
void TcxCustomEditorRowProperties::SetRepositoryItem(TcxEditRepositoryItem* Value) {
  FCellEditItem->SetRepositoryItem(Value);
}
TcxCustomEditContainerItemOptions* TcxCustomEditorRowProperties::Options() const { return FCellEditItem->Options(); }
Variant TcxCustomEditorRowProperties::Value() const { return FCellEditItem->Value(); }
int TcxCustomEditorRowProperties::CellIndex() const { return FCellEditItem->CellIndex; }

void TcxCustomEditorRowProperties::SetValue(const Variant& AValue) {
  TcxCustomVerticalGrid* G = FCellEditItem->Grid();
  if (!G || FCellEditItem->ItemIndex() < 0) return;
  TcxCustomDataController* DC = G->DataController();
  if (DC->GetRowCount() == 0) return;
  const int Row = DC->GetFocusedRowIndex();
  if (Row < 0) return;
  if ((DC->GetEditState() & 2) != 0)
    DC->SetEditValue(FCellEditItem->ItemIndex(), AValue, TcxEditValueKind(FCellEditItem->EditValueSource()));
  else
    DC->SetValue(DC->GetFilteredRecordIndex(Row), FCellEditItem->ItemIndex(), AValue);
}

void TcxCustomEditorRowProperties::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxCustomEditorRowProperties*>(Source)) {
    FCellEditItem->Assign(S->FCellEditItem.get());
    OnGetDisplayText = S->OnGetDisplayText;
    OnGetEditProperties = S->OnGetEditProperties;
    OnGetEditingProperties = S->OnGetEditingProperties;
  }
  TcxCaptionRowProperties::Assign(Source);
}

void TcxEditorRowProperties::PublishProperties(TPublisher<TcxEditorRowProperties>& P) {
  using T = TcxEditorRowProperties;
  P.Property("EditPropertiesClassName", &T::EditPropertiesClassName, &T::SetEditPropertiesClassName);
  P.Property("EditProperties", &T::EditProperties, &T::SetEditProperties);
  P.Property("RepositoryItem", &T::RepositoryItem, &T::SetRepositoryItem);
  P.Property("DataBinding", &T::DataBinding, &T::SetDataBinding);
  P.Property("Value", &T::Value, &T::SetValue);
}

void TcxEditorRowProperties::Assign(TPersistent* Source) {
  TcxCustomEditorRowProperties::Assign(Source);
  if (auto* S = dynamic_cast<TcxCustomEditorRowProperties*>(Source)) SetValue(S->Value());
}

TcxCollectionItemEditorRowProperties::TcxCollectionItemEditorRowProperties(TCollection* ACollection)
    : TcxCustomEditorRowProperties(ACollection) {}

void TcxCollectionItemEditorRowProperties::SetWidth(int Value) {
  Value = std::max(Value, 20);
  if (FWidth == Value) return;
  FWidth = Value;
  Changed();
}

void TcxCollectionItemEditorRowProperties::Assign(TPersistent* Source) {
  TcxCustomEditorRowProperties::Assign(Source);
  if (auto* S = dynamic_cast<TcxCustomEditorRowProperties*>(Source)) SetValue(S->Value());
  if (auto* S = dynamic_cast<TcxCollectionItemEditorRowProperties*>(Source)) SetWidth(S->Width());
}

TcxEditorRowItemProperties::~TcxEditorRowItemProperties() {
  // Out of the row's editors before its parts go: freeing the editor lays the row out again,
  // and that must not meet this item half destroyed.
  try {
    SetCollection(nullptr);
  } catch (...) {
  }
}

void TcxEditorRowItemProperties::PublishProperties(TPublisher<TcxEditorRowItemProperties>& P) {
  using T = TcxEditorRowItemProperties;
  P.Property("EditPropertiesClassName", &T::EditPropertiesClassName, &T::SetEditPropertiesClassName);
  P.Property("EditProperties", &T::EditProperties, &T::SetEditProperties);
  P.Property("Width", &T::Width, &T::SetWidth).Default(50);
  P.Property("Value", &T::Value, &T::SetValue);
}

TcxEditorPropertiesCollection::TcxEditorPropertiesCollection(TcxMultiEditorRow* ARow)
    : TCollection(TcxEditorRowItemProperties::StaticClass()), FRow(ARow) {}

TPersistent* TcxEditorPropertiesCollection::GetOwner() const { return FRow; }

String TcxEditorPropertiesCollection::GetNamePath() const {
  if (!FRow) return "Editors";
  return (FRow->Name().empty() ? FRow->GetNamePath() : FRow->Name()) + ".Editors";
}

void TcxEditorPropertiesCollection::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  TCollection::Notify(Item, Action);
  // The row is found by its items' captions.
  if (TcxCustomVerticalGrid* G = FRow ? FRow->OwnerGrid() : nullptr)
    if (!G->IsDestroying() && G->Rows()) G->Rows()->CaptionsChanged();
  // An item added to a row that is in a grid already joins the grid's items, once it is whole.
  if (Action == cnAdded && FRow && FRow->OwnerGrid())
    if (auto* P = dynamic_cast<TcxEditorRowItemProperties*>(Item)) P->EditContainer()->SetEditingControl(FRow->OwnerGrid());
}

void TcxEditorPropertiesCollection::Update(TCollectionItem*) {
  for (int I = 0; I < Count(); ++I) Items(I)->EditContainer()->CellIndex = I;
  if (!FRow) return;
  TcxCustomVerticalGrid* G = FRow->OwnerGrid();
  if (G && !G->IsLoading()) G->CancelEdit();
  if (FRow->Properties() && FRow->Properties()->Locked()) return;
  if (G && G->VGController() && G->VGController()->ActiveRow() == FRow &&
      G->VGController()->ActiveCellIndex() >= Count())
    G->SetFocusedRow(nullptr);
  if (TcxCustomRowViewInfo* VI = FRow->ViewInfo()) VI->ReleaseValues();
  FRow->Changed(false);
}

void TcxMultiEditorRowProperties::PublishProperties(TPublisher<TcxMultiEditorRowProperties>& P) {
  using T = TcxMultiEditorRowProperties;
  P.Property("Fixed", &T::Fixed, &T::SetFixed).Default(false);
  P.Property("Editors", &T::Editors, &T::SetEditors);
  P.Property("SeparatorKind", &T::SeparatorKind, &T::SetSeparatorKind).Default(skVertLine);
  P.Property("SeparatorString", &T::SeparatorString, &T::SetSeparatorString);
}

TcxMultiEditorRowProperties::TcxMultiEditorRowProperties(TComponent* ARow) : TcxCaptionRowProperties(ARow) {
  FEditors = std::make_unique<TcxEditorPropertiesCollection>(dynamic_cast<TcxMultiEditorRow*>(ARow));
}

TcxMultiEditorRowProperties::~TcxMultiEditorRowProperties() {
  ++FLocked;
  FEditors.reset();
}

void TcxMultiEditorRowProperties::SetFixed(bool Value) {
  if (FFixed == Value) return;
  FFixed = Value;
  Changed();
}

void TcxMultiEditorRowProperties::SetSeparatorAlignmentVert(TcxAlignmentVert Value) {
  if (FSeparatorAlignmentVert == Value) return;
  FSeparatorAlignmentVert = Value;
  Changed();
}

void TcxMultiEditorRowProperties::SetSeparatorKind(TSeparatorKind Value) {
  if (FSeparatorKind == Value) return;
  FSeparatorKind = Value;
  Changed();
}

void TcxMultiEditorRowProperties::SetSeparatorString(const String& Value) {
  if (FSeparatorString == Value) return;
  FSeparatorString = Value;
  Changed();
}

void TcxMultiEditorRowProperties::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxMultiEditorRowProperties*>(Source)) {
    SetSeparatorAlignmentVert(S->SeparatorAlignmentVert());
    SetSeparatorKind(S->SeparatorKind());
    SetSeparatorString(S->SeparatorString());
    SetFixed(S->Fixed());
    FEditors->Assign(S->Editors());
  }
  TcxCaptionRowProperties::Assign(Source);
}

// ---- The edit container of an editor -----------------------------------------------------------------------

TcxCellEdit::TcxCellEdit(TcxCustomRow* ARow, TcxCustomEditorRowProperties* ARowProperties)
    : TcxCustomInplaceEditContainer(nullptr), FRow(ARow), FRowProperties(ARowProperties) {
  // The options class depends on the row kind, known only now.
  std::unique_ptr<TcxCustomEditContainerItemOptions> O(
      static_cast<TcxCustomEditContainerItemOptions*>(GetOptionsClass()->CreateInstance(this)));
  Options()->Assign(O.get());
}

TcxCellEdit::~TcxCellEdit() = default;

TcxCustomVerticalGrid* TcxCellEdit::Grid() const { return dynamic_cast<TcxCustomVerticalGrid*>(EditingControl()); }

Variant TcxCellEdit::Value() {
  TcxCustomVerticalGrid* G = Grid();
  if (!G || ItemIndex() < 0) return Variant();
  TcxCustomDataController* DC = G->DataController();
  if (DC->GetRowCount() == 0) return Variant();
  return ValueOfRecord(DC->GetFocusedRowIndex());
}

Variant TcxCellEdit::ValueOfRecord(int ARowIndex) {
  TcxCustomVerticalGrid* G = Grid();
  if (!G || ItemIndex() < 0) return Variant();
  TcxCustomDataController* DC = G->DataController();
  if (DC->GetRowCount() == 0 || ARowIndex < 0 || ARowIndex >= DC->GetRowCount()) return Variant();
  return DC->GetValue(DC->GetFilteredRecordIndex(ARowIndex), ItemIndex());
}

void TcxCellEdit::SetValueOfRecord(int ARowIndex, const Variant& AValue) {
  TcxCustomVerticalGrid* G = Grid();
  if (!G || ItemIndex() < 0) return;
  TcxCustomDataController* DC = G->DataController();
  if (DC->GetRowCount() == 0 || ARowIndex < 0 || ARowIndex >= DC->GetRowCount()) return;
  DC->SetValue(DC->GetFilteredRecordIndex(ARowIndex), ItemIndex(), AValue);
}

bool TcxCellEdit::CanEdit() {
  TcxCustomVerticalGrid* G = Grid();
  if (!TcxCustomInplaceEditContainer::CanEdit() || !G) return false;
  if (G->OptionsData() && !G->OptionsData()->Editing()) return false;
  return (G->DataController()->GetEditOperations() & 4) != 0;
}

bool TcxCellEdit::CanFocus() { return FRow && FRow->Options()->Focusing() && TcxCustomInplaceEditContainer::CanFocus(); }

bool TcxCellEdit::CanTabStop() {
  return FRow && FRow->Options()->TabStop() && TcxCustomInplaceEditContainer::CanTabStop();
}

bool TcxCellEdit::CanInitEditing() {
  TcxCustomVerticalGrid* G = Grid();
  if (G && G->DragMode() == dmAutomatic && G->IsDragging()) {
    TcxvgHitTest* H = G->VGController()->HitTest();
    if (H->HitAt(vghc_HitValue)) return false;
  }
  return TcxCustomInplaceEditContainer::CanInitEditing();
}

void TcxCellEdit::DoGetDisplayText(int ARecordIndex, String& AText) {
  if (FRowProperties) FRowProperties->OnGetDisplayText(FRowProperties, ARecordIndex, AText);
}

bool TcxCellEdit::HasDisplayTextHandler() { return FRowProperties && bool(FRowProperties->OnGetDisplayText); }

TcxCustomEditProperties* TcxCellEdit::GetEditProperties(int ARecordIndex) {
  TcxCustomEditProperties* Result = TcxCustomInplaceEditContainer::GetEditProperties(ARecordIndex);
  if (FRowProperties && FRowProperties->OnGetEditProperties) {
    TcxCustomEditProperties* Answer = nullptr;
    FRowProperties->OnGetEditProperties(FRowProperties, ARecordIndex, Answer);
    if (Answer) {
      InitProperties(Answer);
      Result = Answer;
    }
  }
  return Result;
}

void TcxCellEdit::GetEditingProperties(int ARecordIndex, TcxCustomEditProperties*& AProperties) {
  TcxCustomInplaceEditContainer::GetEditingProperties(ARecordIndex, AProperties);
  if (FRowProperties && FRowProperties->OnGetEditingProperties) {
    TcxCustomEditProperties* Answer = nullptr;
    FRowProperties->OnGetEditingProperties(FRowProperties, ARecordIndex, Answer);
    if (Answer) {
      InitProperties(Answer);
      AProperties = Answer;
    }
  }
}

TClass TcxCellEdit::GetOptionsClass() {
  if (dynamic_cast<TcxCustomMultiEditorRow*>(FRow)) return TcxMultiEditorRowPropertiesOptions::StaticClass();
  return TcxEditorRowPropertiesOptions::StaticClass();
}

TClass TcxCellEdit::GetDataBindingClass() { return TcxItemDataBinding::StaticClass(); }

void TcxCellEdit::GetValue(int ARecordIndex, Variant& AValue) {
  TcxCustomVerticalGrid* G = Grid();
  if (!G || ItemIndex() < 0 || G->DataController()->GetRowCount() == 0) {
    AValue = Variant();
    return;
  }
  AValue = G->DataController()->GetValue(ARecordIndex, ItemIndex());
}

void TcxCellEdit::SetValue(int ARecordIndex, const Variant& AValue) {
  TcxCustomVerticalGrid* G = Grid();
  if (!G || ItemIndex() < 0 || G->DataController()->GetRowCount() == 0) return;
  G->DataController()->SetValue(ARecordIndex, ItemIndex(), AValue);
}

void TcxCellEdit::GetEditValue(Variant& AValue) {
  if (!IsEditing()) {
    AValue = Null();
    return;
  }
  TcxCustomVerticalGrid* G = Grid();
  if (G && G->Rows()->Count() > 0)
    TcxCustomInplaceEditContainer::GetEditValue(AValue);
  else
    AValue = Variant();
}

void TcxCellEdit::PropertiesChanged(TObject* Sender) {
  if (FRow) FRow->FreeLayoutInfo();
  TcxCustomInplaceEditContainer::PropertiesChanged(Sender);
}

// ---- Rows ----------------------------------------------------------------------------------------------------

TcxCustomRow::TcxCustomRow(TComponent* AOwner) : TComponent(AOwner) {}

void TcxCustomRow::CreateSubObjects() {
  FStyles.reset(static_cast<TcxvgCustomRowStyles*>(GetStylesClass()->CreateInstance(this)));
  FProperties.reset(static_cast<TcxCaptionRowProperties*>(GetPropertiesClass()->CreateInstance(this)));
  FOptions.reset(static_cast<TcxRowOptions*>(GetOptionsClass()->CreateInstance(this)));
}

TcxCustomRow::~TcxCustomRow() {
  ClearObjectLinks(this);
  // Out of the tree first: nothing may lay out a row that is half destroyed.
  if (FParent && !FParent->FFreeingChildren) FParent->ExtractChild(this);
  FParent = nullptr;
  if (FOwnerGrid && !FOwnerGrid->IsDestroying()) FOwnerGrid->RowDestroying(this);
  DeleteChildren();
  FViewInfo.reset();
  FStyles.reset();
  FProperties.reset();
  FOptions.reset();
}

TcxCustomRow* TcxCustomRow::ParentRow() const {
  if (!FParent || (FOwnerGrid && FParent == FOwnerGrid->Root())) return nullptr;
  return FParent;
}

void TcxCustomRow::SetExpanded(bool Value) {
  if (FExpanded == Value) return;
  FExpanded = Value;
  ExpansionWritten();
}

void TcxCustomRow::SetExpandedDeep(bool AValue) {
  // Without notifications: the caller tells the grid once. A stack, since a chain of rows can be
  // as deep as the grid is long.
  std::vector<TcxCustomRow*> Stack{this};
  while (!Stack.empty()) {
    TcxCustomRow* R = Stack.back();
    Stack.pop_back();
    R->FExpanded = AValue;
    Stack.insert(Stack.end(), R->FChildren.begin(), R->FChildren.end());
  }
}

void TcxCustomRow::ExpansionWritten() {
  TcxVerticalGridRows* L = FOwnerGrid && FParent ? FOwnerGrid->Rows() : nullptr;
  if (!L) return;
  if (!HasChildren()) {
    L->Changed(false);
    return;
  }
  // Outside any update the row's shown descendants leave or join the shown list in one splice;
  // inside one, the list is rebuilt once when the update ends.
  TcxvgCustomViewInfo* VI = FOwnerGrid->VGViewInfo();
  const bool Spliced = !L->IsUpdating() && !FOwnerGrid->IsLocked() && VI && VI->ShownSubtreeChanged(this);
  L->Changed(!Spliced);
}

int TcxCustomRow::VisibleIndex() const {
  if (FVisibleIndex < 0 || !FOwnerGrid) return FVisibleIndex;
  TcxvgCustomViewInfo* VI = FOwnerGrid->VGViewInfo();
  return VI ? VI->VisibleIndexOf(this) : FVisibleIndex;
}

void TcxCustomRow::SetHeight(int Value) {
  Value = std::max(Value, -1);
  if (FHeight == Value) return;
  FHeight = Value;
  Changed(false);
}

void TcxCustomRow::SetStyles(TcxvgCustomRowStyles* Value) {
  FStyles->Assign(Value);
  Changed(false);
}

void TcxCustomRow::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  Changed(true);
}

TcxCustomRowViewInfo* TcxCustomRow::LayoutInfo() {
  if (!FViewInfo) FViewInfo.reset(CreateViewInfo());
  return FViewInfo.get();
}

void TcxCustomRow::FreeLayoutInfo() {
  if (!FViewInfo) return;
  if (FOwnerGrid && FOwnerGrid->VGViewInfo()) {
    auto& L = FOwnerGrid->VGViewInfo()->RowViewInfoList;
    std::erase(L, FViewInfo.get());
  }
  FViewInfo.reset();
  if (FOwnerGrid) FOwnerGrid->LayoutChanged();
}

TcxCustomRow* TcxCustomRow::Rows(int AIndex) const {
  if (!FHasChildList) RaiseVGridError(scxVGridIndexError);
  if (AIndex < 0 || AIndex >= Count()) throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  return FChildren[size_t(AIndex)];
}

bool TcxCustomRow::HasVisibleChildren() const {
  for (TcxCustomRow* R : FChildren)
    if (R->Visible()) return true;
  return false;
}

int TcxCustomRow::IndexOf(TcxCustomRow* ARow) const {
  if (!ARow || ARow->FParent != this) return -1;
  return ARow->FIndex;
}

bool TcxCustomRow::IsParentOf(TcxCustomRow* ARow) const {
  for (TcxCustomRow* P = ARow ? ARow->FParent : nullptr; P; P = P->FParent)
    if (P == this) return true;
  return false;
}

int TcxCustomRow::Level() const {
  int L = 0;
  for (TcxCustomRow* P = ParentRow(); P; P = P->ParentRow()) ++L;
  return L;
}

bool TcxCustomRow::IsRootLevel() const { return ParentRow() == nullptr; }

void TcxCustomRow::RenumberChildren(int AFrom) {
  for (size_t I = size_t(std::max(AFrom, 0)); I < FChildren.size(); ++I) FChildren[I]->FIndex = int(I);
}

void TcxCustomRow::InsertChild(int AIndex, TcxCustomRow* ARow) {
  AIndex = std::clamp(AIndex, 0, Count());
  FChildren.insert(FChildren.begin() + AIndex, ARow);
  FHasChildList = true;
  ARow->FParent = this;
  RenumberChildren(AIndex);
}

void TcxCustomRow::ExtractChild(TcxCustomRow* ARow) {
  const int I = ARow->FIndex;
  if (I >= 0 && I < Count() && FChildren[size_t(I)] == ARow)
    FChildren.erase(FChildren.begin() + I);
  else
    std::erase(FChildren, ARow);
  RenumberChildren(I);
  ARow->FParent = nullptr;
  ARow->FIndex = -1;
  if (FOwnerGrid) FOwnerGrid->Rows()->MarkStale();
}

void TcxCustomRow::AttachToGrid(TcxCustomVerticalGrid* AGrid) {
  // The subtree in pre-order, on a stack: a chain of rows can be as deep as the grid is long.
  std::vector<TcxCustomRow*> Stack{this};
  while (!Stack.empty()) {
    TcxCustomRow* R = Stack.back();
    Stack.pop_back();
    if (AGrid != R->FOwnerGrid) R->SetVerticalGrid(AGrid);
    Stack.insert(Stack.end(), R->FChildren.rbegin(), R->FChildren.rend());
  }
}

void TcxCustomRow::AddChildAt(int AIndex, TcxCustomRow* ARow) {
  if (!ARow) return;
  if (ARow->FParent) ARow->FParent->ExtractChild(ARow);
  InsertChild(AIndex, ARow);
  ARow->AttachToGrid(FOwnerGrid);
  if (FOwnerGrid) FOwnerGrid->Rows()->MarkStale();
}

void TcxCustomRow::RemoveChild(TcxCustomRow* ARow) {
  if (ARow && ARow->FParent == this) ExtractChild(ARow);
}

void TcxCustomRow::DeleteChild(int AIndex) {
  if (!FHasChildList || AIndex < 0 || AIndex >= Count()) RaiseVGridError(scxVGridIndexError);
  ExtractChild(FChildren[size_t(AIndex)]);
}

void TcxCustomRow::DeleteChildren() {
  if (!FHasChildList) return;
  // Last to first, and without each child searching the list: freeing n children costs n. A
  // child with children of its own is emptied first, with the rows being emptied on a stack, so
  // each row is freed as a leaf and no destructor runs inside another however deep the rows go.
  std::vector<TcxCustomRow*> Emptying{this};
  FFreeingChildren = true;
  try {
    while (!Emptying.empty()) {
      TcxCustomRow* P = Emptying.back();
      if (P->FChildren.empty()) {
        Emptying.pop_back();
        continue;
      }
      TcxCustomRow* C = P->FChildren.back();
      if (!C->FChildren.empty()) {
        Emptying.push_back(C);
        continue;
      }
      P->FChildren.pop_back();
      C->FParent = nullptr;
      delete C;
    }
  } catch (...) {
    FFreeingChildren = false;
    throw;
  }
  FFreeingChildren = false;
  FHasChildList = false;
  if (FOwnerGrid) FOwnerGrid->Rows()->MarkStale();
}

void TcxCustomRow::MoveTo(TcxCustomRow* ANewParent) {
  if (!FOwnerGrid) return;
  if (!ANewParent) ANewParent = FOwnerGrid->Root();
  // Onto itself, its parent or one of its own descendants (which would cut the subtree off
  // into a cycle): nothing.
  if (ANewParent == this || ANewParent == FParent || IsParentOf(ANewParent)) return;
  if (FParent) FParent->ExtractChild(this);
  ANewParent->InsertChild(ANewParent->Count(), this);
  FOwnerGrid->Rows()->MarkStale();
  Changed(true);
}

void TcxCustomRow::SetRowIndex(int ANewIndex) {
  if (!FParent || ANewIndex < 0 || ANewIndex >= FParent->Count() || ANewIndex == FIndex) return;
  auto& L = FParent->FChildren;
  L.erase(L.begin() + FIndex);
  L.insert(L.begin() + ANewIndex, this);
  FParent->RenumberChildren(std::min(FIndex, ANewIndex));
  if (FOwnerGrid) FOwnerGrid->Rows()->MarkStale();
  Changed(true);
}

void TcxCustomRow::Expand(bool ARecursive) {
  if (!HasChildren()) {
    SetExpanded(true);
    return;
  }
  if (ARecursive)
    SetExpandedDeep(true);
  else
    FExpanded = true;
  ExpansionWritten();
}

void TcxCustomRow::Collapse(bool ARecursive) {
  if (ARecursive)
    SetExpandedDeep(false);
  else
    FExpanded = false;
  ExpansionWritten();
}

TcxCustomRow* TcxCustomRow::GetLastVisibleChild() {
  // Down through the last visible child of each expanded row, one level per step.
  TcxCustomRow* Found = nullptr;
  for (const TcxCustomRow* P = this; P;) {
    TcxCustomRow* Last = nullptr;
    for (auto It = P->FChildren.rbegin(); It != P->FChildren.rend(); ++It)
      if ((*It)->Visible()) {
        Last = *It;
        break;
      }
    if (!Last) break;
    Found = Last;
    P = Last->Expanded() ? Last : nullptr;
  }
  return Found;
}

String TcxCustomRow::GetStoredObjectName() {
  if (FOwnerGrid && FOwnerGrid->NameMode() && !Name().empty()) return Name();
  return IntToStr(FRowID);
}

void TcxCustomRow::GetStoredProperties(std::vector<String>& AProperties) {
  for (const char* N : {"AParentID", "Index", "Visible", "Height", "Expanded"}) AProperties.push_back(N);
}

Variant TcxCustomRow::GetStoredPropertyValue(const String& AName) {
  if (SameText(AName, "Visible")) return Variant(FVisible);
  if (SameText(AName, "Height")) return Variant(Integer(FHeight));
  if (SameText(AName, "Expanded")) return Variant(FExpanded);
  if (SameText(AName, "Index")) return Variant(Integer(FIndex));
  if (SameText(AName, "AParentID")) {
    TcxCustomRow* P = ParentRow();
    if (FOwnerGrid && FOwnerGrid->NameMode()) return Variant(P ? P->GetStoredObjectName() : String("-1"));
    return Variant(Integer(P ? P->RowID() : -1));
  }
  return Null();
}

void TcxCustomRow::SetStoredPropertyValue(const String& AName, const Variant& AValue) {
  if (SameText(AName, "Visible"))
    SetVisible(AValue.AsBoolean());
  else if (SameText(AName, "Height"))
    SetHeight(AValue.AsInteger());
  else if (SameText(AName, "Expanded"))
    SetExpanded(AValue.AsBoolean());
  else if (SameText(AName, "Index")) {
    if (!(FOwnerGrid && FOwnerGrid->NameMode())) SetRowIndex(AValue.AsInteger());
  } else if (SameText(AName, "AParentID")) {
    if (FOwnerGrid && !FOwnerGrid->NameMode()) {
      TcxCustomRow* P = FOwnerGrid->Rows()->FindRowByID(AValue.AsInteger());
      MoveTo(P ? P : FOwnerGrid->Root());
    }
  }
}

bool TcxCustomRow::CanFocus() { return FOptions->Focusing(); }

void TcxCustomRow::Changed(bool AStructureChanged) {
  if (FOwnerGrid && FParent) FOwnerGrid->Rows()->Changed(AStructureChanged);
}

int TcxCustomRow::GetDefaultHeight() {
  TcxViewParams P;
  RowHeaderParams(this, P);
  int H = FontTextHeight(P.Font) + 4;
  if (FOwnerGrid) H = std::max(H, FOwnerGrid->OptionsView()->RowHeight());
  return H;
}

TClass TcxCustomRow::GetPropertiesClass() { return TcxCaptionRowProperties::StaticClass(); }

int TcxCustomRow::GetRealHeight() { return std::max(FHeight, GetDefaultHeight()); }

void TcxCustomRow::SetVerticalGrid(TcxCustomVerticalGrid* AGrid) {
  if (FOwnerGrid == AGrid) return;
  FOwnerGrid = AGrid;
  if (AGrid) FRowID = AGrid->Rows()->TakeNextRowID();
}

void TcxCustomRow::RestoreDefaults() {
  FHeight = -1;
  FOptions->RestoreDefaults();
}

void TcxCustomRow::GetCaptions(std::vector<String>& ACaptions) { ACaptions.push_back(FProperties->Caption()); }

void TcxCustomRow::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxCustomRow*>(Source)) {
    FHeight = S->FHeight;
    FVisible = S->FVisible;
    FExpanded = S->FExpanded;
    if (FProperties->ClassType() == S->FProperties->ClassType() || dynamic_cast<TcxCaptionRowProperties*>(S->FProperties.get()))
      FProperties->Assign(S->FProperties.get());
    FStyles->Assign(S->FStyles.get());
    return;
  }
  TComponent::Assign(Source);
}

void TcxCustomRow::SetName(const String& NewName) {
  TComponent::SetName(NewName);
  if (!IsComponentLoading(this)) Changed(false);
}

void TcxCustomRow::GetChildren(const TGetChildProc& Proc, TComponent*) {
  for (TcxCustomRow* C : FChildren) Proc(C);
}

TComponent* TcxCustomRow::GetParentComponent() const {
  if (TcxCustomRow* P = ParentRow()) return P;
  return FOwnerGrid;
}

void TcxCustomRow::SetParentComponent(TComponent* Value) {
  if (FParent) FParent->ExtractChild(this);
  if (auto* G = dynamic_cast<TcxCustomVerticalGrid*>(Value)) {
    G->Root()->AddChild(this);
  } else if (auto* R = dynamic_cast<TcxCustomRow*>(Value)) {
    R->AddChild(this);
  }
}

void TcxCategoryRow::PublishProperties(TPublisher<TcxCategoryRow>& P) {
  using T = TcxCategoryRow;
  P.Property("Expanded", &T::Expanded, &T::SetExpanded).Default(true);
  P.Property("Height", &T::Height, &T::SetHeight).Default(-1);
  P.Property("Options", &T::Options, &T::SetOptions);
  P.Property("Properties", &T::Properties, &T::SetProperties);
  P.Property("Visible", &T::Visible, &T::SetVisible).Default(true);
}

TcxCategoryRow::TcxCategoryRow(TComponent* AOwner) : TcxCustomRow(AOwner) { CreateSubObjects(); }

void TcxCategoryRow::GetStoredProperties(std::vector<String>& AProperties) {
  AProperties.push_back("Caption");
  TcxCustomRow::GetStoredProperties(AProperties);
}

Variant TcxCategoryRow::GetStoredPropertyValue(const String& AName) {
  if (SameText(AName, "Caption")) return Variant(Properties()->Caption());
  return TcxCustomRow::GetStoredPropertyValue(AName);
}

void TcxCategoryRow::SetStoredPropertyValue(const String& AName, const Variant& AValue) {
  if (SameText(AName, "Caption")) {
    const String S = VarIsNull(AValue) ? String() : VarToStr(AValue);
    if (!S.empty()) Properties()->SetCaption(S);
    return;
  }
  TcxCustomRow::SetStoredPropertyValue(AName, AValue);
}

int TcxCategoryRow::GetDefaultHeight() {
  TcxViewParams P;
  RowHeaderParams(this, P);
  int H = FontTextHeight(P.Font) + 4;
  if (TcxCustomVerticalGrid* G = OwnerGrid()) {
    H = std::max(H, G->OptionsView()->RowHeight());
    if (G->VGViewInfo() && G->VGViewInfo()->ExplorerStyleInUse) H = std::max(H, G->VGViewInfo()->ExplorerGlyphSize.cy + 2);
  }
  return H;
}

bool TcxCustomEditorRow::CanFocus() {
  return TcxCustomRow::CanFocus() && EditorProperties()->Options()->Focusing();
}

int TcxCustomEditorRow::GetDefaultHeight() {
  int H = TcxCustomRow::GetDefaultHeight();
  if (TcxCustomVerticalGrid* G = OwnerGrid()) {
    TcxViewParams P;
    G->Styles()->GetContentParams(EditorProperties(), false, -1, P);
    H = std::max(H, FontTextHeight(P.Font) + 4);
  }
  return H;
}

TcxCellEdit* TcxCustomEditorRow::GetEditContainer(int) { return EditorProperties()->EditContainer(); }

void TcxCustomEditorRow::SetVerticalGrid(TcxCustomVerticalGrid* AGrid) {
  TcxCustomRow::SetVerticalGrid(AGrid);
  EditorProperties()->EditContainer()->SetEditingControl(AGrid);
}

void TcxEditorRow::PublishProperties(TPublisher<TcxEditorRow>& P) {
  using T = TcxEditorRow;
  P.Property("Expanded", &T::Expanded, &T::SetExpanded).Default(true);
  P.Property("Height", &T::Height, &T::SetHeight).Default(-1);
  P.Property("Options", &T::Options, &T::SetOptions);
  P.Property("Properties", &T::Properties, &T::SetProperties);
  P.Property("Visible", &T::Visible, &T::SetVisible).Default(true);
}

TcxEditorRow::TcxEditorRow(TComponent* AOwner) : TcxCustomEditorRow(AOwner) { CreateSubObjects(); }

bool TcxCustomMultiEditorRow::CanFocus() {
  if (!TcxCustomRow::CanFocus()) return false;
  TcxEditorPropertiesCollection* E = Properties()->Editors();
  for (int I = 0; I < E->Count(); ++I)
    if (E->Items(I)->Options()->Focusing()) return true;
  return false;
}

int TcxCustomMultiEditorRow::GetDefaultHeight() {
  int H = TcxCustomRow::GetDefaultHeight();
  if (TcxCustomVerticalGrid* G = OwnerGrid()) {
    TcxEditorPropertiesCollection* E = Properties()->Editors();
    for (int I = 0; I < E->Count(); ++I) {
      TcxViewParams P;
      G->Styles()->GetContentParams(E->Items(I), false, -1, P);
      H = std::max(H, FontTextHeight(P.Font) + 4);
    }
  }
  return H;
}

TcxCellEdit* TcxCustomMultiEditorRow::GetEditContainer(int ACellIndex) {
  TcxEditorPropertiesCollection* E = Properties()->Editors();
  if (ACellIndex < 0 || ACellIndex >= E->Count()) return nullptr;
  return E->Items(ACellIndex)->EditContainer();
}

int TcxCustomMultiEditorRow::GetEditContainerCount() { return Properties()->Editors()->Count(); }

void TcxCustomMultiEditorRow::SetVerticalGrid(TcxCustomVerticalGrid* AGrid) {
  TcxCustomRow::SetVerticalGrid(AGrid);
  TcxEditorPropertiesCollection* E = Properties()->Editors();
  for (int I = 0; I < E->Count(); ++I) E->Items(I)->EditContainer()->SetEditingControl(AGrid);
}

void TcxCustomMultiEditorRow::GetCaptions(std::vector<String>& ACaptions) {
  TcxEditorPropertiesCollection* E = Properties()->Editors();
  for (int I = 0; I < E->Count(); ++I) ACaptions.push_back(E->Items(I)->Caption());
}

void TcxMultiEditorRow::PublishProperties(TPublisher<TcxMultiEditorRow>& P) {
  using T = TcxMultiEditorRow;
  P.Property("Expanded", &T::Expanded, &T::SetExpanded).Default(true);
  P.Property("Height", &T::Height, &T::SetHeight).Default(-1);
  P.Property("Options", &T::Options, &T::SetOptions);
  P.Property("Properties", &T::Properties, &T::SetProperties);
  P.Property("Visible", &T::Visible, &T::SetVisible).Default(true);
}

TcxMultiEditorRow::TcxMultiEditorRow(TComponent* AOwner) : TcxCustomMultiEditorRow(AOwner) { CreateSubObjects(); }

// ---- The row list ------------------------------------------------------------------------------------------------

// Captions with their letters in upper case, each to the first row of the list that has it.
struct TcxVerticalGridRows::TCaptionIndex {
  std::unordered_map<String, TcxCustomRow*> Rows;
};

TcxVerticalGridRows::TcxVerticalGridRows(TcxCustomVerticalGrid* AOwner) : FOwner(AOwner) {}
TcxVerticalGridRows::~TcxVerticalGridRows() = default;

TcxCustomRow* TcxVerticalGridRows::Root() const { return FOwner->Root(); }

void TcxVerticalGridRows::MarkStale() {
  FCount = -1;
  FCaptionsIndexed = false;
  FOwner->ShownRowsChanged();
}

void TcxVerticalGridRows::Rebuild() {
  FList.clear();
  TcxCustomRow* R = Root();
  if (!R) {
    FCount = 0;
    return;
  }
  // Pre-order, hidden and collapsed rows included.
  std::vector<std::pair<TcxCustomRow*, size_t>> Stack;
  Stack.emplace_back(R, 0);
  while (!Stack.empty()) {
    auto& [Row, Next] = Stack.back();
    if (Next >= Row->FChildren.size()) {
      Stack.pop_back();
      continue;
    }
    TcxCustomRow* C = Row->FChildren[Next++];
    C->FFlatIndex = int(FList.size());
    FList.push_back(C);
    if (!C->FChildren.empty()) Stack.emplace_back(C, 0);
  }
  FCount = int(FList.size());
}

TcxCustomRow* TcxVerticalGridRows::FindByCaption(const String& ACaption) {
  Count();
  if (!FCaptionsIndexed) {
    if (!FCaptionIndex) FCaptionIndex = std::make_unique<TCaptionIndex>();
    auto& Index = FCaptionIndex->Rows;
    Index.clear();
    std::vector<String> Captions;
    for (TcxCustomRow* R : FList) {
      Captions.clear();
      R->GetCaptions(Captions);
      for (const String& C : Captions) Index.try_emplace(UpperCase(C), R);
    }
    FCaptionsIndexed = true;
  }
  const auto It = FCaptionIndex->Rows.find(UpperCase(ACaption));
  return It == FCaptionIndex->Rows.end() ? nullptr : It->second;
}

int TcxVerticalGridRows::Count() {
  if (FCount < 0) Rebuild();
  return FCount;
}

TcxCustomRow* TcxVerticalGridRows::Items(int AIndex) {
  if (AIndex < 0 || AIndex >= Count()) RaiseVGridError(scxVGridIndexError);
  return FList[size_t(AIndex)];
}

int TcxVerticalGridRows::IndexOf(TcxCustomRow* ARow) {
  if (!ARow) return -1;
  Count();
  const int I = ARow->FFlatIndex;
  return I >= 0 && I < FCount && FList[size_t(I)] == ARow ? I : -1;
}

void TcxVerticalGridRows::AddToRoot(TcxCustomRow* ARow) {
  if (ARow && Root()) Root()->AddChild(ARow);
}

void TcxVerticalGridRows::AddToParent(TcxCustomRow* AParent, TcxCustomRow* ARow) {
  if (AParent && ARow) AParent->AddChild(ARow);
}

void TcxVerticalGridRows::EndUpdate() {
  if (FUpdateLockLevel <= 0) return;
  if (--FUpdateLockLevel == 0 && FChangePending) Changed(FStructureChangePending);
}

void TcxVerticalGridRows::Changed(bool AStructureChanged) {
  if (AStructureChanged) FOwner->ShownRowsChanged();
  if (FUpdateLockLevel > 0) {
    FChangePending = true;
    FStructureChangePending = FStructureChangePending || AStructureChanged;
    return;
  }
  FChangePending = false;
  FStructureChangePending = false;
  TcxObjectLinkScope Link(FOwner);
  FOwner->RowsLayoutChanged();
  if (!Link.Alive()) return;
  TcxvgOptionsView* OV = FOwner->OptionsView();
  if (OV && !FOwner->IsLocked()) OV->SetRowHeaderWidth(OV->RowHeaderWidth());
}

void TcxVerticalGridRows::Clear() {
  BeginUpdate();
  try {
    FOwner->SetFocusedRow(nullptr);
    if (Root()) Root()->DeleteChildren();
    MarkStale();
    FChangePending = true;
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxVerticalGridRows::CopyRow(TcxCustomRow* ASource, TcxCustomRow* AParent) {
  // Pre-order with the pending (source, new parent) pairs on a stack, not one call per level.
  std::vector<std::pair<TcxCustomRow*, TcxCustomRow*>> Pending{{ASource, AParent}};
  while (!Pending.empty()) {
    auto [Source, Parent] = Pending.back();
    Pending.pop_back();
    TcxCustomRow* R = FOwner->AddChild(Parent == Root() ? nullptr : Parent, Source->ClassType());
    R->FRowID = Source->FRowID;
    R->Assign(Source);
    for (auto It = Source->FChildren.rbegin(); It != Source->FChildren.rend(); ++It) Pending.emplace_back(*It, R);
  }
}

void TcxVerticalGridRows::Assign(TcxVerticalGridRows* Source) {
  if (!Source) RaiseVGridError(scxVGridAssignRowsError);
  BeginUpdate();
  try {
    Clear();
    int Highest = -1;
    for (TcxCustomRow* C : std::vector<TcxCustomRow*>(Source->Root()->FChildren)) CopyRow(C, Root());
    // The copies keep their IDs: later rows must not take one of them.
    for (int I = 0; I < Count(); ++I) Highest = std::max(Highest, FList[size_t(I)]->FRowID);
    RaiseNextRowID(Highest);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

TcxCustomRow* TcxVerticalGridRows::FindRowByID(int AID) {
  if (AID == -1) return Root();
  for (int I = 0; I < Count(); ++I)
    if (FList[size_t(I)]->RowID() == AID) return FList[size_t(I)];
  return nullptr;
}

void TcxVerticalGridRows::RestoreDefaults() {
  BeginUpdate();
  for (int I = 0; I < Count(); ++I) FList[size_t(I)]->RestoreDefaults();
  FChangePending = true;
  EndUpdate();
}
