#pragma once
// Regions: sets of pixels kept as y-x banded rectangles. A region's coordinates are whatever
// the caller means (clip regions are in device coordinates). Right and bottom are excluded.
// Coordinates are clamped to +-2^27; shaped regions (ellipses, polygons) are built only within
// +-65536 pixels of the origin.

#include <vector>

#include "platform/gdi/Types.h"

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
// The ellipse inscribed in the rectangle, pixel for pixel as Ellipse fills it.
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const RECT* rect);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
// fillMode ALTERNATE or WINDING.
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode);

// dest = src1 op src2 (RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF; RGN_COPY copies src1). Returns the
// kind of the result (NULLREGION, SIMPLEREGION, COMPLEXREGION) or ERROR.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
int GetRgnBox(HRGN region, RECT* rect);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const RECT* rect);
BOOL EqualRgn(HRGN a, HRGN b);
// The region's rectangles in band order (our form of GetRegionData). ERROR on a bad handle.
int GetRegionRects(HRGN region, std::vector<RECT>& rects);
// A region that is the union of the rectangles (our form of ExtCreateRegion).
HRGN CreateRegionFromRects(const std::vector<RECT>& rects);

// Drawing regions (logical coordinates of the DC).
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height);
BOOL InvertRgn(HDC dc, HRGN region);
BOOL PaintRgn(HDC dc, HRGN region);  // with the selected brush
