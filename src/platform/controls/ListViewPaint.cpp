// Painting the list view: the header, items and subitems, custom draw.

#include "platform/controls/ListViewInternal.h"

#include <algorithm>

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"
#include "platform/controls/ThemeParts.h"
#include "platform/controls/UxTheme.h"

namespace bx_controls {

void ListViewState::Paint() {
  NMLVCUSTOMDRAW cd;
  PaintView(cd.nmcd, [this](HDC dc, const RECT& client, LRESULT wants) {
    const int header = HeaderHeight();
    if (header) PaintHeader(dc, client, header);
    TSaveDC saved(dc);
    IntersectClipRect(dc, 0, header, client.right, client.bottom);
    auto [first, last] = VisibleRange();
    if (OwnerData() && first < last) {
      NMLVCACHEHINT hint;
      hint.iFrom = first;
      hint.iTo = last - 1;
      Notify(LVN_ODCACHEHINT, &hint.hdr);
    }
    for (int i = first; i < last && i < Count(); ++i) PaintItem(dc, i, client, wants);
    if (Count() == 0) PaintEmptyMarkup(dc, RECT{client.left, header, client.right, client.bottom});
  });
}

void ListViewState::PaintEmptyMarkup(HDC dc, const RECT& area) {
  NMLVEMPTYMARKUP markup;
  const LRESULT shown = Notify(LVN_GETEMPTYMARKUP, &markup.hdr);
  if (!shown || Destroyed()) return;
  markup.szMarkup[L_MAX_URL_LENGTH - 1] = 0;
  if (!markup.szMarkup[0]) return;
  // A few pixels below the top, wrapped to the width, in the list's text colour.
  RECT text{area.left + 8, area.top + 8, area.right - 8, area.bottom};
  if (text.right <= text.left) return;
  SetTextColor(dc, TextColour());
  DrawText(dc, markup.szMarkup, &text,
           DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS | ((markup.dwFlags & EMF_CENTERED) ? DT_CENTER : DT_LEFT));
}

void ListViewState::PaintHeader(HDC dc, const RECT& client, int h) {
  // With visual styles the header items are the theme's; the area after the last column is an
  // empty item of its own.
  UxTheme::HTHEME theme = UxTheme::OpenThemeData(hwnd, "Header");
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  if (!theme) FillSolid(dc, RECT{0, 0, client.right, h}, GetSysColor(COLOR_BTNFACE));
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  int x = -xOffset;
  for (auto& c : columns) {
    RECT cell{x, 0, x + c.cx, h};
    if (theme) {
      if (cell.right > 0 && cell.left < client.right)
        UxTheme::DrawThemeBackground(theme, dc, UxTheme::HP_HEADERITEM, UxTheme::HIS_NORMAL, &cell, nullptr);
    } else {
      FillSolid(dc, RECT{cell.right - 1, 2, cell.right, h - 2}, shadow);
    }
    RECT text{cell.left + 6, 0, cell.right - 6, h};
    UINT align = c.fmt == LVCFMT_RIGHT ? DT_RIGHT : c.fmt == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
    DrawText(dc, c.text, &text, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    x += c.cx;
  }
  if (theme) {
    if (x < client.right) {
      RECT rest{x, 0, client.right, h};
      UxTheme::DrawThemeBackground(theme, dc, UxTheme::HP_HEADERITEM, UxTheme::HIS_NORMAL, &rest, nullptr);
    }
    UxTheme::CloseThemeData(theme);
  } else {
    FillSolid(dc, RECT{0, h - 1, client.right, h}, shadow);
  }
}

LRESULT ListViewState::CustomDraw(HDC dc, DWORD stage, int i, int sub, const RECT& rc, UINT itemState, COLORREF& text, COLORREF& back) {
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

void ListViewState::PaintItem(HDC dc, int i, const RECT& client, LRESULT wants) {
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
    if (showSel || mainBack != BackColour()) FillSolid(dc, fullRow && !perSub ? selRect : g.label, mainBack);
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
          if (b != BackColour() && !(rowSel && !perSub)) FillSolid(dc, cell, b);
          SetTextColor(dc, IsWindowEnabled(hwnd) ? t : GetSysColor(COLOR_GRAYTEXT));
          RECT tr{x + 6, g.bounds.top, x + columns[c].cx - 6, g.bounds.bottom};
          UINT a = columns[c].fmt == LVCFMT_RIGHT ? DT_RIGHT : columns[c].fmt == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
          std::string sub = Text(i, columns[c].sub);
          if (!Valid(i)) return;
          DrawText(dc, sub, &tr, a | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
      }
      x += columns[c].cx;
      if (exStyle & LVS_EX_GRIDLINES) FillSolid(dc, RECT{x - 1, g.bounds.top, x, g.bounds.bottom}, GetSysColor(COLOR_BTNFACE));
    }
    if (exStyle & LVS_EX_GRIDLINES)
      FillSolid(dc, RECT{g.bounds.left, g.bounds.bottom - 1, std::max(g.bounds.right, int(client.right)), g.bounds.bottom},
           GetSysColor(COLOR_BTNFACE));
  }
  if (!Valid(i)) return;
  if ((itemState & LVIS_FOCUSED) && focused) DrawFocusRect(dc, &selRect);
  if (itemWants & CDRF_NOTIFYPOSTPAINT) {
    COLORREF t = text, b = back;
    CustomDraw(dc, CDDS_ITEMPOSTPAINT, i, -1, g.bounds, cdState, t, b);
  }
}

}  // namespace bx_controls
