// The list view's metrics, the four views' layouts, scrolling and hit testing.

#include "platform/controls/ListViewInternal.h"

#include <algorithm>

#include "platform/gdi/Rects.h"

namespace bx_controls {

int ListViewState::RowHeight() {
  int h = TextHeight() + 3;
  int cx = 0, cy = 0;
  if (ImageList_GetIconSize(small, &cx, &cy)) h = std::max(h, cy + 1);
  if (ImageList_GetIconSize(stateList, &cx, &cy)) h = std::max(h, cy + 1);
  return h + (h & 1);
}

SIZE ListViewState::Cell() {
  if (View() == LVS_SMALLICON) return SIZE{ListWidth(), RowHeight()};
  int cx = 32, cy = 32;
  ImageList_GetIconSize(normal, &cx, &cy);
  return SIZE{std::max(cx + 16, 76), cy + TextHeight() + 12};
}

int ListViewState::ListWidth() {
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

int ListViewState::CellFor(int textWidth) {
  int cx = 0, cy = 0;
  int icons = (ImageList_GetIconSize(small, &cx, &cy) ? cx + 2 : 0) + (ImageList_GetIconSize(stateList, &cx, &cy) ? cx : 0);
  return std::clamp(icons + textWidth + 10, 40, 480);
}

void ListViewState::RemeasureLabels() {
  for (auto& it : items) it.labelWidth = -1;
  measuredCx = 0;
}

int ListViewState::PerRow() {
  if (!Grid()) return 1;
  RECT rc;
  GetClientRect(hwnd, &rc);
  return std::max(1, int(rc.right) / std::max(1, int(Cell().cx)));
}

int ListViewState::RowsPerColumn() {
  RECT rc;
  GetClientRect(hwnd, &rc);
  return std::max(1, int(rc.bottom) / std::max(1, RowHeight()));
}

int ListViewState::ContentWidth() {
  if (View() == LVS_REPORT) return ColumnsWidth();
  if (View() == LVS_LIST) return (Count() + RowsPerColumn() - 1) / RowsPerColumn() * ListWidth();
  return 0;
}

int ListViewState::MaxX() {
  RECT rc;
  GetClientRect(hwnd, &rc);
  int over = std::max(0, ContentWidth() - int(rc.right));
  if (View() != LVS_LIST) return over;
  int cw = std::max(1, ListWidth());
  return (over + cw - 1) / cw * cw;
}

std::pair<int, int> ListViewState::VisibleRange() {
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

int ListViewState::VisibleUnits() {
  RECT rc;
  GetClientRect(hwnd, &rc);
  return std::max(0, (int(rc.bottom) - HeaderHeight()) / std::max(1, UnitHeight()));
}

int ListViewState::ColumnsWidth() {
  int w = 0;
  for (auto& c : columns) w += c.cx;
  return w;
}

TGeometry ListViewState::Geometry(int i) {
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

void ListViewState::UpdateScrollBars() {
  if (inScrollUpdate) return;
  inScrollUpdate = true;
  top = std::clamp(top, 0, MaxTop());
  if (!(Style() & LVS_NOSCROLL)) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    int width = ContentWidth();
    xOffset = std::clamp(xOffset, 0, MaxX());
    if (View() == LVS_LIST) width = std::max(width, MaxX() + int(rc.right));
    SetScrollBars(false, Units(), VisibleUnits(), width);
  }
  inScrollUpdate = false;
}

void ListViewState::Changed() {
  UpdateScrollBars();
  InvalidateRect(hwnd, nullptr, TRUE);
}

void ListViewState::EnsureVisible(int i) {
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
  ScrollToShow(i / PerRow(), std::max(1, VisibleUnits()));
}

int ListViewState::HitTest(LVHITTESTINFO* ht, bool sub) {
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

int ListViewState::ColumnAt(int x) {
  int left = -xOffset;
  for (size_t c = 0; c < columns.size(); ++c) {
    if (x >= left && x < left + columns[c].cx) return int(c);
    left += columns[c].cx;
  }
  return -1;
}

}  // namespace bx_controls
