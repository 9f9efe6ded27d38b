// Check buttons in groups: which button may go down or up, the order in which the buttons hear
// about it, and how AllowAllUp spreads through a group.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

// A button that writes each change of its state into a shared log.
class TLoggingButton : public TdxBarButton {
public:
  TLoggingButton(TComponent* AOwner, std::vector<std::string>* ALog) : TdxBarButton(AOwner), FLog(ALog) {}
  void DownChanged() override {
    FLog->push_back(Name() + (Down() ? " down" : " up"));
    TdxBarButton::DownChanged();
  }

private:
  std::vector<std::string>* FLog;
};

class ButtonGroupsTest : public BarsTest {
protected:
  TLoggingButton* Make(TForm* AForm, const char* AName, int AGroup) {
    auto* b = new TLoggingButton(AForm, &FLog);
    b->SetName(AName);
    b->SetButtonStyle(bsChecked);
    b->SetGroupIndex(AGroup);
    return b;
  }
  std::vector<std::string> FLog;
};

}  // namespace

TEST_F(ButtonGroupsTest, GroupThreeWithAndWithoutAllowAllUp) {
  for (const bool allowAllUp : {false, true}) {
    TForm* form = MakeForm();
    new TdxBarManager(form);
    TLoggingButton* first = Make(form, "First", 3);
    TLoggingButton* second = Make(form, "Second", 3);
    TLoggingButton* other = Make(form, "Other", 4);
    other->SetDown(true);
    // Set on the second only, it spreads to the first.
    second->SetAllowAllUp(allowAllUp);
    EXPECT_EQ(first->AllowAllUp(), allowAllUp);
    EXPECT_FALSE(other->AllowAllUp());

    first->SetDown(true);
    FLog.clear();
    // The second going down releases the first, which hears of it after the second.
    second->SetDown(true);
    EXPECT_EQ(FLog, (std::vector<std::string>{"Second down", "First up"})) << allowAllUp;
    EXPECT_FALSE(first->Down());
    EXPECT_TRUE(other->Down());
    // The last down button of the group goes up only with AllowAllUp.
    FLog.clear();
    second->SetDown(false);
    EXPECT_EQ(second->Down(), !allowAllUp);
    EXPECT_EQ(FLog, allowAllUp ? std::vector<std::string>{"Second up"} : std::vector<std::string>{});
    // Group 4 kept its own AllowAllUp: its only down button stays down.
    other->SetDown(false);
    EXPECT_TRUE(other->Down());
  }
}

TEST_F(ButtonGroupsTest, OnlyCheckButtonsGoDownAndKeepAGroup) {
  TForm* form = MakeForm();
  new TdxBarManager(form);
  for (const TdxBarButtonStyle style : {bsDefault, bsDropDown}) {
    auto* b = new TLoggingButton(form, &FLog);
    b->SetButtonStyle(style);
    b->SetDown(true);
    EXPECT_FALSE(b->Down()) << int(style);
    b->SetGroupIndex(3);
    EXPECT_EQ(b->GroupIndex(), 0) << int(style);
  }
  EXPECT_TRUE(FLog.empty());
  // A style change releases a down check button.
  TLoggingButton* checked = Make(form, "Checked", 0);
  checked->SetDown(true);
  checked->SetButtonStyle(bsDefault);
  EXPECT_FALSE(checked->Down());
}
