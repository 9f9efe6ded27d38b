#include "ui/foundation/dxUxTheme.h"

#include "platform/gdi/Objects.h"
#include "platform/rtl/SysUtils.h"
#include "ui/foundation/dxThemeInternal.h"

namespace {

// No visual-style library: the system is new enough for visual styles, but none is loaded.
class TdxNoThemeProvider final : public IdxThemeProvider {
public:
  bool IsWindowsXPOrLater() override { return true; }
  bool LoadLibrary() override { return false; }
  void FreeLibrary() override {}
  HTHEME OpenThemeData(HWND, const std::u16string&) override { return 0; }
  HRESULT CloseThemeData(HTHEME) override { return E_FAIL; }
  HRESULT DrawThemeBackground(HTHEME, HDC, int, int, const RECT&, const RECT*) override { return E_FAIL; }
  HRESULT DrawThemeText(HTHEME, HDC, int, int, const std::u16string&, int, DWORD, DWORD, const RECT&) override {
    return E_FAIL;
  }
  HRESULT DrawThemeEdge(HTHEME, HDC, int, int, const RECT&, UINT, UINT, RECT*) override { return E_FAIL; }
  HRESULT DrawThemeParentBackground(HWND, HDC, const RECT*) override { return E_FAIL; }
  HRESULT GetThemeBackgroundContentRect(HTHEME, HDC, int, int, const RECT&, RECT&) override { return E_FAIL; }
  HRESULT GetThemeBackgroundRegion(HTHEME, HDC, int, int, const RECT&, HRGN&) override { return E_FAIL; }
  HRESULT GetThemePartSize(HTHEME, HDC, int, int, const RECT*, THEMESIZE, SIZE&) override { return E_FAIL; }
  HRESULT GetThemeColor(HTHEME, int, int, int, COLORREF&) override { return E_FAIL; }
  bool IsThemeBackgroundPartiallyTransparent(HTHEME, int, int) override { return false; }
  bool IsThemeActive() override { return false; }
  HRESULT GetCurrentThemeName(std::u16string&, std::u16string&, std::u16string&) override { return E_FAIL; }
};

struct TdxThemeBinding {
  std::shared_ptr<IdxThemeProvider> Provider;
  bool XPOrLater = false;
  bool Loaded = false;
  bool Started = false;
};

TdxThemeBinding& Binding() {
  static TdxThemeBinding B;
  return B;
}

// Start-up of the binding: version check, then the library only on a new enough system.
void Bind(std::shared_ptr<IdxThemeProvider> AProvider) {
  TdxThemeBinding& b = Binding();
  b.Provider = AProvider ? std::move(AProvider) : std::make_shared<TdxNoThemeProvider>();
  b.XPOrLater = b.Provider->IsWindowsXPOrLater();
  b.Loaded = b.XPOrLater && b.Provider->LoadLibrary();
  b.Started = true;
  dxThemeManagerStart();
}

TdxThemeBinding& Bound() {
  TdxThemeBinding& b = Binding();
  if (!b.Started) Bind(nullptr);
  return b;
}

// The provider when the library is loaded, else null: no theme function is ever called
// without the library.
IdxThemeProvider* Lib() {
  TdxThemeBinding& b = Bound();
  return b.Loaded ? b.Provider.get() : nullptr;
}

}  // namespace

void dxSetThemeProvider(std::shared_ptr<IdxThemeProvider> AProvider) {
  TdxThemeBinding& b = Binding();
  if (b.Started) {
    dxThemeManagerStop();
    if (b.Loaded) b.Provider->FreeLibrary();
    b.Loaded = false;
  }
  Bind(std::move(AProvider));
}

IdxThemeProvider& dxThemeProvider() { return *Bound().Provider; }

bool IsWindowsXPOrLater() { return Bound().XPOrLater; }
bool ThemeLibraryPresent() { return Bound().Loaded; }

HTHEME OpenThemeData(HWND AWnd, const char16_t* AClassList) {
  IdxThemeProvider* p = Lib();
  return p && AClassList ? p->OpenThemeData(AWnd, AClassList) : 0;
}

HRESULT CloseThemeData(HTHEME ATheme) {
  IdxThemeProvider* p = Lib();
  return p ? p->CloseThemeData(ATheme) : E_FAIL;
}

HRESULT DrawThemeBackground(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT* R, const RECT* AClipRect) {
  IdxThemeProvider* p = Lib();
  return p && R ? p->DrawThemeBackground(ATheme, DC, APartId, AStateId, *R, AClipRect) : E_FAIL;
}

HRESULT DrawThemeBackground(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT& R, const RECT* AClipRect) {
  return DrawThemeBackground(ATheme, DC, APartId, AStateId, &R, AClipRect);
}

HRESULT DrawThemeBackground(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT& R, const RECT& AClipRect) {
  return DrawThemeBackground(ATheme, DC, APartId, AStateId, &R, &AClipRect);
}

HRESULT DrawThemeText(HTHEME ATheme, HDC DC, int APartId, int AStateId, const std::u16string& AText, int ACharCount,
                      DWORD ATextFlags, DWORD ATextFlags2, const RECT& R) {
  IdxThemeProvider* p = Lib();
  return p ? p->DrawThemeText(ATheme, DC, APartId, AStateId, AText, ACharCount, ATextFlags, ATextFlags2, R) : E_FAIL;
}

HRESULT DrawThemeText(HTHEME ATheme, HDC DC, int APartId, int AStateId, const std::string& AText, int ACharCount,
                      DWORD ATextFlags, DWORD ATextFlags2, const RECT& R) {
  std::u16string w = dxUtf8ToUtf16(AText);
  if (ACharCount >= 0) {
    // Count code points of the 8-bit text into UTF-16 units.
    size_t units = 0;
    int cps = 0;
    while (units < w.size() && cps < ACharCount) {
      units += (w[units] >= 0xD800 && w[units] < 0xDC00 && units + 1 < w.size()) ? 2 : 1;
      ++cps;
    }
    ACharCount = int(units);
  }
  return DrawThemeText(ATheme, DC, APartId, AStateId, w, ACharCount, ATextFlags, ATextFlags2, R);
}

HRESULT DrawThemeEdge(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT& ADestRect, UINT AEdge,
                      UINT AFlags, RECT* AContentRect) {
  IdxThemeProvider* p = Lib();
  return p ? p->DrawThemeEdge(ATheme, DC, APartId, AStateId, ADestRect, AEdge, AFlags, AContentRect) : E_FAIL;
}

HRESULT DrawThemeParentBackground(HWND AWnd, HDC DC, const RECT* R) {
  IdxThemeProvider* p = Lib();
  if (!p) return E_FAIL;
  HGDIOBJ font = GetCurrentObject(DC, OBJ_FONT);
  HRESULT r = p->DrawThemeParentBackground(AWnd, DC, R);
  if (font) SelectObject(DC, font);
  return r;
}

HRESULT GetThemeBackgroundContentRect(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT& ABoundingRect,
                                      RECT& AContentRect) {
  IdxThemeProvider* p = Lib();
  return p ? p->GetThemeBackgroundContentRect(ATheme, DC, APartId, AStateId, ABoundingRect, AContentRect) : E_FAIL;
}

HRESULT GetThemeBackgroundRegion(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT& R, HRGN& ARegion) {
  IdxThemeProvider* p = Lib();
  return p ? p->GetThemeBackgroundRegion(ATheme, DC, APartId, AStateId, R, ARegion) : E_FAIL;
}

HRESULT GetThemePartSize(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT* R, THEMESIZE ASize,
                         SIZE& APartSize) {
  IdxThemeProvider* p = Lib();
  return p ? p->GetThemePartSize(ATheme, DC, APartId, AStateId, R, ASize, APartSize) : E_FAIL;
}

HRESULT GetThemePartSize(HTHEME ATheme, HDC DC, int APartId, int AStateId, THEMESIZE ASize, SIZE& APartSize) {
  return GetThemePartSize(ATheme, DC, APartId, AStateId, nullptr, ASize, APartSize);
}

HRESULT GetThemePartSizeNoRect(HTHEME ATheme, HDC DC, int APartId, int AStateId, THEMESIZE ASize, SIZE& APartSize) {
  return GetThemePartSize(ATheme, DC, APartId, AStateId, nullptr, ASize, APartSize);
}

HRESULT DrawThemeTextAnsi(HTHEME ATheme, HDC DC, int APartId, int AStateId, const std::string& AText, DWORD ATextFlags,
                          const RECT& R) {
  return DrawThemeText(ATheme, DC, APartId, AStateId, AText, -1, ATextFlags, 0, R);
}

HRESULT DrawThemeBackgroundRect(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT& R) {
  return DrawThemeBackground(ATheme, DC, APartId, AStateId, &R, nullptr);
}

HRESULT GetThemeBackgroundContentRectRef(HTHEME ATheme, HDC DC, int APartId, int AStateId, const RECT& ABoundingRect,
                                         RECT& AContentRect) {
  return GetThemeBackgroundContentRect(ATheme, DC, APartId, AStateId, ABoundingRect, AContentRect);
}

HRESULT GetThemeColor(HTHEME ATheme, int APartId, int AStateId, int APropId, COLORREF& AColor) {
  IdxThemeProvider* p = Lib();
  return p ? p->GetThemeColor(ATheme, APartId, AStateId, APropId, AColor) : E_FAIL;
}

bool IsThemeBackgroundPartiallyTransparent(HTHEME ATheme, int APartId, int AStateId) {
  IdxThemeProvider* p = Lib();
  return p && p->IsThemeBackgroundPartiallyTransparent(ATheme, APartId, AStateId);
}

bool IsThemeActive() {
  IdxThemeProvider* p = Lib();
  return p && p->IsThemeActive();
}

HRESULT GetCurrentThemeName(std::u16string& AFileName, std::u16string& AColorName, std::u16string& ASizeName) {
  IdxThemeProvider* p = Lib();
  return p ? p->GetCurrentThemeName(AFileName, AColorName, ASizeName) : E_FAIL;
}

std::u16string dxUtf8ToUtf16(const std::string& S) {
  std::u16string out;
  out.reserve(S.size());
  size_t pos = 0;
  while (pos < S.size()) {
    char32_t cp = Utf8Decode(S, pos);
    if (cp >= 0xD800 && cp < 0xE000) cp = 0xFFFD;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(char16_t(0xD800 + (cp >> 10)));
      out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(char16_t(cp));
    }
  }
  return out;
}

std::string dxUtf16ToUtf8(const std::u16string& S) {
  std::string out;
  out.reserve(S.size());
  for (size_t i = 0; i < S.size(); ++i) {
    char32_t cp = S[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < S.size() && S[i + 1] >= 0xDC00 && S[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (S[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;
    }
    Utf8Append(out, cp);
  }
  return out;
}
