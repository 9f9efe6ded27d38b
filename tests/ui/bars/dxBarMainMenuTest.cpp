// The main window's menu end to end: keys and clicks through the real hooks reach the menu
// bar and its drop-downs; the items never shown keep their shortcuts from running.

#include <gtest/gtest.h>

#include "platform/win/MMSystem.h"
#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarHints.h"

using namespace bartest;

namespace {

bool Empty(const TRect& R) { return R.right <= R.left || R.bottom <= R.top; }

class MainMenuTest : public BarsTest {
protected:
  TdxBarItemLink* MainLink(int AIndex) { return FMenu.MainMenu->ItemLinks()->VisibleItems(AIndex); }
  // A focused control on the form, to see the focus come back after menu mode.
  TProbe* FocusedProbe(TForm* AForm) {
    auto* probe = new TProbe(AForm);
    probe->SetParent(AForm);
    probe->SetBounds(20, 80, 60, 20);
    Pump();
    probe->SetFocus();
    Pump();
    return probe;
  }
};

}  // namespace

TEST_F(MainMenuTest, MenuBarIsDockedAtTheTopWithTheThreeMenus) {
  TForm* form = MakeMenuForm();
  TdxBarControl* bar = MainMenuWindow();
  ASSERT_TRUE(bar);
  EXPECT_TRUE(IsWindowVisible(bar->Handle()));
  EXPECT_EQ(bar->DockingStyle(), dsTop);
  EXPECT_EQ(bar->Top(), 0);
  EXPECT_EQ(bar->Width(), form->ClientWidth());
  EXPECT_FALSE(FMenu.Standard->Control());
  TdxBarItemLinks* links = FMenu.MainMenu->ItemLinks();
  ASSERT_EQ(links->VisibleItemCount(), 3);
  EXPECT_LT(links->VisibleItems(0)->ItemRect().right, links->VisibleItems(1)->ItemRect().left + 1);
  EXPECT_EQ(FMenu.Manager->PainterClass(), TdxBarItemControlFlatPainter::Instance());
  // Only "&Exit" is reachable in File, without a separator before it.
  EXPECT_EQ(FMenu.File->ItemLinks()->VisibleItemCount(), 1);
  EXPECT_FALSE(FMenu.File->ItemLinks()->VisibleItems(0)->EffectiveBeginGroup());
}

TEST_F(MainMenuTest, AltAloneHighlightsFileAndAltAgainGivesTheFocusBack) {
  TForm* form = MakeMenuForm();
  TProbe* probe = FocusedProbe(form);
  Key(VK_MENU);
  TdxBarControl* bar = MainMenuWindow();
  EXPECT_TRUE(bar->IsActive());
  EXPECT_EQ(Selected(bar), "&File");
  EXPECT_FALSE(MenuOf(FMenu.File));
  Key(VK_MENU);
  EXPECT_FALSE(bar->IsActive());
  EXPECT_EQ(ActiveBarControl(), nullptr);
  EXPECT_EQ(GetFocus(), probe->Handle());
}

TEST_F(MainMenuTest, AltWithAnotherKeyOrAKeyHeldAtItsReleaseEntersNothing) {
  MakeMenuForm();
  Key('X', {VK_MENU});  // no item has that accelerator
  EXPECT_EQ(ActiveBarControl(), nullptr);
  InjectKey(VK_SHIFT, true);
  Key(VK_MENU);
  InjectKey(VK_SHIFT, false);
  Pump();
  EXPECT_EQ(ActiveBarControl(), nullptr);
}

TEST_F(MainMenuTest, F10EntersLikeAltOnlyWithUseF10ForMenu) {
  MakeMenuForm();
  Key(VK_F10);
  EXPECT_TRUE(MainMenuWindow()->IsActive());
  Key(VK_F10);
  EXPECT_FALSE(MainMenuWindow()->IsActive());
  FMenu.Manager->SetUseF10ForMenu(false);
  Key(VK_F10);
  EXPECT_FALSE(MainMenuWindow()->IsActive());
}

TEST_F(MainMenuTest, AltFOpensFileWithExitSelectedAndEscapesStepBack) {
  MakeMenuForm();
  Key('F', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.File);
  ASSERT_TRUE(menu);
  EXPECT_TRUE(IsWindowVisible(menu->Handle()));
  EXPECT_EQ(Selected(menu), "&Exit");
  Key(VK_ESCAPE);
  EXPECT_FALSE(MenuOf(FMenu.File));
  EXPECT_TRUE(MainMenuWindow()->IsActive());
  EXPECT_EQ(Selected(MainMenuWindow()), "&File");
  Key(VK_ESCAPE);
  EXPECT_FALSE(MainMenuWindow()->IsActive());
  EXPECT_EQ(ActiveBarControl(), nullptr);
}

TEST_F(MainMenuTest, ArrowsWrapInHelpAndMoveBetweenTheOpenMenus) {
  MakeMenuForm();
  Key('H', {VK_MENU});
  TdxBarSubMenuControl* help = MenuOf(FMenu.Help);
  ASSERT_TRUE(help);
  EXPECT_EQ(Selected(help), "&About");
  Key(VK_UP);
  EXPECT_EQ(Selected(help), "Brelvox Forum");
  Key(VK_DOWN);
  EXPECT_EQ(Selected(help), "&About");
  Key(VK_DOWN);
  EXPECT_EQ(Selected(help), "Online Manual");
  Key(VK_RIGHT);  // past the last menu: round to File
  ASSERT_TRUE(MenuOf(FMenu.File));
  EXPECT_FALSE(MenuOf(FMenu.Help));
  EXPECT_EQ(Selected(MenuOf(FMenu.File)), "&Exit");
  Key(VK_LEFT);
  ASSERT_TRUE(MenuOf(FMenu.Help));
  Key(VK_LEFT);
  ASSERT_TRUE(MenuOf(FMenu.Options));
  EXPECT_EQ(Selected(MenuOf(FMenu.Options)), "Save &Backups");
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  EXPECT_EQ(ActiveBarControl(), nullptr);
}

TEST_F(MainMenuTest, AcceleratorsInsideTheMenusRunTheirItems) {
  MakeMenuForm();
  ClearPlayedSounds();
  Key('O', {VK_MENU});
  ASSERT_TRUE(MenuOf(FMenu.Options));
  Key('B');
  EXPECT_EQ(FMenu.Clicks, std::vector<std::string>{"miSaveBackups"});
  // The check button turns before its handler runs.
  EXPECT_EQ(FMenu.DownAtClick, std::vector<bool>{false});
  EXPECT_FALSE(FMenu.SaveBackups->Down());
  EXPECT_EQ(ActiveBarControl(), nullptr);
  Key('H', {VK_MENU});
  Key('A');
  EXPECT_EQ(FMenu.Clicks.back(), "miHelpAbout");
  EXPECT_EQ(ActiveBarControl(), nullptr);
  // Two menus opened, two commands chosen.
  EXPECT_EQ(PlayedSounds(), (std::vector<std::string>{"MenuPopup", "MenuCommand", "MenuPopup", "MenuCommand"}));
}

TEST_F(MainMenuTest, ShortcutsOfItemsNeverShownRunNothing) {
  MakeMenuForm();
  for (UINT key : {UINT('N'), UINT('O'), UINT('S')}) Key(key, {VK_CONTROL});
  EXPECT_TRUE(FMenu.Clicks.empty());
  EXPECT_EQ(ActiveBarControl(), nullptr);
}

TEST_F(MainMenuTest, ClicksOpenSwitchAndCloseTheMenus) {
  MakeMenuForm();
  ClickAt(Centre(MainLink(0)));
  ASSERT_TRUE(MenuOf(FMenu.File));
  EXPECT_TRUE(MainMenuWindow()->IsActive());
  MoveTo(Centre(MainLink(1)));
  EXPECT_FALSE(MenuOf(FMenu.File));
  ASSERT_TRUE(MenuOf(FMenu.Options));
  ClickAt(Centre(MainLink(1)));
  EXPECT_FALSE(MenuOf(FMenu.Options));
  EXPECT_EQ(ActiveBarControl(), nullptr);
}

TEST_F(MainMenuTest, ClickingACheckButtonTogglesItAndClosesTheMenu) {
  MakeMenuForm();
  ClickAt(Centre(MainLink(1)));
  TdxBarItemLink* remember = FMenu.Options->ItemLinks()->VisibleItems(1);
  ClickAt(Centre(remember));
  EXPECT_FALSE(FMenu.RememberWindow->Down());
  EXPECT_EQ(FMenu.Clicks, std::vector<std::string>{"miSaveWindowPositionAndSize"});
  EXPECT_FALSE(MenuOf(FMenu.Options));
  EXPECT_EQ(ActiveBarControl(), nullptr);
}

TEST_F(MainMenuTest, OutsideClicksCloseOnPressAndRightReleasesAreSwallowed) {
  TForm* form = MakeMenuForm();
  auto* probe = new TProbe(form);
  probe->SetParent(form);
  probe->SetBounds(200, 150, 60, 40);
  probe->Watch = {WM_RBUTTONUP};
  Pump();
  ClickAt(Centre(MainLink(2)));
  ASSERT_TRUE(MenuOf(FMenu.Help));
  const TPoint outside = At(probe, 30, 20);
  MoveTo(outside);
  InjectMouseButton(1, false);
  Pump();
  EXPECT_TRUE(MenuOf(FMenu.Help));
  EXPECT_TRUE(probe->Log.empty());
  ClickAt(outside);
  EXPECT_FALSE(MenuOf(FMenu.Help));
  EXPECT_EQ(ActiveBarControl(), nullptr);
}

TEST_F(MainMenuTest, HoveringShowsTheHintAfterASecondButNotInMenuMode) {
  MakeMenuForm();
  MoveTo(Centre(MainLink(0)));
  Wait(900);
  TdxBarHintWindow* hint = BarHintWindow();
  ASSERT_TRUE(hint);
  EXPECT_FALSE(hint->HandleAllocated() && IsWindowVisible(hint->Handle()));
  Wait(200);
  ASSERT_TRUE(hint->HandleAllocated());
  EXPECT_TRUE(IsWindowVisible(hint->Handle()));
  EXPECT_EQ(hint->Text(), "File");
  // Moving on to the next menu while the hint shows gives its hint at once.
  MoveTo(Centre(MainLink(1)));
  EXPECT_EQ(hint->Text(), "Options");
  // A hint stays ten seconds at most.
  Wait(10100);
  EXPECT_FALSE(IsWindowVisible(hint->Handle()));
  Key(VK_MENU);
  MoveTo(Centre(MainLink(2)));
  Wait(1500);
  EXPECT_FALSE(IsWindowVisible(hint->Handle()));
}

TEST_F(MainMenuTest, ATallMenuScrollsByArrowsAndByTheKeyboard) {
  MakeMenuForm();
  // Forty more items in Help: the menu is taller than the screen's 600 pixels.
  for (int i = 0; i < 40; ++i) {
    auto* b = new TdxBarButton(FMenu.Manager->OwnerForm());
    b->SetCaption("Topic " + std::to_string(i));
    FMenu.Help->ItemLinks()->AddItem(b);
  }
  Key('H', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Help);
  ASSERT_TRUE(menu);
  EXPECT_LE(menu->Height(), 600);
  EXPECT_EQ(menu->TopIndex(), 0);
  EXPECT_FALSE(menu->CanScrollUp());
  EXPECT_TRUE(menu->CanScrollDown());
  // End scrolls the last item into view in one step.
  Key(VK_END);
  EXPECT_EQ(Selected(menu), "Topic 39");
  EXPECT_GT(menu->TopIndex(), 0);
  EXPECT_FALSE(menu->CanScrollDown());
  const TRect last = FMenu.Help->ItemLinks()->VisibleItems(42)->ItemRect();
  EXPECT_LE(last.bottom, menu->ClientHeight());
  EXPECT_GT(last.bottom, last.top);
  // Resting on the top arrow scrolls one item every 80 ms.
  const int top = menu->TopIndex();
  MoveTo(menu->ClientToScreen(TPoint{menu->ClientWidth() / 2, 3}));
  Wait(80);
  EXPECT_EQ(menu->TopIndex(), top - 1);
  Wait(160);
  EXPECT_EQ(menu->TopIndex(), top - 3);
  Key(VK_HOME);
  EXPECT_EQ(menu->TopIndex(), 0);
  EXPECT_EQ(Selected(menu), "&About");
}

TEST_F(MainMenuTest, ALongMenuMakesControlsOnlyForTheLinksItShows) {
  MakeMenuForm();
  for (int i = 0; i < 1000; ++i) {
    auto* b = new TdxBarButton(FMenu.Manager->OwnerForm());
    b->SetCaption("Topic " + std::to_string(i));
    FMenu.Help->ItemLinks()->AddItem(b);
  }
  TdxBarItemLinks* links = FMenu.Help->ItemLinks();
  Key('H', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Help);
  ASSERT_TRUE(menu);
  // A screen of 600 pixels holds a few dozen items: those have controls and places.
  const size_t shown = links->LinksWithControls().size();
  EXPECT_GT(shown, 10u);
  EXPECT_LT(shown, 60u);
  for (TdxBarItemLink* l : links->LinksWithControls()) EXPECT_GT(l->ItemRect().bottom, l->ItemRect().top);
  Key(VK_END);
  EXPECT_EQ(Selected(menu), "Topic 999");
  // The links of the last screen got theirs: no walk made the ones between.
  EXPECT_LE(links->LinksWithControls().size(), 2 * shown + 1);
  EXPECT_TRUE(Empty(links->VisibleItems(3)->ItemRect()));
  // A repeated accelerator of links off screen selects the next one and scrolls it in.
  links->Items(500)->SetUserCaption("&Zebra");
  links->Items(700)->SetUserCaption("&Zebra");
  Key('Z');
  EXPECT_EQ(Selected(menu), "&Zebra");
  EXPECT_FALSE(Empty(links->Items(500)->ItemRect()));
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  EXPECT_FALSE(MenuOf(FMenu.Help));
  EXPECT_TRUE(links->LinksWithControls().empty());
}

TEST_F(MainMenuTest, AToolbarLaysOutOnlyTheLinksThatFitItsLine) {
  MakeMenuForm();
  TdxBar* bar = FMenu.Standard;
  for (int i = 0; i < 1000; ++i) {
    auto* b = new TdxBarButton(FMenu.Manager->OwnerForm());
    b->SetCaption("Tool " + std::to_string(i));
    bar->ItemLinks()->AddItem(b);
  }
  bar->SetVisible(true);
  Pump();
  TdxBarItemLinks* links = bar->ItemLinks();
  const int fitting = links->FittingItemCount();
  EXPECT_GT(fitting, 2);
  EXPECT_LT(fitting, 20);
  const TRect lastShown = links->VisibleItems(fitting - 1)->ItemRect();
  EXPECT_LE(lastShown.right, bar->Control()->ClientWidth());
  for (int i : {fitting, fitting + 1, 500, 999}) EXPECT_TRUE(Empty(links->VisibleItems(i)->ItemRect())) << i;
  // Narrower, the line holds fewer links and those past it lose their places.
  FMenu.Manager->OwnerForm()->SetWidth(FMenu.Manager->OwnerForm()->Width() - 150);
  Pump();
  EXPECT_LT(links->FittingItemCount(), fitting);
  EXPECT_TRUE(Empty(links->VisibleItems(fitting - 1)->ItemRect()));
}

namespace {

// Help shows only About and Online Manual until expanded: both used far more than Forum, and
// first in the recent order.
void CollapseHelp(TAppMenu& AMenu) {
  TdxBarItemLinks* help = AMenu.Help->ItemLinks();
  help->Items(0)->SetUseCount(40);
  help->Items(1)->SetUseCount(40);
  help->Items(2)->SetUseCount(20);
  help->Items(1)->MoveInRecentOrder(0);
  help->Items(0)->MoveInRecentOrder(0);
}

}  // namespace

TEST_F(MainMenuTest, ARecentMenuShowsItsUsedItemsUntilExpanded) {
  MakeMenuForm();
  CollapseHelp(FMenu);
  TdxBarItemLinks* help = FMenu.Help->ItemLinks();
  Key('H', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Help);
  ASSERT_TRUE(menu);
  EXPECT_EQ(help->VisibleItemCount(), 2);
  EXPECT_TRUE(menu->HasExpandButton());
  // The expand row is as high as the look makes it from the height of "0", not an item high.
  const TRect expand = menu->GetExpandButtonRect();
  EXPECT_EQ(expand.bottom - expand.top, menu->ExpandRowHeight());
  EXPECT_LT(menu->ExpandRowHeight(), menu->ItemHeight());
  EXPECT_EQ(menu->ExpandRowHeight(), menu->Painter()->GetMenuExpandRowHeight(menu->ItemTextHeight()));
  const int collapsed = menu->Height();
  // Ctrl+Down shows the rest at once; Forum is drawn as rarely used.
  Key(VK_DOWN, {VK_CONTROL});
  EXPECT_EQ(help->VisibleItemCount(), 3);
  EXPECT_FALSE(menu->HasExpandButton());
  // The expand button's row now holds Forum's row.
  EXPECT_EQ(menu->Height(), collapsed - menu->ExpandRowHeight() + menu->LinkHeight(help->Items(2)));
  EXPECT_GT(help->Items(2)->ItemRect().bottom, help->Items(1)->ItemRect().bottom);
  EXPECT_EQ(Selected(menu), "&About");
  EXPECT_FALSE(menu->IsRarelyUsed(help->Items(0)));
  EXPECT_TRUE(menu->IsRarelyUsed(help->Items(2)));
  // The chain stays expanded: Help opened again from File shows everything.
  Key(VK_RIGHT);
  Key(VK_LEFT);
  menu = MenuOf(FMenu.Help);
  ASSERT_TRUE(menu);
  EXPECT_EQ(help->VisibleItemCount(), 3);
  // Menu mode left: the next opening is collapsed again; Down on the last shown link expands
  // the menu and moves on.
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  EXPECT_EQ(help->VisibleItemCount(), 3);  // a closed menu's links show everything
  Key('H', {VK_MENU});
  menu = MenuOf(FMenu.Help);
  ASSERT_TRUE(menu);
  EXPECT_EQ(help->VisibleItemCount(), 2);
  Key(VK_DOWN);
  EXPECT_EQ(Selected(menu), "Online Manual");
  EXPECT_TRUE(menu->HasExpandButton());
  Key(VK_DOWN);
  EXPECT_FALSE(menu->HasExpandButton());
  EXPECT_EQ(Selected(menu), "Brelvox Forum");
}

TEST_F(MainMenuTest, ARecentMenuExpandsAfterItsDelaysAndByItsButton) {
  MakeMenuForm();
  CollapseHelp(FMenu);
  TdxBarItemLinks* help = FMenu.Help->ItemLinks();
  // Left open for 4000 ms.
  Key('H', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Help);
  ASSERT_TRUE(menu);
  Wait(3990);
  EXPECT_TRUE(menu->HasExpandButton());
  Wait(20);
  EXPECT_FALSE(menu->HasExpandButton());
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  // A new selection starts the wait again, and then only lights the button.
  Key('H', {VK_MENU});
  menu = MenuOf(FMenu.Help);
  ASSERT_TRUE(menu);
  Wait(3000);
  Key(VK_DOWN);
  Wait(3000);
  EXPECT_TRUE(menu->HasExpandButton());
  EXPECT_EQ(menu->MarkState(), 0);
  Wait(1010);
  EXPECT_TRUE(menu->HasExpandButton());
  EXPECT_EQ(menu->MarkState(), 1);
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  // The button under the cursor for 1000 ms.
  Key('H', {VK_MENU});
  menu = MenuOf(FMenu.Help);
  ASSERT_TRUE(menu);
  const TRect button = menu->GetExpandButtonRect();
  const TPoint centre = menu->ClientToScreen(TPoint{(button.left + button.right) / 2, (button.top + button.bottom) / 2});
  MoveTo(centre);
  EXPECT_EQ(menu->MarkState(), 1);
  Wait(990);
  EXPECT_TRUE(menu->HasExpandButton());
  Wait(20);
  EXPECT_FALSE(menu->HasExpandButton());
  EXPECT_EQ(help->VisibleItemCount(), 3);
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  // A press on the lit button expands at once.
  FMenu.Manager->SetShowFullMenusAfterDelay(false);
  Key('H', {VK_MENU});
  menu = MenuOf(FMenu.Help);
  ASSERT_TRUE(menu);
  MoveTo(TPoint{centre.x + 2, centre.y});
  EXPECT_EQ(menu->MarkState(), 1);
  ClickAt(centre);
  EXPECT_FALSE(menu->HasExpandButton());
}
