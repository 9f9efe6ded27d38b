#pragma once
// A temporary tree that the shell namespace takes as this user's world: a home with a desktop
// folder, user folders and a trash, and a removable mount. The old environment comes back at the
// end of the test.

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/controls/ShlObj.h"

namespace shelltest {

class TShellTestTree {
public:
  explicit TShellTestTree(const std::string& UserDirs = "") : FSaved(ShellEnvironment()) {
    const auto* Info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path Dir = std::filesystem::path(BX_TEST_OUTPUT_DIR) / "shell" /
                                (std::string(Info->test_suite_name()) + "." + Info->name());
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
    Root = Dir.string();
    MakeDir("home/Desktop");
    MakeDir("home/.config");
    MakeDir("home/.local/share/Trash/files");
    MakeDir("home/.local/share/Trash/info");
    MakeDir("media/usb");
    if (!UserDirs.empty()) MakeFile("home/.config/user-dirs.dirs", UserDirs);
    TShellEnvironment E;
    E.Home = Path("home");
    E.SpecialDirs = ShellParseUserDirs(E.Home, UserDirs, Path("home/.config"), Path("home/.local/share"));
    E.DesktopDir = E.SpecialDirs[CSIDL_DESKTOPDIRECTORY];
    E.TrashDir = Path("home/.local/share/Trash");
    E.Mounts = {{"/", "", false}, {Path("media/usb"), "USB Stick", true}};
    ShellSetEnvironment(E);
  }
  ~TShellTestTree() {
    ShellSetEnvironment(FSaved);
    std::error_code Ec;
    std::filesystem::remove_all(Root, Ec);
  }

  std::string Path(const std::string& Rel) const { return Rel.empty() ? Root : Root + "/" + Rel; }
  void MakeDir(const std::string& Rel) const { std::filesystem::create_directories(Path(Rel)); }
  void MakeFile(const std::string& Rel, const std::string& Text = "x") const {
    std::filesystem::create_directories(std::filesystem::path(Path(Rel)).parent_path());
    std::ofstream(Path(Rel)) << Text;
  }
  void MakeLink(const std::string& Target, const std::string& Rel) const {
    std::filesystem::create_symlink(Path(Target), Path(Rel));
  }

  std::string Root;

private:
  TShellEnvironment FSaved;
};

// A folder of the tree that may not be read, for as long as this lives: its mode is 0, and while
// the tests run as the super-user this thread also gives up the powers that read any folder
// whatever its mode (overriding the permission bits, reading and searching folders), so that
// opening it fails with "access denied" as it does for everyone else. The shell reads folders on
// the thread that asks, so the code under test meets a real refusal of the system. Both come back
// at the end.
class TUnreadableFolder {
public:
  explicit TUnreadableFolder(std::string APath) : FPath(std::move(APath)) {
    Refused = ::chmod(FPath.c_str(), 0) == 0;
    if (Refused && ::geteuid() == 0) {
      Refused = syscall(SYS_capget, &FHeader, FSaved) == 0;
      __user_cap_data_struct Less[2] = {FSaved[0], FSaved[1]};
      Less[0].effective &= ~(CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH));
      FDropped = Refused && syscall(SYS_capset, &FHeader, Less) == 0;
      Refused = FDropped;
    }
  }
  ~TUnreadableFolder() {
    if (FDropped) syscall(SYS_capset, &FHeader, FSaved);
    ::chmod(FPath.c_str(), 0755);
  }
  TUnreadableFolder(const TUnreadableFolder&) = delete;
  TUnreadableFolder& operator=(const TUnreadableFolder&) = delete;

  // Whether the folder is refused to this thread now.
  bool Refused = false;

private:
  std::string FPath;
  __user_cap_header_struct FHeader{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct FSaved[2] = {};
  bool FDropped = false;
};

// The desktop folder, its list of an absolute path, and the path of a list.
inline TComPtr<IShellFolder> Desktop() {
  TComPtr<IShellFolder> D;
  SHGetDesktopFolder(D.Receive());
  return D;
}

inline LPITEMIDLIST ParsePath(const std::string& Path) {
  LPITEMIDLIST Pidl = nullptr;
  std::u16string W = Utf8ToOle(Path);
  if (FAILED(Desktop()->ParseDisplayName(nullptr, nullptr, W.c_str(), nullptr, &Pidl, nullptr))) return nullptr;
  return Pidl;
}

inline std::string PathOf(LPCITEMIDLIST Pidl) {
  char Buf[MAX_PATH + 1];
  return SHGetPathFromIDListA(Pidl, Buf) ? std::string(Buf) : std::string();
}

}  // namespace shelltest
