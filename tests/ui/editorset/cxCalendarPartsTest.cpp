// The calendar's parts: the clock's hands and face, and the month list popup (position, rows per
// mode, scrolling by distance and its limits, the choice on release or click).

#include "CalendarTestUtil.h"

using namespace caltest;

namespace {

using CalendarPartsTest = CalendarTest;

TEST_F(CalendarPartsTest, ClockHands) {
  auto* Clock = new TcxClock(EnsureForm());
  Clock->SetParent(Form);
  Clock->SetBounds(10, 10, 100, 100);  // centre (50, 50), radii 48
  struct Case {
    TDateTime Time;
    TPoint HourTip, MinuteTip, SecondEnd;
  } cases[] = {
      {0.5, {50, 14}, {50, 9}, {50, 7}},                     // noon: all up
      {Hms(3, 0), {86, 50}, {50, 9}, {50, 7}},                // three o'clock
      {Hms(9, 30, 45), {15, 40}, {47, 91}, {7, 50}},          // the hour hand between 9 and 10
      {-1.25, {50, 86}, {50, 9}, {50, 7}},                   // a negative value: 6 a.m. of its day
      {Day(2026, 12, 13) + Hms(3, 0), {86, 50}, {50, 9}, {50, 7}},
  };
  for (const Case& c : cases) {
    Clock->SetTime(c.Time);
    EXPECT_GE(Clock->Time(), -1);
    EXPECT_LT(Clock->Time(), 1);
    TPoint Hour[4], Minute[4];
    Clock->GetHandPoints(true, Hour);
    Clock->GetHandPoints(false, Minute);
    EXPECT_EQ(Hour[0], c.HourTip) << c.Time;
    EXPECT_EQ(Minute[0], c.MinuteTip) << c.Time;
    EXPECT_EQ(Clock->SecondHandEnd(), c.SecondEnd) << c.Time;
  }
  // Noon: the hour kite's tail points down, its sides 4.5 pixels off the centre.
  Clock->SetTime(0.5);
  TPoint Hour[4];
  Clock->GetHandPoints(true, Hour);
  EXPECT_EQ(Hour[2], (TPoint{50, 57}));
  EXPECT_EQ(Hour[1].y, 50);
  EXPECT_EQ(Hour[3].y, 50);
  // A face twice as wide as high has an elliptical rim.
  Clock->SetBounds(10, 10, 200, 100);
  EXPECT_EQ(Clock->PointAt(0, 1), (TPoint{198, 50}));
  EXPECT_EQ(Clock->PointAt(3.14159265358979 / 2, 1), (TPoint{100, 98}));
}

TEST_F(CalendarPartsTest, ClockFacePixels) {
  auto* Clock = new TcxClock(EnsureForm());
  Clock->SetParent(Form);
  Clock->SetBounds(10, 10, 60, 60);
  Clock->SetColor(clWhite);
  Clock->SetTime(Hms(3, 0, 20));
  Pump();
  // Twelve o'clock dot at (30, 2): teal centre, aqua left, text-coloured right.
  EXPECT_EQ(PixelOf(Clock, 30, 2), 0x008080u);
  EXPECT_EQ(PixelOf(Clock, 29, 2), 0x00FFFFu);
  const COLORREF Text = ColorToRGB(clBtnText);
  EXPECT_EQ(PixelOf(Clock, 31, 2), ((Text & 0xFF) << 16) | (Text & 0xFF00) | ((Text >> 16) & 0xFF));
  // The hour hand points right, the minute hand up, the second hand to four o'clock; the face
  // is white elsewhere.
  EXPECT_EQ(PixelOf(Clock, 40, 30), 0x008080u);
  EXPECT_EQ(PixelOf(Clock, 30, 18), 0x008080u);
  const TPoint End = Clock->SecondHandEnd();
  EXPECT_EQ(End, (TPoint{52, 43}));
  EXPECT_EQ(PixelOf(Clock, 45, 39), 0xFF0000u);
  EXPECT_EQ(PixelOf(Clock, 15, 45), 0xFFFFFFu);
}

TEST_F(CalendarPartsTest, MonthListRowsPositionAndChoice) {
  TcxCustomCalendar* C = MakeCalendar(100, 100);
  C->SetFirstDate(Day(2026, 12, 1));
  TMonthListBox* L = C->MonthListBox();
  // Years mode: seven rows around the shown month, which is the fourth.
  PressAt(C, Middle(C->MonthCaptionRect()));
  ASSERT_TRUE(L->Visible());
  EXPECT_TRUE(L->YearsMode());
  EXPECT_EQ(L->RowCount(), 7);
  EXPECT_EQ(L->TopIndex(), -3);
  EXPECT_EQ(L->RowText(0), "September 2026");
  EXPECT_EQ(L->RowText(3), "December 2026");
  EXPECT_EQ(L->RowText(6), "March 2027");
  EXPECT_EQ(L->RowHeight(), C->Metrics().HeaderHeight - 2);
  EXPECT_EQ(L->Width(), 6 * C->Metrics().ColWidth + 2);
  EXPECT_EQ(L->Height(), 7 * L->RowHeight() + 2);
  const TRect Caption = C->MonthCaptionRect();
  const TPoint Origin = C->ClientToScreen(TPoint{Caption.left, Caption.top});
  EXPECT_EQ(L->Left(), Origin.x + (Caption.right - Caption.left - L->Width()) / 2);
  EXPECT_EQ(L->Top(), Origin.y + (Caption.bottom - Caption.top) / 2 - L->Height() / 2);
  // Dragging onto a row and releasing shows that month.
  MoveTo(L, TPoint{20, 1 + 5 * L->RowHeight() + 2});
  EXPECT_EQ(L->HotRow(), 5);
  Release();
  EXPECT_FALSE(L->Visible());
  EXPECT_EQ(C->FirstDate(), Day(2027, 2, 1));
  // Releasing outside every row changes nothing.
  PressAt(C, Middle(C->MonthCaptionRect()));
  ASSERT_TRUE(L->Visible());
  MoveTo(L, TPoint{L->Width() + 30, 10});
  EXPECT_EQ(L->HotRow(), -1);
  Release();
  EXPECT_FALSE(L->Visible());
  EXPECT_EQ(C->FirstDate(), Day(2027, 2, 1));
}

TEST_F(CalendarPartsTest, MonthListScrollsFasterFartherAway) {
  TcxCustomCalendar* C = MakeCalendar(100, 150);
  C->SetFirstDate(Day(2026, 12, 1));
  TMonthListBox* L = C->MonthListBox();
  PressAt(C, Middle(C->MonthCaptionRect()));
  ASSERT_TRUE(L->Visible());
  const int RH = L->RowHeight(), H = L->ClientHeight();
  struct Case {
    int Y;
    Cardinal Interval;
    int Direction;
  } cases[] = {
      {H, 500, 1}, {H + RH - 2, 500, 1}, {H - 1 + RH, 250, 1}, {H - 1 + 2 * RH, 100, 1}, {H - 1 + 9 * RH, 50, 1},
      {-1, 500, -1}, {-RH, 250, -1}, {-3 * RH, 50, -1},
  };
  for (const Case& c : cases) {
    MoveTo(L, TPoint{10, c.Y});
    EXPECT_TRUE(L->ScrollTimer()->Enabled()) << c.Y;
    EXPECT_EQ(L->ScrollTimer()->Interval(), c.Interval) << c.Y;
    EXPECT_EQ(L->ScrollDirection(), c.Direction) << c.Y;
  }
  // Three rows below: a row every 50 ms.
  MoveTo(L, TPoint{10, H + 3 * RH});
  const int Top = L->TopIndex();
  Wait(150);
  EXPECT_EQ(L->TopIndex(), Top + 3);
  // Beside the list nothing scrolls; back inside the row under the mouse is hot.
  MoveTo(L, TPoint{L->Width() + 5, 10});
  EXPECT_FALSE(L->ScrollTimer()->Enabled());
  MoveTo(L, TPoint{10, 1 + RH + 1});
  EXPECT_FALSE(L->ScrollTimer()->Enabled());
  EXPECT_EQ(L->HotRow(), 1);
  Release();
  EXPECT_EQ(L->TopIndex(), 0);
  EXPECT_EQ(C->FirstDate(), Day(2027, 1, 1));
}

TEST_F(CalendarPartsTest, MonthListStopsAtTheEndsOfTheRange) {
  TcxCustomCalendar* C = MakeCalendar(100, 150);
  TMonthListBox* L = C->MonthListBox();
  C->SetFirstDate(Day(9999, 11, 1));
  PressAt(C, Middle(C->MonthCaptionRect()));
  ASSERT_TRUE(L->Visible());
  // August 9999 .. February 10000: the last rows stay blank and cannot be chosen.
  EXPECT_TRUE(L->IsRowInRange(4));
  EXPECT_FALSE(L->IsRowInRange(5));
  MoveTo(L, TPoint{10, 1 + 5 * L->RowHeight() + 2});
  EXPECT_EQ(L->HotRow(), -1);
  MoveTo(L, TPoint{10, L->ClientHeight() + 5 * L->RowHeight()});
  Wait(500);
  EXPECT_EQ(L->TopIndex(), -3);
  Release();
  EXPECT_EQ(C->FirstDate(), Day(9999, 11, 1));
  C->SetFirstDate(Day(100, 2, 1));
  PressAt(C, Middle(C->MonthCaptionRect()));
  ASSERT_TRUE(L->Visible());
  MoveTo(L, TPoint{10, -5 * L->RowHeight()});
  Wait(500);
  // The first row stays in year 100 at the earliest.
  Word Y, M;
  L->RowMonth(0, Y, M);
  EXPECT_GE(Y, 99);
  EXPECT_FALSE(L->IsRowInRange(0) && Y < 100);
  EXPECT_EQ(L->TopIndex(), -3);
  Release();
}

TEST_F(CalendarPartsTest, MonthsOnlyListIsChosenByAClick) {
  TcxCustomCalendar* C = MakeCalendar(100, 150);
  C->SetYearsInMonthList(false);
  C->SetFirstDate(Day(2026, 8, 1));
  TMonthListBox* L = C->MonthListBox();
  ClickPoint(C, Middle(C->MonthCaptionRect()));
  ASSERT_TRUE(L->Visible());
  EXPECT_FALSE(L->YearsMode());
  EXPECT_EQ(L->RowCount(), 12);
  EXPECT_EQ(L->TopIndex(), -7);
  EXPECT_EQ(L->RowText(0), "January");
  EXPECT_EQ(L->RowText(11), "December");
  ClickPoint(L, TPoint{20, 1 + 2 * L->RowHeight() + 2});
  EXPECT_FALSE(L->Visible());
  EXPECT_EQ(C->FirstDate(), Day(2026, 3, 1));
}

}  // namespace
