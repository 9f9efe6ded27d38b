// Monitor layouts, window placement on them, and the minimized desktop window.

#include "WinTestUtil.h"

#include <cstdint>
#include <vector>

namespace {

MONITORINFO MonitorAt(RECT monitor, RECT work, bool primary) {
  MONITORINFO m;
  m.rcMonitor = monitor;
  m.rcWork = work;
  m.dwFlags = primary ? MONITORINFOF_PRIMARY : 0;
  return m;
}

// Two monitors side by side on a 640 x 480 screen: the right one is primary.
void SetTwoMonitors() {
  SetMonitorLayout({MonitorAt({0, 0, 320, 480}, {0, 0, 320, 450}, false),
                    MonitorAt({320, 0, 640, 480}, {330, 10, 640, 480}, true)});
}

RECT WorkOf(HMONITOR m) {
  MONITORINFO info;
  EXPECT_TRUE(GetMonitorInfo(m, &info));
  return info.rcWork;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

BOOL CollectMonitor(HMONITOR m, HDC, RECT* r, LPARAM data) {
  reinterpret_cast<std::vector<std::pair<HMONITOR, RECT>>*>(data)->push_back({m, *r});
  return TRUE;
}

}  // namespace

TEST_F(WinTest, OneMonitorCoversTheScreenByDefault) {
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
  RECT work{0, 0, 640, 440};
  SystemParametersInfo(SPI_SETWORKAREA, 0, &work, 0);
  HMONITOR m = MonitorFromPoint(POINT{5, 5}, MONITOR_DEFAULTTONULL);
  ASSERT_NE(m, nullptr);
  MONITORINFO info;
  ASSERT_TRUE(GetMonitorInfo(m, &info));
  EXPECT_TRUE(SameRect(info.rcMonitor, RECT{0, 0, 640, 480}));
  EXPECT_TRUE(SameRect(info.rcWork, work));
  EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
  EXPECT_EQ(MonitorFromPoint(POINT{700, 5}, MONITOR_DEFAULTTONULL), nullptr);
  EXPECT_EQ(MonitorFromPoint(POINT{700, 5}, MONITOR_DEFAULTTONEAREST), m);
  EXPECT_FALSE(GetMonitorInfo(nullptr, &info));
}

TEST_F(WinTest, MonitorLayoutAnswersPointsRectsWindowsAndEnumeration) {
  SetTwoMonitors();
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
  HMONITOR left = MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONULL);
  HMONITOR right = MonitorFromPoint(POINT{400, 10}, MONITOR_DEFAULTTONULL);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_NE(left, right);
  EXPECT_TRUE(SameRect(WorkOf(right), RECT{330, 10, 640, 480}));
  // The primary monitor's work area is the system's work area.
  RECT wa;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &wa, 0);
  EXPECT_TRUE(SameRect(wa, RECT{330, 10, 640, 480}));

  struct Case {
    RECT r;
    DWORD flags;
    HMONITOR expected;
  } cases[] = {
      {{300, 0, 400, 50}, MONITOR_DEFAULTTONULL, right},   // covers the right one more
      {{250, 0, 340, 50}, MONITOR_DEFAULTTONULL, left},    // covers the left one more
      {{-200, 0, -100, 50}, MONITOR_DEFAULTTONULL, nullptr},
      {{-200, 0, -100, 50}, MONITOR_DEFAULTTONEAREST, left},
      {{-200, 0, -100, 50}, MONITOR_DEFAULTTOPRIMARY, right},
      {{900, 600, 950, 650}, MONITOR_DEFAULTTONEAREST, right},
      // Empty rectangles at the ends of the coordinate range (a window placed there by stored
      // settings): answered without overflowing.
      {{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}, MONITOR_DEFAULTTONULL, nullptr},
      {{INT32_MAX, 20, INT32_MAX, 20}, MONITOR_DEFAULTTONEAREST, right},
      {{INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN}, MONITOR_DEFAULTTONEAREST, left},
      {{10, 10, 10, 10}, MONITOR_DEFAULTTONULL, left},
  };
  for (const Case& c : cases) EXPECT_EQ(MonitorFromRect(&c.r, c.flags), c.expected) << c.r.left << "," << c.r.right;
  EXPECT_EQ(MonitorFromPoint(POINT{INT32_MAX, INT32_MAX}, MONITOR_DEFAULTTONEAREST), right);

  HWND w = MakeTop(350, 20, 200, 100);
  EXPECT_EQ(MonitorFromWindow(w, MONITOR_DEFAULTTONULL), right);
  // A minimized window is where it would be restored.
  ShowWindow(w, SW_MINIMIZE);
  EXPECT_EQ(MonitorFromWindow(w, MONITOR_DEFAULTTONEAREST), right);

  std::vector<std::pair<HMONITOR, RECT>> seen;
  EXPECT_TRUE(EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&seen)));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first, left);
  EXPECT_EQ(seen[1].first, right);
  seen.clear();
  RECT clip{300, 100, 400, 200};
  EnumDisplayMonitors(nullptr, &clip, CollectMonitor, reinterpret_cast<LPARAM>(&seen));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(SameRect(seen[0].second, RECT{300, 100, 320, 200}));
  EXPECT_TRUE(SameRect(seen[1].second, RECT{320, 100, 400, 200}));
  // The procedure stops the enumeration.
  int calls = 0;
  EnumDisplayMonitors(nullptr, nullptr, [](HMONITOR, HDC, RECT*, LPARAM d) -> BOOL {
    ++*reinterpret_cast<int*>(d);
    return FALSE;
  }, reinterpret_cast<LPARAM>(&calls));
  EXPECT_EQ(calls, 1);
}

TEST_F(WinTest, MaximizingFillsTheWorkAreaOfTheWindowsMonitor) {
  SetTwoMonitors();
  HWND w = MakeTop(20, 20, 100, 100);
  ShowWindow(w, SW_MAXIMIZE);
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_TRUE(SameRect(r, RECT{0, 0, 320, 450})) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
}

TEST_F(WinTest, LayoutWithoutPrimaryAndANewScreenResetsIt) {
  SetMonitorLayout({MonitorAt({0, 0, 320, 480}, {0, 0, 320, 480}, false),
                    MonitorAt({320, 0, 640, 480}, {320, 0, 640, 480}, false),
                    MonitorAt({10, 10, 10, 20}, {10, 10, 10, 20}, true)});  // no area: dropped
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
  MONITORINFO info;
  ASSERT_TRUE(GetMonitorInfo(MonitorFromPoint(POINT{400, 5}, MONITOR_DEFAULTTONULL), &info));
  EXPECT_EQ(info.dwFlags, 0u);
  InitScreen(640, 480);
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
}

TEST_F(WinTest, SetWindowPlacementKeepsTheWindowOnAWorkArea) {
  SetTwoMonitors();
  HWND w = MakeTop(20, 20, 100, 100);
  struct Case {
    RECT normal;
    RECT expected;
  } cases[] = {
      {{100, 100, 300, 250}, {100, 100, 300, 250}},    // on a work area: as it is
      {{600, 400, 800, 600}, {600, 400, 800, 600}},    // partly on one: as it is
      {{1500, 100, 1700, 250}, {440, 100, 640, 250}},  // far right: into the right work area
      {{-500, -400, -300, -250}, {0, 0, 200, 150}},    // above left: into the left one
      {{100, 455, 300, 600}, {100, 305, 300, 450}},    // below the left work area only
      {{2000, 0, 2500, 700}, {330, 10, 830, 710}},     // larger than the work area: its corner
  };
  for (const Case& c : cases) {
    WINDOWPLACEMENT pl;
    pl.showCmd = SW_SHOWNORMAL;
    pl.flags = WPF_SETMINPOSITION;
    pl.rcNormalPosition = c.normal;
    ASSERT_TRUE(SetWindowPlacement(w, &pl));
    WINDOWPLACEMENT got;
    ASSERT_TRUE(GetWindowPlacement(w, &got));
    EXPECT_TRUE(SameRect(got.rcNormalPosition, c.expected))
        << c.normal.left << "," << c.normal.top << " -> " << got.rcNormalPosition.left << ","
        << got.rcNormalPosition.top << "," << got.rcNormalPosition.right << "," << got.rcNormalPosition.bottom;
  }
  // A maximized window keeps the moved rectangle to restore to.
  ShowWindow(w, SW_MAXIMIZE);
  WINDOWPLACEMENT pl;
  pl.showCmd = SW_SHOWMAXIMIZED;
  pl.rcNormalPosition = RECT{-900, 0, -700, 100};
  SetWindowPlacement(w, &pl);
  ShowWindow(w, SW_RESTORE);
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_TRUE(SameRect(r, RECT{0, 0, 200, 100}));
}

TEST_F(WinTest, DesktopMinimizedStateReachesTheBackend) {
  struct TRecordingBackend : TDisplayBackend {
    std::vector<bool>* calls;
    explicit TRecordingBackend(std::vector<bool>* c) : calls(c) {}
    void PumpEvents(int) override {}
    void Present(const Surface&, const RECT&) override {}
    void SetMinimized(bool minimized) override { calls->push_back(minimized); }
  };
  std::vector<bool> calls;
  InitScreen(640, 480, std::make_unique<TRecordingBackend>(&calls));
  EXPECT_FALSE(DesktopMinimized());
  SetDesktopMinimized(true);
  SetDesktopMinimized(true);  // no change: the backend hears it once
  EXPECT_TRUE(DesktopMinimized());
  SetDesktopMinimized(false);
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));
  SetDesktopMinimized(true);
  InitScreen(640, 480);
  EXPECT_FALSE(DesktopMinimized());
}
