// TcxPopupWindow: placement next to the anchor (flipped to the roomier side, kept inside the work
// area), sizing around the children, frames, and closing when deactivated.

#include <algorithm>

#include "ui/foundation/cxControls.h"

TcxPopupWindow::TcxPopupWindow() : TForm(nullptr, 0) {
  SetBorderStyle(bsNone);
  SetDefaultMonitor(dmDesktop);
  SetFormStyle(fsStayOnTop);
  FcxCanvas = std::make_unique<TcxCanvas>(TCustomControl::Canvas());
}

TcxPopupWindow::~TcxPopupWindow() { ClearObjectLinks(this); }

int TcxPopupWindow::GetFrameWidth(int) {
  switch (FFrameStyle) {
    case 1:
    case 2: return 1;
    case 3: return 2;
    default: return 0;
  }
}

void TcxPopupWindow::SetFrameStyle(int Value) {
  // The children go back to where they were without a frame; AdjustToContent places them inside
  // the new one.
  const int DX = GetFrameSpace(0), DY = GetFrameSpace(1);
  for (int I = 0; I < ControlCount(); ++I) {
    TControl* C = Controls(I);
    C->SetBounds(C->Left() - DX, C->Top() - DY, C->Width(), C->Height());
  }
  FFrameStyle = Value;
}

TRect TcxPopupWindow::GetAnchorScreenRect() {
  TRect R = FAnchorRect;
  if (FAnchorParent) {
    const TPoint TL = FAnchorParent->ClientToScreen(TPoint{R.left, R.top});
    R = OffsetRectBy(R, TL.x - R.left, TL.y - R.top);
  }
  return R;
}

void TcxPopupWindow::InitPopup() {
  if (FAnchorParent) Font()->Assign(FAnchorParent->Font());
}

void TcxPopupWindow::AdjustToContent() {
  if (!FSizeToContent) return;
  const int L = GetFrameSpace(0), T = GetFrameSpace(1), R = GetFrameSpace(2), B = GetFrameSpace(3);
  int Right = 0, Bottom = 0;
  bool Any = false;
  for (int I = 0; I < ControlCount(); ++I) {
    TControl* C = Controls(I);
    // Every child keeps its place inside the frame.
    C->SetBounds(std::max(C->Left(), L), std::max(C->Top(), T), C->Width(), C->Height());
    Right = std::max(Right, C->Left() + C->Width() - L);
    Bottom = std::max(Bottom, C->Top() + C->Height() - T);
    Any = true;
  }
  if (Any || Right > 0 || Bottom > 0) {
    SetWidth(L + Right + R);
    SetHeight(T + Bottom + B);
  }
}

void TcxPopupWindow::ComputePopupPosition(TPoint& P) {
  const TRect A = GetAnchorScreenRect();
  const int W = Width(), H = Height();
  TcxPopupPlacement HP = FHorzPlacement, VP = FVertPlacement;
  TPoint Ref{};
  auto Place = [&] {
    if (HP == ppCenter) P.x = Ref.x = (A.left + A.right - W) / 2;
    if (VP == ppCenter) P.y = Ref.y = (A.top + A.bottom - H) / 2;
    if (FOpenDirection == pdVertical) {
      if (HP == ppBefore) P.x = Ref.x = A.left;
      else if (HP == ppAfter) P.x = A.right - W, Ref.x = A.right;
      if (VP == ppBefore) P.y = A.top - H, Ref.y = A.top;
      else if (VP == ppAfter) P.y = Ref.y = A.bottom;
    } else {
      if (HP == ppBefore) P.x = A.left - W, Ref.x = A.left;
      else if (HP == ppAfter) P.x = Ref.x = A.right;
      if (VP == ppBefore) P.y = Ref.y = A.top;
      else if (VP == ppAfter) P.y = A.bottom - H, Ref.y = A.bottom;
    }
  };
  Place();
  const TRect Work = GetWorkAreaAtPoint(Ref);
  if (FOpenDirection == pdVertical) {
    const bool MoreAbove = Work.bottom - A.bottom < A.top - Work.top;
    if (VP == ppAfter && Work.bottom < P.y + H && MoreAbove) {
      VP = ppBefore;
      Place();
    } else if (VP == ppBefore && P.y < Work.top && !MoreAbove) {
      VP = ppAfter;
      Place();
    }
  } else {
    const bool MoreLeft = Work.right - A.right < A.left - Work.left;
    if (HP == ppAfter && Work.right < P.x + W && MoreLeft) {
      HP = ppBefore;
      Place();
    } else if (HP == ppBefore && P.x < Work.left && !MoreLeft) {
      HP = ppAfter;
      Place();
    }
  }
  // Kept inside the work area on both axes: a popup that fits on neither side of its anchor is
  // pushed in rather than left hanging off the screen.
  if (Work.right < P.x + W) P.x = Work.right - W;
  if (P.x < Work.left) P.x = Work.left;
  if (Work.bottom < P.y + H) P.y = Work.bottom - H;
  if (P.y < Work.top) P.y = Work.top;
}

void TcxPopupWindow::Popup() {
  InitPopup();
  AdjustToContent();
  TPoint P{Left(), Top()};
  ComputePopupPosition(P);
  SetBounds(P.x, P.y, Width(), Height());
  Show();
}

void TcxPopupWindow::CloseUp() { Hide(); }

void TcxPopupWindow::DrawFrame() {
  TcxCanvas& C = *FcxCanvas;
  const TRect R{0, 0, Width(), Height()};
  switch (FFrameStyle) {
    case 1: C.FrameRect(R, FFrameLineColor); break;
    case 2: C.Draw3DEdge(R, false, cxBordersAll, true); break;
    case 3:
      C.Draw3DEdge(R, false, cxBordersAll, true);
      C.Draw3DEdge(InflateRectBy(R, -1, -1), false, cxBordersAll, false);
      break;
    default: break;
  }
}

void TcxPopupWindow::Paint() {
  TForm::Paint();
  DrawFrame();
}

void TcxPopupWindow::Deactivate() {
  TcxObjectLinkScope Link(this);
  TForm::Deactivate();
  if (Link.Alive()) CloseUp();
}

void TcxPopupWindow::Dispatch(TMessage& M) {
  TcxObjectLinkScope Link(this);
  switch (M.Msg) {
    case WM_ACTIVATE:
      TForm::Dispatch(M);
      if (Link.Alive() && LOWORD(M.WParam) != WA_INACTIVE) {
        // The window that lost the activation keeps its caption drawn active.
        FPrevActiveWindow = reinterpret_cast<HWND>(M.LParam);
        if (FPrevActiveWindow) SendMessage(FPrevActiveWindow, WM_NCACTIVATE, 1, 0);
      }
      return;
    case WM_ACTIVATEAPP:
      TForm::Dispatch(M);
      if (Link.Alive() && M.WParam == 0) {
        if (FPrevActiveWindow && IsWindow(FPrevActiveWindow)) SendMessage(FPrevActiveWindow, WM_NCACTIVATE, 0, 0);
        if (Link.Alive()) CloseUp();
      }
      return;
    case CM_VISIBLECHANGED:
      TForm::Dispatch(M);
      if (Link.Alive()) VisibilityChanged();
      return;
    default: break;
  }
  TForm::Dispatch(M);
}
