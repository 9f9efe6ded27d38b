// The vertical grid's rows, row list, options and layout storage values.

#include <gtest/gtest.h>

#include <functional>

#include "VGridTestUtil.h"
#include "ui/foundation/cxStorage.h"
#include "ui/grids/cxVGridInternal.h"

namespace {

using vgtest::VGridTest;

class VGridRowsTest : public VGridTest {};

TEST_F(VGridRowsTest, NewGridHasOneEmptyRecordAndRowsTakeIDsThatAreNeverReused) {
  TcxVerticalGrid* G = MakeGrid();
  EXPECT_EQ(G->DataController()->GetRecordCount(), 1);
  EXPECT_FALSE(G->HasRows());
  auto* A = G->Add<TcxEditorRow>();
  auto* B = G->Add<TcxEditorRow>();
  EXPECT_EQ(A->RowID(), 0);
  EXPECT_EQ(B->RowID(), 1);
  EXPECT_EQ(VarToStr(A->Properties()->Value()), "");
  A->Properties()->SetValue(Variant("x"));
  EXPECT_EQ(VarToStr(A->Properties()->Value()), "x");
  EXPECT_EQ(G->DataController()->GetRecordCount(), 1);
  delete B;
  auto* C = G->Add<TcxCategoryRow>();
  EXPECT_EQ(C->RowID(), 2);
  EXPECT_EQ(G->Rows()->Count(), 2);
  EXPECT_EQ(G->Root()->RowID(), -1);
}

TEST_F(VGridRowsTest, HeightClampsAndAnExplicitHeightBelowTheDefaultHasNoEffect) {
  TcxVerticalGrid* G = MakeGrid();
  auto* R = G->Add<TcxEditorRow>();
  R->SetHeight(-7);
  EXPECT_EQ(R->Height(), -1);
  R->SetHeight(5);
  EXPECT_EQ(R->Height(), 5);
  EXPECT_EQ(R->GetRealHeight(), R->GetDefaultHeight());
  EXPECT_GT(R->GetDefaultHeight(), 5);
  Pump();
  EXPECT_EQ(R->ViewInfo()->RowHeight, R->GetDefaultHeight());
  R->SetHeight(40);
  Pump();
  EXPECT_EQ(R->ViewInfo()->RowHeight, 40);
}

TEST_F(VGridRowsTest, MultiEditorItemWidthIsNeverBelowTwenty) {
  TcxVerticalGrid* G = MakeGrid();
  auto* M = G->Add<TcxMultiEditorRow>();
  TcxEditorRowItemProperties* I = M->Properties()->Editors()->Add();
  EXPECT_EQ(I->Width(), 50);
  I->SetWidth(5);
  EXPECT_EQ(I->Width(), 20);
  EXPECT_EQ(M->GetEditContainerCount(), 1);
  EXPECT_EQ(M->GetEditContainer(0), I->EditContainer());
  EXPECT_EQ(M->GetEditContainer(1), nullptr);
}

TEST_F(VGridRowsTest, IndexErrors) {
  TcxVerticalGrid* G = MakeGrid();
  auto* P = G->Add<TcxCategoryRow>();
  // Never had children.
  EXPECT_THROW(P->Rows(0), EcxVerticalGridError);
  EXPECT_THROW(P->DeleteChild(0), EcxVerticalGridError);
  auto* C = G->AddChild<TcxEditorRow>(P);
  EXPECT_EQ(P->Rows(0), C);
  EXPECT_THROW(P->DeleteChild(1), EcxVerticalGridError);
  // Children removed one by one: the list stays, so the list's own error.
  P->RemoveChild(C);
  EXPECT_THROW(P->Rows(0), EListError);
  P->AddChild(C);
  // Children freed together: no list any more.
  P->DeleteChildren();
  EXPECT_THROW(P->Rows(0), EcxVerticalGridError);
  EXPECT_THROW(G->Rows()->Items(5), EcxVerticalGridError);
  try {
    G->Rows()->Items(-1);
    FAIL();
  } catch (const EcxVerticalGridError& E) {
    EXPECT_EQ(std::string(E.Message()), "Index error");
  }
  EXPECT_THROW(G->Add(TcxEditorRowProperties::StaticClass()), EcxVerticalGridError);
  EXPECT_THROW(G->Add(nullptr), EcxVerticalGridError);
  EXPECT_THROW(G->Rows()->Assign(nullptr), EcxVerticalGridError);
}

TEST_F(VGridRowsTest, FlatListIsPreOrderAndCollapsedChildrenAreNotShown) {
  TcxVerticalGrid* G = MakeGrid();
  auto* A = AddCategory(G, nullptr, "A");
  auto* A1 = AddText(G, A, "A1");
  auto* A2 = AddCategory(G, A, "A2");
  auto* A21 = AddText(G, A2, "A21");
  auto* B = AddText(G, nullptr, "B");
  ASSERT_EQ(G->Rows()->Count(), 5);
  const std::vector<TcxCustomRow*> Expected{A, A1, A2, A21, B};
  for (int I = 0; I < 5; ++I) EXPECT_EQ(G->Rows()->Items(I), Expected[size_t(I)]) << I;
  EXPECT_EQ(A21->Level(), 2);
  EXPECT_TRUE(A->IsParentOf(A21));
  A2->SetExpanded(false);
  Pump();
  EXPECT_EQ(G->Rows()->Count(), 5);
  EXPECT_EQ(G->VGViewInfo()->ShownRowCount(), 4);
  EXPECT_EQ(A21->VisibleIndex(), -1);
  EXPECT_FALSE(G->IsRowVisible(A21));
  EXPECT_EQ(G->GetLastVisibleRow(), B);
  EXPECT_EQ(G->GetNextVisibleRow(A2), B);
  EXPECT_EQ(G->GetPrevVisibleRow(B), A2);
  EXPECT_EQ(A->GetLastVisibleChild(), A2);
  // All children hidden: no visible children, so no expand button.
  A1->SetVisible(false);
  A2->SetVisible(false);
  Pump();
  EXPECT_FALSE(A->HasVisibleChildren());
  EXPECT_TRUE(RectIsEmpty(A->ViewInfo()->HeaderInfo()->ExpandButtonBounds));
}

// Filling, hiding and freeing rows inside an update end with the rows, places, shown rows and
// item numbers that the same steps give one at a time; the row list waits for the end.
TEST_F(VGridRowsTest, ChangesInsideAnUpdateEndAsTheSameChangesOneAtATime) {
  const auto Fill = [](TcxVerticalGrid* G) {
    for (int C = 0; C < 4; ++C) {
      auto* Cat = AddCategory(G, nullptr, "C" + std::to_string(C));
      for (int R = 0; R < 5; ++R) AddText(G, Cat, "R" + std::to_string(C) + std::to_string(R));
    }
  };
  const auto Hide = [](TcxVerticalGrid* G) {
    for (const char* Caption : {"R01", "R21", "C3", "R32"}) G->GetRowByCaption(Caption)->SetVisible(false);
  };
  const auto Free = [](TcxVerticalGrid* G) {
    for (const char* Caption : {"R00", "R13", "C2", "R34"}) delete G->GetRowByCaption(Caption);
  };
  const auto Picture = [](TcxVerticalGrid* G) {
    std::string Text;
    for (int I = 0; I < G->Rows()->Count(); ++I) {
      TcxCustomRow* R = G->Rows()->Items(I);
      auto* Cat = dynamic_cast<TcxCategoryRow*>(R);
      auto* Ed = dynamic_cast<TcxEditorRow*>(R);
      Text += (Cat ? Cat->Properties()->Caption() : Ed ? Ed->Properties()->Caption() : String("?")) + " " +
              std::to_string(R->Index()) + " " + std::to_string(R->VisibleIndex());
      if (TcxCellEdit* E = R->GetEditContainerCount() > 0 ? R->GetEditContainer(0) : nullptr)
        Text += " #" + std::to_string(E->ItemIndex()) + (G->Items(E->ItemIndex()) == E ? "" : "!");
      Text += "; ";
    }
    return Text + "shown " + std::to_string(G->VGViewInfo()->ShownRowCount()) + " items " +
           std::to_string(G->ItemCount());
  };
  using TStep = std::function<void(TcxVerticalGrid*)>;
  for (const std::vector<TStep>& Steps :
       {std::vector<TStep>{Fill}, std::vector<TStep>{Fill, Hide}, std::vector<TStep>{Fill, Hide, Free}}) {
    TcxVerticalGrid* Single = MakeGrid();
    for (const TStep& Step : Steps) Step(Single);
    Pump();
    TcxVerticalGrid* Bulk = MakeGrid();
    Bulk->BeginUpdate();
    Steps.front()(Bulk);
    // Nothing read the rows yet: the list of a whole fill is made once, at the end.
    EXPECT_TRUE(Bulk->Rows()->IsStale());
    for (size_t I = 1; I < Steps.size(); ++I) Steps[I](Bulk);
    Bulk->EndUpdate();
    Pump();
    EXPECT_EQ(Picture(Bulk), Picture(Single)) << Steps.size() << " steps";
    delete Single;
    delete Bulk;
  }
}

TEST_F(VGridRowsTest, RecursiveExpandIsOneStructureChange) {
  TcxVerticalGrid* G = MakeGrid();
  auto* A = AddCategory(G, nullptr, "A");
  auto* B = AddCategory(G, A, "B");
  auto* C = AddCategory(G, B, "C");
  AddText(G, C, "x");
  A->SetExpanded(false);
  B->SetExpanded(false);
  C->SetExpanded(false);
  Pump();
  int Layouts = 0;
  struct TCounter : TObject {
    int* N;
    void Count(TObject*) { ++*N; }
  } Counter;
  Counter.N = &Layouts;
  G->OnLayoutChanged = TNotifyEvent(&Counter, &TCounter::Count);
  A->Expand(true);
  EXPECT_EQ(Layouts, 1);
  EXPECT_TRUE(A->Expanded() && B->Expanded() && C->Expanded());
  EXPECT_EQ(G->VGViewInfo()->ShownRowCount(), 4);
  G->OnLayoutChanged = TNotifyEvent();
}

TEST_F(VGridRowsTest, MoveToOntoADescendantIsIgnored) {
  TcxVerticalGrid* G = MakeGrid();
  auto* A = AddCategory(G, nullptr, "A");
  auto* B = AddCategory(G, A, "B");
  auto* C = AddText(G, B, "C");
  A->MoveTo(C);
  A->MoveTo(B);
  A->MoveTo(A);
  EXPECT_EQ(A->ParentRow(), nullptr);
  EXPECT_EQ(C->ParentRow(), B);
  ASSERT_EQ(G->Rows()->Count(), 3);
  // A restored parent ID that names a descendant changes nothing either.
  A->SetStoredPropertyValue("AParentID", Variant(Integer(C->RowID())));
  EXPECT_EQ(A->ParentRow(), nullptr);
  EXPECT_EQ(G->Rows()->Count(), 3);
  C->MoveTo(A);
  EXPECT_EQ(C->ParentRow(), A);
  EXPECT_EQ(C->Index(), 1);
  // Onto its own parent: not even a move to the end.
  B->MoveTo(A);
  EXPECT_EQ(B->Index(), 0);
}

TEST_F(VGridRowsTest, AssignCopiesRowsWithTheirIDsAndLaterRowsTakeNewOnes) {
  TcxVerticalGrid* S = MakeGrid();
  auto* Cat = AddCategory(S, nullptr, "Cat");
  auto* Ed = AddText(S, Cat, "Name", "abc");
  Ed->SetHeight(33);
  Ed->Options()->SetFocusing(false);
  for (int I = 0; I < 5; ++I) AddText(S, nullptr, "pad");
  for (int I = 0; I < 5; ++I) delete S->Rows()->Items(S->Rows()->Count() - 1);
  auto* Last = AddText(S, nullptr, "Last");
  EXPECT_EQ(Last->RowID(), 7);
  TcxVerticalGrid* D = MakeGrid();
  D->AssignRows(S);
  ASSERT_EQ(D->Rows()->Count(), 3);
  auto* DEd = dynamic_cast<TcxEditorRow*>(D->Rows()->Items(1));
  ASSERT_NE(DEd, nullptr);
  EXPECT_EQ(DEd->RowID(), Ed->RowID());
  EXPECT_EQ(DEd->Properties()->Caption(), "Name");
  EXPECT_EQ(VarToStr(DEd->Properties()->Value()), "abc");
  EXPECT_EQ(DEd->Height(), 33);
  // Options are not copied.
  EXPECT_TRUE(DEd->Options()->Focusing());
  EXPECT_EQ(D->Rows()->Items(2)->RowID(), 7);
  // The next row cannot repeat a copied ID.
  auto* New = D->Add<TcxEditorRow>();
  EXPECT_EQ(New->RowID(), 8);
  EXPECT_EQ(D->Rows()->FindRowByID(7), D->Rows()->Items(2));
}

TEST_F(VGridRowsTest, StoredValuesAndRestores) {
  TcxVerticalGrid* G = MakeGrid();
  G->SetName("vgProperties");
  auto* Cat = AddCategory(G, nullptr, "Cat");
  auto* Ed = AddText(G, Cat, "Name");
  std::vector<String> Names;
  Cat->GetStoredProperties(Names);
  EXPECT_EQ(Names, (std::vector<String>{"Caption", "AParentID", "Index", "Visible", "Height", "Expanded"}));
  EXPECT_EQ(Ed->GetStoredPropertyValue("AParentID").AsInteger(), Cat->RowID());
  EXPECT_EQ(Cat->GetStoredPropertyValue("AParentID").AsInteger(), -1);
  EXPECT_TRUE(Ed->GetStoredPropertyValue("Other").IsNull());
  EXPECT_EQ(Ed->GetStoredObjectName(), IntToStr(Ed->RowID()));
  // An unknown parent ID makes the row top-level.
  Ed->SetStoredPropertyValue("AParentID", Variant(Integer(42)));
  EXPECT_EQ(Ed->ParentRow(), nullptr);
  Cat->SetStoredPropertyValue("Caption", Variant(""));
  EXPECT_EQ(Cat->Properties()->Caption(), "Cat");
  Cat->SetStoredPropertyValue("Caption", Variant("Renamed"));
  EXPECT_EQ(Cat->Properties()->Caption(), "Renamed");
  // Name mode: named rows by name, unnamed ones by ID; parents and positions stay.
  G->SetStoredPropertyValue("NewLoad", Variant(Integer(1)));
  EXPECT_TRUE(G->NameMode());
  Cat->SetName("catMain");
  EXPECT_EQ(Cat->GetStoredObjectName(), "catMain");
  EXPECT_EQ(Ed->GetStoredObjectName(), IntToStr(Ed->RowID()));
  EXPECT_EQ(VarToStr(Ed->GetStoredPropertyValue("AParentID")), "-1");
  Ed->SetStoredPropertyValue("AParentID", Variant(Integer(Cat->RowID())));
  EXPECT_EQ(Ed->ParentRow(), nullptr);
  // A stored category that no longer exists comes back named after the grid.
  auto* R1 = dynamic_cast<TcxCategoryRow*>(G->CreateStoredChild("x", "tcxcategoryrow"));
  ASSERT_NE(R1, nullptr);
  EXPECT_EQ(R1->Name(), "vgPropertiesRuntimeCreatedRow");
  auto* R2 = dynamic_cast<TcxCategoryRow*>(G->CreateStoredChild("y", "TcxCategoryRow"));
  ASSERT_NE(R2, nullptr);
  EXPECT_EQ(R2->Name(), "vgPropertiesRuntimeCreatedRow1");
  EXPECT_EQ(G->CreateStoredChild("z", "TcxEditorRow"), nullptr);
  std::vector<String> GridNames;
  G->GetStoredProperties(GridNames);
  EXPECT_EQ(GridNames, (std::vector<String>{"PaintStyle", "HeaderWidth", "ValueWidth", "NewLoad"}));
  EXPECT_EQ(G->GetStoredPropertyValue("NewLoad").AsInteger(), 1);
}

TEST_F(VGridRowsTest, GetRowByCaptionIgnoresCase) {
  TcxVerticalGrid* G = MakeGrid();
  AddCategory(G, nullptr, "General");
  auto* N = AddText(G, nullptr, "Name");
  auto* M = G->Add<TcxMultiEditorRow>();
  M->Properties()->Editors()->Add()->SetCaption("Left");
  EXPECT_EQ(G->GetRowByCaption("name"), N);
  EXPECT_EQ(G->GetRowByCaption("LEFT"), M);
  EXPECT_EQ(G->GetRowByCaption("missing"), nullptr);
}

// Freeing an item lays its row out again on the way: with the item already out of the row's
// editors, never over the half-freed item.
TEST_F(VGridRowsTest, DeletingAnItemOfAMultiEditorRowLaysOutTheOthers) {
  TcxVerticalGrid* G = MakeGrid();
  auto* M = G->Add<TcxMultiEditorRow>();
  for (const char* C : {"Width", "Height", "Depth"}) {
    TcxEditorRowItemProperties* P = M->Properties()->Editors()->Add();
    P->SetCaption(C);
    P->SetEditPropertiesClass(TcxTextEditProperties::StaticClass());
  }
  Pump();
  ASSERT_EQ(M->ViewInfo()->ValueCount(), 3);
  M->Properties()->Editors()->Delete(1);
  Pump();
  ASSERT_EQ(M->GetEditContainerCount(), 2);
  EXPECT_EQ(M->ViewInfo()->ValueCount(), 2);
  EXPECT_EQ(M->ViewInfo()->HeaderInfo()->CaptionsInfo.Count(), 2);
  EXPECT_EQ(M->ViewInfo()->HeaderInfo()->CaptionsInfo.Items(1)->Caption, "Depth");
  EXPECT_EQ(M->GetEditContainer(1)->CellIndex, 1);
  delete M->Properties()->Editors()->Items(0);
  Pump();
  EXPECT_EQ(M->ViewInfo()->ValueCount(), 1);
}

// The search answers from what it saw last time: every change between two searches that can
// change the answer must be seen, hidden rows and multi-editor items included.
TEST_F(VGridRowsTest, GetRowByCaptionFollowsEveryChangeOfRowsAndCaptions) {
  TcxVerticalGrid* G = MakeGrid();
  auto* Cat = AddCategory(G, nullptr, "General");
  auto* A = AddText(G, Cat, "Alpha");
  auto* B = AddText(G, Cat, "Beta");
  auto* M = G->Add<TcxMultiEditorRow>();
  M->Properties()->Editors()->Add()->SetCaption("Left");
  TcxEditorRow* Added = nullptr;
  struct TStep {
    const char* What;
    std::function<void()> Change;
    const char* Caption;
    std::function<TcxCustomRow*()> Expected;
  };
  const TStep Steps[] = {
      {"found as first filled", [] {}, "beta", [&] { return B; }},
      {"renamed", [&] { B->Properties()->SetCaption("Gamma"); }, "BETA", [] { return nullptr; }},
      {"found by its new name", [] {}, "gamma", [&] { return B; }},
      {"a hidden row renamed", [&] { B->SetVisible(false); B->Properties()->SetCaption("Delta"); }, "delta",
       [&] { return B; }},
      {"the same caption on an earlier row", [&] { A->Properties()->SetCaption("Delta"); }, "Delta",
       [&] { return A; }},
      {"the earlier row moved behind", [&] { A->SetRowIndex(1); }, "Delta", [&] { return B; }},
      {"the first holder freed", [&] { delete B; B = nullptr; }, "Delta", [&] { return A; }},
      {"caption back to its default", [&] { A->Properties()->RestoreDefaults(); }, "Delta", [] { return nullptr; }},
      {"an empty caption", [] {}, "", [&] { return A; }},
      {"a row added in front", [&] { Added = AddText(G, nullptr, "Left"); Added->SetRowIndex(0); }, "left",
       [&] { return Added; }},
      {"that row freed", [&] { delete Added; }, "left", [&] { return M; }},
      {"a multi-editor item added", [&] { M->Properties()->Editors()->Add()->SetCaption("Right"); }, "right",
       [&] { return M; }},
      {"and deleted", [&] { M->Properties()->Editors()->Delete(1); }, "right", [] { return nullptr; }},
      {"properties assigned", [&] { A->Properties()->Assign(M->Properties()->Editors()->Items(0)); }, "left",
       [&] { return A; }},
      {"the row moved out of its category", [&] { A->MoveTo(nullptr); }, "left", [&] { return M; }},
      {"the rows cleared", [&] { G->ClearRows(); }, "left", [] { return nullptr; }},
  };
  for (const TStep& S : Steps) {
    SCOPED_TRACE(S.What);
    S.Change();
    EXPECT_EQ(G->GetRowByCaption(S.Caption), S.Expected());
    // A second search gives the same answer.
    EXPECT_EQ(G->GetRowByCaption(S.Caption), S.Expected());
  }
}

TEST_F(VGridRowsTest, OptionClampsAndPaintStyleDefaults) {
  TcxVerticalGrid* G = MakeGrid();
  TcxvgOptionsView* OV = G->OptionsView();
  OV->SetRowHeaderWidth(10);
  EXPECT_EQ(OV->RowHeaderWidth(), 24);
  OV->SetRowHeaderMinWidth(-5);
  EXPECT_EQ(OV->RowHeaderMinWidth(), 0);
  OV->SetValueMinWidth(10);
  EXPECT_EQ(OV->ValueMinWidth(), 20);
  OV->SetBandsInterval(-3);
  EXPECT_EQ(OV->BandsInterval(), 0);
  OV->SetRowHeight(-9);
  EXPECT_EQ(OV->RowHeight(), -1);
  // A header width that leaves no room for values is cut to the band.
  OV->SetRowHeaderWidth(5000);
  EXPECT_EQ(OV->RowHeaderWidth(), G->VGViewInfo()->ShownBandWidth - 20);
  // Defaults that follow the paint style until written.
  EXPECT_FALSE(G->OptionsBehavior()->AlwaysShowEditor());
  EXPECT_EQ(OV->GridLineColor(), clBtnFace);
  OV->SetPaintStyle(psKarvel);
  EXPECT_TRUE(G->OptionsBehavior()->AlwaysShowEditor());
  EXPECT_EQ(OV->GridLineColor(), clBtnShadow);
  OV->SetPaintStyle(psdotNet);
  EXPECT_FALSE(G->OptionsBehavior()->AlwaysShowEditor());
  OV->SetGridLineColor(clRed);
  G->OptionsBehavior()->SetAlwaysShowEditor(false);
  OV->SetPaintStyle(psKarvel);
  EXPECT_EQ(OV->GridLineColor(), clRed);
  EXPECT_FALSE(G->OptionsBehavior()->AlwaysShowEditor());
  G->RestoreDefaults();
  EXPECT_EQ(OV->GridLineColor(), clBtnShadow);
  EXPECT_TRUE(G->OptionsBehavior()->AlwaysShowEditor());
}

TEST_F(VGridRowsTest, ClearRowsWithAnOpenEditorKeepsTheRecordAndDropsTheFocus) {
  TcxVerticalGrid* G = MakeGrid();
  auto* R = AddText(G, nullptr, "Name", "abc");
  AddText(G, nullptr, "Other");
  G->SetFocus();
  Pump();
  ClickRow(G, R);
  ASSERT_NE(Editor(G), nullptr);
  EXPECT_EQ(G->GetFocusedRow(), R);
  G->ClearRows();
  Pump();
  EXPECT_EQ(G->GetFocusedRow(), nullptr);
  EXPECT_EQ(Editor(G), nullptr);
  EXPECT_EQ(G->Rows()->Count(), 0);
  EXPECT_EQ(G->ItemCount(), 0);
  EXPECT_EQ(G->DataController()->GetRecordCount(), 1);
}

TEST_F(VGridRowsTest, AFreedRowIsForgottenByTheController) {
  TcxVerticalGrid* G = MakeGrid();
  auto* R = AddText(G, nullptr, "Name");
  G->SetFocus();
  G->SetFocusedRow(R);
  Pump();
  EXPECT_EQ(G->VGController()->ActiveRow(), R);
  delete R;
  EXPECT_EQ(G->VGController()->ActiveRow(), nullptr);
  EXPECT_EQ(G->VGController()->DraggedRow(), nullptr);
  EXPECT_EQ(G->VGController()->SizedRow(), nullptr);
  Pump();
}

}  // namespace

namespace {

TEST_F(VGridRowsTest, LayoutStoredInAnIniFileComesBack) {
  TcxVerticalGrid* G = MakeGrid();
  G->SetName("vgProperties");
  auto* Cat = AddCategory(G, nullptr, "Cat");
  Cat->SetName("catMain");
  auto* Ed = AddText(G, Cat, "Name");
  Ed->SetName("rowName");
  Ed->SetHeight(30);
  auto* Gone = AddCategory(G, nullptr, "Gone");
  Gone->SetName("catGone");
  G->OptionsView()->SetRowHeaderWidth(140);
  TMemIniFile Ini(BX_TEST_OUTPUT_DIR + std::string("/vgrid_layout.ini"));
  Ini.Clear();
  TcxStorage::StoreTo(G, Ini);
  Ed->SetHeight(-1);
  Cat->SetExpanded(false);
  G->OptionsView()->SetRowHeaderWidth(100);
  delete Gone;
  TcxStorage::RestoreFrom(G, Ini);
  EXPECT_EQ(Ed->Height(), 30);
  EXPECT_TRUE(Cat->Expanded());
  EXPECT_EQ(G->OptionsView()->RowHeaderWidth(), 140);
  EXPECT_TRUE(G->NameMode());
  // The missing category comes back as a new top-level row with its caption.
  ASSERT_EQ(G->Rows()->Count(), 3);
  auto* Back = dynamic_cast<TcxCategoryRow*>(G->Rows()->Items(2));
  ASSERT_NE(Back, nullptr);
  EXPECT_EQ(Back->Name(), "vgPropertiesRuntimeCreatedRow");
  EXPECT_EQ(Back->Properties()->Caption(), "Gone");
}

}  // namespace
