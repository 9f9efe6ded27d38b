// The raster core: raster operations computed from their codes, brushes resolved into pixels,
// and the clipped span and rectangle fills that every primitive ends in.

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "platform/gdi/Internal.h"

namespace bx_gdi {

namespace {

// The boolean function of the code, bit by bit: bit (p*4 + s*2 + d) of the code is the result
// for those input bits. Common codes have their short form; any other code is the sum of its
// minterms, which the compiler reduces per instantiation.
template <unsigned R>
inline uint32_t RopFn(uint32_t p, uint32_t s, uint32_t d) {
  if constexpr (R == 0x00) return 0;
  else if constexpr (R == 0xFF) return 0xFFFFFFFFu;
  else if constexpr (R == 0xCC) return s;
  else if constexpr (R == 0xF0) return p;
  else if constexpr (R == 0xAA) return d;
  else if constexpr (R == 0x55) return ~d;
  else if constexpr (R == 0x33) return ~s;
  else if constexpr (R == 0x0F) return ~p;
  else if constexpr (R == 0x5A) return p ^ d;
  else if constexpr (R == 0x66) return s ^ d;
  else if constexpr (R == 0x88) return s & d;
  else if constexpr (R == 0xEE) return s | d;
  else if constexpr (R == 0xC0) return p & s;
  else if constexpr (R == 0xBB) return ~s | d;
  else if constexpr (R == 0x44) return s & ~d;
  else if constexpr (R == 0x11) return ~(s | d);
  else if constexpr (R == 0xFB) return p | ~s | d;
  else if constexpr (R == 0xA0) return p & d;
  else if constexpr (R == 0xFA) return p | d;
  else if constexpr (R == 0xB8) return p ^ (s & (d ^ p));
  else if constexpr (R == 0xE2) return d ^ (s & (p ^ d));
  else if constexpr (R == 0x22) return ~s & d;
  else {
    uint32_t r = 0;
    if constexpr (R & 0x01) r |= ~p & ~s & ~d;
    if constexpr (R & 0x02) r |= ~p & ~s & d;
    if constexpr (R & 0x04) r |= ~p & s & ~d;
    if constexpr (R & 0x08) r |= ~p & s & d;
    if constexpr (R & 0x10) r |= p & ~s & ~d;
    if constexpr (R & 0x20) r |= p & ~s & d;
    if constexpr (R & 0x40) r |= p & s & ~d;
    if constexpr (R & 0x80) r |= p & s & d;
    return r;
  }
}

using RowFn = void (*)(uint32_t* d, const uint32_t* s, const uint32_t* p, uint32_t pc, int n);

template <unsigned R>
void RopRowConst(uint32_t* d, const uint32_t* s, const uint32_t*, uint32_t pc, int n) {
  if (s) {
    for (int i = 0; i < n; ++i) d[i] = RopFn<R>(pc, s[i], d[i]);
  } else {
    for (int i = 0; i < n; ++i) d[i] = RopFn<R>(pc, 0, d[i]);
  }
}

template <unsigned R>
void RopRowPat(uint32_t* d, const uint32_t* s, const uint32_t* p, uint32_t, int n) {
  if (s) {
    for (int i = 0; i < n; ++i) d[i] = RopFn<R>(p[i], s[i], d[i]);
  } else {
    for (int i = 0; i < n; ++i) d[i] = RopFn<R>(p[i], 0, d[i]);
  }
}

template <size_t... I>
constexpr std::array<RowFn, 256> MakeConstTable(std::index_sequence<I...>) {
  return {&RopRowConst<unsigned(I)>...};
}
template <size_t... I>
constexpr std::array<RowFn, 256> MakePatTable(std::index_sequence<I...>) {
  return {&RopRowPat<unsigned(I)>...};
}

const std::array<RowFn, 256> kConstRows = MakeConstTable(std::make_index_sequence<256>{});
const std::array<RowFn, 256> kPatRows = MakePatTable(std::make_index_sequence<256>{});

inline int Mod(int a, int m) {
  int r = a % m;
  return r < 0 ? r + m : r;
}

const uint8_t kHatch[6][8] = {
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00},  // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // forward diagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // backward diagonal
    {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08},  // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // diagonal cross
};

thread_local std::vector<uint32_t> tPat, tRow, tKeep;

}  // namespace

bool RopUsesSource(uint8_t r) { return ((r >> 2) & 0x33) != (r & 0x33); }
bool RopUsesPattern(uint8_t r) { return ((r >> 4) & 0x0F) != (r & 0x0F); }
bool RopUsesDest(uint8_t r) { return ((r >> 1) & 0x55) != (r & 0x55); }

uint8_t Rop2ToRop3(int rop2) {
  if (rop2 < 1 || rop2 > 16) rop2 = R2_COPYPEN;
  unsigned n = unsigned(rop2 - 1);  // bit (p*2 + d)
  uint8_t r = 0;
  for (unsigned p = 0; p < 2; ++p)
    for (unsigned s = 0; s < 2; ++s)
      for (unsigned d = 0; d < 2; ++d)
        if (n & (1u << (p * 2 + d))) r |= uint8_t(1u << (p * 4 + s * 2 + d));
  return r;
}

Paint SolidPaint(uint32_t colour) {
  Paint p;
  p.null = false;
  p.solid = true;
  p.colour = colour;
  return p;
}

Paint ResolveBrush(DCObj* dc, HBRUSH brush, const Target& t) {
  Paint p;
  BrushObj* b = GetBrush(brush);
  if (!b || b->style == BS_NULL || !t.surface) return p;
  const Surface& s = *t.surface;
  p.null = false;
  if (b->style == BS_SOLID) {
    COLORREF c = b->isDCBrush ? dc->s.dcBrushColor : b->colour;
    p.colour = QuantizeFor(s, ToPixel(c));
    return p;
  }
  p.solid = false;
  p.orgX = dc->s.brushOrg.x + t.dx;
  p.orgY = dc->s.brushOrg.y + t.dy;
  if (b->style == BS_HATCHED) {
    p.w = p.h = 8;
    p.pix.resize(64);
    uint32_t fg = QuantizeFor(s, ToPixel(b->colour));
    uint32_t bg = QuantizeFor(s, ToPixel(dc->s.bkColor));
    bool transparent = dc->s.bkMode == TRANSPARENT;
    if (transparent) {
      p.skip.resize(64);
      p.hasSkip = true;
    }
    const uint8_t* rows = kHatch[b->hatch];
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        bool on = (rows[y] >> (7 - x)) & 1;
        p.pix[size_t(y * 8 + x)] = on ? fg : bg;
        if (transparent) p.skip[size_t(y * 8 + x)] = on ? 0 : 1;
      }
    return p;
  }
  p.w = b->patW;
  p.h = b->patH;
  if (p.w <= 0 || p.h <= 0) {
    p.null = true;
    return p;
  }
  p.pix.resize(size_t(p.w * p.h));
  if (b->patMono) {
    uint32_t fg = QuantizeFor(s, ToPixel(dc->s.textColor));
    uint32_t bg = QuantizeFor(s, ToPixel(dc->s.bkColor));
    for (size_t i = 0; i < p.pix.size(); ++i) p.pix[i] = b->monoBits[i] ? bg : fg;
  } else {
    for (size_t i = 0; i < p.pix.size(); ++i) p.pix[i] = QuantizeFor(s, b->pattern[i]);
  }
  return p;
}

void RopRow(uint8_t rop3, uint32_t* dst, const uint32_t* src, const Paint& p, int x, int y, int n) {
  if (n <= 0) return;
  if (p.solid || p.null) {
    if (rop3 == 0xF0 && !src) {
      std::fill_n(dst, n, p.colour);
      return;
    }
    if (rop3 == 0xCC && src) {
      std::memcpy(dst, src, size_t(n) * 4);
      return;
    }
    kConstRows[rop3](dst, src, nullptr, p.colour, n);
    return;
  }
  if (tPat.size() < size_t(n)) tPat.resize(size_t(n));
  const uint32_t* prow = p.pix.data() + size_t(Mod(y - p.orgY, p.h) * p.w);
  int px = Mod(x - p.orgX, p.w);
  for (int i = 0; i < n; ++i) {
    tPat[size_t(i)] = prow[px];
    if (++px == p.w) px = 0;
  }
  if (!p.hasSkip) {
    kPatRows[rop3](dst, src, tPat.data(), 0, n);
    return;
  }
  if (tKeep.size() < size_t(n)) tKeep.resize(size_t(n));
  std::memcpy(tKeep.data(), dst, size_t(n) * 4);
  kPatRows[rop3](dst, src, tPat.data(), 0, n);
  const uint8_t* srow = p.skip.data() + size_t(Mod(y - p.orgY, p.h) * p.w);
  px = Mod(x - p.orgX, p.w);
  for (int i = 0; i < n; ++i) {
    if (srow[px]) dst[i] = tKeep[size_t(i)];
    if (++px == p.w) px = 0;
  }
}

Surface* DCSurface(DCObj* dc) {
  if (dc->external) return dc->external;
  BitmapObj* b = GetBitmap(dc->s.bitmap);
  return b ? b->surface.get() : nullptr;
}

Target MakeTarget(DCObj* dc) {
  Target t;
  t.surface = DCSurface(dc);
  if (!t.surface) return t;
  t.dx = dc->surfaceOrigin.x;
  t.dy = dc->surfaceOrigin.y;
  t.ox = t.dx + dc->s.viewportOrg.x - dc->s.windowOrg.x;
  t.oy = t.dy + dc->s.viewportOrg.y - dc->s.windowOrg.y;
  t.clip.SetRect({0, 0, t.surface->Width(), t.surface->Height()});
  if (dc->visible) {
    Rgn v = *dc->visible;
    v.Translate(t.dx, t.dy);
    t.clip.Intersect(v);
  }
  if (dc->s.clip) {
    Rgn c = *dc->s.clip;
    c.Translate(t.dx, t.dy);
    t.clip.Intersect(c);
  }
  return t;
}

namespace {

// Applies the ROP to one clipped row segment of the target.
inline void DoRow(Target& t, int y, int x0, int x1, const uint32_t* src, const Paint& p, uint8_t rop3) {
  Surface& s = *t.surface;
  int n = x1 - x0;
  if (s.BitsPerPixel() == 32) {
    RopRow(rop3, reinterpret_cast<uint32_t*>(s.ScanLine(y)) + x0, src, p, x0, y, n);
    return;
  }
  if (tRow.size() < size_t(n)) tRow.resize(size_t(n));
  s.ReadRow(y, x0, x1, tRow.data());
  RopRow(rop3, tRow.data(), src, p, x0, y, n);
  s.WriteRow(y, x0, x1, tRow.data());
}

}  // namespace

void FillBox(Target& t, const RECT& rc, const Paint& p, uint8_t rop3) {
  if (!t.surface || rc.right <= rc.left || rc.bottom <= rc.top) return;
  if (p.null && RopUsesPattern(rop3)) return;
  int n = 0;
  const pixman_box32_t* boxes = t.clip.Boxes(&n);
  for (int i = 0; i < n; ++i) {
    int l = std::max<int>(rc.left, boxes[i].x1), r = std::min<int>(rc.right, boxes[i].x2);
    int top = std::max<int>(rc.top, boxes[i].y1), b = std::min<int>(rc.bottom, boxes[i].y2);
    if (l >= r || top >= b) continue;
    for (int y = top; y < b; ++y) DoRow(t, y, l, r, nullptr, p, rop3);
  }
}

void FillRegion(Target& t, const Rgn& rgn, const Paint& p, uint8_t rop3) {
  if (!t.surface) return;
  if (p.null && RopUsesPattern(rop3)) return;
  Rgn r = rgn;
  r.Intersect(t.clip);
  int n = 0;
  const pixman_box32_t* boxes = r.Boxes(&n);
  for (int i = 0; i < n; ++i)
    for (int y = boxes[i].y1; y < boxes[i].y2; ++y) DoRow(t, y, boxes[i].x1, boxes[i].x2, nullptr, p, rop3);
}

void FillSpans(Target& t, const std::vector<Span>& spans, const Paint& p, uint8_t rop3) {
  if (!t.surface || spans.empty()) return;
  if (p.null && RopUsesPattern(rop3)) return;
  int n = 0;
  const pixman_box32_t* boxes = t.clip.Boxes(&n);
  if (n == 0) return;
  for (const Span& sp : spans) {
    if (sp.x1 <= sp.x0) continue;
    // Boxes are sorted by band: find the first box whose band reaches below the row.
    const pixman_box32_t* it =
        std::lower_bound(boxes, boxes + n, sp.y, [](const pixman_box32_t& b, int y) { return b.y2 <= y; });
    for (; it != boxes + n && it->y1 <= sp.y; ++it) {
      int l = std::max(sp.x0, it->x1), r = std::min(sp.x1, it->x2);
      if (l < r) DoRow(t, sp.y, l, r, nullptr, p, rop3);
    }
  }
}

}  // namespace bx_gdi
