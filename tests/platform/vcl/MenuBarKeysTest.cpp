// The menu bar from the keyboard: F10, Left/Right between the bar's menus, Esc back to the bar.

#include "VclTestUtil.h"

#include <functional>

#include "platform/gdi/SysColors.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Keys.h"

namespace {

class MenuBarKeysTest : public VclTest {
protected:
  void SetUp() override {
    VclTest::SetUp();
    F = MakeForm(50, 50, 400, 300);
    auto* menu = new TMainMenu(F);
    TMenuItem* file = Add(menu->Items(), "&File");
    Add(file, "&Open");
    Add(file, "&Save");
    TMenuItem* edit = Add(menu->Items(), "&Edit");
    Add(edit, "&Copy");
    TMenuItem* paste = Add(edit, "&Paste");
    Add(paste, "P&lain");
    TMenuItem* help = Add(menu->Items(), "&Help");
    Add(help, "&About");
    F->SetMenu(menu);
    F->Show();
    Pump();
  }
  TMenuItem* Add(TMenuItem* parent, const char* caption) {
    auto* i = new TMenuItem(F);
    i->SetCaption(caption);
    i->OnClick = TNotifyEvent(this, &MenuBarKeysTest::Clicked);
    parent->Add(i);
    return i;
  }
  void Clicked(TObject* Sender) { Log.push_back(StripHotkey(static_cast<TMenuItem*>(Sender)->Caption())); }
  static void AltKey(UINT vk) {
    InjectKey(VK_MENU, true);
    InjectKeyPress(vk);
    InjectKey(VK_MENU, false);
  }
  TForm* F = nullptr;
  std::vector<String> Log;
};

TEST_F(MenuBarKeysTest, KeysWalkTheBarAndItsMenus) {
  struct TCase {
    const char* name;
    std::function<void()> keys;
    std::vector<String> clicked;
  };
  const std::vector<TCase> cases = {
      {"F10 then Right opens nothing until Down",
       [] {
         for (UINT k : {UINT(VK_F10), UINT(VK_RIGHT), UINT(VK_DOWN), UINT(VK_DOWN), UINT(VK_RETURN)}) InjectKeyPress(k);
       },
       {"Copy"}},
      {"Right and Left move between open menus",
       [] {
         AltKey('F');
         for (UINT k : {VK_RIGHT, VK_LEFT, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN}) InjectKeyPress(k);
       },
       {"About"}},
      {"Left from the first menu wraps to the last",
       [] {
         AltKey('F');
         for (UINT k : {VK_LEFT, VK_DOWN, VK_RETURN}) InjectKeyPress(k);
       },
       {"About"}},
      {"a hot key typed in an open menu runs its item",
       [] {
         AltKey('F');
         InjectKeyPress('S');
       },
       {"Save"}},
      {"Esc in a menu goes back to the bar",
       [] {
         AltKey('F');
         for (UINT k : {VK_ESCAPE, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RETURN}) InjectKeyPress(k);
       },
       {"Copy"}},
      {"Right on a command of a sub-menu goes to the next bar menu",
       [] {
         AltKey('E');
         for (UINT k : {VK_DOWN, VK_DOWN, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_RETURN}) InjectKeyPress(k);
       },
       {"About"}},
      {"a hot key on the bar opens its menu",
       [] {
         InjectKeyPress(VK_F10);
         InjectKeyPress('H');
         InjectKeyPress(VK_DOWN);
         InjectKeyPress(VK_RETURN);
       },
       {"About"}},
      {"Esc on the bar leaves it", [] { for (UINT k : {VK_F10, VK_RIGHT, VK_ESCAPE}) InjectKeyPress(k); }, {}},
      {"Esc in a menu then on the bar closes everything",
       [] {
         AltKey('E');
         InjectKeyPress(VK_ESCAPE);
         InjectKeyPress(VK_ESCAPE);
       },
       {}},
  };
  // Every script ends all menus; a menu still waiting for keys is pressed out with Esc.
  int stuck = 0;
  SetIdleHandler([&] {
    ++stuck;
    InjectKeyPress(VK_ESCAPE);
  });
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Log.clear();
    stuck = 0;
    c.keys();
    Pump();
    EXPECT_EQ(stuck, 0);
    EXPECT_EQ(Log, c.clicked);
    EXPECT_EQ(F->MenuBarSelected(), -1);
  }
  SetIdleHandler(nullptr);
}

TEST_F(MenuBarKeysTest, TheSelectedBarItemIsHighlighted) {
  std::vector<TRect> items = F->MenuBarItemRects();
  ASSERT_EQ(items.size(), 3u);
  auto rgb = [](int index) {
    COLORREF c = GetSysColor(index);
    return uint32_t(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
  };
  int seen = -2;
  uint32_t editBack = 0, fileBack = 0;
  SetIdleHandler([&] {
    if (seen != -2) return;
    seen = F->MenuBarSelected();
    UpdateScreen();
    fileBack = ScreenPixel(items[0].left + 1, items[0].top + 1);
    editBack = ScreenPixel(items[1].left + 1, items[1].top + 1);
    InjectKeyPress(VK_ESCAPE);
  });
  InjectKeyPress(VK_F10);
  InjectKeyPress(VK_RIGHT);
  Pump();
  SetIdleHandler(nullptr);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(editBack, rgb(COLOR_HIGHLIGHT));
  EXPECT_EQ(fileBack, rgb(COLOR_MENU));
  Pump();
  EXPECT_EQ(F->MenuBarSelected(), -1);
  EXPECT_EQ(ScreenPixel(items[1].left + 1, items[1].top + 1), rgb(COLOR_MENU));
}

}  // namespace
