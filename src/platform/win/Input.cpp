// Input: hit testing, mouse and key messages made from raw input as they leave the queue,
// activation, focus, capture, mouse tracking, key state and key mapping.

#include <algorithm>
#include <cstdlib>

#include "platform/gdi/Rects.h"
#include "platform/gdi/Regions.h"
#include "platform/rtl/Clock.h"
#include "platform/win/Internal.h"

namespace bx_win {

bool CanActivate(const Wnd* w) {
  if (!w || !IsTopLevel(w)) return false;
  if (w->style & WS_CHILD) return false;  // child-style windows placed on the desktop
  if (w->style & WS_DISABLED) return false;
  return true;
}

void ActivateWindow(Wnd* w, UINT how) {
  State& s = S();
  HWND newH = H(w);
  if (newH == s.active) return;
  if (w && !CanActivate(w)) return;
  HWND oldH = s.active;
  auto keepNew = WRef(newH);
  // The new window is the active one before the old one hears of its loss: a window that asks
  // GetActiveWindow while it is deactivated learns who took the activation (a popup closes
  // unless one of its own took it).
  s.active = newH;
  if (W(oldH)) {
    Send(oldH, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(newH));
    if (W(oldH)) Send(oldH, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(oldH) ? 1 : 0), reinterpret_cast<LPARAM>(newH));
  }
  if (newH && !W(newH)) {
    // Destroyed by the old window's handlers: nothing is active unless they activated another.
    newH = nullptr;
    if (W(s.active)) return;
    s.active = nullptr;
  } else if (s.active != newH) {
    return;  // the old window activated another one meanwhile
  }
  // Focus inside the window that loses activation goes.
  if (Wnd* f = W(s.focus)) {
    if (Root(f) && H(Root(f)) == oldH) {
      HWND fh = s.focus;
      s.focus = nullptr;
      Send(fh, WM_KILLFOCUS, 0, 0);
    }
  }
  if (!newH || !W(newH) || s.active != newH) return;
  w = W(newH);
  if (w->style & WS_VISIBLE)
    SetWindowPos(newH, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (!W(newH) || s.active != newH) return;
  Send(newH, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(oldH));
  if (!W(newH) || s.active != newH) return;
  Send(newH, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(newH) ? 1 : 0), reinterpret_cast<LPARAM>(W(oldH) ? oldH : nullptr));
}

void ActivateNext(Wnd* leaving) {
  State& s = S();
  HWND lh = H(leaving);
  Wnd* owner = W(leaving ? leaving->owner : nullptr);
  if (owner && (owner->style & WS_VISIBLE) && CanActivate(owner) && !(owner->style & WS_MINIMIZE)) {
    ActivateWindow(owner, WA_ACTIVE);
    return;
  }
  Wnd* d = W(s.desktop);
  for (HWND h : d->children) {
    Wnd* c = W(h);
    if (!c || h == lh || !(c->style & WS_VISIBLE) || !CanActivate(c) || (c->style & WS_MINIMIZE) ||
        (c->exStyle & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW)))
      continue;
    ActivateWindow(c, WA_ACTIVE);
    return;
  }
  ActivateWindow(nullptr, WA_INACTIVE);
}

static bool Inside(Wnd* w, Wnd* ancestor) {
  for (; w; w = Parent(w))
    if (w == ancestor) return true;
  return false;
}

void FocusLost(Wnd* w) {
  State& s = S();
  HWND hwnd = w->handle;
  if (Inside(W(s.capture), w)) ReleaseCapture();
  if (Inside(W(s.focus), w)) {
    Wnd* r = Root(w);
    if (r && r != w && (r->style & WS_VISIBLE) && s.active == r->handle)
      SetFocus(r->handle);
    else
      SetFocus(nullptr);
  }
  if (!W(hwnd)) return;
  if (s.active == hwnd || (W(s.active) == nullptr && s.active)) ActivateNext(w);
}

// ---- Hit testing ---------------------------------------------------------------------------------

static bool InWindowShape(Wnd* w, POINT screen) {
  RECT r = WindowScreenRect(w);
  if (!PtInRect(&r, screen)) return false;
  if (w->windowRgn && !PtInRegion(w->windowRgn, screen.x - r.left, screen.y - r.top)) return false;
  return true;
}

// Finds the deepest enabled, visible window at the point among the children of parent, asking
// WM_NCHITTEST; HTTRANSPARENT passes to the next window below.
static Wnd* HitIn(Wnd* parent, POINT screen, int* hit, bool skipDisabled) {
  std::vector<HWND> kids = parent->children;
  for (HWND h : kids) {
    Wnd* c = W(h);
    if (!c || !(c->style & WS_VISIBLE) || !InWindowShape(c, screen)) continue;
    if ((c->exStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) == (WS_EX_LAYERED | WS_EX_TRANSPARENT)) continue;
    if (c->style & WS_DISABLED) {
      if ((c->style & WS_CHILD) || skipDisabled) continue;  // the parent (or the window below) gets it
      *hit = HTERROR;
      return c;
    }
    RECT cr = ClientScreenRect(c);
    if (PtInRect(&cr, screen)) {
      if (Wnd* deeper = HitIn(c, screen, hit, skipDisabled)) return deeper;
    }
    int ht = int(Send(h, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)));
    if (!W(h)) continue;
    if (ht == HTTRANSPARENT) continue;
    *hit = ht;
    return c;
  }
  return nullptr;
}

HWND HitTestPoint(POINT screen, int* hit, bool skipDisabled) {
  int ht = HTNOWHERE;
  Wnd* w = HitIn(W(S().desktop), screen, &ht, skipDisabled);
  if (hit) *hit = w ? ht : HTNOWHERE;
  return H(w);
}

// ---- Cooking raw input ------------------------------------------------------------------------------

static UINT ButtonMessage(int logical, bool down, bool client) {
  static const UINT downs[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static const UINT ups[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  UINT m = down ? downs[logical] : ups[logical];
  if (!client) m = m - WM_LBUTTONDOWN + WM_NCLBUTTONDOWN;
  return m;
}

static WPARAM KeyFlags() {
  State& s = S();
  WPARAM f = 0;
  if (s.keyState[VK_LBUTTON] & 0x80) f |= MK_LBUTTON;
  if (s.keyState[VK_RBUTTON] & 0x80) f |= MK_RBUTTON;
  if (s.keyState[VK_MBUTTON] & 0x80) f |= MK_MBUTTON;
  if (s.keyState[VK_SHIFT] & 0x80) f |= MK_SHIFT;
  if (s.keyState[VK_CONTROL] & 0x80) f |= MK_CONTROL;
  return f;
}

struct Cooked {
  MSG msg;
  int hit = HTCLIENT;
  bool valid = false;
  bool isDouble = false;
  int logical = 0;
};

static Cooked CookMouse(const RawInput& r) {
  State& s = S();
  Cooked c;
  c.msg.time = r.time;
  c.msg.pt = r.pt;
  HWND target = nullptr;
  int hit = HTCLIENT;
  if (r.kind == RawInput::Wheel) {
    target = s.focus ? s.focus : s.active;
    if (!W(target)) return c;
    c.msg.hwnd = target;
    c.msg.message = r.horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL;
    c.msg.wParam = MAKEWPARAM(int(KeyFlags()), r.delta);
    c.msg.lParam = MAKELPARAM(r.pt.x, r.pt.y);
    c.valid = true;
    return c;
  }
  if (W(s.capture)) {
    target = s.capture;
    hit = HTCLIENT;
  } else {
    target = HitTestPoint(r.pt, &hit);
    if (!target) return c;
  }
  c.hit = hit;
  bool client = hit == HTCLIENT;
  c.msg.hwnd = target;
  if (r.kind == RawInput::Move) {
    c.msg.message = client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
  } else {
    int logical = r.button;
    if (s.swapButtons && logical < 2) logical = 1 - logical;
    c.logical = logical;
    c.msg.message = ButtonMessage(logical, r.down, client);
    if (r.down) {
      Wnd* w = W(target);
      bool allow = !client || (w && (w->cls->style & CS_DBLCLKS));
      int dx = GetSystemMetrics(SM_CXDOUBLECLK) / 2, dy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
      if (allow && !s.lastWasDouble && s.lastClickMsg == c.msg.message && s.lastClickHwnd == target &&
          r.time - s.lastClickTime <= s.doubleClickTime && std::abs(r.pt.x - s.lastClickPt.x) <= dx &&
          std::abs(r.pt.y - s.lastClickPt.y) <= dy) {
        c.msg.message += 2;  // xBUTTONDOWN -> xBUTTONDBLCLK
        c.isDouble = true;
      }
    }
  }
  if (client) {
    POINT p = r.pt;
    ScreenToClient(target, &p);
    c.msg.lParam = MAKELPARAM(p.x, p.y);
    c.msg.wParam = 0;  // key flags filled on removal, after the button state changes
  } else {
    c.msg.wParam = WPARAM(hit);
    c.msg.lParam = MAKELPARAM(r.pt.x, r.pt.y);
  }
  c.valid = true;
  return c;
}

static void UpdateButtonState(const Cooked& c, const RawInput& r) {
  State& s = S();
  static const UINT vks[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
  if (r.kind != RawInput::Button) return;
  UINT vk = vks[c.logical];
  if (r.down) {
    s.keyState[vk] = uint8_t((s.keyState[vk] ^ 1) | 0x80);
  } else {
    s.keyState[vk] &= uint8_t(~0x80);
  }
}

static void TrackLeaveOnMove(HWND target, int hit) {
  State& s = S();
  if (!s.trackHwnd) return;
  bool nonclientTrack = (s.trackFlags & TME_NONCLIENT) != 0;
  bool left = target != s.trackHwnd || (nonclientTrack ? hit == HTCLIENT : hit != HTCLIENT);
  if (W(s.capture) == W(s.trackHwnd) && s.capture) {
    // With capture the target is always the capture window: ask where the mouse really is.
    int realHit = HTNOWHERE;
    HWND real = HitTestPoint(s.cursorPos, &realHit);
    left = real != s.trackHwnd || (nonclientTrack ? realHit == HTCLIENT : realHit != HTCLIENT);
  }
  if (left && (s.trackFlags & TME_LEAVE)) {
    HWND h = s.trackHwnd;
    s.trackHwnd = nullptr;
    s.trackFlags = 0;
    s.hoverPending = false;
    PostMessage(h, nonclientTrack ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
  }
}

void CheckMouseLeave() {
  State& s = S();
  if (!s.trackHwnd) return;
  int hit = HTNOWHERE;
  HWND h = HitTestPoint(s.cursorPos, &hit);
  TrackLeaveOnMove(h, hit);
}

void CheckHover() {
  State& s = S();
  if (!s.trackHwnd || !s.hoverPending) return;
  if (GetTickCount64() - s.hoverStart < s.hoverTime) return;
  s.hoverPending = false;
  s.trackFlags &= ~TME_HOVER;
  POINT p = s.cursorPos;
  bool nc = s.trackFlags & TME_NONCLIENT;
  if (!nc) ScreenToClient(s.trackHwnd, &p);
  PostMessage(s.trackHwnd, nc ? WM_NCMOUSEHOVER : WM_MOUSEHOVER, KeyFlags(), MAKELPARAM(p.x, p.y));
}

static bool DeliverMouse(Cooked& c, const RawInput& r) {
  // Returns false when the message is eaten.
  State& s = S();
  HWND target = c.msg.hwnd;
  bool isDown = r.kind == RawInput::Button && r.down;
  if (r.kind == RawInput::Wheel) return true;
  if (HasHooks(WH_MOUSE)) {
    MOUSEHOOKSTRUCT mh;
    mh.pt = r.pt;
    mh.hwnd = target;
    mh.wHitTestCode = UINT(c.hit);
    if (CallHooks(WH_MOUSE, HC_ACTION, c.msg.message, reinterpret_cast<LPARAM>(&mh))) {
      UpdateButtonState(c, r);
      return false;
    }
  }
  if (!W(target)) return false;
  UpdateButtonState(c, r);
  if (c.msg.message >= WM_MOUSEFIRST && c.msg.message <= WM_MOUSELAST) c.msg.wParam = KeyFlags();
  if (r.kind == RawInput::Move) {
    TrackLeaveOnMove(target, c.hit);
    if (s.trackHwnd == target && (s.trackFlags & TME_HOVER)) {
      int hw = 4, hh = 4;
      if (std::abs(r.pt.x - s.hoverPt.x) > hw / 2 || std::abs(r.pt.y - s.hoverPt.y) > hh / 2) {
        s.hoverPt = r.pt;
        s.hoverStart = GetTickCount64();
      }
    }
  }
  if (isDown) {
    s.lastClickMsg = c.isDouble ? c.msg.message - 2 : c.msg.message;
    s.lastClickHwnd = target;
    s.lastClickTime = r.time;
    s.lastClickPt = r.pt;
    s.lastWasDouble = c.isDouble;
  }
  bool eat = false;
  if (isDown && !s.capture) {
    Wnd* w = W(target);
    Wnd* top = Root(w);
    if (top && CanActivate(top) && s.active != top->handle && c.hit != HTERROR) {
      LRESULT ma = Send(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->handle),
                        MAKELPARAM(c.hit, int(c.msg.message)));
      if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT) {
        if (W(top->handle) && !(top->exStyle & WS_EX_NOACTIVATE)) ActivateWindow(top, WA_CLICKACTIVE);
      }
      if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) eat = true;
    }
  }
  if (!W(target)) return false;
  if (isDown && !s.capture) {
    MDIActivateFromClick(target);
    if (!W(target)) return false;
  }
  if (!s.capture && r.kind != RawInput::Wheel) {
    UINT m = c.msg.message;
    if (c.isDouble) m -= 2;
    Send(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(c.hit, int(m)));
  }
  s.lastMouseHwnd = target;
  s.lastHit = c.hit;
  if (c.hit == HTERROR) return false;
  return !eat && W(target);
}

static LPARAM KeyLParam(const RawInput& r, bool wasDown) {
  State& s = S();
  UINT scan = MapVirtualKey(r.vk, MAPVK_VK_TO_VSC);
  LPARAM l = 1 | LPARAM(scan << 16);
  if (r.extended) l |= LPARAM(1) << 24;
  if (s.keyState[VK_MENU] & 0x80) l |= LPARAM(1) << 29;
  if (wasDown) l |= LPARAM(1) << 30;
  if (!r.down) l |= (LPARAM(1) << 30) | (LPARAM(1) << 31);
  return LPARAM(uint32_t(l));
}

static void UpdateKeyState(UINT vk, bool down) {
  State& s = S();
  auto set = [&](UINT k) {
    if (down) {
      if (!(s.keyState[k] & 0x80)) s.keyState[k] ^= 1;
      s.keyState[k] |= 0x80;
    } else {
      s.keyState[k] &= uint8_t(~0x80);
    }
  };
  set(vk);
  if (vk == VK_LSHIFT || vk == VK_RSHIFT) set(VK_SHIFT);
  if (vk == VK_LCONTROL || vk == VK_RCONTROL) set(VK_CONTROL);
  if (vk == VK_LMENU || vk == VK_RMENU) set(VK_MENU);
}

// Takes the entry off the queue by its number, wherever it stands now; false when a nested loop
// took it meanwhile.
static bool TakeInput(uint64_t seq) {
  State& s = S();
  auto it = std::find_if(s.input.begin(), s.input.end(), [&](const RawInput& x) { return x.seq == seq; });
  if (it == s.input.end()) return false;
  s.input.erase(it);
  return true;
}

// A key or character entry. When it is taken (*consumed), it leaves the queue before anything
// acts on it: a keyboard hook may run a menu command whose dialog pumps this same queue.
static bool CookKey(const RawInput& r, MSG* msg, HWND filter, UINT fmin, UINT fmax, bool remove, bool* consumed) {
  State& s = S();
  *consumed = false;
  HWND target = W(s.focus) ? s.focus : s.active;
  if (r.kind == RawInput::Char) {
    if (!W(target)) {
      TakeInput(r.seq);
      *consumed = true;
      return false;
    }
    MSG m;
    m.hwnd = target;
    m.message = WM_CHAR;
    m.wParam = r.ch;
    m.lParam = 1;
    m.time = r.time;
    m.pt = s.cursorPos;
    if (!MsgInFilter(m, filter, fmin, fmax)) return false;
    *msg = m;
    if (remove) {
      TakeInput(r.seq);
      *consumed = true;
    }
    return true;
  }
  bool alt = (s.keyState[VK_MENU] & 0x80) || ((r.vk == VK_MENU || r.vk == VK_LMENU || r.vk == VK_RMENU) && r.down);
  bool ctrl = s.keyState[VK_CONTROL] & 0x80;
  bool sys = (alt && !ctrl) || r.vk == VK_F10 || !W(s.focus);
  const bool isAlt = r.vk == VK_MENU || r.vk == VK_LMENU || r.vk == VK_RMENU;
  // Alt released alone is a system key; after another key it is a plain key-up, as the menu
  // loop must not take Alt+Down or Alt+F's release for a press of Alt alone.
  if (isAlt && !r.down) sys = !ctrl && !s.altCombined;
  auto noteAlt = [&] {
    if (isAlt && r.down) s.altCombined = false;
    else if (r.down && (s.keyState[VK_MENU] & 0x80)) s.altCombined = true;
  };
  MSG m;
  m.hwnd = target;
  m.message = r.down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  m.wParam = r.vk;
  bool wasDown = s.keyState[r.vk] & 0x80;
  m.time = r.time;
  m.pt = s.cursorPos;
  if (!W(target)) {
    if (remove) {
      TakeInput(r.seq);
      noteAlt();
      UpdateKeyState(r.vk, r.down);
      *consumed = true;
    }
    return false;
  }
  if (!MsgInFilter(m, filter, fmin, fmax)) return false;
  UINT vkMsg = r.vk;
  if (vkMsg == VK_LSHIFT || vkMsg == VK_RSHIFT) vkMsg = VK_SHIFT;
  if (vkMsg == VK_LCONTROL || vkMsg == VK_RCONTROL) vkMsg = VK_CONTROL;
  if (vkMsg == VK_LMENU || vkMsg == VK_RMENU) vkMsg = VK_MENU;
  m.wParam = vkMsg;
  if (!remove) {
    m.lParam = KeyLParam(r, wasDown);
    if (r.desktop) m.lPrivate = kDesktopKeyUnrecorded;
    if (HasHooks(WH_KEYBOARD)) CallHooks(WH_KEYBOARD, HC_NOREMOVE, m.wParam, m.lParam);
    *msg = m;
    return true;
  }
  TakeInput(r.seq);
  *consumed = true;
  noteAlt();
  UpdateKeyState(r.vk, r.down);
  m.lParam = KeyLParam(r, wasDown);
  if (r.desktop) m.lPrivate = r.down ? RecordKeyText(r.text) : kDesktopKeyUnrecorded;
  if (HasHooks(WH_KEYBOARD)) {
    if (CallHooks(WH_KEYBOARD, HC_ACTION, m.wParam, m.lParam)) return false;
  }
  if (!W(m.hwnd)) return false;
  *msg = m;
  return true;
}

bool InputPending() { return !S().input.empty(); }

DWORD RecordKeyText(const std::u32string& text) {
  State& s = S();
  constexpr size_t kKept = 16;
  DWORD id = s.nextKeyTextId++;
  if (s.nextKeyTextId == kDesktopKeyUnrecorded) s.nextKeyTextId = 1;
  s.keyTexts.push_back(KeyText{id, text});
  if (s.keyTexts.size() > kKept) s.keyTexts.pop_front();
  return id;
}

bool FindKeyText(DWORD id, std::u32string& text) {
  for (const KeyText& k : S().keyTexts)
    if (k.id == id) {
      text = k.text;
      return true;
    }
  return false;
}

bool CookInput(MSG* msg, HWND filter, UINT fmin, UINT fmax, bool remove) {
  State& s = S();
  // Entries are named by their number, never by a position kept across a call: hit tests,
  // hooks and activation run window procedures that may pump this queue in a nested loop.
  // After such a call the walk goes on from where the entry stands now, or from the start
  // when it is gone.
  auto resume = [&](uint64_t seq, size_t from) -> size_t {
    for (size_t k = std::min(from, s.input.size()); k < s.input.size(); ++k)
      if (s.input[k].seq == seq) return k;
    for (size_t k = 0; k < std::min(from, s.input.size()); ++k)
      if (s.input[k].seq == seq) return k;
    return SIZE_MAX;
  };
  // Where the walk goes on once the entry at i was taken: at the entry that followed it.
  auto next = [&](uint64_t followingSeq) -> size_t {
    size_t k = followingSeq ? resume(followingSeq, 0) : SIZE_MAX;
    return k == SIZE_MAX ? 0 : k;
  };
  for (size_t i = 0; i < s.input.size();) {
    const RawInput r = s.input[i];
    const uint64_t following = i + 1 < s.input.size() ? s.input[i + 1].seq : 0;
    if (r.kind == RawInput::Key || r.kind == RawInput::Char) {
      bool consumed = false;
      bool got = CookKey(r, msg, filter, fmin, fmax, remove, &consumed);
      if (got) return true;
      if (consumed) {
        i = next(following);
        continue;
      }
      ++i;
      continue;
    }
    Cooked c = CookMouse(r);
    size_t at = resume(r.seq, i);
    if (at == SIZE_MAX) {
      i = 0;
      continue;
    }
    i = at;
    if (!c.valid) {
      if (remove || i == 0) {
        // Nobody under the mouse: the event only moves the state.
        TakeInput(r.seq);
        if (r.kind == RawInput::Button) {
          Cooked dummy;
          dummy.logical = (s.swapButtons && r.button < 2) ? 1 - r.button : r.button;
          UpdateButtonState(dummy, r);
        }
        if (r.kind == RawInput::Move) TrackLeaveOnMove(nullptr, HTNOWHERE);
        i = next(following);
        continue;
      }
      ++i;
      continue;
    }
    if (!MsgInFilter(c.msg, filter, fmin, fmax)) {
      ++i;
      continue;
    }
    if (!remove) {
      if (HasHooks(WH_MOUSE)) {
        MOUSEHOOKSTRUCT mh;
        mh.pt = r.pt;
        mh.hwnd = c.msg.hwnd;
        mh.wHitTestCode = UINT(c.hit);
        CallHooks(WH_MOUSE, HC_NOREMOVE, c.msg.message, reinterpret_cast<LPARAM>(&mh));
      }
      c.msg.wParam = c.msg.message >= WM_MOUSEFIRST && c.msg.message <= WM_MOUSELAST && r.kind != RawInput::Wheel
                         ? KeyFlags()
                         : c.msg.wParam;
      *msg = c.msg;
      return true;
    }
    TakeInput(r.seq);
    if (DeliverMouse(c, r)) {
      *msg = c.msg;
      return true;
    }
    i = next(following);
  }
  return false;
}

void ResetInput() {
  State& s = S();
  s.input.clear();
  s.keyTexts.clear();
  s.focus = s.active = s.capture = nullptr;
  std::fill(std::begin(s.keyState), std::end(s.keyState), 0);
  std::fill(std::begin(s.asyncState), std::end(s.asyncState), 0);
  s.cursorPos = POINT{};
  s.swapButtons = false;
  s.lastMouseHwnd = nullptr;
  s.lastClickMsg = 0;
  s.lastClickHwnd = nullptr;
  s.lastWasDouble = false;
  s.doubleClickTime = 500;
  s.trackHwnd = nullptr;
  s.trackFlags = 0;
  s.hoverPending = false;
  s.appActive = true;
  s.lastActiveBeforeDeactivate = nullptr;
}

}  // namespace bx_win

using namespace bx_win;

// ---- Injection ------------------------------------------------------------------------------------------

// Code points of UTF-8 text; stray and truncated sequences are skipped.
std::u32string bx_win::DecodeUtf8(const std::string& utf8) {
  std::u32string out;
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    uint32_t cp;
    int n;
    if (c < 0x80) { cp = c; n = 1; }
    else if ((c >> 5) == 6) { cp = c & 0x1F; n = 2; }
    else if ((c >> 4) == 14) { cp = c & 0x0F; n = 3; }
    else if ((c >> 3) == 30) { cp = c & 0x07; n = 4; }
    else { ++i; continue; }  // stray byte: skipped
    if (i + size_t(n) > utf8.size()) break;
    bool ok = true;
    for (int k = 1; k < n; ++k) {
      unsigned char cc = static_cast<unsigned char>(utf8[i + size_t(k)]);
      if ((cc >> 6) != 2) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (ok) out.push_back(char32_t(cp));
    i += ok ? size_t(n) : 1;
  }
  return out;
}

static void Push(RawInput r) {
  State& s = S();
  r.time = DWORD(GetTickCount64());
  r.seq = ++s.inputSeq;
  if (r.kind == RawInput::Move && !s.input.empty() && s.input.back().kind == RawInput::Move)
    s.input.back() = r;  // moves coalesce
  else
    s.input.push_back(r);
  s.postCv.notify_all();
}

// The low-level mouse hooks see an event of the mouse before anything else does: true when one
// of them ate it.
static bool MouseEventEaten(UINT message, POINT pt, DWORD mouseData = 0) {
  if (!HasHooks(WH_MOUSE_LL)) return false;
  MSLLHOOKSTRUCT ll;
  ll.pt = pt;
  ll.mouseData = mouseData;
  ll.time = DWORD(GetTickCount64());
  return CallHooks(WH_MOUSE_LL, HC_ACTION, message, reinterpret_cast<LPARAM>(&ll)) != 0;
}

void InjectMouseMove(int x, int y) {
  CheckInit();
  State& s = S();
  // The pointer stays on the screen.
  const POINT to{std::clamp(x, 0, s.screen->Width() - 1), std::clamp(y, 0, s.screen->Height() - 1)};
  if (MouseEventEaten(WM_MOUSEMOVE, to)) return;
  s.cursorPos = to;
  RawInput r;
  r.kind = RawInput::Move;
  r.pt = s.cursorPos;
  Push(r);
}

void InjectMouseButton(int button, bool down) {
  CheckInit();
  State& s = S();
  if (button < 0 || button > 2) return;
  if (MouseEventEaten(ButtonMessage(button, down, true), s.cursorPos)) return;
  static const UINT vks[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
  if (down) s.asyncState[vks[button]] |= 0x80;
  else s.asyncState[vks[button]] &= uint8_t(~0x80);
  RawInput r;
  r.kind = RawInput::Button;
  r.pt = s.cursorPos;
  r.button = button;
  r.down = down;
  Push(r);
}

void InjectClick(int x, int y, int button) {
  InjectMouseMove(x, y);
  InjectMouseButton(button, true);
  InjectMouseButton(button, false);
}

void InjectMouseWheel(int delta, bool horizontal) {
  CheckInit();
  if (MouseEventEaten(horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL, S().cursorPos, DWORD(delta) << 16)) return;
  RawInput r;
  r.kind = RawInput::Wheel;
  r.pt = S().cursorPos;
  r.delta = delta;
  r.horizontal = horizontal;
  Push(r);
}

static void PushKey(UINT vk, bool down, bool extended, bool desktop, std::u32string text) {
  CheckInit();
  State& s = S();
  if (vk == 0 || vk > 255) return;
  auto set = [&](UINT k) {
    if (down) {
      if (!(s.asyncState[k] & 0x80)) s.asyncState[k] ^= 1;
      s.asyncState[k] |= 0x80;
    } else {
      s.asyncState[k] &= uint8_t(~0x80);
    }
  };
  set(vk);
  if (vk == VK_LSHIFT || vk == VK_RSHIFT) set(VK_SHIFT);
  if (vk == VK_LCONTROL || vk == VK_RCONTROL) set(VK_CONTROL);
  if (vk == VK_LMENU || vk == VK_RMENU) set(VK_MENU);
  RawInput r;
  r.kind = RawInput::Key;
  r.vk = vk;
  r.down = down;
  r.pt = s.cursorPos;
  r.extended = extended;
  r.desktop = desktop;
  r.text = std::move(text);
  Push(r);
}

// The keys that sit apart from the number pad (and the right-hand modifiers) carry the extended
// bit; the pad's own navigation keys do not.
static bool ExtendedByDefault(UINT vk) {
  switch (vk) {
    case VK_INSERT: case VK_DELETE: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
    case VK_RCONTROL: case VK_RMENU: case VK_NUMLOCK: case VK_DIVIDE: case VK_APPS:
    case VK_LWIN: case VK_RWIN: case VK_SNAPSHOT:
      return true;
  }
  return false;
}

void InjectKey(UINT vk, bool down) { PushKey(vk, down, ExtendedByDefault(vk), false, {}); }

void InjectDesktopKey(UINT vk, bool down, bool extended, const std::string& text) {
  PushKey(vk, down, extended, true, DecodeUtf8(text));
}

void SetKeyToggle(UINT vk, bool on) {
  CheckInit();
  State& s = S();
  if (vk == 0 || vk > 255) return;
  s.keyState[vk] = uint8_t((s.keyState[vk] & 0x80) | (on ? 1 : 0));
  s.asyncState[vk] = uint8_t((s.asyncState[vk] & 0x80) | (on ? 1 : 0));
}

void InjectKeyPress(UINT vk) {
  InjectKey(vk, true);
  InjectKey(vk, false);
}

void InjectChar(uint32_t codePoint) {
  CheckInit();
  RawInput r;
  r.kind = RawInput::Char;
  r.ch = codePoint;
  Push(r);
}

void InjectText(const std::string& utf8) {
  for (char32_t cp : DecodeUtf8(utf8)) InjectChar(uint32_t(cp));
}

void SetApplicationActive(bool active) {
  CheckInit();
  State& s = S();
  if (s.appActive == active) return;
  s.appActive = active;
  std::vector<HWND> tops = W(s.desktop)->children;
  if (!active) {
    HWND a = s.active;
    s.lastActiveBeforeDeactivate = a;
    s.active = nullptr;  // as above: no window of ours is active while the last one hears it
    if (W(a)) {
      Send(a, WM_NCACTIVATE, FALSE, 0);
      if (W(a)) Send(a, WM_ACTIVATE, WA_INACTIVE, 0);
    }
    for (HWND h : tops)
      if (W(h)) Send(h, WM_ACTIVATEAPP, FALSE, 0);
    if (W(s.focus)) {
      HWND f = s.focus;
      s.focus = nullptr;
      Send(f, WM_KILLFOCUS, 0, 0);
    }
    s.active = nullptr;
  } else {
    for (HWND h : tops)
      if (W(h)) Send(h, WM_ACTIVATEAPP, TRUE, 0);
    if (Wnd* w = W(s.lastActiveBeforeDeactivate)) ActivateWindow(w, WA_ACTIVE);
    else ActivateNext(nullptr);
  }
}

bool ApplicationActive() { return S().appActive; }

// ---- Focus, activation, capture ------------------------------------------------------------------------------

HWND SetFocus(HWND hwnd) {
  State& s = S();
  if (!OnWindowThread()) return nullptr;
  HWND old = s.focus;
  if (hwnd == old) return old;
  if (hwnd) {
    Wnd* w = W(hwnd);
    if (!w || !IsOnScreen(w)) return nullptr;
    // A disabled window, or one inside a disabled window (under a modal dialog), takes no focus.
    for (Wnd* p = w; p; p = (p->style & WS_CHILD) ? W(p->parent) : nullptr)
      if (p->style & WS_DISABLED) return nullptr;
    Wnd* top = Root(w);
    if (s.active != H(top)) {
      if (!CanActivate(top)) return nullptr;
      ActivateWindow(top, WA_ACTIVE);
      if (!W(hwnd) || s.active != H(top)) return nullptr;
      old = s.focus;
      if (old == hwnd) return old;
    }
  }
  s.focus = hwnd;
  if (W(old)) Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (hwnd && s.focus == hwnd && W(hwnd)) Send(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(W(old) ? old : nullptr), 0);
  return W(old) ? old : nullptr;
}

HWND GetFocus() { return W(S().focus) ? S().focus : nullptr; }

HWND SetActiveWindow(HWND hwnd) {
  State& s = S();
  HWND old = s.active;
  Wnd* w = W(hwnd);
  if (hwnd && (!w || !CanActivate(w))) return nullptr;
  ActivateWindow(w, WA_ACTIVE);
  return W(old) ? old : nullptr;
}

HWND GetActiveWindow() { return W(S().active) ? S().active : nullptr; }
BOOL SetForegroundWindow(HWND hwnd) {
  Wnd* w = W(hwnd);
  if (!w) return FALSE;
  Wnd* r = Root(w);
  if (!CanActivate(r)) return FALSE;
  ActivateWindow(r, WA_ACTIVE);
  return TRUE;
}
HWND GetForegroundWindow() { return GetActiveWindow(); }

HWND SetCapture(HWND hwnd) {
  State& s = S();
  HWND old = W(s.capture) ? s.capture : nullptr;
  if (hwnd && !W(hwnd)) return nullptr;
  s.capture = hwnd;
  if (old && old != hwnd) Send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

BOOL ReleaseCapture() {
  State& s = S();
  HWND old = s.capture;
  s.capture = nullptr;
  if (W(old)) {
    Send(old, WM_CAPTURECHANGED, 0, 0);
    // The window under the mouse learns about it (cursor shape, tracking).
    RawInput r;
    r.kind = RawInput::Move;
    r.pt = s.cursorPos;
    r.time = DWORD(GetTickCount64());
    r.seq = ++s.inputSeq;
    s.input.push_back(r);
  }
  return TRUE;
}

HWND GetCapture() { return W(S().capture) ? S().capture : nullptr; }

BOOL TrackMouseEvent(TRACKMOUSEEVENT* t) {
  State& s = S();
  if (!t) return FALSE;
  if (t->dwFlags & TME_QUERY) {
    t->hwndTrack = s.trackHwnd;
    t->dwFlags = s.trackHwnd ? s.trackFlags : 0;
    t->dwHoverTime = s.hoverTime;
    return TRUE;
  }
  if (!W(t->hwndTrack)) return FALSE;
  if (t->dwFlags & TME_CANCEL) {
    if (s.trackHwnd == t->hwndTrack) {
      s.trackFlags &= ~(t->dwFlags & (TME_HOVER | TME_LEAVE));
      if (!(s.trackFlags & (TME_HOVER | TME_LEAVE))) s.trackHwnd = nullptr;
      if (!(s.trackFlags & TME_HOVER)) s.hoverPending = false;
    }
    return TRUE;
  }
  int hit = HTNOWHERE;
  HWND under = HitTestPoint(s.cursorPos, &hit);
  bool nc = t->dwFlags & TME_NONCLIENT;
  bool inside = under == t->hwndTrack && (nc ? hit != HTCLIENT : hit == HTCLIENT);
  if (!inside) {
    // Already outside: the leave comes at once.
    if (t->dwFlags & TME_LEAVE) PostMessage(t->hwndTrack, nc ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
    return TRUE;
  }
  if (s.trackHwnd != t->hwndTrack) s.trackFlags = 0;
  s.trackHwnd = t->hwndTrack;
  s.trackFlags |= t->dwFlags & (TME_HOVER | TME_LEAVE | TME_NONCLIENT);
  if (t->dwFlags & TME_HOVER) {
    s.hoverTime = t->dwHoverTime == HOVER_DEFAULT ? 400 : t->dwHoverTime;
    s.hoverStart = GetTickCount64();
    s.hoverPt = s.cursorPos;
    s.hoverPending = true;
  }
  return TRUE;
}

BOOL DragDetect(HWND hwnd, POINT pt) {
  if (!W(hwnd)) return FALSE;
  int cx = GetSystemMetrics(SM_CXDRAG), cy = GetSystemMetrics(SM_CYDRAG);
  RECT r{pt.x - cx, pt.y - cy, pt.x + cx + 1, pt.y + cy + 1};
  HWND oldCapture = GetCapture();
  SetCapture(hwnd);
  BOOL result = FALSE;
  for (;;) {
    MSG m;
    if (PeekMessage(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
      if (m.message == WM_LBUTTONUP || m.message == WM_RBUTTONUP) break;
      if (m.message == WM_MOUSEMOVE && !PtInRect(&r, m.pt)) {
        result = TRUE;
        break;
      }
      continue;
    }
    if (PeekMessage(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
      if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) break;
      continue;
    }
    if (!W(hwnd) || GetCapture() != hwnd) break;
    // Headless without an idle handler: no more input can come while we wait.
    if (!InputPending() && !S().backend && !S().idleHandler) break;
    WaitMessage();
  }
  if (GetCapture() == hwnd) {
    if (oldCapture && W(oldCapture)) SetCapture(oldCapture);
    else ReleaseCapture();
  }
  return result;
}

BOOL SwapMouseButton(BOOL swap) {
  State& s = S();
  BOOL old = s.swapButtons;
  s.swapButtons = swap != FALSE;
  return old;
}

UINT GetDoubleClickTime() { return S().doubleClickTime; }
BOOL SetDoubleClickTime(UINT ms) {
  S().doubleClickTime = ms ? ms : 500;
  return TRUE;
}

// ---- Key state and mapping --------------------------------------------------------------------------------

int16_t GetKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  uint8_t v = S().keyState[vk];
  return int16_t(((v & 0x80) ? 0x8000 : 0) | (v & 1));
}

int16_t GetAsyncKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  return (S().asyncState[vk] & 0x80) ? int16_t(0x8000) : 0;
}

int GetKeyboardState(uint8_t* state) {
  if (!state) return 0;
  std::copy(std::begin(S().keyState), std::end(S().keyState), state);
  return 1;
}

int SetKeyboardState(const uint8_t* state) {
  if (!state) return 0;
  std::copy(state, state + 256, S().keyState);
  return 1;
}

// The characters over the digit keys of the US layout, by digit.
static const char kShiftedDigits[] = ")!@#$%^&*(";

uint32_t VirtualKeyToChar(uint32_t vk, bool shift, bool capsLock) {
  if (vk >= 'A' && vk <= 'Z') return (shift != capsLock) ? vk : vk + 32;
  if (vk >= '0' && vk <= '9') return shift ? uint32_t(kShiftedDigits[vk - '0']) : vk;
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return '0' + (vk - VK_NUMPAD0);
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_TAB: return '\t';
    case VK_BACK: return 8;
    case VK_ESCAPE: return 27;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case VK_OEM_1: return shift ? ':' : ';';
    case VK_OEM_PLUS: return shift ? '+' : '=';
    case VK_OEM_COMMA: return shift ? '<' : ',';
    case VK_OEM_MINUS: return shift ? '_' : '-';
    case VK_OEM_PERIOD: return shift ? '>' : '.';
    case VK_OEM_2: return shift ? '?' : '/';
    case VK_OEM_3: return shift ? '~' : '`';
    case VK_OEM_4: return shift ? '{' : '[';
    case VK_OEM_5: return shift ? '|' : '\\';
    case VK_OEM_6: return shift ? '}' : ']';
    case VK_OEM_7: return shift ? '"' : '\'';
  }
  return 0;
}

int16_t VkKeyScan(uint32_t ch) {
  for (uint32_t vk = 1; vk < 256; ++vk) {
    if (VirtualKeyToChar(vk, false, false) == ch) return int16_t(vk);
    if (VirtualKeyToChar(vk, true, false) == ch) return int16_t(0x100 | vk);
  }
  return -1;
}

uint32_t MapVirtualKey(uint32_t code, uint32_t mapType) {
  // Set 1 scan codes of the US keyboard for the keys that have a fixed place.
  static const struct { uint8_t vk, scan; } table[] = {
      {VK_ESCAPE, 0x01}, {'1', 0x02}, {'2', 0x03}, {'3', 0x04}, {'4', 0x05}, {'5', 0x06}, {'6', 0x07},
      {'7', 0x08}, {'8', 0x09}, {'9', 0x0A}, {'0', 0x0B}, {VK_OEM_MINUS, 0x0C}, {VK_OEM_PLUS, 0x0D},
      {VK_BACK, 0x0E}, {VK_TAB, 0x0F}, {'Q', 0x10}, {'W', 0x11}, {'E', 0x12}, {'R', 0x13}, {'T', 0x14},
      {'Y', 0x15}, {'U', 0x16}, {'I', 0x17}, {'O', 0x18}, {'P', 0x19}, {VK_OEM_4, 0x1A}, {VK_OEM_6, 0x1B},
      {VK_RETURN, 0x1C}, {VK_CONTROL, 0x1D}, {'A', 0x1E}, {'S', 0x1F}, {'D', 0x20}, {'F', 0x21},
      {'G', 0x22}, {'H', 0x23}, {'J', 0x24}, {'K', 0x25}, {'L', 0x26}, {VK_OEM_1, 0x27}, {VK_OEM_7, 0x28},
      {VK_OEM_3, 0x29}, {VK_SHIFT, 0x2A}, {VK_OEM_5, 0x2B}, {'Z', 0x2C}, {'X', 0x2D}, {'C', 0x2E},
      {'V', 0x2F}, {'B', 0x30}, {'N', 0x31}, {'M', 0x32}, {VK_OEM_COMMA, 0x33}, {VK_OEM_PERIOD, 0x34},
      {VK_OEM_2, 0x35}, {VK_MULTIPLY, 0x37}, {VK_MENU, 0x38}, {VK_SPACE, 0x39}, {VK_CAPITAL, 0x3A},
      {VK_F1, 0x3B}, {VK_F2, 0x3C}, {VK_F3, 0x3D}, {VK_F4, 0x3E}, {VK_F5, 0x3F}, {VK_F6, 0x40},
      {VK_F7, 0x41}, {VK_F8, 0x42}, {VK_F9, 0x43}, {VK_F10, 0x44}, {VK_HOME, 0x47}, {VK_UP, 0x48},
      {VK_PRIOR, 0x49}, {VK_LEFT, 0x4B}, {VK_RIGHT, 0x4D}, {VK_END, 0x4F}, {VK_DOWN, 0x50},
      {VK_NEXT, 0x51}, {VK_INSERT, 0x52}, {VK_DELETE, 0x53}, {VK_F11, 0x57}, {VK_F12, 0x58},
      // The number pad shares the scan codes of the navigation keys above (found first).
      {VK_NUMLOCK, 0x45}, {VK_SCROLL, 0x46}, {VK_NUMPAD7, 0x47}, {VK_NUMPAD8, 0x48}, {VK_NUMPAD9, 0x49},
      {VK_SUBTRACT, 0x4A}, {VK_NUMPAD4, 0x4B}, {VK_NUMPAD5, 0x4C}, {VK_CLEAR, 0x4C}, {VK_NUMPAD6, 0x4D},
      {VK_ADD, 0x4E}, {VK_NUMPAD1, 0x4F}, {VK_NUMPAD2, 0x50}, {VK_NUMPAD3, 0x51}, {VK_NUMPAD0, 0x52},
      {VK_DECIMAL, 0x53}, {VK_DIVIDE, 0x35}};
  switch (mapType) {
    case MAPVK_VK_TO_VSC:
      for (auto& e : table)
        if (e.vk == code) return e.scan;
      return 0;
    case MAPVK_VSC_TO_VK:
      for (auto& e : table)
        if (e.scan == code) return e.vk;
      return 0;
    case MAPVK_VK_TO_CHAR: {
      uint32_t ch = VirtualKeyToChar(code, false, false);
      return (ch >= 'a' && ch <= 'z') ? ch - 32 : ch;
    }
  }
  return 0;
}

namespace {
std::function<void()>& DesktopCloseHandler() {
  static std::function<void()> handler;
  return handler;
}
}  // namespace

std::function<void()> SetDesktopCloseHandler(std::function<void()> handler) {
  std::function<void()> previous = std::move(DesktopCloseHandler());
  DesktopCloseHandler() = std::move(handler);
  return previous;
}

void InjectDesktopClose() {
  // A copy: the handler may install another one (or none) while it runs.
  std::function<void()> handler = DesktopCloseHandler();
  if (handler) handler();
  else PostQuitMessage(0);
}
