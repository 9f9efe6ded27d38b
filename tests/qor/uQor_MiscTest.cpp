#include <gtest/gtest.h>

#include "QorTestTools.h"
#include "qor/uQor_Misc.h"

namespace {

TEST(QorMisc, LaunchErrors) {
  EXPECT_EQ(MessageOf([] { qorExecute({"brelvox-no-such-program", "a b"}, false); }),
            "File not found\r\n\r\nbrelvox-no-such-program \"a b\"");
  EXPECT_EQ(MessageOf([] { qorExecute({"/no/such/folder/prog"}, false); }),
            "Path not found\r\n\r\n/no/such/folder/prog");
  EXPECT_EQ(MessageOf([] { qorExecute({"brelvox-no-such-program"}, true); }),
            "Error running program: brelvox-no-such-program");
  EXPECT_FALSE(qorExecuteAndWait({"brelvox-no-such-program"}));
  EXPECT_EQ(MessageOf([] { qorExecute({"true"}, false); }), "(no exception)");
}

}  // namespace
