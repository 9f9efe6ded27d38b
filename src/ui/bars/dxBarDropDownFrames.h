#pragma once
// The frame of a resizable drop-down window the bar items open: a band along its top or bottom
// edge with a size grip in one corner and a close button at the band's other end, and the
// one-pixel window frame. Corners: 0 upper left, 1 upper right, 2 lower left, 3 lower right
// (0 and 1 put the band at the top; the grip sits on the corner's side). Stateless routines.

#include "platform/vcl/Graphics.h"
#include "platform/win/Windows.h"

// SM_CYHSCROLL + 3, or SM_CYSIZE + 1 when SM_CYHSCROLL + 2 < SM_CYSIZE.
int DropDownBandHeight();
// The corner a drop-down at ADropDown takes against its owner at AOwner: +1 when the owner's
// left lies left of the drop-down's right, +2 when the owner's bottom lies above the
// drop-down's bottom.
int GripCorner(const TRect& AOwner, const TRect& ADropDown);
// Paints the size grip in the corner's square of R (SM_CXVSCROLL by SM_CYHSCROLL, with a 2-pixel
// button-face strip on its outer and band-edge sides); R becomes the square.
void PaintSizeGrip(HDC DC, TRect& R, int ACorner);
// Paints the close button at the other end of R; R becomes its square.
void PaintCloseButton(HDC DC, TRect& R, bool AHot, int ACorner, bool AFlat, bool APressed);
// Paints the window's frame and, with a band, the band; the grip's and close button's hit
// rectangles come back in client coordinates (both empty without a band).
void PaintDropDownFrame(HWND AWindow, bool AHasBand, bool AFlat, int ACorner, TRect& AGripRect,
                        TRect& ACloseRect, bool AHot, bool ADown);

// Text put out with a string argument.
int DrawTextString(HDC DC, const String& AText, int ACount, UINT AFormat, TRect& R);
BOOL TextOutString(HDC DC, int X, int Y, const String& AText, const TRect& R, UINT AOptions);
BOOL TextExtentOf(HDC DC, const String& AText, int ACount, TSize& ASize);
