// The date editor's settings: masks per kind and input kind with and without assigned flags,
// the button defaults, empty texts, text to value per DateOnError, the shown time, display
// texts and their errors, validation with and without a handler, the range rules and the time
// of day kept by SaveTime.

#include "CalendarTestUtil.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"

using namespace caltest;

namespace {

using DateEditPropertiesTest = CalendarTest;

TEST_F(DateEditPropertiesTest, MasksAndButtonsFollowTheKindUntilAssigned) {
  const TcxFormatController& F = GetFormatController();
  TcxDateEditProperties P(nullptr);
  EXPECT_EQ(P.InputKind(), ikRegExpr);
  EXPECT_EQ(P.MaskKind(), emkRegExprEx);
  EXPECT_EQ(P.EditMask(), F.RegExprDateEditMask());
  EXPECT_EQ(P.DateButtons(), (TDateButtons{btnClear, btnToday}));
  EXPECT_TRUE(P.CaseInsensitive());
  EXPECT_FALSE(P.ImmediateDropDown());
  EXPECT_FALSE(P.PopupSizeable());
  P.SetKind(ckDateTime);
  EXPECT_EQ(P.InputKind(), ikMask);
  EXPECT_EQ(P.MaskKind(), emkStandard);
  EXPECT_EQ(P.EditMask(), F.StandardDateTimeEditMask());
  EXPECT_EQ(P.DateButtons(), (TDateButtons{btnClear, btnNow}));
  EXPECT_FALSE(P.IsInputKindStored());
  EXPECT_FALSE(P.IsDateButtonsStored());
  // Assigned values stay whatever the kind.
  P.SetInputKind(ikRegExpr);
  P.SetDateButtons(TDateButtons{btnToday});
  EXPECT_EQ(P.EditMask(), F.RegExprDateTimeEditMask());
  P.SetKind(ckDate);
  EXPECT_EQ(P.InputKind(), ikRegExpr);
  EXPECT_EQ(P.EditMask(), F.RegExprDateEditMask());
  EXPECT_EQ(P.DateButtons(), TDateButtons{btnToday});
  EXPECT_TRUE(P.IsInputKindStored());
  EXPECT_TRUE(P.IsDateButtonsStored());
  P.SetInputKind(ikMask);
  EXPECT_EQ(P.MaskKind(), emkStandard);
  EXPECT_EQ(P.EditMask(), F.StandardDateEditMask());
  P.SetInputKind(ikStandard);
  EXPECT_FALSE(P.MaskInEffect());
  // Clearing the flags brings the defaults of the kind back.
  P.AssignedValues()->RestoreDefaults();
  EXPECT_EQ(P.InputKind(), ikRegExpr);
  EXPECT_EQ(P.DateButtons(), (TDateButtons{btnClear, btnToday}));
  // A copy takes the flags only where the source has them.
  TcxDateEditProperties Q(nullptr);
  Q.SetKind(ckDateTime);
  Q.SetInputKind(ikStandard);
  P.Assign(&Q);
  EXPECT_EQ(P.Kind(), ckDateTime);
  EXPECT_EQ(P.InputKind(), ikStandard);
  EXPECT_FALSE(P.IsDateButtonsStored());
  EXPECT_EQ(P.DateButtons(), (TDateButtons{btnClear, btnNow}));
}

TEST_F(DateEditPropertiesTest, MasksFollowTheLocale) {
  for (bool German : {false, true}) {
    UseLocale(German ? GermanLocale() : UsLocale(kSundayFirst));
    TcxDateEditProperties P(nullptr);
    P.SetInputKind(ikMask);
    EXPECT_EQ(P.EditMask(), GetFormatController().StandardDateEditMask());
    EXPECT_EQ(P.FormatDateValue(VarFromDateTime(Day(2026, 12, 24)), true), German ? "24.12.2026" : "12/24/2026");
    EXPECT_EQ(P.FormatDateValue(VarFromDateTime(Day(2026, 12, 24)), false), German ? "24.12.2026" : "12/24/2026");
  }
}

TEST_F(DateEditPropertiesTest, EmptyTextsShowAZeroTimeForEditingWithAPictureMask) {
  UseLocale(GermanLocale());
  TcxDateEditProperties P(nullptr);
  EXPECT_EQ(P.GetEmptyText(false), "");
  EXPECT_EQ(P.GetEmptyText(true), "");
  P.SetKind(ckDateTime);
  const String Display = P.GetEmptyText(false), Editing = P.GetEmptyText(true);
  EXPECT_EQ(Utf8Length(Display), Utf8Length(Editing));
  EXPECT_EQ(Display.find_first_of("0123456789"), String::npos) << Display;
  EXPECT_EQ(Editing.substr(Editing.size() - 8), "00:00:00") << Editing;
  EXPECT_EQ(Editing.substr(0, Editing.size() - 8), Display.substr(0, Display.size() - 8));
  // Both empty texts read as no value.
  EXPECT_TRUE(VarIsNull(P.TextToDateValue(Display)));
  EXPECT_TRUE(VarIsNull(P.TextToDateValue(Editing)));
}

TEST_F(DateEditPropertiesTest, TextToValuePerDateOnError) {
  struct Case {
    TcxCalendarKind Kind;
    TDateOnError OnError;
    const char* Text;
    TDateTime Expected;  // NullDate: Null
  } cases[] = {
      {ckDate, deNoChange, "12/24/2026", Day(2026, 12, 24)},
      {ckDate, deNull, "12/24/2026 6:00:00 PM", Day(2026, 12, 24) + Hms(18, 0)},
      {ckDate, deNoChange, "", NullDate},
      {ckDate, deNoChange, "Christmas", NullDate},
      {ckDate, deNull, "Christmas", NullDate},
      {ckDate, deToday, "Christmas", Day(2026, 12, 13)},
      {ckDateTime, deToday, "Christmas", Day(2026, 12, 13) + Hms(10, 30)},
      {ckDate, deNoChange, "2/30/2026", NullDate},
  };
  for (const Case& c : cases) {
    TcxDateEditProperties P(nullptr);
    P.SetKind(c.Kind);
    P.SetDateOnError(c.OnError);
    const Variant V = P.TextToDateValue(c.Text);
    if (c.Expected == NullDate) {
      EXPECT_TRUE(VarIsNull(V)) << c.Text;
    } else {
      ASSERT_FALSE(VarIsNull(V)) << c.Text;
      EXPECT_EQ(V.VarType(), varDate);
      EXPECT_NEAR(V.AsDouble(), c.Expected, 1e-9) << c.Text;
    }
  }
}

TEST_F(DateEditPropertiesTest, TimeShownForEditingAndDisplay) {
  struct Case {
    TcxCalendarKind Kind;
    TcxInputKind Input;
    bool ShowTime;
    bool WithTime;
    bool Editing, Display;
  } cases[] = {
      {ckDateTime, ikMask, true, true, true, true},       {ckDateTime, ikMask, true, false, true, true},
      {ckDateTime, ikRegExpr, true, false, false, true},  {ckDateTime, ikRegExpr, false, true, true, true},
      {ckDate, ikStandard, true, true, true, true},       {ckDate, ikStandard, true, false, false, true},
      {ckDate, ikRegExpr, true, true, false, true},       {ckDate, ikStandard, false, true, false, false},
  };
  for (const Case& c : cases) {
    TcxDateEditProperties P(nullptr);
    P.SetKind(c.Kind);
    P.SetInputKind(c.Input);
    P.SetShowTime(c.ShowTime);
    const TDateTime V = Day(2026, 12, 24) + (c.WithTime ? Hms(10, 30) : 0);
    EXPECT_EQ(P.IsTimeShown(true, V), c.Editing) << c.Kind << c.Input << c.ShowTime << c.WithTime;
    EXPECT_EQ(P.IsTimeShown(false, V), c.Display) << c.Kind << c.Input << c.ShowTime << c.WithTime;
  }
}

TEST_F(DateEditPropertiesTest, DisplayTextsAndTheirErrors) {
  TcxDateEditProperties P(nullptr);
  const Variant Christmas = VarFromDateTime(Day(2026, 12, 24) + Hms(18, 0));
  EXPECT_EQ(P.FormatDateValue(Null(), false), "");
  EXPECT_EQ(P.FormatDateValue(Variant(String()), true), "");
  EXPECT_EQ(P.FormatDateValue(VarFromDateTime(NullDate), false), "");
  EXPECT_EQ(P.FormatDateValue(Christmas, false), "12/24/2026 6:00:00 PM");
  EXPECT_EQ(P.FormatDateValue(Christmas, true), "12/24/2026");
  EXPECT_EQ(P.FormatDateValue(Variant(Day(2026, 12, 24)), false), "12/24/2026");
  EXPECT_EQ(P.FormatDateValue(Variant(String("12/24/2026")), false), "12/24/2026");
  P.SetShowTime(false);
  EXPECT_EQ(P.FormatDateValue(Christmas, false), "12/24/2026");
  try {
    P.FormatDateValue(Variant(String("Christmas")), false);
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& E) {
    EXPECT_STREQ(E.what(), "Could not convert to date");
  }
  EXPECT_TRUE(P.AcceptsEditValue(Variant(String("12/24/2026"))));
  EXPECT_FALSE(P.AcceptsEditValue(Variant(String("Christmas"))));
  EXPECT_TRUE(P.AcceptsEditValue(Null()));
  EXPECT_TRUE(P.AcceptsEditValue(Variant(3.5)));
  // The date and time kind shows its time for editing in the picture mask's form.
  P.SetKind(ckDateTime);
  EXPECT_EQ(P.FormatDateValue(Christmas, true), "12/24/2026 06:00:00 PM");
}

struct ValidateHandler {
  int Calls = 0;
  String Seen;
  bool Refuse = false;
  void Validate(TObject*, Variant& DisplayValue, String& ErrorText, bool& Error) {
    ++Calls;
    Seen = VarToStr(DisplayValue);
    if (Refuse) {
      Error = true;
      ErrorText = "No weekends";
    }
  }
};

TEST_F(DateEditPropertiesTest, ValidationPerDateOnErrorAndWithAHandler) {
  TcxDateEdit* E = MakeDateEdit();
  TcxCustomDateEditProperties* P = E->ActiveProperties();
  struct Case {
    TDateOnError OnError;
    const char* Text;
    bool Error;
    TDateTime Value;  // NullDate: the empty text
  } cases[] = {
      {deNoChange, "12/24/2026", false, Day(2026, 12, 24)},
      {deNoChange, "Christmas", true, 0},
      {deNull, "Christmas", false, NullDate},
      {deToday, "Christmas", false, Day(2026, 12, 13)},
      {deNoChange, "", false, NullDate},
      {deNoChange, "today", false, Day(2026, 12, 13)},
  };
  for (const Case& c : cases) {
    P->SetDateOnError(c.OnError);
    Variant Display{String(c.Text)};
    String ErrorText;
    bool Error = false;
    P->ValidateDisplayValue(Display, ErrorText, Error, E);
    EXPECT_EQ(Error, c.Error) << c.Text;
    if (c.Error) {
      EXPECT_EQ(ErrorText, "Invalid Date");
    } else if (c.Value == NullDate) {
      EXPECT_EQ(VarToStr(Display), "") << c.Text;
    } else {
      EXPECT_EQ(Display.VarType(), varDate) << c.Text;
      EXPECT_NEAR(Display.AsDouble(), c.Value, 1e-9) << c.Text;
    }
  }
  // A handler sees the date rewritten in the editing form, and may refuse it.
  ValidateHandler H;
  P->SetDateOnError(deNoChange);
  P->OnValidate = TcxEditValidateEvent(&H, &ValidateHandler::Validate);
  Variant Display{String("12/24/26")};
  String ErrorText;
  bool Error = false;
  P->ValidateDisplayValue(Display, ErrorText, Error, E);
  EXPECT_EQ(H.Calls, 1);
  EXPECT_EQ(H.Seen, "12/24/2026");
  EXPECT_FALSE(Error);
  H.Refuse = true;
  Display = Variant(String("12/26/2026"));
  P->ValidateDisplayValue(Display, ErrorText, Error, E);
  EXPECT_TRUE(Error);
  EXPECT_EQ(ErrorText, "No weekends");
  // With a handler DateOnError does not apply: the unreadable text stays an error.
  H.Refuse = false;
  P->SetDateOnError(deNull);
  Display = Variant(String("Christmas"));
  Error = false;
  P->ValidateDisplayValue(Display, ErrorText, Error, E);
  EXPECT_TRUE(Error);
}

TEST_F(DateEditPropertiesTest, RangeRules) {
  TcxDateEdit* E = MakeDateEdit();
  TcxCustomDateEditProperties* P = E->ActiveProperties();
  struct Case {
    TDateTime Min, Max;
    const char* Text;
    bool Error;
  } cases[] = {
      {0, 0, "1/1/1800", false},
      {Day(2026, 1, 1), Day(2026, 1, 1), "1/1/1800", false},  // equal bounds: no range at all
      {0, Day(2026, 12, 31), "1/1/1800", false},              // the maximum alone caps
      {0, Day(2026, 12, 31), "1/1/2027", true},
      {Day(2026, 1, 1), 0, "12/31/2025", true},
      {Day(2026, 1, 1), 0, "1/1/3000", false},
      {Day(2026, 1, 1), Day(2026, 12, 31), "6/1/2026", false},
      {Day(2026, 1, 1), Day(2026, 12, 31), "6/1/2027", true},
      {Day(2026, 12, 31), Day(2026, 1, 1), "6/1/2027", false},  // a reversed range is none
  };
  for (const Case& c : cases) {
    P->SetMinDate(c.Min);
    P->SetMaxDate(c.Max);
    Variant Display{String(c.Text)};
    String ErrorText;
    bool Error = false;
    P->ValidateDisplayValue(Display, ErrorText, Error, E);
    EXPECT_EQ(Error, c.Error) << c.Min << " " << c.Max << " " << c.Text;
    if (c.Error) {
      EXPECT_EQ(ErrorText, "Value out of bounds");
    }
  }
}

TEST_F(DateEditPropertiesTest, SaveTimeKeepsTheTimeOfDay) {
  struct Case {
    bool SaveTime;
    TDateTime Start;
    const char* Typed;
    TDateTime Expected;
  } cases[] = {
      {true, Day(2026, 12, 24) + Hms(10, 30), "12/25/2026", Day(2026, 12, 25) + Hms(10, 30)},
      {false, Day(2026, 12, 24) + Hms(10, 30), "12/25/2026", Day(2026, 12, 25)},
      {true, Day(2026, 12, 24), "12/25/2026", Day(2026, 12, 25)},
      // Before 30 December 1899 the time runs the other way.
      {true, Day(1899, 12, 1) - Hms(10, 30), "12/2/1899", Day(1899, 12, 2) - Hms(10, 30)},
  };
  for (const Case& c : cases) {
    TcxDateEdit* E = MakeDateEdit();
    E->ActiveProperties()->SetSaveTime(c.SaveTime);
    E->SetDate(c.Start);
    E->SetFocus();
    Pump();
    E->SelectAll();
    Type(c.Typed);
    Key(VK_RETURN);
    EXPECT_NEAR(E->Date(), c.Expected, 1e-6) << c.Typed;
    delete E;
    Pump();
  }
}

}  // namespace
