// The item-control painters: the base look of system colours and 3-D edges, the flat look and
// the visual-styles look.

#include "ui/bars/dxBarPainters.h"

#include <algorithm>

#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Rects.h"
#include "platform/controls/ThemeParts.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/ImgList.h"
#include "platform/win/SystemInfo.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarDockControl.h"
#include "ui/bars/dxBarItemControls.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarPopupMenu.h"
#include "ui/bars/dxBarRoutines.h"
#include "ui/bars/dxBarUnit.h"
#include "ui/foundation/dxThemeManager.h"
#include "ui/foundation/dxUxTheme.h"

namespace {

void FillSolid(HDC DC, const TRect& R, COLORREF AColor) {
  TGdiObject<HBRUSH> brush(CreateSolidBrush(AColor));
  RECT r = R;
  FillRect(DC, &r, brush);
}

void FillWith(HDC DC, const TRect& R, HBRUSH ABrush) {
  RECT r = R;
  FillRect(DC, &r, ABrush);
}

void FrameWith(HDC DC, const TRect& R, HBRUSH ABrush) {
  RECT r = R;
  FrameRect(DC, &r, ABrush);
}

TRect Inflated(TRect R, int D) { return TRect{R.left + D, R.top + D, R.right - D, R.bottom - D}; }

// The arrow of a sub-item in a menu: a small solid triangle pointing right.
void DrawMenuArrow(HDC DC, const TRect& R, int ASize, COLORREF AColor) {
  const int h = ASize / 2 + 1;
  const int x = R.right - ASize - 4;
  const int y = (R.top + R.bottom) / 2;
  TGdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, AColor));
  TSelectObject sel(DC, pen);
  for (int i = 0; i < h; ++i) {
    MoveToEx(DC, x + i, y - (h - 1 - i), nullptr);
    LineTo(DC, x + i, y + (h - 1 - i) + 1);
  }
}

// The background of rarely used menu items: the button face lightened by 20 in each channel.
COLORREF RareItemsColor() {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  auto up = [](int c) { return std::min(255, c + 20); };
  return RGB(up(GetRValue(face)), up(GetGValue(face)), up(GetBValue(face)));
}

// The expand row's height from its starting value: a row whose check size is odd becomes
// twice that size + 4, so that the glyph's two chevrons split evenly.
int ExpandRowHeightFrom(const TdxBarItemControlPainter* APainter, int AStart) {
  const int n = APainter->GetMenuCheckSize(AStart);
  return n > 0 && n % 2 ? 2 * n + 4 : AStart;
}

// The cross of a close button: two diagonals two pixels thick, inset by a quarter of R.
void DrawCloseCross(HDC DC, const TRect& R, COLORREF AColor) {
  const int size = std::min(R.right - R.left, R.bottom - R.top);
  const int inset = std::max(2, size / 4);
  const int length = size - 2 * inset;
  if (length <= 0) return;
  const int left = R.left + (R.right - R.left - size) / 2 + inset, top = R.top + (R.bottom - R.top - size) / 2 + inset;
  TGdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, AColor));
  TSelectObject sel(DC, pen);
  for (int dx = 0; dx < 2; ++dx) {
    MoveToEx(DC, left + dx, top, nullptr);
    LineTo(DC, left + dx + length, top + length);
    MoveToEx(DC, left + dx + length - 1, top, nullptr);
    LineTo(DC, left + dx - 1, top + length);
  }
}

// The flat look's cross of a close button: R shrinks by 3 across and 4 down, the width is made
// even and the height equal to it; two crossing diagonals, each two pixels thick.
void DrawFlatCloseCross(HDC DC, const TRect& R, COLORREF AColor) {
  const int left = R.left + 3, top = R.top + 4;
  int size = R.right - R.left - 6;
  size -= size % 2;
  if (size <= 0) return;
  TGdiObject<HBRUSH> brush(CreateSolidBrush(AColor));
  auto dot = [&](int X, int Y) {
    if (X < left || X >= left + size) return;
    RECT r{X, Y, X + 1, Y + 1};
    FillRect(DC, &r, brush);
  };
  for (int i = 0; i < size; ++i) {
    const int y = top + i;
    dot(left + i, y);
    dot(left + i + 1, y);
    dot(left + size - 1 - i, y);
    dot(left + size - 2 - i, y);
  }
}

}  // namespace

// ---- Base ---------------------------------------------------------------------------------------------

const TdxBarItemControlPainter* TdxBarItemControlPainter::Instance() {
  static const TdxBarItemControlPainter instance;
  return &instance;
}
const TdxBarItemControlStandardPainter* TdxBarItemControlStandardPainter::Instance() {
  static const TdxBarItemControlStandardPainter instance;
  return &instance;
}
const TdxBarItemControlEnhancedPainter* TdxBarItemControlEnhancedPainter::Instance() {
  static const TdxBarItemControlEnhancedPainter instance;
  return &instance;
}
const TdxBarItemControlFlatPainter* TdxBarItemControlFlatPainter::Instance() {
  static const TdxBarItemControlFlatPainter instance;
  return &instance;
}
const TdxBarItemControlOffice11Painter* TdxBarItemControlOffice11Painter::Instance() {
  static const TdxBarItemControlOffice11Painter instance;
  return &instance;
}
const TdxBarItemControlXPPainter* TdxBarItemControlXPPainter::Instance() {
  static const TdxBarItemControlXPPainter instance;
  return &instance;
}

int TdxBarItemControlPainter::GetArrowWidth(TdxBarManager* M) const {
  int w = M->ButtonArrowWidth();
  if (M->LargeIcons()) w *= 2;
  if (w % 2 == 0) ++w;
  return w;
}

int TdxBarItemControlPainter::GetLargeArrowWidth(TdxBarManager* M) const { return M->LargeButtonArrowWidth(); }

int TdxBarItemControlPainter::GetFloatingFrameWidth(TdxBarManager*) const { return GetSystemMetrics(SM_CXFRAME); }

int TdxBarItemControlPainter::GetFloatingFrameHeight(TdxBarManager*) const { return GetSystemMetrics(SM_CYFRAME); }

int TdxBarItemControlPainter::GetSmallCaptionHeight(TdxBarManager*) const {
  // The non-client metrics' small caption: one pixel less than the metric of a tool window's
  // caption, which counts the line below it.
  NONCLIENTMETRICS metrics;
  if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return metrics.iSmCaptionHeight;
  return GetSystemMetrics(SM_CYSMCAPTION) - 1;
}

TSize TdxBarItemControlPainter::GetSizeGripSize(TdxBarManager*) const {
  return TSize{GetSystemMetrics(SM_CXHSCROLL), GetSystemMetrics(SM_CYHSCROLL)};
}

void TdxBarItemControlPainter::DrawDockBackground(TdxDockControl* ADockControl, HDC DC, const TRect& R) const {
  FillSolid(DC, R, ColorToRGB(ADockControl->Color()));
}

HBRUSH TdxBarItemControlPainter::GetBarOwnerBrush(TdxBarManager* M) const { return M->FlatFaceBrush(); }

HBRUSH TdxBarItemControlPainter::GetMenuBrush(TdxBarManager*) const { return GetSysColorBrush(COLOR_BTNFACE); }

HBRUSH TdxBarItemControlPainter::GetBarBrush(TCustomdxBarControl* ABar) const {
  if (HBRUSH quick = QuickBrushOf(ABar)) return quick;
  return GetSysColorBrush(COLOR_BTNFACE);
}

HBRUSH TdxBarItemControlPainter::QuickBrushOf(TCustomdxBarControl* ABar) const {
  auto* quick = dynamic_cast<TdxBarQuickControl*>(ABar);
  return quick ? GetQuickControlBrush(quick) : nullptr;
}

HBRUSH TdxBarItemControlPainter::GetQuickControlBrush(TCustomdxBarControl* ABar) const {
  // The owning toolbar's bar brush.
  auto* quick = dynamic_cast<TdxBarQuickControl*>(ABar);
  TdxBarControl* owner = quick ? quick->OwnerBarControl() : nullptr;
  if (owner && owner != ABar && IsLiveBarControl(owner)) return GetBarBrush(owner);
  return GetSysColorBrush(COLOR_BTNFACE);
}

namespace {

// The ring between the window rectangle R and its client area (AWidth at the sides, AHeight at
// the top and bottom), from AFrom pixels in.
void FillQuickFrameRing(HDC DC, const TRect& R, int AWidth, int AHeight, int AFrom, HBRUSH ABrush) {
  const TRect inner{R.left + AWidth, R.top + AHeight, R.right - AWidth, R.bottom - AHeight};
  const TRect outer{R.left + AFrom, R.top + AFrom, R.right - AFrom, R.bottom - AFrom};
  if (outer.right <= outer.left || outer.bottom <= outer.top) return;
  FillWith(DC, TRect{outer.left, outer.top, outer.right, std::max(outer.top, inner.top)}, ABrush);
  FillWith(DC, TRect{outer.left, std::min(outer.bottom, inner.bottom), outer.right, outer.bottom}, ABrush);
  FillWith(DC, TRect{outer.left, inner.top, std::max(outer.left, inner.left), inner.bottom}, ABrush);
  FillWith(DC, TRect{std::min(outer.right, inner.right), inner.top, outer.right, inner.bottom}, ABrush);
}

}  // namespace

void TdxBarItemControlPainter::DrawQuickControlFrame(TCustomdxBarControl* ABar, HDC DC, const TRect& R, int AWidth,
                                                     int AHeight) const {
  FillQuickFrameRing(DC, R, AWidth, AHeight, 0, GetQuickControlBrush(ABar));
}

int TdxBarItemControlPainter::ItemTextHeight(HFONT AFont) {
  HDC dc = GetDC(nullptr);
  int h;
  {
    TSelectObject font(dc, AFont);
    SIZE s{0, 0};
    GetTextExtentPoint32(dc, "0", &s);
    h = int(s.cy);
  }
  ReleaseDC(nullptr, dc);
  return h + 6;
}

void TdxBarItemControlPainter::DrawItemText(HDC DC, const String& AText, TRect R, UINT AFormat, TColor AColor,
                                            bool AShowAccel) {
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, ColorToRGB(AColor));
  RECT r = R;
  DrawText(DC, AText, &r, AFormat | DT_SINGLELINE | DT_VCENTER | (AShowAccel ? 0u : DT_HIDEPREFIX));
}

void TdxBarItemControlPainter::DrawToolbarText(HDC DC, const TItemState& S, const TRect& R, TColor AColor) {
  if (!S.Rotated) {
    DrawItemText(DC, S.Caption, R, DT_CENTER, AColor, S.ShowAccel);
    return;
  }
  // The bar's font turned by -90 degrees: the text runs downwards, its tops to the right, so
  // that it starts at the right edge of its cell. The ampersands go; the character after the
  // first single one is the accelerator ("&&" stands for one ampersand).
  String text;
  size_t accel = String::npos;
  for (size_t i = 0; i < S.Caption.size(); ++i) {
    if (S.Caption[i] == '&' && i + 1 < S.Caption.size()) {
      ++i;
      if (S.Caption[i] != '&' && accel == String::npos) accel = text.size();
    }
    text += S.Caption[i];
  }
  SIZE extent{0, 0};
  GetTextExtentPoint32(DC, text, &extent);
  // The accelerator's place along the text, and the underline's distance from the cell's top.
  int accelFrom = 0, accelTo = 0, underline = 0, thickness = 1;
  if (S.ShowAccel && accel != String::npos) {
    size_t end = accel + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    SIZE before{0, 0}, through{0, 0};
    GetTextExtentPoint32(DC, text.substr(0, accel), &before);
    GetTextExtentPoint32(DC, text.substr(0, end), &through);
    accelFrom = int(before.cx);
    accelTo = int(through.cx);
    TEXTMETRIC tm{};
    GetTextMetrics(DC, &tm);
    OUTLINETEXTMETRIC otm{};
    int offset = 1;
    if (GetOutlineTextMetrics(DC, sizeof otm, &otm)) {
      offset = std::max(1, -otm.otmsUnderscorePosition);
      thickness = std::max(1, otm.otmsUnderscoreSize);
    }
    underline = int(tm.tmAscent) + offset;
  }
  LOGFONT lf{};
  GetObject(GetCurrentObject(DC, OBJ_FONT), sizeof(lf), &lf);
  lf.lfEscapement = lf.lfOrientation = -900;
  lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  TGdiObject<HFONT> rotated(CreateFontIndirect(&lf));
  TSelectObject selected(DC, rotated);
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, ColorToRGB(AColor));
  const int x = R.left + (R.right - R.left + extent.cy) / 2, y = R.top + (R.bottom - R.top - extent.cx) / 2;
  const int saved = SaveDC(DC);
  IntersectClipRect(DC, R.left, R.top, R.right, R.bottom);
  TextOut(DC, x, y, text);
  // The underline turns with the text: a vertical line left of the accelerator.
  if (accelTo > accelFrom)
    FillSolid(DC, TRect{x - underline - thickness, y + accelFrom, x - underline, y + accelTo}, ColorToRGB(AColor));
  RestoreDC(DC, saved);
}

TColor TdxBarItemControlPainter::GetDisabledImageColor(TdxBarManager* M) const {
  if (!M || !M->MakeDisabledImagesFaded()) return clNone;
  const COLORREF shadow = ColorToRGB(clBtnShadow);
  auto mix = [](int C) { return (7 * C + 3 * 255) / 10; };
  return TColor(RGB(mix(GetRValue(shadow)), mix(GetGValue(shadow)), mix(GetBValue(shadow))));
}

TRect TdxBarItemControlPainter::DrawToolbarImage(HDC DC, const TItemState& S, bool AFlatDisabled,
                                                 TColor ADisabledColor, bool AFlatLift) {
  TRect area = S.R, rest = S.R;
  if (S.ShowsCaption) {
    if (S.Rotated) area.bottom = rest.top = std::min(S.R.bottom, S.R.top + S.ImageArea);
    else area.right = rest.left = std::min(S.R.right, S.R.left + S.ImageArea);
  }
  TdxBarGlyphOptions o;
  o.CopyBackground = true;
  int w = 0, h = 0;
  if (S.Glyph && !S.Glyph->Empty()) {
    o.Bitmap = S.Glyph;
    w = S.Glyph->Width();
    h = S.Glyph->Height();
  } else if (S.Images && S.ImageIndex >= 0) {
    o.Images = S.Images;
    o.ImageIndex = S.ImageIndex;
    w = S.Images->Width();
    h = S.Images->Height();
  }
  if (w > 0 && h > 0) {
    if (!S.Enabled && ADisabledColor != clNone) {
      o.TintColor = ADisabledColor;
    } else if (!S.Enabled) {
      o.ClassicDisabled = true;
      o.NoHighlightPass = AFlatDisabled;
    } else if (AFlatLift) {
      o.Lift = S.Selected && !S.Pressed;
      o.Fade = !S.Selected && !S.Down;
    }
    const int x = area.left + (area.right - area.left - w) / 2, y = area.top + (area.bottom - area.top - h) / 2;
    DrawBarGlyph(DC, area, TRect{x, y, x + w, y + h}, o);
  }
  return rest;
}

bool TdxBarItemControlPainter::DrawBarOwnBackground(TCustomdxBarControl* ABar, HDC DC, const TRect& R) {
  auto* toolbar = dynamic_cast<TdxBarControl*>(ABar);
  TdxBar* bar = toolbar ? toolbar->Bar() : nullptr;
  if (!bar) return false;
  if (TBitmap* own = bar->BackgroundBitmap(); own && !own->Empty()) {
    FillRectOrTile(DC, R, R, own, clNone, nullptr);
    return true;
  }
  if (bar->Color() != clDefault) {
    FillSolid(DC, R, ColorToRGB(bar->Color()));
    return true;
  }
  return false;
}

TBitmap* TdxBarItemControlPainter::BackgroundBitmapOf(TCustomdxBarControl* ABar) {
  TdxBarManager* M = ABar ? ABar->BarManager() : nullptr;
  TBitmap* bitmap = nullptr;
  if (auto* menu = dynamic_cast<TdxBarSubMenuControl*>(ABar)) {
    bitmap = menu->PopupBackgroundBitmap();
    if ((!bitmap || bitmap->Empty()) && M && M->Backgrounds()) bitmap = M->Backgrounds()->SubMenu();
  } else if (dynamic_cast<TdxBarControl*>(ABar) && M && M->Backgrounds()) {
    bitmap = M->Backgrounds()->Bar();
  }
  return bitmap && !bitmap->Empty() ? bitmap : nullptr;
}

void TdxBarItemControlPainter::DrawBarBackground(TCustomdxBarControl* ABar, HDC DC, const TRect& R) const {
  // A quick drop-down lies on the look's quick-control brush.
  if (HBRUSH quick = QuickBrushOf(ABar)) {
    FillWith(DC, R, quick);
    return;
  }
  if (DrawBarOwnBackground(ABar, DC, R)) return;
  if (TBitmap* bitmap = BackgroundBitmapOf(ABar)) {
    FillRectOrTile(DC, R, R, bitmap, clNone, nullptr);
    return;
  }
  FillWith(DC, R, GetBarBrush(ABar));
}

void TdxBarItemControlPainter::DrawSizeGrip(TCustomdxBarControl* ABar, HDC DC, const TRect& R) const {
  if (R.right <= R.left || R.bottom <= R.top) return;
  DrawBarBackground(ABar, DC, R);
  DrawTransparentSizeGrip(DC, R);
}

void TdxBarItemControlPainter::DrawDockedBarBorder(TdxBarControl* ABar, HDC DC, const TRect& R) const {
  if (ABar->Bar() && ABar->Bar()->BorderStyle() == bbsNone) return;
  RECT r = R;
  DrawEdge(DC, &r, BDR_RAISEDINNER, BF_RECT);
}

void TdxBarItemControlPainter::DrawFloatingBarFrame(TdxBarControl* ABar, HDC DC, const TRect& R,
                                                    int ACaptionHeight) const {
  RECT r = R;
  DrawEdge(DC, &r, EDGE_RAISED, BF_RECT);
  const int f = GetFloatingFrameWidth(ABar->BarManager());
  TRect caption{R.left + f, R.top + f, R.right - f, R.top + f + ACaptionHeight};
  FillSolid(DC, caption, GetSysColor(COLOR_ACTIVECAPTION));
  TRect text = caption;
  text.left += 3;
  DrawItemText(DC, ABar->Bar() ? ABar->Bar()->Caption() : String(), text, DT_LEFT | DT_NOPREFIX,
               TColor(GetSysColor(COLOR_CAPTIONTEXT)), false);
}

TSize TdxBarItemControlPainter::GetCloseButtonSize(TdxBarManager* ABarManager) const {
  const int side = GetSmallCaptionHeight(ABarManager);
  return TSize{side, side};
}

void TdxBarItemControlPainter::DrawCloseButton(TdxBarControl*, HDC DC, const TRect& R, int AState) const {
  RECT r = R;
  FillWith(DC, R, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(DC, &r, AState == 2 ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  TRect cross = R;
  if (AState == 2) OffsetRect(reinterpret_cast<RECT*>(&cross), 1, 1);
  DrawCloseCross(DC, cross, GetSysColor(COLOR_BTNTEXT));
}

void TdxBarItemControlPainter::DrawMenuExpandButton(TCustomdxBarControl*, HDC DC, const TRect& R, int AState) const {
  if (AState != 0) {
    RECT r = R;
    DrawEdge(DC, &r, AState == 2 ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  }
  DrawMenuExpandGlyph(DC, R, AState != 0);
}

int TdxBarItemControlPainter::GetMenuExpandRowHeight(int AItemTextHeight) const {
  return ExpandRowHeightFrom(this, AItemTextHeight - 6 + 1);
}

void TdxBarItemControlPainter::DrawMenuExpandGlyph(HDC DC, const TRect& R, bool ASelected) const {
  // n polylines, each a chevron from (x, y) down to (x + n/2, y + n/2) and up to (x + n + 1,
  // y - 1) (the end point left out): the first n/2 one line below the other, the rest n/2
  // lines further down.
  const int n = GetMenuCheckSize(R.bottom - R.top);
  if (n < 2) return;
  const int half = n / 2;
  const int width = n + 1, height = n + 2 * half;
  const int x = R.left + (R.right - R.left - width) / 2, top = R.top + (R.bottom - R.top - height) / 2;
  const bool whiteFace = ColorToRGB(clBtnFace) == RGB(255, 255, 255);
  TGdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, GetSysColor(whiteFace && ASelected ? COLOR_BTNFACE : COLOR_BTNTEXT)));
  TSelectObject sel(DC, pen);
  for (int i = 0; i < n; ++i) {
    const int y = top + i + (i >= half ? half : 0);
    MoveToEx(DC, x, y, nullptr);
    LineTo(DC, x + half, y + half);
    LineTo(DC, x + n + 1, y - 1);
  }
}

void TdxBarItemControlPainter::DrawToolbarItem(TCustomdxBarControl* ABar, HDC DC, const TItemState& S) const {
  DrawBarBackground(ABar, DC, S.R);
  RECT r = S.R;
  if (S.Down || S.Pressed || S.DroppedDown) DrawEdge(DC, &r, BDR_SUNKENOUTER, BF_RECT);
  else if (S.Selected && S.Enabled) DrawEdge(DC, &r, BDR_RAISEDINNER, BF_RECT);
  TRect t = S.ShowsImage ? DrawToolbarImage(DC, S, false, GetDisabledImageColor(ABar->BarManager())) : S.R;
  if (!S.ShowsCaption) return;
  if (S.Down || S.Pressed || S.DroppedDown) OffsetRect(reinterpret_cast<RECT*>(&t), 1, 1);
  if (!S.Enabled) {
    TRect shadow = t;
    OffsetRect(reinterpret_cast<RECT*>(&shadow), 1, 1);
    DrawToolbarText(DC, S, shadow, clBtnHighlight);
  }
  DrawToolbarText(DC, S, t, S.Enabled ? clBtnText : clBtnShadow);
}

void TdxBarItemControlPainter::DrawToolbarSeparator(TCustomdxBarControl* ABar, HDC DC, const TRect& R,
                                                    bool AVertical) const {
  // The strips on both sides of the etched line show the bar's background.
  DrawBarBackground(ABar, DC, R);
  RECT r = R;
  if (AVertical) {
    r.top = (R.top + R.bottom) / 2 - 1;
    r.bottom = r.top + 2;
    DrawEdge(DC, &r, EDGE_ETCHED, BF_TOP);
  } else {
    r.left = (R.left + R.right) / 2 - 1;
    r.right = r.left + 2;
    DrawEdge(DC, &r, EDGE_ETCHED, BF_LEFT);
  }
}

void TdxBarItemControlPainter::DrawMenuBackground(TCustomdxBarControl* ABar, HDC DC, const TRect& R, int) const {
  if (TBitmap* bitmap = BackgroundBitmapOf(ABar)) {
    FillRectOrTile(DC, R, R, bitmap, clNone, nullptr);
    return;
  }
  FillWith(DC, R, GetMenuBrush(ABar->BarManager()));
}

void TdxBarItemControlPainter::DrawMenuBorder(TCustomdxBarControl* ABar, HDC DC, const TRect& R) const {
  // Button-face lines on the left and at the top, a raised outer edge on the right and at the
  // bottom.
  if (R.right - R.left < 2 || R.bottom - R.top < 2) return;
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  FillWith(DC, TRect{R.left, R.top, R.right - 1, R.top + 1}, face);
  FillWith(DC, TRect{R.left, R.top, R.left + 1, R.bottom - 1}, face);
  RECT r = R;
  DrawEdge(DC, &r, BDR_RAISEDOUTER, BF_RIGHT | BF_BOTTOM);
  // A detachable menu: a raised inner edge one pixel inside on the left, at the top and on the
  // right, and a button-face frame round its detach caption.
  auto* menu = dynamic_cast<TdxBarSubMenuControl*>(ABar);
  if (!menu || !menu->IsDetachable()) return;
  RECT inner{R.left + 1, R.top + 1, R.right - 1, R.bottom - 1};
  DrawEdge(DC, &inner, BDR_RAISEDINNER, BF_LEFT | BF_TOP | BF_RIGHT);
  const TRect d = menu->GetDetachBarRect();
  FrameWith(DC, TRect{d.left - 1, d.top - 1, d.right + 1, d.bottom + 1}, face);
}

void TdxBarItemControlPainter::DrawCheckMark(HDC DC, const TRect& R, bool AEnabled, TColor AColor) const {
  // The check shape centred in R, at twice the scale from a 16-point bar font; two strokes of
  // the scale, in the colour given (the shadow when disabled).
  const int s = CheckMarkScale(SelectedFontPointSize(DC));
  const TPoint at = CheckMarkOrigin(R, s);
  DrawCheckShape(DC, at.x, at.y, s, 2 * s, ColorToRGB(AEnabled ? AColor : clBtnShadow));
}

namespace {

// A menu item's glyph centred in its image column over what is drawn there; a disabled one as
// its shape in the shadow colour, embossed in the classic look, or faded towards
// ADisabledColor when that is a colour. With ALightenIdle an enabled glyph that is neither
// selected nor down is lightened; with AFlatLift (the flat look) a hot glyph that is not pressed
// is lifted over its shadow as well.
void DrawMenuItemGlyph(HDC DC, const TRect& AColumn, const TdxBarItemControlPainter::TItemState& S, bool AClassic,
                       TColor ADisabledColor = clNone, bool ALightenIdle = false, bool AFlatLift = false) {
  if (!S.Glyph || S.Glyph->Empty()) return;
  const int w = std::min(S.Glyph->Width(), AColumn.right - AColumn.left);
  const int h = std::min(S.Glyph->Height(), AColumn.bottom - AColumn.top);
  if (w <= 0 || h <= 0) return;
  const int x = AColumn.left + (AColumn.right - AColumn.left - w) / 2;
  const int y = AColumn.top + (AColumn.bottom - AColumn.top - h) / 2;
  TdxBarGlyphOptions o;
  o.CopyBackground = true;
  o.Bitmap = S.Glyph;
  if (!S.Enabled && ADisabledColor != clNone) {
    o.TintColor = ADisabledColor;
  } else if (!S.Enabled) {
    o.ClassicDisabled = true;
    o.NoHighlightPass = !AClassic;
  } else {
    o.Lift = AFlatLift && S.Selected && !S.Pressed;
    o.Fade = (ALightenIdle || AFlatLift) && !S.Selected && !S.Down;
  }
  DrawBarGlyph(DC, AColumn, TRect{x, y, x + w, y + h}, o);
}

}  // namespace

void TdxBarItemControlPainter::DrawMenuItem(TCustomdxBarControl* ABar, HDC DC, const TItemState& S) const {
  const int h = S.Column > 0 ? S.Column : S.R.bottom - S.R.top;
  if (S.Selected) FillWith(DC, S.R, GetSysColorBrush(COLOR_HIGHLIGHT));
  else if (S.RarelyUsed) FillSolid(DC, S.R, RareItemsColor());
  else FillWith(DC, S.R, GetMenuBrush(ABar->BarManager()));
  // A disabled caption is embossed (a highlight copy one pixel right and down under the shadow
  // one), but once in gray text on the selection.
  const TColor text = !S.Enabled   ? (S.Selected ? clGrayText : clBtnShadow)
                     : S.Selected ? clHighlightText
                                  : clBtnText;
  const bool embossed = !S.Enabled && !S.Selected;
  auto caption = [&](const String& AText, const TRect& R, UINT AFormat, bool AShowAccel) {
    if (embossed)
      DrawItemText(DC, AText, TRect{R.left + 1, R.top + 1, R.right + 1, R.bottom + 1}, AFormat, clBtnHighlight,
                   AShowAccel);
    DrawItemText(DC, AText, R, AFormat, text, AShowAccel);
  };
  if (S.Down) {
    TRect check{S.R.left, S.R.top, S.R.left + h, S.R.bottom};
    RECT c = Inflated(check, 2);
    DrawEdge(DC, &c, BDR_SUNKENOUTER, BF_RECT);
    DrawCheckMark(DC, check, S.Enabled, text);
  } else {
    DrawMenuItemGlyph(DC, TRect{S.R.left, S.R.top, S.R.left + h, S.R.bottom}, S, true,
                      GetDisabledImageColor(ABar->BarManager()));
  }
  TRect t = S.R;
  t.left += GetMenuTextIndent(h) + 2;
  t.right -= h;
  caption(S.Caption, t, DT_LEFT, S.ShowAccel);
  if (!S.ShortCutText.empty()) caption(S.ShortCutText, t, DT_RIGHT | DT_NOPREFIX, false);
  if (S.SubItem) DrawMenuArrow(DC, S.R, GetSubItemArrowSize(false), ColorToRGB(text));
}

namespace {

// A button in a menu in the classic layout: the image column (the square at the left) in the
// button brush with the check or the glyph, the strip and the rest round it, the caption 2
// pixels after the strip and the shortcut right-aligned before the arrow column.
template <class TDrawCheck>
void DrawClassicMenuButton(HDC DC, const TdxBarItemControlPainter::TItemState& S, HBRUSH ASelected, HBRUSH ABar,
                           HBRUSH ABackground, TColor ATextColour, bool AClassicGlyph, TDrawCheck ADrawCheck) {
  const TdxBarMenuButtonParts parts = MenuButtonItemParts(S.R);
  const bool noImage = !S.Glyph || S.Glyph->Empty();
  const bool stripSelected = S.Selected && noImage && !S.Down;
  FillWith(DC, parts.ImageColumn, stripSelected ? ASelected : ABar);
  if (S.Down) ADrawCheck(parts.ImageColumn);
  else DrawMenuItemGlyph(DC, parts.ImageColumn, S, AClassicGlyph);
  FillMenuButtonItem(DC, parts, S.Selected, stripSelected, ASelected, ABar, ABackground);
  const int h = S.R.bottom - S.R.top;
  TRect t = parts.Caption;
  // A disabled caption is embossed (a highlight copy one pixel right and down under the text),
  // but drawn once on the selection.
  const bool embossed = !S.Enabled && !S.Selected;
  auto caption = [&](const String& AText, const TRect& R, UINT AFormat, bool AShowAccel) {
    if (embossed)
      TdxBarItemControlPainter::DrawItemText(DC, AText, TRect{R.left + 1, R.top + 1, R.right + 1, R.bottom + 1},
                                             AFormat, clBtnHighlight, AShowAccel);
    TdxBarItemControlPainter::DrawItemText(DC, AText, R, AFormat, ATextColour, AShowAccel);
  };
  caption(S.Caption, t, DT_LEFT, S.ShowAccel);
  t.right = std::max(t.left, S.R.right - (h + 5));
  if (!S.ShortCutText.empty()) caption(S.ShortCutText, t, DT_RIGHT | DT_NOPREFIX, false);
}

}  // namespace

void TdxBarItemControlStandardPainter::DrawMenuButtonItem(TCustomdxBarControl* ABar, HDC DC, const TItemState& S) const {
  // A rarely used entry lies on the rare-items colour, as the plain look's entries do.
  TGdiObject<HBRUSH> rare(S.RarelyUsed ? CreateSolidBrush(RareItemsColor()) : nullptr);
  const HBRUSH bar = S.RarelyUsed ? HBRUSH(rare) : GetMenuBrush(ABar->BarManager());
  const TColor text = !S.Enabled ? (S.Selected ? clGrayText : clBtnShadow) : S.Selected ? clHighlightText : clBtnText;
  DrawClassicMenuButton(DC, S, GetSysColorBrush(COLOR_HIGHLIGHT), bar, bar, text, true, [&](const TRect& AColumn) {
    RECT c = Inflated(AColumn, 2);
    DrawEdge(DC, &c, BDR_SUNKENOUTER, BF_RECT);
    DrawCheckMark(DC, AColumn, S.Enabled, text);
  });
  if (S.SubItem) DrawMenuArrow(DC, S.R, GetSubItemArrowSize(false), ColorToRGB(text));
}

void TdxBarItemControlStandardPainter::DrawMenuGroupSeparatorExtra(TCustomdxBarControl*, HDC DC, const TRect& R,
                                                                   bool ARarelyUsed, bool ABeginsRun,
                                                                   int AStripsBottom) const {
  if (ARarelyUsed) {
    const int inset = GetMenuItemsMargins().left;
    const int bottom = std::max(int(R.bottom), AStripsBottom);
    FillSolid(DC, TRect{R.left - inset, R.top, R.left, bottom}, RareItemsColor());
    FillSolid(DC, TRect{R.right, R.top, R.right + 2, bottom}, RareItemsColor());
    if (bottom > R.bottom) FillSolid(DC, TRect{R.left, R.bottom, R.right, bottom}, RareItemsColor());
  }
  if (ABeginsRun)
    FillWith(DC, TRect{R.left, R.top - 1, R.right, R.top}, GetSysColorBrush(ARarelyUsed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
}

void TdxBarItemControlStandardPainter::DrawSunkenFrame(HDC DC, TRect& R) const { DrawSunkenOuterFrame(DC, R); }

void TdxBarItemControlPainter::DrawDropDownPart(TCustomdxBarControl* ABar, HDC DC, const TItemState& S) const {
  if (S.ArrowWidth <= 0) return;
  const TRect part = DropDownPartRect(S);
  if (!S.InMenu) {
    // On a bar: a raised button of its own while hot, sunken while its menu is open, with the
    // arrow pointing down; idle it shows the bar's own background (bitmap or colour).
    DrawBarBackground(ABar, DC, part);
    if (S.Selected && S.Enabled) {
      RECT r = part;
      DrawEdge(DC, &r, S.DroppedDown ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    }
    TRect arrow = part;
    if (S.DroppedDown && part.right - part.left > 9) OffsetRect(reinterpret_cast<RECT*>(&arrow), 1, 1);
    DrawDropArrow(DC, arrow, true, false, false, S.Enabled && S.ArrowEnabled);
    return;
  }
  // The part keeps the menu's background even on a selected row: a selected part is a raised
  // button (sunken while its menu is open), an unselected one is set off by an etched line.
  if (S.RarelyUsed) FillSolid(DC, part, RareItemsColor());
  else FillWith(DC, part, GetMenuBrush(ABar->BarManager()));
  const bool open = S.DroppedDown || S.Pressed;
  if (S.Selected) {
    RECT r = part;
    DrawEdge(DC, &r, open ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  } else {
    FillWith(DC, TRect{part.left - 1, part.top, part.left, part.bottom}, GetSysColorBrush(COLOR_BTNSHADOW));
    FillWith(DC, TRect{part.left, part.top, part.left + 1, part.bottom}, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
  }
  TRect arrow = part;
  if (open) OffsetRect(reinterpret_cast<RECT*>(&arrow), 1, 1);
  const int size = GetSubItemArrowSize(false);
  if (S.Enabled && S.ArrowEnabled) {
    DrawMenuArrow(DC, arrow, size, GetSysColor(COLOR_BTNTEXT));
  } else {
    TRect relief = arrow;
    OffsetRect(reinterpret_cast<RECT*>(&relief), 1, 1);
    DrawMenuArrow(DC, relief, size, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawMenuArrow(DC, arrow, size, GetSysColor(COLOR_BTNSHADOW));
  }
}

void TdxBarItemControlPainter::DrawMenuSeparator(TCustomdxBarControl* ABar, HDC DC, const TRect& R, int) const {
  // Strips of 4 pixels above and below and of the separator indent at the sides keep the
  // menu's background; the etched line runs along the top of what is left.
  const int indent = GetMenuSeparatorIndent(ABar->BarManager());
  RECT r{R.left + indent, R.top + 4, R.right - indent, R.bottom - 4};
  if (r.right <= r.left || r.bottom <= r.top) return;
  DrawEdge(DC, &r, EDGE_ETCHED, BF_TOP);
}

// ---- Flat ---------------------------------------------------------------------------------------------

namespace {

// The edge of an opened item (R, in ABar's client coordinates) that its open menu touches:
// 0 bottom, 1 top, 2 right, 3 left; -1 when no open menu touches it.
int OpenedJointSide(TCustomdxBarControl* ABar, const TRect& R) {
  TCustomdxBarControl* menu = ABar->ChildMenu();
  if (!menu || !menu->HandleAllocated() || !ABar->HandleAllocated()) return -1;
  RECT w;
  GetWindowRect(menu->Handle(), &w);
  const TPoint a = ABar->ClientToScreen(TPoint{R.left, R.top});
  const TPoint b = ABar->ClientToScreen(TPoint{R.right, R.bottom});
  if (w.top == b.y) return 0;
  if (w.bottom == a.y) return 1;
  if (w.left == b.x) return 2;
  if (w.right == a.x) return 3;
  return -1;
}

}  // namespace


int TdxBarItemControlFlatPainter::GetArrowWidth(TdxBarManager* M) const {
  return TdxBarItemControlPainter::GetArrowWidth(M) - 1;
}

int TdxBarItemControlFlatPainter::GetLargeArrowWidth(TdxBarManager* M) const { return M->LargeButtonArrowWidth() - 1; }

HBRUSH TdxBarItemControlFlatPainter::GetBarOwnerBrush(TdxBarManager* M) const { return M->FlatFaceBrush(); }

HBRUSH TdxBarItemControlFlatPainter::GetMenuBrush(TdxBarManager*) const { return GetSysColorBrush(COLOR_WINDOW); }

HBRUSH TdxBarItemControlFlatPainter::GetBarBrush(TCustomdxBarControl* ABar) const {
  if (HBRUSH quick = QuickBrushOf(ABar)) return quick;
  // The main menu and status-bar-like bars keep the button face; other bars the flat face.
  auto* toolbar = dynamic_cast<TdxBarControl*>(ABar);
  TdxBar* bar = toolbar ? toolbar->Bar() : nullptr;
  if (bar && (bar->IsMainMenu() || bar->IsStatusBar())) return GetSysColorBrush(COLOR_BTNFACE);
  return ABar->BarManager()->FlatFaceBrush();
}

HBRUSH TdxBarItemControlFlatPainter::GetQuickControlBrush(TCustomdxBarControl*) const {
  return GetSysColorBrush(COLOR_WINDOW);
}

void TdxBarItemControlFlatPainter::DrawQuickControlFrame(TCustomdxBarControl* ABar, HDC DC, const TRect& R, int AWidth,
                                                         int AHeight) const {
  // The flat border, a frame in button highlight, then the quick-control brush.
  FrameWith(DC, R, ABar->BarManager()->FlatBorderBrush());
  FrameWith(DC, Inflated(R, 1), GetSysColorBrush(COLOR_BTNHIGHLIGHT));
  FillQuickFrameRing(DC, R, AWidth, AHeight, 2, GetQuickControlBrush(ABar));
}

HBRUSH TdxBarItemControlFlatPainter::GetSelectedBrush(TdxBarManager* M) const { return M->FlatHotBrush(); }
HBRUSH TdxBarItemControlFlatPainter::GetDownBrush(TdxBarManager* M) const { return M->FlatPressedBrush(); }
HBRUSH TdxBarItemControlFlatPainter::GetDownHotBrush(TdxBarManager* M) const { return M->FlatPressedHotBrush(); }
HBRUSH TdxBarItemControlFlatPainter::GetBorderBrush(TdxBarManager*) const { return GetSysColorBrush(COLOR_BTNSHADOW); }

void TdxBarItemControlFlatPainter::DrawSelectionFrame(HDC DC, const TRect& R) const {
  const bool blackFace = ColorToRGB(clBtnFace) == 0;
  FrameWith(DC, R, GetSysColorBrush(blackFace ? COLOR_HIGHLIGHTTEXT : COLOR_HIGHLIGHT));
}

void TdxBarItemControlFlatPainter::DrawBarBackground(TCustomdxBarControl* ABar, HDC DC, const TRect& R) const {
  TdxBarItemControlPainter::DrawBarBackground(ABar, DC, R);
}

void TdxBarItemControlFlatPainter::DrawDockedBarBorder(TdxBarControl* ABar, HDC DC, const TRect& R) const {
  TdxBar* bar = ABar->Bar();
  if (!bar || bar->BorderStyle() == bbsNone) return;
  // A button-face frame around the bar, its inner corners in button face, then the striped
  // grip of a movable bar.
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  FrameWith(DC, R, face);
  for (const TPoint& p : {TPoint{R.left + 1, R.top + 1}, TPoint{R.right - 2, R.top + 1}, TPoint{R.left + 1, R.bottom - 2},
                          TPoint{R.right - 2, R.bottom - 2}})
    FillWith(DC, TRect{p.x, p.y, p.x + 1, p.y + 1}, face);
  if (!bar->CanMove()) return;
  TdxBarManager* M = ABar->BarManager();
  const bool vertical = ABar->IsVertical();
  const int offset = GetGripOffset(M) + 1, width = 3;
  HBRUSH shadow = GetSysColorBrush(COLOR_BTNSHADOW);
  // The stripes run the bar's whole length; only those in the part being painted are drawn (a
  // bar of many lines is far longer than what a repaint touches).
  RECT clip{};
  const bool clipped = GetClipBox(DC, &clip) > NULLREGION;
  if (!vertical) {
    const int first = R.top + 4, from = clipped ? std::max<int>(first, clip.top) : first;
    const int to = clipped ? std::min<int>(R.bottom - 4, clip.bottom) : R.bottom - 4;
    for (int y = from; y < to; ++y)
      FillWith(DC, TRect{R.left + offset, y, R.left + offset + width, y + 1},
               (y - first) % 2 == 0 ? shadow : GetBarBrush(ABar));
  } else {
    const int first = R.left + 4, from = clipped ? std::max<int>(first, clip.left) : first;
    const int to = clipped ? std::min<int>(R.right - 4, clip.right) : R.right - 4;
    for (int x = from; x < to; ++x)
      FillWith(DC, TRect{x, R.top + offset, x + 1, R.top + offset + width},
               (x - first) % 2 == 0 ? shadow : GetBarBrush(ABar));
  }
}

void TdxBarItemControlFlatPainter::DrawFloatingBarFrame(TdxBarControl* ABar, HDC DC, const TRect& R,
                                                        int ACaptionHeight) const {
  TdxBarManager* M = ABar->BarManager();
  FrameWith(DC, R, M->FlatBorderBrush());
  FrameWith(DC, Inflated(R, 1), GetSysColorBrush(COLOR_BTNHIGHLIGHT));
  const int f = GetFloatingFrameWidth(M);
  for (int i = 2; i < f; ++i) FrameWith(DC, Inflated(R, i), GetBarBrush(ABar));
  TRect caption{R.left + f, R.top + f, R.right - f, R.top + f + ACaptionHeight};
  // The caption is always in the inactive-caption colour, its text in the caption-text colour.
  FillSolid(DC, caption, GetSysColor(COLOR_INACTIVECAPTION));
  // The text ends where the caption's buttons begin: the close button's square, and the mark
  // left of it; with the mark on the caption it also starts 2 pixels further right.
  TRect text = caption;
  text.left += 2;
  if (ABar->CanClose()) text.right -= GetSmallCaptionHeight(M);
  if (const TRect mark = ABar->GetMarkRect(); mark.right > mark.left) {
    text.left += 2;
    text.right = std::min(text.right, mark.left);
  }
  if (text.right <= text.left) return;
  DrawItemText(DC, ABar->Bar() ? ABar->Bar()->Caption() : String(), text, DT_LEFT | DT_NOPREFIX,
               TColor(GetSysColor(COLOR_CAPTIONTEXT)), false);
}

void TdxBarItemControlFlatPainter::DrawMenuExpandButton(TCustomdxBarControl* ABar, HDC DC, const TRect& R,
                                                        int AState) const {
  TdxBarManager* M = ABar->BarManager();
  if (AState != 0) {
    FillWith(DC, R, AState == 2 ? GetDownHotBrush(M) : GetSelectedBrush(M));
    DrawSelectionFrame(DC, R);
  }
  DrawMenuExpandGlyph(DC, R, AState != 0);
}

int TdxBarItemControlFlatPainter::GetMenuExpandRowHeight(int AItemTextHeight) const {
  return ExpandRowHeightFrom(this, AItemTextHeight - 6 - 1);
}

void TdxBarItemControlFlatPainter::DrawCloseButton(TdxBarControl* ABar, HDC DC, const TRect& R, int AState) const {
  // Normal: the cross on the caption's colour; hot and pressed: the item highlight with its
  // frame and the cross in the button text.
  TdxBarManager* M = ABar->BarManager();
  if (AState != 0) {
    FillWith(DC, R, AState == 2 ? GetDownHotBrush(M) : GetSelectedBrush(M));
    DrawSelectionFrame(DC, R);
  } else {
    FillWith(DC, R, GetSysColorBrush(COLOR_INACTIVECAPTION));
  }
  DrawFlatCloseCross(DC, R, AState == 0 ? GetSysColor(COLOR_CAPTIONTEXT) : GetSysColor(COLOR_BTNTEXT));
}

void TdxBarItemControlFlatPainter::DrawToolbarItem(TCustomdxBarControl* ABar, HDC DC, const TItemState& S) const {
  TdxBarManager* M = ABar->BarManager();
  HBRUSH fill = GetBarBrush(ABar);
  if (S.DroppedDown && (S.SubItem || S.ArrowWidth > 0)) {
    // The opened item shares one outline with its menu: the frame in the flat border colour,
    // the side that touches the menu left open in the flat face colour. A drop-down button's
    // outline takes in its arrow part (S.R is the button part then).
    const TRect whole{S.R.left, S.R.top, S.R.right + std::max(0, S.ArrowWidth), S.R.bottom};
    FillWith(DC, whole, M->FlatFaceBrush());
    FrameWith(DC, whole, M->FlatBorderBrush());
    // The menu opens below a horizontal bar's item and beside a vertical bar's, unless it had
    // to go above or to the other side.
    int side = OpenedJointSide(ABar, whole);
    if (side < 0) side = IsVerticalBar(ABar) ? 2 : 0;
    const TRect joints[] = {{whole.left + 1, whole.bottom - 1, whole.right - 1, whole.bottom},
                            {whole.left + 1, whole.top, whole.right - 1, whole.top + 1},
                            {whole.right - 1, whole.top + 1, whole.right, whole.bottom - 1},
                            {whole.left, whole.top + 1, whole.left + 1, whole.bottom - 1}};
    FillWith(DC, joints[side], M->FlatFaceBrush());
  } else {
    if (S.Selected && S.Enabled && (S.Pressed || S.Down)) fill = GetDownHotBrush(M);
    else if (S.Selected && S.Enabled) fill = GetSelectedBrush(M);
    else if (S.Down) fill = GetDownBrush(M);
    else fill = nullptr;
    // An idle item shows the bar's background (its bitmap or colour included).
    if (fill) FillWith(DC, S.R, fill);
    else DrawBarBackground(ABar, DC, S.R);
    if ((S.Selected && S.Enabled) || S.Down) DrawSelectionFrame(DC, S.R);
  }
  const bool whiteFace = ColorToRGB(clBtnFace) == RGB(255, 255, 255);
  // A sub-item's caption turns to the highlight text only on a white button face while hot
  // with its menu closed; a button's also while it is pressed, or checked and hot (its fill
  // is then the pressed colour), unless its menu is open.
  bool highlighted = S.Selected && !S.DroppedDown && whiteFace;
  if (!S.SubItem && !S.DroppedDown)
    highlighted = highlighted || S.Pressed || (S.Down && S.Selected) || (whiteFace && S.Down);
  // A disabled caption is in gray text: the flat look keeps the caption's colour, so it is never
  // embossed on a bar.
  TColor text = !S.Enabled ? clGrayText : highlighted ? clHighlightText : clBtnText;
  // The image with both flat options: a silhouette when disabled, lifted while hot, lightened
  // while idle; the caption takes the rest of the button.
  const TRect t = S.ShowsImage ? DrawToolbarImage(DC, S, true, GetDisabledImageColor(M), true) : S.R;
  if (S.ShowsCaption) DrawToolbarText(DC, S, t, text);
}

void TdxBarItemControlFlatPainter::DrawToolbarSeparator(TCustomdxBarControl* ABar, HDC DC, const TRect& R,
                                                        bool AVertical) const {
  DrawBarBackground(ABar, DC, R);
  const int offset = (GetToolbarSeparatorSize() - 1) / 2;
  if (AVertical) FillWith(DC, TRect{R.left + 2, R.top + offset, R.right - 2, R.top + offset + 1}, GetSysColorBrush(COLOR_BTNSHADOW));
  else FillWith(DC, TRect{R.left + offset, R.top + 2, R.left + offset + 1, R.bottom - 2}, GetSysColorBrush(COLOR_BTNSHADOW));
}

void TdxBarItemControlFlatPainter::DrawMenuBackground(TCustomdxBarControl* ABar, HDC DC, const TRect& R,
                                                      int AItemHeight) const {
  TdxBarManager* M = ABar->BarManager();
  if (BackgroundBitmapOf(ABar)) {
    TdxBarItemControlPainter::DrawMenuBackground(ABar, DC, R, AItemHeight);
    return;
  }
  FillWith(DC, R, GetMenuBrush(M));
  // The image column is the light band at the left.
  FillWith(DC, TRect{R.left, R.top, R.left + AItemHeight, R.bottom}, M->FlatFaceBrush());
}

void TdxBarItemControlFlatPainter::DrawMenuBorder(TCustomdxBarControl* ABar, HDC DC, const TRect& R) const {
  TdxBarManager* M = ABar->BarManager();
  FrameWith(DC, R, M->FlatBorderBrush());
  // The detach caption of a detachable menu has window-coloured lines beside and below it.
  if (auto* menu = dynamic_cast<TdxBarSubMenuControl*>(ABar); menu && menu->IsDetachable()) {
    const TRect d = menu->GetDetachBarRect();
    HBRUSH window = GetSysColorBrush(COLOR_WINDOW);
    FillWith(DC, TRect{d.left - 1, d.top, d.left, d.bottom + 1}, window);
    FillWith(DC, TRect{d.right, d.top, d.right + 1, d.bottom + 1}, window);
    FillWith(DC, TRect{d.left, d.bottom, d.right, d.bottom + 1}, window);
  }
  DrawMenuJoint(ABar, DC, R);
}

void TdxBarItemControlFlatPainter::FillOpenedJoint(TCustomdxBarControl* ABar, HDC DC, const TRect& AJoint,
                                                   TCustomdxBarControl*, const TRect&) const {
  FillWith(DC, AJoint, ABar->BarManager()->FlatFaceBrush());
}

void TdxBarItemControlFlatPainter::FillMenuColumn(TCustomdxBarControl* ABar, HDC DC, const TRect& APart,
                                                  const TRect&) const {
  FillWith(DC, APart, ABar->BarManager()->FlatFaceBrush());
}

HBRUSH TdxBarItemControlFlatPainter::GetSeparatorBrush(TdxBarManager*) const { return GetSysColorBrush(COLOR_BTNSHADOW); }

void TdxBarItemControlFlatPainter::DrawMenuJoint(TCustomdxBarControl* ABar, HDC DC, const TRect& R) const {
  // The joint with the opened item of a bar above: its edge stays open.
  TCustomdxBarControl* parent = ABar->ParentBar();
  if (!parent || parent->IsMenuLike() || !parent->HandleAllocated() || !ABar->HandleAllocated()) return;
  TdxBarItemControl* opener = parent->SelectedControl();
  TRect item;
  if (!opener || !parent->GetItemRect(opener, item)) return;
  const TPoint a = parent->ClientToScreen(TPoint{item.left, item.top});
  const TPoint b = parent->ClientToScreen(TPoint{item.right, item.bottom});
  const TPoint origin = ABar->ClientToScreen(TPoint{0, 0});
  RECT window;
  GetWindowRect(ABar->Handle(), &window);
  const int dx = origin.x - window.left, dy = origin.y - window.top;
  if (b.y == window.top || a.y == window.bottom) {
    // Below or above the item: the top or the bottom line.
    const int l = std::max(a.x + 1, int(window.left)) - window.left, r = std::min(b.x - 1, int(window.right)) - window.left;
    const int y = b.y == window.top ? R.top : R.bottom - 1;
    if (r > l) FillOpenedJoint(ABar, DC, TRect{l - dx + R.left + dx, y, r - dx + R.left + dx, y + 1}, parent, item);
  } else if (b.x == window.left || a.x == window.right) {
    // Right or left of the item: the left or the right line.
    const int t = std::max(a.y + 1, int(window.top)) - window.top, bt = std::min(b.y - 1, int(window.bottom)) - window.top;
    const int x = b.x == window.left ? R.left : R.right - 1;
    if (bt > t) FillOpenedJoint(ABar, DC, TRect{x, t - dy + R.top + dy, x + 1, bt - dy + R.top + dy}, parent, item);
  }
}

void TdxBarItemControlFlatPainter::DrawCheckMark(HDC DC, const TRect& R, bool AEnabled, TColor) const {
  // Twice the scale in strokes of the check shape, one pixel apart: black, or white on a white
  // button face; the button shadow when disabled.
  const bool whiteFace = ColorToRGB(clBtnFace) == RGB(255, 255, 255);
  const COLORREF color = !AEnabled ? ColorToRGB(clBtnShadow) : whiteFace ? RGB(255, 255, 255) : RGB(0, 0, 0);
  const int s = CheckMarkScale(SelectedFontPointSize(DC));
  const TPoint at = CheckMarkOrigin(R, s);
  DrawCheckShape(DC, at.x, at.y, s, 2 * s, color);
}

void TdxBarItemControlFlatPainter::DrawMenuItem(TCustomdxBarControl* ABar, HDC DC, const TItemState& S) const {
  TdxBarManager* M = ABar->BarManager();
  const int h = S.Column > 0 ? S.Column : S.R.bottom - S.R.top;
  const TRect column{S.R.left, S.R.top, S.R.left + h, S.R.bottom};
  const bool selected = S.Selected;
  // A rarely used item keeps the light band of the image column; the rest lies on the rarely
  // used items' colour instead of the menu's.
  TGdiObject<HBRUSH> rare(S.RarelyUsed ? CreateSolidBrush(RareItemsColor()) : nullptr);
  const HBRUSH rest = S.RarelyUsed ? HBRUSH(rare) : GetMenuBrush(M);
  // The menu's background bitmap shows through the idle parts of an entry that is not rarely
  // used.
  TBitmap* bitmap = S.RarelyUsed ? nullptr : BackgroundBitmapOf(ABar);
  auto fillRest = [&](const TRect& R) {
    if (bitmap) FillRectOrTile(DC, R, R, bitmap, clNone, nullptr);
    else FillWith(DC, R, rest);
  };
  if (selected) {
    DrawSelectionFrame(DC, S.R);
  } else {
    // The ring of the image column and the ring of the rest meet edge to edge, so the light
    // band keeps its width on the item's first and last rows.
    TSaveDC ring(DC);
    ExcludeClipRect(DC, column.left + 1, column.top + 1, column.right - 1, column.bottom - 1);
    FillMenuColumn(ABar, DC, column, column);
    const TRect after{column.right, S.R.top, S.R.right, S.R.bottom};
    if (bitmap) {
      ExcludeClipRect(DC, after.left + 1, after.top + 1, after.right - 1, after.bottom - 1);
      fillRest(after);
    } else {
      FrameWith(DC, after, rest);
    }
  }
  const TRect inner = Inflated(S.R, 1);
  TRect imageArea{inner.left, inner.top, column.right - 1, inner.bottom};
  if (selected) FillWith(DC, imageArea, GetSelectedBrush(M));
  else FillMenuColumn(ABar, DC, imageArea, column);
  if (S.Down) {
    // A checked item: the selection frame on the image area's edge, the down colours inside
    // it, and the item's image when it has one, else the check mark.
    FillWith(DC, Inflated(imageArea, 1), selected ? GetDownHotBrush(M) : GetDownBrush(M));
    DrawSelectionFrame(DC, imageArea);
    if (S.Glyph && !S.Glyph->Empty()) DrawMenuItemGlyph(DC, Inflated(imageArea, 1), S, false, clNone, false, true);
    else DrawCheckMark(DC, imageArea, S.Enabled, clBtnText);
  } else {
    // The image inside the area's ring: a lifted image keeps clear of the ring.
    DrawMenuItemGlyph(DC, Inflated(imageArea, 1), S, false, clNone, false, true);
  }
  const TRect strip{imageArea.right, inner.top, imageArea.right + 2, inner.bottom};
  if (selected) FillWith(DC, strip, GetSelectedBrush(M));
  else if (StripFollowsColumn()) FillMenuColumn(ABar, DC, strip, column);
  else fillRest(strip);
  if (selected) FillWith(DC, TRect{strip.right, inner.top, inner.right, inner.bottom}, GetSelectedBrush(M));
  else fillRest(TRect{strip.right, inner.top, inner.right, inner.bottom});
  // The caption keeps the button-text colour unless the button face is white; a disabled one is
  // in gray text while kept or selected, else (on a white face) embossed.
  const bool whiteFace = ColorToRGB(clBtnFace) == RGB(255, 255, 255);
  const TColor text = !S.Enabled ? clGrayText : (selected && whiteFace) ? clHighlightText : clBtnText;
  const bool embossed = !S.Enabled && whiteFace && !selected;
  TRect t{strip.right + 8, inner.top, inner.right - h, inner.bottom};
  auto caption = [&](const String& AText, UINT AFormat, bool AShowAccel) {
    if (embossed)
      DrawItemText(DC, AText, TRect{t.left + 1, t.top + 1, t.right + 1, t.bottom + 1}, AFormat, clBtnHighlight,
                   AShowAccel);
    DrawItemText(DC, AText, t, AFormat, embossed ? clBtnShadow : text, AShowAccel);
  };
  caption(S.Caption, DT_LEFT, S.ShowAccel);
  if (!S.ShortCutText.empty()) caption(S.ShortCutText, DT_RIGHT | DT_NOPREFIX, false);
  if (S.SubItem) DrawMenuArrow(DC, inner, GetSubItemArrowSize(false), ColorToRGB(text));
}

void TdxBarItemControlFlatPainter::DrawSunkenFrame(HDC DC, TRect& R) const {
  if (R.right - R.left < 2 || R.bottom - R.top < 2) return;
  FrameWith(DC, R, GetSysColorBrush(COLOR_BTNSHADOW));
  R = Inflated(R, 1);
}

void TdxBarItemControlFlatPainter::DrawDropDownPart(TCustomdxBarControl* ABar, HDC DC, const TItemState& S) const {
  if (S.ArrowWidth <= 0) return;
  TdxBarManager* M = ABar->BarManager();
  const bool whiteFace = ColorToRGB(clBtnFace) == RGB(255, 255, 255);
  if (!S.InMenu) {
    // On a bar the part starts over the button's last column: one frame for both while hot,
    // the part's own fill in the selected colours (the opened item's face while its menu is
    // open), the arrow pointing down.
    TRect part = DropDownPartRect(S);
    part.left -= 1;
    const bool hot = S.Selected && S.Enabled;
    const TRect inner = Inflated(part, 1);
    // While its menu is open the opened outline of the whole button shows the state.
    if (!S.DroppedDown) {
      // An idle part shows the bar's background, frame ring included.
      if (hot) {
        DrawSelectionFrame(DC, part);
        FillWith(DC, inner, S.Pressed ? GetDownHotBrush(M) : GetSelectedBrush(M));
      } else {
        DrawBarBackground(ABar, DC, part);
      }
    }
    DrawDropArrow(DC, inner, true, true, hot && !S.DroppedDown && whiteFace, S.Enabled && S.ArrowEnabled);
    return;
  }
  const TRect part = DropDownPartRect(S);
  // A box of its own at the row's right end: the selection frame on a selected row, a shadow
  // frame otherwise; inside, the open part in the face colour of an opened item, a pressed one
  // in the pressed colour and a selected one in the selected colour.
  if (S.Selected) DrawSelectionFrame(DC, part);
  else FrameWith(DC, part, GetSysColorBrush(COLOR_BTNSHADOW));
  const TRect inner = Inflated(part, 1);
  HBRUSH fill = GetMenuBrush(M);
  if (S.DroppedDown) fill = M->FlatFaceBrush();
  else if (S.Selected && S.Pressed) fill = GetDownHotBrush(M);
  else if (S.Selected) fill = GetSelectedBrush(M);
  // A rarely used item's part is solid in the item's button brush, the flat face.
  if (!S.Selected && !S.DroppedDown && S.RarelyUsed) FillWith(DC, inner, M->FlatFaceBrush());
  else FillWith(DC, inner, fill);
  // The arrow is flat: no relief when disabled; it turns to the highlight text colour only on
  // a white button face, as the captions do.
  const TColor colour = !(S.Enabled && S.ArrowEnabled) ? clBtnShadow
                        : ((S.Selected || S.DroppedDown) && whiteFace) ? clHighlightText
                                                                      : clBtnText;
  DrawMenuArrow(DC, inner, GetSubItemArrowSize(false), ColorToRGB(colour));
}

void TdxBarItemControlFlatPainter::DrawMenuSeparator(TCustomdxBarControl* ABar, HDC DC, const TRect& R,
                                                     int AItemHeight) const {
  TdxBarManager* M = ABar->BarManager();
  // Above a rarely used item the part right of the image column lies on the rare colour.
  auto* menu = dynamic_cast<TdxBarSubMenuControl*>(ABar);
  TdxBarItemControl* below = menu ? menu->ItemControlAt(TPoint{R.left, R.bottom}) : nullptr;
  const bool rare = below && below->Link() && menu->IsRarelyUsed(below->Link());
  const TRect column{R.left, R.top, R.left + AItemHeight, R.bottom};
  FillMenuColumn(ABar, DC, column, column);
  if (rare) FillSolid(DC, TRect{R.left + AItemHeight, R.top, R.right, R.bottom}, RareItemsColor());
  else FillWith(DC, TRect{R.left + AItemHeight, R.top, R.right, R.bottom}, GetMenuBrush(M));
  const int y = (R.top + R.bottom) / 2;
  FillWith(DC, TRect{R.left + AItemHeight + GetMenuSeparatorIndent(M), y, R.right + 1, y + 1}, GetSeparatorBrush(M));
}

// ---- Visual styles -----------------------------------------------------------------------------------

namespace {

HBRUSH XPToolbarBrush(TdxBarManager* M) {
  return M->ThemedToolbarBrush() ? M->ThemedToolbarBrush() : GetSysColorBrush(COLOR_BTNFACE);
}

// The true size of a theme part, read with a screen DC; false without the theme or the part.
bool XPPartSize(TdxThemedObjectKind AKind, int APart, int AState, SIZE& ASize) {
  HTHEME theme = OpenCachedTheme(AKind);
  if (!theme) return false;
  HDC dc = GetDC(nullptr);
  SIZE s{0, 0};
  const bool ok = GetThemePartSize(theme, dc, APart, AState, TS_TRUE, s) == S_OK;
  ReleaseDC(nullptr, dc);
  if (ok) ASize = s;
  return ok;
}

// The content margins of a theme part, measured on a 100 x 100 rectangle.
bool XPPartMargins(TdxThemedObjectKind AKind, int APart, int AState, TRect& AMargins) {
  HTHEME theme = OpenCachedTheme(AKind);
  if (!theme) return false;
  HDC dc = GetDC(nullptr);
  const RECT bound{0, 0, 100, 100};
  RECT content = bound;
  const bool ok = GetThemeBackgroundContentRect(theme, dc, APart, AState, bound, content) == S_OK;
  ReleaseDC(nullptr, dc);
  if (ok) AMargins = TRect{int(content.left), int(content.top), int(100 - content.right), int(100 - content.bottom)};
  return ok;
}

}  // namespace

int TdxBarItemControlXPPainter::GetGripSize(TdxBarManager* ABarManager) const {
  SIZE s{0, 0};
  if (!XPPartSize(tokRebar, UxTheme::RP_GRIPPER, 1, s)) return TdxBarItemControlFlatPainter::GetGripSize(ABarManager);
  return GetGripOffset(ABarManager) + int(s.cx) + 2;
}

int TdxBarItemControlXPPainter::GetArrowWidth(TdxBarManager* ABarManager) const {
  return TdxBarItemControlPainter::GetArrowWidth(ABarManager) + 3;
}

int TdxBarItemControlXPPainter::GetLargeArrowWidth(TdxBarManager* ABarManager) const {
  return TdxBarItemControlPainter::GetLargeArrowWidth(ABarManager) + 3;
}

int TdxBarItemControlXPPainter::GetButtonWidthPadding(TdxBarManager* ABarManager) const {
  TRect m;
  if (!XPPartMargins(tokToolBar, UxTheme::TP_SPLITBUTTON, UxTheme::TS_NORMAL, m))
    return TdxBarItemControlFlatPainter::GetButtonWidthPadding(ABarManager);
  return m.top + m.bottom;
}

int TdxBarItemControlXPPainter::GetButtonHeightPadding(TdxBarManager* ABarManager) const {
  TRect m;
  if (!XPPartMargins(tokToolBar, UxTheme::TP_SPLITBUTTON, UxTheme::TS_NORMAL, m))
    return TdxBarItemControlFlatPainter::GetButtonHeightPadding(ABarManager);
  return m.top + m.bottom;
}

TSize TdxBarItemControlXPPainter::GetSizeGripSize(TdxBarManager* ABarManager) const {
  SIZE s{0, 0};
  if (!XPPartSize(tokStatus, UxTheme::SP_GRIPPER, 0, s))
    return TdxBarItemControlFlatPainter::GetSizeGripSize(ABarManager);
  return TSize{int(s.cx), int(s.cy)};
}

TSize TdxBarItemControlXPPainter::GetCloseButtonSize(TdxBarManager* ABarManager) const {
  SIZE s{0, 0};
  if (!XPPartSize(tokWindow, UxTheme::WP_SMALLCLOSEBUTTON, UxTheme::CBS_NORMAL, s))
    return TdxBarItemControlFlatPainter::GetCloseButtonSize(ABarManager);
  return TSize{int(s.cx), int(s.cy)};
}

int TdxBarItemControlXPPainter::GetToolbarSeparatorSize() const {
  SIZE s{0, 0};
  if (!XPPartSize(tokToolBar, UxTheme::TP_SEPARATOR, 1, s))
    return TdxBarItemControlFlatPainter::GetToolbarSeparatorSize();
  return int(s.cx);
}

int TdxBarItemControlXPPainter::GetMenuSeparatorHeight() const {
  SIZE s{0, 0};
  if (!XPPartSize(tokToolBar, UxTheme::TP_SEPARATORVERT, 1, s))
    return TdxBarItemControlFlatPainter::GetMenuSeparatorHeight();
  return int(s.cy);
}

void TdxBarItemControlXPPainter::DrawDockBackground(TdxDockControl* ADockControl, HDC DC, const TRect& R) const {
  TdxBarManager* M = ADockControl->BarManager();
  const TRect site = ADockControl->ClientRect();
  TSaveDC saved(DC);
  IntersectClipRect(DC, R.left, R.top, R.right, R.bottom);
  // The "Rebar" background laid over the whole site.
  HTHEME theme = M ? OpenCachedTheme(tokRebar) : 0;
  const RECT whole = site;
  if (!theme || DrawThemeBackground(theme, DC, 0, 0, &whole, nullptr) != S_OK)
    FillWith(DC, site, M ? XPToolbarBrush(M) : GetSysColorBrush(COLOR_BTNFACE));
  // Rows of bars with borders are set apart: a button-highlight line on a row's leading edge,
  // a button-shadow line on its trailing edge, none on the site's own edge.
  const bool horizontal = ADockControl->IsHorizontal(), leftOrTop = ADockControl->IsLeftOrTop();
  const int extent = horizontal ? site.bottom : site.right;
  for (int i = 0; i < ADockControl->RowCount(); ++i) {
    TdxDockRow* row = ADockControl->Rows(i);
    bool bordered = row->ColCount() > 0;
    for (int j = 0; j < row->ColCount() && bordered; ++j) {
      TdxBarControl* control = row->Cols(j)->BarControl();
      TdxBar* bar = control ? control->Bar() : nullptr;
      bordered = bar && bar->BorderStyle() != bbsNone && !bar->IsStatusBar();
    }
    if (!bordered) continue;
    const TRect r = ADockControl->GetRowRect(i);
    const int lo = horizontal ? r.top : r.left, hi = horizontal ? r.bottom : r.right;
    if (hi <= lo) continue;
    auto line = [&](int AAt, int AColor) {
      FillWith(DC, horizontal ? TRect{r.left, AAt, r.right, AAt + 1} : TRect{AAt, r.top, AAt + 1, r.bottom},
               GetSysColorBrush(AColor));
    };
    if (!(leftOrTop && lo == 0)) line(lo, COLOR_BTNHIGHLIGHT);
    if (!(!leftOrTop && hi == extent)) line(hi - 1, COLOR_BTNSHADOW);
  }
}

HBRUSH TdxBarItemControlXPPainter::GetMenuBrush(TdxBarManager*) const { return GetSysColorBrush(COLOR_MENU); }

TColor TdxBarItemControlXPPainter::GetDisabledImageColor(TdxBarManager*) const {
  const COLORREF fill = ColorToRGB(ThemedToolbarColor()), shadow = GetSysColor(COLOR_BTNSHADOW);
  auto mix = [](int AFill, int AShadow) { return (70 * AFill + 30 * AShadow) / 100; };
  return TColor(RGB(mix(GetRValue(fill), GetRValue(shadow)), mix(GetGValue(fill), GetGValue(shadow)),
                    mix(GetBValue(fill), GetBValue(shadow))));
}

HBRUSH TdxBarItemControlXPPainter::GetBarBrush(TCustomdxBarControl* ABar) const {
  if (HBRUSH quick = QuickBrushOf(ABar)) return quick;
  return XPToolbarBrush(ABar->BarManager());
}

HBRUSH TdxBarItemControlXPPainter::GetSelectedBrush(TdxBarManager*) const { return GetSysColorBrush(COLOR_HIGHLIGHT); }

HBRUSH TdxBarItemControlXPPainter::GetDownBrush(TdxBarManager*) const {
  return BarCheckerBrush() ? BarCheckerBrush() : GetSysColorBrush(COLOR_BTNHIGHLIGHT);
}

HBRUSH TdxBarItemControlXPPainter::GetDownHotBrush(TdxBarManager*) const { return GetSysColorBrush(COLOR_BTNFACE); }

void TdxBarItemControlXPPainter::DrawBarBackground(TCustomdxBarControl* ABar, HDC DC, const TRect& R) const {
  if (DrawBarOwnBackground(ABar, DC, R)) return;
  // A floating bar shows the status bar's background part, laid over its whole window.
  if (dynamic_cast<TdxBarControl*>(ABar) && ABar->DockingStyle() == dsNone)
    if (HTHEME theme = OpenCachedTheme(tokStatus)) {
      const RECT client = ABar->ClientRect();
      TSaveDC saved(DC);
      IntersectClipRect(DC, R.left, R.top, R.right, R.bottom);
      if (DrawThemeBackground(theme, DC, 0, 0, &client, nullptr) == S_OK) return;
    }
  FillWith(DC, R, GetBarBrush(ABar));
}

void TdxBarItemControlXPPainter::DrawSizeGrip(TCustomdxBarControl* ABar, HDC DC, const TRect& R) const {
  HTHEME theme = OpenCachedTheme(tokStatus);
  if (!theme) {
    TdxBarItemControlFlatPainter::DrawSizeGrip(ABar, DC, R);
    return;
  }
  if (R.right <= R.left || R.bottom <= R.top) return;
  DrawBarBackground(ABar, DC, R);
  const RECT r = R;
  DrawThemeBackground(theme, DC, UxTheme::SP_GRIPPER, 0, &r, nullptr);
}

void TdxBarItemControlXPPainter::DrawDockedBarBorder(TdxBarControl* ABar, HDC DC, const TRect& R) const {
  TdxBar* bar = ABar->Bar();
  if (!bar || bar->BorderStyle() == bbsNone || !bar->CanMove()) return;
  HTHEME theme = OpenCachedTheme(tokRebar);
  if (!theme) {
    TdxBarItemControlFlatPainter::DrawDockedBarBorder(ABar, DC, R);
    return;
  }
  TdxBarManager* M = ABar->BarManager();
  const TRect inner = Inflated(R, 2);
  const int from = GetGripOffset(M), size = GetGripSize(M);
  const bool vertical = ABar->IsVertical();
  const RECT grip = vertical ? RECT{inner.left, inner.top + from, inner.right, inner.top + from + size}
                             : RECT{inner.left + from, inner.top, inner.left + from + size, inner.bottom};
  DrawThemeBackground(theme, DC, vertical ? UxTheme::RP_GRIPPERVERT : UxTheme::RP_GRIPPER, 1, &grip, nullptr);
}

void TdxBarItemControlXPPainter::DrawFloatingBarFrame(TdxBarControl* ABar, HDC DC, const TRect& R,
                                                      int ACaptionHeight) const {
  TdxBarItemControlFlatPainter::DrawFloatingBarFrame(ABar, DC, R, ACaptionHeight);
  // The caption in the active colours while the owner form is active.
  TdxBarManager* M = ABar->BarManager();
  const bool active = M->OwnerActive();
  const int f = GetFloatingFrameWidth(M);
  const TRect caption{R.left + f, R.top + f, R.right - f, R.top + f + ACaptionHeight};
  FillWith(DC, caption, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  // The text bounds as the flat look has them: clear of the close button and the mark.
  TRect text = caption;
  text.left += 2;
  if (ABar->CanClose()) text.right = std::min(text.right, ABar->GetCloseButtonRect().left);
  if (const TRect mark = ABar->GetMarkRect(); mark.right > mark.left) {
    text.left += 2;
    text.right = std::min(text.right, mark.left);
  }
  if (text.right <= text.left) return;
  DrawItemText(DC, ABar->Bar() ? ABar->Bar()->Caption() : String(), text, DT_LEFT | DT_NOPREFIX,
               TColor(GetSysColor(COLOR_CAPTIONTEXT)), false);
}

void TdxBarItemControlXPPainter::DrawCloseButton(TdxBarControl* ABar, HDC DC, const TRect& R, int AState) const {
  HTHEME theme = OpenCachedTheme(tokWindow);
  const RECT r = R;
  const int state = AState == 2 ? UxTheme::CBS_PUSHED : AState == 1 ? UxTheme::CBS_HOT : UxTheme::CBS_NORMAL;
  if (!theme || DrawThemeBackground(theme, DC, UxTheme::WP_SMALLCLOSEBUTTON, state, &r, nullptr) != S_OK)
    TdxBarItemControlFlatPainter::DrawCloseButton(ABar, DC, R, AState);
}

namespace {

// A caption over the bar: highlight text when highlighted; a disabled one in gray text when
// highlighted, else embossed.
void DrawXPCaption(HDC DC, const TdxBarItemControlPainter::TItemState& S, const TRect& R, bool AHighlighted,
                   bool AMenu) {
  auto draw = [&](const TRect& ATextRect, TColor AColor) {
    if (AMenu) TdxBarItemControlPainter::DrawItemText(DC, S.Caption, ATextRect, DT_LEFT, AColor, S.ShowAccel);
    else TdxBarItemControlPainter::DrawToolbarText(DC, S, ATextRect, AColor);
  };
  if (S.Enabled) {
    draw(R, AHighlighted ? clHighlightText : clBtnText);
  } else if (AHighlighted) {
    draw(R, clGrayText);
  } else {
    TRect relief = R;
    OffsetRect(reinterpret_cast<RECT*>(&relief), 1, 1);
    draw(relief, clBtnHighlight);
    draw(R, clBtnShadow);
  }
}

}  // namespace

void TdxBarItemControlXPPainter::DrawToolbarItem(TCustomdxBarControl* ABar, HDC DC, const TItemState& S) const {
  DrawBarBackground(ABar, DC, S.R);
  // A sub-item of the main menu keeps its caption in place and shows the highlight colour.
  if (S.SubItem && S.MainMenu) {
    const bool lit = S.Selected || S.Pressed || S.DroppedDown;
    if (lit) FillWith(DC, S.R, GetSysColorBrush(COLOR_HIGHLIGHT));
    DrawXPCaption(DC, S, S.R, lit && S.Selected, false);
    return;
  }
  int state = UxTheme::TS_NORMAL;
  if (!S.Enabled) state = UxTheme::TS_DISABLED;
  else if (S.Pressed) state = UxTheme::TS_PRESSED;
  else if (S.Down || S.DroppedDown) state = UxTheme::TS_CHECKED;
  else if (S.Selected) state = UxTheme::TS_HOT;
  if (HTHEME theme = OpenCachedTheme(tokToolBar)) {
    RECT r = S.R;
    DrawThemeBackground(theme, DC, S.ArrowWidth > 0 ? UxTheme::TP_SPLITBUTTON : UxTheme::TP_BUTTON, state, &r, nullptr);
  }
  // The content moves one pixel right and down while pressed or down.
  TRect t = S.R;
  if (S.Enabled && (S.Pressed || S.Down || S.DroppedDown)) OffsetRect(reinterpret_cast<RECT*>(&t), 1, 1);
  // The image over what lies beneath, a disabled one faded towards the toolbar fill.
  if (S.ShowsImage) {
    TItemState moved = S;
    moved.R = t;
    t = DrawToolbarImage(DC, moved, true, GetDisabledImageColor(ABar->BarManager()));
  }
  if (S.ShowsCaption) DrawXPCaption(DC, S, t, false, false);
}

void TdxBarItemControlXPPainter::DrawToolbarSeparator(TCustomdxBarControl* ABar, HDC DC, const TRect& R,
                                                      bool AVertical) const {
  HTHEME theme = OpenCachedTheme(tokToolBar);
  if (!theme) {
    TdxBarItemControlFlatPainter::DrawToolbarSeparator(ABar, DC, R, AVertical);
    return;
  }
  DrawBarBackground(ABar, DC, R);
  // Items stacked (a vertical bar) are parted by the vertical separator part, items side by
  // side by the separator part.
  const RECT r = R;
  DrawThemeBackground(theme, DC, AVertical ? UxTheme::TP_SEPARATORVERT : UxTheme::TP_SEPARATOR, 1, &r, nullptr);
}

void TdxBarItemControlXPPainter::DrawDropDownPart(TCustomdxBarControl* ABar, HDC DC, const TItemState& S) const {
  if (S.ArrowWidth <= 0) return;
  HTHEME theme = OpenCachedTheme(tokToolBar);
  if (!theme) {
    TdxBarItemControlFlatPainter::DrawDropDownPart(ABar, DC, S);
    return;
  }
  const TRect part = DropDownPartRect(S);
  const bool enabled = S.Enabled && S.ArrowEnabled;
  int state = UxTheme::TS_NORMAL;
  if (!enabled) state = UxTheme::TS_DISABLED;
  else if (S.DroppedDown || S.Pressed) state = UxTheme::TS_PRESSED;
  else if (S.Selected) state = UxTheme::TS_HOT;
  RECT r = part;
  // The arrow moves one pixel right and down while the part is pressed.
  TRect arrow = part;
  if (state == UxTheme::TS_PRESSED) OffsetRect(reinterpret_cast<RECT*>(&arrow), 1, 1);
  if (!S.InMenu) {
    // On a bar: the themed split button's drop-down part by state, the arrow pointing down.
    FillWith(DC, part, XPToolbarBrush(ABar->BarManager()));
    if (state != UxTheme::TS_NORMAL) DrawThemeBackground(theme, DC, UxTheme::TP_SPLITBUTTONDROPDOWN, state, &r, nullptr);
    DrawDropArrow(DC, arrow, true, true, false, enabled);
    return;
  }
  // In a menu: the themed toolbar button by state, with the arrow pointing right over it.
  FillWith(DC, part, GetMenuBrush(ABar->BarManager()));
  DrawThemeBackground(theme, DC, UxTheme::TP_BUTTON, state, &r, nullptr);
  DrawMenuArrow(DC, arrow, GetSubItemArrowSize(false), ColorToRGB(enabled ? clBtnText : clGrayText));
}

void TdxBarItemControlXPPainter::DrawMenuBackground(TCustomdxBarControl* ABar, HDC DC, const TRect& R,
                                                    int AItemHeight) const {
  TdxBarItemControlPainter::DrawMenuBackground(ABar, DC, R, AItemHeight);
}

void TdxBarItemControlXPPainter::DrawMenuBorder(TCustomdxBarControl*, HDC DC, const TRect& R) const {
  FrameWith(DC, R, GetSysColorBrush(COLOR_BTNSHADOW));
}

void TdxBarItemControlXPPainter::DrawMenuItem(TCustomdxBarControl* ABar, HDC DC, const TItemState& S) const {
  DrawMenuButtonItem(ABar, DC, S);
}

void TdxBarItemControlXPPainter::DrawMenuButtonItem(TCustomdxBarControl* ABar, HDC DC, const TItemState& S) const {
  TdxBarManager* M = ABar->BarManager();
  const TdxBarMenuButtonParts parts = MenuButtonItemParts(S.R);
  const bool noImage = !S.Glyph || S.Glyph->Empty();
  // A selected entry without an image is filled with the selected brush, a rarely used one
  // with the bar brush; every other one shows the "ToolBar" button part by state in its image
  // column over the menu background.
  const bool stripSelected = S.Selected && noImage && !S.Down;
  const bool rare = !stripSelected && S.RarelyUsed && noImage && !S.Down;
  FillWith(DC, parts.ImageColumn, stripSelected ? GetSelectedBrush(M) : rare ? GetBarBrush(ABar) : GetMenuBrush(M));
  if (!stripSelected && !rare)
    if (HTHEME theme = OpenCachedTheme(tokToolBar)) {
      int state = UxTheme::TS_NORMAL;
      if (!S.Enabled) state = UxTheme::TS_DISABLED;
      else if (S.Pressed) state = UxTheme::TS_PRESSED;
      else if (S.Down) state = UxTheme::TS_CHECKED;
      else if (S.Selected) state = UxTheme::TS_HOT;
      const RECT r = Inflated(parts.ImageColumn, 2);
      DrawThemeBackground(theme, DC, UxTheme::TP_BUTTON, state, &r, nullptr);
    }
  if (S.Down) DrawCheckMark(DC, Inflated(parts.ImageColumn, 2), S.Enabled, clBtnText);
  else DrawMenuItemGlyph(DC, parts.ImageColumn, S, false, GetDisabledImageColor(ABar->BarManager()), true);
  FillMenuButtonItem(DC, parts, S.Selected, stripSelected, GetSelectedBrush(M), GetBarBrush(ABar), GetMenuBrush(M));
  const int h = S.R.bottom - S.R.top;
  TRect t = parts.Caption;
  DrawXPCaption(DC, S, t, S.Selected, true);
  t.right = std::max(t.left, S.R.right - (h + 5));
  if (!S.ShortCutText.empty()) {
    const TColor colour = !S.Enabled  ? (S.Selected ? clGrayText : clBtnShadow)
                          : S.Selected ? clHighlightText
                                       : clBtnText;
    DrawItemText(DC, S.ShortCutText, t, DT_RIGHT | DT_NOPREFIX, colour, false);
  }
  // A sub-item ends in the arrow of its menu.
  if (S.SubItem)
    DrawMenuArrow(DC, S.R, GetSubItemArrowSize(false),
                  ColorToRGB(!S.Enabled ? clGrayText : S.Selected ? clHighlightText : clBtnText));
}

void TdxBarItemControlXPPainter::DrawMenuSeparator(TCustomdxBarControl* ABar, HDC DC, const TRect& R, int) const {
  FillWith(DC, R, GetMenuBrush(ABar->BarManager()));
  const RECT r = R;
  if (HTHEME theme = OpenCachedTheme(tokToolBar))
    DrawThemeBackground(theme, DC, UxTheme::TP_SEPARATORVERT, 1, &r, nullptr);
}

void TdxBarItemControlXPPainter::DrawMdiButton(TdxBarControl* ABar, HDC DC, const TRect& R, int AKind, bool AEnabled,
                                               bool AHot, bool APressed) const {
  HTHEME theme = OpenCachedTheme(tokWindow);
  if (!theme) {
    TdxBarItemControlFlatPainter::DrawMdiButton(ABar, DC, R, AKind, AEnabled, AHot, APressed);
    return;
  }
  FillWith(DC, R, GetBarBrush(ABar));
  static const int parts[] = {UxTheme::WP_MDIMINBUTTON, UxTheme::WP_MDIRESTOREBUTTON, UxTheme::WP_MDICLOSEBUTTON};
  // Pressed counts only while the cursor is on the button.
  const int state = !AEnabled ? 4 : AHot && APressed ? 3 : AHot ? 2 : 1;
  const RECT r = R;
  DrawThemeBackground(theme, DC, parts[std::clamp(AKind, 0, 2)], state, &r, nullptr);
}

void TdxBarItemControlXPPainter::DrawSunkenFrame(HDC DC, TRect& R) const { DrawSunkenOuterFrame(DC, R); }
