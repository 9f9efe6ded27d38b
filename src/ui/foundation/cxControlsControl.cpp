// TcxControl: construction, focus on click, mouse, keys, wheel, context menu, painting and
// messages; TcxControlChildComponent.

#include <algorithm>

#include "ui/foundation/cxControls.h"

#include "platform/vcl/Menus.h"

namespace {

TPoint ControlPointOfLParam(LPARAM L) { return TPoint{GET_X_LPARAM(L), GET_Y_LPARAM(L)}; }

}  // namespace

void TcxControl::PublishProperties(TPublisher<TcxControl>& P) {
  P.Property("LookAndFeel", &TcxControl::LookAndFeel, &TcxControl::SetLookAndFeel);
}

TcxControl::TcxControl(TComponent* AOwner) : TCustomControl(AOwner) {
  cxEnsureControlsResources();
  FCanvas = std::make_unique<TcxCanvas>(TCustomControl::Canvas());
  FDefaultCursor = Cursor();
  FLookAndFeel = std::make_unique<TcxLookAndFeel>(this);
  FLookAndFeel->OnChanged = decltype(FLookAndFeel->OnChanged)(this, &TcxControl::LookAndFeelChanged);
  FScrollBars = ssBoth;
  // A descendant that takes no focus sets TabStop off in its own constructor.
  SetTabStop(true);
  FLastParentBackground = true;
  FControlStyle.Include(csParentBackground);
}

TcxControl::~TcxControl() {
  BeforeDestruction();
  ClearObjectLinks(this);
  if (IsDragging()) EndDrag(false);
  FDragAndDropObject.reset();
  DestroyScrollBars();
  FFontListeners.clear();
  FDragImages.reset();
  SetPopupMenu(nullptr);
  FLookAndFeel->OnChanged = decltype(FLookAndFeel->OnChanged)();
}

void TcxControl::SetLookAndFeel(TcxLookAndFeel* Value) { FLookAndFeel->Assign(Value); }

void TcxControl::LookAndFeelChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) {
  HandleLookAndFeelChange(Sender, AChangedValues);
}

TcxLookAndFeelPainterClass TcxControl::GetPainter() const { return FLookAndFeel->GetPainter(); }

void TcxControl::SetBorderStyle(TcxControlBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  HandleBoundsChange();
}

void TcxControl::SetScrollBars(TScrollStyle Value) {
  if (Value == FScrollBars) return;
  FScrollBars = Value;
  HandleBoundsChange();
}

void TcxControl::SetPopupMenu(TComponent* Value) {
  if (Value && !dynamic_cast<TPopupMenu*>(Value) && !dynamic_cast<IcxPopupMenuComponent*>(Value)) Value = nullptr;
  if (Value == FPopupMenu) return;
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = Value;
  if (FPopupMenu) FPopupMenu->FreeNotification(this);
}

TPopupMenu* TcxControl::GetPopupMenu() const { return dynamic_cast<TPopupMenu*>(FPopupMenu); }

void TcxControl::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

void TcxControl::AddFontListener(IcxFontListener* AListener) {
  if (std::find(FFontListeners.begin(), FFontListeners.end(), AListener) == FFontListeners.end())
    FFontListeners.push_back(AListener);
}

void TcxControl::RemoveFontListener(IcxFontListener* AListener) {
  FFontListeners.erase(std::remove(FFontListeners.begin(), FFontListeners.end(), AListener), FFontListeners.end());
}

void TcxControl::InvalidateArea(const TRect& R, bool AEraseBackground) {
  if (HandleAllocated()) InvalidateRect(Handle(), &R, AEraseBackground);
}

void TcxControl::NotifyDesignerModified() {
  if (!IsDesigning()) return;
  for (TWinControl* P = Parent(); P; P = P->Parent())
    if (P->ComponentState().Contains(csLoading) || P->ComponentState().Contains(csWriting) ||
        P->ComponentState().Contains(csDestroying))
      return;
  // The designer is not part of this program: nothing more to tell.
}

void TcxControl::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style |= WS_CLIPCHILDREN;
}

void TcxControl::CreateWnd() {
  if (HasDragImages()) FControlStyle.Include(csDisplayDragImage);
  TCustomControl::CreateWnd();
  AttachScrollBarControls();
}

// ---- Focus and bounds ------------------------------------------------------------------------------------------

bool TcxControl::MayFocusOnClick() { return !IsDesigning() && FFocusOnClick && TakesFocus() && CanFocus(); }

bool TcxControl::CanFocusEx() {
  if (!CanFocus()) return false;
  TCustomForm* Form = GetParentForm();
  return !Form || (Form->CanFocus() && Form->Enabled() && Form->Visible());
}

int TcxControl::GetBorderSize() { return FBorderStyle == cxcbsNone ? 0 : GetPainter()->BorderWidth(); }

TRect TcxControl::GetBounds() {
  if (!RectIsEmpty(FBounds)) return FBounds;
  if (HandleAllocated()) return ClientRect();
  return TRect{0, 0, Width(), Height()};
}

TRect TcxControl::GetClientBounds() {
  const int B = GetBorderSize();
  TRect R = InflateRectBy(GetBounds(), -B, -B);
  if (IsHScrollBarVisible()) R.bottom -= FHScrollBar->Height();
  if (IsVScrollBarVisible()) R.right -= FVScrollBar->Width();
  return R;
}

TcxMouseWheelScrollingKind TcxControl::GetWheelScrollKind() {
  return IsVScrollBarVisible() ? mwskVertical : mwskNone;
}

void TcxControl::DoFocusChanged() { OnFocusChanged(this); }

void TcxControl::HandleFontChange() {
  TcxObjectLinkScope Link(this);
  for (IcxFontListener* L : std::vector<IcxFontListener*>(FFontListeners)) {
    L->NotifyFontChanged(this, Font());
    if (!Link.Alive()) return;
  }
  Invalidate();
}

bool TcxControl::AllowDesignHitTest(int, int, TShiftState) {
  return FDragAndDropState != ddsNone || FMouseButtonPressed;
}

void TcxControl::DoMouseEnter(TControl*) { OnMouseEnter(this); }
void TcxControl::DoMouseLeave(TControl*) { OnMouseLeave(this); }

void TcxControl::AddChildComponent(TcxControlChildComponent* AComponent) { AComponent->SetControl(this); }
void TcxControl::RemoveChildComponent(TcxControlChildComponent* AComponent) { AComponent->SetControl(nullptr); }

// ---- Mouse --------------------------------------------------------------------------------------------------------

void TcxControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  FMouseDownPos = TPoint{X, Y};
  FPressFoundNoFocus = false;
  if (MayFocusOnClickAt(X, Y) && !Shift.Contains(ssDouble)) {
    SetFocus();
    if (!Link.Alive()) return;
    TCustomForm* Form = GetParentForm();
    if (Form && Form->ActiveControl() == this && !HasFocus() && HandleAllocated()) ::SetFocus(Handle());
    if (!Link.Alive()) return;
    if (!HasFocus() && !AllowsMouseDownWithoutFocus()) {
      SetMouseCapture(false);
      FPressFoundNoFocus = true;
    }
  }
  if (!FPressFoundNoFocus) {
    InternalDragPress(Button, Shift, X, Y);
    if (Link.Alive()) BeforeMouseDown(Button, Shift, X, Y);
    if (Link.Alive()) TCustomControl::MouseDown(Button, Shift, X, Y);
  }
  if (Link.Alive() && MouseCapture()) FMouseButtonPressed = true;
}

void TcxControl::MouseMove(TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  const TCursor Default = FDefaultCursor;
  SetCursor(GetCursorAt(X, Y));
  if (!Link.Alive()) return;
  FDefaultCursor = Default;
  TCustomControl::MouseMove(Shift, X, Y);
  if (!Link.Alive()) return;
  if (FDragAndDropState == ddsStarting && !IsWithinDragThreshold(FMouseDownPos, X, Y)) BeginInternalDrag();
  if (Link.Alive() && FDragAndDropState == ddsInProcess) {
    bool Accepted = false;
    InternalDragMove(TPoint{X, Y}, Accepted);
  }
}

void TcxControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  FMouseButtonPressed = false;
  EndMouseAction();
  if (Link.Alive()) TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TcxControl::EndMouseAction() { FinishDragAndDrop(true); }

void TcxControl::AfterMouseDown(TMouseButton AButton, int X, int Y) {
  if (AButton == mbMiddle) {
    DoPanning();
    return;
  }
  if (AButton == mbLeft) BeginAutoDragIfDetected(X, Y);
}

bool TcxControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  TcxObjectLinkScope Link(this);
  if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  if (!Link.Alive()) return true;
  const TcxMouseWheelScrollingKind Kind = GetWheelScrollKind();
  if (Kind == mwskNone) return false;
  int Direction;
  if (Kind == mwskHorizontal) Direction = WheelDelta > 0 ? 1 : 2;
  else Direction = WheelDelta > 0 ? 3 : 4;
  const int Lines = Mouse().WheelScrollLines();
  if (Lines < 0) {  // WHEEL_PAGESCROLL: a page per notch
    if (!HasScrollBars()) return true;
    CreateScrollBars();
    if (!FHScrollBar) return true;
    TcxControlScrollBar* Bar = Direction <= 2 ? FHScrollBar : FVScrollBar;
    int Position = Bar->Position();
    HandleScroll(Bar->Kind(), Direction % 2 ? scPageUp : scPageDown, Position);
    return true;
  }
  for (int I = 0; I < Lines && Link.Alive(); ++I) ScrollStep(Direction);
  return true;
}

// ---- Context menu and keys -------------------------------------------------------------------------------------

void TcxControl::DoContextPopup(TPoint MousePos, bool& Handled) {
  TcxObjectLinkScope Link(this);
  TCustomControl::DoContextPopup(MousePos, Handled);
  if (Handled || !Link.Alive()) return;
  TPoint P = MousePos.x == -1 && MousePos.y == -1 ? TPoint{0, 0} : MousePos;
  P = ClientToScreen(P);
  Handled = DoShowPopupMenu(FPopupMenu, P.x, P.y);
}

bool TcxControl::DoShowPopupMenu(TComponent* AMenu, int X, int Y) { return ShowPopupMenuAt(this, AMenu, X, Y); }

bool TcxControl::PopupMenuShortCut(TMessage& Message) {
  for (TControl* C = this; C; C = C->Parent())
    if (auto* Control = dynamic_cast<TcxControl*>(C))
      if (PopupMenuIsShortCut(Control->PopupMenu(), Message)) return true;
  return false;
}

void TcxControl::KeyDown(uint16_t& Key, TShiftState Shift) {
  TcxObjectLinkScope Link(this);
  if (Key == VK_ESCAPE) FinishDragAndDrop(false);
  if (Link.Alive()) TCustomControl::KeyDown(Key, Shift);
}

// ---- Painting ----------------------------------------------------------------------------------------------------

void TcxControl::Paint() {
  if (FBorderStyle == cxcbsDefault) GetPainter()->DrawEditBorder(*FCanvas, GetBounds());
  FCanvas->IntersectClipRect(GetClientBounds());
  TCustomControl::Paint();
}

void TcxControl::Resize() {
  TcxObjectLinkScope Link(this);
  TCustomControl::Resize();
  if (Link.Alive()) HandleBoundsChange();
}

// ---- Messages ------------------------------------------------------------------------------------------------------

void TcxControl::WndProc(TMessage& M) {
  TcxObjectLinkScope Link(this);
  const bool LeftPress = M.Msg == WM_LBUTTONDOWN || M.Msg == WM_LBUTTONDBLCLK;
  const TPoint P = ControlPointOfLParam(M.LParam);
  if (LeftPress && !Dragging() &&
      ((IsDesigning() && AllowDesignHitTest(P.x, P.y, TShiftState{ssLeft})) ||
       (!IsDesigning() && DragMode() == dmAutomatic))) {
    // Handled here, so that the platform does not start its automatic drag: the control
    // starts it itself once the gesture is seen.
    if (!IsControlMouseMsg(M)) {
      FControlState.Include(csLButtonDown);
      Dispatch(M);
      if (Link.Alive()) FControlState.Exclude(csLButtonDown);
    }
  } else {
    TCustomControl::WndProc(M);
  }
  if (!Link.Alive()) return;
  switch (M.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS: DoFocusChanged(); break;
    case WM_PAINT:
      if (ParentBackground() != FLastParentBackground) {
        FLastParentBackground = ParentBackground();
        ParentBackgroundChanged();
      }
      break;
    default: break;
  }
  if (!Link.Alive()) return;
  if (M.Msg == WM_LBUTTONDOWN || M.Msg == WM_RBUTTONDOWN || M.Msg == WM_MBUTTONDOWN) {
    TPoint Q = P;
    if (Width() > 32768 || Height() > 32768) Q = ScreenToClient(GetMouseCursorPos());
    const TMouseButton B = M.Msg == WM_LBUTTONDOWN ? mbLeft : M.Msg == WM_RBUTTONDOWN ? mbRight : mbMiddle;
    AfterMouseDown(B, Q.x, Q.y);
  }
}

void TcxControl::Dispatch(TMessage& M) {
  TcxObjectLinkScope Link(this);
  switch (M.Msg) {
    case WM_CANCELMODE:
      TCustomControl::Dispatch(M);
      if (Link.Alive()) FinishDragAndDrop(false);
      if (Link.Alive()) ResetMouseState();
      return;
    case WM_ERASEBKGND:
      if (IsBackgroundErased()) TCustomControl::Dispatch(M);
      else M.Result = 1;
      return;
    case WM_NCCALCSIZE:
      TCustomControl::Dispatch(M);
      if (Link.Alive() && HandleAllocated()) PostMessage(Handle(), CXM_NCSIZECHANGED, 0, 0);
      return;
    case WM_SETCURSOR:
      if (IsDesigning() && FDragAndDropState == ddsNone) {
        const TPoint P = ScreenToClient(GetMouseCursorPos());
        if (AllowDesignHitTest(P.x, P.y, {})) {
          ::SetCursor(Screen().Cursors(GetCursorAt(P.x, P.y)));
          M.Result = 1;
          return;
        }
      }
      TCustomControl::Dispatch(M);
      return;
    case WM_CONTEXTMENU: {
      if (M.Result != 0) return;
      const TPoint S = ControlPointOfLParam(M.LParam);
      if (IsDesigning() || (S.x == -1 && S.y == -1)) {
        TCustomControl::Dispatch(M);
        return;
      }
      const TPoint C = ScreenToClient(S);
      if (!RectContainsPoint(ClientRect(), C)) {
        DefaultHandler(M);
        return;
      }
      bool Handled = false;
      DoContextPopup(C, Handled);
      if (!Link.Alive()) return;
      M.Result = Handled ? 1 : 0;
      if (!Handled) DefaultHandler(M);
      return;
    }
    case WM_GETDLGCODE: {
      LRESULT R = 0;
      if (FKeys.Contains(kAll)) R |= DLGC_WANTALLKEYS;
      if (FKeys.Contains(kArrows)) R |= DLGC_WANTARROWS;
      if (FKeys.Contains(kChars)) R |= DLGC_WANTCHARS;
      if (FKeys.Contains(kTab) && !IsControlKeyPressed()) R |= DLGC_WANTTAB;
      M.Result = R;
      return;
    }
    case WM_PAINT: {
      // A platform drag's image over the control is taken away while the control paints.
      TDragObject* Over = FDragOverObject;
      if (Over) Over->HideDragImage();
      TCustomControl::Dispatch(M);
      if (Over && Link.Alive() && CurrentDragObject() == Over) Over->ShowDragImage();
      return;
    }
    case CM_COLORCHANGED:
      HandleColorChange();
      if (Link.Alive()) TCustomControl::Dispatch(M);
      return;
    case CM_CURSORCHANGED:
      HandleCursorChange();
      if (Link.Alive()) TCustomControl::Dispatch(M);
      return;
    case CM_DESIGNHITTEST:
      TCustomControl::Dispatch(M);
      if (Link.Alive() && M.Result == 0) {
        const TPoint P = ControlPointOfLParam(M.LParam);
        M.Result = AllowDesignHitTest(P.x, P.y, KeysToShiftState(M.WParam)) ? 1 : 0;
      }
      return;
    case CM_FONTCHANGED:
      TCustomControl::Dispatch(M);
      if (Link.Alive()) HandleFontChange();
      return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: {
      // The platform's handling without its own event (DoMouseEnter / DoMouseLeave fire it).
      TControl* C = cxMouseMessageControl(M, this);
      if (Parent()) Parent()->Perform(M.Msg, 0, LPARAM(C));
      if (!Link.Alive()) return;
      if (M.Msg == CM_MOUSEENTER) DoMouseEnter(C);
      else DoMouseLeave(C);
      return;
    }
    case CM_TEXTCHANGED:
      TCustomControl::Dispatch(M);
      if (Link.Alive()) HandleTextChange();
      return;
    case CM_VISIBLECHANGED:
      TCustomControl::Dispatch(M);
      if (Link.Alive()) HandleVisibleChange();
      return;
    case CXM_NCSIZECHANGED: NCSizeChanged(); return;
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN:
      if (!IsDesigning()) {
        if (PopupMenuShortCut(M)) {
          if (Link.Alive()) M.Result = 1;
          return;
        }
        if (!Link.Alive()) return;
        if (M.Msg == CN_KEYDOWN && M.WParam == VK_ESCAPE && FDragAndDropState != ddsNone && HandleAllocated()) {
          SendMessage(Handle(), WM_KEYDOWN, M.WParam, M.LParam);
          if (Link.Alive()) M.Result = 1;
          return;
        }
      }
      TCustomControl::Dispatch(M);
      return;
    default: break;
  }
  TCustomControl::Dispatch(M);
}

// ---- TcxControlChildComponent ------------------------------------------------------------------------------------

TcxControlChildComponent::TcxControlChildComponent(TComponent* AOwner) : TcxComponent(AOwner) { Initialize(); }

TcxControlChildComponent::TcxControlChildComponent(TcxControl* AControl, bool AAssignOwner)
    : TcxComponent(AAssignOwner && AControl ? AControl->Owner() : nullptr) {
  Initialize();
  SetControl(AControl);
}

TcxControlChildComponent::~TcxControlChildComponent() {
  if (FControl) FControl->RemoveChildComponent(this);
}

TComponent* TcxControlChildComponent::GetParentComponent() const { return FControl; }

void TcxControlChildComponent::SetParentComponent(TComponent* Value) {
  if (auto* C = dynamic_cast<TcxControl*>(Value)) C->AddChildComponent(this);
}
