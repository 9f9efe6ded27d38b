// The vertical grid's scrolling: the scroller with the top row, the left record and band, the
// single-record and bands scroll strategies, and the bands layout of the view info. Counting the
// rows that fit walks only as many rows as fit into the height asked for.

#include <algorithm>
#include <cmath>

#include "ui/grids/cxVGridController.h"
#include "ui/grids/cxVGridInternal.h"

// ---- Strategies ---------------------------------------------------------------------------------------------

TcxvgCustomScrollStrategy::TcxvgCustomScrollStrategy(TObject* AScroller)
    : FScroller(static_cast<TcxvgScroller*>(AScroller)) {}

TcxCustomVerticalGrid* TcxvgCustomScrollStrategy::Grid() const { return FScroller->OwnerGrid(); }

TcxvgCustomViewInfo* TcxvgCustomScrollStrategy::ViewInfo() const { return Grid()->VGViewInfo(); }

int TcxvgCustomScrollStrategy::ClientHeight() {
  TcxvgCustomViewInfo* VI = ViewInfo();
  return VI ? RectHeight(VI->ClientRect()) : 0;
}

bool TcxvgCustomScrollStrategy::CanGoForward(int AIndex) { return AIndex < ViewInfo()->ShownRowCount(); }

void TcxvgCustomScrollStrategy::CheckLeftVisibleRecord(int& AIndex) {
  if (FCheckingLeft) return;
  FCheckingLeft = true;
  TcxCustomDataController* DC = Grid()->DataController();
  const int Last = DC->GetRowCount() - 1;
  AIndex = std::max(0, std::min(AIndex, std::max(0, Last)));
  if (AIndex > 0) AIndex = std::min(AIndex, std::max(0, DC->GetRowCount() - GetVisibleRecordCount()));
  FCheckingLeft = false;
}

int TcxvgCustomScrollStrategy::CountFittingRows(int AStartIndex, int AHeight, bool AForward) {
  TcxvgCustomViewInfo* VI = ViewInfo();
  if (!VI || VI->ShownBandWidth <= 0) return 0;
  const int Step = AForward ? 1 : -1;
  int Count = 0, InBand = 0, Bands = 1;
  int Y = VI->HorzGridLineWidth;
  int X = 0;
  for (int I = AStartIndex; AForward ? CanGoForward(I) : CanGoBackward(I); I += Step) {
    TcxCustomRow* Row = VI->GetShownRow(I);
    if (!Row) break;
    TcxCustomRowViewInfo* R = Row->ViewInfo();
    const int H = R && R->Pass == VI->Pass() && R->RowHeight > 0 ? R->RowHeight : VI->CalcRowHeight(Row, VI->ShownBandWidth);
    if (Y + H + VI->HorzGridLineWidth > AHeight) {
      Count += InBand > 0 ? InBand : 1;
      if (InBand == 0) I += Step;
      InBand = 0;
      Y = VI->HorzGridLineWidth;
      X += GetBandInterval() + VI->ShownBandWidth;
      if (!CanAddBand(X, ++Bands)) return std::max(Count, 1);
      I -= Step;
      continue;
    }
    Y += H + VI->HorzGridLineWidth;
    ++InBand;
  }
  Count += InBand;
  return std::max(Count, 1);
}

bool TcxvgCustomScrollStrategy::IsHorzScrollBarHidden() {
  return ClientHeight() < GetSystemMetrics(SM_CYHSCROLL) + 2 || IsRecordScrolling();
}

bool TcxvgCustomScrollStrategy::IsVertScrollBarHidden() {
  TcxvgCustomViewInfo* VI = ViewInfo();
  return !VI || RectWidth(VI->ClientRect()) < GetSystemMetrics(SM_CXVSCROLL) + 2;
}

void TcxvgCustomScrollStrategy::ScrollHorizontal(TScrollCode ACode, int& APosition) {
  int L = LeftRecordIndex;
  switch (ACode) {
    case scLineUp: --L; break;
    case scLineDown: ++L; break;
    case scPageUp: L -= GetVisibleRecordCount(); break;
    case scPageDown: L += GetVisibleRecordCount(); break;
    case scTrack: L = APosition; break;
    default: break;
  }
  FScroller->SetLeftVisibleRecord(L);
  APosition = LeftRecordIndex;
}

void TcxvgCustomScrollStrategy::ScrollVertical(TScrollCode ACode, int& APosition) {
  int T = TopVisibleRowIndex;
  const int Page = CountFittingRows(TopVisibleRowIndex, ClientHeight(), true);
  switch (ACode) {
    case scLineUp: --T; break;
    case scLineDown: ++T; break;
    case scPageUp: T -= Page; break;
    case scPageDown: T += Page; break;
    case scTrack: T = APosition; break;
    default:
      APosition = TopVisibleRowIndex;
      return;
  }
  FScroller->SetTopVisibleRowIndex(T);
  APosition = TopVisibleRowIndex;
}

void TcxvgCustomScrollStrategy::SetLeftVisibleRecord(int AIndex) {
  CheckLeftVisibleRecord(AIndex);
  if (AIndex == LeftRecordIndex) return;
  LeftRecordIndex = AIndex;
  Grid()->LayoutChanged();
}

void TcxvgCustomScrollStrategy::ShrinkTopIndex(int AHeight) {
  const int N = ViewInfo()->ShownRowCount();
  if (N == 0) {
    TopVisibleRowIndex = 0;
    return;
  }
  const int C = CountFittingRows(N - 1, AHeight, false);
  if (TopVisibleRowIndex > N - C) TopVisibleRowIndex = std::max(0, N - C);
}

int TcxvgCustomScrollStrategy::CheckTopRowIndex(int AIndex, bool) {
  const int N = ViewInfo()->ShownRowCount();
  if (N == 0) return 0;
  const int C = CountFittingRows(N - 1, ClientHeight(), false);
  return std::max(0, std::min(AIndex, N - C));
}

TcxCustomRow* TcxvgCustomScrollStrategy::GetBandFirstRow(int ABandIndex) {
  return ABandIndex >= 0 && ABandIndex < BandList.Count() ? BandList[ABandIndex].FirstRow : nullptr;
}

void TcxvgCustomScrollStrategy::SetHorzScrollBar() {
  TcxCustomVerticalGrid* G = Grid();
  const int Records = G->DataController()->GetRowCount();
  G->SetScrollBarInfo(sbHorizontal, 0, std::max(0, Records - 1), 1, GetVisibleRecordCount(), LeftRecordIndex,
                      !IsHorzScrollBarHidden(), true);
}

void TcxvgCustomScrollStrategy::SetVertScrollBar() {
  TcxCustomVerticalGrid* G = Grid();
  const int N = ViewInfo()->ShownRowCount();
  G->SetScrollBarInfo(sbVertical, 0, std::max(0, N - 1), 1, CountFittingRows(TopVisibleRowIndex, ClientHeight(), true),
                      TopVisibleRowIndex, !IsVertScrollBarHidden(), true);
}

void TcxvgCustomScrollStrategy::CalcBands() {
  BandList.Clear();
  TcxvgCustomViewInfo* VI = ViewInfo();
  TBandInfo B;
  B.BandIndex = 0;
  B.RowsCount = VI->ShownRowCount();
  B.FirstRow = VI->GetShownRow(0);
  B.BandHeight = -1;
  BandList.Add(B);
}

void TcxvgCustomScrollStrategy::MakeRowTreeVisible(TcxCustomRow* ARow) {
  TcxvgCustomViewInfo* VI = ViewInfo();
  if (!ARow || ARow->VisibleIndex() < 0) return;
  if (!ARow->Expanded() || !ARow->HasChildren()) {
    FScroller->MakeRowVisible(ARow);
    return;
  }
  TcxCustomRow* Last = ARow->GetLastVisibleChild();
  if (!Last || Last->VisibleIndex() < 0) {
    FScroller->MakeRowVisible(ARow);
    return;
  }
  const int ClientH = ClientHeight() * GetVisibleBandCount();
  int Total = 0;
  for (int I = ARow->VisibleIndex(); I <= Last->VisibleIndex() && Total < ClientH; ++I)
    Total += VI->CalcRowHeight(VI->GetShownRow(I), VI->ShownBandWidth) + VI->HorzGridLineWidth;
  if (Total >= ClientH) {
    FScroller->SetTopVisibleRowIndex(ARow->VisibleIndex());
    return;
  }
  const int Fit = CountFittingRows(TopVisibleRowIndex, ClientHeight(), true);
  if (Last->VisibleIndex() >= TopVisibleRowIndex + Fit) {
    const int Back = CountFittingRows(Last->VisibleIndex(), ClientHeight(), false);
    FScroller->SetTopVisibleRowIndex(std::max(0, Last->VisibleIndex() + 1 - Back));
  } else if (ARow->VisibleIndex() < TopVisibleRowIndex) {
    FScroller->SetTopVisibleRowIndex(ARow->VisibleIndex());
  }
}

// ---- Bands strategy ---------------------------------------------------------------------------------------------

bool TcxvgBandsScrollStrategy::CanAddBand(int X, int ABandCount) {
  TcxvgCustomViewInfo* VI = ViewInfo();
  if (X + VI->ShownBandWidth + Grid()->OptionsView()->BandsInterval() + 1 <= VI->ClipBounds.right - VI->VertGridLineWidth)
    return true;
  if (!Grid()->OptionsView()->AutoScaleBands()) return false;
  return ABandCount < X + VI->ShownBandWidth - VI->ClientRect().right;
}

int TcxvgBandsScrollStrategy::GetBandInterval() { return Grid()->OptionsView()->BandsInterval(); }

int TcxvgBandsScrollStrategy::GetVisibleBandCount() {
  TcxvgCustomViewInfo* VI = ViewInfo();
  const int Bands = BandList.Count();
  if (Bands == 0) return 1;
  const int W = RectWidth(VI->ClientRect());
  return std::min(Bands, std::max(1, (W + Grid()->OptionsView()->BandsInterval() - Bands) / std::max(1, VI->ShownBandWidth)));
}

void TcxvgBandsScrollStrategy::ScrollHorizontal(TScrollCode ACode, int& APosition) {
  int B = LeftVisibleBandIndex;
  switch (ACode) {
    case scLineUp: --B; break;
    case scLineDown: ++B; break;
    case scPageUp: B -= GetVisibleBandCount(); break;
    case scPageDown: B += GetVisibleBandCount(); break;
    case scTrack: B = APosition; break;
    default: break;
  }
  SetLeftVisibleBand(B);
  APosition = LeftVisibleBandIndex;
}

void TcxvgBandsScrollStrategy::SetLeftBandNotify(int AIndex) {
  if (AIndex == LeftVisibleBandIndex) return;
  LeftVisibleBandIndex = AIndex;
  Grid()->DoLeftVisibleBandIndexChanged();
}

void TcxvgBandsScrollStrategy::SetLeftVisibleBand(int AIndex) {
  AIndex = std::max(0, std::min(AIndex, BandList.Count() - GetVisibleBandCount()));
  if (AIndex == LeftVisibleBandIndex) return;
  TcxObjectLinkScope Link(Grid());
  SetLeftBandNotify(AIndex);
  if (!Link.Alive()) return;
  if (TcxCustomRow* R = GetBandFirstRow(AIndex)) TopVisibleRowIndex = R->VisibleIndex();
  FScroller->PositionsChanged();
}

void TcxvgBandsScrollStrategy::ShrinkTopIndex(int) {
  const int Max = std::max(0, BandList.Count() - GetVisibleBandCount());
  if (LeftVisibleBandIndex > Max) SetLeftBandNotify(Max);
  if (TcxCustomRow* R = GetBandFirstRow(LeftVisibleBandIndex)) TopVisibleRowIndex = R->VisibleIndex();
}

int TcxvgBandsScrollStrategy::CheckTopRowIndex(int AIndex, bool ANextBand) {
  for (int B = 0; B < BandList.Count(); ++B) {
    const TBandInfo& Info = BandList[B];
    const int First = Info.FirstRow ? Info.FirstRow->VisibleIndex() : 0;
    if (AIndex >= First && AIndex < First + Info.RowsCount) {
      int Band = B;
      if (AIndex != First && ANextBand && B + 1 < BandList.Count()) ++Band;
      SetLeftBandNotify(Band);
      return BandList[Band].FirstRow ? BandList[Band].FirstRow->VisibleIndex() : 0;
    }
  }
  return AIndex;
}

int TcxvgBandsScrollStrategy::GetBandIndexOfRow(int AVisibleIndex) {
  for (int B = 0; B < BandList.Count(); ++B) {
    const TBandInfo& Info = BandList[B];
    const int First = Info.FirstRow ? Info.FirstRow->VisibleIndex() : 0;
    if (AVisibleIndex >= First && AVisibleIndex < First + Info.RowsCount) return B;
  }
  return -1;
}

void TcxvgBandsScrollStrategy::SetHorzScrollBar() {
  Grid()->SetScrollBarInfo(sbHorizontal, 0, std::max(0, BandList.Count() - 1), 1, GetVisibleBandCount(),
                           LeftVisibleBandIndex, true, true);
}

void TcxvgBandsScrollStrategy::CalcBands() {
  TcxvgCustomViewInfo* VI = ViewInfo();
  VI->ShownValueWidth = VI->GetValueWidth();
  const int ClientH = ClientHeight();
  // Rows that measure their contents at the value width may have grown since: those are measured
  // every time. Other heights change only with a layout of their own.
  const TBandsKey Key{VI->ShownRowsVersion(), ClientH, VI->HorzGridLineWidth, VI->MinRowHeight};
  if (FScroller->TakePositionsOnly() && !Grid()->GetCellAutoHeight() && BandList.Count() > 0 && Key == FBandsKey)
    return;
  FBandsKey = Key;
  BandList.Clear();
  const int N = VI->ShownRowCount();
  TBandInfo Cur;
  int Used = VI->HorzGridLineWidth;
  for (int I = 0; I < N; ++I) {
    TcxCustomRow* Row = VI->GetShownRow(I);
    TcxCustomRowViewInfo* R = Row->LayoutInfo();
    R->RowHeight = VI->CalcRowHeight(Row, VI->ShownBandWidth);
    const int Need = R->RowHeight + VI->HorzGridLineWidth;
    if (Cur.RowsCount > 0 && Used + Need > ClientH) {
      Cur.BandHeight = Used;
      BandList.Add(Cur);
      Cur = TBandInfo{};
      Cur.BandIndex = BandList.Count();
      Used = VI->HorzGridLineWidth;
    }
    if (Cur.RowsCount == 0) Cur.FirstRow = Row;
    ++Cur.RowsCount;
    Used += Need;
  }
  if (Cur.RowsCount > 0) {
    Cur.BandHeight = Used;
    BandList.Add(Cur);
  }
}

void TcxvgBandsScrollStrategy::MakeRowTreeVisible(TcxCustomRow* ARow) {
  if (!ARow || ARow->VisibleIndex() < 0) return;
  const int B = GetBandIndexOfRow(ARow->VisibleIndex());
  if (B < 0) return;
  TcxCustomRow* Last = ARow->Expanded() ? ARow->GetLastVisibleChild() : nullptr;
  const int LB = Last ? GetBandIndexOfRow(Last->VisibleIndex()) : B;
  const int Visible = GetVisibleBandCount();
  if (LB - B < Visible && LB >= LeftVisibleBandIndex + Visible)
    SetLeftVisibleBand(LB - Visible + 1);
  else if (B < LeftVisibleBandIndex || B >= LeftVisibleBandIndex + Visible)
    SetLeftVisibleBand(B);
}

// ---- The scroller ---------------------------------------------------------------------------------------------

TcxvgScroller::TcxvgScroller(TcxCustomVerticalGrid* AGrid) : FGrid(AGrid) {}
TcxvgScroller::~TcxvgScroller() = default;

void TcxvgScroller::RecreateStrategy() {
  int Top = 0, Left = 0;
  if (FStrategy) {
    Top = FStrategy->TopVisibleRowIndex;
    Left = FStrategy->LeftRecordIndex;
  }
  FStrategy.reset(static_cast<TcxvgCustomScrollStrategy*>(FGrid->GetScrollStrategyClass()->CreateInstance(this)));
  FStrategy->TopVisibleRowIndex = Top;
  FStrategy->LeftRecordIndex = Left;
}

void TcxvgScroller::SetTopVisibleRowIndex(int AIndex) {
  if (!FStrategy || !FGrid->VGViewInfo()) return;
  AIndex = FStrategy->CheckTopRowIndex(AIndex, false);
  if (AIndex == FStrategy->TopVisibleRowIndex) return;
  FStrategy->TopVisibleRowIndex = AIndex;
  TcxObjectLinkScope Link(FGrid);
  PositionsChanged();
  if (Link.Alive()) FGrid->DoTopRowIndexChanged();
}

void TcxvgScroller::PositionsChanged() {
  TcxObjectLinkScope Link(FGrid);
  FPositionsOnly = true;
  try {
    FGrid->LayoutChanged();
  } catch (...) {
    if (Link.Alive()) FPositionsOnly = false;
    throw;
  }
  if (Link.Alive()) FPositionsOnly = false;
}

void TcxvgScroller::SetLeftVisibleRecord(int AIndex) {
  if (!FStrategy) return;
  const int Old = FStrategy->LeftRecordIndex;
  FStrategy->SetLeftVisibleRecord(AIndex);
  if (FStrategy->LeftRecordIndex != Old) FGrid->DoLeftVisibleRecordChanged();
}

void TcxvgScroller::SetLeftVisibleBand(int AIndex) {
  if (FStrategy) FStrategy->SetLeftVisibleBand(AIndex);
}

void TcxvgScroller::Scroll(bool AVertical, TScrollCode ACode, int& APosition) {
  if (!FStrategy) return;
  if (AVertical)
    FStrategy->ScrollVertical(ACode, APosition);
  else
    FStrategy->ScrollHorizontal(ACode, APosition);
}

void TcxvgScroller::SetScrollBars() {
  if (!FStrategy || !FGrid->VGViewInfo()) return;
  FStrategy->SetHorzScrollBar();
  FStrategy->SetVertScrollBar();
}

bool TcxvgScroller::MakeRecordVisible(int ARecordIndex) {
  if (!FStrategy) return false;
  TcxCustomDataController* DC = FGrid->DataController();
  if (ARecordIndex < 0 || ARecordIndex >= DC->GetRowCount()) return false;
  const int Old = FStrategy->LeftRecordIndex;
  const int Count = FStrategy->GetVisibleRecordCount();
  if (ARecordIndex < Old)
    SetLeftVisibleRecord(ARecordIndex);
  else if (ARecordIndex >= Old + Count)
    SetLeftVisibleRecord(ARecordIndex - Count + 1);
  return FStrategy->LeftRecordIndex != Old;
}

void TcxvgScroller::MakeRowVisible(TcxCustomRow* ARow) {
  TcxvgCustomViewInfo* VI = FGrid->VGViewInfo();
  if (!FStrategy || !VI || !ARow) return;
  VI->CheckShownRows();
  const int V = ARow->VisibleIndex();
  if (V < 0) return;
  int Top = FStrategy->TopVisibleRowIndex;
  const int H = RectHeight(VI->ClientRect());
  if (V < Top) {
    Top = V;
  } else if (V >= Top + FStrategy->CountFittingRows(Top, H, true)) {
    const int NewTop = std::max(0, V + 1 - FStrategy->CountFittingRows(V, H, false));
    if (NewTop > Top) Top = NewTop;
  }
  SetTopVisibleRowIndex(Top);
}

void TcxvgScroller::MakeRowTreeVisible(TcxCustomRow* ARow) {
  if (FStrategy) FStrategy->MakeRowTreeVisible(ARow);
}

void TcxvgScroller::RecalcBands() {
  if (!FStrategy) return;
  FStrategy->CalcBands();
  // Nothing is wasted below the last row: the top row moves up when rows went away.
  FStrategy->ShrinkLeftIndex();
  TcxvgCustomViewInfo* VI = FGrid->VGViewInfo();
  if (VI && (FStrategy->TopVisibleRowIndex > 0 || FStrategy->GetLeftVisibleBand() > 0))
    FStrategy->ShrinkTopIndex(RectHeight(VI->ClientRect()));
  TopIndexCheckPending = LeftIndexCheckPending = false;
}

void TcxvgScroller::ResetScrolling() {
  if (!FStrategy) return;
  FGrid->BeginUpdate();
  try {
    FStrategy->SetLeftVisibleBand(0);
    if (auto* B = dynamic_cast<TcxvgBandsScrollStrategy*>(FStrategy.get())) B->LeftVisibleBandIndex = 0;
    FStrategy->TopVisibleRowIndex = 0;
  } catch (...) {
    FGrid->EndUpdate();
    throw;
  }
  FGrid->EndUpdate();
  if (TcxvgController* C = FGrid->VGController())
    if (C->ActiveRow()) C->MakeRowVisible(C->ActiveRow());
  if (FGrid->HandleAllocated() && FGrid->VGViewInfo()) FGrid->VGViewInfo()->DividerLocked = false;
}

int TcxvgScroller::CountRowsBackward(int AIndex) {
  TcxvgCustomViewInfo* VI = FGrid->VGViewInfo();
  return FStrategy && VI ? FStrategy->CountFittingRows(AIndex, RectHeight(VI->ClientRect()), false) : 0;
}

int TcxvgScroller::CountRowsForward() {
  TcxvgCustomViewInfo* VI = FGrid->VGViewInfo();
  return FStrategy && VI ? FStrategy->CountFittingRows(FStrategy->TopVisibleRowIndex, RectHeight(VI->ClientRect()), true)
                         : 0;
}

int TcxvgScroller::GetBandIndexOfRow(int AVisibleIndex) {
  return FStrategy ? FStrategy->GetBandIndexOfRow(AVisibleIndex) : -1;
}

int TcxvgScroller::VisibleRecordCount() { return FStrategy ? FStrategy->GetVisibleRecordCount() : 1; }

// ---- The bands layout ---------------------------------------------------------------------------------------------

void TcxBandsViewInfo::CalcLayoutGeneral() {
  TcxvgCustomViewInfo::CalcLayoutGeneral();
  AutoScaleBands = OwnerGrid()->OptionsView()->AutoScaleBands();
  BandsLeftOffset = BandsInterval;
}

int TcxBandsViewInfo::GetBandWidth() {
  TcxvgOptionsView* OV = OwnerGrid()->OptionsView();
  const int HeaderW = GetHeaderWidth();
  if (!AutoScaleBands) return HeaderW + DividerLineWidth + OV->ValueWidth() + 2;
  TcxvgScroller* S = OwnerGrid()->Scroller();
  const int Bands = S && S->Strategy() ? std::max(1, S->Strategy()->BandList.Count()) : 1;
  const int ClientW = RectWidth(ClientRect());
  const int Visible = std::max(1, std::min(Bands, std::max(1, ClientW / std::max(1, MinimalBandWidth))));
  // While the divider is locked (loading, no window yet) the band keeps its width.
  if (DividerLocked && FAutoBandWidth > 0) return FAutoBandWidth;
  int W = (ClientW - (Visible - 1) * BandsInterval) / std::max(Visible, 1);
  W = std::max(W, GetMinHeaderWidth() + OV->ValueMinWidth());
  W = std::max(W, MinimalBandWidth);
  if (FAutoBandWidth > 0 && W != FAutoBandWidth && ShowHeaders && !FCalculatingWidth) {
    // The header keeps its share of the band: scaled by the old band-to-header ratio.
    const int Header = OV->RowHeaderWidth();
    const double Ratio = Header > 0 ? double(FAutoBandWidth) / Header : 1.0;
    FCalculatingWidth = true;
    ShownBandWidth = W;  // the header width is limited within the new band
    try {
      SetHeaderWidth(int(std::lround(W / Ratio)));
    } catch (...) {
      FCalculatingWidth = false;
      throw;
    }
    FCalculatingWidth = false;
  }
  FAutoBandWidth = W;
  return W;
}

int TcxBandsViewInfo::GetValueWidth() {
  return ShownBandWidth - ShownHeaderWidth - DividerLineWidth - 2 * VertGridLineWidth;
}

int TcxBandsViewInfo::ValidateHeaderWidth(int AWidth) {
  if (!AutoScaleBands) return std::min(AWidth, int(ClipBounds.right - 4));
  if (ShownBandWidth > 0) AWidth = std::min(AWidth, ShownBandWidth - std::max(OwnerGrid()->OptionsView()->ValueMinWidth(), 4));
  return AWidth;
}

bool TcxBandsViewInfo::CanAddRow(const TRect& ARowRect, const TRect& ABandRect, int ARowInBand) {
  return ARowRect.bottom <= ABandRect.bottom || ARowInBand == 0;
}

void TcxBandsViewInfo::CalcBandRects() {
  TcxvgScroller* S = OwnerGrid()->Scroller();
  TcxvgCustomScrollStrategy* St = S ? S->Strategy() : nullptr;
  const TRect C = ClientRect();
  if (!St || St->BandList.Count() == 0 || ShownRowCount() == 0) {
    AddBand(0, ShownBandWidth);
    return;
  }
  int X = C.left;
  const int Visible = St->GetVisibleBandCount();
  const int First = St->GetLeftVisibleBand();
  const int Last = std::min(St->BandList.Count(), First + Visible) - 1;
  for (int B = First; B <= Last; ++B) {
    int W = ShownBandWidth;
    if (AutoScaleBands && B == Last) W = std::max(W, int(C.right - X));
    const int H = std::min(St->BandList[B].BandHeight, int(RectHeight(C)));
    const TRect Band{X, C.top, X + W, C.top + H};
    RectLists.BandRects.Add(Band);
    if (Band.bottom < C.bottom) RectLists.EmptyRects.Add(TRect{Band.left, Band.bottom, Band.right, C.bottom});
    X = Band.right + BandsInterval;
  }
}

void TcxBandsViewInfo::CalcEmptyAreas() {
  const TRect C = ClientRect();
  for (int B = 0; B + 1 < RectLists.BandRects.Count(); ++B) {
    const TRect& L = RectLists.BandRects[B];
    const TRect& R = RectLists.BandRects[B + 1];
    if (R.left > L.right) RectLists.EmptyRects.Add(TRect{L.right, C.top, R.left, C.bottom});
  }
  if (RectLists.BandRects.Count() > 0) {
    const TRect& Last = RectLists.BandRects[RectLists.BandRects.Count() - 1];
    if (Last.right < C.right) RectLists.EmptyRects.Add(TRect{Last.right, C.top, C.right, C.bottom});
  }
}

TRect TcxBandsViewInfo::GetBandSizingRect() {
  if (AutoScaleBands || RectLists.BandRects.Count() == 0) return TRect{};
  const TRect& B = RectLists.BandRects[0];
  return TRect{B.right - 1, B.top, B.right + 2, B.bottom};
}
