// Enhanced and Windows metafiles: checking the bytes and playing the records.

#include "platform/gdi/Metafile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Blit.h"
#include "platform/gdi/BmpCodec.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Paths.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/Exceptions.h"

namespace {

// ---- Little-endian reading ------------------------------------------------------------------------

uint32_t MetaU32(const BYTE* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
int32_t MetaI32(const BYTE* p) { return int32_t(MetaU32(p)); }
uint16_t MetaU16(const BYTE* p) { return uint16_t(p[0] | (p[1] << 8)); }
int16_t I16(const BYTE* p) { return int16_t(MetaU16(p)); }

[[noreturn]] void Refuse(const char* why) { throw EInvalidGraphic(std::string("Invalid metafile: ") + why); }

// ---- EMF records ------------------------------------------------------------------------------------

enum : DWORD {
  EMR_POLYGON = 3, EMR_POLYLINE = 4, EMR_POLYPOLYLINE = 7, EMR_POLYPOLYGON = 8, EMR_SETWINDOWEXTEX = 9,
  EMR_SETWINDOWORGEX = 10, EMR_SETVIEWPORTEXTEX = 11, EMR_SETVIEWPORTORGEX = 12, EMR_SETMAPMODE = 17,
  EMR_SETBKMODE = 18, EMR_SETPOLYFILLMODE = 19, EMR_SETTEXTALIGN = 22, EMR_SETTEXTCOLOR = 24, EMR_SETBKCOLOR = 25,
  EMR_MOVETOEX = 27, EMR_EXCLUDECLIPRECT = 29, EMR_INTERSECTCLIPRECT = 30, EMR_SAVEDC = 33, EMR_RESTOREDC = 34,
  EMR_SELECTOBJECT = 37, EMR_CREATEPEN = 38, EMR_CREATEBRUSHINDIRECT = 39, EMR_DELETEOBJECT = 40, EMR_ELLIPSE = 42,
  EMR_RECTANGLE = 43, EMR_ROUNDRECT = 44, EMR_ARC = 45, EMR_CHORD = 46, EMR_PIE = 47, EMR_LINETO = 54,
  EMR_BEGINPATH = 59, EMR_ENDPATH = 60, EMR_CLOSEFIGURE = 61, EMR_FILLPATH = 62, EMR_STROKEANDFILLPATH = 63,
  EMR_STROKEPATH = 64, EMR_FLATTENPATH = 65, EMR_WIDENPATH = 66, EMR_SELECTCLIPPATH = 67, EMR_ABORTPATH = 68,
  EMR_STRETCHDIBITS = 81, EMR_EXTCREATEFONTINDIRECTW = 82, EMR_EXTTEXTOUTW = 84, EMR_POLYGON16 = 86,
  EMR_POLYLINE16 = 87, EMR_POLYPOLYLINE16 = 90, EMR_POLYPOLYGON16 = 91
};

constexpr size_t kEmfHeaderSize = 88;

// The size a played record needs for what it holds (0: the record is not played).
bool EmfRecordFits(DWORD type, const BYTE* r, size_t n) {
  auto fixed = [&](size_t need) { return n >= need; };
  switch (type) {
    case EMR_POLYGON:
    case EMR_POLYLINE: return fixed(28) && uint64_t(MetaU32(r + 24)) * 8 <= n - 28;
    case EMR_POLYGON16:
    case EMR_POLYLINE16: return fixed(28) && uint64_t(MetaU32(r + 24)) * 4 <= n - 28;
    case EMR_POLYPOLYLINE:
    case EMR_POLYPOLYGON:
    case EMR_POLYPOLYLINE16:
    case EMR_POLYPOLYGON16: {
      if (!fixed(32)) return false;
      const uint64_t polys = MetaU32(r + 24), points = MetaU32(r + 28);
      const uint64_t each = type == EMR_POLYPOLYLINE16 || type == EMR_POLYPOLYGON16 ? 4 : 8;
      if (polys * 4 + points * each > n - 32) return false;
      uint64_t total = 0;  // the counts must add up to the points given
      for (uint64_t i = 0; i < polys; ++i) total += MetaU32(r + 32 + i * 4);
      return total == points;
    }
    case EMR_SETWINDOWEXTEX:
    case EMR_SETWINDOWORGEX:
    case EMR_SETVIEWPORTEXTEX:
    case EMR_SETVIEWPORTORGEX:
    case EMR_MOVETOEX:
    case EMR_LINETO: return fixed(16);
    case EMR_SETMAPMODE:
    case EMR_SETBKMODE:
    case EMR_SETPOLYFILLMODE:
    case EMR_SETTEXTALIGN:
    case EMR_SETTEXTCOLOR:
    case EMR_SETBKCOLOR:
    case EMR_RESTOREDC:
    case EMR_SELECTOBJECT:
    case EMR_SELECTCLIPPATH:
    case EMR_DELETEOBJECT: return fixed(12);
    case EMR_EXCLUDECLIPRECT:
    case EMR_INTERSECTCLIPRECT:
    case EMR_ELLIPSE:
    case EMR_RECTANGLE:
    case EMR_CREATEBRUSHINDIRECT: return fixed(24);
    case EMR_CREATEPEN: return fixed(28);
    case EMR_ROUNDRECT: return fixed(32);
    case EMR_ARC:
    case EMR_CHORD:
    case EMR_PIE: return fixed(40);
    case EMR_EXTCREATEFONTINDIRECTW: return fixed(104);
    case EMR_EXTTEXTOUTW: {
      if (!fixed(76)) return false;
      const uint64_t chars = MetaU32(r + 44), off = MetaU32(r + 48);
      return off <= n && chars * 2 <= n - off;
    }
    case EMR_STRETCHDIBITS: {
      if (!fixed(80)) return false;
      const uint64_t offBmi = MetaU32(r + 48), cbBmi = MetaU32(r + 52), offBits = MetaU32(r + 56), cbBits = MetaU32(r + 60);
      return offBmi + cbBmi <= n && offBits + cbBits <= n && cbBmi >= 12;
    }
    default: return true;
  }
}

// ---- WMF records ------------------------------------------------------------------------------------

enum : uint16_t {
  META_EOF = 0x0000, META_SAVEDC = 0x001E, META_SETBKMODE = 0x0102, META_SETMAPMODE = 0x0103,
  META_SETPOLYFILLMODE = 0x0106, META_RESTOREDC = 0x0127, META_SELECTOBJECT = 0x012D, META_SETTEXTALIGN = 0x012E,
  META_DELETEOBJECT = 0x01F0, META_SETBKCOLOR = 0x0201, META_SETTEXTCOLOR = 0x0209, META_SETWINDOWORG = 0x020B,
  META_SETWINDOWEXT = 0x020C, META_LINETO = 0x0213, META_MOVETO = 0x0214, META_CREATEPENINDIRECT = 0x02FA,
  META_CREATEFONTINDIRECT = 0x02FB, META_CREATEBRUSHINDIRECT = 0x02FC, META_POLYGON = 0x0324,
  META_POLYLINE = 0x0325, META_EXCLUDECLIPRECT = 0x0415, META_INTERSECTCLIPRECT = 0x0416, META_ELLIPSE = 0x0418,
  META_RECTANGLE = 0x041B, META_TEXTOUT = 0x0521, META_POLYPOLYGON = 0x0538, META_ROUNDRECT = 0x061C,
  META_ARC = 0x0817, META_PIE = 0x081A, META_CHORD = 0x0830, META_EXTTEXTOUT = 0x0A32, META_DIBSTRETCHBLT = 0x0B41,
  META_STRETCHDIB = 0x0F43,
  // Records that make an object (taking a slot in the object table) that is not played.
  META_CREATEPALETTE = 0x00F7, META_DIBCREATEPATTERNBRUSH = 0x0142, META_CREATEPATTERNBRUSH = 0x01F9,
  META_CREATEREGION = 0x06FF
};

constexpr size_t kWmfHeaderSize = 18;

bool WmfCreatesObject(uint16_t f) {
  return f == META_CREATEPENINDIRECT || f == META_CREATEFONTINDIRECT || f == META_CREATEBRUSHINDIRECT ||
         f == META_CREATEPALETTE || f == META_DIBCREATEPATTERNBRUSH || f == META_CREATEPATTERNBRUSH ||
         f == META_CREATEREGION;
}

// p: the parameters, n: their size in bytes.
bool WmfRecordFits(uint16_t f, const BYTE* p, size_t n) {
  switch (f) {
    case META_SETBKMODE:
    case META_SETMAPMODE:
    case META_SETPOLYFILLMODE:
    case META_RESTOREDC:
    case META_SELECTOBJECT:
    case META_SETTEXTALIGN:
    case META_DELETEOBJECT: return n >= 2;
    case META_SETBKCOLOR:
    case META_SETTEXTCOLOR:
    case META_SETWINDOWORG:
    case META_SETWINDOWEXT:
    case META_LINETO:
    case META_MOVETO: return n >= 4;
    case META_CREATEBRUSHINDIRECT:
    case META_EXCLUDECLIPRECT:
    case META_INTERSECTCLIPRECT:
    case META_ELLIPSE:
    case META_RECTANGLE: return n >= 8;
    case META_CREATEPENINDIRECT: return n >= 10;
    case META_ROUNDRECT: return n >= 12;
    case META_ARC:
    case META_PIE:
    case META_CHORD: return n >= 16;
    case META_CREATEFONTINDIRECT: return n >= 18;
    case META_POLYGON:
    case META_POLYLINE: return n >= 2 && uint64_t(MetaU16(p)) * 4 <= n - 2;
    case META_POLYPOLYGON: {
      if (n < 2) return false;
      const uint64_t polys = MetaU16(p);
      if (polys * 2 > n - 2) return false;
      uint64_t points = 0;
      for (uint64_t i = 0; i < polys; ++i) points += MetaU16(p + 2 + i * 2);
      return points * 4 <= n - 2 - polys * 2;
    }
    case META_TEXTOUT: {
      if (n < 2) return false;
      const uint64_t len = MetaU16(p), padded = (len + 1) & ~uint64_t(1);
      return 2 + padded + 4 <= n;
    }
    case META_EXTTEXTOUT: {
      if (n < 8) return false;
      const uint64_t len = MetaU16(p + 4), opts = MetaU16(p + 6);
      const uint64_t rect = (opts & (ETO_OPAQUE | ETO_CLIPPED)) ? 8 : 0;
      return 8 + rect + len <= n;
    }
    case META_STRETCHDIB: return n >= 22 + 12;
    case META_DIBSTRETCHBLT: return n >= 20 + 12;
    default: return true;
  }
}

// ---- The metafile object --------------------------------------------------------------------------------

struct TMetafileData {
  bool Enhanced = true;
  std::vector<BYTE> Bytes;  // as made from
  ENHMETAHEADER Header;     // EMF: read; WMF: made up from the box
  RECT Box{};               // WMF: the logical box mapped onto the play rectangle
  uint32_t Records = 0;
  uint32_t Objects = 0;     // size of the object table
};

TMetafileData* Data(HENHMETAFILE mf) { return reinterpret_cast<TMetafileData*>(mf); }

// Checks the EMF; fills the count of records and the object table size.
void CheckEmf(const BYTE* d, size_t size, uint32_t* records, uint32_t* objects, ENHMETAHEADER* header) {
  if (!d || size < kEmfHeaderSize) Refuse("too short for a header");
  if (MetaU32(d) != EMR_HEADER) Refuse("no header record");
  const uint32_t headerSize = MetaU32(d + 4);
  if (MetaU32(d + 40) != ENHMETA_SIGNATURE) Refuse("wrong signature");
  const uint32_t nBytes = MetaU32(d + 48), nRecords = MetaU32(d + 52);
  if (headerSize < kEmfHeaderSize || headerSize % 4 != 0 || headerSize > size) Refuse("bad header size");
  if (nBytes < headerSize || nBytes > size) Refuse("size field beyond the bytes");
  if (nRecords < 2 || uint64_t(nRecords) > nBytes / 8 || nRecords > METAFILE_MAX_RECORDS)
    Refuse("record count does not fit the bytes");
  // Walk the records: each within the bytes, the last one the end record, the count as given.
  size_t off = 0;
  uint32_t count = 0;
  DWORD last = 0;
  while (off < nBytes) {
    if (nBytes - off < 8) Refuse("record header cut off");
    const DWORD type = MetaU32(d + off), n = MetaU32(d + off + 4);
    if (n < 8 || n % 4 != 0 || n > nBytes - off) Refuse("record size beyond the bytes");
    if (++count > nRecords) Refuse("more records than the header says");
    if (count > 1 && type == EMR_HEADER) Refuse("a second header");
    if (!EmfRecordFits(type, d + off, n)) Refuse("record too small for its contents");
    last = type;
    off += n;
    if (type == EMR_EOF) break;
  }
  if (last != EMR_EOF) Refuse("no end record");
  if (count != nRecords) Refuse("fewer records than the header says");
  if (records) *records = count;
  if (objects) *objects = MetaU16(d + 56);
  if (header) {
    header->iType = MetaU32(d);
    header->nSize = headerSize;
    header->rclBounds = RECTL{MetaI32(d + 8), MetaI32(d + 12), MetaI32(d + 16), MetaI32(d + 20)};
    header->rclFrame = RECTL{MetaI32(d + 24), MetaI32(d + 28), MetaI32(d + 32), MetaI32(d + 36)};
    header->dSignature = MetaU32(d + 40);
    header->nVersion = MetaU32(d + 44);
    header->nBytes = nBytes;
    header->nRecords = nRecords;
    header->nHandles = MetaU16(d + 56);
    header->sReserved = MetaU16(d + 58);
    header->nDescription = MetaU32(d + 60);
    header->offDescription = MetaU32(d + 64);
    header->nPalEntries = MetaU32(d + 68);
    header->szlDevice = SIZEL{MetaI32(d + 72), MetaI32(d + 76)};
    header->szlMillimeters = SIZEL{MetaI32(d + 80), MetaI32(d + 84)};
  }
}

void CheckWmf(const BYTE* d, size_t size, uint32_t* records, uint32_t* objects) {
  if (!d || size < kWmfHeaderSize) Refuse("too short for a header");
  const uint16_t type = MetaU16(d), headerWords = MetaU16(d + 2);
  if ((type != 1 && type != 2) || headerWords != 9) Refuse("not a Windows metafile header");
  const uint64_t totalWords = MetaU32(d + 6);
  const uint32_t nObjects = MetaU16(d + 10);
  if (totalWords * 2 > size || totalWords * 2 < kWmfHeaderSize + 6) Refuse("size field beyond the bytes");
  const size_t end = size_t(totalWords * 2);
  // Object slots are taken lowest-free first and given back on deletion: simulated here, so
  // that a record can never name a slot outside the table.
  std::vector<bool> used;
  size_t off = kWmfHeaderSize;
  uint32_t count = 0;
  bool eof = false;
  while (off < end) {
    if (end - off < 6) Refuse("record header cut off");
    const uint64_t words = MetaU32(d + off);
    const uint16_t f = MetaU16(d + off + 4);
    if (words < 3 || words * 2 > end - off) Refuse("record size beyond the bytes");
    if (++count > METAFILE_MAX_RECORDS) Refuse("too many records");
    const size_t n = size_t(words * 2);
    if (!WmfRecordFits(f, d + off + 6, n - 6)) Refuse("record too small for its contents");
    if (WmfCreatesObject(f)) {
      if (used.empty()) used.assign(nObjects, false);
      auto it = std::find(used.begin(), used.end(), false);
      if (it == used.end()) Refuse("more objects than the header's table");
      *it = true;
    } else if (f == META_DELETEOBJECT) {
      const uint16_t i = MetaU16(d + off + 6);
      if (i >= nObjects) Refuse("object index beyond the table");
      if (!used.empty()) used[i] = false;
    } else if (f == META_SELECTOBJECT) {
      if (MetaU16(d + off + 6) >= nObjects) Refuse("object index beyond the table");
    }
    off += n;
    if (f == META_EOF) {
      eof = true;
      break;
    }
  }
  if (!eof) Refuse("no end record");
  if (records) *records = count;
  if (objects) *objects = nObjects;
}

// ---- Playing ---------------------------------------------------------------------------------------

// UTF-16 text to UTF-8, up to a NUL. With distances (32-bit, one a UTF-16 unit), dx gets one
// a character: a surrogate pair's two added.
std::string Utf8FromUtf16(const BYTE* p, size_t units, const BYTE* distances = nullptr,
                          std::vector<INT>* dx = nullptr) {
  std::string out;
  out.reserve(units);
  for (size_t i = 0; i < units; ++i) {
    uint32_t c = MetaU16(p + i * 2);
    int64_t d = distances ? MetaI32(distances + i * 4) : 0;
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < units) {
      const uint32_t lo = MetaU16(p + (i + 1) * 2);
      if (lo >= 0xDC00 && lo < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
        ++i;
        if (distances) d += MetaI32(distances + i * 4);
      }
    }
    if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
    if (c == 0) break;
    if (distances && dx) dx->push_back(INT(std::clamp<int64_t>(d, INT32_MIN, INT32_MAX)));
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Latin-1 text (the usual code page of old metafiles) to UTF-8.
std::string Utf8FromLatin1(const BYTE* p, size_t n) {
  std::string out;
  for (size_t i = 0; i < n && p[i]; ++i) {
    if (p[i] < 0x80) {
      out += char(p[i]);
    } else {
      out += char(0xC0 | (p[i] >> 6));
      out += char(0x80 | (p[i] & 0x3F));
    }
  }
  return out;
}

// The mapping of the metafile's logical units onto the play rectangle, with the metafile's
// own window and viewport in between.
struct TMapping {
  int MapMode = 1;  // MM_TEXT
  double WOrgX = 0, WOrgY = 0, WExtX = 1, WExtY = 1, VOrgX = 0, VOrgY = 0, VExtX = 1, VExtY = 1;
};

class TPlayer {
public:
  TPlayer(HDC dc, const TMetafileData& mf, const RECT& r) : FDC(dc), FMF(mf) {
    FObjects.assign(mf.Objects, nullptr);
    const double rw = double(r.right) - r.left, rh = double(r.bottom) - r.top;
    if (mf.Enhanced) {
      // The frame (0.01 mm) in the reference device's pixels, mapped onto the rectangle.
      const ENHMETAHEADER& h = mf.Header;
      double pxX = 96.0 / 2540.0, pxY = 96.0 / 2540.0;
      if (h.szlDevice.cx > 0 && h.szlMillimeters.cx > 0) pxX = double(h.szlDevice.cx) / (h.szlMillimeters.cx * 100.0);
      if (h.szlDevice.cy > 0 && h.szlMillimeters.cy > 0) pxY = double(h.szlDevice.cy) / (h.szlMillimeters.cy * 100.0);
      const double fl = h.rclFrame.left * pxX, ft = h.rclFrame.top * pxY;
      const double fw = std::max(1.0, (double(h.rclFrame.right) - h.rclFrame.left) * pxX),
                   fh = std::max(1.0, (double(h.rclFrame.bottom) - h.rclFrame.top) * pxY);
      FScaleX = rw / fw;
      FScaleY = rh / fh;
      FOffX = r.left - fl * FScaleX;
      FOffY = r.top - ft * FScaleY;
    } else {
      // The box (or the window the records set) onto the rectangle.
      FRect = r;
      FMap.MapMode = 8;  // MM_ANISOTROPIC
      SetWmfWindow(mf.Box.left, mf.Box.top, double(mf.Box.right) - mf.Box.left, double(mf.Box.bottom) - mf.Box.top);
    }
  }
  ~TPlayer() {
    // A path the metafile left open or unused does not outlive the play.
    if (FPathBegun) AbortPath(FDC);
    // Back to the objects the DC had, then the metafile's objects go.
    for (HGDIOBJ o : FObjects)
      if (o) DeleteObject(o);
    for (HGDIOBJ o : FHeld) DeleteObject(o);
  }
  TPlayer(const TPlayer&) = delete;
  TPlayer& operator=(const TPlayer&) = delete;

  void PlayEmf() {
    const BYTE* d = FMF.Bytes.data();
    size_t off = 0;
    for (uint32_t i = 0; i < FMF.Records; ++i) {
      const DWORD type = MetaU32(d + off), n = MetaU32(d + off + 4);
      EmfRecord(type, d + off, n);
      off += n;
    }
  }

  void PlayWmf() {
    const BYTE* d = FMF.Bytes.data();
    size_t off = kWmfHeaderSize;
    for (uint32_t i = 0; i < FMF.Records; ++i) {
      const size_t n = size_t(MetaU32(d + off)) * 2;
      WmfRecord(MetaU16(d + off + 4), d + off + 6, n - 6);
      off += n;
    }
  }

private:
  // ---- Coordinates ----
  double LX(double x) const {
    if (FMap.MapMode == 7 || FMap.MapMode == 8) x = (x - FMap.WOrgX) * FMap.VExtX / FMap.WExtX + FMap.VOrgX;
    return x;
  }
  double LY(double y) const {
    if (FMap.MapMode == 7 || FMap.MapMode == 8) y = (y - FMap.WOrgY) * FMap.VExtY / FMap.WExtY + FMap.VOrgY;
    return y;
  }
  int X(double x) const { return int(std::lround(std::clamp(LX(x) * FScaleX + FOffX, -1e8, 1e8))); }
  int Y(double y) const { return int(std::lround(std::clamp(LY(y) * FScaleY + FOffY, -1e8, 1e8))); }
  // A length along x or y (pen widths, font heights, corner sizes).
  double ScaleLenX() const {
    double s = FScaleX;
    if (FMap.MapMode == 7 || FMap.MapMode == 8) s *= FMap.VExtX / FMap.WExtX;
    return std::fabs(s);
  }
  double ScaleLenY() const {
    double s = FScaleY;
    if (FMap.MapMode == 7 || FMap.MapMode == 8) s *= FMap.VExtY / FMap.WExtY;
    return std::fabs(s);
  }
  // A scaled length in whole device units, within what the drawing layer can use (a pen wider
  // than the limit already covers every pixel a play rectangle can hold).
  static int Len(double v) { return std::isnan(v) ? 0 : int(std::lround(std::clamp(v, -1e9, 1e9))); }
  RECT Box(double l, double t, double r, double b) const { return RECT{X(l), Y(t), X(r), Y(b)}; }
  // A text record's distances between character origins (logical units, one a character) as
  // device distances: each origin is placed from the sum of the distances before it, so that
  // rounding does not add up along the text.
  void DeviceDistances(std::vector<INT>& dx) const {
    const double scale = ScaleLenX();
    double sum = 0;
    int placed = 0;
    for (INT& d : dx) {
      sum += d;
      const int at = Len(sum * scale);
      d = at - placed;
      placed = at;
    }
  }

  // A WMF's window maps onto the play rectangle (its viewport).
  void SetWmfWindow(double x, double y, double w, double h) {
    FMap.WOrgX = x;
    FMap.WOrgY = y;
    FMap.WExtX = w == 0 ? 1 : w;
    FMap.WExtY = h == 0 ? 1 : h;
    FMap.VOrgX = FRect.left;
    FMap.VOrgY = FRect.top;
    FMap.VExtX = double(FRect.right) - FRect.left;
    FMap.VExtY = double(FRect.bottom) - FRect.top;
    FScaleX = FScaleY = 1;
    FOffX = FOffY = 0;
  }

  // ---- Objects ----
  void Store(uint32_t index, HGDIOBJ o) {
    if (index >= FObjects.size()) {
      if (o) DeleteObject(o);
      return;
    }
    if (FObjects[index]) Delete(index);
    FObjects[index] = o;
  }
  void Select(uint32_t index) {
    HGDIOBJ o = nullptr;
    if (index & 0x80000000u) {
      const uint32_t stock = index & 0x7FFFFFFFu;
      if (stock <= 19) o = GetStockObject(int(stock));
    } else if (index < FObjects.size()) {
      o = FObjects[index];
    }
    if (o) SelectObject(FDC, o);
  }
  void Delete(uint32_t index) {
    if (index >= FObjects.size() || !FObjects[index]) return;
    HGDIOBJ o = FObjects[index];
    // Never delete what the DC holds: the stock object of the kind goes in first.
    const DWORD kind = GetObjectType(o);
    if (GetCurrentObject(FDC, kind) == o) {
      if (kind == OBJ_PEN) SelectObject(FDC, GetStockObject(BLACK_PEN));
      if (kind == OBJ_BRUSH) SelectObject(FDC, GetStockObject(WHITE_BRUSH));
      if (kind == OBJ_FONT) SelectObject(FDC, GetStockObject(SYSTEM_FONT));
    }
    // An object a saved state still holds cannot go yet: it goes when the play ends, after the
    // DC is back to its own state.
    if (!DeleteObject(o)) FHeld.push_back(o);
    FObjects[index] = nullptr;
  }
  HPEN MakePen(UINT style, double width, COLORREF colour) {
    int w = width <= 0 ? 0 : std::max(1, Len(width * ScaleLenX()));
    return CreatePen(int(style & 0x0F), w, colour & 0xFFFFFF);
  }
  HBRUSH MakeBrush(UINT style, COLORREF colour, UINT hatch) {
    LOGBRUSH lb;
    lb.lbStyle = style == BS_SOLID || style == BS_NULL || style == BS_HATCHED ? style : BS_SOLID;
    lb.lbColor = colour & 0xFFFFFF;
    lb.lbHatch = hatch;
    return CreateBrushIndirect(&lb);
  }
  HFONT MakeFont(LOGFONT lf) {
    lf.lfHeight = LONG(Len(lf.lfHeight * ScaleLenY()));
    lf.lfWidth = LONG(Len(lf.lfWidth * ScaleLenX()));
    return CreateFontIndirect(&lf);
  }

  // ---- Save and restore ----
  void Save() {
    SaveDC(FDC);
    FSaved.push_back(FMap);
  }
  void Restore(int which) {
    // Relative (-1 the last) or absolute levels of the metafile's own saves; a level outside
    // them (INT_MIN included) is refused and changes nothing.
    const int64_t depth = int64_t(FSaved.size());
    const int64_t pops = which < 0 ? -int64_t(which) : depth - which + 1;
    if (pops <= 0 || pops > depth) return;
    for (int64_t i = 0; i < pops; ++i) {
      FMap = FSaved.back();
      FSaved.pop_back();
    }
    RestoreDC(FDC, -int(pops));
  }

  // ---- Drawing ----
  void Poly(DWORD kind, const std::vector<POINT>& pts, const std::vector<INT>& counts) {
    if (pts.empty()) return;
    switch (kind) {
      case 0: Polygon(FDC, pts.data(), int(pts.size())); break;
      case 1: Polyline(FDC, pts.data(), int(pts.size())); break;
      case 2: PolyPolygon(FDC, pts.data(), counts.data(), int(counts.size())); break;
      default: {
        size_t at = 0;
        for (INT c : counts) {
          Polyline(FDC, pts.data() + at, c);
          at += size_t(c);
        }
      }
    }
  }
  void Blit(double x, double y, double w, double h, int sx, int sy, int sw, int sh, const BYTE* bmi, size_t cbBmi,
            const BYTE* bits, size_t cbBits) {
    std::vector<BYTE> packed(bmi, bmi + cbBmi);
    packed.insert(packed.end(), bits, bits + cbBits);
    TBmpImage img;
    try {
      img = DecodePackedDib(packed.data(), packed.size());
    } catch (const Exception&) {
      return;  // a damaged picture in a sound metafile: skipped
    }
    if (!img.Pixels) return;
    HBITMAP bmp = CreateBitmapFromSurface(std::move(img.Pixels), true);
    if (!bmp) return;
    HDC src = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(src, bmp);
    const int dx = X(x), dy = Y(y), dw = X(x + w) - dx, dh = Y(y + h) - dy;
    StretchBlt(FDC, dx, dy, dw, dh, src, sx, sy, sw, sh, SRCCOPY);
    SelectObject(src, old);
    DeleteDC(src);
    DeleteObject(bmp);
  }

  void EmfRecord(DWORD type, const BYTE* r, size_t n) {
    (void)n;
    switch (type) {
      case EMR_SETMAPMODE: FMap.MapMode = MetaI32(r + 8); break;
      case EMR_SETWINDOWEXTEX:
        FMap.WExtX = MetaI32(r + 8) ? MetaI32(r + 8) : 1;
        FMap.WExtY = MetaI32(r + 12) ? MetaI32(r + 12) : 1;
        break;
      case EMR_SETWINDOWORGEX:
        FMap.WOrgX = MetaI32(r + 8);
        FMap.WOrgY = MetaI32(r + 12);
        break;
      case EMR_SETVIEWPORTEXTEX:
        FMap.VExtX = MetaI32(r + 8) ? MetaI32(r + 8) : 1;
        FMap.VExtY = MetaI32(r + 12) ? MetaI32(r + 12) : 1;
        break;
      case EMR_SETVIEWPORTORGEX:
        FMap.VOrgX = MetaI32(r + 8);
        FMap.VOrgY = MetaI32(r + 12);
        break;
      case EMR_SETBKMODE: SetBkMode(FDC, MetaI32(r + 8)); break;
      case EMR_SETPOLYFILLMODE: SetPolyFillMode(FDC, MetaI32(r + 8)); break;
      case EMR_SETTEXTALIGN: SetTextAlign(FDC, MetaU32(r + 8)); break;
      case EMR_SETTEXTCOLOR: SetTextColor(FDC, MetaU32(r + 8) & 0xFFFFFF); break;
      case EMR_SETBKCOLOR: SetBkColor(FDC, MetaU32(r + 8) & 0xFFFFFF); break;
      case EMR_SAVEDC: Save(); break;
      case EMR_RESTOREDC: Restore(MetaI32(r + 8)); break;
      case EMR_SELECTOBJECT: Select(MetaU32(r + 8)); break;
      case EMR_DELETEOBJECT: Delete(MetaU32(r + 8)); break;
      case EMR_CREATEPEN: Store(MetaU32(r + 8), MakePen(MetaU32(r + 12), MetaI32(r + 16), MetaU32(r + 24))); break;
      case EMR_CREATEBRUSHINDIRECT: Store(MetaU32(r + 8), MakeBrush(MetaU32(r + 12), MetaU32(r + 16), MetaU32(r + 20))); break;
      case EMR_EXTCREATEFONTINDIRECTW: {
        const BYTE* f = r + 12;
        LOGFONT lf;
        lf.lfHeight = MetaI32(f);
        lf.lfWidth = MetaI32(f + 4);
        lf.lfEscapement = MetaI32(f + 8);
        lf.lfOrientation = MetaI32(f + 12);
        lf.lfWeight = MetaI32(f + 16);
        lf.lfItalic = f[20];
        lf.lfUnderline = f[21];
        lf.lfStrikeOut = f[22];
        lf.lfCharSet = f[23];
        SetLogFontFaceName(lf, Utf8FromUtf16(f + 28, 32).c_str());
        Store(MetaU32(r + 8), MakeFont(lf));
        break;
      }
      case EMR_MOVETOEX: MoveToEx(FDC, X(MetaI32(r + 8)), Y(MetaI32(r + 12)), nullptr); break;
      case EMR_LINETO: LineTo(FDC, X(MetaI32(r + 8)), Y(MetaI32(r + 12))); break;
      case EMR_EXCLUDECLIPRECT:
      case EMR_INTERSECTCLIPRECT: {
        const RECT b = Box(MetaI32(r + 8), MetaI32(r + 12), MetaI32(r + 16), MetaI32(r + 20));
        if (type == EMR_EXCLUDECLIPRECT)
          ExcludeClipRect(FDC, b.left, b.top, b.right, b.bottom);
        else
          IntersectClipRect(FDC, b.left, b.top, b.right, b.bottom);
        break;
      }
      case EMR_RECTANGLE:
      case EMR_ELLIPSE: {
        const RECT b = Box(MetaI32(r + 8), MetaI32(r + 12), MetaI32(r + 16), MetaI32(r + 20));
        if (type == EMR_RECTANGLE)
          Rectangle(FDC, b.left, b.top, b.right, b.bottom);
        else
          Ellipse(FDC, b.left, b.top, b.right, b.bottom);
        break;
      }
      case EMR_ROUNDRECT: {
        const RECT b = Box(MetaI32(r + 8), MetaI32(r + 12), MetaI32(r + 16), MetaI32(r + 20));
        RoundRect(FDC, b.left, b.top, b.right, b.bottom, Len(MetaI32(r + 24) * ScaleLenX()),
                  Len(MetaI32(r + 28) * ScaleLenY()));
        break;
      }
      case EMR_ARC:
      case EMR_CHORD:
      case EMR_PIE: {
        const RECT b = Box(MetaI32(r + 8), MetaI32(r + 12), MetaI32(r + 16), MetaI32(r + 20));
        const int xs = X(MetaI32(r + 24)), ys = Y(MetaI32(r + 28)), xe = X(MetaI32(r + 32)), ye = Y(MetaI32(r + 36));
        if (type == EMR_ARC) Arc(FDC, b.left, b.top, b.right, b.bottom, xs, ys, xe, ye);
        if (type == EMR_CHORD) Chord(FDC, b.left, b.top, b.right, b.bottom, xs, ys, xe, ye);
        if (type == EMR_PIE) Pie(FDC, b.left, b.top, b.right, b.bottom, xs, ys, xe, ye);
        break;
      }
      case EMR_POLYGON:
      case EMR_POLYLINE:
      case EMR_POLYGON16:
      case EMR_POLYLINE16: {
        const bool small = type == EMR_POLYGON16 || type == EMR_POLYLINE16;
        const uint32_t count = MetaU32(r + 24);
        FPoints.resize(count);
        for (uint32_t i = 0; i < count; ++i) {
          const BYTE* p = r + 28 + size_t(i) * (small ? 4 : 8);
          FPoints[i] = small ? POINT{X(I16(p)), Y(I16(p + 2))} : POINT{X(MetaI32(p)), Y(MetaI32(p + 4))};
        }
        Poly(type == EMR_POLYGON || type == EMR_POLYGON16 ? 0 : 1, FPoints, FCounts);
        break;
      }
      case EMR_POLYPOLYLINE:
      case EMR_POLYPOLYGON:
      case EMR_POLYPOLYLINE16:
      case EMR_POLYPOLYGON16: {
        const bool small = type == EMR_POLYPOLYLINE16 || type == EMR_POLYPOLYGON16;
        const uint32_t polys = MetaU32(r + 24), count = MetaU32(r + 28);
        FCounts.resize(polys);
        for (uint32_t i = 0; i < polys; ++i) FCounts[i] = INT(MetaU32(r + 32 + size_t(i) * 4));
        const BYTE* base = r + 32 + size_t(polys) * 4;
        FPoints.resize(count);
        for (uint32_t i = 0; i < count; ++i) {
          const BYTE* p = base + size_t(i) * (small ? 4 : 8);
          FPoints[i] = small ? POINT{X(I16(p)), Y(I16(p + 2))} : POINT{X(MetaI32(p)), Y(MetaI32(p + 4))};
        }
        Poly(type == EMR_POLYPOLYGON || type == EMR_POLYPOLYGON16 ? 2 : 3, FPoints, FCounts);
        break;
      }
      case EMR_EXTTEXTOUTW: {
        const uint32_t chars = MetaU32(r + 44), off = MetaU32(r + 48), options = MetaU32(r + 52),
                       offDx = MetaU32(r + 72);
        const RECT clip = Box(MetaI32(r + 56), MetaI32(r + 60), MetaI32(r + 64), MetaI32(r + 68));
        // The distances, one a UTF-16 unit, when the record holds them all.
        const bool spaced = offDx >= 76 && offDx <= n && uint64_t(chars) * 4 <= n - offDx;
        FDistances.clear();
        const std::string text = Utf8FromUtf16(r + off, chars, spaced ? r + offDx : nullptr, &FDistances);
        if (spaced) DeviceDistances(FDistances);
        ExtTextOut(FDC, X(MetaI32(r + 36)), Y(MetaI32(r + 40)), options & (ETO_OPAQUE | ETO_CLIPPED),
                   (options & (ETO_OPAQUE | ETO_CLIPPED)) ? &clip : nullptr, text,
                   spaced ? FDistances.data() : nullptr);
        break;
      }
      case EMR_BEGINPATH:
        FPathBegun = true;
        BeginPath(FDC);
        break;
      case EMR_ENDPATH: EndPath(FDC); break;
      case EMR_CLOSEFIGURE: CloseFigure(FDC); break;
      case EMR_ABORTPATH: AbortPath(FDC); break;
      case EMR_FILLPATH: FillPath(FDC); break;
      case EMR_STROKEPATH: StrokePath(FDC); break;
      case EMR_STROKEANDFILLPATH: StrokeAndFillPath(FDC); break;
      case EMR_FLATTENPATH: FlattenPath(FDC); break;
      case EMR_WIDENPATH: WidenPath(FDC); break;
      case EMR_SELECTCLIPPATH:
        // A picture only narrows the clip it is played in: the modes that would reach beyond it
        // intersect instead.
        SelectClipPath(FDC, MetaI32(r + 8) == RGN_DIFF ? RGN_DIFF : RGN_AND);
        break;
      case EMR_STRETCHDIBITS: {
        const uint32_t offBmi = MetaU32(r + 48), cbBmi = MetaU32(r + 52), offBits = MetaU32(r + 56), cbBits = MetaU32(r + 60);
        Blit(MetaI32(r + 24), MetaI32(r + 28), MetaI32(r + 72), MetaI32(r + 76), MetaI32(r + 32), MetaI32(r + 36), MetaI32(r + 40), MetaI32(r + 44),
             r + offBmi, cbBmi, r + offBits, cbBits);
        break;
      }
      default: break;  // not played
    }
  }

  void WmfRecord(uint16_t f, const BYTE* p, size_t n) {
    switch (f) {
      case META_SETMAPMODE: break;  // the window always maps onto the rectangle
      case META_SETWINDOWORG: SetWmfWindow(I16(p + 2), I16(p), FMap.WExtX, FMap.WExtY); break;
      case META_SETWINDOWEXT: SetWmfWindow(FMap.WOrgX, FMap.WOrgY, I16(p + 2), I16(p)); break;
      case META_SETBKMODE: SetBkMode(FDC, I16(p)); break;
      case META_SETPOLYFILLMODE: SetPolyFillMode(FDC, I16(p)); break;
      case META_SETTEXTALIGN: SetTextAlign(FDC, MetaU16(p)); break;
      case META_SETTEXTCOLOR: SetTextColor(FDC, MetaU32(p) & 0xFFFFFF); break;
      case META_SETBKCOLOR: SetBkColor(FDC, MetaU32(p) & 0xFFFFFF); break;
      case META_SAVEDC: Save(); break;
      case META_RESTOREDC: Restore(I16(p)); break;
      case META_SELECTOBJECT: Select(MetaU16(p)); break;
      case META_DELETEOBJECT:
        Delete(MetaU16(p));
        FTaken.resize(FObjects.size(), false);
        if (MetaU16(p) < FTaken.size()) FTaken[MetaU16(p)] = false;
        break;
      case META_CREATEPENINDIRECT: Take(MakePen(MetaU16(p), I16(p + 2), MetaU32(p + 6))); break;
      case META_CREATEBRUSHINDIRECT: Take(MakeBrush(MetaU16(p), MetaU32(p + 2), MetaU16(p + 6))); break;
      case META_CREATEFONTINDIRECT: {
        LOGFONT lf;
        lf.lfHeight = I16(p);
        lf.lfWidth = I16(p + 2);
        lf.lfEscapement = I16(p + 4);
        lf.lfOrientation = I16(p + 6);
        lf.lfWeight = I16(p + 8);
        lf.lfItalic = p[10];
        lf.lfUnderline = p[11];
        lf.lfStrikeOut = p[12];
        lf.lfCharSet = p[13];
        SetLogFontFaceName(lf, Utf8FromLatin1(p + 18, std::min<size_t>(32, n - 18)).c_str());
        Take(MakeFont(lf));
        break;
      }
      case META_CREATEPALETTE:
      case META_DIBCREATEPATTERNBRUSH:
      case META_CREATEPATTERNBRUSH:
      case META_CREATEREGION: Take(nullptr); break;
      case META_MOVETO: MoveToEx(FDC, X(I16(p + 2)), Y(I16(p)), nullptr); break;
      case META_LINETO: LineTo(FDC, X(I16(p + 2)), Y(I16(p))); break;
      case META_EXCLUDECLIPRECT:
      case META_INTERSECTCLIPRECT: {
        const RECT b = Box(I16(p + 6), I16(p + 4), I16(p + 2), I16(p));
        if (f == META_EXCLUDECLIPRECT)
          ExcludeClipRect(FDC, b.left, b.top, b.right, b.bottom);
        else
          IntersectClipRect(FDC, b.left, b.top, b.right, b.bottom);
        break;
      }
      case META_RECTANGLE:
      case META_ELLIPSE: {
        const RECT b = Box(I16(p + 6), I16(p + 4), I16(p + 2), I16(p));
        if (f == META_RECTANGLE)
          Rectangle(FDC, b.left, b.top, b.right, b.bottom);
        else
          Ellipse(FDC, b.left, b.top, b.right, b.bottom);
        break;
      }
      case META_ROUNDRECT: {
        const RECT b = Box(I16(p + 10), I16(p + 8), I16(p + 6), I16(p + 4));
        RoundRect(FDC, b.left, b.top, b.right, b.bottom, Len(I16(p + 2) * ScaleLenX()),
                  Len(I16(p) * ScaleLenY()));
        break;
      }
      case META_ARC:
      case META_PIE:
      case META_CHORD: {
        const RECT b = Box(I16(p + 14), I16(p + 12), I16(p + 10), I16(p + 8));
        const int xs = X(I16(p + 6)), ys = Y(I16(p + 4)), xe = X(I16(p + 2)), ye = Y(I16(p));
        if (f == META_ARC) Arc(FDC, b.left, b.top, b.right, b.bottom, xs, ys, xe, ye);
        if (f == META_PIE) Pie(FDC, b.left, b.top, b.right, b.bottom, xs, ys, xe, ye);
        if (f == META_CHORD) Chord(FDC, b.left, b.top, b.right, b.bottom, xs, ys, xe, ye);
        break;
      }
      case META_POLYGON:
      case META_POLYLINE: {
        const uint16_t count = MetaU16(p);
        FPoints.resize(count);
        for (uint16_t i = 0; i < count; ++i) FPoints[i] = POINT{X(I16(p + 2 + i * 4)), Y(I16(p + 4 + i * 4))};
        Poly(f == META_POLYGON ? 0 : 1, FPoints, FCounts);
        break;
      }
      case META_POLYPOLYGON: {
        const uint16_t polys = MetaU16(p);
        FCounts.resize(polys);
        size_t total = 0;
        for (uint16_t i = 0; i < polys; ++i) total += FCounts[i] = MetaU16(p + 2 + i * 2);
        const BYTE* base = p + 2 + size_t(polys) * 2;
        FPoints.resize(total);
        for (size_t i = 0; i < total; ++i) FPoints[i] = POINT{X(I16(base + i * 4)), Y(I16(base + i * 4 + 2))};
        Poly(2, FPoints, FCounts);
        break;
      }
      case META_TEXTOUT: {
        const uint16_t len = MetaU16(p);
        const size_t padded = (size_t(len) + 1) & ~size_t(1);
        const std::string text = Utf8FromLatin1(p + 2, len);
        TextOut(FDC, X(I16(p + 4 + padded)), Y(I16(p + 2 + padded)), text);
        break;
      }
      case META_EXTTEXTOUT: {
        const uint16_t len = MetaU16(p + 4), options = MetaU16(p + 6);
        const bool hasRect = (options & (ETO_OPAQUE | ETO_CLIPPED)) != 0;
        RECT clip{};
        if (hasRect) clip = Box(I16(p + 8), I16(p + 10), I16(p + 12), I16(p + 14));
        const size_t at = 8 + (hasRect ? 8 : 0), padded = (size_t(len) + 1) & ~size_t(1);
        const std::string text = Utf8FromLatin1(p + at, len);
        // The distances follow the string, one a byte, when the record holds them.
        FDistances.clear();
        const bool spaced = at + padded + size_t(len) * 2 <= n;
        if (spaced) {
          for (size_t i = 0; i < len && p[at + i]; ++i) FDistances.push_back(I16(p + at + padded + i * 2));
          DeviceDistances(FDistances);
        }
        ExtTextOut(FDC, X(I16(p + 2)), Y(I16(p)), options & (ETO_OPAQUE | ETO_CLIPPED), hasRect ? &clip : nullptr, text,
                   spaced ? FDistances.data() : nullptr);
        break;
      }
      case META_STRETCHDIB:
      case META_DIBSTRETCHBLT: {
        // rop, (usage), source height, width, y, x, destination height, width, y, x, then the DIB.
        const size_t at = f == META_STRETCHDIB ? 6 : 4;
        const int sh = I16(p + at), sw = I16(p + at + 2), sy = I16(p + at + 4), sx = I16(p + at + 6);
        const int dh = I16(p + at + 8), dw = I16(p + at + 10), dy = I16(p + at + 12), dx = I16(p + at + 14);
        const size_t dib = at + 16;
        Blit(dx, dy, dw, dh, sx, sy, sw, sh, p + dib, n - dib, p + n, 0);
        break;
      }
      default: break;
    }
  }
  // WMF objects take the lowest free slot.
  void Take(HGDIOBJ o) {
    FTaken.resize(FObjects.size(), false);
    for (size_t i = 0; i < FTaken.size(); ++i)
      if (!FTaken[i]) {
        FTaken[i] = true;
        Store(uint32_t(i), o);
        return;
      }
    if (o) DeleteObject(o);
  }

  HDC FDC;
  const TMetafileData& FMF;
  RECT FRect{};
  double FScaleX = 1, FScaleY = 1, FOffX = 0, FOffY = 0;
  TMapping FMap;
  std::vector<TMapping> FSaved;
  std::vector<HGDIOBJ> FObjects;
  std::vector<HGDIOBJ> FHeld;  // deleted by the records while a saved state still held them
  bool FPathBegun = false;
  std::vector<bool> FTaken;
  std::vector<POINT> FPoints;
  std::vector<INT> FDistances;
  std::vector<INT> FCounts;
};

}  // namespace

void CheckEnhMetaFileBits(const BYTE* data, size_t size) { CheckEmf(data, size, nullptr, nullptr, nullptr); }
void CheckWinMetaFileBits(const BYTE* data, size_t size) { CheckWmf(data, size, nullptr, nullptr); }

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data) {
  try {
    auto mf = std::make_unique<TMetafileData>();
    CheckEmf(data, size, &mf->Records, &mf->Objects, &mf->Header);
    mf->Bytes.assign(data, data + size);
    return reinterpret_cast<HENHMETAFILE>(mf.release());
  } catch (const Exception&) {
    return nullptr;
  }
}

HENHMETAFILE bx_gdi::CreateWinMetaFile(const BYTE* data, size_t size, const RECT& box) {
  try {
    auto mf = std::make_unique<TMetafileData>();
    mf->Enhanced = false;
    CheckWmf(data, size, &mf->Records, &mf->Objects);
    mf->Bytes.assign(data, data + size);
    mf->Box = box;
    ENHMETAHEADER& h = mf->Header;
    h.iType = EMR_HEADER;
    h.nSize = kEmfHeaderSize;
    // The box's size in pixels and in 0.01 mm, held within the header's 32-bit fields.
    auto fit = [](double v) { return LONG(std::lround(std::clamp(v, double(INT32_MIN), double(INT32_MAX)))); };
    const double bw = double(box.right) - box.left, bh = double(box.bottom) - box.top;
    h.rclBounds = RECTL{0, 0, fit(bw - 1), fit(bh - 1)};
    h.rclFrame = RECTL{0, 0, fit(bw * 2540.0 / 96.0), fit(bh * 2540.0 / 96.0)};
    h.dSignature = ENHMETA_SIGNATURE;
    h.nBytes = UINT(size);
    h.nRecords = mf->Records;
    h.nHandles = WORD(std::min<uint32_t>(mf->Objects, 0xFFFF));
    h.szlDevice = SIZEL{96 * 10, 96 * 10};
    h.szlMillimeters = SIZEL{254, 254};
    return reinterpret_cast<HENHMETAFILE>(mf.release());
  } catch (const Exception&) {
    return nullptr;
  }
}

HENHMETAFILE SetWinMetaFileBits(UINT size, const BYTE* data, HDC, const METAFILEPICT* pict) {
  RECT box{0, 0, 0, 0};
  if (pict && (pict->mm == 7 || pict->mm == 8) && pict->xExt > 0 && pict->yExt > 0)
    box = RECT{0, 0, LONG(std::lround(pict->xExt * 96.0 / 2540.0)), LONG(std::lround(pict->yExt * 96.0 / 2540.0))};
  return bx_gdi::CreateWinMetaFile(data, size, box);
}

UINT GetEnhMetaFileBits(HENHMETAFILE mf, UINT size, BYTE* data) {
  if (!mf) return 0;
  const std::vector<BYTE>& b = Data(mf)->Bytes;
  if (!data) return UINT(b.size());
  if (size < b.size()) return 0;
  std::memcpy(data, b.data(), b.size());
  return UINT(b.size());
}

UINT GetEnhMetaFileHeader(HENHMETAFILE mf, UINT size, ENHMETAHEADER* header) {
  if (!mf) return 0;
  if (!header) return UINT(sizeof(ENHMETAHEADER));
  if (size < sizeof(ENHMETAHEADER)) return 0;
  *header = Data(mf)->Header;
  return UINT(sizeof(ENHMETAHEADER));
}

BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE mf, const RECT* rect) {
  if (!dc || !mf || !rect) return FALSE;
  const int level = SaveDC(dc);
  if (level <= 0) return FALSE;
  TPlayer player(dc, *Data(mf), *rect);
  if (Data(mf)->Enhanced)
    player.PlayEmf();
  else
    player.PlayWmf();
  // The DC gets its own objects back before the player deletes the metafile's.
  RestoreDC(dc, level);
  return TRUE;
}

BOOL DeleteEnhMetaFile(HENHMETAFILE mf) {
  if (!mf) return FALSE;
  delete Data(mf);
  return TRUE;
}
