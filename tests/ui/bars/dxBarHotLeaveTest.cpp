// A hot item of a bar goes cold when the mouse leaves the bar: the menu bar and a floating
// toolbar.

#include <gtest/gtest.h>

#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class BarHotLeaveTest : public BarsTest {};

TEST_F(BarHotLeaveTest, LeavingABarClearsItsHotItem) {
  TForm* form = MakeMenuForm();
  TdxBar* tools = FMenu.Manager->Bars()->Add();
  tools->SetCaption("Tools");
  tools->ItemLinks()->AddItem(Button(FMenu.Manager, "miBuild", "&Build", ivAlways))->SetUserPaintStyle(psCaption);
  tools->SetFloatLeft(form->Left() + 60);
  tools->SetFloatTop(form->Top() + 90);
  tools->SetDockingStyle(dsNone);
  tools->SetVisible(true);
  Pump();
  for (TdxBar* bar : {FMenu.MainMenu, tools}) {
    SCOPED_TRACE(bar->Caption());
    TdxBarItemLink* first = bar->ItemLinks()->VisibleItems(0);
    MoveTo(Centre(first));
    ASSERT_EQ(Selected(bar->Control()), first->Caption());
    MoveTo(form->ClientToScreen(TPoint{300, 200}));
    EXPECT_EQ(Selected(bar->Control()), "");
  }
}

}  // namespace
