// The Vertices tab of the main window: the read-only list of the focused placemark's vertices
// (the outer ring of a polygon, or a polyline), the grid format it shares with the vertex
// editor, and the "Edit" button that opens the editor.

#include <cmath>
#include <memory>

#include "app/uMainForm.h"
#include "app/uMainFormInternal.h"
#include "app/uVerticesForm.h"
#include "app/uQor_XMLTreelist.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/ComCtrlsBars.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "qor/gui/uQor_MessageBox.h"
#include "qor/uQor_String.h"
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

// A number in fixed notation with ADecimals decimals, read back as the number the grid stores.
// The text is as long as the number needs: an altitude of 1e300 keeps every digit.
double RoundedVertexValue(int ADecimals, double AValue) {
  if (!std::isfinite(AValue)) return AValue;
  return StrToFloat(qorFloatToFixed(0, ADecimals, AValue), VertexNumberFormat());
}

// Moves the cursor onto the element that holds the coordinates of the geometry the cursor is on:
// a polygon's first "outerBoundaryIs" / "LinearRing" (any letter case), a line itself. False when
// a level is missing (the cursor then on an empty node set).
bool SelectCoordinatesParent(TQor_XML& AXML, int AKind) {
  if (AKind != 1) return true;
  for (const char* Level : {"outerBoundaryIs", "LinearRing"}) {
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
  lblVerticesNote = new TLabel(this);
  lblVerticesNote->SetName("lblVerticesNote");
  lblVerticesNote->SetParent(bx_app::PageParent(tsVertices));
  lblVerticesNote->SetAlign(alBottom);
  lblVerticesNote->SetCaption("");
  lblVerticesNote->SetVisible(false);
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
  lblVerticesNote->SetVisible(false);
}

int TMainForm::GetFocusedKind() {
  TQor_XMLCursorGuard Guard(*XML_KML1);
  if (!SelectFocusedElement()) return 0;
  int Kind = 0, Count = 0;
  PlacemarkGeometry(*XML_KML1, XML_KML1->CurrentNode(), Kind, Count);
  return Kind;
}

bool TMainForm::SelectFocusedGeometry(int& AKind, int& ACount) {
  AKind = ACount = 0;
  if (!SelectFocusedElement()) return false;
  const IXMLNode Geometry = PlacemarkGeometry(*XML_KML1, XML_KML1->CurrentNode(), AKind, ACount);
  if (!Geometry) return false;
  XML_KML1->Iterate(Geometry);
  return true;
}

void TMainForm::LoadVertices(TcxTreeList* AGrid) {
  bx_app::THourglassScope Busy;
  TQor_XMLCursorGuard Guard(*XML_KML1);
  int Kind = 0, Count = 0;
  const bool Placemark = SelectFocusedElement();
  const std::string Name = Placemark ? qorVarToStr(XML_KML1->GetValue("name")) : std::string();
  if (AGrid == tlVertices) {
    // A MultiGeometry lists its first polygon or line; the note says there are more.
    Placemark && SelectFocusedGeometry(Kind, Count);
    lblVerticesNote->SetCaption(Count > 1 ? "This placemark has " + std::to_string(Count) +
                                                " shapes in a MultiGeometry; the first is shown."
                                          : String());
    lblVerticesNote->SetVisible(Count > 1);
  } else if (Placemark) {
    SelectFocusedGeometry(Kind, Count);
  }
  if (Kind == 0) {
    AGrid->Clear();
    return;
  }
  try {
    // A polygon without its outer ring has no vertices to list.
    if (!SelectCoordinatesParent(*XML_KML1, Kind)) {
      AGrid->Clear();
      return;
    }
    PointsToGrid(ParsePlacemarkCoordinates(qorVarToStr(XML_KML1->GetValue("coordinates")), Name,
                                           XML_KML1->GetFilename()),
                 AGrid);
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
      Row->SetValue(1, Variant(RoundedVertexValue(14, APoints.Longitudes[I])));
      Row->SetValue(2, Variant(RoundedVertexValue(14, APoints.Latitudes[I])));
      Row->SetValue(3, Variant(RoundedVertexValue(2, APoints.Altitudes[I])));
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
