// Logical palettes.

#include "platform/gdi/Palettes.h"

#include "platform/gdi/Internal.h"

using namespace bx_gdi;

namespace {

PaletteObj* GetPal(HPALETTE h) { return LookupAs<PaletteObj>(h, OBJ_PAL); }

}  // namespace

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  if (!palette || palette->palNumEntries == 0 || palette->palNumEntries > 256) return nullptr;
  auto p = std::make_unique<PaletteObj>();
  p->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
  return static_cast<HPALETTE>(AddObject(std::move(p)));
}

HPALETTE CreateHalftonePalette(HDC dc) {
  LOGPALETTE lp;
  lp.palNumEntries = 256;
  int i = 0;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) lp.palPalEntry[i++] = {BYTE(r * 51), BYTE(g * 51), BYTE(b * 51), 0};
  for (int k = 0; i < 256; ++i, ++k) {
    BYTE v = BYTE(k * 255 / 39);
    lp.palPalEntry[i] = {v, v, v, 0};
  }
  return CreatePalette(&lp);
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) {
  DCObj* d = GetDC(dc);
  if (!d || !GetPal(palette)) return nullptr;
  HPALETTE prev = d->palette ? d->palette : static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  d->palette = palette;
  return prev;
}

UINT RealizePalette(HDC dc) {
  return 0;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
  PaletteObj* p = GetPal(palette);
  if (!p) return 0;
  if (!entries) return UINT(p->entries.size());
  UINT n = 0;
  for (UINT i = start; i < p->entries.size() && n < count; ++i, ++n) entries[n] = p->entries[i];
  return n;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
  PaletteObj* p = GetPal(palette);
  if (!p || !entries || p->stock) return 0;
  UINT n = 0;
  for (UINT i = start; i < p->entries.size() && n < count; ++i, ++n) p->entries[i] = entries[n];
  return n;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF colour) {
  PaletteObj* p = GetPal(palette);
  if (!p || p->entries.empty()) return CLR_INVALID;
  int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
  UINT best = 0;
  int bestD = 1 << 30;
  for (UINT i = 0; i < p->entries.size(); ++i) {
    int dr = r - p->entries[i].peRed, dg = g - p->entries[i].peGreen, db = b - p->entries[i].peBlue;
    int dist = dr * dr + dg * dg + db * db;
    if (dist < bestD) {
      bestD = dist;
      best = i;
    }
  }
  return best;
}
