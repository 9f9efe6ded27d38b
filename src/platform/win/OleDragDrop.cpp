#include "platform/win/Ole2.h"

#include "platform/win/Keys.h"
#include "platform/win/Messages.h"

const IID IID_IDataObject = StringToGUID("{0000010E-0000-0000-C000-000000000046}");
const IID IID_IDropSource = StringToGUID("{00000121-0000-0000-C000-000000000046}");
const IID IID_IDropTarget = StringToGUID("{00000122-0000-0000-C000-000000000046}");

namespace {

// The window property that holds a window's drop target.
constexpr const char* kDropTargetProp = "BxOleDropTarget";

thread_local bool GDragRunning = false;

IDropTarget* RegisteredTarget(HWND Window) {
  return Window && IsWindow(Window) ? static_cast<IDropTarget*>(GetProp(Window, kDropTargetProp)) : nullptr;
}

// The registered window at a screen point: the window under it or its nearest registered
// ancestor.
HWND DropTargetWindowAt(POINT P) {
  for (HWND W = WindowFromPoint(P); W; W = GetParent(W))
    if (RegisteredTarget(W)) return W;
  return nullptr;
}

DWORD DragKeyState() {
  DWORD S = 0;
  if (GetKeyState(VK_LBUTTON) < 0) S |= MK_LBUTTON;
  if (GetKeyState(VK_RBUTTON) < 0) S |= MK_RBUTTON;
  if (GetKeyState(VK_MBUTTON) < 0) S |= MK_MBUTTON;
  if (GetKeyState(VK_SHIFT) < 0) S |= MK_SHIFT;
  if (GetKeyState(VK_CONTROL) < 0) S |= MK_CONTROL;
  if (GetKeyState(VK_MENU) < 0) S |= MK_ALT;
  return S;
}

LRESULT DragCaptureProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The drag's state: the target under the cursor (held while it is current).
struct TDragState {
  IDataObject* Data;
  DWORD Allowed;
  HWND TargetWindow = nullptr;
  IDropTarget* Target = nullptr;
  DWORD Effect = DROPEFFECT_NONE;

  void Leave() {
    if (!Target) return;
    IDropTarget* T = Target;
    Target = nullptr;
    TargetWindow = nullptr;
    T->DragLeave();
    T->Release();
    Effect = DROPEFFECT_NONE;
  }
  // Follows the cursor: a new target is entered, the current one is told of the move.
  void Track(DWORD Keys) {
    POINT P;
    GetCursorPos(&P);
    const POINTL At{P.x, P.y};
    HWND W = DropTargetWindowAt(P);
    if (W != TargetWindow) {
      Leave();
      if (IDropTarget* T = RegisteredTarget(W)) {
        T->AddRef();
        Target = T;
        TargetWindow = W;
        DWORD E = Allowed;
        if (FAILED(T->DragEnter(Data, Keys, At, &E))) E = DROPEFFECT_NONE;
        Effect = E & Allowed;
      }
      return;
    }
    if (!Target) return;
    DWORD E = Allowed;
    if (FAILED(Target->DragOver(Keys, At, &E))) E = DROPEFFECT_NONE;
    Effect = E & Allowed;
  }
};

}  // namespace

HRESULT RegisterDragDrop(HWND Window, IDropTarget* Target) {
  if (!Window || !IsWindow(Window)) return DRAGDROP_E_INVALIDHWND;
  if (!Target) return E_INVALIDARG;
  if (RegisteredTarget(Window)) return DRAGDROP_E_ALREADYREGISTERED;
  Target->AddRef();
  SetProp(Window, kDropTargetProp, static_cast<HANDLE>(Target));
  return S_OK;
}

HRESULT RevokeDragDrop(HWND Window) {
  if (!Window || !IsWindow(Window)) return DRAGDROP_E_INVALIDHWND;
  auto* Target = static_cast<IDropTarget*>(RemoveProp(Window, kDropTargetProp));
  if (!Target) return DRAGDROP_E_NOTREGISTERED;
  Target->Release();
  return S_OK;
}

bool IsDragDropRunning() { return GDragRunning; }

HRESULT DoDragDrop(IDataObject* Data, IDropSource* Source, DWORD AllowedEffects, DWORD* Effect) {
  if (!Data || !Source || !Effect) return E_INVALIDARG;
  *Effect = DROPEFFECT_NONE;
  if (GDragRunning) return E_FAIL;
  // A hidden window holds the capture: every mouse message of the drag comes to the loop.
  WNDCLASS Probe;
  if (!GetClassInfo(nullptr, "BxDragCapture", &Probe)) {
    WNDCLASS Wc;
    Wc.lpfnWndProc = DragCaptureProc;
    Wc.lpszClassName = "BxDragCapture";
    RegisterClass(&Wc);
  }
  HWND Capture = CreateWindowEx(0, "BxDragCapture", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  if (!Capture) return E_FAIL;
  SetCapture(Capture);
  GDragRunning = true;
  TDragState State{Data, AllowedEffects};
  HRESULT Result = DRAGDROP_S_CANCEL;
  bool Escape = false;
  DWORD Keys = DragKeyState();
  State.Track(Keys);
  for (;;) {
    const HRESULT Go = Source->QueryContinueDrag(Escape ? TRUE : FALSE, Keys);
    if (Go == DRAGDROP_S_DROP) {
      if (State.Target && State.Effect != DROPEFFECT_NONE) {
        IDropTarget* T = State.Target;
        State.Target = nullptr;
        State.TargetWindow = nullptr;
        POINT P;
        GetCursorPos(&P);
        DWORD E = State.Effect;
        if (FAILED(T->Drop(Data, Keys, POINTL{P.x, P.y}, &E))) E = DROPEFFECT_NONE;
        T->Release();
        *Effect = E & AllowedEffects;
        Result = DRAGDROP_S_DROP;
      } else {
        State.Leave();
      }
      break;
    }
    if (Go != S_OK) {
      State.Leave();
      break;
    }
    Source->GiveFeedback(State.Effect);
    MSG M;
    const BOOL Got = GetMessage(&M, nullptr, 0, 0);
    if (Got == 0) {
      PostQuitMessage(int(M.wParam));  // for the outer loop
      State.Leave();
      break;
    }
    if (Got < 0) {
      State.Leave();
      break;
    }
    if (M.message >= WM_MOUSEFIRST && M.message <= WM_MOUSELAST) {
      Keys = DragKeyState();
      State.Track(Keys);
      continue;
    }
    if (M.message == WM_KEYDOWN || M.message == WM_KEYUP || M.message == WM_SYSKEYDOWN || M.message == WM_SYSKEYUP) {
      if (M.message == WM_KEYDOWN && M.wParam == VK_ESCAPE) Escape = true;
      Keys = DragKeyState();
      State.Track(Keys);  // Ctrl and Shift change the effect where the cursor is
      continue;
    }
    TranslateMessage(&M);
    DispatchMessage(&M);
    if (GetCapture() != Capture) Escape = true;  // the capture was taken away: the drag ends
  }
  GDragRunning = false;
  if (GetCapture() == Capture) ReleaseCapture();
  DestroyWindow(Capture);
  return Result;
}
