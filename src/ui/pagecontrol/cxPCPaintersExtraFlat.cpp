// The flat styles: ExtraFlat, UltraFlat and Office11. Tabs stand on a band across the control,
// only the active tab is outlined, and thin separators stand between inactive neighbours.

#include <algorithm>

#include "ui/foundation/cxLookAndFeelPainters.h"
#include "ui/foundation/cxLookAndFeels.h"
#include "ui/foundation/dxOffice11.h"
#include "ui/pagecontrol/cxPCInternal.h"
#include "ui/pagecontrol/cxPCPainters.h"

using namespace bx_ui_pagecontrol;

namespace {

TColor GLightTabColor = clBtnFace;

TcxTabPosition FlatSideAsPosition(TcxTabSide ASide) {
  switch (ASide) {
    case tsBottom: return tpBottom;
    case tsLeft: return tpLeft;
    case tsRight: return tpRight;
    default: return tpTop;
  }
}

// The side of a rectangle that faces the page of tabs at APosition, and the one away from it.
TcxBorder PageSideOf(TcxTabPosition APosition) {
  switch (APosition) {
    case tpBottom: return bTop;
    case tpLeft: return bRight;
    case tpRight: return bLeft;
    default: return bBottom;
  }
}

// The side of the page that faces tabs at APosition.
TcxBorder TabsSideOf(TcxTabPosition APosition) {
  switch (APosition) {
    case tpBottom: return bBottom;
    case tpLeft: return bLeft;
    case tpRight: return bRight;
    default: return bTop;
  }
}

// R grown by AOuter at its side away from the page and by APage at its page side.
TRect GrowAcross(const TRect& R, TcxTabPosition APosition, int AOuter, int APage) {
  switch (APosition) {
    case tpBottom: return TRect{R.left, R.top - APage, R.right, R.bottom + AOuter};
    case tpLeft: return TRect{R.left - AOuter, R.top, R.right + APage, R.bottom};
    case tpRight: return TRect{R.left - APage, R.top, R.right + AOuter, R.bottom};
    default: return TRect{R.left, R.top - AOuter, R.right, R.bottom + APage};
  }
}

// R shrunk by one pixel on its three sides away from the page.
TRect ShrinkOuterSides(const TRect& R, TcxTabPosition APosition) {
  switch (APosition) {
    case tpBottom: return TRect{R.left + 1, R.top, R.right - 1, R.bottom - 1};
    case tpLeft: return TRect{R.left + 1, R.top + 1, R.right, R.bottom - 1};
    case tpRight: return TRect{R.left, R.top + 1, R.right - 1, R.bottom - 1};
    default: return TRect{R.left + 1, R.top + 1, R.right - 1, R.bottom};
  }
}

}  // namespace

TColor LightTabColor() { return GLightTabColor; }

void ComputeLightTabColor() {
  const COLORREF Face = ColorToRGB(clBtnFace);
  auto Light = [](int AChannel) { return BYTE(AChannel >= 236 ? 255 : AChannel + 20); };
  GLightTabColor = TColor(RGB(Light(GetRValue(Face)), Light(GetGValue(Face)), Light(GetBValue(Face))));
}

// ---- TcxPCExtraFlatPainter: class and metrics ----------------------------------------------------------------

std::unique_ptr<TcxPCCustomPainter> TcxPCExtraFlatPainter::TPainterClass::Create(
    TcxCustomTabControl* AParent) const {
  return std::make_unique<TcxPCExtraFlatPainter>(AParent);
}

TcxPCPainterClass TcxPCExtraFlatPainter::Class() {
  static const TPainterClass Info;
  return &Info;
}

TcxTabPosition TcxPCExtraFlatPainter::TabSide(int AVisibleIndex) {
  return FlatSideAsPosition(ParentInfo()->VisibleTabs(AVisibleIndex)->GetSide());
}

bool TcxPCExtraFlatPainter::TabsShown() { return !ParentControl()->HideTabs() && ParentControl()->RowCount() > 0; }

void TcxPCExtraFlatPainter::GetTabImageMargins(int, TRect& AMargins) { AMargins = cxEmptyRect; }

void TcxPCExtraFlatPainter::GetTabTextMargins(int AVisibleIndex, TRect& AMargins) {
  const int Position = ParentInfo()->VisibleTabs(AVisibleIndex)->GetContentPosition();
  const bool Mirrored = Position == 5 || Position == 7 || Position == 10;
  AMargins = TRect{0, Mirrored ? 0 : 2, 0, 0};
}

void TcxPCExtraFlatPainter::GetTabTextOffsets(int AVisibleIndex, int& ABefore, int& AAfter) {
  ABefore = AAfter = ParentInfo()->VisibleTabs(AVisibleIndex)->IsMainTab() ? 3 : 2;
}

void TcxPCExtraFlatPainter::GetTabCompressedTextOffsets(int AVisibleIndex, int& ABefore, int& AAfter) {
  GetTabTextOffsets(AVisibleIndex, ABefore, AAfter);
}

void TcxPCExtraFlatPainter::GetTabCorrection(int AVisibleIndex, TRect& AOffsets) {
  AOffsets = ParentInfo()->VisibleTabs(AVisibleIndex)->IsMainTab() ? TRect{-1, -1, 1, 1} : cxEmptyRect;
}

TColor TcxPCExtraFlatPainter::GetTabColor(int AVisibleIndex) {
  TcxTab* Tab = ParentInfo()->VisibleTabs(AVisibleIndex);
  if (Tab->Highlighted()) return clHighlight;
  return Tab->IsMainTab() ? TColor(clBtnFace) : LightTabColor();
}

TColor TcxPCExtraFlatPainter::GetPageColor() {
  const int Main = ParentInfo()->MainTabVisibleIndex();
  return Main == -1 ? TColor(clBtnFace) : ParentInfo()->PageColor(Main);
}

int TcxPCExtraFlatPainter::GetButtonsDistance(TcxPCNavigatorButton AButton1, TcxPCNavigatorButton AButton2) {
  const bool GoAndArrow = (AButton1 == nbGoDialog && (AButton2 == nbTopLeft || AButton2 == nbBottomRight)) ||
                          (AButton2 == nbGoDialog && (AButton1 == nbTopLeft || AButton1 == nbBottomRight));
  return GoAndArrow ? 0 : 3;
}

int TcxPCExtraFlatPainter::GetButtonsRegionEndOffset() { return HasFrameAroundRows() ? GetFrameWidth() + 1 : 1; }

TColor TcxPCExtraFlatPainter::GetButtonColor(TcxPCNavigatorButtonState AState) {
  return AState == nbsHotTrack || AState == nbsPressed ? TColor(clBtnFace) : LightTabColor();
}

TColor TcxPCExtraFlatPainter::GetButtonGlyphColor(TcxPCNavigatorButtonState AState) {
  if (!ParentControl()->Enabled() || AState == nbsDisabled) return clBtnShadow;
  return AState == nbsPressed ? TColor(clBtnHighlight) : TColor(clBtnText);
}

TcxPCButtonDrawParams TcxPCExtraFlatPainter::GetButtonDrawParams(TcxPCNavigatorButton AButton) {
  const TcxPCNavigatorButtonState State = ParentInfo()->NavigatorButtonState(AButton);
  TcxPCButtonDrawParams Params;
  Params.PenColor = Params.BrushColor = GetButtonGlyphColor(State);
  // A disabled arrow is hollow: filled with the light tab colour inside its outline.
  if (!ParentControl()->Enabled() || State == nbsDisabled) Params.BrushColor = LightTabColor();
  Params.Enabled = true;
  Params.SmallCloseGlyph = true;
  return Params;
}

TcxPCNavigatorButtonState TcxPCExtraFlatPainter::GetButtonGlyphOffset(TcxPCNavigatorButton AButton,
                                                                      TPoint& AOffset) {
  const TcxPCNavigatorButtonState State = ParentInfo()->NavigatorButtonState(AButton);
  const bool Vertical = IsVerticalControl();
  switch (AButton) {
    case nbTopLeft: AOffset = Vertical ? TPoint{2, 5} : TPoint{5, 2}; break;
    case nbBottomRight: AOffset = Vertical ? TPoint{2, 3} : TPoint{3, 2}; break;
    case nbClose: AOffset = Vertical ? TPoint{3, 2} : TPoint{2, 3}; break;
    case nbGoDialog: AOffset = TPoint{3, 4}; break;
  }
  if (State == nbsPressed) ++AOffset.y;
  return State;
}

void TcxPCExtraFlatPainter::DrawButtonFrame(TRect& R, TcxPCNavigatorButtonState AState) {
  if (AState != nbsHotTrack && AState != nbsPressed) return;
  Draw3DFrame(R, AState == nbsPressed, true);
  R = InflateRectBy(R, -1, -1);
}

namespace {
int FlatImagePart(TcxPCCustomPainter* APainter, int AImageBorder) {
  const TSize Size = APainter->GetImageSize();
  return Size.cx > 0 ? Size.cx + 2 * AImageBorder + 4 : 0;
}
}  // namespace

int TcxPCExtraFlatPainter::GetMinTabNormalWidth() { return FlatImagePart(this, ParentControl()->ImageBorder()); }

int TcxPCExtraFlatPainter::CalculateTabNormalWidth(TcxTab* ATab) {
  TcxCustomTabControl* C = ParentControl();
  if (C->TabWidth() > 0) return std::max<int>(C->TabWidth(), GetMinTabNormalWidth());
  int Width = FlatImagePart(this, C->ImageBorder());
  Width += ATab->Caption().empty() ? 12 : GetTabCaptionExtent(ATab, ATab->Caption()).cx + 9;
  return std::max(Width, GetMinTabNormalWidth());
}

int TcxPCExtraFlatPainter::CalculateTabNormalHeight() {
  return std::max({GetTabContentHeight(), 17, int(ParentControl()->TabHeight()) - 4});
}

TPoint TcxPCExtraFlatPainter::GetTabsDistance() {
  const TPoint D{GetTabSeparatorWidth(), GetRowBandDepth() + 3};
  return ParentControl()->Rotate() ? SwapTabsDistance(D) : D;
}

void TcxPCExtraFlatPainter::GetTabSeparatorInsets(int& ALeading, int& ATrailing) {
  const TcxTabPosition P = ParentControl()->TabPosition();
  if (P == tpBottom || P == tpRight) {
    ALeading = 2;
    ATrailing = 0;
  } else {
    ALeading = ATrailing = 1;
  }
}

// ---- Tabs area and page geometry ---------------------------------------------------------------------------

void TcxPCExtraFlatPainter::CalculateTabsArea(TcxPCNavigatorButtons AButtons, TcxPCTabsAreaInfo& AInfo) {
  TcxCustomTabControl* C = ParentControl();
  const TcxTabPosition Position = C->TabPosition();
  const bool Vertical = IsVerticalControl();
  const TcxPCNavigatorPosition NP = C->NavigatorPosition();
  const int L = AButtons.Empty() ? 0 : GetButtonsRegionLength(AButtons);
  TRect Margins{6, 3, 6, 0};
  if (HasFrameAroundRows()) {
    Margins.top += GetFrameWidth();
    Margins.bottom += GetFrameWidth();
  }
  const TRect Rows = CalculateRectFromMargins(TRect{0, 0, C->Width(), C->Height()}, Margins, Position);
  TPoint Start{Rows.left, Rows.top}, End{Rows.right, Rows.bottom};
  if (Vertical) {
    if (NP == npLeftTop || NP == npRightTop) Start.y += L;
    else End.y -= L;
  } else {
    if (NP == npLeftTop || NP == npLeftBottom) Start.x += L;
    else End.x -= L;
  }
  AInfo = TcxPCTabsAreaInfo{};
  AInfo.RowsStart = Start;
  AInfo.RowsEnd = End;
  AInfo.RowLength = (Vertical ? C->Height() : C->Width()) - L - 12;
  AInfo.TabsBounds = CalculateRectFromMargins(TRect{Start.x, Start.y, End.x, End.y}, TRect{-1, -1, -1, 0}, Position);
  AInfo.TopLeftRowsExtension = Position == tpTop || Position == tpLeft ? 1 : 0;
  AInfo.BottomRightRowsExtension = Position == tpBottom || Position == tpRight ? -1 : 0;
  AInfo.RowGroupsMinDistance = GetTabsDistance().y - 1;
  CalculateButtonsPositions(AButtons);
}

void TcxPCExtraFlatPainter::AdjustPageBounds(TRect& AMargins) {
  if (IsFramePainted() && TabsShown()) --AMargins.top;
}

void TcxPCExtraFlatPainter::GetPageBounds(TRect& AMargins) {
  TcxPCStandardPainter::GetPageBounds(AMargins);
  if (TabsShown()) AMargins.top += 2;
  AdjustPageBounds(AMargins);
}

void TcxPCExtraFlatPainter::GetFrameBounds(TRect& AMargins) {
  TcxPCStandardPainter::GetFrameBounds(AMargins);
  if (TabsShown() && ParentInfo()->HasOppositeRows()) AMargins.bottom += 3;
}

TRect TcxPCExtraFlatPainter::GetPageStripBounds() {
  if (!TabsShown()) return cxEmptyRect;
  const TRect P = GetPageBoundsRect(), F = GetFrameBoundsRect();
  switch (ParentControl()->TabPosition()) {
    case tpBottom: return TRect{F.left, P.bottom, F.right, P.bottom + 2};
    case tpLeft: return TRect{P.left - 2, F.top, P.left, F.bottom};
    case tpRight: return TRect{P.right, F.top, P.right + 2, F.bottom};
    default: return TRect{F.left, P.top - 2, F.right, P.top};
  }
}

TRect TcxPCExtraFlatPainter::GetTabBandBounds(int AVisibleIndex, bool ANormal) {
  TcxTab* Tab = ParentInfo()->VisibleTabs(AVisibleIndex);
  const TcxTabPosition Side = TabSide(AVisibleIndex);
  if (ANormal || !Tab->IsMainTab()) return GrowAcross(Tab->GetNormalBounds(), Side, 3, GetRowBandDepth());
  return ShrinkOuterSides(Tab->GetBounds(), Side);
}

TRect TcxPCExtraFlatPainter::RowBandBounds(int AFirstVisibleIndex) {
  TRect R = GetTabBandBounds(AFirstVisibleIndex, true);
  TcxCustomTabControl* C = ParentControl();
  const int Inset = HasFrameAroundRows() ? 1 : 0;
  if (IsVerticalControl()) {
    R.top = Inset;
    R.bottom = C->Height() - Inset;
  } else {
    R.left = Inset;
    R.right = C->Width() - Inset;
  }
  return R;
}

int TcxPCExtraFlatPainter::ActiveRowPosition() {
  TcxCustomTabControl* C = ParentControl();
  const int Main = C->MainTabVisibleIndex();
  if (Main != -1) return ParentInfo()->VisibleTabs(Main)->RowPosition();
  const TcxTabPosition P = C->TabPosition();
  return P == tpTop || P == tpLeft ? C->RowCount() - 1 : 0;
}

// ---- Painting ----------------------------------------------------------------------------------------------

void TcxPCExtraFlatPainter::PaintTabControl() {
  DrawPageArea();
  if (!ParentControl()->HideTabs()) {
    DrawNavigatorButtons();
    DrawTabs();
  }
}

void TcxPCExtraFlatPainter::DrawPageArea() {
  const TRect Strip = GetPageStripBounds();
  if (!RectIsEmpty(Strip)) Canvas()->FillRect(Strip, GetPageStripColor());
  TcxPCStandardPainter::DrawPageArea();
}

void TcxPCExtraFlatPainter::DrawFrame() {
  TRect R = GetFrameBoundsRect();
  std::vector<TcxBorder> Sides{bLeft, bTop, bRight, bBottom};
  if (TabsShown()) Sides.erase(std::find(Sides.begin(), Sides.end(), TabsSideOf(ParentControl()->TabPosition())));
  std::vector<TColor> Colors;
  for (TcxBorder Side : Sides)
    Colors.push_back(Side == bLeft || Side == bTop ? TColor(clBtnHighlight) : TColor(clBtnShadow));
  DrawSideLines(*Canvas(), R, Sides, Colors, false);
}

void TcxPCExtraFlatPainter::DrawTabs() {
  TcxCustomTabControl* C = ParentControl();
  std::vector<std::pair<int, int>> Rows;
  C->GetLineIndexBounds(Rows);
  const int Main = C->MainTabVisibleIndex();
  int First, Last;
  C->GetShownTabRange(First, Last);
  const bool Vertical = IsVerticalControl();
  const bool TopToBottom = C->Options().Contains(pcoTopToBottomText);
  for (int Row = 0; Row < int(Rows.size()); ++Row) {
    const auto [F, L] = Rows[size_t(Row)];
    if (F == -1) continue;
    SaveClipRegion();
    // The content rectangles of the row's tabs drawn by the event, kept until the row is done.
    std::vector<std::pair<int, TcxPCTabContentRects>> ByEvent;
    for (int V = F; V <= L; ++V) {
      TcxTab* Tab = ParentInfo()->VisibleTabs(V);
      if (!Tab->IsShown() || Tab->RowPosition() != Row) continue;
      DrawTab(V);
      if (IsTabDrawnByEvent(V)) ByEvent.push_back({V, FTabContentRects});
      // The separator after the tab.
      const int Next = V + 1;
      if (Next > Last || V == Main || Next == Main) continue;
      TcxTab* NextTab = ParentInfo()->VisibleTabs(Next);
      if (NextTab->RowPosition() != Row) continue;
      const TRect R = Tab->GetBounds();
      int Leading, Trailing;
      GetTabSeparatorInsets(Leading, Trailing);
      const int W = GetTabSeparatorWidth();
      TRect S;
      if (!Vertical) {
        const bool Before = C->Rotate() && TopToBottom;
        S = Before ? TRect{R.left - W, R.top + Leading, R.left, R.bottom - Trailing}
                   : TRect{R.right, R.top + Leading, R.right + W, R.bottom - Trailing};
      } else {
        const bool Before = !C->Rotate() && !TopToBottom;
        S = Before ? TRect{R.left + Leading, R.top - W, R.right - Trailing, R.top}
                   : TRect{R.left + Leading, R.bottom, R.right - Trailing, R.bottom + W};
      }
      FillTabSeparator(S);
    }
    const TRect Band = RowBandBounds(F);
    DrawRowBand(Band, Row);
    FillTabBand(*Canvas(), Band, -1);
    RestoreClipRegion();
    for (const auto& [V, Rects] : ByEvent) {
      FTabContentRects = Rects;
      DoDrawTabEx(V);
    }
    Canvas()->ExcludeClipRect(Band);
  }
}

void TcxPCExtraFlatPainter::DrawTabFrame(int AVisibleIndex) {
  TcxTab* Tab = ParentInfo()->VisibleTabs(AVisibleIndex);
  TRect R = Tab->GetBounds();
  if (Tab->IsMainTab()) DrawActiveTabBorder(R);
  if (!IsTabDrawnByEvent(AVisibleIndex)) FillTabBand(*Canvas(), R, AVisibleIndex);
  if (Tab->IsMainTab()) DrawTabFocusRect(AVisibleIndex, GetActiveTabFocusBounds(AVisibleIndex));
}

void TcxPCExtraFlatPainter::GetActiveTabBorderColors(TColor& AFirst, TColor& ASecond) {
  AFirst = clWhite;
  ASecond = clBlack;
}

void TcxPCExtraFlatPainter::DrawActiveTabBorder(TRect& R) {
  const TcxTabPosition P = ParentControl()->TabPosition();
  TColor First, Second;
  GetActiveTabBorderColors(First, Second);
  std::vector<TcxBorder> Sides;
  switch (P) {
    case tpBottom: Sides = {bLeft, bBottom, bRight}; break;
    case tpLeft: Sides = {bTop, bLeft, bBottom}; break;
    case tpRight: Sides = {bTop, bRight, bBottom}; break;
    default: Sides = {bLeft, bTop, bRight}; break;
  }
  std::vector<TColor> Colors;
  for (TcxBorder Side : Sides) Colors.push_back(Side == bLeft || Side == bTop ? First : Second);
  const TPoint Corner{R.left, R.top};
  DrawSideLines(*Canvas(), R, Sides, Colors, false);
  if (P == tpBottom || P == tpRight) Canvas()->SetPixel(Corner.x, Corner.y, Second);
}

TRect TcxPCExtraFlatPainter::GetActiveTabFocusBounds(int AVisibleIndex) {
  TRect R = ParentInfo()->VisibleTabs(AVisibleIndex)->GetBounds();
  switch (TabSide(AVisibleIndex)) {
    case tpBottom: return TRect{R.left + 1, R.top - 1, R.right - 1, R.bottom - 1};
    case tpLeft: return TRect{R.left, R.top, R.right + 1, R.bottom - 1};
    case tpRight: return TRect{R.left - 1, R.top + 1, R.right - 1, R.bottom - 1};
    default: return TRect{R.left, R.top, R.right - 1, R.bottom + 1};
  }
}

void TcxPCExtraFlatPainter::FillTabBand(TcxCanvas& ACanvas, const TRect& R, int AVisibleIndex) {
  ACanvas.FillRect(R, AVisibleIndex == -1 ? LightTabColor() : GetTabColor(AVisibleIndex));
}

void TcxPCExtraFlatPainter::FillTabSeparator(const TRect& R) {
  Canvas()->FillRect(R, clBtnShadow);
  Canvas()->ExcludeClipRect(R);
}

void TcxPCExtraFlatPainter::DrawRowBand(const TRect& AR, int) {
  TRect R = AR;
  const TcxTabPosition P = ParentControl()->TabPosition();
  const TcxBorder Side = PageSideOf(P);
  const TColor Last = P == tpTop || P == tpLeft ? TColor(clWhite) : TColor(clBlack);
  DrawSideLines(*Canvas(), R, {Side, Side, Side}, {clBtnFace, clBtnFace, Last}, true);
}

void TcxPCExtraFlatPainter::RepaintTab(int AVisibleIndex, TcxTabChange AKind) {
  TcxTab* Tab = ParentInfo()->VisibleTabs(AVisibleIndex);
  if (IsTabTextVertical(ParentControl())) Tab->FreeCaptionBitmap();
  if (AKind == tcMainTab && !Tab->IsMainTab()) InvalidateTabRowGroup(AVisibleIndex);
  else InvalidateTab(AVisibleIndex);
}

// ---- TcxPCUltraFlatPainter ---------------------------------------------------------------------------------

bool TcxPCUltraFlatPainter::TPainterClass::IsDefaultForLookAndFeel(TcxLookAndFeel* ALookAndFeel) const {
  return ALookAndFeel->GetPainterForThemeTypes({tokTab})->PainterStyleCode() == cxStyleUltraFlat;
}

std::unique_ptr<TcxPCCustomPainter> TcxPCUltraFlatPainter::TPainterClass::Create(
    TcxCustomTabControl* AParent) const {
  return std::make_unique<TcxPCUltraFlatPainter>(AParent);
}

TcxPCPainterClass TcxPCUltraFlatPainter::Class() {
  static const TPainterClass Info;
  return &Info;
}

TRect TcxPCUltraFlatPainter::GetActiveTabFocusBounds(int AVisibleIndex) {
  return ShrinkOuterSides(ParentInfo()->VisibleTabs(AVisibleIndex)->GetBounds(), TabSide(AVisibleIndex));
}

void TcxPCUltraFlatPainter::GetTabSeparatorInsets(int& ALeading, int& ATrailing) { ALeading = ATrailing = 2; }

void TcxPCUltraFlatPainter::GetActiveTabBorderColors(TColor& AFirst, TColor& ASecond) {
  AFirst = ASecond = clBlack;
}

void TcxPCUltraFlatPainter::DrawRowBand(const TRect& AR, int ARow) {
  TRect R = AR;
  const TcxBorder Side = PageSideOf(ParentControl()->TabPosition());
  if (ARow == ActiveRowPosition())
    DrawSideLines(*Canvas(), R, {Side, Side, Side}, {clBtnFace, clBtnFace, clBlack}, true);
  else
    DrawSideLines(*Canvas(), R, {Side, Side, Side}, {clBtnFace, clBlack, clBtnFace}, true);
}

int TcxPCUltraFlatPainter::GetButtonWidth(TcxPCNavigatorButton AButton) {
  switch (AButton) {
    case nbGoDialog: return 11;
    case nbClose: return 14;
    default: return 15;
  }
}

int TcxPCUltraFlatPainter::GetButtonsDistance(TcxPCNavigatorButton AButton1, TcxPCNavigatorButton AButton2) {
  return AButton1 == nbClose || AButton2 == nbClose ? 3 : 1;
}

TColor TcxPCUltraFlatPainter::GetButtonColor(TcxPCNavigatorButtonState AState) {
  switch (AState) {
    case nbsHotTrack: return clBtnFace;
    case nbsPressed: return clBtnShadow;
    default: return LightTabColor();
  }
}

TcxPCButtonDrawParams TcxPCUltraFlatPainter::GetButtonDrawParams(TcxPCNavigatorButton AButton) {
  TcxPCButtonDrawParams Params;
  Params.PenColor = Params.BrushColor = GetButtonGlyphColor(ParentInfo()->NavigatorButtonState(AButton));
  Params.Enabled = ParentControl()->Enabled();
  Params.SmallCloseGlyph = true;
  return Params;
}

TcxPCNavigatorButtonState TcxPCUltraFlatPainter::GetButtonGlyphOffset(TcxPCNavigatorButton AButton,
                                                                      TPoint& AOffset) {
  return TcxPCStandardPainter::GetButtonGlyphOffset(AButton, AOffset);
}

void TcxPCUltraFlatPainter::DrawButtonFrame(TRect& R, TcxPCNavigatorButtonState AState) {
  Canvas()->FrameRect(R, AState == nbsHotTrack || AState == nbsPressed ? TColor(clBlack) : TColor(clBtnShadow));
  R = InflateRectBy(R, -1, -1);
}

void TcxPCUltraFlatPainter::DrawFrame() {
  TRect R = GetFrameBoundsRect();
  std::vector<TcxBorder> Sides{bLeft, bTop, bRight, bBottom};
  if (TabsShown()) Sides.erase(std::find(Sides.begin(), Sides.end(), TabsSideOf(ParentControl()->TabPosition())));
  DrawSideLines(*Canvas(), R, Sides, std::vector<TColor>(Sides.size(), clBtnShadow), false);
}

// ---- TcxPCOffice11Painter ----------------------------------------------------------------------------------

bool TcxPCOffice11Painter::TPainterClass::IsDefaultForLookAndFeel(TcxLookAndFeel* ALookAndFeel) const {
  return ALookAndFeel->GetPainterForThemeTypes({tokTab})->PainterStyleCode() == cxStyleOffice11;
}

std::unique_ptr<TcxPCCustomPainter> TcxPCOffice11Painter::TPainterClass::Create(
    TcxCustomTabControl* AParent) const {
  return std::make_unique<TcxPCOffice11Painter>(AParent);
}

TcxPCPainterClass TcxPCOffice11Painter::Class() {
  static const TPainterClass Info;
  return &Info;
}

TColor TcxPCOffice11Painter::GetOffice11BorderColor() { return Office11BorderColor(); }

void TcxPCOffice11Painter::GetTabSeparatorInsets(int& ALeading, int& ATrailing) {
  const TcxTabPosition P = ParentControl()->TabPosition();
  if (P == tpBottom || P == tpRight) {
    ALeading = 3;
    ATrailing = -1;
  } else {
    ALeading = 0;
    ATrailing = 2;
  }
}

void TcxPCOffice11Painter::GradientEnds(TColor A1, TColor A2, TColor& AFrom, TColor& ATo) {
  if (ParentControl()->Options().Contains(pcoGradient)) {
    AFrom = A1;
    ATo = A2;
  } else {
    AFrom = ATo = BlendColorsPercent(A1, A2, 50);
  }
}

void TcxPCOffice11Painter::FillGradient(TcxCanvas& ACanvas, const TRect& R, TColor AFrom, TColor ATo) {
  GradientFillRect(ACanvas.Handle(), R, AFrom, IsVerticalControl(), ATo);
}

TColor TcxPCOffice11Painter::GetPageStripColor() {
  const TcxTabPosition P = ParentControl()->TabPosition();
  if (!ParentControl()->Options().Contains(pcoGradient))
    return BlendColorsPercent(Office11SelectedColor1(), Office11SelectedColor2(), 50);
  return P == tpBottom || P == tpRight ? Office11SelectedColor1() : Office11SelectedColor2();
}

TRect TcxPCOffice11Painter::GetPageStripBounds() {
  if (!TabsShown()) return cxEmptyRect;
  const TRect F = GetFrameBoundsRect();
  switch (ParentControl()->TabPosition()) {
    case tpBottom: return TRect{F.left, F.bottom - 2, F.right, F.bottom};
    case tpLeft: return TRect{F.left, F.top, F.left + 2, F.bottom};
    case tpRight: return TRect{F.right - 2, F.top, F.right, F.bottom};
    default: return TRect{F.left, F.top, F.right, F.top + 2};
  }
}

TColor TcxPCOffice11Painter::GetButtonGlyphColor(TcxPCNavigatorButtonState AState) {
  return AState == nbsDisabled || !ParentControl()->Enabled() ? Office11DisabledTextColor() : Office11TextColor();
}

bool TcxPCOffice11Painter::NeedsRedrawOnResize() {
  const TcxPCOptions O = ParentControl()->Options();
  return O.Contains(pcoGradient) && O.Contains(pcoGradientClientArea);
}

bool TcxPCOffice11Painter::IsTabDrawnByEvent(int AVisibleIndex) {
  TcxTab* Tab = ParentInfo()->VisibleTabs(AVisibleIndex);
  return !Tab->IsMainTab() && !Tab->Highlighted();
}

void TcxPCOffice11Painter::AdjustPageBounds(TRect& AMargins) {
  if (!IsFramePainted() && TabsShown() && ParentInfo()->HasOppositeRows()) ++AMargins.bottom;
}

void TcxPCOffice11Painter::DrawPageArea() {
  if (!IsFramePainted() && TabsShown() && ParentInfo()->HasOppositeRows()) {
    const TRect P = GetPageBoundsRect();
    TRect Line;
    switch (ParentControl()->TabPosition()) {
      case tpBottom: Line = TRect{P.left, P.top - 1, P.right, P.top}; break;
      case tpLeft: Line = TRect{P.right, P.top, P.right + 1, P.bottom}; break;
      case tpRight: Line = TRect{P.left - 1, P.top, P.left, P.bottom}; break;
      default: Line = TRect{P.left, P.bottom, P.right, P.bottom + 1}; break;
    }
    Canvas()->FillRect(Line, GetOffice11BorderColor());
  }
  TcxPCExtraFlatPainter::DrawPageArea();
}

void TcxPCOffice11Painter::DrawFrame() {
  Canvas()->FrameRect(InflateRectBy(GetPageBoundsRect(), 1, 1), GetOffice11BorderColor());
}

void TcxPCOffice11Painter::FillPageArea() {
  TWinControl* Page = ParentInfo()->ActivePage();
  const TRect R = GetPageBoundsRect();
  if (Page && !Page->ParentColor()) {
    Canvas()->FillRect(R, Page->Color());
    return;
  }
  const TcxPCOptions O = ParentControl()->Options();
  if (O.Contains(pcoGradient) && O.Contains(pcoGradientClientArea))
    FillGradient(*Canvas(), R, Office11BackgroundColor1(), Office11BackgroundColor2());
  else
    Canvas()->FillRect(R, BlendColorsPercent(Office11BackgroundColor1(), Office11BackgroundColor2(), 50));
}

void TcxPCOffice11Painter::FillTabBand(TcxCanvas& ACanvas, const TRect& R, int AVisibleIndex) {
  TColor From, To;
  TcxTab* Tab = AVisibleIndex == -1 ? nullptr : ParentInfo()->VisibleTabs(AVisibleIndex);
  if (Tab && Tab->IsMainTab()) {
    GradientEnds(Office11SelectedColor1(), Office11SelectedColor2(), From, To);
  } else if (Tab && Tab->Highlighted()) {
    From = To = clHighlight;
  } else {
    GradientEnds(Office11BackgroundColor1(), Office11BackgroundColor2(), From, To);
  }
  FillGradient(ACanvas, R, From, To);
}

void TcxPCOffice11Painter::FillTabSeparator(const TRect& R) {
  const TRect First{R.left, R.top, R.right - 1, R.bottom - 1};
  const TRect Second = OffsetRectBy(First, 1, 1);
  Canvas()->FillRect(First, Office11SeparatorColor1());
  Canvas()->ExcludeClipRect(First);
  Canvas()->FillRect(Second, Office11SeparatorColor2());
  Canvas()->ExcludeClipRect(Second);
}

void TcxPCOffice11Painter::DrawRowBand(const TRect& AR, int) {
  TRect R = AR;
  DrawSideLines(*Canvas(), R, {PageSideOf(ParentControl()->TabPosition())}, {GetOffice11BorderColor()}, true);
}

void TcxPCOffice11Painter::GetActiveTabBorderColors(TColor& AFirst, TColor& ASecond) {
  AFirst = ASecond = GetOffice11BorderColor();
}

void TcxPCOffice11Painter::DrawButtonFrame(TRect& R, TcxPCNavigatorButtonState AState) {
  const bool Enabled = ParentControl()->Enabled() && AState != nbsDisabled;
  Canvas()->FrameRect(R, Enabled ? GetOffice11BorderColor() : Office11DisabledTextColor());
  R = InflateRectBy(R, -1, -1);
}

void TcxPCOffice11Painter::FillButton(const TRect& R, TcxPCNavigatorButtonState AState) {
  if (!SetClipRect(R, true)) return;
  TcxCustomTabControl* C = ParentControl();
  std::vector<std::pair<int, int>> Rows;
  C->GetLineIndexBounds(Rows);
  const TRect Band = !Rows.empty() && Rows[0].first != -1 ? RowBandBounds(Rows[0].first) : R;
  TColor From, To;
  switch (AState) {
    case nbsPressed:
      GradientEnds(Office11PressedColor1(), Office11PressedColor2(), From, To);
      FillGradient(*Canvas(), Band, From, To);
      break;
    case nbsHotTrack:
      GradientEnds(Office11SelectedColor1(), Office11SelectedColor2(), From, To);
      FillGradient(*Canvas(), Band, From, To);
      break;
    default: FillTabBand(*Canvas(), Band, -1); break;
  }
  RestoreClipRegion();
}

void TcxPCOffice11Painter::PrepareTabTextBitmap(TBitmap* ABitmap, const TRect& ARect, int AVisibleIndex) {
  if (AVisibleIndex < 0 || AVisibleIndex >= ParentInfo()->VisibleTabCount()) return;
  TcxCanvas BitmapCanvas(ABitmap->Canvas());
  const TcxTabPosition Side = TabSide(AVisibleIndex);
  TRect Band = GetTabBandBounds(AVisibleIndex, false);
  switch (Side) {
    case tpBottom: Band.top += GetRowBandDepth(); break;
    case tpLeft: Band.right -= GetRowBandDepth(); break;
    case tpRight: Band.left += GetRowBandDepth(); break;
    default: Band.bottom -= GetRowBandDepth(); break;
  }
  const TRect Tab = OffsetRectBy(Band, -ARect.left, -ARect.top);
  const int Orientation = NeedsRotatedTabText(ParentControl()) ? GetTabTextOrientation(ParentControl()) : 0;
  if (Orientation == 0) {
    FillTabBand(BitmapCanvas, Tab, AVisibleIndex);
    return;
  }
  // The bitmap holds its picture before a quarter turn: the band is laid out so that it lines
  // up with the tab once the bitmap is turned.
  TColor From, To;
  TcxTab* T = ParentInfo()->VisibleTabs(AVisibleIndex);
  if (T->IsMainTab()) GradientEnds(Office11SelectedColor1(), Office11SelectedColor2(), From, To);
  else if (T->Highlighted()) From = To = clHighlight;
  else GradientEnds(Office11BackgroundColor1(), Office11BackgroundColor2(), From, To);
  const int W = RectWidth(ARect), H = RectHeight(ARect);
  const bool Vertical = IsVerticalControl();
  if (Orientation == cxTextBottomToTop) {
    const TRect R{H - Tab.bottom, Tab.left, H - Tab.top, Tab.right};
    if (!Vertical) std::swap(From, To);
    GradientFillRect(BitmapCanvas.Handle(), R, From, !Vertical, To);
  } else {
    const TRect R{Tab.top, W - Tab.right, Tab.bottom, W - Tab.left};
    if (Vertical) std::swap(From, To);
    GradientFillRect(BitmapCanvas.Handle(), R, From, !Vertical, To);
  }
}
