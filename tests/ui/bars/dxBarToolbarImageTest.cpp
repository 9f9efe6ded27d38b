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
  auto glyph = std::make_unique<TBitmap>();
  glyph->SetSize(16, 16);
  glyph->Canvas()->Brush()->SetColor(clRed);
  glyph->Canvas()->FillRect(TRect{0, 0, 16, 16});
  glyph->Canvas()->Brush()->SetColor(clLime);  // the transparent colour, at the bottom left
  glyph->Canvas()->FillRect(TRect{0, 15, 1, 16});
  TdxBar* tools = M->Bars()->Add();
  tools->SetCaption("Tools");
  tools->SetDockingStyle(dsTop);
  const struct {
    const char* Caption;
    TdxBarPaintStyle Style;
    bool Enabled;
  } cases[] = {{"Image", psStandard, true}, {"Both", psCaptionGlyph, true}, {"Off", psStandard, false}};
  std::vector<TdxBarItemLink*> links;
  for (const auto& c : cases) {
    TdxBarButton* b = Button(M, c.Caption, c.Caption, ivAlways);
    b->SetGlyph(glyph.get());
    b->SetEnabled(c.Enabled);
    links.push_back(tools->ItemLinks()->AddItem(b));
    links.back()->SetUserPaintStyle(c.Style);
  }
  tools->SetVisible(true);
  Pump();
  TdxBarControl* bar = tools->Control();
  ASSERT_TRUE(bar);
  ASSERT_EQ(bar->Painter(), GetParam() ? static_cast<const TdxBarItemControlPainter*>(TdxBarItemControlXPPainter::Instance())
                                       : TdxBarItemControlFlatPainter::Instance());
  UpdateScreen();
  // The box of the reddish pixels inside a client rectangle (empty when there are none), and
  // whether any pixel in it is the button text colour.
  auto redBox = [&](const TRect& R) {
    TRect b{R.right, R.bottom, R.left, R.top};
    for (int y = R.top; y < R.bottom; ++y)
      for (int x = R.left; x < R.right; ++x) {
        const TPoint p = bar->ClientToScreen(TPoint{x, y});
        if (!Reddish(ScreenPixel(p.x, p.y) & 0xFFFFFFu)) continue;
        b = TRect{std::min(b.left, x), std::min(b.top, y), std::max(b.right, x + 1), std::max(b.bottom, y + 1)};
      }
    return b;
  };
  auto hasText = [&](const TRect& R) {
    const COLORREF c = ColorToRGB(clBtnText);
    const uint32_t text = uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
    for (int y = R.top; y < R.bottom; ++y)
      for (int x = R.left; x < R.right; ++x) {
        const TPoint p = bar->ClientToScreen(TPoint{x, y});
        if ((ScreenPixel(p.x, p.y) & 0xFFFFFFu) == text) return true;
      }
    return false;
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
