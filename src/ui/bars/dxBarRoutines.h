#pragma once
// The small routines the manager, the bars, the bar controls, the item controls and the
// painters share: windows and the mouse, message pumps, mouse-leave tracking, the menu sound,
// fonts, clip regions, colours, themed parts, arrows, size grips and the glyph effects that
// draw disabled, hot and selected images.

#include "platform/rtl/System.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Windows.h"
#include "ui/bars/dxBarTypes.h"
#include "ui/foundation/dxUxTheme.h"

class TCustomImageList;
class TdxBarWinControl;

// ---- Windows and input ------------------------------------------------------------------------
// Only with the user32 entry bound: an alpha below 255 makes the window layered with that
// constant alpha; 255 or more removes the layered style and redraws the window with its frame.
void SetLayeredAlpha(HWND AWnd, int AAlpha);
// The class library's control of the window or of its nearest parent window that has one.
TWinControl* FindApplicationControl(HWND AWnd);
// AParent is reached by climbing AWnd's parent windows.
bool IsChildWindowOf(HWND AWnd, HWND AParent);
// The deepest visible child window of AWnd at the client point (AWnd itself when none).
HWND DeepestChildWindowAt(HWND AWnd, POINT AClientPoint);
// The deepest visible window under a screen point.
HWND WindowAtScreenPoint(POINT APoint);
// Takes and dispatches the queued mouse messages (a WM_QUIT met is posted again and ends it).
void PumpMouseMessages();
// The same for WM_PAINT.
void DispatchPaintMessages();
inline void FlushPaintMessages() { DispatchPaintMessages(); }
// The asynchronous state of the primary and the secondary button (swapped buttons followed).
bool IsPrimaryButtonDown();
bool IsSecondaryButtonDown();

// Mouse-leave tracking: the platform's tracking when its entry is bound; otherwise one window
// at a time, polled by a 50 ms thread timer that ends the tracking once the deepest window
// under the cursor is another one. Ending it sends the window WM_MOUSELEAVE.
void BeginMouseTracking(HWND AWnd);
void EndMouseTracking(HWND AWnd);
bool IsMouseTracked(HWND AWnd);

// ---- Small conversions ----------------------------------------------------------------------
// ivAlways for True, ivNever for False.
TdxBarItemVisible VisibleFromBoolean(bool AValue);
// A value below 20 becomes 20.
void ApplyMinimumExtent(int& AValue);
inline void AtLeast20(int& AValue) { ApplyMinimumExtent(AValue); }

// ---- Text, sound and fonts --------------------------------------------------------------------
// Each "&" is deleted and the character that moved into its place kept as it is, so "&&" gives
// "&"; the last character is never examined, so a trailing "&" stays.
String StripAmpersands(const String& AText);
// Plays "MenuPopup" (0) or "MenuCommand" (1) asynchronously, without the default sound and
// without waiting for a busy device.
void PlayMenuSound(int AIndex);
inline void PlaySoundAlias(int AIndex) { PlayMenuSound(AIndex); }
// Deletes the old handle; with AScaled a copy of AFont with the icon-title font's height, at
// least 11 pixels (-10 and above becomes -11); without it a plain copy.
void CreateBarFont(TFont* AFont, HFONT& AHandle, bool AScaled);
// A new font from the handle's logical font.
HFONT CopyFontHandle(HFONT AHandle);

// ---- Clip regions and colours ---------------------------------------------------------------------
// A new region with the DC's clip region and whether it had one; Restore selects it back (or
// none) and deletes it.
HRGN SaveClipRegion(HDC DC, bool& AExisted);
void RestoreClipRegion(HDC DC, HRGN ARegion, bool AExisted);
void AddClipRectangle(HDC DC, const TRect& R);
inline void AddRectToClipRegion(HDC DC, const TRect& R) { AddClipRectangle(DC, R); }
void ExcludeRectFromRegion(HRGN ARegion, const TRect& R);
void FrameHighlightRect(HDC DC, const TRect& R);
// With a non-empty bitmap: its tiles aligned to AOriginRect's top-left corner (negative origins
// included) cover R, clipped to R; else R is filled with ABrush, or a solid brush of AColor.
void FillRectOrTile(HDC DC, const TRect& R, const TRect& AOriginRect, TBitmap* ABitmap, TColor AColor,
                    HBRUSH ABrush);
inline void FillRectWithBitmapOrBrush(HDC DC, const TRect& R, const TRect& AOriginRect, TBitmap* ABitmap,
                                      TColor AColor, HBRUSH ABrush) {
  FillRectOrTile(DC, R, AOriginRect, ABitmap, AColor, ABrush);
}
// 256 bands from AStartColor at the top to AEndColor at the bottom.
void FillVerticalGradient(HDC DC, const TRect& R, TColor AStartColor, TColor AEndColor);
// Bits per pixel of the screen (read by UpdateScreenColorDepth).
void UpdateScreenColorDepth();
int ScreenColorDepth();
// The shared 8 by 8 brush of button-highlight pixels with button-face pixels where row and
// column have equal parity.
void CreateBarCheckerBrush();
HBRUSH BarCheckerBrush();

// ---- Themed parts ---------------------------------------------------------------------------------
// 4 disabled, 6 read-only, else 1.
int ThemedEditState(const TdxBarWinControl* AControl);
int ThemedEditState(bool AEnabled, bool AReadOnly);
TColor ThemedEditColor(HTHEME ATheme, int AState);
TColor ThemedEditTextColor(HTHEME ATheme, int AState);
// The fill colour of the "ToolBar" theme class, else the button-face colour.
TColor ThemedToolbarColor();
TSize SmallCloseButtonSize(HDC DC);
// The "Window" small close button: state 3 pressed, 2 hot, 1 normal; centred vertically in R,
// at its left edge for ASide 1 or 3, else at its right edge; R becomes the part's rectangle.
void DrawSmallCloseButton(HDC DC, TRect& R, bool AHot, int ASide, bool APressed);
TSize SizeGripSize(HDC DC);
// The "ScrollBar" size box in corner ACorner (0 to 3) of R, mirrored to face the corner.
void DrawThemedSizeGrip(HDC DC, TRect& R, int ACorner);

// ---- Arrows, grips and glyphs ---------------------------------------------------------------------
// (n - 1) div 2 + n mod 2, at least 3, where n is R's height - 6, or its width - 8 for a
// horizontal arrow.
int DropArrowSize(const TRect& R, bool AHorizontal);
// A solid triangle centred in R: pointing down, or right when AHorizontal; shadow-coloured when
// disabled (embossed unless AFlat), button text when enabled, highlight text when selected.
void DrawDropArrow(HDC DC, const TRect& R, bool AHorizontal, bool AFlat, bool ASelected, bool AEnabled);
// The system size grip over what is there: only its lines replace the background.
void DrawTransparentSizeGrip(HDC DC, const TRect& R);

// ---- Buttons in menus and lowered buttons (the classic look) --------------------------------------
// The parts of a button in a menu: the image column is the square at the item's left (side =
// the item's height), a one-pixel strip follows it, then the rest of the item; the caption
// starts 2 pixels after the strip.
struct TdxBarMenuButtonParts {
  TRect ImageColumn;
  TRect Strip;
  TRect Rest;
  TRect Caption;
};
TdxBarMenuButtonParts MenuButtonItemParts(const TRect& R);
// The background of a button in a menu round its image column: the strip in the selected
// brush when the item is selected, shows no image and is not down (AStripSelected), else in
// the bar brush; the rest in the selected brush when selected, else in the bar background.
void FillMenuButtonItem(HDC DC, const TdxBarMenuButtonParts& AParts, bool ASelected, bool AStripSelected,
                        HBRUSH ASelectedBrush, HBRUSH ABarBrush, HBRUSH ABackgroundBrush);
// The frame of a lowered button: a sunken outer edge; R shrinks by 1 to the inside.
void DrawSunkenOuterFrame(HDC DC, TRect& R);

// ---- The check mark of menu items -------------------------------------------------------------------
// The check shape at (X, Y) with scale S: the polyline (X + S, Y + 2S) -> (X + 3S, Y + 4S) ->
// (X + 8S, Y - S), drawn ACopies times, each copy one pixel lower than the one before.
void DrawCheckShape(HDC DC, int X, int Y, int S, int ACopies, COLORREF AColor);
// The scale of a menu's check mark: 1 below a 16-point bar font, 2 from it.
int CheckMarkScale(int AFontPointSize);
// The point size of the font selected into DC.
int SelectedFontPointSize(HDC DC);
// The origin of a check mark of scale AScale centred in AArea: the left and top of its box,
// 9 x 7 pixels at scale 1, 18 x 14 at scale 2.
TPoint CheckMarkOrigin(const TRect& AArea, int AScale);

// What DrawBarGlyph does with an image.
struct TdxBarGlyphOptions {
  HBRUSH BackgroundBrush = nullptr;  // fills the background (unless CopyBackground)
  TColor BackgroundColor = clBtnFace;
  bool CopyBackground = false;        // take the background from the DC
  TColor TintColor = clNone;          // tint effect: the glyph in this colour's shades
  bool Grey = false;                  // every channel the average of the three
  bool Fade = false;                  // lifted towards white (not with Grey; deep screens only)
  bool Shadow = false;                // a shadow of the mask 2 pixels right and down, the glyph 1 up-left
  bool Lift = false;                  // the glyph 1 up-left over its mask 1 right and down, in button shadow
  bool ClassicDisabled = false;       // the mask embossed in highlight and shadow
  bool NoHighlightPass = false;       // classic disabled without the highlight pass
  TCustomImageList* Images = nullptr;
  int ImageIndex = -1;
  TBitmap* Bitmap = nullptr;          // used when no image list image is given
};
// Composes the glyph off screen and copies it to R in one piece; the glyph lies at AGlyphRect
// (in R's coordinates).
void DrawBarGlyph(HDC DC, const TRect& R, const TRect& AGlyphRect, const TdxBarGlyphOptions& AOptions);
// Fading is done only on platforms flagged for it at unit start and on screens deeper than 8 bits.
bool GlyphFadingAvailable();
