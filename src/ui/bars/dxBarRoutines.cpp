// The bar unit's shared routines (see dxBarRoutines.h); the glyph effects are in
// dxBarRoutinesGlyphs.cpp.

#include "ui/bars/dxBarRoutines.h"

#include <algorithm>

#include "platform/controls/ThemeParts.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/SysColors.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/MMSystem.h"
#include "platform/win/SystemInfo.h"
#include "ui/bars/dxBarInternal.h"
#include "ui/bars/dxBarItemControls.h"
#include "ui/bars/dxBarUnit.h"
#include "ui/foundation/dxOffice11.h"
#include "ui/foundation/dxThemeManager.h"

namespace bx_ui_bars {

TRoutinesState& RoutinesState() {
  static TRoutinesState state;
  return state;
}

}  // namespace bx_ui_bars

using namespace bx_ui_bars;

// ---- Windows and input -------------------------------------------------------------------------

void SetLayeredAlpha(HWND AWnd, int AAlpha) {
  const auto& entries = dxBarUser32();
  if (!entries.SetLayeredWindowAttributes || !IsWindow(AWnd)) return;
  const LONG_PTR exStyle = GetWindowLongPtr(AWnd, GWL_EXSTYLE);
  if (AAlpha < 255) {
    if (!(exStyle & WS_EX_LAYERED)) SetWindowLongPtr(AWnd, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
    entries.SetLayeredWindowAttributes(AWnd, 0, BYTE(std::max(0, AAlpha)), LWA_ALPHA);
  } else if (exStyle & WS_EX_LAYERED) {
    SetWindowLongPtr(AWnd, GWL_EXSTYLE, exStyle & ~LONG_PTR(WS_EX_LAYERED));
    RedrawWindow(AWnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
  }
}

TWinControl* FindApplicationControl(HWND AWnd) {
  for (HWND h = AWnd; h; h = GetParent(h))
    if (TWinControl* control = TWinControl::FindControl(h)) return control;
  return nullptr;
}

bool IsChildWindowOf(HWND AWnd, HWND AParent) {
  if (!AWnd || !AParent) return false;
  for (HWND h = GetParent(AWnd); h; h = GetParent(h))
    if (h == AParent) return true;
  return false;
}

HWND DeepestChildWindowAt(HWND AWnd, POINT AClientPoint) {
  HWND result = AWnd;
  for (;;) {
    HWND child = ChildWindowFromPointEx(result, AClientPoint, CWP_SKIPINVISIBLE);
    if (!child || child == result) return result;
    MapWindowPoints(result, child, &AClientPoint, 1);
    result = child;
  }
}

HWND WindowAtScreenPoint(POINT APoint) {
  HWND w = WindowFromPoint(APoint);
  if (!w) return nullptr;
  POINT p = APoint;
  ScreenToClient(w, &p);
  return DeepestChildWindowAt(w, p);
}

namespace {

void PumpRange(UINT AFirst, UINT ALast) {
  MSG msg;
  while (PeekMessage(&msg, nullptr, AFirst, ALast, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(int(msg.wParam));
      return;
    }
    DispatchMessage(&msg);
  }
}

}  // namespace

void PumpMouseMessages() { PumpRange(WM_MOUSEFIRST, WM_MOUSELAST); }

void DispatchPaintMessages() { PumpRange(WM_PAINT, WM_PAINT); }

bool IsPrimaryButtonDown() {
  return GetAsyncKeyState(GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) & 0x8000;
}

bool IsSecondaryButtonDown() {
  return GetAsyncKeyState(GetSystemMetrics(SM_SWAPBUTTON) ? VK_LBUTTON : VK_RBUTTON) & 0x8000;
}

// ---- Mouse-leave tracking -----------------------------------------------------------------------

namespace {

void StopTrackingTimer() {
  TRoutinesState& s = RoutinesState();
  if (s.TrackTimer) KillTimer(nullptr, s.TrackTimer);
  s.TrackTimer = 0;
}

void CALLBACK_TrackTimer(HWND, UINT, UINT_PTR, DWORD) {
  TRoutinesState& s = RoutinesState();
  if (!s.TrackedWindow) {
    StopTrackingTimer();
    return;
  }
  POINT p;
  GetCursorPos(&p);
  if (WindowAtScreenPoint(p) != s.TrackedWindow) EndMouseTracking(s.TrackedWindow);
}

}  // namespace

bool IsMouseTracked(HWND AWnd) {
  if (!AWnd) return false;
  if (auto track = dxBarUser32().TrackMouseEvent) {
    TRACKMOUSEEVENT t;
    t.dwFlags = TME_QUERY;
    t.hwndTrack = AWnd;
    if (!track(&t)) return false;
    return t.hwndTrack == AWnd && (t.dwFlags & TME_LEAVE);
  }
  return RoutinesState().TrackedWindow == AWnd;
}

void BeginMouseTracking(HWND AWnd) {
  if (!AWnd || IsMouseTracked(AWnd)) return;
  if (auto track = dxBarUser32().TrackMouseEvent) {
    TRACKMOUSEEVENT t;
    t.dwFlags = TME_LEAVE;
    t.hwndTrack = AWnd;
    track(&t);
    return;
  }
  TRoutinesState& s = RoutinesState();
  if (s.TrackedWindow) EndMouseTracking(s.TrackedWindow);
  s.TrackedWindow = AWnd;
  StopTrackingTimer();
  s.TrackTimer = SetTimer(nullptr, 0, 50, CALLBACK_TrackTimer);
}

void EndMouseTracking(HWND AWnd) {
  if (!AWnd || !IsMouseTracked(AWnd)) return;
  if (auto track = dxBarUser32().TrackMouseEvent) {
    TRACKMOUSEEVENT t;
    t.dwFlags = TME_CANCEL | TME_LEAVE;
    t.hwndTrack = AWnd;
    track(&t);
  } else {
    StopTrackingTimer();
    RoutinesState().TrackedWindow = nullptr;
  }
  SendMessage(AWnd, WM_MOUSELEAVE, 0, 0);
}

void bx_ui_bars::ForgetMouseTracking(HWND AWnd) {
  if (!AWnd || RoutinesState().TrackedWindow != AWnd) return;
  StopTrackingTimer();
  RoutinesState().TrackedWindow = nullptr;
}

void bx_ui_bars::ResetMouseTracking() {
  StopTrackingTimer();
  RoutinesState().TrackedWindow = nullptr;
}

// ---- Small conversions -------------------------------------------------------------------------

TdxBarItemVisible VisibleFromBoolean(bool AValue) { return AValue ? ivAlways : ivNever; }

void ApplyMinimumExtent(int& AValue) {
  if (AValue < 20) AValue = 20;
}

// ---- Text, sound and fonts ------------------------------------------------------------------------

String StripAmpersands(const String& AText) {
  String s = AText;
  for (size_t i = 0; i + 1 < s.size(); ++i)
    if (s[i] == '&') s.erase(i, 1);
  return s;
}

void PlayMenuSound(int AIndex) {
  static const char* const names[] = {"MenuPopup", "MenuCommand"};
  if (AIndex < 0 || AIndex > 1) return;
  PlaySoundA(names[AIndex], nullptr, SND_ALIAS | SND_ASYNC | SND_NODEFAULT | SND_NOWAIT);
}

HFONT CopyFontHandle(HFONT AHandle) {
  LOGFONT lf;
  if (!AHandle || !GetObject(AHandle, sizeof lf, &lf)) return nullptr;
  return CreateFontIndirect(&lf);
}

void CreateBarFont(TFont* AFont, HFONT& AHandle, bool AScaled) {
  if (AHandle) DeleteObject(AHandle);
  AHandle = nullptr;
  if (!AFont) return;
  LOGFONT lf;
  if (!GetObject(AFont->Handle(), sizeof lf, &lf)) return;
  if (AScaled) {
    LOGFONT title;
    if (SystemParametersInfo(SPI_GETICONTITLELOGFONT, sizeof title, &title, 0)) lf.lfHeight = title.lfHeight;
    if (lf.lfHeight >= -10) lf.lfHeight = -11;
  }
  AHandle = CreateFontIndirect(&lf);
}

// ---- Clip regions and colours -------------------------------------------------------------------

HRGN SaveClipRegion(HDC DC, bool& AExisted) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  AExisted = GetClipRgn(DC, region) == 1;
  return region;
}

void RestoreClipRegion(HDC DC, HRGN ARegion, bool AExisted) {
  SelectClipRgn(DC, AExisted ? ARegion : nullptr);
  if (ARegion) DeleteObject(ARegion);
}

void AddClipRectangle(HDC DC, const TRect& R) {
  TGdiObject<HRGN> region(CreateRectRgnIndirect(&R));
  ExtSelectClipRgn(DC, region, RGN_OR);
}

void ExcludeRectFromRegion(HRGN ARegion, const TRect& R) {
  TGdiObject<HRGN> region(CreateRectRgnIndirect(&R));
  CombineRgn(ARegion, ARegion, region, RGN_DIFF);
}

void FrameHighlightRect(HDC DC, const TRect& R) { FrameRect(DC, &R, GetSysColorBrush(COLOR_HIGHLIGHT)); }

namespace {

// Division rounded toward minus infinity (a tile grid goes on left of and above its origin).
int FloorDiv(int A, int B) { return A >= 0 ? A / B : -((-A + B - 1) / B); }

}  // namespace

void FillRectOrTile(HDC DC, const TRect& R, const TRect& AOriginRect, TBitmap* ABitmap, TColor AColor,
                    HBRUSH ABrush) {
  if (!ABitmap || ABitmap->Empty()) {
    if (ABrush) {
      FillRect(DC, &R, ABrush);
    } else {
      TGdiObject<HBRUSH> brush(CreateSolidBrush(ColorToRGB(AColor)));
      FillRect(DC, &R, brush);
    }
    return;
  }
  const int W = ABitmap->Width(), H = ABitmap->Height();
  const TRect& O = AOriginRect;
  if (W <= 0 || H <= 0 || O.right <= O.left || O.bottom <= O.top) return;
  bool existed;
  HRGN saved = SaveClipRegion(DC, existed);
  IntersectClipRect(DC, R.left, R.top, R.right, R.bottom);
  HDC source = ABitmap->Canvas()->Handle();
  for (int row = FloorDiv(O.top, H); row <= FloorDiv(O.bottom - 1, H); ++row)
    for (int col = FloorDiv(O.left, W); col <= FloorDiv(O.right - 1, W); ++col)
      BitBlt(DC, R.left + col * W - O.left, R.top + row * H - O.top, W, H, source, 0, 0, SRCCOPY);
  RestoreClipRegion(DC, saved, existed);
}

void FillVerticalGradient(HDC DC, const TRect& R, TColor AStartColor, TColor AEndColor) {
  const COLORREF a = ColorToRGB(AStartColor), b = ColorToRGB(AEndColor);
  const int H = R.bottom - R.top;
  int top = R.top;
  for (int i = 0; i < 256; ++i) {
    const int bottom = R.top + MulDiv(H, i + 1, 256);
    if (bottom > top) {
      auto channel = [&](BYTE s, BYTE e) { return BYTE(s + MulDiv(int(e) - int(s), i, 255)); };
      TGdiObject<HBRUSH> brush(CreateSolidBrush(RGB(channel(GetRValue(a), GetRValue(b)),
                                                    channel(GetGValue(a), GetGValue(b)),
                                                    channel(GetBValue(a), GetBValue(b)))));
      RECT band{R.left, top, R.right, bottom};
      FillRect(DC, &band, brush);
    }
    top = std::max(top, bottom);
  }
}

void UpdateScreenColorDepth() {
  HDC dc = GetDC(nullptr);
  RoutinesState().ScreenColorDepth = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
  ReleaseDC(nullptr, dc);
}

int ScreenColorDepth() { return RoutinesState().ScreenColorDepth; }

void CreateBarCheckerBrush() {
  TRoutinesState& s = RoutinesState();
  TBitmap bitmap(8, 8);
  bitmap.SetPixelFormat(pf32bit);
  HDC dc = bitmap.Canvas()->Handle();
  const COLORREF face = GetSysColor(COLOR_BTNFACE), light = GetSysColor(COLOR_BTNHIGHLIGHT);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) SetPixel(dc, x, y, (x % 2) == (y % 2) ? face : light);
  if (s.CheckerBrush) DeleteObject(s.CheckerBrush);
  s.CheckerBrush = CreatePatternBrush(bitmap.Handle());
}

HBRUSH BarCheckerBrush() { return RoutinesState().CheckerBrush; }

void bx_ui_bars::FreeCheckerBrush() {
  TRoutinesState& s = RoutinesState();
  if (s.CheckerBrush) DeleteObject(s.CheckerBrush);
  s.CheckerBrush = nullptr;
}

// ---- Themed parts -----------------------------------------------------------------------------------

int ThemedEditState(bool AEnabled, bool AReadOnly) { return !AEnabled ? 4 : AReadOnly ? 6 : 1; }

int ThemedEditState(const TdxBarWinControl* AControl) {
  return AControl ? ThemedEditState(AControl->IsEnabled(), AControl->ReadOnly()) : 1;
}

TColor ThemedEditColor(HTHEME ATheme, int AState) {
  COLORREF c;
  if (AState == 4 && ATheme && GetThemeColor(ATheme, UxTheme::EP_EDITTEXT, AState, UxTheme::TMT_FILLCOLOR, c) == S_OK) return TColor(c);
  return clWindow;
}

TColor ThemedEditTextColor(HTHEME ATheme, int AState) {
  COLORREF c;
  if (ATheme && GetThemeColor(ATheme, UxTheme::EP_EDITTEXT, AState, UxTheme::TMT_TEXTCOLOR, c) == S_OK) return TColor(c);
  return AState == 4 ? clGrayText : clWindowText;
}

TColor ThemedToolbarColor() {
  COLORREF c;
  if (HTHEME theme = OpenCachedTheme(tokToolBar); theme && GetThemeColor(theme, 0, 0, UxTheme::TMT_FILLCOLOR, c) == S_OK)
    return TColor(c);
  return clBtnFace;
}

TSize SmallCloseButtonSize(HDC DC) {
  SIZE s{0, 0};
  if (HTHEME theme = OpenCachedTheme(tokWindow)) GetThemePartSize(theme, DC, UxTheme::WP_SMALLCLOSEBUTTON, 1, TS_TRUE, s);
  return TSize{s.cx, s.cy};
}

void DrawSmallCloseButton(HDC DC, TRect& R, bool AHot, int ASide, bool APressed) {
  const int state = APressed ? 3 : AHot ? 2 : 1;
  const TSize size = SmallCloseButtonSize(DC);
  const int margin = (R.bottom - R.top - size.cy) / 2;
  TRect part;
  part.top = R.top + margin;
  part.bottom = part.top + size.cy;
  if (ASide == 1 || ASide == 3) {
    part.left = R.left + margin;
    part.right = part.left + size.cx;
  } else {
    part.right = R.right - margin;
    part.left = part.right - size.cx;
  }
  R = part;
  FillRect(DC, &R, GetSysColorBrush(COLOR_BTNFACE));
  if (HTHEME theme = OpenCachedTheme(tokWindow)) DrawThemeBackground(theme, DC, UxTheme::WP_SMALLCLOSEBUTTON, state, R);
}

TSize SizeGripSize(HDC DC) {
  SIZE s{0, 0};
  if (HTHEME theme = OpenCachedTheme(tokScrollBar)) GetThemePartSize(theme, DC, UxTheme::SBP_SIZEBOX, UxTheme::SZB_RIGHTALIGN, TS_TRUE, s);
  return TSize{s.cx, s.cy};
}

void DrawThemedSizeGrip(HDC DC, TRect& R, int ACorner) {
  const TSize part = SizeGripSize(DC);
  const int w = part.cx + 2, h = part.cy + 2;
  const bool right = ACorner == 1 || ACorner == 2, bottom = ACorner >= 2;
  TRect cell;
  cell.left = right ? R.right - w : R.left;
  cell.top = bottom ? R.bottom - h : R.top;
  cell.right = cell.left + w;
  cell.bottom = cell.top + h;
  R = cell;
  HTHEME theme = OpenCachedTheme(tokScrollBar);
  if (!theme || w <= 0 || h <= 0) return;
  // The part faces the bottom-right corner: it is drawn off screen and mirrored to face the
  // corner asked for.
  TBitmap off(w, h);
  off.SetPixelFormat(pf32bit);
  HDC odc = off.Canvas()->Handle();
  BitBlt(odc, 0, 0, w, h, DC, cell.left, cell.top, SRCCOPY);
  if (!right) StretchBlt(odc, w - 1, 0, -w, h, odc, 0, 0, w, h, SRCCOPY);
  if (!bottom) StretchBlt(odc, 0, h - 1, w, -h, odc, 0, 0, w, h, SRCCOPY);
  DrawThemeBackground(theme, odc, UxTheme::SBP_SIZEBOX, UxTheme::SZB_RIGHTALIGN, TRect{1, 1, w - 1, h - 1});
  StretchBlt(DC, right ? cell.left : cell.right - 1, bottom ? cell.top : cell.bottom - 1, right ? w : -w,
             bottom ? h : -h, odc, 0, 0, w, h, SRCCOPY);
}

// ---- Arrows and grips -------------------------------------------------------------------------------

int DropArrowSize(const TRect& R, bool AHorizontal) {
  const int n = AHorizontal ? R.right - R.left - 8 : R.bottom - R.top - 6;
  return std::max(3, (n - 1) / 2 + n % 2);
}

void DrawCheckShape(HDC DC, int X, int Y, int S, int ACopies, COLORREF AColor) {
  TGdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, AColor));
  TSelectObject sel(DC, pen);
  for (int i = 0; i < ACopies; ++i) {
    MoveToEx(DC, X + S, Y + 2 * S + i, nullptr);
    LineTo(DC, X + 3 * S, Y + 4 * S + i);
    LineTo(DC, X + 8 * S, Y - S + i);
  }
}

int CheckMarkScale(int AFontPointSize) { return AFontPointSize < 16 ? 1 : 2; }

int SelectedFontPointSize(HDC DC) {
  LOGFONT lf{};
  HGDIOBJ font = GetCurrentObject(DC, OBJ_FONT);
  if (!font || !GetObject(font, sizeof lf, &lf)) return 8;
  const int dpi = GetDeviceCaps(DC, LOGPIXELSY) > 0 ? GetDeviceCaps(DC, LOGPIXELSY) : 96;
  const int height = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
  return (height * 72 + dpi / 2) / dpi;
}

TPoint CheckMarkOrigin(const TRect& AArea, int AScale) {
  const int w = 9 * AScale, h = 7 * AScale;
  return TPoint{(AArea.left + AArea.right - w) / 2, (AArea.top + AArea.bottom - h) / 2};
}

void DrawDropArrow(HDC DC, const TRect& R, bool AHorizontal, bool AFlat, bool ASelected, bool AEnabled) {
  const int size = DropArrowSize(R, AHorizontal);
  TColor colour = !AEnabled ? clBtnShadow : !ASelected ? clBtnText : ButtonFaceIsWhite() ? clBtnFace : clHighlightText;
  // A horizontal bar's arrow points down (2 * size - 1 wide, size high), a vertical one's right.
  const int w = AHorizontal ? 2 * size - 1 : size, h = AHorizontal ? size : 2 * size - 1;
  const int x = R.left + (R.right - R.left - w) / 2, y = R.top + (R.bottom - R.top - h) / 2;
  POINT p[3];
  if (AHorizontal) {
    p[0] = {x, y};
    p[1] = {x + w - 1, y};
    p[2] = {x + size - 1, y + size - 1};
  } else {
    p[0] = {x, y};
    p[1] = {x, y + h - 1};
    p[2] = {x + size - 1, y + size - 1};
  }
  {
    TGdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, ColorToRGB(colour)));
    TGdiObject<HBRUSH> brush(CreateSolidBrush(ColorToRGB(colour)));
    TSelectObject sp(DC, pen), sb(DC, brush);
    Polygon(DC, p, 3);
  }
  if (!AEnabled && !AFlat) {
    // The embossed edge: a highlight line along the sloped edge, one pixel further out.
    TGdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, ColorToRGB(clBtnHighlight)));
    TSelectObject sp(DC, pen);
    if (AHorizontal) {
      MoveToEx(DC, p[1].x + 1, p[1].y, nullptr);
      LineTo(DC, p[2].x + 1, p[2].y);
      LineTo(DC, p[2].x + 1, p[2].y + 1);
    } else {
      MoveToEx(DC, p[1].x + 1, p[1].y, nullptr);
      LineTo(DC, p[2].x + 1, p[2].y);
      LineTo(DC, p[2].x + 2, p[2].y);
    }
  }
}

void DrawTransparentSizeGrip(HDC DC, const TRect& R) {
  const int w = R.right - R.left, h = R.bottom - R.top;
  if (w <= 0 || h <= 0) return;
  TBitmap off(w, h);
  off.SetPixelFormat(pf32bit);
  HDC odc = off.Canvas()->Handle();
  RECT r{0, 0, w, h};
  DrawFrameControl(odc, &r, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
  // The face-coloured pixels of the grip stay transparent: only its lines are copied.
  TransparentBlt(DC, R.left, R.top, w, h, odc, 0, 0, w, h, GetSysColor(COLOR_BTNFACE));
}

// ---- Buttons in menus and lowered buttons ----------------------------------------------------------

TdxBarMenuButtonParts MenuButtonItemParts(const TRect& R) {
  TdxBarMenuButtonParts p;
  const int side = std::max(0, std::min(R.bottom - R.top, R.right - R.left));
  p.ImageColumn = TRect{R.left, R.top, R.left + side, R.bottom};
  const int strip = std::min(R.right, p.ImageColumn.right + 1);
  p.Strip = TRect{p.ImageColumn.right, R.top, strip, R.bottom};
  p.Rest = TRect{strip, R.top, R.right, R.bottom};
  p.Caption = TRect{std::min(R.right, strip + 2), R.top, R.right, R.bottom};
  return p;
}

void FillMenuButtonItem(HDC DC, const TdxBarMenuButtonParts& AParts, bool ASelected, bool AStripSelected,
                        HBRUSH ASelectedBrush, HBRUSH ABarBrush, HBRUSH ABackgroundBrush) {
  const RECT strip = AParts.Strip;
  if (strip.right > strip.left) FillRect(DC, &strip, AStripSelected ? ASelectedBrush : ABarBrush);
  const RECT rest = AParts.Rest;
  if (rest.right > rest.left) FillRect(DC, &rest, ASelected ? ASelectedBrush : ABackgroundBrush);
}

void DrawSunkenOuterFrame(HDC DC, TRect& R) {
  if (R.right - R.left < 2 || R.bottom - R.top < 2) return;
  RECT r = R;
  DrawEdge(DC, &r, BDR_SUNKENOUTER, BF_RECT);
  R = TRect{R.left + 1, R.top + 1, R.right - 1, R.bottom - 1};
}
