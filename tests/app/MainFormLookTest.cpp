// The main window's look: themed by default, classic by the setting or for one run, and
// swapped while the program runs when visual styles are switched.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainFormTestUtil.h"
#include "app/uQor_XMLTreelist.h"
#include "platform/controls/UxTheme.h"
#include "platform/rtl/SettingsStore.h"
#include "platform/win/ScreenReference.h"
#include "ui/bars/dxBarManager.h"
#include "ui/editorset/cxSplitter.h"
#include "ui/foundation/cxLookAndFeelPainters.h"
#include "ui/grids/cxTL.h"

namespace {

using apptest::MainFormTest;

// Every pixel of the screen as it shows.
std::vector<uint32_t> ScreenPixels() {
  std::vector<uint32_t> Pixels;
  Pixels.reserve(size_t(kAppScreenWidth) * kAppScreenHeight);
  for (int Y = 0; Y < kAppScreenHeight; ++Y)
    for (int X = 0; X < kAppScreenWidth; ++X) Pixels.push_back(ScreenPixel(X, Y));
  return Pixels;
}

class MainFormLookTest : public MainFormTest {
protected:
  // Stores the setting as the user's settings store holds it; -1 removes it.
  static void StoreSetting(int AValue) {
    TSettingsStore Store;
    Store.OpenKey("\\Software\\Brelvox\\Appearance", true);
    if (AValue < 0) Store.DeleteValue("VisualStyles");
    else Store.WriteInteger("VisualStyles", AValue);
  }
  static int StoredSetting() {
    TSettingsStore Store;
    if (!Store.OpenKeyReadOnly("\\Software\\Brelvox\\Appearance") || !Store.ValueExists("VisualStyles")) return -1;
    return Store.ReadInteger("VisualStyles");
  }
  // The painters of the window: the menu's and the KML tree's (the screen shows the rest).
  static void ExpectThemed(TMainForm* F, bool AThemed) {
    EXPECT_EQ(F->dxBarManager1->GetRealStyle(), AThemed ? bmsXP : bmsFlat);
    const TcxLookAndFeelPainterClass Tree = F->tlKML1->TreeList()->LookAndFeel()->GetPainter();
    EXPECT_EQ(Tree, AThemed ? static_cast<TcxLookAndFeelPainterClass>(TcxWinXPLookAndFeelPainter::Instance())
                            : static_cast<TcxLookAndFeelPainterClass>(TcxUltraFlatLookAndFeelPainter::Instance()));
  }
};

TEST_F(MainFormLookTest, TheSettingChoosesTheLookAndClassicOverridesItForOneRun) {
  const struct {
    int Stored;  // -1: no setting
    TAppLook Look;
    bool Themed;
  } Cases[] = {
      {-1, TAppLook::Setting, true},  {1, TAppLook::Setting, true},  {0, TAppLook::Setting, false},
      {-1, TAppLook::Classic, false}, {1, TAppLook::Classic, false}, {0, TAppLook::Themed, true},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Stored) + " " + std::to_string(int(C.Look)));
    StoreSetting(C.Stored);
    const bool Before = UxTheme::VisualStylesEnabled();
    TMainForm* F = Start(C.Look);
    ExpectThemed(F, C.Themed);
    Stop();
    // A look for one run leaves the setting as it was, and the run's end the visual styles.
    EXPECT_EQ(StoredSetting(), C.Stored);
    EXPECT_EQ(UxTheme::VisualStylesEnabled(), Before);
  }
}

// Switching visual styles while the window is up swaps the painters and draws the window in
// the other look, the same as a start in that look.
TEST_F(MainFormLookTest, SwitchingVisualStylesAtRunTimeRedrawsInTheOtherLook) {
  TMainForm* F = Start(TAppLook::Themed);
  F->ShowPage(F->tsBuild);
  Pump();
  ExpectThemed(F, true);
  const std::vector<uint32_t> Themed = ScreenPixels();
  Stop();
  F = Start(TAppLook::Classic);
  F->ShowPage(F->tsBuild);
  Pump();
  const std::vector<uint32_t> Classic = ScreenPixels();
  ASSERT_NE(Themed, Classic);

  UxTheme::SetVisualStylesEnabledForSession(true);
  Pump();
  ExpectThemed(F, true);
  EXPECT_EQ(ScreenPixels(), Themed);
  UxTheme::SetVisualStylesEnabledForSession(false);
  Pump();
  ExpectThemed(F, false);
  EXPECT_EQ(ScreenPixels(), Classic);
}

// Themed, the splitter beside the KML tree shows its parent's background, the colour it has
// in the classic look too (it was drawn black).
TEST_F(MainFormLookTest, TheThemedSplitterShowsItsParentsBackground) {
  TMainForm* F = Start(TAppLook::Themed);
  Pump();
  TcxSplitter* S = F->cxSplitter2;
  ASSERT_TRUE(S->Visible());
  const TPoint TopLeft = S->ClientToScreen(TPoint{0, 0});
  ASSERT_TRUE(S->ParentColor());
  const uint32_t Rgb = ColorToRGB(S->Color());  // 0x00BBGGRR, as the classic look fills it
  const uint32_t Face = ((Rgb & 0xFF) << 16) | (Rgb & 0xFF00) | ((Rgb >> 16) & 0xFF);
  int Wrong = 0;
  for (int Y = 0; Y < S->Height(); ++Y)
    for (int X = 0; X < S->Width(); ++X)
      if ((ScreenPixel(TopLeft.x + X, TopLeft.y + Y) & 0xFFFFFFu) != Face) ++Wrong;
  EXPECT_EQ(Wrong, 0) << "pixels of the splitter that are not its parent's colour";
}

}  // namespace
