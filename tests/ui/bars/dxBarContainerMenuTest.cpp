// Container items inside drop-down menus: a list item or a container stands aside for the
// links it produces while the menu is open, and gets its place back when the menu closes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class ContainerMenuTest : public BarsMenuListsTest {
protected:
  // The list shows checks; its clicks and those of the container's buttons are recorded.
  void MakeForm() {
    MakeListsForm();
    FRecent->SetName("Recent");
    FRecent->SetShowCheck(true);
    FRecent->OnClick = FOnClick.Event();
    FOnClick.F = [this](TObject*) { FClicked.push_back(FRecent->ItemIndex()); };
    FRed->OnClick = FGreen->OnClick = TNotifyEvent(&FMenu, &TAppMenu::Clicked);
    Pump();
  }

  std::vector<int> FClicked;
  TCall FOnClick;
};

}  // namespace

TEST_F(ContainerMenuTest, AListInAMenuShowsItsEntriesInItsPlaceAndGivesThePlaceBack) {
  MakeForm();
  const int links = FFileLinks->Count();
  Key('F', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.File);
  ASSERT_TRUE(menu);
  EXPECT_EQ(FGetData, 1);
  // No sub-menu: the entries stand where the list's link stood, the list's own link hidden.
  EXPECT_EQ(Shown(FFileLinks), (std::vector<std::string>{"&1 a.kml", "|&2 b.kml", "&3 c.kml", "|&Exit"}));
  EXPECT_EQ(FRecentLink->VisibleIndex(), -1);
  EXPECT_EQ(FRecentLink->Control(), nullptr);
  EXPECT_EQ(MenuOf(FRecent), nullptr);
  for (int i = 0; i < 3; ++i) {
    TdxBarItemLink* entry = FFileLinks->VisibleItems(i);
    EXPECT_EQ(entry->SourceLink(), FRecentLink);
    EXPECT_TRUE(entry->Control());
    EXPECT_GT(entry->ItemRect().bottom, entry->ItemRect().top);
  }

  // Its accelerator runs the entry: the list learns the index and clicks, the menus close,
  // the use counts on the list's own link, and the menu's links are as before.
  const int used = FRecentLink->UseCount();
  Key('3');
  EXPECT_EQ(MenuOf(FMenu.File), nullptr);
  EXPECT_EQ(FClicked, std::vector<int>{3});
  EXPECT_EQ(FRecent->DataIndex(), 2);
  EXPECT_EQ(FRecentLink->UseCount(), used + 1);
  EXPECT_EQ(FFileLinks->Count(), links);
  EXPECT_EQ(Shown(FFileLinks), (std::vector<std::string>{"&Recent", "|&Exit"}));

  // Opened again the entries are made afresh, with the check on the new index; a mouse click
  // on one runs it the same way.
  FFiles = {"x.kml", "b.kml", "c.kml", "d.kml"};
  ClickAt(Centre(FMenu.MainMenu->ItemLinks()->Items(0)));
  ASSERT_TRUE(MenuOf(FMenu.File));
  EXPECT_EQ(FGetData, 2);
  EXPECT_EQ(Shown(FFileLinks), (std::vector<std::string>{"&1 x.kml", "&2 b.kml", "&3 c.kml", "&4 d.kml", "|&Exit"}));
  auto down = [&](int i) { return static_cast<TdxBarButton*>(FFileLinks->VisibleItems(i)->Item())->Down(); };
  EXPECT_TRUE(down(3));
  EXPECT_FALSE(down(2));
  ClickAt(Centre(FFileLinks->VisibleItems(1)));
  EXPECT_EQ(FClicked, (std::vector<int>{3, 1}));
  EXPECT_EQ(FFileLinks->Count(), links);
}

TEST_F(ContainerMenuTest, AContainerShowsItsOwnLinksInPlaceAndKeepsThem) {
  MakeForm();
  Key('H', {VK_MENU});
  ASSERT_TRUE(MenuOf(FMenu.Help));
  TdxBarItemLinks* help = FMenu.Help->ItemLinks();
  EXPECT_EQ(Shown(help), (std::vector<std::string>{"&About", "|&Red", "&Green", "|Online Manual", "Brelvox Forum"}));
  EXPECT_EQ(FColours->ItemLinks()->Count(), 2);
  ClickAt(Centre(help->VisibleItems(2)));
  EXPECT_EQ(FMenu.Clicks, std::vector<std::string>{"Green"});
  EXPECT_EQ(MenuOf(FMenu.Help), nullptr);
  EXPECT_EQ(Shown(help), (std::vector<std::string>{"&About", "Colours", "|Online Manual", "Brelvox Forum"}));
  EXPECT_EQ(FColours->ItemLinks()->Count(), 2);
  EXPECT_EQ(FColours->ItemLinks()->Items(1)->Item(), FGreen);
}

TEST_F(ContainerMenuTest, AListChangedWhileItsMenuIsOpenLeavesTheOtherLinksInPlace) {
  MakeForm();
  for (const bool grow : {true, false}) {
    FFiles = {"a.kml", "b.kml"};
    Key('F', {VK_MENU});
    ASSERT_TRUE(MenuOf(FMenu.File));
    // The content changes under the open menu: the links it produced still go, and only they.
    if (grow) FRecent->Items()->Add("c.kml");
    else FRecent->Items()->Delete(1);
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    ASSERT_EQ(MenuOf(FMenu.File), nullptr);
    std::vector<TdxBarItem*> items;
    for (int i = 0; i < FFileLinks->Count(); ++i) items.push_back(FFileLinks->Items(i)->Item());
    EXPECT_EQ(items, (std::vector<TdxBarItem*>{FMenu.NewProject, FMenu.OpenProject, FMenu.SaveProject, FRecent,
                                               FMenu.Exit}))
        << grow;
  }
}
