// PlaySoundA without a sound device: requests are checked and recorded (see MMSystem.h).

#include "platform/win/MMSystem.h"

#include <algorithm>
#include <cctype>

#include "platform/rtl/Files.h"
#include "platform/win/Internal.h"

namespace {

std::vector<std::string>& Played() {
  static std::vector<std::string> played;
  return played;
}

bool IsSystemAlias(const std::string& name) {
  static const char* const aliases[] = {"SystemDefault", "SystemAsterisk", "SystemExclamation", "SystemHand",
                                        "SystemQuestion", "SystemStart",   "SystemExit",        "MenuPopup",
                                        "MenuCommand",    ".Default"};
  auto same = [&](const char* a) {
    std::string b = a;
    return b.size() == name.size() &&
           std::equal(b.begin(), b.end(), name.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
  };
  return std::any_of(std::begin(aliases), std::end(aliases), same);
}

}  // namespace

namespace bx_win {
void ResetSounds() { Played().clear(); }
}  // namespace bx_win

BOOL PlaySoundA(const char* sound, HMODULE, DWORD flags) {
  if (!sound || (flags & SND_PURGE)) return TRUE;
  std::string name = sound;
  bool found;
  if (flags & SND_ALIAS) found = IsSystemAlias(name);
  else if (flags & SND_FILENAME) found = !name.empty() && FileExists(name);
  else found = IsSystemAlias(name) || (!name.empty() && FileExists(name));
  if (!found) {
    if (flags & SND_NODEFAULT) return FALSE;
    name = "SystemDefault";
  }
  Played().push_back(name);
  return TRUE;
}

const std::vector<std::string>& PlayedSounds() { return Played(); }

void ClearPlayedSounds() { Played().clear(); }
