// Handles, objects, surfaces and bitmaps.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "GdiTestUtil.h"
#include "platform/rtl/Exceptions.h"

TEST(Handles, StaleAndWrongHandlesFailSafely) {
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  ASSERT_NE(pen, nullptr);
  EXPECT_EQ(GetObjectType(pen), OBJ_PEN);
  EXPECT_TRUE(DeleteObject(pen));
  // The slot is reused, but the old handle stays dead.
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  EXPECT_EQ(GetObjectType(pen), 0u);
  EXPECT_FALSE(DeleteObject(pen));
  LOGPEN lp;
  EXPECT_EQ(GetObject(pen, sizeof(lp), &lp), 0);
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(dc, pen), nullptr);
  EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(brush), brush), nullptr);  // a brush is no DC
  EXPECT_FALSE(Rectangle(reinterpret_cast<HDC>(brush), 0, 0, 1, 1));
  HDC junk = reinterpret_cast<HDC>(uintptr_t(0x123456789));
  EXPECT_FALSE(LineTo(junk, 1, 1));
  EXPECT_EQ(GetPixel(junk, 0, 0), CLR_INVALID);
  EXPECT_FALSE(BitBlt(junk, 0, 0, 1, 1, dc, 0, 0, SRCCOPY));
  EXPECT_FALSE(DeleteDC(junk));
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(brush));
}

TEST(Handles, SelectReturnsPreviousAndSelectedObjectsAreNotDeleted) {
  int before = GdiLiveObjectCount();
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetObjectType(dc), OBJ_MEMDC);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  EXPECT_EQ(SelectObject(dc, red), GetStockObject(BLACK_PEN));
  EXPECT_FALSE(DeleteObject(red));  // still selected
  EXPECT_EQ(GetObjectType(red), OBJ_PEN);
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), red);
  EXPECT_TRUE(DeleteObject(red));
  // A bitmap can sit in one DC only.
  HBITMAP bmp = CreateBitmap(4, 4, 1, 32, nullptr);
  HDC other = CreateCompatibleDC(nullptr);
  HGDIOBJ stockBmp = SelectObject(dc, bmp);
  EXPECT_NE(stockBmp, nullptr);
  EXPECT_EQ(SelectObject(other, bmp), nullptr);
  EXPECT_FALSE(DeleteObject(bmp));
  SelectObject(dc, stockBmp);
  EXPECT_NE(SelectObject(other, bmp), nullptr);
  DeleteDC(other);  // deleting the DC releases the selection
  EXPECT_TRUE(DeleteObject(bmp));
  // Stock objects survive DeleteObject.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN);
  DeleteDC(dc);
  EXPECT_EQ(GdiLiveObjectCount(), before);
}

TEST(Handles, SaveDCAndRestoreDCBringBackObjectsAndState) {
  TestCanvas cv(4, 4);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  int level = SaveDC(cv.dc);
  EXPECT_EQ(level, 1);
  SelectObject(cv.dc, red);
  SetBkColor(cv.dc, RGB(1, 1, 1));
  SetROP2(cv.dc, R2_XORPEN);
  SetWindowOrgEx(cv.dc, 3, 3, nullptr);
  IntersectClipRect(cv.dc, 3, 3, 4, 4);
  EXPECT_EQ(SaveDC(cv.dc), 2);
  SetTextColor(cv.dc, RGB(9, 9, 9));
  EXPECT_TRUE(RestoreDC(cv.dc, -1));
  EXPECT_EQ(GetTextColor(cv.dc), RGB(0, 0, 0));
  EXPECT_EQ(GetCurrentObject(cv.dc, OBJ_BRUSH), red);
  EXPECT_TRUE(RestoreDC(cv.dc, level));
  EXPECT_EQ(GetCurrentObject(cv.dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetBkColor(cv.dc), RGB(255, 255, 255));
  EXPECT_EQ(GetROP2(cv.dc), R2_COPYPEN);
  POINT org;
  GetWindowOrgEx(cv.dc, &org);
  EXPECT_EQ(org, (POINT{0, 0}));
  HRGN r = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(cv.dc, r), 0);
  EXPECT_FALSE(RestoreDC(cv.dc, 1));
  EXPECT_TRUE(DeleteObject(red));
  DeleteObject(r);
}

// A level outside the saved states fails and changes nothing, however far outside it is.
TEST(Handles, RestoreDCRefusesLevelsOutsideTheSavedStates) {
  TestCanvas cv(4, 4);
  SetTextColor(cv.dc, RGB(1, 1, 1));
  ASSERT_EQ(SaveDC(cv.dc), 1);
  SetTextColor(cv.dc, RGB(2, 2, 2));
  ASSERT_EQ(SaveDC(cv.dc), 2);
  SetTextColor(cv.dc, RGB(3, 3, 3));
  for (int level : {INT_MIN, INT_MIN + 1, -3, 0, 3, INT_MAX}) {
    EXPECT_FALSE(RestoreDC(cv.dc, level)) << level;
    EXPECT_EQ(GetTextColor(cv.dc), RGB(3, 3, 3)) << level;
  }
  EXPECT_TRUE(RestoreDC(cv.dc, -2)) << "relative to the depth: the first save";
  EXPECT_EQ(GetTextColor(cv.dc), RGB(1, 1, 1));
  EXPECT_FALSE(RestoreDC(cv.dc, -1)) << "nothing saved any more";
  EXPECT_EQ(SaveDC(cv.dc), 1);
}

TEST(Objects, RecordsComeBackThroughGetObject) {
  HPEN pen = CreatePen(PS_DASH, 1, RGB(1, 2, 3));
  LOGPEN lp;
  EXPECT_EQ(GetObject(pen, sizeof(lp), &lp), int(sizeof(lp)));
  EXPECT_EQ(lp.lopnStyle, PS_DASH);
  EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
  EXPECT_EQ(GetObject(pen, 0, nullptr), int(sizeof(LOGPEN)));
  DeleteObject(pen);

  LOGBRUSH lb{BS_HATCHED, RGB(4, 5, 6), HS_DIAGCROSS};
  HBRUSH br = CreateBrushIndirect(&lb);
  LOGBRUSH back;
  GetObject(br, sizeof(back), &back);
  EXPECT_EQ(back.lbStyle, BS_HATCHED);
  EXPECT_EQ(back.lbHatch, uintptr_t(HS_DIAGCROSS));
  DeleteObject(br);

  LOGFONT lf;
  lf.lfHeight = -13;
  lf.lfEscapement = 900;
  lf.lfOrientation = 900;
  lf.lfWeight = FW_BOLD;
  lf.lfItalic = 1;
  lf.lfUnderline = 1;
  lf.lfStrikeOut = 1;
  lf.lfQuality = ANTIALIASED_QUALITY;
  SetLogFontFaceName(lf, "Tahoma");
  HFONT font = CreateFontIndirect(&lf);
  LOGFONT got;
  EXPECT_EQ(GetObject(font, sizeof(got), &got), int(sizeof(LOGFONT)));
  EXPECT_EQ(got.lfHeight, -13);
  EXPECT_EQ(got.lfEscapement, 900);
  EXPECT_EQ(got.lfWeight, FW_BOLD);
  EXPECT_EQ(got.lfStrikeOut, 1);
  EXPECT_STREQ(got.lfFaceName, "Tahoma");
  DeleteObject(font);

  // A long UTF-8 face name is cut on a whole code point.
  std::string longName(LF_FACESIZE - 2, 'a');
  longName += "\xC3\xA9\xC3\xA9";
  SetLogFontFaceName(lf, longName.c_str());
  EXPECT_EQ(strlen(lf.lfFaceName), size_t(LF_FACESIZE - 2));

  HBITMAP bmp = CreateBitmap(10, 3, 1, 32, nullptr);
  BITMAP bm;
  EXPECT_EQ(GetObject(bmp, sizeof(bm), &bm), int(sizeof(BITMAP)));
  EXPECT_EQ(bm.bmWidth, 10);
  EXPECT_EQ(bm.bmHeight, 3);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(bm.bmWidthBytes, 40);
  DeleteObject(bmp);
}

TEST(Objects, ExtCreatePenChecksItsArguments) {
  LOGBRUSH lb{BS_SOLID, RGB(0, 0, 0), 0};
  EXPECT_EQ(ExtCreatePen(PS_COSMETIC | PS_SOLID, 3, &lb, 0, nullptr), nullptr);  // cosmetic pens are 1 wide
  EXPECT_EQ(ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 3, &lb, 0, nullptr), nullptr);
  DWORD dashes[2] = {4, 2};
  HPEN p = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 3, &lb, 2, dashes);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(GetObjectType(p), OBJ_EXTPEN);
  EXTLOGPEN ep;
  GetObject(p, sizeof(ep), &ep);
  EXPECT_EQ(ep.elpWidth, 3u);
  EXPECT_EQ(ep.elpNumEntries, 2u);
  EXPECT_EQ(ep.elpStyleEntry[1], 2u);
  DeleteObject(p);
}

TEST(Surfaces, DIBSectionsOfEveryDepthKeepTheirBitsAndColours) {
  for (int bpp : {1, 4, 8, 24, 32}) {
    BITMAPINFO bi{};
    bi.bmiHeader.biWidth = 5;
    bi.bmiHeader.biHeight = 3;  // bottom-up
    bi.bmiHeader.biBitCount = WORD(bpp);
    if (bpp <= 8) {
      bi.bmiColors[0] = {0, 0, 0, 0};
      bi.bmiColors[1] = {0, 0, 255, 0};  // red
    }
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits);
    ASSERT_NE(bmp, nullptr) << bpp;
    ASSERT_NE(bits, nullptr);
    DIBSECTION ds;
    EXPECT_EQ(GetObject(bmp, sizeof(ds), &ds), int(sizeof(DIBSECTION)));
    EXPECT_EQ(ds.dsBm.bmBitsPixel, bpp);
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    EXPECT_EQ(ds.dsBmih.biHeight, 3);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    SetPixel(dc, 4, 0, RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 4, 0), RGB(255, 0, 0)) << bpp;
    // Row 0 from the top is the last row in memory; the scan-line call hides that.
    EXPECT_EQ(GetBitmapScanLine(bmp, 0), static_cast<uint8_t*>(bits) + 2 * Surface::StrideFor(5, bpp));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
  }
  BITMAPINFO bad{};
  bad.bmiHeader.biWidth = 4;
  bad.bmiHeader.biHeight = 4;
  bad.bmiHeader.biBitCount = 16;
  EXPECT_EQ(CreateDIBSection(nullptr, &bad, DIB_RGB_COLORS, nullptr), nullptr);
}

TEST(Surfaces, OversizedBitmapsFailCleanly) {
  EXPECT_EQ(CreateBitmap(100000, 10, 1, 32, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(40000, 40000, 1, 32, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(-5, 10, 1, 32, nullptr), nullptr);
  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = 60000;
  bi.bmiHeader.biHeight = -60000;
  bi.bmiHeader.biBitCount = 32;
  void* bits = reinterpret_cast<void*>(1);
  EXPECT_EQ(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits), nullptr);
  EXPECT_EQ(bits, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(dc, 70000, 70000), nullptr);
  HBITMAP tiny = CreateCompatibleBitmap(dc, 0, 5);  // 1 x 1 monochrome, as the classic call gives
  BITMAP bm;
  GetObject(tiny, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  DeleteObject(tiny);
  DeleteDC(dc);
  EXPECT_THROW(Surface(0, 5, 32), Exception);
  EXPECT_THROW(Surface(5, 5, 16), Exception);
}

TEST(Surfaces, GetDIBitsAndSetDIBitsRoundTrip) {
  TestCanvas cv(3, 2);
  SetPixel(cv.dc, 0, 0, RGB(10, 20, 30));
  SetPixel(cv.dc, 2, 1, RGB(40, 50, 60));
  BITMAPINFO bi{};
  EXPECT_EQ(GetDIBits(cv.dc, cv.bmp, 0, 2, nullptr, &bi, DIB_RGB_COLORS), 2);
  EXPECT_EQ(bi.bmiHeader.biWidth, 3);
  EXPECT_EQ(bi.bmiHeader.biBitCount, 32);
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biHeight = 2;  // bottom-up
  uint8_t bits[2 * 12] = {};
  EXPECT_EQ(GetDIBits(cv.dc, cv.bmp, 0, 2, bits, &bi, DIB_RGB_COLORS), 2);
  // Bottom row first: pixel (2, 1) at bytes 6..8 of row 0.
  EXPECT_EQ(bits[6], 60);
  EXPECT_EQ(bits[8], 40);
  EXPECT_EQ(bits[12 + 0], 30);  // pixel (0, 0) in the second row in memory
  // Back into a fresh bitmap through SetDIBits.
  HBITMAP copy = CreateBitmap(3, 2, 1, 32, nullptr);
  EXPECT_EQ(SetDIBits(cv.dc, copy, 0, 2, bits, &bi, DIB_RGB_COLORS), 2);
  Surface* s = GetBitmapSurface(copy);
  EXPECT_EQ(s->GetPixel32(0, 0) & 0xFFFFFF, 0x0A141Eu);
  EXPECT_EQ(s->GetPixel32(2, 1) & 0xFFFFFF, 0x28323Cu);
  DeleteObject(copy);
  // Into a 1-bit DIB with the black and white table.
  bi.bmiHeader.biBitCount = 1;
  uint8_t mono[8] = {};
  EXPECT_EQ(GetDIBits(cv.dc, cv.bmp, 0, 2, mono, &bi, DIB_RGB_COLORS), 2);
  EXPECT_EQ(bi.bmiColors[1], (RGBQUAD{255, 255, 255, 0}));
  EXPECT_EQ(mono[0] & 0xE0, 0xC0);  // bottom row: white, white, dark
}

TEST(Surfaces, ColourTablesOfDIBSectionsInADC) {
  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = 2;
  bi.bmiHeader.biHeight = -1;
  bi.bmiHeader.biBitCount = 8;
  bi.bmiHeader.biClrUsed = 2;
  bi.bmiColors[0] = {0, 0, 0, 0};
  bi.bmiColors[1] = {0, 255, 0, 0};
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits);
  static_cast<uint8_t*>(bits)[1] = 1;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bmp);
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 255, 0));
  RGBQUAD q{255, 0, 0, 0};
  EXPECT_EQ(SetDIBColorTable(dc, 1, 1, &q), 1u);
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 255));
  RGBQUAD got[4];
  EXPECT_EQ(GetDIBColorTable(dc, 0, 4, got), 2u);
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
}

TEST(Objects, PalettesAndOldBitmapCalls) {
  TestCanvas cv(16, 2);
  HPALETTE def = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(GetObjectType(def), OBJ_PAL);
  LOGPALETTE lp;
  lp.palNumEntries = 2;
  lp.palPalEntry[0] = {255, 0, 0, 0};
  lp.palPalEntry[1] = {0, 0, 255, 0};
  HPALETTE pal = CreatePalette(&lp);
  EXPECT_EQ(SelectPalette(cv.dc, pal, FALSE), def);
  EXPECT_EQ(RealizePalette(cv.dc), 0u);
  EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(10, 0, 200)), 1u);
  PALETTEENTRY e[2];
  EXPECT_EQ(GetPaletteEntries(pal, 0, 2, e), 2u);
  EXPECT_EQ(e[1].peBlue, 255);
  EXPECT_EQ(SelectPalette(cv.dc, def, FALSE), pal);
  EXPECT_TRUE(DeleteObject(pal));
  EXPECT_TRUE(GdiFlush());

  // Device-bitmap rows are padded to 16 bits.
  HBITMAP mono = CreateBitmap(9, 2, 1, 1, nullptr);
  const uint8_t rows[4] = {0xFF, 0x80, 0x00, 0x00};
  EXPECT_EQ(SetBitmapBits(mono, 4, rows), 4);
  uint8_t back[4] = {};
  EXPECT_EQ(GetBitmapBits(mono, 4, back), 4);
  EXPECT_EQ(back[1] & 0x80, 0x80);
  EXPECT_EQ(GetBitmapSurface(mono)->GetPixel32(8, 0) & 0xFFFFFF, 0xFFFFFFu);
  DeleteObject(mono);

  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = 2;
  bi.bmiHeader.biHeight = -1;
  bi.bmiHeader.biBitCount = 32;
  const uint32_t px[2] = {0x00112233, 0x00445566};
  HBITMAP ddb = CreateDIBitmap(cv.dc, &bi.bmiHeader, CBM_INIT, px, &bi, DIB_RGB_COLORS);
  ASSERT_NE(ddb, nullptr);
  EXPECT_EQ(GetBitmapSurface(ddb)->GetPixel32(1, 0) & 0xFFFFFF, 0x445566u);
  DeleteObject(ddb);

  HRGN r = CreateRegionFromRects({{0, 0, 2, 2}, {1, 1, 3, 3}});
  EXPECT_TRUE(PtInRegion(r, 2, 2));
  EXPECT_FALSE(PtInRegion(r, 2, 0));
  DeleteObject(r);
}
