// Icon and cursor files over untrusted bytes.

#include "platform/gdi/IcoCodec.h"

#include <cstring>
#include <string>

#include "platform/gdi/BmpCodec.h"
#include "platform/rtl/Exceptions.h"

namespace {

[[noreturn]] void IcoBad(const std::string& what) { throw EInvalidGraphic("Invalid icon image: " + what); }

uint16_t IcoU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t IcoU32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
void IcoPut16(std::vector<uint8_t>& o, uint32_t v) {
  o.push_back(uint8_t(v));
  o.push_back(uint8_t(v >> 8));
}
void IcoPut32(std::vector<uint8_t>& o, uint32_t v) {
  IcoPut16(o, v & 0xFFFF);
  IcoPut16(o, v >> 16);
}

TIconImage DecodeEntry(const uint8_t* p, size_t n) {
  TIconImage img;
  if (n >= 8 && p[0] == 0x89 && p[1] == 'P' && p[2] == 'N' && p[3] == 'G') {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    if (!bx_gdi::PngDecodeMemory(p, n, ICON_MAX_SIDE, w, h, px)) IcoBad("damaged PNG image");
    img.Pixels = std::make_unique<Surface>(w, h, 32);
    for (int y = 0; y < h; ++y)
      std::memcpy(img.Pixels->ScanLine(y), px.data() + size_t(y) * size_t(w), size_t(w) * 4);
    return img;
  }
  size_t maskOffset = 0;
  TBmpImage dib;
  try {
    dib = bx_gdi::DecodeIconDib(p, n, maskOffset);
  } catch (const EInvalidGraphic& e) {
    IcoBad(e.Message());
  }
  const int w = dib.Pixels->Width(), h = dib.Pixels->Height();
  if (w > ICON_MAX_SIDE || h > ICON_MAX_SIDE) IcoBad("image too large");
  img.BitCount = dib.SourceBitCount;
  img.Pixels = std::make_unique<Surface>(w, h, 32);
  const size_t maskStride = size_t(((w + 31) / 32) * 4);
  const bool hasMask = maskOffset <= n && (n - maskOffset) / maskStride >= size_t(h);
  // A 32-bit entry with alpha needs no mask; every other entry must bring one.
  const bool useAlpha = dib.SourceBitCount == 32 && dib.HasAlpha;
  if (!hasMask && !useAlpha) IcoBad("truncated mask");
  std::vector<uint32_t> row(static_cast<size_t>(w));
  for (int y = 0; y < h; ++y) {
    dib.Pixels->ReadRow(y, 0, w, row.data());
    auto* d = reinterpret_cast<uint32_t*>(img.Pixels->ScanLine(y));
    const uint8_t* m = hasMask ? p + maskOffset + size_t(h - 1 - y) * maskStride : nullptr;
    for (int x = 0; x < w; ++x) {
      uint32_t c = row[size_t(x)] & 0x00FFFFFF;
      uint32_t a;
      if (useAlpha)
        a = row[size_t(x)] >> 24;
      else
        a = (m[x / 8] & (0x80 >> (x % 8))) ? 0 : 255;
      d[x] = (a << 24) | (a ? c : 0);
    }
  }
  return img;
}

}  // namespace

int TIconFile::BestIndex() const {
  int best = -1;
  for (size_t i = 0; i < Images.size(); ++i) {
    if (best < 0) {
      best = int(i);
      continue;
    }
    const TIconImage& a = Images[i];
    const TIconImage& b = Images[size_t(best)];
    int64_t sa = int64_t(a.Pixels->Width()) * a.Pixels->Height(), sb = int64_t(b.Pixels->Width()) * b.Pixels->Height();
    if (sa > sb || (sa == sb && a.BitCount > b.BitCount)) best = int(i);
  }
  return best;
}

TIconFile DecodeIcoFile(const uint8_t* data, size_t size) {
  if (!data || size < 6) IcoBad("file too short");
  if (IcoU16(data) != 0) IcoBad("not an icon file");
  uint16_t type = IcoU16(data + 2);
  if (type != 1 && type != 2) IcoBad("not an icon file");
  uint16_t count = IcoU16(data + 4);
  if (count == 0) IcoBad("no images");
  if ((size - 6) / 16 < count) IcoBad("truncated directory");
  TIconFile file;
  file.Cursor = type == 2;
  int64_t totalPixels = 0;
  for (int i = 0; i < count; ++i) {
    const uint8_t* e = data + 6 + size_t(i) * 16;
    uint32_t bytes = IcoU32(e + 8), offset = IcoU32(e + 12);
    if (offset < 6 + size_t(count) * 16 || offset > size || bytes > size - offset) IcoBad("entry outside the file");
    TIconImage img = DecodeEntry(data + offset, bytes);
    totalPixels += int64_t(img.Pixels->Width()) * img.Pixels->Height();
    if (totalPixels > ICON_MAX_TOTAL_PIXELS) IcoBad("too many pixels");
    if (file.Cursor) {
      img.HotSpotX = IcoU16(e + 4);
      img.HotSpotY = IcoU16(e + 6);
    }
    file.Images.push_back(std::move(img));
  }
  return file;
}

std::vector<uint8_t> EncodeIcoFile(const std::vector<const Surface*>& images, bool cursor) {
  if (images.empty() || images.size() > 0xFFFF) throw EInvalidGraphic("Invalid icon image: no images to write");
  std::vector<std::vector<uint8_t>> blobs;
  for (const Surface* s : images) {
    if (!s || s->Width() > 256 || s->Height() > 256) throw EInvalidGraphic("Invalid icon image: image too large");
    const int w = s->Width(), h = s->Height();
    std::vector<uint8_t> b;
    IcoPut32(b, 40);
    IcoPut32(b, uint32_t(w));
    IcoPut32(b, uint32_t(h * 2));
    IcoPut16(b, 1);
    IcoPut16(b, 32);
    IcoPut32(b, 0);
    const size_t maskStride = size_t(((w + 31) / 32) * 4);
    IcoPut32(b, uint32_t(size_t(w) * size_t(h) * 4 + maskStride * size_t(h)));
    for (int k = 0; k < 4; ++k) IcoPut32(b, 0);
    std::vector<uint32_t> row(static_cast<size_t>(w));
    for (int y = h - 1; y >= 0; --y) {
      s->ReadRow(y, 0, w, row.data());
      for (int x = 0; x < w; ++x) IcoPut32(b, s->BitsPerPixel() == 32 ? row[size_t(x)] : (row[size_t(x)] | 0xFF000000u));
    }
    for (int y = h - 1; y >= 0; --y) {
      s->ReadRow(y, 0, w, row.data());
      std::vector<uint8_t> m(maskStride, 0);
      for (int x = 0; x < w; ++x)
        if (s->BitsPerPixel() == 32 && (row[size_t(x)] >> 24) == 0) m[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
      b.insert(b.end(), m.begin(), m.end());
    }
    blobs.push_back(std::move(b));
  }
  std::vector<uint8_t> o;
  IcoPut16(o, 0);
  IcoPut16(o, cursor ? 2 : 1);
  IcoPut16(o, uint32_t(images.size()));
  uint32_t offset = uint32_t(6 + 16 * images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const Surface* s = images[i];
    o.push_back(uint8_t(s->Width() == 256 ? 0 : s->Width()));
    o.push_back(uint8_t(s->Height() == 256 ? 0 : s->Height()));
    o.push_back(0);
    o.push_back(0);
    IcoPut16(o, cursor ? 0 : 1);
    IcoPut16(o, cursor ? 0 : 32);
    IcoPut32(o, uint32_t(blobs[i].size()));
    IcoPut32(o, offset);
    offset += uint32_t(blobs[i].size());
  }
  for (auto& b : blobs) o.insert(o.end(), b.begin(), b.end());
  return o;
}
