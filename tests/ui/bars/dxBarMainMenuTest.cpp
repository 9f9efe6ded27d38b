// The main window's menu end to end: keys and clicks through the real hooks reach the menu
// bar and its drop-downs; the items never shown keep their shortcuts from running.

#include <gtest/gtest.h>

#include "platform/win/MMSystem.h"
#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarHints.h"

using namespace bartest;

namespace {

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
