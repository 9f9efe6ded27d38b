// A drop-down button inside a menu: the arrow column at the right end of its row opens the
// button's own menu beside it, the rest of the row runs the item.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/SysColors.h"
#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class MenuDropDownButtonTest : public BarsDropDownTest {
protected:
  // "&Options" holds, after its check buttons, the drop-down button "&Tool" and the plain
  // button "&Plain".
  void MakeForm() {
    MakeDropDownForm("&Plain");
    FToolLink = FMenu.Options->ItemLinks()->AddItem(FTool);
    FPlainLink = FMenu.Options->ItemLinks()->AddItem(FPlain);
  }
  TdxBarSubMenuControl* OpenOptions() {
    ClickAt(Centre(MainMenuLink(FMenu.Options)));
    return MenuOf(FMenu.Options);
  }
  TdxBarItemLink* MainMenuLink(TdxBarItem* AItem) const {
    TdxBarItemLinks* links = FMenu.MainMenu->ItemLinks();
    for (int i = 0; i < links->Count(); ++i)
      if (links->Items(i)->Item() == AItem) return links->Items(i);
    return nullptr;
  }
  // A point of the row, AFromRight pixels left of its right edge.
  static TPoint RowPoint(TdxBarItemLink* ALink, int AFromRight) {
    const TRect r = ALink->ItemRect();
    return ALink->BarControl()->ClientToScreen(TPoint{r.right - 1 - AFromRight, (r.top + r.bottom) / 2});
  }
  bool OptionsOpen() const {
    TdxBarSubMenuControl* w = MenuOf(FMenu.Options);
    return w && IsWindowVisible(w->Handle());
  }
  int ArrowColumn() const {
    auto* menu = dynamic_cast<TdxBarSubMenuControl*>(FToolLink->BarControl());
    return menu ? menu->ArrowColumnWidth() : 0;
  }
};

}  // namespace

TEST_F(MenuDropDownButtonTest, TheArrowColumnIsTheRightEndOfTheRowAndOnlyOfDropDownButtons) {
  MakeForm();
  ASSERT_TRUE(OpenOptions());
  const int column = ArrowColumn();
  ASSERT_GT(column, 4);
  EXPECT_LT(column, FToolLink->ItemRect().bottom - FToolLink->ItemRect().top);
  auto* tool = dynamic_cast<TdxBarButtonControl*>(FToolLink->Control());
  auto* plain = dynamic_cast<TdxBarButtonControl*>(FPlainLink->Control());
  ASSERT_TRUE(tool && plain);
  EXPECT_EQ(tool->GetArrowWidth(), column);
  EXPECT_EQ(plain->GetArrowWidth(), 0);
  // The column is the menu's: both rows are as wide.
  EXPECT_EQ(FToolLink->ItemRect().right - FToolLink->ItemRect().left,
            FPlainLink->ItemRect().right - FPlainLink->ItemRect().left);
  const TRect r = FToolLink->ItemRect();
  const int y = (r.top + r.bottom) / 2;
  struct Case {
    int X;
    bool OnArrow;
  };
  const Case cases[] = {{r.right - 1, true},       {r.right - column, true},    {r.right - column - 1, false},
                        {r.left + 2, false},       {r.right, false},            {(r.left + r.right) / 2, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(tool->IsOnArrow(TPoint{c.X, y}), c.OnArrow) << c.X - r.right;
    EXPECT_FALSE(plain->IsOnArrow(TPoint{c.X, (FPlainLink->ItemRect().top + FPlainLink->ItemRect().bottom) / 2}));
  }
}

TEST_F(MenuDropDownButtonTest, TheArrowOpensTheButtonsMenuAndTheRestOfTheRowRunsTheItem) {
  MakeForm();
  ASSERT_TRUE(OpenOptions());
  // A click on the arrow column opens the drop-down beside the row and runs nothing; the menu
  // it lies in stays open.
  ClickAt(RowPoint(FToolLink, 2));
  ASSERT_TRUE(DropOpen());
  EXPECT_TRUE(OptionsOpen());
  EXPECT_TRUE(FMenu.Clicks.empty());
  const TRect row = FToolLink->ItemRect();
  const TPoint rowRight = FToolLink->BarControl()->ClientToScreen(TPoint{row.right, row.top});
  RECT drop;
  GetWindowRect(FDropMenu->MenuWindow()->Handle(), &drop);
  EXPECT_GE(drop.left, rowRight.x - 3);
  // An entry of the drop-down runs its own item and closes every menu.
  ClickAt(Centre(FDropMenu->ItemLinks()->VisibleItems(1)));
  EXPECT_FALSE(DropOpen());
  EXPECT_FALSE(OptionsOpen());
  EXPECT_EQ(FMenu.Clicks, std::vector<std::string>{"Second"});
  // The rest of the row runs the button's own item and opens nothing.
  ASSERT_TRUE(OpenOptions());
  ClickAt(RowPoint(FToolLink, ArrowColumn() + 3));
  EXPECT_FALSE(DropOpen());
  EXPECT_FALSE(OptionsOpen());
  EXPECT_EQ(FMenu.Clicks, (std::vector<std::string>{"Second", "Tool"}));
}

TEST_F(MenuDropDownButtonTest, MovingToAnotherRowClosesTheDropDownAndKeepsTheMenu) {
  MakeForm();
  ASSERT_TRUE(OpenOptions());
  ClickAt(RowPoint(FToolLink, 2));
  ASSERT_TRUE(DropOpen());
  MoveTo(Centre(FPlainLink));
  EXPECT_FALSE(DropOpen());
  EXPECT_TRUE(OptionsOpen());
  EXPECT_EQ(Selected(MenuOf(FMenu.Options)), "&Plain");
  // Right on the selected button opens it again, from the keyboard, with its first entry.
  Key(VK_UP);
  ASSERT_EQ(Selected(MenuOf(FMenu.Options)), "&Tool");
  Key(VK_RIGHT);
  ASSERT_TRUE(DropOpen());
  EXPECT_EQ(Selected(FDropMenu->MenuWindow()), "&First");
  EXPECT_TRUE(FMenu.Clicks.empty());
}

// The arrow part in pixels, in the flat look: a shadow frame while the row is not selected,
// the selection frame around it on the hot row, and the arrow in button text in both.
TEST_F(MenuDropDownButtonTest, TheArrowPartIsFramedAndLightsUpWithItsRow) {
  MakeForm();
  ASSERT_TRUE(OpenOptions());
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Options);
  ASSERT_TRUE(menu);
  const int column = ArrowColumn();
  auto pixel = [&](int X, int Y) {
    const TPoint p = menu->ClientToScreen(TPoint{X, Y});
    return ScreenPixel(p.x, p.y) & 0xFFFFFFu;
  };
  auto rgb = [](TColor C) {  // the screen's pixels are red, green, blue from the high byte down
    const COLORREF c = ColorToRGB(C);
    return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
  };
  const uint32_t shadow = rgb(clBtnShadow), highlight = rgb(clHighlight), text = rgb(clBtnText);
  auto countIn = [&](const TRect& R, uint32_t AColour) {
    int n = 0;
    for (int y = R.top; y < R.bottom; ++y)
      for (int x = R.left; x < R.right; ++x) n += pixel(x, y) == AColour;
    return n;
  };
  auto check = [&](const char* AWhen, uint32_t AFrame) {
    SCOPED_TRACE(AWhen);
    const TRect r = FToolLink->ItemRect();
    const int left = r.right - column, mid = (r.top + r.bottom) / 2;
    // The frame's left and right sides, and its top and bottom lines.
    EXPECT_EQ(pixel(left, mid), AFrame);
    EXPECT_EQ(pixel(r.right - 1, mid), AFrame);
    EXPECT_EQ(pixel(left + column / 2, r.top), AFrame);
    EXPECT_EQ(pixel(left + column / 2, r.bottom - 1), AFrame);
    // The arrow inside: a solid triangle pointing right, at least 4 columns and 7 rows.
    EXPECT_GE(countIn(TRect{left + 1, r.top + 1, r.right - 1, r.bottom - 1}, text), 12);
    // The plain row below has no such part: no text-coloured pixel in its arrow column.
    const TRect p = FPlainLink->ItemRect();
    EXPECT_EQ(countIn(TRect{p.right - column, p.top + 1, p.right - 1, p.bottom - 1}, text), 0);
    EXPECT_NE(pixel(p.right - column, (p.top + p.bottom) / 2), shadow);
  };
  check("not selected", shadow);
  MoveTo(Centre(FToolLink));
  ASSERT_EQ(Selected(menu), "&Tool");
  check("hot", highlight);
}
