// The bar unit's drag cursors, drawn here and registered as the named cursor resources
// "DXBARDRAGCURSOR" (a pointer carrying an empty button), "DXBARDRAGCOPYCURSOR" (the same with a
// plus), "DXBARDRAGNODROPCURSOR" (a pointer with a crossed-out ring) and "DXBAREDITSIZINGCURSOR"
// (a two-headed arrow between two bars). 32 x 32, black on white outlines, hot spot at (0, 0).
// Also the glyphs of a zoomed MDI child's window menu, the bitmap resources "DXBARCLOSE",
// "DXBARRESTORE", "DXBARMAXIMIZE" and "DXBARMINIMIZE": 16 x 16, black on magenta, which the
// glyph drawing takes as transparent (the bottom-left pixel).

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gdi/Resources.h"
#include "ui/bars/dxBarInternal.h"

namespace {

constexpr int kSize = 32;
constexpr uint32_t kNone = 0x00000000u, kInk = 0xFF000000u, kPaper = 0xFFFFFFFFu;

// A cursor picture: ink shapes, then a one-pixel paper ring around all ink.
class TCursorPicture {
public:
  TCursorPicture() : FPixels(size_t(kSize * kSize), kNone) {}

  void Fill(int L, int T, int R, int B) {
    for (int y = T; y < B; ++y)
      for (int x = L; x < R; ++x) Set(x, y, kInk);
  }
  void Hollow(int L, int T, int R, int B) {
    Fill(L, T, R, B);
    for (int y = T + 1; y < B - 1; ++y)
      for (int x = L + 1; x < R - 1; ++x) Set(x, y, kPaper);
  }
  // The pointer: a wedge from the tip at (0, 0), with a short stem.
  void Pointer() {
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x <= y * 2 / 3; ++x) Set(x, y, kInk);
    Fill(4, 11, 7, 18);
  }
  void Ring(int CX, int CY, int Outer, int Inner) {
    for (int y = CY - Outer; y <= CY + Outer; ++y)
      for (int x = CX - Outer; x <= CX + Outer; ++x) {
        const int d = (x - CX) * (x - CX) + (y - CY) * (y - CY);
        if (d <= Outer * Outer && d >= Inner * Inner) Set(x, y, kInk);
      }
    // The bar across it, from top-left to bottom-right.
    for (int i = -Inner; i <= Inner; ++i)
      for (int w = -1; w <= 1; ++w) Set(CX + i + w, CY + i, kInk);
  }
  void Register(const char* AName) {
    std::vector<uint32_t> out = FPixels;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        if (FPixels[size_t(y * kSize + x)] != kNone) continue;
        bool nearInk = false;
        for (int dy = -1; dy <= 1 && !nearInk; ++dy)
          for (int dx = -1; dx <= 1 && !nearInk; ++dx) nearInk = Get(x + dx, y + dy) == kInk;
        if (nearInk) out[size_t(y * kSize + x)] = kPaper;
      }
    RegisterPixelResource(TResourceKind::Cursor, TResourceKey::FromName(AName), kSize, kSize, std::move(out));
  }

private:
  void Set(int X, int Y, uint32_t C) {
    if (X >= 0 && Y >= 0 && X < kSize && Y < kSize) FPixels[size_t(Y * kSize + X)] = C;
  }
  uint32_t Get(int X, int Y) const {
    return X >= 0 && Y >= 0 && X < kSize && Y < kSize ? FPixels[size_t(Y * kSize + X)] : kNone;
  }
  std::vector<uint32_t> FPixels;
};

}  // namespace

void bx_ui_bars::RegisterBarCursorResources() {
  if (HasResource(TResourceKind::Cursor, TResourceKey::FromName("DXBARDRAGCURSOR"))) return;
  {
    TCursorPicture p;
    p.Pointer();
    p.Hollow(11, 19, 22, 27);
    p.Register("DXBARDRAGCURSOR");
  }
  {
    TCursorPicture p;
    p.Pointer();
    p.Hollow(11, 19, 22, 27);
    p.Fill(15, 20, 18, 26);
    p.Fill(13, 22, 20, 24);
    p.Register("DXBARDRAGCOPYCURSOR");
  }
  {
    TCursorPicture p;
    p.Pointer();
    p.Ring(19, 21, 8, 5);
    p.Register("DXBARDRAGNODROPCURSOR");
  }
  {
    TCursorPicture p;
    p.Fill(9, 6, 11, 26);
    p.Fill(21, 6, 23, 26);
    p.Fill(3, 15, 29, 17);
    for (int i = 0; i < 4; ++i) {
      p.Fill(3 + i, 15 - i, 4 + i, 17 + i);
      p.Fill(28 - i, 15 - i, 29 - i, 17 + i);
    }
    p.Register("DXBAREDITSIZINGCURSOR");
  }
}

namespace {

// A window-menu glyph: black strokes on the transparent magenta.
class TMenuGlyphPicture {
public:
  static constexpr int kSide = 16;
  TMenuGlyphPicture() : FPixels(size_t(kSide * kSide), 0xFFFF00FFu) {}
  void Fill(int L, int T, int R, int B) {
    for (int y = std::max(T, 0); y < std::min(B, kSide); ++y)
      for (int x = std::max(L, 0); x < std::min(R, kSide); ++x) FPixels[size_t(y * kSide + x)] = 0xFF000000u;
  }
  void Clear(int L, int T, int R, int B) {
    for (int y = std::max(T, 0); y < std::min(B, kSide); ++y)
      for (int x = std::max(L, 0); x < std::min(R, kSide); ++x) FPixels[size_t(y * kSide + x)] = 0xFFFF00FFu;
  }
  // A window outline with a caption bar two pixels high, its inside cleared.
  void Window(int L, int T, int R, int B) {
    Fill(L, T, R, B);
    Clear(L + 1, T + 2, R - 1, B - 1);
  }
  void Register(const char* AName) {
    RegisterBitmapResource(TResourceKey::FromName(AName), kSide, kSide, std::move(FPixels));
  }

private:
  std::vector<uint32_t> FPixels;
};

}  // namespace

void bx_ui_bars::RegisterBarBitmapResources() {
  if (HasResource(TResourceKind::Bitmap, TResourceKey::FromName("DXBARCLOSE"))) return;
  {
    // A cross two pixels thick.
    TMenuGlyphPicture p;
    for (int i = 0; i < 7; ++i) {
      p.Fill(4 + i, 4 + i, 6 + i, 5 + i);
      p.Fill(10 - i, 4 + i, 12 - i, 5 + i);
    }
    p.Register("DXBARCLOSE");
  }
  {
    // Two overlapping windows, the front one at the bottom left.
    TMenuGlyphPicture p;
    p.Window(6, 2, 14, 9);
    p.Clear(2, 6, 10, 14);
    p.Window(2, 6, 10, 14);
    p.Register("DXBARRESTORE");
  }
  {
    TMenuGlyphPicture p;
    p.Window(3, 3, 13, 13);
    p.Register("DXBARMAXIMIZE");
  }
  {
    // A bar at the bottom.
    TMenuGlyphPicture p;
    p.Fill(4, 11, 11, 13);
    p.Register("DXBARMINIMIZE");
  }
}
