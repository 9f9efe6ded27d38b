// JPEG pictures.

#include "platform/vcl/Jpeg.h"

#include "platform/gdi/JpegCodec.h"
#include "platform/gdi/Surface.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::Assign(TPersistent* Source) {
  if (!Source) {
    FData.clear();
    FBitmap.reset();
    Changed(this);
    return;
  }
  if (auto* j = dynamic_cast<TJPEGImage*>(Source)) {
    if (j == this) return;
    FData = j->FData;
    FQuality = j->FQuality;
    FGrayscale = j->FGrayscale;
    FProgressive = j->FProgressive;
    FScale = j->FScale;
    FPerformance = j->FPerformance;
    FBitmap.reset();
    if (j->FBitmap) {
      FBitmap = std::make_unique<TBitmap>();
      FBitmap->Assign(j->FBitmap.get());
    }
    Changed(this);
    return;
  }
  if (auto* b = dynamic_cast<TBitmap*>(Source)) {
    FData.clear();
    if (b->Empty()) {
      FBitmap.reset();
    } else {
      FBitmap = std::make_unique<TBitmap>();
      FBitmap->Assign(b);
    }
    Changed(this);
    return;
  }
  if (auto* g = dynamic_cast<TGraphic*>(Source)) {
    // Any other picture is compressed from its pixels.
    TBitmap b;
    b.Assign(g);
    Assign(&b);
    return;
  }
  TGraphic::Assign(Source);
}

void TJPEGImage::AssignTo(TPersistent* Dest) {
  if (auto* b = dynamic_cast<TBitmap*>(Dest)) {
    DIBNeeded();
    b->Assign(FBitmap.get());
    return;
  }
  TGraphic::AssignTo(Dest);
}

void TJPEGImage::Decode() {
  static const int kDenom[] = {1, 2, 4, 8};
  std::unique_ptr<Surface> s = DecodeJpeg(FData.data(), FData.size(), nullptr, kDenom[FScale]);
  if (FGrayscale)  // shown in shades of grey, whatever the file holds
    for (int y = 0; y < s->Height(); ++y) {
      uint8_t* p = s->ScanLine(y);
      for (int x = 0; x < s->Width(); ++x, p += 3) {
        uint8_t v = uint8_t((p[2] * 299 + p[1] * 587 + p[0] * 114 + 500) / 1000);
        p[0] = p[1] = p[2] = v;
      }
    }
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf24bit);
  b->SetHandle(CreateBitmapFromSurface(std::move(s), true));
  FBitmap = std::move(b);
}

void TJPEGImage::LoadFromStream(TStream& Stream) {
  String bytes = Stream.ReadBytes(Stream.Remaining());
  FData.assign(bytes.begin(), bytes.end());
  FBitmap.reset();
  try {
    Decode();
  } catch (...) {
    FData.clear();
    FBitmap.reset();
    Changed(this);
    throw;
  }
  Changed(this);
}

void TJPEGImage::SaveToStream(TStream& Stream) {
  JPEGNeeded();
  if (!FData.empty()) Stream.WriteBuffer(FData.data(), Int64(FData.size()));
}

bool TJPEGImage::Empty() const { return FData.empty() && (!FBitmap || FBitmap->Empty()); }

int TJPEGImage::Width() const {
  if (FBitmap) return FBitmap->Width();
  return 0;
}
int TJPEGImage::Height() const {
  if (FBitmap) return FBitmap->Height();
  return 0;
}

void TJPEGImage::SetWidth(int) { throw EInvalidGraphic("Cannot change the size of a JPEG image"); }
void TJPEGImage::SetHeight(int) { throw EInvalidGraphic("Cannot change the size of a JPEG image"); }

void TJPEGImage::Draw(TCanvas* ACanvas, const TRect& R) {
  if (Empty()) return;
  DIBNeeded();
  if (FBitmap) FBitmap->Draw(ACanvas, R);
}

void TJPEGImage::SetCompressionQuality(int Value) {
  if (Value < 1) Value = 1;
  if (Value > 100) Value = 100;
  FQuality = Value;
}

void TJPEGImage::SetGrayscale(bool Value) {
  if (FGrayscale == Value) return;
  FGrayscale = Value;
  if (!FData.empty()) {
    FBitmap.reset();
    Decode();
  }
  Changed(this);
}

void TJPEGImage::SetScale(TJPEGScale Value) {
  if (FScale == Value) return;
  FScale = Value;
  if (!FData.empty()) {
    FBitmap.reset();
    Decode();
  }
  Changed(this);
}

void TJPEGImage::DIBNeeded() {
  if (!FBitmap && !FData.empty()) Decode();
}

void TJPEGImage::JPEGNeeded() {
  if (!FData.empty() || !FBitmap || FBitmap->Empty()) return;
  Surface* s = FBitmap->GetSurface();
  if (!s) return;
  FData = EncodeJpeg(*s, FQuality, FGrayscale, FProgressive);
}

void TJPEGImage::Compress() {
  if (!FBitmap || FBitmap->Empty()) return;
  FData.clear();
  JPEGNeeded();
}

TBitmap* TJPEGImage::Bitmap() {
  DIBNeeded();
  return FBitmap.get();
}
