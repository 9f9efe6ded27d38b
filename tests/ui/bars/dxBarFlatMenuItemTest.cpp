// The Flat look of a menu entry, read off the headless screen: the light image column and the
// window-coloured rest meet in one-pixel rings, the 2-pixel strip right of the column, and the
// caption 8 pixels after that strip; a selected entry is framed whole.

#include <gtest/gtest.h>

#include <string>

#include "platform/win/Screen.h"
#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class FlatMenuItemTest : public BarsTest {
protected:
  // The screen pixel as a colour (the screen answers 0xRRGGBB).
  static TColor At(int X, int Y) {
    const uint32_t p = ScreenPixel(X, Y);
    return TColor(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
  }
  // The screen rectangle of a link.
  static TRect ScreenRect(TdxBarItemLink* ALink) {
    const TRect r = ALink->ItemRect();
    const TPoint a = ALink->BarControl()->ClientToScreen(TPoint{r.left, r.top});
    return TRect{a.x, a.y, a.x + r.right - r.left, a.y + r.bottom - r.top};
  }
};

}  // namespace

TEST_F(FlatMenuItemTest, TheImageColumnAndTheRestMeetInRingsAndTheStripBetweenThem) {
  MakeMenuForm();
  TdxBarManager* M = FMenu.Manager;
  ASSERT_EQ(M->PainterClass(), TdxBarItemControlFlatPainter::Instance());
  // Help: "About" selected, "Brelvox Forum" plain below a plain "Online Manual".
  Key('H', {VK_MENU});
  ASSERT_TRUE(MenuOf(FMenu.Help));
  ASSERT_EQ(Selected(MenuOf(FMenu.Help)), "&About");
  UpdateScreen();
  const COLORREF face = ColorToRGB(M->FlatFaceColor());
  const COLORREF menu = ColorToRGB(clWindow);
  ASSERT_NE(face, menu);

  TdxBarItemLink* forum = nullptr;
  for (int i = 0; i < FMenu.Help->ItemLinks()->VisibleItemCount(); ++i)
    if (FMenu.Help->ItemLinks()->VisibleItems(i)->Item() == FMenu.Forum) forum = FMenu.Help->ItemLinks()->VisibleItems(i);
  ASSERT_TRUE(forum);
  const TRect r = ScreenRect(forum);
  const int h = r.bottom - r.top, L = r.left, mid = (r.top + r.bottom) / 2;
  ASSERT_GT(h, 10);
  struct TPixel {
    const char* Where;
    int X, Y;
    COLORREF Expected;
  };
  const TPixel pixels[] = {
      // The first and last rows: the image column's ring (h wide) meets the rest's ring.
      {"top row, column's ring", L + h - 1, r.top, face},
      {"top row, rest's ring", L + h, r.top, menu},
      {"bottom row, column's ring", L + h - 1, r.bottom - 1, face},
      {"bottom row, rest's ring", L + h, r.bottom - 1, menu},
      {"top row, left", L, r.top, face},
      // Inside, the image column (h - 2 square) and the 2-pixel strip right of it.
      {"column", L + 1, mid, face},
      {"strip", L + h - 1, mid, face},
      {"strip's second pixel", L + h, mid, face},
      {"rest after the strip", L + h + 1, mid, menu},
      {"right ring", r.right - 1, mid, menu},
  };
  for (const TPixel& p : pixels) EXPECT_EQ(ColorToRGB(At(p.X, p.Y)), p.Expected) << p.Where;
  // The caption starts 8 pixels after the strip: nothing but the menu colour before it.
  int firstInk = -1;
  for (int x = L + h + 1; x < r.right - 1 && firstInk < 0; ++x)
    for (int y = r.top + 1; y < r.bottom - 1; ++y)
      if (ColorToRGB(At(x, y)) != menu) {
        firstInk = x;
        break;
      }
  EXPECT_GE(firstInk, L + h + 1 + 8);
  EXPECT_LE(firstInk, L + h + 1 + 8 + 2);

  // The selected entry is framed whole in the highlight colour, the strip and rest selected.
  const TRect s = ScreenRect(FMenu.Help->ItemLinks()->VisibleItems(0));
  const COLORREF frame = ColorToRGB(clHighlight);
  for (const TPoint& p : {TPoint{s.left, s.top}, TPoint{s.left + h, s.top}, TPoint{s.right - 1, s.bottom - 1},
                          TPoint{s.left, (s.top + s.bottom) / 2}})
    EXPECT_EQ(ColorToRGB(At(p.x, p.y)), frame) << p.x - s.left << "," << p.y - s.top;
  EXPECT_EQ(ColorToRGB(At(s.left + h, (s.top + s.bottom) / 2)), ColorToRGB(At(s.left + h + 1, (s.top + s.bottom) / 2)));
  EXPECT_NE(ColorToRGB(At(s.left + h + 1, (s.top + s.bottom) / 2)), menu);
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
}
