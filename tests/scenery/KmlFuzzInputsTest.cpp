// Every saved fuzz input of the KML target (coordinate text and the collection of a file's
// tagged placemarks) replayed through the check the target makes.

#include <gtest/gtest.h>

#include "checks/SceneryChecks.h"

TEST(KmlFuzzInputs, SavedInputsKeepTheirPromises) {
  fuzzcheck::ScratchRoot() = std::string(BX_TEST_OUTPUT_DIR) + "/scenery/fuzz";
  EXPECT_EQ(fuzzcheck::Replay(std::string(BX_SOURCE_DIR) + "/tests/scenery/data/fuzz", "kml", fuzzcheck::CheckKml), "");
  fuzzcheck::ScratchRoot().clear();
}
