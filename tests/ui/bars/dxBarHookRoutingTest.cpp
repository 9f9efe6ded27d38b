// The main window's menu end to end, seen from the menu bar's window: the keyboard hook hands
// the keys of menu mode to the bar window (key-down and key-up with their key data) and keeps
// them from the focused control, and the shortcuts of items never shown pass by untouched.

#include <gtest/gtest.h>

#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

// Takes over a control's message entry and records the keys it receives.
struct TKeyRecorder {
  TWinControl* Control = nullptr;
  TWndMethod Previous;
  std::vector<TMessage> Keys;
  void Attach(TWinControl* AControl) {
    Control = AControl;
    Previous = AControl->WindowProc;
    AControl->WindowProc = TWndMethod(this, &TKeyRecorder::Proc);
  }
  void Detach() {
    if (Control) Control->WindowProc = Previous;
    Control = nullptr;
  }
  void Proc(TMessage& M) {
    if (M.Msg == WM_KEYDOWN || M.Msg == WM_KEYUP) Keys.push_back(M);
    Previous(M);
  }
  // The recorded keys as "down X" / "up X" with X the virtual key.
  std::vector<std::string> Seen() const {
    std::vector<std::string> seen;
    for (const TMessage& m : Keys) seen.push_back((m.Msg == WM_KEYDOWN ? "down " : "up ") + std::to_string(m.WParam));
    return seen;
  }
};

std::string Down(UINT AKey) { return "down " + std::to_string(AKey); }
std::string Up(UINT AKey) { return "up " + std::to_string(AKey); }

class HookRoutingTest : public BarsTest {};

}  // namespace

TEST_F(HookRoutingTest, MenuModeKeysReachTheMenuBarsWindowAndShortcutsOfHiddenItemsPassBy) {
  TForm* form = MakeMenuForm();
  auto* probe = new TProbe(form);
  probe->SetParent(form);
  probe->SetBounds(20, 80, 60, 20);
  probe->Watch = {WM_KEYDOWN, WM_KEYUP};
  Pump();
  probe->SetFocus();
  Pump();
  TKeyRecorder bar;
  bar.Attach(MainMenuWindow());

  // Ctrl+N, Ctrl+O and Ctrl+S belong to items never shown: nothing runs, no menu opens, and
  // the keys reach the focused control as if no menu were there.
  for (UINT key : {UINT('N'), UINT('O'), UINT('S')}) Key(key, {VK_CONTROL});
  EXPECT_TRUE(FMenu.Clicks.empty());
  EXPECT_EQ(ActiveBarControl(), nullptr);
  EXPECT_TRUE(bar.Keys.empty());
  int probeDowns = 0;
  for (const TMessage& m : probe->Log) probeDowns += m.Msg == WM_KEYDOWN && (m.WParam == 'N' || m.WParam == 'O' || m.WParam == 'S');
  EXPECT_EQ(probeDowns, 3);

  // Alt alone enters menu mode; the arrows then go to the bar window, down and up with their
  // key data, and never to the control.
  Key(VK_MENU);
  ASSERT_TRUE(MainMenuWindow()->IsActive());
  probe->Log.clear();
  bar.Keys.clear();
  Key(VK_RIGHT);
  Key(VK_LEFT);
  EXPECT_EQ(bar.Seen(), (std::vector<std::string>{Down(VK_RIGHT), Up(VK_RIGHT), Down(VK_LEFT), Up(VK_LEFT)}));
  ASSERT_EQ(bar.Keys.size(), 4u);
  EXPECT_EQ(bar.Keys[0].LParam & (1u << 31), 0);
  EXPECT_NE(bar.Keys[1].LParam & (1u << 31), 0);
  EXPECT_EQ(Selected(MainMenuWindow()), "&File");
  EXPECT_TRUE(probe->Log.empty());
  // Esc leaves menu mode on its key-down; its key-up reaches nobody.
  bar.Keys.clear();
  Key(VK_ESCAPE);
  EXPECT_FALSE(MainMenuWindow()->IsActive());
  EXPECT_EQ(bar.Seen(), std::vector<std::string>{Down(VK_ESCAPE)});
  EXPECT_TRUE(probe->Log.empty());
  // Back to normal: keys reach the control again and the hidden shortcuts still run nothing.
  Key('S', {VK_CONTROL});
  EXPECT_TRUE(FMenu.Clicks.empty());
  EXPECT_FALSE(probe->Log.empty());
  bar.Detach();
}
