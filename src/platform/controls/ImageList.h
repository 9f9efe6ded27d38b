#pragma once
// Image lists of the common controls: images of one size with their transparency (a mask, a
// mask colour or per-pixel alpha), drawn normal, transparent, blended for selection and focus,
// with up to fifteen overlay images. A handle stays checkable: every call on a destroyed or
// unknown handle fails (FALSE / -1) instead of touching freed memory.

#include <cstdint>

#include "platform/gdi/Types.h"
#include "platform/win/Windows.h"

struct _IMAGELIST;
using HIMAGELIST = _IMAGELIST*;

constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_COLORDDB = 0x00FE;
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR16 = 0x0010;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;

constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
constexpr UINT ILD_MASK = 0x0010;
constexpr UINT ILD_IMAGE = 0x0020;
constexpr UINT ILD_BLEND25 = 0x0002;
constexpr UINT ILD_BLEND50 = 0x0004;
constexpr UINT ILD_FOCUS = ILD_BLEND25;
constexpr UINT ILD_SELECTED = ILD_BLEND50;
constexpr UINT ILD_BLEND = ILD_BLEND50;
constexpr UINT ILD_OVERLAYMASK = 0x0F00;
constexpr UINT INDEXTOOVERLAYMASK(UINT i) { return i << 8; }

constexpr UINT ILCF_MOVE = 0x0000;
constexpr UINT ILCF_SWAP = 0x0001;

constexpr COLORREF CLR_NONE = 0xFFFFFFFFu;
constexpr COLORREF CLR_DEFAULT = 0xFF000000u;

// cx, cy: the image size (both > 0); flags: ILC_xxx. initial and grow only reserve room.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// Adds the bitmap as images (one per image width, left to right; a narrower rest is dropped).
// mask: white pixels are transparent (nullptr: opaque, unless a 32-bit image brings alpha).
// Returns the index of the first new image, -1 on failure.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// As ImageList_Add; pixels of the colour mask are transparent.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask);
// Replaces image i by the first image of the bitmap (i = -1 adds it); the index, -1 on failure.
int ImageList_ReplaceBitmap(HIMAGELIST list, int i, HBITMAP image, HBITMAP mask);
BOOL ImageList_Replace(HIMAGELIST list, int i, HBITMAP image, HBITMAP mask);
// Removes image i (-1: all); overlays that named removed images are cleared, later ones move.
BOOL ImageList_Remove(HIMAGELIST list, int i);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
COLORREF ImageList_GetBkColor(HIMAGELIST list);
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF colour);  // the old colour
// Makes image the overlay number overlay (1..15) that INDEXTOOVERLAYMASK(overlay) draws.
BOOL ImageList_SetOverlayImage(HIMAGELIST list, int image, int overlay);
// Draws image i at (x, y): dx, dy (0: the image's) limit the part drawn. bk: the colour under
// transparent pixels (CLR_NONE: left transparent; CLR_DEFAULT: the list's background colour),
// ILD_TRANSPARENT always leaves them. fg: the blend colour of ILD_BLEND25 / ILD_BLEND50
// (CLR_DEFAULT: the highlight colour, CLR_NONE: no blending). ILD_MASK draws the mask;
// ILD_IMAGE draws the image without its mask (every pixel opaque).
BOOL ImageList_DrawEx(HIMAGELIST list, int i, HDC dc, int x, int y, int dx, int dy, COLORREF bk, COLORREF fg,
                      UINT style);
BOOL ImageList_Draw(HIMAGELIST list, int i, HDC dc, int x, int y, UINT style);
// A new image size; removes every image (and overlay). FALSE for a bad size.
BOOL ImageList_SetIconSize(HIMAGELIST list, int cx, int cy);
// Within one list: ILCF_SWAP swaps images src and dst, ILCF_MOVE copies image src over dst.
BOOL ImageList_Copy(HIMAGELIST dst, int iDst, HIMAGELIST src, int iSrc, UINT flags);

// The list's own pixel form, for the class library's image lists: cx * cy pixels, rows top-down,
// 0xAARRGGBB with straight alpha (0: transparent, 255: opaque).
// Copies image i's pixels out; FALSE for a bad index.
BOOL ImageList_GetImagePixels(HIMAGELIST list, int i, uint32_t* pixels);
// Inserts an image before image i (i = -1 or the count: appended); overlays stay with their
// images. The new image's index, -1 on failure.
int ImageList_InsertPixels(HIMAGELIST list, int i, const uint32_t* pixels);
BOOL ImageList_ReplacePixels(HIMAGELIST list, int i, const uint32_t* pixels);
// The image of overlay number overlay (1..15), -1 for none.
int ImageList_GetOverlayImage(HIMAGELIST list, int overlay);
