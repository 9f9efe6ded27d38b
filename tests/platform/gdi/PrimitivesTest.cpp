// Pixel rules of the drawing primitives.

#include <gtest/gtest.h>

#include <climits>

#include "GdiTestUtil.h"
#include "platform/gdi/GdiScope.h"

namespace {
constexpr COLORREF kWhitePrim = RGB(255, 255, 255);
constexpr COLORREF kBlackPrim = RGB(0, 0, 0);
constexpr COLORREF kRedPrim = RGB(255, 0, 0);

// A pen or brush made for one test and selected into its DC while the test draws.
template <class H>
struct Selected {
  TGdiObject<H> object;
  TSelectObject selection;
  Selected(HDC dc, H h) : object(h), selection(dc, h) {}
};
using PenScope = Selected<HPEN>;
using BrushScope = Selected<HBRUSH>;
}  // namespace

TEST(Lines, EndPointIsExcludedInEveryDirection) {
  struct Case {
    int x0, y0, x1, y1;
  } cases[] = {{1, 1, 6, 1}, {6, 1, 1, 1}, {1, 1, 1, 6}, {1, 6, 1, 1}, {1, 1, 6, 6}, {6, 6, 1, 1}, {1, 6, 6, 1}};
  for (const Case& c : cases) {
    TestCanvas cv(8, 8);
    MoveToEx(cv.dc, c.x0, c.y0, nullptr);
    LineTo(cv.dc, c.x1, c.y1);
    EXPECT_EQ(cv.At(c.x0, c.y0), kBlackPrim) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
    EXPECT_EQ(cv.At(c.x1, c.y1), kWhitePrim) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
    EXPECT_EQ(cv.Count(kBlackPrim), 5);
    POINT cur;
    GetCurrentPositionEx(cv.dc, &cur);
    EXPECT_EQ(cur, (POINT{c.x1, c.y1}));
  }
}

TEST(Lines, ShallowLineIsOnePixelPerColumn) {
  TestCanvas cv(10, 5);
  MoveToEx(cv.dc, 0, 0, nullptr);
  LineTo(cv.dc, 8, 2);
  // Ties take the pixel with the smaller minor coordinate, so the same pixels come out in both
  // directions.
  EXPECT_EQ(cv.Art(), ArtOf({"###.......", "...####...", ".......#..", "..........", ".........."}));
  TestCanvas back(10, 5);
  MoveToEx(back.dc, 8, 2, nullptr);
  LineTo(back.dc, 0, 0);
  EXPECT_EQ(back.Art(), ArtOf({".##.......", "...####...", ".......##.", "..........", ".........."}));
}

TEST(Lines, TiesRoundTowardsTheSmallerCoordinateInEveryOctant) {
  // Lines of slope 1/2 through exact half-pixel points, in all eight directions.
  struct Case {
    int x0, y0, x1, y1;
    POINT tiePixel;  // where the tie falls, the pixel taken
  } cases[] = {
      {0, 0, 4, 2, {1, 0}},  {4, 2, 0, 0, {1, 0}},  {0, 2, 4, 0, {3, 0}},  {4, 0, 0, 2, {3, 0}},
      {0, 0, 2, 4, {0, 1}},  {2, 4, 0, 0, {0, 1}},  {2, 0, 0, 4, {0, 3}},  {0, 4, 2, 0, {0, 3}},
  };
  for (const auto& c : cases) {
    TestCanvas cv(6, 6);
    MoveToEx(cv.dc, c.x0, c.y0, nullptr);
    LineTo(cv.dc, c.x1, c.y1);
    EXPECT_EQ(cv.At(c.tiePixel.x, c.tiePixel.y), RGB(0, 0, 0))
        << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
  }
}

TEST(Lines, PolylineClosedOutlineDrawsEachPixelOnceUnderXor) {
  TestCanvas cv(8, 8);
  SetROP2(cv.dc, R2_XORPEN);
  PenScope pen(cv.dc, CreatePen(PS_SOLID, 1, kWhitePrim));
  POINT pts[] = {{1, 1}, {6, 1}, {6, 6}, {1, 6}, {1, 1}};
  Polyline(cv.dc, pts, 5);
  // XOR with white inverts white to black; no pixel is drawn twice, so the corners stay black.
  EXPECT_EQ(cv.Art(), ArtOf({"........", ".######.", ".#....#.", ".#....#.", ".#....#.", ".#....#.", ".######.",
                             "........"}));
}

TEST(Lines, DashAndDotStylesLeaveGapsAndFillThemWhenOpaque) {
  TestCanvas cv(30, 3);
  PenScope pen(cv.dc, CreatePen(PS_DOT, 1, kBlackPrim));
  SetBkMode(cv.dc, TRANSPARENT);
  MoveToEx(cv.dc, 0, 0, nullptr);
  LineTo(cv.dc, 12, 0);
  EXPECT_EQ(cv.Art(kWhitePrim, 0, 0, 12, 1), "###...###...\n");
  SetBkMode(cv.dc, OPAQUE);
  SetBkColor(cv.dc, kRedPrim);
  MoveToEx(cv.dc, 0, 1, nullptr);
  LineTo(cv.dc, 12, 1);
  EXPECT_EQ(cv.At(0, 1), kBlackPrim);
  EXPECT_EQ(cv.At(3, 1), kRedPrim);
  EXPECT_EQ(cv.At(6, 1), kBlackPrim);
}

TEST(Lines, EveryRop2ModeCombinesPenAndDestination) {
  // Pen 0x0F0F0F over destination 0x333333 (per channel): the 16 boolean functions.
  const uint32_t P = 0x0F, D = 0x33;
  for (int mode = R2_BLACK; mode <= R2_WHITE; ++mode) {
    TestCanvas cv(4, 1, RGB(D, D, D));
    SetROP2(cv.dc, mode);
    PenScope pen(cv.dc, CreatePen(PS_SOLID, 1, RGB(P, P, P)));
    MoveToEx(cv.dc, 0, 0, nullptr);
    LineTo(cv.dc, 3, 0);
    unsigned n = unsigned(mode - 1);
    uint32_t expect = 0;
    for (int bit = 0; bit < 8; ++bit) {
      unsigned p = (P >> bit) & 1, d = (D >> bit) & 1;
      expect |= ((n >> (p * 2 + d)) & 1u) << bit;
    }
    EXPECT_EQ(cv.At(1, 0), RGB(expect, expect, expect)) << "mode " << mode;
    EXPECT_EQ(cv.At(3, 0), RGB(D, D, D)) << "mode " << mode;
  }
}

TEST(Lines, NotModeTwiceRestores) {
  TestCanvas cv(10, 10, RGB(10, 200, 30));
  SetROP2(cv.dc, R2_NOT);
  for (int k = 0; k < 2; ++k) {
    MoveToEx(cv.dc, 0, 5, nullptr);
    LineTo(cv.dc, 10, 5);
    if (k == 0) {
      EXPECT_EQ(cv.At(3, 5), RGB(245, 55, 225));
    }
  }
  EXPECT_EQ(cv.Count(RGB(10, 200, 30)), 100);
}

TEST(Lines, WidePenIsCentredOnTheLine) {
  TestCanvas cv(12, 9);
  PenScope pen(cv.dc, CreatePen(PS_SOLID, 3, kBlackPrim));
  MoveToEx(cv.dc, 2, 4, nullptr);
  LineTo(cv.dc, 9, 4);
  for (int y = 0; y < 9; ++y) EXPECT_EQ(cv.At(5, y), (y >= 3 && y <= 5) ? kBlackPrim : kWhitePrim) << y;
}

TEST(Lines, GeometricPenWithFlatCapsStopsAtTheEnds) {
  TestCanvas cv(14, 9);
  LOGBRUSH lb{BS_SOLID, kBlackPrim, 0};
  PenScope pen(cv.dc, ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 4, &lb, 0, nullptr));
  ASSERT_NE(pen.object.Get(), nullptr);
  MoveToEx(cv.dc, 3, 4, nullptr);
  LineTo(cv.dc, 10, 4);
  EXPECT_EQ(cv.At(2, 4), kWhitePrim);
  EXPECT_EQ(cv.At(3, 4), kBlackPrim);
  EXPECT_EQ(cv.At(9, 4), kBlackPrim);
  EXPECT_EQ(cv.At(10, 4), kWhitePrim);
  EXPECT_EQ(cv.At(6, 2), kBlackPrim);
  EXPECT_EQ(cv.At(6, 5), kBlackPrim);
  EXPECT_EQ(cv.At(6, 6), kWhitePrim);
}

TEST(Lines, GeometricJoinsMiterBevelAndRound) {
  // An L of a 10-pixel pen turning at (20, 20): the miter fills the outer corner square up to
  // (25, 25), the bevel cuts it along x + y = 45, the round join stays within 5 pixels.
  struct Case {
    DWORD join;
    bool p24, p23, p22;
  } cases[] = {{PS_JOIN_MITER, true, true, true}, {PS_JOIN_BEVEL, false, false, true},
               {PS_JOIN_ROUND, false, true, true}};
  for (const auto& c : cases) {
    TestCanvas cv(30, 30);
    LOGBRUSH lb{BS_SOLID, kBlackPrim, 0};
    PenScope pen(cv.dc, ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | c.join, 10, &lb, 0, nullptr));
    POINT pts[3] = {{5, 20}, {20, 20}, {20, 5}};
    Polyline(cv.dc, pts, 3);
    EXPECT_EQ(cv.At(24, 24) == kBlackPrim, c.p24) << c.join;
    EXPECT_EQ(cv.At(23, 23) == kBlackPrim, c.p23) << c.join;
    EXPECT_EQ(cv.At(22, 22) == kBlackPrim, c.p22) << c.join;
    EXPECT_EQ(cv.At(25, 25), kWhitePrim);
    EXPECT_EQ(cv.At(10, 20), kBlackPrim);
    EXPECT_EQ(cv.At(4, 20), kWhitePrim);  // flat cap
  }
}

TEST(Rectangles, RightAndBottomAreExcluded) {
  TestCanvas cv(8, 7);
  BrushScope brush(cv.dc, CreateSolidBrush(kRedPrim));
  Rectangle(cv.dc, 1, 1, 6, 5);
  EXPECT_EQ(cv.Art(), ArtOf({"........", ".#####..", ".#####..", ".#####..", ".#####..", "........", "........"}));
  EXPECT_EQ(cv.At(1, 1), kBlackPrim);
  EXPECT_EQ(cv.At(5, 4), kBlackPrim);
  EXPECT_EQ(cv.At(2, 2), kRedPrim);
  EXPECT_EQ(cv.At(4, 3), kRedPrim);
}

TEST(Rectangles, NullPenFillsOnePixelLessRightAndBottom) {
  TestCanvas cv(8, 7);
  SelectObject(cv.dc, GetStockObject(NULL_PEN));
  BrushScope brush(cv.dc, CreateSolidBrush(kRedPrim));
  Rectangle(cv.dc, 1, 1, 6, 5);
  EXPECT_EQ(cv.Art(), ArtOf({"........", ".####...", ".####...", ".####...", "........", "........", "........"}));
  SelectObject(cv.dc, GetStockObject(BLACK_PEN));
}

TEST(Rectangles, InsideFramePenStaysInsideTheBox) {
  TestCanvas cv(10, 10);
  PenScope pen(cv.dc, CreatePen(PS_INSIDEFRAME, 2, kBlackPrim));
  BrushScope brush(cv.dc, CreateSolidBrush(kRedPrim));
  Rectangle(cv.dc, 1, 1, 9, 9);
  EXPECT_EQ(cv.At(0, 0), kWhitePrim);
  EXPECT_EQ(cv.At(1, 1), kBlackPrim);
  EXPECT_EQ(cv.At(2, 2), kBlackPrim);
  EXPECT_EQ(cv.At(3, 3), kRedPrim);
  EXPECT_EQ(cv.At(6, 6), kRedPrim);
  EXPECT_EQ(cv.At(7, 7), kBlackPrim);
  EXPECT_EQ(cv.At(8, 8), kBlackPrim);
  EXPECT_EQ(cv.At(9, 9), kWhitePrim);
}

TEST(Rectangles, FillFrameInvert) {
  TestCanvas cv(8, 6);
  HBRUSH red = CreateSolidBrush(kRedPrim);
  RECT r{1, 1, 7, 5};
  FrameRect(cv.dc, &r, red);
  EXPECT_EQ(cv.Art(), ArtOf({"........", ".######.", ".#....#.", ".#....#.", ".######.", "........"}));
  RECT f{2, 2, 4, 4};
  FillRect(cv.dc, &f, red);
  EXPECT_EQ(cv.Count(kRedPrim), 16 + 4);
  RECT all{0, 0, 8, 6};
  InvertRect(cv.dc, &all);
  EXPECT_EQ(cv.At(0, 0), kBlackPrim);
  EXPECT_EQ(cv.At(2, 2), RGB(0, 255, 255));
  // A system colour index + 1 stands for its brush.
  RECT s{0, 0, 1, 1};
  FillRect(cv.dc, &s, reinterpret_cast<HBRUSH>(uintptr_t(COLOR_BTNFACE + 1)));
  EXPECT_EQ(cv.At(0, 0), GetSysColor(COLOR_BTNFACE));
  DeleteObject(red);
}

TEST(Ellipses, FillIsSymmetricAndInsideTheBox) {
  TestCanvas cv(12, 12);
  SelectObject(cv.dc, GetStockObject(NULL_PEN));
  BrushScope brush(cv.dc, CreateSolidBrush(kBlackPrim));
  Ellipse(cv.dc, 1, 1, 11, 11);
  std::string art = cv.Art();
  EXPECT_EQ(art, ArtOf({"............", "....####....", "..########..", "..########..", ".##########.",
                        ".##########.", ".##########.", ".##########.", "..########..", "..########..",
                        "....####....", "............"}));
  SelectObject(cv.dc, GetStockObject(BLACK_PEN));
}

TEST(Ellipses, OutlineInPenAndInsideInBrush) {
  TestCanvas cv(12, 12);
  BrushScope brush(cv.dc, CreateSolidBrush(kRedPrim));
  Ellipse(cv.dc, 1, 1, 11, 11);
  EXPECT_EQ(cv.At(5, 1), kBlackPrim);
  EXPECT_EQ(cv.At(1, 5), kBlackPrim);
  EXPECT_EQ(cv.At(10, 6), kBlackPrim);
  EXPECT_EQ(cv.At(5, 5), kRedPrim);
  EXPECT_EQ(cv.At(0, 0), kWhitePrim);
  EXPECT_EQ(cv.At(11, 11), kWhitePrim);
  // The pen and the brush cover exactly the pixels of the filled ellipse.
  EXPECT_EQ(cv.Count(kBlackPrim) + cv.Count(kRedPrim), 80);
}

TEST(Shapes, RoundRectPieAndChordStayInTheirBox) {
  struct Case {
    const char* name;
    int which;
  } cases[] = {{"roundrect", 0}, {"pie", 1}, {"chord", 2}};
  for (const auto& c : cases) {
    TestCanvas cv(24, 24);
    BrushScope brush(cv.dc, CreateSolidBrush(kRedPrim));
    if (c.which == 0) RoundRect(cv.dc, 2, 2, 22, 22, 8, 8);
    if (c.which == 1) Pie(cv.dc, 2, 2, 22, 22, 22, 12, 12, 2);    // the top-right quarter
    if (c.which == 2) Chord(cv.dc, 2, 2, 22, 22, 22, 12, 2, 12);  // the top half
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x)
        if (x < 2 || y < 2 || x >= 22 || y >= 22) {
          EXPECT_EQ(cv.At(x, y), kWhitePrim) << c.name << " " << x << "," << y;
        }
    EXPECT_GT(cv.Count(kRedPrim), 0) << c.name;
    if (c.which == 0) {
      EXPECT_EQ(cv.At(2, 2), kWhitePrim);  // rounded corner
      EXPECT_EQ(cv.At(12, 2), kBlackPrim);
      EXPECT_EQ(cv.At(12, 12), kRedPrim);
    }
    if (c.which == 1) {
      EXPECT_EQ(cv.At(17, 7), kRedPrim);
      EXPECT_EQ(cv.At(7, 17), kWhitePrim);
      EXPECT_EQ(cv.At(7, 7), kWhitePrim);
    }
    if (c.which == 2) {
      EXPECT_EQ(cv.At(12, 7), kRedPrim);
      EXPECT_EQ(cv.At(12, 17), kWhitePrim);
    }
  }
}

TEST(Polygons, AlternateAndWindingFill) {
  // A five-pointed star drawn as one self-crossing polygon: its centre is inside under WINDING
  // and outside under ALTERNATE.
  POINT star[] = {{10, 1}, {16, 19}, {1, 7}, {19, 7}, {4, 19}};
  for (int mode : {ALTERNATE, WINDING}) {
    TestCanvas cv(21, 21);
    SelectObject(cv.dc, GetStockObject(NULL_PEN));
    BrushScope brush(cv.dc, CreateSolidBrush(kRedPrim));
    SetPolyFillMode(cv.dc, mode);
    Polygon(cv.dc, star, 5);
    EXPECT_EQ(cv.At(10, 11), mode == WINDING ? kRedPrim : kWhitePrim) << mode;
    EXPECT_EQ(cv.At(10, 4), kRedPrim) << mode;  // a point of the star
    SelectObject(cv.dc, GetStockObject(BLACK_PEN));
  }
}

TEST(Polygons, SquareFillsLeftTopAndOutlineCoversAllCorners) {
  TestCanvas cv(8, 8);
  POINT sq[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
  {
    SelectObject(cv.dc, GetStockObject(NULL_PEN));
    BrushScope brush(cv.dc, CreateSolidBrush(kRedPrim));
    Polygon(cv.dc, sq, 4);
    EXPECT_EQ(cv.Art(), ArtOf({"........", ".####...", ".####...", ".####...", ".####...", "........", "........",
                               "........"}));
    SelectObject(cv.dc, GetStockObject(BLACK_PEN));
  }
  cv.Fill(kWhitePrim);
  SelectObject(cv.dc, GetStockObject(NULL_BRUSH));
  Polygon(cv.dc, sq, 4);
  EXPECT_EQ(cv.Art(), ArtOf({"........", ".#####..", ".#...#..", ".#...#..", ".#...#..", ".#####..", "........",
                             "........"}));
}

TEST(Polygons, PolyPolygonWithAlternateFillLeavesTheHole) {
  TestCanvas cv(12, 12);
  SelectObject(cv.dc, GetStockObject(NULL_PEN));
  BrushScope brush(cv.dc, CreateSolidBrush(kBlackPrim));
  POINT pts[] = {{1, 1}, {11, 1}, {11, 11}, {1, 11}, {4, 4}, {8, 4}, {8, 8}, {4, 8}};
  INT counts[] = {4, 4};
  PolyPolygon(cv.dc, pts, counts, 2);
  EXPECT_EQ(cv.At(2, 2), kBlackPrim);
  EXPECT_EQ(cv.At(5, 5), kWhitePrim);
  EXPECT_EQ(cv.Count(kBlackPrim), 100 - 16);
  SelectObject(cv.dc, GetStockObject(BLACK_PEN));
}

TEST(Brushes, PatternBrushFollowsTheBrushOrigin) {
  // A 2x2 checker pattern from a monochrome bitmap: 0 bits take the text colour, 1 bits the
  // background colour.
  const uint8_t rows[4] = {0x40, 0x00, 0x80, 0x00};  // rows padded to 16 bits: ".#", "#."
  HBITMAP pat = CreateBitmap(2, 2, 1, 1, rows);
  for (int org = 0; org < 2; ++org) {
    TestCanvas cv(4, 2);
    SetTextColor(cv.dc, kBlackPrim);
    SetBkColor(cv.dc, kRedPrim);
    SetBrushOrgEx(cv.dc, org, 0, nullptr);
    BrushScope brush(cv.dc, CreatePatternBrush(pat));
    RECT r{0, 0, 4, 2};
    FillRect(cv.dc, &r, brush.object);
    COLORREF first = org == 0 ? kBlackPrim : kRedPrim;
    COLORREF second = org == 0 ? kRedPrim : kBlackPrim;
    EXPECT_EQ(cv.At(0, 0), first) << org;
    EXPECT_EQ(cv.At(1, 0), second) << org;
    EXPECT_EQ(cv.At(2, 0), first) << org;
    EXPECT_EQ(cv.At(0, 1), second) << org;
  }
  DeleteObject(pat);
}

TEST(Brushes, PatternBrushIsAnchoredToTheDeviceNotTheShape) {
  uint32_t px[64];
  for (int i = 0; i < 64; ++i) px[i] = (i % 8) < 4 ? 0x0000FF : 0xFFFFFF;  // left half blue
  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = 8;
  bi.bmiHeader.biHeight = -8;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP pat = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits);
  memcpy(bits, px, sizeof(px));
  TestCanvas cv(16, 2);
  BrushScope brush(cv.dc, CreatePatternBrush(pat));
  RECT r{2, 0, 16, 1};
  FillRect(cv.dc, &r, brush.object);
  EXPECT_EQ(cv.At(2, 0), RGB(0, 0, 255));
  EXPECT_EQ(cv.At(4, 0), kWhitePrim);
  EXPECT_EQ(cv.At(8, 0), RGB(0, 0, 255));
  DeleteObject(pat);
}

TEST(Brushes, HatchBrushLinesAndTransparentGaps) {
  TestCanvas cv(8, 8, RGB(0, 255, 0));
  BrushScope brush(cv.dc, CreateHatchBrush(HS_CROSS, kBlackPrim));
  SetBkMode(cv.dc, TRANSPARENT);
  RECT r{0, 0, 8, 8};
  FillRect(cv.dc, &r, brush.object);
  EXPECT_EQ(cv.Count(kBlackPrim), 15);
  EXPECT_EQ(cv.Count(RGB(0, 255, 0)), 49);
  SetBkMode(cv.dc, OPAQUE);
  SetBkColor(cv.dc, kRedPrim);
  FillRect(cv.dc, &r, brush.object);
  EXPECT_EQ(cv.Count(kRedPrim), 49);
  for (int hs = HS_HORIZONTAL; hs <= HS_DIAGCROSS; ++hs) {
    HBRUSH b = CreateHatchBrush(hs, kBlackPrim);
    FillRect(cv.dc, &r, b);
    int expect = hs == HS_CROSS ? 15 : hs == HS_DIAGCROSS ? 16 : 8;
    EXPECT_EQ(cv.Count(kBlackPrim), expect) << hs;
    DeleteObject(b);
  }
  EXPECT_EQ(CreateHatchBrush(6, kBlackPrim), nullptr);
}

TEST(Focus, DottedXorFrameUndoesItself) {
  TestCanvas cv(10, 8, RGB(20, 40, 60));
  RECT r{1, 1, 9, 7};
  DrawFocusRect(cv.dc, &r);
  EXPECT_EQ(cv.Art(RGB(20, 40, 60)), ArtOf({"..........", ".#.#.#.#..", "........#.", ".#........", "........#.",
                                            ".#........", "..#.#.#.#.", ".........."}));
  EXPECT_EQ(cv.At(1, 1), RGB(235, 215, 195));
  DrawFocusRect(cv.dc, &r);
  EXPECT_EQ(cv.Count(RGB(20, 40, 60)), 80);
  // The colours come from the DC: with a red background colour the dots are XORed with red.
  SetBkColor(cv.dc, RGB(255, 0, 0));
  DrawFocusRect(cv.dc, &r);
  EXPECT_EQ(cv.At(1, 1), RGB(20 ^ 255, 40, 60));
  EXPECT_EQ(cv.At(2, 1), RGB(20, 40, 60));
}

TEST(Edges, RaisedAndSunkenRingsTakeTheSystemColours) {
  struct Case {
    UINT edge;
    COLORREF outerLT, outerRB, innerLT, innerRB;
  } cases[] = {
      {EDGE_RAISED, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT),
       GetSysColor(COLOR_BTNSHADOW)},
      {EDGE_SUNKEN, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW),
       GetSysColor(COLOR_3DLIGHT)},
  };
  for (const auto& c : cases) {
    TestCanvas cv(10, 10, RGB(1, 2, 3));
    RECT r{0, 0, 10, 10};
    DrawEdge(cv.dc, &r, c.edge, BF_RECT | BF_ADJUST | BF_MIDDLE);
    EXPECT_EQ(r, (RECT{2, 2, 8, 8}));
    EXPECT_EQ(cv.At(0, 0), c.outerLT);
    EXPECT_EQ(cv.At(5, 0), c.outerLT);
    EXPECT_EQ(cv.At(0, 5), c.outerLT);
    EXPECT_EQ(cv.At(9, 0), c.outerRB);  // the top-right corner belongs to the right side
    EXPECT_EQ(cv.At(0, 9), c.outerRB);
    EXPECT_EQ(cv.At(9, 9), c.outerRB);
    EXPECT_EQ(cv.At(1, 1), c.innerLT);
    EXPECT_EQ(cv.At(8, 5), c.innerRB);
    EXPECT_EQ(cv.At(5, 8), c.innerRB);
    EXPECT_EQ(cv.At(5, 5), GetSysColor(COLOR_BTNFACE));
  }
}

TEST(Edges, SidesFlatMonoAndPartialRings) {
  TestCanvas cv(10, 10, RGB(1, 2, 3));
  RECT r{0, 0, 10, 10};
  DrawEdge(cv.dc, &r, BDR_SUNKENOUTER, BF_LEFT | BF_TOP | BF_ADJUST);
  EXPECT_EQ(r, (RECT{1, 1, 10, 10}));
  EXPECT_EQ(cv.At(0, 9), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(cv.At(9, 9), RGB(1, 2, 3));
  RECT f{0, 0, 10, 10};
  DrawEdge(cv.dc, &f, EDGE_RAISED, BF_RECT | BF_FLAT);
  EXPECT_EQ(cv.At(9, 9), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(cv.At(1, 1), GetSysColor(COLOR_BTNFACE));
  DrawEdge(cv.dc, &f, EDGE_RAISED, BF_RECT | BF_MONO);
  EXPECT_EQ(cv.At(9, 9), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(cv.At(1, 1), GetSysColor(COLOR_WINDOW));
  DrawEdge(cv.dc, &f, EDGE_RAISED, BF_RECT | BF_SOFT);
  EXPECT_EQ(cv.At(0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST(FrameControls, CheckRadioArrowsAndGripDrawInsideTheirRectangle) {
  struct Case {
    UINT type, state;
  } cases[] = {{DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED}, {DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED},
               {DFC_BUTTON, DFCS_BUTTONRADIOMASK},           {DFC_SCROLL, DFCS_SCROLLUP},
               {DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_PUSHED},  {DFC_SCROLL, DFCS_SCROLLLEFT | DFCS_INACTIVE},
               {DFC_SCROLL, DFCS_SCROLLRIGHT},               {DFC_SCROLL, DFCS_SCROLLSIZEGRIP},
               {DFC_CAPTION, DFCS_CAPTIONCLOSE},             {DFC_CAPTION, DFCS_CAPTIONMIN},
               {DFC_CAPTION, DFCS_CAPTIONMAX},               {DFC_CAPTION, DFCS_CAPTIONRESTORE},
               {DFC_CAPTION, DFCS_CAPTIONHELP},              {DFC_BUTTON, DFCS_BUTTONPUSH}};
  for (const auto& c : cases) {
    TestCanvas cv(20, 20, RGB(1, 2, 3));
    RECT r{3, 3, 16, 16};
    EXPECT_TRUE(DrawFrameControl(cv.dc, &r, c.type, c.state));
    int inside = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        bool in = x >= 3 && x < 16 && y >= 3 && y < 16;
        if (!in) {
          EXPECT_EQ(cv.At(x, y), RGB(1, 2, 3)) << c.type << "/" << c.state << " at " << x << "," << y;
        }
        if (in && cv.At(x, y) != RGB(1, 2, 3)) ++inside;
      }
    EXPECT_GT(inside, 20) << c.type << "/" << c.state;
  }
  TestCanvas cv(13, 13);
  RECT r{0, 0, 13, 13};
  DrawFrameControl(cv.dc, &r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
  EXPECT_EQ(cv.At(0, 0), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(cv.At(6, 8), GetSysColor(COLOR_WINDOWTEXT));  // the mark
  EXPECT_EQ(cv.At(3, 3), GetSysColor(COLOR_WINDOW));
}

TEST(Gradients, HorizontalAndVerticalRectangles) {
  TestCanvas cv(4, 4);
  TRIVERTEX v[2];
  v[0] = {0, 0, 0x0000, 0x0000, 0xFF00, 0};
  v[1] = {4, 4, 0xFF00, 0x0000, 0x0000, 0};
  GRADIENT_RECT gr{0, 1};
  ASSERT_TRUE(GradientFill(cv.dc, v, 2, &gr, 1, GRADIENT_FILL_RECT_H));
  EXPECT_EQ(cv.At(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(cv.At(2, 3), RGB(127, 0, 127));
  EXPECT_EQ(cv.At(3, 0), RGB(191, 0, 63));
  ASSERT_TRUE(GradientFill(cv.dc, v, 2, &gr, 1, GRADIENT_FILL_RECT_V));
  EXPECT_EQ(cv.At(3, 0), RGB(0, 0, 255));
  EXPECT_EQ(cv.At(0, 2), RGB(127, 0, 127));
  GRADIENT_RECT bad{0, 5};
  EXPECT_FALSE(GradientFill(cv.dc, v, 2, &bad, 1, GRADIENT_FILL_RECT_H));
}

TEST(Pixels, SetAndGetThroughOriginsAndClip) {
  TestCanvas cv(6, 6);
  EXPECT_EQ(SetPixel(cv.dc, 2, 3, kRedPrim), kRedPrim);
  EXPECT_EQ(cv.At(2, 3), kRedPrim);
  EXPECT_EQ(GetPixel(cv.dc, 6, 0), CLR_INVALID);
  SetViewportOrgEx(cv.dc, 1, 1, nullptr);
  SetPixel(cv.dc, 0, 0, kBlackPrim);
  SetViewportOrgEx(cv.dc, 0, 0, nullptr);
  EXPECT_EQ(cv.At(1, 1), kBlackPrim);
}

TEST(FrameControls, CheckBoxStripGivesTheCheckMarkAndRadioMaskMeasures) {
  // The check mark is where the checked and the unchecked cells of the system strip differ.
  HBITMAP strip = LoadBitmap(OBM_CHECKBOXES);
  ASSERT_NE(strip, nullptr);
  Surface* s = GetBitmapSurface(strip);
  EXPECT_EQ(s->Width(), 52);
  EXPECT_EQ(s->Height(), 39);
  int differ = 0;
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 13; ++x) differ += s->GetPixel32(x, y) != s->GetPixel32(x + 13, y);
  EXPECT_EQ(differ, 21);  // the classic mark in a seven by seven cell
  DeleteObject(strip);
  // The radio mask on a black cell: black columns and rows give the glyph size.
  TestCanvas cv(13, 13, RGB(0, 0, 0));
  RECT r{0, 0, 13, 13};
  DrawFrameControl(cv.dc, &r, DFC_BUTTON, DFCS_BUTTONRADIOMASK | DFCS_CHECKED | DFCS_FLAT);
  int cols = 0, rows = 0;
  for (int x = 0; x < 13; ++x) {
    bool any = false;
    for (int y = 0; y < 13; ++y) any |= cv.At(x, y) == RGB(0, 0, 0);
    cols += any;
  }
  for (int y = 0; y < 13; ++y) {
    bool any = false;
    for (int x = 0; x < 13; ++x) any |= cv.At(x, y) == RGB(0, 0, 0);
    rows += any;
  }
  EXPECT_EQ(cols, 12);
  EXPECT_EQ(rows, 12);
}

TEST(Fills, FloodFillBorderAndSurface) {
  TestCanvas cv(10, 10);
  SelectObject(cv.dc, GetStockObject(NULL_BRUSH));
  Rectangle(cv.dc, 1, 1, 8, 8);  // a black frame
  SelectObject(cv.dc, GetStockObject(WHITE_BRUSH));
  {
    BrushScope brush(cv.dc, CreateSolidBrush(kRedPrim));
    EXPECT_TRUE(FloodFill(cv.dc, 4, 4, kBlackPrim));
  }
  EXPECT_EQ(cv.Count(kRedPrim), 25);
  EXPECT_EQ(cv.At(0, 0), kWhitePrim);
  {
    BrushScope brush(cv.dc, CreateSolidBrush(RGB(0, 0, 255)));
    EXPECT_TRUE(ExtFloodFill(cv.dc, 0, 0, kWhitePrim, FLOODFILLSURFACE));
    EXPECT_FALSE(ExtFloodFill(cv.dc, 4, 4, kWhitePrim, FLOODFILLSURFACE));  // not that colour there
  }
  EXPECT_EQ(cv.Count(RGB(0, 0, 255)), 100 - 49);
}

TEST(Shapes, ClockwiseArcsGoTheOtherWay) {
  TestCanvas cv(24, 24);
  BrushScope brush(cv.dc, CreateSolidBrush(kRedPrim));
  EXPECT_EQ(SetArcDirection(cv.dc, AD_CLOCKWISE), AD_COUNTERCLOCKWISE);
  Pie(cv.dc, 2, 2, 22, 22, 22, 12, 12, 2);  // clockwise from east to north: three quarters
  EXPECT_EQ(cv.At(17, 7), kWhitePrim);
  EXPECT_EQ(cv.At(7, 17), kRedPrim);
  EXPECT_EQ(cv.At(7, 7), kRedPrim);
  EXPECT_EQ(GetArcDirection(cv.dc), AD_CLOCKWISE);
}

// ---- Strokes cut to the target -----------------------------------------------------------------

namespace {
constexpr COLORREF kBlueCut = RGB(0, 0, 255);

// Every kind of outlined shape, with the pen and brush selected, drawn in logical coordinates
// of a 120 x 90 picture.
void DrawCutScene(HDC dc, HPEN pen) {
  TSelectObject penSel(dc, pen);
  TGdiObject<HBRUSH> brush(CreateSolidBrush(kBlueCut));
  TSelectObject brushSel(dc, brush.Get());
  const POINT line[] = {{-20, 5}, {60, 40}, {30, 85}, {130, 60}};
  Polyline(dc, line, 4);
  const POINT star[] = {{90, 2}, {104, 40}, {72, 16}, {110, 16}, {78, 40}};
  SetPolyFillMode(dc, WINDING);
  Polygon(dc, star, 5);
  Rectangle(dc, 5, 50, 40, 80);
  Ellipse(dc, 8, 8, 50, 38);
  RoundRect(dc, 50, 45, 100, 88, 20, 14);
  Pie(dc, 60, 10, 115, 60, 115, 35, 60, 10);
  Chord(dc, -10, 60, 30, 100, 30, 80, -10, 80);
  Arc(dc, 20, 20, 118, 88, 118, 20, 20, 88);
  BeginPath(dc);
  MoveToEx(dc, 44, 2, nullptr);
  LineTo(dc, 70, 30);
  LineTo(dc, 40, 30);
  CloseFigure(dc);
  EndPath(dc);
  StrokeAndFillPath(dc);
}
}  // namespace

// Drawing is cut to the target, so a shape drawn into a small window onto a picture, or
// through a clip, gives exactly the pixels the whole picture has there: pens of every width,
// dashes and inside frames included.
TEST(Shapes, StrokesCutToATargetMatchTheWholePicture) {
  LOGBRUSH red{BS_SOLID, kRedPrim, 0};
  const struct {
    const char* name;
    HPEN (*make)(const LOGBRUSH&);
  } pens[] = {
      {"one pixel", [](const LOGBRUSH&) { return CreatePen(PS_SOLID, 1, kRedPrim); }},
      {"dashed", [](const LOGBRUSH&) { return CreatePen(PS_DASHDOT, 1, kRedPrim); }},
      {"three", [](const LOGBRUSH&) { return CreatePen(PS_SOLID, 3, kRedPrim); }},
      {"nine inside frame", [](const LOGBRUSH&) { return CreatePen(PS_INSIDEFRAME, 9, kRedPrim); }},
      {"thirty-one", [](const LOGBRUSH&) { return CreatePen(PS_SOLID, 31, kRedPrim); }},
      {"geometric dashes", [](const LOGBRUSH& b) {
         return ExtCreatePen(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 7, &b, 0, nullptr);
       }},
  };
  const RECT windows[] = {{0, 0, 30, 20}, {37, 33, 67, 53}, {2, 66, 32, 86}, {90, 3, 120, 23}, {45, 44, 46, 45}};
  for (const auto& p : pens) {
    TGdiObject<HPEN> pen(p.make(red));
    TestCanvas whole(120, 90);
    DrawCutScene(whole.dc, pen.Get());
    for (const RECT& w : windows) {
      const int ww = w.right - w.left, wh = w.bottom - w.top;
      TestCanvas part(ww, wh);
      SetViewportOrgEx(part.dc, -w.left, -w.top, nullptr);
      DrawCutScene(part.dc, pen.Get());
      SetViewportOrgEx(part.dc, 0, 0, nullptr);
      TestCanvas clipped(120, 90);
      IntersectClipRect(clipped.dc, w.left, w.top, w.right, w.bottom);
      DrawCutScene(clipped.dc, pen.Get());
      for (int y = 0; y < wh; ++y)
        for (int x = 0; x < ww; ++x) {
          const int X = w.left + x, Y = w.top + y;
          const COLORREF expected = X < 120 && Y < 90 ? whole.At(X, Y) : kWhitePrim;
          ASSERT_EQ(part.At(x, y), expected) << p.name << " window at " << w.left << "," << w.top << ": " << X << "," << Y;
          if (X < 120 && Y < 90) {
            ASSERT_EQ(clipped.At(X, Y), expected) << p.name << " clipped: " << X << "," << Y;
          }
        }
    }
  }
}

// A pen far wider than the target draws exactly the target's part of it, and as quickly as a
// narrow one: the edge of a horizontal or vertical stroke lands on its pixel row or column, a
// shape whose ring covers the target paints all of it in the pen, and one whose inside covers it
// in the brush.
TEST(Lines, HugePensPaintExactlyTheirPartOfASmallTarget) {
  for (int width : {1000, 1000000, 16000000, 200000000}) {
    const int h = width / 2;
    TestCanvas rows(40, 30), cols(40, 30);
    PenScope rowPen(rows.dc, CreatePen(PS_SOLID, width, kRedPrim));
    PenScope colPen(cols.dc, CreatePen(PS_SOLID, width, kRedPrim));
    MoveToEx(rows.dc, -100000000, 10 - h, nullptr);  // the lower edge runs along y = 10
    LineTo(rows.dc, 100000000, 10 - h);
    MoveToEx(cols.dc, 17 + h, -100000000, nullptr);  // the left edge runs along x = 17
    LineTo(cols.dc, 17 + h, 100000000);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        ASSERT_EQ(rows.At(x, y), y < 10 ? kRedPrim : kWhitePrim) << width << ": " << x << "," << y;
        ASSERT_EQ(cols.At(x, y), x >= 17 ? kRedPrim : kWhitePrim) << width << ": " << x << "," << y;
      }
  }
  const struct {
    const char* name;
    int width;
    COLORREF colour;
  } shapes[] = {
      {"ring over the target", 3000000, kRedPrim},
      {"inside over the target", 1000000, kBlueCut},
      {"2^30", 1 << 30, kRedPrim},
      {"largest int", INT_MAX, kRedPrim},
  };
  for (const auto& s : shapes) {
    for (int kind = 0; kind < 4; ++kind) {
      TestCanvas cv(40, 30);
      PenScope pen(cv.dc, CreatePen(PS_SOLID, s.width, kRedPrim));
      BrushScope brush(cv.dc, CreateSolidBrush(kBlueCut));
      // The target lies 1 000 000 inside the left side of each box.
      const int l = -1000000, t = -50000000, r = 50000000, b = 50000000;
      if (kind == 0) Ellipse(cv.dc, l, t, r, b);
      if (kind == 1) Rectangle(cv.dc, l, t, r, b);
      if (kind == 2) RoundRect(cv.dc, l, t, r, b, 2000, 2000);
      if (kind == 3) Chord(cv.dc, l, t, r, b, (l + r) / 2, t, (l + r) / 2, b);  // the left half
      EXPECT_EQ(cv.Count(s.colour), 40 * 30) << s.name << ", shape " << kind;
    }
  }
  // A one-unit arc with the widest pen a metafile can ask for, from far away.
  TestCanvas arc(40, 30);
  PenScope pen(arc.dc, CreatePen(PS_SOLID, INT_MAX, kRedPrim));
  Arc(arc.dc, -100000000, -100000000, -99999999, -99999999, 0, 0, 0, 0);
  EXPECT_EQ(arc.Count(kRedPrim), 40 * 30);
}
