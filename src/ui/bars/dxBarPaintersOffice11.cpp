// The Office 2003 look of the bars: gradients of the Office 2003 colour set on docks, toolbars,
// buttons, menus' image columns and the mark; dotted grips; rounded toolbar ends.

#include <algorithm>

#include "platform/controls/ThemeParts.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarDockControl.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarOffice11Colors.h"
#include "ui/bars/dxBarPainters.h"
#include "ui/bars/dxBarRoutines.h"
#include "ui/foundation/dxThemeManager.h"
#include "ui/foundation/dxUxTheme.h"

using namespace dxBarOffice11;

namespace {

void O11Fill(HDC DC, const TRect& R, HBRUSH ABrush) {
  if (R.right <= R.left || R.bottom <= R.top || !ABrush) return;
  RECT r = R;
  FillRect(DC, &r, ABrush);
}

void O11Frame(HDC DC, const TRect& R, TColor AColor) {
  if (R.right <= R.left || R.bottom <= R.top) return;
  FrameRectWithColor(DC, R, AColor);
}

TRect O11Shrunk(TRect R, int D) { return TRect{R.left + D, R.top + D, R.right - D, R.bottom - D}; }

HBRUSH O11Brush(int N, int AFallback) {
  if (HBRUSH b = Brush(N)) return b;
  return GetSysColorBrush(AFallback);
}

TdxBar* O11BarOf(TCustomdxBarControl* ABar) {
  auto* toolbar = dynamic_cast<TdxBarControl*>(ABar);
  return toolbar ? toolbar->Bar() : nullptr;
}

// A docked toolbar drawn with rounded ends: not the main menu, with a border.
bool HasRoundedEnds(TCustomdxBarControl* ABar) {
  TdxBar* bar = O11BarOf(ABar);
  return bar && ABar->DockingStyle() != dsNone && !bar->IsMainMenu() && bar->BorderStyle() != bbsNone &&
         !bar->IsStatusBar();
}

// The toolbar gradient runs across the bar's thickness: down a horizontal bar, across a
// vertical one.
bool GradientAcross(TCustomdxBarControl* ABar) { return IsVerticalBar(ABar); }

// The dock's colour at a point of a dock site (site coordinates).
TColor DockColorAt(TdxDockControl* ADock, int X) {
  if (!ADock) return Color(DockColor1);
  if (ADock->DockingStyle() == dsLeft) return Color(DockColor1);
  if (ADock->DockingStyle() == dsRight) return Color(DockColor2);
  return GradientColorAt(ADock->ClientRect(), X, Color(DockColor1), true, Color(DockColor2));
}

// The gradient of the dock behind a docked bar, in the bar's client coordinates.
void FillDockBehind(TCustomdxBarControl* ABar, HDC DC, const TRect& R) {
  TdxDockControl* dock = ABar->DockControl();
  if (!dock || !dock->HandleAllocated() || !ABar->HandleAllocated()) {
    FillRectWithColor(DC, R, Color(DockColor1));
    return;
  }
  const TPoint origin = dock->ScreenToClient(ABar->ClientToScreen(TPoint{0, 0}));
  const TRect site = dock->ClientRect();
  TRect shifted{site.left - origin.x, site.top - origin.y, site.right - origin.x, site.bottom - origin.y};
  TSaveDC saved(DC);
  IntersectClipRect(DC, R.left, R.top, R.right, R.bottom);
  if (dock->DockingStyle() == dsLeft) FillRectWithColor(DC, R, Color(DockColor1));
  else if (dock->DockingStyle() == dsRight) FillRectWithColor(DC, R, Color(DockColor2));
  else GradientFillRect(DC, shifted, Color(DockColor1), true, Color(DockColor2));
}

// The caption colours of a floating bar's caption buttons by state.
TColor CaptionGlyphColor(int AState) {
  return Color(AState == 1 ? CaptionGlyphHotColor : AState == 2 ? CaptionGlyphPressedColor : CaptionTextColor);
}

void DrawO11CaptionButtonFace(HDC DC, const TRect& R, int AState) {
  if (AState == 0) {
    FillRectWithColor(DC, R, Color(CaptionColor));
    return;
  }
  FrameOffice11Rect(DC, R);
  FillRectWithColor(DC, O11Shrunk(R, 1), Color(AState == 1 ? HotColor1 : HotColor2));
}

// A filled polygon of three points in a colour.
void O11Triangle(HDC DC, const POINT (&P)[3], TColor AColor) {
  const COLORREF c = ColorToRGB(AColor);
  TGdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, c));
  TGdiObject<HBRUSH> brush(CreateSolidBrush(c));
  TSelectObject sp(DC, pen), sb(DC, brush);
  Polygon(DC, P, 3);
}

}  // namespace

// ---- Metrics and brushes ---------------------------------------------------------------------------

TRect TdxBarItemControlOffice11Painter::GetBorderSizes(TdxBar* ABar, TdxBarDockingStyle AStyle) const {
  if (ABar && ABar->IsMainMenu()) {
    if (AStyle == dsTop || AStyle == dsBottom) return TRect{0, 2, 0, 2};
    if (AStyle == dsLeft || AStyle == dsRight) return TRect{2, 0, 2, 0};
  }
  return TdxBarItemControlPainter::GetBorderSizes(ABar, AStyle);
}

HBRUSH TdxBarItemControlOffice11Painter::GetBarOwnerBrush(TdxBarManager*) const {
  return O11Brush(FaceColor, COLOR_BTNFACE);
}
HBRUSH TdxBarItemControlOffice11Painter::GetMenuBrush(TdxBarManager*) const { return O11Brush(MenuColor, COLOR_WINDOW); }
HBRUSH TdxBarItemControlOffice11Painter::GetQuickControlBrush(TCustomdxBarControl*) const {
  return O11Brush(MenuColor, COLOR_WINDOW);
}
void TdxBarItemControlOffice11Painter::DrawQuickControlFrame(TCustomdxBarControl* ABar, HDC DC, const TRect& R,
                                                             int AWidth, int AHeight) const {
  // A frame in the border colour, then the quick-control brush down to the links.
  TdxBarItemControlPainter::DrawQuickControlFrame(ABar, DC, R, AWidth, AHeight);
  O11Frame(DC, R, Color(BorderColor));
}
HBRUSH TdxBarItemControlOffice11Painter::GetBarBrush(TCustomdxBarControl* ABar) const {
  TdxBar* bar = O11BarOf(ABar);
  if (bar && (bar->IsMainMenu() || bar->IsStatusBar())) return GetSysColorBrush(COLOR_BTNFACE);
  return ABar->BarManager()->FlatFaceBrush();  // as the flat look
}
HBRUSH TdxBarItemControlOffice11Painter::GetSelectedBrush(TdxBarManager*) const {
  return O11Brush(HotColor1, COLOR_HIGHLIGHT);
}
HBRUSH TdxBarItemControlOffice11Painter::GetDownBrush(TdxBarManager*) const {
  return O11Brush(DownSolidColor, COLOR_BTNFACE);
}
HBRUSH TdxBarItemControlOffice11Painter::GetDownHotBrush(TdxBarManager*) const {
  return O11Brush(DownHotColor, COLOR_BTNFACE);
}
HBRUSH TdxBarItemControlOffice11Painter::GetBorderBrush(TdxBarManager*) const {
  return O11Brush(BorderColor, COLOR_BTNSHADOW);
}
HBRUSH TdxBarItemControlOffice11Painter::GetSeparatorBrush(TdxBarManager*) const {
  return O11Brush(SeparatorDark, COLOR_BTNSHADOW);
}

TSize TdxBarItemControlOffice11Painter::GetSizeGripSize(TdxBarManager* ABarManager) const {
  if (OpenCachedTheme(tokStatus)) return TdxBarItemControlXPPainter::Instance()->GetSizeGripSize(ABarManager);
  return TdxBarItemControlPainter::GetSizeGripSize(ABarManager);
}

void TdxBarItemControlOffice11Painter::DrawSizeGrip(TCustomdxBarControl* ABar, HDC DC, const TRect& R) const {
  if (!OpenCachedTheme(tokStatus)) {
    TdxBarItemControlPainter::DrawSizeGrip(ABar, DC, R);
    return;
  }
  // The bar's own background under the themed grip.
  DrawBarBackground(ABar, DC, R);
  if (HTHEME theme = OpenCachedTheme(tokStatus)) {
    const RECT r = R;
    DrawThemeBackground(theme, DC, UxTheme::SP_GRIPPER, 0, &r, nullptr);
  }
}

TColor TdxBarItemControlOffice11Painter::GetDisabledImageColor(TdxBarManager*) const {
  return Color(DisabledImageColor);
}

void TdxBarItemControlOffice11Painter::DrawSelectionFrame(HDC DC, const TRect& R) const { FrameOffice11Rect(DC, R); }

// ---- Docks and bars ---------------------------------------------------------------------------------

void TdxBarItemControlOffice11Painter::DrawDockBackground(TdxDockControl* ADockControl, HDC DC, const TRect& R) const {
  const TRect site = ADockControl->ClientRect();
  TSaveDC saved(DC);
  IntersectClipRect(DC, R.left, R.top, R.right, R.bottom);
  if (ADockControl->DockingStyle() == dsLeft) FillRectWithColor(DC, R, Color(DockColor1));
  else if (ADockControl->DockingStyle() == dsRight) FillRectWithColor(DC, R, Color(DockColor2));
  else GradientFillRect(DC, site, Color(DockColor1), true, Color(DockColor2));
}

void TdxBarItemControlOffice11Painter::DrawBarBackground(TCustomdxBarControl* ABar, HDC DC, const TRect& R) const {
  // The quick drop-down has no gradient: the base draws its quick-control brush.
  if (QuickBrushOf(ABar)) {
    TdxBarItemControlPainter::DrawBarBackground(ABar, DC, R);
    return;
  }
  if (DrawBarOwnBackground(ABar, DC, R)) return;
  const TRect client = ABar->ClientRect();
  TdxBar* bar = O11BarOf(ABar);
  if (bar && bar->IsMainMenu() && ABar->DockingStyle() != dsNone) {
    FillDockBehind(ABar, DC, R);
    return;
  }
  TSaveDC saved(DC);
  IntersectClipRect(DC, R.left, R.top, R.right, R.bottom);
  if (HasRoundedEnds(ABar))
    GradientFillRectMidTone(DC, client, Color(BarColor1), GradientAcross(ABar), Color(BarColor2));
  else if (bar)
    GradientFillRect(DC, client, Color(BarColor1), false, Color(BarColor2));
  else
    O11Fill(DC, R, GetMenuBrush(ABar->BarManager()));
}

void TdxBarItemControlOffice11Painter::DrawDockedBarBorder(TdxBarControl* ABar, HDC DC, const TRect& R) const {
  TdxBar* bar = ABar->Bar();
  if (!bar || bar->BorderStyle() == bbsNone) return;
  const bool vertical = ABar->IsVertical();
  if (HasRoundedEnds(ABar)) {
    // Each corner: its two outer pixels half the toolbar's colour and half the dock's behind.
    TdxDockControl* dock = ABar->DockControl();
    const TPoint origin = dock && dock->HandleAllocated() && ABar->HandleAllocated()
                              ? dock->ScreenToClient(ABar->ClientToScreen(TPoint{0, 0}))
                              : TPoint{0, 0};
    const TRect client = ABar->ClientRect();
    auto barAt = [&](int X, int Y) {
      return GradientColorAt(client, vertical ? X : Y, Color(BarColor1), vertical, Color(BarColor2));
    };
    const int l = R.left, t = R.top, r = R.right - 1, b = R.bottom - 1;
    const TPoint corners[][2] = {{{l, t}, {l + 1, t}},     {{l, t}, {l, t + 1}},     {{r, t}, {r - 1, t}},
                                 {{r, t}, {r, t + 1}},     {{l, b}, {l + 1, b}},     {{l, b}, {l, b - 1}},
                                 {{r, b}, {r - 1, b}},     {{r, b}, {r, b - 1}}};
    for (const auto& pair : corners) {
      // The corner pixel itself is the dock's; the one beside it the blend.
      const TPoint corner = pair[0], beside = pair[1];
      const TColor dockColour = DockColorAt(dock, corner.x + origin.x);
      FillRectWithColor(DC, TRect{corner.x, corner.y, corner.x + 1, corner.y + 1}, dockColour);
      FillRectWithColor(DC, TRect{beside.x, beside.y, beside.x + 1, beside.y + 1},
                        BlendColorsPercent(barAt(beside.x, beside.y), dockColour, 50));
    }
  }
  if (!bar->CanMove()) return;
  // The grip: a column (a row on a vertical bar) of the dots, inset by 3 at both ends.
  const int from = GetGripOffset(ABar->BarManager());
  const TRect grip = vertical ? TRect{R.left + 3, R.top + from, R.right - 3, R.top + from + 4}
                              : TRect{R.left + from, R.top + 3, R.left + from + 4, R.bottom - 3};
  if (grip.right > grip.left && grip.bottom > grip.top) DrawOffice11Gripper(DC, grip, !vertical);
}

void TdxBarItemControlOffice11Painter::DrawFloatingBarFrame(TdxBarControl* ABar, HDC DC, const TRect& R,
                                                            int ACaptionHeight) const {
  // Two frames in the first floating-frame colour, then one in the second with its corners in
  // the first.
  O11Frame(DC, R, Color(FloatingFrameColor1));
  O11Frame(DC, O11Shrunk(R, 1), Color(FloatingFrameColor1));
  const TRect third = O11Shrunk(R, 2);
  O11Frame(DC, third, Color(FloatingFrameColor2));
  for (const TPoint& p : {TPoint{third.left, third.top}, TPoint{third.right - 1, third.top},
                          TPoint{third.left, third.bottom - 1}, TPoint{third.right - 1, third.bottom - 1}})
    FillRectWithColor(DC, TRect{p.x, p.y, p.x + 1, p.y + 1}, Color(FloatingFrameColor1));
  // The caption in the caption colours, a line below it in the first toolbar colour.
  const int f = GetFloatingFrameWidth(ABar->BarManager());
  const TRect caption{R.left + f, R.top + f, R.right - f, R.top + f + ACaptionHeight};
  FillRectWithColor(DC, caption, Color(CaptionColor));
  FillRectWithColor(DC, TRect{caption.left, caption.bottom, caption.right, caption.bottom + 1}, Color(BarColor1));
  TRect text = caption;
  text.left += 2;
  if (ABar->CanClose()) text.right = std::min(text.right, ABar->GetCloseButtonRect().left);
  if (const TRect mark = ABar->GetMarkRect(); mark.right > mark.left) {
    text.left += 2;
    text.right = std::min(text.right, mark.left);
  }
  if (text.right <= text.left) return;
  DrawItemText(DC, ABar->Bar() ? ABar->Bar()->Caption() : String(), text, DT_LEFT | DT_NOPREFIX,
               Color(CaptionTextColor), false);
}

void TdxBarItemControlOffice11Painter::DrawCloseButton(TdxBarControl*, HDC DC, const TRect& R, int AState) const {
  DrawO11CaptionButtonFace(DC, R, AState);
  // The flat cross in the caption glyph colour of the state.
  const int left = R.left + 3, top = R.top + 4;
  int size = R.right - R.left - 6;
  size -= size % 2;
  for (int i = 0; i < size; ++i)
    for (int x : {i, i + 1, size - 1 - i, size - 2 - i})
      if (x >= 0 && x < size) FillRectWithColor(DC, TRect{left + x, top + i, left + x + 1, top + i + 1}, CaptionGlyphColor(AState));
}

void TdxBarItemControlOffice11Painter::DrawFloatingMarkButton(TdxBarControl* ABar, HDC DC, const TRect& R,
                                                              int AState) const {
  TRect face = R;
  if (ABar->CanClose()) {
    FillRectWithColor(DC, TRect{R.right - 1, R.top, R.right, R.bottom}, Color(CaptionColor));
    face.right -= 1;
  }
  DrawO11CaptionButtonFace(DC, face, AState);
  const int x = face.left + (face.right - face.left - 7) / 2, y = face.top + (face.bottom - face.top - 4) / 2;
  for (int i = 0; i < 4; ++i) FillRectWithColor(DC, TRect{x + i, y + i, x + 7 - i, y + i + 1}, CaptionGlyphColor(AState));
}

// ---- Items --------------------------------------------------------------------------------------------

void TdxBarItemControlOffice11Painter::DrawToolbarItem(TCustomdxBarControl* ABar, HDC DC, const TItemState& S) const {
  TdxBarManager* M = ABar->BarManager();
  const bool selected = S.Selected && S.Enabled, pressedOrDown = S.Pressed || S.Down || S.DroppedDown;
  const bool across = GradientAcross(ABar);
  const bool opened = S.DroppedDown && (S.SubItem || S.ArrowWidth > 0);
  const bool quickMenu = ABar->IsQuickCustomizationMenu();
  // The fill: an opened item the toolbar gradient; hot, pressed or checked items the gradient
  // of their state colours (one solid colour where the pair is equal); others the background.
  // On the quick drop-down solid colours instead: hot, or the face colour pressed or down.
  const TRect whole = opened ? TRect{S.R.left, S.R.top, S.R.right + std::max(0, S.ArrowWidth), S.R.bottom} : S.R;
  if (opened && !quickMenu) {
    GradientFillRect(DC, whole, Color(BarColor1), across, Color(BarColor2));
  } else if (quickMenu && (selected || (pressedOrDown && S.Enabled))) {
    FillRectWithColor(DC, whole, Color(pressedOrDown ? FaceColor : HotColor1));
  } else if (selected && !pressedOrDown) {
    GradientFillRect(DC, S.R, Color(HotColor1), across, Color(HotColor2));
  } else if (selected) {
    GradientFillRect(DC, S.R, Color(DownColor2), across, Color(DownColor1));
  } else if (pressedOrDown) {
    // A checked button keeps its checked look while disabled.
    if (Color(DownColor1) == Color(DownColor2)) FillRectWithColor(DC, S.R, Color(DownSolidColor));
    else GradientFillRect(DC, S.R, Color(DownColor1), across, Color(DownColor2));
  } else {
    DrawBarBackground(ABar, DC, S.R);
  }
  // The border: the opened item shares its outline with its menu; a hot or checked one the
  // selection frame.
  if (opened) {
    O11Frame(DC, whole, Color(BorderColor));
    int side = IsVerticalBar(ABar) ? 2 : 0;
    const TRect joints[] = {{whole.left + 1, whole.bottom - 1, whole.right - 1, whole.bottom},
                            {whole.left + 1, whole.top, whole.right - 1, whole.top + 1},
                            {whole.right - 1, whole.top + 1, whole.right, whole.bottom - 1},
                            {whole.left, whole.top + 1, whole.left + 1, whole.bottom - 1}};
    O11Fill(DC, joints[side], GetBarOwnerBrush(M));
  } else if (selected || S.Down) {
    FrameOffice11Rect(DC, S.R);
  } else if (S.DroppedDown) {
    O11Frame(DC, S.R, Color(BorderColor));
  }
  // Text: the scheme's text colour, white when hot on a white button face, highlight text for
  // a pressed item without a themed scheme; disabled in the disabled text colour, never
  // embossed.
  TColor text = Color(TextColor);
  if (!S.Enabled) text = Color(DisabledTextColor);
  else if (selected && ButtonFaceIsWhite()) text = clWhite;
  else if (selected && S.Pressed && !IsOffice11SchemeThemed()) text = clHighlightText;
  // Images drawn as they are, disabled ones faded.
  const TRect t = S.ShowsImage ? DrawToolbarImage(DC, S, true, GetDisabledImageColor(M)) : S.R;
  if (S.ShowsCaption) DrawToolbarText(DC, S, t, text);
}

void TdxBarItemControlOffice11Painter::DrawToolbarSeparator(TCustomdxBarControl* ABar, HDC DC, const TRect& R,
                                                            bool AVertical) const {
  DrawBarBackground(ABar, DC, R);
  // A dark line at the top (left) of the middle and a light one a pixel further.
  const int offset = (GetToolbarSeparatorSize() - 1) / 2;
  if (AVertical) {
    const int y = R.top + offset;
    FillRectWithColor(DC, TRect{R.left + 3, y, R.right - 4, y + 1}, Color(SeparatorDark));
    FillRectWithColor(DC, TRect{R.left + 4, y + 1, R.right - 3, y + 2}, Color(SeparatorLight));
  } else {
    const int x = R.left + offset;
    FillRectWithColor(DC, TRect{x, R.top + 3, x + 1, R.bottom - 4}, Color(SeparatorDark));
    FillRectWithColor(DC, TRect{x + 1, R.top + 4, x + 2, R.bottom - 3}, Color(SeparatorLight));
  }
}

// ---- Menus --------------------------------------------------------------------------------------------

void TdxBarItemControlOffice11Painter::FillMenuColumn(TCustomdxBarControl* ABar, HDC DC, const TRect& APart,
                                                      const TRect& AColumn) const {
  // A menu showing its rarely used links expanded darkens its whole column.
  auto* menu = dynamic_cast<TdxBarSubMenuControl*>(ABar);
  const bool dark = menu && menu->ShowsRarelyUsedItems();
  TSaveDC saved(DC);
  IntersectClipRect(DC, APart.left, APart.top, APart.right, APart.bottom);
  GradientFillRect(DC, TRect{AColumn.left, APart.top, AColumn.right, APart.bottom},
                   Color(dark ? BarDarkColor1 : BarColor1), true, Color(dark ? BarDarkColor2 : BarColor2));
}

void TdxBarItemControlOffice11Painter::DrawMenuBackground(TCustomdxBarControl* ABar, HDC DC, const TRect& R,
                                                          int AItemHeight) const {
  if (BackgroundBitmapOf(ABar)) {
    TdxBarItemControlPainter::DrawMenuBackground(ABar, DC, R, AItemHeight);
    return;
  }
  O11Fill(DC, R, GetMenuBrush(ABar->BarManager()));
  const TRect column{R.left, R.top, R.left + AItemHeight, R.bottom};
  FillMenuColumn(ABar, DC, column, column);
}

void TdxBarItemControlOffice11Painter::DrawMenuBorder(TCustomdxBarControl* ABar, HDC DC, const TRect& R) const {
  O11Frame(DC, R, Color(BorderColor));
  // The detach bar of a menu that can be torn off lies in the menu colour down to the first
  // entry; left of it the image column's first colour continues the column (the menu colour
  // there too when a background bitmap or a side bar takes the column's place).
  if (auto* menu = dynamic_cast<TdxBarSubMenuControl*>(ABar); menu && menu->IsDetachable()) {
    const TRect d = menu->GetDetachBarRect();
    const TRect inner = O11Shrunk(R, 1);
    const int bottom = std::min(int(inner.bottom), d.bottom + 1);
    const TColor menuColour = Color(MenuColor);
    const bool plainColumn = BackgroundBitmapOf(ABar) || menu->GetBarSize() > 0;
    FillRectWithColor(DC, TRect{inner.left, inner.top, inner.right, std::max(int(inner.top), int(d.top))}, menuColour);
    FillRectWithColor(DC, TRect{d.right, d.top, inner.right, bottom}, menuColour);
    FillRectWithColor(DC, TRect{d.left, d.bottom, d.right, bottom}, menuColour);
    FillRectWithColor(DC, TRect{inner.left, d.top, d.left, bottom}, plainColumn ? menuColour : Color(BarColor1));
  }
  DrawMenuJoint(ABar, DC, R);
}

void TdxBarItemControlOffice11Painter::FillOpenedJoint(TCustomdxBarControl* ABar, HDC DC, const TRect& AJoint,
                                                       TCustomdxBarControl* AParent, const TRect& AItem) const {
  // The joint continues the toolbar gradient of the opened item (the quick drop-down has none).
  if (AParent && AParent->IsQuickCustomizationMenu()) {
    TdxBarItemControlFlatPainter::FillOpenedJoint(ABar, DC, AJoint, AParent, AItem);
    return;
  }
  const bool across = GradientAcross(AParent);
  const int at = across ? AItem.right - 1 : AItem.bottom - 1;
  FillRectWithColor(DC, AJoint, GradientColorAt(AItem, at, Color(BarColor1), across, Color(BarColor2)));
  (void)ABar;
}

int TdxBarItemControlOffice11Painter::GetMenuExpandRowHeight(int AItemTextHeight) const {
  if (TBitmap* mark = dxOffice11SubMenuExpandBitmap(); mark && !mark->Empty()) return mark->Height() + 2;
  return TdxBarItemControlFlatPainter::GetMenuExpandRowHeight(AItemTextHeight);
}

void TdxBarItemControlOffice11Painter::DrawMenuExpandGlyph(HDC DC, const TRect& R, bool ASelected) const {
  TBitmap* mark = dxOffice11SubMenuExpandBitmap();
  if (!mark || mark->Empty()) {
    TdxBarItemControlFlatPainter::DrawMenuExpandGlyph(DC, R, ASelected);
    return;
  }
  const TRect area = O11Shrunk(R, 1);
  const int w = std::min(mark->Width(), int(area.right - area.left)), h = std::min(mark->Height(), int(area.bottom - area.top));
  if (w <= 0 || h <= 0) return;
  const int x = area.left + (area.right - area.left - w) / 2, y = area.top + (area.bottom - area.top - h) / 2;
  TdxBarGlyphOptions o;
  o.CopyBackground = true;
  o.Bitmap = mark;
  DrawBarGlyph(DC, area, TRect{x, y, x + w, y + h}, o);
}

// ---- The mark ---------------------------------------------------------------------------------------

void TdxBarItemControlOffice11Painter::DrawMarkButton(TdxBarControl* ABar, HDC DC, const TRect& R, int AState,
                                                      bool AVertical, bool AHidesItems) const {
  const int state = std::clamp(AState, 0, 2);
  GradientFillRectMidTone(DC, R, Color(MarkStart[state]), AVertical, Color(MarkEnd[state]));
  (void)ABar;
  // The glyphs twice: light one pixel right and down, then dark in place.
  for (int pass = 0; pass < 2; ++pass) {
    const int d = pass == 0 ? 1 : 0;
    const TColor colour = Color(pass == 0 ? MarkGlyphLight : MarkGlyphDark);
    // The customize glyph: a dash of 5 and a small triangle under (beside) it.
    const int gx = (AVertical ? R.right - 9 : R.right - 8) + d, gy = (AVertical ? R.bottom - 8 : R.bottom - 9) + d;
    if (AVertical) {
      FillRectWithColor(DC, TRect{gx, gy, gx + 1, gy + 5}, colour);
      const POINT tri[3] = {{gx + 3, gy}, {gx + 3, gy + 4}, {gx + 5, gy + 2}};
      O11Triangle(DC, tri, colour);
    } else {
      FillRectWithColor(DC, TRect{gx, gy, gx + 5, gy + 1}, colour);
      const POINT tri[3] = {{gx, gy + 3}, {gx + 4, gy + 3}, {gx + 2, gy + 5}};
      O11Triangle(DC, tri, colour);
    }
    if (!AHidesItems) continue;
    for (int c = 0; c < 2; ++c) {
      if (AVertical) {
        const int p = R.left + 1 + d, q = R.bottom - 8 + d - 4 * c;
        const POINT tri[3] = {{p, q}, {p + 1, q + 1}, {p + 2, q}};
        O11Triangle(DC, tri, colour);
      } else {
        const int p = R.right - 9 + d + 4 * c, q = R.top + 2 + d;
        const POINT tri[3] = {{p, q}, {p + 1, q + 1}, {p, q + 2}};
        O11Triangle(DC, tri, colour);
      }
    }
  }
}

// ---- Edits --------------------------------------------------------------------------------------------

void TdxBarItemControlOffice11Painter::DrawEditFrame(TCustomdxBarControl* ABar, HDC DC, const TItemState& S, bool,
                                                     TRect& R) const {
  if (S.Selected && S.Enabled) {
    FrameOffice11Rect(DC, R);
  } else if (!S.Enabled) {
    O11Frame(DC, R, Color(DisabledTextColor));
  } else if (ABar->IsMenuLike()) {
    O11Frame(DC, R, Color(FaceColor));
  } else {
    // The ring in the bar's own background.
    TSaveDC saved(DC);
    ExcludeClipRect(DC, R.left + 1, R.top + 1, R.right - 1, R.bottom - 1);
    DrawBarBackground(ABar, DC, R);
  }
  R = O11Shrunk(R, 1);
}

void TdxBarItemControlOffice11Painter::GetEditColors(TCustomdxBarControl*, bool AEnabled, bool, TColor& AText,
                                                     TColor& ABack) const {
  AText = AEnabled ? Color(TextColor) : Color(DisabledTextColor);
  ABack = AEnabled ? clWindow : clBtnFace;
}

void TdxBarItemControlOffice11Painter::DrawDropDownPart(TCustomdxBarControl* ABar, HDC DC,
                                                        const TItemState& S) const {
  TdxBarItemControlFlatPainter::DrawDropDownPart(ABar, DC, S);
  if (S.ArrowWidth > 0 && S.InMenu && !S.Selected) O11Frame(DC, DropDownPartRect(S), Color(SeparatorDark));
}

void TdxBarItemControlOffice11Painter::DrawDropDownListBorder(HDC DC, const TRect& R) const {
  O11Frame(DC, R, Color(BorderColor));
  O11Frame(DC, O11Shrunk(R, 1), Color(MenuColor));
}
