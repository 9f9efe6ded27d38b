// The thread hooks and the hints on the replaced clock: keys forwarded to open menus, popup
// menus on Shift+F10 and the Apps key, another form calling the main form's menu, and the
// hint's delays, texts and place.

#include <gtest/gtest.h>

#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarHints.h"
#include "ui/bars/dxBarPopupMenu.h"

using namespace bartest;

namespace {

class BarHooksTest : public BarsTest {
protected:
  // Records the keys that reach a control.
  TProbe* KeyProbe(TForm* AForm) {
    auto* probe = new TProbe(AForm);
    probe->SetParent(AForm);
    probe->SetBounds(20, 80, 80, 30);
    probe->Watch = {WM_KEYDOWN, WM_KEYUP};
    Pump();
    probe->SetFocus();
    Pump();
    return probe;
  }
  static int Count(TProbe* AProbe, UINT AMsg, WPARAM AKey) {
    int n = 0;
    for (const TMessage& m : AProbe->Log) n += m.Msg == AMsg && m.WParam == AKey;
    return n;
  }
  bool HintShown() {
    TdxBarHintWindow* hint = BarHintWindow();
    return hint && hint->HandleAllocated() && IsWindowVisible(hint->Handle());
  }
};

}  // namespace

TEST_F(BarHooksTest, AKeyThatClosesTheMenuDoesNotReachTheFormOnItsRelease) {
  TForm* form = MakeMenuForm();
  TProbe* probe = KeyProbe(form);
  Key('F', {VK_MENU});
  ASSERT_TRUE(MenuOf(FMenu.File));
  probe->Log.clear();
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  EXPECT_EQ(ActiveBarControl(), nullptr);
  EXPECT_EQ(Count(probe, WM_KEYDOWN, VK_ESCAPE), 0);
  EXPECT_EQ(Count(probe, WM_KEYUP, VK_ESCAPE), 0);
  // With the menus closed keys reach the focused control again.
  Key(VK_ESCAPE);
  EXPECT_EQ(Count(probe, WM_KEYDOWN, VK_ESCAPE), 1);
}

TEST_F(BarHooksTest, ShiftF10AndAppsShowTheFocusedControlsPopupMenu) {
  TForm* form = MakeMenuForm();
  TProbe* probe = KeyProbe(form);
  auto* menu = new TdxBarPopupMenu(form);
  menu->ItemLinks()->AddItem(FMenu.About);
  TdxBarPopupMenuLink* link = FMenu.Manager->PopupMenuLinks()->Add();
  link->SetControl(probe);
  link->SetPopupMenu(menu);
  struct TWatch {
    TdxBarPopupMenu* Menu = nullptr;
    int Shown = 0;
    void Popup(TObject*) {
      ++Shown;
      // The menu sits at the control's origin (no caret): closing it ends the menu's loop.
      Menu->MenuWindow()->CloseChain();
    }
  } watch;
  watch.Menu = menu;
  menu->OnPopup = TNotifyEvent(&watch, &TWatch::Popup);
  Key(VK_F10, {VK_SHIFT});
  EXPECT_EQ(watch.Shown, 1);
  EXPECT_FALSE(MainMenuWindow()->IsActive());
  Key(VK_APPS);
  EXPECT_EQ(watch.Shown, 2);
  EXPECT_EQ(ActiveBarControl(), nullptr);
}

TEST_F(BarHooksTest, AnotherFormUsesTheMainMenuOnlyWhenAllowed) {
  TForm* mainForm = MakeMenuForm();
  Application().SetMainForm(mainForm);
  TForm* other = MakeForm(200, 200, 200, 150);
  other->Show();
  Pump();
  ASSERT_EQ(GetActiveWindow(), other->Handle());
  FMenu.About->SetShortCut(scCtrl | 'B');
  Key('B', {VK_CONTROL});
  EXPECT_TRUE(FMenu.Clicks.empty());
  FMenu.Manager->SetAllowCallFromAnotherForm(true);
  Key('B', {VK_CONTROL});
  EXPECT_EQ(FMenu.Clicks, std::vector<std::string>{"miHelpAbout"});
  Application().SetMainForm(nullptr);
}

TEST_F(BarHooksTest, HintsComeAtOnceWithinTheGraceTimeAndNotForDisabledItemsWhenAsked) {
  MakeMenuForm();
  TdxBarItemLinks* bar = FMenu.MainMenu->ItemLinks();
  MoveTo(Centre(bar->VisibleItems(0)));
  Wait(1100);
  ASSERT_TRUE(HintShown());
  // Into empty bar space: the hint goes; the next item within 400 ms shows its hint at once.
  const TRect last = bar->VisibleItems(2)->ItemRect();
  MoveTo(MainMenuWindow()->ClientToScreen(TPoint{last.right + 40, (last.top + last.bottom) / 2}));
  EXPECT_FALSE(HintShown());
  Wait(200);
  MoveTo(Centre(bar->VisibleItems(2)));
  EXPECT_TRUE(HintShown());
  EXPECT_EQ(BarHintWindow()->Text(), "Help");
  // After the grace time the first delay applies again.
  MoveTo(MainMenuWindow()->ClientToScreen(TPoint{last.right + 40, (last.top + last.bottom) / 2}));
  Wait(500);
  MoveTo(Centre(bar->VisibleItems(1)));
  EXPECT_FALSE(HintShown());
  Wait(1100);
  EXPECT_TRUE(HintShown());
  // A disabled item shows its hint only with ShowHintForDisabledItems.
  MoveTo(MainMenuWindow()->ClientToScreen(TPoint{last.right + 40, (last.top + last.bottom) / 2}));
  Wait(500);
  FMenu.Help->SetEnabled(false);
  FMenu.Manager->SetShowHintForDisabledItems(false);
  MoveTo(Centre(bar->VisibleItems(2)));
  Wait(1100);
  EXPECT_FALSE(HintShown());
}

TEST_F(BarHooksTest, HintTextsTakeTheShortcutAndStayOnTheScreen) {
  TForm* form = MakeMenuForm();
  Application().SetHintShortCuts(false);
  FMenu.Manager->SetShowShortCutInHint(true);
  FMenu.Help->SetHint("Help|The long part");
  TdxBarItemLinks* bar = FMenu.MainMenu->ItemLinks();
  MoveTo(Centre(bar->VisibleItems(2)));
  Wait(1100);
  ASSERT_TRUE(HintShown());
  EXPECT_EQ(BarHintWindow()->Text(), "Help");
  const TPoint cursor = Centre(bar->VisibleItems(2));
  EXPECT_EQ(BarHintWindow()->Top(), cursor.y + 20);
  // A bar at the bottom of the screen: the hint goes above the cursor.
  form->SetBounds(20, 600 - 60, 420, 60);
  Pump();
  MoveTo(Centre(bar->VisibleItems(0)));
  Wait(1100);
  ASSERT_TRUE(HintShown());
  // Flipped, the hint ends at the cursor, 20 pixels above the point under it.
  EXPECT_EQ(BarHintWindow()->Top() + BarHintWindow()->Height(), Centre(bar->VisibleItems(0)).y);
  Application().SetHintShortCuts(true);
}

TEST_F(BarHooksTest, TheHintIsFilledWithTheApplicationsHintColour) {
  MakeMenuForm();
  const TColor old = Application().HintColor();
  Application().SetHintColor(TColor(0x20C040));
  MoveTo(Centre(FMenu.MainMenu->ItemLinks()->VisibleItems(0)));
  Wait(1100);
  ASSERT_TRUE(HintShown());
  RECT w;
  GetWindowRect(BarHintWindow()->Handle(), &w);
  // Inside the raised edge, right of and below the text.
  UpdateScreen();
  // The screen reads red, green, blue from the high byte down.
  EXPECT_EQ(ScreenPixel(w.right - 3, w.bottom - 3) & 0xFFFFFFu, 0x40C020u);
  Application().SetHintColor(old);
}
