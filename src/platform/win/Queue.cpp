// The message queue of the window thread: sending, posting (from any thread), retrieval with
// filters, timers on the replaceable clock, and the thread hooks.

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>

#include "platform/gdi/Regions.h"
#include "platform/rtl/Clock.h"
#include "platform/win/Internal.h"

namespace bx_win {

LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto ref = WRef(hwnd);
  if (!ref) return 0;
  if (HasHooks(WH_CALLWNDPROC)) {
    CWPSTRUCT cwp{lParam, wParam, msg, hwnd};
    CallHooks(WH_CALLWNDPROC, HC_ACTION, 0, reinterpret_cast<LPARAM>(&cwp));
    if (ref->destroyed) return 0;
  }
  WNDPROC proc = ref->proc;
  return proc ? proc(hwnd, msg, wParam, lParam) : DefWindowProc(hwnd, msg, wParam, lParam);
}

void PostFront(const MSG& msg) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.postLock);
  s.posted.push_front(msg);
  ++s.postCount;
}

bool HasHooks(int type) {
  State& s = S();
  auto it = s.hooks.find(type);
  if (it == s.hooks.end()) return false;
  for (auto& h : it->second)
    if (!h->removed) return true;
  return false;
}

static LRESULT CallFrom(int type, size_t index, int code, WPARAM wParam, LPARAM lParam) {
  State& s = S();
  auto& chain = s.hooks[type];
  for (size_t i = index; i < chain.size(); ++i) {
    if (chain[i]->removed) continue;
    std::shared_ptr<Hook> keep = chain[i];
    ++s.hookDepth;
    struct Guard {
      State& s;
      ~Guard() {
        if (--s.hookDepth == 0) {
          for (auto& [t, v] : s.hooks)
            v.erase(std::remove_if(v.begin(), v.end(), [](auto& h) { return h->removed; }), v.end());
        }
      }
    } guard{s};
    return keep->proc(code, wParam, lParam);
  }
  return 0;
}

LRESULT CallHooks(int type, int code, WPARAM wParam, LPARAM lParam) {
  return CallFrom(type, 0, code, wParam, lParam);
}

static uint64_t Now() { return GetTickCount64(); }

void KillWindowTimers(HWND hwnd) {
  auto& t = S().timers;
  t.erase(std::remove_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == hwnd; }), t.end());
}

static bool InHwndFilter(HWND target, HWND filter) {
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(intptr_t(-1))) return target == nullptr;
  return target == filter || IsChild(filter, target);
}

bool MsgInFilter(const MSG& m, HWND filterHwnd, UINT fmin, UINT fmax) {
  if (!InHwndFilter(m.hwnd, filterHwnd)) return false;
  if (fmin == 0 && fmax == 0) return true;
  if (fmin <= fmax) return m.message >= fmin && m.message <= fmax;
  return m.message >= fmin || m.message <= fmax;  // wrapped range
}

bool NextTimer(HWND filter, uint64_t* dueOut) {
  bool any = false;
  for (const Timer& t : S().timers) {
    if (!InHwndFilter(t.hwnd, filter)) continue;
    if (!any || t.due < *dueOut) *dueOut = t.due;
    any = true;
  }
  return any;
}

static Wnd* FindPaint(Wnd* w, HWND filter) {
  if (!w || !(w->style & WS_VISIBLE) || !w->redraw) return nullptr;
  if (w->contentGiven) return nullptr;  // a layered window whose content is given, not painted
  bool needs = (w->update != nullptr) || w->ncPaint || w->internalPaint;
  if (needs && InHwndFilter(w->handle, filter)) return w;
  for (HWND c : w->children)
    if (Wnd* f = FindPaint(W(c), filter)) return f;
  return nullptr;
}

static bool GetPaintMessage(MSG* m, HWND filter, UINT fmin, UINT fmax) {
  MSG probe;
  probe.message = WM_PAINT;
  probe.hwnd = filter;
  if (fmin || fmax) {
    if (!(fmin <= WM_PAINT && WM_PAINT <= fmax)) return false;
  }
  Wnd* w = FindPaint(W(S().desktop), filter);
  if (!w) {
    // Layered and message-only roots are not under the desktop's painting order otherwise.
    return false;
  }
  *m = MSG{};
  m->hwnd = w->handle;
  m->message = WM_PAINT;
  return true;
}

static bool TimersInRange(UINT fmin, UINT fmax) { return !(fmin || fmax) || (fmin <= WM_TIMER && WM_TIMER <= fmax); }

static bool GetTimerMessage(MSG* m, HWND filter, UINT fmin, UINT fmax, bool remove) {
  if (!TimersInRange(fmin, fmax)) return false;
  State& s = S();
  uint64_t now = Now();
  Timer* best = nullptr;
  for (Timer& t : s.timers) {
    if (t.due > now || !InHwndFilter(t.hwnd, filter)) continue;
    if (!best || t.due < best->due || (t.due == best->due && t.seq < best->seq)) best = &t;
  }
  if (!best) return false;
  *m = MSG{};
  m->hwnd = best->hwnd;
  m->message = WM_TIMER;
  m->wParam = best->id;
  m->lParam = reinterpret_cast<LPARAM>(best->proc);
  m->time = DWORD(now);
  if (remove) {
    best->due = now + best->interval;
    best->seq = ++s.timerSeq;
  }
  return true;
}

// One look at the queue. Order: posted messages, input, quit, paint, timers.
static bool PeekOnce(MSG* msg, HWND hwnd, UINT fmin, UINT fmax, UINT flags) {
  State& s = S();
  bool remove = (flags & PM_REMOVE) != 0;
  CheckHover();
  {
    std::lock_guard<std::mutex> lock(s.postLock);
    for (auto it = s.posted.begin(); it != s.posted.end();) {
      // Messages for windows that died meanwhile are dropped (the table is only changed on
      // this thread, so looking into it under the lock is safe).
      if (it->hwnd && !W(it->hwnd)) {
        it = s.posted.erase(it);
        continue;
      }
      if (!MsgInFilter(*it, hwnd, fmin, fmax)) {
        ++it;
        continue;
      }
      *msg = *it;
      if (remove) s.posted.erase(it);
      return true;
    }
  }
  if (CookInput(msg, hwnd, fmin, fmax, remove)) return true;
  {
    std::lock_guard<std::mutex> lock(s.postLock);
    if (s.quitPosted && (!hwnd) && (!(fmin || fmax) || (fmin <= WM_QUIT && WM_QUIT <= fmax))) {
      *msg = MSG{};
      msg->message = WM_QUIT;
      msg->wParam = WPARAM(s.quitCode);
      if (remove) s.quitPosted = false;
      return true;
    }
  }
  if (GetPaintMessage(msg, hwnd, fmin, fmax)) return true;
  if (GetTimerMessage(msg, hwnd, fmin, fmax, remove)) return true;
  return false;
}

static bool Retrieve(MSG* msg, HWND hwnd, UINT fmin, UINT fmax, UINT flags) {
  State& s = S();
  if (!PeekOnce(msg, hwnd, fmin, fmax, flags)) return false;
  if (msg->time == 0) msg->time = DWORD(Now());
  if (msg->pt.x == 0 && msg->pt.y == 0) msg->pt = s.cursorPos;
  if (flags & PM_REMOVE) {
    s.messageTime = msg->time;
    s.messagePos = msg->pt;
  }
  if (HasHooks(WH_GETMESSAGE)) {
    CallHooks(WH_GETMESSAGE, HC_ACTION, flags & PM_REMOVE, reinterpret_cast<LPARAM>(msg));
  }
  return true;
}

static void Present() {
  State& s = S();
  if (!s.backend || s.dirty.right <= s.dirty.left || s.dirty.bottom <= s.dirty.top) return;
  RECT d = s.dirty;
  s.dirty = RECT{};
  s.backend->Present(ComposeScreen(), d);
}

// How long the window thread may sleep before something of its own falls due, in milliseconds of
// the clock: a timer the filters let through, the hover of the tracked window, the caret's next
// blink. -1 when nothing is due.
static int64_t TimeToNextDue(HWND hwnd, UINT fmin, UINT fmax) {
  State& s = S();
  bool any = false;
  uint64_t due = 0;
  auto consider = [&](uint64_t at) {
    if (!any || at < due) due = at;
    any = true;
  };
  uint64_t at = 0;
  if (TimersInRange(fmin, fmax) && NextTimer(hwnd, &at)) consider(at);
  if (s.trackHwnd && s.hoverPending) consider(s.hoverStart + s.hoverTime);
  if (NextCaretBlink(&at)) consider(at);
  if (!any) return -1;
  const uint64_t now = Now();
  return due <= now ? 0 : int64_t(std::min<uint64_t>(due - now, uint64_t(std::numeric_limits<int>::max())));
}

// Waits for something to do: posted messages (from any thread), backend events, timers due. The
// thread sleeps until the next of them (at most maxMs when that is not negative): a window at
// rest takes no time at all. With an idle handler (tests) it looks again every 10 ms, so that
// the handler runs while a loop waits.
static bool WaitSlice(HWND hwnd, UINT fmin, UINT fmax, int maxMs) {
  State& s = S();
  // Whatever is posted from now on ends the wait below, also when it came before the wait began.
  uint64_t postsSeen = 0;
  {
    std::lock_guard<std::mutex> lock(s.postLock);
    postsSeen = s.postCount;
  }
  MSG probe;
  if (PeekOnce(&probe, hwnd, fmin, fmax, PM_NOREMOVE)) return true;
  CaretBlinkTick();
  Present();
  int64_t wait = TimeToNextDue(hwnd, fmin, fmax);
  if (s.idleHandler && !s.inIdle) {
    s.inIdle = true;
    struct Reset {
      State& s;
      ~Reset() { s.inIdle = false; }
    } reset{s};
    s.idleHandler();
    if (PeekOnce(&probe, hwnd, fmin, fmax, PM_NOREMOVE)) return true;
    wait = TimeToNextDue(hwnd, fmin, fmax);
    wait = wait < 0 ? 10 : std::min<int64_t>(wait, 10);
  }
  if (maxMs >= 0) wait = wait < 0 ? maxMs : std::min<int64_t>(wait, maxMs);
  if (wait == 0) {
    // Due now (or no time to wait): look at the backend's events without sleeping.
    if (s.backend) s.backend->PumpEvents(0);
    return PeekOnce(&probe, hwnd, fmin, fmax, PM_NOREMOVE);
  }
  ++s.waitCount;
  if (s.backend) {
    s.backend->PumpEvents(int(wait));
  } else {
    std::unique_lock<std::mutex> lock(s.postLock);
    auto posted = [&] { return s.postCount != postsSeen; };
    if (wait < 0) s.postCv.wait(lock, posted);
    else s.postCv.wait_for(lock, std::chrono::milliseconds(wait), posted);
  }
  return PeekOnce(&probe, hwnd, fmin, fmax, PM_NOREMOVE);
}

}  // namespace bx_win

using namespace bx_win;

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  State& s = S();
  if (hwnd == HWND_BROADCAST) {
    if (!OnWindowThread()) return FALSE;
    std::vector<HWND> all;
    if (Wnd* d = W(s.desktop)) all = d->children;
    if (Wnd* m = W(s.messageRoot)) all.insert(all.end(), m->children.begin(), m->children.end());
    for (HWND h : all) PostMessage(h, msg, wParam, lParam);
    return TRUE;
  }
  if (hwnd) {
    // Validity is checked against the live table under the post lock's protection only on the
    // window thread; from other threads the message is dropped at retrieval when the window died.
    if (OnWindowThread() && !W(hwnd)) {
      s.lastError = ERROR_INVALID_WINDOW_HANDLE;
      return FALSE;
    }
  }
  MSG m;
  m.hwnd = hwnd;
  m.message = msg;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = DWORD(GetTickCount64());
  if (OnWindowThread()) m.pt = s.cursorPos;
  {
    std::lock_guard<std::mutex> lock(s.postLock);
    s.posted.push_back(m);
    ++s.postCount;
    if (s.wakeTarget) s.wakeTarget->WakeUp();
  }
  s.postCv.notify_all();
  return TRUE;
}

BOOL PostThreadMessage(DWORD, UINT msg, WPARAM wParam, LPARAM lParam) {
  return PostMessage(nullptr, msg, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
  State& s = S();
  {
    std::lock_guard<std::mutex> lock(s.postLock);
    s.quitPosted = true;
    s.quitCode = exitCode;
    ++s.postCount;
    if (s.wakeTarget) s.wakeTarget->WakeUp();
  }
  s.postCv.notify_all();
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!OnWindowThread()) {
    S().lastError = ERROR_ACCESS_DENIED;
    return 0;
  }
  if (hwnd == HWND_BROADCAST) {
    BroadcastSystemMessage(msg, wParam, lParam);
    return 0;
  }
  if (!W(hwnd)) {
    S().lastError = ERROR_INVALID_WINDOW_HANDLE;
    return 0;
  }
  return Send(hwnd, msg, wParam, lParam);
}

BOOL SendNotifyMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!OnWindowThread()) return PostMessage(hwnd, msg, wParam, lParam);
  if (hwnd == HWND_BROADCAST) {
    BroadcastSystemMessage(msg, wParam, lParam);
    return TRUE;
  }
  if (!W(hwnd)) return FALSE;
  Send(hwnd, msg, wParam, lParam);
  return TRUE;
}

void BroadcastSystemMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  State& s = S();
  std::vector<HWND> all;
  if (Wnd* d = W(s.desktop)) all = d->children;
  if (Wnd* m = W(s.messageRoot)) all.insert(all.end(), m->children.begin(), m->children.end());
  for (HWND h : all)
    if (W(h)) Send(h, msg, wParam, lParam);
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT fmin, UINT fmax, UINT flags) {
  CheckInit();
  if (!msg || !OnWindowThread()) return FALSE;
  State& s = S();
  if (s.backend) s.backend->PumpEvents(0);
  return Retrieve(msg, hwnd, fmin, fmax, flags) ? TRUE : FALSE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT fmin, UINT fmax) {
  CheckInit();
  if (!msg || !OnWindowThread()) return -1;
  if (hwnd && hwnd != reinterpret_cast<HWND>(intptr_t(-1)) && !W(hwnd)) return -1;
  bool filtered = hwnd && hwnd != reinterpret_cast<HWND>(intptr_t(-1));
  for (;;) {
    if (filtered && !W(hwnd)) return -1;  // the window waited for is gone
    if (Retrieve(msg, hwnd, fmin, fmax, PM_REMOVE)) return msg->message == WM_QUIT ? FALSE : TRUE;
    WaitSlice(hwnd, fmin, fmax, -1);
  }
}

BOOL WaitMessage() {
  CheckInit();
  while (!WaitSlice(nullptr, 0, 0, -1)) {
  }
  return TRUE;
}

uint64_t MessageWaitCount() { return S().waitCount; }

bool WaitMessageTimeout(DWORD timeoutMs) {
  CheckInit();
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    const int64_t left = std::max<int64_t>(0, int64_t(timeoutMs) - int64_t(spent.count()));
    if (WaitSlice(nullptr, 0, 0, int(std::min<int64_t>(left, std::numeric_limits<int>::max())))) return true;
    if (left == 0) return false;
  }
}

// The character the key table gives a key with the current modifiers (0 for none).
static uint32_t KeyTableChar(UINT vk) {
  State& s = S();
  bool shift = s.keyState[VK_SHIFT] & 0x80;
  bool ctrl = s.keyState[VK_CONTROL] & 0x80;
  bool alt = s.keyState[VK_MENU] & 0x80;
  bool caps = s.keyState[VK_CAPITAL] & 1;
  uint32_t ch = VirtualKeyToChar(vk, shift, caps);
  if (ctrl && !alt) {
    if (vk >= 'A' && vk <= 'Z') ch = vk - 'A' + 1;
    else if (vk == VK_OEM_4) ch = 27;
    else if (vk == VK_OEM_5) ch = 28;
    else if (vk == VK_OEM_6) ch = 29;
    else if (vk == VK_RETURN) ch = 10;
    else if (vk != VK_BACK && vk != VK_ESCAPE && vk != VK_TAB && vk != VK_SPACE) ch = 0;
  }
  return ch;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
  std::u32string chars;
  const UINT vk = UINT(msg->wParam);
  if (msg->lPrivate) {
    // A key of the desktop's keyboard brought what it typed in the user's layout (AltGr, dead
    // keys and compose included); the key table only adds the control characters, which the
    // desktop does not report as text.
    if (!FindKeyText(msg->lPrivate, chars) || chars.empty()) {
      uint32_t ch = KeyTableChar(vk);
      if (ch && (ch < 0x20 || ch == 0x7F)) chars.push_back(char32_t(ch));
    }
  } else if (uint32_t ch = KeyTableChar(vk)) {
    chars.push_back(char32_t(ch));
  }
  if (chars.empty()) return FALSE;
  // In front of everything posted, in their own order: key down, its characters, key up.
  for (auto it = chars.rbegin(); it != chars.rend(); ++it) {
    MSG c = *msg;
    c.message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    c.wParam = WPARAM(*it);
    c.lPrivate = 0;
    PostFront(c);
  }
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg || !msg->hwnd) {
    if (msg && msg->message == WM_TIMER && msg->lParam) {
      reinterpret_cast<TIMERPROC>(msg->lParam)(nullptr, WM_TIMER, msg->wParam, msg->time);
    }
    return 0;
  }
  auto ref = WRef(msg->hwnd);
  if (!ref) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    // Only timers that still exist run their procedure.
    bool alive = false;
    for (const Timer& t : S().timers)
      if (t.hwnd == msg->hwnd && t.id == msg->wParam) alive = true;
    if (alive) reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
    return 0;
  }
  WNDPROC proc = ref->proc;
  LRESULT r = proc ? proc(msg->hwnd, msg->message, msg->wParam, msg->lParam)
                   : DefWindowProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  return r;
}

DWORD GetMessageTime() { return S().messageTime; }
DWORD GetMessagePos() { return DWORD(MAKELONG(S().messagePos.x, S().messagePos.y)); }
BOOL InSendMessage() { return FALSE; }
DWORD GetCurrentThreadId() { return DWORD(std::hash<std::thread::id>()(std::this_thread::get_id())); }

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId) {
  if (!W(hwnd)) return 0;
  if (processId) *processId = 1;
  return DWORD(std::hash<std::thread::id>()(S().windowThread));
}

DWORD GetQueueStatus(UINT flags) {
  State& s = S();
  UINT st = 0;
  {
    std::lock_guard<std::mutex> lock(s.postLock);
    if (!s.posted.empty() || s.quitPosted) st |= QS_POSTMESSAGE;
  }
  for (const RawInput& r : s.input) {
    if (r.kind == RawInput::Key || r.kind == RawInput::Char) st |= QS_KEY;
    else if (r.kind == RawInput::Move) st |= QS_MOUSEMOVE;
    else st |= QS_MOUSEBUTTON;
  }
  if (FindPaint(W(s.desktop), nullptr)) st |= QS_PAINT;
  uint64_t due = 0;
  if (NextTimer(nullptr, &due) && due <= Now()) st |= QS_TIMER;
  st &= flags;
  return DWORD(st) | (DWORD(st) << 16);
}

BOOL GetInputState() { return S().input.empty() ? FALSE : TRUE; }

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  return proc(hwnd, msg, wParam, lParam);
}

UINT RegisterWindowMessage(const char* name) {
  if (!name || !*name) return 0;
  State& s = S();
  std::string key(name);
  for (char& c : key) c = char(std::toupper(static_cast<unsigned char>(c)));
  auto it = s.registeredMessages.find(key);
  if (it != s.registeredMessages.end()) return it->second;
  if (s.nextRegisteredMessage == 0xFFFF) return 0;
  UINT id = s.nextRegisteredMessage++;
  s.registeredMessages[key] = id;
  return id;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  CheckInit();
  State& s = S();
  if (!OnWindowThread()) return 0;
  if (hwnd && !W(hwnd)) {
    s.lastError = ERROR_INVALID_WINDOW_HANDLE;
    return 0;
  }
  elapse = std::clamp<UINT>(elapse, 10, 0x7FFFFFFF);
  if (!hwnd) {
    bool exists = false;
    for (const Timer& t : s.timers)
      if (!t.hwnd && t.id == id) exists = true;
    if (!exists) id = ++s.nextThreadTimerId;
  }
  for (Timer& t : s.timers) {
    if (t.hwnd == hwnd && t.id == id) {
      t.interval = elapse;
      t.due = GetTickCount64() + elapse;
      t.proc = proc;
      t.seq = ++s.timerSeq;
      return id ? id : 1;
    }
  }
  Timer t;
  t.hwnd = hwnd;
  t.id = id;
  t.interval = elapse;
  t.due = GetTickCount64() + elapse;
  t.proc = proc;
  t.seq = ++s.timerSeq;
  s.timers.push_back(t);
  return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  State& s = S();
  auto& t = s.timers;
  auto it = std::find_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == hwnd && x.id == id; });
  if (it == t.end()) return FALSE;
  t.erase(it);
  // A WM_TIMER of this timer already in the posted queue goes too.
  std::lock_guard<std::mutex> lock(s.postLock);
  auto& q = s.posted;
  q.erase(std::remove_if(q.begin(), q.end(),
                         [&](const MSG& m) { return m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == id; }),
          q.end());
  return TRUE;
}

HHOOK SetWindowsHookEx(int idHook, HOOKPROC proc, HINSTANCE, DWORD) {
  CheckInit();
  if (!proc || !OnWindowThread()) return nullptr;
  switch (idHook) {
    case WH_KEYBOARD:
    case WH_GETMESSAGE:
    case WH_CALLWNDPROC:
    case WH_MOUSE:
    case WH_CBT:
    case WH_MSGFILTER:
    case WH_CALLWNDPROCRET:
    case WH_MOUSE_LL: break;
    default: return nullptr;
  }
  auto h = std::make_shared<Hook>();
  h->id = S().nextHookId += 4;
  h->type = idHook;
  h->proc = proc;
  auto& chain = S().hooks[idHook];
  chain.insert(chain.begin(), h);
  return reinterpret_cast<HHOOK>(h->id);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  State& s = S();
  for (auto& [type, chain] : s.hooks) {
    for (size_t i = 0; i < chain.size(); ++i) {
      if (reinterpret_cast<HHOOK>(chain[i]->id) == hook && !chain[i]->removed) {
        chain[i]->removed = true;
        if (s.hookDepth == 0) chain.erase(chain.begin() + ptrdiff_t(i));
        return TRUE;
      }
    }
  }
  return FALSE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  State& s = S();
  for (auto& [type, chain] : s.hooks) {
    for (size_t i = 0; i < chain.size(); ++i) {
      if (reinterpret_cast<HHOOK>(chain[i]->id) == hook) return CallFrom(type, i + 1, code, wParam, lParam);
    }
  }
  return 0;
}
