// The demonstration program's form driven as a person would: a scrolling custom-drawn control
// (wheel, its painted bars, middle-button panning) and a drop-down container whose popup holds an
// inner list box, opened from its anchor and closed by a click elsewhere through the hooks.

#include "ControlsTestUtil.h"
#include "ui/foundation/demo/FoundationDemo.h"

using namespace cxtest;
using fdemo::TDropDown;
using fdemo::TRowsView;

namespace {

using FoundationEndToEndTest = ControlsTest;

TEST_F(FoundationEndToEndTest, ScrollingPanningAndADropDownClosedByAClickElsewhere) {
  TForm* Form = MakeForm(40, 40, 520, 380);
  auto* View = new TRowsView(Form);
  View->SetParent(Form);
  View->SetBounds(10, 10, 240, 200);
  auto* Drop = new TDropDown(Form);
  Drop->SetParent(Form);
  Drop->SetBounds(280, 10, 140, 22);
  Form->Show();
  Pump();
  ASSERT_TRUE(View->IsVScrollBarVisible() && View->IsHScrollBarVisible());

  // The wheel: three rows.
  const TPoint InView = At(View, 100, 80);
  InjectMouseMove(InView.x, InView.y);
  InjectMouseWheel(-120);
  Pump();
  EXPECT_EQ(View->TopRow, 3);
  EXPECT_EQ(View->VScrollBar()->Position(), 3);

  // The bar's lower arrow: one row.
  TcxControlScrollBar* V = View->VScrollBar();
  const TRect Down = V->PartRect(spkSecondArrow);
  const TPoint OnArrow = At(V, Down.left + 4, Down.top + 4);
  InjectClick(OnArrow.x, OnArrow.y);
  Pump();
  EXPECT_EQ(View->TopRow, 4);

  // Panning: press the middle button, move well below, let the clock run, click to end.
  {
    TSteps Steps{[&] { InjectMouseMove(InView.x, InView.y + 90); }};
    for (int I = 0; I < 30; ++I) Steps.push_back([&] { FClock.Advance(20); });
    Steps.push_back([] { InjectMouseButton(0, true); });
    TIdleScript Script(std::move(Steps));
    Wait(600);
    InjectMouseMove(InView.x, InView.y);
    InjectMouseButton(2, true);
    InjectMouseButton(2, false);
    Pump();
  }
  InjectMouseButton(0, false);
  Pump();
  EXPECT_FALSE(View->IsPanning());
  EXPECT_GT(View->TopRow, 4 + 20);  // fast, far from the anchor
  EXPECT_EQ(View->LeftCol, 0);      // straight down

  // The drop-down: opened from its anchor, below it.
  const TPoint OnDrop = At(Drop, 20, 10);
  InjectClick(OnDrop.x, OnDrop.y);
  Pump();
  ASSERT_TRUE(IsPopupOpen(Drop->Popup));
  EXPECT_EQ(Drop->Popup->Top(), Drop->ClientToScreen(TPoint{0, 22}).y);
  // A click in its list chooses and keeps it open.
  TcxCustomInnerListBox* List = Drop->List;
  const TRect Third = List->ItemRect(2);
  const TPoint OnItem = At(List, Third.left + 10, Third.top + 3);
  InjectClick(OnItem.x, OnItem.y);
  Pump();
  EXPECT_EQ(List->ItemIndex(), 2);
  EXPECT_TRUE(IsPopupOpen(Drop->Popup));
  // A click elsewhere on the form closes it; the click goes on to where it was made.
  Wait(600);
  InjectClick(InView.x, InView.y);
  Pump();
  EXPECT_FALSE(IsPopupOpen(Drop->Popup));
  EXPECT_FALSE(Drop->Popup->Visible());
  EXPECT_TRUE(View->Focused());
}

}  // namespace
