#pragma once
// The calendar and date editor fixture: the editor-set screen with the clock stopped on Sunday
// 13 December 2026 at 10:30, a locale of the test's choice (M/d/yyyy or dd.MM.yyyy, Sunday or
// Monday first, 12- or 24-hour times), a form in Tahoma -11, and the keys and mouse of a user.

#include <optional>

#include "DropDownTestUtil.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "ui/editors/cxFormats.h"
#include "ui/editorset/cxCalendar.h"

namespace caltest {

constexpr Byte kMondayFirst = 0;  // as the platform reports the first day of the week
constexpr Byte kSundayFirst = 6;

inline TDateTime Day(Word Y, Word M, Word D) { return EncodeDate(Y, M, D); }
inline TDateTime Hms(Word H, Word M, Word S = 0) { return EncodeTime(H, M, S, 0); }

class CalendarTest : public ddtest::DropDownTest {
protected:
  void SetUp() override {
    DropDownTest::SetUp();
    FClock.SetNow(Day(2026, 12, 13) + Hms(10, 30));
    UseLocale(UsLocale(kSundayFirst));
  }
  void TearDown() override {
    DropDownTest::TearDown();
    FLocale.reset();
    GetFormatController().RefreshFormats();
  }
  void UseLocale(const TFormatSettings& S) {
    FLocale.reset();
    FLocale.emplace(S);
    GetFormatController().RefreshFormats();
  }
  // M/d/yyyy with h:mm:ss AMPM.
  static TFormatSettings UsLocale(Byte AFirstDay) {
    TFormatSettings S = NeutralFormatSettings();
    S.FirstDayOfWeek = AFirstDay;
    return S;
  }
  // dd.MM.yyyy with HH:mm:ss.
  static TFormatSettings GermanLocale(Byte AFirstDay = kMondayFirst) {
    TFormatSettings S = NeutralFormatSettings();
    S.ShortDateFormat = "dd.MM.yyyy";
    S.DateSeparator = '.';
    S.LongTimeFormat = "HH:mm:ss";
    S.ShortTimeFormat = "HH:mm";
    S.TimeAMString = "";
    S.TimePMString = "";
    S.LongMonthNames = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                        "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    S.ShortDayNames = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
    S.FirstDayOfWeek = AFirstDay;
    return S;
  }
  TForm* EnsureForm() {
    if (!Form) {
      Form = MakeForm(0, 0, 520, 420);
      Form->SetBorderStyle(bsNone);
      Form->Font()->SetName("Tahoma");
      Form->Font()->SetHeight(-11);
      Form->Show();
    }
    return Form;
  }
  // A calendar on the form (its window made, laid out).
  TcxCustomCalendar* MakeCalendar(int AX = 10, int AY = 10) {
    auto* C = new TcxCustomCalendar(EnsureForm());
    C->SetLeft(AX);
    C->SetTop(AY);
    C->SetParent(Form);
    C->HandleNeeded();
    Pump();
    return C;
  }
  template <class T = TcxDateEdit>
  T* MakeDateEdit(int AX = 10, int AY = 10, int AWidth = 121) {
    auto* E = new T(EnsureForm());
    E->SetParent(Form);
    E->SetBounds(AX, AY, AWidth, 21);
    Watch(E);
    Pump();
    return E;
  }
  // Client point of a calendar's day cell (its middle).
  static TPoint CellPoint(TcxCustomCalendar* C, int ACol, int ARow) {
    const TcxCalendarMetrics& M = C->Metrics();
    return TPoint{C->GridRect().left + M.SideWidth + ACol * M.ColWidth + M.ColWidth / 2,
                  C->GridRect().top + M.DaysOfWeekHeight + ARow * M.RowHeight + M.RowHeight / 2};
  }
  // The cell showing a date (its column and row), for dates on the grid.
  static TPoint DatePoint(TcxCustomCalendar* C, TDateTime ADate) {
    for (int R = 0; R < 6; ++R)
      for (int Col = 0; Col < 7; ++Col)
        if (C->GetCellDate(Col, R) == ADate) return CellPoint(C, Col, R);
    return TPoint{-1, -1};
  }
  static TPoint Middle(const TRect& R) { return TPoint{(R.left + R.right) / 2, (R.top + R.bottom) / 2}; }
  void MoveTo(TControl* C, const TPoint& P) {
    const TPoint S = C->ClientToScreen(P);
    InjectMouseMove(S.x, S.y);
    Pump();
  }
  void PressAt(TControl* C, const TPoint& P) {
    MoveTo(C, P);
    InjectMouseButton(0, true);
    Pump();
  }
  void Release() {
    InjectMouseButton(0, false);
    Pump();
  }
  void ClickPoint(TControl* C, const TPoint& P) {
    PressAt(C, P);
    Release();
  }
  std::optional<TFormatSettingsScope> FLocale;
};

}  // namespace caltest
