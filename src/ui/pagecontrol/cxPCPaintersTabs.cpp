// The Tabs and Flat painters: the classic raised tabs, natively themed when the look and feel
// asks for it, and the same shapes with single edges.

#include <algorithm>

#include "platform/gdi/Blit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Surface.h"
#include "ui/foundation/cxLookAndFeelPainters.h"
#include "ui/foundation/cxLookAndFeels.h"
#include "ui/foundation/dxThemeManager.h"
#include "ui/foundation/dxUxTheme.h"
#include "ui/pagecontrol/cxPCInternal.h"
#include "ui/pagecontrol/cxPCPainters.h"

using namespace bx_ui_pagecontrol;

namespace {

constexpr int cxTabPanePart = 9;

// A point of an edge table: a corner of the tab's rectangle and an offset from it.
struct TEdgePoint {
  bool FromRight;
  int DX;
  bool FromBottom;
  int DY;
};
using TEdgeLine = std::vector<TEdgePoint>;

constexpr TEdgePoint LT(int DX, int DY) { return {false, DX, false, DY}; }
constexpr TEdgePoint LB(int DX, int DY) { return {false, DX, true, DY}; }
constexpr TEdgePoint RT(int DX, int DY) { return {true, DX, false, DY}; }
constexpr TEdgePoint RB(int DX, int DY) { return {true, DX, true, DY}; }

std::vector<TPoint> EdgePoints(const TRect& R, const TEdgeLine& ALine) {
  std::vector<TPoint> Points;
  Points.reserve(ALine.size());
  for (const TEdgePoint& P : ALine)
    Points.push_back(TPoint{(P.FromRight ? R.right : R.left) + P.DX, (P.FromBottom ? R.bottom : R.top) + P.DY});
  return Points;
}

// The classic edges by the tab's side, in drawing order: highlight, 3-D light, dark shadow,
// shadow.
const TEdgeLine& TabsEdge(TcxTabSide ASide, int AColor) {
  static const TEdgeLine Table[4][4] = {
      // Top.
      {{LB(0, -1), LT(0, 2), LT(2, 0), RT(-3, 0)},
       {LB(1, -1), LT(1, 2), LT(2, 1), RT(-3, 1)},
       {RB(-1, -1), RT(-1, 2), RT(-2, 1)},
       {RB(-2, -1), RT(-2, 2)}},
      // Bottom.
      {{LT(0, 0), LB(0, -3), LB(1, -2)},
       {LT(1, 0), LB(1, -3)},
       {LB(2, -1), RB(-3, -1), RB(-1, -3), RT(-1, 0)},
       {LB(2, -2), RB(-3, -2), RB(-2, -3), RT(-2, 0)}},
      // Left.
      {{LB(0, -3), LT(0, 2), LT(2, 0), RT(-1, 0)},
       {LB(1, -3), LT(1, 2), LT(2, 1), RT(-1, 1)},
       {LB(2, -2), LB(3, -1), RB(-1, -1)},
       {LB(1, -2), LB(2, -1), LB(3, -2), RB(-1, -2)}},
      // Right.
      {{LT(0, 0), RT(-3, 0), RT(-2, 1)},
       {LT(0, 1), RT(-3, 1)},
       {LB(0, -1), RB(-3, -1), RB(-1, -3), RT(-1, 2)},
       {LB(0, -2), RB(-3, -2), RB(-2, -3), RT(-2, 2)}},
  };
  return Table[ASide][AColor];
}

// The flat edges by the tab's side, in drawing order: highlight, shadow, the lightened tab
// colour, button face.
const TEdgeLine& FlatEdge(TcxTabSide ASide, int AColor) {
  static const TEdgeLine Table[4][4] = {
      // Top.
      {{LB(0, -1), LT(0, 2), LT(2, 0), RT(-3, 0), RT(-2, 1)},
       {RT(-1, 2), RB(-1, -1)},
       {LB(1, -1), LT(1, 2), LT(2, 1), RT(-3, 1), RT(-2, 2), RB(-2, -1)},
       {}},
      // Bottom.
      {{LT(0, 0), LB(0, -3), LB(1, -2)},
       {LB(2, -1), RB(-3, -1), RB(-1, -3), RT(-1, 0)},
       {LT(1, 0), LB(1, -3)},
       {LB(2, -2), RB(-3, -2), RB(-2, -3), RT(-2, 0)}},
      // Left.
      {{LB(1, -2), LB(0, -3), LT(0, 2), LT(2, 0), RT(-1, 0)},
       {RB(-1, -1), LB(2, -1)},
       {RB(-1, -2), LB(2, -2), LB(1, -3), LT(1, 2), LT(2, 1), RT(-1, 1)},
       {}},
      // Right.
      {{LT(0, 0), RT(-3, 0), RT(-2, 1)},
       {RT(-1, 2), RB(-1, -3), RB(-3, -1), LB(0, -1)},
       {LT(0, 1), RT(-3, 1)},
       {RT(-2, 2), RB(-2, -3), RB(-3, -2), LB(0, -2)}},
  };
  return Table[ASide][AColor];
}

TcxTabPosition SideAsPosition(TcxTabSide ASide) {
  switch (ASide) {
    case tsBottom: return tpBottom;
    case tsLeft: return tpLeft;
    case tsRight: return tpRight;
    default: return tpTop;
  }
}

// R grown by APixels towards the page of a tab on ASide.
TRect GrowTowardsPage(const TRect& R, TcxTabPosition ASide, int APixels) {
  switch (ASide) {
    case tpBottom: return TRect{R.left, R.top - APixels, R.right, R.bottom};
    case tpLeft: return TRect{R.left, R.top, R.right + APixels, R.bottom};
    case tpRight: return TRect{R.left - APixels, R.top, R.right, R.bottom};
    default: return TRect{R.left, R.top, R.right, R.bottom + APixels};
  }
}

}  // namespace

void GetNativeTabBackgroundTurn(int AContentPosition, int& ATurn, bool& AMirror) {
  ATurn = 0;
  AMirror = false;
  switch (AContentPosition) {
    case 2: case 9: ATurn = 2; break;
    case 3: ATurn = 1; break;
    case 4: ATurn = 3; AMirror = true; break;
    case 5: case 10: AMirror = true; break;
    case 6: case 11: ATurn = 1; AMirror = true; break;
    case 7: ATurn = 3; break;
    case 12: ATurn = 2; AMirror = true; break;
    default: break;
  }
}

int GetNativeTabContentTurn(int AContentPosition) {
  switch (AContentPosition) {
    case 2: case 4: case 7: case 11: return 1;
    case 3: case 5: case 8: case 12: return 2;
    default: return 0;
  }
}

namespace {

// A rectangle of a W x H bitmap as it lies after the bitmap's turn.
TRect TurnRect(const TRect& R, int AWidth, int AHeight, int ATurn) {
  switch (ATurn) {
    case 1: return TRect{R.top, AWidth - R.right, R.bottom, AWidth - R.left};
    case 2: return TRect{AHeight - R.bottom, R.left, AHeight - R.top, R.right};
    default: return R;
  }
}

void FillWithParentBackground(TcxCustomTabControl* AControl, HDC DC, const TRect& R) {
  if (AControl->HandleAllocated()) DrawThemeParentBackground(AControl->Handle(), DC, &R);
}

void FillSolid(HDC DC, const TRect& R, TColor AColor) {
  TGdiObject<HBRUSH> Brush(CreateSolidBrush(ColorToRGB(AColor)));
  FillRect(DC, &R, Brush);
}

}  // namespace

// ---- TcxPCTabsPainter: class ---------------------------------------------------------------------------

bool TcxPCTabsPainter::TPainterClass::IsDefaultForLookAndFeel(TcxLookAndFeel* ALookAndFeel) const {
  const int Code = ALookAndFeel->GetPainterForThemeTypes({tokTab})->PainterStyleCode();
  return Code == cxStyleStandard || Code == cxStyleWinXP;
}

bool TcxPCTabsPainter::TPainterClass::IsDefaultForNativeStyle(TcxLookAndFeel* ALookAndFeel) const {
  return ALookAndFeel->GetNativeStyle();
}

std::unique_ptr<TcxPCCustomPainter> TcxPCTabsPainter::TPainterClass::Create(TcxCustomTabControl* AParent) const {
  return std::make_unique<TcxPCTabsPainter>(AParent);
}

TcxPCPainterClass TcxPCTabsPainter::Class() {
  static const TPainterClass Info;
  return &Info;
}

// ---- TcxPCTabsPainter: metrics --------------------------------------------------------------------------

TcxTabPosition TcxPCTabsPainter::TabSide(int AVisibleIndex) {
  return SideAsPosition(ParentInfo()->VisibleTabs(AVisibleIndex)->GetSide());
}

bool TcxPCTabsPainter::IsNativePainting() {
  TcxCustomTabControl* C = ParentControl();
  return !C->IsDestroying() && C->LookAndFeel()->GetNativeStyle() && AreThemesAvailable() &&
         OpenCachedTheme(tokTab) != 0;
}

int TcxPCTabsPainter::GetButtonHeight() { return IsNativePainting() ? 17 : 20; }

int TcxPCTabsPainter::GetButtonWidth(TcxPCNavigatorButton AButton) {
  if (!IsNativePainting()) return TcxPCStandardPainter::GetButtonWidth(AButton);
  if (AButton == nbGoDialog) {
    SIZE Size{};
    if (HTHEME Theme = OpenCachedTheme(tokSpin);
        Theme && GetThemePartSizeNoRect(Theme, nullptr, 2, 1, TS_TRUE, Size) == S_OK)
      return Size.cx;
  }
  return 17;
}

TcxPCNavigatorButtonState TcxPCTabsPainter::GetButtonGlyphOffset(TcxPCNavigatorButton AButton, TPoint& AOffset) {
  const TcxPCNavigatorButtonState State = ParentInfo()->NavigatorButtonState(AButton);
  const bool Vertical = IsVerticalControl();
  switch (AButton) {
    case nbTopLeft: AOffset = Vertical ? TPoint{5, 7} : TPoint{6, 5}; break;
    case nbBottomRight: AOffset = Vertical ? TPoint{5, 7} : TPoint{8, 5}; break;
    case nbClose: AOffset = TPoint{5, 5}; break;
    case nbGoDialog: AOffset = Vertical ? TPoint{6, 4} : TPoint{2, 8}; break;
  }
  if (State == nbsPressed) {
    ++AOffset.x;
    ++AOffset.y;
  }
  return State;
}

TcxRegionOperation TcxPCTabsPainter::GetTabClipRegionOperation(int AVisibleIndex) {
  return ParentInfo()->VisibleTabs(AVisibleIndex)->IsMainTab() ? roSet : roIntersect;
}

TColor TcxPCTabsPainter::GetTabColor(int AVisibleIndex) {
  TcxTab* Tab = ParentInfo()->VisibleTabs(AVisibleIndex);
  return Tab->RealEnabled() && Tab->Highlighted() ? TColor(clHighlight) : TColor(clBtnFace);
}

void TcxPCTabsPainter::GetTabCorrection(int AVisibleIndex, TRect& AOffsets) {
  AOffsets = cxEmptyRect;
  TcxTab* Tab = ParentInfo()->VisibleTabs(AVisibleIndex);
  if (!Tab->IsMainTab()) return;
  switch (Tab->GetSide()) {
    case tsTop: AOffsets = TRect{-2, -2, 2, 1}; break;
    case tsBottom: AOffsets = TRect{-2, -1, 2, 2}; break;
    case tsLeft: AOffsets = TRect{-2, -2, 1, 2}; break;
    case tsRight: AOffsets = TRect{-1, -2, 2, 2}; break;
  }
}

namespace {
bool IsMirroredContentPosition(int APosition) { return APosition == 5 || APosition == 7 || APosition == 10; }
}  // namespace

void TcxPCTabsPainter::GetTabImageMargins(int AVisibleIndex, TRect& AMargins) {
  TcxPCStandardPainter::GetTabImageMargins(AVisibleIndex, AMargins);
  if (IsMirroredContentPosition(ParentInfo()->VisibleTabs(AVisibleIndex)->GetContentPosition())) ++AMargins.bottom;
}

void TcxPCTabsPainter::GetTabTextMargins(int AVisibleIndex, TRect& AMargins) {
  TcxPCStandardPainter::GetTabTextMargins(AVisibleIndex, AMargins);
  if (IsMirroredContentPosition(ParentInfo()->VisibleTabs(AVisibleIndex)->GetContentPosition())) ++AMargins.bottom;
}

void TcxPCTabsPainter::GetTabTextOffsets(int AVisibleIndex, int& ABefore, int& AAfter) {
  if (!IsTabPressedLook(AVisibleIndex)) {
    ABefore = AAfter = 2;
  } else {
    ABefore = ParentControl()->Rotate() ? 3 : 4;
    AAfter = 4;
  }
  const int Position = ParentInfo()->VisibleTabs(AVisibleIndex)->GetContentPosition();
  if (Position == 3 || Position == 6 || Position == 11) std::swap(ABefore, AAfter);
}

void TcxPCTabsPainter::GetTabCompressedTextOffsets(int AVisibleIndex, int& ABefore, int& AAfter) {
  GetTabTextOffsets(AVisibleIndex, ABefore, AAfter);
}

void TcxPCTabsPainter::CalculateTabsArea(TcxPCNavigatorButtons AButtons, TcxPCTabsAreaInfo& AInfo) {
  TcxCustomTabControl* C = ParentControl();
  const bool Vertical = IsVerticalControl();
  const TcxPCNavigatorPosition P = C->NavigatorPosition();
  const int L = !C->MultiLine() && !C->NavigatorButtons().Empty() ? GetButtonsRegionLength(AButtons) : 0;
  // Whether the buttons sit at the end of the rows (right or bottom).
  const bool AtEnd = Vertical ? (P == npLeftBottom || P == npRightBottom) : (P == npRightTop || P == npRightBottom);
  const int W = C->Width(), H = C->Height();
  AInfo = TcxPCTabsAreaInfo{};
  TRect Bounds{0, 0, W, H};
  TRect Rows{0, 0, W, H};
  switch (C->TabPosition()) {
    case tpTop: Rows.top += 2; break;
    case tpBottom: Rows.bottom -= 2; break;
    case tpLeft: Rows.left += 2; break;
    case tpRight: Rows.right -= 2; break;
  }
  if (Vertical) {
    if (AtEnd) {
      Bounds.bottom -= L;
      Rows.bottom -= L + 2;
      Rows.top += 2;
    } else {
      Bounds.top += L;
      Rows.top += L + 2;
      Rows.bottom -= 2;
    }
  } else {
    if (AtEnd) {
      Bounds.right -= L;
      Rows.right -= L + 2;
      Rows.left += 2;
    } else {
      Bounds.left += L;
      Rows.left += L + 2;
      Rows.right -= 2;
    }
  }
  AInfo.TabsBounds = Bounds;
  AInfo.RowsStart = TPoint{Rows.left, Rows.top};
  AInfo.RowsEnd = TPoint{Rows.right, Rows.bottom};
  AInfo.RowLength = (Vertical ? H : W) - L - 4;
  AInfo.TopLeftRowsExtension = C->TabPosition() == tpTop || C->TabPosition() == tpLeft ? 1 : 0;
  AInfo.BottomRightRowsExtension = C->TabPosition() == tpBottom || C->TabPosition() == tpRight ? -1 : 0;
  AInfo.RowGroupsMinDistance = 0;
  CalculateButtonsPositions(AButtons);
}

void TcxPCTabsPainter::GetFrameBounds(TRect& AMargins) {
  TcxPCStandardPainter::GetFrameBounds(AMargins);
  if (!ParentControl()->HideTabs() && ParentControl()->RowCount() > 0) --AMargins.top;
}

void TcxPCTabsPainter::GetPageBounds(TRect& AMargins) {
  if (!IsNativePainting()) {
    TcxPCStandardPainter::GetPageBounds(AMargins);
    return;
  }
  TcxPCStandardPainter::GetPageBounds(AMargins);
  AMargins = TRect{AMargins.left - 2, AMargins.top - 2, AMargins.right - 2, AMargins.bottom - 2};
  TRect Pane;
  GetThemedPageMargins(Pane);
  // The pane's margins are given for screen sides; turned to top-tab terms.
  TRect M;
  switch (ParentControl()->TabPosition()) {
    case tpBottom: M = TRect{Pane.right, Pane.bottom, Pane.left, Pane.top}; break;
    case tpLeft: M = TRect{Pane.bottom, Pane.left, Pane.top, Pane.right}; break;
    case tpRight: M = TRect{Pane.top, Pane.right, Pane.bottom, Pane.left}; break;
    default: M = Pane; break;
  }
  AMargins = TRect{AMargins.left + M.left, AMargins.top + M.top, AMargins.right + M.right, AMargins.bottom + M.bottom};
}

void TcxPCTabsPainter::GetTabThemeParams(int AVisibleIndex, int& APart, int& AState) {
  TcxCustomTabControl* C = ParentControl();
  TcxTab* Tab = ParentInfo()->VisibleTabs(AVisibleIndex);
  const bool Active = Tab->IsMainTab();
  // A row's tabs follow each other in visible order: its neighbours tell where the tab sits.
  const int Count = ParentInfo()->VisibleTabCount();
  const bool MultiLine = C->MultiLine();
  const bool RowStart = AVisibleIndex == 0 || (MultiLine && ParentInfo()->VisibleTabs(AVisibleIndex - 1)->RowIndex() !=
                                                                Tab->RowIndex());
  const bool Simple = !MultiLine || C->RaggedRight();
  bool RowEnd = Simple ? AVisibleIndex == Count - 1
                       : AVisibleIndex == Count - 1 ||
                             ParentInfo()->VisibleTabs(AVisibleIndex + 1)->RowIndex() != Tab->RowIndex();
  if (Active && RowEnd && Simple) RowEnd = false;
  // Inactive: 2 at a row start, 1 in the middle, 3 at the end; active: 6, 5, 7.
  if (RowStart) APart = Active ? 6 : 2;
  else if (RowEnd) APart = Active ? 7 : 3;
  else APart = Active ? 5 : 1;
  AState = Active ? 3 : Tab->IsHotTrack() ? 2 : 1;
}

std::unique_ptr<TcxRegion> TcxPCTabsPainter::GetTabClipRegion(int AVisibleIndex) {
  TcxTab* Tab = ParentInfo()->VisibleTabs(AVisibleIndex);
  TRect R = Tab->GetVisibleBounds();
  if (Tab->IsMainTab()) R = GrowTowardsPage(R, TabSide(AVisibleIndex), 1);
  return TcxRegion::CreateFromRect(R);
}

TRect TcxPCTabsPainter::NativeTabRect(int AVisibleIndex) {
  TcxTab* Tab = ParentInfo()->VisibleTabs(AVisibleIndex);
  const TRect R = Tab->GetBounds();
  return Tab->IsMainTab() ? GrowTowardsPage(R, TabSide(AVisibleIndex), 1) : R;
}

// ---- TcxPCTabsPainter: drawing ---------------------------------------------------------------------------

void TcxPCTabsPainter::DrawTabs() {
  TcxCustomTabControl* C = ParentControl();
  int First, Last;
  C->GetShownTabRange(First, Last);
  const int Main = C->MainTabVisibleIndex();
  if (Main != -1 && Main >= std::max(First, 0) && Main <= Last &&
      !RectIsEmpty(ParentInfo()->VisibleTabs(Main)->GetVisibleBounds()))
    DrawTab(Main);
  for (int V = std::max(First, 0); V <= Last; ++V)
    if (V != Main && ParentInfo()->VisibleTabs(V)->IsShown()) DrawTab(V);
}

void TcxPCTabsPainter::DrawTabFrame(int AVisibleIndex) {
  TcxTab* Tab = ParentInfo()->VisibleTabs(AVisibleIndex);
  const TcxTabPosition Side = TabSide(AVisibleIndex);
  if (IsNativePainting()) {
    TBitmap* Bitmap = Tab->DrawingBitmap();
    const TRect Place = NativeTabRect(AVisibleIndex);
    if (Bitmap && !Bitmap->Empty()) {
      const int Turn = GetNativeTabContentTurn(Tab->GetContentPosition());
      const int W = Bitmap->Width(), H = Bitmap->Height();
      TcxCanvas::RotateBitmap(*Bitmap, Turn, false);
      FTabContentRects.TextRect = OffsetRectBy(TurnRect(FTabContentRects.TextRect, W, H, Turn), Place.left, Place.top);
      BitBlt(Canvas()->Handle(), Place.left, Place.top, RectWidth(Place), RectHeight(Place), Bitmap->Canvas()->Handle(),
             0, 0, SRCCOPY);
    }
    DrawTabFocusRect(AVisibleIndex, InflateRectBy(Place, -2, -2));
    Tab->FreeDrawingBitmap();
    return;
  }
  const TRect R = Tab->GetBounds();
  const bool Active = Tab->IsMainTab();
  TRect Fill = InflateRectBy(R, -2, -2);
  if (Active) Fill = GrowTowardsPage(Fill, Side, 2);
  Canvas()->FillRect(Fill, GetTabColor(AVisibleIndex));
  if (Active) {
    // Two pixels in on the three outer sides, one on the page side.
    TRect Focus = InflateRectBy(R, -2, -2);
    Focus = GrowTowardsPage(Focus, Side, 1);
    DrawTabFocusRect(AVisibleIndex, Focus);
  } else {
    TRect Band;
    switch (Side) {
      case tpBottom: Band = TRect{Fill.left, R.top, Fill.right, Fill.top}; break;
      case tpLeft: Band = TRect{Fill.right, Fill.top, R.right, Fill.bottom}; break;
      case tpRight: Band = TRect{R.left, Fill.top, Fill.left, Fill.bottom}; break;
      default: Band = TRect{Fill.left, Fill.bottom, Fill.right, R.bottom}; break;
    }
    Canvas()->FillRect(Band, ParentControl()->Color());
  }
  DrawTabEdges(AVisibleIndex);
}

void TcxPCTabsPainter::DrawTabEdges(int AVisibleIndex) {
  TcxTab* Tab = ParentInfo()->VisibleTabs(AVisibleIndex);
  const TRect R = Tab->GetBounds();
  static const TColor Colors[4] = {clBtnHighlight, cl3DLight, cl3DDkShadow, clBtnShadow};
  for (int I = 0; I < 4; ++I) DrawPolyline(EdgePoints(R, TabsEdge(Tab->GetSide(), I)), Colors[I]);
  if (Tab->IsMainTab()) DrawActiveTabBase(AVisibleIndex, R);
  DrawTabCorners(AVisibleIndex);
}

void TcxPCTabsPainter::DrawActiveTabBase(int AVisibleIndex, const TRect& R) {
  const TcxTabPosition Side = TabSide(AVisibleIndex);
  const bool Vertical = Side == tpLeft || Side == tpRight;
  const int First = Vertical ? R.top : R.left, Last = Vertical ? R.bottom : R.right;
  const int N = Last - First;
  if (N < 2) return;
  const bool Leading = First <= 0;
  const bool Trailing = Last >= (Vertical ? ParentControl()->Height() : ParentControl()->Width());
  std::vector<TColor> Colors(size_t(N), clBtnFace);
  if (Side == tpTop || Side == tpLeft) {
    Colors[0] = Leading ? TColor(clBtnHighlight) : TColor(cl3DLight);
    Colors[1] = cl3DLight;
    if (Trailing) {
      Colors[size_t(N - 2)] = clBtnShadow;
      Colors[size_t(N - 1)] = cl3DDkShadow;
    }
  } else {
    if (Leading) {
      Colors[0] = clBtnHighlight;
      Colors[1] = cl3DLight;
    }
    Colors[size_t(N - 2)] = clBtnShadow;
    Colors[size_t(N - 1)] = Trailing ? TColor(cl3DDkShadow) : TColor(clBtnShadow);
  }
  // The row or column just beyond the tab's page side.
  const int Across = Side == tpTop ? R.bottom : Side == tpBottom ? R.top - 1 : Side == tpLeft ? R.right : R.left - 1;
  for (int I = 0; I < N; ++I) {
    const int Along = First + I;
    if (Vertical) Canvas()->SetPixel(Across, Along, Colors[size_t(I)]);
    else Canvas()->SetPixel(Along, Across, Colors[size_t(I)]);
  }
}

void TcxPCTabsPainter::DrawTabCorners(int AVisibleIndex) {
  TcxTab* Tab = ParentInfo()->VisibleTabs(AVisibleIndex);
  const TRect R = Tab->GetBounds();
  const TColor Color = GetTabCornerColor();
  const std::vector<TPoint> TopLeft{{R.left, R.top + 1}, {R.left, R.top}, {R.left + 1, R.top}};
  const std::vector<TPoint> TopRight{{R.right - 2, R.top}, {R.right - 1, R.top}, {R.right - 1, R.top + 1}};
  const std::vector<TPoint> BottomLeft{{R.left, R.bottom - 2}, {R.left, R.bottom - 1}, {R.left + 1, R.bottom - 1}};
  const std::vector<TPoint> BottomRight{
      {R.right - 2, R.bottom - 1}, {R.right - 1, R.bottom - 1}, {R.right - 1, R.bottom - 2}};
  switch (Tab->GetSide()) {
    case tsTop:
      DrawPolyline(TopLeft, Color);
      DrawPolyline(TopRight, Color);
      break;
    case tsBottom:
      DrawPolyline(BottomLeft, Color);
      DrawPolyline(BottomRight, Color);
      break;
    case tsLeft:
      DrawPolyline(TopLeft, Color);
      DrawPolyline(BottomLeft, Color);
      break;
    case tsRight:
      DrawPolyline(TopRight, Color);
      DrawPolyline(BottomRight, Color);
      break;
  }
}

void TcxPCTabsPainter::SetTabContentRects(int AVisibleIndex, const TRect& AImageRect, const TRect& ATextRect) {
  TRect Image = AImageRect, Text = ATextRect;
  TcxTab* Tab = ParentInfo()->VisibleTabs(AVisibleIndex);
  if (IsNativePainting() && Tab->IsMainTab() && IsMirroredContentPosition(Tab->GetContentPosition())) {
    if (!RectIsEmpty(Image)) Image = OffsetRectBy(Image, 0, 1);
    if (!RectIsEmpty(Text)) Text = OffsetRectBy(Text, 0, 1);
  }
  TcxPCStandardPainter::SetTabContentRects(AVisibleIndex, Image, Text);
}

void TcxPCTabsPainter::RepaintTab(int AVisibleIndex, TcxTabChange AKind) {
  if (AKind == tcMainTab && !ParentInfo()->VisibleTabs(AVisibleIndex)->IsMainTab()) {
    InvalidateTabRowGroup(AVisibleIndex);
    return;
  }
  TcxPCStandardPainter::RepaintTab(AVisibleIndex, AKind);
}

// ---- TcxPCTabsPainter: native drawing ----------------------------------------------------------------------

void TcxPCTabsPainter::DrawNativeTabBackground(int AVisibleIndex) {
  TcxCustomTabControl* C = ParentControl();
  TcxTab* Tab = ParentInfo()->VisibleTabs(AVisibleIndex);
  const TRect R = NativeTabRect(AVisibleIndex);
  const TcxTabPosition Side = TabSide(AVisibleIndex);
  int W = RectWidth(R), H = RectHeight(R);
  if (Side == tpLeft || Side == tpRight) std::swap(W, H);
  if (W <= 0 || H <= 0) return;
  TBitmap* Bitmap = Tab->CreateDrawingBitmap();
  Bitmap->SetPixelFormat(pf32bit);
  Bitmap->SetSize(W, H);
  HDC DC = Bitmap->Canvas()->Handle();
  const TRect Whole{0, 0, W, H};
  if (C->TabPosition() != tpTop || (C->MultiLine() && C->ScrollOpposite()) || !FMemoryDC) {
    TWinControl* Parent = C->Parent();
    FillSolid(DC, Whole, Parent ? Parent->Color() : C->Color());
  } else {
    BitBlt(DC, 0, 0, W, H, FMemoryDC, R.left, R.top, SRCCOPY);
  }
  int Part, State;
  GetTabThemeParams(AVisibleIndex, Part, State);
  DrawThemeBackgroundRect(OpenCachedTheme(tokTab), DC, Part, State, Whole);
  int Turn;
  bool Mirror;
  GetNativeTabBackgroundTurn(Tab->GetContentPosition(), Turn, Mirror);
  TcxCanvas::RotateBitmap(*Bitmap, Turn, Mirror);
}

void TcxPCTabsPainter::DrawNavigatorButton(TcxPCNavigatorButton AButton, const TRect& R) {
  if (!IsNativePainting()) {
    TcxPCStandardPainter::DrawNavigatorButton(AButton, R);
    return;
  }
  TcxCustomTabControl* C = ParentControl();
  const bool Vertical = IsVerticalControl();
  const bool Close = AButton == nbClose;
  HTHEME Theme = OpenCachedTheme(Close ? tokWindow : tokSpin);
  int Part;
  switch (AButton) {
    case nbTopLeft: Part = Vertical ? 1 : 4; break;
    case nbBottomRight: Part = Vertical ? 2 : 3; break;
    case nbGoDialog: Part = 2; break;
    default: Part = 19; break;
  }
  static const int States[4] = {1, 3, 2, 4};  // normal, pressed, hot, disabled
  const TcxPCNavigatorButtonState ButtonState = ParentInfo()->NavigatorButtonState(AButton);
  const int State = States[std::min<int>(ButtonState, 3)];
  HDC DC = Canvas()->Handle();
  if (C->ParentBackground() && Theme && IsThemeBackgroundPartiallyTransparent(Theme, Part, State))
    FillWithParentBackground(C, DC, R);
  else
    Canvas()->FillRect(R, C->Color());
  if (Theme) DrawThemeBackgroundRect(Theme, DC, Part, State, R);
}

void TcxPCTabsPainter::DrawThemedPage(HDC DC, bool AOnControl) {
  TcxCustomTabControl* C = ParentControl();
  TRect R = GetFrameBoundsRect();
  if (RectIsEmpty(R)) return;
  TRect Pane;
  GetThemedPageMargins(Pane);
  R.right = std::max<int>(R.right, R.left + Pane.left + Pane.right);
  R.bottom = std::max<int>(R.bottom, R.top + Pane.top + Pane.bottom);
  HTHEME Theme = OpenCachedTheme(tokTab);
  if (AOnControl && C->ParentBackground() && Theme && IsThemeBackgroundPartiallyTransparent(Theme, cxTabPanePart, 0))
    FillWithParentBackground(C, DC, R);
  else
    FillSolid(DC, R, C->Color());
  if (Theme) DrawThemeBackgroundRect(Theme, DC, cxTabPanePart, 0, R);
  if (AOnControl) Canvas()->ExcludeClipRect(R);
}

void TcxPCTabsPainter::DrawPageArea() {
  if (!IsNativePainting()) {
    TcxPCStandardPainter::DrawPageArea();
    return;
  }
  DrawThemedPage(Canvas()->Handle(), true);
}

void TcxPCTabsPainter::PaintControl() {
  if (!IsNativePainting()) {
    TcxPCStandardPainter::PaintControl();
    return;
  }
  TcxCustomTabControl* C = ParentControl();
  HDC ControlDC = Canvas()->Handle();
  const int W = std::max(C->Width(), 1), H = std::max(C->Height(), 1);
  TOwnedDC Memory(CreateCompatibleDC(ControlDC));
  TGdiObject<HBITMAP> Bitmap(CreateCompatibleBitmap(ControlDC, W, H));
  TSelectObject Select(Memory, Bitmap);
  const TRect Whole{0, 0, W, H};
  if (C->ParentBackground()) FillWithParentBackground(C, Memory, Whole);
  else FillSolid(Memory, Whole, C->Color());
  DrawThemedPage(Memory, false);
  FMemoryDC = Memory;
  struct TReset {
    HDC& DC;
    ~TReset() { DC = nullptr; }
  } Reset{FMemoryDC};
  TcxPCStandardPainter::PaintControl();
}

// ---- TcxPCFlatPainter --------------------------------------------------------------------------------------

bool TcxPCFlatPainter::TPainterClass::IsDefaultForLookAndFeel(TcxLookAndFeel* ALookAndFeel) const {
  return ALookAndFeel->GetPainterForThemeTypes({tokTab})->PainterStyleCode() == cxStyleFlat;
}

std::unique_ptr<TcxPCCustomPainter> TcxPCFlatPainter::TPainterClass::Create(TcxCustomTabControl* AParent) const {
  return std::make_unique<TcxPCFlatPainter>(AParent);
}

TcxPCPainterClass TcxPCFlatPainter::Class() {
  static const TPainterClass Info;
  return &Info;
}

TColor TcxPCFlatPainter::GetTabCornerColor() { return ParentControl()->Color(); }

TcxPCNavigatorButtonState TcxPCFlatPainter::GetButtonGlyphOffset(TcxPCNavigatorButton AButton, TPoint& AOffset) {
  const TcxPCNavigatorButtonState State = TcxPCTabsPainter::GetButtonGlyphOffset(AButton, AOffset);
  --AOffset.x;
  --AOffset.y;
  return State;
}

std::unique_ptr<TcxRegion> TcxPCFlatPainter::GetTabClipRegion(int AVisibleIndex) {
  return TcxRegion::CreateFromRect(ParentInfo()->VisibleTabs(AVisibleIndex)->GetVisibleBounds());
}

void TcxPCFlatPainter::DrawTabEdges(int AVisibleIndex) {
  TcxTab* Tab = ParentInfo()->VisibleTabs(AVisibleIndex);
  const TRect R = Tab->GetBounds();
  const TColor Colors[4] = {clBtnHighlight, clBtnShadow, LightenColor(GetTabColor(AVisibleIndex), 85), clBtnFace};
  for (int I = 0; I < 4; ++I) {
    const TEdgeLine& Line = FlatEdge(Tab->GetSide(), I);
    if (!Line.empty()) DrawPolyline(EdgePoints(R, Line), Colors[I]);
  }
  DrawTabCorners(AVisibleIndex);
}

void TcxPCFlatPainter::DrawButtonFrame(TRect& R, TcxPCNavigatorButtonState AState) {
  if (IsNativePainting()) {
    TcxPCTabsPainter::DrawButtonFrame(R, AState);
    return;
  }
  const bool Pressed = AState == nbsPressed;
  Canvas()->DrawTwoColorFrame(R, Pressed ? clBtnShadow : clBtnHighlight, 1, cxBordersAll,
                              Pressed ? clBtnHighlight : clBtnShadow);
  R = InflateRectBy(R, -1, -1);
}

void TcxPCFlatPainter::DrawPageFrame(const TRect& AR) {
  TRect R = AR;
  const int Min = GetMinPageSize();
  if (RectWidth(R) < Min) R.right = R.left + Min;
  if (RectHeight(R) < Min) R.bottom = R.top + Min;
  DrawPolyline({{R.left, R.bottom - 2}, {R.left, R.top}, {R.right - 2, R.top}}, clBtnHighlight);
  DrawPolyline({{R.left, R.bottom - 1}, {R.right - 1, R.bottom - 1}, {R.right - 1, R.top}}, clBtnShadow);
}
