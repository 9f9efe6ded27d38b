// The saved fuzz inputs of form texts with a bar manager, replayed through the check their
// fuzz target makes (under the sanitizers in the test build).

#include <gtest/gtest.h>

#include "checks/BarChecks.h"
#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class BarLayoutFuzzInputs : public BarsTest {};

TEST_F(BarLayoutFuzzInputs, SavedInputsKeepTheirPromises) {
  EXPECT_EQ(fuzzcheck::Replay(std::string(BX_SOURCE_DIR) + "/tests/ui/bars/data/fuzz", "bar_layout",
                              fuzzcheck::CheckBarLayout),
            "");
}

}  // namespace
