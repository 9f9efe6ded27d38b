// The queue: posting from threads, quitting from nested loops, filters, timers on the clock.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "WinTestUtil.h"
#include "platform/rtl/Threads.h"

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

// ---- Waiting for messages ------------------------------------------------------------------

namespace {

// A backend whose waits run on the test clock: a wait with a time lets that time pass (nothing
// came meanwhile), a wait without one blocks until a post wakes it. It records the time asked of
// every wait; looking without waiting (time 0) is not a wait.
class TClockBackend : public TDisplayBackend {
public:
  // Recorded for a wait without a time that nothing woke within 5 s.
  static constexpr int kNobodyWoke = -1000;
  explicit TClockBackend(TTestClock& AClock) : FClock(AClock) {}
  void PumpEvents(int timeoutMs) override {
    if (timeoutMs == 0) return;
    std::unique_lock<std::mutex> lock(FLock);
    FWaits.push_back(timeoutMs);
    if (!FWoken && timeoutMs > 0) {
      FClock.Advance(UInt64(timeoutMs));
      return;
    }
    FWaiting = true;
    FChanged.notify_all();
    // Bounded, so that a wait nobody wakes fails the test instead of hanging it.
    if (!FChanged.wait_for(lock, std::chrono::seconds(5), [&] { return FWoken; })) FWaits.back() = kNobodyWoke;
    FWaiting = false;
    FWoken = false;
  }
  void Present(const Surface&, const RECT&) override {}
  void WakeUp() override {
    std::lock_guard<std::mutex> lock(FLock);
    FWoken = true;
    FChanged.notify_all();
  }
  // Blocks the calling thread until the window thread waits with no time set (false after 5 s).
  bool AwaitBlockedWait() {
    std::unique_lock<std::mutex> lock(FLock);
    return FChanged.wait_for(lock, std::chrono::seconds(5), [&] { return FWaiting; });
  }
  std::vector<int> Waits() {
    std::lock_guard<std::mutex> lock(FLock);
    return FWaits;
  }
  // Forgets the waits so far and the wake-ups of the window thread's own posts.
  void ClearWaits() {
    std::lock_guard<std::mutex> lock(FLock);
    FWaits.clear();
    FWoken = false;
  }

private:
  TTestClock& FClock;
  std::mutex FLock;
  std::condition_variable FChanged;
  std::vector<int> FWaits;
  bool FWoken = false, FWaiting = false;
};

class WaitTest : public WinTest {
protected:
  void SetUp() override {
    WinTest::SetUp();
    auto backend = std::make_unique<TClockBackend>(FClock);
    FBackend = backend.get();
    InitScreen(640, 480, std::move(backend));
    WNDCLASS wc;
    wc.lpfnWndProc = CALLBACK_LoggingProc;
    wc.lpszClassName = kLogClass;
    ASSERT_NE(RegisterClass(&wc), 0);
    FWindow = MakeTop(10, 10, 100, 100);
    Pump();
    FBackend->ClearWaits();
    Log().Clear();
  }
  // The next message GetMessage brings, dispatched.
  MSG Next() {
    MSG m{};
    EXPECT_EQ(GetMessage(&m, nullptr, 0, 0), TRUE);
    DispatchMessage(&m);
    return m;
  }
  TClockBackend* FBackend = nullptr;
  HWND FWindow = nullptr;
};

}  // namespace

TEST_F(WaitTest, TheThreadSleepsUntilTheNextTimerAndItFiresOnTime) {
  struct TCase {
    std::vector<UINT> intervals;  // timers 1, 2, ... of the window
    int messages;                 // WM_TIMERs taken
    std::vector<int> waits;       // the time of each wait
    std::vector<UINT_PTR> fired;  // the timers in the order they came
  };
  const TCase cases[] = {
      {{500}, 1, {500}, {1}},
      {{400, 700}, 2, {400, 300}, {1, 2}},
      {{250}, 4, {250, 250, 250, 250}, {1, 1, 1, 1}},
      {{10}, 100, std::vector<int>(100, 10), std::vector<UINT_PTR>(100, 1)},
  };
  for (const TCase& c : cases) {
    for (UINT_PTR id = 1; id <= 2; ++id) KillTimer(FWindow, id);
    const UInt64 start = FClock.TickCount64();
    for (size_t i = 0; i < c.intervals.size(); ++i) SetTimer(FWindow, i + 1, c.intervals[i], nullptr);
    FBackend->ClearWaits();
    std::vector<UINT_PTR> fired;
    for (int i = 0; i < c.messages; ++i) {
      const MSG m = Next();
      EXPECT_EQ(m.message, UINT(WM_TIMER));
      fired.push_back(m.wParam);
      // On time: the clock stands at the timer's due time when it comes.
      const UINT interval = c.intervals[m.wParam - 1];
      EXPECT_EQ((FClock.TickCount64() - start) % interval, 0u) << "timer " << m.wParam << " of " << interval;
    }
    EXPECT_EQ(fired, c.fired);
    EXPECT_EQ(FBackend->Waits(), c.waits) << c.messages << " messages of the timer of " << c.intervals[0];
  }
}

TEST_F(WaitTest, TheCaretsBlinkAndAHoverEndTheSleepToo) {
  // A blinking caret wakes the thread at each blink, and the timer still comes on time.
  ASSERT_TRUE(CreateCaret(FWindow, nullptr, 2, 10));
  ShowCaret(FWindow);
  Pump();
  const UInt64 start = FClock.TickCount64();
  SetTimer(FWindow, 1, 2000, nullptr);
  FBackend->ClearWaits();
  EXPECT_EQ(Next().message, UINT(WM_TIMER));
  EXPECT_EQ(FClock.TickCount64() - start, 2000u);
  const UINT blink = GetCaretBlinkTime();
  std::vector<int> waits;
  for (UINT t = 0; t < 2000; t += blink) waits.push_back(int(std::min(blink, 2000 - t)));
  EXPECT_EQ(FBackend->Waits(), waits);
  DestroyCaret();
  KillTimer(FWindow, 1);

  // A hover asked of the window comes after its hover time, in one sleep.
  InjectMouseMove(60, 80);
  Pump();
  TRACKMOUSEEVENT t{};
  t.cbSize = sizeof t;
  t.dwFlags = TME_HOVER;
  t.hwndTrack = FWindow;
  t.dwHoverTime = 400;
  ASSERT_TRUE(TrackMouseEvent(&t));
  FBackend->ClearWaits();
  EXPECT_EQ(Next().message, UINT(WM_MOUSEHOVER));
  EXPECT_EQ(FBackend->Waits(), (std::vector<int>{400}));
}

TEST_F(WaitTest, WithNothingDueAPostFromAnotherThreadEndsTheOneWait) {
  for (bool quit : {false, true}) {
    FBackend->ClearWaits();
    const HWND w = FWindow;
    std::thread worker([&, w] {
      // Posted only once the window thread sleeps (or after 5 s, so that a thread that never
      // sleeps without a time fails below rather than hangs).
      FBackend->AwaitBlockedWait();
      if (quit) PostQuitMessage(7);
      else PostMessage(w, WM_APP + 9, 0, 0);
    });
    MSG m{};
    const BOOL got = GetMessage(&m, nullptr, 0, 0);
    worker.join();
    EXPECT_EQ(got, quit ? FALSE : TRUE);
    EXPECT_EQ(m.message, quit ? UINT(WM_QUIT) : UINT(WM_APP + 9));
    EXPECT_EQ(FBackend->Waits(), (std::vector<int>{-1}));
  }
}

// The in-memory screen without a backend sleeps the same way: a worker's post ends the one wait,
// also of a wait without end (WaitMessageTimeout with INFINITE).
TEST_F(WinTest, HeadlessScreenSleepsUntilAWorkerPosts) {
  HWND w = MakeTop(10, 10, 100, 100);
  Pump();
  const uint64_t before = MessageWaitCount();
  std::thread worker([w] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    PostMessage(w, WM_APP + 5, 0, 0);
  });
  MSG m{};
  ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), TRUE);
  worker.join();
  EXPECT_EQ(m.message, UINT(WM_APP + 5));
  // One wait (none when the post came first), where 10 ms slices took ten.
  EXPECT_LE(MessageWaitCount() - before, 1u);

  std::thread poster([w] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    PostMessage(w, WM_APP + 6, 0, 0);
  });
  EXPECT_TRUE(WaitMessageTimeout(INFINITE));
  poster.join();
  EXPECT_TRUE(PeekMessage(&m, nullptr, WM_APP + 6, WM_APP + 6, PM_REMOVE));
}
