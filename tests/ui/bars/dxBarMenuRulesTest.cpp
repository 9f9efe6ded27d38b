// The drop-down menu's own rules: where it goes near the edges of the work area (flipping
// beside or above its opener, opening upward from a popup point, getting shorter rather than
// covering its opener), the right button in menus shown at a point, and hot tracking once a
// scroll arrow has gone from under the resting cursor.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/win/Windows.h"
#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarPopupMenu.h"

using namespace bartest;

namespace {

class MenuRulesTest : public BarsTest {
protected:
  // Forty more entries in Help: the menu is taller than the work area.
  void MakeTallHelp() {
    for (int i = 0; i < 40; ++i) {
      auto* b = new TdxBarButton(FMenu.Manager->OwnerForm());
      b->SetCaption("Topic " + std::to_string(i));
      FMenu.Help->ItemLinks()->AddItem(b);
    }
  }
};

TEST_F(MenuRulesTest, AMenuStaysOnItsMonitorFlippingToTheSideOfItsOpenerWithMoreRoom) {
  MakeMenuForm();
  const TRect m = GetWorkAreaAtPoint(TPoint{0, 0});
  const int L = m.left, T = m.top, R = m.right, B = m.bottom, mh = B - T, tall = mh - 50;
  struct TCase {
    const char* Name;
    TPoint At;
    TSize Size;
    int OpenerWidth, OpenerHeight;
    bool PreferRight, PreferDown;
    TPoint ExpectAt;
    int ExpectHeight;
  };
  const TCase cases[] = {
      // A popup menu shown at a point.
      {"popup near the bottom opens upward from its point", {L + 100, B - 50}, {200, 300}, 0, 0, true, true,
       {L + 100, B - 350}, 300},
      {"popup not fitting above moves up to end at the bottom", {L + 100, T + 100}, {200, tall}, 0, 0, true, true,
       {L + 100, B - tall}, tall},
      {"popup past the right edge moves left", {R - 50, T + 100}, {200, 300}, 0, 0, true, true, {R - 200, T + 100}, 300},
      {"popup before the left edge moves right", {L - 50, T + 100}, {200, 300}, 0, 0, true, true, {L, T + 100}, 300},
      // A menu beside its opener, 80 wide.
      {"side menu near the right edge flips left of its opener", {R - 50, T + 100}, {200, 300}, 80, 0, true, true,
       {R - 330, T + 100}, 300},
      {"side menu with more room on the right only moves inside", {L + 250, T + 100}, {R - L - 200, 300}, 80, 0, true,
       true, {L + 200, T + 100}, 300},
      {"side menu near the bottom moves up to end at the bottom", {L + 300, B - 50}, {200, 300}, 80, 0, true, true,
       {L + 300, B - 300}, 300},
      {"side menu before the left edge moves inside", {L - 50, T + 100}, {200, 300}, 80, 0, true, true, {L, T + 100},
       300},
      {"side menu preferring the left flips right of its opener", {L - 50, T + 100}, {200, 300}, 80, 0, false, true,
       {L + 230, T + 100}, 300},
      // A drop-down below its opener, 20 high.
      {"drop-down near the bottom flips above its opener", {L + 100, B - 30}, {200, 300}, 0, 20, true, true,
       {L + 100, B - 350}, 300},
      {"drop-down with more room below gets shorter", {L + 100, T + mh / 2 - 20}, {200, tall}, 0, 20, true, true,
       {L + 100, T + mh / 2 - 20}, B - (T + mh / 2 - 20)},
      {"drop-down flipped above gets shorter under the top", {L + 100, B - 100}, {200, tall}, 0, 20, true, true,
       {L + 100, T}, mh - 120},
      {"drop-down preferring up flips below its opener", {L + 100, T - 100}, {200, 300}, 0, 20, true, false,
       {L + 100, T + 220}, 300},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* menu = new TdxBarSubMenuControl(FMenu.Manager);
    menu->OpenerWidth = c.OpenerWidth;
    menu->OpenerHeight = c.OpenerHeight;
    menu->PreferRight = c.PreferRight;
    menu->PreferDown = c.PreferDown;
    TSize size = c.Size;
    TPoint at = c.At;
    menu->CalcPosition(size, at);
    EXPECT_EQ(at.x, c.ExpectAt.x);
    EXPECT_EQ(at.y, c.ExpectAt.y);
    EXPECT_EQ(size.cy, c.ExpectHeight);
    EXPECT_EQ(size.cx, c.Size.cx);
    delete menu;
  }
}

TEST_F(MenuRulesTest, APopupMenuNearTheBottomOpensUpwardFromItsPoint) {
  MakeMenuForm();
  const TRect m = GetWorkAreaAtPoint(TPoint{0, 0});
  auto* popup = new TdxBarPopupMenu(FMenu.Manager->OwnerForm());
  popup->ItemLinks()->AddItem(FMenu.About);
  popup->ItemLinks()->AddItem(FMenu.OnlineManual);
  RECT shown{};
  cxtest::TIdleScript script({[&] {
    GetWindowRect(popup->MenuWindow()->Handle(), &shown);
    popup->MenuWindow()->CloseChain();
  }});
  const TPoint at{m.left + 100, m.bottom - 10};
  popup->Popup(at.x, at.y);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(shown.bottom, at.y);
  EXPECT_EQ(shown.left, at.x);
  delete popup;
}

TEST_F(MenuRulesTest, TheRightButtonClicksInAMenuShownAtAPointButNotInADropDown) {
  MakeMenuForm();
  auto* popup = new TdxBarPopupMenu(FMenu.Manager->OwnerForm());
  popup->ItemLinks()->AddItem(FMenu.About);
  TPoint about{};
  cxtest::TIdleScript script({
      [&] {
        about = Centre(popup->ItemLinks()->VisibleItems(0));
        InjectMouseMove(about.x, about.y);
      },
      [&] { InjectClick(about.x, about.y, 1); },
      // Still open: the right button did nothing, so the menu is closed here.
      [&] {
        if (popup->MenuWindow()) popup->MenuWindow()->CloseChain();
      },
  });
  popup->Popup(60, 60);
  Pump();
  EXPECT_EQ(FMenu.Clicks, std::vector<std::string>{"miHelpAbout"});
  EXPECT_EQ(popup->MenuWindow(), nullptr);
  delete popup;

  // The drop-down of Help hangs below its item: the right button runs nothing there.
  FMenu.Clicks.clear();
  Key('H', {VK_MENU});
  TdxBarSubMenuControl* help = MenuOf(FMenu.Help);
  ASSERT_TRUE(help);
  EXPECT_FALSE(help->AllowsRightClick());
  ClickAt(Centre(FMenu.Help->ItemLinks()->VisibleItems(0)), 1);
  EXPECT_TRUE(FMenu.Clicks.empty());
  EXPECT_EQ(MenuOf(FMenu.Help), help);
}

TEST_F(MenuRulesTest, WhenAScrollArrowGoesFromUnderTheRestingCursorTheEntryThereTurnsHot) {
  MakeMenuForm();
  MakeTallHelp();
  Key('H', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Help);
  ASSERT_TRUE(menu);
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_END);
  ASSERT_GT(menu->TopIndex(), 0);
  // Resting on the up arrow scrolls back to the top; the arrow goes and the first entry
  // lies under the cursor.
  MoveTo(menu->ClientToScreen(TPoint{menu->ClientWidth() / 2, menu->ItemHeight() / 2 + 2}));
  EXPECT_EQ(Selected(menu), "");
  Wait(80 * (menu->TopIndex() + 2));
  ASSERT_EQ(menu->TopIndex(), 0);
  ASSERT_FALSE(menu->CanScrollUp());
  EXPECT_EQ(Selected(menu), "&About");
}

TEST_F(MenuRulesTest, MovingIntoAnOpenSubMenuAcrossAnotherEntryKeepsItOpen) {
  MakeMenuForm();
  auto* more = Sub(FMenu.Manager, "miMore", "&More");
  Link(more->ItemLinks(), Button(FMenu.Manager, "miInner", "Inner", ivAlways));
  Link(FMenu.Help->ItemLinks(), more, true);
  Key('H', {VK_MENU});
  TdxBarSubMenuControl* help = MenuOf(FMenu.Help);
  ASSERT_TRUE(help);
  TdxBarItemLinks* links = FMenu.Help->ItemLinks();
  TdxBarItemLink* moreLink = links->VisibleItems(links->VisibleItemCount() - 1);
  ASSERT_EQ(moreLink->Item(), more);
  MoveTo(Centre(moreLink));
  Wait(410);
  TdxBarSubMenuControl* inner = MenuOf(more);
  ASSERT_TRUE(inner);
  // On the way the cursor crosses another entry, then rests in the sub-menu.
  MoveTo(Centre(links->VisibleItems(links->VisibleItemCount() - 2)));
  MoveTo(Centre(more->ItemLinks()->VisibleItems(0)));
  Wait(600);
  EXPECT_EQ(MenuOf(more), inner);
  EXPECT_EQ(Selected(help), "&More");
}

// Paints the side bar red and records where.
struct TSideBarPainter {
  std::vector<TRect> Rects;
  void Paint(TObject*, TCanvas* ACanvas, const RECT& R) {
    Rects.push_back(TRect{R.left, R.top, R.right, R.bottom});
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(ACanvas->Handle(), &R, red);
    DeleteObject(red);
  }
};

TEST_F(MenuRulesTest, ASideBarOfBarSizeStandsLeftOfTheEntriesAndIsPaintedByItsOwner) {
  MakeMenuForm();
  Key('H', {VK_MENU});
  TdxBarSubMenuControl* help = MenuOf(FMenu.Help);
  ASSERT_TRUE(help);
  const int width = help->Width();
  const int left = FMenu.Help->ItemLinks()->VisibleItems(0)->ItemRect().left;
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  TSideBarPainter painter;
  FMenu.Help->SetBarSize(24);
  FMenu.Help->OnPaintBar = TdxBarPaintSubMenuBarEvent(&painter, &TSideBarPainter::Paint);
  Key('H', {VK_MENU});
  help = MenuOf(FMenu.Help);
  ASSERT_TRUE(help);
  Pump();
  EXPECT_EQ(help->Width(), width + 24);
  EXPECT_EQ(FMenu.Help->ItemLinks()->VisibleItems(0)->ItemRect().left, left + 24);
  ASSERT_FALSE(painter.Rects.empty());
  EXPECT_EQ(painter.Rects.back(), (TRect{1, 1, 25, help->ClientHeight() - 1}));
  const TPoint strip = help->ClientToScreen(TPoint{12, help->ClientHeight() / 2});
  UpdateScreen();
  EXPECT_EQ(ScreenPixel(strip.x, strip.y) & 0xFFFFFF, 0xFF0000u);
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);

  // A popup menu's own BarSize and OnPaintBar.
  auto* popup = new TdxBarPopupMenu(FMenu.Manager->OwnerForm());
  popup->ItemLinks()->AddItem(FMenu.About);
  popup->SetBarSize(30);
  popup->OnPaintBar = TdxBarPaintSubMenuBarEvent(&painter, &TSideBarPainter::Paint);
  painter.Rects.clear();
  TRect aboutRect{};
  int clientHeight = 0;
  cxtest::TIdleScript script({[&] {
    aboutRect = popup->ItemLinks()->VisibleItems(0)->ItemRect();
    clientHeight = popup->MenuWindow()->ClientHeight();
    popup->MenuWindow()->CloseChain();
  }});
  popup->Popup(60, 60);
  EXPECT_EQ(aboutRect.left, left + 30);
  ASSERT_FALSE(painter.Rects.empty());
  EXPECT_EQ(painter.Rects.back(), (TRect{1, 1, 31, clientHeight - 1}));
  delete popup;
}

TEST_F(MenuRulesTest, TheDetachBarIsHalfTheTextHeightMadeOddInsideTheLooksCaptionArea) {
  struct TCase {
    const char* Name;
    TdxBarManagerStyle Style;
    // The entries start below the border, the look's caption area and this margin.
    int ItemMargin;
  };
  MakeMenuForm();
  FMenu.Options->SetDetachable(true);
  for (const TCase& c : {TCase{"flat", bmsUseLookAndFeel, 1}, TCase{"classic", bmsEnhanced, 0}}) {
    SCOPED_TRACE(c.Name);
    FMenu.Manager->SetStyle(c.Style);
    Pump();
    Key('O', {VK_MENU});
    TdxBarSubMenuControl* menu = MenuOf(FMenu.Options);
    ASSERT_TRUE(menu);
    const int text = menu->ItemTextHeight() - 6;
    const int odd = text / 2 % 2 == 0 ? text / 2 + 1 : text / 2;
    const TRect bar = menu->GetDetachBarRect();
    EXPECT_EQ(menu->GetDetachBarHeight(), odd);
    EXPECT_EQ(bar.bottom - bar.top, odd);
    const int caption = FMenu.Manager->PainterClass()->GetDetachCaptionHeight(text);
    EXPECT_EQ(FMenu.Options->ItemLinks()->VisibleItems(0)->ItemRect().top, 1 + caption + c.ItemMargin);
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
  }
}

TEST_F(MenuRulesTest, RightInAMenuOfAVerticalToolbarMovesToTheItemBelowAndOpensIt) {
  MakeMenuForm();
  TdxBar* side = FMenu.Manager->Bars()->Add();
  side->SetCaption("Side");
  side->SetDockingStyle(dsLeft);
  Link(side->ItemLinks(), FMenu.Options);
  Link(side->ItemLinks(), FMenu.Help);
  side->SetVisible(true);
  Pump();
  TdxBarControl* bar = side->Control();
  ASSERT_TRUE(bar && bar->IsVertical());
  bar->EnterMenuMode(nullptr);
  Pump();
  Key(VK_RIGHT);
  ASSERT_TRUE(MenuOf(FMenu.Options));
  // Save Backups is selected, which opens nothing: Right goes to the bar.
  Key(VK_RIGHT);
  EXPECT_EQ(MenuOf(FMenu.Options), nullptr);
  EXPECT_EQ(Selected(bar), "&Help");
  ASSERT_TRUE(MenuOf(FMenu.Help));
  EXPECT_EQ(ActiveBarControl(), MenuOf(FMenu.Help));
}

}  // namespace
