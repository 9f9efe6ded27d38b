// The inputs that fuzzing found in the INI and number parsers, and every saved fuzz input of
// those targets replayed through the check its target makes.

#include <gtest/gtest.h>

#include "RtlTestTools.h"
#include "checks/RtlChecks.h"
#include "platform/rtl/Files.h"

namespace {

const std::string kInputs = std::string(BX_SOURCE_DIR) + "/tests/platform/rtl/data/fuzz";

}  // namespace

TEST(RtlFuzzInputs, SavedInputsKeepTheirPromises) {
  const std::pair<const char*, fuzzcheck::TCheck> targets[] = {
      {"ini", fuzzcheck::CheckIni},
      {"formats", fuzzcheck::CheckFormats},
  };
  for (const auto& [target, check] : targets) EXPECT_EQ(fuzzcheck::Replay(kInputs, target, check), "");
}

TEST(RtlFuzzInputs, IniFilesKeepTheirLineEnds) {
  struct Case {
    std::string Text;
    const char* What;
  } cases[] = {
      {fuzzcheck::ReadInput(kInputs + "/ini--f10-cr-cr.bin"), "carriage returns at the end, no CR LF"},
      {"[A]\nk=1\r\n\nj=2", "mixed breaks, no break at the end"},
      {"[A]\r\nk=1\r", "a carriage return at the very end"},
      {"\xEF\xBB\xBF[A]\nk=1\n", "byte order mark"},
  };
  for (const Case& c : cases) {
    const std::string f = SysTestDir() + "/ends.ini";
    WriteFileText(f, c.Text);
    {
      TMemIniFile ini(f);
      ini.UpdateFile();
    }
    EXPECT_EQ(ReadFileText(f), c.Text) << c.What;
  }
  // Added lines take the file's usual break; the old last line gets one before them.
  const std::string f = SysTestDir() + "/ends.ini";
  WriteFileText(f, "[A]\r\nk=1");
  {
    TMemIniFile ini(f);
    EXPECT_EQ(ini.ReadString("A", "k", ""), "1");
    ini.WriteString("A", "j", "2");
    ini.UpdateFile();
  }
  EXPECT_EQ(ReadFileText(f), "[A]\r\nk=1\r\nj=2\r\n");
  // A carriage return that ends a line is no part of the value, before and after a save.
  WriteFileText(f, "[A]\nk=1\r");
  TMemIniFile ini(f);
  EXPECT_EQ(ini.ReadString("A", "k", ""), "1");
  ini.WriteString("B", "x", "y");
  ini.UpdateFile();
  TMemIniFile again(f);
  EXPECT_EQ(again.ReadString("A", "k", ""), "1");
  EXPECT_EQ(again.ReadString("B", "x", ""), "y");
  EXPECT_EQ(again.GetText(), ini.GetText());
}
