// The SDL2 display backend: the screen in a resizable desktop window, SDL input fed into the
// window system as injected input, text input, window focus as application activation, the
// OS clipboard for text and the system cursor shapes.

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <map>

#include "platform/gdi/Surface.h"
#include "platform/win/Screen.h"

namespace {

UINT VkFromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return UINT('A' + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return UINT('0' + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + UINT(k - SDLK_F1);
  switch (k) {
    case SDLK_RETURN: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LSHIFT: return VK_LSHIFT;
    case SDLK_RSHIFT: return VK_RSHIFT;
    case SDLK_LCTRL: return VK_LCONTROL;
    case SDLK_RCTRL: return VK_RCONTROL;
    case SDLK_LALT: return VK_LMENU;
    case SDLK_RALT: return VK_RMENU;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_QUOTE: return VK_OEM_7;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_APPLICATION: return VK_APPS;
  }
  return 0;
}

class TSdlBackend : public TDisplayBackend {
public:
  bool Open(const char* title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    FWindow = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                               SDL_WINDOW_RESIZABLE);
    if (!FWindow) return false;
    FRenderer = SDL_CreateRenderer(FWindow, -1, SDL_RENDERER_SOFTWARE);
    if (!FRenderer) return false;
    SDL_RenderSetLogicalSize(FRenderer, width, height);
    FTexture = SDL_CreateTexture(FRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!FTexture) return false;
    FWidth = width;
    FHeight = height;
    FWakeEvent = SDL_RegisterEvents(1);
    SDL_StartTextInput();
    return true;
  }

  ~TSdlBackend() override {
    for (auto& [id, c] : FCursors) SDL_FreeCursor(c);
    if (FTexture) SDL_DestroyTexture(FTexture);
    if (FRenderer) SDL_DestroyRenderer(FRenderer);
    if (FWindow) SDL_DestroyWindow(FWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  void PumpEvents(int timeoutMs) override {
    SDL_Event e;
    bool got = timeoutMs > 0 ? SDL_WaitEventTimeout(&e, timeoutMs) != 0 : SDL_PollEvent(&e) != 0;
    while (got) {
      Handle(e);
      got = SDL_PollEvent(&e) != 0;
    }
  }

  void Present(const Surface& screen, const RECT& changed) override {
    if (screen.BitsPerPixel() != 32) return;
    if (screen.Width() != FWidth || screen.Height() != FHeight) {
      // The screen was resized: a new texture, all of it shown.
      SDL_Texture* t = SDL_CreateTexture(FRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         screen.Width(), screen.Height());
      if (!t) return;
      SDL_DestroyTexture(FTexture);
      FTexture = t;
      FWidth = screen.Width();
      FHeight = screen.Height();
      SDL_RenderSetLogicalSize(FRenderer, FWidth, FHeight);
      Present(screen, RECT{0, 0, FWidth, FHeight});
      return;
    }
    RECT r = changed;
    r.left = std::max<LONG>(0, r.left);
    r.top = std::max<LONG>(0, r.top);
    r.right = std::min<LONG>(FWidth, r.right);
    r.bottom = std::min<LONG>(FHeight, r.bottom);
    if (r.right > r.left && r.bottom > r.top) {
      SDL_Rect sr{int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)};
      const uint8_t* row = screen.ScanLine(int(r.top)) + size_t(r.left) * 4;
      int pitch = screen.BottomUp() ? -screen.Stride() : screen.Stride();
      SDL_UpdateTexture(FTexture, &sr, row, pitch);
    }
    SDL_RenderClear(FRenderer);
    SDL_RenderCopy(FRenderer, FTexture, nullptr, nullptr);
    SDL_RenderPresent(FRenderer);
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
  void Handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_MOUSEMOTION: InjectMouseMove(e.motion.x, e.motion.y); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        InjectMouseMove(e.button.x, e.button.y);
        InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      case SDL_MOUSEWHEEL:
        if (e.wheel.y) InjectMouseWheel(e.wheel.y * WHEEL_DELTA, false);
        if (e.wheel.x) InjectMouseWheel(e.wheel.x * WHEEL_DELTA, true);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        UINT vk = VkFromSdl(e.key.keysym.sym);
        if (vk) InjectKey(vk, e.type == SDL_KEYDOWN);
        break;
      }
      case SDL_TEXTINPUT: {
        // Plain ASCII comes from the key messages through TranslateMessage; other text here.
        const unsigned char* t = reinterpret_cast<const unsigned char*>(e.text.text);
        if (t[0] >= 0x80) InjectText(e.text.text);
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetApplicationActive(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetApplicationActive(false);
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
          SDL_RenderClear(FRenderer);
          SDL_RenderCopy(FRenderer, FTexture, nullptr, nullptr);
          SDL_RenderPresent(FRenderer);
        }
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ResizeScreen(e.window.data1, e.window.data2);
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) PostQuitMessage(0);
        break;
      case SDL_QUIT: PostQuitMessage(0); break;
    }
  }

  SDL_Window* FWindow = nullptr;
  SDL_Renderer* FRenderer = nullptr;
  SDL_Texture* FTexture = nullptr;
  int FWidth = 0, FHeight = 0;
  Uint32 FWakeEvent = Uint32(-1);
  std::map<int, SDL_Cursor*> FCursors;
};

}  // namespace

std::unique_ptr<TDisplayBackend> CreateSdlBackend(const char* title, int width, int height) {
  auto b = std::make_unique<TSdlBackend>();
  if (!b->Open(title, width, height)) return nullptr;
  return b;
}
