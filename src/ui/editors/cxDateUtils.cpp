#include "ui/editors/cxDateUtils.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "ui/editors/cxFormats.h"
#include "ui/foundation/cxClasses.h"

TcxSmartDateTextHook SmartDateTextHook = nullptr;

namespace {

// Resource texts of the keywords.
const char* const cxSDateKeywordTexts[cxSmartDateKeywordCount] = {
    "today",  "yesterday", "tomorrow", "Sunday", "Monday", "Tuesday", "Wednesday",
    "Thursday", "Friday",  "Saturday", "first",  "second", "third",   "fourth",
    "fifth",  "sixth",     "seventh",  "bom",    "eom",    "now"};

const Word cxMonthDayTable[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool UseLocaleMode() { return !GetFormatController().UsePlatformDateTimeFormats(); }

// Every date separator of the text as a blank (locale mode lets the user type either).
String ReplaceDateSeparatorByBlank(const String& AText) {
  String result = AText;
  const char sep = FormatSettings().DateSeparator;
  if (sep != 0) std::replace(result.begin(), result.end(), sep, ' ');
  return result;
}

// Longer keywords first, so that a keyword that starts another never hides it; equal lengths
// in descending case-insensitive order.
bool CompareKeywordsLongestFirst(const std::pair<String, int>& A, const std::pair<String, int>& B) {
  const size_t la = Utf8Length(A.first), lb = Utf8Length(B.first);
  if (la != lb) return la > lb;
  return AnsiCompareText(A.first, B.first) > 0;
}

// The index of the keyword the text starts with (case-insensitive), or -1.
int MatchSmartDateKeyword(const TcxSmartDateKeywords& AKeywords, const String& AText,
                          size_t& AKeywordBytes) {
  std::vector<std::pair<String, int>> list;
  for (int i = 0; i < cxSmartDateKeywordCount; ++i)
    if (!AKeywords[i].empty()) list.emplace_back(AKeywords[i], i);
  std::stable_sort(list.begin(), list.end(), CompareKeywordsLongestFirst);
  for (const auto& [keyword, index] : list) {
    const size_t length = Utf8Length(keyword);
    const String head = Utf8Copy(AText, 0, length);
    if (Utf8Length(head) == length && AnsiSameText(head, keyword)) {
      AKeywordBytes = head.size();
      return index;
    }
  }
  return -1;
}

TDateTime LastDayOfMonth(TDateTime AToday) {
  Word y, m, d;
  DecodeDate(AToday, y, m, d);
  return EncodeDate(y, m, MonthDayCount(y, m));
}

bool ParseSmartDateKeyword(const String& AText, TDateTime& ADate) {
  const TcxSmartDateKeywords keywords = GetSmartDateKeywords();
  size_t keywordBytes = 0;
  const int index = MatchSmartDateKeyword(keywords, AText, keywordBytes);
  if (index < 0) return SmartDateTextHook ? SmartDateTextHook(AText, ADate) : false;

  const TDateTime today = Date();
  TDateTime result = today;
  if (index == 0) {
    result = today;
  } else if (index == 1) {
    result = today - 1;
  } else if (index == 2) {
    result = today + 1;
  } else if (index >= 3 && index <= 9) {
    const int d = (index - 2) - DayOfWeek(today);
    result = d >= 0 ? today + d : today + 7 + d;
  } else if (index >= 10 && index <= 16) {
    result = today - (LocalWeekDayIndex(today) - (index - 10));
  } else if (index == 17) {
    result = StartOfTheMonth(today);
  } else if (index == 18) {
    result = LastDayOfMonth(today);
  } else {
    result = Now();
  }

  const String rest = Trim(AText.substr(keywordBytes));
  if (rest.size() >= 2 && (rest[0] == '+' || rest[0] == '-')) {
    Integer offset = 0;
    if (TryStrToInt(Trim(rest.substr(1)), offset)) result += rest[0] == '+' ? offset : -double(offset);
  }
  ADate = result;
  return true;
}

// Whether a converted value is a date the editors can hold.
bool IsValidParsedDate(TDateTime ADate) {
  if (!(ADate > -2147483648.0 && ADate < 2147483647.0)) return false;
  Word y, m, d;
  DecodeDate(ADate, y, m, d);
  return d != 0 && y <= MaxYear;
}

bool HasTimePart(TDateTime ADate) { return Frac(ADate) != 0; }

String DateTimeToLocaleText(TDateTime ADate, bool AFourDigitYear) {
  if (!UseLocaleMode()) return FormatDateTime(GetDisplayDateFormat(AFourDigitYear, HasTimePart(ADate)), ADate);
  String text = FormatDateTime(GetDisplayDateFormat(AFourDigitYear, false), ADate);
  if (HasTimePart(ADate)) text += " " + FormatDateTime(FormatSettings().LongTimeFormat, ADate);
  return text;
}

}  // namespace

TcxSmartDateKeywords GetSmartDateKeywords() {
  TcxSmartDateKeywords keywords;
  for (int i = 0; i < cxSmartDateKeywordCount; ++i) keywords[i] = TranslateResourceText(cxSDateKeywordTexts[i]);
  return keywords;
}

// ---- month arithmetic --------------------------------------------------------------------------

void StepToPreviousMonth(Word& AYear, Word& AMonth) {
  if (AMonth <= 1) {
    AMonth = 12;
    --AYear;
  } else {
    --AMonth;
  }
}

void StepToNextMonth(Word& AYear, Word& AMonth) {
  if (AMonth >= 12) {
    AMonth = 1;
    ++AYear;
  } else {
    ++AMonth;
  }
}

Integer ShiftMonths(Word& AYear, Word& AMonth, Integer ACount) {
  int year = AYear + ACount / 12;
  int month = ACount % 12 + AMonth;
  if (month <= 0) {
    --year;
    month += 12;
  }
  if (month > 12) {
    ++year;
    month -= 12;
  }
  AYear = static_cast<Word>(year);
  AMonth = static_cast<Word>(month);
  return ACount / 12;
}

Word DatePartOf(TcxDatePart AKind, TDateTime ADate) {
  Word y, m, d;
  DecodeDate(ADate, y, m, d);
  switch (AKind) {
    case dpYear: return y;
    case dpMonth: return m;
    default: return d;
  }
}

bool IsGregorianLeapYear(Word AYear) {
  return (AYear % 4 == 0 && AYear % 100 != 0) || AYear % 400 == 0;
}

Word MonthDayCount(Word AYear, Word AMonth) {
  if (AMonth < 1 || AMonth > 12) return 0;
  return cxMonthDayTable[AMonth - 1] + (AMonth == 2 && IsGregorianLeapYear(AYear) ? 1 : 0);
}

Integer ClampDayToMonth(Word AYear, Word AMonth, Integer ADay) {
  if (ADay <= 0) return 1;
  const Integer count = MonthDayCount(AYear, AMonth);
  return ADay > count ? count : ADay;
}

TDateTime TimePartOf(TDateTime ADate) { return Frac(ADate); }

TDateTime DateOnlyOf(TDateTime ADate) { return std::trunc(ADate); }

Integer LocalWeekDayIndex(TDateTime ADate) {
  Integer d = DayOfWeek(ADate) - GetFormatController().FirstWeekDay() - 1;
  if (d < 0) d += 7;
  return d;
}

TDateTime GetMinDateValue() { return EncodeDate(MinYear, 1, 1); }

bool IsDateInRange(TDateTime ADate) { return ADate >= GetMinDateValue() && ADate <= MaxDateValue; }

TDateTime EncodeDateChecked(Integer AYear, Integer AMonth, Integer ADay) {
  TDateTime Result = 0;
  if (AYear < MinYear || AYear > MaxYear || AMonth < 1 || AMonth > 12 || ADay < 1 ||
      !TryEncodeDate(Word(AYear), Word(AMonth), Word(ADay), Result))
    return -699999;
  return Result;
}

// ---- text ----------------------------------------------------------------------------------------

bool ParseDateText(const String& AText, TDateTime& ADate) {
  const String text = Trim(AText);
  if (text.empty()) return false;
  try {
    // Keywords first: a date separator such as "-" must stay the sign of an offset
    // ("today-5") rather than become a blank.
    TDateTime value = NullDate;
    if (!ParseSmartDateKeyword(text, value)) {
      const bool localeMode = UseLocaleMode();
      const String plain = localeMode ? ReplaceDateSeparatorByBlank(text) : text;
      if (!TryStrToDateTime(plain, value, FormatSettings())) {
        ADate = NullDate;
        return false;
      }
    }
    if (!IsValidParsedDate(value)) {
      ADate = NullDate;
      return false;
    }
    ADate = value;
    return true;
  } catch (const std::exception&) {
    ADate = NullDate;
    return false;
  }
}

bool ConvertTextToDate(const String& AText, bool ALocaleMode, TDateTime& ADate) {
  ADate = NullDate;
  try {
    const String text = ALocaleMode ? ReplaceDateSeparatorByBlank(Trim(AText)) : AText;
    TDateTime value;
    if (!TryStrToDateTime(text, value, FormatSettings())) return false;
    ADate = value;
    return true;
  } catch (const std::exception&) {
    ADate = NullDate;
    return false;
  }
}

String GetDisplayDateFormat(bool AFourDigitYear, bool AHasTime) {
  const TFormatSettings& fs = FormatSettings();
  String format = fs.ShortDateFormat;
  if (AHasTime && !UseLocaleMode()) format += " " + fs.LongTimeFormat;
  if (AFourDigitYear) {
    const String lower = LowerCase(format);
    const size_t pos = lower.find("yy");
    if (pos != String::npos && lower.find("yyy") == String::npos)
      format.insert(pos + 2, String(2, format[pos]));
  }
  return format;
}

void DateValueToText(bool AUseMaskFormat, bool AWithTime, bool AFourDigitYear, String& AText,
                     TDateTime ADate) {
  AText.clear();
  if (ADate == NullDate) return;
  try {
    if (AUseMaskFormat) {
      const TcxFormatController& controller = GetFormatController();
      AText = AWithTime ? FormatDateTime(controller.MaskedDateTimeDisplayFormat(), ADate)
                        : FormatDateTime(controller.MaskedDateDisplayFormat(), DateOnlyOf(ADate));
    } else {
      AText = DateTimeToLocaleText(ADate, AFourDigitYear);
    }
  } catch (const std::exception&) {
    AText.clear();
  }
}

bool VarIsNullDate(const Variant& AValue) {
  if (!(VarType(AValue) == varDate || VarIsNumeric(AValue))) return false;
  try {
    return AValue.AsDouble() == NullDate;
  } catch (const std::exception&) {
    return false;
  }
}

// ---- masks -------------------------------------------------------------------------------------

String QuoteLiteralRuns(const String& AText, const char* AApostrophe) {
  String result;
  bool open = false;
  for (char c : AText) {
    if (c == '\'') {
      if (open) {
        result += '\'';
        open = false;
      }
      result += AApostrophe;
    } else {
      if (!open) {
        result += '\'';
        open = true;
      }
      result += c;
    }
  }
  if (open) result += '\'';
  return result;
}

String QuoteRegExprLiteral(const String& AText) { return QuoteLiteralRuns(AText, "\\'"); }

void AddSmartDateKeywordsToRegExpr(String& AExpr, bool AWithNow) {
  const TcxSmartDateKeywords keywords = GetSmartDateKeywords();
  String alternatives;
  const int count = AWithNow ? cxSmartDateKeywordCount : cxSmartDateKeywordCount - 1;
  for (int i = 0; i < count; ++i) {
    const String quoted = QuoteRegExprLiteral(keywords[i]);
    if (quoted.empty()) continue;
    if (!alternatives.empty()) alternatives += '|';
    alternatives += quoted;
  }
  AExpr = "(" + AExpr + ")|(" + alternatives + ")((\\+|-)\\d(\\d(\\d\\d?)?)?)?";
}
