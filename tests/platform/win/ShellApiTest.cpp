// ShellExecute hands documents and URLs to the launcher; refused requests never reach it.

#include <gtest/gtest.h>

#include <vector>

#include "platform/win/ShellApi.h"

namespace {

TEST(ShellApi, OpenReachesTheLauncherAndOtherRequestsAreRefused) {
  std::vector<TShellExecuteRequest> launched;
  bool launcherSucceeds = true;
  TShellLauncher previous = SetShellLauncher([&](const TShellExecuteRequest& r) {
    launched.push_back(r);
    return launcherSucceeds;
  });
  HWND owner = reinterpret_cast<HWND>(0x10);
  EXPECT_GT(ShellExecuteResult(ShellExecute(owner, "OPEN", "http://a.b/c d", nullptr, nullptr, SW_SHOWMAXIMIZED)), 32);
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0].Window, owner);
  EXPECT_EQ(launched[0].Operation, "OPEN");
  EXPECT_EQ(launched[0].File, "http://a.b/c d");  // one argument, blanks and all
  EXPECT_EQ(launched[0].Parameters, "");
  EXPECT_EQ(launched[0].ShowCommand, SW_SHOWMAXIMIZED);
  EXPECT_GT(ShellExecuteResult(ShellExecute(nullptr, nullptr, "/tmp", "", "/", SW_SHOW)), 32);
  EXPECT_EQ(launched.size(), 2u);

  struct Case {
    const char* operation;
    const char* file;
    const char* parameters;
    intptr_t result;
  };
  const Case refused[] = {
      {"print", "a.txt", nullptr, SE_ERR_NOASSOC},
      {"open", "prog", "; rm -rf ~", SE_ERR_NOASSOC},  // no parameters to any program
      {"open", "", nullptr, SE_ERR_FNF},
      {"open", nullptr, nullptr, SE_ERR_FNF},
  };
  for (const Case& c : refused)
    EXPECT_EQ(ShellExecuteResult(ShellExecute(nullptr, c.operation, c.file, c.parameters, nullptr, SW_SHOW)), c.result)
        << (c.operation ? c.operation : "");
  EXPECT_EQ(launched.size(), 2u);

  // A launcher that fails is reported, never raised.
  launcherSucceeds = false;
  EXPECT_EQ(ShellExecuteResult(ShellExecute(nullptr, "open", "x", nullptr, nullptr, SW_SHOW)), SE_ERR_NOASSOC);
  SetShellLauncher(previous);
}

}  // namespace
