// Dragging of TcxControl: internal drag and drop under a drag-and-drop object, the platform's
// drag started by the control once DetectDrag saw the gesture, drag images, and the
// customizing list box from which items are dragged away.

#include "ui/foundation/cxControls.h"

// ---- TcxDragAndDropObject ------------------------------------------------------------------------------------

TcxDragAndDropObject::TcxDragAndDropObject(TcxControl* AControl) : FControl(AControl) {}

TcxCanvas* TcxDragAndDropObject::Canvas() const { return FControl ? FControl->Canvas() : nullptr; }

void TcxDragAndDropObject::SetDragImageStale(bool Value) {
  if (Value == FDragImageStale) return;
  FDragImageStale = Value;
  DrawDragFeedback();
}

TCursor TcxDragAndDropObject::CursorForAcceptance(bool Accepted) { return Accepted ? crDrag : crNoDrop; }

void TcxDragAndDropObject::StartDragging() { DrawDragFeedback(); }

// A move draws the feedback again when it was marked stale (erased) before.
void TcxDragAndDropObject::DragTo(const TPoint&, bool& Accepted) {
  SetDragImageStale(false);
  Screen().SetCursor(CursorForAcceptance(Accepted));
}

// The end removes the feedback from the screen.
void TcxDragAndDropObject::FinishDragging(bool) { SetDragImageStale(true); }

void TcxDragAndDropObject::DoStartDragging() {
  FCurrentPoint = FPreviousPoint = FControl->ScreenToClient(GetMouseCursorPos());
  StartDragging();
}

void TcxDragAndDropObject::DoDragTo(const TPoint& P, bool& Accepted) {
  FPreviousPoint = FCurrentPoint;
  FCurrentPoint = P;
  DragTo(P, Accepted);
}

void TcxDragAndDropObject::DoFinishDragging(bool Accepted) {
  FinishDragging(Accepted);
  AfterDragging(Accepted);
}

// ---- TcxDragControlObject ------------------------------------------------------------------------------------

TcxDragControlObject::TcxDragControlObject(TControl* AControl) : TDragControlObject(AControl) { FAutoFree = true; }

TCursor TcxDragControlObject::GetDragCursor(bool Accepted, int X, int Y) {
  if (Accepted && IsControlKeyPressed()) return crDragCopy;
  return TDragControlObject::GetDragCursor(Accepted, X, Y);
}

// ---- Internal drag and drop ------------------------------------------------------------------------------------

TClass TcxControl::GetDragAndDropObjectClass() {
  return FDragAndDropObjectClass ? FDragAndDropObjectClass : TcxDragAndDropObject::StaticClass();
}

TcxDragAndDropObject* TcxControl::DragAndDropObject() {
  if (!FDragAndDropObject)
    FDragAndDropObject.reset(static_cast<TcxDragAndDropObject*>(GetDragAndDropObjectClass()->CreateInstance(this)));
  return FDragAndDropObject.get();
}

void TcxControl::SetInternalDragState(TcxDragAndDropState Value) {
  FDragAndDropState = Value;
  if (Value == ddsNone && !FFinishingDragAndDrop) ResetMouseState();
}

void TcxControl::InternalDragPress(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TPoint P{X, Y};
  if (Button == mbLeft && !Shift.Contains(ssDouble) && CanStartInternalDrag(P)) {
    if (DragAndDropObject()->StartsImmediately()) BeginInternalDrag();
    else SetInternalDragState(ddsStarting);
  } else {
    FinishDragAndDrop(false);
  }
}

void TcxControl::BeginInternalDrag() {
  TcxObjectLinkScope Link(this);
  DragAndDropObject()->DoStartDragging();
  if (!Link.Alive()) return;
  SetMouseCapture(true);
  FDragAndDropPrevCursor = Screen().Cursor();
  FDragAndDropState = ddsInProcess;
}

void TcxControl::InternalDragMove(const TPoint& P, bool& Accepted) { DragAndDropObject()->DoDragTo(P, Accepted); }

void TcxControl::EndInternalDrag(bool Accepted) {
  SetInternalDragState(ddsNone);
  Screen().SetCursor(FDragAndDropPrevCursor);
  SetMouseCapture(false);
  DragAndDropObject()->DoFinishDragging(Accepted);
}

void TcxControl::FinishDragAndDrop(bool Accepted) {
  if (FFinishingDragAndDrop) return;
  TcxObjectLinkScope Link(this);
  FFinishingDragAndDrop = true;
  try {
    if (FDragAndDropState == ddsInProcess) EndInternalDrag(Accepted);
    else FDragAndDropState = ddsNone;
  } catch (...) {
    if (Link.Alive()) {
      FDragAndDropObject.reset();
      FFinishingDragAndDrop = false;
    }
    throw;
  }
  if (!Link.Alive()) return;
  FDragAndDropObject.reset();
  FFinishingDragAndDrop = false;
}

// ---- Platform dragging ----------------------------------------------------------------------------------------

TcxDragDetect DetectDrag(HWND AWnd) {
  if (!AWnd || !IsWindow(AWnd)) return ddCancelled;
  POINT C{};
  GetCursorPos(&C);
  const int T = Mouse().DragThreshold();
  const TRect DragRect{C.x - T, C.y - T, C.x + T, C.y + T};
  SetCapture(AWnd);
  TcxDragDetect Result = ddNone;
  while (Result == ddNone) {
    if (!IsWindow(AWnd)) {  // a handler destroyed it
      Result = ddCancelled;
      break;
    }
    MSG Msg;
    const BOOL R = GetMessage(&Msg, nullptr, 0, 0);
    if (R == -1) {
      Result = ddCancelled;
      break;
    }
    if (R == 0) {
      PostQuitMessage(int(Msg.wParam));
      Result = ddCancelled;
      break;
    }
    TranslateMessage(&Msg);
    DispatchMessage(&Msg);
    switch (Msg.message) {
      case WM_MOUSEMOVE:
        if (Msg.hwnd == AWnd) {
          POINT P{GET_X_LPARAM(Msg.lParam), GET_Y_LPARAM(Msg.lParam)};
          if (IsWindow(AWnd)) ClientToScreen(AWnd, &P);
          if (!RectContainsPoint(DragRect, P)) Result = ddDrag;
        }
        break;
      case WM_LBUTTONUP:
      case WM_RBUTTONUP:
      case WM_MBUTTONUP: Result = ddReleased; break;
      case WM_KEYDOWN:
      case WM_KEYUP:
        if (Msg.wParam == VK_ESCAPE) Result = ddCancelled;
        break;
      default: break;
    }
    if (Result == ddNone && GetCapture() != AWnd) Result = ddCancelled;
  }
  if (IsWindow(AWnd) && GetCapture() == AWnd) ReleaseCapture();
  return Result;
}

void TcxControl::BeginAutoDragIfDetected(int X, int Y) {
  if (DragMode() != dmAutomatic || !MouseCapture()) return;
  if (IsDesigning() ? !CanDrag(X, Y, {}) : false) return;
  if (!CanStartAutoDrag(X, Y) || !HandleAllocated()) return;
  TcxObjectLinkScope Link(this);
  const TcxDragDetect D = DetectDrag(Handle());
  if (Link.Alive() && D == ddDrag) BeginDrag(true, -1);
}

bool TcxControl::MayStartDragAndDrop(int X, int Y) {
  return DragMode() == dmManual || IsWithinDragThreshold(FMouseDownPos, X, Y);
}

void TcxControl::DoStartDrag(TDragObject*& DragObject) {
  TcxObjectLinkScope Link(this);
  Update();
  if (!Link.Alive()) return;
  TCustomControl::DoStartDrag(DragObject);
  if (!Link.Alive()) return;
  if (!DragObject && GetDragObjectClass())
    DragObject = static_cast<TDragObject*>(GetDragObjectClass()->CreateInstance(this));
  if (DragObject && !AcceptsDragObject(DragObject)) {
    if (DragObject->AutoFree()) delete DragObject;
    DragObject = nullptr;
    CancelDrag();
  }
}

void TcxControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  FDragOverObject = State == dsDragLeave ? nullptr : CurrentDragObject();
  TCustomControl::DragOver(Source, X, Y, State, Accept);
}

void TcxControl::DoEndDrag(TObject* Target, int X, int Y) {
  TcxObjectLinkScope Link(this);
  FDragOverObject = nullptr;
  TCustomControl::DoEndDrag(Target, X, Y);
  if (Link.Alive()) FDragImages.reset();
}

TDragImageList* TcxControl::GetDragImages() {
  if (!HasDragImages()) return nullptr;
  if (!FDragImages) {
    FDragImages.reset(static_cast<TcxDragImageList*>(GetDragImagesClass()->CreateInstance(nullptr)));
    InitDragImages(FDragImages.get());
  }
  return FDragImages->Count() > 0 ? FDragImages.get() : nullptr;
}

void TcxControl::InitDragImages(TcxDragImageList* AImages) {
  const TSize S = GetDragImagesSize();
  if (S.cx <= 0 || S.cy <= 0) return;  // no image (the list refuses a zero size)
  AImages->SetWidth(S.cx);
  AImages->SetHeight(S.cy);
  TBitmap Bitmap;
  Bitmap.SetSize(S.cx, S.cy);
  TcxCanvas C(Bitmap.Canvas());
  DrawDragImage(&C, TRect{0, 0, S.cx, S.cy});
  AImages->AddMasked(&Bitmap, Bitmap.TransparentColor());
}

// ---- TcxCustomizeListBox --------------------------------------------------------------------------------------

TcxCustomizeListBox::TcxCustomizeListBox(TComponent* AOwner) : TListBox(AOwner) {}

void TcxCustomizeListBox::CreateParams(TCreateParams& Params) {
  TListBox::CreateParams(Params);
  Params.WindowClassStyle |= CS_HREDRAW;
}

void TcxCustomizeListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TListBox::MouseDown(Button, Shift, X, Y);
  if (!Link.Alive() || Button != mbLeft) return;
  const int Index = ItemIndex();
  if (Index >= 0 && Items()->Objects(Index)) {
    FDragItemIndex = ItemIndex();
    FMouseDownPos = TPoint{X, Y};
  }
}

void TcxCustomizeListBox::MouseMove(TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TListBox::MouseMove(Shift, X, Y);
  if (!Link.Alive() || FDragItemIndex == -1) return;
  if (IsWithinDragThreshold(FMouseDownPos, X, Y) &&
      ItemAtPos(TPoint{X, Y}, true) == ItemAtPos(FMouseDownPos, true))
    return;
  SetItemIndex(FDragItemIndex);
  BeginItemDrag();
  if (Link.Alive()) FDragItemIndex = -1;
}

void TcxCustomizeListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FDragItemIndex = -1;
  TListBox::MouseUp(Button, Shift, X, Y);
}

void TcxCustomizeListBox::BeginItemDrag() {
  if (!MultiSelect()) return;
  const int Index = ItemIndex();
  Items()->BeginUpdate();
  try {
    for (int I = 0; I < Count(); ++I)
      if (I != Index && Selected(I)) SetSelected(I, false);
    if (Index >= 0) SetSelected(Index, true);
  } catch (...) {
    Items()->EndUpdate();
    throw;
  }
  Items()->EndUpdate();
}

void TcxCustomizeListBox::WndProc(TMessage& M) {
  if (M.Msg == WM_MOUSEMOVE && FDragItemIndex != -1) {
    // The list box's own tracking (selection follows the mouse) is skipped meanwhile.
    const TPoint P{GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)};
    MouseMove(KeysToShiftState(M.WParam), P.x, P.y);
    return;
  }
  if (M.Msg == WM_CANCELMODE) FDragItemIndex = -1;
  TListBox::WndProc(M);
}
