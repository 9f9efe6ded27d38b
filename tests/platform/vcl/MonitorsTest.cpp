// The screen's monitors as the class library sees them, and the application's minimized state.

#include "VclTestUtil.h"

#include "platform/win/Messages.h"

namespace {

class ScreenMonitorsTest : public VclTest {};

MONITORINFO ScreenMonitorAt(RECT monitor, bool primary) {
  MONITORINFO m;
  m.rcMonitor = monitor;
  m.rcWork = RECT{monitor.left, monitor.top, monitor.right, monitor.bottom - 30};
  m.dwFlags = primary ? MONITORINFOF_PRIMARY : 0;
  return m;
}

}  // namespace

TEST_F(ScreenMonitorsTest, MonitorsFollowTheLayout) {
  ASSERT_EQ(Screen().MonitorCount(), 1);
  TMonitor* only = Screen().Monitors(0);
  EXPECT_TRUE(only->Primary());
  EXPECT_EQ(Screen().PrimaryMonitor(), only);
  EXPECT_EQ(only->Width(), 800);
  EXPECT_THROW(Screen().Monitors(1), EListError);

  SetMonitorLayout({ScreenMonitorAt({0, 0, 400, 600}, false), ScreenMonitorAt({400, 0, 800, 600}, true)});
  ASSERT_EQ(Screen().MonitorCount(), 2);
  TMonitor* second = Screen().Monitors(1);
  EXPECT_EQ(second->MonitorNum(), 1);
  EXPECT_EQ(Screen().PrimaryMonitor(), second);
  EXPECT_EQ(second->Left(), 400);
  EXPECT_EQ(second->WorkareaRect().bottom, 570);
  EXPECT_EQ(Screen().MonitorFromPoint(TPoint{10, 10}), Screen().Monitors(0));
  EXPECT_EQ(Screen().MonitorFromPoint(TPoint{5000, 10}), second);  // nearest
  TForm* form = MakeForm(450, 100, 200, 100);
  form->Show();
  EXPECT_EQ(form->Monitor(), second);
  // A form not shown yet is asked through its window, made for the question.
  TForm* hidden = MakeForm(50, 100, 200, 100);
  ASSERT_FALSE(hidden->HandleAllocated());
  EXPECT_EQ(hidden->Monitor(), Screen().Monitors(0));

  SetMonitorLayout({ScreenMonitorAt({0, 0, 400, 600}, false), ScreenMonitorAt({400, 0, 800, 600}, false)});
  EXPECT_EQ(Screen().PrimaryMonitor(), nullptr);
}

TEST_F(ScreenMonitorsTest, ApplicationMinimizesThroughItsWindow) {
  HWND app = Application().Handle();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(Application().Handle(), app);
  int minimized = 0, restored = 0;
  struct Counter {
    int* count;
    void Fire(TObject*) { ++*count; }
  } onMin{&minimized}, onRestore{&restored};
  Application().OnMinimize = TNotifyEvent(&onMin, &Counter::Fire);
  Application().OnRestore = TNotifyEvent(&onRestore, &Counter::Fire);
  EXPECT_FALSE(Application().Minimized());
  PostMessage(app, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_FALSE(Application().Minimized());  // posted: not yet
  Pump();
  EXPECT_TRUE(Application().Minimized());
  EXPECT_TRUE(DesktopMinimized());
  SendMessage(app, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_EQ(minimized, 1);
  SendMessage(app, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(Application().Minimized());
  EXPECT_EQ(restored, 1);

  // A new screen gets a new window for the application, shown.
  Application().Minimize();
  InitScreen(800, 600);
  EXPECT_FALSE(Application().Minimized());
  HWND again = Application().Handle();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(IsWindow(again));
  Application().OnMinimize = nullptr;
  Application().OnRestore = nullptr;
}
