// The combo box (class "ComboBox"): a selection field and a drop-down list. The items live in a
// list box the combo owns, a popup window shown below the field (above it when the work area
// has no room below); the owner-draw requests of that list come back to the combo, which passes
// them on to its parent as ODT_COMBOBOX requests of its own. CBS_DROPDOWNLIST shows the chosen
// item in the field; CBS_DROPDOWN puts an edit control there.
//
// While the list is open the combo holds the mouse: a move over the list marks the item under
// the pointer, a release over it chooses that item, a press outside closes the list and keeps
// the choice as it was. The keys go to the combo: arrows move the mark, Enter chooses, Esc
// cancels, F4 and Alt+Up/Down open and close.

#include <algorithm>
#include <string>

#include "platform/controls/ControlsInternal.h"
#include "platform/controls/ThemeParts.h"
#include "platform/controls/UxTheme.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/SysUtils.h"

namespace bx_controls {
namespace {

constexpr int kEditId = 1001;
constexpr int kListId = 1000;
constexpr DWORD kComboTypeAheadMs = 1000;

struct ComboBoxState final : ControlState {
  ComboBoxState(HWND h, const CREATESTRUCT&) : ControlState(h) {}

  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Created() override;
  void Destroying() override {
    if (list) {
      HWND l = list;
      list = nullptr;
      DestroyWindow(l);
    }
  }
  void FontChanged(bool redraw) override {
    if (list) SendMessage(list, WM_SETFONT, WPARAM(font), FALSE);
    if (edit) SendMessage(edit, WM_SETFONT, WPARAM(font), FALSE);
    if (!OwnerDraw()) {
      fieldHeight = FontHeight();
      if (list) SendMessage(list, LB_SETITEMHEIGHT, 0, fieldHeight);
    }
    Layout();
    if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
  }
  void EnableChanged(bool enabled) override {
    if (!enabled && dropped) Close(false);
    if (edit) EnableWindow(edit, enabled);
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  void FocusChanged() override {
    if (focused && edit) {
      SetFocus(edit);
      return;
    }
    if (!focused && dropped) Close(false);
    if (Destroyed()) return;
    InvalidateRect(hwnd, nullptr, TRUE);
    Notify(hwnd, focused ? CBN_SETFOCUS : CBN_KILLFOCUS);
  }
  LRESULT DialogCode(WPARAM, LPARAM) override {
    return kDlgWantArrows | kDlgWantChars | (dropped ? kDlgWantAllKeys : 0);
  }
  void ThemeChanged() override { InvalidateRect(hwnd, nullptr, TRUE); }

  HWND list = nullptr;
  HWND edit = nullptr;
  int sel = -1;          // the chosen item
  int fieldHeight = 13;  // the selection field's item height
  int minVisible = 30;
  int droppedWidth = 0;
  bool dropped = false;
  bool tracking = false;      // the button went down on the field and is still down
  bool closing = false;
  bool buttonPressed = false;
  std::u32string typed;
  DWORD typedAt = 0;

  DWORD St() const { return Style(hwnd); }
  DWORD Kind() const { return St() & 3; }
  bool HasEdit() const { return Kind() == CBS_DROPDOWN || Kind() == CBS_SIMPLE; }
  bool OwnerDraw() const { return St() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE); }
  bool HasStrings() const { return !OwnerDraw() || (St() & CBS_HASSTRINGS); }
  int Count() const { return list ? int(SendMessage(list, LB_GETCOUNT, 0, 0)) : 0; }
  RECT Client() const {
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
  }
  int FontHeight() const {
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, DrawFont());
    TEXTMETRIC tm;
    const int h = GetTextMetrics(dc, &tm) ? std::max<int>(1, tm.tmHeight) : 13;
    DeleteDC(dc);
    return h;
  }
  int ButtonWidth() const { return GetSystemMetrics(SM_CXVSCROLL); }
  // The frame's inner rectangle, the selection field and the drop button.
  RECT Inner() const {
    RECT r = Client();
    InflateRect(&r, -2, -2);
    return r;
  }
  RECT ButtonRect() const {
    const RECT in = Inner();
    return RECT{std::max(in.left, LONG(in.right - ButtonWidth())), in.top, in.right, in.bottom};
  }
  RECT FieldRect() const {
    RECT in = Inner();
    in.right = ButtonRect().left;
    return in;
  }
  void Layout() {
    if (!edit) return;
    const RECT f = FieldRect();
    SetWindowPos(edit, nullptr, f.left + 1, f.top + 1, std::max<LONG>(0, f.right - f.left - 2),
                 std::max<LONG>(0, f.bottom - f.top - 2), SWP_NOZORDER | SWP_NOACTIVATE);
  }

  std::string ItemText(int i) const {
    if (!list || i < 0 || i >= Count()) return std::string();
    const int n = int(SendMessage(list, LB_GETTEXTLEN, WPARAM(i), 0));
    if (n <= 0) return std::string();
    std::string s(size_t(n) * 4 + 1, '\0');
    const int got = int(SendMessage(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(s.data())));
    s.resize(size_t(std::max(0, got)));
    return s;
  }
  std::string EditText() const { return edit ? GetWindowTextString(edit) : std::string(); }

  // Makes i the chosen item (-1: none): the list, the field and the edit follow.
  void SetSel(int i) {
    if (i < -1 || i >= Count()) i = -1;
    sel = i;
    if (list) SendMessage(list, LB_SETCURSEL, WPARAM(i), 0);
    if (edit) {
      SetWindowText(edit, i >= 0 ? ItemText(i).c_str() : "");
      SendMessage(edit, EM_SETSEL, 0, -1);
    }
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  // The user chose i: the choice is made and CBN_SELCHANGE sent when it changed. False when
  // the combo went away meanwhile.
  bool UserChoose(int i) {
    if (i < 0 || i >= Count() || i == sel) return true;
    SetSel(i);
    Notify(hwnd, CBN_SELCHANGE);
    return !Destroyed();
  }

  int ListHeight() const {
    const int n = Count();
    const int shown = std::clamp(n, 1, std::max(1, minVisible));
    int h = 0;
    if (St() & CBS_OWNERDRAWVARIABLE) {
      const int top = list ? int(SendMessage(list, LB_GETTOPINDEX, 0, 0)) : 0;
      for (int i = top; i < std::min(n, top + shown); ++i) h += int(SendMessage(list, LB_GETITEMHEIGHT, WPARAM(i), 0));
      if (h == 0) h = fieldHeight;
    } else {
      h = shown * std::max(1, int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0)));
    }
    return h + 2;
  }
  // The open list's place on the screen.
  RECT DroppedRect() const {
    RECT w;
    GetWindowRect(hwnd, &w);
    const int width = std::max<int>(droppedWidth, w.right - w.left);
    const int height = ListHeight();
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    int top = w.bottom;
    if (top + height > work.bottom && w.top - height >= work.top) top = w.top - height;
    int left = w.left;
    if (left + width > work.right) left = std::max<int>(work.left, work.right - width);
    return RECT{left, top, left + width, top + height};
  }

  void Open() {
    if (dropped || !list || !IsWindowEnabled(hwnd)) return;
    Notify(hwnd, CBN_DROPDOWN);
    if (Destroyed() || dropped) return;
    if (!focused && !(edit && GetFocus() == edit)) SetFocus(hwnd);
    if (Destroyed()) return;
    const RECT r = DroppedRect();
    SendMessage(list, LB_SETCURSEL, WPARAM(sel), 0);
    SetWindowPos(list, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
    ShowWindow(list, SW_SHOWNOACTIVATE);
    dropped = true;
    SetCapture(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  // Closes the list; with accept the marked item becomes the choice. Sends CBN_SELCHANGE (when
  // the choice changed), then CBN_SELENDOK or CBN_SELENDCANCEL, then CBN_CLOSEUP.
  void Close(bool accept) {
    if (!dropped || closing) return;
    closing = true;
    dropped = false;
    tracking = false;
    buttonPressed = false;
    if (list) ShowWindow(list, SW_HIDE);
    if (GetCapture() == hwnd) ReleaseCapture();
    closing = false;
    const int marked = list ? int(SendMessage(list, LB_GETCURSEL, 0, 0)) : -1;
    InvalidateRect(hwnd, nullptr, TRUE);
    if (accept && marked >= 0 && marked != sel) {
      if (!UserChoose(marked)) return;
    } else if (list) {
      SendMessage(list, LB_SETCURSEL, WPARAM(sel), 0);
    }
    Notify(hwnd, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (Destroyed()) return;
    Notify(hwnd, CBN_CLOSEUP);
  }

  // A point of the combo's client area in the list's client area, and whether it lies there.
  bool InList(LPARAM lParam, POINT& p) const {
    p = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(hwnd, &p);
    RECT lw;
    GetWindowRect(list, &lw);
    const bool inside = PtInRect(&lw, p);
    ScreenToClient(list, &p);
    return inside;
  }
  int ListItemAt(POINT p) const {
    const LRESULT r = SendMessage(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(p.x, p.y));
    if (HIWORD(r)) return -1;
    return int(LOWORD(r));
  }

  void TypeAhead(uint32_t ch) {
    const DWORD now = GetTickCount();
    if (now - typedAt >= kComboTypeAheadMs) typed.clear();
    typedAt = now;
    typed.push_back(char32_t(ch));
    std::string prefix;
    for (char32_t c : typed) Utf8Append(prefix, c);
    const int from = typed.size() > 1 ? sel - 1 : sel;
    const int found = int(SendMessage(list, LB_FINDSTRING, WPARAM(from), reinterpret_cast<LPARAM>(prefix.c_str())));
    if (found < 0) return;
    if (dropped) {
      SendMessage(list, LB_SETCURSEL, WPARAM(found), 0);
      return;
    }
    UserChoose(found);
  }

  // Moves the choice (closed) or the mark (open) by a key; false for other keys.
  bool MoveKey(WPARAM key) {
    const int n = Count();
    if (n == 0) return key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT || key == VK_HOME || key == VK_END;
    const int from = dropped ? int(SendMessage(list, LB_GETCURSEL, 0, 0)) : sel;
    const int page = std::max(1, std::min(n, minVisible) - 1);
    int to;
    switch (key) {
      case VK_UP: to = from < 0 ? 0 : from - 1; break;
      case VK_DOWN: to = from + 1; break;
      case VK_PRIOR: to = from - page; break;
      case VK_NEXT: to = from < 0 ? page : from + page; break;
      case VK_HOME: to = 0; break;
      case VK_END: to = n - 1; break;
      default: return false;
    }
    to = std::clamp(to, 0, n - 1);
    if (dropped) SendMessage(list, LB_SETCURSEL, WPARAM(to), 0);
    else UserChoose(to);
    return true;
  }

  void DrawOwnerField(HDC dc, const RECT& r) {
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_COMBOBOX;
    dis.CtlID = UINT(GetDlgCtrlID(hwnd));
    dis.itemID = UINT(sel);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = ODS_COMBOBOXEDIT;
    if (focused && !dropped) dis.itemState |= ODS_SELECTED | ODS_FOCUS;
    if (!IsWindowEnabled(hwnd)) dis.itemState |= ODS_DISABLED;
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    dis.rcItem = r;
    dis.itemData = sel >= 0 ? ULONG_PTR(SendMessage(list, LB_GETITEMDATA, WPARAM(sel), 0)) : 0;
    HWND parent = GetParent(hwnd);
    if (parent) SendMessage(parent, WM_DRAWITEM, WPARAM(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
  }

  void Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    const bool enabled = IsWindowEnabled(hwnd);
    RECT client = Client();
    HBRUSH brush = ControlColours(hwnd, dc, HasEdit() ? WM_CTLCOLOREDIT : WM_CTLCOLORLISTBOX,
                                  enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT, enabled ? COLOR_WINDOW : COLOR_BTNFACE);
    const COLORREF text = GetTextColor(dc);
    FillRect(dc, &client, brush);
    UxTheme::HTHEME edgeTheme = UxTheme::OpenThemeData(hwnd, "Edit");
    if (edgeTheme) {
      const int saved = SaveDC(dc);
      ExcludeClipRect(dc, 2, 2, client.right - 2, client.bottom - 2);
      UxTheme::DrawThemeBackground(edgeTheme, dc, UxTheme::EP_EDITTEXT, enabled ? 1 : 4, &client, nullptr);
      RestoreDC(dc, saved);
      UxTheme::CloseThemeData(edgeTheme);
    } else {
      DrawEdge(dc, &client, EDGE_SUNKEN, BF_RECT);
    }
    const RECT button = ButtonRect();
    UxTheme::HTHEME comboTheme = UxTheme::OpenThemeData(hwnd, "ComboBox");
    if (comboTheme) {
      const int state = !enabled ? 4 : (buttonPressed || dropped) ? 3 : 1;
      UxTheme::DrawThemeBackground(comboTheme, dc, UxTheme::CP_DROPDOWNBUTTON, state, &button, nullptr);
      UxTheme::CloseThemeData(comboTheme);
    } else {
      RECT b = button;
      DrawFrameControl(dc, &b, DFC_SCROLL,
                       DFCS_SCROLLCOMBOBOX | (buttonPressed || dropped ? DFCS_PUSHED | DFCS_FLAT : 0) |
                           (enabled ? 0 : DFCS_INACTIVE));
    }
    if (!HasEdit()) {
      RECT field = FieldRect();
      InflateRect(&field, -1, -1);
      HGDIOBJ oldFont = SelectObject(dc, DrawFont());
      if (OwnerDraw()) {
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, field.left, field.top, field.right, field.bottom);
        DrawOwnerField(dc, field);
        RestoreDC(dc, saved);
      } else {
        const bool hilite = focused && !dropped && enabled;
        if (hilite) FillRect(dc, &field, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, hilite ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        RECT tr{field.left + 2, field.top, field.right, field.bottom};
        DrawText(dc, ItemText(sel), &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT | DT_END_ELLIPSIS);
        SetBkMode(dc, oldMode);
        if (hilite) {
          SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
          SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
          DrawFocusRect(dc, &field);
        }
      }
      SelectObject(dc, oldFont);
    }
    EndPaint(hwnd, &ps);
  }
};

LRESULT ComboEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

void ComboBoxState::Created() {
  const DWORD st = St();
  // The scroll bars a caller asks for belong to the list, not to the field.
  if (st & (WS_VSCROLL | WS_HSCROLL)) {
    SetWindowLongPtr(hwnd, GWL_STYLE, LONG_PTR(st & ~DWORD(WS_VSCROLL | WS_HSCROLL)));
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  DWORD ls = WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
  // The owner-draw styles are given once the list reports to the combo (below).
  DWORD ownerDraw = 0;
  if (st & CBS_OWNERDRAWFIXED) ownerDraw |= LBS_OWNERDRAWFIXED;
  if (st & CBS_OWNERDRAWVARIABLE) ownerDraw |= LBS_OWNERDRAWVARIABLE;
  if (st & CBS_HASSTRINGS) ls |= LBS_HASSTRINGS;
  if (st & CBS_SORT) ls |= LBS_SORT;
  if (st & CBS_DISABLENOSCROLL) ls |= LBS_DISABLENOSCROLL;
  if (st & WS_HSCROLL) ls |= WS_HSCROLL;
  list = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, WC_LISTBOX, "", ls, 0, 0, 10, 10, hwnd,
                        reinterpret_cast<HMENU>(intptr_t(kListId)), nullptr, nullptr);
  if (list) {
    SendMessage(list, kLbSetDrawTarget, reinterpret_cast<WPARAM>(hwnd), 0);
    if (ownerDraw) SetWindowLongPtr(list, GWL_STYLE, LONG_PTR(Style(list) | ownerDraw));
    SendMessage(list, WM_SETFONT, WPARAM(font), FALSE);
  }
  fieldHeight = FontHeight();
  if (OwnerDraw()) {
    // The field's height, then the items' (fixed) height, as the parent measures them.
    MEASUREITEMSTRUCT mis;
    mis.CtlType = ODT_COMBOBOX;
    mis.CtlID = UINT(GetDlgCtrlID(hwnd));
    mis.itemID = UINT(-1);
    mis.itemHeight = UINT(fieldHeight);
    HWND parent = GetParent(hwnd);
    if (parent) SendMessage(parent, WM_MEASUREITEM, WPARAM(mis.CtlID), reinterpret_cast<LPARAM>(&mis));
    if (Destroyed()) return;
    if (mis.itemHeight > 0) fieldHeight = int(mis.itemHeight);
    if ((st & CBS_OWNERDRAWFIXED) && list) {
      MEASUREITEMSTRUCT item;
      item.CtlType = ODT_COMBOBOX;
      item.CtlID = mis.CtlID;
      item.itemID = 0;
      item.itemHeight = UINT(FontHeight());
      if (parent) SendMessage(parent, WM_MEASUREITEM, WPARAM(item.CtlID), reinterpret_cast<LPARAM>(&item));
      if (Destroyed()) return;
      if (item.itemHeight > 0) SendMessage(list, LB_SETITEMHEIGHT, 0, LPARAM(item.itemHeight));
    }
  }
  if (list && !OwnerDraw()) SendMessage(list, LB_SETITEMHEIGHT, 0, fieldHeight);
  if (HasEdit()) {
    DWORD es = WS_CHILD | WS_VISIBLE | ES_LEFT;
    if (st & CBS_AUTOHSCROLL) es |= ES_AUTOHSCROLL;
    edit = CreateWindowEx(0, WC_EDIT, "", es, 0, 0, 10, 10, hwnd, reinterpret_cast<HMENU>(intptr_t(kEditId)), nullptr,
                          nullptr);
    if (edit) {
      SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboEditProc));
      SendMessage(edit, WM_SETFONT, WPARAM(font), FALSE);
    }
    Layout();
  }
}

int ComboArg(WPARAM w) { return int(intptr_t(w)); }

// The edit of a CBS_DROPDOWN combo: the keys that open, close and move the list go to the combo.
LRESULT ComboEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND combo = GetParent(hwnd);
  ComboBoxState* c = StateOf<ComboBoxState>(combo);
  if (c) {
    switch (msg) {
      case WM_GETDLGCODE:
        if (c->dropped) return kDlgWantAllKeys | kDlgWantArrows | kDlgWantChars;
        break;
      case WM_SYSKEYDOWN:
        if (wParam == VK_UP || wParam == VK_DOWN) return SendMessage(combo, msg, wParam, lParam);
        break;
      case WM_KEYDOWN:
        if (wParam == VK_F4 || wParam == VK_UP || wParam == VK_DOWN || wParam == VK_PRIOR || wParam == VK_NEXT ||
            ((wParam == VK_RETURN || wParam == VK_ESCAPE) && c->dropped))
          return SendMessage(combo, msg, wParam, lParam);
        break;
      case WM_CHAR:
        if ((wParam == '\r' || wParam == 27) && c->dropped) return 0;
        break;
      default: break;
    }
  }
  // The edit class's own procedure, also once the combo is gone (its last messages).
  const WNDPROC base = reinterpret_cast<WNDPROC>(GetClassLongPtr(hwnd, GCLP_WNDPROC));
  return base ? CallWindowProc(base, hwnd, msg, wParam, lParam) : DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT ComboBoxState::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  ComboBoxState& c = *this;
  switch (msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: c.Paint(); return 0;
    case WM_SIZE:
      c.Layout();
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;

    // ---- Items (kept by the list) -----------------------------------------------------------------
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      if (!c.list) return CB_ERR;
      const LRESULT i = SendMessage(c.list, msg == CB_ADDSTRING ? LB_ADDSTRING : LB_INSERTSTRING, wParam, lParam);
      if (i >= 0 && c.sel >= 0 && i <= c.sel) ++c.sel;
      if (c.list) SendMessage(c.list, LB_SETCURSEL, WPARAM(c.sel), 0);
      return i;
    }
    case CB_DELETESTRING: {
      if (!c.list) return CB_ERR;
      const int i = ComboArg(wParam);
      const LRESULT r = SendMessage(c.list, LB_DELETESTRING, wParam, 0);
      if (r < 0) return CB_ERR;
      if (i == c.sel) c.SetSel(-1);
      else if (i < c.sel) --c.sel;
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case CB_RESETCONTENT:
      if (c.list) SendMessage(c.list, LB_RESETCONTENT, 0, 0);
      c.SetSel(-1);
      return CB_OKAY;
    case CB_GETCOUNT: return c.Count();
    case CB_GETCURSEL: return c.sel;
    case CB_SETCURSEL: {
      const int i = ComboArg(wParam);
      c.SetSel(i >= 0 && i < c.Count() ? i : -1);
      return i >= 0 && i < c.Count() ? i : CB_ERR;
    }
    case CB_GETLBTEXT:
      return c.list ? SendMessage(c.list, LB_GETTEXT, wParam, lParam) : CB_ERR;
    case CB_GETLBTEXTLEN:
      return c.list ? SendMessage(c.list, LB_GETTEXTLEN, wParam, lParam) : CB_ERR;
    case CB_GETITEMDATA:
      return c.list ? SendMessage(c.list, LB_GETITEMDATA, wParam, lParam) : CB_ERR;
    case CB_SETITEMDATA:
      return c.list ? SendMessage(c.list, LB_SETITEMDATA, wParam, lParam) : CB_ERR;
    case CB_FINDSTRING:
      return c.list ? SendMessage(c.list, LB_FINDSTRING, wParam, lParam) : CB_ERR;
    case CB_FINDSTRINGEXACT:
      return c.list ? SendMessage(c.list, LB_FINDSTRINGEXACT, wParam, lParam) : CB_ERR;
    case CB_SELECTSTRING: {
      if (!c.list) return CB_ERR;
      const LRESULT i = SendMessage(c.list, LB_FINDSTRING, wParam, lParam);
      if (i >= 0) c.SetSel(int(i));
      return i >= 0 ? i : CB_ERR;
    }
    case CB_SETITEMHEIGHT: {
      const int h = int(LOWORD(lParam));
      if (h <= 0 || h > 255) return CB_ERR;
      if (ComboArg(wParam) == -1) c.fieldHeight = h;
      else if (c.list) SendMessage(c.list, LB_SETITEMHEIGHT, wParam, h);
      InvalidateRect(hwnd, nullptr, TRUE);
      return CB_OKAY;
    }
    case CB_GETITEMHEIGHT:
      if (ComboArg(wParam) == -1) return c.fieldHeight;
      return c.list ? SendMessage(c.list, LB_GETITEMHEIGHT, wParam, 0) : CB_ERR;
    case CB_GETTOPINDEX: return c.list ? SendMessage(c.list, LB_GETTOPINDEX, 0, 0) : 0;
    case CB_SETTOPINDEX: return c.list ? SendMessage(c.list, LB_SETTOPINDEX, wParam, 0) : CB_ERR;
    case CB_SETDROPPEDWIDTH:
      c.droppedWidth = std::max(0, ComboArg(wParam));
      return c.droppedWidth;
    case CB_GETDROPPEDWIDTH: {
      RECT w;
      GetWindowRect(hwnd, &w);
      return std::max<int>(c.droppedWidth, w.right - w.left);
    }
    case CB_SETMINVISIBLE:
      if (ComboArg(wParam) <= 0) return FALSE;
      c.minVisible = ComboArg(wParam);
      return TRUE;
    case CB_GETMINVISIBLE: return c.minVisible;
    case CB_SHOWDROPDOWN:
      if (wParam) c.Open();
      else c.Close(false);
      return TRUE;
    case CB_GETDROPPEDSTATE: return c.dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
      RECT* out = reinterpret_cast<RECT*>(lParam);
      if (!out) return CB_ERR;
      RECT w;
      GetWindowRect(hwnd, &w);
      const RECT d = c.DroppedRect();
      *out = RECT{w.left, w.top, d.right, std::max(w.bottom, d.bottom)};
      return TRUE;
    }
    case CB_LIMITTEXT: return c.edit ? SendMessage(c.edit, EM_LIMITTEXT, wParam, 0) : CB_ERR;
    case CB_GETEDITSEL: return c.edit ? SendMessage(c.edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
      return c.edit ? SendMessage(c.edit, EM_SETSEL, WPARAM(int16_t(LOWORD(lParam))), LPARAM(int16_t(HIWORD(lParam))))
                    : CB_ERR;

    // ---- Text ----------------------------------------------------------------------------------------
    case WM_GETTEXTLENGTH: {
      const std::string t = c.edit ? c.EditText() : c.ItemText(c.sel);
      return LRESULT(t.size());
    }
    case WM_GETTEXT: {
      const std::string t = c.edit ? c.EditText() : c.ItemText(c.sel);
      return CopyText(t, reinterpret_cast<char*>(lParam), ComboArg(wParam));
    }
    case WM_SETTEXT: {
      const char* t = reinterpret_cast<const char*>(lParam);
      if (c.edit) {
        SetWindowText(c.edit, t ? t : "");
        return TRUE;
      }
      // A list-only combo shows only its items: the text must name one.
      const LRESULT i = c.list && t ? SendMessage(c.list, LB_FINDSTRINGEXACT, WPARAM(-1), lParam) : LB_ERR;
      if (i < 0) return CB_ERR;
      c.SetSel(int(i));
      return TRUE;
    }

    // ---- From the list and the edit -----------------------------------------------------------------
    case WM_MEASUREITEM:
    case WM_DRAWITEM: {
      HWND parent = GetParent(hwnd);
      if (!parent) return FALSE;
      const UINT id = UINT(GetDlgCtrlID(hwnd));
      if (msg == WM_MEASUREITEM) {
        MEASUREITEMSTRUCT mis = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        mis.CtlType = ODT_COMBOBOX;
        mis.CtlID = id;
        const LRESULT r = SendMessage(parent, WM_MEASUREITEM, WPARAM(id), reinterpret_cast<LPARAM>(&mis));
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = mis.itemHeight;
        return r;
      }
      DRAWITEMSTRUCT dis = *reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      dis.CtlType = ODT_COMBOBOX;
      dis.CtlID = id;
      dis.hwndItem = hwnd;
      return SendMessage(parent, WM_DRAWITEM, WPARAM(id), reinterpret_cast<LPARAM>(&dis));
    }
    case WM_COMMAND:
      if (c.edit && HWND(lParam) == c.edit) {
        switch (HIWORD(wParam)) {
          case EN_CHANGE: Notify(hwnd, CBN_EDITCHANGE); break;
          case EN_UPDATE: Notify(hwnd, CBN_EDITUPDATE); break;
          case EN_SETFOCUS:
            c.focused = true;
            Notify(hwnd, CBN_SETFOCUS);
            break;
          case EN_KILLFOCUS:
            c.focused = false;
            if (c.dropped) c.Close(false);
            if (!c.Destroyed()) Notify(hwnd, CBN_KILLFOCUS);
            break;
          default: break;
        }
      }
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
      // The children take the colours the combo's parent gives the combo.
      HWND parent = GetParent(hwnd);
      if (parent) return SendMessage(parent, msg, wParam, reinterpret_cast<LPARAM>(hwnd));
      return DefWindowProc(hwnd, msg, wParam, lParam);
    }

    // ---- Mouse ----------------------------------------------------------------------------------------
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (c.dropped) {
        POINT p;
        if (c.InList(lParam, p)) {
          const int i = c.ListItemAt(p);
          if (i >= 0) SendMessage(c.list, LB_SETCURSEL, WPARAM(i), 0);
          c.tracking = true;
          return 0;
        }
        // On the field or anywhere else: the list closes, the choice stays.
        c.Close(false);
        return 0;
      }
      if (c.edit) {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const RECT b = c.ButtonRect();
        if (!PtInRect(&b, p)) return 0;
      }
      if (!c.focused && !(c.edit && GetFocus() == c.edit)) SetFocus(hwnd);
      if (c.Destroyed()) return 0;
      c.buttonPressed = true;
      c.Open();
      if (c.Destroyed()) return 0;
      c.tracking = c.dropped;
      return 0;
    }
    case WM_MOUSEMOVE:
      if (c.dropped) {
        POINT p;
        if (c.InList(lParam, p)) {
          const int i = c.ListItemAt(p);
          if (i >= 0 && i != int(SendMessage(c.list, LB_GETCURSEL, 0, 0))) SendMessage(c.list, LB_SETCURSEL, WPARAM(i), 0);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (c.dropped) {
        c.buttonPressed = false;
        InvalidateRect(hwnd, nullptr, TRUE);
        POINT p;
        const bool inList = c.InList(lParam, p);
        const bool wasTracking = c.tracking;
        c.tracking = false;
        if (inList && wasTracking && c.ListItemAt(p) >= 0) c.Close(true);
      }
      return 0;
    case WM_CAPTURECHANGED:
      if (c.dropped && !c.closing && HWND(lParam) != hwnd) c.Close(false);
      return 0;
    case WM_MOUSEWHEEL:
      if (c.dropped) return SendMessage(c.list, WM_MOUSEWHEEL, wParam, lParam);
      if (GET_WHEEL_DELTA_WPARAM(wParam) != 0) c.MoveKey(GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? VK_UP : VK_DOWN);
      return 0;

    // ---- Keys -----------------------------------------------------------------------------------------
    case WM_SYSKEYDOWN:
      if (wParam == VK_DOWN || wParam == VK_UP) {
        if (c.dropped) c.Close(true);
        else c.Open();
        return 0;
      }
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_F4:
          if (c.dropped) c.Close(true);
          else c.Open();
          return 0;
        case VK_RETURN:
          if (c.dropped) c.Close(true);
          return 0;
        case VK_ESCAPE:
          if (c.dropped) c.Close(false);
          return 0;
        default:
          c.MoveKey(wParam);
          return 0;
      }
    case WM_CHAR:
      if (wParam >= 32 && c.HasStrings() && !c.edit) c.TypeAhead(uint32_t(wParam));
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterComboBoxClass() {
  RegisterControlClass(WC_COMBOBOX, ControlProc<ComboBoxState>, CS_DBLCLKS | CS_GLOBALCLASS);
}

}  // namespace bx_controls
