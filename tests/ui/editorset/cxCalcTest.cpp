// The calculator's engine: key sequences (the arithmetic, percent, memory, errors and their
// recovery, overflow, unreadable display text, operators twice), the digit limit, Backspace, the
// character and key maps, paste, the events; and the key layout.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/Rects.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/win/Keys.h"
#include "platform/win/Windows.h"
#include "ui/editorset/cxCalc.h"

namespace {

class CalculatorEngineTest : public ::testing::Test {
protected:
  void SetUp() override {
    TFormatSettings S = FormatSettings();
    S.DecimalSeparator = '.';
    S.ThousandSeparator = ',';
    S.CurrencyString = "$";
    FSettings.emplace(S);
  }
  // Presses the keys of a sequence: characters as typed, "C", "CE", "MC", "MR", "MS", "M+",
  // "sqrt", "1/x", "+/-", "Back" as words separated by blanks.
  void Press(const std::string& ASequence) {
    size_t I = 0;
    while (I < ASequence.size()) {
      if (ASequence[I] == ' ') {
        ++I;
        continue;
      }
      const size_t End = ASequence.find(' ', I);
      const std::string Word = ASequence.substr(I, End == std::string::npos ? std::string::npos : End - I);
      I = End == std::string::npos ? ASequence.size() : End;
      const struct {
        const char* Name;
        int Button;
      } Words[] = {{"C", cbClear}, {"CE", cbCancelEntry}, {"MC", cbMC},     {"MR", cbMR},   {"MS", cbMS},
                   {"M+", cbMPlus}, {"sqrt", cbSqrt},     {"1/x", cbRev},   {"+/-", cbSign}, {"Back", cbBack}};
      bool Named = false;
      for (const auto& W : Words)
        if (Word == W.Name) {
          E.PressButton(W.Button);
          Named = true;
        }
      if (Named) continue;
      for (char C : Word) E.PressButton(TcxCalculatorEngine::ButtonOfChar(char32_t(C)));
    }
  }
  TcxCalculatorEngine E;
  std::optional<TFormatSettingsScope> FSettings;
};

TEST_F(CalculatorEngineTest, KeySequences) {
  struct TCase {
    const char* Keys;
    const char* Display;
  };
  const TCase Cases[] = {
      {"2 + 3 =", "5"},
      {"2 + 3 = =", "5"},            // "=" again repeats nothing
      {"200 + 10 %", "220"},         // operand x r / 100 is added
      {"200 * 10 %", "20"},
      {"200 - 10 %", "180"},
      {"50 / 10 %", "500"},
      {"5 / 0 =", "Error"},
      {"5 / 0 = 7", "Error"},        // only C and CE leave the error
      {"5 / 0 = C", "0"},
      {"5 / 0 = CE 4", "4"},
      {"9 sqrt", "3"},
      {"9 +/- sqrt", "Error"},
      {"4 1/x", "0.25"},
      {"0 1/x", "Error"},
      {"2 + + 3 =", "5"},            // an operator twice replaces the pending one
      {"2 + * 3 =", "6"},
      {"1.5 * 2 =", "3"},
      {"1.2.3", "1.23"},             // one decimal separator
      {"12 Back", "1"},
      {"1 Back", "0"},
      {"5 +/- Back", "0"},           // "-5" less one character is "0"
      {"7 MS C MR", "7"},
      {"7 MS 3 M+ MR", "10"},
      {"7 MS MC MR", "0"},
      {"3 + 4 sqrt =", "5"},         // sqrt of the entry while an operator is pending
      {"9999999999 * 9999999999 =", "9.999999998E19"},
  };
  for (const TCase& C : Cases) {
    E.PressButton(cbClear);
    E.FullReset();
    Press(C.Keys);
    EXPECT_EQ(E.GetDisplayText(), C.Display) << C.Keys;
  }
}

// A result beyond the double range is an error, not a text that reads back as nothing.
TEST_F(CalculatorEngineTest, OverflowIsAnError) {
  struct TCase {
    const char* Pasted;
    const char* Keys;
  };
  const TCase Cases[] = {{"1E308", "* 10 ="}, {"1.7E308", "+ 1.7E308"}, {"1E-320", "1/x"}, {"1E300", "* 1E300 ="}};
  for (const TCase& C : Cases) {
    E.FullReset();
    E.PressButton(cbClear);
    E.PasteText(C.Pasted);
    const std::string Keys = C.Keys;
    if (Keys == "+ 1.7E308") {
      Press("+");
      E.PasteText("1.7E308");
      Press("=");
    } else if (Keys == "* 1E300 =") {
      Press("*");
      E.PasteText("1E300");
      Press("=");
    } else {
      Press(Keys);
    }
    EXPECT_EQ(E.GetDisplayText(), "Error") << C.Pasted << " " << C.Keys;
    EXPECT_EQ(E.Status(), csError);
    // The next key reads the display as 0 and raises nothing.
    EXPECT_NO_THROW(E.PressButton(cbAdd));
    EXPECT_EQ(E.GetDisplayText(), "Error");
  }
}

// The largest doubles: rounded to the shown digits they would lie past the double range, so the
// digits are cut; the text reads back, and sign change, memory and arithmetic go on with it.
TEST_F(CalculatorEngineTest, TheLargestDoublesShowDigitsThatReadBack) {
  struct TCase {
    int Precision;
    const char* Pasted;
    const char* Keys;
    const char* Display;
  };
  const TCase Cases[] = {
      {15, "1.7976931348623157E308", "", "1.79769313486231E308"},
      {15, "-1.7976931348623157E308", "", "-1.79769313486231E308"},
      {15, "1.7976931348623157E308", "MS C MR", "1.79769313486231E308"},
      {15, "1.7976931348623157E308", "MS C MR +/-", "-1.79769313486231E308"},
      {15, "1.7976931348623157E308", "+/- +/-", "1.79769313486231E308"},
      {15, "1.7976931348623157E308", "MS C 5 MR / 2 =", "8.98846567431155E307"},
      {15, "1.7976931348623157E308", "* 10 =", "Error"},
      {15, "1.79769313486231E308", "", "1.79769313486231E308"},
      {15, "1.7976931348623E308", "", "1.7976931348623E308"},
      {2, "1.7976931348623157E308", "", "1.7E308"},
      {2, "1.6E308", "", "1.6E308"},
      {2, "1.79E308", "+/-", "-1.7E308"},
      {15, "1.2345678901234567E300", "", "1.23456789012346E300"},  // rounded as ever below the edge
  };
  for (const TCase& C : Cases) {
    E.SetPrecision(C.Precision);
    E.FullReset();
    E.PressButton(cbClear);
    E.PasteText(C.Pasted);
    Press(C.Keys);
    EXPECT_EQ(E.GetDisplayText(), C.Display) << C.Precision << " " << C.Pasted << " " << C.Keys;
    if (E.Status() != csError) {
      double Back = 0;
      EXPECT_TRUE(TryStrToFloat(E.GetDisplayText(), Back)) << C.Pasted << " " << C.Keys;
    }
  }
}

// Errors beep; the next key after an error beeps again; C returns to 0.
TEST_F(CalculatorEngineTest, ErrorsBeepUntilCleared) {
  const int Before = MessageBeepCount();
  Press("5 / 0 =");
  EXPECT_EQ(E.Status(), csError);
  EXPECT_EQ(MessageBeepCount(), Before + 1);
  Press("7");
  EXPECT_EQ(MessageBeepCount(), Before + 2);
  EXPECT_EQ(E.GetDisplayValue(), 0);
  Press("C");
  EXPECT_EQ(E.GetDisplayText(), "0");
  EXPECT_EQ(E.Status(), csFirst);
  E.SetBeepOnError(false);
  Press("5 / 0 =");
  EXPECT_EQ(MessageBeepCount(), Before + 2);
}

// A display text no conversion reads counts as 0 instead of raising out of the key press.
TEST_F(CalculatorEngineTest, UnreadableDisplayTextReadsZero) {
  for (const char* Text : {"-", "1e", ".", "abc", ""}) {
    E.FullReset();
    E.SetDisplayText(Text);
    Press("+");  // the status is "first": no arithmetic yet
    E.SetDisplayText(Text);
    EXPECT_NO_THROW(E.PressButton(cbAdd)) << Text;
    EXPECT_EQ(E.GetDisplayValue(), 0) << Text;
  }
  E.FullReset();
  E.PressButton(cbNum0 + 5);
  E.SetDisplayText("1e");
  EXPECT_NO_THROW(E.PressButton(cbEqual));
  EXPECT_NO_THROW(E.PressButton(cbSqrt));
}

// The digit limit: max(2, Precision) characters, one more after a leading "-".
TEST_F(CalculatorEngineTest, DigitLimit) {
  const int Before = MessageBeepCount();
  Press("123456789012345");
  EXPECT_EQ(E.GetDisplayText(), "123456789012345");
  Press("6");
  EXPECT_EQ(E.GetDisplayText(), "123456789012345");
  EXPECT_EQ(MessageBeepCount(), Before + 1);
  E.SetDisplayText("-12345678901234");
  Press("5");
  EXPECT_EQ(E.GetDisplayText(), "-123456789012345");
  E.SetPrecision(1);
  Press("C 123");
  EXPECT_EQ(E.GetDisplayText(), "12");
}

TEST_F(CalculatorEngineTest, MemoryKeysGrayWhileMemoryIsZero) {
  EXPECT_TRUE(E.MemoryKeysGrayed());
  Press("4 MS");
  EXPECT_FALSE(E.MemoryKeysGrayed());
  Press("4 +/- M+");
  EXPECT_TRUE(E.MemoryKeysGrayed());
  Press("2 MS MC");
  EXPECT_TRUE(E.MemoryKeysGrayed());
}

TEST_F(CalculatorEngineTest, CharacterAndKeyMaps) {
  const struct {
    char32_t Char;
    int Button;
  } Chars[] = {{8, cbBack}, {U'%', cbPercent}, {U'*', cbMul}, {U'+', cbAdd}, {U',', cbDecimal}, {U'.', cbDecimal},
               {U'-', cbSub}, {U'/', cbDiv}, {U'0', cbNum0}, {U'9', cbNum9}, {U'=', cbEqual}, {U'@', cbSqrt},
               {U'a', cbNone}, {3, cbNone}, {22, cbNone}};
  for (const auto& C : Chars) EXPECT_EQ(TcxCalculatorEngine::ButtonOfChar(C.Char), C.Button) << int(C.Char);
  const struct {
    uint16_t Key;
    bool Ctrl;
    int Button;
  } Keys[] = {{VK_RETURN, false, cbEqual}, {VK_ESCAPE, false, cbClear}, {VK_DELETE, false, cbCancelEntry},
              {'C', false, cbClear},       {'C', true, cbNone},          {'L', true, cbMC},
              {'M', true, cbMS},           {'P', true, cbMPlus},         {'R', true, cbMR},
              {'R', false, cbRev},         {VK_F9, false, cbSign},       {'L', false, cbNone}};
  for (const auto& K : Keys)
    EXPECT_EQ(TcxCalculatorEngine::ButtonOfKey(K.Key, K.Ctrl ? TShiftState{ssCtrl} : TShiftState{}), K.Button)
        << K.Key << " ctrl " << K.Ctrl;
}

// Paste drops the currency string; text that is no number pastes 0.
TEST_F(CalculatorEngineTest, PasteDropsTheCurrencyString) {
  E.PasteText(" $1,234.5 ");
  EXPECT_EQ(E.GetDisplayText(), "1234.5");
  EXPECT_EQ(E.Status(), csValid);
  E.PasteText("twelve");
  EXPECT_EQ(E.GetDisplayText(), "0");
}

// OnButtonPress may change the key; OnResultReady after "%" and "="; OnDisplayChanged only when
// the text changes.
TEST_F(CalculatorEngineTest, Events) {
  struct TLog {
    std::vector<std::string> Items;
    void Press(TObject*, int& B) {
      if (B == cbNum0 + 1) B = cbNum0 + 2;  // "1" types "2"
    }
    void Result(TObject*) { Items.push_back("result"); }
    void Display(TObject*) { Items.push_back("display"); }
  } Log;
  E.OnButtonPress = TcxButtonPressEvent(&Log, &TLog::Press);
  E.OnResultReady = TNotifyEvent(&Log, &TLog::Result);
  E.OnDisplayChanged = TNotifyEvent(&Log, &TLog::Display);
  Press("1 + 1 =");
  EXPECT_EQ(E.GetDisplayText(), "4");
  EXPECT_EQ(Log.Items, (std::vector<std::string>{"display", "result"}));
  Log.Items.clear();
  Press("=");
  EXPECT_EQ(Log.Items, (std::vector<std::string>{"result"}));
}

// Captions (the decimal key shows the locale's separator) and colours.
TEST_F(CalculatorEngineTest, Captions) {
  EXPECT_EQ(CalculatorButtonCaption(cbBack), "Back");
  EXPECT_EQ(CalculatorButtonCaption(cbDecimal), ".");
  EXPECT_EQ(CalculatorButtonCaption(cbSqrt), "sqrt");
  EXPECT_EQ(CalculatorButtonColor(cbMC), clRed);
  EXPECT_EQ(CalculatorButtonColor(cbNum0 + 5), clBlue);
  EXPECT_EQ(CalculatorButtonColor(cbPercent), clNavy);
  EXPECT_EQ(CalculatorButtonColor(cbBack), clMaroon);
}

// The layout at the default metrics, and the automatic button height.
TEST(CalculatorLayoutTest, DefaultMetricsAndAutoHeight) {
  const TcxCalculatorLayout Defaults;
  EXPECT_EQ(Defaults.LargeButtonWidth, 47);
  EXPECT_EQ(Defaults.Width, 198);
  EXPECT_EQ(Defaults.Height, 131);
  const TcxCalculatorLayout L = CalculateCalculatorLayout(22);
  EXPECT_EQ(L.ButtonWidth, 28);
  EXPECT_EQ(L.XSpace, 3);
  EXPECT_EQ(L.LargeButtonWidth, 48);  // 28 x 17 / 10 rounded
  EXPECT_EQ(L.FontSize, 8);
  EXPECT_EQ(L.Height, 5 * 22 + 6 * 3);
  EXPECT_EQ(L.Width, 6 * 28 + 8 * 3 + 4);
  EXPECT_EQ(L.Buttons[cbMC], (TRect{3, 28, 31, 50}));
  EXPECT_EQ(L.Buttons[cbMPlus], (TRect{3, 103, 31, 125}));
  const int B = 28 + 6 + 4;
  EXPECT_EQ(L.Buttons[cbNum0 + 7], (TRect{B + 3, 28, B + 31, 50}));
  EXPECT_EQ(L.Buttons[cbEqual], (TRect{B + 5 * 3 + 4 * 28, 103, B + 5 * 31, 125}));
  const int Right = B + 5 * 31;
  EXPECT_EQ(L.Buttons[cbClear], (TRect{Right - 48, 3, Right, 25}));
  EXPECT_EQ(L.Buttons[cbCancelEntry].right, L.Buttons[cbClear].left - 3);
  EXPECT_EQ(L.Buttons[cbBack].right, L.Buttons[cbCancelEntry].left - 3);
  // No two keys overlap.
  for (int I = 0; I < 27; ++I)
    for (int J = I + 1; J < 27; ++J) {
      TRect X;
      EXPECT_FALSE(IntersectRect(&X, &L.Buttons[size_t(I)], &L.Buttons[size_t(J)])) << I << " and " << J;
    }
  EXPECT_EQ(CalculatorAutoButtonHeight(198, 131), 23);  // 5 x 23 + 6 x 3 = 133 is nearest to 131
  EXPECT_EQ(CalculatorAutoButtonHeight(100, 60), 22);  // never below 22
  const int Big = CalculatorAutoButtonHeight(396, 262);
  EXPECT_GE(Big, 43);
  EXPECT_LE(Big, 46);
}

}  // namespace
