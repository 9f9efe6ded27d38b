// A form as the application builds it from the foundation: a scrolling custom-drawn control (wheel,
// its painted bars, middle-button panning) and a drop-down container whose popup holds an inner
// list box, opened from its anchor and closed by a click elsewhere through the hooks.

#include "ContainerTestUtil.h"

using namespace cxtest;

namespace {

// Scrolls a content of 40 x 100 rows of 20 pixels by whole rows.
class TRowsView : public TcxControl {
  BX_CLASS(TRowsView, TcxControl)
public:
  explicit TRowsView(TComponent* AOwner) : TcxControl(AOwner) {}
  int TopRow = 0, LeftCol = 0;
  static constexpr int Rows = 100, Cols = 40, Size = 20;
  void CalcScrollBarsInfo() override {
    const TRect R = GetClientBounds();
    SetScrollBarInfo(sbVertical, 0, Rows - 1, 1, RectHeight(R) / Size, TopRow, true, true);
    SetScrollBarInfo(sbHorizontal, 0, Cols - 1, 1, RectWidth(R) / Size, LeftCol, true, true);
  }
  void HandleScroll(TScrollBarKind AKind, TScrollCode ACode, int& APosition) override {
    int& Pos = AKind == sbVertical ? TopRow : LeftCol;
    TcxControlScrollBar* Bar = AKind == sbVertical ? VScrollBar() : HScrollBar();
    switch (ACode) {
      case scLineUp: --Pos; break;
      case scLineDown: ++Pos; break;
      case scPageUp: Pos -= Bar->PageSize(); break;
      case scPageDown: Pos += Bar->PageSize(); break;
      case scTrack:
      case scPosition: Pos = APosition; break;
      default: break;
    }
    Pos = std::clamp(Pos, 0, Bar->Max() - Bar->PageSize() + 1);
    APosition = Pos;
    RecalcScrollBars();
    Invalidate();
  }
};

// Opens its popup on a press; the popup holds a list of choices.
class TDropDown : public TcxContainer {
  BX_CLASS(TDropDown, TcxContainer)
public:
  explicit TDropDown(TComponent* AOwner) : TcxContainer(AOwner) {
    Popup = new TcxCustomPopupWindow(this);
    Popup->SetTakeFocus(false);
    Popup->SetSizeToContent(true);
    Popup->SetFrameStyle(1);
    Choices = new TListContainer(Popup);
    Choices->SetParent(Popup);
    Choices->SetBounds(0, 0, 140, 90);
    for (const char* S : {"road", "railroad", "shoreline", "water polygon", "exclusion", "library object",
                          "bridge", "land class"})
      Choices->List->Items()->Add(S);
  }
  ~TDropDown() override { delete Popup; }
  TcxCustomPopupWindow* Popup;
  TListContainer* Choices;

protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    TcxContainer::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || IsPopupOpen(Popup)) return;
    Popup->SetAnchorParent(this);
    Popup->SetAnchorRect(TRect{0, 0, Width(), Height()});
    Popup->Popup(Choices->List);
  }
};

using FoundationEndToEndTest = ControlsTest;

TEST_F(FoundationEndToEndTest, ScrollingPanningAndADropDownClosedByAClickElsewhere) {
  TForm* Form = MakeForm(40, 40, 520, 380);
  auto* View = new TRowsView(Form);
  View->SetParent(Form);
  View->SetBounds(10, 10, 240, 200);
  View->SetBorderStyle(cxcbsDefault);
  auto* Drop = new TDropDown(Form);
  Drop->SetParent(Form);
  Drop->SetBounds(280, 10, 140, 22);
  Drop->Style()->SetBorderStyle(cbsSingle);
  Drop->Style()->SetTransparentBorder(false);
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
  std::vector<std::function<void()>> Steps{[&] { InjectMouseMove(InView.x, InView.y + 90); }};
  for (int I = 0; I < 30; ++I) Steps.push_back([&] { FClock.Advance(20); });
  Steps.push_back([] { InjectMouseButton(0, true); });
  size_t Next = 0;
  SetIdleHandler([&] {
    if (Next < Steps.size()) Steps[Next++]();
  });
  Wait(600);
  InjectMouseMove(InView.x, InView.y);
  InjectMouseButton(2, true);
  InjectMouseButton(2, false);
  Pump();
  SetIdleHandler(nullptr);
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
  TcxCustomInnerListBox* List = Drop->Choices->List;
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
