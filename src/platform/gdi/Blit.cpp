// Block transfers: BitBlt, StretchBlt, PatBlt, MaskBlt, TransparentBlt, AlphaBlend and the DIB
// transfers, all through the generic ROP3 engine.

#include "platform/gdi/Blit.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/DC.h"
#include "platform/gdi/Internal.h"
#include "platform/gdi/Surface.h"

using namespace bx_gdi;

namespace {

enum class Conv { None, MonoToColour, ColourToMono };

struct Source {
  Surface* s = nullptr;
  int ox = 0, oy = 0;  // logical -> surface
  Conv conv = Conv::None;
  uint32_t fg = 0, bg = 0xFFFFFF;  // mono to colour: 0 bits, 1 bits
  uint32_t bk = 0xFFFFFF;          // colour to mono: the source's background colour
};

bool IsMonoDDB(DCObj* d) {
  if (d->external) return false;
  BitmapObj* b = GetBitmap(d->s.bitmap);
  return b && !b->dib && b->surface->BitsPerPixel() == 1;
}

Source MakeSource(DCObj* dest, const Target& t, DCObj* src) {
  Source s;
  Target st = MakeTarget(src);
  s.s = st.surface;
  s.ox = st.ox;
  s.oy = st.oy;
  if (!s.s) return s;
  bool srcMono = s.s->BitsPerPixel() == 1;
  bool destMono = t.surface->BitsPerPixel() == 1;
  if (srcMono && !destMono && IsMonoDDB(src)) {
    s.conv = Conv::MonoToColour;
    s.fg = QuantizeFor(*t.surface, ToPixel(dest->s.textColor));
    s.bg = QuantizeFor(*t.surface, ToPixel(dest->s.bkColor));
  } else if (!srcMono && destMono) {
    s.conv = Conv::ColourToMono;
    s.bk = ToPixel(src->s.bkColor);
  }
  return s;
}

// Reads source pixels [x0, x1) of row y, converted for the destination.
void ReadSource(const Source& s, int y, int x0, int x1, uint32_t* out) {
  s.s->ReadRow(y, x0, x1, out);
  int n = x1 - x0;
  if (s.conv == Conv::MonoToColour) {
    for (int i = 0; i < n; ++i) out[i] = (out[i] & 0xFFFFFF) ? s.bg : s.fg;
  } else if (s.conv == Conv::ColourToMono) {
    for (int i = 0; i < n; ++i) out[i] = (out[i] & 0xFFFFFF) == s.bk ? 0xFFFFFF : 0;
  }
}

// One axis of a transfer: destination pixels d0 .. d0+dn-1 (left to right) take source pixels
// s0 .. s0+sn-1, mirrored when the signs of the two sizes differ.
struct Axis {
  int d0 = 0, dn = 0, s0 = 0, sn = 0;
  bool mirror = false;
  int Src(int i) const {
    int j = int((int64_t(2 * i + 1) * sn) / (2 * int64_t(dn)));
    return s0 + (mirror ? sn - 1 - j : j);
  }
  // Source range [a, b) a destination pixel covers when shrinking.
  void Range(int i, int& a, int& b) const {
    int j0 = int(int64_t(i) * sn / dn), j1 = int(int64_t(i + 1) * sn / dn);
    if (j1 <= j0) j1 = j0 + 1;
    if (mirror) {
      int t0 = sn - j1, t1 = sn - j0;
      j0 = t0;
      j1 = t1;
    }
    a = s0 + j0;
    b = s0 + j1;
  }
};

Axis MakeAxis(int d, int dw, int s, int sw) {
  Axis a;
  a.dn = dw < 0 ? -dw : dw;
  a.sn = sw < 0 ? -sw : sw;
  // A negative size runs from the given coordinate leftwards: pixels d+dw+1 .. d.
  a.d0 = dw < 0 ? d + dw + 1 : d;
  a.s0 = sw < 0 ? s + sw + 1 : s;
  a.mirror = (dw < 0) != (sw < 0);
  return a;
}

enum class Kind { Rop, Mask, Transparent, Alpha };

struct Job {
  Kind kind = Kind::Rop;
  uint8_t rop = 0xCC, ropBack = 0xCC;
  Surface* mask = nullptr;
  int maskX = 0, maskY = 0;  // mask pixel of the first destination pixel
  uint32_t transparent = 0;
  BLENDFUNCTION blend;
  int stretchMode = COLORONCOLOR;
};

thread_local std::vector<uint32_t> tSrcRow, tGather, tTmp, tMaskRow, tAcc;

uint32_t Combine(uint32_t a, uint32_t b, int mode) {
  return mode == WHITEONBLACK ? (a | b) : (a & b);
}

// Gathers the converted source pixels for destination columns [l, r) of a row.
void GatherRow(const Source& src, const Axis& h, const Axis& v, int destRow, int l, int r, int mode, uint32_t* out) {
  int n = r - l;
  bool shrinkH = h.sn > h.dn, shrinkV = v.sn > v.dn;
  bool combine = (shrinkH || shrinkV) && mode != COLORONCOLOR;
  if (!combine) {
    int sy = v.Src(destRow - v.d0);
    // Contiguous source span of these columns.
    int a = h.Src(l - h.d0), b = h.Src(r - 1 - h.d0);
    int lo = std::min(a, b), hi = std::max(a, b) + 1;
    if (tSrcRow.size() < size_t(hi - lo)) tSrcRow.resize(size_t(hi - lo));
    ReadSource(src, sy, lo, hi, tSrcRow.data());
    if (!h.mirror && h.sn == h.dn) {
      std::memcpy(out, tSrcRow.data(), size_t(n) * 4);
      return;
    }
    for (int i = 0; i < n; ++i) out[i] = tSrcRow[size_t(h.Src(l + i - h.d0) - lo)];
    return;
  }
  int ya, yb;
  if (shrinkV)
    v.Range(destRow - v.d0, ya, yb);
  else {
    ya = v.Src(destRow - v.d0);
    yb = ya + 1;
  }
  int xa0, xb0, xa1, xb1;
  if (shrinkH) {
    h.Range(l - h.d0, xa0, xb0);
    h.Range(r - 1 - h.d0, xa1, xb1);
  } else {
    xa0 = h.Src(l - h.d0);
    xb0 = xa0 + 1;
    xa1 = h.Src(r - 1 - h.d0);
    xb1 = xa1 + 1;
  }
  // The covered ranges may reach past the source's edges (the centre sample never does).
  int sw = src.s->Width(), shh = src.s->Height();
  ya = std::clamp(ya, 0, shh - 1);
  yb = std::clamp(yb, ya + 1, shh);
  int lo = std::clamp(std::min(xa0, xa1), 0, sw - 1), hi = std::clamp(std::max(xb0, xb1), lo + 1, sw);
  size_t w = size_t(hi - lo);
  if (tSrcRow.size() < w) tSrcRow.resize(w);
  if (tAcc.size() < w) tAcc.resize(w);
  std::vector<uint64_t> sum;
  if (mode == HALFTONE) sum.assign(w * 3, 0);
  for (int y = ya; y < yb; ++y) {
    ReadSource(src, y, lo, hi, tSrcRow.data());
    for (size_t k = 0; k < w; ++k) {
      uint32_t px = tSrcRow[k];
      if (mode == HALFTONE) {
        sum[k * 3] += (px >> 16) & 0xFF;
        sum[k * 3 + 1] += (px >> 8) & 0xFF;
        sum[k * 3 + 2] += px & 0xFF;
      } else {
        tAcc[k] = y == ya ? px : Combine(tAcc[k], px, mode);
      }
    }
  }
  for (int i = 0; i < n; ++i) {
    int a, b;
    if (shrinkH)
      h.Range(l + i - h.d0, a, b);
    else {
      a = h.Src(l + i - h.d0);
      b = a + 1;
    }
    a = std::clamp(a, lo, hi - 1);
    b = std::clamp(b, a + 1, hi);
    if (mode == HALFTONE) {
      uint64_t r8 = 0, g8 = 0, b8 = 0, cnt = uint64_t(b - a) * uint64_t(yb - ya);
      for (int x = a; x < b; ++x) {
        r8 += sum[size_t(x - lo) * 3];
        g8 += sum[size_t(x - lo) * 3 + 1];
        b8 += sum[size_t(x - lo) * 3 + 2];
      }
      out[i] = uint32_t((r8 + cnt / 2) / cnt) << 16 | uint32_t((g8 + cnt / 2) / cnt) << 8 | uint32_t((b8 + cnt / 2) / cnt);
    } else {
      uint32_t acc = tAcc[size_t(a - lo)];
      for (int x = a + 1; x < b; ++x) acc = Combine(acc, tAcc[size_t(x - lo)], mode);
      out[i] = acc;
    }
  }
}

// Two 8-bit channels in 16-bit lanes, each divided by 255 with rounding (exact for lanes up to
// 255 * 255).
inline uint32_t Div255Lanes(uint32_t x) {
  uint32_t t = x + 0x00800080u;
  return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Every channel of px times a / 255.
inline uint32_t Scale(uint32_t px, uint32_t a) {
  return Div255Lanes((px & 0x00FF00FFu) * a) | (Div255Lanes(((px >> 8) & 0x00FF00FFu) * a) << 8);
}

// Lane-wise add with saturation at 255.
inline uint32_t AddSat(uint32_t a, uint32_t b) {
  uint32_t rb = (a & 0x00FF00FFu) + (b & 0x00FF00FFu);
  uint32_t ag = ((a >> 8) & 0x00FF00FFu) + ((b >> 8) & 0x00FF00FFu);
  uint32_t m1 = rb & 0x01000100u, m2 = ag & 0x01000100u;
  rb = (rb | (m1 - (m1 >> 8))) & 0x00FF00FFu;
  ag = (ag | (m2 - (m2 >> 8))) & 0x00FF00FFu;
  return rb | (ag << 8);
}

void BlendRow(uint32_t* dst, const uint32_t* src, int n, const BLENDFUNCTION& bf) {
  uint32_t sca = bf.SourceConstantAlpha;
  if (bf.AlphaFormat & AC_SRC_ALPHA) {
    // Premultiplied source scaled by the constant alpha, then "over" the destination.
    for (int i = 0; i < n; ++i) {
      uint32_t sc = sca == 255 ? src[i] : Scale(src[i], sca);
      uint32_t sa = sc >> 24;
      dst[i] = sa == 255 ? sc : AddSat(sc, Scale(dst[i], 255 - sa));
    }
    return;
  }
  if (sca == 255) {
    std::memcpy(dst, src, size_t(n) * 4);
    return;
  }
  if (sca == 0) return;
  for (int i = 0; i < n; ++i) dst[i] = AddSat(Scale(src[i], sca), Scale(dst[i], 255 - sca));
}

// Runs a transfer of the source (logical coordinates of both DCs) onto the destination.
bool Transfer(HDC dest, int x, int y, int w, int h, HDC srcDC, int xs, int ys, int sw, int sh, const Job& job,
              bool allowMirror) {
  DCObj* d = GetDC(dest);
  DCObj* sd = GetDC(srcDC);
  if (!d || !sd) return false;
  x = LC(x), y = LC(y), w = LC(w), h = LC(h), xs = LC(xs), ys = LC(ys), sw = LC(sw), sh = LC(sh);
  if (w == 0 || h == 0 || sw == 0 || sh == 0) return true;
  if (!allowMirror && (w < 0 || h < 0 || sw < 0 || sh < 0)) return false;
  Target t = MakeTarget(d);
  if (!t.Ok()) return false;
  Source src = MakeSource(d, t, sd);
  if (!src.s) return false;
  // Blending works on colours: a monochrome destination takes the blended colour's nearest
  // entry, not a source first reduced to black and white (which would lose its alpha).
  if (job.kind == Kind::Alpha && src.conv == Conv::ColourToMono) src.conv = Conv::None;
  Axis ha = MakeAxis(x + t.ox, w, xs + src.ox, sw);
  Axis va = MakeAxis(y + t.oy, h, ys + src.oy, sh);
  if (job.kind == Kind::Alpha) {
    // The source rectangle must lie inside the source surface.
    if (ha.s0 < 0 || va.s0 < 0 || ha.s0 + ha.sn > src.s->Width() || va.s0 + va.sn > src.s->Height()) return false;
  }
  // A transfer within one surface reads from a copy of the source rectangle, so overlapping
  // areas (scrolling) move as a whole.
  std::unique_ptr<Surface> copy;
  if (src.s == t.surface) {
    int l = std::max(0, ha.s0), tp = std::max(0, va.s0);
    int r = std::min(src.s->Width(), ha.s0 + ha.sn), b = std::min(src.s->Height(), va.s0 + va.sn);
    if (l >= r || tp >= b) return true;
    copy = std::make_unique<Surface>(r - l, b - tp, src.s->BitsPerPixel());
    copy->ColorTable() = src.s->ColorTable();
    std::vector<uint32_t> row(size_t(r - l));
    for (int yy = tp; yy < b; ++yy) {
      src.s->ReadRow(yy, l, r, row.data());
      copy->WriteRow(yy - tp, 0, r - l, row.data());
    }
    src.s = copy.get();
    ha.s0 -= l;
    va.s0 -= tp;
  }
  // Destination pixels whose source pixels exist.
  auto validRange = [](const Axis& a, int limit, int& lo, int& hi) {
    // The source index is monotonic in the destination index: find the run of destination
    // pixels whose source lies in [0, limit) by bisection.
    auto ok = [&](int i) {
      int s = a.Src(i);
      return s >= 0 && s < limit;
    };
    auto below = [&](int i) {  // before the run, seen from the start of the axis
      int s = a.Src(i);
      return a.mirror ? s >= limit : s < 0;
    };
    int l = 0, h = a.dn;
    while (l < h) {
      int m = l + (h - l) / 2;
      if (below(m)) l = m + 1; else h = m;
    }
    int first = l;
    l = first;
    h = a.dn;
    while (l < h) {
      int m = l + (h - l) / 2;
      if (ok(m)) l = m + 1; else h = m;
    }
    lo = a.d0 + first;
    hi = a.d0 + l;
  };
  int xl, xr, yt, yb;
  validRange(ha, src.s->Width(), xl, xr);
  validRange(va, src.s->Height(), yt, yb);
  if (xl >= xr || yt >= yb) return true;
  // When shrinking with a combining mode the covered source range must be inside as well.
  Paint pat;
  uint8_t rops[2] = {job.rop, job.ropBack};
  if (RopUsesPattern(job.rop) || (job.kind == Kind::Mask && RopUsesPattern(job.ropBack))) pat = ResolveBrush(d, d->s.brush, t);
  Rgn area = t.clip;
  area.IntersectRect({xl, yt, xr, yb});
  int nb = 0;
  const pixman_box32_t* boxes = area.Boxes(&nb);
  Surface& ds = *t.surface;
  int mode = job.kind == Kind::Rop || job.kind == Kind::Mask ? job.stretchMode : COLORONCOLOR;
  for (int bi = 0; bi < nb; ++bi) {
    const auto& b = boxes[bi];
    int n = b.x2 - b.x1;
    if (tGather.size() < size_t(n)) tGather.resize(size_t(n));
    if (tTmp.size() < size_t(n)) tTmp.resize(size_t(n));
    // Unscaled 32-bit sources without conversion are read in place.
    bool direct = src.conv == Conv::None && src.s->BitsPerPixel() == 32 && ha.sn == ha.dn && !ha.mirror &&
                  va.sn == va.dn && !va.mirror && src.s != t.surface;
    for (int yy = b.y1; yy < b.y2; ++yy) {
      const uint32_t* srcRow = tGather.data();
      if (direct)
        srcRow = reinterpret_cast<const uint32_t*>(src.s->ScanLine(va.Src(yy - va.d0))) + ha.Src(b.x1 - ha.d0);
      else
        GatherRow(src, ha, va, yy, b.x1, b.x2, mode, tGather.data());
      uint32_t* dst;
      std::vector<uint32_t> rowBuf;
      if (ds.BitsPerPixel() == 32) {
        dst = reinterpret_cast<uint32_t*>(ds.ScanLine(yy)) + b.x1;
      } else {
        rowBuf.resize(size_t(n));
        ds.ReadRow(yy, b.x1, b.x2, rowBuf.data());
        dst = rowBuf.data();
      }
      switch (job.kind) {
        case Kind::Rop:
          RopRow(job.rop, dst, srcRow, pat, b.x1, yy, n);
          break;
        case Kind::Mask: {
          if (tMaskRow.size() < size_t(n)) tMaskRow.resize(size_t(n));
          int my = job.maskY + (yy - va.d0);
          int mx0 = job.maskX + (b.x1 - ha.d0);
          for (int i = 0; i < n; ++i) {
            int mx = mx0 + i;
            bool on = my >= 0 && my < job.mask->Height() && mx >= 0 && mx < job.mask->Width() &&
                      (job.mask->GetPixel32(mx, my) & 0xFFFFFF) != 0;
            tMaskRow[size_t(i)] = on;
          }
          std::memcpy(tTmp.data(), dst, size_t(n) * 4);
          RopRow(rops[0], tTmp.data(), srcRow, pat, b.x1, yy, n);  // where the mask is 1
          RopRow(rops[1], dst, srcRow, pat, b.x1, yy, n);          // where it is 0
          for (int i = 0; i < n; ++i)
            if (tMaskRow[size_t(i)]) dst[i] = tTmp[size_t(i)];
          break;
        }
        case Kind::Transparent:
          for (int i = 0; i < n; ++i)
            if ((srcRow[i] & 0xFFFFFF) != job.transparent) dst[i] = srcRow[i];
          break;
        case Kind::Alpha:
          BlendRow(dst, srcRow, n, job.blend);
          break;
      }
      if (ds.BitsPerPixel() != 32) ds.WriteRow(yy, b.x1, b.x2, rowBuf.data());
    }
  }
  return true;
}

}  // namespace

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  DCObj* d = GetDC(dc);
  if (!d) return FALSE;
  uint8_t r = uint8_t(rop >> 16);
  if (RopUsesSource(r)) return FALSE;
  Target t = MakeTarget(d);
  if (!t.Ok()) return FALSE;
  Paint p;
  if (RopUsesPattern(r)) p = ResolveBrush(d, d->s.brush, t);
  RECT rc = LCRect(x, y, LC(x) + LC(width), LC(y) + LC(height));
  int l = rc.left, rr = rc.right, tp = rc.top, b = rc.bottom;
  FillBox(t, {l + t.ox, tp + t.oy, rr + t.ox, b + t.oy}, p, r);
  return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
  uint8_t r = uint8_t(rop >> 16);
  if (!RopUsesSource(r)) return PatBlt(dest, x, y, width, height, rop);
  Job job;
  job.rop = r;
  return Transfer(dest, x, y, width, height, src, xSrc, ySrc, width, height, job, false) ? TRUE : FALSE;
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop) {
  uint8_t r = uint8_t(rop >> 16);
  if (!RopUsesSource(r)) return PatBlt(dest, x, y, width, height, rop);
  DCObj* d = GetDC(dest);
  if (!d) return FALSE;
  Job job;
  job.rop = r;
  job.stretchMode = d->s.stretchMode;
  return Transfer(dest, x, y, width, height, src, xSrc, ySrc, srcWidth, srcHeight, job, true) ? TRUE : FALSE;
}

BOOL MaskBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, HBITMAP mask, int xMask,
             int yMask, DWORD rop4) {
  uint8_t fore = uint8_t(rop4 >> 16), back = uint8_t(rop4 >> 24);
  if (!mask) return BitBlt(dest, x, y, width, height, src, xSrc, ySrc, DWORD(fore) << 16);
  BitmapObj* m = GetBitmap(mask);
  if (!m || m->surface->BitsPerPixel() != 1) return FALSE;
  Job job;
  job.kind = Kind::Mask;
  job.rop = fore;
  job.ropBack = back;
  job.mask = m->surface.get();
  job.maskX = xMask;
  job.maskY = yMask;
  HDC srcDC = src ? src : dest;  // pattern-only codes may come without a source
  return Transfer(dest, x, y, width, height, srcDC, xSrc, ySrc, width, height, job, false) ? TRUE : FALSE;
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, UINT transparent) {
  if (width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0) return FALSE;
  Job job;
  job.kind = Kind::Transparent;
  job.transparent = ToPixel(transparent);
  return Transfer(dest, x, y, width, height, src, xSrc, ySrc, srcWidth, srcHeight, job, false) ? TRUE : FALSE;
}

BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, BLENDFUNCTION blend) {
  if (width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0 || blend.BlendOp != AC_SRC_OVER) return FALSE;
  Job job;
  job.kind = Kind::Alpha;
  job.blend = blend;
  return Transfer(dest, x, y, width, height, src, xSrc, ySrc, srcWidth, srcHeight, job, false) ? TRUE : FALSE;
}

namespace {
// A temporary surface holding the DIB bits, wrapped in a DC.
struct DibSource {
  std::unique_ptr<Surface> surface;
  HDC dc = nullptr;
  ~DibSource() {
    if (dc) DeleteDC(dc);
  }
};

bool MakeDibSource(const void* bits, const BITMAPINFO* info, UINT usage, DibSource& out) {
  if (!bits || !info) return false;
  const auto& h = info->bmiHeader;
  int bpp = h.biBitCount;
  if (h.biSize < 40 || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)) return false;
  if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && bpp == 32)) return false;
  int64_t w = h.biWidth, hh = h.biHeight < 0 ? -int64_t(h.biHeight) : h.biHeight;
  if (!Surface::SizeAllowed(w, hh)) return false;
  try {
    int stride = Surface::StrideFor(int(w), bpp);
    out.surface = std::make_unique<Surface>(int(w), int(hh), bpp, const_cast<void*>(bits), stride, h.biHeight > 0);
  } catch (const std::exception&) {
    return false;
  }
  if (bpp <= 8) {
    size_t n = size_t(1) << bpp;
    if (h.biClrUsed && h.biClrUsed < n) n = h.biClrUsed;
    if (usage == DIB_RGB_COLORS) out.surface->ColorTable().assign(info->bmiColors, info->bmiColors + n);
  }
  out.dc = CreateSurfaceDC(out.surface.get());
  return out.dc != nullptr;
}
}  // namespace

int StretchDIBits(HDC dc, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  DibSource s;
  if (!GetDC(dc) || !MakeDibSource(bits, info, usage, s)) return 0;
  // Source coordinates of DIBs count rows from the bottom for bottom-up bits.
  int hh = s.surface->Height();
  int sy = s.surface->BottomUp() ? hh - ySrc - srcHeight : ySrc;
  if (!StretchBlt(dc, x, y, width, height, s.dc, xSrc, sy, srcWidth, srcHeight, rop)) return 0;
  return srcHeight < 0 ? -srcHeight : srcHeight;
}

int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan, UINT lines,
                      const void* bits, const BITMAPINFO* info, UINT usage) {
  if (!info) return 0;
  BITMAPINFO part = *info;
  int fullH = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
  if (startScan >= UINT(fullH)) return 0;
  if (lines > UINT(fullH) - startScan) lines = UINT(fullH) - startScan;
  // The bits hold scan lines startScan .. startScan+lines-1 (from the bottom for bottom-up DIBs).
  part.bmiHeader.biHeight = info->bmiHeader.biHeight < 0 ? -int(lines) : int(lines);
  DibSource s;
  if (!GetDC(dc) || !MakeDibSource(bits, &part, usage, s)) return 0;
  int srcTopInFull = info->bmiHeader.biHeight < 0 ? ySrc : fullH - ySrc - int(height);
  int partTopInFull = info->bmiHeader.biHeight < 0 ? int(startScan) : fullH - int(startScan) - int(lines);
  int sy = srcTopInFull - partTopInFull;
  if (!BitBlt(dc, x, y, int(width), int(height), s.dc, xSrc, sy, SRCCOPY)) return 0;
  return int(lines);
}
