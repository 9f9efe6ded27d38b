// The test grid bound to a data set in grid mode: the new-item row begins an insert in the data
// set, posts it and cancels it, and a handler that frees the grid during that insert is survived.
// A lookup field without an editor of its own is edited in place by the lookup combo box the
// default repository gives lookup fields.

#include <gtest/gtest.h>

#include "GridTestUtil.h"
#include "platform/db/MemDS.h"
#include "platform/rtl/SysUtils.h"
#include "ui/data/cxDBDataController.h"
#include "ui/editors/cxDBEdit.h"
#include "ui/editors/cxDBEditRepository.h"
#include "ui/editorset/cxDBLookupComboBox.h"
#include "ui/editorset/cxEditorSetStartUp.h"

namespace gridtest {
namespace {

// The data-set controller as a grid's controller: items are the grid's columns, changes reach
// the grid.
class TGridDBDataController : public TcxDBDataController {
  BX_CLASS(TGridDBDataController, TcxDBDataController)
public:
  using TOwnerType = TComponent;
  explicit TGridDBDataController(TComponent* AOwner) : TcxDBDataController(AOwner) {}
  TcxEditingControl* EditingControl() const { return dynamic_cast<TcxEditingControl*>(Owner()); }
  Integer GetItemID(TObject* AItem) const override {
    if (auto* I = dynamic_cast<TcxCustomInplaceEditContainer*>(AItem)) return I->ItemIndex();
    return -1;
  }
  TObject* GetItem(Integer AIndex) const override {
    TcxEditingControl* C = EditingControl();
    if (C && AIndex >= 0 && AIndex < C->ItemCount()) return C->Items(AIndex);
    return TcxDBDataController::GetItem(AIndex);
  }
  void UpdateControl(TcxUpdateControlInfo* AInfo) override {
    TcxDBDataController::UpdateControl(AInfo);
    if (TcxEditingControl* C = EditingControl())
      if (!C->IsDestroying()) C->UpdateControl(AInfo);
  }
  void UpdateItemIndexes() override {
    if (TcxEditingControl* C = EditingControl()) C->RenumberItems();
    TcxDBDataController::UpdateItemIndexes();
  }
  void DoUpdateData() override {
    if (TcxEditingControl* C = EditingControl()) C->PostEditValue();
  }
};

class TDBTestGrid : public TTestGrid {
  BX_CLASS(TDBTestGrid, TTestGrid)
public:
  explicit TDBTestGrid(TComponent* AOwner) : TTestGrid(AOwner) { RecreateSubClasses(); }
  TClass GetDataControllerClass() override { return TGridDBDataController::StaticClass(); }
  TcxDBDataController* DB() const { return static_cast<TcxDBDataController*>(DataController()); }
};

class GridDataSetTest : public GridTest {
protected:
  TMemoryDataSet DataSet{nullptr};
  TDataSource Source{nullptr};
  void SetUp() override {
    GridTest::SetUp();
    DataSet.FieldDefs()->Add("Id", ftAutoInc);
    DataSet.FieldDefs()->Add("Name", ftString, 20);
    std::vector<std::vector<Variant>> rows;
    for (Integer i = 1; i <= 30; ++i) rows.push_back({Null(), Variant(String("N").append(IntToStr(i)))});
    DataSet.AddRecords(std::move(rows));
    DataSet.Open();
    Source.SetDataSet(&DataSet);
  }
  void TearDown() override {
    Source.SetDataSet(nullptr);
    GridTest::TearDown();
  }
  TDBTestGrid* MakeDBGrid() {
    if (!Form) {
      Form = MakeForm(0, 0, 300, 200);
      Form->Show();
    }
    auto* G = new TDBTestGrid(Form);
    G->SetParent(Form);
    G->SetBounds(10, 10, 200, 120);
    G->AddColumn(TTestEditProperties::StaticClass(), 120);
    G->DB()->SetItemFieldName(0, "Name");
    G->DB()->SetKeyFieldNames("Id");
    G->DB()->ModeSettings()->SetGridModeBufferCount(5);
    G->DB()->ModeSettings()->SetGridMode(true);
    G->DB()->SetNewItemRowSupported(true);
    G->DB()->SetDataSource(&Source);
    Pump();
    return G;
  }
};

TEST_F(GridDataSetTest, TheNewItemRowInsertsIntoTheDataSet) {
  TDBTestGrid* G = MakeDBGrid();
  TcxDBDataController* dc = G->DB();
  ASSERT_TRUE(dc->IsGridMode());
  EXPECT_EQ(dc->GetRecordCount(), 5) << "the window, not the data set";
  EXPECT_EQ(G->Text(0, 0), "N1");
  // Posted: the data set holds the record, the window shows it focused.
  dc->SetNewItemRowFocused(true);
  dc->Edit();
  ASSERT_EQ(DataSet.State(), dsInsert);
  EXPECT_EQ(dc->GetEditingRecordIndex(), dc->GetNewItemRecordIndex());
  ASSERT_TRUE(dc->SetEditValue(0, Variant("Tarmac"), evkValue));
  dc->Post();
  EXPECT_EQ(DataSet.State(), dsBrowse);
  EXPECT_EQ(DataSet.RecordCount(), 31);
  EXPECT_FALSE(dc->IsNewItemRowFocused());
  EXPECT_EQ(VarToStr(dc->GetValue(dc->GetFocusedRecordIndex(), 0)), "Tarmac");
  EXPECT_EQ(DataSet.FieldByName("Name")->AsString(), "Tarmac");
  EXPECT_LE(dc->GetRecordCount(), 5);
  // Cancelled: nothing stays.
  dc->SetNewItemRowFocused(true);
  dc->Edit();
  ASSERT_EQ(DataSet.State(), dsInsert);
  dc->SetEditValue(0, Variant("Gravel"), evkValue);
  dc->Cancel();
  EXPECT_EQ(DataSet.State(), dsBrowse);
  EXPECT_EQ(DataSet.RecordCount(), 31);
  EXPECT_FALSE(DataSet.Locate("Name", Variant("Gravel"), {}));
}

struct TGridFreer {
  TDBTestGrid* Grid = nullptr;
  void Inserted(TcxCustomDataController*) {
    delete Grid;
    Grid = nullptr;
  }
};

TEST_F(GridDataSetTest, AGridFreedByItsInsertHandlerLeavesTheDataSetWhole) {
  TDBTestGrid* G = MakeDBGrid();
  TGridFreer freer;
  freer.Grid = G;
  G->DB()->OnRecordInserted = TcxDataControllerNotifyEvent(&freer, &TGridFreer::Inserted);
  G->DB()->SetNewItemRowFocused(true);
  G->DB()->Edit();
  EXPECT_EQ(freer.Grid, nullptr);
  ASSERT_EQ(DataSet.State(), dsInsert);
  DataSet.FieldByName("Name")->SetAsString("Apron");
  DataSet.Post();
  EXPECT_EQ(DataSet.RecordCount(), 31);
}

// ---- A lookup field edited in place -------------------------------------------------------------------------

// The binding of a data-set field's column: without an editor of its own the column takes the
// default repository's item for its field, and its editor defaults come from that field.
class TFieldBinding : public TcxItemDataBinding {
  BX_CLASS(TFieldBinding, TcxItemDataBinding)
public:
  using TOwnerType = TPersistent;
  explicit TFieldBinding(TPersistent* AOwner) : TcxItemDataBinding(AOwner) { RecreateDefaultValuesProvider(); }
  TField* Field() const {
    TcxCustomInplaceEditContainer* I = Item();
    TcxEditingControl* C = I ? I->EditingControl() : nullptr;
    auto* DC = C ? dynamic_cast<TcxDBDataController*>(C->DataController()) : nullptr;
    return DC && I->ItemIndex() >= 0 ? DC->GetItemDataSetField(I->ItemIndex()) : nullptr;
  }
  TcxEditRepositoryItem* GetDefaultRepositoryItem() override {
    return GetDefaultEditDBRepositoryItems()->GetItemForField(Field());
  }
  IcxEditDefaultValuesProvider* GetDefaultValuesProvider(TcxCustomEditProperties* AProperties) override {
    static_cast<TcxCustomDBEditDefaultValuesProvider*>(DefaultValuesProvider())->SetField(Field());
    return TcxItemDataBinding::GetDefaultValuesProvider(AProperties);
  }
  TcxCustomEditDefaultValuesProviderClass GetDefaultValuesProviderClass() override {
    return &cxMakeDefaultValuesProvider<TcxCustomDBEditDefaultValuesProvider>;
  }
};

class TFieldColumn : public TTestColumn {
  BX_CLASS(TFieldColumn, TTestColumn)
public:
  using TOwnerType = TComponent;
  explicit TFieldColumn(TComponent* AOwner) : TTestColumn(AOwner) { RecreateDataBinding(); }
  TClass GetDataBindingClass() override { return TFieldBinding::StaticClass(); }
};

class GridLookupFieldTest : public GridTest {
protected:
  TMemoryDataSet Customers{nullptr};
  TMemoryDataSet Orders{nullptr};
  TDataSource OrderSource{nullptr};
  void SetUp() override {
    GridTest::SetUp();
    cxStartEditorUnits();
    Customers.FieldDefs()->Add("CustId", ftInteger);
    Customers.FieldDefs()->Add("CustName", ftString, 20);
    Customers.AddRecords({{Variant(1), Variant("Ada")}, {Variant(2), Variant("Bob")}, {Variant(3), Variant("Cy")}});
    Customers.Open();
    Orders.FieldDefs()->Add("OrderId", ftInteger);
    Orders.FieldDefs()->Add("CustId", ftInteger);
    for (int I = 0; I < 2; ++I) Orders.FieldDefs()->Items(I)->CreateField(&Orders)->SetDataSet(&Orders);
    auto* Customer = new TStringField(&Orders);
    Customer->SetFieldName("Customer");
    Customer->SetFieldKind(fkLookup);
    Customer->SetKeyFields("CustId");
    Customer->SetLookupDataSet(&Customers);
    Customer->SetLookupKeyFields("CustId");
    Customer->SetLookupResultField("CustName");
    Customer->SetDataSet(&Orders);
    Orders.AddRecords({{Variant(10), Variant(2)}, {Variant(11), Variant(1)}});
    Orders.Open();
    OrderSource.SetDataSet(&Orders);
  }
  void TearDown() override {
    // The grid goes (with the forms) before the start-up's items and the data sets.
    GridTest::TearDown();
    cxStopEditorUnits();
  }
};

TEST_F(GridLookupFieldTest, ALookupFieldIsEditedInPlaceByTheLookupEntrysComboBox) {
  Form = MakeForm(0, 0, 300, 200);
  Form->Show();
  auto* G = new TDBTestGrid(Form);
  G->SetParent(Form);
  G->SetBounds(10, 10, 200, 120);
  auto* C = new TFieldColumn(G);
  C->Width = 120;
  C->SetEditingControl(G);
  G->DB()->SetItemFieldName(0, "Customer");
  G->DB()->SetKeyFieldNames("OrderId");
  G->DB()->SetDataSource(&OrderSource);
  G->SetFocus();
  Pump();
  // The column's settings are the lookup entry's, defined by the lookup field.
  auto* Entry = dynamic_cast<TcxEditRepositoryLookupComboBoxItem*>(GetDefaultEditDBRepositoryItems()->GetLookupEntryItem());
  ASSERT_NE(Entry, nullptr);
  ASSERT_EQ(C->GetDefaultEditProperties(), Entry->Properties());
  EXPECT_EQ(G->Text(0, 0), "Bob");
  // The cells show the field's text: the record that is not focused has ink inside its cell.
  G->Invalidate();
  Pump();
  UpdateScreen();
  const TRect Cell = G->CellRect(1, 0);
  int Ink = 0;
  for (int Y = Cell.top + 3; Y < Cell.bottom - 3; ++Y)
    for (int X = Cell.left + 3; X < Cell.right - 3; ++X) {
      const TPoint P = At(G, X, Y);
      Ink += (ScreenPixel(P.x, P.y) & 0xFFFFFFu) != 0xFFFFFFu;
    }
  EXPECT_GT(Ink, 20) << "the text of Ada";

  ClickCell(G, 0, 0);
  auto* E = dynamic_cast<TcxLookupComboBox*>(G->Editor());
  ASSERT_NE(E, nullptr);
  EXPECT_EQ(E->Properties()->LookupField(), Orders.FieldByName("Customer"));
  EXPECT_EQ(E->Text(), "Bob");
  Key(VK_F4);
  ASSERT_TRUE(E->HasOpenPopup());
  EXPECT_EQ(E->Properties()->GetListDataController()->GetRowCount(), 3);
  Key(VK_DOWN);
  Key(VK_RETURN);  // chooses Cy
  EXPECT_FALSE(E->HasOpenPopup());
  EXPECT_EQ(E->Text(), "Cy");
  Key(VK_RETURN);  // posts
  EXPECT_EQ(G->Editor(), nullptr);
  ASSERT_TRUE(Orders.Locate("OrderId", Variant(10), {}));
  EXPECT_EQ(Orders.FieldByName("CustId")->AsInteger(), 3);
  EXPECT_EQ(Orders.FieldByName("Customer")->AsString(), "Cy");
  EXPECT_EQ(G->Text(0, 0), "Cy");
}

}  // namespace
}  // namespace gridtest
