// A toolbar docked at a side: with RotateWhenVertical its captions run downwards, without it
// every item keeps its horizontal size and the items are stacked, as wide as their captions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/Surface.h"
#include "platform/win/ScreenReference.h"
#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarInternal.h"

using namespace bartest;

namespace {

class VerticalLayoutTest : public BarsTest {
protected:
  // The bar "Tools" docked at the left: the caption buttons "Build" and "&Check" (a group of
  // its own), a button without an image that shows its caption, and the drop-down caption
  // button "Deploy".
  TdxBar* MakeTools(bool ARotate) {
    if (!FMenu.Manager) MakeMenuForm()->SetHeight(480);  // room for the turned captions
    TdxBar* tools = FMenu.Manager->Bars()->Add();
    tools->SetCaption("Tools");
    tools->SetRotateWhenVertical(ARotate);
    const char* captions[] = {"Build", "&Check", "Go", "Deploy"};
    for (const char* caption : captions) {
      const std::string name = std::string(caption + (caption[0] == '&')) + (ARotate ? "Turned" : "");
      TdxBarButton* b = Button(FMenu.Manager, name.c_str(), caption, ivAlways);
      TdxBarItemLink* l = tools->ItemLinks()->AddItem(b);
      if (std::string(caption) != "Go") l->SetUserPaintStyle(psCaption);
      if (std::string(caption) == "Deploy") b->SetButtonStyle(bsDropDown);
    }
    tools->ItemLinks()->Items(1)->SetBeginGroup(true);
    tools->SetDockingStyle(dsLeft);
    tools->SetVisible(true);
    Pump();
    return tools;
  }
  static TRect RectOf(TdxBar* ABar, int AIndex) { return ABar->ItemLinks()->VisibleItems(AIndex)->ItemRect(); }
};

void ExpectVerticalBarShot(HWND AWnd, int AMargin, const std::string& AName) {
  UpdateScreen();
  RECT w;
  GetWindowRect(AWnd, &w);
  w.left -= AMargin;
  w.top -= AMargin;
  w.right += AMargin;
  w.bottom += AMargin;
  const int width = w.right - w.left, height = w.bottom - w.top;
  TBitmap shot(width, height);
  Surface* s = GetBitmapSurface(shot.Handle());
  std::vector<uint32_t> row(static_cast<size_t>(width));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) row[size_t(x)] = 0xFF000000u | ScreenPixel(w.left + x, w.top + y);
    s->WriteRow(y, 0, width, row.data());
  }
  ExpectBitmapMatchesReference(shot.Handle(), "tests/ui/bars", "ui_bars", AName);
}

}  // namespace

TEST_F(VerticalLayoutTest, ItemsKeepTheirHorizontalSizeUnlessTheBarTurnsItsCaptions) {
  TdxBar* unturned = MakeTools(false);
  TdxBar* turned = MakeTools(true);
  ASSERT_TRUE(unturned->Control() && unturned->Control()->IsVertical());
  ASSERT_TRUE(turned->Control() && turned->Control()->IsVertical());
  const int arrow = FMenu.Manager->ArrowWidth();
  const HFONT font = FMenu.Manager->BarFontHandle();
  // A caption button's length along a line: its text, the font's point size and 4.
  auto captionLength = [&](const char* AText) {
    return bx_ui_bars::BarTextWidth(font, AText) + FMenu.Manager->Font()->Size() + 4;
  };
  const char* texts[] = {"Build", "Check", "Go", "Deploy"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(texts[i]);
    const TRect u = RectOf(unturned, i), t = RectOf(turned, i);
    // Both stack their items in one column, downwards.
    if (i > 0) {
      EXPECT_GE(u.top, RectOf(unturned, i - 1).bottom);
      EXPECT_GE(t.top, RectOf(turned, i - 1).bottom);
      EXPECT_EQ(u.left, RectOf(unturned, i - 1).left);
    }
    // Unturned: every button is as high as on a horizontal bar; turned: as long as its caption
    // (the drop-down's arrow part stays across, at its right end).
    EXPECT_EQ(u.bottom - u.top, RectOf(unturned, 0).bottom - RectOf(unturned, 0).top);
    EXPECT_LT(u.bottom - u.top, u.right - u.left);
    EXPECT_EQ(t.bottom - t.top, captionLength(texts[i]));
  }
  // The unturned column is as wide as its widest button, the drop-down with its arrow part.
  EXPECT_EQ(RectOf(unturned, 3).right - RectOf(unturned, 3).left, captionLength("Deploy") + arrow);
  // The group of "&Check" starts with a separator above it.
  EXPECT_GT(RectOf(unturned, 1).top, RectOf(unturned, 0).bottom);
  EXPECT_EQ(RectOf(unturned, 2).top, RectOf(unturned, 1).bottom);
}

TEST_F(VerticalLayoutTest, AnUnturnedBarDrawsItsCaptionsAcross) {
  TdxBar* tools = MakeTools(false);
  TdxBarControl* control = tools->Control();
  ASSERT_TRUE(control);
  const TRect check = RectOf(tools, 1);
  MoveTo(control->ClientToScreen(TPoint{(check.left + check.right) / 2, (check.top + check.bottom) / 2}));
  ExpectVerticalBarShot(control->Handle(), 2, "dxBarVerticalToolbarUnturned");
}
