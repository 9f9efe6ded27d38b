// The SDL2 display backend: the screen in a resizable desktop window (magnified by a whole
// factor on a high-resolution desktop), copied into the window's own surface where it changed
// (no renderer, no GPU), SDL input fed into the window system as injected input
// with the text the user's keyboard layout typed, window focus as application activation, the
// OS clipboard for text and the system cursor shapes.

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi/Surface.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SettingsStore.h"
#include "platform/win/Internal.h"
#include "platform/win/Screen.h"

namespace {

struct TSdlKey {
  UINT vk = 0;
  bool extended = false;
};

// The virtual key of the key at a place on the keyboard (a US layout's keys), for keys whose
// symbol names no virtual key: dead keys and letters beyond A to Z.
UINT VkFromScancode(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_MINUS: return VK_OEM_MINUS;
    case SDL_SCANCODE_EQUALS: return VK_OEM_PLUS;
    case SDL_SCANCODE_LEFTBRACKET: return VK_OEM_4;
    case SDL_SCANCODE_RIGHTBRACKET: return VK_OEM_6;
    case SDL_SCANCODE_BACKSLASH: return VK_OEM_5;
    case SDL_SCANCODE_NONUSHASH: return VK_OEM_5;
    case SDL_SCANCODE_SEMICOLON: return VK_OEM_1;
    case SDL_SCANCODE_APOSTROPHE: return VK_OEM_7;
    case SDL_SCANCODE_GRAVE: return VK_OEM_3;
    case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
    case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH: return VK_OEM_2;
    case SDL_SCANCODE_NONUSBACKSLASH: return VK_OEM_102;
    default: break;
  }
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return UINT('A' + (sc - SDL_SCANCODE_A));
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return UINT('1' + (sc - SDL_SCANCODE_1));
  if (sc == SDL_SCANCODE_0) return '0';
  return 0;
}

// The number pad: digits and the decimal key with NumLock on, the navigation keys (without the
// extended bit, unlike the keys of the navigation block) with it off.
TSdlKey PadKey(SDL_Scancode sc, bool numLock) {
  static const UINT kNav[10] = {VK_INSERT, VK_END, VK_DOWN, VK_NEXT, VK_LEFT, VK_CLEAR, VK_RIGHT, VK_HOME, VK_UP, VK_PRIOR};
  switch (sc) {
    case SDL_SCANCODE_KP_DIVIDE: return {VK_DIVIDE, true};
    case SDL_SCANCODE_KP_MULTIPLY: return {VK_MULTIPLY, false};
    case SDL_SCANCODE_KP_MINUS: return {VK_SUBTRACT, false};
    case SDL_SCANCODE_KP_PLUS: return {VK_ADD, false};
    case SDL_SCANCODE_KP_ENTER: return {VK_RETURN, true};
    case SDL_SCANCODE_KP_PERIOD:
    case SDL_SCANCODE_KP_COMMA: return {numLock ? VK_DECIMAL : VK_DELETE, false};
    case SDL_SCANCODE_KP_0: return {numLock ? VK_NUMPAD0 : kNav[0], false};
    default: break;
  }
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) {
    int digit = 1 + (sc - SDL_SCANCODE_KP_1);
    return {numLock ? UINT(VK_NUMPAD0 + digit) : kNav[digit], false};
  }
  return {};
}

// The virtual key of an SDL key: letters, digits and punctuation from the symbol the user's
// layout gives the key (so a German Z is VK 'Z' wherever it sits), the rest by their place.
TSdlKey KeyFromSdl(const SDL_Keysym& key) {
  const SDL_Keycode k = key.sym;
  const SDL_Scancode sc = key.scancode;
  if (sc >= SDL_SCANCODE_KP_DIVIDE && sc <= SDL_SCANCODE_KP_PERIOD) return PadKey(sc, key.mod & KMOD_NUM);
  if (sc == SDL_SCANCODE_KP_COMMA) return PadKey(sc, key.mod & KMOD_NUM);
  if (k >= SDLK_a && k <= SDLK_z) return {UINT('A' + (k - SDLK_a)), false};
  if (k >= SDLK_0 && k <= SDLK_9) return {UINT('0' + (k - SDLK_0)), false};
  if (k >= SDLK_F1 && k <= SDLK_F12) return {VK_F1 + UINT(k - SDLK_F1), false};
  if (k >= SDLK_F13 && k <= SDLK_F24) return {VK_F13 + UINT(k - SDLK_F13), false};
  switch (k) {
    case SDLK_RETURN: return {VK_RETURN, false};
    case SDLK_ESCAPE: return {VK_ESCAPE, false};
    case SDLK_BACKSPACE: return {VK_BACK, false};
    case SDLK_TAB: return {VK_TAB, false};
    case SDLK_SPACE: return {VK_SPACE, false};
    case SDLK_LEFT: return {VK_LEFT, true};
    case SDLK_RIGHT: return {VK_RIGHT, true};
    case SDLK_UP: return {VK_UP, true};
    case SDLK_DOWN: return {VK_DOWN, true};
    case SDLK_HOME: return {VK_HOME, true};
    case SDLK_END: return {VK_END, true};
    case SDLK_PAGEUP: return {VK_PRIOR, true};
    case SDLK_PAGEDOWN: return {VK_NEXT, true};
    case SDLK_INSERT: return {VK_INSERT, true};
    case SDLK_DELETE: return {VK_DELETE, true};
    case SDLK_LSHIFT: return {VK_LSHIFT, false};
    case SDLK_RSHIFT: return {VK_RSHIFT, false};
    case SDLK_LCTRL: return {VK_LCONTROL, false};
    case SDLK_RCTRL: return {VK_RCONTROL, true};
    case SDLK_LALT: return {VK_LMENU, false};
    case SDLK_RALT: return {VK_RMENU, true};
    case SDLK_LGUI: return {VK_LWIN, true};
    case SDLK_RGUI: return {VK_RWIN, true};
    case SDLK_CAPSLOCK: return {VK_CAPITAL, false};
    case SDLK_NUMLOCKCLEAR: return {VK_NUMLOCK, true};
    case SDLK_SCROLLLOCK: return {VK_SCROLL, false};
    case SDLK_PRINTSCREEN: return {VK_SNAPSHOT, true};
    case SDLK_PAUSE: return {VK_PAUSE, false};
    case SDLK_APPLICATION: return {VK_APPS, true};
    case SDLK_MINUS: return {VK_OEM_MINUS, false};
    case SDLK_EQUALS: return {VK_OEM_PLUS, false};
    case SDLK_PLUS: return {VK_OEM_PLUS, false};
    case SDLK_COMMA: return {VK_OEM_COMMA, false};
    case SDLK_PERIOD: return {VK_OEM_PERIOD, false};
    case SDLK_SLASH: return {VK_OEM_2, false};
    case SDLK_SEMICOLON: return {VK_OEM_1, false};
    case SDLK_QUOTE: return {VK_OEM_7, false};
    case SDLK_LEFTBRACKET: return {VK_OEM_4, false};
    case SDLK_RIGHTBRACKET: return {VK_OEM_6, false};
    case SDLK_BACKSLASH: return {VK_OEM_5, false};
    case SDLK_BACKQUOTE: return {VK_OEM_3, false};
    case SDLK_LESS: return {VK_OEM_102, false};
    default: break;
  }
  return {VkFromScancode(sc), false};
}

// A key typed with the right Alt held gave another character than its own symbol: the right
// Alt is the layout's AltGr (the desktop reports it as a plain right Alt).
bool TypedWithAltGr(const SDL_Keysym& key, const std::string& text) {
  if (!(key.mod & KMOD_RALT) || (key.mod & (KMOD_LALT | KMOD_CTRL)) || text.empty()) return false;
  std::u32string typed = bx_win::DecodeUtf8(text);
  if (typed.empty()) return false;
  const char32_t own = char32_t(key.sym);
  const char32_t upper = (own >= U'a' && own <= U'z') || (own >= 0xE0 && own <= 0xFE && own != 0xF7) ? own - 0x20 : own;
  return typed[0] != own && typed[0] != upper;
}

// The scale of the desktop window: BRELVOX_SCALE, else the settings store's
// "\Software\Brelvox\Appearance" value "Scale", else the desktop's own (from its DPI), else 1.
int ChooseScale() {
  constexpr int kMaxScale = 8;
  if (const char* env = std::getenv("BRELVOX_SCALE"); env && *env) {
    char* end = nullptr;
    long v = std::strtol(env, &end, 10);
    if (end && *end == 0 && v >= 1 && v <= kMaxScale) return int(v);
    std::fprintf(stderr, "BRELVOX_SCALE=%s is not a whole number from 1 to %d; ignored\n", env, kMaxScale);
  }
  try {
    TSettingsStore store;
    if (store.OpenKeyReadOnly("\\Software\\Brelvox\\Appearance") && store.ValueExists("Scale") &&
        store.GetDataType("Scale") == rdInteger) {
      int v = store.ReadInteger("Scale");
      if (v >= 1 && v <= kMaxScale) return v;
    }
  } catch (const Exception&) {
    // An unreadable store leaves the choice to the desktop.
  }
  float hdpi = 0;
  if (SDL_GetDisplayDPI(0, nullptr, &hdpi, nullptr) == 0 && hdpi >= 144 && hdpi < 96 * kMaxScale)
    return std::clamp(int(std::lround(hdpi / 96.0f)), 1, kMaxScale);
  return 1;
}

// SDL falls back to video drivers that show nothing (offscreen, dummy) when the desktop has no
// display; the window system would then run on unseen. Such a driver is taken only when
// SDL_VIDEODRIVER names it, as tests do.
bool ShowsOnADisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  bool invisible = false;
  for (const char* name : {"offscreen", "dummy", "evdev"}) invisible = invisible || SDL_strcasecmp(driver, name) == 0;
  if (!invisible) return true;
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (!asked) return false;
  const std::string list = asked;
  size_t from = 0;
  while (from <= list.size()) {
    size_t to = list.find(',', from);
    if (to == std::string::npos) to = list.size();
    if (SDL_strcasecmp(list.substr(from, to - from).c_str(), driver) == 0) return true;
    from = to + 1;
  }
  return false;
}

// Copies the rectangle r of the screen into the window surface dst, each screen pixel as a
// square of scale x scale device pixels at (r.left * scale, r.top * scale).
void CopyScaled(const Surface& screen, const RECT& r, int scale, SDL_Surface* dst) {
  const int w = int(r.right - r.left);
  const Uint32 format = dst->format->format;
  const int bpp = dst->format->BytesPerPixel;
  // The screen's pixels are 0xAARRGGBB words: a window surface without alpha (the usual one)
  // takes them as they are, one with alpha gets them opaque, any other format converted.
  const bool direct = format == SDL_PIXELFORMAT_RGB888;
  const bool opaque = format == SDL_PIXELFORMAT_ARGB8888;
  std::vector<uint8_t> converted(direct ? 0 : size_t(w) * size_t(bpp));
  for (int y = int(r.top); y < int(r.bottom); ++y) {
    const uint8_t* src = screen.ScanLine(y) + size_t(r.left) * 4;
    if (opaque) {
      const uint32_t* in = reinterpret_cast<const uint32_t*>(src);
      uint32_t* out = reinterpret_cast<uint32_t*>(converted.data());
      for (int x = 0; x < w; ++x) out[x] = in[x] | 0xFF000000u;
      src = converted.data();
    } else if (!direct) {
      SDL_ConvertPixels(w, 1, SDL_PIXELFORMAT_ARGB8888, src, w * 4, format, converted.data(), w * bpp);
      src = converted.data();
    }
    uint8_t* row = static_cast<uint8_t*>(dst->pixels) + size_t(y) * size_t(scale) * size_t(dst->pitch) +
                   size_t(r.left) * size_t(scale) * size_t(bpp);
    if (scale == 1) {
      std::memcpy(row, src, size_t(w) * size_t(bpp));
      continue;
    }
    if (bpp == 4) {
      const uint32_t* in = reinterpret_cast<const uint32_t*>(src);
      uint32_t* out = reinterpret_cast<uint32_t*>(row);
      for (int x = 0; x < w; ++x)
        for (int k = 0; k < scale; ++k) *out++ = in[x];
    } else {
      uint8_t* out = row;
      for (int x = 0; x < w; ++x)
        for (int k = 0; k < scale; ++k, out += bpp) std::memcpy(out, src + size_t(x) * size_t(bpp), size_t(bpp));
    }
    const size_t rowBytes = size_t(w) * size_t(scale) * size_t(bpp);
    for (int k = 1; k < scale; ++k) std::memcpy(row + size_t(k) * size_t(dst->pitch), row, rowBytes);
  }
}

// Paints black what the window shows beside and below the magnified screen (width x height).
void FillBeyondScreen(SDL_Surface* dst, int width, int height) {
  const Uint32 black = SDL_MapRGB(dst->format, 0, 0, 0);
  const SDL_Rect right{width, 0, std::max(0, dst->w - width), dst->h};
  const SDL_Rect below{0, height, std::min(width, dst->w), std::max(0, dst->h - height)};
  if (right.w > 0 && right.h > 0) SDL_FillRect(dst, &right, black);
  if (below.w > 0 && below.h > 0) SDL_FillRect(dst, &below, black);
}

// The X server went away (killed, or the session ended) and the program can no longer be seen
// or used. Xlib's own handler ends it with exit(), which runs the destructors of the program's
// globals while its windows and documents are still alive on the stack, each reaching into what
// another has freed. The program ends at once instead, as after a kill: what it keeps on disk
// (the settings, saved documents) was written when it changed.
int DisplayConnectionLost(void*) {
  static const char Message[] = "The connection to the X display was lost: the program ends.\n";
  ssize_t Written = write(STDERR_FILENO, Message, sizeof Message - 1);
  (void)Written;
  _exit(1);
}

// SDL loads Xlib itself when it takes the X11 driver; the handler goes to that library.
void EndAtOnceWhenTheXDisplayIsLost() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || SDL_strcasecmp(driver, "x11") != 0) return;
  void* X11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!X11) return;
  using THandler = int (*)(void*);
  using TSetHandler = THandler (*)(THandler);
  if (auto Set = reinterpret_cast<TSetHandler>(dlsym(X11, "XSetIOErrorHandler"))) Set(&DisplayConnectionLost);
  // SDL keeps the library loaded while its video runs.
  dlclose(X11);
}

class TSdlBackend : public TDisplayBackend {
public:
  // With fit, width and height shrink to the usable area of the first display (at the chosen
  // scale) when it is smaller.
  bool Open(const char* title, int& width, int& height, int scale, bool fit = false) {
    // The screen is composed in memory: the window's own surface shows it, so SDL need not load
    // a GPU stack (on a desktop without a GPU, the software OpenGL renderer) to find out whether
    // to emulate that surface with one. SDL_FRAMEBUFFER_ACCELERATION set in the environment wins.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A desktop tool leaves the screen saver alone (SDL stops it by default, as games want).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    FVideo = true;
    if (!ShowsOnADisplay()) return false;
    EndAtOnceWhenTheXDisplayIsLost();
    FScale = scale > 0 ? scale : ChooseScale();
    SDL_Rect usable;
    if (fit && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
      width = std::max(1, std::min(width, usable.w / FScale));
      height = std::max(1, std::min(height, usable.h / FScale));
    }
    FWindow = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width * FScale,
                               height * FScale, SDL_WINDOW_RESIZABLE);
    if (!FWindow) return false;
    if (!SDL_GetWindowSurface(FWindow)) return false;
    FWidth = width;
    FHeight = height;
    FWakeEvent = SDL_RegisterEvents(1);
    SDL_StartTextInput();
    return true;
  }

  ~TSdlBackend() override {
    for (auto& [id, c] : FCursors) SDL_FreeCursor(c);
    if (FWindow) SDL_DestroyWindow(FWindow);
    if (FVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  int Scale() const override { return FScale; }

  void PumpEvents(int timeoutMs) override {
    // SDL sleeps on the display connection until an event comes (a post from another thread
    // pushes one: WakeUp) or the time is up.
    SDL_Event e;
    bool got = timeoutMs > 0   ? SDL_WaitEventTimeout(&e, timeoutMs) != 0
               : timeoutMs < 0 ? SDL_WaitEvent(&e) != 0
                               : SDL_PollEvent(&e) != 0;
    while (got) {
      Handle(e);
      got = SDL_PollEvent(&e) != 0;
    }
  }

  void Present(const Surface& screen, const RECT& changed) override {
    if (screen.BitsPerPixel() != 32) return;
    SDL_Surface* shown = SDL_GetWindowSurface(FWindow);
    if (!shown) return;
    RECT r = changed;
    // A new surface (the window was resized) or a resized screen: all of it, the rest black.
    const bool whole = shown != FShown || FSurfaceStale || screen.Width() != FWidth || screen.Height() != FHeight;
    if (whole) {
      FShown = shown;
      FSurfaceStale = false;
      FWidth = screen.Width();
      FHeight = screen.Height();
      r = RECT{0, 0, FWidth, FHeight};
    }
    // Only what the window shows of the screen.
    r.left = std::max<LONG>(0, r.left);
    r.top = std::max<LONG>(0, r.top);
    r.right = std::min<LONG>({LONG(FWidth), r.right, LONG(shown->w / FScale)});
    r.bottom = std::min<LONG>({LONG(FHeight), r.bottom, LONG(shown->h / FScale)});
    const bool any = r.right > r.left && r.bottom > r.top;
    if (!any && !whole) return;
    if (SDL_MUSTLOCK(shown) && SDL_LockSurface(shown) != 0) return;
    if (whole) FillBeyondScreen(shown, FWidth * FScale, FHeight * FScale);
    if (any) CopyScaled(screen, r, FScale, shown);
    if (SDL_MUSTLOCK(shown)) SDL_UnlockSurface(shown);
    if (whole) {
      SDL_UpdateWindowSurface(FWindow);
    } else {
      SDL_Rect dr{int(r.left) * FScale, int(r.top) * FScale, int(r.right - r.left) * FScale,
                  int(r.bottom - r.top) * FScale};
      SDL_UpdateWindowSurfaceRects(FWindow, &dr, 1);
    }
  }

  bool CaptureFrame(std::vector<uint32_t>& pixels, int& width, int& height) override {
    SDL_Surface* shown = SDL_GetWindowSurface(FWindow);
    if (!shown || shown != FShown) return false;
    width = shown->w;
    height = shown->h;
    pixels.assign(size_t(width) * size_t(height), 0);
    if (SDL_MUSTLOCK(shown) && SDL_LockSurface(shown) != 0) return false;
    const int done = SDL_ConvertPixels(width, height, shown->format->format, shown->pixels, shown->pitch,
                                       SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4);
    if (SDL_MUSTLOCK(shown)) SDL_UnlockSurface(shown);
    if (done != 0) return false;
    for (uint32_t& p : pixels) p &= 0x00FFFFFFu;
    return true;
  }

  void WakeUp() override {
    if (FWakeEvent == Uint32(-1)) return;
    SDL_Event e{};
    e.type = FWakeEvent;
    SDL_PushEvent(&e);
  }

  void SetCursorShape(int id) override {
    SDL_SystemCursor sc = SDL_SYSTEM_CURSOR_ARROW;
    switch (id) {
      case IDC_IBEAM: sc = SDL_SYSTEM_CURSOR_IBEAM; break;
      case IDC_WAIT: sc = SDL_SYSTEM_CURSOR_WAIT; break;
      case IDC_CROSS: sc = SDL_SYSTEM_CURSOR_CROSSHAIR; break;
      case IDC_SIZENWSE: sc = SDL_SYSTEM_CURSOR_SIZENWSE; break;
      case IDC_SIZENESW: sc = SDL_SYSTEM_CURSOR_SIZENESW; break;
      case IDC_SIZEWE: sc = SDL_SYSTEM_CURSOR_SIZEWE; break;
      case IDC_SIZENS: sc = SDL_SYSTEM_CURSOR_SIZENS; break;
      case IDC_SIZEALL: sc = SDL_SYSTEM_CURSOR_SIZEALL; break;
      case IDC_NO: sc = SDL_SYSTEM_CURSOR_NO; break;
      case IDC_HAND: sc = SDL_SYSTEM_CURSOR_HAND; break;
      case IDC_APPSTARTING: sc = SDL_SYSTEM_CURSOR_WAITARROW; break;
    }
    auto& c = FCursors[sc];
    if (!c) c = SDL_CreateSystemCursor(sc);
    if (c) SDL_SetCursor(c);
  }

  void SetMinimized(bool minimized) override {
    if (minimized) SDL_MinimizeWindow(FWindow);
    else SDL_RestoreWindow(FWindow);
  }

  void SetClipboardText(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }

  bool GetClipboardText(std::string& text) override {
    if (!SDL_HasClipboardText()) {
      text.clear();
      return true;
    }
    char* t = SDL_GetClipboardText();
    if (!t) return false;
    text = t;
    SDL_free(t);
    return true;
  }

private:
  // The whole screen is presented again at the next chance (the window surface was lost).
  void ShowAllAgain() {
    FSurfaceStale = true;
    if (!ScreenInitialized()) return;
    const Surface& screen = ScreenSurface();
    bx_win::MarkDirty(RECT{0, 0, screen.Width(), screen.Height()});
  }

  // The text the desktop typed with a key comes as the event right after the key's own.
  static std::string TakeKeyText() {
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 || next.type != SDL_TEXTINPUT)
      return {};
    if (SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) != 1) return {};
    return next.text.text;
  }

  void HandleKey(const SDL_KeyboardEvent& e) {
    const bool down = e.type == SDL_KEYDOWN;
    const SDL_Keysym& key = e.keysym;
    const TSdlKey k = KeyFromSdl(key);
    // The lock keys follow the desktop's state; a lock key's own press toggles it there.
    const bool numLock = key.mod & KMOD_NUM, capsLock = key.mod & KMOD_CAPS;
    SetKeyToggle(VK_NUMLOCK, k.vk == VK_NUMLOCK && down ? !numLock : numLock);
    SetKeyToggle(VK_CAPITAL, k.vk == VK_CAPITAL && down ? !capsLock : capsLock);
    const std::string text = down ? TakeKeyText() : std::string();
    if (!k.vk) {
      if (!text.empty()) InjectText(text);
      return;
    }
    // AltGr holds Ctrl with the right Alt, so that its characters are plain characters, not
    // menu keys.
    if (down && !FAltGrCtrl && TypedWithAltGr(key, text)) {
      InjectDesktopKey(VK_LCONTROL, true, false);
      FAltGrCtrl = true;
    }
    InjectDesktopKey(k.vk, down, k.extended, text);
    if (!down && k.vk == VK_RMENU && FAltGrCtrl) {
      InjectDesktopKey(VK_LCONTROL, false, false);
      FAltGrCtrl = false;
    }
  }

  void Handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_MOUSEMOTION: InjectMouseMove(e.motion.x / FScale, e.motion.y / FScale); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        InjectMouseMove(e.button.x / FScale, e.button.y / FScale);
        InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      case SDL_MOUSEWHEEL:
        if (e.wheel.y) InjectMouseWheel(e.wheel.y * WHEEL_DELTA, false);
        if (e.wheel.x) InjectMouseWheel(e.wheel.x * WHEEL_DELTA, true);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: HandleKey(e.key); break;
      case SDL_TEXTINPUT:
        // Text that came without a key of its own: input methods, composed sequences.
        InjectText(e.text.text);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetApplicationActive(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetApplicationActive(false);
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
          // The surface still holds the picture unless the window was resized meanwhile.
          if (FShown && !FSurfaceStale && SDL_GetWindowSurface(FWindow) == FShown) SDL_UpdateWindowSurface(FWindow);
          else ShowAllAgain();
        }
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) SetDesktopMinimized(true);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) SetDesktopMinimized(false);
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          // SDL makes a new window surface: show everything on it, also when the screen keeps its size.
          ResizeScreen(std::max(1, e.window.data1 / FScale), std::max(1, e.window.data2 / FScale));
          ShowAllAgain();
        }
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) InjectDesktopClose();
        break;
      case SDL_QUIT: InjectDesktopClose(); break;
    }
  }

  bool FVideo = false;  // SDL's video started for this backend
  SDL_Window* FWindow = nullptr;
  SDL_Surface* FShown = nullptr;  // the window surface that holds the picture
  bool FSurfaceStale = false;     // the window was resized: its surface is made anew
  int FWidth = 0, FHeight = 0;    // the screen's size as last presented
  int FScale = 1;
  bool FAltGrCtrl = false;  // the Ctrl that AltGr holds down
  Uint32 FWakeEvent = Uint32(-1);
  std::map<int, SDL_Cursor*> FCursors;
};

}  // namespace

std::unique_ptr<TDisplayBackend> CreateSdlBackend(const char* title, int width, int height, int scale) {
  auto b = std::make_unique<TSdlBackend>();
  if (!b->Open(title, width, height, scale)) return nullptr;
  return b;
}

std::unique_ptr<TDisplayBackend> CreateFittedSdlBackend(const char* title, int& width, int& height, int scale) {
  auto b = std::make_unique<TSdlBackend>();
  if (!b->Open(title, width, height, scale, true)) return nullptr;
  return b;
}
