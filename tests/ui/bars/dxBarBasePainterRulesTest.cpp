// The plain look that every painter starts from: its metrics per painter, and the menu group
// separator as the menus lay it out and paint it.

#include <gtest/gtest.h>

#include "platform/gdi/SysColors.h"
#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

// The screen's pixels are red, green, blue from the high byte down.
uint32_t Rgb(TColor C) {
  const COLORREF c = ColorToRGB(C);
  return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
}

}  // namespace

TEST_F(BarsTest, MenuSeparatorHeightPerPainter) {
  const struct {
    const TdxBarItemControlPainter* Painter;
    int Height;
  } cases[] = {
      {TdxBarItemControlPainter::Instance(), 10},
      {TdxBarItemControlStandardPainter::Instance(), 10},
      {TdxBarItemControlEnhancedPainter::Instance(), 10},
      {TdxBarItemControlFlatPainter::Instance(), 5},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Painter->GetMenuSeparatorHeight(), c.Height) << c.Painter->ClassName();
}

// Help's "Online Manual" begins a group: in the plain look the separator above it is 10 pixels
// high, its etched line 4 pixels below the previous entry, the strips round it in the menu's
// background.
TEST_F(BarsTest, ThePlainLookLaysOutAndPaintsTheMenuGroupSeparator) {
  MakeMenuForm();
  FMenu.Manager->SetStyle(bmsEnhanced);
  Pump();
  Key('H', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Help);
  ASSERT_TRUE(menu);
  ASSERT_STREQ(menu->Painter()->ClassName(), "TdxBarItemControlPainter");
  TdxBarItemLinks* links = FMenu.Help->ItemLinks();
  const TRect about = links->VisibleItems(0)->ItemRect(), manual = links->VisibleItems(1)->ItemRect();
  ASSERT_EQ(links->VisibleItems(1)->Item(), FMenu.OnlineManual);
  EXPECT_EQ(manual.top - about.bottom, 10);
  UpdateScreen();
  auto pixel = [&](int X, int Y) {
    const TPoint p = menu->ClientToScreen(TPoint{X, Y});
    return ScreenPixel(p.x, p.y) & 0xFFFFFFu;
  };
  const int x = (about.left + about.right) / 2, top = about.bottom;
  const struct {
    int Row;
    TColor Colour;
  } rows[] = {
      {0, clBtnFace}, {3, clBtnFace}, {4, clBtnShadow}, {5, clBtnHighlight}, {6, clBtnFace}, {9, clBtnFace},
  };
  for (const auto& r : rows) EXPECT_EQ(pixel(x, top + r.Row), Rgb(r.Colour)) << "row " << r.Row;
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
}
