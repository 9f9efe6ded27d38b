#pragma once
// The list view's state and its functions by concern (not for use outside this folder): item
// data and notifications, states, layout and scrolling, painting, keys, mouse and label editing.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls/ItemView.h"
#include "platform/controls/ListView.h"

namespace bx_controls {

constexpr int kListTextBuffer = 1024;
constexpr UINT_PTR kListEditTimer = 1;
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

// Where an item's parts lie.
struct TGeometry {
  RECT bounds{};
  RECT icon{};
  RECT label{};
};

struct ListViewState final : ItemViewState {
  std::vector<TLvItem> items;
  std::vector<TLvColumn> columns;
  HIMAGELIST normal = nullptr, small = nullptr, stateList = nullptr;
  DWORD exStyle = 0;
  int mark = -1;  // the selection mark (anchor of range selections)
  int leftDown = -1;  // the item pressed, until the click ends or a drag starts
  int dragItem = -1;
  bool dragRight = false;
  POINT dragFrom{};
  int tipItem = -1;
  int pendingEdit = -1;
  int editItem = -1;
  int listCx = 0;            // the cell width of the list and small-icon views set by the caller (0: measured)
  int measuredCx = 0;        // the measured one; 0: to be measured again
  std::string typed;         // type-ahead search text
  DWORD typedAt = 0;
  bool clickPending = false;  // a left click whose NM_CLICK comes with the button's release
  int clickSub = 0;

  using ItemViewState::ItemViewState;

  // ---- Messages (ListView.cpp) ----
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  LRESULT HandleListMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleColumnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleScrollMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  void Created() override { UpdateScrollBars(); }
  void Destroying() override;
  void FontChanged(bool redraw) override;

  DWORD Style() const { return WindowStyle(); }
  DWORD View() const { return Style() & LVS_TYPEMASK; }
  // The icon and small-icon views: a grid of cells filled row by row.
  bool Grid() const { return View() == LVS_ICON || View() == LVS_SMALLICON; }
  bool Valid(int i) const { return i >= 0 && i < int(items.size()); }
  int Count() const { return int(items.size()); }

  // ---- Item data and notifications (ListViewItems.cpp) ----
  LRESULT NotifyList(UINT code, int i, UINT newState = 0, UINT oldState = 0, UINT changed = 0, int sub = 0);
  LRESULT NotifyActivate(UINT code, int i, int sub);

  bool OwnerData() const { return Style() & LVS_OWNERDATA; }
  // A subitem's text is asked for when it was set to LPSTR_TEXTCALLBACK, or, never set, when the
  // item's label is asked for.
  static bool IsCallback(const TLvItem& it, int sub);
  std::string Text(int i, int sub);
  void SetText(TLvItem& it, int sub, const char* text);
  // The item's image; for a virtual item or an image callback the parent is asked, and may
  // answer an overlay in the state as well.
  int Image(int i, UINT* overlay);

  // ---- Metrics, layout and scrolling (ListViewLayout.cpp) ----
  int HeaderHeight() { return View() == LVS_REPORT && !(Style() & LVS_NOCOLUMNHEADER) ? TextHeight() + 6 : 0; }
  int RowHeight();
  SIZE Cell();
  // The width of a cell of the list and small-icon views: the caller's (LVM_SETCOLUMNWIDTH), else
  // wide enough for the widest label (a virtual list, whose texts are not at hand, for about 16
  // characters).
  int ListWidth();
  int CellFor(int textWidth);
  void Remeasure() { measuredCx = 0; }
  // A new font: every label is measured again.
  void RemeasureLabels();
  int UnitHeight() { return View() == LVS_ICON ? int(Cell().cy) : RowHeight(); }
  int PerRow();
  // The list view's rows per column: as many as fit.
  int RowsPerColumn();
  // Vertical scroll units: rows of cells or items; the list view scrolls sideways only.
  int Units() { return View() == LVS_LIST ? 0 : (Count() + PerRow() - 1) / PerRow(); }
  // The content's width for the horizontal scroll bar.
  int ContentWidth();
  // The furthest horizontal scroll: the list view scrolls by whole columns.
  int MaxX();
  // The items that may show: [first, last).
  std::pair<int, int> VisibleRange();
  int VisibleUnits();
  int ColumnsWidth();
  TGeometry Geometry(int i);

  // Scrolling.
  int MaxTop() override { return std::max(0, Units() - VisibleUnits()); }
  void UpdateScrollBars() override;
  void Changed();
  void EnsureVisible(int i);

  // ---- Item states (ListViewItems.cpp) ----
  // Changes item i's state bits; false when the parent refused.
  bool SetState(int i, UINT state, UINT mask);
  void SetStateAll(UINT state, UINT mask);
  int Focused() const;
  // Moves the focus to i, selecting as a click or key does (ctrl: toggle / focus only, shift: range).
  void Choose(int i, bool shift, bool ctrl, bool toggle);

  // ---- Items (ListViewItems.cpp; hit testing in ListViewLayout.cpp) ----
  int Insert(const LVITEM* lv);
  BOOL Delete(int i);
  BOOL DeleteAll();
  BOOL GetItem(LVITEM* lv);
  BOOL SetItem(const LVITEM* lv);
  int NextItem(int start, LPARAM flags);
  // LVM_SORTITEMS: by the caller's comparison of the items' parameters; the selection mark
  // follows its item.
  BOOL SortItems(PFNLVCOMPARE compare, LPARAM sortParam);
  // LVM_SETITEMCOUNT: room for so many items, or a virtual list's item count.
  BOOL SetItemCount(int count);
  int HitTest(LVHITTESTINFO* ht, bool sub);
  int ColumnAt(int x);

  // Columns (ListViewItems.cpp).
  BOOL GetColumn(int index, LVCOLUMN* c);
  // LVM_SETCOLUMN (insert false) or LVM_INSERTCOLUMN: TRUE or the new column's index, FALSE or
  // -1 when refused.
  LRESULT SetColumn(int index, const LVCOLUMN* c, bool insert);
  BOOL DeleteColumn(int index);
  int ColumnWidth(int index);
  BOOL SetColumnWidth(int index, int cx);

  // ---- Painting (ListViewPaint.cpp) ----
  void Paint();
  void PaintHeader(HDC dc, const RECT& client, int h);
  // The parent's text for an empty list (LVN_GETEMPTYMARKUP), in the area under the header.
  void PaintEmptyMarkup(HDC dc, const RECT& area);
  // Asks the parent at a custom-draw stage of item i (sub >= 0: a subitem's); the answer, with
  // the colours as the parent left them.
  LRESULT CustomDraw(HDC dc, DWORD stage, int i, int sub, const RECT& rc, UINT itemState, COLORREF& text, COLORREF& back);
  void PaintItem(HDC dc, int i, const RECT& client, LRESULT wants);

  // ---- Label editing (ListViewInput.cpp) ----
  HWND BeginEdit(int i);
  BOOL EndEdit(bool cancel) override;

  // ---- Keys and mouse (ListViewInput.cpp) ----
  void KeyDown(UINT vk);
  // LVM_FINDITEM: the first item after start that fits (a virtual list asks its parent).
  int FindItem(int start, const LVFINDINFO* fi);
  // Typing selects the next item whose label starts with what was typed (the typed text starts
  // again after a second without a key).
  void TypeAhead(uint32_t ch);
  void MouseDown(POINT pt, bool dbl, bool right);
  void MouseUp();
  void MouseMove(POINT pt, WPARAM keys);
};

}  // namespace bx_controls
