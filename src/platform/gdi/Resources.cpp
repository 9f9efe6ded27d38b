// The registry of named resources compiled into the program.

#include "platform/gdi/Resources.h"

#include <cstring>
#include <map>
#include <tuple>

#include "platform/gdi/DC.h"
#include "platform/gdi/Internal.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Surface.h"

namespace {

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

using Key = std::tuple<int, bool, std::string, int>;  // kind, by name, name, id

Key MakeKey(TResourceKind kind, const TResourceKey& key) {
  bool byName = !key.Name.empty();
  return {int(kind), byName, byName ? Upper(key.Name) : std::string(), byName ? 0 : key.Id};
}

struct Registry {
  std::map<Key, std::vector<uint8_t>> blobs;
  std::map<Key, std::tuple<int, int, std::vector<uint32_t>>> pixelBitmaps;
  std::map<int, std::string> strings;
};

Registry& registry() {
  static Registry r;
  return r;
}

uint32_t Rd32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t Rd16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

HBITMAP LoadKey(const TResourceKey& key, TResourceKind kind = TResourceKind::Bitmap) {
  Registry& r = registry();
  Key k = MakeKey(kind, key);
  auto pit = r.pixelBitmaps.find(k);
  if (pit != r.pixelBitmaps.end()) {
    auto& [w, h, pixels] = pit->second;
    auto s = std::make_unique<Surface>(w, h, 32);
    for (int y = 0; y < h; ++y) std::memcpy(s->ScanLine(y), pixels.data() + size_t(y) * size_t(w), size_t(w) * 4);
    return CreateBitmapFromSurface(std::move(s), false);
  }
  auto it = r.blobs.find(k);
  if (it == r.blobs.end()) return nullptr;
  return CreateBitmapFromDIB(it->second.data(), it->second.size());
}

}  // namespace

void RegisterResource(TResourceKind kind, const TResourceKey& key, std::vector<uint8_t> bytes) {
  registry().pixelBitmaps.erase(MakeKey(kind, key));
  registry().blobs[MakeKey(kind, key)] = std::move(bytes);
}

void RegisterBitmapResource(const TResourceKey& key, int width, int height, std::vector<uint32_t> pixels) {
  RegisterPixelResource(TResourceKind::Bitmap, key, width, height, std::move(pixels));
}

HBITMAP LoadResourceBitmap(TResourceKind kind, const TResourceKey& key) { return LoadKey(key, kind); }

void RegisterPixelResource(TResourceKind kind, const TResourceKey& key, int width, int height,
                           std::vector<uint32_t> pixels) {
  if (!Surface::SizeAllowed(width, height) || pixels.size() != size_t(width) * size_t(height)) return;
  Key k = MakeKey(kind, key);
  registry().blobs.erase(k);
  registry().pixelBitmaps[k] = {width, height, std::move(pixels)};
}

void RegisterStringResource(int id, std::string text) {
  registry().strings[id] = std::move(text);
}

bool UnregisterResource(TResourceKind kind, const TResourceKey& key) {
  Registry& r = registry();
  if (kind == TResourceKind::String && key.Name.empty()) return r.strings.erase(key.Id) > 0;
  Key k = MakeKey(kind, key);
  bool a = r.blobs.erase(k) > 0;
  bool b = r.pixelBitmaps.erase(k) > 0;
  return a || b;
}

const std::vector<uint8_t>* FindResource(TResourceKind kind, const TResourceKey& key) {
  Registry& r = registry();
  auto it = r.blobs.find(MakeKey(kind, key));
  return it == r.blobs.end() ? nullptr : &it->second;
}

bool HasResource(TResourceKind kind, const TResourceKey& key) {
  Registry& r = registry();
  if (kind == TResourceKind::String && key.Name.empty()) return r.strings.count(key.Id) > 0;
  Key k = MakeKey(kind, key);
  return r.blobs.count(k) > 0 || r.pixelBitmaps.count(k) > 0;
}

HBITMAP LoadBitmap(const char* name) {
  if (!name || !*name) return nullptr;
  return LoadKey(TResourceKey::FromName(name));
}

namespace {
HBITMAP MakeCheckBoxes() {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateBitmap(52, 39, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bmp);
  RECT all{0, 0, 52, 39};
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  const UINT kinds[3] = {DFCS_BUTTONCHECK, DFCS_BUTTONRADIO, DFCS_BUTTON3STATE};
  const UINT states[4] = {0, DFCS_CHECKED, DFCS_PUSHED, DFCS_PUSHED | DFCS_CHECKED};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col) {
      RECT r{col * 13, row * 13, col * 13 + 13, row * 13 + 13};
      DrawFrameControl(dc, &r, DFC_BUTTON, kinds[row] | states[col]);
    }
  SelectObject(dc, old);
  DeleteDC(dc);
  return bmp;
}
}  // namespace

HBITMAP LoadBitmap(int id) {
  HBITMAP b = LoadKey(TResourceKey::FromId(id));
  if (!b && id == OBM_CHECKBOXES) b = MakeCheckBoxes();
  return b;
}

std::string LoadString(int id, bool* found) {
  auto& s = registry().strings;
  auto it = s.find(id);
  if (found) *found = it != s.end();
  return it == s.end() ? std::string() : it->second;
}

HBITMAP CreateBitmapFromDIB(const void* data, size_t size) {
  if (!data) return nullptr;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  size_t bitsOffset = 0;
  bool fileForm = size >= 14 && p[0] == 'B' && p[1] == 'M';
  if (fileForm) {
    bitsOffset = Rd32(p + 10);
    p += 14;
    size -= 14;
    if (bitsOffset < 14) return nullptr;
    bitsOffset -= 14;
  }
  if (size < 40) return nullptr;
  uint32_t hsize = Rd32(p);
  if (hsize < 40 || hsize > size) return nullptr;
  BITMAPINFO info{};
  auto& h = info.bmiHeader;
  h.biWidth = int32_t(Rd32(p + 4));
  h.biHeight = int32_t(Rd32(p + 8));
  h.biPlanes = Rd16(p + 12);
  h.biBitCount = Rd16(p + 14);
  h.biCompression = Rd32(p + 16);
  h.biClrUsed = Rd32(p + 32);
  int bpp = h.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return nullptr;
  if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && bpp == 32)) return nullptr;
  if (h.biHeight == INT32_MIN) return nullptr;
  int64_t w = h.biWidth, hh = h.biHeight < 0 ? -int64_t(h.biHeight) : h.biHeight;
  if (!Surface::SizeAllowed(w, hh)) return nullptr;
  size_t colours = 0;
  if (bpp <= 8) {
    colours = h.biClrUsed ? h.biClrUsed : (size_t(1) << bpp);
    if (colours > 256) return nullptr;
  }
  size_t tableOffset = hsize + (h.biCompression == BI_BITFIELDS && hsize == 40 ? 12 : 0);
  if (tableOffset + colours * 4 > size) return nullptr;
  for (size_t i = 0; i < colours; ++i) {
    const uint8_t* q = p + tableOffset + i * 4;
    info.bmiColors[i] = {q[0], q[1], q[2], 0};
  }
  size_t off = fileForm ? bitsOffset : tableOffset + colours * 4;
  size_t stride = size_t(Surface::StrideFor(int(w), bpp));
  if (off > size || stride * size_t(hh) > size - off) return nullptr;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits);
  if (!bmp || !bits) return nullptr;
  std::memcpy(bits, p + off, stride * size_t(hh));
  return bmp;
}
