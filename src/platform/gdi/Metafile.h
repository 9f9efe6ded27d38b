#pragma once
// Metafiles read from untrusted bytes and played onto a DC: enhanced metafiles (EMF) and
// Windows metafiles (WMF, as the bits after a placeable header). The header, every record's
// size and the record count are checked against the bytes before anything is allocated, and
// the records that are played are checked for their own sizes and counts; anything malformed
// is refused (nullptr from the Set...Bits calls, EInvalidGraphic from the Check... calls).
//
// Playing maps the picture's frame (EMF) or window (WMF) onto the rectangle and draws through
// this layer: objects (pens, brushes, fonts), save and restore, the mapping records (map mode,
// window and viewport origin and extent), clip rectangles, lines, poly(poly)gons and polylines,
// rectangles, rounded rectangles, ellipses, arcs, chords, pies, text and DIB blits, and an EMF's
// paths (begin, end, close figure, abort, fill, stroke, flatten, widen; a clip path only narrows
// the clip the picture is played in). Other records are skipped. No recording: metafiles are
// only read.

#include <cstddef>
#include <cstdint>

#include "platform/gdi/Types.h"

struct HENHMETAFILE__;
using HENHMETAFILE = HENHMETAFILE__*;

struct RECTL {
  LONG left = 0, top = 0, right = 0, bottom = 0;
};
struct SIZEL {
  LONG cx = 0, cy = 0;
};

// The header record of an enhanced metafile (the first 88 bytes of the file).
struct ENHMETAHEADER {
  DWORD iType = 0;
  DWORD nSize = 0;
  RECTL rclBounds;  // device units, inclusive
  RECTL rclFrame;   // 0.01 mm, inclusive
  DWORD dSignature = 0;
  DWORD nVersion = 0;
  DWORD nBytes = 0;
  DWORD nRecords = 0;
  WORD nHandles = 0;
  WORD sReserved = 0;
  DWORD nDescription = 0;
  DWORD offDescription = 0;
  DWORD nPalEntries = 0;
  SIZEL szlDevice;       // the reference device in pixels
  SIZEL szlMillimeters;  // and in millimetres
};

struct METAFILEPICT {
  LONG mm = 0;
  LONG xExt = 0, yExt = 0;  // 0.01 mm for MM_ANISOTROPIC / MM_ISOTROPIC pictures
  void* hMF = nullptr;
};

constexpr DWORD ENHMETA_SIGNATURE = 0x464D4520;
constexpr DWORD EMR_HEADER = 1;
constexpr DWORD EMR_EOF = 14;
// The placeable header that starts a ".wmf" file.
constexpr DWORD WMF_PLACEABLE_KEY = 0x9AC6CDD7;
constexpr size_t WMF_PLACEABLE_SIZE = 22;

// The most records a metafile may hold (a bound for the work a small damaged file can ask for).
constexpr uint64_t METAFILE_MAX_RECORDS = uint64_t(1) << 24;

// A metafile from the bytes of an EMF; nullptr when they are not a sound one.
HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data);
// A metafile from WMF bits (no placeable header). With pict (MM_ANISOTROPIC / MM_ISOTROPIC),
// its extent in 0.01 mm gives the picture's size; without, the metafile's own window does.
HENHMETAFILE SetWinMetaFileBits(UINT size, const BYTE* data, HDC ref, const METAFILEPICT* pict);
// The metafile's bytes as it was made from them; with data == nullptr the size needed. 0 on
// failure.
UINT GetEnhMetaFileBits(HENHMETAFILE mf, UINT size, BYTE* data);
// The header (for a metafile made from WMF bits: one describing it, frame and bounds from its
// window); with header == nullptr the size needed.
UINT GetEnhMetaFileHeader(HENHMETAFILE mf, UINT size, ENHMETAHEADER* header);
// Plays the records onto the DC, the picture's frame mapped onto rect. The DC's state is the
// same afterwards.
BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE mf, const RECT* rect);
BOOL DeleteEnhMetaFile(HENHMETAFILE mf);

// The checks behind the calls above, with the reason in the EInvalidGraphic they raise.
// data/size: a whole EMF; or the WMF bits after the placeable header.
void CheckEnhMetaFileBits(const BYTE* data, size_t size);
void CheckWinMetaFileBits(const BYTE* data, size_t size);

namespace bx_gdi {
// A metafile from WMF bits whose logical box (from the placeable header) maps onto the play
// rectangle unless the records set a window of their own.
HENHMETAFILE CreateWinMetaFile(const BYTE* data, size_t size, const RECT& box);
}  // namespace bx_gdi
