// Every saved fuzz input of the clipboard's picture formats replayed through the check the
// target makes.

#include <gtest/gtest.h>

#include "checks/ClipboardChecks.h"

TEST(ClipboardFuzzInputs, SavedInputsKeepTheirPromises) {
  EXPECT_EQ(fuzzcheck::Replay(std::string(BX_SOURCE_DIR) + "/tests/platform/vcl/data/fuzz", "clipboard",
                              fuzzcheck::CheckClipboard),
            "");
}
