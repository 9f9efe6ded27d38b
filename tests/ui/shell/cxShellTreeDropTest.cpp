// The shell tree as a drop target: a folder dragged onto a node moves into that node's folder,
// the node is highlighted meanwhile and lists the folder again afterwards; Esc drops nothing.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/vcl/Forms.h"
#include "platform/win/Ole2.h"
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

}  // namespace
