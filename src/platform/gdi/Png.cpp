// PNG files of surfaces and bitmaps (the codec itself is in PngCodec.cpp).

#include "platform/gdi/Png.h"

#include <cstring>
#include <vector>

#include "platform/gdi/BmpCodec.h"
#include "platform/gdi/Internal.h"
#include "platform/gdi/Surface.h"
#include "platform/rtl/Exceptions.h"

namespace bx_gdi {
bool PngWrite(const std::string& fileName, int w, int h, const std::vector<uint32_t>& pixels, bool withAlpha);
bool PngRead(const std::string& fileName, int& w, int& h, std::vector<uint32_t>& pixels, int64_t maxPixels);
bool PngWriteMemory(int w, int h, const uint32_t* pixels, bool withAlpha, std::vector<uint8_t>& out);
bool PngDecodeMemory(const uint8_t* data, size_t size, int maxSide, int& w, int& h, std::vector<uint32_t>& pixels);
}  // namespace bx_gdi

bool SaveSurfacePng(const Surface& s, const std::string& fileName, bool withAlpha) {
  std::vector<uint32_t> pixels(size_t(s.Width()) * size_t(s.Height()));
  for (int y = 0; y < s.Height(); ++y) s.ReadRow(y, 0, s.Width(), pixels.data() + size_t(y) * size_t(s.Width()));
  return bx_gdi::PngWrite(fileName, s.Width(), s.Height(), pixels, withAlpha);
}

bool SaveBitmapPng(HBITMAP bitmap, const std::string& fileName, bool withAlpha) {
  Surface* s = GetBitmapSurface(bitmap);
  return s && SaveSurfacePng(*s, fileName, withAlpha);
}

HBITMAP LoadPngBitmap(const std::string& fileName) {
  int w = 0, h = 0;
  std::vector<uint32_t> pixels;
  if (!bx_gdi::PngRead(fileName, w, h, pixels, GDI_MAX_PIXELS)) return nullptr;
  if (!Surface::SizeAllowed(w, h)) return nullptr;
  std::unique_ptr<Surface> s;
  try {
    s = std::make_unique<Surface>(w, h, 32);
  } catch (const std::exception&) {
    return nullptr;
  }
  for (int y = 0; y < h; ++y) std::memcpy(s->ScanLine(y), pixels.data() + size_t(y) * size_t(w), size_t(w) * 4);
  return CreateBitmapFromSurface(std::move(s), true);
}

bool PngHeaderSize(const uint8_t* data, size_t size, int& width, int& height) {
  static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (!data || size < 24 || std::memcmp(data, sig, 8) != 0) return false;
  if (std::memcmp(data + 12, "IHDR", 4) != 0) return false;
  auto be32 = [&](size_t o) {
    return (uint32_t(data[o]) << 24) | (uint32_t(data[o + 1]) << 16) | (uint32_t(data[o + 2]) << 8) | data[o + 3];
  };
  const uint32_t w = be32(16), h = be32(20);
  if (w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
  width = int(w);
  height = int(h);
  return true;
}

std::unique_ptr<Surface> DecodePng(const uint8_t* data, size_t size) {
  int w = 0, h = 0;
  if (!PngHeaderSize(data, size, w, h)) throw EInvalidGraphic("Not a PNG image");
  if (w < 1 || h < 1 || w > GDI_MAX_DIMENSION || h > GDI_MAX_DIMENSION || int64_t(w) * int64_t(h) > PICTURE_MAX_PIXELS)
    throw EInvalidGraphic("PNG image too large");
  std::vector<uint32_t> pixels;
  int dw = 0, dh = 0;
  if (!bx_gdi::PngDecodeMemory(data, size, GDI_MAX_DIMENSION, dw, dh, pixels) || dw != w || dh != h)
    throw EInvalidGraphic("Damaged PNG image");
  auto s = std::make_unique<Surface>(w, h, 32);
  for (int y = 0; y < h; ++y) std::memcpy(s->ScanLine(y), pixels.data() + size_t(y) * size_t(w), size_t(w) * 4);
  return s;
}

std::vector<uint8_t> EncodePng(const Surface& s, bool withAlpha) {
  std::vector<uint32_t> pixels(size_t(s.Width()) * size_t(s.Height()));
  for (int y = 0; y < s.Height(); ++y) s.ReadRow(y, 0, s.Width(), pixels.data() + size_t(y) * size_t(s.Width()));
  std::vector<uint8_t> out;
  if (s.Width() < 1 || s.Height() < 1 || !bx_gdi::PngWriteMemory(s.Width(), s.Height(), pixels.data(), withAlpha, out))
    throw EInvalidGraphic("The PNG image could not be written");
  return out;
}
