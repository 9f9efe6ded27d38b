// The vertical grid's customizing object, its window with the lists of hidden rows and
// categories, dragging entries back into the grid, and the "New Category" dialog.

#include "ui/grids/cxVGridCustomizing.h"

#include <algorithm>

#include "platform/controls/NativeControls.h"
#include "platform/controls/NativeMenus.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/vcl/ComCtrlsBars.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/editors/cxTextEdit.h"
#include "ui/editorset/cxButtons.h"
#include "ui/grids/cxVGridController.h"
#include "ui/grids/cxVGridViewInfo.h"

namespace {

// Detaches a part of the window from its parent and frees it.
template <class T>
void FreeVGridCustomizingPart(T*& APart) {
  T* Part = APart;
  APart = nullptr;
  if (!Part) return;
  Part->SetParent(nullptr);
  delete Part;
}

void PlaceOnVGridCustomizingForm(TControl* AControl, TWinControl* AParent) {
  AControl->SetParent(AParent);
  AControl->SetAlign(alClient);
  AControl->SetParentFont(true);
  AControl->SetParentColor(true);
}

const char* const kCreateCategoryResource =
    "object fmCreateCategory: TfmCreateCategory\n"
    "  Left = 0\n"
    "  Top = 0\n"
    "  BorderStyle = bsDialog\n"
    "  ClientHeight = 87\n"
    "  ClientWidth = 279\n"
    "  Color = clBtnFace\n"
    "  Font.Name = 'MS Sans Serif'\n"
    "  Font.Height = -11\n"
    "  OnCreate = FormCreate\n"
    "  object lbCaption: TLabel\n"
    "    Left = 11\n"
    "    Top = 13\n"
    "    FocusControl = edCaption\n"
    "  end\n"
    "  object Bevel: TBevel\n"
    "    Left = 11\n"
    "    Top = 42\n"
    "    Width = 260\n"
    "    Height = 4\n"
    "    Shape = bsTopLine\n"
    "  end\n"
    "  object btOK: TcxButton\n"
    "    Left = 113\n"
    "    Top = 55\n"
    "    Width = 75\n"
    "    Height = 24\n"
    "    Default = True\n"
    "    ModalResult = 1\n"
    "    TabOrder = 1\n"
    "  end\n"
    "  object btCancel: TcxButton\n"
    "    Left = 196\n"
    "    Top = 55\n"
    "    Width = 75\n"
    "    Height = 24\n"
    "    Cancel = True\n"
    "    ModalResult = 2\n"
    "    TabOrder = 2\n"
    "  end\n"
    "  object edCaption: TcxTextEdit\n"
    "    Left = 72\n"
    "    Top = 10\n"
    "    Width = 199\n"
    "    Height = 21\n"
    "    TabOrder = 0\n"
    "    Properties.OnChange = edCaptionPropertiesChange\n"
    "  end\n"
    "end\n";

}  // namespace

// ---- Customizing object ------------------------------------------------------------------------------------------

TcxVerticalGridCustomizing::TcxVerticalGridCustomizing(TPersistent* AOwner) : TcxOwnedInterfacedPersistent(AOwner) {}

TcxVerticalGridCustomizing::~TcxVerticalGridCustomizing() { SetVisible(false); }

TcxCustomVerticalGrid* TcxVerticalGridCustomizing::OwnerGrid() const {
  return dynamic_cast<TcxCustomVerticalGrid*>(Owner());
}

void TcxVerticalGridCustomizing::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxVerticalGridCustomizing*>(Source)) {
    SetListRowCount(S->ListRowCount());
    SetVisible(S->Visible());
    return;
  }
  TcxOwnedInterfacedPersistent::Assign(Source);
}

void TcxVerticalGridCustomizing::SetVisible(bool Value) {
  if (Value == FVisible) return;
  TcxCustomVerticalGrid* G = OwnerGrid();
  if (Value && (!G || G->Rows()->Count() == 0)) return;
  FVisible = Value;
  if (Value)
    CreateControls();
  else
    DestroyControls();
}

void TcxVerticalGridCustomizing::SetCategoryButtonsVisible(bool Value) {
  FCategoryButtonsVisible = Value;
  if (FButtonPanel) FButtonPanel->SetVisible(Value);
}

void TcxVerticalGridCustomizing::CreateControls() {
  if (FCustomizingForm) return;
  TcxCustomVerticalGrid* G = OwnerGrid();
  FSavedDragMode = G->DragMode();
  G->SetDragMode(dmAutomatic);
  CreateCustomizingForm();
  FCategoryList = new TcxVerticalGridItemsCustomizeListBox(FCustomizingForm, G, true);
  FCategoryList->OnClick = TNotifyEvent(this, &TcxVerticalGridCustomizing::UpdateButtons);
  FRowList = new TcxVerticalGridItemsCustomizeListBox(FCustomizingForm, G, false);
  FCategoryList->SetItemHeight(FListLineHeight);
  FRowList->SetItemHeight(FListLineHeight);
  FTabPages = new TPageControl(FCustomizingForm);
  FTabPages->SetHotTrack(true);
  FRowsPage = new TTabSheet(FCustomizingForm);
  FRowsPage->SetCaption(scxRowsPageCaption);
  FCategoriesPage = new TTabSheet(FCustomizingForm);
  FCategoriesPage->SetCaption(scxCategoriesPageCaption);
  CreateCategoryButtons();
  BuildLayout();
}

void TcxVerticalGridCustomizing::CreateCustomizingForm() {
  TcxCustomVerticalGrid* G = OwnerGrid();
  auto* F = new TForm(nullptr, 0);
  FCustomizingForm = F;
  F->SetCaption(scxCustomizeCaption_vg);
  F->SetBorderStyle(bsSizeToolWin);
  F->SetBorderIcons(TBorderIcons{biSystemMenu});
  F->SetFormStyle(fsStayOnTop);
  F->Font()->Assign(G->Font());
  const TSize Metrics = GetFormMetrics();
  F->SetClientWidth(Metrics.cx * GetFontTextWidth(*F->Font(), "0"));
  FListLineHeight = GetFontTextHeight(*F->Font(), "Wg") + Metrics.cy;
  F->SetClientHeight((FListRowCount + 1) * FListLineHeight);
  F->Constraints()->SetMinWidth(F->Width());
  F->SetColor(clBtnFace);
  F->OnShow = TNotifyEvent(this, &TcxVerticalGridCustomizing::FormShow);
  F->OnClose = TCloseEvent(this, &TcxVerticalGridCustomizing::FormClose);
  // Moving, sizing and closing are all the window menu keeps.
  if (HMENU Menu = GetSystemMenu(F->Handle(), FALSE)) {
    DeleteMenu(Menu, 7, MF_BYPOSITION);
    DeleteMenu(Menu, 5, MF_BYPOSITION);
    DeleteMenu(Menu, SC_MAXIMIZE, MF_BYCOMMAND);
    DeleteMenu(Menu, SC_MINIMIZE, MF_BYCOMMAND);
    DeleteMenu(Menu, SC_RESTORE, MF_BYCOMMAND);
  }
}

void TcxVerticalGridCustomizing::CreateCategoryButtons() {
  TcxCustomVerticalGrid* G = OwnerGrid();
  FButtonPanel = new TPanel(FCustomizingForm);
  FButtonPanel->SetAlign(alBottom);
  FButtonPanel->SetHeight(35);
  FButtonPanel->SetBevelOuter(bvNone);
  FButtonPanel->SetVisible(FCategoryButtonsVisible);
  FButtonPanel->SetParent(FCategoriesPage);
  auto MakeButton = [&](int ALeft, int ATabOrder, const char* ACaption, bool AEnabled, void (TcxVerticalGridCustomizing::*AClick)(TObject*)) {
    auto* B = new TcxButton(FCustomizingForm);
    B->SetParent(FButtonPanel);
    B->SetBounds(ALeft, 7, 75, 25);
    B->SetTabOrder(ATabOrder);
    B->SetCaption(ACaption);
    B->SetEnabled(AEnabled);
    B->LookAndFeel()->Assign(G->LookAndFeel());
    B->OnClick = TNotifyEvent(this, AClick);
    return B;
  };
  FNewButton = MakeButton(7, 0, scxNewCategoryButton, true, &TcxVerticalGridCustomizing::CreateCategory);
  FDeleteButton = MakeButton(90, 1, scxDeleteCategoryButton, false, &TcxVerticalGridCustomizing::DeleteCategory);
}

void TcxVerticalGridCustomizing::BuildLayout() {
  PlaceOnVGridCustomizingForm(FTabPages, FCustomizingForm);
  FRowsPage->SetPageControl(FTabPages);
  PlaceOnVGridCustomizingForm(FRowList, FRowsPage);
  FCategoriesPage->SetPageControl(FTabPages);
  PlaceOnVGridCustomizingForm(FCategoryList, FCategoriesPage);
  ShowForm();
}

void TcxVerticalGridCustomizing::ShowForm() {
  TcxCustomVerticalGrid* G = OwnerGrid();
  TForm* F = FCustomizingForm;
  if (FormPosition.x == -10000 && FormPosition.y == -10000) {
    // Beside the grid's top-right corner, pulled inside the desktop.
    const TPoint Corner = G->ClientToScreen(TPoint{G->Width(), 0});
    const TRect Desktop = Screen().DesktopRect();
    int Left = Corner.x, Top = Corner.y;
    if (Left + F->Width() > Desktop.right) Left = Desktop.right - F->Width();
    if (Top + F->Height() > Desktop.bottom) Top = Desktop.bottom - F->Height();
    Left = std::max<int>(Left, Desktop.left);
    Top = std::max<int>(Top, Desktop.top);
    F->SetBounds(Left, Top, F->Width(), F->Height());
  } else {
    F->SetBounds(FormPosition.x, FormPosition.y, F->Width(), F->Height());
  }
  auto Fill = [](TcxVerticalGridItemsCustomizeListBox* AList, int AIndex) {
    AList->RebuildItems();
    if (AIndex >= 0 && AIndex < AList->Count()) AList->SetItemIndex(AIndex);
  };
  Fill(FRowList, LastRowIndex);
  Fill(FCategoryList, LastCategoryIndex);
  F->Show();
}

void TcxVerticalGridCustomizing::FormShow(TObject*) {
  if (TcxCustomVerticalGrid* G = OwnerGrid()) G->DoCustomizationFormVisibleChanged();
}

void TcxVerticalGridCustomizing::FormClose(TObject*, TCloseAction&) {
  TcxCustomVerticalGrid* G = OwnerGrid();
  FormPosition = TPoint{FCustomizingForm->Left(), FCustomizingForm->Top()};
  LastRowIndex = FRowList && FRowList->Parent() ? FRowList->ItemIndex() : -1;
  LastCategoryIndex = FCategoryList && FCategoryList->Parent() ? FCategoryList->ItemIndex() : -1;
  SetVisible(false);
  if (G) G->DoCustomizationFormVisibleChanged();
}

void TcxVerticalGridCustomizing::DestroyControls() {
  if (!FCustomizingForm) return;
  TForm* F = FCustomizingForm;
  FCustomizingForm = nullptr;
  TcxCustomVerticalGrid* G = OwnerGrid();
  try {
    FormPosition = TPoint{F->Left(), F->Top()};
    F->OnShow = nullptr;
    F->OnClose = nullptr;
    FreeVGridCustomizingPart(FNewButton);
    FreeVGridCustomizingPart(FDeleteButton);
    FreeVGridCustomizingPart(FButtonPanel);
    FreeVGridCustomizingPart(FCategoryList);
    FreeVGridCustomizingPart(FRowList);
    FreeVGridCustomizingPart(FRowsPage);
    FreeVGridCustomizingPart(FCategoriesPage);
    FreeVGridCustomizingPart(FTabPages);
    LastRowIndex = LastCategoryIndex = -1;
  } catch (...) {
    delete F;
    throw;
  }
  if (!G || G->IsDestroying()) {
    delete F;
    return;
  }
  G->SetDragMode(FSavedDragMode);
  F->Hide();
  F->Release();
}

bool TcxVerticalGridCustomizing::IsPointOverLists(const TPoint& AScreenPoint) {
  if (!FCustomizingForm || !FCustomizingForm->Visible()) return false;
  for (TcxVerticalGridItemsCustomizeListBox* L : {FRowList, FCategoryList}) {
    if (!L || !L->Showing()) continue;
    const TPoint P = L->ScreenToClient(AScreenPoint);
    if (RectContainsPoint(L->ClientRect(), P)) return true;
  }
  return false;
}

void TcxVerticalGridCustomizing::RepaintLists() {
  if (FRowList) FRowList->Repaint();
  if (FCategoryList) FCategoryList->Repaint();
  if (FTabPages) FTabPages->Repaint();
}

void TcxVerticalGridCustomizing::RefreshLists() {
  if (FRowList && FRowList->Parent()) FRowList->RebuildItems();
  if (FCategoryList && FCategoryList->Parent()) FCategoryList->RebuildItems();
  UpdateButtons();
}

void TcxVerticalGridCustomizing::UpdateButtons(TObject*) {
  if (FDeleteButton) FDeleteButton->SetEnabled(FCategoryList && FCategoryList->ItemIndex() >= 0);
}

void TcxVerticalGridCustomizing::ActivateCategoriesPage() {
  if (FCustomizingForm && FCustomizingForm->Visible() && FCategoryList)
    if (auto* P = dynamic_cast<TTabSheet*>(FCategoryList->Parent())) FTabPages->SetActivePage(P);
}

void TcxVerticalGridCustomizing::ActivateRowsPage() {
  if (FCustomizingForm && FCustomizingForm->Visible() && FRowList)
    if (auto* P = dynamic_cast<TTabSheet*>(FRowList->Parent())) FTabPages->SetActivePage(P);
}

void TcxVerticalGridCustomizing::RowDestroying(TcxCustomRow* ARow) {
  if (FRowList) FRowList->RemoveRow(ARow);
  if (FCategoryList) FCategoryList->RemoveRow(ARow);
}

void TcxVerticalGridCustomizing::CreateCategory(TObject*) {
  TcxCustomVerticalGrid* G = OwnerGrid();
  String Caption;
  TcxObjectLinkScope Link(G);
  if (!ExecuteNewCategoryDialog(FCustomizingForm, Caption, G->LookAndFeel())) return;
  if (!Link.Alive()) return;
  G->BeginUpdate();
  try {
    auto* R = static_cast<TcxCategoryRow*>(G->Add(TcxCategoryRow::StaticClass()));
    R->SetVisible(false);
    R->Properties()->SetCaption(Caption);
    String Name;
    MakeUniqueItemName(G->Owner(), G, R, Name, scxVGridRuntimeCreatedRow, "Tcx");
    R->SetName(Name);
  } catch (...) {
    if (Link.Alive()) G->EndUpdate();
    throw;
  }
  G->EndUpdate();
  if (Link.Alive()) RefreshAfterChange();
}

void TcxVerticalGridCustomizing::DeleteCategory(TObject*) {
  if (!FCategoryList) return;
  const int Index = FCategoryList->ItemIndex();
  if (Index < 0) return;
  TcxCustomRow* Row = FCategoryList->RowAt(Index);
  FCategoryList->Items()->Delete(Index);
  TcxObjectLinkScope Link(OwnerGrid());
  delete Row;
  if (Link.Alive()) RefreshAfterChange();
}

// ---- The lists ---------------------------------------------------------------------------------------------------

TcxVerticalGridItemsCustomizeListBox::TcxVerticalGridItemsCustomizeListBox(TComponent* AOwner,
                                                                           TcxCustomVerticalGrid* AGrid,
                                                                           bool ACategories)
    : TcxCustomizeListBox(AOwner), FIsCategoryList(ACategories), FOwnerGrid(AGrid) {
  SetStyle(lbOwnerDrawFixed);
  SetDoubleBuffered(true);
  FItemCanvas = std::make_unique<TcxCanvas>(Canvas());
}

TcxVerticalGridItemsCustomizeListBox::~TcxVerticalGridItemsCustomizeListBox() = default;

TcxCustomRow* TcxVerticalGridItemsCustomizeListBox::RowAt(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) return nullptr;
  return static_cast<TcxCustomRow*>(Items()->Objects(AIndex));
}

void TcxVerticalGridItemsCustomizeListBox::RebuildItems() {
  const int Index = ItemIndex();
  TStrings* L = Items();
  L->BeginUpdate();
  try {
    L->Clear();
    TcxVerticalGridRows* Rows = FOwnerGrid->Rows();
    const int N = Rows->Count();
    for (int I = 0; I < N; ++I) {
      TcxCustomRow* R = Rows->Items(I);
      const bool IsCategory = dynamic_cast<TcxCategoryRow*>(R) != nullptr;
      if (IsCategory == FIsCategoryList && !R->Visible() && R->Options()->ShowInCustomizationForm())
        L->AddObject("", R);
    }
  } catch (...) {
    L->EndUpdate();
    throw;
  }
  L->EndUpdate();
  if (FDragging && Index < Count()) SetItemIndex(Index);
  Repaint();
}

void TcxVerticalGridItemsCustomizeListBox::RemoveRow(TcxCustomRow* ARow) {
  TStrings* L = Items();
  for (int I = L->Count() - 1; I >= 0; --I)
    if (L->Objects(I) == ARow) L->Delete(I);
}

void TcxVerticalGridItemsCustomizeListBox::CalcItemLayout(const TRect& ARect, TcxCustomRowHeaderInfo* AHeaderInfo) {
  AHeaderInfo->Calc(ARect, FOwnerGrid->VGViewInfo(), nullptr, false);
}

void TcxVerticalGridItemsCustomizeListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
  TcxCustomRow* Row = RowAt(Index);
  TcxvgPainter* Painter = FOwnerGrid->ViewInfo() ? static_cast<TcxvgPainter*>(FOwnerGrid->ViewInfo()->Painter()) : nullptr;
  if (!Row || !Painter || !FOwnerGrid->VGViewInfo()) {
    Canvas()->FillRect(Rect);
    return;
  }
  TcxCustomRowHeaderInfo* H = Row->LayoutInfo()->HeaderInfo();
  TcxCanvas* Saved = Painter->Canvas();
  Painter->SetCanvas(FItemCanvas.get());
  try {
    CalcItemLayout(Rect, H);
    Painter->DrawMultiEditorHeader(H);
    // The selected entry is framed, and so is the entry that has the focus in a focused list
    // without a selection (one frame where both are the same entry).
    if (State.Contains(odSelected) || State.Contains(odFocused)) FItemCanvas->DrawFocusRectangle(Rect);
  } catch (...) {
    Painter->SetCanvas(Saved);
    throw;
  }
  Painter->SetCanvas(Saved);
}

void TcxVerticalGridItemsCustomizeListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxCustomizeListBox::MouseDown(Button, Shift, X, Y);
  if (!Link.Alive() || Button != mbLeft) return;
  const int Index = ItemAtPos(TPoint{X, Y}, true);
  if (Index < 0) return;
  const TRect R = ItemRect(Index);
  FMouseDownOffset = TPoint{X - R.left, Y - R.top};
  FMouseDownPos = TPoint{X, Y};
  FDragging = true;
  FDragItemIndex = ItemIndex();
  Invalidate();
}

void TcxVerticalGridItemsCustomizeListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FDragging = false;
  FDragItemIndex = -1;
  TcxObjectLinkScope Link(this);
  TcxCustomizeListBox::MouseUp(Button, Shift, X, Y);
  if (!Link.Alive()) return;
  Invalidate();
  if (TcxvgController* C = FOwnerGrid->VGController()) C->AllowEditorShowing = true;
}

void TcxVerticalGridItemsCustomizeListBox::WndProc(TMessage& Message) {
  if (Message.Msg == CN_DRAWITEM) {
    // An empty list that has the focus shows it round its first line.
    const auto* Dis = reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam);
    if (Dis && int(Dis->itemID) < 0) {
      RECT R = Dis->rcItem;
      TGdiObject<HBRUSH> Back(CreateSolidBrush(ColorToRGB(Color())));
      FillRect(Dis->hDC, &R, Back);
      if (Dis->itemState & ODS_FOCUS) DrawFocusRect(Dis->hDC, &R);
      Message.Result = 1;
      return;
    }
  }
  if (Message.Msg == WM_CANCELMODE) {
    FDragging = false;
    FDragItemIndex = -1;
    TcxObjectLinkScope Link(this);
    TcxCustomizeListBox::WndProc(Message);
    if (!Link.Alive()) return;
    SetItemIndex(-1);
    Invalidate();
    return;
  }
  TcxCustomizeListBox::WndProc(Message);
}

void TcxVerticalGridItemsCustomizeListBox::BeginRowDrag() {
  TcxCustomVerticalGrid* G = FOwnerGrid;
  TcxvgController* C = G->VGController();
  const int Index = FDragItemIndex >= 0 ? FDragItemIndex : ItemIndex();
  FDragItemIndex = -1;
  TcxCustomRow* Row = RowAt(Index);
  if (!Row || !C) return;
  TcxObjectLinkScope Link(this);
  TcxObjectLinkScope GridLink(G);
  C->EditingController()->HideEdit(false);
  if (!GridLink.Alive() || !Link.Alive()) return;
  TRect R = ItemRect(Index);
  R = OffsetRectBy(R, -FMouseDownPos.x, -FMouseDownPos.y);
  CalcItemLayout(R, Row->LayoutInfo()->HeaderInfo());
  C->SetDraggedRow(Row);
  G->SetDragPos(TPoint{R.left + FMouseDownOffset.x, R.top + FMouseDownOffset.y});
  G->BeginDrag(true);
}

void TcxVerticalGridItemsCustomizeListBox::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  TcxvgController* C = FOwnerGrid->VGController();
  Accept = Source == FOwnerGrid && C && C->DraggedRow() &&
           C->DraggedRow()->Options()->CanMovedToCustomizationForm();
}

void TcxVerticalGridItemsCustomizeListBox::DragDrop(TObject* Source, int X, int Y) {
  TcxvgController* C = FOwnerGrid->VGController();
  if (Source != FOwnerGrid || !C || !C->DraggedRow()) return;
  const TPoint P = FOwnerGrid->ScreenToClient(ClientToScreen(TPoint{X, Y}));
  FOwnerGrid->DragDrop(Source, P.x, P.y);
}

// ---- The "New Category" dialog ---------------------------------------------------------------------------------

void TfmCreateCategory::PublishProperties(TPublisher<TfmCreateCategory>& P) {
  using T = TfmCreateCategory;
  P.Method("FormCreate", &T::FormCreate);
  P.Method("edCaptionPropertiesChange", &T::edCaptionPropertiesChange);
}

TfmCreateCategory::TfmCreateCategory(TComponent* AOwner) : TForm(AOwner, 0) {}

TLabel* TfmCreateCategory::lbCaption() const { return dynamic_cast<TLabel*>(FindComponent("lbCaption")); }
TBevel* TfmCreateCategory::Bevel() const { return dynamic_cast<TBevel*>(FindComponent("Bevel")); }
TcxButton* TfmCreateCategory::btOK() const { return dynamic_cast<TcxButton*>(FindComponent("btOK")); }
TcxButton* TfmCreateCategory::btCancel() const { return dynamic_cast<TcxButton*>(FindComponent("btCancel")); }
TcxTextEdit* TfmCreateCategory::edCaption() const { return dynamic_cast<TcxTextEdit*>(FindComponent("edCaption")); }

void TfmCreateCategory::CreateParams(TCreateParams& Params) {
  TForm::CreateParams(Params);
  auto* OwnerForm = dynamic_cast<TForm*>(Owner());
  Params.WndParent = OwnerForm && OwnerForm->HandleAllocated() ? OwnerForm->Handle() : nullptr;
}

void TfmCreateCategory::FormCreate(TObject*) {
  SetCaption(scxNewCategoryCaption);
  lbCaption()->SetCaption(scxCategoryLabel);
  btOK()->SetCaption(scxOKButton);
  btCancel()->SetCaption(scxCancelButton);
}

void TfmCreateCategory::edCaptionPropertiesChange(TObject*) { btOK()->SetEnabled(!edCaption()->Text().empty()); }

void cxVGridRegisterNewCategoryDialog() {
  static const bool Registered = [] {
    RegisterClasses({TfmCreateCategory::StaticClass(), TLabel::StaticClass(), TBevel::StaticClass(),
                     TcxButton::StaticClass(), TcxTextEdit::StaticClass()});
    RegisterFormResource("TfmCreateCategory", kCreateCategoryResource);
    return true;
  }();
  (void)Registered;
}

bool ExecuteNewCategoryDialog(TComponent* AOwnerForm, String& ACaption, TcxLookAndFeel* ALookAndFeel) {
  cxVGridRegisterNewCategoryDialog();
  std::unique_ptr<TfmCreateCategory> D(CreateFormOf<TfmCreateCategory>(AOwnerForm));
  D->edCaption()->SetText(ACaption);
  D->edCaptionPropertiesChange(D->edCaption());
  if (auto* Owner = dynamic_cast<TCustomForm*>(AOwnerForm)) {
    D->Font()->SetName(Owner->Font()->Name());
    // Centred on the owner and kept on the desktop: pulled back from its right and bottom
    // edges, and never above or left of the screen's origin.
    const TRect Desktop = Screen().DesktopRect();
    const int Left = Owner->Left() + (Owner->Width() - D->Width()) / 2;
    const int Top = Owner->Top() + (Owner->Height() - D->Height()) / 2;
    D->SetLeft(std::max(0, std::min<int>(Left, Desktop.right - D->Width())));
    D->SetTop(std::max(0, std::min<int>(Top, Desktop.bottom - D->Height())));
  }
  if (ALookAndFeel) {
    D->btOK()->LookAndFeel()->Assign(ALookAndFeel);
    D->btCancel()->LookAndFeel()->Assign(ALookAndFeel);
    D->edCaption()->Style()->LookAndFeel()->Assign(ALookAndFeel);
  }
  if (D->ShowModal() != mrOk) return false;
  ACaption = D->edCaption()->Text();
  return true;
}
