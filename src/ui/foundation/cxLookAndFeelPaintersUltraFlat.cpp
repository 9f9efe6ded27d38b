// The ultra-flat and Office 2003 painters.

#include "platform/gdi/Gdi.h"
#include "ui/foundation/cxLookAndFeelPainters.h"
#include "ui/foundation/cxLookAndFeelPaintersInternal.h"
#include "ui/foundation/dxOffice11.h"

using namespace bx_ui_foundation;

const TcxUltraFlatLookAndFeelPainter* TcxUltraFlatLookAndFeelPainter::Instance() {
  static const TcxUltraFlatLookAndFeelPainter P;
  return &P;
}

const TcxOffice11LookAndFeelPainter* TcxOffice11LookAndFeelPainter::Instance() {
  static const TcxOffice11LookAndFeelPainter P;
  return &P;
}

namespace {
constexpr TColor clUltraFlatPureBlue = 0xFF0000;

void FillUltraFlatScrollPage(TcxCanvas& ACanvas, const TRect& R, bool APressed) {
  HBRUSH Brush = CreatePatternBrush(cxScrollBarPageBitmap(APressed));
  FillRect(ACanvas.GetHandle(), &R, Brush);
  DeleteObject(Brush);
}
}  // namespace

// ---- Ultra-flat -------------------------------------------------------------------------------------

void TcxUltraFlatLookAndFeelPainter::DrawEditBorder(TcxCanvas& ACanvas, const TRect& R) const {
  Frame(ACanvas, R, clBtnShadow);
}

TColor TcxUltraFlatLookAndFeelPainter::ButtonBackgroundColor(TcxButtonState AState) const {
  switch (AState) {
    case cxbsHot: return LightHotColor();
    case cxbsPressed: return LightPressedColor();
    default: return clBtnFace;
  }
}

TColor TcxUltraFlatLookAndFeelPainter::ButtonGlyphColor(TcxButtonState AState, TColor ADefaultColor) const {
  if (AState == cxbsPressed) return clHighlightText;
  return TcxCustomLookAndFeelPainter::ButtonGlyphColor(AState, ADefaultColor);
}

TRect TcxUltraFlatLookAndFeelPainter::ButtonFocusBounds(TcxCanvas&, const TRect& R) const {
  TRect Result = InflateRectBy(R, -3, -3);
  return RectIsEmpty(Result) ? R : Result;
}

TRect TcxUltraFlatLookAndFeelPainter::ButtonGroupBorderWidths(int AButtonCount, int AButtonIndex) const {
  TRect Result{1, 2, 1, 2};
  if (AButtonIndex == 0) Result.left = 2;
  if (AButtonIndex == AButtonCount - 1 && AButtonIndex != 0) Result.right = 2;
  return Result;
}

TColor TcxUltraFlatLookAndFeelPainter::ButtonFrameColor(TcxButtonState AState) const {
  return AState == cxbsNormal ? clBtnShadow : clHighlight;
}

void TcxUltraFlatLookAndFeelPainter::DrawButtonFrame(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState) const {
  switch (AState) {
    case cxbsDefault:
      Frame(ACanvas, R, clWindowFrame);
      Frame(ACanvas, InflateRectBy(R, -1, -1), clWindowFrame);
      break;
    case cxbsNormal: Frame(ACanvas, R, clBtnText); break;
    case cxbsDisabled: Frame(ACanvas, R, clBtnShadow); break;
    default: Frame(ACanvas, R, clHighlight); break;
  }
}

void TcxUltraFlatLookAndFeelPainter::DrawGroupButton(TcxCanvas& ACanvas, const TRect& ARect, TColor AFrameColor,
                                                     int AButtonIndex, int AButtonCount, TcxButtonState AState) const {
  TRect R = ARect;
  const bool First = AButtonIndex == 0, Last = AButtonIndex == AButtonCount - 1;
  R.top += 1;
  R.bottom -= 1;
  if (First) R.left += 1;
  if (Last) R.right -= 1;
  if (AState == cxbsNormal || AState == cxbsDisabled) {
    Frame(ACanvas, R, AFrameColor);
    R = InflateRectBy(R, -1, -1);
  } else {
    if (!First) {
      Fill(ACanvas, TRect{R.left, R.top, R.left + 1, R.bottom}, HighlightBorderColor());
      R.left += 1;
    }
    if (!Last) {
      Fill(ACanvas, TRect{R.right - 1, R.top, R.right, R.bottom}, HighlightBorderColor());
      R.right -= 1;
    }
  }
  Fill(ACanvas, R, ButtonBackgroundColor(AState));
}

void TcxUltraFlatLookAndFeelPainter::DrawButtonGroupFrame(TcxCanvas& ACanvas, const TRect& R, bool AHighlighted,
                                                          bool ADark) const {
  Frame(ACanvas, R, ADark ? clBtnText : AHighlighted ? HighlightBorderColor() : clBtnShadow);
}

void TcxUltraFlatLookAndFeelPainter::DrawNodeExpandButton(TcxCanvas& ACanvas, const TRect& R, TColor AColor,
                                                          bool AExpanded) const {
  Frame(ACanvas, R, clBtnShadow);
  Fill(ACanvas, InflateRectBy(R, -1, -1), AColor == clDefault ? clBtnFace : AColor);
  DrawExpandGlyph(ACanvas, R, clBtnText, AExpanded);
  ACanvas.ExcludeClipRect(R);
}

void TcxUltraFlatLookAndFeelPainter::DrawCheckFrame(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState) const {
  Frame(ACanvas, R, clBtnText);
  Frame(ACanvas, InflateRectBy(R, -1, -1), CheckBoxFillColor(AState));
}

void TcxUltraFlatLookAndFeelPainter::DrawHeaderCell(TcxCanvas& ACanvas, const TRect& ABounds,
                                                    const TRect& ATextAreaBounds, TcxBorders ANeighbors,
                                                    TcxBorders ABorders, TcxButtonState AState,
                                                    TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
                                                    bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                                                    const TFont* AFont, TColor ATextColor, TColor ABkColor,
                                                    const TcxDrawBackgroundEvent& AOnDrawBackground) const {
  DrawHeaderContent(ACanvas, ABounds, InflateRectBy(ATextAreaBounds, -1, -1), AState, AAlignmentHorz, AAlignmentVert,
                    AMultiLine, AShowEndEllipsis, AText, AFont, ATextColor, ABkColor, AOnDrawBackground, false);
  DrawHeaderBorder(ACanvas, InflateRectBy(ABounds, -1, -1), ANeighbors, ABorders);
}

void TcxUltraFlatLookAndFeelPainter::DrawHeaderBorder(TcxCanvas& ACanvas, const TRect& R, TcxBorders,
                                                      TcxBorders ABorders) const {
  TcxBorders Sides{bRight, bBottom};
  if (ABorders.Contains(bLeft)) Sides += bLeft;
  if (ABorders.Contains(bTop)) Sides += bTop;
  Frame(ACanvas, R, clBtnText, Sides);
}

TcxBorders TcxUltraFlatLookAndFeelPainter::HeaderBorders(TcxBorders ANeighbors) const {
  TcxBorders Result = cxBordersAll;
  if (ANeighbors.Contains(bLeft)) Result -= bLeft;
  if (ANeighbors.Contains(bTop)) Result -= bTop;
  return Result;
}

void TcxUltraFlatLookAndFeelPainter::DrawSectionFrame(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState,
                                                      TcxBorders ABorders) const {
  Frame(ACanvas, R, AState == cxbsDisabled ? clBtnShadow : clBlack, ABorders);
}

void TcxUltraFlatLookAndFeelPainter::DrawSectionContent(TcxCanvas& ACanvas, const TRect& R, TColor ABkColor,
                                                        const String& AText, TcxButtonState AState, TColor ATextColor,
                                                        const TFont* AFont, TAlignment AAlignmentHorz,
                                                        TcxAlignmentVert AAlignmentVert) const {
  const bool Own = AState == cxbsHot || AState == cxbsPressed || AState == cxbsDisabled;
  Fill(ACanvas, R, Own ? ButtonBackgroundColor(AState) : ABkColor);
  DrawSectionText(ACanvas, SectionTextBounds(R, AState), ATextColor, AText, AFont, AAlignmentHorz, AAlignmentVert,
                  AState);
}

void TcxUltraFlatLookAndFeelPainter::DrawSortMark(TcxCanvas& ACanvas, const TRect& R, bool AAscending) const {
  DrawSortMarkTriangle(ACanvas, R, AAscending, clBtnShadow, clBtnShadow);
}

void TcxUltraFlatLookAndFeelPainter::DrawFooterBorder(TcxCanvas& ACanvas, const TRect& R) const {
  Frame(ACanvas, R, FooterBorderColor(), {bRight, bBottom});
}

void TcxUltraFlatLookAndFeelPainter::DrawFooterCellBorder(TcxCanvas& ACanvas, const TRect& R) const {
  Frame(ACanvas, R, FooterBorderColor());
}

void TcxUltraFlatLookAndFeelPainter::DrawFilterDropDownButton(TcxCanvas& ACanvas, const TRect& R,
                                                              TcxButtonState AState, bool AActive) const {
  Frame(ACanvas, R, ButtonFrameColor(AState));
  const TRect Inner = InflateRectBy(R, -1, -1);
  Fill(ACanvas, Inner, ButtonBackgroundColor(AState));
  DrawDropDownTriangle(ACanvas, Inner, AActive ? clUltraFlatPureBlue : ButtonGlyphColor(AState, clDefault));
}

void TcxUltraFlatLookAndFeelPainter::DrawTabEdge(TcxCanvas& ACanvas, const TRect& ARect, bool AVertical,
                                                 TcxBorders, TcxBorder ASide) const {
  TRect R = ARect;
  if ((AVertical && ASide == bBottom) || (!AVertical && ASide == bRight)) {
    if (!AVertical) R.bottom -= TabEdgeWidth(AVertical);
    Fill(ACanvas, R, TabSelectedEdgeColor());
  } else {
    Fill(ACanvas, R, TabFrameColor());
  }
}

void TcxUltraFlatLookAndFeelPainter::DrawTabArea(TcxCanvas& ACanvas, const TRect& R, bool AVertical,
                                                 TcxBorders ABorders) const {
  ACanvas.DrawTwoColorFrame(R, TabFrameColor(), TabEdgeWidth(AVertical), ABorders, TabFrameColor());
}

void TcxUltraFlatLookAndFeelPainter::DrawScrollBarElement(TcxCanvas& ACanvas, bool AHorizontal, const TRect& R,
                                                          TcxScrollBarElement APart, TcxButtonState AState) const {
  if (RectIsEmpty(R) || (APart == sbeThumb && AState == cxbsDisabled)) return;
  switch (APart) {
    case sbePageUp:
    case sbePageDown:
      FillUltraFlatScrollPage(ACanvas, R, AState == cxbsPressed);
      break;
    case sbeThumb:
      DrawButton(ACanvas, R, clDefault, clDefault, true, AState);
      break;
    case sbeLineUp:
    case sbeLineDown:
      DrawButton(ACanvas, R, clDefault, clDefault, true, AState);
      DrawScrollArrow(ACanvas, R, ScrollArrowDirection(AHorizontal, APart), AState);
      break;
    default:
      break;
  }
}

void TcxUltraFlatLookAndFeelPainter::DrawFlatButton(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState) const {
  DrawButton(ACanvas, R, clDefault, clDefault, AState == cxbsHot || AState == cxbsPressed, AState);
}

void TcxUltraFlatLookAndFeelPainter::DrawSplitter(TcxCanvas& ACanvas, const TRect& ARect, bool AHorizontal,
                                                  const TcxViewParams& AViewParams) const {
  DrawFlatSplitter(ACanvas, ARect, AHorizontal, PainterColor27(), AViewParams);
}

// ---- Office 2003 ----------------------------------------------------------------------------------

TColor TcxOffice11LookAndFeelPainter::PainterColor3() const { return dxOffice11Color(25); }
TColor TcxOffice11LookAndFeelPainter::PainterColor4() const { return dxOffice11Color(29); }
TColor TcxOffice11LookAndFeelPainter::PainterColor6() const { return dxOffice11Color(1); }
TColor TcxOffice11LookAndFeelPainter::PainterColor9() const { return dxOffice11Color(59); }
TColor TcxOffice11LookAndFeelPainter::PainterColor11() const { return dxOffice11Color(56); }
TColor TcxOffice11LookAndFeelPainter::PainterColor12() const { return dxOffice11Color(3); }
TColor TcxOffice11LookAndFeelPainter::GetFaceColor() const { return dxOffice11Color(1); }
TColor TcxOffice11LookAndFeelPainter::PainterColor23() const { return dxOffice11Color(60); }
TColor TcxOffice11LookAndFeelPainter::PainterColor27() const { return dxOffice11Color(61); }
TColor TcxOffice11LookAndFeelPainter::PainterColor28() const { return dxOffice11Color(62); }
TColor TcxOffice11LookAndFeelPainter::PainterColor34() const { return dxOffice11Color(2); }
TColor TcxOffice11LookAndFeelPainter::PainterColor39() const { return dxOffice11Color(1); }

TColor TcxOffice11LookAndFeelPainter::HeaderBottomColor() const { return dxOffice11Color(4); }
TColor TcxOffice11LookAndFeelPainter::HeaderDarkEdgeColor() const { return dxOffice11Color(21); }
TColor TcxOffice11LookAndFeelPainter::HeaderLightEdgeColor() const { return dxOffice11Color(22); }
TColor TcxOffice11LookAndFeelPainter::HeaderTopColor() const {
  return BlendColorsPercent(dxOffice11Color(3), dxOffice11Color(4), 50);
}

TColor TcxOffice11LookAndFeelPainter::ButtonFrameColor(TcxButtonState AState) const {
  return AState == cxbsNormal ? HeaderDarkEdgeColor() : dxOffice11Color(42);
}

TColor TcxOffice11LookAndFeelPainter::HighlightBorderColor() const { return dxOffice11Color(42); }

void TcxOffice11LookAndFeelPainter::DrawEditBorder(TcxCanvas& ACanvas, const TRect& R) const {
  Frame(ACanvas, R, dxOffice11Color(58));
}

void TcxOffice11LookAndFeelPainter::DrawContainerBorder(TcxCanvas& ACanvas, const TRect& R) const {
  Frame(ACanvas, R, PainterColor27());
}

TColor TcxOffice11LookAndFeelPainter::ButtonBackgroundColor(TcxButtonState AState) const {
  switch (AState) {
    case cxbsHot: return dxOffice11Color(43);
    case cxbsPressed: return dxOffice11Color(45);
    case cxbsDisabled: return clBtnFace;
    default: return dxOffice11Color(1);
  }
}

TColor TcxOffice11LookAndFeelPainter::CheckBoxFillColor(TcxButtonState AState) const {
  if (AState == cxbsHot || AState == cxbsPressed || AState == cxbsDisabled) return ButtonBackgroundColor(AState);
  return TcxCustomLookAndFeelPainter::CheckBoxFillColor(AState);
}

TColor TcxOffice11LookAndFeelPainter::ButtonGlyphColor(TcxButtonState AState, TColor) const {
  if (!IsOffice11SchemeThemed() && AState == cxbsPressed) return clHighlightText;
  return AState == cxbsDisabled ? dxOffice11Color(53) : dxOffice11Color(52);
}

void TcxOffice11LookAndFeelPainter::DrawButtonFrame(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState) const {
  switch (AState) {
    case cxbsDefault: TcxUltraFlatLookAndFeelPainter::DrawButtonFrame(ACanvas, R, AState); break;
    case cxbsNormal: Frame(ACanvas, R, clBtnText); break;
    case cxbsDisabled: Frame(ACanvas, R, dxOffice11Color(53)); break;
    default: Frame(ACanvas, R, dxOffice11Color(42)); break;
  }
}

void TcxOffice11LookAndFeelPainter::DrawNodeExpandButton(TcxCanvas& ACanvas, const TRect& R, TColor AColor,
                                                         bool AExpanded) const {
  TBitmap* Bitmap = dxOffice11ExpandButtonBitmap(AExpanded);
  Surface* S = Bitmap ? GetBitmapSurface(Bitmap->Handle()) : nullptr;
  if (!S) {
    // The colour set is not referenced: no bitmaps to draw from.
    TcxUltraFlatLookAndFeelPainter::DrawNodeExpandButton(ACanvas, R, AColor, AExpanded);
    return;
  }
  HDC DC = ACanvas.GetHandle();
  auto CanvasColor = [&](int X, int Y) {
    COLORREF C = GetPixel(DC, X, Y);
    return C == CLR_INVALID ? TColor(ColorToRGB(clWindow)) : TColor(C);
  };
  const TColor TopLeft = BlendColorsPercent(dxOffice11ExpandButtonColor1(), CanvasColor(R.left, R.top), 25);
  const TColor Others = BlendColorsPercent(dxOffice11ExpandButtonColor2(), CanvasColor(R.right - 1, R.bottom - 1), 25);
  const int W = S->Width(), H = S->Height();
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      COLORREF C;
      if (X == 0 && Y == 0) {
        C = ColorToRGB(TopLeft);
      } else if ((X == W - 1 || X == 0) && (Y == H - 1 || Y == 0)) {
        C = ColorToRGB(Others);
      } else {
        uint32_t P = S->GetPixel32(X, Y);
        C = RGB(BYTE(P >> 16), BYTE(P >> 8), BYTE(P));
      }
      SetPixelV(DC, R.left + X, R.top + Y, C);
    }
}

void TcxOffice11LookAndFeelPainter::DrawSmallExpandButton(TcxCanvas& ACanvas, const TRect& R, TColor,
                                                          TColor, bool AExpanded) const {
  DrawNodeExpandButton(ACanvas, R, clDefault, AExpanded);
}

void TcxOffice11LookAndFeelPainter::DrawHeaderContent(TcxCanvas& ACanvas, const TRect& ABounds,
                                                      const TRect& ATextAreaBounds, TcxButtonState AState,
                                                      TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
                                                      bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                                                      const TFont* AFont, TColor ATextColor, TColor,
                                                      const TcxDrawBackgroundEvent& AOnDrawBackground,
                                                      bool AIsSolid) const {
  if (!(AOnDrawBackground && AOnDrawBackground(&ACanvas, ABounds))) {
    TColor Top, Bottom;
    if (AState == cxbsHot) {
      Top = Bottom = dxOffice11Color(3);
    } else {
      Top = HeaderTopColor();
      Bottom = HeaderBottomColor();
    }
    if (AIsSolid) {
      Fill(ACanvas, ABounds, Top);
    } else {
      Fill(ACanvas, TRect{ABounds.left, ABounds.top, ABounds.right, ABounds.bottom - 3}, Top);
      GradientFillRect(ACanvas.GetHandle(), TRect{ABounds.left, ABounds.bottom - 4, ABounds.right, ABounds.bottom}, Top,
                       false, Bottom);
    }
  }
  DrawText(ACanvas, AText, ATextAreaBounds,
           cxHeaderTextFlags(AAlignmentHorz, AAlignmentVert, AMultiLine, AShowEndEllipsis), AFont, ATextColor, true);
  if (AState == cxbsHot)
    GradientFillRect(ACanvas.GetHandle(), TRect{ABounds.left - 1, ABounds.bottom - 2, ABounds.right, ABounds.bottom + 1},
                     dxOffice11Color(43), false, dxOffice11Color(44));
}

void TcxOffice11LookAndFeelPainter::DrawHeader(TcxCanvas& ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                                               TcxBorders ANeighbors, TcxBorders ABorders, TcxButtonState AState,
                                               TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
                                               bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                                               const TFont* AFont, TColor ATextColor, TColor ABkColor,
                                               const TcxDrawBackgroundEvent&, bool AIsLast) const {
  TcxCustomLookAndFeelPainter::DrawHeader(ACanvas, ABounds, ATextAreaBounds, ANeighbors, ABorders, AState,
                                          AAlignmentHorz, AAlignmentVert, AMultiLine, AShowEndEllipsis, AText, AFont,
                                          ATextColor, ABkColor, nullptr, AIsLast);
}

void TcxOffice11LookAndFeelPainter::DrawHeaderCell(TcxCanvas& ACanvas, const TRect& ABounds,
                                                   const TRect& ATextAreaBounds, TcxBorders ANeighbors,
                                                   TcxBorders ABorders, TcxButtonState AState,
                                                   TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
                                                   bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                                                   const TFont* AFont, TColor ATextColor, TColor ABkColor,
                                                   const TcxDrawBackgroundEvent&) const {
  DrawHeader(ACanvas, ABounds, ATextAreaBounds, ANeighbors, ABorders, AState, AAlignmentHorz, AAlignmentVert,
             AMultiLine, AShowEndEllipsis, AText, AFont, ATextColor, ABkColor, nullptr, false);
}

void TcxOffice11LookAndFeelPainter::DrawHeaderBorder(TcxCanvas& ACanvas, const TRect& R, TcxBorders ANeighbors,
                                                     TcxBorders ABorders) const {
  const TColor T = HeaderTopColor(), Bt = HeaderBottomColor(), D = HeaderDarkEdgeColor(), L = HeaderLightEdgeColor();
  if (ABorders.Contains(bTop)) Fill(ACanvas, TRect{R.left, R.top, R.right, R.top + 1}, T);
  if (ABorders.Contains(bBottom)) Fill(ACanvas, TRect{R.left, R.bottom - 1, R.right, R.bottom}, D);
  if (ABorders.Contains(bLeft)) {
    ACanvas.SetPixel(R.left, R.top + 1, T);
    if (ANeighbors.Contains(bLeft)) {
      ACanvas.SetPixel(R.left, R.top + 2, T);
      ACanvas.SetPixel(R.left, R.bottom - 3, BlendColorsPercent(T, Bt, 25));
      ACanvas.SetPixel(R.left, R.bottom - 2, Bt);
      Fill(ACanvas, TRect{R.left, R.top + 2, R.left + 1, R.bottom - 3}, L);
    } else {
      ACanvas.SetPixel(R.left, R.bottom - 2, Bt);
      Fill(ACanvas, TRect{R.left, R.top + 1, R.left + 1, R.bottom - 2}, L);
    }
  }
  if (ABorders.Contains(bRight)) {
    if (ANeighbors.Contains(bRight)) {
      ACanvas.SetPixel(R.right - 1, R.top + 1, T);
      ACanvas.SetPixel(R.right - 1, R.top + 2, T);
      ACanvas.SetPixel(R.right - 1, R.bottom - 3, BlendColorsPercent(T, Bt, 25));
      ACanvas.SetPixel(R.right - 1, R.bottom - 2, Bt);
      Fill(ACanvas, TRect{R.right - 1, R.top + 2, R.right, R.bottom - 3}, D);
    } else {
      ACanvas.SetPixel(R.right - 1, R.top, BlendColorsPercent(T, D, 50));
      ACanvas.SetPixel(R.right - 1, R.bottom - 2, BlendColorsPercent(Bt, D, 50));
      Fill(ACanvas, TRect{R.right - 1, R.top + 1, R.right, R.bottom - 2}, D);
    }
  }
}

void TcxOffice11LookAndFeelPainter::DrawSection(TcxCanvas& ACanvas, const TRect& ABounds, const String& AText,
                                                TcxButtonState AState, TcxBorders ABorders, TColor ATextColor,
                                                TColor ABkColor, const TFont* AFont, TAlignment AAlignmentHorz,
                                                TcxAlignmentVert AAlignmentVert) const {
  DrawHeader(ACanvas, ABounds, ABounds, {}, ABorders, AState, AAlignmentHorz, AAlignmentVert, false, false, AText, AFont,
             ATextColor, ABkColor, nullptr);
  if (AState == cxbsPressed) DrawHeaderPressedMark(ACanvas, ABounds);
}

void TcxOffice11LookAndFeelPainter::DrawSortMark(TcxCanvas& ACanvas, const TRect& R, bool AAscending) const {
  DrawSortMarkTriangle(ACanvas, R, AAscending, HeaderLightEdgeColor(), HeaderDarkEdgeColor());
}

void TcxOffice11LookAndFeelPainter::DrawScrollBarElement(TcxCanvas& ACanvas, bool AHorizontal, const TRect& R,
                                                         TcxScrollBarElement APart, TcxButtonState AState) const {
  if (AreThemesAvailable({tokScrollBar}))
    TcxWinXPLookAndFeelPainter::Instance()->DrawScrollBarElement(ACanvas, AHorizontal, R, APart, AState);
  else
    TcxStandardLookAndFeelPainter::Instance()->DrawScrollBarElement(ACanvas, AHorizontal, R, APart, AState);
}

void TcxOffice11LookAndFeelPainter::DrawFlatButton(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState) const {
  TcxWinXPLookAndFeelPainter::Instance()->DrawFlatButton(ACanvas, R, AState);
}

void TcxOffice11LookAndFeelPainter::DrawArrowHeader(TcxCanvas& ACanvas, const TRect& R,
                                                    const TcxDrawBackgroundEvent& AOnDrawBackground, int AArrows,
                                                    int AArrowWidth, const TcxViewParams& AViewParams, TcxBorders,
                                                    const String& AText) const {
  const TRect Inner = InflateRectBy(R, -1, -1);
  if (!(AOnDrawBackground && AOnDrawBackground(&ACanvas, Inner))) FillFromViewParams(ACanvas, Inner, AViewParams);
  DrawText(ACanvas, AText, Inner, cxAlignHCenter | cxAlignVCenter | cxSingleLine, AViewParams.Font,
           AViewParams.TextColor, true);
  DrawHeaderSideArrows(ACanvas, R, AArrows, AArrowWidth);
}
