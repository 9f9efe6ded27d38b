#pragma once
// Helpers shared by the sources of the editing frame only.

#include <memory>

#include "platform/rtl/System.h"
#include "platform/vcl/Graphics.h"

namespace bx_ui_grids {

// The number of code points of a UTF-8 text.
int CodePointCount(const String& AText);
// The text without its last code point.
String DropLastCodePoint(const String& AText);

// Screen pixels of a rectangle of the bitmap, read from or drawn to the screen at a position.
void CopyScreenToBitmap(TBitmap& ABitmap, const TPoint& AScreenPos, const TRect& ASource);
void CopyBitmapToScreen(TBitmap& ABitmap, const TRect& ASource, const TPoint& AScreenPos);
// Moves a picture of W x H on the screen from one place to an overlapping one. ASaved holds the
// screen under the old place; the screen under the new place is gathered in ATemp from ASaved
// (shifted) and the strips the old place did not cover, the strips of the old place the new one
// no longer covers get their background back, and the two bitmaps swap roles. The caller draws
// the picture at the new place.
void MoveSavedBackground(std::unique_ptr<TBitmap>& ASaved, std::unique_ptr<TBitmap>& ATemp, const TPoint& AOldPos,
                         const TPoint& ANewPos, int W, int H);

}  // namespace bx_ui_grids
