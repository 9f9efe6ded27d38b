#pragma once
// The visual-style (theme) binding: the theme functions the suite draws through, behind a
// small provider interface. The provider stands for the visual-style library; the default one
// reports visual styles as unavailable, so that every caller takes its non-themed path. The
// window system's visual-style provider plugs in with dxSetThemeProvider.
//
// Each wrapper has the library function's name and argument order; without a loaded library
// none of them reaches the provider (they answer E_FAIL / false / 0 and draw nothing).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gdi/Types.h"
#include "platform/rtl/ComObj.h"  // HRESULT and its codes

struct HWND__;
using HWND = HWND__*;


// A theme handle; 0 is none.
using HTHEME = uintptr_t;

// Size kinds of GetThemePartSize.
enum THEMESIZE { TS_MIN = 0, TS_TRUE = 1, TS_DRAW = 2 };

// What the suite needs of a visual-style library. Text is UTF-16 as the library takes it.
class IdxThemeProvider {
public:
  virtual ~IdxThemeProvider() = default;
  // The operating system is new enough for visual styles (major > 5, or 5 with minor > 0).
  virtual bool IsWindowsXPOrLater() = 0;
  // Loading the library ("UxTheme.dll"); false when it is missing.
  virtual bool LoadLibrary() = 0;
  virtual void FreeLibrary() = 0;

  virtual HTHEME OpenThemeData(HWND AWnd, const std::u16string& AClassList) = 0;
  virtual HRESULT CloseThemeData(HTHEME ATheme) = 0;
  virtual HRESULT DrawThemeBackground(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT& R,
                                      const RECT* AClipRect) = 0;
  virtual HRESULT DrawThemeText(HTHEME ATheme, HDC DC, int APartId, int AStateId, const std::u16string& AText,
                                int ACharCount, DWORD ATextFlags, DWORD ATextFlags2, const RECT& R) = 0;
  virtual HRESULT DrawThemeEdge(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT& ADestRect,
                                UINT AEdge, UINT AFlags, RECT* AContentRect) = 0;
  virtual HRESULT DrawThemeParentBackground(HWND AWnd, HDC DC, const RECT* R) = 0;
  virtual HRESULT GetThemeBackgroundContentRect(HTHEME ATheme, HDC DC, int APartId, int AStateId,
                                                const RECT& ABoundingRect, RECT& AContentRect) = 0;
  virtual HRESULT GetThemeBackgroundRegion(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT& R,
                                           HRGN& ARegion) = 0;
  virtual HRESULT GetThemePartSize(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT* R,
                                   THEMESIZE ASize, SIZE& APartSize) = 0;
  virtual HRESULT GetThemeColor(HTHEME ATheme, int APartId, int AStateId, int APropId, COLORREF& AColor) = 0;
  virtual bool IsThemeBackgroundPartiallyTransparent(HTHEME ATheme, int APartId, int AStateId) = 0;
  virtual bool IsThemeActive() = 0;
  virtual HRESULT GetCurrentThemeName(std::u16string& AFileName, std::u16string& AColorName,
                                      std::u16string& ASizeName) = 0;
};

// Installs a provider (null: the default one without visual styles). Closes the cached theme
// handles of the previous provider, frees its library, then binds and starts afresh, as at
// start-up. The notificators stay registered.
void dxSetThemeProvider(std::shared_ptr<IdxThemeProvider> AProvider);
IdxThemeProvider& dxThemeProvider();

// Start-up state of the binding: the system is new enough for visual styles (true for this
// platform unless a provider says otherwise).
bool IsWindowsXPOrLater();
// The library is loaded.
bool ThemeLibraryPresent();

HTHEME OpenThemeData(HWND AWnd, const char16_t* AClassList);
HRESULT CloseThemeData(HTHEME ATheme);
HRESULT DrawThemeBackground(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT* R,
                            const RECT* AClipRect = nullptr);
HRESULT DrawThemeBackground(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT& R,
                            const RECT* AClipRect = nullptr);
HRESULT DrawThemeBackground(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT& R, const RECT& AClipRect);
HRESULT DrawThemeText(HTHEME ATheme, HDC DC, int APartId, int AStateId, const std::u16string& AText, int ACharCount,
                      DWORD ATextFlags, DWORD ATextFlags2, const RECT& R);
// 8-bit (UTF-8) text, converted to UTF-16 first; ACharCount counts code points (-1: all).
HRESULT DrawThemeText(HTHEME ATheme, HDC DC, int APartId, int AStateId, const std::string& AText, int ACharCount,
                      DWORD ATextFlags, DWORD ATextFlags2, const RECT& R);
HRESULT DrawThemeEdge(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT& ADestRect, UINT AEdge,
                      UINT AFlags, RECT* AContentRect = nullptr);
// The font selected in DC before the call is selected again after it.
HRESULT DrawThemeParentBackground(HWND AWnd, HDC DC, const RECT* R);
HRESULT GetThemeBackgroundContentRect(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT& ABoundingRect,
                                      RECT& AContentRect);
HRESULT GetThemeBackgroundRegion(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT& R, HRGN& ARegion);
HRESULT GetThemePartSize(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT* R, THEMESIZE ASize,
                         SIZE& APartSize);
HRESULT GetThemePartSize(HTHEME ATheme, HDC DC, int APartId, int AStateId, THEMESIZE ASize, SIZE& APartSize);
// The same without a rectangle, under the name other units use.
HRESULT GetThemePartSizeNoRect(HTHEME ATheme, HDC DC, int APartId, int AStateId, THEMESIZE ASize,
                               SIZE& APartSize);
// The names other units use for the 8-bit text, plain-rectangle and by-reference forms.
HRESULT DrawThemeTextAnsi(HTHEME ATheme, HDC DC, int APartId, int AStateId, const std::string& AText, DWORD ATextFlags,
                          const RECT& R);
HRESULT DrawThemeBackgroundRect(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT& R);
HRESULT GetThemeBackgroundContentRectRef(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT& ABoundingRect,
                                         RECT& AContentRect);
HRESULT GetThemeColor(HTHEME ATheme, int APartId, int AStateId, int APropId, COLORREF& AColor);
bool IsThemeBackgroundPartiallyTransparent(HTHEME ATheme, int APartId, int AStateId);
bool IsThemeActive();
HRESULT GetCurrentThemeName(std::u16string& AFileName, std::u16string& AColorName, std::u16string& ASizeName);

// UTF-8 <-> UTF-16 (invalid sequences become U+FFFD).
std::u16string dxUtf8ToUtf16(const std::string& S);
std::string dxUtf16ToUtf8(const std::u16string& S);
