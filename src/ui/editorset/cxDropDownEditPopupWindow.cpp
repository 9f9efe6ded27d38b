// The drop-down popup window: size before every show, position with the grip turned away from
// the editor, the resizing rule, sizing by the user with an outline on the screen, the close
// button of the system panel, and the window region.

#include <algorithm>

#include "platform/gdi/Primitives.h"
#include "platform/win/Keys.h"
#include "platform/win/Windows.h"
#include "ui/editorset/cxDropDownEdit.h"

TcxCustomEditPopupWindow::TcxCustomEditPopupWindow(TWinControl* AOwnerControl)
    : TcxCustomPopupWindow(AOwnerControl) {
  RecreateStyleAndViewInfo();
}

TcxCustomEditPopupWindow::~TcxCustomEditPopupWindow() {
  if (FOutlineShown) EraseSizingOutline();
}

TcxCustomDropDownEdit* TcxCustomEditPopupWindow::OwnerEdit() const {
  return dynamic_cast<TcxCustomDropDownEdit*>(OwnerControl());
}

void TcxCustomEditPopupWindow::SetBorderStyle(TcxEditPopupBorderStyle Value) {
  FBorderStyle = Value;
  ViewInfo()->PopupBorderStyle = Value;
}

void TcxCustomEditPopupWindow::SetClientEdge(bool Value) {
  FClientEdge = Value;
  ViewInfo()->ClientEdge = Value;
}

void TcxCustomEditPopupWindow::SetCloseButton(bool Value) {
  FCloseButton = Value;
  ViewInfo()->CloseButton = Value;
}

void TcxCustomEditPopupWindow::SetNativeStyle(bool Value) {
  FNativeStyle = Value;
  ViewInfo()->NativeStyle = Value;
}

void TcxCustomEditPopupWindow::SetShadow(bool Value) {
  FShadow = Value;
  ViewInfo()->Shadow = Value;
}

void TcxCustomEditPopupWindow::SetSizeable(bool Value) {
  FSizeable = Value;
  ViewInfo()->Sizeable = Value;
}

void TcxCustomEditPopupWindow::SetSysPanelStyle(bool Value) {
  FSysPanelStyle = Value;
  ViewInfo()->SysPanelStyle = Value;
}

void TcxCustomEditPopupWindow::SetMinSysPanelHeight(int Value) { ViewInfo()->MinSysPanelHeight = std::max(0, Value); }

TRect TcxCustomEditPopupWindow::GetBorderExtent() { return ViewInfo()->GetBorderExtent(); }

TSize TcxCustomEditPopupWindow::GetMinSize() {
  const TRect E = GetBorderExtent();
  TSize S{E.left + E.right, E.top + E.bottom};
  if (FSizeable && FSysPanelStyle) {
    CalculateViewInfo();
    const TcxCustomEditPopupWindowViewInfo* V = ViewInfo();
    S.cx += (V->CloseButtonRect.right - V->CloseButtonRect.left) +
            (V->SizeGripSizingRect.right - V->SizeGripSizingRect.left) + 10;
  }
  return S;
}

void TcxCustomEditPopupWindow::CalculateViewInfo() {
  TcxCustomEditPopupWindowViewInfo* V = ViewInfo();
  V->Bounds = TRect{0, 0, Width(), Height()};
  if (TcxCustomDropDownEdit* Edit = OwnerEdit())
    if (TcxLookAndFeel* LF = Edit->PopupControlsLookAndFeel()) V->CloseButtonStyle = LF->GetKind();
  V->Calculate();
}

void TcxCustomEditPopupWindow::SetupOwnerBounds() {
  TcxCustomDropDownEdit* Edit = OwnerEdit();
  if (!Edit) return;
  SetAnchorParent(Edit->Parent());
  TRect R = Edit->BoundsRect();
  if (Edit->HasShadow()) R.right += 3;
  SetAnchorRect(R);
}

void TcxCustomEditPopupWindow::CalculateSize() {
  TcxCustomDropDownEdit* Edit = OwnerEdit();
  ViewInfo()->SizeGripCorner = ecoBottomRight;
  const TSize Min = GetMinSize();
  const TRect E = GetBorderExtent();
  const TSize Content = Edit ? Edit->GetPopupContentSize() : TSize{0, 0};
  const int EditWidth = Edit ? Edit->Width() : 0;
  int W, H;
  if (FPopupAutoSize)
    W = E.left + E.right + Content.cx;
  else
    W = FPopupWidth != 0 ? FPopupWidth : EditWidth;
  if (FSizeable && FMinWidth > 0) W = std::max(W, FMinWidth);
  if (FPopupAutoSize)
    H = E.top + E.bottom + Content.cy;
  else if (FPopupHeight > 0)
    H = FPopupHeight;
  else
    H = std::max(FMinHeight, int(Min.cy));
  if (FSizeable && FMinHeight > 0) H = std::max(H, FMinHeight);
  SetBounds(Left(), Top(), std::max(W, int(Min.cx)), std::max(H, int(Min.cy)));
}

void TcxCustomEditPopupWindow::CalculatePosition(TPoint& P) {
  TcxPopupWindow::ComputePopupPosition(P);
  const TRect A = GetAnchorScreenRect();
  FEditorScreenRect = A;
  const TRect Work = GetWorkAreaAtPoint(TPoint{A.left, A.top});
  const int W = Width();
  const bool Below = P.y > A.top;
  bool Rightwards;
  switch (HorzPlacement()) {
    case ppBefore: Rightwards = P.x == A.left; break;
    case ppAfter: Rightwards = P.x + W != A.right; break;
    default: Rightwards = A.left - Work.left <= Work.right - A.right; break;
  }
  if (A.left <= Work.left) Rightwards = true;
  TcxEditPopupCorner Corner;
  if (Below)
    Corner = Rightwards ? ecoBottomRight : ecoBottomLeft;
  else
    Corner = Rightwards ? ecoTopRight : ecoTopLeft;
  ViewInfo()->SizeGripCorner = Corner;
  // A shadowed popup above the editor still touches it.
  if (FShadow && !Below) P.y += 3;
  FitIntoWorkArea(P);
}

bool TcxCustomEditPopupWindow::ShownAboveEditor() const { return !(Top() > FEditorScreenRect.top); }

bool TcxCustomEditPopupWindow::ShouldFitIntoWorkArea() {
  TcxCustomDropDownEdit* Edit = OwnerEdit();
  return Edit && Edit->ActiveProperties()->FitsPopupToWorkArea();
}

// The generic pop-up keeps the place the editor's setup computed.
void TcxCustomEditPopupWindow::ComputePopupPosition(TPoint& P) { P = TPoint{Left(), Top()}; }

void TcxCustomEditPopupWindow::AdjustClientRect(TRect& Rect) {
  const TRect E = GetBorderExtent();
  Rect = TRect{E.left, E.top, Width() - E.right, Height() - E.bottom};
}

void TcxCustomEditPopupWindow::UpdateWindowRegion() {
  if (!HandleAllocated()) return;
  TRect R{0, 0, Width(), Height()};
  if (FShadow) {
    R.right -= 3;
    R.bottom -= 3;
  }
  TRect Inner{};
  if (FShadow && ShownAboveEditor() && FEditorScreenRect.right > FEditorScreenRect.left) {
    // The shadow strip under the editor's span would cover the editor.
    Inner = TRect{std::max(0, int(FEditorScreenRect.left - Left())), Height() - 3,
                  std::min(Width(), int(FEditorScreenRect.right - Left())), Height()};
  }
  UpdateContainerWindowRegion(Handle(), R, FNativeStyle, FShadow, Inner);
}

void TcxCustomEditPopupWindow::Resize() {
  TcxCustomPopupWindow::Resize();
  CalculateViewInfo();
  UpdateWindowRegion();
}

bool TcxCustomEditPopupWindow::CanResizeTo(int& AWidth, int& AHeight) {
  // While the user sizes, the outline is the size the rule starts from.
  const int CurW = FSizing ? FOutlineRect.right - FOutlineRect.left : Width();
  const int CurH = FSizing ? FOutlineRect.bottom - FOutlineRect.top : Height();
  if (!FSizeable || (AWidth == CurW && AHeight == CurH)) return false;
  const TSize Min = GetMinSize();
  auto ApplyMinimums = [&](int& W, int& H) {
    W = std::max(W, int(Min.cx));
    H = std::max(H, int(Min.cy));
    if (FMinWidth > 0) W = std::max(W, FMinWidth);
    if (FMinHeight > 0) H = std::max(H, FMinHeight);
  };
  ApplyMinimums(AWidth, AHeight);
  if (AWidth == CurW && AHeight == CurH) return true;
  TcxCustomDropDownEdit* Edit = OwnerEdit();
  if (!Edit || !Edit->ActiveProperties()->HasLookupData() || !Edit->ActiveProperties()->PopupShowsLookupList())
    return true;
  IcxTextEditLookupData* Lookup = Edit->QueryLookupData();
  if (!Lookup) return true;
  const TRect E = GetBorderExtent();
  TSize Content{AWidth - E.left - E.right, AHeight - E.top - E.bottom};
  const TRect Work = GetWorkAreaAtPoint(TPoint{FEditorScreenRect.left, FEditorScreenRect.top});
  int Available = ViewInfo()->IsSysPanelOnTop() ? FEditorScreenRect.top - Work.top : Work.bottom - Top();
  Available -= E.top + E.bottom;
  if (!Lookup->AllowsListResize(Content, Available)) {
    AWidth = CurW;
    AHeight = CurH;
    return false;
  }
  AWidth = Content.cx + E.left + E.right;
  AHeight = Content.cy + E.top + E.bottom;
  ApplyMinimums(AWidth, AHeight);
  return true;
}

void TcxCustomEditPopupWindow::GetSizingHitTest(const TPoint& P, int& AHorz, int& AVert) {
  ViewInfo()->GetSizingHitTest(P, AHorz, AVert);
}

bool TcxCustomEditPopupWindow::QueryClose() { return CloseQuery(); }

bool TcxCustomEditPopupWindow::CloseQuery() { return TcxCustomPopupWindow::CloseQuery(); }

void TcxCustomEditPopupWindow::Popup(TWinControl* AFocusedControl) {
  if (!IsOpen() && !IsOwnerVisible()) {
    // The editor went away before the queued request came: the cycle ends here.
    if (TcxCustomDropDownEdit* Edit = OwnerEdit()) Edit->FinalizePopup();
    return;
  }
  TcxCustomPopupWindow::Popup(AFocusedControl);
}

void TcxCustomEditPopupWindow::CloseUp() {
  if (FSizing || FOutlineShown) EndSizing();
  TcxCustomPopupWindow::CloseUp();
}

void TcxCustomEditPopupWindow::ModalCloseUp() {
  TcxCustomDropDownEdit* Edit = OwnerEdit();
  if (!Edit) {
    CloseUp();
    return;
  }
  switch (ModalResult()) {
    case mrOk: Edit->ClosePopup(crEnter); break;
    case mrCancel: Edit->ClosePopup(crCancel); break;
    default: Edit->ClosePopup(crUnknown); break;
  }
}

void TcxCustomEditPopupWindow::DoClosing() {
  TcxObjectLinkScope Link(this);
  TcxCustomPopupWindow::DoClosing();
  if (Link.Alive() && FOutlineShown) EraseSizingOutline();
}

void TcxCustomEditPopupWindow::DoClosed() {
  FSizing = false;
  FSizingHorz = FSizingVert = 0;
  ViewInfo()->CloseButtonState = cxbsNormal;
  TcxCustomPopupWindow::DoClosed();
}

void TcxCustomEditPopupWindow::DoShown() { TcxCustomPopupWindow::DoShown(); }

void TcxCustomEditPopupWindow::VisibilityChanged() {
  if (!Visible() && (FSizing || FOutlineShown)) EndSizing();
  TcxCustomPopupWindow::VisibilityChanged();
}

void TcxCustomEditPopupWindow::Paint() {
  CalculateViewInfo();
  ViewInfo()->PaintOn(*cxCanvas());
}

// ---- Close button --------------------------------------------------------------------------------

void TcxCustomEditPopupWindow::SetCloseButtonState(TcxButtonState AState) {
  TcxCustomEditPopupWindowViewInfo* V = ViewInfo();
  if (V->CloseButtonState == AState) return;
  V->CloseButtonState = AState;
  if (HandleAllocated()) {
    const RECT R = V->CloseButtonRect;
    InvalidateRect(Handle(), &R, FALSE);
  }
}

// ---- Sizing ----------------------------------------------------------------------------------------

void TcxCustomEditPopupWindow::DrawSizingOutline(const TRect& R) {
  const HDC DC = GetDC(nullptr);
  TRect Frame = R;
  if (FShadow) {
    Frame.right -= 3;
    Frame.bottom -= 3;
  }
  const int Count = std::max(2, ViewInfo()->GetFrameWidth());
  for (int I = 0; I < Count; ++I) {
    const RECT F = InflateRectBy(Frame, -I, -I);
    DrawFocusRect(DC, &F);
  }
  ReleaseDC(nullptr, DC);
}

void TcxCustomEditPopupWindow::EraseSizingOutline() {
  if (!FOutlineShown) return;
  DrawSizingOutline(FOutlineRect);
  FOutlineShown = false;
}

void TcxCustomEditPopupWindow::EndSizing() {
  EraseSizingOutline();
  FSizing = false;
  FSizingHorz = FSizingVert = 0;
}

void TcxCustomEditPopupWindow::UpdateCursor(const TPoint& P) {
  int H = 0, V = 0;
  GetSizingHitTest(P, H, V);
  const TCursor C = TcxCustomEditPopupWindowViewInfo::GetSizingCursor(H, V);
  if (C != crDefault) {
    SetCursor(C);
    FCursorSet = true;
  } else if (FCursorSet) {
    SetCursor(crDefault);
    FCursorSet = false;
  }
}

void TcxCustomEditPopupWindow::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxCustomPopupWindow::MouseDown(Button, Shift, X, Y);
  if (!Link.Alive() || Button != mbLeft) return;
  const TPoint P{X, Y};
  TcxCustomEditPopupWindowViewInfo* V = ViewInfo();
  if (V->CloseButton && RectContainsPoint(V->CloseButtonRect, P) && V->CloseButtonState != cxbsPressed) {
    SetCloseButtonState(cxbsPressed);
    SetCapture(Handle());
    return;
  }
  int H = 0, Vert = 0;
  GetSizingHitTest(P, H, Vert);
  if (H == 0 && Vert == 0) return;
  FSizingHorz = H;
  FSizingVert = Vert;
  FGrabOffset.x = H < 0 ? X : H > 0 ? Width() - X : 0;
  FGrabOffset.y = Vert < 0 ? Y : Vert > 0 ? Height() - Y : 0;
  FGrabInGrip = RectContainsPoint(V->SizeGripSizingRect, P);
  FSizing = true;
  SetCapture(Handle());
  UpdateCursor(P);
  FOutlineRect = BoundsRect();
  DrawSizingOutline(FOutlineRect);
  FOutlineShown = true;
}

void TcxCustomEditPopupWindow::MouseMove(TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxCustomPopupWindow::MouseMove(Shift, X, Y);
  if (!Link.Alive()) return;
  const TPoint P{X, Y};
  TcxCustomEditPopupWindowViewInfo* V = ViewInfo();
  if (!FSizing) {
    const bool Over = V->CloseButton && RectContainsPoint(V->CloseButtonRect, P);
    if (!Over && (V->CloseButtonState == cxbsPressed || V->CloseButtonState == cxbsHot))
      SetCloseButtonState(cxbsNormal);
    else if (Over && V->CloseButtonState == cxbsNormal && !Shift.Contains(ssLeft) && !Shift.Contains(ssRight) &&
             !Shift.Contains(ssMiddle))
      SetCloseButtonState(cxbsHot);
    UpdateCursor(P);
    return;
  }
  const TPoint S = ClientToScreen(P);
  const TRect B = FOutlineRect;
  TRect N = B;
  if (FSizingHorz < 0) N.left = S.x - FGrabOffset.x;
  if (FSizingHorz > 0) N.right = S.x + FGrabOffset.x;
  if (FSizingVert < 0) N.top = S.y - FGrabOffset.y;
  if (FSizingVert > 0) N.bottom = S.y + FGrabOffset.y;
  if (RectContainsPoint(B, S)) {
    // Inside the window only the grip grows it rightwards or downwards.
    const TPoint GripTL = ClientToScreen(TPoint{V->SizeGripSizingRect.left, V->SizeGripSizingRect.top});
    const TPoint GripBR = ClientToScreen(TPoint{V->SizeGripSizingRect.right, V->SizeGripSizingRect.bottom});
    if (N.right > B.right && !(FGrabInGrip && S.x >= GripTL.x && S.x < GripBR.x)) N.right = B.right;
    if (N.bottom > B.bottom && !(FGrabInGrip && S.y >= GripTL.y && S.y < GripBR.y)) N.bottom = B.bottom;
  }
  int W = N.right - N.left, H = N.bottom - N.top;
  if (!CanResizeTo(W, H) || (W == B.right - B.left && H == B.bottom - B.top)) return;
  TRect R;
  if (FSizingHorz < 0) {
    R.right = B.right;
    R.left = R.right - W;
  } else {
    R.left = B.left;
    R.right = R.left + W;
  }
  if (FSizingVert < 0) {
    R.bottom = B.bottom;
    R.top = R.bottom - H;
  } else {
    R.top = B.top;
    R.bottom = R.top + H;
  }
  const TRect& A = FEditorScreenRect;
  if (A.right > A.left) {
    if (R.right < A.left + 1) R.right = A.left + 1;
    if (R.left > A.right - 1) R.left = A.right - 1;
  }
  const TRect Work = GetWorkAreaAtPoint(S);
  R.left = std::max(R.left, Work.left);
  R.top = std::max(R.top, Work.top);
  R.right = std::min(R.right, Work.right);
  R.bottom = std::min(R.bottom, Work.bottom);
  if (R == FOutlineRect) return;
  if (TcxCustomDropDownEdit* Edit = OwnerEdit()) {
    Edit->PopupResizedByUser();
    if (!Link.Alive()) return;
  }
  EraseSizingOutline();
  FOutlineRect = R;
  DrawSizingOutline(FOutlineRect);
  FOutlineShown = true;
}

void TcxCustomEditPopupWindow::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxCustomPopupWindow::MouseUp(Button, Shift, X, Y);
  if (!Link.Alive() || Button != mbLeft) return;
  const TPoint P{X, Y};
  if (FSizing) {
    if (GetCapture() == Handle()) ReleaseCapture();
    const TRect R = FOutlineRect;
    EndSizing();
    SetBoundsRect(R);
    SetupOwnerBounds();
    CalculateViewInfo();
    if (TcxCustomDropDownEdit* Edit = OwnerEdit()) {
      Edit->PositionPopupContent(ViewInfo()->ClientRect);
      if (!Link.Alive()) return;
    }
    UpdateWindowRegion();
    Invalidate();
    UpdateCursor(P);
    return;
  }
  TcxCustomEditPopupWindowViewInfo* V = ViewInfo();
  if (V->CloseButtonState != cxbsPressed) return;
  if (GetCapture() == Handle()) ReleaseCapture();
  if (!RectContainsPoint(V->CloseButtonRect, P)) {
    SetCloseButtonState(cxbsNormal);
    return;
  }
  if (QueryClose()) {
    if (!Link.Alive()) return;
    if (TcxCustomDropDownEdit* Edit = OwnerEdit()) Edit->ClosePopup(crUnknown);
    if (!Link.Alive()) return;
  }
  if (!Link.Alive()) return;
  SetCloseButtonState(Visible() ? cxbsHot : cxbsNormal);
}

void TcxCustomEditPopupWindow::DoMouseLeave(TControl* AControl) {
  SetCloseButtonState(cxbsNormal);
  if (FCursorSet && !FSizing) {
    SetCursor(crDefault);
    FCursorSet = false;
  }
}

void TcxCustomEditPopupWindow::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_POPUPREPLAYCHAR:
      if (IsOpen())
        if (const HWND Focus = GetFocus()) SendMessage(Focus, WM_CHAR, Message.WParam, 0);
      return;
    case WM_CAPTURECHANGED:
      // The release of the button lets the capture go on its way to MouseUp; losing it while
      // the button is still held ends a sizing drag: the outline goes, the size stays.
      if (GetKeyState(VK_LBUTTON) >= 0) break;
      [[fallthrough]];
    case WM_CANCELMODE:
      if (FSizing) EndSizing();
      if (ViewInfo()->CloseButtonState == cxbsPressed) SetCloseButtonState(cxbsNormal);
      break;
    default: break;
  }
  TcxCustomPopupWindow::Dispatch(Message);
}
