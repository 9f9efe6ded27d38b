// The splitter and its hot-zone styles: geometry of the hot zone and its parts, drawing,
// dragging with its limits, the hot zone's close and open, cancelling, and the drag line.

#include <gtest/gtest.h>

#include <memory>

#include "platform/gdi/Blit.h"
#include "platform/gdi/Objects.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Keys.h"
#include "platform/win/Screen.h"
#include "platform/win/ScreenReference.h"
#include "ui/editorset/cxSplitter.h"
#include "ui/foundation/ControlsTestUtil.h"
#include "ui/foundation/cxClasses.h"
#include "ui/foundation/cxGraphics.h"

namespace {

class SplitterTest : public cxtest::ControlsTest {
protected:
  void TearDown() override {
    cxtest::ControlsTest::TearDown();
    cxFinalizeSplitter();
  }

  struct TLayout {
    TForm* Form;
    TPanel* Neighbour;
    TcxSplitter* Splitter;
    TPanel* Rest;
  };
  // A form with a neighbour aligned to the side, the splitter next to it, and the rest.
  TLayout MakeLayout(TcxSplitterAlign Side, const char* HotZone = "TcxSimpleStyle", int Size = 200) {
    TForm* F = MakeForm(50, 50, 500, 400);
    static const TAlign Aligns[] = {alBottom, alLeft, alRight, alTop};
    const TAlign A = Aligns[Side];
    auto* N = new TPanel(F);
    N->SetParent(F);
    N->SetAlign(A);
    if (A == alLeft || A == alRight)
      N->SetWidth(Size);
    else
      N->SetHeight(Size);
    auto* S = new TcxSplitter(F);
    // Placed past the neighbour so that the alignment keeps it beside it.
    if (A == alLeft) S->SetLeft(300);
    if (A == alTop) S->SetTop(300);
    S->SetParent(F);
    S->SetHotZoneClassName(HotZone);
    S->SetAlignSplitter(Side);
    auto* R = new TPanel(F);
    R->SetParent(F);
    R->SetAlign(alClient);
    S->SetControl(S->FindControl());
    F->Show();
    Pump();
    return {F, N, S, R};
  }
  // Screen point of a splitter point away from the hot zone (near the start of the splitter).
  static TPoint OffZone(TcxSplitter* S) { return At(S, 3, 3); }
  static TPoint OnZone(TcxSplitter* S) {
    const TRect R = S->HotZone()->CalculateHotZoneRect(S->ClientRect());
    return At(S, (R.left + R.right) / 2, (R.top + R.bottom) / 2);
  }
  void Drag(TPoint From, int DX, int DY, bool Release = true) {
    InjectMouseMove(From.x, From.y);
    InjectMouseButton(0, true);
    Pump();
    InjectMouseMove(From.x + DX, From.y + DY);
    Pump();
    if (Release) {
      InjectMouseButton(0, false);
      Pump();
    }
  }
  void Click(TPoint P) {
    InjectMouseMove(P.x, P.y);
    InjectMouseButton(0, true);
    InjectMouseButton(0, false);
    Pump();
  }
};

// ---- Hot-zone styles ---------------------------------------------------------------------------------

TEST_F(SplitterTest, HotZoneAndPartRectanglesOfTheFourStyles) {
  TcxSplitter S(nullptr);
  S.SetAlignSplitter(salLeft);  // open: the arrows point left, the zone runs down the splitter
  const TRect Bounds{0, 0, 8, 300};
  TcxSimpleStyle Simple(&S);
  EXPECT_EQ(Simple.CalculateHotZoneRect(Bounds), (TRect{0, 105, 7, 195}));
  EXPECT_EQ(Simple.LTArrowRect(), (TRect{0, 110, 7, 117}));
  EXPECT_EQ(Simple.RBArrowRect(), (TRect{0, 183, 7, 190}));
  TcxMediaPlayer9Style MP9(&S);
  MP9.CalculateHotZoneRect(Bounds);
  EXPECT_EQ(MP9.ArrowRect(), (TRect{0, 143, 7, 157}));
  TcxMediaPlayer8Style MP8(&S);
  MP8.CalculateHotZoneRect(Bounds);
  EXPECT_EQ(MP8.StartDotsRect(), (TRect{0, 109, 7, 140}));
  EXPECT_EQ(MP8.ArrowRect(), (TRect{0, 140, 7, 159}));
  EXPECT_EQ(MP8.EndDotsRect(), (TRect{0, 160, 7, 191}));
  TcxXPTaskBarStyle XP(&S);
  XP.CalculateHotZoneRect(Bounds);
  EXPECT_EQ(XP.FirstDotsRect(), (TRect{1, 105, 3, 195}));
  EXPECT_EQ(XP.SecondDotsRect(), (TRect{4, 108, 7, 195}));
  // A horizontal splitter lays the zone out along its width; a huge percentage does not overflow.
  S.SetAlignSplitter(salTop);
  EXPECT_EQ(Simple.CalculateHotZoneRect(TRect{0, 0, 200, 8}), (TRect{70, 0, 130, 7}));
  Simple.SetSizePercent(2147483647);
  const TRect Huge = Simple.CalculateHotZoneRect(TRect{0, 0, 200, 8});
  EXPECT_LE(Huge.left, 0);
  EXPECT_GE(Huge.right, 200);
}

TEST_F(SplitterTest, GripDotsFromEitherEnd) {
  TBitmap B(30, 10);
  TcxCanvas C(B.Canvas());
  auto DotsAt = [&](bool FromStart) {
    C.FillRect(TRect{0, 0, 30, 10}, clWhite);
    DrawHotZoneDots(C, TRect{4, 0, 24, 7}, hzdkA, FromStart, clRed, clBlue, cxsdDown, 3, 2);
    std::vector<int> Xs;
    for (int X = 0; X < 30; ++X)
      if (B.Canvas()->Pixels(X, 2) == clRed && B.Canvas()->Pixels(X - 1, 2) != clRed) Xs.push_back(X);
    return Xs;
  };
  EXPECT_EQ(DotsAt(true), (std::vector<int>{7, 12, 17}));
  EXPECT_EQ(DotsAt(false), (std::vector<int>{8, 13, 18}));
  // Kind A: the shadow square lies over the lower right of the light one.
  EXPECT_EQ(B.Canvas()->Pixels(9, 3), clBlue);
  EXPECT_EQ(B.Canvas()->Pixels(8, 2), clRed);
}

TEST_F(SplitterTest, SimpleStyleDotPairsAndArrowColours) {
  TcxSplitter S(nullptr);
  S.SetAlignSplitter(salTop);
  S.SetColor(clBtnFace);
  TcxSimpleStyle Style(&S);
  Style.SetSizePercent(100);
  Style.SetDotsColor(clRed);
  Style.SetArrowColor(clBlack);
  Style.SetArrowHighlightColor(clLime);
  for (auto [Length, Pairs] : {std::pair{29, 0}, std::pair{30, 1}, std::pair{60, 10}}) {
    TBitmap B(Length + 2, 8);
    TcxCanvas C(B.Canvas());
    TRect H;
    Style.DrawHotZone(C, TRect{0, 0, Length, 8}, false, false, H);
    int Count = 0;
    for (int X = 0; X < Length + 2; ++X)
      if (B.Canvas()->Pixels(X, 4) == clRed) ++Count;
    EXPECT_EQ(Count, Pairs) << Length;
    if (Pairs) {
      EXPECT_EQ(B.Canvas()->Pixels(16, 4), clRed);  // the first pair starts 15 pixels in
    }
  }
  struct TCase {
    bool Hot, Clicked;
    TColor Arrow;
  };
  for (TCase Case : {TCase{false, false, clBlack}, TCase{true, false, clLime}, TCase{true, true, clBlack}}) {
    TBitmap B(60, 8);
    TcxCanvas C(B.Canvas());
    TRect H;
    Style.DrawHotZone(C, TRect{0, 0, 60, 8}, Case.Hot, Case.Clicked, H);
    // The tip of the up arrow near the start: column 5 + 4, row 2.
    EXPECT_EQ(B.Canvas()->Pixels(9, 2), Case.Arrow) << Case.Hot << Case.Clicked;
  }
}

TEST_F(SplitterTest, HotZoneLooks) {
  // Every style in every direction, normal, hot and pressed, on a 60 x 8 strip each.
  const char* Styles[] = {"TcxSimpleStyle", "TcxMediaPlayer9Style", "TcxMediaPlayer8Style", "TcxXPTaskBarStyle"};
  TBitmap Sheet(4 * 3 * 66, 4 * 66);
  TcxCanvas SheetCanvas(Sheet.Canvas());
  SheetCanvas.FillRect(TRect{0, 0, Sheet.Width(), Sheet.Height()}, clWhite);
  for (int St = 0; St < 4; ++St) {
    int Column = 0;
    for (TcxSplitterAlign Side : {salLeft, salRight, salTop, salBottom}) {
      TcxSplitter S(nullptr);
      S.SetColor(clBtnFace);
      S.SetAlignSplitter(Side);
      S.SetHotZoneClassName(Styles[St]);
      ASSERT_NE(S.HotZone(), nullptr);
      S.HotZone()->SetSizePercent(100);
      const bool Vertical = Side == salLeft || Side == salRight;
      for (int State = 0; State < 3; ++State, ++Column) {
        TBitmap B(Vertical ? 8 : 60, Vertical ? 60 : 8);
        TcxCanvas C(B.Canvas());
        C.FillRect(TRect{0, 0, B.Width(), B.Height()}, clBtnFace);
        TRect H;
        S.HotZone()->DrawHotZone(C, TRect{0, 0, B.Width(), B.Height()}, State >= 1, State == 2, H);
        BitBlt(Sheet.Canvas()->Handle(), Column * 66 + 2, St * 66 + 2, B.Width(), B.Height(), B.Canvas()->Handle(), 0,
               0, SRCCOPY);
      }
    }
  }
  ExpectBitmapMatchesReference(Sheet.Handle(), "tests/ui/editorset", "ui_editorset", "cxSplitterHotZones");
}

// ---- Splitter ---------------------------------------------------------------------------------------------

TEST_F(SplitterTest, FindsTheNeighbourOnEachSideAndIsEightThick) {
  for (TcxSplitterAlign Side : {salLeft, salRight, salTop, salBottom}) {
    TLayout L = MakeLayout(Side);
    EXPECT_EQ(L.Splitter->Control(), L.Neighbour) << Side;
    const bool Vertical = Side == salLeft || Side == salRight;
    EXPECT_EQ(Vertical ? L.Splitter->Width() : L.Splitter->Height(), 8);
    Vertical ? L.Splitter->SetWidth(20) : L.Splitter->SetHeight(20);
    EXPECT_EQ(Vertical ? L.Splitter->Width() : L.Splitter->Height(), 8) << "the thickness is fixed";
  }
  // Collapsed to nothing, a neighbour of the same side is still found.
  TLayout L = MakeLayout(salLeft, "TcxSimpleStyle", 0);
  L.Splitter->SetControl(nullptr);
  EXPECT_EQ(L.Splitter->FindControl(), L.Neighbour);
}

TEST_F(SplitterTest, DragsKeepTheLimits) {
  struct TCase {
    TcxSplitterAlign Side;
    bool AutoSnap, ResizeUpdate;
    int Move, Size;
    TcxSplitterState State;
  };
  const TCase Cases[] = {
      {salLeft, false, false, -50, 150, ssOpened},  {salLeft, false, false, -180, 30, ssOpened},
      {salLeft, true, false, -180, 0, ssClosed},    {salLeft, false, false, 400, 500 - 8 - 30, ssOpened},
      {salRight, false, true, -40, 240, ssOpened},  {salTop, false, false, 25, 225, ssOpened},
      {salBottom, false, true, 60, 140, ssOpened},  {salBottom, true, true, 190, 0, ssClosed},
  };
  for (const TCase& C : Cases) {
    TLayout L = MakeLayout(C.Side);
    L.Splitter->SetAutoSnap(C.AutoSnap);
    L.Splitter->SetResizeUpdate(C.ResizeUpdate);
    int Closes = 0;
    struct TCounter {
      int* N;
      void Count(TObject*) { ++*N; }
    } Counter{&Closes};
    L.Splitter->OnAfterClose = TNotifyEvent(&Counter, &TCounter::Count);
    const bool Vertical = C.Side == salLeft || C.Side == salRight;
    Drag(OffZone(L.Splitter), Vertical ? C.Move : 0, Vertical ? 0 : C.Move);
    const int Size = Vertical ? L.Neighbour->Width() : L.Neighbour->Height();
    const int Max = (Vertical ? L.Form->ClientWidth() : L.Form->ClientHeight()) - 8 - 30;
    EXPECT_EQ(Size, C.Size > Max ? Max : C.Size) << C.Side << " " << C.Move;
    EXPECT_EQ(L.Splitter->State(), C.State);
    EXPECT_EQ(Closes, C.State == ssClosed ? 1 : 0);
    EXPECT_EQ(L.Splitter->DragMode(), sdmNone);
    L.Form->Hide();
  }
}

// OnCanResize may refuse a size, which leaves the neighbour as it was, or change it, which the
// neighbour then takes.
TEST_F(SplitterTest, OnCanResizeRefusesOrChangesTheSize) {
  struct TCase {
    bool Accept;
    int Replace;  // 0 keeps the size asked for
    int Size;
  };
  const TCase Cases[] = {{false, 0, 200}, {true, 0, 150}, {true, 120, 120}};
  for (const TCase& C : Cases) {
    TLayout L = MakeLayout(salLeft);
    struct TDecider {
      const TCase* Case;
      std::vector<int> Asked;
      void CanResize(TObject*, int& NewSize, bool& Accept) {
        Asked.push_back(NewSize);
        Accept = Case->Accept;
        if (Case->Replace) NewSize = Case->Replace;
      }
    } Decider{&C, {}};
    L.Splitter->OnCanResize = TSplitterCanResizeEvent(&Decider, &TDecider::CanResize);
    Drag(OffZone(L.Splitter), -50, 0);
    EXPECT_FALSE(Decider.Asked.empty());
    EXPECT_EQ(L.Neighbour->Width(), C.Size) << C.Accept << " " << C.Replace;
    EXPECT_EQ(L.Splitter->State(), ssOpened);
    EXPECT_EQ(L.Splitter->DragMode(), sdmNone);
    L.Form->Hide();
  }
}

// A minimum that leaves no room (the parent smaller than it and the splitter) makes a maximum
// below 0, which counts as 0: the neighbour never grows past its parent.
TEST_F(SplitterTest, NoRoomLeftMeansAMaximumOfNothing) {
  TLayout L = MakeLayout(salLeft);
  L.Splitter->SetMinSize(L.Form->ClientWidth() - 4);
  Drag(OffZone(L.Splitter), L.Form->ClientWidth(), 0);
  EXPECT_EQ(L.Neighbour->Width(), 0);
  EXPECT_EQ(L.Splitter->DragMode(), sdmNone);
}

TEST_F(SplitterTest, HotZoneClosesAndOpens) {
  TLayout L = MakeLayout(salLeft);
  Click(OnZone(L.Splitter));
  EXPECT_EQ(L.Neighbour->Width(), 0);
  EXPECT_EQ(L.Splitter->State(), ssClosed);
  EXPECT_EQ(L.Splitter->Left(), 0);
  Click(OnZone(L.Splitter));
  EXPECT_EQ(L.Neighbour->Width(), 200);  // AutoPosition restores the saved width
  EXPECT_EQ(L.Splitter->State(), ssOpened);
  // Without AutoPosition the width after opening is PositionAfterOpen, at least the minimum.
  L.Splitter->SetAutoPosition(false);
  L.Splitter->SetPositionAfterOpen(10);
  Click(OnZone(L.Splitter));
  Click(OnZone(L.Splitter));
  EXPECT_EQ(L.Neighbour->Width(), 30);
  // A refusing handler leaves the state alone.
  struct TRefuse {
    void Close(TObject*, bool& Allow) { Allow = false; }
  } Refuse;
  L.Splitter->OnBeforeClose = TBeforeCloseHotZoneEvent(&Refuse, &TRefuse::Close);
  Click(OnZone(L.Splitter));
  EXPECT_EQ(L.Splitter->State(), ssOpened);
  EXPECT_EQ(L.Neighbour->Width(), 30);
}

TEST_F(SplitterTest, HotZonePressTurnsIntoADragAtTheThreshold) {
  TLayout L = MakeLayout(salLeft);
  Drag(OnZone(L.Splitter), 2, 0, false);
  EXPECT_EQ(L.Splitter->DragMode(), sdmHotZonePressed);
  InjectMouseMove(OnZone(L.Splitter).x + 3, OnZone(L.Splitter).y);
  Pump();
  EXPECT_EQ(L.Splitter->DragMode(), sdmResizing);
  InjectMouseMove(OnZone(L.Splitter).x + 40, OnZone(L.Splitter).y);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(L.Neighbour->Width(), 240);
  // Pressed on the zone and released off it before a drag began: nothing happens.
  L.Splitter->SetAllowHotZoneDrag(false);
  const TPoint P = OnZone(L.Splitter);
  Drag(P, 0, -80);
  EXPECT_EQ(L.Neighbour->Width(), 240);
  EXPECT_EQ(L.Splitter->State(), ssOpened);
}

TEST_F(SplitterTest, ResizeUpdateFollowsEveryMove) {
  TLayout L = MakeLayout(salLeft);
  L.Splitter->SetResizeUpdate(true);
  int Moves = 0;
  struct TCounter {
    int* N;
    void Count(TObject*) { ++*N; }
  } Counter{&Moves};
  L.Splitter->OnMoved = TNotifyEvent(&Counter, &TCounter::Count);
  const TPoint P = OffZone(L.Splitter);
  Drag(P, 10, 0, false);
  EXPECT_EQ(L.Neighbour->Width(), 210);
  InjectMouseMove(P.x + 25, P.y);
  Pump();
  EXPECT_EQ(L.Neighbour->Width(), 225);
  EXPECT_EQ(Moves, 2);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(L.Neighbour->Width(), 225);
}

// Applying a size lets queued messages through. A press met there starts no drag of its own, and
// a release met while a drag applies its size does not end that drag underneath it.
TEST_F(SplitterTest, APressOrReleaseMetWhileApplyingASizeStartsOrEndsNoDrag) {
  TLayout L = MakeLayout(salLeft);
  int Moves = 0;
  struct TCounter {
    int* N;
    void Count(TObject*) { ++*N; }
  } Counter{&Moves};
  L.Splitter->OnMoved = TNotifyEvent(&Counter, &TCounter::Count);
  // A press queued before closing from code.
  const TPoint P = OffZone(L.Splitter);
  InjectMouseMove(P.x, P.y);
  InjectMouseButton(0, true);
  L.Splitter->CloseSplitter();
  EXPECT_EQ(L.Splitter->DragMode(), sdmNone);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(L.Splitter->State(), ssClosed);
  EXPECT_EQ(L.Neighbour->Width(), 0);
  EXPECT_EQ(Moves, 1);
  L.Splitter->OpenSplitter();
  ASSERT_EQ(L.Neighbour->Width(), 200);
  // A release queued behind a move that applies the size at once.
  L.Splitter->SetResizeUpdate(true);
  Moves = 0;
  const TPoint Q = OffZone(L.Splitter);
  Drag(Q, 10, 0, false);
  ASSERT_EQ(L.Splitter->DragMode(), sdmResizing);
  InjectMouseMove(Q.x + 25, Q.y);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(L.Splitter->DragMode(), sdmResizing);
  EXPECT_EQ(L.Neighbour->Width(), 225);
  EXPECT_EQ(Moves, 2);
  // The drag goes on and ends at the next release on the splitter.
  InjectMouseButton(0, true);
  Pump();
  InjectMouseMove(Q.x + 28, Q.y);
  Pump();
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(L.Splitter->DragMode(), sdmNone);
  EXPECT_EQ(L.Neighbour->Width(), 228);
  EXPECT_FALSE(L.Splitter->IsLineShown());
}

// A neighbour whose resize handler raises: the splitter is not left busy (it takes the next press)
// and the form lays out again.
TEST_F(SplitterTest, ARaisingNeighbourLeavesTheSplitterAndTheFormWorking) {
  TLayout L = MakeLayout(salLeft);
  struct TRaiseOnce {
    bool Armed = true;
    void Resize(TObject*) {
      if (!Armed) return;
      Armed = false;
      throw Exception("resize refused");
    }
  } Raise;
  L.Neighbour->OnResize = TNotifyEvent(&Raise, &TRaiseOnce::Resize);
  try {
    L.Splitter->CloseSplitter();
  } catch (const Exception&) {
  }
  EXPECT_FALSE(Raise.Armed);
  EXPECT_FALSE(L.Form->AlignDisabled());
  // The form aligns again: a wider form gives the rest the room.
  const int RestWidth = L.Rest->Width();
  L.Form->SetWidth(L.Form->Width() + 40);
  Pump();
  EXPECT_EQ(L.Rest->Width(), RestWidth + 40);
  // And a drag on the splitter sizes the neighbour.
  L.Splitter->OpenSplitter();
  Pump();
  const int Before = L.Neighbour->Width();
  Drag(OffZone(L.Splitter), 20, 0);
  EXPECT_EQ(L.Neighbour->Width(), Before + 20);
}

TEST_F(SplitterTest, DraggingAClosedSplitterOpenBelowTheMinimumRestoresTheSavedSize) {
  TLayout L = MakeLayout(salLeft);
  Click(OnZone(L.Splitter));
  ASSERT_EQ(L.Splitter->State(), ssClosed);
  Drag(OffZone(L.Splitter), 10, 0);
  EXPECT_EQ(L.Splitter->State(), ssOpened);
  EXPECT_EQ(L.Neighbour->Width(), 200);
}

TEST_F(SplitterTest, TheLineShowsWhileDraggingAndGoesAfter) {
  TLayout L = MakeLayout(salLeft);
  L.Splitter->HotZone()->SetVisible(false);
  // Drawn from the screen, the half-tone line inverts what lies at the new edge.
  const TPoint P = OffZone(L.Splitter);
  const TPoint Probe = At(L.Splitter, 4 + 60, 150);
  const COLORREF Before = ScreenPixel(Probe.x, Probe.y) & 0xFFFFFF;
  const int Objects = GdiLiveObjectCount();
  Drag(P, 60, 0, false);
  EXPECT_TRUE(L.Splitter->IsLineShown());
  const COLORREF During = ScreenPixel(Probe.x, Probe.y) & 0xFFFFFF;
  const COLORREF Next = ScreenPixel(Probe.x, Probe.y + 1) & 0xFFFFFF;
  EXPECT_TRUE(During != Before || Next != Before) << "the line is on the screen";
  InjectMouseButton(0, false);
  Pump();
  EXPECT_FALSE(L.Splitter->IsLineShown());
  EXPECT_EQ(L.Neighbour->Width(), 260);
  // A hundred drags leave no drawing object behind.
  for (int I = 0; I < 100; ++I) {
    const TPoint Q = OffZone(L.Splitter);
    Drag(Q, I % 2 ? 5 : -5, 0);
  }
  EXPECT_LE(GdiLiveObjectCount(), Objects);
}

TEST_F(SplitterTest, EscAndALostCaptureCancelTheDrag) {
  for (bool ResizeUpdate : {false, true}) {
    for (bool ByEsc : {true, false}) {
      TLayout L = MakeLayout(salLeft);
      L.Splitter->SetResizeUpdate(ResizeUpdate);
      auto* Edit = new TEdit(L.Form);
      Edit->SetParent(L.Rest);
      Edit->SetFocus();
      Pump();
      bool OwnHandlerCalled = false;
      struct TKeys {
        bool* Called;
        void Down(TObject*, uint16_t&, TShiftState) { *Called = true; }
      } Keys{&OwnHandlerCalled};
      Edit->OnKeyDown = TKeyEvent(&Keys, &TKeys::Down);
      const TPoint P = OffZone(L.Splitter);
      Drag(P, 50, 0, false);
      EXPECT_EQ(L.Splitter->DragMode(), sdmResizing);
      if (ByEsc)
        InjectKeyPress(VK_ESCAPE);
      else
        SetCapture(L.Form->Handle());
      Pump();
      EXPECT_EQ(L.Splitter->DragMode(), sdmNone) << ResizeUpdate << ByEsc;
      EXPECT_FALSE(L.Splitter->IsLineShown());
      EXPECT_FALSE(OwnHandlerCalled);
      InjectMouseButton(0, false);
      Pump();
      EXPECT_EQ(L.Neighbour->Width(), 200) << "cancelled: the size is where it was";
      // The hooked control has its handler back.
      InjectKeyPress('A');
      Pump();
      EXPECT_TRUE(OwnHandlerCalled);
      L.Form->Hide();
    }
  }
}

TEST_F(SplitterTest, FreeingTheHookedControlOrTheNeighbourDuringADragIsSafe) {
  TLayout L = MakeLayout(salLeft);
  auto* Edit = new TEdit(L.Form);
  Edit->SetParent(L.Rest);
  Edit->SetFocus();
  Pump();
  Drag(OffZone(L.Splitter), 30, 0, false);
  delete Edit;
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(L.Neighbour->Width(), 230);
  Drag(OffZone(L.Splitter), 30, 0, false);
  delete L.Neighbour;
  EXPECT_EQ(L.Splitter->Control(), nullptr);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_FALSE(L.Splitter->IsLineShown());
}

TEST_F(SplitterTest, HotZoneClassNameChoosesTheStyleAndKeepsItsSettings) {
  TLayout L = MakeLayout(salTop);
  L.Splitter->HotZone()->SetSizePercent(50);
  L.Splitter->SetHotZoneClassName("TcxXPTaskBarStyle");
  ASSERT_NE(L.Splitter->HotZone(), nullptr);
  EXPECT_EQ(L.Splitter->HotZoneClassName(), "TcxXPTaskBarStyle");
  EXPECT_EQ(L.Splitter->HotZone()->SizePercent(), 50);
  L.Splitter->SetHotZoneClassName("tcxsimplestyle");  // the name is case-sensitive
  EXPECT_EQ(L.Splitter->HotZone(), nullptr);
  EXPECT_EQ(L.Splitter->Constraints()->MinHeight(), 0);
  // Writing HotZone copies the given style.
  TcxMediaPlayer9Style Given(nullptr);
  Given.SetSizePercent(70);
  L.Splitter->SetHotZone(&Given);
  ASSERT_NE(L.Splitter->HotZone(), &Given);
  EXPECT_EQ(L.Splitter->HotZoneClassName(), "TcxMediaPlayer9Style");
  EXPECT_EQ(L.Splitter->HotZone()->SizePercent(), 70);
  EXPECT_EQ(L.Splitter->Height(), 8);
  // The registry names the four styles.
  TcxRegisteredClasses* R = GetHotZoneStyleRegistry();
  ASSERT_EQ(R->Count(), 4);
  EXPECT_EQ(R->CaptionOf(3), "Simple");
}

}  // namespace
