// Item controls and their painters: the item classes the registry offers and the controls their
// links get, the painters' small metrics, the switch from the visual-styles look to the flat one
// when visual styles go away, and the delayed opening and closing of sub-menus inside menus.

#include <gtest/gtest.h>

#include "ui/bars/BarsTestUtil.h"
#include "ui/foundation/dxThemeManager.h"

using namespace bartest;

TEST_F(BarsTest, RegistryGivesEachItemClassItsControl) {
  dxBarInitialize();
  const struct {
    TClass Item;
    TClass Control;
  } rows[] = {
      {TdxBarButton::StaticClass(), TdxBarButtonControl::StaticClass()},
      {TdxBarEdit::StaticClass(), TdxBarEditControl::StaticClass()},
      {TCustomdxBarCombo::StaticClass(), TCustomdxBarComboControl::StaticClass()},
      {TdxBarCustomCombo::StaticClass(), nullptr},
      {TdxBarCombo::StaticClass(), TdxBarComboControl::StaticClass()},
      {TdxBarSubItem::StaticClass(), TdxBarSubItemControl::StaticClass()},
      {TdxBarListItem::StaticClass(), TdxBarContainerItemControl::StaticClass()},
      {TdxBarContainerItem::StaticClass(), TdxBarContainerItemControl::StaticClass()},
      {TSystemMenuSubItem::StaticClass(), TSystemMenuSubItemControl::StaticClass()},
  };
  for (const auto& r : rows) EXPECT_EQ(FindItemControlClass(r.Item), r.Control) << r.Item->ClassName();
  // Seven classes are offered; the bar system's own (quick customization, system menu) are not.
  EXPECT_EQ(VisibleItemClassCount(), 7);
  // A combo class derives from the edit as the window items do.
  EXPECT_TRUE(TdxBarCombo::StaticClass()->InheritsFrom(TdxBarCustomCombo::StaticClass()));
  EXPECT_TRUE(TdxBarCustomCombo::StaticClass()->InheritsFrom(TCustomdxBarCombo::StaticClass()));
  EXPECT_TRUE(TCustomdxBarCombo::StaticClass()->InheritsFrom(TdxBarEdit::StaticClass()));
}

TEST_F(BarsTest, PainterCaptionAndCheckSizes) {
  const TdxBarItemControlPainter* base = TdxBarItemControlPainter::Instance();
  const TdxBarItemControlPainter* enhanced = TdxBarItemControlEnhancedPainter::Instance();
  const TdxBarItemControlPainter* flat = TdxBarItemControlFlatPainter::Instance();
  EXPECT_TRUE(base->IsSmallCaption(TRect{0, 0, 50, 16}));
  EXPECT_FALSE(base->IsSmallCaption(TRect{0, 0, 50, 17}));
  EXPECT_FALSE(enhanced->IsSmallCaption(TRect{0, 0, 50, 16}));
  const struct {
    int Height, Base, Flat;
  } checks[] = {{13, 3, 4}, {16, 5, 6}, {19, 6, 8}, {20, 7, 8}};
  for (const auto& c : checks) {
    EXPECT_EQ(base->GetMenuCheckSize(c.Height), c.Base) << c.Height;
    EXPECT_EQ(flat->GetMenuCheckSize(c.Height), c.Flat) << c.Height;
  }
  // Detach captions: half the text height made odd, + 3 (flat + 1).
  EXPECT_EQ(base->GetDetachCaptionHeight(13), 10);
  EXPECT_EQ(flat->GetDetachCaptionHeight(13), 8);
  EXPECT_EQ(flat->GetDetachCaptionHeight(14), 8);
}

TEST_F(BarsTest, VisualStylesGoingAwaySwapTheLookForTheFlatOne) {
  MakeMenuForm(true);
  ASSERT_EQ(FMenu.Manager->PainterClass(), TdxBarItemControlXPPainter::Instance());
  EXPECT_EQ(FMenu.Manager->ArrowWidth(), 14);
  UseVisualStyles(false);
  dxThemeManagerWndProc(dxWM_THEMECHANGED, 0, 0);
  Pump();
  EXPECT_EQ(FMenu.Manager->PainterClass(), TdxBarItemControlFlatPainter::Instance());
  EXPECT_EQ(FMenu.Manager->ArrowWidth(), 10);
  // The bar lays out again for the new look.
  const TRect file = FMenu.MainMenu->ItemLinks()->VisibleItems(0)->ItemRect();
  EXPECT_GT(file.right, file.left);
}

TEST_F(BarsTest, SubMenusOpenAndCloseAfterTheHoverDelay) {
  MakeMenuForm();
  auto* more = Sub(FMenu.Manager, "miMore", "&More");
  Link(more->ItemLinks(), Button(FMenu.Manager, "miInner", "Inner", ivAlways));
  Link(FMenu.Help->ItemLinks(), more, true);
  Key('H', {VK_MENU});
  TdxBarSubMenuControl* help = MenuOf(FMenu.Help);
  ASSERT_TRUE(help);
  TdxBarItemLink* moreLink = nullptr;
  for (int i = 0; i < FMenu.Help->ItemLinks()->VisibleItemCount(); ++i)
    if (FMenu.Help->ItemLinks()->VisibleItems(i)->Item() == more) moreLink = FMenu.Help->ItemLinks()->VisibleItems(i);
  ASSERT_TRUE(moreLink);
  MoveTo(Centre(moreLink));
  Wait(390);
  EXPECT_EQ(MenuOf(more), nullptr);
  Wait(20);
  ASSERT_TRUE(MenuOf(more));
  // Another entry of the same menu closes it after the same delay.
  MoveTo(Centre(FMenu.Help->ItemLinks()->VisibleItems(0)));
  Wait(390);
  EXPECT_TRUE(MenuOf(more));
  Wait(20);
  EXPECT_EQ(MenuOf(more), nullptr);
  // Right opens it at once.
  MoveTo(Centre(moreLink));
  Key(VK_RIGHT);
  EXPECT_TRUE(MenuOf(more));
}

TEST_F(BarsTest, MenusAtTheScreenEdgesFlipOrMoveInside) {
  const TRect work = GetWorkAreaAtPoint(TPoint{0, 0});
  // Near the right edge: a sub-menu opens to the left of its opener.
  TForm* form = MakeForm(work.right - 200, 20, 190, 200);
  MakeMainMenu(form);
  auto* more = Sub(FMenu.Manager, "miMore", "&More");
  Link(more->ItemLinks(), Button(FMenu.Manager, "miInner", "A rather long inner entry", ivAlways));
  Link(FMenu.Help->ItemLinks(), more, true);
  form->Show();
  Pump();
  Key('H', {VK_MENU});
  TdxBarSubMenuControl* help = MenuOf(FMenu.Help);
  ASSERT_TRUE(help);
  RECT h;
  GetWindowRect(help->Handle(), &h);
  EXPECT_LE(h.right, work.right);
  for (int i = 0; i < FMenu.Help->ItemLinks()->VisibleItemCount(); ++i)
    if (FMenu.Help->ItemLinks()->VisibleItems(i)->Item() == more) help->SelectItem(FMenu.Help->ItemLinks()->VisibleItems(i)->Control());
  Key(VK_RIGHT);
  TdxBarSubMenuControl* inner = MenuOf(more);
  ASSERT_TRUE(inner);
  RECT m;
  GetWindowRect(inner->Handle(), &m);
  EXPECT_LE(m.right, h.left + 2);
  // Near the bottom: a drop-down opens above its opener.
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  form->SetBounds(work.left + 20, work.bottom - 40, 300, 200);
  Pump();
  Key('H', {VK_MENU});
  help = MenuOf(FMenu.Help);
  ASSERT_TRUE(help);
  GetWindowRect(help->Handle(), &h);
  const TRect item = FMenu.MainMenu->ItemLinks()->VisibleItems(2)->ItemRect();
  const TPoint itemTop = FMenu.MainMenu->Control()->ClientToScreen(TPoint{item.left, item.top});
  EXPECT_LE(h.bottom, itemTop.y);
  EXPECT_GE(h.top, work.top);
}
