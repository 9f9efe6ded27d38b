// The date editor with its popup calendar, driven by keys and mouse on the headless screen:
// opening on today or on the typed date, choosing by mouse, keys and buttons, close keys and
// reasons, the time of day kept, Date per value type, the date-and-time kind with its clock and
// time editor, a handler that frees the editor, and a form like the input dialog.

#include "CalendarTestUtil.h"
#include "platform/rtl/Variants.h"

using namespace caltest;

namespace {

class DateEditTest : public CalendarTest {
protected:
  // Opens by the drop-down button.
  void OpenByButton(TcxCustomDateEdit* E) {
    ClickAt(E, E->Width() - 6, E->Height() / 2);
    Pump();
  }
  void PickDay(TcxCustomDateEdit* E, TDateTime ADay) {
    TcxPopupCalendar* C = E->Calendar();
    ClickPoint(C, DatePoint(C, ADay));
  }
};

TEST_F(DateEditTest, AnEmptyEditorOpensOnTodayAndClearEmptiesIt) {
  TcxDateEdit* E = MakeDateEdit();
  EXPECT_EQ(E->Date(), NullDate);
  OpenByButton(E);
  ASSERT_TRUE(E->DroppedDown());
  TcxPopupCalendar* C = E->Calendar();
  EXPECT_TRUE(C->Visible());
  EXPECT_EQ(C->FirstDate(), Day(2026, 12, 1));
  EXPECT_EQ(C->SelectDate(), Day(2026, 12, 13));
  EXPECT_EQ(C->Kind(), ckDate);
  EXPECT_TRUE(C->Button(btnToday)->Visible());
  EXPECT_TRUE(C->Button(btnClear)->Visible());
  EXPECT_FALSE(C->Button(btnOk)->Visible());
  // The popup fits the calendar.
  EXPECT_GE(E->PopupWindow()->ClientWidth(), C->Width());
  C->Button(btnToday)->Click();
  Pump();
  EXPECT_FALSE(E->DroppedDown());
  EXPECT_EQ(E->Text(), "12/13/2026");
  EXPECT_EQ(E->Date(), Day(2026, 12, 13));
  OpenByButton(E);
  ASSERT_TRUE(E->DroppedDown());
  E->Calendar()->Button(btnClear)->Click();
  Pump();
  EXPECT_FALSE(E->DroppedDown());
  EXPECT_EQ(E->Text(), "");
  EXPECT_EQ(E->Date(), NullDate);
  EXPECT_TRUE(VarIsNull(E->GetEditValue()));
}

TEST_F(DateEditTest, TypedDateOpensTheCalendarOnItAndAPickedDayIsWritten) {
  TcxDateEdit* E = MakeDateEdit();
  E->SetFocus();
  Pump();
  Type("3/5/2027");
  Key(VK_F4);
  ASSERT_TRUE(E->DroppedDown());
  TcxPopupCalendar* C = E->Calendar();
  EXPECT_EQ(C->FirstDate(), Day(2027, 3, 1));
  EXPECT_EQ(C->SelectDate(), Day(2027, 3, 5));
  Changes = 0;
  PickDay(E, Day(2027, 3, 18));
  EXPECT_FALSE(E->DroppedDown());
  EXPECT_EQ(E->Text(), "3/18/2027");
  EXPECT_EQ(E->Date(), Day(2027, 3, 18));
  EXPECT_EQ(E->LastCloseReason(), crEnter);
  EXPECT_GE(Changes, 1);
  // Picking the day the editor shows changes nothing.
  Changes = 0;
  Key(VK_F4);
  ASSERT_TRUE(E->DroppedDown());
  PickDay(E, Day(2027, 3, 18));
  EXPECT_EQ(Changes, 0);
  EXPECT_EQ(E->Text(), "3/18/2027");
}

TEST_F(DateEditTest, KeysInTheDropDown) {
  TcxDateEdit* E = MakeDateEdit();
  E->SetDate(Day(2026, 12, 24));
  E->SetFocus();
  Pump();
  struct Case {
    UINT Key;
    bool Alt;
    TcxEditCloseUpReason Reason;
    TDateTime Date;
  } cases[] = {
      {VK_RETURN, false, crEnter, Day(2026, 12, 25)},
      {VK_ESCAPE, false, crCancel, Day(2026, 12, 25)},
      {VK_DOWN, true, crClose, Day(2026, 12, 25)},
      {VK_F4, false, crClose, Day(2026, 12, 25)},
  };
  for (const Case& c : cases) {
    Key(VK_F4);
    ASSERT_TRUE(E->DroppedDown());
    Key(VK_RIGHT);  // the 25th, or the 26th after the first round
    if (c.Alt)
      AltKey(c.Key);
    else
      Key(c.Key);
    EXPECT_FALSE(E->DroppedDown()) << c.Key;
    EXPECT_EQ(E->LastCloseReason(), c.Reason) << c.Key;
    EXPECT_EQ(E->Date(), c.Date) << c.Key;
  }
}

TEST_F(DateEditTest, EnterIsIgnoredWhileTheMonthListIsOpen) {
  TcxDateEdit* E = MakeDateEdit();
  E->SetDate(Day(2026, 12, 24));
  E->ActiveProperties()->SetYearsInMonthList(false);
  E->SetFocus();
  Pump();
  Key(VK_F4);
  ASSERT_TRUE(E->DroppedDown());
  TcxPopupCalendar* C = E->Calendar();
  ClickPoint(C, Middle(C->MonthCaptionRect()));
  ASSERT_TRUE(C->MonthListBox()->Visible());
  Key(VK_RETURN);
  EXPECT_TRUE(E->DroppedDown());
  // Esc closes only a months-only list.
  Key(VK_ESCAPE);
  EXPECT_FALSE(C->MonthListBox()->Visible());
  EXPECT_TRUE(E->DroppedDown());
  Key(VK_ESCAPE);
  EXPECT_FALSE(E->DroppedDown());
  EXPECT_EQ(E->Date(), Day(2026, 12, 24));
}

TEST_F(DateEditTest, PostPopupValueOnTabAppliesAndLeaves) {
  TcxDateEdit* E = MakeDateEdit();
  TcxDateEdit* Next = MakeDateEdit(10, 60);
  E->ActiveProperties()->SetPostPopupValueOnTab(true);
  E->SetDate(Day(2026, 12, 24));
  E->SetFocus();
  Pump();
  Key(VK_F4);
  ASSERT_TRUE(E->DroppedDown());
  Key(VK_DOWN);
  Key(VK_TAB);
  EXPECT_FALSE(E->DroppedDown());
  EXPECT_EQ(E->Date(), Day(2026, 12, 31));
  EXPECT_TRUE(Next->Focused());
}

TEST_F(DateEditTest, SaveTimeKeepsThePreviousTimeWhenPicking) {
  TcxDateEdit* E = MakeDateEdit();
  E->SetDate(Day(2026, 12, 24) + Hms(10, 30));
  EXPECT_NEAR(E->Date(), Day(2026, 12, 24) + Hms(10, 30), 1e-9);
  EXPECT_NEAR(E->SavedTime(), Hms(10, 30), 1e-9);
  OpenByButton(E);
  PickDay(E, Day(2026, 12, 28));
  EXPECT_NEAR(E->Date(), Day(2026, 12, 28) + Hms(10, 30), 1e-6);
  E->ActiveProperties()->SetSaveTime(false);
  OpenByButton(E);
  PickDay(E, Day(2026, 12, 29));
  EXPECT_NEAR(E->Date(), Day(2026, 12, 29), 1e-9);
}

TEST_F(DateEditTest, DatePerValueType) {
  TcxDateEdit* E = MakeDateEdit();
  TcxDateEdit* Other = MakeDateEdit(10, 60);
  Other->SetFocus();
  Pump();
  struct Case {
    Variant Value;
    TDateTime Expected;
  } cases[] = {
      {Null(), NullDate},
      {VarFromDateTime(Day(2026, 12, 24)), Day(2026, 12, 24)},
      {Variant(46380.5), 46380.5},
      {Variant(String("12/24/2026")), Day(2026, 12, 24)},
      {Variant(String("Christmas")), NullDate},
  };
  for (const Case& c : cases) {
    E->SetEditValue(c.Value);
    EXPECT_NEAR(E->Date(), c.Expected, 1e-9) << VarToStr(c.Value);
  }
  E->SetDate(NullDate);
  EXPECT_TRUE(VarIsNull(E->GetEditValue()));
  E->SetDate(Day(2026, 12, 24) + Hms(18, 0));
  EXPECT_NEAR(E->GetEditValue().AsDouble(), Day(2026, 12, 24) + Hms(18, 0), 1e-9);
  // The editing text of the date kind drops the time; the display text shows it.
  EXPECT_EQ(E->Text(), "12/24/2026");
  EXPECT_EQ(E->ActiveProperties()->FormatDateValue(E->GetEditValue(), false), "12/24/2026 6:00:00 PM");
}

TEST_F(DateEditTest, NewBoundsBringTheDateIntoTheRange) {
  TcxDateEdit* E = MakeDateEdit();
  struct Case {
    TDateTime Min, Max, Date, Expected;
  } cases[] = {
      {Day(2027, 1, 1), 0, Day(2026, 12, 24), Day(2027, 1, 1)},                  // the minimum alone
      {0, Day(2026, 12, 1), Day(2026, 12, 24), Day(2026, 12, 1)},                // the maximum alone
      {Day(2026, 1, 1), Day(2026, 12, 1), Day(2025, 5, 5), Day(2026, 1, 1)},     // below both
      {Day(2026, 1, 1), Day(2026, 12, 1), Day(2026, 12, 24), Day(2026, 12, 1)},  // above both
      {Day(2026, 1, 1), Day(2026, 12, 31), Day(2026, 12, 24), Day(2026, 12, 24)},
      // Equal bounds are no range at all.
      {Day(2026, 1, 1), Day(2026, 1, 1), Day(2026, 12, 24), Day(2026, 12, 24)},
      {Day(2027, 1, 1), 0, NullDate, NullDate},  // an empty editor stays empty
  };
  for (const Case& c : cases) {
    E->ActiveProperties()->SetMinDate(0);
    E->ActiveProperties()->SetMaxDate(0);
    E->SetDate(c.Date);
    E->ActiveProperties()->BeginUpdate();
    E->ActiveProperties()->SetMinDate(c.Min);
    E->ActiveProperties()->SetMaxDate(c.Max);
    E->ActiveProperties()->EndUpdate();
    EXPECT_NEAR(E->Date(), c.Expected, 1e-9) << DateToStr(c.Min) << ".." << DateToStr(c.Max) << " " << c.Date;
  }
}

TEST_F(DateEditTest, TheEditingTextGoesInAsAValue) {
  UseLocale(GermanLocale());
  TcxDateEdit* E = MakeDateEdit();
  struct Counter {
    int Calls = 0;
    void Changed(TObject*) { ++Calls; }
  } Changes;
  E->Properties()->OnEditValueChanged = TNotifyEvent(&Changes, &Counter::Changed);
  // Taken as the text editor takes a text: read by the settings, past the mask.
  E->ApplyEditingText("24.12.2026");
  EXPECT_NEAR(E->Date(), Day(2026, 12, 24), 1e-9);
  EXPECT_EQ(E->Text(), "24.12.2026");
  EXPECT_EQ(Changes.Calls, 1);
  // With a mask the text editor takes any text; one that reads as no date is no date (the
  // editor's validation speaks of it later).
  E->ApplyEditingText("Weihnachten");
  EXPECT_EQ(E->Date(), NullDate);
  EXPECT_EQ(E->Text(), "Weihnachten");
  // The plain kind takes only what the locale reads as a date.
  E->ActiveProperties()->SetInputKind(ikStandard);
  E->ApplyEditingText("1.2.2027");
  EXPECT_NEAR(E->Date(), Day(2027, 2, 1), 1e-9);
  E->ApplyEditingText("31.2.2027");
  EXPECT_NEAR(E->Date(), Day(2027, 2, 1), 1e-9);
}

TEST_F(DateEditTest, ADragLeavingTheCalendarTakesBackTheEditorsDate) {
  TcxDateEdit* E = MakeDateEdit();
  E->SetDate(Day(2026, 12, 24));
  OpenByButton(E);
  TcxPopupCalendar* C = E->Calendar();
  PressAt(C, DatePoint(C, Day(2026, 12, 2)));
  MoveTo(C, DatePoint(C, Day(2026, 12, 9)));
  EXPECT_EQ(C->SelectDate(), Day(2026, 12, 9));
  MoveTo(C, TPoint{C->Width() + 40, 20});
  EXPECT_EQ(C->SelectDate(), Day(2026, 12, 24));
  Release();
}

TEST_F(DateEditTest, DateAndTimeKind) {
  UseLocale(GermanLocale());
  TcxDateEdit* E = MakeDateEdit(10, 10, 160);
  E->ActiveProperties()->SetKind(ckDateTime);
  E->SetDate(Day(2026, 12, 24) + Hms(18, 45));
  EXPECT_EQ(E->Text(), "24.12.2026 18:45:00");
  OpenByButton(E);
  ASSERT_TRUE(E->DroppedDown());
  TcxPopupCalendar* C = E->Calendar();
  EXPECT_EQ(C->Kind(), ckDateTime);
  EXPECT_TRUE(C->Use24HourFormat());
  EXPECT_EQ(C->TimeFormat(), tfHourMinSec);
  EXPECT_TRUE(C->Button(btnNow)->Visible());
  EXPECT_TRUE(C->Button(btnOk)->Visible());
  EXPECT_FALSE(C->Button(btnToday)->Visible());
  EXPECT_NEAR(C->TimeEdit()->Time(), Hms(18, 45), 1e-6);
  EXPECT_NEAR(C->Clock()->Time(), Hms(18, 45), 1e-6);
  // The clock follows the time editor.
  C->TimeEdit()->SetTime(Hms(7, 5));
  Pump();
  EXPECT_NEAR(C->Clock()->Time(), Hms(7, 5), 1e-6);
  ClickPoint(C, DatePoint(C, Day(2026, 12, 3)));
  EXPECT_TRUE(E->DroppedDown());
  C->Button(btnOk)->Click();
  Pump();
  EXPECT_FALSE(E->DroppedDown());
  EXPECT_NEAR(E->Date(), Day(2026, 12, 3) + Hms(7, 5), 1e-6);
  // Esc on the focused "OK" button cancels.
  OpenByButton(E);
  ASSERT_TRUE(E->DroppedDown());
  C->Button(btnOk)->SetFocus();
  Pump();
  Key(VK_ESCAPE);
  EXPECT_FALSE(E->DroppedDown());
  EXPECT_EQ(E->LastCloseReason(), crCancel);
  // "Now" takes the present moment.
  OpenByButton(E);
  C->Button(btnNow)->Click();
  Pump();
  EXPECT_NEAR(E->Date(), Day(2026, 12, 13) + Hms(10, 30), 1e-6);
  EXPECT_EQ(E->Text(), "13.12.2026 10:30:00");
}

TEST_F(DateEditTest, TypingIntoTheTimeOfTheDateAndTimeMask) {
  UseLocale(GermanLocale());
  TcxDateEdit* E = MakeDateEdit(10, 10, 160);
  E->ActiveProperties()->SetKind(ckDateTime);
  E->SetFocus();
  Pump();
  // The empty editing text shows a zero time; the hours take the time editor's typing rules.
  EXPECT_EQ(E->Text().substr(E->Text().size() - 8), "00:00:00");
  E->SetSelection(0, 1);
  Type("24122026");
  E->SetSelection(11, 1);
  Type("2");
  EXPECT_EQ(E->Text(), "24.12.2026 20:00:00");
  Key(VK_RETURN);
  EXPECT_NEAR(E->Date(), Day(2026, 12, 24) + Hms(20, 0), 1e-6);
  // Alt+Down on the popup's time editor closes the popup as a toggle.
  Key(VK_F4);
  ASSERT_TRUE(E->DroppedDown());
  E->Calendar()->TimeEdit()->SetFocus();
  Pump();
  AltKey(VK_DOWN);
  EXPECT_FALSE(E->DroppedDown());
  EXPECT_EQ(E->LastCloseReason(), crClose);
}

// Digits typed into the time of the date-and-time mask follow the time editor's rules: a pair
// that makes no time of day is mended, never refused, and the caret goes on to the next digit.
TEST_F(DateEditTest, TypedTimeDigitsTable) {
  UseLocale(GermanLocale());
  TcxDateEdit* E = MakeDateEdit(10, 10, 160);
  E->ActiveProperties()->SetKind(ckDateTime);
  E->SetFocus();
  Pump();
  struct Case {
    const char* Typed;
    const char* Time;
  } cases[] = {
      {"2", "20:00:00"},       {"23", "23:00:00"},      {"19", "19:00:00"},
      {"29", "09:00:00"},      // 29 o'clock is none: the first digit gives way
      {"7", "07:00:00"},       // above 2: the digit goes second
      {"75", "07:50:00"},      {"0", "00:00:00"},       {"235959", "23:59:59"},
      {"2460", "04:06:00"},    {"0915", "09:15:00"},    {"1230307", "12:30:30"},
  };
  for (const Case& c : cases) {
    E->SetEditValue(Null());
    E->SetSelection(0, 1);
    Type("24122026");
    E->SetSelection(11, 1);
    Type(c.Typed);
    EXPECT_EQ(E->Text(), String("24.12.2026 ") + c.Time) << c.Typed;
  }
}

TEST_F(DateEditTest, TheCalendarsTimeFormatFollowsTheLocale) {
  struct Case {
    const char* TimeFormat;
    TcxTimeEditTimeFormat Expected;
    bool Use24;
  } cases[] = {{"HH:mm:ss", tfHourMinSec, true}, {"HH:mm", tfHourMin, true}, {"h:mm:ss AMPM", tfHourMinSec, false},
               {"h:mm AMPM", tfHourMin, false}};
  for (const Case& c : cases) {
    TFormatSettings S = GermanLocale();
    S.LongTimeFormat = c.TimeFormat;
    if (!c.Use24) {
      S.TimeAMString = "AM";
      S.TimePMString = "PM";
    }
    UseLocale(S);
    TcxDateEdit* E = MakeDateEdit(10, 10, 160);
    E->ActiveProperties()->SetKind(ckDateTime);
    OpenByButton(E);
    ASSERT_TRUE(E->DroppedDown()) << c.TimeFormat;
    EXPECT_EQ(E->Calendar()->TimeFormat(), c.Expected) << c.TimeFormat;
    EXPECT_EQ(E->Calendar()->Use24HourFormat(), c.Use24) << c.TimeFormat;
    Key(VK_ESCAPE);
    delete E;
    Form = nullptr;
    FForms.clear();
    Pump();
  }
}

struct FreeingHandler {
  TcxDateEdit* Edit = nullptr;
  int Calls = 0;
  void Change(TObject*) {
    ++Calls;
    delete Edit;
    Edit = nullptr;
  }
};

TEST_F(DateEditTest, AChangeHandlerMayFreeTheEditor) {
  for (TCalendarButton B : {btnToday, btnClear}) {
    FreeingHandler H;
    TcxDateEdit* E = MakeDateEdit();
    if (B == btnClear) E->SetDate(Day(2026, 12, 1));
    H.Edit = E;
    E->Properties()->OnChange = TNotifyEvent(&H, &FreeingHandler::Change);
    OpenByButton(E);
    ASSERT_TRUE(E->DroppedDown());
    E->Calendar()->Button(B)->Click();
    Pump();
    EXPECT_EQ(H.Calls, 1);
    EXPECT_EQ(H.Edit, nullptr);
  }
  // Tab with PostPopupValueOnTab: the choice frees the editor, the Tab ends quietly.
  FreeingHandler H;
  TcxDateEdit* E = MakeDateEdit();
  H.Edit = E;
  E->ActiveProperties()->SetPostPopupValueOnTab(true);
  E->Properties()->OnChange = TNotifyEvent(&H, &FreeingHandler::Change);
  E->SetFocus();
  Pump();
  Key(VK_F4);
  ASSERT_TRUE(E->DroppedDown());
  Key(VK_RIGHT);
  Key(VK_TAB);
  EXPECT_EQ(H.Calls, 1);
  EXPECT_EQ(H.Edit, nullptr);
}

// A form like the input dialog: Tahoma -11, a label, a date editor of width 121 with default
// settings whose change enables OK only for a non-empty text (a required query).
class InputDialogLikeForm {
public:
  explicit InputDialogLikeForm(TForm* AForm) {
    Label = new TLabel(AForm);
    Label->SetParent(AForm);
    Label->SetBounds(4, 4, 200, 13);
    Label->SetCaption("Date:");
    Value = new TcxDateEdit(AForm);
    Value->SetParent(AForm);
    Value->SetBounds(4, 20, 121, 21);
    Value->Properties()->OnChange = TNotifyEvent(this, &InputDialogLikeForm::deValueChange);
    OK = new TButton(AForm);
    OK->SetParent(AForm);
    OK->SetBounds(128, 56, 75, 25);
    OK->SetCaption("OK");
  }
  void deValueChange(TObject*) { OK->SetEnabled(!Value->Text().empty()); }
  TLabel* Label;
  TcxDateEdit* Value;
  TButton* OK;
};

TEST_F(DateEditTest, InputDialogLikeFormEndToEnd) {
  TForm* F = EnsureForm();
  InputDialogLikeForm D(F);
  TcxDateEdit* E = D.Value;
  Pump();
  D.deValueChange(nullptr);  // as the dialog's activation does
  EXPECT_FALSE(D.OK->Enabled());
  // Type a date.
  E->SetFocus();
  Pump();
  Type("12/24/2026");
  EXPECT_TRUE(D.OK->Enabled());
  EXPECT_EQ(E->Text(), "12/24/2026");
  // Open by the button, step a month, pick a day, take it with Enter.
  OpenByButton(E);
  ASSERT_TRUE(E->DroppedDown());
  TcxPopupCalendar* C = E->Calendar();
  EXPECT_EQ(C->SelectDate(), Day(2026, 12, 24));
  ClickPoint(C, Middle(C->ArrowRect(1)));
  EXPECT_EQ(C->FirstDate(), Day(2027, 1, 1));
  EXPECT_TRUE(E->DroppedDown());
  PickDay(E, Day(2027, 1, 15));
  EXPECT_FALSE(E->DroppedDown());
  EXPECT_EQ(E->Text(), "1/15/2027");
  Key(VK_RETURN);
  EXPECT_EQ(E->Date(), Day(2027, 1, 15));
  // Reopen and cancel with Esc: nothing changes.
  Key(VK_F4);
  ASSERT_TRUE(E->DroppedDown());
  Key(VK_DOWN);
  Key(VK_ESCAPE);
  EXPECT_FALSE(E->DroppedDown());
  EXPECT_EQ(E->Text(), "1/15/2027");
  // "Clear" empties the editor and OK goes off.
  OpenByButton(E);
  ASSERT_TRUE(E->DroppedDown());
  ClickAt(E->Calendar()->Button(btnClear), 5, 5);
  EXPECT_FALSE(E->DroppedDown());
  EXPECT_EQ(E->Text(), "");
  EXPECT_FALSE(D.OK->Enabled());
  // The dialog reads the text back.
  Type("7/4/2027");
  EXPECT_EQ(E->Text(), "7/4/2027");
  EXPECT_TRUE(D.OK->Enabled());
}

TEST_F(DateEditTest, RegisteredAndPublished) {
  MakeDateEdit();
  TcxRegisteredClasses* Registry = GetEditPropertiesRegistry();
  const int I = Registry->GetIndexByClass(TcxDateEditProperties::StaticClass());
  ASSERT_GE(I, 0);
  EXPECT_EQ(Registry->CaptionOf(I), "DateEdit|Represents an edit control with a dropdown calendar");
  EXPECT_EQ(Registry->FindByClassName("TcxDateEditProperties"), TcxDateEditProperties::StaticClass());
  for (const char* Name : {"Properties", "Date", "EditValue", "Style", "AutoSize"})
    EXPECT_NE(GetPropInfo(TcxDateEdit::StaticClass(), Name), nullptr) << Name;
  for (const char* Name : {"Kind", "DateButtons", "InputKind", "DateOnError", "SaveTime", "ShowTime", "MinDate", "MaxDate",
                           "ArrowsForYear", "YearsInMonthList", "OnChange", "OnValidate", "PostPopupValueOnTab"})
    EXPECT_NE(GetPropInfo(TcxDateEditProperties::StaticClass(), Name), nullptr) << Name;
}

}  // namespace
