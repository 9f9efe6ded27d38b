#pragma once
// The calculator's engine, without a window: 27 keys, a four-function arithmetic with one pending
// operator, percent, square root, reciprocal, sign change, one memory register, backspace and two
// clear keys. It reads and writes its number as text through two overridable operations (the
// calculator control and its editor bind them to their display). The key layout for a button
// height is a pure function too.

#include <array>
#include <memory>

#include "platform/classes/Classes.h"
#include "platform/rtl/System.h"
#include "ui/editorset/cxDropDownEditPopupEdit.h"
#include "ui/foundation/cxControls.h"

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
  // beyond the double range is an error instead. Where rounding the digits would go past the
  // double range (the largest doubles), they are cut toward zero, so the text reads back.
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

// ---- The calculator control ----------------------------------------------------------------------------------

class TcxCustomCalculator;

// The engine of a calculator control: its display is the control's, its memory keys repaint it.
class TcxCalculatorControlEngine : public TcxCalculatorEngine {
  BX_CLASS(TcxCalculatorControlEngine, TcxCalculatorEngine)
public:
  explicit TcxCalculatorControlEngine(TcxCustomCalculator* ACalculator) : FCalculator(ACalculator) {}
  String GetDisplayText() override;
  void SetDisplayText(const String& Value) override;

protected:
  void MemoryChanged() override;

private:
  TcxCustomCalculator* FCalculator;
};

// The pocket calculator drawn with push buttons of the look-and-feel painter: 27 keys driven by
// the mouse (press, drag off and back, release to act; hot keys where the painter tracks them)
// and by the keyboard (Backspace repeats with the keyboard's auto-repeat, other keys act once
// until released). The number lives in a display the control does not draw: GetDisplayText and
// SetDisplayText reach it.
class TcxCustomCalculator : public TcxControl {
  BX_CLASS(TcxCustomCalculator, TcxControl)
public:
  static void PublishProperties(TPublisher<TcxCustomCalculator>& P);
  explicit TcxCustomCalculator(TComponent* AOwner);
  ~TcxCustomCalculator() override;

  TcxCalculatorEngine* Engine() const { return FEngine.get(); }
  int Precision() const { return FEngine->Precision(); }
  void SetPrecision(int Value) { FEngine->SetPrecision(Value); }
  bool BeepOnError() const { return FEngine->BeepOnError(); }
  void SetBeepOnError(bool Value) { FEngine->SetBeepOnError(Value); }
  bool AutoFontSize() const { return FAutoFontSize; }
  void SetAutoFontSize(bool Value);
  bool ShowFocusRect() const { return FShowFocusRect; }
  void SetShowFocusRect(bool Value);
  int HotButton() const { return FHotButton; }
  int DownButton() const { return FDownButton; }
  int KeyPressedButton() const { return FKeyPressedButton; }
  bool Tracking() const { return FTracking; }
  // Whether a key shows down (held by the mouse while over it, or by a key).
  bool IsButtonDown(int AButton) const { return AButton >= 0 && AButton < cbNone && FDown[size_t(AButton)]; }
  bool IsButtonGrayed(int AButton) const;
  const TcxCalculatorLayout& Layout() const { return FLayout; }
  TRect ButtonRect(int AButton) const { return AButton >= 0 && AButton < cbNone ? FLayout.Buttons[size_t(AButton)] : TRect{}; }
  // The key under a client point (cbNone for none).
  int ButtonAt(const TPoint& P) const;
  // How a key is drawn now.
  TcxButtonState ButtonState(int AButton);
  // The font size the keys are drawn with.
  int PaintFontSize() const { return FAutoFontSize ? FLayout.FontSize : Font()->Size(); }

  Extended GetDisplayValue() { return FEngine->GetDisplayValue(); }
  void SetDisplayValue(Extended Value) { FEngine->SetDisplayValue(Value); }
  void PressButton(int AButton) { FEngine->PressButton(AButton); }
  void CopyToClipboard();
  void PasteFromClipboard();
  // Lays the keys out again for the client size (which it then takes), clearing memory, status
  // and the pending operator.
  void UpdateLayout();

  TcxLookAndFeelPainterClass GetPainter() const override;
  virtual String GetDisplayText() { return String(); }
  virtual void SetDisplayText(const String&) {}
  virtual void RequestClose(TcxEditCloseUpReason AReason) { OnCloseRequest(this, AReason); }

  TcxButtonPressEvent OnButtonPress;
  TNotifyEvent OnResultReady;
  TNotifyEvent OnDisplayChanged;
  Event<void(TObject* Sender, TcxEditCloseUpReason AReason)> OnCloseRequest;

  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(uint32_t& Key) override;
  bool HasScrollBars() const override { return false; }
  void InvalidateButton(int AButton);

protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void Resize() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DoMouseLeave(TControl* AControl) override;
  void DoFocusChanged() override;
  void HandleFontChange() override;
  bool MayFocusOnClick() override;
  virtual bool IsPopupCalculator() const { return false; }
  // A key pressed by the keyboard: shown down, acting (Back acts in the character handling).
  void PressKeyButton(int AButton);
  void ReleaseKeyButton();

private:
  friend class TcxCalculatorControlEngine;
  void EngineButtonPress(TObject* Sender, int& AButton);
  void EngineResultReady(TObject* Sender);
  void EngineDisplayChanged(TObject* Sender);
  void SetHotButton(int AButton);
  void SetButtonDown(int AButton, bool ADown);
  std::unique_ptr<TcxCalculatorControlEngine> FEngine;
  TcxCalculatorLayout FLayout;
  std::array<bool, 27> FDown{};
  int FHotButton = cbNone, FDownButton = cbNone, FKeyPressedButton = cbNone;
  bool FTracking = false, FAutoFontSize = true, FShowFocusRect = true, FResizing = false;
};

class TcxCalculator : public TcxCustomCalculator {
  BX_CLASS(TcxCalculator, TcxCustomCalculator)
public:
  using TcxCustomCalculator::TcxCustomCalculator;
};

class TcxCustomCalcEdit;

// The calculator inside the calculator editor's popup: its display is the editor's text.
class TcxPopupCalculator : public TcxCustomCalculator {
  BX_CLASS(TcxPopupCalculator, TcxCustomCalculator)
public:
  explicit TcxPopupCalculator(TComponent* AOwner);
  ~TcxPopupCalculator() override;

  TcxCustomCalcEdit* Edit() const { return FEdit; }
  void SetEdit(TcxCustomCalcEdit* Value) { FEdit = Value; }
  void ResetPressedKey() { ReleaseKeyButton(); }

  TcxLookAndFeelPainterClass GetPainter() const override;
  String GetDisplayText() override;
  void SetDisplayText(const String& Value) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(uint32_t& Key) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  bool IsPopupCalculator() const override { return true; }

private:
  TcxCustomCalcEdit* FEdit = nullptr;
};

// ---- The calculator editor ------------------------------------------------------------------------------------

inline constexpr char cxSCalcEditRegistration[] = "CalcEdit|Represents an edit control with a dropdown calculator window";

class TcxCalcEditPropertiesValues : public TcxTextEditPropertiesValues {
  BX_CLASS(TcxCalcEditPropertiesValues, TcxTextEditPropertiesValues)
public:
  static void PublishProperties(TPublisher<TcxCalcEditPropertiesValues>& P);
  using TcxTextEditPropertiesValues::TcxTextEditPropertiesValues;
  bool Precision() const { return FPrecision; }
  void SetPrecision(bool Value);
  void RestoreDefaults() override;
  void Assign(TPersistent* Source) override;

private:
  bool FPrecision = false;
};

class TcxCustomCalcEditProperties : public TcxCustomPopupEditProperties {
  BX_CLASS(TcxCustomCalcEditProperties, TcxCustomPopupEditProperties)
public:
  explicit TcxCustomCalcEditProperties(TPersistent* AOwner);

  TcxCalcEditPropertiesValues* AssignedValues() const {
    return static_cast<TcxCalcEditPropertiesValues*>(TcxCustomEditProperties::AssignedValues());
  }
  bool BeepOnError() const { return FBeepOnError; }
  void SetBeepOnError(bool Value);
  // The assigned precision (above 15 reads 15), else the data field's, else 15.
  int Precision();
  void SetPrecision(int Value);
  bool IsPrecisionStored() const { return AssignedValues()->Precision(); }
  bool QuickClose() const { return FQuickClose; }
  void SetQuickClose(bool Value);
  bool ScientificFormat() const { return FScientificFormat; }
  void SetScientificFormat(bool Value);
  bool UseThousandSeparator() const { return FUseThousandSeparator; }
  void SetUseThousandSeparator(bool Value);

  // The text of a value (editing: the number format; else DisplayFormat when assigned).
  String FormatDisplayValue(const Variant& AValue, bool AEditing);
  // The value of a text: Null for a blank or unreadable text.
  Variant TextToValue(const String& AText);
  // Whether a text reads as a number inside the double range (thousand separators ignored).
  static bool IsValidNumberText(const String& AText);

  void Assign(TPersistent* Source) override;
  TClass GetAssignedValuesClass() override { return TcxCalcEditPropertiesValues::StaticClass(); }
  TClass GetContainerClass() override;
  bool PostsValueOnPopupClose() override { return true; }
  bool FitsPopupToWorkArea() override { return false; }
  bool UsesThousandSeparators(bool) override { return FUseThousandSeparator && !FScientificFormat; }
  bool AcceptTextValue(Variant&) override { return true; }
  bool AcceptsEditValue(const Variant& AValue) override;
  bool IsNumericValueMode() override { return true; }
  void PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditing) override;

private:
  bool FBeepOnError = true, FQuickClose = false, FScientificFormat = false, FUseThousandSeparator = false;
  int FPrecision = 15;
};

class TcxCalcEditProperties : public TcxCustomCalcEditProperties {
  BX_CLASS(TcxCalcEditProperties, TcxCustomCalcEditProperties)
public:
  static void PublishProperties(TPublisher<TcxCalcEditProperties>& P);
  using TcxCustomCalcEditProperties::TcxCustomCalcEditProperties;
};

class TcxCustomCalcEdit : public TcxCustomPopupEdit {
  BX_CLASS(TcxCustomCalcEdit, TcxCustomPopupEdit)
public:
  explicit TcxCustomCalcEdit(TComponent* AOwner);
  TcxCustomCalcEdit(TComponent* AOwner, bool AIsInplace);
  ~TcxCustomCalcEdit() override;

  TcxCustomCalcEditProperties* Properties() const {
    return static_cast<TcxCustomCalcEditProperties*>(TcxCustomEdit::Properties());
  }
  TcxCustomCalcEditProperties* ActiveProperties() {
    return static_cast<TcxCustomCalcEditProperties*>(GetEffectiveProperties());
  }
  TcxPopupCalculator* Calculator() const { return FCalculator; }
  // 0 for Null or an empty text.
  double Value();
  void SetValue(double Value);
  // The value the current text stands for (as if focused).
  Variant CurrentTextValue();
  // Whether typing AChar over the selection keeps a number text.
  bool AcceptsTypedChar(char32_t AChar);

  TClass GetPropertiesClass() override { return TcxCustomCalcEditProperties::StaticClass(); }
  bool CanOpenPopup() override;
  void CreatePopupWindow() override;
  void OpenPopup() override;
  void ConfigurePopupWindow() override;
  void HandlePopupShown(TObject* Sender) override;
  void HandlePopupClosed(TObject* Sender) override;
  void HandleEditKeyPress(char32_t& Key) override;
  bool IsValidChar(char32_t AChar) override;
  void PrepareValue(const Variant& ADisplayValue, Variant& AEditValue, bool AEditFocused) override;
  void PasteFromClipboard() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void HandlePropertiesChanged(TObject* Sender) override;
  void DoEnter() override;
  void DoExit() override;
  void SynchronizeDisplayValue() override;
  // The text made again from the value: the editing form, or the display form.
  void RefreshTextFromValue(bool AEditing);

private:
  void InitializeCalcEdit();
  void CalculatorCloseRequest(TObject* Sender, TcxEditCloseUpReason AReason);
  TcxPopupCalculator* FCalculator = nullptr;
};

class TcxCalcEdit : public TcxCustomCalcEdit {
  BX_CLASS(TcxCalcEdit, TcxCustomCalcEdit)
public:
  static void PublishProperties(TPublisher<TcxCalcEdit>& P);
  explicit TcxCalcEdit(TComponent* AOwner);
  TcxCalcEditProperties* Properties() const {
    return static_cast<TcxCalcEditProperties*>(TcxCustomEdit::Properties());
  }
  void SetProperties(TcxCalcEditProperties* Value) { TcxCustomEdit::Properties()->Assign(Value); }
  TClass GetPropertiesClass() override { return TcxCalcEditProperties::StaticClass(); }
};

// The editor kind "CalcEdit" (left to the start-up registrations to call).
void cxCalcEditRegister();
void cxCalcEditUnregister();
