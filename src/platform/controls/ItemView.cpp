#include "platform/controls/ItemView.h"

#include <algorithm>
#include <cctype>

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"

namespace bx_controls {

namespace {
// The view that owns a label-editing box, kept on the box.
constexpr const char* kEditOwnerProp = "BxLabelEditorOwner";

// Sets a scroll bar to want's range, page and position unless it has them already (the frame
// is drawn again later, once); true when it changed.
bool SetScrollBarIfChanged(HWND hwnd, int bar, const SCROLLINFO& want) {
  SCROLLINFO have;
  have.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  if (GetScrollInfo(hwnd, bar, &have) && have.nMin == want.nMin && have.nMax == want.nMax &&
      have.nPage == want.nPage && have.nPos == want.nPos)
    return false;
  SetScrollInfo(hwnd, bar, &want, FALSE);
  return true;
}
}  // namespace

// ---- Notifications ----------------------------------------------------------------------------

LRESULT ItemViewState::Notify(UINT code, NMHDR* hdr) {
  hdr->hwndFrom = hwnd;
  hdr->idFrom = UINT_PTR(GetDlgCtrlID(hwnd));
  hdr->code = code;
  HWND parent = GetParent(hwnd);
  if (!parent || parent == GetDesktopWindow()) return 0;
  return SendMessage(parent, WM_NOTIFY, WPARAM(hdr->idFrom), reinterpret_cast<LPARAM>(hdr));
}

LRESULT ItemViewState::NotifyCode(UINT code) {
  NMHDR hdr;
  return Notify(code, &hdr);
}

void ItemViewState::FocusChanged() {
  InvalidateRect(hwnd, nullptr, TRUE);
  NotifyCode(focused ? NM_SETFOCUS : NM_KILLFOCUS);
}

// ---- Colours and text -------------------------------------------------------------------------

COLORREF ItemViewState::BackColour() const { return bk == CLR_NONE ? GetSysColor(COLOR_WINDOW) : bk; }
COLORREF ItemViewState::TextColour() const { return fg == CLR_NONE ? GetSysColor(COLOR_WINDOWTEXT) : fg; }

void ItemViewState::FillSolid(HDC dc, const RECT& r, COLORREF colour) {
  TGdiObject<HBRUSH> brush(CreateSolidBrush(colour));
  FillRect(dc, &r, brush);
}

int ItemViewState::TextHeight() {
  HDC dc = GetDC(hwnd);
  TEXTMETRIC tm{};
  {
    TSelectObject font(dc, DrawFont());
    GetTextMetrics(dc, &tm);
  }
  ReleaseDC(hwnd, dc);
  return tm.tmHeight;
}

int ItemViewState::TextWidth(const std::string& text) {
  HDC dc = GetDC(hwnd);
  SIZE size{};
  {
    TSelectObject font(dc, DrawFont());
    GetTextExtentPoint32(dc, text, &size);
  }
  ReleaseDC(hwnd, dc);
  return size.cx;
}

// ---- Painting -----------------------------------------------------------------------------------

void ItemViewState::PaintView(NMCUSTOMDRAW& cd,
                              const std::function<void(HDC dc, const RECT& client, LRESULT wants)>& paintItems) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return;
  RECT client;
  GetClientRect(hwnd, &client);
  FillSolid(dc, client, BackColour());
  {
    TSelectObject font(dc, DrawFont());
    SetBkMode(dc, TRANSPARENT);
    cd.dwDrawStage = CDDS_PREPAINT;
    cd.hdc = dc;
    cd.rc = client;
    const LRESULT wants = Notify(NM_CUSTOMDRAW, &cd.hdr);
    if (!(wants & CDRF_SKIPDEFAULT) && !Destroyed()) paintItems(dc, client, wants);
    if ((wants & CDRF_NOTIFYPOSTPAINT) && !Destroyed()) {
      cd.dwDrawStage = CDDS_POSTPAINT;
      Notify(NM_CUSTOMDRAW, &cd.hdr);
    }
  }
  EndPaint(hwnd, &ps);
}

// ---- Scrolling ------------------------------------------------------------------------------------

void ItemViewState::ScrollTo(int newTop, int newX) {
  newTop = std::clamp(newTop, 0, MaxTop());
  newX = std::max(0, newX);
  if (newTop == top && newX == xOffset) return;
  if (edit) EndEdit(false);
  if (Destroyed()) return;
  top = newTop;
  xOffset = newX;
  UpdateScrollBars();
  InvalidateRect(hwnd, nullptr, TRUE);
}

void ItemViewState::ScrollToShow(int unit, int visible) {
  if (unit < top) ScrollTo(unit, xOffset);
  else if (unit >= top + visible) ScrollTo(unit - visible + 1, xOffset);
}

void ItemViewState::SetScrollBars(bool noScroll, int units, int visible, int contentWidth) {
  if (noScroll) return;
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = std::max(0, units - 1);
  si.nPage = UINT(std::max(0, visible));
  si.nPos = top;
  bool changed = SetScrollBarIfChanged(hwnd, SB_VERT, si);
  RECT rc;
  GetClientRect(hwnd, &rc);
  si.nMax = std::max(0, contentWidth - 1);
  si.nPage = UINT(std::max(0, int(rc.right)));
  si.nPos = xOffset;
  changed = SetScrollBarIfChanged(hwnd, SB_HORZ, si) || changed;
  if (changed) RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void ItemViewState::Wheel(WPARAM wParam) {
  ScrollTo(top - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3, xOffset);
}

int CompareItemText(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t k = 0; k < n; ++k) {
    int x = static_cast<unsigned char>(a[k]), y = static_cast<unsigned char>(b[k]);
    if (x < 0x80) x = std::tolower(x);
    if (y < 0x80) y = std::tolower(y);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int ScrollRequestPos(HWND hwnd, int bar, WPARAM wParam, int pos, int line, int page, std::optional<int> last) {
  switch (LOWORD(wParam)) {
    case SB_LINEUP: return pos - line;
    case SB_LINEDOWN: return pos + line;
    case SB_PAGEUP: return pos - page;
    case SB_PAGEDOWN: return pos + page;
    case SB_TOP: return 0;
    case SB_BOTTOM: return last.value_or(pos);
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO si;
      si.fMask = SIF_TRACKPOS;
      GetScrollInfo(hwnd, bar, &si);
      return si.nTrackPos > 0xFFFF ? si.nTrackPos : int(HIWORD(wParam));
    }
  }
  return pos;
}

// ---- Label editing ------------------------------------------------------------------------------

HWND ItemViewState::OpenLabelEditor(const std::string& text, int x, int rowTop, int rowBottom, int labelWidth) {
  RECT client;
  GetClientRect(hwnd, &client);
  int width = std::max(labelWidth + 24, 60);
  width = std::max(20, std::min(width, int(client.right) - x));
  HWND box = CreateWindowEx(0, WC_EDIT, text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, x - 1,
                            rowTop, width, rowBottom - rowTop, hwnd, reinterpret_cast<HMENU>(intptr_t(1)), nullptr,
                            nullptr);
  if (!box) return nullptr;
  SendMessage(box, WM_SETFONT, reinterpret_cast<WPARAM>(DrawFont()), FALSE);
  SetProp(box, kEditOwnerProp, reinterpret_cast<HANDLE>(hwnd));
  editProc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(box, GWLP_WNDPROC));
  edit = box;
  SetWindowLongPtr(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LabelEditorProc));
  SendMessage(box, EM_SETSEL, 0, -1);
  SetFocus(box);
  return box;
}

void ItemViewState::CloseLabelEditor(HWND box, bool hadFocus) {
  edit = nullptr;
  if (!IsWindow(box)) return;
  if (hadFocus && !destroying) SetFocus(hwnd);
  DestroyWindow(box);
}

// Enter accepts, Esc cancels, losing the focus accepts, and the box's own procedure does the
// rest. A box whose view has gone just runs its own procedure.
LRESULT ItemViewState::LabelEditorProc(HWND box, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND owner = reinterpret_cast<HWND>(GetProp(box, kEditOwnerProp));
  ItemViewState* v = StateOf<ItemViewState>(owner);
  if (!v || v->edit != box || !v->editProc) {
    if (v && v->editProc) return CallWindowProc(v->editProc, box, msg, wParam, lParam);
    return DefWindowProc(box, msg, wParam, lParam);
  }
  WNDPROC proc = v->editProc;
  switch (msg) {
    case WM_GETDLGCODE: return CallWindowProc(proc, box, msg, wParam, lParam) | kDlgWantAllKeys;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
        v->EndEdit(wParam == VK_ESCAPE);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == '\r' || wParam == 27) return 0;
      break;
    case WM_KILLFOCUS: {
      LRESULT r = CallWindowProc(proc, box, msg, wParam, lParam);
      if (StateOf<ItemViewState>(owner) == v && v->edit == box) v->EndEdit(false);
      return r;
    }
    case WM_NCDESTROY:
      RemoveProp(box, kEditOwnerProp);
      SetWindowLongPtr(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
      return CallWindowProc(proc, box, msg, wParam, lParam);
  }
  return CallWindowProc(proc, box, msg, wParam, lParam);
}

// ---- Mouse --------------------------------------------------------------------------------------

bool ItemViewState::PastDragThreshold(POINT from, POINT pt) {
  return std::abs(pt.x - from.x) >= std::max(1, GetSystemMetrics(SM_CXDRAG)) ||
         std::abs(pt.y - from.y) >= std::max(1, GetSystemMetrics(SM_CYDRAG));
}

void ItemViewState::TrackMouseLeave() {
  TRACKMOUSEEVENT tme;
  tme.dwFlags = TME_LEAVE;
  tme.hwndTrack = hwnd;
  TrackMouseEvent(&tme);
}

}  // namespace bx_controls
