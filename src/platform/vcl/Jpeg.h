#pragma once
// JPEG pictures through libjpeg. The compressed bytes are kept as read and saved unchanged;
// the pixels are decoded when the picture is read (so a damaged file fails at once with
// EInvalidGraphic and leaves the picture empty) and again when the scale changes. A picture
// assigned from a bitmap is compressed when it is saved, with CompressionQuality.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/vcl/Graphics.h"

enum TJPEGScale { jsFullSize, jsHalf, jsQuarter, jsEighth };
enum TJPEGPerformance { jpBestQuality, jpBestSpeed };
BX_ENUM_NAMES(TJPEGScale, "jsFullSize", "jsHalf", "jsQuarter", "jsEighth")
BX_ENUM_NAMES(TJPEGPerformance, "jpBestQuality", "jpBestSpeed")

class TJPEGImage : public TGraphic {
  BX_CLASS(TJPEGImage, TGraphic)
public:
  TJPEGImage();
  ~TJPEGImage() override;
  void Assign(TPersistent* Source) override;

  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  bool Empty() const override;
  int Width() const override;
  int Height() const override;
  // The size follows the image: raises EInvalidGraphic ("Cannot change the size of a JPEG image").
  void SetWidth(int Value) override;
  void SetHeight(int Value) override;
  void Draw(TCanvas* ACanvas, const TRect& R) override;

  // Quality 1..100 (90) used when pixels are compressed.
  int CompressionQuality() const { return FQuality; }
  void SetCompressionQuality(int Value);
  // Shows the picture in shades of grey (decoding again) and compresses pixels as grey.
  bool Grayscale() const { return FGrayscale; }
  void SetGrayscale(bool Value);
  bool ProgressiveEncoding() const { return FProgressive; }
  void SetProgressiveEncoding(bool Value) { FProgressive = Value; }
  TJPEGScale Scale() const { return FScale; }
  void SetScale(TJPEGScale Value);
  TJPEGPerformance Performance() const { return FPerformance; }
  void SetPerformance(TJPEGPerformance Value) { FPerformance = Value; }

  // Pixels from the compressed data / compressed data from the pixels, when missing.
  void DIBNeeded();
  void JPEGNeeded();
  // Compresses the current pixels again (after they were changed through Bitmap()).
  void Compress();
  // The decoded pixels (24 bits), nullptr when empty.
  TBitmap* Bitmap();

protected:
  void AssignTo(TPersistent* Dest) override;

private:
  void Decode();
  std::vector<uint8_t> FData;
  std::unique_ptr<TBitmap> FBitmap;
  int FQuality = 90;
  bool FGrayscale = false;
  bool FProgressive = false;
  TJPEGScale FScale = jsFullSize;
  TJPEGPerformance FPerformance = jpBestQuality;
};
