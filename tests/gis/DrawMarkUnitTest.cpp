// Graphic styles: defaults, the fill patterns, pen styles of the extended line styles, the point
// marks, label placement and the stream form.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "gis/DrawMarkUnit.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

namespace {

// Draws the given values, in order, then zeros.
struct TScriptedRandom : TRandomGenerator {
  std::vector<int> Draws;
  size_t Next = 0;
  int Random(int) override { return Next < Draws.size() ? Draws[Next++] : 0; }
};

TColor StyleColourFrom(std::vector<int> draws) {
  TScriptedRandom g;
  g.Draws = std::move(draws);
  TRandomScope scope(g);
  TGraphicStyles s;
  return s.Brush()->Color();
}

TEST(GraphicStyles, DefaultsAndTheRandomFillColour) {
  EXPECT_EQ(StyleColourFrom({1, 2, 3}), TColor(0x030201));  // red, green, blue in turn
  EXPECT_EQ(StyleColourFrom({0, 0, 0, 5, 6, 7}), TColor(0x070605));  // black is drawn again once
  EXPECT_EQ(StyleColourFrom({0, 0, 0, 0, 0, 0}), clBlack);           // and then stands

  TGraphicStyles s;
  EXPECT_EQ(s.PointKind(), 0);
  EXPECT_EQ(s.PointSize(), 2);
  EXPECT_TRUE(s.FillShape());
  EXPECT_EQ(s.Pen()->Color(), clBlack);
  EXPECT_EQ(s.Pen()->Style(), psSolid);
  EXPECT_EQ(s.Pen()->LineStyle(), 0);
  EXPECT_EQ(s.Brush()->FillStyle(), 0);
  EXPECT_EQ(s.Brush()->Style(), bsSolid);
  EXPECT_EQ(s.MarkChar(), 65);
  EXPECT_FALSE(s.Labels()->Visible());
  EXPECT_EQ(s.Labels()->Position(), 0);
  EXPECT_EQ(s.Labels()->Font()->Name(), "Arial");

  TSVOShapeColors colours;
  colours.SetColorCount(0);
  EXPECT_EQ(colours.ColorCount(), 1);
  colours.SetColorCount(-5);
  EXPECT_EQ(colours.ColorCount(), 1);
  colours.SetColorCount(4);
  EXPECT_EQ(colours.ColorCount(), 4);
}

TEST(GraphicStyles, FillStylesPatternsAndFillShape) {
  TGraphicStyles s;
  for (int style = 0; style <= 30; ++style) {
    s.Brush()->SetFillStyle(Byte(style));
    EXPECT_EQ(s.FillShape(), style != 1) << style;
  }
  s.Brush()->SetBackgroundColor(clWhite);
  s.Brush()->SetFillStyle(12);
  s.Brush()->SetColor(clRed);  // the pattern is painted again in the new colour
  TCanvas* p = s.Brush()->PatternBitmap()->Canvas();
  ASSERT_NE(s.Brush()->Bitmap(), nullptr);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(p->Pixels(x, y), (y % 2 == 1 && x % 2 == 1) ? clRed : clWhite) << x << "," << y;
  // Pattern 23 (steps), top row 8F: x = 0 and 4..7 set.
  s.Brush()->SetFillStyle(23);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(p->Pixels(x, 0), x == 0 || x >= 4 ? clRed : clWhite) << x;
  // A platform hatch takes the bitmap away.
  s.Brush()->SetFillStyle(3);
  EXPECT_EQ(s.Brush()->Bitmap(), nullptr);
  EXPECT_EQ(s.Brush()->Style(), bsVertical);
  // Beyond the patterns: all background.
  s.Brush()->SetBackgroundColor(clLime);
  s.Brush()->SetFillStyle(30);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(p->Pixels(x, y), clLime);
  // 24 lets the program draw the pattern.
  int drawn = 0;
  struct THandler {
    int* Count;
    void Draw(TObject* Sender) {
      ++*Count;
      static_cast<TGraphicStylesBrush*>(Sender)->PatternBitmap()->Canvas()->SetPixels(0, 0, clBlue);
    }
  } handler{&drawn};
  s.Brush()->OnDrawPattern = TNotifyEvent(&handler, &THandler::Draw);
  s.Brush()->SetFillStyle(24);
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(p->Pixels(0, 0), clBlue);
}

TEST(GraphicStyles, PenStylesOfTheLineStyles) {
  // Line styles 0..6 are the platform styles, 7..18 cased with style - 7, 19.. with style - 13;
  // the platform has no pen style above 8 (alternate): those keep their number and draw solid.
  TGraphicStylesPen pen;
  for (int ls = 0; ls <= 25; ++ls) {
    pen.SetLineStyle(Byte(ls));
    const int derived = ls <= 6 ? ls : ls <= 18 ? ls - 7 : ls - 13;
    EXPECT_EQ(pen.DerivedStyle(), derived) << ls;
    EXPECT_EQ(int(pen.Style()), derived <= 8 ? derived : int(psSolid)) << ls;
  }
  pen.SetLineStyle(9);
  EXPECT_EQ(pen.Style(), psDot);
  pen.SetLineStyle(20);
  EXPECT_EQ(pen.Style(), psUserStyle);
  pen.SetLineStyle(4);
  EXPECT_EQ(pen.Style(), psDashDotDot);
  TGraphicStylesPen copy;
  pen.SetLineStyle(16);
  copy.Assign(&pen);
  EXPECT_EQ(copy.LineStyle(), 16);
}

// The pixels a mark of each kind sets around (10, 10) with size 2 (radius 4), and what the
// centre and a point between the outer and inner mark show.
TEST(GraphicStyles, MarkGeometry) {
  struct Case {
    int kind;
    bool drawn;
    TColor centre;
    TColor between;  // at (7, 10)
  };
  const TColor W = clWhite, R = clRed, B = clBlack;
  const Case cases[] = {
      {0, true, R, R},  {1, true, R, R},  {2, true, R, R},  {3, true, R, W},  {4, true, R, W},
      {5, true, R, W},  {6, true, B, B},  {7, true, B, W},  {8, true, B, B},  {9, true, B, B},
      {10, true, B, R}, {11, true, B, B}, {12, true, B, R}, {13, true, B, B}, {14, true, B, R},
      {15, true, R, W}, {16, true, R, W}, {17, true, R, W}, {19, false, W, W}, {20, false, W, W},
  };
  for (const Case& k : cases) {
    TBitmap bmp;
    bmp.SetPixelFormat(pf32bit);
    bmp.SetSize(21, 21);
    TCanvas* c = bmp.Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, 21, 21));
    c->Brush()->SetColor(clRed);
    c->Pen()->SetColor(clBlack);
    c->Pen()->SetStyle(psDash);  // the mark makes it solid
    TGraphicStyles s;
    s.SetPointKind(Byte(k.kind));
    s.DrawPoint(nullptr, c, TPoint{10, 10});
    int minX = 99, minY = 99, maxX = -1, maxY = -1;
    for (int y = 0; y < 21; ++y)
      for (int x = 0; x < 21; ++x)
        if (c->Pixels(x, y) != clWhite) {
          minX = std::min(minX, x);
          maxX = std::max(maxX, x);
          minY = std::min(minY, y);
          maxY = std::max(maxY, y);
        }
    if (!k.drawn) {
      EXPECT_EQ(maxX, -1) << k.kind;
      continue;
    }
    const int lo = k.kind == 5 ? 8 : 6, hi = k.kind == 5 ? 12 : 14;
    EXPECT_EQ(minX, lo) << k.kind;
    EXPECT_EQ(maxX, hi) << k.kind;
    EXPECT_EQ(minY, lo) << k.kind;
    EXPECT_EQ(maxY, hi) << k.kind;
    EXPECT_EQ(c->Pixels(10, 10), k.centre) << k.kind;
    EXPECT_EQ(c->Pixels(7, 10), k.between) << k.kind;
    EXPECT_EQ(c->Pen()->Style(), psSolid);
  }
  // Kind 20 is drawn by the program, with the mark size.
  struct TDrawer {
    TPoint At{};
    int Size = 0;
    void Draw(TObject*, TCanvas*, TPoint P, int S) {
      At = P;
      Size = S;
    }
  } drawer;
  TGraphicStyles s;
  s.SetPointKind(20);
  s.OnDrawPoint = TDrawPointEvent(&drawer, &TDrawer::Draw);
  TBitmap bmp;
  bmp.SetSize(4, 4);
  s.DrawPoint(nullptr, bmp.Canvas(), TPoint{3, 2});
  EXPECT_EQ(drawer.At.x, 3);
  EXPECT_EQ(drawer.Size, 2);
  // Kind 15 without FillShape draws both circles with the brush: the ring is filled too.
  TBitmap ring;
  ring.SetPixelFormat(pf32bit);
  ring.SetSize(21, 21);
  ring.Canvas()->Brush()->SetColor(clRed);
  s.SetPointKind(15);
  s.SetFillShape(false);
  s.DrawPoint(nullptr, ring.Canvas(), TPoint{10, 10});
  EXPECT_EQ(ring.Canvas()->Pixels(7, 10), clRed);
}

class LabelPlacement : public ::testing::Test {
protected:
  void SetUp() override {
    const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    if (!std::filesystem::exists(font)) GTEST_SKIP() << "test font missing";
    SetTextFontFileOverride(font);
  }
  void TearDown() override { SetTextFontFileOverride(""); }
};

TEST_F(LabelPlacement, PositionsAroundThePoint) {
  TBitmap bmp;
  bmp.SetSize(200, 200);
  TCanvas* c = bmp.Canvas();
  TSVOLabels labels;
  labels.SetText("Road 7");
  const TSize ext = c->TextExtent("Road 7");
  const int tw = ext.cx, th = ext.cy, d = 2, x = 100, y = 80;
  ASSERT_GT(tw, 0);
  const TPoint expected[] = {{x - tw / 2, y - th / 2}, {x - tw - d - 1, y - th / 2}, {x - tw - d - 1, y},
                             {x, y - th - d - 1},      {x + d + 7, y},              {x + d + 7, y - th / 2},
                             {x + d + 7, y},           {x, y + th + d + 7},         {x - tw - d - 1, y},
                             {x, y}};
  for (int pos = 0; pos <= 9; ++pos) {
    labels.SetPosition(Byte(pos));
    const TPoint p = labels.TextOrigin(d, TPoint{x, y}, c);
    EXPECT_EQ(p.x, expected[pos].x) << pos;
    EXPECT_EQ(p.y, expected[pos].y) << pos;
  }
  // The text lands where the origin says, drawn on a clear brush.
  c->Brush()->SetColor(clWhite);
  c->FillRect(Rect(0, 0, 200, 200));
  c->Brush()->SetColor(clYellow);
  labels.SetPosition(4);
  labels.DrawLabel(d, TPoint{x, y}, c);
  EXPECT_EQ(c->Brush()->Style(), bsSolid);
  int minX = 999, minY = 999;
  for (int py = 0; py < 200; ++py)
    for (int px = 0; px < 200; ++px)
      if (c->Pixels(px, py) != clWhite) {
        EXPECT_NE(c->Pixels(px, py), clYellow);
        minX = std::min(minX, px);
        minY = std::min(minY, py);
      }
  EXPECT_GE(minX, x + d + 7);
  EXPECT_LT(minX, x + d + 7 + 3);
  EXPECT_GE(minY, y);
  // A rotated label leaves the canvas font as it was.
  labels.SetAngle(30);
  labels.DrawLabel(d, TPoint{x, y}, c);
  EXPECT_EQ(c->Font()->Orientation(), 0);
}

TEST(GraphicStyles, StreamFormAndCopies) {
  TGraphicStyles a;
  a.SetLayerStyle(1);
  a.Brush()->SetColor(0x123456);
  a.Brush()->SetFillStyle(17);
  a.Pen()->SetColor(0x654321);
  a.Pen()->SetLineStyle(21);
  TMemoryStream m;
  a.SaveToStream(100, m);
  ASSERT_EQ(m.Size(), 17);
  const Byte* b = static_cast<const Byte*>(m.Memory());
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(b[1], 0x56);
  EXPECT_EQ(b[3], 0x12);
  EXPECT_EQ(b[5], 17);
  EXPECT_EQ(b[6] | b[7] | b[8], 0);
  EXPECT_EQ(b[13], 21);

  TGraphicStyles c;
  const TColor before = c.Brush()->Color();
  m.SetPosition(0);
  c.LoadFromStream(99, m);  // reads nothing
  EXPECT_EQ(m.Position(), 0);
  EXPECT_EQ(c.Brush()->Color(), before);
  c.LoadFromStream(100, m);
  EXPECT_EQ(c.LayerStyle(), 1);
  EXPECT_EQ(c.Brush()->Color(), 0x123456);
  EXPECT_EQ(c.Brush()->FillStyle(), 17);
  EXPECT_EQ(c.Pen()->Color(), 0x654321);
  EXPECT_EQ(c.Pen()->LineStyle(), 21);
  EXPECT_EQ(c.Pen()->Style(), psAlternate);

  // A short stream raises and changes nothing.
  TMemoryStream shortStream;
  shortStream.WriteBuffer(m.Memory(), 10);
  shortStream.SetPosition(0);
  TGraphicStyles d;
  const TColor dColour = d.Brush()->Color();
  EXPECT_THROW(d.LoadFromStream(100, shortStream), EReadError);
  EXPECT_EQ(d.Brush()->Color(), dColour);

  // A copy takes the pattern; labels stay.
  TGraphicStyles e;
  a.Labels()->SetVisible(true);
  e.AssignStyles(&a);
  EXPECT_EQ(e.Brush()->FillStyle(), 17);
  EXPECT_NE(e.Brush()->Bitmap(), nullptr);
  EXPECT_EQ(e.Pen()->LineStyle(), 21);
  EXPECT_FALSE(e.Labels()->Visible());
  EXPECT_THROW(e.AssignStyles(nullptr), EConvertError);
}

}  // namespace
