#pragma once
// The fixture of the page-control tests: a fresh headless screen, the fixed test font, a
// settings store of the test's own (visual styles on unless a test switches them), the painters
// registered; helpers to build tab controls and page controls, click and press keys, and read
// the screen.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/SettingsScope.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/Text.h"
#include "platform/win/Screen.h"
#include "ui/foundation/ControlsTestUtil.h"
#include "ui/pagecontrol/cxPC.h"
#include "ui/pagecontrol/cxPCPainters.h"
#include "ui/pagecontrol/cxPCPaintersFactory.h"

namespace pctest {

inline const char* TestFontFile() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

class PageControlTest : public cxtest::ControlsTest {
protected:
  void SetUp() override {
    ControlsTest::SetUp();
    if (std::filesystem::exists(TestFontFile())) SetTextFontFileOverride(TestFontFile());
    FConfig = std::make_unique<TFreshSettingsScope>(std::string(BX_TEST_OUTPUT_DIR) + "/ui_pagecontrol/config");
    cxInitializePCPainters();
    // A fresh screen reports the standard version again.
    DetectHotLightColorSupport();
  }
  void TearDown() override {
    FForms.clear();
    cxFinalizePCPainters();
    FConfig.reset();
    SetTextFontFileOverride("");
    ControlsTest::TearDown();
  }

  // A page control on a shown form, with one page per caption.
  TcxPageControl* MakePageControl(TForm* AForm, const std::vector<std::string>& ACaptions, int AStyle = 9) {
    auto* PC = new TcxPageControl(AForm);
    PC->SetParent(AForm);
    PC->SetStyle(AStyle);
    PC->SetBounds(10, 10, 360, 220);
    for (const std::string& Caption : ACaptions) {
      auto* Page = new TcxTabSheet(AForm);
      Page->SetCaption(Caption);
      Page->SetPageControl(PC);
    }
    return PC;
  }
  // A plain tab control with the captions.
  TcxCustomTabControl* MakeTabControl(TForm* AForm, const std::vector<std::string>& ACaptions, int AStyle = 9) {
    auto* TC = new TcxCustomTabControl(AForm);
    TC->SetParent(AForm);
    TC->SetStyle(AStyle);
    TC->SetBounds(10, 10, 360, 220);
    TC->Tabs()->BeginUpdate();
    for (const std::string& Caption : ACaptions) TC->Tabs()->Add(Caption);
    TC->Tabs()->EndUpdate();
    return TC;
  }
  // The centre of a tab in screen coordinates.
  static TPoint TabCentre(TcxCustomTabControl* AControl, int AVisibleIndex) {
    const TRect R = AControl->VisibleTabList()->GetTab(AVisibleIndex)->GetVisibleBounds();
    return AControl->ClientToScreen(TPoint{(R.left + R.right) / 2, (R.top + R.bottom) / 2});
  }
  void ClickAt(const TPoint& P) {
    InjectClick(P.x, P.y);
    Pump();
  }
  void ClickTab(TcxCustomTabControl* AControl, int AVisibleIndex) { ClickAt(TabCentre(AControl, AVisibleIndex)); }
  void Key(UINT AKey, std::initializer_list<UINT> AHeld = {}) {
    for (UINT H : AHeld) InjectKey(H, true);
    InjectKey(AKey, true);
    InjectKey(AKey, false);
    for (UINT H : AHeld) InjectKey(H, false);
    Pump();
  }
  // The screen's pixel as RGB.
  static COLORREF ScreenAt(int X, int Y) {
    const uint32_t P = ScreenPixel(X, Y);
    return RGB(BYTE(P >> 16), BYTE(P >> 8), BYTE(P));
  }

  std::unique_ptr<TFreshSettingsScope> FConfig;
};

}  // namespace pctest
