// Every saved fuzz input of the KML target (coordinate text and the collection of a file's
// tagged placemarks) replayed through the check the target makes.

#include <gtest/gtest.h>

#include "checks/SceneryChecks.h"

TEST(KmlFuzzInputs, SavedInputsKeepTheirPromises) {
  fuzzcheck::ScratchRoot() = std::string(BX_TEST_OUTPUT_DIR) + "/scenery/fuzz";
  const auto files = fuzzcheck::Inputs(std::string(BX_SOURCE_DIR) + "/tests/scenery/data/fuzz", "kml");
  EXPECT_FALSE(files.empty());
  for (const auto& file : files)
    EXPECT_EQ(fuzzcheck::Check(fuzzcheck::CheckKml, fuzzcheck::ReadInput(file)), "") << file;
  fuzzcheck::ScratchRoot().clear();
}
