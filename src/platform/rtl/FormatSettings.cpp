#include "platform/rtl/FormatSettings.h"

namespace {
TFormatSettings& Current() {
  static TFormatSettings current;
  return current;
}
}  // namespace

const TFormatSettings& NeutralFormatSettings() {
  static const TFormatSettings neutral;
  return neutral;
}

TFormatSettings& FormatSettings() { return Current(); }

TFormatSettingsScope::TFormatSettingsScope(const TFormatSettings& settings)
    : FSaved(Current()) {
  Current() = settings;
}

TFormatSettingsScope::~TFormatSettingsScope() { Current() = FSaved; }
