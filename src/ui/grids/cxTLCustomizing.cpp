// The tree list's customizing object, its tool window with the lists of hidden bands and
// columns, dragging an entry out of a list, and the control's customizing listeners.

#include <algorithm>

#include "platform/controls/NativeMenus.h"
#include "platform/vcl/ComCtrlsBars.h"
#include "platform/win/Keys.h"
#include "ui/grids/cxTLInternal.h"
#include "ui/grids/cxTLViewInfo.h"

namespace {

// Detaches a control of the window from its parent and frees it.
template <class T>
void FreeCustomizingPart(T*& APart) {
  T* Part = APart;
  APart = nullptr;
  if (!Part) return;
  Part->SetParent(nullptr);
  delete Part;
}

void PlaceOnCustomizingForm(TControl* AControl, TWinControl* AParent) {
  AControl->SetParent(AParent);
  AControl->SetAlign(alClient);
  AControl->SetParentFont(true);
  AControl->SetParentColor(true);
}

}  // namespace

// ---- Customizing object ------------------------------------------------------------------------------------------

TcxTreeListCustomizing::TcxTreeListCustomizing(TPersistent* AOwner) : TcxOwnedInterfacedPersistent(AOwner) {}

TcxTreeListCustomizing::~TcxTreeListCustomizing() {
  // Destroying hides first, without asking a descendant's window (its part is gone already).
  TcxTreeListCustomizing::DestroyForm();
}

TcxCustomTreeListControl* TcxTreeListCustomizing::TreeList() const {
  return dynamic_cast<TcxCustomTreeListControl*>(Owner());
}

bool TcxTreeListCustomizing::CanShow() {
  TcxCustomTreeListControl* TL = TreeList();
  if (!TL) return false;
  const bool BandsListed =
      TL->Bands()->Count() > 0 && TL->OptionsView()->Bands() && !TL->OptionsView()->SimpleCustomizeBox();
  const bool ColumnsListed = TL->OptionsView()->Headers() && TL->GetColumnCount() > 0;
  return BandsListed || ColumnsListed;
}

bool TcxTreeListCustomizing::Visible() {
  FVisible = FVisible && IsFormShown();
  return FVisible;
}

void TcxTreeListCustomizing::SetVisible(bool Value) {
  if (Value == FVisible || (Value && !CanShow())) return;
  FVisible = Value;
  if (Value) {
    TcxObjectLinkScope Link(TreeList());
    ShowForm();
    if (!Link.Alive()) return;
    // A form closed by the user kept the registration: the object is listed once.
    if (TcxCustomTreeListControl* TL = TreeList()) TL->AddCustomizingListener(this);
  } else {
    DestroyForm();
  }
}

bool TcxTreeListCustomizing::IsFormShown() { return FForm && FForm->Visible(); }

TRect TcxTreeListCustomizing::GetFormBounds() { return FForm ? FForm->BoundsRect() : TRect{}; }

void TcxTreeListCustomizing::ShowBandsPage() {
  SetVisible(true);
  ActivatePage(true);
}

void TcxTreeListCustomizing::ShowColumnsPage() {
  SetVisible(true);
  ActivatePage(false);
}

void TcxTreeListCustomizing::ActivatePage(bool ABandsPage) {
  if (!FForm || !FPageControl) return;
  TcxTreeListItemsCustomizeListBox* List = ABandsPage ? FBandList : FColumnList;
  TTabSheet* Page = ABandsPage ? FBandsPage : FColumnsPage;
  if (List && Page && List->Parent() == Page && Page->PageControl() == FPageControl) FPageControl->SetActivePage(Page);
}

bool TcxTreeListCustomizing::IsPointOverForm(const TPoint& AScreenPoint) {
  return Visible() && RectContainsPoint(GetFormBounds(), AScreenPoint);
}

void TcxTreeListCustomizing::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxTreeListCustomizing*>(Source)) {
    SetRowCount(S->RowCount());
    SetVisible(S->Visible());
    return;
  }
  TcxOwnedInterfacedPersistent::Assign(Source);
}

void TcxTreeListCustomizing::Invalidate() {
  InvalidateLists();
  if (FPageControl) FPageControl->Invalidate();
}

void TcxTreeListCustomizing::InvalidateLists() {
  // The entries are drawn by the inner list box: the container's frame alone is not enough.
  for (TcxTreeListItemsCustomizeListBox* L : {FBandList, FColumnList}) {
    if (!L) continue;
    L->Invalidate();
    if (L->GetInnerListBox()) L->GetInnerListBox()->Invalidate();
  }
}

void TcxTreeListCustomizing::RefillLists() {
  if (FBandList && FBandList->Parent()) FBandList->Refill();
  if (FColumnList && FColumnList->Parent()) FColumnList->Refill();
}

void TcxTreeListCustomizing::HeaderDestroying(TcxTreeListHeaderViewInfo* AHeader) {
  if (FBandList) FBandList->RemoveHeader(AHeader);
  if (FColumnList) FColumnList->RemoveHeader(AHeader);
}

// ---- Showing -------------------------------------------------------------------------------------------------

void TcxTreeListCustomizing::ShowForm() {
  if (FForm) {
    FForm->Show();
    return;
  }
  TcxCustomTreeListControl* TL = TreeList();
  if (!TL) return;
  CreateForm();
  FBandList = new TcxTreeListItemsCustomizeListBox(FForm.get(), TL, true);
  FColumnList = new TcxTreeListItemsCustomizeListBox(FForm.get(), TL, false);
  FPageControl = new TPageControl(FForm.get());
  FPageControl->SetHotTrack(true);
  FBandsPage = new TTabSheet(FForm.get());
  FBandsPage->SetCaption(cxTreeListText(scxBandsPageCaption));
  FColumnsPage = new TTabSheet(FForm.get());
  FColumnsPage->SetCaption(cxTreeListText(scxColumnsPageCaption));
  ArrangeControls();
}

void TcxTreeListCustomizing::CreateForm() {
  TcxCustomTreeListControl* TL = TreeList();
  FForm = std::make_unique<TcxTreeListCustomizationForm>(this);
  TcxTreeListCustomizationForm* F = FForm.get();
  F->SetCaption(cxTreeListText(scxCustomizeCaption));
  F->SetBorderStyle(bsSizeToolWin);
  F->SetBorderIcons(TBorderIcons{biSystemMenu});
  F->Font()->Assign(TL->Font());
  F->SetColor(clBtnFace);
  const TSize Metrics = GetFormMetrics();
  F->SetClientWidth(Metrics.cx * GetFontTextWidth(*F->Font(), "0"));
  FLineHeight = GetFontTextHeight(*F->Font(), "Wg") + Metrics.cy;
  F->SetClientHeight((FRowCount + 1) * FLineHeight);
  F->OnActivate = TNotifyEvent(this, &TcxTreeListCustomizing::FormActivate);
  F->OnClose = TCloseEvent(this, &TcxTreeListCustomizing::FormClose);
  F->OnShow = TNotifyEvent(this, &TcxTreeListCustomizing::FormVisibleChanged);
  F->OnHide = TNotifyEvent(this, &TcxTreeListCustomizing::FormVisibleChanged);
  // Moving, sizing and closing are all the window menu keeps.
  if (HMENU Menu = GetSystemMenu(F->Handle(), FALSE)) {
    DeleteMenu(Menu, 7, MF_BYPOSITION);
    DeleteMenu(Menu, 5, MF_BYPOSITION);
    DeleteMenu(Menu, SC_MAXIMIZE, MF_BYCOMMAND);
    DeleteMenu(Menu, SC_MINIMIZE, MF_BYCOMMAND);
    DeleteMenu(Menu, SC_RESTORE, MF_BYCOMMAND);
  }
}

void TcxTreeListCustomizing::ArrangeControls() {
  TcxCustomTreeListControl* TL = TreeList();
  const bool HasColumns = TL->GetColumnCount() > 0;
  if (TL->OptionsView()->Bands() && !TL->OptionsView()->SimpleCustomizeBox()) {
    PlaceOnCustomizingForm(FPageControl, FForm.get());
    FBandsPage->SetPageControl(FPageControl);
    PlaceOnCustomizingForm(FBandList, FBandsPage);
    if (HasColumns) {
      FColumnsPage->SetPageControl(FPageControl);
      PlaceOnCustomizingForm(FColumnList, FColumnsPage);
    }
  } else if (HasColumns) {
    PlaceOnCustomizingForm(FColumnList, FForm.get());
  }
  // The first showing goes to the bottom-right corner of the tree list's form.
  TcxTreeListCustomizationForm* F = FForm.get();
  if (LastPosition.x == -1000 || LastPosition.y == -1000) {
    TRect Area{};
    if (TCustomForm* Parent = ::GetParentForm(TL))
      Area = Parent->BoundsRect();
    else {
      const TPoint Origin = TL->ClientToScreen(TPoint{0, 0});
      Area = TRect{Origin.x, Origin.y, Origin.x + TL->Width(), Origin.y + TL->Height()};
    }
    F->SetBounds(std::max(0, Area.right - F->Width()), std::max(0, Area.bottom - F->Height()), F->Width(),
                 F->Height());
  } else {
    F->SetBounds(LastPosition.x, LastPosition.y, F->Width(), F->Height());
  }
  auto FillWithSelection = [](TcxTreeListItemsCustomizeListBox* AList, int AIndex) {
    if (!AList->Parent()) return;
    AList->Refill();
    if (AIndex >= 0 && AIndex < AList->Count()) AList->SetItemIndex(AIndex);
  };
  FillWithSelection(FBandList, LastBandIndex);
  FillWithSelection(FColumnList, LastColumnIndex);
  F->Show();
}

void TcxTreeListCustomizing::FormVisibleChanged(TObject*) {
  if (TcxCustomTreeListControl* TL = TreeList(); TL && !FDestroyingForm) TL->OnCustomizationFormVisibleChanged(TL);
}

void TcxTreeListCustomizing::FormClose(TObject*, TCloseAction& Action) {
  LastPosition = TPoint{FForm->Left(), FForm->Top()};
  LastBandIndex = FBandList && FBandList->Parent() ? FBandList->ItemIndex() : -1;
  LastColumnIndex = FColumnList && FColumnList->Parent() ? FColumnList->ItemIndex() : -1;
  Action = caHide;
  FVisible = false;
  FormVisibleChanged(FForm.get());
}

// Hiding from code and destruction: the window and its parts go; its place is kept.
void TcxTreeListCustomizing::DestroyForm() {
  TcxCustomTreeListControl* TL = TreeList();
  if (TL) TL->RemoveCustomizingListener(this);
  if (!FForm || FDestroyingForm) return;
  FDestroyingForm = true;
  std::unique_ptr<TcxTreeListCustomizationForm> F = std::move(FForm);
  LastPosition = TPoint{F->Left(), F->Top()};
  // A drag out of a list ends before its list goes; a tree list on its way out is not asked.
  const bool TreeGoing = !TL || TL->IsControlDestroying();
  for (TcxTreeListItemsCustomizeListBox* L : {FColumnList, FBandList})
    if (L && L->Dragging()) {
      if (TreeGoing) L->AbandonDrag();
      else L->EndDragging(false);
    }
  FreeCustomizingPart(FColumnList);
  FreeCustomizingPart(FBandList);
  FreeCustomizingPart(FBandsPage);
  FreeCustomizingPart(FColumnsPage);
  FreeCustomizingPart(FPageControl);
  LastBandIndex = LastColumnIndex = -1;
  F->OnActivate = nullptr;
  F->OnClose = nullptr;
  F->OnShow = nullptr;
  F->OnHide = nullptr;
  FListDragObject = nullptr;
  FDestroyingForm = false;
  // The window is freed in every case, also while the tree list is being destroyed: its frame
  // would otherwise stay on the screen with handlers into freed objects.
  const bool WasShown = F->Visible();
  F.reset();
  if (WasShown && TL && !TL->IsControlDestroying()) TL->OnCustomizationFormVisibleChanged(TL);
}

// ---- The window --------------------------------------------------------------------------------------------------

TcxTreeListCustomizationForm::TcxTreeListCustomizationForm(TcxTreeListCustomizing* ACustomizing)
    : TForm(nullptr, 0), FCustomizing(ACustomizing) {
  FWatchTimer = new TTimer(this);
  FWatchTimer->SetEnabled(false);
  FWatchTimer->SetInterval(10);
}

TcxTreeListCustomizationForm::~TcxTreeListCustomizationForm() {
  FWatchTimer->SetEnabled(false);
  FWatchTimer->OnTimer = nullptr;
  FWatchedList = nullptr;
}

void TcxTreeListCustomizationForm::CreateParams(TCreateParams& Params) {
  TForm::CreateParams(Params);
  Params.Style |= WS_POPUP;
  TcxCustomTreeListControl* TL = FCustomizing ? FCustomizing->TreeList() : nullptr;
  Params.WndParent = TL && !TL->IsControlDestroying() && TL->HandleAllocated() ? TL->Handle() : nullptr;
}

void TcxTreeListCustomizationForm::StartWatching(TcxTreeListItemsCustomizeListBox* AList) {
  FWatchedList = AList;
  FWatchTimer->OnTimer = TNotifyEvent(this, &TcxTreeListCustomizationForm::WatchTimerTick);
  FWatchTimer->SetEnabled(true);
}

void TcxTreeListCustomizationForm::StopWatching(TcxTreeListItemsCustomizeListBox* AList) {
  if (AList && AList != FWatchedList) return;
  FWatchTimer->SetEnabled(false);
  FWatchTimer->OnTimer = nullptr;
  FWatchedList = nullptr;
}

// Another window became active during a drag out of a list: the drag is cancelled.
void TcxTreeListCustomizationForm::WatchTimerTick(TObject*) {
  if (Screen().ActiveForm() == this) return;
  TcxObjectLinkScope Link(FCustomizing->TreeList());
  TcxTreeListItemsCustomizeListBox* L = FWatchedList;
  StopWatching(nullptr);
  if (L) L->EndDragging(false);
  if (!Link.Alive()) return;
  Invalidate();
  Update();
}

// ---- The lists ---------------------------------------------------------------------------------------------------

TcxTreeListItemsCustomizeListBox::TcxTreeListItemsCustomizeListBox(TComponent* AOwner,
                                                                   TcxCustomTreeListControl* ATreeList, bool ABands)
    : TcxListBox(AOwner), FBands(ABands), FTreeList(ATreeList) {
  SetListStyle(lbOwnerDrawVariable);
  Style()->SetHotTrack(false);
  LookAndFeel()->SetMasterLookAndFeel(ATreeList->LookAndFeel());
  OnDrawItem = TcxListBoxDrawItemEvent(this, &TcxTreeListItemsCustomizeListBox::DrawItemHandler);
  OnMeasureItem = TcxListBoxMeasureItemEvent(this, &TcxTreeListItemsCustomizeListBox::MeasureItemHandler);
}

TcxTreeListItemsCustomizeListBox::~TcxTreeListItemsCustomizeListBox() {
  // A list freed during its own drag leaves nothing running behind it.
  AbandonDrag();
  OnDrawItem = nullptr;
  OnMeasureItem = nullptr;
}

void TcxTreeListItemsCustomizeListBox::AbandonDrag() {
  if (auto* F = dynamic_cast<TcxTreeListCustomizationForm*>(Owner())) F->StopWatching(this);
  if (!FDragObject) return;
  if (TcxTreeListCustomizing* C = FTreeList->Customizing(); C && C->ListDragObject() == FDragObject.get())
    C->SetListDragObject(nullptr);
  FDragObject.reset();
  Screen().SetCursor(FSavedCursor);
  if (GetInnerListBox()->HandleAllocated() && GetCapture() == GetInnerListBox()->Handle()) ReleaseCapture();
  if (!FTreeList->IsControlDestroying()) FTreeList->SetInternalDragState(ddsNone);
}

TcxTreeListHeaderViewInfo* TcxTreeListItemsCustomizeListBox::HeaderAt(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) return nullptr;
  return static_cast<TcxTreeListHeaderViewInfo*>(Items()->Objects(AIndex));
}

void TcxTreeListItemsCustomizeListBox::Refill() {
  int Index = ItemIndex();
  TStrings* L = Items();
  L->BeginUpdate();
  try {
    L->Clear();
    if (FBands) {
      TcxTreeListBands* Bands = FTreeList->Bands();
      for (int I = 0; I < Bands->Count(); ++I) {
        TcxTreeListBand* B = Bands->Items(I);
        if (!B->Visible() && !B->Options()->Hidden()) L->AddObject("", B->ViewInfo()->Header.get());
      }
    } else {
      for (int I = 0; I < FTreeList->GetColumnCount(); ++I) {
        TcxTreeListColumn* C = FTreeList->GetColumn(I);
        const bool Shown = C->Visible() && C->Band() && C->Band()->Visible();
        if (!Shown && !C->Options()->Hidden()) L->AddObject("", C->ViewInfo()->EnsureHeader());
      }
    }
  } catch (...) {
    L->EndUpdate();
    throw;
  }
  L->EndUpdate();
  Index = std::min(Index, Count() - 1);
  SetItemIndex(Index);
  Update();
}

void TcxTreeListItemsCustomizeListBox::RemoveHeader(TcxTreeListHeaderViewInfo* AHeader) {
  if (!AHeader) return;
  TStrings* L = Items();
  for (int I = L->Count() - 1; I >= 0; --I)
    if (L->Objects(I) == AHeader) L->Delete(I);
}

// ---- Drawing and measuring ---------------------------------------------------------------------------------------

void TcxTreeListItemsCustomizeListBox::DrawItemHandler(TcxListBox*, TcxCanvas* ACanvas, int AIndex, TRect ARect,
                                                       TOwnerDrawState) {
  DrawItem(ACanvas, AIndex, ARect);
}

void TcxTreeListItemsCustomizeListBox::MeasureItemHandler(TcxListBox*, int AIndex, int& AHeight) {
  MeasureItem(AIndex, AHeight);
}

// The entry is drawn as its header, off the screen first.
void TcxTreeListItemsCustomizeListBox::DrawItem(TcxCanvas* ACanvas, int AIndex, const TRect& ARect) {
  TcxTreeListHeaderViewInfo* H = HeaderAt(AIndex);
  const int W = RectWidth(ARect), Ht = RectHeight(ARect);
  if (!H || W <= 0 || Ht <= 0) return;
  TBitmap Bitmap;
  Bitmap.SetWidth(W);
  Bitmap.SetHeight(Ht);
  TcxCanvas C(Bitmap.Canvas());
  H->CalculateViewParams();
  TcxLookAndFeelPainterClass P = FTreeList->LookAndFeel()->GetPainter();
  const TRect Bounds{0, 0, W, Ht};
  if (P->IsHeaderOpaque()) C.FillRect(Bounds, Color());
  TcxTreeListCaption* Cap = H->Caption();
  const TcxViewParams& VP = H->ViewParams;
  const TRect TextRect = InflateRectBy(Bounds, -2, -2);
  if (FTreeList->OptionsView()->ExtPaintStyle())
    P->DrawHeaderItemEx(C, Bounds, {}, VP.Color, VP.TextColor, VP.Font, Cap->GetText(), true, false, Cap->AlignVert(),
                        Cap->AlignHorz(), cxbsNormal, cxBordersAll, {}, TextRect);
  else
    P->DrawHeaderItem(C, Bounds, {}, VP.Color, VP.TextColor, VP.Font, Cap->GetText(), true, false, Cap->AlignVert(),
                      Cap->AlignHorz(), cxbsNormal, cxBordersAll, {}, TextRect);
  ACanvas->DrawGraphic(ARect.left, ARect.top, &Bitmap);
}

int TcxTreeListItemsCustomizeListBox::GetItemHeight() {
  int H = FBands ? FTreeList->StoredBandLineHeight : (FTreeList->ViewInfo() ? FTreeList->ViewInfo()->HeaderLineHeight : 0);
  if (H == 0) H = ItemHeight();
  return H;
}

void TcxTreeListItemsCustomizeListBox::MeasureItem(int, int& AHeight) { AHeight = GetItemHeight(); }

void TcxTreeListItemsCustomizeListBox::Resize() {
  TcxListBox::Resize();
  if (GetInnerListBox()) GetInnerListBox()->Invalidate();
}

// ---- Dragging an entry out -----------------------------------------------------------------------------------

void TcxTreeListItemsCustomizeListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxListBox::MouseDown(Button, Shift, X, Y);
  if (!Link.Alive()) return;
  if (Button != mbLeft) return;
  FPressedIndex = ItemIndexAt(TPoint{X, Y}, true);
  FPressPoint = TPoint{X, Y};
}

void TcxTreeListItemsCustomizeListBox::MouseMove(TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxListBox::MouseMove(Shift, X, Y);
  if (!Link.Alive()) return;
  if (FDragObject) {
    FTreeList->SetInternalDragState(ddsInProcess);
    const TPoint P{FListOrigin.x + X, FListOrigin.y + Y};
    bool Accepted = false;
    TcxObjectLinkScope TreeLink(FTreeList);
    FDragObject->DoDragTo(P, Accepted);
    if (!Link.Alive()) return;
    FAccepted = Accepted;
    return;
  }
  if (FPressedIndex < 0) return;
  const int T = Mouse().DragThreshold();
  const bool Inside = std::abs(X - FPressPoint.x) < T && std::abs(Y - FPressPoint.y) < T;
  if (Inside && ItemIndexAt(TPoint{X, Y}, true) == FPressedIndex) return;
  SetItemIndex(FPressedIndex);
  FPressedIndex = -1;
  BeginDragging();
}

void TcxTreeListItemsCustomizeListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  FPressedIndex = -1;
  if (FDragObject) {
    EndDragging(true);
    if (!Link.Alive()) return;
    Refill();
  }
  if (Link.Alive()) TcxListBox::MouseUp(Button, Shift, X, Y);
}

void TcxTreeListItemsCustomizeListBox::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_ESCAPE && FDragObject) {
    if (TcxTreeListHeaderDragDropInfo* I = FDragObject->DropInfo()) I->Accepted = false;
    Key = 0;
    EndDragging(false);
    return;
  }
  TcxListBox::KeyDown(Key, Shift);
}

void TcxTreeListItemsCustomizeListBox::DoFocusChanged() {
  TcxObjectLinkScope Link(this);
  TcxListBox::DoFocusChanged();
  if (Link.Alive() && FDragObject && !IsFocused()) EndDragging(false);
}

void TcxTreeListItemsCustomizeListBox::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_CANCELMODE) {
    TcxObjectLinkScope Link(this);
    TcxListBox::Dispatch(Message);
    if (Link.Alive() && FDragObject) EndDragging(false);
    return;
  }
  TcxListBox::Dispatch(Message);
}

void TcxTreeListItemsCustomizeListBox::BeginDragging() {
  TcxCustomTreeListControl* TL = FTreeList;
  TcxObjectLinkScope Link(this);
  TcxObjectLinkScope TreeLink(TL);
  if (TL->HandleAllocated()) SetCapture(TL->Handle());
  FSavedCursor = Screen().Cursor();
  if (!FDragObject) {
    FDragObject = std::make_unique<TcxTreeListDragAndDropObject>(TL);
    PrepareDragItem();
    TL->SetInternalDragState(ddsStarting);
    TL->Customizing()->SetListDragObject(FDragObject.get());
    try {
      FDragObject->DoStartDragging();
    } catch (...) {
      if (Link.Alive() && TreeLink.Alive()) StopDragging(false);
      throw;
    }
    if (!Link.Alive() || !TreeLink.Alive()) return;
  }
  if (GetInnerListBox()->HandleAllocated()) SetCapture(GetInnerListBox()->Handle());
  if (auto* F = dynamic_cast<TcxTreeListCustomizationForm*>(Owner())) F->StartWatching(this);
  FAccepted = true;
}

void TcxTreeListItemsCustomizeListBox::PrepareDragItem() {
  TcxCustomTreeListControl* TL = FTreeList;
  FListOrigin = TL->ScreenToClient(ClientToScreen(TPoint{0, 0}));
  TcxTreeListHeaderViewInfo* H = HeaderAt(ItemIndex());
  if (!H) return;
  H->CalculateViewParams();
  TL->Controller()->DragItem = H;
  TRect R = ItemRectOf(ItemIndex());
  R = OffsetRectBy(R, FListOrigin.x, FListOrigin.y);
  H->DisplayRect = R;
  H->ClipRect = R;
  H->TextRect = InflateRectBy(R, -2, -2);
  H->Visible = true;
}

void TcxTreeListItemsCustomizeListBox::EndDragging(bool AAccepted) { FinishListDrag(AAccepted, true); }

void TcxTreeListItemsCustomizeListBox::StopDragging(bool AAccepted) { FinishListDrag(AAccepted, false); }

// Whatever the drop's handlers do (they may raise, or free the window or the tree list), the
// tree list's update lock and its drag state are released and the drag object goes.
void TcxTreeListItemsCustomizeListBox::FinishListDrag(bool AAccepted, bool ACombine) {
  if (!FDragObject) return;
  TcxCustomTreeListControl* TL = FTreeList;
  TcxInnerListBox* Inner = GetInnerListBox();
  const TCursor SavedCursor = FSavedCursor;
  TcxObjectLinkScope Link(this);
  TcxObjectLinkScope TreeLink(TL);
  if (auto* F = dynamic_cast<TcxTreeListCustomizationForm*>(Owner())) F->StopWatching(this);
  TL->BeginUpdate();
  if (!AAccepted) FAccepted = false;
  bool Accepted = FAccepted;
  std::unique_ptr<TcxTreeListDragAndDropObject> D = std::move(FDragObject);
  auto Release = [&] {
    if (TreeLink.Alive() && TL->Customizing()->ListDragObject() == D.get()) TL->Customizing()->SetListDragObject(nullptr);
    D.reset();
    Screen().SetCursor(SavedCursor);
    if (Link.Alive() && Inner->HandleAllocated() && GetCapture() == Inner->Handle()) ReleaseCapture();
    if (!TreeLink.Alive()) return;
    if (TL->HandleAllocated() && GetCapture() == TL->Handle()) ReleaseCapture();
    TL->SetInternalDragState(ddsNone);
  };
  auto Unlock = [&] {
    if (!TreeLink.Alive()) return;
    if (Accepted) TL->EndUpdate();
    else TL->EndUpdateNoLayout();
  };
  try {
    if (ACombine)
      if (TcxTreeListHeaderDragDropInfo* I = D->DropInfo()) I->Accepted = I->Accepted && Accepted;
    D->DoFinishDragging(Accepted);
  } catch (...) {
    Release();
    Unlock();
    throw;
  }
  Release();
  Unlock();
  if (TreeLink.Alive()) TL->Controller()->AfterInternalDrag();
}

// ---- The control's listeners -------------------------------------------------------------------------------------

TClass TcxCustomTreeListControl::GetCustomizingClass() { return TcxTreeListCustomizing::StaticClass(); }

void TcxCustomTreeListControl::AddCustomizingListener(IcxTreeListCustomizingListener* AListener) {
  if (std::find(FCustomizingListeners.begin(), FCustomizingListeners.end(), AListener) == FCustomizingListeners.end())
    FCustomizingListeners.push_back(AListener);
}

void TcxCustomTreeListControl::RemoveCustomizingListener(IcxTreeListCustomizingListener* AListener) {
  std::erase(FCustomizingListeners, AListener);
}

void TcxCustomTreeListControl::ColumnsChanged() {
  const bool Destroying = IsControlDestroying();
  if (FCustomizingNoticePending && IsLocked() && !Destroying) return;
  FCustomizingNoticePending = true;
  if (Destroying || !IsLocked()) NotifyCustomizingListeners();
}

void TcxCustomTreeListControl::NotifyCustomizingListeners() {
  if (!FCustomizingNoticePending) return;
  const bool Destroying = IsControlDestroying();
  ++FCustomizingNoticeCount;
  // A listener may leave the list while it is told: walk a copy and skip those gone.
  const std::vector<IcxTreeListCustomizingListener*> Listeners = FCustomizingListeners;
  for (IcxTreeListCustomizingListener* L : Listeners) {
    if (std::find(FCustomizingListeners.begin(), FCustomizingListeners.end(), L) == FCustomizingListeners.end())
      continue;
    if (Destroying)
      L->ControlDestroying(this);
    else
      L->ColumnsChanged();
  }
  FCustomizingNoticePending = false;
}

void TcxCustomTreeListControl::SetName(const String& Value) {
  TcxExtEditingControl::SetName(Value);
  NotifyCustomizingListeners();
}
