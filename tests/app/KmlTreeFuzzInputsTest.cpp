// Every saved fuzz input of the KML tree target (load into the tree, one property write, save,
// reload) replayed through the check the target makes.

#include <gtest/gtest.h>

#include "checks/KmlTreeChecks.h"

TEST(KmlTreeFuzzInputs, SavedInputsKeepTheirPromises) {
  fuzzcheck::ScratchRoot() = std::string(BX_TEST_OUTPUT_DIR) + "/app/fuzz";
  InitScreen(640, 480);
  EXPECT_EQ(fuzzcheck::Replay(std::string(BX_SOURCE_DIR) + "/tests/app/data/fuzz", "kml_tree", fuzzcheck::CheckKmlTree), "");
  ShutdownScreen();
  fuzzcheck::ScratchRoot().clear();
}
