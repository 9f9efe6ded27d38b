// Layout rules of the time editor: formats and masks, designators, typing into the items.
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "ui/editors/cxStandardMask.h"
#include "ui/editors/cxTimeEdit.h"

namespace {

char32_t TimeEditUpper(char32_t c) {
  const String s = AnsiUpperCase(Utf8Encode(c));
  size_t pos = 0;
  return s.empty() ? c : Utf8DecodeReplacing(s, pos);
}

bool TimeEditSameChar(char32_t a, char32_t b) { return TimeEditUpper(a) == TimeEditUpper(b); }

bool TimeEditDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

Integer TimeEditTwoDigits(const std::u32string& t, size_t at) {
  if (at >= t.size()) return 0;
  const char32_t a = t[at], b = at + 1 < t.size() ? t[at + 1] : U'0';
  return (TimeEditDigit(a) ? Integer(a - U'0') : 0) * 10 + (TimeEditDigit(b) ? Integer(b - U'0') : 0);
}

}  // namespace

void cxTimeEditDesignators(String& AAM, String& APM) {
  const TFormatSettings& settings = FormatSettings();
  AAM = settings.TimeAMString;
  APM = settings.TimePMString;
  if (AAM.empty() || APM.empty() || AnsiSameText(AAM, APM)) {
    AAM = "AM";
    APM = "PM";
  }
}

Integer cxTimeEditDigitsLength(TcxTimeEditTimeFormat AFormat) { return 8 - 3 * Integer(AFormat); }

String cxTimeEditDisplayFormat(TcxTimeEditTimeFormat AFormat, bool AUse24HourFormat) {
  static const char* const formats[3][2] = {
      {"hh:nn:ss ampm", "hh:nn:ss"}, {"hh:nn ampm", "hh:nn"}, {"hh ampm", "hh"}};
  return formats[AFormat][AUse24HourFormat ? 1 : 0];
}

String cxTimeEditMask(TcxTimeEditTimeFormat AFormat, bool AUse24HourFormat) {
  static const char* const digits[3] = {"00:00:00", "00:00", "00"};
  if (AUse24HourFormat) return String(digits[AFormat]) + ";1;0";
  String am, pm;
  cxTimeEditDesignators(am, pm);
  String tail = " ";
  size_t pos = 0;
  while (pos < pm.size()) tail += Utf8DecodeReplacing(pm, pos) == U' ' ? ' ' : 'c';
  while (!tail.empty() && tail.back() == ' ') tail.pop_back();
  return String(digits[AFormat]) + tail + ";1;0";
}

Integer cxTimeEditTextToSeconds(const String& AText, TcxTimeEditTimeFormat AFormat, bool AUse24HourFormat) {
  const std::u32string t = bx_ui_editors::MaskTextDecode(AText);
  Integer hours = TimeEditTwoDigits(t, 0);
  if (!AUse24HourFormat) hours %= 12;
  Integer result = hours * 3600;
  if (AFormat != tfHour) result += TimeEditTwoDigits(t, 3) * 60;
  if (AFormat == tfHourMinSec) result += TimeEditTwoDigits(t, 6);
  if (!AUse24HourFormat) {
    String am, pm;
    cxTimeEditDesignators(am, pm);
    String text = AText;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.size() >= pm.size() && text.compare(text.size() - pm.size(), pm.size(), pm) == 0) result += 43200;
  }
  return result;
}

TcxTimeEditItemKind cxTimeEditItemAt(Integer APosition, TcxTimeEditTimeFormat AFormat, bool AUse24HourFormat) {
  const Integer digits = cxTimeEditDigitsLength(AFormat);
  if (!AUse24HourFormat && APosition > digits) return tikDesignator;
  const Integer item = std::min<Integer>(std::max<Integer>(0, (APosition - 1) / 3), 2 - Integer(AFormat));
  return TcxTimeEditItemKind(item);
}

TcxTimeEditItem cxTimeEditItemOf(TcxTimeEditItemKind AKind, TcxTimeEditTimeFormat AFormat, bool AUse24HourFormat) {
  TcxTimeEditItem item;
  item.Kind = AKind;
  item.Start = AKind == tikDesignator ? 10 - 3 * Integer(AFormat) : 3 * Integer(AKind) + 1;
  item.Length = 2;
  item.AmPmForm = apfkLocale;
  item.Use24HourFormat = AUse24HourFormat;
  return item;
}

void cxTimeEditItemDesignators(const TcxTimeEditItem& AItem, String& AAM, String& APM) {
  switch (AItem.AmPmForm) {
    case apfkAP:
      AAM = "A";
      APM = "P";
      break;
    case apfkAMPM:
      AAM = "AM";
      APM = "PM";
      break;
    default:
      cxTimeEditDesignators(AAM, APM);
      break;
  }
}

bool cxTimeEditAcceptChar(std::u32string& AText, Integer& ACaret, char32_t& Ch, Integer APosition,
                          TcxTimeEditTimeFormat AFormat, bool AUse24HourFormat) {
  const TcxTimeEditItemKind kind = cxTimeEditItemAt(APosition, AFormat, AUse24HourFormat);
  return cxTimeEditAcceptCharInItem(cxTimeEditItemOf(kind, AFormat, AUse24HourFormat), AText, ACaret, Ch, APosition);
}

bool cxTimeEditAcceptCharInItem(const TcxTimeEditItem& AItem, std::u32string& AText, Integer& ACaret, char32_t& Ch,
                                Integer APosition) {
  if (APosition < AItem.Start) return false;
  if (AItem.Kind == tikDesignator) {
    String amText, pmText;
    cxTimeEditItemDesignators(AItem, amText, pmText);
    const std::u32string am = bx_ui_editors::MaskTextDecode(amText), pm = bx_ui_editors::MaskTextDecode(pmText);
    const size_t start = size_t(AItem.Start - 1);  // 0-based
    const size_t j = size_t(APosition - AItem.Start);
    size_t k = 0;
    while (k < am.size() && k < pm.size() && TimeEditSameChar(am[k], pm[k])) ++k;
    if (j < k) {
      if (j >= am.size() || !TimeEditSameChar(Ch, am[j])) return false;
      Ch = am[j];
      return true;
    }
    if (j > k) {
      if (start + j >= AText.size()) return false;
      if (!TimeEditSameChar(Ch, AText[start + j])) return false;
      Ch = AText[start + j];
      return true;
    }
    const std::u32string* chosen = nullptr;
    if (k < am.size() && TimeEditSameChar(Ch, am[k])) chosen = &am;
    else if (k < pm.size() && TimeEditSameChar(Ch, pm[k])) chosen = &pm;
    if (!chosen) return false;
    // The designator's old characters give way to the chosen string; what follows it stays.
    const size_t from = std::min(start, AText.size());
    auto StartsWith = [&](const std::u32string& d) {
      if (AText.size() - from < d.size()) return false;
      for (size_t i = 0; i < d.size(); ++i)
        if (!TimeEditSameChar(AText[from + i], d[i])) return false;
      return true;
    };
    size_t oldLength = std::min(AText.size() - from, std::max(am.size(), pm.size()));
    if (StartsWith(am) && (!StartsWith(pm) || am.size() >= pm.size())) oldLength = am.size();
    else if (StartsWith(pm)) oldLength = pm.size();
    AText.replace(from, oldLength, *chosen);
    ACaret = AItem.Start - 1 + 2;
    Ch = 0;
    return true;
  }
  if (!TimeEditDigit(Ch)) return false;
  const size_t itemStart = size_t(AItem.Start - 1);  // 0-based
  if (itemStart + 1 >= AText.size()) return false;
  const size_t d = size_t(APosition - AItem.Start);
  if (d > 1) return false;
  const Integer lo = AItem.Kind == tikHour && !AItem.Use24HourFormat ? 1 : 0;
  const Integer hi = AItem.Kind == tikHour ? (AItem.Use24HourFormat ? 23 : 12) : 59;
  std::u32string item = AText.substr(itemStart, 2);
  item[d] = Ch;
  const Integer value = Integer(item[0] - U'0') * 10 + (TimeEditDigit(item[1]) ? Integer(item[1] - U'0') : 0);
  if (TimeEditDigit(item[0]) && TimeEditDigit(item[1]) && value >= lo && value <= hi) return true;
  if (d == 0) {
    // The first digit: the item becomes a valid pair and the caret goes on to its second digit,
    // where the mask writes the second character.
    const char32_t oldFirst = AText[itemStart];
    char32_t first, second;
    if (Ch == U'0') {
      first = U'0';
      second = oldFirst;
    } else if (Integer(Ch - U'0') > hi / 10) {
      first = U'0';
      second = Ch;
    } else {
      first = Ch;
      second = U'0';
    }
    AText[itemStart] = first;
    ACaret = Integer(itemStart) + 1;
    Ch = second;
    return true;
  }
  if (Ch == U'0') return false;
  AText[itemStart] = U'0';
  return true;
}

char32_t TcxTimeEditMaskMode::BlankAt(Integer APosition) {
  const Integer index = APosition - 1;
  if (index >= 0 && index < Mask().Count() && IsA<TcxStandardMaskNumericItem>(Mask().Items(index))) return U'0';
  return 0;
}
