// Container items: value types by name, the settings in effect (own, repository item, handlers),
// assignment, options and their effects, values through the data controller.

#include <gtest/gtest.h>

#include "GridTestUtil.h"

namespace gridtest {
namespace {

class ItemTest : public GridTest {
protected:
  void SetUp() override {
    GridTest::SetUp();
    GetEditPropertiesRegistry()->Register(TTestEditProperties::StaticClass(), "TestEdit|A test editor");
  }
};

TEST_F(ItemTest, ValueTypeNamesRoundTripAndUnknownNamesAreIgnored) {
  TTestGrid* G = MakeGrid(1, 2);
  auto* B = static_cast<TcxItemDataBinding*>(G->Column(0)->DataBinding());
  EXPECT_EQ(B->ValueType(), "String");
  EXPECT_FALSE(B->IsValueTypeStored());
  struct Case {
    const char* Name;
    const char* ReadBack;
    TcxValueTypeClass Class;
  } Cases[] = {{"Float", "Float", TcxFloatValueType::Class()},
               {"integer", "Integer", TcxIntegerValueType::Class()},
               {"NoSuchType", "Integer", TcxIntegerValueType::Class()},
               {"DateTime", "DateTime", TcxDateTimeValueType::Class()}};
  for (const Case& C : Cases) {
    B->SetValueType(C.Name);
    EXPECT_EQ(B->ValueType(), C.ReadBack) << C.Name;
    EXPECT_EQ(B->GetValueTypeClass(), C.Class) << C.Name;
    // The data controller's field follows.
    EXPECT_EQ(G->DataController()->GetItemValueTypeClass(0), C.Class) << C.Name;
    EXPECT_TRUE(B->IsValueTypeStored());
  }
  // The names in their published order.
  const char* Names[] = {"Boolean", "String", "Integer", "Currency", "Float", "DateTime", "Variant"};
  for (int I = 0; I < 7; ++I) EXPECT_EQ(cxValueTypeClassRepository().Names(I), Names[I]);
}

TEST_F(ItemTest, RepositoryItemTakesPrecedenceAndItsRemovalFallsBack) {
  TTestGrid* G = MakeGrid(1, 2);
  TTestColumn* C = G->Column(0);
  TcxCustomEditProperties* Own = C->Properties();
  ASSERT_NE(Own, nullptr);
  EXPECT_EQ(C->PropertiesValue(), Own);
  TcxEditRepository Repository(nullptr);
  // A repository item whose settings are test settings.
  struct TItem : public TcxEditRepositoryItem {
    explicit TItem(TComponent* O) : TcxEditRepositoryItem(O) { RecreateProperties(); }
    TClass GetEditPropertiesClass() override { return TTestEditProperties::StaticClass(); }
  };
  auto* R = new TItem(nullptr);
  R->SetRepository(&Repository);
  C->SetRepositoryItem(R);
  EXPECT_EQ(C->PropertiesValue(), R->Properties());
  EXPECT_EQ(C->GetEditProperties(0), R->Properties());
  delete R;
  EXPECT_EQ(C->RepositoryItem(), nullptr);
  EXPECT_EQ(C->PropertiesValue(), Own);
  G->Invalidate();
  Pump();  // the cells paint with the settings they fell back to
}

TEST_F(ItemTest, PropertiesClassNameFindsRegisteredClassesAndClearsOnUnknownNames) {
  TTestGrid* G = MakeGrid(1, 2);
  TTestColumn* C = G->Column(0);
  EXPECT_EQ(C->PropertiesClassName(), "TTestEditProperties");
  C->SetPropertiesClassName("TNoSuchProperties");
  EXPECT_EQ(C->Properties(), nullptr);
  EXPECT_EQ(C->PropertiesClassName(), "");
  G->Invalidate();
  Pump();  // cells without settings paint nothing and do not fail
  C->SetPropertiesClassName("TTestEditProperties");
  ASSERT_NE(C->Properties(), nullptr);
  EXPECT_EQ(C->PropertiesValue(), C->Properties());
}

TEST_F(ItemTest, AssignCopiesBindingSettingsRepositoryStylesAndHandlerButNotOptions) {
  TTestGrid* G = MakeGrid(2, 2);
  TTestColumn* A = G->Column(0);
  TTestColumn* B = G->Column(1);
  static_cast<TcxItemDataBinding*>(A->DataBinding())->SetValueType("Float");
  A->Properties()->SetAutoSelect(false);
  TcxStyle Style(nullptr);
  A->Styles()->SetContent(&Style);
  A->Options()->SetTabStop(false);
  struct THandler {
    int Calls = 0;
    void Get(TcxCustomInplaceEditContainer*, int, TcxCustomEditProperties*&) { ++Calls; }
  } H;
  A->FOnGetEditProperties = TcxGetEditPropertiesEvent(&H, &THandler::Get);
  A->FOnGetEditingProperties = TcxGetEditPropertiesEvent(&H, &THandler::Get);
  B->Assign(A);
  EXPECT_EQ(static_cast<TcxItemDataBinding*>(B->DataBinding())->ValueType(), "Float");
  EXPECT_FALSE(B->Properties()->AutoSelect());
  EXPECT_EQ(B->Styles()->Content(), &Style);
  EXPECT_TRUE(B->FOnGetEditProperties == A->FOnGetEditProperties);
  EXPECT_FALSE(B->FOnGetEditingProperties);
  EXPECT_TRUE(B->Options()->TabStop());
  EXPECT_EQ(B->ItemIndex(), 1);
  A->Styles()->SetContent(nullptr);
  B->Styles()->SetContent(nullptr);
}

TEST_F(ItemTest, OptionDefaultsAndTheirEffects) {
  TTestGrid* G = MakeGrid(2, 3);
  TTestColumn* C = G->Column(0);
  TcxCustomEditContainerItemOptions* O = C->Options();
  EXPECT_TRUE(O->Customizing() && O->Editing() && O->Filtering() && O->Focusing() && O->IncSearch() && O->Moving() &&
              O->Sorting() && O->TabStop());
  EXPECT_EQ(O->ShowEditButtons(), eisbDefault);

  // Focusing off drops the focus of the focused item.
  ClickCell(G, 1, 0);
  EXPECT_TRUE(C->IsFocused());
  G->Controller()->EditingController()->HideEdit(false);
  O->SetFocusing(false);
  EXPECT_EQ(G->Controller()->FocusedItem(), nullptr);
  O->SetFocusing(true);

  // Editing off closes the open editor without accepting.
  ClickCell(G, 1, 0);
  ASSERT_NE(G->Editor(), nullptr);
  InjectChar('x');
  Pump();
  O->SetEditing(false);
  EXPECT_EQ(G->Editor(), nullptr);
  EXPECT_EQ(G->Text(1, 0), "a1");
  EXPECT_FALSE(C->CanEdit());
}

TEST_F(ItemTest, EditValueIsUnassignedOutsideEditingAndNullWithoutRecords) {
  TTestGrid* G = MakeGrid(1, 2);
  TTestColumn* C = G->Column(0);
  Variant V = Variant(1);
  C->GetEditValue(V);
  EXPECT_TRUE(VarIsEmpty(V));
  ClickCell(G, 0, 0);
  ASSERT_TRUE(C->IsEditing());
  C->GetEditValue(V);
  EXPECT_EQ(VarToStr(V), "a0");
  // Without records the editing item answers Null.
  G->DataController()->SetRecordCount(0);
  if (C->IsEditing()) {
    C->GetEditValue(V);
    EXPECT_TRUE(VarIsNull(V));
  }
}

TEST_F(ItemTest, HandlersChooseSettingsAndNoAnswerKeepsTheDefault) {
  TTestGrid* G = MakeGrid(1, 3);
  TTestColumn* C = G->Column(0);
  TTestEditProperties Other(nullptr);
  struct THandler {
    TcxCustomEditProperties* Answer = nullptr;
    int Calls = 0;
    void Get(TcxCustomInplaceEditContainer*, int ARecord, TcxCustomEditProperties*& P) {
      ++Calls;
      if (ARecord == 1) P = Answer;
      if (ARecord == 2) P = nullptr;
    }
  } H;
  H.Answer = &Other;
  C->FOnGetEditProperties = TcxGetEditPropertiesEvent(&H, &THandler::Get);
  EXPECT_EQ(C->GetEditProperties(0), C->PropertiesValue());
  EXPECT_EQ(C->GetEditProperties(1), &Other);
  EXPECT_EQ(C->GetEditProperties(2), C->PropertiesValue());
  EXPECT_GT(H.Calls, 0);
  C->FOnGetEditProperties = nullptr;
}

TEST_F(ItemTest, EditingHandlerSettingsOpenTheEditorWhileTheCellPaintsWithItsOwn) {
  TTestGrid* G = MakeGrid(1, 3);
  TTestColumn* C = G->Column(0);
  TTestEditProperties Editing(nullptr);
  Editing.SetAutoSelect(false);
  struct THandler {
    TcxCustomEditProperties* Answer = nullptr;
    void Get(TcxCustomInplaceEditContainer*, int, TcxCustomEditProperties*& P) { P = Answer; }
  } H;
  H.Answer = &Editing;
  C->FOnGetEditingProperties = TcxGetEditPropertiesEvent(&H, &THandler::Get);
  ClickCell(G, 1, 0);
  ASSERT_NE(G->Editor(), nullptr);
  EXPECT_FALSE(G->Editor()->Properties()->AutoSelect());  // a copy of the editing settings
  EXPECT_EQ(G->Controller()->EditingController()->GetCurrentEditProperties(), &Editing);
  TcxEditCellViewInfo* Cell = G->GridViewInfo()->CellAt(1, 0);
  ASSERT_NE(Cell, nullptr);
  EXPECT_EQ(Cell->Properties, C->PropertiesValue());
  G->Controller()->EditingController()->HideEdit(false);
  C->FOnGetEditingProperties = nullptr;
}

// New settings may take the address of freed ones: the cells must not keep a view data of the
// old settings because the address matches.
TEST_F(ItemTest, CellsForgetSettingsThatWereFreed) {
  TTestGrid* G = MakeGrid(1, 2);
  TTestColumn* C = G->Column(0);
  TcxEditCellViewInfo* Cell = G->GridViewInfo()->CellAt(0, 0);
  ASSERT_NE(Cell, nullptr);
  ASSERT_NE(Cell->EditViewInfo, nullptr);
  C->SetPropertiesClass(nullptr);
  EXPECT_EQ(Cell->PreparedProperties, nullptr);
  EXPECT_EQ(Cell->ViewData, nullptr);
  C->SetPropertiesClass(TTestEditProperties::StaticClass());
  G->Invalidate();
  Pump();
  EXPECT_EQ(Cell->Properties, C->Properties());
  EXPECT_EQ(Cell->ViewData, C->DefaultViewData());
}

TEST_F(ItemTest, FreeingTheOpenEditorsSettingsClosesItWithoutAccepting) {
  TTestGrid* G = MakeGrid(1, 2);
  TTestColumn* C = G->Column(0);
  ClickCell(G, 0, 0);
  ASSERT_NE(G->Editor(), nullptr);
  InjectChar('z');
  Pump();
  C->SetPropertiesClass(nullptr);
  EXPECT_EQ(G->Editor(), nullptr);
  EXPECT_EQ(G->EditingItem(), nullptr);
  EXPECT_EQ(G->Controller()->EditingController()->EditList()->Count(), 0);
  EXPECT_EQ(G->Text(0, 0), "a0");
  Pump();
}

}  // namespace
}  // namespace gridtest
