#pragma once
// Surfaces and bitmaps.
//
// A Surface is a block of pixels: 1, 4, 8, 24 or 32 bits per pixel, rows of Stride bytes,
// top-down or bottom-up (DIB sections created with a positive height are bottom-up, as the
// classic platform lays them out), with a colour table for 1/4/8 bits. 32-bit pixels are
// B, G, R, A bytes (uint32_t 0xAARRGGBB on little-endian). Drawing works on every depth: a
// colour drawn on a paletted surface takes the nearest table entry.
//
// A bitmap object (HBITMAP) owns one Surface. The window layer owns its screen Surface itself
// and makes device contexts on it with CreateSurfaceDC (DC.h).
//
// Sizes are untrusted: width or height below 1 or above GDI_MAX_DIMENSION, or width x height
// above GDI_MAX_PIXELS, fail cleanly (nullptr handle / exception from Surface's constructor).

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/gdi/Types.h"

constexpr LONG GDI_MAX_DIMENSION = 65535;
constexpr int64_t GDI_MAX_PIXELS = int64_t(1) << 27;  // 128 M pixels (512 MB at 32 bits)

struct RGBQUAD {
  BYTE rgbBlue = 0;
  BYTE rgbGreen = 0;
  BYTE rgbRed = 0;
  BYTE rgbReserved = 0;
  friend bool operator==(const RGBQUAD&, const RGBQUAD&) = default;
};

class Surface {
public:
  // Owns zeroed pixels. Throws EOutOfMemory/ERangeError (rtl) for a size outside the limits or
  // a depth other than 1, 4, 8, 24, 32. bottomUp lays row 0 at the end of the buffer.
  Surface(int width, int height, int bitsPerPixel = 32, bool bottomUp = false);
  // Wraps pixels owned by someone else (they must outlive the surface). stride in bytes.
  Surface(int width, int height, int bitsPerPixel, void* bits, int stride, bool bottomUp = false);
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  ~Surface();

  static bool SizeAllowed(int64_t width, int64_t height);
  static int StrideFor(int width, int bitsPerPixel);  // rows padded to 32 bits

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int BitsPerPixel() const { return FBpp; }
  int Stride() const { return FStride; }
  bool BottomUp() const { return FBottomUp; }
  // Start of the pixel buffer as laid out in memory (row Height-1 first when bottom-up).
  uint8_t* Bits() { return FBits; }
  const uint8_t* Bits() const { return FBits; }
  size_t ByteSize() const { return size_t(FStride) * size_t(FHeight); }
  // Row y counted from the top, whatever the memory order.
  uint8_t* ScanLine(int y) { return FBits + size_t(FBottomUp ? FHeight - 1 - y : y) * size_t(FStride); }
  const uint8_t* ScanLine(int y) const {
    return FBits + size_t(FBottomUp ? FHeight - 1 - y : y) * size_t(FStride);
  }

  // Colour table for 1, 4 and 8 bits (2, 16, 256 entries; default: black/white, the 16 VGA
  // colours, a 256-colour default palette).
  std::vector<RGBQUAD>& ColorTable() { return FColors; }
  const std::vector<RGBQUAD>& ColorTable() const { return FColors; }

  // Single pixels as 0x00RRGGBB / 0xAARRGGBB (top-down coordinates; outside gives 0 / nothing).
  uint32_t GetPixel32(int x, int y) const;
  void SetPixel32(int x, int y, uint32_t argb);
  // Row segment [x0, x1) as 32-bit 0xAARRGGBB, and back (paletted depths take the nearest
  // entry). The caller clips to the surface.
  void ReadRow(int y, int x0, int x1, uint32_t* out) const;
  void WriteRow(int y, int x0, int x1, const uint32_t* in);
  // Nearest colour-table index for an RGB colour (0 when there is no table).
  int NearestIndex(uint32_t argb) const;
  void Fill(uint32_t argb);

private:
  int FWidth = 0, FHeight = 0, FBpp = 32, FStride = 0;
  bool FBottomUp = false;
  uint8_t* FBits = nullptr;
  std::unique_ptr<uint8_t[]> FOwned;
  std::vector<RGBQUAD> FColors;
};

// ---- Bitmap records -------------------------------------------------------------------------
struct BITMAP {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;
  WORD bmPlanes = 1;
  WORD bmBitsPixel = 0;
  void* bmBits = nullptr;  // DIB sections only
};

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr DWORD BI_BITFIELDS = 3;

struct BITMAPINFOHEADER {
  DWORD biSize = 40;
  LONG biWidth = 0;
  LONG biHeight = 0;  // > 0 bottom-up, < 0 top-down
  WORD biPlanes = 1;
  WORD biBitCount = 0;
  DWORD biCompression = BI_RGB;
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};

// Always carries a full 256-entry table (no variable-length trailing array).
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[256];
};

struct DIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3] = {};
  void* dshSection = nullptr;
  DWORD dsOffset = 0;
};

constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;

// A device-dependent bitmap: bitsPerPixel 1 gives a monochrome bitmap, anything else a 32-bit
// device bitmap. bits (optional) are rows padded to 16 bits, as the classic call takes them.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bitmap);
// Compatible with the DC's surface: monochrome for a memory DC holding the default 1x1
// monochrome bitmap (as on the classic platform), 32-bit otherwise.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// 1, 4, 8, 24 or 32 bits, BI_RGB (BI_BITFIELDS accepted for 32 bits with the standard masks).
// *bits receives the pixel buffer (rows padded to 32 bits, bottom-up for a positive height).
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, void* section = nullptr,
                         DWORD offset = 0);
// Copies rows [start, start+lines) of the bitmap (counted from the bottom, as the classic call
// does for bottom-up formats; from the top when info's height is negative) into bits in the
// format of info. With bits == nullptr only fills in info (size, depth, colour table).
// Returns the number of rows copied, 0 on failure.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage);
constexpr DWORD CBM_INIT = 0x04;
// A compatible (32-bit) bitmap of the header's size, initialised from the bits with CBM_INIT.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
// The bitmap's rows in device-bitmap layout (rows padded to 16 bits, 1 or 32 bits per pixel);
// count is the buffer size in bytes. Return the bytes copied.
LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits);
UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colours);
UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colours);
BOOL GetBitmapDimensionEx(HBITMAP bitmap, SIZE* size);

// The surface of a bitmap (nullptr for a bad handle). Valid while the bitmap lives.
Surface* GetBitmapSurface(HBITMAP bitmap);
// Scan line y (from the top) of a bitmap, for direct pixel access; nullptr when out of range.
void* GetBitmapScanLine(HBITMAP bitmap, int y);
// Makes a bitmap object that owns the surface (nullptr for a null surface).
HBITMAP CreateBitmapFromSurface(std::unique_ptr<Surface> surface, bool dibSection = true);
