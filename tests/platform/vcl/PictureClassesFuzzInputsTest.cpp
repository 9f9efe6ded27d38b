// Every saved fuzz input of the picture classes and of the clipboard's picture formats
// replayed through the checks the targets make.

#include <gtest/gtest.h>

#include "checks/VclPictureChecks.h"

namespace {
const std::string kPictureClassInputs = std::string(BX_SOURCE_DIR) + "/tests/platform/vcl/data/fuzz";
}

TEST(PictureClassesFuzzInputs, SavedGraphicInputsKeepTheirPromises) {
  EXPECT_EQ(fuzzcheck::Replay(kPictureClassInputs, "graphic", fuzzcheck::CheckGraphic), "");
}

TEST(PictureClassesFuzzInputs, SavedClipboardInputsKeepTheirPromises) {
  EXPECT_EQ(fuzzcheck::Replay(kPictureClassInputs, "clipboard", fuzzcheck::CheckClipboard), "");
}
