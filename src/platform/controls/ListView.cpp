// The list view window class: its messages, handed to the functions of each concern.

#include "platform/controls/ListView.h"

#include <algorithm>

#include "platform/controls/ListViewInternal.h"

namespace bx_controls {

void ListViewState::Destroying() {
  destroying = true;
  DeleteAll();
}

void ListViewState::FontChanged(bool) {
  RemeasureLabels();
  Changed();
}

LRESULT ListViewState::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg >= LVM_FIRST && msg < LVM_FIRST + 0x100) {
    const LRESULT r = HandleColumnMessage(msg, wParam, lParam);
    return r != LRESULT(-2) ? r : HandleListMessage(msg, wParam, lParam);
  }
  const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (msg) {
    case WM_SIZE: Changed(); return 0;
    case WM_STYLECHANGED:
      if (edit) EndEdit(true);
      if (Destroyed()) return 0;
      Remeasure();
      Changed();
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(); return 0;
    case WM_CHAR: TypeAhead(uint32_t(wParam)); return 0;
    case WM_KEYDOWN: KeyDown(UINT(wParam)); return 0;
    case WM_TIMER:
      if (wParam != kListEditTimer) break;
      {
        KillTimer(hwnd, kListEditTimer);
        const int i = pendingEdit;
        pendingEdit = -1;
        if (Valid(i) && focused && (items[size_t(i)].state & LVIS_FOCUSED)) BeginEdit(i);
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      MouseDown(pt, msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK, msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK);
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      MouseUp();
      if (Destroyed()) return 0;
      break;
    case WM_MOUSEMOVE: MouseMove(pt, wParam); return 0;
    case WM_MOUSELEAVE: tipItem = -1; return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL: return HandleScrollMessage(msg, wParam, lParam);
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT ListViewState::HandleScrollMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_VSCROLL:
      ScrollTo(ScrollRequestPos(hwnd, SB_VERT, wParam, top, 1, std::max(1, VisibleUnits()), MaxTop()), xOffset);
      return 0;
    case WM_HSCROLL: {
      RECT rc;
      GetClientRect(hwnd, &rc);
      int to = ScrollRequestPos(hwnd, SB_HORZ, wParam, xOffset, 8, rc.right, std::nullopt);
      if (View() == LVS_LIST) {
        // Lines and thumb positions step by whole columns.
        const int cw = std::max(1, ListWidth());
        if (LOWORD(wParam) == SB_LINELEFT || LOWORD(wParam) == SB_LINERIGHT)
          to = xOffset + (LOWORD(wParam) == SB_LINELEFT ? -cw : cw);
        to = (to + cw / 2) / cw * cw;
      }
      ScrollTo(top, std::min(to, MaxX()));
      return 0;
    }
    case WM_MOUSEWHEEL: Wheel(wParam); return 0;
    case LVM_SCROLL: {
      // dx in pixels (the list view: rounded to columns), dy in pixels rounded to the nearest
      // whole row (at least one for a nonzero dy).
      const int dx = int(intptr_t(wParam)), dy = int(lParam);
      const int unit = std::max(1, UnitHeight());
      int rows = dy >= 0 ? (dy + unit / 2) / unit : -((-dy + unit / 2) / unit);
      if (rows == 0 && dy != 0) rows = dy > 0 ? 1 : -1;
      int x = xOffset + dx;
      if (View() == LVS_LIST) {
        const int cw = std::max(1, ListWidth());
        x = dx >= 0 ? (x + cw - 1) / cw * cw : std::max(0, x) / cw * cw;
      }
      ScrollTo(top + rows, std::clamp(x, 0, MaxX()));
      return TRUE;
    }
  }
  return 0;
}

// The column messages; -2 for any other.
LRESULT ListViewState::HandleColumnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  const int index = int(intptr_t(wParam));
  switch (msg) {
    case LVM_GETCOLUMN: return GetColumn(index, reinterpret_cast<LVCOLUMN*>(lParam));
    case LVM_SETCOLUMN: return SetColumn(index, reinterpret_cast<const LVCOLUMN*>(lParam), false);
    case LVM_INSERTCOLUMN: return SetColumn(index, reinterpret_cast<const LVCOLUMN*>(lParam), true);
    case LVM_DELETECOLUMN: return DeleteColumn(index);
    case LVM_GETCOLUMNWIDTH: return ColumnWidth(index);
    case LVM_SETCOLUMNWIDTH: return SetColumnWidth(index, int(int16_t(LOWORD(uintptr_t(lParam)))));
  }
  return -2;
}

LRESULT ListViewState::HandleListMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  const int index = int(intptr_t(wParam));
  switch (msg) {
    // Items.
    case LVM_GETITEMCOUNT: return Count();
    case LVM_GETITEM: return GetItem(reinterpret_cast<LVITEM*>(lParam));
    case LVM_SETITEM: return SetItem(reinterpret_cast<const LVITEM*>(lParam));
    case LVM_INSERTITEM: return Insert(reinterpret_cast<const LVITEM*>(lParam));
    case LVM_DELETEITEM: return Delete(index);
    case LVM_DELETEALLITEMS: return DeleteAll();
    case LVM_GETNEXTITEM: return NextItem(index, lParam);
    case LVM_FINDITEM: return FindItem(index, reinterpret_cast<const LVFINDINFO*>(lParam));
    case LVM_SORTITEMS: return SortItems(reinterpret_cast<PFNLVCOMPARE>(lParam), LPARAM(wParam));
    case LVM_SETITEMCOUNT: return SetItemCount(index);
    case LVM_GETITEMTEXT: {
      auto* lv = reinterpret_cast<LVITEM*>(lParam);
      if (!lv || !Valid(index) || !lv->pszText || lv->cchTextMax <= 0) return 0;
      return CopyText(Text(index, lv->iSubItem), lv->pszText, lv->cchTextMax);
    }
    case LVM_SETITEMTEXT: {
      auto* lv = reinterpret_cast<const LVITEM*>(lParam);
      if (!lv || !Valid(index)) return FALSE;
      SetText(items[size_t(index)], lv->iSubItem, lv->pszText);
      Changed();
      return TRUE;
    }

    // States and the selection.
    case LVM_SETITEMSTATE: {
      auto* lv = reinterpret_cast<const LVITEM*>(lParam);
      if (!lv) return FALSE;
      if (index == -1) {
        SetStateAll(lv->state, lv->stateMask);
        return TRUE;
      }
      return SetState(index, lv->state, lv->stateMask);
    }
    case LVM_GETITEMSTATE: return Valid(index) ? LRESULT(items[size_t(index)].state & UINT(lParam)) : 0;
    case LVM_GETSELECTEDCOUNT: {
      int n = 0;
      for (auto& it : items) n += (it.state & LVIS_SELECTED) ? 1 : 0;
      return n;
    }
    case LVM_GETSELECTIONMARK: return mark;
    case LVM_SETSELECTIONMARK: {
      const int old = mark;
      mark = int(lParam) >= -1 && int(lParam) < Count() ? int(lParam) : old;
      return old;
    }

    // Layout and scrolling.
    case LVM_GETITEMRECT: {
      auto* rc = reinterpret_cast<RECT*>(lParam);
      if (!rc || !Valid(index)) return FALSE;
      const TGeometry g = Geometry(index);
      const int code = rc->left;
      if (code == LVIR_ICON) *rc = g.icon;
      else if (code == LVIR_LABEL) *rc = g.label;
      else if (code == LVIR_SELECTBOUNDS)
        *rc = RECT{std::min(g.icon.left, g.label.left), g.bounds.top, g.label.right, g.bounds.bottom};
      else *rc = g.bounds;
      return TRUE;
    }
    case LVM_HITTEST: return HitTest(reinterpret_cast<LVHITTESTINFO*>(lParam), false);
    case LVM_SUBITEMHITTEST: return HitTest(reinterpret_cast<LVHITTESTINFO*>(lParam), true);
    case LVM_ENSUREVISIBLE:
      if (!Valid(index)) return FALSE;
      EnsureVisible(index);
      return TRUE;
    case LVM_GETTOPINDEX: return VisibleRange().first;
    case LVM_GETCOUNTPERPAGE: {
      if (View() != LVS_LIST) return VisibleUnits() * PerRow();
      RECT rc;
      GetClientRect(hwnd, &rc);
      return std::max(1, int(rc.right) / std::max(1, ListWidth())) * RowsPerColumn();
    }
    case LVM_SCROLL: return HandleScrollMessage(msg, wParam, lParam);
    case LVM_ARRANGE:
      // The cells are always arranged: lay them out again.
      if (!Grid()) return FALSE;
      Changed();
      return TRUE;

    // Label editing.
    case LVM_EDITLABEL:
      if (index == -1) {
        EndEdit(true);
        return 0;
      }
      return reinterpret_cast<LRESULT>(BeginEdit(index));
    case LVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(edit);
    case LVM_CANCELEDITLABEL: EndEdit(true); return 0;

    // Appearance.
    case LVM_GETBKCOLOR: return LRESULT(bk);
    case LVM_SETBKCOLOR:
      bk = COLORREF(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case LVM_GETTEXTCOLOR: return LRESULT(TextColour());
    case LVM_SETTEXTCOLOR:
      fg = COLORREF(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case LVM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(wParam == LVSIL_NORMAL  ? normal
                                       : wParam == LVSIL_SMALL ? small
                                       : wParam == LVSIL_STATE ? stateList
                                                               : nullptr);
    case LVM_SETIMAGELIST: {
      HIMAGELIST* slot = wParam == LVSIL_NORMAL  ? &normal
                         : wParam == LVSIL_SMALL ? &small
                         : wParam == LVSIL_STATE ? &stateList
                                                 : nullptr;
      if (!slot) return 0;
      HIMAGELIST old = *slot;
      *slot = reinterpret_cast<HIMAGELIST>(lParam);
      Remeasure();
      Changed();
      return reinterpret_cast<LRESULT>(old);
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      const DWORD old = exStyle;
      const DWORD mask = wParam ? DWORD(wParam) : 0xFFFFFFFFu;
      exStyle = (old & ~mask) | (DWORD(lParam) & mask);
      Changed();
      return LRESULT(old);
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return LRESULT(exStyle);
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void RegisterListViewClass() {
  RegisterControlClass(WC_LISTVIEW, ControlProc<ListViewState>, CS_DBLCLKS | CS_GLOBALCLASS);
}

}  // namespace bx_controls
