#pragma once
// Shared helpers of the look-and-feel tests: a small bitmap with a TcxCanvas over it, pixel
// reading, the classic system colours, and theme providers for the Office 2003 schemes.

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/SettingsScope.h"
#include "platform/controls/UxTheme.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SysColors.h"
#include "ui/foundation/cxGraphics.h"
#include "ui/foundation/cxLookAndFeels.h"
#include "ui/foundation/dxOffice11.h"
#include "ui/foundation/dxThemeFake.h"
#include "ui/foundation/dxUxThemePlatform.h"

namespace lftest {

inline COLORREF Rgb(TColor C) { return ColorToRGB(C); }

struct Sheet {
  explicit Sheet(int W = 32, int H = 32, TColor ABackground = clWhite)
      : Bitmap(W, H), Canvas(Bitmap.Canvas()), Background(Rgb(ABackground)) {
    Canvas.FillRect(MakeRect(0, 0, W, H), ABackground);
  }
  COLORREF At(int X, int Y) const {
    const uint32_t p = GetBitmapSurface(Bitmap.Handle())->GetPixel32(X, Y);
    return RGB(BYTE(p >> 16), BYTE(p >> 8), BYTE(p));
  }
  // The bounds of the pixels that differ from the background (empty when none).
  TRect Ink() const {
    TRect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < Bitmap.Height(); ++y)
      for (int x = 0; x < Bitmap.Width(); ++x)
        if (At(x, y) != Background)
          r = {std::min<int>(r.left, x), std::min<int>(r.top, y), std::max<int>(r.right, x + 1),
               std::max<int>(r.bottom, y + 1)};
    return r.left == INT_MAX ? cxEmptyRect : r;
  }
  // Rows of '.' (background), '#' (AInk) and '?' (anything else) over the rectangle.
  std::string Art(const TRect& R, TColor AInk) const {
    std::string s;
    const COLORREF Ink = Rgb(AInk);
    for (int y = R.top; y < R.bottom; ++y) {
      for (int x = R.left; x < R.right; ++x) {
        COLORREF c = At(x, y);
        s += c == Background ? '.' : c == Ink ? '#' : '?';
      }
      s += '\n';
    }
    return s;
  }
  int Count(TColor C) const {
    int n = 0;
    for (int y = 0; y < Bitmap.Height(); ++y)
      for (int x = 0; x < Bitmap.Width(); ++x) n += At(x, y) == Rgb(C);
    return n;
  }
  mutable TBitmap Bitmap;
  TcxCanvas Canvas;
  COLORREF Background;
};

// The classic colours for the test's duration.
struct ClassicColors {
  ClassicColors() { ResetSysColors(); }
  ~ClassicColors() { ResetSysColors(); }
};

// A recording provider whose current visual style is a given file and colour variant.
class TSchemeThemeProvider : public TdxRecordingThemeProvider {
public:
  std::u16string ColorName = u"NormalColor";
  bool NameFails = false;
  HRESULT GetCurrentThemeName(std::u16string& AFileName, std::u16string& AColorName,
                              std::u16string& ASizeName) override {
    if (NameFails) return E_FAIL;
    AFileName = ThemeFileName;
    AColorName = ColorName;
    ASizeName = u"NormalSize";
    return S_OK;
  }
};

struct SchemeScope {
  std::shared_ptr<TSchemeThemeProvider> Fake = std::make_shared<TSchemeThemeProvider>();
  SchemeScope(const std::u16string& AFile, const std::u16string& AColor, bool AActive = true) {
    Fake->ThemeFileName = AFile;
    Fake->ColorName = AColor;
    Fake->Active = AActive;
    dxSetThemeProvider(Fake);
    RecalcOffice11Colors();
  }
  ~SchemeScope() {
    dxSetThemeProvider(nullptr);
    RecalcOffice11Colors();
  }
};

// Windows' MulDiv: rounded to the nearest, halves away from zero.
inline int MulDivRef(int A, int B, int C) {
  long long n = (long long)A * B;
  long long q = (std::llabs(n) * 2 + std::llabs(C)) / (2 * std::llabs(C));
  return int((n < 0) != (C < 0) ? -q : q);
}

// The platform's own visual styles for a test: the settings in a fresh folder of this run's own
// named after AName (so the switch, the style and its colour variant start at their defaults)
// and the binding over the platform's provider; both undone at the end.
struct PlatformThemeScope {
  explicit PlatformThemeScope(const std::string& AName)
      : Settings(std::string(BX_TEST_OUTPUT_DIR) + "/ui_foundation/" + AName) {
    dxInstallPlatformThemeProvider();
  }
  ~PlatformThemeScope() { dxSetThemeProvider(nullptr); }
  TFreshSettingsScope Settings;
};

// What a look and feel's OnChanged told, with the Office 2003 colour 1 as it was at that moment.
struct LookAndFeelChanges {
  std::vector<TcxLookAndFeelValues> Changes;
  COLORREF Color1 = 0;
  void Changed(TcxLookAndFeel*, TcxLookAndFeelValues V) {
    Changes.push_back(V);
    Color1 = ColorToRGB(dxOffice11Color(1));
  }
  void Watch(TcxLookAndFeel& L) { L.OnChanged = decltype(L.OnChanged)(this, &LookAndFeelChanges::Changed); }
};

}  // namespace lftest
