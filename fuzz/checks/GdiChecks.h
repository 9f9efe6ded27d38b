#pragma once
// Checks of the picture decoders that every image the program loads goes through: BMP files
// and packed DIBs, icons and cursors, JPEG and PNG.

#include <string>
#include <vector>

#include "checks/FuzzCheck.h"
#include "platform/gdi/BmpCodec.h"
#include "platform/gdi/IcoCodec.h"
#include "platform/gdi/JpegCodec.h"
#include "platform/rtl/Exceptions.h"

namespace fuzzcheck {

inline bool SamePixels(const Surface& A, const Surface& B) {
  if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
  for (int y = 0; y < A.Height(); ++y)
    for (int x = 0; x < A.Width(); ++x)
      if (A.GetPixel32(x, y) != B.GetPixel32(x, y)) return false;
  return true;
}

// A decoded BMP within the limits, written as a file, reads back to the same pixels.
inline std::string CheckBmpImage(const TBmpImage& Image) {
  if (!Image.Pixels) return "a decoded bitmap has no pixels";
  const Surface& s = *Image.Pixels;
  if (int64_t(s.Width()) * s.Height() > PICTURE_MAX_PIXELS) return "a decoded bitmap exceeds the picture limits";
  const std::vector<uint8_t> file = EncodeBmpFile(s);
  const TBmpImage again = DecodeBmpFile(file.data(), file.size());
  if (!again.Pixels || !SamePixels(s, *again.Pixels)) return "a decoded bitmap written as a file reads back other pixels";
  return "";
}

// Every decoder gives a picture or EInvalidGraphic, whatever the bytes.
inline std::string CheckPicture(const uint8_t* Data, size_t Size) {
  std::string broken;
  try {
    broken = CheckBmpImage(DecodeBmpFile(Data, Size));
  } catch (const EInvalidGraphic&) {
  }
  if (!broken.empty()) return broken;
  try {
    broken = CheckBmpImage(DecodePackedDib(Data, Size));
  } catch (const EInvalidGraphic&) {
  }
  if (!broken.empty()) return broken;
  try {
    const TIconFile icon = DecodeIcoFile(Data, Size);
    if (icon.Images.empty()) return "an icon file without images";
    const int best = icon.BestIndex();
    if (best < 0 || best >= int(icon.Images.size())) return "the best icon image is not one of the images";
    for (const TIconImage& image : icon.Images)
      if (!image.Pixels || image.Pixels->Width() > ICON_MAX_SIDE || image.Pixels->Height() > ICON_MAX_SIDE)
        return "an icon image outside the limits";
  } catch (const EInvalidGraphic&) {
  }
  try {
    TJpegInfo info;
    const auto jpeg = DecodeJpeg(Data, Size, &info, Size % 2 ? 2 : 1);
    if (!jpeg || jpeg->BitsPerPixel() != 24) return "a decoded JPEG is not a 24-bit picture";
  } catch (const EInvalidGraphic&) {
  }
  int w = 0, h = 0;
  std::vector<uint32_t> pixels;
  if (bx_gdi::PngDecodeMemory(Data, Size, 256, w, h, pixels) &&
      (w <= 0 || h <= 0 || w > 256 || h > 256 || pixels.size() != size_t(w) * size_t(h)))
    return "a decoded PNG does not match its size";
  return "";
}

}  // namespace fuzzcheck
