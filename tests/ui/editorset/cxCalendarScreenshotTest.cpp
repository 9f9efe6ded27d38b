// Reference images of the calendar: both kinds in the flat, standard, ultra-flat, Office 11 and
// themed looks (today framed, a selected day, grey days of the neighbouring months, a hot
// caption), the month list in both modes with a hot row, clocks, and the date editor closed and
// open.

#include "CalendarTestUtil.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/DC.h"
#include "platform/win/ScreenReference.h"

using namespace caltest;

namespace {

class CalendarScreenshotTest : public CalendarTest {
protected:
  // Copies a captured control into the sheet at (X, Y).
  static void Paste(TBitmap& ASheet, TBitmap& AImage, int X, int Y) {
    BitBlt(ASheet.Canvas()->Handle(), X, Y, AImage.Width(), AImage.Height(), AImage.Canvas()->Handle(), 0, 0, SRCCOPY);
  }
  static void UseLook(TcxCustomCalendar* C, TcxLookAndFeelKind AKind, bool ANative) {
    for (TCalendarButton B : {btnClear, btnNow, btnToday, btnOk}) {
      C->Button(B)->LookAndFeel()->SetKind(AKind);
      C->Button(B)->LookAndFeel()->SetNativeStyle(ANative);
    }
    C->SetFlat(AKind != lfStandard);
  }
};

TEST_F(CalendarScreenshotTest, CalendarLooks) {
  // Columns: flat, standard, ultra-flat, Office 11, themed. Rows: the date kind, then the date and
  // time kind. The month caption is hot in the date kind.
  const TcxLookAndFeelKind Kinds[] = {lfFlat, lfStandard, lfUltraFlat, lfOffice11, lfStandard};
  const int Gap = 6, CellW = 330, CellH = 250;
  TBitmap Sheet(5 * (CellW + Gap) + Gap, 2 * (CellH + Gap) + Gap);
  Sheet.Canvas()->Brush()->SetColor(clWhite);
  Sheet.Canvas()->FillRect(TRect{0, 0, Sheet.Width(), Sheet.Height()});
  for (int Row = 0; Row < 2; ++Row)
    for (int Column = 0; Column < 5; ++Column) {
      const bool Themed = Column == 4;
      SetVisualStyles(Themed);
      TcxCustomCalendar* C = MakeCalendar(10, 10);
      UseLook(C, Kinds[Column], Themed);
      if (Row == 1) {
        C->SetKind(ckDateTime);
        C->SetDateButtons(TDateButtons{btnClear, btnNow});
        C->TimeEdit()->SetTime(Hms(9, 41, 15));
      }
      C->SelectAndShowDate(Day(2026, 12, 24));
      Pump();
      if (Row == 0)
        MoveTo(C, Middle(C->MonthCaptionRect()));
      else
        InjectMouseMove(790, 590);
      Pump();
      ASSERT_LE(C->Width(), CellW);
      ASSERT_LE(C->Height(), CellH);
      std::unique_ptr<TBitmap> Image = Capture(C);
      Paste(Sheet, *Image, Gap + Column * (CellW + Gap), Gap + Row * (CellH + Gap));
      delete C;
      Pump();
    }
  SetVisualStyles(false);
  ExpectBitmapMatchesReference(Sheet.Handle(), "tests/ui/editorset", "ui_editorset", "cxCalendarLooks");
}

TEST_F(CalendarScreenshotTest, MonthListsAndClocks) {
  const int Gap = 6;
  TBitmap Sheet(520, 230);
  Sheet.Canvas()->Brush()->SetColor(clWhite);
  Sheet.Canvas()->FillRect(TRect{0, 0, Sheet.Width(), Sheet.Height()});
  int X = Gap;
  for (bool Years : {true, false}) {
    TcxCustomCalendar* C = MakeCalendar(100, 150);
    C->SetYearsInMonthList(Years);
    C->SetFirstDate(Day(2026, 12, 1));
    if (Years) {
      PressAt(C, Middle(C->MonthCaptionRect()));
    } else {
      ClickPoint(C, Middle(C->MonthCaptionRect()));
    }
    TMonthListBox* L = C->MonthListBox();
    ASSERT_TRUE(L->Visible());
    MoveTo(L, TPoint{20, 1 + 2 * L->RowHeight() + 3});
    ASSERT_EQ(L->HotRow(), 2);
    std::unique_ptr<TBitmap> Image = Capture(L);
    Paste(Sheet, *Image, X, Gap);
    X += Image->Width() + Gap;
    if (Years) Release();
    L->CloseUp();
    delete C;
    Pump();
  }
  const struct {
    int W, H;
    TDateTime Time;
  } Clocks[] = {{60, 60, 0.5}, {80, 80, Hms(9, 30, 45)}, {100, 60, Hms(3, 0, 20)}};
  for (const auto& c : Clocks) {
    auto* Clock = new TcxClock(EnsureForm());
    Clock->SetParent(Form);
    Clock->SetBounds(10, 10, c.W, c.H);
    Clock->SetColor(clWindow);
    Clock->SetTime(c.Time);
    Pump();
    std::unique_ptr<TBitmap> Image = Capture(Clock);
    Paste(Sheet, *Image, X, Gap);
    X += Image->Width() + Gap;
    delete Clock;
    Pump();
  }
  ExpectBitmapMatchesReference(Sheet.Handle(), "tests/ui/editorset", "ui_editorset", "cxCalendarParts");
}

TEST_F(CalendarScreenshotTest, DateEditClosedAndOpen) {
  Form = MakeForm(0, 0, 400, 300);
  Form->SetBorderStyle(bsNone);
  Form->SetColor(clBtnFace);
  Form->Font()->SetName("Tahoma");
  Form->Font()->SetHeight(-11);
  Form->Show();
  TcxDateEdit* Closed = MakeDateEdit(10, 10, 121);
  Closed->SetDate(Day(2026, 12, 24));
  TcxDateEdit* Open = MakeDateEdit(160, 10, 121);
  Open->SetDate(Day(2027, 1, 5));
  ClickAt(Open, Open->Width() - 6, Open->Height() / 2);
  ASSERT_TRUE(Open->DroppedDown());
  InjectMouseMove(395, 295);
  Pump();
  ExpectBitmapMatchesReference(Capture(Form)->Handle(), "tests/ui/editorset", "ui_editorset", "cxDateEdits");
}

}  // namespace
