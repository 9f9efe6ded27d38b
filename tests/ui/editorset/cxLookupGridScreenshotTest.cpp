// Reference images of the lookup grid in each look (standard, flat, ultra-flat, Office 11,
// native): each kind of grid lines, sorted headers, no header, the highlighted row with and
// without a focused column, the focus rectangle of popup mode and the free areas; and an open
// lookup combo box. The same over a data set: columns from fields (captions and widths), grid
// mode with the bar following the record number, no header with a focused column; and an open
// data-set lookup combo box.

#include "DropDownTestUtil.h"
#include "LookupTestUtil.h"
#include "platform/db/MemDS.h"
#include "platform/win/ScreenReference.h"
#include "ui/editorset/cxDBLookupComboBox.h"

using namespace lookuptest;

namespace {

using LookupGridScreenshotTest = ddtest::DropDownTest;

const std::vector<std::string> ShotRows = {"Apron|pad", "Hangar|shed", "Runway|strip", "Tower|mast"};

TEST_F(LookupGridScreenshotTest, PanelsInEachLook) {
  // Columns: grid lines and sorted headers; popup mode with no lines; a focused column with
  // vertical lines; no header with horizontal lines; fixed narrow columns leaving free areas.
  // Rows: standard, flat, ultra-flat, Office 11, native.
  const int W = 118, H = 66, Gap = 4;
  const TcxLookAndFeelKind Kinds[] = {lfStandard, lfFlat, lfUltraFlat, lfOffice11, lfStandard};
  Form = MakeForm(0, 0, 5 * (W + Gap) + Gap, 5 * (H + Gap) + Gap);
  Form->SetBorderStyle(bsNone);
  Form->SetColor(clWhite);
  Form->Show();
  SetVisualStyles(true);
  for (int Row = 0; Row < 5; ++Row)
    for (int Column = 0; Column < 5; ++Column) {
      auto* G = new TcxLookupGrid(Form);
      G->SetParent(Form);
      G->SetBounds(Gap + Column * (W + Gap), Gap + Row * (H + Gap), W, H);
      G->LookAndFeel()->SetKind(Kinds[Row]);
      G->LookAndFeel()->SetNativeStyle(Row == 4);
      FillGrid(G, {"Name", "Kind"}, Column == 4 ? std::vector<std::string>(ShotRows.begin(), ShotRows.begin() + 2)
                                                : ShotRows);
      TcxCustomDataController* DC = G->DataController();
      switch (Column) {
        case 0:
          G->Columns()->Items(0)->SetSortOrder(soAscending);
          G->Columns()->Items(1)->SetSortOrder(soDescending);
          // Sorted by name ascending first: the second row is the highlighted one.
          DC->FocusRow(1);
          DC->SetFocusedSelected(true);
          break;
        case 1:
          G->Options()->SetGridLines(glNone);
          G->SetPopupMode(true);
          DC->FocusRow(2);
          DC->SetFocusedSelected(true);
          break;
        case 2:
          G->Options()->SetGridLines(glVertical);
          G->Options()->SetRowSelect(false);
          G->FocusColumnByIndex(1);
          DC->FocusRow(1);
          DC->SetFocusedSelected(true);
          break;
        case 3:
          G->Options()->SetGridLines(glHorizontal);
          G->Options()->SetShowHeader(false);
          break;
        default:
          G->SetColor(clInfoBk);
          for (int I = 0; I < 2; ++I) {
            G->Columns()->Items(I)->SetFixed(true);
            G->Columns()->Items(I)->SetWidth(40);
          }
          break;
      }
    }
  Pump();
  ExpectBitmapMatchesReference(Capture(Form)->Handle(), "tests/ui/editorset", "ui_editorset", "cxLookupGridLooks");
}

TEST_F(LookupGridScreenshotTest, AnOpenLookupComboBox) {
  Form = MakeForm(0, 0, 240, 190);
  Form->SetBorderStyle(bsNone);
  Form->SetColor(clBtnFace);
  Form->Show();
  TPlainLookupEdit* E = MakeCombo<TPlainLookupEdit>({}, 10, 10, 145);
  FillGrid(E->Plain()->Grid(), {"Name", "Kind"}, ShotRows);
  E->Properties()->SetDropDownRows(3);
  E->SetEditValue(Variant(2));
  Open(E);
  ASSERT_TRUE(E->HasOpenPopup());
  Pump();
  ExpectBitmapMatchesReference(Capture(Form)->Handle(), "tests/ui/editorset", "ui_editorset", "cxLookupComboOpen");
}

// Airfield objects as a data set: key Id, Name, Kind (labelled "Type", 6 characters wide).
std::unique_ptr<TMemoryDataSet> MakeShotSet(int ACount) {
  static const char* const Names[] = {"Apron", "Hangar", "Runway", "Tower", "Beacon", "Fence", "Gate", "Mast",
                                      "Pier", "Ramp", "Shed", "Silo"};
  static const char* const Kinds[] = {"pad", "shed", "strip", "mast"};
  auto DS = std::make_unique<TMemoryDataSet>(nullptr);
  DS->FieldDefs()->Add("Id", ftInteger);
  DS->FieldDefs()->Add("Name", ftString, 10);
  DS->FieldDefs()->Add("Kind", ftString, 6);
  std::vector<std::vector<Variant>> Rows;
  for (int I = 0; I < ACount; ++I) Rows.push_back({Variant(I + 1), Variant(Names[I % 12]), Variant(Kinds[I % 4])});
  DS->AddRecords(std::move(Rows));
  DS->Open();
  DS->FieldByName("Kind")->SetDisplayLabel("Type");
  return DS;
}

TEST_F(LookupGridScreenshotTest, DataSetPanelsInEachLook) {
  // Columns: fields with grid lines, the name sorted descending and the second row highlighted;
  // grid mode over 12 records with the bar at the fifth; no header, vertical lines and a focused
  // column. Rows: standard, flat, ultra-flat, Office 11, native.
  const int W = 130, H = 66, Gap = 4;
  const TcxLookAndFeelKind Kinds[] = {lfStandard, lfFlat, lfUltraFlat, lfOffice11, lfStandard};
  Form = MakeForm(0, 0, 3 * (W + Gap) + Gap, 5 * (H + Gap) + Gap);
  Form->SetBorderStyle(bsNone);
  Form->SetColor(clWhite);
  Form->Show();
  SetVisualStyles(true);
  std::vector<std::unique_ptr<TMemoryDataSet>> Sets;
  std::vector<std::unique_ptr<TDataSource>> Sources;
  std::vector<TcxLookupDBGrid*> Grids;  // freed before their data sets
  for (int Row = 0; Row < 5; ++Row)
    for (int Column = 0; Column < 3; ++Column) {
      Sets.push_back(MakeShotSet(Column == 1 ? 12 : 4));
      Sources.push_back(std::make_unique<TDataSource>(nullptr));
      Sources.back()->SetDataSet(Sets.back().get());
      auto* G = new TcxLookupDBGrid(Form);
      Grids.push_back(G);
      G->SetParent(Form);
      G->SetBounds(Gap + Column * (W + Gap), Gap + Row * (H + Gap), W, H);
      G->LookAndFeel()->SetKind(Kinds[Row]);
      G->LookAndFeel()->SetNativeStyle(Row == 4);
      G->SetDataSource(Sources.back().get());
      G->SetKeyFieldNames("Id");
      G->SetListFieldNames("Name;Kind");
      TcxCustomDataController* DC = G->DataController();
      switch (Column) {
        case 0:
          G->Columns()->Items(0)->SetSortOrder(soDescending);
          DC->FocusRow(1);
          DC->SetFocusedSelected(true);
          break;
        case 1:
          G->Options()->SetGridLines(glHorizontal);
          G->DBDataController()->ModeSettings()->SetGridMode(true);
          Sets.back()->SetRecNo(5);
          break;
        default:
          G->Options()->SetGridLines(glVertical);
          G->Options()->SetShowHeader(false);
          G->Options()->SetRowSelect(false);
          G->FocusColumnByIndex(1);
          DC->FocusRow(2);
          DC->SetFocusedSelected(true);
          break;
      }
    }
  Pump();
  ExpectBitmapMatchesReference(Capture(Form)->Handle(), "tests/ui/editorset", "ui_editorset", "cxLookupDBGridLooks");
  for (TcxLookupDBGrid* G : Grids) delete G;
}

TEST_F(LookupGridScreenshotTest, AnOpenDataSetLookupComboBox) {
  auto Set = MakeShotSet(4);
  TDataSource Source(nullptr);
  Source.SetDataSet(Set.get());
  Form = MakeForm(0, 0, 240, 190);
  Form->SetBorderStyle(bsNone);
  Form->SetColor(clBtnFace);
  Form->Show();
  auto* E = MakeCombo<TcxLookupComboBox>({}, 10, 10, 145);
  E->Properties()->SetListSource(&Source);
  E->Properties()->SetKeyFieldNames("Id");
  E->Properties()->SetListFieldNames("Name;Kind");
  E->Properties()->SetDropDownRows(3);
  E->SetEditValue(Variant(3));
  Open(E);
  ASSERT_TRUE(E->HasOpenPopup());
  Pump();
  ExpectBitmapMatchesReference(Capture(Form)->Handle(), "tests/ui/editorset", "ui_editorset", "cxLookupComboBoxDataSet");
  delete E;  // before its list's data set
}

}  // namespace
