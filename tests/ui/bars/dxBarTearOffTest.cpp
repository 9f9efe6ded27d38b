// A docked toolbar dragged off its site by the grip floats with its caption above its items.

#include <gtest/gtest.h>

#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class BarTearOffTest : public BarsTest {};

TEST_F(BarTearOffTest, DraggedOffByTheGripTheItemsLieUnderTheCaption) {
  TForm* form = MakeMenuForm();
  TdxBar* tools = FMenu.Manager->Bars()->Add();
  tools->SetCaption("Tools");
  for (const char* c : {"&Build", "&Check", "&Run"})
    tools->ItemLinks()->AddItem(Button(FMenu.Manager, "", c, ivAlways))->SetUserPaintStyle(psCaption);
  tools->SetRow(1);
  tools->SetOneOnRow(true);
  tools->SetDockingStyle(dsTop);
  tools->SetVisible(true);
  Pump();
  TdxBarControl* window = tools->Control();
  ASSERT_TRUE(window);
  RECT docked;
  GetWindowRect(window->Handle(), &docked);
  const TPoint grip{docked.left + 3, (docked.top + docked.bottom) / 2};
  const TPoint to = form->ClientToScreen(TPoint{150, 150});
  InjectMouseMove(grip.x, grip.y);
  Pump();
  // The drag's own loop takes each step as it waits for input.
  cxtest::TSteps steps;
  for (int i = 1; i <= 4; ++i)
    steps.push_back([=] { InjectMouseMove(grip.x + (to.x - grip.x) * i / 4, grip.y + (to.y - grip.y) * i / 4); });
  steps.push_back([] { InjectMouseButton(0, false); });
  cxtest::TIdleScript script(steps);
  InjectMouseButton(0, true);
  Pump();
  EXPECT_TRUE(script.Done());
  window = tools->Control();
  ASSERT_TRUE(window);
  ASSERT_EQ(window->DockingStyle(), dsNone);
  // Under the frame and the caption, inside the window.
  const TRect insets = window->FrameInsets();
  const TRect client = window->ClientRect();
  for (int i = 0; i < tools->ItemLinks()->VisibleItemCount(); ++i) {
    const TRect r = tools->ItemLinks()->VisibleItems(i)->ItemRect();
    SCOPED_TRACE(i);
    EXPECT_GE(r.top, insets.top);
    EXPECT_GE(r.left, insets.left);
    EXPECT_LE(r.right, client.right - insets.right);
    EXPECT_LE(r.bottom, client.bottom - insets.bottom);
  }
}

}  // namespace
