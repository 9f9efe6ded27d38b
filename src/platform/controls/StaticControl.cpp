// The static control: text (left, centred, right, with word wrap or not, ellipses), filled and
// framed rectangles, etched lines and frames, and owner drawing. Transparent to the mouse unless
// it has SS_NOTIFY.

#include "platform/controls/ControlsInternal.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"

namespace bx_controls {
namespace {

struct StaticState final : ControlState {
  using ControlState::ControlState;

  void Paint();
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void EnableChanged(bool enabled) override {
    InvalidateRect(hwnd, nullptr, TRUE);
    if (WindowStyle() & SS_NOTIFY) Notify(hwnd, enabled ? STN_ENABLE : STN_DISABLE);
  }
  // A static control takes no focus of its own.
  void FocusChanged() override {}
  LRESULT DialogCode(WPARAM, LPARAM) override { return kDlgStatic; }
  void ThemeChanged() override { InvalidateRect(hwnd, nullptr, TRUE); }
};

void StaticState::Paint() {
  StaticState& s = *this;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(s.hwnd, &ps);
  if (!dc) return;
  const DWORD st = Style(s.hwnd);
  const DWORD type = st & SS_TYPEMASK;
  RECT r;
  GetClientRect(s.hwnd, &r);
  const bool enabled = IsWindowEnabled(s.hwnd);
  if (type == SS_OWNERDRAW) {
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_STATIC;
    dis.CtlID = UINT(GetDlgCtrlID(s.hwnd));
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = enabled ? 0 : ODS_DISABLED;
    dis.hwndItem = s.hwnd;
    dis.hDC = dc;
    dis.rcItem = r;
    if (HWND parent = GetParent(s.hwnd))
      SendMessage(parent, WM_DRAWITEM, WPARAM(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
    EndPaint(s.hwnd, &ps);
    return;
  }
  switch (type) {
    case SS_BLACKRECT: FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME)); break;
    case SS_GRAYRECT: FillRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW)); break;
    case SS_WHITERECT: FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW)); break;
    case SS_BLACKFRAME: FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME)); break;
    case SS_GRAYFRAME: FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW)); break;
    case SS_WHITEFRAME: FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOW)); break;
    case SS_ETCHEDHORZ: {
      RECT line{r.left, r.top, r.right, r.top + 2};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
      break;
    }
    case SS_ETCHEDVERT: {
      RECT line{r.left, r.top, r.left + 2, r.bottom};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
      break;
    }
    case SS_ETCHEDFRAME: DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT); break;
    case SS_ICON:
    case SS_BITMAP: {
      HBRUSH brush = ControlColours(s.hwnd, dc, WM_CTLCOLORSTATIC, COLOR_WINDOWTEXT, COLOR_BTNFACE);
      FillRect(dc, &r, brush);
      break;
    }
    default: {  // text kinds
      HBRUSH brush = ControlColours(s.hwnd, dc, WM_CTLCOLORSTATIC, enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT,
                                    COLOR_BTNFACE);
      FillRect(dc, &r, brush);
      HGDIOBJ oldFont = SelectObject(dc, s.DrawFont());
      UINT f = DT_EXPANDTABS;
      if (type == SS_CENTER) f |= DT_CENTER | DT_WORDBREAK;
      else if (type == SS_RIGHT) f |= DT_RIGHT | DT_WORDBREAK;
      else if (type == SS_LEFT) f |= DT_LEFT | DT_WORDBREAK;
      else f |= DT_LEFT | DT_SINGLELINE;  // SS_SIMPLE, SS_LEFTNOWORDWRAP
      if (st & SS_NOPREFIX) f |= DT_NOPREFIX;
      const DWORD ellipsis = st & SS_WORDELLIPSIS;
      if (ellipsis == SS_ENDELLIPSIS) f |= DT_END_ELLIPSIS;
      else if (ellipsis == SS_PATHELLIPSIS) f |= DT_PATH_ELLIPSIS;
      else if (ellipsis == SS_WORDELLIPSIS) f |= DT_WORD_ELLIPSIS;
      if (st & SS_CENTERIMAGE) f = (f & ~UINT(DT_WORDBREAK)) | DT_SINGLELINE | DT_VCENTER;
      const int mode = SetBkMode(dc, TRANSPARENT);
      DrawText(dc, GetWindowTextString(s.hwnd), &r, f);
      SetBkMode(dc, mode);
      SelectObject(dc, oldFont);
      break;
    }
  }
  if (st & SS_SUNKEN) {
    RECT e;
    GetClientRect(s.hwnd, &e);
    DrawEdge(dc, &e, BDR_SUNKENOUTER, BF_RECT);
  }
  EndPaint(s.hwnd, &ps);
}

LRESULT StaticState::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case WM_SETTEXT: {
      const LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_NCHITTEST:
      if (!(WindowStyle() & SS_NOTIFY)) return HTTRANSPARENT;
      break;
    case WM_LBUTTONDOWN:
      if (WindowStyle() & SS_NOTIFY) Notify(hwnd, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (WindowStyle() & SS_NOTIFY) Notify(hwnd, STN_DBLCLK);
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterStaticClass() {
  RegisterControlClass(WC_STATIC, ControlProc<StaticState>, CS_DBLCLKS | CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW);
}

}  // namespace bx_controls
