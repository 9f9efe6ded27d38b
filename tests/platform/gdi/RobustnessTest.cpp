// Extreme and random arguments: every call either draws or fails, never crashes (the sanitizers
// watch for overflow and out-of-bounds access).

#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "GdiTestUtil.h"

TEST(Robustness, ExtremeCoordinatesAndSizes) {
  TestCanvas cv(16, 16);
  TestCanvas src(8, 8);
  const int vals[] = {INT_MIN, INT_MIN + 1, -100000000, -70000, -1, 0, 1, 7, 15, 16, 70000, 100000000, INT_MAX - 1, INT_MAX};
  HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(1, 2, 3));
  SelectObject(cv.dc, hatch);
  HPEN wide = CreatePen(PS_SOLID, 5, RGB(9, 9, 9));
  for (int a : vals)
    for (int b : vals) {
      RECT r{a, b, b, a};
      FillRect(cv.dc, &r, hatch);
      FrameRect(cv.dc, &r, hatch);
      InvertRect(cv.dc, &r);
      DrawFocusRect(cv.dc, &r);
      DrawEdge(cv.dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
      Rectangle(cv.dc, a, b, b, a);
      PatBlt(cv.dc, a, b, b, a, PATINVERT);
      BitBlt(cv.dc, a, b, b, a, src.dc, b, a, SRCCOPY);
      StretchBlt(cv.dc, a, 0, b, 4, src.dc, 0, a, 4, b, SRCCOPY);
      StretchBlt(cv.dc, 0, 0, 8, 8, src.dc, a, b, 3, 3, SRCCOPY);
      SetPixel(cv.dc, a, b, 0);
      GetPixel(cv.dc, a, b);
      MoveToEx(cv.dc, a, b, nullptr);
      LineTo(cv.dc, b, a);
      PtVisible(cv.dc, a, b);
      RectVisible(cv.dc, &r);
      SetWindowOrgEx(cv.dc, a, b, nullptr);
      LineTo(cv.dc, 3, 3);
      SetWindowOrgEx(cv.dc, 0, 0, nullptr);
      HRGN rg = CreateRectRgn(a, b, b, a);
      OffsetRgn(rg, a, b);
      PtInRegion(rg, a, b);
      HBRUSH br = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
      FrameRgn(cv.dc, rg, br, a < 0 ? (a == INT_MIN ? INT_MAX : -a) : a, 3);
      ExcludeClipRect(cv.dc, a, b, b, a);
      OffsetClipRgn(cv.dc, a, b);
      SelectClipRgn(cv.dc, nullptr);
      DeleteObject(rg);
      TRIVERTEX v[2] = {{a, b, 0, 0, 0, 0}, {b, a, 0xFF00, 0xFF00, 0xFF00, 0}};
      GRADIENT_RECT gr{0, 1};
      GradientFill(cv.dc, v, 2, &gr, 1, GRADIENT_FILL_RECT_H);
      uint8_t cov[4] = {255, 255, 255, 255};
      DC_BlendMask(cv.dc, a, b, cov, 2, 2, 2, 0);
      BLENDFUNCTION bf{AC_SRC_OVER, 0, 128, 0};
      AlphaBlend(cv.dc, a, b, 4, 4, src.dc, 0, 0, 4, 4, bf);
      TransparentBlt(cv.dc, 0, 0, b < 0 ? 1 : b, 4, src.dc, 0, 0, 4, 4, 0);
    }
  for (int v : {INT_MIN, INT_MAX}) {
    HRGN e = CreateEllipticRgn(v, v, v / -2, 3);
    HRGN rr = CreateRoundRectRgn(v, 0, 5, v, v, v);
    POINT tri[3] = {{v, v}, {0, v}, {v, 0}};
    HRGN p = CreatePolygonRgn(tri, 3, WINDING);
    for (HRGN h : {e, rr, p}) {
      RECT box;
      GetRgnBox(h, &box);
      DeleteObject(h);
    }
    BeginPath(cv.dc);
    MoveToEx(cv.dc, v, v, nullptr);
    LineTo(cv.dc, v / -2, 3);
    Ellipse(cv.dc, v, 0, 3, v);
    EndPath(cv.dc);
    StrokeAndFillPath(cv.dc);
    BeginPath(cv.dc);
    Rectangle(cv.dc, v, v, 3, 3);
    EndPath(cv.dc);
    SelectObject(cv.dc, wide);
    WidenPath(cv.dc);
    SelectObject(cv.dc, GetStockObject(BLACK_PEN));
    HRGN pr = PathToRegion(cv.dc);
    DeleteObject(pr);
  }
  // Large but representable shapes go through the rasterizers and clip.
  for (int big : {70000, 1000000}) {
    Ellipse(cv.dc, -big, -big, big, big);
    RoundRect(cv.dc, -big, -big, big, big, big, big);
    Pie(cv.dc, -big, -big, big, big, 0, 0, big, 0);
    SelectObject(cv.dc, wide);
    Ellipse(cv.dc, -big, -big, 10, 10);
    MoveToEx(cv.dc, -big, -big, nullptr);
    LineTo(cv.dc, big, big);
    SelectObject(cv.dc, GetStockObject(BLACK_PEN));
    POINT poly[3] = {{-big, 0}, {big, -big}, {big, big}};
    Polygon(cv.dc, poly, 3);
  }
  SelectObject(cv.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(hatch);
  DeleteObject(wide);
}

TEST(Robustness, RandomCallsOnSmallSurfacesOfEveryDepth) {
  std::mt19937 rng(12345);
  auto r = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int bpp : {1, 4, 8, 24, 32}) {
    TestCanvas cv(23, 17, RGB(200, 100, 50), bpp);
    TestCanvas src(9, 7, RGB(5, 6, 7), bpp == 32 ? 1 : 32);
    HBRUSH brushes[3] = {CreateSolidBrush(RGB(1, 2, 3)), CreateHatchBrush(HS_CROSS, RGB(9, 8, 7)),
                         CreatePatternBrush(src.bmp)};
    for (int i = 0; i < 400; ++i) {
      int x = r(-30, 40), y = r(-30, 40), w = r(-40, 40), h = r(-40, 40);
      SelectObject(cv.dc, brushes[r(0, 2)]);
      SetROP2(cv.dc, r(1, 16));
      SetBkMode(cv.dc, r(1, 2));
      SetBrushOrgEx(cv.dc, r(-9, 9), r(-9, 9), nullptr);
      SetStretchBltMode(cv.dc, r(1, 4));
      switch (r(0, 11)) {
        case 0: Rectangle(cv.dc, x, y, x + w, y + h); break;
        case 1: Ellipse(cv.dc, x, y, x + w, y + h); break;
        case 2: BitBlt(cv.dc, x, y, w, h, src.dc, r(-5, 10), r(-5, 10), DWORD(r(0, 255)) << 16); break;
        case 3: StretchBlt(cv.dc, x, y, w, h, src.dc, r(-5, 10), r(-5, 10), r(-12, 12), r(-12, 12), DWORD(r(0, 255)) << 16); break;
        case 4: {
          POINT p[5];
          for (auto& q : p) q = {r(-10, 35), r(-10, 30)};
          SetPolyFillMode(cv.dc, r(1, 2));
          Polygon(cv.dc, p, 5);
          break;
        }
        case 5: {
          MoveToEx(cv.dc, x, y, nullptr);
          HPEN pen = CreatePen(r(0, 6), r(0, 4), RGB(r(0, 255), 0, 0));
          HGDIOBJ old = SelectObject(cv.dc, pen);
          LineTo(cv.dc, x + w, y + h);
          SelectObject(cv.dc, old);
          DeleteObject(pen);
          break;
        }
        case 6: Pie(cv.dc, x, y, x + w, y + h, r(-5, 30), r(-5, 30), r(-5, 30), r(-5, 30)); break;
        case 7: {
          BLENDFUNCTION bf{AC_SRC_OVER, 0, BYTE(r(0, 255)), BYTE(r(0, 1))};
          AlphaBlend(cv.dc, x, y, std::abs(w), std::abs(h), src.dc, r(0, 8), r(0, 6), r(0, 9), r(0, 7), bf);
          break;
        }
        case 8: TransparentBlt(cv.dc, x, y, std::abs(w), std::abs(h), src.dc, 0, 0, r(1, 9), r(1, 7), RGB(5, 6, 7)); break;
        case 9: {
          RECT rc{x, y, x + w, y + h};
          DrawEdge(cv.dc, &rc, UINT(r(0, 15)), UINT(r(0, 0xFFFF)));
          DrawFrameControl(cv.dc, &rc, UINT(r(1, 4)), UINT(r(0, 0xFFFF)));
          break;
        }
        case 10: {
          HRGN rg = CreateEllipticRgn(x, y, x + w, y + h);
          ExtSelectClipRgn(cv.dc, rg, r(1, 5));
          DeleteObject(rg);
          break;
        }
        default: RoundRect(cv.dc, x, y, x + w, y + h, r(-5, 20), r(-5, 20)); break;
      }
    }
    SelectClipRgn(cv.dc, nullptr);
    SelectObject(cv.dc, GetStockObject(WHITE_BRUSH));
    for (HBRUSH b : brushes) EXPECT_TRUE(DeleteObject(b));
  }
}

TEST(Robustness, RegionCombinationsMatchAPixelModel) {
  std::mt19937 rng(777);
  auto r = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int N = 24;
  for (int round = 0; round < 60; ++round) {
    HRGN acc = CreateRectRgn(0, 0, 0, 0);
    bool model[N][N] = {};
    for (int step = 0; step < 6; ++step) {
      int l = r(0, N), t = r(0, N), rr = r(0, N), b = r(0, N);
      int mode = r(RGN_AND, RGN_COPY);
      HRGN piece;
      bool shape[N][N] = {};
      if (r(0, 1)) {
        piece = CreateRectRgn(l, t, rr, b);
        for (int y = std::min(t, b); y < std::max(t, b); ++y)
          for (int x = std::min(l, rr); x < std::max(l, rr); ++x) shape[y][x] = true;
      } else {
        POINT tri[3] = {{l, t}, {rr, b}, {r(0, N), r(0, N)}};
        piece = CreatePolygonRgn(tri, 3, ALTERNATE);
        for (int y = 0; y < N; ++y)
          for (int x = 0; x < N; ++x) shape[y][x] = PtInRegion(piece, x, y);
      }
      CombineRgn(acc, acc, piece, mode);
      for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
          bool a = model[y][x], p = shape[y][x];
          model[y][x] = mode == RGN_AND ? (a && p) : mode == RGN_OR ? (a || p) : mode == RGN_XOR ? (a != p)
                        : mode == RGN_DIFF ? (a && !p) : a;
        }
      DeleteObject(piece);
    }
    for (int y = 0; y < N; ++y)
      for (int x = 0; x < N; ++x) ASSERT_EQ(PtInRegion(acc, x, y) != 0, model[y][x]) << round << " " << x << "," << y;
    // Filling the region paints exactly its pixels.
    TestCanvas cv(N, N);
    FillRgn(cv.dc, acc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    for (int y = 0; y < N; ++y)
      for (int x = 0; x < N; ++x) ASSERT_EQ(cv.At(x, y) == RGB(0, 0, 0), model[y][x]);
    DeleteObject(acc);
  }
}

TEST(Robustness, MutatedBitmapResourcesNeverCrash) {
  // A valid 4 x 3, 8-bit packed DIB, then bounded random mutations of it.
  std::vector<uint8_t> dib(40 + 256 * 4 + 4 * 3, 0);
  dib[0] = 40;
  dib[4] = 4;
  dib[8] = 3;
  dib[12] = 1;
  dib[14] = 8;
  HBITMAP ok = CreateBitmapFromDIB(dib.data(), dib.size());
  ASSERT_NE(ok, nullptr);
  DeleteObject(ok);
  std::mt19937 rng(4242);
  for (int i = 0; i < 2000; ++i) {
    std::vector<uint8_t> m = dib;
    int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits; ++e) m[rng() % 48] = uint8_t(rng());
    size_t len = rng() % 3 == 0 ? rng() % m.size() : m.size();
    HBITMAP b = CreateBitmapFromDIB(m.data(), len);
    if (b) {
      BITMAP bm;
      ASSERT_GT(GetObject(b, sizeof(bm), &bm), 0);
      EXPECT_LE(int64_t(bm.bmWidth) * bm.bmHeight, GDI_MAX_PIXELS);
      DeleteObject(b);
    }
  }
}
