#pragma once
// The time editor: the time of day in a fixed-layout mask ("00:00:00" and its shorter forms,
// with an AM/PM designator in 12-hour mode) on top of the spin editor. Editing and spinning
// change only the time and keep the date part of the value.
//
// This part holds the layout rules the editor, its mask mode and its settings share.

#include <string>

#include "platform/classes/TypInfo.h"
#include "ui/editors/cxMaskEditModes.h"

enum TcxTimeEditTimeFormat { tfHourMinSec, tfHourMin, tfHour };
BX_ENUM_NAMES(TcxTimeEditTimeFormat, "tfHourMinSec", "tfHourMin", "tfHour")

inline constexpr char cxSEditTimeConvertError[] = "Could not convert to time";

// The items of the text.
enum TcxTimeEditItemKind { tikHour = 0, tikMinute = 1, tikSecond = 2, tikDesignator = 3 };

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
