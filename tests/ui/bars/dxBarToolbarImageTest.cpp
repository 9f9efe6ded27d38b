// Toolbar buttons with an image in the flat look and with visual styles: the image alone
// centred on the button, beside the caption in the button's first ButtonWidth pixels, and
// without its own colour when disabled.

#include <gtest/gtest.h>

#include "platform/gdi/Primitives.h"
#include "platform/gdi/Surface.h"
#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

// Flat (visual styles off) and with visual styles.
class ToolbarImageTest : public BarsTest, public testing::WithParamInterface<bool> {};

// A pixel the red image left: red well above green and blue (the flat look lightens idle
// images and lifts hot ones, so the red is not always pure).
bool Reddish(uint32_t APixel) {
  const int r = int(APixel >> 16 & 0xFF), g = int(APixel >> 8 & 0xFF), b = int(APixel & 0xFF);
  return r > g + 60 && r > b + 60;
}

TEST_P(ToolbarImageTest, ButtonsShowTheirImageBesideOrWithoutTheirCaption) {
  MakeMenuForm(GetParam());
  TdxBarManager* M = FMenu.Manager;
  const std::vector<TdxBarItemLink*> links = AddImageToolbar(M);
  TCustomdxBarControl* bar = links[0]->BarControl();
  ASSERT_TRUE(bar);
  ASSERT_EQ(bar->Painter(), GetParam() ? static_cast<const TdxBarItemControlPainter*>(TdxBarItemControlXPPainter::Instance())
                                       : TdxBarItemControlFlatPainter::Instance());
  UpdateScreen();
  // The box of the reddish pixels inside a client rectangle, and whether any pixel in it is the
  // button text colour.
  auto redBox = [&](const TRect& R) { return PixelBox(bar, R, Reddish); };
  const COLORREF c = ColorToRGB(clBtnText);
  const uint32_t text = uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
  auto hasText = [&](const TRect& R) {
    return PixelBox(bar, R, [&](uint32_t APixel) { return APixel == text; }).right > R.left;
  };
  // The image alone: 16 x 16 centred on the button, no caption.
  const TRect image = links[0]->ItemRect();
  const int left = image.left + (image.right - image.left - 16) / 2, top = image.top + (image.bottom - image.top - 16) / 2;
  EXPECT_EQ(redBox(image), (TRect{left, top, left + 16, top + 16}));
  EXPECT_FALSE(hasText(image));
  // With its caption: the image in the first ButtonWidth pixels, the caption after them.
  const TRect both = links[1]->ItemRect();
  const int bw = M->ButtonWidth();
  const TRect red = redBox(both);
  EXPECT_EQ(red.left, both.left + (bw - 16) / 2);
  EXPECT_EQ(red.right - red.left, 16);
  EXPECT_FALSE(hasText(TRect{both.left, both.top, both.left + bw, both.bottom}));
  EXPECT_TRUE(hasText(TRect{both.left + bw, both.top, both.right, both.bottom}));
  // Disabled: a silhouette or a fade, never the image's own colour.
  const TRect off = links[2]->ItemRect();
  EXPECT_EQ(redBox(off).right, off.left);
}

INSTANTIATE_TEST_SUITE_P(Looks, ToolbarImageTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& AInfo) { return AInfo.param ? "XP" : "Flat"; });

}  // namespace
