// Opening shell items: the item's path reaches the launcher as it is; items without a path fail.

#include <gtest/gtest.h>

#include <vector>

#include "platform/controls/ShellTestTree.h"
#include "platform/win/ShellApi.h"

using namespace shelltest;

namespace {

TEST(ShellExecuteExTest, AnItemsPathOpensAndAnItemWithoutOneFails) {
  TShellTestTree T;
  T.MakeFile("home/doc \xE9.kml");  // a name that is no UTF-8, with a blank
  std::vector<TShellExecuteRequest> Launched;
  TShellLauncher Previous = SetShellLauncher([&](const TShellExecuteRequest& R) {
    Launched.push_back(R);
    return true;
  });
  HWND Owner = reinterpret_cast<HWND>(0x20);
  LPITEMIDLIST Doc = ParsePath(T.Path("home/doc \xE9.kml"));
  ASSERT_TRUE(Doc);
  SHELLEXECUTEINFOA Info;
  Info.fMask = SEE_MASK_INVOKEIDLIST;
  Info.hwnd = Owner;
  Info.lpIDList = Doc;
  Info.nShow = SW_SHOW;
  EXPECT_TRUE(ShellExecuteExA(&Info));
  EXPECT_GT(ShellExecuteResult(Info.hInstApp), 32);
  ASSERT_EQ(Launched.size(), 1u);
  EXPECT_EQ(Launched[0].File, T.Path("home/doc \xE9.kml"));
  EXPECT_EQ(Launched[0].Window, Owner);
  EXPECT_EQ(Launched[0].ShowCommand, SW_SHOW);
  CoTaskMemFree(Doc);
  // Computer has no path: nothing is launched.
  LPITEMIDLIST Computer = nullptr;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &Computer), S_OK);
  Info.lpIDList = Computer;
  EXPECT_FALSE(ShellExecuteExA(&Info));
  EXPECT_EQ(ShellExecuteResult(Info.hInstApp), SE_ERR_NOASSOC);
  CoTaskMemFree(Computer);
  // Without the list mask the file is taken; a launcher that fails fails the call.
  SetShellLauncher([&](const TShellExecuteRequest& R) {
    Launched.push_back(R);
    return false;
  });
  SHELLEXECUTEINFOA ByName;
  ByName.lpFile = "/tmp";
  EXPECT_FALSE(ShellExecuteExA(&ByName));
  EXPECT_EQ(Launched.back().File, "/tmp");
  EXPECT_FALSE(ShellExecuteExA(nullptr));
  SetShellLauncher(Previous);
}

}  // namespace
