// Every saved fuzz input of the picture decoders replayed through the check the target makes.

#include <gtest/gtest.h>

#include "checks/GdiChecks.h"

TEST(PictureFuzzInputs, SavedInputsKeepTheirPromises) {
  const auto files = fuzzcheck::Inputs(std::string(BX_SOURCE_DIR) + "/tests/platform/gdi/data/fuzz", "picture");
  EXPECT_FALSE(files.empty());
  for (const auto& file : files)
    EXPECT_EQ(fuzzcheck::Check(fuzzcheck::CheckPicture, fuzzcheck::ReadInput(file)), "") << file;
}
