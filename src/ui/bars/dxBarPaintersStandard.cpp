// The classic looks: the standard painter (3-D edges by state, the checkerboard of checked
// buttons, two grip bars, the system's close button, the 3-D check mark) and the enhanced
// painter (one grip bar, a full-length mark with the customize arrow).

#include <algorithm>

#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/SysColors.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarPainters.h"
#include "ui/bars/dxBarRoutines.h"

namespace {

void ClassicFill(HDC DC, const TRect& R, HBRUSH ABrush) {
  if (R.right <= R.left || R.bottom <= R.top) return;
  RECT r = R;
  FillRect(DC, &r, ABrush);
}

void ClassicEdge(HDC DC, const TRect& R, UINT AEdge, UINT AFlags = BF_RECT) {
  if (R.right <= R.left || R.bottom <= R.top) return;
  RECT r = R;
  DrawEdge(DC, &r, AEdge, AFlags);
}

void ClassicLine(HDC DC, int X1, int Y1, int X2, int Y2) {
  MoveToEx(DC, X1, Y1, nullptr);
  LineTo(DC, X2, Y2);
}

TRect ClassicShrunk(TRect R, int D) { return TRect{R.left + D, R.top + D, R.right - D, R.bottom - D}; }

}  // namespace

// ---- Standard -----------------------------------------------------------------------------------------

void TdxBarItemControlStandardPainter::DrawToolbarItem(TCustomdxBarControl* ABar, HDC DC, const TItemState& S) const {
  // The button brush: a checked button on the checkerboard, under the mouse on the button face.
  const bool down = S.Down || S.DroppedDown;
  if (S.Enabled && S.Down) {
    HBRUSH brush = S.Selected ? GetSysColorBrush(COLOR_BTNFACE) : BarCheckerBrush();
    ClassicFill(DC, S.R, brush ? brush : GetSysColorBrush(COLOR_BTNHIGHLIGHT));
  } else {
    DrawBarBackground(ABar, DC, S.R);
  }
  // The edge by state: down sunken; selected sunken while pressed, else raised.
  if (down) ClassicEdge(DC, S.R, BDR_SUNKENOUTER);
  else if (S.Selected && S.Enabled) ClassicEdge(DC, S.R, S.Pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER);
  // The content moves one pixel right and down while down and one more while pressed.
  const int shift = (down ? 1 : 0) + (S.Pressed && S.Selected && S.Enabled ? 1 : 0);
  TItemState moved = S;
  OffsetRect(reinterpret_cast<RECT*>(&moved.R), shift, shift);
  TRect t = S.ShowsImage ? DrawToolbarImage(DC, moved, false, GetDisabledImageColor(ABar->BarManager())) : moved.R;
  if (!S.ShowsCaption) return;
  // Captions keep the button text; a disabled one is embossed.
  if (!S.Enabled) {
    TRect relief = t;
    OffsetRect(reinterpret_cast<RECT*>(&relief), 1, 1);
    DrawToolbarText(DC, S, relief, clBtnHighlight);
  }
  DrawToolbarText(DC, S, t, S.Enabled ? clBtnText : clBtnShadow);
}

void TdxBarItemControlStandardPainter::DrawDockedBarBorder(TdxBarControl* ABar, HDC DC, const TRect& R) const {
  TdxBar* bar = ABar->Bar();
  if (bar && bar->BorderStyle() == bbsNone) return;
  ClassicEdge(DC, R, BDR_RAISEDINNER);
  if (!bar || !bar->CanMove()) return;
  // The grip bars: each 3 pixels thick along the bar, a raised edge with a highlight pixel at
  // its far corner and the button face inside.
  const TRect inner = ClassicShrunk(R, 2);
  const bool vertical = ABar->IsVertical();
  const int from = GetGripOffset(ABar->BarManager()), cut = GripBarShortening();
  for (int i = 0; i < GripBarCount(); ++i) {
    const int at = from + 3 * i;
    const TRect grip = vertical ? TRect{inner.left + cut, inner.top + at, inner.right - cut, inner.top + at + 3}
                                : TRect{inner.left + at, inner.top + cut, inner.left + at + 3, inner.bottom - cut};
    if (grip.right <= grip.left || grip.bottom <= grip.top) continue;
    ClassicFill(DC, ClassicShrunk(grip, 1), GetSysColorBrush(COLOR_BTNFACE));
    ClassicEdge(DC, grip, BDR_RAISEDINNER);
    const TRect corner = vertical ? TRect{grip.right - 1, grip.top, grip.right, grip.top + 1}
                                  : TRect{grip.left, grip.bottom - 1, grip.left + 1, grip.bottom};
    ClassicFill(DC, corner, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
  }
}

void TdxBarItemControlStandardPainter::DrawQuickControlFrame(TCustomdxBarControl* ABar, HDC DC, const TRect& R,
                                                             int AWidth, int AHeight) const {
  // A raised edge, then the quick-control brush down to the links.
  TdxBarItemControlPainter::DrawQuickControlFrame(ABar, DC, R, AWidth, AHeight);
  RECT r = R;
  DrawEdge(DC, &r, EDGE_RAISED, BF_RECT);
}

void TdxBarItemControlStandardPainter::DrawFloatingBarFrame(TdxBarControl* ABar, HDC DC, const TRect& R,
                                                            int ACaptionHeight) const {
  TdxBarItemControlPainter::DrawFloatingBarFrame(ABar, DC, R, ACaptionHeight);
  // Inside the raised edge two frames in button face down to the caption and the client area.
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  for (int i = 2; i < 4; ++i) {
    const TRect r = ClassicShrunk(R, i);
    if (r.right <= r.left || r.bottom <= r.top) break;
    RECT f = r;
    FrameRect(DC, &f, face);
  }
}

void TdxBarItemControlStandardPainter::DrawCloseButton(TdxBarControl* ABar, HDC DC, const TRect& R, int AState) const {
  if (R.right - R.left < 3 || R.bottom - R.top < 3) return;
  const bool active = ABar && ABar->BarManager() && ABar->BarManager()->OwnerActive();
  RECT f = R;
  FrameRect(DC, &f, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  RECT inside = ClassicShrunk(R, 1);
  DrawFrameControl(DC, &inside, DFC_CAPTION, DFCS_CAPTIONCLOSE | (AState == 2 ? DFCS_PUSHED : 0u));
}

void TdxBarItemControlStandardPainter::DrawMdiButton(TdxBarControl* ABar, HDC DC, const TRect& R, int AKind,
                                                     bool AEnabled, bool AHot, bool APressed) const {
  TdxBarManager* M = ABar ? ABar->BarManager() : nullptr;
  if (AKind != 2 || !M || !M->FlatCloseButton()) {
    TdxBarItemControlPainter::DrawMdiButton(ABar, DC, R, AKind, AEnabled, AHot, APressed);
    return;
  }
  // The flat close button: the system's flat cross one pixel inside, then the edge round it.
  const bool pushed = AEnabled && APressed && AHot;
  {
    TSaveDC saved(DC);
    IntersectClipRect(DC, R.left + 1, R.top + 1, R.right - 1, R.bottom - 1);
    RECT r = R;
    DrawFrameControl(DC, &r, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_FLAT | (AEnabled ? 0u : DFCS_INACTIVE));
  }
  ClassicEdge(DC, R, pushed ? BDR_SUNKENOUTER : BDR_RAISEDINNER);
}

void TdxBarItemControlStandardPainter::DrawCheckMark(HDC DC, const TRect& R, bool AEnabled, TColor) const {
  const int s = CheckMarkScale(SelectedFontPointSize(DC));
  const TPoint at = CheckMarkOrigin(R, s);
  const int x = at.x, y = at.y;
  if (!AEnabled) {
    // The shape in the shadow, with highlight lines along its lower edge.
    DrawCheckShape(DC, x, y, s, 2 * s, GetSysColor(COLOR_BTNSHADOW));
    TGdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT)));
    TSelectObject sel(DC, pen);
    for (int i = 0; i < s; ++i) {
      ClassicLine(DC, x + 3 * s + 1, y + 7 * s - 1 - i, x + 9 * s, y + s - i);
      ClassicLine(DC, x + 4 * s, y + 7 * s - i, x + 9 * s, y + 2 * s - i);
    }
    return;
  }
  // s copies in silver, 2s in black, s in white, each one pixel lower than the one before;
  // black and white change places on a black button face.
  const bool blackFace = ColorToRGB(clBtnFace) == RGB(0, 0, 0);
  const COLORREF dark = blackFace ? RGB(255, 255, 255) : RGB(0, 0, 0);
  const COLORREF light = blackFace ? RGB(0, 0, 0) : RGB(255, 255, 255);
  DrawCheckShape(DC, x, y, s, s, RGB(192, 192, 192));
  DrawCheckShape(DC, x, y + s, s, 2 * s, dark);
  DrawCheckShape(DC, x, y + 3 * s, s, s, light);
  // Two vertical strokes in the last colour close the shape's ends.
  TGdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, light));
  TSelectObject sel(DC, pen);
  ClassicLine(DC, x + s - 1, y + 2 * s + 1, x + s - 1, y + 6 * s - 1);
  ClassicLine(DC, x + 8 * s, y - s + 2, x + 8 * s, y + 3 * s);
}

// ---- Enhanced -----------------------------------------------------------------------------------------

TRect TdxBarItemControlEnhancedPainter::CalcMarkButtonBounds(const TRect& AInner, bool AVertical) const {
  if (AVertical) return TRect{AInner.left, AInner.bottom - 11, AInner.right, AInner.bottom};
  return TRect{AInner.right - 11, AInner.top, AInner.right, AInner.bottom};
}

void TdxBarItemControlEnhancedPainter::DrawMarkButton(TdxBarControl* ABar, HDC DC, const TRect& R, int AState,
                                                      bool AVertical, bool AHidesItems) const {
  DrawBarBackground(ABar, DC, R);
  if (AState == 1) ClassicEdge(DC, R, BDR_RAISEDINNER);
  else if (AState == 2) ClassicEdge(DC, R, BDR_SUNKENOUTER);
  const COLORREF colour = GetSysColor(COLOR_BTNTEXT);
  TGdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, colour));
  TSelectObject sel(DC, pen);
  // The customize arrow: 5 wide and 3 high pointing down at the bottom of a horizontal bar's
  // mark, 3 wide and 5 high pointing left on a vertical bar's.
  for (int i = 0; i < 3; ++i) {
    if (AVertical) ClassicLine(DC, R.left + 5 - i, R.top + 3 + i, R.left + 5 - i, R.top + 8 - i);
    else ClassicLine(DC, R.left + 3 + i, R.bottom - 7 + i, R.left + 8 - i, R.bottom - 7 + i);
  }
  if (!AHidesItems) return;
  // Two chevrons along the bar, each twice: its strokes and a copy one pixel further.
  for (int c = 0; c < 2; ++c)
    for (int d = 0; d < 2; ++d) {
      if (AVertical) {
        const int p = R.top + 2 + 4 * c + d, x = R.right - 8;
        ClassicLine(DC, x, p, x + 2, p + 2);
        ClassicLine(DC, x + 2, p + 2, x + 5, p - 1);
      } else {
        const int p = R.left + 2 + 4 * c + d, t = R.top + 4;
        ClassicLine(DC, p, t, p + 2, t + 2);
        ClassicLine(DC, p + 2, t + 2, p - 1, t + 5);
      }
    }
}

void TdxBarItemControlEnhancedPainter::DrawFloatingMarkButton(TdxBarControl* ABar, HDC DC, const TRect& R,
                                                              int AState) const {
  if (R.right - R.left < 11 || R.bottom - R.top < 9) return;
  // The face and edge over the whole button, the arrow as on a docked mark 11 pixels wide in
  // its middle.
  DrawMarkButton(ABar, DC, R, AState, false, false);
  const int left = R.left + (R.right - R.left - 11) / 2;
  DrawMarkButton(ABar, DC, TRect{left, R.top + 1, left + 11, R.bottom - 1}, 0, false, false);
}
