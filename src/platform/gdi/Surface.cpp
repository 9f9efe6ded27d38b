// Surfaces (pixel blocks of 1 to 32 bits) and the bitmap calls over them.

#include "platform/gdi/Surface.h"

#include <cstdint>
#include <cstring>

#include "platform/gdi/Internal.h"
#include "platform/rtl/Exceptions.h"

using namespace bx_gdi;

namespace {

const RGBQUAD kVga[16] = {
    {0, 0, 0, 0},       {0, 0, 128, 0},   {0, 128, 0, 0},   {0, 128, 128, 0},
    {128, 0, 0, 0},     {128, 0, 128, 0}, {128, 128, 0, 0}, {192, 192, 192, 0},
    {128, 128, 128, 0}, {0, 0, 255, 0},   {0, 255, 0, 0},   {0, 255, 255, 0},
    {255, 0, 0, 0},     {255, 0, 255, 0}, {255, 255, 0, 0}, {255, 255, 255, 0},
};

std::vector<RGBQUAD> DefaultTable(int bpp) {
  std::vector<RGBQUAD> t;
  if (bpp == 1) {
    t = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  } else if (bpp == 4) {
    t.assign(kVga, kVga + 16);
  } else if (bpp == 8) {
    t.assign(kVga, kVga + 16);
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b) t.push_back({BYTE(b * 51), BYTE(g * 51), BYTE(r * 51), 0});
    for (int i = 0; t.size() < 256; ++i) {
      BYTE v = BYTE(8 + i * 10);
      t.push_back({v, v, v, 0});
    }
  }
  return t;
}

inline uint32_t QuadToPixel(const RGBQUAD& q) {
  return (uint32_t(q.rgbRed) << 16) | (uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
}

int Nearest(const std::vector<RGBQUAD>& table, uint32_t px) {
  int r = int((px >> 16) & 0xFF), g = int((px >> 8) & 0xFF), b = int(px & 0xFF);
  int best = 0;
  int bestD = 1 << 30;
  for (size_t i = 0; i < table.size(); ++i) {
    int dr = r - table[i].rgbRed, dg = g - table[i].rgbGreen, db = b - table[i].rgbBlue;
    int d = dr * dr + dg * dg + db * db;
    if (d < bestD) {
      bestD = d;
      best = int(i);
      if (d == 0) break;
    }
  }
  return best;
}

}  // namespace

namespace bx_gdi {

// Reads n pixels of a DIB row of the depth into 0xAARRGGBB (paletted depths through the table;
// alpha 0 for all but 32 bits).
void ReadPackedRow(const uint8_t* row, int bpp, const RGBQUAD* table, int tableSize, int x0, int n,
                   uint32_t* out) {
  switch (bpp) {
    case 32:
      std::memcpy(out, row + size_t(x0) * 4, size_t(n) * 4);
      break;
    case 24: {
      const uint8_t* p = row + size_t(x0) * 3;
      for (int i = 0; i < n; ++i, p += 3) out[i] = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
      break;
    }
    case 8:
    case 4:
    case 1: {
      for (int i = 0; i < n; ++i) {
        int x = x0 + i;
        int idx;
        if (bpp == 8)
          idx = row[x];
        else if (bpp == 4)
          idx = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
        else
          idx = (row[x >> 3] >> (7 - (x & 7))) & 1;
        out[i] = idx < tableSize ? QuadToPixel(table[idx]) : 0;
      }
      break;
    }
    default:
      std::memset(out, 0, size_t(n) * 4);
  }
}

void WritePackedRow(uint8_t* row, int bpp, const std::vector<RGBQUAD>& table, int x0, int n, const uint32_t* in) {
  switch (bpp) {
    case 32:
      std::memcpy(row + size_t(x0) * 4, in, size_t(n) * 4);
      break;
    case 24: {
      uint8_t* p = row + size_t(x0) * 3;
      for (int i = 0; i < n; ++i, p += 3) {
        p[0] = uint8_t(in[i]);
        p[1] = uint8_t(in[i] >> 8);
        p[2] = uint8_t(in[i] >> 16);
      }
      break;
    }
    case 8:
    case 4:
    case 1: {
      uint32_t lastPx = 0xFFFFFFFF;
      int lastIdx = 0;
      for (int i = 0; i < n; ++i) {
        uint32_t px = in[i] & 0xFFFFFF;
        if (px != lastPx) {
          lastPx = px;
          lastIdx = Nearest(table, px);
        }
        int x = x0 + i;
        if (bpp == 8) {
          row[x] = uint8_t(lastIdx);
        } else if (bpp == 4) {
          int sh = (x & 1) ? 0 : 4;
          row[x >> 1] = uint8_t((row[x >> 1] & ~(0xF << sh)) | ((lastIdx & 0xF) << sh));
        } else {
          int sh = 7 - (x & 7);
          row[x >> 3] = uint8_t((row[x >> 3] & ~(1 << sh)) | ((lastIdx & 1) << sh));
        }
      }
      break;
    }
    default:
      break;
  }
}

uint32_t QuantizeFor(const Surface& s, uint32_t px) {
  if (s.BitsPerPixel() > 8) return px;
  const auto& t = s.ColorTable();
  if (t.empty()) return px;
  return QuadToPixel(t[size_t(Nearest(t, px))]);
}

}  // namespace bx_gdi

// ---- Surface ---------------------------------------------------------------------------------------

bool Surface::SizeAllowed(int64_t width, int64_t height) {
  return width >= 1 && height >= 1 && width <= GDI_MAX_DIMENSION && height <= GDI_MAX_DIMENSION &&
         width * height <= GDI_MAX_PIXELS;
}

int Surface::StrideFor(int width, int bitsPerPixel) {
  return int(((int64_t(width) * bitsPerPixel + 31) / 32) * 4);
}

static void CheckSurfaceArgs(int width, int height, int bpp) {
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
    throw ERangeError("Unsupported bitmap depth: " + std::to_string(bpp));
  if (!Surface::SizeAllowed(width, height))
    throw EOutOfMemory("Bitmap size out of range: " + std::to_string(width) + " x " + std::to_string(height));
}

Surface::Surface(int width, int height, int bitsPerPixel, bool bottomUp)
    : FWidth(width), FHeight(height), FBpp(bitsPerPixel), FBottomUp(bottomUp) {
  CheckSurfaceArgs(width, height, bitsPerPixel);
  FStride = StrideFor(width, bitsPerPixel);
  FOwned.reset(new (std::nothrow) uint8_t[size_t(FStride) * size_t(height)]);
  if (!FOwned) throw EOutOfMemory("Out of memory for a bitmap");
  std::memset(FOwned.get(), 0, size_t(FStride) * size_t(height));
  FBits = FOwned.get();
  FColors = DefaultTable(bitsPerPixel);
}

Surface::Surface(int width, int height, int bitsPerPixel, void* bits, int stride, bool bottomUp)
    : FWidth(width), FHeight(height), FBpp(bitsPerPixel), FStride(stride), FBottomUp(bottomUp) {
  CheckSurfaceArgs(width, height, bitsPerPixel);
  if (!bits || stride < StrideFor(width, bitsPerPixel) - 3 || int64_t(stride) * 8 < int64_t(width) * bitsPerPixel)
    throw ERangeError("Bad surface memory");
  FBits = static_cast<uint8_t*>(bits);
  FColors = DefaultTable(bitsPerPixel);
}

Surface::~Surface() = default;

uint32_t Surface::GetPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return 0;
  uint32_t px;
  ReadRow(y, x, x + 1, &px);
  return px;
}

void Surface::SetPixel32(int x, int y, uint32_t argb) {
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return;
  WriteRow(y, x, x + 1, &argb);
}

void Surface::ReadRow(int y, int x0, int x1, uint32_t* out) const {
  if (x1 <= x0) return;
  ReadPackedRow(ScanLine(y), FBpp, FColors.data(), int(FColors.size()), x0, x1 - x0, out);
}

void Surface::WriteRow(int y, int x0, int x1, const uint32_t* in) {
  if (x1 <= x0) return;
  WritePackedRow(ScanLine(y), FBpp, FColors, x0, x1 - x0, in);
}

int Surface::NearestIndex(uint32_t argb) const {
  return FColors.empty() ? 0 : Nearest(FColors, argb);
}

void Surface::Fill(uint32_t argb) {
  if (FBpp == 32) {
    for (int y = 0; y < FHeight; ++y) {
      auto* p = reinterpret_cast<uint32_t*>(ScanLine(y));
      for (int x = 0; x < FWidth; ++x) p[x] = argb;
    }
    return;
  }
  std::vector<uint32_t> row(size_t(FWidth), argb);
  for (int y = 0; y < FHeight; ++y) WriteRow(y, 0, FWidth, row.data());
}

// ---- Bitmap objects -----------------------------------------------------------------------------

HBITMAP CreateBitmapFromSurface(std::unique_ptr<Surface> surface, bool dibSection) {
  if (!surface) return nullptr;
  auto b = std::make_unique<BitmapObj>();
  b->surface = std::move(surface);
  b->dib = dibSection;
  return static_cast<HBITMAP>(AddObject(std::move(b)));
}

static std::unique_ptr<Surface> TryMakeSurface(int w, int h, int bpp, bool bottomUp = false) {
  if (!Surface::SizeAllowed(w, h)) return nullptr;
  try {
    return std::make_unique<Surface>(w, h, bpp, bottomUp);
  } catch (const Exception&) {
    return nullptr;
  }
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (width == 0 || height == 0) {
    width = 1;
    height = 1;
    bitsPerPixel = 1;
    bits = nullptr;
  }
  if (width < 0 || height < 0 || planes != 1 || bitsPerPixel > 32) return nullptr;
  int bpp = bitsPerPixel == 1 ? 1 : 32;
  auto s = TryMakeSurface(width, height, bpp);
  if (!s) return nullptr;
  if (bits) {
    // Rows of the classic device bitmap are padded to 16 bits.
    int srcBpp = int(bitsPerPixel);
    if (srcBpp != 1 && srcBpp != 4 && srcBpp != 8 && srcBpp != 24 && srcBpp != 32) return nullptr;
    size_t srcStride = size_t(((int64_t(width) * srcBpp + 15) / 16) * 2);
    auto table = DefaultTable(srcBpp);
    std::vector<uint32_t> row(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
      ReadPackedRow(static_cast<const uint8_t*>(bits) + srcStride * size_t(y), srcBpp, table.data(),
                    int(table.size()), 0, width, row.data());
      s->WriteRow(y, 0, width, row.data());
    }
  }
  return CreateBitmapFromSurface(std::move(s), false);
}

HBITMAP CreateBitmapIndirect(const BITMAP* bitmap) {
  if (!bitmap) return nullptr;
  return CreateBitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes, bitmap->bmBitsPixel, bitmap->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  DCObj* d = GetDC(dc);
  if (!d) return nullptr;
  if (width == 0 || height == 0) return CreateBitmap(0, 0, 1, 1, nullptr);
  if (width < 0 || height < 0) return nullptr;
  Surface* s = DCSurface(d);
  bool mono = d->memDC && s && s->BitsPerPixel() == 1;
  return CreateBitmap(width, height, 1, mono ? 1 : 32, nullptr);
}

namespace {
bool ValidDIBHeader(const BITMAPINFO* info) {
  if (!info) return false;
  const auto& h = info->bmiHeader;
  if (h.biSize < 40 || h.biPlanes != 1) return false;
  int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
  if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && bpp == 32)) return false;
  int64_t w = h.biWidth, hh = h.biHeight < 0 ? -int64_t(h.biHeight) : int64_t(h.biHeight);
  return Surface::SizeAllowed(w, hh);
}

std::vector<RGBQUAD> InfoTable(const BITMAPINFO* info) {
  int bpp = info->bmiHeader.biBitCount;
  if (bpp > 8) return {};
  size_t n = size_t(1) << bpp;
  if (info->bmiHeader.biClrUsed && info->bmiHeader.biClrUsed < n) n = info->bmiHeader.biClrUsed;
  return std::vector<RGBQUAD>(info->bmiColors, info->bmiColors + n);
}
}  // namespace

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, void* section, DWORD offset) {
  if (bits) *bits = nullptr;
  if (!ValidDIBHeader(info) || section) return nullptr;
  const auto& h = info->bmiHeader;
  bool bottomUp = h.biHeight > 0;
  int height = bottomUp ? h.biHeight : -h.biHeight;
  auto s = TryMakeSurface(h.biWidth, height, h.biBitCount, bottomUp);
  if (!s) return nullptr;
  if (h.biBitCount <= 8) {
    auto t = InfoTable(info);
    if (usage == DIB_PAL_COLORS) t = DefaultTable(h.biBitCount);
    s->ColorTable() = t;
  }
  if (bits) *bits = s->Bits();
  return CreateBitmapFromSurface(std::move(s), true);
}

int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage) {
  BitmapObj* b = GetBitmap(bitmap);
  if (!b || !info) return 0;
  Surface& s = *b->surface;
  auto& h = info->bmiHeader;
  if (h.biBitCount == 0) {
    // Describe the bitmap only.
    h.biWidth = s.Width();
    h.biHeight = s.BottomUp() || !b->dib ? s.Height() : -s.Height();
    h.biPlanes = 1;
    h.biBitCount = WORD(s.BitsPerPixel());
    h.biCompression = BI_RGB;
    h.biSizeImage = DWORD(Surface::StrideFor(s.Width(), s.BitsPerPixel()) * s.Height());
    h.biClrUsed = 0;
    return s.Height();
  }
  int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return 0;
  if (h.biWidth != s.Width()) h.biWidth = s.Width();
  int dibH = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  if (dibH == 0) dibH = s.Height();
  bool topDown = h.biHeight < 0;
  h.biSizeImage = DWORD(Surface::StrideFor(s.Width(), bpp) * dibH);
  h.biCompression = BI_RGB;
  std::vector<RGBQUAD> table;
  if (bpp <= 8) {
    table = (s.BitsPerPixel() == bpp) ? s.ColorTable() : DefaultTable(bpp);
    table.resize(size_t(1) << bpp);
    for (size_t i = 0; i < table.size(); ++i) info->bmiColors[i] = table[i];
    h.biClrUsed = 0;
  }
  if (!bits) return s.Height();
  int stride = Surface::StrideFor(s.Width(), bpp);
  std::vector<uint32_t> row(size_t(s.Width()));
  int done = 0;
  for (UINT i = 0; i < lines; ++i) {
    int64_t r = int64_t(start) + i;  // DIB row in buffer order
    if (r >= dibH) break;
    int64_t y = topDown ? r : int64_t(dibH) - 1 - r;
    if (y < 0 || y >= s.Height()) continue;
    s.ReadRow(int(y), 0, s.Width(), row.data());
    uint8_t* dst = static_cast<uint8_t*>(bits) + size_t(i) * size_t(stride);
    if (bpp == 32) {
      for (auto& px : row) px &= (s.BitsPerPixel() == 32 ? 0xFFFFFFFFu : 0x00FFFFFFu);
    }
    WritePackedRow(dst, bpp, table, 0, s.Width(), row.data());
    ++done;
  }
  return done;
}

int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  BitmapObj* b = GetBitmap(bitmap);
  if (!b || !bits || !ValidDIBHeader(info)) return 0;
  Surface& s = *b->surface;
  const auto& h = info->bmiHeader;
  int bpp = h.biBitCount;
  int dibH = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  bool topDown = h.biHeight < 0;
  auto table = InfoTable(info);
  if (bpp <= 8 && usage == DIB_PAL_COLORS) table = DefaultTable(bpp);
  int w = h.biWidth < s.Width() ? h.biWidth : s.Width();
  int stride = Surface::StrideFor(h.biWidth, bpp);
  std::vector<uint32_t> row(size_t(h.biWidth));
  int done = 0;
  for (UINT i = 0; i < lines; ++i) {
    int64_t r = int64_t(start) + i;
    if (r >= dibH) break;
    int64_t y = topDown ? r : int64_t(dibH) - 1 - r;
    const uint8_t* src = static_cast<const uint8_t*>(bits) + size_t(i) * size_t(stride);
    ReadPackedRow(src, bpp, table.data(), int(table.size()), 0, h.biWidth, row.data());
    if (y >= 0 && y < s.Height()) s.WriteRow(int(y), 0, w, row.data());
    ++done;
  }
  return done;
}

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
  if (!header) return nullptr;
  int w = header->biWidth, h = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  if (header->biHeight == INT32_MIN || !Surface::SizeAllowed(w, h)) return nullptr;
  HBITMAP bmp = CreateBitmap(w, h, 1, 32, nullptr);
  if (!bmp) return nullptr;
  if ((init & CBM_INIT) && bits && info) SetDIBits(dc, bmp, 0, UINT(h), bits, info, usage);
  return bmp;
}

namespace {
int DDBStride(const Surface& s) { return ((s.Width() * s.BitsPerPixel() + 15) / 16) * 2; }
}  // namespace

LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits) {
  Surface* s = GetBitmapSurface(bitmap);
  if (!s || !bits || count <= 0 || (s->BitsPerPixel() != 1 && s->BitsPerPixel() != 32)) return 0;
  size_t stride = size_t(DDBStride(*s));
  LONG done = 0;
  for (int y = 0; y < s->Height() && done + LONG(stride) <= count; ++y) {
    std::memcpy(static_cast<uint8_t*>(bits) + size_t(done), s->ScanLine(y), stride);
    done += LONG(stride);
  }
  return done;
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits) {
  Surface* s = GetBitmapSurface(bitmap);
  if (!s || !bits || (s->BitsPerPixel() != 1 && s->BitsPerPixel() != 32)) return 0;
  size_t stride = size_t(DDBStride(*s));
  LONG done = 0;
  for (int y = 0; y < s->Height() && size_t(done) + stride <= count; ++y) {
    std::memcpy(s->ScanLine(y), static_cast<const uint8_t*>(bits) + size_t(done), stride);
    done += LONG(stride);
  }
  return done;
}

UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colours) {
  DCObj* d = GetDC(dc);
  Surface* s = d ? DCSurface(d) : nullptr;
  if (!s || !colours || s->BitsPerPixel() > 8) return 0;
  auto& t = s->ColorTable();
  UINT n = 0;
  for (UINT i = start; i < t.size() && n < count; ++i, ++n) colours[n] = t[i];
  return n;
}

UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colours) {
  DCObj* d = GetDC(dc);
  Surface* s = d ? DCSurface(d) : nullptr;
  if (!s || !colours || s->BitsPerPixel() > 8) return 0;
  auto& t = s->ColorTable();
  UINT n = 0;
  for (UINT i = start; i < t.size() && n < count; ++i, ++n) t[i] = colours[n];
  return n;
}

BOOL GetBitmapDimensionEx(HBITMAP bitmap, SIZE* size) {
  if (!GetBitmap(bitmap) || !size) return FALSE;
  *size = {0, 0};
  return TRUE;
}

Surface* GetBitmapSurface(HBITMAP bitmap) {
  BitmapObj* b = GetBitmap(bitmap);
  return b ? b->surface.get() : nullptr;
}

void* GetBitmapScanLine(HBITMAP bitmap, int y) {
  Surface* s = GetBitmapSurface(bitmap);
  if (!s || y < 0 || y >= s->Height()) return nullptr;
  return s->ScanLine(y);
}
