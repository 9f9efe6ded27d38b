// The SDL2 backend on SDL's dummy video driver: SDL events become window messages, and the
// screen is presented.

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "WinTestUtil.h"

namespace {
class SdlTest : public WinTest {
protected:
  void SetUp() override {
    WinTest::SetUp();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto backend = CreateSdlBackend("test", 320, 240);
    if (!backend) GTEST_SKIP() << "SDL dummy video driver not available";
    InitScreen(320, 240, std::move(backend));
    WNDCLASS wc;
    wc.lpfnWndProc = CALLBACK_LoggingProc;
    wc.lpszClassName = kLogClass;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(5 + 1));
    RegisterClass(&wc);
    Log().Clear();
  }
};
}  // namespace

TEST_F(SdlTest, SdlInputBecomesMessages) {
  HWND w = MakeTop(0, 0, 200, 150, WS_POPUP | WS_VISIBLE);
  Pump();
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 20;
  e.motion.y = 30;
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 20;
  e.button.y = 30;
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_a;
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  SDL_PushEvent(&e);
  e = SDL_Event{};
  e.type = SDL_TEXTINPUT;
  std::strcpy(e.text.text, "ü");
  SDL_PushEvent(&e);
  SetFocus(w);
  Pump();
  ASSERT_EQ(Log().Count(w, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(GET_X_LPARAM(Log().Of(WM_LBUTTONDOWN)[0].lParam), 20);
  EXPECT_EQ(Log().Count(w, WM_LBUTTONUP), 1);
  EXPECT_EQ(Log().Count(w, WM_KEYDOWN), 1);
  std::vector<WPARAM> chars;
  for (auto& r : Log().Of(WM_CHAR)) chars.push_back(r.wParam);
  EXPECT_EQ(chars, (std::vector<WPARAM>{'a', 0xFC}));
}

TEST_F(SdlTest, ResizingTheDesktopWindowResizesTheScreen) {
  HWND w = MakeTop(0, 0, 200, 150);
  ShowWindow(w, SW_MAXIMIZE);
  Pump();
  Log().Clear();
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  e.window.data1 = 400;
  e.window.data2 = 300;
  SDL_PushEvent(&e);
  Pump();
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 400);
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r, (RECT{0, 0, 400, 300}));
  EXPECT_EQ(Log().Count(w, WM_DISPLAYCHANGE), 1);
  // A posted message from another thread wakes a waiting GetMessage.
  std::thread t([w] { PostMessage(w, WM_APP, 0, 0); });
  MSG m;
  do {
    ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), TRUE);
    DispatchMessage(&m);
  } while (m.message != WM_APP);
  t.join();
}
