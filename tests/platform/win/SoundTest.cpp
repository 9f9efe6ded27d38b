// PlaySoundA without a sound device: what it accepts, what it falls back to, what it records.

#include <gtest/gtest.h>

#include "platform/win/MMSystem.h"
#include "platform/win/WinTestUtil.h"

namespace {

TEST_F(WinTest, PlaySoundChecksAndRecordsWhatItWouldPlay) {
  ClearPlayedSounds();
  struct Case {
    const char* sound;
    DWORD flags;
    BOOL result;
    const char* played;  // nullptr: nothing recorded
  };
  const Case cases[] = {
      {"MenuPopup", SND_ALIAS | SND_ASYNC | SND_NODEFAULT | SND_NOWAIT, TRUE, "MenuPopup"},
      {"menucommand", SND_ALIAS | SND_ASYNC, TRUE, "menucommand"},
      {"NoSuchAlias", SND_ALIAS | SND_NODEFAULT, FALSE, nullptr},
      {"NoSuchAlias", SND_ALIAS, TRUE, "SystemDefault"},
      {"/no/such/file.wav", SND_FILENAME | SND_NODEFAULT, FALSE, nullptr},
      {nullptr, SND_ASYNC, TRUE, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sound ? c.sound : "(null)");
    size_t before = PlayedSounds().size();
    EXPECT_EQ(PlaySoundA(c.sound, nullptr, c.flags), c.result);
    if (c.played) {
      ASSERT_EQ(PlayedSounds().size(), before + 1);
      EXPECT_EQ(PlayedSounds().back(), c.played);
    } else {
      EXPECT_EQ(PlayedSounds().size(), before);
    }
  }
  ClearPlayedSounds();
  EXPECT_TRUE(PlayedSounds().empty());
}

}  // namespace
