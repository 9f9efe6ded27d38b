// Resting the mouse on a sub-item of a bar that is not in menu mode opens nothing, on the menu
// bar and on a toolbar alike; only a click does.

#include <gtest/gtest.h>

#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class SubItemHoverTest : public BarsTest {};

TEST_F(SubItemHoverTest, HoveringASubItemOutsideMenuModeOpensNothing) {
  MakeMenuForm();
  TdxBar* tools = FMenu.Manager->Bars()->Add();
  tools->SetCaption("Tools");
  tools->SetDockingStyle(dsTop);
  Link(tools->ItemLinks(), FMenu.Help);
  tools->SetVisible(true);
  Pump();
  for (TdxBarItemLink* link : {FMenu.MainMenu->ItemLinks()->VisibleItems(0), tools->ItemLinks()->VisibleItems(0)}) {
    SCOPED_TRACE(link->Caption());
    auto* sub = static_cast<TdxBarSubItem*>(link->Item());
    MoveTo(Centre(link));
    Wait(1500);
    EXPECT_EQ(MenuOf(sub), nullptr);
    EXPECT_EQ(ActiveBarControl(), nullptr);
    ClickAt(Centre(link));
    EXPECT_TRUE(MenuOf(sub));
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    ASSERT_EQ(ActiveBarControl(), nullptr);
  }
}

}  // namespace
