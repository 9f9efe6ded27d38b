// Hints of bar items on the replaced clock: the first delay to the millisecond, the hint
// leaving by itself, and the shortcut after the text.

#include <gtest/gtest.h>

#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarHints.h"

using namespace bartest;

namespace {

class HintTextsTest : public BarsTest {
protected:
  bool HintShown() {
    TdxBarHintWindow* hint = BarHintWindow();
    return hint && hint->HandleAllocated() && IsWindowVisible(hint->Handle());
  }
  // Rests the mouse off every item long enough for any hint and its grace time to go.
  void RestOffTheItems() {
    const TRect last = FMenu.MainMenu->ItemLinks()->VisibleItems(FMenu.MainMenu->ItemLinks()->VisibleItemCount() - 1)
                           ->ItemRect();
    MoveTo(MainMenuWindow()->ClientToScreen(TPoint{last.right + 60, (last.top + last.bottom) / 2}));
    Wait(600);
  }
};

}  // namespace

TEST_F(HintTextsTest, AHintComesAfterASecondAndGoesAfterTenMore) {
  MakeMenuForm();
  MoveTo(Centre(FMenu.MainMenu->ItemLinks()->VisibleItems(0)));
  Wait(990, 5);
  EXPECT_FALSE(HintShown());
  Wait(20, 5);
  ASSERT_TRUE(HintShown());
  EXPECT_EQ(BarHintWindow()->Text(), "File");
  Wait(9950, 50);
  EXPECT_TRUE(HintShown());
  Wait(100, 10);
  EXPECT_FALSE(HintShown());
  // Resting on, it does not come back by itself.
  Wait(3000, 50);
  EXPECT_FALSE(HintShown());
}

TEST_F(HintTextsTest, TheShortcutFollowsTheTextWhenTheManagerOrTheApplicationAsks) {
  MakeMenuForm();
  FMenu.About->SetShortCut(scCtrl | 'B');
  FMenu.About->SetHint("About Brelvox|Shows the version");
  FMenu.MainMenu->ItemLinks()->AddItem(FMenu.About);
  FMenu.MainMenu->ItemLinks()->AddItem(FMenu.OnlineManual);  // no shortcut
  Pump();
  TdxBarItemLinks* links = FMenu.MainMenu->ItemLinks();
  ASSERT_EQ(links->VisibleItemCount(), 5);
  struct TCase {
    bool Manager, Application;
    const char *About, *Manual;
  } cases[] = {
      {false, false, "About Brelvox", "Online Manual"},
      {true, false, "About Brelvox (Ctrl+B)", "Online Manual"},
      {false, true, "About Brelvox (Ctrl+B)", "Online Manual"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "manager " << c.Manager << ", application " << c.Application);
    FMenu.Manager->SetShowShortCutInHint(c.Manager);
    Application().SetHintShortCuts(c.Application);
    RestOffTheItems();
    MoveTo(Centre(links->VisibleItems(3)));
    Wait(1100);
    ASSERT_TRUE(HintShown());
    EXPECT_EQ(BarHintWindow()->Text(), c.About);
    MoveTo(Centre(links->VisibleItems(4)));
    ASSERT_TRUE(HintShown());
    EXPECT_EQ(BarHintWindow()->Text(), c.Manual);
  }
  Application().SetHintShortCuts(true);
}
