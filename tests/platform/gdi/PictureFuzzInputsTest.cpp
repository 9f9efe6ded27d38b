// Every saved fuzz input of the picture decoders replayed through the check the target makes.

#include <gtest/gtest.h>

#include "checks/GdiChecks.h"

TEST(PictureFuzzInputs, SavedInputsKeepTheirPromises) {
  EXPECT_EQ(fuzzcheck::Replay(std::string(BX_SOURCE_DIR) + "/tests/platform/gdi/data/fuzz", "picture",
                              fuzzcheck::CheckPicture),
            "");
}
