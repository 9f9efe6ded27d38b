// The vertical grid's painters: the empty areas, the laid-out rows (indents, expand buttons,
// captions with images, separators, values through their editors' own painting, focus marks) and
// the grid lines; the 3-D painter adds its focus lines. Rows outside the canvas clip are skipped.

#include "platform/vcl/ImgList.h"
#include "ui/foundation/dxThemeManager.h"
#include "ui/grids/cxVGridController.h"
#include "ui/grids/cxVGridInternal.h"

namespace {

void VGridFillParams(TcxCanvas* C, const TRect& R, const TcxViewParams& P) {
  if (RectIsEmpty(R)) return;
  if (P.Bitmap && !P.Bitmap->Empty())
    C->FillRect(R, P.Bitmap);
  else
    C->FillRect(R, P.Color);
}

}  // namespace

TcxvgPainter::TcxvgPainter(TcxEditingControl* AOwner) : TcxCustomControlPainter(AOwner) { SetBuffered(true); }

TcxCustomVerticalGrid* TcxvgPainter::Grid() const { return static_cast<TcxCustomVerticalGrid*>(Control()); }

TcxvgCustomViewInfo* TcxvgPainter::VGViewInfo() const { return Grid()->VGViewInfo(); }

void TcxvgPainter::DoPaint() {
  DrawBackground();
  TcxvgCustomViewInfo* VI = VGViewInfo();
  for (TcxCustomRowViewInfo* R : VI->RowViewInfoList)
    if (Canvas()->RectVisible(TRect{R->RowRect.left, R->RowRect.top, R->RowRect.right + VI->VertGridLineWidth,
                                    R->RowRect.bottom + VI->HorzGridLineWidth}))
      DrawRow(R);
  DrawLines(VI->GridLineList);
  DrawStyleFeatures();
}

void TcxvgPainter::DrawBackground() {
  TcxvgCustomViewInfo* VI = VGViewInfo();
  TcxViewParams P;
  P = Grid()->Styles()->GetBackgroundParams();
  for (int I = 0; I < VI->RectLists.EmptyRects.Count(); ++I) {
    const TRect& R = VI->RectLists.EmptyRects[I];
    if (RectIsEmpty(R) || !Canvas()->RectVisible(R)) continue;
    if (!Grid()->DoDrawBackground(Canvas(), R, P)) VGridFillParams(Canvas(), R, P);
  }
}

void TcxvgPainter::DrawExpandButton(TcxCustomRowHeaderInfo* AHeader) {
  if (RectIsEmpty(AHeader->ExpandButtonBounds)) return;
  TcxLookAndFeelPainterClass P = Grid()->LookAndFeel()->GetPainter();
  if (P) P->DrawBoxExpandButton(*Canvas(), AHeader->ExpandButtonBounds, AHeader->ExpandButtonColor, AHeader->Row()->Expanded());
  if (!Buffered()) Canvas()->ExcludeClipRect(AHeader->ExpandButtonBounds);
}

void TcxvgPainter::DrawCategoryRow(TcxCustomRowHeaderInfo* AHeader) {
  TcxvgCustomViewInfo* VI = VGViewInfo();
  HTHEME T = VI->ExplorerStyleInUse ? OpenCachedTheme(tokExplorerBar) : 0;
  if (!T) {
    DrawHeader(AHeader);
    return;
  }
  DrawExplorerIndents(AHeader);
  TRect R = AHeader->HeaderBounds;
  if (AHeader->Row()->Level() > 0 && VI->Calculator()->IsDotNetStyle())
    R.left = AHeader->IndentAreas.right - VI->LevelIndentWidth - VI->VertGridLineWidth;
  Canvas()->FillRect(R, AHeader->PaintParams.Color);
  DrawThemeBackground(T, Canvas()->GetHandle(), 8, 0, R);
  const TRect& B = AHeader->ExpandButtonBounds;
  if (!RectIsEmpty(B) && B.left >= R.left && B.left < R.right)
    DrawThemeBackground(T, Canvas()->GetHandle(), AHeader->Row()->Expanded() ? 6 : 7, 1, B);
  if (AHeader->CaptionsInfo.Count() > 0) {
    TcxRowCaptionInfo* C = AHeader->CaptionsInfo.Items(0);
    if (C->PaintParams.Font) Canvas()->SetFont(*C->PaintParams.Font);
    Canvas()->GetFont().SetColor(C->PaintParams.TextColor);
    Canvas()->GetBrush().SetStyle(bsClear);
    Canvas()->DrawTextWithFlags(C->Caption, C->CaptionTextBounds, C->CaptionTextFlags);
    Canvas()->GetBrush().SetStyle(bsSolid);
    DrawCaptionImage(C);
  }
  DrawLines(AHeader->LinesInfo);
  if (!RectIsEmpty(AHeader->FocusBounds) && !Grid()->IsDesigning() && ShowsFocusRect())
    Canvas()->DrawFocusRectangle(AHeader->FocusBounds);
}

void TcxvgPainter::DrawExplorerIndents(TcxCustomRowHeaderInfo* AHeader) {
  if (AHeader->Transparent) return;
  for (int I = 0; I + 1 < AHeader->CategoryIndents.Count(); ++I)
    Canvas()->FillRect(AHeader->CategoryIndents[I].Rect, AHeader->CategoryIndents[I].Params.Color);
  for (int I = 0; I < AHeader->RowIndents.Count(); ++I)
    Canvas()->FillRect(AHeader->RowIndents[I].Rect, AHeader->RowIndents[I].Params.Color);
}

void TcxvgPainter::DrawMultiEditorHeader(TcxCustomRowHeaderInfo* AHeader) {
  for (int I = 0; I < AHeader->CaptionsInfo.Count(); ++I) DrawCaption(AHeader->CaptionsInfo.Items(I), AHeader->Transparent);
  if (dynamic_cast<TcxMultiEditorRowHeaderInfo*>(AHeader)) {
    DrawLines(AHeader->LinesInfo);
    DrawHeaderSeparators(AHeader);
  }
  TRect R = AHeader->HeaderBounds;
  R.left = AHeader->IndentAreas.right;
  Canvas()->FrameRect(R, VGViewInfo()->BandEdgeColor);
}

void TcxvgPainter::DrawHeaderSeparators(TcxCustomRowHeaderInfo* AHeader) {
  auto* H = dynamic_cast<TcxMultiEditorRowHeaderInfo*>(AHeader);
  if (!H) return;
  const TSeparatorInfo& S = H->SeparatorInfo;
  for (int I = 0; I < H->SeparatorRects.Count(); ++I) {
    const TRect& R = H->SeparatorRects[I];
    if (RectIsEmpty(R)) continue;
    if (!H->Transparent) VGridFillParams(Canvas(), R, S.ViewParams);
    if (S.ViewParams.Font) Canvas()->SetFont(*S.ViewParams.Font);
    Canvas()->GetFont().SetColor(S.ViewParams.TextColor);
    Canvas()->GetBrush().SetStyle(bsClear);
    Canvas()->DrawTextWithFlags(S.Caption, TRect{R.left + 2, R.top + 2, R.right - 2, R.bottom - 2}, S.TextFlags);
    Canvas()->GetBrush().SetStyle(bsSolid);
  }
}

void TcxvgPainter::DrawCaptionImage(TcxRowCaptionInfo* ACaption) {
  if (ACaption->ImageIndex < 0 || !ACaption->Images) return;
  TRect Clip{};
  if (!IntersectRects(Clip, ACaption->ImageBounds, ACaption->CaptionBounds)) return;
  std::unique_ptr<TcxRegion> Saved = Canvas()->GetClipRegion();
  try {
    Canvas()->IntersectClipRect(Clip);
    Canvas()->DrawImageListItem(*ACaption->Images, ACaption->ImageBounds.left, ACaption->ImageBounds.top,
                                ACaption->ImageIndex, true);
  } catch (...) {
    Canvas()->SetClipRegion(*Saved, roSet);
    throw;
  }
  Canvas()->SetClipRegion(*Saved, roSet);
}

void TcxvgPainter::DrawLines(const TLineInfoList& ALines) {
  for (int I = 0; I < ALines.Count(); ++I) {
    const TLineInfo& L = ALines[I];
    if (L.IsBrush && L.Brush)
      Canvas()->FillRect(L.Rect, L.Brush);
    else
      Canvas()->FillRect(L.Rect, L.Color);
  }
}

void TcxvgPainter::DrawRow(TcxCustomRowViewInfo* ARow) {
  TcxCustomVerticalGrid* G = Grid();
  TcxCustomRowHeaderInfo* H = ARow->HeaderInfo();
  if (dynamic_cast<TcxCategoryRow*>(ARow->Row())) {
    if (!G->DoDrawRowHeader(Canvas(), H)) DrawCategoryRow(H);
  } else {
    if (!G->DoDrawRowHeader(Canvas(), H)) DrawHeader(H);
    DrawHeaderSeparators(H);
    DrawValueSeparators(ARow);
    for (int I = 0; I < ARow->ValueCount(); ++I) {
      TcxRowValueInfo* V = ARow->Values(I);
      SaveViewParams(V);
      try {
        if (!G->DoDrawValue(Canvas(), V)) {
          if (V->EditViewInfo) {
            V->EditViewInfo->TextColor = Canvas()->GetFont().Color();
            V->EditViewInfo->BackgroundColor = Canvas()->GetBrush().Color();
          }
          DrawValue(V);
        }
      } catch (...) {
        RestoreViewParams(V);
        throw;
      }
      RestoreViewParams(V);
    }
  }
  DrawLines(H->LinesInfo);
}

void TcxvgPainter::DrawHeader(TcxCustomRowHeaderInfo* AHeader) {
  DrawIndents(AHeader);
  for (int I = 0; I < AHeader->CaptionsInfo.Count(); ++I) DrawCaption(AHeader->CaptionsInfo.Items(I), AHeader->Transparent);
  if (!RectIsEmpty(AHeader->FocusBounds) && ShowsFocusRect()) Canvas()->DrawFocusRectangle(AHeader->FocusBounds);
}

void TcxvgPainter::DrawCaption(TcxRowCaptionInfo* ACaption, bool ATransparent) {
  ApplyViewParamsToCanvas(*Canvas(), ACaption->PaintParams);
  if (!ATransparent) VGridFillParams(Canvas(), ACaption->CaptionBounds, ACaption->PaintParams);
  Canvas()->GetBrush().SetStyle(bsClear);
  Canvas()->GetFont().SetColor(ACaption->PaintParams.TextColor);
  Canvas()->DrawTextWithFlags(ACaption->Caption, ACaption->CaptionTextBounds, ACaption->CaptionTextFlags);
  Canvas()->GetBrush().SetStyle(bsSolid);
  DrawCaptionImage(ACaption);
}

void TcxvgPainter::DrawIndents(TcxCustomRowHeaderInfo* AHeader) {
  if (AHeader->Transparent) return;
  if (!Buffered()) DrawExpandButton(AHeader);
  for (int I = 0; I < AHeader->CategoryIndents.Count(); ++I)
    VGridFillParams(Canvas(), AHeader->CategoryIndents[I].Rect, AHeader->CategoryIndents[I].Params);
  for (int I = 0; I < AHeader->RowIndents.Count(); ++I)
    VGridFillParams(Canvas(), AHeader->RowIndents[I].Rect, AHeader->RowIndents[I].Params);
  if (Buffered()) DrawExpandButton(AHeader);
}

void TcxvgPainter::DrawValue(TcxRowValueInfo* AValue) {
  if (RectIsEmpty(AValue->DisplayRect)) return;
  if (AValue->ViewParams.Bitmap && !AValue->ViewParams.Bitmap->Empty())
    Canvas()->FillRect(AValue->DisplayRect, AValue->ViewParams.Bitmap);
  if (AValue->EditViewInfo) AValue->EditViewInfo->PaintAtOrigin(*Canvas());
  if (VGViewInfo()->Calculator()->IsDotNetStyle() && AValue->IsFocusedValue() && !RectIsEmpty(AValue->FocusBounds) &&
      ShowsFocusRect())
    Canvas()->DrawFocusRectangle(AValue->DisplayRect);
}

bool TcxvgPainter::ShowsFocusRect() const {
  // The dotted frame marks where the keys go: a grid without the focus shows its focused row
  // by the row's colours alone.
  TcxCustomVerticalGrid* G = Grid();
  return G->IsDesigning() || G->Focused() || (G->Controller() && G->Controller()->IsFocused());
}

void TcxvgPainter::DrawValueSeparators(TcxCustomRowViewInfo* ARow) {
  auto* M = dynamic_cast<TcxMultiEditorRowViewInfo*>(ARow);
  auto* H = dynamic_cast<TcxMultiEditorRowHeaderInfo*>(ARow->HeaderInfo());
  if (!M || !H || M->ValueCount() == 0) return;
  TcxCustomVerticalGrid* G = Grid();
  const int Items = std::max(1, static_cast<TcxCustomMultiEditorRow*>(ARow->Row())->Properties()->Editors()->Count());
  for (int I = 0; I < M->SeparatorRects.Count(); ++I) {
    const TRect& R = M->SeparatorRects[I];
    if (RectIsEmpty(R)) continue;
    TcxStyle* E = nullptr;
    if (G->Styles()->OnGetContentStyleEx)
      G->Styles()->OnGetContentStyleEx(G, nullptr, false, G->LeftVisibleRecord() + I / std::max(1, Items - 1), E);
    TcxvgContentParamsData Data;
    Data.Row = ARow->Row();
    TcxViewParams P;
    GetViewParamsFromStyles(G->Styles(), 0, &Data, P, {E, G->Styles()->Content()});
    VGridFillParams(Canvas(), R, P);
    if (P.Font) Canvas()->SetFont(*P.Font);
    Canvas()->GetFont().SetColor(P.TextColor);
    Canvas()->GetBrush().SetStyle(bsClear);
    Canvas()->DrawTextWithFlags(H->SeparatorInfo.Caption, TRect{R.left + 2, R.top + 2, R.right - 2, R.bottom - 2},
                                H->SeparatorInfo.TextFlags);
    Canvas()->GetBrush().SetStyle(bsSolid);
  }
}

void TcxStyle3DPainter::DrawStyleFeatures() { DrawLines(VGViewInfo()->FocusLineList); }
