// The tree view window class: its messages, handed to the functions of each concern.

#include "platform/controls/TreeView.h"

#include <algorithm>

#include "platform/controls/ListView.h"
#include "platform/controls/TreeViewInternal.h"

namespace bx_controls {

TreeViewState::~TreeViewState() {
  if (ownChecks) ImageList_Destroy(ownChecks);
}

void TreeViewState::Created() {
  UpdateCheckBoxes();
  UpdateScrollBars();
}

void TreeViewState::Destroying() {
  destroying = true;
  if (edit) EndEdit(true);
  Delete(&root);
}

void TreeViewState::FontChanged(bool) {
  Remeasure();
  Changed();
}

LRESULT TreeViewState::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg >= TV_FIRST && msg < TV_FIRST + 0x100) return HandleTreeMessage(msg, wParam, lParam);
  switch (msg) {
    case WM_STYLECHANGED:
      UpdateCheckBoxes();
      Remeasure();
      Changed();
      return 0;
    case WM_SIZE: Changed(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case WM_KEYDOWN: KeyDown(UINT(wParam)); return 0;
    case WM_CHAR: Char(uint32_t(wParam)); return 0;
    case WM_TIMER:
      if (wParam != kTreeEditTimer) break;
      {
        KillTimer(hwnd, kTreeEditTimer);
        Item* i = pendingEdit;
        pendingEdit = nullptr;
        if (Live(i) && i == caret && focused) BeginEdit(i);
      }
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL: return HandleScrollMessage(msg, wParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE: return HandleMouseMessage(msg, wParam, lParam);
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT TreeViewState::HandleMouseMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: MouseDown(pt, msg == WM_LBUTTONDBLCLK); return 0;
    case WM_LBUTTONUP:
      dragItem = nullptr;
      if (leftDown) {
        leftDown = false;
        NotifyCode(NM_CLICK);
      }
      return 0;
    case WM_RBUTTONDOWN: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      if (Destroyed()) return 0;
      TVHITTESTINFO ht;
      ht.pt = pt;
      Item* i = HitTest(&ht);
      if (i && (ht.flags & TVHT_ONITEM) && !(Style() & TVS_DISABLEDRAGDROP)) {
        dragItem = i;
        dragFrom = pt;
        dragRight = true;
      }
      rightDown = true;
      return 0;
    }
    case WM_RBUTTONUP:
      // The click ends at the release (a drag started meanwhile is no click): NM_RCLICK, and the
      // context menu when the parent did not take it.
      dragItem = nullptr;
      if (rightDown) {
        rightDown = false;
        if (!NotifyCode(NM_RCLICK) && !Destroyed()) {
          POINT screen = pt;
          ClientToScreen(hwnd, &screen);
          SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(screen.x, screen.y));
        }
      }
      return 0;
    case WM_MOUSEMOVE: MouseMove(pt, wParam); return 0;
    case WM_MOUSELEAVE:
      if (hot) {
        hot = nullptr;
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      tipItem = nullptr;
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT TreeViewState::HandleScrollMessage(UINT msg, WPARAM wParam) {
  switch (msg) {
    case WM_VSCROLL:
      ScrollTo(ScrollRequestPos(hwnd, SB_VERT, wParam, top, 1, std::max(1, VisibleCount()), MaxTop()), xOffset);
      return 0;
    case WM_HSCROLL: {
      RECT rc;
      GetClientRect(hwnd, &rc);
      int to = ScrollRequestPos(hwnd, SB_HORZ, wParam, xOffset, 8, rc.right, std::nullopt);
      SCROLLINFO si;
      si.fMask = SIF_RANGE | SIF_PAGE;
      GetScrollInfo(hwnd, SB_HORZ, &si);
      ScrollTo(top, std::min(to, std::max(0, si.nMax + 1 - int(si.nPage))));
      return 0;
    }
    case WM_MOUSEWHEEL: Wheel(wParam); return 0;
  }
  return 0;
}

// Colours of the view: the previous one, -1 for the system colour.
static LRESULT SetColour(HWND hwnd, COLORREF& slot, LPARAM value) {
  const COLORREF old = slot;
  slot = COLORREF(value);
  InvalidateRect(hwnd, nullptr, TRUE);
  return old == CLR_NONE ? LRESULT(-1) : LRESULT(old);
}

LRESULT TreeViewState::HandleTreeMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    // Items.
    case TVM_INSERTITEM: return reinterpret_cast<LRESULT>(Insert(reinterpret_cast<const TVINSERTSTRUCT*>(lParam)));
    case TVM_DELETEITEM: {
      HTREEITEM h = reinterpret_cast<HTREEITEM>(lParam);
      return Delete(!h || h == TVI_ROOT ? &root : Arg(lParam));
    }
    case TVM_GETITEM: return GetItem(reinterpret_cast<TVITEM*>(lParam));
    case TVM_SETITEM: return SetItem(reinterpret_cast<const TVITEM*>(lParam));
    case TVM_GETITEMSTATE: {
      Item* i = Arg(lParam);
      return i ? LRESULT(i->state & UINT(wParam)) : 0;
    }
    case TVM_GETCOUNT: return LRESULT(live.size());
    case TVM_GETNEXTITEM: return reinterpret_cast<LRESULT>(Next(wParam, Arg(lParam)));
    case TVM_SORTCHILDREN: {
      HTREEITEM h = reinterpret_cast<HTREEITEM>(lParam);
      return SortChildren((!h || h == TVI_ROOT) ? &root : Arg(lParam), nullptr, 0);
    }
    case TVM_SORTCHILDRENCB: {
      auto* cb = reinterpret_cast<const TVSORTCB*>(lParam);
      if (!cb || !cb->lpfnCompare) return FALSE;
      Item* parent = (!cb->hParent || cb->hParent == TVI_ROOT) ? &root : Arg(reinterpret_cast<LPARAM>(cb->hParent));
      return SortChildren(parent, cb->lpfnCompare, cb->lParam);
    }

    // Expanding, selecting and showing.
    case TVM_EXPAND: {
      Item* i = Arg(lParam);
      if (!i) return FALSE;
      return Expand(i, wParam, !(i->state & TVIS_EXPANDEDONCE) || (wParam & 3) == TVE_COLLAPSE);
    }
    case TVM_SELECTITEM: {
      Item* i = Arg(lParam);
      if (lParam && !i) return FALSE;
      if (wParam == TVGN_CARET) return Select(i, TVC_UNKNOWN);
      if (wParam == TVGN_DROPHILITE) {
        drop = i;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
      }
      if (wParam == TVGN_FIRSTVISIBLE && i) {
        EnsureVisible(i);
        if (Live(i)) ScrollTo(RowOf(i), xOffset);
        return TRUE;
      }
      return FALSE;
    }
    case TVM_ENSUREVISIBLE: {
      Item* i = Arg(lParam);
      if (!i) return FALSE;
      EnsureVisible(i);
      return TRUE;
    }
    case TVM_GETITEMRECT: return ItemRect(reinterpret_cast<RECT*>(lParam), wParam != 0);
    case TVM_GETVISIBLECOUNT: return VisibleCount();
    case TVM_HITTEST: return reinterpret_cast<LRESULT>(HitTest(reinterpret_cast<TVHITTESTINFO*>(lParam)));

    // Label editing.
    case TVM_EDITLABEL: return reinterpret_cast<LRESULT>(BeginEdit(Arg(lParam)));
    case TVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(edit);
    case TVM_ENDEDITLABELNOW: return EndEdit(wParam != 0);

    // Appearance.
    case TVM_GETINDENT: return indent;
    case TVM_SETINDENT:
      indent = std::max(int(wParam), 8);
      Changed();
      return 0;
    case TVM_GETIMAGELIST: return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? stateImages : images);
    case TVM_SETIMAGELIST: {
      if (wParam != TVSIL_STATE && wParam != TVSIL_NORMAL) return 0;
      HIMAGELIST& slot = wParam == TVSIL_STATE ? stateImages : images;
      HIMAGELIST old = slot;
      slot = reinterpret_cast<HIMAGELIST>(lParam);
      if (old == ownChecks && old) old = nullptr;  // our own boxes are no one else's to free
      UpdateCheckBoxes();
      Remeasure();
      Changed();
      return reinterpret_cast<LRESULT>(old);
    }
    case TVM_SETITEMHEIGHT: {
      const int old = ItemHeight();
      fixedHeight = int(intptr_t(wParam)) > 0 ? int(wParam) : 0;
      heightCache = 0;
      Changed();
      return old;
    }
    case TVM_GETITEMHEIGHT: return ItemHeight();
    case TVM_SETBKCOLOR: return SetColour(hwnd, bk, lParam);
    case TVM_GETBKCOLOR: return bk == CLR_NONE ? LRESULT(-1) : LRESULT(bk);
    case TVM_SETTEXTCOLOR: return SetColour(hwnd, fg, lParam);
    case TVM_GETTEXTCOLOR: return fg == CLR_NONE ? LRESULT(-1) : LRESULT(fg);
    case TVM_SETLINECOLOR: {
      const COLORREF old = LineColour();
      lines = COLORREF(lParam) == CLR_DEFAULT ? CLR_NONE : COLORREF(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return LRESULT(old);
    }
    case TVM_GETLINECOLOR: return LRESULT(LineColour());
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace bx_controls

BOOL InitCommonControls() {
  InitNativeControls();
  bx_controls::RegisterListViewClass();
  return bx_controls::RegisterControlClass(WC_TREEVIEW, bx_controls::ControlProc<bx_controls::TreeViewState>,
                                           CS_DBLCLKS | CS_GLOBALCLASS);
}
