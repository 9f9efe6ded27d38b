// Regions, clipping, device contexts on outside surfaces, paths, resources and PNG files.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "GdiTestUtil.h"
#include "platform/gdi/GdiScope.h"

namespace {
constexpr COLORREF kWhiteRgn = RGB(255, 255, 255);
constexpr COLORREF kBlackRgn = RGB(0, 0, 0);
constexpr COLORREF kRedRgn = RGB(255, 0, 0);

std::vector<RECT> Rects(HRGN r) {
  std::vector<RECT> v;
  GetRegionRects(r, v);
  return v;
}
}  // namespace

TEST(Regions, CombineModes) {
  struct Case {
    int mode;
    int kind;
    int area;
  } cases[] = {{RGN_AND, SIMPLEREGION, 25}, {RGN_OR, COMPLEXREGION, 175}, {RGN_XOR, COMPLEXREGION, 150},
               {RGN_DIFF, COMPLEXREGION, 75}, {RGN_COPY, SIMPLEREGION, 100}};
  for (const auto& c : cases) {
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    HRGN d = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(d, a, b, c.mode), c.kind) << c.mode;
    int area = 0;
    for (const RECT& r : Rects(d)) area += (r.right - r.left) * (r.bottom - r.top);
    EXPECT_EQ(area, c.area) << c.mode;
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(d);
  }
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  EXPECT_EQ(CombineRgn(a, a, a, RGN_DIFF), NULLREGION);
  EXPECT_EQ(CombineRgn(a, a, nullptr, RGN_OR), ERROR);
  EXPECT_EQ(CombineRgn(a, a, a, 99), ERROR);
  DeleteObject(a);
}

TEST(Regions, TestsBoxOffsetAndEquality) {
  HRGN r = CreateRectRgn(10, 10, 0, 0);  // corners in any order
  RECT box;
  EXPECT_EQ(GetRgnBox(r, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{0, 0, 10, 10}));
  EXPECT_TRUE(PtInRegion(r, 0, 0));
  EXPECT_TRUE(PtInRegion(r, 9, 9));
  EXPECT_FALSE(PtInRegion(r, 10, 5));
  RECT in{9, 9, 20, 20}, out{10, 0, 20, 10};
  EXPECT_TRUE(RectInRegion(r, &in));
  EXPECT_FALSE(RectInRegion(r, &out));
  EXPECT_EQ(OffsetRgn(r, 5, -5), SIMPLEREGION);
  HRGN s = CreateRectRgn(5, -5, 15, 5);
  EXPECT_TRUE(EqualRgn(r, s));
  SetRectRgn(s, 0, 0, 1, 1);
  EXPECT_FALSE(EqualRgn(r, s));
  HRGN e = CreateRectRgn(3, 3, 3, 8);
  EXPECT_EQ(GetRgnBox(e, &box), NULLREGION);
  EXPECT_EQ(box, (RECT{0, 0, 0, 0}));
  DeleteObject(r);
  DeleteObject(s);
  DeleteObject(e);
}

TEST(Regions, PolygonRegionsUnderBothRules) {
  // Two overlapping squares as one polygon list: the overlap is a hole under ALTERNATE only.
  POINT pts[] = {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {3, 3}, {9, 3}, {9, 9}, {3, 9}};
  INT counts[] = {4, 4};
  HRGN alt = CreatePolyPolygonRgn(pts, counts, 2, ALTERNATE);
  HRGN win = CreatePolyPolygonRgn(pts, counts, 2, WINDING);
  EXPECT_FALSE(PtInRegion(alt, 4, 4));
  EXPECT_TRUE(PtInRegion(win, 4, 4));
  EXPECT_TRUE(PtInRegion(alt, 1, 1));
  EXPECT_TRUE(PtInRegion(alt, 8, 8));
  EXPECT_FALSE(PtInRegion(alt, 9, 8));
  POINT tri[] = {{0, 0}, {8, 0}, {0, 8}};
  HRGN t = CreatePolygonRgn(tri, 3, ALTERNATE);
  RECT box;
  GetRgnBox(t, &box);
  EXPECT_EQ(box, (RECT{0, 0, 8, 8}));
  EXPECT_TRUE(PtInRegion(t, 0, 7));
  EXPECT_FALSE(PtInRegion(t, 1, 7));
  EXPECT_EQ(CreatePolygonRgn(tri, 3, 7), nullptr);
  DeleteObject(alt);
  DeleteObject(win);
  DeleteObject(t);
}

TEST(Regions, EllipseAndRoundRectRegionsMatchTheirShapes) {
  HRGN e = CreateEllipticRgn(1, 1, 11, 11);
  TestCanvas cv(12, 12);
  SelectObject(cv.dc, GetStockObject(NULL_PEN));
  SelectObject(cv.dc, GetStockObject(BLACK_BRUSH));
  Ellipse(cv.dc, 1, 1, 11, 11);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) EXPECT_EQ(PtInRegion(e, x, y) != 0, cv.At(x, y) == kBlackRgn) << x << "," << y;
  SelectObject(cv.dc, GetStockObject(BLACK_PEN));
  SelectObject(cv.dc, GetStockObject(WHITE_BRUSH));
  HRGN rr = CreateRoundRectRgn(0, 0, 20, 10, 6, 6);
  EXPECT_FALSE(PtInRegion(rr, 0, 0));
  EXPECT_TRUE(PtInRegion(rr, 10, 0));
  EXPECT_TRUE(PtInRegion(rr, 0, 5));
  EXPECT_FALSE(PtInRegion(rr, 19, 9));
  DeleteObject(e);
  DeleteObject(rr);
}

TEST(Regions, FillFrameInvertAndPaint) {
  TestCanvas cv(10, 10);
  HRGN r = CreateRectRgn(1, 1, 9, 9);
  HBRUSH red = CreateSolidBrush(kRedRgn);
  FrameRgn(cv.dc, r, red, 2, 1);
  EXPECT_EQ(cv.At(1, 1), kRedRgn);
  EXPECT_EQ(cv.At(2, 4), kRedRgn);
  EXPECT_EQ(cv.At(3, 4), kWhiteRgn);
  EXPECT_EQ(cv.At(4, 1), kRedRgn);
  EXPECT_EQ(cv.At(4, 2), kWhiteRgn);
  EXPECT_EQ(cv.Count(kRedRgn), 64 - 4 * 6);
  cv.Fill(kWhiteRgn);
  FillRgn(cv.dc, r, red);
  EXPECT_EQ(cv.Count(kRedRgn), 64);
  InvertRgn(cv.dc, r);
  EXPECT_EQ(cv.At(4, 4), RGB(0, 255, 255));
  SelectObject(cv.dc, red);
  SetROP2(cv.dc, R2_XORPEN);
  PaintRgn(cv.dc, r);
  EXPECT_EQ(cv.At(4, 4), kWhiteRgn);
  SelectObject(cv.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(red);
  DeleteObject(r);
}

TEST(Clipping, SelectExcludeIntersectAndVisibility) {
  TestCanvas cv(10, 10);
  HRGN r = CreateRectRgn(2, 2, 8, 8);
  EXPECT_EQ(SelectClipRgn(cv.dc, r), SIMPLEREGION);
  OffsetRgn(r, 10, 10);  // the DC holds a copy
  EXPECT_EQ(ExcludeClipRect(cv.dc, 4, 4, 6, 6), COMPLEXREGION);
  cv.Fill(kRedRgn);
  SelectClipRgn(cv.dc, nullptr);
  EXPECT_EQ(cv.Count(kRedRgn), 36 - 4);
  EXPECT_EQ(cv.At(4, 4), kWhiteRgn);
  EXPECT_EQ(cv.At(2, 2), kRedRgn);
  // Intersect on a DC without a clip region starts from the whole surface.
  EXPECT_EQ(IntersectClipRect(cv.dc, 0, 0, 3, 3), SIMPLEREGION);
  EXPECT_TRUE(PtVisible(cv.dc, 2, 2));
  EXPECT_FALSE(PtVisible(cv.dc, 3, 2));
  RECT a{2, 2, 5, 5}, b{3, 3, 5, 5};
  EXPECT_TRUE(RectVisible(cv.dc, &a));
  EXPECT_FALSE(RectVisible(cv.dc, &b));
  RECT box;
  EXPECT_EQ(GetClipBox(cv.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{0, 0, 3, 3}));
  // Rectangles are logical: with a window origin the clip moves.
  SetWindowOrgEx(cv.dc, 1, 1, nullptr);
  EXPECT_TRUE(PtVisible(cv.dc, 3, 3));
  GetClipBox(cv.dc, &box);
  EXPECT_EQ(box, (RECT{1, 1, 4, 4}));
  HRGN got = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(cv.dc, got), 1);
  GetRgnBox(got, &box);
  EXPECT_EQ(box, (RECT{0, 0, 3, 3}));  // device coordinates
  EXPECT_EQ(ExtSelectClipRgn(cv.dc, got, RGN_DIFF), NULLREGION);
  EXPECT_EQ(ExtSelectClipRgn(cv.dc, nullptr, RGN_AND), ERROR);
  EXPECT_EQ(SelectObject(cv.dc, got), reinterpret_cast<HGDIOBJ>(uintptr_t(SIMPLEREGION)));
  DeleteObject(got);
  DeleteObject(r);
}

TEST(Clipping, WindowAndViewportOrigins) {
  TestCanvas cv(10, 10);
  POINT prev;
  SetWindowOrgEx(cv.dc, 5, 5, nullptr);
  OffsetWindowOrgEx(cv.dc, 1, 0, &prev);
  EXPECT_EQ(prev, (POINT{5, 5}));
  SetViewportOrgEx(cv.dc, 2, 2, nullptr);
  OffsetViewportOrgEx(cv.dc, 0, 1, nullptr);
  POINT p{6, 5};
  LPtoDP(cv.dc, &p, 1);
  EXPECT_EQ(p, (POINT{2, 3}));
  DPtoLP(cv.dc, &p, 1);
  EXPECT_EQ(p, (POINT{6, 5}));
  RECT r{6, 5, 7, 6};
  FillRect(cv.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetWindowOrgEx(cv.dc, 0, 0, nullptr);
  SetViewportOrgEx(cv.dc, 0, 0, nullptr);
  EXPECT_EQ(cv.At(2, 3), kBlackRgn);
  EXPECT_EQ(cv.Count(kBlackRgn), 1);
}

TEST(SurfaceDC, OriginAndVisibleRegionFromTheCreator) {
  Surface screen(20, 20);
  screen.Fill(0x00FFFFFF);
  HDC dc = CreateSurfaceDC(&screen, 5, 5);
  HRGN vis = CreateRectRgn(0, 0, 4, 4);  // device coordinates of the DC
  DC_SetVisibleRegion(dc, vis);
  DeleteObject(vis);
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
  HBRUSH red = CreateSolidBrush(kRedRgn);
  RECT all{-10, -10, 30, 30};
  FillRect(dc, &all, red);
  int n = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      if ((screen.GetPixel32(x, y) & 0xFFFFFF) == 0xFF0000) ++n;
  EXPECT_EQ(n, 16);
  EXPECT_EQ(screen.GetPixel32(5, 5) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(screen.GetPixel32(9, 9) & 0xFFFFFF, 0xFFFFFFu);
  RECT box;
  EXPECT_EQ(DC_GetDeviceClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{0, 0, 4, 4}));
  // A memory DC cannot select bitmaps into a window DC.
  HBITMAP bmp = CreateBitmap(2, 2, 1, 32, nullptr);
  EXPECT_EQ(SelectObject(dc, bmp), nullptr);
  DeleteObject(bmp);
  DeleteObject(red);
  DeleteDC(dc);
}

TEST(SurfaceDC, BlendMaskIsClippedAndMixesCoverage) {
  TestCanvas cv(6, 2, kWhiteRgn);
  IntersectClipRect(cv.dc, 0, 0, 3, 2);
  const uint8_t cov[6] = {0, 128, 255, 255, 255, 255};
  DC_BlendMask(cv.dc, 0, 0, cov, 6, 1, 6, kBlackRgn);
  EXPECT_EQ(cv.At(0, 0), kWhiteRgn);
  EXPECT_EQ(cv.At(1, 0), RGB(127, 127, 127));
  EXPECT_EQ(cv.At(2, 0), kBlackRgn);
  SelectClipRgn(cv.dc, nullptr);
  EXPECT_EQ(cv.At(3, 0), kWhiteRgn);  // clipped away
  DC_FillSolidRect(cv.dc, {0, 1, 6, 2}, kRedRgn);
  EXPECT_EQ(cv.Count(kRedRgn), 6);
  EXPECT_EQ(GetCurrentObject(cv.dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
}

TEST(Paths, FillStrokeAndRegion) {
  TestCanvas cv(12, 12);
  EXPECT_TRUE(BeginPath(cv.dc));
  MoveToEx(cv.dc, 2, 2, nullptr);
  LineTo(cv.dc, 9, 2);
  LineTo(cv.dc, 9, 9);
  LineTo(cv.dc, 2, 9);
  EXPECT_TRUE(CloseFigure(cv.dc));
  EXPECT_TRUE(EndPath(cv.dc));
  EXPECT_EQ(cv.Count(kWhiteRgn), 144);  // nothing drawn while recording
  EXPECT_EQ(GetPath(cv.dc, nullptr, nullptr, 0), 4);
  HRGN r = PathToRegion(cv.dc);
  ASSERT_NE(r, nullptr);
  RECT box;
  GetRgnBox(r, &box);
  EXPECT_EQ(box, (RECT{2, 2, 9, 9}));
  EXPECT_EQ(PathToRegion(cv.dc), nullptr);  // the path is gone
  DeleteObject(r);

  BeginPath(cv.dc);
  Rectangle(cv.dc, 2, 2, 10, 10);
  EndPath(cv.dc);
  HBRUSH red = CreateSolidBrush(kRedRgn);
  SelectObject(cv.dc, red);
  EXPECT_TRUE(StrokeAndFillPath(cv.dc));
  // The same pixels as Rectangle draws.
  TestCanvas ref(12, 12);
  SelectObject(ref.dc, red);
  Rectangle(ref.dc, 2, 2, 10, 10);
  EXPECT_EQ(cv.Art(), ref.Art());
  EXPECT_EQ(cv.Count(kRedRgn), ref.Count(kRedRgn));
  SelectObject(cv.dc, GetStockObject(WHITE_BRUSH));
  SelectObject(ref.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(red);
  EXPECT_FALSE(StrokePath(cv.dc));  // no path
}

TEST(Paths, WidenAndSelectClipPath) {
  TestCanvas cv(20, 20);
  HPEN wide = CreatePen(PS_SOLID, 4, kBlackRgn);
  SelectObject(cv.dc, wide);
  BeginPath(cv.dc);
  MoveToEx(cv.dc, 4, 10, nullptr);
  LineTo(cv.dc, 16, 10);
  EndPath(cv.dc);
  EXPECT_TRUE(WidenPath(cv.dc));
  HRGN r = PathToRegion(cv.dc);
  EXPECT_TRUE(PtInRegion(r, 10, 8));
  EXPECT_TRUE(PtInRegion(r, 10, 11));
  EXPECT_FALSE(PtInRegion(r, 10, 13));
  EXPECT_FALSE(PtInRegion(r, 10, 6));
  DeleteObject(r);
  SelectObject(cv.dc, GetStockObject(BLACK_PEN));
  DeleteObject(wide);

  BeginPath(cv.dc);
  Ellipse(cv.dc, 0, 0, 20, 20);
  EndPath(cv.dc);
  EXPECT_TRUE(SelectClipPath(cv.dc, RGN_COPY));
  cv.Fill(kRedRgn);
  SelectClipRgn(cv.dc, nullptr);
  EXPECT_EQ(cv.At(0, 0), kWhiteRgn);
  EXPECT_EQ(cv.At(10, 10), kRedRgn);
  EXPECT_TRUE(AbortPath(cv.dc));
}

TEST(Paths, WidenedPolylineStrokesOnlyItsOutline) {
  // A cased line: widen an L-shaped polyline, then stroke the outline with a thin pen.
  for (int mode : {ALTERNATE, WINDING}) {
    TestCanvas cv(30, 30);
    SetPolyFillMode(cv.dc, mode);
    LOGBRUSH lb{BS_SOLID, kBlackRgn, 0};
    HPEN wide = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, 8, &lb, 0, nullptr);
    HGDIOBJ old = SelectObject(cv.dc, wide);
    BeginPath(cv.dc);
    POINT pts[3] = {{5, 5}, {20, 5}, {20, 25}};
    Polyline(cv.dc, pts, 3);
    EndPath(cv.dc);
    ASSERT_TRUE(WidenPath(cv.dc));
    SelectObject(cv.dc, old);
    DeleteObject(wide);
    HRGN r = PathToRegion(cv.dc);
    EXPECT_TRUE(PtInRegion(r, 10, 5));
    EXPECT_TRUE(PtInRegion(r, 20, 20));
    EXPECT_TRUE(PtInRegion(r, 23, 2));  // the mitred corner
    EXPECT_FALSE(PtInRegion(r, 10, 10));
    EXPECT_FALSE(PtInRegion(r, 4, 5));   // flat cap
    BeginPath(cv.dc);
    Polyline(cv.dc, pts, 3);
    EndPath(cv.dc);
    HPEN wide2 = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, 8, &lb, 0, nullptr);
    old = SelectObject(cv.dc, wide2);
    WidenPath(cv.dc);
    SelectObject(cv.dc, old);
    DeleteObject(wide2);
    SelectObject(cv.dc, GetStockObject(NULL_BRUSH));
    ASSERT_TRUE(StrokeAndFillPath(cv.dc));
    SelectObject(cv.dc, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(cv.At(10, 1), kBlackRgn);   // top edge of the band
    EXPECT_EQ(cv.At(10, 5), kWhiteRgn);   // no seams inside
    EXPECT_EQ(cv.At(20, 15), kWhiteRgn);
    EXPECT_EQ(cv.At(16, 15), kBlackRgn);  // inner edge of the vertical leg
    DeleteObject(r);
  }
}

namespace {
constexpr COLORREF kBlueRgn = RGB(0, 0, 255);

// A widened path as a 120 x 90 picture cases it: two lines, an arc and a close, and a polyline
// running out of the picture, widened with the pen, then filled in blue and outlined in red with
// a pen two pixels wide.
void WidenedScenePath(HDC dc) {
  BeginPath(dc);
  MoveToEx(dc, 15, 75, nullptr);
  LineTo(dc, 45, 15);
  LineTo(dc, 85, 40);
  ArcTo(dc, 55, 30, 105, 80, 105, 55, 55, 55);
  CloseFigure(dc);
  const POINT route[] = {{-20, 50}, {30, 86}, {70, 60}, {130, 84}};
  Polyline(dc, route, 4);
  EndPath(dc);
}

void DrawWidenedScene(HDC dc, HPEN pen) {
  {
    TSelectObject penSel(dc, pen);
    WidenedScenePath(dc);
    WidenPath(dc);
  }
  TGdiObject<HPEN> outline(CreatePen(PS_SOLID, 2, kRedRgn));
  TSelectObject outlineSel(dc, outline.Get());
  TGdiObject<HBRUSH> brush(CreateSolidBrush(kBlueRgn));
  TSelectObject brushSel(dc, brush.Get());
  StrokeAndFillPath(dc);
}
}  // namespace

// Filled, a widened path paints what its stroke paints. It is widened for what its DC can show,
// so widening it in a small window onto a picture, or through a clip, gives exactly the pixels
// the whole picture has there: its cut lies out of sight even of the outline stroked along it,
// for pens of every kind and width.
TEST(Paths, WidenedPathsCutToATargetMatchTheWholePicture) {
  LOGBRUSH black{BS_SOLID, kBlackRgn, 0};
  const struct {
    const char* name;
    HPEN (*make)(const LOGBRUSH&);
  } pens[] = {
      {"nine", [](const LOGBRUSH&) { return CreatePen(PS_SOLID, 9, kBlackRgn); }},
      {"thirty-one", [](const LOGBRUSH&) { return CreatePen(PS_SOLID, 31, kBlackRgn); }},
      {"square caps, mitred", [](const LOGBRUSH& b) {
         return ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 13, &b, 0, nullptr);
       }},
      {"flat caps, bevelled", [](const LOGBRUSH& b) {
         return ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_BEVEL, 21, &b, 0, nullptr);
       }},
      {"geometric dashes", [](const LOGBRUSH& b) {
         return ExtCreatePen(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_ROUND | PS_JOIN_ROUND, 7, &b, 0, nullptr);
       }},
      {"a hundred and fifty", [](const LOGBRUSH&) { return CreatePen(PS_SOLID, 150, kBlackRgn); }},
      {"ten thousand", [](const LOGBRUSH&) { return CreatePen(PS_SOLID, 10000, kBlackRgn); }},
  };
  const RECT windows[] = {{0, 0, 30, 20}, {37, 33, 67, 53}, {2, 66, 32, 86}, {90, 3, 120, 23}, {45, 44, 46, 45},
                          {100, 70, 130, 100}};
  for (const auto& p : pens) {
    TGdiObject<HPEN> pen(p.make(black));
    // Filled, the widened path paints what the stroke paints.
    TestCanvas stroked(120, 90), filled(120, 90);
    {
      TSelectObject penSel(stroked.dc, pen.Get());
      WidenedScenePath(stroked.dc);
      ASSERT_TRUE(StrokePath(stroked.dc));
    }
    {
      TSelectObject penSel(filled.dc, pen.Get());
      TSelectObject brushSel(filled.dc, GetStockObject(BLACK_BRUSH));
      WidenedScenePath(filled.dc);
      ASSERT_TRUE(WidenPath(filled.dc));
      ASSERT_TRUE(FillPath(filled.dc));
    }
    ASSERT_GT(stroked.Count(kBlackRgn), 0) << p.name;
    for (int y = 0; y < 90; ++y)
      for (int x = 0; x < 120; ++x) ASSERT_EQ(filled.At(x, y), stroked.At(x, y)) << p.name << ": " << x << "," << y;
    TestCanvas whole(120, 90);
    DrawWidenedScene(whole.dc, pen.Get());
    ASSERT_GT(whole.Count(kBlueRgn), 0) << p.name;
    for (const RECT& w : windows) {
      const int ww = w.right - w.left, wh = w.bottom - w.top;
      TestCanvas part(ww, wh);
      SetViewportOrgEx(part.dc, -w.left, -w.top, nullptr);
      DrawWidenedScene(part.dc, pen.Get());
      SetViewportOrgEx(part.dc, 0, 0, nullptr);
      TestCanvas clipped(120, 90);
      IntersectClipRect(clipped.dc, w.left, w.top, w.right, w.bottom);
      DrawWidenedScene(clipped.dc, pen.Get());
      for (int y = 0; y < wh; ++y)
        for (int x = 0; x < ww; ++x) {
          const int X = w.left + x, Y = w.top + y;
          if (X >= 120 || Y >= 90) continue;  // beyond the picture the scene goes on
          ASSERT_EQ(part.At(x, y), whole.At(X, Y)) << p.name << " window at " << w.left << "," << w.top << ": " << X << "," << Y;
          ASSERT_EQ(clipped.At(X, Y), whole.At(X, Y)) << p.name << " clipped: " << X << "," << Y;
        }
    }
  }
}

// A round join of a huge pen whose edge crosses the target: the widened path holds about as many
// points as the target has pixels along its edge, however wide the pen, and its fill (like the
// stroke) follows the true circle to within a pixel.
TEST(Paths, WidenedOutlineOfAHugePenFollowsTheTarget) {
  constexpr int W = 200, H = 150;
  for (int width : {100000, 1000000, 60000000}) {
    const double h = width / 2.0;
    // The join lies h from the target's middle (100, 75), up and to the left; the two lines run
    // away from the target, 40 degrees to either side of the way from the target to the join.
    const double vx = 100 - 0.6 * h, vy = 75 - 0.8 * h;
    const double c = std::cos(0.698132), s = std::sin(0.698132);
    const POINT route[] = {{LONG(std::lround(vx + 2 * h * (-0.6 * c + 0.8 * s))), LONG(std::lround(vy + 2 * h * (-0.8 * c - 0.6 * s)))},
                           {LONG(vx), LONG(vy)},
                           {LONG(std::lround(vx + 2 * h * (-0.6 * c - 0.8 * s))), LONG(std::lround(vy + 2 * h * (-0.8 * c + 0.6 * s)))}};
    ASSERT_EQ(double(route[1].x), vx);
    ASSERT_EQ(double(route[1].y), vy);
    TGdiObject<HPEN> pen(CreatePen(PS_SOLID, width, kBlackRgn));
    TestCanvas widened(W, H), stroked(W, H), clipped(W, H);
    IntersectClipRect(clipped.dc, 90, 65, 110, 85);
    for (TestCanvas* cv : {&widened, &clipped}) {
      TSelectObject penSel(cv->dc, pen.Get());
      BeginPath(cv->dc);
      Polyline(cv->dc, route, 3);
      EndPath(cv->dc);
      ASSERT_TRUE(WidenPath(cv->dc));
      const int points = GetPath(cv->dc, nullptr, nullptr, 0);
      const int bound = cv == &widened ? 4 * (W + H) : 4 * (20 + 20 + 2 * 16);
      EXPECT_GT(points, 4) << width;
      EXPECT_LE(points, bound) << width << (cv == &widened ? "" : ", clipped");
      TSelectObject brushSel(cv->dc, GetStockObject(BLACK_BRUSH));
      ASSERT_TRUE(FillPath(cv->dc));
    }
    SelectClipRgn(clipped.dc, nullptr);
    {
      TSelectObject penSel(stroked.dc, pen.Get());
      Polyline(stroked.dc, route, 3);
    }
    int inside = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        ASSERT_EQ(widened.At(x, y), stroked.At(x, y)) << width << ": " << x << "," << y;
        const bool clip = x >= 90 && x < 110 && y >= 65 && y < 85;
        ASSERT_EQ(clipped.At(x, y), clip ? widened.At(x, y) : kWhiteRgn) << width << ": " << x << "," << y;
        const double d = std::hypot(x - vx, y - vy) - h;
        if (std::abs(d) <= 1) continue;
        ASSERT_EQ(widened.At(x, y), d < 0 ? kBlackRgn : kWhiteRgn) << width << ": " << x << "," << y << " lies " << d << " from the edge";
        inside += d < 0;
      }
    EXPECT_GT(inside, W * H / 3) << width;
    EXPECT_LT(inside, W * H * 2 / 3) << width;
  }
}

// A memory DC without a bitmap of its own shows nothing to cut the outline to: a line widened
// there comes back whole, to be turned into a region for a hit test.
TEST(Paths, WidenedOnADCWithoutABitmapTheOutlineIsWhole) {
  HDC dc = CreateCompatibleDC(nullptr);
  TGdiObject<HPEN> pen(CreatePen(PS_SOLID, 20, kBlackRgn));
  {
    TSelectObject penSel(dc, pen.Get());
    BeginPath(dc);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 3000, 2000);
    EndPath(dc);
    ASSERT_TRUE(WidenPath(dc));
  }
  HRGN r = PathToRegion(dc);
  ASSERT_NE(r, nullptr);
  for (POINT p : {POINT{0, 0}, POINT{1500, 1000}, POINT{3000, 2000}, POINT{3008, 2004}}) EXPECT_TRUE(PtInRegion(r, p.x, p.y)) << p.x << "," << p.y;
  EXPECT_FALSE(PtInRegion(r, 1500, 1020));
  DeleteObject(r);
  DeleteDC(dc);
}

// A clip path counts only where the DC has pixels: a band two million pixels long becomes a clip
// of about a rectangle a row of the surface, not one for every row of the band, and clips as the
// whole band would.
TEST(Paths, ClipPathsAreMadeForTheSurface) {
  TestCanvas cv(40, 30);
  BeginPath(cv.dc);
  const POINT band[] = {{-1000000, -1000000 + 3}, {-1000000, -1000000 - 3}, {1000000, 1000000 - 3}, {1000000, 1000000 + 3}};
  Polygon(cv.dc, band, 4);
  EndPath(cv.dc);
  ASSERT_TRUE(SelectClipPath(cv.dc, RGN_COPY));
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  ASSERT_EQ(GetClipRgn(cv.dc, clip), 1);
  EXPECT_LE(Rects(clip).size(), size_t(30 + 2 * 16 + 2));
  DeleteObject(clip);
  cv.Fill(kRedRgn);
  SelectClipRgn(cv.dc, nullptr);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const int d = x - y;  // the band: -3 < x - y < 3 at pixel centres, its edges included as the fill rule takes them
      if (d > -3 && d < 3) {
        ASSERT_EQ(cv.At(x, y), kRedRgn) << x << "," << y;
      } else if (d < -3 || d > 3) {
        ASSERT_EQ(cv.At(x, y), kWhiteRgn) << x << "," << y;
      }
    }
}

TEST(Paths, OutlinesFromTheTextOutputAndBadInput) {
  TestCanvas cv(10, 10);
  POINT pts[4] = {{1, 1}, {8, 1}, {8, 8}, {1, 8}};
  BYTE types[4] = {PT_MOVETO, PT_LINETO, PT_LINETO, BYTE(PT_LINETO | PT_CLOSEFIGURE)};
  EXPECT_FALSE(DC_AppendPathOutline(cv.dc, pts, types, 4));  // no open path
  BeginPath(cv.dc);
  EXPECT_TRUE(DC_InPath(cv.dc));
  BYTE bad[4] = {PT_MOVETO, PT_BEZIERTO, PT_LINETO, PT_LINETO};
  EXPECT_FALSE(DC_AppendPathOutline(cv.dc, pts, bad, 4));
  EXPECT_TRUE(DC_AppendPathOutline(cv.dc, pts, types, 4));
  EndPath(cv.dc);
  SelectObject(cv.dc, GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(FillPath(cv.dc));
  EXPECT_EQ(cv.Count(kBlackRgn), 49);
  SelectObject(cv.dc, GetStockObject(WHITE_BRUSH));
}

TEST(SysColors, DefaultsBrushesAndChanges) {
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
  EXPECT_EQ(GetSysColor(99), 0u);
  HBRUSH b = GetSysColorBrush(COLOR_HIGHLIGHT);
  EXPECT_EQ(b, GetSysColorBrush(COLOR_HIGHLIGHT));
  EXPECT_TRUE(DeleteObject(b));
  EXPECT_EQ(GetObjectType(b), OBJ_BRUSH);
  INT idx = COLOR_HIGHLIGHT;
  COLORREF c = RGB(1, 2, 3);
  SetSysColors(1, &idx, &c);
  LOGBRUSH lb;
  GetObject(b, sizeof(lb), &lb);
  EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));
  ResetSysColors();
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(10, 36, 106));
}

TEST(Resources, BitmapsStringsAndMalformedData) {
  RegisterBitmapResource(TResourceKey::FromName("CheckMark"), 2, 1, {0x00FF0000, 0x000000FF});
  HBITMAP b = LoadBitmap("CHECKMARK");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(GetBitmapSurface(b)->GetPixel32(0, 0), 0x00FF0000u);
  DeleteObject(b);
  EXPECT_EQ(LoadBitmap("missing"), nullptr);
  EXPECT_EQ(LoadBitmap(42), nullptr);

  // A packed 1-bit DIB, 2 x 2, bottom-up.
  std::vector<uint8_t> dib(40 + 8 + 8, 0);
  dib[0] = 40;
  dib[4] = 2;
  dib[8] = 2;
  dib[12] = 1;
  dib[14] = 1;
  dib[40 + 4] = 255;
  dib[40 + 5] = 255;
  dib[40 + 6] = 255;
  dib[48] = 0x80;  // bottom row: white, black
  RegisterResource(TResourceKind::Bitmap, TResourceKey::FromId(7), dib);
  HBITMAP m = LoadBitmap(7);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(GetBitmapSurface(m)->GetPixel32(0, 1) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(GetBitmapSurface(m)->GetPixel32(1, 1) & 0xFFFFFF, 0u);
  DeleteObject(m);
  // Truncated, oversized and nonsense data give no bitmap.
  for (size_t cut : {size_t(0), size_t(10), size_t(44), size_t(50)}) EXPECT_EQ(CreateBitmapFromDIB(dib.data(), cut), nullptr);
  auto huge = dib;
  huge[6] = 0x7F;  // width 0x7F0002
  EXPECT_EQ(CreateBitmapFromDIB(huge.data(), huge.size()), nullptr);
  auto neg = dib;
  neg[8] = 0;
  neg[11] = 0x80;  // height INT32_MIN
  EXPECT_EQ(CreateBitmapFromDIB(neg.data(), neg.size()), nullptr);

  RegisterStringResource(100, "Hello");
  bool found = false;
  EXPECT_EQ(LoadString(100, &found), "Hello");
  EXPECT_TRUE(found);
  EXPECT_EQ(LoadString(101, &found), "");
  EXPECT_FALSE(found);
  RegisterResource(TResourceKind::Cursor, TResourceKey::FromName("Drag"), {1, 2, 3});
  ASSERT_NE(FindResource(TResourceKind::Cursor, TResourceKey::FromName("drag")), nullptr);
  EXPECT_TRUE(UnregisterResource(TResourceKind::Cursor, TResourceKey::FromName("DRAG")));
  EXPECT_FALSE(HasResource(TResourceKind::Cursor, TResourceKey::FromName("Drag")));
}

TEST(Png, SaveAndLoadKeepThePixels) {
  std::filesystem::path dir = std::filesystem::path(BX_TEST_OUTPUT_DIR) / "gdi";
  std::filesystem::create_directories(dir);
  TestCanvas cv(5, 4);
  SetPixel(cv.dc, 1, 2, RGB(10, 200, 30));
  std::string file = (dir / "pixels.png").string();
  ASSERT_TRUE(SaveBitmapPng(cv.bmp, file));
  HBITMAP back = LoadPngBitmap(file);
  ASSERT_NE(back, nullptr);
  Surface* s = GetBitmapSurface(back);
  EXPECT_EQ(s->Width(), 5);
  EXPECT_EQ(s->GetPixel32(1, 2) & 0xFFFFFF, 0x0AC81Eu);
  EXPECT_EQ(s->GetPixel32(0, 0), 0xFFFFFFFFu);  // opaque when saved without alpha
  DeleteObject(back);
  // Paletted surfaces save too.
  TestCanvas mono(3, 3, RGB(0, 0, 0), 1);
  EXPECT_TRUE(SaveBitmapPng(mono.bmp, (dir / "mono.png").string()));
  EXPECT_EQ(LoadPngBitmap((dir / "missing.png").string()), nullptr);
  std::string notPng = (dir / "not.png").string();
  FILE* f = fopen(notPng.c_str(), "wb");
  fputs("not a png", f);
  fclose(f);
  EXPECT_EQ(LoadPngBitmap(notPng), nullptr);
}
