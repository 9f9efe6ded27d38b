// The list view's items and columns: data and callbacks, notifications, states, inserting,
// deleting, finding and sorting.

#include "platform/controls/ListViewInternal.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/DC.h"

namespace bx_controls {

LRESULT ListViewState::NotifyList(UINT code, int i, UINT newState, UINT oldState, UINT changed, int sub) {
  NMLISTVIEW nm;
  nm.iItem = i;
  nm.iSubItem = sub;
  nm.uNewState = newState;
  nm.uOldState = oldState;
  nm.uChanged = changed;
  nm.lParam = Valid(i) ? items[size_t(i)].param : 0;
  GetCursorPos(&nm.ptAction);
  ScreenToClient(hwnd, &nm.ptAction);
  return Notify(code, &nm.hdr);
}

LRESULT ListViewState::NotifyActivate(UINT code, int i, int sub) {
  NMITEMACTIVATE nm;
  nm.iItem = i;
  nm.iSubItem = sub;
  nm.lParam = Valid(i) ? items[size_t(i)].param : 0;
  GetCursorPos(&nm.ptAction);
  ScreenToClient(hwnd, &nm.ptAction);
  nm.uKeyFlags = (ShiftDown() ? 0x4u : 0u) | (CtrlDown() ? 0x1u : 0u);
  return Notify(code, &nm.hdr);
}

bool ListViewState::IsCallback(const TLvItem& it, int sub) {
  if (sub < 64 && ((it.callback >> sub) & 1)) return true;
  return sub > 0 && size_t(sub) >= it.texts.size() && (it.callback & 1);
}

std::string ListViewState::Text(int i, int sub) {
  if (!Valid(i) || sub < 0) return {};
  TLvItem& it = items[size_t(i)];
  if (!OwnerData() && !IsCallback(it, sub)) return size_t(sub) < it.texts.size() ? it.texts[size_t(sub)] : std::string();
  std::vector<char> buffer(kListTextBuffer, 0);
  NMLVDISPINFO di;
  di.item.mask = LVIF_TEXT;
  di.item.iItem = i;
  di.item.iSubItem = sub;
  di.item.pszText = buffer.data();
  di.item.cchTextMax = kListTextBuffer;
  di.item.lParam = it.param;
  Notify(LVN_GETDISPINFO, &di.hdr);
  std::string text;
  if (di.item.pszText && di.item.pszText != LPSTR_TEXTCALLBACK)
    text.assign(di.item.pszText, di.item.pszText == buffer.data() ? strnlen(buffer.data(), kListTextBuffer)
                                                                    : std::strlen(di.item.pszText));
  if ((di.item.mask & LVIF_DI_SETITEM) && !OwnerData() && Valid(i)) SetText(items[size_t(i)], sub, text.c_str());
  return text;
}

void ListViewState::SetText(TLvItem& it, int sub, const char* text) {
  if (sub < 0 || sub > 1024) return;
  bool callback = text == LPSTR_TEXTCALLBACK;
  if (sub < 64) it.callback = callback ? it.callback | (uint64_t(1) << sub) : it.callback & ~(uint64_t(1) << sub);
  if (size_t(sub) >= it.texts.size()) it.texts.resize(size_t(sub) + 1);
  it.texts[size_t(sub)] = (text && !callback) ? text : "";
  if (sub == 0) {
    it.labelWidth = -1;
    measuredCx = 0;
  }
}

int ListViewState::Image(int i, UINT* overlay) {
  TLvItem& it = items[size_t(i)];
  *overlay = it.state & LVIS_OVERLAYMASK;
  if (!OwnerData() && it.image != I_IMAGECALLBACK) return it.image;
  NMLVDISPINFO di;
  di.item.mask = LVIF_IMAGE | LVIF_STATE;
  di.item.iItem = i;
  di.item.stateMask = LVIS_OVERLAYMASK;
  di.item.state = it.state & LVIS_OVERLAYMASK;
  di.item.lParam = it.param;
  di.item.iImage = -1;
  Notify(LVN_GETDISPINFO, &di.hdr);
  if (di.item.mask & LVIF_STATE) *overlay = di.item.state & di.item.stateMask & LVIS_OVERLAYMASK;
  if ((di.item.mask & LVIF_DI_SETITEM) && !OwnerData() && Valid(i)) items[size_t(i)].image = di.item.iImage;
  return di.item.iImage;
}

bool ListViewState::SetState(int i, UINT state, UINT mask) {
  if (!Valid(i)) return false;
  UINT old = items[size_t(i)].state;
  UINT now = (old & ~mask) | (state & mask);
  if (now == old) return true;
  if ((now & ~old & LVIS_FOCUSED))
    for (int k = 0; k < Count(); ++k)
      if (k != i && (items[size_t(k)].state & LVIS_FOCUSED) && !SetState(k, 0, LVIS_FOCUSED)) return false;
  if ((now & ~old & LVIS_SELECTED) && (Style() & LVS_SINGLESEL))
    for (int k = 0; k < Count(); ++k)
      if (k != i && (items[size_t(k)].state & LVIS_SELECTED) && !SetState(k, 0, LVIS_SELECTED)) return false;
  if (!Valid(i)) return false;
  old = items[size_t(i)].state;
  now = (old & ~mask) | (state & mask);
  if (NotifyList(LVN_ITEMCHANGING, i, now, old, LVIF_STATE)) return false;
  if (!Valid(i)) return false;
  items[size_t(i)].state = now;
  InvalidateRect(hwnd, nullptr, TRUE);
  NotifyList(LVN_ITEMCHANGED, i, now, old, LVIF_STATE);
  return true;
}

void ListViewState::SetStateAll(UINT state, UINT mask) {
  for (int k = 0; k < Count(); ++k) SetState(k, state, mask);
}

int ListViewState::Focused() const {
  for (int k = 0; k < Count(); ++k)
    if (items[size_t(k)].state & LVIS_FOCUSED) return k;
  return -1;
}

void ListViewState::Choose(int i, bool shift, bool ctrl, bool toggle) {
  if (!Valid(i)) return;
  bool multi = !(Style() & LVS_SINGLESEL);
  if (multi && shift && Valid(mark)) {
    int lo = std::min(mark, i), hi = std::max(mark, i);
    for (int k = 0; k < Count(); ++k) SetState(k, (k >= lo && k <= hi) ? LVIS_SELECTED : 0, LVIS_SELECTED);
    SetState(i, LVIS_FOCUSED, LVIS_FOCUSED);
  } else if (multi && ctrl) {
    UINT sel = toggle ? (items[size_t(i)].state & LVIS_SELECTED) ^ LVIS_SELECTED : (items[size_t(i)].state & LVIS_SELECTED);
    SetState(i, sel | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    mark = i;
  } else {
    for (int k = 0; k < Count(); ++k)
      if (k != i) SetState(k, 0, LVIS_SELECTED);
    SetState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    mark = i;
  }
  EnsureVisible(i);
}

int ListViewState::Insert(const LVITEM* lv) {
  if (!lv || lv->iSubItem != 0 || OwnerData()) return -1;
  TLvItem it;
  if (lv->mask & LVIF_TEXT) SetText(it, 0, lv->pszText);
  if (lv->mask & LVIF_IMAGE) it.image = lv->iImage;
  if (lv->mask & LVIF_PARAM) it.param = lv->lParam;
  if (lv->mask & LVIF_INDENT) it.indent = std::max(0, lv->iIndent);
  UINT state = (lv->mask & LVIF_STATE) ? lv->state & lv->stateMask : 0;
  int at = std::clamp(lv->iItem, 0, Count());
  DWORD sort = Style() & (LVS_SORTASCENDING | LVS_SORTDESCENDING);
  if (sort) {
    std::string text = IsCallback(it, 0) || it.texts.empty() ? std::string() : it.texts[0];
    at = 0;
    while (at < Count()) {
      int c = CompareItemText(text, Text(at, 0));
      if ((sort & LVS_SORTASCENDING) ? c < 0 : c > 0) break;
      ++at;
    }
  }
  items.insert(items.begin() + at, std::move(it));
  if (mark >= at) ++mark;
  NotifyList(LVN_INSERTITEM, at);
  if (state && Valid(at)) SetState(at, state, state);
  Changed();
  return at;
}

BOOL ListViewState::Delete(int i) {
  if (!Valid(i)) return FALSE;
  if (edit && editItem == i) EndEdit(true);
  if (!Valid(i)) return FALSE;
  NotifyList(LVN_DELETEITEM, i);
  if (!Valid(i)) return FALSE;
  items.erase(items.begin() + i);
  measuredCx = 0;
  if (mark == i) mark = -1;
  else if (mark > i) --mark;
  if (editItem > i) --editItem;
  tipItem = pendingEdit = dragItem = -1;
  Changed();
  return TRUE;
}

BOOL ListViewState::DeleteAll() {
  if (edit) EndEdit(true);
  tipItem = pendingEdit = dragItem = -1;
  if (items.empty()) return TRUE;
  bool quiet = NotifyList(LVN_DELETEALLITEMS, -1) != 0;
  if (!quiet)
    for (int k = 0; k < Count(); ++k) NotifyList(LVN_DELETEITEM, k);
  items.clear();
  measuredCx = 0;
  mark = -1;
  top = 0;
  Changed();
  return TRUE;
}

BOOL ListViewState::GetItem(LVITEM* lv) {
  if (!lv || !Valid(lv->iItem)) return FALSE;
  if (lv->mask & LVIF_TEXT) {
    std::string text = Text(lv->iItem, lv->iSubItem);
    if (lv->pszText && lv->cchTextMax > 0) CopyText(text, lv->pszText, lv->cchTextMax);
  }
  // A text callback may have changed the items.
  if (!Valid(lv->iItem)) return FALSE;
  const TLvItem& again = items[size_t(lv->iItem)];
  if (lv->mask & LVIF_IMAGE) lv->iImage = again.image;
  if (lv->mask & LVIF_PARAM) lv->lParam = again.param;
  if (lv->mask & LVIF_INDENT) lv->iIndent = again.indent;
  if (lv->mask & LVIF_STATE) lv->state = again.state & lv->stateMask;
  return TRUE;
}

BOOL ListViewState::SetItem(const LVITEM* lv) {
  if (!lv || !Valid(lv->iItem)) return FALSE;
  TLvItem& it = items[size_t(lv->iItem)];
  if (lv->mask & LVIF_TEXT) SetText(it, lv->iSubItem, lv->pszText);
  if (lv->iSubItem == 0) {
    if (lv->mask & LVIF_IMAGE) it.image = lv->iImage;
    if (lv->mask & LVIF_PARAM) it.param = lv->lParam;
    if (lv->mask & LVIF_INDENT) it.indent = std::max(0, lv->iIndent);
    if ((lv->mask & LVIF_STATE) && !SetState(lv->iItem, lv->state, lv->stateMask)) return FALSE;
  }
  Changed();
  return TRUE;
}

int ListViewState::NextItem(int start, LPARAM flags) {
  UINT need = UINT(flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED));
  auto fits = [&](int k) {
    UINT s = items[size_t(k)].state;
    return (!(need & LVNI_FOCUSED) || (s & LVIS_FOCUSED)) && (!(need & LVNI_SELECTED) || (s & LVIS_SELECTED)) &&
           (!(need & LVNI_CUT) || (s & LVIS_CUT)) && (!(need & LVNI_DROPHILITED) || (s & LVIS_DROPHILITED));
  };
  int step = 1;
  if (flags & (LVNI_ABOVE | LVNI_BELOW | LVNI_TOLEFT | LVNI_TORIGHT)) {
    if (!Valid(start)) return -1;
    int per = PerRow();
    step = (flags & LVNI_ABOVE) ? -per : (flags & LVNI_BELOW) ? per : (flags & LVNI_TOLEFT) ? -1 : 1;
    if (View() == LVS_LIST) {
      int rpc = RowsPerColumn();
      step = (flags & LVNI_ABOVE) ? -1 : (flags & LVNI_BELOW) ? 1 : (flags & LVNI_TOLEFT) ? -rpc : rpc;
    } else if (!Grid() && (flags & (LVNI_TOLEFT | LVNI_TORIGHT))) {
      return -1;
    }
  }
  for (int k = start + step; k >= 0 && k < Count(); k += step)
    if (fits(k)) return k;
  return -1;
}

int ListViewState::FindItem(int start, const LVFINDINFO* fi) {
  if (!fi || Count() == 0) return -1;
  if (OwnerData()) {
    NMLVFINDITEM nm;
    nm.iStart = start + 1;
    nm.lvfi = *fi;
    LRESULT r = Notify(LVN_ODFINDITEM, &nm.hdr);
    return r >= 0 && r < Count() ? int(r) : -1;
  }
  std::string want = (fi->flags & LVFI_STRING) && fi->psz ? fi->psz : "";
  auto fits = [&](int i) {
    if (fi->flags & LVFI_PARAM) return items[size_t(i)].param == fi->lParam;
    if (!(fi->flags & LVFI_STRING)) return false;
    std::string t = Text(i, 0);
    if (fi->flags & LVFI_PARTIAL) t = t.substr(0, std::min(t.size(), want.size()));
    return CompareItemText(t, want) == 0;
  };
  int n = Count();
  int from = std::clamp(start + 1, 0, n);
  for (int i = from; i < n; ++i)
    if (Valid(i) && fits(i)) return i;
  if (fi->flags & LVFI_WRAP)
    for (int i = 0; i < from && i < Count(); ++i)
      if (fits(i)) return i;
  return -1;
}

BOOL ListViewState::SortItems(PFNLVCOMPARE compare, LPARAM sortParam) {
  if (!compare) return FALSE;
  const bool hadMark = Valid(mark);
  const LPARAM markParam = hadMark ? items[size_t(mark)].param : 0;
  std::stable_sort(items.begin(), items.end(),
                   [&](const TLvItem& a, const TLvItem& b) { return compare(a.param, b.param, sortParam) < 0; });
  if (hadMark)
    for (int i = 0; i < Count(); ++i)
      if (items[size_t(i)].param == markParam) mark = i;
  Changed();
  return TRUE;
}

BOOL ListViewState::SetItemCount(int count) {
  if (!OwnerData()) {
    if (count > 0 && count < kMaxVirtualItems) items.reserve(size_t(count));
    return TRUE;
  }
  if (count < 0 || count > kMaxVirtualItems) return FALSE;
  if (edit) EndEdit(true);
  if (Destroyed()) return FALSE;
  items.resize(size_t(count));
  if (mark >= count) mark = -1;
  tipItem = pendingEdit = dragItem = -1;
  Changed();
  return TRUE;
}

// ---- Columns ----------------------------------------------------------------------------------

BOOL ListViewState::GetColumn(int index, LVCOLUMN* c) {
  if (!c || index < 0 || index >= int(columns.size())) return FALSE;
  const TLvColumn& col = columns[size_t(index)];
  if (c->mask & LVCF_FMT) c->fmt = col.fmt;
  if (c->mask & LVCF_WIDTH) c->cx = col.cx;
  if (c->mask & LVCF_SUBITEM) c->iSubItem = col.sub;
  if ((c->mask & LVCF_TEXT) && c->pszText && c->cchTextMax > 0) CopyText(col.text, c->pszText, c->cchTextMax);
  return TRUE;
}

LRESULT ListViewState::SetColumn(int index, const LVCOLUMN* c, bool insert) {
  if (!c || index < 0) return insert ? -1 : FALSE;
  TLvColumn col;
  if (!insert) {
    if (index >= int(columns.size())) return FALSE;
    col = columns[size_t(index)];
  } else {
    index = std::min(index, int(columns.size()));
    col.sub = int(columns.size());
  }
  if (c->mask & LVCF_FMT) col.fmt = c->fmt & 3;
  if (c->mask & LVCF_WIDTH) col.cx = std::max(0, c->cx);
  if ((c->mask & LVCF_TEXT) && c->pszText && c->pszText != LPSTR_TEXTCALLBACK) col.text = c->pszText;
  if (c->mask & LVCF_SUBITEM) col.sub = std::max(0, c->iSubItem);
  if (insert) columns.insert(columns.begin() + index, col);
  else columns[size_t(index)] = col;
  Changed();
  return insert ? index : TRUE;
}

BOOL ListViewState::DeleteColumn(int index) {
  if (index < 0 || index >= int(columns.size())) return FALSE;
  columns.erase(columns.begin() + index);
  Changed();
  return TRUE;
}

int ListViewState::ColumnWidth(int index) {
  if (View() == LVS_LIST) return ListWidth();
  if (View() != LVS_REPORT) return Cell().cx;
  return index >= 0 && index < int(columns.size()) ? columns[size_t(index)].cx : 0;
}

BOOL ListViewState::SetColumnWidth(int index, int cx) {
  if (View() == LVS_LIST) {
    // The width of every column of the list view (the column index is not used).
    listCx = cx > 0 ? cx : 0;
    Remeasure();
    Changed();
    return TRUE;
  }
  if (index < 0 || index >= int(columns.size())) return FALSE;
  if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) {
    const int sub = columns[size_t(index)].sub;
    int w = 0;
    for (int i = 0; i < Count(); ++i) w = std::max(w, TextWidth(Text(i, sub)) + 12);
    if (Destroyed() || index >= int(columns.size())) return FALSE;
    if (index == 0) {
      int iw = 0, ih = 0;
      if (ImageList_GetIconSize(small, &iw, &ih)) w += iw + 2;
    }
    if (cx == LVSCW_AUTOSIZE_USEHEADER) w = std::max(w, TextWidth(columns[size_t(index)].text) + 12);
    if (cx == LVSCW_AUTOSIZE_USEHEADER && index + 1 == int(columns.size())) {
      RECT rc;
      GetClientRect(hwnd, &rc);
      w = std::max(w, int(rc.right) - (ColumnsWidth() - columns[size_t(index)].cx));
    }
    cx = w;
  }
  columns[size_t(index)].cx = std::max(0, cx);
  Changed();
  return TRUE;
}

}  // namespace bx_controls
