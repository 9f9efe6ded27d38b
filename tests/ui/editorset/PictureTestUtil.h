#pragma once
// Picture values for the image and blob editor tests: the bytes a graphic class writes.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/Png.h"
#include "platform/gdi/Surface.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Jpeg.h"

namespace pictest {

// A w x h 24-bit bitmap in four colour quarters (red, lime, blue, yellow).
inline std::unique_ptr<TBitmap> QuarterBitmap(int W, int H) {
  auto B = std::make_unique<TBitmap>();
  B->SetPixelFormat(pf24bit);
  B->SetSize(W, H);
  TCanvas* C = B->Canvas();
  const TColor Colors[] = {clRed, clLime, clBlue, clYellow};
  for (int Q = 0; Q < 4; ++Q) {
    C->Brush()->SetColor(Colors[Q]);
    C->FillRect(TRect{(Q % 2) * W / 2, (Q / 2) * H / 2, (Q % 2 + 1) * W / 2 + (Q % 2) * (W % 2),
                      (Q / 2 + 1) * H / 2 + (Q / 2) * (H % 2)});
  }
  return B;
}

// What the graphic writes.
inline String Saved(TGraphic& G) {
  TMemoryStream S;
  G.SaveToStream(S);
  S.SetPosition(0);
  return S.ReadBytes(S.Size());
}

inline String BmpBytes(int W = 4, int H = 2) { return Saved(*QuarterBitmap(W, H)); }

inline String JpegBytes(int W = 16, int H = 8) {
  TJPEGImage J;
  J.Assign(QuarterBitmap(W, H).get());
  return Saved(J);
}

// A PNG with a transparent left half and a half-transparent red right half.
inline String PngBytes(int W = 6, int H = 4) {
  Surface S(W, H, 32);
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X)
      reinterpret_cast<uint32_t*>(S.ScanLine(Y))[X] = X < W / 2 ? 0x00000000u : 0x80FF0000u;
  std::vector<uint8_t> V = EncodePng(S, true);
  return String(V.begin(), V.end());
}

}  // namespace pictest
