// Block transfers: every ROP3 code, monochrome conversions, masks, stretching, mirroring,
// transparency and alpha blending.

#include <gtest/gtest.h>

#include <algorithm>

#include "GdiTestUtil.h"

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A monochrome bitmap from rows of '#' (0 bits, black) and '.' (1 bits, white).
HBITMAP MonoBitmap(std::initializer_list<const char*> rows) {
  int h = int(rows.size()), w = int(strlen(*rows.begin()));
  int stride = ((w + 15) / 16) * 2;
  std::vector<uint8_t> bits(size_t(stride * h), 0);
  int y = 0;
  for (const char* r : rows) {
    for (int x = 0; x < w; ++x)
      if (r[x] == '.') bits[size_t(y * stride + x / 8)] |= uint8_t(0x80 >> (x % 8));
    ++y;
  }
  return CreateBitmap(w, h, 1, 1, bits.data());
}
}  // namespace

TEST(Rop3, EveryCodeIsItsOwnTruthTable) {
  // With P = 0xF0, S = 0xCC and D = 0xAA in every channel, each result byte is the code itself.
  TestCanvas src(1, 1, RGB(0xCC, 0xCC, 0xCC));
  HBRUSH pat = CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0));
  TestCanvas dst(16, 16, RGB(0xAA, 0xAA, 0xAA));
  HGDIOBJ old = SelectObject(dst.dc, pat);
  for (int code = 0; code < 256; ++code) {
    int x = code % 16, y = code / 16;
    DWORD rop = DWORD(code) << 16;
    ASSERT_TRUE(BitBlt(dst.dc, x, y, 1, 1, src.dc, 0, 0, rop)) << code;
  }
  for (int code = 0; code < 256; ++code) {
    BYTE b = BYTE(code);
    EXPECT_EQ(dst.At(code % 16, code / 16), RGB(b, b, b)) << "code " << std::hex << code;
  }
  SelectObject(dst.dc, old);
  DeleteObject(pat);
}

TEST(Rop3, NamedCodes) {
  struct Case {
    DWORD rop;
    BYTE expect;
  } cases[] = {{SRCCOPY, 0xCC},    {SRCPAINT, 0xEE},  {SRCAND, 0x88},    {SRCINVERT, 0x66}, {NOTSRCCOPY, 0x33},
               {MERGECOPY, 0xC0},  {PATINVERT, 0x5A}, {DSTINVERT, 0x55}, {PATCOPY, 0xF0},   {BLACKNESS, 0x00},
               {WHITENESS, 0xFF},  {SRCERASE, 0x44},  {MERGEPAINT, 0xBB}, {0x00B8074A, 0xB8}, {0x00E20746, 0xE2}};
  TestCanvas src(2, 2, RGB(0xCC, 0xCC, 0xCC));
  for (const auto& c : cases) {
    TestCanvas dst(2, 2, RGB(0xAA, 0xAA, 0xAA));
    HBRUSH pat = CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0));
    HGDIOBJ old = SelectObject(dst.dc, pat);
    EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 2, 2, src.dc, 0, 0, c.rop));
    EXPECT_EQ(dst.At(1, 1), RGB(c.expect, c.expect, c.expect)) << std::hex << c.rop;
    SelectObject(dst.dc, old);
    DeleteObject(pat);
  }
}

TEST(Rop3, PatBltInvertsAndRejectsSourceCodes) {
  TestCanvas cv(4, 4, RGB(0x12, 0x34, 0x56));
  HBRUSH b = CreateSolidBrush(RGB(0xFF, 0x00, 0xFF));
  HGDIOBJ old = SelectObject(cv.dc, b);
  EXPECT_TRUE(PatBlt(cv.dc, 0, 0, 2, 4, PATINVERT));
  EXPECT_EQ(cv.At(0, 0), RGB(0x12 ^ 0xFF, 0x34, 0x56 ^ 0xFF));
  EXPECT_EQ(cv.At(2, 0), RGB(0x12, 0x34, 0x56));
  EXPECT_TRUE(PatBlt(cv.dc, 0, 0, 2, 4, PATINVERT));  // twice restores
  EXPECT_TRUE(PatBlt(cv.dc, 4, 4, -2, -2, DSTINVERT));  // negative sizes go up and left
  EXPECT_EQ(cv.At(2, 2), RGB(0xED, 0xCB, 0xA9));
  EXPECT_EQ(cv.At(1, 1), RGB(0x12, 0x34, 0x56));
  EXPECT_FALSE(PatBlt(cv.dc, 0, 0, 1, 1, SRCCOPY));
  SelectObject(cv.dc, old);
  DeleteObject(b);
}

TEST(Rop3, MonochromeMaskPaintsTheBrushWhereItIsBlack) {
  // 0x00B8074A: black mask pixels take the brush colour, white ones keep the destination.
  HBITMAP mask = MonoBitmap({"#..#", ".##."});
  HDC mdc = CreateCompatibleDC(nullptr);
  HGDIOBJ mold = SelectObject(mdc, mask);
  TestCanvas cv(4, 2, kBlue);
  HBRUSH red = CreateSolidBrush(kRed);
  HGDIOBJ old = SelectObject(cv.dc, red);
  SetTextColor(cv.dc, kBlack);
  SetBkColor(cv.dc, kWhite);
  ASSERT_TRUE(BitBlt(cv.dc, 0, 0, 4, 2, mdc, 0, 0, 0x00B8074A));
  EXPECT_EQ(cv.Art(kBlue), ArtOf({"#..#", ".##."}));
  EXPECT_EQ(cv.At(0, 0), kRed);
  // 0x00E20746 with white text and black background: the pattern goes where the source is black.
  cv.Fill(kBlue);
  SetTextColor(cv.dc, kWhite);
  SetBkColor(cv.dc, kBlack);
  ASSERT_TRUE(BitBlt(cv.dc, 0, 0, 4, 2, mdc, 0, 0, 0x00E20746));
  EXPECT_EQ(cv.Art(kBlue), ArtOf({"#..#", ".##."}));
  EXPECT_EQ(cv.At(1, 1), kRed);
  SelectObject(cv.dc, old);
  DeleteObject(red);
  SelectObject(mdc, mold);
  DeleteObject(mask);
  DeleteDC(mdc);
}

TEST(Rop3, ColourToMonochromeUsesTheSourceBackground) {
  TestCanvas src(3, 1, kRed);
  SetPixel(src.dc, 1, 0, kBlue);
  SetBkColor(src.dc, kRed);
  HDC mdc = CreateCompatibleDC(nullptr);
  HBITMAP mono = CreateCompatibleBitmap(mdc, 3, 1);  // monochrome, as the DC holds the 1x1 stock bitmap
  BITMAP bm;
  GetObject(mono, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  HGDIOBJ old = SelectObject(mdc, mono);
  BitBlt(mdc, 0, 0, 3, 1, src.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(mdc, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(mdc, 1, 0), kBlack);
  EXPECT_EQ(GetPixel(mdc, 2, 0), kWhite);
  SelectObject(mdc, old);
  DeleteObject(mono);
  DeleteDC(mdc);
}

TEST(Blits, BitBltHonoursClipOriginsAndSourceBounds) {
  TestCanvas src(4, 4, kRed);
  TestCanvas dst(8, 8);
  IntersectClipRect(dst.dc, 0, 0, 6, 6);
  SetWindowOrgEx(dst.dc, -2, -2, nullptr);  // logical (0, 0) is device (2, 2)
  BitBlt(dst.dc, 0, 0, 8, 8, src.dc, 0, 0, SRCCOPY);
  SetWindowOrgEx(dst.dc, 0, 0, nullptr);
  SelectClipRgn(dst.dc, nullptr);
  // Only the source's 4 x 4 pixels arrive, and only inside the clip.
  EXPECT_EQ(dst.Art(), ArtOf({"........", "........", "..####..", "..####..", "..####..", "..####..", "........",
                              "........"}));
}

TEST(Blits, OverlappingBlitWithinOneSurfaceScrolls) {
  TestCanvas cv(1, 6);
  for (int y = 0; y < 6; ++y) SetPixel(cv.dc, 0, y, RGB(y * 10, 0, 0));
  BitBlt(cv.dc, 0, 2, 1, 4, cv.dc, 0, 0, SRCCOPY);  // down by two
  const int down[6] = {0, 10, 0, 10, 20, 30};
  for (int y = 0; y < 6; ++y) EXPECT_EQ(cv.At(0, y), RGB(down[y], 0, 0)) << y;
  BitBlt(cv.dc, 0, 0, 1, 5, cv.dc, 0, 1, SRCCOPY);  // up by one
  const int up[6] = {10, 0, 10, 20, 30, 30};
  for (int y = 0; y < 6; ++y) EXPECT_EQ(cv.At(0, y), RGB(up[y], 0, 0)) << y;
}

TEST(Blits, StretchBltMirrorsWithNegativeSizes) {
  TestCanvas src(4, 2);
  COLORREF cols[4] = {RGB(10, 0, 0), RGB(20, 0, 0), RGB(30, 0, 0), RGB(40, 0, 0)};
  for (int x = 0; x < 4; ++x) {
    SetPixel(src.dc, x, 0, cols[x]);
    SetPixel(src.dc, x, 1, RGB(0, 0, 50 + x));
  }
  {
    TestCanvas dst(4, 2);
    ASSERT_TRUE(StretchBlt(dst.dc, 3, 0, -4, 2, src.dc, 0, 0, 4, 2, SRCCOPY));
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.At(x, 0), cols[3 - x]) << x;
  }
  {
    TestCanvas dst(4, 2);
    ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 4, 2, src.dc, 3, 0, -4, 2, SRCCOPY));
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.At(x, 0), cols[3 - x]) << x;
  }
  {
    TestCanvas dst(4, 2);
    ASSERT_TRUE(StretchBlt(dst.dc, 0, 1, 4, -2, src.dc, 0, 0, 4, 2, SRCCOPY));
    EXPECT_EQ(dst.At(0, 0), RGB(0, 0, 50));
    EXPECT_EQ(dst.At(0, 1), cols[0]);
  }
  {
    // Both negative: no mirror.
    TestCanvas dst(4, 2);
    ASSERT_TRUE(StretchBlt(dst.dc, 3, 0, -4, 2, src.dc, 3, 0, -4, 2, SRCCOPY));
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.At(x, 0), cols[x]) << x;
  }
}

TEST(Blits, StretchBltScalesAndStretchModesCombine) {
  TestCanvas src(2, 1);
  SetPixel(src.dc, 0, 0, kRed);
  SetPixel(src.dc, 1, 0, kBlue);
  TestCanvas big(6, 3);
  StretchBlt(big.dc, 0, 0, 6, 3, src.dc, 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(big.At(2, 2), kRed);
  EXPECT_EQ(big.At(3, 0), kBlue);
  // Shrinking two pixels into one: AND (the default), OR, or pick one.
  struct Case {
    int mode;
    COLORREF expect;
  } cases[] = {{BLACKONWHITE, RGB(0, 0, 0)}, {WHITEONBLACK, RGB(255, 0, 255)}, {HALFTONE, RGB(128, 0, 128)}};
  for (const auto& c : cases) {
    TestCanvas one(1, 1);
    SetStretchBltMode(one.dc, c.mode);
    StretchBlt(one.dc, 0, 0, 1, 1, src.dc, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(one.At(0, 0), c.expect) << c.mode;
  }
  TestCanvas one(1, 1);
  SetStretchBltMode(one.dc, COLORONCOLOR);
  StretchBlt(one.dc, 0, 0, 1, 1, src.dc, 0, 0, 2, 1, SRCCOPY);
  EXPECT_TRUE(one.At(0, 0) == kRed || one.At(0, 0) == kBlue);
}

TEST(Blits, MaskBltChoosesForegroundOrBackgroundPerMaskBit) {
  TestCanvas src(4, 1, kRed);
  TestCanvas dst(4, 1, kBlue);
  HBITMAP mask = MonoBitmap({".#.#"});  // '.' = 1 bits
  ASSERT_TRUE(MaskBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, mask, 0, 0, MAKEROP4(SRCCOPY, 0x00AA0029)));
  EXPECT_EQ(dst.At(0, 0), kRed);
  EXPECT_EQ(dst.At(1, 0), kBlue);
  EXPECT_EQ(dst.At(2, 0), kRed);
  EXPECT_EQ(dst.At(3, 0), kBlue);
  HBITMAP colour = CreateBitmap(4, 1, 1, 32, nullptr);
  EXPECT_FALSE(MaskBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, colour, 0, 0, SRCCOPY));
  DeleteObject(colour);
  DeleteObject(mask);
}

TEST(Blits, TransparentBltSkipsTheKeyColour) {
  TestCanvas src(3, 1, RGB(255, 0, 255));
  SetPixel(src.dc, 1, 0, kRed);
  TestCanvas dst(6, 2, kBlue);
  ASSERT_TRUE(TransparentBlt(dst.dc, 0, 0, 6, 2, src.dc, 0, 0, 3, 1, RGB(255, 0, 255)));
  EXPECT_EQ(dst.Art(kBlue), ArtOf({"..##..", "..##.."}));
  EXPECT_EQ(dst.At(2, 1), kRed);
}

TEST(Blits, AlphaBlendConstantAlpha) {
  struct Case {
    BYTE alpha;
    COLORREF expect;
  } cases[] = {{0, RGB(0, 0, 0)}, {128, RGB(128, 64, 0)}, {255, RGB(255, 128, 0)}};
  TestCanvas src(2, 2, RGB(255, 128, 0));
  for (const auto& c : cases) {
    TestCanvas dst(2, 2, kBlack);
    BLENDFUNCTION bf{AC_SRC_OVER, 0, c.alpha, 0};
    ASSERT_TRUE(AlphaBlend(dst.dc, 0, 0, 2, 2, src.dc, 0, 0, 2, 2, bf));
    EXPECT_EQ(dst.At(1, 1), c.expect) << int(c.alpha);
  }
}

// A one-row 32-bit DIB section with the given premultiplied pixels, selected into a memory DC.
struct AlphaRow {
  HBITMAP bmp = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = nullptr;
  explicit AlphaRow(std::initializer_list<uint32_t> pixels) {
    BITMAPINFO bi{};
    bi.bmiHeader.biWidth = LONG(pixels.size());
    bi.bmiHeader.biHeight = -1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits);
    std::copy(pixels.begin(), pixels.end(), static_cast<uint32_t*>(bits));
    old = SelectObject(dc, bmp);
  }
  ~AlphaRow() {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
};

TEST(Blits, AlphaBlendPerPixelPremultiplied) {
  // Transparent; half-transparent red; opaque green.
  AlphaRow src({0x00000000, 0x80800000, 0xFF00FF00});
  struct Case {
    BYTE sca;
    COLORREF p0, p1, p2;
  } cases[] = {{255, RGB(255, 255, 255), RGB(255, 127, 127), RGB(0, 255, 0)},
               {128, RGB(255, 255, 255), RGB(255, 191, 191), RGB(127, 255, 127)},
               {0, RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)}};
  for (const auto& c : cases) {
    TestCanvas dst(3, 1, kWhite);
    BLENDFUNCTION bf{AC_SRC_OVER, 0, c.sca, AC_SRC_ALPHA};
    ASSERT_TRUE(AlphaBlend(dst.dc, 0, 0, 3, 1, src.dc, 0, 0, 3, 1, bf));
    EXPECT_EQ(dst.At(0, 0), c.p0) << int(c.sca);
    EXPECT_EQ(dst.At(1, 0), c.p1) << int(c.sca);
    EXPECT_EQ(dst.At(2, 0), c.p2) << int(c.sca);
  }
  // A source rectangle outside the source fails.
  TestCanvas dst(3, 1);
  EXPECT_FALSE(AlphaBlend(dst.dc, 0, 0, 3, 1, src.dc, 1, 0, 3, 1, BLENDFUNCTION{}));
}

TEST(Blits, AlphaBlendOntoMonochromeTakesTheNearestColour) {
  // Transparent; opaque black; a quarter covered with black (stays nearer white).
  AlphaRow src({0x00000000, 0xFF000000, 0x40000000});
  HBITMAP mono = CreateBitmap(3, 1, 1, 1, nullptr);
  HDC mdc = CreateCompatibleDC(nullptr);
  HGDIOBJ oldMono = SelectObject(mdc, mono);
  PatBlt(mdc, 0, 0, 3, 1, WHITENESS);
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(AlphaBlend(mdc, 0, 0, 3, 1, src.dc, 0, 0, 3, 1, bf));
  EXPECT_EQ(GetPixel(mdc, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(mdc, 1, 0), kBlack);
  EXPECT_EQ(GetPixel(mdc, 2, 0), kWhite);
  SelectObject(mdc, oldMono);
  DeleteDC(mdc);
  DeleteObject(mono);
}

TEST(Blits, StretchDIBitsDrawsBottomUpBits) {
  // 2 x 2, 24 bits, bottom-up: the first row in memory is the bottom row.
  uint8_t bits[16] = {0, 0, 255, 0, 0, 255, 0, 0,     // bottom: red, red (BGR)
                      255, 0, 0, 255, 0, 0, 0, 0};  // top: blue, blue
  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = 2;
  bi.bmiHeader.biHeight = 2;
  bi.bmiHeader.biBitCount = 24;
  TestCanvas cv(2, 2);
  EXPECT_EQ(StretchDIBits(cv.dc, 0, 0, 2, 2, 0, 0, 2, 2, bits, &bi, DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(cv.At(0, 0), kBlue);
  EXPECT_EQ(cv.At(1, 1), kRed);
  cv.Fill(kWhite);
  EXPECT_EQ(SetDIBitsToDevice(cv.dc, 0, 0, 2, 2, 0, 0, 0, 2, bits, &bi, DIB_RGB_COLORS), 2);
  EXPECT_EQ(cv.At(0, 0), kBlue);
  EXPECT_EQ(cv.At(0, 1), kRed);
}

TEST(Blits, DrawingOnPalettedSurfacesTakesNearestEntries) {
  TestCanvas cv(8, 2, RGB(255, 255, 255), 1);
  HBRUSH dark = CreateSolidBrush(RGB(40, 40, 40));
  RECT r{0, 0, 4, 2};
  FillRect(cv.dc, &r, dark);
  EXPECT_EQ(cv.At(0, 0), kBlack);
  EXPECT_EQ(cv.At(5, 0), kWhite);
  // ROPs work on the palette colours: XOR with white flips black and white.
  SelectObject(cv.dc, GetStockObject(WHITE_BRUSH));
  PatBlt(cv.dc, 2, 0, 4, 2, PATINVERT);
  EXPECT_EQ(cv.Art(kWhite), ArtOf({"####....", "####...."}).replace(2, 4, "..##").replace(11, 4, "..##"));
  DeleteObject(dark);
  TestCanvas c8(4, 1, RGB(0, 0, 0), 8);
  SetPixel(c8.dc, 0, 0, RGB(3, 3, 3));
  EXPECT_EQ(c8.At(0, 0), RGB(3, 3, 3));
  TestCanvas c24(4, 1, RGB(1, 2, 3), 24);
  EXPECT_EQ(c24.At(3, 0), RGB(1, 2, 3));
}
