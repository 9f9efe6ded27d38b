// Drop-down buttons: the arrow part at the right end of the button on a toolbar opens the
// button's menu, the rest of the button runs the item.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class DropDownButtonTest : public BarsDropDownTest {
protected:
  // A toolbar "Tools" with the drop-down button "&Tool" and the plain button "&Tool" of the
  // same caption width.
  void MakeForm() {
    MakeDropDownForm("&Tool");
    FTools = FMenu.Manager->Bars()->Add();
    FTools->SetCaption("Tools");
    FTools->SetDockingStyle(dsTop);
    FToolLink = FTools->ItemLinks()->AddItem(FTool);
    FPlainLink = FTools->ItemLinks()->AddItem(FPlain);
    FTools->SetVisible(true);
    Pump();
  }
  TPoint ArrowPoint() const {
    const TRect r = FToolLink->ItemRect();
    return FToolLink->BarControl()->ClientToScreen(TPoint{r.right - 3, (r.top + r.bottom) / 2});
  }
  TPoint ButtonPoint() const {
    const TRect r = FToolLink->ItemRect();
    return FToolLink->BarControl()->ClientToScreen(TPoint{r.left + 4, (r.top + r.bottom) / 2});
  }
  void Press(const TPoint& P, bool ADown) {
    InjectMouseMove(P.x, P.y);
    InjectMouseButton(0, ADown);
    Pump();
  }

  TdxBar* FTools = nullptr;
};

}  // namespace

TEST_F(DropDownButtonTest, TheArrowPartIsOnlyOnToolbars) {
  MakeForm();
  const int arrow = FMenu.Manager->ArrowWidth();
  EXPECT_GT(arrow, 0);
  auto width = [](TdxBarItemLink* L) { return L->ItemRect().right - L->ItemRect().left; };
  EXPECT_EQ(width(FToolLink), width(FPlainLink) + arrow);
  // In a menu both are as wide: the menu's arrow column is its own.
  TdxBarItemLink* inMenu = FMenu.Options->ItemLinks()->AddItem(FTool);
  TdxBarItemLink* plainInMenu = FMenu.Options->ItemLinks()->AddItem(FPlain);
  Key('O', {VK_MENU});
  ASSERT_TRUE(MenuOf(FMenu.Options));
  EXPECT_EQ(width(inMenu), width(plainInMenu));
}

TEST_F(DropDownButtonTest, PressingTheArrowOpensTheMenuAndPressingItAgainClosesIt) {
  MakeForm();
  // A press on the arrow part opens the menu; its release runs nothing.
  Press(ArrowPoint(), true);
  EXPECT_TRUE(DropOpen());
  Press(ArrowPoint(), false);
  EXPECT_TRUE(DropOpen());
  EXPECT_TRUE(FMenu.Clicks.empty());
  // A press on the arrow while the menu is open closes it, and the menu stays closed.
  Press(ArrowPoint(), true);
  EXPECT_FALSE(DropOpen());
  Press(ArrowPoint(), false);
  EXPECT_FALSE(DropOpen());
  EXPECT_TRUE(FMenu.Clicks.empty());
  // The button part runs the item and opens nothing.
  Press(ButtonPoint(), true);
  Press(ButtonPoint(), false);
  EXPECT_FALSE(DropOpen());
  EXPECT_EQ(FMenu.Clicks, std::vector<std::string>{"Tool"});
  // An entry of the open menu runs its own item.
  Press(ArrowPoint(), true);
  Press(ArrowPoint(), false);
  ASSERT_TRUE(DropOpen());
  ClickAt(Centre(FDropMenu->ItemLinks()->VisibleItems(1)));
  EXPECT_FALSE(DropOpen());
  EXPECT_EQ(FMenu.Clicks, (std::vector<std::string>{"Tool", "Second"}));
}

TEST_F(DropDownButtonTest, DownOnTheSelectedButtonOpensTheMenuWithItsFirstEntrySelected) {
  MakeForm();
  TdxBarControl* bar = FTools->Control();
  ASSERT_TRUE(bar && FToolLink->Control());
  bar->EnterMenuMode(FToolLink->Control());
  Pump();
  Key(VK_DOWN);
  ASSERT_TRUE(DropOpen());
  EXPECT_EQ(Selected(FDropMenu->MenuWindow()), "&First");
  EXPECT_TRUE(FMenu.Clicks.empty());
  Key(VK_RETURN);
  EXPECT_FALSE(DropOpen());
  EXPECT_EQ(FMenu.Clicks, std::vector<std::string>{"First"});
}
