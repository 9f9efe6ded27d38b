// The shell tree in drag and drop: a folder dragged onto a node moves into that node's folder,
// the node is highlighted meanwhile and lists the folder again afterwards; Esc drops nothing.
// Nodes dragged out of the tree go as shell items, and the folder they left lists again.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/gdi/Surface.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Ole2.h"
#include "platform/win/ScreenReference.h"
#include "ShellControlsTestUtil.h"
#include "ui/shell/cxShellControls.h"

using namespace shelltest;

namespace {

// Drops when no mouse button is down any more, cancels on Esc.
class TTreeDropSource final : public TInterfacedObject<IDropSource> {
public:
  HRESULT QueryInterface(const IID& Iid, void** Object) override {
    *Object = nullptr;
    if (Iid != IID_IUnknown && Iid != IID_IDropSource) return E_NOINTERFACE;
    *Object = static_cast<IDropSource*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT QueryContinueDrag(BOOL Escape, DWORD Keys) override {
    if (Escape) return DRAGDROP_S_CANCEL;
    return (Keys & (MK_LBUTTON | MK_RBUTTON)) ? S_OK : DRAGDROP_S_DROP;
  }
  HRESULT GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

class cxShellTreeDropTest : public ShellTest {
protected:
  TcxInnerShellTreeView* MakeTree(const String& RootRel) {
    FForm = MakeForm(0, 0, 300, 400);
    FForm->Show();
    auto* T = new TcxInnerShellTreeView(FForm);
    T->SetBounds(0, 0, 280, 380);
    T->Root()->SetCustomPath(FTree->Path(RootRel));
    T->Root()->SetBrowseFolder(bfCustomPath);
    T->SetParent(FForm);
    T->HandleNeeded();
    T->Items()->GetFirstNode()->Expand(false);
    ProcessMessages();
    return T;
  }
  static TTreeNode* Child(TTreeNode* N, const String& Text) {
    for (TTreeNode* C = N->GetFirstChild(); C; C = C->GetNextSibling())
      if (C->Text() == Text) return C;
    return nullptr;
  }
  static TPoint NodePoint(TcxInnerShellTreeView* T, TTreeNode* N) {
    const TRect R = N->DisplayRect(true);
    return T->ClientToScreen(TPoint{(R.left + R.right) / 2, (R.top + R.bottom) / 2});
  }
  // The data object of one item of the test tree, as its folder gives it.
  TComPtr<IDataObject> DataOf(const std::string& AFolderRel, const std::string& AName) {
    TPidlPtr FolderList(ParsePath(FTree->Path(AFolderRel)));
    TComPtr<IShellFolder> Folder;
    TComPtr<IDataObject> Data;
    if (FAILED(Desktop()->BindToObject(FolderList.get(), nullptr, IID_IShellFolder, Folder.ReceiveVoid()))) return Data;
    LPITEMIDLIST Item = nullptr;
    std::u16string Name = Utf8ToOle(AName);
    Folder->ParseDisplayName(nullptr, nullptr, Name.c_str(), nullptr, &Item, nullptr);
    LPCITEMIDLIST Items[] = {Item};
    Folder->GetUIObjectOf(nullptr, 1, Items, IID_IDataObject, nullptr, Data.ReceiveVoid());
    CoTaskMemFree(Item);
    return Data;
  }
  // Presses a button on a node and moves past the drag threshold; the steps run inside the drag
  // the tree starts (they are left undone when it starts none).
  void DragNode(TcxInnerShellTreeView* T, TTreeNode* N, int AButton, cxtest::TSteps ASteps, bool* AStepsDone = nullptr) {
    const TPoint From = NodePoint(T, N);
    FClock.Advance(1000);  // no double click with the press before
    InjectMouseMove(From.x, From.y);
    InjectMouseButton(AButton, true);
    ProcessMessages();
    cxtest::TIdleScript Script(std::move(ASteps));
    InjectMouseMove(From.x + 12, From.y + 12);
    ProcessMessages();
    if (AStepsDone) *AStepsDone = Script.Done();
    InjectMouseButton(AButton, false);
    ProcessMessages();
  }
  TForm* FForm = nullptr;
};

TEST_F(cxShellTreeDropTest, AFolderDroppedOnANodeMovesThereAndTheNodeListsIt) {
  FTree->MakeDir("home/p/dst");
  FTree->MakeDir("home/p/other");
  FTree->MakeDir("home/src/sub");
  auto* T = MakeTree("home/p");
  T->Options()->SetTrackShellChanges(false);
  TTreeNode* Dst = Child(T->Items()->GetFirstNode(), "dst");
  ASSERT_TRUE(Dst);
  TComPtr<IDataObject> Data = DataOf("home/src", "sub");
  ASSERT_TRUE(Data);
  TComPtr<TTreeDropSource> Source(new TTreeDropSource);
  TTreeNode* HighlightedMeanwhile = nullptr;
  bool OverMeanwhile = false;
  const TPoint At = NodePoint(T, Dst);
  InjectMouseMove(290, 390);
  InjectMouseButton(0, true);
  ProcessMessages();
  cxtest::TIdleScript Script({[&] { InjectMouseMove(At.x, At.y); },
                              [&] {
                                HighlightedMeanwhile = T->DropNode();
                                OverMeanwhile = T->DraggingOver();
                                InjectMouseButton(0, false);
                              }});
  DWORD Effect = 0;
  EXPECT_EQ(DoDragDrop(Data.Get(), Source.Get(), DROPEFFECT_MOVE | DROPEFFECT_COPY, &Effect), DRAGDROP_S_DROP);
  EXPECT_EQ(Effect, DROPEFFECT_MOVE);
  EXPECT_EQ(HighlightedMeanwhile, Dst);
  EXPECT_TRUE(OverMeanwhile);
  EXPECT_EQ(T->DropNode(), nullptr);
  EXPECT_FALSE(T->DraggingOver());
  EXPECT_TRUE(std::filesystem::is_directory(FTree->Path("home/p/dst/sub")));
  EXPECT_FALSE(std::filesystem::exists(FTree->Path("home/src/sub")));
  // The folder dropped on lists its items again.
  ASSERT_TRUE(PumpUntil([&] {
    TTreeNode* D = Child(T->Items()->GetFirstNode(), "dst");
    if (D) D->Expand(false);
    return D && Child(D, "sub");
  }));
}

TEST_F(cxShellTreeDropTest, EscapeOrNoNodeDropsNothing) {
  FTree->MakeDir("home/p/dst");
  FTree->MakeDir("home/src/sub");
  auto* T = MakeTree("home/p");
  TComPtr<IDataObject> Data = DataOf("home/src", "sub");
  TComPtr<TTreeDropSource> Source(new TTreeDropSource);
  const TPoint At = NodePoint(T, Child(T->Items()->GetFirstNode(), "dst"));
  InjectMouseMove(290, 390);
  InjectMouseButton(0, true);
  ProcessMessages();
  {
    cxtest::TIdleScript Script({[&] { InjectMouseMove(At.x, At.y); }, [&] { InjectKeyPress(VK_ESCAPE); }});
    DWORD Effect = 0;
    EXPECT_EQ(DoDragDrop(Data.Get(), Source.Get(), DROPEFFECT_MOVE, &Effect), DRAGDROP_S_CANCEL);
  }
  EXPECT_EQ(T->DropNode(), nullptr);
  EXPECT_TRUE(std::filesystem::is_directory(FTree->Path("home/src/sub")));
  // Released over the tree's empty area: no node, no drop.
  {
    cxtest::TIdleScript Script({[&] { InjectMouseMove(100, 300); }, [&] { InjectMouseButton(0, false); }});
    DWORD Effect = 0;
    EXPECT_EQ(DoDragDrop(Data.Get(), Source.Get(), DROPEFFECT_MOVE, &Effect), DRAGDROP_S_CANCEL);
  }
  EXPECT_TRUE(std::filesystem::is_directory(FTree->Path("home/src/sub")));
  EXPECT_FALSE(std::filesystem::exists(FTree->Path("home/p/dst/sub")));
}

TEST_F(cxShellTreeDropTest, ANodeDraggedOntoASiblingMovesAndBothFoldersListAgain) {
  FTree->MakeDir("home/p/a/inner");
  FTree->MakeDir("home/p/dst");
  auto* T = MakeTree("home/p");
  T->Options()->SetTrackShellChanges(false);
  TTreeNode* Top = T->Items()->GetFirstNode();
  TTreeNode* A = Child(Top, "a");
  ASSERT_TRUE(A);
  const TPoint At = NodePoint(T, Child(Top, "dst"));
  bool DraggedSelected = false;
  bool Done = false;
  DragNode(T, A, 0,
           {[&] {
              DraggedSelected = T->Selected() && T->Selected()->Text() == "a";
              InjectMouseMove(At.x, At.y);
            },
            [&] { InjectMouseButton(0, false); }},
           &Done);
  EXPECT_TRUE(Done);
  EXPECT_TRUE(DraggedSelected);
  EXPECT_FALSE(IsDragDropRunning());
  EXPECT_TRUE(std::filesystem::is_directory(FTree->Path("home/p/dst/a/inner")));
  EXPECT_FALSE(std::filesystem::exists(FTree->Path("home/p/a")));
  // The folder the node left lists again at once; the one it went into when its refresh is due.
  Top = T->Items()->GetFirstNode();
  EXPECT_EQ(Child(Top, "a"), nullptr);
  EXPECT_TRUE(PumpUntil([&] {
    TTreeNode* D = Child(T->Items()->GetFirstNode(), "dst");
    if (D) D->Expand(false);
    return D && Child(D, "a");
  }));
}

// What a drag out of the tree does by the keys held at the drop and the button that started it.
TEST_F(cxShellTreeDropTest, KeysAndButtonsOfADragOut) {
  struct TCase {
    const char* What;
    int Button;
    UINT Key1, Key2;  // held while dropping (0: none)
    bool Escape;
    bool SourceStays;
    std::filesystem::file_type Dropped;  // of dst/a
  };
  using ft = std::filesystem::file_type;
  const TCase Cases[] = {
      {"left, no key: move", 0, 0, 0, false, false, ft::directory},
      {"right, no key: move", 1, 0, 0, false, false, ft::directory},
      {"Ctrl: copy", 0, VK_CONTROL, 0, false, true, ft::directory},
      {"Ctrl+Shift: link", 0, VK_CONTROL, VK_SHIFT, false, true, ft::symlink},
      {"Esc: nothing", 0, 0, 0, true, true, ft::not_found},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    std::filesystem::remove_all(FTree->Path("home/p"));
    FTree->MakeDir("home/p/a/inner");
    FTree->MakeDir("home/p/dst");
    auto* T = MakeTree("home/p");
    T->Options()->SetTrackShellChanges(false);
    TTreeNode* Top = T->Items()->GetFirstNode();
    const TPoint At = NodePoint(T, Child(Top, "dst"));
    bool Done = false;
    DragNode(T, Child(Top, "a"), C.Button,
             {[&] { InjectMouseMove(At.x, At.y); },
              [&] {
                if (C.Key1) InjectKey(C.Key1, true);
                if (C.Key2) InjectKey(C.Key2, true);
              },
              [&] {
                if (C.Escape) InjectKeyPress(VK_ESCAPE);
                else InjectMouseButton(C.Button, false);
              }},
             &Done);
    if (C.Key2) InjectKey(C.Key2, false);
    if (C.Key1) InjectKey(C.Key1, false);
    ProcessMessages();
    EXPECT_TRUE(Done);
    EXPECT_EQ(std::filesystem::symlink_status(FTree->Path("home/p/dst/a")).type(), C.Dropped);
    EXPECT_EQ(std::filesystem::is_directory(FTree->Path("home/p/a/inner")), C.SourceStays);
    // The tree shows what is there.
    EXPECT_EQ(Child(T->Items()->GetFirstNode(), "a") != nullptr, C.SourceStays);
    FForm->Hide();
  }
}

TEST_F(cxShellTreeDropTest, DragsThatStartNothingOrAreRefused) {
  FTree->MakeDir("home/p/a/sub");
  auto* T = MakeTree("home/p");
  T->Options()->SetTrackShellChanges(false);
  TTreeNode* Top = T->Items()->GetFirstNode();
  // The top node is no item to drag.
  bool Done = true;
  DragNode(T, Top, 0, {[] {}}, &Done);
  EXPECT_FALSE(Done);
  // Nor is anything when dragging objects is off.
  T->DragDropSettings()->SetAllowDragObjects(false);
  DragNode(T, Child(T->Items()->GetFirstNode(), "a"), 0, {[] {}}, &Done);
  EXPECT_FALSE(Done);
  T->DragDropSettings()->SetAllowDragObjects(true);
  // A folder dropped into its own sub-folder stays where it is.
  TTreeNode* A = Child(T->Items()->GetFirstNode(), "a");
  A->Expand(false);
  ProcessMessages();
  const TPoint At = NodePoint(T, Child(A, "sub"));
  DWORD Highlighted = 0;
  DragNode(T, A, 0,
           {[&] { InjectMouseMove(At.x, At.y); },
            [&] {
              Highlighted = T->DropNode() ? 1 : 0;
              InjectMouseButton(0, false);
            }},
           &Done);
  EXPECT_TRUE(Done);
  EXPECT_EQ(Highlighted, 1u);
  EXPECT_TRUE(std::filesystem::is_directory(FTree->Path("home/p/a/sub")));
  EXPECT_FALSE(std::filesystem::exists(FTree->Path("home/p/a/sub/a")));
  EXPECT_TRUE(Child(T->Items()->GetFirstNode(), "a"));
}

// The node under a drag shows highlighted as the drop target (the selection stays where it was).
TEST_F(cxShellTreeDropTest, TheDropHighlightOnTheScreen) {
  if (!std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) GTEST_SKIP() << "test font missing";
  FTree->MakeDir("home/p/archive");
  FTree->MakeDir("home/p/dst/inner");
  FTree->MakeDir("home/p/maps");
  FTree->MakeDir("home/src/sub");
  auto* T = MakeTree("home/p");
  T->Options()->SetTrackShellChanges(false);
  T->SetBounds(0, 0, 160, 110);
  T->SetSelected(Child(T->Items()->GetFirstNode(), "maps"));
  ProcessMessages();
  TComPtr<IDataObject> Data = DataOf("home/src", "sub");
  ASSERT_TRUE(Data);
  TComPtr<TTreeDropSource> Source(new TTreeDropSource);
  const TPoint At = NodePoint(T, Child(T->Items()->GetFirstNode(), "dst"));
  std::unique_ptr<TBitmap> Captured;
  InjectMouseMove(290, 390);
  InjectMouseButton(0, true);
  ProcessMessages();
  cxtest::TIdleScript Script({[&] { InjectMouseMove(At.x, At.y); },
                              [&] {
                                UpdateScreen();
                                RECT W;
                                GetWindowRect(T->Handle(), &W);
                                Captured = std::make_unique<TBitmap>(W.right - W.left, W.bottom - W.top);
                                Surface* S = GetBitmapSurface(Captured->Handle());
                                for (int y = W.top; y < W.bottom; ++y)
                                  for (int x = W.left; x < W.right; ++x)
                                    S->SetPixel32(x - W.left, y - W.top, 0xFF000000u | ScreenPixel(x, y));
                                InjectKeyPress(VK_ESCAPE);
                              }});
  DWORD Effect = 0;
  DoDragDrop(Data.Get(), Source.Get(), DROPEFFECT_MOVE, &Effect);
  InjectMouseButton(0, false);
  ProcessMessages();
  ASSERT_TRUE(Captured);
  ExpectBitmapMatchesReference(Captured->Handle(), "tests/ui/shell", "ui_shell", "cxShellTreeDropHighlight");
}

}  // namespace
