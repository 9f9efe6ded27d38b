// TcxCustomInnerListBox: the native list box inside a container.

#include <algorithm>

#include "platform/controls/NativeControls.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/SysColors.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/SysUtils.h"
#include "ui/foundation/cxContainer.h"

namespace {

TPoint PointOfLParam(LPARAM L) { return TPoint{GET_X_LPARAM(L), GET_Y_LPARAM(L)}; }

// Messages after which the native bars may have changed.
bool ChangesScrollBars(const TMessage& M) {
  switch (M.Msg) {
    case WM_SETREDRAW: return M.WParam != 0;
    case WM_WINDOWPOSCHANGED:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
    case LB_SETCURSEL:
    case LB_SETHORIZONTALEXTENT:
    case LB_SETTOPINDEX:
    case LB_SETCARETINDEX:
    case WM_MOUSEWHEEL:
    case CM_WININICHANGE: return true;
    default: return false;
  }
}

}  // namespace

TcxCustomInnerListBox::TcxCustomInnerListBox(TComponent* AOwner) : TCustomListBox(AOwner) {
  FCanvas = std::make_unique<TcxCanvas>(Canvas());
  FHScrollBar = new TcxScrollBar(this);
  FHScrollBar->SetKind(sbHorizontal);
  FHScrollBar->OnScroll = TScrollEvent(this, &TcxCustomInnerListBox::HScrollHandler);
  FVScrollBar = new TcxScrollBar(this);
  FVScrollBar->SetKind(sbVertical);
  FVScrollBar->OnScroll = TScrollEvent(this, &TcxCustomInnerListBox::VScrollHandler);
  FLookAndFeel = std::make_unique<TcxLookAndFeel>(this);
  FLookAndFeel->OnChanged = decltype(FLookAndFeel->OnChanged)(this, &TcxCustomInnerListBox::HandleLookAndFeelChange);
  for (TcxScrollBar* Bar : {FHScrollBar, FVScrollBar}) {
    Bar->SetSmallChange(1);
    Bar->SetVisible(false);
    Bar->FreeNotification(this);
    Bar->LookAndFeel()->SetMasterLookAndFeel(FLookAndFeel.get());
  }
  SetBorderStyle(bsNone);
  TControlStyle S = ControlStyle();
  S.Exclude(csOpaque);
  S.Include(csDoubleClicks);
  SetControlStyle(S);
  SetParentColor(false);
  SetParentFont(true);
}

TcxCustomInnerListBox::~TcxCustomInnerListBox() {
  ClearObjectLinks(this);
  // The bars live on the parent: they go first, while the look and feel they follow is there.
  delete FHScrollBar;
  delete FVScrollBar;
  FHScrollBar = FVScrollBar = nullptr;
  FLookAndFeel->OnChanged = decltype(FLookAndFeel->OnChanged)();
}

void TcxCustomInnerListBox::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomListBox::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FHScrollBar) FHScrollBar = nullptr;
  if (AComponent == FVScrollBar) FVScrollBar = nullptr;
}

void TcxCustomInnerListBox::HandleLookAndFeelChange(TcxLookAndFeel*, TcxLookAndFeelValues) {
  if (HandleAllocated()) Invalidate();
}

TPopupMenu* TcxCustomInnerListBox::GetPopupMenu() const {
  return FContainer ? FContainer->GetPopupMenu() : TCustomListBox::GetPopupMenu();
}

// ---- Forwarding to the container ---------------------------------------------------------------------------------

void TcxCustomInnerListBox::DefaultHandler(TMessage& Message) {
  if (FContainer && FContainer->HandleInnerDefaultMessage(Message)) return;
  TCustomListBox::DefaultHandler(Message);
}

void TcxCustomInnerListBox::Click() {
  TcxObjectLinkScope Link(this);
  TCustomListBox::Click();
  if (!Link.Alive()) return;
  if (FVScrollBar) FVScrollBar->SetPosition(std::clamp(TopIndex(), FVScrollBar->Min(), FVScrollBar->Max()));
  if (FContainer) FContainer->Click();
}

void TcxCustomInnerListBox::DblClick() {
  TcxObjectLinkScope Link(this);
  TCustomListBox::DblClick();
  if (Link.Alive() && FContainer) FContainer->DblClick();
}

bool TcxCustomInnerListBox::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  TcxObjectLinkScope Link(this);
  if (FContainer && FContainer->DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  return Link.Alive() && TCustomListBox::DoMouseWheel(Shift, WheelDelta, MousePos);
}

void TcxCustomInnerListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TCustomListBox::MouseDown(Button, Shift, X, Y);
  if (!Link.Alive() || !FContainer) return;
  TcxContainer* C = FContainer;
  TcxObjectLinkScope ContainerLink(C);
  C->SetInnerControlMouseDown(true);
  try {
    C->MouseDown(Button, Shift, X + Left(), Y + Top());
  } catch (...) {
    if (ContainerLink.Alive()) C->SetInnerControlMouseDown(false);
    throw;
  }
  if (ContainerLink.Alive()) C->SetInnerControlMouseDown(false);
}

void TcxCustomInnerListBox::MouseMove(TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TCustomListBox::MouseMove(Shift, X, Y);
  if (Link.Alive() && FContainer) FContainer->MouseMove(Shift, X + Left(), Y + Top());
}

void TcxCustomInnerListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TCustomListBox::MouseUp(Button, Shift, X, Y);
  if (Link.Alive() && FContainer) FContainer->MouseUp(Button, Shift, X + Left(), Y + Top());
}

void TcxCustomInnerListBox::KeyDown(uint16_t& Key, TShiftState Shift) {
  TcxObjectLinkScope Link(this);
  if (FContainer) FContainer->KeyDown(Key, Shift);
  if (Link.Alive() && Key != 0) TCustomListBox::KeyDown(Key, Shift);
}

void TcxCustomInnerListBox::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_TAB) Key = 0;
  TcxObjectLinkScope Link(this);
  if (FContainer) FContainer->KeyUp(Key, Shift);
  if (Link.Alive() && Key != 0) TCustomListBox::KeyUp(Key, Shift);
}

void TcxCustomInnerListBox::KeyPress(uint32_t& Key) {
  if (Key == '\t') Key = 0;
  TcxObjectLinkScope Link(this);
  if (FContainer && Key != 0) FContainer->KeyPress(Key);
  if (!Link.Alive()) return;
  if (Key == '\r') Key = 0;
  if (Key == 0) return;
  TWinControl::KeyPress(Key);  // OnKeyPress; the platform list box's own search does not run
  if (Link.Alive() && Key != 0) SearchIncrementally(Key);
}

void TcxCustomInnerListBox::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  if (FContainer) FContainer->DragOver(Source, X + Left(), Y + Top(), State, Accept);
  else TCustomListBox::DragOver(Source, X, Y, State, Accept);
}

void TcxCustomInnerListBox::DragDrop(TObject* Source, int X, int Y) {
  if (FContainer) FContainer->DragDrop(Source, X + Left(), Y + Top());
  else TCustomListBox::DragDrop(Source, X, Y);
}

void TcxCustomInnerListBox::DoMouseLeave(TControl*) {
  if (FContainer) FContainer->RefreshStateAtCursor(true);
}

// ---- Incremental search ----------------------------------------------------------------------------------------------

void TcxCustomInnerListBox::SearchIncrementally(uint32_t& Key) {
  if (!AutoComplete()) return;
  // Only a character that extends the text, or Backspace, searches: Esc, Ctrl+C and the other
  // control characters leave the selection and the search text alone.
  if (Key < 32 && Key != 8) return;
  const Cardinal Now = GetTickCount();
  if (Now - FLastSearchTime >= Cardinal(AutoCompleteDelay())) FSearchText.clear();
  FLastSearchTime = Now;
  if (Key == 8) {
    // The last code point goes as a whole.
    while (!FSearchText.empty() && (static_cast<unsigned char>(FSearchText.back()) & 0xC0) == 0x80)
      FSearchText.pop_back();
    if (!FSearchText.empty()) FSearchText.pop_back();
  } else {
    FSearchText += Utf8Encode(char32_t(Key));
  }
  const uint32_t Typed = Key;
  auto Consume = [&] {
    if (Typed != 8) Key = 0;
  };
  TcxObjectLinkScope Link(this);
  if (FSearchText.empty()) {
    SetItemIndex(0);
    Click();
    if (Link.Alive()) Consume();
    return;
  }
  int Index = -1;
  if (IsVirtual()) {
    Index = DoFindData(FSearchText);
  } else if (HandleAllocated()) {
    const LRESULT R = SendMessage(Handle(), LB_FINDSTRING, WPARAM(-1), LPARAM(FSearchText.c_str()));
    Index = R == LB_ERR ? -1 : int(R);
  }
  if (Index >= 0 && Index < Count()) {
    if (MultiSelect() && HandleAllocated()) {
      SendMessage(Handle(), LB_SETSEL, FALSE, -1);
      SendMessage(Handle(), LB_SELITEMRANGE, TRUE, MAKELPARAM(Index, Index));
    }
    SetItemIndex(Index);
    Click();
  }
  if (Link.Alive()) Consume();
}

// ---- Custom scroll bars ---------------------------------------------------------------------------------------

void TcxCustomInnerListBox::UpdateScrollBar(TcxScrollBar* ABar) {
  if (!ABar) return;
  TWinControl* P = Parent();
  SCROLLBARINFO Info;
  if (P && HandleAllocated() &&
      QueryScrollBarInfo(Handle(), ABar->Kind() == sbHorizontal ? OBJID_HSCROLL : OBJID_VSCROLL, Info) &&
      (Info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) == 0) {
    ABar->SetEnabled((Info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) == 0 && P->Enabled());
    const TPoint TL = P->ScreenToClient(TPoint{Info.rcScrollBar.left, Info.rcScrollBar.top});
    const int W = RectWidth(Info.rcScrollBar), H = RectHeight(Info.rcScrollBar);
    if (TL.x < 0 || TL.y < 0 || W > Width() || H > Height()) {
      ABar->SetBounds(0, 0, 0, 0);
      ABar->SetVisible(false);
      return;
    }
    ABar->SetBounds(TL.x, TL.y, W, H);
    if (ABar->Parent() != P) {
      ++FScrollBarsLockCount;
      try {
        ABar->SetParent(P);
      } catch (...) {
        --FScrollBarsLockCount;
        throw;
      }
      --FScrollBarsLockCount;
    }
    ABar->SetVisible(true);
    ABar->SetCtl3D(false);
    ABar->BringToFront();
    return;
  }
  ABar->SetBounds(0, 0, 0, 0);
  ABar->SetVisible(false);
}

void TcxCustomInnerListBox::UpdateScrollBars() {
  if (ComponentState().Contains(csDestroying) || FScrollBarsLockCount > 0 || !CanUseCustomScrollBars() ||
      FUpdatingScrollBars)
    return;
  FUpdatingScrollBars = true;
  TcxObjectLinkScope Link(this);
  try {
    for (TcxScrollBar* Bar : {FHScrollBar, FVScrollBar}) {
      UpdateScrollBar(Bar);
      if (!Link.Alive()) return;
      if (!Bar || !Bar->Visible() || !HandleAllocated()) continue;
      SCROLLINFO Info;
      Info.fMask = SIF_ALL;
      if (!GetScrollInfo(Handle(), Bar->Kind() == sbHorizontal ? SB_HORZ : SB_VERT, &Info)) continue;
      const int Max = std::max(Info.nMin, Info.nMax);
      const int Page = std::clamp(int(Info.nPage), 0, Max - Info.nMin);
      Bar->SetRangeAndPosition(Info.nMin, Max, Info.nPos, Page, true);
    }
  } catch (...) {
    if (Link.Alive()) FUpdatingScrollBars = false;
    throw;
  }
  if (Link.Alive()) FUpdatingScrollBars = false;
}

void TcxCustomInnerListBox::HScrollHandler(TObject*, TScrollCode ScrollCode, int& ScrollPos) {
  if (!FHScrollBar || !FHScrollBar->HandleAllocated() || !HandleAllocated()) return;
  TMessage M{WM_HSCROLL, MAKEWPARAM(ScrollCode, ScrollPos), LPARAM(FHScrollBar->Handle()), 0};
  TWinControl::DefaultHandler(M);
  ScrollPos = GetScrollPos(Handle(), SB_HORZ);
}

void TcxCustomInnerListBox::VScrollHandler(TObject*, TScrollCode ScrollCode, int& ScrollPos) {
  if (!FVScrollBar || !FVScrollBar->HandleAllocated() || !HandleAllocated()) return;
  if (ScrollCode == scLineUp || ScrollCode == scLineDown) {
    SetTopIndex(ScrollPos);
  } else {
    TMessage M{WM_VSCROLL, MAKEWPARAM(ScrollCode, ScrollPos), LPARAM(FVScrollBar->Handle()), 0};
    TWinControl::DefaultHandler(M);
  }
  ScrollPos = GetScrollPos(Handle(), SB_VERT);
}

TRect TcxCustomInnerListBox::GetScrollBarCornerRect() {
  if (!FHScrollBar || !FVScrollBar || !FHScrollBar->Visible() || !FVScrollBar->Visible() || !Parent() ||
      !HandleAllocated())
    return TRect{};
  const TPoint S = Parent()->ClientToScreen(TPoint{FVScrollBar->Left(), FHScrollBar->Top()});
  RECT W;
  GetWindowRect(Handle(), &W);
  const int X = S.x - W.left, Y = S.y - W.top;
  return TRect{X, Y, X + FVScrollBar->Width(), Y + FHScrollBar->Height()};
}

void TcxCustomInnerListBox::PaintScrollBarCorner() {
  const TRect R = GetScrollBarCornerRect();
  if (RectIsEmpty(R)) return;
  HDC DC = GetWindowDC(Handle());
  if (!DC) return;
  FillRect(DC, &R, GetSysColorBrush(COLOR_BTNFACE));
  ReleaseDC(Handle(), DC);
}

// ---- Messages ----------------------------------------------------------------------------------------------------

void TcxCustomInnerListBox::LeftButtonDown(TMessage& M) {
  const bool Designing = FContainer && FContainer->ComponentState().Contains(csDesigning);
  if (!FContainer || FContainer->DragMode() != dmAutomatic || Designing) {
    TCustomListBox::WndProc(M);
    return;
  }
  TcxObjectLinkScope Link(this);
  TcxContainer* C = FContainer;
  const TDragMode Saved = DragMode();
  SetDragMode(dmManual);
  try {
    const TShiftState Shift = KeysToShiftState(M.WParam);
    const TPoint P = PointOfLParam(M.LParam);
    const int Item = ItemAtPos(P, true);
    const bool Extending = Shift.Contains(ssShift) && !Shift.Contains(ssCtrl);
    if (MultiSelect() && !Extending && !(Shift.Contains(ssCtrl) && !Shift.Contains(ssShift)) && Item >= 0 &&
        Selected(Item)) {
      // Pressed on the selection: the container drags it as it is.
      C->BeginDrag(false);
    } else {
      TCustomListBox::WndProc(M);
      if (Link.Alive() && !(MultiSelect() && (Shift.Contains(ssShift) || Shift.Contains(ssCtrl)))) C->BeginDrag(false);
    }
  } catch (...) {
    if (Link.Alive()) SetDragMode(Saved);
    throw;
  }
  if (Link.Alive()) SetDragMode(Saved);
}

void TcxCustomInnerListBox::WndProc(TMessage& M) {
  if (FContainer && FContainer->HandleInnerControlMessage(M)) return;
  TcxObjectLinkScope Link(this);
  switch (M.Msg) {
    case WM_LBUTTONDOWN:
      LeftButtonDown(M);
      return;
    case WM_SETFOCUS:
      TCustomListBox::WndProc(M);
      if (Link.Alive() && FContainer && !FContainer->IsDestroying() &&
          !(FContainer->HandleAllocated() && reinterpret_cast<HWND>(M.WParam) == FContainer->Handle()))
        FContainer->DoFocusChanged();
      return;
    case WM_KILLFOCUS:
      TCustomListBox::WndProc(M);
      if (Link.Alive() && FContainer && !FContainer->IsDestroying()) FContainer->DoFocusChanged();
      return;
    case WM_GETDLGCODE:
      TCustomListBox::WndProc(M);
      if (FContainer) {
        M.Result |= DLGC_WANTCHARS;
        if (!IsControlKeyPressed()) M.Result |= DLGC_WANTTAB;
      }
      return;
    case WM_NCPAINT:
      TCustomListBox::WndProc(M);
      if (Link.Alive() && CanUseCustomScrollBars()) PaintScrollBarCorner();
      return;
    case WM_NCCALCSIZE:
      TCustomListBox::WndProc(M);
      if (Link.Alive() && !FUpdatingScrollBars) UpdateScrollBars();
      return;
    default: break;
  }
  if (M.Msg == WM_SETREDRAW) FRedrawOff = M.WParam == 0;
  TCustomListBox::WndProc(M);
  if (!Link.Alive()) return;
  // While the list does not redraw (its strings in an update bracket, say) the painted bars wait
  // for redrawing to come back on: each item added would paint them otherwise.
  if (ChangesScrollBars(M) && !FRedrawOff) UpdateScrollBars();
  if (M.Msg == WM_WINDOWPOSCHANGED && Link.Alive() && !ComponentState().Contains(csDestroying) && FHScrollBar &&
      FVScrollBar && FHScrollBar->Visible() && FVScrollBar->Visible()) {
    // The corner between the bars is redrawn with the frame.
    const TRect R = GetScrollBarCornerRect();
    TGdiObject<HRGN> Region(CreateRectRgnIndirect(&R));
    SendMessage(Handle(), WM_NCPAINT, WPARAM(Region.Get()), 0);
  }
}

void TcxCustomInnerListBox::Dispatch(TMessage& M) {
  switch (M.Msg) {
    case CN_DRAWITEM: {
      auto* Dis = reinterpret_cast<DRAWITEMSTRUCT*>(M.LParam);
      if (!Dis) return;
      TOwnerDrawState State;
      if (Dis->itemState & ODS_SELECTED) State.Include(odSelected);
      if (Dis->itemState & ODS_GRAYED) State.Include(odGrayed);
      if (Dis->itemState & ODS_DISABLED) State.Include(odDisabled);
      if (Dis->itemState & ODS_CHECKED) State.Include(odChecked);
      if (Dis->itemState & ODS_FOCUS) State.Include(odFocused);
      if (Dis->itemState & ODS_DEFAULT) State.Include(odDefault);
      TCanvas* C = Canvas();
      static_cast<TControlCanvas*>(C)->FreeHandle();
      C->Lock();
      C->SetHandle(Dis->hDC);
      C->SetFont(Font());
      C->Brush()->SetStyle(bsSolid);
      C->Brush()->SetColor(Color());
      const int Item = int(Dis->itemID);
      try {
        if (Item >= 0 && State.Contains(odSelected)) {
          C->Brush()->SetColor(clHighlight);
          C->Font()->SetColor(clHighlightText);
        }
        if (Item < 0) C->FillRect(Dis->rcItem);
        else DrawItem(Item, Dis->rcItem, State);
        if (State.Contains(odFocused) && NeedsFocusRect()) DrawFocusRect(Dis->hDC, &Dis->rcItem);
      } catch (...) {
        C->SetHandle(nullptr);
        C->Unlock();
        throw;
      }
      C->SetHandle(nullptr);
      C->Unlock();
      M.Result = 1;
      return;
    }
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: {
      TcxObjectLinkScope Link(this);
      TCustomListBox::Dispatch(M);
      if (!Link.Alive()) return;
      TControl* C = cxMouseMessageControl(M, this);
      if (M.Msg == CM_MOUSEENTER) DoMouseEnter(C);
      else DoMouseLeave(C);
      return;
    }
    default: break;
  }
  TCustomListBox::Dispatch(M);
}
