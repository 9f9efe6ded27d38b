// Tree-list nodes: adding, moving, deleting and purging records, the deletion order, expansion
// with has-children nodes, the visible numbering, values, focus and the selection kept in step
// with per-node flags.

#include <gtest/gtest.h>

#include <functional>

#include "TreeListTestUtil.h"

namespace tltest {
namespace {

class TreeListNodesTest : public TreeListTest {};

TEST_F(TreeListNodesTest, AddModesBuildTheTreeAndRecordIndexesFollowTheAbsoluteList) {
  TcxTreeList* T = MakeTree();
  TcxTreeListNode* A = Add(T, "A");
  TcxTreeListNode* B = Add(T, "B");
  TcxTreeListNode* A1 = Add(T, "A1", A);
  TcxTreeListNode* A0 = A->AddChildFirst();
  A0->SetValue(0, Variant("A0"));
  TcxTreeListNode* I = T->Insert(B);
  I->SetValue(0, Variant("I"));
  // Insert without a relative appends a top-level node.
  TcxTreeListNode* Z = T->AddNode(nullptr, nullptr, tlamInsert, nullptr);
  Z->SetValue(0, Variant("Z"));
  EXPECT_EQ(Children(T->Nodes()->Root()), "A,I,B,Z");
  EXPECT_EQ(Children(A), "A0,A1");
  EXPECT_EQ(A1->Index(), 1);
  EXPECT_EQ(A1->Parent(), A);
  EXPECT_EQ(A->GetLevel(), 0);
  EXPECT_EQ(A1->GetLevel(), 1);
  EXPECT_EQ(T->GetCount(), 4);
  EXPECT_EQ(T->GetItem(2), B);
  EXPECT_EQ(T->GetLastNode(), Z);
  for (int R = 0; R < T->AbsoluteCount(); ++R) EXPECT_EQ(T->AbsoluteItem(R)->RecordIndex(), R);
  EXPECT_EQ(T->DataController()->GetRecordCount(), 6);
  // Pre-order and reverse pre-order.
  std::string Walk;
  for (TcxTreeListNode* N = T->Nodes()->Root()->GetFirstChild(); N; N = N->GetNext()) Walk += Text(N) + " ";
  EXPECT_EQ(Walk, "A A0 A1 I B Z ");
  EXPECT_EQ(Z->GetPrev(), B);
  EXPECT_EQ(A0->GetPrev(), A);
  EXPECT_EQ(A->GetPrev(), nullptr);
}

TEST_F(TreeListNodesTest, ChildIndexOutOfBoundsIsAPlainException) {
  TcxTreeList* T = MakeTree();
  Add(T, "A");
  for (int Bad : {-1, 1, 5}) {
    try {
      T->GetItem(Bad);
      FAIL() << Bad;
    } catch (const EcxTreeList&) {
      FAIL() << "a tree-list error for " << Bad;
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), "Index " + std::to_string(Bad) + " out of bounds");
    }
  }
}

TEST_F(TreeListNodesTest, ReadingChildrenByIndexInALoopFindsEveryChild) {
  TcxTreeList* T = MakeTree();
  TcxTreeListNode* P = Add(T, "P");
  T->BeginUpdate();
  for (int I = 0; I < 300; ++I) Add(T, std::to_string(I), P);
  T->EndUpdate();
  for (int I = 0; I < 300; ++I) ASSERT_EQ(Text(P->GetItem(I)), std::to_string(I));
  for (int I = 299; I >= 0; I -= 7) ASSERT_EQ(Text(P->GetItem(I)), std::to_string(I));
}

// Every change of a sibling list leaves each child's Index at its place, read before and after
// GetItem, also when a deletion handler reads the places in the middle of deleting many nodes.
TEST_F(TreeListNodesTest, ChildIndexesFollowEveryChangeOfTheSiblingList) {
  TcxTreeList* T = MakeTree();
  T->OptionsSelection()->SetMultiSelect(true);
  TcxTreeListNode* P = Add(T, "P");
  TcxTreeListNode* Q = Add(T, "Q");
  std::vector<TcxTreeListNode*> N;
  for (int I = 0; I < 8; ++I) N.push_back(Add(T, std::to_string(I), P));
  auto Placed = [&](TcxTreeListNode* AParent) {
    int I = 0;
    for (TcxTreeListNode* C = AParent->GetFirstChild(); C; C = C->GetNextSibling(), ++I)
      if (C->Index() != I || AParent->GetItem(I) != C) return false;
    return I == AParent->Count();
  };
  struct Step {
    const char* What;
    std::function<void()> Do;
    const char* Children;
  } Steps[] = {
      {"delete in the middle", [&] { N[3]->Delete(); }, "0,1,2,4,5,6,7"},
      {"delete the first", [&] { N[0]->Delete(); }, "1,2,4,5,6,7"},
      {"insert before a sibling", [&] { T->Insert(N[5])->SetValue(0, Variant("i")); }, "1,2,4,i,5,6,7"},
      {"add as first child", [&] { P->AddChildFirst()->SetValue(0, Variant("f")); }, "f,1,2,4,i,5,6,7"},
      {"append", [&] { Add(T, "a", P); }, "f,1,2,4,i,5,6,7,a"},
      {"move out", [&] { N[2]->MoveTo(Q, tlamAddChild); }, "f,1,4,i,5,6,7,a"},
      {"move in first", [&] { N[2]->MoveTo(P, tlamAddChildFirst); }, "2,f,1,4,i,5,6,7,a"},
      {"sort", [&] { T->GetColumn(0)->SetSortOrder(soAscending); }, "1,2,4,5,6,7,a,f,i"},
      {"delete many", [&] { T->DeleteNodes({N[1], N[5], N[7]}); }, "2,4,6,a,f,i"},
  };
  for (const Step& S : Steps) {
    T->GetColumn(0)->SetSortOrder(soNone);
    S.Do();
    EXPECT_EQ(Children(P), S.Children) << S.What;
    EXPECT_TRUE(Placed(P)) << S.What;
    EXPECT_TRUE(Placed(Q)) << S.What;
  }
  // A handler reading the places while a selection is deleted sees each survivor at its place.
  struct TPlaces {
    TcxTreeListNode* Parent;
    std::string Seen;
    void Deletion(TObject*, TcxTreeListNode* D) {
      if (D->Parent() == Parent && D->GetNextSibling())
        Seen += TTreeListEvents::Name(D->GetNextSibling()) + "@" + std::to_string(D->GetNextSibling()->Index()) + " ";
    }
  } Places{P, {}};
  T->OnDeletion = TcxTreeListNodeChangedEvent(&Places, &TPlaces::Deletion);
  P->GetItem(0)->SetFocused(true);
  T->ClearSelection();
  for (TcxTreeListNode* D : {P->GetItem(0), P->GetItem(2), P->GetItem(4)}) T->AddToSelection(D);
  T->DeleteSelection();
  EXPECT_EQ(Children(P), "4,a,i");
  EXPECT_TRUE(Placed(P));
  EXPECT_EQ(Places.Seen, "i@5 a@3 4@1 ");
}

TEST_F(TreeListNodesTest, MoveToFollowsTheAttachModes) {
  TcxTreeList* T = MakeTree();
  TcxTreeListNode* A = Add(T, "A");
  TcxTreeListNode* B = Add(T, "B");
  TcxTreeListNode* C = Add(T, "C");
  TcxTreeListNode* B1 = Add(T, "B1", B);
  // tlamAdd relative to a sibling: to the end of its own list.
  A->MoveTo(B, tlamAdd);
  EXPECT_EQ(Children(T->Nodes()->Root()), "B,C,A");
  // tlamAddChild to its own parent: nothing.
  B1->MoveTo(B, tlamAddChild);
  EXPECT_EQ(Children(B), "B1");
  // Below one of its own descendants: nothing.
  B->MoveTo(B1, tlamAddChild);
  EXPECT_EQ(B->Parent(), T->Nodes()->Root());
  C->MoveTo(B1, tlamInsert);
  EXPECT_EQ(Children(B), "C,B1");
  A->MoveTo(B, tlamAddChildFirst);
  EXPECT_EQ(Children(B), "A,C,B1");
  EXPECT_EQ(B1->Index(), 2);
  // The moved nodes keep their records.
  EXPECT_EQ(Text(T->AbsoluteItem(0)), "A");
}

TEST_F(TreeListNodesTest, DeletingInOneUpdatePurgesTheRecordsOnceAndRenumbers) {
  TcxTreeList* T = MakeTree();
  TTreeListEvents E;
  T->BeginUpdate();
  TcxTreeListNode* A = Add(T, "A");
  Add(T, "B");
  Add(T, "C");
  E.Attach(T);
  A->Delete();
  EXPECT_EQ(T->DataController()->GetRecordCount(), 3);
  T->EndUpdate();
  EXPECT_EQ(E.Joined(), "delete A");
  ASSERT_EQ(T->AbsoluteCount(), 2);
  EXPECT_EQ(T->DataController()->GetRecordCount(), 2);
  for (int R = 0; R < 2; ++R) EXPECT_EQ(T->AbsoluteItem(R)->RecordIndex(), R);
  EXPECT_EQ(Text(T->AbsoluteItem(0)), "B");
  EXPECT_EQ(Text(T->AbsoluteItem(1)), "C");
}

TEST_F(TreeListNodesTest, DeletingAParentReportsItFirstThenItsChildrenInOrder) {
  TcxTreeList* T = MakeTree();
  TTreeListEvents E;
  TcxTreeListNode* P = Add(T, "P");
  TcxTreeListNode* C1 = Add(T, "C1", P);
  Add(T, "C11", C1);
  Add(T, "C2", P);
  Add(T, "Q");
  E.Attach(T);
  delete P;
  EXPECT_EQ(E.Joined(), "delete P,delete C1,delete C11,delete C2");
  EXPECT_EQ(Children(T->Nodes()->Root()), "Q");
  EXPECT_EQ(T->DataController()->GetRecordCount(), 1);
  EXPECT_EQ(T->AbsoluteItem(0)->RecordIndex(), 0);
}

TEST_F(TreeListNodesTest, HasChildrenNodeAsksExpandingAndLosesItsButtonWithoutChildren) {
  TcxTreeList* T = MakeTree();
  TTreeListEvents E;
  E.Attach(T);
  TcxTreeListNode* A = Add(T, "A");
  A->SetHasChildren(true);
  EXPECT_TRUE(A->GetHasChildren());
  EXPECT_FALSE(A->GetExpanded());
  A->SetExpanded(true);
  EXPECT_EQ(E.Joined(), "expanding A,expanded A");
  EXPECT_FALSE(A->GetHasChildren());
  EXPECT_FALSE(A->GetExpanded());
  // A refused expansion changes nothing.
  TcxTreeListNode* B = Add(T, "B");
  Add(T, "B1", B);
  E.Log.clear();
  E.AllowExpanding = false;
  B->Expand(false);
  EXPECT_FALSE(B->GetExpanded());
  EXPECT_EQ(E.Joined(), "expanding B");
}

TEST_F(TreeListNodesTest, VisibleNumberingFollowsExpansionAndGetVisibleNodeClamps) {
  TcxTreeList* T = MakeTree();
  TcxTreeListNode* A = Add(T, "A");
  TcxTreeListNode* A1 = Add(T, "A1", A);
  TcxTreeListNode* B = Add(T, "B");
  EXPECT_EQ(A1->GetVisibleIndex(), -1);
  EXPECT_FALSE(A1->IsVisible());
  EXPECT_EQ(B->GetVisibleIndex(), 1);
  A->Expand(false);
  EXPECT_EQ(A1->GetVisibleIndex(), 1);
  EXPECT_EQ(B->GetVisibleIndex(), 2);
  EXPECT_EQ(T->Nodes()->GetVisibleCount(), 3);
  int Index = 10;
  EXPECT_EQ(T->Nodes()->GetVisibleNode(Index), B);
  EXPECT_EQ(Index, 2);
  Index = -3;
  EXPECT_EQ(T->Nodes()->GetVisibleNode(Index), A);
  EXPECT_EQ(Index, 0);
  EXPECT_EQ(A1->GetNextVisible(), B);
  EXPECT_EQ(B->GetPrevVisible(), A1);
  EXPECT_TRUE(B->IsLastVisible());
  EXPECT_TRUE(A->IsFirstVisible());
  // A detached node is not visible.
  TcxTreeListNode* D = T->CreateNodeObject();
  EXPECT_FALSE(D->IsVisible());
  delete D;
}

TEST_F(TreeListNodesTest, SetValueJoinsAPendingEditOfItsRecord) {
  TcxTreeList* T = MakeTree();
  TcxTreeListNode* A = Add(T, "A");
  Add(T, "B");
  A->SetFocused(true);
  T->DataController()->Edit();
  A->SetValue(0, Variant("edited"));
  EXPECT_EQ(VarToStr(T->DataController()->GetEditValue(0, TcxEditValueKind(0))), "edited");
  T->DataController()->Post();
  EXPECT_EQ(Text(A), "edited");
}

TEST_F(TreeListNodesTest, SelectionWithoutMultiSelectIsTheFocus) {
  TcxTreeList* T = MakeTree();
  TcxTreeListNode* A = Add(T, "A");
  TcxTreeListNode* B = Add(T, "B");
  EXPECT_EQ(T->GetSelectionCount(), 0);
  B->SetFocused(true);
  B->SetSelected(false);
  A->SetSelected(true);
  EXPECT_TRUE(B->GetSelected());
  EXPECT_FALSE(A->GetSelected());
  EXPECT_EQ(T->GetSelectionCount(), 1);
  EXPECT_EQ(T->GetSelection(0), B);
  try {
    T->Select(A);
    FAIL();
  } catch (const EcxTreeList& E) {
    EXPECT_EQ(E.Message(), "Multi select required");
  }
}

TEST_F(TreeListNodesTest, SelectionFlagsStayInStepThroughSelectAllAndDeletion) {
  TcxTreeList* T = MakeTree();
  TTreeListEvents E;
  T->OptionsSelection()->SetMultiSelect(true);
  T->BeginUpdate();
  std::vector<TcxTreeListNode*> N;
  for (int I = 0; I < 10; ++I) N.push_back(Add(T, std::to_string(I)));
  Add(T, "child", N[2]);
  T->EndUpdate();
  E.Attach(T);
  T->SelectAll();
  EXPECT_EQ(E.Joined(), "selection");
  EXPECT_EQ(T->GetSelectionCount(), 11);
  EXPECT_TRUE(N[2]->GetFirstChild()->GetSelected());
  // Deleting selected nodes drops them from the selection in one pass, keeping the order.
  T->BeginUpdate();
  N[2]->Delete();
  N[5]->Delete();
  T->EndUpdate();
  ASSERT_EQ(T->GetSelectionCount(), 8);
  EXPECT_EQ(Text(T->GetSelection(0)), "0");
  EXPECT_EQ(Text(T->GetSelection(2)), "3");
  EXPECT_EQ(Text(T->GetSelection(7)), "9");
  N[3]->SetSelected(false);
  EXPECT_EQ(T->GetSelectionCount(), 7);
  EXPECT_FALSE(N[3]->GetSelected());
  // A refused node stays out.
  E.AllowSelecting = false;
  T->OnCanSelectNode = TcxTreeListNodeChangingEvent(&E, &TTreeListEvents::CanSelect);
  N[3]->SetSelected(true);
  EXPECT_FALSE(N[3]->GetSelected());
  T->ClearSelection();
  EXPECT_EQ(T->GetSelectionCount(), 0);
  EXPECT_FALSE(N[0]->GetSelected());
}

TEST_F(TreeListNodesTest, DeleteNodesFreesAListHoldingAParentAndItsChild) {
  TcxTreeList* T = MakeTree();
  TcxTreeListNode* P = Add(T, "P");
  TcxTreeListNode* C = Add(T, "C", P);
  Add(T, "Q");
  // The child comes after its parent: freed with it first, its entry is skipped.
  T->DeleteNodes({C, P});
  EXPECT_EQ(Children(T->Nodes()->Root()), "Q");
  TcxTreeListNode* R = Add(T, "R");
  TcxTreeListNode* R1 = Add(T, "R1", R);
  T->DeleteNodes({R, R1});
  EXPECT_EQ(Children(T->Nodes()->Root()), "Q");
  EXPECT_EQ(T->AbsoluteCount(), 1);
}

TEST_F(TreeListNodesTest, FocusAfterDeletingTheFocusedNodeMovesToItsVisiblePosition) {
  TcxTreeList* T = MakeTree();
  TcxTreeListNode* A = Add(T, "A");
  TcxTreeListNode* B = Add(T, "B");
  TcxTreeListNode* C = Add(T, "C");
  B->SetFocused(true);
  B->Delete();
  Pump();
  EXPECT_EQ(T->GetFocusedNode(), C);
  C->Delete();
  Pump();
  EXPECT_EQ(T->GetFocusedNode(), A);
}

TEST_F(TreeListNodesTest, MoveNodesKeepsOrReversesTheListOrder) {
  TcxTreeList* T = MakeTree();
  TcxTreeListNode* A = Add(T, "A");
  TcxTreeListNode* B = Add(T, "B");
  TcxTreeListNode* X = Add(T, "X");
  TcxTreeListNode* Y = Add(T, "Y");
  T->MoveNodes(X, tlamAddChild, {A, B}, false);
  EXPECT_EQ(Children(X), "B,A");
  T->MoveNodes(Y, tlamAddChildFirst, {A, B}, false);
  EXPECT_EQ(Children(Y), "A,B");
  // Copying with tlamInsert copies under the attach node's parent.
  TcxTreeListNode* Y1 = Add(T, "Y1", Y);
  T->MoveNodes(Y1, tlamInsert, {X}, true);
  EXPECT_EQ(Children(Y), "A,B,Y1,X");
  EXPECT_EQ(Children(X), "");
}

TEST_F(TreeListNodesTest, CopyNodeCopiesValuesAndTheSubtree) {
  TcxTreeList* T = MakeTree();
  TcxTreeListNode* A = Add(T, "A");
  A->SetValue(1, Variant("a1"));
  Add(T, "A1", A);
  TcxTreeListNode* D = Add(T, "D");
  TcxTreeListNode* Copy = T->CopyNode(A, D);
  EXPECT_EQ(Text(Copy), "A");
  EXPECT_EQ(VarToStr(Copy->GetValue(1)), "a1");
  EXPECT_EQ(Children(Copy), "A1");
  EXPECT_NE(Copy->RecordIndex(), A->RecordIndex());
}

}  // namespace
}  // namespace tltest
