#pragma once
// The spin editor: a number in a masked editor with two or four spin buttons. The value moves
// by Increment or LargeIncrement through the buttons, the arrow and page keys and the wheel,
// stays inside MinValue..MaxValue or wraps around (Circular). A held button repeats: once at
// once, again after 400 ms, then every 100 ms.
//
// The value arithmetic (cxSpinNextValue and the parsing) is shared with the time editor.

#include "platform/classes/TypInfo.h"
#include "platform/rtl/Variants.h"
#include "ui/editors/cxMaskEdit.h"

class TcxTimer;

enum TcxSpinEditButtonsPosition { sbpHorzLeftRight, sbpHorzRight, sbpVert };
BX_ENUM_NAMES(TcxSpinEditButtonsPosition, "sbpHorzLeftRight", "sbpHorzRight", "sbpVert")
enum TcxSpinEditValueType { vtInt, vtFloat };
BX_ENUM_NAMES(TcxSpinEditValueType, "vtInt", "vtFloat")
// The four spin buttons sit in the editor's button list in this order, so that a button's
// index is its direction.
enum TcxSpinDirection { sdDown = 0, sdUp = 1, sdFastDown = 2, sdFastUp = 3 };

inline constexpr char cxSEditNumericValueConvertError[] = "Invalid numeric value";

// What a step depends on. Circular mode: 0 no step past a bound, 1 clamp at the bound,
// 2 wrap around.
struct TcxSpinStepRules {
  TcxSpinEditValueType ValueType = vtFloat;
  double Increment = 1;
  double LargeIncrement = 10;
  Variant MinValue;  // of the value type
  Variant MaxValue;
  Integer CircularMode = 1;
};

// The value one step from ACurrent in a direction; false when the step does nothing.
bool cxSpinNextValue(const Variant& ACurrent, TcxSpinDirection ADirection, const TcxSpinStepRules& ARules,
                     Variant& AResult);
// A numeric variant as a double (vtFloat) or a 64-bit integer (vtInt); others unchanged.
Variant cxSpinConvertToValueType(const Variant& AValue, TcxSpinEditValueType AValueType);
// Parses a number of the value type: vtFloat within -1.7e308..1.7e308, vtInt as a 64-bit
// integer.
bool cxSpinParseValueText(const String& AText, TcxSpinEditValueType AValueType, Variant& AValue);

// ---- Settings ------------------------------------------------------------------------------------------------

class TcxCustomSpinEditProperties;

class TcxSpinEditButtons : public TPersistent {
  BX_CLASS(TcxSpinEditButtons, TPersistent)
public:
  static void PublishProperties(TPublisher<TcxSpinEditButtons>& P);
  explicit TcxSpinEditButtons(TcxCustomSpinEditProperties* AOwner = nullptr) : FOwner(AOwner) {}
  TcxSpinEditButtonsPosition Position() const { return FPosition; }
  void SetPosition(TcxSpinEditButtonsPosition Value);
  bool ShowFastButtons() const { return FShowFastButtons; }
  void SetShowFastButtons(bool Value);
  void Assign(TPersistent* Source) override;

private:
  void Changed();
  TcxCustomSpinEditProperties* FOwner;
  TcxSpinEditButtonsPosition FPosition = sbpVert;
  bool FShowFastButtons = false;
};

using TcxSpinEditGetValueEvent =
    Event<void(TObject* Sender, const String& AText, Variant& AValue, String& AErrorText, bool& AError)>;

class TcxCustomSpinEditProperties : public TcxCustomMaskEditProperties {
  BX_CLASS(TcxCustomSpinEditProperties, TcxCustomMaskEditProperties)
public:
  explicit TcxCustomSpinEditProperties(TPersistent* AOwner);
  ~TcxCustomSpinEditProperties() override;

  TcxSpinEditButtons* SpinButtons() const { return FSpinButtons.get(); }
  void SetSpinButtons(TcxSpinEditButtons* Value) { FSpinButtons->Assign(Value); }
  bool CanEdit() const { return FCanEdit; }
  void SetCanEdit(bool Value);
  bool Circular() const { return FCircular; }
  void SetCircular(bool Value);
  double Increment() const { return FIncrement; }
  void SetIncrement(double Value);
  double LargeIncrement() const { return FLargeIncrement; }
  bool IsIncrementStored() const { return FIncrement != 1; }
  bool IsLargeIncrementStored() const { return FLargeIncrement != 10; }
  void SetLargeIncrement(double Value);
  bool ExceptionOnInvalidInput() const { return FExceptionOnInvalidInput; }
  void SetExceptionOnInvalidInput(bool Value) { FExceptionOnInvalidInput = Value; }
  bool UseCtrlIncrement() const { return FUseCtrlIncrement; }
  void SetUseCtrlIncrement(bool Value);
  // The assigned value type; without one the bound data's float flag, else vtFloat.
  TcxSpinEditValueType ValueType();
  void SetValueType(TcxSpinEditValueType Value);
  bool IsValueTypeAssigned() const { return FValueTypeAssigned; }

  TcxSpinEditGetValueEvent OnGetValue;

  // The bounds in force as values of the type, else the type's extremes.
  Variant GetMinValueOfType();
  Variant GetMaxValueOfType();
  // 2 wrap around, 1 clamp at a bound, 0 no step past a bound.
  virtual Integer GetCircularMode() { return FCircular ? 2 : 1; }
  Variant ConvertToValueType(const Variant& AValue) { return cxSpinConvertToValueType(AValue, ValueType()); }
  bool ParseValueText(const String& AText, Variant& AValue) { return cxSpinParseValueText(AText, ValueType(), AValue); }
  TcxSpinStepRules StepRules();
  // The value of a shown text; failures raise only when asked (and ExceptionOnInvalidInput is
  // on), else they give AFallback (AError tells).
  Variant TextToValue(const String& AText, bool ARaise, const Variant& AFallback, TcxCustomEdit* AEdit, bool& AError,
                      String& AErrorText);
  // Whether the selection is put back after a spin (the time editor) or the caret goes to the end.
  virtual bool KeepsSelectionAfterSpin() { return false; }

  void Assign(TPersistent* Source) override;
  TClass GetContainerClass() override;
  TcxCustomEditViewDataClass GetViewDataClass() override;
  TClass GetViewInfoClass() override;
  bool IsNumericValueMode() override { return true; }
  bool HasDataDisplayFormat(bool AEditing) override;
  bool AcceptsEditValue(const Variant& AValue) override;
  void ValidateDisplayValue(Variant& ADisplayValue, String& AErrorText, bool& AError, TcxCustomEdit* AEdit) override;
  // Makes the edit value acceptable: numbers and number texts of the type; false to reject.
  bool PrepareEditValue(const Variant& AValue, Variant& AResult);

protected:
  std::unique_ptr<TcxSpinEditButtons> FSpinButtons;
  bool FCanEdit = true;
  bool FCircular = false;
  double FIncrement = 1;
  double FLargeIncrement = 10;
  bool FExceptionOnInvalidInput = false;
  bool FUseCtrlIncrement = false;
  TcxSpinEditValueType FValueType = vtFloat;
  bool FValueTypeAssigned = false;

  friend class TcxSpinEditButtons;
  void SpinButtonsChanged(bool AFastButtonsChanged);
};

class TcxSpinEditProperties : public TcxCustomSpinEditProperties {
  BX_CLASS(TcxSpinEditProperties, TcxCustomSpinEditProperties)
public:
  static void PublishProperties(TPublisher<TcxSpinEditProperties>& P);
  using TcxCustomSpinEditProperties::TcxCustomSpinEditProperties;
};

void cxRegisterSpinEditProperties();

// ---- View --------------------------------------------------------------------------------------------------------

class TcxSpinEditViewInfo : public TcxCustomTextEditViewInfo {
  BX_CLASS(TcxSpinEditViewInfo, TcxCustomTextEditViewInfo)
public:
  using TcxCustomTextEditViewInfo::TcxCustomTextEditViewInfo;
  int ArrowSize = 0;
  TcxSpinEditButtonsPosition ButtonsPosition = sbpVert;
  TPoint DelimiterLine[2]{};
  // A button a key holds down (collection index), -1 when none.
  int KeyHeldButton = -1;
  void DrawButtonContent(TcxCanvas& ACanvas, int AIndex, TColor AFillColor, TColor ATextColor,
                         const TRect& AContentRect) override;
  // Spin buttons paint themselves per style: the "Spin" theme parts, frames that let
  // neighbouring buttons share one line in the hot-flat style, highlight edges in the flat ones.
  void DrawButtonBorderAndContent(TcxCanvas& ACanvas, int AIndex) override;
};

class TcxSpinEditViewData : public TcxCustomTextEditViewData {
  BX_CLASS(TcxSpinEditViewData, TcxCustomTextEditViewData)
public:
  using TcxCustomTextEditViewData::TcxCustomTextEditViewData;
  TcxCustomSpinEditProperties* SpinProperties() const { return static_cast<TcxCustomSpinEditProperties*>(Properties); }
  void CalculateButtonBounds(TcxCanvas& ACanvas, TcxCustomEditViewInfo* AViewInfo, int AButtonVisibleIndex,
                             TRect& AButtonsRect) override;
  bool IsButtonHeldDown(TcxCustomEditViewInfo* AViewInfo, int AButtonVisibleIndex) override;
  void CalculateButtonNativeInfo(TcxEditButtonViewInfo* AButtonViewInfo) override;

private:
  TRect FButtonArea{};
};

// ---- The editor ----------------------------------------------------------------------------------------------------

class TcxCustomSpinEdit : public TcxCustomMaskEdit {
  BX_CLASS(TcxCustomSpinEdit, TcxCustomMaskEdit)
public:
  explicit TcxCustomSpinEdit(TComponent* AOwner);
  TcxCustomSpinEdit(TComponent* AOwner, bool AIsInplace);
  ~TcxCustomSpinEdit() override;

  TcxCustomSpinEditProperties* Properties() const {
    return static_cast<TcxCustomSpinEditProperties*>(TcxCustomEdit::Properties());
  }
  TcxCustomSpinEditProperties* ActiveProperties() {
    return static_cast<TcxCustomSpinEditProperties*>(GetEffectiveProperties());
  }
  // One step in a direction; true when the text changed.
  bool Spin(TcxSpinDirection ADirection);
  virtual Variant GetValue();
  virtual void SetValue(const Variant& Value);
  void StopSpinning();
  void ClampValue();
  TcxTimer* RepeatTimer() const { return FTimer.get(); }
  int KeyHeldButton() const { return FKeyHeldButton; }
  // The next value of a step; false when there is none.
  virtual bool NextValue(TcxSpinDirection ADirection, Variant& AValue);

  TClass GetPropertiesClass() override { return TcxCustomSpinEditProperties::StaticClass(); }
  void HandleEditKeyDown(uint16_t& Key, TShiftState Shift) override;
  void HandleEditKeyUp(uint16_t& Key, TShiftState Shift) override;
  void HandleEditKeyPress(char32_t& Key) override;
  bool IsValidChar(char32_t AChar) override;
  void HandleButtonClick(int AButtonVisibleIndex) override;
  void PrepareValue(const Variant& ADisplayValue, Variant& AEditValue, bool AEditFocused) override;
  void InternalSetEditValue(const Variant& Value) override;
  void HandlePropertiesChanged(TObject* Sender) override;
  void HandleFocusStateChange() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void PasteFromClipboard() override;
  void CutToClipboard() override;

protected:
  // Puts the selection back after a step that changed the text, when the settings keep it.
  virtual void PlaceSelectionAfterSpin(int AStart, int ALength) { SetSelection(AStart, ALength); }
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  void RepeatTick(TObject* Sender);

  Variant FStoredValue;
  bool FTyped = false;
  int FKeyHeldButton = -1;
  std::unique_ptr<TcxTimer> FTimer;

private:
  void InitializeSpinEdit();
};

class TcxSpinEdit : public TcxCustomSpinEdit {
  BX_CLASS(TcxSpinEdit, TcxCustomSpinEdit)
public:
  static void PublishProperties(TPublisher<TcxSpinEdit>& P);
  explicit TcxSpinEdit(TComponent* AOwner);

  TcxSpinEditProperties* Properties() const { return static_cast<TcxSpinEditProperties*>(TcxCustomEdit::Properties()); }
  void SetProperties(TcxSpinEditProperties* Value) { TcxCustomEdit::Properties()->Assign(Value); }
  TcxSpinEditProperties* ActiveProperties() { return static_cast<TcxSpinEditProperties*>(GetEffectiveProperties()); }
  TClass GetPropertiesClass() override { return TcxSpinEditProperties::StaticClass(); }
};
