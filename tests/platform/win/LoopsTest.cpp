// Nested loops driven through the idle handler, transparent hit testing, printing into memory,
// and the swallowing of one message by a replaced procedure.

#include <functional>

#include "WinTestUtil.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SysColors.h"

TEST_F(WinTest, IdleHandlerFeedsANestedLoop) {
  HWND w = MakeTop(10, 10, 200, 200, WS_POPUP | WS_VISIBLE);
  Pump();
  InjectMouseMove(50, 50);
  Pump();
  int step = 0;
  SetIdleHandler([&] {
    // The loop waits: the user moves the mouse a little, then far.
    if (step == 0) InjectMouseMove(52, 51);
    else if (step == 1) InjectMouseMove(90, 50);
    ++step;
  });
  EXPECT_TRUE(DragDetect(w, POINT{50, 50}));
  EXPECT_EQ(step, 2);
  SetIdleHandler(nullptr);

  // A timer keeps firing inside a modal loop that waits for it.
  SetTimer(w, 9, 100, nullptr);
  int ticks = 0;
  SetIdleHandler([&] { FClock.Advance(100); });
  while (ticks < 3) {
    MSG m;
    GetMessage(&m, nullptr, 0, 0);
    if (m.message == WM_TIMER && m.wParam == 9) ++ticks;
    DispatchMessage(&m);
  }
  SetIdleHandler(nullptr);
  EXPECT_EQ(ticks, 3);
}

TEST_F(WinTest, TransparentHitTestPassesToTheWindowBelow) {
  HWND parent = MakeTop(0, 0, 300, 300, WS_POPUP | WS_VISIBLE);
  HWND below = MakeChild(parent, 10, 10, 100, 100, WS_CHILD | WS_VISIBLE, 1);
  HWND glass = MakeChild(parent, 0, 0, 200, 200, WS_CHILD | WS_VISIBLE, 2);
  SetHandler(WM_NCHITTEST, [](HWND h, UINT, WPARAM, LPARAM, LRESULT* r) {
    if (GetDlgCtrlID(h) != 2) return false;
    *r = HTTRANSPARENT;
    return true;
  });
  EXPECT_EQ(WindowFromPoint(POINT{50, 50}), below);
  EXPECT_EQ(WindowFromPoint(POINT{150, 150}), parent);
  Pump();
  Log().Clear();
  InjectClick(50, 50);
  Pump();
  EXPECT_EQ(Log().Count(below, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(Log().Count(glass, WM_LBUTTONDOWN), 0);
}

TEST_F(WinTest, PrintDrawsFrameAndClientIntoAMemoryDC) {
  HWND w = MakeTop(10, 10, 120, 80, WS_POPUP | WS_BORDER | WS_VISIBLE);
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateBitmap(120, 80, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(mem, bmp);
  Log().Clear();
  SendMessage(w, WM_PRINT, reinterpret_cast<WPARAM>(mem), PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CLIENT);
  EXPECT_EQ(Log().Count(w, WM_PRINTCLIENT), 1);
  Surface* s = GetBitmapSurface(bmp);
  auto rgb = [](COLORREF c) { return uint32_t((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c)); };
  EXPECT_EQ(s->GetPixel32(0, 0) & 0xFFFFFF, rgb(GetSysColor(COLOR_WINDOWFRAME)));
  EXPECT_EQ(s->GetPixel32(60, 40) & 0xFFFFFF, rgb(GetSysColor(COLOR_WINDOW)));
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
}

namespace {
WNDPROC gSaved = nullptr;
HWND gSwallowed = nullptr;
LRESULT SwallowOnce(HWND h, UINT m, WPARAM w, LPARAM l) {
  SetWindowLongPtr(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(gSaved));
  (void)m, (void)w, (void)l;
  return 1;
}
HHOOK gHook = nullptr;
LRESULT KeepCaption(int code, WPARAM w, LPARAM l) {
  auto* cwp = reinterpret_cast<CWPSTRUCT*>(l);
  if (code == HC_ACTION && cwp->message == WM_NCACTIVATE && cwp->wParam == 0 && cwp->hwnd == gSwallowed) {
    gSaved = reinterpret_cast<WNDPROC>(GetWindowLongPtr(cwp->hwnd, GWL_WNDPROC));
    SetWindowLongPtr(cwp->hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(SwallowOnce));
  }
  return CallNextHookEx(gHook, code, w, l);
}
}  // namespace

TEST_F(WinTest, ASwallowedNcActivateKeepsTheCaptionActive) {
  HWND owner = MakeTop(10, 10, 300, 200);
  HWND popup = MakeTop(50, 260, 200, 100, WS_POPUP | WS_BORDER, 0, owner);
  Pump();
  ASSERT_EQ(GetActiveWindow(), owner);
  gSwallowed = owner;
  gHook = SetWindowsHookEx(WH_CALLWNDPROC, KeepCaption, nullptr, 0);
  Log().Clear();
  ShowWindow(popup, SW_SHOW);  // a popup that takes activation
  Pump();
  EXPECT_EQ(GetActiveWindow(), popup);
  // The owner never saw WM_NCACTIVATE(FALSE): its caption stays drawn active.
  EXPECT_EQ(Log().Count(owner, WM_NCACTIVATE), 0);
  EXPECT_EQ(GetWindowLongPtr(owner, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&CALLBACK_LoggingProc));
  RECT r;
  GetWindowRect(owner, &r);
  auto rgb = [](COLORREF c) { return uint32_t((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c)); };
  EXPECT_EQ(ScreenPixel(r.left + 40, r.top + 8), rgb(GetSysColor(COLOR_ACTIVECAPTION)));
  UnhookWindowsHookEx(gHook);
}

TEST_F(WinTest, ChildStylePopupsAndMiscWindowCalls) {
  HWND form = MakeTop(10, 10, 300, 200);
  HWND pop = MakeChild(form, 0, 0, 50, 50, WS_CHILD, 3);
  EXPECT_EQ(GetParent(pop), form);
  SetParent(pop, nullptr);
  EXPECT_EQ(GetParent(pop), GetDesktopWindow());
  EXPECT_FALSE(IsChild(form, pop));
  EXPECT_TRUE(AnimateWindow(pop, 150, AW_BLEND));
  EXPECT_TRUE(IsWindowVisible(pop));
  EXPECT_FALSE(AnimateWindow(pop, 150, AW_BLEND));
  EXPECT_TRUE(AnimateWindow(pop, 150, AW_BLEND | AW_HIDE));
  EXPECT_FALSE(IsWindowVisible(pop));
  // WM_SETREDRAW off: nothing paints until it is on again.
  Pump();
  SendMessage(form, WM_SETREDRAW, FALSE, 0);
  InvalidateRect(form, nullptr, TRUE);
  Log().Clear();
  Pump();
  EXPECT_EQ(Log().Count(form, WM_PAINT), 0);
  SendMessage(form, WM_SETREDRAW, TRUE, 0);
  Pump();
  EXPECT_EQ(Log().Count(form, WM_PAINT), 1);
  // Maximizing asks WM_GETMINMAXINFO.
  SetHandler(WM_GETMINMAXINFO, [](HWND, UINT, WPARAM, LPARAM l, LRESULT*) {
    auto* mmi = reinterpret_cast<MINMAXINFO*>(l);
    mmi->ptMaxSize = POINT{400, 300};
    mmi->ptMaxPosition = POINT{20, 30};
    return true;
  });
  ShowWindow(form, SW_MAXIMIZE);
  RECT r;
  GetWindowRect(form, &r);
  EXPECT_EQ(r, (RECT{20, 30, 420, 330}));
  // Enumeration sees top-level windows in z-order.
  std::vector<HWND> tops;
  EnumWindows([](HWND h, LPARAM p) {
    reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&tops));
  EXPECT_EQ(tops.size(), 2u);
  EXPECT_EQ(tops[0], form);
}

TEST_F(WinTest, LockWindowUpdateSuppressesDrawingUntilUnlocked) {
  HWND w = MakeTop(10, 10, 200, 150, WS_POPUP | WS_VISIBLE);
  HWND other = MakeTop(300, 10, 50, 50, WS_POPUP | WS_VISIBLE);
  Pump();
  ASSERT_TRUE(LockWindowUpdate(w));
  EXPECT_FALSE(LockWindowUpdate(other));
  HDC dc = GetDC(w);
  RECT r{0, 0, 200, 150};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &r, red);
  ReleaseDC(w, dc);
  EXPECT_NE(ScreenPixel(50, 50), 0xFF0000u);
  // The drag-image form: the screen through the desktop with the lock flag draws over it.
  HDC screen = GetDCEx(GetDesktopWindow(), nullptr, DCX_CACHE | DCX_LOCKWINDOWUPDATE);
  RECT dot{50, 50, 51, 51};
  FillRect(screen, &dot, red);
  ReleaseDC(GetDesktopWindow(), screen);
  EXPECT_EQ(ScreenPixel(50, 50), 0xFF0000u);
  DeleteObject(red);
  LockWindowUpdate(nullptr);
  Log().Clear();
  Pump();
  EXPECT_EQ(Log().Count(w, WM_PAINT), 1);
  EXPECT_NE(ScreenPixel(50, 50), 0xFF0000u);
}

namespace {
std::vector<int> gKeyCodes;
HHOOK gKeyHook = nullptr;
LRESULT WatchKeys(int code, WPARAM w, LPARAM l) {
  gKeyCodes.push_back(code);
  if (code == HC_ACTION && w == 'Q') return 1;  // swallowed
  return CallNextHookEx(gKeyHook, code, w, l);
}
}  // namespace

TEST_F(WinTest, KeyboardHookSeesPeeksAndSwallowsKeys) {
  HWND w = MakeTop(10, 10, 200, 150);
  Pump();
  gKeyCodes.clear();
  gKeyHook = SetWindowsHookEx(WH_KEYBOARD, WatchKeys, nullptr, GetCurrentThreadId());
  InjectKeyPress('Q');
  InjectKeyPress('W');
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(gKeyCodes.front(), HC_NOREMOVE);
  Log().Clear();
  Pump();
  EXPECT_EQ(Log().Count(w, WM_KEYDOWN), 1);
  EXPECT_EQ(Log().Of(WM_KEYDOWN)[0].wParam, WPARAM('W'));
  EXPECT_EQ(Log().Of(WM_CHAR).size(), 1u);
  UnhookWindowsHookEx(gKeyHook);
}

TEST_F(WinTest, ChangingSystemColoursTellsAndRepaints) {
  HWND top = MakeTop(10, 10, 200, 150);
  HWND msgOnly = CreateWindowEx(0, kLogClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  HWND child = MakeChild(top, 150, 100, 20, 20, WS_CHILD | WS_VISIBLE, 3);
  Pump();
  // Each way of changing the table tells the top-level and message windows once (children are
  // told by their parents) and repaints; resetting to colours already in place tells nobody.
  struct Case {
    const char* name;
    COLORREF window;  // COLOR_WINDOW afterwards
    int told;
    std::function<void()> change;
  };
  const INT idx = COLOR_WINDOW;
  const Case cases[] = {
      {"ChangeSystemColors", RGB(0, 200, 0), 1,
       [&] {
         COLORREF c = RGB(0, 200, 0);
         ASSERT_TRUE(ChangeSystemColors(1, &idx, &c));
       }},
      {"SetSysColors", RGB(0, 0, 200), 1,
       [&] {
         COLORREF c = RGB(0, 0, 200);
         ASSERT_TRUE(SetSysColors(1, &idx, &c));
       }},
      {"ResetSysColors", GetSysColor(COLOR_WINDOW), 1, [] { ResetSysColors(); }},
      {"ResetSysColors again", GetSysColor(COLOR_WINDOW), 0, [] { ResetSysColors(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log().Clear();
    c.change();
    EXPECT_EQ(Log().Count(top, WM_SYSCOLORCHANGE), c.told);
    EXPECT_EQ(Log().Count(msgOnly, WM_SYSCOLORCHANGE), c.told);
    EXPECT_EQ(Log().Count(child, WM_SYSCOLORCHANGE), 0);
    Pump();
    POINT p{5, 5};
    ClientToScreen(top, &p);
    const COLORREF w = c.window;
    EXPECT_EQ(ScreenPixel(p.x, p.y), uint32_t(GetRValue(w)) << 16 | uint32_t(GetGValue(w)) << 8 | GetBValue(w));
  }
  ResetSysColors();
}

TEST_F(WinTest, NonFocusPopupMadeUnderAMessageWindowThenMovedToTheDesktop) {
  HWND form = MakeTop(10, 10, 300, 200);
  HWND edit = MakeChild(form, 10, 10, 100, 20, WS_CHILD | WS_VISIBLE, 7);
  SetFocus(edit);
  HWND shared = CreateWindowEx(0, kLogClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  HWND popup = CreateWindowEx(WS_EX_TOOLWINDOW, kLogClass, "", WS_CHILD | WS_CLIPCHILDREN, 50, 240, 120, 80, shared,
                              nullptr, nullptr, nullptr);
  ASSERT_TRUE(popup);
  ShowWindow(popup, SW_SHOWNA);  // under the message window: shown but not on the screen
  EXPECT_NE(WindowFromPoint(POINT{60, 250}), popup);
  EXPECT_FALSE(IsWindowVisible(popup));
  SetParent(popup, nullptr);
  SetWindowPos(popup, HWND_TOPMOST, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
  Pump();
  EXPECT_TRUE(IsWindowVisible(popup));
  EXPECT_EQ(GetTopWindow(nullptr), popup);
  EXPECT_EQ(WindowFromPoint(POINT{60, 250}), popup);
  Log().Clear();
  InjectClick(60, 250);
  InjectKeyPress('K');
  Pump();
  EXPECT_EQ(Log().Count(popup, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(GetActiveWindow(), form);
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(Log().Count(edit, WM_KEYDOWN), 1);
  EXPECT_EQ(SetFocus(popup), nullptr);  // it never takes the focus
  EXPECT_EQ(GetFocus(), edit);
}

namespace {
HHOOK gModalKeyHook = nullptr;
bool gInModalKey = false;
// 'M' opens a "dialog": a loop of its own that takes keys off the same queue until Enter is
// released, inside the hook, as a menu command started by a key does.
LRESULT RunModalOnM(int code, WPARAM w, LPARAM l) {
  if (code == HC_ACTION && w == 'M' && !(l & (LPARAM(1) << 31)) && !gInModalKey) {
    gInModalKey = true;
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
      if (m.message == WM_KEYUP && m.wParam == VK_RETURN) break;
    }
    gInModalKey = false;
    return 1;
  }
  return CallNextHookEx(gModalKeyHook, code, w, l);
}
}  // namespace

TEST_F(WinTest, AKeyWhoseHookRunsAModalLoopLeavesTheQueueWhole) {
  HWND w = MakeTop(10, 10, 200, 150);
  Pump();
  gModalKeyHook = SetWindowsHookEx(WH_KEYBOARD, RunModalOnM, nullptr, GetCurrentThreadId());
  // Typed ahead: the key that opens the dialog, Enter that closes it, then more keys; and
  // once with nothing after Enter.
  for (bool More : {true, false}) {
    SCOPED_TRACE(More ? "keys after Enter" : "Enter last");
    InjectKeyPress('M');
    InjectKeyPress(VK_RETURN);
    if (More)
      for (UINT K : {UINT('A'), UINT('B'), UINT('C')}) InjectKeyPress(K);
    Log().Clear();
    Pump();
    std::vector<WPARAM> Downs;
    for (const auto& R : Log().Of(WM_KEYDOWN)) Downs.push_back(R.wParam);
    std::vector<WPARAM> Expected{VK_RETURN};
    if (More) Expected.insert(Expected.end(), {'A', 'B', 'C'});
    EXPECT_EQ(Downs, Expected);
    EXPECT_EQ(Log().Count(w, WM_KEYUP), More ? 5 : 2);  // 'M' and Enter went up in the dialog's loop
    EXPECT_EQ(GetInputState(), FALSE);
  }
  UnhookWindowsHookEx(gModalKeyHook);
}
