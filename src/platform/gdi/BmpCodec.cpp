// BMP reading and writing over untrusted bytes.

#include "platform/gdi/BmpCodec.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/rtl/Exceptions.h"

namespace {

[[noreturn]] void Bad(const std::string& what) { throw EInvalidGraphic("Invalid bitmap image: " + what); }

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
int32_t S32(const uint8_t* p) { return int32_t(U32(p)); }

void Put16(std::vector<uint8_t>& o, uint32_t v) {
  o.push_back(uint8_t(v));
  o.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& o, uint32_t v) {
  Put16(o, v & 0xFFFF);
  Put16(o, v >> 16);
}

// One colour channel described by a bit mask, scaled to 0..255.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  void Set(uint32_t m) {
    mask = m;
    shift = 0;
    bits = 0;
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    while (shift + bits < 32 && ((m >> (shift + bits)) & 1)) ++bits;
  }
  uint32_t Get(uint32_t v) const {
    if (!mask) return 0;
    uint32_t x = (v & mask) >> shift;
    uint32_t max = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    if (bits > 8) return x >> (bits - 8);
    return max ? (x * 255 + max / 2) / max : 0;
  }
};

struct Header {
  uint32_t size = 0;
  int64_t width = 0, height = 0;
  bool topDown = false;
  int bitCount = 0;
  uint32_t compression = 0;
  uint32_t clrUsed = 0;
  bool core = false;
  uint32_t masks[4] = {};  // r, g, b, a
  bool hasMasks = false;
  size_t tableOffset = 0;  // offset of the colour table (after header and separate masks)
};

constexpr uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiAlphaBitfields = 6;

// Parses the DIB header at data[0..size) (already known to start a DIB header).
Header ParseHeader(const uint8_t* data, size_t size, bool icon) {
  Header h;
  if (size < 4) Bad("truncated header");
  h.size = U32(data);
  if (h.size != 12 && h.size != 40 && h.size != 52 && h.size != 56 && h.size != 64 && h.size != 108 &&
      h.size != 124)
    Bad("unknown header size " + std::to_string(h.size));
  if (h.size > size) Bad("truncated header");
  if (h.size == 12) {
    h.core = true;
    h.width = U16(data + 4);
    h.height = U16(data + 6);
    h.bitCount = U16(data + 10);
    if (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 24) Bad("unsupported bit count");
  } else {
    h.width = S32(data + 4);
    h.height = S32(data + 8);
    h.bitCount = U16(data + 14);
    h.compression = U32(data + 16);
    h.clrUsed = U32(data + 32);
    if (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 16 && h.bitCount != 24 &&
        h.bitCount != 32)
      Bad("unsupported bit count " + std::to_string(h.bitCount));
    if (h.size == 64 && h.compression > kBiRle4) Bad("unsupported OS/2 compression");
    switch (h.compression) {
      case kBiRgb:
        break;
      case kBiRle8:
        if (h.bitCount != 8) Bad("RLE8 needs 8 bits per pixel");
        break;
      case kBiRle4:
        if (h.bitCount != 4) Bad("RLE4 needs 4 bits per pixel");
        break;
      case kBiBitfields:
      case kBiAlphaBitfields:
        if (h.bitCount != 16 && h.bitCount != 32) Bad("bit fields need 16 or 32 bits per pixel");
        h.hasMasks = true;
        break;
      default:
        Bad("unsupported compression " + std::to_string(h.compression));
    }
  }
  h.tableOffset = h.size;
  if (h.hasMasks) {
    int count = h.compression == kBiAlphaBitfields ? 4 : 3;
    if (h.size >= 52) {
      for (int i = 0; i < 3; ++i) h.masks[i] = U32(data + 40 + 4 * i);
      if (h.size >= 56) h.masks[3] = U32(data + 52);
    } else {
      if (size - h.tableOffset < size_t(count) * 4) Bad("truncated colour masks");
      for (int i = 0; i < count; ++i) h.masks[i] = U32(data + h.tableOffset + 4 * i);
      h.tableOffset += size_t(count) * 4;
    }
    for (int i = 0; i < 3; ++i)
      if (!h.masks[i]) Bad("empty colour mask");
  } else if (h.size >= 56 && h.bitCount == 32) {
    h.masks[3] = U32(data + 52);  // an alpha mask beside BI_RGB (v3 and later headers)
  }
  if (h.height < 0) {
    if (h.height == INT32_MIN) Bad("invalid height");
    h.height = -h.height;
    h.topDown = true;
    if (h.compression == kBiRle8 || h.compression == kBiRle4) Bad("compressed bitmaps cannot be top-down");
  }
  if (icon) h.height /= 2;
  if (h.width < 1 || h.height < 1) Bad("empty or negative size");
  if (h.width > GDI_MAX_DIMENSION || h.height > GDI_MAX_DIMENSION || h.width * h.height > PICTURE_MAX_PIXELS)
    Bad("picture too large (" + std::to_string(h.width) + " x " + std::to_string(h.height) + ")");
  return h;
}

void DecodeRle(const Header& h, const uint8_t* p, size_t n, Surface& s) {
  const bool four = h.compression == kBiRle4;
  const int w = s.Width(), hh = s.Height();
  int x = 0, y = 0;  // y counts from the bottom row
  size_t i = 0;
  auto put = [&](int v) {
    if (x < w && y < hh) {
      uint8_t* row = s.ScanLine(hh - 1 - y);
      if (four) {
        uint8_t& b = row[x / 2];
        if (x & 1)
          b = uint8_t((b & 0xF0) | (v & 0x0F));
        else
          b = uint8_t((b & 0x0F) | ((v & 0x0F) << 4));
      } else {
        row[x] = uint8_t(v);
      }
    }
    if (x < w) ++x;  // pixels past the right edge are dropped (and x cannot run away)
  };
  for (;;) {
    if (y >= hh) return;  // every row written: the rest (and a missing end mark) is ignored
    if (n - i < 2) Bad("truncated compressed data");
    int count = p[i], value = p[i + 1];
    i += 2;
    if (count > 0) {
      for (int k = 0; k < count && x < w; ++k) put(four ? ((k & 1) ? value & 0x0F : value >> 4) : value);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      return;
    } else if (value == 2) {  // delta
      if (n - i < 2) Bad("truncated compressed data");
      x = std::min(w, x + p[i]);
      y += p[i + 1];
      i += 2;
    } else {  // absolute run, padded to a 16-bit boundary
      size_t bytes = four ? (size_t(value) + 1) / 2 : size_t(value);
      if (n - i < bytes) Bad("truncated compressed data");
      for (int k = 0; k < value; ++k) put(four ? ((k & 1) ? p[i + k / 2] & 0x0F : p[i + k / 2] >> 4) : p[i + k]);
      i += bytes + (bytes & 1);
      if (i > n) i = n;
    }
  }
}

// Decodes the DIB described by h: the colour table at data + h.tableOffset, the bits at
// data + bitsOffset. Sets bitsEnd to the end of the uncompressed bits.
TBmpImage DecodeWithHeader(const Header& h, const uint8_t* data, size_t size, size_t bitsOffset, bool bitsGiven,
                           size_t& bitsEnd) {
  TBmpImage img;
  img.SourceBitCount = h.bitCount;
  const int w = int(h.width), hh = int(h.height);

  // Colour table.
  std::vector<RGBQUAD> table;
  size_t entrySize = h.core ? 3 : 4;
  size_t tableCount = 0;
  if (h.bitCount <= 8) {
    size_t max = size_t(1) << h.bitCount;
    tableCount = h.clrUsed ? h.clrUsed : max;
    if (h.clrUsed > 256) Bad("colour table too large (" + std::to_string(h.clrUsed) + ")");
  } else {
    tableCount = h.clrUsed;  // an optional table for palette devices: skipped
  }
  if (tableCount > (size - h.tableOffset) / entrySize) Bad("truncated colour table");
  size_t afterTable = h.tableOffset + tableCount * entrySize;
  if (h.bitCount <= 8) {
    size_t max = size_t(1) << h.bitCount;
    table.assign(max, RGBQUAD{});
    for (size_t k = 0; k < tableCount && k < max; ++k) {
      const uint8_t* e = data + h.tableOffset + k * entrySize;
      table[k] = RGBQUAD{e[0], e[1], e[2], 0};
    }
  }
  if (!bitsGiven) bitsOffset = afterTable;
  if (bitsOffset > size) Bad("pixel data offset beyond the end of the data");

  const uint8_t* bits = data + bitsOffset;
  const size_t avail = size - bitsOffset;
  const int64_t stride = ((h.width * h.bitCount + 31) / 32) * 4;

  if (h.compression == kBiRle8 || h.compression == kBiRle4) {
    img.Pixels = std::make_unique<Surface>(w, hh, h.bitCount);
    img.Pixels->ColorTable() = table;
    DecodeRle(h, bits, avail, *img.Pixels);
    bitsEnd = size;
    return img;
  }
  if (int64_t(avail) < stride * hh) Bad("truncated pixel data");
  bitsEnd = bitsOffset + size_t(stride * hh);
  auto srcRow = [&](int y) { return bits + size_t(h.topDown ? y : hh - 1 - y) * size_t(stride); };

  if (h.bitCount <= 8 || (h.bitCount == 24)) {
    img.Pixels = std::make_unique<Surface>(w, hh, h.bitCount);
    if (h.bitCount <= 8) img.Pixels->ColorTable() = table;
    size_t rowBytes = size_t((h.width * h.bitCount + 7) / 8);
    for (int y = 0; y < hh; ++y) std::memcpy(img.Pixels->ScanLine(y), srcRow(y), rowBytes);
    return img;
  }

  img.Pixels = std::make_unique<Surface>(w, hh, 32);
  Channel r, g, b, a;
  if (h.hasMasks) {
    r.Set(h.masks[0]);
    g.Set(h.masks[1]);
    b.Set(h.masks[2]);
    a.Set(h.masks[3]);
    if (h.bitCount == 16) img.Source565 = h.masks[1] == 0x07E0;
  } else if (h.bitCount == 16) {
    r.Set(0x7C00);
    g.Set(0x03E0);
    b.Set(0x001F);
  }
  const bool plain32 = h.bitCount == 32 && !h.hasMasks;
  bool anyAlpha = false;
  for (int y = 0; y < hh; ++y) {
    const uint8_t* s = srcRow(y);
    auto* d = reinterpret_cast<uint32_t*>(img.Pixels->ScanLine(y));
    for (int x = 0; x < w; ++x) {
      if (plain32) {
        d[x] = U32(s + 4 * size_t(x));
        anyAlpha |= (d[x] >> 24) != 0;
        continue;
      }
      uint32_t v = h.bitCount == 16 ? U16(s + 2 * size_t(x)) : U32(s + 4 * size_t(x));
      uint32_t al = a.mask ? a.Get(v) : 255;
      d[x] = (al << 24) | (r.Get(v) << 16) | (g.Get(v) << 8) | b.Get(v);
    }
  }
  img.HasAlpha = plain32 ? anyAlpha : a.mask != 0;
  return img;
}

}  // namespace

TBmpImage DecodeBmpFile(const uint8_t* data, size_t size) {
  if (!data || size < 14 + 12) Bad("file too short");
  if (data[0] != 'B' || data[1] != 'M') Bad("not a bitmap file");
  uint32_t offBits = U32(data + 10);
  Header h = ParseHeader(data + 14, size - 14, false);
  // A zero or impossible offset means the bits follow the colour table.
  bool given = offBits >= 14 + h.size && offBits < size;
  if (offBits != 0 && !given) Bad("pixel data offset beyond the end of the data");
  size_t end = 0;
  return DecodeWithHeader(h, data + 14, size - 14, given ? offBits - 14 : 0, given, end);
}

TBmpImage DecodePackedDib(const uint8_t* data, size_t size) {
  if (!data) Bad("no data");
  Header h = ParseHeader(data, size, false);
  size_t end = 0;
  return DecodeWithHeader(h, data, size, 0, false, end);
}

namespace bx_gdi {
TBmpImage DecodeIconDib(const uint8_t* data, size_t size, size_t& maskOffset) {
  if (!data) Bad("no data");
  Header h = ParseHeader(data, size, true);
  if (h.compression == kBiRle4 || h.compression == kBiRle8) Bad("compressed icon image");
  return DecodeWithHeader(h, data, size, 0, false, maskOffset);
}
}  // namespace bx_gdi

std::vector<uint8_t> EncodeBmpFile(const Surface& s, int bitCount, bool use565) {
  const int w = s.Width(), h = s.Height();
  int bpp = bitCount ? bitCount : s.BitsPerPixel();
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    throw EInvalidGraphic("Invalid bitmap image: unsupported bit count " + std::to_string(bpp));
  if (bpp <= 8 && bpp != s.BitsPerPixel())
    throw EInvalidGraphic("Invalid bitmap image: the pixels have no colour table of that depth");
  const bool fields = bpp == 16 && use565;
  const size_t stride = size_t(Surface::StrideFor(w, bpp));
  const size_t tableCount = bpp <= 8 ? (size_t(1) << bpp) : 0;
  const uint32_t headerBytes = 14 + 40 + (fields ? 12 : 0) + uint32_t(tableCount * 4);
  const uint64_t total = uint64_t(headerBytes) + uint64_t(stride) * uint64_t(h);
  std::vector<uint8_t> o;
  o.reserve(size_t(total));
  o.push_back('B');
  o.push_back('M');
  Put32(o, total > 0xFFFFFFFFu ? 0 : uint32_t(total));
  Put32(o, 0);
  Put32(o, headerBytes);
  Put32(o, 40);
  Put32(o, uint32_t(w));
  Put32(o, uint32_t(h));
  Put16(o, 1);
  Put16(o, uint32_t(bpp));
  Put32(o, fields ? kBiBitfields : kBiRgb);
  Put32(o, uint32_t(stride * size_t(h)));
  Put32(o, 3780);  // 96 dots per inch
  Put32(o, 3780);
  Put32(o, uint32_t(tableCount));
  Put32(o, 0);
  if (fields) {
    Put32(o, 0xF800);
    Put32(o, 0x07E0);
    Put32(o, 0x001F);
  }
  for (size_t k = 0; k < tableCount; ++k) {
    RGBQUAD q = k < s.ColorTable().size() ? s.ColorTable()[k] : RGBQUAD{};
    o.push_back(q.rgbBlue);
    o.push_back(q.rgbGreen);
    o.push_back(q.rgbRed);
    o.push_back(0);
  }
  std::vector<uint32_t> px(static_cast<size_t>(w));
  for (int y = h - 1; y >= 0; --y) {
    size_t start = o.size();
    if (bpp == s.BitsPerPixel()) {
      const uint8_t* row = s.ScanLine(y);
      o.insert(o.end(), row, row + size_t((int64_t(w) * bpp + 7) / 8));
    } else {
      s.ReadRow(y, 0, w, px.data());
      for (int x = 0; x < w; ++x) {
        uint32_t c = px[size_t(x)];
        uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
        if (bpp == 16) {
          uint32_t v = fields ? ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3) : ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
          Put16(o, v);
        } else if (bpp == 24) {
          o.push_back(uint8_t(b));
          o.push_back(uint8_t(g));
          o.push_back(uint8_t(r));
        } else {
          Put32(o, c);
        }
      }
    }
    o.resize(start + stride, 0);
  }
  return o;
}
