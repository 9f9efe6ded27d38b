#include "ui/foundation/dxUxThemePlatform.h"

#include "platform/controls/UxTheme.h"

namespace {

class TdxPlatformThemeProvider final : public IdxThemeProvider {
public:
  // The provider is part of the program: always present on this platform.
  bool IsWindowsXPOrLater() override { return true; }
  bool LoadLibrary() override { return true; }
  void FreeLibrary() override {}

  HTHEME OpenThemeData(HWND AWnd, const std::u16string& AClassList) override {
    return UxTheme::OpenThemeData(AWnd, dxUtf16ToUtf8(AClassList));
  }
  HRESULT CloseThemeData(HTHEME ATheme) override { return UxTheme::CloseThemeData(ATheme); }
  HRESULT DrawThemeBackground(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT& R,
                              const RECT* AClipRect) override {
    return UxTheme::DrawThemeBackground(ATheme, DC, APartId, AStateId, &R, AClipRect);
  }
  HRESULT DrawThemeText(HTHEME ATheme, HDC DC, int APartId, int AStateId, const std::u16string& AText,
                        int ACharCount, DWORD ATextFlags, DWORD ATextFlags2, const RECT& R) override {
    // The count is of UTF-16 units here and of code points in the provider: cut before converting.
    std::u16string text = AText;
    if (ACharCount >= 0 && size_t(ACharCount) < text.size()) {
      size_t n = size_t(ACharCount);
      if (n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;  // no half surrogate pair
      text.resize(n);
    }
    return UxTheme::DrawThemeText(ATheme, DC, APartId, AStateId, dxUtf16ToUtf8(text), -1, ATextFlags, ATextFlags2,
                                  &R);
  }
  HRESULT DrawThemeEdge(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT& ADestRect, UINT AEdge,
                        UINT AFlags, RECT* AContentRect) override {
    return UxTheme::DrawThemeEdge(ATheme, DC, APartId, AStateId, &ADestRect, AEdge, AFlags, AContentRect);
  }
  HRESULT DrawThemeParentBackground(HWND AWnd, HDC DC, const RECT* R) override {
    return UxTheme::DrawThemeParentBackground(AWnd, DC, R);
  }
  HRESULT GetThemeBackgroundContentRect(HTHEME ATheme, HDC DC, int APartId, int AStateId,
                                        const RECT& ABoundingRect, RECT& AContentRect) override {
    return UxTheme::GetThemeBackgroundContentRect(ATheme, DC, APartId, AStateId, &ABoundingRect, &AContentRect);
  }
  HRESULT GetThemeBackgroundRegion(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT& R,
                                   HRGN& ARegion) override {
    return UxTheme::GetThemeBackgroundRegion(ATheme, DC, APartId, AStateId, &R, &ARegion);
  }
  HRESULT GetThemePartSize(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT* R, THEMESIZE ASize,
                           SIZE& APartSize) override {
    return UxTheme::GetThemePartSize(ATheme, DC, APartId, AStateId, R, UxTheme::THEMESIZE(int(ASize)), &APartSize);
  }
  HRESULT GetThemeColor(HTHEME ATheme, int APartId, int AStateId, int APropId, COLORREF& AColor) override {
    return UxTheme::GetThemeColor(ATheme, APartId, AStateId, APropId, &AColor);
  }
  bool IsThemeBackgroundPartiallyTransparent(HTHEME ATheme, int APartId, int AStateId) override {
    return UxTheme::IsThemeBackgroundPartiallyTransparent(ATheme, APartId, AStateId);
  }
  bool IsThemeActive() override { return UxTheme::IsThemeActive(); }
  HRESULT GetCurrentThemeName(std::u16string& AFileName, std::u16string& AColorName,
                              std::u16string& ASizeName) override {
    std::string file, colour, size;
    const HRESULT r = UxTheme::GetCurrentThemeName(&file, &colour, &size);
    AFileName = dxUtf8ToUtf16(file);
    AColorName = dxUtf8ToUtf16(colour);
    ASizeName = dxUtf8ToUtf16(size);
    return r;
  }
};

}  // namespace

std::shared_ptr<IdxThemeProvider> dxCreatePlatformThemeProvider() {
  return std::make_shared<TdxPlatformThemeProvider>();
}

void dxInstallPlatformThemeProvider() { dxSetThemeProvider(dxCreatePlatformThemeProvider()); }
