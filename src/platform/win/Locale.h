#pragma once
// The user's locale as the window system knows it (what the control panel shows): read from the
// environment's locale on first use. ChangeUserLocale replaces it and tells every top-level and
// message window with WM_SETTINGCHANGE (wParam 0, lParam the text "intl"), as a change made in
// the control panel does; programs that follow the user's locale then copy it into
// FormatSettings().

#include "platform/rtl/FormatSettings.h"

const TFormatSettings& UserLocaleSettings();
void ChangeUserLocale(const TFormatSettings& settings);
