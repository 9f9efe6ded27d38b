// Reference images of the lookup grid in each look (standard, flat, ultra-flat, Office 11,
// native): each kind of grid lines, sorted headers, no header, the highlighted row with and
// without a focused column, the focus rectangle of popup mode and the free areas; and an open
// lookup combo box.

#include "DropDownTestUtil.h"
#include "LookupTestUtil.h"
#include "platform/win/ScreenReference.h"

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

}  // namespace
