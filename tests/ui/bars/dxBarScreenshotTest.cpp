// Reference images of the main window's menu on the headless screen, flat (visual styles off)
// and with visual styles: the bar alone, with "File" hot and open, and the drop-downs of
// Options (both checked) and Help (a separator before "Online Manual", a selected and a
// disabled entry), and a menu taller than the screen with both scroll arrows; a floating
// toolbar with its caption and shadow, and the hint window. With BX_UPDATE_REFERENCES=1 the
// references are rewritten; a difference leaves the capture in the test output.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarHints.h"
#include "ui/bars/dxBarShadow.h"

using namespace bartest;

namespace {

class BarsScreenshotTest : public BarsPictureTest {
protected:
  void SnapMenuStates(TForm* AForm) {
    FMenu.Forum->SetEnabled(false);
    FSheet.Snap(AForm);
    TdxBarItemLinks* bar = FMenu.MainMenu->ItemLinks();
    MoveTo(Centre(bar->VisibleItems(0)));
    FSheet.Snap(AForm);
    ClickAt(Centre(bar->VisibleItems(0)));
    FSheet.Snap(AForm);
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    MoveTo(AForm->ClientToScreen(TPoint{300, 200}));
    Key('O', {VK_MENU});
    FSheet.Snap(AForm);
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    Key('H', {VK_MENU});
    Key(VK_DOWN);
    FSheet.Snap(AForm);
  }
  TBarsSheet FSheet{360, 110};
};

// Flat (visual styles off) and with visual styles.
class BarsScrolledMenuTest : public BarsPictureTest, public testing::WithParamInterface<bool> {};

}  // namespace

TEST_F(BarsScreenshotTest, MainMenuFlat) {
  TForm* form = MakeMenuForm();
  ASSERT_EQ(FMenu.Manager->PainterClass(), TdxBarItemControlFlatPainter::Instance());
  SnapMenuStates(form);
  FSheet.ExpectMatches("dxBarMainMenuFlat");
}

TEST_F(BarsScreenshotTest, MainMenuWithVisualStyles) {
  TForm* form = MakeMenuForm(true);
  ASSERT_EQ(FMenu.Manager->PainterClass(), TdxBarItemControlXPPainter::Instance());
  SnapMenuStates(form);
  FSheet.ExpectMatches("dxBarMainMenuXP");
}

TEST_F(BarsScreenshotTest, FloatingToolbarWithCaptionAndShadow) {
  TForm* form = MakeMenuForm();
  // A toolbar of two shown buttons (the application's own toolbar holds only hidden ones).
  TdxBar* standard = FMenu.Manager->Bars()->Add();
  standard->SetCaption("Tools");
  for (const char* caption : {"Build", "Check"}) {
    TdxBarItemLink* l = standard->ItemLinks()->AddItem(Button(FMenu.Manager, caption, caption, ivAlways));
    l->SetUserPaintStyle(psCaption);
  }
  ShowFloating(standard, form);
  ASSERT_TRUE(standard->Control());
  EXPECT_TRUE(standard->Control()->Shadow()->Visible());
  EXPECT_EQ(standard->Control()->Shadow()->PartCount(), 2);
  ExpectWindowShot(standard->Control()->Handle(), 8, "dxBarFloatingToolbar");
}

TEST_F(BarsScreenshotTest, HintWindowUnderTheHoveredItem) {
  MakeMenuForm();
  MoveTo(Centre(FMenu.MainMenu->ItemLinks()->VisibleItems(1)));
  Wait(1100);
  TdxBarHintWindow* hint = BarHintWindow();
  ASSERT_TRUE(hint && hint->HandleAllocated() && IsWindowVisible(hint->Handle()));
  ExpectWindowShot(hint->Handle(), 4, "dxBarHintWindow");
}

TEST_P(BarsScrolledMenuTest, ShowsBothArrows) {
  const bool themed = GetParam();
  TForm* form = MakeMenuForm(themed);
  for (int i = 0; i < 40; ++i) {
    auto* b = new TdxBarButton(form);
    b->SetCaption("Topic " + std::to_string(i));
    FMenu.Help->ItemLinks()->AddItem(b);
  }
  Key('H', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Help);
  ASSERT_TRUE(menu);
  for (int i = 0; i < 30; ++i) Key(VK_DOWN);
  ASSERT_TRUE(menu->CanScrollUp());
  ASSERT_TRUE(menu->CanScrollDown());
  ExpectWindowShot(menu->Handle(), 0, themed ? "dxBarScrolledMenuXP" : "dxBarScrolledMenu");
}

INSTANTIATE_TEST_SUITE_P(Looks, BarsScrolledMenuTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& AInfo) { return AInfo.param ? "XP" : "Flat"; });

TEST_F(BarsScreenshotTest, VerticalToolbarTurnsItsCaptions) {
  MakeMenuForm();
  TdxBar* tools = AddTools(true);
  tools->SetDockingStyle(dsLeft);
  tools->SetVisible(true);
  Pump();
  TdxBarControl* control = tools->Control();
  ASSERT_TRUE(control);
  ASSERT_TRUE(control->IsVertical());
  // The items stack downwards, each taller than wide.
  const TRect build = tools->ItemLinks()->VisibleItems(0)->ItemRect(), check = tools->ItemLinks()->VisibleItems(1)->ItemRect();
  EXPECT_GT(build.bottom - build.top, build.right - build.left);
  EXPECT_GT(check.top, build.bottom);
  EXPECT_EQ(check.left, build.left);
  MoveTo(control->ClientToScreen(TPoint{(check.left + check.right) / 2, (check.top + check.bottom) / 2}));
  ExpectWindowShot(control->Handle(), 2, "dxBarVerticalToolbar");
}

namespace {

// Help used mostly for About and Online Manual: collapsed it shows those two and the expand
// button; expanded (About still selected), Brelvox Forum joins them drawn as rarely used.
void SnapRecentHelp(TAppMenu& AMenu, const std::function<void()>& ASnap,
                    const std::function<void(UINT, std::initializer_list<UINT>)>& AKey) {
  TdxBarItemLinks* help = AMenu.Help->ItemLinks();
  help->Items(0)->SetUseCount(40);
  help->Items(1)->SetUseCount(40);
  help->Items(2)->SetUseCount(20);
  help->Items(1)->MoveInRecentOrder(0);
  help->Items(0)->MoveInRecentOrder(0);
  AKey('H', {VK_MENU});
  ASnap();
  AKey(VK_DOWN, {VK_CONTROL});
  ASnap();
}

}  // namespace

TEST_F(BarsScreenshotTest, RecentItemsMenuCollapsedAndExpanded) {
  for (const bool themed : {false, true}) {
    SCOPED_TRACE(themed);
    FSheet.Clear();
    TForm* form = MakeMenuForm(themed);
    SnapRecentHelp(FMenu, [&] { FSheet.Snap(form); }, [&](UINT AKey, std::initializer_list<UINT> AHeld) { Key(AKey, AHeld); });
    FSheet.ExpectMatches(themed ? "dxBarRecentMenuXP" : "dxBarRecentMenuFlat");
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    FForms.clear();
  }
}
