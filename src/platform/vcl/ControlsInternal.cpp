#include "platform/vcl/ControlsInternal.h"

#include "platform/classes/Classes.h"
#include "platform/vcl/ImgList.h"

namespace bx_vcl {

LRESULT NativeDlgCode(TWinControl& c, const char* cls, TMessage& M) {
  WNDCLASS wc;
  if (c.HandleAllocated() && GetClassInfo(nullptr, cls, &wc) && wc.lpfnWndProc)
    return CallWindowProc(wc.lpfnWndProc, c.Handle(), M.Msg, M.WParam, M.LParam);
  return 0;
}

void NativeMouseFirst(TWinControl& c, TMessage& M) {
  // The native handling may focus or click the control, whose handlers may free it.
  TComponentWatch self(&c);
  c.DefaultHandler(M);
  if (!self) return;
  const LRESULT r = M.Result;
  c.TWinControl::Dispatch(M);
  M.Result = r;
}

bool RouteToNative(TWinControl& c, const char* cls, TMessage& M) {
  switch (M.Msg) {
    case WM_GETDLGCODE:
      if (!cls) return false;
      M.Result = NativeDlgCode(c, cls, M);
      return true;
    case WM_PAINT:
      if (M.WParam) return false;
      c.DefaultHandler(M);
      return true;
    case WM_ERASEBKGND: c.DefaultHandler(M); return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSEMOVE: NativeMouseFirst(c, M); return true;
    default: return false;
  }
}

bool SwapImageList(TComponent* owner, TCustomImageList*& Slot, TCustomImageList* Value, TChangeLink* Link) {
  if (Value == Slot) return false;
  if (Slot) {
    Slot->UnRegisterChanges(Link);
    Slot->RemoveFreeNotification(owner);
  }
  Slot = Value;
  if (Slot) {
    Slot->RegisterChanges(Link);
    Slot->FreeNotification(owner);
  }
  return true;
}

TOwnerDrawCanvas::TOwnerDrawCanvas(TControlCanvas& Canvas, TWinControl& Control, HDC DC, bool Selected)
    : FCanvas(Canvas) {
  FCanvas.FreeHandle();
  FCanvas.Lock();
  FCanvas.SetHandle(DC);
  FCanvas.SetFont(Control.Font());
  FCanvas.Brush()->SetStyle(bsSolid);
  if (Selected) {
    FCanvas.Brush()->SetColor(clHighlight);
    FCanvas.Font()->SetColor(clHighlightText);
  } else {
    FCanvas.Brush()->SetColor(Control.Color());
  }
}

TOwnerDrawCanvas::~TOwnerDrawCanvas() {
  FCanvas.SetHandle(nullptr);
  FCanvas.Unlock();
}

}  // namespace bx_vcl
