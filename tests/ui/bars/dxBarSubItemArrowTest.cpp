// A sub-item in a drop-down menu shows its arrow at the row's right end in every look.

#include <gtest/gtest.h>

#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class SubItemArrowTest : public BarsTest {};

TEST_F(SubItemArrowTest, TheArrowIsDrawnInEveryLook) {
  struct TCase {
    const char* Name;
    TdxBarManagerStyle Style;
    bool VisualStyles;
  };
  for (const TCase& c : {TCase{"flat", bmsUseLookAndFeel, false}, TCase{"standard", bmsStandard, false},
                         TCase{"enhanced", bmsEnhanced, false}, TCase{"visual styles", bmsUseLookAndFeel, true}}) {
    SCOPED_TRACE(c.Name);
    UseVisualStyles(c.VisualStyles);
    MakeMenuForm();
    TdxBarManager* M = FMenu.Manager;
    M->LookAndFeel()->SetNativeStyle(c.VisualStyles);
    M->SetStyle(c.Style);
    TdxBarSubItem* recent = Sub(M, "miRecent", "&Recent");
    Link(recent->ItemLinks(), Button(M, "miAirport", "Airport.kml", ivAlways));
    Link(FMenu.Options->ItemLinks(), recent, true);
    Pump();
    Key('O', {VK_MENU});
    TdxBarSubMenuControl* menu = MenuOf(FMenu.Options);
    ASSERT_TRUE(menu);
    TdxBarItemLink* link = FMenu.Options->ItemLinks()->VisibleItems(2);
    ASSERT_EQ(link->Item(), recent);
    ASSERT_NE(menu->SelectedControl(), link->Control());
    // Black pixels (the button text of the test scheme) in the last 16 columns of the row, clear
    // of the caption.
    ASSERT_EQ(ColorToRGB(clBtnText) & 0xFFFFFF, 0u);
    const TRect r = link->ItemRect();
    const TPoint tl = menu->ClientToScreen(TPoint{r.right - 16, r.top}), br = menu->ClientToScreen(TPoint{r.right, r.bottom});
    int dark = 0;
    for (uint32_t p : ScreenPixels(TRect{tl.x, tl.y, br.x, br.y}))
      if ((p & 0xFFFFFF) == 0) ++dark;
    EXPECT_GT(dark, 3);
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    FForms.clear();
    dxBarFinalize();
  }
}

}  // namespace
