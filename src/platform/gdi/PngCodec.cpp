// The FreeImage side of the PNG files, kept apart because FreeImage's header declares its own
// bitmap records under the same names as the drawing layer's.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/FreeImageLibrary.h"

namespace bx_gdi {

namespace {
struct FiBitmap {
  FIBITMAP* p = nullptr;
  explicit FiBitmap(FIBITMAP* b) : p(b) {}
  FiBitmap(const FiBitmap&) = delete;
  FiBitmap& operator=(const FiBitmap&) = delete;
  ~FiBitmap() {
    if (p) FreeImageLibrary().Unload(p);
  }
};
}  // namespace

// Pixels are 0xAARRGGBB, rows top-down.
bool PngWrite(const std::string& fileName, int w, int h, const std::vector<uint32_t>& pixels, bool withAlpha) {
  const TFreeImageLibrary& FI = FreeImageLibrary();
  if (!FI.Error.empty()) return false;
  int bpp = withAlpha ? 32 : 24;
  FiBitmap fi(FI.Allocate(w, h, bpp, 0x00FF0000, 0x0000FF00, 0x000000FF));
  if (!fi.p) return false;
  for (int y = 0; y < h; ++y) {
    BYTE* dst = FI.GetScanLine(fi.p, h - 1 - y);  // FreeImage rows are bottom-up
    const uint32_t* src = pixels.data() + size_t(y) * size_t(w);
    for (int x = 0; x < w; ++x) {
      BYTE* p = dst + size_t(x) * size_t(bpp / 8);
      p[FI_RGBA_BLUE] = BYTE(src[x]);
      p[FI_RGBA_GREEN] = BYTE(src[x] >> 8);
      p[FI_RGBA_RED] = BYTE(src[x] >> 16);
      if (withAlpha) p[FI_RGBA_ALPHA] = BYTE(src[x] >> 24);
    }
  }
  return FI.Save(FIF_PNG, fi.p, fileName.c_str(), PNG_DEFAULT) != 0;
}

// Pixels are 0xAARRGGBB, rows top-down; the PNG file's bytes are appended to out.
bool PngWriteMemory(int w, int h, const uint32_t* pixels, bool withAlpha, std::vector<uint8_t>& out) {
  const TFreeImageLibrary& FI = FreeImageLibrary();
  if (!FI.Error.empty()) return false;
  int bpp = withAlpha ? 32 : 24;
  FiBitmap fi(FI.Allocate(w, h, bpp, 0x00FF0000, 0x0000FF00, 0x000000FF));
  if (!fi.p) return false;
  for (int y = 0; y < h; ++y) {
    BYTE* dst = FI.GetScanLine(fi.p, h - 1 - y);
    const uint32_t* src = pixels + size_t(y) * size_t(w);
    for (int x = 0; x < w; ++x) {
      BYTE* p = dst + size_t(x) * size_t(bpp / 8);
      p[FI_RGBA_BLUE] = BYTE(src[x]);
      p[FI_RGBA_GREEN] = BYTE(src[x] >> 8);
      p[FI_RGBA_RED] = BYTE(src[x] >> 16);
      if (withAlpha) p[FI_RGBA_ALPHA] = BYTE(src[x] >> 24);
    }
  }
  FIMEMORY* mem = FI.OpenMemory(nullptr, 0);
  if (!mem) return false;
  bool ok = FI.SaveToMemory(FIF_PNG, fi.p, mem, PNG_DEFAULT) != 0;
  BYTE* data = nullptr;
  DWORD size = 0;
  if (ok && FI.AcquireMemory(mem, &data, &size) && data)
    out.insert(out.end(), data, data + size);
  else
    ok = false;
  FI.CloseMemory(mem);
  return ok;
}

bool PngRead(const std::string& fileName, int& w, int& h, std::vector<uint32_t>& pixels, int64_t maxPixels) {
  const TFreeImageLibrary& FI = FreeImageLibrary();
  if (!FI.Error.empty()) return false;
  if (FI.GetFileType(fileName.c_str(), 0) != FIF_PNG) return false;
  FiBitmap raw(FI.Load(FIF_PNG, fileName.c_str(), PNG_DEFAULT));
  if (!raw.p) return false;
  int64_t rw = FI.GetWidth(raw.p), rh = FI.GetHeight(raw.p);
  if (rw < 1 || rh < 1 || rw > 65535 || rh > 65535 || rw * rh > maxPixels) return false;
  FiBitmap fi(FI.ConvertTo32Bits(raw.p));
  if (!fi.p) return false;
  w = int(rw);
  h = int(rh);
  pixels.assign(size_t(w) * size_t(h), 0);
  for (int y = 0; y < h; ++y) {
    const BYTE* src = FI.GetScanLine(fi.p, h - 1 - y);
    uint32_t* dst = pixels.data() + size_t(y) * size_t(w);
    for (int x = 0; x < w; ++x) {
      const BYTE* p = src + size_t(x) * 4;
      dst[x] = uint32_t(p[FI_RGBA_BLUE]) | (uint32_t(p[FI_RGBA_GREEN]) << 8) | (uint32_t(p[FI_RGBA_RED]) << 16) |
               (uint32_t(p[FI_RGBA_ALPHA]) << 24);
    }
  }
  return true;
}

}  // namespace bx_gdi
