#pragma once
// The bitmaps of the look-and-feel painters, drawn here and compiled in as named resources:
// the row indicator glyphs "CX_ARROWBITMAP", "CX_EDITBITMAP", "CX_INSERTBITMAP",
// "CX_MULTIDOTBITMAP", "CX_MULTIARROWBITMAP", "CX_FILTERBITMAP" (5 x 9, white background), the
// pin buttons "CX_AUTOHIDEON" / "CX_AUTOHIDEOFF" (12 x 12), the Office 2003 sub-menu mark
// "DXSUBMENUEXPAND" (16 x 16, magenta background) and expand buttons "DXEXPANDBUTTON_MINUS" /
// "DXEXPANDBUTTON_PLUS" (11 x 11).

// Registers them once (later calls do nothing); every loader calls it first.
void cxEnsureLookAndFeelResources();
