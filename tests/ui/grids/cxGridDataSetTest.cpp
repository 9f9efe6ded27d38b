// The test grid bound to a data set in grid mode: the new-item row begins an insert in the data
// set, posts it and cancels it, and a handler that frees the grid during that insert is survived.

#include <gtest/gtest.h>

#include "GridTestUtil.h"
#include "platform/db/MemDS.h"
#include "platform/rtl/SysUtils.h"
#include "ui/data/cxDBDataController.h"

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

}  // namespace
}  // namespace gridtest
