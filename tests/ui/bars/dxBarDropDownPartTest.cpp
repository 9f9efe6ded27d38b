// The arrow part of a drop-down button on a toolbar, in pixels: the caption keeps to the button
// part, the part shows an arrow pointing down and lights up with the button.

#include <gtest/gtest.h>

#include "platform/gdi/SysColors.h"
#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarPopupMenu.h"

using namespace bartest;

TEST_F(BarsTest, AToolbarDropDownButtonDrawsItsArrowPartBesideTheButton) {
  TForm* form = MakeMenuForm();
  auto* menu = new TdxBarPopupMenu(form);
  menu->ItemLinks()->AddItem(Button(FMenu.Manager, "First", "&First", ivAlways));
  TdxBarButton* tool = Button(FMenu.Manager, "Tool", "&Tool", ivAlways);
  tool->SetButtonStyle(bsDropDown);
  tool->SetDropDownMenu(menu);
  TdxBar* tools = FMenu.Manager->Bars()->Add();
  tools->SetCaption("Tools");
  tools->SetDockingStyle(dsTop);
  TdxBarItemLink* link = tools->ItemLinks()->AddItem(tool);
  tools->SetVisible(true);
  Pump();
  TdxBarControl* bar = tools->Control();
  ASSERT_TRUE(bar);
  const TRect r = link->ItemRect();
  const int arrow = FMenu.Manager->ArrowWidth();
  auto pixel = [&](int X, int Y) {
    const TPoint p = bar->ClientToScreen(TPoint{X, Y});
    return ScreenPixel(p.x, p.y) & 0xFFFFFFu;
  };
  auto rgb = [](TColor C) {  // the screen's pixels are red, green, blue from the high byte down
    const COLORREF c = ColorToRGB(C);
    return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
  };
  auto countIn = [&](int ALeft, int ARight, uint32_t AColour) {
    int n = 0;
    for (int y = r.top + 1; y < r.bottom - 1; ++y)
      for (int x = ALeft; x < ARight; ++x) n += pixel(x, y) == AColour;
    return n;
  };
  const uint32_t text = rgb(clBtnText), highlight = rgb(clHighlight);
  const int part = r.right - arrow;
  auto check = [&](const char* AWhen) {
    SCOPED_TRACE(AWhen);
    // The arrow: a solid triangle pointing down inside the part (at least 3 + 2 + 1 pixels).
    EXPECT_GE(countIn(part, r.right - 1, text), 6);
    // The caption stays left of the part, with ink of its own.
    EXPECT_GT(countIn(r.left, part - 1, text), 10);
  };
  UpdateScreen();
  check("normal");
  EXPECT_NE(pixel(part - 1, (r.top + r.bottom) / 2), highlight);
  MoveTo(bar->ClientToScreen(TPoint{r.left + 3, (r.top + r.bottom) / 2}));
  UpdateScreen();
  check("hot");
  // The flat look frames the part in the selection colour, over the button's last column.
  EXPECT_EQ(pixel(part - 1, (r.top + r.bottom) / 2), highlight);
  EXPECT_EQ(pixel(r.right - 1, (r.top + r.bottom) / 2), highlight);
}
