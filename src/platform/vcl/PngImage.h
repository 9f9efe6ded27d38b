#pragma once
// PNG pictures. The file's bytes are kept as read and saved unchanged; the pixels (32 bits with
// straight alpha) are decoded when the picture is read, after the size in the header has been
// checked against the picture limits, so that a damaged or oversized file fails at once with
// EInvalidGraphic and leaves the picture empty. A picture assigned from a bitmap is encoded
// when it is saved. Drawing blends the pixels by their alpha over what the canvas holds.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/vcl/Graphics.h"

class TPngImage : public TGraphic {
  BX_CLASS(TPngImage, TGraphic)
public:
  TPngImage();
  ~TPngImage() override;
  void Assign(TPersistent* Source) override;

  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  bool Empty() const override { return !FImage; }
  int Width() const override;
  int Height() const override;
  // The size follows the image: raises EInvalidGraphic ("Cannot change the size of a PNG image").
  void SetWidth(int Value) override;
  void SetHeight(int Value) override;
  void Draw(TCanvas* ACanvas, const TRect& R) override;

  // The pixels: 32 bits, 0xAARRGGBB, straight alpha (nullptr when empty).
  const Surface* Image() const { return FImage.get(); }
  // True when some pixel is not fully opaque.
  bool HasAlpha() const { return FHasAlpha; }

protected:
  // To a bitmap: 32 bits per pixel with the image's alpha.
  void AssignTo(TPersistent* Dest) override;
  // A PNG with alpha counts as transparent unless told otherwise.
  bool GetTransparent() const override;
  void SetTransparentValue(bool Value) override;

private:
  void SetImage(std::unique_ptr<Surface> Image, std::vector<uint8_t> Data);
  std::unique_ptr<Surface> FImage;
  std::vector<uint8_t> FData;  // the file as read (empty when made from pixels)
  bool FHasAlpha = false;
  int FTransparentSet = -1;  // -1: follows the alpha; else as set
};
