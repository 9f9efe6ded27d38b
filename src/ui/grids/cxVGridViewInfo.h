#pragma once
// The vertical grid's geometry and painting: flat record lists of rectangles and lines, the
// paint-style calculators (.NET and 3-D looks), the layout objects of rows, headers, captions
// and values, the view info that pours the shown rows into bands (one band in the inspector
// layout), the painter, and the scroller with its two scroll strategies.

#include <memory>
#include <utility>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "ui/grids/cxVGrid.h"

// ---- Geometry lists ---------------------------------------------------------------------------------------

// Fixed-size records in one block that grows by a step; emptied, not freed, between passes.
// Access outside 0 .. Count - 1 raises "Error <class>: Invalid index <i>".
class TcxDataList : public TObject {
  BX_CLASS(TcxDataList, TObject)
public:
  explicit TcxDataList(int AGrowStep = 1024) : FGrowStep(AGrowStep) {}
  int Count() const { return FCount; }
  int Capacity() const { return FCapacity; }
  void Clear() { FCount = 0; }

protected:
  void CheckIndex(int AIndex) const;
  // Room for one more record; returns its index.
  int Grow();
  int FCount = 0;
  int FCapacity = 0;
  int FGrowStep;
};

template <class T>
class TcxDataListOf : public TcxDataList {
public:
  explicit TcxDataListOf(int AGrowStep = 1024) : TcxDataList(AGrowStep) {}
  int Add(const T& AItem) {
    const int I = Grow();
    if (size_t(FCapacity) != FData.size()) FData.resize(size_t(FCapacity));
    FData[size_t(I)] = AItem;
    return I;
  }
  T& operator[](int AIndex) {
    CheckIndex(AIndex);
    return FData[size_t(AIndex)];
  }
  const T& operator[](int AIndex) const {
    CheckIndex(AIndex);
    return FData[size_t(AIndex)];
  }

private:
  std::vector<T> FData;
};

class TcxRectList : public TcxDataListOf<TRect> {
  BX_CLASS(TcxRectList, TcxDataList)
public:
  TcxRectList() : TcxDataListOf<TRect>(1024) {}
  void CopyFrom(const TcxRectList& ASource);
};

struct TLineInfo {
  TRect Rect{};
  bool IsBrush = false;
  TColor Color = clNone;
  // The pattern of a brush line (an 8 x 8 bitmap tiled over the rectangle).
  TBitmap* Brush = nullptr;
};

class TLineInfoList : public TcxDataListOf<TLineInfo> {
  BX_CLASS(TLineInfoList, TcxDataList)
public:
  TLineInfoList() : TcxDataListOf<TLineInfo>(1024) {}
  bool AddingLocked = false;
  int AddLine(const TRect& R, TColor AColor);
  int AddBrushLine(const TRect& R, TBitmap* ABrush);
};

struct TIndentInfo {
  TRect Rect{};
  TcxViewParams Params;
};

class TIndentInfoList : public TcxDataListOf<TIndentInfo> {
  BX_CLASS(TIndentInfoList, TcxDataList)
public:
  TIndentInfoList() : TcxDataListOf<TIndentInfo>(16) {}
};

struct TIndentRectInfo {
  bool IsCategory = false;
  int Width = 0;
  int Height = 0;
  TcxViewParams Params;
  bool Underline = false;
};

class TIndentRectInfoList : public TcxDataListOf<TIndentRectInfo> {
  BX_CLASS(TIndentRectInfoList, TcxDataList)
public:
  TIndentRectInfoList() : TcxDataListOf<TIndentRectInfo>(16) {}
};

struct TBandInfo {
  int BandIndex = 0;
  int RowsCount = 0;
  int BandHeight = 0;
  TcxCustomRow* FirstRow = nullptr;
};

class TBandInfoList : public TcxDataListOf<TBandInfo> {
  BX_CLASS(TBandInfoList, TcxDataList)
public:
  TBandInfoList() : TcxDataListOf<TBandInfo>(32) {}
};

class TViewRects : public TObject {
  BX_CLASS(TViewRects, TObject)
public:
  TcxRectList BandRects;
  TcxRectList EmptyRects;
  void Clear() {
    BandRects.Clear();
    EmptyRects.Clear();
  }
};

// Splits a rectangle among items of given widths (with a minimum and a spacing after each):
// fixed, the widths as they are; else scaled to the rectangle.
class TRectScaler : public TObject {
  BX_CLASS(TRectScaler, TObject)
public:
  struct TItem {
    int Width, MinWidth, Spacing;
  };
  void Add(int AWidth, int AMinWidth, int ASpacing) { FItems.push_back(TItem{AWidth, AMinWidth, ASpacing}); }
  void Clear() {
    FItems.clear();
    FResult.clear();
  }
  void CalcRect(const TRect& R, bool AFixed);
  int Count() const { return int(FItems.size()); }
  int ResultCount() const { return int(FResult.size()); }
  const TRect& Rects(int AIndex) const { return FResult[size_t(AIndex)]; }

private:
  std::vector<TItem> FItems;
  std::vector<TRect> FResult;
};

// ---- Paint-style calculators ----------------------------------------------------------------------------

class TcxvgCustomPaintStyleCalcHelper : public TObject {
  BX_CLASS(TcxvgCustomPaintStyleCalcHelper, TObject)
public:
  using TOwnerType = TcxCustomControlViewInfo;
  explicit TcxvgCustomPaintStyleCalcHelper(TcxCustomControlViewInfo* AViewInfo);
  TcxvgCustomViewInfo* ViewInfo() const { return FViewInfo; }
  TcxCustomVerticalGrid* Grid() const { return FGrid; }

  virtual std::unique_ptr<TBitmap> CreateHorzLineBrush() = 0;
  virtual std::unique_ptr<TBitmap> CreateVertLineBrush() = 0;
  virtual TColor GetBandBorderColor();
  virtual int GetDividerWidth() = 0;
  virtual int GetIndentWidth();
  virtual void AddHeaderBottomLine(TcxCustomRowHeaderInfo* AHeader) = 0;
  virtual void AddDividerLines(TLineInfoList* ALines, const TRect& R, bool ACorners, TColor AColor) = 0;
  // The lines of one indent cell (its right line and its underline, or the strip that carries its
  // colour into the gap below).
  virtual void AddIndentLine(TcxCustomRowHeaderInfo* AHeader, const TRect& R, const TcxViewParams& AParams,
                             bool ARightLine, bool AUnderline) {}
  virtual void AddFocusLines(TcxCustomRowViewInfo* ARow) {}
  virtual TRect CalcFocusInvalidateRect(TcxCustomRow* ANewRow, TcxCustomRow* AOldRow) = 0;
  virtual TColor GetCategoryColor();
  virtual TRect CalcCategoryFocusRect(const TRect& ATextRect) = 0;
  virtual TColor GetCategoryTextColor() = 0;
  virtual TColor GetContentColor(bool AFocused) = 0;
  virtual TColor GetContentTextColor() = 0;
  virtual TColor GetHeaderColor() = 0;
  virtual TColor GetHeaderTextColor() = 0;
  virtual void GetIndentViewParams(TcxCustomRow* ARow, TcxCustomRow* AAncestor, TcxViewParams& AParams) = 0;
  virtual bool IsDotNetStyle() = 0;

protected:
  TcxvgCustomViewInfo* FViewInfo;
  TcxCustomVerticalGrid* FGrid;
};

class TcxvgDotNetStyleCalcHelper : public TcxvgCustomPaintStyleCalcHelper {
  BX_CLASS(TcxvgDotNetStyleCalcHelper, TcxvgCustomPaintStyleCalcHelper)
public:
  using TOwnerType = TcxCustomControlViewInfo;
  using TcxvgCustomPaintStyleCalcHelper::TcxvgCustomPaintStyleCalcHelper;
  std::unique_ptr<TBitmap> CreateHorzLineBrush() override;
  std::unique_ptr<TBitmap> CreateVertLineBrush() override;
  int GetDividerWidth() override { return 1; }
  void AddHeaderBottomLine(TcxCustomRowHeaderInfo* AHeader) override;
  void AddDividerLines(TLineInfoList* ALines, const TRect& R, bool ACorners, TColor AColor) override;
  void AddIndentLine(TcxCustomRowHeaderInfo* AHeader, const TRect& R, const TcxViewParams& AParams, bool ARightLine,
                     bool AUnderline) override;
  TRect CalcFocusInvalidateRect(TcxCustomRow* ANewRow, TcxCustomRow* AOldRow) override;
  TRect CalcCategoryFocusRect(const TRect& ATextRect) override;
  TColor GetCategoryTextColor() override { return clGrayText; }
  TColor GetContentColor(bool AFocused) override;
  TColor GetContentTextColor() override;
  TColor GetHeaderColor() override { return clWindow; }
  TColor GetHeaderTextColor() override { return clWindowText; }
  void GetIndentViewParams(TcxCustomRow* ARow, TcxCustomRow* AAncestor, TcxViewParams& AParams) override;
  bool IsDotNetStyle() override { return true; }
};

class TcxvgStyle3DCalcHelper : public TcxvgCustomPaintStyleCalcHelper {
  BX_CLASS(TcxvgStyle3DCalcHelper, TcxvgCustomPaintStyleCalcHelper)
public:
  using TOwnerType = TcxCustomControlViewInfo;
  using TcxvgCustomPaintStyleCalcHelper::TcxvgCustomPaintStyleCalcHelper;
  std::unique_ptr<TBitmap> CreateHorzLineBrush() override;
  std::unique_ptr<TBitmap> CreateVertLineBrush() override;
  int GetDividerWidth() override { return 2; }
  void AddHeaderBottomLine(TcxCustomRowHeaderInfo* AHeader) override;
  void AddDividerLines(TLineInfoList* ALines, const TRect& R, bool ACorners, TColor AColor) override;
  void AddFocusLines(TcxCustomRowViewInfo* ARow) override;
  TRect CalcFocusInvalidateRect(TcxCustomRow* ANewRow, TcxCustomRow* AOldRow) override;
  TRect CalcCategoryFocusRect(const TRect&) override { return TRect{}; }
  TColor GetCategoryTextColor() override;
  TColor GetContentColor(bool AFocused) override;
  TColor GetContentTextColor() override { return clNavy; }
  TColor GetHeaderColor() override { return GetCategoryColor(); }
  TColor GetHeaderTextColor() override { return clBtnText; }
  void GetIndentViewParams(TcxCustomRow* ARow, TcxCustomRow* AAncestor, TcxViewParams& AParams) override;
  bool IsDotNetStyle() override { return false; }
};

// The 8 x 8 checkerboard of the two colours (column patterns 0xAA and 0x55 alternating).
std::unique_ptr<TBitmap> cxVGridCreateCheckerboard(TColor AColor1, TColor AColor2);

// ---- Captions, headers, values -----------------------------------------------------------------------------

class TcxRowCaptionInfo : public TPersistent, public IcxHotTrackCell {
  BX_CLASS(TcxRowCaptionInfo, TPersistent)
public:
  explicit TcxRowCaptionInfo(TcxCustomRowHeaderInfo* AHeader) : FHeader(AHeader) {}
  TcxCustomRowHeaderInfo* Header() const { return FHeader; }
  TcxCustomRow* Row = nullptr;
  TcxCaptionRowProperties* RowProperties = nullptr;
  String Caption;
  TRect CaptionBounds{};
  TRect CaptionTextBounds{};
  bool HasFocus = false;
  int ImageIndex = -1;
  TRect ImageBounds{};
  TImageList* Images = nullptr;
  int CellIndexInRow = 0;
  int CaptionTextFlags = 0;
  TcxViewParams PaintParams;

  // The hint: the row's Hint (always shown), else the caption itself when it does not fit.
  bool GetHint(TcxCanvas* ACanvas, const TPoint& P, TRect& AHintRect, String& AText);
  // IcxHotTrackCell
  TPoint GetHintPoint() override { return TPoint{CaptionTextBounds.left, CaptionTextBounds.top}; }
  bool IsNeedHint(TcxCanvas* ACanvas, const TPoint& P, bool& AHidesCursor, TRect& AHintRect, String& AText) override;
  void UpdateHotTrackState(const TPoint&) override {}

private:
  TcxCustomRowHeaderInfo* FHeader;
};

class TcxCaptionInfoList : public TObject {
  BX_CLASS(TcxCaptionInfoList, TObject)
public:
  int Count() const { return int(FItems.size()); }
  TcxRowCaptionInfo* Items(int AIndex) const { return FItems[size_t(AIndex)].get(); }
  TcxRowCaptionInfo* Add(std::unique_ptr<TcxRowCaptionInfo> AItem) {
    FItems.push_back(std::move(AItem));
    return FItems.back().get();
  }
  void Clear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<TcxRowCaptionInfo>> FItems;
};

struct TSeparatorInfo {
  int Width = 0;
  String Caption;
  TSeparatorKind Kind = skVertLine;
  int TextFlags = 0;
  TcxViewParams ViewParams;
};

class TcxCustomRowHeaderInfo : public TObject {
  BX_CLASS(TcxCustomRowHeaderInfo, TObject)
public:
  explicit TcxCustomRowHeaderInfo(TcxCustomRow* ARow);
  ~TcxCustomRowHeaderInfo() override;
  // Frees the captions; nothing of the grid keeps pointing at them.
  void ReleaseCaptions();
  TColor ExpandButtonColor = clWindow;
  TRect ExpandButtonBounds{};
  TcxCaptionInfoList CaptionsInfo;
  TIndentInfoList CategoryIndents;
  TIndentInfoList RowIndents;
  bool HasFocus = false;
  TRect FocusBounds{};
  TRect HeaderCellsBounds{};
  TRect HeaderBounds{};
  TRect IndentAreas{};
  TcxViewParams IndentParams;
  TLineInfoList LinesInfo;
  bool Transparent = false;
  TcxViewParams PaintParams;
  TcxCustomRow* Row() const { return FRow; }
  TcxvgCustomViewInfo* ViewInfo() const;

  // Lays the header out in the rectangle; NextRow is the next shown row (indent underlines).
  void Calc(const TRect& AHeaderRect, TcxvgCustomViewInfo* AViewInfo, TcxCustomRow* ANextRow, bool AWithIndents);
  virtual void AddBottomLine();
  virtual void AddHeaderRightLines();
  virtual void CalcIndents(TcxCustomRow* ANextRow, bool AWithIndents);
  virtual void CalcCaptions();
  virtual void CalcViewParams(bool AWithIndents);
  virtual void Clear();
  virtual void CalcExpandButtonRect();
  virtual TColor GetButtonColor();
  virtual void CalcFocusRect();
  virtual bool AddsLineAfterLastIndent() { return false; }
  TcxRowCaptionInfo* CreateCaptionInfo(TcxCaptionRowProperties* AItem, const TRect& R, int ACellIndex);

protected:
  TcxvgCustomViewInfo* FViewInfo = nullptr;
  TcxCustomRow* FRow;
};

class TcxCategoryRowHeaderInfo : public TcxCustomRowHeaderInfo {
  BX_CLASS(TcxCategoryRowHeaderInfo, TcxCustomRowHeaderInfo)
public:
  using TcxCustomRowHeaderInfo::TcxCustomRowHeaderInfo;
  void AddHeaderRightLines() override;
  void CalcCaptions() override;
  void CalcViewParams(bool AWithIndents) override;
  void CalcExpandButtonRect() override;
  TColor GetButtonColor() override;
  void CalcFocusRect() override;
  bool AddsLineAfterLastIndent() override { return true; }
};

class TcxEditorRowHeaderInfo : public TcxCustomRowHeaderInfo {
  BX_CLASS(TcxEditorRowHeaderInfo, TcxCustomRowHeaderInfo)
public:
  using TcxCustomRowHeaderInfo::TcxCustomRowHeaderInfo;
};

class TcxMultiEditorRowHeaderInfo : public TcxCustomRowHeaderInfo {
  BX_CLASS(TcxMultiEditorRowHeaderInfo, TcxCustomRowHeaderInfo)
public:
  using TcxCustomRowHeaderInfo::TcxCustomRowHeaderInfo;
  TcxRectList SeparatorRects;
  TSeparatorInfo SeparatorInfo;
  void CalcCaptions() override;
  void Clear() override;
  virtual void CalcSeparatorInfo();
};

class TcxRowValueInfo : public TcxEditCellViewInfo {
  BX_CLASS(TcxRowValueInfo, TcxEditCellViewInfo)
public:
  using TOwnerType = TObject;
  explicit TcxRowValueInfo(TObject* AOwner) : TcxEditCellViewInfo(AOwner) {}
  TcxCustomRow* Row = nullptr;
  int RecordIndex = 0;
  int CellIndexInRow = 0;
  TRect FocusBounds{};
  TcxCustomEditorRowProperties* RowProperties() const;

  void Calculate() override;
  int GetRecordIndex() override { return RecordIndex; }
  void GetDisplayValue(Variant& AValue) override;
  void GetViewParams(TcxViewParams& AParams) override;
  bool IsAutoHeight() override;
  // The value is the focused cell of the focused row and record.
  bool IsFocusedValue();
  TcxEditingControl* GetControl() override;
};

class TcxCustomRowViewInfo : public TObject {
  BX_CLASS(TcxCustomRowViewInfo, TObject)
public:
  explicit TcxCustomRowViewInfo(TcxCustomRow* ARow);
  ~TcxCustomRowViewInfo() override;
  int BandIndex = -1;
  int BandRowIndex = -1;
  // The calculation pass that last laid the row out.
  int Pass = 0;
  int RowHeight = 0;
  TRect RowRect{};
  TRect ValueRect{};
  TcxCustomRow* Row() const { return FRow; }
  TcxCustomRowHeaderInfo* HeaderInfo() const { return FHeaderInfo.get(); }
  int ValueCount() const { return int(FValues.size()); }
  TcxRowValueInfo* Values(int AIndex) const { return FValues[size_t(AIndex)]; }
  TcxvgCustomViewInfo* ViewInfo() const;

  virtual void CalcValues() {}
  virtual void CalcHeader(TcxCustomRow* ANextRow);
  virtual int CalcContentHeight(int AWidth) { return -1; }
  // The value info of (container, cell, record): reused when present (moved to the front of
  // the used part), else made; Used counts the values taken in this pass.
  TcxRowValueInfo* TakeValueInfo(TcxCellEdit* AContainer, int ACellIndex, int ARecordIndex, int& AUsed);
  // Frees value infos past the used ones.
  void TrimValues(int AUsed);
  void ReleaseValues() { TrimValues(0); }
  // The view info that made the value cells frees them itself.
  void ForgetValues() { FValues.clear(); }

protected:
  TcxCustomRow* FRow;
  std::unique_ptr<TcxCustomRowHeaderInfo> FHeaderInfo;
  std::vector<TcxRowValueInfo*> FValues;
};

class TcxCategoryRowViewInfo : public TcxCustomRowViewInfo {
  BX_CLASS(TcxCategoryRowViewInfo, TcxCustomRowViewInfo)
public:
  using TcxCustomRowViewInfo::TcxCustomRowViewInfo;
  void CalcHeader(TcxCustomRow* ANextRow) override;
};

class TcxEditorRowViewInfo : public TcxCustomRowViewInfo {
  BX_CLASS(TcxEditorRowViewInfo, TcxCustomRowViewInfo)
public:
  using TcxCustomRowViewInfo::TcxCustomRowViewInfo;
  void CalcValues() override;
  int CalcContentHeight(int AWidth) override;
};

class TcxMultiEditorRowViewInfo : public TcxCustomRowViewInfo {
  BX_CLASS(TcxMultiEditorRowViewInfo, TcxCustomRowViewInfo)
public:
  using TcxCustomRowViewInfo::TcxCustomRowViewInfo;
  TcxRectList SeparatorRects;
  void CalcValues() override;
  int CalcContentHeight(int AWidth) override;
};

// ---- The view info ------------------------------------------------------------------------------------------

class TcxvgCustomViewInfo : public TcxCustomControlViewInfo {
  BX_CLASS(TcxvgCustomViewInfo, TcxCustomControlViewInfo)
public:
  explicit TcxvgCustomViewInfo(TcxEditingControl* AOwner);
  ~TcxvgCustomViewInfo() override;

  TcxCustomVerticalGrid* OwnerGrid() const { return FGrid; }
  TcxvgCustomPaintStyleCalcHelper* Calculator() const { return FCalculator.get(); }
  TLineInfoList GridLineList, FocusLineList;
  TViewRects RectLists;
  std::vector<TcxCustomRowViewInfo*> RowViewInfoList;
  int HorzGridLineWidth = 1, VertGridLineWidth = 1;
  bool DividerLocked = true;
  TRect ClipBounds{};
  int BandsInterval = 0, RowHeaderMinWidth = 0;
  bool ShowHeaders = true;
  int ExpandButtonSide = 0;
  TSize ImageExtent{0, 0};
  int DividerLineWidth = 0;
  TColor BandEdgeColor = clNone;
  int LevelIndentWidth = 0;
  int MinimalBandWidth = 0;
  int MinRowHeight = 0;
  int TotalHeaderWidth = 0;
  TBitmap* HorzGridBrush() const { return FHorzBrush.get(); }
  TBitmap* VertGridBrush() const { return FVertBrush.get(); }
  bool ExplorerStyleInUse = false;
  TSize ExplorerGlyphSize{0, 0};
  int DeepestShownLevel = 0;
  int ShownBandWidth = 0, ShownHeaderWidth = 0, ShownValueWidth = 0;

  // ---- Shown rows
  int ShownRowCount();
  TcxCustomRow* GetShownRow(int AIndex);
  TcxCustomRowViewInfo* FindRowViewInfo(TcxCustomRow* ARow);
  void MarkShownRowsStale() { FShownRowsStale = true; }
  bool ShownRowsStale() const { return FShownRowsStale; }
  int Pass() const { return FPass; }
  // Rebuilds the list of shown rows when a change of rows, visibility or expansion marked it.
  void CheckShownRows();
  // The row's expansion changed (its descendants' too, perhaps): the shown descendants it had
  // leave the list and those it has now join it, in one splice; the rows behind keep their stale
  // places until one of them is asked for. False when the list waits for a rebuild anyway.
  bool ShownSubtreeChanged(TcxCustomRow* ARow);
  // The row's place in the shown list, renumbering the rows behind the last splice up to it.
  int VisibleIndexOf(const TcxCustomRow* ARow);
  // Changes with every rebuild or splice of the shown list.
  unsigned ShownRowsVersion() const { return FShownRowsVersion; }
  // How often the list was rebuilt from all rows (splices do not count).
  int ShownRowsRebuilds() const { return FShownRowsRebuilds; }

  // ---- The calculation
  void DoCalculate() override;
  void CreatePainter() override;
  virtual void AddBandBorderLines(const TRect& ABandRect);
  virtual void CalcEmptyAreas() = 0;
  virtual void AddDividerLine(const TRect& R);
  virtual void CalcSingleBandRects();
  virtual void CalcBandRows(int AFirstRowIndex, const TRect& ABandRect, int ABandIndex);
  virtual void CalcViewWidths();
  virtual void AddEmptyHeaderDivider();
  virtual void CalcLayoutGeneral();
  virtual void CalcRowParts(TcxCustomRowViewInfo* ARow);
  virtual void CalcRows();
  virtual void CalcBandRects();
  virtual bool CanAddRow(const TRect& ARowRect, const TRect& ABandRect, int ARowInBand);
  virtual int ValidateHeaderWidth(int AWidth);
  virtual void Clear();
  virtual void AddBand(int AHeight, int AWidth);
  virtual bool CanAutoHeight(TcxCustomRow* ARow);
  virtual int CalcRowHeight(TcxCustomRow* ARow, int ABandWidth);
  virtual int GetBandWidth();
  virtual int GetHeaderWidth();
  virtual int GetMinHeaderWidth();
  virtual int GetValueWidth() = 0;
  virtual int GetValuesPerRow() = 0;
  virtual TRect GetBandSizingRect() { return TRect{}; }
  void ResetScrolling();
  void SetHeaderWidth(int AWidth);
  void SetValueWidth(int AWidth);
  // Repaints the rows whose look a focus move changes.
  void InvalidateFocusChange(TcxCustomRow* ANewRow, TcxCustomRow* AOldRow);
  // Lays one row out again in place (its data or focus changed) and repaints it.
  void UpdateRow(TcxCustomRow* ARow);
  void RefreshRecordValues(int ARecordIndex);
  // A layout object for the row, laid out for painting and hit tests.
  void LayoutRow(TcxCustomRowViewInfo* ARow, const TRect& ARowRect, int ABandIndex, int ARowInBand, int AShownIndex);
  TcxCustomRow* NextShownRow(TcxCustomRow* ARow);

protected:
  void CreateLineBrushes();
  TcxCustomVerticalGrid* FGrid;
  std::unique_ptr<TcxvgCustomPaintStyleCalcHelper> FCalculator;
  std::unique_ptr<TBitmap> FHorzBrush, FVertBrush;
  std::vector<TcxCustomRow*> FShownRows;
  bool FShownRowsStale = true;
  // The leading entries of FShownRows whose rows hold their place; the others are renumbered on
  // demand.
  size_t FIndexedCount = 0;
  int FShownRowsRebuilds = 0;
  unsigned FShownRowsVersion = 0;
  // Shown rows per level, so that DeepestShownLevel follows a splice without a walk.
  std::vector<int> FShownLevelCounts;
  void ShownLevelAdded(int ALevel);
  void ShownLevelRemoved(int ALevel);
  std::vector<TcxCustomRowViewInfo*> FPrevRowViewInfos;
  int FPass = 0;
};

class TcxInspectorViewInfo : public TcxvgCustomViewInfo {
  BX_CLASS(TcxInspectorViewInfo, TcxvgCustomViewInfo)
public:
  using TOwnerType = TcxEditingControl;
  using TcxvgCustomViewInfo::TcxvgCustomViewInfo;
  void CalcEmptyAreas() override {}
  int ValidateHeaderWidth(int AWidth) override;
  int GetValueWidth() override;
  int GetValuesPerRow() override { return 1; }
};

class TcxBandsViewInfo : public TcxvgCustomViewInfo {
  BX_CLASS(TcxBandsViewInfo, TcxvgCustomViewInfo)
public:
  using TOwnerType = TcxEditingControl;
  using TcxvgCustomViewInfo::TcxvgCustomViewInfo;
  bool AutoScaleBands = true;
  int BandsLeftOffset = 0;
  void CalcEmptyAreas() override;
  void CalcBandRects() override;
  void CalcLayoutGeneral() override;
  bool CanAddRow(const TRect& ARowRect, const TRect& ABandRect, int ARowInBand) override;
  int ValidateHeaderWidth(int AWidth) override;
  int GetBandWidth() override;
  int GetValueWidth() override;
  int GetValuesPerRow() override { return 1; }
  TRect GetBandSizingRect() override;

private:
  bool FCalculatingWidth = false;
  // The auto-scaled band width of the last calculation (0 before the first): the header keeps
  // its share of the band when the band width changes.
  int FAutoBandWidth = 0;
};

// ---- Painters ---------------------------------------------------------------------------------------------

class TcxvgPainter : public TcxCustomControlPainter {
  BX_CLASS(TcxvgPainter, TcxCustomControlPainter)
public:
  using TOwnerType = TcxEditingControl;
  explicit TcxvgPainter(TcxEditingControl* AOwner);
  TcxCustomVerticalGrid* Grid() const;
  TcxvgCustomViewInfo* VGViewInfo() const;

  void DoPaint() override;
  virtual void DrawStyleFeatures() {}
  virtual void DrawBackground();
  virtual void DrawExpandButton(TcxCustomRowHeaderInfo* AHeader);
  virtual void DrawCategoryRow(TcxCustomRowHeaderInfo* AHeader);
  virtual void DrawExplorerIndents(TcxCustomRowHeaderInfo* AHeader);
  virtual void DrawMultiEditorHeader(TcxCustomRowHeaderInfo* AHeader);
  virtual void DrawHeaderSeparators(TcxCustomRowHeaderInfo* AHeader);
  virtual void DrawCaptionImage(TcxRowCaptionInfo* ACaption);
  virtual void DrawLines(const TLineInfoList& ALines);
  virtual void DrawRow(TcxCustomRowViewInfo* ARow);
  virtual void DrawHeader(TcxCustomRowHeaderInfo* AHeader);
  virtual void DrawCaption(TcxRowCaptionInfo* ACaption, bool ATransparent);
  virtual void DrawIndents(TcxCustomRowHeaderInfo* AHeader);
  virtual void DrawValue(TcxRowValueInfo* AValue);
  virtual void DrawValueSeparators(TcxCustomRowViewInfo* ARow);
  // Whether the dotted focus rectangles are drawn: while the grid or its editor has the focus.
  bool ShowsFocusRect() const;
};

class TcxStyle3DPainter : public TcxvgPainter {
  BX_CLASS(TcxStyle3DPainter, TcxvgPainter)
public:
  using TOwnerType = TcxEditingControl;
  using TcxvgPainter::TcxvgPainter;
  void DrawStyleFeatures() override;
};

// ---- Scrolling ---------------------------------------------------------------------------------------------

class TcxvgCustomScrollStrategy : public TObject {
  BX_CLASS(TcxvgCustomScrollStrategy, TObject)
public:
  using TOwnerType = TObject;
  // The owner is the scroller.
  explicit TcxvgCustomScrollStrategy(TObject* AScroller);
  TcxvgScroller* Scroller() const { return FScroller; }
  TcxCustomVerticalGrid* Grid() const;
  TcxvgCustomViewInfo* ViewInfo() const;
  TBandInfoList BandList;
  int TopVisibleRowIndex = 0;
  int LeftRecordIndex = 0;

  virtual bool CanGoForward(int AIndex);
  virtual bool CanGoBackward(int AIndex) { return AIndex >= 0; }
  virtual bool CanAddBand(int X, int ABandCount) { return false; }
  virtual void CheckLeftVisibleRecord(int& AIndex);
  virtual int GetBandInterval() { return 0; }
  virtual int GetLeftVisibleBand() { return 0; }
  virtual int GetVisibleBandCount() { return 1; }
  virtual int CountFittingRows(int AStartIndex, int AHeight, bool AForward);
  virtual int GetVisibleRecordCount() { return 1; }
  virtual bool IsHorzScrollBarHidden();
  virtual bool IsVertScrollBarHidden();
  virtual bool IsRecordScrolling() { return true; }
  virtual void ScrollHorizontal(TScrollCode ACode, int& APosition);
  virtual void ScrollVertical(TScrollCode ACode, int& APosition);
  virtual void SetLeftVisibleBand(int AIndex) {}
  virtual void SetLeftVisibleRecord(int AIndex);
  virtual void ShrinkLeftIndex() {}
  virtual void ShrinkTopIndex(int AHeight);
  virtual int CheckTopRowIndex(int AIndex, bool ANextBand);
  virtual int GetBandIndexOfRow(int AVisibleIndex) { return 0; }
  virtual TcxCustomRow* GetBandFirstRow(int ABandIndex);
  virtual void SetHorzScrollBar();
  virtual void SetVertScrollBar();
  virtual void CalcBands();
  virtual void MakeRowTreeVisible(TcxCustomRow* ARow);

protected:
  int ClientHeight();
  TcxvgScroller* FScroller;
  bool FCheckingLeft = false;
};

class TcxvgSingleRecordScrollStrategy : public TcxvgCustomScrollStrategy {
  BX_CLASS(TcxvgSingleRecordScrollStrategy, TcxvgCustomScrollStrategy)
public:
  using TOwnerType = TObject;
  using TcxvgCustomScrollStrategy::TcxvgCustomScrollStrategy;
};

class TcxvgBandsScrollStrategy : public TcxvgCustomScrollStrategy {
  BX_CLASS(TcxvgBandsScrollStrategy, TcxvgCustomScrollStrategy)
public:
  using TOwnerType = TObject;
  using TcxvgCustomScrollStrategy::TcxvgCustomScrollStrategy;
  int LeftVisibleBandIndex = 0;
  bool CanAddBand(int X, int ABandCount) override;
  int GetBandInterval() override;
  int GetLeftVisibleBand() override { return LeftVisibleBandIndex; }
  int GetVisibleBandCount() override;
  bool IsVertScrollBarHidden() override { return true; }
  bool IsRecordScrolling() override { return false; }
  void ScrollHorizontal(TScrollCode ACode, int& APosition) override;
  void SetLeftVisibleBand(int AIndex) override;
  void ShrinkTopIndex(int AHeight) override;
  int CheckTopRowIndex(int AIndex, bool ANextBand) override;
  int GetBandIndexOfRow(int AVisibleIndex) override;
  void SetHorzScrollBar() override;
  void CalcBands() override;
  void MakeRowTreeVisible(TcxCustomRow* ARow) override;

private:
  void SetLeftBandNotify(int AIndex);
  // What the bands were split for: a layout for a new top row or left band keeps them while it
  // is unchanged, so that scrolling measures only the rows it shows.
  struct TBandsKey {
    unsigned ShownRows = 0;
    int ClientHeight = -1, LineWidth = -1, MinRowHeight = -1;
    bool operator==(const TBandsKey&) const = default;
  };
  TBandsKey FBandsKey;
};

class TcxvgScroller : public TObject {
  BX_CLASS(TcxvgScroller, TObject)
public:
  explicit TcxvgScroller(TcxCustomVerticalGrid* AGrid);
  ~TcxvgScroller() override;
  TcxCustomVerticalGrid* OwnerGrid() const { return FGrid; }
  TcxvgCustomScrollStrategy* Strategy() const { return FStrategy.get(); }
  // A new strategy of the grid's class (a new view info was made).
  void RecreateStrategy();
  bool TopIndexCheckPending = false, LeftIndexCheckPending = false;

  int TopVisibleRowIndex() const { return FStrategy ? FStrategy->TopVisibleRowIndex : 0; }
  int LeftRecordIndex() const { return FStrategy ? FStrategy->LeftRecordIndex : 0; }
  void SetTopVisibleRowIndex(int AIndex);
  void SetLeftVisibleRecord(int AIndex);
  void SetLeftVisibleBand(int AIndex);
  void Scroll(bool AVertical, TScrollCode ACode, int& APosition);
  void SetScrollBars();
  bool MakeRecordVisible(int ARecordIndex);
  void MakeRowVisible(TcxCustomRow* ARow);
  void MakeRowTreeVisible(TcxCustomRow* ARow);
  void RecalcBands();
  void ResetScrolling();
  int CountRowsBackward(int AIndex);
  int CountRowsForward();
  int GetBandIndexOfRow(int AVisibleIndex);
  int VisibleRecordCount();
  // Lays the grid out for a new top row or left band: nothing but the positions changed.
  void PositionsChanged();
  // True once, in the first calculation of such a layout.
  bool TakePositionsOnly() { return std::exchange(FPositionsOnly, false); }

private:
  TcxCustomVerticalGrid* FGrid;
  std::unique_ptr<TcxvgCustomScrollStrategy> FStrategy;
  bool FPositionsOnly = false;
};
