#pragma once
// Paths: between BeginPath and EndPath, LineTo, Polyline(To), Polygon, PolyPolygon,
// PolyBezier(To), Rectangle, RoundRect, Ellipse, Arc(To), Pie, Chord and MoveToEx add figures
// to the DC's path instead of drawing. The path is kept in device coordinates.

#include "platform/gdi/Types.h"

constexpr BYTE PT_CLOSEFIGURE = 0x01;
constexpr BYTE PT_LINETO = 0x02;
constexpr BYTE PT_BEZIERTO = 0x04;
constexpr BYTE PT_MOVETO = 0x06;

BOOL BeginPath(HDC dc);
BOOL EndPath(HDC dc);
BOOL AbortPath(HDC dc);
BOOL CloseFigure(HDC dc);
BOOL StrokePath(HDC dc);
BOOL FillPath(HDC dc);
BOOL StrokeAndFillPath(HDC dc);
BOOL FlattenPath(HDC dc);
// Replaces the path by the outline of what StrokePath would paint with the current pen: the
// pixel outline of those pixels, as far as the DC can show them (its surface within its visible
// region and clip) and a margin of some pixels beyond; the outline is cut there. Filling it
// paints what the stroke would, and the work follows the DC's pixels whatever the pen's width.
// A memory DC that still holds its stock bitmap shows nothing: there the outline is whole.
BOOL WidenPath(HDC dc);
// A region (device coordinates) of the closed path under the DC's fill mode; the path is
// discarded.
HRGN PathToRegion(HDC dc);
BOOL SelectClipPath(HDC dc, int mode);
// The points of the closed path (logical coordinates) and their PT_ types; with count 0
// returns the number of points; -1 on error.
int GetPath(HDC dc, POINT* points, BYTE* types, int count);

// For the text output: true between BeginPath and EndPath.
bool DC_InPath(HDC dc);
// Appends figures in logical coordinates to the open path: types as PolyDraw takes them
// (PT_MOVETO starts a figure, PT_LINETO, three PT_BEZIERTO points per curve, PT_CLOSEFIGURE
// or-ed into a point's type closes its figure). FALSE when no path is open or types are bad.
BOOL DC_AppendPathOutline(HDC dc, const POINT* points, const BYTE* types, int count);
// The same with points in 1/64 pixel (26.6 fixed point) for sub-pixel glyph outlines.
BOOL DC_AppendPathOutline64(HDC dc, const POINT* points64, const BYTE* types, int count);
