// Vertical grids whose rows nest as deep as they are many: expanding, copying, clearing and
// freeing a chain of rows runs without a call per level.

#include <gtest/gtest.h>

#include <memory>

#include "VGridTestUtil.h"

namespace vgtest {
namespace {

constexpr int DeepRowChainLength = 200000;

class VGridDeepRowsTest : public VGridTest {
protected:
  // A chain of rows, each the only child of the one before; returns the last. The rows have no
  // owner, so that the form is not told of each (which costs the form's component count).
  static TcxCustomRow* BuildRowChain(TcxVerticalGrid* G, int ACount) {
    G->BeginUpdate();
    TcxCustomRow* R = G->Root();
    for (int I = 0; I < ACount; ++I) {
      auto* C = new TcxCategoryRow(nullptr);
      R->AddChild(C);
      R = C;
    }
    G->EndUpdate();
    return R;
  }
  static int RowChainLength(TcxVerticalGrid* G) {
    int Length = 0;
    for (TcxCustomRow* R = G->FirstRow(); R; R = R->Count() > 0 ? R->Rows(0) : nullptr) ++Length;
    return Length;
  }
};

TEST_F(VGridDeepRowsTest, ADeepChainOfRowsIsExpandedCopiedAndCleared) {
  TcxVerticalGrid* G = MakeGrid();
  TcxCustomRow* Last = BuildRowChain(G, DeepRowChainLength);
  EXPECT_EQ(Last->Level(), DeepRowChainLength - 1);
  G->FullExpand();
  EXPECT_EQ(G->FirstRow()->GetLastVisibleChild(), Last);
  G->FullCollapse();
  // A grid without an owner makes rows without one.
  auto Copy = std::make_unique<TcxVerticalGrid>(nullptr);
  Copy->AssignRows(G);
  EXPECT_EQ(RowChainLength(Copy.get()), DeepRowChainLength);
  EXPECT_EQ(Copy->Rows()->Count(), DeepRowChainLength);
  Copy->ClearRows();
  EXPECT_EQ(Copy->Rows()->Count(), 0);
  // Freeing the top row frees the chain under it.
  delete G->FirstRow();
  EXPECT_EQ(G->Rows()->Count(), 0);
}

TEST_F(VGridDeepRowsTest, AFormClosesWithADeepChainOfRows) {
  TcxVerticalGrid* G = MakeGrid();
  BuildRowChain(G, DeepRowChainLength);
  Form->Close();
  Pump();
  FForms.clear();
  Form = nullptr;
}

}  // namespace
}  // namespace vgtest
