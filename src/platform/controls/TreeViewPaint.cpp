// Painting the tree view: lines, buttons, state and item images, labels, custom draw.

#include "platform/controls/TreeViewInternal.h"

#include <algorithm>

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"

namespace bx_controls {

COLORREF TreeViewState::LineColour() const { return lines == CLR_NONE ? GetSysColor(COLOR_GRAYTEXT) : lines; }

void TreeViewState::DottedH(HDC dc, int x1, int x2, int y, COLORREF c) {
  for (int x = x1; x <= x2; ++x)
    if (((x + y) & 1) == 0) SetPixelV(dc, x, y, c);
}

void TreeViewState::DottedV(HDC dc, int x, int y1, int y2, COLORREF c) {
  for (int y = y1; y <= y2; ++y)
    if (((x + y) & 1) == 0) SetPixelV(dc, x, y, c);
}

void TreeViewState::Paint() {
  NMTVCUSTOMDRAW cd;
  PaintView(cd.nmcd, [this](HDC dc, const RECT& client, LRESULT wants) {
    // The rows on screen, taken before painting: a callback may change the rows meanwhile.
    const int shown = client.bottom / std::max(1, ItemHeight()) + 1;
    std::vector<Item*> paintRows;
    for (int r = top; r < int(Rows().size()) && r < top + shown; ++r) paintRows.push_back(rows[size_t(r)]);
    int r = top;
    for (Item* i : paintRows) {
      if (Live(i)) PaintItem(dc, i, r, wants, client);
      ++r;
    }
  });
}

void TreeViewState::PaintItem(HDC dc, Item* i, int row, LRESULT wants, const RECT& client) {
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
    FillSolid(dc, box, BackColour());
    TGdiObject<HBRUSH> frame(CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW)));
    FrameRect(dc, &box, frame);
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
    FillSolid(dc, label, textBack);
  }
  bool isHot = i == hot && (style & TVS_TRACKSELECT) && !showSel;
  if (isHot && textColour == TextColour()) textColour = GetSysColor(COLOR_HOTLIGHT);
  SetTextColor(dc, IsWindowEnabled(hwnd) ? textColour : GetSysColor(COLOR_GRAYTEXT));
  RECT textRect{label.left + 2, label.top, label.right, label.bottom};
  // The hot item's label is underlined.
  TGdiObject<HFONT> underline;
  LOGFONT lf;
  if (isHot && GetObject(GetCurrentObject(dc, OBJ_FONT), sizeof(lf), &lf)) {
    lf.lfUnderline = 1;
    underline.Reset(CreateFontIndirect(&lf));
  }
  {
    TSelectObject underlined(dc, underline);
    DrawText(dc, text, &textRect, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  if (i == caret && focused && !edit) {
    // Black and white make the frame's pattern: every other pixel inverted, a dotted frame on
    // any colour.
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    DrawFocusRect(dc, &label);
  }
  if (itemWants & CDRF_NOTIFYPOSTPAINT) {
    cd.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
    Notify(NM_CUSTOMDRAW, &cd.nmcd.hdr);
  }
}

}  // namespace bx_controls
