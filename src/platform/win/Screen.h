#pragma once
// The one virtual screen and the display backend that shows it.
//
// InitScreen makes the screen (and the desktop window) and resets the whole window system:
// every window, class registered by the program, timer, hook and input state goes. The headless
// backend (the default) keeps the screen in memory; input is injected with the calls below and
// goes through the same path as real input (hooks, hit testing, activation, capture).
// The SDL2 backend (CreateSdlBackend) shows the screen in a resizable desktop window and feeds
// the window's input, text, focus and clipboard into the same calls.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/Windows.h"

class Surface;

class TDisplayBackend {
public:
  virtual ~TDisplayBackend() = default;
  // Called on the window thread while it waits for messages: fetch events (feeding them in
  // through the Inject calls) and return within about timeoutMs, or as soon as an event came
  // (or WakeUp was called). 0 only looks; a negative time waits until an event or a wake-up.
  // The window system asks for no more than the time to its next timer, caret blink or hover.
  virtual void PumpEvents(int timeoutMs) = 0;
  // Shows the changed part of the composed screen.
  virtual void Present(const Surface& screen, const RECT& changed) = 0;
  // Called from any thread when a message was posted, so that a waiting PumpEvents returns.
  virtual void WakeUp() {}
  virtual void SetCursorShape(int systemCursorId) {}
  // Iconifies or restores the backend's window.
  virtual void SetMinimized(bool minimized) {}
  virtual void SetClipboardText(const std::string& text) {}
  virtual bool GetClipboardText(std::string& text) { return false; }
  // How many device pixels show one pixel of the screen, across and down.
  virtual int Scale() const { return 1; }
  // The picture the backend shows, at its own size as 0x00RRGGBB rows (false when it keeps none).
  virtual bool CaptureFrame(std::vector<uint32_t>& pixels, int& width, int& height) { return false; }
};

void InitScreen(int width, int height, std::unique_ptr<TDisplayBackend> backend = nullptr);
// Destroys every window and frees the screen (InitScreen may be called again).
void ShutdownScreen();
bool ScreenInitialized();
// Called after every InitScreen, once the desktop exists: whoever keeps hidden windows that
// must outlive a screen (the listeners of system broadcasts) makes them again there. An id
// for RemoveScreenStartHandler (which may be called at any time, also from a handler).
int AddScreenStartHandler(std::function<void()> handler);
void RemoveScreenStartHandler(int id);
// Gives the screen a new size (the backend's window was resized): maximized windows follow the
// work area, every window hears WM_DISPLAYCHANGE and the screen repaints.
void ResizeScreen(int width, int height);

// The monitors the screen is divided into, each with its rectangle, work area and primary flag
// (MONITORINFOF_PRIMARY), in the order EnumDisplayMonitors reports them. Empty (the default of
// every new screen): one primary monitor covering the screen with SPI_GETWORKAREA's work area.
// With a layout, SPI_GETWORKAREA and SPI_SETWORKAREA act on the primary monitor's work area;
// work areas are clipped to their monitors, monitors with no area are dropped.
void SetMonitorLayout(const std::vector<MONITORINFO>& monitors);

// The desktop window shown by the backend is minimized (iconified) or shown. The backend
// reports the user's own minimizing and restoring here too. A new screen starts shown.
void SetDesktopMinimized(bool minimized);
bool DesktopMinimized();

// The surface every non-layered window draws on.
Surface& ScreenSurface();
// The screen as shown: layered windows composed over the screen surface.
const Surface& ComposeScreen();
bool SaveScreenPng(const std::string& fileName);
// One pixel of the composed screen as 0x00RRGGBB.
uint32_t ScreenPixel(int x, int y);

// ---- Input (window thread) ----------------------------------------------------------------------
// Buttons: 0 left, 1 right, 2 middle (physical buttons; SwapMouseButton swaps the messages).
void InjectMouseMove(int x, int y);
void InjectMouseButton(int button, bool down);
void InjectClick(int x, int y, int button = 0);  // move, press, release
void InjectMouseWheel(int delta, bool horizontal = false);
// A key with no text of its own (tests, programs sending keys): TranslateMessage makes its
// characters from the key table. The keys apart from the number pad carry the extended bit.
void InjectKey(UINT vk, bool down);
void InjectKeyPress(UINT vk);  // down and up
// A key of the desktop's keyboard: its virtual key from the user's layout, its extended bit and
// the text it typed there (UTF-8; empty for keys that type nothing, such as a dead key).
// TranslateMessage makes that text the key's characters (WM_CHAR, or WM_SYSCHAR after a menu
// key); of the key table it only takes the control characters (Enter, Tab, Ctrl+letter...).
void InjectDesktopKey(UINT vk, bool down, bool extended, const std::string& text = {});
// Sets the toggle state of a lock key (VK_NUMLOCK, VK_CAPITAL, VK_SCROLL) to the desktop's.
void SetKeyToggle(UINT vk, bool on);
void InjectChar(uint32_t codePoint);  // a WM_CHAR to the focus window (text input of the backend)
void InjectText(const std::string& utf8);
// The application gained or lost the user (the backend's window focus): WM_ACTIVATEAPP and the
// activation messages of the active window.
void SetApplicationActive(bool active);
bool ApplicationActive();

// The user asked the desktop window to close (its close box, or the desktop ending the
// session). A program with a main form installs a handler that closes the form by its own path
// (questions, settings); without a handler the message loop ends (WM_QUIT). The SDL2 backend
// calls InjectDesktopClose; tests call it to do what the close box does. SetDesktopCloseHandler
// answers the previous handler; an empty one puts the default back.
std::function<void()> SetDesktopCloseHandler(std::function<void()> handler);
void InjectDesktopClose();

// Tests: called on the window thread whenever it is about to wait for messages (inside
// GetMessage, WaitMessage and every modal loop), so that a test can inject input or move the
// clock while a nested loop runs. Not called again while it runs. nullptr removes it.
void SetIdleHandler(std::function<void()> handler);

// How many times the window thread has gone to sleep waiting for messages (in GetMessage,
// WaitMessage and the loops built on them) since the process started: a window at rest sleeps
// until its next timer, caret blink or posted message, never in short slices.
uint64_t MessageWaitCount();

// Dispatches every message that is ready now (posted, input, paint, due timers) and returns.
// maxMessages bounds the work (0 = no bound).
int ProcessMessages(int maxMessages = 0);
// Paints every window that needs it (WM_NCPAINT / WM_PAINT), then presents the screen.
void UpdateScreen();

// ---- Backends -------------------------------------------------------------------------------------
// The SDL2 window backend; nullptr when no display is available (SDL's drivers that show
// nothing, offscreen and dummy, count as none unless SDL_VIDEODRIVER names them, as tests do).
// The screen is copied into the desktop window's own surface, without a GPU path (unless
// SDL_FRAMEBUFFER_ACCELERATION in the environment asks SDL for one). The desktop window shows each
// screen pixel as a square of scale x scale (nearest neighbour), mouse positions mapped back;
// scale 0 chooses: the BRELVOX_SCALE environment variable, else the settings store's
// "\Software\Brelvox\Appearance" integer "Scale", else the desktop's scale (its DPI / 96,
// from 144 DPI on), else 1.
std::unique_ptr<TDisplayBackend> CreateSdlBackend(const char* title, int width, int height, int scale = 0);
// The same for a screen of at most width x height: both are made smaller when the usable area
// of the desktop's first display, at the chosen scale, is smaller; they give the size taken
// (for InitScreen).
std::unique_ptr<TDisplayBackend> CreateFittedSdlBackend(const char* title, int& width, int& height, int scale = 0);
