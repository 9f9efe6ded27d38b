// Window-level services of the suite: timers, mouse tracking, the settings broadcast, the work
// area and the character tests.

#include "ControlsTestUtil.h"

#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/win/SystemInfo.h"

using namespace cxtest;

namespace {

struct TTickCounter {
  int Ticks = 0;
  void Tick(TObject*) { ++Ticks; }
};

using TimersTest = ControlsTest;

TEST_F(TimersTest, RunsOnlyWithAHandlerAndKeepsItsIntervalAgainstZero) {
  TTickCounter C;
  TcxTimer Timer(nullptr);
  Timer.SetInterval(100);
  EXPECT_FALSE(Timer.Running());  // enabled, but no handler yet
  Wait(300);
  Timer.SetOnTimer(TNotifyEvent(&C, &TTickCounter::Tick));
  EXPECT_TRUE(Timer.Running());
  Wait(250);
  EXPECT_EQ(C.Ticks, 2);

  Timer.SetInterval(0);  // ignored: still every 100 ms
  EXPECT_EQ(Timer.Interval(), 100u);
  C.Ticks = 0;
  Wait(200);
  EXPECT_EQ(C.Ticks, 2);

  Timer.SetEnabled(false);
  Wait(300);
  EXPECT_EQ(C.Ticks, 2);
  Timer.SetOnTimer(TNotifyEvent());  // no handler: stays stopped even when enabled again
  Timer.SetEnabled(true);
  EXPECT_FALSE(Timer.Running());
}

TEST_F(TimersTest, ATimerFreedByItsOwnHandlerStopsQuietly) {
  struct TSelfFreeing {
    TcxTimer* Timer = nullptr;
    int Ticks = 0;
    void Tick(TObject*) {
      ++Ticks;
      delete Timer;
      Timer = nullptr;
    }
  } S;
  S.Timer = new TcxTimer(nullptr);
  S.Timer->SetInterval(50);
  S.Timer->SetOnTimer(TNotifyEvent(&S, &TSelfFreeing::Tick));
  Wait(200);
  EXPECT_EQ(S.Ticks, 1);
}

// A tracked caller that counts its leaves; optionally stops tracking itself from MouseLeave.
class TCaller : public IcxMouseTrackingCaller {
public:
  int Leaves = 0;
  bool StopsItself = false;
  void MouseLeave() override {
    ++Leaves;
    if (StopsItself) StopMouseTracking(this);
  }
};

using TrackingTest = ControlsTest;

TEST_F(TrackingTest, LeavingTheBoundsTellsTheCallerOnceAndLeaveArrivesOnlyOutsideTheClient) {
  TForm* f = MakeForm(0, 0, 300, 200);
  auto* p = new TProbe(f);
  p->SetParent(f);
  p->SetBounds(10, 10, 100, 80);
  p->Watch = {CM_MOUSELEAVE};
  f->Show();
  Pump();
  const TPoint Inside = At(p, 5, 5);
  InjectMouseMove(Inside.x, Inside.y);
  Pump();

  TCaller Caller;
  StartMouseTracking(p, TRect{0, 0, 20, 20}, &Caller);
  StartMouseTracking(p, TRect{0, 0, 100, 80}, &Caller);  // the first bounds stay
  EXPECT_TRUE(IsMouseTracking(&Caller));
  Wait(30);
  EXPECT_EQ(Caller.Leaves, 0);

  // Out of the tracked square but still in the control: told, no CM_MOUSELEAVE from the tracking.
  p->Log.clear();
  const TPoint StillIn = At(p, 50, 50);
  SetCursorPos(StillIn.x, StillIn.y);
  Wait(30);
  EXPECT_EQ(Caller.Leaves, 1);
  EXPECT_FALSE(IsMouseTracking(&Caller));
  EXPECT_EQ(p->Count(CM_MOUSELEAVE, LPARAM(p)), 0);

  // Out of the control as well: CM_MOUSELEAVE names the control.
  StartMouseTracking(p, TRect{0, 0, 100, 80}, &Caller);
  SetCursorPos(250, 180);
  Wait(30);
  EXPECT_EQ(Caller.Leaves, 2);
  EXPECT_GE(p->Count(CM_MOUSELEAVE, LPARAM(p)), 1);
  EXPECT_FALSE(IsMouseTracking(&Caller));
}

// The WM_TIMER messages the window thread takes while it lives (a thread message hook).
class TTimerMessageCount {
public:
  TTimerMessageCount() {
    GCount = 0;
    FHook = SetWindowsHookEx(WH_GETMESSAGE, &CALLBACK_CountTimerMessages, nullptr, GetCurrentThreadId());
  }
  ~TTimerMessageCount() { UnhookWindowsHookEx(FHook); }
  int Count() const { return GCount; }

private:
  static LRESULT CALLBACK_CountTimerMessages(int ACode, WPARAM AWParam, LPARAM ALParam) {
    if (ACode == HC_ACTION && AWParam == PM_REMOVE && reinterpret_cast<MSG*>(ALParam)->message == WM_TIMER) ++GCount;
    return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
  }
  static inline int GCount = 0;
  HHOOK FHook = nullptr;
};

// A cursor lying still inside the bounds leaves nothing to poll for: the 10 ms poll rests (a
// window at rest is not woken a hundred times a second) until the cursor moves, and a move out
// is still told at the next tick.
TEST_F(TrackingTest, ThePollRestsWhileTheCursorLiesStillInside) {
  TCaller Caller;
  SetCursorPos(100, 100);
  StartMouseTracking(nullptr, TRect{50, 50, 200, 200}, &Caller);
  {
    TTimerMessageCount Ticks;
    Wait(1000);
    EXPECT_LE(Ticks.Count(), 1);  // the first tick found the cursor inside
  }
  // A move inside wakes the poll for one look, then it rests again.
  SetCursorPos(150, 150);
  {
    TTimerMessageCount Ticks;
    Wait(1000);
    EXPECT_LE(Ticks.Count(), 1);
  }
  EXPECT_EQ(Caller.Leaves, 0);
  EXPECT_TRUE(IsMouseTracking(&Caller));
  // A move out is told within a tick or two of it.
  SetCursorPos(300, 300);
  Wait(20);
  EXPECT_EQ(Caller.Leaves, 1);
  EXPECT_FALSE(IsMouseTracking(&Caller));

  // The same on a new screen made while the poll rests.
  StartMouseTracking(nullptr, TRect{250, 250, 400, 400}, &Caller);
  Wait(100);
  InitScreen(640, 480);
  SetCursorPos(300, 300);
  Wait(100);
  EXPECT_EQ(Caller.Leaves, 1);
  SetCursorPos(500, 450);
  Wait(20);
  EXPECT_EQ(Caller.Leaves, 2);
}

TEST_F(TrackingTest, ACallerStoppingItselfInMouseLeaveAndLeftoversAtTheEnd) {
  TCaller Stopping;
  Stopping.StopsItself = true;
  SetCursorPos(100, 100);
  StartMouseTracking(nullptr, TRect{90, 90, 110, 110}, &Stopping);
  SetCursorPos(300, 300);
  Wait(30);  // the sanitizer watches the timer being freed only after its tick
  EXPECT_EQ(Stopping.Leaves, 1);
  EXPECT_FALSE(IsMouseTracking(&Stopping));

  TCaller Left1, Left2;
  StartMouseTracking(nullptr, TRect{0, 0, 1000, 1000}, &Left1);
  StartMouseTracking(nullptr, TRect{0, 0, 1000, 1000}, &Left2);
  cxFinalizeControls();  // frees them, raises nothing
  EXPECT_EQ(cxLeftoverMouseTrackingTimerCount(), 2);
  EXPECT_FALSE(IsMouseTracking(&Left1));
  cxFinalizeControls();
  EXPECT_EQ(cxLeftoverMouseTrackingTimerCount(), 0);
}

// A control that records CXM_NCSIZECHANGED.
class TNcProbe : public TProbe {
  BX_CLASS(TNcProbe, TProbe)
public:
  using TProbe::TProbe;
  int NcSizeChanged = 0;
  void Dispatch(TMessage& M) override {
    if (M.Msg == CXM_NCSIZECHANGED) ++NcSizeChanged;
    TProbe::Dispatch(M);
  }
};

using SettingsControllerTest = ControlsTest;

TEST_F(SettingsControllerTest, OnlyTheNonClientMetricsBroadcastReachesTheControls) {
  TForm* f = MakeForm();
  auto* p = new TNcProbe(f);
  p->SetParent(f);
  f->Show();
  Pump();
  cxSettingsController()->AddControl(p);
  cxSettingsController()->AddControl(p);
  EXPECT_EQ(cxSettingsController()->ControlCount(), 1);
  ASSERT_TRUE(cxSettingsController()->WindowHandle());

  UINT Lines = 5;
  SystemParametersInfo(SPI_SETWHEELSCROLLLINES, Lines, nullptr, SPIF_SENDCHANGE);
  Pump();
  EXPECT_EQ(p->NcSizeChanged, 0);
  NONCLIENTMETRICS Ncm;
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof Ncm, &Ncm, 0);
  SystemParametersInfo(SPI_SETNONCLIENTMETRICS, sizeof Ncm, &Ncm, SPIF_SENDCHANGE);
  Pump();
  EXPECT_EQ(p->NcSizeChanged, 1);

  cxSettingsController()->RemoveControl(p);
  EXPECT_EQ(cxSettingsController()->WindowHandle(), nullptr);  // the window goes with the last control
}

TEST(ControlsRoutinesTest, NumericInputCharactersByMode) {
  const char Separator = FormatSettings().DecimalSeparator;
  struct TCase {
    char32_t C;
    bool Modes[4];  // modes 0, 1, 2, 3
  };
  const TCase Cases[] = {{'7', {true, true, true, true}},      {'+', {true, true, true, true}},
                         {'-', {true, true, true, true}},      {char32_t(Separator), {false, true, true, false}},
                         {'e', {false, false, true, false}},   {'E', {false, false, true, false}},
                         {'x', {false, false, false, false}},  {U'٣', {false, false, false, false}}};
  for (const TCase& C : Cases)
    for (int Mode = 0; Mode < 4; ++Mode)
      EXPECT_EQ(IsNumericInputChar(C.C, Mode), C.Modes[Mode]) << int(C.C) << " mode " << Mode;
  EXPECT_TRUE(IsPrintableChar(' '));
  EXPECT_FALSE(IsPrintableChar(31));
}

using WorkAreaTest = ControlsTest;

TEST_F(WorkAreaTest, TheMonitorsWorkAreaAndTheSystemOneWithoutTheMonitorEntries) {
  RECT Smaller{0, 0, 800, 560};
  SystemParametersInfo(SPI_SETWORKAREA, 0, &Smaller, 0);
  EXPECT_EQ(GetWorkAreaAtPoint(TPoint{5000, 5000}), Smaller);  // the nearest monitor
  cxSetUser32EntriesAvailable(false);
  EXPECT_EQ(cxUser32().MonitorFromPoint, nullptr);
  EXPECT_EQ(GetWorkAreaAtPoint(TPoint{10, 10}), Smaller);
  cxSetUser32EntriesAvailable(true);
  EXPECT_NE(cxUser32().GetScrollBarInfo, nullptr);
}

TEST_F(WorkAreaTest, DragThresholdIsStrictOnBothAxes) {
  const int T = Mouse().DragThreshold();
  EXPECT_TRUE(IsWithinDragThreshold(TPoint{10, 10}, 10 + T - 1, 10 - T + 1));
  EXPECT_FALSE(IsWithinDragThreshold(TPoint{10, 10}, 10 + T, 10));
  EXPECT_FALSE(IsWithinDragThreshold(TPoint{10, 10}, 10, 10 - T));
}

}  // namespace

namespace {

using PopupMenuRoutinesTest = ControlsTest;

TEST_F(PopupMenuRoutinesTest, MenuHeightFromTheMenuFontOrTheItemsOwnMeasure) {
  TForm* f = MakeForm();
  auto* Menu = new TPopupMenu(f);
  for (const char* Caption : {"Open", "-", "Close", "Hidden"}) {
    auto* Item = new TMenuItem(f);
    Item->SetCaption(Caption);
    Menu->Items()->Add(Item);
  }
  Menu->Items()->Items(3)->SetVisible(false);
  TcxScreenCanvas& Canvas = GetSharedScreenCanvas();
  Canvas.SetFont(*Screen().MenuFont());
  const int Row = Canvas.TextHeight("Qg") + 4;
  EXPECT_EQ(CalcPopupMenuHeight(Menu), 3 * Row + 4);
  auto* Images = new TImageList(f);
  Menu->SetImages(Images);
  int W = 0, Item = 0, Line = 0;
  Menu->Items()->Items(0)->MeasureItem(Canvas.Canvas(), W, Item);
  Menu->Items()->Items(1)->MeasureItem(Canvas.Canvas(), W, Line);
  EXPECT_GT(Line, 0);
  EXPECT_LT(Line, Item);
  EXPECT_EQ(CalcPopupMenuHeight(Menu), 2 * Item + Line + 4);
  EXPECT_EQ(CalcPopupMenuHeight(nullptr), 0);
}

}  // namespace
