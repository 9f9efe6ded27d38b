// The saved fuzz inputs of the bar layout readers (form texts with a bar manager, layouts in the
// settings registry file), replayed through the check their fuzz target makes (under the
// sanitizers in the test build).

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "checks/BarChecks.h"
#include "platform/rtl/Files.h"
#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

const std::string kBarFuzzInputs = std::string(BX_SOURCE_DIR) + "/tests/ui/bars/data/fuzz";

class BarLayoutFuzzInputs : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    fuzzcheck::BarLayoutScratchRoot() = std::string(BX_TEST_OUTPUT_DIR) + "/ui_bars/fuzz";
  }
  void TearDown() override {
    fuzzcheck::BarLayoutScratchRoot().clear();
    BarsTest::TearDown();
  }
};

TEST_F(BarLayoutFuzzInputs, SavedInputsKeepTheirPromises) {
  EXPECT_EQ(fuzzcheck::Replay(kBarFuzzInputs, "bar_layout", fuzzcheck::CheckBarLayout), "");
}

// The two kinds of input go to their own readers.
TEST_F(BarLayoutFuzzInputs, RegistryFilesAndFormTextsAreToldApart) {
  const struct {
    const char* Input;
    bool Registry;
  } cases[] = {{"[Software\\Brelvox\\Fuzz]\n", true}, {"\xEF\xBB\xBF \r\n\t[x]", true},
               {"object Form1: TForm\nend\n", false}, {"", false},
               {"  \n", false},                        {"\"BarCount\"=dword:00000001\n[x]", false}};
  for (const auto& c : cases)
    EXPECT_EQ(fuzzcheck::IsBarLayoutRegistryFile(reinterpret_cast<const uint8_t*>(c.Input), strlen(c.Input)),
              c.Registry)
        << c.Input;
}

// The saved layout whose link keeps no width: the link loads hidden as stored, with the default
// width. The bar the file keeps without values reads each as the INI file would: its own place,
// and hidden.
TEST_F(BarLayoutFuzzInputs, ALinkWithoutItsWidthKeepsItsOtherValues) {
  const std::string input = fuzzcheck::ReadInput(kBarFuzzInputs + "/bar_layout--b2-userwidth-missing.reg");
  ASSERT_FALSE(input.empty());
  ForceDirectories(GetUserConfigDir() + "/registry");
  WriteFileText(GetUserConfigDir() + "/registry/HKEY_CURRENT_USER.reg", input);
  fuzzcheck::TBarLayoutFixture menu;
  menu.Manager->LoadLayoutFromRegistry(fuzzcheck::BarLayoutRegistryPath());
  TdxBar* standard = menu.Manager->Bars()->Items(1);
  EXPECT_FALSE(standard->Visible());
  ASSERT_EQ(standard->ItemLinks()->Count(), 1);
  TdxBarItemLink* link = standard->ItemLinks()->Items(0);
  EXPECT_EQ(link->Item()->Name(), "miFileOpenProject");
  EXPECT_FALSE(link->Visible());
  EXPECT_TRUE(link->UserDefine().Contains(udWidth));
  EXPECT_EQ(link->UserWidth(), 100);
  EXPECT_FALSE(menu.Manager->Bars()->Items(0)->Visible()) << "a bar the file does not keep is hidden";
}

}  // namespace
