// The tree view's rows, metrics, scrolling and hit testing.

#include "platform/controls/TreeViewInternal.h"

#include <algorithm>

#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Text.h"

namespace bx_controls {

const std::vector<TreeItem*>& TreeViewState::Rows() {
  if (rowsDirty) {
    rows.clear();
    AddRows(&root);
    rowsDirty = false;
    rowHintsValid = true;
  }
  return rows;
}

void TreeViewState::AddRows(Item* parent) {
  // Depth first with an explicit stack of (folder, next child): as deep as the expanded branches.
  std::vector<std::pair<Item*, size_t>> stack{{parent, 0}};
  while (!stack.empty()) {
    auto& [at, next] = stack.back();
    if (next >= at->kids.size()) {
      stack.pop_back();
      continue;
    }
    Item* k = at->kids[next++].get();
    k->rowAt = rows.size();
    rows.push_back(k);
    if (k->state & TVIS_EXPANDED) stack.emplace_back(k, 0);
  }
}

int TreeViewState::RowOf(Item* i) {
  const auto& r = Rows();
  if (i && i->rowAt < r.size() && r[i->rowAt] == i) return int(i->rowAt);
  if (!rowHintsValid) {
    for (size_t n = 0; n < r.size(); ++n) r[n]->rowAt = n;
    rowHintsValid = true;
    if (i && i->rowAt < r.size() && r[i->rowAt] == i) return int(i->rowAt);
  }
  return -1;
}

int TreeViewState::ItemHeight() {
  if (fixedHeight > 0) return fixedHeight;
  if (heightCache > 0) return heightCache;
  int h = TextHeight() + 3;
  int cx = 0, cy = 0;
  if (ImageList_GetIconSize(images, &cx, &cy)) h = std::max(h, cy + 1);
  if (ImageList_GetIconSize(stateImages, &cx, &cy)) h = std::max(h, cy + 1);
  if (!(Style() & TVS_NONEVENHEIGHT)) h += h & 1;
  heightCache = h;
  return h;
}

int TreeViewState::LabelWidth(Item* i) {
  if (!i->textCallback && i->widthGen == widthGen) return i->width;
  int w = TextWidth(Text(i));
  if (Live(i) && !i->textCallback) {
    i->width = w;
    i->widthGen = widthGen;
  }
  return w;
}

int TreeViewState::VisibleCount() {
  RECT rc;
  GetClientRect(hwnd, &rc);
  return std::max(0, int(rc.bottom) / std::max(1, ItemHeight()));
}

TreeRowParts TreeViewState::Parts(Item* i, int row) {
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

void TreeViewState::UpdateScrollBars() {
  if (inScrollUpdate) return;
  inScrollUpdate = true;
  top = std::clamp(top, 0, MaxTop());
  if (!(Style() & TVS_NOSCROLL)) {
    // The width of the rows on screen, not of every row.
    RECT rc;
    GetClientRect(hwnd, &rc);
    int width = 0;
    const int shown = VisibleCount() + 1;
    for (int r = top; r < int(Rows().size()) && r < top + shown; ++r) {
      TParts p = Parts(rows[size_t(r)], r);
      width = std::max(width, p.labelX + p.labelW + xOffset);
    }
    if (Style() & TVS_NOHSCROLL) width = 0;
    xOffset = std::clamp(xOffset, 0, std::max(0, width - int(rc.right)));
    SetScrollBars(false, int(Rows().size()), VisibleCount(), width);
  }
  inScrollUpdate = false;
}

void TreeViewState::Changed() {
  Dirty();
  UpdateScrollBars();
  InvalidateRect(hwnd, nullptr, TRUE);
}

void TreeViewState::ScrollRowIntoView(int row) {
  if (row >= 0) ScrollToShow(row, std::max(1, VisibleCount()));
}

HTREEITEM TreeViewState::HitTest(TVHITTESTINFO* info) {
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

BOOL TreeViewState::ItemRect(RECT* rc, bool textOnly) {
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

}  // namespace bx_controls
