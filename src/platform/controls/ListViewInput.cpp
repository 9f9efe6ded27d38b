// The list view's keys, type-ahead, mouse (clicks, drags, info tips) and label editing.

#include "platform/controls/ListViewInternal.h"

#include <algorithm>

#include "platform/rtl/Clock.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Keys.h"

namespace bx_controls {

HWND ListViewState::BeginEdit(int i) {
  if (!Valid(i)) return nullptr;
  if (edit) EndEdit(false);
  if (!Valid(i)) return nullptr;
  EnsureVisible(i);
  std::string text = Text(i, 0);
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  NMLVDISPINFO di;
  di.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
  di.item.iItem = i;
  di.item.pszText = buffer.data();
  di.item.cchTextMax = int(buffer.size());
  di.item.state = items[size_t(i)].state;
  di.item.stateMask = 0xFFFF;
  di.item.lParam = items[size_t(i)].param;
  if (Notify(LVN_BEGINLABELEDIT, &di.hdr) || !Valid(i) || edit) return nullptr;
  TGeometry g = Geometry(i);
  editItem = i;
  HWND e = OpenLabelEditor(text, g.label.left, g.label.top, g.label.bottom, g.label.right - g.label.left);
  if (!e) editItem = -1;
  return e;
}

BOOL ListViewState::EndEdit(bool cancel) {
  if (!edit || ending) return FALSE;
  ending = true;
  HWND e = edit;
  int i = editItem;
  std::string text = GetWindowTextString(e);
  bool hadFocus = GetFocus() == e;
  if (Valid(i)) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    NMLVDISPINFO di;
    di.item.mask = LVIF_TEXT | LVIF_PARAM;
    di.item.iItem = i;
    di.item.pszText = cancel ? nullptr : buffer.data();
    di.item.cchTextMax = cancel ? 0 : int(buffer.size());
    di.item.lParam = items[size_t(i)].param;
    LRESULT accepted = Notify(LVN_ENDLABELEDIT, &di.hdr);
    if (accepted && !cancel && Valid(i) && !OwnerData() && !IsCallback(items[size_t(i)], 0))
      SetText(items[size_t(i)], 0, buffer.data());
  }
  editItem = -1;
  CloseLabelEditor(e, hadFocus);
  ending = false;
  if (!Destroyed()) Changed();
  return TRUE;
}

void ListViewState::KeyDown(UINT vk) {
  NMLVKEYDOWN kd;
  kd.wVKey = WORD(vk);
  Notify(LVN_KEYDOWN, &kd.hdr);
  if (items.empty()) return;
  int f = Focused();
  int per = PerRow();
  int page = std::max(1, VisibleUnits() - 1) * per;
  int side = Grid() ? 1 : RowsPerColumn();  // the step of Left and Right
  if (View() == LVS_LIST) page = std::max(1, RowsPerColumn() - 1);
  int to = -2;
  switch (vk) {
    case VK_UP: to = f < 0 ? 0 : f - per; break;
    case VK_DOWN: to = f < 0 ? 0 : f + per; break;
    case VK_LEFT:
      if (View() != LVS_REPORT) to = f < 0 ? 0 : f - side;
      else ScrollTo(top, xOffset - 8);
      break;
    case VK_RIGHT:
      if (View() != LVS_REPORT) to = f < 0 ? 0 : std::min(f + side, Count() - 1);
      else ScrollTo(top, xOffset + 8);
      break;
    case VK_HOME: to = 0; break;
    case VK_END: to = Count() - 1; break;
    case VK_PRIOR: to = f < 0 ? 0 : f - page; break;
    case VK_NEXT: to = f < 0 ? 0 : f + page; break;
    case VK_SPACE:
      if (f >= 0 && CtrlDown()) Choose(f, false, true, true);
      return;
    case VK_RETURN:
      NotifyCode(NM_RETURN);
      if (f >= 0) NotifyActivate(LVN_ITEMACTIVATE, f, 0);
      return;
    case 'A':
      if (CtrlDown() && !(Style() & LVS_SINGLESEL)) SetStateAll(LVIS_SELECTED, LVIS_SELECTED);
      return;
    case VK_F2:
      if ((Style() & LVS_EDITLABELS) && f >= 0) BeginEdit(f);
      return;
    default: return;
  }
  if (to == -2) return;
  Choose(std::clamp(to, 0, Count() - 1), ShiftDown(), CtrlDown(), false);
}

void ListViewState::TypeAhead(uint32_t ch) {
  if (ch < 0x20 || ch == 0x7F || Count() == 0) return;
  DWORD now = DWORD(GetTickCount());
  if (now - typedAt > 1000) typed.clear();
  typedAt = now;
  bool repeat = typed.size() == 1 && ch < 0x80 && std::tolower(static_cast<unsigned char>(typed[0])) == std::tolower(int(ch));
  if (!repeat) Utf8Append(typed, char32_t(ch));
  LVFINDINFO fi;
  fi.flags = LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP;
  fi.psz = typed.c_str();
  int f = Focused();
  int found = FindItem(repeat || typed.size() == 1 ? f : f - 1, &fi);
  if (found >= 0) Choose(found, false, false, false);
}

void ListViewState::MouseDown(POINT pt, bool dbl, bool right) {
  bool hadFocus = focused;
  KillTimer(hwnd, kListEditTimer);
  pendingEdit = -1;
  if (GetFocus() != hwnd) SetFocus(hwnd);
  if (!right && !dbl && pt.y < HeaderHeight()) {
    int c = ColumnAt(pt.x);
    if (c >= 0 && !(Style() & LVS_NOSORTHEADER)) NotifyList(LVN_COLUMNCLICK, -1, 0, 0, 0, c);
    return;
  }
  LVHITTESTINFO ht;
  ht.pt = pt;
  int i = HitTest(&ht, true);
  if (dbl) {
    NotifyActivate(right ? NM_RDBLCLK : NM_DBLCLK, i, ht.iSubItem);
    if (Valid(i) && !right) NotifyActivate(LVN_ITEMACTIVATE, i, ht.iSubItem);
    return;
  }
  if (Valid(i)) {
    UINT was = items[size_t(i)].state;
    bool plain = !ShiftDown() && !CtrlDown();
    if (!right && plain && hadFocus && (Style() & LVS_EDITLABELS) && (ht.flags & LVHT_ONITEMLABEL) &&
        (was & LVIS_SELECTED) && (was & LVIS_FOCUSED)) {
      pendingEdit = i;
      SetTimer(hwnd, kListEditTimer, GetDoubleClickTime(), nullptr);
    }
    if (!(right && (was & LVIS_SELECTED))) Choose(i, ShiftDown(), CtrlDown(), true);
    if (Valid(i)) {
      dragItem = i;
      dragRight = right;
      dragFrom = pt;
    }
  } else if (!CtrlDown()) {
    SetStateAll(0, LVIS_SELECTED);
  }
  if (right) {
    NotifyActivate(NM_RCLICK, Valid(i) ? i : -1, ht.iSubItem);
  } else {
    leftDown = Valid(i) ? i : -1;
    clickSub = ht.iSubItem;
    clickPending = true;
  }
}

void ListViewState::MouseUp() {
  dragItem = -1;
  if (clickPending) {
    clickPending = false;
    NotifyActivate(NM_CLICK, leftDown, clickSub);
  }
}

void ListViewState::MouseMove(POINT pt, WPARAM keys) {
  if (dragItem >= 0) {
    if (!(keys & (dragRight ? MK_RBUTTON : MK_LBUTTON)) || !Valid(dragItem)) {
      dragItem = -1;
    } else if (PastDragThreshold(dragFrom, pt)) {
      int d = dragItem;
      dragItem = -1;
      clickPending = false;  // a drag is no click
      KillTimer(hwnd, kListEditTimer);
      pendingEdit = -1;
      NMLISTVIEW nm;
      nm.iItem = d;
      nm.ptAction = dragFrom;
      nm.lParam = items[size_t(d)].param;
      Notify(dragRight ? LVN_BEGINRDRAG : LVN_BEGINDRAG, &nm.hdr);
      return;
    }
  }
  if (!(exStyle & LVS_EX_INFOTIP)) return;
  LVHITTESTINFO ht;
  ht.pt = pt;
  int i = HitTest(&ht, true);
  if (i == tipItem) return;
  tipItem = i;
  if (i < 0) return;
  TrackMouseLeave();
  std::vector<char> buffer(kListTextBuffer, 0);
  NMLVGETINFOTIP tip;
  tip.pszText = buffer.data();
  tip.cchTextMax = kListTextBuffer;
  tip.iItem = i;
  tip.iSubItem = ht.iSubItem;
  tip.lParam = items[size_t(i)].param;
  Notify(LVN_GETINFOTIP, &tip.hdr);
}

}  // namespace bx_controls
