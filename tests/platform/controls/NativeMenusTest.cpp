// Native popup menus: building and querying them, and running one by keys and by the mouse.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ControlTestUtil.h"
#include "platform/controls/NativeMenus.h"
#include "platform/win/Messages.h"
#include "platform/win/Screen.h"

namespace {

class NativeMenusTest : public ControlTest {
protected:
  void TearDown() override {
    for (HMENU m : FMenus) DestroyMenu(m);
    ControlTest::TearDown();
  }
  // "&Open" (10), a separator, "&Save\tCtrl+S" (11), "&Close" (12) greyed, "Sp&lit" (13) checked.
  HMENU MakeMenu() {
    HMENU m = CreatePopupMenu();
    FMenus.push_back(m);
    AppendMenuA(m, MF_STRING, 10, "&Open");
    AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(m, MF_STRING, 11, "&Save\tCtrl+S");
    AppendMenuA(m, MF_STRING | MF_GRAYED, 12, "&Close");
    AppendMenuA(m, MF_STRING | MF_CHECKED, 13, "Sp&lit");
    return m;
  }
  std::vector<HMENU> FMenus;
};

TEST_F(NativeMenusTest, ItemsAreBuiltAndQueriedByCommandOrPosition) {
  HMENU m = MakeMenu();
  EXPECT_TRUE(IsMenu(m));
  EXPECT_EQ(GetMenuItemCount(m), 5);
  EXPECT_EQ(GetMenuItemID(m, 0), 10u);
  EXPECT_EQ(GetMenuItemID(m, 1), UINT(-1));  // the separator
  EXPECT_EQ(GetMenuItemID(m, 9), UINT(-1));
  EXPECT_EQ(GetMenuState(m, 1, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
  EXPECT_EQ(GetMenuState(m, 12, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(GetMenuState(m, 13, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  EXPECT_EQ(GetMenuState(m, 99, MF_BYCOMMAND), UINT(-1));
  // Texts: whole, cut to the buffer, and their length without one.
  char buffer[64];
  EXPECT_EQ(GetMenuStringA(m, 11, buffer, sizeof buffer, MF_BYCOMMAND), 12);
  EXPECT_STREQ(buffer, "&Save\tCtrl+S");
  EXPECT_EQ(GetMenuStringA(m, 0, buffer, 4, MF_BYPOSITION), 3);
  EXPECT_STREQ(buffer, "&Op");
  EXPECT_EQ(GetMenuStringA(m, 0, nullptr, 0, MF_BYPOSITION), 5);
  EXPECT_EQ(GetMenuStringA(m, 99, buffer, sizeof buffer, MF_BYCOMMAND), 0);
  EXPECT_STREQ(buffer, "");
  // A cut never splits a character.
  AppendMenuA(m, MF_STRING, 14, "Gr\xC3\xB6\xC3\x9F" "e");
  EXPECT_EQ(GetMenuStringA(m, 14, buffer, 4, MF_BYCOMMAND), 2);
  EXPECT_STREQ(buffer, "Gr");
  // Enabling answers the previous state; checking likewise.
  EXPECT_EQ(EnableMenuItem(m, 12, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(GetMenuState(m, 12, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_EQ(EnableMenuItem(m, 4, MF_BYPOSITION | MF_GRAYED), 0u);
  EXPECT_EQ(EnableMenuItem(m, 99, MF_BYCOMMAND), UINT(-1));
  EXPECT_EQ(CheckMenuItem(m, 13, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
  // Inserting by position; past the end appends.
  EXPECT_TRUE(InsertMenuA(m, 0, MF_BYPOSITION, 20, "First"));
  EXPECT_TRUE(InsertMenuA(m, 100, MF_BYPOSITION, 21, "Last"));
  EXPECT_EQ(GetMenuItemID(m, 0), 20u);
  EXPECT_EQ(GetMenuItemID(m, GetMenuItemCount(m) - 1), 21u);
  EXPECT_FALSE(InsertMenuA(m, 99, MF_BYCOMMAND, 22, "Nowhere"));
  EXPECT_TRUE(DeleteMenu(m, 20, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuItemID(m, 0), 10u);
  // The default item.
  EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), UINT(-1));
  EXPECT_TRUE(SetMenuDefaultItem(m, 11, FALSE));
  EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), 11u);
  EXPECT_EQ(GetMenuDefaultItem(m, TRUE, 0), 2u);
  EXPECT_EQ(GetMenuState(m, 11, MF_BYCOMMAND) & MF_DEFAULT, MF_DEFAULT);
  // A freed handle is no menu any more.
  HMENU gone = CreatePopupMenu();
  EXPECT_TRUE(DestroyMenu(gone));
  EXPECT_FALSE(IsMenu(gone));
  EXPECT_FALSE(DestroyMenu(gone));
  EXPECT_EQ(GetMenuItemCount(gone), -1);
  EXPECT_FALSE(AppendMenuA(gone, MF_STRING, 1, "x"));
}

TEST_F(NativeMenusTest, KeysMoveOverSeparatorsAndChooseOrCancel) {
  HMENU m = MakeMenu();
  struct TCase {
    std::vector<UINT> Keys;
    UINT Expected;
  };
  const std::vector<TCase> cases = {
      {{VK_DOWN, VK_RETURN}, 10},
      {{VK_DOWN, VK_DOWN, VK_RETURN}, 11},              // the separator is skipped
      {{VK_UP, VK_RETURN}, 13},                         // from nothing upwards: the last item
      {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE}, 0},  // the greyed item chooses nothing
      {{VK_END, VK_DOWN, VK_RETURN}, 10},               // wrapping round
      {{'S'}, 11},                                      // access keys
      {{'L'}, 13},
      {{'C', VK_ESCAPE}, 0},                            // a greyed item's key does nothing
      {{VK_ESCAPE}, 0},
      {{VK_RETURN, VK_ESCAPE}, 0},                      // Enter with nothing selected
  };
  for (const TCase& c : cases) {
    for (UINT k : c.Keys) InjectKeyPress(k);
    EXPECT_EQ(UINT(TrackPopupMenu(m, TPM_RETURNCMD, 100, 100, 0, FParent, nullptr)), c.Expected) << c.Keys.size();
    EXPECT_EQ(TrackedPopupMenuWindow(), nullptr);
  }
  // Without TPM_RETURNCMD the command is posted to the owner.
  InjectKeyPress(VK_DOWN);
  InjectKeyPress(VK_RETURN);
  EXPECT_EQ(TrackPopupMenu(m, 0, 100, 100, 0, FParent, nullptr), TRUE);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, FParent, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(LOWORD(msg.wParam), 10);
  // Nothing to show, or not a menu: nothing runs.
  HMENU empty = CreatePopupMenu();
  FMenus.push_back(empty);
  EXPECT_EQ(TrackPopupMenu(empty, TPM_RETURNCMD, 100, 100, 0, FParent, nullptr), FALSE);
  EXPECT_EQ(TrackPopupMenu(nullptr, TPM_RETURNCMD, 100, 100, 0, FParent, nullptr), FALSE);
}

TEST_F(NativeMenusTest, TheMouseChoosesAndAClickOutsideCancels) {
  HMENU m = MakeMenu();
  // The first item lies just inside the menu's top-left corner.
  InjectClick(120, 110);
  EXPECT_EQ(UINT(TrackPopupMenu(m, TPM_RETURNCMD, 100, 100, 0, FParent, nullptr)), 10u);
  InjectClick(20, 20);
  EXPECT_EQ(UINT(TrackPopupMenu(m, TPM_RETURNCMD, 100, 100, 0, FParent, nullptr)), 0u);
  // The right button chooses only when asked to.
  InjectClick(120, 110, 1);
  InjectKeyPress(VK_ESCAPE);
  EXPECT_EQ(UINT(TrackPopupMenu(m, TPM_RETURNCMD, 100, 100, 0, FParent, nullptr)), 0u);
  InjectClick(120, 110, 1);
  EXPECT_EQ(UINT(TrackPopupMenu(m, TPM_RETURNCMD | TPM_RIGHTBUTTON, 100, 100, 0, FParent, nullptr)), 10u);
  // Near the screen's corner the menu moves to stay on it.
  RECT shown{};
  SetIdleHandler([&] {
    if (HWND w = TrackedPopupMenuWindow()) {
      GetWindowRect(w, &shown);
      InjectKeyPress(VK_ESCAPE);
    }
  });
  const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  TrackPopupMenu(m, TPM_RETURNCMD, cx - 2, cy - 2, 0, FParent, nullptr);
  SetIdleHandler(nullptr);
  EXPECT_LE(shown.right, cx);
  EXPECT_LE(shown.bottom, cy);
  EXPECT_GT(shown.right - shown.left, 40);
}

}  // namespace

TEST_F(NativeMenusTest, ItemInfoReadsAndChangesWhatItsMaskNames) {
  HMENU m = MakeMenu();
  SetMenuDefaultItem(m, 11, FALSE);
  MENUITEMINFOA info;
  info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_BITMAP | MIIM_CHECKMARKS | MIIM_STRING;
  char text[8] = {};
  info.dwTypeData = text;
  info.cch = sizeof text;
  ASSERT_TRUE(GetMenuItemInfoA(m, 11, FALSE, &info));
  EXPECT_EQ(info.fType, MFT_STRING);
  EXPECT_EQ(info.fState, MFS_DEFAULT);
  EXPECT_EQ(info.wID, 11u);
  EXPECT_EQ(info.hbmpItem, nullptr);
  EXPECT_EQ(info.cch, 7u);  // cut to the buffer, never past it
  EXPECT_STREQ(text, "&Save\tC");
  // States by position: greyed, checked; the separator's type.
  MENUITEMINFOA state;
  state.fMask = MIIM_STATE | MIIM_FTYPE;
  ASSERT_TRUE(GetMenuItemInfoA(m, 3, TRUE, &state));
  EXPECT_EQ(state.fState, MFS_GRAYED);
  ASSERT_TRUE(GetMenuItemInfoA(m, 13, FALSE, &state));
  EXPECT_EQ(state.fState, MFS_CHECKED);
  ASSERT_TRUE(GetMenuItemInfoA(m, 1, TRUE, &state));
  EXPECT_EQ(state.fType, MFT_SEPARATOR);
  // Bitmaps are kept as given; the state written back replaces the greyed one.
  MENUITEMINFOA set;
  set.fMask = MIIM_BITMAP | MIIM_CHECKMARKS | MIIM_STATE;
  set.hbmpItem = HBMMENU_POPUP_CLOSE;
  set.hbmpChecked = HBMMENU_POPUP_MINIMIZE;
  set.fState = MFS_CHECKED;
  ASSERT_TRUE(SetMenuItemInfoA(m, 12, FALSE, &set));
  MENUITEMINFOA got;
  got.fMask = MIIM_BITMAP | MIIM_CHECKMARKS;
  ASSERT_TRUE(GetMenuItemInfoA(m, 12, FALSE, &got));
  EXPECT_EQ(got.hbmpItem, HBMMENU_POPUP_CLOSE);
  EXPECT_EQ(got.hbmpChecked, HBMMENU_POPUP_MINIMIZE);
  EXPECT_EQ(got.hbmpUnchecked, nullptr);
  EXPECT_EQ(GetMenuState(m, 12, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), MF_CHECKED);
  // No such item, no menu, or a record of another size: nothing is read.
  MENUITEMINFOA bad;
  bad.fMask = MIIM_ID;
  EXPECT_FALSE(GetMenuItemInfoA(m, 99, FALSE, &bad));
  EXPECT_FALSE(GetMenuItemInfoA(nullptr, 0, TRUE, &bad));
  bad.cbSize = 12;
  EXPECT_FALSE(GetMenuItemInfoA(m, 0, TRUE, &bad));
  EXPECT_FALSE(SetMenuItemInfoA(m, 0, TRUE, &bad));
}

TEST_F(NativeMenusTest, AWindowMenuFollowsTheWindowAndStaysUntilItGoes) {
  HWND plain = CreateWindowEx(0, "ControlTestParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                              nullptr, nullptr);
  EXPECT_EQ(GetSystemMenu(plain, FALSE), nullptr);
  HWND w = CreateWindowEx(0, "ControlTestParent", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150, nullptr,
                          nullptr, nullptr, nullptr);
  HMENU m = GetSystemMenu(w, FALSE);
  ASSERT_TRUE(m);
  EXPECT_EQ(GetSystemMenu(w, FALSE), m);
  auto text = [&](UINT ACommand) {
    char buffer[64] = {};
    GetMenuStringA(m, ACommand, buffer, sizeof buffer, MF_BYCOMMAND);
    return std::string(buffer);
  };
  auto grayed = [&](UINT ACommand) { return (GetMenuState(m, ACommand, MF_BYCOMMAND) & MF_GRAYED) != 0; };
  EXPECT_EQ(GetMenuItemCount(m), 7);
  EXPECT_EQ(text(SC_CLOSE), "&Close\tAlt+F4");
  EXPECT_EQ(GetMenuDefaultItem(m, FALSE, 0), SC_CLOSE);
  // The system draws the glyphs of Restore, Minimize, Maximize and Close.
  const std::pair<UINT, HBITMAP> glyphs[] = {{SC_RESTORE, HBMMENU_POPUP_RESTORE}, {SC_MOVE, nullptr},
                                             {SC_MINIMIZE, HBMMENU_POPUP_MINIMIZE},
                                             {SC_MAXIMIZE, HBMMENU_POPUP_MAXIMIZE}, {SC_CLOSE, HBMMENU_POPUP_CLOSE}};
  for (const auto& [command, glyph] : glyphs) {
    MENUITEMINFOA info;
    info.fMask = MIIM_BITMAP;
    ASSERT_TRUE(GetMenuItemInfoA(m, command, FALSE, &info));
    EXPECT_EQ(info.hbmpItem, glyph) << command;
  }
  // A normal window: Restore off; maximized: Restore on, Move, Size and Maximize off.
  EXPECT_TRUE(grayed(SC_RESTORE));
  EXPECT_FALSE(grayed(SC_MAXIMIZE));
  ShowWindow(w, SW_MAXIMIZE);
  GetSystemMenu(w, FALSE);
  EXPECT_FALSE(grayed(SC_RESTORE));
  EXPECT_TRUE(grayed(SC_MOVE));
  EXPECT_TRUE(grayed(SC_SIZE));
  EXPECT_TRUE(grayed(SC_MAXIMIZE));
  EXPECT_FALSE(grayed(SC_MINIMIZE));
  // What the program set stays; a revert gives the standard menu again.
  EnableMenuItem(m, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  GetSystemMenu(w, FALSE);
  EXPECT_TRUE(grayed(SC_CLOSE));
  EXPECT_EQ(GetSystemMenu(w, TRUE), nullptr);
  m = GetSystemMenu(w, FALSE);
  EXPECT_FALSE(grayed(SC_CLOSE));
  // An MDI child closes with Ctrl+F4 and offers the next child.
  HWND client = CreateWindowEx(0, MDICLIENT_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 180, 120, w, nullptr, nullptr,
                               nullptr);
  HWND child = CreateWindowEx(WS_EX_MDICHILD, "ControlTestParent", "", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, 0,
                              0, 100, 80, client, nullptr, nullptr, nullptr);
  HMENU cm = GetSystemMenu(child, FALSE);
  ASSERT_TRUE(cm);
  char close[64] = {};
  GetMenuStringA(cm, SC_CLOSE, close, sizeof close, MF_BYCOMMAND);
  EXPECT_STREQ(close, "&Close\tCtrl+F4");
  EXPECT_NE(GetMenuState(cm, SC_NEXTWINDOW, MF_BYCOMMAND), UINT(-1));
  // Gone with its window.
  DestroyWindow(w);
  DestroyWindow(plain);
  GetSystemMenu(nullptr, FALSE);
  EXPECT_FALSE(IsMenu(m));
  EXPECT_FALSE(IsMenu(cm));
}

TEST_F(NativeMenusTest, SubMenusAreSearchedByCommandAndGoWithTheirEntry) {
  HMENU m = MakeMenu();
  HMENU sub = CreatePopupMenu();
  AppendMenuA(sub, MF_STRING, 30, "&Toolbar");
  AppendMenuA(sub, MF_STRING | MF_CHECKED, 31, "&Status Bar");
  ASSERT_TRUE(AppendMenuA(m, MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(sub), "&View"));
  const UINT view = UINT(GetMenuItemCount(m) - 1);
  // The entry: its sub-menu, no command; the state keeps its flags in the low byte and the
  // sub-menu's count in the high byte (which a plain MF_SEPARATOR test would misread).
  EXPECT_EQ(GetSubMenu(m, int(view)), sub);
  EXPECT_EQ(GetSubMenu(m, 0), nullptr);
  EXPECT_EQ(GetSubMenu(m, 99), nullptr);
  EXPECT_EQ(GetMenuItemID(m, int(view)), UINT(-1));
  EXPECT_EQ(GetMenuState(m, view, MF_BYPOSITION), (2u << 8) | MF_POPUP | MF_GRAYED);
  MENUITEMINFOA info;
  info.fMask = MIIM_SUBMENU | MIIM_STATE;
  ASSERT_TRUE(GetMenuItemInfoA(m, view, TRUE, &info));
  EXPECT_EQ(info.hSubMenu, sub);
  EXPECT_EQ(info.fState, MFS_GRAYED);
  ASSERT_TRUE(GetMenuItemInfoA(m, 0, TRUE, &info));
  EXPECT_EQ(info.hSubMenu, nullptr);
  // By command the sub-menu's items are found from the outer menu; a command 0 never names
  // the entry itself.
  char text[32] = {};
  EXPECT_EQ(GetMenuStringA(m, 31, text, sizeof text, MF_BYCOMMAND), 11);
  EXPECT_STREQ(text, "&Status Bar");
  EXPECT_EQ(EnableMenuItem(m, 30, MF_BYCOMMAND | MF_GRAYED), 0u);
  EXPECT_EQ(GetMenuState(sub, 30, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(CheckMenuItem(m, 31, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
  EXPECT_EQ(GetMenuState(m, 0, MF_BYCOMMAND), UINT(-1));
  EXPECT_FALSE(SetMenuDefaultItem(m, view, TRUE));
  // Never a cycle, and never something that is no menu.
  EXPECT_FALSE(AppendMenuA(sub, MF_POPUP, reinterpret_cast<UINT_PTR>(m), "Back"));
  EXPECT_FALSE(AppendMenuA(m, MF_POPUP, reinterpret_cast<UINT_PTR>(m), "Self"));
  EXPECT_FALSE(AppendMenuA(m, MF_POPUP, 0x1234, "Nothing"));
  EXPECT_FALSE(InsertMenuA(sub, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(m), "Back"));
  MENUITEMINFOA cycle;
  cycle.fMask = MIIM_SUBMENU;
  cycle.hSubMenu = m;
  EXPECT_FALSE(SetMenuItemInfoA(sub, 30, FALSE, &cycle));
  EXPECT_EQ(GetSubMenu(sub, 0), nullptr);
  // A plain item takes a sub-menu through its info, and then has no command.
  HMENU deeper = CreatePopupMenu();
  AppendMenuA(deeper, MF_STRING, 40, "&Grid");
  MENUITEMINFOA attach;
  attach.fMask = MIIM_SUBMENU;
  attach.hSubMenu = deeper;
  ASSERT_TRUE(SetMenuItemInfoA(m, 31, FALSE, &attach));  // found in the sub-menu
  EXPECT_EQ(GetSubMenu(sub, 1), deeper);
  EXPECT_EQ(GetMenuItemID(sub, 1), UINT(-1));
  EXPECT_EQ(GetMenuStringA(m, 40, text, sizeof text, MF_BYCOMMAND), 5);  // two levels down
  // Deleting the entry frees its sub-menu; freeing the menu frees all it holds.
  HMENU other = CreatePopupMenu();
  FMenus.push_back(other);
  AppendMenuA(other, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "&Gone");
  HMENU gone = GetSubMenu(other, 0);
  EXPECT_TRUE(DeleteMenu(other, 0, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(gone));
  EXPECT_TRUE(DestroyMenu(m));
  FMenus.erase(FMenus.begin());
  EXPECT_FALSE(IsMenu(sub));
  EXPECT_FALSE(IsMenu(deeper));
}

TEST_F(NativeMenusTest, ASubMenuEntryIsNeverChosenAsACommand) {
  HMENU m = CreatePopupMenu();
  FMenus.push_back(m);
  HMENU sub = CreatePopupMenu();
  AppendMenuA(sub, MF_STRING, 30, "&Toolbar");
  AppendMenuA(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&View");
  AppendMenuA(m, MF_STRING, 10, "&Open");
  // The menu stays open after each try, so the keys after it choose "Open".
  const std::vector<std::vector<UINT>> cases = {
      {VK_DOWN, VK_RETURN, VK_DOWN, VK_RETURN},  // Enter on the entry
      {'V', 'O'},                                // its access key
  };
  for (const auto& keys : cases) {
    for (UINT k : keys) InjectKeyPress(k);
    EXPECT_EQ(UINT(TrackPopupMenu(m, TPM_RETURNCMD, 100, 100, 0, FParent, nullptr)), 10u) << keys.size();
  }
  InjectClick(120, 110);  // a click on it
  InjectKeyPress(VK_DOWN);
  InjectKeyPress(VK_RETURN);
  EXPECT_EQ(UINT(TrackPopupMenu(m, TPM_RETURNCMD, 100, 100, 0, FParent, nullptr)), 10u);
  // The tracked sub-menu, or the menu holding it, cannot be freed meanwhile.
  BOOL freedOuter = TRUE, freedSub = TRUE;
  SetIdleHandler([&] {
    if (TrackedPopupMenuWindow()) {
      freedOuter = DestroyMenu(m);
      InjectKeyPress(VK_ESCAPE);
    }
  });
  TrackPopupMenu(sub, TPM_RETURNCMD, 100, 100, 0, FParent, nullptr);
  SetIdleHandler([&] {
    if (TrackedPopupMenuWindow()) {
      freedSub = DeleteMenu(m, 0, MF_BYPOSITION);
      InjectKeyPress(VK_ESCAPE);
    }
  });
  TrackPopupMenu(sub, TPM_RETURNCMD, 100, 100, 0, FParent, nullptr);
  SetIdleHandler(nullptr);
  EXPECT_FALSE(freedOuter);
  EXPECT_FALSE(freedSub);
  EXPECT_TRUE(IsMenu(sub));
}
