// The check mark of menu items: the check shape at scales 1 and 2 pixel by pixel, the scale by
// the bar font's size and the centred box, and the flat look's strokes in its colours.

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/gdi/Objects.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SysColors.h"
#include "platform/vcl/Graphics.h"
#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

using TPixels = std::set<std::pair<int, int>>;

// The pixels of ABitmap that are not white.
TPixels Marked(TBitmap& ABitmap) {
  TPixels p;
  Surface* s = GetBitmapSurface(ABitmap.Handle());
  for (int y = 0; y < ABitmap.Height(); ++y)
    for (int x = 0; x < ABitmap.Width(); ++x)
      if ((s->GetPixel32(x, y) & 0xFFFFFFu) != 0xFFFFFFu) p.insert({x, y});
  return p;
}

TBitmap* WhiteBitmap(int W, int H) {
  auto* b = new TBitmap(W, H);
  b->Canvas()->Brush()->SetColor(clWhite);
  b->Canvas()->FillRect(TRect{0, 0, W, H});
  return b;
}

// The pixels of the polyline (X + S, Y + 2S) -> (X + 3S, Y + 4S) -> (X + 8S, Y - S) (both arms
// at 45 degrees, the end point left out), ACopies times one pixel lower each.
TPixels Shape(int X, int Y, int S, int ACopies) {
  TPixels p;
  for (int c = 0; c < ACopies; ++c) {
    for (int i = 0; i < 2 * S; ++i) p.insert({X + S + i, Y + 2 * S + i + c});
    for (int i = 0; i < 5 * S; ++i) p.insert({X + 3 * S + i, Y + 4 * S - i + c});
  }
  return p;
}

TEST_F(BarsTest, TheCheckShapeAtBothScales) {
  struct Case {
    int X, Y, S, Copies;
  };
  for (const Case c : {Case{2, 3, 1, 2}, Case{1, 4, 2, 4}, Case{0, 2, 1, 1}}) {
    SCOPED_TRACE(testing::Message() << "scale " << c.S << " copies " << c.Copies);
    std::unique_ptr<TBitmap> b(WhiteBitmap(24, 20));
    DrawCheckShape(b->Canvas()->Handle(), c.X, c.Y, c.S, c.Copies, RGB(0, 0, 0));
    EXPECT_EQ(Marked(*b), Shape(c.X, c.Y, c.S, c.Copies));
  }
  // Scale 2 from a 16-point bar font; the box, 9 x 7 or 18 x 14, centred in the area.
  EXPECT_EQ(CheckMarkScale(8), 1);
  EXPECT_EQ(CheckMarkScale(15), 1);
  EXPECT_EQ(CheckMarkScale(16), 2);
  EXPECT_EQ(CheckMarkOrigin(TRect{0, 0, 19, 19}, 1), (TPoint{5, 6}));
  EXPECT_EQ(CheckMarkOrigin(TRect{10, 20, 40, 50}, 2), (TPoint{16, 28}));
}

TEST_F(BarsTest, TheFlatCheckMarkTakesItsScaleFromTheFontAndItsColourFromTheState) {
  const TdxBarItemControlPainter* flat = TdxBarItemControlFlatPainter::Instance();
  struct Case {
    int Points;
    bool Enabled;
    int S;
    COLORREF Colour;
  };
  const Case cases[] = {
      {8, true, 1, RGB(0, 0, 0)},
      {8, false, 1, ColorToRGB(clBtnShadow)},
      {18, true, 2, RGB(0, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Points << " points, enabled " << c.Enabled);
    std::unique_ptr<TBitmap> b(WhiteBitmap(40, 40));
    b->Canvas()->Font()->SetSize(c.Points);
    HDC dc = b->Canvas()->Handle();
    SelectObject(dc, b->Canvas()->Font()->Handle());
    EXPECT_EQ(SelectedFontPointSize(dc), c.Points);
    const TRect area{4, 4, 36, 36};
    flat->DrawCheckMark(dc, area, c.Enabled, clBtnText);
    const TPoint at = CheckMarkOrigin(area, c.S);
    EXPECT_EQ(Marked(*b), Shape(at.x, at.y, c.S, 2 * c.S));
    const uint32_t colour = GetBitmapSurface(b->Handle())->GetPixel32(at.x + c.S, at.y + 2 * c.S) & 0xFFFFFFu;
    EXPECT_EQ(colour, uint32_t(GetRValue(c.Colour)) << 16 | uint32_t(GetGValue(c.Colour)) << 8 | GetBValue(c.Colour));
  }
}

}  // namespace
