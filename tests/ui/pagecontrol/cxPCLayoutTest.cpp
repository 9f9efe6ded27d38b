// The tab layout: geometry by tab position, one scrolled row with its navigator buttons, several
// rows with their balancing, stretching and arrangement around the page, rotated tabs.

#include <functional>
#include <random>

#include "PageControlTestUtil.h"
#include "ui/pagecontrol/cxPCInternal.h"

using namespace pctest;

namespace {

class LayoutTest : public PageControlTest {
protected:
  void SetUp() override {
    PageControlTest::SetUp();
    Form = MakeForm(20, 20, 560, 360);
    Form->Show();
    Pump();
  }
  TcxCustomTabControl* Tabs(int ACount, int AWidth = 0, int AControlWidth = 360) {
    std::vector<std::string> Captions;
    for (int I = 0; I < ACount; ++I) Captions.push_back("Tab " + std::to_string(I));
    TcxCustomTabControl* TC = MakeTabControl(Form, Captions);
    TC->SetTabWidth(Smallint(AWidth));
    TC->SetBounds(10, 10, AControlWidth, 220);
    Pump();
    return TC;
  }
  // Visible indexes by row position.
  static std::vector<std::vector<int>> Rows(TcxCustomTabControl* TC) {
    std::vector<std::vector<int>> Result(size_t(TC->RowCount()));
    for (int V = 0; V < TC->VisibleTabList()->Count(); ++V)
      Result[size_t(TC->VisibleTabList()->GetTab(V)->RowPosition())].push_back(V);
    return Result;
  }
  TForm* Form = nullptr;
};

}  // namespace

TEST(TabGeometry, MarginsAndPointsAreTurnedForTheTabPosition) {
  const TRect M{1, 2, 3, 4};
  struct TMarginCase {
    TcxTabPosition Position;
    TRect Expected;
  };
  for (const TMarginCase& C : {TMarginCase{tpTop, {1, 2, 3, 4}}, TMarginCase{tpBottom, {3, 4, 1, 2}},
                               TMarginCase{tpLeft, {2, 3, 4, 1}}, TMarginCase{tpRight, {4, 1, 2, 3}}})
    EXPECT_TRUE(RectsEqual(RotateMarginsForTabPosition(M, C.Position), C.Expected)) << int(C.Position);
  // A point drawn for a tab on top of (10, 20, 40, 30), turned to the other sides.
  const TRect R{10, 20, 40, 30};
  struct TPointCase {
    TcxTabPosition Position;
    TPoint Expected;
  };
  for (const TPointCase& C : {TPointCase{tpTop, {12, 21}}, TPointCase{tpBottom, {12, 28}},
                              TPointCase{tpLeft, {31, 27}}, TPointCase{tpRight, {18, 27}}}) {
    TPoint P{12, 21};
    TcxPCCustomPainter::MapPointToTabPosition(R, P, C.Position);
    EXPECT_EQ(P.x, C.Expected.x) << int(C.Position);
    EXPECT_EQ(P.y, C.Expected.y) << int(C.Position);
  }
}

TEST_F(LayoutTest, WithoutShownTabsThePageFrameFillsTheControl) {
  TcxCustomTabControl* TC = Tabs(3);
  TRect Margins;
  TC->Painter()->GetFrameBounds(Margins);
  EXPECT_GT(Margins.top, 0);
  TC->SetHideTabs(true);
  TC->Painter()->GetFrameBounds(Margins);
  EXPECT_TRUE(RectsEqual(Margins, cxEmptyRect));
  EXPECT_TRUE(RectsEqual(TC->Painter()->GetFrameBoundsRect(), TRect{0, 0, TC->Width(), TC->Height()}));
  TC->SetHideTabs(false);
  TC->Tabs()->Clear();
  TC->Painter()->GetFrameBounds(Margins);
  EXPECT_TRUE(RectsEqual(Margins, cxEmptyRect));
}

TEST_F(LayoutTest, ASingleRowShowsNavigatorButtonsOnlyWhenTheTabsDoNotFit) {
  TcxCustomTabControl* TC = Tabs(3, 60);
  TC->SetOptions(TC->Options() + pcoGoDialog);
  EXPECT_TRUE(TC->NavigatorButtons().Empty()) << "all fit: no arrows, no go button";
  TC->SetOptions(TC->Options() + pcoCloseButton);
  EXPECT_TRUE(TC->NavigatorButtons() == TcxPCNavigatorButtons{nbClose});

  TcxCustomTabControl* Narrow = Tabs(12, 60);
  struct TCase {
    TcxPCOptions Options;
    TcxPCNavigatorButtons Buttons;
  };
  const TCase Cases[] = {{{}, {nbTopLeft, nbBottomRight}},
                         {{pcoNoArrows}, {nbTopLeft, nbBottomRight}},
                         {{pcoNoArrows, pcoGoDialog}, {nbGoDialog}},
                         {{pcoGoDialog, pcoCloseButton}, {nbTopLeft, nbBottomRight, nbGoDialog, nbClose}}};
  for (const TCase& C : Cases) {
    Narrow->SetOptions(C.Options);
    EXPECT_TRUE(Narrow->NavigatorButtons() == C.Buttons) << C.Options.Bits();
  }
}

TEST_F(LayoutTest, ScrolledToTheEndTheRowShowsAsManyTabsAsFit) {
  TcxCustomTabControl* TC = Tabs(20, 0);
  EXPECT_EQ(TC->FirstVisibleTab(), 0);
  EXPECT_EQ(TC->NavigatorButtonState(nbTopLeft), nbsDisabled);
  int Steps = 0;
  while (TC->CanEnableNavigatorButton(nbBottomRight) && Steps < 100) {
    TC->ScrollTabs(nbBottomRight);
    ++Steps;
  }
  const int First = TC->FirstVisibleTab();
  EXPECT_EQ(TC->LastVisibleTab(), 19);
  EXPECT_TRUE(TC->IsLastTabFullyShown());
  EXPECT_EQ(TC->NavigatorButtonState(nbBottomRight), nbsDisabled);
  // One more tab before the first would not fit.
  const int Gap = TC->AlongGap();
  int Total = -Gap;
  for (int V = First - 1; V <= 19; ++V) Total += TC->VisibleTabList()->GetTab(V)->GetLength() + Gap;
  EXPECT_GT(Total, TC->TabsAreaInfo().RowLength);
  // Selecting a tab scrolls it into view.
  TC->SetTabIndex(1);
  EXPECT_EQ(TC->FirstVisibleTab(), 1);
  TC->SetTabIndex(19);
  EXPECT_EQ(TC->FirstVisibleTab(), First);
}

TEST_F(LayoutTest, TabsAtTheBottomFormTheBottomGroup) {
  TcxCustomTabControl* TC = Tabs(3);
  TC->SetTabPosition(tpBottom);
  EXPECT_EQ(TC->RowCount(), 1);
  EXPECT_EQ(TC->TopLeftRowCount(), 0);
  const TRect B = TC->VisibleTabList()->GetTab(0)->GetNormalBounds();
  EXPECT_EQ(B.bottom, TC->TabsAreaInfo().RowsEnd.y);
  EXPECT_EQ(TC->VisibleTabList()->GetTab(0)->GetSide(), tsBottom);
}

TEST_F(LayoutTest, AnOversizedTabGetsARowOfItsOwn) {
  TcxCustomTabControl* TC = Tabs(5, 0, 200);
  TC->Tabs()->Put(2, "A caption far too long for one row of this narrow control");
  TC->SetMultiLine(true);
  const int Row = TC->VisibleTabList()->GetTab(2)->RowIndex();
  for (int V : {0, 1, 3, 4}) EXPECT_NE(TC->VisibleTabList()->GetTab(V)->RowIndex(), Row);
  EXPECT_EQ(TC->VisibleTabList()->GetTab(2)->NormalWidth(), TC->TabsAreaInfo().RowLength);
}

TEST_F(LayoutTest, RowsAreStretchedUnlessRaggedRight) {
  TcxCustomTabControl* TC = Tabs(9, 0, 300);
  TC->SetMultiLine(true);
  ASSERT_GE(TC->RowCount(), 2);
  const int Gap = TC->AlongGap();
  for (const std::vector<int>& Row : Rows(TC)) {
    int Length = -Gap;
    for (int V : Row) Length += TC->VisibleTabList()->GetTab(V)->GetLength() + Gap;
    EXPECT_EQ(Length, TC->TabsAreaInfo().RowLength);
  }
  TC->SetRaggedRight(true);
  bool Short = false;
  for (const std::vector<int>& Row : Rows(TC)) {
    int Length = -Gap;
    for (int V : Row) Length += TC->VisibleTabList()->GetTab(V)->GetLength() + Gap;
    Short = Short || Length < TC->TabsAreaInfo().RowLength;
  }
  EXPECT_TRUE(Short);
}

TEST_F(LayoutTest, GreedyRowsAreBalanced) {
  TcxCustomTabControl* TC = Tabs(5, 100, 440);
  TC->SetMultiLine(true);
  ASSERT_EQ(TC->RowCount(), 2);
  // Greedily four tabs and one; balanced three and two.
  int InFirstRow = 0;
  for (int V = 0; V < 5; ++V) InFirstRow += TC->VisibleTabList()->GetTab(V)->RowIndex() == 0;
  EXPECT_EQ(InFirstRow, 3);
}

TEST_F(LayoutTest, TheMainTabsRowStandsNextToThePage) {
  TcxCustomTabControl* TC = Tabs(9, 100, 340);
  TC->SetMultiLine(true);
  ASSERT_EQ(TC->RowCount(), 3);
  struct TCase {
    TcxTabPosition Position;
    bool ScrollOpposite;
    int MainTab;
    int MainPosition;
    int TopLeftRows;
    std::vector<int> RowOrder;  // row numbers from the top edge
  };
  const TCase Cases[] = {
      // The first-filled row next to the page, the other two in their cyclic order above it.
      {tpTop, false, 0, 2, 3, {1, 2, 0}},
      {tpTop, true, 0, 0, 1, {0, 1, 2}},
      {tpBottom, false, 8, 0, 0, {2, 0, 1}},
      // The rows behind the main tab's row go to the other side of the page.
      {tpBottom, true, 8, 2, 2, {0, 1, 2}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(int(C.Position) * 10 + C.ScrollOpposite);
    TC->SetTabPosition(C.Position);
    TC->SetScrollOpposite(C.ScrollOpposite);
    TC->SetTabIndex(C.MainTab);
    EXPECT_EQ(TC->VisibleTabList()->GetTab(C.MainTab)->RowPosition(), C.MainPosition);
    EXPECT_EQ(TC->TopLeftRowCount(), C.TopLeftRows);
    std::vector<int> Order;
    for (const std::vector<int>& Row : Rows(TC)) Order.push_back(TC->VisibleTabList()->GetTab(Row[0])->RowIndex());
    EXPECT_EQ(Order, C.RowOrder);
  }
  // ScrollOpposite with tabs on top: the rows after the main tab's row stand below the page.
  TC->SetTabPosition(tpTop);
  TC->SetScrollOpposite(true);
  TC->SetTabIndex(4);
  EXPECT_EQ(TC->TopLeftRowCount(), 2);
  const TRect Below = TC->VisibleTabList()->GetTab(8)->GetNormalBounds();
  EXPECT_GE(Below.top, TC->Painter()->GetPageBoundsRect().bottom);
}

TEST_F(LayoutTest, RotatedTabsAreAsWideAsMaxRotatedTabWidth) {
  TcxCustomTabControl* TC = Tabs(4, 0, 360);
  TC->Tabs()->Put(1, "A much longer caption");
  TC->SetTabPosition(tpLeft);
  TC->SetRotate(true);
  const int Widest = TC->VisibleTabList()->GetTab(1)->NormalWidth();
  EXPECT_EQ(TC->RowThickness(), Widest);
  TC->SetMaxRotatedTabWidth(Widest - 20);
  EXPECT_EQ(TC->RowThickness(), Widest - 20);
  TC->SetMaxRotatedTabWidth(5);
  EXPECT_EQ(TC->MaxRotatedTabWidth(), TC->Painter()->GetMinTabNormalWidth()) << "raised to the painter's minimum";
}

// ---- Balancing ------------------------------------------------------------------------------------------

namespace {

// The search exactly as the layout describes it: for the first k rows, the best of the first
// k - 1 rows (searched recursively) with row k's free length; then the last tab of row k - 1
// moves to the front of row k while row k still fits, re-searching after each move; only a
// strictly better configuration replaces the best one.
struct TDirectSearch {
  std::vector<int> Lengths;
  int Gap, L;
  std::vector<long long> Prefix;

  long long Length(int A, int B) const { return Prefix[size_t(B)] - Prefix[size_t(A)] + (long long)Gap * (B - A - 1); }
  long long Free(int A, int B) const { return L - Length(A, B); }

  std::pair<long long, std::vector<int>> Search(std::vector<int>& S, int K) const {
    if (K == 1) return {Free(S[0], S[1]), S};
    auto Inner = Search(S, K - 1);
    long long BestValue = std::max(Inner.first, Free(S[size_t(K) - 1], S[size_t(K)]));
    std::vector<int> Best = Inner.second;
    int Moved = 0;
    while (S[size_t(K) - 2] < S[size_t(K) - 1] && Length(S[size_t(K) - 1] - 1, S[size_t(K)]) <= L) {
      --S[size_t(K) - 1];
      ++Moved;
      auto Next = Search(S, K - 1);
      const long long Value = std::max(Next.first, Free(S[size_t(K) - 1], S[size_t(K)]));
      if (Value < BestValue) {
        BestValue = Value;
        Best = Next.second;
      }
    }
    S[size_t(K) - 1] += Moved;
    return {BestValue, Best};
  }

  std::vector<int> Balance(const std::vector<int>& AGreedy) {
    Prefix.assign(Lengths.size() + 1, 0);
    for (size_t I = 0; I < Lengths.size(); ++I) Prefix[I + 1] = Prefix[I] + Lengths[I];
    std::vector<int> S(AGreedy);
    S.push_back(int(Lengths.size()));
    std::vector<int> Best = Search(S, int(AGreedy.size())).second;
    Best.pop_back();
    return Best;
  }
};

// Rows filled greedily, as the layout fills them (every tab shorter than the row).
std::vector<int> GreedyStarts(const std::vector<int>& ALengths, int AGap, int AL) {
  std::vector<int> Starts{0};
  int Used = 0;
  for (size_t I = 0; I < ALengths.size(); ++I) {
    if (Used + ALengths[I] > AL) {
      Starts.push_back(int(I));
      Used = ALengths[I] + AGap;
    } else {
      Used += ALengths[I] + AGap;
    }
  }
  return Starts;
}

}  // namespace

TEST(RowBalancing, MatchesTheDirectSearchOnRandomRuns) {
  std::mt19937 Random(20240611);
  int MultiRow = 0;
  for (int Run = 0; Run < 3000; ++Run) {
    const int N = 2 + int(Random() % 13);
    const int L = 40 + int(Random() % 120);
    const int Gap = int(Random() % 9) - 4;
    std::vector<int> Lengths;
    for (int I = 0; I < N; ++I) Lengths.push_back(5 + int(Random() % (L - 5)));
    const std::vector<int> Greedy = GreedyStarts(Lengths, Gap, L);
    if (Greedy.size() < 2) continue;
    ++MultiRow;
    TDirectSearch Direct{Lengths, Gap, L, {}};
    const std::vector<int> Expected = Direct.Balance(Greedy);
    const std::vector<int> Got = bx_ui_pagecontrol::BalanceRowStarts(Lengths, Gap, L, Greedy);
    ASSERT_EQ(Got, Expected) << "run " << Run;
  }
  EXPECT_GT(MultiRow, 1000);
}

TEST(RowBalancing, KeepsTheGreedyRowsWithoutAStrictImprovement) {
  // 60 + 60 | 60 + 60 | 60: moving tabs cannot lower the greatest free length (60).
  const std::vector<int> Lengths{60, 60, 60, 60, 60};
  EXPECT_EQ(bx_ui_pagecontrol::BalanceRowStarts(Lengths, 0, 120, {0, 2, 4}), (std::vector<int>{0, 2, 4}));
  // 50 + 50 | 20 : balanced to 50 | 50 + 20.
  EXPECT_EQ(bx_ui_pagecontrol::BalanceRowStarts({50, 50, 20}, 0, 100, {0, 2}), (std::vector<int>{0, 1}));
}
