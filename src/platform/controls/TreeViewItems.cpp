// The tree view's items: data and callbacks, notifications, check boxes, expanding, selecting,
// inserting, deleting and sorting.

#include "platform/controls/TreeViewInternal.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/gdi/DC.h"

namespace bx_controls {

void TreeViewState::Describe(Item* i, TVITEM& out) {
  out = TVITEM{};
  if (!i) return;
  out.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
  out.hItem = i;
  out.state = i->state;
  out.stateMask = 0xFFFF;
  out.iImage = i->image;
  out.iSelectedImage = i->selImage;
  out.cChildren = i->children;
  out.lParam = i->param;
}

LRESULT TreeViewState::NotifyTree(UINT code, UINT action, Item* oldItem, Item* newItem) {
  NMTREEVIEW nm;
  nm.action = action;
  Describe(oldItem, nm.itemOld);
  Describe(newItem, nm.itemNew);
  GetCursorPos(&nm.ptDrag);
  ScreenToClient(hwnd, &nm.ptDrag);
  return Notify(code, &nm.hdr);
}

std::string TreeViewState::Text(Item* i) {
  if (!i->textCallback) return i->text;
  std::vector<char> buffer(kTreeTextBuffer, 0);
  TVDISPINFO di;
  Describe(i, di.item);
  di.item.mask = TVIF_TEXT | TVIF_HANDLE | TVIF_PARAM;
  di.item.pszText = buffer.data();
  di.item.cchTextMax = kTreeTextBuffer;
  Notify(TVN_GETDISPINFO, &di.hdr);
  std::string text;
  if (di.item.pszText && di.item.pszText != LPSTR_TEXTCALLBACK)
    text.assign(di.item.pszText, di.item.pszText == buffer.data() ? strnlen(buffer.data(), kTreeTextBuffer)
                                                                    : std::strlen(di.item.pszText));
  if ((di.item.mask & TVIF_DI_SETITEM) && Live(i)) {
    i->text = text;
    i->textCallback = false;
    i->widthGen = 0;
  }
  return text;
}

int TreeViewState::Image(Item* i, bool selected) {
  int v = selected ? i->selImage : i->image;
  if (v != I_IMAGECALLBACK) return v;
  TVDISPINFO di;
  Describe(i, di.item);
  di.item.mask = (selected ? TVIF_SELECTEDIMAGE : TVIF_IMAGE) | TVIF_HANDLE | TVIF_PARAM;
  Notify(TVN_GETDISPINFO, &di.hdr);
  v = selected ? di.item.iSelectedImage : di.item.iImage;
  if ((di.item.mask & TVIF_DI_SETITEM) && Live(i)) (selected ? i->selImage : i->image) = v;
  return v;
}

bool TreeViewState::HasChildren(Item* i) {
  if (!i->kids.empty()) return true;
  if (i->children != I_CHILDRENCALLBACK) return i->children > 0;
  TVDISPINFO di;
  Describe(i, di.item);
  di.item.mask = TVIF_CHILDREN | TVIF_HANDLE | TVIF_PARAM;
  di.item.cChildren = 0;
  Notify(TVN_GETDISPINFO, &di.hdr);
  int n = di.item.cChildren;
  if ((di.item.mask & TVIF_DI_SETITEM) && Live(i)) i->children = n ? 1 : 0;
  return n != 0;
}

int TreeViewState::Level(const Item* i) const {
  int n = 0;
  for (const Item* p = i->parent; p && p != &root; p = p->parent) ++n;
  return n;
}

bool TreeViewState::RootColumn() const {
  DWORD s = Style();
  return (s & TVS_LINESATROOT) && (s & (TVS_HASLINES | TVS_HASBUTTONS));
}

bool TreeViewState::ShowsButton(Item* i) {
  if (!(Style() & TVS_HASBUTTONS)) return false;
  if (i->parent == &root && !RootColumn()) return false;
  return HasChildren(i);
}

size_t TreeViewState::IndexInParent(Item* i) {
  auto& kids = i->parent->kids;
  if (i->at < kids.size() && kids[i->at].get() == i) return i->at;
  for (size_t n = 0; n < kids.size(); ++n) kids[n]->at = n;
  return i->at < kids.size() && kids[i->at].get() == i ? i->at : kids.size();
}

TreeItem* TreeViewState::Sibling(Item* i, int delta) {
  auto& kids = i->parent->kids;
  size_t n = IndexInParent(i);
  if (n >= kids.size()) return nullptr;
  long m = long(n) + delta;
  return m >= 0 && m < long(kids.size()) ? kids[size_t(m)].get() : nullptr;
}

bool TreeViewState::Contains(Item* ancestor, Item* i) const {
  for (Item* p = i; p; p = p->parent)
    if (p == ancestor) return true;
  return false;
}

HIMAGELIST TreeViewState::MakeCheckImages() {
  constexpr int n = 16;
  HIMAGELIST list = ImageList_Create(n, n, ILC_COLOR32 | ILC_MASK, 3, 1);
  if (!list) return nullptr;
  std::vector<uint32_t> px(size_t(n * n), 0);
  ImageList_InsertPixels(list, -1, px.data());  // 0: no box
  for (int checked = 0; checked < 2; ++checked) {
    std::fill(px.begin(), px.end(), 0u);
    for (int y = 2; y < 15; ++y)
      for (int x = 1; x < 14; ++x) {
        bool edge = y == 2 || y == 14 || x == 1 || x == 13;
        px[size_t(y * n + x)] = edge ? 0xFF808080u : 0xFFFFFFFFu;
      }
    if (checked) {
      // A tick: down from (4,8) to (6,10), then up to (11,5), three pixels thick.
      auto dot = [&](int x, int y) {
        for (int k = 0; k < 3; ++k) px[size_t((y + k) * n + x)] = 0xFF000000u;
      };
      for (int x = 4; x <= 6; ++x) dot(x, 8 + (x - 4) - 1);
      for (int x = 7; x <= 11; ++x) dot(x, 10 - (x - 6) - 1);
    }
    ImageList_InsertPixels(list, -1, px.data());
  }
  return list;
}

void TreeViewState::UpdateCheckBoxes() {
  if (!CheckBoxes()) {
    // Without the style our own boxes go (a caller's state list stays).
    if (stateImages && stateImages == ownChecks) {
      stateImages = nullptr;
      Remeasure();
    }
    return;
  }
  if (!stateImages) {
    if (!ownChecks) ownChecks = MakeCheckImages();
    stateImages = ownChecks;
    Remeasure();
  }
  for (Item* i : live)
    if (!(i->state & TVIS_STATEIMAGEMASK)) i->state |= INDEXTOSTATEIMAGEMASK(1);
}

LRESULT TreeViewState::NotifyItemChange(UINT code, Item* i, UINT oldState, UINT newState) {
  NMTVITEMCHANGE nm;
  nm.hItem = i;
  nm.uStateOld = oldState;
  nm.uStateNew = newState;
  nm.lParam = i->param;
  return Notify(code, &nm.hdr);
}

void TreeViewState::ToggleCheck(Item* i) {
  if (!Live(i) || !CheckBoxes()) return;
  UINT old = i->state;
  UINT index = (old & TVIS_STATEIMAGEMASK) >> 12;
  UINT now = (old & ~TVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(index == 2 ? 1 : 2);
  if (NotifyItemChange(TVN_ITEMCHANGING, i, old, now) || !Live(i)) return;
  i->state = now;
  InvalidateRect(hwnd, nullptr, TRUE);
  NotifyItemChange(TVN_ITEMCHANGED, i, old, now);
}

BOOL TreeViewState::Expand(Item* i, WPARAM code, bool notify) {
  if (!Live(i)) return FALSE;
  WPARAM action = code & 0x3;
  bool expanded = i->state & TVIS_EXPANDED;
  if (action == TVE_TOGGLE) action = expanded ? TVE_COLLAPSE : TVE_EXPAND;
  if (action == TVE_COLLAPSE) {
    if (!expanded && !(code & TVE_COLLAPSERESET)) return FALSE;
    if (expanded && notify && NotifyTree(TVN_ITEMEXPANDING, UINT(action), nullptr, i)) return FALSE;
    if (!Live(i)) return FALSE;
    i->state &= ~TVIS_EXPANDED;
    if (caret && caret != i && Contains(i, caret)) {
      Item* old = caret;
      if (!Select(i, TVC_UNKNOWN) && Live(old)) {
        // Refused: the selection cannot stay hidden, so it goes without notice.
        old->state &= ~TVIS_SELECTED;
        caret = i;
        i->state |= TVIS_SELECTED;
      }
      if (!Live(i)) return FALSE;
    }
    if (code & TVE_COLLAPSERESET) {
      DeleteChildren(i);
      if (!Live(i)) return FALSE;
      i->state &= ~TVIS_EXPANDEDONCE;
    }
    Changed();
    if (expanded && notify) NotifyTree(TVN_ITEMEXPANDED, UINT(action), nullptr, i);
    return TRUE;
  }
  if (action != TVE_EXPAND) return FALSE;
  if (expanded) return TRUE;
  if (notify && NotifyTree(TVN_ITEMEXPANDING, UINT(action), nullptr, i)) return FALSE;
  if (!Live(i)) return FALSE;
  i->state |= TVIS_EXPANDEDONCE;
  if (i->kids.empty()) {
    // Nothing came: an announced button goes.
    if (i->children > 0) i->children = 0;
    Changed();
    return FALSE;
  }
  i->state |= TVIS_EXPANDED;
  Changed();
  if (notify) NotifyTree(TVN_ITEMEXPANDED, UINT(action), nullptr, i);
  return TRUE;
}

void TreeViewState::UserExpand(Item* i, WPARAM code) {
  bool wasExpanded = i->state & TVIS_EXPANDED;
  if (!Expand(i, code, true) || wasExpanded || !Live(i) || !(i->state & TVIS_EXPANDED)) return;
  int row = RowOf(i);
  int last = row + int(i->kids.size());
  int visible = std::max(1, VisibleCount());
  if (last >= top + visible) ScrollTo(std::min(row, last - visible + 1), xOffset);
}

void TreeViewState::ExpandAll(Item* i) {
  // Each item before the items below it, with an explicit stack (the items listed before each
  // expansion, which may add or remove items through its notifications).
  std::vector<Item*> pending{i};
  while (!pending.empty()) {
    Item* at = pending.back();
    pending.pop_back();
    if (!Live(at)) continue;
    UserExpand(at, TVE_EXPAND);
    if (!Live(at) || !(at->state & TVIS_EXPANDED)) continue;
    for (auto k = at->kids.rbegin(); k != at->kids.rend(); ++k) pending.push_back(k->get());
  }
}

void TreeViewState::EnsureVisible(Item* i) {
  std::vector<Item*> chain;
  for (Item* p = i->parent; p && p != &root; p = p->parent) chain.push_back(p);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (Live(*it) && !((*it)->state & TVIS_EXPANDED)) Expand(*it, TVE_EXPAND, !((*it)->state & TVIS_EXPANDEDONCE));
  if (Live(i)) ScrollRowIntoView(RowOf(i));
}

BOOL TreeViewState::Select(Item* i, UINT cause) {
  if (i == caret) {
    if (i) EnsureVisible(i);
    return TRUE;
  }
  Item* old = caret;
  if (NotifyTree(TVN_SELCHANGING, cause, old, i)) return FALSE;
  if (i && !Live(i)) return FALSE;
  if (Live(old)) old->state &= ~TVIS_SELECTED;
  caret = i;
  if (i) {
    i->state |= TVIS_SELECTED;
    EnsureVisible(i);
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  if (caret == i) NotifyTree(TVN_SELCHANGED, cause, Live(old) ? old : nullptr, i);
  return TRUE;
}

HTREEITEM TreeViewState::Insert(const TVINSERTSTRUCT* is) {
  if (!is) return nullptr;
  Item* parent = (!is->hParent || is->hParent == TVI_ROOT) ? &root : Arg(reinterpret_cast<LPARAM>(is->hParent));
  if (!parent) return nullptr;
  auto item = std::make_unique<Item>();
  item->parent = parent;
  const TVITEM& tv = is->item;
  if (tv.mask & TVIF_TEXT) {
    if (tv.pszText == LPSTR_TEXTCALLBACK) item->textCallback = true;
    else if (tv.pszText) item->text = tv.pszText;
  }
  if (tv.mask & TVIF_IMAGE) item->image = tv.iImage;
  if (tv.mask & TVIF_SELECTEDIMAGE) item->selImage = tv.iSelectedImage;
  if (tv.mask & TVIF_CHILDREN) item->children = tv.cChildren == I_CHILDRENCALLBACK ? I_CHILDRENCALLBACK : (tv.cChildren ? 1 : 0);
  if (tv.mask & TVIF_PARAM) item->param = tv.lParam;
  if (tv.mask & TVIF_STATE) item->state = tv.state & tv.stateMask & ~UINT(TVIS_SELECTED);
  if (CheckBoxes() && !(item->state & TVIS_STATEIMAGEMASK)) item->state |= INDEXTOSTATEIMAGEMASK(1);
  auto& kids = parent->kids;
  size_t at = kids.size();
  HTREEITEM after = is->hInsertAfter;
  if (after == TVI_FIRST) {
    at = 0;
  } else if (after == TVI_SORT) {
    std::string text = Text(item.get());
    // Items coming in order go last without a walk.
    if (kids.empty() || CompareItemText(text, Text(kids.back().get())) < 0) {
      at = 0;
      while (at < kids.size() && CompareItemText(text, Text(kids[at].get())) >= 0) ++at;
    }
  } else if (after && after != TVI_LAST) {
    Item* prev = reinterpret_cast<Item*>(after);
    if (Live(prev) && prev->parent == parent) at = IndexInParent(prev) + 1;
  }
  Item* raw = item.get();
  at = std::min(at, kids.size());
  raw->at = at;
  kids.insert(kids.begin() + long(at), std::move(item));
  live.insert(raw);
  // The new row goes straight into the visible rows (no rebuild per insert).
  if (!rowsDirty && (parent == &root || ((parent->state & TVIS_EXPANDED) && RowOf(parent) >= 0))) {
    int row = parent == &root ? 0 : RowOf(parent) + 1;
    if (at > 0) {
      Item* last = kids[at - 1].get();
      while ((last->state & TVIS_EXPANDED) && !last->kids.empty()) last = last->kids.back().get();
      row = RowOf(last) + 1;
    }
    row = std::clamp(row, 0, int(rows.size()));
    if (size_t(row) != rows.size()) rowHintsValid = false;
    raw->rowAt = size_t(row);
    rows.insert(rows.begin() + row, raw);
    // A new item has no children yet: open or not, it is one row (no rebuild per insert).
  }
  UpdateScrollBars();
  InvalidateRect(hwnd, nullptr, TRUE);
  return raw;
}

void TreeViewState::Forget(Item* top) {
  // The items below first, then the item: with an explicit stack of (item, next child).
  std::vector<std::pair<Item*, size_t>> stack{{top, 0}};
  while (!stack.empty()) {
    auto& [at, next] = stack.back();
    if (next < at->kids.size()) {
      Item* k = at->kids[next++].get();
      stack.emplace_back(k, 0);
      continue;
    }
    Item* i = at;
    stack.pop_back();
    ForgetOne(i);
  }
}

void TreeViewState::ForgetOne(Item* i) {
  NMTREEVIEW nm;
  Describe(i, nm.itemOld);
  Notify(TVN_DELETEITEM, &nm.hdr);
  live.erase(i);
  if (caret == i) caret = nullptr;
  if (drop == i) drop = nullptr;
  if (tipItem == i) tipItem = nullptr;
  if (pendingEdit == i) pendingEdit = nullptr;
  if (hot == i) hot = nullptr;
  if (dragItem == i) dragItem = nullptr;
}

BOOL TreeViewState::Delete(Item* i) {
  if (i != &root && !Live(i)) return FALSE;
  if (edit && editItem && Contains(i, editItem)) EndEdit(true);
  if (i != &root && !Live(i)) return FALSE;
  Item* successor = nullptr;
  if (i != &root && caret && Contains(i, caret)) {
    successor = Sibling(i, 1);
    if (!successor) successor = Sibling(i, -1);
    if (!successor && i->parent != &root) successor = i->parent;
  }
  std::vector<std::unique_ptr<Item>> gone;
  if (i == &root) {
    gone.swap(root.kids);
  } else {
    auto& kids = i->parent->kids;
    size_t n = IndexInParent(i);
    if (n >= kids.size()) return FALSE;  // already detached (deleted from a notification)
    gone.push_back(std::move(kids[n]));
    kids.erase(kids.begin() + long(n));
  }
  Dirty();
  if (caret && std::any_of(gone.begin(), gone.end(), [&](auto& g) { return Contains(g.get(), caret); })) {
    caret->state &= ~TVIS_SELECTED;
    caret = nullptr;
  }
  for (auto& g : gone) Forget(g.get());
  gone.clear();
  if (Live(successor)) Select(successor, TVC_UNKNOWN);
  Changed();
  return TRUE;
}

void TreeViewState::DeleteChildren(Item* i) {
  std::vector<Item*> kids;
  for (auto& k : i->kids) kids.push_back(k.get());
  for (Item* k : kids)
    if (Live(k)) Delete(k);
}

BOOL TreeViewState::GetItem(TVITEM* tv) {
  if (!tv) return FALSE;
  Item* i = Arg(reinterpret_cast<LPARAM>(tv->hItem));
  if (!i) return FALSE;
  if (tv->mask & TVIF_TEXT) {
    std::string text = Text(i);
    if (!Live(i)) return FALSE;
    if (tv->pszText && tv->cchTextMax > 0) CopyText(text, tv->pszText, tv->cchTextMax);
  }
  if (tv->mask & TVIF_IMAGE) tv->iImage = i->image;
  if (tv->mask & TVIF_SELECTEDIMAGE) tv->iSelectedImage = i->selImage;
  if (tv->mask & TVIF_CHILDREN) tv->cChildren = i->children == I_CHILDRENCALLBACK ? I_CHILDRENCALLBACK : (HasChildren(i) ? 1 : 0);
  if (tv->mask & TVIF_PARAM) tv->lParam = i->param;
  if (tv->mask & TVIF_STATE) tv->state = i->state & tv->stateMask;
  return TRUE;
}

BOOL TreeViewState::SetItem(const TVITEM* tv) {
  if (!tv) return FALSE;
  Item* i = Arg(reinterpret_cast<LPARAM>(tv->hItem));
  if (!i) return FALSE;
  if (tv->mask & TVIF_TEXT) {
    i->widthGen = 0;
    i->textCallback = tv->pszText == LPSTR_TEXTCALLBACK;
    i->text = (tv->pszText && !i->textCallback) ? tv->pszText : "";
  }
  if (tv->mask & TVIF_IMAGE) i->image = tv->iImage;
  if (tv->mask & TVIF_SELECTEDIMAGE) i->selImage = tv->iSelectedImage;
  if (tv->mask & TVIF_CHILDREN) i->children = tv->cChildren == I_CHILDRENCALLBACK ? I_CHILDRENCALLBACK : (tv->cChildren ? 1 : 0);
  if (tv->mask & TVIF_PARAM) i->param = tv->lParam;
  UINT oldState = i->state;
  if (tv->mask & TVIF_STATE) {
    UINT mask = tv->stateMask & ~UINT(TVIS_SELECTED);  // the selection moves with TVM_SELECTITEM
    i->state = (i->state & ~mask) | (tv->state & mask);
  }
  Changed();
  if (i->state != oldState) NotifyItemChange(TVN_ITEMCHANGED, i, oldState, i->state);
  return TRUE;
}

HTREEITEM TreeViewState::Next(WPARAM code, Item* i) {
  switch (code) {
    case TVGN_ROOT: return root.kids.empty() ? nullptr : root.kids.front().get();
    case TVGN_CARET: return caret;
    case TVGN_DROPHILITE: return drop;
    case TVGN_FIRSTVISIBLE: return top < int(Rows().size()) ? rows[size_t(top)] : nullptr;
    case TVGN_LASTVISIBLE: return Rows().empty() ? nullptr : rows.back();
    case TVGN_CHILD:
      if (!i) return root.kids.empty() ? nullptr : root.kids.front().get();
      return i->kids.empty() ? nullptr : i->kids.front().get();
    case TVGN_NEXTSELECTED: return nullptr;
  }
  if (!i) return nullptr;
  switch (code) {
    case TVGN_NEXT: return Sibling(i, 1);
    case TVGN_PREVIOUS: return Sibling(i, -1);
    case TVGN_PARENT: return i->parent == &root ? nullptr : i->parent;
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
      int row = RowOf(i);
      if (row < 0) return nullptr;
      row += code == TVGN_NEXTVISIBLE ? 1 : -1;
      return row >= 0 && row < int(rows.size()) ? rows[size_t(row)] : nullptr;
    }
  }
  return nullptr;
}

BOOL TreeViewState::SortChildren(Item* parent, PFNTVCOMPARE compare, LPARAM sortParam) {
  if (!parent) return FALSE;
  auto& kids = parent->kids;
  if (compare) {
    std::stable_sort(kids.begin(), kids.end(),
                     [&](auto& a, auto& b) { return compare(a->param, b->param, sortParam) < 0; });
  } else {
    // Every text is asked for once, before the order changes; a callback may delete children
    // meanwhile.
    std::vector<Item*> children;
    for (auto& k : kids) children.push_back(k.get());
    std::unordered_map<Item*, std::string> text;
    for (Item* k : children)
      if (Live(k)) text[k] = Text(k);
    if (Destroyed() || (parent != &root && !Live(parent))) return FALSE;
    std::stable_sort(kids.begin(), kids.end(),
                     [&](auto& a, auto& b) { return CompareItemText(text[a.get()], text[b.get()]) < 0; });
  }
  Changed();
  return TRUE;
}

}  // namespace bx_controls
