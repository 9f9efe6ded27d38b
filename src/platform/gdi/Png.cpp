// PNG files of surfaces and bitmaps (the codec itself is in PngCodec.cpp).

#include "platform/gdi/Png.h"

#include <cstring>
#include <vector>

#include "platform/gdi/Internal.h"
#include "platform/gdi/Surface.h"

namespace bx_gdi {
bool PngWrite(const std::string& fileName, int w, int h, const std::vector<uint32_t>& pixels, bool withAlpha);
bool PngRead(const std::string& fileName, int& w, int& h, std::vector<uint32_t>& pixels, int64_t maxPixels);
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
