// The tree view's keys, mouse (clicks, drags, hot tracking, info tips) and label editing.

#include "platform/controls/TreeViewInternal.h"

#include <algorithm>

#include "platform/rtl/Clock.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Keys.h"

namespace bx_controls {

HWND TreeViewState::BeginEdit(Item* i) {
  if (!Live(i)) return nullptr;
  if (edit) EndEdit(false);
  if (!Live(i)) return nullptr;
  EnsureVisible(i);
  std::string text = Text(i);
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  TVDISPINFO di;
  Describe(i, di.item);
  di.item.mask |= TVIF_TEXT;
  di.item.pszText = buffer.data();
  di.item.cchTextMax = int(buffer.size());
  if (Notify(TVN_BEGINLABELEDIT, &di.hdr) || !Live(i) || edit) return nullptr;
  int row = RowOf(i);
  if (row < 0) return nullptr;
  TParts p = Parts(i, row);
  editItem = i;
  HWND e = OpenLabelEditor(text, p.labelX, p.top, p.bottom, p.labelW);
  if (!e) editItem = nullptr;
  return e;
}

BOOL TreeViewState::EndEdit(bool cancel) {
  if (!edit || ending) return FALSE;
  ending = true;
  HWND e = edit;
  Item* i = editItem;
  std::string text = GetWindowTextString(e);
  bool hadFocus = GetFocus() == e;
  if (Live(i)) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    TVDISPINFO di;
    Describe(i, di.item);
    di.item.mask |= TVIF_TEXT;
    di.item.pszText = cancel ? nullptr : buffer.data();
    di.item.cchTextMax = cancel ? 0 : int(buffer.size());
    LRESULT accepted = Notify(TVN_ENDLABELEDIT, &di.hdr);
    if (accepted && !cancel && Live(i)) {
      if (i->textCallback) {
        TVDISPINFO set;
        Describe(i, set.item);
        set.item.mask = TVIF_TEXT | TVIF_HANDLE | TVIF_PARAM;
        set.item.pszText = buffer.data();
        set.item.cchTextMax = int(buffer.size());
        Notify(TVN_SETDISPINFO, &set.hdr);
      } else {
        i->text = text;
        i->widthGen = 0;
      }
    }
  }
  editItem = nullptr;
  CloseLabelEditor(e, hadFocus);
  ending = false;
  if (!Destroyed()) Changed();
  return TRUE;
}

void TreeViewState::KeyDown(UINT vk) {
  NMTVKEYDOWN kd;
  kd.wVKey = WORD(vk);
  Notify(TVN_KEYDOWN, &kd.hdr);
  const auto& r = Rows();
  if (r.empty()) return;
  int row = caret ? RowOf(caret) : -1;
  int page = std::max(1, VisibleCount() - 1);
  auto go = [&](int to) {
    to = std::clamp(to, 0, int(Rows().size()) - 1);
    Select(rows[size_t(to)], TVC_BYKEYBOARD);
  };
  switch (vk) {
    case VK_UP: go(row < 0 ? 0 : row - 1); break;
    case VK_DOWN: go(row + 1); break;
    case VK_HOME: go(0); break;
    case VK_END: go(int(r.size()) - 1); break;
    case VK_PRIOR: go(row < 0 ? 0 : row - page); break;
    case VK_NEXT: go(row < 0 ? 0 : row + page); break;
    case VK_LEFT:
      if (!caret) go(0);
      else if (caret->state & TVIS_EXPANDED) UserExpand(caret, TVE_COLLAPSE);
      else if (caret->parent != &root) Select(caret->parent, TVC_BYKEYBOARD);
      break;
    case VK_RIGHT:
      if (!caret) {
        go(0);
      } else if (!(caret->state & TVIS_EXPANDED)) {
        if (HasChildren(caret)) UserExpand(caret, TVE_EXPAND);
      } else if (!caret->kids.empty()) {
        Select(caret->kids.front().get(), TVC_BYKEYBOARD);
      }
      break;
    case VK_ADD:
      if (caret && HasChildren(caret)) UserExpand(caret, TVE_EXPAND);
      break;
    case VK_SUBTRACT:
      if (caret) UserExpand(caret, TVE_COLLAPSE);
      break;
    case VK_MULTIPLY:
      if (caret) ExpandAll(caret);
      break;
    case VK_BACK:
      if (caret && caret->parent != &root) Select(caret->parent, TVC_BYKEYBOARD);
      break;
    case VK_RETURN: NotifyCode(NM_RETURN); break;
    case VK_SPACE:
      if (caret && CheckBoxes()) ToggleCheck(caret);
      break;
    case VK_F2:
      if ((Style() & TVS_EDITLABELS) && caret) BeginEdit(caret);
      break;
  }
}

// Whether a text starts with a typed prefix, ignoring the case of ASCII letters.
static bool TreeTextStartsWith(const std::string& AText, const std::string& APrefix) {
  if (AText.size() < APrefix.size()) return false;
  for (size_t k = 0; k < APrefix.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(AText[k])) != std::tolower(static_cast<unsigned char>(APrefix[k])))
      return false;
  return true;
}

void TreeViewState::Char(uint32_t ch) {
  if (ch < 0x20 || ch == 0x7F || ch == '+' || ch == '-' || ch == '*') return;
  if (ch == ' ' && CheckBoxes()) return;  // the space bar toggled the check box
  const auto& r = Rows();
  if (r.empty()) return;
  const DWORD now = DWORD(GetTickCount());
  if (now - typedAt > 1000) typed.clear();
  typedAt = now;
  std::string one;
  Utf8Append(one, char32_t(ch));
  const bool repeat = typed == one || (typed.size() == 1 && one.size() == 1 &&
                                       std::tolower(static_cast<unsigned char>(typed[0])) ==
                                           std::tolower(static_cast<unsigned char>(one[0])));
  if (!repeat) typed += one;
  // A new or repeated letter looks after the selected item; a longer prefix from it on.
  const int start = caret ? RowOf(caret) : -1;
  const int n = int(r.size());
  const int first = typed.size() > one.size() && !repeat ? 0 : 1;
  for (int k = first; k < n + first; ++k) {
    Item* i = rows[size_t(((start + k) % n + n) % n)];
    if (TreeTextStartsWith(Text(i), typed)) {
      if (i != caret) Select(i, TVC_BYKEYBOARD);
      return;
    }
  }
}

void TreeViewState::MouseDown(POINT pt, bool dbl) {
  bool hadFocus = focused;
  if (GetFocus() != hwnd) SetFocus(hwnd);
  TVHITTESTINFO ht;
  ht.pt = pt;
  Item* i = HitTest(&ht);
  KillTimer(hwnd, kTreeEditTimer);
  pendingEdit = nullptr;
  if (!i) return;
  if (ht.flags & TVHT_ONITEMBUTTON) {
    UserExpand(i, TVE_TOGGLE);
    return;
  }
  if ((ht.flags & TVHT_ONITEMSTATEICON) && CheckBoxes()) {
    ToggleCheck(i);
    return;
  }
  bool onItem = (ht.flags & TVHT_ONITEM) || (Style() & TVS_FULLROWSELECT);
  if (!onItem) return;
  if (dbl) {
    if (!NotifyCode(NM_DBLCLK) && Live(i)) UserExpand(i, TVE_TOGGLE);
    return;
  }
  if ((Style() & TVS_EDITLABELS) && i == caret && hadFocus && (ht.flags & TVHT_ONITEMLABEL)) {
    pendingEdit = i;
    SetTimer(hwnd, kTreeEditTimer, GetDoubleClickTime(), nullptr);
  }
  Item* old = caret;
  bool wasSelected = i == caret;
  if (!Select(i, TVC_BYMOUSE) || !Live(i)) return;
  if (Style() & TVS_SINGLEEXPAND) SingleExpand(Live(old) ? old : nullptr, i, wasSelected);
  if (!Live(i)) return;
  leftDown = true;
  if (!(Style() & TVS_DISABLEDRAGDROP)) {
    dragItem = i;
    dragFrom = pt;
    dragRight = false;
  }
}

void TreeViewState::SingleExpand(Item* old, Item* now, bool wasSelected) {
  LRESULT r = NotifyTree(TVN_SINGLEEXPAND, TVC_BYMOUSE, old, now);
  if (!Live(now)) return;
  if (!(r & TVNRET_SKIPOLD) && old && old != now) {
    std::vector<Item*> chain;
    for (Item* p = old; p && p != &root && !Contains(p, now); p = p->parent) chain.push_back(p);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      if (Live(*it) && ((*it)->state & TVIS_EXPANDED)) UserExpand(*it, TVE_COLLAPSE);
  }
  if (!(r & TVNRET_SKIPNEW) && Live(now) && HasChildren(now))
    UserExpand(now, wasSelected ? TVE_TOGGLE : TVE_EXPAND);
}

void TreeViewState::MouseMove(POINT pt, WPARAM keys) {
  DWORD style = Style();
  if (dragItem) {
    bool held = keys & (dragRight ? MK_RBUTTON : MK_LBUTTON);
    if (!held) {
      dragItem = nullptr;
    } else if (PastDragThreshold(dragFrom, pt)) {
      Item* d = dragItem;
      dragItem = nullptr;
      leftDown = false;  // a drag is no click
      rightDown = false;
      KillTimer(hwnd, kTreeEditTimer);
      pendingEdit = nullptr;
      NMTREEVIEW nm;
      Describe(d, nm.itemNew);
      nm.ptDrag = dragFrom;
      Notify(dragRight ? TVN_BEGINRDRAG : TVN_BEGINDRAG, &nm.hdr);
      return;
    }
  }
  TVHITTESTINFO ht;
  ht.pt = pt;
  Item* i = HitTest(&ht);
  if (!(ht.flags & TVHT_ONITEM)) i = nullptr;
  if ((style & TVS_TRACKSELECT) && i != hot) {
    hot = i;
    InvalidateRect(hwnd, nullptr, TRUE);
    TrackMouseLeave();
  }
  if (!(style & TVS_INFOTIP) || (style & TVS_NOTOOLTIPS)) return;
  if (i == tipItem) return;
  tipItem = i;
  if (!i) return;
  std::vector<char> buffer(kTreeTextBuffer, 0);
  NMTVGETINFOTIP tip;
  tip.pszText = buffer.data();
  tip.cchTextMax = kTreeTextBuffer;
  tip.hItem = i;
  tip.lParam = i->param;
  Notify(TVN_GETINFOTIP, &tip.hdr);
}

}  // namespace bx_controls
