// The elevation question of the vertex editor answered in the input dialog by keys and mouse,
// bad numbers refused on the way, and the editor reopening where the user left it.

#include <gtest/gtest.h>

#include "KmlTestUtil.h"
#include "app/uQor_InputForm.h"
#include "app/uVerticesForm.h"
#include "platform/rtl/IniFiles.h"
#include "platform/vcl/ComCtrlsBars.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Keys.h"
#include "ui/editors/cxMaskEdit.h"
#include "ui/grids/cxTL.h"

namespace {

class ElevationQuestionTest : public apptest::KmlMainFormTest {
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
  }
  static TVerticesForm* Editor() {
    for (int I = 0; I < Screen().FormCount(); ++I)
      if (auto* E = dynamic_cast<TVerticesForm*>(Screen().Forms(I)); E && E->Visible()) return E;
    return nullptr;
  }
  static TQor_InputForm* Question() {
    for (int I = 0; I < Screen().FormCount(); ++I)
      if (auto* Q = dynamic_cast<TQor_InputForm*>(Screen().Forms(I)); Q && Q->Visible()) return Q;
    return nullptr;
  }
  // Clears the question's text by keys and types another.
  static void TypeAnswer(const std::string& AText) {
    InjectKeyPress(VK_END);
    for (int I = 0; I < 8; ++I) InjectKeyPress(VK_BACK);
    InjectText(AText);
  }
  // The texts of the elevation column.
  std::vector<std::string> Elevations(TcxTreeList* AGrid) const {
    std::vector<std::string> Result;
    for (int I = 0; I < AGrid->GetCount(); ++I) Result.push_back(AGrid->GetItem(I)->GetText(3));
    return Result;
  }
};

TEST_F(ElevationQuestionTest, BadNumbersAreRefusedAndTheAnswerSetsEveryVertex) {
  std::string Caption, Prompt;
  std::vector<std::string> SeenInEditor;
  bool RefusedKeptOpen = false;
  FAnswers.Answers = {IDYES};  // "Save changes to these Vertices?"
  cxtest::TIdleScript Script(cxtest::TSteps{
      [&] { ClickPoint(ControlPoint(Editor()->butSetElevation)); },
      [&] {
        ASSERT_NE(Question(), nullptr);
        Caption = Question()->Caption();
        Prompt = Question()->labPrompt()->Caption();
        TypeAnswer("1.2.3");
        InjectKeyPress(VK_RETURN);
      },
      [&] {
        RefusedKeptOpen = Question() != nullptr && Question()->eValue()->Focused();
        TypeAnswer("abc");
        ClickPoint(ControlPoint(Question()->butOK()));
      },
      [&] {
        ASSERT_NE(Question(), nullptr);
        TypeAnswer("12.5");
        InjectKeyPress(VK_RETURN);
      },
      [&] {
        SeenInEditor = Elevations(Editor()->tlVertices);
        ClickPoint(ControlPoint(Editor()->butClose));
      },
  });
  ClickPoint(ControlPoint(F->butEdit));
  Pump();
  EXPECT_TRUE(Script.Done());
  EXPECT_EQ(Question(), nullptr);
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_EQ(Caption, "Set Elevation for all Vertices");
  EXPECT_EQ(Prompt, "Elevation:");
  EXPECT_TRUE(RefusedKeptOpen);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Elevation: must be numeric.", "Elevation: must be numeric.",
                                               "Save changes to these Vertices?"}));
  EXPECT_EQ(SeenInEditor, std::vector<std::string>(5, "12.5"));
  EXPECT_EQ(Elevations(F->tlVertices), std::vector<std::string>(5, "12.5"));
  ClickPoint(ControlPoint(F->butKMLSave));
  Pump();
  const std::string Text = ReadFileText(KmlFile);
  const size_t Lake = Text.find("<name>Zürichsee</name>");
  const std::string Placemark = Text.substr(Lake, Text.find("</Placemark>", Lake) - Lake);
  size_t Count = 0;
  for (size_t P = Placemark.find(",12.50 "); P != std::string::npos; P = Placemark.find(",12.50 ", P + 1)) ++Count;
  EXPECT_EQ(Count, 5u) << Placemark;
}

TEST_F(ElevationQuestionTest, EscLeavesTheElevationsAsTheyWere) {
  std::vector<std::string> Before, After;
  cxtest::TIdleScript Script(cxtest::TSteps{
      [&] {
        Before = Elevations(Editor()->tlVertices);
        ClickPoint(ControlPoint(Editor()->butSetElevation));
      },
      [&] {
        ASSERT_NE(Question(), nullptr);
        TypeAnswer("99");
        InjectKeyPress(VK_ESCAPE);
      },
      [&] {
        After = Elevations(Editor()->tlVertices);
        ClickPoint(ControlPoint(Editor()->butClose));
      },
  });
  ClickPoint(ControlPoint(F->butEdit));
  Pump();
  EXPECT_TRUE(Script.Done());
  EXPECT_EQ(After, Before);
  // Nothing changed: closing asked nothing.
  EXPECT_TRUE(Shown().empty());
}

TEST_F(ElevationQuestionTest, TheEditorReopensWhereItWasLeft) {
  TRect Moved{};
  cxtest::TIdleScript First(cxtest::TSteps{[&] {
    Editor()->SetBounds(40, 30, 700, 420);
    Moved = Editor()->BoundsRect();
    ClickPoint(ControlPoint(Editor()->butClose));
  }});
  ClickPoint(ControlPoint(F->butEdit));
  Pump();
  ASSERT_TRUE(First.Done());
  const std::string Places = ResolveConfigFileName("Brelvox.INI");
  EXPECT_EQ(TIniFile(Places).ReadString("VerticesForm", "NormalPos", ""), "40,30,740,450");

  TRect Reopened{};
  cxtest::TIdleScript Second(cxtest::TSteps{[&] {
    Reopened = Editor()->BoundsRect();
    ClickPoint(ControlPoint(Editor()->butClose));
  }});
  ClickPoint(ControlPoint(F->butEdit));
  Pump();
  ASSERT_TRUE(Second.Done());
  EXPECT_EQ(Reopened, Moved);
}

}  // namespace
