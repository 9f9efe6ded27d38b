#pragma once
// Device contexts.
//
// A DC draws on one Surface: a memory DC on the bitmap selected into it, a window or screen DC
// (made by the window layer with CreateSurfaceDC) on part of the screen surface. Coordinates:
//   device = logical - window origin + viewport origin      (MM_TEXT only)
//   surface = device + the DC's surface origin              (set by the DC's creator)
// Every drawing call is clipped by the intersection of the clip region (SelectClipRgn...,
// device coordinates), the visible region given by the creator (device coordinates) and the
// surface bounds.
//
// ---- For the text part of the layer --------------------------------------------------------
// Everything the text output needs is reachable through these calls:
//   font:            GetCurrentObject(dc, OBJ_FONT) -> HFONT; GetObject(font, sizeof(LOGFONT), &lf)
//   colours, mode:   GetTextColor, GetBkColor, GetBkMode, GetTextAlign, GetTextCharacterExtra,
//                    DC_GetTextJustification
//   current point:   GetCurrentPositionEx / MoveToEx (for TA_UPDATECP)
//   coordinates:     LPtoDP / DPtoLP (logical <-> device)
//   clip:            GetClipBox (logical), DC_GetDeviceClipBox (device, includes visible region)
//   drawing:         DC_BlendMask (coverage mask in device coordinates, clipped, honours the
//                    surface depth), DC_FillSolidRect (opaque backgrounds, clipped)
//   paths:           DC_InPath / DC_AppendPathOutline (Paths.h) to put glyph outlines into
//                    the current path between BeginPath and EndPath.

#include "platform/gdi/Types.h"

class Surface;

HDC CreateCompatibleDC(HDC dc);  // a memory DC with a 1x1 monochrome bitmap selected
BOOL DeleteDC(HDC dc);
// A DC on a surface owned by the caller (the screen, a window's area): device (0, 0) is the
// surface pixel (originX, originY). The surface must outlive the DC.
HDC CreateSurfaceDC(Surface* surface, int originX = 0, int originY = 0);
// For the DC's creator: moves the device origin, sets the visible region (device coordinates;
// nullptr = the whole surface). The region is copied.
BOOL DC_SetSurfaceOrigin(HDC dc, int originX, int originY);
BOOL DC_SetVisibleRegion(HDC dc, HRGN region);
// For the DC's creator, when it replaces the surface it gave the DC (a new screen of another
// size): the DC draws on the new surface from now on. FALSE for a DC not made on a surface.
BOOL DC_SetSurface(HDC dc, Surface* surface);
// The surface the DC draws on (the selected bitmap's for a memory DC); nullptr on error.
Surface* DC_GetSurface(HDC dc);
POINT DC_GetSurfaceOrigin(HDC dc);

int SaveDC(HDC dc);              // returns the new save level (>= 1), 0 on error
BOOL RestoreDC(HDC dc, int saved);  // saved > 0: that level; < 0: relative (-1 = last)

int GetDeviceCaps(HDC dc, int index);
// Drawing is immediate: nothing to flush.
inline BOOL GdiFlush() { return TRUE; }

// ---- Coordinates ----------------------------------------------------------------------------
int SetMapMode(HDC dc, int mode);  // only MM_TEXT
int GetMapMode(HDC dc);
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL GetWindowOrgEx(HDC dc, POINT* origin);
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* previous);
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL GetViewportOrgEx(HDC dc, POINT* origin);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* previous);
BOOL LPtoDP(HDC dc, POINT* points, int count);
BOOL DPtoLP(HDC dc, POINT* points, int count);
BOOL GetDCOrgEx(HDC dc, POINT* origin);  // the surface origin

// ---- Attributes -----------------------------------------------------------------------------
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF GetBkColor(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF GetTextColor(HDC dc);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
int SetTextCharacterExtra(HDC dc, int extra);
int GetTextCharacterExtra(HDC dc);
BOOL SetTextJustification(HDC dc, int breakExtra, int breakCount);
void DC_GetTextJustification(HDC dc, int* breakExtra, int* breakCount);
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL GetBrushOrgEx(HDC dc, POINT* origin);
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL GetCurrentPositionEx(HDC dc, POINT* position);
COLORREF GetNearestColor(HDC dc, COLORREF colour);

// ---- Clipping (regions in device coordinates, rectangles in logical ones) --------------------
// SelectClipRgn copies the region (nullptr removes the clip region).
int SelectClipRgn(HDC dc, HRGN region);
int ExtSelectClipRgn(HDC dc, HRGN region, int mode);
// Returns 1 and copies the clip region into region (which must exist), 0 when the DC has no
// clip region, -1 on error.
int GetClipRgn(HDC dc, HRGN region);
int GetClipBox(HDC dc, RECT* rect);  // logical; the result kind (NULLREGION...)
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC dc, int dx, int dy);
BOOL PtVisible(HDC dc, int x, int y);
BOOL RectVisible(HDC dc, const RECT* rect);
// Device-coordinate bounds of everything drawable (clip and visible regions and surface).
int DC_GetDeviceClipBox(HDC dc, RECT* rect);

// ---- Drawing hooks for the text part -----------------------------------------------------------
// Blends colour onto the surface through a coverage mask (0 = nothing, 255 = full colour) whose
// top-left pixel is at device (x, y); clipped. ROP2 is ignored (text is always drawn as copy).
void DC_BlendMask(HDC dc, int x, int y, const uint8_t* coverage, int width, int height, int stride,
                  COLORREF colour);
// Fills a logical rectangle with a colour, clipped, without touching the selected brush.
void DC_FillSolidRect(HDC dc, const RECT& rect, COLORREF colour);
