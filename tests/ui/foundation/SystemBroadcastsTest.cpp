// The suite hears the window system's broadcasts through hidden windows of its own: a theme
// switch and a system colour change made through the platform reach the theme manager and the
// look-and-feel listeners, also after the screen was made anew.

#include <gtest/gtest.h>

#include <memory>

#include "LookAndFeelTestUtil.h"
#include "platform/gdi/SysColors.h"
#include "platform/vcl/VclTestUtil.h"
#include "platform/win/Windows.h"
#include "ui/foundation/cxControls.h"
#include "ui/foundation/cxLookAndFeelPainters.h"
#include "ui/foundation/cxLookAndFeels.h"
#include "ui/foundation/dxThemeManager.h"

namespace {

class SystemBroadcastsTest : public VclTest {
protected:
  void SetUp() override {
    VclTest::SetUp();
    FThemes = std::make_unique<lftest::PlatformThemeScope>("broadcasts-config");
  }
  void TearDown() override {
    FThemes.reset();
    ResetSysColors();
    cxFinalizeControls();
    VclTest::TearDown();
  }
  std::unique_ptr<lftest::PlatformThemeScope> FThemes;
};

struct Counter {
  int Calls = 0;
  void Changed() { ++Calls; }
};

}  // namespace

TEST_F(SystemBroadcastsTest, SwitchingVisualStylesOffReachesTheThemeManagerAndTheControls) {
  TForm* Form = MakeForm();
  auto* Control = new TcxControl(Form);
  Control->SetParent(Form);
  Control->LookAndFeel()->SetNativeStyle(true);
  Counter Told;
  TdxThemeChangedNotificator Notificator;
  Notificator.OnThemeChanged = Event<void()>(&Told, &Counter::Changed);
  ASSERT_TRUE(ThemesEnabled());
  EXPECT_EQ(Control->GetPainter(), TcxWinXPLookAndFeelPainter::Instance());

  UxTheme::SetVisualStylesEnabled(false);
  EXPECT_FALSE(ThemesEnabled());
  EXPECT_EQ(Told.Calls, 1);
  EXPECT_EQ(Control->GetPainter(), TcxUltraFlatLookAndFeelPainter::Instance());

  // A new screen: the receiver's window is made again and still hears the switch.
  FForms.clear();
  InitScreen(640, 480);
  UxTheme::SetVisualStylesEnabled(true);
  EXPECT_TRUE(ThemesEnabled());
  EXPECT_EQ(Told.Calls, 2);
  TcxLookAndFeel Native;
  Native.SetNativeStyle(true);
  EXPECT_EQ(Native.GetPainter(), TcxWinXPLookAndFeelPainter::Instance());
}

TEST_F(SystemBroadcastsTest, ASystemColourChangeRecomputesTheOffice2003ColoursBeforeListenersHearOfIt) {
  lftest::ClassicColors Classic;
  TcxLookAndFeel L;
  lftest::LookAndFeelChanges W;
  W.Watch(L);
  const INT Index = COLOR_BTNFACE;
  const COLORREF OldFace = GetSysColor(COLOR_BTNFACE);
  const COLORREF NewFace = RGB(10, 120, 230);
  ASSERT_TRUE(ChangeSystemColors(1, &Index, &NewFace));
  ASSERT_FALSE(W.Changes.empty());
  for (TcxLookAndFeelValues V : W.Changes) EXPECT_EQ(V, TcxLookAndFeelValues{lfvNativeStyle});
  // Without a recognised scheme colour 1 is the button face: already the new one when told.
  EXPECT_EQ(W.Color1, NewFace);
  EXPECT_EQ(ColorToRGB(dxOffice11Color(1)), NewFace);
  ChangeSystemColors(1, &Index, &OldFace);  // the colours of the classic face again
  EXPECT_EQ(ColorToRGB(dxOffice11Color(1)), OldFace);
}
