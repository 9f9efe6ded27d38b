// Tree-list data: sorting sibling lists (ties, descending, inconsistent compare handlers, one
// child), re-sorting after value changes, the node stream and its rejections, searching, tree
// text, option defaults and the width distribution.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Streams.h"
#include "platform/classes/Classes.h"
#include "ui/foundation/cxStorage.h"
#include "TreeListTestUtil.h"

namespace tltest {
namespace {

class TreeListDataTest : public TreeListTest {
public:
  int Changes = 0;
  void CountChange(TObject*) { ++Changes; }
  int Compares = 0;
  // Answers at random-looking but repeatable values: no order at all.
  void Inconsistent(TObject*, TcxTreeListNode* A, TcxTreeListNode* B, int& R) {
    ++Compares;
    R = ((A->RecordIndex() * 7 + B->RecordIndex() * 13 + Compares) % 3) - 1;
  }
  void ByTextLength(TObject*, TcxTreeListNode* A, TcxTreeListNode* B, int& R) {
    R = int(Text(A).size()) - int(Text(B).size());
  }
};

TEST_F(TreeListDataTest, SortingOrdersEverySiblingListWithTiesInCreationOrder) {
  TcxTreeList* T = MakeTree();
  T->BeginUpdate();
  TcxTreeListNode* P = Add(T, "m");
  for (const char* S : {"b", "a", "c", "a"}) {
    TcxTreeListNode* N = Add(T, S, P);
    N->SetValue(1, Variant(std::string(S) + std::to_string(N->RecordIndex())));
  }
  Add(T, "z");
  Add(T, "k");
  T->EndUpdate();
  T->GetColumn(0)->SetSortOrder(soAscending);
  EXPECT_EQ(Children(T->Nodes()->Root()), "k,m,z");
  std::string Second;
  for (TcxTreeListNode* N = P->GetFirstChild(); N; N = N->GetNextSibling()) Second += VarToStr(N->GetValue(1)) + " ";
  EXPECT_EQ(Second, "a2 a4 b1 c3 ");
  T->GetColumn(0)->SetSortOrder(soDescending);
  EXPECT_EQ(Children(T->Nodes()->Root()), "z,m,k");
  Second.clear();
  for (TcxTreeListNode* N = P->GetFirstChild(); N; N = N->GetNextSibling()) Second += VarToStr(N->GetValue(1)) + " ";
  EXPECT_EQ(Second, "c3 b1 a2 a4 ");
  for (TcxTreeListNode* N = P->GetFirstChild(); N; N = N->GetNextSibling()) EXPECT_EQ(P->GetItem(N->Index()), N);
}

TEST_F(TreeListDataTest, SortingWithoutChildrenDoesNothingAndOneChildStillNotifies) {
  TcxTreeList* T = MakeTree();
  T->OnChange = TNotifyEvent(static_cast<TreeListDataTest*>(this), &TreeListDataTest::CountChange);
  TcxTreeListNode* A = Add(T, "a");
  Changes = 0;
  A->AlphaSort(false);
  EXPECT_EQ(Changes, 0);
  Add(T, "a1", A);
  Changes = 0;
  A->AlphaSort(false);
  EXPECT_EQ(Changes, 1);
}

TEST_F(TreeListDataTest, AnInconsistentCompareHandlerEndsWithEveryNodeStillThere) {
  TcxTreeList* T = MakeTree();
  T->BeginUpdate();
  for (int I = 0; I < 500; ++I) Add(T, std::to_string(I));
  T->EndUpdate();
  T->OnCompare = TcxTreeListNodeCompareEvent(static_cast<TreeListDataTest*>(this), &TreeListDataTest::Inconsistent);
  T->Nodes()->Root()->AlphaSort(false);
  EXPECT_GT(Compares, 0);
  std::vector<bool> Seen(500, false);
  int Count = 0;
  for (TcxTreeListNode* N = T->Nodes()->Root()->GetFirstChild(); N; N = N->GetNextSibling(), ++Count) {
    ASSERT_FALSE(Seen[size_t(N->RecordIndex())]);
    Seen[size_t(N->RecordIndex())] = true;
    EXPECT_EQ(N->Index(), Count);
  }
  EXPECT_EQ(Count, 500);
  // A consistent handler replaces the column comparison.
  T->OnCompare = TcxTreeListNodeCompareEvent(static_cast<TreeListDataTest*>(this), &TreeListDataTest::ByTextLength);
  T->Nodes()->Root()->AlphaSort(false);
  EXPECT_EQ(Text(T->Nodes()->Root()->GetFirstChild()).size(), 1u);
  EXPECT_EQ(Text(T->Nodes()->Root()->GetLastChild()).size(), 3u);
}

TEST_F(TreeListDataTest, LongRunsOfEqualValuesSortInTheirCreationOrder) {
  TcxTreeList* T = MakeTree();
  T->BeginUpdate();
  for (int I = 0; I < 3000; ++I) Add(T, I % 2 ? "x" : "y");
  T->EndUpdate();
  T->GetColumn(0)->SetSortOrder(soAscending);
  int Prev = -1;
  std::string PrevText;
  for (TcxTreeListNode* N = T->Nodes()->Root()->GetFirstChild(); N; N = N->GetNextSibling()) {
    if (Text(N) == PrevText) {
      EXPECT_GT(N->RecordIndex(), Prev);
    }
    Prev = N->RecordIndex();
    PrevText = Text(N);
  }
  EXPECT_EQ(Text(T->Nodes()->Root()->GetFirstChild()), "x");
}

TEST_F(TreeListDataTest, AValueChangeReSortsOnlyItsSiblings) {
  TcxTreeList* T = MakeTree();
  TcxTreeListNode* P = Add(T, "p");
  TcxTreeListNode* Q = Add(T, "q");
  for (const char* S : {"c", "a", "b"}) {
    Add(T, S, P);
    Add(T, S, Q);
  }
  T->GetColumn(0)->SetSortOrder(soAscending);
  EXPECT_EQ(Children(P), "a,b,c");
  // Another list, set out of order behind the sorting's back, stays as it is.
  TcxTreeListNode* QA = Q->GetFirstChild();
  QA->MoveTo(Q->GetLastChild(), tlamAdd);
  EXPECT_EQ(Children(Q), "b,c,a");
  P->GetFirstChild()->SetValue(0, Variant("d"));
  EXPECT_EQ(Children(P), "b,c,d");
  EXPECT_EQ(Children(Q), "b,c,a");
}

TEST_F(TreeListDataTest, TheStreamRoundTripsShapeStatesImagesAndValues) {
  TcxTreeList* T = MakeTree();
  TcxTreeListNode* A = Add(T, "A");
  A->SetValue(1, Variant("a"));
  TcxTreeListNode* A1 = Add(T, "A1", A);
  Add(T, "A11", A1);
  TcxTreeListNode* B = Add(T, "B");
  B->SetHasChildren(true);
  A->Expand(false);
  T->SetNodeImageIndex(A1, tlitImageIndex, 4);
  T->SetNodeImageIndex(A1, tlitStateIndex, 2);
  TMemoryStream S;
  T->SaveToStream(S);
  S.SetPosition(0);
  EXPECT_EQ(S.ReadInteger(), 0x00040002);
  EXPECT_EQ(S.ReadInteger(), Integer(S.Size()));
  TcxTreeList* U = MakeTree();
  S.SetPosition(0);
  U->LoadFromStream(S);
  ASSERT_EQ(U->GetCount(), 2);
  TcxTreeListNode* UA = U->GetItem(0);
  EXPECT_EQ(Text(UA), "A");
  EXPECT_EQ(VarToStr(UA->GetValue(1)), "a");
  EXPECT_TRUE(UA->GetExpanded());
  TcxTreeListNode* UA1 = UA->GetFirstChild();
  EXPECT_EQ(Text(UA1), "A1");
  EXPECT_FALSE(UA1->GetExpanded());
  EXPECT_EQ(Children(UA1), "A11");
  EXPECT_EQ(UA1->StoredImageIndex(tlitImageIndex), 4);
  EXPECT_EQ(UA1->StoredImageIndex(tlitStateIndex), 2);
  TcxTreeListNode* UB = U->GetItem(1);
  EXPECT_EQ(UB->Count(), 0);
  EXPECT_TRUE(UB->GetHasChildren());
  for (int R = 0; R < U->AbsoluteCount(); ++R) EXPECT_EQ(U->AbsoluteItem(R)->RecordIndex(), R);
  // Copying a tree list.
  TcxTreeList* V = MakeTree();
  V->AssignNodes(T);
  EXPECT_EQ(Children(V->GetItem(0)), "A1");
}

TEST_F(TreeListDataTest, TheNodesTravelInAFormAsTheDataProperty) {
  TcxTreeList* T = MakeTree();
  // No nodes: no "Data" at all.
  {
    TMemoryStream Bin, Txt;
    WriteComponent(Bin, T);
    Bin.SetPosition(0);
    ObjectBinaryToText(Bin, Txt);
    const String Text(static_cast<const char*>(Txt.Memory()), size_t(Txt.Size()));
    EXPECT_EQ(Text.find("Data"), String::npos);
  }
  TcxTreeListNode* A = Add(T, "A");
  A->SetValue(1, Variant("a"));
  Add(T, "A1", A);
  Add(T, "B");
  A->Expand(false);
  TMemoryStream Bin;
  WriteComponent(Bin, T);
  // Read into another tree list with the same columns: the nodes are built when it is loaded.
  TcxTreeList* U = MakeTree();
  Bin.SetPosition(0);
  ReadComponent(Bin, U);
  ASSERT_EQ(U->GetCount(), 2);
  EXPECT_EQ(Text(U->GetItem(0)), "A");
  EXPECT_EQ(VarToStr(U->GetItem(0)->GetValue(1)), "a");
  EXPECT_TRUE(U->GetItem(0)->GetExpanded());
  EXPECT_EQ(Children(U->GetItem(0)), "A1");
  EXPECT_EQ(Text(U->GetItem(1)), "B");
  // A size field that is not the size of the property: refused, nothing kept.
  TMemoryStream Bad;
  T->SaveToStream(Bad);
  Bad.SetPosition(4);
  Bad.WriteInteger(Integer(Bad.Size() + 4));
  Bad.SetPosition(0);
  try {
    U->ReadData(Bad);
    ADD_FAILURE() << "a wrong size was taken";
  } catch (const EcxTreeList& E) {
    EXPECT_EQ(String(E.Message()), "Invalid stream format");
  }
  // A tag other than the usual one with the right size loads.
  TMemoryStream OtherTag;
  T->SaveToStream(OtherTag);
  OtherTag.SetPosition(0);
  OtherTag.WriteInteger(0x12345678);
  OtherTag.SetPosition(0);
  U->ReadData(OtherTag);
  U->Loaded();
  EXPECT_EQ(U->GetCount(), 2);
}

TEST_F(TreeListDataTest, BandsAreInterfacedCollectionItemsOfTheControl) {
  TcxTreeList* T = MakeTree();
  TcxTreeListBand* B = T->Bands()->Items(0);
  TcxInterfacedCollectionItem* Item = B;
  EXPECT_EQ(Item->OwnerInterface(), T);
  ILayoutStoredObject* Stored = nullptr;
  EXPECT_TRUE(Item->QueryInterface(Stored));
  EXPECT_EQ(Stored->GetStoredObjectName(), "Band0");
  IcxDragSizing* Sizing = nullptr;
  EXPECT_TRUE(Item->QueryInterface(Sizing));
  ILayoutStoredParent* Parent = nullptr;
  EXPECT_FALSE(Item->QueryInterface(Parent));
  EXPECT_EQ(Item->_AddRef(), -1);
  EXPECT_EQ(Item->_Release(), -1);
}

TEST_F(TreeListDataTest, TheStoredIndexExchangesItemsAndTheValuesFollowTheirColumns) {
  TcxTreeList* T = MakeTree(3);
  for (const char* N : {"x", "y"}) {
    TcxTreeListNode* Node = Add(T, std::string(N) + "0");
    Node->SetValue(1, Variant(std::string(N) + "1"));
    Node->SetValue(2, Variant(std::string(N) + "2"));
  }
  TcxTreeListColumn* C0 = T->GetColumn(0);
  TcxTreeListColumn* C2 = T->GetColumn(2);
  EXPECT_EQ(VarToStr(C0->GetStoredPropertyValue("Index")), "0");
  C0->SetStoredPropertyValue("index", Variant(Integer(2)));
  EXPECT_EQ(T->GetColumn(2), C0);
  EXPECT_EQ(T->GetColumn(0), C2);
  EXPECT_EQ(C0->ItemIndex(), 2);
  EXPECT_EQ(C2->ItemIndex(), 0);
  TcxTreeListNode* First = T->GetItem(0);
  EXPECT_EQ(VarToStr(First->GetValue(C0->ItemIndex())), "x0");
  EXPECT_EQ(VarToStr(First->GetValue(C2->ItemIndex())), "x2");
  EXPECT_EQ(VarToStr(T->GetItem(1)->GetValue(C2->ItemIndex())), "y2");
  // Out of range: nothing moves.
  C0->SetStoredPropertyValue("Index", Variant(Integer(7)));
  EXPECT_EQ(C0->ItemIndex(), 2);
  // Bands: the collection index.
  T->Bands()->Add()->Caption()->SetText("second");
  T->Bands()->Items(1)->SetStoredPropertyValue("Index", Variant(Integer(0)));
  EXPECT_EQ(T->Bands()->Items(0)->Caption()->Text(), "second");
}

TEST_F(TreeListDataTest, TheLayoutStoresAndRestoresColumnsAndBands) {
  TcxTreeList* T = MakeTree(2);
  T->SetName("tlVertices");
  T->GetColumn(0)->SetName("tlcName");
  T->Bands()->Add()->Caption()->SetText("extra");
  T->GetColumn(1)->Caption()->SetText("Kind");
  T->GetColumn(1)->SetWidth(140);
  T->GetColumn(0)->SetSortOrder(soDescending);
  T->Bands()->Items(0)->SetWidth(260);
  T->Bands()->Items(1)->SetVisible(false);
  std::filesystem::create_directories(std::string(BX_TEST_OUTPUT_DIR) + "/ui_grids");
  TMemIniFile Ini(std::string(BX_TEST_OUTPUT_DIR) + "/ui_grids/TreeListLayout.ini");
  Ini.Clear();
  TcxStorage::StoreTo(T, Ini);
  EXPECT_EQ(Ini.ReadString("tlVertices/tlcName", "ClassName", ""), "TcxTreeListColumn");
  EXPECT_EQ(Ini.ReadString("tlVertices/TcxTreeListColumn1", "RealWidth", ""), "i:140");
  EXPECT_EQ(Ini.ReadString("tlVertices/Bands/Band1", "Visible", ""), "b:0");
  EXPECT_FALSE(Ini.ValueExists("tlVertices/tlcName", "SortIndex"));
  T->SetName("");
  T->GetColumn(0)->SetName("");
  // Into a tree list of one unnamed column and one band: the two stored columns and the band
  // it lacks are made, the columns under their stored names.
  auto* Other = MakeTree(1);
  Other->SetName("tlVertices");
  TcxStorage::RestoreFrom(Other, Ini);
  ASSERT_EQ(Other->GetColumnCount(), 3);
  ASSERT_EQ(Other->Bands()->Count(), 2);
  EXPECT_EQ(Other->Bands()->Items(0)->Width(), 260);
  EXPECT_FALSE(Other->Bands()->Items(1)->Visible());
  EXPECT_EQ(Other->Bands()->Items(1)->Caption()->Text(), "extra");
  // Their stored "Index" values put them back in their places, before the unnamed column.
  EXPECT_EQ(Other->GetColumn(0)->Name(), "tlcName");
  EXPECT_EQ(Other->GetColumn(0)->SortOrder(), soDescending);
  EXPECT_EQ(Other->GetColumn(1)->Name(), "TcxTreeListColumn1");
  EXPECT_EQ(Other->GetColumn(1)->Caption()->Text(), "Kind");
  EXPECT_EQ(Other->GetColumn(1)->Width(), 140);
  EXPECT_EQ(Other->GetColumn(2)->Name(), "");
  // Names of band values keep their case; a child of another class is not made.
  EXPECT_EQ(T->Bands()->CreateStoredChild("Band9", "TcxTreeListColumn"), nullptr);
  EXPECT_EQ(T->CreateStoredChild("X", "TcxTreeListBand"), nullptr);
}

// Writes a stream by hand: the data controller's block of the tree, then the given node words.
TEST_F(TreeListDataTest, BrokenStreamsAreRefusedAndLeaveTheTreeEmpty) {
  TcxTreeList* T = MakeTree();
  Add(T, "A");
  Add(T, "B");
  TMemoryStream Good;
  T->SaveToStream(Good);
  const String Bytes = [&] {
    Good.SetPosition(0);
    return Good.ReadBytes(Good.Size());
  }();
  // The node records start after the data controller's block: the last 4 + 2 * 20 bytes.
  const size_t Nodes = Bytes.size() - 44;
  auto Patched = [&](size_t AOffset, Integer AValue) {
    String B = Bytes;
    for (int I = 0; I < 4; ++I) B[AOffset + size_t(I)] = char((unsigned(AValue) >> (8 * I)) & 0xFF);
    return B;
  };
  struct Case {
    const char* What;
    String Data;
  } Cases[] = {
      {"size field", Patched(4, Integer(Bytes.size() + 1))},
      {"record index outside", Patched(Nodes + 4, 7)},
      {"negative record index", Patched(Nodes + 4, -1)},
      {"record used twice", Patched(Nodes + 4 + 20, 0)},
      {"negative child count", Patched(Nodes, -3)},
      {"more children than bytes", Patched(Nodes, 1000)},
      {"a record without node", Patched(Nodes, 1)},
  };
  TcxTreeList* U = MakeTree();
  for (const Case& C : Cases) {
    Add(U, "old");
    TMemoryStream S;
    S.WriteBuffer(C.Data.data(), Int64(C.Data.size()));
    S.SetPosition(0);
    try {
      U->LoadFromStream(S);
      ADD_FAILURE() << C.What;
    } catch (const EcxTreeList& E) {
      EXPECT_EQ(E.Message(), "Invalid stream format") << C.What;
    }
    EXPECT_EQ(U->AbsoluteCount(), U->DataController()->GetRecordCount()) << C.What;
    for (int R = 0; R < U->AbsoluteCount(); ++R) ASSERT_TRUE(U->AbsoluteItem(R)) << C.What;
    EXPECT_EQ(U->GetCount(), U->Nodes()->Root()->Count()) << C.What;
    Pump();
  }
  // A stream that ends early fails and clears as well.
  TMemoryStream Short;
  Short.WriteBuffer(Bytes.data(), Int64(Bytes.size() - 10));
  Short.SetPosition(0);
  EXPECT_ANY_THROW(U->LoadFromStream(Short));
  // A good stream with another tag loads.
  const String Tagged = Patched(0, 0x12345678);
  TMemoryStream S;
  S.WriteBuffer(Tagged.data(), Int64(Tagged.size()));
  S.SetPosition(0);
  U->LoadFromStream(S);
  EXPECT_EQ(Children(U->Nodes()->Root()), "A,B");
}

TEST_F(TreeListDataTest, FindNodeByTextIsCaseSensitiveAndEntersCollapsedNodes) {
  TcxTreeList* T = MakeTree();
  TcxTreeListNode* A = Add(T, "Lakeside");
  TcxTreeListNode* A1 = Add(T, "Pier road", A);
  Add(T, "Harbour");
  EXPECT_EQ(T->FindNodeByText("road", T->GetColumn(0)), A1);
  EXPECT_EQ(T->FindNodeByText("Road", T->GetColumn(0)), nullptr);
  EXPECT_EQ(T->FindNodeByText("", T->GetColumn(0)), nullptr);
  EXPECT_EQ(T->FindNodeByText("road", T->GetColumn(0), nullptr, true), nullptr);
  EXPECT_FALSE(A->GetExpanded());
  EXPECT_EQ(T->FindNodeByText("Lake", T->GetColumn(0), A, false, false), A);
  EXPECT_EQ(T->FindNodeByText("Harbour", T->GetColumn(0), A, false, false), nullptr);
}

TEST_F(TreeListDataTest, TreeTextPutsTabsBetweenTextsAndALineBreakBeforeEachNode) {
  TcxTreeList* T = MakeTree();
  T->GetColumn(0)->Caption()->SetText("");
  TcxTreeListNode* A = Add(T, "a");
  A->SetValue(1, Variant("b"));
  Add(T, "c", A);
  Pump();
  String S;
  EXPECT_TRUE(T->GetTreeText(false, S));
  EXPECT_EQ(S, "C1\r\na\tb\r\nc\t");
  T->OptionsView()->SetHeaders(false);
  EXPECT_TRUE(T->GetTreeText(false, S));
  EXPECT_EQ(S, "\r\na\tb\r\nc\t");
}

TEST_F(TreeListDataTest, OptionDefaultsAndClampedValues) {
  TcxTreeList* T = MakeTree();
  TcxTreeListOptionsView* V = T->OptionsView();
  EXPECT_TRUE(V->Headers());
  EXPECT_TRUE(V->ShowRoot());
  EXPECT_TRUE(V->Buttons());
  EXPECT_FALSE(V->Bands());
  EXPECT_EQ(V->GridLines(), tlglNone);
  EXPECT_EQ(V->TreeLineStyle(), tllsDot);
  EXPECT_EQ(V->IndicatorWidth(), 15);
  EXPECT_EQ(V->DropArrowColor(), TColor(0x00FF00));
  V->SetBandLineCount(0);
  EXPECT_EQ(V->BandLineCount(), 1);
  TcxTreeListOptionsBehavior* B = T->OptionsBehavior();
  EXPECT_TRUE(B->Sorting());
  EXPECT_TRUE(B->ConfirmDelete());
  EXPECT_TRUE(B->ShowHourGlass());
  EXPECT_FALSE(B->HotTrack());
  EXPECT_EQ(B->WaitForExpandNodeTime(), 500);
  B->SetChangeDelay(-5);
  EXPECT_EQ(B->ChangeDelay(), 0);
  EXPECT_FALSE(T->ChangeTimer()->Enabled());
  B->SetChangeDelay(300);
  EXPECT_EQ(B->ChangeDelay(), 300);
  EXPECT_TRUE(T->ChangeTimer()->Enabled());
  TcxTreeListOptionsSelection* S = T->OptionsSelection();
  EXPECT_TRUE(S->CellSelect());
  EXPECT_TRUE(S->HideFocusRect());
  EXPECT_TRUE(S->InvertSelect());
  EXPECT_FALSE(S->MultiSelect());
  EXPECT_TRUE(T->OptionsData()->Deleting());
  EXPECT_FALSE(T->OptionsData()->Inserting());
  T->OptionsData()->SetSummaryNullIgnore(true);
  EXPECT_TRUE(T->DataController()->Summary()->Options() == TcxSummaryOptions{soNullIgnore});
  T->OptionsData()->SetSummaryNullIgnore(false);
  EXPECT_TRUE(T->DataController()->Summary()->Options().Empty());
  EXPECT_TRUE(T->OptionsCustomizing()->ColumnMoving());
  EXPECT_FALSE(T->OptionsCustomizing()->RowSizing());
  T->SetDefaultRowHeight(-5);
  EXPECT_EQ(T->StoredDefaultRowHeight(), 0);
}

TEST_F(TreeListDataTest, OnChangeFiresAtOnceOrOnceAtTheTimerTick) {
  TcxTreeList* T = MakeTree();
  Add(T, "A");
  Add(T, "B");
  Pump();
  T->OnChange = TNotifyEvent(static_cast<TreeListDataTest*>(this), &TreeListDataTest::CountChange);
  T->SetFocus();
  Pump();
  Changes = 0;
  T->GetItem(1)->SetFocused(true);
  EXPECT_EQ(Changes, 1);
  // With a delay the notifications wait for the timer.
  T->OptionsBehavior()->SetChangeDelay(500);
  Changes = 0;
  Key(VK_DOWN);
  Key(VK_UP);
  EXPECT_EQ(Changes, 0);
}

TEST_F(TreeListDataTest, WidthDistributionSharesInProportionAboveTheMinimalWidths) {
  struct Case {
    int Width;
    std::vector<int> Widths;
    int MinWidth;
    std::vector<int> Result;
  } Cases[] = {{300, {100, 100, 100}, 20, {100, 100, 100}},
               {300, {50, 100, 150}, 20, {50, 100, 150}},
               {100, {100, 100, 100}, 40, {40, 40, 40}},
               {600, {100, 100, 100}, 20, {200, 200, 200}},
               {90, {0, 0, 0}, 0, {30, 30, 30}}};
  for (const Case& C : Cases) {
    TcxTreeListAutoWidthController W;
    std::vector<TcxTreeListWidthItem> Items(C.Widths.size());
    W.Reset(C.Width, int(Items.size()));
    for (size_t I = 0; I < Items.size(); ++I) {
      Items[I].Width = C.Widths[I];
      Items[I].MinWidth = C.MinWidth;
      W.AddItem(&Items[I]);
    }
    W.Calculate();
    for (size_t I = 0; I < Items.size(); ++I) EXPECT_EQ(Items[I].ComputedWidth, C.Result[I]) << C.Width << " " << I;
  }
}

TEST_F(TreeListDataTest, ColumnWidthsCaptionsAndStoredNames) {
  TcxTreeList* T = MakeTree();
  TcxTreeListColumn* C = T->GetColumn(1);
  EXPECT_EQ(C->Width(), 100);
  EXPECT_EQ(C->MinWidth(), 20);
  C->SetWidth(5);
  EXPECT_EQ(C->Width(), 20);
  C->SetMinWidth(150);
  EXPECT_EQ(C->Width(), 150);
  EXPECT_EQ(C->GetStoredObjectName(), "TcxTreeListColumn1");
  C->SetStoredPropertyValue("visible", Variant(false));
  EXPECT_FALSE(C->Visible());
  C->SetStoredPropertyValue("RealWidth", Variant(Integer(77)));
  EXPECT_EQ(C->Width(), 77);
  C->Options()->SetSorting(false);
  C->SetSortOrder(soAscending);
  EXPECT_EQ(C->SortOrder(), soNone);
  C->Caption()->SetText("");
  EXPECT_FALSE(C->Caption()->IsTextStored());
  T->GetColumn(0)->SummaryFooter()->SetKind(skSum);
  EXPECT_EQ(T->GetColumn(0)->SummaryFooter()->Kind(), skSum);
  TcxTreeListBand* B = T->Bands()->Items(0);
  EXPECT_EQ(B->GetStoredObjectName(), "Band0");
  EXPECT_EQ(VarToStr(B->GetStoredPropertyValue("visible")), "");
}

TEST_F(TreeListDataTest, FixedBandsSortLeftNoneRightAndVisibleIndexMoves) {
  TcxTreeList* T = MakeTree(1);
  TcxTreeListBands* Bs = T->Bands();
  for (int I = 0; I < 3; ++I) Bs->Add();
  // Band 0 has the column; bands 1..3 are empty.
  Bs->Items(2)->SetFixedKind(tlbfLeft);
  Bs->Items(3)->SetFixedKind(tlbfLeft);
  Bs->SortVisibleBands();
  const auto& L = T->VisibleBands();
  ASSERT_EQ(L.size(), 4u);
  EXPECT_EQ(L[0]->FixedKind(), tlbfLeft);
  EXPECT_EQ(L[1]->FixedKind(), tlbfNone);
  Bs->Items(1)->SetVisible(false);
  Bs->Items(1)->SetFixedKind(tlbfRight);
  EXPECT_EQ(Bs->Items(1)->FixedKind(), tlbfNone);
  Bs->Items(1)->SetVisible(true);
  // VisibleIndex -2 hides the band.
  Bs->Items(1)->SetVisibleIndex(-2);
  EXPECT_FALSE(Bs->Items(1)->Visible());
  EXPECT_EQ(Bs->Items(1)->ComputedWidth(), 100);
}

}  // namespace
}  // namespace tltest
