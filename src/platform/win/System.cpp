// The screen and its backend, system metrics and parameters, the monitor, cursors, the caret,
// the clipboard and the small system calls.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/gdi/DC.h"
#include "platform/gdi/Internal.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Png.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/Resources.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/SysColors.h"
#include "platform/rtl/Clock.h"
#include "platform/win/Internal.h"
#include "platform/win/SystemInfo.h"

namespace bx_win {

struct CursorObj {
  int systemId = 0;
  HBITMAP bitmap = nullptr;
  int hotX = 0, hotY = 0;
  bool shared = false;
  bool isIcon = false;
};

static std::map<int, std::unique_ptr<CursorObj>>& SystemCursors() {
  static auto* m = new std::map<int, std::unique_ptr<CursorObj>>();
  return *m;
}
static std::map<CursorObj*, std::unique_ptr<CursorObj>>& OwnCursors() {
  static auto* m = new std::map<CursorObj*, std::unique_ptr<CursorObj>>();
  return *m;
}

static CursorObj* AsCursor(HCURSOR c) {
  auto* p = reinterpret_cast<CursorObj*>(c);
  if (!p) return nullptr;
  for (auto& [id, obj] : SystemCursors())
    if (obj.get() == p) return p;
  if (OwnCursors().count(p)) return p;
  return nullptr;
}

void ApplyCursorForBackend() {
  State& s = S();
  if (!s.backend) return;
  CursorObj* c = AsCursor(s.cursor);
  s.backend->SetCursorShape(c ? (c->systemId ? c->systemId : IDC_ARROW) : 0);
}

bool NextCaretBlink(uint64_t* dueOut) {
  State& s = S();
  const auto& c = s.caret;
  if (!W(c.hwnd) || c.hideCount > 0 || s.caretBlinkTime == 0) return false;
  *dueOut = c.lastToggle + s.caretBlinkTime;
  return true;
}

void CaretBlinkTick() {
  State& s = S();
  auto& c = s.caret;
  if (!W(c.hwnd) || c.hideCount > 0 || s.caretBlinkTime == 0) return;
  uint64_t now = GetTickCount64();
  if (now - c.lastToggle < s.caretBlinkTime) return;
  c.lastToggle = now;
  HDC dc = GetDC(c.hwnd);
  RECT r{c.pos.x, c.pos.y, c.pos.x + c.width, c.pos.y + c.height};
  InvertRect(dc, &r);
  ReleaseDC(c.hwnd, dc);
  c.on = !c.on;
}

static void CaretDraw() {
  State& s = S();
  auto& c = s.caret;
  if (!W(c.hwnd)) return;
  HDC dc = GetDC(c.hwnd);
  RECT r{c.pos.x, c.pos.y, c.pos.x + c.width, c.pos.y + c.height};
  InvertRect(dc, &r);
  ReleaseDC(c.hwnd, dc);
  c.on = !c.on;
  c.lastToggle = GetTickCount64();
}

// The fonts of the non-client metrics as a program last set them; until then the fixed ones.
struct NonClientFonts {
  bool set = false;
  LOGFONT caption, smCaption, menu, status, message;
};

NonClientFonts& KeptNonClientFonts() {
  static NonClientFonts fonts;
  return fonts;
}

void ResetMisc() {
  State& s = S();
  ResetSounds();
  KeptNonClientFonts().set = false;
  s.caret = State::Caret{};
  s.clipboardOpen = false;
  s.clipboardOwner = nullptr;
  s.clipboard.clear();
  if (s.clipboardBitmap) DeleteObject(s.clipboardBitmap);
  s.clipboardBitmap = nullptr;
  s.cursor = nullptr;
  s.cursorShowCount = 0;
  s.workAreaSet = false;
  s.monitors.clear();
  s.desktopMinimized = false;
  s.wheelLines = 3;
  s.versionPlatform = VER_PLATFORM_WIN32_NT;
  s.versionMajor = 5;
  s.versionMinor = 1;
  s.beepCount = 0;
  s.scrollWidth = s.scrollHeight = 16;
  s.caretBlinkTime = 530;
  s.menuAnimation = s.menuFade = s.flatMenu = false;
  s.dropShadow = true;
  s.dirty = RECT{};
}

}  // namespace bx_win

using namespace bx_win;

// ---- The screen -----------------------------------------------------------------------------------------

void ShutdownScreen() {
  State& s = S();
  if (!s.screen) return;
  s.windowThread = std::this_thread::get_id();
  for (HWND root : {s.messageRoot, s.desktop}) {
    for (;;) {
      Wnd* r = W(root);
      if (!r || r->children.empty()) break;
      HWND h = r->children.front();
      bool destroyed = false;
      try {
        destroyed = DestroyWindow(h);
      } catch (...) {
        destroyed = !IsWindow(h);  // a procedure threw while closing down: the window is gone anyway
      }
      if (!destroyed) {
        auto& v = r->children;
        v.erase(std::remove(v.begin(), v.end(), h), v.end());
      }
    }
  }
  for (auto& [h, dcInfo] : s.dcs) DeleteDC(h);
  s.dcs.clear();
  for (auto& [h, w] : s.windows) FreeWindowPaintState(w.get());
  s.windows.clear();
  s.classes.clear();
  s.timers.clear();
  s.hooks.clear();
  {
    std::lock_guard<std::mutex> lock(s.postLock);
    s.posted.clear();
    s.quitPosted = false;
  }
  ResetInput();
  ResetMisc();
  s.desktop = s.messageRoot = nullptr;
  s.idleHandler = nullptr;
  {
    std::lock_guard<std::mutex> lock(s.postLock);
    s.wakeTarget = nullptr;
  }
  s.lockedWindow = nullptr;
  s.backend.reset();
  s.composed.reset();
  s.screen.reset();
}

namespace {
// The screen start handlers outlive every screen (and the program's own statics).
struct ScreenStartHandlers {
  std::vector<std::pair<int, std::function<void()>>> list;
  int next = 1;
};
ScreenStartHandlers& StartHandlers() {
  static auto* handlers = new ScreenStartHandlers;
  return *handlers;
}
}  // namespace

int AddScreenStartHandler(std::function<void()> handler) {
  ScreenStartHandlers& h = StartHandlers();
  h.list.emplace_back(h.next, std::move(handler));
  return h.next++;
}

void RemoveScreenStartHandler(int id) {
  auto& list = StartHandlers().list;
  list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& e) { return e.first == id; }), list.end());
}

namespace {
// The system colours changed (gdi's SetSysColors/ResetSysColors): every top-level and message
// window hears WM_SYSCOLORCHANGE and the screen repaints. Only on the window thread of a screen.
void TellSysColorsChanged() {
  if (!ScreenInitialized() || !OnWindowThread()) return;
  BroadcastSystemMessage(WM_SYSCOLORCHANGE, 0, 0);
  InvalidateRect(nullptr, nullptr, TRUE);
}
}  // namespace

void InitScreen(int width, int height, std::unique_ptr<TDisplayBackend> backend) {
  State& s = S();
  bx_gdi::SetSysColorsChangedHandler(&TellSysColorsChanged);
  if (s.screen) ShutdownScreen();
  s.windowThread = std::this_thread::get_id();
  width = std::clamp(width, 1, 16384);
  height = std::clamp(height, 1, 16384);
  s.screen = std::make_unique<Surface>(width, height, 32);
  ResetInput();
  ResetMisc();
  s.backend = std::move(backend);
  {
    std::lock_guard<std::mutex> lock(s.postLock);
    s.wakeTarget = s.backend.get();
  }
  InitSystemClasses();
  if (Wnd* d = W(s.desktop)) InvalidateWhole(d, false);
  s.dirty = RECT{0, 0, width, height};
  // A handler may remove itself or others: each one still registered is called once.
  std::vector<int> ids;
  for (const auto& e : StartHandlers().list) ids.push_back(e.first);
  for (int id : ids) {
    const auto& list = StartHandlers().list;
    auto it = std::find_if(list.begin(), list.end(), [id](const auto& e) { return e.first == id; });
    if (it == list.end()) continue;
    std::function<void()> handler = it->second;
    handler();
  }
}

void ResizeScreen(int width, int height) {
  CheckInit();
  State& s = S();
  width = std::clamp(width, 1, 16384);
  height = std::clamp(height, 1, 16384);
  if (width == s.screen->Width() && height == s.screen->Height()) return;
  // The DCs still out (a canvas keeps its window's DC) draw on the new screen.
  auto screen = std::make_unique<Surface>(width, height, 32);
  MoveDCsToSurface(s.screen.get(), screen.get());
  s.screen = std::move(screen);
  s.composed.reset();
  if (Wnd* d = W(s.desktop)) {
    d->rect = RECT{0, 0, width, height};
    d->client = d->rect;
  }
  if (s.workAreaSet) {
    RECT scr{0, 0, width, height};
    if (!IntersectRect(&s.workArea, &s.workArea, &scr)) s.workAreaSet = false;
  }
  RECT wa;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &wa, 0);
  std::vector<HWND> tops = W(s.desktop)->children;
  for (HWND h : tops) {
    Wnd* w = W(h);
    if (w && (w->style & WS_MAXIMIZE))
      SetWindowPos(h, nullptr, wa.left, wa.top, wa.right - wa.left, wa.bottom - wa.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
  BroadcastSystemMessage(WM_DISPLAYCHANGE, 32, MAKELPARAM(width, height));
  InvalidateRect(nullptr, nullptr, TRUE);
  s.dirty = RECT{0, 0, width, height};
}

void SetIdleHandler(std::function<void()> handler) { S().idleHandler = std::move(handler); }

bool ScreenInitialized() { return S().screen != nullptr; }

Surface& ScreenSurface() {
  CheckInit();
  return *S().screen;
}

bool SaveScreenPng(const std::string& fileName) { return SaveSurfacePng(ComposeScreen(), fileName); }

uint32_t ScreenPixel(int x, int y) { return ComposeScreen().GetPixel32(x, y) & 0xFFFFFFu; }

int ProcessMessages(int maxMessages) {
  CheckInit();
  int n = 0;
  int limit = maxMessages > 0 ? maxMessages : 1000000;
  MSG m;
  while (n < limit && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      PostQuitMessage(int(m.wParam));
      break;
    }
    TranslateMessage(&m);
    DispatchMessage(&m);
    ++n;
  }
  State& s = S();
  if (s.backend && s.dirty.right > s.dirty.left) {
    RECT d = s.dirty;
    s.dirty = RECT{};
    s.backend->Present(ComposeScreen(), d);
  }
  return n;
}

void UpdateScreen() {
  CheckInit();
  MSG m;
  int guard = 0;
  while (guard++ < 100000 && PeekMessage(&m, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessage(&m);
  State& s = S();
  if (s.backend && s.dirty.right > s.dirty.left) {
    RECT d = s.dirty;
    s.dirty = RECT{};
    s.backend->Present(ComposeScreen(), d);
  }
}

// ---- System values --------------------------------------------------------------------------------------

int GetSystemMetrics(int index) {
  CheckInit();
  State& s = S();
  int sw = s.screen->Width(), sh = s.screen->Height();
  RECT wa;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &wa, 0);
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN: return sw;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN: return sh;
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN: return 0;
    case SM_CXVSCROLL:
    case SM_CXHSCROLL:
    case SM_CXHTHUMB: return s.scrollWidth;
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CYVTHUMB: return s.scrollHeight;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CXFOCUSBORDER:
    case SM_CYFOCUSBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYMENU: return 19;
    case SM_CXFULLSCREEN: return wa.right - wa.left;
    case SM_CYFULLSCREEN: return wa.bottom - wa.top - 19;
    case SM_SWAPBUTTON: return s.swapButtons ? 1 : 0;
    case SM_CXMIN:
    case SM_CXMINTRACK: return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK: return 27;
    case SM_CXSIZE:
    case SM_CYSIZE:
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE: return 18;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING: return 75;
    case SM_MENUDROPALIGNMENT: return 0;
    case SM_CYSMCAPTION: return ToolCaptionHeight;
    case SM_CXSMSIZE: return 12;
    case SM_CYSMSIZE: return 14;
    case SM_CXMINIMIZED: return 160;
    case SM_CYMINIMIZED: return 27;
    case SM_CXMAXTRACK: return sw + 12;
    case SM_CYMAXTRACK: return sh + 12;
    case SM_CXMAXIMIZED: return wa.right - wa.left + 8;
    case SM_CYMAXIMIZED: return wa.bottom - wa.top + 8;
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return 13;
    case SM_CMONITORS: return s.monitors.empty() ? 1 : int(s.monitors.size());
    case SM_MOUSEWHEELPRESENT:
    case SM_SAMEDISPLAYFORMAT: return 1;
    case SM_REMOTESESSION: return 0;
  }
  return 0;
}

static void FillFont(LOGFONT& lf, int height, int weight) {
  lf = LOGFONT{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  SetLogFontFaceName(lf, "Tahoma");
}

BOOL SystemParametersInfo(UINT action, UINT uiParam, void* pv, UINT winIni) {
  CheckInit();
  State& s = S();
  auto setBool = [&](bool& field) {
    field = pv != nullptr;
    return TRUE;
  };
  BOOL ok = TRUE;
  bool changed = false;
  switch (action) {
    case SPI_GETWORKAREA:
      if (!pv) return FALSE;
      if (!s.monitors.empty()) {
        *static_cast<RECT*>(pv) = s.monitors[PrimaryMonitorIndex()].rcWork;
        return TRUE;
      }
      *static_cast<RECT*>(pv) = s.workAreaSet ? s.workArea : RECT{0, 0, s.screen->Width(), s.screen->Height()};
      return TRUE;
    case SPI_SETWORKAREA:
      if (!s.monitors.empty()) {
        MONITORINFO& primary = s.monitors[PrimaryMonitorIndex()];
        RECT r = pv ? *static_cast<RECT*>(pv) : primary.rcMonitor;
        if (!IntersectRect(&r, &r, &primary.rcMonitor)) return FALSE;
        primary.rcWork = r;
      } else if (!pv) {
        s.workAreaSet = false;
      } else {
        RECT r = *static_cast<RECT*>(pv);
        RECT scr{0, 0, s.screen->Width(), s.screen->Height()};
        if (!IntersectRect(&r, &r, &scr)) return FALSE;
        s.workArea = r;
        s.workAreaSet = true;
      }
      changed = true;
      break;
    case SPI_GETNONCLIENTMETRICS: {
      if (!pv) return FALSE;
      auto* m = static_cast<NONCLIENTMETRICS*>(pv);
      *m = NONCLIENTMETRICS{};
      m->iScrollWidth = s.scrollWidth;
      m->iScrollHeight = s.scrollHeight;
      m->iCaptionHeight = GetSystemMetrics(SM_CYCAPTION) - 1;
      m->iSmCaptionHeight = GetSystemMetrics(SM_CYSMCAPTION) - 1;
      if (const NonClientFonts& kept = KeptNonClientFonts(); kept.set) {
        m->lfCaptionFont = kept.caption;
        m->lfSmCaptionFont = kept.smCaption;
        m->lfMenuFont = kept.menu;
        m->lfStatusFont = kept.status;
        m->lfMessageFont = kept.message;
        return TRUE;
      }
      FillFont(m->lfCaptionFont, -11, FW_BOLD);
      FillFont(m->lfSmCaptionFont, -11, FW_BOLD);
      FillFont(m->lfMenuFont, -11, FW_NORMAL);
      FillFont(m->lfStatusFont, -11, FW_NORMAL);
      FillFont(m->lfMessageFont, -11, FW_NORMAL);
      return TRUE;
    }
    case SPI_GETICONTITLELOGFONT:
      if (!pv) return FALSE;
      FillFont(*static_cast<LOGFONT*>(pv), -11, FW_NORMAL);
      return TRUE;
    case SPI_GETWHEELSCROLLLINES:
      if (!pv) return FALSE;
      *static_cast<UINT*>(pv) = s.wheelLines;
      return TRUE;
    case SPI_SETWHEELSCROLLLINES:
      s.wheelLines = uiParam;
      changed = true;
      break;
    case SPI_GETWHEELSCROLLCHARS:
      if (!pv) return FALSE;
      *static_cast<UINT*>(pv) = 3;
      return TRUE;
    case SPI_SETDOUBLECLICKTIME:
      SetDoubleClickTime(uiParam);
      changed = true;
      break;
    case SPI_GETMENUANIMATION:
    case SPI_GETMENUFADE:
    case SPI_GETDROPSHADOW:
    case SPI_GETFLATMENU:
    case SPI_GETGRADIENTCAPTIONS:
    case SPI_GETHOTTRACKING:
    case SPI_GETKEYBOARDCUES:
    case SPI_GETCOMBOBOXANIMATION:
    case SPI_GETLISTBOXSMOOTHSCROLLING:
    case SPI_GETSELECTIONFADE:
    case SPI_GETTOOLTIPANIMATION:
    case SPI_GETTOOLTIPFADE:
    case SPI_GETCURSORSHADOW:
    case SPI_GETUIEFFECTS:
    case SPI_GETDRAGFULLWINDOWS:
    case SPI_GETFONTSMOOTHING:
    case SPI_GETBEEP:
    case SPI_GETICONTITLEWRAP:
    case SPI_GETMENUDROPALIGNMENT:
    case SPI_GETACTIVEWINDOWTRACKING: {
      if (!pv) return FALSE;
      BOOL v = FALSE;
      switch (action) {
        case SPI_GETMENUANIMATION: v = s.menuAnimation; break;
        case SPI_GETMENUFADE: v = s.menuFade; break;
        case SPI_GETDROPSHADOW: v = s.dropShadow; break;
        case SPI_GETFLATMENU: v = s.flatMenu; break;
        case SPI_GETGRADIENTCAPTIONS:
        case SPI_GETHOTTRACKING:
        case SPI_GETUIEFFECTS:
        case SPI_GETDRAGFULLWINDOWS:
        case SPI_GETFONTSMOOTHING:
        case SPI_GETBEEP:
        case SPI_GETICONTITLEWRAP: v = TRUE; break;
        default: v = FALSE;
      }
      *static_cast<BOOL*>(pv) = v;
      return TRUE;
    }
    case SPI_SETMENUANIMATION: setBool(s.menuAnimation); changed = true; break;
    case SPI_SETMENUFADE: setBool(s.menuFade); changed = true; break;
    case SPI_GETMENUSHOWDELAY:
      if (!pv) return FALSE;
      *static_cast<UINT*>(pv) = 400;
      return TRUE;
    case SPI_GETMOUSEHOVERWIDTH:
    case SPI_GETMOUSEHOVERHEIGHT:
      if (!pv) return FALSE;
      *static_cast<UINT*>(pv) = 4;
      return TRUE;
    case SPI_GETMOUSEHOVERTIME:
      if (!pv) return FALSE;
      *static_cast<UINT*>(pv) = 400;
      return TRUE;
    case SPI_GETKEYBOARDDELAY:
      if (!pv) return FALSE;
      *static_cast<int*>(pv) = 1;
      return TRUE;
    case SPI_GETKEYBOARDSPEED:
      if (!pv) return FALSE;
      *static_cast<UINT*>(pv) = 31;
      return TRUE;
    case SPI_GETBORDER:
      if (!pv) return FALSE;
      *static_cast<int*>(pv) = 1;
      return TRUE;
    case SPI_SETNONCLIENTMETRICS:
      // The scroll-bar sizes (every bar and SM_ value follows) and the five fonts are kept; the
      // rest is fixed.
      if (pv) {
        const auto* m = static_cast<const NONCLIENTMETRICS*>(pv);
        if (m->iScrollWidth <= 0 || m->iScrollHeight <= 0) return FALSE;
        s.scrollWidth = m->iScrollWidth;
        s.scrollHeight = m->iScrollHeight;
        NonClientFonts& kept = KeptNonClientFonts();
        kept.caption = m->lfCaptionFont;
        kept.smCaption = m->lfSmCaptionFont;
        kept.menu = m->lfMenuFont;
        kept.status = m->lfStatusFont;
        kept.message = m->lfMessageFont;
        kept.set = true;
      }
      changed = true;
      break;
    default: ok = FALSE;
  }
  if (ok && changed && (winIni & SPIF_SENDCHANGE)) BroadcastSystemMessage(WM_SETTINGCHANGE, action, 0);
  return ok;
}

// ---- Monitors -------------------------------------------------------------------------------------------
// A monitor's handle is its place in the layout plus one.

namespace {

std::vector<MONITORINFO> CurrentMonitors() {
  State& s = S();
  if (!s.monitors.empty()) return s.monitors;
  MONITORINFO one;
  one.rcMonitor = RECT{0, 0, s.screen->Width(), s.screen->Height()};
  one.rcWork = s.workAreaSet ? s.workArea : one.rcMonitor;
  one.dwFlags = MONITORINFOF_PRIMARY;
  return {one};
}

HMONITOR MonitorHandle(size_t index) { return reinterpret_cast<HMONITOR>(uintptr_t(index + 1)); }

// Squared distance between two rectangles (0 when they touch or overlap); in floating point,
// since rectangles at opposite ends of the range are 2^32 apart.
double MonitorRectDistance2(const RECT& a, const RECT& b) {
  const double dx = double(std::max<long long>({0, (long long)b.left - a.right + 1, (long long)a.left - b.right + 1}));
  const double dy = double(std::max<long long>({0, (long long)b.top - a.bottom + 1, (long long)a.top - b.bottom + 1}));
  return dx * dx + dy * dy;
}

// The pixel at (X, Y) as a rectangle; at the largest coordinate the pixel before it.
RECT OnePixelAt(LONG X, LONG Y) {
  const LONG x = X == INT32_MAX ? X - 1 : X, y = Y == INT32_MAX ? Y - 1 : Y;
  return RECT{x, y, x + 1, y + 1};
}

HMONITOR MonitorByDefault(const std::vector<MONITORINFO>& list, const RECT& r, DWORD flags) {
  if (flags == MONITOR_DEFAULTTOPRIMARY) return MonitorHandle(PrimaryMonitorIndex());
  if (flags != MONITOR_DEFAULTTONEAREST) return nullptr;
  size_t best = 0;
  double bestDistance = -1;
  for (size_t i = 0; i < list.size(); ++i) {
    const double d = MonitorRectDistance2(list[i].rcMonitor, r);
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return MonitorHandle(best);
}

}  // namespace

size_t bx_win::PrimaryMonitorIndex() {
  const State& s = S();
  for (size_t i = 0; i < s.monitors.size(); ++i)
    if (s.monitors[i].dwFlags & MONITORINFOF_PRIMARY) return i;
  return 0;
}

void SetMonitorLayout(const std::vector<MONITORINFO>& monitors) {
  CheckInit();
  std::vector<MONITORINFO> list;
  for (MONITORINFO m : monitors) {
    if (IsRectEmpty(&m.rcMonitor)) continue;
    if (!IntersectRect(&m.rcWork, &m.rcWork, &m.rcMonitor)) m.rcWork = m.rcMonitor;
    m.cbSize = sizeof(MONITORINFO);
    m.dwFlags &= MONITORINFOF_PRIMARY;
    list.push_back(m);
  }
  S().monitors = std::move(list);
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
  CheckInit();
  std::vector<MONITORINFO> list = CurrentMonitors();
  for (size_t i = 0; i < list.size(); ++i)
    if (PtInRect(&list[i].rcMonitor, point)) return MonitorHandle(i);
  return MonitorByDefault(list, OnePixelAt(point.x, point.y), flags);
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
  CheckInit();
  if (!rect) return nullptr;
  std::vector<MONITORINFO> list = CurrentMonitors();
  RECT r = *rect;
  // An empty rectangle counts as its top-left pixel (one at the end of the range still fits).
  if (r.right <= r.left || r.bottom <= r.top) {
    const RECT pixel = OnePixelAt(r.left, r.top);
    if (r.right <= r.left) r.left = pixel.left, r.right = pixel.right;
    if (r.bottom <= r.top) r.top = pixel.top, r.bottom = pixel.bottom;
  }
  long long bestArea = 0;
  HMONITOR best = nullptr;
  for (size_t i = 0; i < list.size(); ++i) {
    RECT part;
    if (!IntersectRect(&part, &r, &list[i].rcMonitor)) continue;
    long long area = (long long)(part.right - part.left) * (part.bottom - part.top);
    if (area > bestArea) {
      bestArea = area;
      best = MonitorHandle(i);
    }
  }
  return best ? best : MonitorByDefault(list, r, flags);
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
  CheckInit();
  RECT r;
  WINDOWPLACEMENT placement;
  if (IsIconic(hwnd) && GetWindowPlacement(hwnd, &placement)) {
    r = placement.rcNormalPosition;
  } else if (!GetWindowRect(hwnd, &r)) {
    return flags == MONITOR_DEFAULTTONULL ? nullptr : MonitorHandle(PrimaryMonitorIndex());
  }
  return MonitorFromRect(&r, flags);
}

BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info) {
  CheckInit();
  if (!info) return FALSE;
  std::vector<MONITORINFO> list = CurrentMonitors();
  auto index = reinterpret_cast<uintptr_t>(monitor);
  if (index < 1 || index > list.size()) return FALSE;
  const MONITORINFO& m = list[index - 1];
  info->rcMonitor = m.rcMonitor;
  info->rcWork = m.rcWork;
  info->dwFlags = m.dwFlags;
  return TRUE;
}

BOOL EnumDisplayMonitors(HDC dc, const RECT* clip, MONITORENUMPROC proc, LPARAM data) {
  CheckInit();
  if (!proc) return FALSE;
  std::vector<MONITORINFO> list = CurrentMonitors();
  for (size_t i = 0; i < list.size(); ++i) {
    RECT part = list[i].rcMonitor;
    if (clip && !IntersectRect(&part, &part, clip)) continue;
    if (!proc(MonitorHandle(i), dc, &part, data)) break;
  }
  return TRUE;
}

void SetDesktopMinimized(bool minimized) {
  CheckInit();
  State& s = S();
  if (s.desktopMinimized == minimized) return;
  s.desktopMinimized = minimized;
  if (s.backend) s.backend->SetMinimized(minimized);
}

bool DesktopMinimized() { return ScreenInitialized() && S().desktopMinimized; }

BOOL MessageBeep(UINT) {
  ++S().beepCount;
  return TRUE;
}

int MessageBeepCount() { return S().beepCount; }

BOOL GetVersionEx(OSVERSIONINFO* info) {
  if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFO)) {
    S().lastError = ERROR_INVALID_PARAMETER;
    return FALSE;
  }
  const State& s = S();
  *info = OSVERSIONINFO{};
  info->dwPlatformId = s.versionPlatform;
  info->dwMajorVersion = s.versionMajor;
  info->dwMinorVersion = s.versionMinor;
  info->dwBuildNumber = s.versionPlatform == VER_PLATFORM_WIN32_NT && s.versionMajor == 5 && s.versionMinor == 1 ? 2600 : 0;
  return TRUE;
}

void SetReportedVersion(DWORD platformId, DWORD major, DWORD minor) {
  State& s = S();
  s.versionPlatform = platformId;
  s.versionMajor = major;
  s.versionMinor = minor;
}

BOOL ChangeSystemColors(int count, const INT* indexes, const COLORREF* colours) {
  CheckInit();
  return SetSysColors(count, indexes, colours);
}
DWORD GetLastError() { return S().lastError; }
void SetLastError(DWORD error) { S().lastError = error; }

HWND WindowFromPoint(POINT point) {
  CheckInit();
  return HitTestPoint(point, nullptr, true);  // hidden and disabled windows are passed over
}

HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags) {
  Wnd* p = W(parent);
  if (!p) return nullptr;
  RECT cr{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
  if (!PtInRect(&cr, pt)) return nullptr;
  for (HWND h : p->children) {
    Wnd* c = W(h);
    if (!c) continue;
    if ((flags & CWP_SKIPINVISIBLE) && !(c->style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT)) continue;
    if (PtInRect(&c->rect, pt)) {
      if (c->windowRgn && !PtInRegion(c->windowRgn, pt.x - c->rect.left, pt.y - c->rect.top)) continue;
      return h;
    }
  }
  return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) { return ChildWindowFromPointEx(parent, pt, CWP_ALL); }

HWND RealChildWindowFromPoint(HWND parent, POINT pt) {
  return ChildWindowFromPointEx(parent, pt, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
}

// ---- Cursors ----------------------------------------------------------------------------------------------

HCURSOR LoadCursor(HINSTANCE, int id) {
  static const int known[] = {IDC_ARROW,  IDC_IBEAM,  IDC_WAIT,   IDC_CROSS, IDC_UPARROW,
                              IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL,
                              IDC_NO,     IDC_HAND,   IDC_APPSTARTING, IDC_HELP};
  if (std::find(std::begin(known), std::end(known), id) == std::end(known)) {
    // A cursor of the program's resources registered by id.
    if (!HasResource(TResourceKind::Cursor, TResourceKey::FromId(id))) return nullptr;
    auto& own = OwnCursors();
    auto c = std::make_unique<CursorObj>();
    c->systemId = 0;
    CursorObj* p = c.get();
    own[p] = std::move(c);
    return reinterpret_cast<HCURSOR>(p);
  }
  auto& m = SystemCursors();
  auto& slot = m[id];
  if (!slot) {
    slot = std::make_unique<CursorObj>();
    slot->systemId = id;
    slot->shared = true;
  }
  return reinterpret_cast<HCURSOR>(slot.get());
}

HCURSOR LoadCursor(HINSTANCE, const char* name) {
  if (!name || !HasResource(TResourceKind::Cursor, TResourceKey::FromName(name))) return nullptr;
  auto c = std::make_unique<CursorObj>();
  c->bitmap = LoadResourceBitmap(TResourceKind::Cursor, TResourceKey::FromName(name));
  CursorObj* p = c.get();
  OwnCursors()[p] = std::move(c);
  return reinterpret_cast<HCURSOR>(p);
}

// A 32-bit copy of a bitmap (nullptr for a bad or empty one).
static HBITMAP CopyTo32(HBITMAP bitmap) {
  if (!bitmap || GetObjectType(bitmap) != OBJ_BITMAP) return nullptr;
  BITMAP bm;
  GetObject(bitmap, sizeof bm, &bm);
  if (bm.bmWidth <= 0 || bm.bmHeight <= 0) return nullptr;
  HBITMAP copy = CreateBitmap(bm.bmWidth, bm.bmHeight, 1, 32, nullptr);
  if (!copy) return nullptr;
  HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
  HGDIOBJ oa = SelectObject(a, bitmap), ob = SelectObject(b, copy);
  BitBlt(b, 0, 0, bm.bmWidth, bm.bmHeight, a, 0, 0, SRCCOPY);
  SelectObject(a, oa);
  SelectObject(b, ob);
  DeleteDC(a);
  DeleteDC(b);
  return copy;
}

// A cursor (or icon) of the program's own that owns the bitmap.
static HCURSOR AddOwnCursor(HBITMAP bitmap, int hotX, int hotY) {
  auto c = std::make_unique<CursorObj>();
  c->bitmap = bitmap;
  c->hotX = hotX;
  c->hotY = hotY;
  CursorObj* p = c.get();
  OwnCursors()[p] = std::move(c);
  return reinterpret_cast<HCURSOR>(p);
}

HCURSOR CreateCursorFromBitmap(HBITMAP color, int hotX, int hotY) {
  HBITMAP copy = CopyTo32(color);
  return copy ? AddOwnCursor(copy, hotX, hotY) : nullptr;
}

BOOL DestroyCursor(HCURSOR cursor) {
  auto* p = reinterpret_cast<CursorObj*>(cursor);
  auto& own = OwnCursors();
  auto it = own.find(p);
  if (it == own.end()) return AsCursor(cursor) ? TRUE : FALSE;  // shared cursors stay
  if (S().cursor == cursor) S().cursor = nullptr;
  if (p->bitmap) DeleteObject(p->bitmap);
  own.erase(it);
  return TRUE;
}

// ---- Icons ----------------------------------------------------------------------------------------------

HICON CreateIconIndirect(const ICONINFO* info) {
  HBITMAP image = info ? CopyTo32(info->hbmColor) : nullptr;
  if (!image) return nullptr;
  BITMAP bm;
  GetObject(image, sizeof bm, &bm);
  // Without alpha the icon is opaque, except where its mask says transparent.
  bool anyAlpha = false;
  for (int y = 0; y < bm.bmHeight && !anyAlpha; ++y) {
    const auto* row = static_cast<const uint32_t*>(GetBitmapScanLine(image, y));
    for (int x = 0; x < bm.bmWidth && !anyAlpha; ++x) anyAlpha = (row[x] >> 24) != 0;
  }
  if (!anyAlpha) {
    HDC maskDC = nullptr;
    HGDIOBJ oldMask = nullptr;
    if (info->hbmMask && GetObjectType(info->hbmMask) == OBJ_BITMAP) {
      maskDC = CreateCompatibleDC(nullptr);
      oldMask = SelectObject(maskDC, info->hbmMask);
    }
    for (int y = 0; y < bm.bmHeight; ++y) {
      auto* row = static_cast<uint32_t*>(GetBitmapScanLine(image, y));
      for (int x = 0; x < bm.bmWidth; ++x) {
        const bool transparent = maskDC && (GetPixel(maskDC, x, y) & 0xFFFFFF) != 0;
        row[x] = transparent ? 0 : (row[x] | 0xFF000000u);
      }
    }
    if (maskDC) {
      SelectObject(maskDC, oldMask);
      DeleteDC(maskDC);
    }
  }
  HCURSOR made = AddOwnCursor(image, int(info->xHotspot), int(info->yHotspot));
  reinterpret_cast<CursorObj*>(made)->isIcon = info->fIcon != FALSE;
  return made;
}

BOOL DestroyIcon(HICON icon) { return DestroyCursor(icon); }

namespace {

// Where a system cursor draws within its 32 x 32 square, and its hot spot.
struct SystemCursorShape {
  int hotX, hotY;
  RECT drawn;
};

SystemCursorShape ShapeOfSystemCursor(int id) {
  switch (id) {
    case IDC_IBEAM: return {16, 16, {12, 7, 21, 26}};
    case IDC_HAND: return {5, 0, {0, 0, 17, 22}};
    case IDC_WAIT:
    case IDC_CROSS:
    case IDC_SIZEALL:
    case IDC_SIZENWSE:
    case IDC_SIZENESW:
    case IDC_SIZEWE:
    case IDC_SIZENS:
    case IDC_NO: return {16, 16, {5, 5, 28, 28}};
    default: return {0, 0, {0, 0, 12, 19}};  // the arrow and its kin
  }
}

HBITMAP NewBitmap32(int width, int height, uint32_t fill) {
  HBITMAP b = CreateBitmap(width, height, 1, 32, nullptr);
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<uint32_t*>(GetBitmapScanLine(b, y));
    for (int x = 0; x < width; ++x) row[x] = fill;
  }
  return b;
}

}  // namespace

BOOL GetIconInfo(HICON icon, ICONINFO* info) {
  CursorObj* c = AsCursor(icon);
  if (!c || !info) return FALSE;
  *info = ICONINFO{};
  info->fIcon = c->isIcon ? TRUE : FALSE;
  if (c->bitmap) {
    HBITMAP colour = CopyTo32(c->bitmap);
    if (!colour) return FALSE;
    BITMAP bm;
    GetObject(colour, sizeof bm, &bm);
    HBITMAP mask = NewBitmap32(bm.bmWidth, bm.bmHeight, 0xFFFFFFu);
    for (int y = 0; y < bm.bmHeight; ++y) {
      const auto* src = static_cast<const uint32_t*>(GetBitmapScanLine(colour, y));
      auto* dst = static_cast<uint32_t*>(GetBitmapScanLine(mask, y));
      for (int x = 0; x < bm.bmWidth; ++x)
        if ((src[x] >> 24) != 0) dst[x] = 0;
    }
    info->xHotspot = DWORD(c->hotX);
    info->yHotspot = DWORD(c->hotY);
    info->hbmMask = mask;
    info->hbmColor = colour;
    return TRUE;
  }
  const SystemCursorShape shape = ShapeOfSystemCursor(c->systemId ? c->systemId : IDC_ARROW);
  HBITMAP mask = NewBitmap32(32, 32, 0xFFFFFFu);
  HBITMAP colour = NewBitmap32(32, 32, 0);
  for (int y = shape.drawn.top; y < shape.drawn.bottom; ++y) {
    auto* m = static_cast<uint32_t*>(GetBitmapScanLine(mask, y));
    auto* col = static_cast<uint32_t*>(GetBitmapScanLine(colour, y));
    for (int x = shape.drawn.left; x < shape.drawn.right; ++x) {
      m[x] = 0;
      col[x] = 0xFF000000u;
    }
  }
  info->xHotspot = DWORD(shape.hotX);
  info->yHotspot = DWORD(shape.hotY);
  info->hbmMask = mask;
  info->hbmColor = colour;
  return TRUE;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT flags) {
  CursorObj* c = AsCursor(icon);
  if (!c || !c->bitmap || !dc) return FALSE;
  BITMAP bm;
  GetObject(c->bitmap, sizeof bm, &bm);
  if (width <= 0) width = bm.bmWidth;
  if (height <= 0) height = bm.bmHeight;
  if (!(flags & DI_IMAGE)) return TRUE;
  HDC src = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(src, c->bitmap);
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  const BOOL ok = AlphaBlend(dc, x, y, width, height, src, 0, 0, bm.bmWidth, bm.bmHeight, blend);
  SelectObject(src, old);
  DeleteDC(src);
  return ok;
}

HCURSOR SetCursor(HCURSOR cursor) {
  State& s = S();
  HCURSOR old = s.cursor;
  if (cursor && !AsCursor(cursor)) return old;
  s.cursor = cursor;
  if (old != cursor) ApplyCursorForBackend();
  return old;
}

HCURSOR GetCursor() { return S().cursor; }

int GetCursorSystemId(HCURSOR cursor) {
  CursorObj* c = AsCursor(cursor);
  return c ? c->systemId : 0;
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  *point = S().cursorPos;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  CheckInit();
  State& s = S();
  x = std::clamp(x, 0, s.screen->Width() - 1);
  y = std::clamp(y, 0, s.screen->Height() - 1);
  InjectMouseMove(x, y);
  return TRUE;
}

int ShowCursor(BOOL show) {
  State& s = S();
  s.cursorShowCount += show ? 1 : -1;
  return s.cursorShowCount;
}

// ---- Caret --------------------------------------------------------------------------------------------------

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
  if (!W(hwnd)) return FALSE;
  DestroyCaret();
  auto& c = S().caret;
  c.hwnd = hwnd;
  c.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
  c.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
  c.bitmap = bitmap;
  if (bitmap && reinterpret_cast<uintptr_t>(bitmap) > 1) {
    BITMAP bm;
    if (GetObject(bitmap, sizeof bm, &bm)) {
      c.width = bm.bmWidth;
      c.height = bm.bmHeight;
    }
  }
  c.pos = POINT{0, 0};
  c.hideCount = 1;
  c.on = false;
  return TRUE;
}

BOOL DestroyCaret() {
  auto& c = S().caret;
  if (!c.hwnd) return FALSE;
  if (c.on) CaretDraw();
  c = State::Caret{};
  return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
  auto& c = S().caret;
  if (!c.hwnd || (hwnd && hwnd != c.hwnd)) return FALSE;
  if (c.hideCount > 0 && --c.hideCount == 0 && !c.on) CaretDraw();
  return TRUE;
}

BOOL HideCaret(HWND hwnd) {
  auto& c = S().caret;
  if (!c.hwnd || (hwnd && hwnd != c.hwnd)) return FALSE;
  if (c.on) CaretDraw();
  ++c.hideCount;
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  auto& c = S().caret;
  if (!c.hwnd) return FALSE;
  bool was = c.on;
  if (was) CaretDraw();
  c.pos = POINT{x, y};
  if (c.hideCount == 0) CaretDraw();
  return TRUE;
}

BOOL GetCaretPos(POINT* point) {
  auto& c = S().caret;
  if (!point || !c.hwnd) return FALSE;
  *point = c.pos;
  return TRUE;
}

UINT GetCaretBlinkTime() { return S().caretBlinkTime; }
BOOL SetCaretBlinkTime(UINT ms) {
  S().caretBlinkTime = ms;
  return TRUE;
}

// ---- Clipboard ---------------------------------------------------------------------------------------------

BOOL OpenClipboard(HWND owner) {
  State& s = S();
  if (s.clipboardOpen) return FALSE;
  s.clipboardOpen = true;
  s.clipboardOwner = owner;
  return TRUE;
}

BOOL CloseClipboard() {
  State& s = S();
  if (!s.clipboardOpen) return FALSE;
  s.clipboardOpen = false;
  return TRUE;
}

BOOL EmptyClipboard() {
  State& s = S();
  if (!s.clipboardOpen) {
    s.lastError = ERROR_CLIPBOARD_NOT_OPEN;
    return FALSE;
  }
  s.clipboard.clear();
  if (s.clipboardBitmap) DeleteObject(s.clipboardBitmap);
  s.clipboardBitmap = nullptr;
  if (s.backend) s.backend->SetClipboardText(std::string());
  return TRUE;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  State& s = S();
  if (format == CF_UNICODETEXT) format = CF_TEXT;
  if (format == CF_BITMAP) return s.clipboardBitmap != nullptr;
  if (format == CF_TEXT && s.backend) {
    std::string t;
    if (s.backend->GetClipboardText(t)) return !t.empty();
  }
  return s.clipboard.count(format) ? TRUE : FALSE;
}

UINT RegisterClipboardFormat(const char* name) {
  if (!name || !*name) return 0;
  State& s = S();
  std::string key(name);
  for (char& ch : key) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  auto it = s.clipboardFormats.find(key);
  if (it != s.clipboardFormats.end()) return it->second;
  UINT id = s.nextClipboardFormat++;
  s.clipboardFormats[key] = id;
  return id;
}

BOOL SetClipboardBytes(UINT format, const std::string& bytes) {
  State& s = S();
  if (!s.clipboardOpen) {
    s.lastError = ERROR_CLIPBOARD_NOT_OPEN;
    return FALSE;
  }
  if (format == CF_UNICODETEXT) format = CF_TEXT;
  if (format == 0 || format == CF_BITMAP) return FALSE;
  s.clipboard[format] = bytes;
  if (format == CF_TEXT && s.backend) s.backend->SetClipboardText(bytes);
  return TRUE;
}

std::string GetClipboardBytes(UINT format) {
  State& s = S();
  if (format == CF_UNICODETEXT) format = CF_TEXT;
  if (format == CF_TEXT && s.backend) {
    std::string t;
    if (s.backend->GetClipboardText(t)) return t;
  }
  auto it = s.clipboard.find(format);
  return it == s.clipboard.end() ? std::string() : it->second;
}

BOOL SetClipboardText(const std::string& text) { return SetClipboardBytes(CF_TEXT, text); }
std::string GetClipboardText() { return GetClipboardBytes(CF_TEXT); }

static HBITMAP CopyBitmap(HBITMAP src) {
  BITMAP bm;
  if (!src || !GetObject(src, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return nullptr;
  HBITMAP copy = CreateBitmap(bm.bmWidth, bm.bmHeight, 1, 32, nullptr);
  if (!copy) return nullptr;
  HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
  HGDIOBJ oa = SelectObject(a, src), ob = SelectObject(b, copy);
  BitBlt(b, 0, 0, bm.bmWidth, bm.bmHeight, a, 0, 0, SRCCOPY);
  SelectObject(a, oa);
  SelectObject(b, ob);
  DeleteDC(a);
  DeleteDC(b);
  return copy;
}

BOOL SetClipboardBitmap(HBITMAP bitmap) {
  State& s = S();
  if (!s.clipboardOpen) {
    s.lastError = ERROR_CLIPBOARD_NOT_OPEN;
    return FALSE;
  }
  HBITMAP copy = CopyBitmap(bitmap);
  if (!copy) return FALSE;
  if (s.clipboardBitmap) DeleteObject(s.clipboardBitmap);
  s.clipboardBitmap = copy;
  return TRUE;
}

HBITMAP GetClipboardBitmap() { return CopyBitmap(S().clipboardBitmap); }
