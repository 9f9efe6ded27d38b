#pragma once
// The process-wide format controller: turns the current locale settings (FormatSettings())
// into what the date, time and currency editors need: the parsed date, time and date-time
// formats, edit masks for the standard and the regular-expression mask engines, display
// formats that match those masks, the currency display format, the first day of the week and
// the date edit format. Registered listeners learn when the locale formats change.
//
// Locale texts (month names, AM/PM designators, literal text of a format, separators, the
// currency symbol) are always quoted for the syntax they are written into, so that an
// apostrophe or a special character in a locale text never breaks a mask or a format.
//
// System broadcasts: while listeners are registered the controller owns a hidden window of the
// platform, which passes the window system's broadcasts to HandleListenerMessage. A settings
// change "intl" re-reads the user's locale, rebuilds the formats and calls every listener's
// FormatChanged; a clock change calls TimeChanged of every listener that also implements
// IcxTimeChangeListener.

#include <array>
#include <functional>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/rtl/System.h"
#include "platform/win/Messages.h"

enum TcxDateTimeFormatItemKind : Byte {
  dtikText = 0,           // literal text (the characters)
  dtikYear = 1,           // "YY" or "YYYY"
  dtikMonth = 2,          // "M" .. "MMMM"
  dtikDay = 3,            // "D" .. "DDDD"
  dtikHour = 4,           // "H" or "HH", preceded by "12" or "24" once parsed
  dtikMinute = 5,         // "N" or "NN"
  dtikSecond = 6,         // "S" or "SS"
  dtikMillisecond = 7,    // "Z" .. "ZZZ"
  dtikAmPm = 8,           // "AM/PM" or "A/P" as written, or "AMPM" (locale designators)
  dtikDateSeparator = 9,  // empty data
  dtikTimeSeparator = 10  // empty data
};

struct TcxDateTimeFormatItem {
  TcxDateTimeFormatItemKind Kind = dtikText;
  String Data;
  bool operator==(const TcxDateTimeFormatItem&) const = default;
};

// A parsed format: which kinds occur, and the items in format order (kinds 1..8 once each).
struct TcxDateTimeFormatInfo {
  std::array<bool, 11> DefinedItems{};
  std::vector<TcxDateTimeFormatItem> Items;
};

// The AM/PM forms of FindFormatItemAtPos.
enum TcxAmPmFormKind : Byte { apfkAP = 0, apfkAMPM = 1, apfkLocale = 2 };

// The item under a mask position (FindFormatItemAtPos).
struct TcxDateTimeFormatItemInfo {
  TcxDateTimeFormatItemKind Kind = dtikText;
  Integer ItemZoneStart = 0;   // 1-based mask position of the item's first character
  Integer ItemZoneLength = 0;  // the item's width in the mask
  TcxAmPmFormKind AmPmForm = apfkAP;  // for dtikAmPm
};

// Told when the locale's formats have changed.
class IcxFormatChangeListener {
public:
  virtual ~IcxFormatChangeListener() = default;
  virtual void FormatChanged() = 0;
};

// A format-change listener that also implements this is told when the system clock is set.
class IcxTimeChangeListener {
public:
  virtual ~IcxTimeChangeListener() = default;
  virtual void TimeChanged() = 0;
};

// The hidden window that receives the broadcasts (the default one is a window of the platform;
// tests may make their own through ListenerWindowFactory).
class TcxFormatListenerWindow {
public:
  virtual ~TcxFormatListenerWindow() = default;
};

class TcxFormatController : public TObject {
  BX_CLASS(TcxFormatController, TObject)
  TcxFormatController();
  ~TcxFormatController() override;

  // Messages HandleListenerMessage acts on.
  static constexpr UInt64 WM_WININICHANGE_ = WM_WININICHANGE;
  static constexpr UInt64 WM_TIMECHANGE_ = WM_TIMECHANGE;

  // The window procedure of the listener window calls this with every message it gets.
  // WM_WININICHANGE (wParam 0, lParam pointing at the text "intl"), when the application
  // applies locale changes, re-reads the locale (ReloadLocaleSettings), refreshes the formats
  // and notifies the listeners; WM_TIMECHANGE notifies the time listeners. Both set AResult
  // to 0 and return true. Any other message returns false: the window passes it to its
  // default procedure. Exceptions of listeners pass through to the window procedure, which
  // hands them to the application's exception handler.
  virtual bool HandleListenerMessage(Cardinal AMsg, NativeUInt AWParam, NativeInt ALParam,
                                     NativeInt& AResult);
  // A listener is registered once; the first one makes the listener window, removing the
  // last one destroys it. The list does not own its listeners: a listener removes itself
  // before it dies.
  virtual void AddListener(IcxFormatChangeListener* AListener);
  virtual void RemoveListener(IcxFormatChangeListener* AListener);
  Integer ListenerCount() const { return static_cast<Integer>(FListeners.size()); }
  bool HasListener(IcxFormatChangeListener* AListener) const { return FListenerIndex.count(AListener) != 0; }
  TcxFormatListenerWindow* ListenerWindow() const { return FListenerWindow.get(); }

  // Rebuilds every format from the current locale settings.
  void RefreshFormats();
  void NotifyFormatChanged();
  void NotifyTimeChanged();

  // The item covering a 1-based mask position; false for positions <= 0, past the end, or an
  // empty format.
  bool FindFormatItemAtPos(const TcxDateTimeFormatInfo& AFormatInfo, Integer APos,
                           TcxDateTimeFormatItemInfo& AItemInfo) const;
  Integer GetFormatMaskLength(const TcxDateTimeFormatInfo& AFormatInfo) const;

  // Parsing and building (public for the time and date editors and for tests).
  // An unsupported format (era letters, a failing nested format) gives an empty info.
  static void ParseDateTimeFormat(const String& AFormat, TcxDateTimeFormatInfo& AInfo);
  // AMode: 0 date kinds only, 1 time kinds only.
  static String BuildRegExprMask(const TcxDateTimeFormatInfo& AInfo, Integer AMode);
  // AMode: 0 date, 1 time, 2 date and time.
  static String BuildStandardMask(const TcxDateTimeFormatInfo& AInfo, Integer AMode);
  static String BuildMaskedDisplayFormat(const TcxDateTimeFormatInfo& AInfo);
  static String BuildCurrencyFormat();
  // The short date format with every lone d and M doubled; with ACutMonths the first run of
  // M is limited to three letters.
  static String BuildDateEditFormat(bool ACutMonths);
  // 0 Sunday .. 6 Saturday, from the locale.
  static Integer ReadFirstDayOfWeek();
  static Integer GetFormatItemWidth(const TcxDateTimeFormatItem& AItem);

  const String& CurrencyFormat() const { return FCurrencyFormatText; }
  const String& DateEditFormat() const { return FDateEditFormatText; }
  const String& StandardDateEditMask() const { return FDateStandardMask; }
  const String& StandardDateTimeEditMask() const { return FDateTimeStandardMask; }
  const String& RegExprDateEditMask() const { return FDateRegExprMask; }
  const String& RegExprDateTimeEditMask() const { return FDateTimeRegExprMask; }
  const String& MaskedDateDisplayFormat() const { return FMaskedDateDisplayFormat; }
  const String& MaskedDateTimeDisplayFormat() const { return FMaskedDateTimeDisplayFormat; }
  const TcxDateTimeFormatInfo& DateFormatInfo() const { return FDateFormatItems; }
  const TcxDateTimeFormatInfo& TimeFormatInfo() const { return FTimeFormatItems; }
  const TcxDateTimeFormatInfo& DateTimeFormatInfo() const { return FDateTimeFormatItems; }
  Integer FirstWeekDay() const { return FFirstWeekDay; }
  void SetFirstWeekDay(Integer Value) { FFirstWeekDay = Value; }
  bool UsePlatformDateTimeFormats() const { return FUsePlatformDateTimeFormats; }
  void SetUsePlatformDateTimeFormats(bool Value) { FUsePlatformDateTimeFormats = Value; }

  // ---- hooks of the layers above -----------------------------------------------------------
  // Makes the listener window; unset: a hidden window of the platform that hears the
  // broadcasts and hands them to HandleListenerMessage.
  static std::function<std::unique_ptr<TcxFormatListenerWindow>(TcxFormatController&)>
      ListenerWindowFactory;
  // Whether the application applies locale changes (its UpdateFormatSettings); unset: yes.
  static std::function<bool()> ApplicationUpdatesFormatSettings;
  // Re-reads the current locale settings from the system; unset: the user's locale of the
  // window system (UserLocaleSettings) becomes FormatSettings().
  static std::function<void()> ReloadLocaleSettings;

private:
  void BuildDateTimeMasks();

  String FCurrencyFormatText;
  String FDateEditFormatText;
  String FDateStandardMask;
  TcxDateTimeFormatInfo FDateFormatItems;
  TcxDateTimeFormatInfo FDateTimeFormatItems;
  // In registration order; the index finds a listener's entry, so that adding, removing and
  // asking cost the same however many settings objects and editors listen.
  std::list<IcxFormatChangeListener*> FListeners;
  std::unordered_map<IcxFormatChangeListener*, std::list<IcxFormatChangeListener*>::iterator> FListenerIndex;
  String FMaskedDateDisplayFormat;
  String FMaskedDateTimeDisplayFormat;
  String FDateRegExprMask;
  String FDateTimeRegExprMask;
  String FDateTimeStandardMask;
  Integer FFirstWeekDay = 0;
  TcxDateTimeFormatInfo FTimeFormatItems;
  bool FUsePlatformDateTimeFormats = false;
  std::unique_ptr<TcxFormatListenerWindow> FListenerWindow;
};

// The one controller of the process, made on first use.
TcxFormatController& GetFormatController();
// The controller when it was made (null before and after the unit's stop).
TcxFormatController* FindFormatController();
// The unit's stop: frees the controller (with its listener window) when it exists. Listeners
// still alive are simply no longer told; a later use makes a controller anew.
void cxFinalizeFormats();
