// Middle-button panning: the neutral zone, the speed by distance, the anchor picture and cursor,
// and the ways the loop ends.

#include "ControlsTestUtil.h"

using namespace cxtest;

namespace {

class TPanControl : public TcxControl {
  BX_CLASS(TPanControl, TcxControl)
public:
  explicit TPanControl(TComponent* AOwner) : TcxControl(AOwner) {}
  bool Horz = true, Vert = true;
  std::vector<int> Steps;  // directions: 1 left, 2 right, 3 up, 4 down
  std::vector<TMouseButton> Downs;
  bool PanningSeen = false;
  void CalcScrollBarsInfo() override {
    SetScrollBarInfo(sbHorizontal, 0, Horz ? 1000 : 0, 1, 50, 500, true, true);
    SetScrollBarInfo(sbVertical, 0, Vert ? 1000 : 0, 1, 50, 500, true, true);
  }
  void HandleScroll(TScrollBarKind AKind, TScrollCode ACode, int&) override {
    PanningSeen = PanningSeen || IsPanning();
    Steps.push_back(AKind == sbHorizontal ? (ACode == scLineUp ? 1 : 2) : (ACode == scLineUp ? 3 : 4));
  }

protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    Downs.push_back(Button);
    TcxControl::MouseDown(Button, Shift, X, Y);
  }
};

class PanningTest : public ControlsTest {
protected:
  TPanControl* Make(bool AHorz, bool AVert) {
    Form = MakeForm(0, 0, 500, 400);
    C = new TPanControl(Form);
    C->Horz = AHorz;
    C->Vert = AVert;
    C->SetParent(Form);
    C->SetBounds(10, 10, 300, 250);
    Form->Show();
    Pump();
    Anchor = At(C, 100, 100);
    InjectMouseMove(Anchor.x, Anchor.y);
    Pump();
    return C;
  }
  TSteps Move(int DX, int DY) {
    return {[this, DX, DY] { InjectMouseMove(Anchor.x + DX, Anchor.y + DY); }};
  }
  // N ticks of the 20 ms panning clock, one at a time.
  TSteps Ticks(int N) { return TSteps(size_t(N), [this] { FClock.Advance(20); }); }
  TSteps Note(size_t& Count) {
    return {[this, &Count] { Count = C->Steps.size(); }};
  }
  static TSteps Do(std::function<void()> F) { return {std::move(F)}; }
  void MiddleClick() {
    InjectMouseButton(2, true);
    InjectMouseButton(2, false);
    Pump();
  }
  TForm* Form = nullptr;
  TPanControl* C = nullptr;
  TPoint Anchor{};
};

TEST_F(PanningTest, NoVisibleBarNoPanning) {
  Make(false, false);
  ASSERT_FALSE(C->IsHScrollBarVisible() || C->IsVScrollBarVisible());
  TIdleScript Script({Move(0, 80), Ticks(20)});
  MiddleClick();
  EXPECT_TRUE(C->Steps.empty());
  EXPECT_FALSE(Script.Done());  // no loop ran to take the steps
}

TEST_F(PanningTest, SpeedGrowsWithTheDistanceFromOneToTwelve) {
  Make(true, true);
  size_t AtSlow = 0, AtFast = 0, AtEnd = 0;
  const int Half = 14;  // half the anchor picture's width
  TIdleScript Script({Move(0, Half), Note(AtSlow), Ticks(24), Note(AtSlow),  // speed 1: every 12th tick
                  Move(0, Half + 55), Note(AtFast), Ticks(10), Note(AtFast),  // speed 12: every tick
                  Move(-Half - 55, 0), Note(AtEnd), Ticks(5), Note(AtEnd),  // to the left, fast
                  Do([] { InjectMouseButton(0, true); })});
  MiddleClick();
  EXPECT_TRUE(Script.Done());
  EXPECT_EQ(AtSlow, 2u);
  EXPECT_EQ(AtFast, 12u);
  EXPECT_EQ(AtEnd, 17u);
  EXPECT_EQ(C->Steps.front(), 4);
  EXPECT_EQ(C->Steps.back(), 1);
  EXPECT_TRUE(C->PanningSeen);
  EXPECT_FALSE(C->IsPanning());
  // The ending left click never reached the control.
  EXPECT_EQ(C->Downs, (std::vector<TMouseButton>{mbMiddle}));
  InjectMouseButton(0, false);
  Pump();
  EXPECT_NE(GetCapture(), C->Handle());
}

TEST_F(PanningTest, WithOnlyTheVerticalBarSidewaysMovesStayNeutral) {
  Make(false, true);
  HCURSOR Cursor = nullptr;
  TIdleScript Script({Move(120, 0), Ticks(30), Do([&] { Cursor = GetCursor(); }), Move(0, -40), Ticks(7),
                  Do([] { InjectKeyPress(VK_ESCAPE); })});
  MiddleClick();
  EXPECT_TRUE(Script.Done());
  EXPECT_EQ(Cursor, Screen().Cursors(crVerScroll));
  ASSERT_FALSE(C->Steps.empty());
  for (int D : C->Steps) EXPECT_EQ(D, 3);
}

TEST_F(PanningTest, AMiddleClickKeepsPanningAMiddleReleaseAfterMovingEndsIt) {
  Make(true, true);
  bool StillPanning = false;
  {
    TIdleScript Script({Ticks(5), Do([&] { StillPanning = C->IsPanning(); }), Do([] { InjectKeyPress(VK_ESCAPE); })});
    MiddleClick();  // pressed and released without moving
    EXPECT_TRUE(Script.Done());
    EXPECT_TRUE(StillPanning);
  }
  Wait(600);
  // Held down while moving: the release ends it.
  StillPanning = false;
  TIdleScript Script({Move(0, 30), Ticks(3), Do([&] { StillPanning = C->IsPanning(); }),
                  Do([] { InjectMouseButton(2, false); })});
  InjectMouseButton(2, true);
  Pump();
  EXPECT_TRUE(Script.Done());
  EXPECT_TRUE(StillPanning);
  EXPECT_FALSE(C->IsPanning());
  EXPECT_NE(GetCapture(), C->Handle());
}

TEST_F(PanningTest, AControlFreedWhileItPansEndsTheLoopQuietly) {
  Make(true, true);
  TPanControl* Victim = C;
  TIdleScript Script({Ticks(1), Do([&] { delete Victim; }), Ticks(1)});
  MiddleClick();  // the sanitizer watches the loop after the control is gone
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
