#pragma once
// PNG files for tests and screenshots (through FreeImage).

#include <string>

#include "platform/gdi/Types.h"

class Surface;

// Saves the surface (any depth) as a 24-bit PNG, or 32-bit with alpha when withAlpha is set.
// Returns false (and writes nothing) on error.
bool SaveSurfacePng(const Surface& surface, const std::string& fileName, bool withAlpha = false);
bool SaveBitmapPng(HBITMAP bitmap, const std::string& fileName, bool withAlpha = false);
// Loads a PNG as a 32-bit top-down bitmap (alpha kept, colours not premultiplied); nullptr on
// error (missing file, not a PNG, size over the limits).
HBITMAP LoadPngBitmap(const std::string& fileName);
