// The calculator's engine: key presses, operators, memory, the display text and value, the key
// maps; and the key layout.

#include "ui/editorset/cxCalc.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Keys.h"
#include "platform/win/Windows.h"
#include "ui/editors/cxTextEdit.h"
#include "ui/foundation/cxClasses.h"

namespace {

struct TCalcKey {
  const char* Caption;
  TColor Color;
};

// In key order.
const TCalcKey CalcKeys[27] = {
    {"Back", clMaroon}, {"CE", clMaroon}, {"C", clMaroon},   {"MC", clRed},    {"MR", clRed},   {"MS", clRed},
    {"M+", clRed},      {"0", clBlue},    {"1", clBlue},     {"2", clBlue},    {"3", clBlue},   {"4", clBlue},
    {"5", clBlue},      {"6", clBlue},    {"7", clBlue},     {"8", clBlue},    {"9", clBlue},   {"+/-", clBlue},
    {",", clBlue},      {"/", clRed},     {"*", clRed},      {"-", clRed},     {"+", clRed},    {"sqrt", clNavy},
    {"%", clNavy},      {"1/x", clNavy},  {"=", clRed},
};

bool IsCalcOperator(int B) { return (B >= cbDiv && B <= cbAdd) || B == cbPercent || B == cbEqual; }

// The value with the decimal digits after its ADigits-th significant one dropped, toward zero.
// For the largest doubles, whose shown digits would round past the double range.
double CalcDigitsCut(double AValue, int ADigits) {
  // 330 decimals hold the whole decimal expansion of any double of 1 and more: nothing is rounded.
  char Text[400];
  const std::to_chars_result Written =
      std::to_chars(Text, Text + sizeof(Text), AValue, std::chars_format::scientific, 330);
  if (Written.ec != std::errc()) return AValue;
  const std::string_view All(Text, size_t(Written.ptr - Text));
  const size_t Point = All.find('.'), Exponent = All.find('e');
  if (Point == std::string_view::npos || Exponent == std::string_view::npos) return AValue;
  std::string Cut(All.substr(0, Point + 1 + size_t(ADigits - 1)));
  Cut += All.substr(Exponent);
  double Result = AValue;
  std::from_chars(Cut.data(), Cut.data() + Cut.size(), Result);
  return Result;
}

}  // namespace

String CalculatorButtonCaption(int AIndex) {
  if (AIndex < 0 || AIndex >= 27) return String();
  if (AIndex == cbDecimal) return String(1, FormatSettings().DecimalSeparator);
  return TranslateResourceText(CalcKeys[AIndex].Caption);
}

TColor CalculatorButtonColor(int AIndex) { return AIndex >= 0 && AIndex < 27 ? CalcKeys[AIndex].Color : clBlack; }

// ---- Display ----------------------------------------------------------------------------------------------------

TcxCalculatorEngine::~TcxCalculatorEngine() { ClearObjectLinks(this); }

Extended TcxCalculatorEngine::GetDisplayValue() {
  if (FStatus == csError) return 0;
  String Text = Trim(GetDisplayText());
  if (Text.empty()) Text = "0";
  Extended V = 0;
  // A text no conversion reads ("-", "1e", a lone separator) counts as 0.
  if (!TryStrToFloat(RemoveThousandSeparators(Text), V, FormatSettings())) return 0;
  return V;
}

void TcxCalculatorEngine::SetDisplayValue(Extended Value) {
  if (!std::isfinite(Value) || std::fabs(Value) > Extended(DBL_MAX)) {
    Error();
    return;
  }
  const int Digits = std::max(2, FPrecision);
  String Text = FloatToStrF(double(Value), ffGeneral, Digits, 0, FormatSettings());
  // The text must read back as a double: near the largest one, rounding to the shown digits
  // overflows ("1.79769313486232E308"), so the digits are cut instead.
  if (double Back = 0; !TryStrToFloat(Text, Back, FormatSettings()))
    Text = FloatToStrF(CalcDigitsCut(double(Value), Digits), ffGeneral, Digits, 0, FormatSettings());
  if (Text == GetDisplayText()) return;
  SetDisplayText(Text);
  OnDisplayChanged(this);
}

void TcxCalculatorEngine::Error() {
  FStatus = csError;
  SetDisplayText(TranslateResourceText("Error"));
  if (FBeepOnError) MessageBeep(0);
}

void TcxCalculatorEngine::EnsureValid() {
  if (FStatus != csFirst) return;
  FStatus = csValid;
  SetDisplayText("0");
}

void TcxCalculatorEngine::Reset() {
  TcxObjectLinkScope Link(this);
  FStatus = csFirst;
  SetDisplayValue(0);
  if (Link.Alive()) FOperator = cbEqual;
}

void TcxCalculatorEngine::FullReset() {
  FOperator = cbEqual;
  FStatus = csFirst;
  FMemory = 0;
}

void TcxCalculatorEngine::PasteText(const String& AText) {
  String Text = AText;
  const String Currency = FormatSettings().CurrencyString;
  if (!Currency.empty())
    for (size_t At = Text.find(Currency); At != String::npos; At = Text.find(Currency, At)) Text.erase(At, Currency.size());
  Extended V = 0;
  if (!TryStrToFloat(RemoveThousandSeparators(Trim(Text)), V, FormatSettings())) V = 0;
  TcxObjectLinkScope Link(this);
  SetDisplayValue(V);
  if (Link.Alive() && FStatus != csError) FStatus = csValid;
}

// ---- Keys -------------------------------------------------------------------------------------------------------

void TcxCalculatorEngine::ApplyOperator(int B) {
  TcxObjectLinkScope Link(this);
  if (FStatus == csValid) {
    FStatus = csFirst;
    Extended R = GetDisplayValue();
    if (B == cbPercent) {
      if (FOperator == cbDiv || FOperator == cbMul) R = R / 100;
      else if (FOperator == cbSub || FOperator == cbAdd) R = FOperand * R / 100;
    }
    switch (FOperator) {
      case cbDiv:
        if (R == 0) {
          Error();
          return;
        }
        SetDisplayValue(FOperand / R);
        break;
      case cbMul: SetDisplayValue(FOperand * R); break;
      case cbSub: SetDisplayValue(FOperand - R); break;
      case cbAdd: SetDisplayValue(FOperand + R); break;
      default: break;
    }
    if (!Link.Alive() || FStatus == csError) return;
  }
  FOperator = B;
  FOperand = GetDisplayValue();
  if (B == cbPercent || B == cbEqual) OnResultReady(this);
}

void TcxCalculatorEngine::PressButton(int AButton) {
  TcxObjectLinkScope Link(this);
  OnButtonPress(this, AButton);
  if (!Link.Alive() || AButton < 0 || AButton >= cbNone) return;
  if (FStatus == csError && AButton != cbCancelEntry && AButton != cbClear) {
    Error();
    return;
  }
  const int Precision = std::max(2, FPrecision);
  if (AButton == cbDecimal) {
    EnsureValid();
    if (!Link.Alive()) return;
    const String Text = GetDisplayText();
    if (Text.find(FormatSettings().DecimalSeparator) == String::npos)
      SetDisplayText(Text + String(1, FormatSettings().DecimalSeparator));
    return;
  }
  if (AButton >= cbNum0 && AButton <= cbNum9) {
    EnsureValid();
    if (!Link.Alive()) return;
    String Text = GetDisplayText();
    if (Text == "0") Text.clear();
    const size_t Minus = Text.find('-');
    const int Allowed = Precision + (Minus == String::npos ? 0 : int(Minus) + 1);
    if (int(Text.size()) < Allowed) {
      SetDisplayText(Text + char('0' + (AButton - cbNum0)));
    } else {
      if (Text.empty()) SetDisplayText("0");
      if (FBeepOnError) MessageBeep(0);
    }
    return;
  }
  switch (AButton) {
    case cbBack: {
      EnsureValid();
      if (!Link.Alive()) return;
      String Text = GetDisplayText();
      if (Text.size() <= 1 || (Text.size() == 2 && Text[0] == '-')) Text = "0";
      else Text.pop_back();
      SetDisplayText(Text);
      break;
    }
    case cbSign: SetDisplayValue(-GetDisplayValue()); break;
    case cbSqrt:
    case cbRev: {
      FStatus = FOperator >= cbDiv && FOperator <= cbAdd ? csValid : csFirst;
      const Extended V = GetDisplayValue();
      if (AButton == cbSqrt) {
        if (V < 0) Error();
        else SetDisplayValue(std::sqrt(V));
      } else {
        if (V == 0) Error();
        else SetDisplayValue(1 / V);
      }
      break;
    }
    case cbCancelEntry:
    case cbClear: Reset(); break;
    case cbMS:
      FStatus = csFirst;
      FMemory = GetDisplayValue();
      MemoryChanged();
      break;
    case cbMPlus:
      FStatus = csFirst;
      FMemory = FMemory + GetDisplayValue();
      MemoryChanged();
      break;
    case cbMR:
      FStatus = csFirst;
      EnsureValid();
      if (Link.Alive()) SetDisplayValue(FMemory);
      break;
    case cbMC:
      FMemory = 0;
      MemoryChanged();
      break;
    default:
      if (IsCalcOperator(AButton)) ApplyOperator(AButton);
      break;
  }
}

int TcxCalculatorEngine::ButtonOfChar(char32_t AChar) {
  switch (AChar) {
    case 8: return cbBack;
    case U'%': return cbPercent;
    case U'*': return cbMul;
    case U'+': return cbAdd;
    case U',':
    case U'.': return cbDecimal;
    case U'-': return cbSub;
    case U'/': return cbDiv;
    case U'=': return cbEqual;
    case U'@': return cbSqrt;
    default: break;
  }
  if (AChar >= U'0' && AChar <= U'9') return cbNum0 + int(AChar - U'0');
  return cbNone;
}

int TcxCalculatorEngine::ButtonOfKey(uint16_t AKey, TShiftState AShift) {
  const bool Ctrl = AShift.Contains(ssCtrl);
  switch (AKey) {
    case VK_RETURN: return cbEqual;
    case VK_ESCAPE: return cbClear;
    case VK_DELETE: return cbCancelEntry;
    case 'C': return Ctrl ? cbNone : cbClear;
    case 'L': return Ctrl ? cbMC : cbNone;
    case 'M': return Ctrl ? cbMS : cbNone;
    case 'P': return Ctrl ? cbMPlus : cbNone;
    case 'R': return Ctrl ? cbMR : cbRev;
    case VK_F9: return cbSign;
    default: return cbNone;
  }
}

// ---- Layout -----------------------------------------------------------------------------------------------------

TcxCalculatorLayout CalculateCalculatorLayout(int AButtonHeight) {
  TcxCalculatorLayout L;
  const int H = AButtonHeight;
  L.ButtonHeight = H;
  L.ButtonWidth = MulDiv(H, 28, 22);
  L.XSpace = L.YSpace = MulDiv(H, 3, 22);
  L.LargeButtonWidth = MulDiv(L.ButtonWidth, 17, 10);
  L.FontSize = MulDiv(H, 8, 22);
  L.Height = 5 * H + 6 * L.YSpace;
  L.Width = 6 * L.ButtonWidth + 8 * L.XSpace + 4;
  const int W = L.ButtonWidth, X = L.XSpace, Y = L.YSpace, B = W + 2 * X + 4;
  auto RowTop = [&](int R) { return R * (H + Y) + Y; };
  const int MemoryKeys[4] = {cbMC, cbMR, cbMS, cbMPlus};
  for (int R = 1; R <= 4; ++R) L.Buttons[size_t(MemoryKeys[R - 1])] = TRect{X, RowTop(R), X + W, (R + 1) * (H + Y)};
  const int Grid[4][5] = {{cbNum0 + 7, cbNum0 + 8, cbNum0 + 9, cbDiv, cbSqrt},
                          {cbNum0 + 4, cbNum0 + 5, cbNum0 + 6, cbMul, cbPercent},
                          {cbNum0 + 1, cbNum0 + 2, cbNum0 + 3, cbSub, cbRev},
                          {cbNum0, cbSign, cbDecimal, cbAdd, cbEqual}};
  for (int R = 1; R <= 4; ++R)
    for (int C = 0; C < 5; ++C)
      L.Buttons[size_t(Grid[R - 1][C])] =
          TRect{B + (C + 1) * X + C * W, RowTop(R), B + (C + 1) * (X + W), (R + 1) * (H + Y)};
  const int Right = B + 5 * (X + W);
  const int LW = L.LargeButtonWidth;
  L.Buttons[cbClear] = TRect{Right - LW, Y, Right, Y + H};
  L.Buttons[cbCancelEntry] = TRect{Right - LW - Y - LW, Y, Right - LW - Y, Y + H};
  L.Buttons[cbBack] = TRect{Right - 2 * (LW + Y) - LW, Y, Right - 2 * (LW + Y), Y + H};
  return L;
}

int CalculatorAutoButtonHeight(int AClientWidth, int AClientHeight) {
  const int Budget = std::min(MulDiv(AClientWidth, 131, 198), AClientHeight);
  auto Distance = [&](int N) { return std::abs(5 * N + 6 * MulDiv(N, 3, 22) - Budget); };
  int N = 22;
  while (Distance(N + 1) < Distance(N)) ++N;
  return N;
}
