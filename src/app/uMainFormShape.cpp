// The Shape tab of the main window: the polygons and polylines of the selected KML rows drawn
// on a small map, each in the colour of its tag's feature type.

#include <algorithm>
#include <utility>
#include <vector>

#include "app/uMainForm.h"
#include "app/uMainFormInternal.h"
#include "app/uMainFormTags.h"
#include "app/uQor_XMLTreelist.h"
#include "gis/DynamicArrayUnit.h"
#include "gis/GISImage.h"
#include "gis/GISShape.h"
#include "gis/GISShapeList.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ComCtrlsBars.h"
#include "platform/xml/XMLIntf.h"
#include "qor/uQor_Variant.h"
#include "qor/uQor_XML.h"
#include "scenery/uKMLFeatures.h"
#include "ui/editorset/cxCheckListBox.h"
#include "ui/editorset/cxSplitter.h"
#include "ui/grids/cxTL.h"

namespace {

// A row's place in the tree as the indexes from the top level down: rows compare in tree order.
std::vector<int> ShapeRowPath(TcxTreeListNode* ARow) {
  std::vector<int> Path;
  for (TcxTreeListNode* N = ARow; N && !N->IsRoot(); N = N->Parent()) Path.push_back(N->Index());
  std::reverse(Path.begin(), Path.end());
  return Path;
}

// Whether a row lies below a selected row (whose shapes include it already).
bool HasSelectedAncestor(TcxTreeListNode* ARow) {
  for (TcxTreeListNode* N = ARow->Parent(); N && !N->IsRoot(); N = N->Parent())
    if (N->GetSelected()) return true;
  return false;
}

// The vertices' longitudes and latitudes as map points (altitudes are not drawn), into an
// array of as many points.
void FillPreviewPoints(TDoublePointArray& AArray, const TPoints& APoints) {
  for (size_t I = 0; I < APoints.Count(); ++I)
    AArray.SetPoint(int(I), DoublePoint(APoints.Longitudes[I], APoints.Latitudes[I]));
}

// A line stroked (on ALines) or a polygon filled (on APolygons) in AColour. A polygon's inner
// rings are further parts of its shape, which fills its parts as one, so that they show as holes.
void AddPreviewShape(TSVOShapeList* APolygons, TSVOShapeList* ALines, bool AIsLine, TColor AColour, const TPoints& APoints,
                     const std::vector<TPoints>& AInnerRings = {}) {
  TDoublePointArray Points(int(APoints.Count()));
  FillPreviewPoints(Points, APoints);
  if (AIsLine) {
    (new TSVOLineShape(ALines, &Points))->Styles()->Pen()->SetColor(AColour);
    return;
  }
  auto* Polygon = new TSVOPolygonShape(APolygons, &Points);
  Polygon->Styles()->Brush()->SetColor(AColour);
  for (const TPoints& Ring : AInnerRings) {
    if (Ring.Count() == 0) continue;
    TDoublePointArray Hole(int(Ring.Count()));
    FillPreviewPoints(Hole, Ring);
    Polygon->AddDoublePointPart(&Hole);
  }
}

// The rings of a polygon's inner boundaries, as the build takes them: every LinearRing (any
// letter case) of every "innerBoundaryIs" (older writers put several rings in one boundary).
std::vector<IXMLNode> PreviewInnerRings(TQor_XML& AXML, const IXMLNode& APolygon) {
  std::vector<IXMLNode> Rings;
  for (IXMLNode Boundary = APolygon.FirstChild(); Boundary; Boundary = Boundary.NextSibling()) {
    if (Boundary.NodeType() != ntElement || AXML.ElementName(Boundary) != "innerBoundaryIs") continue;
    for (IXMLNode Ring = Boundary.FirstChild(); Ring; Ring = Ring.NextSibling())
      if (Ring.NodeType() == ntElement && AnsiSameText(AXML.ElementName(Ring), "LinearRing")) Rings.push_back(Ring);
  }
  return Rings;
}

}  // namespace

void TMainForm::BuildShapeTab() {
  clbShapes = new TcxCheckListBox(this);
  clbShapes->SetName("clbShapes");
  clbShapes->SetParent(bx_app::PageParent(tsShape));
  clbShapes->SetAlign(alLeft);
  clbShapes->SetVisible(false);
  for (TFeatureType Type = ftPolygonHole; Type <= ftLast; ++Type)
    clbShapes->Items()->Add()->SetText(FeatureTypeName(Type));
  cxSplitter3 = new TcxSplitter(this);
  cxSplitter3->SetName("cxSplitter3");
  cxSplitter3->SetParent(bx_app::PageParent(tsShape));
  cxSplitter3->SetControl(clbShapes);
  cxSplitter3->SetVisible(false);

  GISImage = new TSVOGISImage(this);
  GISImage->SetName("GISImage");
  GISImage->SetParent(bx_app::PageParent(tsShape));
  GISImage->SetAlign(alClient);
  GISImage->SetColor(clWhite);
  GISImage->SetBorderStyle(bsSingle);
  GISImage->SetFlat(false);
  GISImage->SetMode(moPan);
  GISImage->SetScrollable(false);
  GISImage->SetShowCrossHairs(false);
  GISImage->SetProjectionActive(false);
  GISImage->SetEdgeBuffer(5);
  GISImage->SetPickNodeRadius(2);
  GISImage->SetArrowSize(15);
  GISImage->SetBlinkCount(3);
  GISImage->SetBlinkRate(150);
  GISImage->SetUndoLimit(20);
  GISImage->SetImageStretchMethod(stHermite);
  GISImage->SetDisplayPercent(0);

  butShapeDefault->OnClick = TNotifyEvent(this, &TMainForm::butShapeDefaultClick);
  butShapePan->OnClick = TNotifyEvent(this, &TMainForm::butShapePanClick);
  butShapeZoomIn->OnClick = TNotifyEvent(this, &TMainForm::butShapeZoomInClick);
  butShapeZoomOut->OnClick = TNotifyEvent(this, &TMainForm::butShapeZoomOutClick);
}

void TMainForm::butShapeDefaultClick(TObject*) { GISImage->SetMode(moDefault); }
void TMainForm::butShapePanClick(TObject*) { GISImage->SetMode(moPan); }
void TMainForm::butShapeZoomInClick(TObject*) { GISImage->SetMode(moZoomIn); }
void TMainForm::butShapeZoomOutClick(TObject*) { GISImage->SetMode(moZoomOut); }

TColor TMainForm::ShapeColour(int AFeatureType) {
  switch (AFeatureType) {
    case ftPolygonHole: return TColor(0xFFFFFF);
    case ftAirportBounds: return TColor(0xC0C0C0);
    case ftExclusion: return TColor(0x0000FF);
    case ftLandClassPoly: return TColor(0x008000);
    case ftRailroad: return TColor(0x808080);
    case ftRoad: return TColor(0x000000);
    case ftShoreline: return TColor(0x008080);
    case ftStream:
    case ftWaterpoly: return TColor(0xF0CAA6);
    case ftFreewayTraffic: return TColor(0x800080);
    case ftUtility: return TColor(0x00FFFF);
    case ftWaterpolyGPS: return TColor(0xFF0000);
    case ftLandClass: return TColor(0x00FF00);
    case ftWaterClass: return TColor(0xFFFF00);
    default: return TColor(0xFF00FF);
  }
}

void TMainForm::ClearShapeView() {
  if (!FPolygonShapes || !FLineShapes) return;
  GISImage->RemoveShapeList(FPolygonShapes.get());
  GISImage->RemoveShapeList(FLineShapes.get());
  GISImage->RedrawMap();
  FPolygonShapes->Clear();
  FLineShapes->Clear();
}

void TMainForm::RefreshShapeTab() {
  if (!FShapeDirty) return;
  FShapeDirty = false;
  ++FShapeRefreshCount;
  if (!FPolygonShapes || !FLineShapes) return;
  bx_app::THourglassScope Busy;
  ClearShapeView();
  // The selected rows only, in tree order; a row below a selected folder is drawn with it.
  TcxTreeList* Tree = tlKML1->TreeList();
  std::vector<std::pair<std::vector<int>, TcxTreeListNode*>> Rows;
  const int Count = Tree->GetSelectionCount();
  Rows.reserve(size_t(Count));
  for (int I = 0; I < Count; ++I) {
    TcxTreeListNode* Row = Tree->GetSelection(I);
    if (Row && !HasSelectedAncestor(Row)) Rows.emplace_back(ShapeRowPath(Row), Row);
  }
  std::sort(Rows.begin(), Rows.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
  try {
    for (const auto& Entry : Rows) AddNodeShapes(Entry.second);
  } catch (...) {
    // A placemark that cannot be read leaves an empty map, not a part of the selection.
    FPolygonShapes->Clear();
    FLineShapes->Clear();
    throw;
  }
  // The map holds no other list: the first one added fits the view to the lists' extent.
  GISImage->AddShapeList(FPolygonShapes.get());
  GISImage->AddShapeList(FLineShapes.get());
}

void TMainForm::AddNodeShapes(TcxTreeListNode* ARow) {
  const IXMLNode Element = TQor_XMLTreeview::ElementOf(ARow);
  if (!Element || !XML_KML1->GetActive()) return;
  TQor_XMLCursorGuard Guard(*XML_KML1);
  XML_KML1->Iterate(Element);
  if (ARow->Count() > 0)
    AddFolderShapes();
  else
    AddPlacemarkShape();
}

void TMainForm::AddFolderShapes() {
  // Every "Folder" and "Placemark" below the current element, depth first in document order,
  // by sibling links (no node set is copied per child) and without recursion (however deep
  // the folders of a file are nested).
  TQor_XMLCursorGuard Guard(*XML_KML1);
  std::vector<IXMLNode> Next{XML_KML1->CurrentNode().FirstChild()};
  while (!Next.empty()) {
    IXMLNode Child = Next.back();
    if (!Child) {
      Next.pop_back();
      continue;
    }
    Next.back() = Child.NextSibling();
    const std::string Name = XML_KML1->ElementName(Child);
    if (Name == "Folder" || Name == "Document") {
      Next.push_back(Child.FirstChild());
    } else if (Name == "Placemark") {
      XML_KML1->Iterate(Child);
      AddPlacemarkShape();
    }
  }
}

void TMainForm::AddPlacemarkShape() {
  TQor_XMLCursorGuard Guard(*XML_KML1);
  const TTagLookup Tag = TagIndex().Lookup(GetPlacemarkDescription(*XML_KML1));
  const TColor Colour = ShapeColour(Tag.Found ? Tag.Type : 0);
  // The placemark's polygon or line, or every polygon and line of its MultiGeometry.
  int Kind = 0, Count = 0;
  const IXMLNode Placemark = XML_KML1->CurrentNode();
  const IXMLNode First = PlacemarkGeometry(*XML_KML1, Placemark, Kind, Count);
  if (!First) return;
  std::vector<IXMLNode> Shapes{First};
  if (Count > 1)
    for (IXMLNode C = Placemark.FirstChild(); C; C = C.NextSibling())
      if (C.NodeType() == ntElement && XML_KML1->ElementName(C) == "MultiGeometry") {
        Shapes = MultiGeometryMembers(*XML_KML1, C);
        break;
      }
  const std::string Name = qorVarToStr(XML_KML1->GetValue("name"));
  for (const IXMLNode& Shape : Shapes) {
    const std::string ShapeName = XML_KML1->ElementName(Shape);
    if (ShapeName != "Polygon" && ShapeName != "LineString") continue;
    const bool Polygon = ShapeName == "Polygon";
    XML_KML1->Iterate(Shape);
    if (Polygon)
      for (const char* Level : {"outerBoundaryIs", "LinearRing"})
        if (!XML_KML1->Eof()) XML_KML1->SelectChildren(Level);
    // A polygon without its outer ring has nothing to draw.
    if (XML_KML1->Eof()) continue;
    const TPoints Outer = ParsePlacemarkCoordinates(qorVarToStr(XML_KML1->GetValue("coordinates")), Name,
                                                    XML_KML1->GetFilename());
    // The inner rings are the holes the build cuts out of the polygon. A hole placemark is a
    // hole as a whole: the build leaves out inner rings of its own.
    std::vector<TPoints> InnerRings;
    if (Polygon && !(Tag.Found && Tag.Type == ftPolygonHole))
      for (const IXMLNode& Ring : PreviewInnerRings(*XML_KML1, Shape)) {
        XML_KML1->Iterate(Ring);
        InnerRings.push_back(ParsePlacemarkCoordinates(qorVarToStr(XML_KML1->GetValue("coordinates")), Name,
                                                       XML_KML1->GetFilename()));
      }
    AddPreviewShape(FPolygonShapes.get(), FLineShapes.get(), !Polygon, Colour, Outer, InnerRings);
  }
}

