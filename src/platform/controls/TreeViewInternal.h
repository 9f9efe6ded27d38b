#pragma once
// The tree view's state and its functions by concern (not for use outside this folder): items
// and notifications, layout and scrolling, painting, keys, mouse and label editing.

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/controls/ItemView.h"
#include "platform/controls/TreeView.h"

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
  // Where the item was last seen among its parent's kids and in the visible rows; a hint only,
  // checked before use (IndexInParent, RowOf).
  size_t at = 0;
  size_t rowAt = 0;

  _TREEITEM() = default;
  _TREEITEM(const _TREEITEM&) = delete;
  _TREEITEM& operator=(const _TREEITEM&) = delete;
  // The items below go one after the other, not one destructor inside the next: a branch may be
  // as deep as what it shows.
  ~_TREEITEM() {
    std::vector<std::unique_ptr<_TREEITEM>> pending = std::move(kids);
    while (!pending.empty()) {
      std::unique_ptr<_TREEITEM> item = std::move(pending.back());
      pending.pop_back();
      for (auto& k : item->kids) pending.push_back(std::move(k));
      item->kids.clear();
    }
  }
};

namespace bx_controls {

using TreeItem = _TREEITEM;

constexpr UINT_PTR kTreeEditTimer = 1;
constexpr int kTreeTextBuffer = 1024;


// Where the parts of one row lie.
struct TreeRowParts {
  int x0 = 0;        // left of the state icon (the item's own column)
  int buttonX = 0;   // centre of the button / line column
  int iconX = 0;
  int labelX = 0;
  int labelW = 0;
  int top = 0;
  int bottom = 0;
};

struct TreeViewState final : ItemViewState {
  using Item = TreeItem;
  using TParts = TreeRowParts;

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
  int indent = 19;
  int fixedHeight = 0;
  int heightCache = 0;    // 0: to be measured
  unsigned widthGen = 1;  // changes with the font: every label is measured again
  COLORREF lines = CLR_NONE;
  bool leftDown = false;
  bool rightDown = false;  // a right click goes on until the release, unless a drag starts
  std::vector<Item*> rows;
  bool rowsDirty = true;
  // Every row's rowAt is right (false after a row was put in before others).
  bool rowHintsValid = false;
  Item* editItem = nullptr;
  HIMAGELIST ownChecks = nullptr;  // the check boxes of TVS_CHECKBOXES when no state list was given

  using ItemViewState::ItemViewState;
  ~TreeViewState() override;

  // ---- Messages (TreeView.cpp) ----
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  LRESULT HandleTreeMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMouseMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleScrollMessage(UINT msg, WPARAM wParam);
  void Created() override;
  void Destroying() override;
  void FontChanged(bool redraw) override;

  DWORD Style() const { return WindowStyle(); }
  bool Live(Item* i) const { return i && live.count(i); }
  // The item a message names, when it is one of this tree's.
  Item* Arg(LPARAM l) const {
    Item* i = reinterpret_cast<Item*>(l);
    return Live(i) ? i : nullptr;
  }

  // ---- Items and notifications (TreeViewItems.cpp) ----
  void Describe(Item* i, TVITEM& out);
  LRESULT NotifyTree(UINT code, UINT action, Item* oldItem, Item* newItem);

  // Item data, asking the parent for callbacks.
  std::string Text(Item* i);
  int Image(Item* i, bool selected);
  // Whether the item has (or announces) children.
  bool HasChildren(Item* i);
  int Level(const Item* i) const;
  bool RootColumn() const;
  bool ShowsButton(Item* i);

  // ---- Rows, metrics and scrolling (TreeViewLayout.cpp) ----
  void Dirty() { rowsDirty = true; }
  const std::vector<Item*>& Rows();
  void AddRows(Item* parent);
  // The row of the item, -1 when it is not shown in the rows (a collapsed branch).
  int RowOf(Item* i);
  // The item's place among its parent's kids.
  size_t IndexInParent(Item* i);
  Item* Sibling(Item* i, int delta);
  bool Contains(Item* ancestor, Item* i) const;

  // Check boxes (TreeViewItems.cpp).
  // State image 1 is the empty box, 2 the checked one.
  static HIMAGELIST MakeCheckImages();
  bool CheckBoxes() const { return Style() & TVS_CHECKBOXES; }
  // With TVS_CHECKBOXES: a state list exists and every item without a state image gets the box.
  void UpdateCheckBoxes();
  LRESULT NotifyItemChange(UINT code, Item* i, UINT oldState, UINT newState);
  // The user's toggle of an item's check box: the parent may refuse it.
  void ToggleCheck(Item* i);

  // Metrics.
  int ItemHeight();
  int LabelWidth(Item* i);
  // A new font, item height or image list: the height and every label are measured again.
  void Remeasure() {
    heightCache = 0;
    ++widthGen;
  }
  int VisibleCount();
  TParts Parts(Item* i, int row);

  // Scrolling.
  int MaxTop() override { return std::max(0, int(Rows().size()) - VisibleCount()); }
  void UpdateScrollBars() override;
  void Changed();
  void ScrollRowIntoView(int row);

  // ---- Expanding, selecting, inserting and deleting (TreeViewItems.cpp) ----
  BOOL Expand(Item* i, WPARAM code, bool notify);
  // Expanding at the user's request: always notifies; shows as many new children as fit.
  void UserExpand(Item* i, WPARAM code);
  void ExpandAll(Item* i);
  void EnsureVisible(Item* i);
  BOOL Select(Item* i, UINT cause);

  HTREEITEM Insert(const TVINSERTSTRUCT* is);

  void Forget(Item* i);
  void ForgetOne(Item* i);
  // Deletes the item (or all with &root); the selection moves to a neighbour.
  BOOL Delete(Item* i);
  void DeleteChildren(Item* i);
  // TVM_SORTCHILDREN and TVM_SORTCHILDRENCB: the children of parent (null: the root) by their
  // texts or by the caller's comparison.
  BOOL SortChildren(Item* parent, PFNTVCOMPARE compare, LPARAM sortParam);

  BOOL GetItem(TVITEM* tv);
  BOOL SetItem(const TVITEM* tv);

  HTREEITEM Next(WPARAM code, Item* i);

  HTREEITEM HitTest(TVHITTESTINFO* info);

  BOOL ItemRect(RECT* rc, bool textOnly);

  // ---- Label editing (TreeViewInput.cpp) ----
  HWND BeginEdit(Item* i);
  BOOL EndEdit(bool cancel) override;

  // ---- Painting (TreeViewPaint.cpp) ----
  COLORREF LineColour() const;

  void DottedH(HDC dc, int x1, int x2, int y, COLORREF c);
  void DottedV(HDC dc, int x, int y1, int y2, COLORREF c);
  void Paint();
  void PaintItem(HDC dc, Item* i, int row, LRESULT wants, const RECT& client);

  // ---- Keys and mouse (TreeViewInput.cpp) ----
  void KeyDown(UINT vk);
  // Typing selects the next visible item whose text starts with what was typed: characters typed
  // within a second of each other make one prefix ("tmp" finds tmp, not the next item with t);
  // the same letter again steps through the items starting with it.
  void Char(uint32_t ch);
  std::string typed;  // type-ahead prefix
  DWORD typedAt = 0;
  void MouseDown(POINT pt, bool dbl);
  // TVS_SINGLEEXPAND: a click opens the item clicked and closes the branch of the item that lost
  // the selection (its expanded items that are no ancestors of the new one).
  void SingleExpand(Item* old, Item* now, bool wasSelected);
  void MouseMove(POINT pt, WPARAM keys);
};

}  // namespace bx_controls
