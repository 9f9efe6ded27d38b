#include "platform/vcl/ComCtrlsViewsInternal.h"

#include <algorithm>

#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/vcl/ControlsInternal.h"

namespace bx_vcl {

namespace {

// Lets a control's canvas draw on a custom-draw context for the time of a handler.
class TCanvasOnDC {
public:
  TCanvasOnDC(TControlCanvas* c, HDC dc, TFont* font) : FCanvas(c) {
    FCanvas->FreeHandle();
    FCanvas->Lock();
    FCanvas->SetHandle(dc);
    FCanvas->SetFont(font);
    FCanvas->Brush()->SetStyle(bsSolid);
  }
  ~TCanvasOnDC() {
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
  }
  TCanvasOnDC(const TCanvasOnDC&) = delete;
  TCanvasOnDC& operator=(const TCanvasOnDC&) = delete;

private:
  TControlCanvas* FCanvas;
};

}  // namespace

bool RouteToNativeView(TWinControl& c, TMessage& M) {
  switch (M.Msg) {
    case WM_GETDLGCODE: M.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return true;
    case CM_FONTCHANGED:
      c.TWinControl::Dispatch(M);
      if (c.HandleAllocated()) SendMessage(c.Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(c.Font()->Handle()), TRUE);
      return true;
    default: return bx_vcl::RouteToNative(c, nullptr, M);
  }
}

void AutoDragWndProc(TWinControl& c, TMessage& M) {
  if ((M.Msg == WM_LBUTTONDOWN || M.Msg == WM_LBUTTONDBLCLK) && c.DragMode() == dmAutomatic &&
      c.DragKind() == dkDrag) {
    c.SetDragMode(dmManual);
    try {
      c.TWinControl::WndProc(M);
    } catch (...) {
      c.SetDragMode(dmAutomatic);
      throw;
    }
    c.SetDragMode(dmAutomatic);
    return;
  }
  c.TWinControl::WndProc(M);
}

TCustomDrawState DrawState(UINT cdis) {
  TCustomDrawState s;
  if (cdis & CDIS_SELECTED) s.Include(cdsSelected);
  if (cdis & CDIS_GRAYED) s.Include(cdsGrayed);
  if (cdis & CDIS_DISABLED) s.Include(cdsDisabled);
  if (cdis & CDIS_CHECKED) s.Include(cdsChecked);
  if (cdis & CDIS_FOCUS) s.Include(cdsFocused);
  if (cdis & CDIS_DEFAULT) s.Include(cdsDefault);
  if (cdis & CDIS_HOT) s.Include(cdsHot);
  if (cdis & CDIS_MARKED) s.Include(cdsMarked);
  if (cdis & CDIS_INDETERMINATE) s.Include(cdsIndeterminate);
  return s;
}

void CopyToBuffer(const String& text, char* buffer, int size) {
  if (!buffer || size <= 0) return;
  size_t n = std::min(text.size(), size_t(size - 1));
  while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  std::copy(text.begin(), text.begin() + long(n), buffer);
  buffer[n] = '\0';
}

LRESULT CustomDrawControlStage(TControlCanvas* canvas, TFont* font, const NMCUSTOMDRAW& nmcd, bool controlDrawn,
                               bool itemsDrawn, const std::function<bool(const TRect&)>& draw) {
  LRESULT r = CDRF_DODEFAULT;
  if (controlDrawn) {
    TCanvasOnDC on(canvas, nmcd.hdc, font);
    if (!draw(nmcd.rc)) r = CDRF_SKIPDEFAULT;
  }
  if (itemsDrawn) r |= CDRF_NOTIFYITEMDRAW;
  return r;
}

LRESULT CustomDrawItemStage(TControlCanvas* canvas, TFont* font, const NMCUSTOMDRAW& nmcd, COLORREF& clrText,
                            COLORREF& clrTextBk, const std::function<bool(TCustomDrawState)>& draw) {
  TCanvasOnDC on(canvas, nmcd.hdc, font);
  canvas->Font()->SetColor(TColor(clrText));
  canvas->Brush()->SetColor(TColor(clrTextBk));
  HFONT before = canvas->Font()->Handle();
  const bool drawn = draw(DrawState(nmcd.uItemState));
  clrText = ColorToRGB(canvas->Font()->Color());
  clrTextBk = ColorToRGB(canvas->Brush()->Color());
  LRESULT r = drawn ? CDRF_DODEFAULT : CDRF_SKIPDEFAULT;
  if (drawn && canvas->Font()->Handle() != before) {
    SelectObject(nmcd.hdc, canvas->Font()->Handle());
    r |= CDRF_NEWFONT;
  }
  return r;
}

}  // namespace bx_vcl
