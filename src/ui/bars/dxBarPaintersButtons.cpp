// The painters' edit-like items with buttons: the ellipsis, push and spin buttons, the progress
// bar, the header band and the quick-customize menu's check column and selection.

#include <algorithm>

#include "platform/controls/ThemeParts.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarOffice11Colors.h"
#include "ui/bars/dxBarPainters.h"
#include "ui/foundation/dxThemeManager.h"
#include "ui/foundation/dxUxTheme.h"

namespace {

// The Office 2003 header band: the dark separator colour of the set.
constexpr int kOffice11HeaderColor = dxBarOffice11::SeparatorDark;

void ButtonsFill(HDC DC, const TRect& R, HBRUSH ABrush) {
  if (R.right <= R.left || R.bottom <= R.top) return;
  RECT r = R;
  FillRect(DC, &r, ABrush);
}

void ButtonsFillColor(HDC DC, const TRect& R, COLORREF AColor) {
  TGdiObject<HBRUSH> brush(CreateSolidBrush(AColor));
  ButtonsFill(DC, R, brush);
}

void ButtonsFrame(HDC DC, const TRect& R, HBRUSH ABrush) {
  RECT r = R;
  FrameRect(DC, &r, ABrush);
}

TRect ButtonsShrunk(const TRect& R, int D) { return TRect{R.left + D, R.top + D, R.right - D, R.bottom - D}; }

TRect ButtonsMoved(TRect R, int D) {
  R.left += D;
  R.right += D;
  R.top += D;
  R.bottom += D;
  return R;
}

bool WhiteButtonFace() { return ColorToRGB(clBtnFace) == RGB(255, 255, 255); }

// The three dots of an ellipsis button: squares of side width div 7, two sides apart, centred
// across and one side above the bottom.
void EllipsisDots(const TRect& R, TRect ADots[3]) {
  const int side = std::max(1, (R.right - R.left) / 7);
  const int left = R.left + (R.right - R.left - 5 * side) / 2, top = R.bottom - 2 * side;
  for (int i = 0; i < 3; ++i) ADots[i] = TRect{left + 2 * i * side, top, left + 2 * i * side + side, top + side};
}

// A filled triangle of height ASize (2 ASize - 1 wide) centred in R, its apex up or down.
void SpinTriangle(HDC DC, const TRect& R, bool AUp, COLORREF AColor) {
  const int w = R.right - R.left, h = R.bottom - R.top;
  const int size = std::max(1, std::min((w + 1) / 4, (h - 1) / 2));
  const int left = R.left + (w - (2 * size - 1)) / 2, top = R.top + (h - size) / 2;
  TGdiObject<HBRUSH> brush(CreateSolidBrush(AColor));
  for (int i = 0; i < size; ++i) {
    // Line i from the apex is 2 i + 1 wide.
    const int y = AUp ? top + i : top + size - 1 - i;
    const int from = left + size - 1 - i;
    RECT line{from, y, from + 2 * i + 1, y + 1};
    FillRect(DC, &line, brush);
  }
}

// The up half and the down half of a spin button.
TRect SpinHalf(const TRect& R, int AHalf) {
  const int middle = R.top + (R.bottom - R.top) / 2;
  return AHalf == 1 ? TRect{R.left, R.top, R.right, middle} : TRect{R.left, middle, R.right, R.bottom};
}

// The share of the bar a position fills: from the left, or from the bottom when vertical.
TRect ProgressShare(const TRect& R, int AMin, int AMax, int APosition, bool AVertical) {
  const int length = AVertical ? R.bottom - R.top : R.right - R.left;
  int filled = 0;
  if (AMax > AMin)
    filled = int((long long)length * (std::clamp(APosition, AMin, AMax) - (long long)AMin) / ((long long)AMax - AMin));
  return AVertical ? TRect{R.left, R.bottom - filled, R.right, R.bottom} : TRect{R.left, R.top, R.left + filled, R.bottom};
}

void DrawCaptionCentred(HDC DC, const String& ACaption, const TRect& R, TColor AColor) {
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, ColorToRGB(AColor));
  RECT r = R;
  DrawText(DC, ACaption, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace

// ---- The plain look --------------------------------------------------------------------------------------

void TdxBarItemControlPainter::DrawEtchedBlock(HDC DC, const TRect& R) const {
  ButtonsFill(DC, R, GetSysColorBrush(COLOR_BTNSHADOW));
}

void TdxBarItemControlPainter::DrawEllipsisButton(TCustomdxBarControl* ABar, HDC DC, const TRect& R, bool AEnabled,
                                                  int AState) const {
  DrawEditButtonFace(ABar, DC, R, AEnabled, AState);
  TRect dots[3];
  EllipsisDots(R, dots);
  const COLORREF colour = GetSysColor(AState != 0 && WhiteButtonFace() ? COLOR_BTNFACE : COLOR_BTNTEXT);
  for (const TRect& dot : dots)
    if (AEnabled) ButtonsFillColor(DC, dot, colour);
    else DrawEtchedBlock(DC, dot);
}

void TdxBarItemControlPainter::DrawPushButton(TCustomdxBarControl*, HDC DC, const TRect& R, const String& ACaption,
                                              bool AEnabled, int AState) const {
  const bool pressed = AState == 2;
  if (pressed) {
    RECT r = R;
    DrawFrameControl(DC, &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
  } else {
    // Outer line: dark right and bottom, button face left and top; inner line: shadow right and
    // bottom, highlight left and top.
    ButtonsFill(DC, ButtonsShrunk(R, 2), GetSysColorBrush(COLOR_BTNFACE));
    const struct {
      int Inset;
      int Light, Dark;
    } rings[] = {{0, COLOR_BTNFACE, COLOR_3DDKSHADOW}, {1, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW}};
    for (const auto& ring : rings) {
      const TRect r = ButtonsShrunk(R, ring.Inset);
      ButtonsFill(DC, TRect{r.left, r.top, r.right - 1, r.top + 1}, GetSysColorBrush(ring.Light));
      ButtonsFill(DC, TRect{r.left, r.top, r.left + 1, r.bottom - 1}, GetSysColorBrush(ring.Light));
      ButtonsFill(DC, TRect{r.right - 1, r.top, r.right, r.bottom}, GetSysColorBrush(ring.Dark));
      ButtonsFill(DC, TRect{r.left, r.bottom - 1, r.right, r.bottom}, GetSysColorBrush(ring.Dark));
    }
  }
  DrawCaptionCentred(DC, ACaption, pressed ? ButtonsMoved(R, 1) : R, AEnabled ? clBtnText : clBtnShadow);
}

void TdxBarItemControlPainter::DrawSpinArrows(TCustomdxBarControl*, HDC DC, const TRect& R, bool AEnabled, int,
                                              int APressedHalf) const {
  for (const int half : {1, 2}) {
    TRect r = SpinHalf(R, half);
    if (AEnabled && APressedHalf == half) r = ButtonsMoved(r, 1);
    if (AEnabled) {
      SpinTriangle(DC, r, half == 1, GetSysColor(COLOR_BTNTEXT));
    } else {
      // Embossed: a highlight copy one pixel right and down, the shadow over it.
      SpinTriangle(DC, ButtonsMoved(r, 1), half == 1, GetSysColor(COLOR_BTNHIGHLIGHT));
      SpinTriangle(DC, r, half == 1, GetSysColor(COLOR_BTNSHADOW));
    }
  }
}

void TdxBarItemControlPainter::DrawSpinSides(TCustomdxBarControl* ABar, HDC DC, TRect& R) const {
  DrawBarBackground(ABar, DC, TRect{R.left, R.top, R.left + 1, R.bottom});
  DrawBarBackground(ABar, DC, TRect{R.right - 1, R.top, R.right, R.bottom});
  R.left += 1;
  R.right -= 1;
}

void TdxBarItemControlPainter::DrawProgressBar(TCustomdxBarControl* ABar, HDC DC, const TRect& R, int AMin, int AMax,
                                               int APosition, bool ASolid, bool AVertical) const {
  DrawBarBackground(ABar, DC, R);
  const TRect share = ProgressShare(R, AMin, AMax, APosition, AVertical);
  const COLORREF colour = ColorToRGB(GetProgressColor(ABar->BarManager()));
  if (ASolid) {
    ButtonsFillColor(DC, share, colour);
    return;
  }
  // Blocks two thirds of the thickness long, 2-pixel gaps between them, from the bar's start.
  const int block = std::max(1, (AVertical ? R.right - R.left : R.bottom - R.top) * 2 / 3);
  if (AVertical)
    for (int y = R.bottom; y > share.top; y -= block + 2)
      ButtonsFillColor(DC, TRect{R.left, std::max(share.top, y - block), R.right, y}, colour);
  else
    for (int x = R.left; x < share.right; x += block + 2)
      ButtonsFillColor(DC, TRect{x, R.top, std::min(share.right, x + block), R.bottom}, colour);
}

HBRUSH TdxBarItemControlPainter::GetHeaderBrush(TdxBarManager*) const { return GetSysColorBrush(COLOR_BTNSHADOW); }

TColor TdxBarItemControlPainter::GetHeaderTextColor(bool ASelected) const {
  return ASelected ? clHighlightText : clBtnHighlight;
}

void TdxBarItemControlPainter::DrawHeaderItem(TCustomdxBarControl* ABar, HDC DC, const TRect& R,
                                              const String& ACaption, bool AEnabled, bool ASelected) const {
  ButtonsFill(DC, R, ASelected ? GetSysColorBrush(COLOR_HIGHLIGHT) : GetHeaderBrush(ABar->BarManager()));
  const TColor text = GetHeaderTextColor(ASelected);
  const int arrow = R.bottom - R.top;
  DrawItemText(DC, ACaption, TRect{R.left + 5, R.top, R.right - arrow, R.bottom}, DT_LEFT, text, true);
  // A drop arrow pointing down in a square at the right end.
  if (AEnabled) SpinTriangle(DC, TRect{R.right - arrow, R.top, R.right, R.bottom}, false, ColorToRGB(text));
}

void TdxBarItemControlPainter::DrawCustomizeCheckColumn(TCustomdxBarControl*, HDC, TRect& R, bool) const {
  R.right = R.left + (R.bottom - R.top);
}

// ---- Standard ------------------------------------------------------------------------------------------

void TdxBarItemControlStandardPainter::DrawEtchedBlock(HDC DC, const TRect& R) const {
  ButtonsFill(DC, ButtonsMoved(R, 1), GetSysColorBrush(COLOR_BTNHIGHLIGHT));
  ButtonsFill(DC, R, GetSysColorBrush(COLOR_BTNSHADOW));
}

void TdxBarItemControlStandardPainter::DrawEditButtonFace(TCustomdxBarControl* ABar, HDC DC, const TRect& R, bool,
                                                          int AState) const {
  if (AState != 0) {
    RECT r = R;
    DrawEdge(DC, &r, AState == 2 ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  } else {
    ButtonsFrame(DC, R, GetBarBrush(ABar));
  }
  ButtonsFill(DC, ButtonsShrunk(R, 1), GetBarBrush(ABar));
}

// ---- Flat ----------------------------------------------------------------------------------------------

void TdxBarItemControlFlatPainter::DrawEditButtonFace(TCustomdxBarControl* ABar, HDC DC, const TRect& R, bool,
                                                      int AState) const {
  TdxBarManager* M = ABar->BarManager();
  if (AState != 0) {
    DrawSelectionFrame(DC, R);
    ButtonsFill(DC, ButtonsShrunk(R, 1), AState == 2 ? GetDownHotBrush(M) : GetSelectedBrush(M));
  } else {
    ButtonsFrame(DC, R, GetBarBrush(ABar));
    ButtonsFill(DC, ButtonsShrunk(R, 1), GetBarBrush(ABar));
  }
}

void TdxBarItemControlFlatPainter::DrawPushButton(TCustomdxBarControl*, HDC DC, const TRect& R,
                                                  const String& ACaption, bool AEnabled, int AState) const {
  ButtonsFrame(DC, R, GetSysColorBrush(COLOR_BTNSHADOW));
  ButtonsFill(DC, ButtonsShrunk(R, 1), GetSysColorBrush(COLOR_BTNFACE));
  DrawCaptionCentred(DC, ACaption, AState == 2 ? ButtonsMoved(R, 1) : R, AEnabled ? clBtnText : clBtnShadow);
}

void TdxBarItemControlFlatPainter::DrawSpinArrows(TCustomdxBarControl*, HDC DC, const TRect& R, bool AEnabled,
                                                  int AHotHalf, int APressedHalf) const {
  for (const int half : {1, 2}) {
    TRect r = SpinHalf(R, half);
    if (AEnabled && APressedHalf == half) r = ButtonsMoved(r, 1);
    const int colour = !AEnabled ? COLOR_BTNSHADOW
                       : AHotHalf == half && WhiteButtonFace() ? COLOR_BTNFACE
                                                                : COLOR_BTNTEXT;
    SpinTriangle(DC, r, half == 1, GetSysColor(colour));
  }
}

TColor TdxBarItemControlFlatPainter::GetHeaderTextColor(bool ASelected) const {
  // The flat selected brush is light: the caption stays in button text there, as the menu
  // captions do, except on a white button face.
  return ASelected ? (WhiteButtonFace() ? clHighlightText : clBtnText) : clBtnHighlight;
}

void TdxBarItemControlFlatPainter::DrawHeaderItem(TCustomdxBarControl* ABar, HDC DC, const TRect& R,
                                                  const String& ACaption, bool AEnabled, bool ASelected) const {
  TdxBarManager* M = ABar->BarManager();
  if (ASelected) {
    DrawSelectionFrame(DC, R);
    ButtonsFill(DC, ButtonsShrunk(R, 1), GetSelectedBrush(M));
  } else {
    ButtonsFill(DC, R, GetHeaderBrush(M));
  }
  const TColor text = GetHeaderTextColor(ASelected);
  const int arrow = R.bottom - R.top;
  DrawItemText(DC, ACaption, TRect{R.left + 5, R.top, R.right - arrow, R.bottom}, DT_LEFT, text, true);
  if (AEnabled) SpinTriangle(DC, TRect{R.right - arrow, R.top, R.right, R.bottom}, false, ColorToRGB(text));
}

HBRUSH TdxBarItemControlFlatPainter::GetCustomizeColumnBrush(TdxBarManager* M) const { return M->FlatFaceBrush(); }

void TdxBarItemControlFlatPainter::DrawCustomizeCheckColumn(TCustomdxBarControl* ABar, HDC DC, TRect& R,
                                                            bool ASelected) const {
  const TRect column{R.left, R.top, R.left + (R.bottom - R.top), R.bottom};
  if (!ASelected) ButtonsFrame(DC, column, GetCustomizeColumnBrush(ABar->BarManager()));
  R = ButtonsShrunk(column, 1);
}

void TdxBarItemControlFlatPainter::DrawCustomizeSelection(TCustomdxBarControl* ABar, HDC DC, const TRect& R,
                                                          bool ASelected) const {
  if (!ASelected) return;
  DrawSelectionFrame(DC, R);
  const int column = R.left + (R.bottom - R.top);
  ButtonsFill(DC, TRect{column, R.top + 1, column + 2, R.bottom - 1}, GetSelectedBrush(ABar->BarManager()));
}

// ---- Office 2003 ---------------------------------------------------------------------------------------

void TdxBarItemControlOffice11Painter::DrawEditButtonFace(TCustomdxBarControl* ABar, HDC DC, const TRect& R,
                                                          bool AEnabled, int AState) const {
  if (AEnabled && AState != 0) {
    TdxBarItemControlFlatPainter::DrawEditButtonFace(ABar, DC, R, AEnabled, AState);
  } else if (!AEnabled) {
    TGdiObject<HBRUSH> frame(CreateSolidBrush(ColorToRGB(dxBarOffice11::Color(dxBarOffice11::DisabledTextColor))));
    ButtonsFrame(DC, R, frame);
    ButtonsFill(DC, ButtonsShrunk(R, 1), GetSysColorBrush(COLOR_BTNFACE));
  } else {
    ButtonsFrame(DC, R, GetBarBrush(ABar));
    ButtonsFill(DC, ButtonsShrunk(R, 1), dxBarOffice11::Brush(dxBarOffice11::FaceColor));
  }
}

void TdxBarItemControlOffice11Painter::DrawPushButton(TCustomdxBarControl* ABar, HDC DC, const TRect& R,
                                                      const String& ACaption, bool AEnabled, int AState) const {
  if (OpenCachedTheme(tokToolBar)) TdxBarItemControlXPPainter::Instance()->DrawPushButton(ABar, DC, R, ACaption, AEnabled, AState);
  else TdxBarItemControlFlatPainter::DrawPushButton(ABar, DC, R, ACaption, AEnabled, AState);
}

HBRUSH TdxBarItemControlOffice11Painter::GetHeaderBrush(TdxBarManager*) const {
  return dxBarOffice11::Brush(kOffice11HeaderColor);
}

HBRUSH TdxBarItemControlOffice11Painter::GetCustomizeColumnBrush(TdxBarManager*) const {
  return dxBarOffice11::Brush(dxBarOffice11::MenuColor);
}

// ---- Visual styles -------------------------------------------------------------------------------------

void TdxBarItemControlXPPainter::DrawEllipsisButton(TCustomdxBarControl* ABar, HDC DC, const TRect& R, bool AEnabled,
                                                    int AState) const {
  // The ring in the bar's background, the button part by state inside it, then the dots.
  DrawBarBackground(ABar, DC, R);
  HTHEME theme = OpenCachedTheme(tokToolBar);
  const int state = !AEnabled ? UxTheme::TS_DISABLED
                    : AState == 2 ? UxTheme::TS_PRESSED
                    : AState == 1 ? UxTheme::TS_HOT
                                  : UxTheme::TS_NORMAL;
  RECT inner = ButtonsShrunk(R, 1);
  if (theme) DrawThemeBackground(theme, DC, UxTheme::TP_BUTTON, state, inner, nullptr);
  TRect dots[3];
  EllipsisDots(R, dots);
  for (const TRect& dot : dots)
    if (AEnabled) ButtonsFill(DC, dot, GetSysColorBrush(COLOR_BTNTEXT));
    else DrawEtchedBlock(DC, dot);
}

void TdxBarItemControlXPPainter::DrawPushButton(TCustomdxBarControl*, HDC DC, const TRect& R, const String& ACaption,
                                                bool AEnabled, int AState) const {
  // On the window colour; the button part shows only while hot or pressed.
  ButtonsFill(DC, R, GetSysColorBrush(COLOR_WINDOW));
  if (AState != 0)
    if (HTHEME theme = OpenCachedTheme(tokToolBar)) {
      RECT r = R;
      DrawThemeBackground(theme, DC, UxTheme::TP_BUTTON, AState == 2 ? UxTheme::TS_PRESSED : UxTheme::TS_HOT, r,
                          nullptr);
    }
  DrawCaptionCentred(DC, ACaption, AState == 2 ? ButtonsMoved(R, 1) : R, AEnabled ? clBtnText : clGrayText);
}

void TdxBarItemControlXPPainter::DrawSpinArrows(TCustomdxBarControl* ABar, HDC DC, const TRect& R, bool AEnabled,
                                                int AHotHalf, int APressedHalf) const {
  DrawBarBackground(ABar, DC, R);
  HTHEME theme = OpenCachedTheme(tokSpin);
  if (!theme) return;
  for (const int half : {1, 2}) {
    const int state = !AEnabled                ? UxTheme::UPS_DISABLED
                      : APressedHalf == half   ? UxTheme::UPS_PRESSED
                      : AHotHalf == half       ? UxTheme::UPS_HOT
                                               : UxTheme::UPS_NORMAL;
    RECT r = SpinHalf(R, half);
    DrawThemeBackground(theme, DC, half == 1 ? UxTheme::SPNP_UP : UxTheme::SPNP_DOWN, state, r, nullptr);
  }
}

TColor TdxBarItemControlXPPainter::GetProgressColor(TdxBarManager* ABarManager) const {
  COLORREF colour = 0;
  if (HTHEME theme = OpenCachedTheme(tokProgress))
    if (GetThemeColor(theme, UxTheme::PP_CHUNK, 0, UxTheme::TMT_FILLCOLOR, colour) == S_OK) return TColor(colour);
  return TdxBarItemControlFlatPainter::GetProgressColor(ABarManager);
}

int TdxBarItemControlXPPainter::GetProgressMinHeight(TdxBarManager* ABarManager) const {
  HTHEME theme = OpenCachedTheme(tokProgress);
  SIZE chunk{0, 0};
  RECT bound{0, 0, 100, 100}, content{0, 0, 100, 100};
  if (!theme || GetThemePartSize(theme, nullptr, UxTheme::PP_CHUNK, 0, TS_TRUE, chunk) != S_OK ||
      GetThemeBackgroundContentRect(theme, nullptr, UxTheme::PP_BAR, 0, bound, content) != S_OK)
    return TdxBarItemControlFlatPainter::GetProgressMinHeight(ABarManager);
  return int(chunk.cy) + int(content.top - bound.top) + int(bound.bottom - content.bottom);
}

void TdxBarItemControlXPPainter::DrawProgressBar(TCustomdxBarControl* ABar, HDC DC, const TRect& R, int AMin,
                                                 int AMax, int APosition, bool ASolid, bool AVertical) const {
  HTHEME theme = OpenCachedTheme(tokProgress);
  if (!theme) {
    TdxBarItemControlFlatPainter::DrawProgressBar(ABar, DC, R, AMin, AMax, APosition, ASolid, AVertical);
    return;
  }
  const int bar = AVertical ? UxTheme::PP_BARVERT : UxTheme::PP_BAR;
  if (IsThemeBackgroundPartiallyTransparent(theme, bar, 0)) DrawBarBackground(ABar, DC, R);
  RECT bound = R, content = R;
  DrawThemeBackground(theme, DC, bar, 0, bound, nullptr);
  if (GetThemeBackgroundContentRect(theme, DC, bar, 0, bound, content) != S_OK) content = bound;
  const TRect share = ProgressShare(TRect{content.left, content.top, content.right, content.bottom}, AMin, AMax,
                                    APosition, AVertical);
  if (share.right <= share.left || share.bottom <= share.top) return;
  if (ASolid) {
    ButtonsFillColor(DC, share, ColorToRGB(GetProgressColor(ABar->BarManager())));
    return;
  }
  RECT chunk = share;
  DrawThemeBackground(theme, DC, AVertical ? UxTheme::PP_CHUNKVERT : UxTheme::PP_CHUNK, 0, chunk, nullptr);
}
