#include <gtest/gtest.h>

#include "platform/vcl/Forms.h"
#include "ShellControlsTestUtil.h"
#include "ui/shell/cxShellControls.h"

using namespace shelltest;

namespace {

class cxShellTreeTest : public ShellTest {
protected:
  // An inner tree on a form, rooted at a folder of the test tree (or a browse folder).
  TcxInnerShellTreeView* MakeTree(const String& RootRel, bool NonFolders = true) {
    FForm = MakeForm(0, 0, 300, 400);
    FForm->Show();
    auto* T = new TcxInnerShellTreeView(FForm);
    T->SetBounds(0, 0, 280, 380);
    T->Options()->SetShowNonFolders(NonFolders);
    if (RootRel.empty()) {
      T->Root()->SetBrowseFolder(bfDrives);
    } else {
      T->Root()->SetCustomPath(FTree->Path(RootRel));
      T->Root()->SetBrowseFolder(bfCustomPath);
    }
    T->SetParent(FForm);
    T->HandleNeeded();
    return T;
  }
  static std::vector<String> ChildTexts(TTreeNode* N) {
    std::vector<String> Out;
    for (TTreeNode* C = N->GetFirstChild(); C; C = C->GetNextSibling()) Out.push_back(C->Text());
    return Out;
  }
  static TTreeNode* Child(TTreeNode* N, const String& Text) {
    for (TTreeNode* C = N->GetFirstChild(); C; C = C->GetNextSibling())
      if (C->Text() == Text) return C;
    return nullptr;
  }
  TForm* FForm = nullptr;
};

TEST_F(cxShellTreeTest, TopNodeListsTheRootAndButtonsFollowSubItems) {
  FTree->MakeDir("home/r/b-empty");
  FTree->MakeDir("home/r/a-sub/inner");
  FTree->MakeFile("home/r/c-files/only.txt");
  FTree->MakeFile("home/r/z.txt");
  FTree->MakeDir("home/r/.hidden");
  auto* T = MakeTree("home/r", false);
  TTreeNode* Top = T->Items()->GetFirstNode();
  ASSERT_TRUE(Top);
  EXPECT_EQ(T->Items()->RootCount(), 1);
  EXPECT_EQ(Top->Text(), "r");
  EXPECT_EQ(ChildTexts(Top), (std::vector<String>{"a-sub", "b-empty", "c-files"}));
  EXPECT_TRUE(Child(Top, "a-sub")->HasChildren());
  EXPECT_FALSE(Child(Top, "b-empty")->HasChildren());
  EXPECT_FALSE(Child(Top, "c-files")->HasChildren());  // files only, and files are not shown
  EXPECT_EQ(Child(Top, "a-sub")->ImageIndex(), int(siFolder));
  EXPECT_EQ(Child(Top, "a-sub")->SelectedIndex(), int(siFolderOpen));

  // Showing files and hidden entries rebuilds the tree.
  T->Options()->SetShowNonFolders(true);
  T->Options()->SetShowHidden(true);
  Top = T->Items()->GetFirstNode();
  EXPECT_EQ(ChildTexts(Top), (std::vector<String>{".hidden", "a-sub", "b-empty", "c-files", "z.txt"}));
  EXPECT_TRUE(Child(Top, "c-files")->HasChildren());
  EXPECT_TRUE(Child(Top, ".hidden")->Cut());  // ghosted
  // Expanding lists a node's children once.
  TTreeNode* A = Child(Top, "a-sub");
  A->Expand(false);
  EXPECT_EQ(ChildTexts(A), (std::vector<String>{"inner"}));
}

TEST_F(cxShellTreeTest, ComputerRootShowsMountsAndNeverProbesRemovables) {
  auto* T = MakeTree("", false);
  TTreeNode* Top = T->Items()->GetFirstNode();
  ASSERT_TRUE(Top);
  EXPECT_EQ(Top->Text(), "Computer");
  EXPECT_EQ(ChildTexts(Top), (std::vector<String>{"File System", "USB Stick"}));
  TTreeNode* Usb = Child(Top, "USB Stick");
  EXPECT_TRUE(Usb->HasChildren());  // empty, but removable: not probed
  EXPECT_EQ(Usb->ImageIndex(), int(siRemovable));
  EXPECT_EQ(T->Path(), "");  // nothing selected
  T->SetSelected(Top);
  EXPECT_EQ(T->Path(), "");  // Computer has no path
}

TEST_F(cxShellTreeTest, PathSelectsFoldersBelowTheRootOnly) {
  FTree->MakeDir("home/docs/2024/reports");
  FTree->MakeDir("home/docs/old");
  FTree->MakeDir("media/usb/elsewhere");
  auto* T = MakeTree("home");
  const String Reports = FTree->Path("home/docs/2024/reports");
  T->SetPath(Reports + "/");
  ASSERT_TRUE(T->Selected());
  EXPECT_EQ(T->Selected()->Text(), "reports");
  EXPECT_EQ(T->Path(), Reports);
  EXPECT_TRUE(T->Selected()->IsVisible());  // its parents expanded
  TTreeNode* Was = T->Selected();
  T->SetPath(Reports);  // the same path: nothing
  EXPECT_EQ(T->Selected(), Was);
  T->SetPath(FTree->Path("media/usb/elsewhere"));  // outside the root
  EXPECT_EQ(T->Selected(), Was);
  T->SetPath(FTree->Path("home/missing"));
  EXPECT_EQ(T->Selected(), Was);
  T->SetPath("");  // the top node
  EXPECT_EQ(T->Selected(), T->Items()->GetFirstNode());
  EXPECT_EQ(T->Path(), FTree->Path("home"));
  // A node's list and the node of a list agree.
  T->SetPath(Reports);
  TPidlPtr List(T->GetNodePidl(T->Selected()));
  EXPECT_EQ(T->FindNodeByPidl(List.get()), T->Selected());
  TPidlPtr Outside(ParsePath(FTree->Path("media/usb")));
  EXPECT_EQ(T->FindNodeByPidl(Outside.get()), nullptr);
  EXPECT_EQ(T->FindNodeByPidl(nullptr), nullptr);
}

TEST_F(cxShellTreeTest, ChangeNoticeRebuildKeepsExpandedFoldersAndTheSelection) {
  FTree->MakeDir("home/a/a1/a11");
  FTree->MakeDir("home/b/b1");
  auto* T = MakeTree("home");
  T->SetPath(FTree->Path("home/a/a1/a11"));
  TTreeNode* Top = T->Items()->GetFirstNode();
  Child(Top, "b")->Expand(false);
  ASSERT_EQ(T->Path(), FTree->Path("home/a/a1/a11"));
  // A folder made in the watched (selected) one shows after the notice.
  FTree->MakeDir("home/a/a1/a11/new");
  ASSERT_TRUE(PumpUntil([&] { return T->Selected() && Child(T->Selected(), "new"); }));
  PumpUntil([] { return false; }, 100);
  Top = T->Items()->GetFirstNode();
  EXPECT_TRUE(Child(Top, "b")->Expanded());
  EXPECT_EQ(T->Path(), FTree->Path("home/a/a1/a11"));
  // The selected folder goes: the selection returns to the deepest folder left.
  std::filesystem::remove_all(FTree->Path("home/a/a1/a11"));
  ASSERT_TRUE(PumpUntil([&] { return T->Path() == FTree->Path("home/a/a1"); }));
  EXPECT_EQ(ShellPendingNotices(), 0);  // every notice was read and freed
}

TEST_F(cxShellTreeTest, F5RebuildsAndRefreshMergesOneFolder) {
  FTree->MakeDir("home/x/one");
  FTree->MakeDir("home/x/two");
  auto* T = MakeTree("home/x");
  T->Options()->SetTrackShellChanges(false);
  TTreeNode* Top = T->Items()->GetFirstNode();
  FTree->MakeDir("home/x/three");
  EXPECT_EQ(ChildTexts(Top), (std::vector<String>{"one", "two"}));
  // A refresh of the node: kept items stay, gone ones leave, new ones come at the end.
  std::filesystem::remove_all(FTree->Path("home/x/one"));
  TTreeNode* Two = Child(Top, "two");
  ASSERT_TRUE(T->RefreshNodeItems(T->ProducerOf(Top)));
  EXPECT_EQ(ChildTexts(Top), (std::vector<String>{"two", "three"}));
  EXPECT_EQ(Child(Top, "two"), Two);  // the same node
  // F5: the whole tree again, sorted.
  FTree->MakeDir("home/x/a-first");
  T->SetFocus();
  InjectKeyPress(VK_F5);
  ProcessMessages();
  Top = T->Items()->GetFirstNode();
  EXPECT_EQ(ChildTexts(Top), (std::vector<String>{"a-first", "three", "two"}));
  // A producer's folder that cannot be enumerated any more fails the refresh.
  TTreeNode* Three = Child(Top, "three");
  Three->Expand(false);
  std::filesystem::remove_all(FTree->Path("home/x/three"));
  EXPECT_FALSE(T->RefreshNodeItems(T->ProducerOf(Three)));
}

TEST_F(cxShellTreeTest, RenamingAFolderInPlace) {
  FTree->MakeDir("home/n/before");
  FTree->MakeDir("home/n/taken");
  auto* T = MakeTree("home/n");
  TTreeNode* Top = T->Items()->GetFirstNode();
  EXPECT_FALSE(Top->EditText());  // the top node is not renamed
  TTreeNode* Node = Child(Top, "before");
  T->SetFocus();
  ASSERT_TRUE(Node->EditText());
  SetWindowText(T->EditHandle(), "after");
  Node->EndEdit(false);
  EXPECT_TRUE(std::filesystem::is_directory(FTree->Path("home/n/after")));
  EXPECT_FALSE(std::filesystem::exists(FTree->Path("home/n/before")));
  EXPECT_EQ(Node->Text(), "after");
  T->SetSelected(Node);
  EXPECT_EQ(T->Path(), FTree->Path("home/n/after"));
  // A taken name is refused: nothing moves, the node keeps its name.
  ASSERT_TRUE(Node->EditText());
  SetWindowText(T->EditHandle(), "taken");
  Node->EndEdit(false);
  EXPECT_TRUE(std::filesystem::is_directory(FTree->Path("home/n/after")));
  EXPECT_EQ(Node->Text(), "after");
}

TEST_F(cxShellTreeTest, MessagesForNodesThatWentAreIgnored) {
  FTree->MakeDir("home/g/one/inner");
  auto* T = MakeTree("home/g");
  TTreeNode* Top = T->Items()->GetFirstNode();
  TTreeNode* One = Child(Top, "one");
  One->Expand(false);
  HWND H = T->Handle();
  // Queued for the node, then the tree is rebuilt and the node freed.
  PostMessage(H, SHM_ITEMINFOREADY, 0, LPARAM(One));
  PostMessage(H, SHM_ITEMSPOPULATED, 1, LPARAM(One));
  PostMessage(H, SHM_ITEMREMOVED, 0, LPARAM(One));
  T->BuildTree(nullptr);
  ProcessMessages();
  Top = T->Items()->GetFirstNode();
  EXPECT_EQ(ChildTexts(Top), (std::vector<String>{"one"}));
  // A refresh for a producer that went does nothing.
  auto* Stale = T->ProducerOf(Child(Top, "one"));
  T->BuildTree(nullptr);
  PostMessage(H, SHM_REFRESHAFTERDROP, WPARAM(Stale), 0);
  ProcessMessages();
  EXPECT_EQ(ChildTexts(T->Items()->GetFirstNode()), (std::vector<String>{"one"}));
}

TEST_F(cxShellTreeTest, ASelectionRestoreStillQueuedIsFreedWithTheWindow) {
  // The rebuild queues the selection's list for later; the window goes first, with its handle
  // recreated once and then with the view (the sanitizer's leak check sees a lost list).
  FTree->MakeDir("home/q/one/two");
  for (bool Recreate : {true, false}) {
    auto* T = MakeTree("home/q");
    T->SetPath(FTree->Path("home/q/one/two"));
    SendMessage(T->Handle(), SHM_SHELLNOTIFY, WPARAM(T->Root()->Pidl()), 0);  // as F5 does
    MSG M;
    ASSERT_TRUE(PeekMessage(&M, T->Handle(), SHM_RESTORESELECTION, SHM_RESTORESELECTION, PM_NOREMOVE));
    if (Recreate) {
      T->RecreateWnd();
      T->HandleNeeded();
    }
    delete T;
    EXPECT_FALSE(PeekMessage(&M, nullptr, SHM_RESTORESELECTION, SHM_RESTORESELECTION, PM_NOREMOVE));
  }
}

TEST_F(cxShellTreeTest, StressRequestsRefreshesRebuildsAndDestruction) {
  for (int I = 0; I < 30; ++I) FTree->MakeDir("home/s/d" + std::to_string(I) + "/sub");
  for (int Round = 0; Round < 3; ++Round) {
    auto* T = MakeTree("home/s");
    TTreeNode* Top = T->Items()->GetFirstNode();
    for (int I = 0; I < 6; ++I) {
      TTreeNode* N = Top->Item(I * 5 % Top->Count());
      N->Expand(false);
      T->ProducerOf(Top)->QueueUnfetched();
      T->RefreshNodeItems(T->ProducerOf(Top));
      if (I % 3 == Round % 3) T->BuildTree(nullptr);
      Top = T->Items()->GetFirstNode();
      FTree->MakeDir("home/s/n" + std::to_string(Round) + "_" + std::to_string(I));
      ProcessMessages();
      Top = T->Items()->GetFirstNode();
    }
    delete T;  // the view goes with requests and notices still on their way
    ProcessMessages();
  }
  SUCCEED();
}

// File names are bytes. Whatever its display name shows, a node's path is the entry's exact
// bytes, the path selects the node again, and a display name is never taken back as a name.
TEST_F(cxShellTreeTest, NamesThatAreNoUtf8KeepTheirExactBytes) {
  struct TCase {
    const char* What;
    std::string Name;   // on disk
    std::string Shown;  // in the tree
  } Cases[] = {
      {"a lone Latin-1 byte", "lat\xE9", "lat\xEF\xBF\xBD"},
      {"an overlong \"..\"", "\xC0\xAE\xC0\xAE", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"a newline", "new\nline", "new\nline"},
      {"only invalid bytes", "\xFF\xFE", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const TCase& C : Cases) FTree->MakeDir("home/b/" + C.Name + "/inner");
  FTree->MakeDir("home/b/other");
  auto* T = MakeTree("home/b");
  TTreeNode* Top = T->Items()->GetFirstNode();
  ASSERT_EQ(Top->Count(), int(std::size(Cases)) + 1);
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    const String Exact = FTree->Path("home/b/" + C.Name);
    TTreeNode* Node = Child(Top, C.Shown);
    ASSERT_TRUE(Node);
    T->SetSelected(Node);
    EXPECT_EQ(T->Path(), Exact);
    // The path, given back, selects the same node (from elsewhere), and one below it too.
    T->SetSelected(Child(Top, "other"));
    T->SetPath(Exact);
    EXPECT_EQ(T->Selected(), Node);
    T->SetPath(Exact + "/inner");
    ASSERT_TRUE(T->Selected());
    EXPECT_EQ(T->Path(), Exact + "/inner");
    // The shown name does not name the entry: neither as a path nor as a name in the root.
    for (const String& Typed : {FTree->Path("home/b/" + C.Shown), String(C.Shown)}) {
      if (C.Shown == C.Name) break;
      TPidlPtr Got(ResolvePath(Typed, T->Root(), T->EnumFlags(), true));
      EXPECT_EQ(Got, nullptr) << Typed;
    }
  }
  // The overlong form is no way up: its node is not the root.
  T->SetPath(FTree->Path("home/b/\xC0\xAE\xC0\xAE"));
  EXPECT_NE(T->Selected(), Top);
}

// "." and ".." in a typed path go where the file system goes: ".." after a link leaves the
// link's target, not the folder the link is in.
TEST_F(cxShellTreeTest, TypedDotPartsResolveAsTheFileSystemDoes) {
  FTree->MakeDir("home/d/a/x");
  FTree->MakeDir("home/d/far/away");
  FTree->MakeDir("home/d/near");
  FTree->MakeLink("home/d/far/away", "home/d/a/lnk");
  FTree->MakeFile("home/d/a/file.txt");
  auto* T = MakeTree("home/d");
  const String Base = FTree->Path("home/d");
  struct TCase {
    String Typed;
    String Expected;  // "" : nothing found
  } Cases[] = {
      {Base + "/a/./x", Base + "/a/x"},
      {Base + "/a/x/..", Base + "/a"},
      {Base + "/a/x/../../near", Base + "/near"},
      {Base + "/a/lnk/..", Base + "/far"},
      {Base + "/a/lnk/../away", Base + "/far/away"},
      {Base + "/a/file.txt/..", ""},  // a file holds no "."
      {Base + "/a/missing/..", ""},
      {Base + "/..", ""},  // above the root
      {"a/./x", Base + "/a/x"},
      {"a/x/../../near", Base + "/near"},
      {"a/../..", ""},
  };
  for (const TCase& C : Cases) {
    TPidlPtr Got(ResolvePath(C.Typed, T->Root(), T->EnumFlags(), true));
    EXPECT_EQ(Got ? PidlToPath(Got.get()) : String(), C.Expected) << C.Typed;
  }
  T->SetPath(Base + "/a/lnk/../away");
  EXPECT_EQ(T->Path(), Base + "/far/away");
}

}  // namespace
