#pragma once
// PNG files for tests and screenshots (through FreeImage).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Types.h"

class Surface;

// Saves the surface (any depth) as a 24-bit PNG, or 32-bit with alpha when withAlpha is set.
// Returns false (and writes nothing) on error.
bool SaveSurfacePng(const Surface& surface, const std::string& fileName, bool withAlpha = false);
bool SaveBitmapPng(HBITMAP bitmap, const std::string& fileName, bool withAlpha = false);
// Loads a PNG as a 32-bit top-down bitmap (alpha kept, colours not premultiplied); nullptr on
// error (missing file, not a PNG, size over the limits).
HBITMAP LoadPngBitmap(const std::string& fileName);

// PNG bytes in memory to 32-bit top-down pixels 0xAARRGGBB with straight alpha (alpha 255
// where the file has none). The size in the header is checked against the picture limits
// (PICTURE_MAX_PIXELS, GDI_MAX_DIMENSION) before anything is decoded; bytes that are not a
// whole, sound PNG raise EInvalidGraphic.
std::unique_ptr<Surface> DecodePng(const uint8_t* data, size_t size);
// The size a PNG's header gives, without decoding; false when the bytes do not start like one.
bool PngHeaderSize(const uint8_t* data, size_t size, int& width, int& height);
// The surface (any depth) as PNG bytes: 32 bits with alpha when withAlpha is set, else 24.
// Raises EInvalidGraphic when it cannot be encoded.
std::vector<uint8_t> EncodePng(const Surface& surface, bool withAlpha);
