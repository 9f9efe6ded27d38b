// Tearing off a detachable sub-item's menu into its floating bar: the detach bar on top of the
// menu, dragging out of its zone, coming back, and dropping.

#include <gtest/gtest.h>

#include <functional>

#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class BarDetachTest : public BarsTest {
protected:
  // Options becomes detachable into a hidden bar that holds its two check buttons.
  TForm* MakeDetachableForm() {
    TForm* form = MakeMenuForm();
    FTarget = FMenu.Manager->Bars()->Add();
    FTarget->SetCaption("Options");
    FTarget->ItemLinks()->AddItem(FMenu.SaveBackups);
    FTarget->ItemLinks()->AddItem(FMenu.RememberWindow);
    FTarget->SetFloatLeft(form->Left() + 200);
    FTarget->SetFloatTop(form->Top() + 150);
    FTarget->SetDockingStyle(dsNone);
    FMenu.Options->SetDetachable(true);
    FMenu.Options->SetDetachingBarIndex(FTarget->Index());
    FOnDetaching.F = [this](TObject*) { ++FDetaching; };
    FMenu.Options->OnDetaching = FOnDetaching.Event();
    return form;
  }
  TPoint DetachBarCentre(TdxBarSubMenuControl* AMenu) const {
    const TRect r = AMenu->GetDetachBarRect();
    return AMenu->ClientToScreen(TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  }
  TdxBar* FTarget = nullptr;
  int FDetaching = 0;
  TCall FOnDetaching;
};

}  // namespace

TEST_F(BarDetachTest, DetachBarOnTopOfTheItems) {
  MakeDetachableForm();
  EXPECT_EQ(FMenu.Options->DetachingBarIndex(), FTarget->Index());
  FMenu.Options->SetDetachingBarIndex(99);
  EXPECT_EQ(FMenu.Options->DetachingBarIndex(), -1);
  FMenu.Options->SetDetachingBarIndex(FTarget->Index());
  Key('O', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Options);
  ASSERT_TRUE(menu);
  ASSERT_TRUE(menu->CanDetach());
  const TRect bar = menu->GetDetachBarRect();
  EXPECT_EQ(bar.bottom - bar.top, menu->GetDetachBarHeight());
  EXPECT_GT(bar.bottom - bar.top, 0);
  EXPECT_GE(FMenu.Options->ItemLinks()->VisibleItems(0)->ItemRect().top, bar.bottom);
  MoveTo(DetachBarCentre(menu));
  EXPECT_TRUE(menu->DetachBarHot());
  EXPECT_EQ(menu->SelectedControl(), nullptr);
  // A menu that cannot tear off has no detach bar.
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  Key('H', {VK_MENU});
  ASSERT_TRUE(MenuOf(FMenu.Help));
  EXPECT_FALSE(MenuOf(FMenu.Help)->IsDetachable());
  EXPECT_EQ(MenuOf(FMenu.Help)->GetDetachBarHeight(), 0);
}

TEST_F(BarDetachTest, DraggingOutFloatsTheBarComingBackReopensTheMenu) {
  MakeDetachableForm();
  Key('O', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Options);
  ASSERT_TRUE(menu);
  const TPoint grip = DetachBarCentre(menu);
  MoveTo(grip);
  // Out of the zone the menu closes (its item says so), back in it opens again.
  int popups = 0, closeUps = 0;
  TCall onPopup{[&](TObject*) { ++popups; }}, onCloseUp{[&](TObject*) { ++closeUps; }};
  FMenu.Options->OnPopup = onPopup.Event();
  FMenu.Options->OnCloseUp = onCloseUp.Event();
  bool floatedWhileOut = false, menuClosedWhileOut = false;
  {
    cxtest::TIdleScript script({
        [&] { InjectMouseMove(grip.x + 150, grip.y + 120); },
        [&] {
          floatedWhileOut = FTarget->Control() && IsWindowVisible(FTarget->Control()->Handle()) &&
                            FTarget->Control()->DockingStyle() == dsNone;
          menuClosedWhileOut = MenuOf(FMenu.Options) == nullptr && closeUps == 1 &&
                               Selected(MainMenuWindow()) == "&Options";
          InjectMouseMove(grip.x + 2, grip.y);
        },
    });
    InjectMouseButton(0, true);
    Pump();
    EXPECT_TRUE(script.Done());
  }
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(FDetaching, 1);
  EXPECT_TRUE(floatedWhileOut);
  EXPECT_TRUE(menuClosedWhileOut);
  // Back over the detach bar: the bar hides, the menu is open again.
  ASSERT_TRUE(MenuOf(FMenu.Options));
  EXPECT_TRUE(IsWindowVisible(MenuOf(FMenu.Options)->Handle()));
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(closeUps, 1);
  EXPECT_FALSE(FTarget->Visible());
  EXPECT_EQ(GetCapture(), nullptr);

  // Out again, then Esc: the bar hides and the menu opens again the same way.
  menu = MenuOf(FMenu.Options);
  MoveTo(grip);
  {
    cxtest::TIdleScript script({
        [&] { InjectMouseMove(grip.x + 150, grip.y + 120); },
        [&] { InjectKey(VK_ESCAPE, true); },
    });
    InjectMouseButton(0, true);
    Pump();
    EXPECT_TRUE(script.Done());
  }
  // (Released over the reopened menu: a release outside would close the menus.)
  InjectKey(VK_ESCAPE, false);
  InjectMouseMove(grip.x + 2, grip.y);
  InjectMouseButton(0, false);
  Pump();
  ASSERT_TRUE(MenuOf(FMenu.Options));
  EXPECT_TRUE(IsWindowVisible(MenuOf(FMenu.Options)->Handle()));
  EXPECT_EQ(popups, 2);
  EXPECT_EQ(closeUps, 2);
  EXPECT_FALSE(FTarget->Visible());
  EXPECT_EQ(GetCapture(), nullptr);
  menu = MenuOf(FMenu.Options);

  // Out again and released there: the bar stays floating under the cursor, the menus close.
  MoveTo(grip);
  const TPoint drop{grip.x + 160, grip.y + 140};
  {
    cxtest::TIdleScript script({
        [&] { InjectMouseMove(drop.x, drop.y); },
        [&] { InjectMouseButton(0, false); },
    });
    InjectMouseButton(0, true);
    Pump();
    EXPECT_TRUE(script.Done());
  }
  Pump();
  ASSERT_TRUE(FTarget->Visible());
  ASSERT_TRUE(FTarget->Control());
  EXPECT_EQ(FTarget->Control()->DockingStyle(), dsNone);
  RECT w;
  GetWindowRect(FTarget->Control()->Handle(), &w);
  EXPECT_LE(w.left, drop.x);
  EXPECT_GT(w.right, drop.x);
  EXPECT_LE(w.top, drop.y);
  EXPECT_EQ(MenuOf(FMenu.Options), nullptr);
  EXPECT_EQ(ActiveBarControl(), nullptr);
  EXPECT_FALSE(FMenu.Manager->IsDetachingMenu());
}
