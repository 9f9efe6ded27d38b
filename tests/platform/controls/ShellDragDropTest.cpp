// Shell items in drag and drop on a temporary tree: the data object of dragged items, and a
// folder's drop target with its effects per key state, its refusals and what a drop does.

#include <gtest/gtest.h>
#include <sys/mount.h>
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

// Every way of reaching a folder below the dragged one is refused before anything is written:
// the folder itself, through a link to it or above it, and through a bind of it.
TEST_F(ShellDragDropTest, AFolderIsNeverDroppedIntoItselfThroughALinkOrABind) {
  FTree->MakeDir("home/src/sub/deeper");
  FTree->MakeFile("home/src/file.txt");
  FTree->MakeLink("home/src", "home/lnk");
  FTree->MakeLink("home/src/sub", "home/sublnk");
  FTree->MakeDir("home/dst");
  TComPtr<IDataObject> data = DataOf(FTree->Path("home"), {"src"});
  ASSERT_TRUE(data);
  constexpr DWORD all = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
  auto dropOn = [&](const std::string& AFolder, DWORD AKeys) {
    TComPtr<IDropTarget> t = TargetOf(AFolder);
    EXPECT_TRUE(t) << AFolder;
    if (!t) return DWORD(0xFFFF);
    DWORD e = all;
    t->DragEnter(data.Get(), AKeys, POINTL{}, &e);
    const DWORD entered = e;
    e = all;
    EXPECT_EQ(t->Drop(data.Get(), AKeys, POINTL{}, &e), S_OK);
    EXPECT_EQ(entered, e) << AFolder;
    return e;
  };
  auto entriesOf = [&](const std::string& ARel) {
    size_t n = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(FTree->Path(ARel)); it != decltype(it)(); ++it) ++n;
    return n;
  };
  const size_t before = entriesOf("home/src");
  for (const char* rel : {"home/lnk/sub", "home/lnk/sub/deeper", "home/sublnk", "home/lnk"}) {
    for (DWORD keys : {DWORD(MK_LBUTTON), DWORD(MK_LBUTTON | MK_CONTROL), DWORD(MK_LBUTTON | MK_CONTROL | MK_SHIFT)})
      EXPECT_EQ(dropOn(FTree->Path(rel), keys), DROPEFFECT_NONE) << rel << " keys " << keys;
  }
  EXPECT_EQ(entriesOf("home/src"), before);
  EXPECT_TRUE(std::filesystem::is_directory(FTree->Path("home/src/sub")));
  // A folder beside it takes it.
  EXPECT_EQ(dropOn(FTree->Path("home/dst"), MK_LBUTTON | MK_CONTROL), DROPEFFECT_COPY);
  EXPECT_TRUE(std::filesystem::exists(FTree->Path("home/dst/src/sub/deeper")));
  EXPECT_TRUE(std::filesystem::exists(FTree->Path("home/dst/src/file.txt")));

  // The same folder bound elsewhere (needs the right to mount; skipped where there is none).
  FTree->MakeDir("home/bound");
  if (::mount(FTree->Path("home/src").c_str(), FTree->Path("home/bound").c_str(), nullptr, MS_BIND, nullptr) != 0)
    GTEST_SKIP() << "no bind mount here";
  struct TUnmount {
    std::string Path;
    ~TUnmount() { ::umount(Path.c_str()); }
  } unmount{FTree->Path("home/bound")};
  for (const char* rel : {"home/bound/sub", "home/bound/sub/deeper", "home/bound"})
    EXPECT_EQ(dropOn(FTree->Path(rel), MK_LBUTTON | MK_CONTROL), DROPEFFECT_NONE) << rel;
  EXPECT_EQ(entriesOf("home/src"), before);
}

// A copy that cannot finish leaves nothing of itself behind, and the source as it was.
TEST_F(ShellDragDropTest, ACopyThatFailsMidwayRemovesWhatItMade) {
  FTree->MakeFile("home/src/a/one.txt", "1");
  FTree->MakeFile("home/src/a/two.txt", "2");
  FTree->MakeFile("home/src/b/c/three.txt", "3");
  ASSERT_EQ(::mkfifo(FTree->Path("home/src/b/c/pipe").c_str(), 0600), 0);  // not copied: the copy fails
  FTree->MakeDir("home/dst");
  TComPtr<IDataObject> data = DataOf(FTree->Path("home"), {"src"});
  TComPtr<IDropTarget> dst = TargetOf(FTree->Path("home/dst"));
  ASSERT_TRUE(data && dst);
  DWORD e = DROPEFFECT_COPY;
  dst->DragEnter(data.Get(), MK_LBUTTON | MK_CONTROL, POINTL{}, &e);
  EXPECT_EQ(e, DROPEFFECT_COPY);
  e = DROPEFFECT_COPY;
  EXPECT_EQ(dst->Drop(data.Get(), MK_LBUTTON | MK_CONTROL, POINTL{}, &e), S_OK);
  EXPECT_EQ(e, DROPEFFECT_NONE);
  EXPECT_FALSE(std::filesystem::exists(FTree->Path("home/dst/src")));
  EXPECT_TRUE(std::filesystem::is_empty(FTree->Path("home/dst")));
  EXPECT_TRUE(std::filesystem::exists(FTree->Path("home/src/b/c/three.txt")));
}

}  // namespace
