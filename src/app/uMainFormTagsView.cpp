// The main window's tags: the tags view with its feature drop-down and buttons, the tag
// drop-down of the KML tree, and the red drawing of rows whose tag does not resolve.

#include <algorithm>

#include "app/uMainForm.h"
#include "app/uMainFormTags.h"
#include "app/uQor_XMLTreelist.h"
#include "qor/uQor_XML.h"
#include "scenery/uKMLFeatures.h"
#include "ui/editorset/cxDropDownEditComboBox.h"
#include "ui/foundation/cxGraphics.h"
#include "ui/grids/cxTL.h"
#include "ui/grids/cxTLViewInfo.h"

namespace {

// The feature names the tags view offers, in the order they are added (the list sorts them).
constexpr const char* kTagFeatureNames[] = {
    "AirportBounds", "Exclusion", "LandClassPoly", "Railroad", "Road", "Shoreline",
    "Stream", "FreewayTraffic", "Utility", "Waterpoly", "WaterpolyGPS", "PolygonHole",
    "ExclusionRectangle", "SceneryObject_LibraryObject", "ExtrusionBridge", "LandClass", "WaterClass",
};

// A column's editor as a sorted drop-down list of 20 rows.
TcxComboBoxProperties* MakeDropDownColumn(TcxTreeListColumn* AColumn, TcxEditDropDownListStyle AStyle) {
  AColumn->SetPropertiesClass(TcxComboBoxProperties::StaticClass());
  auto* P = static_cast<TcxComboBoxProperties*>(AColumn->Properties());
  P->SetSorted(true);
  P->SetDropDownRows(20);
  P->SetDropDownListStyle(AStyle);
  return P;
}

}  // namespace

void TMainForm::SetupTagFeatureColumn() {
  MakeDropDownColumn(tlTags1->TreeList()->GetColumn(2), lsFixedList);
  for (const char* Name : kTagFeatureNames) AddFeatureName(Name);
  tlTags1->TreeList()->OptionsCustomizing()->SetColumnMoving(false);
  tlTags1->TreeList()->OptionsView()->SetColumnAutoWidth(false);
  FitTagColumns();
}

void TMainForm::PostFitTagColumns() {
  if (FFitTagColumnsPosted || !HandleAllocated()) return;
  FFitTagColumnsPosted = true;
  PostMessage(Handle(), WM_FITTAGCOLUMNS, 0, 0);
}

void TMainForm::FitTagColumns() {
  // Every column as wide as its texts (the guids above all) in the look the view has now; a
  // narrow view scrolls sideways.
  tlTags1->TreeList()->ApplyBestFit();
}

void TMainForm::AddFeatureName(const String& AName) {
  static_cast<TcxComboBoxProperties*>(tlTags1->TreeList()->GetColumn(2)->Properties())->Items()->Add(AName);
}

void TMainForm::SetupKmlTagColumn() {
  MakeDropDownColumn(tlKML1->TreeList()->GetColumn(1), lsEditList);
  FillTagCombo();
  tlKML1->TreeList()->OnCustomDrawCell = TcxTreeListCustomDrawCellEvent(this, &TMainForm::KmlTreeCustomDrawCell);
  tlKML1->TreeList()->OptionsBehavior()->SetSorting(false);
  tlKML1->TreeList()->OptionsCustomizing()->SetColumnMoving(false);
}

void TMainForm::FillTagCombo() {
  // Filled once: tags added or changed later are offered from the next start.
  TStrings* Items = static_cast<TcxComboBoxProperties*>(tlKML1->TreeList()->GetColumn(1)->Properties())->Items();
  Items->Clear();
  for (const std::string& Tag : TagComboItems(*XML_Tags1)) Items->Add(Tag);
}

void TMainForm::KmlTreeCustomDrawCell(TObject* Sender, TcxCanvas* ACanvas, TcxTreeListEditCellViewInfo* AViewInfo,
                                      bool& ADone) {
  TcxTreeListNode* Row = AViewInfo->GetNode();
  if (!Row) return;
  const bool Bold = AViewInfo->GetColumn() == tlKML1->TreeList()->GetColumn(0) && tlKML1->IsFolder(Row);
  const bool Red = !IsTagResolved(Row);
  if (!Bold && !Red) return;
  TFont Font;
  Font.Assign(&ACanvas->GetFont());
  if (Bold) {
    TFontStyles Style = Font.Style();
    Style.Include(fsBold);
    Font.SetStyle(Style);
  }
  if (Red) Font.SetColor(TColor(0x0000FF));
  ACanvas->SetFont(Font);
}

bool TMainForm::IsTagResolved(TcxTreeListNode* ARow) {
  const IXMLNode Element = TQor_XMLTreeview::ElementOf(ARow);
  if (!Element) return true;
  // A plain folder: child rows and no description.
  if (ARow->Count() > 0 && VarToStr(ARow->GetValue(1)).empty()) return true;
  TQor_XMLCursorGuard Guard(*XML_KML1);
  XML_KML1->Iterate(Element);
  return TagIndex().Resolves(GetPlacemarkDescription(*XML_KML1));
}

TTagTable TMainForm::TagTable() {
  // The rows of the tags view in the order their records were made (a copy comes last),
  // whatever order they are shown in.
  std::vector<TcxTreeListNode*> Rows;
  TcxTreeList* T = tlTags1->TreeList();
  for (int I = 0; I < T->AbsoluteCount(); ++I) Rows.push_back(T->AbsoluteItem(I));
  std::sort(Rows.begin(), Rows.end(),
            [](TcxTreeListNode* A, TcxTreeListNode* B) { return A->RecordIndex() < B->RecordIndex(); });
  TTagTable Table;
  Table.reserve(Rows.size());
  for (TcxTreeListNode* N : Rows) Table.push_back({N->GetValue(0), N->GetValue(1), N->GetValue(2), N->GetValue(3)});
  return Table;
}

const TTagIndex& TMainForm::TagIndex() {
  if (!FTagIndex) FTagIndex = std::make_unique<TTagIndex>();
  if (FTagIndexStale) {
    FTagIndex->Build(TagTable());
    FTagIndexStale = false;
  }
  return *FTagIndex;
}

void TMainForm::tlTags1KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  // While a cell is edited, Ctrl+A selects the editor's text.
  if (Key != 'A' || !Shift.Contains(ssCtrl) || tlTags1->TreeList()->Controller()->EditingController()->IsEditing())
    return;
  Key = 0;
  tlTags1->TreeList()->SelectAll();
}

void TMainForm::tlTags1Edited(TObject* Sender) {
  // Lookups read the view's rows: they see the edit at once.
  FTagIndexStale = true;
  tlKML1->TreeList()->Invalidate();
}

void TMainForm::cxButton1Click(TObject* Sender) {
  tlTags1->CopyItem(true);
  FTagIndexStale = true;
}

void TMainForm::cxButton2Click(TObject* Sender) {
  tlTags1->DeleteItem(true);
  FTagIndexStale = true;
  tlKML1->TreeList()->Invalidate();
}
