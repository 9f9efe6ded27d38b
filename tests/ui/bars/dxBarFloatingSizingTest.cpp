// Sizing a floating bar by an edge never leaves its top above -15: a bar pushed partly off the
// top of the screen comes down to -15 as soon as it is sized, one at -15 or lower stays.

#include <gtest/gtest.h>

#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class FloatingSizingTest : public BarsTest {};

TEST_F(FloatingSizingTest, SizingMovesATopAboveMinus15DownToIt) {
  TForm* form = MakeMenuForm();
  TdxBar* bar = FMenu.Manager->Bars()->Add();
  bar->SetCaption("Tools");
  for (const char* caption : {"Build", "Check", "Run", "Stop"})
    bar->ItemLinks()->AddItem(Button(FMenu.Manager, caption, caption, ivAlways))->SetUserPaintStyle(psCaption);
  bar->SetFloatLeft(form->Left() + 60);
  bar->SetFloatTop(form->Top() + 90);
  bar->SetDockingStyle(dsNone);
  bar->SetVisible(true);
  Pump();
  TdxBarControl* control = bar->Control();
  ASSERT_TRUE(control);
  struct TCase {
    int Top, Expected;
  };
  const TCase cases[] = {{-30, -15}, {-16, -15}, {-15, -15}, {-10, -10}, {40, 40}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Top);
    SetWindowPos(control->Handle(), nullptr, 100, c.Top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT r;
    GetWindowRect(control->Handle(), &r);
    ASSERT_EQ(r.top, c.Top);
    const int width = r.right - r.left;
    // The right edge, near the bottom (on the screen whatever the top), dragged a little left.
    const TPoint from = control->ClientToScreen(TPoint{control->ClientWidth() - 1, control->ClientHeight() - 4});
    InjectMouseMove(from.x, from.y);
    Pump();
    InjectMouseButton(0, true);
    InjectMouseMove(from.x - 8, from.y);
    InjectMouseButton(0, false);
    Pump();
    GetWindowRect(control->Handle(), &r);
    EXPECT_EQ(r.top, c.Expected);
    EXPECT_EQ(r.left, 100);
    EXPECT_LE(r.right - r.left, width);
  }
}

}  // namespace
