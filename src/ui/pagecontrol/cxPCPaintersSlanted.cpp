// The Slanted and OneNote painters, and the start and end of the painters unit.

#include <algorithm>

#include "platform/gdi/DC.h"
#include "platform/gdi/Paths.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Regions.h"
#include "ui/foundation/dxOffice11.h"
#include "ui/foundation/cxLookAndFeels.h"
#include "ui/pagecontrol/cxPCInternal.h"
#include "ui/pagecontrol/cxPCPainters.h"
#include "ui/pagecontrol/cxPCPaintersFactory.h"

using namespace bx_ui_pagecontrol;

namespace {

TcxPCOneNoteColors GOneNoteColors{clBtnShadow, clBtnShadow, TColor(RGB(10, 36, 106)), clBtnFace};
std::unique_ptr<TcxSystemPaletteChangedNotifier> GPaletteNotifier;
bool GPaintersStarted = false;

int CountSlantPositions(TcxTabSlantPositions APositions) {
  return int(APositions.Contains(spLeft)) + int(APositions.Contains(spRight));
}

// The one-pixel strip between a tab and the page.
TRect BaseStrip(const TRect& R, TcxTabPosition ASide) {
  switch (ASide) {
    case tpBottom: return TRect{R.left, R.top - 1, R.right, R.top};
    case tpLeft: return TRect{R.right, R.top, R.right + 1, R.bottom};
    case tpRight: return TRect{R.left - 1, R.top, R.left, R.bottom};
    default: return TRect{R.left, R.bottom, R.right, R.bottom + 1};
  }
}

TPoint Mapped(const TRect& R, TPoint P, TcxTabPosition ASide) {
  TcxPCCustomPainter::MapPointToTabPosition(R, P, ASide);
  return P;
}

std::unique_ptr<TcxRegion> RegionFromPolygon(const TPoints& APoints) {
  return std::make_unique<TcxRegion>(CreatePolygonRgn(APoints.data(), int(APoints.size()), WINDING));
}

}  // namespace

// ---- Outline helpers ---------------------------------------------------------------------------------------

void AppendOutlinePoints(TPoints& APoints, TLinePositions& APositions, std::initializer_list<TPoint> ANewPoints,
                         std::initializer_list<TLinePosition> ANewPositions) {
  APoints.insert(APoints.end(), ANewPoints);
  APositions.insert(APositions.end(), ANewPositions);
}

bool HasLinePosition(const TLinePositions& APositions, TLinePosition APosition) {
  return std::find(APositions.begin(), APositions.end(), APosition) != APositions.end();
}

// ---- TcxPCSlantedPainter ------------------------------------------------------------------------------------

std::unique_ptr<TcxPCCustomPainter> TcxPCSlantedPainter::TPainterClass::Create(TcxCustomTabControl* AParent) const {
  return std::make_unique<TcxPCSlantedPainter>(AParent);
}

TcxPCPainterClass TcxPCSlantedPainter::Class() {
  static const TPainterClass Info;
  return &Info;
}

int TcxPCSlantedPainter::NormalTabHeight() {
  const int Height = ParentControl()->Tabs()->TabNormalHeight();
  return Height > 0 ? Height : CalculateTabNormalHeight();
}

TcxTabPosition TcxPCSlantedPainter::TabSideAsPosition(int AVisibleIndex) {
  switch (ParentInfo()->VisibleTabs(AVisibleIndex)->GetSide()) {
    case tsBottom: return tpBottom;
    case tsLeft: return tpLeft;
    case tsRight: return tpRight;
    default: return tpTop;
  }
}

TColor TcxPCSlantedPainter::GetTabColor(int AVisibleIndex) { return ParentInfo()->PageColor(AVisibleIndex); }

TcxTabSlantPositions TcxPCSlantedPainter::GetSlantedSides() {
  TcxTabSlants* Slants = ParentControl()->TabSlants();
  if (Slants->Kind() == skSlant && !ParentControl()->Rotate()) return Slants->Positions();
  return {};
}

int TcxPCSlantedPainter::GetSlantWidth() {
  return ParentControl()->TabSlants()->Kind() == skSlant ? NormalTabHeight() - 1 : 6;
}

int TcxPCSlantedPainter::GetMinSlantedTabWidth() {
  if (ParentControl()->Rotate()) return 0;
  TcxTabSlants* Slants = ParentControl()->TabSlants();
  const int N = CountSlantPositions(Slants->Positions());
  if (N == 0) return 8;
  if (Slants->Kind() == skSlant) return GetSlantWidth() * N - 2 * N + 8;
  return 6 * N + GetFrameWidth() * (2 - N) + 4;
}

void TcxPCSlantedPainter::GetTabImageMargins(int, TRect& AMargins) {
  const int F = GetFrameWidth();
  if (!ParentControl()->Rotate()) {
    AMargins = TRect{0, F + 3, 0, 1};
    return;
  }
  TcxTabSlants* Slants = ParentControl()->TabSlants();
  const int M = Slants->Kind() == skCutCorner && !Slants->Positions().Empty() ? F + 2 : F + 1;
  AMargins = TRect{0, M, 0, M};
}

void TcxPCSlantedPainter::GetTabTextMargins(int, TRect& AMargins) {
  const int F = GetFrameWidth();
  AMargins = ParentControl()->Rotate() ? TRect{0, F + 3, 0, F + 1} : TRect{0, F + 4, 0, 1};
}

TPoint TcxPCSlantedPainter::GetTabsDistance() {
  const TcxTabSlantPositions Sides = GetSlantedSides();
  TPoint D{1, -3};
  if (!Sides.Empty()) D.x = -(GetSlantWidth() / 2) * CountSlantPositions(Sides);
  return ParentControl()->Rotate() ? SwapTabsDistance(D) : D;
}

void TcxPCSlantedPainter::GetControlBoundsMargins(TRect& AMargins) {
  const TcxTabSlantPositions Sides = GetSlantedSides();
  AMargins = cxEmptyRect;
  if (IsVerticalControl()) {
    AMargins.bottom = Sides.Contains(spLeft) ? 1 : 0;
    AMargins.top = Sides.Contains(spRight) ? 1 : 0;
  } else {
    AMargins.left = Sides.Contains(spLeft) ? 1 : 0;
    AMargins.right = Sides.Contains(spRight) ? 1 : 0;
  }
}

void TcxPCSlantedPainter::GetTabTextOffsets(int AVisibleIndex, int& ABefore, int& AAfter) {
  TcxCustomTabControl* C = ParentControl();
  const int F = GetFrameWidth();
  TcxTabSlants* Slants = C->TabSlants();
  const int Orientation = GetTabTextOrientation(C);
  if (!C->Rotate()) {
    ABefore = AAfter = F + 2;
    const int Side = Slants->Kind() == skCutCorner ? 6 : GetSlantWidth();
    if (Slants->Positions().Contains(spLeft)) ABefore = Side;
    if (Slants->Positions().Contains(spRight)) AAfter = Side;
    if (Orientation == cxTextTopToBottom) std::swap(ABefore, AAfter);
    return;
  }
  ABefore = 2;
  AAfter = F + 5 + (Slants->Kind() == skCutCorner && !Slants->Positions().Empty() ? 1 : 0);
  if (AVisibleIndex < 0) return;
  const TcxTabSide Side = ParentInfo()->VisibleTabs(AVisibleIndex)->GetSide();
  if (Side == tsLeft || (Side == tsTop && Orientation == cxTextTopToBottom) ||
      (Side == tsBottom && Orientation == cxTextBottomToTop))
    std::swap(ABefore, AAfter);
}

void TcxPCSlantedPainter::GetTabCompressedTextOffsets(int AVisibleIndex, int& ABefore, int& AAfter) {
  GetTabTextOffsets(AVisibleIndex, ABefore, AAfter);
}

TSize TcxPCSlantedPainter::GetImageSizeWithBorder() {
  TSize Size = GetImageSize();
  const int Border = 2 * ParentControl()->ImageBorder();
  if (Size.cx > 0) Size.cx += Border;
  if (Size.cy > 0) Size.cy += Border;
  return Size;
}

int TcxPCSlantedPainter::GetTabMinWidth(int AVisibleIndex) {
  int Before, After;
  GetTabTextOffsets(AVisibleIndex, Before, After);
  int Width = Before + After;
  if (AVisibleIndex >= 0 && HasTabImage(AVisibleIndex)) Width += GetImageSizeWithBorder().cx;
  return std::max(Width, GetMinSlantedTabWidth());
}

int TcxPCSlantedPainter::CalculateTabNormalWidth(TcxTab* ATab) {
  if (!ATab->Visible()) return 0;
  if (ParentControl()->TabWidth() > 0) return ParentControl()->TabWidth();
  const int V = ATab->VisibleIndex();
  const int MinWidth = GetTabMinWidth(V);
  if (ATab->Caption().empty()) return MinWidth;
  int Width = GetTabCaptionExtent(ATab, ATab->Caption()).cx + MinWidth;
  if (HasTabImage(V)) Width += GetImageTextDistance();
  return std::max(Width, MinWidth);
}

int TcxPCSlantedPainter::GetTabContentHeight() {
  TRect TextMargins, ImageMargins;
  GetTabTextMargins(-1, TextMargins);
  GetTabImageMargins(-1, ImageMargins);
  return std::max(GetMaxTabTextHeight() + TextMargins.top + TextMargins.bottom,
                  int(GetImageSizeWithBorder().cy) + ImageMargins.top + ImageMargins.bottom);
}

// ---- Navigator buttons ------------------------------------------------------------------------------------

int TcxPCSlantedPainter::GetButtonWidth(TcxPCNavigatorButton AButton) {
  switch (AButton) {
    case nbGoDialog: return 13;
    case nbClose: return 16;
    default: return 17;
  }
}

int TcxPCSlantedPainter::GetButtonsDistance(TcxPCNavigatorButton AButton1, TcxPCNavigatorButton AButton2) {
  return AButton1 == nbClose || AButton2 == nbClose ? 3 : 1;
}

TColor TcxPCSlantedPainter::GetButtonColor(TcxPCNavigatorButtonState AState) {
  const TColor Color = ParentControl()->Color();
  switch (AState) {
    case nbsHotTrack: return BlendColorsPercent(Color, clWhite, 35);
    case nbsPressed: return BlendColorsPercent(Color, clBlack, 90);
    default: return Color;
  }
}

TColor TcxPCSlantedPainter::GetButtonGlyphColor(TcxPCNavigatorButtonState AState) {
  if (AState == nbsDisabled || !ParentControl()->Enabled()) return clBtnShadow;
  if (AState == nbsPressed) return BlendColorsPercent(ParentControl()->Color(), clWhite, 10);
  return clBtnText;
}

TcxPCButtonDrawParams TcxPCSlantedPainter::GetButtonDrawParams(TcxPCNavigatorButton AButton) {
  TcxPCButtonDrawParams Params;
  Params.BrushColor = Params.PenColor = GetButtonGlyphColor(ParentInfo()->NavigatorButtonState(AButton));
  Params.Enabled = true;
  Params.SmallCloseGlyph = true;
  return Params;
}

void TcxPCSlantedPainter::DrawButtonFrame(TRect& R, TcxPCNavigatorButtonState AState) {
  Canvas()->FrameRect(R, AState == nbsPressed || AState == nbsHotTrack ? TColor(clBlack) : TColor(clBtnShadow));
  R = InflateRectBy(R, -1, -1);
}

// ---- Outline, regions and hit test ---------------------------------------------------------------------------

void TcxPCSlantedPainter::BuildTabOutline(const TRect& R, TPoints& APoints, TLinePositions& APositions) {
  TcxCustomTabControl* C = ParentControl();
  int W, H;
  GetOrientedRectSize(R, !IsVerticalControl(), W, H);
  const int L = R.left, B = R.bottom;
  const TcxTabSlantKind Kind = C->TabSlants()->Kind();
  const TcxTabSlantPositions Positions = C->TabSlants()->Positions();
  enum TEnd { eStraight, eCut2, eSlant, eCut6 };
  auto EndOf = [&](TcxTabSlantPosition APosition) {
    if (!Positions.Contains(APosition) || (C->Rotate() && Kind == skSlant))
      return Kind == skCutCorner && !Positions.Empty() ? eStraight : eCut2;
    return Kind == skSlant ? eSlant : eCut6;
  };
  APoints.clear();
  APositions.clear();
  switch (EndOf(spLeft)) {
    case eStraight: AppendOutlinePoints(APoints, APositions, {{L, B - 1}, {L, B - H}}, {lpL}); break;
    case eCut2: AppendOutlinePoints(APoints, APositions, {{L, B - 1}, {L, B + 2 - H}, {L + 2, B - H}}, {lpL, lpLT}); break;
    case eSlant: AppendOutlinePoints(APoints, APositions, {{L, B - 1}, {L + H - 1, B - H}}, {lpLT}); break;
    case eCut6: AppendOutlinePoints(APoints, APositions, {{L, B - 1}, {L, B + 6 - H}, {L + 6, B - H}}, {lpL, lpLT}); break;
  }
  switch (EndOf(spRight)) {
    case eStraight:
      AppendOutlinePoints(APoints, APositions, {{L + W - 1, B - H}, {L + W - 1, B - 1}}, {lpT, lpR});
      break;
    case eCut2:
      AppendOutlinePoints(APoints, APositions, {{L + W - 3, B - H}, {L + W - 1, B + 2 - H}, {L + W - 1, B - 1}},
                          {lpT, lpRT, lpR});
      break;
    case eSlant: AppendOutlinePoints(APoints, APositions, {{L + W - H, B - H}, {L + W - 1, B - 1}}, {lpT, lpRT}); break;
    case eCut6:
      AppendOutlinePoints(APoints, APositions, {{L + W - 7, B - H}, {L + W - 1, B + 6 - H}, {L + W - 1, B - 1}},
                          {lpT, lpRT, lpR});
      break;
  }
}

void TcxPCSlantedPainter::DrawTabOutline(int AVisibleIndex, const TRect& R) {
  TPoints Points;
  TLinePositions Positions;
  BuildTabOutline(R, Points, Positions);
  DrawPolylineForTabPosition(R, Points, GetTabBorderColor(), TabSideAsPosition(AVisibleIndex));
}

std::unique_ptr<TcxRegion> TcxPCSlantedPainter::CreateTabRegion(int AVisibleIndex, bool AInner) {
  const TRect R = ParentInfo()->VisibleTabs(AVisibleIndex)->GetBounds();
  const TcxTabPosition Side = TabSideAsPosition(AVisibleIndex);
  TPoints Points;
  TLinePositions Positions;
  BuildTabOutline(R, Points, Positions);
  MapPolylineToTabPosition(R, Points, Side);
  if (Side == tpBottom || Side == tpRight) {
    std::reverse(Points.begin(), Points.end());
    std::reverse(Positions.begin(), Positions.end());
  }
  // Positions as they lie on the tab's side.
  for (TLinePosition& P : Positions) {
    switch (Side) {
      case tpBottom:
        if (P == lpLT) P = lpLB;
        else if (P == lpT) P = lpB;
        else if (P == lpRT) P = lpRB;
        break;
      case tpLeft: {
        static constexpr TLinePosition Map[] = {lpB, lpLB, lpL, lpLT, lpT, lpRB, lpB, lpLB};
        P = Map[P];
        break;
      }
      case tpRight: {
        static constexpr TLinePosition Map[] = {lpB, lpRB, lpR, lpRT, lpT, lpRB, lpB, lpLB};
        P = Map[P];
        break;
      }
      default: break;
    }
  }
  if (Points.size() < 2) return TcxRegion::CreateEmpty();
  // The last point one pixel further along its segment.
  static constexpr TPoint Along[] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
  Points.back().x += Along[Positions.back()].x;
  Points.back().y += Along[Positions.back()].y;
  if (Side == tpLeft && Positions.front() == lpLB) {
    ++Points.front().x;
    ++Points.front().y;
  }
  auto Has = [&](TLinePosition P) { return HasLinePosition(Positions, P); };
  TPoints Adjusted(Points);
  for (size_t I = 0; I < Positions.size(); ++I) {
    TPoint First{0, 0}, Last{0, 0};
    if (AInner) {
      switch (Positions[I]) {
        case lpL:
          First = {1, Has(lpLB) ? 1 : 0};
          Last = {1, Has(lpLT) ? -1 : 0};
          break;
        case lpLT:
          First = Has(lpL) ? TPoint{0, 1} : TPoint{1, 0};
          Last = Has(lpT) ? TPoint{1, 0} : TPoint{0, 1};
          break;
        case lpT:
          First = {Has(lpLT) ? -1 : 0, 1};
          Last = {Has(lpRT) ? 1 : 0, 1};
          break;
        case lpLB:
          First = Has(lpB) ? TPoint{1, 0} : TPoint{0, -1};
          Last = Has(lpL) ? TPoint{0, -1} : TPoint{1, 0};
          break;
        default: break;
      }
    } else {
      switch (Positions[I]) {
        case lpRT:
          First = Has(lpT) ? TPoint{1, 0} : TPoint{0, -1};
          Last = Has(lpR) ? TPoint{0, -1} : TPoint{1, 0};
          break;
        case lpR:
          First = {1, Has(lpRT) ? 1 : 0};
          Last = {1, Has(lpRB) ? -1 : 0};
          break;
        case lpRB:
          First = Has(lpR) ? TPoint{0, 1} : TPoint{1, 0};
          Last = Has(lpB) ? TPoint{1, 0} : TPoint{0, 1};
          break;
        case lpB:
          First = {Has(lpRB) ? -1 : 0, 1};
          Last = {Has(lpLB) ? 1 : 0, 1};
          break;
        default: break;
      }
    }
    Adjusted[I].x += First.x;
    Adjusted[I].y += First.y;
    Adjusted[I + 1].x += Last.x;
    Adjusted[I + 1].y += Last.y;
  }
  return RegionFromPolygon(Adjusted);
}

std::unique_ptr<TcxRegion> TcxPCSlantedPainter::GetTabClipRegion(int AVisibleIndex) {
  TcxTab* Tab = ParentInfo()->VisibleTabs(AVisibleIndex);
  std::unique_ptr<TcxRegion> Region = CreateTabRegion(AVisibleIndex, false);
  Region->CombineRegion(TcxRegion(Tab->GetVisibleBounds()), roIntersect);
  if (Tab->IsMainTab()) Region->CombineRegion(TcxRegion(BaseStrip(Tab->GetBounds(), TabSideAsPosition(AVisibleIndex))), roAdd);
  return Region;
}

bool TcxPCSlantedPainter::IsPointInTab(int AVisibleIndex, int X, int Y) {
  if (!GetTabClipRegion(AVisibleIndex)->ContainsXY(X, Y)) return false;
  const int Next = AVisibleIndex + 1;
  if (Next < ParentInfo()->VisibleTabCount() && Next == ParentControl()->MainTabVisibleIndex() &&
      GetTabClipRegion(Next)->ContainsXY(X, Y))
    return false;
  return true;
}

// ---- Drawing ----------------------------------------------------------------------------------------------------

void TcxPCSlantedPainter::DrawTabs() {
  TcxCustomTabControl* C = ParentControl();
  int First, Last;
  C->GetShownTabRange(First, Last);
  const int Main = C->MainTabVisibleIndex();
  if (Main != -1 && Main >= First && Main <= Last && C->VisibleTabList()->GetTab(Main)->IsShown()) DrawTab(Main);
  std::vector<std::pair<int, int>> Rows;
  C->GetLineIndexBounds(Rows);
  auto DrawRow = [&](int P) {
    const auto [F, L] = Rows[size_t(P)];
    if (F == -1) return;
    for (int V = F; V <= L; ++V)
      if (V != Main && C->VisibleTabList()->GetTab(V)->IsShown()) DrawTab(V);
    DrawRowBaseLines(P, F, L);
  };
  for (int P = C->TopLeftRowCount() - 1; P >= 0; --P) DrawRow(P);
  for (int P = C->TopLeftRowCount(); P < C->RowCount(); ++P) DrawRow(P);
}

void TcxPCSlantedPainter::DrawRowBaseLines(int ARowPosition, int AFirst, int ALast) {
  TcxCustomTabControl* C = ParentControl();
  const bool Vertical = IsVerticalControl();
  TcxTab* FirstTab = C->VisibleTabList()->GetTab(AFirst);
  TcxTab* LastTab = C->VisibleTabList()->GetTab(ALast);
  TRect R = FirstTab->GetVisibleBounds();
  const TRect BF = FirstTab->GetBounds(), BL = LastTab->GetBounds();
  if (Vertical) {
    R.top = std::min(BF.top, BL.top);
    R.bottom = std::max(BF.bottom, BL.bottom);
  } else {
    R.left = std::min(BF.left, BL.left);
    R.right = std::max(BF.right, BL.right);
  }
  const bool TopLeftGroup = ARowPosition < C->TopLeftRowCount();
  const bool NearPage = TopLeftGroup ? ARowPosition == C->TopLeftRowCount() - 1 : ARowPosition == C->TopLeftRowCount();
  const bool Outermost = TopLeftGroup ? ARowPosition == 0 : ARowPosition == C->RowCount() - 1;
  const TcxTabSlantPositions Sides = GetSlantedSides();
  if (Vertical) {
    if (Sides.Contains(spLeft) || NearPage) R.bottom = C->Height();
    if (Sides.Contains(spRight) || NearPage) R.top = 0;
  } else {
    if (Sides.Contains(spLeft) || NearPage) R.left = 0;
    if (Sides.Contains(spRight) || NearPage) R.right = C->Width();
  }
  const int Inwards = -GetTabsDistance().y;
  const TcxTabSide RowSide = TopLeftGroup ? (Vertical ? tsLeft : tsTop) : (Vertical ? tsRight : tsBottom);
  TcxBorder Base;
  switch (RowSide) {
    case tsTop:
      R.top += Inwards;
      R.bottom += 1;
      Base = bBottom;
      break;
    case tsBottom:
      R.bottom -= Inwards;
      R.top -= 1;
      Base = bTop;
      break;
    case tsLeft:
      R.left += Inwards;
      R.right += 1;
      Base = bRight;
      break;
    default:
      R.right -= Inwards;
      R.left -= 1;
      Base = bLeft;
      break;
  }
  std::vector<TcxBorder> Lines;
  if (!Outermost) {
    if (Sides.Contains(spLeft)) Lines.push_back(Vertical ? bBottom : bLeft);
    if (Sides.Contains(spRight)) Lines.push_back(Vertical ? bTop : bRight);
  }
  Lines.push_back(Base);
  DrawSideLines(*Canvas(), R, Lines, std::vector<TColor>(Lines.size(), GetTabBorderColor()), true);
}

void TcxPCSlantedPainter::DrawTabFrame(int AVisibleIndex) {
  TcxTab* Tab = ParentInfo()->VisibleTabs(AVisibleIndex);
  const TRect R = Tab->GetBounds();
  SaveClipRegion();
  DrawTabOutline(AVisibleIndex, R);
  std::unique_ptr<TcxRegion> Inner = CreateTabRegion(AVisibleIndex, true);
  Canvas()->SetClipRegion(*Inner, roIntersect);
  DrawTabHighlight(AVisibleIndex);
  FillTabBackground(*Canvas(), R, false, IsVerticalControl(), AVisibleIndex);
  RestoreClipRegion();
  if (Tab->IsMainTab()) DrawActiveTabBase(AVisibleIndex);
  const TRect& Text = FTabContentRects.TextRect;
  if (RectIsEmpty(Text)) return;
  Canvas()->SetBrushColor(GetTabColor(AVisibleIndex));
  const TRect Focus = IsTabTextVertical(ParentControl()) ? InflateRectSides(Text, 2, 3, 2, 3)
                                                         : InflateRectSides(Text, 3, 2, 3, 2);
  DrawTabFocusRect(AVisibleIndex, Focus);
}

void TcxPCSlantedPainter::DrawTabHighlight(int AVisibleIndex) {
  TcxTab* Tab = ParentInfo()->VisibleTabs(AVisibleIndex);
  if (!Tab->IsHotTrack() && !Tab->IsMainTab()) return;
  const TRect R = Tab->GetBounds();
  const int Depth = GetFrameWidth() + 3;
  TRect Bar;
  switch (TabSideAsPosition(AVisibleIndex)) {
    case tpBottom: Bar = TRect{R.left, R.bottom - Depth, R.right, R.bottom}; break;
    case tpLeft: Bar = TRect{R.left, R.top, R.left + Depth, R.bottom}; break;
    case tpRight: Bar = TRect{R.right - Depth, R.top, R.right, R.bottom}; break;
    default: Bar = TRect{R.left, R.top, R.right, R.top + Depth}; break;
  }
  Canvas()->SetBrushColor(clHighlight);
  Canvas()->FillRect(Bar, nullptr, true);
}

void TcxPCSlantedPainter::GetTabGradientColors(int AVisibleIndex, TColor& AFrom, TColor& ATo) {
  const TColor Color = GetTabColor(AVisibleIndex);
  if (ParentInfo()->VisibleTabs(AVisibleIndex)->IsHotTrack()) {
    AFrom = LightenColor(Color, 20);
    ATo = Color;
  } else {
    AFrom = LightenColor(Color, 13);
    ATo = ScaleColorPercent(Color, 90);
  }
}

void TcxPCSlantedPainter::FillTabBackground(TcxCanvas& ACanvas, const TRect& R, bool ASwap, bool AVertical,
                                           int AVisibleIndex) {
  TcxTab* Tab = ParentInfo()->VisibleTabs(AVisibleIndex);
  const bool Main = Tab->IsMainTab(), Hot = Tab->IsHotTrack();
  if (Main && !(HasHotActiveTabGradient() && Hot)) {
    ACanvas.FillRect(R, GetTabColor(AVisibleIndex));
    return;
  }
  TColor From, To;
  if (ParentControl()->Options().Contains(pcoGradient)) GetTabGradientColors(AVisibleIndex, From, To);
  else From = To = GetTabColor(AVisibleIndex);
  const TcxTabPosition Side = TabSideAsPosition(AVisibleIndex);
  if (Main && Hot && HasHotActiveTabGradient() && (Side == tpBottom || Side == tpRight)) std::swap(From, To);
  if (ASwap) std::swap(From, To);
  GradientFillRect(ACanvas.Handle(), R, From, AVertical, To);
}

void TcxPCSlantedPainter::DrawActiveTabBase(int AVisibleIndex) {
  const TRect R = ParentInfo()->VisibleTabs(AVisibleIndex)->GetBounds();
  const TcxTabPosition Side = TabSideAsPosition(AVisibleIndex);
  Canvas()->FillRect(BaseStrip(R, Side), ParentInfo()->PageColor(AVisibleIndex));
  int W, H;
  GetOrientedRectSize(R, !IsVerticalControl(), W, H);
  const TcxTabSlantPositions Sides = GetSlantedSides();
  const TColor Border = GetTabBorderColor();
  if (!Sides.Contains(spLeft)) {
    const TPoint P = Mapped(R, TPoint{R.left, R.bottom}, Side);
    Canvas()->SetPixel(P.x, P.y, Border);
  }
  if (!Sides.Contains(spRight)) {
    const TPoint P = Mapped(R, TPoint{R.left + W - 1, R.bottom}, Side);
    Canvas()->SetPixel(P.x, P.y, Border);
  }
}

void TcxPCSlantedPainter::PrepareTabTextBitmap(TBitmap* ABitmap, const TRect& ARect, int AVisibleIndex) {
  if (AVisibleIndex < 0 || AVisibleIndex >= ParentInfo()->VisibleTabCount()) return;
  TcxCanvas BitmapCanvas(ABitmap->Canvas());
  const TRect Tab = OffsetRectBy(ParentInfo()->VisibleTabs(AVisibleIndex)->GetBounds(), -ARect.left, -ARect.top);
  const bool Vertical = IsVerticalControl();
  const int Orientation = NeedsRotatedTabText(ParentControl()) ? GetTabTextOrientation(ParentControl()) : 0;
  const int W = RectWidth(ARect), H = RectHeight(ARect);
  // The bitmap holds its picture before a quarter turn: the gradient is laid out so that it
  // lines up with the tab once the bitmap is turned.
  switch (Orientation) {
    case cxTextBottomToTop:
      FillTabBackground(BitmapCanvas, TRect{H - Tab.bottom, Tab.left, H - Tab.top, Tab.right}, !Vertical, !Vertical,
                        AVisibleIndex);
      break;
    case cxTextTopToBottom:
      FillTabBackground(BitmapCanvas, TRect{Tab.top, W - Tab.right, Tab.bottom, W - Tab.left}, Vertical, !Vertical,
                        AVisibleIndex);
      break;
    default: FillTabBackground(BitmapCanvas, Tab, false, Vertical, AVisibleIndex); break;
  }
}

void TcxPCSlantedPainter::DrawFrame() {
  Canvas()->FrameRect(InflateRectBy(GetPageBoundsRect(), 1, 1), GetTabBorderColor());
}

void TcxPCSlantedPainter::GetPageBounds(TRect& AMargins) {
  TcxPCCustomPainter::GetPageBounds(AMargins);
  TcxCustomTabControl* C = ParentControl();
  if (IsFramePainted() || C->HideTabs() || C->RowCount() < 1) return;
  ++AMargins.top;
  if (ParentInfo()->HasOppositeRows()) ++AMargins.bottom;
}

// ---- OneNote ------------------------------------------------------------------------------------------------------

const TcxPCOneNoteColors& OneNoteTabColors() { return GOneNoteColors; }

void SelectOneNoteTabColors() {
  switch (CurrentOffice11Scheme()) {
    case dxOffice11SchemeBlue:
      GOneNoteColors = {TColor(RGB(59, 97, 156)), TColor(RGB(0, 53, 154)), TColor(RGB(0, 0, 128)),
                        TColor(RGB(117, 166, 241))};
      break;
    case dxOffice11SchemeOlive:
      GOneNoteColors = {TColor(RGB(96, 128, 88)), TColor(RGB(96, 119, 107)), TColor(RGB(63, 93, 56)),
                        TColor(RGB(176, 194, 140))};
      break;
    case dxOffice11SchemeSilver:
      GOneNoteColors = {TColor(RGB(124, 124, 148)), TColor(RGB(118, 116, 146)), TColor(RGB(75, 75, 111)),
                        TColor(RGB(186, 185, 206))};
      break;
    default: GOneNoteColors = {clBtnShadow, clBtnShadow, TColor(RGB(10, 36, 106)), clBtnFace}; break;
  }
}

std::unique_ptr<TcxPCCustomPainter> TcxPCOneNotePainter::TPainterClass::Create(TcxCustomTabControl* AParent) const {
  return std::make_unique<TcxPCOneNotePainter>(AParent);
}

TcxPCPainterClass TcxPCOneNotePainter::Class() {
  static const TPainterClass Info;
  return &Info;
}

void TcxPCOneNotePainter::GetTabImageMargins(int, TRect& AMargins) { AMargins = TRect{0, 3, 0, 1}; }

void TcxPCOneNotePainter::GetTabTextMargins(int, TRect& AMargins) { AMargins = TRect{0, 4, 0, 1}; }

TPoint TcxPCOneNotePainter::GetTabsDistance() { return TPoint{5 - GetSlantWidth(), -3}; }

void TcxPCOneNotePainter::GetControlBoundsMargins(TRect& AMargins) {
  AMargins = IsVerticalControl() ? TRect{0, 4, 0, 4} : TRect{4, 0, 4, 0};
}

void TcxPCOneNotePainter::GetTabTextOffsets(int, int& ABefore, int& AAfter) {
  ABefore = GetSlantWidth();
  AAfter = 4;
  if (GetTabTextOrientation(ParentControl()) == cxTextTopToBottom) std::swap(ABefore, AAfter);
}

void TcxPCOneNotePainter::GetTabCompressedTextOffsets(int AVisibleIndex, int& ABefore, int& AAfter) {
  GetTabTextOffsets(AVisibleIndex, ABefore, AAfter);
}

std::unique_ptr<TcxRegion> TcxPCOneNotePainter::CreateTabRegion(int AVisibleIndex, bool AInner) {
  const TcxTabPosition Side = TabSideAsPosition(AVisibleIndex);
  TRect R = ParentInfo()->VisibleTabs(AVisibleIndex)->GetBounds();
  TPoints Points;
  if (!AInner) {
    R = InflateRectBy(R, 1, 1);
    int W, H;
    GetOrientedRectSize(R, !IsVerticalControl(), W, H);
    const int L = R.left, B = R.bottom;
    if (Side == tpRight)
      Points = {{L - 1, B - 1}, {L - 1, B - 3}, {L + 2, B - 3}, {L + H - 2, B - H + 2},
                {L + H + 2, B - H}, {L + W - 4, B - H}, {L + W - 1, B - H + 3}, {L + W - 1, B - 1}};
    else if (Side == tpLeft)
      Points = {{L, B - 2}, {L + 1, B - 2}, {L + H - 3, B - H + 3}, {L + H + 2, B - H},
                {L + W - 5, B - H}, {L + W - 1, B - H + 4}, {L + W - 1, B - 1}};
    else
      Points = {{L, B - 2}, {L + 1, B - 2}, {L + H - 3, B - H + 3}, {L + H + 2, B - H},
                {L + W - 4, B - H}, {L + W - 1, B - H + 3}, {L + W - 1, B - 1}};
  } else {
    int G, K;
    switch (Side) {
      case tpBottom:
        ++R.left;
        G = -3;
        K = 4;
        break;
      case tpLeft:
        ++R.top;
        ++R.left;
        ++R.right;
        G = -2;
        K = 3;
        break;
      case tpRight:
        ++R.top;
        G = -1;
        K = 3;
        break;
      default:
        ++R.top;
        ++R.bottom;
        G = -2;
        K = 3;
        break;
    }
    int W, H;
    GetOrientedRectSize(R, !IsVerticalControl(), W, H);
    const int L = R.left, B = R.bottom;
    Points = {{L + 2, B - 1}, {L + H + G, B - H + K}, {L + H + G + 4, B - H + 1}, {L + W - 2, B - H + 1}, {L + W - 2, B - 1}};
  }
  MapPolylineToTabPosition(R, Points, Side);
  HDC DC = Canvas()->Handle();
  BeginPath(DC);
  Polyline(DC, Points.data(), int(Points.size()));
  EndPath(DC);
  HRGN Region = PathToRegion(DC);
  return Region ? std::make_unique<TcxRegion>(Region) : TcxRegion::CreateEmpty();
}

TColor TcxPCOneNotePainter::ColorUnder(const TPoint& P) {
  const int V = ParentControl()->VisibleIndexOfTabAt(P.x, P.y);
  return V == -1 ? ParentControl()->Color() : ParentInfo()->PageColor(V);
}

void TcxPCOneNotePainter::DrawTabOutline(int AVisibleIndex, const TRect& R) {
  TcxTab* Tab = ParentInfo()->VisibleTabs(AVisibleIndex);
  const TcxTabPosition Side = TabSideAsPosition(AVisibleIndex);
  const TcxPCOneNoteColors& Colors = OneNoteTabColors();
  const TColor TabColor = GetTabColor(AVisibleIndex);
  TColor Outer, Inner, Shade;
  if (Tab->IsHotTrack()) {
    Outer = Inner = Shade = Colors.HotTabOutline;
  } else if (Tab->IsMainTab()) {
    Outer = Colors.Border;
    Inner = BlendColorsPercent(clWhite, TabColor, 60);
    Shade = BlendColorsPercent(Inner, TabColor, 70);
  } else {
    Outer = Colors.OtherTabsOutline;
    Inner = BlendColorsPercent(BlendColorsPercent(clWhite, Colors.OtherTabsInnerTint, 50), TabColor, 50);
    Shade = BlendColorsPercent(Colors.OtherTabsInnerTint, TabColor, 50);
  }
  int W, H;
  GetOrientedRectSize(R, !IsVerticalControl(), W, H);
  const int L = R.left, B = R.bottom;
  auto At = [&](int X, int Y) { return Mapped(R, TPoint{X, Y}, Side); };
  const TPoint Corner = At(L, B - 1);
  Canvas()->SetPixel(Corner.x, Corner.y, BlendColorsPercent(Outer, ColorUnder(At(L - 1, B - 1)), 25));
  DrawPolylineForTabPosition(R, {{L + 1, B - 1}, {L + H - 3, B - H + 3}, {L + H + 2, B - H}, {L + W - 3, B - H},
                                 {L + W - 1, B - H + 2}, {L + W - 1, B - 1}},
                             Outer, Side);
  const TPoint Top = At(L + H + 2, B - H);
  Canvas()->SetPixel(Top.x, Top.y, BlendColorsPercent(Outer, ColorUnder(At(L + H + 1, B - H)), 60));
  DrawPolylineForTabPosition(R, {{L + 2, B - 1}, {L + H - 3, B - H + 4}, {L + H + 2, B - H + 1}, {L + W - 4, B - H + 1}},
                             Inner, Side);
  DrawPolylineForTabPosition(R, {{L + W - 3, B - H + 1}, {L + W - 2, B - H + 2}, {L + W - 2, B - 1}}, Shade, Side);
}

void TcxPCOneNotePainter::DrawActiveTabBase(int AVisibleIndex) {
  const TRect R = ParentInfo()->VisibleTabs(AVisibleIndex)->GetBounds();
  const TcxTabPosition Side = TabSideAsPosition(AVisibleIndex);
  const TColor Line = ParentInfo()->PageColor(AVisibleIndex);
  int W, H;
  GetOrientedRectSize(R, !IsVerticalControl(), W, H);
  const TPoint Corner = Mapped(R, TPoint{R.left, R.bottom}, Side);
  Canvas()->SetPixel(Corner.x, Corner.y, BlendColorsPercent(GetTabBorderColor(), Line, 50));
  DrawPolylineForTabPosition(R, {{R.left + 1, R.bottom}, {R.left + W - 1, R.bottom}}, Line, Side);
}

// ---- Unit start and end ---------------------------------------------------------------------------------------

namespace {
std::vector<TcxPCPainterClass> StylesInRegistrationOrder() {
  return {TcxPCTabsPainter::Class(),     TcxPCButtonsPainter::Class(),   TcxPCFlatButtonsPainter::Class(),
          TcxPCExtraFlatPainter::Class(), TcxPCUltraFlatPainter::Class(), TcxPCFlatPainter::Class(),
          TcxPCOffice11Painter::Class(),  TcxPCSlantedPainter::Class(),   TcxPCOneNotePainter::Class()};
}
}  // namespace

void cxInitializePCPainters() {
  if (GPaintersStarted) return;
  GPaintersStarted = true;
  ComputeLightTabColor();
  cxRegisterPageControlClasses();
  SelectOneNoteTabColors();
  GPaletteNotifier = std::make_unique<TcxSystemPaletteChangedNotifier>(true);
  GPaletteNotifier->OnPaletteChanged = Event<void()>(&SelectOneNoteTabColors);
  // In the order of the style table: both look-ups scan from the last registration back, so a
  // later style wins over an earlier one that answers the same.
  for (TcxPCPainterClass Class : StylesInRegistrationOrder()) RegisterPCPainterClass(Class);
}

void cxFinalizePCPainters() {
  if (!GPaintersStarted) return;
  GPaintersStarted = false;
  for (TcxPCPainterClass Class : StylesInRegistrationOrder()) UnregisterPCPainterClass(Class);
  GPaletteNotifier.reset();
  cxFreeMeasureCanvas();
}
