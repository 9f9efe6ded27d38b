// The "More Buttons" mark at the far end of a docked toolbar, per painter: its bounds, its
// face by state, the customize arrow and the chevrons of a bar that hides items.

#include <algorithm>

#include "platform/controls/ThemeParts.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/SysColors.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarPainters.h"
#include "ui/foundation/dxThemeManager.h"
#include "ui/foundation/dxUxTheme.h"

namespace {

void Fill(HDC DC, const TRect& R, HBRUSH ABrush) {
  RECT r = R;
  FillRect(DC, &r, ABrush);
}

void Line(HDC DC, int X1, int Y1, int X2, int Y2) {
  MoveToEx(DC, X1, Y1, nullptr);
  LineTo(DC, X2, Y2);
}

// One chevron pointing along the bar (right, or down on a vertical bar), 3 by 5 pixels, its
// strokes two pixels thick; AAt is its start along the bar, ACross its start across.
void DrawChevron(HDC DC, int AAt, int ACross, bool AVertical) {
  for (int d = 0; d < 2; ++d) {
    const int p = AAt + d;
    if (AVertical) {
      Line(DC, ACross, p, ACross + 2, p + 2);
      Line(DC, ACross + 2, p + 2, ACross + 5, p - 1);
    } else {
      Line(DC, p, ACross, p + 2, ACross + 2);
      Line(DC, p + 2, ACross + 2, p - 1, ACross + 5);
    }
  }
}

// The two chevrons of a mark that hides items, 4 pixels apart, in AColor.
void DrawChevrons(HDC DC, const TRect& R, bool AVertical, int ACrossInset, COLORREF AColor) {
  TGdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, AColor));
  TSelectObject sel(DC, pen);
  for (int i = 0; i < 2; ++i) {
    if (AVertical) DrawChevron(DC, R.top + 2 + 4 * i, R.right - 8, true);
    else DrawChevron(DC, R.left + 2 + 4 * i, R.top + ACrossInset, false);
  }
}

// The customize arrow: a solid triangle 5 wide and 3 high, pointing down at the bottom of a
// horizontal mark, pointing left at the left of a vertical one.
void DrawCustomizeArrow(HDC DC, const TRect& R, bool AVertical, COLORREF AColor) {
  TGdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, AColor));
  TSelectObject sel(DC, pen);
  for (int i = 0; i < 3; ++i) {
    if (AVertical) Line(DC, R.left + 5 - i, R.top + 3 + i, R.left + 5 - i, R.top + 8 - i);
    else Line(DC, R.left + 3 + i, R.bottom - 7 + i, R.left + 8 - i, R.bottom - 7 + i);
  }
}

}  // namespace

// ---- Base: the corner mark with embossed chevrons ----------------------------------------------------

TRect TdxBarItemControlPainter::CalcMarkButtonBounds(const TRect& AInner, bool AVertical) const {
  if (AVertical) return TRect{AInner.right - 9, AInner.bottom - 11, AInner.right, AInner.bottom};
  return TRect{AInner.right - 11, AInner.top, AInner.right, AInner.top + 9};
}

void TdxBarItemControlPainter::DrawMarkButton(TdxBarControl*, HDC DC, const TRect& R, int, bool AVertical,
                                              bool AHidesItems) const {
  if (!AHidesItems) return;
  // Highlight strokes with a shadow copy one pixel further: the chevrons look raised.
  TRect shadow = R;
  OffsetRect(reinterpret_cast<RECT*>(&shadow), 1, 1);
  DrawChevrons(DC, shadow, AVertical, 1, GetSysColor(COLOR_BTNSHADOW));
  DrawChevrons(DC, R, AVertical, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
}

// ---- Flat --------------------------------------------------------------------------------------------

TRect TdxBarItemControlFlatPainter::CalcMarkButtonBounds(const TRect& AInner, bool AVertical) const {
  if (AVertical) return TRect{AInner.left, AInner.bottom - 11, AInner.right, AInner.bottom};
  return TRect{AInner.right - 11, AInner.top, AInner.right, AInner.bottom};
}

void TdxBarItemControlFlatPainter::DrawMarkButton(TdxBarControl* ABar, HDC DC, const TRect& R, int AState,
                                                  bool AVertical, bool AHidesItems) const {
  TdxBarManager* M = ABar->BarManager();
  const bool whiteFace = ColorToRGB(clBtnFace) == RGB(255, 255, 255);
  if (AState == 2) {
    // The mark shares one outline with its open drop-down: the side that touches it stays open.
    Fill(DC, R, M->FlatFaceBrush());
    RECT r = R;
    FrameRect(DC, &r, M->FlatBorderBrush());
    Fill(DC,
         AVertical ? TRect{R.right - 1, R.top + 1, R.right, R.bottom - 1} : TRect{R.left + 1, R.bottom - 1, R.right - 1, R.bottom},
         M->FlatFaceBrush());
  } else if (AState == 1) {
    Fill(DC, R, GetSelectedBrush(M));
    DrawSelectionFrame(DC, R);
  } else {
    DrawBarBackground(ABar, DC, R);
  }
  const COLORREF glyph = GetSysColor(AState == 1 && whiteFace ? COLOR_BTNFACE : COLOR_BTNTEXT);
  if (AllowsQuickCustomizing()) DrawCustomizeArrow(DC, R, AVertical, glyph);
  if (AHidesItems) DrawChevrons(DC, R, AVertical, 4, glyph);
}

void TdxBarItemControlFlatPainter::DrawFloatingMarkButton(TdxBarControl* ABar, HDC DC, const TRect& R,
                                                          int AState) const {
  // A caption button: beside the close button its right column keeps the caption's colour;
  // the face by state (normal: the caption's colour, hot: the item highlight with its frame,
  // its drop-down open: the opened item's outline round the flat face), then the caption's
  // drop arrow, 7 by 4, centred.
  TdxBarManager* M = ABar->BarManager();
  HBRUSH caption = GetSysColorBrush(COLOR_INACTIVECAPTION);
  TRect face = R;
  if (ABar->CanClose()) {
    Fill(DC, TRect{R.right - 1, R.top, R.right, R.bottom}, caption);
    face.right -= 1;
  }
  if (AState == 2) {
    Fill(DC, face, M->FlatFaceBrush());
    RECT r = face;
    FrameRect(DC, &r, M->FlatBorderBrush());
  } else if (AState == 1) {
    Fill(DC, face, GetSelectedBrush(M));
    DrawSelectionFrame(DC, face);
  } else {
    Fill(DC, face, caption);
  }
  HBRUSH glyph = GetSysColorBrush(AState == 0 ? COLOR_CAPTIONTEXT : COLOR_BTNTEXT);
  const int x = face.left + (face.right - face.left - 7) / 2, y = face.top + (face.bottom - face.top - 4) / 2;
  for (int i = 0; i < 4; ++i) Fill(DC, TRect{x + i, y + i, x + 7 - i, y + i + 1}, glyph);
}

// ---- Visual styles -----------------------------------------------------------------------------------

void TdxBarItemControlXPPainter::DrawMarkButton(TdxBarControl* ABar, HDC DC, const TRect& R, int AState,
                                                bool AVertical, bool AHidesItems) const {
  DrawBarBackground(ABar, DC, R);
  TRect face = R;
  if (!(ABar->Bar() && ABar->Bar()->IsMainMenu())) {
    if (AVertical) face.left += 2, face.right -= 2;
    else face.top += 2, face.bottom -= 2;
  }
  const int state = AState == 2 ? UxTheme::TS_PRESSED : AState == 1 ? UxTheme::TS_HOT : UxTheme::TS_NORMAL;
  if (HTHEME theme = OpenCachedTheme(tokToolBar)) {
    RECT r = face;
    DrawThemeBackground(theme, DC, UxTheme::TP_BUTTON, state, &r, nullptr);
  } else if (AState != 0) {
    RECT r = face;
    DrawEdge(DC, &r, AState == 2 ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  }
  const COLORREF glyph = GetSysColor(COLOR_BTNTEXT);
  if (AllowsQuickCustomizing()) DrawCustomizeArrow(DC, R, AVertical, glyph);
  if (AHidesItems) DrawChevrons(DC, R, AVertical, 4, glyph);
}

void TdxBarItemControlXPPainter::DrawFloatingMarkButton(TdxBarControl* ABar, HDC DC, const TRect& R,
                                                        int AState) const {
  TdxBarManager* M = ABar->BarManager();
  if (AState == 0) {
    Fill(DC, R, GetSysColorBrush(M->OwnerActive() ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  } else {
    Fill(DC, R, AState == 2 ? GetDownHotBrush(M) : GetSelectedBrush(M));
    DrawSelectionFrame(DC, R);
  }
  const int x = R.left + (R.right - R.left - 7) / 2, y = R.top + (R.bottom - R.top - 4) / 2;
  HBRUSH glyph = GetSysColorBrush(COLOR_CAPTIONTEXT);
  for (int i = 0; i < 4; ++i) Fill(DC, TRect{x + i, y + i, x + 7 - i, y + i + 1}, glyph);
}

// ---- The caption buttons of a maximized MDI child ------------------------------------------------------

namespace {

// The glyph of a caption button in AColor, centred in R: a bar at the bottom (minimize), two
// overlapping windows (restore), a cross two pixels thick (close).
void DrawCaptionGlyph(HDC DC, const TRect& R, int AKind, COLORREF AColor) {
  TGdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, AColor));
  TSelectObject sel(DC, pen);
  const int size = std::max(6, std::min(R.right - R.left, R.bottom - R.top) - 6);
  const int x = R.left + (R.right - R.left - size) / 2, y = R.top + (R.bottom - R.top - size) / 2;
  auto frame = [&](int ALeft, int ATop, int ARight, int ABottom) {
    Line(DC, ALeft, ATop, ARight, ATop);
    Line(DC, ALeft, ATop + 1, ARight, ATop + 1);
    Line(DC, ALeft, ATop, ALeft, ABottom);
    Line(DC, ALeft, ABottom - 1, ARight, ABottom - 1);
    Line(DC, ARight - 1, ATop, ARight - 1, ABottom);
  };
  switch (AKind) {
    case 0:
      Line(DC, x + 1, y + size - 2, x + size - 2, y + size - 2);
      Line(DC, x + 1, y + size - 1, x + size - 2, y + size - 1);
      break;
    case 1: {
      const int d = size / 3;
      frame(x + d, y, x + size, y + size - d);
      frame(x, y + d, x + size - d, y + size);
      break;
    }
    default:
      for (int t = 0; t < 2; ++t) {
        Line(DC, x + t, y, x + size - 1 + t, y + size - 1);
        Line(DC, x + size - 2 + t, y, x - 1 + t, y + size - 1);
      }
      break;
  }
}

}  // namespace

void TdxBarItemControlPainter::DrawMdiButton(TdxBarControl*, HDC DC, const TRect& R, int AKind, bool AEnabled,
                                             bool AHot, bool APressed) const {
  static const UINT kinds[] = {DFCS_CAPTIONMIN, DFCS_CAPTIONRESTORE, DFCS_CAPTIONCLOSE};
  RECT r = R;
  UINT state = kinds[std::clamp(AKind, 0, 2)];
  if (!AEnabled) state |= DFCS_INACTIVE;
  else if (APressed && AHot) state |= DFCS_PUSHED;
  DrawFrameControl(DC, &r, DFC_CAPTION, state);
}

void TdxBarItemControlFlatPainter::DrawMdiButton(TdxBarControl* ABar, HDC DC, const TRect& R, int AKind,
                                                 bool AEnabled, bool AHot, bool APressed) const {
  TdxBarManager* M = ABar->BarManager();
  if (AEnabled && APressed && AHot) {
    Fill(DC, R, GetDownHotBrush(M));
    DrawSelectionFrame(DC, R);
  } else if (AEnabled && (AHot || APressed)) {
    Fill(DC, R, APressed ? GetDownBrush(M) : GetSelectedBrush(M));
    DrawSelectionFrame(DC, R);
  } else {
    DrawBarBackground(ABar, DC, R);
  }
  DrawCaptionGlyph(DC, R, AKind, GetSysColor(AEnabled ? COLOR_BTNTEXT : COLOR_BTNSHADOW));
}
