// The drag manager: one drag at a time, tracked by a hidden capture window that receives the
// mouse while the button is down. Esc (through the application's key handling), a right click
// or a lost capture cancel it.

#include <cstdlib>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

class TDragManager {
public:
  static TDragManager& Instance() {
    static TDragManager manager;
    return manager;
  }

  TControl* FSource = nullptr;
  TDragObject* FObject = nullptr;
  bool FOwnsObject = false;
  bool FStarted = false;
  bool FDocking = false;
  bool FAccepted = false;
  bool FEnding = false;
  // CancelDrag while the source's DoStartDrag runs refuses the drag before it begins.
  bool FStarting = false, FCancelStart = false;
  TControl* FStartingSource = nullptr;  // whose DoStartDrag / DoStartDock runs
  TPoint FStart{};
  int FThreshold = 5;
  HWND FWnd = nullptr;
  TControl* FTarget = nullptr;
  HCURSOR FSavedCursor = nullptr;
  TDragImageList* FImages = nullptr;
  HWND FImageWnd = nullptr;

  // The window that shows the drag image; the mouse passes through it.
  static LRESULT ImageWndProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    TDragManager& m = Instance();
    switch (msg) {
      case WM_NCHITTEST: return HTTRANSPARENT;
      case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
      case WM_ERASEBKGND: return 1;
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        if (m.FImages) {
          TCanvas canvas;
          canvas.SetHandle(dc);
          m.FImages->Draw(&canvas, 0, 0, m.FImages->DragIndex());
          canvas.SetHandle(nullptr);
        }
        EndPaint(h, &ps);
        return 0;
      }
      default: return DefWindowProc(h, msg, w, l);
    }
  }

  void ShowImage(const TPoint& pos) {
    if (!FImages) return;
    if (!FImageWnd) {
      static const char* const kImageClass = "BxDragImage";
      WNDCLASS wc;
      if (!GetClassInfo(nullptr, kImageClass, &wc)) {
        WNDCLASS nc;
        nc.lpfnWndProc = &TDragManager::ImageWndProc;
        nc.lpszClassName = kImageClass;
        RegisterClass(&nc);
      }
      FImageWnd = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT, kImageClass, "",
                                 WS_POPUP, 0, 0, FImages->Width(), FImages->Height(), nullptr, nullptr, nullptr,
                                 nullptr);
      if (!FImageWnd) return;
    }
    TPoint hot = FImages->DragHotspot();
    SetWindowPos(FImageWnd, HWND_TOPMOST, pos.x - hot.x, pos.y - hot.y, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }

  // Hides or shows the image window for a while (the drag goes on).
  void SetImageShown(TDragObject* object, bool shown) {
    if (object != FObject || !FImageWnd || !IsWindow(FImageWnd)) return;
    if (shown) {
      ShowWindow(FImageWnd, SW_SHOWNA);
    } else {
      ShowWindow(FImageWnd, SW_HIDE);
    }
  }

  void HideImage() {
    if (FImageWnd && IsWindow(FImageWnd)) DestroyWindow(FImageWnd);
    FImageWnd = nullptr;
    FImages = nullptr;
  }

  static LRESULT WndProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    TDragManager& m = Instance();
    switch (msg) {
      case WM_MOUSEMOVE: {
        POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        ClientToScreen(h, &p);
        m.DragTo(p);
        return 0;
      }
      case WM_LBUTTONUP: {
        POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        ClientToScreen(h, &p);
        m.DragTo(p);
        m.Done(true);
        return 0;
      }
      case WM_RBUTTONDOWN:
        m.Done(false);
        return 0;
      case WM_KEYDOWN:
        if (w == VK_ESCAPE) m.Done(false);
        return 0;
      case WM_CAPTURECHANGED:
        if (!m.FEnding && reinterpret_cast<HWND>(l) != h) m.Done(false);
        return 0;
      case WM_SETCURSOR:
        return 1;
      default:
        return DefWindowProc(h, msg, w, l);
    }
  }

  TObject* SourceObject() const {
    if (auto* c = dynamic_cast<TBaseDragControlObject*>(FObject)) return c->Control();
    return FObject;
  }

  bool Send(TControl* target, TDragMessage stage, const TPoint& pos) {
    TDragRec rec;
    rec.Pos = pos;
    rec.Source = FObject;
    rec.Target = target;
    return target->Perform(CM_DRAG, stage, LPARAM(&rec)) != 0;
  }

  void Begin(TControl* source, bool immediate, int threshold) {
    if (FSource || FStarting) return;
    const bool docking = source->DragKind() == dkDock;
    TDragObject* object = nullptr;
    FStarting = true;
    FStartingSource = source;
    FCancelStart = false;
    try {
      if (docking) source->DoStartDock(object);
      else source->DoStartDrag(object);
    } catch (...) {
      FStarting = false;
      FStartingSource = nullptr;
      throw;
    }
    FStarting = false;
    FStartingSource = nullptr;
    if (FCancelStart) {
      if (object && object->AutoFree()) delete object;
      return;
    }
    FSource = source;
    if (object) {
      FObject = object;
      FOwnsObject = object->AutoFree();
    } else {
      FObject = docking ? static_cast<TDragObject*>(new TDragDockObject(source)) : new TDragControlObject(source);
      FOwnsObject = true;
    }
    FDocking = docking;
    FThreshold = threshold < 0 ? Mouse().DragThreshold() : threshold;
    GetCursorPos(&FStart);
    FStarted = immediate;
    FAccepted = false;
    FTarget = nullptr;
    static const char* const kClass = "BxDragCapture";
    WNDCLASS wc;
    if (!GetClassInfo(nullptr, kClass, &wc)) {
      WNDCLASS nc;
      nc.lpfnWndProc = &TDragManager::WndProc;
      nc.lpszClassName = kClass;
      RegisterClass(&nc);
    }
    FWnd = CreateWindowEx(WS_EX_TOOLWINDOW, kClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    FSavedCursor = GetCursor();
    FImages = FObject->GetDragImages();
    if (FImages && (FImages->Count() == 0 || FImages->Width() <= 0 || FImages->Height() <= 0)) FImages = nullptr;
    if (FWnd) SetCapture(FWnd);
    if (FStarted) DragTo(FStart);
  }

  void DragTo(const TPoint& pos) {
    if (!FSource) return;
    if (!FStarted) {
      if (std::abs(pos.x - FStart.x) < FThreshold && std::abs(pos.y - FStart.y) < FThreshold) return;
      FStarted = true;
    }
    // A dock drag has no targets yet (no dock sites).
    TControl* target = FDocking ? nullptr : FindDragTarget(pos, false);
    if (target != FTarget) {
      if (FTarget) Send(FTarget, dmDragLeave, pos);
      FTarget = target;
      if (FTarget) Send(FTarget, dmDragEnter, pos);
    }
    if (!FSource) return;  // a handler cancelled the drag
    FAccepted = FTarget && Send(FTarget, dmDragMove, pos);
    if (!FSource) return;
    ShowImage(pos);
    if (FObject) {
      FObject->FDragPos = pos;
      FObject->FDragTarget = FTarget;
      if (FTarget) FObject->FDragTargetPos = FTarget->ScreenToClient(pos);
      TCursor cursor = FObject->GetDragCursor(FAccepted, pos.x, pos.y);
      SetCursor(Screen().Cursors(cursor));
    }
  }

  void Done(bool drop) {
    if (!FSource || FEnding) return;
    FEnding = true;
    HWND wnd = FWnd;
    FWnd = nullptr;
    if (GetCapture() == wnd) ReleaseCapture();
    if (wnd) DestroyWindow(wnd);
    HideImage();
    TControl* target = FTarget;
    TDragObject* object = FObject;
    bool owns = FOwnsObject;
    bool accepted = drop && FStarted && target && FAccepted;
    POINT pos;
    GetCursorPos(&pos);
    TPoint local = target ? target->ScreenToClient(pos) : TPoint{0, 0};
    object->FCancelling = !accepted;
    try {
      // The source hears of the cancel first (a source freed by it is forgotten, see Forget).
      if (!accepted)
        if (auto* co = dynamic_cast<TBaseDragControlObject*>(object); co && co->Control())
          co->Control()->DragCanceled();
      if (target) {
        if (accepted) {
          object->FDropped = true;
          Send(target, dmDragDrop, pos);
        } else {
          Send(target, dmDragLeave, pos);
        }
      }
      object->Finished(accepted ? target : nullptr, local.x, local.y, accepted);
    } catch (...) {
      Reset(object, owns);
      throw;
    }
    Reset(object, owns);
  }

  void Reset(TDragObject* object, bool owns) {
    FSource = nullptr;
    FObject = nullptr;
    FTarget = nullptr;
    FStarted = false;
    FEnding = false;
    if (FSavedCursor) SetCursor(FSavedCursor);
    if (owns) delete object;
  }

  // A control going away stops being the target or ends the drag it is the source of.
  void Forget(TControl* c) {
    if (FStarting && FStartingSource == c) {
      // Freed by its own start handler: the drag never begins.
      FStartingSource = nullptr;
      FCancelStart = true;
    }
    if (FTarget == c) FTarget = nullptr;
    if (FObject && FObject->FDragTarget == c) FObject->FDragTarget = nullptr;
    if (FSource == c) {
      if (auto* o = dynamic_cast<TBaseDragControlObject*>(FObject)) o->FControl = nullptr;
      Done(false);
    }
  }
};

bool Dragging() { return TDragManager::Instance().FSource != nullptr; }
TControl* DragSourceControl() { return TDragManager::Instance().FSource; }
TDragObject* CurrentDragObject() { return TDragManager::Instance().FObject; }
void CancelDrag() {
  TDragManager& m = TDragManager::Instance();
  if (m.FStarting) m.FCancelStart = true;
  else m.Done(false);
}

TCursor TDragObject::GetDragCursor(bool Accepted, int, int) { return Accepted ? crDrag : crNoDrop; }

void TDragObject::HideDragImage() { TDragManager::Instance().SetImageShown(this, false); }
void TDragObject::ShowDragImage() { TDragManager::Instance().SetImageShown(this, true); }

TCursor TDragControlObject::GetDragCursor(bool Accepted, int X, int Y) {
  if (!Accepted) return crNoDrop;
  return Control() ? Control()->DragCursor() : TDragObject::GetDragCursor(Accepted, X, Y);
}

void TBaseDragControlObject::Finished(TObject* Target, int X, int Y, bool) {
  if (FControl) FControl->DoEndDrag(Target, X, Y);
}

TDragImageList* TBaseDragControlObject::GetDragImages() { return FControl ? FControl->GetDragImages() : nullptr; }

void TControl::BeginDrag(bool Immediate, int Threshold) {
  if (FControlState.Contains(csLButtonDown) && MouseCapture()) SetMouseCapture(false);
  TDragManager::Instance().Begin(this, Immediate, Threshold);
}

void TControl::BeginAutoDrag() { BeginDrag(Mouse().DragImmediate(), Mouse().DragThreshold()); }

void TControl::EndDrag(bool Drop) {
  if (IsDragging()) TDragManager::Instance().Done(Drop);
}

bool TControl::IsDragging() const { return TDragManager::Instance().FSource == this; }

void TControl::DoStartDrag(TDragObject*& DragObject) { OnStartDrag(this, DragObject); }

void TControl::DoStartDock(TDragObject*& DragObject) {
  if (!OnStartDock) return;
  TDragDockObject* Dock = dynamic_cast<TDragDockObject*>(DragObject);
  OnStartDock(this, Dock);
  DragObject = Dock;
}

void TControl::DoEndDock(TObject* Target, int X, int Y) { OnEndDock(this, Target, X, Y); }

void TDragDockObject::Finished(TObject* Target, int X, int Y, bool) {
  if (Control()) Control()->DoEndDock(Target, X, Y);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y) { OnEndDrag(this, Target, X, Y); }

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  Accept = bool(OnDragOver);
  if (Accept) OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, int X, int Y) { OnDragDrop(this, Source, X, Y); }

void TControl::CMDrag(TMessage& M) {
  auto* rec = reinterpret_cast<TDragRec*>(M.LParam);
  if (!rec) return;
  TPoint p = ScreenToClient(rec->Pos);
  TObject* source = TDragManager::Instance().SourceObject();
  if (!source) source = rec->Source;
  switch (M.WParam) {
    case dmDragEnter:
    case dmDragLeave:
    case dmDragMove: {
      TDragState state = M.WParam == dmDragEnter ? dsDragEnter : M.WParam == dmDragLeave ? dsDragLeave : dsDragMove;
      bool accept = false;
      DragOver(source, p.x, p.y, state, accept);
      M.Result = accept ? 1 : 0;
      break;
    }
    case dmDragDrop:
      DragDrop(source, p.x, p.y);
      break;
    default:
      break;
  }
}

void ForgetDragControl(TControl* Control) { TDragManager::Instance().Forget(Control); }
