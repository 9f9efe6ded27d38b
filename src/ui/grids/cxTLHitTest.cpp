// The tree-list hit test: what lies under a client point (bands, headers, footer cells, rows,
// indents, buttons, images, cells), sizing edges and cursors. Rows are tested only as far as
// they are on screen.

#include <cstdlib>

#include "platform/vcl/Forms.h"
#include "ui/grids/cxTLInternal.h"
#include "ui/grids/cxTLViewInfo.h"

using namespace bx_ui_grids;

TcxCustomTreeListControl* TcxTreeListHitTest::TreeList() const {
  return static_cast<TcxCustomTreeListControl*>(EditingControl());
}

void TcxTreeListHitTest::SetHitCode(int ACode, bool AValue) {
  if (AValue)
    HitState |= uint64_t(1) << ACode;
  else
    HitState &= ~(uint64_t(1) << ACode);
}

void TcxTreeListHitTest::ForgetNode(TcxTreeListNode* ANode) {
  if (HitNode == ANode) {
    HitNode = nullptr;
    HitRow = nullptr;
    HitObject = nullptr;
    ClearHitState();
  }
  if (SizingNode == ANode) SizingNode = nullptr;
}

void TcxTreeListHitTest::DoHitItemRemoved() {
  HitRow = nullptr;
  HitObject = nullptr;
}

bool TcxTreeListHitTest::HitTestBand(TcxTreeListBandViewInfo* ABand, const TPoint& P) {
  TcxCustomTreeListControl* TL = TreeList();
  if (!ABand || !ABand->Visible) return false;
  TRect Clip = ABand->ClipRect;
  const int Extra = ABand->Band->CanResize(0) ? 3 : 0;
  if (P.x < Clip.left || P.x >= Clip.right + Extra) return false;
  SetHitCode(tlhc_HitAtBand, true);
  HitBand = ABand->Band;
  TcxTreeListOptionsView* OV = TL->OptionsView();
  if (!OV->Bands() && !OV->Headers() && !OV->Footer()) return true;
  if (OV->Bands() && ABand->Header->Visible) {
    TRect H = ABand->Header->ClipRect;
    H.right += Extra;
    if (RectContainsPoint(H, P)) {
      SetHitCode(tlhc_HitAtBandHeader, true);
      HitObject = ABand->Header.get();
      return true;
    }
  }
  for (TcxTreeListColumnViewInfo* C : ABand->Columns) {
    if (C->Footer && C->Footer->Visible && RectContainsPoint(C->Footer->ClipRect, P)) {
      SetHitCode(tlhc_HitAtFooterItem, true);
      SetHitCode(tlhc_HitAtColumn, true);
      HitColumn = C->Column;
      HitObject = C->Footer.get();
      return true;
    }
    if (OV->Headers() && C->Header && C->Header->Visible) {
      TRect H = C->Header->ClipRect;
      if (C->Column->CanResize(0)) H.right += 3;
      if (C->Column->CanResize(1)) H.bottom += 3;
      if (RectContainsPoint(H, P)) {
        SetHitCode(tlhc_HitAtColumnHeader, true);
        SetHitCode(tlhc_HitAtColumn, true);
        HitColumn = C->Column;
        HitObject = C->Header.get();
        return true;
      }
    }
  }
  if (OV->Headers() && P.y >= Clip.top && P.y < Clip.bottom) SetHitCode(tlhc_HitAtBandContainer, true);
  TcxTreeListViewInfo* VI = TL->ViewInfo();
  if (OV->Footer() && P.y >= VI->FooterTop() && P.y < VI->ClientRect().bottom) SetHitCode(tlhc_HitAtFooter, true);
  return true;
}

bool TcxTreeListHitTest::HitTestHeaderZone(const TPoint& P) {
  TcxCustomTreeListControl* TL = TreeList();
  TcxTreeListViewInfo* VI = TL->ViewInfo();
  if (!(P.y < VI->ColumnHeadersBottom() || (TL->OptionsView()->Footer() && P.y >= VI->FooterCellsRect.top &&
                                            VI->FooterCellsRect.bottom > VI->FooterCellsRect.top)))
    return false;
  if (HitTestBand(VI->LeftFixedBand, P)) return true;
  if (HitTestBand(VI->RightFixedBand, P)) return true;
  for (TcxTreeListBandViewInfo* B : VI->ScrolledBands)
    if (HitTestBand(B, P)) return true;
  return false;
}

void TcxTreeListHitTest::HitTestRows(const TPoint& P) {
  TcxCustomTreeListControl* TL = TreeList();
  TcxTreeListNodesViewInfo* Rows = TL->ViewInfo()->NodesViewInfo();
  if (P.y < Rows->RowsRect.top || P.y >= Rows->RowsRect.bottom) return;
  for (int I = 0; I < Rows->Count(); ++I) {
    TcxTreeListNodeViewInfo* Row = Rows->Row(I);
    if (P.y < Row->Top || P.y >= Row->Top + Row->Height) continue;
    bool Hit = false;
    for (auto& In : Row->Indents) {
      if (!In->Visible || !RectContainsPoint(In->ClipRect, P)) continue;
      Hit = true;
      if (!In->IsLevel) {
        SetHitCode(In->StateImage ? tlhc_HitAtStateImage : tlhc_HitAtImage, true);
      } else {
        SetHitCode(tlhc_HitAtIndent, true);
        if (In->HasButton && RectContainsPoint(InflateRectBy(In->ButtonRect, 3, 3), P)) SetHitCode(tlhc_HitAtButton, true);
      }
    }
    if (!Hit)
      for (TcxTreeListEditCellViewInfo* C : Row->Cells)
        if (C->Visible && RectContainsPoint(C->ClipRect, P)) {
          Hit = true;
          SetHitCode(tlhc_HitAtColumn, true);
          SetHitCode(tlhc_HitAtBand, true);
          HitColumn = C->GetColumn();
          HitBand = HitColumn ? HitColumn->Band() : nullptr;
          HitObject = C;
          break;
        }
    // The group cell of a group row counts as a cell of the categorized column; the preview
    // has its own code.
    if (!Hit && Row->IsGroup && Row->GroupCell && Row->GroupCell->Visible &&
        RectContainsPoint(Row->GroupCell->ClipRect, P)) {
      Hit = true;
      SetHitCode(tlhc_HitAtColumn, true);
      HitColumn = Row->GroupCell->GetColumn();
      HitBand = HitColumn ? HitColumn->Band() : nullptr;
      HitObject = Row->GroupCell;
    }
    if (!Hit && Row->HasPreview && Row->PreviewCell && Row->PreviewCell->Visible &&
        RectContainsPoint(Row->PreviewCell->ClipRect, P)) {
      Hit = true;
      SetHitCode(tlhc_HitAtNodePreview, true);
      HitObject = Row->PreviewCell;
    }
    if (!Hit && RectContainsPoint(Row->ContentRect, P)) Hit = true;
    if (TL->OptionsView()->Indicator() && Row->Indicator->Visible && RectContainsPoint(Row->Indicator->ClipRect, P)) {
      SetHitCode(tlhc_HitAtIndicator, true);
      Hit = true;
    }
    if (Hit) {
      SetHitCode(tlhc_HitAtNode, true);
      HitNode = Row->Node;
      HitRow = Row;
    }
    return;
  }
}

void TcxTreeListHitTest::DoCalculate() {
  TcxCustomTreeListControl* TL = TreeList();
  HitBand = nullptr;
  HitColumn = nullptr;
  HitNode = nullptr;
  HitObject = nullptr;
  HitRow = nullptr;
  FSizingHeader = nullptr;
  ClearHitState();
  TcxTreeListViewInfo* VI = TL ? TL->ViewInfo() : nullptr;
  const TPoint P = HitPoint;
  if (!VI || !RectContainsPoint(TL->GetClientBounds(), P) || VI->GetState(cvis_IsDirty)) {
    SetHitItem(nullptr);
    return;
  }
  if (RectContainsPoint(VI->LeftSeparator, P) || RectContainsPoint(VI->RightSeparator, P))
    SetHitCode(tlhc_HitAtSeparator, true);
  else if (!HitTestHeaderZone(P))
    HitTestRows(P);
  if (HitCode(tlhc_HitAtNode) && HitCode(tlhc_HitAtColumn)) {
    SetHitItem(HitObject);
    return;
  }
  if (auto* H = dynamic_cast<TcxTreeListHeaderViewInfo*>(HitObject))
    if (RectContainsPoint(InflateRectBy(H->ClipRect, 3, 3), P)) FSizingHeader = H;
  int Direction = 0;
  if (GetSizingDirection(Direction)) SetHitCode(Direction == 0 ? tlhc_HitAtSizingHorz : tlhc_HitAtSizingVert, true);
  SetHitItem(HitObject);
}

IcxDragSizing* TcxTreeListHitTest::GetSizingObject() {
  if (HitCode(tlhc_HitAtNode)) return SizingNode;
  if (FSizingHeader) return FSizingHeader->GetSizingObject();
  return nullptr;
}

bool TcxTreeListHitTest::GetSizingDirection(int& ADirection) {
  TcxCustomTreeListControl* TL = TreeList();
  const TPoint P = HitPoint;
  if (HitCode(tlhc_HitAtNode) && HitRow) {
    SizingNode = HitNode;
    int Bottom = HitRow->Top + HitRow->Height;
    if (HitRow->Index > 0 && P.y < HitRow->Top + 3) {
      TcxTreeListNodeViewInfo* Prev = TL->ViewInfo()->NodesViewInfo()->Row(HitRow->Index - 1);
      SizingNode = Prev->Node;
      Bottom = Prev->Top + Prev->Height;
    }
    if (P.y >= Bottom - 6 && P.y <= Bottom + 3) {
      ADirection = 1;
      return SizingNode && SizingNode->CanResize(1);
    }
    SizingNode = nullptr;
    return false;
  }
  if (!FSizingHeader) return false;
  const TRect R = FSizingHeader->ClipRect;
  if (std::abs(P.x - R.right) < 4)
    ADirection = 0;
  else if (std::abs(P.y - R.bottom) < 4)
    ADirection = 1;
  else
    return false;
  IcxDragSizing* S = FSizingHeader->GetSizingObject();
  return S && S->CanResize(ADirection);
}

bool TcxTreeListHitTest::CanStartHeaderDrag() {
  if (HitCode(tlhc_HitAtBandHeader) && HitBand) return HitBand->CanMoving();
  if (HitCode(tlhc_HitAtColumnHeader) && HitColumn)
    return HitColumn->CanMoving() && !HitCode(tlhc_HitAtSizingHorz) && !HitCode(tlhc_HitAtSizingVert);
  return false;
}

void TcxTreeListHitTest::RecalculateAtCursor() {
  TcxCustomTreeListControl* TL = TreeList();
  HitState |= 1;
  SetHitItem(nullptr);
  try {
    HitTest(TL->ScreenToClient(Mouse().CursorPos()));
  } catch (...) {
    HitState &= ~uint64_t(1);
    throw;
  }
  HitState &= ~uint64_t(1);
}

TCursor TcxTreeListHitTest::GetCurrentCursor() {
  TcxCustomTreeListControl* TL = TreeList();
  const bool Sizing = HitCode(tlhc_HitAtSizingHorz) || HitCode(tlhc_HitAtSizingVert);
  if (!Sizing) return crDefault;
  const bool Dragging = TL->DragAndDropState() != ddsNone;
  if (HitCode(tlhc_HitAtSizingHorz)) return Dragging ? crHSplit : crcxHorzSize;
  return Dragging ? crVSplit : crcxVertSize;
}

bool TcxTreeListHitTest::DesignHitTest(int X, int Y, TShiftState AShift) {
  HitTestAt(X, Y, AShift);
  return TreeList()->DragAndDropState() != ddsNone || HitCode(tlhc_HitAtBandContainer) ||
         HitCode(tlhc_HitAtBandHeader) || HitCode(tlhc_HitAtColumnHeader) || HitCode(tlhc_HitAtSizingHorz) ||
         HitCode(tlhc_HitAtSizingVert) || HitCode(tlhc_HitAtButton);
}

void TcxTreeListHitTest::HitItemChanged(TObject* APrevHitItem) {
  TcxCustomTreeListControl* TL = TreeList();
  if (TL->DragAndDropState() != ddsNone || !TL->HandleAllocated()) return;
  for (TObject* O : {APrevHitItem, HitItem()})
    if (auto* H = dynamic_cast<TcxTreeListHeaderViewInfo*>(O)) {
      const TcxButtonState Old = H->State;
      H->CalculateState();
      if (H->State != Old && H->Visible) TL->InvalidateArea(H->ClipRect, false);
    }
}

void TcxTreeListHitTest::SetPressedHeader(TcxTreeListHeaderViewInfo* AHeader) {
  if (PressedHeader == AHeader) return;
  TcxTreeListHeaderViewInfo* Old = PressedHeader;
  PressedHeader = AHeader;
  TcxCustomTreeListControl* TL = TreeList();
  if (Old) {
    Old->Pressed = false;
    Old->CalculateState();
    if (TL->HandleAllocated() && Old->Visible) TL->InvalidateArea(Old->ClipRect, false);
  }
  if (AHeader) {
    AHeader->Pressed = true;
    AHeader->CalculateState();
    if (TL->HandleAllocated() && AHeader->Visible) TL->InvalidateArea(AHeader->ClipRect, false);
  }
}
