#pragma once
// A progress bar's text read off the headless screen: every pixel the text changes, against the
// pixel the bar shows there without its text, counted apart over the empty and the filled part.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/win/Screen.h"
#include "ui/editorset/cxProgressBar.h"

namespace pbtest {

// How far two colours 0xRRGGBB stand apart in brightness, as the accessibility guidelines
// measure it: 1 (alike) to 21 (black on white).
inline double ContrastRatio(uint32_t A, uint32_t B) {
  auto Luminance = [](uint32_t C) {
    auto Light = [](uint32_t V) {
      const double S = double(V & 0xFF) / 255.0;
      return S <= 0.04045 ? S / 12.92 : std::pow((S + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * Light(C >> 16) + 0.7152 * Light(C >> 8) + 0.0722 * Light(C);
  };
  const double LA = Luminance(A), LB = Luminance(B);
  return (std::max(LA, LB) + 0.05) / (std::min(LA, LB) + 0.05);
}

// The text's pixels over the empty part ([0]) and over the filled part ([1]).
struct TBarText {
  int Glyphs[2] = {0, 0};
  // Of them, those standing out from the pixel under them by 3:1 or more.
  int Readable[2] = {0, 0};
  // The colours of those pixels.
  std::vector<uint32_t> Inks[2];
  // Whether the text reads over a part: a third of its pixels or more stand out (readable text
  // of this size has about half; the rest are the glyphs' softened edges).
  bool Reads(int APart) const { return Readable[APart] * 3 >= Glyphs[APart]; }
};

// The bar's client area as the screen shows it, row by row.
inline std::vector<uint32_t> BarPixels(TcxCustomProgressBar* ABar) {
  UpdateScreen();
  const TPoint Origin = ABar->ClientToScreen(TPoint{0, 0});
  std::vector<uint32_t> Pixels;
  for (int Y = 0; Y < ABar->Height(); ++Y)
    for (int X = 0; X < ABar->Width(); ++X) Pixels.push_back(ScreenPixel(Origin.x + X, Origin.y + Y));
  return Pixels;
}

// Hides the bar's text and shows it again, APump letting each be drawn, and compares the two.
template <class TPump>
TBarText ReadBarText(TcxCustomProgressBar* ABar, TPump APump) {
  ABar->Properties()->SetShowText(false);
  APump();
  const std::vector<uint32_t> Plain = BarPixels(ABar);
  ABar->Properties()->SetShowText(true);
  APump();
  const std::vector<uint32_t> Shown = BarPixels(ABar);
  const TRect Filled = ABar->BarViewInfo()->ProgressRect;
  TBarText R;
  for (int Y = 0, I = 0; Y < ABar->Height(); ++Y)
    for (int X = 0; X < ABar->Width(); ++X, ++I) {
      const uint32_t Under = Plain[size_t(I)], Ink = Shown[size_t(I)];
      if (Ink == Under) continue;
      const int Part = X >= Filled.left && X < Filled.right && Y >= Filled.top && Y < Filled.bottom ? 1 : 0;
      ++R.Glyphs[Part];
      if (ContrastRatio(Ink, Under) >= 3) ++R.Readable[Part];
      R.Inks[Part].push_back(Ink);
    }
  return R;
}

}  // namespace pbtest
