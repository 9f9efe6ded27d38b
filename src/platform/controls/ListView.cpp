#include "platform/controls/ListView.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/controls/ControlsInternal.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/SysUtils.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"
#include "platform/win/Keys.h"
#include "platform/win/Messages.h"

namespace {

constexpr int kTextBuffer = 1024;

constexpr UINT_PTR kEditTimer = 1;
constexpr const char* kEditOwnerProp = "BxListViewOwner";
constexpr int kMaxVirtualItems = 1 << 24;

// Kept small: a virtual list holds one per item.
struct TLvItem {
  std::vector<std::string> texts;  // by subitem
  uint64_t callback = 0;           // bit n: subitem n's text is asked for (LPSTR_TEXTCALLBACK)
  int image = 0;
  UINT state = 0;
  LPARAM param = 0;
  int indent = 0;
  int labelWidth = -1;  // the label's text width for the list and small-icon cells; -1: to be measured
};

struct TLvColumn {
  int fmt = LVCFMT_LEFT;
  int cx = 60;
  std::string text;
  int sub = 0;
};

struct TGeometry {
  RECT bounds{};
  RECT icon{};
  RECT label{};
};

int TextCompare(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t k = 0; k < n; ++k) {
    int x = static_cast<unsigned char>(a[k]), y = static_cast<unsigned char>(b[k]);
    if (x < 0x80) x = std::tolower(x);
    if (y < 0x80) y = std::tolower(y);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

struct TList {
  HWND hwnd = nullptr;
  std::vector<TLvItem> items;
  std::vector<TLvColumn> columns;
  HIMAGELIST normal = nullptr, small = nullptr, stateList = nullptr;
  HFONT font = nullptr;
  COLORREF bk = CLR_NONE, fg = CLR_NONE;
  DWORD exStyle = 0;
  bool focused = false;
  int top = 0;  // first row (report, list) or first row of cells (icon view)
  int xOffset = 0;
  int mark = -1;  // the selection mark (anchor of range selections)
  bool inScrollUpdate = false;
  int leftDown = -1;  // the item pressed, until the click ends or a drag starts
  int dragItem = -1;
  bool dragRight = false;
  POINT dragFrom{};
  int tipItem = -1;
  int pendingEdit = -1;
  HWND edit = nullptr;
  int editItem = -1;
  WNDPROC editProc = nullptr;
  bool ending = false;
  bool destroying = false;
  int listCx = 0;            // the cell width of the list and small-icon views set by the caller (0: measured)
  int measuredCx = 0;        // the measured one; 0: to be measured again
  std::string typed;         // type-ahead search text
  DWORD typedAt = 0;

  explicit TList(HWND h) : hwnd(h) {}
  DWORD Style() const { return bx_controls::Style(hwnd); }
  DWORD View() const { return Style() & LVS_TYPEMASK; }
  // The icon and small-icon views: a grid of cells filled row by row.
  bool Grid() const { return View() == LVS_ICON || View() == LVS_SMALLICON; }
  bool Valid(int i) const { return i >= 0 && i < int(items.size()); }
  int Count() const { return int(items.size()); }

  LRESULT Notify(UINT code, NMHDR* hdr) {
    hdr->hwndFrom = hwnd;
    hdr->idFrom = UINT_PTR(GetDlgCtrlID(hwnd));
    hdr->code = code;
    HWND parent = GetParent(hwnd);
    if (!parent || parent == GetDesktopWindow()) return 0;
    return SendMessage(parent, WM_NOTIFY, WPARAM(hdr->idFrom), reinterpret_cast<LPARAM>(hdr));
  }
  LRESULT NotifyList(UINT code, int i, UINT newState = 0, UINT oldState = 0, UINT changed = 0, int sub = 0) {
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
  LRESULT NotifyActivate(UINT code, int i, int sub) {
    NMITEMACTIVATE nm;
    nm.iItem = i;
    nm.iSubItem = sub;
    nm.lParam = Valid(i) ? items[size_t(i)].param : 0;
    GetCursorPos(&nm.ptAction);
    ScreenToClient(hwnd, &nm.ptAction);
    nm.uKeyFlags = (bx_controls::ShiftDown() ? 0x4u : 0u) | (bx_controls::CtrlDown() ? 0x1u : 0u);
    return Notify(code, &nm.hdr);
  }

  bool OwnerData() const { return Style() & LVS_OWNERDATA; }
  // A subitem's text is asked for when it was set to LPSTR_TEXTCALLBACK, or, never set, when the
  // item's label is asked for.
  static bool IsCallback(const TLvItem& it, int sub) {
    if (sub < 64 && ((it.callback >> sub) & 1)) return true;
    return sub > 0 && size_t(sub) >= it.texts.size() && (it.callback & 1);
  }
  std::string Text(int i, int sub) {
    if (!Valid(i) || sub < 0) return {};
    TLvItem& it = items[size_t(i)];
    if (!OwnerData() && !IsCallback(it, sub)) return size_t(sub) < it.texts.size() ? it.texts[size_t(sub)] : std::string();
    std::vector<char> buffer(kTextBuffer, 0);
    NMLVDISPINFO di;
    di.item.mask = LVIF_TEXT;
    di.item.iItem = i;
    di.item.iSubItem = sub;
    di.item.pszText = buffer.data();
    di.item.cchTextMax = kTextBuffer;
    di.item.lParam = it.param;
    Notify(LVN_GETDISPINFO, &di.hdr);
    std::string text;
    if (di.item.pszText && di.item.pszText != LPSTR_TEXTCALLBACK)
      text.assign(di.item.pszText, di.item.pszText == buffer.data() ? strnlen(buffer.data(), kTextBuffer)
                                                                      : std::strlen(di.item.pszText));
    if ((di.item.mask & LVIF_DI_SETITEM) && !OwnerData() && Valid(i)) SetText(items[size_t(i)], sub, text.c_str());
    return text;
  }
  void SetText(TLvItem& it, int sub, const char* text) {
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
  // The item's image; for a virtual item or an image callback the parent is asked, and may
  // answer an overlay in the state as well.
  int Image(int i, UINT* overlay) {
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

  // ---- metrics ----
  HFONT Font() const { return bx_controls::ControlFont(font); }
  int TextHeight() {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, Font());
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return tm.tmHeight;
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
  int HeaderHeight() { return View() == LVS_REPORT && !(Style() & LVS_NOCOLUMNHEADER) ? TextHeight() + 6 : 0; }
  int RowHeight() {
    int h = TextHeight() + 3;
    int cx = 0, cy = 0;
    if (ImageList_GetIconSize(small, &cx, &cy)) h = std::max(h, cy + 1);
    if (ImageList_GetIconSize(stateList, &cx, &cy)) h = std::max(h, cy + 1);
    return h + (h & 1);
  }
  SIZE Cell() {
    if (View() == LVS_SMALLICON) return SIZE{ListWidth(), RowHeight()};
    int cx = 32, cy = 32;
    ImageList_GetIconSize(normal, &cx, &cy);
    return SIZE{std::max(cx + 16, 76), cy + TextHeight() + 12};
  }
  // The width of a cell of the list and small-icon views: the caller's (LVM_SETCOLUMNWIDTH), else
  // wide enough for the widest label (a virtual list, whose texts are not at hand, for about 16
  // characters).
  int ListWidth() {
    if (listCx > 0) return listCx;
    if (measuredCx > 0) return measuredCx;
    int text = 0;
    if (OwnerData()) {
      text = TextWidth("MMMMMMMMMMMMMMMM") * 3 / 4;
    } else {
      // Each label is measured once (asked for when it is a callback), until its text changes.
      for (int i = 0; i < Count(); ++i) {
        if (items[size_t(i)].labelWidth < 0) {
          int w = TextWidth(Text(i, 0));
          if (!Valid(i)) break;
          items[size_t(i)].labelWidth = w;
        }
        text = std::max(text, items[size_t(i)].labelWidth);
      }
    }
    measuredCx = CellFor(text);
    return measuredCx;
  }
  int CellFor(int textWidth) {
    int cx = 0, cy = 0;
    int icons = (ImageList_GetIconSize(small, &cx, &cy) ? cx + 2 : 0) + (ImageList_GetIconSize(stateList, &cx, &cy) ? cx : 0);
    return std::clamp(icons + textWidth + 10, 40, 480);
  }
  void Remeasure() { measuredCx = 0; }
  // A new font: every label is measured again.
  void RemeasureLabels() {
    for (auto& it : items) it.labelWidth = -1;
    measuredCx = 0;
  }
  int UnitHeight() { return View() == LVS_ICON ? int(Cell().cy) : RowHeight(); }
  int PerRow() {
    if (!Grid()) return 1;
    RECT rc;
    GetClientRect(hwnd, &rc);
    return std::max(1, int(rc.right) / std::max(1, int(Cell().cx)));
  }
  // The list view's rows per column: as many as fit.
  int RowsPerColumn() {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return std::max(1, int(rc.bottom) / std::max(1, RowHeight()));
  }
  // Vertical scroll units: rows of cells or items; the list view scrolls sideways only.
  int Units() { return View() == LVS_LIST ? 0 : (Count() + PerRow() - 1) / PerRow(); }
  // The content's width for the horizontal scroll bar.
  int ContentWidth() {
    if (View() == LVS_REPORT) return ColumnsWidth();
    if (View() == LVS_LIST) return (Count() + RowsPerColumn() - 1) / RowsPerColumn() * ListWidth();
    return 0;
  }
  // The furthest horizontal scroll: the list view scrolls by whole columns.
  int MaxX() {
    RECT rc;
    GetClientRect(hwnd, &rc);
    int over = std::max(0, ContentWidth() - int(rc.right));
    if (View() != LVS_LIST) return over;
    int cw = std::max(1, ListWidth());
    return (over + cw - 1) / cw * cw;
  }
  // The items that may show: [first, last).
  std::pair<int, int> VisibleRange() {
    if (View() == LVS_LIST) {
      RECT rc;
      GetClientRect(hwnd, &rc);
      int cw = std::max(1, ListWidth()), rpc = RowsPerColumn();
      int firstCol = xOffset / cw, lastCol = (xOffset + int(rc.right)) / cw;
      return {std::min(Count(), firstCol * rpc), std::min(Count(), (lastCol + 1) * rpc)};
    }
    int first = std::min(Count(), top * PerRow());
    return {first, std::min(Count(), first + (VisibleUnits() + 1) * PerRow())};
  }
  int VisibleUnits() {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return std::max(0, (int(rc.bottom) - HeaderHeight()) / std::max(1, UnitHeight()));
  }
  int ColumnsWidth() {
    int w = 0;
    for (auto& c : columns) w += c.cx;
    return w;
  }
  TGeometry Geometry(int i) {
    TGeometry g;
    int cx = 0, cy = 0;
    if (View() == LVS_ICON) {
      SIZE cell = Cell();
      int per = PerRow();
      int x = (i % per) * int(cell.cx) - xOffset, y = HeaderHeight() + (i / per - top) * int(cell.cy);
      g.bounds = RECT{x, y, x + int(cell.cx), y + int(cell.cy)};
      if (!ImageList_GetIconSize(normal, &cx, &cy)) cx = cy = 32;
      int ix = x + (int(cell.cx) - cx) / 2;
      g.icon = RECT{ix, y + 2, ix + cx, y + 2 + cy};
      int tw = std::min(TextWidth(Text(i, 0)) + 4, int(cell.cx) - 2);
      int lx = x + (int(cell.cx) - tw) / 2;
      g.label = RECT{lx, y + cy + 4, lx + tw, y + cy + 6 + TextHeight()};
      return g;
    }
    int h = RowHeight();
    int y = HeaderHeight() + (i - top) * h;
    int x = -xOffset;
    int width = ColumnsWidth();
    if (View() == LVS_SMALLICON) {
      int per = PerRow();
      width = ListWidth();
      x = (i % per) * width - xOffset;
      y = (i / per - top) * h;
    } else if (View() == LVS_LIST) {
      int rpc = RowsPerColumn();
      width = ListWidth();
      x = (i / rpc) * width - xOffset;
      y = (i % rpc) * h;
    }
    int col0 = View() == LVS_REPORT ? (columns.empty() ? 0 : columns[0].cx) : width;
    g.bounds = RECT{x, y, x + width, y + h};
    int ix = x + 2 + (Valid(i) ? items[size_t(i)].indent * 16 : 0);
    if (ImageList_GetIconSize(stateList, &cx, &cy)) ix += cx;
    int iw = ImageList_GetIconSize(small, &cx, &cy) ? cx : 0;
    g.icon = RECT{ix, y + (h - cy) / 2, ix + iw, y + (h - cy) / 2 + (iw ? cy : 0)};
    int lx = ix + iw + (iw ? 2 : 0);
    int right = x + col0;
    if (View() != LVS_REPORT) right = std::min(right, lx + TextWidth(Text(i, 0)) + 4);
    g.label = RECT{lx, y, std::max(lx, right), y + h};
    return g;
  }

  // ---- scrolling ----
  int MaxTop() { return std::max(0, Units() - VisibleUnits()); }
  void UpdateScrollBars() {
    if (inScrollUpdate) return;
    inScrollUpdate = true;
    top = std::clamp(top, 0, MaxTop());
    if (!(Style() & LVS_NOSCROLL)) {
      SCROLLINFO si;
      si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
      si.nMax = std::max(0, Units() - 1);
      si.nPage = UINT(VisibleUnits());
      si.nPos = top;
      bool changed = bx_controls::SetScrollBarIfChanged(hwnd, SB_VERT, si);
      RECT rc;
      GetClientRect(hwnd, &rc);
      int width = ContentWidth();
      xOffset = std::clamp(xOffset, 0, MaxX());
      if (View() == LVS_LIST) width = std::max(width, MaxX() + int(rc.right));
      si.nMax = std::max(0, width - 1);
      si.nPage = UINT(std::max(0, int(rc.right)));
      si.nPos = xOffset;
      changed = bx_controls::SetScrollBarIfChanged(hwnd, SB_HORZ, si) || changed;
      if (changed) RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    }
    inScrollUpdate = false;
  }
  void Changed() {
    UpdateScrollBars();
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  void ScrollTo(int newTop, int newX) { bx_controls::ScrollViewTo(*this, newTop, newX); }
  void EnsureVisible(int i) {
    if (!Valid(i)) return;
    if (View() == LVS_LIST) {
      RECT rc;
      GetClientRect(hwnd, &rc);
      int cw = std::max(1, ListWidth()), left = i / RowsPerColumn() * cw;
      if (left < xOffset) ScrollTo(top, left);
      else if (left + cw > xOffset + int(rc.right))
        ScrollTo(top, std::min(left, (left + cw - int(rc.right) + cw - 1) / cw * cw));
      return;
    }
    bx_controls::ScrollViewToShow(*this, i / PerRow(), std::max(1, VisibleUnits()));
  }

  // ---- state ----
  // Changes item i's state bits; false when the parent refused.
  bool SetState(int i, UINT state, UINT mask) {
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
  void SetStateAll(UINT state, UINT mask) {
    for (int k = 0; k < Count(); ++k) SetState(k, state, mask);
  }
  int Focused() const {
    for (int k = 0; k < Count(); ++k)
      if (items[size_t(k)].state & LVIS_FOCUSED) return k;
    return -1;
  }
  // Moves the focus to i, selecting as a click or key does (ctrl: toggle / focus only, shift: range).
  void Choose(int i, bool shift, bool ctrl, bool toggle) {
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

  // ---- items ----
  int Insert(const LVITEM* lv) {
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
        int c = TextCompare(text, Text(at, 0));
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
  BOOL Delete(int i) {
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
  BOOL DeleteAll() {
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
  BOOL GetItem(LVITEM* lv) {
    if (!lv || !Valid(lv->iItem)) return FALSE;
    TLvItem& it = items[size_t(lv->iItem)];
    if (lv->mask & LVIF_TEXT) {
      std::string text = Text(lv->iItem, lv->iSubItem);
      if (lv->pszText && lv->cchTextMax > 0) bx_controls::CopyText(text, lv->pszText, lv->cchTextMax);
    }
    if (!Valid(lv->iItem)) return FALSE;
    TLvItem& again = items[size_t(lv->iItem)];
    (void)it;
    if (lv->mask & LVIF_IMAGE) lv->iImage = again.image;
    if (lv->mask & LVIF_PARAM) lv->lParam = again.param;
    if (lv->mask & LVIF_INDENT) lv->iIndent = again.indent;
    if (lv->mask & LVIF_STATE) lv->state = again.state & lv->stateMask;
    return TRUE;
  }
  BOOL SetItem(const LVITEM* lv) {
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
  int NextItem(int start, LPARAM flags) {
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
  int HitTest(LVHITTESTINFO* ht, bool sub) {
    if (!ht) return -1;
    ht->flags = 0;
    ht->iItem = -1;
    ht->iSubItem = 0;
    RECT rc;
    GetClientRect(hwnd, &rc);
    POINT pt = ht->pt;
    if (pt.x < 0) ht->flags |= LVHT_TOLEFT;
    if (pt.x >= rc.right) ht->flags |= LVHT_TORIGHT;
    if (pt.y < 0) ht->flags |= LVHT_ABOVE;
    if (pt.y >= rc.bottom) ht->flags |= LVHT_BELOW;
    if (ht->flags) return -1;
    ht->flags = LVHT_NOWHERE;
    if (pt.y < HeaderHeight()) return -1;
    auto [first, last] = VisibleRange();
    for (int i = first; i < last; ++i) {
      TGeometry g = Geometry(i);
      if (!PtInRect(&g.bounds, pt)) continue;
      if (View() == LVS_REPORT && sub) {
        int x = -xOffset;
        for (size_t c = 0; c < columns.size(); ++c) {
          if (pt.x >= x && pt.x < x + columns[c].cx) ht->iSubItem = int(c);
          x += columns[c].cx;
        }
      }
      if (PtInRect(&g.icon, pt)) ht->flags = LVHT_ONITEMICON;
      else if (PtInRect(&g.label, pt) || (View() == LVS_REPORT && ((exStyle & LVS_EX_FULLROWSELECT) || ht->iSubItem > 0)))
        ht->flags = LVHT_ONITEMLABEL;
      else if (View() == LVS_REPORT && pt.x < g.icon.left) ht->flags = LVHT_ONITEMSTATEICON;
      else continue;
      ht->iItem = i;
      return i;
    }
    return -1;
  }
  int ColumnAt(int x) {
    int left = -xOffset;
    for (size_t c = 0; c < columns.size(); ++c) {
      if (x >= left && x < left + columns[c].cx) return int(c);
      left += columns[c].cx;
    }
    return -1;
  }

  // ---- painting ----
  COLORREF BackColour() const { return bk == CLR_NONE ? GetSysColor(COLOR_WINDOW) : bk; }
  COLORREF TextColour() const { return fg == CLR_NONE ? GetSysColor(COLOR_WINDOWTEXT) : fg; }
  void Fill(HDC dc, RECT r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  void Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    RECT client;
    GetClientRect(hwnd, &client);
    Fill(dc, client, BackColour());
    HGDIOBJ oldFont = SelectObject(dc, Font());
    SetBkMode(dc, TRANSPARENT);
    NMLVCUSTOMDRAW cd;
    cd.nmcd.dwDrawStage = CDDS_PREPAINT;
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = client;
    LRESULT wants = Notify(NM_CUSTOMDRAW, &cd.nmcd.hdr);
    if (!(wants & CDRF_SKIPDEFAULT)) {
      int header = HeaderHeight();
      if (header) PaintHeader(dc, client, header);
      int saved = SaveDC(dc);
      IntersectClipRect(dc, 0, header, client.right, client.bottom);
      auto [first, last] = VisibleRange();
      if (OwnerData() && first < last) {
        NMLVCACHEHINT hint;
        hint.iFrom = first;
        hint.iTo = last - 1;
        Notify(LVN_ODCACHEHINT, &hint.hdr);
      }
      for (int i = first; i < last && i < Count(); ++i) PaintItem(dc, i, client, wants);
      RestoreDC(dc, saved);
    }
    if (wants & CDRF_NOTIFYPOSTPAINT) {
      cd.nmcd.dwDrawStage = CDDS_POSTPAINT;
      Notify(NM_CUSTOMDRAW, &cd.nmcd.hdr);
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
  }
  void PaintHeader(HDC dc, const RECT& client, int h) {
    Fill(dc, RECT{0, 0, client.right, h}, GetSysColor(COLOR_BTNFACE));
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    int x = -xOffset;
    for (auto& c : columns) {
      RECT cell{x, 0, x + c.cx, h};
      Fill(dc, RECT{cell.right - 1, 2, cell.right, h - 2}, shadow);
      RECT text{cell.left + 6, 0, cell.right - 6, h};
      UINT align = c.fmt == LVCFMT_RIGHT ? DT_RIGHT : c.fmt == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
      DrawText(dc, c.text, &text, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      x += c.cx;
    }
    Fill(dc, RECT{0, h - 1, client.right, h}, shadow);
  }
  // Asks the parent at a custom-draw stage of item i (sub >= 0: a subitem's); the answer, with
  // the colours as the parent left them.
  LRESULT CustomDraw(HDC dc, DWORD stage, int i, int sub, const RECT& rc, UINT itemState, COLORREF& text, COLORREF& back) {
    NMLVCUSTOMDRAW cd;
    cd.nmcd.dwDrawStage = stage;
    cd.nmcd.hdc = dc;
    cd.nmcd.rc = rc;
    cd.nmcd.dwItemSpec = ULONG_PTR(i);
    cd.nmcd.uItemState = itemState;
    cd.nmcd.lItemlParam = Valid(i) ? items[size_t(i)].param : 0;
    cd.clrText = text;
    cd.clrTextBk = back;
    cd.iSubItem = std::max(0, sub);
    LRESULT r = Notify(NM_CUSTOMDRAW, &cd.nmcd.hdr);
    text = cd.clrText;
    back = cd.clrTextBk;
    return r;
  }
  void PaintItem(HDC dc, int i, const RECT& client, LRESULT wants) {
    TGeometry g = Geometry(i);
    const UINT itemState = items[size_t(i)].state;  // the parent may change the items while asked
    bool selected = itemState & (LVIS_SELECTED | LVIS_DROPHILITED);
    bool showSel = selected && (focused || (Style() & LVS_SHOWSELALWAYS) || (itemState & LVIS_DROPHILITED));
    bool strong = focused || (itemState & LVIS_DROPHILITED);
    bool report = View() == LVS_REPORT;
    bool fullRow = report && (exStyle & LVS_EX_FULLROWSELECT);
    COLORREF text = showSel ? GetSysColor(strong ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT) : TextColour();
    if (!IsWindowEnabled(hwnd)) text = GetSysColor(COLOR_GRAYTEXT);
    COLORREF back = showSel ? GetSysColor(strong ? COLOR_HIGHLIGHT : COLOR_BTNFACE) : BackColour();
    UINT cdState = (selected ? CDIS_SELECTED : 0) | ((itemState & LVIS_FOCUSED) && focused ? CDIS_FOCUS : 0);
    LRESULT itemWants = CDRF_DODEFAULT;
    if (wants & CDRF_NOTIFYITEMDRAW) {
      itemWants = CustomDraw(dc, CDDS_ITEMPREPAINT, i, -1, g.bounds, cdState, text, back);
      if (!Valid(i) || (itemWants & CDRF_SKIPDEFAULT)) return;
    }
    const bool perSub = report && (itemWants & CDRF_NOTIFYSUBITEMDRAW);
    const COLORREF itemText = text, itemBack = back;
    // The main label (the first column in report view).
    COLORREF mainText = text, mainBack = back;
    bool drawMain = true;
    if (perSub) {
      RECT cell{g.bounds.left, g.bounds.top, g.bounds.left + (columns.empty() ? 0 : columns[0].cx), g.bounds.bottom};
      drawMain = !(CustomDraw(dc, CDDS_ITEMPREPAINT | CDDS_SUBITEM, i, 0, cell, cdState, mainText, mainBack) & CDRF_SKIPDEFAULT);
      if (!Valid(i)) return;
    }
    RECT selRect = g.label;
    if (fullRow) selRect = RECT{g.label.left, g.bounds.top, g.bounds.right, g.bounds.bottom};
    if (drawMain) {
      // The parent's background colour counts like a selection's.
      if (showSel || mainBack != BackColour()) Fill(dc, fullRow && !perSub ? selRect : g.label, mainBack);
      HIMAGELIST list = View() == LVS_ICON ? normal : small;
      UINT stateIndex = (itemState & LVIS_STATEIMAGEMASK) >> 12;
      int cx = 0, cy = 0;
      if (stateIndex && ImageList_GetIconSize(stateList, &cx, &cy))
        ImageList_Draw(stateList, int(stateIndex), dc, g.icon.left - cx, g.bounds.top + (RowHeight() - cy) / 2, ILD_TRANSPARENT);
      UINT overlay = 0;
      int image = list ? Image(i, &overlay) : -1;
      if (!Valid(i)) return;
      if (image >= 0) {
        UINT flags = ILD_TRANSPARENT | INDEXTOOVERLAYMASK(overlay >> 8);
        if ((showSel && strong) || (itemState & LVIS_CUT)) flags |= ILD_SELECTED;
        ImageList_Draw(list, image, dc, g.icon.left, g.icon.top, flags);
      }
      SetTextColor(dc, mainText);
      RECT tr{g.label.left + 2, g.label.top, g.label.right - 2, g.label.bottom};
      UINT align = View() == LVS_ICON ? DT_CENTER : DT_LEFT;
      std::string label = Text(i, 0);
      if (!Valid(i)) return;
      DrawText(dc, label, &tr, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    if (report) {
      int x = -xOffset;
      for (size_t c = 0; c < columns.size() && Valid(i); ++c) {
        if (c > 0) {
          RECT cell{x, g.bounds.top, x + columns[c].cx, g.bounds.bottom};
          // A selection shows in the other columns only with full-row select.
          bool rowSel = showSel && fullRow;
          COLORREF t = showSel && !rowSel ? TextColour() : itemText;
          COLORREF b = showSel && !rowSel ? BackColour() : itemBack;
          bool draw = true;
          if (perSub) {
            draw = !(CustomDraw(dc, CDDS_ITEMPREPAINT | CDDS_SUBITEM, i, columns[c].sub, cell, cdState, t, b) & CDRF_SKIPDEFAULT);
            if (!Valid(i)) return;
          }
          if (draw) {
            if (b != BackColour() && !(rowSel && !perSub)) Fill(dc, cell, b);
            SetTextColor(dc, IsWindowEnabled(hwnd) ? t : GetSysColor(COLOR_GRAYTEXT));
            RECT tr{x + 6, g.bounds.top, x + columns[c].cx - 6, g.bounds.bottom};
            UINT a = columns[c].fmt == LVCFMT_RIGHT ? DT_RIGHT : columns[c].fmt == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
            std::string sub = Text(i, columns[c].sub);
            if (!Valid(i)) return;
            DrawText(dc, sub, &tr, a | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
          }
        }
        x += columns[c].cx;
        if (exStyle & LVS_EX_GRIDLINES) Fill(dc, RECT{x - 1, g.bounds.top, x, g.bounds.bottom}, GetSysColor(COLOR_BTNFACE));
      }
      if (exStyle & LVS_EX_GRIDLINES)
        Fill(dc, RECT{g.bounds.left, g.bounds.bottom - 1, std::max(g.bounds.right, int(client.right)), g.bounds.bottom},
             GetSysColor(COLOR_BTNFACE));
    }
    if (!Valid(i)) return;
    if ((itemState & LVIS_FOCUSED) && focused) DrawFocusRect(dc, &selRect);
    if (itemWants & CDRF_NOTIFYPOSTPAINT) {
      COLORREF t = text, b = back;
      CustomDraw(dc, CDDS_ITEMPOSTPAINT, i, -1, g.bounds, cdState, t, b);
    }
  }

  // ---- label editing ----
  HWND BeginEdit(int i) {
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
    HWND e = bx_controls::CreateLabelEditor(hwnd, kEditOwnerProp, text, g.label.left, g.label.top, g.label.bottom,
                                      g.label.right - g.label.left, Font());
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
    edit = nullptr;
    editItem = -1;
    if (IsWindow(e)) {
      if (hadFocus && !destroying) SetFocus(hwnd);
      DestroyWindow(e);
    }
    ending = false;
    Changed();
    return TRUE;
  }
  static LRESULT EditSubclass(HWND e, UINT msg, WPARAM wParam, LPARAM lParam);

  // ---- input ----
  void KeyDown(UINT vk) {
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
        if (f >= 0 && bx_controls::CtrlDown()) Choose(f, false, true, true);
        return;
      case VK_RETURN:
        NotifyCode(NM_RETURN);
        if (f >= 0) NotifyActivate(LVN_ITEMACTIVATE, f, 0);
        return;
      case 'A':
        if (bx_controls::CtrlDown() && !(Style() & LVS_SINGLESEL)) SetStateAll(LVIS_SELECTED, LVIS_SELECTED);
        return;
      case VK_F2:
        if ((Style() & LVS_EDITLABELS) && f >= 0) BeginEdit(f);
        return;
      default: return;
    }
    if (to == -2) return;
    Choose(std::clamp(to, 0, Count() - 1), bx_controls::ShiftDown(), bx_controls::CtrlDown(), false);
  }
  LRESULT NotifyCode(UINT code) {
    NMHDR hdr;
    return Notify(code, &hdr);
  }
  // LVM_FINDITEM: the first item after start that fits (a virtual list asks its parent).
  int FindItem(int start, const LVFINDINFO* fi) {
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
      return TextCompare(t, want) == 0;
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
  // Typing selects the next item whose label starts with what was typed (the typed text starts
  // again after a second without a key).
  void TypeAhead(uint32_t ch) {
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
  void MouseDown(POINT pt, bool dbl, bool right) {
    bool hadFocus = focused;
    KillTimer(hwnd, kEditTimer);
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
      bool plain = !bx_controls::ShiftDown() && !bx_controls::CtrlDown();
      if (!right && plain && hadFocus && (Style() & LVS_EDITLABELS) && (ht.flags & LVHT_ONITEMLABEL) &&
          (was & LVIS_SELECTED) && (was & LVIS_FOCUSED)) {
        pendingEdit = i;
        SetTimer(hwnd, kEditTimer, GetDoubleClickTime(), nullptr);
      }
      if (!(right && (was & LVIS_SELECTED))) Choose(i, bx_controls::ShiftDown(), bx_controls::CtrlDown(), true);
      if (Valid(i)) {
        dragItem = i;
        dragRight = right;
        dragFrom = pt;
      }
    } else if (!bx_controls::CtrlDown()) {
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
  bool clickPending = false;
  int clickSub = 0;
  void MouseUp() {
    dragItem = -1;
    if (clickPending) {
      clickPending = false;
      NotifyActivate(NM_CLICK, leftDown, clickSub);
    }
  }
  void MouseMove(POINT pt, WPARAM keys) {
    if (dragItem >= 0) {
      if (!(keys & (dragRight ? MK_RBUTTON : MK_LBUTTON)) || !Valid(dragItem)) {
        dragItem = -1;
      } else if (std::abs(pt.x - dragFrom.x) >= std::max(1, GetSystemMetrics(SM_CXDRAG)) ||
                 std::abs(pt.y - dragFrom.y) >= std::max(1, GetSystemMetrics(SM_CYDRAG))) {
        int d = dragItem;
        dragItem = -1;
        clickPending = false;  // a drag is no click
        KillTimer(hwnd, kEditTimer);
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
    TRACKMOUSEEVENT tme;
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = hwnd;
    TrackMouseEvent(&tme);
    std::vector<char> buffer(kTextBuffer, 0);
    NMLVGETINFOTIP tip;
    tip.pszText = buffer.data();
    tip.cchTextMax = kTextBuffer;
    tip.iItem = i;
    tip.iSubItem = ht.iSubItem;
    tip.lParam = items[size_t(i)].param;
    Notify(LVN_GETINFOTIP, &tip.hdr);
  }
};

std::unordered_map<HWND, std::unique_ptr<TList>>& Lists() {
  static std::unordered_map<HWND, std::unique_ptr<TList>> lists;
  return lists;
}

TList* Find(HWND hwnd) {
  auto it = Lists().find(hwnd);
  return it == Lists().end() ? nullptr : it->second.get();
}

LRESULT TList::EditSubclass(HWND e, UINT msg, WPARAM wParam, LPARAM lParam) {
  return bx_controls::LabelEditorProc<TList>(e, msg, wParam, lParam, kEditOwnerProp, &Find);
}

LRESULT ListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    Lists()[hwnd] = std::make_unique<TList>(hwnd);
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  TList* l = Find(hwnd);
  if (!l) return DefWindowProc(hwnd, msg, wParam, lParam);
  int index = int(intptr_t(wParam));
  switch (msg) {
    case WM_NCDESTROY:
      Lists().erase(hwnd);
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_DESTROY:
      l->destroying = true;
      l->DeleteAll();
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      l->MouseUp();
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_MOUSEMOVE: l->MouseMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam); return 0;
    case WM_MOUSELEAVE: l->tipItem = -1; return 0;
    case WM_TIMER:
      if (wParam == kEditTimer) {
        KillTimer(hwnd, kEditTimer);
        int i = l->pendingEdit;
        l->pendingEdit = -1;
        if (l->Valid(i) && l->focused && (l->items[size_t(i)].state & LVIS_FOCUSED)) l->BeginEdit(i);
        return 0;
      }
      break;
    case WM_CREATE: l->UpdateScrollBars(); return 0;
    case WM_SIZE: l->Changed(); return 0;
    case WM_STYLECHANGED:
      if (l->edit) l->EndEdit(true);
      l->Remeasure();
      l->Changed();
      return 0;
    case WM_CHAR: l->TypeAhead(uint32_t(wParam)); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: l->Paint(); return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_SETFONT:
      l->font = reinterpret_cast<HFONT>(wParam);
      l->RemeasureLabels();
      l->Changed();
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(l->font);
    case WM_GETDLGCODE: return bx_controls::kDlgWantArrows | bx_controls::kDlgWantChars;
    case WM_SETFOCUS:
      l->focused = true;
      InvalidateRect(hwnd, nullptr, TRUE);
      l->NotifyCode(NM_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      l->focused = false;
      InvalidateRect(hwnd, nullptr, TRUE);
      l->NotifyCode(NM_KILLFOCUS);
      return 0;
    case WM_KEYDOWN: l->KeyDown(UINT(wParam)); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      l->MouseDown(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)},
                   msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK, msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK);
      return 0;
    case WM_VSCROLL: {
      int to = bx_controls::ScrollRequestPos(hwnd, SB_VERT, wParam, l->top, 1, std::max(1, l->VisibleUnits()), l->MaxTop());
      l->ScrollTo(to, l->xOffset);
      return 0;
    }
    case WM_HSCROLL: {
      RECT rc;
      GetClientRect(hwnd, &rc);
      int to = bx_controls::ScrollRequestPos(hwnd, SB_HORZ, wParam, l->xOffset, 8, rc.right, std::nullopt);
      if (l->View() == LVS_LIST) {
        // Lines and thumb positions step by whole columns.
        int cw = std::max(1, l->ListWidth());
        if (LOWORD(wParam) == SB_LINELEFT || LOWORD(wParam) == SB_LINERIGHT)
          to = l->xOffset + (LOWORD(wParam) == SB_LINELEFT ? -cw : cw);
        to = (to + cw / 2) / cw * cw;
      }
      to = std::min(to, l->MaxX());
      l->ScrollTo(l->top, to);
      return 0;
    }
    case WM_MOUSEWHEEL: l->ScrollTo(l->top - GET_WHEEL_DELTA_WPARAM(wParam) / 120 * 3, l->xOffset); return 0;

    case LVM_GETBKCOLOR: return LRESULT(l->bk);
    case LVM_SETBKCOLOR:
      l->bk = COLORREF(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case LVM_GETTEXTCOLOR: return LRESULT(l->TextColour());
    case LVM_SETTEXTCOLOR:
      l->fg = COLORREF(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case LVM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(wParam == LVSIL_NORMAL ? l->normal : wParam == LVSIL_SMALL ? l->small : wParam == LVSIL_STATE ? l->stateList : nullptr);
    case LVM_SETIMAGELIST: {
      HIMAGELIST* slot = wParam == LVSIL_NORMAL ? &l->normal : wParam == LVSIL_SMALL ? &l->small : wParam == LVSIL_STATE ? &l->stateList : nullptr;
      if (!slot) return 0;
      HIMAGELIST old = *slot;
      *slot = reinterpret_cast<HIMAGELIST>(lParam);
      l->Remeasure();
      l->Changed();
      return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETITEMCOUNT: return l->Count();
    case LVM_GETITEM: return l->GetItem(reinterpret_cast<LVITEM*>(lParam));
    case LVM_SETITEM: return l->SetItem(reinterpret_cast<const LVITEM*>(lParam));
    case LVM_INSERTITEM: return l->Insert(reinterpret_cast<const LVITEM*>(lParam));
    case LVM_DELETEITEM: return l->Delete(index);
    case LVM_DELETEALLITEMS: return l->DeleteAll();
    case LVM_GETNEXTITEM: return l->NextItem(index, lParam);
    case LVM_GETITEMRECT: {
      auto* rc = reinterpret_cast<RECT*>(lParam);
      if (!rc || !l->Valid(index)) return FALSE;
      TGeometry g = l->Geometry(index);
      int code = rc->left;
      if (code == LVIR_ICON) *rc = g.icon;
      else if (code == LVIR_LABEL) *rc = g.label;
      else if (code == LVIR_SELECTBOUNDS) *rc = RECT{std::min(g.icon.left, g.label.left), g.bounds.top, g.label.right, g.bounds.bottom};
      else *rc = g.bounds;
      return TRUE;
    }
    case LVM_HITTEST: return l->HitTest(reinterpret_cast<LVHITTESTINFO*>(lParam), false);
    case LVM_SUBITEMHITTEST: return l->HitTest(reinterpret_cast<LVHITTESTINFO*>(lParam), true);
    case LVM_ENSUREVISIBLE:
      if (!l->Valid(index)) return FALSE;
      l->EnsureVisible(index);
      return TRUE;
    case LVM_GETCOLUMN: {
      auto* c = reinterpret_cast<LVCOLUMN*>(lParam);
      if (!c || index < 0 || index >= int(l->columns.size())) return FALSE;
      const TLvColumn& col = l->columns[size_t(index)];
      if (c->mask & LVCF_FMT) c->fmt = col.fmt;
      if (c->mask & LVCF_WIDTH) c->cx = col.cx;
      if (c->mask & LVCF_SUBITEM) c->iSubItem = col.sub;
      if ((c->mask & LVCF_TEXT) && c->pszText && c->cchTextMax > 0) bx_controls::CopyText(col.text, c->pszText, c->cchTextMax);
      return TRUE;
    }
    case LVM_SETCOLUMN:
    case LVM_INSERTCOLUMN: {
      auto* c = reinterpret_cast<const LVCOLUMN*>(lParam);
      if (!c || index < 0) return msg == LVM_INSERTCOLUMN ? -1 : FALSE;
      TLvColumn col;
      if (msg == LVM_SETCOLUMN) {
        if (index >= int(l->columns.size())) return FALSE;
        col = l->columns[size_t(index)];
      } else {
        index = std::min(index, int(l->columns.size()));
        col.sub = int(l->columns.size());
      }
      if (c->mask & LVCF_FMT) col.fmt = c->fmt & 3;
      if (c->mask & LVCF_WIDTH) col.cx = std::max(0, c->cx);
      if ((c->mask & LVCF_TEXT) && c->pszText && c->pszText != LPSTR_TEXTCALLBACK) col.text = c->pszText;
      if (c->mask & LVCF_SUBITEM) col.sub = std::max(0, c->iSubItem);
      if (msg == LVM_SETCOLUMN) l->columns[size_t(index)] = col;
      else l->columns.insert(l->columns.begin() + index, col);
      l->Changed();
      return msg == LVM_INSERTCOLUMN ? index : TRUE;
    }
    case LVM_DELETECOLUMN:
      if (index < 0 || index >= int(l->columns.size())) return FALSE;
      l->columns.erase(l->columns.begin() + index);
      l->Changed();
      return TRUE;
    case LVM_GETCOLUMNWIDTH:
      if (l->View() == LVS_LIST) return l->ListWidth();
      if (l->View() != LVS_REPORT) return l->Cell().cx;
      return index >= 0 && index < int(l->columns.size()) ? l->columns[size_t(index)].cx : 0;
    case LVM_SETCOLUMNWIDTH: {
      if (l->View() == LVS_LIST) {
        // The width of every column of the list view (the column index is not used).
        int cx = int(int16_t(LOWORD(uintptr_t(lParam))));
        l->listCx = cx > 0 ? cx : 0;
        l->Remeasure();
        l->Changed();
        return TRUE;
      }
      if (index < 0 || index >= int(l->columns.size())) return FALSE;
      TLvColumn& col = l->columns[size_t(index)];
      int cx = int(int16_t(LOWORD(uintptr_t(lParam))));
      if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) {
        int w = 0;
        for (int i = 0; i < l->Count(); ++i) w = std::max(w, l->TextWidth(l->Text(i, col.sub)) + 12);
        if (index == 0) {
          int iw = 0, ih = 0;
          if (ImageList_GetIconSize(l->small, &iw, &ih)) w += iw + 2;
        }
        if (cx == LVSCW_AUTOSIZE_USEHEADER) w = std::max(w, l->TextWidth(l->columns[size_t(index)].text) + 12);
        if (cx == LVSCW_AUTOSIZE_USEHEADER && index + 1 == int(l->columns.size())) {
          RECT rc;
          GetClientRect(hwnd, &rc);
          w = std::max(w, int(rc.right) - (l->ColumnsWidth() - l->columns[size_t(index)].cx));
        }
        cx = w;
      }
      l->columns[size_t(index)].cx = std::max(0, cx);
      l->Changed();
      return TRUE;
    }
    case LVM_GETTOPINDEX: return l->VisibleRange().first;
    case LVM_GETCOUNTPERPAGE: {
      if (l->View() != LVS_LIST) return l->VisibleUnits() * l->PerRow();
      RECT rc;
      GetClientRect(hwnd, &rc);
      return std::max(1, int(rc.right) / std::max(1, l->ListWidth())) * l->RowsPerColumn();
    }
    case LVM_SCROLL: {
      // dx in pixels (the list view: rounded to columns), dy in pixels rounded to the nearest
      // whole row (at least one for a nonzero dy).
      int dx = int(intptr_t(wParam)), dy = int(lParam);
      int unit = std::max(1, l->UnitHeight());
      int rows = dy >= 0 ? (dy + unit / 2) / unit : -((-dy + unit / 2) / unit);
      if (rows == 0 && dy != 0) rows = dy > 0 ? 1 : -1;
      int x = l->xOffset + dx;
      if (l->View() == LVS_LIST) {
        int cw = std::max(1, l->ListWidth());
        x = dx >= 0 ? (x + cw - 1) / cw * cw : std::max(0, x) / cw * cw;
      }
      RECT rc;
      GetClientRect(hwnd, &rc);
      x = std::clamp(x, 0, l->MaxX());
      l->ScrollTo(l->top + rows, x);
      return TRUE;
    }
    case LVM_ARRANGE:
      // The cells are always arranged: lay them out again.
      if (!l->Grid()) return FALSE;
      l->Changed();
      return TRUE;
    case LVM_FINDITEM: return l->FindItem(index, reinterpret_cast<const LVFINDINFO*>(lParam));
    case LVM_SETITEMSTATE: {
      auto* lv = reinterpret_cast<const LVITEM*>(lParam);
      if (!lv) return FALSE;
      if (index == -1) {
        l->SetStateAll(lv->state, lv->stateMask);
        return TRUE;
      }
      return l->SetState(index, lv->state, lv->stateMask);
    }
    case LVM_GETITEMSTATE: return l->Valid(index) ? LRESULT(l->items[size_t(index)].state & UINT(lParam)) : 0;
    case LVM_GETITEMTEXT: {
      auto* lv = reinterpret_cast<LVITEM*>(lParam);
      if (!lv || !l->Valid(index) || !lv->pszText || lv->cchTextMax <= 0) return 0;
      return bx_controls::CopyText(l->Text(index, lv->iSubItem), lv->pszText, lv->cchTextMax);
    }
    case LVM_SETITEMTEXT: {
      auto* lv = reinterpret_cast<const LVITEM*>(lParam);
      if (!lv || !l->Valid(index)) return FALSE;
      l->SetText(l->items[size_t(index)], lv->iSubItem, lv->pszText);
      l->Changed();
      return TRUE;
    }
    case LVM_SORTITEMS: {
      auto cmp = reinterpret_cast<PFNLVCOMPARE>(lParam);
      if (!cmp) return FALSE;
      LPARAM sortParam = LPARAM(wParam);
      LPARAM markParam = l->Valid(l->mark) ? l->items[size_t(l->mark)].param : 0;
      bool hadMark = l->Valid(l->mark);
      std::stable_sort(l->items.begin(), l->items.end(),
                       [&](const TLvItem& a, const TLvItem& b) { return cmp(a.param, b.param, sortParam) < 0; });
      if (hadMark)
        for (int i = 0; i < l->Count(); ++i)
          if (l->items[size_t(i)].param == markParam) l->mark = i;
      l->Changed();
      return TRUE;
    }
    case LVM_GETSELECTEDCOUNT: {
      int n = 0;
      for (auto& it : l->items) n += (it.state & LVIS_SELECTED) ? 1 : 0;
      return n;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      DWORD old = l->exStyle;
      DWORD mask = wParam ? DWORD(wParam) : 0xFFFFFFFFu;
      l->exStyle = (old & ~mask) | (DWORD(lParam) & mask);
      l->Changed();
      return LRESULT(old);
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return LRESULT(l->exStyle);
    case LVM_GETSELECTIONMARK: return l->mark;
    case LVM_EDITLABEL:
      if (index == -1) {
        l->EndEdit(true);
        return 0;
      }
      return reinterpret_cast<LRESULT>(l->BeginEdit(index));
    case LVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(l->edit);
    case LVM_CANCELEDITLABEL: l->EndEdit(true); return 0;
    case LVM_SETITEMCOUNT: {
      if (!l->OwnerData()) {
        if (index > 0 && index < kMaxVirtualItems) l->items.reserve(size_t(index));
        return TRUE;
      }
      if (index < 0 || index > kMaxVirtualItems) return FALSE;
      if (l->edit) l->EndEdit(true);
      l->items.resize(size_t(index));
      if (l->mark >= index) l->mark = -1;
      l->tipItem = l->pendingEdit = l->dragItem = -1;
      l->Changed();
      return TRUE;
    }
    case LVM_SETSELECTIONMARK: {
      int old = l->mark;
      l->mark = int(lParam) >= -1 && int(lParam) < l->Count() ? int(lParam) : old;
      return old;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

namespace bx_controls {

void RegisterListViewClass() {
  RegisterControlClass(WC_LISTVIEW, ListProc, CS_DBLCLKS | CS_GLOBALCLASS);
}

}  // namespace bx_controls
