#pragma once
// Icon (".ico") and cursor (".cur") files read from untrusted bytes, and icons written back.
//
// Each entry becomes 32-bit top-down pixels with straight (not premultiplied) alpha: entries
// stored as DIBs take their AND mask (1 = transparent) or, for 32-bit entries that carry one,
// their alpha channel; PNG-compressed entries are decoded whole. The directory, every entry's
// offset and size, the embedded headers and the masks are checked: anything malformed raises
// EInvalidGraphic.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/Surface.h"

// The largest icon image side accepted, and the most pixels of all images of one file
// together (entries may share their data: a small file must not make many large images).
constexpr int ICON_MAX_SIDE = 1024;
constexpr int64_t ICON_MAX_TOTAL_PIXELS = int64_t(1) << 22;

struct TIconImage {
  std::unique_ptr<Surface> Pixels;  // 32 bits, 0xAARRGGBB, straight alpha
  int BitCount = 32;                // depth as stored (32 for PNG entries)
  int HotSpotX = 0, HotSpotY = 0;   // cursors only
};

struct TIconFile {
  bool Cursor = false;
  std::vector<TIconImage> Images;
  // The entry a single-image user should take: the largest, then the deepest.
  int BestIndex() const;
};

TIconFile DecodeIcoFile(const uint8_t* data, size_t size);
// Writes the images (32-bit pixels) as 32-bit DIB entries with AND masks (alpha 0 is
// transparent). Images larger than 256 x 256 raise EInvalidGraphic.
std::vector<uint8_t> EncodeIcoFile(const std::vector<const Surface*>& images, bool cursor = false);

namespace bx_gdi {
// PNG bytes in memory to 32-bit top-down pixels 0xAARRGGBB; false when they are not a PNG
// or exceed maxSide x maxSide.
bool PngDecodeMemory(const uint8_t* data, size_t size, int maxSide, int& w, int& h, std::vector<uint32_t>& pixels);
}  // namespace bx_gdi
