// The shell's context menu of file-system items on a temporary tree: its commands per kind of
// item, a new folder's free name, the trash's files and their information, and opening through
// the desktop's launcher.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ControlTestUtil.h"
#include "platform/controls/NativeMenus.h"
#include "platform/controls/ShellTestTree.h"
#include "platform/win/ShellApi.h"

using namespace shelltest;

namespace {

class ShellContextMenuTest : public ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    FTree = std::make_unique<TShellTestTree>();
  }
  void TearDown() override {
    FTree.reset();
    ControlTest::TearDown();
  }
  // The context menu of an item of the test tree (relative path), or null.
  TComPtr<IContextMenu> MenuOf(const std::string& Rel) {
    const std::string Path = FTree->Path(Rel);
    const size_t Slash = Path.find_last_of('/');
    TPidlPtrLocal Folder(ParsePath(Path.substr(0, Slash)));
    TComPtr<IShellFolder> Parent;
    TComPtr<IContextMenu> Menu;
    if (!Folder.P || FAILED(Desktop()->BindToObject(Folder.P, nullptr, IID_IShellFolder, Parent.ReceiveVoid())))
      return Menu;
    LPITEMIDLIST Item = nullptr;
    std::u16string Name = Utf8ToOle(Path.substr(Slash + 1));
    if (FAILED(Parent->ParseDisplayName(nullptr, nullptr, Name.c_str(), nullptr, &Item, nullptr))) return Menu;
    LPCITEMIDLIST Items[] = {Item};
    Parent->GetUIObjectOf(nullptr, 1, Items, IID_IContextMenu, nullptr, Menu.ReceiveVoid());
    CoTaskMemFree(Item);
    return Menu;
  }
  struct TPidlPtrLocal {
    explicit TPidlPtrLocal(LPITEMIDLIST AP) : P(AP) {}
    ~TPidlPtrLocal() { CoTaskMemFree(P); }
    LPITEMIDLIST P;
  };
  // The menu's items as "text" (greyed "(text)"), "-" for separators.
  static std::vector<std::string> Entries(IContextMenu* AMenu) {
    HMENU m = CreatePopupMenu();
    std::vector<std::string> out;
    if (SUCCEEDED(AMenu->QueryContextMenu(m, 0, 1, 0x7FFF, CMF_NORMAL))) {
      for (int i = 0; i < GetMenuItemCount(m); ++i) {
        const UINT state = GetMenuState(m, UINT(i), MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
          out.push_back("-");
          continue;
        }
        char text[64];
        GetMenuStringA(m, UINT(i), text, sizeof text, MF_BYPOSITION);
        out.push_back((state & MF_GRAYED) ? "(" + std::string(text) + ")" : std::string(text));
      }
    }
    DestroyMenu(m);
    return out;
  }
  static HRESULT Invoke(IContextMenu* AMenu, UINT AOffset) {
    CMINVOKECOMMANDINFO info;
    info.lpVerb = MakeIntVerb(AOffset);
    info.nShow = SW_SHOWNORMAL;
    return AMenu->InvokeCommand(&info);
  }
  static std::string ReadFile(const std::string& AName) {
    std::ifstream in(AName);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::unique_ptr<TShellTestTree> FTree;
};

TEST_F(ShellContextMenuTest, CommandsPerKindOfItem) {
  FTree->MakeDir("home/work");
  FTree->MakeFile("home/work/notes.txt");
  EXPECT_EQ(Entries(MenuOf("home/work").Get()),
            (std::vector<std::string>{"Open", "New Folder", "-", "Move to Trash"}));
  // A file takes no new folder.
  EXPECT_EQ(Entries(MenuOf("home/work/notes.txt").Get()),
            (std::vector<std::string>{"Open", "(New Folder)", "-", "Move to Trash"}));
  // The home holds the trash: it never goes there.
  TComPtr<IContextMenu> home = MenuOf("home");
  ASSERT_TRUE(home);
  EXPECT_EQ(Entries(home.Get()).back(), "(Move to Trash)");
  EXPECT_EQ(Invoke(home.Get(), 2), E_ACCESSDENIED);
  EXPECT_TRUE(std::filesystem::is_directory(FTree->Path("home")));
  // Virtual items have no menu.
  LPITEMIDLIST computer = nullptr;
  std::u16string name = Utf8ToOle(CLSID_ComputerName);
  ASSERT_TRUE(SUCCEEDED(Desktop()->ParseDisplayName(nullptr, nullptr, name.c_str(), nullptr, &computer, nullptr)));
  LPCITEMIDLIST items[] = {computer};
  TComPtr<IContextMenu> none;
  EXPECT_TRUE(FAILED(Desktop()->GetUIObjectOf(nullptr, 1, items, IID_IContextMenu, nullptr, none.ReceiveVoid())));
  EXPECT_FALSE(none);
  CoTaskMemFree(computer);
  // Unknown commands and verbs.
  TComPtr<IContextMenu> work = MenuOf("home/work");
  EXPECT_EQ(Invoke(work.Get(), 7), E_INVALIDARG);
  char verb[16];
  ASSERT_EQ(work->GetCommandString(2, GCS_VERBA, nullptr, verb, sizeof verb), S_OK);
  EXPECT_STREQ(verb, "delete");
}

TEST_F(ShellContextMenuTest, NewFoldersTakeTheNextFreeName) {
  FTree->MakeDir("home/work");
  TComPtr<IContextMenu> work = MenuOf("home/work");
  ASSERT_TRUE(work);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Invoke(work.Get(), 1), S_OK);
  EXPECT_TRUE(std::filesystem::is_directory(FTree->Path("home/work/New Folder")));
  EXPECT_TRUE(std::filesystem::is_directory(FTree->Path("home/work/New Folder (2)")));
  EXPECT_TRUE(std::filesystem::is_directory(FTree->Path("home/work/New Folder (3)")));
  // The verb text does the same.
  CMINVOKECOMMANDINFO info;
  info.lpVerb = "newfolder";
  EXPECT_EQ(work->InvokeCommand(&info), S_OK);
  EXPECT_TRUE(std::filesystem::is_directory(FTree->Path("home/work/New Folder (4)")));
}

TEST_F(ShellContextMenuTest, MovingToTheTrashKeepsWhereTheItemCameFrom) {
  FTree->MakeFile("home/old map.kml", "data");
  TComPtr<IContextMenu> first = MenuOf("home/old map.kml");
  ASSERT_TRUE(first);
  EXPECT_EQ(Invoke(first.Get(), 2), S_OK);
  const std::string trash = FTree->Path("home/.local/share/Trash");
  EXPECT_FALSE(std::filesystem::exists(FTree->Path("home/old map.kml")));
  EXPECT_EQ(ReadFile(trash + "/files/old map.kml"), "data");
  const std::string info = ReadFile(trash + "/info/old map.kml.trashinfo");
  EXPECT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u) << info;
  EXPECT_NE(info.find("/home/old%20map.kml\n"), std::string::npos) << info;
  EXPECT_NE(info.find("\nDeletionDate=20"), std::string::npos) << info;
  // A second item of the same name gets a name of its own; nothing is overwritten.
  FTree->MakeFile("home/old map.kml", "newer");
  TComPtr<IContextMenu> second = MenuOf("home/old map.kml");
  ASSERT_TRUE(second);
  EXPECT_EQ(Invoke(second.Get(), 2), S_OK);
  EXPECT_EQ(ReadFile(trash + "/files/old map.kml"), "data");
  EXPECT_EQ(ReadFile(trash + "/files/old map.kml.2"), "newer");
  EXPECT_TRUE(std::filesystem::exists(trash + "/info/old map.kml.2.trashinfo"));
  // An item gone meanwhile fails and leaves no information behind.
  FTree->MakeFile("home/brief.txt");
  TComPtr<IContextMenu> gone = MenuOf("home/brief.txt");
  std::filesystem::remove(FTree->Path("home/brief.txt"));
  EXPECT_TRUE(FAILED(Invoke(gone.Get(), 2)));
  EXPECT_FALSE(std::filesystem::exists(trash + "/info/brief.txt.trashinfo"));
}

TEST_F(ShellContextMenuTest, OpenHandsTheItemToTheDesktop) {
  FTree->MakeDir("home/work");
  std::vector<TShellExecuteRequest> opened;
  TShellLauncher old = SetShellLauncher([&](const TShellExecuteRequest& r) {
    opened.push_back(r);
    return true;
  });
  EXPECT_EQ(Invoke(MenuOf("home/work").Get(), 0), S_OK);
  SetShellLauncher(old);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].File, FTree->Path("home/work"));
}

}  // namespace
