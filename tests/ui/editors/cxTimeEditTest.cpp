// The time editor in a window: stepping the item under the caret in both hour modes, bounds
// and wrapping, the date part kept, typing into the items, clearing, display texts, the
// 12-hour masks following the locale and designators the locale leaves empty.

#include <gtest/gtest.h>

#include "TextEditTestUtil.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "ui/editors/cxFormats.h"
#include "ui/editors/cxTimeEdit.h"

using namespace texttest;

namespace {

class TimeEditTest : public TextEditTest {
protected:
  TcxTimeEdit* MakeTime(bool AUse24 = true, TcxTimeEditTimeFormat AFormat = tfHourMinSec) {
    auto* E = MakeTextEdit<TcxTimeEdit>(20, 20);
    E->Properties()->SetUse24HourFormat(AUse24);
    E->Properties()->SetTimeFormat(AFormat);
    Pump();
    return E;
  }
  void Focus(TWinControl* C) {
    C->SetFocus();
    Pump();
  }
  static TDateTime At(Word H, Word M, Word S) { return EncodeTime(H, M, S, 0); }
};

TEST_F(TimeEditTest, StepsTheItemUnderTheCaret) {
  struct Case {
    bool use24;
    bool circular;
    TDateTime start;
    int caret;  // selection start
    UINT key;
    const char* text;
  };
  const Case cases[] = {
      {true, false, At(10, 20, 30), 0, VK_UP, "11:20:30"},
      {true, false, At(10, 20, 30), 3, VK_UP, "10:21:30"},
      {true, false, At(10, 20, 30), 7, VK_DOWN, "10:20:29"},
      {true, false, At(10, 20, 30), 3, VK_PRIOR, "10:30:30"},    // fast: ten minutes
      {true, false, At(10, 20, 30), 6, VK_PRIOR, "10:20:40"},    // fast: ten seconds
      {true, false, At(10, 20, 30), 0, VK_PRIOR, "11:20:30"},    // hours have no fast step
      {true, false, At(23, 59, 30), 3, VK_UP, "23:59:30"},       // would leave the day: nothing
      {true, true, At(23, 59, 30), 3, VK_UP, "00:00:30"},        // wraps
      {true, false, At(0, 0, 0), 0, VK_DOWN, "00:00:00"},
      {false, false, At(11, 59, 0), 3, VK_PRIOR, "12:09:00 PM"},
      {false, false, At(10, 0, 0), 9, VK_UP, "10:00:00 PM"},
      {false, false, At(22, 0, 0), 9, VK_UP, "10:00:00 AM"},     // the designator toggles
      {false, false, At(10, 0, 0), 9, VK_DOWN, "10:00:00 PM"},
  };
  for (const Case& c : cases) {
    TcxTimeEdit* E = MakeTime(c.use24);
    E->Properties()->SetCircular(c.circular);
    E->SetTime(c.start);
    Focus(E);
    E->SetSelection(c.caret, 1);
    Key(c.key);
    EXPECT_EQ(E->Text(), c.text) << c.caret << " " << c.key;
    delete E;
    Pump();
  }
}

TEST_F(TimeEditTest, SelectionAfterASpin) {
  TcxTimeEdit* E = MakeTime(false);
  E->SetTime(At(10, 0, 0));
  Focus(E);
  E->SetSelection(9, 1);
  Key(VK_UP);
  EXPECT_EQ(E->GetSelectionStart(), 9);
  EXPECT_EQ(E->GetSelectionLength(), 2);
  E->SetSelection(3, 1);
  Key(VK_UP);
  EXPECT_EQ(E->Text(), "10:01:00 PM");
  EXPECT_EQ(E->GetSelectionStart(), 4);
  EXPECT_EQ(E->GetSelectionLength(), 1);
}

TEST_F(TimeEditTest, TheDatePartStays) {
  TcxTimeEdit* E = MakeTime();
  MakeTextEdit(20, 60);  // takes the focus at Tab
  const TDateTime Day = EncodeDate(2026, 1, 2);
  E->SetEditValue(VarFromDateTime(Day + At(6, 30, 0)));
  Focus(E);
  E->SetSelection(0, 1);
  Key(VK_UP);
  EXPECT_EQ(E->Text(), "07:30:00");
  Key(VK_TAB);
  EXPECT_NEAR(E->GetEditValue().AsDouble(), Day + At(7, 30, 0), 1e-9);
  EXPECT_NEAR(E->Time(), At(7, 30, 0), 1e-9);
  EXPECT_NEAR(E->GetValue().AsDouble(), 7 * 3600 + 30 * 60, 1e-9);
  // Clearing sets midnight of the same day.
  E->ClearEditValue();
  EXPECT_NEAR(E->GetEditValue().AsDouble(), Day, 1e-9);
  Focus(E);
  EXPECT_EQ(E->Text(), "00:00:00");
}

TEST_F(TimeEditTest, TypingIntoTheItems) {
  TcxTimeEdit* E = MakeTime();
  E->SetTime(0);
  Focus(E);
  E->SetSelection(0, 1);
  Type("7");
  EXPECT_EQ(E->Text(), "07:00:00");
  // Out of range as "27": the item becomes "20" and the next digit goes to the minutes.
  E->SetSelection(0, 1);
  Type("29");
  EXPECT_EQ(E->Text(), "20:09:00");
  // On the second digit a digit out of range clears the first one; "0" is refused there.
  E->SetSelection(1, 1);
  Type("5");
  EXPECT_EQ(E->Text(), "05:09:00");
}

TEST_F(TimeEditTest, HourFormatReadsTwoDigits) {
  TcxTimeEdit* E = MakeTime(true, tfHour);
  E->SetTime(0);
  Focus(E);
  E->SetSelection(0, 1);
  Type("07");
  EXPECT_EQ(E->Text(), "07");
  EXPECT_NEAR(E->Time(), At(7, 0, 0), 1e-9);
  Key(VK_UP);
  EXPECT_EQ(E->Text(), "08");
}

TEST_F(TimeEditTest, DisplayTexts) {
  TcxTimeEdit* E = MakeTime();
  TcxTimeEditProperties* P = E->Properties();
  Variant Shown;
  const TDateTime Day = EncodeDate(2026, 12, 13);
  P->PrepareDisplayValue(Null(), Shown, true);
  EXPECT_EQ(VarToStr(Shown), "00:00:00");
  P->PrepareDisplayValue(Null(), Shown, false);
  EXPECT_EQ(VarToStr(Shown), "");
  P->PrepareDisplayValue(VarFromDateTime(Day + At(14, 5, 9)), Shown, false);
  EXPECT_EQ(VarToStr(Shown), "14:05:09");
  P->SetShowDate(true);
  P->PrepareDisplayValue(VarFromDateTime(Day + At(14, 5, 9)), Shown, false);
  EXPECT_EQ(VarToStr(Shown), DateTimeToStr(Day + At(14, 5, 9)));
  P->SetTimeFormat(tfHourMin);
  P->SetUse24HourFormat(false);
  P->PrepareDisplayValue(Variant("14:05"), Shown, true);
  EXPECT_EQ(VarToStr(Shown), "02:05 PM");
  EXPECT_EQ(P->EditMask(), "00:00 cc;1;0");
  EXPECT_THROW(P->PrepareDisplayValue(VarArrayOf({Variant(1), Variant(2)}), Shown, true), EConvertError);
}

// Designators the locale leaves empty read as AM and PM, in the value as in the edit value.
TEST_F(TimeEditTest, EmptyDesignators) {
  TFormatSettings Settings = FormatSettings();
  Settings.TimeAMString = "";
  Settings.TimePMString = "";
  TFormatSettingsScope Scope(Settings);
  TcxTimeEdit* E = MakeTime(false);
  E->SetTime(At(9, 15, 0));
  Focus(E);
  EXPECT_EQ(E->Text(), "09:15:00 AM");
  EXPECT_NEAR(E->GetValue().AsDouble(), 9 * 3600 + 15 * 60, 1e-9);
  EXPECT_NEAR(E->Time(), At(9, 15, 0), 1e-9);
  E->SetSelection(9, 1);
  Key(VK_UP);
  EXPECT_EQ(E->Text(), "09:15:00 PM");
  Key(VK_TAB);
  EXPECT_NEAR(E->Time(), At(21, 15, 0), 1e-9);
}

// A new locale rebuilds the 12-hour masks of the editors' settings.
TEST_F(TimeEditTest, LocaleChangeRebuildsTheMasks) {
  TcxTimeEdit* E = MakeTime(false);
  EXPECT_EQ(E->Properties()->EditMask(), "00:00:00 cc;1;0");
  TFormatSettings Settings = FormatSettings();
  Settings.TimeAMString = "a.m.";
  Settings.TimePMString = "p.m.";
  TFormatSettingsScope Scope(Settings);
  GetFormatController().NotifyFormatChanged();
  EXPECT_EQ(E->Properties()->EditMask(), "00:00:00 cccc;1;0");
  E->SetTime(At(15, 0, 0));
  Focus(E);
  EXPECT_EQ(E->Text(), "03:00:00 p.m.");
}

}  // namespace
