// The SDL2 backend on SDL's dummy video driver: SDL events become window messages (keys with
// the text the user's layout typed), and the screen is presented, magnified when asked.

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "WinTestUtil.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SettingsStore.h"
#include "platform/win/Keys.h"

namespace {

class SdlTest : public WinTest {
protected:
  void SetUp() override {
    WinTest::SetUp();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!Open(320, 240, 1)) GTEST_SKIP() << "SDL dummy video driver not available";
  }
  // A new SDL backend on a fresh screen; false when SDL has no video.
  bool Open(int width, int height, int scale) {
    auto backend = CreateSdlBackend("test", width, height, scale);
    if (!backend) return false;
    FBackend = backend.get();
    InitScreen(width, height, std::move(backend));
    WNDCLASS wc;
    wc.lpfnWndProc = CALLBACK_LoggingProc;
    wc.lpszClassName = kLogClass;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(5 + 1));
    RegisterClass(&wc);
    Log().Clear();
    return true;
  }
  TDisplayBackend* FBackend = nullptr;
};

void PushKey(bool down, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE, const char* text = nullptr) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = scancode;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
  if (text) {
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    std::strncpy(t.text.text, text, sizeof t.text.text - 1);
    SDL_PushEvent(&t);
  }
}

std::string Utf8(uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += char(cp);
  } else if (cp < 0x800) {
    s += char(0xC0 | (cp >> 6));
    s += char(0x80 | (cp & 0x3F));
  } else {
    s += char(0xE0 | (cp >> 12));
    s += char(0x80 | ((cp >> 6) & 0x3F));
    s += char(0x80 | (cp & 0x3F));
  }
  return s;
}

// The key and character messages of w, as "keydown Q", "char @", "syschar f", "char #1".
std::vector<std::string> KeyTrace(const TMessageLog& log, HWND w) {
  static const std::pair<UINT, const char*> kNames[] = {
      {VK_MENU, "MENU"},       {VK_CONTROL, "CONTROL"}, {VK_RETURN, "RETURN"}, {VK_OEM_PLUS, "OEM_PLUS"},
      {VK_OEM_7, "OEM_7"},     {VK_SHIFT, "SHIFT"}};
  std::vector<std::string> out;
  for (const TRecorded& r : log.For(w)) {
    std::string kind;
    switch (r.msg) {
      case WM_KEYDOWN: kind = "keydown"; break;
      case WM_KEYUP: kind = "keyup"; break;
      case WM_SYSKEYDOWN: kind = "syskeydown"; break;
      case WM_SYSKEYUP: kind = "syskeyup"; break;
      case WM_CHAR: kind = "char"; break;
      case WM_SYSCHAR: kind = "syschar"; break;
      default: continue;
    }
    std::string what;
    if (r.msg == WM_CHAR || r.msg == WM_SYSCHAR) {
      what = r.wParam < 0x20 ? "#" + std::to_string(r.wParam) : Utf8(uint32_t(r.wParam));
    } else {
      for (auto [vk, name] : kNames)
        if (vk == r.wParam) what = name;
      if (what.empty()) what = std::string(1, char(r.wParam));
    }
    out.push_back(kind + " " + what);
  }
  return out;
}

}  // namespace

TEST_F(SdlTest, MouseAndKeysBecomeMessages) {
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
  PushKey(true, SDLK_a, SDL_SCANCODE_A, KMOD_NONE, "a");
  PushKey(false, SDLK_a, SDL_SCANCODE_A);
  SetFocus(w);
  Pump();
  ASSERT_EQ(Log().Count(w, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(GET_X_LPARAM(Log().Of(WM_LBUTTONDOWN)[0].lParam), 20);
  EXPECT_EQ(Log().Count(w, WM_LBUTTONUP), 1);
  EXPECT_EQ(KeyTrace(Log(), w), (std::vector<std::string>{"keydown A", "char a", "keyup A"}));
}

// What a German keyboard (and an input method) types arrives as the desktop typed it, each
// character right after its key's own message.
TEST_F(SdlTest, TypedTextFollowsTheDesktopLayout) {
  HWND w = MakeTop(0, 0, 200, 150, WS_POPUP | WS_VISIBLE);
  SetFocus(w);
  Pump();
  struct TCase {
    const char* name;
    std::function<void()> events;
    std::vector<std::string> trace;
  };
  const SDL_Keycode kDeadKey = SDLK_SCANCODE_MASK;  // a key without a symbol of its own
  const std::vector<TCase> cases = {
      {"the German z sits where the US y does",
       [] {
         PushKey(true, SDLK_z, SDL_SCANCODE_Y, KMOD_NONE, "z");
         PushKey(false, SDLK_z, SDL_SCANCODE_Y);
       },
       {"keydown Z", "char z", "keyup Z"}},
      {"Shift+7 types the layout's / (the US table would give &)",
       [] {
         PushKey(true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
         PushKey(true, SDLK_7, SDL_SCANCODE_7, KMOD_LSHIFT, "/");
         PushKey(false, SDLK_7, SDL_SCANCODE_7, KMOD_LSHIFT);
         PushKey(false, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT);
       },
       {"keydown SHIFT", "keydown 7", "char /", "keyup 7", "keyup SHIFT"}},
      {"AltGr+Q types @ as a plain character, Ctrl held as on the original",
       [] {
         PushKey(true, SDLK_RALT, SDL_SCANCODE_RALT, KMOD_RALT);
         PushKey(true, SDLK_q, SDL_SCANCODE_Q, KMOD_RALT, "@");
         PushKey(false, SDLK_q, SDL_SCANCODE_Q, KMOD_RALT);
         PushKey(false, SDLK_RALT, SDL_SCANCODE_RALT);
       },
       {"syskeydown MENU", "syskeydown CONTROL", "keydown Q", "char @", "keyup Q", "keyup MENU", "keyup CONTROL"}},
      {"a dead key types nothing, the vowel after it one character",
       [=] {
         PushKey(true, kDeadKey, SDL_SCANCODE_EQUALS);
         PushKey(false, kDeadKey, SDL_SCANCODE_EQUALS);
         PushKey(true, SDLK_a, SDL_SCANCODE_A, KMOD_NONE, "á");
         PushKey(false, SDLK_a, SDL_SCANCODE_A);
       },
       {"keydown OEM_PLUS", "keyup OEM_PLUS", "keydown A", "char á", "keyup A"}},
      {"a compose sequence types its character with its last key",
       [] {
         PushKey(true, SDLK_e, SDL_SCANCODE_E);
         PushKey(false, SDLK_e, SDL_SCANCODE_E);
         PushKey(true, SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, KMOD_NONE, "é");
         PushKey(false, SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE);
       },
       {"keydown E", "keyup E", "keydown OEM_7", "char é", "keyup OEM_7"}},
      {"text without a key of its own (an input method's €)",
       [] {
         SDL_Event t{};
         t.type = SDL_TEXTINPUT;
         std::strcpy(t.text.text, "€");
         SDL_PushEvent(&t);
       },
       {"char €"}},
      {"left Alt+F is a menu character",
       [] {
         PushKey(true, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT);
         PushKey(true, SDLK_f, SDL_SCANCODE_F, KMOD_LALT, "f");
         PushKey(false, SDLK_f, SDL_SCANCODE_F, KMOD_LALT);
         PushKey(false, SDLK_LALT, SDL_SCANCODE_LALT);
       },
       {"syskeydown MENU", "syskeydown F", "syschar f", "syskeyup F", "keyup MENU"}},
      {"control characters come from the keys, which bring no text",
       [] {
         PushKey(true, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL);
         PushKey(true, SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL);
         PushKey(false, SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL);
         PushKey(false, SDLK_LCTRL, SDL_SCANCODE_LCTRL);
         PushKey(true, SDLK_RETURN, SDL_SCANCODE_RETURN);
         PushKey(false, SDLK_RETURN, SDL_SCANCODE_RETURN);
       },
       {"keydown CONTROL", "keydown A", "char #1", "keyup A", "keyup CONTROL", "keydown RETURN", "char #13",
        "keyup RETURN"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Log().Clear();
    c.events();
    Pump();
    EXPECT_EQ(KeyTrace(Log(), w), c.trace);
  }
}

TEST_F(SdlTest, NumberPadFollowsNumLock) {
  HWND w = MakeTop(0, 0, 200, 150, WS_POPUP | WS_VISIBLE);
  SetFocus(w);
  Pump();
  struct TPad {
    SDL_Scancode scancode;
    SDL_Keycode sym;
    UINT on, off;  // the virtual key with NumLock on and off
    bool extended;
    const char* text;  // typed with NumLock on (the operators type either way)
  };
  const TPad pad[] = {
      {SDL_SCANCODE_KP_0, SDLK_KP_0, VK_NUMPAD0, VK_INSERT, false, "0"},
      {SDL_SCANCODE_KP_1, SDLK_KP_1, VK_NUMPAD1, VK_END, false, "1"},
      {SDL_SCANCODE_KP_2, SDLK_KP_2, VK_NUMPAD2, VK_DOWN, false, "2"},
      {SDL_SCANCODE_KP_3, SDLK_KP_3, VK_NUMPAD3, VK_NEXT, false, "3"},
      {SDL_SCANCODE_KP_4, SDLK_KP_4, VK_NUMPAD4, VK_LEFT, false, "4"},
      {SDL_SCANCODE_KP_5, SDLK_KP_5, VK_NUMPAD5, VK_CLEAR, false, "5"},
      {SDL_SCANCODE_KP_6, SDLK_KP_6, VK_NUMPAD6, VK_RIGHT, false, "6"},
      {SDL_SCANCODE_KP_7, SDLK_KP_7, VK_NUMPAD7, VK_HOME, false, "7"},
      {SDL_SCANCODE_KP_8, SDLK_KP_8, VK_NUMPAD8, VK_UP, false, "8"},
      {SDL_SCANCODE_KP_9, SDLK_KP_9, VK_NUMPAD9, VK_PRIOR, false, "9"},
      {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, VK_DECIMAL, VK_DELETE, false, "."},
      {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, VK_ADD, VK_ADD, false, "+"},
      {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, VK_SUBTRACT, VK_SUBTRACT, false, "-"},
      {SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, VK_MULTIPLY, VK_MULTIPLY, false, "*"},
      {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, VK_DIVIDE, VK_DIVIDE, true, "/"},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, VK_RETURN, VK_RETURN, true, nullptr},
  };
  for (bool numLock : {true, false}) {
    for (const TPad& k : pad) {
      const UINT vk = numLock ? k.on : k.off;
      const bool operatorKey = k.on == k.off;
      const char* text = numLock || operatorKey ? k.text : nullptr;
      SCOPED_TRACE(std::string(numLock ? "NumLock on, " : "NumLock off, ") + SDL_GetScancodeName(k.scancode));
      Log().Clear();
      const Uint16 mod = numLock ? KMOD_NUM : KMOD_NONE;
      PushKey(true, k.sym, k.scancode, mod, text);
      PushKey(false, k.sym, k.scancode, mod);
      Pump();
      auto downs = Log().Of(WM_KEYDOWN);
      ASSERT_EQ(downs.size(), 1u);
      EXPECT_EQ(downs[0].wParam, WPARAM(vk));
      EXPECT_EQ((downs[0].lParam >> 24) & 1, k.extended ? 1 : 0);
      EXPECT_EQ(GetKeyState(VK_NUMLOCK) & 1, numLock ? 1 : 0);
      std::vector<WPARAM> chars;
      for (auto& r : Log().Of(WM_CHAR)) chars.push_back(r.wParam);
      if (text) EXPECT_EQ(chars, std::vector<WPARAM>{WPARAM(text[0])});
      else if (vk == VK_RETURN) EXPECT_EQ(chars, std::vector<WPARAM>{WPARAM('\r')});
      else EXPECT_TRUE(chars.empty());
    }
  }
  // Pad keys sent by a program (no text of their own) still type from the key table.
  Log().Clear();
  for (UINT vk : {VK_NUMPAD4, VK_DECIMAL, VK_ADD}) InjectKeyPress(vk);
  Pump();
  std::vector<WPARAM> chars;
  for (auto& r : Log().Of(WM_CHAR)) chars.push_back(r.wParam);
  EXPECT_EQ(chars, (std::vector<WPARAM>{'4', '.', '+'}));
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

// At scale 2 the desktop window is twice the screen: the screen's pixels doubled, clicks mapped
// back to the control under them.
TEST_F(SdlTest, ScaledScreenShowsDoubledPixelsAndMapsClicksBack) {
  ASSERT_TRUE(Open(160, 120, 2));
  EXPECT_EQ(FBackend->Scale(), 2);
  HWND top = MakeTop(0, 0, 160, 120, WS_POPUP | WS_VISIBLE);
  HWND left = MakeChild(top, 0, 0, 80, 120);
  HWND right = MakeChild(top, 80, 0, 80, 120);
  UpdateScreen();
  // Something with edges to double: a red square and a blue line on the right half.
  HDC dc = GetDC(right);
  TGdiObject<HBRUSH> red(CreateSolidBrush(RGB(255, 0, 0)));
  RECT square{10, 10, 31, 31};
  FillRect(dc, &square, red);
  TGdiObject<HBRUSH> blue(CreateSolidBrush(RGB(0, 0, 255)));
  RECT line{5, 50, 70, 51};
  FillRect(dc, &line, blue);
  ReleaseDC(right, dc);
  UpdateScreen();

  std::vector<uint32_t> frame;
  int fw = 0, fh = 0;
  ASSERT_TRUE(FBackend->CaptureFrame(frame, fw, fh));
  ASSERT_EQ(fw, 320);
  ASSERT_EQ(fh, 240);
  int differing = 0;
  for (int y = 0; y < fh; ++y)
    for (int x = 0; x < fw; ++x) differing += frame[size_t(y) * size_t(fw) + size_t(x)] != ScreenPixel(x / 2, y / 2);
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(frame[size_t(2 * 50) * 320 + 2 * 90], 0x0000FFu);  // the blue line, two device rows high
  EXPECT_EQ(frame[size_t(2 * 50 + 1) * 320 + 2 * 90 + 1], 0x0000FFu);

  // A click at device pixel (2 * 100 + 1, 2 * 40 + 1) is screen pixel (100, 40): the right child.
  Log().Clear();
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 201;
  e.button.y = 81;
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&e);
  Pump();
  EXPECT_EQ(Log().Count(left, WM_LBUTTONDOWN), 0);
  ASSERT_EQ(Log().Count(right, WM_LBUTTONDOWN), 1);
  const LPARAM at = Log().Of(WM_LBUTTONDOWN)[0].lParam;
  EXPECT_EQ(GET_X_LPARAM(at), 20);
  EXPECT_EQ(GET_Y_LPARAM(at), 40);
}

// The scale comes from BRELVOX_SCALE, else from the settings store, else the desktop's (1 on
// the dummy driver).
TEST_F(SdlTest, ScaleIsChosenFromTheEnvironmentThenTheSettings) {
  const std::string dir = std::string(BX_TEST_OUTPUT_DIR) + "/win/sdl-scale-settings";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  TUserConfigDirScope config(dir);
  unsetenv("BRELVOX_SCALE");
  auto chosen = [] {
    auto b = CreateSdlBackend("scale", 40, 30);
    return b ? b->Scale() : -1;
  };
  EXPECT_EQ(chosen(), 1);
  {
    TSettingsStore store;
    ASSERT_TRUE(store.OpenKey("\\Software\\Brelvox\\Appearance", true));
    store.WriteInteger("Scale", 3);
  }
  EXPECT_EQ(chosen(), 3);
  setenv("BRELVOX_SCALE", "2", 1);
  EXPECT_EQ(chosen(), 2);
  setenv("BRELVOX_SCALE", "lots", 1);  // not a number: the setting holds
  EXPECT_EQ(chosen(), 3);
  unsetenv("BRELVOX_SCALE");
}

namespace {
// Whether a WM_QUIT is waiting (taken off the queue).
bool TakeQuit() {
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
    if (m.message == WM_QUIT) return true;
  return false;
}
}  // namespace

// The desktop window's close box goes to the handler the program installed; without one it
// ends the message loop.
TEST_F(SdlTest, CloseRequestGoesToTheInstalledHandler) {
  int requests = 0;
  SetDesktopCloseHandler([&requests] { ++requests; });
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&e);
  Pump();
  EXPECT_GE(requests, 1);
  EXPECT_FALSE(TakeQuit());
  SetDesktopCloseHandler({});
  SDL_PushEvent(&e);
  Pump();
  EXPECT_TRUE(TakeQuit());
}

// The desktop at rest sleeps in SDL until something comes: a post from a worker thread (and its
// quit) wakes it at once, in one wait.
TEST_F(SdlTest, APostFromAWorkerWakesTheSleepingDesktop) {
  HWND w = MakeTop(0, 0, 200, 150, WS_POPUP | WS_VISIBLE);
  Pump();
  for (bool quit : {false, true}) {
    const uint64_t before = MessageWaitCount();
    std::thread worker([w, quit] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (quit) PostQuitMessage(3);
      else PostMessage(w, WM_APP + 2, 0, 0);
    });
    MSG m{};
    const BOOL got = GetMessage(&m, nullptr, 0, 0);
    worker.join();
    EXPECT_EQ(got, quit ? FALSE : TRUE);
    EXPECT_EQ(m.message, quit ? UINT(WM_QUIT) : UINT(WM_APP + 2));
    EXPECT_LE(MessageWaitCount() - before, 1u) << (quit ? "quit" : "post");
  }
}

// A screen larger than the desktop is made to fit it; a smaller one keeps its size.
TEST_F(SdlTest, FittedBackendShrinksToTheDesktop) {
  int width = 100000, height = 100000;
  auto big = CreateFittedSdlBackend("test", width, height, 1);
  ASSERT_TRUE(big);
  EXPECT_LT(width, 100000);
  EXPECT_LT(height, 100000);
  EXPECT_GT(width, 0);
  big.reset();
  int small = 200, smallHeight = 100;
  auto fits = CreateFittedSdlBackend("test", small, smallHeight, 1);
  ASSERT_TRUE(fits);
  EXPECT_EQ(small, 200);
  EXPECT_EQ(smallHeight, 100);
}

namespace {

// Sets an environment variable (or removes it, for nullptr) and puts it back when it goes.
class TSdlEnvScope {
public:
  TSdlEnvScope(const char* AName, const char* AValue) : FName(AName) {
    if (const char* Old = std::getenv(AName)) FOld = Old, FHad = true;
    Set(AValue);
  }
  ~TSdlEnvScope() { Set(FHad ? FOld.c_str() : nullptr); }
  void Set(const char* AValue) {
    if (AValue) setenv(FName, AValue, 1);
    else unsetenv(FName);
  }

private:
  const char* FName;
  std::string FOld;
  bool FHad = false;
};

// The SDL window the backend made (the newest window of that title).
SDL_Window* BackendWindow(const char* ATitle) {
  SDL_Window* Found = nullptr;
  for (Uint32 Id = 1; Id < 100000; ++Id)
    if (SDL_Window* W = SDL_GetWindowFromID(Id); W && !std::strcmp(SDL_GetWindowTitle(W), ATitle)) Found = W;
  return Found;
}

}  // namespace

// Without a display SDL falls back to a video driver that shows nothing, and the program would
// run on unseen: such a driver is taken only when SDL_VIDEODRIVER names it (as tests do).
TEST(SdlDriverTest, DriversThatShowNothingAreTakenOnlyWhenNamed) {
  TSdlEnvScope Display("DISPLAY", nullptr), Wayland("WAYLAND_DISPLAY", nullptr), Driver("SDL_VIDEODRIVER", nullptr);
  if (SDL_VideoInit(nullptr) != 0) GTEST_SKIP() << "SDL has no video driver at all: " << SDL_GetError();
  const std::string Fallback = SDL_GetCurrentVideoDriver();
  SDL_VideoQuit();
  // A console's own display (kmsdrm) is a display: nothing to refuse there.
  if (Fallback != "offscreen" && Fallback != "dummy") GTEST_SKIP() << "SDL found the display " << Fallback;
  EXPECT_EQ(CreateSdlBackend("nothing", 40, 30, 1), nullptr);
  int Width = 40, Height = 30;
  EXPECT_EQ(CreateFittedSdlBackend("nothing", Width, Height, 1), nullptr);
  const struct {
    const char* Asked;
    bool Taken;
  } Cases[] = {{"offscreen", true}, {"dummy", true}, {"OffScreen", true}, {"x11,offscreen", true}, {"x11", false}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Asked);
    Driver.Set(C.Asked);
    EXPECT_EQ(CreateSdlBackend("asked", 40, 30, 1) != nullptr, C.Taken);
  }
}

// The desktop window leaves the screen saver running.
TEST_F(SdlTest, TheScreenSaverStaysOn) { EXPECT_TRUE(SDL_IsScreenSaverEnabled()); }

// Only the changed part of the screen is copied to the desktop window; when the window is
// resized, all of it is shown again, each pixel doubled, with black where the window is wider
// than the doubled screen.
TEST_F(SdlTest, ChangesAreShownWhereTheyHappenAndAllOfItAfterAResize) {
  ASSERT_TRUE(Open(160, 120, 2));
  HWND top = MakeTop(0, 0, 160, 120, WS_POPUP | WS_VISIBLE);
  UpdateScreen();
  SDL_Window* Window = BackendWindow("test");
  ASSERT_NE(Window, nullptr);
  // Marks what the window shows, so that what is copied again stands out.
  SDL_Surface* Shown = SDL_GetWindowSurface(Window);
  ASSERT_NE(Shown, nullptr);
  const Uint32 Magenta = SDL_MapRGB(Shown->format, 255, 0, 255);
  SDL_FillRect(Shown, nullptr, Magenta);

  // A window appears: its place is shown (a window-coloured square), the rest keeps the mark.
  MakeChild(top, 10, 20, 20, 5, WS_CHILD | WS_VISIBLE | WS_BORDER);
  UpdateScreen();
  std::vector<uint32_t> frame;
  int fw = 0, fh = 0;
  ASSERT_TRUE(FBackend->CaptureFrame(frame, fw, fh));
  ASSERT_EQ(fw, 320);
  ASSERT_EQ(fh, 240);
  auto At = [&](int x, int y) { return frame[size_t(y) * size_t(fw) + size_t(x)]; };
  int outside = 0, inside = 0;
  for (int y = 0; y < fh; ++y)
    for (int x = 0; x < fw; ++x) {
      const bool in = x >= 20 && x < 60 && y >= 40 && y < 50;
      if (in) inside += At(x, y) == ScreenPixel(x / 2, y / 2);
      else outside += At(x, y) == 0xFF00FFu;
    }
  EXPECT_EQ(inside, 40 * 10);
  EXPECT_EQ(outside, 320 * 240 - 40 * 10);
  EXPECT_EQ(At(20, 40), 0x000000u);  // the child's border, two device pixels wide
  EXPECT_EQ(At(21, 41), 0x000000u);

  // 401 x 301 device pixels: a screen of 200 x 150, and one black column and row beside it.
  SDL_SetWindowSize(Window, 401, 301);
  Pump();
  UpdateScreen();
  ASSERT_TRUE(FBackend->CaptureFrame(frame, fw, fh));
  ASSERT_EQ(fw, 401);
  ASSERT_EQ(fh, 301);
  int differing = 0;
  for (int y = 0; y < fh; ++y)
    for (int x = 0; x < fw; ++x) {
      const uint32_t want = x < 400 && y < 300 ? ScreenPixel(x / 2, y / 2) : 0u;
      differing += At(x, y) != want;
    }
  EXPECT_EQ(differing, 0);
}
