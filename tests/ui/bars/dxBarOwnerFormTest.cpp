// The owner form's messages: floating bars hide while the form is inactive and show again
// without taking the activation; F1 over an open menu asks for the selected item's help.

#include <gtest/gtest.h>

#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class OwnerFormTest : public BarsTest {
protected:
  struct THelpLog {
    std::vector<std::pair<uint16_t, NativeInt>> Calls;
    bool Help(uint16_t ACommand, NativeInt AData, bool& ACallHelp) {
      Calls.emplace_back(ACommand, AData);
      ACallHelp = false;
      return true;
    }
  };
};

}  // namespace

TEST_F(OwnerFormTest, FloatingBarsHideWhileTheFormIsInactive) {
  TForm* form = MakeMenuForm();
  TdxBar* standard = FMenu.Standard;
  standard->SetNotDocking(TdxBarDockingStyles());
  standard->SetFloatLeft(300);
  standard->SetFloatTop(300);
  standard->SetDockingStyle(dsNone);
  standard->SetVisible(true);
  Pump();
  ASSERT_TRUE(standard->Control());
  HWND floating = standard->Control()->Handle();
  EXPECT_TRUE(IsWindowVisible(floating));
  EXPECT_EQ(GetActiveWindow(), form->Handle());
  TForm* other = MakeForm(500, 20, 200, 150);
  other->Show();
  Pump();
  EXPECT_FALSE(IsWindowVisible(floating));
  SetActiveWindow(form->Handle());
  Pump();
  EXPECT_TRUE(IsWindowVisible(floating));
  EXPECT_EQ(GetActiveWindow(), form->Handle());
  // Without the option the bar stays.
  FMenu.Manager->SetHideFloatingBarsWhenInactive(false);
  SetActiveWindow(other->Handle());
  Pump();
  EXPECT_TRUE(IsWindowVisible(floating));
}

TEST_F(OwnerFormTest, F1OverAnOpenMenuAsksForTheSelectedItemsHelp) {
  MakeMenuForm();
  THelpLog log;
  Application().OnHelp = THelpEvent(&log, &THelpLog::Help);
  FMenu.OnlineManual->SetHelpContext(42);
  Key('H', {VK_MENU});
  Key(VK_DOWN);
  Key(VK_F1);
  ASSERT_FALSE(log.Calls.empty());
  EXPECT_EQ(log.Calls.back().second, 42);
  EXPECT_EQ(ActiveBarControl(), nullptr);
  Application().OnHelp = nullptr;
}
