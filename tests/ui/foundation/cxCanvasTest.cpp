#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/gdi/DC.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/ImgList.h"
#include "ui/foundation/cxGraphics.h"


namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A small 32-bit bitmap filled white, with a TcxCanvas over its canvas.
struct CanvasSheet {
  explicit CanvasSheet(int W = 48, int H = 32) : Bitmap(W, H), Canvas(Bitmap.Canvas()) {
    Canvas.FillRect(MakeRect(0, 0, W, H), clWhite);
  }
  // Read from the surface, whatever the canvas's clip region.
  COLORREF At(int X, int Y) {
    const uint32_t p = GetBitmapSurface(Bitmap.Handle())->GetPixel32(X, Y);
    return RGB(BYTE(p >> 16), BYTE(p >> 8), BYTE(p));
  }
  // The rectangle of pixels that differ from white (empty when none).
  TRect Ink() {
    TRect r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int y = 0; y < Bitmap.Height(); ++y)
      for (int x = 0; x < Bitmap.Width(); ++x)
        if (At(x, y) != kWhite) r = {std::min<int>(r.left, x), std::min<int>(r.top, y), std::max<int>(r.right, x + 1), std::max<int>(r.bottom, y + 1)};
    return r.left == INT32_MAX ? cxEmptyRect : r;
  }
  TBitmap Bitmap;
  TcxCanvas Canvas;
};

COLORREF TileColor(int X, int Y) { return RGB(BYTE(X * 15), BYTE(Y * 15), 100); }

std::unique_ptr<TBitmap> MakeTile() {
  auto tile = std::make_unique<TBitmap>(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) SetPixel(tile->Canvas()->Handle(), x, y, TileColor(x, y));
  return tile;
}

class cxCanvasText : public ::testing::Test {
protected:
  void SetUp() override {
    const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(font)) GTEST_SKIP() << "test font missing";
    SetTextFontFileOverride(font);
  }
  void TearDown() override { SetTextFontFileOverride(""); }
};

}  // namespace

TEST(cxCanvas, TextFlagsConversion) {
  const std::pair<int, UINT> cases[] = {
      {0, DT_NOPREFIX},
      {cxAlignLeft | cxAlignTop, DT_NOPREFIX},
      {cxAlignRight | cxAlignBottom, DT_NOPREFIX | DT_RIGHT | DT_BOTTOM},
      {cxAlignHCenter | cxAlignVCenter | cxSingleLine, DT_NOPREFIX | DT_CENTER | DT_VCENTER | DT_SINGLELINE},
      {cxDontClip | cxExpandTabs, DT_NOPREFIX | DT_NOCLIP | DT_EXPANDTABS},
      {cxShowPrefix, 0},
      {cxWordBreak, DT_NOPREFIX | DT_WORDBREAK | DT_EDITCONTROL},
      {cxWordBreak | cxDontBreakChars, DT_NOPREFIX | DT_WORDBREAK},
      {cxShowEndEllipsis | cxDontPrint | cxShowPathEllipsis, DT_NOPREFIX | DT_END_ELLIPSIS | DT_CALCRECT | DT_PATH_ELLIPSIS},
  };
  for (auto [flags, expected] : cases) EXPECT_EQ(TextFlagsToDrawTextFlags(flags), expected) << flags;
}

TEST(cxCanvas, FillRectTilesFromTheCanvasOrigin) {
  CanvasSheet s;
  auto tile = MakeTile();
  s.Canvas.FillRect(MakeRect(10, 10, 40, 20), tile.get());
  // Parts of the tiles at (0, 0), (16, 0) and (32, 0), each clipped to the rectangle.
  EXPECT_EQ(s.At(10, 10), TileColor(10, 10));
  EXPECT_EQ(s.At(15, 19), TileColor(15, 3));
  EXPECT_EQ(s.At(16, 10), TileColor(0, 10));
  EXPECT_EQ(s.At(31, 15), TileColor(15, 15));
  EXPECT_EQ(s.At(32, 16), TileColor(0, 0));
  EXPECT_EQ(s.At(39, 19), TileColor(7, 3));
  EXPECT_EQ(s.Ink(), MakeRect(10, 10, 40, 20));
}

TEST(cxCanvas, TilesLeftOfTheOriginLeaveNoGap) {
  CanvasSheet s;
  auto tile = MakeTile();
  s.Canvas.SetWindowOrigin({-24, -20});  // logical (-24, -20) is pixel (0, 0)
  s.Canvas.FillRect(MakeRect(-20, -18, 10, 8), tile.get());
  s.Canvas.SetWindowOrigin({0, 0});
  EXPECT_EQ(s.Ink(), MakeRect(4, 2, 34, 28));
  // Logical (-1, -1) is the last pixel of tile (-1, -1); logical (-16, 0) starts tile (-1, 0).
  EXPECT_EQ(s.At(23, 19), TileColor(15, 15));
  EXPECT_EQ(s.At(8, 20), TileColor(0, 0));
  EXPECT_EQ(s.At(4, 2), TileColor(12, 14));
  EXPECT_EQ(s.At(24, 20), TileColor(0, 0));
}

TEST(cxCanvas, FrameRectStripsStayInsideTheRectangle) {
  struct Case {
    TcxBorders Borders;
    int Width;
    TRect ExpectedInk;
  };
  const TRect r = MakeRect(10, 5, 20, 11);
  const Case cases[] = {
      {cxBordersAll, 100, r},
      {TcxBorders{bLeft}, 3, MakeRect(10, 5, 13, 11)},
      {TcxBorders{bRight}, 30, r},
      {TcxBorders{bTop}, 2, MakeRect(10, 5, 20, 7)},
      {TcxBorders{bBottom}, 2, MakeRect(10, 9, 20, 11)},
      {TcxBorders{}, 2, cxEmptyRect},
  };
  for (const Case& c : cases) {
    CanvasSheet s;
    s.Canvas.FrameRect(r, clRed, false, c.Borders, c.Width);
    EXPECT_EQ(s.Ink(), c.ExpectedInk) << c.Width;
    if (!RectIsEmpty(c.ExpectedInk)) {
      EXPECT_EQ(s.At(c.ExpectedInk.left, c.ExpectedInk.top), RGB(255, 0, 0));
    }
  }
  // A ring of width 1 leaves the inside alone; an empty rectangle draws nothing.
  CanvasSheet s;
  s.Canvas.FrameRect(r, clBlue);
  EXPECT_EQ(s.At(10, 5), RGB(0, 0, 255));
  EXPECT_EQ(s.At(19, 10), RGB(0, 0, 255));
  EXPECT_EQ(s.At(11, 6), kWhite);
  CanvasSheet e;
  e.Canvas.FrameRect(MakeRect(5, 5, 5, 9), clBlue, false, cxBordersAll, 3);
  EXPECT_EQ(e.Ink(), cxEmptyRect);
}

TEST(cxCanvas, ThreeDEdgeColours) {
  struct Case {
    bool Sunken, Outer;
    int LeftTop, RightBottom;
  };
  const Case cases[] = {
      {true, true, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT},
      {true, false, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
      {false, true, COLOR_3DLIGHT, COLOR_3DDKSHADOW},
      {false, false, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
  };
  // Distinct system colours so that every entry can be told apart.
  const INT idx[] = {COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT};
  const COLORREF cols[] = {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), RGB(10, 11, 12)};
  SetSysColors(4, idx, cols);
  for (const Case& c : cases) {
    CanvasSheet s;
    s.Canvas.Draw3DEdge(MakeRect(2, 2, 12, 10), c.Sunken, cxBordersAll, c.Outer);
    EXPECT_EQ(s.At(2, 5), GetSysColor(c.LeftTop));
    EXPECT_EQ(s.At(6, 2), GetSysColor(c.LeftTop));
    EXPECT_EQ(s.At(11, 5), GetSysColor(c.RightBottom));
    EXPECT_EQ(s.At(6, 9), GetSysColor(c.RightBottom));
    EXPECT_EQ(s.At(11, 2), GetSysColor(c.RightBottom));  // the right strip covers its corners
    EXPECT_EQ(s.At(6, 5), kWhite);
  }
  ResetSysColors();
}

TEST(cxCanvas, TwoColorFrameAndInversion) {
  CanvasSheet s;
  s.Canvas.DrawTwoColorFrame(MakeRect(0, 0, 10, 10), clRed, 2, TcxBorders{bLeft, bBottom}, clBlue);
  EXPECT_EQ(s.At(1, 0), RGB(255, 0, 0));
  EXPECT_EQ(s.At(1, 9), RGB(0, 0, 255));
  EXPECT_EQ(s.At(9, 0), kWhite);
  s.Canvas.DrawComplexFrame(MakeRect(10, 0, 14, 4), clGreen, clNavy, TcxBorders{bTop, bRight});
  EXPECT_EQ(s.At(10, 0), RGB(0, 128, 0));
  EXPECT_EQ(s.At(13, 3), RGB(0, 0, 128));
  EXPECT_EQ(s.At(10, 3), kWhite);
  s.Canvas.InvertRect(MakeRect(20, 0, 22, 2));
  EXPECT_EQ(s.At(20, 0), RGB(0, 0, 0));
  EXPECT_EQ(s.At(22, 0), kWhite);
  s.Canvas.InvertFrame(MakeRect(30, 0, 40, 10), 2);
  EXPECT_EQ(s.At(30, 5), RGB(0, 0, 0));
  EXPECT_EQ(s.At(35, 1), RGB(0, 0, 0));
  EXPECT_EQ(s.At(39, 9), RGB(0, 0, 0));  // corners inverted once, not twice
  EXPECT_EQ(s.At(35, 5), kWhite);
}

TEST(cxCanvas, RotateBitmap) {
  // The source "ABC / DEF" (3 x 2); each case gives the rows of the result.
  struct Case {
    int Rotation;
    bool Mirror;
    std::vector<std::string> Rows;
  };
  const Case cases[] = {
      {0, false, {"ABC", "DEF"}}, {0, true, {"DEF", "ABC"}},
      {1, false, {"CF", "BE", "AD"}}, {1, true, {"AD", "BE", "CF"}},
      {2, false, {"DA", "EB", "FC"}}, {2, true, {"FC", "EB", "DA"}},
      {3, false, {"FED", "CBA"}}, {3, true, {"CBA", "FED"}},
  };
  auto colourOf = [](char c) { return RGB(BYTE(c), BYTE(c * 2), 7); };
  for (const Case& c : cases) {
    TBitmap b(3, 2);
    const char* src[] = {"ABC", "DEF"};
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) SetPixel(b.Canvas()->Handle(), x, y, colourOf(src[y][x]));
    TcxCanvas::RotateBitmap(b, c.Rotation, c.Mirror);
    ASSERT_EQ(b.Height(), int(c.Rows.size()));
    ASSERT_EQ(b.Width(), int(c.Rows[0].size()));
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x)
        EXPECT_EQ(GetPixel(b.Canvas()->Handle(), x, y), colourOf(c.Rows[size_t(y)][size_t(x)]))
            << "rotation " << c.Rotation << " mirror " << c.Mirror << " at " << x << "," << y;
  }
}

TEST(cxCanvas, ClipRegions) {
  CanvasSheet s;
  auto clip = s.Canvas.GetClipRegion();
  RECT box;
  GetRgnBox(clip->Handle(), &box);
  EXPECT_EQ(box, MakeRect(0, 0, 30000, 30000));

  s.Canvas.FillRect(MakeRect(0, 0, 4, 4), clRed);
  s.Canvas.FillRect(MakeRect(0, 0, 4, 4), nullptr, true);  // excluded afterwards
  s.Canvas.FillRect(MakeRect(0, 0, 8, 8), clBlue);
  EXPECT_EQ(s.At(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(s.At(5, 5), RGB(0, 0, 255));

  auto r = TcxRegion::CreateFromRect(MakeRect(10, 10, 12, 12));
  s.Canvas.SetClipRegion(r, roSet);
  EXPECT_EQ(r, nullptr);
  EXPECT_TRUE(s.Canvas.RectVisible(MakeRect(10, 10, 11, 11)));
  EXPECT_FALSE(s.Canvas.RectVisible(MakeRect(0, 0, 5, 5)));
  auto add = TcxRegion::CreateFromRect(MakeRect(20, 10, 22, 12));
  s.Canvas.SetClipRegion(add, roAdd);
  s.Canvas.FillRect(MakeRect(0, 0, 48, 32), clGreen);
  EXPECT_EQ(s.Ink(), MakeRect(0, 0, 22, 12));
  EXPECT_EQ(s.At(21, 11), RGB(0, 128, 0));
  EXPECT_EQ(s.At(15, 11), kWhite);

  // Relative regions follow the window origin.
  CanvasSheet t;
  t.Canvas.SetWindowOrigin({-5, -5});
  auto rel = TcxRegion::CreateFromRect(MakeRect(0, 0, 2, 2));
  t.Canvas.SetClipRegion(rel, roSet, true, false);
  ASSERT_NE(rel, nullptr);
  EXPECT_TRUE(rel->ContainsXY(0, 0));  // moved back after use
  t.Canvas.FillRect(MakeRect(-5, -5, 20, 20), clRed);
  t.Canvas.SetWindowOrigin({0, 0});
  EXPECT_EQ(t.Ink(), MakeRect(5, 5, 7, 7));
  auto back = t.Canvas.GetClipRegion(false);
  GetRgnBox(back->Handle(), &box);
  EXPECT_EQ(box, MakeRect(5, 5, 7, 7));
}

TEST(cxCanvas, BitmapGlyph) {
  TBitmap glyph(4, 4);
  glyph.Canvas()->Brush()->SetColor(clFuchsia);
  glyph.Canvas()->FillRect(MakeRect(0, 0, 4, 4));
  glyph.Canvas()->Brush()->SetColor(clBlack);
  glyph.Canvas()->FillRect(MakeRect(1, 1, 3, 3));
  glyph.SetTransparentColor(clFuchsia);
  {
    CanvasSheet s;
    s.Canvas.DrawBitmapGlyph(2, 2, glyph, true, clNone);
    EXPECT_EQ(s.Ink(), MakeRect(3, 3, 5, 5));
    EXPECT_EQ(s.Canvas.GetBrush().Style(), bsSolid);
  }
  {
    CanvasSheet s;
    s.Canvas.DrawBitmapGlyph(2, 2, glyph, true, clYellow);
    EXPECT_EQ(s.At(2, 2), RGB(255, 255, 0));
    EXPECT_EQ(s.At(3, 3), RGB(0, 0, 0));
  }
  {
    // Disabled: embossed, the highlight one pixel right and down, the shadow in place.
    CanvasSheet s;
    s.Canvas.DrawBitmapGlyph(2, 2, glyph, false, clBtnFace);
    EXPECT_EQ(s.At(2, 2), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(s.At(3, 3), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(s.At(5, 5), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(s.At(4, 5), GetSysColor(COLOR_BTNHIGHLIGHT));
  }
}

TEST_F(cxCanvasText, DrawTextWithFlags) {
  // An empty text draws nothing and changes nothing.
  {
    CanvasSheet s;
    s.Canvas.GetBrush().SetStyle(bsClear);
    s.Canvas.GetFont().SetColor(clRed);
    s.Canvas.DrawTextWithFlags("", MakeRect(0, 0, 40, 20), false, cxSingleLine);
    EXPECT_EQ(s.Ink(), cxEmptyRect);
    EXPECT_EQ(s.Canvas.GetBrush().Style(), bsClear);
    EXPECT_EQ(s.Canvas.GetFont().Color(), clRed);
  }
  // Right-aligned single-line text: the disabled shadow copy ends one pixel further left, so
  // the highlight copy ends where the enabled text ends.
  const TRect r = MakeRect(0, 0, 48, 30);
  const int flags = cxSingleLine | cxAlignRight | cxAlignVCenter;
  CanvasSheet enabled;
  enabled.Canvas.GetBrush().SetStyle(bsClear);
  enabled.Canvas.GetFont().SetColor(clBlack);
  enabled.Canvas.DrawTextWithFlags("Ab", r, true, flags);
  const TRect e = enabled.Ink();
  ASSERT_FALSE(RectIsEmpty(e));
  EXPECT_LE(e.right, 48);
  EXPECT_GE(e.right, 46);

  const INT idx[] = {COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW};
  const COLORREF cols[] = {RGB(255, 255, 255), RGB(0, 0, 0)};
  SetSysColors(2, idx, cols);  // the highlight copy vanishes on white: only the shadow shows
  CanvasSheet disabled;
  disabled.Canvas.GetFont().SetColor(clRed);
  disabled.Canvas.DrawTextWithFlags("Ab", r, false, flags);
  const TRect d = disabled.Ink();
  EXPECT_EQ(d.right, e.right - 1);
  EXPECT_EQ(d.top, e.top);
  EXPECT_EQ(disabled.Canvas.GetFont().Color(), clRed);
  EXPECT_EQ(disabled.Canvas.GetBrush().Style(), bsSolid);

  // With a visible highlight colour, the highlight copy ends where the enabled text does.
  const COLORREF cols2[] = {RGB(0, 200, 0), RGB(0, 0, 0)};
  SetSysColors(2, idx, cols2);
  CanvasSheet both;
  both.Canvas.DrawTextWithFlags("Ab", r, false, flags);
  EXPECT_EQ(both.Ink().right, e.right);
  ResetSysColors();
}

TEST_F(cxCanvasText, TextMeasuring) {
  CanvasSheet s;
  EXPECT_EQ(s.Canvas.TextExtent(""), (SIZE{0, 0}));
  const SIZE ab = s.Canvas.TextExtent("Ab");
  EXPECT_GT(ab.cx, 0);
  EXPECT_GT(ab.cy, 0);
  TFont big;
  big.SetSize(20);
  EXPECT_GT(s.Canvas.GetFontHeight(big), ab.cy);
  // Centred text in a wider rectangle moves by half the difference.
  const TRect calc = s.Canvas.CalculateTextRect("Ab", MakeRect(0, 0, 200, 100), cxSingleLine | cxAlignHCenter | cxAlignBottom);
  EXPECT_EQ(calc.bottom, 100);
  EXPECT_EQ(calc.left, (200 - RectWidth(calc)) / 2);
  TRect v = MakeRect(0, 0, 100, 100);
  const int h = s.Canvas.TextHeight("Ab");
  s.Canvas.AlignTextRectVertically(v, "Ab", false, false, false, true, vaBottom);
  EXPECT_EQ(v.top, 100 - h);
  v = MakeRect(0, 0, 100, 100);
  s.Canvas.AlignTextRectVertically(v, "Ab", false, false, false, false, vaBottom);
  EXPECT_EQ(v.top, 99 - h);
  v = MakeRect(0, 10, 100, 100);
  s.Canvas.AlignTextRectVertically(v, "Ab", false, false, false, true, vaTop);
  EXPECT_EQ(v.top, 10);
}

TEST(cxCanvas, ImageListItems) {
  // A strip of two 3 x 3 images on a fuchsia mask: a black dot in the first, a red one in the
  // second.
  TBitmap strip(6, 3);
  strip.Canvas()->Brush()->SetColor(clFuchsia);
  strip.Canvas()->FillRect(MakeRect(0, 0, 6, 3));
  SetPixel(strip.Canvas()->Handle(), 1, 1, RGB(0, 0, 0));
  SetPixel(strip.Canvas()->Handle(), 4, 1, RGB(255, 0, 0));
  TImageList images(3, 3);
  EXPECT_EQ(images.AddMasked(&strip, clFuchsia), 0);
  ASSERT_EQ(images.Count(), 2);

  CanvasSheet s;
  s.Canvas.DrawImageListItem(images, 10, 10, 1);
  EXPECT_EQ(s.Ink(), MakeRect(11, 11, 12, 12));
  EXPECT_EQ(s.At(11, 11), RGB(255, 0, 0));
  s.Canvas.DrawImageListItem(images, 0, 0, 2);   // outside the list: nothing
  s.Canvas.DrawImageListItem(images, 0, 0, -1);
  EXPECT_EQ(s.Ink(), MakeRect(11, 11, 12, 12));

  CanvasSheet d;
  d.Canvas.GetFont().SetColor(clRed);
  d.Canvas.DrawImageListItem(images, 0, 0, 0, false);
  EXPECT_EQ(d.At(1, 1), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(d.Canvas.GetFont().Color(), clRed);
}

TEST(cxRegion, CombineMoveAndContain) {
  auto a = TcxRegion::CreateFromBounds(0, 0, 10, 10);
  auto b = TcxRegion::CreateFromRect(MakeRect(5, 5, 15, 15));
  a->CombineRegion(*b, roAdd);
  EXPECT_TRUE(a->ContainsXY(14, 14));
  a->CombineRegion(*b, roSubtract);
  EXPECT_FALSE(a->ContainsXY(7, 7));
  EXPECT_TRUE(a->ContainsPoint({2, 2}));
  a->CombineRegion(b, roIntersect, true);  // the other region is freed
  EXPECT_EQ(b, nullptr);
  EXPECT_TRUE(a->IsEmpty());
  auto c = TcxRegion::CreateEmpty();
  EXPECT_TRUE(c->IsEmpty());
  auto d = TcxRegion::CreateFromBounds(0, 0, 2, 2);
  c->CombineRegion(d, roSet, false);
  ASSERT_NE(d, nullptr);
  c->MoveBy(10, 0);
  EXPECT_TRUE(c->ContainsXY(11, 1));
  EXPECT_FALSE(c->ContainsXY(1, 1));
  EXPECT_TRUE(d->ContainsXY(1, 1));
}
