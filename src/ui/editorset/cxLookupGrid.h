#pragma once
// The lookup grid: a small custom-drawn grid of one header row and a list of data rows over a
// data controller whose items are the grid's columns. It is the list a lookup combo box shows
// in its drop-down. Every cell is drawn by the editor kind of its column, as a grid cell that is
// not being edited.
//
// Only the rows that can be seen are laid out and calculated; a focus or selection change
// recalculates the rows it touches alone; the row height is measured once per change of the
// columns, the font or the settings.

#include <memory>
#include <vector>

#include "ui/data/cxData.h"
#include "ui/editors/cxEdit.h"
#include "ui/foundation/cxControls.h"

class TcxCustomLookupGrid;
class TcxLookupGridColumn;
class TcxLookupGridViewInfo;
class TcxLookupGridPainter;
class TcxScreenCanvas;

using TcxLookupGridCloseUpEvent = Event<void(TObject* Sender, bool AAccept)>;

// The column's published sort order is streamed by name.
BX_ENUM_NAMES(TcxDataSortOrder, "soNone", "soAscending", "soDescending")

// ---- Columns ---------------------------------------------------------------------------------

// Answers the display format question from the data controller's item of its column.
class TcxLookupGridDefaultValuesProvider : public TcxCustomEditDefaultValuesProvider {
  BX_CLASS(TcxLookupGridDefaultValuesProvider, TcxCustomEditDefaultValuesProvider)
public:
  explicit TcxLookupGridDefaultValuesProvider(TPersistent* AOwner = nullptr)
      : TcxCustomEditDefaultValuesProvider(AOwner) {}
  bool IsDisplayFormatDefined(bool AIsCurrencyValueAccepted) override;
};

class TcxLookupGridColumn : public TCollectionItem, public IcxEditRepositoryItemListener {
  BX_CLASS(TcxLookupGridColumn, TCollectionItem)
public:
  static void PublishProperties(TPublisher<TcxLookupGridColumn>& P);
  explicit TcxLookupGridColumn(TCollection* ACollection);
  ~TcxLookupGridColumn() override;

  TcxCustomLookupGrid* Grid() const;

  String Caption() const { return FCaptionAssigned ? FCaption : GetDefaultCaption(); }
  void SetCaption(const String& Value);
  bool IsCaptionStored() const { return FCaptionAssigned; }
  bool Fixed() const { return FFixed; }
  void SetFixed(bool Value);
  TAlignment HeaderAlignment() const { return FHeaderAlignment; }
  void SetHeaderAlignment(TAlignment Value);
  int MinWidth() const { return FMinWidth; }
  void SetMinWidth(int Value);
  bool Sorting() const { return FSorting; }
  void SetSorting(bool Value);
  TcxDataSortOrder SortOrder() const { return GetSortOrder(); }
  TcxDataSortOrder GetSortOrder() const;
  void SetSortOrder(TcxDataSortOrder Value);
  TcxEditRepositoryItem* RepositoryItem() const { return FRepositoryItem; }
  void SetRepositoryItem(TcxEditRepositoryItem* Value);
  int Width() const { return FWidthAssigned ? FWidth : GetDefaultWidth(); }
  void SetWidth(int Value);
  bool IsWidthStored() const { return FWidthAssigned; }
  // The editor settings the column's cells are drawn with.
  TcxCustomEditProperties* Properties() { return GetEffectiveRepositoryItem()->Properties(); }
  // The provider the column's editor settings get (a descendant may keep its own kind).
  virtual TcxCustomEditDefaultValuesProvider* DefaultValuesProvider() const { return FDefaultValuesProvider.get(); }

  void Assign(TPersistent* Source) override;
  void SetIndex(Integer Value) override;

  // Virtual operations.
  virtual void CheckWidth(int& AWidth);
  virtual TClass GetDefaultValuesProviderClass();
  virtual TcxValueTypeClass GetValueTypeClass() const;
  virtual void SetValueTypeClass(TcxValueTypeClass Value);
  virtual String GetDefaultCaption() const { return String(); }
  virtual TcxEditRepositoryItem* GetDefaultRepositoryItem();
  virtual int GetDefaultWidth() const { return 64; }
  virtual TFont* GetFont();
  virtual TcxEditRepositoryItem* GetInternalRepositoryItem();
  virtual TcxEditRepositoryItem* GetEffectiveRepositoryItem();
  virtual bool IsFirst() const { return Index() == 0; }
  virtual bool IsLast() const;
  virtual void RestoreDefaults();

  // IcxEditRepositoryItemListener
  void ItemRemoved(TcxEditRepositoryItem* Sender) override;
  void ItemPropertiesChanged(TcxEditRepositoryItem* Sender) override;

private:
  TcxCustomDataController* DataController() const;
  void ColumnChanged() { Changed(false); }

  String FCaption;
  bool FCaptionAssigned = false;
  TAlignment FHeaderAlignment = taLeftJustify;
  int FMinWidth = 20;
  int FWidth = 64;
  bool FWidthAssigned = false;
  bool FFixed = false;
  bool FSorting = true;
  TcxEditRepositoryItem* FRepositoryItem = nullptr;
  std::unique_ptr<TcxLookupGridDefaultValuesProvider> FDefaultValuesProvider;
  std::unique_ptr<TcxEditRepositoryItem> FInternalRepositoryItem;
};

class TcxLookupGridColumns : public TCollection {
  BX_CLASS(TcxLookupGridColumns, TCollection)
public:
  using TOwnerType = TPersistent;
  TcxLookupGridColumns(TcxCustomLookupGrid* AGrid, TCollectionItemClass AColumnClass);
  // Made from its class: the owner is the grid, the items of the grid's column class.
  explicit TcxLookupGridColumns(TPersistent* AGrid);

  TcxCustomLookupGrid* Grid() const { return FGrid; }
  TcxLookupGridColumn* Add() { return static_cast<TcxLookupGridColumn*>(TCollection::Add()); }
  TcxLookupGridColumn* Items(int AIndex) const { return static_cast<TcxLookupGridColumn*>(TCollection::Items(AIndex)); }
  TPersistent* GetOwner() const override;
  void BeginUpdate() override;
  void EndUpdate() override;
  virtual void RestoreDefaults();

protected:
  void Update(TCollectionItem* Item) override;

private:
  TcxCustomLookupGrid* FGrid;
};

// ---- Options -----------------------------------------------------------------------------------

class TcxLookupGridOptions : public TPersistent {
  BX_CLASS(TcxLookupGridOptions, TPersistent)
public:
  static void PublishProperties(TPublisher<TcxLookupGridOptions>& P);
  explicit TcxLookupGridOptions(TcxCustomLookupGrid* AOwner = nullptr) : FGrid(AOwner) {}

  TcxCustomLookupGrid* Grid() const { return FGrid; }
  bool AnsiSort() const;
  void SetAnsiSort(bool Value);
  bool CaseInsensitive() const;
  void SetCaseInsensitive(bool Value);
  bool ColumnSorting() const { return FColumnSorting; }
  void SetColumnSorting(bool Value) { FColumnSorting = Value; }
  TcxGridLines GridLines() const { return FGridLines; }
  void SetGridLines(TcxGridLines Value);
  bool RowSelect() const { return FRowSelect; }
  void SetRowSelect(bool Value);
  bool ShowHeader() const { return FShowHeader; }
  void SetShowHeader(bool Value);

  TNotifyEvent OnChanged;

  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override;
  virtual void Changed();

private:
  void SetOptionBit(int ABit, bool Value);
  bool OptionBit(int ABit) const;

  TcxCustomLookupGrid* FGrid;
  bool FColumnSorting = true;
  TcxGridLines FGridLines = glBoth;
  bool FRowSelect = true;
  bool FShowHeader = true;
};

// ---- Data controller ----------------------------------------------------------------------------

// What a lookup grid asks of its data controller beyond the controller's own operations: when the
// grid is freed by a hook the controller is running, the controller lives on until that call
// returns, cut off from the grid (it then counts as destroying and no longer reads its owner).
// A grid's data controller class implements it; the data-set variant's does too.
class IcxLookupGridDataController {
public:
  virtual void DetachGrid() = 0;

protected:
  ~IcxLookupGridDataController() = default;
};

// The item of index i is column i of the owning grid.
class TcxLookupGridDataController : public TcxDataController, public IcxLookupGridDataController {
  BX_CLASS(TcxLookupGridDataController, TcxDataController)
public:
  using TOwnerType = TComponent;
  explicit TcxLookupGridDataController(TComponent* AOwner);
  TcxCustomLookupGrid* Grid() const { return FGrid; }
  void DetachGrid() override { FGrid = nullptr; }
  bool IsDestroying() const override;
  bool IsLoading() const override;
  TObject* GetItem(Integer AIndex) const override;

private:
  TcxCustomLookupGrid* FGrid;
};

// ---- The grid ---------------------------------------------------------------------------------------

// Hit test results.
enum TcxLookupGridHitKind { lghtNone, lghtHeader, lghtRow };
struct TcxLookupGridHitInfo {
  TcxLookupGridHitKind Kind = lghtNone;
  int RowIndex = -1;
  int ColumnIndex = -1;
};

class TcxCustomLookupGrid : public TcxControl {
  BX_CLASS(TcxCustomLookupGrid, TcxControl)
public:
  explicit TcxCustomLookupGrid(TComponent* AOwner);
  ~TcxCustomLookupGrid() override;

  // A C++ constructor reaches only its own class's virtual operations: a descendant that names
  // other classes for its columns, data controller, painter or view info calls this at the end
  // of its constructor, and the parts of those classes replace the first ones (columns only
  // while there are none).
  void UpdateGridClasses();

  // Update lock: EndUpdate applies the pending changes at zero.
  void BeginUpdate();
  void EndUpdate();
  bool IsUpdateLocked() const { return FLockCount > 0; }

  TcxLookupGridColumns* Columns() const { return FColumns.get(); }
  TcxLookupGridOptions* Options() const { return FOptions.get(); }
  void SetOptions(TcxLookupGridOptions* Value) { FOptions->Assign(Value); }
  TcxCustomDataController* DataController() const { return FDataController.get(); }
  TcxLookupGridViewInfo* ViewInfo() const { return FViewInfo.get(); }
  TcxLookupGridPainter* Painter() const { return FPainter.get(); }
  TcxLookupGridColumn* FocusedColumn() const { return FFocusedColumn; }
  void SetFocusedColumn(TcxLookupGridColumn* Value);
  int FocusedRowIndex() const;
  void SetFocusedRowIndex(int Value);
  bool PopupMode() const { return FPopupMode; }
  void SetPopupMode(bool Value);
  int TopRowIndex() const { return FTopRowIndex; }
  void SetTopRowIndex(int Value);
  int VisibleRowCount() const;
  int RowCount() const;
  int AutoScrollDirection() const { return FAutoScrollDirection; }
  TcxTimer* AutoScrollTimer() const { return FAutoScrollTimer.get(); }
  bool IsPressedInRows() const { return FPressedInRows; }

  TcxLookupGridCloseUpEvent OnCloseUpNotify;

  // Used by the lookup editors.
  int SnapHeightToRows(int AHeight);
  int GetHeightForRows(int ARowCount);
  bool IsPointOverRow(const TPoint& P);
  void RememberCursorPos();
  void MakeFocusedRowVisible();
  void MakeRowVisible(int ARowIndex);
  bool IsRowVisible(int ARowIndex);
  TcxLookupGridHitInfo HitTest(const TPoint& P);
  void ScrollPageDown();
  void ScrollPageUp();
  void MoveFocusByOneRow(bool ADown);
  void FocusPageDown();
  void FocusPageUp();
  void FocusColumnByIndex(int AIndex);
  // The layout changes of the grid: applied now or at the end of the update.
  void Change(int AChanges);
  static constexpr int lgcLayout = 1;

  // The screen point shared by every lookup grid (the last processed mouse move).
  static TPoint SharedCursorPos();
  static void SetSharedCursorPos(const TPoint& P);

  // TcxControl overrides.
  void Loaded() override;
  int GetBorderSize() override;
  void AttachScrollBarControls() override;
  void HandleLookAndFeelChange(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) override;
  // The bars' description for RecalcScrollBars: FillScrollBarInfo.
  void CalcScrollBarsInfo() override { FillScrollBarInfo(); }
  virtual void FillScrollBarInfo();
  void HandleScroll(TScrollBarKind AKind, TScrollCode ACode, int& APosition) override;
  void HandleColorChange() override;
  void HandleBoundsChange() override;
  void HandleFontChange() override;
  void DoFocusChanged() override;
  void ResetMouseState() override;
  bool AllowsMouseDownWithoutFocus() override { return true; }

  // Virtual operations.
  virtual void ColumnAdded(TcxLookupGridColumn* AColumn);
  virtual void CreateSubobjects();
  virtual void CreateDataController();
  virtual void DestroySubobjects();
  virtual void DestroyDataController();
  virtual void RowMouseDown(int ARowIndex, int AColumnIndex, TShiftState AShift);
  virtual void HeaderMouseDown(int AColumnIndex, TShiftState AShift);
  virtual TClass GetColumnClass();
  virtual TClass GetColumnsClass();
  virtual TClass GetDataControllerClass();
  virtual TcxLookAndFeelPainterClass GetLookAndFeelPainterClass();
  virtual TClass GetPainterClass();
  virtual int ExtraScrollRowBefore();
  virtual int ExtraScrollRowAfter();
  virtual TClass GetViewInfoClass();
  virtual bool IsPopupMode() { return FPopupMode; }
  virtual void ColumnRemoved(TcxLookupGridColumn* AColumn);
  virtual void SetAutoScrollDirection(int ADirection);
  virtual void InvalidateFocusedRow();
  virtual void InvalidateRow(int ARowIndex, bool ARecalculate);
  virtual void UpdateView();
  virtual void DataChanged();
  virtual void ControllerLayoutChanged() { LayoutChanged(); }
  virtual void DoCloseUp(bool AAccept);
  virtual void FocusedRowChanged(int APrevRowIndex, int AFocusedRowIndex);
  virtual void LayoutChanged();
  virtual void SelectionChanged(TcxSelectionChangedInfo* AInfo);
  virtual void DataControllerNotification(TcxUpdateControlInfo* AInfo);
  virtual void SetFocusedRowSelected(bool ASelected);

  bool IsGridMode() const { return FDataController && FDataController->IsGridMode(); }

protected:
  void Paint() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // Messages the grid handles itself (capture loss, cancel mode).
  void WndProc(TMessage& Message) override;

  void ApplyPendingChanges();
  // For a descendant's constructor (virtual calls in this constructor reach this class's
  // choices): the empty columns collection replaced and the data controller made again from
  // GetDataControllerClass.
  void ReplaceColumnsAndDataController(std::unique_ptr<TcxLookupGridColumns> AColumns);
  void ApplyTopRowIndex(int AValue, bool ARecalcOnly);
  int CheckTopRowIndex(int AValue);
  void AutoScrollTimerTick(TObject* Sender);

private:
  friend class TcxLookupGridColumn;
  friend class TcxLookupGridColumns;
  int FChanges = 0;
  std::unique_ptr<TcxLookupGridColumns> FColumns;
  TcxLookupGridColumn* FFocusedColumn = nullptr;
  bool FPopupMode = false;
  int FLockCount = 0;
  std::unique_ptr<TcxLookupGridOptions> FOptions;
  std::unique_ptr<TcxLookupGridPainter> FPainter;
  bool FPressedInRows = false;
  int FAutoScrollDirection = 0;
  std::unique_ptr<TcxTimer> FAutoScrollTimer;
  int FTopRowIndex = 0;
  std::unique_ptr<TcxLookupGridViewInfo> FViewInfo;
  std::unique_ptr<TcxCustomDataController> FDataController;
  bool FDestroyingGrid = false;
  bool FReleasingButton = false;
  std::unique_ptr<TcxCustomDataController>* FDataControllerKeeper = nullptr;
};

class TcxLookupGrid : public TcxCustomLookupGrid {
  BX_CLASS(TcxLookupGrid, TcxCustomLookupGrid)
public:
  static void PublishProperties(TPublisher<TcxLookupGrid>& P);
  using TcxCustomLookupGrid::TcxCustomLookupGrid;
};

// ---- Layout -------------------------------------------------------------------------------------

class TcxLookupGridPartViewInfo : public TObject {
  BX_CLASS(TcxLookupGridPartViewInfo, TObject)
public:
  TRect Bounds{};
  TRect ContentBounds{};
};

// One header cell.
class TcxLookupGridColumnViewInfo : public TcxLookupGridPartViewInfo {
  BX_CLASS(TcxLookupGridColumnViewInfo, TcxLookupGridPartViewInfo)
public:
  TcxLookupGridColumnViewInfo();
  ~TcxLookupGridColumnViewInfo() override;
  std::unique_ptr<TcxCustomEditViewData> ViewData;  // only during a measurement or a cell calculation
  std::unique_ptr<TcxCustomEditStyle> EditStyle;
  TAlignment AlignmentHorz = taLeftJustify;
  TcxBorders Borders;
  TcxBorders Neighbors;
  TcxDataSortOrder SortOrder = soNone;
  String Text;
};

// One data cell.
class TcxLookupGridCellViewInfo : public TcxLookupGridPartViewInfo {
  BX_CLASS(TcxLookupGridCellViewInfo, TcxLookupGridPartViewInfo)
public:
  std::unique_ptr<TcxCustomEditViewInfo> EditViewInfo;
  TcxBorders Borders;
  int ColumnIndex = -1;
  bool Focused = false;
};

// One laid-out row and its cells.
class TcxLookupGridRowViewInfo : public TObject {
  BX_CLASS(TcxLookupGridRowViewInfo, TObject)
public:
  std::vector<std::unique_ptr<TcxLookupGridCellViewInfo>> Cells;
  TcxBorders Borders;
  TRect Bounds{};
  TRect ContentBounds{};
  bool Focused = false;
  int RowIndex = -1;
  int RecordIndex = -1;
  int Count() const { return int(Cells.size()); }
  TcxLookupGridCellViewInfo* Items(int AIndex) const { return Cells[size_t(AIndex)].get(); }
};

enum TcxLookupGridTopRowFit { lgtfNone, lgtfForward, lgtfBackward };

class TcxLookupGridViewInfo : public TObject {
  BX_CLASS(TcxLookupGridViewInfo, TObject)
public:
  using TOwnerType = TcxCustomLookupGrid;
  explicit TcxLookupGridViewInfo(TcxCustomLookupGrid* AGrid);
  ~TcxLookupGridViewInfo() override;

  TcxCustomLookupGrid* Grid() const { return FGrid; }
  std::vector<std::unique_ptr<TcxLookupGridColumnViewInfo>> Headers;
  std::vector<std::unique_ptr<TcxLookupGridRowViewInfo>> Rows;
  int BorderSize = 0;
  TRect HeadersRect{};
  TRect BottomFreeArea{};
  TRect RightFreeArea{};
  int PartVisibleRowCount = 0;
  int VisibleRowCount = 0;
  TRect RowsRect{};
  TRect VisibleRowsRect{};
  int RowMinHeight() const { return FRowMinHeight; }
  // The row height, measured first when a change made it stale.
  int GetRowHeight();
  // How many cells were calculated since the view info was made (for the tests of the
  // visible-rows-only rule).
  long CalculatedCellCount = 0;
  // How often the row height was measured.
  long RowHeightMeasureCount = 0;

  // The laid-out row of a row index, null when it is not laid out.
  TcxLookupGridRowViewInfo* FindRow(int ARowIndex) const;
  // The row height is measured again at the next layout.
  void InvalidateRowHeight() { FRowHeightValid = false; }
  // Recomputes the cells of a laid-out row (focus, colours, values).
  void RecalculateRow(TcxLookupGridRowViewInfo* ARow);

  // Virtual operations.
  virtual int GetHeaderHeight();
  virtual void LayoutHeaderBand();
  virtual void LayoutFreeAreas();
  virtual void LayoutHeaderCells();
  virtual void LayoutRows();
  virtual void Recalculate();
  virtual int FitTopRowIndex(int AIndex);
  virtual void PrepareColumnStyle(TcxLookupGridColumnViewInfo* AHeader, TcxLookupGridColumn* AColumn);
  virtual void CreateColumnViewData(TcxLookupGridColumnViewInfo* AHeader, TcxLookupGridColumn* AColumn);
  virtual void ReleaseColumnViewData(TcxLookupGridColumnViewInfo* AHeader, TcxLookupGridColumn* AColumn);
  virtual TColor GetContentColor();
  virtual TFont* GetContentFont();
  virtual TColor GetContentTextColor();
  virtual TColor GetGridLineColor() { return clBtnFace; }
  virtual int GetGridLineWidth() { return 1; }
  virtual TColor GetHeaderColor();
  virtual TFont* GetHeaderFont();
  virtual TColor GetHeaderTextColor();
  virtual TColor GetSelectionColor();
  virtual TColor GetSelectionTextColor();

  TcxLookAndFeelPainterClass LookAndFeelPainter() const;
  TcxCanvas* Canvas() const;

private:
  void MeasureRowHeight();
  void AddRow(int ARowIndex, int& Y);
  void CalculateCell(TcxLookupGridRowViewInfo* ARow, TcxLookupGridCellViewInfo* ACell);

  TcxCustomLookupGrid* FGrid;
  int FInternalTopRowIndex = 0;
  TcxLookupGridTopRowFit FTopRowFit = lgtfNone;
  int FRowMinHeight = 0;
  bool FRowHeightValid = false;
};

class TcxLookupGridPainter : public TObject {
  BX_CLASS(TcxLookupGridPainter, TObject)
public:
  using TOwnerType = TcxCustomLookupGrid;
  explicit TcxLookupGridPainter(TcxCustomLookupGrid* AGrid);
  ~TcxLookupGridPainter() override;

  TcxCustomLookupGrid* Grid() const { return FGrid; }
  TcxLookAndFeelPainterClass LookAndFeelPainter() const { return FLookAndFeelPainter; }
  void SetLookAndFeelPainter(TcxLookAndFeelPainterClass Value) { FLookAndFeelPainter = Value; }
  // The canvas measured and drawn on: the grid's while it has a window, else a screen canvas.
  TcxCanvas* Canvas();
  TcxLookupGridViewInfo* ViewInfo() const { return FGrid->ViewInfo(); }

  void Paint();
  virtual void PaintBorder();
  virtual void PaintCell(TcxLookupGridCellViewInfo* ACell);
  virtual void PaintContent();
  virtual void PaintFreeAreas();
  virtual void PaintHeaders();
  virtual void PaintRow(TcxLookupGridRowViewInfo* ARow);
  virtual void PaintRows();

private:
  void DrawBorders(const TRect& R, TcxBorders ABorders);
  TcxCustomLookupGrid* FGrid;
  TcxLookAndFeelPainterClass FLookAndFeelPainter = nullptr;
  std::unique_ptr<TcxScreenCanvas> FScreenCanvas;
};
