// The shell's context menu in the shell tree: a right click on a node runs the shell's menu
// for its item (a new folder made through it), the top node gets none, without the option or a
// node the control's own popup menu shows; a menu object that draws its own items gets the
// menu's messages through the hidden message window; and the open menu on the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/controls/NativeMenus.h"
#include "platform/gdi/Surface.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Screen.h"
#include "platform/vcl/Menus.h"
#include "platform/win/ScreenReference.h"
#include "ShellControlsTestUtil.h"
#include "ui/shell/cxShellControls.h"

using namespace shelltest;

namespace {

class cxShellContextMenuTest : public ShellTest {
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
  TForm* FForm = nullptr;
};

TEST_F(cxShellContextMenuTest, ARightClickOnAFolderRunsTheShellsMenu) {
  FTree->MakeDir("home/p/maps");
  auto* T = MakeTree("home/p");
  TTreeNode* Maps = Child(T->Items()->GetFirstNode(), "maps");
  ASSERT_TRUE(Maps);
  bool OpenMeanwhile = false, Shown = false;
  // "Open", "New Folder": the second entry.
  cxtest::TIdleScript Script({[&] {
    Shown = TrackedPopupMenuWindow() != nullptr;
    OpenMeanwhile = T->ContextMenuOpen();
    InjectKeyPress(VK_DOWN);
    InjectKeyPress(VK_DOWN);
    InjectKeyPress(VK_RETURN);
  }});
  InjectClick(NodePoint(T, Maps).x, NodePoint(T, Maps).y, 1);
  ProcessMessages();
  EXPECT_TRUE(Shown);
  EXPECT_TRUE(OpenMeanwhile);
  EXPECT_FALSE(T->ContextMenuOpen());
  EXPECT_TRUE(std::filesystem::is_directory(FTree->Path("home/p/maps/New Folder")));
  // The right click selected the node (a notice of the new folder may have rebuilt the tree).
  ASSERT_TRUE(T->Selected());
  EXPECT_EQ(T->Selected()->Text(), "maps");
}

TEST_F(cxShellContextMenuTest, TheTopNodeGetsNoMenuAndOtherwiseTheControlsOwnShows) {
  FTree->MakeDir("home/p/maps");
  auto* T = MakeTree("home/p");
  auto* Own = new TPopupMenu(FForm);
  auto* Item = new TMenuItem(FForm);
  Item->SetCaption("Own");
  Own->Items()->Add(Item);
  T->SetPopupMenu(Own);
  int ShellMenus = 0;
  auto CountMenus = [&] {
    if (TrackedPopupMenuWindow()) ++ShellMenus;
    InjectKeyPress(VK_ESCAPE);
  };
  {
    // The top node: handled, no menu of either kind.
    cxtest::TIdleScript Script({CountMenus});
    const TPoint Top = NodePoint(T, T->Items()->GetFirstNode());
    InjectClick(Top.x, Top.y, 1);
    ProcessMessages();
    EXPECT_FALSE(Script.Done());
  }
  EXPECT_EQ(ShellMenus, 0);
  // With context menus off the control's own popup menu shows instead.
  T->Options()->SetContextMenus(false);
  struct TCounter {
    int N = 0;
    void Popup(TObject*) { ++N; }
  } OwnShown;
  Own->OnPopup = TNotifyEvent(&OwnShown, &TCounter::Popup);
  {
    cxtest::TIdleScript Script({CountMenus});
    const TPoint Maps = NodePoint(T, Child(T->Items()->GetFirstNode(), "maps"));
    InjectClick(Maps.x, Maps.y, 1);
    ProcessMessages();
  }
  EXPECT_EQ(ShellMenus, 0);
  EXPECT_EQ(OwnShown.N, 1);
}

// A menu object drawing its own item: every menu message it should see reaches it.
class TOwnerDrawnMenu final : public TInterfacedObject<IContextMenu2> {
public:
  HRESULT QueryInterface(const IID& Iid, void** Object) override {
    if (Iid == IID_IUnknown || Iid == IID_IContextMenu || Iid == IID_IContextMenu2) {
      *Object = static_cast<IContextMenu2*>(this);
      AddRef();
      return S_OK;
    }
    *Object = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT QueryContextMenu(HMENU Menu, UINT Index, UINT First, UINT, UINT) override {
    InsertMenuA(Menu, Index, MF_BYPOSITION | MF_STRING, First, "Plain");
    InsertMenuA(Menu, Index + 1, MF_BYPOSITION | MF_OWNERDRAW, First + 1, nullptr);
    return 2;
  }
  HRESULT InvokeCommand(CMINVOKECOMMANDINFO* Info) override {
    Invoked.push_back(int(reinterpret_cast<uintptr_t>(Info->lpVerb)));
    return S_OK;
  }
  HRESULT GetCommandString(UINT_PTR, UINT, UINT*, char*, UINT) override { return E_NOTIMPL; }
  HRESULT HandleMenuMsg(UINT Msg, WPARAM, LPARAM LParam) override {
    Messages.push_back(Msg);
    if (Msg == WM_MEASUREITEM) {
      auto* M = reinterpret_cast<MEASUREITEMSTRUCT*>(LParam);
      M->itemWidth = 80;
      M->itemHeight = 20;
    }
    return S_OK;
  }
  std::vector<UINT> Messages;
  std::vector<int> Invoked;
};

// A folder that only hands out that menu.
class TMenuFolder final : public TInterfacedObject<IShellFolder> {
public:
  explicit TMenuFolder(IContextMenu2* AMenu) : FMenu(AMenu) {}
  HRESULT QueryInterface(const IID& Iid, void** Object) override {
    *Object = nullptr;
    return Iid == IID_IUnknown || Iid == IID_IShellFolder ? (*Object = this, AddRef(), S_OK) : E_NOINTERFACE;
  }
  HRESULT ParseDisplayName(HWND, void*, const char16_t*, ULONG*, LPITEMIDLIST*, ULONG*) override { return E_NOTIMPL; }
  HRESULT EnumObjects(HWND, DWORD, IEnumIDList**) override { return E_NOTIMPL; }
  HRESULT BindToObject(LPCITEMIDLIST, void*, const IID&, void**) override { return E_NOTIMPL; }
  HRESULT CompareIDs(LPARAM, LPCITEMIDLIST, LPCITEMIDLIST) override { return E_NOTIMPL; }
  HRESULT CreateViewObject(HWND, const IID&, void**) override { return E_NOTIMPL; }
  HRESULT GetAttributesOf(UINT, LPCITEMIDLIST*, ULONG*) override { return E_NOTIMPL; }
  HRESULT GetUIObjectOf(HWND, UINT Count, LPCITEMIDLIST*, const IID& Iid, UINT*, void** Out) override {
    *Out = nullptr;
    if (Iid != IID_IContextMenu || Count != 1) return E_NOINTERFACE;
    FMenu->AddRef();
    *Out = static_cast<IContextMenu*>(FMenu);
    return S_OK;
  }
  HRESULT GetDisplayNameOf(LPCITEMIDLIST, DWORD, STRRET*) override { return E_NOTIMPL; }
  HRESULT SetNameOf(HWND, LPCITEMIDLIST, const char16_t*, DWORD, LPITEMIDLIST*) override { return E_NOTIMPL; }

private:
  IContextMenu2* FMenu;
};

TEST_F(cxShellContextMenuTest, AMenuDrawingItsOwnItemsGetsTheMenuMessages) {
  TForm* F = MakeForm(0, 0, 200, 200);
  F->Show();
  TComPtr<TOwnerDrawnMenu> Menu(new TOwnerDrawnMenu);
  TComPtr<TMenuFolder> Folder(new TMenuFolder(Menu.Get()));
  HWND MessageWindow = nullptr;
  SetShellContextMenuWindowHook([&](HWND W) { MessageWindow = W; });
  LPITEMIDLIST Item = ParsePath(FTree->Path("home"));
  // The owner-drawn entry is the second: chosen by the keyboard, command 2 runs as verb 1.
  cxtest::TIdleScript Script({[&] {
    UpdateScreen();  // the menu paints its items
    InjectKeyPress(VK_DOWN);
    InjectKeyPress(VK_DOWN);
    InjectKeyPress(VK_RETURN);
  }});
  ShowShellContextMenu(F->Handle(), Folder.Get(), {Item}, TPoint{50, 50});
  SetShellContextMenuWindowHook(nullptr);
  CoTaskMemFree(Item);
  EXPECT_NE(MessageWindow, nullptr);
  EXPECT_FALSE(IsWindow(MessageWindow));  // freed with the menu
  ASSERT_GE(Menu->Messages.size(), 3u);
  EXPECT_EQ(Menu->Messages[0], WM_INITMENUPOPUP);
  EXPECT_EQ(Menu->Messages[1], WM_MEASUREITEM);
  EXPECT_NE(std::find(Menu->Messages.begin(), Menu->Messages.end(), UINT(WM_DRAWITEM)), Menu->Messages.end());
  EXPECT_EQ(Menu->Invoked, (std::vector<int>{1}));
  // Nothing to show: no folder, no items.
  ShowShellContextMenu(F->Handle(), nullptr, {Item}, TPoint{50, 50});
  ShowShellContextMenu(F->Handle(), Folder.Get(), {}, TPoint{50, 50});
  EXPECT_EQ(Menu->Invoked.size(), 1u);
}

TEST_F(cxShellContextMenuTest, TheOpenMenuOnTheScreen) {
  if (!std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) GTEST_SKIP() << "test font missing";
  FTree->MakeDir("home/p/maps");
  auto* T = MakeTree("home/p");
  TTreeNode* Maps = Child(T->Items()->GetFirstNode(), "maps");
  ASSERT_TRUE(Maps);
  RECT Shot{};
  std::unique_ptr<TBitmap> Captured;
  cxtest::TIdleScript Script({[&] { InjectKeyPress(VK_DOWN); },
                              [&] {
                                HWND W = TrackedPopupMenuWindow();
                                if (!W) return;
                                UpdateScreen();
                                GetWindowRect(W, &Shot);
                                Shot.left -= 10;
                                Shot.top -= 10;
                                Shot.right += 4;
                                Shot.bottom += 4;
                                Captured = std::make_unique<TBitmap>(Shot.right - Shot.left, Shot.bottom - Shot.top);
                                Surface* S = GetBitmapSurface(Captured->Handle());
                                for (int y = Shot.top; y < Shot.bottom; ++y)
                                  for (int x = Shot.left; x < Shot.right; ++x)
                                    S->SetPixel32(x - Shot.left, y - Shot.top, 0xFF000000u | ScreenPixel(x, y));
                                InjectKeyPress(VK_ESCAPE);
                              }});
  const TPoint At = NodePoint(T, Maps);
  InjectClick(At.x, At.y, 1);
  ProcessMessages();
  ASSERT_TRUE(Captured);
  ExpectBitmapMatchesReference(Captured->Handle(), "tests/ui/shell", "ui_shell", "cxShellContextMenu");
}

}  // namespace
