// The drop-down frame routines: band height, grip corner, size grip, close button, frame.

#include "ui/bars/dxBarDropDownFrames.h"

#include <algorithm>

#include "platform/gdi/Blit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/SysUtils.h"

namespace {

bool BandAtTop(int ACorner) { return ACorner == 0 || ACorner == 1; }
bool GripAtLeft(int ACorner) { return ACorner == 0 || ACorner == 2; }

void FillFace(HDC DC, const RECT& R) { FillRect(DC, &R, GetSysColorBrush(COLOR_BTNFACE)); }

void FrameFace(HDC DC, const RECT& R) { FrameRect(DC, &R, GetSysColorBrush(COLOR_BTNFACE)); }

// Keeps the DC's clip region and puts it back.
class TClipKeeper {
public:
  explicit TClipKeeper(HDC DC) : FDC(DC), FRegion(CreateRectRgn(0, 0, 0, 0)) {
    FHad = GetClipRgn(DC, FRegion) == 1;
  }
  ~TClipKeeper() {
    SelectClipRgn(FDC, FHad ? FRegion : nullptr);
    DeleteObject(FRegion);
  }
  TClipKeeper(const TClipKeeper&) = delete;
  TClipKeeper& operator=(const TClipKeeper&) = delete;

private:
  HDC FDC;
  HRGN FRegion;
  bool FHad = false;
};

}  // namespace

int DropDownBandHeight() {
  const int scroll = GetSystemMetrics(SM_CYHSCROLL), size = GetSystemMetrics(SM_CYSIZE);
  return scroll + 2 < size ? size + 1 : scroll + 3;
}

int GripCorner(const TRect& AOwner, const TRect& ADropDown) {
  int corner = 0;
  if (AOwner.left < ADropDown.right) corner += 1;
  if (AOwner.bottom < ADropDown.bottom) corner += 2;
  return corner;
}

void PaintSizeGrip(HDC DC, TRect& R, int ACorner) {
  const int w = GetSystemMetrics(SM_CXVSCROLL), h = GetSystemMetrics(SM_CYHSCROLL);
  const bool left = GripAtLeft(ACorner), top = BandAtTop(ACorner);
  const TRect square{left ? R.left : R.right - w, top ? R.top : R.bottom - h, left ? R.left + w : R.right,
                     top ? R.top + h : R.bottom};
  R = square;
  // The button-face strips on the outer side and along the band's edge.
  const RECT side{left ? square.left : square.right - 2, square.top, left ? square.left + 2 : square.right,
                  square.bottom};
  const RECT edge{square.left, top ? square.top : square.bottom - 2, square.right,
                  top ? square.top + 2 : square.bottom};
  FillFace(DC, side);
  FillFace(DC, edge);
  const TRect grip{left ? square.left + 2 : square.left, top ? square.top + 2 : square.top,
                   left ? square.right : square.right - 2, top ? square.bottom : square.bottom - 2};
  const int gw = grip.right - grip.left, gh = grip.bottom - grip.top;
  if (gw <= 0 || gh <= 0) return;
  // Drawn pointing to the lower right, then mirrored into the corner.
  HDC memory = CreateCompatibleDC(DC);
  HBITMAP bitmap = CreateCompatibleBitmap(DC, gw, gh);
  HGDIOBJ old = SelectObject(memory, bitmap);
  RECT all{0, 0, gw, gh};
  DrawFrameControl(memory, &all, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
  StretchBlt(DC, left ? grip.right - 1 : grip.left, top ? grip.bottom - 1 : grip.top, left ? -gw : gw,
             top ? -gh : gh, memory, 0, 0, gw, gh, SRCCOPY);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

void PaintCloseButton(HDC DC, TRect& R, bool AHot, int ACorner, bool AFlat, bool APressed) {
  const int size = GetSystemMetrics(SM_CXSIZE);
  const bool atLeft = ACorner == 1 || ACorner == 3;
  int top = (R.top + R.bottom - size - 1) / 2;
  if (!BandAtTop(ACorner)) ++top;
  TRect b{atLeft ? R.left : R.right - size, top, atLeft ? R.left + size : R.right, top + size + 1};
  // One off across and two down: a square.
  b.right -= 1;
  b.top += 1;
  b.bottom -= 1;
  R = b;
  RECT ring = b;
  if (AHot && !AFlat) DrawEdge(DC, &ring, APressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  else FrameFace(DC, ring);
  InflateRect(&ring, -1, -1);
  FrameFace(DC, ring);
  RECT inner = ring;
  InflateRect(&inner, -1, -1);
  RECT glyph = ring;
  InflateRect(&glyph, 1, 1);
  if (size != 22) OffsetRect(&glyph, 0, 1);
  TClipKeeper keep(DC);
  IntersectClipRect(DC, inner.left, inner.top, inner.right, inner.bottom);
  UINT state = DFCS_CAPTIONCLOSE | DFCS_FLAT;
  if (APressed && !AFlat) state |= DFCS_PUSHED;
  DrawFrameControl(DC, &glyph, DFC_CAPTION, state);
}

void PaintDropDownFrame(HWND AWindow, bool AHasBand, bool AFlat, int ACorner, TRect& AGripRect,
                        TRect& ACloseRect, bool AHot, bool ADown) {
  AGripRect = TRect{};
  ACloseRect = TRect{};
  RECT wr;
  if (!GetWindowRect(AWindow, &wr)) return;
  HDC dc = GetWindowDC(AWindow);
  if (!dc) return;
  struct TRelease {
    HWND Window;
    HDC DC;
    ~TRelease() { ReleaseDC(Window, DC); }
  } release{AWindow, dc};
  const int w = wr.right - wr.left, h = wr.bottom - wr.top;
  HBRUSH frame = GetSysColorBrush(AFlat ? COLOR_BTNSHADOW : COLOR_WINDOWFRAME);
  RECT whole{0, 0, w, h};
  FrameRect(dc, &whole, frame);
  if (!AHasBand) return;
  // Window coordinates to client coordinates.
  POINT origin{0, 0};
  ClientToScreen(AWindow, &origin);
  const int dx = origin.x - wr.left, dy = origin.y - wr.top;
  const int bandHeight = DropDownBandHeight();
  const bool top = BandAtTop(ACorner);
  const TRect band{1, top ? 1 : h - 1 - bandHeight, w - 1, top ? 1 + bandHeight : h - 1};
  const RECT line{band.left, top ? band.bottom : band.top - 1, band.right, top ? band.bottom + 1 : band.top};
  FillRect(dc, &line, frame);
  TClipKeeper keep(dc);
  TRect grip = band;
  PaintSizeGrip(dc, grip, ACorner);
  ExcludeClipRect(dc, grip.left, grip.top, grip.right, grip.bottom);
  RECT hit{grip.left - 2, grip.top - 2, grip.right + 2, grip.bottom + 2};
  const RECT bandRect = band;
  IntersectRect(&hit, &hit, &bandRect);
  AGripRect = TRect{int(hit.left) - dx, int(hit.top) - dy, int(hit.right) - dx, int(hit.bottom) - dy};
  TRect close = band;
  PaintCloseButton(dc, close, AHot || ADown, ACorner, AFlat, AHot && ADown);
  ExcludeClipRect(dc, close.left, close.top, close.right, close.bottom);
  ACloseRect = TRect{close.left - dx, close.top - dy, close.right - dx, close.bottom - dy};
  FillFace(dc, bandRect);
  // Between the two scroll bars above a bottom band.
  const LONG style = GetWindowLong(AWindow, GWL_STYLE);
  if (!top && (style & WS_HSCROLL) && (style & WS_VSCROLL)) {
    const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
    const RECT corner{w - 1 - cx, band.top - 1 - cy, w - 1, band.top - 1};
    SelectClipRgn(dc, nullptr);
    FillFace(dc, corner);
  }
}

int DrawTextString(HDC DC, const String& AText, int ACount, UINT AFormat, TRect& R) {
  RECT r = R;
  const int result = DrawText(DC, AText, ACount, &r, AFormat);
  R = r;
  return result;
}

BOOL TextOutString(HDC DC, int X, int Y, const String& AText, const TRect& R, UINT AOptions) {
  const RECT r = R;
  return ExtTextOut(DC, X, Y, AOptions, &r, AText);
}

BOOL TextExtentOf(HDC DC, const String& AText, int ACount, TSize& ASize) {
  SIZE size{};
  // ACount counts characters, as DrawText does.
  const String part = ACount < 0 ? AText : AText.substr(0, Utf8ByteOffset(AText, size_t(ACount)));
  const BOOL result = GetTextExtentPoint32(DC, part, &size);
  ASize = TSize{int(size.cx), int(size.cy)};
  return result;
}
