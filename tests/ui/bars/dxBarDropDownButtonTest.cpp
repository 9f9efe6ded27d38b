// Drop-down buttons: the arrow part at the right end of the button on a toolbar opens the
// button's menu, the rest of the button runs the item.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarPopupMenu.h"

using namespace bartest;

namespace {

class DropDownButtonTest : public BarsTest {
protected:
  // A toolbar "Tools" with the drop-down button "&Tool" (its menu: "&First", "&Second") and the
  // plain button "&Plain" of the same caption width.
  void MakeForm() {
    TForm* form = MakeMenuForm();
    FDropMenu = new TdxBarPopupMenu(form);
    FFirst = Button(FMenu.Manager, "First", "&First", ivAlways);
    FSecond = Button(FMenu.Manager, "Second", "&Second", ivAlways);
    FFirst->OnClick = FSecond->OnClick = TNotifyEvent(&FMenu, &TAppMenu::Clicked);
    FDropMenu->ItemLinks()->AddItem(FFirst);
    FDropMenu->ItemLinks()->AddItem(FSecond);
    FTool = Button(FMenu.Manager, "Tool", "&Tool", ivAlways);
    FTool->SetButtonStyle(bsDropDown);
    FTool->SetDropDownMenu(FDropMenu);
    FPlain = Button(FMenu.Manager, "Plain", "&Tool", ivAlways);
    FTool->OnClick = FPlain->OnClick = TNotifyEvent(&FMenu, &TAppMenu::Clicked);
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
  bool MenuOpen() const {
    TdxBarSubMenuControl* w = FDropMenu->MenuWindow();
    return w && IsWindowVisible(w->Handle());
  }
  void Press(const TPoint& P, bool ADown) {
    InjectMouseMove(P.x, P.y);
    InjectMouseButton(0, ADown);
    Pump();
  }

  TdxBarPopupMenu* FDropMenu = nullptr;
  TdxBarButton *FTool = nullptr, *FPlain = nullptr, *FFirst = nullptr, *FSecond = nullptr;
  TdxBar* FTools = nullptr;
  TdxBarItemLink *FToolLink = nullptr, *FPlainLink = nullptr;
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
  EXPECT_TRUE(MenuOpen());
  Press(ArrowPoint(), false);
  EXPECT_TRUE(MenuOpen());
  EXPECT_TRUE(FMenu.Clicks.empty());
  // A press on the arrow while the menu is open closes it, and the menu stays closed.
  Press(ArrowPoint(), true);
  EXPECT_FALSE(MenuOpen());
  Press(ArrowPoint(), false);
  EXPECT_FALSE(MenuOpen());
  EXPECT_TRUE(FMenu.Clicks.empty());
  // The button part runs the item and opens nothing.
  Press(ButtonPoint(), true);
  Press(ButtonPoint(), false);
  EXPECT_FALSE(MenuOpen());
  EXPECT_EQ(FMenu.Clicks, std::vector<std::string>{"Tool"});
  // An entry of the open menu runs its own item.
  Press(ArrowPoint(), true);
  Press(ArrowPoint(), false);
  ASSERT_TRUE(MenuOpen());
  ClickAt(Centre(FDropMenu->ItemLinks()->VisibleItems(1)));
  EXPECT_FALSE(MenuOpen());
  EXPECT_EQ(FMenu.Clicks, (std::vector<std::string>{"Tool", "Second"}));
}

TEST_F(DropDownButtonTest, DownOnTheSelectedButtonOpensTheMenuWithItsFirstEntrySelected) {
  MakeForm();
  TdxBarControl* bar = FTools->Control();
  ASSERT_TRUE(bar && FToolLink->Control());
  bar->EnterMenuMode(FToolLink->Control());
  Pump();
  Key(VK_DOWN);
  ASSERT_TRUE(MenuOpen());
  EXPECT_EQ(Selected(FDropMenu->MenuWindow()), "&First");
  EXPECT_TRUE(FMenu.Clicks.empty());
  Key(VK_RETURN);
  EXPECT_FALSE(MenuOpen());
  EXPECT_EQ(FMenu.Clicks, std::vector<std::string>{"First"});
}
