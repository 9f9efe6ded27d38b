#pragma once
// The memo: the multi-line text editor, standalone and in place.

#include "platform/rtl/System.h"

// Line breaks of a text replacing a memo's selection: every LF immediately followed by CR
// becomes CR LF CR LF; other characters stay.
String cxMemoNormalizeLineBreaks(const String& AText);
// The text a memo shows in a grid cell or a preview (not the full text): up to its first CR or
// LF, and at most 250 characters (code points) in any case.
String cxMemoCellText(const String& AText, bool AFullText);
