// The vertex editor used as a person uses it, by mouse and keys only, on the lake of the sample
// project: from the Vertices tab through the modal dialog to the saved file; and Cancel by No.

#include <gtest/gtest.h>

#include "KmlTestUtil.h"
#include "app/uVerticesForm.h"
#include "platform/vcl/ComCtrlsBars.h"
#include "platform/win/Keys.h"
#include "gis/GISShapeList.h"
#include "ui/foundation/ControlsTestUtil.h"

namespace {

bool AnswerTwelveAndAHalf(String& AValue) {
  AValue = "12.5";
  return true;
}

class VertexEditorEndToEndTest : public apptest::KmlMainFormTest {
protected:
  void SetUp() override {
    KmlMainFormTest::SetUp();
    CopySample("brelvox_tags.xml");
    KmlFile = CopySample("project/Lakeside.kml");
    F = Start();
    F->AddProjectFile(KmlFile, true);
    F->UpdateButtons();
    Focus("Zürichsee");
    F->ShowPage(F->tsVertices);
    Pump();
    FAskElevation = VerticesElevationQuery;
    VerticesElevationQuery = &AnswerTwelveAndAHalf;
  }
  void TearDown() override {
    VerticesElevationQuery = FAskElevation;
    KmlMainFormTest::TearDown();
  }
  static TVerticesForm* Editor() { return dynamic_cast<TVerticesForm*>(Screen().ActiveForm()); }
  TVerticesElevationQuery FAskElevation = nullptr;
  // The lake's placemark as the saved file holds it.
  std::string SavedLake() const {
    const std::string Text = ReadFileText(KmlFile);
    const size_t From = Text.find("<name>Zürichsee</name>");
    return Text.substr(From, Text.find("</Placemark>", From) - From);
  }
  static int Occurrences(const std::string& AText, const std::string& AWhat) {
    int N = 0;
    for (size_t P = AText.find(AWhat); P != std::string::npos; P = AText.find(AWhat, P + 1)) ++N;
    return N;
  }
};

TEST_F(VertexEditorEndToEndTest, EditElevationsChangeToPolylineCloseYesAndSave) {
  ASSERT_EQ(F->tlVertices->GetCount(), 5);
  ASSERT_TRUE(F->butEdit->Enabled());
  FAnswers.Answers = {IDYES, IDYES};  // "Change to Polyline?", "Save changes to these Vertices?"
  bool Seen = false;
  cxtest::TIdleScript Script({
      [&] { Seen = Editor() != nullptr; },
      [&] { ClickPoint(ControlPoint(Editor()->butSetElevation)); },
      [&] { ClickPoint(CellPoint(Editor()->tlVertices, Editor()->tlVertices->GetItem(1), 3)); },
      [&] { InjectText("7"); },
      [&] { InjectKeyPress(VK_RETURN); },
      [&] { ClickPoint(ControlPoint(Editor()->butChangeType)); },
      [&] { ClickPoint(ControlPoint(Editor()->butClose)); },
  });
  ClickPoint(ControlPoint(F->butEdit));
  Pump();
  ASSERT_TRUE(Seen);
  EXPECT_TRUE(Script.Done());
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Change to Polyline?", "Save changes to these Vertices?"}));
  // The list follows: four vertices of a polyline, the typed elevation in the second.
  ASSERT_EQ(F->tlVertices->GetCount(), 4);
  EXPECT_EQ(F->tlVertices->GetItem(1)->GetText(3), "7");
  EXPECT_EQ(F->tlVertices->GetItem(3)->GetText(3), "12.5");
  EXPECT_EQ(F->GetFocusedKind(), 2);
  // So does the Shape tab: the lake is now a line.
  F->ShowPage(F->tsShape);
  Pump();
  EXPECT_EQ(F->LineShapes()->Count(), 1);
  EXPECT_EQ(F->PolygonShapes()->Count(), 0);
  EXPECT_TRUE(F->IsKmlModified());
  ClickPoint(ControlPoint(F->butKMLSave));
  Pump();
  EXPECT_FALSE(F->IsKmlModified());
  const std::string Lake = SavedLake();
  EXPECT_NE(Lake.find("<LineString>"), std::string::npos) << Lake;
  EXPECT_EQ(Lake.find("<Polygon>"), std::string::npos) << Lake;
  EXPECT_EQ(Occurrences(Lake, ",12.50 "), 3) << Lake;
  EXPECT_EQ(Occurrences(Lake, ",7.00 "), 1) << Lake;
}

// On the lake's closing row, Insert adds the new vertex inside the ring, before the closing row.
// Closed while the new row is still empty, the editor names it and stays; typed, and the shared
// vertex then moved up from the closing row, the lake is saved as one closed ring: the new vertex
// its first and last, no vertex at 0, 0.
TEST_F(VertexEditorEndToEndTest, InsertOnTheClosingRowKeepsTheLakeClosedAndAnEmptyRowIsNamed) {
  ASSERT_EQ(F->tlVertices->GetCount(), 5);
  // "Save changes to these Vertices?", the message that names the empty row, and the question again.
  FAnswers.Answers = {IDYES, IDOK, IDYES};
  auto Grid = [] { return Editor()->tlVertices; };
  bool NamedAndKept = false;
  cxtest::TIdleScript Script({
      [&] { ClickPoint(CellPoint(Grid(), Grid()->GetItem(4), 1)); },
      [&] { ClickPoint(ControlPoint(Editor()->butNew)); },
      [&] { ClickPoint(ControlPoint(Editor()->butClose)); },
      [&] { NamedAndKept = Editor() && Grid()->GetCount() == 6 && Grid()->GetFocusedNode() == Grid()->GetItem(4); },
      [&] { ClickPoint(CellPoint(Grid(), Grid()->GetItem(4), 1)); },
      [&] { InjectText("8.65"); },
      [&] { InjectKeyPress(VK_RETURN); },
      [&] { ClickPoint(CellPoint(Grid(), Grid()->GetItem(4), 2)); },
      [&] { InjectText("47.25"); },
      [&] { InjectKeyPress(VK_RETURN); },
      [&] { ClickPoint(CellPoint(Grid(), Grid()->GetItem(5), 1)); },
      [&] { ClickPoint(ControlPoint(Editor()->butUp)); },
      [&] { ClickPoint(ControlPoint(Editor()->butClose)); },
  });
  ClickPoint(ControlPoint(F->butEdit));
  Pump();
  EXPECT_TRUE(Script.Done());
  EXPECT_TRUE(NamedAndKept);
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_EQ(Shown(), (std::vector<std::string>{
                         "Save changes to these Vertices?",
                         "Vertice 5 has no longitude and no latitude: type them or delete the vertice.",
                         "Save changes to these Vertices?"}));
  ClickPoint(ControlPoint(F->butKMLSave));
  Pump();
  const std::string Lake = SavedLake();
  const size_t From = Lake.find("<coordinates>") + std::string("<coordinates>").size();
  std::vector<std::string> Vertices;
  std::string Vertex;
  for (char C : Lake.substr(From, Lake.find("</coordinates>") - From) + " ")
    if (C == ' ' || C == '\r' || C == '\n' || C == '\t') {
      if (!Vertex.empty()) Vertices.push_back(Vertex);
      Vertex.clear();
    } else {
      Vertex += C;
    }
  EXPECT_EQ(Vertices, (std::vector<std::string>{
                          "8.65000000000000,47.25000000000000,0.00", "8.70000000000000,47.22000000000000,0.00",
                          "8.70000000000000,47.27000000000000,0.00", "8.60000000000000,47.27000000000000,0.00",
                          "8.60000000000000,47.22000000000000,0.00", "8.65000000000000,47.25000000000000,0.00"}))
      << Lake;
}

TEST_F(VertexEditorEndToEndTest, CloseAndNoChangesNothing) {
  FAnswers.Answers = {IDYES, IDNO};  // "Reverse vertices?", "Save changes to these Vertices?"
  cxtest::TIdleScript Script({
      [&] { ClickPoint(ControlPoint(Editor()->butReversePoints)); },
      [&] { ClickPoint(CellPoint(Editor()->tlVertices, Editor()->tlVertices->GetItem(0), 1)); },
      [&] { InjectText("9"); },
      [&] { ClickPoint(ControlPoint(Editor()->butClose)); },
  });
  ClickPoint(ControlPoint(F->butEdit));
  Pump();
  EXPECT_TRUE(Script.Done());
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_FALSE(F->IsKmlModified());
  EXPECT_EQ(F->tlVertices->GetItem(0)->GetText(1), "8.6");
  EXPECT_EQ(F->tlVertices->GetItem(1)->GetText(1), "8.7");
}

}  // namespace
