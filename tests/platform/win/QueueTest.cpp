// The queue: posting from threads, quitting from nested loops, filters, timers on the clock.

#include <thread>

#include "WinTestUtil.h"

TEST_F(WinTest, PostedMessagesFromAWorkerThreadArriveInOrder) {
  HWND w = MakeTop(10, 10, 100, 100);
  Pump();
  Log().Clear();
  std::thread worker([w] {
    for (int i = 0; i < 200; ++i) PostMessage(w, WM_APP + 3, WPARAM(i), 0);
    PostThreadMessage(0, WM_APP + 4, 0, 0);
  });
  int got = 0;
  bool done = false;
  while (!done) {
    MSG m;
    ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), TRUE);  // blocks until the worker posts
    if (m.message == WM_APP + 4) {
      EXPECT_EQ(m.hwnd, nullptr);
      done = true;
    }
    if (m.message == WM_APP + 3) ++got;
    DispatchMessage(&m);
  }
  worker.join();
  EXPECT_EQ(got, 200);
  auto recs = Log().Of(WM_APP + 3);
  ASSERT_EQ(recs.size(), 200u);
  for (size_t i = 0; i < recs.size(); ++i) EXPECT_EQ(recs[i].wParam, i);
}

TEST_F(WinTest, QuitLeavesNestedLoopAndReachesTheOuterOne) {
  HWND w = MakeTop(10, 10, 100, 100);
  Pump();
  PostMessage(w, WM_APP, 0, 0);
  PostQuitMessage(3);
  PostMessage(w, WM_APP + 1, 0, 0);
  // Inner loop: sees the quit after all posted messages, passes it on.
  std::vector<UINT> inner;
  for (;;) {
    MSG m;
    if (!GetMessage(&m, nullptr, 0, 0)) {
      EXPECT_EQ(m.wParam, 3u);
      PostQuitMessage(int(m.wParam));
      break;
    }
    inner.push_back(m.message);
  }
  EXPECT_EQ(inner, (std::vector<UINT>{WM_APP, WM_APP + 1}));
  MSG m;
  EXPECT_EQ(GetMessage(&m, nullptr, 0, 0), FALSE);
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WinTest, PeekFiltersByWindowAndRange) {
  HWND a = MakeTop(10, 10, 100, 100);
  HWND b = MakeTop(200, 10, 100, 100);
  HWND child = MakeChild(a, 0, 0, 10, 10);
  Pump();
  PostMessage(b, WM_APP + 1, 0, 0);
  PostMessage(child, WM_APP + 2, 0, 0);
  PostMessage(a, WM_USER + 1, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, a, 0, 0, PM_REMOVE));  // the window and its children
  EXPECT_EQ(m.message, WM_APP + 2u);
  ASSERT_TRUE(PeekMessage(&m, nullptr, WM_USER, WM_USER + 10, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 1u);
  EXPECT_FALSE(PeekMessage(&m, a, 0, 0, PM_REMOVE));
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.hwnd, b);
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.hwnd, b);
  // Posting to a window that is gone fails; a message queued for it is dropped.
  PostMessage(b, WM_APP + 7, 0, 0);
  DestroyWindow(b);
  EXPECT_FALSE(PostMessage(b, WM_APP, 0, 0));
  EXPECT_FALSE(PeekMessage(&m, nullptr, WM_APP + 7, WM_APP + 7, PM_REMOVE));
}

namespace {
std::vector<UINT_PTR> gFired;
void ThreadTimerProc(HWND, UINT, UINT_PTR id, DWORD) { gFired.push_back(1000 + id % 1000); }
}  // namespace

TEST_F(WinTest, TimersFireOnTheReplacedClockInOrder) {
  HWND w = MakeTop(10, 10, 100, 100);
  Pump();
  gFired.clear();
  SetTimer(w, 1, 100, nullptr);
  SetTimer(w, 2, 30, nullptr);
  UINT_PTR tid = SetTimer(nullptr, 0, 50, ThreadTimerProc);
  ASSERT_NE(tid, 0u);
  Log().Clear();
  Pump();
  EXPECT_TRUE(Log().Of(WM_TIMER).empty());  // the clock has not moved
  FClock.Advance(100);
  MSG m;
  std::vector<UINT_PTR> order;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_TIMER) order.push_back(m.hwnd ? m.wParam : 999);
    DispatchMessage(&m);
  }
  // Each due timer once, earliest deadline first, however long the clock moved.
  EXPECT_EQ(order, (std::vector<UINT_PTR>{2, 999, 1}));
  EXPECT_EQ(gFired.size(), 1u);
  FClock.Advance(30);
  order.clear();
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
    if (m.message == WM_TIMER) order.push_back(m.wParam);
  EXPECT_EQ(order, (std::vector<UINT_PTR>{2}));
  // Reset an interval, kill a timer, and a window's timers die with it.
  EXPECT_TRUE(KillTimer(w, 2));
  EXPECT_FALSE(KillTimer(w, 2));
  EXPECT_TRUE(KillTimer(nullptr, tid));
  FClock.Advance(1000);
  order.clear();
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
    if (m.message == WM_TIMER) order.push_back(m.wParam);
  EXPECT_EQ(order, (std::vector<UINT_PTR>{1}));
  DestroyWindow(w);
  FClock.Advance(1000);
  EXPECT_FALSE(PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_EQ(SetTimer(w, 1, 10, nullptr), 0u);
}

TEST_F(WinTest, SendMessageCallsTheProcedureAndSubclassingChains) {
  HWND w = MakeTop(10, 10, 100, 100);
  static WNDPROC old = nullptr;
  static int subCalls = 0;
  subCalls = 0;
  WNDPROC sub = [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_APP + 20) {
      ++subCalls;
      return 42 + CallWindowProc(old, h, m, wp, lp);
    }
    return CallWindowProc(old, h, m, wp, lp);
  };
  old = reinterpret_cast<WNDPROC>(SetWindowLongPtr(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(sub)));
  EXPECT_EQ(old, &CALLBACK_LoggingProc);
  EXPECT_EQ(GetWindowLongPtr(w, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(sub));
  Log().Clear();
  EXPECT_EQ(SendMessage(w, WM_APP + 20, 0, 0), 42);
  EXPECT_EQ(subCalls, 1);
  EXPECT_EQ(Log().Count(w, WM_APP + 20), 1);
  SetWindowLongPtr(w, GWL_USERDATA, 1234);
  EXPECT_EQ(GetWindowLongPtr(w, GWL_USERDATA), 1234);
  EXPECT_EQ(SendMessage(reinterpret_cast<HWND>(uintptr_t(0x12345678)), WM_APP, 0, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_NE(RegisterWindowMessage("Brelvox.Test"), 0u);
  EXPECT_EQ(RegisterWindowMessage("brelvox.test"), RegisterWindowMessage("Brelvox.Test"));
}

TEST_F(WinTest, QueueStatusTellsWhatIsWaiting) {
  HWND w = MakeTop(10, 10, 100, 100);
  Pump();
  EXPECT_EQ(GetQueueStatus(QS_ALLINPUT), 0u);
  EXPECT_FALSE(GetInputState());
  PostMessage(w, WM_APP, 0, 0);
  InjectKeyPress('A');
  InvalidateRect(w, nullptr, FALSE);
  DWORD st = GetQueueStatus(QS_ALLINPUT);
  EXPECT_EQ(HIWORD(st), QS_POSTMESSAGE | QS_KEY | QS_PAINT);
  EXPECT_EQ(HIWORD(GetQueueStatus(QS_PAINT)), QS_PAINT);
  EXPECT_TRUE(GetInputState());
  SetTimer(w, 1, 10, nullptr);
  FClock.Advance(10);
  EXPECT_NE(GetQueueStatus(QS_TIMER), 0u);
  EXPECT_EQ(GetWindowThreadProcessId(w, nullptr), GetCurrentThreadId());
  Pump();
}
