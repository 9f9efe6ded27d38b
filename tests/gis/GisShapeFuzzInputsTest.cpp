// The saved fuzz inputs of the shape stream, replayed through the check their fuzz target makes.

#include <gtest/gtest.h>

#include "checks/GisChecks.h"

namespace {

TEST(GisShapeFuzzInputs, SavedInputsKeepTheirPromises) {
  EXPECT_EQ(fuzzcheck::Replay(std::string(BX_SOURCE_DIR) + "/tests/gis/data/fuzz", "gis_shape_stream",
                              fuzzcheck::CheckGisShapeStream),
            "");
}

}  // namespace
