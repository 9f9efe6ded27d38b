// Device contexts: creation, object selection, attributes, coordinates, clipping, save/restore
// and the drawing hooks of the text output.

#include "platform/gdi/DC.h"

#include <algorithm>
#include <cstdint>

#include "platform/gdi/Internal.h"
#include "platform/gdi/Regions.h"

using namespace bx_gdi;

RECT bx_gdi::DeviceBounds(DCObj* d) {
  Surface* s = DCSurface(d);
  if (!s) return {0, 0, 0, 0};
  return {-d->surfaceOrigin.x, -d->surfaceOrigin.y, s->Width() - d->surfaceOrigin.x,
          s->Height() - d->surfaceOrigin.y};
}

namespace {

void Ref(HGDIOBJ h, DCObj* dc) {
  GdiObject* o = Lookup(h);
  if (!o) return;
  ++o->selectCount;
  if (o->type == OBJ_BITMAP) static_cast<BitmapObj*>(o)->selectedIn = dc;
}

void Unref(HGDIOBJ h) {
  GdiObject* o = Lookup(h);
  if (!o) return;
  if (o->selectCount > 0) --o->selectCount;
  if (o->type == OBJ_BITMAP && o->selectCount == 0) static_cast<BitmapObj*>(o)->selectedIn = nullptr;
}

void RefState(const DCState& s, DCObj* dc) {
  Ref(s.pen, dc);
  Ref(s.brush, dc);
  Ref(s.font, dc);
  Ref(s.bitmap, dc);
}

void UnrefState(const DCState& s) {
  Unref(s.pen);
  Unref(s.brush);
  Unref(s.font);
  Unref(s.bitmap);
}

HDC NewDC(bool memDC, Surface* external, int ox, int oy) {
  EnsureStockObjects();
  auto d = std::make_unique<DCObj>();
  d->memDC = memDC;
  d->external = external;
  d->surfaceOrigin = {ox, oy};
  d->s.pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  d->s.brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  d->s.font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  d->s.bitmap = memDC ? DefaultMonoBitmap() : nullptr;
  DCObj* raw = d.get();
  HDC h = static_cast<HDC>(AddObject(std::move(d)));
  RefState(raw->s, raw);
  return h;
}

// Everything drawable, in device coordinates.
Rgn EffectiveDeviceClip(DCObj* d) {
  Rgn r(DeviceBounds(d));
  if (d->visible) r.Intersect(*d->visible);
  if (d->s.clip) r.Intersect(*d->s.clip);
  return r;
}

int ClipKind(DCObj* d) {
  return EffectiveDeviceClip(d).Kind();
}

}  // namespace

HDC CreateCompatibleDC(HDC dc) {
  if (dc && !GetDC(dc)) return nullptr;
  return NewDC(true, nullptr, 0, 0);
}

HDC CreateSurfaceDC(Surface* surface, int originX, int originY) {
  if (!surface) return nullptr;
  return NewDC(false, surface, LC(originX), LC(originY));
}

BOOL DeleteDC(HDC dc) {
  DCObj* d = GetDC(dc);
  if (!d) return FALSE;
  UnrefState(d->s);
  for (const auto& s : d->saved) UnrefState(s);
  RemoveObject(dc);
  return TRUE;
}

BOOL DC_SetSurfaceOrigin(HDC dc, int originX, int originY) {
  DCObj* d = GetDC(dc);
  if (!d) return FALSE;
  d->surfaceOrigin = {LC(originX), LC(originY)};
  return TRUE;
}

BOOL DC_SetSurface(HDC dc, Surface* surface) {
  DCObj* d = GetDC(dc);
  if (!d || !d->external || !surface) return FALSE;
  d->external = surface;
  return TRUE;
}

BOOL DC_SetVisibleRegion(HDC dc, HRGN region) {
  DCObj* d = GetDC(dc);
  if (!d) return FALSE;
  if (!region) {
    d->visible.reset();
    return TRUE;
  }
  RegionObj* r = GetRegion(region);
  if (!r) return FALSE;
  d->visible = r->rgn;
  return TRUE;
}

Surface* DC_GetSurface(HDC dc) {
  DCObj* d = GetDC(dc);
  return d ? DCSurface(d) : nullptr;
}

POINT DC_GetSurfaceOrigin(HDC dc) {
  DCObj* d = GetDC(dc);
  return d ? d->surfaceOrigin : POINT{};
}

BOOL GetDCOrgEx(HDC dc, POINT* origin) {
  DCObj* d = GetDC(dc);
  if (!d || !origin) return FALSE;
  *origin = d->surfaceOrigin;
  return TRUE;
}

int SaveDC(HDC dc) {
  DCObj* d = GetDC(dc);
  if (!d) return 0;
  d->saved.push_back(d->s);
  RefState(d->s, d);
  return int(d->saved.size());
}

BOOL RestoreDC(HDC dc, int saved) {
  DCObj* d = GetDC(dc);
  if (!d) return FALSE;
  // Negative: relative to the current depth (-1 the last save); positive: an absolute level.
  // Anything outside the saved states fails and leaves the DC as it is.
  const int64_t depth = int64_t(d->saved.size());
  const int64_t level = saved < 0 ? depth + 1 + int64_t(saved) : int64_t(saved);
  if (level < 1 || level > depth) return FALSE;
  UnrefState(d->s);
  d->s = d->saved[size_t(level - 1)];
  for (size_t i = size_t(level); i < d->saved.size(); ++i) UnrefState(d->saved[i]);
  d->saved.resize(size_t(level - 1));
  // The restored state's references move from the saved entry to the current state; make sure
  // the selected bitmap knows its DC again.
  if (BitmapObj* b = GetBitmap(d->s.bitmap)) b->selectedIn = d;
  return TRUE;
}

int GetDeviceCaps(HDC dc, int index) {
  DCObj* d = GetDC(dc);
  if (!d) return 0;
  Surface* s = DCSurface(d);
  int w = s ? s->Width() : 0, h = s ? s->Height() : 0;
  switch (index) {
    case HORZRES: return w;
    case VERTRES: return h;
    case HORZSIZE: return w * 254 / 960;
    case VERTSIZE: return h * 254 / 960;
    // A memory DC reports the display's depth (32 bits), whatever bitmap it holds, as the
    // classic platform does; a DC on a surface reports the surface's.
    case BITSPIXEL: return s && !d->memDC ? s->BitsPerPixel() : 32;
    case PLANES: return 1;
    case NUMCOLORS: return s && !d->memDC && s->BitsPerPixel() <= 8 ? 1 << s->BitsPerPixel() : -1;
    case RASTERCAPS: return RC_BITBLT | RC_DI_BITMAP | RC_STRETCHBLT;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE: return 0;
    case COLORRES: return 24;
    default: return 0;
  }
}

// ---- Object selection ---------------------------------------------------------------------------

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DCObj* d = GetDC(dc);
  GdiObject* o = Lookup(object);
  if (!d || !o) return nullptr;
  HGDIOBJ* slot = nullptr;
  switch (o->type) {
    case OBJ_PEN:
    case OBJ_EXTPEN: slot = reinterpret_cast<HGDIOBJ*>(&d->s.pen); break;
    case OBJ_BRUSH: slot = reinterpret_cast<HGDIOBJ*>(&d->s.brush); break;
    case OBJ_FONT: slot = reinterpret_cast<HGDIOBJ*>(&d->s.font); break;
    case OBJ_BITMAP: {
      if (!d->memDC) return nullptr;
      auto* b = static_cast<BitmapObj*>(o);
      if (!b->stock && b->selectedIn && b->selectedIn != d) return nullptr;
      slot = reinterpret_cast<HGDIOBJ*>(&d->s.bitmap);
      break;
    }
    case OBJ_REGION: {
      int k = SelectClipRgn(dc, static_cast<HRGN>(object));
      return reinterpret_cast<HGDIOBJ>(uintptr_t(k));
    }
    default: return nullptr;
  }
  HGDIOBJ prev = *slot;
  if (prev == object) return prev;
  Ref(object, d);
  Unref(prev);
  *slot = object;
  return prev;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
  DCObj* d = GetDC(dc);
  if (!d) return nullptr;
  switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return d->s.pen;
    case OBJ_BRUSH: return d->s.brush;
    case OBJ_FONT: return d->s.font;
    case OBJ_BITMAP: return d->s.bitmap;
    default: return nullptr;
  }
}

COLORREF SetDCPenColor(HDC dc, COLORREF colour) {
  DCObj* d = GetDC(dc);
  if (!d) return CLR_INVALID;
  std::swap(d->s.dcPenColor, colour);
  return colour;
}
COLORREF SetDCBrushColor(HDC dc, COLORREF colour) {
  DCObj* d = GetDC(dc);
  if (!d) return CLR_INVALID;
  std::swap(d->s.dcBrushColor, colour);
  return colour;
}
COLORREF GetDCPenColor(HDC dc) {
  DCObj* d = GetDC(dc);
  return d ? d->s.dcPenColor : CLR_INVALID;
}
COLORREF GetDCBrushColor(HDC dc) {
  DCObj* d = GetDC(dc);
  return d ? d->s.dcBrushColor : CLR_INVALID;
}

// ---- Coordinates -----------------------------------------------------------------------------------

int SetMapMode(HDC dc, int mode) {
  DCObj* d = GetDC(dc);
  if (!d || mode != MM_TEXT) return 0;
  return MM_TEXT;
}
int GetMapMode(HDC dc) { return GetDC(dc) ? MM_TEXT : 0; }

namespace {
BOOL SetOrg(HDC dc, POINT DCState::*field, int x, int y, POINT* previous, bool offset) {
  DCObj* d = GetDC(dc);
  if (!d) return FALSE;
  POINT& p = d->s.*field;
  if (previous) *previous = p;
  if (offset) {
    p.x = LC(p.x + LC(x));
    p.y = LC(p.y + LC(y));
  } else {
    p = {LC(x), LC(y)};
  }
  return TRUE;
}
BOOL GetOrg(HDC dc, POINT DCState::*field, POINT* out) {
  DCObj* d = GetDC(dc);
  if (!d || !out) return FALSE;
  *out = d->s.*field;
  return TRUE;
}
}  // namespace

BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous) { return SetOrg(dc, &DCState::windowOrg, x, y, previous, false); }
BOOL GetWindowOrgEx(HDC dc, POINT* origin) { return GetOrg(dc, &DCState::windowOrg, origin); }
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* previous) { return SetOrg(dc, &DCState::windowOrg, dx, dy, previous, true); }
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous) { return SetOrg(dc, &DCState::viewportOrg, x, y, previous, false); }
BOOL GetViewportOrgEx(HDC dc, POINT* origin) { return GetOrg(dc, &DCState::viewportOrg, origin); }
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* previous) { return SetOrg(dc, &DCState::viewportOrg, dx, dy, previous, true); }

BOOL LPtoDP(HDC dc, POINT* points, int count) {
  DCObj* d = GetDC(dc);
  if (!d || (!points && count > 0)) return FALSE;
  for (int i = 0; i < count; ++i) points[i] = LogToDev(d, points[i].x, points[i].y);
  return TRUE;
}

BOOL DPtoLP(HDC dc, POINT* points, int count) {
  DCObj* d = GetDC(dc);
  if (!d || (!points && count > 0)) return FALSE;
  for (int i = 0; i < count; ++i) {
    points[i].x += d->s.windowOrg.x - d->s.viewportOrg.x;
    points[i].y += d->s.windowOrg.y - d->s.viewportOrg.y;
  }
  return TRUE;
}

// ---- Attributes ------------------------------------------------------------------------------------

#define BX_DC_ATTR(SetName, GetName, Type, field, bad, check)        \
  Type SetName(HDC dc, Type value) {                                  \
    DCObj* d = GetDC(dc);                                             \
    if (!d || !(check)) return bad;                                   \
    Type prev = d->s.field;                                           \
    d->s.field = value;                                               \
    return prev;                                                      \
  }                                                                   \
  Type GetName(HDC dc) {                                              \
    DCObj* d = GetDC(dc);                                             \
    return d ? d->s.field : bad;                                      \
  }

BX_DC_ATTR(SetBkMode, GetBkMode, int, bkMode, 0, value == OPAQUE || value == TRANSPARENT)
BX_DC_ATTR(SetBkColor, GetBkColor, COLORREF, bkColor, CLR_INVALID, true)
BX_DC_ATTR(SetTextColor, GetTextColor, COLORREF, textColor, CLR_INVALID, true)
BX_DC_ATTR(SetTextAlign, GetTextAlign, UINT, textAlign, 0xFFFFFFFFu, true)
BX_DC_ATTR(SetTextCharacterExtra, GetTextCharacterExtra, int, charExtra, INT32_MIN, true)
BX_DC_ATTR(SetROP2, GetROP2, int, rop2, 0, value >= R2_BLACK && value <= R2_WHITE)
BX_DC_ATTR(SetPolyFillMode, GetPolyFillMode, int, fillMode, 0, value == ALTERNATE || value == WINDING)
BX_DC_ATTR(SetStretchBltMode, GetStretchBltMode, int, stretchMode, 0, value >= BLACKONWHITE && value <= HALFTONE)
#undef BX_DC_ATTR

BOOL SetTextJustification(HDC dc, int breakExtra, int breakCount) {
  DCObj* d = GetDC(dc);
  if (!d) return FALSE;
  d->s.breakExtra = breakCount > 0 ? breakExtra : 0;
  d->s.breakCount = breakCount > 0 ? breakCount : 0;
  return TRUE;
}

void DC_GetTextJustification(HDC dc, int* breakExtra, int* breakCount) {
  DCObj* d = GetDC(dc);
  if (breakExtra) *breakExtra = d ? d->s.breakExtra : 0;
  if (breakCount) *breakCount = d ? d->s.breakCount : 0;
}

BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous) { return SetOrg(dc, &DCState::brushOrg, x, y, previous, false); }
BOOL GetBrushOrgEx(HDC dc, POINT* origin) { return GetOrg(dc, &DCState::brushOrg, origin); }

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
  DCObj* d = GetDC(dc);
  if (!d) return FALSE;
  if (previous) *previous = d->s.current;
  d->s.current = {LC(x), LC(y)};
  if (PathActive(d)) {
    POINT p = LogToDev(d, x, y);
    PathMoveTo(d, p.x, p.y);
  }
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, POINT* position) { return GetOrg(dc, &DCState::current, position); }

COLORREF GetNearestColor(HDC dc, COLORREF colour) {
  DCObj* d = GetDC(dc);
  Surface* s = d ? DCSurface(d) : nullptr;
  if (!s) return CLR_INVALID;
  return ToColorRef(QuantizeFor(*s, ToPixel(colour)));
}

// ---- Clipping -------------------------------------------------------------------------------------

int ExtSelectClipRgn(HDC dc, HRGN region, int mode) {
  DCObj* d = GetDC(dc);
  if (!d) return ERROR;
  if (!region) {
    if (mode != RGN_COPY) return ERROR;
    d->s.clip.reset();
    return ClipKind(d);
  }
  RegionObj* r = GetRegion(region);
  if (!r || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  if (mode == RGN_COPY) {
    d->s.clip = r->rgn;
    return ClipKind(d);
  }
  Rgn cur = d->s.clip ? *d->s.clip : Rgn(DeviceBounds(d));
  Rgn out;
  switch (mode) {
    case RGN_AND: pixman_region32_intersect(out.get(), cur.get(), r->rgn.get()); break;
    case RGN_OR: pixman_region32_union(out.get(), cur.get(), r->rgn.get()); break;
    case RGN_DIFF: pixman_region32_subtract(out.get(), cur.get(), r->rgn.get()); break;
    case RGN_XOR: {
      Rgn a, b;
      pixman_region32_subtract(a.get(), cur.get(), r->rgn.get());
      pixman_region32_subtract(b.get(), r->rgn.get(), cur.get());
      pixman_region32_union(out.get(), a.get(), b.get());
      break;
    }
  }
  d->s.clip = out;
  return ClipKind(d);
}

int SelectClipRgn(HDC dc, HRGN region) { return ExtSelectClipRgn(dc, region, RGN_COPY); }

int GetClipRgn(HDC dc, HRGN region) {
  DCObj* d = GetDC(dc);
  RegionObj* r = GetRegion(region);
  if (!d || !r) return -1;
  if (!d->s.clip) return 0;
  r->rgn = *d->s.clip;
  return 1;
}

int GetClipBox(HDC dc, RECT* rect) {
  DCObj* d = GetDC(dc);
  if (!d || !rect) return ERROR;
  Rgn r = EffectiveDeviceClip(d);
  RECT b = r.Box();
  int dx = d->s.windowOrg.x - d->s.viewportOrg.x, dy = d->s.windowOrg.y - d->s.viewportOrg.y;
  if (!r.Empty()) {
    b.left += dx;
    b.right += dx;
    b.top += dy;
    b.bottom += dy;
  }
  *rect = b;
  return r.Kind();
}

int DC_GetDeviceClipBox(HDC dc, RECT* rect) {
  DCObj* d = GetDC(dc);
  if (!d || !rect) return ERROR;
  Rgn r = EffectiveDeviceClip(d);
  *rect = r.Box();
  return r.Kind();
}

namespace {
RECT LogRectToDev(DCObj* d, int l, int t, int r, int b) {
  POINT a = LogToDev(d, l, t), c = LogToDev(d, r, b);
  return LCRect(a.x, a.y, c.x, c.y);
}
}  // namespace

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  DCObj* d = GetDC(dc);
  if (!d) return ERROR;
  Rgn cur = d->s.clip ? *d->s.clip : Rgn(DeviceBounds(d));
  Rgn ex(LogRectToDev(d, left, top, right, bottom));
  cur.Subtract(ex);
  d->s.clip = cur;
  return ClipKind(d);
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  DCObj* d = GetDC(dc);
  if (!d) return ERROR;
  Rgn cur = d->s.clip ? *d->s.clip : Rgn(DeviceBounds(d));
  cur.IntersectRect(LogRectToDev(d, left, top, right, bottom));
  d->s.clip = cur;
  return ClipKind(d);
}

int OffsetClipRgn(HDC dc, int dx, int dy) {
  DCObj* d = GetDC(dc);
  if (!d) return ERROR;
  if (d->s.clip) d->s.clip->Translate(LC(dx), LC(dy));
  return ClipKind(d);
}

BOOL PtVisible(HDC dc, int x, int y) {
  DCObj* d = GetDC(dc);
  if (!d) return FALSE;
  POINT p = LogToDev(d, x, y);
  return EffectiveDeviceClip(d).Contains(p.x, p.y) ? TRUE : FALSE;
}

BOOL RectVisible(HDC dc, const RECT* rect) {
  DCObj* d = GetDC(dc);
  if (!d || !rect) return FALSE;
  Rgn r = EffectiveDeviceClip(d);
  r.IntersectRect(LogRectToDev(d, rect->left, rect->top, rect->right, rect->bottom));
  return r.Empty() ? FALSE : TRUE;
}

// ---- Hooks of the text output ------------------------------------------------------------------------

void DC_BlendMask(HDC dc, int x, int y, const uint8_t* coverage, int width, int height, int stride,
                  COLORREF colour) {
  DCObj* d = GetDC(dc);
  if (!d || !coverage || width <= 0 || height <= 0 || width > kCoordLimit || height > kCoordLimit) return;
  x = LC(x);
  y = LC(y);
  Target t = MakeTarget(d);
  if (!t.Ok()) return;
  Surface& s = *t.surface;
  uint32_t c = QuantizeFor(s, ToPixel(colour));
  int cr = int((c >> 16) & 0xFF), cg = int((c >> 8) & 0xFF), cb = int(c & 0xFF);
  int sx = x + t.dx, sy = y + t.dy;
  Rgn area = t.clip;
  area.IntersectRect({sx, sy, sx + width, sy + height});
  int n = 0;
  const pixman_box32_t* boxes = area.Boxes(&n);
  std::vector<uint32_t> row;
  for (int i = 0; i < n; ++i) {
    const auto& b = boxes[i];
    int w = b.x2 - b.x1;
    row.resize(size_t(w));
    for (int yy = b.y1; yy < b.y2; ++yy) {
      const uint8_t* cov = coverage + size_t(yy - sy) * size_t(stride) + size_t(b.x1 - sx);
      uint32_t* px;
      if (s.BitsPerPixel() == 32) {
        px = reinterpret_cast<uint32_t*>(s.ScanLine(yy)) + b.x1;
      } else {
        s.ReadRow(yy, b.x1, b.x2, row.data());
        px = row.data();
      }
      for (int k = 0; k < w; ++k) {
        unsigned a = cov[k];
        if (a == 0) continue;
        if (a == 255) {
          px[k] = c;
          continue;
        }
        uint32_t dpx = px[k];
        int dr = int((dpx >> 16) & 0xFF), dg = int((dpx >> 8) & 0xFF), db = int(dpx & 0xFF);
        int na = 255 - int(a);
        dr = (cr * int(a) + dr * na + 127) / 255;
        dg = (cg * int(a) + dg * na + 127) / 255;
        db = (cb * int(a) + db * na + 127) / 255;
        px[k] = (dpx & 0xFF000000u) | (uint32_t(dr) << 16) | (uint32_t(dg) << 8) | uint32_t(db);
      }
      if (s.BitsPerPixel() != 32) s.WriteRow(yy, b.x1, b.x2, row.data());
    }
  }
}

void DC_FillSolidRect(HDC dc, const RECT& rect, COLORREF colour) {
  DCObj* d = GetDC(dc);
  if (!d) return;
  Target t = MakeTarget(d);
  if (!t.Ok()) return;
  RECT rc = LCRect(rect.left, rect.top, rect.right, rect.bottom);
  rc = {rc.left + t.ox, rc.top + t.oy, rc.right + t.ox, rc.bottom + t.oy};
  FillBox(t, rc, SolidPaint(QuantizeFor(*t.surface, ToPixel(colour))), 0xF0);
}
