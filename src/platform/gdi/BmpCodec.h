#pragma once
// BMP files and packed DIBs, read from untrusted bytes and written back.
//
// Reading accepts the core (12-byte), info (40), v2/v3 (52/56), OS/2 (64), v4 (108) and v5
// (124) headers; 1, 4, 8, 16, 24 and 32 bits; BI_RGB, BI_RLE8, BI_RLE4 and BI_BITFIELDS
// (with or without alpha mask); bottom-up and top-down rows. Every size, offset, colour
// count and row is checked against the bytes present and the picture limits: anything
// malformed raises EInvalidGraphic with a message saying what is wrong, before any large
// allocation.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/Surface.h"

// The largest picture read from a file: width x height (each side also at most
// GDI_MAX_DIMENSION).
constexpr int64_t PICTURE_MAX_PIXELS = int64_t(1) << 26;

struct TBmpImage {
  // Top-down pixels: 1, 4 or 8 bits with the file's colour table, 24 bits, or 32 bits
  // (16-bit and bit-field files come as 32 bits, alpha 255 unless the file had an alpha mask).
  std::unique_ptr<Surface> Pixels;
  int SourceBitCount = 0;  // as stored: 1, 4, 8, 16, 24, 32
  bool Source565 = false;  // 16 bits stored as 5-6-5 (else 5-5-5)
  bool HasAlpha = false;   // 32 bits whose alpha channel is not all zero
};

// A whole ".bmp" file (starting with "BM").
TBmpImage DecodeBmpFile(const uint8_t* data, size_t size);
// A packed DIB: header, colour table / masks and the bits, no file header.
TBmpImage DecodePackedDib(const uint8_t* data, size_t size);

// Writes the surface as a ".bmp" file with an info header, bottom-up rows. bitCount: 0 for the
// surface's own depth, or 16 (565 selects 5-6-5 bit fields, else 5-5-5) from any depth.
// 32-bit pixels keep their alpha byte.
std::vector<uint8_t> EncodeBmpFile(const Surface& surface, int bitCount = 0, bool use565 = false);

namespace bx_gdi {
// For the icon reader: a DIB whose header height counts the image and the mask. Decodes the
// colour part (height / 2 rows) and gives the offset of the bytes that follow it (the mask).
TBmpImage DecodeIconDib(const uint8_t* data, size_t size, size_t& maskOffset);
}  // namespace bx_gdi
