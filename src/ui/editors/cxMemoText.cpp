#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "ui/editors/cxMemo.h"

String cxMemoNormalizeLineBreaks(const String& AText) {
  if (AText.find("\n\r") == String::npos) return AText;
  String result;
  result.reserve(AText.size() + AText.size() / 2);
  for (size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] == '\n' && i + 1 < AText.size() && AText[i + 1] == '\r') {
      result += "\r\n\r\n";
      ++i;
    } else {
      result += AText[i];
    }
  }
  return result;
}

String cxMemoCellText(const String& AText, bool AFullText) {
  constexpr size_t kMemoCellTextLimit = 250;
  size_t end = AText.size();
  if (!AFullText) end = std::min(end, AText.find_first_of("\r\n"));
  // At most the limit in characters, cut on a whole character.
  size_t pos = 0, count = 0;
  while (pos < end && count < kMemoCellTextLimit) {
    Utf8DecodeReplacing(AText, pos);
    ++count;
  }
  return AText.substr(0, std::min(pos, end));
}
