#pragma once
// The main window with a small KML file of the test's own open in its KML tree, and the rows
// of that tree by name.

#include <string>

#include "MainFormTestUtil.h"
#include "app/uQor_XMLTreelist.h"
#include "platform/xml/XMLIntf.h"
#include "qor/uQor_XML.h"
#include "ui/grids/cxTL.h"
#include "ui/grids/cxTLViewInfo.h"

namespace apptest {

// A KML document around the given folders and placemarks.
inline std::string KmlDocument(const std::string& ABody) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n" +
         ABody + "\n</Document>\n</kml>\n";
}

// A placemark with a polygon (outer ring, and an inner ring when AHole is given), a polyline or
// a point.
inline std::string KmlPolygon(const std::string& AName, const std::string& ADescription, const std::string& ARing,
                              const std::string& AHole = std::string()) {
  std::string S = "<Placemark><name>" + AName + "</name><description>" + ADescription +
                  "</description><Polygon><outerBoundaryIs><LinearRing><coordinates>" + ARing +
                  "</coordinates></LinearRing></outerBoundaryIs>";
  if (!AHole.empty())
    S += "<innerBoundaryIs><LinearRing><coordinates>" + AHole + "</coordinates></LinearRing></innerBoundaryIs>";
  return S + "</Polygon></Placemark>\n";
}
inline std::string KmlLine(const std::string& AName, const std::string& ADescription, const std::string& ACoords) {
  return "<Placemark><name>" + AName + "</name><description>" + ADescription + "</description><LineString><coordinates>" +
         ACoords + "</coordinates></LineString></Placemark>\n";
}
inline std::string KmlPoint(const std::string& AName, const std::string& ADescription) {
  return "<Placemark><name>" + AName + "</name><description>" + ADescription +
         "</description><Point><coordinates>8.6,47.28,0</coordinates></Point></Placemark>\n";
}
inline std::string KmlFolder(const std::string& AName, const std::string& ABody) {
  return "<Folder><name>" + AName + "</name>\n" + ABody + "</Folder>\n";
}

class KmlMainFormTest : public MainFormTest {
protected:
  // Starts the window with the sample tags and the KML text as the one project file.
  void Open(const std::string& AKml) {
    CopySample("brelvox_tags.xml");
    KmlFile = FFolders->Path("test.kml");
    WriteFileText(KmlFile, AKml);
    F = Start();
    F->AddProjectFile(KmlFile, true);
    F->UpdateButtons();
    Pump();
  }
  TcxTreeList* Kml() const { return F->tlKML1->TreeList(); }
  TcxTreeListNode* Row(const std::string& AName) const { return Kml()->FindNodeByText(AName, Kml()->GetColumn(0)); }
  // Focuses the row (null: none) and lets the posted refreshes run (a rebuild of the tree that
  // is still due runs first).
  void Focus(const std::string& AName) {
    Pump();
    Kml()->SetFocusedNode(AName.empty() ? nullptr : Row(AName));
    Pump();
  }
  // The text of the first element of that name below a row's element (empty without one).
  std::string ChildText(const std::string& ARow, const std::string& AElement) const {
    const IXMLNode E = TQor_XMLTreeview::ElementOf(Row(ARow));
    return FindText(E, AElement);
  }
  static std::string FindText(const IXMLNode& AParent, const std::string& AName) {
    for (IXMLNode C = AParent.FirstChild(); C; C = C.NextSibling()) {
      if (C.NodeName() == AName) return C.Text();
      const std::string Below = FindText(C, AName);
      if (!Below.empty()) return Below;
    }
    return std::string();
  }

  // Screen points: the middle of a grid cell on the screen (-1, -1 when the row is not shown),
  // of a control.
  static TPoint CellPoint(TcxTreeList* T, TcxTreeListNode* N, int AColumn) {
    TcxTreeListNodeViewInfo* Info = T->ViewInfo()->NodesViewInfo()->RowOf(N);
    if (!Info) return TPoint{-1, -1};
    const TRect R = Info->Cells[size_t(AColumn)]->DisplayRect;
    return T->ClientToScreen(TPoint{(R.left + R.right) / 2, (R.top + R.bottom) / 2});
  }
  static TPoint ControlPoint(TControl* C) { return C->ClientToScreen(TPoint{C->Width() / 2, C->Height() / 2}); }
  static void ClickPoint(TPoint P) { InjectClick(P.x, P.y, 0); }

  std::string KmlFile;
  TMainForm* F = nullptr;
};

}  // namespace apptest
