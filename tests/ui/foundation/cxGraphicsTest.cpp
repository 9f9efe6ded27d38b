#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"
#include "ui/foundation/cxGraphics.h"


namespace {

COLORREF PixelOf(TBitmap& B, int X, int Y) {
  const uint32_t p = GetBitmapSurface(B.Handle())->GetPixel32(X, Y);
  return RGB(BYTE(p >> 16), BYTE(p >> 8), BYTE(p));
}

void Fill(TBitmap& B, COLORREF C) {
  B.Canvas()->Brush()->SetColor(TColor(C));
  B.Canvas()->FillRect(MakeRect(0, 0, B.Width(), B.Height()));
}

struct SysColorGuard {
  ~SysColorGuard() { ResetSysColors(); }
};

struct BlendHooks {
  ~BlendHooks() {
    cxSetAlphaBlendAvailable(true);
    cxSetScreenBitsPerPixel(0);
  }
};

}  // namespace

TEST(cxGraphics, MixSystemLightColorClampsChannels) {
  SysColorGuard guard;
  const INT idx[] = {COLOR_BTNFACE, COLOR_HIGHLIGHT, COLOR_WINDOW};
  const COLORREF cols[] = {RGB(200, 100, 50), RGB(10, 20, 250), RGB(255, 255, 255)};
  SetSysColors(3, idx, cols);
  // R: -4 + 3 + 184; G: -2 + 6 + 184; B: -1 + 75 + 184 = 258, clamped.
  EXPECT_EQ(COLORREF(MixSystemLightColor(-2, 30, 72)), RGB(183, 188, 255));
  EXPECT_EQ(COLORREF(LightHotColor()), RGB(183, 188, 255));
  // Negative sums clamp to 0.
  EXPECT_EQ(COLORREF(MixSystemLightColor(-100, 0, 0)), RGB(0, 0, 0));

  // High-contrast schemes (black or white face): the highlight colour itself.
  const COLORREF black[] = {RGB(0, 0, 0), RGB(10, 20, 250), RGB(255, 255, 255)};
  SetSysColors(3, idx, black);
  EXPECT_EQ(COLORREF(MixSystemLightColor(14, 44, 40)), RGB(10, 20, 250));
  const COLORREF white[] = {RGB(255, 255, 255), RGB(1, 2, 3), RGB(255, 255, 255)};
  SetSysColors(3, idx, white);
  EXPECT_EQ(COLORREF(LightPressedColor()), RGB(1, 2, 3));
  EXPECT_EQ(COLORREF(NearestScreenColor(TColor(RGB(12, 34, 56)))), RGB(12, 34, 56));
}

TEST(cxGraphics, BlendWithTheSystemFunction) {
  BlendHooks hooks;
  TBitmap dest(4, 3), bg(4, 3), src(4, 3);
  Fill(bg, RGB(100, 100, 100));
  Fill(src, RGB(200, 0, 50));
  BlendBitmapsWithAlpha(dest, bg, src, 255);
  EXPECT_EQ(PixelOf(dest, 3, 2), RGB(200, 0, 50));
  BlendBitmapsWithAlpha(dest, bg, src, 0);
  EXPECT_EQ(PixelOf(dest, 0, 0), RGB(100, 100, 100));
  // A smaller source blends only where it is; the rest shows the background.
  TBitmap small(2, 2);
  Fill(small, RGB(0, 0, 0));
  BlendBitmapsWithAlpha(dest, bg, small, 255);
  EXPECT_EQ(PixelOf(dest, 1, 1), RGB(0, 0, 0));
  EXPECT_EQ(PixelOf(dest, 3, 2), RGB(100, 100, 100));
}

TEST(cxGraphics, BlendFallbackWalksEachBitmapInItsOwnFormat) {
  BlendHooks hooks;
  cxSetAlphaBlendAvailable(false);
  cxSetScreenBitsPerPixel(32);
  // Different sizes and pixel formats: nothing is read or written outside any of them.
  TBitmap dest(5, 4), bg, src;
  bg.SetPixelFormat(pf24bit);
  bg.SetSize(7, 3);
  src.SetPixelFormat(pf24bit);
  src.SetSize(3, 6);
  Fill(dest, RGB(0, 0, 0));  // new bitmaps are white; black marks what the blend leaves alone
  Fill(bg, RGB(100, 100, 100));
  Fill(src, RGB(200, 0, 51));
  BlendBitmapsWithAlpha(dest, bg, src, 255);
  EXPECT_EQ(PixelOf(dest, 2, 2), RGB(200, 0, 51));
  EXPECT_EQ(PixelOf(dest, 4, 0), RGB(100, 100, 100));  // outside the source: background
  BlendBitmapsWithAlpha(dest, bg, src, 0);
  EXPECT_EQ(PixelOf(dest, 0, 0), RGB(100, 100, 100));
  // Each part rounded on its own: 200 * 128/255 = 100.4 -> 100, 100 * 127/255 = 49.8 -> 50.
  BlendBitmapsWithAlpha(dest, bg, src, 128);
  EXPECT_EQ(PixelOf(dest, 1, 1), RGB(150, 50, 76));
  EXPECT_EQ(PixelOf(dest, 4, 3), RGB(0, 0, 0));  // below the background: untouched

  // A 256-colour screen: the source is drawn unblended.
  cxSetScreenBitsPerPixel(8);
  TBitmap d2(3, 3);
  BlendBitmapsWithAlpha(d2, bg, src, 10);
  EXPECT_EQ(PixelOf(d2, 2, 2), RGB(200, 0, 51));
}

TEST(cxGraphics, HalftoneFill) {
  TBitmap b(10, 4);
  Fill(b, RGB(0, 0, 0));  // new bitmaps are white; black marks what the fill leaves alone
  TcxCanvas canvas(b.Canvas());
  const COLORREF oldText = GetTextColor(canvas.GetHandle());
  FillHalftoneRect(canvas, MakeRect(1, 0, 9, 4), TColor(RGB(255, 0, 0)), TColor(RGB(0, 0, 255)));
  const COLORREF bk = RGB(255, 0, 0), fg = RGB(0, 0, 255);
  for (int y = 0; y < 4; ++y)
    for (int x = 1; x < 9; ++x) EXPECT_EQ(PixelOf(b, x, y), ((x + y) % 2 == 0) ? bk : fg) << x << "," << y;
  EXPECT_EQ(PixelOf(b, 0, 0), RGB(0, 0, 0));  // outside untouched
  EXPECT_EQ(GetTextColor(canvas.GetHandle()), oldText);
}

TEST(cxGraphics, DropArrowPoints) {
  const TRect r = MakeRect(20, 30, 60, 50);
  struct Case {
    TcxArrowPlace Side;
    TPoint First0, First1, Second0, Second3;
  };
  const Case cases[] = {
      {apLeft, {20, 29}, {15, 24}, {20, 50}, {22, 58}},
      {apRight, {60, 29}, {55, 24}, {60, 50}, {62, 58}},
      {apTop, {19, 30}, {14, 25}, {60, 30}, {68, 32}},
      {apBottom, {19, 50}, {14, 45}, {60, 50}, {68, 52}},
  };
  for (const Case& c : cases) {
    std::vector<TPoint> a, b;
    GetDropArrowPolygons(r, c.Side, a, b);
    ASSERT_EQ(a.size(), 7u);
    ASSERT_EQ(b.size(), 7u);
    EXPECT_EQ(a[0], c.First0);
    EXPECT_EQ(a[1], c.First1);
    EXPECT_EQ(b[0], c.Second0);
    EXPECT_EQ(b[3], c.Second3);
  }

  // Filled in the brush colour, outlined in the inverse of it for clDefault.
  TBitmap bmp(40, 40);
  Fill(bmp, RGB(255, 255, 255));
  TcxCanvas canvas(bmp.Canvas());
  DrawDropArrows(canvas, MakeRect(20, 15, 30, 25), apLeft, clDefault, TColor(RGB(255, 0, 0)));
  EXPECT_EQ(PixelOf(bmp, 20, 14), RGB(0, 255, 255));  // the tip above the top end
  EXPECT_EQ(PixelOf(bmp, 20, 10), RGB(255, 0, 0));    // inside the head
  EXPECT_EQ(PixelOf(bmp, 20, 25), RGB(0, 255, 255));  // the tip at the bottom end
  EXPECT_EQ(PixelOf(bmp, 20, 29), RGB(255, 0, 0));
  EXPECT_EQ(PixelOf(bmp, 25, 20), RGB(255, 255, 255));
}

TEST(cxGraphics, MeasureFontText) {
  const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::filesystem::exists(font)) GTEST_SKIP() << "test font missing";
  SetTextFontFileOverride(font);
  TFont f;
  f.SetSize(14);
  const SIZE own = MeasureFontText(f, "Hello");
  EXPECT_EQ(MeasureFontText(f, "Hello", 14), own);
  EXPECT_LT(GetFontTextWidth(f, "Hello", 8), own.cx);
  EXPECT_EQ(GetFontTextHeight(f, "Hello"), own.cy);
  EXPECT_EQ(f.Size(), 14);  // the caller's font is not touched
  SetTextFontFileOverride("");
}

TEST(cxGraphics, ViewParamsAndBitmaps) {
  TBitmap b(4, 4);
  TcxCanvas canvas(b.Canvas());
  TFont font;
  font.SetName("Arial");
  TcxViewParams vp;
  vp.Font = &font;
  vp.TextColor = clRed;
  vp.Color = clYellow;
  ApplyViewParamsToCanvas(canvas, vp);
  EXPECT_EQ(canvas.GetFont().Name(), "Arial");
  EXPECT_EQ(canvas.GetFont().Color(), clRed);
  EXPECT_EQ(canvas.GetBrush().Color(), clYellow);

  auto sized = CreateSizedBitmap({5, 3}, pf24bit);
  EXPECT_EQ(sized->Width(), 5);
  EXPECT_EQ(sized->PixelFormat(), pf24bit);
  TBitmap src(4, 4);
  Fill(src, RGB(9, 9, 9));
  SetPixel(src.Canvas()->Handle(), 3, 3, RGB(1, 2, 3));
  Fill(*sized, RGB(255, 255, 255));
  CopyBitmapRectOffset(*sized, src, {-1, -1}, MakeRect(2, 2, 4, 4), {0, 0});
  EXPECT_EQ(PixelOf(*sized, 2, 2), RGB(1, 2, 3));
  EXPECT_EQ(PixelOf(*sized, 0, 0), RGB(255, 255, 255));

  TPoint p{3, 4};
  SetCanvasWindowOrg(*b.Canvas(), p);
  EXPECT_EQ(p, (TPoint{0, 0}));
  EXPECT_EQ(canvas.GetWindowOrigin(), (TPoint{3, 4}));
  EXPECT_EQ(canvas.GetDeviceOrigin(), (TPoint{-3, -4}));
}

TEST(cxBrushCache, DeletionsWaitForTheLastUnlock) {
  const int live = GdiLiveObjectCount();
  {
    TcxBrushCache cache;
    HBRUSH red = cache.AddBrush(clRed);
    EXPECT_EQ(cache.AddBrush(clRed), red);
    HBRUSH blue = cache.AddBrush(clBlue);
    EXPECT_EQ(cache.Count(), 2);
    cache.LockUpdates();
    cache.LockUpdates();
    cache.ReleaseBrush(blue);  // count below zero: deletion pending
    EXPECT_EQ(cache.Count(), 2);
    EXPECT_EQ(cache.PendingDeletions(), 1);
    EXPECT_NE(cache.AddBrush(clBlue), blue);  // a pending entry is not handed out again
    cache.UnlockUpdates();
    EXPECT_EQ(cache.Count(), 3);
    cache.UnlockUpdates();
    EXPECT_EQ(cache.Count(), 2);
    EXPECT_EQ(cache.PendingDeletions(), 0);
    cache.ReleaseBrush(red);
    cache.ReleaseBrush(red);  // unlocked: deleted at once
    EXPECT_EQ(cache.Count(), 1);
    cache.UnlockUpdates();  // unbalanced unlock is harmless
  }
  EXPECT_EQ(GdiLiveObjectCount(), live);
}

TEST(cxGraphics, DrawingLeavesNoObjectsBehind) {
  GetSharedScreenCanvas();  // the shared objects live for the whole run
  cxHalftoneBrush();
  const int live = GdiLiveObjectCount();
  {
    TBitmap b(20, 20);
    TcxCanvas canvas(b.Canvas());
    canvas.GetFont().SetSize(12);
    canvas.DrawTextWithFlags("Xy", MakeRect(0, 0, 20, 20), false, cxSingleLine);
    canvas.GetFont().SetStyle({fsBold});
    canvas.GetPen().SetColor(clRed);
    canvas.GetBrush().SetStyle(bsDiagCross);
    canvas.FrameRect(MakeRect(0, 0, 10, 10), clBlue, 2);
    FillHalftoneRect(canvas, MakeRect(0, 0, 5, 5), clWhite, clBlack);
    DrawDropArrows(canvas, MakeRect(5, 5, 15, 15), apTop, clBlack, clWhite);
    auto clip = canvas.GetClipRegion();
    canvas.SetClipRegion(clip, roIntersect);
    TBitmap other(5, 5);
    BlendBitmapsWithAlpha(b, other, other, 50);
    b.SetSize(30, 10);
    TcxCanvas::RotateBitmap(b, 1);
    MeasureFontText(canvas.GetFont(), "abc", 20);
  }
  EXPECT_EQ(GdiLiveObjectCount(), live);
}
