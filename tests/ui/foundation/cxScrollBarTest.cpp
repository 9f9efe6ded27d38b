// The painted scroll bar: layout, hit tests, scroll codes, the range check, auto-repeat on the
// test clock and thumb tracking with its snap-back.

#include "ControlsTestUtil.h"

#include "dxThemeFake.h"
#include "ui/foundation/dxThemeConsts.h"
#include "ui/foundation/dxUxThemePlatform.h"
#include "platform/controls/UxTheme.h"
#include "platform/rtl/Exceptions.h"

using namespace cxtest;

namespace {

struct TScrollLog {
  std::vector<std::pair<TScrollCode, int>> Calls;
  int Override = -1;  // a position the handler puts in, -1 none
  int Changes = 0;
  void Scroll(TObject*, TScrollCode Code, int& Pos) {
    Calls.push_back({Code, Pos});
    if (Override >= 0) Pos = Override;
  }
  void Change(TObject*) { ++Changes; }
};

class ScrollBarTest : public ControlsTest {
protected:
  TcxScrollBar* MakeBar(TScrollBarKind AKind, int ALength) {
    Form = MakeForm(0, 0, 500, 400);
    Bar = new TcxScrollBar(Form);
    Bar->SetKind(AKind);
    Bar->SetParent(Form);
    if (AKind == sbVertical) Bar->SetBounds(20, 20, 16, ALength);
    else Bar->SetBounds(20, 20, ALength, 16);
    Bar->OnScroll = TScrollEvent(&Log, &TScrollLog::Scroll);
    Bar->OnChange = TNotifyEvent(&Log, &TScrollLog::Change);
    Form->Show();
    Pump();
    return Bar;
  }
  TPoint Screen(int X, int Y) { return At(Bar, X, Y); }
  TForm* Form = nullptr;
  TcxScrollBar* Bar = nullptr;
  TScrollLog Log;
};

TEST_F(ScrollBarTest, LayoutOfArrowsAndThumb) {
  MakeBar(sbVertical, 200);
  EXPECT_EQ(Bar->PartRect(spkFirstArrow), (TRect{0, 0, 16, 16}));
  EXPECT_EQ(Bar->PartRect(spkSecondArrow), (TRect{0, 184, 16, 200}));
  struct TCase {
    int Length, Min, Max, Page, Pos;
    TRect Thumb;
  };
  const TCase Cases[] = {
      {200, 0, 100, 0, 50, {0, 92, 16, 108}},     // the system's fixed thumb, 16
      {200, 0, 100, 0, 100, {0, 168, 16, 184}},   // at the end
      {200, 0, 100, 10, 50, {0, 99, 16, 116}},    // proportional: 168 * 10 / 101
      {200, 0, 100, 10, 100, {0, 167, 16, 184}},  // line down may reach Max: the last place
      {200, 0, 100, 1, 0, {0, 16, 16, 24}},       // never below the 8-pixel minimum
      {200, -50, 50, 10, 0, {0, 99, 16, 116}},    // a negative minimum
      {200, 5, 5, 0, 5, {0, 16, 16, 32}},         // nothing to scroll: the thumb stays first
      {40, 0, 100, 10, 0, {0, 16, 16, 24}},       // track of 8: just room for the minimum
      {39, 0, 100, 10, 0, {0, 0, 0, 0}},          // too short: no thumb
      {47, 0, 100, 0, 0, {0, 0, 0, 0}},           // shorter than the system thumb
  };
  for (const TCase& C : Cases) {
    Bar->SetBounds(20, 20, 16, C.Length);
    Bar->SetRangeAndPosition(C.Min, C.Max, C.Pos, C.Page, true);
    EXPECT_EQ(Bar->PartRect(spkThumb), C.Thumb) << C.Length << " " << C.Min << ".." << C.Max << " page " << C.Page
                                                << " at " << C.Pos;
  }
}

TEST_F(ScrollBarTest, ThumblessBarsAreOnePageAreaAndHitTests) {
  MakeBar(sbHorizontal, 200);
  Bar->SetRangeAndPosition(0, 100, 50, 10, true);
  const TRect T = Bar->PartRect(spkThumb);
  struct TCase {
    TPoint P;
    TcxScrollBarPartKind Part;
  };
  const TCase Cases[] = {{{-1, 5}, spkNone},          {{0, 5}, spkFirstArrow},        {{15, 15}, spkFirstArrow},
                         {{16, 5}, spkPageBefore},    {{T.left, 5}, spkThumb},        {{T.right, 5}, spkPageAfter},
                         {{199, 5}, spkSecondArrow},  {{200, 5}, spkNone},            {{50, 16}, spkNone}};
  for (const TCase& C : Cases) EXPECT_EQ(Bar->HitTest(C.P), C.Part) << C.P.x << "," << C.P.y;
  EXPECT_EQ(Bar->PartRect(spkPageBefore), (TRect{16, 0, T.left, 16}));
  EXPECT_EQ(Bar->PartRect(spkPageAfter), (TRect{T.right, 0, 184, 16}));

  Bar->SetBounds(20, 20, 31, 16);  // too short: arrows only, the middle hits nothing
  EXPECT_TRUE(RectIsEmpty(Bar->PartRect(spkThumb)));
  EXPECT_TRUE(RectIsEmpty(Bar->PartRect(spkPageBefore)));
  EXPECT_EQ(Bar->HitTest(TPoint{15, 5}), spkNone);
  EXPECT_EQ(Bar->PartRect(spkFirstArrow), (TRect{0, 0, 15, 16}));
  EXPECT_EQ(Bar->PartRect(spkSecondArrow), (TRect{16, 0, 31, 16}));
}

TEST_F(ScrollBarTest, ScrollCodesClampAndTheHandlerHasTheLastWord) {
  MakeBar(sbVertical, 200);
  Bar->SetRangeAndPosition(10, 90, 50, 0, true);
  Bar->SetSmallChange(3);
  Bar->SetLargeChange(30);
  struct TCase {
    TScrollCode Code;
    int From, Expected, Override;
  };
  const TCase Cases[] = {
      {scLineUp, 50, 47, -1},   {scLineDown, 50, 53, -1},   {scPageUp, 50, 20, -1},  {scPageDown, 50, 80, -1},
      {scPageUp, 30, 10, -1},   {scPageDown, 70, 90, -1},   {scTop, 50, 10, -1},     {scBottom, 50, 90, -1},
      {scPosition, 50, 50, -1}, {scEndScroll, 50, 50, -1},  {scLineDown, 50, 60, 60}, {scLineDown, 50, 90, 500},
  };
  for (const TCase& C : Cases) {
    Bar->SetPosition(C.From);
    Log.Calls.clear();
    Log.Override = C.Override;
    Bar->ScrollByCode(C.Code);
    EXPECT_EQ(Bar->Position(), C.Expected) << C.Code << " from " << C.From;
    ASSERT_EQ(Log.Calls.size(), 1u);
    EXPECT_EQ(Log.Calls[0].first, C.Code);
  }
  Log.Override = -1;
  // Tracking stores the position without OnChange.
  Bar->SetPosition(50);
  const int Changes = Log.Changes;
  Log.Override = 70;
  Bar->ScrollByCode(scTrack);
  EXPECT_EQ(Bar->Position(), 70);
  EXPECT_EQ(Log.Changes, Changes);
}

TEST_F(ScrollBarTest, OutOfRangeAssignmentsChangeNothing) {
  MakeBar(sbVertical, 200);
  Bar->SetRangeAndPosition(0, 100, 40, 10, true);
  struct TCase {
    int Min, Max, Page;
  };
  const TCase Bad[] = {{0, -1, 0}, {0, 100, 101}, {0, 9, 10}, {50, 40, 0}, {0, 100, -1}, {60, 65, 6}};
  for (const TCase& C : Bad) {
    EXPECT_THROW(Bar->SetRangeAndPosition(C.Min, C.Max, 0, C.Page, true), EInvalidOperation);
    EXPECT_EQ(Bar->Min(), 0);
    EXPECT_EQ(Bar->Max(), 100);
    EXPECT_EQ(Bar->PageSize(), 10);
    EXPECT_EQ(Bar->Position(), 40);
  }
  try {
    Bar->SetMax(5);
  } catch (const EInvalidOperation& E) {
    EXPECT_EQ(String(E.Message()), "Scrollbar property out of range");
  }
  // A negative minimum with a page, and a positive one whose page fits.
  Bar->SetRangeAndPosition(-100, -10, -50, 20, true);
  EXPECT_EQ(Bar->Position(), -50);
  Bar->SetRangeAndPosition(60, 65, 99, 5, true);
  EXPECT_EQ(Bar->Position(), 65);  // clamped
  Bar->SetBounds(20, 20, 16, 40);  // a track of 8: the minimal thumb fills it
  Bar->SetPosition(62);
  EXPECT_EQ(Bar->PartRect(spkThumb), (TRect{0, 16, 16, 24}));
  EXPECT_EQ(Bar->PositionFromThumb(), 60);  // no free travel
}

TEST_F(ScrollBarTest, ArrowRepeatsAtOnceAfter400AndEvery60WhileTheCursorStaysOnIt) {
  MakeBar(sbVertical, 200);
  Bar->SetRangeAndPosition(0, 1000, 0, 0, true);
  const TPoint Arrow = Screen(8, 192);
  InjectMouseMove(Arrow.x, Arrow.y);
  InjectMouseButton(0, true);
  Pump();
  EXPECT_EQ(Bar->Position(), 1);  // at once
  EXPECT_EQ(Bar->PressedPart(), spkSecondArrow);
  Wait(390);
  EXPECT_EQ(Bar->Position(), 1);
  Wait(10);
  EXPECT_EQ(Bar->Position(), 2);  // after 400 ms
  Wait(120);
  EXPECT_EQ(Bar->Position(), 4);  // then every 60 ms
  // Off the arrow: paused; back on it: resumes.
  const TPoint Off = Screen(8, 100);
  InjectMouseMove(Off.x, Off.y);
  Pump();
  Wait(300);
  EXPECT_EQ(Bar->Position(), 4);
  InjectMouseMove(Arrow.x, Arrow.y);
  Pump();
  Wait(60);
  EXPECT_EQ(Bar->Position(), 5);
  InjectMouseButton(0, false);
  Pump();
  Wait(300);
  EXPECT_EQ(Bar->Position(), 5);
  EXPECT_EQ(Bar->PressedPart(), spkNone);
  ASSERT_FALSE(Log.Calls.empty());
  EXPECT_EQ(Log.Calls.back().first, scEndScroll);
}

TEST_F(ScrollBarTest, TheThumbSnapsBackBeyondTheTrackingAreaUnlessUnlimited) {
  for (bool Unlimited : {false, true}) {
    MakeBar(sbHorizontal, 216);  // a track of 184
    Bar->SetRangeAndPosition(0, 184 - 16, 0, 0, true);
    Bar->SetUnlimitedTracking(Unlimited);
    const TPoint Thumb = Screen(24, 8);
    InjectMouseMove(Thumb.x, Thumb.y);
    InjectMouseButton(0, true);
    Pump();
    EXPECT_EQ(Bar->PressedPart(), spkThumb);
    InjectMouseMove(Thumb.x + 50, Thumb.y);
    Pump();
    EXPECT_EQ(Bar->Position(), 50) << Unlimited;
    EXPECT_EQ(Log.Calls.back().first, scTrack);
    InjectMouseMove(Thumb.x + 50, Thumb.y - 8 + 16 + 135);  // the last row of the tracking area
    Pump();
    EXPECT_EQ(Bar->Position(), 50);
    InjectMouseMove(Thumb.x + 50, Thumb.y - 8 + 16 + 136);
    Pump();
    EXPECT_EQ(Bar->Position(), Unlimited ? 50 : 0);
    InjectMouseMove(Thumb.x + 60, Thumb.y);  // back inside: follows again
    Pump();
    EXPECT_EQ(Bar->Position(), 60);
    InjectMouseMove(Screen(216 + 35, 8).x, Thumb.y);  // 35 pixels beyond the end
    Pump();
    EXPECT_EQ(Bar->Position(), Unlimited ? 168 : 0);
    InjectMouseButton(0, false);
    Pump();
    EXPECT_EQ(Log.Calls[Log.Calls.size() - 2].first, scPosition);
    EXPECT_EQ(Log.Calls.back().first, scEndScroll);
    Log.Calls.clear();
  }
}

TEST_F(ScrollBarTest, TheMinimalThumbOfTheThemedLook) {
  ThemeFakeScope Theme;
  MakeBar(sbVertical, 200);
  EXPECT_EQ(Bar->MinThumbSize(), 8);
  Theme.Fake->PartSize = SIZE{13, 13};
  Bar->LookAndFeel()->SetNativeStyle(true);  // the size: max(min, true + 4)
  EXPECT_EQ(Bar->Painter(), TcxWinXPLookAndFeelPainter::Instance());
  EXPECT_EQ(Bar->MinThumbSize(), 17);
  Theme.Fake->PartSize = SIZE{3, 2};
  Bar->LookAndFeel()->SetNativeStyle(false);
  Bar->LookAndFeel()->SetNativeStyle(true);
  EXPECT_EQ(Bar->MinThumbSize(), 8);  // never below 8
}

// Each orientation measures its own gripper: the horizontal one (part 8) across a horizontal bar,
// the vertical one (part 9) along a vertical bar.
TEST_F(ScrollBarTest, TheMinimalThumbReadsTheGripperOfItsOrientation) {
  ThemeFakeScope Theme;
  Theme.Fake->PartSizes[SBP_GRIPPERHORZ] = SIZE{20, 5};
  Theme.Fake->PartSizes[SBP_GRIPPERVERT] = SIZE{5, 30};
  for (auto [Kind, Expected] : {std::pair{sbHorizontal, 24}, std::pair{sbVertical, 34}}) {
    MakeBar(Kind, 200);
    Bar->LookAndFeel()->SetNativeStyle(true);
    EXPECT_EQ(Bar->MinThumbSize(), Expected) << (Kind == sbHorizontal ? "horizontal" : "vertical");
  }
}

// With visual styles the tracks on both sides of the thumb are the theme's track parts, in
// both orientations: the theme's light face colour, not the white of a list beside them.
TEST_F(ScrollBarTest, ThemedTracksArePaintedInBothOrientations) {
  UxTheme::SetVisualStylesEnabled(true);
  dxInstallPlatformThemeProvider();
  std::vector<COLORREF> Tracks;
  for (const TScrollBarKind Kind : {sbVertical, sbHorizontal}) {
    SCOPED_TRACE(Kind == sbHorizontal ? "horizontal" : "vertical");
    MakeBar(Kind, 200);
    Bar->LookAndFeel()->SetNativeStyle(true);
    ASSERT_EQ(Bar->Painter(), TcxWinXPLookAndFeelPainter::Instance());
    Bar->SetRangeAndPosition(0, 100, 40, 20, false);
    Pump();
    for (const TcxScrollBarPartKind Part : {spkPageBefore, spkPageAfter}) {
      const TRect R = Bar->PartRect(Part);
      ASSERT_FALSE(RectIsEmpty(R));
      const TPoint P = Screen((R.left + R.right) / 2, (R.top + R.bottom) / 2);
      Tracks.push_back(ScreenPixel(P.x, P.y) & 0xFFFFFF);
    }
  }
  UxTheme::SetVisualStylesEnabled(false);
  dxSetThemeProvider(nullptr);
  ASSERT_EQ(Tracks.size(), 4u);
  for (const COLORREF C : Tracks) {
    EXPECT_NE(C, RGB(255, 255, 255));
    EXPECT_EQ(C, Tracks[0]);
  }
}

}  // namespace
