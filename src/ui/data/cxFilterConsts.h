#pragma once
// The texts of the filter: operator captions and the words of filter captions and filter
// drop-downs. Every text passes through the translation hook before use.

#include <functional>

#include "platform/rtl/System.h"

// Text in, text out. Empty: texts are used unchanged. The editors set it at start-up to the
// string localizer.
using TcxFilterTranslateProc = std::function<String(const String&)>;
extern TcxFilterTranslateProc FilterCaptionTranslator;

// The text through the translation hook.
String cxGetFilterText(const char* AResourceText);

inline constexpr const char* cxSFilterOperatorEqual = "equals";
inline constexpr const char* cxSFilterOperatorNotEqual = "does not equal";
inline constexpr const char* cxSFilterOperatorLess = "is less than";
inline constexpr const char* cxSFilterOperatorLessEqual = "is less than or equal to";
inline constexpr const char* cxSFilterOperatorGreater = "is greater than";
inline constexpr const char* cxSFilterOperatorGreaterEqual = "is greater than or equal to";
inline constexpr const char* cxSFilterOperatorLike = "like";
inline constexpr const char* cxSFilterOperatorNotLike = "not like";
inline constexpr const char* cxSFilterOperatorBeginsWith = "begins with";
inline constexpr const char* cxSFilterOperatorDoesNotBeginWith = "does not begin with";
inline constexpr const char* cxSFilterOperatorEndsWith = "ends with";
inline constexpr const char* cxSFilterOperatorDoesNotEndWith = "does not end with";
inline constexpr const char* cxSFilterOperatorContains = "contains";
inline constexpr const char* cxSFilterOperatorDoesNotContain = "does not contain";
inline constexpr const char* cxSFilterOperatorBetween = "between";
inline constexpr const char* cxSFilterOperatorNotBetween = "not between";
inline constexpr const char* cxSFilterOperatorInList = "in";
inline constexpr const char* cxSFilterOperatorNotInList = "not in";
inline constexpr const char* cxSFilterOperatorYesterday = "is yesterday";
inline constexpr const char* cxSFilterOperatorToday = "is today";
inline constexpr const char* cxSFilterOperatorTomorrow = "is tomorrow";
inline constexpr const char* cxSFilterOperatorLastWeek = "is last week";
inline constexpr const char* cxSFilterOperatorLastMonth = "is last month";
inline constexpr const char* cxSFilterOperatorLastYear = "is last year";
inline constexpr const char* cxSFilterOperatorThisWeek = "is this week";
inline constexpr const char* cxSFilterOperatorThisMonth = "is this month";
inline constexpr const char* cxSFilterOperatorThisYear = "is this year";
inline constexpr const char* cxSFilterOperatorNextWeek = "is next week";
inline constexpr const char* cxSFilterOperatorNextMonth = "is next month";
inline constexpr const char* cxSFilterOperatorNextYear = "is next year";
inline constexpr const char* cxSFilterOperatorIsNull = "is blank";
inline constexpr const char* cxSFilterOperatorIsNotNull = "is not blank";

inline constexpr const char* cxSFilterAndCaption = "and";
inline constexpr const char* cxSFilterOrCaption = "or";
inline constexpr const char* cxSFilterNotCaption = "not";
inline constexpr const char* cxSFilterBlankCaption = "blank";
inline constexpr const char* cxSFilterBoxAllCaption = "(All)";
inline constexpr const char* cxSFilterBoxCustomCaption = "(Custom...)";
inline constexpr const char* cxSFilterBoxBlanksCaption = "(Blanks)";
inline constexpr const char* cxSFilterBoxNonBlanksCaption = "(NonBlanks)";
