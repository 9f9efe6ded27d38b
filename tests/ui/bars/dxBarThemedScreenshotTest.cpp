// Reference images of the bars drawn with visual styles (the XP painter): a floating toolbar
// with its caption, close button and shadow, and a toolbar docked at the left with its captions
// turned. With BX_UPDATE_REFERENCES=1 the references are rewritten; a difference leaves the
// capture in the test output.

#include <gtest/gtest.h>

#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarShadow.h"

using namespace bartest;

namespace {

class BarsThemedScreenshotTest : public BarsPictureTest {};

}  // namespace

TEST_F(BarsThemedScreenshotTest, FloatingToolbarWithCaptionCloseButtonAndShadow) {
  TForm* form = MakeMenuForm(true);
  ASSERT_EQ(FMenu.Manager->PainterClass(), TdxBarItemControlXPPainter::Instance());
  TdxBar* tools = AddTools(false);
  ShowFloating(tools, form);
  ASSERT_TRUE(tools->Control());
  EXPECT_TRUE(tools->Control()->Shadow()->Visible());
  ExpectWindowShot(tools->Control()->Handle(), 8, "dxBarFloatingToolbarXP");
}

TEST_F(BarsThemedScreenshotTest, VerticalToolbarTurnsItsCaptions) {
  MakeMenuForm(true);
  TdxBar* tools = AddTools(true);
  tools->SetDockingStyle(dsLeft);
  tools->SetVisible(true);
  Pump();
  TdxBarControl* control = tools->Control();
  ASSERT_TRUE(control);
  ASSERT_TRUE(control->IsVertical());
  const TRect check = tools->ItemLinks()->VisibleItems(1)->ItemRect();
  MoveTo(control->ClientToScreen(TPoint{(check.left + check.right) / 2, (check.top + check.bottom) / 2}));
  ExpectWindowShot(control->Handle(), 2, "dxBarVerticalToolbarXP");
}
