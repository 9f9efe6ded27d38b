// The glyph effects of the bar unit: tint, grey, fade, shadow and the classic disabled look,
// composed off screen and copied in one piece.

#include <cstdint>
#include <vector>

#include "platform/controls/ImageList.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/SysColors.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "ui/bars/dxBarRoutines.h"

#include "platform/gdi/Primitives.h"

namespace {

uint32_t* Row(TBitmap& B, int Y) { return static_cast<uint32_t*>(B.ScanLine(Y)); }

uint32_t Pixel(COLORREF C) { return 0xFF000000u | (uint32_t(GetRValue(C)) << 16) | (uint32_t(GetGValue(C)) << 8) | GetBValue(C); }

int R8(uint32_t P) { return int((P >> 16) & 0xFF); }
int G8(uint32_t P) { return int((P >> 8) & 0xFF); }
int B8(uint32_t P) { return int(P & 0xFF); }
uint32_t Make(int R, int G, int B) { return 0xFF000000u | (uint32_t(R) << 16) | (uint32_t(G) << 8) | uint32_t(B); }

// The glyph as 32-bit pixels with its opaque pixels marked.
struct TGlyph {
  int W = 0, H = 0;
  std::vector<uint32_t> Pixels;
  std::vector<bool> Opaque;
};

bool LoadGlyph(const TdxBarGlyphOptions& O, TGlyph& G) {
  TBitmap source;
  if (O.Images && O.ImageIndex >= 0 && O.ImageIndex < O.Images->Count()) {
    source.SetSize(O.Images->Width(), O.Images->Height());
    source.SetPixelFormat(pf32bit);
    HDC dc = source.Canvas()->Handle();
    TGdiObject<HBRUSH> back(CreateSolidBrush(ColorToRGB(O.BackgroundColor)));
    RECT all{0, 0, source.Width(), source.Height()};
    FillRect(dc, &all, back);
    ImageList_Draw(O.Images->Handle(), O.ImageIndex, dc, 0, 0, ILD_NORMAL);
  } else if (O.Bitmap && !O.Bitmap->Empty()) {
    source.Assign(O.Bitmap);
    source.SetPixelFormat(pf32bit);
  } else {
    return false;
  }
  G.W = source.Width();
  G.H = source.Height();
  G.Pixels.resize(size_t(G.W * G.H));
  G.Opaque.resize(G.Pixels.size());
  for (int y = 0; y < G.H; ++y) {
    const uint32_t* row = Row(source, y);
    for (int x = 0; x < G.W; ++x) G.Pixels[size_t(y * G.W + x)] = row[x] | 0xFF000000u;
  }
  // The transparent colour is the bottom-left pixel.
  const uint32_t transparent = G.Pixels[size_t((G.H - 1) * G.W)] & 0xFFFFFFu;
  for (size_t i = 0; i < G.Pixels.size(); ++i) G.Opaque[i] = (G.Pixels[i] & 0xFFFFFFu) != transparent;
  return true;
}

void ApplyColourEffects(const TdxBarGlyphOptions& O, TGlyph& G) {
  const bool tint = O.TintColor != clNone;
  const COLORREF t = tint ? ColorToRGB(O.TintColor) : 0;
  const bool fade = O.Fade && !O.Grey && GlyphFadingAvailable();
  for (uint32_t& p : G.Pixels) {
    int r = R8(p), g = G8(p), b = B8(p);
    if (tint) {
      const int L = (77 * r + 151 * g + 28 * b) / 256;
      const int T = (192 * L + 255 * 64) / 256;
      r = (192 * GetRValue(t) + 64 * T) / 256;
      g = (192 * GetGValue(t) + 64 * T) / 256;
      b = (192 * GetBValue(t) + 64 * T) / 256;
    } else if (O.Grey) {
      r = g = b = (r + g + b) / 3;
    }
    if (fade) {
      r += (255 - r) * 3 / 10;
      g += (255 - g) * 3 / 10;
      b += (255 - b) * 3 / 10;
    }
    p = Make(r, g, b);
  }
}

}  // namespace

bool GlyphFadingAvailable() { return ScreenColorDepth() > 8; }

void DrawBarGlyph(HDC DC, const TRect& R, const TRect& AGlyphRect, const TdxBarGlyphOptions& O) {
  const int W = R.right - R.left, H = R.bottom - R.top;
  if (W <= 0 || H <= 0) return;
  TBitmap comp(W, H);
  comp.SetPixelFormat(pf32bit);
  HDC cdc = comp.Canvas()->Handle();
  if (O.CopyBackground) {
    BitBlt(cdc, 0, 0, W, H, DC, R.left, R.top, SRCCOPY);
  } else {
    RECT all{0, 0, W, H};
    if (O.BackgroundBrush) {
      FillRect(cdc, &all, O.BackgroundBrush);
    } else {
      TGdiObject<HBRUSH> back(CreateSolidBrush(ColorToRGB(O.BackgroundColor)));
      FillRect(cdc, &all, back);
    }
  }
  TGlyph G;
  if (LoadGlyph(O, G)) {
    if (!O.ClassicDisabled) ApplyColourEffects(O, G);
    const int ox = AGlyphRect.left - R.left, oy = AGlyphRect.top - R.top;
    auto put = [&](int X, int Y, uint32_t P) {
      if (X >= 0 && Y >= 0 && X < W && Y < H) Row(comp, Y)[X] = P;
    };
    auto paintMask = [&](int DX, int DY, uint32_t P) {
      for (int y = 0; y < G.H; ++y)
        for (int x = 0; x < G.W; ++x)
          if (G.Opaque[size_t(y * G.W + x)]) put(ox + x + DX, oy + y + DY, P);
    };
    auto paintGlyph = [&](int DX, int DY) {
      for (int y = 0; y < G.H; ++y)
        for (int x = 0; x < G.W; ++x)
          if (G.Opaque[size_t(y * G.W + x)]) put(ox + x + DX, oy + y + DY, G.Pixels[size_t(y * G.W + x)]);
    };
    if (O.ClassicDisabled) {
      if (!O.NoHighlightPass) paintMask(1, 1, Pixel(GetSysColor(COLOR_BTNHIGHLIGHT)));
      paintMask(0, 0, Pixel(GetSysColor(COLOR_BTNSHADOW)));
    } else if (O.Shadow) {
      paintMask(2, 2, Pixel(GetSysColor(COLOR_BTNSHADOW)));
      paintGlyph(-1, -1);
    } else if (O.Lift) {
      paintMask(1, 1, Pixel(GetSysColor(COLOR_BTNSHADOW)));
      paintGlyph(-1, -1);
    } else {
      paintGlyph(0, 0);
    }
  }
  BitBlt(DC, R.left, R.top, W, H, cdc, 0, 0, SRCCOPY);
}
