// The month calendar: grid dates around the first day of the week and the ends of the range,
// hit tests at the cell edges, the key table, the arrows with their timer, the wheel, hot
// captions, what a release asks for in each kind, the four buttons, the children's layout and
// the week-day initials per character set.

#include "CalendarTestUtil.h"
#include "platform/gdi/Objects.h"

using namespace caltest;

namespace {

using CalendarControlTest = CalendarTest;

TEST_F(CalendarControlTest, GridDatesFollowTheFirstDayOfTheWeek) {
  struct Case {
    Byte FirstDay;
    TDateTime Month;
    TDateTime Cell00, FirstVisible, LastVisible;
  } cases[] = {
      // November 2026 begins on a Sunday: with Sunday first its grid starts a week earlier.
      {kSundayFirst, Day(2026, 11, 1), Day(2026, 10, 25), Day(2026, 10, 25), Day(2026, 12, 5)},
      {kMondayFirst, Day(2026, 11, 1), Day(2026, 10, 26), Day(2026, 10, 26), Day(2026, 12, 6)},
      {kSundayFirst, Day(2026, 12, 1), Day(2026, 11, 29), Day(2026, 11, 29), Day(2027, 1, 9)},
      {kMondayFirst, Day(2026, 12, 1), Day(2026, 11, 30), Day(2026, 11, 30), Day(2027, 1, 10)},
      // 1 January 100 is a Friday: with Friday first nothing lies before it to show.
      {4, Day(100, 1, 1), Day(100, 1, 1), Day(100, 1, 1) - 7, Day(100, 2, 11) - 7},
      {kSundayFirst, Day(100, 1, 1), Day(100, 1, 1) - 5, Day(100, 1, 1) - 5, Day(100, 2, 6)},
  };
  for (const Case& c : cases) {
    UseLocale(UsLocale(c.FirstDay));
    TcxCustomCalendar* C = MakeCalendar();
    C->SetFirstDate(c.Month + 17.25);  // any day of the month, any time: the first is kept
    EXPECT_EQ(C->FirstDate(), c.Month);
    EXPECT_EQ(C->GetCellDate(0, 0), c.Cell00) << c.Month;
    EXPECT_EQ(C->GetCellDate(6, 5), c.Cell00 + 41) << c.Month;
    EXPECT_EQ(C->GetFirstVisibleDate(), c.FirstVisible) << c.Month;
    EXPECT_EQ(C->GetLastVisibleDate(), c.LastVisible) << c.Month;
    delete C;
  }
}

TEST_F(CalendarControlTest, OutOfRangeDatesAreNeverShownOrSelected) {
  TcxCustomCalendar* C = MakeCalendar();
  const TDateTime First = C->FirstDate(), Selected = C->SelectDate();
  for (TDateTime D : {Day(100, 1, 1) - 1, TDateTime(2958466), TDateTime(-699999)}) {
    C->SetFirstDate(D);
    C->SelectAndShowDate(D);
    EXPECT_EQ(C->FirstDate(), First);
    EXPECT_EQ(C->SelectDate(), Selected);
  }
  C->SelectAndShowDate(NullDate);
  EXPECT_EQ(C->SelectDate(), NullDate);
  EXPECT_EQ(C->FirstDate(), First);
}

TEST_F(CalendarControlTest, DateAtPointAtTheCellEdges) {
  TcxCustomCalendar* C = MakeCalendar();
  C->SetFirstDate(Day(2026, 12, 1));
  const TcxCalendarMetrics& M = C->Metrics();
  const int Left = C->GridRect().left + M.SideWidth, Right = C->GridRect().right - M.SideWidth;
  const int Top = C->GridRect().top + M.DaysOfWeekHeight, Bottom = Top + 6 * M.RowHeight;
  ASSERT_EQ(Right - Left, 7 * M.ColWidth);
  struct Case {
    int X, Y;
    TDateTime Expected;
  } cases[] = {
      {Left, Top, Day(2026, 11, 29)},
      {Left - 1, Top, NullDate},
      {Left, Top - 1, NullDate},
      {Left + M.ColWidth - 1, Top + M.RowHeight - 1, Day(2026, 11, 29)},
      {Left + M.ColWidth, Top, Day(2026, 11, 30)},
      {Right - 1, Bottom - 1, Day(2027, 1, 9)},
      {Right, Bottom - 1, NullDate},
      {Right - 1, Bottom, NullDate},
  };
  for (const Case& c : cases) EXPECT_EQ(C->GetDateAtPoint(TPoint{c.X, c.Y}), c.Expected) << c.X << "," << c.Y;
}

TEST_F(CalendarControlTest, KeyTable) {
  struct Case {
    Byte FirstDay;
    TDateTime Start;
    uint16_t Key;
    TShiftState Shift;
    TDateTime Expected;
  } cases[] = {
      {kSundayFirst, Day(2026, 12, 13), VK_LEFT, {}, Day(2026, 12, 12)},
      {kSundayFirst, Day(2026, 12, 13), VK_RIGHT, {ssCtrl}, Day(2026, 12, 14)},
      {kSundayFirst, Day(2026, 12, 13), VK_UP, {}, Day(2026, 12, 6)},
      {kSundayFirst, Day(2026, 12, 13), VK_DOWN, {ssCtrl}, Day(2026, 12, 20)},
      {kSundayFirst, Day(2026, 12, 13), VK_UP, {ssAlt}, Day(2026, 12, 13)},
      {kSundayFirst, Day(2026, 12, 13), VK_DOWN, {ssAlt, ssShift}, Day(2026, 12, 20)},
      {kSundayFirst, Day(2026, 12, 16), VK_HOME, {}, Day(2026, 12, 13)},
      {kMondayFirst, Day(2026, 12, 16), VK_HOME, {}, Day(2026, 12, 14)},
      {kSundayFirst, Day(2026, 12, 16), VK_END, {}, Day(2026, 12, 19)},
      {kMondayFirst, Day(2026, 12, 16), VK_END, {}, Day(2026, 12, 20)},
      {kSundayFirst, Day(2026, 12, 16), VK_HOME, {ssCtrl}, Day(2026, 12, 1)},
      {kSundayFirst, Day(2026, 12, 16), VK_END, {ssCtrl}, Day(2026, 12, 31)},
      {kSundayFirst, Day(2026, 12, 16), VK_END, {ssCtrl, ssShift}, Day(2026, 12, 19)},
      {kSundayFirst, Day(2026, 12, 13), VK_PRIOR, {}, Day(2026, 11, 13)},
      {kSundayFirst, Day(2026, 12, 13), VK_NEXT, {ssCtrl}, Day(2027, 1, 13)},
      {kSundayFirst, Day(2026, 3, 31), VK_PRIOR, {}, Day(2026, 2, 28)},
      {kSundayFirst, Day(2024, 1, 31), VK_NEXT, {}, Day(2024, 2, 29)},
      // The ends of the range: nothing moves, nothing raises.
      {kSundayFirst, Day(9999, 12, 31), VK_NEXT, {}, Day(9999, 12, 31)},
      {kSundayFirst, Day(9999, 12, 15), VK_NEXT, {}, Day(9999, 12, 15)},
      {kSundayFirst, Day(9999, 12, 31), VK_RIGHT, {}, Day(9999, 12, 31)},
      {kSundayFirst, Day(100, 1, 1), VK_LEFT, {}, Day(100, 1, 1)},
      {kSundayFirst, Day(100, 1, 20), VK_PRIOR, {}, Day(100, 1, 20)},
      {kSundayFirst, Day(100, 1, 3), VK_HOME, {}, Day(100, 1, 3)},
  };
  for (const Case& c : cases) {
    UseLocale(UsLocale(c.FirstDay));
    TcxCustomCalendar* C = MakeCalendar();
    C->SelectAndShowDate(c.Start);
    uint16_t Key = c.Key;
    EXPECT_NO_THROW(C->KeyDown(Key, c.Shift));
    EXPECT_EQ(C->SelectDate(), c.Expected) << c.Start << " key " << c.Key;
    Word Y, M, D;
    DecodeDate(c.Expected, Y, M, D);
    EXPECT_EQ(C->FirstDate(), Day(Y, M, 1)) << c.Start << " key " << c.Key;
    delete C;
  }
}

TEST_F(CalendarControlTest, HeldArrowStepsAtThePressThenEvery200Milliseconds) {
  TcxCustomCalendar* C = MakeCalendar();
  C->SetFirstDate(Day(2026, 12, 1));
  const TPoint Next = Middle(C->ArrowRect(1));
  PressAt(C, Next);
  EXPECT_EQ(C->FirstDate(), Day(2027, 1, 1));
  Wait(200);
  EXPECT_EQ(C->FirstDate(), Day(2027, 2, 1));
  // Off the arrow the stepping pauses; the timer keeps running.
  MoveTo(C, CellPoint(C, 3, 3));
  Wait(600);
  EXPECT_EQ(C->FirstDate(), Day(2027, 2, 1));
  EXPECT_TRUE(C->ArrowTimer()->Enabled());
  MoveTo(C, Next);
  Wait(200);
  EXPECT_EQ(C->FirstDate(), Day(2027, 3, 1));
  Release();
  EXPECT_FALSE(C->ArrowTimer()->Enabled());
  Wait(600);
  EXPECT_EQ(C->FirstDate(), Day(2027, 3, 1));
  EXPECT_EQ(C->SelectDate(), Day(2026, 12, 13));
}

TEST_F(CalendarControlTest, LosingTheCaptureStopsTheArrows) {
  TcxCustomCalendar* C = MakeCalendar();
  C->SetFirstDate(Day(2026, 12, 1));
  PressAt(C, Middle(C->ArrowRect(0)));
  EXPECT_EQ(C->FirstDate(), Day(2026, 11, 1));
  ASSERT_TRUE(C->ArrowTimer()->Enabled());
  ReleaseCapture();
  Pump();
  EXPECT_FALSE(C->ArrowTimer()->Enabled());
  // Passing the arrow with no button held steps nothing.
  Wait(600);
  EXPECT_EQ(C->FirstDate(), Day(2026, 11, 1));
  Release();
}

TEST_F(CalendarControlTest, YearArrowsAndTheirLimits) {
  TcxCustomCalendar* C = MakeCalendar();
  struct Case {
    TDateTime Start;
    int Arrow;
    TDateTime Expected;
  } cases[] = {
      {Day(2026, 12, 1), 0, Day(2026, 11, 1)}, {Day(2026, 12, 1), 1, Day(2027, 1, 1)},
      {Day(2026, 1, 1), 0, Day(2025, 12, 1)},  {Day(2026, 12, 1), 2, Day(2025, 12, 1)},
      {Day(2026, 12, 1), 3, Day(2027, 12, 1)}, {Day(9999, 12, 1), 1, Day(9999, 12, 1)},
      {Day(9999, 3, 1), 3, Day(9999, 3, 1)},   {Day(100, 1, 1), 0, Day(100, 1, 1)},
      {Day(100, 6, 1), 2, Day(100, 6, 1)},
  };
  for (const Case& c : cases) {
    C->SetFirstDate(c.Start);
    ClickPoint(C, Middle(C->ArrowRect(c.Arrow)));
    EXPECT_EQ(C->FirstDate(), c.Expected) << c.Start << " arrow " << c.Arrow;
  }
}

TEST_F(CalendarControlTest, WheelOverTheCaptions) {
  for (bool YearArrows : {true, false}) {
    TcxCustomCalendar* C = MakeCalendar();
    C->SetArrowsForYear(YearArrows);
    C->SetFocus();
    Pump();
    C->SetFirstDate(Day(2026, 6, 1));
    MoveTo(C, Middle(C->MonthCaptionRect()));
    InjectMouseWheel(120);
    Pump();
    EXPECT_EQ(C->FirstDate(), Day(2026, 5, 1));
    InjectMouseWheel(-120);
    InjectMouseWheel(-120);
    Pump();
    EXPECT_EQ(C->FirstDate(), Day(2026, 7, 1));
    if (YearArrows) {
      MoveTo(C, Middle(C->YearCaptionRect()));
      InjectMouseWheel(120);
      Pump();
      EXPECT_EQ(C->FirstDate(), Day(2025, 7, 1));
      InjectMouseWheel(-120);
      InjectMouseWheel(-120);
      Pump();
      EXPECT_EQ(C->FirstDate(), Day(2027, 7, 1));
    } else {
      EXPECT_LE(C->YearCaptionRect().right, C->YearCaptionRect().left);
    }
    // Over the days the wheel does nothing.
    const TDateTime Shown = C->FirstDate();
    MoveTo(C, CellPoint(C, 2, 2));
    InjectMouseWheel(120);
    Pump();
    EXPECT_EQ(C->FirstDate(), Shown);
    delete C;
    Pump();
  }
}

TEST_F(CalendarControlTest, HotCaptionsFollowTheMouse) {
  TcxCustomCalendar* C = MakeCalendar();
  MoveTo(C, Middle(C->MonthCaptionRect()));
  EXPECT_EQ(C->HotCaption(), 1);
  MoveTo(C, Middle(C->YearCaptionRect()));
  EXPECT_EQ(C->HotCaption(), 2);
  MoveTo(C, CellPoint(C, 1, 1));
  EXPECT_EQ(C->HotCaption(), 0);
  MoveTo(C, Middle(C->MonthCaptionRect()));
  EXPECT_EQ(C->HotCaption(), 1);
  InjectMouseMove(500, 400);
  Wait(50);
  EXPECT_EQ(C->HotCaption(), 0);
}

struct ChosenLog {
  int Chosen = 0;
  std::vector<TcxEditCloseUpReason> Closes;
  void DateChosen(TObject*) { ++Chosen; }
  void CloseRequest(TcxEditCloseUpReason R) { Closes.push_back(R); }
};

TEST_F(CalendarControlTest, ReleaseRulesPerKind) {
  ChosenLog Log;
  auto* C = new TcxPopupCalendar(EnsureForm());
  C->SetParent(Form);
  C->HandleNeeded();
  C->OnDateChosen = TNotifyEvent(&Log, &ChosenLog::DateChosen);
  C->OnCloseRequest = Event<void(TcxEditCloseUpReason)>(&Log, &ChosenLog::CloseRequest);
  Pump();
  C->SetFirstDate(Day(2026, 12, 1));
  // Date kind: a day asks to close and is chosen.
  ClickPoint(C, DatePoint(C, Day(2026, 12, 24)));
  EXPECT_EQ(C->SelectDate(), Day(2026, 12, 24));
  EXPECT_EQ(Log.Chosen, 1);
  ASSERT_EQ(Log.Closes.size(), 1u);
  EXPECT_EQ(Log.Closes[0], crEnter);
  // The week-day band asks to close without a choice; a caption neither.
  ClickPoint(C, TPoint{CellPoint(C, 3, 0).x, C->GridRect().top + 2});
  EXPECT_EQ(Log.Chosen, 1);
  EXPECT_EQ(Log.Closes.size(), 2u);
  ClickPoint(C, Middle(C->YearCaptionRect()));
  EXPECT_EQ(Log.Closes.size(), 2u);
  // An arrow steps and asks nothing.
  ClickPoint(C, Middle(C->ArrowRect(1)));
  EXPECT_EQ(Log.Closes.size(), 2u);
  EXPECT_EQ(C->FirstDate(), Day(2027, 1, 1));
  // Date-and-time kind: a release shows the selected month again, a double click chooses.
  C->SetKind(ckDateTime);
  Pump();
  ClickPoint(C, DatePoint(C, Day(2027, 1, 20)));
  EXPECT_EQ(C->SelectDate(), Day(2027, 1, 20));
  EXPECT_EQ(Log.Chosen, 1);
  EXPECT_EQ(Log.Closes.size(), 2u);
  const TPoint P = C->ClientToScreen(DatePoint(C, Day(2027, 1, 21)));
  InjectClick(P.x, P.y);
  InjectClick(P.x, P.y);
  Pump();
  EXPECT_EQ(C->SelectDate(), Day(2027, 1, 21));
  EXPECT_EQ(Log.Chosen, 2);
  ASSERT_EQ(Log.Closes.size(), 3u);
  EXPECT_EQ(Log.Closes[2], crEnter);
}

TEST_F(CalendarControlTest, TheFourButtonsValues) {
  ChosenLog Log;
  TcxCustomCalendar* C = MakeCalendar();
  C->SetKind(ckDateTime);
  C->SetDateButtons(TDateButtons{btnClear, btnNow, btnToday});
  C->OnDateChosen = TNotifyEvent(&Log, &ChosenLog::DateChosen);
  Pump();
  const TDateTime Today = Day(2026, 12, 13);
  C->TimeEdit()->SetTime(Hms(8, 15));
  Pump();
  EXPECT_NEAR(C->Clock()->Time(), Hms(8, 15), 1e-9);
  C->SelectAndShowDate(Day(2026, 12, 2));
  C->Button(btnOk)->Click();
  EXPECT_NEAR(C->SelectDate(), Day(2026, 12, 2) + Hms(8, 15), 1e-9);
  EXPECT_EQ(Log.Chosen, 1);
  C->Button(btnToday)->Click();
  EXPECT_NEAR(C->SelectDate(), Today + Hms(8, 15), 1e-9);
  C->Button(btnNow)->Click();
  EXPECT_NEAR(C->SelectDate(), Today + Hms(10, 30), 1e-9);
  EXPECT_NEAR(C->Clock()->Time(), Hms(10, 30), 1e-9);
  EXPECT_NEAR(C->TimeEdit()->Time(), Hms(10, 30), 1e-6);
  C->Button(btnClear)->Click();
  EXPECT_EQ(C->SelectDate(), NullDate);
  EXPECT_EQ(Log.Chosen, 4);
}

TEST_F(CalendarControlTest, ChildrenLayoutWithOneToFourButtons) {
  TcxCustomCalendar* C = MakeCalendar();
  const TcxCalendarMetrics& M = C->Metrics();
  auto Check = [&](TDateButtons Buttons, std::vector<TCalendarButton> Shown) {
    C->SetDateButtons(Buttons);
    Pump();
    std::vector<TCalendarButton> Visible;
    for (TCalendarButton B : {btnToday, btnNow, btnClear, btnOk})
      if (C->Button(B)->Visible()) Visible.push_back(B);
    EXPECT_EQ(Visible, Shown);
  };
  // Date kind: both, or either alone centred.
  Check(TDateButtons{btnClear, btnToday}, {btnToday, btnClear});
  const int W = M.CalendarWidth, BW = M.ButtonWidth;
  EXPECT_EQ(C->Button(btnToday)->Left(), (W - 2 * BW) / 3);
  EXPECT_EQ(C->Button(btnClear)->Left(), W - BW - (W - 2 * BW) / 3);
  EXPECT_EQ(C->Button(btnToday)->Width(), BW + 1);
  EXPECT_EQ(C->Button(btnToday)->Top(), C->ClientHeight() + C->GetButtonGap() - M.ButtonsRegionHeight);
  Check(TDateButtons{btnClear}, {btnClear});
  EXPECT_EQ(C->Button(btnClear)->Left(), (W - M.ButtonWidth) / 2);
  Check(TDateButtons{btnToday, btnNow}, {btnToday});
  EXPECT_EQ(C->Button(btnToday)->Left(), (W - M.ButtonWidth) / 2);
  // Without buttons the bar goes.
  const int WithBar = C->Height();
  Check(TDateButtons{}, {});
  EXPECT_EQ(C->Height(), WithBar - M.ButtonsRegionHeight);
  // Date and time: "OK" always, the others in the order Today, Now, Clear.
  C->SetKind(ckDateTime);
  Pump();
  const int S = MulDiv(C->Font()->Size(), 5, 4);
  const int Right = C->ClientWidth() - S;
  Check(TDateButtons{}, {btnOk});
  EXPECT_EQ(C->Button(btnOk)->Left() + C->Button(btnOk)->Width(), Right);
  Check(TDateButtons{btnNow}, {btnNow, btnOk});
  EXPECT_EQ(C->Button(btnNow)->Left() + C->Button(btnNow)->Width() + S, C->Button(btnOk)->Left());
  Check(TDateButtons{btnClear, btnNow}, {btnNow, btnClear, btnOk});
  EXPECT_EQ(C->Button(btnNow)->Left(), S);
  EXPECT_EQ(C->Button(btnClear)->Left(), S + M.ButtonWidth + 1 + S);
  EXPECT_EQ(C->Button(btnOk)->Left() + C->Button(btnOk)->Width(), Right);
  Check(TDateButtons{btnClear, btnNow, btnToday}, {btnToday, btnNow, btnClear, btnOk});
  const int Top = C->Button(btnOk)->Top();
  for (TCalendarButton B : {btnToday, btnNow, btnClear}) EXPECT_EQ(C->Button(B)->Top(), Top);
  EXPECT_EQ(Top, C->ClientHeight() - M.ButtonsRegionHeight + 1 + (M.ButtonsRegionHeight - 1 - M.ButtonHeight) / 2);
  // The clock stands above the time editor in the right column, both inside the control.
  EXPECT_TRUE(C->Clock()->Visible());
  EXPECT_TRUE(C->TimeEdit()->Visible());
  EXPECT_EQ(C->Clock()->Width(), M.ClockSize);
  EXPECT_GT(M.ClockSize, 0);
  EXPECT_LE(C->Clock()->Top() + C->Clock()->Height(), C->TimeEdit()->Top());
  EXPECT_LE(C->TimeEdit()->Left() + C->TimeEdit()->Width(), C->ClientWidth());
  EXPECT_GE(C->Clock()->Left(), C->GridRect().right);
}

TEST_F(CalendarControlTest, MetricsAndSizePerKindAndLook) {
  // The test font at Tahoma -11 (8 points): "0" is 7 x 13, "Wg" 13 high, "Today" the widest
  // caption of the date kind.
  struct Case {
    TcxCalendarKind Kind;
    bool Office11;
    int Header, Bar, Width, Height, ClockSize, RightColumn;
  } cases[] = {
      // Height: band 16 + 6 rows of 15 + header + 1 + bar (+ 1; in the date-and-time kind the
      // margin 6, the date-time band 18 and the gap 4).
      {ckDate, false, 18, 30, 175, 156, 0, 0},
      {ckDate, true, 17, 30, 175, 157, 0, 0},
      // The clock column comes from the height: 185 - 18 - 6 - 32 - 21 (time editor) - 3 x 5.
      {ckDateTime, false, 18, 32, 311, 185, 93, 103},
      {ckDateTime, true, 18, 32, 311, 185, 93, 103},
  };
  for (const Case& c : cases) {
    TcxCustomCalendar* C = MakeCalendar();
    for (TCalendarButton B : {btnClear, btnNow, btnToday, btnOk})
      C->Button(B)->LookAndFeel()->SetKind(c.Office11 ? lfOffice11 : lfStandard);
    C->SetKind(c.Kind);
    C->RecalculateLayout();
    const TcxCalendarMetrics& M = C->Metrics();
    EXPECT_EQ(M.ColWidth, 21);
    EXPECT_EQ(M.SideWidth, 14);
    EXPECT_EQ(M.RowHeight, 15);
    EXPECT_EQ(M.DaysOfWeekHeight, 16);
    EXPECT_EQ(M.ButtonHeight, 21);
    EXPECT_EQ(M.MarginX, 6);
    EXPECT_EQ(M.CalendarWidth, 175);
    EXPECT_EQ(M.HeaderHeight, c.Header) << c.Kind << c.Office11;
    EXPECT_EQ(M.ButtonsRegionHeight, c.Bar) << c.Kind << c.Office11;
    EXPECT_EQ(M.ClockSize, c.ClockSize) << c.Kind << c.Office11;
    EXPECT_EQ(M.RightColumnWidth, c.RightColumn) << c.Kind << c.Office11;
    EXPECT_EQ(C->Width(), c.Width) << c.Kind << c.Office11;
    EXPECT_EQ(C->Height(), c.Height) << c.Kind << c.Office11;
    // The size is the calendar's own: nothing else is taken, and the first layout holds.
    C->SetBounds(C->Left(), C->Top(), 500, 20);
    EXPECT_EQ(C->Width(), c.Width);
    EXPECT_EQ(C->Height(), c.Height);
    C->RecalculateLayout();
    EXPECT_EQ(C->Width(), c.Width);
    delete C;
  }
}

TEST_F(CalendarControlTest, ALookChangeOfTheOkButtonLaysTheCalendarOutAgain) {
  // The Office 11 header of the date kind is one pixel lower: the calendar follows the "OK"
  // button's look without being asked, in size, areas and the buttons' places.
  TcxCustomCalendar* C = MakeCalendar();
  ASSERT_EQ(C->Height(), 156);
  const TRect Grid = C->GridRect();
  C->Button(btnOk)->LookAndFeel()->SetKind(lfOffice11);
  EXPECT_EQ(C->Metrics().HeaderHeight, 17);
  EXPECT_EQ(C->Height(), 157);
  EXPECT_NE(C->GridRect(), Grid);
  // The buttons stand in the bottom bar of the new height.
  EXPECT_EQ(C->Button(btnToday)->Top(), C->ClientHeight() + C->GetButtonGap() - C->Metrics().ButtonsRegionHeight);
  // Back through a master look, as the date editor's popup makes the buttons follow it.
  TcxLookAndFeel Master(nullptr);
  Master.SetKind(lfOffice11);
  C->Button(btnOk)->LookAndFeel()->SetAssignedValues({});
  EXPECT_EQ(C->Height(), 156);
  C->Button(btnOk)->LookAndFeel()->SetMasterLookAndFeel(&Master);
  EXPECT_EQ(C->Height(), 157);
  Master.SetKind(lfFlat);
  EXPECT_EQ(C->Height(), 156);
  C->Button(btnOk)->LookAndFeel()->SetMasterLookAndFeel(nullptr);
  delete C;
}

TEST_F(CalendarControlTest, AreasWithAndWithoutYearArrows) {
  TcxCustomCalendar* C = MakeCalendar();
  // Four arrows: the outer ones at the ends of the header, the month caption between the first
  // two, the year caption between the last two.
  EXPECT_EQ(C->ArrowCount(), 4);
  EXPECT_EQ(C->ArrowRect(0).left, 0);
  EXPECT_EQ(C->ArrowRect(0).right - C->ArrowRect(0).left, 19);
  EXPECT_EQ(C->ArrowRect(3).right, 175);
  EXPECT_EQ(C->ArrowRect(2).left, C->ArrowRect(1).right);
  EXPECT_EQ(C->MonthCaptionRect().left, C->ArrowRect(0).right);
  EXPECT_EQ(C->MonthCaptionRect().right, C->ArrowRect(1).left);
  EXPECT_EQ(C->YearCaptionRect().left, C->ArrowRect(2).right);
  EXPECT_EQ(C->YearCaptionRect().right, C->ArrowRect(3).left);
  EXPECT_EQ(C->GridRect().top, C->HeaderRect().bottom + 1);
  EXPECT_EQ(C->GridRect().bottom - C->GridRect().top, 16 + 6 * 15 + 1);
  C->SetArrowsForYear(false);
  EXPECT_EQ(C->ArrowCount(), 2);
  EXPECT_EQ(C->ArrowRect(1).right, 175);
  EXPECT_EQ(C->MonthCaptionRect().left, C->ArrowRect(0).right);
  EXPECT_EQ(C->MonthCaptionRect().right, C->ArrowRect(1).left);
  EXPECT_EQ(C->MonthCaptionText(), "December 2026");
  // Not flat: every arrow one pixel in.
  C->SetFlat(false);
  EXPECT_EQ(C->ArrowRect(0).left, 1);
  EXPECT_EQ(C->ArrowRect(0).top, 1);
  // Date and time: the areas move below the date-time band and right by the margin.
  C->SetKind(ckDateTime);
  EXPECT_EQ(C->DateTimeRect(), (TRect{0, 0, C->Width(), 18}));
  EXPECT_EQ(C->ArrowRect(0).left, 6 + 1);
  EXPECT_EQ(C->ArrowRect(0).top, 18 + 6 + 1);
}

TEST_F(CalendarControlTest, WeekDayInitialsPerCharacterSet) {
  TFormatSettings S = UsLocale(kMondayFirst);
  S.ShortDayNames = {"\xe5\x91\xa8\xe6\x97\xa5", "\xe5\x91\xa8\xe4\xb8\x80", "\xe5\x91\xa8\xe4\xba\x8c", "\xe5\x91\xa8\xe4\xb8\x89",
                     "\xe5\x91\xa8\xe5\x9b\x9b", "\xe5\x91\xa8\xe4\xba\x94", "\xe5\x91\xa8\xe5\x85\xad"};
  UseLocale(S);
  TcxCustomCalendar* C = MakeCalendar();
  struct Case {
    BYTE Charset;
    bool Last;
  } cases[] = {{DEFAULT_CHARSET, false}, {ANSI_CHARSET, false}, {GB2312_CHARSET, true},
               {CHINESEBIG5_CHARSET, true}, {ARABIC_CHARSET, true}};
  for (const Case& c : cases) {
    C->Font()->SetCharset(c.Charset);
    // Monday first: the first column is Monday, the last Sunday.
    EXPECT_EQ(C->WeekDayInitial(0), c.Last ? "\xe4\xb8\x80" : "\xe5\x91\xa8") << int(c.Charset);
    EXPECT_EQ(C->WeekDayInitial(6), c.Last ? "\xe6\x97\xa5" : "\xe5\x91\xa8") << int(c.Charset);
  }
  UseLocale(UsLocale(kSundayFirst));
  C->Font()->SetCharset(DEFAULT_CHARSET);
  std::string Initials;
  for (int I = 0; I < 7; ++I) Initials += C->WeekDayInitial(I);
  EXPECT_EQ(Initials, "SMTWTFS");
}

}  // namespace
