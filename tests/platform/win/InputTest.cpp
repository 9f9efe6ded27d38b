// Activation, focus, capture, hooks, mouse tracking and keys on the headless screen.

#include <algorithm>
#include <functional>

#include "WinTestUtil.h"

namespace {

bool FocusOnClick(HWND h, UINT, WPARAM, LPARAM, LRESULT*) {
  SetFocus(h);
  return false;
}

bool NoActivate(HWND, UINT, WPARAM, LPARAM, LRESULT* r) {
  *r = MA_NOACTIVATE;
  return true;
}

// Index of the first record matching (h, msg) after start, for order checks.
int At(HWND h, UINT msg, int start = 0) { return TMessageLog::Instance().Find(h, msg, start); }

}  // namespace

TEST_F(WinTest, ClickOnOverlappedChildActivatesThenFocusesInOrder) {
  HWND b = MakeTop(20, 20, 300, 220);
  HWND c1 = MakeChild(b, 10, 10, 120, 80, WS_CHILD | WS_VISIBLE, 1);
  HWND c2 = MakeChild(b, 60, 40, 120, 80, WS_CHILD | WS_VISIBLE, 2);
  HWND a = MakeTop(360, 20, 200, 200);
  ASSERT_TRUE(b && c1 && c2 && a);
  // A new child goes below its older siblings: raise c2 above c1.
  SetWindowPos(c2, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Pump();
  ASSERT_EQ(GetActiveWindow(), a);
  ASSERT_EQ(GetFocus(), a);
  SetHandler(WM_LBUTTONDOWN, FocusOnClick);
  Log().Clear();

  POINT p{80, 60};  // inside both children, client of c2
  ClientToScreen(b, &p);
  InjectClick(p.x, p.y);
  Pump();

  // The window losing activation hears it first, then the new one, then focus moves.
  int ncOff = At(a, WM_NCACTIVATE), actOff = At(a, WM_ACTIVATE), killA = At(a, WM_KILLFOCUS);
  int mouseAct = At(c2, WM_MOUSEACTIVATE);
  int ncOn = At(b, WM_NCACTIVATE), actOn = At(b, WM_ACTIVATE), setB = At(b, WM_SETFOCUS);
  int down = At(c2, WM_LBUTTONDOWN), killB = At(b, WM_KILLFOCUS), setC2 = At(c2, WM_SETFOCUS);
  ASSERT_GE(mouseAct, 0);
  EXPECT_LT(mouseAct, ncOff);
  EXPECT_LT(ncOff, actOff);
  EXPECT_LT(actOff, killA);
  EXPECT_LT(killA, ncOn);
  EXPECT_LT(ncOn, actOn);
  EXPECT_LT(actOn, setB);
  EXPECT_LT(setB, down);
  EXPECT_LT(down, killB);
  EXPECT_LT(killB, setC2);

  auto items = Log().Items();
  EXPECT_EQ(items[size_t(ncOff)].wParam, WPARAM(FALSE));
  EXPECT_EQ(LOWORD(items[size_t(actOff)].wParam), WA_INACTIVE);
  EXPECT_EQ(items[size_t(actOff)].lParam, reinterpret_cast<LPARAM>(b));
  EXPECT_EQ(LOWORD(items[size_t(actOn)].wParam), WA_CLICKACTIVE);
  EXPECT_EQ(items[size_t(actOn)].lParam, reinterpret_cast<LPARAM>(a));
  EXPECT_EQ(items[size_t(mouseAct)].wParam, reinterpret_cast<WPARAM>(b));
  EXPECT_EQ(LOWORD(uintptr_t(items[size_t(mouseAct)].lParam)), HTCLIENT);
  EXPECT_EQ(HIWORD(uintptr_t(items[size_t(mouseAct)].lParam)), WM_LBUTTONDOWN);
  EXPECT_EQ(Log().Count(c1, WM_LBUTTONDOWN), 0);
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_EQ(GetFocus(), c2);
  EXPECT_EQ(GetTopWindow(nullptr), b);  // brought above a

  // A second click inside the now active window does not activate again.
  Log().Clear();
  InjectClick(p.x, p.y);
  Pump();
  EXPECT_EQ(Log().Of(WM_MOUSEACTIVATE).size(), 0u);
  EXPECT_EQ(Log().Of(WM_ACTIVATE).size(), 0u);
}

TEST_F(WinTest, NoActivatePopupNeverTakesActivation) {
  HWND a = MakeTop(20, 20, 300, 200);
  HWND popup = MakeTop(100, 250, 150, 100, WS_POPUP | WS_BORDER, 0, a);
  ShowWindow(popup, SW_SHOWNA);
  Pump();
  ASSERT_EQ(GetActiveWindow(), a);
  SetHandler(WM_MOUSEACTIVATE, NoActivate);
  Log().Clear();
  InjectClick(150, 300);
  InjectClick(160, 310);  // a double click on a class without CS_DBLCLKS: two clicks
  Pump();
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(Log().Count(popup, WM_LBUTTONDOWN), 2);
  EXPECT_EQ(Log().Count(popup, WM_LBUTTONDBLCLK), 0);
  EXPECT_GE(Log().Count(popup, WM_MOUSEACTIVATE), 1);
  EXPECT_EQ(Log().Of(WM_ACTIVATE).size(), 0u);
  EXPECT_EQ(Log().Of(WM_NCACTIVATE).size(), 0u);

  // A child-style window placed on the desktop can never be activated at all.
  ClearHandlers();
  HWND childPopup = MakeChild(a, 0, 0, 80, 40, WS_CHILD, 0);
  SetParent(childPopup, nullptr);
  SetWindowPos(childPopup, HWND_TOP, 400, 300, 80, 40, SWP_SHOWWINDOW);
  Pump();
  Log().Clear();
  InjectClick(420, 310);
  Pump();
  EXPECT_EQ(Log().Count(childPopup, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(SetActiveWindow(childPopup), nullptr);
  EXPECT_EQ(GetActiveWindow(), a);
}

namespace {
HWND gTakeCaptureTo = nullptr;
bool TakeCapture(HWND, UINT, WPARAM, LPARAM, LRESULT*) {
  SetCapture(gTakeCaptureTo);
  return true;
}
}  // namespace

TEST_F(WinTest, CaptureRoutesMouseAndItsLossEndsANestedLoop) {
  HWND left = MakeTop(10, 10, 200, 200);
  HWND right = MakeTop(300, 10, 200, 200);
  Pump();
  SetCapture(left);
  Log().Clear();
  InjectMouseMove(350, 60);  // over the right window
  InjectMouseButton(0, true);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(Log().Count(right, WM_MOUSEMOVE), 0);
  EXPECT_EQ(Log().Count(right, WM_LBUTTONDOWN), 0);
  ASSERT_EQ(Log().Count(left, WM_MOUSEMOVE), 1);
  auto mv = Log().Of(WM_MOUSEMOVE)[0];
  POINT expect{350, 60};
  ScreenToClient(left, &expect);
  EXPECT_EQ(GET_X_LPARAM(mv.lParam), expect.x);
  EXPECT_EQ(GET_Y_LPARAM(mv.lParam), expect.y);
  EXPECT_EQ(Log().Count(left, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(GetActiveWindow(), right);  // a captured click does not activate

  // A modal loop that runs while it holds the capture ends when the capture goes elsewhere.
  gTakeCaptureTo = right;
  SetHandler(WM_APP + 5, TakeCapture);
  PostMessage(right, WM_APP + 5, 0, 0);
  PostMessage(right, WM_APP + 6, 0, 0);  // stays queued after the loop ends
  int loops = 0;
  Log().Clear();
  while (GetCapture() == left && loops < 100) {
    MSG m;
    if (!GetMessage(&m, nullptr, 0, 0)) break;
    DispatchMessage(&m);
    ++loops;
  }
  EXPECT_EQ(GetCapture(), right);
  EXPECT_EQ(loops, 1);
  ASSERT_EQ(Log().Count(left, WM_CAPTURECHANGED), 1);
  EXPECT_EQ(Log().Of(WM_CAPTURECHANGED)[0].lParam, reinterpret_cast<LPARAM>(right));
  MSG rest;
  EXPECT_TRUE(PeekMessage(&rest, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(rest.message, WM_APP + 6u);

  // Release tells the holder with a null new owner; WM_CANCELMODE releases by default.
  Log().Clear();
  SendMessage(right, WM_CANCELMODE, 0, 0);
  EXPECT_EQ(GetCapture(), nullptr);
  ASSERT_EQ(Log().Count(right, WM_CAPTURECHANGED), 1);
  EXPECT_EQ(Log().Of(WM_CAPTURECHANGED)[0].lParam, 0);
}

TEST_F(WinTest, DestroyingTheCaptureWindowEndsCapture) {
  HWND w = MakeTop(10, 10, 200, 200);
  SetCapture(w);
  DestroyWindow(w);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_FALSE(IsWindow(w));
}

namespace {
HHOOK gMouseHook = nullptr;
int gHookCalls = 0;
LRESULT SwallowDown(int code, WPARAM wParam, LPARAM lParam) {
  ++gHookCalls;
  auto* mh = reinterpret_cast<MOUSEHOOKSTRUCT*>(lParam);
  if (code == HC_ACTION && wParam == WM_LBUTTONDOWN && mh && mh->wHitTestCode == HTCLIENT) return 1;
  return CallNextHookEx(gMouseHook, code, wParam, lParam);
}

HHOOK gGetMsgHook = nullptr;
LRESULT Rewrite(int code, WPARAM wParam, LPARAM lParam) {
  auto* m = reinterpret_cast<MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE) {
    if (m->message == WM_APP + 1) {
      m->message = WM_APP + 2;
      m->wParam = 7;
    }
    if (m->message == WM_SYSKEYDOWN && m->wParam == 'X') m->message = WM_NULL;
  }
  return CallNextHookEx(gGetMsgHook, code, wParam, lParam);
}

std::vector<UINT> gSeen;
HHOOK gCallHook = nullptr;
LRESULT SeeSent(int code, WPARAM wParam, LPARAM lParam) {
  auto* cwp = reinterpret_cast<CWPSTRUCT*>(lParam);
  if (cwp->message >= WM_APP) gSeen.push_back(cwp->message);
  // Removing itself inside the call is safe.
  if (cwp->message == WM_APP + 9) UnhookWindowsHookEx(gCallHook);
  return CallNextHookEx(gCallHook, code, wParam, lParam);
}
}  // namespace

TEST_F(WinTest, MouseHookSwallowsAClick) {
  HWND a = MakeTop(10, 10, 200, 200);
  HWND b = MakeTop(300, 10, 200, 200);
  Pump();
  ASSERT_EQ(GetActiveWindow(), b);
  gHookCalls = 0;
  gMouseHook = SetWindowsHookEx(WH_MOUSE, SwallowDown, nullptr, GetCurrentThreadId());
  ASSERT_TRUE(gMouseHook);
  Log().Clear();
  InjectClick(100, 100);
  Pump();
  EXPECT_EQ(Log().Count(a, WM_LBUTTONDOWN), 0);
  EXPECT_EQ(Log().Count(a, WM_LBUTTONUP), 1);
  EXPECT_EQ(GetActiveWindow(), b);  // the swallowed press activated nothing
  EXPECT_GE(gHookCalls, 3);          // move, press, release
  EXPECT_TRUE(UnhookWindowsHookEx(gMouseHook));
  EXPECT_FALSE(UnhookWindowsHookEx(gMouseHook));
  Log().Clear();
  InjectClick(100, 100);
  Pump();
  EXPECT_EQ(Log().Count(a, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(GetActiveWindow(), a);
}

namespace {
struct TLowLevelEvent {
  WPARAM message;
  POINT pt;
  DWORD mouseData;
};
std::vector<TLowLevelEvent> gLowLevel;
bool gEatLowLevelMoves = false;
LRESULT CALLBACK_RecordLowLevelMouse(int code, WPARAM wParam, LPARAM lParam) {
  const auto* ll = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
  if (code == HC_ACTION) gLowLevel.push_back({wParam, ll->pt, ll->mouseData});
  if (gEatLowLevelMoves && wParam == WM_MOUSEMOVE) return 1;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
}  // namespace

// The low-level mouse hook sees every event of the mouse as it comes, also where no window is
// under the cursor, with the physical button; eating a move keeps the cursor where it was.
TEST_F(WinTest, LowLevelMouseHookSeesEveryEventAndMayEatIt) {
  HWND a = MakeTop(10, 10, 200, 200);
  Pump();
  SwapMouseButton(TRUE);
  gLowLevel.clear();
  gEatLowLevelMoves = false;
  HHOOK hook = SetWindowsHookEx(WH_MOUSE_LL, CALLBACK_RecordLowLevelMouse, nullptr, GetCurrentThreadId());
  ASSERT_TRUE(hook);
  InjectMouseMove(400, 300);  // over no window
  InjectClick(100, 100);
  InjectMouseWheel(-WHEEL_DELTA);
  EXPECT_EQ(gLowLevel.size(), 5u);  // before anything was taken from the queue
  Pump();
  ASSERT_EQ(gLowLevel.size(), 5u);
  const std::vector<WPARAM> messages{WM_MOUSEMOVE, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEWHEEL};
  for (size_t i = 0; i < messages.size(); ++i) EXPECT_EQ(gLowLevel[i].message, messages[i]) << i;
  EXPECT_EQ(gLowLevel[0].pt.x, 400);
  EXPECT_EQ(gLowLevel[0].pt.y, 300);
  EXPECT_EQ(gLowLevel[2].pt.x, 100);
  EXPECT_EQ(short(HIWORD(gLowLevel[4].mouseData)), -WHEEL_DELTA);
  EXPECT_EQ(Log().Count(a, WM_RBUTTONDOWN), 1);  // the window hears the swapped button

  gEatLowLevelMoves = true;
  Log().Clear();
  InjectMouseMove(150, 150);
  Pump();
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 100);
  EXPECT_EQ(p.y, 100);
  EXPECT_EQ(Log().Count(a, WM_MOUSEMOVE), 0);
  EXPECT_TRUE(UnhookWindowsHookEx(hook));
  SwapMouseButton(FALSE);
}

TEST_F(WinTest, GetMessageHookRewritesMessages) {
  HWND w = MakeTop(10, 10, 200, 200);
  Pump();
  gGetMsgHook = SetWindowsHookEx(WH_GETMESSAGE, Rewrite, nullptr, 0);
  PostMessage(w, WM_APP + 1, 5, 0);
  MSG peek;
  ASSERT_TRUE(PeekMessage(&peek, nullptr, WM_APP + 1, WM_APP + 1, PM_NOREMOVE));
  EXPECT_EQ(peek.message, WM_APP + 1u);  // not removed: not rewritten
  Log().Clear();
  InjectKey(VK_MENU, true);
  InjectKey('X', true);
  InjectKey('X', false);
  InjectKey(VK_MENU, false);
  Pump();
  EXPECT_EQ(Log().Count(w, WM_APP + 1), 0);
  ASSERT_EQ(Log().Count(w, WM_APP + 2), 1);
  EXPECT_EQ(Log().Of(WM_APP + 2)[0].wParam, 7u);
  for (auto& r : Log().Of(WM_SYSKEYDOWN)) EXPECT_NE(r.wParam, WPARAM('X'));
  EXPECT_GE(Log().Count(w, WM_NULL), 1);
  UnhookWindowsHookEx(gGetMsgHook);
}

TEST_F(WinTest, CallWndProcHookSeesSentMessagesAndMayUnhookItself) {
  HWND w = MakeTop(10, 10, 200, 200);
  gSeen.clear();
  gCallHook = SetWindowsHookEx(WH_CALLWNDPROC, SeeSent, nullptr, 0);
  SendMessage(w, WM_APP + 8, 0, 0);
  SendMessage(w, WM_APP + 9, 0, 0);
  SendMessage(w, WM_APP + 10, 0, 0);
  PostMessage(w, WM_APP + 11, 0, 0);
  Pump();
  EXPECT_EQ(gSeen, (std::vector<UINT>{WM_APP + 8, WM_APP + 9}));
  EXPECT_EQ(Log().Count(w, WM_APP + 10), 1);
}

TEST_F(WinTest, MouseLeaveComesOnce) {
  HWND a = MakeTop(10, 10, 200, 200, WS_POPUP | WS_VISIBLE);
  HWND b = MakeTop(300, 10, 200, 200, WS_POPUP | WS_VISIBLE);
  Pump();
  InjectMouseMove(50, 50);
  Pump();
  TRACKMOUSEEVENT t;
  t.dwFlags = TME_LEAVE;
  t.hwndTrack = a;
  ASSERT_TRUE(TrackMouseEvent(&t));
  TRACKMOUSEEVENT q;
  q.dwFlags = TME_QUERY;
  TrackMouseEvent(&q);
  EXPECT_EQ(q.hwndTrack, a);
  Log().Clear();
  InjectMouseMove(60, 60);
  Pump();
  EXPECT_EQ(Log().Count(a, WM_MOUSELEAVE), 0);
  InjectMouseMove(350, 50);
  Pump();
  InjectMouseMove(360, 50);
  InjectMouseMove(40, 40);  // back in: no tracking any more, so nothing new
  Pump();
  InjectMouseMove(350, 50);
  Pump();
  EXPECT_EQ(Log().Count(a, WM_MOUSELEAVE), 1);
  EXPECT_EQ(Log().Count(b, WM_MOUSELEAVE), 0);

  // Tracking asked for while the mouse is already outside answers at once, once.
  Log().Clear();
  t.hwndTrack = a;
  TrackMouseEvent(&t);
  Pump();
  InjectMouseMove(400, 60);
  Pump();
  EXPECT_EQ(Log().Count(a, WM_MOUSELEAVE), 1);

  // Hovering: on the test clock.
  InjectMouseMove(320, 30);
  Pump();
  t.dwFlags = TME_HOVER | TME_LEAVE;
  t.hwndTrack = b;
  t.dwHoverTime = 200;
  TrackMouseEvent(&t);
  Log().Clear();
  FClock.Advance(100);
  Pump();
  EXPECT_EQ(Log().Count(b, WM_MOUSEHOVER), 0);
  FClock.Advance(150);
  Pump();
  EXPECT_EQ(Log().Count(b, WM_MOUSEHOVER), 1);
  FClock.Advance(500);
  Pump();
  EXPECT_EQ(Log().Count(b, WM_MOUSEHOVER), 1);
}

TEST_F(WinTest, DoubleClicksFollowTheClassStyle) {
  HWND plain = MakeTop(10, 10, 200, 200, WS_POPUP | WS_VISIBLE);
  HWND dbl = CreateWindowEx(0, kDblClass, "d", WS_POPUP | WS_VISIBLE, 300, 10, 200, 200, nullptr, nullptr, nullptr,
                            nullptr);
  Pump();
  Log().Clear();
  InjectClick(50, 50);
  FClock.Advance(100);
  InjectClick(51, 50);
  InjectClick(350, 50);
  FClock.Advance(100);
  InjectClick(350, 51);
  FClock.Advance(100);
  InjectClick(350, 51);  // a third click is a plain press again
  FClock.Advance(1000);
  InjectClick(350, 51);
  FClock.Advance(1000);
  InjectClick(350, 51);  // too slow for a double click
  Pump();
  EXPECT_EQ(Log().Count(plain, WM_LBUTTONDOWN), 2);
  EXPECT_EQ(Log().Count(plain, WM_LBUTTONDBLCLK), 0);
  EXPECT_EQ(Log().Count(dbl, WM_LBUTTONDBLCLK), 1);
  EXPECT_EQ(Log().Count(dbl, WM_LBUTTONDOWN), 4);
}

TEST_F(WinTest, SwappedButtonsSwapMessagesButNotTheAsyncState) {
  HWND w = MakeTop(10, 10, 200, 200, WS_POPUP | WS_VISIBLE);
  Pump();
  SwapMouseButton(TRUE);
  EXPECT_EQ(GetSystemMetrics(SM_SWAPBUTTON), 1);
  Log().Clear();
  InjectMouseMove(50, 50);
  InjectMouseButton(0, true);
  EXPECT_NE(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0);  // the physical button
  Pump();
  EXPECT_EQ(Log().Count(w, WM_RBUTTONDOWN), 1);
  EXPECT_NE(GetKeyState(VK_RBUTTON) & 0x8000, 0);  // the logical button
  EXPECT_EQ(GetKeyState(VK_LBUTTON) & 0x8000, 0);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(Log().Count(w, WM_RBUTTONUP), 1);
}

namespace {
HWND RefocusTarget = nullptr;
HWND RefocusResult = reinterpret_cast<HWND>(1);
// A control that takes the focus back when it loses it (an editor refusing its value).
bool TakeFocusBack(HWND h, UINT, WPARAM, LPARAM, LRESULT*) {
  if (h == RefocusTarget) RefocusResult = SetFocus(h);
  return false;
}
}  // namespace

// A window whose top-level window is disabled (under a modal dialog) or that is disabled itself
// takes no focus, not even while the disabled window is still the active one.
TEST_F(WinTest, NoFocusGoesIntoADisabledWindow) {
  HWND owner = MakeTop(20, 20, 300, 220);
  HWND child = MakeChild(owner, 10, 10, 120, 80, WS_CHILD | WS_VISIBLE, 1);
  HWND other = MakeChild(owner, 10, 100, 120, 80, WS_CHILD | WS_VISIBLE, 2);
  Pump();
  ASSERT_EQ(SetFocus(child), owner);
  EnableWindow(other, FALSE);
  EXPECT_EQ(SetFocus(other), nullptr);
  EXPECT_EQ(GetFocus(), child);
  EnableWindow(other, TRUE);
  // The modal dialog: its owner is disabled (which takes the focus from the control inside),
  // then the dialog is activated. The control tries to take the focus back while it loses it.
  RefocusTarget = child;
  SetHandler(WM_KILLFOCUS, TakeFocusBack);
  EnableWindow(owner, FALSE);
  EXPECT_EQ(RefocusResult, nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(SetFocus(other), nullptr);
  HWND dialog = MakeTop(100, 100, 120, 80);
  SetActiveWindow(dialog);
  SetFocus(dialog);
  Pump();
  EXPECT_EQ(GetActiveWindow(), dialog);
  EXPECT_EQ(GetFocus(), dialog);
  ClearHandlers();
  RefocusTarget = nullptr;
  DestroyWindow(dialog);
  EnableWindow(owner, TRUE);
}

TEST_F(WinTest, KeysGoToTheFocusAndTranslateToCharacters) {
  HWND w = MakeTop(10, 10, 200, 200);
  HWND edit = MakeChild(w, 10, 10, 100, 20);
  SetFocus(edit);
  Pump();
  Log().Clear();
  InjectKey(VK_SHIFT, true);
  InjectKeyPress('A');
  InjectKey(VK_SHIFT, false);
  InjectKeyPress('B');
  InjectKey(VK_MENU, true);
  InjectKeyPress('F');
  InjectKey(VK_MENU, false);
  InjectText("é");
  Pump();
  std::vector<uint32_t> chars;
  for (auto& r : Log().Of(WM_CHAR)) {
    EXPECT_EQ(r.hwnd, edit);
    chars.push_back(uint32_t(r.wParam));
  }
  EXPECT_EQ(chars, (std::vector<uint32_t>{'A', 'b', 0xE9}));
  auto sys = Log().Of(WM_SYSCHAR);
  ASSERT_EQ(sys.size(), 1u);
  EXPECT_EQ(sys[0].wParam, WPARAM('f'));
  ASSERT_GE(Log().Of(WM_SYSKEYDOWN).size(), 2u);
  auto downs = Log().Of(WM_KEYDOWN);
  ASSERT_FALSE(downs.empty());
  EXPECT_EQ(downs[0].wParam, WPARAM(VK_SHIFT));
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
  // The key-up flags: previous state and transition bits.
  auto ups = Log().Of(WM_KEYUP);
  ASSERT_FALSE(ups.empty());
  EXPECT_NE(uint32_t(ups[0].lParam) & 0xC0000000u, 0u);
}

TEST_F(WinTest, AltReleasedAloneIsASystemKeyAndAfterAnotherKeyAPlainOne) {
  HWND w = MakeTop(10, 10, 200, 200);
  HWND edit = MakeChild(w, 10, 10, 100, 20);
  SetFocus(edit);
  Pump();
  auto altUps = [&](UINT msg) {
    size_t n = 0;
    for (auto& r : Log().Of(msg)) n += r.wParam == WPARAM(VK_MENU);
    return n;
  };
  Log().Clear();
  InjectKey(VK_MENU, true);
  InjectKey(VK_MENU, false);
  Pump();
  EXPECT_EQ(altUps(WM_SYSKEYUP), 1u);
  EXPECT_EQ(altUps(WM_KEYUP), 0u);
  Log().Clear();
  InjectKey(VK_MENU, true);
  InjectKeyPress(VK_DOWN);
  InjectKey(VK_MENU, false);
  Pump();
  EXPECT_EQ(altUps(WM_SYSKEYUP), 0u);
  EXPECT_EQ(altUps(WM_KEYUP), 1u);
  // The next Alt alone is a system key again.
  Log().Clear();
  InjectKey(VK_MENU, true);
  InjectKey(VK_MENU, false);
  Pump();
  EXPECT_EQ(altUps(WM_SYSKEYUP), 1u);
}

TEST_F(WinTest, F1AsksForHelpThroughTheParentChain) {
  HWND w = MakeTop(10, 10, 200, 200);
  HWND edit = MakeChild(w, 10, 10, 100, 20, WS_CHILD | WS_VISIBLE, 7);
  SetFocus(edit);
  SetCursorPos(40, 50);
  Pump();
  static HELPINFO seen;
  static int count = 0;
  count = 0;
  SetHandler(WM_HELP, [](HWND h, UINT, WPARAM, LPARAM l, LRESULT*) {
    seen = *reinterpret_cast<HELPINFO*>(l);
    ++count;
    return false;
  });
  Log().Clear();
  InjectKeyPress(VK_F1);
  Pump();
  // The focused window hears it first, then the default handling hands it to the parent.
  auto helps = Log().Of(WM_HELP);
  ASSERT_EQ(helps.size(), 2u);
  EXPECT_EQ(helps[0].hwnd, edit);
  EXPECT_EQ(helps[1].hwnd, w);
  EXPECT_EQ(seen.iContextType, HELPINFO_WINDOW);
  EXPECT_EQ(seen.hItemHandle, HANDLE(edit));
  EXPECT_EQ(seen.iCtrlId, 7);
  EXPECT_EQ(seen.MousePos.x, 40);
  EXPECT_EQ(seen.MousePos.y, 50);

  // With a modifier F1 is an ordinary key.
  Log().Clear();
  InjectKey(VK_SHIFT, true);
  InjectKeyPress(VK_F1);
  InjectKey(VK_SHIFT, false);
  Pump();
  EXPECT_TRUE(Log().Of(WM_HELP).empty());
}

TEST_F(WinTest, AltF4ClosesTheActiveWindow) {
  HWND w = MakeTop(10, 10, 200, 200);
  Pump();
  InjectKey(VK_MENU, true);
  InjectKeyPress(VK_F4);
  InjectKey(VK_MENU, false);
  Pump();
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(WinTest, DragDetectUsesTheThreshold) {
  HWND w = MakeTop(10, 10, 200, 200, WS_POPUP | WS_VISIBLE);
  Pump();
  InjectMouseMove(52, 50);
  InjectMouseMove(53, 51);  // coalesced into one move, still inside the threshold
  InjectMouseButton(0, false);
  EXPECT_FALSE(DragDetect(w, POINT{50, 50}));
  InjectMouseMove(60, 50);
  EXPECT_TRUE(DragDetect(w, POINT{50, 50}));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WinTest, ApplicationDeactivationTellsTheWindows) {
  HWND a = MakeTop(10, 10, 200, 200);
  HWND b = MakeTop(300, 10, 200, 200, WS_POPUP | WS_VISIBLE);
  Pump();
  Log().Clear();
  SetApplicationActive(false);
  EXPECT_EQ(Log().Count(a, WM_ACTIVATEAPP), 1);
  EXPECT_EQ(Log().Count(b, WM_ACTIVATEAPP), 1);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  SetApplicationActive(true);
  EXPECT_EQ(GetActiveWindow(), b);
}

namespace {
// What GetActiveWindow answers while a window hears that it lost the activation.
HWND gActiveSeenOnLoss = HWND(-1), gSecondLoser = nullptr;
bool NoteActiveOnLoss(HWND h, UINT, WPARAM w, LPARAM, LRESULT*) {
  if (LOWORD(w) == WA_INACTIVE && gActiveSeenOnLoss == HWND(-1)) gActiveSeenOnLoss = GetActiveWindow();
  return false;
}
bool ActivateAnotherOnLoss(HWND h, UINT, WPARAM w, LPARAM, LRESULT*) {
  if (LOWORD(w) == WA_INACTIVE && gSecondLoser) {
    HWND to = gSecondLoser;
    gSecondLoser = nullptr;
    SetActiveWindow(to);
  }
  return false;
}
}  // namespace

// A window that loses the activation already sees its successor as the active window (none when
// the application lost the user), whichever way the activation moved; the successor then hears
// of its activation. A loser that activates a third window itself has the last word.
TEST_F(WinTest, TheWindowLosingTheActivationSeesItsSuccessorActive) {
  HWND a = MakeTop(10, 10, 200, 200);
  HWND b = MakeTop(300, 10, 200, 200);
  HWND popup = MakeTop(60, 250, 120, 80, WS_POPUP | WS_BORDER, 0, a);
  Pump();
  SetHandler(WM_ACTIVATE, NoteActiveOnLoss);
  const struct {
    const char* Way;
    HWND From;
    std::function<void()> Move;
    HWND Successor;
  } Cases[] = {
      {"click on another window", a, [] { InjectClick(400, 100); }, b},
      {"activated by code", b, [&] { SetActiveWindow(a); }, a},
      {"the active popup hidden", popup, [&] { ShowWindow(popup, SW_HIDE); }, a},
      {"the application lost the user", a, [] { SetApplicationActive(false); }, nullptr},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Way);
    SetApplicationActive(true);
    if (C.From == popup) ShowWindow(popup, SW_SHOW);
    SetActiveWindow(C.From);
    Pump();
    ASSERT_EQ(GetActiveWindow(), C.From);
    gActiveSeenOnLoss = HWND(-1);
    Log().Clear();
    C.Move();
    Pump();
    EXPECT_EQ(gActiveSeenOnLoss, C.Successor);
    EXPECT_EQ(GetActiveWindow(), C.Successor);
    if (C.Successor) {
      EXPECT_EQ(Log().Count(C.Successor, WM_ACTIVATE), 1);
    }
  }
  SetApplicationActive(true);
  SetActiveWindow(a);
  Pump();
  ClearHandlers();
  SetHandler(WM_ACTIVATE, ActivateAnotherOnLoss);
  gSecondLoser = popup;
  ShowWindow(popup, SW_SHOWNA);
  Log().Clear();
  SetActiveWindow(b);
  Pump();
  EXPECT_EQ(GetActiveWindow(), popup);
  EXPECT_EQ(Log().Count(popup, WM_ACTIVATE), 1);
  EXPECT_EQ(Log().Count(b, WM_ACTIVATE), 1);  // its loss only: b never heard it was active
}

namespace {
std::vector<int> gChain;
HHOOK gFirst = nullptr, gSecond = nullptr;
LRESULT FirstHook(int code, WPARAM w, LPARAM l) {
  gChain.push_back(1);
  return CallNextHookEx(gFirst, code, w, l);
}
LRESULT SecondHook(int code, WPARAM w, LPARAM l) {
  gChain.push_back(2);
  return CallNextHookEx(gSecond, code, w, l);
}
}  // namespace

TEST_F(WinTest, HookChainsCallTheNewestFirst) {
  HWND w = MakeTop(10, 10, 100, 100);
  gFirst = SetWindowsHookEx(WH_CALLWNDPROC, FirstHook, nullptr, 0);
  gSecond = SetWindowsHookEx(WH_CALLWNDPROC, SecondHook, nullptr, 0);
  EXPECT_NE(gFirst, gSecond);
  gChain.clear();
  SendMessage(w, WM_APP, 0, 0);
  EXPECT_EQ(gChain, (std::vector<int>{2, 1}));
  UnhookWindowsHookEx(gSecond);
  gChain.clear();
  SendMessage(w, WM_APP, 0, 0);
  EXPECT_EQ(gChain, (std::vector<int>{1}));
  EXPECT_EQ(CallNextHookEx(gSecond, 0, 0, 0), 0);  // a removed hook's handle is harmless
  UnhookWindowsHookEx(gFirst);
  EXPECT_EQ(SetWindowsHookEx(99, FirstHook, nullptr, 0), nullptr);
}

TEST_F(WinTest, DisabledWindowsEatClicksButWindowFromPointSkipsThem) {
  HWND back = MakeTop(0, 0, 300, 300, WS_POPUP | WS_VISIBLE);
  HWND hint = MakeTop(50, 50, 100, 30, WS_POPUP | WS_DISABLED, WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
  ShowWindow(hint, SW_SHOWNA);
  Pump();
  EXPECT_EQ(WindowFromPoint(POINT{60, 60}), back);
  Log().Clear();
  InjectClick(60, 60);
  Pump();
  EXPECT_EQ(Log().Count(back, WM_LBUTTONDOWN), 0);
  EXPECT_EQ(Log().Count(hint, WM_LBUTTONDOWN), 0);
  ASSERT_GE(Log().Count(hint, WM_SETCURSOR), 1);
  EXPECT_EQ(SHORT(LOWORD(uintptr_t(Log().Of(WM_SETCURSOR)[0].lParam))), HTERROR);
}

// A close request of the desktop (headless: injected as the backend injects it) reaches the
// program's handler; the previous handler is handed back, and without one the loop ends.
TEST_F(WinTest, DesktopCloseRequestReachesTheProgramsHandler) {
  int requests = 0;
  std::function<void()> previous = SetDesktopCloseHandler([&requests] { ++requests; });
  EXPECT_FALSE(previous);
  InjectDesktopClose();
  EXPECT_EQ(requests, 1);
  MSG m;
  EXPECT_FALSE(PeekMessage(&m, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
  EXPECT_TRUE(SetDesktopCloseHandler({}));
  InjectDesktopClose();
  EXPECT_TRUE(PeekMessage(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(requests, 1);
}
