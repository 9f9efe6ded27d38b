// The list box: single, multiple and extended selection, owner drawing with fixed and variable
// item heights, top index, string search, incremental search by typing, horizontal extent,
// several columns (LBS_MULTICOLUMN: items run down a column and on into the next, the columns
// scroll sideways) and tab stops (LBS_USETABSTOPS, in dialog units).

#include <algorithm>
#include <vector>

#include "platform/controls/ControlsInternal.h"
#include "platform/controls/TextIndex.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/SysUtils.h"

namespace bx_controls {
namespace {

constexpr DWORD kTypeAheadMs = 1000;  // pause that starts a new typed prefix

struct TItem {
  std::string text;
  ULONG_PTR data = 0;
  bool selected = false;
  int height = 0;  // variable owner draw only
};

struct ListBoxState final : ControlState {
  ListBoxState(HWND h, const CREATESTRUCT& cs) : ControlState(h) {
    vBar = (DWORD(cs.style) & WS_VSCROLL) != 0;
    hBar = (DWORD(cs.style) & WS_HSCROLL) != 0;
    FontHeight();
  }

  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Created() override {
    if (St() & LBS_OWNERDRAWFIXED) {
      MEASUREITEMSTRUCT mis;
      Measure(0, mis);
      if (mis.itemHeight > 0) itemHeight = int(mis.itemHeight);
    }
    UpdateScrollBars();
  }
  void FontChanged(bool) override {
    if (!OwnerDraw()) FontHeight();
    Redraw();
  }
  void FocusChanged() override {
    InvalidateRect(hwnd, nullptr, TRUE);
    Notify(hwnd, focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
  }
  LRESULT DialogCode(WPARAM, LPARAM) override { return kDlgWantArrows | kDlgWantChars; }

  std::vector<TItem> items;
  int itemHeight = 13;
  int topIndex = 0;
  int curSel = -1;  // single selection
  int caret = 0;    // focus item
  int anchor = 0;
  int extent = 0;   // horizontal extent (pixels)
  int xOffset = 0;
  int columnWidth = 0;         // LBS_MULTICOLUMN: pixels per column (0: the default width)
  std::vector<int> tabStops;   // in dialog units; empty: every 32
  bool tracking = false;
  bool vBar = false, hBar = false;
  std::u32string typed;
  DWORD typedAt = 0;
  TextIndex searchIndex;
  bool searchedSinceChange = false;

  DWORD St() const { return Style(hwnd); }
  bool Multi() const { return St() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL); }
  bool Extended() const { return St() & LBS_EXTENDEDSEL; }
  bool NoSel() const { return St() & LBS_NOSEL; }
  bool OwnerDraw() const { return St() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE); }
  bool Variable() const { return St() & LBS_OWNERDRAWVARIABLE; }
  bool HasStrings() const { return !OwnerDraw() || (St() & LBS_HASSTRINGS); }
  bool MultiColumn() const { return (St() & LBS_MULTICOLUMN) && !Variable(); }
  // Rows of a column, and columns, of a multi-column list.
  int RowsPerColumn() const { return std::max(1, int(Client().bottom) / std::max(1, itemHeight)); }
  int ColumnWidth() const { return columnWidth > 0 ? columnWidth : 15 * AverageCharWidth(); }
  int VisibleColumns() const { return std::max(1, int(Client().right) / std::max(1, ColumnWidth())); }
  int ColumnCount() const { return (Count() + RowsPerColumn() - 1) / RowsPerColumn(); }
  int AverageCharWidth() const {
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, DrawFont());
    TEXTMETRIC tm;
    const int w = GetTextMetrics(dc, &tm) ? std::max<int>(1, tm.tmAveCharWidth) : 6;
    DeleteDC(dc);
    return w;
  }
  // The tab stops in pixels for DrawText (a dialog unit is a quarter of the average character).
  std::vector<INT> TabStopPixels() const {
    const int unit = AverageCharWidth();
    std::vector<INT> px;
    if (tabStops.size() <= 1) {
      const int step = std::max(1, (tabStops.empty() ? 32 : tabStops[0]) * unit / 4);
      px.push_back(step);
      return px;
    }
    for (int stop : tabStops) px.push_back(stop * unit / 4);
    return px;
  }
  int Count() const { return int(items.size()); }
  HWND drawTarget = nullptr;  // kLbSetDrawTarget
  HWND DrawTarget() const { return drawTarget && IsWindow(drawTarget) ? drawTarget : GetParent(hwnd); }
  bool Valid(int i) const { return i >= 0 && i < Count(); }
  RECT Client() const {
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
  }
  int HeightOf(int i) const { return Variable() && Valid(i) ? items[size_t(i)].height : itemHeight; }

  void FontHeight() {
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, DrawFont());
    TEXTMETRIC tm;
    if (GetTextMetrics(dc, &tm)) itemHeight = std::max<int>(1, tm.tmHeight);
    DeleteDC(dc);
  }

  void Measure(int index, MEASUREITEMSTRUCT& mis) {
    mis.CtlType = ODT_LISTBOX;
    mis.CtlID = UINT(GetDlgCtrlID(hwnd));
    mis.itemID = UINT(index);
    mis.itemWidth = UINT(Client().right);
    mis.itemHeight = UINT(itemHeight);
    mis.itemData = Valid(index) ? items[size_t(index)].data : 0;
    HWND parent = DrawTarget();
    if (parent) SendMessage(parent, WM_MEASUREITEM, WPARAM(mis.CtlID), reinterpret_cast<LPARAM>(&mis));
  }

  // Items shown whole from the top index.
  int PageItems() const {
    if (MultiColumn()) return RowsPerColumn() * VisibleColumns();
    const int h = Client().bottom;
    int y = 0, n = 0;
    for (int i = topIndex; i < Count(); ++i) {
      y += HeightOf(i);
      if (y > h) break;
      ++n;
    }
    if (n == 0) n = Variable() ? 1 : std::max(1, h / std::max(1, itemHeight));
    return n;
  }

  // The largest top index that still fills the view.
  int MaxTop() const {
    if (MultiColumn()) return std::max(0, ColumnCount() - VisibleColumns()) * RowsPerColumn();
    const int h = Client().bottom;
    int y = 0, i = Count();
    while (i > 0 && y + HeightOf(i - 1) <= h) y += HeightOf(--i);
    return std::min(i, std::max(0, Count() - 1));
  }

  RECT ItemRect(int index) const {
    const RECT c = Client();
    if (MultiColumn()) {
      const int rows = RowsPerColumn(), width = ColumnWidth();
      const int column = index / rows - topIndex / rows, row = index % rows;
      return RECT{column * width, row * itemHeight, (column + 1) * width, (row + 1) * itemHeight};
    }
    int y = 0;
    if (!Variable()) {
      // Rows of one height: the place is a product, whatever the distance from the top.
      const long long at = (static_cast<long long>(index) - topIndex) * itemHeight;
      y = int(std::clamp<long long>(at, -(1LL << 30), 1LL << 30));
    } else if (index >= topIndex)
      for (int i = topIndex; i < index; ++i) y += HeightOf(i);
    else
      for (int i = index; i < topIndex; ++i) y -= HeightOf(i);
    return RECT{-xOffset, y, std::max<LONG>(c.right, extent) - xOffset, y + HeightOf(index)};
  }

  int ItemAt(int x, int y, bool* outside) const {
    int top = 0;
    if (outside) *outside = false;
    if (MultiColumn()) {
      const int rows = RowsPerColumn();
      const int column = std::max(0, x) / std::max(1, ColumnWidth());
      const int row = std::clamp(y / std::max(1, itemHeight), 0, rows - 1);
      const int i = (topIndex / rows + column) * rows + row;
      if (outside) *outside = x < 0 || y < 0 || y >= rows * itemHeight || i >= Count();
      return std::clamp(i, 0, std::max(0, Count() - 1));
    }
    if (y < 0) {
      if (outside) *outside = true;
      return std::max(0, topIndex - 1);
    }
    if (!Variable()) {
      const long long i = topIndex + static_cast<long long>(y) / std::max(1, itemHeight);
      if (i < Count()) return int(i);
      if (outside) *outside = true;
      return Count() - 1;
    }
    for (int i = topIndex; i < Count(); ++i) {
      if (y < top + HeightOf(i)) return i;
      top += HeightOf(i);
    }
    if (outside) *outside = true;
    return Count() - 1;
  }

  void UpdateScrollBars() {
    if (MultiColumn()) {
      // The columns scroll sideways, one column a step.
      SCROLLINFO si;
      si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
      si.nMin = 0;
      si.nMax = std::max(0, ColumnCount() - 1);
      si.nPage = UINT(VisibleColumns());
      si.nPos = topIndex / RowsPerColumn();
      SetScrollInfo(hwnd, SB_HORZ, &si, TRUE);
      return;
    }
    if (vBar) {
      SCROLLINFO si;
      si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
      if (St() & LBS_DISABLENOSCROLL) si.fMask |= SIF_DISABLENOSCROLL;
      si.nMin = 0;
      si.nMax = std::max(0, Count() - 1);
      si.nPage = UINT(PageItems());
      si.nPos = topIndex;
      SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
    }
    if (hBar) {
      SCROLLINFO si;
      si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
      si.nMin = 0;
      si.nMax = std::max(0, extent - 1);
      si.nPage = UINT(std::max<LONG>(0, Client().right));
      si.nPos = xOffset;
      SetScrollInfo(hwnd, SB_HORZ, &si, TRUE);
    }
  }

  void Redraw() {
    UpdateScrollBars();
    InvalidateRect(hwnd, nullptr, TRUE);
  }

  void SetTop(int top) {
    top = std::clamp(top, 0, MaxTop());
    if (MultiColumn()) top -= top % RowsPerColumn();  // a column starts at the left edge
    if (top == topIndex) return;
    topIndex = top;
    Redraw();
  }

  void EnsureVisible(int index) {
    if (!Valid(index)) return;
    if (MultiColumn()) {
      const int rows = RowsPerColumn(), column = index / rows, first = topIndex / rows;
      if (column < first) SetTop(column * rows);
      else if (column >= first + VisibleColumns()) SetTop((column - VisibleColumns() + 1) * rows);
      return;
    }
    if (index < topIndex) {
      SetTop(index);
      return;
    }
    // The lowest top that still shows the item whole (the item itself when it is taller than
    // the list): rows are added upwards from it while they fit, never past the current top.
    const int h = Client().bottom;
    int top = index, y = HeightOf(index);
    while (top > topIndex && y + HeightOf(top - 1) <= h) y += HeightOf(--top);
    SetTop(top);
  }

  void NotifySel() {
    if (St() & LBS_NOTIFY) Notify(hwnd, LBN_SELCHANGE);
  }

  // Selection changes; true when anything changed.
  bool SelectOnly(int index) {
    bool changed = false;
    for (int i = 0; i < Count(); ++i) {
      const bool want = i == index;
      if (items[size_t(i)].selected != want) {
        items[size_t(i)].selected = want;
        changed = true;
      }
    }
    return changed;
  }
  bool SelectRange(int a, int b, bool select, bool clearOthers) {
    if (a > b) std::swap(a, b);
    bool changed = false;
    for (int i = 0; i < Count(); ++i) {
      const bool inRange = i >= a && i <= b;
      bool want = items[size_t(i)].selected;
      if (inRange) want = select;
      else if (clearOthers) want = false;
      if (items[size_t(i)].selected != want) {
        items[size_t(i)].selected = want;
        changed = true;
      }
    }
    return changed;
  }

  bool SetCurSel(int index) {
    if (!Valid(index)) index = -1;
    const bool changed = curSel != index;
    curSel = index;
    if (index >= 0) caret = anchor = index;
    return changed;
  }

  // A user's choice of item (mouse or keyboard): shift/ctrl as the selection mode wants.
  void Choose(int index, bool shift, bool ctrl, bool toggle) {
    if (!Valid(index) || NoSel()) return;
    bool changed = false;
    if (!Multi()) {
      changed = SetCurSel(index);
    } else if (Extended()) {
      if (shift) changed = SelectRange(anchor, index, true, !ctrl);
      else if (ctrl && toggle) {
        items[size_t(index)].selected = !items[size_t(index)].selected;
        anchor = index;
        changed = true;
      } else if (!ctrl) {
        changed = SelectOnly(index);
        anchor = index;
      }
    } else if (toggle) {  // multiple selection: a click or space toggles
      items[size_t(index)].selected = !items[size_t(index)].selected;
      changed = true;
    }
    caret = index;
    EnsureVisible(index);
    InvalidateRect(hwnd, nullptr, TRUE);
    if (changed) NotifySel();
  }

  void FixAfterDelete(int index) {
    auto fix = [&](int& i, bool clampToEnd) {
      if (i > index) --i;
      else if (i == index) i = clampToEnd ? std::min(index, Count() - 1) : -1;
    };
    fix(curSel, false);
    fix(caret, true);
    fix(anchor, true);
    caret = std::max(0, caret);
    anchor = std::max(0, anchor);
    topIndex = std::clamp(topIndex, 0, MaxTop());
  }

  int Insert(int index, const char* textOrData, LPARAM raw) {
    TItem item;
    if (HasStrings()) item.text = textOrData ? textOrData : "";
    else item.data = ULONG_PTR(raw);
    if (index < 0) {
      index = Count();
      if ((St() & LBS_SORT) && HasStrings()) {
        index = int(std::upper_bound(items.begin(), items.end(), item.text,
                                     [](const std::string& t, const TItem& it) {
                                       return AnsiCompareText(t, it.text) < 0;
                                     }) -
                    items.begin());
      }
    }
    if (index > Count()) return LB_ERR;
    items.insert(items.begin() + index, std::move(item));
    TextsChanged();
    if (curSel >= index) ++curSel;
    if (Count() > 1 && caret >= index) ++caret;
    if (Count() > 1 && anchor >= index) ++anchor;
    if (Variable()) {
      MEASUREITEMSTRUCT mis;
      Measure(index, mis);
      items[size_t(index)].height = int(mis.itemHeight);
    }
    Redraw();
    return index;
  }

  // The first search after a change walks the items; a second one without a change in between
  // builds the index, which answers from then on until the items change.
  int Find(int start, const char* text, bool exact) {
    if (!text || Count() == 0) return LB_ERR;
    const std::string want = AnsiUpperCase(text);
    const int first = start < 0 || start >= Count() ? 0 : start + 1;
    if (!searchIndex.Built() && !searchedSinceChange) {
      searchedSinceChange = true;
      for (int k = 0; k < Count(); ++k) {
        const int i = (first + k) % Count();
        const std::string have = AnsiUpperCase(items[size_t(i)].text);
        if (exact ? have == want : have.compare(0, want.size(), want) == 0) return i;
      }
      return LB_ERR;
    }
    if (!searchIndex.Built()) {
      std::vector<std::string> folded;
      folded.reserve(items.size());
      for (const TItem& item : items) folded.push_back(AnsiUpperCase(item.text));
      searchIndex.Build(std::move(folded));
    }
    const int found = searchIndex.Find(want, first, exact);
    return found >= 0 ? found : LB_ERR;
  }
  void TextsChanged() {
    searchIndex.Clear();
    searchedSinceChange = false;
  }

  void TypeAhead(uint32_t ch) {
    const DWORD now = GetTickCount();
    if (now - typedAt >= kTypeAheadMs) typed.clear();
    typedAt = now;
    typed.push_back(char32_t(ch));
    std::string prefix;
    for (char32_t c : typed) {
      // Append the code point as UTF-8.
      if (c < 0x80) prefix.push_back(char(c));
      else if (c < 0x800) { prefix.push_back(char(0xC0 | (c >> 6))); prefix.push_back(char(0x80 | (c & 0x3F))); }
      else if (c < 0x10000) {
        prefix.push_back(char(0xE0 | (c >> 12)));
        prefix.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        prefix.push_back(char(0x80 | (c & 0x3F)));
      } else {
        prefix.push_back(char(0xF0 | (c >> 18)));
        prefix.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        prefix.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        prefix.push_back(char(0x80 | (c & 0x3F)));
      }
    }
    // A longer prefix may stay on the current item; a first letter moves on.
    const int from = typed.size() > 1 ? (Multi() ? caret : curSel) - 1 : (Multi() ? caret : curSel);
    const int found = Find(from, prefix.c_str(), false);
    if (found >= 0) Choose(found, false, false, false);
  }

  void DrawItemOwner(HDC dc, int index, const RECT& r, UINT action) {
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_LISTBOX;
    dis.CtlID = UINT(GetDlgCtrlID(hwnd));
    dis.itemID = UINT(index);
    dis.itemAction = action;
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    dis.rcItem = r;
    if (Valid(index)) {
      dis.itemData = HasStrings() ? items[size_t(index)].data : items[size_t(index)].data;
      if (Multi() ? items[size_t(index)].selected : index == curSel) dis.itemState |= ODS_SELECTED;
    }
    if (focused && (index == caret || !Valid(index))) dis.itemState |= ODS_FOCUS;
    if (!IsWindowEnabled(hwnd)) dis.itemState |= ODS_DISABLED;
    HWND parent = DrawTarget();
    if (parent) SendMessage(parent, WM_DRAWITEM, WPARAM(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
  }

  void Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    const bool enabled = IsWindowEnabled(hwnd);
    HBRUSH brush = ControlColours(hwnd, dc, WM_CTLCOLORLISTBOX, enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT,
                                  COLOR_WINDOW);
    const RECT client = Client();
    FillRect(dc, &client, brush);
    const COLORREF text = GetTextColor(dc);
    HGDIOBJ oldFont = SelectObject(dc, DrawFont());
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    if (Count() == 0 && OwnerDraw() && focused) {
      RECT r{0, 0, client.right, itemHeight};
      DrawItemOwner(dc, -1, r, ODA_FOCUS);
    }
    const std::vector<INT> tabs = (St() & LBS_USETABSTOPS) ? TabStopPixels() : std::vector<INT>{};
    for (int i = topIndex; i < Count(); ++i) {
      const RECT r = ItemRect(i);
      if (MultiColumn() ? r.left >= client.right : r.top >= client.bottom) break;
      if (OwnerDraw()) {
        const int saved = SaveDC(dc);
        DrawItemOwner(dc, i, r, ODA_DRAWENTIRE);
        RestoreDC(dc, saved);
        continue;
      }
      const bool sel = Multi() ? items[size_t(i)].selected : i == curSel;
      if (sel) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, sel ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
      RECT tr{r.left + 2, r.top, r.right, r.bottom};
      if (tabs.empty()) {
        DrawText(dc, items[size_t(i)].text, &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
      } else {
        // Tab stops are measured from the item's left edge.
        TEXTMETRIC tm;
        const int height = GetTextMetrics(dc, &tm) ? int(tm.tmHeight) : 0;
        TabbedTextOut(dc, tr.left, tr.top + (tr.bottom - tr.top - height) / 2, items[size_t(i)].text, int(tabs.size()),
                      tabs.data(), tr.left);
      }
      if (focused && i == caret) {
        SetTextColor(dc, sel ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, sel ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_WINDOW));
        DrawFocusRect(dc, &r);
      }
    }
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
  }
};

int ListBoxArg(WPARAM w) { return int(intptr_t(w)); }

LRESULT ListBoxState::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  ListBoxState& b = *this;
  switch (msg) {
    case WM_SIZE:
      b.topIndex = std::clamp(b.topIndex, 0, b.MaxTop());
      b.Redraw();
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: b.Paint(); return 0;
    case WM_NCPAINT: {
      const LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      PaintThemedClientEdge(hwnd, IsWindowEnabled(hwnd) ? 1 : 4);
      return r;
    }

    // ---- Items -------------------------------------------------------------------------------
    case kLbSetDrawTarget:
      b.drawTarget = reinterpret_cast<HWND>(wParam);
      return 0;
    case LB_ADDSTRING:
      if (b.St() & LBS_NODATA) return LB_ERR;
      return b.Insert(-1, reinterpret_cast<const char*>(lParam), lParam);
    case LB_INSERTSTRING: {
      if (b.St() & LBS_NODATA) return LB_ERR;
      const int index = ListBoxArg(wParam);
      return b.Insert(index < 0 ? b.Count() : index, reinterpret_cast<const char*>(lParam), lParam);
    }
    case LB_DELETESTRING: {
      const int index = ListBoxArg(wParam);
      if (!b.Valid(index)) return LB_ERR;
      b.items.erase(b.items.begin() + index);
      b.TextsChanged();
      b.FixAfterDelete(index);
      b.Redraw();
      return b.Count();
    }
    case LB_RESETCONTENT:
      b.items.clear();
      b.TextsChanged();
      b.curSel = -1;
      b.caret = b.anchor = b.topIndex = 0;
      b.Redraw();
      return 0;
    case LB_GETCOUNT: return b.Count();
    case LB_GETTEXT: {
      const int index = ListBoxArg(wParam);
      if (!b.Valid(index) || !lParam) return LB_ERR;
      if (!b.HasStrings()) {
        *reinterpret_cast<ULONG_PTR*>(lParam) = b.items[size_t(index)].data;
        return sizeof(ULONG_PTR);
      }
      const std::string& t = b.items[size_t(index)].text;
      return CopyText(t, reinterpret_cast<char*>(lParam), int(t.size()) + 1);
    }
    case LB_GETTEXTLEN: {
      const int index = ListBoxArg(wParam);
      if (!b.Valid(index)) return LB_ERR;
      return b.HasStrings() ? LRESULT(b.items[size_t(index)].text.size()) : LRESULT(sizeof(ULONG_PTR));
    }
    case LB_GETITEMDATA: {
      const int index = ListBoxArg(wParam);
      return b.Valid(index) ? LRESULT(b.items[size_t(index)].data) : LB_ERR;
    }
    case LB_SETITEMDATA: {
      const int index = ListBoxArg(wParam);
      if (!b.Valid(index)) return LB_ERR;
      b.items[size_t(index)].data = ULONG_PTR(lParam);
      return TRUE;
    }
    case LB_SETCOUNT: {
      // Virtual lists (LBS_NODATA): only the number of items; the owner draws them.
      if (!(b.St() & LBS_NODATA)) return LB_ERR;
      const int n = std::max(0, ListBoxArg(wParam));
      b.items.resize(size_t(n));
      b.TextsChanged();
      if (b.curSel >= n) b.curSel = -1;
      b.caret = std::clamp(b.caret, 0, std::max(0, n - 1));
      b.anchor = std::clamp(b.anchor, 0, std::max(0, n - 1));
      b.topIndex = std::clamp(b.topIndex, 0, b.MaxTop());
      b.Redraw();
      return 0;
    }
    case LB_INITSTORAGE:
      b.items.reserve(b.items.size() + size_t(std::max(0, ListBoxArg(wParam))));
      return b.Count();

    // ---- Selection --------------------------------------------------------------------------------
    case LB_SETCURSEL: {
      if (b.Multi()) return LB_ERR;
      const int index = ListBoxArg(wParam);
      b.SetCurSel(index);
      if (b.Valid(index)) b.EnsureVisible(index);
      InvalidateRect(hwnd, nullptr, TRUE);
      return b.Valid(index) ? index : LB_ERR;
    }
    case LB_GETCURSEL:
      if (b.Multi()) return b.Count() ? b.caret : LB_ERR;
      return b.curSel;
    case LB_SETSEL: {
      if (!b.Multi()) return LB_ERR;
      const int index = int(lParam);
      if (index == -1) b.SelectRange(0, b.Count() - 1, wParam != 0, false);
      else if (b.Valid(index)) {
        b.items[size_t(index)].selected = wParam != 0;
        b.caret = b.anchor = index;
      } else return LB_ERR;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case LB_GETSEL: {
      const int index = ListBoxArg(wParam);
      if (!b.Valid(index)) return LB_ERR;
      return b.Multi() ? (b.items[size_t(index)].selected ? 1 : 0) : (index == b.curSel ? 1 : 0);
    }
    case LB_GETSELCOUNT: {
      if (!b.Multi()) return LB_ERR;
      return std::count_if(b.items.begin(), b.items.end(), [](const TItem& i) { return i.selected; });
    }
    case LB_GETSELITEMS: {
      if (!b.Multi()) return LB_ERR;
      int* out = reinterpret_cast<int*>(lParam);
      const int max = ListBoxArg(wParam);
      int n = 0;
      for (int i = 0; i < b.Count() && n < max && out; ++i)
        if (b.items[size_t(i)].selected) out[n++] = i;
      return n;
    }
    case LB_SELITEMRANGE: {
      if (!b.Multi()) return LB_ERR;
      const int first = LOWORD(uintptr_t(lParam)), last = HIWORD(uintptr_t(lParam));
      b.SelectRange(std::min(first, b.Count() - 1), std::min(last, b.Count() - 1), wParam != 0, false);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case LB_SELITEMRANGEEX: {
      if (!b.Multi()) return LB_ERR;
      const int first = ListBoxArg(wParam), last = int(lParam);
      if (first <= last) b.SelectRange(first, std::min(last, b.Count() - 1), true, false);
      else b.SelectRange(last, std::min(first, b.Count() - 1), false, false);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case LB_SETCARETINDEX: {
      const int index = ListBoxArg(wParam);
      if (!b.Valid(index)) return LB_ERR;
      b.caret = index;
      b.EnsureVisible(index);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case LB_GETCARETINDEX: return b.Count() ? b.caret : 0;
    case LB_SETANCHORINDEX: {
      const int index = ListBoxArg(wParam);
      if (!b.Valid(index)) return LB_ERR;
      b.anchor = index;
      return 0;
    }
    case LB_GETANCHORINDEX: return b.anchor;
    case LB_FINDSTRING: return b.Find(ListBoxArg(wParam), reinterpret_cast<const char*>(lParam), false);
    case LB_FINDSTRINGEXACT: return b.Find(ListBoxArg(wParam), reinterpret_cast<const char*>(lParam), true);
    case LB_SELECTSTRING: {
      if (b.Multi()) return LB_ERR;
      const int found = b.Find(ListBoxArg(wParam), reinterpret_cast<const char*>(lParam), false);
      if (found >= 0) {
        b.SetCurSel(found);
        b.EnsureVisible(found);
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return found;
    }

    // ---- Geometry ---------------------------------------------------------------------------------
    case LB_SETTOPINDEX: {
      const int index = ListBoxArg(wParam);
      if (index < 0 || (index >= b.Count() && b.Count() > 0)) return LB_ERR;
      b.SetTop(index);
      return 0;
    }
    case LB_GETTOPINDEX: return b.topIndex;
    case LB_SETITEMHEIGHT: {
      const int h = int(LOWORD(uintptr_t(lParam)));
      if (h <= 0 || h > 255) return LB_ERR;
      if (b.Variable()) {
        const int index = ListBoxArg(wParam);
        if (!b.Valid(index)) return LB_ERR;
        b.items[size_t(index)].height = h;
      } else {
        b.itemHeight = h;
      }
      b.topIndex = std::clamp(b.topIndex, 0, b.MaxTop());
      b.Redraw();
      return 0;
    }
    case LB_GETITEMHEIGHT: {
      const int index = ListBoxArg(wParam);
      if (b.Variable()) return b.Valid(index) ? b.items[size_t(index)].height : LB_ERR;
      return b.itemHeight;
    }
    case LB_GETITEMRECT: {
      const int index = ListBoxArg(wParam);
      RECT* r = reinterpret_cast<RECT*>(lParam);
      if (!r || (!b.Valid(index) && !(index == 0 && b.Count() == 0))) return LB_ERR;
      *r = b.ItemRect(index);
      return 1;
    }
    case LB_ITEMFROMPOINT: {
      if (b.Count() == 0) return MAKELONG(0, 1);
      bool outside = false;
      const int x = GET_X_LPARAM(lParam);
      const int i = b.ItemAt(x, GET_Y_LPARAM(lParam), &outside);
      if (x < 0 || x >= b.Client().right) outside = true;
      return MAKELONG(i, outside ? 1 : 0);
    }
    case LB_SETHORIZONTALEXTENT:
      b.extent = std::max(0, ListBoxArg(wParam));
      b.xOffset = std::clamp(b.xOffset, 0, std::max(0, b.extent - int(b.Client().right)));
      b.Redraw();
      return 0;
    case LB_GETHORIZONTALEXTENT: return b.extent;
    case LB_SETCOLUMNWIDTH:
      b.columnWidth = std::max(0, ListBoxArg(wParam));
      b.topIndex = std::clamp(b.topIndex, 0, b.MaxTop());
      b.Redraw();
      return TRUE;
    case LB_SETTABSTOPS: {
      if (!(b.St() & LBS_USETABSTOPS)) return FALSE;
      const int count = ListBoxArg(wParam);
      const INT* stops = reinterpret_cast<const INT*>(lParam);
      if (count < 0 || (count > 0 && !stops)) return FALSE;
      b.tabStops.assign(stops, stops + count);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }

    // ---- Input ---------------------------------------------------------------------------------------
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // A list that holds the focus by its own account keeps it where it is: a drop-down list
      // told WM_SETFOCUS draws as focused while its editor keeps the keyboard.
      if (!b.focused) SetFocus(hwnd);
      bool outside = false;
      const int i = b.ItemAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), &outside);
      if (!b.Valid(i)) return 0;
      if (msg == WM_LBUTTONDBLCLK) {
        if (b.St() & LBS_NOTIFY) Notify(hwnd, LBN_DBLCLK);
        return 0;
      }
      if (outside) return 0;
      b.Choose(i, (wParam & MK_SHIFT) != 0, (wParam & MK_CONTROL) != 0, true);
      b.tracking = true;
      SetCapture(hwnd);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (b.tracking && GetCapture() == hwnd) {
        const int i = b.ItemAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), nullptr);
        if (b.Valid(i) && i != b.caret) {
          if (!b.Multi()) b.Choose(i, false, false, false);
          else if (b.Extended()) b.Choose(i, true, (wParam & MK_CONTROL) != 0, false);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (b.tracking) {
        b.tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED: b.tracking = false; return 0;
    case WM_KEYDOWN: {
      if (b.Count() == 0) return 0;
      const bool shift = ShiftDown(), ctrl = CtrlDown();
      const int from = b.Multi() ? b.caret : std::max(0, b.curSel);
      int to = from;
      switch (wParam) {
        case VK_UP: to = from - 1; break;
        case VK_DOWN: to = b.curSel < 0 && !b.Multi() ? 0 : from + 1; break;
        case VK_PRIOR: to = from - std::max(1, b.PageItems() - 1); break;
        case VK_NEXT: to = from + std::max(1, b.PageItems() - 1); break;
        case VK_HOME: to = 0; break;
        case VK_END: to = b.Count() - 1; break;
        case VK_LEFT:
        case VK_RIGHT:
          // In columns the side keys go a column over; in one column, one item.
          if (b.MultiColumn()) to = from + (wParam == VK_LEFT ? -1 : 1) * b.RowsPerColumn();
          else to = from + (wParam == VK_LEFT ? -1 : 1);
          break;
        case VK_SPACE:
          if (b.Multi() && (!b.Extended() || ctrl)) b.Choose(b.caret, false, true, true);
          return 0;
        default: return 0;
      }
      to = std::clamp(to, 0, b.Count() - 1);
      if (b.Multi() && (ctrl || !b.Extended()) && !shift) {
        b.caret = to;  // the focus moves alone
        b.EnsureVisible(to);
        InvalidateRect(hwnd, nullptr, TRUE);
      } else {
        b.Choose(to, shift, false, false);
      }
      return 0;
    }
    case WM_CHAR:
      if (wParam >= 32 && b.HasStrings()) b.TypeAhead(uint32_t(wParam));
      return 0;
    case WM_MOUSEWHEEL:
      if (b.MultiColumn()) b.SetTop(b.topIndex - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * b.RowsPerColumn());
      else b.SetTop(b.topIndex - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3);
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL: {
      if (msg == WM_HSCROLL && b.MultiColumn()) {
        const int rows = b.RowsPerColumn();
        int column = b.topIndex / rows;
        switch (LOWORD(wParam)) {
          case SB_LINEUP: --column; break;
          case SB_LINEDOWN: ++column; break;
          case SB_PAGEUP: column -= b.VisibleColumns(); break;
          case SB_PAGEDOWN: column += b.VisibleColumns(); break;
          case SB_TOP: column = 0; break;
          case SB_BOTTOM: column = b.ColumnCount(); break;
          case SB_THUMBTRACK:
          case SB_THUMBPOSITION: column = HIWORD(wParam); break;
          default: return 0;
        }
        b.SetTop(std::max(0, column) * rows);
        return 0;
      }
      const bool vert = msg == WM_VSCROLL;
      const int line = vert ? 1 : 8;
      const int page = vert ? std::max(1, b.PageItems() - 1) : std::max(1, int(b.Client().right));
      int pos = vert ? b.topIndex : b.xOffset;
      switch (LOWORD(wParam)) {
        case SB_LINEUP: pos -= line; break;
        case SB_LINEDOWN: pos += line; break;
        case SB_PAGEUP: pos -= page; break;
        case SB_PAGEDOWN: pos += page; break;
        case SB_TOP: pos = 0; break;
        case SB_BOTTOM: pos = INT32_MAX / 2; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: pos = HIWORD(wParam); break;
        default: return 0;
      }
      if (vert) {
        b.SetTop(pos);
      } else {
        pos = std::clamp(pos, 0, std::max(0, b.extent - int(b.Client().right)));
        if (pos != b.xOffset) {
          b.xOffset = pos;
          b.Redraw();
        }
      }
      return 0;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterListBoxClass() {
  RegisterControlClass(WC_LISTBOX, ControlProc<ListBoxState>, CS_DBLCLKS | CS_GLOBALCLASS);
}

}  // namespace bx_controls
