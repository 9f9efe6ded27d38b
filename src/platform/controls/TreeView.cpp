#include "platform/controls/TreeView.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/controls/ControlsInternal.h"
#include "platform/controls/ListView.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"
#include "platform/win/Keys.h"
#include "platform/win/Messages.h"

struct _TREEITEM {
  _TREEITEM* parent = nullptr;
  std::vector<std::unique_ptr<_TREEITEM>> kids;
  std::string text;
  bool textCallback = false;
  int image = 0;
  int selImage = 0;
  int children = 0;  // 0, 1 or I_CHILDRENCALLBACK
  UINT state = 0;
  LPARAM param = 0;
  int width = 0;          // the label's text width, measured with the tree's font of widthGen
  unsigned widthGen = 0;  // 0: not measured
};

namespace {

using Item = _TREEITEM;

constexpr UINT_PTR kEditTimer = 1;
constexpr int kTextBuffer = 1024;
constexpr const char* kEditOwnerProp = "BxTreeViewOwner";

LRESULT TreeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

bool CaseLess(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    unsigned char ux = static_cast<unsigned char>(x), uy = static_cast<unsigned char>(y);
    if (ux < 0x80) ux = static_cast<unsigned char>(std::tolower(ux));
    if (uy < 0x80) uy = static_cast<unsigned char>(std::tolower(uy));
    return ux < uy;
  });
}

struct TParts {
  int x0 = 0;        // left of the state icon (the item's own column)
  int buttonX = 0;   // centre of the button / line column
  int iconX = 0;
  int labelX = 0;
  int labelW = 0;
  int top = 0;
  int bottom = 0;
};

struct TTree {
  HWND hwnd = nullptr;
  Item root;
  std::unordered_set<Item*> live;
  Item* caret = nullptr;
  Item* drop = nullptr;
  Item* tipItem = nullptr;
  Item* pendingEdit = nullptr;
  Item* hot = nullptr;       // under the mouse (TVS_TRACKSELECT)
  Item* dragItem = nullptr;  // pressed, may start a drag
  POINT dragFrom{};
  bool dragRight = false;
  HIMAGELIST images = nullptr;
  HIMAGELIST stateImages = nullptr;
  HFONT font = nullptr;
  int indent = 19;
  int fixedHeight = 0;
  int heightCache = 0;    // 0: to be measured
  unsigned widthGen = 1;  // changes with the font: every label is measured again
  COLORREF bk = CLR_NONE, fg = CLR_NONE, lines = CLR_NONE;
  bool focused = false;
  bool leftDown = false;
  int top = 0;      // first row shown
  int xOffset = 0;  // horizontal scroll in pixels
  std::vector<Item*> rows;
  bool rowsDirty = true;
  bool inScrollUpdate = false;
  HWND edit = nullptr;
  Item* editItem = nullptr;
  WNDPROC editProc = nullptr;
  bool ending = false;
  bool destroying = false;
  HIMAGELIST ownChecks = nullptr;  // the check boxes of TVS_CHECKBOXES when no state list was given

  explicit TTree(HWND h) : hwnd(h) {}
  ~TTree() {
    if (ownChecks) ImageList_Destroy(ownChecks);
  }
  TTree(const TTree&) = delete;
  TTree& operator=(const TTree&) = delete;

  DWORD Style() const { return bx_controls::Style(hwnd); }
  bool Live(Item* i) const { return i && live.count(i); }
  Item* Arg(LPARAM l) const {
    Item* i = reinterpret_cast<Item*>(l);
    return Live(i) ? i : nullptr;
  }
  HTREEITEM H(Item* i) const { return i; }

  // ---- notifications ----
  LRESULT Notify(UINT code, NMHDR* hdr) {
    hdr->hwndFrom = hwnd;
    hdr->idFrom = UINT_PTR(GetDlgCtrlID(hwnd));
    hdr->code = code;
    HWND parent = GetParent(hwnd);
    if (!parent || parent == GetDesktopWindow()) return 0;
    return SendMessage(parent, WM_NOTIFY, WPARAM(hdr->idFrom), reinterpret_cast<LPARAM>(hdr));
  }
  LRESULT NotifyCode(UINT code) {
    NMHDR hdr;
    return Notify(code, &hdr);
  }
  void Describe(Item* i, TVITEM& out) {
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
  LRESULT NotifyTree(UINT code, UINT action, Item* oldItem, Item* newItem) {
    NMTREEVIEW nm;
    nm.action = action;
    Describe(oldItem, nm.itemOld);
    Describe(newItem, nm.itemNew);
    GetCursorPos(&nm.ptDrag);
    ScreenToClient(hwnd, &nm.ptDrag);
    return Notify(code, &nm.hdr);
  }

  // ---- item data, asking the parent for callbacks ----
  std::string Text(Item* i) {
    if (!i->textCallback) return i->text;
    std::vector<char> buffer(kTextBuffer, 0);
    TVDISPINFO di;
    Describe(i, di.item);
    di.item.mask = TVIF_TEXT | TVIF_HANDLE | TVIF_PARAM;
    di.item.pszText = buffer.data();
    di.item.cchTextMax = kTextBuffer;
    Notify(TVN_GETDISPINFO, &di.hdr);
    std::string text;
    if (di.item.pszText && di.item.pszText != LPSTR_TEXTCALLBACK)
      text.assign(di.item.pszText, di.item.pszText == buffer.data() ? strnlen(buffer.data(), kTextBuffer)
                                                                      : std::strlen(di.item.pszText));
    if ((di.item.mask & TVIF_DI_SETITEM) && Live(i)) {
      i->text = text;
      i->textCallback = false;
      i->widthGen = 0;
    }
    return text;
  }
  int Image(Item* i, bool selected) {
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
  // Whether the item has (or announces) children.
  bool HasChildren(Item* i) {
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
  int Level(const Item* i) const {
    int n = 0;
    for (const Item* p = i->parent; p && p != &root; p = p->parent) ++n;
    return n;
  }
  bool RootColumn() const {
    DWORD s = Style();
    return (s & TVS_LINESATROOT) && (s & (TVS_HASLINES | TVS_HASBUTTONS));
  }
  bool ShowsButton(Item* i) {
    if (!(Style() & TVS_HASBUTTONS)) return false;
    if (i->parent == &root && !RootColumn()) return false;
    return HasChildren(i);
  }

  // ---- rows ----
  void Dirty() { rowsDirty = true; }
  const std::vector<Item*>& Rows() {
    if (rowsDirty) {
      rows.clear();
      AddRows(&root);
      rowsDirty = false;
    }
    return rows;
  }
  void AddRows(Item* parent) {
    for (auto& k : parent->kids) {
      rows.push_back(k.get());
      if (k->state & TVIS_EXPANDED) AddRows(k.get());
    }
  }
  int RowOf(Item* i) {
    const auto& r = Rows();
    auto it = std::find(r.begin(), r.end(), i);
    return it == r.end() ? -1 : int(it - r.begin());
  }
  Item* Sibling(Item* i, int delta) {
    auto& kids = i->parent->kids;
    for (size_t n = 0; n < kids.size(); ++n)
      if (kids[n].get() == i) {
        long m = long(n) + delta;
        return m >= 0 && m < long(kids.size()) ? kids[size_t(m)].get() : nullptr;
      }
    return nullptr;
  }
  bool Contains(Item* ancestor, Item* i) const {
    for (Item* p = i; p; p = p->parent)
      if (p == ancestor) return true;
    return false;
  }

  // ---- check boxes ----
  // State image 1 is the empty box, 2 the checked one.
  static HIMAGELIST MakeCheckImages() {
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
  bool CheckBoxes() const { return Style() & TVS_CHECKBOXES; }
  // With TVS_CHECKBOXES: a state list exists and every item without a state image gets the box.
  void UpdateCheckBoxes() {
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
  LRESULT NotifyItemChange(UINT code, Item* i, UINT oldState, UINT newState) {
    NMTVITEMCHANGE nm;
    nm.hItem = i;
    nm.uStateOld = oldState;
    nm.uStateNew = newState;
    nm.lParam = i->param;
    return Notify(code, &nm.hdr);
  }
  // The user's toggle of an item's check box: the parent may refuse it.
  void ToggleCheck(Item* i) {
    if (!Live(i) || !CheckBoxes()) return;
    UINT old = i->state;
    UINT index = (old & TVIS_STATEIMAGEMASK) >> 12;
    UINT now = (old & ~TVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(index == 2 ? 1 : 2);
    if (NotifyItemChange(TVN_ITEMCHANGING, i, old, now) || !Live(i)) return;
    i->state = now;
    InvalidateRect(hwnd, nullptr, TRUE);
    NotifyItemChange(TVN_ITEMCHANGED, i, old, now);
  }

  // ---- metrics ----
  HFONT Font() const { return bx_controls::ControlFont(font); }
  int ItemHeight() {
    if (fixedHeight > 0) return fixedHeight;
    if (heightCache > 0) return heightCache;
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, Font());
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    int h = tm.tmHeight + 3;
    int cx = 0, cy = 0;
    if (ImageList_GetIconSize(images, &cx, &cy)) h = std::max(h, cy + 1);
    if (ImageList_GetIconSize(stateImages, &cx, &cy)) h = std::max(h, cy + 1);
    if (!(Style() & TVS_NONEVENHEIGHT)) h += h & 1;
    heightCache = h;
    return h;
  }
  int TextWidth(const std::string& text) {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, Font());
    SIZE size{};
    GetTextExtentPoint32(dc, text, &size);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return size.cx;
  }
  int LabelWidth(Item* i) {
    if (!i->textCallback && i->widthGen == widthGen) return i->width;
    int w = TextWidth(Text(i));
    if (Live(i) && !i->textCallback) {
      i->width = w;
      i->widthGen = widthGen;
    }
    return w;
  }
  void Remeasure() {
    heightCache = 0;
    ++widthGen;
  }
  int VisibleCount() {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return std::max(0, int(rc.bottom) / std::max(1, ItemHeight()));
  }
  TParts Parts(Item* i, int row) {
    TParts p;
    int h = ItemHeight();
    int cols = Level(i) + (RootColumn() ? 1 : 0);
    p.x0 = cols * indent - xOffset;
    p.buttonX = p.x0 - indent / 2;
    int cx = 0, cy = 0;
    p.iconX = p.x0 + (ImageList_GetIconSize(stateImages, &cx, &cy) ? cx : 0);
    p.labelX = p.iconX + (ImageList_GetIconSize(images, &cx, &cy) ? cx + 3 : 0);
    p.labelW = LabelWidth(i) + 4;
    p.top = (row - top) * h;
    p.bottom = p.top + h;
    return p;
  }

  // ---- scrolling ----
  int MaxTop() { return std::max(0, int(Rows().size()) - VisibleCount()); }
  void UpdateScrollBars() {
    if (inScrollUpdate) return;
    inScrollUpdate = true;
    top = std::clamp(top, 0, MaxTop());
    if (!(Style() & TVS_NOSCROLL)) {
      SCROLLINFO si;
      si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
      si.nMin = 0;
      si.nMax = std::max(0, int(Rows().size()) - 1);
      si.nPage = UINT(VisibleCount());
      si.nPos = top;
      bool changed = bx_controls::SetScrollBarIfChanged(hwnd, SB_VERT, si);
      RECT rc;
      GetClientRect(hwnd, &rc);
      int width = 0;
      int h = ItemHeight(), shown = VisibleCount() + 1;
      for (int r = top; r < int(Rows().size()) && r < top + shown; ++r) {
        TParts p = Parts(rows[size_t(r)], r);
        width = std::max(width, p.labelX + p.labelW + xOffset);
      }
      (void)h;
      if (Style() & TVS_NOHSCROLL) width = 0;
      xOffset = std::clamp(xOffset, 0, std::max(0, width - int(rc.right)));
      si.nMax = std::max(0, width - 1);
      si.nPage = UINT(std::max(0, int(rc.right)));
      si.nPos = xOffset;
      changed = bx_controls::SetScrollBarIfChanged(hwnd, SB_HORZ, si) || changed;
      if (changed) RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    }
    inScrollUpdate = false;
  }
  void Changed() {
    Dirty();
    UpdateScrollBars();
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  void ScrollTo(int newTop, int newX) { bx_controls::ScrollViewTo(*this, newTop, newX); }
  void ScrollRowIntoView(int row) {
    if (row >= 0) bx_controls::ScrollViewToShow(*this, row, std::max(1, VisibleCount()));
  }

  // ---- changes ----
  BOOL Expand(Item* i, WPARAM code, bool notify) {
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
  // Expanding at the user's request: always notifies; shows as many new children as fit.
  void UserExpand(Item* i, WPARAM code) {
    bool wasExpanded = i->state & TVIS_EXPANDED;
    if (!Expand(i, code, true) || wasExpanded || !Live(i) || !(i->state & TVIS_EXPANDED)) return;
    int row = RowOf(i);
    int last = row + int(i->kids.size());
    int visible = std::max(1, VisibleCount());
    if (last >= top + visible) ScrollTo(std::min(row, last - visible + 1), xOffset);
  }
  void ExpandAll(Item* i) {
    UserExpand(i, TVE_EXPAND);
    if (!Live(i) || !(i->state & TVIS_EXPANDED)) return;
    std::vector<Item*> kids;
    for (auto& k : i->kids) kids.push_back(k.get());
    for (Item* k : kids)
      if (Live(k)) ExpandAll(k);
  }
  void EnsureVisible(Item* i) {
    std::vector<Item*> chain;
    for (Item* p = i->parent; p && p != &root; p = p->parent) chain.push_back(p);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      if (Live(*it) && !((*it)->state & TVIS_EXPANDED)) Expand(*it, TVE_EXPAND, !((*it)->state & TVIS_EXPANDEDONCE));
    if (Live(i)) ScrollRowIntoView(RowOf(i));
  }
  BOOL Select(Item* i, UINT cause) {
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

  HTREEITEM Insert(const TVINSERTSTRUCT* is) {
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
      at = 0;
      while (at < kids.size() && !CaseLess(text, Text(kids[at].get()))) ++at;
    } else if (after && after != TVI_LAST) {
      for (size_t n = 0; n < kids.size(); ++n)
        if (kids[n].get() == reinterpret_cast<Item*>(after)) at = n + 1;
    }
    Item* raw = item.get();
    at = std::min(at, kids.size());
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
      rows.insert(rows.begin() + std::clamp(row, 0, int(rows.size())), raw);
      if (raw->state & TVIS_EXPANDED) Dirty();
    }
    UpdateScrollBars();
    InvalidateRect(hwnd, nullptr, TRUE);
    return raw;
  }

  void Forget(Item* i) {
    for (auto& k : i->kids) Forget(k.get());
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
  // Deletes the item (or all with &root); the selection moves to a neighbour.
  BOOL Delete(Item* i) {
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
      for (auto it = kids.begin(); it != kids.end(); ++it)
        if (it->get() == i) {
          gone.push_back(std::move(*it));
          kids.erase(it);
          break;
        }
      if (gone.empty()) return FALSE;  // already detached (deleted from a notification)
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
  void DeleteChildren(Item* i) {
    std::vector<Item*> kids;
    for (auto& k : i->kids) kids.push_back(k.get());
    for (Item* k : kids)
      if (Live(k)) Delete(k);
  }

  BOOL GetItem(TVITEM* tv) {
    if (!tv) return FALSE;
    Item* i = Arg(reinterpret_cast<LPARAM>(tv->hItem));
    if (!i) return FALSE;
    if (tv->mask & TVIF_TEXT) {
      std::string text = Text(i);
      if (!Live(i)) return FALSE;
      if (tv->pszText && tv->cchTextMax > 0) bx_controls::CopyText(text, tv->pszText, tv->cchTextMax);
    }
    if (tv->mask & TVIF_IMAGE) tv->iImage = i->image;
    if (tv->mask & TVIF_SELECTEDIMAGE) tv->iSelectedImage = i->selImage;
    if (tv->mask & TVIF_CHILDREN) tv->cChildren = i->children == I_CHILDRENCALLBACK ? I_CHILDRENCALLBACK : (HasChildren(i) ? 1 : 0);
    if (tv->mask & TVIF_PARAM) tv->lParam = i->param;
    if (tv->mask & TVIF_STATE) tv->state = i->state & tv->stateMask;
    return TRUE;
  }
  BOOL SetItem(const TVITEM* tv) {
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

  HTREEITEM Next(WPARAM code, Item* i) {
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

  HTREEITEM HitTest(TVHITTESTINFO* info) {
    if (!info) return nullptr;
    info->hItem = nullptr;
    info->flags = 0;
    RECT rc;
    GetClientRect(hwnd, &rc);
    POINT pt = info->pt;
    if (pt.x < 0) info->flags |= TVHT_TOLEFT;
    if (pt.x >= rc.right) info->flags |= TVHT_TORIGHT;
    if (pt.y < 0) info->flags |= TVHT_ABOVE;
    if (pt.y >= rc.bottom) info->flags |= TVHT_BELOW;
    if (info->flags) return nullptr;
    int row = top + pt.y / std::max(1, ItemHeight());
    if (row >= int(Rows().size())) {
      info->flags = TVHT_NOWHERE;
      return nullptr;
    }
    Item* i = rows[size_t(row)];
    TParts p = Parts(i, row);
    if (!Live(i)) {
      info->flags = TVHT_NOWHERE;
      return nullptr;
    }
    if (pt.x < p.x0) {
      bool onButton = pt.x >= p.x0 - indent && std::abs(pt.x - p.buttonX) <= 6 && ShowsButton(i);
      info->flags = onButton ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
    } else if (pt.x < p.iconX) {
      info->flags = TVHT_ONITEMSTATEICON;
    } else if (pt.x < p.labelX) {
      info->flags = TVHT_ONITEMICON;
    } else if (pt.x < p.labelX + p.labelW) {
      info->flags = TVHT_ONITEMLABEL;
    } else {
      info->flags = TVHT_ONITEMRIGHT;
    }
    info->hItem = Live(i) ? i : nullptr;
    return info->hItem;
  }

  BOOL ItemRect(RECT* rc, bool textOnly) {
    if (!rc) return FALSE;
    Item* i = Arg(reinterpret_cast<LPARAM>(*reinterpret_cast<HTREEITEM*>(rc)));
    if (!i) return FALSE;
    int row = RowOf(i);
    if (row < 0) return FALSE;
    TParts p = Parts(i, row);
    RECT client;
    GetClientRect(hwnd, &client);
    *rc = textOnly ? RECT{p.labelX, p.top, p.labelX + p.labelW, p.bottom} : RECT{0, p.top, client.right, p.bottom};
    return TRUE;
  }

  // ---- label editing ----
  HWND BeginEdit(Item* i) {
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
    HWND e = bx_controls::CreateLabelEditor(hwnd, kEditOwnerProp, text, p.labelX, p.top, p.bottom, p.labelW, Font());
    if (!e) return nullptr;
    editProc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(e, GWLP_WNDPROC));
    edit = e;
    editItem = i;
    SetWindowLongPtr(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditSubclass));
    SendMessage(e, EM_SETSEL, 0, -1);
    SetFocus(e);
    return e;
  }
  BOOL EndEdit(bool cancel) {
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
    edit = nullptr;
    editItem = nullptr;
    if (IsWindow(e)) {
      if (hadFocus && !destroying) SetFocus(hwnd);
      DestroyWindow(e);
    }
    ending = false;
    Changed();
    return TRUE;
  }
  static LRESULT EditSubclass(HWND e, UINT msg, WPARAM wParam, LPARAM lParam);

  // ---- painting ----
  COLORREF BackColour() const { return bk == CLR_NONE ? GetSysColor(COLOR_WINDOW) : bk; }
  COLORREF TextColour() const { return fg == CLR_NONE ? GetSysColor(COLOR_WINDOWTEXT) : fg; }
  COLORREF LineColour() const { return lines == CLR_NONE ? GetSysColor(COLOR_GRAYTEXT) : lines; }

  void DottedH(HDC dc, int x1, int x2, int y, COLORREF c) {
    for (int x = x1; x <= x2; ++x)
      if (((x + y) & 1) == 0) SetPixelV(dc, x, y, c);
  }
  void DottedV(HDC dc, int x, int y1, int y2, COLORREF c) {
    for (int y = y1; y <= y2; ++y)
      if (((x + y) & 1) == 0) SetPixelV(dc, x, y, c);
  }
  void Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH back = CreateSolidBrush(BackColour());
    FillRect(dc, &client, back);
    DeleteObject(back);
    HGDIOBJ oldFont = SelectObject(dc, Font());
    SetBkMode(dc, TRANSPARENT);

    NMTVCUSTOMDRAW cd;
    cd.nmcd.dwDrawStage = CDDS_PREPAINT;
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = client;
    LRESULT wants = Notify(NM_CUSTOMDRAW, &cd.nmcd.hdr);
    if (!(wants & CDRF_SKIPDEFAULT)) {
      int h = ItemHeight();
      int shown = client.bottom / std::max(1, h) + 1;
      std::vector<Item*> paintRows;
      for (int r = top; r < int(Rows().size()) && r < top + shown; ++r) paintRows.push_back(rows[size_t(r)]);
      int r = top;
      for (Item* i : paintRows) {
        if (Live(i)) PaintItem(dc, i, r, wants, client);
        ++r;
      }
    }
    if (wants & CDRF_NOTIFYPOSTPAINT) {
      cd.nmcd.dwDrawStage = CDDS_POSTPAINT;
      Notify(NM_CUSTOMDRAW, &cd.nmcd.hdr);
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
  }
  void PaintItem(HDC dc, Item* i, int row, LRESULT wants, const RECT& client) {
    TParts p = Parts(i, row);
    bool selected = (i->state & TVIS_SELECTED) || i == drop;
    bool showSel = selected && (focused || (Style() & TVS_SHOWSELALWAYS) || i == drop);
    COLORREF textColour = TextColour(), textBack = BackColour();
    if (showSel) {
      bool strong = focused || i == drop;
      textColour = GetSysColor(strong ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
      textBack = GetSysColor(strong ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
    }
    NMTVCUSTOMDRAW cd;
    LRESULT itemWants = CDRF_DODEFAULT;
    if (wants & CDRF_NOTIFYITEMDRAW) {
      cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
      cd.nmcd.hdc = dc;
      cd.nmcd.rc = RECT{0, p.top, client.right, p.bottom};
      cd.nmcd.dwItemSpec = reinterpret_cast<ULONG_PTR>(i);
      cd.nmcd.uItemState = (selected ? CDIS_SELECTED : 0) | (i == caret && focused ? CDIS_FOCUS : 0);
      cd.nmcd.lItemlParam = i->param;
      cd.clrText = textColour;
      cd.clrTextBk = textBack;
      cd.iLevel = Level(i);
      itemWants = Notify(NM_CUSTOMDRAW, &cd.nmcd.hdr);
      if (!Live(i)) return;
      if (itemWants & CDRF_SKIPDEFAULT) return;
      textColour = cd.clrText;
      textBack = cd.clrTextBk;
      if (itemWants & CDRF_NEWFONT) p = Parts(i, row);
    }
    int mid = p.top + (p.bottom - p.top) / 2;
    DWORD style = Style();
    bool rootCol = RootColumn();
    // Lines: this item's column, then every ancestor column with more siblings below.
    if ((style & TVS_HASLINES) && (i->parent != &root || rootCol)) {
      COLORREF lc = LineColour();
      DottedH(dc, p.buttonX, p.x0 - 1, mid, lc);
      bool first = i->parent->kids.front().get() == i;
      bool above = !first || i->parent != &root;
      if (above) DottedV(dc, p.buttonX, p.top, mid, lc);
      if (Sibling(i, 1)) DottedV(dc, p.buttonX, mid, p.bottom - 1, lc);
      int x = p.buttonX;
      for (Item* a = i->parent; a && a != &root; a = a->parent) {
        x -= indent;
        if (a->parent == &root && !rootCol) break;
        if (Sibling(a, 1)) DottedV(dc, x, p.top, p.bottom - 1, lc);
      }
    }
    if (ShowsButton(i)) {
      if (!Live(i)) return;
      RECT box{p.buttonX - 4, mid - 4, p.buttonX + 5, mid + 5};
      HBRUSH fill = CreateSolidBrush(BackColour());
      FillRect(dc, &box, fill);
      DeleteObject(fill);
      HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
      FrameRect(dc, &box, frame);
      DeleteObject(frame);
      COLORREF sign = GetSysColor(COLOR_WINDOWTEXT);
      for (int x = p.buttonX - 2; x <= p.buttonX + 2; ++x) SetPixelV(dc, x, mid, sign);
      if (!(i->state & TVIS_EXPANDED))
        for (int y = mid - 2; y <= mid + 2; ++y) SetPixelV(dc, p.buttonX, y, sign);
    }
    int cx = 0, cy = 0;
    UINT stateIndex = (i->state & TVIS_STATEIMAGEMASK) >> 12;
    if (stateIndex && ImageList_GetIconSize(stateImages, &cx, &cy))
      ImageList_Draw(stateImages, int(stateIndex), dc, p.x0, p.top + (p.bottom - p.top - cy) / 2, ILD_TRANSPARENT);
    if (ImageList_GetIconSize(images, &cx, &cy)) {
      int index = Image(i, i->state & TVIS_SELECTED);
      if (!Live(i)) return;
      UINT flags = ILD_TRANSPARENT | INDEXTOOVERLAYMASK((i->state & TVIS_OVERLAYMASK) >> 8);
      // Cut (ghosted) items fade into the background; the drop target takes the highlight.
      COLORREF blend = CLR_DEFAULT;
      if (i == drop) flags |= ILD_SELECTED;
      else if (i->state & TVIS_CUT) flags |= ILD_SELECTED, blend = BackColour();
      if (index >= 0)
        ImageList_DrawEx(images, index, dc, p.iconX, p.top + (p.bottom - p.top - cy) / 2, 0, 0, CLR_NONE, blend, flags);
    }
    std::string text = Text(i);
    if (!Live(i)) return;
    RECT label{p.labelX, p.top, p.labelX + p.labelW, p.bottom};
    if (style & TVS_FULLROWSELECT) label.right = client.right;
    if (textBack != CLR_NONE && (showSel || textBack != BackColour())) {
      HBRUSH b = CreateSolidBrush(textBack);
      FillRect(dc, &label, b);
      DeleteObject(b);
    }
    bool isHot = i == hot && (style & TVS_TRACKSELECT) && !showSel;
    if (isHot && textColour == TextColour()) textColour = GetSysColor(COLOR_HOTLIGHT);
    SetTextColor(dc, IsWindowEnabled(hwnd) ? textColour : GetSysColor(COLOR_GRAYTEXT));
    RECT textRect{label.left + 2, label.top, label.right, label.bottom};
    HFONT underline = nullptr;
    HGDIOBJ plain = nullptr;
    if (isHot) {
      LOGFONT lf;
      if (GetObject(GetCurrentObject(dc, OBJ_FONT), sizeof(lf), &lf)) {
        lf.lfUnderline = 1;
        underline = CreateFontIndirect(&lf);
        if (underline) plain = SelectObject(dc, underline);
      }
    }
    DrawText(dc, text, &textRect, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (underline) {
      SelectObject(dc, plain);
      DeleteObject(underline);
    }
    if (i == caret && focused && !edit) DrawFocusRect(dc, &label);
    if (itemWants & CDRF_NOTIFYPOSTPAINT) {
      cd.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
      Notify(NM_CUSTOMDRAW, &cd.nmcd.hdr);
    }
  }

  // ---- input ----
  void KeyDown(UINT vk) {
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
  // Typing selects the next visible item whose text starts with the character.
  void Char(uint32_t ch) {
    if (ch < 0x20 || ch == '+' || ch == '-' || ch == '*' || ch >= 0x80) return;
    if (ch == ' ' && CheckBoxes()) return;  // the space bar toggled the check box
    const auto& r = Rows();
    if (r.empty()) return;
    int start = caret ? RowOf(caret) : -1;
    int n = int(r.size());
    for (int k = 1; k <= n; ++k) {
      Item* i = rows[size_t((start + k + n) % n)];
      std::string t = Text(i);
      if (!t.empty() && std::tolower(static_cast<unsigned char>(t[0])) == std::tolower(int(ch))) {
        Select(i, TVC_BYKEYBOARD);
        return;
      }
    }
  }
  void MouseDown(POINT pt, bool dbl) {
    bool hadFocus = focused;
    if (GetFocus() != hwnd) SetFocus(hwnd);
    TVHITTESTINFO ht;
    ht.pt = pt;
    Item* i = HitTest(&ht);
    KillTimer(hwnd, kEditTimer);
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
      SetTimer(hwnd, kEditTimer, GetDoubleClickTime(), nullptr);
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
  // TVS_SINGLEEXPAND: a click opens the item clicked and closes the branch of the item that lost
  // the selection (its expanded items that are no ancestors of the new one).
  void SingleExpand(Item* old, Item* now, bool wasSelected) {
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
  void MouseMove(POINT pt, WPARAM keys) {
    DWORD style = Style();
    if (dragItem) {
      bool held = keys & (dragRight ? MK_RBUTTON : MK_LBUTTON);
      if (!held) {
        dragItem = nullptr;
      } else if (std::abs(pt.x - dragFrom.x) >= std::max(1, GetSystemMetrics(SM_CXDRAG)) ||
                 std::abs(pt.y - dragFrom.y) >= std::max(1, GetSystemMetrics(SM_CYDRAG))) {
        Item* d = dragItem;
        dragItem = nullptr;
        leftDown = false;  // a drag is no click
        KillTimer(hwnd, kEditTimer);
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
      TRACKMOUSEEVENT tme;
      tme.dwFlags = TME_LEAVE;
      tme.hwndTrack = hwnd;
      TrackMouseEvent(&tme);
    }
    if (!(style & TVS_INFOTIP) || (style & TVS_NOTOOLTIPS)) return;
    if (i == tipItem) return;
    tipItem = i;
    if (!i) return;
    std::vector<char> buffer(kTextBuffer, 0);
    NMTVGETINFOTIP tip;
    tip.pszText = buffer.data();
    tip.cchTextMax = kTextBuffer;
    tip.hItem = i;
    tip.lParam = i->param;
    Notify(TVN_GETINFOTIP, &tip.hdr);
  }
};

std::unordered_map<HWND, std::unique_ptr<TTree>>& Trees() {
  static std::unordered_map<HWND, std::unique_ptr<TTree>> trees;
  return trees;
}

TTree* Find(HWND hwnd) {
  auto& m = Trees();
  auto it = m.find(hwnd);
  return it == m.end() ? nullptr : it->second.get();
}

LRESULT TTree::EditSubclass(HWND e, UINT msg, WPARAM wParam, LPARAM lParam) {
  return bx_controls::LabelEditorProc<TTree>(e, msg, wParam, lParam, kEditOwnerProp, &Find);
}

LRESULT TreeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    Trees()[hwnd] = std::make_unique<TTree>(hwnd);
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  TTree* t = Find(hwnd);
  if (!t) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_NCDESTROY:
      Trees().erase(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_DESTROY:
      t->destroying = true;
      if (t->edit) t->EndEdit(true);
      t->Delete(&t->root);
      return 0;
    case WM_CREATE:
      t->UpdateCheckBoxes();
      t->UpdateScrollBars();
      return 0;
    case WM_STYLECHANGED:
      t->UpdateCheckBoxes();
      t->Remeasure();
      t->Changed();
      return 0;
    case WM_SIZE: t->Changed(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: t->Paint(); return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_SETFONT:
      t->font = reinterpret_cast<HFONT>(wParam);
      t->Remeasure();
      t->Changed();
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(t->font);
    case WM_GETDLGCODE: return bx_controls::kDlgWantArrows | bx_controls::kDlgWantChars;
    case WM_SETFOCUS:
      t->focused = true;
      InvalidateRect(hwnd, nullptr, TRUE);
      t->NotifyCode(NM_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      t->focused = false;
      InvalidateRect(hwnd, nullptr, TRUE);
      t->NotifyCode(NM_KILLFOCUS);
      return 0;
    case WM_KEYDOWN: t->KeyDown(UINT(wParam)); return 0;
    case WM_CHAR: t->Char(uint32_t(wParam)); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      t->MouseDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, msg == WM_LBUTTONDBLCLK);
      return 0;
    case WM_RBUTTONUP:
      t->dragItem = nullptr;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_LBUTTONUP:
      t->dragItem = nullptr;
      if (t->leftDown) {
        t->leftDown = false;
        t->NotifyCode(NM_CLICK);
      }
      return 0;
    case WM_RBUTTONDOWN: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      {
        TVHITTESTINFO ht;
        ht.pt = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        Item* i = t->HitTest(&ht);
        if (i && (ht.flags & TVHT_ONITEM) && !(t->Style() & TVS_DISABLEDRAGDROP)) {
          t->dragItem = i;
          t->dragFrom = ht.pt;
          t->dragRight = true;
        }
      }
      if (!t->NotifyCode(NM_RCLICK)) {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &pt);
        SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(pt.x, pt.y));
      }
      return 0;
    }
    case WM_MOUSEMOVE: t->MouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam); return 0;
    case WM_MOUSELEAVE:
      if (t->hot) {
        t->hot = nullptr;
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      t->tipItem = nullptr;
      return 0;
    case WM_TIMER:
      if (wParam == kEditTimer) {
        KillTimer(hwnd, kEditTimer);
        Item* i = t->pendingEdit;
        t->pendingEdit = nullptr;
        if (t->Live(i) && i == t->caret && t->focused) t->BeginEdit(i);
        return 0;
      }
      break;
    case WM_VSCROLL: {
      int to = bx_controls::ScrollRequestPos(hwnd, SB_VERT, wParam, t->top, 1, std::max(1, t->VisibleCount()), t->MaxTop());
      t->ScrollTo(to, t->xOffset);
      return 0;
    }
    case WM_HSCROLL: {
      RECT rc;
      GetClientRect(hwnd, &rc);
      int to = bx_controls::ScrollRequestPos(hwnd, SB_HORZ, wParam, t->xOffset, 8, rc.right, std::nullopt);
      SCROLLINFO si;
      si.fMask = SIF_RANGE | SIF_PAGE;
      GetScrollInfo(hwnd, SB_HORZ, &si);
      to = std::min(to, std::max(0, si.nMax + 1 - int(si.nPage)));
      t->ScrollTo(t->top, to);
      return 0;
    }
    case WM_MOUSEWHEEL: t->ScrollTo(t->top - GET_WHEEL_DELTA_WPARAM(wParam) / 120 * 3, t->xOffset); return 0;

    case TVM_INSERTITEM: return reinterpret_cast<LRESULT>(t->Insert(reinterpret_cast<const TVINSERTSTRUCT*>(lParam)));
    case TVM_DELETEITEM: {
      HTREEITEM h = reinterpret_cast<HTREEITEM>(lParam);
      return t->Delete(!h || h == TVI_ROOT ? &t->root : t->Arg(lParam));
    }
    case TVM_EXPAND: {
      Item* i = t->Arg(lParam);
      if (!i) return FALSE;
      return t->Expand(i, wParam, !(i->state & TVIS_EXPANDEDONCE) || (wParam & 3) == TVE_COLLAPSE);
    }
    case TVM_GETITEMRECT: return t->ItemRect(reinterpret_cast<RECT*>(lParam), wParam != 0);
    case TVM_GETCOUNT: return LRESULT(t->live.size());
    case TVM_GETINDENT: return t->indent;
    case TVM_SETINDENT:
      t->indent = std::max(int(wParam), 8);
      t->Changed();
      return 0;
    case TVM_GETIMAGELIST: return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? t->stateImages : t->images);
    case TVM_SETIMAGELIST: {
      HIMAGELIST& slot = wParam == TVSIL_STATE ? t->stateImages : t->images;
      if (wParam != TVSIL_STATE && wParam != TVSIL_NORMAL) return 0;
      HIMAGELIST old = slot;
      slot = reinterpret_cast<HIMAGELIST>(lParam);
      if (old == t->ownChecks && old) old = nullptr;  // our own boxes are no one else's to free
      t->UpdateCheckBoxes();
      t->Remeasure();
      t->Changed();
      return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETNEXTITEM: return reinterpret_cast<LRESULT>(t->Next(wParam, t->Arg(lParam)));
    case TVM_SELECTITEM: {
      Item* i = t->Arg(lParam);
      if (lParam && !i) return FALSE;
      if (wParam == TVGN_CARET) return t->Select(i, TVC_UNKNOWN);
      if (wParam == TVGN_DROPHILITE) {
        t->drop = i;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
      }
      if (wParam == TVGN_FIRSTVISIBLE && i) {
        t->EnsureVisible(i);
        if (t->Live(i)) t->ScrollTo(t->RowOf(i), t->xOffset);
        return TRUE;
      }
      return FALSE;
    }
    case TVM_GETITEM: return t->GetItem(reinterpret_cast<TVITEM*>(lParam));
    case TVM_SETITEM: return t->SetItem(reinterpret_cast<const TVITEM*>(lParam));
    case TVM_EDITLABEL: return reinterpret_cast<LRESULT>(t->BeginEdit(t->Arg(lParam)));
    case TVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(t->edit);
    case TVM_ENDEDITLABELNOW: return t->EndEdit(wParam != 0);
    case TVM_GETVISIBLECOUNT: return t->VisibleCount();
    case TVM_HITTEST: return reinterpret_cast<LRESULT>(t->HitTest(reinterpret_cast<TVHITTESTINFO*>(lParam)));
    case TVM_ENSUREVISIBLE: {
      Item* i = t->Arg(lParam);
      if (!i) return FALSE;
      t->EnsureVisible(i);
      return TRUE;
    }
    case TVM_SORTCHILDREN:
    case TVM_SORTCHILDRENCB: {
      Item* parent = nullptr;
      PFNTVCOMPARE cmp = nullptr;
      LPARAM sortParam = 0;
      HTREEITEM h = reinterpret_cast<HTREEITEM>(lParam);
      if (msg == TVM_SORTCHILDRENCB) {
        auto* cb = reinterpret_cast<const TVSORTCB*>(lParam);
        if (!cb || !cb->lpfnCompare) return FALSE;
        h = cb->hParent;
        cmp = cb->lpfnCompare;
        sortParam = cb->lParam;
      }
      parent = (!h || h == TVI_ROOT) ? &t->root : t->Arg(reinterpret_cast<LPARAM>(h));
      if (!parent) return FALSE;
      std::vector<std::pair<std::string, Item*>> keys;
      if (!cmp)
        for (auto& k : parent->kids) keys.emplace_back(t->Text(k.get()), k.get());
      auto& kids = parent->kids;
      if (cmp) {
        std::stable_sort(kids.begin(), kids.end(),
                         [&](auto& a, auto& b) { return cmp(a->param, b->param, sortParam) < 0; });
      } else {
        std::unordered_map<Item*, std::string> text;
        for (auto& [s, i] : keys) text[i] = s;
        std::stable_sort(kids.begin(), kids.end(), [&](auto& a, auto& b) { return CaseLess(text[a.get()], text[b.get()]); });
      }
      t->Changed();
      return TRUE;
    }
    case TVM_SETITEMHEIGHT: {
      int old = t->ItemHeight();
      t->fixedHeight = int(intptr_t(wParam)) > 0 ? int(wParam) : 0;
      t->heightCache = 0;
      t->Changed();
      return old;
    }
    case TVM_GETITEMHEIGHT: return t->ItemHeight();
    case TVM_SETBKCOLOR: {
      COLORREF old = t->bk;
      t->bk = COLORREF(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return LRESULT(old == CLR_NONE ? LRESULT(-1) : LRESULT(old));
    }
    case TVM_GETBKCOLOR: return t->bk == CLR_NONE ? LRESULT(-1) : LRESULT(t->bk);
    case TVM_SETTEXTCOLOR: {
      COLORREF old = t->fg;
      t->fg = COLORREF(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return old == CLR_NONE ? LRESULT(-1) : LRESULT(old);
    }
    case TVM_GETTEXTCOLOR: return t->fg == CLR_NONE ? LRESULT(-1) : LRESULT(t->fg);
    case TVM_SETLINECOLOR: {
      COLORREF old = t->LineColour();
      t->lines = COLORREF(lParam) == CLR_DEFAULT ? CLR_NONE : COLORREF(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return LRESULT(old);
    }
    case TVM_GETLINECOLOR: return LRESULT(t->LineColour());
    case TVM_GETITEMSTATE: {
      Item* i = t->Arg(lParam);
      return i ? LRESULT(i->state & UINT(wParam)) : 0;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

BOOL InitCommonControls() {
  InitNativeControls();
  bx_controls::RegisterListViewClass();
  return bx_controls::RegisterControlClass(WC_TREEVIEW, TreeProc, CS_DBLCLKS | CS_GLOBALCLASS);
}
