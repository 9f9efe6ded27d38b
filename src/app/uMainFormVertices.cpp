// The Vertices tab of the main window: the read-only list of the focused placemark's vertices
// (the outer ring of a polygon, or a polyline), the grid format it shares with the vertex
// editor, and the "Edit" button that opens the editor.

#include <cstdio>
#include <memory>

#include "app/uMainForm.h"
#include "app/uMainFormInternal.h"
#include "app/uVerticesForm.h"
#include "app/uQor_XMLTreelist.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/ComCtrlsBars.h"
#include "platform/vcl/Forms.h"
#include "qor/gui/uQor_MessageBox.h"
#include "qor/uQor_Variant.h"
#include "qor/uQor_XML.h"
#include "scenery/uKMLFeatures.h"
#include "ui/editors/cxTextEdit.h"
#include "ui/grids/cxTL.h"

namespace {

// Numbers in the vertex grids read and show with "." whatever the locale: the masks of the
// editor accept nothing else.
const TFormatSettings& VertexNumberFormat() {
  static const TFormatSettings Settings = [] {
    TFormatSettings S = NeutralFormatSettings();
    S.DecimalSeparator = '.';
    S.ThousandSeparator = ',';
    return S;
  }();
  return Settings;
}

// The display texts of the vertex columns: the row's position + 1 in the number column (never
// stored, so inserting and moving rows costs nothing here), the stored number with "." in the
// other three.
class TVertexColumnTexts {
public:
  void NumberText(TcxTreeListColumn*, TcxTreeListNode* ANode, String& AText) {
    AText = std::to_string(ANode->Index() + 1);
  }
  void ValueText(TcxTreeListColumn* AColumn, TcxTreeListNode* ANode, String& AText) {
    const Variant V = ANode->GetValue(AColumn->GetItemIndex());
    if (V.IsNull() || V.IsEmpty() || VarIsStr(V)) return;
    AText = FloatToStr(V.AsDouble(), VertexNumberFormat());
  }
};
TVertexColumnTexts VertexColumnTexts;

// "%.14f" / "%.2f" of a number, read back as the number the grid stores.
double RoundedVertexValue(const char* AFormat, double AValue) {
  char Text[64];
  std::snprintf(Text, sizeof Text, AFormat, AValue);
  return StrToFloat(Text, VertexNumberFormat());
}

// Moves the cursor into the coordinates' parent of the current placemark's geometry: the first
// "Polygon" / "outerBoundaryIs" / "LinearRing" (any letter case), or the first "LineString".
// False when a level is missing (the cursor then on an empty node set).
bool SelectGeometryLevel(TQor_XML& AXML, bool APolygon) {
  if (!APolygon) {
    AXML.SelectChildren("LineString");
    return !AXML.Eof();
  }
  for (const char* Level : {"Polygon", "outerBoundaryIs", "LinearRing"}) {
    AXML.SelectChildren(Level);
    if (AXML.Eof()) return false;
  }
  return true;
}

}  // namespace

namespace bx_app {

THourglassScope::THourglassScope() : FPrevious(Screen().Cursor()) { Screen().SetCursor(crHourGlass); }
THourglassScope::~THourglassScope() { Screen().SetCursor(FPrevious); }

}  // namespace bx_app

void CreateVertexColumns(TcxTreeList* AGrid, TcxTreeListColumn* AColumns[4]) {
  const char* const Captions[] = {"Vertice #", "Longitude", "Latitude", "Elevation"};
  for (int I = 0; I < 4; ++I) {
    TcxTreeListColumn* Column = AGrid->CreateColumn();
    Column->Caption()->SetText(Captions[I]);
    static_cast<TcxItemDataBinding*>(Column->DataBinding())->SetValueType(I == 0 ? "Integer" : "Float");
    // Cells draw their display text through the text editor's settings.
    Column->SetPropertiesClass(TcxTextEditProperties::StaticClass());
    if (I == 0) {
      Column->Options()->SetEditing(false);
      Column->OnGetDisplayText = TcxTreeListGetDisplayTextEvent(&VertexColumnTexts, &TVertexColumnTexts::NumberText);
    } else {
      Column->OnGetDisplayText = TcxTreeListGetDisplayTextEvent(&VertexColumnTexts, &TVertexColumnTexts::ValueText);
    }
    AColumns[I] = Column;
  }
}

void TMainForm::BuildVerticesTab() {
  tlVertices = new TcxTreeList(this);
  tlVertices->SetName("tlVertices");
  tlVertices->SetParent(bx_app::PageParent(tsVertices));
  tlVertices->SetAlign(alClient);
  tlVertices->OptionsData()->SetEditing(false);
  tlVertices->OptionsData()->SetDeleting(false);
  tlVertices->OptionsBehavior()->SetSorting(false);
  tlVertices->OptionsCustomizing()->SetColumnMoving(false);
  tlVertices->OptionsView()->SetGridLines(tlglBoth);
  tlVertices->OptionsView()->SetColumnAutoWidth(true);
  tlVertices->OptionsView()->SetShowRoot(false);
  TcxTreeListColumn* Columns[4];
  CreateVertexColumns(tlVertices, Columns);
  tlcVerticeNumber = Columns[0];
  tlcVerticeLong = Columns[1];
  tlcVerticeLat = Columns[2];
  tlcVerticeElevation = Columns[3];
  butEdit->OnClick = TNotifyEvent(this, &TMainForm::butEditClick);
}

void TMainForm::RefreshVerticesTab() {
  if (!FVerticesDirty) return;
  ++FVerticesRefreshCount;
  TcxTreeListNode* Row = tlKML1->FocusedRow();
  if (Row && !tlKML1->IsFolder(Row)) {
    LoadVertices(tlVertices);
    FVerticesDirty = false;
    butEdit->SetEnabled(true);
    return;
  }
  butEdit->SetEnabled(false);
  tlVertices->Clear();
}

int TMainForm::GetFocusedKind() {
  TQor_XMLCursorGuard Guard(*XML_KML1);
  if (!SelectFocusedElement()) return 0;
  if (XML_KML1->HasChild("Polygon")) return 1;
  if (XML_KML1->HasChild("LineString")) return 2;
  return 0;
}

void TMainForm::LoadVertices(TcxTreeList* AGrid) {
  bx_app::THourglassScope Busy;
  TQor_XMLCursorGuard Guard(*XML_KML1);
  const int Kind = SelectFocusedElement() ? (XML_KML1->HasChild("Polygon") ? 1 : XML_KML1->HasChild("LineString") ? 2 : 0) : 0;
  if (Kind == 0) {
    AGrid->Clear();
    return;
  }
  try {
    // A polygon without its outer ring has no vertices to list.
    if (!SelectGeometryLevel(*XML_KML1, Kind == 1)) {
      AGrid->Clear();
      return;
    }
    PointsToGrid(ParseCoordinates(qorVarToStr(XML_KML1->GetValue("coordinates"))), AGrid);
  } catch (...) {
    // A geometry that cannot be read shows no vertices of another placemark.
    AGrid->Clear();
    throw;
  }
}

void PointsToGrid(const TPoints& APoints, TcxTreeList* AGrid) {
  AGrid->BeginUpdate();
  try {
    AGrid->Clear();
    for (size_t I = 0; I < APoints.Count(); ++I) {
      TcxTreeListNode* Row = AGrid->Add();
      Row->SetValue(0, Variant(Integer(I + 1)));
      Row->SetValue(1, Variant(RoundedVertexValue("%.14f", APoints.Longitudes[I])));
      Row->SetValue(2, Variant(RoundedVertexValue("%.14f", APoints.Latitudes[I])));
      Row->SetValue(3, Variant(RoundedVertexValue("%.2f", APoints.Altitudes[I])));
    }
  } catch (...) {
    AGrid->EndUpdate();
    throw;
  }
  AGrid->EndUpdate();
  AGrid->ApplyBestFit();
}

void GridToPoints(TPoints& APoints, TcxTreeList* AGrid) {
  APoints = TPoints();
  const int Count = AGrid->GetCount();
  APoints.Longitudes.reserve(size_t(Count));
  APoints.Latitudes.reserve(size_t(Count));
  APoints.Altitudes.reserve(size_t(Count));
  for (TcxTreeListNode* Row = AGrid->Nodes()->Root()->GetFirstChild(); Row; Row = Row->GetNextSibling()) {
    APoints.Longitudes.push_back(Qor_VarToDouble(Row->GetValue(1)));
    APoints.Latitudes.push_back(Qor_VarToDouble(Row->GetValue(2)));
    APoints.Altitudes.push_back(Qor_VarToDouble(Row->GetValue(3)));
  }
}

TVerticesForm* TMainForm::CreateVerticesForm() {
  const int Kind = GetFocusedKind();
  if (Kind != 1 && Kind != 2) {
    qorMBInformation("Only polygon and polyline shapes can be edited");
    return nullptr;
  }
  std::unique_ptr<TVerticesForm> Form(CreateFormOf<TVerticesForm>(this));
  Form->SetKind(Byte(Kind));
  Form->SetOriginalKind(Byte(Kind));
  LoadVertices(Form->tlVertices);
  Form->UpdateButtons();
  return Form.release();
}

void TMainForm::butEditClick(TObject* Sender) {
  PostOpenEditors();
  std::unique_ptr<TVerticesForm> Form(CreateVerticesForm());
  if (!Form) return;
  if (Form->ShowModal() != mrOk) return;
  LoadVertices(tlVertices);
  FShapeDirty = true;
  RefreshProperties();
  RefreshXmlTab();
}
