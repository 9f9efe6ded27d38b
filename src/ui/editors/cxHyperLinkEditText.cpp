#include "platform/rtl/SysUtils.h"
#include "ui/editors/cxHyperLinkEdit.h"

String cxHyperLinkText(const String& AText, bool AAutoComplete, const String& APrefix) {
  if (!AAutoComplete || APrefix.empty()) return AText;
  const String trimmed = Trim(AText);
  if (trimmed.empty() || trimmed.compare(0, APrefix.size(), APrefix) == 0) return AText;
  return APrefix + trimmed;
}
