// Every saved input of the filter-text fuzz target replayed through its check.

#include <gtest/gtest.h>

#include "checks/DbChecks.h"

namespace {

const std::string kDbFuzzInputs = std::string(BX_SOURCE_DIR) + "/tests/platform/db/data/fuzz";

TEST(DBFuzzInputs, SavedFilterTextsKeepTheirPromises) {
  EXPECT_EQ(fuzzcheck::Replay(kDbFuzzInputs, "db_filter", fuzzcheck::CheckDbFilter), "");
}

}  // namespace
