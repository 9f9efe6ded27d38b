// The scroll bars and size grip of the control base: descriptions, the layout loop, the corner
// rule, system size changes and descendants whose answers never settle.

#include "ControlsTestUtil.h"

#include "platform/win/SystemInfo.h"

using namespace cxtest;

namespace {

// Scrolls a content of W x H pixels. With ReserveBars the pages leave room for both bars
// whether they show or not; Cycle makes the answers depend on each other.
class TPixelControl : public TcxControl {
  BX_CLASS(TPixelControl, TcxControl)
public:
  explicit TPixelControl(TComponent* AOwner) : TcxControl(AOwner) {}
  int W = 0, H = 0;
  bool Pixel = true, ReserveBars = false, AllowHide = true;
  enum { None, PendingCycle, ActualCycle } Cycle = None;
  int Describes = 0;
  bool FreeWhileDescribing = false;
  bool IsPixelScrollBar(TScrollBarKind) override { return Pixel; }
  void CalcScrollBarsInfo() override {
    ++Describes;
    if (FreeWhileDescribing) {
      delete this;
      return;
    }
    if (Cycle == PendingCycle) {  // each answer undoes the other: never settles
      SetScrollBarInfo(sbHorizontal, 0, 100, 1, IsVScrollBarVisible() ? 200 : 10, 0, true, true);
      SetScrollBarInfo(sbVertical, 0, 100, 1, IsHScrollBarVisible() ? 10 : 200, 0, true, true);
      return;
    }
    if (Cycle == ActualCycle) {  // the same on the bars as shown
      SetScrollBarInfo(sbHorizontal, 0, 100, 1, VScrollBar()->Visible() ? 10 : 200, 0, true, true);
      SetScrollBarInfo(sbVertical, 0, 100, 1, HScrollBar()->Visible() ? 200 : 10, 0, true, true);
      return;
    }
    TRect R = GetClientBounds();
    if (ReserveBars) R = TRect{R.left, R.top, ClientWidth() - 16, ClientHeight() - 16};
    SetScrollBarInfo(sbHorizontal, 0, W - 1, 1, RectWidth(R), 0, true, AllowHide);
    SetScrollBarInfo(sbVertical, 0, H - 1, 1, RectHeight(R), 0, true, AllowHide);
  }
};

class ControlScrollBarsTest : public ControlsTest {
protected:
  TPixelControl* Make(int W, int H) {
    Form = MakeForm(0, 0, 400, 300);
    C = new TPixelControl(Form);
    C->W = W;
    C->H = H;
    C->SetParent(Form);
    C->SetBounds(10, 10, 200, 150);
    Form->Show();
    Pump();
    return C;
  }
  bool HShown() { return C->HScrollBar()->Visible(); }
  bool VShown() { return C->VScrollBar()->Visible(); }
  TForm* Form = nullptr;
  TPixelControl* C = nullptr;
};

TEST_F(ControlScrollBarsTest, BarsFollowTheContentAndTheGripFillsTheCorner) {
  struct TCase {
    int W, H;
    bool HVisible, VVisible;
  };
  const TCase Cases[] = {{200, 150, false, false},  // fits exactly
                         {201, 10, true, false},    {10, 151, false, true},
                         {190, 151, true, true},    // the vertical bar's room makes the width too small
                         {400, 400, true, true}};
  Make(0, 0);
  for (const TCase& K : Cases) {
    C->W = K.W;
    C->H = K.H;
    C->RecalcScrollBars();
    EXPECT_EQ(HShown(), K.HVisible) << K.W << "x" << K.H;
    EXPECT_EQ(VShown(), K.VVisible) << K.W << "x" << K.H;
    EXPECT_EQ(C->SizeGrip()->Visible(), K.HVisible && K.VVisible);
  }
  EXPECT_EQ(C->HScrollBar()->BoundsRect(), (TRect{0, 134, 184, 150}));
  EXPECT_EQ(C->VScrollBar()->BoundsRect(), (TRect{184, 0, 200, 134}));
  EXPECT_EQ(C->SizeGrip()->BoundsRect(), (TRect{184, 134, 200, 150}));
  EXPECT_EQ(C->HScrollBar()->Max(), 399);
  EXPECT_EQ(C->HScrollBar()->PageSize(), 184);
  EXPECT_EQ(C->HScrollBar()->LargeChange(), 184);
}

TEST_F(ControlScrollBarsTest, AControlTooSmallForItsBordersDescribesAnEmptyPage) {
  Make(400, 400);
  C->SetBorderStyle(cxcbsDefault);
  C->SetBounds(10, 10, 2, 2);  // the client bounds are negative: the pages are taken as empty
  EXPECT_TRUE(HShown() && VShown());
  EXPECT_EQ(C->VScrollBar()->PageSize(), 0);
  C->SetBounds(10, 10, 0, 0);
  EXPECT_EQ(C->HScrollBar()->PageSize(), 0);
}

TEST_F(ControlScrollBarsTest, ScrollStyleNoneHidesEverything) {
  Make(400, 400);
  ASSERT_TRUE(HShown() && VShown());
  C->SetScrollBars(ssNone);
  EXPECT_FALSE(HShown());
  EXPECT_FALSE(VShown());
  EXPECT_FALSE(C->SizeGrip()->Visible());
  C->SetScrollBars(ssVertical);
  EXPECT_FALSE(HShown());
  EXPECT_TRUE(VShown());
}

TEST_F(ControlScrollBarsTest, ANeedlessBarThatMayNotHideStaysDisabledWithItsRange) {
  Make(400, 150);
  ASSERT_TRUE(HShown());
  ASSERT_TRUE(VShown());
  C->AllowHide = false;
  C->W = C->H = 100;
  C->RecalcScrollBars();
  EXPECT_TRUE(HShown());
  EXPECT_FALSE(C->HScrollBar()->Enabled());
  EXPECT_EQ(C->HScrollBar()->Max(), 399);
  EXPECT_TRUE(VShown());
  EXPECT_FALSE(C->VScrollBar()->Enabled());
  EXPECT_EQ(C->VScrollBar()->Max(), 149);
  C->AllowHide = true;
  C->RecalcScrollBars();
  EXPECT_FALSE(HShown() || VShown());
}

TEST_F(ControlScrollBarsTest, TheCornerRuleDropsBarsNeededOnlyBecauseOfEachOther) {
  for (bool Pixel : {true, false}) {
    Make(190, 140);  // fits 200 x 150, not 184 x 134
    C->ReserveBars = true;
    C->Pixel = Pixel;
    C->RecalcScrollBars();
    EXPECT_EQ(HShown(), !Pixel);
    EXPECT_EQ(VShown(), !Pixel);
    FForms.clear();
  }
}

TEST_F(ControlScrollBarsTest, ASystemSizeChangeResizesTheBars) {
  Make(400, 400);
  NONCLIENTMETRICS Ncm;
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof Ncm, &Ncm, 0);
  Ncm.iScrollWidth = 20;
  Ncm.iScrollHeight = 12;
  SystemParametersInfo(SPI_SETNONCLIENTMETRICS, sizeof Ncm, &Ncm, SPIF_SENDCHANGE);
  Pump();
  EXPECT_EQ(C->VScrollBar()->BoundsRect(), (TRect{180, 0, 200, 138}));
  EXPECT_EQ(C->HScrollBar()->BoundsRect(), (TRect{0, 138, 180, 150}));
  EXPECT_EQ(C->SizeGrip()->BoundsRect(), (TRect{180, 138, 200, 150}));
}

TEST_F(ControlScrollBarsTest, AnswersThatNeverSettleEndWithTheChangingBarShownDisabled) {
  Make(0, 0);
  C->Cycle = TPixelControl::PendingCycle;
  C->RecalcScrollBars();  // returns
  EXPECT_TRUE(HShown() && VShown());
  EXPECT_FALSE(C->HScrollBar()->Enabled());
  EXPECT_FALSE(C->VScrollBar()->Enabled());
  EXPECT_LT(C->Describes, 50);

  FForms.clear();
  Make(0, 0);
  C->Cycle = TPixelControl::ActualCycle;
  C->RecalcScrollBars();
  EXPECT_TRUE(HShown() || VShown());
  EXPECT_FALSE((HShown() && C->HScrollBar()->Enabled()) && (VShown() && C->VScrollBar()->Enabled()));
  EXPECT_LT(C->Describes, 50);
}

// A descendant freed while it describes its bars: the control base reads nothing of it afterwards
// (the sanitizers see any read).
TEST_F(ControlScrollBarsTest, AControlFreedWhileDescribingItsBarsIsLeftAlone) {
  Make(500, 500);
  TcxObjectLinkScope Link(C);
  C->FreeWhileDescribing = true;
  C->RecalcScrollBars();
  EXPECT_FALSE(Link.Alive());
  Pump();
}

}  // namespace
