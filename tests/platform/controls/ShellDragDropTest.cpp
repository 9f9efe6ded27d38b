// Shell items in drag and drop on a temporary tree: the data object of dragged items, and a
// folder's drop target with its effects per key state, its refusals and what a drop does.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ControlTestUtil.h"
#include "platform/controls/ShellTestTree.h"

using namespace shelltest;

namespace {

class ShellDragDropTest : public ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    FTree = std::make_unique<TShellTestTree>();
  }
  void TearDown() override {
    FTree.reset();
    ControlTest::TearDown();
  }
  // The data object of absolute paths, made by their folder as a view would.
  TComPtr<IDataObject> DataOf(const std::string& AFolder, const std::vector<std::string>& ANames) {
    LPITEMIDLIST folderList = ParsePath(AFolder);
    TComPtr<IShellFolder> folder;
    TComPtr<IDataObject> data;
    if (FAILED(Desktop()->BindToObject(folderList, nullptr, IID_IShellFolder, folder.ReceiveVoid()))) {
      CoTaskMemFree(folderList);
      return data;
    }
    CoTaskMemFree(folderList);
    std::vector<LPITEMIDLIST> items;
    for (const std::string& n : ANames) {
      LPITEMIDLIST item = nullptr;
      std::u16string name = Utf8ToOle(n);
      folder->ParseDisplayName(nullptr, nullptr, name.c_str(), nullptr, &item, nullptr);
      items.push_back(item);
    }
    std::vector<LPCITEMIDLIST> constItems(items.begin(), items.end());
    folder->GetUIObjectOf(nullptr, UINT(constItems.size()), constItems.data(), IID_IDataObject, nullptr,
                          data.ReceiveVoid());
    for (LPITEMIDLIST i : items) CoTaskMemFree(i);
    return data;
  }
  TComPtr<IDropTarget> TargetOf(const std::string& AFolder) {
    LPITEMIDLIST folderList = ParsePath(AFolder);
    TComPtr<IShellFolder> folder;
    TComPtr<IDropTarget> target;
    if (SUCCEEDED(Desktop()->BindToObject(folderList, nullptr, IID_IShellFolder, folder.ReceiveVoid())))
      folder->CreateViewObject(nullptr, IID_IDropTarget, target.ReceiveVoid());
    CoTaskMemFree(folderList);
    return target;
  }
  static DWORD Enter(IDropTarget* T, IDataObject* D, DWORD AKeys, DWORD AAllowed) {
    DWORD e = AAllowed;
    T->DragEnter(D, AKeys, POINTL{}, &e);
    T->DragLeave();
    return e;
  }
  std::unique_ptr<TShellTestTree> FTree;
};

TEST_F(ShellDragDropTest, TheDataObjectCarriesTheItemsAbsoluteLists) {
  FTree->MakeDir("home/src/a");
  FTree->MakeFile("home/src/b.txt");
  TComPtr<IDataObject> data = DataOf(FTree->Path("home/src"), {"a", "b.txt"});
  ASSERT_TRUE(data);
  EXPECT_EQ(data->QueryGetData(CFSTR_SHELLIDLIST), S_OK);
  EXPECT_EQ(data->QueryGetData("text"), DV_E_FORMATETC);
  std::vector<LPITEMIDLIST> lists = ShellDataObjectLists(data.Get());
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(PathOf(lists[0]), FTree->Path("home/src/a"));
  EXPECT_EQ(PathOf(lists[1]), FTree->Path("home/src/b.txt"));
  for (LPITEMIDLIST l : lists) CoTaskMemFree(l);
  EXPECT_TRUE(ShellDataObjectLists(nullptr).empty());
}

TEST_F(ShellDragDropTest, EffectsFollowTheKeysAndRefuseAFolderIntoItself) {
  FTree->MakeDir("home/src/a/inner");
  FTree->MakeDir("home/dst");
  TComPtr<IDataObject> data = DataOf(FTree->Path("home/src"), {"a"});
  TComPtr<IDropTarget> dst = TargetOf(FTree->Path("home/dst"));
  ASSERT_TRUE(data && dst);
  constexpr DWORD all = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
  struct TCase {
    const char* What;
    DWORD Keys, Allowed, Expected;
  };
  const TCase cases[] = {
      {"one file system: move", MK_LBUTTON, all, DROPEFFECT_MOVE},
      {"Ctrl: copy", MK_LBUTTON | MK_CONTROL, all, DROPEFFECT_COPY},
      {"Ctrl+Shift: link", MK_LBUTTON | MK_CONTROL | MK_SHIFT, all, DROPEFFECT_LINK},
      {"move not allowed: copy", MK_LBUTTON, DROPEFFECT_COPY, DROPEFFECT_COPY},
      {"link not allowed", MK_LBUTTON | MK_CONTROL | MK_SHIFT, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_NONE},
  };
  for (const TCase& c : cases) EXPECT_EQ(Enter(dst.Get(), data.Get(), c.Keys, c.Allowed), c.Expected) << c.What;
  // A folder into itself, below itself, or back where it is.
  EXPECT_EQ(Enter(TargetOf(FTree->Path("home/src/a")).Get(), data.Get(), MK_LBUTTON, all), DROPEFFECT_NONE);
  EXPECT_EQ(Enter(TargetOf(FTree->Path("home/src/a/inner")).Get(), data.Get(), MK_LBUTTON, all), DROPEFFECT_NONE);
  EXPECT_EQ(Enter(TargetOf(FTree->Path("home/src")).Get(), data.Get(), MK_LBUTTON, all), DROPEFFECT_NONE);
  // Nothing the shell gave, or no data.
  EXPECT_EQ(Enter(dst.Get(), nullptr, MK_LBUTTON, all), DROPEFFECT_NONE);
  // Another file system (when the machine has one at hand): copy.
  struct stat a, b;
  if (::stat("/dev/shm", &a) == 0 && ::stat(FTree->Path("home").c_str(), &b) == 0 && a.st_dev != b.st_dev &&
      ::access("/dev/shm", W_OK) == 0) {
    const std::string other = "/dev/shm/bx-shell-drag-" + std::to_string(::getpid());
    std::filesystem::create_directories(other + "/item");
    TComPtr<IDataObject> far = DataOf(other, {"item"});
    EXPECT_EQ(Enter(dst.Get(), far.Get(), MK_LBUTTON, all), DROPEFFECT_COPY);
    std::filesystem::remove_all(other);
  }
}

TEST_F(ShellDragDropTest, DropsMoveCopyAndLinkButNeverOverwrite) {
  FTree->MakeFile("home/src/moved.txt", "m");
  FTree->MakeFile("home/src/copied.txt", "c");
  FTree->MakeFile("home/src/linked.txt", "l");
  FTree->MakeFile("home/src/taken.txt", "new");
  FTree->MakeFile("home/dst/taken.txt", "old");
  TComPtr<IDropTarget> dst = TargetOf(FTree->Path("home/dst"));
  ASSERT_TRUE(dst);
  auto drop = [&](const char* AName, DWORD AKeys) {
    TComPtr<IDataObject> data = DataOf(FTree->Path("home/src"), {AName});
    DWORD e = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    dst->DragEnter(data.Get(), AKeys, POINTL{}, &e);
    e = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    EXPECT_EQ(dst->Drop(data.Get(), AKeys, POINTL{}, &e), S_OK);
    return e;
  };
  EXPECT_EQ(drop("moved.txt", MK_LBUTTON), DROPEFFECT_MOVE);
  EXPECT_FALSE(std::filesystem::exists(FTree->Path("home/src/moved.txt")));
  EXPECT_TRUE(std::filesystem::exists(FTree->Path("home/dst/moved.txt")));
  EXPECT_EQ(drop("copied.txt", MK_LBUTTON | MK_CONTROL), DROPEFFECT_COPY);
  EXPECT_TRUE(std::filesystem::exists(FTree->Path("home/src/copied.txt")));
  EXPECT_TRUE(std::filesystem::exists(FTree->Path("home/dst/copied.txt")));
  EXPECT_EQ(drop("linked.txt", MK_LBUTTON | MK_CONTROL | MK_SHIFT), DROPEFFECT_LINK);
  EXPECT_TRUE(std::filesystem::is_symlink(FTree->Path("home/dst/linked.txt")));
  // An existing name keeps its file; the source stays.
  EXPECT_EQ(drop("taken.txt", MK_LBUTTON), DROPEFFECT_NONE);
  std::ifstream kept(FTree->Path("home/dst/taken.txt"));
  std::string text;
  kept >> text;
  EXPECT_EQ(text, "old");
  EXPECT_TRUE(std::filesystem::exists(FTree->Path("home/src/taken.txt")));
  // A folder item answers with its target too; a file has none.
  LPITEMIDLIST homeList = ParsePath(FTree->Path("home"));
  TComPtr<IShellFolder> home;
  ASSERT_TRUE(SUCCEEDED(Desktop()->BindToObject(homeList, nullptr, IID_IShellFolder, home.ReceiveVoid())));
  CoTaskMemFree(homeList);
  for (const char* name : {"dst", "src/copied.txt"}) {
    LPITEMIDLIST item = nullptr;
    std::u16string w = Utf8ToOle(name);
    ASSERT_TRUE(SUCCEEDED(home->ParseDisplayName(nullptr, nullptr, w.c_str(), nullptr, &item, nullptr)));
    LPCITEMIDLIST items[] = {item};
    TComPtr<IDropTarget> t;
    const HRESULT r = home->GetUIObjectOf(nullptr, 1, items, IID_IDropTarget, nullptr, t.ReceiveVoid());
    EXPECT_EQ(SUCCEEDED(r), std::string(name) == "dst") << name;
    CoTaskMemFree(item);
  }
}

}  // namespace
