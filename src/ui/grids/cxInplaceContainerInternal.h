#pragma once
// Helpers shared by the sources of the editing frame only.

#include "platform/rtl/System.h"

namespace bx_ui_grids {

// The number of code points of a UTF-8 text.
int CodePointCount(const String& AText);
// The text without its last code point.
String DropLastCodePoint(const String& AText);

}  // namespace bx_ui_grids
