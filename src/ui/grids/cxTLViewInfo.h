#pragma once
// The tree list's layout and input: the control-level view info (heights, bands, headers,
// footer, horizontal scrolling), the rows view info (one reused row object per visible row,
// with indents, tree lines, cells and the indicator), the painter, the hit test, the controller
// and the cell navigator.

#include <memory>
#include <vector>

#include "platform/vcl/ExtCtrls.h"
#include "ui/editorset/cxListBox.h"
#include "ui/grids/cxTL.h"

class TcxTreeListNodesViewInfo;
class TcxTreeListNodeViewInfo;

// ---- Layout items of the header zone ---------------------------------------------------------------------

class TcxTreeListViewInfoItem : public TcxCustomViewInfoItem {
  BX_CLASS(TcxTreeListViewInfoItem, TcxCustomViewInfoItem)
public:
  TcxTreeListViewInfoItem(TObject* AOwner, TcxCustomTreeListControl* AControl)
      : TcxCustomViewInfoItem(AOwner), FControl(AControl) {}
  TcxCustomTreeListControl* TreeList() const { return FControl; }
  void SetBoundsAndCalculate(const TRect& ABounds, const TRect& AVisibleRect);
  void Calculate() override {}
  void ScrollHorz(int ADistance) override;
  void ScrollVert(int ADistance) override;
  TcxEditingControl* GetControl() override;

private:
  TcxCustomTreeListControl* FControl;
};

// A band header or a column header.
class TcxTreeListHeaderViewInfo : public TcxTreeListViewInfoItem {
  BX_CLASS(TcxTreeListHeaderViewInfo, TcxTreeListViewInfoItem)
public:
  TcxTreeListHeaderViewInfo(TObject* AOwner, TcxCustomTreeListControl* AControl, bool AIsColumn)
      : TcxTreeListViewInfoItem(AOwner, AControl), IsColumn(AIsColumn) {}
  const bool IsColumn;
  TRect TextRect{}, SortMarkRect{};
  TPoint GlyphPos{};
  bool Pressed = false;
  bool GlyphClipped = false;
  TcxBorders Neighbors;
  TcxButtonState State = cxbsDefault;
  TcxTreeListColumn* Column() const;
  TcxTreeListBand* Band() const;
  TcxTreeListCaption* Caption() const;
  bool HasSortMark() const;
  TRect GetPaintBounds() const { return DisplayRect; }
  TRect GetDragArea() const;
  IcxDragSizing* GetSizingObject() const;
  void Calculate() override;
  void ScrollHorz(int ADistance) override;
  void CalculateState();
  // The colours and font of the header from the styles.
  void CalculateViewParams();
  // The pressed header is released: a column header sorts and fires the header click.
  void PressedChanged(bool AReleased);
};

class TcxTreeListColumnViewInfo : public TObject {
  BX_CLASS(TcxTreeListColumnViewInfo, TObject)
public:
  explicit TcxTreeListColumnViewInfo(TcxTreeListColumn* AColumn);
  ~TcxTreeListColumnViewInfo() override;
  TcxTreeListColumn* Column;
  std::unique_ptr<TcxTreeListHeaderViewInfo> Header;
  std::unique_ptr<TcxTreeListViewInfoItem> Footer;
  int XOffset = 0, YOffset = 0;
  // The header, made when first needed (a column never shown has none before).
  TcxTreeListHeaderViewInfo* EnsureHeader();
  void Calculate(TcxTreeListViewInfo* AViewInfo, TcxTreeListBandViewInfo* ABand);
};

class TcxTreeListBandViewInfo : public TcxTreeListViewInfoItem {
  BX_CLASS(TcxTreeListBandViewInfo, TcxTreeListViewInfoItem)
public:
  explicit TcxTreeListBandViewInfo(TcxTreeListBand* ABand);
  ~TcxTreeListBandViewInfo() override;
  TcxTreeListBand* Band;
  std::unique_ptr<TcxTreeListHeaderViewInfo> Header;
  std::vector<TcxTreeListColumnViewInfo*> Columns;
  TRect FooterRect{};
  TcxViewParams BackgroundParams, FooterParams;
  bool Complete = false;
  void CalculateBand(TcxTreeListViewInfo* AViewInfo);
  void CalculateComplete();
  void ScrollHorz(int ADistance) override;
};

// One cell of the indicator column: 0 none, 1 focused, 2 focused being edited, 3 focused being
// inserted, 4 selected, 5 focused in a multiple selection.
class TcxTreeListIndicatorViewInfo : public TcxTreeListViewInfoItem {
  BX_CLASS(TcxTreeListIndicatorViewInfo, TcxTreeListViewInfoItem)
public:
  using TcxTreeListViewInfoItem::TcxTreeListViewInfoItem;
  int Kind = 0;
  TcxTreeListNode* Node = nullptr;
  void SetKind(int Value);
};

// ---- Rows ----------------------------------------------------------------------------------------------------

class TcxTreeListEditCellViewInfo : public TcxEditCellViewInfo {
  BX_CLASS(TcxTreeListEditCellViewInfo, TcxEditCellViewInfo)
public:
  using TOwnerType = TObject;
  explicit TcxTreeListEditCellViewInfo(TObject* AOwner) : TcxEditCellViewInfo(AOwner) {}
  TcxTreeListNodeViewInfo* Row = nullptr;
  int GroupIndex = 0;
  // What the cell shows: a column's value (0), the node's preview (1) or the categorized
  // column's value across a group row (2).
  static constexpr int crData = 0, crPreview = 1, crGroup = 2;
  int Role = crData;
  bool IsPreview() const { return Role == crPreview; }
  TcxTreeListColumn* GetColumn();
  TcxTreeListNode* GetNode() const;
  bool IsSelected();
  int GetRecordIndex() override;
  void GetViewParams(TcxViewParams& AParams) override;
  bool IsFocused() override;
  TRect GetEditIndents() override;
  TcxEditButtonTransparency GetButtonTransparency() override;
  bool IsAutoHeight() override;
  bool IsEndEllipsis() override;
  int GetMaxLineCount() override;
  bool Refresh(bool ARecalculate) override;
};

// One indent cell of a row: a level indent with tree lines and maybe an expand button, or an
// image indent.
class TcxTreeListIndentViewInfo : public TcxTreeListViewInfoItem {
  BX_CLASS(TcxTreeListIndentViewInfo, TcxTreeListViewInfoItem)
public:
  using TcxTreeListViewInfoItem::TcxTreeListViewInfoItem;
  TcxBorders Borders;
  bool IsLevel = true;
  bool HasButton = false;
  bool ImageVisible = false;
  bool StateImage = false;
  int ImageIndex = -1;
  TCustomImageList* Images = nullptr;
  // Tree lines: 1 upper half, 2 lower half, 4 horizontal stub.
  int LineFlags = 0;
  TRect HorzLine{}, VertLine{}, ButtonRect{};
  int Level = 0;
  TcxTreeListNode* Node = nullptr;
  void CalculateGeometry(int AButtonSize);
};

// The row of one visible node.
class TcxTreeListNodeViewInfo : public TObject {
  BX_CLASS(TcxTreeListNodeViewInfo, TObject)
public:
  TcxTreeListNodeViewInfo(TcxTreeListNodesViewInfo* AOwner);
  ~TcxTreeListNodeViewInfo() override;
  TcxTreeListNodesViewInfo* Owner;
  TcxTreeListNode* Node = nullptr;
  std::vector<TcxTreeListEditCellViewInfo*> Cells;
  std::vector<std::unique_ptr<TcxTreeListIndentViewInfo>> Indents;
  std::unique_ptr<TcxTreeListIndicatorViewInfo> Indicator;
  TcxTreeListEditCellViewInfo* GroupCell = nullptr;
  TcxTreeListEditCellViewInfo* PreviewCell = nullptr;
  TcxTreeListEditCellViewInfo* FocusedCell = nullptr;
  bool Focused = false, HasButton = false, Selected = false, IsGroup = false, Expanded = false, HasPreview = false;
  // Top of the cells (below a preview placed at the top) and their height.
  int CellsOffset = 0, CellsHeight = 0, PreviewHeight = 0;
  int Level = 0;
  int IndentLeft = 0;
  TRect CellsRect{}, ContentRect{};
  int Top = 0, Height = 0;
  int Index = 0;
  TcxBorders Borders;
  // Cells of the row, made for the shown columns of the layout.
  void EnsureCells(const std::vector<TcxTreeListColumn*>& AColumns);
  void ReleaseCells();
  void Calculate(TcxTreeListNode* ANode, int ATop);
  void CalculateIndents();
  void CalculateCells();
  // The height the cells need with automatic cell heights (at least the line height).
  int CalculateCellsHeight();
  // Lays out the preview at the top given; its height (0 when the node shows none).
  int CalculatePreview(int ATop);
  void CalculateGroupCell();
  void RefreshState(bool AForce);
  int GetIndicatorKind() const;
  TcxTreeListEditCellViewInfo* CellOf(TcxCustomInplaceEditContainer* AItem) const;
  void Invalidate();

private:
  // The row's preview or group cell for the column, made again when the column changed.
  TcxTreeListEditCellViewInfo* EnsureSpecialCell(TcxTreeListEditCellViewInfo*& ACell, TcxTreeListColumn* AColumn,
                                                 int ARole);
  void ReleaseSpecialCell(TcxTreeListEditCellViewInfo*& ACell);
  std::vector<TcxTreeListColumn*> FColumns;
};

class TcxTreeListNodesViewInfo : public TObject {
  BX_CLASS(TcxTreeListNodesViewInfo, TObject)
public:
  explicit TcxTreeListNodesViewInfo(TcxTreeListViewInfo* AOwner);
  ~TcxTreeListNodesViewInfo() override;
  TcxTreeListViewInfo* Owner;
  TcxCustomTreeListControl* TreeList() const;
  // Rows in use, the last maybe partly visible.
  int Count() const { return FCount; }
  TcxTreeListNodeViewInfo* Row(int AIndex) const { return FRows[size_t(AIndex)].get(); }
  // Rows wholly visible (at least 1 when a row exists).
  int VisibleCount() const { return FVisibleCount; }
  int CreatedRows() const { return int(FRows.size()); }
  TcxTreeListNode* TopNode() const { return FTopNode; }
  TRect RowsRect{}, ScrollRect{}, SpaceArea{};
  int RowHeight = 0;
  int IndentWidth = 0;
  bool NeedUpdatePositions = false;
  void Calculate();
  void Clear();
  TcxTreeListNodeViewInfo* RowOf(const TcxTreeListNode* ANode) const;
  // Scrolls by rows; the top index moves and only the rows are laid out again.
  void ScrollBy(int ADelta);
  void MakeNodeVisible(TcxTreeListNode* ANode);
  void MakeNodeBottom(TcxTreeListNode* ANode);
  void RefreshNodes(TcxTreeListNode* AOld, TcxTreeListNode* ANew);
  void RefreshAll();
  // Lays out again the rows on screen that show the selection or the focus, whose colours
  // depend on whether the tree list has the focus.
  void RefreshSelectedRows();
  // With no row on screen, the place of a first row: the focus frame of a focused empty list.
  TRect EmptyFocusRect() const;
  void UpdateIndicators();
  void SynchronizeScrollBar();
  void ScrollHorizontally(int ADX);
  // How many rows of the data line height fit the rows area.
  int RowsPerPage() const;
  // Rows differ in height (previews, automatic cell heights or group rows with their own).
  bool HasVariableRowHeights() const;

private:
  void FillRows(int ATopIndex);
  // The top index kept or moved up so that the rows from it fill the area when enough nodes
  // follow.
  int LastPageTop(int ATopIndex);
  // The top index that shows the node at the visible index as the last whole row.
  int TopWithNodeAtBottom(int AVisibleIndex);
  // Adds row heights from the visible index forward (up to the stop index) or backward (down to
  // it, while they fit) to ASum; returns the index reached.
  int MeasureRowsFrom(int AIndex, bool ABackwards, int AStopIndex, int& ASum);
  std::vector<std::unique_ptr<TcxTreeListNodeViewInfo>> FRows;
  int FCount = 0, FVisibleCount = 0;
  TcxTreeListNode* FTopNode = nullptr;
  std::vector<TcxTreeListColumn*> FColumns;
};

// ---- The control-level view info ---------------------------------------------------------------------------

class TcxTreeListViewInfo : public TcxCustomControlViewInfo {
  BX_CLASS(TcxTreeListViewInfo, TcxCustomControlViewInfo)
public:
  using TOwnerType = TcxEditingControl;
  explicit TcxTreeListViewInfo(TcxEditingControl* AOwner);
  ~TcxTreeListViewInfo() override;
  TcxCustomTreeListControl* TreeList() const;
  TcxTreeListNodesViewInfo* NodesViewInfo() const { return FNodesViewInfo.get(); }

  std::vector<TcxTreeListBandViewInfo*> ScrolledBands;
  TcxTreeListBandViewInfo* LeftFixedBand = nullptr;
  TcxTreeListBandViewInfo* RightFixedBand = nullptr;
  TRect ScrollArea{};
  bool ScrollAreaVisible = false;
  TRect LeftSeparator{}, RightSeparator{};
  int BandLineHeight = 0, HeaderLineHeight = 0, FooterLineHeight = 0;
  TRect BandsExtent{}, RowsArea{}, HeaderArea{}, FooterCellsRect{};
  int ExpandButtonSize = 0;
  TColor GridLineColor = clBtnShadow, FixedSeparatorColor = clBtnShadow, TreeLineColor = clGray;
  TcxViewParams IndicatorParams, FooterParams;
  std::unique_ptr<TcxTreeListIndicatorViewInfo> HeaderIndicator, FooterIndicator;
  int WidthOfW = 8;
  int VisibleWidth = 0;
  int LeftPos = 0;
  int TotalBandsWidth = 0;
  int LastBandsWidth = 0;
  TRect PrevClientRect{};

  int CalculateDefaultEditHeight() override;
  void DoCalculate() override;
  void CalculateDefaultHeights();
  void CalculateBandsLayout();
  void CalculateHorzScrollInfo();
  void CalculateViewParams();
  void SetLeftPos(int AValue);
  bool ScrollRows(int ADelta);
  void InvalidateArea(int AKind);
  int BandHeadersBottom() const;
  int ColumnHeadersBottom() const;
  int FooterTop() const;
  int ContentLeft() const;
  // The data line height: DefaultRowHeight when set, else the measured edit height.
  int DataLineHeight() const;

private:
  std::unique_ptr<TcxTreeListNodesViewInfo> FNodesViewInfo;
};

// ---- Hit test -----------------------------------------------------------------------------------------------

// Hit codes (bits of the hit state).
enum TcxTreeListHitCode {
  tlhc_MouseEvent = 0, tlhc_HitAtBand = 4, tlhc_HitAtBandContainer = 5, tlhc_HitAtBandHeader = 6,
  tlhc_HitAtButton = 7, tlhc_HitAtColumn = 8, tlhc_HitAtColumnHeader = 9, tlhc_HitAtFooter = 10,
  tlhc_HitAtFooterItem = 11, tlhc_HitAtIndicator = 12, tlhc_HitAtNode = 13, tlhc_HitAtSeparator = 15,
  tlhc_HitAtSizingHorz = 16, tlhc_HitAtSizingVert = 17, tlhc_HitAtImage = 18, tlhc_HitAtStateImage = 19,
  tlhc_HitAtNodePreview = 20, tlhc_HitAtIndent = 21
};

class TcxTreeListHitTest : public TcxCustomHitTestController {
  BX_CLASS(TcxTreeListHitTest, TcxCustomHitTestController)
public:
  using TOwnerType = TcxCustomControlController;
  explicit TcxTreeListHitTest(TcxCustomControlController* AOwner) : TcxCustomHitTestController(AOwner) {}
  TcxCustomTreeListControl* TreeList() const;
  TcxTreeListBand* HitBand = nullptr;
  TcxTreeListColumn* HitColumn = nullptr;
  TcxTreeListNode* HitNode = nullptr;
  TcxTreeListHeaderViewInfo* PressedHeader = nullptr;
  TcxTreeListNode* SizingNode = nullptr;
  TObject* HitObject = nullptr;
  TcxTreeListNodeViewInfo* HitRow = nullptr;
  bool HitCode(int ACode) const { return (HitState >> ACode & 1) != 0; }
  void SetHitCode(int ACode, bool AValue);
  bool HitAtNodeImage() const { return HitCode(tlhc_HitAtImage) || HitCode(tlhc_HitAtStateImage); }
  void DoCalculate() override;
  TCursor GetCurrentCursor() override;
  bool DesignHitTest(int X, int Y, TShiftState AShift) override;
  void HitItemChanged(TObject* APrevHitItem) override;
  void DoHitItemRemoved() override;
  bool GetSizingDirection(int& ADirection);
  IcxDragSizing* GetSizingObject();
  bool CanStartHeaderDrag();
  void RecalculateAtCursor();
  void SetPressedHeader(TcxTreeListHeaderViewInfo* AHeader);
  // A node or band going away is no longer remembered.
  void ForgetNode(TcxTreeListNode* ANode);

private:
  bool HitTestHeaderZone(const TPoint& P);
  bool HitTestBand(TcxTreeListBandViewInfo* ABand, const TPoint& P);
  void HitTestRows(const TPoint& P);
  TcxTreeListHeaderViewInfo* FSizingHeader = nullptr;
};

// ---- Controller -------------------------------------------------------------------------------------------

class TcxTreeListController : public TcxCustomControlController {
  BX_CLASS(TcxTreeListController, TcxCustomControlController)
public:
  using TOwnerType = TcxEditingControl;
  explicit TcxTreeListController(TcxEditingControl* AOwner);
  ~TcxTreeListController() override;
  TcxCustomTreeListControl* TreeList() const;
  TcxTreeListHitTest* HitTest() const;

  std::vector<TcxTreeListNode*> DragNodes;
  TcxTreeListColumn* DragOriginColumn = nullptr;
  TcxTreeListNode* DragOriginNode = nullptr;
  int LastTopIndex = 0;
  TShiftState HotShift, CurrentShift;
  String SearchText;
  TcxTreeListNode* SearchNode = nullptr;
  int EventDepth = 0;
  bool HeaderDragging = false;
  bool SearchFocusing = false;
  TCursor SavedCursor = crDefault;
  TcxTreeListNode* Anchor = nullptr;
  TcxTreeListNode* HotNode = nullptr;
  TcxTreeListNode* DragExpandNode = nullptr;
  bool ImmediateEditClick = false;
  TTimer* DragExpandTimer() const { return FDragExpandTimer.get(); }
  // The edge strips of the rows area that scroll while a node drag rests in them (left, top,
  // right, bottom), alive from drag enter to drag leave.
  int AutoScrollStripCount() const { return int(FAutoScrollStrips.size()); }
  TcxControllerAutoScrollingObject* AutoScrollStrip(int AIndex) const { return FAutoScrollStrips[size_t(AIndex)].get(); }
  void UpdateAutoScroll(bool ACreate);

  // The node is going away: nothing keeps it.
  void ForgetNode(TcxTreeListNode* ANode);
  bool DoKeyDown(uint16_t& Key, TShiftState Shift);
  void GoToPage(bool ADown, bool AMoveFocus, TShiftState Shift);
  void SelectNode(TcxTreeListNode* ANode, TShiftState Shift, bool AMouse);
  void ResetSelection();
  void ChangeSortOrder(TcxTreeListColumn* AColumn, TcxDataSortOrder AOrder, TShiftState Shift);
  void SetHotNode(TcxTreeListNode* ANode, TShiftState Shift);
  void FocusNodeAtVisibleIndex(int AIndex, TShiftState Shift);
  TcxTreeListNode* GetFocusedNode() const;
  bool IsDragCopy() const;
  void CheckDragExpand(const TPoint& P);
  void DragExpandTimerFired(TObject* Sender);
  void DropNodes(TcxTreeListNode* ATarget, TcxTreeListNodeAttachMode AMode, bool ACopy);
  bool IncSearchNode(const String& AText, bool AForward, bool ANext);

  // The control controller.
  TcxEditCellViewInfo* GetFocusedCellViewInfo(TcxCustomInplaceEditContainer* AItem) override;
  void MakeFocusedItemVisible() override;
  void MakeFocusedRecordVisible() override;
  TClass GetNavigatorClass() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(uint32_t& Key) override;
  bool IsControllerKey(uint16_t Key, TShiftState Shift) override;
  void FocusNextPage(bool AForward, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseLeave() override;
  void BeforeMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void BeforePaint() override;
  void DblClick() override;
  TCursor GetCursor(int X, int Y) override;
  void FocusedRecordChanged(int APrevFocusedRowIndex, int AFocusedRowIndex) override;
  void FocusedItemChanged(TcxCustomInplaceEditContainer* APrevFocusedItem) override;
  void FocusChanged() override;
  void RefreshSelectionParams() override;
  TClass GetDragAndDropObjectClass() override;
  bool StartDragAndDrop(const TPoint& P) override;
  bool CanBeginAutoDrag(int X, int Y) override;
  void StartDrag(TDragObject*& DragObject) override;
  void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
  void DragDrop(TObject* Source, int X, int Y) override;
  void EndDrag(TObject* Target, int X, int Y) override;
  void InitScrollBarsParameters() override;
  void Scroll(TScrollBarKind AKind, TScrollCode ACode, int& APosition) override;
  TcxMouseWheelScrollingKind GetMouseWheelScrollKind() override { return mwskVertical; }
  // A press marks the click; the editor opens when the button is released over the cell.
  bool IsImmediateEditor() override { return !FInMouseDown && TcxCustomControlController::IsImmediateEditor(); }
  void CancelIncSearch() override;
  TcxCustomInplaceEditContainer* GetIncSearchingItem() override;
  String GetIncSearchText() override { return SearchText; }
  bool IsIncSearching() override { return !SearchText.empty(); }
  void DoIncSearch(TcxCustomInplaceEditContainer* AItem, const String& AText) override;
  void DoIncSearchNext(TcxCustomInplaceEditContainer* AItem, bool AForward) override;

private:
  void ClickItem(TShiftState Shift);
  void StopDragExpand();
  std::unique_ptr<TTimer> FDragExpandTimer;
  std::vector<std::unique_ptr<TcxControllerAutoScrollingObject>> FAutoScrollStrips;
  bool FInMouseDown = false;
};

class TcxTreeListCellNavigator : public TcxCustomCellNavigator {
  BX_CLASS(TcxTreeListCellNavigator, TcxCustomCellNavigator)
public:
  using TOwnerType = TcxCustomControlController;
  explicit TcxTreeListCellNavigator(TcxCustomControlController* AOwner) : TcxCustomCellNavigator(AOwner) {}
  TcxCustomTreeListControl* TreeList() const;
  TcxCustomInplaceEditContainer* FindNextItem(bool AForward, bool AVertical, int& ACol, int& ARow) override;
  void CalcNextRow(bool AForward, int& ARow, int& ACol) override;
  TcxCustomInplaceEditContainer* GetItem(int ARow, int ACol) override;
  int GetCount(int ARow) override;
  void Init(int& ARow, int& ACol, int& ARowCount) override;
  void SetFocusedCell(int ARow, int ACol, TShiftState Shift) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
};

// ---- Header drag and drop ----------------------------------------------------------------------------------

// Where a dragged header would land.
class TcxTreeListDragDropInfo : public TObject {
  BX_CLASS(TcxTreeListDragDropInfo, TObject)
public:
  using TOwnerType = TObject;
  explicit TcxTreeListDragDropInfo(TObject* = nullptr) {}
  TPoint DropPoint{};
  bool Accepted = false;
};

class TcxTreeListHeaderDragDropInfo : public TcxTreeListDragDropInfo {
  BX_CLASS(TcxTreeListHeaderDragDropInfo, TcxTreeListDragDropInfo)
public:
  using TcxTreeListDragDropInfo::TcxTreeListDragDropInfo;
  // The band that receives a column, or the band under the point in a band drag.
  TcxTreeListBand* DropBand = nullptr;
  // The column goes into a new band row.
  bool InsertRow = false;
  // A band's target visible position, or a column's index inside the target band row.
  int ColIndex = 0;
  int RowIndex = 0;
};

// Moves a band or column header with the mouse: a floating picture of the header, drop arrows
// where it would land, and horizontal scrolling at the edges of the scroll area.
class TcxTreeListDragAndDropObject : public TcxCustomControlDragAndDropObject {
  BX_CLASS(TcxTreeListDragAndDropObject, TcxCustomControlDragAndDropObject)
public:
  using TOwnerType = TcxControl;
  explicit TcxTreeListDragAndDropObject(TcxControl* AControl);
  ~TcxTreeListDragAndDropObject() override;

  TcxCustomTreeListControl* TreeList() const;
  TcxTreeListHeaderViewInfo* DragHeader() const;
  // A band drag drags a header that is not a column header.
  bool IsBandDrag() const;
  TcxTreeListHeaderDragDropInfo* DropInfo() const { return FDropInfo.get(); }
  bool ArrowsShown() const { return FArrowsShown; }
  // The line the arrows point at, in screen coordinates (zero width: vertical, zero height:
  // horizontal); the empty rectangle moved by (-20, -20) while none are shown.
  TRect ArrowsLine() const { return FArrowsLine; }
  // The line of one edge of a client rectangle, in screen coordinates: 0 left, 1 top, 2 right,
  // 3 bottom.
  TRect EdgeLine(const TRect& AClientRect, int ASide) const;

  TCursor CursorForAcceptance(bool Accepted) override;
  void StartDragging() override;
  void DragTo(const TPoint& P, bool& Accepted) override;
  void FinishDragging(bool Accepted) override;
  TRect GetDragItemBounds() override;
  TRect GetDragImageBounds() override;
  void ShowDragImage() override;
  void HideDragImage() override;
  void DrawDragImage() override;
  virtual void ApplyDrop();
  virtual TClass GetDragDropInfoClass();
  virtual bool CalculateDropInfo();
  bool SetDropPoint(const TPoint& P);
  // The drop point lies over the shown customizing form.
  bool IsDropPointOverCustomizingForm() const;
  // Shows the arrows at the line, or hides them; the drag picture is never part of the screen
  // saved under the arrows, nor the arrows part of the picture's background.
  void SetArrows(const TRect& ALine, bool AHide);

  // The position rule of a drop next to a target: dropping beside the item's own place keeps
  // it there (the own position comes back); otherwise right of the target's centre gives the
  // place after it (side 2), else the target's place (side 0). True when the position changes.
  static bool CalculatePosition(int AOwnPosition, int ATarget, bool ACheck, int ACenterX, int AX, int& APosition,
                                int& ASide);

private:
  void CalculateBandDropInfo();
  void CalculateColumnDropInfo();
  void GetArrowAreas(const TRect& ALine, TRect& AFirst, TRect& ASecond) const;
  void DrawArrows();
  void EraseArrows();
  std::unique_ptr<TBitmap> FArrowsBackground;
  std::unique_ptr<TcxTreeListHeaderDragDropInfo> FDropInfo;
  int FSavedColIndex = 0;
  bool FColumnWasHidden = false;
  bool FDragging = false;
  bool FArrowsShown = false;
  TRect FArrowsLine{-20, -20, -20, -20};
};

// ---- Painter ---------------------------------------------------------------------------------------------

class TcxTreeListControlPainter : public TcxCustomControlPainter {
  BX_CLASS(TcxTreeListControlPainter, TcxCustomControlPainter)
public:
  using TOwnerType = TcxEditingControl;
  explicit TcxTreeListControlPainter(TcxEditingControl* AOwner) : TcxCustomControlPainter(AOwner) {}
  TcxCustomTreeListControl* TreeList() const;
  TcxTreeListViewInfo* TreeViewInfo() const;
  void DoPaint() override;
  void PaintContent();
  void DrawBackground(const TRect& R);
  void PaintHeaders();
  void PaintBand(TcxTreeListBandViewInfo* ABand);
  void PaintHeader(TcxTreeListHeaderViewInfo* AHeader);
  void PaintFooter();
  void PaintIndicatorCell(TcxTreeListIndicatorViewInfo* AIndicator, bool AHeaderLike);
  void PaintNodes();
  void PaintNode(TcxTreeListNodeViewInfo* ARow);
  void PaintIndent(TcxTreeListNodeViewInfo* ARow, TcxTreeListIndentViewInfo* AIndent);
  void PaintTreeLines(TcxTreeListIndentViewInfo* AIndent);
  void PaintCell(TcxTreeListEditCellViewInfo* ACell);
  void PaintFocusRect(TcxTreeListNodeViewInfo* ARow);
  void PaintSeparators(const TRect& ALeft, const TRect& ARight);
  void DrawCellFrame(const TRect& R, TColor AColor, TcxBorders ABorders, bool ALinesOnly);
};

// A cell outside the layout (measuring best-fit widths).
class TcxTemporaryCellViewInfo : public TcxTreeListEditCellViewInfo {
  BX_CLASS(TcxTemporaryCellViewInfo, TcxTreeListEditCellViewInfo)
public:
  using TOwnerType = TObject;
  explicit TcxTemporaryCellViewInfo(TObject* AOwner) : TcxTreeListEditCellViewInfo(AOwner) {}
  TcxTreeListNode* TempNode = nullptr;
  bool TempFocused = false;
  int GetRecordIndex() override { return TempNode ? TempNode->RecordIndex() : -1; }
  bool IsFocused() override { return TempFocused; }
  TRect GetEditIndents() override { return TRect{0, 0, 0, 0}; }
  TcxEditButtonTransparency GetButtonTransparency() override { return ebtNone; }
  bool IsAutoHeight() override { return false; }
  bool IsEndEllipsis() override { return false; }
};

// The width a column's cell of the node needs (best fit).
int CalculateCellWidth(TcxTemporaryCellViewInfo* ACell, TcxTreeListColumn* AColumn, TcxTreeListNode* ANode,
                       bool AFocused, int AHeight);

// ---- Customizing form ------------------------------------------------------------------------------------

// The tool window of the customizing object: a popup owned by the tree list's window. While a
// drag from one of its lists runs, a 10 ms timer watches that the window stays the active one.
class TcxTreeListCustomizationForm : public TForm {
  BX_CLASS(TcxTreeListCustomizationForm, TForm)
public:
  explicit TcxTreeListCustomizationForm(TcxTreeListCustomizing* ACustomizing);
  ~TcxTreeListCustomizationForm() override;
  TcxTreeListCustomizing* Customizing() const { return FCustomizing; }
  TcxTreeListItemsCustomizeListBox* WatchedList() const { return FWatchedList; }
  TTimer* WatchTimer() const { return FWatchTimer; }
  // Starts watching a list's drag; StopWatching ends it (the drag ended or the list goes).
  void StartWatching(TcxTreeListItemsCustomizeListBox* AList);
  void StopWatching(TcxTreeListItemsCustomizeListBox* AList);

protected:
  void CreateParams(TCreateParams& Params) override;

private:
  void WatchTimerTick(TObject* Sender);
  TcxTreeListItemsCustomizeListBox* FWatchedList = nullptr;
  TTimer* FWatchTimer = nullptr;
  TcxTreeListCustomizing* FCustomizing;
};

// A list of the customizing form: each entry is drawn as the header of a hidden band or column
// (its object is that header's view info) and is dragged out onto the tree list to show it.
class TcxTreeListItemsCustomizeListBox : public TcxListBox {
  BX_CLASS(TcxTreeListItemsCustomizeListBox, TcxListBox)
public:
  TcxTreeListItemsCustomizeListBox(TComponent* AOwner, TcxCustomTreeListControl* ATreeList, bool ABands);
  ~TcxTreeListItemsCustomizeListBox() override;

  bool IsBandList() const { return FBands; }
  TcxCustomTreeListControl* TreeList() const { return FTreeList; }
  bool Accepted() const { return FAccepted; }
  int PressedIndex() const { return FPressedIndex; }
  TcxTreeListDragAndDropObject* DragObject() const { return FDragObject.get(); }
  bool Dragging() const { return FDragObject != nullptr; }
  TcxTreeListHeaderViewInfo* HeaderAt(int AIndex) const;
  // Rebuilds the entries in one walk, keeping the selection (lowered when the list got shorter).
  void Refill();
  // Ends a drag without a drop and without asking the tree list (it is going, or the list is).
  void AbandonDrag();
  // Removes the entry of a header that is being freed.
  void RemoveHeader(TcxTreeListHeaderViewInfo* AHeader);

  virtual void BeginDragging();
  virtual void DrawItem(TcxCanvas* ACanvas, int AIndex, const TRect& ARect);
  virtual void StopDragging(bool AAccepted);
  virtual void EndDragging(bool AAccepted);
  virtual void PrepareDragItem();
  virtual int GetItemHeight();
  virtual void MeasureItem(int AIndex, int& AHeight);
  void Dispatch(TMessage& Message) override;

protected:
  void DoFocusChanged() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void Resize() override;

private:
  void DrawItemHandler(TcxListBox* AControl, TcxCanvas* ACanvas, int AIndex, TRect ARect, TOwnerDrawState AState);
  void MeasureItemHandler(TcxListBox* AControl, int AIndex, int& AHeight);
  // The end of a drag: with ACombine the drop info's verdict joins the list's.
  void FinishListDrag(bool AAccepted, bool ACombine);
  bool FAccepted = false;
  int FPressedIndex = -1;
  std::unique_ptr<TcxTreeListDragAndDropObject> FDragObject;
  bool FBands;
  TPoint FPressPoint{};
  TPoint FListOrigin{};
  TCursor FSavedCursor = crDefault;
  TcxCustomTreeListControl* FTreeList;
};
