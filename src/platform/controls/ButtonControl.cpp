// The button class: push buttons (default and flat), check boxes (two and three states, automatic
// or not), radio buttons (automatic ones uncheck their group), group boxes and owner-drawn
// buttons. Drawn through the visual-style provider while visual styles are on, in the classic
// three-dimensional look otherwise.

#include <algorithm>

#include "platform/controls/ControlsInternal.h"
#include "platform/controls/UxTheme.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"

namespace bx_controls {
namespace {

constexpr int kGlyphSize = 13;
constexpr int kGlyphGap = 4;

struct ButtonState final : ControlState {
  using ControlState::ControlState;

  int check = 0;        // BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE
  bool pushed = false;  // drawn pressed
  bool hot = false;
  bool tracking = false;  // mouse pressed on it
  bool spaceDown = false;

  DWORD St() const { return Style(hwnd); }
  DWORD Type() const { return St() & BS_TYPEMASK; }
  bool IsPush() const {
    const DWORD t = Type();
    return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_USERBUTTON || t == BS_PUSHBOX ||
           ((St() & BS_PUSHLIKE) && IsCheckable());
  }
  bool IsCheck() const {
    const DWORD t = Type();
    return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
  }
  bool IsRadio() const { return Type() == BS_RADIOBUTTON || Type() == BS_AUTORADIOBUTTON; }
  bool IsCheckable() const { return IsCheck() || IsRadio(); }
  bool IsGroup() const { return Type() == BS_GROUPBOX; }
  bool IsOwnerDraw() const { return Type() == BS_OWNERDRAW; }
  RECT Client() const {
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
  }

  void Redraw() { InvalidateRect(hwnd, nullptr, FALSE); }

  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  LRESULT DialogCode(WPARAM wParam, LPARAM lParam) override;
  void FocusChanged() override;
  void FontChanged(bool redraw) override {
    if (redraw) Redraw();
  }
  void EnableChanged(bool) override { Redraw(); }
  void ThemeChanged() override { Redraw(); }

  void SetPushed(bool value) {
    if (pushed == value) return;
    pushed = value;
    if (IsOwnerDraw()) {
      DrawOwner(nullptr, ODA_SELECT);
    } else {
      Redraw();
    }
    if (St() & BS_NOTIFY) Notify(hwnd, value ? BN_HILITE : BN_UNHILITE);
  }

  // Unchecks the other automatic radio buttons of the group (siblings up to the next WS_GROUP).
  void UncheckGroup() {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    // Find the group's first window: walk back to a WS_GROUP window (or the first child).
    HWND first = hwnd;
    while (!(Style(first) & WS_GROUP)) {
      HWND prev = GetWindow(first, GW_HWNDPREV);
      if (!prev) break;
      first = prev;
    }
    for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
      if (h != first && (Style(h) & WS_GROUP)) break;
      if (h != hwnd && GetClassNameString(h) == WC_BUTTON && (Style(h) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
        SendMessage(h, BM_SETCHECK, BST_UNCHECKED, 0);
    }
  }

  void Clicked() {
    switch (Type()) {
      case BS_AUTOCHECKBOX: SendMessage(hwnd, BM_SETCHECK, check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0); break;
      case BS_AUTO3STATE: SendMessage(hwnd, BM_SETCHECK, (check + 1) % 3, 0); break;
      case BS_AUTORADIOBUTTON:
        SendMessage(hwnd, BM_SETCHECK, BST_CHECKED, 0);
        UncheckGroup();
        break;
    }
    Notify(hwnd, BN_CLICKED);
  }

  UINT OwnerState() const {
    UINT s = 0;
    if (pushed) s |= ODS_SELECTED;
    if (focused) s |= ODS_FOCUS;
    if (!IsWindowEnabled(hwnd)) s |= ODS_DISABLED;
    if (hot) s |= ODS_HOTLIGHT;
    return s;
  }

  void DrawOwner(HDC dc, UINT action) {
    HDC own = dc ? dc : GetDC(hwnd);
    if (!own) return;
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = UINT(GetDlgCtrlID(hwnd));
    dis.itemAction = action;
    dis.itemState = OwnerState();
    dis.hwndItem = hwnd;
    dis.hDC = own;
    dis.rcItem = Client();
    HWND parent = GetParent(hwnd);
    const int saved = SaveDC(own);
    if (parent) SendMessage(parent, WM_DRAWITEM, WPARAM(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
    RestoreDC(own, saved);
    if (!dc) ReleaseDC(hwnd, own);
  }

  UINT TextFormat(bool push) const {
    const DWORD st = St();
    UINT f = DT_NOCLIP;
    if (st & BS_MULTILINE) f |= DT_WORDBREAK;
    else f |= DT_SINGLELINE;
    const DWORD h = st & BS_CENTER, v = st & BS_VCENTER;
    if (h == BS_LEFT) f |= DT_LEFT;
    else if (h == BS_RIGHT) f |= DT_RIGHT;
    else if (h == BS_CENTER || push) f |= DT_CENTER;
    if (!(st & BS_MULTILINE)) {
      if (v == BS_TOP) f |= DT_TOP;
      else if (v == BS_BOTTOM) f |= DT_BOTTOM;
      else f |= DT_VCENTER;
    }
    return f;
  }

  void DrawCaption(HDC dc, UxTheme::HTHEME theme, int part, int state, RECT r, UINT format, bool enabled) {
    const std::string text = GetWindowTextString(hwnd);
    if (text.empty()) return;
    if (theme) {
      UxTheme::DrawThemeText(theme, dc, part, state, text, -1, format, 0, &r);
      return;
    }
    const int mode = SetBkMode(dc, TRANSPARENT);
    if (!enabled) {
      // The classic engraved look: a highlight copy one pixel down-right under the grey text.
      RECT shadow = r;
      OffsetRect(&shadow, 1, 1);
      SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
      DrawText(dc, text, &shadow, format);
      SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    DrawText(dc, text, &r, format);
    SetBkMode(dc, mode);
  }

  void Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    if (IsOwnerDraw()) {
      DrawOwner(dc, ODA_DRAWENTIRE);
      EndPaint(hwnd, &ps);
      return;
    }
    const bool enabled = IsWindowEnabled(hwnd);
    const bool push = IsPush();
    RECT client = Client();
    HBRUSH brush = ControlColours(hwnd, dc, push ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC,
                                  enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT, COLOR_BTNFACE);
    HGDIOBJ oldFont = SelectObject(dc, DrawFont());
    UxTheme::HTHEME theme = UxTheme::OpenThemeData(hwnd, "Button");
    if (!(push && theme)) FillRect(dc, &client, brush);
    if (push && theme) UxTheme::DrawThemeParentBackground(hwnd, dc, &client);

    if (IsGroup()) {
      PaintGroup(dc, theme, client, enabled, brush);
    } else if (push) {
      int state = !enabled ? UxTheme::PBS_DISABLED
                  : pushed || (IsCheckable() && check) ? UxTheme::PBS_PRESSED
                  : hot ? UxTheme::PBS_HOT
                  : (Type() == BS_DEFPUSHBUTTON || focused) ? UxTheme::PBS_DEFAULTED
                  : UxTheme::PBS_NORMAL;
      RECT content = client;
      if (theme) {
        UxTheme::DrawThemeBackground(theme, dc, UxTheme::BP_PUSHBUTTON, state, &client, nullptr);
        UxTheme::GetThemeBackgroundContentRect(theme, dc, UxTheme::BP_PUSHBUTTON, state, &client, &content);
      } else {
        RECT r = client;
        if (Type() == BS_DEFPUSHBUTTON || focused) {
          FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
          InflateRect(&r, -1, -1);
        }
        const bool down = pushed || (IsCheckable() && check);
        if (St() & BS_FLAT) {
          FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        } else if (pushed) {
          // Pressed: the classic shadow frame around a flat face.
          FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
          RECT inner = r;
          InflateRect(&inner, -1, -1);
          FillRect(dc, &inner, GetSysColorBrush(COLOR_BTNFACE));
          if (!(Type() == BS_DEFPUSHBUTTON || focused)) {
            RECT outer = r;
            FrameRect(dc, &outer, GetSysColorBrush(COLOR_WINDOWFRAME));
            InflateRect(&outer, -1, -1);
            FrameRect(dc, &outer, GetSysColorBrush(COLOR_BTNSHADOW));
          }
        } else {
          DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0));
        }
        content = r;
        InflateRect(&content, -2, -2);
        if (pushed) OffsetRect(&content, 1, 1);
      }
      DrawCaption(dc, theme, UxTheme::BP_PUSHBUTTON, state, content, TextFormat(true), enabled);
      if (focused) {
        RECT f = content;
        InflateRect(&f, -1, -1);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        DrawFocusRect(dc, &f);
      }
    } else {
      PaintCheckable(dc, theme, client, enabled);
    }
    if (theme) UxTheme::CloseThemeData(theme);
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
  }

  void PaintCheckable(HDC dc, UxTheme::HTHEME theme, const RECT& client, bool enabled) {
    const bool right = St() & BS_LEFTTEXT;
    const int top = (client.bottom - kGlyphSize) / 2;
    RECT glyph = right ? RECT{client.right - kGlyphSize, top, client.right, top + kGlyphSize}
                       : RECT{0, top, kGlyphSize, top + kGlyphSize};
    const int quad = !enabled ? 3 : pushed ? 2 : hot ? 1 : 0;
    if (theme) {
      const int part = IsRadio() ? UxTheme::BP_RADIOBUTTON : UxTheme::BP_CHECKBOX;
      const int state = 1 + quad + 4 * std::min(check, IsRadio() ? 1 : 2);
      UxTheme::DrawThemeBackground(theme, dc, part, state, &glyph, nullptr);
    } else {
      UINT s = IsRadio() ? DFCS_BUTTONRADIO : (check == BST_INDETERMINATE ? DFCS_BUTTON3STATE : DFCS_BUTTONCHECK);
      if (check) s |= DFCS_CHECKED;
      if (pushed) s |= DFCS_PUSHED;
      if (!enabled) s |= DFCS_INACTIVE;
      if (St() & BS_FLAT) s |= DFCS_FLAT;
      DrawFrameControl(dc, &glyph, DFC_BUTTON, s);
    }
    RECT text = right ? RECT{0, client.top, glyph.left - kGlyphGap, client.bottom}
                      : RECT{glyph.right + kGlyphGap, client.top, client.right, client.bottom};
    const int state = 1 + quad + 4 * std::min(check, IsRadio() ? 1 : 2);
    DrawCaption(dc, theme, IsRadio() ? UxTheme::BP_RADIOBUTTON : UxTheme::BP_CHECKBOX, state, text,
                TextFormat(false), enabled);
    if (focused && !GetWindowTextString(hwnd).empty()) {
      RECT f = text;
      DrawText(dc, GetWindowTextString(hwnd), &f, TextFormat(false) | DT_CALCRECT);
      // DT_CALCRECT measures from the top; centre it as drawn.
      const int h = f.bottom - f.top;
      f.top = (client.bottom - h) / 2;
      f.bottom = f.top + h;
      InflateRect(&f, 1, 1);
      SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
      SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
      DrawFocusRect(dc, &f);
    }
  }

  void PaintGroup(HDC dc, UxTheme::HTHEME theme, const RECT& client, bool enabled, HBRUSH brush) {
    const std::string text = GetWindowTextString(hwnd);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    RECT frame{0, tm.tmHeight / 2, client.right, client.bottom};
    if (theme) {
      UxTheme::DrawThemeBackground(theme, dc, UxTheme::BP_GROUPBOX, enabled ? UxTheme::GBS_NORMAL : UxTheme::GBS_DISABLED,
                                   &frame, nullptr);
    } else {
      DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    }
    if (text.empty()) return;
    SIZE size;
    GetTextExtentPoint32(dc, text, &size);
    RECT label{8, 0, std::min<LONG>(8 + size.cx + 4, client.right), tm.tmHeight};
    FillRect(dc, &label, brush);
    label.left += 2;
    DrawCaption(dc, theme, UxTheme::BP_GROUPBOX, enabled ? UxTheme::GBS_NORMAL : UxTheme::GBS_DISABLED, label,
                DT_SINGLELINE | DT_LEFT | DT_TOP, enabled);
  }
};

bool Inside(HWND hwnd, LPARAM lParam) {
  RECT r;
  GetClientRect(hwnd, &r);
  return PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

LRESULT ButtonState::DialogCode(WPARAM, LPARAM) {
  if (IsGroup()) return kDlgStatic;
  if (IsRadio()) return kDlgButton | kDlgRadioButton;
  if (Type() == BS_DEFPUSHBUTTON) return kDlgButton | kDlgDefPushButton;
  if (Type() == BS_PUSHBUTTON) return kDlgButton | kDlgUndefPushButton;
  return kDlgButton;
}

void ButtonState::FocusChanged() {
  if (focused) {
    Redraw();
    if (IsOwnerDraw()) DrawOwner(nullptr, ODA_FOCUS);
    if (St() & BS_NOTIFY) Notify(hwnd, BN_SETFOCUS);
    return;
  }
  if (tracking) {
    tracking = false;
    if (GetCapture() == hwnd) ReleaseCapture();
  }
  spaceDown = false;
  SetPushed(false);
  if (Destroyed()) return;
  Redraw();
  if (St() & BS_NOTIFY) Notify(hwnd, BN_KILLFOCUS);
}

LRESULT ButtonState::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  ButtonState& b = *this;
  switch (msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: b.Paint(); return 0;
    case WM_STYLECHANGED: b.Redraw(); return 0;
    case WM_SETTEXT: {
      const LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      b.Redraw();
      return r;
    }
    case WM_NCHITTEST:
      if (b.IsGroup()) return HTTRANSPARENT;
      return DefWindowProc(hwnd, msg, wParam, lParam);

    // ---- Mouse and keys -------------------------------------------------------------------------
    case WM_LBUTTONDBLCLK:
      if (b.IsRadio() || b.IsOwnerDraw() || (b.St() & BS_NOTIFY)) Notify(hwnd, BN_DOUBLECLICKED);
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      if (b.IsGroup()) return 0;
      if (GetFocus() != hwnd) SetFocus(hwnd);
      b.tracking = true;
      SetCapture(hwnd);
      b.SetPushed(true);
      return 0;
    case WM_MOUSEMOVE: {
      if (!b.hot && !b.IsGroup()) {
        b.hot = true;
        TRACKMOUSEEVENT tme;
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = hwnd;
        TrackMouseEvent(&tme);
        b.Redraw();
      }
      if (b.tracking) b.SetPushed(Inside(hwnd, lParam));
      return 0;
    }
    case WM_MOUSELEAVE:
      b.hot = false;
      b.Redraw();
      return 0;
    case WM_LBUTTONUP: {
      if (!b.tracking) return 0;
      b.tracking = false;
      const bool click = b.pushed && Inside(hwnd, lParam);
      b.SetPushed(false);
      if (GetCapture() == hwnd) ReleaseCapture();
      if (click) b.Clicked();
      return 0;
    }
    case WM_CAPTURECHANGED:
      if (b.tracking) {
        b.tracking = false;
        b.SetPushed(false);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && !b.IsGroup()) {
        b.spaceDown = true;
        b.SetPushed(true);
        return 0;
      }
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_KEYUP:
      if (wParam == VK_SPACE && b.spaceDown) {
        b.spaceDown = false;
        b.SetPushed(false);
        b.Clicked();
        return 0;
      }
      return DefWindowProc(hwnd, msg, wParam, lParam);

    // ---- Button messages ----------------------------------------------------------------------
    case BM_GETCHECK: return b.IsCheckable() ? b.check : BST_UNCHECKED;
    case BM_SETCHECK: {
      if (!b.IsCheckable()) return 0;
      int c = int(wParam);
      if (c == BST_INDETERMINATE && !(b.Type() == BS_3STATE || b.Type() == BS_AUTO3STATE)) c = BST_CHECKED;
      c = std::clamp(c, 0, 2);
      if (c != b.check) {
        b.check = c;
        b.Redraw();
      }
      // A checked radio button is the one its group's tab stop lands on.
      if (b.IsRadio()) {
        const DWORD st = b.St();
        SetWindowLongPtr(hwnd, GWL_STYLE, LONG_PTR(c ? st | WS_TABSTOP : st & ~WS_TABSTOP));
      }
      return 0;
    }
    case BM_GETSTATE: {
      LRESULT s = b.IsCheckable() ? b.check : 0;
      if (b.pushed) s |= BST_PUSHED;
      if (b.focused) s |= BST_FOCUS;
      if (b.hot) s |= BST_HOT;
      return s;
    }
    case BM_SETSTATE: b.SetPushed(wParam != 0); return 0;
    case BM_SETSTYLE: {
      const DWORD st = b.St();
      SetWindowLongPtr(hwnd, GWL_STYLE, LONG_PTR((st & ~DWORD(0xFFFF)) | (DWORD(wParam) & 0xFFFF)));
      if (lParam) b.Redraw();
      return 0;
    }
    case BM_CLICK:
      if (!IsWindowEnabled(hwnd) || b.IsGroup()) return 0;
      b.SetPushed(true);
      b.SetPushed(false);
      b.Clicked();
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterButtonClass() {
  RegisterControlClass(WC_BUTTON, ControlProc<ButtonState>, CS_DBLCLKS | CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW);
}

}  // namespace bx_controls
