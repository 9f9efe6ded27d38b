#pragma once
// A recording visual-style provider for tests: themes can be switched on and off, classes
// made unavailable, and every call is logged ("Open Button", "Close 1", "Background 1 1 2"...).
// Install it with dxSetThemeProvider; ThemeFakeScope restores the default provider.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/Regions.h"
#include "ui/foundation/dxThemeManager.h"
#include "ui/foundation/dxUxTheme.h"

class TdxRecordingThemeProvider : public IdxThemeProvider {
public:
  bool XPOrLater = true;
  bool LibraryAvailable = true;
  bool Active = true;
  // Class names (upper case, UTF-8) that fail to open.
  std::set<std::string> MissingClasses;
  std::u16string ThemeFileName = u"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles";
  // Colours answered by GetThemeColor, by property id; missing ones fail.
  std::map<int, COLORREF> Colors;
  SIZE PartSize{13, 13};
  // Sizes of single parts (by part id), answered before PartSize.
  std::map<int, SIZE> PartSizes;
  // Content margins of GetThemeBackgroundContentRect.
  RECT ContentMargins{2, 2, 2, 2};
  // DrawThemeBackground fills the rectangle with this colour (so pixel tests see it).
  COLORREF BackgroundColor = RGB(0x31, 0x6A, 0xC5);
  std::vector<std::string> Log;
  std::map<HTHEME, std::string> Open;  // handle -> class list it was opened with

  static std::string Upper(const std::u16string& S) {
    std::string r = dxUtf16ToUtf8(S);
    for (char& c : r) c = char(toupper(static_cast<unsigned char>(c)));
    return r;
  }
  int Count(const std::string& Prefix) const {
    int n = 0;
    for (const auto& l : Log) n += l.rfind(Prefix, 0) == 0;
    return n;
  }

  bool IsWindowsXPOrLater() override { return XPOrLater; }
  bool LoadLibrary() override {
    Log.push_back("Load");
    return LibraryAvailable;
  }
  void FreeLibrary() override { Log.push_back("Free"); }
  HTHEME OpenThemeData(HWND, const std::u16string& AClassList) override {
    Log.push_back("Open " + dxUtf16ToUtf8(AClassList));
    if (MissingClasses.count(Upper(AClassList))) return 0;
    HTHEME h = ++FNext;
    Open[h] = dxUtf16ToUtf8(AClassList);
    return h;
  }
  HRESULT CloseThemeData(HTHEME ATheme) override {
    Log.push_back("Close " + std::to_string(ATheme));
    return Open.erase(ATheme) ? S_OK : E_FAIL;
  }
  HRESULT DrawThemeBackground(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT& R,
                              const RECT* AClipRect) override {
    Log.push_back("Background " + std::to_string(ATheme) + " " + std::to_string(APartId) + " " +
                  std::to_string(AStateId));
    RECT r = R;
    if (AClipRect) IntersectRect(&r, &R, AClipRect);
    HBRUSH b = CreateSolidBrush(BackgroundColor);
    FillRect(DC, &r, b);
    DeleteObject(b);
    return Open.count(ATheme) ? S_OK : E_FAIL;
  }
  HRESULT DrawThemeText(HTHEME ATheme, HDC, int APartId, int AStateId, const std::u16string& AText, int ACharCount,
                        DWORD, DWORD, const RECT&) override {
    Log.push_back("Text " + std::to_string(ATheme) + " " + std::to_string(APartId) + " " + std::to_string(AStateId) +
                  " " + dxUtf16ToUtf8(ACharCount < 0 ? AText : AText.substr(0, size_t(ACharCount))));
    return S_OK;
  }
  HRESULT DrawThemeEdge(HTHEME ATheme, HDC, int APartId, int AStateId, const RECT& ADestRect, UINT, UINT,
                        RECT* AContentRect) override {
    Log.push_back("Edge " + std::to_string(ATheme) + " " + std::to_string(APartId) + " " + std::to_string(AStateId));
    if (AContentRect) *AContentRect = ADestRect;
    return S_OK;
  }
  HRESULT DrawThemeParentBackground(HWND, HDC DC, const RECT*) override {
    Log.push_back("ParentBackground");
    // Leaves another font selected, as the library may.
    SelectObject(DC, GetStockObject(SYSTEM_FIXED_FONT));
    return S_OK;
  }
  HRESULT GetThemeBackgroundContentRect(HTHEME, HDC, int, int, const RECT& ABoundingRect, RECT& AContentRect) override {
    AContentRect = {ABoundingRect.left + ContentMargins.left, ABoundingRect.top + ContentMargins.top,
                    ABoundingRect.right - ContentMargins.right, ABoundingRect.bottom - ContentMargins.bottom};
    return S_OK;
  }
  HRESULT GetThemeBackgroundRegion(HTHEME, HDC, int, int, const RECT& R, HRGN& ARegion) override {
    ARegion = CreateRectRgnIndirect(&R);
    return S_OK;
  }
  HRESULT GetThemePartSize(HTHEME, HDC, int APartId, int, const RECT*, THEMESIZE, SIZE& APartSize) override {
    auto It = PartSizes.find(APartId);
    APartSize = It != PartSizes.end() ? It->second : PartSize;
    return S_OK;
  }
  HRESULT GetThemeColor(HTHEME, int, int, int APropId, COLORREF& AColor) override {
    auto it = Colors.find(APropId);
    if (it == Colors.end()) return E_FAIL;
    AColor = it->second;
    return S_OK;
  }
  bool IsThemeBackgroundPartiallyTransparent(HTHEME, int, int) override { return false; }
  bool IsThemeActive() override { return Active; }
  HRESULT GetCurrentThemeName(std::u16string& AFileName, std::u16string& AColorName,
                              std::u16string& ASizeName) override {
    AFileName = ThemeFileName;
    AColorName = u"NormalColor";
    ASizeName = u"NormalSize";
    return S_OK;
  }

private:
  HTHEME FNext = 0;
};

// Installs a recording provider for the scope of a test.
struct ThemeFakeScope {
  std::shared_ptr<TdxRecordingThemeProvider> Fake = std::make_shared<TdxRecordingThemeProvider>();
  explicit ThemeFakeScope(bool AActive = true) {
    Fake->Active = AActive;
    dxSetThemeProvider(Fake);
  }
  ~ThemeFakeScope() { dxSetThemeProvider(nullptr); }
  // The window system's broadcast after the user switched themes.
  void SwitchThemes(bool AActive) {
    Fake->Active = AActive;
    dxThemeManagerWndProc(dxWM_THEMECHANGED, 0, 0);
  }
};
