// The layout of the tabs: one scrolled row with navigator buttons, or several balanced rows,
// on any side, with the two rectangles that hold the row groups.

#include <algorithm>

#include "ui/pagecontrol/cxPCInternal.h"

using namespace bx_ui_pagecontrol;

namespace bx_ui_pagecontrol {

std::vector<int> BalanceRowStarts(const std::vector<int>& ALengths, int AGap, int ARowLength,
                                  const std::vector<int>& AGreedyStarts) {
  const int N = int(ALengths.size());
  const int Rows = int(AGreedyStarts.size());
  std::vector<int> Starts(AGreedyStarts);
  if (Rows < 2) return Starts;
  // S0[j]: greedy start of row j; S0[Rows] is the end of the run.
  std::vector<int> S0(AGreedyStarts);
  S0.push_back(N);
  std::vector<long long> Prefix(size_t(N) + 1, 0);
  for (int I = 0; I < N; ++I) Prefix[size_t(I) + 1] = Prefix[size_t(I)] + ALengths[size_t(I)];
  // Length of the row holding tabs A..B-1 (an empty row counts minus one gap).
  auto Length = [&](int A, int B) { return Prefix[size_t(B)] - Prefix[size_t(A)] + (long long)AGap * (B - A - 1); };
  auto Free = [&](int A, int B) { return ARowLength - Length(A, B); };

  // Best[j][x - S0[j - 1]]: the least greatest free length of rows 0..j-1 when row j starts at
  // x (S0[j - 1] <= x <= S0[j]); Choice holds the start of row j - 1 that gives it, the
  // latest one among equal results (the fewest tabs moved).
  std::vector<std::vector<long long>> Best(size_t(Rows) + 1);
  std::vector<std::vector<int>> Choice(size_t(Rows) + 1);
  for (int J = 1; J <= Rows; ++J) {
    const int XLow = J == Rows ? N : S0[size_t(J) - 1], XHigh = J == Rows ? N : S0[size_t(J)];
    Best[size_t(J)].assign(size_t(XHigh - XLow) + 1, 0);
    Choice[size_t(J)].assign(size_t(XHigh - XLow) + 1, 0);
    for (int X = XLow; X <= XHigh; ++X) {
      long long BestValue;
      int BestY;
      if (J == 1) {
        BestValue = Free(0, X);
        BestY = 0;
      } else {
        // Row J - 1 starts at its greedy place and takes tabs from the end of row J - 2 while
        // it still fits and row J - 2 (at its greedy start) has a tab to give.
        int Y = S0[size_t(J) - 1];
        const int PrevLow = S0[size_t(J) - 2];
        auto ValueAt = [&](int AY) {
          const long long Inner = Best[size_t(J) - 1][size_t(AY - S0[size_t(J) - 2])];
          return std::max(Inner, Free(AY, X));
        };
        BestValue = ValueAt(Y);
        BestY = Y;
        while (Y > PrevLow && Length(Y - 1, X) <= ARowLength) {
          --Y;
          const long long V = ValueAt(Y);
          if (V < BestValue) {
            BestValue = V;
            BestY = Y;
          }
        }
      }
      Best[size_t(J)][size_t(X - XLow)] = BestValue;
      Choice[size_t(J)][size_t(X - XLow)] = BestY;
    }
  }
  int X = N;
  for (int J = Rows; J >= 2; --J) {
    const int XLow = J == Rows ? N : S0[size_t(J) - 1];
    const int Y = Choice[size_t(J)][size_t(X - XLow)];
    Starts[size_t(J) - 1] = Y;
    X = Y;
  }
  return Starts;
}

}  // namespace bx_ui_pagecontrol

// ---- Entry points ------------------------------------------------------------------------------------

void TcxCustomTabControl::Relayout() { DoRelayout(false); }

void TcxCustomTabControl::RelayoutKeepingSizes() { DoRelayout(FTabSizesValid); }

void TcxCustomTabControl::DoRelayout(bool AKeepSizes) {
  if (!AKeepSizes && !FIsRelayoutRunning) FTabSizesValid = false;
  if (!FPainter || IsLoading() || IsDestroying() || FIsRelayoutRunning || FTabs->UpdateCount() > 0) return;
  TcxObjectLinkScope Link(this);
  {
    TFlagGuard Guard(FIsRelayoutRunning);
    ++FRelayoutCount;
    if (FMaxRotatedTabWidth > 0) FMaxRotatedTabWidth = std::max(FMaxRotatedTabWidth, FPainter->GetMinTabNormalWidth());
    FTabs->FreeCaptionBitmaps();
    ResetLayout();
    if (FVisibleTabList->Count() > 0) {
      if (!AKeepSizes) CalculateTabNormalSizes();
      if (FMultiLine) CalculateMultiLineLayout();
      else CalculateSingleLineLayout();
    } else {
      CalculateTabsAreaWithoutButtons();
    }
    FTabs->RepaintTabsWithImages();
    UpdateImagesRotation();
    Realign();
    Invalidate();
    FTabs->UpdateMainTab();
  }
  if (Link.Alive()) UpdateHotTrack();
}

void TcxCustomTabControl::CalculateTabsLayout() {
  if (!FPainter || IsLoading() || IsDestroying() || FIsRelayoutRunning || FTabs->UpdateCount() > 0) return;
  TFlagGuard Guard(FIsRelayoutRunning);
  FTabSizesValid = false;
  ResetLayout();
  if (FVisibleTabList->Count() > 0) {
    CalculateTabNormalSizes();
    if (FMultiLine) CalculateMultiLineLayout();
    else CalculateSingleLineLayout();
  } else {
    CalculateTabsAreaWithoutButtons();
  }
}

void TcxCustomTabControl::ResetLayout() {
  FTopLeftRowsBounds = cxEmptyRect;
  FBottomRightRowsBounds = cxEmptyRect;
  const int N = FVisibleTabList->Count();
  if (N > 0) {
    if (FFirstVisibleTab == -1) FFirstVisibleTab = 0;
    else if (FFirstVisibleTab > N - 1) FFirstVisibleTab = N - 1;
    FLastVisibleTab = FFirstVisibleTab;
  } else {
    FFirstVisibleTab = FLastVisibleTab = -1;
  }
  if (FHotTabVisibleIndex >= N) FHotTabVisibleIndex = -1;
  if (FMainTabVisibleIndex >= N) FMainTabVisibleIndex = -1;
  if (FPressedTabVisibleIndex >= N) FPressedTabVisibleIndex = -1;
  if (FFocusedTabVisibleIndex >= N) FFocusedTabVisibleIndex = -1;
  FRowCount = 0;
  if (FTabIndex >= FTabs->Count()) FTabIndex = FTabs->Count() - 1;
  FTopLeftRowCount = 0;
}

void TcxCustomTabControl::CalculateTabNormalSizes() {
  if (FTabs->Count() == 0)
    RaisePCError("TcxCustomTabControl", "CalculateTabNormalSizes", TranslateResourceText(scxPCTabCountEqualsZero));
  FTabs->SetTabNormalHeight(FPainter->CalculateTabNormalHeight());
  for (int I = 0; I < FTabs->Count(); ++I) {
    TcxTab* Tab = FTabs->Tabs(I);
    Tab->SetNormalWidth(Tab->Visible() ? FPainter->CalculateTabNormalWidth(Tab) : 0);
  }
  const int N = FVisibleTabList->Count();
  long long Total = (long long)AlongGap() * std::max(N - 1, 0);
  for (int V = 0; V < N; ++V) Total += FVisibleTabList->GetTab(V)->GetLength();
  FTotalTabsLength = Total;
}

int TcxCustomTabControl::AlongGap() {
  const TPoint D = FPainter->GetTabsDistance();
  return FRotate ? D.y : D.x;
}

int TcxCustomTabControl::AcrossGap() {
  const TPoint D = FPainter->GetTabsDistance();
  return FRotate ? D.x : D.y;
}

bool TcxCustomTabControl::CalculateTabsArea(TcxPCNavigatorButtons AButtons) {
  FNavigatorButtons = AButtons;
  FPainter->CalculateTabsArea(AButtons, FTabsArea);
  return FTabsArea.RowLength > 0;
}

void TcxCustomTabControl::DropHiddenNavigatorButtons() {
  for (TcxPCNavigatorButtons* Set : {&FHotNavigatorButton, &FPressedNavigatorButton}) {
    if (Set->Empty()) continue;
    const TcxPCNavigatorButton B = FirstNavigatorButton(*Set);
    if (FNavigatorButtons.Contains(B)) continue;
    *Set = {};
    FNavigatorButtonStates[B] = nbsNormal;
  }
}

bool TcxCustomTabControl::CalculateTabsAreaWithoutButtons() {
  FNavigatorButtons = {};
  DropHiddenNavigatorButtons();
  return CalculateTabsArea({});
}

void TcxCustomTabControl::GetShownTabRange(int& AFirst, int& ALast) const {
  if (FMultiLine) {
    AFirst = 0;
    ALast = FVisibleTabList->Count() - 1;
  } else if (FFirstVisibleTab == -1) {
    AFirst = -1;
    ALast = -2;
  } else {
    AFirst = FFirstVisibleTab;
    ALast = FLastVisibleTab;
  }
}

void TcxCustomTabControl::GetLineIndexBounds(std::vector<std::pair<int, int>>& ABounds) const {
  ABounds.assign(size_t(std::max(FRowCount, 0)), {-1, -1});
  int First, Last;
  GetShownTabRange(First, Last);
  for (int V = std::max(First, 0); V <= Last; ++V) {
    TcxTab* Tab = FVisibleTabList->GetTab(V);
    const int P = Tab->RowPosition();
    if (P < 0 || P >= FRowCount || !Tab->IsShown()) continue;
    auto& Entry = ABounds[size_t(P)];
    if (Entry.first == -1) Entry = {V, V};
    else Entry = {std::min(Entry.first, V), std::max(Entry.second, V)};
  }
}

int TcxCustomTabControl::VisibleIndexOfTabAt(int X, int Y) {
  int First, Last;
  GetShownTabRange(First, Last);
  for (int V = std::max(First, 0); V <= Last; ++V)
    if (RectContainsXY(FVisibleTabList->GetTab(V)->GetVisibleBounds(), X, Y) && FPainter->IsPointInTab(V, X, Y))
      return V;
  return -1;
}

// ---- Single row --------------------------------------------------------------------------------------

void TcxCustomTabControl::CalculateSingleLineLayout() {
  FRowCount = 1;
  FTopLeftRowCount = (FTabPosition == tpTop || FTabPosition == tpLeft) ? 1 : 0;
  CalculateRowsAlongPositions();
  if (FTabsArea.RowLength > 0) {
    int First, Last;
    GetShownTabRange(First, Last);
    for (int V = std::max(First, 0); V <= Last; ++V) {
      TcxTab* Tab = FVisibleTabList->GetTab(V);
      Tab->SetRowIndex(0);
      Tab->SetRowPosition(0);
    }
    CalculateRowThickness();
    ArrangeRows();
  }
  FTabSizesValid = true;
}

void TcxCustomTabControl::CalculateRowsAlongPositions() {
  if (FVisibleTabList->Count() == 0) return;
  if (FRowCount < 2) FitSingleRow();
  else StretchRows();
  if (FTabsArea.RowLength > 0) {
    const bool Vertical = IsVerticalPosition(FTabPosition);
    const TRect& B = FTabsArea.TabsBounds;
    for (TRect* R : {&FTopLeftRowsBounds, &FBottomRightRowsBounds}) {
      SetRectEdge(*R, true, Vertical, Vertical ? B.top : B.left);
      SetRectEdge(*R, false, Vertical, Vertical ? B.bottom : B.right);
    }
  }
}

void TcxCustomTabControl::PlaceTabsAlongRow(int AFirst, int ALast, bool ANoStop) {
  const bool Vertical = IsVerticalPosition(FTabPosition);
  const int Start = GetPointCoordinate(FTabsArea.RowsStart, Vertical);
  const int End = Start + FTabsArea.RowLength - 1;
  const int Direction = (IsBottomToTopTabOrder(this) || IsRightToLeftTabOrder(this)) ? -1 : 1;
  const int Gap = AlongGap();
  int Cursor = Direction > 0 ? Start : End;
  int Far = 0;
  bool Placed = false;
  for (int V = AFirst; V <= ALast; ++V) {
    FLastVisibleTab = V;
    TcxTab* Tab = FVisibleTabList->GetTab(V);
    Far = Cursor + Direction * (Tab->GetLength() - 1);
    TPoint P = Tab->Position();
    SetPointCoordinate(P, Vertical, Direction > 0 ? Cursor : Far);
    Tab->SetPosition(P);
    Placed = true;
    Cursor = Far + Direction * (Gap + 1);
    if (!ANoStop && (Direction > 0 ? Cursor > End : Cursor < Start)) break;
  }
  FIsLastTabFullyShown = Placed && Far >= Start && Far <= End && FLastVisibleTab == ALast;
}

void TcxCustomTabControl::FitSingleRow() {
  const int N = FVisibleTabList->Count();
  const int Saved = FFirstVisibleTab;
  FFirstVisibleTab = 0;
  TcxPCNavigatorButtons Buttons;
  if (FOptions.Contains(pcoCloseButton)) Buttons.Include(nbClose);
  if (!CalculateTabsArea(Buttons)) {
    FFirstVisibleTab = Saved;
    FLastVisibleTab = Saved;
    return;
  }
  // The tabs' total length tells at once whether all of them fit; only then are they all placed.
  if (FTotalTabsLength <= FTabsArea.RowLength) {
    PlaceTabsAlongRow(0, N - 1, true);
  } else {
    FLastVisibleTab = N - 1;
    FIsLastTabFullyShown = false;
  }
  if (!FIsLastTabFullyShown) {
    FFirstVisibleTab = Saved;
    if (!(FOptions.Contains(pcoNoArrows) && FOptions.Contains(pcoGoDialog))) {
      Buttons.Include(nbTopLeft);
      Buttons.Include(nbBottomRight);
    }
    if (FOptions.Contains(pcoGoDialog)) Buttons.Include(nbGoDialog);
    if (!CalculateTabsArea(Buttons)) return;
    PlaceTabsAlongRow(FFirstVisibleTab, N - 1, false);
    if (FIsLastTabFullyShown) {
      while (FFirstVisibleTab > 0) {
        --FFirstVisibleTab;
        PlaceTabsAlongRow(FFirstVisibleTab, N - 1, false);
        if (!FIsLastTabFullyShown) {
          ++FFirstVisibleTab;
          PlaceTabsAlongRow(FFirstVisibleTab, N - 1, false);
          break;
        }
      }
    }
  }
  DropHiddenNavigatorButtons();
  UpdateNavigatorButtonsState();
}

void TcxCustomTabControl::MakeTabVisible(int AVisibleIndex) {
  if (AVisibleIndex < FFirstVisibleTab) {
    FFirstVisibleTab = AVisibleIndex;
    return;
  }
  if (AVisibleIndex < FLastVisibleTab || (AVisibleIndex == FLastVisibleTab && FIsLastTabFullyShown)) return;
  if (!CalculateTabsArea(FNavigatorButtons)) {
    FFirstVisibleTab = AVisibleIndex;
    return;
  }
  const int Gap = AlongGap();
  FFirstVisibleTab = AVisibleIndex;
  int Total = FVisibleTabList->GetTab(AVisibleIndex)->GetLength();
  while (Gap + Total < FTabsArea.RowLength && FFirstVisibleTab > 0) {
    --FFirstVisibleTab;
    Total += Gap + FVisibleTabList->GetTab(FFirstVisibleTab)->GetLength();
    if (Total > FTabsArea.RowLength) {
      ++FFirstVisibleTab;
      break;
    }
  }
}

// ---- Several rows ------------------------------------------------------------------------------------------

void TcxCustomTabControl::CalculateMultiLineLayout() {
  if (!CalculateTabsAreaWithoutButtons()) return;
  DistributeTabsToRows();
  CalculateRowsAlongPositions();
  CalculateRowThickness();
  ArrangeRows();
}

void TcxCustomTabControl::DistributeTabsToRows() {
  const int N = FVisibleTabList->Count();
  const int L = FTabsArea.RowLength;
  const int Gap = AlongGap();
  FRowCount = 1;
  int Used = 0, RunStart = 0;
  for (int I = 0; I < N; ++I) {
    TcxTab* Tab = FVisibleTabList->GetTab(I);
    const int W = Tab->GetLength();
    if (W < L) {
      if (Used + W > L) {
        ++FRowCount;
        Used = W + Gap;
      } else {
        Used += W + Gap;
      }
      Tab->SetRowIndex(FRowCount - 1);
      continue;
    }
    if (Used != 0) {
      ++FRowCount;
      Used = 0;
    }
    if (RunStart < I && FRowCount - 1 - FVisibleTabList->GetTab(RunStart)->RowIndex() > 1) BalanceRows(RunStart, I - 1);
    if (!FRotate && FPainter->GetMinTabNormalWidth() < L) Tab->SetNormalWidth(L);
    Tab->SetRowIndex(FRowCount - 1);
    if (I != N - 1) {
      ++FRowCount;
      Used = 0;
    }
    RunStart = I + 1;
  }
  if (RunStart < N - 1 && FRowCount - 1 - FVisibleTabList->GetTab(RunStart)->RowIndex() > 0) BalanceRows(RunStart, N - 1);
}

void TcxCustomTabControl::BalanceRows(int AFirst, int ALast) {
  if (FRotate && FRaggedRight) return;
  std::vector<int> Lengths, Starts;
  const int FirstRow = FVisibleTabList->GetTab(AFirst)->RowIndex();
  int Row = FirstRow - 1;
  for (int V = AFirst; V <= ALast; ++V) {
    TcxTab* Tab = FVisibleTabList->GetTab(V);
    Lengths.push_back(Tab->GetLength());
    if (Tab->RowIndex() != Row) {
      Row = Tab->RowIndex();
      Starts.push_back(V - AFirst);
    }
  }
  const std::vector<int> Balanced = BalanceRowStarts(Lengths, AlongGap(), FTabsArea.RowLength, Starts);
  size_t R = 0;
  for (int I = 0; I <= ALast - AFirst; ++I) {
    while (R + 1 < Balanced.size() && I >= Balanced[R + 1]) ++R;
    FVisibleTabList->GetTab(AFirst + I)->SetRowIndex(FirstRow + int(R));
  }
}

void TcxCustomTabControl::StretchRows() {
  if (!CalculateTabsAreaWithoutButtons()) return;
  const int N = FVisibleTabList->Count();
  const int L = FTabsArea.RowLength;
  const int Gap = AlongGap();
  int First = 0;
  while (First < N) {
    const int Row = FVisibleTabList->GetTab(First)->RowIndex();
    int Last = First;
    while (Last + 1 < N && FVisibleTabList->GetTab(Last + 1)->RowIndex() == Row) ++Last;
    if (!FRotate && !FRaggedRight) {
      int Sum = 0, SumWidths = 0;
      for (int V = First; V <= Last; ++V) {
        Sum += FVisibleTabList->GetTab(V)->GetLength();
        SumWidths += FVisibleTabList->GetTab(V)->NormalWidth();
      }
      const int FreeLength = L - (Sum + Gap * (Last - First));
      if (FreeLength > 0 && SumWidths > 0) {
        int Given = 0;
        for (int V = First; V < Last; ++V) {
          TcxTab* Tab = FVisibleTabList->GetTab(V);
          const int Extra = int((long long)Tab->NormalWidth() * FreeLength / SumWidths);
          Tab->SetNormalWidth(Tab->NormalWidth() + Extra);
          Given += Extra;
        }
        TcxTab* LastTab = FVisibleTabList->GetTab(Last);
        LastTab->SetNormalWidth(LastTab->NormalWidth() + FreeLength - Given);
      }
    }
    PlaceTabsAlongRow(First, Last, false);
    First = Last + 1;
  }
}

// ---- Rows across -----------------------------------------------------------------------------------------

void TcxCustomTabControl::CalculateRowThickness() {
  if (!FRotate) {
    FRowThickness = FTabs->TabNormalHeight();
    return;
  }
  int First = 0, Last = FVisibleTabList->Count() - 1;
  if (!FOptions.Contains(pcoFixedTabWidthWhenRotated)) GetShownTabRange(First, Last);
  int Width = 0;
  for (int V = std::max(First, 0); V <= Last; ++V) Width = std::max(Width, FVisibleTabList->GetTab(V)->NormalWidth());
  if (FMaxRotatedTabWidth >= 1 && FMaxRotatedTabWidth >= FPainter->GetMinTabNormalWidth() && FMaxRotatedTabWidth < Width)
    Width = FMaxRotatedTabWidth;
  FRowThickness = Width;
}

void TcxCustomTabControl::ArrangeRows() {
  if (FRowCount <= 0) return;
  const bool TopToBottom = FOptions.Contains(pcoTopToBottomText);
  bool Reversed;
  if (IsVerticalPosition(FTabPosition)) Reversed = (!FRotate && TopToBottom) != (FTabPosition == tpRight);
  else if (FTabPosition == tpTop) Reversed = FRotate && !TopToBottom;
  else Reversed = !(FRotate && !TopToBottom);

  int First, Last;
  GetShownTabRange(First, Last);
  auto PositionOf = [&](int ARow) { return Reversed ? FRowCount - ARow - 1 : ARow; };
  for (int V = std::max(First, 0); V <= Last; ++V) {
    TcxTab* Tab = FVisibleTabList->GetTab(V);
    Tab->SetRowPosition(PositionOf(FMultiLine ? Tab->RowIndex() : 0));
  }

  int Group = FRowCount;
  if (FMainTabVisibleIndex != -1 && FMainTabVisibleIndex < FVisibleTabList->Count() &&
      FPainter->BringsActiveRowToPage()) {
    const int M = FMultiLine ? PositionOf(FVisibleTabList->GetTab(FMainTabVisibleIndex)->RowIndex()) : 0;
    if (FScrollOpposite && FMultiLine) {
      Group = M + 1;
    } else {
      for (int V = std::max(First, 0); V <= Last; ++V) {
        TcxTab* Tab = FVisibleTabList->GetTab(V);
        Tab->SetRowPosition((Tab->RowPosition() + FRowCount - M - 1) % FRowCount);
      }
    }
  }
  FTopLeftRowCount = Group;
  if (FTabPosition == tpBottom || FTabPosition == tpRight) {
    for (int V = std::max(First, 0); V <= Last; ++V) {
      TcxTab* Tab = FVisibleTabList->GetTab(V);
      Tab->SetRowPosition(FRowCount - Tab->RowPosition() - 1);
    }
    FTopLeftRowCount = FRowCount - FTopLeftRowCount;
  }
  CalculateRowsAcrossPositions();
}

void TcxCustomTabControl::CalculateRowsAcrossPositions() {
  // Across the rows: y for tabs on top or at the bottom, x for tabs at the left or right.
  const bool Vertical = !IsVerticalPosition(FTabPosition);
  const int T = FRowThickness, S = AcrossGap();
  const int Start = GetPointCoordinate(FTabsArea.RowsStart, Vertical);
  const int End = GetPointCoordinate(FTabsArea.RowsEnd, Vertical);
  const int N = FRowCount, K = FTopLeftRowCount;
  int First, Last;
  GetShownTabRange(First, Last);
  for (int V = std::max(First, 0); V <= Last; ++V) {
    TcxTab* Tab = FVisibleTabList->GetTab(V);
    const int P = Tab->RowPosition();
    TPoint Pos = Tab->Position();
    SetPointCoordinate(Pos, Vertical, P < K ? P * (T + S) + Start : End - (N - P) * T - (N - P - 1) * S);
    Tab->SetPosition(Pos);
  }
  const TRect& B = FTabsArea.TabsBounds;
  const int AreaStart = Vertical ? B.top : B.left, AreaEnd = Vertical ? B.bottom : B.right;
  int TopLeftEnd = std::min(AreaEnd, Start + K * (T + S) - S + FTabsArea.TopLeftRowsExtension);
  int BottomRightStart = std::max(AreaStart, End - (N - K) * (T + S) + S + FTabsArea.BottomRightRowsExtension);
  if (0 < K && K < N) {
    if (FTabPosition == tpTop || FTabPosition == tpLeft)
      BottomRightStart = std::max(BottomRightStart, std::min(TopLeftEnd + FTabsArea.RowGroupsMinDistance, AreaEnd));
    else
      TopLeftEnd = std::min(TopLeftEnd, std::max(BottomRightStart - FTabsArea.RowGroupsMinDistance, AreaStart));
  }
  SetRectEdge(FTopLeftRowsBounds, true, Vertical, AreaStart);
  SetRectEdge(FTopLeftRowsBounds, false, Vertical, TopLeftEnd);
  SetRectEdge(FBottomRightRowsBounds, true, Vertical, BottomRightStart);
  SetRectEdge(FBottomRightRowsBounds, false, Vertical, AreaEnd);
}
