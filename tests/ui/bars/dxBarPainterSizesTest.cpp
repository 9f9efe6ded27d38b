// Sizes the painters give the bars: arrow widths with small and large icons, and the width of a
// menu without entries.

#include <gtest/gtest.h>

#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

TEST_F(BarsTest, ArrowWidthsForSmallAndLargeIcons) {
  TForm* form = MakeForm();
  auto* m = new TdxBarManager(form);
  m->SetStyle(bmsEnhanced);
  const struct {
    bool Large;
    int Base, Flat;
  } cases[] = {{false, 11, 10}, {true, 23, 22}};
  for (const auto& c : cases) {
    m->SetLargeIcons(c.Large);
    EXPECT_EQ(TdxBarItemControlPainter::Instance()->GetArrowWidth(m), c.Base) << c.Large;
    EXPECT_EQ(TdxBarItemControlFlatPainter::Instance()->GetArrowWidth(m), c.Flat) << c.Large;
    // The manager keeps the arrow width of its painter.
    EXPECT_EQ(m->ArrowWidth(), c.Base) << c.Large;
  }
}

TEST_F(BarsTest, AMenuWithoutEntriesIs100Wide) {
  for (const TdxBarManagerStyle style : {bmsEnhanced, bmsUseLookAndFeel}) {
    MakeMenuForm();
    FMenu.Manager->SetStyle(style);
    // Every entry of Options hidden: the menu still opens, 100 pixels wide.
    FMenu.SaveBackups->SetVisible(ivNever);
    FMenu.RememberWindow->SetVisible(ivNever);
    Pump();
    Key('O', {VK_MENU});
    TdxBarSubMenuControl* menu = MenuOf(FMenu.Options);
    ASSERT_TRUE(menu) << int(style);
    EXPECT_EQ(FMenu.Options->ItemLinks()->VisibleItemCount(), 0);
    RECT r;
    GetWindowRect(menu->Handle(), &r);
    EXPECT_EQ(r.right - r.left, 100) << int(style);
    EXPECT_GT(r.bottom - r.top, 0) << int(style);
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
  }
}
