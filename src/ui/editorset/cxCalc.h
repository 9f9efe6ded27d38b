#pragma once
// The calculator's engine, without a window: 27 keys, a four-function arithmetic with one pending
// operator, percent, square root, reciprocal, sign change, one memory register, backspace and two
// clear keys. It reads and writes its number as text through two overridable operations (the
// calculator control and its editor bind them to their display). The key layout for a button
// height is a pure function too.

#include <array>

#include "platform/classes/Classes.h"
#include "platform/rtl/System.h"

// Key indexes: the order is the key table's (captions, colours, layout all index by it).
enum : int {
  cbBack = 0, cbCancelEntry = 1, cbClear = 2, cbMC = 3, cbMR = 4, cbMS = 5, cbMPlus = 6, cbNum0 = 7, cbNum9 = 16,
  cbSign = 17, cbDecimal = 18, cbDiv = 19, cbMul = 20, cbSub = 21, cbAdd = 22, cbSqrt = 23, cbPercent = 24,
  cbRev = 25, cbEqual = 26, cbNone = 27
};

enum TcxCalcState { csFirst = 0, csValid = 1, csError = 2 };

// A key's caption (the decimal key shows the locale's separator) and caption colour.
String CalculatorButtonCaption(int AIndex);
TColor CalculatorButtonColor(int AIndex);

using TcxButtonPressEvent = Event<void(TObject* Sender, int& AButton)>;

class TcxCalculatorEngine : public TObject {
  BX_CLASS(TcxCalculatorEngine, TObject)
public:
  TcxCalculatorEngine() = default;
  ~TcxCalculatorEngine() override;

  TcxCalcState Status() const { return FStatus; }
  int PendingOperator() const { return FOperator; }
  Extended Operand() const { return FOperand; }
  Extended Memory() const { return FMemory; }
  int Precision() const { return FPrecision; }
  void SetPrecision(int Value) { FPrecision = Value; }
  bool BeepOnError() const { return FBeepOnError; }
  void SetBeepOnError(bool Value) { FBeepOnError = Value; }
  // "MC" and "MR" are grayed while the memory holds 0.
  bool MemoryKeysGrayed() const { return FMemory == 0; }

  // The display as text (base: held here) and as a number: 0 in the error status or for a text no
  // conversion reads.
  virtual String GetDisplayText() { return FDisplayText; }
  virtual void SetDisplayText(const String& Value) { FDisplayText = Value; }
  Extended GetDisplayValue();
  // Formats the value at max(2, Precision) significant digits; a value that is not finite or lies
  // beyond the double range is an error instead.
  void SetDisplayValue(Extended Value);

  // One key press (OnButtonPress first, which may change the key).
  void PressButton(int AButton);
  // Clipboard texts: the paste drops the currency string; unreadable text is 0.
  void PasteText(const String& AText);
  void Reset();
  void FullReset();

  // The key of a typed character (Ctrl+C and Ctrl+V are the clipboard's: none here), of a key
  // down; cbNone when none.
  static int ButtonOfChar(char32_t AChar);
  static int ButtonOfKey(uint16_t AKey, TShiftState AShift);

  TcxButtonPressEvent OnButtonPress;
  TNotifyEvent OnResultReady;
  TNotifyEvent OnDisplayChanged;

protected:
  void Error();
  void EnsureValid();
  void ApplyOperator(int AButton);
  // Repaints the memory keys after MS, M+ and MC (the control's).
  virtual void MemoryChanged() {}

private:
  TcxCalcState FStatus = csFirst;
  int FOperator = cbEqual;
  Extended FOperand = 0, FMemory = 0;
  int FPrecision = 15;
  bool FBeepOnError = true;
  String FDisplayText = "0";
};

// The key rectangles and sizes for a button height (the gaps, widths and font size follow it).
struct TcxCalculatorLayout {
  int ButtonWidth = 28, ButtonHeight = 22, LargeButtonWidth = 47, XSpace = 3, YSpace = 3, FontSize = 8;
  int Width = 198, Height = 131;
  std::array<TRect, 27> Buttons{};
};
TcxCalculatorLayout CalculateCalculatorLayout(int AButtonHeight);
// The button height that fits a client size best (never below 22).
int CalculatorAutoButtonHeight(int AClientWidth, int AClientHeight);
