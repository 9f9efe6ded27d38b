#pragma once
// Private to the drawing layer's sources: the object records behind the handles, the device
// context record and the raster helpers shared by the drawing units.

#include <pixman.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Palettes.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/Types.h"

namespace bx_gdi {

// ---- Regions ----------------------------------------------------------------------------------
class Rgn {
public:
  Rgn() { pixman_region32_init(&r); }
  explicit Rgn(const RECT& rc);
  Rgn(int l, int t, int rr, int b) : Rgn(RECT{l, t, rr, b}) {}
  Rgn(const Rgn& o) {
    pixman_region32_init(&r);
    pixman_region32_copy(&r, const_cast<pixman_region32_t*>(&o.r));
  }
  Rgn& operator=(const Rgn& o) {
    if (this != &o) pixman_region32_copy(&r, const_cast<pixman_region32_t*>(&o.r));
    return *this;
  }
  ~Rgn() { pixman_region32_fini(&r); }
  pixman_region32_t* get() { return &r; }
  const pixman_region32_t* get() const { return &r; }
  pixman_region32_t* mut() const { return const_cast<pixman_region32_t*>(&r); }
  bool Empty() const { return !pixman_region32_not_empty(mut()); }
  int Kind() const;  // NULLREGION / SIMPLEREGION / COMPLEXREGION
  RECT Box() const;
  void Translate(int dx, int dy) { pixman_region32_translate(&r, dx, dy); }
  void Intersect(const Rgn& o) { pixman_region32_intersect(&r, &r, o.mut()); }
  void IntersectRect(const RECT& rc);
  void Union(const Rgn& o) { pixman_region32_union(&r, &r, o.mut()); }
  void UnionRect(const RECT& rc);
  void Subtract(const Rgn& o) { pixman_region32_subtract(&r, &r, o.mut()); }
  void SetRect(const RECT& rc);
  bool Contains(int x, int y) const { return pixman_region32_contains_point(mut(), x, y, nullptr); }
  const pixman_box32_t* Boxes(int* n) const { return pixman_region32_rectangles(mut(), n); }

private:
  pixman_region32_t r;
};

// A region from spans (y, x0, x1) — the rasterizers produce these.
struct Span {
  int y, x0, x1;
};
Rgn RegionFromSpans(std::vector<Span>& spans);

// ---- Objects ------------------------------------------------------------------------------------
struct GdiObject {
  explicit GdiObject(DWORD t) : type(t) {}
  virtual ~GdiObject() = default;
  DWORD type;
  bool stock = false;
  int selectCount = 0;  // selections (and saved selections) in device contexts
};

struct PenObj : GdiObject {
  PenObj() : GdiObject(OBJ_PEN) {}
  UINT style = PS_SOLID;  // the full style word (type, caps, joins, dash style)
  int width = 1;
  COLORREF colour = 0;
  bool extended = false;
  bool isDCPen = false;
  std::vector<DWORD> userStyle;
  UINT dashStyle() const { return style & PS_STYLE_MASK; }
  bool geometric() const { return (style & PS_TYPE_MASK) == PS_GEOMETRIC; }
};

struct BrushObj : GdiObject {
  BrushObj() : GdiObject(OBJ_BRUSH) {}
  UINT style = BS_SOLID;
  COLORREF colour = 0;
  int hatch = 0;
  uintptr_t sourceBitmap = 0;  // as given, for GetObject
  bool isDCBrush = false;
  // Pattern brushes: the pattern's pixels (0x00RRGGBB), or for a monochrome pattern the bits
  // (1 = background colour, 0 = text colour).
  int patW = 0, patH = 0;
  bool patMono = false;
  std::vector<uint32_t> pattern;
  std::vector<uint8_t> monoBits;
};

struct FontObj : GdiObject {
  FontObj() : GdiObject(OBJ_FONT) {}
  LOGFONT lf;
};

struct DCObj;
struct BitmapObj : GdiObject {
  BitmapObj() : GdiObject(OBJ_BITMAP) {}
  std::unique_ptr<Surface> surface;
  bool dib = false;
  DCObj* selectedIn = nullptr;
};

struct PaletteObj : GdiObject {
  PaletteObj() : GdiObject(OBJ_PAL) {}
  std::vector<PALETTEENTRY> entries;
};

struct RegionObj : GdiObject {
  RegionObj() : GdiObject(OBJ_REGION) {}
  Rgn rgn;
};

// The path of a DC (device coordinates, doubles so that glyph outlines keep their precision).
struct PathPoint {
  double x, y;
  BYTE type;
};
struct Path {
  std::vector<PathPoint> points;
  bool figureOpen = false;  // a PT_MOVETO has started the current figure
};

struct DCState {
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;
  POINT windowOrg, viewportOrg;
  int mapMode = MM_TEXT;
  int bkMode = OPAQUE;
  COLORREF bkColor = 0xFFFFFF;
  COLORREF textColor = 0;
  UINT textAlign = 0;
  int rop2 = R2_COPYPEN;
  POINT brushOrg;
  int fillMode = ALTERNATE;
  int stretchMode = BLACKONWHITE;
  int arcDirection = 1;  // AD_COUNTERCLOCKWISE
  POINT current;
  int charExtra = 0;
  int breakExtra = 0, breakCount = 0;
  COLORREF dcPenColor = 0;
  COLORREF dcBrushColor = 0xFFFFFF;
  std::optional<Rgn> clip;  // device coordinates
};

struct DCObj : GdiObject {
  DCObj() : GdiObject(OBJ_DC) {}
  bool memDC = false;
  Surface* external = nullptr;  // the creator's surface (window and screen DCs)
  POINT surfaceOrigin;
  std::optional<Rgn> visible;  // device coordinates
  DCState s;
  std::vector<DCState> saved;
  HPALETTE palette = nullptr;  // selected logical palette (not used for drawing)
  Path path;
  bool inPath = false;     // between BeginPath and EndPath
  bool pathReady = false;  // closed path waiting for a path call
};

// ---- Handle table -------------------------------------------------------------------------------
HGDIOBJ AddObject(std::unique_ptr<GdiObject> obj);
GdiObject* Lookup(HGDIOBJ h);
template <class T>
T* LookupAs(HGDIOBJ h, DWORD type) {
  GdiObject* o = Lookup(h);
  return (o && o->type == type) ? static_cast<T*>(o) : nullptr;
}
inline DCObj* GetDC(HDC h) { return LookupAs<DCObj>(h, OBJ_DC); }
inline PenObj* GetPen(HPEN h) { return LookupAs<PenObj>(h, OBJ_PEN); }
inline BrushObj* GetBrush(HBRUSH h) { return LookupAs<BrushObj>(h, OBJ_BRUSH); }
inline FontObj* GetFont(HFONT h) { return LookupAs<FontObj>(h, OBJ_FONT); }
inline BitmapObj* GetBitmap(HBITMAP h) { return LookupAs<BitmapObj>(h, OBJ_BITMAP); }
inline RegionObj* GetRegion(HRGN h) { return LookupAs<RegionObj>(h, OBJ_REGION); }
void RemoveObject(HGDIOBJ h);
void EnsureStockObjects();
HBITMAP DefaultMonoBitmap();  // the stock 1x1 bitmap of new memory DCs

// Packed DIB rows of any depth <-> 0xAARRGGBB.
void ReadPackedRow(const uint8_t* row, int bpp, const RGBQUAD* table, int tableSize, int x0, int n,
                   uint32_t* out);
void WritePackedRow(uint8_t* row, int bpp, const std::vector<RGBQUAD>& table, int x0, int n, const uint32_t* in);

// ---- Colours ----------------------------------------------------------------------------------
// COLORREF (0x00BBGGRR, palette forms resolved) -> 0x00RRGGBB surface pixel.
uint32_t ToPixel(COLORREF c);
inline COLORREF ToColorRef(uint32_t px) {
  return ((px >> 16) & 0xFF) | (px & 0xFF00) | ((px & 0xFF) << 16);
}

// ---- Raster target of a DC ----------------------------------------------------------------------
// The surface, the device-to-surface offset and the effective clip in surface coordinates.
struct Target {
  Surface* surface = nullptr;
  int ox = 0, oy = 0;  // logical -> surface: + (viewport - window + surfaceOrigin)
  int dx = 0, dy = 0;  // device -> surface
  Rgn clip;
  bool Ok() const { return surface != nullptr; }
};
Target MakeTarget(DCObj* dc);
Surface* DCSurface(DCObj* dc);
// The device-coordinate extent of the DC's surface (empty without one).
RECT DeviceBounds(DCObj* dc);

// A brush resolved for drawing into one target.
struct Paint {
  bool null = true;
  bool solid = true;
  uint32_t colour = 0;
  // For patterns and hatches: the pattern in 32-bit pixels, and a mask of pixels to leave
  // alone (hatch gaps in transparent mode).
  int w = 0, h = 0;
  std::vector<uint32_t> pix;
  std::vector<uint8_t> skip;
  int orgX = 0, orgY = 0;  // surface coordinates of pattern pixel (0, 0)
  bool hasSkip = false;
};
Paint ResolveBrush(DCObj* dc, HBRUSH brush, const Target& t);
Paint SolidPaint(uint32_t colour);

// Applies the ROP3 code to n pixels: dst = f(P, S, D). src may be null when the code does not
// use it; pattern from the paint at surface row y starting at column x.
void RopRow(uint8_t rop3, uint32_t* dst, const uint32_t* src, const Paint& p, int x, int y, int n);
uint8_t Rop2ToRop3(int rop2);
bool RopUsesSource(uint8_t rop3);
bool RopUsesPattern(uint8_t rop3);
bool RopUsesDest(uint8_t rop3);

// Fills the clipped spans / rectangles of a target through a ROP3 code. Coordinates are
// surface coordinates.
void FillSpans(Target& t, const std::vector<Span>& spans, const Paint& p, uint8_t rop3);
void FillBox(Target& t, const RECT& surfaceRect, const Paint& p, uint8_t rop3);
void FillRegion(Target& t, const Rgn& surfaceRgn, const Paint& p, uint8_t rop3);

// Quantizes a colour to the target surface's depth (paletted targets take the nearest entry).
uint32_t QuantizeFor(const Surface& s, uint32_t px);

// ---- Coordinate limits ---------------------------------------------------------------------------
// Logical coordinates, origins and sizes are clamped to +-2^27 on entry, so that no sum of a
// coordinate and an origin can overflow; rasterizers only produce rows and columns inside the
// bounds they are given (the clip box of the target plus a margin).
constexpr int kCoordLimit = 1 << 27;
inline int LC(int v) { return v < -kCoordLimit ? -kCoordLimit : v > kCoordLimit ? kCoordLimit : v; }
inline RECT LCRect(int l, int t, int r, int b) {
  l = LC(l), t = LC(t), r = LC(r), b = LC(b);
  return {l < r ? l : r, t < b ? t : b, l < r ? r : l, t < b ? b : t};
}
struct Bounds {
  int x0 = -(1 << 16), y0 = -(1 << 16), x1 = 1 << 16, y1 = 1 << 16;
};

// ---- Rasterizers (logical or surface coordinates, as the caller chooses) ----------------------
struct FPoint {
  double x, y;
};
// Scan conversion of closed polygons with pixel centres at integer coordinates plus 0 (the
// classic rule: a pixel (x, y) is inside when the point (x, y) is, top-left edges included).
void PolygonSpans(const std::vector<std::vector<FPoint>>& polys, int fillMode, std::vector<Span>& out,
                  const Bounds& bounds = Bounds{});
// The pixels of an axis-aligned ellipse inscribed in [l, r) x [t, b).
void EllipseSpans(int l, int t, int r, int b, std::vector<Span>& out, const Bounds& bounds = Bounds{});
// The outlines of a region along pixel corners, the inside on the right of each loop (clockwise
// outer outlines, counter-clockwise holes), so either fill rule gives the region back.
void RegionContours(const Rgn& rgn, std::vector<std::vector<FPoint>>& out);
void RoundRectSpans(int l, int t, int r, int b, int ew, int eh, std::vector<Span>& out,
                    const Bounds& bounds = Bounds{});

// ---- Pens -------------------------------------------------------------------------------------
// Draws the polyline (surface coordinates) with the DC's pen. closed joins the last point to the
// first. Cosmetic pens: Bresenham, end point excluded, styles; wide pens: filled outlines.
// smooth, when given, flags the vertices that lie inside a flattened curve (one per point): a
// wide pen joins them round, as the curve has no corner there.
void StrokePolyline(DCObj* dc, Target& t, const std::vector<FPoint>& pts, bool closed,
                    const std::vector<uint8_t>* smooth = nullptr);
// The outline polygons of a wide pen along the polyline (for WidenPath and wide strokes), as they
// paint the pixels inside near under the winding rule: one outline for the polyline (two for a
// closed one) cut to a box round near, and round caps and joins flattened finely only where
// they can show there (the pixels inside come out the same whatever near holds, as long as it
// holds them). The work follows the vertices and near, not the pen's width.
void WidePenPolygons(const PenObj& pen, int width, const std::vector<FPoint>& pts, bool closed, const Bounds& near,
                     std::vector<std::vector<FPoint>>& out, const std::vector<uint8_t>* smooth = nullptr);
struct PenInfo {
  bool null = true;
  int width = 1;
  uint32_t colour = 0;
  UINT style = PS_SOLID;
  bool insideFrame = false;
  PenObj* obj = nullptr;
};
PenInfo CurrentPen(DCObj* dc);
// The pixels of a stroke: "on" pixels in the pen colour, "gap" pixels of a styled cosmetic pen.
struct StrokeSpans {
  std::vector<Span> on, gap;
  Bounds limit;  // only pixels inside are produced
};
// The target's clip box grown by a margin, as rasterizer bounds. Shapes and strokes are cut to
// these bounds whatever the pen's width, so that drawing costs what the target holds: one
// extra row and column on each side is all the one-pixel outlines need to find their edges.
constexpr int kDrawMargin = 2;
Bounds DrawBounds(const Target& t, int margin = kDrawMargin);
void StrokeToSpans(DCObj* dc, const PenInfo& pen, const std::vector<FPoint>& pts, bool closed, StrokeSpans& out,
                   const std::vector<uint8_t>* smooth = nullptr);
// Fills the shape (brush, minus the pen's pixels) and draws the stroke, all through the ROP2.
void DrawShape(DCObj* dc, Target& t, std::vector<Span>* fill, StrokeSpans& stroke);
// How a curve stroked with a pen is flattened: tolerance 0 for chords of about two pixels, the
// way every curve is drawn; a pen whose half width reaches a circle that is flattened by its
// tolerance (128 pixels wide or more) takes chords within a quarter pixel of the curve, which
// are fewer, as its round joins and caps are. Such a pen with flat or square caps or with joins
// that are not round squares them to the chords at the curve's ends, which then shrink towards
// the ends to a sixteenth of a pixel (fineEnds).
struct CurveFlattening {
  double tolerance = 0;
  bool fineEnds = false;
};
CurveFlattening CurveFlatteningFor(const PenInfo& pen);
// Flattens a cubic Bezier (start excluded) into points appended to out: chords of about two
// pixels, or with a tolerance, no more of them than keep within it of the curve.
void FlattenBezier(const FPoint& p0, const FPoint& c1, const FPoint& c2, const FPoint& p3, std::vector<FPoint>& out,
                   const CurveFlattening& how = {});
// Points of the ellipse arc inscribed in the box (pixel-centre geometry), counter-clockwise from
// the radial through start to the radial through end; the whole ellipse when they coincide. A
// flattening as for FlattenBezier.
void ArcPoints(int l, int t, int r, int b, double xs, double ys, double xe, double ye, std::vector<FPoint>& out,
               const CurveFlattening& how = {});
// Flags the points appended to a polyline since `from` as lying inside a curve, all but the
// last (the curve's end), in the polyline's smooth flags (grown to its points).
void MarkCurve(std::vector<uint8_t>& smooth, size_t from, size_t size);

// The DC's path calls share these.
bool PathActive(DCObj* dc);
void PathMoveTo(DCObj* dc, double x, double y);  // device coordinates
void PathLineTo(DCObj* dc, double x, double y);
void PathBezierTo(DCObj* dc, const FPoint& c1, const FPoint& c2, const FPoint& e);
void PathClose(DCObj* dc);
void PathAddPolygon(DCObj* dc, const std::vector<FPoint>& pts);  // closed figure

// Logical <-> device.
inline POINT LogToDev(const DCObj* dc, int x, int y) {
  return {LC(x) - dc->s.windowOrg.x + dc->s.viewportOrg.x, LC(y) - dc->s.windowOrg.y + dc->s.viewportOrg.y};
}

// Cosmetic style patterns (lengths in pixels, on/off alternating).
const std::vector<int>& DashPattern(UINT style);

// Called after SetSysColors or ResetSysColors changed the table: the window layer installs one
// that tells the windows (WM_SYSCOLORCHANGE) and repaints; nullptr for none.
using TSysColorsChangedHandler = void (*)();
void SetSysColorsChangedHandler(TSysColorsChangedHandler handler);
}  // namespace bx_gdi
