#pragma once
// Free drawing and value helpers of the extended editors (label, splitter and its hot zones,
// progress bar, check list box): one-pixel frames and lines, rectangle arithmetic, text-output
// flags from alignment settings, colour arithmetic, tests of texts, and rotated fonts.

#include "ui/editors/cxEdit.h"  // TAlignment, TcxEditVertAlignment, Variant

class TCanvas;
class TFont;
class TcxCanvas;

// A one-pixel frame on R whose Right and Bottom are the last column and row drawn: left and
// top edges in A, right and bottom edges in B. Inner is R less one pixel on every side.
void DrawEdgeFrame(TcxCanvas& ACanvas, const TRect& R, TColor A, TColor B, TRect& Inner);
// A line from P1 to P2 in the colour (P2 itself is not drawn).
void DrawColoredLine(TCanvas* ACanvas, TColor AColor, const TPoint& P1, const TPoint& P2);
// Adds each amount to its side (positive amounts move a side right or down).
void ExtendRectSides(TRect& R, int dLeft, int dTop, int dRight, int dBottom);
int RectWidthOrZero(const TRect& R);
int RectHeightOrZero(const TRect& R);

// The flags with the bits of the alignment and text settings added: DrawText (DT_*) flags when
// ADrawTextFamily, else the suite's canvas text flags (cxAlign..., cxWordBreak, ...).
int MakeTextFlags(int AFlags, TAlignment AHorz, TcxEditVertAlignment AVert, bool AEndEllipsis, bool AWordWrap,
                  int ATabWidth, bool ADrawTextFamily, bool AShowAccelChar);

// The colour as RGB (system colours resolved) with each channel moved by its amount, kept
// within 0..255.
TColor BrightenColor(TColor AColor, int dR, int dG, int dB);
bool IsVarNullOrEmpty(const Variant& AValue);
// A text that, without surrounding blanks, is a whole integer.
bool IsIntegerText(const String& S);
// A text of digits, at most one decimal separator of the user's settings and a leading minus,
// converting to a number of magnitude at most 1.7e308.
bool IsFloatText(const String& S);
// The canvas font becomes a copy of AFont, rotated by AAngle degrees (counter-clockwise) when
// it is a TrueType font; returns whether it is one. A font that is not TrueType never rotates.
bool SelectRotatedFont(TCanvas* ACanvas, TFont* AFont, int AAngle);
