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
