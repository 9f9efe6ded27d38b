#include "ui/editors/cxFormats.h"

#include <algorithm>
#include <cctype>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/UtilityWindow.h"
#include "platform/win/Locale.h"
#include "platform/win/Windows.h"
#include "ui/editors/cxDateUtils.h"

std::function<std::unique_ptr<TcxFormatListenerWindow>(TcxFormatController&)>
    TcxFormatController::ListenerWindowFactory;
std::function<bool()> TcxFormatController::ApplicationUpdatesFormatSettings;
std::function<void()> TcxFormatController::ReloadLocaleSettings;

namespace {

// ---- quoting -------------------------------------------------------------------------------

// Literal text for a date-time or number format: runs of characters in apostrophes, an
// apostrophe itself in double quotes.
String QuoteFormatLiteral(const String& AText) { return QuoteLiteralRuns(AText, "\"'\""); }

// Characters that mean something in a number format.
bool IsNumberFormatChar(char c) {
  return (c >= '0' && c <= '9') || c == '#' || c == '.' || c == ',' || c == ';' || c == 'E' ||
         c == 'e' || c == '"';
}

// The currency symbol for a number format: ordinary characters as they are, runs of format
// characters in apostrophes ("kr." -> "kr'.'"), an apostrophe in double quotes.
String QuoteCurrencySymbol(const String& ASymbol) {
  String result;
  bool open = false;
  auto close = [&] {
    if (open) result += '\'';
    open = false;
  };
  for (char c : ASymbol) {
    if (c == '\'') {
      close();
      result += "\"'\"";
    } else if (IsNumberFormatChar(c)) {
      if (!open) result += '\'';
      open = true;
      result += c;
    } else {
      close();
      result += c;
    }
  }
  close();
  return result;
}

// A separator for a regular-expression mask: punctuation escaped, a blank or any other
// character (a letter would be a class escape: \d, \s...) as quoted text.
String RegExprSeparator(char ASeparator) {
  const unsigned char c = static_cast<unsigned char>(ASeparator);
  if (c == 0) return "";
  if (c == ' ') return "' '";
  if (c < 0x80 && std::ispunct(c)) return String("\\") + ASeparator;
  return QuoteRegExprLiteral(String(1, ASeparator));
}

// Appends a piece of a regular-expression mask. Two quoted texts written side by side would
// read as one text with an apostrophe in it ('a''b'), so a blank (ignored outside quotes)
// keeps them apart.
void AppendRegExpr(String& AExpr, const String& APart) {
  if (!AExpr.empty() && AExpr.back() == '\'' && !APart.empty() && APart.front() == '\'') AExpr += ' ';
  AExpr += APart;
}

String AlternativesOf(const std::array<String, 12>& ANames) {
  String result;
  for (const String& name : ANames) {
    if (name.empty()) continue;
    if (!result.empty()) result += '|';
    result += QuoteRegExprLiteral(name);
  }
  return result;
}

// ---- parsing -------------------------------------------------------------------------------

struct TParseState {
  bool TwelveHour = false;
};

void AddFormatItem(TcxDateTimeFormatInfo& AInfo, TcxDateTimeFormatItemKind AKind, const String& AData) {
  if (AKind >= dtikYear && AKind <= dtikAmPm && AInfo.DefinedItems[AKind]) return;
  AInfo.DefinedItems[AKind] = true;
  AInfo.Items.push_back({AKind, AData});
}

void AppendFormatLiteral(TcxDateTimeFormatInfo& AInfo, const String& AText) {
  if (AText.empty()) return;
  if (!AInfo.Items.empty() && AInfo.Items.back().Kind == dtikText) {
    AInfo.Items.back().Data += AText;
    return;
  }
  AddFormatItem(AInfo, dtikText, AText);
}

size_t CountRepeatedChar(const String& AText, size_t APos) {
  size_t n = 1;
  while (APos + n < AText.size() && AText[APos + n] == AText[APos]) ++n;
  return n;
}

bool SameTextAt(const String& AText, size_t APos, const char* AWhat) {
  const size_t n = std::char_traits<char>::length(AWhat);
  return APos + n <= AText.size() && SameText(AText.substr(APos, n), AWhat);
}

bool ParseFormatSection(const String& AText, int ADepth, TcxDateTimeFormatInfo& AInfo, TParseState& AState);

bool ParseNested(const String& AFormat, int ADepth, TcxDateTimeFormatInfo& AInfo, TParseState& AState) {
  return ParseFormatSection(AFormat, ADepth + 1, AInfo, AState);
}

bool ParseFormatSection(const String& AText, int ADepth, TcxDateTimeFormatInfo& AInfo, TParseState& AState) {
  if (ADepth >= 2 || AText.empty()) return true;
  const TFormatSettings& fs = FormatSettings();
  bool hourSeen = false, amPmSeen = false;
  char lastLetter = 0;
  size_t i = 0;
  const size_t n = AText.size();
  while (i < n) {
    const char c = AText[i];
    const unsigned char uc = static_cast<unsigned char>(c);
    if (uc >= 0x80) {  // a whole non-ASCII character is literal text
      const size_t start = i;
      Utf8Decode(AText, i);
      AppendFormatLiteral(AInfo, AText.substr(start, i - start));
      continue;
    }
    if (c == '"' || c == '\'') {
      const size_t close = AText.find(c, i + 1);
      const size_t end = close == String::npos ? n : close;
      AppendFormatLiteral(AInfo, AText.substr(i + 1, end - i - 1));
      i = close == String::npos ? n : close + 1;
      continue;
    }
    if (c == '/') {
      AddFormatItem(AInfo, dtikDateSeparator, "");
      ++i;
      continue;
    }
    if (c == ':') {
      AddFormatItem(AInfo, dtikTimeSeparator, "");
      ++i;
      continue;
    }
    if (!std::isalpha(uc)) {
      AppendFormatLiteral(AInfo, String(1, c));
      ++i;
      continue;
    }
    char letter = static_cast<char>(std::toupper(uc));
    if (letter == 'A') {
      lastLetter = 'A';
      if (SameTextAt(AText, i, "AM/PM")) {
        AddFormatItem(AInfo, dtikAmPm, AText.substr(i, 5));
        amPmSeen = true;
        i += 5;
      } else if (SameTextAt(AText, i, "A/P")) {
        AddFormatItem(AInfo, dtikAmPm, AText.substr(i, 3));
        amPmSeen = true;
        i += 3;
      } else if (SameTextAt(AText, i, "AMPM")) {
        AddFormatItem(AInfo, dtikAmPm, "AMPM");
        amPmSeen = true;
        i += 4;
      } else {
        const size_t run = CountRepeatedChar(AText, i);
        if (run >= 4) {
          AddFormatItem(AInfo, dtikDay, "DDDD");
          i += 4;
        } else if (run == 3) {
          AddFormatItem(AInfo, dtikDay, "DDD");
          i += 3;
        } else {
          AppendFormatLiteral(AInfo, String(1, c));
          ++i;
        }
      }
      continue;
    }
    if (letter == 'M' && lastLetter == 'H') letter = 'N';
    const size_t run = CountRepeatedChar(AText, i);
    switch (letter) {
      case 'C':
        if (!ParseNested(fs.ShortDateFormat, ADepth, AInfo, AState)) return false;
        AppendFormatLiteral(AInfo, " ");
        if (!ParseNested(fs.LongTimeFormat, ADepth, AInfo, AState)) return false;
        break;
      case 'D':
        if (run <= 4) AddFormatItem(AInfo, dtikDay, String(run, 'D'));
        else if (run == 5) ParseNested(fs.ShortDateFormat, ADepth, AInfo, AState);
        else ParseNested(fs.LongDateFormat, ADepth, AInfo, AState);
        break;
      case 'E':
      case 'Y':
        AddFormatItem(AInfo, dtikYear, run > 2 ? "YYYY" : "YY");
        break;
      case 'G':
        return false;
      case 'H':
        AddFormatItem(AInfo, dtikHour, String(std::min<size_t>(run, 2), 'H'));
        hourSeen = true;
        break;
      case 'M':
        AddFormatItem(AInfo, dtikMonth, String(std::min<size_t>(run, 4), 'M'));
        break;
      case 'N':
        AddFormatItem(AInfo, dtikMinute, String(std::min<size_t>(run, 2), 'N'));
        break;
      case 'S':
        AddFormatItem(AInfo, dtikSecond, String(std::min<size_t>(run, 2), 'S'));
        break;
      case 'T':
        if (!ParseNested(run == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, ADepth, AInfo, AState))
          return false;
        break;
      case 'Z':
        AddFormatItem(AInfo, dtikMillisecond, String(std::min<size_t>(run, 3), 'Z'));
        break;
      default:
        AppendFormatLiteral(AInfo, AText.substr(i, run));
        break;
    }
    lastLetter = letter;
    i += run;
  }
  if (hourSeen) AState.TwelveHour = amPmSeen;
  return true;
}

void FinishFormatInfo(TcxDateTimeFormatInfo& AInfo, bool ATwelveHour) {
  if (AInfo.DefinedItems[dtikHour]) {
    for (auto& item : AInfo.Items)
      if (item.Kind == dtikHour) item.Data = (ATwelveHour ? "12" : "24") + item.Data;
  } else if (AInfo.DefinedItems[dtikAmPm]) {
    auto it = std::find_if(AInfo.Items.begin(), AInfo.Items.end(),
                           [](const TcxDateTimeFormatItem& item) { return item.Kind == dtikAmPm; });
    if (it != AInfo.Items.end()) AInfo.Items.erase(it);
    AInfo.DefinedItems[dtikAmPm] = false;
  }
}

bool IsAP(const String& AData) { return SameText(AData, "A/P"); }
bool IsAMPMWritten(const String& AData) { return SameText(AData, "AM/PM"); }

Integer LocaleAmPmLength() {
  const TFormatSettings& fs = FormatSettings();
  return static_cast<Integer>(std::max(Utf8Length(fs.TimeAMString), Utf8Length(fs.TimePMString)));
}

// The source formats: 0 short date, 1 long time, 2 short date and long time.
String GetSourceDateTimeFormat(int AKind) {
  const TFormatSettings& fs = FormatSettings();
  switch (AKind) {
    case 0: return fs.ShortDateFormat;
    case 1: return fs.LongTimeFormat;
    default: return fs.ShortDateFormat + " " + fs.LongTimeFormat;
  }
}

const char* const NegativeCurrencyPatterns[16] = {
    "($1)", "-$1", "$-1", "$1-", "(1$)", "-1$", "1-$", "1$-",
    "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};
const char* const PositiveCurrencyPatterns[4] = {"$1", "1$", "$ 1", "1 $"};

String ComposeCurrency(const char* APattern, const String& ASymbol, const String& ANumber) {
  String result;
  for (const char* p = APattern; *p; ++p) {
    if (*p == '$') result += ASymbol;
    else if (*p == '1') result += ANumber;
    else if (*p == ' ' && ASymbol.empty()) continue;  // no blank beside a missing symbol
    else result += *p;
  }
  return result;
}

}  // namespace

// ---- the controller ------------------------------------------------------------------------------

TcxFormatController::TcxFormatController() { RefreshFormats(); }

TcxFormatController::~TcxFormatController() = default;

void TcxFormatController::RefreshFormats() {
  FCurrencyFormatText = BuildCurrencyFormat();
  FFirstWeekDay = ReadFirstDayOfWeek();
  BuildDateTimeMasks();
  FDateEditFormatText = BuildDateEditFormat(false);
}

void TcxFormatController::BuildDateTimeMasks() {
  ParseDateTimeFormat(GetSourceDateTimeFormat(0), FDateFormatItems);
  ParseDateTimeFormat(GetSourceDateTimeFormat(1), FTimeFormatItems);
  ParseDateTimeFormat(GetSourceDateTimeFormat(2), FDateTimeFormatItems);
  FDateStandardMask = BuildStandardMask(FDateFormatItems, 0);

  const String dateExpr = BuildRegExprMask(FDateFormatItems, 0);
  FDateRegExprMask.clear();
  FDateTimeRegExprMask.clear();
  if (!dateExpr.empty()) {
    FDateRegExprMask = dateExpr;
    AddSmartDateKeywordsToRegExpr(FDateRegExprMask, false);
    const String timeExpr = BuildRegExprMask(FTimeFormatItems, 1);
    FDateTimeRegExprMask = dateExpr;
    if (!timeExpr.empty()) {
      AppendRegExpr(FDateTimeRegExprMask, "' '(");
      FDateTimeRegExprMask += timeExpr + ")?";
    }
    AddSmartDateKeywordsToRegExpr(FDateTimeRegExprMask, true);
  }

  FDateTimeStandardMask = BuildStandardMask(FDateTimeFormatItems, 2);
  FMaskedDateDisplayFormat = BuildMaskedDisplayFormat(FDateFormatItems);
  FMaskedDateTimeDisplayFormat = BuildMaskedDisplayFormat(FDateTimeFormatItems);
}

void TcxFormatController::ParseDateTimeFormat(const String& AFormat, TcxDateTimeFormatInfo& AInfo) {
  AInfo = TcxDateTimeFormatInfo();
  TParseState state;
  if (ParseFormatSection(AFormat.empty() ? String("C") : AFormat, 0, AInfo, state))
    FinishFormatInfo(AInfo, state.TwelveHour);
  else
    AInfo = TcxDateTimeFormatInfo();
}

Integer TcxFormatController::GetFormatItemWidth(const TcxDateTimeFormatItem& AItem) {
  switch (AItem.Kind) {
    case dtikText: return static_cast<Integer>(Utf8Length(AItem.Data));
    case dtikYear: return AItem.Data == "YY" ? 2 : 4;
    case dtikMonth:
    case dtikDay: return AItem.Data.size() > 2 ? 3 : 2;
    case dtikHour:
    case dtikMinute:
    case dtikSecond: return 2;
    case dtikMillisecond: return 0;
    case dtikAmPm:
      if (IsAP(AItem.Data)) return 1;
      if (IsAMPMWritten(AItem.Data)) return 2;
      return LocaleAmPmLength();
    default: return 1;
  }
}

Integer TcxFormatController::GetFormatMaskLength(const TcxDateTimeFormatInfo& AFormatInfo) const {
  Integer length = 0;
  for (const auto& item : AFormatInfo.Items) length += GetFormatItemWidth(item);
  return length;
}

bool TcxFormatController::FindFormatItemAtPos(const TcxDateTimeFormatInfo& AFormatInfo, Integer APos,
                                              TcxDateTimeFormatItemInfo& AItemInfo) const {
  if (APos <= 0 || AFormatInfo.Items.empty()) return false;
  Integer end = 0;
  for (const auto& item : AFormatInfo.Items) {
    const Integer width = GetFormatItemWidth(item);
    end += width;
    if (end >= APos && width > 0) {
      AItemInfo.Kind = item.Kind;
      AItemInfo.ItemZoneStart = end - width + 1;
      AItemInfo.ItemZoneLength = width;
      AItemInfo.AmPmForm = apfkAP;
      if (item.Kind == dtikAmPm)
        AItemInfo.AmPmForm = IsAP(item.Data) ? apfkAP : IsAMPMWritten(item.Data) ? apfkAMPM : apfkLocale;
      return true;
    }
  }
  return false;
}

String TcxFormatController::BuildRegExprMask(const TcxDateTimeFormatInfo& AInfo, Integer AMode) {
  const TFormatSettings& fs = FormatSettings();
  String result;
  for (const auto& item : AInfo.Items) {
    const bool dateKind = item.Kind == dtikYear || item.Kind == dtikMonth || item.Kind == dtikDay ||
                          item.Kind == dtikDateSeparator;
    const bool timeKind = item.Kind == dtikHour || item.Kind == dtikMinute || item.Kind == dtikSecond ||
                          item.Kind == dtikAmPm || item.Kind == dtikTimeSeparator;
    if (item.Kind == dtikText) {
      AppendRegExpr(result, QuoteRegExprLiteral(item.Data));
    } else if (AMode == 0 && dateKind) {
      switch (item.Kind) {
        case dtikYear: AppendRegExpr(result, item.Data == "YY" ? "\\d\\d" : "\\d\\d\\d\\d"); break;
        case dtikMonth: {
          const String names = AlternativesOf(item.Data == "MMMM" ? fs.LongMonthNames : fs.ShortMonthNames);
          AppendRegExpr(result, "((0?[1-9]|1[012])");
          if (!names.empty()) AppendRegExpr(result, "|(" + names + ")");
          AppendRegExpr(result, ")");
          break;
        }
        case dtikDay: AppendRegExpr(result, "([012]?[1-9]|[123]0|31)"); break;
        default: AppendRegExpr(result, RegExprSeparator(fs.DateSeparator)); break;
      }
    } else if (AMode == 1 && timeKind) {
      switch (item.Kind) {
        case dtikHour:
          AppendRegExpr(result, item.Data.rfind("12", 0) == 0 ? "(0?[1-9]|1[012])" : "([01]?\\d|2[0-3])");
          break;
        case dtikMinute:
        case dtikSecond: AppendRegExpr(result, "[0-5]?\\d"); break;
        case dtikAmPm:
          if (IsAP(item.Data)) {
            AppendRegExpr(result, "(A|P)?");
          } else if (IsAMPMWritten(item.Data)) {
            AppendRegExpr(result, "(AM|PM)?");
          } else {
            const String am = QuoteRegExprLiteral(fs.TimeAMString);
            const String pm = QuoteRegExprLiteral(fs.TimePMString);
            if (!am.empty() && !pm.empty()) AppendRegExpr(result, "(" + am + "|" + pm + ")?");
            else if (!am.empty() || !pm.empty()) AppendRegExpr(result, "(" + am + pm + ")?");
          }
          break;
        default: AppendRegExpr(result, RegExprSeparator(fs.TimeSeparator)); break;
      }
    }
  }
  return result;
}

String TcxFormatController::BuildStandardMask(const TcxDateTimeFormatInfo& AInfo, Integer AMode) {
  if (AInfo.Items.empty()) return "";
  String result = AMode == 1 ? "" : "!";
  for (const auto& item : AInfo.Items) {
    switch (item.Kind) {
      case dtikText: {
        size_t i = 0;
        while (i < item.Data.size()) {
          const size_t start = i;
          Utf8Decode(item.Data, i);
          result += '\\';
          result += item.Data.substr(start, i - start);
        }
        break;
      }
      case dtikYear: result += item.Data == "YY" ? "99" : "9999"; break;
      case dtikMonth:
      case dtikDay: result += item.Data.size() > 2 ? "lll" : "99"; break;
      case dtikHour:
      case dtikMinute:
      case dtikSecond: result += AMode == 1 ? "00" : "99"; break;
      case dtikAmPm: result += String(GetFormatItemWidth(item), 'c'); break;
      case dtikDateSeparator: result += '/'; break;
      case dtikTimeSeparator: result += ':'; break;
      default: break;
    }
  }
  result += AMode == 1 ? ";1;0" : ";1; ";
  return result;
}

String TcxFormatController::BuildMaskedDisplayFormat(const TcxDateTimeFormatInfo& AInfo) {
  String result;
  for (const auto& item : AInfo.Items) {
    switch (item.Kind) {
      case dtikText: result += QuoteFormatLiteral(item.Data); break;
      case dtikYear: result += LowerCase(item.Data); break;
      case dtikMonth: result += item.Data.size() > 2 ? "mmm" : "mm"; break;
      case dtikDay: result += item.Data.size() > 2 ? "ddd" : "dd"; break;
      case dtikHour: result += "hh"; break;
      case dtikMinute: result += "nn"; break;
      case dtikSecond: result += "ss"; break;
      case dtikAmPm: result += LowerCase(item.Data); break;
      case dtikDateSeparator: result += '/'; break;
      case dtikTimeSeparator: result += ':'; break;
      default: break;
    }
  }
  return result;
}

String TcxFormatController::BuildCurrencyFormat() {
  const TFormatSettings& fs = FormatSettings();
  const String number = ",0." + String(fs.CurrencyDecimals, '0');
  const String symbol = QuoteCurrencySymbol(fs.CurrencyString);
  const char* positive = PositiveCurrencyPatterns[fs.CurrencyFormat < 4 ? fs.CurrencyFormat : 0];
  const char* negative = NegativeCurrencyPatterns[fs.NegCurrFormat < 16 ? fs.NegCurrFormat : 0];
  return ComposeCurrency(positive, symbol, number) + ";" + ComposeCurrency(negative, symbol, number);
}

String TcxFormatController::BuildDateEditFormat(bool ACutMonths) {
  const String& format = FormatSettings().ShortDateFormat;
  String result;
  bool monthsCut = false;
  const size_t n = format.size();
  for (size_t i = 0; i < n;) {
    const char c = format[i];
    if (c == '"' || c == '\'') {  // quoted text stays as it is
      const size_t close = format.find(c, i + 1);
      const size_t end = close == String::npos ? n : close + 1;
      result += format.substr(i, end - i);
      i = end;
      continue;
    }
    if (c == 'd' || c == 'M') {
      const size_t run = CountRepeatedChar(format, i);
      size_t count = run == 1 ? 2 : run;
      if (c == 'M' && ACutMonths && !monthsCut) {
        count = std::min<size_t>(count, 3);
        monthsCut = true;
      }
      result += String(count, c);
      i += run;
      continue;
    }
    result += c;
    ++i;
  }
  return result;
}

Integer TcxFormatController::ReadFirstDayOfWeek() {
  return (FormatSettings().FirstDayOfWeek + 1) % 7;
}

// ---- listeners -----------------------------------------------------------------------------------

namespace {

// The listener window of the platform: its messages go to the controller, the others to the
// default handling.
class TcxFormatBroadcastWindow final : public TcxFormatListenerWindow {
public:
  explicit TcxFormatBroadcastWindow(TcxFormatController& AController)
      : FController(AController), FWindow(TUtilityWindowMethod(this, &TcxFormatBroadcastWindow::WndProc)) {}

private:
  void WndProc(TMessage& M) {
    NativeInt Result = 0;
    if (FController.HandleListenerMessage(M.Msg, M.WParam, M.LParam, Result)) M.Result = Result;
    else M.Result = DefWindowProc(FWindow.Handle(), M.Msg, M.WParam, M.LParam);
  }
  TcxFormatController& FController;
  TUtilityWindow FWindow;
};

}  // namespace

void TcxFormatController::AddListener(IcxFormatChangeListener* AListener) {
  if (!AListener || HasListener(AListener)) return;
  if (FListeners.empty() && !FListenerWindow)
    FListenerWindow = ListenerWindowFactory ? ListenerWindowFactory(*this)
                                            : std::make_unique<TcxFormatBroadcastWindow>(*this);
  FListenerIndex.emplace(AListener, FListeners.insert(FListeners.end(), AListener));
}

void TcxFormatController::RemoveListener(IcxFormatChangeListener* AListener) {
  auto it = FListenerIndex.find(AListener);
  if (it == FListenerIndex.end()) return;
  FListeners.erase(it->second);
  FListenerIndex.erase(it);
  if (FListeners.empty()) FListenerWindow.reset();
}

// Listeners may register or remove listeners while they are told: every listener registered
// when the notice starts and still registered when its turn comes is told once.
void TcxFormatController::NotifyFormatChanged() {
  const std::vector<IcxFormatChangeListener*> listeners(FListeners.begin(), FListeners.end());
  for (IcxFormatChangeListener* listener : listeners)
    if (HasListener(listener)) listener->FormatChanged();
}

void TcxFormatController::NotifyTimeChanged() {
  const std::vector<IcxFormatChangeListener*> listeners(FListeners.begin(), FListeners.end());
  for (IcxFormatChangeListener* listener : listeners)
    if (HasListener(listener))
      if (auto* timeListener = dynamic_cast<IcxTimeChangeListener*>(listener)) timeListener->TimeChanged();
}

bool TcxFormatController::HandleListenerMessage(Cardinal AMsg, NativeUInt AWParam, NativeInt ALParam,
                                                NativeInt& AResult) {
  if (AMsg == WM_WININICHANGE_ && AWParam == 0 && ALParam != 0 &&
      SameText(reinterpret_cast<const char*>(ALParam), "intl") &&
      (!ApplicationUpdatesFormatSettings || ApplicationUpdatesFormatSettings())) {
    if (ReloadLocaleSettings) ReloadLocaleSettings();
    else FormatSettings() = UserLocaleSettings();
    RefreshFormats();
    NotifyFormatChanged();
    AResult = 0;
    return true;
  }
  if (AMsg == WM_TIMECHANGE_) {
    NotifyTimeChanged();
    AResult = 0;
    return true;
  }
  return false;
}

namespace {
std::unique_ptr<TcxFormatController>& FormatControllerHolder() {
  static std::unique_ptr<TcxFormatController> controller;
  return controller;
}
}  // namespace

TcxFormatController& GetFormatController() {
  std::unique_ptr<TcxFormatController>& controller = FormatControllerHolder();
  if (!controller) controller = std::make_unique<TcxFormatController>();
  return *controller;
}

TcxFormatController* FindFormatController() { return FormatControllerHolder().get(); }

void cxFinalizeFormats() { FormatControllerHolder().reset(); }
