#include "platform/controls/ImageList.h"

#include <algorithm>
#include <array>
#include <unordered_set>
#include <vector>

#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SysColors.h"

struct _IMAGELIST {
  int cx = 0, cy = 0;
  UINT flags = 0;
  COLORREF bk = CLR_NONE;
  std::vector<std::vector<uint32_t>> images;  // straight-alpha 0xAARRGGBB, cx * cy each
  std::array<int, 15> overlays;
};

namespace {

std::unordered_set<_IMAGELIST*>& Lists() {
  static std::unordered_set<_IMAGELIST*> lists;
  return lists;
}

_IMAGELIST* Valid(HIMAGELIST list) { return list && Lists().count(list) ? list : nullptr; }

// The bitmap's pixels as top-down 0xAARRGGBB; false for a bad bitmap.
bool ReadPixels(HBITMAP bitmap, int& width, int& height, int& depth, std::vector<uint32_t>& pixels) {
  BITMAP bm;
  if (!bitmap || !GetObject(bitmap, sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return false;
  width = bm.bmWidth;
  height = bm.bmHeight;
  depth = bm.bmBitsPixel;
  BITMAPINFO info;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biBitCount = 32;
  pixels.assign(size_t(width) * size_t(height), 0);
  return GetDIBits(nullptr, bitmap, 0, UINT(height), pixels.data(), &info, DIB_RGB_COLORS) == height;
}

// Splits the bitmap into images; transparent(x, y, pixel) decides the mask.
template <class TMask>
std::vector<std::vector<uint32_t>> Slice(const _IMAGELIST& l, HBITMAP image, int maxImages, TMask transparent) {
  std::vector<std::vector<uint32_t>> out;
  int w = 0, h = 0, depth = 0;
  std::vector<uint32_t> px;
  if (!ReadPixels(image, w, h, depth, px)) return out;
  bool useAlpha = false;
  if (depth == 32 && (l.flags & 0xFE) == ILC_COLOR32)
    useAlpha = std::any_of(px.begin(), px.end(), [](uint32_t p) { return (p >> 24) != 0; });
  int count = w / l.cx;
  if (maxImages >= 0) count = std::min(count, maxImages);
  for (int n = 0; n < count; ++n) {
    std::vector<uint32_t> img(size_t(l.cx) * size_t(l.cy), 0);
    for (int y = 0; y < l.cy && y < h; ++y)
      for (int x = 0; x < l.cx; ++x) {
        int sx = n * l.cx + x;
        uint32_t p = px[size_t(y) * size_t(w) + size_t(sx)];
        uint32_t a = useAlpha ? (p >> 24) : 0xFFu;
        if (transparent(sx, y, p)) a = 0;
        img[size_t(y) * size_t(l.cx) + size_t(x)] = (a << 24) | (p & 0xFFFFFFu);
      }
    out.push_back(std::move(img));
  }
  return out;
}

std::vector<std::vector<uint32_t>> SliceWithMask(const _IMAGELIST& l, HBITMAP image, HBITMAP mask, int maxImages) {
  int mw = 0, mh = 0, md = 0;
  std::vector<uint32_t> mpx;
  bool haveMask = mask && ReadPixels(mask, mw, mh, md, mpx);
  return Slice(l, image, maxImages, [&](int x, int y, uint32_t) {
    if (!haveMask || x >= mw || y >= mh) return false;
    return (mpx[size_t(y) * size_t(mw) + size_t(x)] & 0xFFFFFFu) != 0;
  });
}

uint32_t ToPixel(COLORREF c) { return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c); }
COLORREF ToColour(uint32_t p) { return RGB(BYTE(p >> 16), BYTE(p >> 8), BYTE(p)); }

uint32_t Mix(uint32_t a, uint32_t b, int weightB /* of 256 */) {
  auto ch = [&](int shift) {
    int x = int((a >> shift) & 0xFF), y = int((b >> shift) & 0xFF);
    return uint32_t((x * (256 - weightB) + y * weightB) >> 8) << shift;
  };
  return ch(16) | ch(8) | ch(0);
}

void DrawOne(const _IMAGELIST& l, const std::vector<uint32_t>& img, HDC dc, int x, int y, int dx, int dy,
             COLORREF bk, COLORREF fg, UINT style) {
  bool maskOnly = style & ILD_MASK;
  bool imageOnly = (style & ILD_IMAGE) && !maskOnly;  // the image without its mask: all opaque
  bool keepTransparent = (style & ILD_TRANSPARENT) || bk == CLR_NONE;
  COLORREF back = bk == CLR_DEFAULT ? l.bk : bk;
  if (back == CLR_NONE) keepTransparent = true;
  int blend = (style & ILD_BLEND50) ? 128 : (style & ILD_BLEND25) ? 64 : 0;
  if (fg == CLR_NONE) blend = 0;
  uint32_t blendPixel = ToPixel(fg == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : fg);
  for (int j = 0; j < dy; ++j)
    for (int i = 0; i < dx; ++i) {
      uint32_t p = img[size_t(j) * size_t(l.cx) + size_t(i)];
      uint32_t a = imageOnly ? 255u : p >> 24;
      if (maskOnly) {
        SetPixelV(dc, x + i, y + j, a ? RGB(0, 0, 0) : RGB(255, 255, 255));
        continue;
      }
      uint32_t c = p & 0xFFFFFFu;
      if (blend) c = Mix(c, blendPixel, blend);
      if (a == 255) {
        SetPixelV(dc, x + i, y + j, ToColour(c));
        continue;
      }
      uint32_t under;
      if (!keepTransparent) {
        under = ToPixel(back);
      } else {
        if (a == 0) continue;
        COLORREF d = GetPixel(dc, x + i, y + j);
        if (d == CLR_INVALID) continue;
        under = ToPixel(d);
      }
      SetPixelV(dc, x + i, y + j, ToColour(Mix(under, c, int(a * 256 / 255))));
    }
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int /*grow*/) {
  if (cx <= 0 || cy <= 0 || int64_t(cx) * cy > (int64_t(1) << 24)) return nullptr;
  auto* l = new _IMAGELIST;
  l->cx = cx;
  l->cy = cy;
  l->flags = flags;
  l->overlays.fill(-1);
  if (initial > 0 && initial < 4096) l->images.reserve(size_t(initial));
  Lists().insert(l);
  return l;
}

BOOL ImageList_Destroy(HIMAGELIST list) {
  _IMAGELIST* l = Valid(list);
  if (!l) return FALSE;
  Lists().erase(l);
  delete l;
  return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
  _IMAGELIST* l = Valid(list);
  if (!l) return -1;
  auto imgs = SliceWithMask(*l, image, mask, -1);
  if (imgs.empty()) return -1;
  int first = int(l->images.size());
  for (auto& img : imgs) l->images.push_back(std::move(img));
  return first;
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask) {
  _IMAGELIST* l = Valid(list);
  if (!l) return -1;
  uint32_t key = ToPixel(mask);
  auto imgs = Slice(*l, image, -1, [&](int, int, uint32_t p) { return (p & 0xFFFFFFu) == key; });
  if (imgs.empty()) return -1;
  int first = int(l->images.size());
  for (auto& img : imgs) l->images.push_back(std::move(img));
  return first;
}

int ImageList_ReplaceBitmap(HIMAGELIST list, int i, HBITMAP image, HBITMAP mask) {
  _IMAGELIST* l = Valid(list);
  if (!l || i < -1 || i >= int(l->images.size())) return -1;
  auto imgs = SliceWithMask(*l, image, mask, 1);
  if (imgs.empty()) return -1;
  if (i == -1) {
    l->images.push_back(std::move(imgs[0]));
    return int(l->images.size()) - 1;
  }
  l->images[size_t(i)] = std::move(imgs[0]);
  return i;
}

BOOL ImageList_Replace(HIMAGELIST list, int i, HBITMAP image, HBITMAP mask) {
  return i >= 0 && ImageList_ReplaceBitmap(list, i, image, mask) == i;
}

BOOL ImageList_Remove(HIMAGELIST list, int i) {
  _IMAGELIST* l = Valid(list);
  if (!l || i < -1 || i >= int(l->images.size())) return FALSE;
  if (i == -1) {
    l->images.clear();
    l->overlays.fill(-1);
    return TRUE;
  }
  l->images.erase(l->images.begin() + i);
  for (int& o : l->overlays) {
    if (o == i) o = -1;
    else if (o > i) --o;
  }
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list) {
  _IMAGELIST* l = Valid(list);
  return l ? int(l->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  _IMAGELIST* l = Valid(list);
  if (!l) return FALSE;
  if (cx) *cx = l->cx;
  if (cy) *cy = l->cy;
  return TRUE;
}

COLORREF ImageList_GetBkColor(HIMAGELIST list) {
  _IMAGELIST* l = Valid(list);
  return l ? l->bk : CLR_NONE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF colour) {
  _IMAGELIST* l = Valid(list);
  if (!l) return CLR_NONE;
  COLORREF old = l->bk;
  l->bk = colour;
  return old;
}

BOOL ImageList_SetOverlayImage(HIMAGELIST list, int image, int overlay) {
  _IMAGELIST* l = Valid(list);
  if (!l || overlay < 1 || overlay > 15 || image < -1 || image >= int(l->images.size())) return FALSE;
  l->overlays[size_t(overlay - 1)] = image;
  return TRUE;
}

BOOL ImageList_DrawEx(HIMAGELIST list, int i, HDC dc, int x, int y, int dx, int dy, COLORREF bk, COLORREF fg,
                      UINT style) {
  _IMAGELIST* l = Valid(list);
  if (!l || !dc || i < 0 || i >= int(l->images.size())) return FALSE;
  dx = dx <= 0 ? l->cx : std::min(dx, l->cx);
  dy = dy <= 0 ? l->cy : std::min(dy, l->cy);
  DrawOne(*l, l->images[size_t(i)], dc, x, y, dx, dy, bk, fg, style);
  UINT overlay = (style & ILD_OVERLAYMASK) >> 8;
  if (overlay >= 1 && !(style & ILD_MASK)) {
    int o = l->overlays[overlay - 1];
    if (o >= 0 && o < int(l->images.size()))
      DrawOne(*l, l->images[size_t(o)], dc, x, y, dx, dy, CLR_NONE, fg, (style & ~ILD_OVERLAYMASK) | ILD_TRANSPARENT);
  }
  return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST list, int i, HDC dc, int x, int y, UINT style) {
  return ImageList_DrawEx(list, i, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

BOOL ImageList_SetIconSize(HIMAGELIST list, int cx, int cy) {
  _IMAGELIST* l = Valid(list);
  if (!l || cx <= 0 || cy <= 0 || int64_t(cx) * cy > (int64_t(1) << 24)) return FALSE;
  l->cx = cx;
  l->cy = cy;
  l->images.clear();
  l->overlays.fill(-1);
  return TRUE;
}

BOOL ImageList_Copy(HIMAGELIST dst, int iDst, HIMAGELIST src, int iSrc, UINT flags) {
  _IMAGELIST* l = Valid(dst);
  if (!l || dst != src) return FALSE;
  const int n = int(l->images.size());
  if (iDst < 0 || iDst >= n || iSrc < 0 || iSrc >= n) return FALSE;
  if (iDst == iSrc) return TRUE;
  if (flags & ILCF_SWAP)
    std::swap(l->images[size_t(iDst)], l->images[size_t(iSrc)]);
  else
    l->images[size_t(iDst)] = l->images[size_t(iSrc)];
  return TRUE;
}

BOOL ImageList_GetImagePixels(HIMAGELIST list, int i, uint32_t* pixels) {
  _IMAGELIST* l = Valid(list);
  if (!l || !pixels || i < 0 || i >= int(l->images.size())) return FALSE;
  std::copy(l->images[size_t(i)].begin(), l->images[size_t(i)].end(), pixels);
  return TRUE;
}

int ImageList_InsertPixels(HIMAGELIST list, int i, const uint32_t* pixels) {
  _IMAGELIST* l = Valid(list);
  const int n = l ? int(l->images.size()) : 0;
  if (!l || !pixels || i < -1 || i > n) return -1;
  if (i == -1) i = n;
  l->images.insert(l->images.begin() + i, std::vector<uint32_t>(pixels, pixels + size_t(l->cx) * size_t(l->cy)));
  for (int& o : l->overlays)
    if (o >= i) ++o;
  return i;
}

BOOL ImageList_ReplacePixels(HIMAGELIST list, int i, const uint32_t* pixels) {
  _IMAGELIST* l = Valid(list);
  if (!l || !pixels || i < 0 || i >= int(l->images.size())) return FALSE;
  l->images[size_t(i)].assign(pixels, pixels + size_t(l->cx) * size_t(l->cy));
  return TRUE;
}

int ImageList_GetOverlayImage(HIMAGELIST list, int overlay) {
  _IMAGELIST* l = Valid(list);
  if (!l || overlay < 1 || overlay > 15) return -1;
  int o = l->overlays[size_t(overlay - 1)];
  return o < int(l->images.size()) ? o : -1;
}
