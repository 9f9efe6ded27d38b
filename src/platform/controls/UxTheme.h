#pragma once
// The visual-style provider: the theme functions of the classic visual-style library, drawing
// the themed parts (buttons, edits, combo boxes, scroll bars, headers, tabs, tool bars, rebars,
// progress bars, tree and list views, window parts, explorer bars, track bars, spin buttons,
// status bars) in one look of our own, with the classic class, part and state numbers
// (ThemeParts.h).
//
// Visual styles can be switched off in the per-user settings store (key
// "Software\Brelvox\Appearance", integer value "VisualStyles", 0 = off; missing = on); the
// same key names the style and its colour variant (see SetVisualStyleName). Off,
// IsThemeActive and IsAppThemed answer false and OpenThemeData returns 0, so every caller takes
// its unthemed path. SetVisualStylesEnabled writes the setting and, when the state changes,
// sends WM_THEMECHANGED to every window and then WM_SYSCOLORCHANGE to every top-level window
// (the colours drawn follow the look, as after a change of the desktop's theme).
//
// Theme handles are small numbers from a table; a closed or unknown handle makes every call
// fail (E_FAIL / false) without touching the DC. Everything runs on the window thread.
//
// The functions live in namespace UxTheme so that a unit binding the suite to them under the
// same global names can include this header.

#include <cstdint>
#include <string>

#include "platform/controls/ThemeParts.h"
#include "platform/rtl/ComObj.h"
#include "platform/win/Windows.h"

namespace UxTheme {

using HTHEME = uintptr_t;  // 0 is none
// The result codes are the object runtime's own.
using ::HRESULT;
using ::S_OK;
using ::S_FALSE;
using ::E_FAIL;
using ::E_INVALIDARG;
constexpr HRESULT E_PROP_ID_UNSUPPORTED = int32_t(0x80070490u);

enum THEMESIZE { TS_MIN = 0, TS_TRUE = 1, TS_DRAW = 2 };

struct MARGINS {
  int cxLeftWidth = 0;
  int cxRightWidth = 0;
  int cyTopHeight = 0;
  int cyBottomHeight = 0;
  friend bool operator==(const MARGINS&, const MARGINS&) = default;
};

// WM_PRINTCLIENT flags used by DrawThemeParentBackground.
constexpr LPARAM PRF_CLIENT = 0x4;
constexpr LPARAM PRF_ERASEBKGND = 0x8;

// ---- Opening --------------------------------------------------------------------------------
// classList: class names separated by ";" (case-insensitive, e.g. "Edit;Button"); the first
// class the provider draws is opened. 0 when visual styles are off, no class is known, or the
// window's theme was switched off with SetWindowTheme.
HTHEME OpenThemeData(HWND hwnd, const std::string& classList);
HRESULT CloseThemeData(HTHEME theme);
// The class name a handle was opened for ("" for none); for tests and diagnostics.
std::string GetThemeClassName(HTHEME theme);
// Number of open handles (leak checks in tests).
int OpenThemeHandleCount();

// ---- Drawing --------------------------------------------------------------------------------
HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int partId, int stateId, const RECT* rect, const RECT* clipRect);
// Draws the edge in the part's colours (edge and flags as DrawEdge); with BF_ADJUST the content
// rectangle receives the inside.
HRESULT DrawThemeEdge(HTHEME theme, HDC dc, int partId, int stateId, const RECT* destRect, UINT edge, UINT flags,
                      RECT* contentRect);
// UTF-8 text; charCount counts code points (-1: the whole text). textFlags are DrawText flags;
// textFlags2 may hold DTT_GRAYED. The DC's text colour and background mode are kept.
HRESULT DrawThemeText(HTHEME theme, HDC dc, int partId, int stateId, const std::string& text, int charCount,
                      DWORD textFlags, DWORD textFlags2, const RECT* rect);
// Paints the part of the parent behind the window (its background and client drawing,
// through WM_ERASEBKGND and WM_PRINTCLIENT) into dc, which draws in the window's client
// coordinates; rect (client coordinates) limits it. The DC's state is kept.
HRESULT DrawThemeParentBackground(HWND hwnd, HDC dc, const RECT* rect);

// ---- Metrics --------------------------------------------------------------------------------
HRESULT GetThemeBackgroundContentRect(HTHEME theme, HDC dc, int partId, int stateId, const RECT* boundingRect,
                                      RECT* contentRect);
// The inverse: the bounding rectangle whose content rectangle is contentRect.
HRESULT GetThemeBackgroundExtent(HTHEME theme, HDC dc, int partId, int stateId, const RECT* contentRect,
                                 RECT* extentRect);
// The pixels the background covers; the caller owns the region.
HRESULT GetThemeBackgroundRegion(HTHEME theme, HDC dc, int partId, int stateId, const RECT* rect, HRGN* region);
HRESULT GetThemePartSize(HTHEME theme, HDC dc, int partId, int stateId, const RECT* rect, THEMESIZE size,
                         SIZE* partSize);
HRESULT GetThemeColor(HTHEME theme, int partId, int stateId, int propId, COLORREF* colour);
HRESULT GetThemeInt(HTHEME theme, int partId, int stateId, int propId, int* value);
HRESULT GetThemeMargins(HTHEME theme, HDC dc, int partId, int stateId, int propId, const RECT* rect,
                        MARGINS* margins);
// A system colour (COLOR_xxx) as the theme shows it; theme 0 gives the plain system colour.
COLORREF GetThemeSysColor(HTHEME theme, int colourId);
bool IsThemeBackgroundPartiallyTransparent(HTHEME theme, int partId, int stateId);
bool IsThemePartDefined(HTHEME theme, int partId, int stateId);

// ---- State ----------------------------------------------------------------------------------
bool IsThemeActive();
bool IsAppThemed();
// The style and colour-variant names of the settings (defaults "Brelvox" and "Normal") and the
// size name "Normal" while visual styles are on; E_FAIL (and empty names) when off. The look
// drawn is the same whatever the names; they tell the suite which colour scheme to follow.
HRESULT GetCurrentThemeName(std::string* fileName, std::string* colourName, std::string* sizeName);
// subAppName "" and idList "" switch the window's theme off (OpenThemeData answers 0 for it);
// a non-empty idList replaces the class list the window's controls ask for; both null restore
// the default. The window receives WM_THEMECHANGED.
HRESULT SetWindowTheme(HWND hwnd, const char* subAppName, const char* idList);

// The visual-styles setting. The first question reads it from the settings store;
// ReloadVisualStylesSetting reads it again, with the names below (and broadcasts when one
// changed).
bool VisualStylesEnabled();
void SetVisualStylesEnabled(bool enabled);
// Switches visual styles on or off for this run only, leaving the stored setting as it is (a
// demonstration or a test showing one look); broadcasts like SetVisualStylesEnabled.
void SetVisualStylesEnabledForSession(bool enabled);
void ReloadVisualStylesSetting();
// The names GetCurrentThemeName answers (string values "StyleName" and "ColorName" beside
// "VisualStyles"; such as "Luna.msstyles" and "HomeStead"). Writing them broadcasts
// WM_THEMECHANGED and WM_SYSCOLORCHANGE when they changed.
void SetVisualStyleName(const std::string& styleName, const std::string& colourName);

}  // namespace UxTheme
