#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/controls/ListView.h"
#include "platform/vcl/ControlsMessages.h"
#include "platform/vcl/Forms.h"
#include "platform/win/ShellApi.h"
#include "ShellControlsTestUtil.h"
#include "platform/controls/UxTheme.h"
#include "ui/foundation/dxUxThemePlatform.h"
#include "ui/shell/cxShellListView.h"

using namespace shelltest;

namespace {

class cxShellListTest : public ShellTest {
protected:
  // A shell list view on a form, rooted at a folder of the test tree.
  TcxShellListView* MakeList(const String& RootRel, TViewStyle Style = vsReport) {
    FForm = MakeForm(0, 0, 500, 400);
    FForm->Show();
    auto* L = new TcxShellListView(FForm);
    L->SetBounds(0, 0, 480, 380);
    L->SetViewStyle(Style);
    L->Root()->SetCustomPath(FTree->Path(RootRel));
    L->Root()->SetBrowseFolder(bfCustomPath);
    L->SetParent(FForm);
    L->HandleNeeded();
    return L;
  }
  static std::vector<String> Captions(TcxShellListView* L) {
    std::vector<String> Out;
    TcxInnerShellListView* I = L->InnerListView();
    for (int K = 0; K < I->Items()->Count(); ++K) Out.push_back(I->Items()->Item(K)->Caption());
    return Out;
  }
  void Key(TcxShellListView* L, UINT Vk) {
    L->InnerListView()->SetFocus();
    InjectKeyPress(Vk);
    ProcessMessages();
  }
  TForm* FForm = nullptr;
};

TEST(cxShellListDetailsTest, KilobytesAreRoundedUpInGroupsOfThree) {
  struct TCase {
    uint64_t Bytes;
    const char* Text;
  } Cases[] = {
      {0, "0 KB"}, {1, "1 KB"}, {1024, "1 KB"}, {1025, "2 KB"}, {999 * 1024, "999 KB"}, {1000 * 1024, "1 000 KB"},
      {1234567890, "1 205 633 KB"}, {1ULL << 40, "1 073 741 824 KB"},
  };
  for (const TCase& C : Cases) EXPECT_EQ(cxShellKilobytesText(C.Bytes), C.Text) << C.Bytes;
}

TEST_F(cxShellListTest, ListsTheFolderFoldersFirstWithDetails) {
  FTree->MakeDir("home/l/zeta");
  FTree->MakeDir("home/l/alpha");
  FTree->MakeFile("home/l/empty.txt", "");
  FTree->MakeFile("home/l/one.kml", "x");
  FTree->MakeFile("home/l/kilo.txt", std::string(1025, 'k'));
  FTree->MakeFile("home/l/.hidden", "h");
  FTree->MakeLink("home/l/kilo.txt", "home/l/link.txt");
  auto* L = MakeList("home/l");
  EXPECT_EQ(L->Width(), 480);
  EXPECT_EQ(Captions(L), (std::vector<String>{"alpha", "zeta", "empty.txt", "kilo.txt", "link.txt", "one.kml"}));
  TcxInnerShellListView* I = L->InnerListView();
  ASSERT_EQ(I->Columns()->Count(), 4);
  EXPECT_EQ(I->Column(0)->Caption(), "Name");
  EXPECT_EQ(I->Column(1)->Caption(), "Size");
  EXPECT_EQ(I->Column(1)->Alignment(), taRightJustify);
  EXPECT_EQ(I->Column(3)->Caption(), "Modified");
  struct TCase {
    int Row;
    const char* Size;
  } Cases[] = {{0, "0 KB"}, {2, "0 KB"}, {3, "2 KB"}, {4, "2 KB"}, {5, "1 KB"}};
  for (const TCase& C : Cases) {
    TListItem* It = I->Items()->Item(C.Row);
    ASSERT_GE(It->SubItems()->Count(), 3) << C.Row;
    EXPECT_EQ(It->SubItems()->Get(0), C.Size) << It->Caption();
    EXPECT_FALSE(It->SubItems()->Get(2).empty()) << It->Caption();
  }
  EXPECT_EQ(I->Items()->Item(4)->OverlayIndex(), 1);  // the link's overlay
  // Hidden items with the option, ghosted.
  L->Options()->SetShowHidden(true);
  EXPECT_EQ(Captions(L).at(2), ".hidden");
  EXPECT_TRUE(I->Items()->Item(2)->Cut());
  // An empty folder shows nothing; a message for an index that went is ignored.
  FTree->MakeDir("home/empty");
  L->Root()->SetCustomPath(FTree->Path("home/empty"));
  EXPECT_EQ(I->Items()->Count(), 0);
  PostMessage(I->Handle(), SHM_ITEMINFOREADY, 5, 0);
  ProcessMessages();
  EXPECT_EQ(I->Items()->Count(), 0);
}

TEST_F(cxShellListTest, NavigationByKeysAndOpeningFiles) {
  FTree->MakeDir("home/n/sub/deeper");
  FTree->MakeFile("home/n/doc.kml");
  auto* L = MakeList("home/n");
  std::vector<String> Log;
  L->OnBeforeNavigation = [&](TObject* S, LPCITEMIDLIST, const String& P) {
    EXPECT_EQ(S, L);
    Log.push_back("before " + P);
  };
  L->OnAfterNavigation = [&](TObject*, LPCITEMIDLIST, const String& P) { Log.push_back("after " + P); };
  TcxInnerShellListView* I = L->InnerListView();
  I->SetItemIndex(0);
  Key(L, VK_RETURN);
  EXPECT_EQ(Log, (std::vector<String>{"before " + FTree->Path("home/n/sub"), "after " + FTree->Path("home/n/sub")}));
  EXPECT_EQ(Captions(L), (std::vector<String>{"deeper"}));
  // Up twice: past the folder the list started from.
  Key(L, VK_BACK);
  Key(L, VK_BACK);
  EXPECT_EQ(L->Root()->GetParsingPath(), FTree->Path("home"));
  // A file opens through the desktop.
  std::vector<TShellExecuteRequest> Launched;
  TShellLauncher Previous = SetShellLauncher([&](const TShellExecuteRequest& R) {
    Launched.push_back(R);
    return true;
  });
  TPidlPtr Folder(ParsePath(FTree->Path("home/n")));
  L->NavigateTo(Folder.get());
  ASSERT_EQ(Captions(L), (std::vector<String>{"sub", "doc.kml"}));
  I->SetItemIndex(1);
  Key(L, VK_RETURN);
  SetShellLauncher(Previous);
  ASSERT_EQ(Launched.size(), 1u);
  EXPECT_EQ(Launched[0].File, FTree->Path("home/n/doc.kml"));
  // The desktop has nothing above it.
  TPidlPtr Desktop(EmptyPidl());
  L->NavigateTo(Desktop.get());
  EXPECT_EQ(PidlItemCount(L->Root()->Pidl()), 0);
  Log.clear();
  Key(L, VK_BACK);
  EXPECT_TRUE(Log.empty());
}

TEST_F(cxShellListTest, F5KeepsTheSelectionAndNoticesRefill) {
  FTree->MakeFile("home/f/a.txt");
  FTree->MakeFile("home/f/b.txt");
  auto* L = MakeList("home/f");
  TcxInnerShellListView* I = L->InnerListView();
  L->Options()->SetTrackShellChanges(false);
  I->Refill();
  I->SetItemIndex(1);
  FTree->MakeFile("home/f/0-first.txt");
  Key(L, VK_F5);
  EXPECT_EQ(Captions(L), (std::vector<String>{"0-first.txt", "a.txt", "b.txt"}));
  EXPECT_EQ(I->ItemIndex(), 2);  // b.txt again
  std::filesystem::remove(FTree->Path("home/f/b.txt"));
  Key(L, VK_F5);
  EXPECT_EQ(I->ItemIndex(), -1);
  // With change tracking a new file shows by itself.
  L->Options()->SetTrackShellChanges(true);
  L->InnerListView()->Refill();
  FTree->MakeFile("home/f/c.txt");
  ASSERT_TRUE(PumpUntil([&] { return Captions(L).size() == 3; }));
  EXPECT_EQ(Captions(L).back(), "c.txt");
}

// The dark pixels of a band at the top of a list's client area (where an empty list's text
// goes).
int DarkPixelsAtTheTop(TcxInnerShellListView* I) {
  UpdateScreen();
  int N = 0;
  for (int Y = 0; Y < 40; ++Y)
    for (int X = 0; X < I->ClientWidth(); ++X) {
      const TPoint P = I->ClientToScreen(TPoint{X, Y});
      const uint32_t C = ScreenPixel(P.x, P.y);
      N += ((C >> 16) & 0xFF) < 0x80 && ((C >> 8) & 0xFF) < 0x80 && (C & 0xFF) < 0x80;
    }
  return N;
}

// The text an empty list shows in its place, as its parent is asked for it.
std::string EmptyListReason(TcxInnerShellListView* I) {
  NMLVEMPTYMARKUP Markup;
  Markup.hdr.hwndFrom = I->Handle();
  Markup.hdr.code = LVN_GETEMPTYMARKUP;
  if (!I->Perform(CN_NOTIFY, 0, LPARAM(&Markup))) return "";
  return Markup.szMarkup;
}

// A folder that cannot be listed shows no items, no selection and no focus left from the folder
// before, and says in the list's place why it is empty (an empty folder that can be read says
// nothing). The unreadable folder refuses the super-user too, as the tests run so.
TEST_F(cxShellListTest, AFolderThatCannotBeListedSaysWhyAndKeepsNoSelection) {
  FTree->MakeFile("home/g/a.txt");
  FTree->MakeFile("home/g/b.txt");
  FTree->MakeDir("home/empty");
  auto* L = MakeList("home/empty", vsIcon);
  TcxInnerShellListView* I = L->InnerListView();
  L->Options()->SetTrackShellChanges(false);
  ProcessMessages();
  EXPECT_EQ(I->Items()->Count(), 0);
  EXPECT_EQ(DarkPixelsAtTheTop(I), 0);
  EXPECT_EQ(EmptyListReason(I), "");
  const struct {
    const char* What;
    bool Unreadable;
    const char* Reason;
  } Cases[] = {{"gone", false, "This folder cannot be opened: it no longer exists."},
               {"unreadable", true, "This folder cannot be opened: access is denied."}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    L->Root()->SetCustomPath(FTree->Path("home/g"));
    ASSERT_EQ(Captions(L).size(), 2u);
    I->SetItemIndex(1);
    ListView_SetItemState(I->Handle(), 1, LVIS_FOCUSED, LVIS_FOCUSED);
    ProcessMessages();
    ASSERT_EQ(I->SelCount(), 1);
    std::unique_ptr<TUnreadableFolder> Locked;
    if (C.Unreadable) {
      FTree->MakeDir("home/locked");
      Locked = std::make_unique<TUnreadableFolder>(FTree->Path("home/locked"));
      ASSERT_TRUE(Locked->Refused);
      L->Root()->SetCustomPath(FTree->Path("home/locked"));
    } else {
      std::filesystem::remove_all(FTree->Path("home/g"));
      Key(L, VK_F5);
    }
    ProcessMessages();
    EXPECT_EQ(I->Items()->Count(), 0);
    EXPECT_EQ(I->SelCount(), 0);
    EXPECT_EQ(I->ItemIndex(), -1);
    EXPECT_EQ(ListView_GetNextItem(I->Handle(), -1, LVNI_FOCUSED), -1);
    EXPECT_EQ(EmptyListReason(I), C.Reason);
    EXPECT_GT(DarkPixelsAtTheTop(I), 20) << "the reason is shown";
    Locked.reset();
    FTree->MakeFile("home/g/a.txt");
    FTree->MakeFile("home/g/b.txt");
  }
  // A folder that can be listed again shows its items without the text.
  L->Root()->SetCustomPath(FTree->Path("home/empty"));
  ProcessMessages();
  EXPECT_EQ(DarkPixelsAtTheTop(I), 0);
  EXPECT_EQ(EmptyListReason(I), "");
}

TEST_F(cxShellListTest, RenamingFindsItsItemAndANoticeWaitsForTheEdit) {
  FTree->MakeFile("home/r/before.txt");
  FTree->MakeFile("home/r/taken.txt");
  auto* L = MakeList("home/r");
  TcxInnerShellListView* I = L->InnerListView();
  I->SetFocus();
  ASSERT_TRUE(I->Items()->Item(0)->EditCaption());
  // A file made meanwhile moves "before.txt" to another index: the notice waits, the rename
  // still finds its item.
  FTree->MakeFile("home/r/a-new.txt");
  PumpUntil([&] { return I->Stale(); }, 2000);
  EXPECT_TRUE(I->Stale());
  EXPECT_EQ(Captions(L).size(), 2u);
  SetWindowText(I->EditHandle(), "after.txt");
  SendMessage(I->EditHandle(), WM_KEYDOWN, VK_RETURN, 0);
  ProcessMessages();
  EXPECT_TRUE(std::filesystem::exists(FTree->Path("home/r/after.txt")));
  EXPECT_FALSE(std::filesystem::exists(FTree->Path("home/r/before.txt")));
  EXPECT_FALSE(I->Stale());
  EXPECT_EQ(Captions(L), (std::vector<String>{"a-new.txt", "after.txt", "taken.txt"}));
}

TEST_F(cxShellListTest, ThumbDragReachesTheLastRowInEveryStyle) {
  for (int K = 0; K < 400; ++K) FTree->MakeFile("home/t/f" + std::to_string(10000 + K));
  for (TViewStyle Style : {vsReport, vsSmallIcon, vsIcon, vsList}) {
    auto* L = MakeList("home/t", Style);
    TcxInnerShellListView* I = L->InnerListView();
    ASSERT_EQ(I->Items()->Count(), 400);
    const int Bar = Style == vsList ? SB_HORZ : SB_VERT;
    SCROLLINFO Si;
    Si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(I->Handle(), Bar, &Si)) << int(Style);
    const int Last = Si.nMax - std::max(int(Si.nPage) - 1, 0);
    int Pos = Last;
    L->HandleScrollForTest(Bar == SB_HORZ ? sbHorizontal : sbVertical, scTrack, Pos);
    EXPECT_EQ(GetScrollPos(I->Handle(), Bar), Last) << int(Style);
    EXPECT_EQ(Pos, Last) << int(Style);
    delete L;
  }
}

// Past 65 535 rows the bar's position no longer fits 16 bits: the drag and its release still
// reach the last row. The owner-data list is given the count (its rows need no files).
TEST_F(cxShellListTest, ThumbDragPastSixteenBitsReachesTheLastRow) {
  FTree->MakeDir("home/big");
  for (TViewStyle Style : {vsReport, vsSmallIcon, vsIcon}) {
    auto* L = MakeList("home/big", Style);
    L->Options()->SetTrackShellChanges(false);
    TcxInnerShellListView* I = L->InnerListView();
    SCROLLINFO Si;
    Si.fMask = SIF_ALL;
    // Enough rows (of cells in the icon styles) to pass 16 bits.
    int Count = 100000;
    I->Items()->SetCount(Count);
    ProcessMessages();
    ASSERT_TRUE(GetScrollInfo(I->Handle(), SB_VERT, &Si)) << int(Style);
    if (Si.nMax < 70000) {
      Count = int(int64_t(Count) * 70000 / std::max(Si.nMax, 1)) + 1000;
      I->Items()->SetCount(Count);
      ProcessMessages();
      ASSERT_TRUE(GetScrollInfo(I->Handle(), SB_VERT, &Si)) << int(Style);
    }
    const int Last = Si.nMax - std::max(int(Si.nPage) - 1, 0);
    ASSERT_GT(Last, 65535) << int(Style);
    for (TScrollCode Code : {scTrack, scPosition}) {
      int Pos = 0;
      L->HandleScrollForTest(sbVertical, scTop, Pos);
      Pos = Last;
      L->HandleScrollForTest(sbVertical, Code, Pos);
      EXPECT_EQ(GetScrollPos(I->Handle(), SB_VERT), Last) << int(Style) << " " << int(Code);
      EXPECT_EQ(Pos, Last);
    }
    if (Style == vsReport) {
      EXPECT_EQ(ListView_GetTopIndex(I->Handle()) + int(SendMessage(I->Handle(), LVM_GETCOUNTPERPAGE, 0, 0)), Count);
    }
    delete L;
  }
}

}  // namespace

#include "platform/controls/NativeMenus.h"
#include "platform/controls/SettingsScope.h"
#include "platform/controls/UxTheme.h"
#include "platform/gdi/Surface.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "platform/win/ScreenReference.h"
#include "ui/foundation/cxLookAndFeels.h"
#include "ui/foundation/dxUxTheme.h"
#include "ui/foundation/dxUxThemePlatform.h"
#include "ui/shell/cxShellTreeView.h"

namespace {

// Tree and list linked: each follows the other's folder, without echoing it back.
TEST_F(cxShellListTest, TreeAndListFollowEachOther) {
  FTree->MakeDir("home/e/a/a1");
  FTree->MakeDir("home/e/b");
  FTree->MakeFile("home/e/a/file.txt");
  auto* L = MakeList("home/e");
  auto* T = new TcxShellTreeView(FForm);
  T->SetBounds(0, 0, 200, 300);
  T->Root()->SetCustomPath(FTree->Path("home/e"));
  T->Root()->SetBrowseFolder(bfCustomPath);
  T->SetParent(FForm);
  T->HandleNeeded();
  T->SetShellListView(L);
  EXPECT_EQ(T->ShellListView(), L);
  // A pick in the tree shows in the list.
  T->SetPath(FTree->Path("home/e/a"));
  TTreeNode* A = T->InnerTreeView()->Selected();
  ASSERT_TRUE(A);
  T->InnerTreeView()->SetSelected(T->InnerTreeView()->Items()->GetFirstNode());
  T->InnerTreeView()->SetSelected(A);
  EXPECT_EQ(L->Root()->GetParsingPath(), FTree->Path("home/e/a"));
  EXPECT_EQ(Captions(L), (std::vector<String>{"a1", "file.txt"}));
  // Opening a folder in the list, then going up, moves the tree.
  L->InnerListView()->SetItemIndex(0);
  Key(L, VK_RETURN);
  EXPECT_EQ(T->Path(), FTree->Path("home/e/a/a1"));
  Key(L, VK_BACK);
  Key(L, VK_BACK);
  EXPECT_EQ(T->Path(), FTree->Path("home/e"));
  // Either side may go first.
  delete L;
  EXPECT_EQ(T->ShellListView(), nullptr);
  T->SetPath(FTree->Path("home/e/b"));
  EXPECT_EQ(T->Path(), FTree->Path("home/e/b"));
}

// The list in its four styles: folders first, a ghosted hidden file, the link's overlay, the
// selection and a drop highlight.
// The classic look for a test whose references were drawn without visual styles.
struct TClassicLookScope {
  bool Was = UxTheme::VisualStylesEnabled();
  TClassicLookScope() { UxTheme::SetVisualStylesEnabledForSession(false); }
  ~TClassicLookScope() { UxTheme::SetVisualStylesEnabledForSession(Was); }
};

TEST_F(cxShellListTest, TheFourStylesOnTheScreen) {
  if (!std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) GTEST_SKIP() << "test font missing";
  TClassicLookScope classic;
  FTree->MakeDir("home/s/maps");
  FTree->MakeFile("home/s/a.kml", "a");
  FTree->MakeFile("home/s/.hidden", "h");
  FTree->MakeLink("home/s/a.kml", "home/s/link.kml");
  const struct {
    TViewStyle Style;
    const char* Name;
  } Styles[] = {{vsIcon, "cxShellListIcon"}, {vsSmallIcon, "cxShellListSmallIcon"}, {vsList, "cxShellListList"},
                {vsReport, "cxShellListReport"}};
  for (const auto& S : Styles) {
    auto* L = MakeList("home/s", S.Style);
    L->Options()->SetTrackShellChanges(false);
    L->Options()->SetShowHidden(true);
    L->SetBounds(0, 0, 240, 120);  // the report shows name and size: the type name is the machine's
    TcxInnerShellListView* I = L->InnerListView();
    ASSERT_EQ(I->Items()->Count(), 4);
    I->SetItemIndex(2);  // a.kml
    ListView_SetItemState(I->Handle(), 3, LVIS_DROPHILITED, LVIS_DROPHILITED);  // link.kml
    ProcessMessages();
    UpdateScreen();
    RECT W;
    GetWindowRect(L->Handle(), &W);
    TBitmap Captured(W.right - W.left, W.bottom - W.top);
    Surface* Sf = GetBitmapSurface(Captured.Handle());
    for (int y = W.top; y < W.bottom; ++y)
      for (int x = W.left; x < W.right; ++x) Sf->SetPixel32(x - W.left, y - W.top, 0xFF000000u | ScreenPixel(x, y));
    ExpectBitmapMatchesReference(Captured.Handle(), "tests/ui/shell", "ui_shell", S.Name);
    delete L;
  }
}

// The list's container in the ultra-flat look and in the native look with visual styles: its
// border and its own scroll bars (the horizontal one too: the columns are wider than the list).
TEST_F(cxShellListTest, TheUltraFlatAndNativeLooks) {
  if (!std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) GTEST_SKIP() << "test font missing";
  TClassicLookScope classic;
  FTree->MakeDir("home/s/maps");
  FTree->MakeFile("home/s/a.kml", "a");
  FTree->MakeLink("home/s/a.kml", "home/s/link.kml");
  for (const bool Native : {false, true}) {
    SCOPED_TRACE(Native);
    UxTheme::SetVisualStylesEnabled(Native);
    if (Native) dxInstallPlatformThemeProvider();
    else dxSetThemeProvider(nullptr);
    auto* L = MakeList("home/s", vsReport);
    L->Options()->SetTrackShellChanges(false);
    L->Style()->LookAndFeel()->SetKind(lfUltraFlat);
    L->Style()->LookAndFeel()->SetNativeStyle(Native);
    L->SetBounds(0, 0, 240, 100);
    TcxInnerShellListView* I = L->InnerListView();
    ASSERT_EQ(I->Items()->Count(), 3);
    I->SetItemIndex(1);
    ProcessMessages();
    Wait(200);
    L->Repaint();
    ProcessMessages();
    UpdateScreen();
    RECT W;
    GetWindowRect(L->Handle(), &W);
    TBitmap Captured(W.right - W.left, W.bottom - W.top);
    Surface* Sf = GetBitmapSurface(Captured.Handle());
    for (int y = W.top; y < W.bottom; ++y)
      for (int x = W.left; x < W.right; ++x) Sf->SetPixel32(x - W.left, y - W.top, 0xFF000000u | ScreenPixel(x, y));
    ExpectBitmapMatchesReference(Captured.Handle(), "tests/ui/shell", "ui_shell",
                                 Native ? "cxShellListNative" : "cxShellListUltraFlat");
    FForms.clear();
    FForm = nullptr;
  }
  UxTheme::SetVisualStylesEnabled(false);
  dxSetThemeProvider(nullptr);
}

// A right click on a selected item runs the shell's menu for the selection; a notice while it is
// open only marks the list stale, and the list is filled again once the menu has closed. Without
// a selection the control's own popup menu shows.
TEST_F(cxShellListTest, TheShellsMenuOfTheSelectionAndNoticesMeanwhile) {
  FTree->MakeDir("home/m/maps");
  FTree->MakeFile("home/m/notes.txt");
  auto* L = MakeList("home/m");
  TcxInnerShellListView* I = L->InnerListView();
  I->SetItemIndex(0);  // maps
  ProcessMessages();
  bool Shown = false, StaleMeanwhile = false;
  // "Open", "New Folder": the second entry, once a file came meanwhile.
  cxtest::TIdleScript Script({[&] {
    Shown = TrackedPopupMenuWindow() != nullptr;
    FTree->MakeFile("home/m/made-meanwhile.txt");
    PumpUntil([&] { return I->Stale(); }, 2000);
    StaleMeanwhile = I->Stale() && Captions(L).size() == 2;
    InjectKeyPress(VK_DOWN);
    InjectKeyPress(VK_DOWN);
    InjectKeyPress(VK_RETURN);
  }});
  RECT R{LVIR_LABEL, 0, 0, 0};
  ASSERT_TRUE(SendMessage(I->Handle(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&R)));
  const TPoint At = I->ClientToScreen(TPoint{(R.left + R.right) / 2, (R.top + R.bottom) / 2});
  InjectClick(At.x, At.y, 1);
  ProcessMessages();
  EXPECT_TRUE(Shown);
  EXPECT_TRUE(StaleMeanwhile);
  EXPECT_FALSE(I->Stale());
  EXPECT_TRUE(std::filesystem::is_directory(FTree->Path("home/m/maps/New Folder")));
  EXPECT_EQ(Captions(L), (std::vector<String>{"maps", "made-meanwhile.txt", "notes.txt"}));
  // No selection: the control's own menu.
  auto* Own = new TPopupMenu(FForm);
  auto* OwnItem = new TMenuItem(FForm);
  OwnItem->SetCaption("Own");
  Own->Items()->Add(OwnItem);
  I->SetPopupMenu(Own);
  I->ClearSelection();
  struct TOwnCounter {
    int N = 0;
    void Popup(TObject*) { ++N; }
  } OwnShown;
  Own->OnPopup = TNotifyEvent(&OwnShown, &TOwnCounter::Popup);
  int ShellMenus = 0;
  cxtest::TIdleScript OwnScript({[&] {
    if (TrackedPopupMenuWindow()) ++ShellMenus;
    InjectKeyPress(VK_ESCAPE);
  }});
  InjectClick(I->ClientToScreen(TPoint{200, 300}).x, I->ClientToScreen(TPoint{200, 300}).y, 1);
  ProcessMessages();
  EXPECT_EQ(OwnShown.N, 1);
  EXPECT_EQ(ShellMenus, 0);
}

// The tip of an item is the shell's description of it, while the option is on.
TEST_F(cxShellListTest, InfoTipsFollowTheOption) {
  FTree->MakeFile("home/i/tip.txt");
  auto* L = MakeList("home/i");
  struct TTipList : TcxInnerShellListView {
    static String TipOf(TcxInnerShellListView* AList, TListItem* AItem) {
      return (AList->*(&TTipList::GetInfoTip))(AItem);
    }
  };
  TcxInnerShellListView* I = L->InnerListView();
  EXPECT_TRUE(I->ShowInfoTips());
  EXPECT_EQ(TTipList::TipOf(I, I->Items()->Item(0)), FTree->Path("home/i/tip.txt"));
  L->Options()->SetShowToolTip(false);
  EXPECT_FALSE(I->ShowInfoTips());
  EXPECT_EQ(TTipList::TipOf(I, I->Items()->Item(0)), "");
}

}  // namespace
