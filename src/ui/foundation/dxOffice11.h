#pragma once
// The Office 2003 colour set: 79 colours, 13 solid brushes and three bitmaps shared by every
// painter of the Office 2003 look. With the XP "LUNA.MSSTYLES" visual style active in one of
// its colour variants the colours come from a fixed table per variant, otherwise they are
// derived from the system colours. The set is reference counted and recomputed whenever the
// system colours change. Also here: the colour blends, the two gradient fills, the gripper
// dots, the small drop-down arrow and the selection frame of that look.

#include "ui/foundation/cxGraphics.h"

// 0 none recognised, 1 NORMALCOLOR (blue), 2 HOMESTEAD (olive), 3 METALLIC (silver).
constexpr int dxOffice11SchemeNone = 0;
constexpr int dxOffice11SchemeBlue = 1;
constexpr int dxOffice11SchemeOlive = 2;
constexpr int dxOffice11SchemeSilver = 3;

constexpr int dxOffice11ColorCount = 79;

// The colours, indexed by their number 1..79 (index 0 is unused). Always plain RGB values;
// black before the first computation.
extern TColor dxOffice11Colors[dxOffice11ColorCount + 1];
// dxOffice11Colors[N] by number; black for a number outside 1..79.
TColor dxOffice11Color(int N);

// The colours the Office 2003 tab style draws with, by role (entries of the set above):
// the band and page gradient (the toolbar gradient, light to dark), the active tab and a hot
// navigator button (white into the band's light end, so the active tab joins the page), a
// pressed button (the band gradient reversed), the two lines of a separator (the header's dark
// and light edges), the frame, and the glyph colours (the Office 2003 painter's).
inline TColor Office11BackgroundColor1() { return dxOffice11Color(3); }
inline TColor Office11BackgroundColor2() { return dxOffice11Color(4); }
inline TColor Office11SelectedColor1() { return dxOffice11Color(20); }
inline TColor Office11SelectedColor2() { return dxOffice11Color(3); }
inline TColor Office11PressedColor1() { return dxOffice11Color(4); }
inline TColor Office11PressedColor2() { return dxOffice11Color(3); }
inline TColor Office11SeparatorColor1() { return dxOffice11Color(21); }
inline TColor Office11SeparatorColor2() { return dxOffice11Color(22); }
inline TColor Office11BorderColor() { return dxOffice11Color(39); }
inline TColor Office11TextColor() { return dxOffice11Color(52); }
inline TColor Office11DisabledTextColor() { return dxOffice11Color(53); }

// The solid brush of colour N (19, 20, 21, 22, 32, 39, 41, 42, 47, 48, 49, 50 or 56) while the
// set is referenced; null otherwise or for another number. A handle read before a
// recomputation is invalid afterwards.
HBRUSH dxOffice11Brush(int N);
// The fixed corner colours of the Office 2003 expand button (set when the brushes are made).
TColor dxOffice11ExpandButtonColor1();  // RGB 158, 174, 191
TColor dxOffice11ExpandButtonColor2();  // RGB 46, 70, 95
// The shared bitmaps while the set is referenced (null otherwise): the recoloured sub-menu
// expand mark (16 x 16) and the 11 x 11 expand buttons.
TBitmap* dxOffice11SubMenuExpandBitmap();
TBitmap* dxOffice11ExpandButtonBitmap(bool AExpanded);

// Recolours a sub-menu mark in place: the background (the pixel at 0, 0) and black stay, the
// greys between them are spread from dxOffice11Color4 (darkest) to dxOffice11Color3 (lightest).
void RecolorOffice11SubMenuBitmap(TBitmap& ABitmap);

void AddOffice11ColorsRef();
void RemoveOffice11ColorsRef();
int Office11ColorsRefCount();
// Recomputes the colours; while referenced, also remakes the brushes and bitmaps.
void RecalcOffice11Colors();
int CurrentOffice11Scheme();
bool IsOffice11SchemeThemed();
// The scheme's mid-tone percentage used by GradientFillRectMidTone (41, 125, 40 or 75).
int Office11MidTonePercent();

// Per channel MulDiv(A, P, 100) + MulDiv(B, 100 - P, 100), clamped to 0..255; P = 100 gives A.
TColor BlendColorsPercent(TColor A, TColor B, int APercent);
// Each channel times P / 100, rounded to the nearest (halves to even), at most 255.
TColor ScaleColorPercent(TColor AColor, int APercent);
TColor ButtonFaceTint(bool AStrong);
bool ButtonFaceIsBlack();
bool ButtonFaceIsWhite();
bool IsHighContrastColoredText();

// A linear gradient from AColor1 (left or top) to AColor2 in at most 256 solid bands.
void GradientFillRect(HDC DC, const TRect& R, TColor AColor1, bool AHorizontal, TColor AColor2);
// One-pixel bands from AColor1 through the scheme's mid tone at half the extent to AColor2.
void GradientFillRectMidTone(HDC DC, const TRect& R, TColor AColor1, bool AHorizontal, TColor AColor2);
// The colour GradientFillRect paints at the x (horizontal) or y coordinate.
TColor GradientColorAt(const TRect& R, int ACoordinate, TColor AColor1, bool AHorizontal, TColor AColor2);
void FillRectWithColor(HDC DC, const TRect& R, TColor AColor);
void FrameRectWithColor(HDC DC, const TRect& R, TColor AColor);
// One-pixel frame in the selection colour (the highlight-text colour in high-contrast schemes).
void FrameOffice11Rect(HDC DC, const TRect& R);
void DrawOffice11Gripper(HDC DC, const TRect& R, bool AVertical);
void DrawOffice11DropArrow(HDC DC, const TRect& R, bool ADown, bool AEnabled, bool ASelected);
void DrawOffice11DropArrowSized(HDC DC, const TRect& R, bool ADown, int ASize, bool AEnabled, bool ASelected);
// The size DrawOffice11DropArrow takes for the rectangle.
int Office11DropArrowSize(const TRect& R, bool ADown);
