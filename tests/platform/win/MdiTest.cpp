// The MDI client window: the active child, its messages, maximized children.

#include <gtest/gtest.h>

#include "platform/win/WinTestUtil.h"

namespace {

class MdiTest : public WinTest {
protected:
  void SetUp() override {
    WinTest::SetUp();
    frame = MakeTop(50, 50, 500, 400);
    client = CreateWindowEx(0, MDICLIENT_CLASS, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 480, 360, frame,
                            nullptr, nullptr, nullptr);
    Log().Clear();
  }
  HWND Document(int x, DWORD style = WS_CHILD | WS_VISIBLE | WS_CAPTION) {
    return CreateWindowEx(WS_EX_MDICHILD, kLogClass, "", style, x, 10, 150, 100, client, nullptr, nullptr, nullptr);
  }
  HWND Active(BOOL* maximized = nullptr) {
    return reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
  }
  HWND frame = nullptr, client = nullptr;
};

TEST_F(MdiTest, ClientIsASystemClass) {
  char name[32];
  GetClassName(client, name, sizeof name);
  EXPECT_STREQ(name, "MDICLIENT");
  EXPECT_FALSE(UnregisterClass("MDICLIENT", nullptr));
  EXPECT_EQ(Active(), nullptr);
}

TEST_F(MdiTest, ActivationMovesWithMessagesToBothChildren) {
  HWND a = Document(10);
  EXPECT_EQ(Active(), a);
  EXPECT_EQ(Log().Count(a, WM_CHILDACTIVATE), 1);
  HWND b = Document(200);
  EXPECT_EQ(Active(), b);
  Log().Clear();

  SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
  EXPECT_EQ(Active(), a);
  // The child losing activation hears first; both get (losing, gaining); the new one also
  // WM_CHILDACTIVATE and comes to the top.
  auto acts = Log().Of(WM_MDIACTIVATE);
  ASSERT_EQ(acts.size(), 2u);
  EXPECT_EQ(acts[0].hwnd, b);
  EXPECT_EQ(acts[1].hwnd, a);
  for (auto& r : acts) {
    EXPECT_EQ(reinterpret_cast<HWND>(r.wParam), b);
    EXPECT_EQ(reinterpret_cast<HWND>(r.lParam), a);
  }
  EXPECT_EQ(Log().Count(a, WM_CHILDACTIVATE), 1);
  EXPECT_EQ(Log().Count(b, WM_CHILDACTIVATE), 0);
  EXPECT_EQ(GetWindow(client, GW_CHILD), a);

  // A click into the other child activates it.
  RECT r;
  GetWindowRect(b, &r);
  InjectClick(r.left + 20, r.top + 40);
  Pump();
  EXPECT_EQ(Active(), b);
}

TEST_F(MdiTest, ActiveChildAnswersDuringItsOwnActivationMessages) {
  HWND a = Document(10);
  HWND b = Document(200);
  static HWND seen = nullptr;
  static HWND theClient = nullptr;
  theClient = client;
  SetHandler(WM_CHILDACTIVATE, [](HWND, UINT, WPARAM, LPARAM, LRESULT*) {
    seen = reinterpret_cast<HWND>(SendMessage(theClient, WM_MDIGETACTIVE, 0, 0));
    return false;
  });
  SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
  EXPECT_EQ(seen, a);
  (void)b;
}

TEST_F(MdiTest, HidingOrDestroyingTheActiveChildPassesActivationOn) {
  HWND a = Document(10);
  HWND b = Document(200);
  ASSERT_EQ(Active(), b);
  ShowWindow(b, SW_HIDE);
  EXPECT_EQ(Active(), a);
  ShowWindow(b, SW_SHOW);
  EXPECT_EQ(Active(), b);
  DestroyWindow(b);
  EXPECT_EQ(Active(), a);
  DestroyWindow(a);
  EXPECT_EQ(Active(), nullptr);
}

TEST_F(MdiTest, MaximizedChildren) {
  HWND a = Document(10);
  HWND b = Document(200);
  BOOL maximized = TRUE;
  EXPECT_EQ(Active(&maximized), b);
  EXPECT_FALSE(maximized);

  const int before = Log().Count(b, WM_CHILDACTIVATE);
  SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(b), 0);
  EXPECT_EQ(Active(&maximized), b);
  EXPECT_TRUE(maximized);
  // Sized: the child hears WM_CHILDACTIVATE (its frame's menu learns the state from it).
  EXPECT_GT(Log().Count(b, WM_CHILDACTIVATE), before);
  RECT r;
  GetWindowRect(b, &r);
  RECT c;
  GetWindowRect(client, &c);
  EXPECT_EQ(r.right - r.left, c.right - c.left);

  // The child taking over from a maximized one is maximized in its place.
  SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
  EXPECT_TRUE(IsZoomed(a));
  EXPECT_FALSE(IsZoomed(b));

  // Maximized children follow the client's size.
  SetWindowPos(client, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
  GetWindowRect(a, &r);
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(r.bottom - r.top, 200);

  const int beforeRestore = Log().Count(a, WM_CHILDACTIVATE);
  SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(a), 0);
  EXPECT_EQ(Active(&maximized), a);
  EXPECT_FALSE(maximized);
  EXPECT_GT(Log().Count(a, WM_CHILDACTIVATE), beforeRestore);
  // A hidden child moved hears nothing.
  ShowWindow(b, SW_HIDE);
  const int hiddenBefore = Log().Count(b, WM_CHILDACTIVATE);
  SetWindowPos(b, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(Log().Count(b, WM_CHILDACTIVATE), hiddenBefore);
}

}  // namespace
