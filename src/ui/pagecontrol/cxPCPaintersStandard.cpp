// The standard painter and the routines the style painters share.

#include <algorithm>
#include <cmath>

#include "platform/gdi/DC.h"
#include "ui/foundation/dxUxTheme.h"
#include "ui/pagecontrol/cxPCInternal.h"
#include "ui/pagecontrol/cxPCPainters.h"

using namespace bx_ui_pagecontrol;

// ---- Shared routines --------------------------------------------------------------------------------------

TRect GetControlBounds(TControl* AControl) { return TRect{0, 0, AControl->Width(), AControl->Height()}; }

void DrawSideLines(TcxCanvas& ACanvas, TRect& R, const std::vector<TcxBorder>& ASides,
                   const std::vector<TColor>& AColors, bool AExcludeFromClip) {
  for (size_t I = 0; I < ASides.size() && I < AColors.size(); ++I) {
    TRect Line;
    switch (ASides[I]) {
      case bLeft:
        Line = TRect{R.left, R.top, R.left + 1, R.bottom};
        ++R.left;
        break;
      case bTop:
        Line = TRect{R.left, R.top, R.right, R.top + 1};
        ++R.top;
        break;
      case bRight:
        Line = TRect{R.right - 1, R.top, R.right, R.bottom};
        --R.right;
        break;
      case bBottom:
        Line = TRect{R.left, R.bottom - 1, R.right, R.bottom};
        --R.bottom;
        break;
    }
    if (RectIsEmpty(Line)) continue;
    ACanvas.FillRect(Line, AColors[I]);
    if (AExcludeFromClip) ACanvas.ExcludeClipRect(Line);
  }
}

void ColorToHueSatBright(TColor AColor, double& AHue, double& ASaturation, double& ABrightness) {
  const COLORREF C = ColorToRGB(AColor);
  const double R = GetRValue(C), G = GetGValue(C), B = GetBValue(C);
  const double Max = std::max({R, G, B}), Min = std::min({R, G, B});
  ABrightness = Max * 100.0 / 255.0;
  // Black and the greys have no hue and no saturation.
  if (Max == Min) {
    AHue = 0;
    ASaturation = 0;
    return;
  }
  ASaturation = 100.0 - Min * 100.0 / Max;
  const double D = Max - Min;
  if (Max == R) AHue = 60.0 * ((G - B) / D);
  else if (Max == G) AHue = 60.0 * (2.0 + (B - R) / D);
  else AHue = 60.0 * (4.0 + (R - G) / D);
  if (AHue < 0) AHue += 360.0;
}

TColor HueSatBrightToColor(double AHue, double ASaturation, double ABrightness) {
  if (ABrightness <= 0) return TColor(RGB(0, 0, 0));
  const double V = ABrightness / 100.0, S = ASaturation / 100.0;
  const double C = V * S;
  const double H = std::fmod(AHue, 360.0) / 60.0;
  const double X = C * (1.0 - std::fabs(std::fmod(H, 2.0) - 1.0));
  double R = 0, G = 0, B = 0;
  switch (int(H)) {
    case 0: R = C, G = X; break;
    case 1: R = X, G = C; break;
    case 2: G = C, B = X; break;
    case 3: G = X, B = C; break;
    case 4: R = X, B = C; break;
    default: R = C, B = X; break;
  }
  const double M = V - C;
  auto Channel = [M](double A) { return BYTE(std::clamp(int(std::lround((A + M) * 255.0)), 0, 255)); };
  return TColor(RGB(Channel(R), Channel(G), Channel(B)));
}

TColor LightenColor(TColor AColor, int APercent) {
  double H, S, B;
  ColorToHueSatBright(AColor, H, S, B);
  B = std::min(100.0, B * (100.0 + APercent) / 100.0);
  return HueSatBrightToColor(H, S, B);
}

void GetOrientedRectSize(const TRect& R, bool AHorizontal, int& AWidth, int& AHeight) {
  AWidth = RectWidth(R);
  AHeight = RectHeight(R);
  if (!AHorizontal) std::swap(AWidth, AHeight);
}

TPoint SwapTabsDistance(const TPoint& ADistance) { return TPoint{ADistance.y, ADistance.x}; }

namespace {

// A one-pixel line with its end point included.
void LineWithEnd(TcxCanvas& C, int X1, int Y1, int X2, int Y2) {
  const int DX = (X2 > X1) - (X2 < X1), DY = (Y2 > Y1) - (Y2 < Y1);
  C.MoveTo(X1, Y1);
  C.LineTo(X2 + DX, Y2 + DY);
}

}  // namespace

void DrawNavigatorGlyph(TcxCanvas& ACanvas, TcxPCGlyph AGlyph, const TPoint& AOrigin, bool AVerticalControl,
                        TColor AColor, TColor AFillColor) {
  ACanvas.GetPen().SetColor(AColor);
  ACanvas.GetPen().SetStyle(psSolid);
  ACanvas.GetPen().SetWidth(1);
  ACanvas.GetBrush().SetStyle(bsSolid);
  ACanvas.GetBrush().SetColor(AFillColor == clNone ? AColor : AFillColor);
  const int X = AOrigin.x, Y = AOrigin.y;
  auto Triangle = [&](int S, TPoint A, TPoint B, TPoint C) {
    (void)S;
    const TPoint Points[3] = {{X + A.x, Y + A.y}, {X + B.x, Y + B.y}, {X + C.x, Y + C.y}};
    ACanvas.Polygon(Points, 3);
  };
  switch (AGlyph) {
    case pgArrowUp: Triangle(4, {0, 4}, {4, 0}, {8, 4}); break;
    case pgArrowDown: Triangle(4, {0, 0}, {8, 0}, {4, 4}); break;
    case pgArrowLeft: Triangle(4, {4, 0}, {4, 8}, {0, 4}); break;
    case pgArrowRight: Triangle(4, {0, 0}, {4, 4}, {0, 8}); break;
    case pgGoDialog: Triangle(3, {0, 0}, {6, 0}, {3, 3}); break;
    case pgClose: {
      static constexpr int Lines[6][4] = {{1, 0, 8, 7}, {0, 0, 8, 8}, {0, 1, 7, 8},
                                          {0, 7, 7, 0}, {0, 8, 8, 0}, {1, 8, 8, 1}};
      for (const auto& L : Lines) LineWithEnd(ACanvas, X + L[0], Y + L[1], X + L[2], Y + L[3]);
      break;
    }
    case pgSmallClose: {
      static constexpr int Horizontal[4][4] = {{1, 0, 7, 6}, {0, 0, 6, 6}, {0, 6, 6, 0}, {1, 6, 7, 0}};
      static constexpr int Vertical[4][4] = {{0, 0, 6, 6}, {0, 1, 6, 7}, {0, 6, 6, 0}, {0, 7, 6, 1}};
      for (const auto& L : AVerticalControl ? Vertical : Horizontal)
        LineWithEnd(ACanvas, X + L[0], Y + L[1], X + L[2], Y + L[3]);
      break;
    }
  }
}

// ---- TcxPCStandardPainter: metrics ------------------------------------------------------------------------

TcxPCStandardPainter::TcxPCStandardPainter(TcxCustomTabControl* AParent) : TcxPCCustomPainter(AParent) {}

bool TcxPCStandardPainter::IsVerticalControl() const { return IsVerticalPosition(ParentControl()->TabPosition()); }

int TcxPCStandardPainter::ImagePartWidth() {
  const TSize Size = GetImageSize();
  return Size.cx > 0 ? Size.cx + 2 * ParentControl()->ImageBorder() + 6 : 0;
}

int TcxPCStandardPainter::GetMinTabNormalWidth() { return std::max(GetMinTabWidth(), ImagePartWidth() + 12); }

int TcxPCStandardPainter::CalculateTabNormalWidth(TcxTab* ATab) {
  if (ParentControl()->TabWidth() > 0) return ParentControl()->TabWidth();
  int Width = ImagePartWidth() + 12;
  if (!ATab->Caption().empty()) Width += GetTabCaptionExtent(ATab, ATab->Caption()).cx;
  return std::max(Width, GetMinTabNormalWidth());
}

int TcxPCStandardPainter::GetTabContentHeight() {
  int Height = GetMaxTabTextHeight() + 8;
  const TSize Size = GetImageSize();
  if (Size.cy > 0) Height = std::max(Height, Size.cy + 2 * ParentControl()->ImageBorder() + 6);
  return Height;
}

int TcxPCStandardPainter::CalculateTabNormalHeight() {
  return std::max({GetTabContentHeight(), GetMinTabHeight(), int(ParentControl()->TabHeight())});
}

int TcxPCStandardPainter::GetMinTabHeight() { return ClassType()->GetTabsKind() == 0 ? 18 : 20; }

void TcxPCStandardPainter::GetTabImageMargins(int AVisibleIndex, TRect& AMargins) {
  if (ClassType()->GetTabsKind() == 0) AMargins = TRect{0, 1, 0, IsTabPressedLook(AVisibleIndex) ? 3 : 0};
  else AMargins = TRect{0, -1, 0, 1};
}

void TcxPCStandardPainter::GetTabTextMargins(int AVisibleIndex, TRect& AMargins) {
  if (ClassType()->GetTabsKind() == 0) AMargins = TRect{0, 1, 0, IsTabPressedLook(AVisibleIndex) ? 2 : -1};
  else AMargins = TRect{0, 0, 0, 1};
}

TPoint TcxPCStandardPainter::GetTabsDistance() {
  switch (ClassType()->GetTabsKind()) {
    case 1: return TPoint{3, 3};
    case 2: return TPoint{10, 3};
    default: return TPoint{0, 0};
  }
}

bool TcxPCStandardPainter::IsTabPressedLook(int AVisibleIndex) {
  return ParentInfo()->VisibleTabs(AVisibleIndex)->IsMainTab();
}

TColor TcxPCStandardPainter::GetBackgroundColor() { return ParentControl()->Color(); }

void TcxPCStandardPainter::SetTabContentRects(int AVisibleIndex, const TRect& AImageRect, const TRect& ATextRect) {
  FTabContentRects.ImageRect = AImageRect;
  FTabContentRects.TextRect = ATextRect;
  FTabContentRects.TabVisibleIndex = AVisibleIndex;
}

// ---- Navigator buttons ------------------------------------------------------------------------------------

int TcxPCStandardPainter::GetButtonWidth(TcxPCNavigatorButton AButton) {
  if (AButton == nbGoDialog) return IsVerticalControl() ? 13 : 12;
  return 20;
}

void TcxPCStandardPainter::GetNavigatorButtons(TcxPCNavigatorButtons AButtons,
                                               std::vector<TcxPCNavigatorButton>& AList) {
  const TcxPCNavigatorPosition P = ParentControl()->NavigatorPosition();
  const bool AtStart = IsVerticalControl() ? (P == npLeftTop || P == npRightTop) : (P == npLeftTop || P == npLeftBottom);
  static constexpr TcxPCNavigatorButton StartOrder[4] = {nbClose, nbTopLeft, nbBottomRight, nbGoDialog};
  static constexpr TcxPCNavigatorButton EndOrder[4] = {nbGoDialog, nbTopLeft, nbBottomRight, nbClose};
  AList.clear();
  for (TcxPCNavigatorButton B : AtStart ? StartOrder : EndOrder)
    if (AButtons.Contains(B)) AList.push_back(B);
}

int TcxPCStandardPainter::ButtonsLength(TcxPCNavigatorButtons AButtons) {
  std::vector<TcxPCNavigatorButton> List;
  GetNavigatorButtons(AButtons, List);
  int Length = 0;
  for (size_t I = 0; I < List.size(); ++I) {
    Length += GetButtonWidth(List[I]);
    if (I + 1 < List.size()) Length += GetButtonsDistance(List[I], List[I + 1]);
  }
  return Length;
}

int TcxPCStandardPainter::GetButtonsRegionLength(TcxPCNavigatorButtons AButtons) {
  int Length = ButtonsLength(AButtons);
  if (Length > 0) Length += GetButtonsRegionEndOffset() + GetButtonsRegionIndent();
  return Length;
}

void TcxPCStandardPainter::CalculateButtonsRegion(TcxPCNavigatorButtons AButtons) {
  const int Length = ButtonsLength(AButtons);
  TcxCustomTabControl* C = ParentControl();
  const TcxPCNavigatorPosition P = C->NavigatorPosition();
  const int W = C->Width(), H = C->Height(), Thickness = GetButtonHeight();
  const int End = GetButtonsRegionEndOffset(), Side = GetButtonsRegionSideOffset();
  TRect R;
  if (!IsVerticalControl()) {
    R.left = (P == npLeftTop || P == npLeftBottom) ? End : W - End - Length;
    R.right = R.left + Length;
    R.top = C->TabPosition() == tpTop ? Side : H - Side - Thickness;
    R.bottom = R.top + Thickness;
  } else {
    R.left = C->TabPosition() == tpLeft ? Side : W - Side - Thickness;
    R.right = R.left + Thickness;
    R.top = (P == npLeftTop || P == npRightTop) ? End : H - End - Length;
    R.bottom = R.top + Length;
  }
  FButtonsRegion = R;
}

void TcxPCStandardPainter::CalculateButtonsPositions(TcxPCNavigatorButtons AButtons) {
  FButtonPositions.clear();
  if (AButtons.Empty()) return;
  CalculateButtonsRegion(AButtons);
  std::vector<TcxPCNavigatorButton> List;
  GetNavigatorButtons(AButtons, List);
  const bool Vertical = IsVerticalControl();
  int At = Vertical ? FButtonsRegion.top : FButtonsRegion.left;
  for (size_t I = 0; I < List.size(); ++I) {
    const int Length = GetButtonWidth(List[I]);
    TRect R = Vertical ? TRect{FButtonsRegion.left, At, FButtonsRegion.left + GetButtonHeight(), At + Length}
                       : TRect{At, FButtonsRegion.top, At + Length, FButtonsRegion.top + GetButtonHeight()};
    FButtonPositions.push_back({List[I], R});
    At += Length;
    if (I + 1 < List.size()) At += GetButtonsDistance(List[I], List[I + 1]);
  }
}

TRect TcxPCStandardPainter::ButtonBounds(TcxPCNavigatorButton AButton) const {
  for (const TButtonPosition& P : FButtonPositions)
    if (P.Button == AButton) return P.Bounds;
  return cxEmptyRect;
}

bool TcxPCStandardPainter::GetNavigatorButtonAt(int X, int Y, TcxPCNavigatorButton& AButton) {
  for (const TButtonPosition& P : FButtonPositions)
    if (RectContainsXY(P.Bounds, X, Y)) {
      AButton = P.Button;
      return true;
    }
  return false;
}

TRect TcxPCStandardPainter::GetGoDialogButtonBounds() { return ButtonBounds(nbGoDialog); }

void TcxPCStandardPainter::CalculateTabsArea(TcxPCNavigatorButtons AButtons, TcxPCTabsAreaInfo& AInfo) {
  TRect B = GetControlBounds(ParentControl());
  TRect Margins;
  GetControlBoundsMargins(Margins);
  DeflateRectByMargins(B, Margins);
  if (!AButtons.Empty()) {
    const int Length = GetButtonsRegionLength(AButtons);
    const TcxPCNavigatorPosition P = ParentControl()->NavigatorPosition();
    if (IsVerticalControl()) {
      if (P == npLeftBottom || P == npRightBottom) B.bottom -= Length;
      else B.top += Length;
    } else {
      if (P == npRightTop || P == npRightBottom) B.right -= Length;
      else B.left += Length;
    }
  }
  AInfo = TcxPCTabsAreaInfo{};
  AInfo.TabsBounds = B;
  AInfo.RowLength = IsVerticalControl() ? RectHeight(B) : RectWidth(B);
  AInfo.RowsStart = TPoint{B.left, B.top};
  AInfo.RowsEnd = TPoint{B.right, B.bottom};
  AInfo.RowGroupsMinDistance = GetTabsDistance().y;
  CalculateButtonsPositions(AButtons);
}

TColor TcxPCStandardPainter::GetButtonGlyphColor(TcxPCNavigatorButtonState AState) {
  return AState == nbsHotTrack ? GetHotTrackColor() : TColor(clBtnText);
}

TcxPCButtonDrawParams TcxPCStandardPainter::GetButtonDrawParams(TcxPCNavigatorButton AButton) {
  const TcxPCNavigatorButtonState State = ParentInfo()->NavigatorButtonState(AButton);
  TcxPCButtonDrawParams Params;
  Params.BrushColor = Params.PenColor = GetButtonGlyphColor(State);
  Params.Enabled = ParentControl()->Enabled() && State != nbsDisabled;
  Params.SmallCloseGlyph = false;
  return Params;
}

TcxPCNavigatorButtonState TcxPCStandardPainter::GetButtonGlyphOffset(TcxPCNavigatorButton AButton, TPoint& AOffset) {
  const TcxPCNavigatorButtonState State = ParentInfo()->NavigatorButtonState(AButton);
  const bool Vertical = IsVerticalControl();
  int BoxW = GetButtonWidth(AButton), BoxH = GetButtonHeight();
  if (Vertical) std::swap(BoxW, BoxH);
  int GW, GH;
  switch (AButton) {
    case nbClose:
      GW = Vertical ? 7 : 8;
      GH = Vertical ? 8 : 7;
      break;
    case nbGoDialog:
      GW = 7;
      GH = 4;
      break;
    default:
      GW = Vertical ? 9 : 5;
      GH = Vertical ? 5 : 9;
      break;
  }
  AOffset = TPoint{(BoxW - GW) / 2, (BoxH - GH) / 2};
  if (AButton == nbGoDialog) ++AOffset.y;
  if (State == nbsPressed) {
    if (AButton != nbGoDialog) ++AOffset.x;
    ++AOffset.y;
  }
  return State;
}

void TcxPCStandardPainter::Draw3DFrame(const TRect& R, bool APressed, bool AFlat) {
  const int L = R.left, T = R.top, Rt = R.right, B = R.bottom;
  const TColor OuterLT = APressed ? (AFlat ? cl3DDkShadow : clBtnShadow) : cl3DLight;
  const TColor OuterRB = APressed ? (AFlat ? cl3DLight : clBtnHighlight) : cl3DDkShadow;
  DrawPolyline({{L, B - 2}, {L, T}, {Rt - 2, T}}, OuterLT);
  DrawPolyline({{L, B - 1}, {Rt - 1, B - 1}, {Rt - 1, T}}, OuterRB);
  if (AFlat) return;
  const TColor InnerLT = APressed ? cl3DDkShadow : clBtnHighlight;
  const TColor InnerRB = APressed ? cl3DLight : clBtnShadow;
  DrawPolyline({{L + 1, B - 3}, {L + 1, T + 1}, {Rt - 3, T + 1}}, InnerLT);
  DrawPolyline({{L + 1, B - 2}, {Rt - 2, B - 2}, {Rt - 2, T + 1}}, InnerRB);
}

void TcxPCStandardPainter::DrawButtonFrame(TRect& R, TcxPCNavigatorButtonState AState) {
  Draw3DFrame(R, AState == nbsPressed, false);
  R = InflateRectBy(R, -2, -2);
}

void TcxPCStandardPainter::FillButton(const TRect& R, TcxPCNavigatorButtonState AState) {
  Canvas()->FillRect(R, GetButtonColor(AState));
}

void TcxPCStandardPainter::DrawNavigatorButton(TcxPCNavigatorButton AButton, const TRect& R) {
  const TcxPCNavigatorButtonState State = ParentInfo()->NavigatorButtonState(AButton);
  TRect Inner = R;
  DrawButtonFrame(Inner, State);
  FillButton(Inner, State);
  const TcxPCButtonDrawParams Params = GetButtonDrawParams(AButton);
  TPoint Offset;
  GetButtonGlyphOffset(AButton, Offset);
  const bool Vertical = IsVerticalControl();
  TcxPCGlyph Glyph;
  switch (AButton) {
    case nbTopLeft: Glyph = Vertical ? pgArrowUp : pgArrowLeft; break;
    case nbBottomRight: Glyph = Vertical ? pgArrowDown : pgArrowRight; break;
    case nbGoDialog: Glyph = pgGoDialog; break;
    default: Glyph = Params.SmallCloseGlyph ? pgSmallClose : pgClose; break;
  }
  const TPoint Origin{R.left + Offset.x, R.top + Offset.y};
  if (!Params.Enabled) {
    DrawNavigatorGlyph(*Canvas(), Glyph, TPoint{Origin.x + 1, Origin.y + 1}, Vertical, clBtnHighlight);
    DrawNavigatorGlyph(*Canvas(), Glyph, Origin, Vertical, clBtnShadow);
  } else {
    DrawNavigatorGlyph(*Canvas(), Glyph, Origin, Vertical, Params.PenColor, Params.BrushColor);
  }
}

void TcxPCStandardPainter::DrawNavigatorButtons() {
  for (const TButtonPosition& P : std::vector<TButtonPosition>(FButtonPositions)) {
    if (!Canvas()->RectVisible(P.Bounds)) continue;
    if (SetClipRect(P.Bounds, true)) {
      DrawNavigatorButton(P.Button, P.Bounds);
      RestoreClipRegion();
    }
    Canvas()->ExcludeClipRect(P.Bounds);
  }
}

void TcxPCStandardPainter::RepaintNavigatorButton(TcxPCNavigatorButton AButton, TcxPCNavigatorButtonState) {
  InvalidateRect(ButtonBounds(AButton));
}

void TcxPCStandardPainter::InvalidateNavigatorArea() {
  if (!FButtonPositions.empty()) InvalidateRect(FButtonsRegion);
}

// ---- Tabs and the page ---------------------------------------------------------------------------------------

void TcxPCStandardPainter::DrawTabs() {
  int First, Last;
  ParentControl()->GetShownTabRange(First, Last);
  // Tabs outside the row groups (the rows a multi-line control has no room for) cost nothing.
  for (int V = std::max(First, 0); V <= Last; ++V)
    if (ParentInfo()->VisibleTabs(V)->IsShown()) DrawTab(V);
}

void TcxPCStandardPainter::DrawTab(int AVisibleIndex) {
  std::unique_ptr<TcxRegion> Region = GetTabClipRegion(AVisibleIndex);
  SaveClipRegion();
  Canvas()->SetClipRegion(*Region, GetTabClipRegionOperation(AVisibleIndex));
  try {
    if (!(IsOwnerDrawTabs() && DoOwnerDrawTab(AVisibleIndex))) {
      if (IsNativePainting()) DrawNativeTabBackground(AVisibleIndex);
      DrawTabContent(AVisibleIndex);
      DrawTabFrame(AVisibleIndex);
    }
  } catch (...) {
    RestoreClipRegion();
    throw;
  }
  RestoreClipRegion();
  if (IsTabDrawnByEvent(AVisibleIndex)) {
    ExcludeTabContentFromClip(AVisibleIndex);
  } else {
    DoDrawTabEx(AVisibleIndex);
    Canvas()->SetClipRegion(*Region, roSubtract);
  }
}

void TcxPCStandardPainter::RepaintTab(int AVisibleIndex, TcxTabChange) {
  if (IsTabTextVertical(ParentControl())) ParentInfo()->VisibleTabs(AVisibleIndex)->FreeCaptionBitmap();
  InvalidateTab(AVisibleIndex);
}

void TcxPCStandardPainter::DrawTabFocusRect(int AVisibleIndex, const TRect& R) {
  TcxTab* Tab = ParentInfo()->VisibleTabs(AVisibleIndex);
  if (!SetClipRect(Tab->GetVisibleBounds(), false)) return;
  TcxCustomTabControl* C = ParentControl();
  if (Tab->RealEnabled() && Tab->IsMainTab() && C->Focused()) {
    Canvas()->GetPen().SetColor(C->Font()->Color());
    Canvas()->DrawFocusRectangle(InflateRectBy(R, -1, -1));
  }
  RestoreClipRegion();
}

void TcxPCStandardPainter::DrawPageFrame(const TRect& AR) {
  TRect R = AR;
  const int Min = GetMinPageSize();
  if (RectWidth(R) < Min) R.right = R.left + Min;
  if (RectHeight(R) < Min) R.bottom = R.top + Min;
  for (int Ring = 0; Ring < 2; ++Ring) {
    const TColor LT = Ring == 0 ? clBtnHighlight : cl3DLight;
    const TColor RB = Ring == 0 ? cl3DDkShadow : clBtnShadow;
    DrawPolyline({{R.left, R.bottom - 2}, {R.left, R.top}, {R.right - 2, R.top}}, LT);
    DrawPolyline({{R.left, R.bottom - 1}, {R.right - 1, R.bottom - 1}, {R.right - 1, R.top}}, RB);
    R = InflateRectBy(R, -1, -1);
  }
}

void TcxPCStandardPainter::DrawFrame() { DrawPageFrame(GetFrameBoundsRect()); }

void TcxPCStandardPainter::PaintControl() {
  PaintTabControl();
  TcxCustomTabControl* C = ParentControl();
  const TRect Bounds = GetControlBounds(C);
  if (IsNativePainting() && C->ParentBackground() && C->HandleAllocated())
    DrawThemeParentBackground(C->Handle(), Canvas()->Handle(), &Bounds);
  else
    Canvas()->FillRect(Bounds, GetBackgroundColor());
}
