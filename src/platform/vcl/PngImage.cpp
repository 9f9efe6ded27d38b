// PNG pictures.

#include "platform/vcl/PngImage.h"

#include <cstring>

#include "platform/gdi/Blit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Png.h"
#include "platform/gdi/Surface.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

namespace {

bool AnyTranslucent(const Surface& s) {
  for (int y = 0; y < s.Height(); ++y) {
    const auto* p = reinterpret_cast<const uint32_t*>(s.ScanLine(y));
    for (int x = 0; x < s.Width(); ++x)
      if ((p[x] >> 24) != 0xFF) return true;
  }
  return false;
}

// 32-bit pixels of any surface; alpha 255 unless the source is 32 bits with some alpha.
std::unique_ptr<Surface> ToArgb(const Surface& s) {
  auto n = std::make_unique<Surface>(s.Width(), s.Height(), 32);
  bool anyAlpha = false;
  for (int y = 0; y < s.Height(); ++y) {
    auto* d = reinterpret_cast<uint32_t*>(n->ScanLine(y));
    s.ReadRow(y, 0, s.Width(), d);
    if (s.BitsPerPixel() == 32)
      for (int x = 0; x < s.Width(); ++x) anyAlpha = anyAlpha || (d[x] >> 24) != 0;
  }
  if (!anyAlpha)  // a bitmap without an alpha channel is opaque
    for (int y = 0; y < n->Height(); ++y) {
      auto* d = reinterpret_cast<uint32_t*>(n->ScanLine(y));
      for (int x = 0; x < n->Width(); ++x) d[x] |= 0xFF000000u;
    }
  return n;
}

}  // namespace

TPngImage::TPngImage() = default;
TPngImage::~TPngImage() = default;

void TPngImage::SetImage(std::unique_ptr<Surface> Image, std::vector<uint8_t> Data) {
  FImage = std::move(Image);
  FData = std::move(Data);
  FHasAlpha = FImage && AnyTranslucent(*FImage);
  Changed(this);
}

void TPngImage::Assign(TPersistent* Source) {
  if (!Source) {
    SetImage(nullptr, {});
    return;
  }
  if (auto* p = dynamic_cast<TPngImage*>(Source)) {
    if (p == this) return;
    FTransparentSet = p->FTransparentSet;
    std::unique_ptr<Surface> copy;
    if (p->FImage) {
      copy = std::make_unique<Surface>(p->FImage->Width(), p->FImage->Height(), 32);
      std::memcpy(copy->Bits(), p->FImage->Bits(), p->FImage->ByteSize());
    }
    SetImage(std::move(copy), p->FData);
    return;
  }
  if (auto* b = dynamic_cast<TBitmap*>(Source)) {
    Surface* s = b->Empty() ? nullptr : b->GetSurface();
    SetImage(s ? ToArgb(*s) : nullptr, {});
    return;
  }
  if (auto* g = dynamic_cast<TGraphic*>(Source)) {
    // Any other picture goes through a bitmap of its pixels.
    TBitmap b;
    b.Assign(g);
    Assign(&b);
    return;
  }
  TGraphic::Assign(Source);
}

void TPngImage::AssignTo(TPersistent* Dest) {
  if (auto* b = dynamic_cast<TBitmap*>(Dest)) {
    if (!FImage) {
      b->Assign(nullptr);
      return;
    }
    auto copy = std::make_unique<Surface>(FImage->Width(), FImage->Height(), 32, true);
    for (int y = 0; y < FImage->Height(); ++y) std::memcpy(copy->ScanLine(y), FImage->ScanLine(y), size_t(FImage->Width()) * 4);
    b->SetPixelFormat(pf32bit);
    b->SetHandle(CreateBitmapFromSurface(std::move(copy), true));
    return;
  }
  TGraphic::AssignTo(Dest);
}

void TPngImage::LoadFromStream(TStream& Stream) {
  String bytes = Stream.ReadBytes(Stream.Remaining());
  std::vector<uint8_t> data(bytes.begin(), bytes.end());
  std::unique_ptr<Surface> image;
  try {
    image = DecodePng(data.data(), data.size());
  } catch (...) {
    SetImage(nullptr, {});
    throw;
  }
  SetImage(std::move(image), std::move(data));
}

void TPngImage::SaveToStream(TStream& Stream) {
  if (!FImage) return;
  if (FData.empty()) FData = EncodePng(*FImage, true);
  Stream.WriteBuffer(FData.data(), Int64(FData.size()));
}

int TPngImage::Width() const { return FImage ? FImage->Width() : 0; }
int TPngImage::Height() const { return FImage ? FImage->Height() : 0; }
void TPngImage::SetWidth(int) { throw EInvalidGraphic("Cannot change the size of a PNG image"); }
void TPngImage::SetHeight(int) { throw EInvalidGraphic("Cannot change the size of a PNG image"); }

bool TPngImage::GetTransparent() const { return FTransparentSet < 0 ? FHasAlpha : FTransparentSet != 0; }

void TPngImage::SetTransparentValue(bool Value) {
  if (GetTransparent() == Value && FTransparentSet >= 0) return;
  FTransparentSet = Value ? 1 : 0;
  Changed(this);
}

void TPngImage::Draw(TCanvas* ACanvas, const TRect& R) {
  if (!ACanvas || !FImage || R.right <= R.left || R.bottom <= R.top) return;
  const int w = FImage->Width(), h = FImage->Height();
  // Premultiplied for blending; an opaque picture (or one drawn opaque) is simply copied.
  const bool blend = FHasAlpha && GetTransparent();
  auto pm = std::make_unique<Surface>(w, h, 32);
  for (int y = 0; y < h; ++y) {
    const auto* s = reinterpret_cast<const uint32_t*>(FImage->ScanLine(y));
    auto* d = reinterpret_cast<uint32_t*>(pm->ScanLine(y));
    for (int x = 0; x < w; ++x) {
      const uint32_t c = s[x], a = blend ? c >> 24 : 255;
      const uint32_t r = ((c >> 16) & 0xFF) * a / 255, g = ((c >> 8) & 0xFF) * a / 255, b = (c & 0xFF) * a / 255;
      d[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  TGdiObject<HBITMAP> bmp(CreateBitmapFromSurface(std::move(pm), true));
  if (!bmp.Get()) return;
  TOwnedDC dc(CreateCompatibleDC(nullptr));
  TSelectObject sel(dc.Get(), bmp.Get());
  HDC dest = ACanvas->Handle();
  const int dw = R.right - R.left, dh = R.bottom - R.top;
  if (blend) {
    BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dest, R.left, R.top, dw, dh, dc.Get(), 0, 0, w, h, bf);
  } else {
    StretchBlt(dest, R.left, R.top, dw, dh, dc.Get(), 0, 0, w, h, SRCCOPY);
  }
}
