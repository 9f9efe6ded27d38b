// The tree-list painter: background, band and column headers, the footer, fixed separators and
// the rows on screen (indicator, indents with tree lines, expand buttons and images, cells,
// focus frame). Every border, header, button and indicator is the look-and-feel painter's;
// backgrounds are painted first, so no background covers a cell, header or footer cell.

#include <algorithm>

#include "platform/vcl/ImgList.h"
#include "ui/foundation/cxLookAndFeelPainters.h"
#include "ui/grids/cxTLInternal.h"
#include "ui/grids/cxTLViewInfo.h"

using namespace bx_ui_grids;

TcxCustomTreeListControl* TcxTreeListControlPainter::TreeList() const {
  return static_cast<TcxCustomTreeListControl*>(Control());
}

TcxTreeListViewInfo* TcxTreeListControlPainter::TreeViewInfo() const { return TreeList()->ViewInfo(); }

void TcxTreeListControlPainter::DoPaint() { PaintContent(); }

void TcxTreeListControlPainter::PaintContent() {
  TcxCustomTreeListControl* TL = TreeList();
  TcxTreeListViewInfo* VI = TreeViewInfo();
  if (TL->IsUpdateLocked() || VI->GetState(cvis_IsDirty)) {
    Canvas()->FillRect(VI->ClientRect(), VI->BackgroundBrush()->Color());
    return;
  }
  const TRect Client = VI->ClientRect();
  if (VI->BandsExtent.right < Client.right)
    DrawBackground(TRect{VI->BandsExtent.right, Client.top, Client.right, Client.bottom});
  if (TL->OptionsView()->Bands() || TL->OptionsView()->Headers()) PaintHeaders();
  if (TL->OptionsView()->Footer() && TL->VisibleColumnCount() > 0) PaintFooter();
  PaintNodes();
}

void TcxTreeListControlPainter::DrawBackground(const TRect& R) {
  if (R.right <= R.left || R.bottom <= R.top) return;
  TcxCustomTreeListControl* TL = TreeList();
  bool Done = false;
  if (TL->OnCustomDrawBackground.Assigned()) TL->OnCustomDrawBackground(TL, Canvas(), R, Done);
  if (!Done) Canvas()->FillRect(R, TreeViewInfo()->BackgroundBrush()->Color());
}

void TcxTreeListControlPainter::PaintSeparators(const TRect& ALeft, const TRect& ARight) {
  const TColor C = TreeViewInfo()->FixedSeparatorColor;
  if (ALeft.right > ALeft.left) Canvas()->FillRect(ALeft, C);
  if (ARight.right > ARight.left) Canvas()->FillRect(ARight, C);
}

void TcxTreeListControlPainter::PaintHeaders() {
  TcxCustomTreeListControl* TL = TreeList();
  TcxTreeListViewInfo* VI = TreeViewInfo();
  std::unique_ptr<TcxRegion> Saved = Canvas()->GetClipRegion();
  if (TL->OptionsView()->Indicator()) PaintIndicatorCell(VI->HeaderIndicator.get(), true);
  TRect L{}, R{};
  IntersectRects(L, VI->LeftSeparator, VI->HeaderArea);
  IntersectRects(R, VI->RightSeparator, VI->HeaderArea);
  PaintSeparators(L, R);
  if (VI->LeftFixedBand) PaintBand(VI->LeftFixedBand);
  if (VI->RightFixedBand) PaintBand(VI->RightFixedBand);
  if (!VI->ScrolledBands.empty() && VI->ScrollAreaVisible) {
    Canvas()->IntersectClipRect(VI->ScrollArea);
    for (TcxTreeListBandViewInfo* B : VI->ScrolledBands) PaintBand(B);
  }
  Canvas()->SetClipRegion(*Saved, roSet);
  TcxTreeListBandViewInfo* Last = VI->RightFixedBand ? VI->RightFixedBand
                                                     : (VI->ScrolledBands.empty() ? nullptr : VI->ScrolledBands.back());
  if (Last && !Last->Complete && Last->Visible) {
    const TRect D = Last->DisplayRect;
    Canvas()->FillRect(TRect{D.right - 1, D.top, D.right, std::min(int(D.bottom), VI->ColumnHeadersBottom())}, clBtnShadow);
  }
}

void TcxTreeListControlPainter::PaintBand(TcxTreeListBandViewInfo* ABand) {
  TcxCustomTreeListControl* TL = TreeList();
  if (!ABand->Visible) return;
  TcxTreeListViewInfo* VI = TreeViewInfo();
  TRect Back = ABand->ClipRect;
  Back.bottom = std::min(int(Back.bottom), VI->ColumnHeadersBottom());
  if (Back.bottom > Back.top) {
    bool Done = false;
    if (TL->OnCustomDrawHeader.Assigned()) TL->OnCustomDrawHeader(TL, Canvas(), ABand, Done);
    if (!Done) {
      Canvas()->FillRect(Back, ABand->BackgroundParams.Color);
      Canvas()->FillRect(TRect{Back.left, Back.bottom - 1, Back.right, Back.bottom}, clBtnShadow);
    }
  }
  if (TL->OptionsView()->Bands()) PaintHeader(ABand->Header.get());
  if (TL->OptionsView()->Headers())
    for (TcxTreeListColumnViewInfo* C : ABand->Columns) PaintHeader(C->Header.get());
}

void TcxTreeListControlPainter::PaintHeader(TcxTreeListHeaderViewInfo* AHeader) {
  if (!AHeader || !AHeader->Visible || !Canvas()->RectVisible(AHeader->ClipRect)) return;
  TcxCustomTreeListControl* TL = TreeList();
  bool Done = false;
  const TcxTreeListCustomDrawItemEvent& E = AHeader->IsColumn ? TL->OnCustomDrawHeaderCell : TL->OnCustomDrawBandHeader;
  if (E.Assigned()) E(TL, Canvas(), AHeader, Done);
  if (Done) return;
  TcxLookAndFeelPainterClass P = GetLookAndFeelPainter();
  TcxTreeListCaption* Cap = AHeader->Caption();
  std::unique_ptr<TcxRegion> Saved = Canvas()->GetClipRegion();
  Canvas()->IntersectClipRect(AHeader->ClipRect);
  const TcxViewParams& VP = AHeader->ViewParams;
  TcxBorders Neighbors = AHeader->Neighbors;
  if (TL->OptionsView()->ExtPaintStyle())
    P->DrawHeaderItemEx(*Canvas(), AHeader->GetPaintBounds(), {}, VP.Color, VP.TextColor, VP.Font, Cap->GetText(),
                        Cap->ShowEndEllipsis(), Cap->MultiLine(), Cap->AlignVert(), Cap->AlignHorz(), AHeader->State,
                        cxBordersAll, Neighbors, AHeader->TextRect);
  else
    P->DrawHeaderItem(*Canvas(), AHeader->GetPaintBounds(), {}, VP.Color, VP.TextColor, VP.Font, Cap->GetText(),
                      Cap->ShowEndEllipsis(), Cap->MultiLine(), Cap->AlignVert(), Cap->AlignHorz(), AHeader->State,
                      cxBordersAll, Neighbors, AHeader->TextRect);
  if (TBitmap* G = Cap->Glyph(); G && !G->Empty()) Canvas()->DrawBitmapGlyph(AHeader->GlyphPos.x, AHeader->GlyphPos.y, *G);
  if (AHeader->HasSortMark())
    P->DrawSortArrow(*Canvas(), AHeader->SortMarkRect, AHeader->Column()->SortOrder() == soAscending);
  if (AHeader->Pressed) P->DrawHeaderPressedOverlay(*Canvas(), AHeader->DisplayRect);
  Canvas()->SetClipRegion(*Saved, roSet);
}

void TcxTreeListControlPainter::PaintFooter() {
  TcxCustomTreeListControl* TL = TreeList();
  TcxTreeListViewInfo* VI = TreeViewInfo();
  TcxLookAndFeelPainterClass P = GetLookAndFeelPainter();
  const int FB = P->FooterBorderWidth();
  const TRect Panel{VI->FooterCellsRect.left - FB, VI->FooterCellsRect.top - FB, VI->FooterCellsRect.right + FB,
                    VI->FooterCellsRect.bottom};
  const TRect Client = VI->ClientRect();
  Canvas()->FillRect(TRect{Client.left, Panel.top, Client.right, Client.bottom}, VI->FooterParams.Color);
  if (TL->OptionsView()->Indicator()) PaintIndicatorCell(VI->FooterIndicator.get(), true);
  auto Bands = VI->ScrolledBands;
  if (VI->LeftFixedBand) Bands.insert(Bands.begin(), VI->LeftFixedBand);
  if (VI->RightFixedBand) Bands.push_back(VI->RightFixedBand);
  for (TcxTreeListBandViewInfo* B : Bands) {
    if (B->FooterRect.right > B->FooterRect.left) Canvas()->FillRect(B->FooterRect, B->FooterParams.Color);
    for (TcxTreeListColumnViewInfo* C : B->Columns) {
      TcxTreeListViewInfoItem* F = C->Footer.get();
      if (!F || !F->Visible || !C->Column->Options()->Footer()) continue;
      bool Done = false;
      if (TL->OnCustomDrawFooterCell.Assigned()) TL->OnCustomDrawFooterCell(TL, Canvas(), F, Done);
      if (Done) continue;
      TcxTreeListColumnSummaryFooter* S = C->Column->SummaryFooter();
      P->DrawFooterCell(*Canvas(), F->DisplayRect, S->AlignHorz(), S->AlignVert(), S->MultiLine(), S->GetFooterText(),
                        F->ViewParams.Font, F->ViewParams.TextColor, F->ViewParams.Color, {});
    }
  }
  if (FB > 0) {
    P->DrawFooterSeparator(*Canvas(), TRect{Panel.left, Panel.top, Panel.right, Panel.top + FB});
    P->DrawFooterPanelBorder(*Canvas(), Panel);
  }
}

void TcxTreeListControlPainter::PaintIndicatorCell(TcxTreeListIndicatorViewInfo* AIndicator, bool AHeaderLike) {
  if (!AIndicator || !AIndicator->Visible) return;
  TcxCustomTreeListControl* TL = TreeList();
  bool Done = false;
  if (TL->OnCustomDrawIndicatorCell.Assigned()) TL->OnCustomDrawIndicatorCell(TL, Canvas(), AIndicator, Done);
  if (Done) return;
  TcxLookAndFeelPainterClass P = GetLookAndFeelPainter();
  const TcxViewParams& VP = TreeViewInfo()->IndicatorParams;
  if (AHeaderLike) {
    P->DrawHeaderItem(*Canvas(), AIndicator->DisplayRect, {}, VP.Color, VP.TextColor, VP.Font, String(), false, false,
                      vaCenter, taLeftJustify, cxbsDefault, cxBordersAll, {}, AIndicator->DisplayRect);
    return;
  }
  static const TcxIndicatorKind Kinds[] = {ikNone, ikArrow, ikEdit, ikInsert, ikMultiDot, ikMultiArrow};
  const TcxIndicatorKind K = Kinds[std::clamp(AIndicator->Kind, 0, 5)];
  if (TL->OptionsView()->ExtPaintStyle())
    P->DrawIndicatorItemEx(*Canvas(), AIndicator->DisplayRect, VP.Color, K);
  else
    P->DrawIndicatorItem(*Canvas(), AIndicator->DisplayRect, VP.Color, K);
}

void TcxTreeListControlPainter::PaintNodes() {
  TcxTreeListViewInfo* VI = TreeViewInfo();
  TcxTreeListNodesViewInfo* Rows = VI->NodesViewInfo();
  std::unique_ptr<TcxRegion> Saved = Canvas()->GetClipRegion();
  const TRect Client = VI->ClientRect();
  Canvas()->IntersectClipRect(TRect{Client.left, Rows->RowsRect.top, Client.right, Rows->RowsRect.bottom});
  for (int I = 0; I < Rows->Count(); ++I) PaintNode(Rows->Row(I));
  Canvas()->SetClipRegion(*Saved, roSet);
  DrawBackground(Rows->SpaceArea);
  // A focused list without rows frames the place of a first row, so that the focus shows.
  TcxCustomTreeListControl* TL = TreeList();
  const TRect Empty = Rows->EmptyFocusRect();
  if (Empty.right > Empty.left && (TL->Focused() || TL->Controller()->IsFocused())) {
    Canvas()->IntersectClipRect(Rows->SpaceArea);
    Canvas()->DrawFocusRectangle(Empty);
    Canvas()->SetClipRegion(*Saved, roSet);
  }
}

void TcxTreeListControlPainter::DrawCellFrame(const TRect& R, TColor AColor, TcxBorders ABorders, bool ALinesOnly) {
  const TColor G = TreeViewInfo()->GridLineColor;
  if (ABorders.Contains(bLeft)) Canvas()->FillRect(TRect{R.left, R.top, R.left + 1, R.bottom}, G);
  if (ABorders.Contains(bRight)) Canvas()->FillRect(TRect{R.right - 1, R.top, R.right, R.bottom}, G);
  if (ABorders.Contains(bTop)) Canvas()->FillRect(TRect{R.left, R.top, R.right, R.top + 1}, G);
  if (ABorders.Contains(bBottom)) Canvas()->FillRect(TRect{R.left, R.bottom - 1, R.right, R.bottom}, G);
  if (ALinesOnly) return;
  TRect Inner;
  ExcludeBorders(R, ABorders, Inner);
  if (Inner.right > Inner.left && Inner.bottom > Inner.top) Canvas()->FillRect(Inner, AColor);
}

void TcxTreeListControlPainter::PaintNode(TcxTreeListNodeViewInfo* ARow) {
  TcxCustomTreeListControl* TL = TreeList();
  TcxTreeListViewInfo* VI = TreeViewInfo();
  if (TL->OptionsView()->Indicator()) PaintIndicatorCell(ARow->Indicator.get(), false);
  if (!Canvas()->RectVisible(ARow->ContentRect)) return;
  // The ground of the row's band part right of the last cell.
  for (size_t I = ARow->Indents.size(); I-- > 0;) PaintIndent(ARow, ARow->Indents[I].get());
  TRect L{}, R{};
  IntersectRects(L, VI->LeftSeparator, ARow->ContentRect);
  IntersectRects(R, VI->RightSeparator, ARow->ContentRect);
  PaintSeparators(L, R);
  if (ARow->IsGroup && ARow->GroupCell)
    PaintCell(ARow->GroupCell);
  else
    for (TcxTreeListEditCellViewInfo* C : ARow->Cells) PaintCell(C);
  if (ARow->HasPreview && ARow->PreviewCell) PaintCell(ARow->PreviewCell);
  PaintFocusRect(ARow);
}

void TcxTreeListControlPainter::PaintIndent(TcxTreeListNodeViewInfo* ARow, TcxTreeListIndentViewInfo* AIndent) {
  if (!AIndent->Visible || !Canvas()->RectVisible(AIndent->ClipRect)) return;
  TcxCustomTreeListControl* TL = TreeList();
  bool Done = false;
  if (TL->OnCustomDrawIndentCell.Assigned()) TL->OnCustomDrawIndentCell(TL, Canvas(), AIndent, Done);
  if (Done) return;
  std::unique_ptr<TcxRegion> Saved = Canvas()->GetClipRegion();
  Canvas()->IntersectClipRect(AIndent->ClipRect);
  DrawCellFrame(AIndent->DisplayRect, AIndent->ViewParams.Color, AIndent->Borders, false);
  if (AIndent->IsLevel) {
    PaintTreeLines(AIndent);
    if (AIndent->HasButton)
      GetLookAndFeelPainter()->DrawNodeExpandButton(*Canvas(), AIndent->ButtonRect, TreeViewInfo()->TreeLineColor,
                                                    ARow->Expanded);
  } else if (AIndent->ImageVisible) {
    const TRect D = AIndent->DisplayRect;
    const int W = AIndent->Images->Width(), H = AIndent->Images->Height();
    const int X = D.left + (D.right - 3 - D.left - W) / 2, Y = D.top + (D.bottom - D.top - H) / 2;
    Canvas()->DrawImageListItem(*AIndent->Images, X, Y, AIndent->ImageIndex, true);
  }
  Canvas()->SetClipRegion(*Saved, roSet);
}

void TcxTreeListControlPainter::PaintTreeLines(TcxTreeListIndentViewInfo* AIndent) {
  TcxCustomTreeListControl* TL = TreeList();
  const TcxTreeListTreeLineStyle Style = TL->OptionsView()->TreeLineStyle();
  if (Style == tllsNone || AIndent->LineFlags == 0) return;
  const TColor C = TreeViewInfo()->TreeLineColor;
  auto Draw = [&](const TRect& R) {
    if (R.right <= R.left || R.bottom <= R.top) return;
    if (Style == tllsSolid) {
      Canvas()->FillRect(R, C);
      return;
    }
    // Dots on every other pixel (a checkerboard in the line colour).
    for (int Y = R.top; Y < R.bottom; ++Y)
      for (int X = R.left; X < R.right; ++X)
        if (((X + Y) & 1) == 0) Canvas()->SetPixel(X, Y, C);
  };
  if (AIndent->LineFlags & 3) Draw(AIndent->VertLine);
  if (AIndent->LineFlags & 4) Draw(AIndent->HorzLine);
}

void TcxTreeListControlPainter::PaintCell(TcxTreeListEditCellViewInfo* ACell) {
  if (!ACell->Visible || !Canvas()->RectVisible(ACell->ClipRect)) return;
  TcxCustomTreeListControl* TL = TreeList();
  std::unique_ptr<TcxRegion> Saved = Canvas()->GetClipRegion();
  Canvas()->IntersectClipRect(ACell->ClipRect);
  DrawCellFrame(ACell->DisplayRect, ACell->ViewParams.Color, ACell->Borders, false);
  SaveViewParams(ACell);
  Canvas()->SetBrushColor(ACell->ViewParams.Color);
  bool Done = false;
  // Offered generally and then as the cell's own event; a handler may change the canvas font
  // and colours for the default painting.
  if (TL->OnCustomDrawCell.Assigned()) TL->OnCustomDrawCell(TL, Canvas(), ACell, Done);
  // The cell's own event: the general one again for a data cell, the preview's for the preview.
  if (!Done) {
    if (ACell->IsPreview()) {
      if (TL->OnCustomDrawPreview.Assigned()) TL->OnCustomDrawPreview(TL, Canvas(), ACell, Done);
    } else if (TL->OnCustomDrawCell.Assigned()) {
      TL->OnCustomDrawCell(TL, Canvas(), ACell, Done);
    }
  }
  if (!Done && ACell->EditViewInfo) {
    ACell->EditViewInfo->BackgroundColor = Canvas()->GetBrush().Color();
    ACell->EditViewInfo->TextColor = Canvas()->GetFont().Color();
    ACell->EditViewInfo->PaintAtOrigin(*Canvas());
  }
  RestoreViewParams(ACell);
  Canvas()->SetClipRegion(*Saved, roSet);
}

void TcxTreeListControlPainter::PaintFocusRect(TcxTreeListNodeViewInfo* ARow) {
  if (!ARow->Focused) return;
  TcxCustomTreeListControl* TL = TreeList();
  const bool ControlFocused = TL->Focused() || TL->Controller()->IsFocused();
  TRect R{};
  TRect Clip = ARow->ContentRect;
  if (ARow->FocusedCell) {
    if (TL->Controller()->EditingController()->IsEditing()) return;
    R = ARow->FocusedCell->ContentRect;
    Clip = ARow->FocusedCell->ClipRect;
  } else if (!ARow->Cells.empty()) {
    R = ARow->CellsRect;
    if (TL->OptionsView()->HasHorzGridLines()) R.bottom -= 1;
  }
  TRect I{};
  if (!IntersectRects(I, R, Clip)) return;
  std::unique_ptr<TcxRegion> Saved = Canvas()->GetClipRegion();
  Canvas()->IntersectClipRect(Clip);
  if (ControlFocused)
    Canvas()->DrawFocusRectangle(R);
  else if (!TL->OptionsSelection()->HideFocusRect())
    Canvas()->InvertFrame(R, 1);
  Canvas()->SetClipRegion(*Saved, roSet);
}
