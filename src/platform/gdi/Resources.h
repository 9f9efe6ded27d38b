#pragma once
// Named resources compiled into the program. Each subsystem registers its bitmaps, cursors,
// string tables and raw data at start-up, by name or by integer id; code looks them up.
// Names are case-insensitive (ASCII); ids and names are separate key spaces.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/gdi/Types.h"

enum class TResourceKind { Bitmap, Cursor, Icon, String, Data };

struct TResourceKey {
  std::string Name;  // empty when the key is an id
  int Id = 0;
  static TResourceKey FromName(std::string name) { return {std::move(name), 0}; }
  static TResourceKey FromId(int id) { return {{}, id}; }
};

// Registers (or replaces) a blob. Bitmap blobs are packed DIBs (BITMAPINFOHEADER, colour table,
// bits) or whole ".bmp" files; cursors and icons are kept as given for the window layer.
void RegisterResource(TResourceKind kind, const TResourceKey& key, std::vector<uint8_t> bytes);
// A bitmap given as 32-bit top-down pixels 0xAARRGGBB.
void RegisterBitmapResource(const TResourceKey& key, int width, int height, std::vector<uint32_t> pixels);
// A resource of another kind (a cursor's or an icon's picture) given the same way.
void RegisterPixelResource(TResourceKind kind, const TResourceKey& key, int width, int height,
                           std::vector<uint32_t> pixels);
// A new bitmap from a resource of the kind, given as pixels or as a packed DIB (the caller
// deletes it); nullptr when absent or malformed.
HBITMAP LoadResourceBitmap(TResourceKind kind, const TResourceKey& key);
void RegisterStringResource(int id, std::string text);
bool UnregisterResource(TResourceKind kind, const TResourceKey& key);

// nullptr when not found.
const std::vector<uint8_t>* FindResource(TResourceKind kind, const TResourceKey& key);
bool HasResource(TResourceKind kind, const TResourceKey& key);
// The built-in system bitmap: the check-box strip, 4 x 3 cells of 13 x 13 (columns: unchecked,
// checked, pushed, pushed and checked; rows: check box, radio button, three-state box), drawn
// in the current system colours unless a subsystem registered its own under this id.
constexpr int OBM_CHECKBOXES = 32759;

// A new bitmap made from the registered resource (the caller deletes it); nullptr when absent
// or malformed.
HBITMAP LoadBitmap(const char* name);
HBITMAP LoadBitmap(int id);
// The string of the id; empty when absent. found (optional) tells the difference.
std::string LoadString(int id, bool* found = nullptr);
// Builds a bitmap from a packed DIB or a ".bmp" file image in memory (uncompressed 1, 4, 8, 24,
// 32 bits); nullptr when malformed, truncated or over the size limits.
HBITMAP CreateBitmapFromDIB(const void* data, size_t size);
