// Where a menu opens. From a point: below and right of it where it fits; upward from the point
// near the bottom of the screen; moved in at the right and left edges; and, taller than the
// room above and below, moved up to end at the bottom of the screen. Below an opener: flipped
// above it when there is more room there, else cut at the bottom of the screen. Beside an
// opener near the right edge: flipped to its left only when there is more room there, else
// moved in.

#include <gtest/gtest.h>

#include <string>

#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarPopupMenu.h"

using namespace bartest;

namespace {

class PopupPositionTest : public BarsTest {};

TEST_F(PopupPositionTest, APopupOpensFromItsPointAndKeepsInsideTheScreen) {
  TForm* form = MakeMenuForm();
  const TRect work = GetWorkAreaAtPoint(TPoint{0, 0});
  auto* menu = new TdxBarPopupMenu(form);
  for (const char* caption : {"&Cut", "C&opy", "&Paste"})
    menu->ItemLinks()->AddItem(Button(FMenu.Manager, "", caption, ivAlways));
  // Opens the menu at the point and returns its window's bounds.
  auto open = [&](const TPoint& P) {
    RECT r{};
    cxtest::TIdleScript script({[&] {
      GetWindowRect(menu->MenuWindow()->Handle(), &r);
      InjectKey(VK_ESCAPE, true);
      InjectKey(VK_ESCAPE, false);
    }});
    menu->Popup(P.x, P.y);
    EXPECT_TRUE(script.Done());
    Pump();
    return TRect{r.left, r.top, r.right, r.bottom};
  };
  const TRect free = open(TPoint{100, 100});
  const int w = free.right - free.left, h = free.bottom - free.top;
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);
  EXPECT_EQ(free.left, 100);
  EXPECT_EQ(free.top, 100);
  struct TCase {
    const char* Where;
    TPoint P;
    int Left, Top;
  };
  const TCase cases[] = {
      {"near the bottom: upward from the point", {100, work.bottom - 5}, 100, work.bottom - 5 - h},
      {"past the right edge: ends at it", {work.right - 5, 100}, work.right - w, 100},
      {"before the left edge: starts at it", {work.left - 30, 100}, work.left, 100},
      {"bottom right corner", {work.right - 5, work.bottom - 5}, work.right - w, work.bottom - 5 - h},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Where);
    const TRect r = open(c.P);
    EXPECT_EQ(r.left, c.Left);
    EXPECT_EQ(r.top, c.Top);
    EXPECT_EQ(r.right - r.left, w);
    EXPECT_EQ(r.bottom - r.top, h);
  }
  // Taller than the room both above and below the middle of the screen: moved up to end at
  // the screen's bottom, whole.
  for (int i = 0; i < 20; ++i)
    menu->ItemLinks()->AddItem(Button(FMenu.Manager, "", ("Entry " + std::to_string(i)).c_str(), ivAlways));
  const int middle = (work.top + work.bottom) / 2;
  const TRect tall = open(TPoint{100, middle});
  const int tallHeight = tall.bottom - tall.top;
  ASSERT_GT(tallHeight, work.bottom - middle);
  ASSERT_GT(tallHeight, middle - work.top);
  ASSERT_LE(tallHeight, work.bottom - work.top);
  EXPECT_EQ(tall.bottom, work.bottom);
  EXPECT_EQ(tall.left, 100);
}

TEST_F(PopupPositionTest, BelowItsOpenerAMenuFlipsAboveOrIsCutAtTheBottom) {
  TForm* form = MakeMenuForm();
  const TRect work = GetWorkAreaAtPoint(TPoint{0, 0});
  for (int i = 0; i < 40; ++i)
    FMenu.Help->ItemLinks()->AddItem(Button(FMenu.Manager, "", ("Topic " + std::to_string(i)).c_str(), ivAlways));
  // Under the menu bar there is more room than above: the menu stays under "Help", cut at the
  // bottom of the screen, and scrolls.
  Key('H', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Help);
  ASSERT_TRUE(menu);
  RECT r;
  GetWindowRect(menu->Handle(), &r);
  const TRect item = FMenu.MainMenu->ItemLinks()->VisibleItems(2)->ItemRect();
  EXPECT_EQ(r.top, MainMenuWindow()->ClientToScreen(TPoint{item.left, item.bottom}).y);
  EXPECT_EQ(r.bottom, work.bottom);
  EXPECT_TRUE(menu->CanScrollDown());
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);

  // A popup told the height of the button it drops from: near the bottom it opens above the
  // button when there is more room there.
  auto* popup = new TdxBarPopupMenu(form);
  for (const char* caption : {"&Cut", "C&opy", "&Paste"})
    popup->ItemLinks()->AddItem(Button(FMenu.Manager, "", caption, ivAlways));
  const TRect button{100, work.bottom - 30, 160, work.bottom - 8};
  RECT got{};
  cxtest::TIdleScript script({[&] {
    GetWindowRect(popup->MenuWindow()->Handle(), &got);
    InjectKey(VK_ESCAPE, true);
    InjectKey(VK_ESCAPE, false);
  }});
  popup->PopupEx(button.left, button.bottom, &button, false, button.bottom - button.top, 0);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(got.bottom, button.top);
  EXPECT_EQ(got.left, button.left);
}

TEST_F(PopupPositionTest, BesideItsOpenerAMenuFlipsLeftOnlyWhenThereIsMoreRoom) {
  TForm* form = MakeMenuForm();
  const TRect work = GetWorkAreaAtPoint(TPoint{0, 0});
  auto* popup = new TdxBarPopupMenu(form);
  // Wider than half the screen.
  popup->ItemLinks()->AddItem(Button(
      FMenu.Manager, "", "A rather long entry that makes the menu wider than half of the screen it opens on", ivAlways));
  // Opens the menu beside the opener AItem and returns its window's bounds.
  auto open = [&](const TRect& AItem) {
    RECT r{};
    cxtest::TIdleScript script({[&] {
      GetWindowRect(popup->MenuWindow()->Handle(), &r);
      InjectKey(VK_ESCAPE, true);
      InjectKey(VK_ESCAPE, false);
    }});
    popup->PopupEx(AItem.right, AItem.top, &AItem, false, 0, AItem.right - AItem.left);
    EXPECT_TRUE(script.Done());
    Pump();
    return TRect{r.left, r.top, r.right, r.bottom};
  };
  const int w = open(TRect{10, 100, 50, 120}).right - 50;
  const int middle = (work.left + work.right) / 2;
  ASSERT_GT(w, middle - work.left + 20);
  ASSERT_LT(w, work.right - 60 - work.left);
  struct TCase {
    const char* Where;
    TRect Item;
    int Left;
  };
  const TCase cases[] = {
      {"room on the right", {10, 100, 50, 120}, 50},
      {"near the right edge: to the left", {work.right - 60, 100, work.right - 20, 120}, work.right - 60 - w},
      // Too little room on the right, and less on the left: it stays and moves in from the edge.
      {"less room on the left", {middle - 30, 100, middle + 10, 120}, work.right - w},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Where);
    const TRect r = open(c.Item);
    EXPECT_EQ(r.left, c.Left);
    EXPECT_EQ(r.top, 100);
  }
}

}  // namespace
