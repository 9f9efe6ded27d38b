#pragma once
// The fixture of the editor-set tests: a fresh headless screen, the fixed test font, a settings
// store of the test's own with visual styles off unless a test switches them on, and screen
// captures of a control.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/SettingsScope.h"
#include "platform/controls/UxTheme.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/Text.h"
#include "platform/win/Screen.h"
#include "ui/editors/cxEdit.h"
#include "ui/editors/cxEditPaintUtils.h"
#include "ui/editors/cxEditUtils.h"
#include "ui/editorset/cxCheckBox.h"
#include "ui/foundation/ControlsTestUtil.h"
#include "ui/foundation/dxUxThemePlatform.h"

namespace estest {

inline const char* TestFontFile() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

class EditorSetTest : public cxtest::ControlsTest {
protected:
  void SetUp() override {
    ControlsTest::SetUp();
    if (std::filesystem::exists(TestFontFile())) SetTextFontFileOverride(TestFontFile());
    FConfig = std::make_unique<TFreshSettingsScope>(std::string(BX_TEST_OUTPUT_DIR) + "/ui_editorset/config");
    SetVisualStyles(false);
  }
  void TearDown() override {
    FForms.clear();
    dxSetThemeProvider(nullptr);
    FConfig.reset();
    SetTextFontFileOverride("");
    ControlsTest::TearDown();
    FreeCheckMarkMask();
    cxFinalizeEdit();
    cxFinalizeEditPaintUtils();
    cxFinalizeEditUtils();
  }
  static void SetVisualStyles(bool AOn) {
    UxTheme::SetVisualStylesEnabled(AOn);
    if (AOn) dxInstallPlatformThemeProvider();
    else dxSetThemeProvider(nullptr);
  }
  // The control's client area as the screen shows it.
  static std::unique_ptr<TBitmap> Capture(TControl* AControl) {
    UpdateScreen();
    const TPoint Origin = AControl->ClientToScreen(TPoint{0, 0});
    const int W = AControl->Width(), H = AControl->Height();
    auto Bitmap = std::make_unique<TBitmap>(W, H);
    Surface* S = GetBitmapSurface(Bitmap->Handle());
    std::vector<uint32_t> Row(static_cast<size_t>(W));
    for (int Y = 0; Y < H; ++Y) {
      for (int X = 0; X < W; ++X) Row[size_t(X)] = 0xFF000000u | ScreenPixel(Origin.x + X, Origin.y + Y);
      S->WriteRow(Y, 0, W, Row.data());
    }
    return Bitmap;
  }
  static uint32_t PixelOf(TControl* AControl, int X, int Y) {
    UpdateScreen();
    const TPoint P = AControl->ClientToScreen(TPoint{X, Y});
    return ScreenPixel(P.x, P.y);
  }
  std::unique_ptr<TFreshSettingsScope> FConfig;
};

}  // namespace estest
