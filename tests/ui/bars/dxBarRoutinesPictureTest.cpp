// Reference images of the bar unit's drawing routines, painted off screen: drop arrows in every
// state, the glyph effects side by side, and the size grips and the small close button. With
// BX_UPDATE_REFERENCES=1 the references are rewritten; a difference leaves the picture in the
// test output.

#include <gtest/gtest.h>

#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"
#include "platform/win/ScreenReference.h"
#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class BarRoutinesPictureTest : public BarsTest {
protected:
  static void Fill(HDC DC, const TRect& R, COLORREF AColour) {
    TGdiObject<HBRUSH> brush(CreateSolidBrush(AColour));
    RECT r = R;
    FillRect(DC, &r, brush);
  }
  // A 16 x 16 glyph on magenta (its transparent colour): a red square with a blue diagonal
  // and a yellow corner.
  static std::unique_ptr<TBitmap> Glyph() {
    auto g = std::make_unique<TBitmap>(16, 16);
    HDC dc = g->Canvas()->Handle();
    Fill(dc, TRect{0, 0, 16, 16}, RGB(255, 0, 255));
    Fill(dc, TRect{2, 2, 14, 14}, RGB(200, 30, 30));
    for (int i = 3; i < 13; ++i) Fill(dc, TRect{i, i, i + 1, i + 1}, RGB(20, 40, 220));
    Fill(dc, TRect{9, 3, 13, 7}, RGB(250, 220, 40));
    return g;
  }
};

}  // namespace

// Arrows, a cell each on the button face: pointing down (a horizontal bar's, sized by the
// width) and pointing right (a vertical bar's, sized by the height), large and small; then
// enabled, selected (on the highlight), disabled flat and disabled embossed.
TEST_F(BarRoutinesPictureTest, DropArrows) {
  TBitmap sheet(4 * 24, 4 * 24);
  HDC dc = sheet.Canvas()->Handle();
  Fill(dc, TRect{0, 0, 96, 96}, GetSysColor(COLOR_BTNFACE));
  struct Shape {
    bool Horizontal;
    int W, H;
  };
  const Shape shapes[] = {{true, 16, 22}, {false, 22, 16}, {true, 11, 22}, {false, 22, 7}};
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      const Shape& s = shapes[row];
      const int x = col * 24 + (24 - s.W) / 2, y = row * 24 + (24 - s.H) / 2;
      const TRect r{x, y, x + s.W, y + s.H};
      const bool selected = col == 1, enabled = col < 2, flat = col == 2;
      if (selected) Fill(dc, r, GetSysColor(COLOR_HIGHLIGHT));
      DrawDropArrow(dc, r, s.Horizontal, flat, selected, enabled);
    }
  ExpectBitmapMatchesReference(sheet.Handle(), "tests/ui/bars", "ui_bars", "dxBarDropArrows");
}

// The glyph plain, tinted blue, grey, faded, with its shadow, classic disabled and classic
// disabled without the highlight pass, each in a 24 x 24 cell on the button face.
TEST_F(BarRoutinesPictureTest, GlyphEffects) {
  auto glyph = Glyph();
  TBitmap sheet(7 * 24, 24);
  HDC dc = sheet.Canvas()->Handle();
  for (int i = 0; i < 7; ++i) {
    TdxBarGlyphOptions o;
    o.Bitmap = glyph.get();
    o.BackgroundColor = clBtnFace;
    switch (i) {
      case 1: o.TintColor = TColor(RGB(0, 0, 255)); break;
      case 2: o.Grey = true; break;
      case 3: o.Fade = true; break;
      case 4: o.Shadow = true; break;
      case 5: o.ClassicDisabled = true; break;
      case 6: o.ClassicDisabled = o.NoHighlightPass = true; break;
      default: break;
    }
    const TRect cell{i * 24, 0, i * 24 + 24, 24};
    DrawBarGlyph(dc, cell, TRect{cell.left + 4, 4, cell.left + 20, 20}, o);
  }
  ExpectBitmapMatchesReference(sheet.Handle(), "tests/ui/bars", "ui_bars", "dxBarGlyphEffects");
}

// The transparent size grip over a two-coloured ground; with visual styles the themed grip in
// each corner of a cell (top-left, top-right, bottom-right, bottom-left) and the small close
// button.
TEST_F(BarRoutinesPictureTest, SizeGripsAndSmallCloseButtons) {
  UseVisualStyles(true);
  TBitmap sheet(7 * 24, 48);
  HDC dc = sheet.Canvas()->Handle();
  Fill(dc, TRect{0, 0, 168, 48}, GetSysColor(COLOR_BTNFACE));
  // The grip over white and teal halves: only its lines cover them.
  Fill(dc, TRect{0, 0, 24, 12}, RGB(255, 255, 255));
  Fill(dc, TRect{0, 12, 24, 24}, RGB(0, 128, 128));
  DrawTransparentSizeGrip(dc, TRect{4, 4, 20, 20});
  // The themed grip faces each corner; the cell's white and yellow halves show in the grip's
  // margin the way they were (the mirroring turns the part, not the ground).
  for (int corner = 0; corner < 4; ++corner) {
    const int x = 24 + corner * 24;
    Fill(dc, TRect{x + 1, 1, x + 12, 23}, RGB(255, 255, 255));
    Fill(dc, TRect{x + 12, 1, x + 23, 23}, RGB(255, 230, 150));
    TRect r{x + 1, 1, x + 23, 23};
    DrawThemedSizeGrip(dc, r, corner);
  }
  // The small close button normal, hot and pressed at the right edge, then normal at the left.
  for (int state = 0; state < 4; ++state) {
    const int x = state * 24;
    TRect r{x, 24, x + 24, 48};
    DrawSmallCloseButton(dc, r, state == 1, state == 3 ? 1 : 0, state == 2);
  }
  UseVisualStyles(false);
  ExpectBitmapMatchesReference(sheet.Handle(), "tests/ui/bars", "ui_bars", "dxBarSizeGrips");
}
