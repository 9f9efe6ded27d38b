// An edit item on a toolbar that turns its items: docked at a side it shows as a plain button,
// back at the top as an editor again.

#include <gtest/gtest.h>

#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class SideDockedEditTest : public BarsTest {
protected:
  // Drags the bar's window by its grip to a client point of the form.
  void DragTo(TdxBar* ABar, TForm* AForm, const TPoint& AClientPoint) {
    RECT w;
    GetWindowRect(ABar->Control()->Handle(), &w);
    const TPoint grip = ABar->Control()->IsVertical() ? TPoint{(w.left + w.right) / 2, w.top + 3}
                                                      : TPoint{w.left + 3, (w.top + w.bottom) / 2};
    const TPoint to = AForm->ClientToScreen(AClientPoint);
    MoveTo(grip);
    cxtest::TSteps steps;
    for (int i = 1; i <= 4; ++i)
      steps.push_back([=] { InjectMouseMove(grip.x + (to.x - grip.x) * i / 4, grip.y + (to.y - grip.y) * i / 4); });
    steps.push_back([] { InjectMouseButton(0, false); });
    cxtest::TIdleScript script(steps);
    InjectMouseButton(0, true);
    Pump();
    EXPECT_TRUE(script.Done());
  }
};

TEST_F(SideDockedEditTest, AnEditItemTakesTheControlOfTheSideItIsDockedAt) {
  TForm* form = MakeMenuForm();
  auto* edit = new TdxBarEdit(form);
  edit->SetCaption("Fi&nd");
  edit->SetWidth(90);
  TdxBar* tools = FMenu.Manager->Bars()->Add();
  tools->SetCaption("Tools");
  tools->ItemLinks()->AddItem(Button(FMenu.Manager, "", "&Build", ivAlways))->SetUserPaintStyle(psCaption);
  TdxBarItemLink* link = tools->ItemLinks()->AddItem(edit);
  tools->SetRow(1);
  tools->SetOneOnRow(true);
  tools->SetDockingStyle(dsTop);
  tools->SetVisible(true);
  Pump();
  ASSERT_TRUE(dynamic_cast<TdxBarEditControl*>(link->Control()));
  auto isEditor = [&] { return dynamic_cast<TdxBarEditControl*>(link->Control()) != nullptr; };
  // Moved by code and dragged by the user.
  tools->SetDockingStyle(dsLeft);
  Pump();
  EXPECT_FALSE(isEditor());
  tools->SetDockingStyle(dsTop);
  Pump();
  EXPECT_TRUE(isEditor());
  DragTo(tools, form, TPoint{1, 150});
  ASSERT_EQ(tools->Control()->DockingStyle(), dsLeft);
  EXPECT_FALSE(isEditor());
  // Turning the items off at the side gives the editor back.
  tools->SetRotateWhenVertical(false);
  Pump();
  EXPECT_TRUE(isEditor());
}

}  // namespace
