// Hot tracking with cell hints, auto-scrolling on a 50 ms timer, the semi-transparent drag
// image of platform drags with its thread mouse hook, and the sizing drag.

#include <cmath>

#include "platform/gdi/Blit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/GdiScope.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"
#include "ui/grids/cxInplaceContainer.h"
#include "ui/grids/cxInplaceContainerInternal.h"

// ---- Hot tracking and hints --------------------------------------------------------------------------------

TcxHotTrackController::TcxHotTrackController(TcxEditingControl* AOwner)
    : FControl(AOwner), FHintTimer(std::make_unique<TcxTimer>(nullptr)) {
  FHintTimer->SetEnabled(false);
}

TcxHotTrackController::~TcxHotTrackController() {
  delete FHintWindow;
  FHintTimer.reset();
}

void TcxHotTrackController::HideHint() {
  if (!FHintVisible) return;
  try {
    DoHideHint();
  } catch (...) {
  }
  FHintVisible = false;
  if (FHintWindow && FHintWindow->HandleAllocated()) ShowWindow(FHintWindow->Handle(), SW_HIDE);
  FHintTimer->SetEnabled(false);
  FHintTimer->SetInterval(Cardinal(std::max(1, Application().HintPause())));
  FHintTimer->SetOnTimer(TNotifyEvent(this, &TcxHotTrackController::HintTimerShow));
  FHintTimer->SetEnabled(false);
}

void TcxHotTrackController::ResetState() {
  FPrevHitPoint = TPoint{-1, -1};
  FPrevElement = nullptr;
}

void TcxHotTrackController::SetHotElement(TObject* AElement, const TPoint& P) {
  if (FControl->IsLocked()) {
    ResetState();
    return;
  }
  if (AElement != FPrevElement) {
    FHintElement = FPrevElement;
    if (auto* H = dynamic_cast<IcxHotTrackCell*>(FPrevElement)) H->UpdateHotTrackState(TPoint{-1, -1});
    if (auto* H = dynamic_cast<IcxHotTrackCell*>(AElement)) H->UpdateHotTrackState(P);
  } else if (P != FPrevHitPoint) {
    if (auto* H = dynamic_cast<IcxHotTrackCell*>(AElement)) H->UpdateHotTrackState(P);
  }
  FPrevHitPoint = P;
  FPrevElement = AElement;
  if (AElement != FHintElement) HideHint();
  if (CalculateHint()) ShowHintNow();
}

void TcxHotTrackController::ElementRemoved(TObject* ACell) {
  if (!ACell) return;
  if (ACell == FHintElement) {
    HideHint();
    FHintElement = nullptr;
  }
  if (ACell == FPrevElement) FPrevElement = nullptr;
  SetHotElement(nullptr, TPoint{-1, -1});
}

bool TcxHotTrackController::CanShowHint() {
  if (!ShowHint || FControl->IsMouseButtonPressed() || FControl->IsDesigning()) return false;
  if (FControl->Controller() && FControl->Controller()->Pressed) return false;
  for (int B : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON})
    if (GetKeyState(B) < 0) return false;
  TCustomForm* Form = FControl->GetParentForm();
  if (!Form) return false;
  if (!Form->Active() && !(Form->FormStyle() == fsMDIForm && Application().Active())) return false;
  if (Dragging() || FControl->DragAndDropState() != ddsNone) return false;
  TcxCustomControlController* C = FControl->Controller();
  if (C && C->EditingController()->Edit() && FPrevElement &&
      FPrevElement == C->GetFocusedCellViewInfo(C->EditingController()->EditingItem()))
    return false;
  return true;
}

namespace {

// How far the current cursor reaches below its hot spot (its drawn rows, from the mask).
int CursorHeightBelowHotSpot() {
  ICONINFO Info;
  if (!GetIconInfo(::GetCursor() ? ::GetCursor() : LoadCursor(nullptr, IDC_ARROW), &Info))
    return GetSystemMetrics(SM_CYCURSOR);
  int Bottom = -1;
  if (Info.hbmMask) {
    BITMAP Bm;
    GetObject(Info.hbmMask, sizeof Bm, &Bm);
    for (int Y = 0; Y < Bm.bmHeight; ++Y) {
      const auto* Row = static_cast<const uint32_t*>(GetBitmapScanLine(Info.hbmMask, Y));
      for (int X = 0; X < Bm.bmWidth; ++X)
        if ((Row[X] & 0xFFFFFF) == 0) Bottom = Y;
    }
  }
  const int Result = Bottom < 0 ? GetSystemMetrics(SM_CYCURSOR) : Bottom + 1 - int(Info.yHotspot);
  if (Info.hbmMask) DeleteObject(Info.hbmMask);
  if (Info.hbmColor) DeleteObject(Info.hbmColor);
  return Result;
}

}  // namespace

bool TcxHotTrackController::CalculateHint() {
  auto* Cell = dynamic_cast<IcxHotTrackCell*>(FPrevElement);
  if (!Cell || !CanShowHint()) return false;
  UpdateHintWindowClass();
  HintText.clear();
  bool HidesCursor = false;
  TcxScreenCanvas& Canvas = GetSharedScreenCanvas();
  TRect TextRect{};
  if (!Cell->IsNeedHint(&Canvas, FPrevHitPoint, HidesCursor, TextRect, HintText) || HintText.empty()) return false;
  TPoint Origin = FControl->ClientToScreen(Cell->GetHintPoint());
  if (HidesCursor) Origin.y += CursorHeightBelowHotSpot();
  if (!FHintWindow) return false;
  FHintWindow->Font()->Assign(&Canvas.GetFont());
  if (dynamic_cast<TcxEditCellViewInfo*>(FPrevElement)) {
    --Origin.x;
    --Origin.y;
  }
  TRect R = FHintWindow->CalcHintRect(GetSystemMetrics(SM_CXSCREEN), HintText);
  R = OffsetRectBy(R, Origin.x, Origin.y);
  HintRect = R;
  return true;
}

void TcxHotTrackController::ShowHintNow() {
  if (FHintVisible || FHintElement == FPrevElement || !FHintWindow) return;
  DoShowHint();
  FHintElement = FPrevElement;
  FHintVisible = true;
  FHintWindow->SetColor(Application().HintColor());
  FHintWindow->ActivateHint(HintRect, HintText);
  FHintTimer->SetEnabled(false);
  FHintTimer->SetInterval(Cardinal(std::max(1, Application().HintHidePause())));
  FHintTimer->SetOnTimer(TNotifyEvent(this, &TcxHotTrackController::HintTimerHide));
  FHintTimer->SetEnabled(Application().HintHidePause() > 0);
}

void TcxHotTrackController::UpdateHintWindowClass() {
  TClass C = Application().HintWindowClass();
  if (!C) C = THintWindow::StaticClass();
  if (FHintWindow && FHintWindowClass == C) return;
  delete FHintWindow;
  FHintWindow = static_cast<THintWindow*>(C->CreateInstance(nullptr));
  FHintWindowClass = C;
}

// ---- Auto-scrolling -----------------------------------------------------------------------------------------

TcxAutoScrollingObject::TcxAutoScrollingObject(TObject* AOwner)
    : FOwner(AOwner), FTimer(std::make_unique<TcxTimer>(nullptr)) {
  FTimer->SetEnabled(false);
  FTimer->SetInterval(50);
  FTimer->SetOnTimer(TNotifyEvent(this, &TcxAutoScrollingObject::TimerTick));
  FTimer->SetEnabled(false);
}

TcxAutoScrollingObject::~TcxAutoScrollingObject() {
  FTimer->SetEnabled(false);
  FTimer.reset();
}

TcxControlScrollBar* TcxAutoScrollingObject::GetScrollBar(TScrollBarKind AKind) {
  TcxEditingControl* C = GetControl();
  if (!C) return nullptr;
  return AKind == sbHorizontal ? C->HScrollBar() : C->VScrollBar();
}

void TcxAutoScrollingObject::ScrollBy(TScrollBarKind AKind, TScrollCode ACode, int ADelta) {
  TcxControlScrollBar* Bar = GetScrollBar(AKind);
  TcxEditingControl* C = GetControl();
  if (!Bar || !C) return;
  int Position = Bar->Position() + ADelta;
  Position = std::max(Bar->Min(), std::min(Position, Bar->Max() - Bar->PageSize() + 1));
  if (Bar->Visible() && Position != Bar->Position()) C->Controller()->Scroll(AKind, ACode, Position);
}

void TcxAutoScrollingObject::DoScrolling() { ScrollBy(FKind, FCode, FIncrement); }

void TcxAutoScrollingObject::SetParams(const TRect& AArea, TScrollBarKind AKind, int AIncrement, TScrollCode ACode) {
  FArea = AArea;
  FKind = AKind;
  FCode = ACode;
  FIncrement = ACode == scLineUp ? -std::abs(AIncrement) : std::abs(AIncrement);
}

bool TcxAutoScrollingObject::Check(const TPoint& P) {
  const bool Inside = RectContainsPoint(FArea, P);
  FTimer->SetEnabled(Inside);
  return Inside;
}

void TcxAutoScrollingObject::Stop() { FTimer->SetEnabled(false); }

TcxEditingControl* TcxDragDropObjectAutoScrollingObject::GetControl() {
  auto* D = dynamic_cast<TcxDragAndDropObject*>(Owner());
  return D ? dynamic_cast<TcxEditingControl*>(D->Control()) : nullptr;
}

TcxEditingControl* TcxControllerAutoScrollingObject::GetControl() {
  auto* C = dynamic_cast<TcxCustomControlController*>(Owner());
  return C ? C->EditingControl() : nullptr;
}

void TcxControllerAutoScrollingObject::SetBoundsParams(const TRect& AClientArea, bool ACheckHorz, int AIncrement,
                                                       bool ACheckVert) {
  FArea = AClientArea;
  CheckHorz = ACheckHorz;
  CheckVert = ACheckVert;
  FIncrement = std::abs(AIncrement);
  BoundsMode = true;
}

bool TcxControllerAutoScrollingObject::Check(const TPoint& P) {
  // A strip (no bounds given) scrolls while the point lies inside it, as the base does.
  if (!BoundsMode) return TcxAutoScrollingObject::Check(P);
  Directions = {};
  if (RectContainsPoint(FArea, P)) {
    Timer()->SetEnabled(false);
    return false;
  }
  if (CheckHorz) {
    if (P.x <= FArea.left) Directions.Include(asdLeft);
    if (P.x >= FArea.right) Directions.Include(asdRight);
  }
  if (CheckVert) {
    if (P.y <= FArea.top) Directions.Include(asdTop);
    if (P.y >= FArea.bottom) Directions.Include(asdBottom);
  }
  Timer()->SetEnabled(!Directions.Empty());
  return !Directions.Empty();
}

void TcxControllerAutoScrollingObject::DoScrolling() {
  if (!BoundsMode) {
    TcxAutoScrollingObject::DoScrolling();
    return;
  }
  TcxObjectLinkScope Link(GetControl());
  for (TcxAutoScrollDirection D : {asdLeft, asdTop, asdRight, asdBottom}) {
    if (!Directions.Contains(D) || !Link.Alive()) continue;
    const TScrollBarKind Kind = (D == asdLeft || D == asdRight) ? sbHorizontal : sbVertical;
    const bool Back = D == asdLeft || D == asdTop;
    ScrollBy(Kind, Back ? scLineUp : scLineDown, Back ? -FIncrement : FIncrement);
  }
}

// ---- Drag image of platform drags ----------------------------------------------------------------------------

namespace {

struct TDragMouseHookState {
  HHOOK Hook = nullptr;
  TcxEditingControl* Control = nullptr;
};

TDragMouseHookState& DragHookState() {
  static TDragMouseHookState S;
  return S;
}

LRESULT DragImageMouseHookProc(int Code, WPARAM WParam, LPARAM LParam) {
  TDragMouseHookState& S = DragHookState();
  const LRESULT Result = CallNextHookEx(S.Hook, Code, WParam, LParam);
  if (Code < 0 || !S.Control) return Result;
  TcxEditingControl* C = S.Control;
  if (WParam == WM_MOUSEMOVE) {
    if (C->IsDragging() && C->DragImageObject()) {
      const auto* M = reinterpret_cast<const MOUSEHOOKSTRUCT*>(LParam);
      C->DragImageObject()->DragAndDrop(TPoint{M->pt.x, M->pt.y});
    }
  } else if (WParam == WM_LBUTTONUP || WParam == WM_RBUTTONUP) {
    C->FreeDragImageObject();
  }
  return Result;
}

}  // namespace

void InstallDragMouseHook(TcxEditingControl* AControl) {
  RemoveDragMouseHook();
  TDragMouseHookState& S = DragHookState();
  S.Control = AControl;
  S.Hook = SetWindowsHookEx(WH_MOUSE, &DragImageMouseHookProc, nullptr, GetCurrentThreadId());
}

void RemoveDragMouseHook() {
  TDragMouseHookState& S = DragHookState();
  if (S.Hook) UnhookWindowsHookEx(S.Hook);
  S.Hook = nullptr;
  S.Control = nullptr;
}

bool HideDragImageForPaint(HWND AWnd) {
  TcxEditingControl* C = DragHookState().Control;
  if (!C || !C->IsDragging() || !C->DragImageObject() || !C->DragImageObject()->DragImageVisible()) return false;
  TcxDragImageHelper* D = C->DragImageObject();
  TRect R = D->DragPictureBounds();
  R = OffsetRectBy(R, D->MousePos().x, D->MousePos().y);
  POINT TL{R.left, R.top};
  ScreenToClient(AWnd, &TL);
  R = OffsetRectBy(R, TL.x - R.left, TL.y - R.top);
  HDC DC = GetDC(AWnd);
  const bool Visible = RectVisible(DC, &R) != FALSE;
  ReleaseDC(AWnd, DC);
  if (Visible) D->Hide();
  return Visible;
}

void ShowDragImageAfterPaint() {
  TcxEditingControl* C = DragHookState().Control;
  if (C && C->IsDragging() && C->DragImageObject() && !C->DragImageObject()->DragImageVisible())
    C->DragImageObject()->Show();
}

TcxDragImageHelper::TcxDragImageHelper(TcxEditingControl* AControl, const TPoint& ADragPos)
    : FDragControl(AControl), FDragPos(ADragPos) {
  InitImage();
}

TcxDragImageHelper::~TcxDragImageHelper() {
  if (FDragImageVisible) Hide();
}

TRect TcxDragImageHelper::GetImageBounds() { return FDragControl->GetDragImageBounds(); }

void TcxDragImageHelper::InitImage() {
  const TRect Bounds = GetImageBounds();
  FHotSpot = TPoint{Bounds.left - FDragPos.x, Bounds.top - FDragPos.y};
  FDragPictureBounds = TRect{0, 0, Bounds.right - Bounds.left, Bounds.bottom - Bounds.top};
  const int W = std::max(0, FDragPictureBounds.right), H = std::max(0, FDragPictureBounds.bottom);
  auto Make = [&] {
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf24bit);
    B->SetSize(W, H);
    return B;
  };
  FDragImage = Make();
  TcxCanvas Canvas(FDragImage->Canvas());
  FDragControl->DrawDragImage(FDragImage.get(), &Canvas);
  FScreenImage = Make();
  FTempBitmap = Make();
}

void TcxDragImageHelper::SaveScreen(const TPoint& P) { bx_ui_grids::CopyScreenToBitmap(*FScreenImage, P, FDragPictureBounds); }

void TcxDragImageHelper::DrawImage(const TPoint& P) {
  BlendBitmapsWithAlpha(*FTempBitmap, *FScreenImage, *FDragImage, 200);
  bx_ui_grids::CopyBitmapToScreen(*FTempBitmap, FDragPictureBounds, P);
}

void TcxDragImageHelper::Show() {
  FDragImageVisible = true;
  SaveScreen(FMousePos);
  DrawImage(FMousePos);
}

void TcxDragImageHelper::Hide() {
  FDragImageVisible = false;
  bx_ui_grids::CopyBitmapToScreen(*FScreenImage, FDragPictureBounds, FMousePos);
}

void TcxDragImageHelper::DragAndDrop(const TPoint& P) {
  TRect NewR = FDragPictureBounds;
  NewR = OffsetRectBy(NewR, FHotSpot.x + P.x, FHotSpot.y + P.y);
  if (!FDragImageVisible) {
    FMousePos = TPoint{NewR.left, NewR.top};
    Show();
    return;
  }
  TRect OldR = FDragPictureBounds;
  OldR = OffsetRectBy(OldR, FMousePos.x, FMousePos.y);
  const TPoint OldPos = FMousePos;
  FMousePos = TPoint{NewR.left, NewR.top};
  TRect Overlap{};
  if (!IntersectRects(Overlap, OldR, NewR)) {
    bx_ui_grids::CopyBitmapToScreen(*FScreenImage, FDragPictureBounds, OldPos);
    SaveScreen(FMousePos);
    DrawImage(FMousePos);
    return;
  }
  bx_ui_grids::MoveSavedBackground(FScreenImage, FTempBitmap, OldPos, FMousePos, FDragPictureBounds.right,
                                   FDragPictureBounds.bottom);
  DrawImage(FMousePos);
}

// ---- Sizing drag ---------------------------------------------------------------------------------------------

TcxEditingControl* TcxSizingDragAndDropObject::EditingControl() const {
  return dynamic_cast<TcxEditingControl*>(Control());
}

IcxDragSizing* TcxSizingDragAndDropObject::DragItem() const {
  TcxEditingControl* C = EditingControl();
  return C && C->Controller() ? dynamic_cast<IcxDragSizing*>(C->Controller()->DragItem) : nullptr;
}

void TcxSizingDragAndDropObject::DrawDragFeedback() {
  if (FLive) return;
  TcxEditingControl* C = EditingControl();
  TRect R{};
  if (IntersectRects(R, GetSizingMarkBounds(), C->GetClientBounds())) C->Canvas()->InvertRect(R);
}

void TcxSizingDragAndDropObject::StartDragging() {
  IcxDragSizing* S = DragItem();
  if (!S) throw EAbort("");
  FDirection = EditingControl()->Controller()->GetResizeDirection();
  FDragBounds = S->GetResizeBounds(FDirection);
  // A step below one pixel counts as one: no division by zero.
  FStep = std::max(1, S->GetResizeStep(FDirection));
  FStartPos = CurrentPoint();
  FDragPos = GetSnappedPoint(FStartPos);
  FLive = S->IsLiveResize();
  FDelta = 0;
  TcxDragAndDropObject::StartDragging();
}

TPoint TcxSizingDragAndDropObject::GetSnappedPoint(const TPoint& P) {
  TPoint R = FStartPos;
  const int Step = std::max(1, FStep);
  if (FDirection == 0)
    R.x += int(std::lround(double(P.x - FStartPos.x) / Step)) * Step;
  else
    R.y += int(std::lround(double(P.y - FStartPos.y) / Step)) * Step;
  return R;
}

TRect TcxSizingDragAndDropObject::GetSizingMarkBounds() {
  TRect R = FDragBounds;
  if (FDirection == 0) {
    R.left = FDragPos.x - 1;
    R.right = R.left + 1;
  } else {
    R.top = FDragPos.y - 1;
    R.bottom = R.top + 1;
  }
  return R;
}

void TcxSizingDragAndDropObject::DragTo(const TPoint& P, bool& Accepted) {
  const TPoint Snapped = GetSnappedPoint(P);
  const int Coord = FDirection == 0 ? P.x : P.y;
  const int Low = FDirection == 0 ? FDragBounds.left : FDragBounds.top;
  const int High = FDirection == 0 ? FDragBounds.right : FDragBounds.bottom;
  if (Coord < Low || Coord > High) return;
  const int Start = FDirection == 0 ? FStartPos.x : FStartPos.y;
  const int Step = std::max(1, FStep);
  const double Steps = double(Coord - Start) / Step;
  FDelta = FLive ? int(Steps) : int(std::lround(Steps));
  const int SnappedCoord = FDirection == 0 ? Snapped.x : Snapped.y;
  const int DragCoord = FDirection == 0 ? FDragPos.x : FDragPos.y;
  if (FDelta == 0 && SnappedCoord == DragCoord) return;
  SetDragImageStale(true);
  FDragPos = Snapped;
  if (FLive && FDelta != 0) {
    if (IcxDragSizing* S = DragItem()) S->ApplyResizeDelta(FDirection, FDelta);
    FStartPos = P;
    FDelta = 0;
  }
  TcxDragAndDropObject::DragTo(P, Accepted);
}

void TcxSizingDragAndDropObject::FinishDragging(bool Accepted) {
  TcxDragAndDropObject::FinishDragging(Accepted);
  TcxEditingControl* C = EditingControl();
  if (!FLive && FDelta != 0 && C && C->Controller() && !C->Controller()->DragCancel)
    if (IcxDragSizing* S = DragItem()) S->ApplyResizeDelta(FDirection, FDelta);
}

TCursor TcxBaseDragAndDropObject::CursorForAcceptance(bool Accepted) {
  return Accepted ? Control()->DragCursor() : crNoDrop;
}
