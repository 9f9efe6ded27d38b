// Hovering from one sub-item of a drop-down menu to another: the open sub-menu gives way to the
// other one after the delay.

#include <gtest/gtest.h>

#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class SubMenuSwitchTest : public BarsTest {};

TEST_F(SubMenuSwitchTest, HoveringTheNextSubItemClosesTheOpenMenuAndOpensItsOwn) {
  TForm* form = MakeMenuForm();
  ASSERT_TRUE(form);
  TdxBarManager* M = FMenu.Manager;
  TdxBarSubItem* recent = Sub(M, "miRecent", "&Recent");
  TdxBarSubItem* many = Sub(M, "miMany", "&Many Files");
  Link(recent->ItemLinks(), Button(M, "miAirport", "Airport.kml", ivAlways));
  Link(many->ItemLinks(), Button(M, "miBridge", "Bridge.kml", ivAlways));
  Link(FMenu.Options->ItemLinks(), recent, true);
  Link(FMenu.Options->ItemLinks(), many);
  ClickAt(Centre(FMenu.MainMenu->ItemLinks()->VisibleItems(1)));
  TdxBarSubMenuControl* options = MenuOf(FMenu.Options);
  ASSERT_TRUE(options);
  TdxBarItemLinks* links = FMenu.Options->ItemLinks();
  MoveTo(Centre(links->VisibleItems(2)));
  Wait(450);
  ASSERT_TRUE(MenuOf(recent));
  for (int back : {0, 1}) {
    SCOPED_TRACE(back ? "and back" : "down");
    TCustomdxBarSubItem* from = back ? static_cast<TCustomdxBarSubItem*>(many) : recent;
    TCustomdxBarSubItem* to = back ? static_cast<TCustomdxBarSubItem*>(recent) : many;
    MoveTo(Centre(links->VisibleItems(back ? 2 : 3)));
    Wait(450);
    EXPECT_FALSE(MenuOf(from));
    ASSERT_TRUE(MenuOf(to));
    EXPECT_EQ(options->ChildMenu(), MenuOf(to));
  }
}

}  // namespace
