#pragma once
// Private state of the window system, shared by its units.

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/Surface.h"
#include "platform/win/Screen.h"
#include "platform/win/Windows.h"

namespace bx_win {

struct WndClass {
  std::string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int clsExtra = 0, wndExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  bool system = false;     // the window system's own: never unregistered
  bool creatable = false;  // a system class that programs may create windows of
};

struct ScrollBar {
  int min = 0, max = 100, pos = 0, trackPos = 0;
  UINT page = 0;
  UINT disabledArrows = 0;
  bool tracking = false;
};

struct Wnd {
  HWND handle = nullptr;
  std::shared_ptr<WndClass> cls;
  WNDPROC proc = nullptr;
  DWORD style = 0, exStyle = 0;
  LONG_PTR id = 0, userData = 0;
  HINSTANCE instance = nullptr;
  std::string text;
  std::vector<uint8_t> extra;
  HWND parent = nullptr, owner = nullptr;
  std::vector<HWND> children;  // z-order, top first
  RECT rect;    // window rectangle in the parent's client coordinates
  RECT client;  // client rectangle in window coordinates
  HRGN update = nullptr;  // client coordinates
  bool erase = false, ncPaint = false, internalPaint = false;
  bool redraw = true;
  bool ncActive = false;
  HICON icon = nullptr, iconSmall = nullptr;  // WM_SETICON: not owned
  HRGN windowRgn = nullptr;  // window coordinates
  bool destroying = false, destroyed = false, created = false;
  RECT restoreRect;
  bool hasRestore = false;
  std::map<std::string, HANDLE> props;
  ScrollBar bars[2];
  bool barVisible[2] = {false, false};
  // Layered windows: their own surface, composed over the screen.
  std::unique_ptr<Surface> layer;
  bool perPixelAlpha = false;
  bool contentGiven = false;  // UpdateLayeredWindow: no painting
  BYTE alpha = 255;
  COLORREF colorKey = 0;
  DWORD layeredFlags = 0;
  HWND mdiActive = nullptr;  // an MDI client window: its active child
};

struct RawInput {
  enum Kind { Move, Button, Wheel, Key, Char } kind = Move;
  // Names the entry while it is cooked: acting on it may run a nested loop that takes others.
  uint64_t seq = 0;
  POINT pt;
  int button = 0;
  bool down = false;
  int delta = 0;
  bool horizontal = false;
  UINT vk = 0;
  uint32_t ch = 0;
  DWORD time = 0;
  bool extended = false;  // the key's extended bit (lParam bit 24)
  // A key of the desktop's keyboard carries the characters it typed in the user's layout.
  bool desktop = false;
  std::u32string text;
};

// The characters of the latest desktop keys, found by the number their key message carries in
// MSG::lPrivate (a short ring: TranslateMessage runs right after the key is taken).
struct KeyText {
  DWORD id = 0;
  std::u32string text;
};
// lPrivate of a desktop key looked at without being taken: its characters are not known.
constexpr DWORD kDesktopKeyUnrecorded = 0xFFFFFFFFu;

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT interval = 0;
  uint64_t due = 0;
  uint64_t seq = 0;
  TIMERPROC proc = nullptr;
};

struct Hook {
  uintptr_t id = 0;  // the HHOOK value, never reused
  int type = 0;
  HOOKPROC proc = nullptr;
  bool removed = false;
};

struct State {
  // Posting (any thread)
  std::mutex postLock;
  TDisplayBackend* wakeTarget = nullptr;  // under postLock
  std::condition_variable postCv;
  std::deque<MSG> posted;
  bool quitPosted = false;
  int quitCode = 0;
  uint64_t postCount = 0;  // every post and quit counts: a wait ends when it changes

  std::thread::id windowThread;
  std::map<uintptr_t, std::shared_ptr<Wnd>> windows;
  uintptr_t nextHandle = 0x20000;
  std::map<std::string, std::shared_ptr<WndClass>> classes;  // upper-case names
  HWND desktop = nullptr;
  HWND lockedWindow = nullptr;  // LockWindowUpdate
  HWND messageRoot = nullptr;

  std::unique_ptr<Surface> screen;
  std::unique_ptr<Surface> composed;
  std::unique_ptr<TDisplayBackend> backend;
  RECT dirty;  // screen area changed since the last Present
  bool appActive = true;
  HWND lastActiveBeforeDeactivate = nullptr;

  std::deque<RawInput> input;
  uint64_t inputSeq = 0;
  std::deque<KeyText> keyTexts;
  DWORD nextKeyTextId = 1;
  HWND focus = nullptr, active = nullptr, capture = nullptr;
  uint8_t keyState[256] = {};
  // Another key went down while Alt was held: Alt's release is then a plain key-up.
  bool altCombined = false;
  uint8_t asyncState[256] = {};
  POINT cursorPos;
  bool swapButtons = false;
  int scrollWidth = 16, scrollHeight = 16;  // the non-client metrics' scroll-bar sizes
  HWND lastMouseHwnd = nullptr;
  int lastHit = HTNOWHERE;
  // Double clicks
  UINT lastClickMsg = 0;
  HWND lastClickHwnd = nullptr;
  DWORD lastClickTime = 0;
  POINT lastClickPt;
  bool lastWasDouble = false;
  UINT doubleClickTime = 500;
  // Mouse tracking
  HWND trackHwnd = nullptr;
  DWORD trackFlags = 0;
  DWORD hoverTime = 400;
  uint64_t hoverStart = 0;
  POINT hoverPt;
  bool hoverPending = false;

  std::vector<Timer> timers;
  uint64_t timerSeq = 0;
  UINT_PTR nextThreadTimerId = 0x7FFF0000;

  std::map<int, std::vector<std::shared_ptr<Hook>>> hooks;  // newest first
  int hookDepth = 0;
  uintptr_t nextHookId = 0x1000;

  DWORD messageTime = 0;
  POINT messagePos;
  std::map<HDC, HWND> dcs;
  std::map<std::string, UINT> registeredMessages;
  UINT nextRegisteredMessage = 0xC000;
  DWORD lastError = 0;
  std::function<void()> idleHandler;
  bool inIdle = false;
  uint64_t waitCount = 0;  // the times the window thread went to sleep waiting for messages

  // Cursor and caret
  HCURSOR cursor = nullptr;
  int cursorShowCount = 0;
  struct Caret {
    HWND hwnd = nullptr;
    int width = 0, height = 0;
    POINT pos;
    int hideCount = 1;
    bool on = false;  // drawn right now
    uint64_t lastToggle = 0;
    HBITMAP bitmap = nullptr;
  } caret;
  UINT caretBlinkTime = 530;

  // Clipboard
  bool clipboardOpen = false;
  HWND clipboardOwner = nullptr;
  std::map<UINT, std::string> clipboard;
  HBITMAP clipboardBitmap = nullptr;
  std::map<std::string, UINT> clipboardFormats;
  UINT nextClipboardFormat = 0xC000;

  // System values
  RECT workArea;
  bool workAreaSet = false;
  std::vector<MONITORINFO> monitors;  // empty: one monitor, the screen
  bool desktopMinimized = false;
  UINT wheelLines = 3;
  DWORD versionPlatform = 2, versionMajor = 5, versionMinor = 1;  // NT 5.1
  int beepCount = 0;
  bool menuAnimation = false, menuFade = false, dropShadow = true, flatMenu = false;
};

State& S();
// The place of the primary monitor in a monitor layout (the first flagged primary, else 0).
size_t PrimaryMonitorIndex();
void CheckInit();
bool OnWindowThread();

Wnd* W(HWND hwnd);  // nullptr for a bad or destroyed handle
std::shared_ptr<Wnd> WRef(HWND hwnd);
inline HWND H(const Wnd* w) { return w ? w->handle : nullptr; }
Wnd* Parent(const Wnd* w);  // nullptr for the desktop and message root
bool IsTopLevel(const Wnd* w);  // parent is the desktop
Wnd* Root(Wnd* w);              // the ancestor just below the desktop (or the message root)
bool IsOnScreen(const Wnd* w);  // under the desktop, not message-only

RECT WindowScreenRect(const Wnd* w);
RECT ClientScreenRect(const Wnd* w);
bool VisibleChain(const Wnd* w);  // the window and its ancestors have WS_VISIBLE and redraw on

// The visible part of a window in screen coordinates (client area or whole window); children
// are excluded. A new region (caller deletes).
HRGN VisibleRegion(Wnd* w, bool clientOnly, bool clipChildren = true);
// The surface a window draws on and the offset from screen to surface coordinates.
Surface* TargetSurface(Wnd* w, POINT* screenToSurface);
// Moves the window and screen DCs still out that draw on one surface onto its replacement
// (a new screen, a layered window's new layer), before the old one goes.
void MoveDCsToSurface(const Surface* from, Surface* to);
// Marks the screen area for the next Present.
void MarkDirty(const RECT& screenRect);
// Every window under the screen region repaints there (clients erase, frames redraw).
void InvalidateScreenRegion(HRGN screenRgn, Wnd* except = nullptr);
void InvalidateWhole(Wnd* w, bool children);
void FreeWindowPaintState(Wnd* w);

// Non-client layout (window coordinates)
struct NcLayout {
  int border = 0;     // outer frame thickness
  int edge = 0;       // client / static edge thickness
  int caption = 0;    // caption height (0: none)
  bool toolWindow = false;
  RECT captionRect;   // window coordinates
  RECT closeBtn, maxBtn, minBtn, sysMenu;
  RECT vscroll, hscroll, grip;  // empty when absent
};
NcLayout ComputeNcLayout(const Wnd* w, const RECT& windowRect);
RECT DefaultClientRect(const Wnd* w, const RECT& windowRect);  // window coordinates
int DefaultHitTest(Wnd* w, POINT screen);
void DrawNonClient(Wnd* w, HDC dc = nullptr);
bool HasBar(const Wnd* w, int bar);
void ScrollBarGeometry(const Wnd* w, int bar, RECT* barRect, int* arrow, int* thumbTop, int* thumbBottom);
void TrackScrollBar(Wnd* w, int bar, POINT screen);
void TrackNcButton(Wnd* w, int hit);
void MoveSizeLoop(Wnd* w, UINT command, POINT screen);

// Messages
LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
std::u32string DecodeUtf8(const std::string& utf8);
// Keeps the characters of a desktop key taken from the queue; the number goes in its MSG.
DWORD RecordKeyText(const std::u32string& text);
bool FindKeyText(DWORD id, std::u32string& text);
void PostFront(const MSG& msg);
LRESULT CallHooks(int type, int code, WPARAM wParam, LPARAM lParam);
bool HasHooks(int type);
void KillWindowTimers(HWND hwnd);
bool NextTimer(HWND filter, uint64_t* dueOut);

// Windows
void ActivateWindow(Wnd* w, UINT how);  // nullptr deactivates
bool CanActivate(const Wnd* w);
void ActivateNext(Wnd* leaving);
void FocusLost(Wnd* w);  // focus/capture/active inside a window that hides or dies
bool ShowInternal(Wnd* w, int cmd);

// Input
bool CookInput(MSG* msg, HWND filterHwnd, UINT fmin, UINT fmax, bool remove);
bool InputPending();
// The window the mouse input at the point goes to; a disabled top-level window answers with
// HTERROR unless skipDisabled (WindowFromPoint) passes over it.
HWND HitTestPoint(POINT screen, int* hit, bool skipDisabled = false);
void CheckMouseLeave();
void CheckHover();
void CaretBlinkTick();
// When the caret blinks next (false when no caret blinks).
bool NextCaretBlink(uint64_t* dueOut);
void CaretHideForPaint(Wnd* w, bool hide);
void ResetInput();
void ResetMisc();
void InitSystemClasses();
// The MDI client class's procedure, and what the default handling of a child (WS_EX_MDICHILD)
// tells its client: it was clicked or shown (activate it), or hidden (let another take over).
LRESULT MDIClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void MDIChildShown(Wnd* child, bool shown);
void MDIActivateFromClick(HWND target);
void ResetSounds();
void ApplyCursorForBackend();

bool MsgInFilter(const MSG& m, HWND filterHwnd, UINT fmin, UINT fmax);
constexpr int ToolCaptionHeight = 15;

}  // namespace bx_win
