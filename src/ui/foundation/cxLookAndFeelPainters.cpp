#include "ui/foundation/cxLookAndFeelPainters.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/gdi/Gdi.h"
#include "ui/foundation/cxLookAndFeelPaintersInternal.h"
#include "ui/foundation/cxLookAndFeelResources.h"
#include "ui/foundation/dxOffice11.h"

namespace bx_ui_foundation {

void FillPolygon(TcxCanvas& ACanvas, const std::vector<TPoint>& APoints, TColor AColor) {
  ACanvas.GetPen().SetColor(AColor);
  ACanvas.GetPen().SetStyle(psSolid);
  ACanvas.GetBrush().SetStyle(bsSolid);
  ACanvas.GetBrush().SetColor(AColor);
  ACanvas.Polygon(APoints);
}

void Line(TcxCanvas& ACanvas, int X1, int Y1, int X2, int Y2, TColor AColor) {
  ACanvas.GetPen().SetColor(AColor);
  ACanvas.GetPen().SetStyle(psSolid);
  ACanvas.MoveTo(X1, Y1);
  ACanvas.LineTo(X2, Y2);
  ACanvas.SetPixel(X2, Y2, AColor);
}

void Frame(TcxCanvas& ACanvas, const TRect& R, TColor AColor, TcxBorders ABorders) {
  ACanvas.FrameRect(R, AColor, 1, ABorders);
}

void Fill(TcxCanvas& ACanvas, const TRect& R, TColor AColor) { ACanvas.FillRect(R, AColor); }

void FillFromViewParams(TcxCanvas& ACanvas, const TRect& R, const TcxViewParams& AViewParams) {
  ACanvas.GetBrush().SetStyle(bsSolid);
  ACanvas.SetBrushColor(AViewParams.Color == clNone || AViewParams.Color == clDefault ? clBtnFace : AViewParams.Color);
  ACanvas.FillRect(R, AViewParams.Bitmap);
}

void DrawFlatSplitter(TcxCanvas& ACanvas, const TRect& ARect, bool AHorizontal, TColor ALineColor,
                      const TcxViewParams& AViewParams) {
  TRect R = ARect;
  if (AHorizontal) {
    Fill(ACanvas, TRect{R.left, R.top, R.right, R.top + 1}, ALineColor);
    Fill(ACanvas, TRect{R.left, R.bottom - 1, R.right, R.bottom}, ALineColor);
    R = InflateRectBy(R, 1, -1);
  } else {
    Fill(ACanvas, TRect{R.left, R.top, R.left + 1, R.bottom}, ALineColor);
    Fill(ACanvas, TRect{R.right - 1, R.top, R.right, R.bottom}, ALineColor);
    R = InflateRectBy(R, -1, 1);
  }
  FillFromViewParams(ACanvas, R, AViewParams);
}

void DrawText(TcxCanvas& ACanvas, const String& AText, const TRect& R, int AFlags, const TFont* AFont,
              TColor ATextColor, bool AEnabled) {
  if (AText.empty()) return;
  if (AFont) ACanvas.SetFont(*AFont);
  if (ATextColor != clDefault && ATextColor != clNone) ACanvas.GetFont().SetColor(ATextColor);
  ACanvas.GetBrush().SetStyle(bsClear);
  ACanvas.DrawTextWithFlags(AText, R, AEnabled, AFlags);
  ACanvas.GetBrush().SetStyle(bsSolid);
}

int RoundToPixel(double V) { return int(std::nearbyint(V)); }

}  // namespace bx_ui_foundation

using namespace bx_ui_foundation;

// ---- Free routines -------------------------------------------------------------------------------

TcxLookAndFeelKind LookAndFeelKindOfStyle(int AStyleCode) {
  switch (AStyleCode) {
    case cxStyleFlat: return lfFlat;
    case cxStyleUltraFlat: return lfUltraFlat;
    case cxStyleOffice11: return lfOffice11;
    default: return lfStandard;
  }
}

int GetLookAndFeelKindBorderWidth(TcxLookAndFeelKind AKind) {
  return AKind == lfUltraFlat || AKind == lfOffice11 ? 1 : 2;
}

void CalcArrowPoints(const TRect& ARect, TPoint (&P)[3], bool ASquare, TcxArrowDirection ADirection) {
  TRect R = ARect;
  if (ASquare) {
    int W = R.right - R.left, H = R.bottom - R.top;
    if (W > H)
      R = InflateRectBy(R, -(W - H) / 2, 0);
    else if (H > W)
      R = InflateRectBy(R, 0, -(H - W) / 2);
  }
  const int Width = R.right - R.left, Height = R.bottom - R.top;
  if (ADirection == adUp || ADirection == adDown) {
    int W = (Width - 1) / 2;
    if (W % 2 == 0) ++W;
    const int H = W / 2 + 1;
    const int Top = RoundToPixel((R.top + R.bottom - H) / 2.0);
    const int X0 = (R.left + R.right - W) / 2, Apex = (R.left + R.right - 1) / 2;
    if (ADirection == adUp) {
      P[0] = {Apex, Top};
      P[1] = {X0 + W - 1, Top + H - 1};
      P[2] = {X0, Top + H - 1};
    } else {
      P[0] = {X0, Top};
      P[1] = {X0 + W - 1, Top};
      P[2] = {Apex, Top + H - 1};
    }
  } else {
    int H = (Height - 1) / 2;
    if (H % 2 == 0) ++H;
    const int W = H / 2 + 1;
    const int Left = RoundToPixel((R.left + R.right - W) / 2.0);
    const int Y0 = (R.top + R.bottom - H) / 2, Apex = (R.top + R.bottom - 1) / 2;
    if (ADirection == adLeft) {
      P[0] = {Left, Apex};
      P[1] = {Left + W - 1, Y0};
      P[2] = {Left + W - 1, Y0 + H - 1};
    } else {
      P[0] = {Left, Y0};
      P[1] = {Left + W - 1, Apex};
      P[2] = {Left, Y0 + H - 1};
    }
  }
}

int cxHeaderTextFlags(TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert, bool AMultiLine,
                      bool AShowEndEllipsis) {
  static const int Horz[] = {cxAlignLeft, cxAlignRight, cxAlignHCenter};
  static const int Vert[] = {cxAlignTop, cxAlignBottom, cxAlignVCenter};
  return Horz[AAlignmentHorz] | Vert[AAlignmentVert] | (AMultiLine ? cxWordBreak : cxSingleLine) |
         (AShowEndEllipsis ? cxShowEndEllipsis : 0);
}

// ---- Instances -----------------------------------------------------------------------------------

const TcxCustomLookAndFeelPainter* TcxCustomLookAndFeelPainter::Instance() {
  static const TcxCustomLookAndFeelPainter P;
  return &P;
}

// ---- Colours -------------------------------------------------------------------------------------

namespace {
constexpr TColor clPureBlue = 0xFF0000;  // RGB 0, 0, 255
constexpr TColor clPureRed = 0x0000FF;   // RGB 255, 0, 0
constexpr TColor RgbColor(int R, int G, int B) { return TColor(R | (G << 8) | (B << 16)); }
}  // namespace

TColor TcxCustomLookAndFeelPainter::PainterColor1() const { return clWindow; }
TColor TcxCustomLookAndFeelPainter::PainterColor2() const { return clWindowText; }
TColor TcxCustomLookAndFeelPainter::PainterColor3() const { return clBtnShadow; }
TColor TcxCustomLookAndFeelPainter::PainterColor4() const { return clBtnHighlight; }
TColor TcxCustomLookAndFeelPainter::PainterColor5() const { return clBtnText; }
TColor TcxCustomLookAndFeelPainter::PainterColor6() const { return clBtnFace; }
TColor TcxCustomLookAndFeelPainter::PainterColor7() const { return clBtnText; }
TColor TcxCustomLookAndFeelPainter::PainterColor8() const { return clBtnShadow; }
TColor TcxCustomLookAndFeelPainter::PainterColor9() const { return clBtnFace; }
TColor TcxCustomLookAndFeelPainter::PainterColor10() const { return clBtnText; }
TColor TcxCustomLookAndFeelPainter::PainterColor11() const { return clBtnShadow; }
TColor TcxCustomLookAndFeelPainter::PainterColor12() const { return clBtnFace; }
TColor TcxCustomLookAndFeelPainter::PainterColor13() const { return clBtnFace; }
TColor TcxCustomLookAndFeelPainter::PainterColor14() const { return clBtnText; }
TColor TcxCustomLookAndFeelPainter::PainterColor15() const { return clBtnShadow; }
TColor TcxCustomLookAndFeelPainter::PainterColor16() const { return clBtnFace; }
TColor TcxCustomLookAndFeelPainter::PainterColor17() const { return clPureBlue; }
TColor TcxCustomLookAndFeelPainter::PainterColor18() const { return clBtnFace; }
TColor TcxCustomLookAndFeelPainter::PainterColor19() const { return clBtnText; }
TColor TcxCustomLookAndFeelPainter::PainterColor20() const { return clPureBlue; }
TColor TcxCustomLookAndFeelPainter::PainterColor21() const { return PainterColor8(); }
TColor TcxCustomLookAndFeelPainter::GetFaceColor() const { return clBtnFace; }
TColor TcxCustomLookAndFeelPainter::PainterColor23() const { return clHighlight; }
TColor TcxCustomLookAndFeelPainter::PainterColor24() const { return clHighlightText; }
TColor TcxCustomLookAndFeelPainter::PainterColor25() const { return clWindow; }
TColor TcxCustomLookAndFeelPainter::PainterColor26() const { return clWindowText; }
TColor TcxCustomLookAndFeelPainter::PainterColor27() const { return clPureRed; }
TColor TcxCustomLookAndFeelPainter::PainterColor28() const { return clBtnFace; }
TColor TcxCustomLookAndFeelPainter::PainterColor29() const { return RgbColor(255, 255, 213); }
TColor TcxCustomLookAndFeelPainter::PainterColor30() const { return clWindowText; }
TColor TcxCustomLookAndFeelPainter::PainterColor31() const { return clHighlight; }
TColor TcxCustomLookAndFeelPainter::PainterColor32() const { return clHighlightText; }
TColor TcxCustomLookAndFeelPainter::PainterColor33() const { return clBtnFace; }
TColor TcxCustomLookAndFeelPainter::PainterColor34() const { return clBtnFace; }
TColor TcxCustomLookAndFeelPainter::PainterColor35() const { return clBtnText; }
TColor TcxCustomLookAndFeelPainter::PainterColor36() const { return clBtnFace; }
TColor TcxCustomLookAndFeelPainter::PainterColor37() const { return clWhite; }
TColor TcxCustomLookAndFeelPainter::PainterColor38() const { return clBlack; }
TColor TcxCustomLookAndFeelPainter::PainterColor39() const { return clBtnFace; }
TColor TcxCustomLookAndFeelPainter::PainterColor40() const { return clBtnText; }
TColor TcxCustomLookAndFeelPainter::PainterColor41() const { return clWhite; }
TColor TcxCustomLookAndFeelPainter::PainterColor42() const { return clBlack; }
TColor TcxCustomLookAndFeelPainter::PainterColor43() const { return clBlack; }
TColor TcxCustomLookAndFeelPainter::PainterColor44() const { return clBlack; }
TColor TcxCustomLookAndFeelPainter::PainterColor45() const { return RgbColor(207, 207, 207); }
TColor TcxCustomLookAndFeelPainter::PainterColor46() const { return clWhite; }
TColor TcxCustomLookAndFeelPainter::PainterColor47() const { return clBtnShadow; }
TColor TcxCustomLookAndFeelPainter::PainterColor48() const { return RgbColor(166, 202, 240); }
TColor TcxCustomLookAndFeelPainter::PainterColor49() const { return clNavy; }
TColor TcxCustomLookAndFeelPainter::PainterColor50() const { return clBtnShadow; }
TColor TcxCustomLookAndFeelPainter::PainterColor51() const { return clBtnShadow; }

// ---- Arrows and buttons --------------------------------------------------------------------------

void TcxCustomLookAndFeelPainter::DrawDropDownTriangle(TcxCanvas& ACanvas, const TRect& R, TColor AColor) const {
  int W = (R.right - R.left) / 2;
  if (W % 2 == 0) ++W;
  const int H = W / 2 + 1;
  const int X0 = (R.left + R.right - W) / 2, Y0 = RoundToPixel((R.top + R.bottom - H) / 2.0);
  FillPolygon(ACanvas, {{X0, Y0}, {X0 + W - 1, Y0}, {X0 + (W - 1) / 2, Y0 + H - 1}}, AColor);
}

void TcxCustomLookAndFeelPainter::DrawFilledArrow(TcxCanvas& ACanvas, const TRect& R, TColor AColor,
                                                  TcxArrowDirection ADirection) const {
  TPoint P[3];
  CalcArrowPoints(R, P, true, ADirection);
  FillPolygon(ACanvas, {P[0], P[1], P[2]}, AColor);
}

void TcxCustomLookAndFeelPainter::DrawArrowButton(TcxCanvas& ACanvas, const TRect& R, bool AWithFrame,
                                                  TcxArrowDirection ADirection, TcxButtonState AState) const {
  TPoint P[3];
  CalcArrowPoints(R, P, false, ADirection);
  if (AWithFrame)
    DrawPlainButton(ACanvas, R, AState);
  else
    Fill(ACanvas, R, ButtonBackgroundColor(AState));
  FillPolygon(ACanvas, {P[0], P[1], P[2]}, ButtonGlyphColor(AState, clDefault));
}

void TcxCustomLookAndFeelPainter::DrawPlainButton(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState) const {
  Fill(ACanvas, R, ButtonBackgroundColor(AState));
  DrawButtonFrame(ACanvas, R, AState);
}

void TcxCustomLookAndFeelPainter::DrawScrollArrow(TcxCanvas& ACanvas, const TRect& ARect,
                                                  TcxArrowDirection ADirection, TcxButtonState AState) const {
  TRect R = ARect;
  if (AState == cxbsPressed) R = OffsetRectBy(R, ButtonPressedShift(), ButtonPressedShift());
  TPoint P[3];
  CalcArrowPoints(R, P, true, ADirection);
  if (AState == cxbsDisabled) {
    FillPolygon(ACanvas, {OffsetPoint(P[0], 1, 1), OffsetPoint(P[1], 1, 1), OffsetPoint(P[2], 1, 1)}, clBtnHighlight);
    FillPolygon(ACanvas, {P[0], P[1], P[2]}, clBtnShadow);
  } else {
    FillPolygon(ACanvas, {P[0], P[1], P[2]}, ButtonGlyphColor(AState, clDefault));
  }
}

TColor TcxCustomLookAndFeelPainter::ButtonBackgroundColor(TcxButtonState) const { return clBtnFace; }

TRect TcxCustomLookAndFeelPainter::ButtonFocusBounds(TcxCanvas&, const TRect& R) const {
  TRect Result = InflateRectBy(R, -4, -4);
  return RectIsEmpty(Result) ? R : Result;
}

TRect TcxCustomLookAndFeelPainter::ButtonGroupBorderWidths(int, int) const {
  const int W = ButtonBorderWidth(cxbsNormal);
  return TRect{W, W, W, W};
}

TColor TcxCustomLookAndFeelPainter::ButtonGlyphColor(TcxButtonState AState, TColor ADefaultColor) const {
  if (AState == cxbsDisabled) return clBtnShadow;
  return ADefaultColor == clDefault ? clBtnText : ADefaultColor;
}

void TcxCustomLookAndFeelPainter::DrawButton(TcxCanvas& ACanvas, const TRect& ARect, TColor ATextColor,
                                             TColor ABkColor, bool AWithFrame, TcxButtonState AState,
                                             const String& ACaption) const {
  TRect R = ARect;
  if (AWithFrame) {
    DrawButtonFrame(ACanvas, R, AState);
    const int W = ButtonBorderWidth(AState);
    R = InflateRectBy(R, -W, -W);
  }
  Fill(ACanvas, R, ABkColor == clDefault ? ButtonBackgroundColor(AState) : ABkColor);
  const TColor TextColor = ATextColor == clDefault ? ButtonGlyphColor(AState, clDefault) : ATextColor;
  if ((R.bottom - R.top) % 2 != 0) --R.bottom;
  if (R.bottom - R.top < 18) --R.top;
  if (AState == cxbsPressed) R = OffsetRectBy(R, ButtonPressedShift(), ButtonPressedShift());
  DrawText(ACanvas, ACaption, R, cxAlignHCenter | cxAlignVCenter | cxSingleLine | cxShowPrefix, nullptr, TextColor,
           AState != cxbsDisabled);
}

void TcxCustomLookAndFeelPainter::DrawGroupButton(TcxCanvas& ACanvas, const TRect& R, TColor, int, int,
                                                  TcxButtonState AState) const {
  DrawButton(ACanvas, R, clDefault, clDefault, true, AState);
}

// ---- Expand buttons ------------------------------------------------------------------------------

namespace {
int FloorHalf(int V) { return V >= 0 ? V / 2 : -((-V + 1) / 2); }
}  // namespace

void TcxCustomLookAndFeelPainter::DrawExpandGlyph(TcxCanvas& ACanvas, const TRect& R, TColor AColor,
                                                  bool AExpanded) const {
  const int X = FloorHalf(R.left + R.right), Y = FloorHalf(R.top + R.bottom);
  const int L = std::max(0, (R.right - R.left - 4) / 2);
  Fill(ACanvas, TRect{X - L, Y, X + L + 1, Y + 1}, AColor);
  if (!AExpanded) Fill(ACanvas, TRect{X, Y - L, X + 1, Y + L + 1}, AColor);
}

void TcxCustomLookAndFeelPainter::DrawGroupExpandButton(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState,
                                                        bool AExpanded) const {
  DrawButton(ACanvas, R, clDefault, clDefault, true, AState);
  const TColor Color = ButtonGlyphColor(AState, clDefault);
  const int CX = (R.left + R.right - 1) / 2;
  const int Top = (R.top + R.bottom - 8) / 2;
  for (int Chevron = 0; Chevron < 2; ++Chevron)
    for (int Row = 0; Row < 2; ++Row) {
      const int Y = Top + Chevron * 4 + Row;
      for (int K = 0; K < 3; ++K) {
        const int DY = AExpanded ? K : 2 - K;
        ACanvas.SetPixel(CX - K, Y + DY, Color);
        ACanvas.SetPixel(CX + K, Y + DY, Color);
      }
    }
}

void TcxCustomLookAndFeelPainter::DrawSmallExpandButton(TcxCanvas& ACanvas, const TRect& R, TColor AInnerColor,
                                                        TColor AFrameColor, bool AExpanded) const {
  Frame(ACanvas, R, AFrameColor, cxBordersAll);
  if (AInnerColor != clDefault) Fill(ACanvas, InflateRectBy(R, -1, -1), AInnerColor);
  DrawExpandGlyph(ACanvas, R, clBtnText, AExpanded);
}

bool TcxCustomLookAndFeelPainter::PointInGroupExpandButton(const TRect& R, const TPoint& P) const {
  return RectContainsPoint(R, P);
}

// ---- Check boxes and radio buttons -----------------------------------------------------------------

TColor TcxCustomLookAndFeelPainter::CheckBoxFillColor(TcxButtonState AState) const {
  return AState == cxbsPressed || AState == cxbsDisabled ? clBtnFace : clWindow;
}

TSize TcxCustomLookAndFeelPainter::CheckBoxGlyphSize() const { return PainterResources().CheckBoxGlyphSize; }

void TcxCustomLookAndFeelPainter::DrawCheckMark(TcxCanvas& ACanvas, const TRect& R, TColor AMarkColor, bool AChecked,
                                                TcxButtonState AState) const {
  Fill(ACanvas, R, CheckBoxFillColor(AState));
  if (!AChecked) return;
  const int W = R.right - R.left - 2, H = R.bottom - R.top - 4;
  const int C = (R.left + R.right) / 2 - 1, B = (R.top + R.bottom + H) / 2 - 2;
  ACanvas.GetPen().SetColor(AMarkColor);
  ACanvas.GetPen().SetStyle(psSolid);
  for (int D = 0; D < 3; ++D)
    ACanvas.Polyline({{C + 1 - W / 2, B + D - H / 2}, {C, B + D}, {C + W / 2 + 2, B + D - H}});
}

void TcxCustomLookAndFeelPainter::DrawCheckBox(TcxCanvas& ACanvas, const TRect& ARect, bool AChecked,
                                               TcxButtonState AState) const {
  DrawCheckFrame(ACanvas, ARect, AState);
  const int W = CheckBorderWidth();
  DrawCheckMark(ACanvas, InflateRectBy(ARect, -W, -W), AState == cxbsDisabled ? clGrayText : clBtnText, AChecked,
                AState);
}

void TcxCustomLookAndFeelPainter::DrawRadioButton(TcxCanvas& ACanvas, int X, int Y, TcxButtonState AState,
                                                  bool AChecked, bool AFocused, bool AHighlighted,
                                                  TColor ABackgroundColor) const {
  SharedRadioButtonImages().Draw(ACanvas, X, Y, LookAndFeelKindOfStyle(StyleCode()), AState, AChecked, AFocused,
                                 AHighlighted, ABackgroundColor);
}

TSize TcxCustomLookAndFeelPainter::RadioButtonSize() const {
  const auto& L = SharedRadioButtonImages();
  return TSize{L.Width(), L.Height()};
}

// ---- Headers and sections ------------------------------------------------------------------------

void TcxCustomLookAndFeelPainter::DrawHeaderContent(TcxCanvas& ACanvas, const TRect& ABounds,
                                                    const TRect& ATextAreaBounds, TcxButtonState,
                                                    TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
                                                    bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                                                    const TFont* AFont, TColor ATextColor, TColor ABkColor,
                                                    const TcxDrawBackgroundEvent& AOnDrawBackground, bool) const {
  if (!(AOnDrawBackground && AOnDrawBackground(&ACanvas, ABounds))) Fill(ACanvas, ABounds, ABkColor);
  DrawText(ACanvas, AText, ATextAreaBounds, cxHeaderTextFlags(AAlignmentHorz, AAlignmentVert, AMultiLine, AShowEndEllipsis),
           AFont, ATextColor, true);
}

void TcxCustomLookAndFeelPainter::DrawHeader(TcxCanvas& ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                                             TcxBorders ANeighbors, TcxBorders ABorders, TcxButtonState AState,
                                             TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
                                             bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                                             const TFont* AFont, TColor ATextColor, TColor ABkColor,
                                             const TcxDrawBackgroundEvent& AOnDrawBackground, bool) const {
  DrawHeaderBorder(ACanvas, ABounds, ANeighbors, ABorders);
  DrawHeaderContent(ACanvas, HeaderContentBounds(ABounds, ABorders), ATextAreaBounds, AState, AAlignmentHorz,
                    AAlignmentVert, AMultiLine, AShowEndEllipsis, AText, AFont, ATextColor, ABkColor,
                    AOnDrawBackground, false);
}

void TcxCustomLookAndFeelPainter::DrawHeaderCell(TcxCanvas& ACanvas, const TRect& ABounds,
                                                 const TRect& ATextAreaBounds, TcxBorders ANeighbors,
                                                 TcxBorders ABorders, TcxButtonState AState, TAlignment AAlignmentHorz,
                                                 TcxAlignmentVert AAlignmentVert, bool AMultiLine,
                                                 bool AShowEndEllipsis, const String& AText, const TFont* AFont,
                                                 TColor ATextColor, TColor ABkColor,
                                                 const TcxDrawBackgroundEvent& AOnDrawBackground) const {
  DrawHeader(ACanvas, ABounds, ATextAreaBounds, ANeighbors, ABorders, AState, AAlignmentHorz, AAlignmentVert,
             AMultiLine, AShowEndEllipsis, AText, AFont, ATextColor, ABkColor, AOnDrawBackground, false);
}

void TcxCustomLookAndFeelPainter::DrawHeaderPressedMark(TcxCanvas& ACanvas, const TRect& R) const {
  ACanvas.InvertRect(R);
}

TRect TcxCustomLookAndFeelPainter::HeaderContentBounds(const TRect& R, TcxBorders ABorders) const {
  const int W = HeaderBorderWidth();
  return InflateRectSides(R, ABorders.Contains(bLeft) ? -W : 0, ABorders.Contains(bTop) ? -W : 0,
                          ABorders.Contains(bRight) ? -W : 0, ABorders.Contains(bBottom) ? -W : 0);
}

TRect TcxCustomLookAndFeelPainter::HeaderDrawBounds(const TRect& R, TcxBorders ANeighbors, TcxBorders ABorders) const {
  const int W = HeaderBorderWidth();
  const TcxBorders Grow = ABorders - HeaderBorders(ANeighbors);
  return InflateRectSides(R, Grow.Contains(bLeft) ? W : 0, Grow.Contains(bTop) ? W : 0, Grow.Contains(bRight) ? W : 0,
                          Grow.Contains(bBottom) ? W : 0);
}

void TcxCustomLookAndFeelPainter::DrawSection(TcxCanvas& ACanvas, const TRect& ABounds, const String& AText,
                                              TcxButtonState AState, TcxBorders ABorders, TColor ATextColor,
                                              TColor ABkColor, const TFont* AFont, TAlignment AAlignmentHorz,
                                              TcxAlignmentVert AAlignmentVert) const {
  DrawSectionFrame(ACanvas, ABounds, AState, ABorders);
  DrawSectionContent(ACanvas, SectionContentBounds(ABounds, AState), ABkColor, AText, AState, ATextColor, AFont,
                     AAlignmentHorz, AAlignmentVert);
}

void TcxCustomLookAndFeelPainter::DrawSectionContent(TcxCanvas& ACanvas, const TRect& R, TColor ABkColor,
                                                     const String& AText, TcxButtonState AState, TColor ATextColor,
                                                     const TFont* AFont, TAlignment AAlignmentHorz,
                                                     TcxAlignmentVert AAlignmentVert) const {
  Fill(ACanvas, R, ABkColor);
  DrawSectionText(ACanvas, SectionTextBounds(R, AState), ATextColor, AText, AFont, AAlignmentHorz, AAlignmentVert,
                  AState);
}

void TcxCustomLookAndFeelPainter::DrawSectionText(TcxCanvas& ACanvas, const TRect& R, TColor ATextColor,
                                                  const String& AText, const TFont* AFont,
                                                  TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
                                                  TcxButtonState AState) const {
  DrawText(ACanvas, AText, R, cxHeaderTextFlags(AAlignmentHorz, AAlignmentVert, false, false), AFont, ATextColor,
           AState != cxbsDisabled);
}

TRect TcxCustomLookAndFeelPainter::SectionTextBounds(const TRect& ABounds, TcxButtonState AState) const {
  return AState == cxbsPressed ? OffsetRectBy(ABounds, 1, 1) : ABounds;
}

TRect TcxCustomLookAndFeelPainter::SectionContentBounds(const TRect& ABounds, TcxButtonState AState) const {
  const int W = SectionBorderWidth(AState);
  return InflateRectBy(ABounds, -W, -W);
}

int TcxCustomLookAndFeelPainter::SectionWidthForText(TcxCanvas& ACanvas, TcxBorders ABorders,
                                                     const TFont* AFont, const String& AText) const {
  if (AFont) ACanvas.SetFont(*AFont);
  int Result = ACanvas.TextWidth(AText) + 4;
  if (ABorders.Contains(bLeft)) Result += HeaderBorderWidth();
  if (ABorders.Contains(bRight)) Result -= HeaderBorderWidth();
  return Result;
}

void TcxCustomLookAndFeelPainter::DrawSortMarkTriangle(TcxCanvas& ACanvas, const TRect& R, bool AAscending,
                                                       TColor AColor1, TColor AColor2) const {
  const TSize S = SortMarkSize();
  if (S.cx <= 0 || S.cy <= 0) return;
  const int Left = R.left + (R.right - R.left - S.cx) / 2, Top = R.top + (R.bottom - R.top - S.cy) / 2;
  const int Right = Left + S.cx - 1, Bottom = Top + S.cy - 1;
  int CX = Left + S.cx / 2;
  if (S.cx % 2 == 0) --CX;
  if (AAscending) {
    // Apex on the top row, base at the bottom.
    Line(ACanvas, CX, Top, Right, Bottom, AColor1);
    Line(ACanvas, CX, Top + 1, Right - 1, Bottom, AColor1);
    Line(ACanvas, Left, Bottom, Right, Bottom, AColor1);
    Line(ACanvas, CX, Top, Left, Bottom, AColor2);
    Line(ACanvas, CX, Top + 1, Left + 1, Bottom, AColor2);
  } else {
    Line(ACanvas, Right, Top, CX, Bottom, AColor1);
    Line(ACanvas, Right - 1, Top, CX, Bottom - 1, AColor1);
    Line(ACanvas, Left, Top, Right, Top, AColor2);
    Line(ACanvas, Left, Top, CX, Bottom, AColor2);
    Line(ACanvas, Left + 1, Top, CX, Bottom - 1, AColor2);
  }
}

// ---- Footers and filter buttons --------------------------------------------------------------------

TRect TcxCustomLookAndFeelPainter::FooterContentBounds(const TRect& R) const {
  const int W = FooterCellBorderWidth();
  return InflateRectBy(R, -W, -W);
}

TRect TcxCustomLookAndFeelPainter::FooterTextBounds(const TRect& R) const {
  return InflateRectBy(FooterContentBounds(R), -2, -2);
}

void TcxCustomLookAndFeelPainter::DrawFooterCell(TcxCanvas& ACanvas, const TRect& R, TAlignment AAlignmentHorz,
                                                 TcxAlignmentVert AAlignmentVert, bool AMultiLine, const String& AText,
                                                 const TFont* AFont, TColor ATextColor, TColor ABkColor,
                                                 const TcxDrawBackgroundEvent& AOnDrawBackground) const {
  DrawFooterCellBorder(ACanvas, R);
  DrawHeaderContent(ACanvas, FooterContentBounds(R), FooterTextBounds(R), cxbsDefault, AAlignmentHorz, AAlignmentVert,
                    AMultiLine, false, AText, AFont, ATextColor, ABkColor, AOnDrawBackground, true);
}

void TcxCustomLookAndFeelPainter::DrawFooterLine(TcxCanvas& ACanvas, const TRect& R) const {
  Fill(ACanvas, R, FooterBorderColor());
}

void TcxCustomLookAndFeelPainter::DrawFilterCheckBox(TcxCanvas& ACanvas, const TRect& R, bool AChecked,
                                                     TcxButtonState AState) const {
  DrawCheckBox(ACanvas, R, AChecked, AState);
}

void TcxCustomLookAndFeelPainter::DrawFilterCloseButton(TcxCanvas& ACanvas, const TRect& ARect,
                                                        TcxButtonState AState) const {
  DrawButtonFrame(ACanvas, ARect, AState);
  const int W = ButtonBorderWidth(cxbsNormal);
  const TRect R = InflateRectBy(ARect, -W, -W);
  Fill(ACanvas, R, ButtonBackgroundColor(AState));
  const TColor Color = ButtonGlyphColor(AState, clDefault);
  int S = FilterCloseGlyphSize().x / 2;
  if (S % 2 == 0) --S;
  int X = (R.left + R.right - S) / 2, Y = (R.top + R.bottom - S) / 2;
  if (ButtonGlyphState(AState) == cxbsPressed) {
    ++X;
    ++Y;
  }
  ACanvas.GetPen().SetColor(Color);
  ACanvas.GetPen().SetStyle(psSolid);
  for (int Pass = 0; Pass < 2; ++Pass) {
    ACanvas.MoveTo(X + Pass, Y);
    ACanvas.LineTo(X + Pass + S, Y + S);
    ACanvas.MoveTo(X + Pass, Y + S - 1);
    ACanvas.LineTo(X + Pass + S, Y - 1);
  }
}

// ---- Indicators, arrow headers, flat buttons -------------------------------------------------------

void TcxCustomLookAndFeelPainter::DrawIndicator(TcxCanvas& ACanvas, const TRect& R, TColor ABkColor, TColor,
                                                TcxIndicatorKind AKind) const {
  const TcxBorders Neighbors{bTop, bBottom};
  DrawHeader(ACanvas, R, R, Neighbors, HeaderBorders(Neighbors), cxbsNormal, taLeftJustify, vaTop, false, false,
             String(), nullptr, clDefault, ABkColor, nullptr);
  DrawIndicatorImage(ACanvas, R, AKind);
}

void TcxCustomLookAndFeelPainter::DrawIndicatorCell(TcxCanvas& ACanvas, const TRect& R, TColor ABkColor, TColor,
                                                    TcxIndicatorKind AKind) const {
  DrawHeaderCell(ACanvas, R, R, {}, cxBordersAll, cxbsNormal, taLeftJustify, vaTop, false, false, String(), nullptr,
                 clDefault, ABkColor, nullptr);
  DrawIndicatorImage(ACanvas, R, AKind);
}

void TcxCustomLookAndFeelPainter::DrawHeaderSideArrows(TcxCanvas& ACanvas, TRect R, int AArrows,
                                                       int AArrowWidth) const {
  R.top += BorderWidth();
  R = InflateRectBy(R, 0, -1);
  int H = (R.bottom - R.top) / 2;
  if (H % 2 == 0) ++H;
  const int CY = (R.top + R.bottom - 1) / 2, Half = H / 2;
  if (AArrows & cxArrowLeft) {
    const int Base = R.left + AArrowWidth - 1, Tip = Base - (Half + 1);
    FillPolygon(ACanvas, {{Base, CY - Half}, {Base, CY + Half}, {Tip, CY}}, clWindowText);
  }
  if (AArrows & cxArrowRight) {
    const int Base = R.right - AArrowWidth, Tip = Base + Half + 1;
    FillPolygon(ACanvas, {{Base, CY - Half}, {Base, CY + Half}, {Tip, CY}}, clWindowText);
  }
}

void TcxCustomLookAndFeelPainter::DrawArrowHeader(TcxCanvas& ACanvas, const TRect& R,
                                                  const TcxDrawBackgroundEvent& AOnDrawBackground, int AArrows,
                                                  int AArrowWidth, const TcxViewParams& AViewParams,
                                                  TcxBorders ANeighbors, const String& AText) const {
  DrawHeader(ACanvas, R, R, ANeighbors, HeaderBorders(ANeighbors), cxbsNormal, taCenter, vaCenter, false, false, AText,
             AViewParams.Font, AViewParams.TextColor, AViewParams.Color, AOnDrawBackground);
  DrawHeaderSideArrows(ACanvas, R, AArrows, AArrowWidth);
}

void TcxCustomLookAndFeelPainter::DrawFlatButton(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState) const {
  DrawButton(ACanvas, R, clDefault, clDefault, true, AState);
}

TcxArrowDirection TcxCustomLookAndFeelPainter::ScrollArrowDirection(bool AHorizontal, TcxScrollBarElement APart) {
  if (AHorizontal) return APart == sbeLineUp ? adLeft : adRight;
  return APart == sbeLineUp ? adUp : adDown;
}
