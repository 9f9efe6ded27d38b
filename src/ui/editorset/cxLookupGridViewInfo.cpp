// The lookup grid's layout (header band, visible rows, grid lines, free areas, the top-row fit)
// and its painter.

#include <algorithm>

#include "ui/editorset/cxLookupGrid.h"
#include "ui/foundation/cxClasses.h"
#include "ui/foundation/cxGraphics.h"
#include "ui/foundation/cxLookAndFeelPainters.h"

// ---- Parts ----------------------------------------------------------------------------------------------

TcxLookupGridColumnViewInfo::TcxLookupGridColumnViewInfo() = default;
TcxLookupGridColumnViewInfo::~TcxLookupGridColumnViewInfo() = default;

// ---- TcxLookupGridViewInfo ------------------------------------------------------------------------------

TcxLookupGridViewInfo::TcxLookupGridViewInfo(TcxCustomLookupGrid* AGrid) : FGrid(AGrid) {}
TcxLookupGridViewInfo::~TcxLookupGridViewInfo() = default;

TcxLookAndFeelPainterClass TcxLookupGridViewInfo::LookAndFeelPainter() const {
  TcxLookAndFeelPainterClass P = FGrid->Painter() ? FGrid->Painter()->LookAndFeelPainter() : nullptr;
  return P ? P : FGrid->LookAndFeel()->GetPainter();
}

TcxCanvas* TcxLookupGridViewInfo::Canvas() const {
  if (FGrid->Painter()) return FGrid->Painter()->Canvas();
  return FGrid->HandleAllocated() ? FGrid->Canvas() : &GetSharedScreenCanvas();
}

TcxLookupGridRowViewInfo* TcxLookupGridViewInfo::FindRow(int ARowIndex) const {
  if (Rows.empty() || ARowIndex < Rows.front()->RowIndex || ARowIndex > Rows.back()->RowIndex) return nullptr;
  for (const auto& Row : Rows)
    if (Row->RowIndex == ARowIndex) return Row.get();
  return nullptr;
}

TColor TcxLookupGridViewInfo::GetContentColor() { return FGrid->Color(); }
TFont* TcxLookupGridViewInfo::GetContentFont() { return FGrid->Font(); }
TColor TcxLookupGridViewInfo::GetContentTextColor() { return GetContentFont()->Color(); }
TColor TcxLookupGridViewInfo::GetHeaderColor() { return LookAndFeelPainter()->DefaultHeaderColor(); }
TFont* TcxLookupGridViewInfo::GetHeaderFont() { return FGrid->Font(); }
TColor TcxLookupGridViewInfo::GetHeaderTextColor() { return LookAndFeelPainter()->DefaultHeaderTextColor(); }
TColor TcxLookupGridViewInfo::GetSelectionColor() { return LookAndFeelPainter()->DefaultSelectionColor(); }
TColor TcxLookupGridViewInfo::GetSelectionTextColor() { return LookAndFeelPainter()->DefaultSelectionTextColor(); }

int TcxLookupGridViewInfo::GetHeaderHeight() {
  return LookAndFeelPainter()->HeaderHeightForFont(Canvas()->GetFontHeight(*GetHeaderFont()));
}

void TcxLookupGridViewInfo::Recalculate() {
  BorderSize = FGrid->GetBorderSize();
  LayoutHeaderBand();
  LayoutRows();
  LayoutFreeAreas();
}

void TcxLookupGridViewInfo::LayoutHeaderBand() {
  Headers.clear();
  if (FGrid->Columns()->Count() == 0) {
    HeadersRect = TRect{};
    return;
  }
  HeadersRect = FGrid->GetClientBounds();
  HeadersRect.bottom =
      FGrid->Options()->ShowHeader() ? HeadersRect.top + GetHeaderHeight() : HeadersRect.top;
  LayoutHeaderCells();
}

void TcxLookupGridViewInfo::PrepareColumnStyle(TcxLookupGridColumnViewInfo* AHeader, TcxLookupGridColumn*) {
  AHeader->EditStyle = std::make_unique<TcxEditStyle>(nullptr, true);
  AHeader->EditStyle->SetButtonTransparency(ebtHideInactive);
  AHeader->EditStyle->SetFont(FGrid->Font());
}

void TcxLookupGridViewInfo::LayoutHeaderCells() {
  TcxLookupGridColumns* Columns = FGrid->Columns();
  const int Count = Columns->Count();
  TcxLookAndFeelPainterClass Painter = LookAndFeelPainter();
  TcxAutoWidthObject Widths(Count);
  for (int I = 0; I < Count; ++I) {
    TcxLookupGridColumn* Column = Columns->Items(I);
    auto Header = std::make_unique<TcxLookupGridColumnViewInfo>();
    Header->AlignmentHorz = Column->HeaderAlignment();
    if (!Column->IsFirst()) Header->Neighbors.Include(bLeft);
    if (!Column->IsLast()) Header->Neighbors.Include(bRight);
    Header->Borders = Painter->HeaderBorders(Header->Neighbors);
    Header->SortOrder = Column->SortOrder();
    Header->Text = Column->Caption();
    PrepareColumnStyle(Header.get(), Column);
    TcxAutoWidthItem* Item = Widths.AppendItem();
    Item->MinWidth = Column->MinWidth();
    Item->Width = Column->Width();
    Item->Fixed = Column->Fixed();
    Headers.push_back(std::move(Header));
  }
  Widths.AvailableWidth() = HeadersRect.right - HeadersRect.left;
  Widths.DistributeWidths();
  int X = HeadersRect.left;
  for (int I = 0; I < Count; ++I) {
    TcxLookupGridColumnViewInfo* Header = Headers[size_t(I)].get();
    const int W = Widths.ItemAt(I)->AutoWidth;
    Header->Bounds = TRect{X, HeadersRect.top, X + W, HeadersRect.bottom};
    Header->ContentBounds = Painter->HeaderContentBounds(Header->Bounds, Header->Borders);
    X += W;
  }
  if (X < HeadersRect.right) HeadersRect.right = X;
}

void TcxLookupGridViewInfo::CreateColumnViewData(TcxLookupGridColumnViewInfo* AHeader, TcxLookupGridColumn* AColumn) {
  TcxCustomEditProperties* Properties = AColumn->Properties();
  Properties->LockChangedNotification(true);
  Properties->AssignDefaultValuesProvider(AColumn->DefaultValuesProvider());
  Properties->LockChangedNotification(false);
  AHeader->ViewData = Properties->CreateViewData(AHeader->EditStyle.get(), true);
}

void TcxLookupGridViewInfo::ReleaseColumnViewData(TcxLookupGridColumnViewInfo* AHeader, TcxLookupGridColumn* AColumn) {
  AHeader->ViewData.reset();
  TcxCustomEditProperties* Properties = AColumn->Properties();
  Properties->LockChangedNotification(true);
  if (Properties->GetDefaultValuesProvider() == AColumn->DefaultValuesProvider())
    Properties->AssignDefaultValuesProvider(nullptr);
  Properties->LockChangedNotification(false);
}

void TcxLookupGridViewInfo::MeasureRowHeight() {
  FRowMinHeight = 0;
  ++RowHeightMeasureCount;
  TcxLookupGridColumns* Columns = FGrid->Columns();
  for (int I = 0; I < Columns->Count() && I < int(Headers.size()); ++I) {
    TcxLookupGridColumn* Column = Columns->Items(I);
    TcxLookupGridColumnViewInfo* Header = Headers[size_t(I)].get();
    CreateColumnViewData(Header, Column);
    TSize Size{0, 0};
    try {
      TcxEditSizeProperties SP;
      SP.Height = -1;
      SP.MaxLineCount = 0;
      SP.Width = -1;
      Header->ViewData->MeasureEditSize(*Canvas(), Null(), Size, SP);
    } catch (...) {
      ReleaseColumnViewData(Header, Column);
      throw;
    }
    ReleaseColumnViewData(Header, Column);
    FRowMinHeight = std::max<int>(FRowMinHeight, Size.cy + 2);
  }
  FRowHeightValid = true;
}

int TcxLookupGridViewInfo::GetRowHeight() {
  if (!FRowHeightValid) {
    if (Headers.size() != size_t(FGrid->Columns()->Count())) LayoutHeaderBand();
    MeasureRowHeight();
  }
  return FRowMinHeight;
}

void TcxLookupGridViewInfo::LayoutRows() {
  Rows.clear();
  RowsRect = VisibleRowsRect = TRect{};
  PartVisibleRowCount = VisibleRowCount = 0;
  if (HeadersRect.right - HeadersRect.left < 1) return;
  if (!FRowHeightValid) MeasureRowHeight();
  RowsRect = TRect{HeadersRect.left, HeadersRect.bottom, HeadersRect.right, HeadersRect.bottom};
  VisibleRowsRect = RowsRect;
  TcxCustomDataController* DC = FGrid->DataController();
  const int Count = DC ? DC->GetRowCount() : 0;
  const int ClientBottom = FGrid->GetClientBounds().bottom;
  int Y = RowsRect.top;
  const bool Backward = FTopRowFit == lgtfBackward;
  const int First = FTopRowFit == lgtfNone ? FGrid->TopRowIndex() : FInternalTopRowIndex;
  for (int R = First; Backward ? R >= 0 : R < Count; R += Backward ? -1 : 1) {
    if (R < 0 || R >= Count) break;
    // A row that would start at or below the client bottom is not on screen at all.
    if (PartVisibleRowCount > 0 && Y >= ClientBottom) break;
    AddRow(R, Y);
    ++PartVisibleRowCount;
    if (ClientBottom < RowsRect.bottom) break;
    ++VisibleRowCount;
    VisibleRowsRect.bottom = RowsRect.bottom;
  }
  if (PartVisibleRowCount > 0 && VisibleRowCount == 0) VisibleRowCount = 1;
}

void TcxLookupGridViewInfo::AddRow(int ARowIndex, int& Y) {
  TcxCustomDataController* DC = FGrid->DataController();
  auto Row = std::make_unique<TcxLookupGridRowViewInfo>();
  Row->RowIndex = ARowIndex;
  Row->RecordIndex = DC->GetRowRecordIndex(ARowIndex);
  Row->Focused = ARowIndex == DC->GetFocusedRowIndex();
  Row->Bounds = TRect{RowsRect.left, Y, RowsRect.right, Y + FRowMinHeight};
  Row->ContentBounds = Row->Bounds;
  const TcxGridLines Lines = FGrid->Options()->GridLines();
  const int LineWidth = GetGridLineWidth();
  TcxLookupGridColumn* FocusedColumn = FGrid->FocusedColumn();
  const int CellCount = int(Headers.size());
  for (int I = 0; I < CellCount; ++I) {
    auto Cell = std::make_unique<TcxLookupGridCellViewInfo>();
    Cell->ColumnIndex = I;
    Cell->Focused = FocusedColumn && FocusedColumn->Index() == I;
    Cell->Bounds = TRect{Headers[size_t(I)]->Bounds.left, Row->Bounds.top, Headers[size_t(I)]->Bounds.right,
                         Row->Bounds.bottom};
    Cell->ContentBounds = Cell->Bounds;
    const bool Last = I == CellCount - 1;
    if (Lines == glBoth || Lines == glVertical || (Lines == glHorizontal && Last)) {
      Cell->ContentBounds.right -= LineWidth;
      if (Last) {
        Row->ContentBounds.right -= LineWidth;
        Row->Borders.Include(bRight);
      } else {
        Cell->Borders.Include(bRight);
      }
    }
    Row->Cells.push_back(std::move(Cell));
  }
  const bool LastDataRow = ARowIndex == DC->GetRowCount() - 1;
  if (Lines == glBoth || Lines == glHorizontal ||
      (Lines == glVertical && LastDataRow && FTopRowFit == lgtfNone &&
       Row->Bounds.bottom != FGrid->GetClientBounds().bottom)) {
    Row->Bounds.bottom += LineWidth;
    Row->Borders.Include(bBottom);
  }
  RowsRect.bottom = Row->Bounds.bottom;
  Y = Row->Bounds.bottom;
  TcxLookupGridRowViewInfo* Added = Row.get();
  Rows.push_back(std::move(Row));
  RecalculateRow(Added);
}

void TcxLookupGridViewInfo::RecalculateRow(TcxLookupGridRowViewInfo* ARow) {
  TcxCustomDataController* DC = FGrid->DataController();
  ARow->Focused = ARow->RowIndex == DC->GetFocusedRowIndex();
  for (const auto& Cell : ARow->Cells) CalculateCell(ARow, Cell.get());
}

void TcxLookupGridViewInfo::CalculateCell(TcxLookupGridRowViewInfo* ARow, TcxLookupGridCellViewInfo* ACell) {
  ++CalculatedCellCount;
  TcxCustomDataController* DC = FGrid->DataController();
  TcxLookupGridColumn* Column = FGrid->Columns()->Items(ACell->ColumnIndex);
  TcxLookupGridColumnViewInfo* Header = Headers[size_t(ACell->ColumnIndex)].get();
  ACell->Bounds.bottom = ARow->Bounds.bottom;
  ACell->ContentBounds.bottom = ARow->Bounds.bottom;
  ACell->Focused = FGrid->FocusedColumn() == Column;
  // The focused row counts as selected while the controller marks it; with a focused column the
  // focused cell of that row keeps the normal colours.
  const bool RowSelected = ARow->Focused && DC->IsRowSelected(ARow->RowIndex);
  const bool CellSelected = RowSelected && ACell->Focused;
  TcxCustomEditStyle* Style = Header->EditStyle.get();
  if (RowSelected && !CellSelected) {
    Style->SetColor(GetSelectionColor());
    Style->SetTextColor(GetSelectionTextColor());
  } else {
    Style->SetColor(GetContentColor());
    Style->SetTextColor(GetContentTextColor());
  }
  TcxCustomEditProperties* Properties = Column->Properties();
  ACell->EditViewInfo.reset(static_cast<TcxCustomEditViewInfo*>(Properties->GetViewInfoClass()->CreateInstance(nullptr)));
  CreateColumnViewData(Header, Column);
  try {
    Variant Value;
    if (Properties->GetEditValueSource(false) != 0)
      Value = Variant(DC->GetDisplayText(ARow->RecordIndex, ACell->ColumnIndex));
    else
      Value = DC->GetValue(ARow->RecordIndex, ACell->ColumnIndex);
    const TRect R = InflateRectBy(ACell->ContentBounds, -1, -1);
    TcxCustomEditViewData* VD = Header->ViewData.get();
    VD->EditValueToDrawValue(*Canvas(), Value, ACell->EditViewInfo.get());
    VD->CalculateAtOrigin(*Canvas(), R, false, ACell->EditViewInfo.get(), {}, 0, TPoint{-1, -1});
    ACell->EditViewInfo->BackgroundColor = Style->Color();
    ACell->EditViewInfo->TextColor = Style->TextColor();
  } catch (...) {
    ReleaseColumnViewData(Header, Column);
    throw;
  }
  ReleaseColumnViewData(Header, Column);
}

void TcxLookupGridViewInfo::LayoutFreeAreas() {
  const TRect Client = FGrid->GetClientBounds();
  RightFreeArea = BottomFreeArea = TRect{};
  if (HeadersRect.right < Client.right) RightFreeArea = TRect{HeadersRect.right, Client.top, Client.right, Client.bottom};
  const int RowsBottom = RowsRect.bottom > 0 || !Rows.empty() ? RowsRect.bottom : HeadersRect.bottom;
  const int Top = std::max(RowsBottom, Client.top);
  if (Top < Client.bottom) BottomFreeArea = TRect{Client.left, Top, Client.right, Client.bottom};
}

int TcxLookupGridViewInfo::FitTopRowIndex(int AIndex) {
  struct ModeReset {
    TcxLookupGridTopRowFit& Mode;
    ~ModeReset() { Mode = lgtfNone; }
  } Reset{FTopRowFit};
  FTopRowFit = lgtfForward;
  FInternalTopRowIndex = AIndex;
  Recalculate();
  if (RectIsEmpty(BottomFreeArea)) return AIndex;
  const int Count = FGrid->DataController() ? FGrid->DataController()->GetRowCount() : 0;
  FTopRowFit = lgtfBackward;
  FInternalTopRowIndex = std::min(AIndex + VisibleRowCount - 1, Count - 1);
  Recalculate();
  return std::max(0, FInternalTopRowIndex - VisibleRowCount + 1);
}

// ---- TcxLookupGridPainter --------------------------------------------------------------------------------

TcxLookupGridPainter::TcxLookupGridPainter(TcxCustomLookupGrid* AGrid) : FGrid(AGrid) {}
TcxLookupGridPainter::~TcxLookupGridPainter() = default;

TcxCanvas* TcxLookupGridPainter::Canvas() {
  if (FGrid->HandleAllocated()) {
    FScreenCanvas.reset();
    return FGrid->Canvas();
  }
  if (!FScreenCanvas) FScreenCanvas = std::make_unique<TcxScreenCanvas>();
  return FScreenCanvas.get();
}

void TcxLookupGridPainter::Paint() {
  PaintBorder();
  PaintContent();
}

void TcxLookupGridPainter::PaintBorder() {
  if (FGrid->GetBorderSize() == 0) return;
  FLookAndFeelPainter->DrawEditBorder(*Canvas(), FGrid->GetBounds());
  Canvas()->IntersectClipRect(FGrid->GetClientBounds());
}

void TcxLookupGridPainter::PaintContent() {
  PaintHeaders();
  PaintFreeAreas();
  PaintRows();
}

void TcxLookupGridPainter::PaintHeaders() {
  TcxLookupGridViewInfo* VI = ViewInfo();
  if (RectIsEmpty(VI->HeadersRect)) return;
  TcxCanvas* C = Canvas();
  for (const auto& Header : VI->Headers) {
    TRect Text = InflateRectBy(FLookAndFeelPainter->HeaderContentBounds(Header->Bounds, Header->Borders), -2, -2);
    TRect Mark{};
    const bool Sorted = Header->SortOrder != soNone;
    if (Sorted) {
      const int W = FLookAndFeelPainter->SortMarkAreaSize().cx;
      Mark = TRect{Text.right - W, Text.top, Text.right, Text.bottom};
      Text.right = std::max(Mark.left, Text.left);
    }
    FLookAndFeelPainter->DrawHeader(*C, Header->Bounds, Text, Header->Neighbors, Header->Borders, cxbsNormal,
                                    Header->AlignmentHorz, vaCenter, false, true, Header->Text,
                                    VI->GetHeaderFont(), VI->GetHeaderTextColor(), VI->GetHeaderColor(), {});
    if (Sorted) FLookAndFeelPainter->DrawSortMark(*C, Mark, Header->SortOrder == soAscending);
  }
}

void TcxLookupGridPainter::PaintFreeAreas() {
  TcxLookupGridViewInfo* VI = ViewInfo();
  if (RectIsEmpty(VI->RightFreeArea) && RectIsEmpty(VI->BottomFreeArea)) return;
  TcxCanvas* C = Canvas();
  if (!RectIsEmpty(VI->RightFreeArea)) C->FillRect(VI->RightFreeArea, FGrid->Color());
  if (!RectIsEmpty(VI->BottomFreeArea)) C->FillRect(VI->BottomFreeArea, FGrid->Color());
}

void TcxLookupGridPainter::PaintRows() {
  TcxLookupGridViewInfo* VI = ViewInfo();
  if (VI->Rows.empty()) return;
  for (const auto& Row : VI->Rows) PaintRow(Row.get());
}

void TcxLookupGridPainter::DrawBorders(const TRect& R, TcxBorders ABorders) {
  if (ABorders.Empty()) return;
  TcxLookupGridViewInfo* VI = ViewInfo();
  Canvas()->FrameRect(R, VI->GetGridLineColor(), VI->GetGridLineWidth(), ABorders);
}

void TcxLookupGridPainter::PaintRow(TcxLookupGridRowViewInfo* ARow) {
  for (const auto& Cell : ARow->Cells) {
    DrawBorders(Cell->Bounds, Cell->Borders);
    PaintCell(Cell.get());
  }
  DrawBorders(ARow->Bounds, ARow->Borders);
  if (ARow->Focused && (FGrid->Focused() || FGrid->IsPopupMode()))
    Canvas()->DrawFocusRectangle(ARow->ContentBounds);
}

void TcxLookupGridPainter::PaintCell(TcxLookupGridCellViewInfo* ACell) {
  TcxCanvas* C = Canvas();
  if (ACell->EditViewInfo) {
    ACell->EditViewInfo->PaintAtOrigin(*C);
    C->FrameRect(ACell->ContentBounds, ACell->EditViewInfo->BackgroundColor);
  }
  DrawBorders(ACell->Bounds, ACell->Borders);
}
