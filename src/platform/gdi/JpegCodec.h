#pragma once
// JPEG through libjpeg, over untrusted bytes. libjpeg's fatal errors come back through a
// setjmp error manager (no C++ exception crosses the library and nothing exits the program);
// damaged or truncated data, an unsupported colour space or a picture over the limits raises
// EInvalidGraphic with libjpeg's own description of the fault.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/Surface.h"

struct TJpegInfo {
  int Width = 0;
  int Height = 0;
  bool Grayscale = false;
  bool Progressive = false;
};

// Decodes to 24-bit top-down pixels (grayscale and CMYK files converted to RGB). scaleDenom
// 1, 2, 4 or 8 decodes at that fraction of the size.
std::unique_ptr<Surface> DecodeJpeg(const uint8_t* data, size_t size, TJpegInfo* info = nullptr, int scaleDenom = 1);
// Encodes any surface (quality 1..100; grayscale writes one channel; progressive as asked).
std::vector<uint8_t> EncodeJpeg(const Surface& surface, int quality = 90, bool grayscale = false,
                                bool progressive = false);
