// The text editor's settings: defaults, the view style, value bounds, formats, the display text,
// the number text routines, the text a list style accepts, copying and streaming.

#include <gtest/gtest.h>

#include "EditTestUtil.h"
#include "platform/rtl/FormatSettings.h"
#include "ui/editors/cxTextEdit.h"

using namespace edittest;

namespace {

// A numeric descendant, as the spin and currency editors are.
class TNumericTextProperties : public TcxCustomTextEditProperties {
  BX_CLASS(TNumericTextProperties, TcxCustomTextEditProperties)
public:
  using TcxCustomTextEditProperties::TcxCustomTextEditProperties;
  bool IsNumericValueMode() override { return true; }
};

// A list descendant, as the combo boxes are.
class TListTextProperties : public TcxCustomTextEditProperties {
  BX_CLASS(TListTextProperties, TcxCustomTextEditProperties)
public:
  using TcxCustomTextEditProperties::TcxCustomTextEditProperties;
  int Style = esFixedList;
  int GetEditingStyle() override { return Style; }
};

// A data-aware host: currency fields with a precision.
class TCurrencyProvider : public TcxCustomEditDefaultValuesProvider {
  BX_CLASS(TCurrencyProvider, TcxCustomEditDefaultValuesProvider)
public:
  using TcxCustomEditDefaultValuesProvider::TcxCustomEditDefaultValuesProvider;
  bool Currency = true;
  int Precision = 15;
  bool GetDefaultIsCurrency() override { return Currency; }
  int GetDefaultPrecision() override { return Precision; }
};

class TextEditPropertiesTest : public EditTest {
protected:
  void SetUp() override {
    EditTest::SetUp();
    Saved = FormatSettings();
    FormatSettings().DecimalSeparator = '.';
    FormatSettings().ThousandSeparator = ',';
    FormatSettings().CurrencyDecimals = 2;
  }
  void TearDown() override {
    FormatSettings() = Saved;
    EditTest::TearDown();
  }
  TFormatSettings Saved;
};

TEST_F(TextEditPropertiesTest, DefaultsAndTheirEditingStyle) {
  TcxTextEditProperties P(nullptr);
  EXPECT_EQ(P.CharCase(), ecNormal);
  EXPECT_EQ(P.EchoMode(), eemNormal);
  EXPECT_TRUE(P.HideSelection());
  EXPECT_TRUE(P.IncrementalSearch());
  EXPECT_TRUE(P.FixedListSelection());
  EXPECT_FALSE(P.HideCursor());
  EXPECT_EQ(P.ImeMode(), imDontCare);
  EXPECT_EQ(P.MaxLength(), 0);
  EXPECT_EQ(P.MaxValue(), 0.0);
  EXPECT_EQ(P.MinValue(), 0.0);
  EXPECT_EQ(P.PasswordChar(), 0u);
  EXPECT_EQ(P.GetEditingStyle(), esEdit);
  EXPECT_EQ(P.GetLookupPageSize(), 8);
  EXPECT_EQ(P.GetOperationFlags() & 0x15E, 0x15E);
  EXPECT_TRUE(P.HasLookupData());
  EXPECT_EQ(P.GetInvalidInputTextOf(1), "Value out of bounds");
  EXPECT_EQ(P.GetContainerClass(), TcxTextEdit::StaticClass());
  P.SetHideCursor(true);
  EXPECT_EQ(P.GetEditingStyle(), esNoEdit);
  EXPECT_FALSE(P.KeepsEntryValue());
  // Registered under its caption.
  cxRegisterTextEditProperties();
  TcxRegisteredClasses* R = GetEditPropertiesRegistry();
  const int I = R->GetIndexByClass(TcxTextEditProperties::StaticClass());
  ASSERT_GE(I, 0);
  EXPECT_EQ(R->CaptionOf(I), "TextEdit|Represents a single line text editor");
}

TEST_F(TextEditPropertiesTest, ViewStyleIsDerivedBothWays) {
  struct TCase {
    TcxTextEditViewStyle Style;
    TcxEditButtonsViewStyle Buttons;
    bool HideCursor;
  };
  const TCase Cases[] = {{vsNormal, bvsNormal, false},
                         {vsHideCursor, bvsNormal, true},
                         {vsButtonsOnly, bvsButtonsOnly, true},
                         {vsButtonsAutoWidth, bvsButtonsAutoWidth, true}};
  for (const TCase& C : Cases) {
    TcxTextEditProperties P(nullptr);
    P.SetViewStyle(C.Style);
    EXPECT_EQ(P.ButtonsViewStyle(), C.Buttons) << int(C.Style);
    EXPECT_EQ(P.HideCursor(), C.HideCursor) << int(C.Style);
    EXPECT_EQ(P.ViewStyle(), C.Style);
  }
  // Read from the parts.
  TcxTextEditProperties P(nullptr);
  P.SetHideCursor(true);
  EXPECT_EQ(P.ViewStyle(), vsHideCursor);
  P.SetButtonsViewStyle(bvsButtonsOnly);
  EXPECT_EQ(P.ViewStyle(), vsButtonsOnly);
}

TEST_F(TextEditPropertiesTest, ValueBoundsByBoundsAndAssignedFlags) {
  struct TCase {
    const char* Name;
    bool SetMin, SetMax;
    double Min, Max;
    bool Has, ChecksMin, ChecksMax;
  };
  const TCase Cases[] = {
      {"none", false, false, 0, 0, false, false, false},
      {"min alone above 0", true, false, 10, 0, true, true, false},
      {"max alone", false, true, 0, 10, true, true, true},
      {"both ordered", true, true, 5, 10, true, true, true},
      {"both reversed", true, true, 10, 5, false, false, false},
      {"max alone below 0", false, true, 0, -5, true, false, true},
      {"both zero", true, true, 0, 0, false, false, false},
  };
  for (const TCase& C : Cases) {
    TcxTextEditProperties P(nullptr);
    if (C.SetMin) P.SetMinValue(C.Min);
    if (C.SetMax) P.SetMaxValue(C.Max);
    EXPECT_EQ(P.HasValueBounds(), C.Has) << C.Name;
    EXPECT_EQ(P.IsValueBoundChecked(0), C.ChecksMin) << C.Name;
    EXPECT_EQ(P.IsValueBoundChecked(1), C.ChecksMax) << C.Name;
  }
}

TEST_F(TextEditPropertiesTest, OnlyANumericEditorChecksItsBounds) {
  TNumericTextProperties Numeric(nullptr);
  Numeric.SetMinValue(10);
  auto Validate = [](TcxCustomTextEditProperties& P, const char* AText, String& AError) {
    Variant V(AText);
    bool Error = false;
    AError.clear();
    P.ValidateDisplayValue(V, AError, Error, nullptr);
    return !Error;
  };
  String Error;
  EXPECT_FALSE(Validate(Numeric, "5", Error));
  EXPECT_EQ(Error, "Value out of bounds");
  EXPECT_TRUE(Validate(Numeric, "1000", Error));
  TcxTextEditProperties Plain(nullptr);
  Plain.SetMinValue(10);
  EXPECT_TRUE(Validate(Plain, "5", Error));
}

TEST_F(TextEditPropertiesTest, EditFormatInfoHonoursTheDisplayFormatOnlyWhenAsked) {
  TNumericTextProperties P(nullptr);
  bool IsCurrency = false, IsDataText = false;
  String Format;
  P.SetDisplayFormat("0.00");
  P.GetEditFormatInfo(IsCurrency, IsDataText, Format, nullptr);
  EXPECT_EQ(Format, "");
  P.SetUseDisplayFormatWhenEditing(true);
  P.GetEditFormatInfo(IsCurrency, IsDataText, Format, nullptr);
  EXPECT_EQ(Format, "0.00");
  EXPECT_EQ(P.EditFormat(), "0.00");
  P.SetEditFormat("#");
  P.SetUseDisplayFormatWhenEditing(false);
  P.GetEditFormatInfo(IsCurrency, IsDataText, Format, nullptr);
  EXPECT_EQ(Format, "#");
  EXPECT_FALSE(IsCurrency);
}

TEST_F(TextEditPropertiesTest, PrepareDisplayValueFormatsNumbers) {
  TNumericTextProperties P(nullptr);
  TCurrencyProvider Provider;
  P.AssignDefaultValuesProvider(&Provider);
  auto Prepare = [&](const Variant& AValue, bool AEditing) {
    Variant Out;
    P.PrepareDisplayValue(AValue, Out, AEditing);
    return VarToStr(Out);
  };
  // A currency field: fixed point with the locale's currency decimals.
  EXPECT_EQ(Prepare(Variant(1234.5), true), "1234.50");
  EXPECT_EQ(Prepare(Variant("12.345"), true), "12.35");
  EXPECT_EQ(Prepare(Variant("abc"), true), "abc");  // left as text when it does not parse
  Provider.Currency = false;
  // General format with the precision.
  EXPECT_EQ(Prepare(Variant(1.0 / 3.0), true), "0.333333333333333");
  Provider.Precision = 4;
  EXPECT_EQ(Prepare(Variant(1.0 / 3.0), true), "0.3333");
  // An edit format.
  P.SetEditFormat("0.000");
  EXPECT_EQ(Prepare(Variant(2.5), true), "2.500");
  // Display mode: the display format, else the plain text.
  EXPECT_EQ(Prepare(Variant(1234.5), false), "1234.5");
  P.SetDisplayFormat("#,##0.0");
  EXPECT_EQ(Prepare(Variant(1234.5), false), "1,234.5");
  EXPECT_EQ(Prepare(Null(), true), "");
  EXPECT_THROW(Prepare(VarFromDateTime(2.0), true), Exception);
  P.AssignDefaultValuesProvider(nullptr);
  // Not numeric: the plain text.
  TcxTextEditProperties Plain(nullptr);
  Variant Out;
  Plain.PrepareDisplayValue(Variant(2.5), Out, true);
  EXPECT_EQ(VarToStr(Out), "2.5");
}

TEST_F(TextEditPropertiesTest, NumberTextRoutines) {
  EXPECT_EQ(AddThousandSeparators(" -1234567.5E3 "), " -1,234,567.5E3 ");
  EXPECT_EQ(AddThousandSeparators("1,2345"), "12,345");
  EXPECT_EQ(AddThousandSeparators("123"), "123");
  EXPECT_EQ(AddThousandSeparators(""), "");
  EXPECT_EQ(RemoveThousandSeparators("1,234,567"), "1234567");
  String Text = "1.5e-3", Exponent;
  SplitOffExponent(Text, Exponent);
  EXPECT_EQ(Text, "1.5");
  EXPECT_EQ(Exponent, "e-3");
  EXPECT_TRUE(TcxCustomTextEditProperties::IsFloatText("1,234.5"));
  EXPECT_FALSE(TcxCustomTextEditProperties::IsFloatText("1.2.3"));
  EXPECT_TRUE(IsDigitChar(U'7'));
  EXPECT_FALSE(IsDigitChar(U'a'));
}

TEST_F(TextEditPropertiesTest, DisplayTextEchoesPasswordsAndAppliesTheCase) {
  TcxTextEditProperties P(nullptr);
  EXPECT_EQ(P.GetDisplayText(Variant("abc")), "abc");
  P.SetCharCase(ecUpperCase);
  EXPECT_EQ(P.GetDisplayText(Variant("abc")), "ABC");
  P.SetEchoMode(eemPassword);
  EXPECT_EQ(P.GetDisplayText(Variant("abc")), "***");
  P.SetPasswordChar(U'#');
  EXPECT_EQ(P.GetDisplayText(Variant("äbc")), "###");  // characters, not bytes
  EXPECT_TRUE(P.CompareDisplayValues(Variant("abc"), Variant("xyz")));
  P.SetEchoMode(eemNormal);
  EXPECT_FALSE(P.CompareDisplayValues(Variant("abc"), Variant("xyz")));
  EXPECT_TRUE(P.CompareDisplayValues(Variant("abc"), Variant("ABC")));  // both shown upper-cased
}

TEST_F(TextEditPropertiesTest, AListStyleAcceptsOnlyItsItems) {
  TListTextProperties P(nullptr);
  P.LookupItems()->Add("Red");
  P.LookupItems()->Add("Green");
  P.SetCharCase(ecUpperCase);
  struct TCase {
    int Style;
    const char* Text;
    bool Accepted;
    const char* Stored;
  };
  const TCase Cases[] = {{esFixedList, "red", true, "RED"},   {esFixedList, "Blue", false, "Blue"},
                         {esEditList, "green", true, "GREEN"}, {esFixedList, "", true, ""},
                         {esEdit, "Blue", true, "BLUE"}};
  for (const TCase& C : Cases) {
    P.Style = C.Style;
    Variant V(C.Text);
    EXPECT_EQ(P.AcceptTextValue(V), C.Accepted) << C.Text;
    EXPECT_EQ(VarToStr(V), C.Stored) << C.Text;
  }
  P.Style = esFixedList;
  EXPECT_TRUE(P.AcceptsEditValue(Null()));
  EXPECT_TRUE(P.AcceptsEditValue(Variant(5)));
  EXPECT_FALSE(P.AcceptsEditValue(Variant("Blue")));
}

TEST_F(TextEditPropertiesTest, AssignCopiesTheTextSettingsAndOnlyTheAssignedValues) {
  TNumericTextProperties Source(nullptr);
  Source.SetCharCase(ecLowerCase);
  Source.SetEchoMode(eemPassword);
  Source.SetPasswordChar(U'x');
  Source.SetIncrementalSearch(false);
  Source.SetWholeTextLookup(true);
  Source.LookupItems()->Add("b");
  Source.LookupItems()->Add("a");
  Source.SetLookupItemsSorted(true);
  Source.SetMaxLength(7);
  Source.SetMinValue(3);
  Source.SetImeName("ime");
  TNumericTextProperties Copy(nullptr);
  Copy.SetMaxValue(99);
  Copy.Assign(&Source);
  EXPECT_EQ(Copy.CharCase(), ecLowerCase);
  EXPECT_EQ(Copy.EchoMode(), eemPassword);
  EXPECT_EQ(Copy.PasswordChar(), U'x');
  EXPECT_FALSE(Copy.IncrementalSearch());
  EXPECT_TRUE(Copy.WholeTextLookup());
  EXPECT_TRUE(Copy.LookupItemsSorted());
  ASSERT_EQ(Copy.LookupItems()->Count(), 2);
  EXPECT_EQ(Copy.LookupItems()->Get(0), "a");
  EXPECT_EQ(Copy.MaxLength(), 7);
  EXPECT_EQ(Copy.MinValue(), 3.0);
  // The maximum was not assigned in the source: it is no longer assigned here.
  EXPECT_FALSE(Copy.AssignedValues()->MaxValue());
  EXPECT_EQ(Copy.MaxValue(), 0.0);
  EXPECT_EQ(Copy.ImeName(), "ime");
  // Another class gets only the base settings.
  TTestEditProperties Other(nullptr);
  Other.SetReadOnly(true);
  TcxTextEditProperties Text(nullptr);
  Text.SetCharCase(ecUpperCase);
  Text.Assign(&Other);
  EXPECT_TRUE(Text.GetReadOnly());
  EXPECT_EQ(Text.CharCase(), ecUpperCase);
}

TEST_F(TextEditPropertiesTest, FlagsAndChangesOfTheWriters) {
  TcxTextEditProperties P(nullptr);
  int Changes = 0;
  struct TCounter {
    int* Count;
    void Changed(TObject*) { ++*Count; }
  } Counter{&Changes};
  P.OnPropertiesChanged = TcxEditPropertiesChangedEvent(&Counter, &TCounter::Changed);
  P.SetMaxLength(-3);  // negative becomes 0, and is assigned
  EXPECT_EQ(P.MaxLength(), 0);
  EXPECT_TRUE(P.AssignedValues()->MaxLength());
  EXPECT_EQ(Changes, 1);
  P.SetMaxLength(0);
  EXPECT_EQ(Changes, 1);
  P.SetCharCase(ecNormal);  // unchanged
  EXPECT_EQ(Changes, 1);
  P.SetFixedListSelection(false);  // only a list style notices
  EXPECT_EQ(Changes, 1);
  P.LookupItems()->Add("x");
  EXPECT_EQ(Changes, 2);
  P.AssignedValues()->RestoreDefaults();
  EXPECT_FALSE(P.AssignedValues()->MaxLength());
}

TEST_F(TextEditPropertiesTest, SettingsHearFormatChangesInTheOrderTheyWereMade) {
  std::vector<std::unique_ptr<TcxTextEditProperties>> All;
  std::vector<int> Told;
  struct TRecorder {
    std::vector<int>* Told;
    TcxTextEditProperties* P;
    int Index;
    void Changed(TObject*) {
      EXPECT_TRUE(P->IsFormatChanging());
      Told->push_back(Index);
    }
  };
  std::vector<TRecorder> Recorders;
  Recorders.reserve(4);
  for (int I = 0; I < 4; ++I) {
    All.push_back(std::make_unique<TcxTextEditProperties>(nullptr));
    Recorders.push_back(TRecorder{&Told, All.back().get(), I});
    All.back()->OnPropertiesChanged = TcxEditPropertiesChangedEvent(&Recorders.back(), &TRecorder::Changed);
    EXPECT_TRUE(GetFormatController().HasListener(All.back().get()));
  }
  TcxFormatController& Controller = GetFormatController();
  IcxFormatChangeListener* Freed = All[1].get();
  All[1].reset();
  EXPECT_FALSE(Controller.HasListener(Freed));
  Controller.NotifyFormatChanged();
  EXPECT_EQ(Told, (std::vector<int>{0, 2, 3}));
  EXPECT_FALSE(All[0]->IsFormatChanging());
}

TEST_F(TextEditPropertiesTest, StreamingStoresMaxLengthAndReadsTheOldDisplayFormatFlag) {
  Form = MakeForm(0, 0, 300, 200);
  auto* E = new TcxTextEdit(Form);
  E->SetParent(Form);
  E->SetName("TextEdit1");
  E->Properties()->SetMaxLength(5);
  E->Properties()->SetCharCase(ecUpperCase);
  const String Text = ComponentToText(E);
  EXPECT_NE(Text.find("Properties.MaxLength = 5"), String::npos) << Text;
  EXPECT_NE(Text.find("Properties.CharCase = ecUpperCase"), String::npos) << Text;
  EXPECT_EQ(Text.find("AssignedValues.MaxLength"), String::npos) << Text;
  EXPECT_EQ(Text.find("IsDisplayFormatAssigned"), String::npos) << Text;
  auto* Copy = new TcxTextEdit(Form);
  Copy->SetParent(Form);
  TextToComponent(Text, Copy);
  EXPECT_EQ(Copy->Properties()->MaxLength(), 5);
  EXPECT_TRUE(Copy->Properties()->AssignedValues()->MaxLength());
  // Older form data.
  String Old = Text;
  const size_t At = Old.find("Properties.MaxLength");
  Old.insert(At, "Properties.IsDisplayFormatAssigned = True\n  ");
  auto* Older = new TcxTextEdit(Form);
  Older->SetParent(Form);
  TextToComponent(Old, Older);
  EXPECT_TRUE(Older->Properties()->AssignedValues()->DisplayFormat());
}

}  // namespace
