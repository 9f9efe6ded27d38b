#pragma once
// A memory DC on a small 32-bit bitmap for pixel tests, and helpers to read its pixels.

#include <string>

#include "platform/gdi/Gdi.h"

struct TestCanvas {
  HDC dc = nullptr;
  HBITMAP bmp = nullptr;
  HGDIOBJ old = nullptr;
  int w, h;
  TestCanvas(int width, int height, COLORREF background = RGB(255, 255, 255), int bpp = 32) : w(width), h(height) {
    dc = CreateCompatibleDC(nullptr);
    if (bpp == 32) {
      bmp = CreateBitmap(w, h, 1, 32, nullptr);
    } else {
      BITMAPINFO bi{};
      bi.bmiHeader.biWidth = w;
      bi.bmiHeader.biHeight = -h;
      bi.bmiHeader.biBitCount = WORD(bpp);
      if (bpp <= 8) {
        bi.bmiColors[0] = {0, 0, 0, 0};
        bi.bmiColors[1] = {255, 255, 255, 0};
        for (int i = 2; i < (1 << bpp); ++i) bi.bmiColors[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
      }
      void* bits = nullptr;
      bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits);
    }
    old = SelectObject(dc, bmp);
    Fill(background);
  }
  ~TestCanvas() {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
  void Fill(COLORREF c) {
    RECT r{0, 0, w, h};
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
  // The pixels as rows of characters: '.' for the background colour, '#' for anything else.
  std::string Art(COLORREF background = RGB(255, 255, 255), int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1) const {
    if (x1 < 0) x1 = w;
    if (y1 < 0) y1 = h;
    std::string s;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) s += GetPixel(dc, x, y) == background ? '.' : '#';
      s += '\n';
    }
    return s;
  }
  int Count(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) n += GetPixel(dc, x, y) == c;
    return n;
  }
};

// Joins lines of art into one string with newlines.
inline std::string ArtOf(std::initializer_list<const char*> rows) {
  std::string s;
  for (const char* r : rows) {
    s += r;
    s += '\n';
  }
  return s;
}
