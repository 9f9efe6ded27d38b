// The standard (classic three-dimensional) and flat painters.

#include "platform/gdi/Gdi.h"
#include "ui/foundation/cxLookAndFeelPainters.h"
#include "ui/foundation/cxLookAndFeelPaintersInternal.h"

using namespace bx_ui_foundation;

const TcxStandardLookAndFeelPainter* TcxStandardLookAndFeelPainter::Instance() {
  static const TcxStandardLookAndFeelPainter P;
  return &P;
}

const TcxFlatLookAndFeelPainter* TcxFlatLookAndFeelPainter::Instance() {
  static const TcxFlatLookAndFeelPainter P;
  return &P;
}

namespace {

void TwoColor(TcxCanvas& ACanvas, const TRect& R, TColor ALeftTop, TColor ARightBottom,
              TcxBorders ABorders = cxBordersAll) {
  ACanvas.DrawTwoColorFrame(R, ALeftTop, 1, ABorders, ARightBottom);
}

TRect Shrink(const TRect& R, TcxBorders ABorders, int W = 1) {
  return InflateRectSides(R, ABorders.Contains(bLeft) ? -W : 0, ABorders.Contains(bTop) ? -W : 0,
                          ABorders.Contains(bRight) ? -W : 0, ABorders.Contains(bBottom) ? -W : 0);
}

// Shared by the standard and flat looks.
void ClassicHeaderBorder(TcxCanvas& ACanvas, const TRect& R, TcxBorders ABorders) {
  ACanvas.Draw3DEdge(R, false, cxBordersAll, false);
  if (ABorders.Contains(bLeft)) {
    ACanvas.SetPixel(R.left, R.top + 1, clBtnFace);
    ACanvas.SetPixel(R.left, R.bottom - 2, clBtnFace);
  }
  if (ABorders.Contains(bRight)) {
    ACanvas.SetPixel(R.right - 1, R.top, clBtnHighlight);
    ACanvas.SetPixel(R.right - 1, R.top + 1, clBtnFace);
    ACanvas.SetPixel(R.right - 1, R.bottom - 2, clBtnFace);
  }
}

void ClassicFilterDropDownButton(const TcxCustomLookAndFeelPainter& APainter, TcxCanvas& ACanvas, const TRect& R,
                                 TcxButtonState AState, bool AActive) {
  ACanvas.Draw3DEdge(R, AState == cxbsPressed, cxBordersAll, AState == cxbsPressed);
  const TRect Inner = InflateRectBy(R, -1, -1);
  Fill(ACanvas, Inner, clBtnFace);
  APainter.DrawDropDownTriangle(ACanvas, Inner, AActive ? TColor(0xFF0000) : clBtnText);
}

void ClassicTabEdge(TcxCanvas& ACanvas, const TRect& ARect, bool AVertical, TcxBorders ABorders, TcxBorder ASide) {
  TRect R = ARect;
  if (AVertical) {
    if (ASide == bLeft) {
      R.top += ABorders.Contains(bTop) ? 2 : 1;
      R.bottom -= ABorders.Contains(bBottom) ? 2 : 1;
      ACanvas.SetPixel(R.left + 1, R.top - 1, clBtnHighlight);
      ACanvas.SetPixel(R.left + 1, R.bottom, clBtnHighlight);
    } else if ((ASide == bTop || ASide == bBottom) && ABorders.Contains(bLeft)) {
      R.left += 1;
    }
    Fill(ACanvas, R, ASide == bBottom ? clBtnShadow : clBtnHighlight);
  } else {
    if (ASide == bLeft || ASide == bRight) {
      if (ABorders.Contains(bTop)) R.top += 2;
      if (ABorders.Contains(bBottom)) R.bottom -= 1;
    } else if (ASide == bTop) {
      R.left += 1;
      R.right -= 1;
      ACanvas.SetPixel(R.left - 1, R.top + 1, clBtnHighlight);
      ACanvas.SetPixel(R.right, R.top + 1, clBtnHighlight);
    }
    Fill(ACanvas, R, ASide == bRight ? clBtnShadow : clBtnHighlight);
  }
}

void FillScrollPage(TcxCanvas& ACanvas, const TRect& R, bool APressed) {
  HBRUSH Brush = CreatePatternBrush(cxScrollBarPageBitmap(APressed));
  FillRect(ACanvas.GetHandle(), &R, Brush);
  DeleteObject(Brush);
}

// The splitter lines: horizontal bars get a top and a bottom line, vertical ones a left and a
// right line; the rectangle then changes as the classic look does.
void SplitterLines(TcxCanvas& ACanvas, TRect& R, bool AHorizontal, TColor AFirst, TColor ASecond) {
  if (AHorizontal) {
    Fill(ACanvas, TRect{R.left, R.top, R.right, R.top + 1}, AFirst);
    Fill(ACanvas, TRect{R.left, R.bottom - 1, R.right, R.bottom}, ASecond);
    R = InflateRectBy(R, 1, -1);
  } else {
    Fill(ACanvas, TRect{R.left, R.top, R.left + 1, R.bottom}, AFirst);
    Fill(ACanvas, TRect{R.right - 1, R.top, R.right, R.bottom}, ASecond);
    R = InflateRectBy(R, -1, 1);
  }
}

}  // namespace

// ---- Standard -----------------------------------------------------------------------------------

void TcxStandardLookAndFeelPainter::DrawEditBorder(TcxCanvas& ACanvas, const TRect& R) const {
  TwoColor(ACanvas, R, clBtnShadow, clBtnHighlight);
  TwoColor(ACanvas, InflateRectBy(R, -1, -1), cl3DDkShadow, cl3DLight);
}

void TcxStandardLookAndFeelPainter::DrawButtonFrame(TcxCanvas& ACanvas, const TRect& ARect,
                                                    TcxButtonState AState) const {
  TRect R = ARect;
  if (AState == cxbsPressed) {
    Frame(ACanvas, R, clBlack);
    TwoColor(ACanvas, InflateRectBy(R, -1, -1), clBtnShadow, clBtnShadow);
    return;
  }
  if (AState == cxbsDefault) {
    Frame(ACanvas, R, clBlack);
    R = InflateRectBy(R, -1, -1);
  }
  TwoColor(ACanvas, R, clBtnHighlight, cl3DDkShadow);
  TwoColor(ACanvas, InflateRectBy(R, -1, -1), cl3DLight, clBtnShadow);
}

void TcxStandardLookAndFeelPainter::DrawNodeExpandButton(TcxCanvas& ACanvas, const TRect& R, TColor AColor,
                                                         bool AExpanded) const {
  ACanvas.Draw3DEdge(R, false, {bLeft, bTop}, false);
  TwoColor(ACanvas, R, cl3DDkShadow, cl3DDkShadow, {bRight, bBottom});
  TwoColor(ACanvas, InflateRectBy(R, -1, -1), clBtnShadow, clBtnShadow, {bRight, bBottom});
  Fill(ACanvas, TRect{R.left + 1, R.top + 1, R.right - 2, R.bottom - 2}, AColor == clDefault ? clBtnFace : AColor);
  DrawExpandGlyph(ACanvas, R, clBtnText, AExpanded);
  ACanvas.ExcludeClipRect(R);
}

void TcxStandardLookAndFeelPainter::DrawGroupExpandButton(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState,
                                                          bool AExpanded) const {
  // The base drawing with the flat look's operations.
  TcxFlatLookAndFeelPainter::Instance()->TcxCustomLookAndFeelPainter::DrawGroupExpandButton(ACanvas, R, AState,
                                                                                            AExpanded);
}

void TcxStandardLookAndFeelPainter::DrawCheckFrame(TcxCanvas& ACanvas, const TRect& R, TcxButtonState) const {
  ACanvas.Draw3DEdge(R, true, cxBordersAll, false);
  ACanvas.Draw3DEdge(InflateRectBy(R, -1, -1), true, cxBordersAll, true);
}

void TcxStandardLookAndFeelPainter::DrawHeaderBorder(TcxCanvas& ACanvas, const TRect& R, TcxBorders,
                                                     TcxBorders ABorders) const {
  ClassicHeaderBorder(ACanvas, R, ABorders);
}

void TcxStandardLookAndFeelPainter::DrawSectionFrame(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState,
                                                     TcxBorders ABorders) const {
  if (AState == cxbsPressed) {
    TwoColor(ACanvas, R, clBtnShadow, clBtnShadow, ABorders);
  } else {
    TwoColor(ACanvas, R, clBtnHighlight, cl3DDkShadow, ABorders);
    TwoColor(ACanvas, Shrink(R, ABorders), cl3DLight, clBtnShadow, ABorders);
  }
}

void TcxStandardLookAndFeelPainter::DrawSortMark(TcxCanvas& ACanvas, const TRect& R, bool AAscending) const {
  DrawSortMarkTriangle(ACanvas, R, AAscending, clBtnHighlight, clBtnShadow);
}

void TcxStandardLookAndFeelPainter::DrawFooterBorder(TcxCanvas& ACanvas, const TRect& R) const {
  ACanvas.Draw3DEdge(R, false, cxBordersAll, false);
}

void TcxStandardLookAndFeelPainter::DrawFooterCellBorder(TcxCanvas& ACanvas, const TRect& R) const {
  ACanvas.Draw3DEdge(R, true, cxBordersAll, true);
}

void TcxStandardLookAndFeelPainter::DrawFilterDropDownButton(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState,
                                                             bool AActive) const {
  ClassicFilterDropDownButton(*this, ACanvas, R, AState, AActive);
}

void TcxStandardLookAndFeelPainter::DrawTabEdge(TcxCanvas& ACanvas, const TRect& R, bool AVertical,
                                                TcxBorders ABorders, TcxBorder ASide) const {
  ClassicTabEdge(ACanvas, R, AVertical, ABorders, ASide);
}

void TcxStandardLookAndFeelPainter::DrawTabArea(TcxCanvas& ACanvas, const TRect& R, bool, TcxBorders ABorders) const {
  ACanvas.Draw3DEdge(R, false, ABorders, false);
}

void TcxStandardLookAndFeelPainter::DrawScrollButtonFrame(TcxCanvas& ACanvas, const TRect& R,
                                                          bool APressedLineButton) const {
  if (APressedLineButton) {
    TwoColor(ACanvas, R, clBtnShadow, clBtnShadow);
    TwoColor(ACanvas, InflateRectBy(R, -1, -1), clBtnFace, clBtnFace);
  } else {
    TwoColor(ACanvas, R, clBtnFace, cl3DDkShadow);
    TwoColor(ACanvas, InflateRectBy(R, -1, -1), clBtnHighlight, clBtnShadow);
  }
}

void TcxStandardLookAndFeelPainter::DrawScrollBarElement(TcxCanvas& ACanvas, bool AHorizontal, const TRect& R,
                                                         TcxScrollBarElement APart, TcxButtonState AState) const {
  if (RectIsEmpty(R) || (APart == sbeThumb && AState == cxbsDisabled)) return;
  if (AState == cxbsHot) AState = cxbsNormal;
  switch (APart) {
    case sbePageUp:
    case sbePageDown:
      FillScrollPage(ACanvas, R, AState == cxbsPressed);
      break;
    case sbeThumb: {
      DrawScrollButtonFrame(ACanvas, R, false);
      const int W = ButtonBorderWidth(cxbsNormal);
      Fill(ACanvas, InflateRectBy(R, -W, -W), clBtnFace);
      break;
    }
    case sbeLineUp:
    case sbeLineDown: {
      static const UINT Kinds[] = {DFCS_SCROLLUP, DFCS_SCROLLDOWN, DFCS_SCROLLLEFT, DFCS_SCROLLRIGHT};
      UINT State = Kinds[ScrollArrowDirection(AHorizontal, APart)];
      if (AState == cxbsDisabled) State |= DFCS_INACTIVE;
      if (AState == cxbsPressed) State |= DFCS_FLAT;
      RECT Arrow = AState == cxbsPressed ? OffsetRectBy(R, 1, 1) : R;
      DrawFrameControl(ACanvas.GetHandle(), &Arrow, DFC_SCROLL, State);
      DrawScrollButtonFrame(ACanvas, R, AState == cxbsPressed);
      break;
    }
    default:
      break;
  }
}

void TcxStandardLookAndFeelPainter::DrawArrowHeader(TcxCanvas& ACanvas, const TRect& R,
                                                    const TcxDrawBackgroundEvent& AOnDrawBackground, int AArrows,
                                                    int AArrowWidth, const TcxViewParams& AViewParams,
                                                    TcxBorders ANeighbors, const String& AText) const {
  TcxBorders Sides = cxBordersAll;
  if (ANeighbors.Contains(bLeft)) Sides -= bLeft;
  if (ANeighbors.Contains(bRight)) Sides -= bRight;
  Frame(ACanvas, R, clBlack, Sides);
  const TRect Inner = HeaderContentBounds(R, Sides);
  DrawHeader(ACanvas, Inner, Inner, ANeighbors, cxBordersAll, cxbsNormal, taCenter, vaCenter, false, false, AText,
             AViewParams.Font, AViewParams.TextColor, AViewParams.Color, AOnDrawBackground);
  DrawHeaderSideArrows(ACanvas, R, AArrows, AArrowWidth);
}

void TcxStandardLookAndFeelPainter::DrawSplitter(TcxCanvas& ACanvas, const TRect& ARect, bool AHorizontal,
                                                 const TcxViewParams& AViewParams) const {
  TRect R = ARect;
  SplitterLines(ACanvas, R, AHorizontal, clBtnFace, cl3DDkShadow);
  SplitterLines(ACanvas, R, AHorizontal, clBtnHighlight, clBtnShadow);
  FillFromViewParams(ACanvas, R, AViewParams);
}

// ---- Flat ------------------------------------------------------------------------------------------

void TcxFlatLookAndFeelPainter::DrawEditBorder(TcxCanvas& ACanvas, const TRect& R) const {
  ACanvas.Draw3DEdge(R, true, cxBordersAll, true);
}

void TcxFlatLookAndFeelPainter::DrawButtonFrame(TcxCanvas& ACanvas, const TRect& ARect, TcxButtonState AState) const {
  TRect R = ARect;
  if (AState == cxbsPressed) {
    TwoColor(ACanvas, R, clBtnShadow, clBtnHighlight);
    return;
  }
  if (AState == cxbsDefault) {
    Frame(ACanvas, R, clBlack);
    R = InflateRectBy(R, -1, -1);
  }
  TwoColor(ACanvas, R, clBtnHighlight, clBtnShadow);
}

void TcxFlatLookAndFeelPainter::DrawNodeExpandButton(TcxCanvas& ACanvas, const TRect& R, TColor AColor,
                                                     bool AExpanded) const {
  DrawButton(ACanvas, R, clDefault, AColor, true, cxbsNormal);
  DrawExpandGlyph(ACanvas, InflateRectBy(R, -1, -1), clBtnText, AExpanded);
  ACanvas.ExcludeClipRect(R);
}

void TcxFlatLookAndFeelPainter::DrawCheckFrame(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState) const {
  ACanvas.Draw3DEdge(R, true, cxBordersAll, true);
  Frame(ACanvas, InflateRectBy(R, -1, -1), CheckBoxFillColor(AState));
}

void TcxFlatLookAndFeelPainter::DrawHeaderBorder(TcxCanvas& ACanvas, const TRect& R, TcxBorders,
                                                 TcxBorders ABorders) const {
  ClassicHeaderBorder(ACanvas, R, ABorders);
}

void TcxFlatLookAndFeelPainter::DrawSectionFrame(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState,
                                                 TcxBorders ABorders) const {
  if (AState == cxbsPressed)
    TwoColor(ACanvas, R, clBtnShadow, clBtnHighlight, ABorders);
  else
    TwoColor(ACanvas, R, clBtnHighlight, clBtnShadow, ABorders);
}

void TcxFlatLookAndFeelPainter::DrawSortMark(TcxCanvas& ACanvas, const TRect& R, bool AAscending) const {
  DrawSortMarkTriangle(ACanvas, R, AAscending, clBtnHighlight, clBtnShadow);
}

void TcxFlatLookAndFeelPainter::DrawFooterBorder(TcxCanvas& ACanvas, const TRect& R) const {
  ACanvas.Draw3DEdge(R, false, cxBordersAll, false);
}

void TcxFlatLookAndFeelPainter::DrawFooterCellBorder(TcxCanvas& ACanvas, const TRect& R) const {
  ACanvas.Draw3DEdge(R, true, cxBordersAll, true);
}

void TcxFlatLookAndFeelPainter::DrawFilterDropDownButton(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState,
                                                         bool AActive) const {
  ClassicFilterDropDownButton(*this, ACanvas, R, AState, AActive);
}

void TcxFlatLookAndFeelPainter::DrawTabEdge(TcxCanvas& ACanvas, const TRect& R, bool AVertical, TcxBorders ABorders,
                                            TcxBorder ASide) const {
  ClassicTabEdge(ACanvas, R, AVertical, ABorders, ASide);
}

void TcxFlatLookAndFeelPainter::DrawTabArea(TcxCanvas& ACanvas, const TRect& R, bool, TcxBorders ABorders) const {
  ACanvas.Draw3DEdge(R, false, ABorders, false);
}

void TcxFlatLookAndFeelPainter::DrawScrollBarElement(TcxCanvas& ACanvas, bool AHorizontal, const TRect& R,
                                                     TcxScrollBarElement APart, TcxButtonState AState) const {
  if (RectIsEmpty(R) || (APart == sbeThumb && AState == cxbsDisabled)) return;
  if (AState == cxbsHot) AState = cxbsNormal;
  switch (APart) {
    case sbePageUp:
    case sbePageDown:
      FillScrollPage(ACanvas, R, AState == cxbsPressed);
      break;
    case sbeThumb:
      DrawButton(ACanvas, R, clDefault, clDefault, true, AState);
      break;
    case sbeLineUp:
    case sbeLineDown: {
      DrawButton(ACanvas, R, clDefault, clDefault, true, AState);
      const int W = ButtonBorderWidth(cxbsNormal);
      DrawScrollArrow(ACanvas, InflateRectBy(R, -W, -W), ScrollArrowDirection(AHorizontal, APart), AState);
      break;
    }
    default:
      break;
  }
}

void TcxFlatLookAndFeelPainter::DrawSplitter(TcxCanvas& ACanvas, const TRect& ARect, bool AHorizontal,
                                             const TcxViewParams& AViewParams) const {
  TRect R = ARect;
  SplitterLines(ACanvas, R, AHorizontal, clBtnHighlight, clBtnShadow);
  FillFromViewParams(ACanvas, R, AViewParams);
}
