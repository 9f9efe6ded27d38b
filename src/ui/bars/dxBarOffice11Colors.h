#pragma once
// The roles the Office 2003 bar look gives the numbered colours of the Office 2003 colour set
// (ui/foundation/dxOffice11.h). Where several numbers share the value a role has without a
// themed scheme, the one chosen is the number whose themed values fit the role (the menu
// colour is 32, the near-white of the themed menus; the hot and down gradients are 41/44 and
// 45/46; the face colour is 47 and the detach caption 50, both brushes of the set).

#include "ui/foundation/dxOffice11.h"

namespace dxBarOffice11 {

// Colour numbers, with their value without a themed scheme.
constexpr int DockColor1 = 1;            // button face
constexpr int DockColor2 = 2;            // 20 % button face + 80 % window
constexpr int BarColor1 = 3;             // 22 % button face + 78 % window
constexpr int BarColor2 = 4;             // 96 % button face + 4 % window
constexpr int BarDarkColor1 = 37;        // colour 3 at 92 %
constexpr int BarDarkColor2 = 38;        // colour 4 at 92 %
constexpr int MarkStart[3] = {5, 6, 7};  // normal, hot, pressed
constexpr int MarkEnd[3] = {8, 9, 10};
constexpr int MarkCorner[3] = {13, 14, 15};
constexpr int GripperColor = 11;         // 85 % button face + 15 % window
constexpr int SeparatorDark = 21;        // 70 % button shadow + 30 % window (brush)
constexpr int SeparatorLight = 22;       // white (brush)
constexpr int TextColor = 23;            // button text
constexpr int MarkGlyphLight = 24;       // window
constexpr int CaptionColor = 25;         // button shadow
constexpr int FloatingFrameColor2 = 26;  // colour 4
constexpr int CaptionTextColor = 29;     // button highlight
constexpr int CaptionGlyphHotColor = 30;      // button text
constexpr int CaptionGlyphPressedColor = 31;  // button text
constexpr int MenuColor = 32;            // window (brush)
constexpr int BorderColor = 39;          // button shadow (brush)
constexpr int HotColor1 = 41;            // light tint -2, 30, 72 (brush: the selected brush)
constexpr int HotColor2 = 44;            // as colour 41
constexpr int DownColor1 = 45;           // light tint 14, 44, 40
constexpr int DownColor2 = 46;           // as colour 45
constexpr int FaceColor = 47;            // colour 4 (brush)
constexpr int DownSolidColor = 48;       // light tint 41, 11, 48 (brush)
constexpr int DownHotColor = 49;         // light tint 14, 44, 40 (brush)
constexpr int DetachCaptionColor = 50;   // as colour 47 (brush)
constexpr int MarkGlyphDark = 52;        // button text
constexpr int DisabledTextColor = 53;    // gray text
constexpr int SelectedTextColor = 57;    // button highlight
constexpr int FloatingFrameColor1 = 64;  // button shadow
constexpr int DisabledImageColor = 5;    // 74 % button shadow + 26 % window

inline TColor Color(int N) { return dxOffice11Color(N); }
// The set's brush of colour N, or null while the set is not referenced.
inline HBRUSH Brush(int N) { return dxOffice11Brush(N); }

}  // namespace dxBarOffice11
