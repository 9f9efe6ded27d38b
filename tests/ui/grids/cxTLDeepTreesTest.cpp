// Tree lists whose depth comes from outside: a chain of a million nodes is built, streamed,
// loaded, expanded, sorted, copied, painted and cleared without a call per level, and a deep
// stream that fails at its last record is refused and leaves the tree empty.

#include <gtest/gtest.h>

#include "TreeListTestUtil.h"
#include "platform/rtl/Streams.h"

namespace tltest {
namespace {

constexpr int DeepChainLength = 1000000;
// Deep enough for any walk with a call per level to run out of stack, short enough for the
// walks that fire an event per node.
constexpr int DeepWalkLength = 200000;

class TreeListDeepTest : public TreeListTest {
protected:
  // A chain of ACount nodes, each the only child of the one before; returns the last.
  static TcxTreeListNode* BuildChain(TcxTreeList* T, int ACount) {
    T->BeginUpdate();
    TcxTreeListNode* N = T->Add();
    N->SetValue(0, Variant("0"));
    for (int I = 1; I < ACount; ++I) N = N->AddChild();
    N->SetValue(0, Variant("last"));
    T->EndUpdate();
    return N;
  }
  // The length of the chain under the tree's first node, or -1 when a node has more than one child.
  static int ChainLength(TcxTreeList* T) {
    int Length = 0;
    for (TcxTreeListNode* N = T->GetCount() > 0 ? T->GetItem(0) : nullptr; N; N = N->GetFirstChild()) {
      if (N->Count() > 1) return -1;
      ++Length;
    }
    return Length;
  }
  static TcxTreeListNode* LastOfChain(TcxTreeList* T) {
    TcxTreeListNode* N = T->GetItem(0);
    while (N->GetFirstChild()) N = N->GetFirstChild();
    return N;
  }
};

TEST_F(TreeListDeepTest, AMillionDeepChainIsStreamedLoadedAndCleared) {
  TcxTreeList* T = MakeTree();
  TcxTreeListNode* Last = BuildChain(T, DeepChainLength);
  EXPECT_EQ(Last->GetLevel(), DeepChainLength - 1);
  TMemoryStream S;
  T->SaveToStream(S);
  TcxTreeList* U = MakeTree();
  S.SetPosition(0);
  U->LoadFromStream(S);
  EXPECT_EQ(U->AbsoluteCount(), DeepChainLength);
  EXPECT_EQ(ChainLength(U), DeepChainLength);
  EXPECT_EQ(Text(LastOfChain(U)), "last");
  // Loading again replaces the deep tree.
  S.SetPosition(0);
  U->LoadFromStream(S);
  EXPECT_EQ(ChainLength(U), DeepChainLength);
  U->Clear();
  EXPECT_EQ(U->AbsoluteCount(), 0);
  EXPECT_EQ(U->GetCount(), 0);
  // Deleting the top node takes the chain with it.
  T->GetItem(0)->Delete();
  EXPECT_EQ(T->AbsoluteCount(), 0);
  EXPECT_EQ(T->DataController()->GetRecordCount(), 0);
}

TEST_F(TreeListDeepTest, ADeepStreamWithABadLastRecordIsRefusedAndLeavesTheTreeEmpty) {
  TcxTreeList* T = MakeTree();
  BuildChain(T, 120000);
  TMemoryStream S;
  T->SaveToStream(S);
  ASSERT_GT(S.Size(), 2000000);
  // The last node record: record index, state, three image indexes.
  S.SetPosition(S.Size() - 20);
  S.WriteInteger(-1);
  TcxTreeList* U = MakeTree();
  Add(U, "kept only until the load");
  S.SetPosition(0);
  try {
    U->LoadFromStream(S);
    ADD_FAILURE() << "the stream was taken";
  } catch (const EcxTreeList& E) {
    EXPECT_EQ(String(E.Message()), "Invalid stream format");
  }
  EXPECT_EQ(U->GetCount(), 0);
  EXPECT_EQ(U->AbsoluteCount(), 0);
  EXPECT_EQ(U->DataController()->GetRecordCount(), 0);
  // The tree list still works.
  Add(U, "after");
  EXPECT_EQ(Text(U->GetItem(0)), "after");
}

TEST_F(TreeListDeepTest, ExpandingSortingCopyingAndPaintingADeepChain) {
  TcxTreeList* T = MakeTree();
  TcxTreeListNode* Last = BuildChain(T, DeepWalkLength);
  T->FullExpand();
  EXPECT_TRUE(Last->IsVisible());
  EXPECT_TRUE(Last->Parent()->GetExpanded());
  // The deepest rows on screen: laid out and painted.
  Last->MakeVisible();
  Last->SetFocused(true);
  T->Repaint();
  Pump();
  ASSERT_GT(T->ViewInfo()->NodesViewInfo()->Count(), 0);
  EXPECT_NE(T->ViewInfo()->NodesViewInfo()->RowOf(Last), nullptr);
  // Every sibling list of the chain is sorted in one run.
  T->GetItem(0)->CustomSort(nullptr, true);
  EXPECT_EQ(ChainLength(T), DeepWalkLength);
  T->FullCollapse();
  EXPECT_FALSE(T->GetItem(0)->GetExpanded());
  EXPECT_FALSE(Last->Parent()->GetExpanded());
  // A copy of the whole chain under a new top node.
  TcxTreeListNode* Target = Add(T, "target");
  T->BeginUpdate();
  TcxTreeListNode* Copy = T->CopyNode(T->GetItem(0), Target);
  T->EndUpdate();
  int Length = 0;
  TcxTreeListNode* N = Copy;
  for (; N->GetFirstChild(); N = N->GetFirstChild()) ++Length;
  EXPECT_EQ(Length + 1, DeepWalkLength);
  EXPECT_EQ(Text(N), "last");
  EXPECT_EQ(T->AbsoluteCount(), 2 * DeepWalkLength + 1);
}

TEST_F(TreeListDeepTest, AFormClosesWithADeepTree) {
  TcxTreeList* T = MakeTree();
  BuildChain(T, DeepChainLength);
  Form->Close();
  Pump();
  FForms.clear();
  Form = nullptr;
}

}  // namespace
}  // namespace tltest
