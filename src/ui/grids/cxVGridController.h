#pragma once
// The vertical grid's input: the controller (focus, expanding, in-place editing, sizing of
// rows, the divider and bands, row tracking, dragging rows), the hit test with its codes, the
// cell navigator over the shown rows and the drag image that picks the drop cursor.

#include <memory>

#include "ui/grids/cxVGridViewInfo.h"

class TTimer;

// Hit codes (bit positions of the hit state; 0 and 1 belong to the base).
enum TcxvgHitCode {
  vghc_HitBandSizing = 4,
  vghc_HitExpandButton = 5,
  vghc_HitCaption = 6,
  vghc_HitDivider = 7,
  vghc_HitEmpty = 8,
  vghc_HitCaptionImage = 9,
  vghc_HitHeader = 10,
  vghc_HitRowSizing = 11,
  vghc_HitValue = 12,
  vghc_HitCustomizingForm = 13
};

// The grid's drag cursors, entered into the screen's cursor table under these ids.
constexpr TCursor crcxVGridInsert = -1228;
constexpr TCursor crcxVGridAddChild = -1229;
constexpr TCursor crcxVGridAdd = -1230;
constexpr TCursor crcxVGridHide = -1241;
constexpr TCursor crcxVGridNoDrag = -1242;

enum TcxvgSizingKind { vgskNone, vgskRowHeight, vgskHeaderWidth, vgskBandWidth };

class TcxvgHitTest : public TcxCustomHitTestController {
  BX_CLASS(TcxvgHitTest, TcxCustomHitTestController)
public:
  using TOwnerType = TcxCustomControlController;
  explicit TcxvgHitTest(TcxCustomControlController* AOwner) : TcxCustomHitTestController(AOwner) {}
  TcxCustomVerticalGrid* Grid() const;
  bool PointInClient = false;
  int BandUnderPoint = -1;
  TcxCustomRow* RowUnderPoint = nullptr;
  int CellUnderPoint = -1;
  TObject* ItemUnderPoint = nullptr;

  bool HitAt(TcxvgHitCode ACode) const { return (HitState & (uint64_t(1) << ACode)) != 0; }
  bool HitInHeader() const;
  void SetHitCode(TcxvgHitCode ACode) { HitState |= uint64_t(1) << ACode; }

  bool DesignHitTest(int X, int Y, TShiftState AShift) override;
  void DoCalculate() override;
  TCursor GetCurrentCursor() override;
  virtual void CalcBandsHitTest(TcxvgCustomViewInfo* AViewInfo);
  virtual bool IsOverCustomizingForm();
  virtual bool CalcHeaderHitTest(TcxCustomRowHeaderInfo* AHeader);
  virtual void CalcValuesHitTest(TcxCustomRowViewInfo* ARow);
  virtual bool CanDragRow();
  virtual bool IsSizingArea(bool& AVertical);
  // The hit test at a point, for callers that do not move the hit item.
  void HitTestPoint(int X, int Y);
};

class TcxvgCellNavigator : public TcxCustomCellNavigator {
  BX_CLASS(TcxvgCellNavigator, TcxCustomCellNavigator)
public:
  using TOwnerType = TcxCustomControlController;
  explicit TcxvgCellNavigator(TcxCustomControlController* AOwner);
  TcxvgController* VGController() const;
  void CalcNextRow(bool AForward, int& ARow, int& ACol) override;
  TcxCustomInplaceEditContainer* GetItem(int ARow, int ACol) override;
  int GetCount(int ARow) override;
  void Init(int& ARow, int& ACol, int& ARowCount) override;
  bool CanFocusEmptyRow(int ARow) override { return true; }
  void SetFocusedCell(int ARow, int ACol, TShiftState Shift) override;
  void MoveFocus(bool AForward, bool AVertical, TShiftState Shift) override;
};

class TcxvgDragImageHelper : public TcxDragImageHelper {
  BX_CLASS(TcxvgDragImageHelper, TcxDragImageHelper)
public:
  using TcxDragImageHelper::TcxDragImageHelper;
  void DragAndDrop(const TPoint& P) override;
  TCursor GetDragCursor(const TPoint& P);
};

class TcxvgController : public TcxCustomControlController, public IcxDragSizing {
  BX_CLASS(TcxvgController, TcxCustomControlController)
public:
  using TOwnerType = TcxEditingControl;
  explicit TcxvgController(TcxEditingControl* AOwner);
  ~TcxvgController() override;

  TcxCustomVerticalGrid* Grid() const;
  TcxvgCustomViewInfo* ViewInfo() const;
  TcxvgHitTest* HitTest() const { return static_cast<TcxvgHitTest*>(HitTestController()); }
  TcxvgScroller* Scroller() const { return FScroller.get(); }

  TcxControllerAutoScrollingObject* AutoScroller() const { return FAutoScroller.get(); }
  int ActiveCellIndex() const { return FActiveCellIndex; }
  bool DragFromCustomizing() const { return FDragFromCustomizing; }
  TcxCustomRow* DraggedRow() const { return FDraggedRow; }
  // A drag out of the customizing window drags this row.
  void SetDraggedRow(TcxCustomRow* ARow) { FDraggedRow = ARow; }
  bool EditorOnFocus() const { return FEditorOnFocus; }
  TcxCustomRow* ActiveRow() const { return FActiveRow; }
  bool IncSearchLocked = false;
  bool StepThroughCells() const { return FStepThroughCells; }
  TcxvgSizingKind SizingKind() const { return FSizingKind; }
  bool AutoScrollDown() const { return FAutoScrollDown; }
  TTimer* AutoScrollTimer() const { return FAutoScrollTimer.get(); }
  TcxCustomRow* SizedRow() const { return FSizedRow; }
  int SizeValue() const { return FSizeValue; }
  bool RowTrackingActive() const { return FRowTrackingActive; }
  bool ScrolledOnMouseDown() const { return FScrolledOnMouseDown; }
  bool FocusLocked = false;
  bool SizingVertical = false;

  // ---- Overrides of the control controller
  void ResetMouseState() override;
  void BeforeMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void RefreshSelectionParams() override;
  void FocusChanged() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void FocusNextPage(bool AForward, TShiftState Shift) override;
  TcxEditCellViewInfo* GetFocusedCellViewInfo(TcxCustomInplaceEditContainer* AItem) override;
  int GetResizeDirection() override { return FSizingKind == vgskRowHeight ? 1 : 0; }
  void FocusedItemChanged(TcxCustomInplaceEditContainer* APrevFocusedItem) override;
  bool IsPostOnHide() override { return true; }
  bool IsControllerKey(uint16_t Key, TShiftState Shift) override;
  bool IsCancelOnExitNeeded() override;
  bool IsImmediateEditor() override;
  bool CanBeginAutoDrag(int X, int Y) override;
  void DragDrop(TObject* Source, int X, int Y) override;
  void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
  void EndDrag(TObject* Target, int X, int Y) override;
  void StartDrag(TDragObject*& DragObject) override;
  TClass GetDragAndDropObjectClass() override;
  TClass GetNavigatorClass() override;
  void UpdateRecord(int ARecordIndex) override;
  void ClearHitInfo() override;
  TCursor GetCursor(int X, int Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void DoMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DoMouseMove(TShiftState Shift, int X, int Y) override;
  void AfterInternalDrag() override;
  bool StartDragAndDrop(const TPoint& P) override;
  void InitScrollBarsParameters() override;
  void Scroll(TScrollBarKind AKind, TScrollCode ACode, int& APosition) override;
  void MakeFocusedItemVisible() override;
  void MakeFocusedRecordVisible() override;
  TcxMouseWheelScrollingKind GetMouseWheelScrollKind() override { return mwskVertical; }

  // ---- IcxDragSizing
  bool CanResize(int ADirection) override;
  TRect GetResizeBounds(int ADirection) override;
  int GetResizeStep(int ADirection) override { return 1; }
  bool IsLiveResize() override { return true; }
  void ApplyResizeDelta(int ADirection, int ADelta) override;

  // ---- Own operations
  virtual bool IsHorzKeyForRecords() { return false; }
  virtual bool CanDeleteRecord() { return false; }
  virtual bool CanInsertRecord() { return false; }
  virtual void DoFocusChange(TcxCustomRow* ARow, int ACellIndex);
  virtual bool IsPostOnFocusChange() { return true; }
  virtual void InvalidateFocusedRow();
  virtual void SetFocusedRowAndCell(TcxCustomRow* ARow, int ACellIndex);
  virtual void ResetScrolling();
  virtual void DeleteFocusedRecord() {}
  virtual void InsertNewRecord();
  virtual void MakeRowVisible(TcxCustomRow* ARow);
  virtual void MakeRecordVisible(int ARecordIndex);
  // A row is being freed: no field may keep it.
  void RowRemoved(TcxCustomRow* ARow);
  void ClearFocus();
  // One step of row tracking (the timer's tick).
  void AutoScrollTimerTick(TObject* Sender);

private:
  void StopTrackingTimer();
  void StartTrackingTimer(bool ADown);
  void HideSubtree(TcxCustomRow* ARow);
  std::unique_ptr<TcxControllerAutoScrollingObject> FAutoScroller;
  int FActiveCellIndex = -1;
  bool FDragFromCustomizing = false;
  TcxCustomRow* FDraggedRow = nullptr;
  bool FEditorOnFocus = false;
  TcxCustomRow* FActiveRow = nullptr;
  bool FStepThroughCells = false;
  TcxvgSizingKind FSizingKind = vgskNone;
  bool FAutoScrollDown = false;
  std::unique_ptr<TcxvgScroller> FScroller;
  std::unique_ptr<TTimer> FAutoScrollTimer;
  // A timer that fired and waits to be freed after its tick returned.
  std::unique_ptr<TTimer> FFiredTimer;
  TcxCustomRow* FSizedRow = nullptr;
  int FSizeValue = 0;
  bool FRowTrackingActive = false;
  bool FScrolledOnMouseDown = false;
};
