// The main window's Shape tab: which placemarks the selected rows draw, in which colours (on the
// screen's pixels), the map's tool buttons, and when the preview is rebuilt.

#include <gtest/gtest.h>

#include <string>

#include "KmlTestUtil.h"
#include "gis/GISImage.h"
#include "gis/GISShape.h"
#include "gis/GISShapeList.h"
#include "platform/vcl/ComCtrlsBars.h"
#include "platform/win/Keys.h"
#include "scenery/uKMLFeatures.h"

namespace {

using apptest::KmlDocument;
using apptest::KmlFolder;
using apptest::KmlLine;
using apptest::KmlPoint;
using apptest::KmlPolygon;

std::string ShapeTestSquare(double ALon, double ALat) {
  auto N = [](double V) { return std::to_string(V); };
  const std::string L0 = N(ALon), L1 = N(ALon + 1), B0 = N(ALat), B1 = N(ALat + 1);
  return L0 + "," + B0 + ",0 " + L1 + "," + B0 + ",0 " + L1 + "," + B1 + ",0 " + L0 + "," + B1 + ",0 " + L0 + "," + B0 +
         ",0";
}

// The screen's colour (as a TColor) at a world point of the main window's map.
TColor ShapeMapPixel(TMainForm* F, double ALon, double ALat) {
  const TPoint P = F->GISImage->ClientToScreen(F->GISImage->WorldToScreen(DoublePoint(ALon, ALat)));
  const uint32_t RGB = ScreenPixel(P.x, P.y);
  return TColor(((RGB & 0xFF) << 16) | (RGB & 0xFF00) | ((RGB >> 16) & 0xFF));
}

class MainFormShapeTest : public apptest::KmlMainFormTest {
protected:
  void SetUp() override {
    KmlMainFormTest::SetUp();
    Open(KmlDocument(
        KmlFolder("Area", KmlPolygon("Lake1", "Lake", ShapeTestSquare(0, 0)) +
                              KmlFolder("Sub", KmlPolygon("Forest1", "Forest", ShapeTestSquare(2, 0)) +
                                                   KmlLine("Road1", "Road_2Lane", "0,2,0 1.5,2,0 3,2,0")) +
                              KmlPoint("Spot", "Lake")) +
        KmlPolygon("Unknown1", "NoSuchTag", ShapeTestSquare(4, 0)) + KmlLine("Rail1", "Railway", "0,-1,0 1.5,-1,0 3,-1,0") +
        "<Folder><name>Roads</name><description>Road_2Lane</description>" +
        "<Placemark><name>Inherited</name><LineString><coordinates>4,2,0 4.5,2,0 5,2,0</coordinates></LineString>"
        "</Placemark></Folder>"));
    F->ShowPage(F->tsShape);
    Pump();
  }
  // Selects exactly these rows (the first one focused) and lets the posted rebuild run.
  void Select(std::initializer_list<const char*> ARows) {
    Kml()->ClearSelection();
    bool First = true;
    for (const char* R : ARows) {
      if (First) Row(R)->SetFocused(true);
      First = false;
      Row(R)->SetSelected(true);
    }
    Pump();
  }
  // The colours of the drawn polygons and lines, in the order they were added.
  std::vector<TColor> Polygons() const {
    std::vector<TColor> C;
    for (int I = 0; I < F->PolygonShapes()->Count(); ++I)
      C.push_back(F->PolygonShapes()->Shapes(I)->Styles()->Brush()->Color());
    return C;
  }
  std::vector<TColor> Lines() const {
    std::vector<TColor> C;
    for (int I = 0; I < F->LineShapes()->Count(); ++I)
      C.push_back(F->LineShapes()->Shapes(I)->Styles()->Pen()->Color());
    return C;
  }
  TColor MapPixel(double ALon, double ALat) const { return ShapeMapPixel(F, ALon, ALat); }
};

constexpr TColor kShapeSky = TColor(0xF0CAA6), kShapeLime = TColor(0x00FF00), kShapeBlack = TColor(0x000000),
                 kShapeFuchsia = TColor(0xFF00FF), kShapeGrey = TColor(0x808080);

TEST_F(MainFormShapeTest, TheSelectedRowsDrawTheirPlacemarksOnce) {
  struct {
    std::vector<const char*> Rows;
    std::vector<TColor> Polygons, Lines;
  } Cases[] = {
      {{"Area"}, {kShapeSky, kShapeLime}, {kShapeBlack}},  // a folder: everything below, subfolders too
      {{"Area", "Forest1"}, {kShapeSky, kShapeLime}, {kShapeBlack}},  // a placemark of a selected folder once
      {{"Forest1", "Lake1"}, {kShapeSky, kShapeLime}, {}},       // tree order
      {{"Spot"}, {}, {}},                              // a point draws nothing
      {{"Unknown1", "Inherited"}, {kShapeFuchsia}, {kShapeBlack}},  // unresolved; the folder's tag
      {{"Rail1"}, {}, {kShapeGrey}},
  };
  for (const auto& C : Cases) {
    Kml()->ClearSelection();
    for (const char* R : C.Rows) Row(R)->SetSelected(true);
    Pump();
    EXPECT_EQ(Polygons(), C.Polygons) << C.Rows[0];
    EXPECT_EQ(Lines(), C.Lines) << C.Rows[0];
  }
  // A collapsed subfolder draws all the same.
  Row("Sub")->Collapse(false);
  Kml()->ClearSelection();
  Row("Sub")->SetSelected(true);
  Pump();
  EXPECT_EQ(Polygons(), std::vector<TColor>{kShapeLime});
  // Nothing selected: an empty map.
  Kml()->ClearSelection();
  Pump();
  EXPECT_EQ(F->PolygonShapes()->Count() + F->LineShapes()->Count(), 0);
  EXPECT_FALSE(F->IsKmlModified());
}

TEST_F(MainFormShapeTest, ColoursOnTheScreenAfterCtrlA) {
  Kml()->SetFocus();
  Focus("Lake1");
  InjectKey(VK_CONTROL, true);
  InjectKeyPress('A');
  InjectKey(VK_CONTROL, false);
  Pump();
  ASSERT_EQ(F->GISImage->ShapeListCount(), 2);
  // Polygons filled in their feature type's colour, lines stroked in theirs; the view holds
  // every shape.
  EXPECT_EQ(MapPixel(0.5, 0.5), kShapeSky);
  EXPECT_EQ(MapPixel(2.5, 0.5), kShapeLime);
  EXPECT_EQ(MapPixel(4.5, 0.5), kShapeFuchsia);
  EXPECT_EQ(MapPixel(1.5, 2), kShapeBlack);
  EXPECT_EQ(MapPixel(1.5, -1), kShapeGrey);
  EXPECT_EQ(MapPixel(4.5, 2), kShapeBlack);
  EXPECT_EQ(MapPixel(3.5, 1.5), TColor(0xFFFFFF));  // the map's background
}

TEST_F(MainFormShapeTest, ColoursByFeatureType) {
  const TColor Expected[] = {0xFF00FF, 0xFFFFFF, 0xC0C0C0, 0x0000FF, 0x008000, 0x808080, 0x000000,
                             0x008080, 0xF0CAA6, 0x800080, 0x00FFFF, 0xF0CAA6, 0xFF0000, 0xFF00FF,
                             0xFF00FF, 0xFF00FF, 0x00FF00, 0xFFFF00, 0xFF00FF};
  for (int Type = 0; Type <= ftLast + 1; ++Type)
    EXPECT_EQ(TMainForm::ShapeColour(Type), Expected[Type]) << FeatureTypeName(TFeatureType(Type));
}

TEST_F(MainFormShapeTest, ToolButtonsSetTheMapsMode) {
  EXPECT_EQ(F->GISImage->Mode(), moPan);
  EXPECT_FALSE(F->butShapeDefault->Visible());
  const struct {
    TToolButton* Button;
    TMode Mode;
  } Cases[] = {{F->butShapeZoomIn, moZoomIn}, {F->butShapeZoomOut, moZoomOut}, {F->butShapePan, moPan},
               {F->butShapeDefault, moDefault}};
  for (const auto& C : Cases) {
    C.Button->Click();
    EXPECT_EQ(F->GISImage->Mode(), C.Mode) << C.Button->Name();
  }
  EXPECT_EQ(F->butShapeZoomIn->Hint(), "Zoom in");
  EXPECT_EQ(F->butShapePan->Hint(), "Pan view");
}

TEST_F(MainFormShapeTest, ChangesBeforeTheRebuildRebuildOnce) {
  Select({"Lake1"});
  const int Before = F->ShapeRefreshCount();
  // Three selection changes before the posted messages run: one rebuild.
  Row("Forest1")->SetSelected(true);
  Row("Rail1")->SetSelected(true);
  Row("Lake1")->SetSelected(false);
  Pump();
  EXPECT_EQ(F->ShapeRefreshCount(), Before + 1);
  EXPECT_EQ(Polygons(), std::vector<TColor>{kShapeLime});
  EXPECT_EQ(Lines(), std::vector<TColor>{kShapeGrey});
  // Hidden tab: a change only marks the preview stale; showing it rebuilds it.
  F->ShowPage(F->tsProperties);
  Row("Lake1")->SetSelected(true);
  Pump();
  EXPECT_EQ(F->ShapeRefreshCount(), Before + 1);
  EXPECT_TRUE(F->ShapeDirty());
  F->ShowPage(F->tsShape);
  EXPECT_EQ(F->ShapeRefreshCount(), Before + 2);
  EXPECT_EQ(Polygons(), (std::vector<TColor>{kShapeSky, kShapeLime}));
}

// A square ring from (ALon, ALat), ASize wide, as a LinearRing element.
std::string ShapeTestRing(double ALon, double ALat, double ASize) {
  auto N = [](double V) { return std::to_string(V); };
  const std::string L0 = N(ALon), L1 = N(ALon + ASize), B0 = N(ALat), B1 = N(ALat + ASize);
  return "<LinearRing><coordinates>" + L0 + "," + B0 + ",0 " + L1 + "," + B0 + ",0 " + L1 + "," + B1 + ",0 " + L0 +
         "," + B1 + ",0 " + L0 + "," + B0 + ",0</coordinates></LinearRing>";
}

// A polygon of an outer ring and inner boundaries, each holding the rings given.
std::string ShapeTestPolygon(const std::string& AOuter, std::initializer_list<std::string> AInnerBoundaries) {
  std::string S = "<Polygon><outerBoundaryIs>" + AOuter + "</outerBoundaryIs>";
  for (const std::string& Inner : AInnerBoundaries) S += "<innerBoundaryIs>" + Inner + "</innerBoundaryIs>";
  return S + "</Polygon>";
}

// The inner rings of a polygon are holes of its shape, cut out as the build cuts them: every
// ring of every inner boundary (two rings in one boundary, as older writers put them, and one
// more in a second boundary), and each polygon's own of a MultiGeometry. A hole placemark is
// drawn as before, whole: the build leaves out an inner ring of a hole.
class MainFormShapeHolesTest : public apptest::KmlMainFormTest {};

TEST_F(MainFormShapeHolesTest, InnerRingsAreCutOutAsHoles) {
  auto Placemark = [](const char* AName, const char* ATag, const std::string& AGeometry) {
    return std::string("<Placemark><name>") + AName + "</name><description>" + ATag + "</description>" + AGeometry +
           "</Placemark>\n";
  };
  Open(KmlDocument(
      Placemark("Canada", "Forest",
                ShapeTestPolygon(ShapeTestRing(0, 0, 10), {ShapeTestRing(1, 1, 2) + ShapeTestRing(5, 1, 2),
                                                           ShapeTestRing(1, 6, 2)})) +
      Placemark("Lakes", "Lake",
                "<MultiGeometry>" + ShapeTestPolygon(ShapeTestRing(12, 0, 4), {ShapeTestRing(13, 1, 2)}) +
                    ShapeTestPolygon(ShapeTestRing(18, 0, 4), {ShapeTestRing(19, 1, 2)}) + "</MultiGeometry>") +
      Placemark("Clearing", "PolygonHole", ShapeTestPolygon(ShapeTestRing(6, 5, 3), {ShapeTestRing(7, 6, 1)}))));
  F->GISImage->SetColor(TColor(0xC0C0C0));
  F->ShowPage(F->tsShape);
  Pump();
  Kml()->SetFocus();
  Row("Canada")->SetFocused(true);
  InjectKey(VK_CONTROL, true);
  InjectKeyPress('A');
  InjectKey(VK_CONTROL, false);
  Pump();
  ASSERT_EQ(F->PolygonShapes()->Count(), 4);
  const TColor Map = TColor(0xC0C0C0), White = TColor(0xFFFFFF);
  const struct {
    double Lon, Lat;
    TColor Colour;
  } Pixels[] = {
      {2, 2, Map},        {6, 2, Map},          {2, 7, Map},  // the three lakes inside the outer ring
      {4, 2, kShapeLime}, {5, 4.5, kShapeLime}, {9.5, 9.5, kShapeLime}, {0.5, 5, kShapeLime},
      {14, 2, Map},       {20, 2, Map},         {12.5, 0.5, kShapeSky}, {21.5, 3.5, kShapeSky},
      {6.5, 5.5, White},  {7.5, 6.5, White},  // the hole placemark and the inner ring it leaves out
      {11, 5, Map},                           // the map between the shapes
  };
  for (const auto& P : Pixels)
    EXPECT_EQ(ShapeMapPixel(F, P.Lon, P.Lat), P.Colour) << P.Lon << ", " << P.Lat;
}

}  // namespace
