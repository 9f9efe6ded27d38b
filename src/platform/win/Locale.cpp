#include "platform/win/Locale.h"

#include "platform/win/Windows.h"
#include "platform/win/Screen.h"

namespace {
TFormatSettings& UserLocale() {
  static auto* settings = [] {
    auto* s = new TFormatSettings(NeutralFormatSettings());
    LoadLocaleFormatSettings("", *s);
    return s;
  }();
  return *settings;
}
}  // namespace

const TFormatSettings& UserLocaleSettings() { return UserLocale(); }

void ChangeUserLocale(const TFormatSettings& settings) {
  UserLocale() = settings;
  static const char kIntl[] = "intl";
  if (ScreenInitialized()) BroadcastSystemMessage(WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(kIntl));
}
