// PNG-compressed icon entries through FreeImage (kept apart: FreeImage's header declares
// bitmap records under the drawing layer's names).

#include <cstdint>
#include <vector>

#include "platform/gdi/FreeImageLibrary.h"

namespace bx_gdi {

bool PngDecodeMemory(const uint8_t* data, size_t size, int maxSide, int& w, int& h, std::vector<uint32_t>& pixels) {
  static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (!data || size < 33 || size > 0x7FFFFFFF) return false;
  for (int i = 0; i < 8; ++i)
    if (data[i] != sig[i]) return false;
  // The size from the header chunk, checked before anything is decoded.
  auto be32 = [&](size_t o) {
    return (uint32_t(data[o]) << 24) | (uint32_t(data[o + 1]) << 16) | (uint32_t(data[o + 2]) << 8) | data[o + 3];
  };
  if (data[12] != 'I' || data[13] != 'H' || data[14] != 'D' || data[15] != 'R') return false;
  uint32_t hw = be32(16), hh = be32(20);
  if (hw < 1 || hh < 1 || hw > uint32_t(maxSide) || hh > uint32_t(maxSide)) return false;
  const TFreeImageLibrary& FI = FreeImageLibrary();
  if (!FI.Error.empty()) return false;
  FIMEMORY* mem = FI.OpenMemory(const_cast<BYTE*>(data), DWORD(size));
  if (!mem) return false;
  FIBITMAP* raw = FI.LoadFromMemory(FIF_PNG, mem, PNG_DEFAULT);
  FI.CloseMemory(mem);
  if (!raw) return false;
  bool ok = false;
  if (FI.GetWidth(raw) == hw && FI.GetHeight(raw) == hh) {
    FIBITMAP* fi = FI.ConvertTo32Bits(raw);
    if (fi) {
      w = int(hw);
      h = int(hh);
      pixels.assign(size_t(w) * size_t(h), 0);
      for (int y = 0; y < h; ++y) {
        const BYTE* src = FI.GetScanLine(fi, h - 1 - y);
        uint32_t* dst = pixels.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
          const BYTE* p = src + size_t(x) * 4;
          dst[x] = uint32_t(p[FI_RGBA_BLUE]) | (uint32_t(p[FI_RGBA_GREEN]) << 8) |
                   (uint32_t(p[FI_RGBA_RED]) << 16) | (uint32_t(p[FI_RGBA_ALPHA]) << 24);
        }
      }
      FI.Unload(fi);
      ok = true;
    }
  }
  FI.Unload(raw);
  return ok;
}

}  // namespace bx_gdi
