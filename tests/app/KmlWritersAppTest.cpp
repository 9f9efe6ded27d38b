// KML as other programs write it, opened in the main window: every placemark of nested
// documents and prefixed files in the tree, names and descriptions holding elements, a tag
// change that leaves every geometry as it was, the Vertices tab on a MultiGeometry, on
// numbers that are no position and on a vertex a rounding error beyond the globe's edge, and a
// root that is not KML refused.

#include <gtest/gtest.h>

#include "KmlTestUtil.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/StdCtrls.h"
#include "qor/uQor_XML.h"
#include "scenery/uKMLFeatures.h"

namespace {

using apptest::KmlMainFormTest;

const char* const kRing = "8.5,47.3,0 8.6,47.3,0 8.6,47.4,0 8.5,47.4,0 8.5,47.3,0";
const char* const kIsland = "8.52,47.32,0 8.54,47.32,0 8.54,47.34,0 8.52,47.34,0 8.52,47.32,0";

std::string PlacemarkOf(const std::string& P, const std::string& Name, const std::string& Description,
                        const std::string& Geometry) {
  return "<" + P + "Placemark><" + P + "name>" + Name + "</" + P + "name><" + P + "description>" + Description + "</" + P +
         "description>" + Geometry + "</" + P + "Placemark>\n";
}

std::string PolygonOf(const std::string& P, const std::string& Outer, const std::string& Inner = "") {
  std::string S = "<" + P + "Polygon><" + P + "outerBoundaryIs><" + P + "LinearRing><" + P + "coordinates>" + Outer + "</" +
                  P + "coordinates></" + P + "LinearRing></" + P + "outerBoundaryIs>";
  if (!Inner.empty())
    S += "<" + P + "innerBoundaryIs><" + P + "LinearRing><" + P + "coordinates>" + Inner + "</" + P + "coordinates></" + P +
         "LinearRing></" + P + "innerBoundaryIs>";
  return S + "</" + P + "Polygon>";
}

std::string LineOf(const std::string& P, const std::string& Coords) {
  return "<" + P + "LineString><" + P + "coordinates>" + Coords + "</" + P + "coordinates></" + P + "LineString>";
}

// The five shapes other writers produce, in one file with or without a prefix on the KML
// elements: an inner ring, a MultiGeometry (nested too), a document in a document, exponent
// numbers, and a description holding an element.
std::string WritersFile(const std::string& P) {
  const std::string NS = P.empty() ? " xmlns=\"http://www.opengis.net/kml/2.2\"" : " xmlns:k=\"http://www.opengis.net/kml/2.2\"";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + P + "kml" + NS + ">\n<" + P + "Document>\n" +
         PlacemarkOf(P, "Island lake", "Lake", PolygonOf(P, kRing, kIsland)) + "<" + P + "Document><" + P +
         "name>Layer</" + P + "name>\n" +
         PlacemarkOf(P, "Split road", "Road_2Lane",
                     "<" + P + "MultiGeometry>" + LineOf(P, "1,1,0 2,2,0") + "<" + P + "MultiGeometry>" +
                         LineOf(P, "3,3,0 4,4,0") + "</" + P + "MultiGeometry></" + P + "MultiGeometry>") +
         "<" + P + "Document>\n" + PlacemarkOf(P, "Tiny", "Road_2Lane", LineOf(P, "-1.2345678901e-05,+47.3,0 .5,4.73E1,1e1")) +
         PlacemarkOf(P, "Broken line", "Road<br/>x", LineOf(P, "8.5, 47.2, 0   8.52 ,47.2,0")) + "</" + P +
         "Document>\n</" + P + "Document>\n</" + P + "Document>\n</" + P + "kml>\n";
}

class KmlWritersAppTest : public KmlMainFormTest {
protected:
  // Picks a tag for a placemark through the tree's cell edit, as the drop-down posts it.
  void ChooseTag(const std::string& AName, const std::string& ATag) {
    Focus(AName);
    Kml()->SelectNodes({Row(AName)});
    bool Allow = false;
    Kml()->OnEditing(Kml(), Kml()->GetColumn(1), Allow);
    Row(AName)->SetValue(1, Variant(ATag));
    Kml()->OnEdited(Kml(), Kml()->GetColumn(1));
  }
};

}  // namespace

// Every placemark shows, whatever the nesting and the prefix; a description holding an element
// shows its text; new tags written and saved change the descriptions and nothing else.
TEST_F(KmlWritersAppTest, EveryPlacemarkShowsAndATagChangeKeepsEveryGeometry) {
  for (const std::string P : {"", "k:"}) {
    SCOPED_TRACE(P.empty() ? "plain" : "prefixed");
    const std::string Text = WritersFile(P);
    Open(Text);
    ASSERT_TRUE(F->XML_KML1->GetActive());
    for (const char* Name : {"Island lake", "Split road", "Tiny", "Broken line"})
      EXPECT_NE(Row(Name), nullptr) << Name;
    EXPECT_EQ(VarToStr(Row("Broken line")->GetValue(1)), "Roadx");
    EXPECT_FALSE(F->IsKmlModified());
    ChooseTag("Split road", "Railway");
    ChooseTag("Broken line", "Railway");
    ChooseTag("Island lake", "Forest");
    F->XML_KML1->SaveToFile();
    std::string Expected = Text;
    for (const char* From : {">Road_2Lane</", ">Road<br/>x</", ">Lake</"}) {
      const size_t At = Expected.find(From);
      ASSERT_NE(At, std::string::npos);
      const std::string To = std::string(From) == ">Lake</" ? ">Forest</" : ">Railway</";
      Expected.replace(At, std::string(From).size(), To);
    }
    EXPECT_EQ(ReadFileText(KmlFile), Expected);
    // A property written into a placemark of a prefixed file joins the file's prefix.
    Focus("Tiny");
    {
      TQor_XMLCursorGuard Guard(*F->XML_KML1);
      ASSERT_TRUE(F->SelectFocusedElement());
      SetProperty(*F->XML_KML1, "Lanes", Variant(std::string("2")));
      EXPECT_EQ(F->XML_KML1->CurrentNode().ChildNodes().FindNode(P + "description").Text(), "Road_2Lane\r\nLanes=2\r\n");
    }
    Stop();
    F = nullptr;
  }
}

// The Vertices tab lists the first shape of a MultiGeometry and says there are more; numbers
// in any float form read exactly; a tuple with a blank after its comma stays one vertex.
TEST_F(KmlWritersAppTest, VerticesOfMultiGeometryAndOfExponentNumbers) {
  Open(WritersFile(""));
  F->ShowPage(F->tsVertices);
  Focus("Split road");
  ASSERT_EQ(F->tlVertices->GetCount(), 2);
  EXPECT_EQ(F->tlVertices->GetItem(1)->GetText(1), "2");
  EXPECT_TRUE(F->lblVerticesNote->Visible());
  EXPECT_EQ(F->lblVerticesNote->Caption(), "This placemark has 2 shapes in a MultiGeometry; the first is shown.");
  Focus("Tiny");
  ASSERT_EQ(F->tlVertices->GetCount(), 2);
  EXPECT_FALSE(F->lblVerticesNote->Visible());
  // Shown to 14 decimals, as every longitude.
  EXPECT_DOUBLE_EQ(F->tlVertices->GetItem(0)->GetValue(1).AsDouble(), -0.00001234567890);
  EXPECT_DOUBLE_EQ(F->tlVertices->GetItem(1)->GetValue(2).AsDouble(), 47.3);
  EXPECT_DOUBLE_EQ(F->tlVertices->GetItem(1)->GetValue(3).AsDouble(), 10);
  Focus("Broken line");
  ASSERT_EQ(F->tlVertices->GetCount(), 2);
  EXPECT_EQ(F->tlVertices->GetItem(1)->GetText(1), "8.52");
  EXPECT_EQ(F->tlVertices->GetItem(1)->GetText(2), "47.2");
}

// A vertex a rounding error beyond the globe's edge (Natural Earth's Russia) shows on the edge.
TEST_F(KmlWritersAppTest, AVertexARoundingErrorBeyondTheEdgeShowsOnTheEdge) {
  Open("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>" +
       PlacemarkOf("", "Chukotka", "Lake",
                   PolygonOf("", "179.5,65.0,0 180.00000000000006,65.0,0 180.00000000000006,66.0,0 179.5,66.0,0 179.5,65.0,0")) +
       "</Document></kml>\n");
  F->ShowPage(F->tsVertices);
  Focus("Chukotka");
  ASSERT_EQ(F->tlVertices->GetCount(), 5);
  EXPECT_EQ(F->tlVertices->GetItem(1)->GetValue(1).AsDouble(), 180);
  EXPECT_EQ(F->tlVertices->GetItem(2)->GetValue(1).AsDouble(), 180);
  EXPECT_EQ(F->tlVertices->GetItem(2)->GetValue(2).AsDouble(), 66);
}

// A file whose root is not KML is refused with a message and opens nothing.
TEST_F(KmlWritersAppTest, ARootThatIsNotKmlIsRefused) {
  CopySample("brelvox_tags.xml");
  F = Start();
  const std::string Svg = FFolders->Path("drawing.kml");
  WriteFileText(Svg, "<svg xmlns=\"http://www.w3.org/2000/svg\"><Placemark/></svg>");
  try {
    F->AddProjectFile(Svg, true);
    ADD_FAILURE() << "no error";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), Svg + " is not a KML file: its root element is <svg>, where KML has <kml> (or <Document>) in "
                                 "the KML namespace");
  }
  EXPECT_FALSE(F->XML_KML1->GetActive());
  EXPECT_EQ(Kml()->GetCount(), 0);
}
