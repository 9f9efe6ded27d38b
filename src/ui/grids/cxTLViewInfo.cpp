// The tree list's layout: heights of the band, header, footer and data lines, the bands placed
// side by side with their fixed separators, the header and footer items and horizontal
// scrolling.

#include <algorithm>

#include "platform/vcl/ImgList.h"
#include "ui/foundation/cxLookAndFeelPainters.h"
#include "ui/grids/cxTLInternal.h"
#include "ui/grids/cxTLViewInfo.h"

using namespace bx_ui_grids;

// ---- Items ------------------------------------------------------------------------------------------------------

void TcxTreeListViewInfoItem::SetBoundsAndCalculate(const TRect& ABounds, const TRect& AVisibleRect) {
  SetBounds(ABounds, AVisibleRect);
  Calculate();
}

void TcxTreeListViewInfoItem::ScrollHorz(int ADistance) {
  DisplayRect = OffsetRectBy(DisplayRect, ADistance, 0);
  ClipRect = OffsetRectBy(ClipRect, ADistance, 0);
}

void TcxTreeListViewInfoItem::ScrollVert(int ADistance) {
  DisplayRect = OffsetRectBy(DisplayRect, 0, ADistance);
  ClipRect = OffsetRectBy(ClipRect, 0, ADistance);
}

TcxEditingControl* TcxTreeListViewInfoItem::GetControl() { return FControl; }

void TcxTreeListIndicatorViewInfo::SetKind(int Value) {
  if (Kind == Value) return;
  Kind = Value;
  if (Visible && TreeList() && TreeList()->HandleAllocated()) TreeList()->InvalidateArea(ClipRect, false);
}

// ---- Headers -----------------------------------------------------------------------------------------------------

TcxTreeListColumn* TcxTreeListHeaderViewInfo::Column() const {
  return IsColumn ? static_cast<TcxTreeListColumnViewInfo*>(Owner())->Column : nullptr;
}

TcxTreeListBand* TcxTreeListHeaderViewInfo::Band() const {
  if (IsColumn) return Column()->Band();
  return static_cast<TcxTreeListBandViewInfo*>(Owner())->Band;
}

TcxTreeListCaption* TcxTreeListHeaderViewInfo::Caption() const {
  return IsColumn ? Column()->Caption() : Band()->Caption();
}

bool TcxTreeListHeaderViewInfo::HasSortMark() const { return IsColumn && Column()->SortOrder() != soNone; }

TRect TcxTreeListHeaderViewInfo::GetDragArea() const {
  TcxCustomTreeListControl* TL = TreeList();
  TcxTreeListViewInfo* VI = TL->ViewInfo();
  const TRect C = VI->ClientRect();
  if (IsColumn) return TRect{VI->ContentLeft(), VI->BandHeadersBottom() - 10, C.right, VI->ColumnHeadersBottom() + 10};
  return TRect{VI->ContentLeft(), C.top - 10, C.right, VI->BandHeadersBottom() + 10};
}

IcxDragSizing* TcxTreeListHeaderViewInfo::GetSizingObject() const {
  if (IsColumn) return Column();
  return Band();
}

void TcxTreeListHeaderViewInfo::CalculateViewParams() {
  TcxCustomTreeListControl* TL = TreeList();
  ViewParams = IsColumn ? TL->Styles()->GetColumnHeaderParams(Column()) : TL->Styles()->GetBandHeaderParams(Band());
}

void TcxTreeListHeaderViewInfo::Calculate() {
  TcxCustomTreeListControl* TL = TreeList();
  CalculateViewParams();
  if (!Visible) return;
  TextRect = InflateRectBy(DisplayRect, -2, -2);
  SortMarkRect = TRect{};
  if (HasSortMark()) {
    const TSize S = TL->LookAndFeel()->GetPainter()->SortArrowSize();
    const int W = std::max(S.cx, 8);
    SortMarkRect = TRect{TextRect.right - W, TextRect.top, TextRect.right, TextRect.bottom};
    TextRect.right = SortMarkRect.left - 2;
  }
  TextRect.left += 1;
  TextRect.right -= 1;
  TcxTreeListCaption* Cap = Caption();
  GlyphClipped = false;
  if (TBitmap* G = Cap->Glyph(); G && !G->Empty()) {
    const int GW = G->Width(), GH = G->Height();
    switch (Cap->GlyphAlignHorz()) {
      case taLeftJustify:
        GlyphPos.x = TextRect.left;
        TextRect.left += GW + 2;
        break;
      case taRightJustify:
        GlyphPos.x = TextRect.right - GW;
        TextRect.right = GlyphPos.x - 2;
        break;
      default: GlyphPos.x = (TextRect.left + TextRect.right - GW) / 2; break;
    }
    switch (Cap->GlyphAlignVert()) {
      case vaTop: GlyphPos.y = TextRect.top; break;
      case vaBottom: GlyphPos.y = TextRect.bottom - GH; break;
      default: GlyphPos.y = (TextRect.top + TextRect.bottom - GH) / 2; break;
    }
    const TRect GR{GlyphPos.x, GlyphPos.y, GlyphPos.x + GW, GlyphPos.y + GH};
    TRect I{};
    GlyphClipped = !IntersectRects(I, GR, ClipRect) || I.left != GR.left || I.top != GR.top || I.right != GR.right || I.bottom != GR.bottom;
  }
  CalculateState();
}

void TcxTreeListHeaderViewInfo::CalculateState() {
  TcxCustomTreeListControl* TL = TreeList();
  if (Pressed)
    State = cxbsPressed;
  else if (TL->LookAndFeel()->GetPainter()->HeaderHotTracks() && TL->HitTest() && TL->HitTest()->HitItem() == this &&
           TL->DragAndDropState() == ddsNone)
    State = cxbsHot;
  else
    State = cxbsDefault;
}

void TcxTreeListHeaderViewInfo::ScrollHorz(int ADistance) {
  TcxTreeListViewInfoItem::ScrollHorz(ADistance);
  TextRect = OffsetRectBy(TextRect, ADistance, 0);
  SortMarkRect = OffsetRectBy(SortMarkRect, ADistance, 0);
  GlyphPos.x += ADistance;
}

void TcxTreeListHeaderViewInfo::PressedChanged(bool AReleased) {
  TcxCustomTreeListControl* TL = TreeList();
  if (!AReleased) return;
  TcxObjectLinkScope Link(TL);
  if (!IsColumn) {
    TL->MarkChanged();
    TL->OnBandHeaderClick(TL, Band());
    return;
  }
  TcxTreeListController* C = TL->Controller();
  TcxTreeListColumn* Col = Column();
  if (!C->HeaderDragging && !C->IsDblClick) {
    C->ChangeSortOrder(Col, Col->SortOrder() == soAscending ? soDescending : soAscending, C->CurrentShift);
    if (!Link.Alive()) return;
  }
  TL->MarkChanged();
  TL->OnColumnHeaderClick(TL, Col);
}

// ---- Columns and bands -------------------------------------------------------------------------------------------

TcxTreeListColumnViewInfo::TcxTreeListColumnViewInfo(TcxTreeListColumn* AColumn) : Column(AColumn) {}

TcxTreeListColumnViewInfo::~TcxTreeListColumnViewInfo() {
  if (TcxCustomTreeListControl* TL = Column->TreeList())
    if (TcxTreeListHitTest* H = TL->HitTest()) {
      if (H->PressedHeader == Header.get()) H->PressedHeader = nullptr;
      if (H->HitItem() == Header.get() || H->HitItem() == Footer.get()) H->Reset();
    }
}

TcxTreeListHeaderViewInfo* TcxTreeListColumnViewInfo::EnsureHeader() {
  if (!Header) Header = std::make_unique<TcxTreeListHeaderViewInfo>(this, Column->TreeList(), true);
  return Header.get();
}

void TcxTreeListColumnViewInfo::Calculate(TcxTreeListViewInfo* AViewInfo, TcxTreeListBandViewInfo* ABand) {
  TcxCustomTreeListControl* TL = AViewInfo->TreeList();
  if (!Header) Header = std::make_unique<TcxTreeListHeaderViewInfo>(this, TL, true);
  if (!Footer) Footer = std::make_unique<TcxTreeListViewInfoItem>(this, TL);
  const int Width = Column->GetRealWidth() + Column->GetIndentWidth();
  const int Lines = Column->Position()->LineCount();
  if (TL->OptionsView()->Headers()) {
    const int Top = AViewInfo->BandHeadersBottom() + YOffset * AViewInfo->HeaderLineHeight;
    Header->SetBoundsAndCalculate(TRect{XOffset, Top, XOffset + Width, Top + Lines * AViewInfo->HeaderLineHeight},
                                  ABand->ClipRect);
  } else {
    Header->SetBounds(TRect{}, TRect{});
  }
  if (TL->OptionsView()->Footer()) {
    TcxLookAndFeelPainterClass P = TL->LookAndFeel()->GetPainter();
    const int FB = P->FooterBorderWidth();
    const int Top = AViewInfo->FooterTop() + FB + YOffset * AViewInfo->FooterLineHeight;
    TRect R{XOffset, Top, XOffset + Width, Top + Lines * AViewInfo->FooterLineHeight};
    if (Column->IsTreeColumn()) R.left += FB;
    R = InflateRectBy(R, -P->FooterCellOffset(), -P->FooterCellOffset());
    Footer->SetBounds(R, ABand->FooterRect);
    Footer->ViewParams = TL->Styles()->GetColumnFooterParams(Column);
  } else {
    Footer->SetBounds(TRect{}, TRect{});
  }
}

TcxTreeListBandViewInfo::TcxTreeListBandViewInfo(TcxTreeListBand* ABand)
    : TcxTreeListViewInfoItem(ABand, ABand->TreeList()), Band(ABand) {
  Header = std::make_unique<TcxTreeListHeaderViewInfo>(this, ABand->TreeList(), false);
}

TcxTreeListBandViewInfo::~TcxTreeListBandViewInfo() {
  if (TcxCustomTreeListControl* TL = TreeList())
    if (TcxTreeListHitTest* H = TL->HitTest()) {
      if (H->PressedHeader == Header.get()) H->PressedHeader = nullptr;
      if (H->HitItem() == Header.get() || H->HitItem() == this) H->Reset();
    }
}

void TcxTreeListBandViewInfo::CalculateBand(TcxTreeListViewInfo* AViewInfo) {
  TcxCustomTreeListControl* TL = TreeList();
  BackgroundParams = TL->Styles()->GetBandBackgroundParams(Band);
  FooterParams = TL->Styles()->GetBandFooterParams(Band);
  ViewParams = BackgroundParams;
  if (TL->OptionsView()->Bands())
    Header->SetBoundsAndCalculate(TRect{DisplayRect.left, DisplayRect.top, DisplayRect.right, AViewInfo->BandHeadersBottom()},
                                  ClipRect);
  else
    Header->SetBounds(TRect{}, TRect{});
  FooterRect = AViewInfo->FooterCellsRect;
  FooterRect.left = std::max(FooterRect.left, ClipRect.left);
  FooterRect.right = std::min(FooterRect.right, ClipRect.right);
  Columns.clear();
  for (int R = 0; R < Band->RowCount(); ++R) {
    TcxTreeListBandRow* Row = Band->Row(R);
    int X = DisplayRect.left;
    for (TcxTreeListColumn* C : Row->Columns) {
      TcxTreeListColumnViewInfo* CV = C->ViewInfo();
      CV->XOffset = X;
      CV->YOffset = Row->LineOffset;
      Columns.push_back(CV);
      X += C->GetRealWidth() + C->GetIndentWidth();
      CV->Calculate(AViewInfo, this);
    }
  }
  CalculateComplete();
}

void TcxTreeListBandViewInfo::CalculateComplete() {
  TcxCustomTreeListControl* TL = TreeList();
  if (Columns.empty()) {
    Complete = false;
    return;
  }
  int Sum = 0;
  for (int R = 0; R < Band->RowCount(); ++R) {
    int Smallest = 1 << 20;
    for (TcxTreeListColumn* C : Band->Row(R)->Columns) Smallest = std::min(Smallest, C->Position()->LineCount());
    if (Smallest != (1 << 20)) Sum += Smallest;
  }
  Complete = Sum == TL->HeaderLineCount();
}

void TcxTreeListBandViewInfo::ScrollHorz(int ADistance) {
  TcxTreeListViewInfoItem::ScrollHorz(ADistance);
  Header->ScrollHorz(ADistance);
  for (TcxTreeListColumnViewInfo* C : Columns) {
    C->XOffset += ADistance;
    if (C->Header) C->Header->ScrollHorz(ADistance);
    if (C->Footer) C->Footer->ScrollHorz(ADistance);
  }
}

// ---- The control-level view info ---------------------------------------------------------------------------------

TcxTreeListViewInfo::TcxTreeListViewInfo(TcxEditingControl* AOwner) : TcxCustomControlViewInfo(AOwner) {
  auto* TL = static_cast<TcxCustomTreeListControl*>(AOwner);
  FNodesViewInfo = std::make_unique<TcxTreeListNodesViewInfo>(this);
  HeaderIndicator = std::make_unique<TcxTreeListIndicatorViewInfo>(this, TL);
  FooterIndicator = std::make_unique<TcxTreeListIndicatorViewInfo>(this, TL);
}

TcxTreeListViewInfo::~TcxTreeListViewInfo() { FNodesViewInfo.reset(); }

TcxCustomTreeListControl* TcxTreeListViewInfo::TreeList() const {
  return static_cast<TcxCustomTreeListControl*>(Control());
}

int TcxTreeListViewInfo::CalculateDefaultEditHeight() {
  TcxCustomTreeListControl* TL = TreeList();
  int H = 0;
  if (TL->Images()) H = std::max(H, TL->Images()->Height());
  if (TL->StateImages()) H = std::max(H, TL->StateImages()->Height());
  for (TcxTreeListColumn* C : TL->ShownColumns()) {
    H = std::max(H, C->CalculateDefaultEditHeight(TL->Styles()->CachedContent[0].Font));
    if (TL->Styles()->SelectionFontAssigned()) H = std::max(H, C->CalculateDefaultEditHeight(TL->Styles()->GetSelectionParams().Font));
  }
  if (H == 0) H = TreeListTextHeight(TL, TL->Font(), "Wg") + 4;
  if (TL->OptionsView()->HasHorzGridLines()) H += 1;
  return H + 2;
}

int TcxTreeListViewInfo::DataLineHeight() const {
  TcxCustomTreeListControl* TL = TreeList();
  if (TL->StoredDefaultRowHeight() != 0) return TL->StoredDefaultRowHeight();
  return std::max(1, DefaultEditHeight());
}

int TcxTreeListViewInfo::BandHeadersBottom() const {
  TcxCustomTreeListControl* TL = TreeList();
  return ClientRect().top + (TL->OptionsView()->Bands() ? TL->OptionsView()->BandLineCount() * BandLineHeight : 0);
}

int TcxTreeListViewInfo::ColumnHeadersBottom() const {
  TcxCustomTreeListControl* TL = TreeList();
  return BandHeadersBottom() + (TL->OptionsView()->Headers() ? TL->HeaderLineCount() * HeaderLineHeight : 0);
}

int TcxTreeListViewInfo::FooterTop() const {
  TcxCustomTreeListControl* TL = TreeList();
  const int FB = TL->LookAndFeel()->GetPainter()->FooterBorderWidth();
  const bool Shown = TL->OptionsView()->Footer() && TL->VisibleColumnCount() > 0;
  return ClientRect().bottom - (Shown ? 2 * FB + std::max(1, TL->HeaderLineCount()) * FooterLineHeight : 0);
}

int TcxTreeListViewInfo::ContentLeft() const {
  TcxCustomTreeListControl* TL = TreeList();
  return ClientRect().left + (TL->OptionsView()->Indicator() ? TL->OptionsView()->IndicatorWidth() : 0);
}

void TcxTreeListViewInfo::CalculateDefaultHeights() {
  TcxCustomTreeListControl* TL = TreeList();
  if (BandLineHeight != 0) TL->StoredBandLineHeight = BandLineHeight;
  BandLineHeight = HeaderLineHeight = FooterLineHeight = 0;
  LeftFixedBand = RightFixedBand = nullptr;
  ScrolledBands.clear();
  TcxLookAndFeelPainterClass P = TL->LookAndFeel()->GetPainter();
  auto HeaderHeight = [&](const TFont* AFont) { return P->HeaderHeightForFont(TreeListTextHeight(TL, AFont, "Wg")); };
  const auto& Bands = TL->VisibleBands();
  for (size_t I = 0; I < Bands.size(); ++I) {
    TcxTreeListBand* B = Bands[I];
    if (I == 0 && B->FixedKind() == tlbfLeft)
      LeftFixedBand = B->ViewInfo();
    else if (I + 1 == Bands.size() && B->FixedKind() == tlbfRight && I != 0)
      RightFixedBand = B->ViewInfo();
    else
      ScrolledBands.push_back(B->ViewInfo());
    if (TL->OptionsView()->Bands())
      BandLineHeight = std::max(BandLineHeight, HeaderHeight(TL->Styles()->GetBandHeaderParams(B).Font));
  }
  int Lines = 0;
  for (TcxTreeListBand* B : Bands) Lines = std::max(Lines, B->LineCount());
  if (TL->VisibleColumnCount() > 0) {
    TL->SetHeaderLineCount(std::max(1, Lines));
    for (TcxTreeListColumn* C : TL->ShownColumns()) {
      if (TL->OptionsView()->Headers())
        HeaderLineHeight = std::max(HeaderLineHeight, HeaderHeight(TL->Styles()->GetColumnHeaderParams(C).Font));
      if (TL->OptionsView()->Footer())
        FooterLineHeight = std::max(FooterLineHeight, HeaderHeight(TL->Styles()->GetColumnFooterParams(C).Font) +
                                                          2 * P->FooterCellBorderWidth());
    }
  } else {
    HeaderLineHeight = HeaderHeight(TL->Font());
    TL->SetHeaderLineCount(0);
  }
  if (HeaderLineHeight == 0) HeaderLineHeight = HeaderHeight(TL->Font());
  WidthOfW = std::max(1, TreeListTextWidth(TL, TL->Font(), "W"));
  if (!Bands.empty()) BandLineHeight = std::max(BandLineHeight, HeaderHeight(TL->Font()));
  if (FooterLineHeight == 0) FooterLineHeight = HeaderHeight(TL->Font()) + P->FooterCellBorderWidth();
  UpdateDefaultEditHeight();
  if (BandLineHeight != 0) TL->StoredBandLineHeight = BandLineHeight;
}

void TcxTreeListViewInfo::CalculateViewParams() {
  TcxCustomTreeListControl* TL = TreeList();
  TcxLookAndFeelPainterClass P = TL->LookAndFeel()->GetPainter();
  IndicatorParams = TL->Styles()->GetIndicatorParams();
  FooterParams = TL->Styles()->GetFooterParams();
  const TColor TLC = TL->OptionsView()->TreeLineColor();
  TreeLineColor = TLC == clDefault ? clBtnShadow : TColor(ColorToRGB(TLC));
  const TColor GLC = TL->OptionsView()->GridLineColor();
  GridLineColor = GLC == clDefault ? P->DefaultGridLineColor() : GLC;
  const TColor FSC = TL->OptionsView()->FixedSeparatorColor();
  FixedSeparatorColor = FSC == clDefault ? P->DefaultFixedSeparatorColor() : FSC;
}

void TcxTreeListViewInfo::CalculateBandsLayout() {
  TcxCustomTreeListControl* TL = TreeList();
  const TRect Client = ClientRect();
  ScrollArea = Client;
  if (Client.right - Client.left > PrevClientRect.right - PrevClientRect.left && PrevClientRect.right > PrevClientRect.left) {
    const int Growth = (Client.right - Client.left) - (PrevClientRect.right - PrevClientRect.left);
    if (LastBandsWidth - LeftPos - VisibleWidth < Growth) LeftPos = std::max(0, std::min(LeftPos - Growth, LastBandsWidth));
  }
  LeftSeparator = RightSeparator = TRect{};
  TotalBandsWidth = 0;
  const int Top = Client.top;
  const int Bottom = ColumnHeadersBottom();
  const int SepW = TL->OptionsView()->FixedSeparatorWidth();
  const auto& Bands = TL->VisibleBands();
  if (TL->OptionsView()->Footer() && TL->VisibleColumnCount() > 0) {
    const int FB = TL->LookAndFeel()->GetPainter()->FooterBorderWidth();
    FooterCellsRect = TRect{ContentLeft() + FB, FooterTop() + FB, Client.right - FB, Client.bottom - FB};
  } else {
    FooterCellsRect = TRect{};
  }
  int X = ContentLeft() - (LeftFixedBand ? 0 : LeftPos);
  std::vector<std::pair<TcxTreeListBandViewInfo*, TRect>> Placed;
  for (TcxTreeListBand* B : Bands) {
    TcxTreeListBandViewInfo* BV = B->ViewInfo();
    int Width = B->RealWidth();
    for (int R = 0; R < B->RowCount(); ++R)
      if (!B->Row(R)->Columns.empty()) {
        int RowWidth = 0;
        for (TcxTreeListColumn* C : B->Row(R)->Columns) RowWidth += C->GetRealWidth() + C->GetIndentWidth();
        Width = std::max(Width, RowWidth);
      }
    TotalBandsWidth += Width;
    if (BV == RightFixedBand) {
      int Left = X + SepW;
      Left = std::min(Left, int(Client.right) - Width);
      Left = std::max(Left, int(LeftSeparator.right) + SepW);
      RightSeparator = TRect{Left - SepW, Client.top, Left, Client.bottom};
      ScrollArea.right = RightSeparator.left;
      TotalBandsWidth += SepW;
      Placed.push_back({BV, TRect{Left, Top, Left + Width, Bottom}});
      continue;
    }
    Placed.push_back({BV, TRect{X, Top, X + Width, Bottom}});
    if (BV == LeftFixedBand) {
      LeftSeparator = TRect{X + Width, Client.top, X + Width + SepW, Client.bottom};
      ScrollArea.left = LeftSeparator.right;
      TotalBandsWidth += SepW;
      X = LeftSeparator.right - LeftPos;
    } else {
      X += Width;
    }
  }
  for (auto& [BV, R] : Placed) {
    const bool Fixed = BV == LeftFixedBand || BV == RightFixedBand;
    BV->SetBounds(R, Fixed ? Client : ScrollArea);
    BV->CalculateBand(this);
  }
  if (TL->OptionsView()->Indicator()) TotalBandsWidth += TL->OptionsView()->IndicatorWidth();
  if (TL->VisibleColumnCount() == 0 && !TL->OptionsView()->Bands()) TotalBandsWidth = 0;
  // The extent of the bands.
  int L = Client.right, Rt = Client.left;
  for (auto& [BV, R] : Placed) {
    L = std::min(L, int(R.left));
    Rt = std::max(Rt, int(R.right));
  }
  if (Placed.empty()) L = Rt = ContentLeft();
  BandsExtent = TRect{L, ColumnHeadersBottom(), Rt, FooterTop()};
  RowsArea = BandsExtent;
  RowsArea.right = std::min(RowsArea.right, Client.right);
}

void TcxTreeListViewInfo::CalculateHorzScrollInfo() {
  const TRect Client = ClientRect();
  VisibleWidth = Client.right - Client.left;
  if (TotalBandsWidth < VisibleWidth + LeftPos) LeftPos = std::max(0, TotalBandsWidth - VisibleWidth);
  if (VisibleWidth < TotalBandsWidth)
    ClampInto(LeftPos, 0, TotalBandsWidth - VisibleWidth + 1);
  else
    LeftPos = 0;
  TRect I{};
  ScrollAreaVisible = IntersectRects(I, ScrollArea, Client) || BandsExtent.right >= Client.right;
}

void TcxTreeListViewInfo::DoCalculate() {
  TcxCustomTreeListControl* TL = TreeList();
  TL->Styles()->UpdateCachedParams();
  CalculateDefaultHeights();
  ExpandButtonSize = TL->LookAndFeel()->GetPainter()->NodeExpandButtonSize();
  // Twice when the horizontal position had to move: the bands are placed at the final position.
  const int OldLeft = LeftPos;
  CalculateBandsLayout();
  CalculateHorzScrollInfo();
  if (LeftPos != OldLeft) CalculateBandsLayout();
  LastBandsWidth = TotalBandsWidth;
  CalculateViewParams();
  const TRect Client = ClientRect();
  HeaderArea = TRect{Client.left, Client.top, Client.right, ColumnHeadersBottom()};
  if (TL->OptionsView()->Indicator()) {
    HeaderIndicator->SetBounds(TRect{Client.left, Client.top, Client.left + TL->OptionsView()->IndicatorWidth(),
                                     ColumnHeadersBottom()},
                               Client);
    HeaderIndicator->ViewParams = IndicatorParams;
    const int FB = TL->LookAndFeel()->GetPainter()->FooterBorderWidth();
    FooterIndicator->SetBounds(TRect{Client.left, FooterCellsRect.top - FB, Client.left + TL->OptionsView()->IndicatorWidth(),
                                     FooterCellsRect.bottom + FB},
                               Client);
    FooterIndicator->ViewParams = IndicatorParams;
  } else {
    HeaderIndicator->SetBounds(TRect{}, TRect{});
    FooterIndicator->SetBounds(TRect{}, TRect{});
  }
  FNodesViewInfo->Calculate();
  PrevClientRect = Client;
}

void TcxTreeListViewInfo::SetLeftPos(int AValue) {
  AValue = std::max(0, AValue);
  if (AValue == LeftPos) return;
  // The bands and the rows on screen are placed again at the new position.
  LeftPos = AValue;
  TreeList()->LayoutChanged();
  InvalidateArea(0);
}

bool TcxTreeListViewInfo::ScrollRows(int ADelta) {
  FNodesViewInfo->ScrollBy(ADelta);
  InvalidateArea(1);
  return true;
}

void TcxTreeListViewInfo::InvalidateArea(int AKind) {
  TcxCustomTreeListControl* TL = TreeList();
  if (TL->IsUpdateLocked() || !TL->HandleAllocated()) return;
  if (AKind == 0) {
    if (ScrollAreaVisible) TL->InvalidateArea(ScrollArea, false);
  } else {
    const TRect C = ClientRect();
    TL->InvalidateArea(TRect{C.left, RowsArea.top, C.right, RowsArea.bottom}, false);
  }
}
