// Windows and classes: handles, creation and destruction, the window tree, z-order, position
// and size, showing and hiding, activation.

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>

#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/SysColors.h"
#include "platform/win/Internal.h"

namespace bx_win {

State& S() {
  static State* state = new State();  // lives for the process: windows may be touched at exit
  return *state;
}

bool OnWindowThread() { return S().windowThread == std::this_thread::get_id(); }

void CheckInit() {
  State& s = S();
  if (!s.screen) InitScreen(1024, 768);
}

Wnd* W(HWND hwnd) {
  State& s = S();
  auto it = s.windows.find(reinterpret_cast<uintptr_t>(hwnd));
  if (it == s.windows.end() || it->second->destroyed) return nullptr;
  return it->second.get();
}

std::shared_ptr<Wnd> WRef(HWND hwnd) {
  State& s = S();
  auto it = s.windows.find(reinterpret_cast<uintptr_t>(hwnd));
  if (it == s.windows.end() || it->second->destroyed) return nullptr;
  return it->second;
}

Wnd* Parent(const Wnd* w) { return w ? W(w->parent) : nullptr; }

bool IsTopLevel(const Wnd* w) { return w && w->parent && w->parent == S().desktop; }

Wnd* Root(Wnd* w) {
  while (w && w->parent && w->parent != S().desktop && w->parent != S().messageRoot) w = W(w->parent);
  return w;
}

bool IsOnScreen(const Wnd* w) {
  while (w && w->handle != S().desktop) {
    if (w->handle == S().messageRoot) return false;
    w = W(w->parent);
  }
  return w != nullptr;
}

RECT WindowScreenRect(const Wnd* w) {
  RECT r = w->rect;
  for (const Wnd* p = Parent(w); p; p = Parent(p)) {
    OffsetRect(&r, p->rect.left + p->client.left, p->rect.top + p->client.top);
  }
  return r;
}

RECT ClientScreenRect(const Wnd* w) {
  RECT r = WindowScreenRect(w);
  return RECT{r.left + w->client.left, r.top + w->client.top, r.left + w->client.right, r.top + w->client.bottom};
}

bool VisibleChain(const Wnd* w) {
  for (; w; w = Parent(w)) {
    if (!(w->style & WS_VISIBLE) || !w->redraw) return false;
  }
  return true;
}

static std::string Upper(const char* s) {
  std::string r = s ? s : "";
  for (char& c : r) c = char(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

static HWND NewHandle() {
  State& s = S();
  s.nextHandle += 4;
  return reinterpret_cast<HWND>(s.nextHandle);
}

static LRESULT DesktopProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void InitSystemClasses() {
  State& s = S();
  auto desk = std::make_shared<WndClass>();
  desk->name = "#32769";
  desk->proc = DesktopProc;
  desk->background = reinterpret_cast<HBRUSH>(uintptr_t(1 + 1));  // COLOR_BACKGROUND + 1
  desk->system = true;
  s.classes[desk->name] = desk;
  auto msgCls = std::make_shared<WndClass>();
  msgCls->name = "MESSAGE";
  msgCls->proc = DesktopProc;
  msgCls->system = true;
  s.classes[msgCls->name] = msgCls;
  auto mdi = std::make_shared<WndClass>();
  mdi->name = MDICLIENT_CLASS;
  mdi->proc = MDIClientProc;
  mdi->background = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_APPWORKSPACE + 1));
  mdi->cursor = LoadCursor(nullptr, IDC_ARROW);
  mdi->system = true;
  mdi->creatable = true;
  s.classes[mdi->name] = mdi;

  auto make = [&](const char* cls, RECT r, DWORD style) {
    auto w = std::make_shared<Wnd>();
    w->handle = NewHandle();
    w->cls = s.classes[cls];
    w->proc = w->cls->proc;
    w->style = style;
    w->rect = r;
    w->client = RECT{0, 0, r.right - r.left, r.bottom - r.top};
    w->created = true;
    s.windows[reinterpret_cast<uintptr_t>(w->handle)] = w;
    return w->handle;
  };
  s.desktop = make("#32769", RECT{0, 0, s.screen->Width(), s.screen->Height()},
                   WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
  s.messageRoot = make("MESSAGE", RECT{0, 0, 0, 0}, 0);
}

}  // namespace bx_win

using namespace bx_win;

// ---- Classes ------------------------------------------------------------------------------------

ATOM RegisterClass(const WNDCLASS* wc) {
  CheckInit();
  State& s = S();
  if (!wc || !wc->lpszClassName || !*wc->lpszClassName || !wc->lpfnWndProc) {
    s.lastError = ERROR_INVALID_PARAMETER;
    return 0;
  }
  std::string key = Upper(wc->lpszClassName);
  if (s.classes.count(key)) {
    s.lastError = ERROR_CLASS_ALREADY_EXISTS;
    return 0;
  }
  auto c = std::make_shared<WndClass>();
  c->name = wc->lpszClassName;
  c->style = wc->style;
  c->proc = wc->lpfnWndProc;
  c->clsExtra = std::max(0, wc->cbClsExtra);
  c->wndExtra = std::clamp(wc->cbWndExtra, 0, 1 << 16);
  c->instance = wc->hInstance;
  c->icon = wc->hIcon;
  c->cursor = wc->hCursor;
  c->background = wc->hbrBackground;
  s.classes[key] = c;
  return ATOM(0xC000 + (s.classes.size() & 0x3FFF));
}

BOOL UnregisterClass(const char* className, HINSTANCE) {
  State& s = S();
  auto it = s.classes.find(Upper(className));
  if (it == s.classes.end() || it->second->system) return FALSE;
  for (auto& [h, w] : s.windows) {
    if (!w->destroyed && w->cls == it->second) return FALSE;  // still in use
  }
  s.classes.erase(it);
  return TRUE;
}

BOOL GetClassInfo(HINSTANCE, const char* className, WNDCLASS* wc) {
  CheckInit();
  auto it = S().classes.find(Upper(className));
  if (it == S().classes.end() || !wc) return FALSE;
  const WndClass& c = *it->second;
  wc->style = c.style;
  wc->lpfnWndProc = c.proc;
  wc->cbClsExtra = c.clsExtra;
  wc->cbWndExtra = c.wndExtra;
  wc->hInstance = c.instance;
  wc->hIcon = c.icon;
  wc->hCursor = c.cursor;
  wc->hbrBackground = c.background;
  wc->lpszMenuName = nullptr;
  wc->lpszClassName = className;
  return TRUE;
}

std::string GetClassNameString(HWND hwnd) {
  Wnd* w = W(hwnd);
  return w ? w->cls->name : std::string();
}

int GetClassName(HWND hwnd, char* buffer, int size) {
  Wnd* w = W(hwnd);
  if (!w || !buffer || size <= 0) return 0;
  int n = std::min<int>(int(w->cls->name.size()), size - 1);
  std::memcpy(buffer, w->cls->name.data(), size_t(n));
  buffer[n] = 0;
  return n;
}

LONG_PTR GetClassLongPtr(HWND hwnd, int index) {
  Wnd* w = W(hwnd);
  if (!w) return 0;
  switch (index) {
    case GCL_STYLE: return LONG_PTR(w->cls->style);
    case GCLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->cls->proc);
    case GCLP_HBRBACKGROUND: return reinterpret_cast<LONG_PTR>(w->cls->background);
    case GCLP_HCURSOR: return reinterpret_cast<LONG_PTR>(w->cls->cursor);
  }
  return 0;
}

LONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value) {
  Wnd* w = W(hwnd);
  if (!w) return 0;
  LONG_PTR old = GetClassLongPtr(hwnd, index);
  switch (index) {
    case GCL_STYLE: w->cls->style = UINT(value); break;
    case GCLP_WNDPROC: w->cls->proc = reinterpret_cast<WNDPROC>(value); break;
    case GCLP_HBRBACKGROUND: w->cls->background = reinterpret_cast<HBRUSH>(value); break;
    case GCLP_HCURSOR: w->cls->cursor = reinterpret_cast<HCURSOR>(value); break;
    default: return 0;
  }
  return old;
}

// ---- Creation and destruction --------------------------------------------------------------------

static int gCascade = 0;

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param) {
  CheckInit();
  State& s = S();
  if (!OnWindowThread()) {
    s.lastError = ERROR_ACCESS_DENIED;
    return nullptr;
  }
  auto cit = s.classes.find(Upper(className));
  if (cit == s.classes.end() || (cit->second->system && !cit->second->creatable)) {
    s.lastError = ERROR_CANNOT_FIND_WND_CLASS;
    return nullptr;
  }
  HWND parentHandle = s.desktop;
  HWND owner = nullptr;
  if (parent == HWND_MESSAGE) {
    parentHandle = s.messageRoot;
  } else if (style & WS_CHILD) {
    if (!W(parent)) {
      s.lastError = ERROR_INVALID_WINDOW_HANDLE;
      return nullptr;
    }
    parentHandle = parent;
  } else if (parent) {
    Wnd* pw = W(parent);
    if (!pw) {
      s.lastError = ERROR_INVALID_WINDOW_HANDLE;
      return nullptr;
    }
    Wnd* r = Root(pw);
    owner = r ? r->handle : nullptr;
    // A window owned by a topmost window is topmost too, so that it can stand above its owner.
    if (r && (r->exStyle & WS_EX_TOPMOST)) exStyle |= WS_EX_TOPMOST;
  }
  if (!(style & (WS_CHILD | WS_POPUP))) style |= WS_CLIPSIBLINGS | WS_CAPTION;

  auto w = std::make_shared<Wnd>();
  w->handle = NewHandle();
  w->cls = cit->second;
  w->proc = w->cls->proc;
  w->style = style & ~WS_VISIBLE;
  w->exStyle = exStyle;
  w->instance = instance;
  w->parent = parentHandle;
  w->owner = owner;
  w->extra.assign(size_t(w->cls->wndExtra), 0);
  if (style & WS_CHILD) w->id = reinterpret_cast<LONG_PTR>(menuOrId);

  Wnd* p = W(parentHandle);
  RECT pc = p->client;
  if (x == CW_USEDEFAULT) {
    if (parentHandle == s.desktop) {
      x = 40 + (gCascade % 8) * 24;
      y = 40 + (gCascade % 8) * 24;
      ++gCascade;
    } else {
      x = y = 0;
    }
  }
  if (width == CW_USEDEFAULT) {
    width = (pc.right - pc.left) * 3 / 5;
    height = (pc.bottom - pc.top) * 3 / 5;
  }
  x = std::clamp(x, -32768, 32767);
  y = std::clamp(y, -32768, 32767);
  width = std::clamp(width, 0, 32767);
  height = std::clamp(height, 0, 32767);
  w->rect = RECT{x, y, x + width, y + height};
  w->client = RECT{0, 0, width, height};

  s.windows[reinterpret_cast<uintptr_t>(w->handle)] = w;
  // New top-level windows go on top of their siblings (below the topmost ones unless topmost
  // themselves); new child windows go to the bottom, so that the sibling chain (GW_CHILD, then
  // GW_HWNDNEXT) follows creation order, which tab order and button groups rely on.
  auto& sib = p->children;
  size_t at = 0;
  if (parentHandle != s.desktop && parentHandle != s.messageRoot) {
    at = sib.size();
  } else if (!(exStyle & WS_EX_TOPMOST) && parentHandle == s.desktop) {
    while (at < sib.size()) {
      Wnd* o = W(sib[at]);
      if (!o || !(o->exStyle & WS_EX_TOPMOST)) break;
      ++at;
    }
  }
  sib.insert(sib.begin() + ptrdiff_t(at), w->handle);
  HWND hwnd = w->handle;

  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menuOrId;
  cs.hwndParent = parent;
  cs.cx = width;
  cs.cy = height;
  cs.x = x;
  cs.y = y;
  cs.style = LONG(style);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;

  struct CreationGuard {
    HWND hwnd;
    bool done = false;
    ~CreationGuard() {
      if (!done && W(hwnd)) {
        try {
          DestroyWindow(hwnd);
        } catch (...) {
        }
      }
    }
  } guard{hwnd};
  if (!Send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!W(hwnd)) return nullptr;
  {
    NCCALCSIZE_PARAMS ncp;
    ncp.rgrc[0] = w->rect;
    Send(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&ncp.rgrc[0]));
    if (!W(hwnd)) return nullptr;
    RECT c = ncp.rgrc[0];
    w->client = RECT{c.left - w->rect.left, c.top - w->rect.top, c.right - w->rect.left, c.bottom - w->rect.top};
    if (w->client.right < w->client.left) w->client.right = w->client.left;
    if (w->client.bottom < w->client.top) w->client.bottom = w->client.top;
  }
  if (Send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1 || !W(hwnd)) {
    if (W(hwnd)) DestroyWindow(hwnd);
    return nullptr;
  }
  w->created = true;
  guard.done = true;
  Send(hwnd, WM_SIZE, SIZE_RESTORED,
       MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
  Send(hwnd, WM_MOVE, 0, MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
  if (!W(hwnd)) return nullptr;
  if ((style & WS_CHILD) && !(exStyle & WS_EX_NOPARENTNOTIFY) && parentHandle != s.desktop &&
      parentHandle != s.messageRoot) {
    Send(parentHandle, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, int(w->id)), reinterpret_cast<LPARAM>(hwnd));
  }
  if (!W(hwnd)) return nullptr;
  if (style & WS_VISIBLE) {
    if (style & WS_MAXIMIZE)
      ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    else if (style & WS_MINIMIZE)
      ShowWindow(hwnd, SW_SHOWMINIMIZED);
    else
      ShowWindow(hwnd, SW_SHOW);
  }
  return W(hwnd) ? hwnd : nullptr;
}

// Destruction goes on when a procedure throws: the first exception is kept and rethrown once
// every window is gone.
static void SendGuarded(HWND hwnd, UINT msg, std::exception_ptr& error) {
  try {
    Send(hwnd, msg);
  } catch (...) {
    if (!error) error = std::current_exception();
  }
}

static void SendDestroy(HWND hwnd, std::exception_ptr& error) {
  Wnd* w = W(hwnd);
  if (!w) return;
  SendGuarded(hwnd, WM_DESTROY, error);
  w = W(hwnd);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) {
    Wnd* cw = W(c);
    if (cw) cw->destroying = true;
    SendDestroy(c, error);
  }
}

static void FreeWindow(HWND hwnd, std::exception_ptr& error) {
  State& s = S();
  auto ref = WRef(hwnd);
  if (!ref) return;
  Wnd* w = ref.get();
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) FreeWindow(c, error);
  SendGuarded(hwnd, WM_NCDESTROY, error);
  KillWindowTimers(hwnd);
  if (s.focus == hwnd) s.focus = nullptr;
  if (s.active == hwnd) s.active = nullptr;
  if (s.capture == hwnd) s.capture = nullptr;
  if (s.trackHwnd == hwnd) s.trackHwnd = nullptr;
  if (s.lastMouseHwnd == hwnd) s.lastMouseHwnd = nullptr;
  if (s.caret.hwnd == hwnd) DestroyCaret();
  if (s.clipboardOwner == hwnd) s.clipboardOwner = nullptr;
  if (Wnd* p = W(w->parent)) {
    auto& v = p->children;
    v.erase(std::remove(v.begin(), v.end(), hwnd), v.end());
  }
  for (auto it = s.dcs.begin(); it != s.dcs.end();) {
    if (it->second == hwnd) {
      DeleteDC(it->first);
      it = s.dcs.erase(it);
    } else {
      ++it;
    }
  }
  FreeWindowPaintState(w);
  w->destroyed = true;
  s.windows.erase(reinterpret_cast<uintptr_t>(hwnd));
}

BOOL DestroyWindow(HWND hwnd) {
  State& s = S();
  Wnd* w = W(hwnd);
  if (!w || hwnd == s.desktop || hwnd == s.messageRoot || !OnWindowThread()) return FALSE;
  if (w->destroying && w->created == false) return FALSE;
  if (w->destroying) return TRUE;
  w->destroying = true;
  auto keep = WRef(hwnd);
  // Owned windows go first.
  std::vector<HWND> owned;
  for (auto& [h, o] : s.windows)
    if (!o->destroyed && o->owner == hwnd) owned.push_back(o->handle);
  for (HWND o : owned) DestroyWindow(o);
  if (w->style & WS_VISIBLE) {
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  }
  FocusLost(w);
  Wnd* p = Parent(w);
  if ((w->style & WS_CHILD) && p && p->handle != s.desktop && p->handle != s.messageRoot &&
      !(w->exStyle & WS_EX_NOPARENTNOTIFY) && !p->destroying) {
    Send(p->handle, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, int(w->id)), reinterpret_cast<LPARAM>(hwnd));
  }
  std::exception_ptr error;
  SendDestroy(hwnd, error);
  FreeWindow(hwnd, error);
  if (error) std::rethrow_exception(error);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return W(hwnd) != nullptr; }

BOOL IsWindowVisible(HWND hwnd) {
  Wnd* w = W(hwnd);
  for (; w; w = Parent(w))
    if (!(w->style & WS_VISIBLE)) return FALSE;
  return hwnd && W(hwnd) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Wnd* w = W(hwnd);
  return w && !(w->style & WS_DISABLED);
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Wnd* w = W(hwnd);
  if (!w) return FALSE;
  BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  if (enable && wasDisabled) {
    w->style &= ~WS_DISABLED;
    Send(hwnd, WM_ENABLE, TRUE);
  } else if (!enable && !wasDisabled) {
    Send(hwnd, WM_CANCELMODE);
    if (!(w = W(hwnd))) return FALSE;
    w->style |= WS_DISABLED;
    State& s = S();
    Wnd* f = W(s.focus);
    while (f && f != w) f = Parent(f);
    if (f == w) SetFocus(nullptr);
    if (s.capture == hwnd) ReleaseCapture();
    Send(hwnd, WM_ENABLE, FALSE);
  }
  return wasDisabled;
}

BOOL IsChild(HWND parent, HWND hwnd) {
  Wnd* w = W(hwnd);
  if (!w || !W(parent)) return FALSE;
  for (Wnd* p = Parent(w); p; p = Parent(p)) {
    if (p->handle == parent) return TRUE;
    if (!(w->style & WS_CHILD)) break;
    w = p;
  }
  return FALSE;
}

BOOL IsIconic(HWND hwnd) {
  Wnd* w = W(hwnd);
  return w && (w->style & WS_MINIMIZE);
}
BOOL IsZoomed(HWND hwnd) {
  Wnd* w = W(hwnd);
  return w && (w->style & WS_MAXIMIZE);
}

HWND GetDesktopWindow() {
  CheckInit();
  return S().desktop;
}

HWND GetParent(HWND hwnd) {
  Wnd* w = W(hwnd);
  if (!w) return nullptr;
  if (w->style & WS_CHILD) return w->parent == S().messageRoot ? nullptr : w->parent;
  return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND SetParent(HWND hwnd, HWND newParent) {
  State& s = S();
  Wnd* w = W(hwnd);
  if (!w || hwnd == s.desktop) return nullptr;
  HWND np = newParent ? newParent : s.desktop;
  if (newParent == HWND_MESSAGE) np = s.messageRoot;
  Wnd* npw = W(np);
  if (!npw) return nullptr;
  for (Wnd* a = npw; a; a = Parent(a))
    if (a == w) return nullptr;  // would make a cycle
  HWND old = w->parent;
  bool visible = (w->style & WS_VISIBLE) != 0;
  if (visible) ShowWindow(hwnd, SW_HIDE);
  if ((w = W(hwnd)) == nullptr) return nullptr;
  if (Wnd* op = W(old)) {
    auto& v = op->children;
    v.erase(std::remove(v.begin(), v.end(), hwnd), v.end());
  }
  w->parent = np;
  npw->children.insert(npw->children.begin(), hwnd);
  if (visible) ShowWindow(hwnd, SW_SHOWNA);
  return (old == s.desktop || old == s.messageRoot) ? s.desktop : old;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  Wnd* w = W(hwnd);
  if (!w) return nullptr;
  switch (flags) {
    case GA_PARENT: return w->parent;
    case GA_ROOT: return H(Root(w));
    case GA_ROOTOWNER: {
      Wnd* r = Root(w);
      while (r && W(r->owner)) r = Root(W(r->owner));
      return H(r);
    }
  }
  return nullptr;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  Wnd* w = W(hwnd);
  if (!w) return nullptr;
  if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (cmd == GW_OWNER) return w->owner;
  Wnd* p = Parent(w);
  if (!p) return nullptr;
  auto& v = p->children;
  auto it = std::find(v.begin(), v.end(), hwnd);
  if (it == v.end()) return nullptr;
  switch (cmd) {
    case GW_HWNDFIRST: return v.front();
    case GW_HWNDLAST: return v.back();
    case GW_HWNDNEXT: return (it + 1 != v.end()) ? *(it + 1) : nullptr;
    case GW_HWNDPREV: return it == v.begin() ? nullptr : *(it - 1);
    case GW_ENABLEDPOPUP: return nullptr;
  }
  return nullptr;
}

HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd ? hwnd : GetDesktopWindow(), GW_CHILD); }
HWND GetNextWindow(HWND hwnd, UINT cmd) { return GetWindow(hwnd, cmd); }

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  CheckInit();
  Wnd* d = W(S().desktop);
  std::vector<HWND> list = d->children;
  for (HWND h : list)
    if (W(h) && !proc(h, lParam)) return FALSE;
  return TRUE;
}

static bool EnumChildren(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  Wnd* p = W(parent);
  if (!p) return true;
  std::vector<HWND> list = p->children;
  for (HWND h : list) {
    if (!W(h)) continue;
    if (!proc(h, lParam)) return false;
    if (!EnumChildren(h, proc, lParam)) return false;
  }
  return true;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  if (!parent) return EnumWindows(proc, lParam);
  return EnumChildren(parent, proc, lParam) ? TRUE : FALSE;
}

HWND FindWindow(const char* className, const char* windowName) {
  CheckInit();
  Wnd* d = W(S().desktop);
  for (HWND h : d->children) {
    Wnd* w = W(h);
    if (!w) continue;
    if (className && Upper(className) != Upper(w->cls->name.c_str())) continue;
    if (windowName && w->text != windowName) continue;
    return h;
  }
  return nullptr;
}

// ---- Long values, text, properties --------------------------------------------------------------------

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  Wnd* w = W(hwnd);
  if (!w) {
    S().lastError = ERROR_INVALID_WINDOW_HANDLE;
    return 0;
  }
  switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(GetParent(hwnd));
    case GWL_ID: return w->id;
    case GWL_STYLE: return LONG_PTR(w->style);
    case GWL_EXSTYLE: return LONG_PTR(w->exStyle);
    case GWL_USERDATA: return w->userData;
  }
  if (index >= 0 && size_t(index) + sizeof(LONG_PTR) <= w->extra.size()) {
    LONG_PTR v;
    std::memcpy(&v, w->extra.data() + index, sizeof v);
    return v;
  }
  S().lastError = ERROR_INVALID_PARAMETER;
  return 0;
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  Wnd* w = W(hwnd);
  if (!w) {
    S().lastError = ERROR_INVALID_WINDOW_HANDLE;
    return 0;
  }
  LONG_PTR old = GetWindowLongPtr(hwnd, index);
  switch (index) {
    case GWL_WNDPROC:
      if (value) w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); return old;
    case GWLP_HWNDPARENT:
      if (!(w->style & WS_CHILD)) {
        Wnd* o = W(reinterpret_cast<HWND>(value));
        w->owner = o ? H(Root(o)) : nullptr;
        if (w->owner == hwnd) w->owner = nullptr;
      }
      return old;
    case GWL_ID: w->id = value; return old;
    case GWL_USERDATA: w->userData = value; return old;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
      struct {
        DWORD oldStyle, newStyle;
      } ss{DWORD(old), DWORD(value)};
      Send(hwnd, WM_STYLECHANGING, WPARAM(index), reinterpret_cast<LPARAM>(&ss));
      if (!(w = W(hwnd))) return 0;
      DWORD nv = ss.newStyle;
      if (index == GWL_STYLE) {
        // Visibility changes through ShowWindow only, as on the original.
        nv = (nv & ~WS_VISIBLE) | (w->style & WS_VISIBLE);
        w->style = nv;
      } else {
        bool wasLayered = w->exStyle & WS_EX_LAYERED;
        w->exStyle = nv;
        if (wasLayered && !(nv & WS_EX_LAYERED)) {
          w->layer.reset();
          w->layeredFlags = 0;
          w->perPixelAlpha = false;
          InvalidateWhole(w, true);
        } else if (!wasLayered && (nv & WS_EX_LAYERED) && IsTopLevel(w) && (w->style & WS_VISIBLE)) {
          // The window leaves the screen surface for its layer: what it covered shows again.
          RECT r = WindowScreenRect(w);
          HRGN below = CreateRectRgnIndirect(&r);
          InvalidateScreenRegion(below);
          DeleteObject(below);
        }
      }
      Send(hwnd, WM_STYLECHANGED, WPARAM(index), reinterpret_cast<LPARAM>(&ss));
      return old;
    }
  }
  if (index >= 0 && size_t(index) + sizeof(LONG_PTR) <= w->extra.size()) {
    std::memcpy(w->extra.data() + index, &value, sizeof value);
    return old;
  }
  return 0;
}

int GetDlgCtrlID(HWND hwnd) {
  Wnd* w = W(hwnd);
  return w ? int(w->id) : 0;
}

HWND GetDlgItem(HWND parent, int id) {
  Wnd* p = W(parent);
  if (!p) return nullptr;
  for (HWND c : p->children) {
    Wnd* w = W(c);
    if (w && w->id == id) return c;
  }
  return nullptr;
}

BOOL SetWindowText(HWND hwnd, const char* text) {
  if (!W(hwnd)) return FALSE;
  return Send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, char* buffer, int size) {
  if (!W(hwnd) || !buffer || size <= 0) return 0;
  return int(Send(hwnd, WM_GETTEXT, WPARAM(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
  if (!W(hwnd)) return 0;
  return int(Send(hwnd, WM_GETTEXTLENGTH));
}

std::string GetWindowTextString(HWND hwnd) {
  int n = GetWindowTextLength(hwnd);
  if (n <= 0) return {};
  std::string r(size_t(n) + 1, '\0');
  int got = GetWindowText(hwnd, r.data(), n + 1);
  r.resize(size_t(std::max(0, got)));
  return r;
}

BOOL SetProp(HWND hwnd, const char* name, HANDLE data) {
  Wnd* w = W(hwnd);
  if (!w || !name) return FALSE;
  w->props[Upper(name)] = data;
  return TRUE;
}
HANDLE GetProp(HWND hwnd, const char* name) {
  Wnd* w = W(hwnd);
  if (!w || !name) return nullptr;
  auto it = w->props.find(Upper(name));
  return it == w->props.end() ? nullptr : it->second;
}
HANDLE RemoveProp(HWND hwnd, const char* name) {
  Wnd* w = W(hwnd);
  if (!w || !name) return nullptr;
  auto it = w->props.find(Upper(name));
  if (it == w->props.end()) return nullptr;
  HANDLE h = it->second;
  w->props.erase(it);
  return h;
}

// ---- Position, size, z-order --------------------------------------------------------------------

// Asks the window for its client area: the full form (wParam TRUE) with the new window
// rectangle, the old window and client rectangles and the position record, as on the original.
static void RecalcClient(Wnd* w, const RECT& oldRect, const RECT& oldClient, WINDOWPOS* pos) {
  NCCALCSIZE_PARAMS ncp;
  ncp.rgrc[0] = w->rect;
  ncp.rgrc[1] = oldRect;
  ncp.rgrc[2] = RECT{oldRect.left + oldClient.left, oldRect.top + oldClient.top, oldRect.left + oldClient.right,
                     oldRect.top + oldClient.bottom};
  ncp.lppos = pos;
  HWND h = w->handle;
  Send(h, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&ncp));
  if (!(w = W(h))) return;
  RECT c = ncp.rgrc[0];
  RECT cl{c.left - w->rect.left, c.top - w->rect.top, c.right - w->rect.left, c.bottom - w->rect.top};
  if (cl.right < cl.left) cl.right = cl.left;
  if (cl.bottom < cl.top) cl.bottom = cl.top;
  w->client = cl;
}

static bool Reorder(Wnd* w, HWND after) {
  State& s = S();
  Wnd* p = Parent(w);
  if (!p) return false;
  auto& v = p->children;
  auto it = std::find(v.begin(), v.end(), w->handle);
  if (it == v.end()) return false;
  size_t oldIndex = size_t(it - v.begin());
  v.erase(it);
  bool topLevel = p->handle == s.desktop;
  if (topLevel && after == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
  if (topLevel && after == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
  auto isTopmost = [&](HWND h) {
    Wnd* o = W(h);
    return topLevel && o && (o->exStyle & WS_EX_TOPMOST);
  };
  size_t firstNonTopmost = 0;
  while (firstNonTopmost < v.size() && isTopmost(v[firstNonTopmost])) ++firstNonTopmost;
  size_t at;
  bool wTop = topLevel && (w->exStyle & WS_EX_TOPMOST);
  if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    at = wTop ? 0 : firstNonTopmost;
  } else if (after == HWND_BOTTOM) {
    at = wTop ? firstNonTopmost : v.size();
  } else {
    auto a = std::find(v.begin(), v.end(), after);
    at = a == v.end() ? (wTop ? 0 : firstNonTopmost) : size_t(a - v.begin()) + 1;
    if (wTop) at = std::min(at, firstNonTopmost);
    else at = std::max(at, firstNonTopmost);
  }
  v.insert(v.begin() + ptrdiff_t(at), w->handle);
  if (topLevel) {
    // Owned windows stay above their owner.
    std::vector<HWND> owned;
    for (HWND h : v)
      if (Wnd* o = W(h); o && o->owner == w->handle && h != w->handle) owned.push_back(h);
    for (HWND h : owned) {
      auto pos = std::find(v.begin(), v.end(), w->handle);
      auto oi = std::find(v.begin(), v.end(), h);
      if (oi > pos) {
        v.erase(oi);
        pos = std::find(v.begin(), v.end(), w->handle);
        v.insert(pos, h);
      }
    }
  }
  auto now = std::find(v.begin(), v.end(), w->handle);
  return size_t(now - v.begin()) != oldIndex;
}

static HRGN ScreenRectRgn(const RECT& r) { return CreateRectRgn(r.left, r.top, r.right, r.bottom); }

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  State& s = S();
  auto ref = WRef(hwnd);
  if (!ref || hwnd == s.desktop || !OnWindowThread()) return FALSE;
  Wnd* w = ref.get();
  WINDOWPOS wp{hwnd, insertAfter, x, y, cx, cy, flags};
  if (flags & SWP_NOMOVE) {
    wp.x = w->rect.left;
    wp.y = w->rect.top;
  }
  if (flags & SWP_NOSIZE) {
    wp.cx = w->rect.right - w->rect.left;
    wp.cy = w->rect.bottom - w->rect.top;
  }
  if (!(flags & SWP_NOSENDCHANGING)) {
    Send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (w->destroyed) return FALSE;
  }
  flags = wp.flags;
  // Coordinates stay in the 16-bit range of the original, so that sums never overflow.
  wp.x = std::clamp(wp.x, -32768, 32767);
  wp.y = std::clamp(wp.y, -32768, 32767);
  wp.cx = std::clamp(wp.cx, 0, 32767);
  wp.cy = std::clamp(wp.cy, 0, 32767);
  bool wasVisible = VisibleChain(w) && IsOnScreen(w);
  RECT oldScreen = WindowScreenRect(w);
  RECT oldRect = w->rect, oldClient = w->client;
  bool moved = !(flags & SWP_NOMOVE) && (wp.x != w->rect.left || wp.y != w->rect.top);
  bool sized = !(flags & SWP_NOSIZE) &&
               (wp.cx != w->rect.right - w->rect.left || wp.cy != w->rect.bottom - w->rect.top);
  if (moved || sized) w->rect = RECT{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
  if (sized || (flags & SWP_FRAMECHANGED) || moved) {
    RecalcClient(w, oldRect, oldClient, &wp);
    if (w->destroyed) return FALSE;
  }
  bool zChanged = false;
  if (!(flags & SWP_NOZORDER)) zChanged = Reorder(w, wp.hwndInsertAfter);
  bool shown = false, hidden = false;
  if ((flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE)) {
    w->style |= WS_VISIBLE;
    shown = true;
  }
  if ((flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE)) {
    w->style &= ~WS_VISIBLE;
    hidden = true;
  }
  bool nowVisible = VisibleChain(w) && IsOnScreen(w);
  bool changed = moved || sized || zChanged || shown || hidden || (flags & SWP_FRAMECHANGED);
  if (changed && !(flags & SWP_NOREDRAW) && IsOnScreen(w)) {
    HRGN area = CreateRectRgn(0, 0, 0, 0);
    if (wasVisible && (moved || sized || hidden)) {
      HRGN r = ScreenRectRgn(oldScreen);
      CombineRgn(area, area, r, RGN_OR);
      DeleteObject(r);
    }
    if (nowVisible) {
      HRGN r = ScreenRectRgn(WindowScreenRect(w));
      CombineRgn(area, area, r, RGN_OR);
      DeleteObject(r);
    }
    InvalidateScreenRegion(area, nullptr);
    DeleteObject(area);
    if (nowVisible && (moved || sized || shown || (flags & SWP_FRAMECHANGED))) InvalidateWhole(w, true);
  } else if (nowVisible && (flags & SWP_FRAMECHANGED)) {
    w->ncPaint = true;
  }
  if (hidden) FocusLost(w);
  if (!(flags & SWP_NOACTIVATE) && nowVisible && IsTopLevel(w) && CanActivate(w) && s.active != hwnd &&
      !(w->exStyle & WS_EX_NOACTIVATE))
    ActivateWindow(w, WA_ACTIVE);
  if (w->destroyed) return TRUE;
  WINDOWPOS done = wp;
  done.x = w->rect.left;
  done.y = w->rect.top;
  done.cx = w->rect.right - w->rect.left;
  done.cy = w->rect.bottom - w->rect.top;
  bool clientMoved = (w->rect.left + w->client.left != oldRect.left + oldClient.left) ||
                     (w->rect.top + w->client.top != oldRect.top + oldClient.top);
  bool clientSized = (w->client.right - w->client.left != oldClient.right - oldClient.left) ||
                     (w->client.bottom - w->client.top != oldClient.bottom - oldClient.top);
  done.flags = flags;
  if (!clientMoved) done.flags |= SWP_NOMOVE;
  else done.flags &= ~SWP_NOMOVE;
  if (!clientSized && !sized) done.flags |= SWP_NOSIZE;
  else done.flags &= ~SWP_NOSIZE;
  Send(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
  if ((shown || hidden) && (w = W(hwnd)) && (w->exStyle & WS_EX_MDICHILD)) MDIChildShown(w, shown);
  // A document that moved or changed its size (maximized and restored too) hears it.
  if ((moved || sized) && !hidden && (w = W(hwnd)) && (w->exStyle & WS_EX_MDICHILD) && (w->style & WS_VISIBLE))
    Send(hwnd, WM_CHILDACTIVATE, 0, 0);
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  Wnd* w = W(hwnd);
  if (!w || !rect) return FALSE;
  *rect = WindowScreenRect(w);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  Wnd* w = W(hwnd);
  if (!w || !rect) return FALSE;
  *rect = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
  Wnd* w = W(hwnd);
  if (!w || !point) return FALSE;
  RECT c = ClientScreenRect(w);
  point->x += c.left;
  point->y += c.top;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
  Wnd* w = W(hwnd);
  if (!w || !point) return FALSE;
  RECT c = ClientScreenRect(w);
  point->x -= c.left;
  point->y -= c.top;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  POINT o{0, 0};
  if (from && !ClientToScreen(from, &o)) return 0;
  POINT t{0, 0};
  if (to && !ClientToScreen(to, &t)) return 0;
  int dx = o.x - t.x, dy = o.y - t.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return MAKELONG(dx, dy);
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD exStyle) {
  if (!rect) return FALSE;
  Wnd probe;
  probe.style = style;
  probe.exStyle = exStyle;
  if (!(style & (WS_CHILD | WS_POPUP))) probe.style |= WS_CAPTION;
  RECT big{0, 0, 1000, 1000};
  RECT c = DefaultClientRect(&probe, big);
  // No scroll bars in the adjustment, as on the original.
  if (style & WS_VSCROLL) c.right += GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) c.bottom += GetSystemMetrics(SM_CYHSCROLL);
  rect->left -= c.left;
  rect->top -= c.top;
  rect->right += 1000 - c.right;
  rect->bottom += 1000 - c.bottom;
  return TRUE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* pl) {
  Wnd* w = W(hwnd);
  if (!w || !pl) return FALSE;
  pl->flags = 0;
  pl->showCmd = (w->style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                : (w->style & WS_VISIBLE) ? SW_SHOWNORMAL : SW_HIDE;
  pl->rcNormalPosition = w->hasRestore ? w->restoreRect : w->rect;
  return TRUE;
}

namespace {

// A rectangle that meets no monitor's work area moves into the nearest one, its size kept (a
// rectangle larger than the work area keeps its top left corner inside it).
void KeepOnWorkArea(RECT& r) {
  std::vector<HMONITOR> monitors;
  EnumDisplayMonitors(nullptr, nullptr, [](HMONITOR m, HDC, RECT*, LPARAM data) -> BOOL {
    reinterpret_cast<std::vector<HMONITOR>*>(data)->push_back(m);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&monitors));
  RECT probe = r;
  if (probe.right <= probe.left) probe.right = probe.left + 1;
  if (probe.bottom <= probe.top) probe.bottom = probe.top + 1;
  for (HMONITOR m : monitors) {
    MONITORINFO info;
    RECT part;
    if (GetMonitorInfo(m, &info) && IntersectRect(&part, &probe, &info.rcWork)) return;
  }
  MONITORINFO info;
  if (!GetMonitorInfo(MonitorFromRect(&probe, MONITOR_DEFAULTTONEAREST), &info)) return;
  const RECT& wa = info.rcWork;
  int width = r.right - r.left, height = r.bottom - r.top;
  int left = std::max<int>(wa.left, std::min<int>(r.left, wa.right - width));
  int top = std::max<int>(wa.top, std::min<int>(r.top, wa.bottom - height));
  r = RECT{left, top, left + width, top + height};
}

}  // namespace

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* pl) {
  Wnd* w = W(hwnd);
  if (!w || !pl) return FALSE;
  RECT r = pl->rcNormalPosition;
  if (IsTopLevel(w)) KeepOnWorkArea(r);
  if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
    w->restoreRect = r;
    w->hasRestore = true;
  } else {
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ShowWindow(hwnd, int(pl->showCmd));
  return TRUE;
}

// ---- Showing ---------------------------------------------------------------------------------------------

bool bx_win::ShowInternal(Wnd* w, int cmd) {
  State& s = S();
  HWND hwnd = w->handle;
  bool wasVisible = (w->style & WS_VISIBLE) != 0;
  auto workRect = [&]() {
    RECT r;
    MONITORINFO info;
    if (IsTopLevel(w)) {
      // The work area of the window's monitor.
      if (!GetMonitorInfo(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &info)) info.rcWork = RECT{};
      r = info.rcWork;
    } else if (Wnd* p = Parent(w)) {
      r = RECT{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
    }
    return r;
  };
  auto sizeMsg = [&](UINT kind) {
    if (Wnd* x = W(hwnd))
      Send(hwnd, WM_SIZE, kind, MAKELPARAM(x->client.right - x->client.left, x->client.bottom - x->client.top));
  };
  switch (cmd) {
    case SW_HIDE:
      if (!wasVisible) return false;
      Send(hwnd, WM_SHOWWINDOW, FALSE, 0);
      if (!W(hwnd)) return true;
      SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return true;
    case SW_SHOWMAXIMIZED: {
      if (!wasVisible) Send(hwnd, WM_SHOWWINDOW, TRUE, 0);
      if (!(w = W(hwnd))) return wasVisible;
      if (!(w->style & (WS_MAXIMIZE | WS_MINIMIZE))) {
        w->restoreRect = w->rect;
        w->hasRestore = true;
      }
      w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
      RECT r = workRect();
      {
        MINMAXINFO mmi;
        mmi.ptMaxSize = POINT{r.right - r.left, r.bottom - r.top};
        mmi.ptMaxPosition = POINT{r.left, r.top};
        mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
        mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
        Send(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        if (!(w = W(hwnd))) return wasVisible;
        r = RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                 mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
      }
      SetWindowPos(hwnd, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_SHOWWINDOW | SWP_FRAMECHANGED);
      sizeMsg(SIZE_MAXIMIZED);
      return wasVisible;
    }
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE: {
      if (!wasVisible) Send(hwnd, WM_SHOWWINDOW, TRUE, 0);
      if (!(w = W(hwnd))) return wasVisible;
      if (!(w->style & (WS_MAXIMIZE | WS_MINIMIZE))) {
        w->restoreRect = w->rect;
        w->hasRestore = true;
      }
      w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
      RECT r = workRect();
      int cw = GetSystemMetrics(SM_CXMINIMIZED), ch = GetSystemMetrics(SM_CYMINIMIZED);
      SetWindowPos(hwnd, nullptr, r.left, r.bottom - ch, cw, ch,
                   SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER);
      if ((w = W(hwnd)) && s.active == hwnd) ActivateNext(w);
      sizeMsg(SIZE_MINIMIZED);
      return wasVisible;
    }
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
      if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        if (!wasVisible) Send(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = W(hwnd))) return wasVisible;
        w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        RECT r = w->hasRestore ? w->restoreRect : w->rect;
        SetWindowPos(hwnd, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_SHOWWINDOW | SWP_FRAMECHANGED);
        sizeMsg(SIZE_RESTORED);
        return wasVisible;
      }
      [[fallthrough]];
    case SW_SHOW:
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE: {
      if (!wasVisible) Send(hwnd, WM_SHOWWINDOW, TRUE, 0);
      if (!W(hwnd)) return wasVisible;
      UINT f = SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE;
      if (cmd == SW_SHOWNA || cmd == SW_SHOWNOACTIVATE) f |= SWP_NOACTIVATE;
      if (cmd == SW_SHOWNA) f |= SWP_NOZORDER;
      if (IsTopLevel(w) && wasVisible && cmd != SW_SHOW && cmd != SW_SHOWNORMAL) f |= SWP_NOZORDER;
      if (!IsTopLevel(w)) f |= SWP_NOZORDER | SWP_NOACTIVATE;
      SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, f);
      return wasVisible;
    }
  }
  return wasVisible;
}

BOOL ShowWindow(HWND hwnd, int cmd) {
  Wnd* w = W(hwnd);
  if (!w || !OnWindowThread()) return FALSE;
  auto keep = WRef(hwnd);
  return ShowInternal(w, cmd) ? TRUE : FALSE;
}

// ---- Window regions ----------------------------------------------------------------------------------------

int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw) {
  Wnd* w = W(hwnd);
  if (!w) return 0;
  bool vis = VisibleChain(w) && IsOnScreen(w);
  HRGN area = vis ? ScreenRectRgn(WindowScreenRect(w)) : nullptr;
  if (w->windowRgn) DeleteObject(w->windowRgn);
  w->windowRgn = region;
  if (area) {
    if (redraw) InvalidateScreenRegion(area, nullptr);
    DeleteObject(area);
    if (redraw) InvalidateWhole(w, true);
  }
  return 1;
}

int GetWindowRgn(HWND hwnd, HRGN region) {
  Wnd* w = W(hwnd);
  if (!w || !w->windowRgn || !region) return ERROR;
  return CombineRgn(region, w->windowRgn, nullptr, RGN_COPY);
}
