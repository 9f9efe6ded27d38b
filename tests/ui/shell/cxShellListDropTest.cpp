// The shell list in drag and drop: items dragged in land in the item's folder (or the folder
// shown), highlighted meanwhile; the shell's refusals hold (a folder never goes into itself, also
// through a link); selected items are dragged out as shell items, nothing without a selection.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/controls/ListView.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Ole2.h"
#include "ShellControlsTestUtil.h"
#include "ui/shell/cxShellControls.h"

using namespace shelltest;

namespace {

// Drops when no mouse button is down any more, cancels on Esc.
class TListDropSource final : public TInterfacedObject<IDropSource> {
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

class cxShellListDropTest : public ShellTest {
protected:
  TcxInnerShellListView* MakeList(const std::string& RootRel) {
    FForm = MakeForm(0, 0, 400, 300);
    FForm->Show();
    auto* L = new TcxInnerShellListView(FForm);
    L->SetBounds(0, 0, 380, 280);
    L->SetViewStyle(vsReport);
    L->Options()->SetTrackShellChanges(false);
    L->Root()->SetCustomPath(FTree->Path(RootRel));
    L->Root()->SetBrowseFolder(bfCustomPath);
    L->SetParent(FForm);
    L->HandleNeeded();
    ProcessMessages();
    return L;
  }
  static int IndexOf(TcxInnerShellListView* L, const String& Caption) {
    for (int I = 0; I < L->Items()->Count(); ++I)
      if (L->Items()->Item(I)->Caption() == Caption) return I;
    return -1;
  }
  static TPoint ItemPoint(TcxInnerShellListView* L, int Index) {
    RECT R{LVIR_LABEL, 0, 0, 0};
    SendMessage(L->Handle(), LVM_GETITEMRECT, WPARAM(Index), reinterpret_cast<LPARAM>(&R));
    return L->ClientToScreen(TPoint{R.left + 6, (R.top + R.bottom) / 2});
  }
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
  // Drags the data from outside the list to the screen point and releases it there.
  DWORD DropAt(IDataObject* Data, const TPoint& At, int* DropIndexMeanwhile = nullptr) {
    TComPtr<TListDropSource> Source(new TListDropSource);
    InjectMouseMove(395, 295);
    InjectMouseButton(0, true);
    ProcessMessages();
    cxtest::TIdleScript Script({[&] { InjectMouseMove(At.x, At.y); },
                                [&] {
                                  if (DropIndexMeanwhile) *DropIndexMeanwhile = FList->DropIndex();
                                  InjectMouseButton(0, false);
                                }});
    DWORD Effect = 0;
    DoDragDrop(Data, Source.Get(), DROPEFFECT_MOVE | DROPEFFECT_COPY, &Effect);
    ProcessMessages();
    return Effect;
  }
  TForm* FForm = nullptr;
  TcxInnerShellListView* FList = nullptr;
};

TEST_F(cxShellListDropTest, DroppedOnAFolderItemOrOnTheFolderShown) {
  FTree->MakeDir("home/p/dst");
  FTree->MakeFile("home/p/note.txt");
  FTree->MakeDir("home/src/one");
  FTree->MakeDir("home/src/two");
  FList = MakeList("home/p");
  const int Dst = IndexOf(FList, "dst");
  ASSERT_GE(Dst, 0);
  // Onto the folder item: moved into it, the item highlighted meanwhile.
  int Meanwhile = -2;
  EXPECT_EQ(DropAt(DataOf("home/src", "one").Get(), ItemPoint(FList, Dst), &Meanwhile), DWORD(DROPEFFECT_MOVE));
  EXPECT_EQ(Meanwhile, Dst);
  EXPECT_EQ(FList->DropIndex(), -1);
  EXPECT_TRUE(std::filesystem::is_directory(FTree->Path("home/p/dst/one")));
  EXPECT_FALSE(std::filesystem::exists(FTree->Path("home/src/one")));
  // Onto the empty area: into the folder shown, which lists it at once.
  const TPoint Empty = FList->ClientToScreen(TPoint{200, 250});
  EXPECT_EQ(DropAt(DataOf("home/src", "two").Get(), Empty, &Meanwhile), DWORD(DROPEFFECT_MOVE));
  EXPECT_EQ(Meanwhile, -1);
  EXPECT_TRUE(std::filesystem::is_directory(FTree->Path("home/p/two")));
  EXPECT_GE(IndexOf(FList, "two"), 0);
  EXPECT_FALSE(FList->Stale());
}

// The shell's rules: a folder is never dropped into itself, also not through a link to it.
TEST_F(cxShellListDropTest, AFolderNeverGoesIntoItselfThroughALink) {
  FTree->MakeDir("home/src/sub/inner");
  FTree->MakeDir("home/p");
  FTree->MakeLink("home/src/sub", "home/p/lnk");
  FList = MakeList("home/p");
  const int Lnk = IndexOf(FList, "lnk");
  ASSERT_GE(Lnk, 0);
  EXPECT_EQ(DropAt(DataOf("home/src", "sub").Get(), ItemPoint(FList, Lnk)), DWORD(DROPEFFECT_NONE));
  EXPECT_TRUE(std::filesystem::is_directory(FTree->Path("home/src/sub/inner")));
  EXPECT_FALSE(std::filesystem::exists(FTree->Path("home/src/sub/sub")));
}

// The selection dragged out onto a folder item of the same list moves there; without a
// selection no drag starts.
TEST_F(cxShellListDropTest, TheSelectionIsDraggedOutAsShellItems) {
  FTree->MakeDir("home/p/dst");
  FTree->MakeFile("home/p/a.txt");
  FTree->MakeFile("home/p/b.txt");
  FTree->MakeFile("home/p/c.txt");
  FList = MakeList("home/p");
  FList->SetMultiSelect(true);
  // Two selected items go together (the drag started from code, a button held outside).
  int A = IndexOf(FList, "a.txt"), B = IndexOf(FList, "b.txt"), Dst = IndexOf(FList, "dst");
  ASSERT_TRUE(A >= 0 && B >= 0 && Dst >= 0);
  ListView_SetItemState(FList->Handle(), A, LVIS_SELECTED, LVIS_SELECTED);
  ListView_SetItemState(FList->Handle(), B, LVIS_SELECTED, LVIS_SELECTED);
  TPoint To = ItemPoint(FList, Dst);
  InjectMouseMove(395, 295);
  InjectMouseButton(0, true);
  ProcessMessages();
  {
    cxtest::TIdleScript Script({[&] { InjectMouseMove(To.x, To.y); }, [&] { InjectMouseButton(0, false); }});
    FList->DragSelectionOut();
    ProcessMessages();
  }
  EXPECT_TRUE(std::filesystem::exists(FTree->Path("home/p/dst/a.txt")));
  EXPECT_TRUE(std::filesystem::exists(FTree->Path("home/p/dst/b.txt")));
  EXPECT_FALSE(std::filesystem::exists(FTree->Path("home/p/a.txt")));
  // The list shows what is left.
  EXPECT_EQ(IndexOf(FList, "a.txt"), -1);
  EXPECT_EQ(IndexOf(FList, "b.txt"), -1);
  // By the mouse: a press on an item and a move past the threshold drag it.
  const int C = IndexOf(FList, "c.txt");
  Dst = IndexOf(FList, "dst");
  ASSERT_TRUE(C >= 0 && Dst >= 0);
  const TPoint From = ItemPoint(FList, C);
  To = ItemPoint(FList, Dst);
  bool Running = false;
  FClock.Advance(1000);
  InjectMouseMove(From.x, From.y);
  InjectMouseButton(0, true);
  ProcessMessages();
  {
    cxtest::TIdleScript Script({[&] {
                                  Running = IsDragDropRunning();
                                  InjectMouseMove(To.x, To.y);
                                },
                                [&] { InjectMouseButton(0, false); }});
    InjectMouseMove(From.x + 12, From.y + 12);
    ProcessMessages();
    InjectMouseButton(0, false);
    ProcessMessages();
  }
  EXPECT_TRUE(Running);
  EXPECT_FALSE(IsDragDropRunning());
  EXPECT_TRUE(std::filesystem::exists(FTree->Path("home/p/dst/c.txt")));
  EXPECT_EQ(IndexOf(FList, "c.txt"), -1);
  // No selection: a press and a move start nothing.
  FList->ClearSelection();
  const TPoint Empty = FList->ClientToScreen(TPoint{200, 250});
  Running = false;
  FClock.Advance(1000);
  InjectMouseMove(Empty.x, Empty.y);
  InjectMouseButton(0, true);
  ProcessMessages();
  {
    cxtest::TIdleScript Script({[&] {
      Running = IsDragDropRunning();
      InjectMouseButton(0, false);
    }});
    InjectMouseMove(Empty.x + 12, Empty.y + 12);
    ProcessMessages();
    InjectMouseButton(0, false);
    ProcessMessages();
  }
  EXPECT_FALSE(Running);
  EXPECT_TRUE(std::filesystem::is_directory(FTree->Path("home/p/dst")));
}

// A change notice while a drag is over the list only marks it stale: the list is filled again
// once, when the drag has left.
TEST_F(cxShellListDropTest, ANoticeDuringADragWaitsForItsEnd) {
  FTree->MakeDir("home/p/dst");
  FTree->MakeDir("home/src/one");
  FList = MakeList("home/p");
  FList->Options()->SetTrackShellChanges(true);
  FList->Refill();
  ProcessMessages();
  const int Before = FList->Items()->Count();
  TComPtr<IDataObject> Data = DataOf("home/src", "one");
  TComPtr<TListDropSource> Source(new TListDropSource);
  const TPoint Over = FList->ClientToScreen(TPoint{200, 250});
  bool StaleMeanwhile = false;
  int CountMeanwhile = -1;
  InjectMouseMove(395, 295);
  InjectMouseButton(0, true);
  ProcessMessages();
  {
    cxtest::TIdleScript Script({[&] { InjectMouseMove(Over.x, Over.y); },
                                [&] {
                                  FTree->MakeFile("home/p/made-meanwhile.txt");
                                  PumpUntil([&] { return FList->Stale(); }, 2000);
                                  StaleMeanwhile = FList->Stale();
                                  CountMeanwhile = FList->Items()->Count();
                                  InjectKeyPress(VK_ESCAPE);
                                }});
    DWORD Effect = 0;
    EXPECT_EQ(DoDragDrop(Data.Get(), Source.Get(), DROPEFFECT_MOVE, &Effect), DRAGDROP_S_CANCEL);
  }
  InjectMouseButton(0, false);
  ProcessMessages();
  EXPECT_TRUE(StaleMeanwhile);
  EXPECT_EQ(CountMeanwhile, Before);
  EXPECT_FALSE(FList->Stale());
  EXPECT_GE(IndexOf(FList, "made-meanwhile.txt"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(FTree->Path("home/src/one")));
}

}  // namespace
