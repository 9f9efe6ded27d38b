// The currency editor: the amount rule of a text, the typing filter by decimals and candidates,
// the text-to-value step with Nullable and NullString, the display of Null, Value with bounds.

#include <gtest/gtest.h>

#include <optional>

#include "TextEditTestUtil.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/win/Keys.h"
#include "ui/editors/cxCurrencyEdit.h"

using namespace texttest;

namespace {

class CurrencyEditTest : public TextEditTest {
protected:
  void SetUp() override {
    TextEditTest::SetUp();
    TFormatSettings S = FormatSettings();
    S.DecimalSeparator = '.';
    S.ThousandSeparator = ',';
    S.CurrencyString = "$";
    S.CurrencyFormat = 0;
    S.NegCurrFormat = 1;
    S.CurrencyDecimals = 2;
    FSettings.emplace(S);
  }
  void TearDown() override {
    TextEditTest::TearDown();
    FSettings.reset();
  }
  static void SetClipboard(const std::string& AText) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardText(AText);
    CloseClipboard();
  }
  TcxCurrencyEdit* MakeCurrency() {
    auto* E = MakeEdit<TcxCurrencyEdit>(20, 20, 160, 21);
    Watch(E);
    return E;
  }
  std::optional<TFormatSettingsScope> FSettings;
};

TEST_F(CurrencyEditTest, ParseCurrencyText) {
  struct TCase {
    const char* Text;
    bool Ok;
    double Value;
  };
  const TCase Cases[] = {
      {"1,234.50", true, 1234.5}, {"1.5E3", true, 1500},   {"-2", true, -2},     {"0", true, 0},
      {"1e-330", false, 0},       {"1e400", false, 0},     {"", false, 0},       {"abc", false, 0},
      {"1e-300", true, 1e-300},   {"1.7e308", true, 1.7e308}, {"1.8e308", false, 0}, {"0e-999", true, 0},
  };
  for (const TCase& C : Cases) {
    double V = -1;
    EXPECT_EQ(ParseCurrencyText(C.Text, V), C.Ok) << C.Text;
    EXPECT_EQ(V, C.Value) << C.Text;
  }
}

// The typing rule of a whole text: at most DecimalPlaces digits after the separator (up to an
// exponent), and an amount.
TEST_F(CurrencyEditTest, TextRule) {
  TcxCurrencyEditProperties P(nullptr);
  struct TCase {
    const char* Text;
    bool Ok;
  };
  const TCase Cases[] = {{"12.34", true}, {"12.345", false}, {"1.5E3", true}, {"1.55e3", true},
                         {"1.555e3", false}, {"12", true}, {"-", false}, {"1e-330", false}};
  for (const TCase& C : Cases) EXPECT_EQ(P.IsValidText(C.Text), C.Ok) << C.Text;
  P.SetDecimalPlaces(0);
  EXPECT_FALSE(P.IsValidText("1.5"));
  EXPECT_TRUE(P.IsValidText("15"));
}

// Typing: a third decimal, letters and a second point are refused; "." and "," both give the
// decimal separator; "-" into an empty text is taken; with thousand separators "," stays one.
TEST_F(CurrencyEditTest, TypingKeepsAnAcceptableText) {
  TcxCurrencyEdit* E = MakeCurrency();
  E->SetFocus();
  Pump();
  Type("12,345");
  EXPECT_EQ(E->Text(), "12.34");
  Type("x.");
  EXPECT_EQ(E->Text(), "12.34");
  E->SetText("");
  Type("-5");
  EXPECT_EQ(E->Text(), "-5");
  E->SetText("");
  E->Properties()->SetUseThousandSeparator(true);
  Type("1,234.50");
  EXPECT_EQ(E->Text(), "1,234.50");
  Key(VK_RETURN);
  EXPECT_EQ(E->EditValue(), Variant(1234.5));
  EXPECT_EQ(E->Value(), 1234.5);
}

// An edit format that the text does not meet lets every candidate through.
TEST_F(CurrencyEditTest, AnEditFormatRelaxesTheCheck) {
  TcxCurrencyEdit* E = MakeCurrency();
  E->Properties()->SetEditFormat("0.000");
  E->SetFocus();
  Pump();
  E->SetText("1.2345");
  E->SetSelection(6, 0);
  EXPECT_TRUE(E->AcceptsTypedChar(U'6'));
  EXPECT_FALSE(E->AcceptsTypedChar(U'x'));
  E->Properties()->SetEditFormat("");
  E->Properties()->AssignedValues()->SetEditFormat(false);
  E->SetText("1.23");
  E->SetSelection(4, 0);
  EXPECT_FALSE(E->AcceptsTypedChar(U'4'));
}

// Text to value: an amount, else Null (Nullable) or 0; the NullString itself is no amount.
TEST_F(CurrencyEditTest, TextToValueByNullable) {
  TcxCurrencyEditProperties P(nullptr);
  P.SetNullString("none");
  EXPECT_EQ(P.TextToEditValue("12.5"), Variant(12.5));
  EXPECT_TRUE(VarIsNull(P.TextToEditValue("")));
  EXPECT_TRUE(VarIsNull(P.TextToEditValue("none")));
  EXPECT_TRUE(VarIsNull(P.TextToEditValue("1e-330")));
  P.SetNullable(false);
  EXPECT_EQ(P.TextToEditValue(""), Variant(0.0));
  EXPECT_EQ(P.TextToEditValue("1e400"), Variant(0.0));
}

// Display: Null shows the NullString (editing: nothing); not nullable, 0 in the currency format.
TEST_F(CurrencyEditTest, NullShowsTheNullStringOrZero) {
  TcxCurrencyEditProperties P(nullptr);
  P.SetNullString("(empty)");
  Variant Shown;
  P.PrepareDisplayValue(Null(), Shown, false);
  EXPECT_EQ(VarToStr(Shown), "(empty)");
  P.PrepareDisplayValue(Null(), Shown, true);
  EXPECT_EQ(VarToStr(Shown), "");
  P.SetNullable(false);
  P.PrepareDisplayValue(Null(), Shown, false);
  EXPECT_EQ(VarToStr(Shown), "$0.00");
  P.PrepareDisplayValue(Variant(1234.5), Shown, false);
  EXPECT_EQ(VarToStr(Shown), "$1,234.50");  // the locale's currency format
  // Clearing the text of an editor and leaving it makes the value Null, displayed as the NullString.
  TcxCurrencyEdit* E = MakeCurrency();
  auto* Other = MakeEdit<TcxTextEdit>(20, 60, 100, 21);
  E->Properties()->SetNullString("(empty)");
  E->SetValue(5);
  E->SetFocus();
  Pump();
  E->SelectAll();
  Key(VK_DELETE);
  Other->SetFocus();
  Pump();
  EXPECT_TRUE(VarIsNull(E->EditValue()));
  EXPECT_EQ(E->ActiveProperties()->GetDisplayText(E->EditValue()), "(empty)");
  // The editor itself shows it while not focused, and the editing form when focused again.
  EXPECT_EQ(E->Text(), "(empty)");
  E->SetFocus();
  Pump();
  EXPECT_EQ(E->Text(), "");
  E->SetValue(1234.5);
  EXPECT_EQ(E->Text(), "1234.5");
  Other->SetFocus();
  Pump();
  EXPECT_EQ(E->Text(), "$1,234.50");
  EXPECT_EQ(E->Value(), 1234.5);
  // Not nullable: 0 in the currency format.
  E->Properties()->SetNullable(false);
  E->SetEditValue(Null());
  EXPECT_EQ(E->Text(), "$0.00");
  // Focused again and left without a change, the value stays.
  E->Properties()->SetNullable(true);
  E->SetValue(7);
  E->SetFocus();
  Pump();
  Other->SetFocus();
  Pump();
  EXPECT_EQ(E->Value(), 7);
  EXPECT_EQ(E->Text(), "$7.00");
}

// The editing check guards every way text gets in, not only typing: set text and paste.
TEST_F(CurrencyEditTest, TheTextCheckGuardsWholeTexts) {
  TcxCurrencyEdit* E = MakeCurrency();
  E->SetFocus();
  Pump();
  const struct {
    const char* Text;
    bool Taken;
  } cases[] = {{"12.5", true}, {"abc", false}, {"1e400", false}, {"", true}, {"1,234.50", true}, {"--1", false}};
  for (const auto& c : cases) {
    E->SetText("3");
    E->SetText(c.Text);
    EXPECT_EQ(E->Text(), c.Taken ? c.Text : "3") << c.Text;
  }
  E->SetText("3");
  E->SelectAll();
  SetClipboard("12x");
  E->PasteFromClipboard();
  EXPECT_EQ(E->Text(), "3");
  SetClipboard("42");
  E->PasteFromClipboard();
  EXPECT_EQ(E->Text(), "42");
  // The NullString itself may stand in the text; an edit format lets anything in.
  E->Properties()->SetNullString("n/a");
  E->SetText("n/a");
  EXPECT_EQ(E->Text(), "n/a");
  E->Properties()->SetEditFormat("0.000");
  E->SetText("abc");
  EXPECT_EQ(E->Text(), "abc");
}

TEST_F(CurrencyEditTest, ValueKeepsTheBoundsInForce) {
  TcxCurrencyEdit* E = MakeCurrency();
  E->Properties()->SetMinValue(0);
  E->Properties()->SetMaxValue(100);
  E->SetValue(150);
  EXPECT_EQ(E->Value(), 100);
  E->SetValue(-5);
  EXPECT_EQ(E->Value(), 0);
  E->SetValue(42.5);
  EXPECT_EQ(E->EditValue(), Variant(42.5));
  E->SetEditValue(Null());
  EXPECT_EQ(E->Value(), 0);
}

TEST_F(CurrencyEditTest, NewEditorAndRegistration) {
  TcxCurrencyEditProperties P(nullptr);
  EXPECT_EQ(P.DecimalPlaces(), 2);
  EXPECT_TRUE(P.Nullable());
  EXPECT_TRUE(P.ValidateOnEnter());
  EXPECT_FALSE(P.UseThousandSeparator());
  TcxCurrencyEdit* E = MakeCurrency();
  EXPECT_FALSE(E->ControlStyle().Contains(csSetCaption));
  cxCurrencyEditRegister();
  TcxRegisteredClasses* R = GetEditPropertiesRegistry();
  const int I = R->GetIndexByClass(TcxCurrencyEditProperties::StaticClass());
  ASSERT_GE(I, 0);
  EXPECT_EQ(R->CaptionOf(I), "CurrencyEdit|Represents an editor enabling editing currency data");
  cxCurrencyEditUnregister();
}

}  // namespace
