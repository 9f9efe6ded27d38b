// The tab control: items, selection with notifications, layout in one or several rows, hit
// tests, the display area, drawing themed and classic.

#include "platform/controls/TabControl.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls/ControlsInternal.h"
#include "platform/controls/UxTheme.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"

namespace {

using namespace bx_controls;

// The selected tab stands out of its row by this much on each side and above.
constexpr int kSelectedGrow = 2;
// Room between the body's edge and the display area.
constexpr int kBodyMargin = 4;
// The first tab's distance from the control's left edge.
constexpr int kStripIndent = 2;

struct TTabItem {
  std::string text;
  int image = -1;
  LPARAM data = 0;
  DWORD state = 0;
  RECT rect{};  // laid out, client coordinates (unselected size)
  int row = 0;
};

struct TabState final : ControlState {
  using ControlState::ControlState;

  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Created() override { Layout(); }
  void FontChanged(bool redraw) override {
    Layout();
    if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
  }
  LRESULT DialogCode(WPARAM, LPARAM) override { return kDlgWantArrows; }
  void ThemeChanged() override { Relayout(); }

  std::vector<TTabItem> items;
  int curSel = -1, curFocus = -1, hot = -1;
  HIMAGELIST images = nullptr;
  int padX = 6, padY = 3;
  int fixedWidth = 0, fixedHeight = 0;
  int minWidth = -1;
  int rows = 1;
  int tabHeight = 0;

  DWORD St() const { return Style(hwnd); }
  bool Bottom() const { return St() & TCS_BOTTOM; }
  int Count() const { return int(items.size()); }
  bool Valid(int i) const { return i >= 0 && i < Count(); }
  RECT Client() const {
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
  }

  void Layout() {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, DrawFont());
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    int iw = 0, ih = 0;
    if (images) ImageList_GetIconSize(images, &iw, &ih);
    tabHeight = fixedHeight > 0 ? fixedHeight : std::max(int(tm.tmHeight), ih) + 2 * padY + 1;
    const RECT c = Client();
    const int limit = std::max(1, int(c.right) - kStripIndent * 2);
    int x = 0, row = 0;
    for (TTabItem& it : items) {
      int w = 0;
      if (St() & TCS_FIXEDWIDTH && fixedWidth > 0) {
        w = fixedWidth;
      } else {
        SIZE sz{0, 0};
        if (!it.text.empty()) GetTextExtentPoint32(dc, it.text, &sz);
        w = 2 * padX + sz.cx;
        if (images && it.image >= 0) w += iw + (it.text.empty() ? 0 : 3);
        const int least = minWidth >= 0 ? minWidth : 42;
        w = std::max(w, std::min(least, 2 * padX + std::max(int(sz.cx), 8)));
      }
      if ((St() & TCS_MULTILINE) && x > 0 && x + w > limit) {
        x = 0;
        ++row;
      }
      it.row = row;
      it.rect = RECT{kStripIndent + x, 0, kStripIndent + x + w, 0};
      x += w;
    }
    rows = items.empty() ? 1 : row + 1;
    // Rows from the body outwards: row 0 is the farthest from the body.
    for (TTabItem& it : items) {
      if (!Bottom()) {
        it.rect.top = kSelectedGrow + it.row * tabHeight;
      } else {
        it.rect.top = int(c.bottom) - kSelectedGrow - (rows - it.row) * tabHeight;
      }
      it.rect.bottom = it.rect.top + tabHeight;
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
  }

  // The body's outer rectangle (where the frame is drawn).
  RECT Body() const {
    RECT r = Client();
    const int strip = kSelectedGrow + rows * tabHeight;
    if (Bottom()) r.bottom -= strip;
    else r.top += strip;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
  }

  // The tab's drawn rectangle (the selected one grows).
  RECT DrawnRect(int i) const {
    RECT r = items[size_t(i)].rect;
    if (i == curSel) {
      InflateRect(&r, kSelectedGrow, 0);
      if (Bottom()) r.bottom += kSelectedGrow, r.top -= 1;
      else r.top -= kSelectedGrow, r.bottom += 1;
    }
    return r;
  }

  int HitTest(POINT p, UINT* flags) const {
    // The selected tab first: it overlaps its neighbours.
    if (Valid(curSel)) {
      RECT r = DrawnRect(curSel);
      if (PtInRect(&r, p)) {
        if (flags) *flags = TCHT_ONITEMLABEL;
        return curSel;
      }
    }
    for (int i = 0; i < Count(); ++i) {
      RECT r = items[size_t(i)].rect;
      if (PtInRect(&r, p)) {
        if (flags) {
          *flags = TCHT_ONITEMLABEL;
          int iw = 0, ih = 0;
          if (images && items[size_t(i)].image >= 0 && ImageList_GetIconSize(images, &iw, &ih) &&
              p.x < r.left + padX + iw)
            *flags = TCHT_ONITEMICON;
        }
        return i;
      }
    }
    if (flags) *flags = TCHT_NOWHERE;
    return -1;
  }

  LRESULT Notify(UINT code) {
    HWND parent = GetParent(hwnd);
    if (!parent) return 0;
    NMHDR nm;
    nm.hwndFrom = hwnd;
    nm.idFrom = UINT_PTR(GetDlgCtrlID(hwnd));
    nm.code = code;
    return SendMessage(parent, WM_NOTIFY, WPARAM(nm.idFrom), reinterpret_cast<LPARAM>(&nm));
  }

  // The user's change of the selection: the parent may refuse it.
  bool Select(int i) {
    if (!Valid(i) || i == curSel) return false;
    if (Notify(TCN_SELCHANGING)) return false;
    if (Destroyed()) return false;
    curSel = curFocus = i;
    InvalidateRect(hwnd, nullptr, TRUE);
    Notify(TCN_SELCHANGE);
    return true;
  }

  void Relayout() {
    Layout();
    InvalidateRect(hwnd, nullptr, TRUE);
  }

  // ---- Drawing ------------------------------------------------------------------------------
  void DrawClassicTab(HDC dc, RECT r, bool selected) {
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    FillRect(dc, &r, face);
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
    HGDIOBJ old = SelectObject(dc, light);
    const int l = r.left, t = r.top, rr = r.right - 1, b = r.bottom - 1;
    if (!Bottom()) {
      // Open at the bottom: left and top in highlight with cut corners, right in shadow.
      MoveToEx(dc, l, b + (selected ? 1 : 0), nullptr);
      LineTo(dc, l, t + 2);
      LineTo(dc, l + 2, t);
      LineTo(dc, rr - 1, t);
      SelectObject(dc, dark);
      MoveToEx(dc, rr - 1, t + 1, nullptr);
      LineTo(dc, rr, t + 2);
      LineTo(dc, rr, b + 1);
      SelectObject(dc, shadow);
      MoveToEx(dc, rr - 1, t + 2, nullptr);
      LineTo(dc, rr - 1, b + 1);
    } else {
      MoveToEx(dc, l, t - (selected ? 1 : 0), nullptr);
      LineTo(dc, l, b - 1);
      SelectObject(dc, dark);
      MoveToEx(dc, l + 1, b, nullptr);
      LineTo(dc, rr - 1, b);
      LineTo(dc, rr, b - 2);
      LineTo(dc, rr, t - 1);
      SelectObject(dc, shadow);
      MoveToEx(dc, l + 1, b - 1, nullptr);
      LineTo(dc, rr - 1, b - 1);
      MoveToEx(dc, rr - 1, b - 2, nullptr);
      LineTo(dc, rr - 1, t - 1);
    }
    SelectObject(dc, old);
    DeleteObject(light);
    DeleteObject(shadow);
    DeleteObject(dark);
  }

  void DrawContent(HDC dc, int i, RECT r, UxTheme::HTHEME theme, int partState) {
    const TTabItem& it = items[size_t(i)];
    int iw = 0, ih = 0;
    const bool image = images && it.image >= 0 && ImageList_GetIconSize(images, &iw, &ih);
    SIZE sz{0, 0};
    if (!it.text.empty()) GetTextExtentPoint32(dc, it.text, &sz);
    const int total = (image ? iw + (it.text.empty() ? 0 : 3) : 0) + sz.cx;
    int x = r.left + std::max(padX, (int(r.right - r.left) - total) / 2);
    const int mid = (r.top + r.bottom) / 2;
    if (image) {
      ImageList_Draw(images, it.image, dc, x, mid - ih / 2, ILD_TRANSPARENT);
      x += iw + 3;
    }
    if (!it.text.empty()) {
      RECT tr{x, mid - sz.cy / 2, std::min(int(r.right) - 2, x + int(sz.cx)), mid - sz.cy / 2 + sz.cy};
      SetBkMode(dc, TRANSPARENT);
      const bool enabled = IsWindowEnabled(hwnd);
      if (theme) {
        SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        UxTheme::DrawThemeText(theme, dc, UxTheme::TABP_TOPTABITEM, partState, it.text, -1,
                               DT_LEFT | DT_SINGLELINE | DT_NOPREFIX, enabled ? 0 : UxTheme::DTT_GRAYED, &tr);
      } else {
        SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        DrawText(dc, it.text, -1, &tr, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
      }
      if (i == curSel && focused && !(St() & TCS_FOCUSNEVER)) {
        RECT fr = tr;
        InflateRect(&fr, 2, 1);
        DrawFocusRect(dc, &fr);
      }
    }
  }

  void Paint(HDC dc) {
    const RECT client = Client();
    HGDIOBJ oldFont = SelectObject(dc, DrawFont());
    UxTheme::HTHEME theme = UxTheme::OpenThemeData(hwnd, "Tab");
    // The strip shows the parent; the body its face.
    if (theme) UxTheme::DrawThemeParentBackground(hwnd, dc, &client);
    else FillRect(dc, &client, ControlColours(hwnd, dc, WM_CTLCOLORSTATIC, COLOR_BTNTEXT, COLOR_BTNFACE));
    RECT body = Body();
    if (theme) {
      UxTheme::DrawThemeBackground(theme, dc, UxTheme::TABP_PANE, 0, &body, nullptr);
    } else {
      FillRect(dc, &body, GetSysColorBrush(COLOR_BTNFACE));
      DrawEdge(dc, &body, EDGE_RAISED, BF_RECT | BF_SOFT);
    }
    auto drawTab = [&](int i) {
      RECT r = DrawnRect(i);
      const bool selected = i == curSel;
      int state = UxTheme::TIS_NORMAL;
      if (!IsWindowEnabled(hwnd)) state = UxTheme::TIS_DISABLED;
      else if (selected) state = focused ? UxTheme::TIS_FOCUSED : UxTheme::TIS_SELECTED;
      else if (i == hot) state = UxTheme::TIS_HOT;
      if (theme) {
        RECT tr = r;
        if (selected) {
          if (Bottom()) tr.top -= 1;
          else tr.bottom += 1;
        }
        UxTheme::DrawThemeBackground(theme, dc, UxTheme::TABP_TOPTABITEM, state, &tr, nullptr);
      } else {
        DrawClassicTab(dc, r, selected);
      }
      RECT content = r;
      if (selected) {
        if (Bottom()) content.top += 1;
        else content.bottom -= 1;
      }
      DrawContent(dc, i, content, theme, state);
    };
    for (int i = 0; i < Count(); ++i)
      if (i != curSel) drawTab(i);
    if (Valid(curSel)) drawTab(curSel);
    if (theme) UxTheme::CloseThemeData(theme);
    SelectObject(dc, oldFont);
  }
};

int TabArg(WPARAM w) { return int(intptr_t(w)); }

LRESULT TabState::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  TabState& t = *this;
  switch (msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PRINTCLIENT:
      t.Paint(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_PAINT: {
      if (wParam) {
        t.Paint(reinterpret_cast<HDC>(wParam));
        return 0;
      }
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      t.Paint(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SIZE:
    case WM_STYLECHANGED: t.Relayout(); return 0;

    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      const int i = t.HitTest(p, nullptr);
      if (i < 0) return 0;
      if (!(t.St() & TCS_FOCUSNEVER) && GetFocus() != hwnd) SetFocus(hwnd);
      if (t.Destroyed()) return 0;
      t.Select(i);
      return 0;
    }
    case WM_LBUTTONUP:
      t.Notify(NM_CLICK);
      return 0;
    case WM_RBUTTONUP: {
      if (!t.Notify(NM_RCLICK)) return DefWindowProc(hwnd, msg, wParam, lParam);
      return 0;
    }
    case WM_MOUSEMOVE: {
      const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      const int i = t.HitTest(p, nullptr);
      if (i != t.hot) {
        t.hot = i;
        TRACKMOUSEEVENT tme;
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = hwnd;
        TrackMouseEvent(&tme);
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    }
    case WM_MOUSELEAVE:
      if (t.hot >= 0) {
        t.hot = -1;
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    case WM_KEYDOWN: {
      int to = -1;
      const int from = t.Valid(t.curSel) ? t.curSel : 0;
      switch (wParam) {
        case VK_LEFT: to = from - 1; break;
        case VK_RIGHT: to = from + 1; break;
        case VK_HOME: to = 0; break;
        case VK_END: to = t.Count() - 1; break;
        default: return 0;
      }
      if (t.Valid(to)) t.Select(to);
      return 0;
    }

    // ---- Items --------------------------------------------------------------------------------
    case TCM_GETITEMCOUNT: return t.Count();
    case TCM_INSERTITEM: {
      const TCITEM* src = reinterpret_cast<const TCITEM*>(lParam);
      int index = TabArg(wParam);
      if (!src || index < 0) return -1;
      index = std::min(index, t.Count());
      TTabItem it;
      if ((src->mask & TCIF_TEXT) && src->pszText) it.text = src->pszText;
      if (src->mask & TCIF_IMAGE) it.image = src->iImage;
      if (src->mask & TCIF_PARAM) it.data = src->lParam;
      if (src->mask & TCIF_STATE) it.state = src->dwState & src->dwStateMask;
      t.items.insert(t.items.begin() + index, std::move(it));
      if (t.curSel >= index) ++t.curSel;
      if (t.curFocus >= index) ++t.curFocus;
      // The first tab is selected.
      if (t.Count() == 1) t.curSel = t.curFocus = 0;
      t.Relayout();
      return index;
    }
    case TCM_SETITEM:
    case TCM_GETITEM: {
      TCITEM* item = reinterpret_cast<TCITEM*>(lParam);
      const int index = TabArg(wParam);
      if (!item || !t.Valid(index)) return FALSE;
      TTabItem& it = t.items[size_t(index)];
      if (msg == TCM_GETITEM) {
        if (item->mask & TCIF_TEXT) CopyText(it.text, item->pszText, item->cchTextMax);
        if (item->mask & TCIF_IMAGE) item->iImage = it.image;
        if (item->mask & TCIF_PARAM) item->lParam = it.data;
        if (item->mask & TCIF_STATE) item->dwState = it.state & item->dwStateMask;
        return TRUE;
      }
      if ((item->mask & TCIF_TEXT) && item->pszText) it.text = item->pszText;
      if (item->mask & TCIF_IMAGE) it.image = item->iImage;
      if (item->mask & TCIF_PARAM) it.data = item->lParam;
      if (item->mask & TCIF_STATE) it.state = (it.state & ~item->dwStateMask) | (item->dwState & item->dwStateMask);
      t.Relayout();
      return TRUE;
    }
    case TCM_DELETEITEM: {
      const int index = TabArg(wParam);
      if (!t.Valid(index)) return FALSE;
      t.items.erase(t.items.begin() + index);
      if (t.curSel == index) t.curSel = -1;
      else if (t.curSel > index) --t.curSel;
      if (t.curFocus == index) t.curFocus = -1;
      else if (t.curFocus > index) --t.curFocus;
      if (t.hot >= t.Count()) t.hot = -1;
      t.Relayout();
      return TRUE;
    }
    case TCM_DELETEALLITEMS:
      t.items.clear();
      t.curSel = t.curFocus = t.hot = -1;
      t.Relayout();
      return TRUE;
    case TCM_GETCURSEL: return t.curSel;
    case TCM_SETCURSEL: {
      const int old = t.curSel;
      const int index = TabArg(wParam);
      if (index != -1 && !t.Valid(index)) return -1;
      t.curSel = t.curFocus = index;
      InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case TCM_GETCURFOCUS: return t.curFocus;
    case TCM_SETCURFOCUS: {
      const int index = TabArg(wParam);
      if (t.Valid(index)) t.Select(index);
      return 0;
    }
    case TCM_GETITEMRECT: {
      RECT* r = reinterpret_cast<RECT*>(lParam);
      const int index = TabArg(wParam);
      if (!r || !t.Valid(index)) return FALSE;
      *r = t.items[size_t(index)].rect;
      return TRUE;
    }
    case TCM_HITTEST: {
      TCHITTESTINFO* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
      if (!info) return -1;
      return t.HitTest(info->pt, &info->flags);
    }
    case TCM_ADJUSTRECT: {
      RECT* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return 0;
      const int strip = kSelectedGrow + t.rows * t.tabHeight;
      if (wParam) {
        // From a display area to the window rectangle that holds it.
        InflateRect(r, kBodyMargin, kBodyMargin);
        if (t.Bottom()) r->bottom += strip;
        else r->top -= strip;
      } else {
        if (t.Bottom()) r->bottom -= strip;
        else r->top += strip;
        InflateRect(r, -kBodyMargin, -kBodyMargin);
        if (r->right < r->left) r->right = r->left;
        if (r->bottom < r->top) r->bottom = r->top;
      }
      return 0;
    }
    case TCM_GETIMAGELIST: return reinterpret_cast<LRESULT>(t.images);
    case TCM_SETIMAGELIST: {
      HIMAGELIST old = t.images;
      t.images = reinterpret_cast<HIMAGELIST>(lParam);
      t.Relayout();
      return reinterpret_cast<LRESULT>(old);
    }
    case TCM_SETITEMSIZE: {
      const LRESULT old = MAKELPARAM(t.fixedWidth, t.fixedHeight);
      t.fixedWidth = int(LOWORD(uintptr_t(lParam)));
      t.fixedHeight = int(HIWORD(uintptr_t(lParam)));
      t.Relayout();
      return old;
    }
    case TCM_SETPADDING:
      t.padX = int(LOWORD(uintptr_t(lParam)));
      t.padY = int(HIWORD(uintptr_t(lParam)));
      t.Relayout();
      return 0;
    case TCM_SETMINTABWIDTH: {
      const int old = t.minWidth;
      t.minWidth = TabArg(lParam);
      t.Relayout();
      return old;
    }
    case TCM_GETROWCOUNT: return t.rows;
    case TCM_HIGHLIGHTITEM: {
      const int index = TabArg(wParam);
      if (!t.Valid(index)) return FALSE;
      if (LOWORD(uintptr_t(lParam))) t.items[size_t(index)].state |= TCIS_HIGHLIGHTED;
      else t.items[size_t(index)].state &= ~TCIS_HIGHLIGHTED;
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case TCM_DESELECTALL: return 0;
    case TCM_SETITEMEXTRA: return TRUE;
    case TCM_REMOVEIMAGE: {
      const int image = TabArg(wParam);
      for (TTabItem& it : t.items) {
        if (it.image == image) it.image = -1;
        else if (it.image > image) --it.image;
      }
      t.Relayout();
      return 0;
    }
    default: break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void InitTabControl() {
  RegisterControlClass(WC_TABCONTROL, ControlProc<TabState>, CS_DBLCLKS | CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW);
}
