// The handle table, the stock objects and the generic object calls.

#include "platform/gdi/Objects.h"

#include <cstring>

#include "platform/gdi/Internal.h"
#include "platform/gdi/Regions.h"

using namespace bx_gdi;

namespace bx_gdi {
namespace {

struct Slot {
  uint32_t gen = 1;
  std::unique_ptr<GdiObject> obj;
};

struct Table {
  std::vector<Slot> slots;
  std::vector<uint32_t> free;
  int live = 0;
};

// The table lives for the whole process (never destroyed), so that objects released by other
// static destructors at exit still find it.
Table& table() {
  static Table* t = new Table;
  return *t;
}

HGDIOBJ Encode(uint32_t index, uint32_t gen) {
  return reinterpret_cast<HGDIOBJ>((uintptr_t(gen) << 24) | uintptr_t(index + 1));
}

HGDIOBJ g_stock[20] = {};
HBITMAP g_defaultBitmap = nullptr;
bool g_stockMade = false;

}  // namespace

HGDIOBJ AddObject(std::unique_ptr<GdiObject> obj) {
  Table& t = table();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    if (t.slots.size() >= 0xFFFFFF) return nullptr;
    index = uint32_t(t.slots.size());
    t.slots.emplace_back();
  }
  Slot& s = t.slots[index];
  s.obj = std::move(obj);
  ++t.live;
  return Encode(index, s.gen);
}

GdiObject* Lookup(HGDIOBJ h) {
  uintptr_t v = reinterpret_cast<uintptr_t>(h);
  uintptr_t idx = v & 0xFFFFFF;
  if (idx == 0) return nullptr;
  Table& t = table();
  if (idx - 1 >= t.slots.size()) return nullptr;
  Slot& s = t.slots[idx - 1];
  if ((v >> 24) != s.gen || !s.obj) return nullptr;
  return s.obj.get();
}

void RemoveObject(HGDIOBJ h) {
  if (!Lookup(h)) return;
  Table& t = table();
  uintptr_t idx = (reinterpret_cast<uintptr_t>(h) & 0xFFFFFF) - 1;
  Slot& s = t.slots[idx];
  s.obj.reset();
  s.gen = s.gen == 0xFFFFFFFFu ? 1 : s.gen + 1;
  t.free.push_back(uint32_t(idx));
  --t.live;
}

namespace {
HGDIOBJ MakeStockPen(UINT style, COLORREF c, bool dc = false) {
  auto p = std::make_unique<PenObj>();
  p->style = style;
  p->width = style == PS_NULL ? 0 : 1;
  p->colour = c;
  p->stock = true;
  p->isDCPen = dc;
  return AddObject(std::move(p));
}
HGDIOBJ MakeStockBrush(UINT style, COLORREF c, bool dc = false) {
  auto b = std::make_unique<BrushObj>();
  b->style = style;
  b->colour = c;
  b->stock = true;
  b->isDCBrush = dc;
  return AddObject(std::move(b));
}
HGDIOBJ MakeStockFont(const char* face, LONG height, BYTE pitch) {
  auto f = std::make_unique<FontObj>();
  f->lf.lfHeight = height;
  f->lf.lfPitchAndFamily = pitch;
  SetLogFontFaceName(f->lf, face);
  f->stock = true;
  return AddObject(std::move(f));
}
}  // namespace

void EnsureStockObjects() {
  if (g_stockMade) return;
  g_stockMade = true;
  g_stock[WHITE_BRUSH] = MakeStockBrush(BS_SOLID, RGB(255, 255, 255));
  g_stock[LTGRAY_BRUSH] = MakeStockBrush(BS_SOLID, RGB(192, 192, 192));
  g_stock[GRAY_BRUSH] = MakeStockBrush(BS_SOLID, RGB(128, 128, 128));
  g_stock[DKGRAY_BRUSH] = MakeStockBrush(BS_SOLID, RGB(64, 64, 64));
  g_stock[BLACK_BRUSH] = MakeStockBrush(BS_SOLID, RGB(0, 0, 0));
  g_stock[NULL_BRUSH] = MakeStockBrush(BS_NULL, 0);
  g_stock[WHITE_PEN] = MakeStockPen(PS_SOLID, RGB(255, 255, 255));
  g_stock[BLACK_PEN] = MakeStockPen(PS_SOLID, RGB(0, 0, 0));
  g_stock[NULL_PEN] = MakeStockPen(PS_NULL, 0);
  g_stock[OEM_FIXED_FONT] = MakeStockFont("Terminal", 12, FIXED_PITCH | FF_MODERN);
  g_stock[ANSI_FIXED_FONT] = MakeStockFont("Courier", 13, FIXED_PITCH | FF_MODERN);
  g_stock[ANSI_VAR_FONT] = MakeStockFont("MS Sans Serif", 13, VARIABLE_PITCH | FF_SWISS);
  g_stock[SYSTEM_FONT] = MakeStockFont("System", 16, VARIABLE_PITCH | FF_SWISS);
  g_stock[DEVICE_DEFAULT_FONT] = MakeStockFont("System", 16, VARIABLE_PITCH | FF_SWISS);
  g_stock[SYSTEM_FIXED_FONT] = MakeStockFont("Fixedsys", 15, FIXED_PITCH | FF_MODERN);
  g_stock[DEFAULT_GUI_FONT] = MakeStockFont("MS Shell Dlg", -11, VARIABLE_PITCH | FF_SWISS);
  {
    auto pal = std::make_unique<PaletteObj>();
    const COLORREF vga[20] = {RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),
                              RGB(0, 0, 128),     RGB(128, 0, 128),   RGB(0, 128, 128),   RGB(192, 192, 192),
                              RGB(192, 220, 192), RGB(166, 202, 240), RGB(255, 251, 240), RGB(160, 160, 164),
                              RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0),     RGB(255, 255, 0),
                              RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255)};
    for (COLORREF c : vga) pal->entries.push_back({GetRValue(c), GetGValue(c), GetBValue(c), 0});
    pal->stock = true;
    g_stock[DEFAULT_PALETTE] = AddObject(std::move(pal));
  }
  g_stock[DC_BRUSH] = MakeStockBrush(BS_SOLID, RGB(255, 255, 255), true);
  g_stock[DC_PEN] = MakeStockPen(PS_SOLID, 0, true);
  auto bmp = std::make_unique<BitmapObj>();
  bmp->surface = std::make_unique<Surface>(1, 1, 1);
  bmp->stock = true;
  g_defaultBitmap = static_cast<HBITMAP>(AddObject(std::move(bmp)));
}

HBITMAP DefaultMonoBitmap() {
  EnsureStockObjects();
  return g_defaultBitmap;
}

uint32_t ToPixel(COLORREF c) {
  // Palette forms (0x01xxxxxx index, 0x02xxxxxx palette-relative) resolve through the default
  // palette: an index takes the default 16-colour table, a palette-relative colour its RGB.
  if ((c >> 24) == 0x01) {
    static const uint32_t vga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                     0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                     0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    uint32_t rgb = vga[(c & 0xFFFF) % 16];  // 0x00RRGGBB with R in the high byte
    return rgb;
  }
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

}  // namespace bx_gdi

// ---- Pens ---------------------------------------------------------------------------------------

HPEN CreatePen(int style, int width, COLORREF colour) {
  UINT st = UINT(style) & PS_STYLE_MASK;
  if (st > PS_INSIDEFRAME) st = PS_SOLID;
  auto p = std::make_unique<PenObj>();
  p->style = st;
  p->width = width < 0 ? -width : width;
  // Wide pens of the simple call are geometric with round caps and joins; their dash styles
  // become solid, as on the classic platform.
  if (p->width > 1 && st != PS_NULL && st != PS_INSIDEFRAME) p->style = PS_SOLID;
  if (p->width > 1 && st == PS_INSIDEFRAME) p->style = PS_INSIDEFRAME;
  p->colour = colour;
  return static_cast<HPEN>(AddObject(std::move(p)));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  if (!pen) return nullptr;
  return CreatePen(int(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles) {
  if (!brush) return nullptr;
  UINT dash = style & PS_STYLE_MASK;
  if (dash > PS_ALTERNATE) return nullptr;
  bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
  if (!geometric && width != 1) return nullptr;
  if (dash == PS_USERSTYLE) {
    if (styleCount == 0 || styleCount > 16 || !styles) return nullptr;
  } else if (styleCount != 0) {
    return nullptr;
  }
  if (width > 10000) return nullptr;
  auto p = std::make_unique<PenObj>();
  p->style = style;
  p->width = int(width);
  p->colour = brush->lbStyle == BS_NULL ? 0 : brush->lbColor;
  if (brush->lbStyle == BS_NULL) p->style = (style & ~PS_STYLE_MASK) | PS_NULL;
  p->extended = true;
  if (dash == PS_USERSTYLE) p->userStyle.assign(styles, styles + styleCount);
  auto h = AddObject(std::move(p));
  if (auto* po = GetPen(static_cast<HPEN>(h))) po->type = OBJ_EXTPEN;
  return static_cast<HPEN>(h);
}

// ---- Brushes -----------------------------------------------------------------------------------

HBRUSH CreateSolidBrush(COLORREF colour) {
  auto b = std::make_unique<BrushObj>();
  b->style = BS_SOLID;
  b->colour = colour;
  return static_cast<HBRUSH>(AddObject(std::move(b)));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF colour) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  auto b = std::make_unique<BrushObj>();
  b->style = BS_HATCHED;
  b->hatch = hatch;
  b->colour = colour;
  return static_cast<HBRUSH>(AddObject(std::move(b)));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  BitmapObj* bmp = GetBitmap(bitmap);
  if (!bmp || !bmp->surface) return nullptr;
  const Surface& s = *bmp->surface;
  auto b = std::make_unique<BrushObj>();
  b->style = BS_PATTERN;
  b->sourceBitmap = reinterpret_cast<uintptr_t>(bitmap);
  // The pattern is the whole bitmap, repeated (8 x 8 is the classic size).
  b->patW = s.Width();
  b->patH = s.Height();
  b->patMono = s.BitsPerPixel() == 1 && !bmp->dib;
  std::vector<uint32_t> row(size_t(b->patW));
  for (int y = 0; y < b->patH; ++y) {
    s.ReadRow(y, 0, b->patW, row.data());
    for (int x = 0; x < b->patW; ++x) {
      if (b->patMono) {
        b->monoBits.push_back((row[size_t(x)] & 0xFFFFFF) ? 1 : 0);
      } else {
        b->pattern.push_back(row[size_t(x)] & 0xFFFFFF);
      }
    }
  }
  return static_cast<HBRUSH>(AddObject(std::move(b)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) return nullptr;
  switch (brush->lbStyle) {
    case BS_SOLID:
      return CreateSolidBrush(brush->lbColor);
    case BS_NULL: {
      auto b = std::make_unique<BrushObj>();
      b->style = BS_NULL;
      return static_cast<HBRUSH>(AddObject(std::move(b)));
    }
    case BS_HATCHED:
      return CreateHatchBrush(int(brush->lbHatch), brush->lbColor);
    case BS_PATTERN:
    case BS_PATTERN8X8:
      return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    default:
      return nullptr;
  }
}

// ---- Fonts ----------------------------------------------------------------------------------------

void SetLogFontFaceName(LOGFONT& font, const char* face) {
  std::memset(font.lfFaceName, 0, sizeof(font.lfFaceName));
  if (!face) return;
  size_t n = std::strlen(face);
  if (n > size_t(LF_FACESIZE - 1)) {
    n = LF_FACESIZE - 1;
    // Never cut a UTF-8 sequence in half.
    while (n > 0 && (static_cast<unsigned char>(face[n]) & 0xC0) == 0x80) --n;
  }
  std::memcpy(font.lfFaceName, face, n);
}

HFONT CreateFontIndirect(const LOGFONT* font) {
  if (!font) return nullptr;
  auto f = std::make_unique<FontObj>();
  f->lf = *font;
  f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
  return static_cast<HFONT>(AddObject(std::move(f)));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, const char* face) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = italic ? 1 : 0;
  lf.lfUnderline = underline ? 1 : 0;
  lf.lfStrikeOut = strikeOut ? 1 : 0;
  lf.lfCharSet = BYTE(charSet);
  lf.lfOutPrecision = BYTE(outPrecision);
  lf.lfClipPrecision = BYTE(clipPrecision);
  lf.lfQuality = BYTE(quality);
  lf.lfPitchAndFamily = BYTE(pitchAndFamily);
  SetLogFontFaceName(lf, face);
  return CreateFontIndirect(&lf);
}

// ---- Generic calls ------------------------------------------------------------------------------

HGDIOBJ GetStockObject(int index) {
  if (index < 0 || index >= 20) return nullptr;
  EnsureStockObjects();
  return g_stock[index];
}

BOOL DeleteObject(HGDIOBJ object) {
  GdiObject* o = Lookup(object);
  if (!o) return FALSE;
  if (o->stock) return TRUE;
  if (o->type == OBJ_DC) return FALSE;  // DeleteDC
  if (o->selectCount > 0) return FALSE;
  if (o->type == OBJ_BITMAP && static_cast<BitmapObj*>(o)->selectedIn) return FALSE;
  RemoveObject(object);
  return TRUE;
}

DWORD GetObjectType(HGDIOBJ object) {
  GdiObject* o = Lookup(object);
  if (!o) return 0;
  if (o->type == OBJ_DC && static_cast<DCObj*>(o)->memDC) return OBJ_MEMDC;
  return o->type;
}

namespace {
template <class T>
int CopyOut(const T& rec, int size, void* out) {
  if (!out) return int(sizeof(T));
  int n = size < int(sizeof(T)) ? size : int(sizeof(T));
  if (n <= 0) return 0;
  std::memcpy(out, &rec, size_t(n));
  return n;
}
}  // namespace

int GetObject(HGDIOBJ object, int size, void* out) {
  GdiObject* o = Lookup(object);
  if (!o) return 0;
  switch (o->type) {
    case OBJ_PEN: {
      auto* p = static_cast<PenObj*>(o);
      LOGPEN lp;
      lp.lopnStyle = p->style;
      lp.lopnWidth = {p->width, 0};
      lp.lopnColor = p->colour;
      return CopyOut(lp, size, out);
    }
    case OBJ_EXTPEN: {
      auto* p = static_cast<PenObj*>(o);
      EXTLOGPEN ep;
      ep.elpPenStyle = p->style;
      ep.elpWidth = DWORD(p->width);
      ep.elpBrushStyle = p->dashStyle() == PS_NULL ? BS_NULL : BS_SOLID;
      ep.elpColor = p->colour;
      ep.elpNumEntries = DWORD(p->userStyle.size());
      for (size_t i = 0; i < p->userStyle.size() && i < 16; ++i) ep.elpStyleEntry[i] = p->userStyle[i];
      return CopyOut(ep, size, out);
    }
    case OBJ_BRUSH: {
      auto* b = static_cast<BrushObj*>(o);
      LOGBRUSH lb;
      lb.lbStyle = b->style;
      lb.lbColor = b->colour;
      lb.lbHatch = b->style == BS_HATCHED ? uintptr_t(b->hatch) : b->sourceBitmap;
      return CopyOut(lb, size, out);
    }
    case OBJ_FONT:
      return CopyOut(static_cast<FontObj*>(o)->lf, size, out);
    case OBJ_BITMAP: {
      auto* b = static_cast<BitmapObj*>(o);
      if (!out) return b->dib ? int(sizeof(DIBSECTION)) : int(sizeof(BITMAP));
      const Surface& s = *b->surface;
      BITMAP bm;
      bm.bmType = 0;
      bm.bmWidth = s.Width();
      bm.bmHeight = s.Height();
      bm.bmPlanes = 1;
      bm.bmBitsPixel = WORD(s.BitsPerPixel());
      if (b->dib) {
        bm.bmWidthBytes = s.Stride();
        bm.bmBits = const_cast<uint8_t*>(s.Bits());
        if (size >= int(sizeof(DIBSECTION))) {
          DIBSECTION ds;
          ds.dsBm = bm;
          ds.dsBmih.biWidth = s.Width();
          ds.dsBmih.biHeight = s.BottomUp() ? s.Height() : -s.Height();
          ds.dsBmih.biBitCount = WORD(s.BitsPerPixel());
          ds.dsBmih.biSizeImage = DWORD(s.ByteSize());
          ds.dsBmih.biClrUsed = DWORD(s.ColorTable().size());
          return CopyOut(ds, size, out);
        }
      } else {
        // Device bitmaps report rows padded to 16 bits, as the classic call does.
        bm.bmWidthBytes = ((s.Width() * s.BitsPerPixel() + 15) / 16) * 2;
      }
      return CopyOut(bm, size, out);
    }
    case OBJ_PAL: {
      WORD n = WORD(static_cast<PaletteObj*>(o)->entries.size());
      return CopyOut(n, size, out);
    }
    case OBJ_REGION:
      return 0;
    default:
      return 0;
  }
}

int GdiLiveObjectCount() {
  return table().live;
}
