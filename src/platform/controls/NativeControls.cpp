#include "platform/controls/NativeControls.h"

#include <algorithm>
#include <cstring>

#include "platform/controls/ControlsInternal.h"
#include "platform/controls/UxTheme.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/SysColors.h"

namespace bx_controls {

void Notify(HWND hwnd, WORD code) {
  HWND parent = GetParent(hwnd);
  if (!parent || !(Style(hwnd) & WS_CHILD)) return;
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code), reinterpret_cast<LPARAM>(hwnd));
}

HFONT ControlFont(HFONT font) {
  if (font && GetObjectType(font) == OBJ_FONT) return font;
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

HBRUSH ControlColours(HWND hwnd, HDC dc, UINT message, int textColour, int backColour) {
  SetTextColor(dc, GetSysColor(textColour));
  SetBkColor(dc, GetSysColor(backColour));
  HBRUSH brush = nullptr;
  HWND parent = GetParent(hwnd);
  if (parent && (Style(hwnd) & WS_CHILD))
    brush = reinterpret_cast<HBRUSH>(SendMessage(parent, message, reinterpret_cast<WPARAM>(dc),
                                                 reinterpret_cast<LPARAM>(hwnd)));
  if (!brush || GetObjectType(brush) != OBJ_BRUSH) {
    SetTextColor(dc, GetSysColor(textColour));
    SetBkColor(dc, GetSysColor(backColour));
    brush = GetSysColorBrush(backColour);
  }
  // A disabled control writes grey whatever colour its parent chose.
  if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  return brush;
}

void PaintThemedClientEdge(HWND hwnd, int state) {
  if (!(GetWindowLongPtr(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)) return;
  UxTheme::HTHEME theme = UxTheme::OpenThemeData(hwnd, "Edit");
  if (!theme) return;
  HDC dc = GetWindowDC(hwnd);
  if (dc) {
    RECT w;
    GetWindowRect(hwnd, &w);
    RECT r{0, 0, w.right - w.left, w.bottom - w.top};
    const int saved = SaveDC(dc);
    // Only the two-pixel edge: the client area and the scroll bars inside it stay.
    ExcludeClipRect(dc, 2, 2, r.right - 2, r.bottom - 2);
    UxTheme::DrawThemeBackground(theme, dc, UxTheme::EP_EDITTEXT, state, &r, nullptr);
    RestoreDC(dc, saved);
    ReleaseDC(hwnd, dc);
  }
  UxTheme::CloseThemeData(theme);
}

// ---- Per-window state ----------------------------------------------------------------------

HFONT ControlState::DrawFont() const { return ControlFont(font); }

LRESULT ControlState::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void ControlState::FontChanged(bool redraw) {
  if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

void ControlState::EnableChanged(bool) { InvalidateRect(hwnd, nullptr, TRUE); }

void ControlState::FocusChanged() { InvalidateRect(hwnd, nullptr, TRUE); }

void ControlState::ThemeChanged() { RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE); }

namespace {

// The messages every control answers alike, through the state's hooks.
LRESULT HandleCommonMessage(ControlState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: {
      const LRESULT r = DefWindowProc(s.hwnd, msg, wParam, lParam);
      if (r != -1) s.Created();
      return r;
    }
    case WM_DESTROY:
      s.Destroying();
      return DefWindowProc(s.hwnd, msg, wParam, lParam);
    case WM_SETFONT:
      s.font = reinterpret_cast<HFONT>(wParam);
      s.FontChanged(lParam != 0);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s.font);
    case WM_ENABLE: s.EnableChanged(wParam != 0); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      s.focused = msg == WM_SETFOCUS;
      s.FocusChanged();
      return 0;
    case WM_GETDLGCODE: return s.DialogCode(wParam, lParam);
    case WM_THEMECHANGED: s.ThemeChanged(); return 0;
  }
  return s.Handle(msg, wParam, lParam);
}

}  // namespace

LRESULT DispatchControlMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                               ControlState* (*make)(HWND, const CREATESTRUCT*)) {
  if (msg == WM_NCCREATE) {
    if (StateOf<ControlState>(hwnd)) return DefWindowProc(hwnd, msg, wParam, lParam);
    ControlState* made = make(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam));
    SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(made));
    if (StateOf<ControlState>(hwnd) != made) {  // the class reserved no room for it
      delete made;
      return FALSE;
    }
  }
  ControlState* s = StateOf<ControlState>(hwnd);
  if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
  // The state outlives every message of its window that is running; the last one to end
  // after WM_NCDESTROY frees it.
  struct Running {
    ControlState* s;
    explicit Running(ControlState* state) : s(state) { ++s->running_; }
    ~Running() {
      if (--s->running_ == 0 && s->destroyed_) delete s;
    }
  } running(s);
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtr(hwnd, 0, 0);
    s->destroyed_ = true;
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  if (msg == WM_NCCREATE) return s->Handle(msg, wParam, lParam);
  return HandleCommonMessage(*s, msg, wParam, lParam);
}

bool ShiftDown() { return GetKeyState(int(VK_SHIFT)) < 0; }
bool CtrlDown() { return GetKeyState(int(VK_CONTROL)) < 0; }

bool RegisterControlClass(const char* name, WNDPROC proc, UINT style, int cursor) {
  WNDCLASS probe;
  if (GetClassInfo(nullptr, name, &probe) && probe.lpfnWndProc == proc) return true;
  WNDCLASS wc;
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = kControlExtraBytes;
  wc.hCursor = LoadCursor(nullptr, cursor);
  wc.lpszClassName = name;
  return RegisterClass(&wc) != 0;
}

int CopyText(const std::string& text, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  size_t n = std::min(text.size(), size_t(size - 1));
  while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return int(n);
}

}  // namespace bx_controls

void InitNativeControls() {
  bx_controls::RegisterEditClass();
  bx_controls::RegisterListBoxClass();
  bx_controls::RegisterButtonClass();
  bx_controls::RegisterStaticClass();
  bx_controls::RegisterScrollBarClass();
  bx_controls::RegisterComboBoxClass();
}
