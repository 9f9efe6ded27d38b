#pragma once
// The stateless drawing routines under every editor: filled arrows, one-pixel frame sides,
// orthogonal polylines, glyphs (enabled or greyed, through a buffer), what lies behind a
// transparent editor, the choice of a look-and-feel painter, the conversions between the
// suite's text-output flags and the platform's text-drawing flags, hot-track and flat-border
// colours, and captions without hot-key markers. The painting of an editor's frame, background
// and embedded buttons from its view info (DrawEditFrameAndButtons) lives here as well.

#include "platform/gdi/Types.h"
#include "ui/foundation/cxGraphics.h"
#include "ui/foundation/cxLookAndFeelPainters.h"

class TBitmap;
class TCustomImageList;
class TWinControl;
class TcxCustomEditViewInfo;
struct LOGFONT;

// ---- Arrows, lines and glyphs ------------------------------------------------------------------------

// AExtraArrowCount + 1 filled arrows of size ASize (2 * ASize - 1 across, ASize deep each) one
// after the other along the arrow's axis, centred in R, one pixel right and down when pressed.
void DrawArrow(TcxCanvas& ACanvas, int ASize, const TRect& R, TColor AColor, bool APressedOffset,
               int AExtraArrowCount, TcxArrowDirection ADirection);
// The size of an arrow that fits into ASize: an odd width from the smaller side, the depth
// half of it plus one; (width, depth) for up and down, (depth, width) for left and right.
TSize CalcArrowSize(const TSize& ASize, TcxArrowDirection ADirection);
// One-pixel lines on the sides of R named in ASides; each drawn side of R moves one pixel in.
void DrawRectSides(TcxCanvas& ACanvas, TRect& R, TcxBorders ASides, TColor AColor);
// A polyline of horizontal and vertical segments through APoints[0 .. ALastIndex], its last
// point included. Pixel-exact: every segment is filled as a one-pixel-thick rectangle.
void DrawOrthogonalPolyline(TcxCanvas& ACanvas, const TPoint* APoints, int ALastIndex, bool APixelExact,
                            TColor AColor);
// A glyph at (X, Y): enabled with its transparent colour left out over ABackgroundColor (clNone:
// over what is there), through ABuffer when one is given; disabled greyed.
void DrawBitmapGlyph(TcxCanvas& ACanvas, int X, int Y, TBitmap* ABuffer, TColor ABackgroundColor, bool AEnabled,
                     TBitmap* AGlyph);
void DrawBitmapGlyph(TCanvas& ACanvas, int X, int Y, TBitmap* ABuffer, TColor ABackgroundColor, bool AEnabled,
                     TBitmap* AGlyph);
// One image of the list at R's top-left corner through a bitmap (ABuffer, or a temporary one
// filled with the background colour), enabled or greyed; nothing for an index out of range.
void DrawImageListGlyph(TcxCanvas& ACanvas, TCustomImageList* AImages, int AImageIndex, TBitmap* ABuffer,
                        bool AEnabled, TColor ABackgroundColor, const TRect& R);
// Paints the editor's parent (and the windowed siblings before the editor that overlap it)
// into R of the canvas: what a transparent editor shows behind itself.
void DrawTransparentBackground(TWinControl* AEditor, TCanvas& ACanvas, const TRect& R);
// The top-left point of a size centred in R (offsets halved toward zero); pressed moves each
// coordinate one pixel further when the size still fits.
TPoint CenterSizeInRect(const TRect& R, const TSize& ASize, bool APressed);
// The outer rectangle without the inner one, as four strips.
void FillRectExceptInner(TcxCanvas& ACanvas, const TRect& AOuter, const TRect& AInner, HBRUSH ABrush);
bool IsBitmapUsable(TBitmap* ABitmap);
bool IsImageListUsable(TCustomImageList* AImages);

// ---- Painters, text flags and colours ------------------------------------------------------------------

// The themed painter when native style is asked for and themes are available, else the painter
// of the kind.
TcxLookAndFeelPainterClass PainterClassFor(bool ANativeStyle, TcxLookAndFeelKind AKind);

// The suite's text-output flags (those of the editors' button and cell text).
constexpr Integer cxtoCenterVertically = 1;
constexpr Integer cxtoRight = 2;
constexpr Integer cxtoSingleLine = 16;
constexpr Integer cxtoWordBreak = 32;
constexpr Integer cxtoCalcRect = 256;
constexpr Integer cxtoExpandTabs = 512;
// Text-output flags to the platform's DT_ flags and back; no other flag is carried.
UINT TextOutFormatToDrawTextFormat(Integer AFormat);
Integer DrawTextFormatToTextOutFormat(UINT AFormat);
// The canvas's text flags (cxAlign..., cxSingleLine, cxWordBreak, cxShowEndEllipsis) to the
// flags of the editors' text rows (cxtl...).
Integer CanvasTextFlagsToTextRowFlags(int AFlags);

// The hot-track text colour: the system hot-light colour where the system has one, else blue.
TColor GetHotLightColor();
// The border colour of a hot or focused ultra-flat (or Office 2003) editor.
TColor GetFlatBorderHighlightColor(bool AOffice11);
// The fill of a hot or pressed flat button.
TColor GetFlatButtonStateColor(bool APressed, bool AOffice11);
// The caption without hot-key markers: "&&" becomes "&", a single "&" goes, a trailing "&"
// becomes "_".
String StripHotKeyPrefixes(const String& ACaption);
void SetCanvasLogFont(TcxCanvas& ACanvas, const LOGFONT& ALogFont);
void GetCanvasLogFont(TcxCanvas& ACanvas, LOGFONT& ALogFont);

// Forgets what the unit set at its first use (the hot-light flag), so that the next use asks
// the system again.
void cxFinalizeEditUtils();

// ---- Frame and button painting --------------------------------------------------------------------

// The editor's background, frame (border style or theme), shadow and embedded buttons from a
// calculated view info. ANativeContentMode picks what the themed frame leaves open: 0 the
// theme's content rectangle, 1 the bounds less 3 pixels with the right edge at the client
// rectangle's right edge less 1, 2 the client rectangle.
void DrawEditFrameAndButtons(TcxCanvas& ACanvas, TcxCustomEditViewInfo* AViewInfo, bool AFillContent,
                             int ANativeContentMode);
