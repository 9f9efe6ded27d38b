#pragma once
// The time editor: the time of day in a fixed-layout mask ("00:00:00" and its shorter forms,
// with an AM/PM designator in 12-hour mode) on top of the spin editor. Editing and spinning
// change only the time and keep the date part of the value.
//
// - Layout rules the editor, its mask mode, its settings and the date editor share: formats
//   and masks, designators, the items of the text and typing into them.
// - TcxCustomTimeEditProperties: the time format, 12/24 hours, showing the date; values are
//   date-times shown in the table's display format.
// - TcxCustomTimeEdit: the editor; Value counts seconds since midnight, Time is the time of day,
//   and a spin steps the item under the caret.

#include <string>

#include "platform/classes/TypInfo.h"
#include "platform/rtl/DateTime.h"
#include "ui/editors/cxFormats.h"
#include "ui/editors/cxMaskEditModes.h"
#include "ui/editors/cxSpinEdit.h"

enum TcxTimeEditTimeFormat { tfHourMinSec, tfHourMin, tfHour };
BX_ENUM_NAMES(TcxTimeEditTimeFormat, "tfHourMinSec", "tfHourMin", "tfHour")

inline constexpr char cxSEditTimeConvertError[] = "Could not convert to time";

// The items of the text.
enum TcxTimeEditItemKind { tikHour = 0, tikMinute = 1, tikSecond = 2, tikDesignator = 3 };

// One item of a time text: its kind, where it starts (1-based) and how long it is, the form of
// its designator and whether hours count to 24. The time editor's items lie at fixed places
// (cxTimeEditItemOf); the date editor places them where its date-time format has them.
struct TcxTimeEditItem {
  TcxTimeEditItemKind Kind = tikHour;
  Integer Start = 1;
  Integer Length = 2;
  TcxAmPmFormKind AmPmForm = apfkLocale;
  bool Use24HourFormat = true;
};

// The locale's AM and PM strings; "AM" and "PM" when the locale leaves either empty or makes
// them equal (ignoring case), since the designator could then not tell them apart.
void cxTimeEditDesignators(String& AAM, String& APM);

// The display format and the edit mask of a time format, in 24- or 12-hour form. The 12-hour
// masks follow the locale's PM string (its blanks stay blanks, other characters take any
// character).
String cxTimeEditDisplayFormat(TcxTimeEditTimeFormat AFormat, bool AUse24HourFormat);
String cxTimeEditMask(TcxTimeEditTimeFormat AFormat, bool AUse24HourFormat);
// Characters of the digits part: 8, 5 or 2.
Integer cxTimeEditDigitsLength(TcxTimeEditTimeFormat AFormat);

// Seconds since midnight that a shown text stands for (the spin editor's value).
Integer cxTimeEditTextToSeconds(const String& AText, TcxTimeEditTimeFormat AFormat, bool AUse24HourFormat);

// The item at a 1-based position.
TcxTimeEditItemKind cxTimeEditItemAt(Integer APosition, TcxTimeEditTimeFormat AFormat, bool AUse24HourFormat);
// An item of the time editor's text: designator at 10 - 3 x format, the others at 3 x item + 1.
TcxTimeEditItem cxTimeEditItemOf(TcxTimeEditItemKind AKind, TcxTimeEditTimeFormat AFormat, bool AUse24HourFormat);
// The designator strings of a form: "A"/"P", "AM"/"PM" or the locale's (cxTimeEditDesignators).
void cxTimeEditItemDesignators(const TcxTimeEditItem& AItem, String& AAM, String& APM);

// Typing a character at a 1-based position inside an item (the check the date editor shares).
// Same contract as cxTimeEditAcceptChar.
bool cxTimeEditAcceptCharInItem(const TcxTimeEditItem& AItem, std::u32string& AText, Integer& ACaret, char32_t& Ch,
                                Integer APosition);

// Typing a character at a 1-based position of the shown text. The text and the caret
// (0-based selection start) may change; the answer tells whether the character is taken, and
// Ch is what the mask then writes at the caret (cleared when the change is complete already).
bool cxTimeEditAcceptChar(std::u32string& AText, Integer& ACaret, char32_t& Ch, Integer APosition,
                          TcxTimeEditTimeFormat AFormat, bool AUse24HourFormat);

// The time editor's picture-mask mode: a cleared digit becomes '0', the designator keeps its
// characters.
class TcxTimeEditMaskMode : public TcxMaskEditStandardMode {
  BX_CLASS(TcxTimeEditMaskMode, TcxMaskEditStandardMode)
  using TcxMaskEditStandardMode::TcxMaskEditStandardMode;
  char32_t BlankAt(Integer APosition) override;
};

// ---- Settings ------------------------------------------------------------------------------------------------

// The locale's formats with designators that can be told apart (cxTimeEditDesignators).
TFormatSettings cxTimeEditFormatSettings();

class TcxCustomTimeEditProperties : public TcxCustomSpinEditProperties {
  BX_CLASS(TcxCustomTimeEditProperties, TcxCustomSpinEditProperties)
public:
  explicit TcxCustomTimeEditProperties(TPersistent* AOwner);

  bool AutoCorrectHours() const { return FAutoCorrectHours; }
  void SetAutoCorrectHours(bool Value) { FAutoCorrectHours = Value; }
  bool ShowDate() const { return FShowDate; }
  void SetShowDate(bool Value);
  TcxTimeEditTimeFormat TimeFormat() const { return FTimeFormat; }
  void SetTimeFormat(TcxTimeEditTimeFormat Value);
  bool Use24HourFormat() const { return FUse24HourFormat; }
  void SetUse24HourFormat(bool Value);
  bool UseTimeFormatWhenUnfocused() const { return FUseTimeFormatWhenUnfocused; }
  void SetUseTimeFormatWhenUnfocused(bool Value);

  // The text a time shows with in the table's display format (trailing blanks cut).
  String FormatTime(TDateTime AValue);
  // A shown text as a date-time value (0 when it does not read as a time), with a date part.
  TDateTime TextToDateTime(const String& AText, double ADatePart);
  // The item under a caret (0-based selection start).
  TcxTimeEditItemKind ItemAtCaret(Integer ASelStart);

  void Assign(TPersistent* Source) override;
  TClass GetContainerClass() override;
  TcxMaskEditModeClass ModeClassForKind(TcxEditMaskKind AKind) override;
  Integer GetCircularMode() override { return FCircular ? 2 : 0; }
  bool KeepsSelectionAfterSpin() override { return true; }
  bool IsNumericValueMode() override { return false; }
  int GetFormatOptions() override { return 3; }
  bool HasDataDisplayFormat(bool AEditing) override;
  bool AcceptsEditValue(const Variant& AValue) override;
  void PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditing) override;
  void ValidateDisplayValue(Variant& ADisplayValue, String& AErrorText, bool& AError, TcxCustomEdit* AEdit) override;
  void FormatChanged() override;

protected:
  void ApplyTimeMask();

  bool FAutoCorrectHours = true;
  bool FShowDate = false;
  TcxTimeEditTimeFormat FTimeFormat = tfHourMinSec;
  bool FUse24HourFormat = true;
  bool FUseTimeFormatWhenUnfocused = true;
};

class TcxTimeEditProperties : public TcxCustomTimeEditProperties {
  BX_CLASS(TcxTimeEditProperties, TcxCustomTimeEditProperties)
public:
  static void PublishProperties(TPublisher<TcxTimeEditProperties>& P);
  using TcxCustomTimeEditProperties::TcxCustomTimeEditProperties;
};

// Adds the time editor to the registry of settings classes.
void cxRegisterTimeEditProperties();

// ---- The editor ----------------------------------------------------------------------------------------------------

class TcxCustomTimeEdit : public TcxCustomSpinEdit {
  BX_CLASS(TcxCustomTimeEdit, TcxCustomSpinEdit)
public:
  explicit TcxCustomTimeEdit(TComponent* AOwner);
  TcxCustomTimeEdit(TComponent* AOwner, bool AIsInplace);

  TcxCustomTimeEditProperties* Properties() const {
    return static_cast<TcxCustomTimeEditProperties*>(TcxCustomEdit::Properties());
  }
  TcxCustomTimeEditProperties* ActiveProperties() {
    return static_cast<TcxCustomTimeEditProperties*>(GetEffectiveProperties());
  }
  // The time of day (the absolute fractional part of the value).
  TTime Time();
  // Keeps the date part: the value becomes date part + sign(date part) x |frac(t)|.
  void SetTime(TTime Value);
  double DatePart() const { return FDatePart; }

  // Seconds since midnight, read from the shown text.
  Variant GetValue() override;
  void SetValue(const Variant& Value) override;
  bool NextValue(TcxSpinDirection ADirection, Variant& AValue) override;

  TClass GetPropertiesClass() override { return TcxCustomTimeEditProperties::StaticClass(); }
  bool AcceptCharAt(char32_t& Ch, Integer APosition) override;
  bool IsValidChar(char32_t AChar) override;
  void PrepareValue(const Variant& ADisplayValue, Variant& AEditValue, bool AEditFocused) override;
  void ApplyEditValue(const Variant& Value, bool AIsUserAction) override;
  void SetInnerEditValue(const Variant& Value) override;
  Variant GetEditingValue() override;
  void ClearEditValue() override;

protected:
  void PlaceSelectionAfterSpin(int AStart, int ALength) override;

  double FDatePart = 0;
  // Whether the time was in the afternoon before the last step (the designator's selection).
  bool FPMBeforeSpin = false;

private:
  void InitializeTimeEdit();
};

class TcxTimeEdit : public TcxCustomTimeEdit {
  BX_CLASS(TcxTimeEdit, TcxCustomTimeEdit)
public:
  static void PublishProperties(TPublisher<TcxTimeEdit>& P);
  explicit TcxTimeEdit(TComponent* AOwner);

  TcxTimeEditProperties* Properties() const { return static_cast<TcxTimeEditProperties*>(TcxCustomEdit::Properties()); }
  void SetProperties(TcxTimeEditProperties* Value) { TcxCustomEdit::Properties()->Assign(Value); }
  TcxTimeEditProperties* ActiveProperties() { return static_cast<TcxTimeEditProperties*>(GetEffectiveProperties()); }
  TClass GetPropertiesClass() override { return TcxTimeEditProperties::StaticClass(); }
};
