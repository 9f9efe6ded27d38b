#pragma once
// Sounds. The program has no sound device: PlaySoundA plays nothing, but it checks its request
// as the classic call does and keeps what it would have played, so that tests can read it.

#include <string>
#include <vector>

#include "platform/win/Windows.h"

using HMODULE = HINSTANCE;

constexpr DWORD SND_SYNC = 0x0000;
constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_NODEFAULT = 0x0002;
constexpr DWORD SND_MEMORY = 0x0004;
constexpr DWORD SND_LOOP = 0x0008;
constexpr DWORD SND_NOSTOP = 0x0010;
constexpr DWORD SND_PURGE = 0x0040;
constexpr DWORD SND_NOWAIT = 0x00002000;
constexpr DWORD SND_ALIAS = 0x00010000;
constexpr DWORD SND_FILENAME = 0x00020000;

// Plays a system sound alias (SND_ALIAS: "SystemDefault", "SystemAsterisk", "SystemExclamation",
// "SystemHand", "SystemQuestion", "SystemStart", "SystemExit", "MenuPopup", "MenuCommand",
// ".Default") or a sound file (SND_FILENAME, or neither flag: an alias first, then a file). A
// sound that cannot be found plays the default sound ("SystemDefault") unless SND_NODEFAULT is
// given, and then fails. A null sound stops what plays and succeeds.
BOOL PlaySoundA(const char* sound, HMODULE module, DWORD flags);

// What PlaySoundA played, oldest first: the alias names, or the file names.
const std::vector<std::string>& PlayedSounds();
void ClearPlayedSounds();
