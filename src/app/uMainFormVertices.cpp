// The Vertices tab of the main window: the read-only list of the focused placemark's vertices
// (the outer ring of a polygon, or a polyline), the grid format it shares with the vertex
// editor, and the "Edit" button that opens the editor.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>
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
#include "platform/win/Keys.h"
#include "platform/win/Windows.h"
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
  void NumberText(TcxTreeListColumn*, TcxTreeListNode* ANode, String& AText) { AText = std::to_string(ANode->Index() + 1); }
  void ValueText(TcxTreeListColumn* AColumn, TcxTreeListNode* ANode, String& AText) {
    const Variant V = ANode->GetValue(AColumn->GetItemIndex());
    if (V.IsNull() || V.IsEmpty() || VarIsStr(V)) return;
    AText = FloatToStr(V.AsDouble(), VertexNumberFormat());
  }
};
TVertexColumnTexts VertexColumnTexts;

// A number in fixed notation with ADecimals decimals, read back as the number the grid stores.
// The buffer holds the longest such text of any double (309 digits, sign, point, decimals), so
// that every digit is kept: an altitude of 1e300 stays 1e300.
double RoundedVertexValue(int ADecimals, double AValue) {
  if (!std::isfinite(AValue)) return AValue;
  char Text[std::numeric_limits<double>::max_exponent10 + 1 + 3 + 20];
  const auto Written = std::to_chars(Text, Text + sizeof Text, AValue, std::chars_format::fixed, ADecimals);
  if (Written.ec != std::errc()) return StrToFloat(qorFloatToFixed(0, ADecimals, AValue), VertexNumberFormat());
  double Rounded = AValue;
  std::from_chars(Text, Written.ptr, Rounded);
  return Rounded;
}

// The length of the text a value shows with (close enough to pick the widest few).
size_t VertexTextLength(double AValue) {
  char Text[64];
  const auto Written = std::to_chars(Text, Text + sizeof Text, AValue);
  return Written.ec == std::errc() ? size_t(Written.ptr - Text) : sizeof Text;
}

size_t VertexTextLength(const Variant& AValue) {
  if (AValue.IsNull() || AValue.IsEmpty()) return 0;
  if (VarIsStr(AValue)) return VarToStr(AValue).size();
  return VertexTextLength(AValue.AsDouble());
}

// The rows that hold the widest texts of a vertex grid: the first and the last (the numbers)
// and, per value column, the two with the longest texts. Measuring every cell of a large ring
// would cost far more than filling the grid: the columns are fitted on these.
class TWidestVertexRows {
public:
  void Offer(int AColumn, size_t ALength, TcxTreeListNode* ARow) {
    TLongest& L = FLongest[AColumn];
    if (ALength > L.Length[0]) {
      L.Row[1] = L.Row[0], L.Length[1] = L.Length[0];
      L.Row[0] = ARow, L.Length[0] = ALength;
    } else if (ALength > L.Length[1]) {
      L.Row[1] = ARow, L.Length[1] = ALength;
    }
  }
  void Fit(TcxTreeList* AGrid) const {
    std::vector<TcxTreeListNode*> Rows;
    TcxTreeListNode* Root = AGrid->Nodes()->Root();
    if (Root->GetFirstChild()) Rows = {Root->GetFirstChild(), Root->GetLastChild()};
    for (const TLongest& L : FLongest)
      for (TcxTreeListNode* Row : L.Row)
        if (Row && std::find(Rows.begin(), Rows.end(), Row) == Rows.end()) Rows.push_back(Row);
    AGrid->ApplyBestFit(Rows);
  }

private:
  struct TLongest {
    TcxTreeListNode* Row[2] = {nullptr, nullptr};
    size_t Length[2] = {0, 0};
  };
  TLongest FLongest[3];
};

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
  butEdit->OnClick = Command(&TMainForm::butEditClick);
  tlVertices->OnKeyDown = TKeyEvent(this, &TMainForm::tlVerticesKeyDown);
  tlVertices->OnDblClick = TNotifyEvent(this, &TMainForm::tlVerticesDblClick);
}

void TMainForm::tlVerticesKeyDown(TObject*, uint16_t& Key, TShiftState Shift) {
  if ((Key != VK_RETURN && Key != VK_F2) || !Shift.Empty() || !butEdit->Enabled()) return;
  Key = 0;
  PostMessage(Handle(), WM_EDITVERTICES, 0, 0);
}

void TMainForm::tlVerticesDblClick(TObject*) {
  // Only a double click on a row: one on a header's edge fits the column.
  POINT P{};
  GetCursorPos(&P);
  const TPoint Client = tlVertices->ScreenToClient(TPoint{P.x, P.y});
  if (!butEdit->Enabled() || !tlVertices->GetNodeAt(Client.x, Client.y)) return;
  PostMessage(Handle(), WM_EDITVERTICES, 0, 0);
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
  const size_t N = APoints.Count();
  TWidestVertexRows Widest;
  AGrid->BeginUpdate();
  try {
    AGrid->Clear();
    for (size_t I = 0; I < N; ++I) {
      const double Values[3] = {RoundedVertexValue(14, APoints.Longitudes[I]), RoundedVertexValue(14, APoints.Latitudes[I]),
                                RoundedVertexValue(2, I < APoints.Altitudes.size() ? APoints.Altitudes[I] : 0.0)};
      TcxTreeListNode* Row = AGrid->Add();
      Row->SetValue(0, Variant(Integer(I + 1)));
      for (int C = 0; C < 3; ++C) {
        Row->SetValue(C + 1, Variant(Values[C]));
        Widest.Offer(C, VertexTextLength(Values[C]), Row);
      }
    }
  } catch (...) {
    AGrid->EndUpdate();
    throw;
  }
  AGrid->EndUpdate();
  Widest.Fit(AGrid);
}

void FitVertexColumns(TcxTreeList* AGrid) {
  TWidestVertexRows Widest;
  for (TcxTreeListNode* Row = AGrid->Nodes()->Root()->GetFirstChild(); Row; Row = Row->GetNextSibling())
    for (int C = 0; C < 3; ++C) Widest.Offer(C, VertexTextLength(Row->GetValue(C + 1)), Row);
  Widest.Fit(AGrid);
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
  XmlTabChanged();
}
