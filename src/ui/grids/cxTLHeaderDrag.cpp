// Moving band and column headers with the mouse: where a dragged header would land, the drop
// arrows that show it on the screen, the picture of the header and the drop itself.

#include "platform/gdi/Blit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Rects.h"
#include "platform/win/Windows.h"
#include "ui/foundation/cxGraphics.h"
#include "ui/grids/cxInplaceContainerInternal.h"
#include "ui/grids/cxTLViewInfo.h"

namespace {

constexpr int cxDropArrowSize = 10;

TRect NoArrowsLine() { return TRect{-20, -20, -20, -20}; }

bool SameRect(const TRect& A, const TRect& B) {
  return A.left == B.left && A.top == B.top && A.right == B.right && A.bottom == B.bottom;
}

}  // namespace

TcxTreeListDragAndDropObject::TcxTreeListDragAndDropObject(TcxControl* AControl)
    : TcxCustomControlDragAndDropObject(AControl) {}

TcxTreeListDragAndDropObject::~TcxTreeListDragAndDropObject() = default;

TcxCustomTreeListControl* TcxTreeListDragAndDropObject::TreeList() const {
  return static_cast<TcxCustomTreeListControl*>(Control());
}

TcxTreeListHeaderViewInfo* TcxTreeListDragAndDropObject::DragHeader() const {
  TcxCustomTreeListControl* TL = TreeList();
  return TL->Controller() ? dynamic_cast<TcxTreeListHeaderViewInfo*>(TL->Controller()->DragItem) : nullptr;
}

bool TcxTreeListDragAndDropObject::IsBandDrag() const {
  TcxTreeListHeaderViewInfo* H = DragHeader();
  return H && !H->IsColumn;
}

TClass TcxTreeListDragAndDropObject::GetDragDropInfoClass() { return TcxTreeListHeaderDragDropInfo::StaticClass(); }

TRect TcxTreeListDragAndDropObject::GetDragItemBounds() {
  TcxTreeListHeaderViewInfo* H = DragHeader();
  return H ? H->GetDragArea() : TRect{0, 0, 0, 0};
}

TRect TcxTreeListDragAndDropObject::GetDragImageBounds() {
  TcxTreeListHeaderViewInfo* H = DragHeader();
  return H ? H->GetPaintBounds() : TRect{0, 0, 0, 0};
}

// ---- Start, moves and the end ------------------------------------------------------------------------------

void TcxTreeListDragAndDropObject::StartDragging() {
  TcxCustomControlDragAndDropObject::StartDragging();
  TcxCustomTreeListControl* TL = TreeList();
  TcxTreeListViewInfo* VI = TL->ViewInfo();
  if (VI && VI->ScrollAreaVisible) {
    const TRect A = VI->ScrollArea;
    AddAutoScrollArea(TRect{A.left, A.top, A.left + 10, A.bottom}, false, scLineUp);
    AddAutoScrollArea(TRect{A.right - 10, A.top, A.right, A.bottom}, false, scLineDown);
  }
  TcxTreeListHeaderViewInfo* H = DragHeader();
  if (H && H->IsColumn) {
    TcxTreeListColumn* C = H->Column();
    if (!C->Visible() || !C->Band() || !C->Band()->Visible()) {
      FColumnWasHidden = true;
      FSavedColIndex = C->Position()->ColIndex();
      C->Position()->SetIndexesDirect(C->Position()->RowIndex(), -2);
    }
  }
  if (H && TL->Customizing()->Visible()) {
    if (H->IsColumn)
      TL->Customizing()->ShowColumnsPage();
    else
      TL->Customizing()->ShowBandsPage();
  }
}

bool TcxTreeListDragAndDropObject::IsDropPointOverCustomizingForm() const {
  TcxCustomTreeListControl* TL = TreeList();
  return FDropInfo && TL->Customizing()->IsPointOverForm(TL->ClientToScreen(FDropInfo->DropPoint));
}

void TcxTreeListDragAndDropObject::DragTo(const TPoint& P, bool& Accepted) {
  TcxCustomTreeListControl* TL = TreeList();
  TL->Controller()->HeaderDragging = true;
  FDragging = true;
  Accepted = SetDropPoint(P);
  TcxCustomControlDragAndDropObject::DragTo(P, Accepted);
}

bool TcxTreeListDragAndDropObject::SetDropPoint(const TPoint& P) {
  if (!FDropInfo) FDropInfo.reset(static_cast<TcxTreeListHeaderDragDropInfo*>(GetDragDropInfoClass()->CreateInstance()));
  FDropInfo->DropPoint = P;
  return CalculateDropInfo();
}

bool TcxTreeListDragAndDropObject::CalculateDropInfo() {
  TcxCustomTreeListControl* TL = TreeList();
  const TPoint P = FDropInfo->DropPoint;
  if (!DragHeader()) {
    FDropInfo->Accepted = false;
    return false;
  }
  TL->HitTest()->HitTestAt(P.x, P.y, {});
  if (IsBandDrag())
    CalculateBandDropInfo();
  else
    CalculateColumnDropInfo();
  // Over the customizing form a drop always counts: it hides the item.
  if (IsDropPointOverCustomizingForm()) FDropInfo->Accepted = true;
  return FDropInfo->Accepted;
}

void TcxTreeListDragAndDropObject::FinishDragging(bool Accepted) {
  TcxCustomTreeListControl* TL = TreeList();
  TcxObjectLinkScope Link(TL);
  TcxTreeListController* C = TL->Controller();
  if (C->DragCancel) Accepted = false;
  // A release ends the drag as accepted; where it lands decides.
  const bool DropAccepted = Accepted && FDropInfo && FDropInfo->Accepted;
  TcxTreeListHeaderViewInfo* H = DragHeader();
  const unsigned NoticesBefore = TL->CustomizingNoticeCount();
  if (FColumnWasHidden && !DropAccepted && H && H->IsColumn)
    H->Column()->Position()->SetIndexesDirect(H->Column()->Position()->RowIndex(), FSavedColIndex);
  if (C->DragCancel || !FDropInfo || (!DropAccepted && !TL->Customizing()->Visible())) {
    // Nowhere to go: the header is released and nothing moves.
    TL->HitTest()->SetPressedHeader(nullptr);
  } else if (!DropAccepted || IsDropPointOverCustomizingForm()) {
    // Dropped onto the customizing form, or outside while it is shown: the item leaves the view.
    if (H && H->IsColumn) {
      if (H->Column()->Options()->Customizing() && TL->VisibleColumnCount() > 1) H->Column()->SetVisible(false);
    } else if (H && !TL->OptionsView()->SimpleCustomizeBox()) {
      H->Band()->SetVisible(false);
    }
    if (!Link.Alive()) return;
  } else {
    ApplyDrop();
    if (!Link.Alive()) return;
  }
  TcxCustomControlDragAndDropObject::FinishDragging(Accepted);
  FDragging = false;
  SetArrows(NoArrowsLine(), true);
  TL->ViewChanged();
  TL->NotifyDesignerModified();
  TL->SetDefaultLayout(false);
  // The lists are refilled once after the drag: a band or column shown or hidden by the drop
  // told them already (or will, at the end of the update that holds the drop).
  if (TL->CustomizingNoticeCount() == NoticesBefore && !TL->IsCustomizingNoticePending())
    TL->Customizing()->ColumnsChanged();
}

void TcxTreeListDragAndDropObject::ApplyDrop() {
  TcxCustomTreeListControl* TL = TreeList();
  TcxTreeListHeaderViewInfo* H = DragHeader();
  TcxTreeListHeaderDragDropInfo* I = FDropInfo.get();
  if (!H || !I || !I->Accepted) return;
  if (H->IsColumn) {
    TcxTreeListColumn* C = H->Column();
    TcxTreeListBand* Own = C->Band();
    TcxTreeListBand* Target = I->DropBand;
    if (!Target) return;
    const bool Allowed =
        Own == Target || (!Target->Options()->OnlyOwnColumns() && !(Own && Own->Options()->OnlyOwnColumns()));
    if (!Allowed) return;
    TL->BeginUpdate();
    try {
      // The place first: shown while it still has the drag's stand-in index, a hidden column
      // would be numbered into its row at the front.
      C->Position()->SetPosition(Target->Index(), I->ColIndex, I->InsertRow, I->RowIndex);
      C->SetVisible(true);
    } catch (...) {
      TL->EndUpdate();
      throw;
    }
    TL->EndUpdate();
    return;
  }
  TcxTreeListBand* B = H->Band();
  int Index = I->ColIndex;
  if (B->Index() < Index - 1) --Index;
  Index = std::max(0, std::min(Index, TL->Bands()->Count() - 1));
  bool AllFixed = true;
  for (TcxTreeListBand* V : TL->VisibleBands())
    if (V->FixedKind() == tlbfNone) AllFixed = false;
  if (!AllFixed) B->SetIndex(Index);
  B->SetVisible(true);
}

TCursor TcxTreeListDragAndDropObject::CursorForAcceptance(bool Accepted) {
  TcxCustomTreeListControl* TL = TreeList();
  TCursor C = TcxCustomControlDragAndDropObject::CursorForAcceptance(Accepted);
  TcxTreeListHeaderViewInfo* H = DragHeader();
  if (H && TL->Customizing()->Visible()) {
    const bool Removable = !H->IsColumn || H->Column()->Options()->Customizing();
    if (!Accepted) {
      // Released here the item would leave the view.
      if (H->IsColumn || (!TL->OptionsView()->SimpleCustomizeBox() && TL->VisibleColumnCount() > 1)) C = crcxRemove;
      if (!Removable) C = crArrow;
    } else if (!Removable) {
      C = IsDropPointOverCustomizingForm() ? TcxCustomControlDragAndDropObject::CursorForAcceptance(false) : crArrow;
    }
  }
  return C == crDefault ? crArrow : C;
}

// ---- Drop calculation ---------------------------------------------------------------------------------------

bool TcxTreeListDragAndDropObject::CalculatePosition(int AOwnPosition, int ATarget, bool ACheck, int ACenterX, int AX,
                                                     int& APosition, int& ASide) {
  if (AOwnPosition == -1) AOwnPosition = -2;
  APosition = ATarget;
  ASide = 2;
  const bool Right = AX > ACenterX;
  if (ACheck && (ATarget == AOwnPosition || (Right && AOwnPosition == ATarget + 1) ||
                 (!Right && AOwnPosition == ATarget - 1))) {
    APosition = AOwnPosition;
    return false;
  }
  if (Right) {
    APosition = ATarget + 1;
    ASide = 2;
  } else {
    ASide = 0;
  }
  return true;
}

TRect TcxTreeListDragAndDropObject::EdgeLine(const TRect& AClientRect, int ASide) const {
  TRect R = AClientRect;
  const TPoint Origin = Control()->ClientOrigin();
  OffsetRect(&R, Origin.x, Origin.y);
  switch (ASide) {
    case 0: return TRect{R.left, R.top, R.left, R.bottom - 1};
    case 1: return TRect{R.left, R.top, R.right - 1, R.top};
    case 2: return TRect{R.right - 1, R.top, R.right - 1, R.bottom - 1};
    default: return TRect{R.left, R.bottom - 1, R.right - 1, R.bottom - 1};
  }
}

void TcxTreeListDragAndDropObject::CalculateBandDropInfo() {
  TcxCustomTreeListControl* TL = TreeList();
  TcxTreeListHitTest* HT = TL->HitTest();
  TcxTreeListHeaderDragDropInfo* I = FDropInfo.get();
  TcxTreeListBand* Dragged = DragHeader()->Band();
  const int Own = Dragged->GetVisibleIndex();
  I->Accepted = HT->HitCode(tlhc_HitAtBandHeader) || HT->HitCode(tlhc_HitAtBandContainer) ||
                HT->HitCode(tlhc_HitAtColumnHeader);
  I->DropBand = HT->HitBand;
  TRect Line = NoArrowsLine();
  if (I->Accepted && I->DropBand) {
    TcxTreeListHeaderViewInfo* Header = I->DropBand->ViewInfo()->Header.get();
    const TRect HR = Header->DisplayRect;
    int X = I->DropPoint.x;
    // A band always lands on the inner side of a fixed band.
    if (I->DropBand->FixedKind() == tlbfRight) X = HR.left;
    if (I->DropBand->FixedKind() == tlbfLeft) X = HR.right;
    int Position = Own, Side = 2;
    if (CalculatePosition(Own, I->DropBand->GetVisibleIndex(), true, (HR.left + HR.right) / 2, X, Position, Side)) {
      Line = EdgeLine(Header->ClipRect, Side);
      if (Side == 0) OffsetRect(&Line, -1, 0);
    }
    I->ColIndex = Position;
  } else {
    I->Accepted = false;
    I->ColIndex = Own;
  }
  SetArrows(Line, !(I->Accepted && I->ColIndex != Own));
  if (!I->Accepted && RectContainsPoint(TL->GetClientBounds(), I->DropPoint) && TL->VisibleBands().empty() &&
      TL->Bands()->Count() > 0) {
    I->Accepted = true;
    I->DropBand = TL->Bands()->Items(0);
    I->ColIndex = 0;
    const TRect CB = TL->GetClientBounds();
    SetArrows(EdgeLine(TRect{CB.left, CB.top, CB.right, CB.top + TL->ViewInfo()->BandLineHeight}, 0), false);
  }
}

void TcxTreeListDragAndDropObject::CalculateColumnDropInfo() {
  TcxCustomTreeListControl* TL = TreeList();
  TcxTreeListHitTest* HT = TL->HitTest();
  TcxTreeListViewInfo* VI = TL->ViewInfo();
  TcxTreeListHeaderDragDropInfo* I = FDropInfo.get();
  TcxTreeListColumn* Dragged = DragHeader()->Column();
  TcxTreeListBand* OwnBand = Dragged->Band();
  I->DropBand = HT->HitBand;
  const TRect ClientBounds = TL->GetClientBounds();
  const bool EmptyControl = TL->VisibleColumnCount() == 0 && !TL->VisibleBands().empty() &&
                            RectContainsPoint(ClientBounds, I->DropPoint);
  I->Accepted = HT->HitCode(tlhc_HitAtBandContainer) || HT->HitCode(tlhc_HitAtColumnHeader) || EmptyControl;
  I->InsertRow = false;
  I->RowIndex = Dragged->Position()->RowIndex();
  I->ColIndex = Dragged->Position()->ColIndex();
  auto Allowed = [&](TcxTreeListBand* ATarget) {
    return ATarget && (OwnBand == ATarget ||
                       (!ATarget->Options()->OnlyOwnColumns() && !(OwnBand && OwnBand->Options()->OnlyOwnColumns())));
  };
  TRect Line = NoArrowsLine();
  bool Shown = false;
  if (I->Accepted) {
    if (EmptyControl) {
      I->DropBand = TL->VisibleBands().front();
      int Top = ClientBounds.top;
      if (TL->OptionsView()->Bands()) Top = I->DropBand->ViewInfo()->Header->DisplayRect.bottom;
      Line = EdgeLine(TRect{ClientBounds.left, Top, ClientBounds.right, Top + VI->HeaderLineHeight}, 0);
      Shown = true;
    } else if (HT->HitCode(tlhc_HitAtColumnHeader) && HT->HitColumn) {
      if (Allowed(I->DropBand)) {
        TcxTreeListColumn* Target = HT->HitColumn;
        I->RowIndex = Target->Position()->RowIndex();
        I->ColIndex = Target->Position()->ColIndex();
        const bool SameRow = OwnBand == Target->Band() && Dragged->Position()->RowIndex() == I->RowIndex;
        const int Own = SameRow ? Dragged->Position()->ColIndex() : -2;
        const TRect HR = Target->ViewInfo()->Header->DisplayRect;
        int Position = Own, Side = 2;
        if (CalculatePosition(Own, I->ColIndex, true, (HR.left + HR.right) / 2, I->DropPoint.x, Position, Side)) {
          Line = EdgeLine(Target->ViewInfo()->Header->ClipRect, Side);
          Shown = true;
        }
        I->ColIndex = Position;
      }
    } else if (I->DropBand && Allowed(I->DropBand)) {
      TcxTreeListBand* B = I->DropBand;
      I->InsertRow = B->RowCount() > 0;
      if (!(I->InsertRow && TL->OptionsView()->HeaderSingleLine())) {
        TcxTreeListBandViewInfo* BV = B->ViewInfo();
        TRect R = BV->ClipRect;
        if (TL->OptionsView()->Bands()) R.top = BV->Header->DisplayRect.bottom;
        if (I->InsertRow) {
          int Top = R.top;
          for (int Row = 0; Row < B->RowCount(); ++Row) {
            const int Bottom = Top + B->Row(Row)->LineCount * VI->HeaderLineHeight;
            I->RowIndex = B->Row(Row)->Index + 1;
            R.bottom = Bottom;
            if (I->DropPoint.y >= Top && I->DropPoint.y <= Bottom) break;
            Top = Bottom;
          }
          Line = EdgeLine(TRect{R.left, R.bottom, R.right, R.bottom + 1}, 3);
        } else {
          const TRect DH = DragHeader()->DisplayRect;
          R.bottom = R.top + (DH.bottom - DH.top);
          Line = EdgeLine(R, 0);
        }
        Shown = true;
      }
    }
  }
  SetArrows(Line, !(I->Accepted && Shown));
}

// ---- Drop arrows --------------------------------------------------------------------------------------------

void TcxTreeListDragAndDropObject::GetArrowAreas(const TRect& ALine, TRect& AFirst, TRect& ASecond) const {
  const int S = cxDropArrowSize;
  if (ALine.top == ALine.bottom) {
    // A horizontal line: arrows left of its left end and right of its right end.
    AFirst = TRect{ALine.left - S, ALine.top - S, ALine.left, ALine.top + S};
    ASecond = TRect{ALine.right, ALine.top - S, ALine.right + S, ALine.top + S};
  } else {
    AFirst = TRect{ALine.left - S, ALine.top - S, ALine.left + S, ALine.top};
    ASecond = TRect{ALine.left - S, ALine.bottom, ALine.left + S, ALine.bottom + S};
  }
}

void TcxTreeListDragAndDropObject::DrawArrows() {
  if (!FArrowsBackground) {
    FArrowsBackground = std::make_unique<TBitmap>();
    FArrowsBackground->SetPixelFormat(pf24bit);
    FArrowsBackground->SetSize(2 * cxDropArrowSize, 4 * cxDropArrowSize);
  }
  TRect A1{}, A2{};
  GetArrowAreas(FArrowsLine, A1, A2);
  bx_ui_grids::CopyScreenToBitmap(*FArrowsBackground, TPoint{A1.left, A1.top},
                                  TRect{0, 0, A1.right - A1.left, A1.bottom - A1.top});
  bx_ui_grids::CopyScreenToBitmap(*FArrowsBackground, TPoint{A2.left, A2.top},
                                  TRect{0, 20, A2.right - A2.left, 20 + A2.bottom - A2.top});
  HDC DC = GetDC(nullptr);
  {
    TCanvas Screen;
    Screen.SetHandle(DC);
    TcxCanvas Canvas(&Screen);
    const bool Horizontal = FArrowsLine.top == FArrowsLine.bottom;
    DrawDropArrows(Canvas, FArrowsLine, Horizontal ? apTop : apLeft, clBtnText,
                   TreeList()->OptionsView()->DropArrowColor());
    Screen.SetHandle(nullptr);
  }
  ReleaseDC(nullptr, DC);
}

void TcxTreeListDragAndDropObject::EraseArrows() {
  if (!FArrowsBackground || SameRect(FArrowsLine, NoArrowsLine())) return;
  TRect A1{}, A2{};
  GetArrowAreas(FArrowsLine, A1, A2);
  bx_ui_grids::CopyBitmapToScreen(*FArrowsBackground, TRect{0, 0, A1.right - A1.left, A1.bottom - A1.top},
                                  TPoint{A1.left, A1.top});
  bx_ui_grids::CopyBitmapToScreen(*FArrowsBackground, TRect{0, 20, A2.right - A2.left, 20 + A2.bottom - A2.top},
                                  TPoint{A2.left, A2.top});
  FArrowsLine = NoArrowsLine();
}

void TcxTreeListDragAndDropObject::SetArrows(const TRect& ALine, bool AHide) {
  if (!AHide && FArrowsShown && SameRect(ALine, FArrowsLine)) return;
  if (AHide && !FArrowsBackground) {
    FArrowsShown = false;
    return;
  }
  if (FDragging) TcxCustomControlDragAndDropObject::HideDragImage();
  EraseArrows();
  if (AHide) {
    FArrowsBackground.reset();
  } else {
    FArrowsLine = ALine;
    DrawArrows();
  }
  FArrowsShown = !AHide;
  if (FDragging) TcxCustomControlDragAndDropObject::ShowDragImage();
}

// ---- Around painting ----------------------------------------------------------------------------------------

void TcxTreeListDragAndDropObject::ShowDragImage() {
  if (FArrowsShown) {
    FDragging = false;
    FArrowsShown = false;
    if (FDropInfo) SetDropPoint(CurrentPoint());
  }
  TcxCustomControlDragAndDropObject::ShowDragImage();
}

void TcxTreeListDragAndDropObject::HideDragImage() {
  TcxCustomControlDragAndDropObject::HideDragImage();
  // The flag stays set, so that showing the picture again draws the arrows anew.
  EraseArrows();
}

void TcxTreeListDragAndDropObject::DrawDragImage() {
  TcxTreeListHeaderViewInfo* H = DragHeader();
  TcxCustomTreeListControl* TL = TreeList();
  auto* Painter = static_cast<TcxTreeListControlPainter*>(TL->ViewInfo()->Painter());
  if (!H || !Painter) return;
  const bool WasPressed = H->Pressed;
  H->Pressed = false;
  H->CalculateState();
  try {
    TcxCanvas* C = Painter->Canvas();
    TcxTreeListColumn* Column = H->Column();
    if (Column && (!Column->Visible() || !Column->Band() || !Column->Band()->Visible()))
      C->FillRect(H->GetPaintBounds(), clBtnShadow);
    else if (TcxTreeListBand* B = H->Band())
      C->FillRect(B->ViewInfo()->DisplayRect, B->ViewInfo()->BackgroundParams.Color);
    Painter->PaintHeader(H);
  } catch (...) {
    H->Pressed = WasPressed;
    H->CalculateState();
    throw;
  }
  H->Pressed = WasPressed;
  H->CalculateState();
}
