// One placemark per edit: a value typed into the property grid goes into the placemark the
// grid shows, whatever the user does next (another row, a command of the tree or the project,
// a refused value and its message), and the tree, the grid, the XML tab and the document always
// show the same placemark. Each sequence is driven by the mouse and the keys on a designer's
// file (folders, a lake with a hole, CDATA, a comment, ExtendedData, a road, a bridge, two
// library objects), and the saved file is compared with the original.

#include <gtest/gtest.h>

#include <functional>

#include "MainFormTestUtil.h"
#include "app/uMainFormInternal.h"
#include "app/uQor_XMLTreelist.h"
#include "platform/vcl/ComCtrlsBars.h"
#include "platform/win/Keys.h"
#include "platform/xml/XMLIntf.h"
#include "qor/uQor_Variant.h"
#include "qor/uQor_XML.h"
#include "ui/editors/cxMemo.h"
#include "ui/editorset/cxCheckBoxEdit.h"
#include "ui/grids/cxTL.h"
#include "ui/grids/cxTLViewInfo.h"
#include "ui/grids/cxVGrid.h"
#include "ui/grids/cxVGridViewInfo.h"

namespace {

using apptest::MainFormTest;

// The placemark named AName cut out of a file's text, from its start tag to its end tag.
std::string WithoutPlacemark(std::string AText, const std::string& AName) {
  const size_t Name = AText.find("<name>" + AName + "</name>");
  // The line break and indentation before it go with it.
  const size_t Start = AText.rfind('\n', AText.rfind("<Placemark>", Name));
  const size_t End = AText.find("</Placemark>", Name) + std::string("</Placemark>").size();
  return AText.erase(Start, End - Start);
}

// The placemark named AFirst put before the one named ASecond (its line and indentation with it).
std::string MovedBefore(const std::string& AText, const std::string& AFirst, const std::string& ASecond) {
  const size_t Name = AText.find("<name>" + AFirst + "</name>");
  const size_t Start = AText.rfind('\n', AText.rfind("<Placemark>", Name));
  const size_t End = AText.find("</Placemark>", Name) + std::string("</Placemark>").size();
  const std::string Block = AText.substr(Start, End - Start);
  std::string Rest = WithoutPlacemark(AText, AFirst);
  const size_t Before = Rest.rfind('\n', Rest.rfind("<Placemark>", Rest.find("<name>" + ASecond + "</name>")));
  return Rest.insert(Before, Block);
}

// The description of the placemark named AName, as the file's text holds it.
std::string DescriptionOf(const std::string& AText, const std::string& AName) {
  const size_t Name = AText.find("<name>" + AName + "</name>");
  const size_t Start = AText.find("<description>", Name);
  const size_t End = AText.find("</description>", Start);
  if (Name == std::string::npos || Start == std::string::npos || End == std::string::npos) return "(none)";
  return AText.substr(Start + 13, End - Start - 13);
}

size_t Count(const std::string& AText, const std::string& APart) {
  size_t N = 0;
  for (size_t At = AText.find(APart); At != std::string::npos; At = AText.find(APart, At + 1)) ++N;
  return N;
}

// The text with that description left empty, so that two files can be compared apart from it.
std::string WithoutDescriptionOf(std::string AText, const std::string& AName) {
  const size_t Name = AText.find("<name>" + AName + "</name>");
  const size_t Start = AText.find("<description>", Name) + 13;
  const size_t End = AText.find("</description>", Start);
  return AText.erase(Start, End - Start);
}

class MainFormEditTargetTest : public MainFormTest {
protected:
  void SetUp() override {
    MainFormTest::SetUp();
    CopySample("brelvox_tags.xml");
    Designer = FFolders->Path("Designer.kml");
    Original = ReadFileText(std::string(BX_SOURCE_DIR) + "/tests/app/data/Designer.kml");
    WriteFileText(Designer, Original);
    F = Start();
    F->AddProjectFile(Designer, true);
    F->UpdateButtons();
    Pump();
  }
  TcxTreeList* Kml() const { return F->tlKML1->TreeList(); }
  TcxTreeListNode* Row(const std::string& AName) const { return Kml()->FindNodeByText(AName, Kml()->GetColumn(0)); }
  static TPoint Centre(const TRect& R) { return TPoint{(R.left + R.right) / 2, (R.top + R.bottom) / 2}; }
  static void ClickCell(TcxTreeList* T, TcxTreeListNode* N, int AColumn) {
    ASSERT_NE(N, nullptr);
    T->MakeNodeVisible(N);
    ProcessMessages();
    TcxTreeListNodeViewInfo* Info = T->ViewInfo()->NodesViewInfo()->RowOf(N);
    ASSERT_NE(Info, nullptr);
    const TPoint P = T->ClientToScreen(Centre(Info->Cells[size_t(AColumn)]->DisplayRect));
    InjectClick(P.x, P.y, 0);
    ProcessMessages();
  }
  void ClickRow(const std::string& AName) { ClickCell(Kml(), Row(AName), 0); }
  // A click on a row's value; ASlow: the move, the press and the release each in a turn of the
  // message loop of their own, as a person's hand makes them (a check box toggles so).
  void ClickValue(const String& ACaption, bool ASlow = false) {
    TcxCustomRow* R = F->vgProperties->GetRowByCaption(ACaption);
    ASSERT_TRUE(R && R->ViewInfo()) << ACaption;
    const TPoint P = F->vgProperties->ClientToScreen(Centre(R->ViewInfo()->ValueRect));
    if (!ASlow) {
      InjectClick(P.x, P.y, 0);
      Pump();
      return;
    }
    InjectMouseMove(P.x - 5, P.y);
    Pump();
    InjectMouseMove(P.x, P.y);
    Pump();
    InjectMouseButton(0, true);
    Pump();
    InjectMouseButton(0, false);
    Pump();
  }
  void Click(TControl* AControl) {
    const TPoint P = AControl->ClientToScreen(TPoint{AControl->Width() / 2, AControl->Height() / 2});
    InjectClick(P.x, P.y, 0);
    Pump();
  }
  bool Editing() const { return F->vgProperties->Controller()->EditingController()->IsEditing(); }
  // Types into a row's value cell (all of its text replaced), without Enter.
  void TypeInto(const String& ACaption, const std::string& AText) {
    ClickValue(ACaption);
    if (!Editing()) ClickValue(ACaption);
    ASSERT_TRUE(Editing()) << ACaption;
    F->vgProperties->Controller()->EditingController()->Edit()->SelectAll();
    InjectText(AText);
    Pump();
  }
  String GridName() {
    auto* R = dynamic_cast<TcxEditorRow*>(F->vgProperties->GetRowByCaption("Name"));
    return R ? qorVarToStr(R->Properties()->Value()) : "<none>";
  }
  String TreeName() {
    TcxTreeListNode* N = F->tlKML1->FocusedRow();
    return N ? N->GetText(0) : "<none>";
  }
  // The placemark the XML tab shows (its "name"), once the tab is shown.
  String XmlTabName() {
    F->ShowPage(F->tsXML);
    Pump();
    const String Text = F->memXML->Lines()->Text();
    F->ShowPage(F->tsProperties);
    Pump();
    const size_t Start = Text.find("<name>");
    if (Start == String::npos) return "<none>";
    return Text.substr(Start + 6, Text.find("</name>") - Start - 6);
  }
  // The tree, the grid, the XML tab (looked at while no cell is open) and the document's cursor
  // all show one placemark.
  void ExpectShown(const String& AName) {
    EXPECT_EQ(TreeName(), AName);
    EXPECT_EQ(GridName(), AName);
    // (The XML tab shows placemarks only.)
    if (!Editing() && !F->tlKML1->IsFolder()) {
      EXPECT_EQ(XmlTabName(), AName);
    }
    EXPECT_EQ(qorVarToStr(F->XML_KML1->GetValue("name")), AName);
  }
  // The focused placemark's description as the open document holds it.
  String FocusedDescription() {
    const IXMLNode D = F->tlKML1->FocusedNode().ChildNodes().FindNode("description");
    return D ? D.Text() : "(none)";
  }
  // Leaves any open cell with Esc and saves with the Save button.
  std::string EscAndSave() {
    if (Editing()) {
      InjectKeyPress(VK_ESCAPE);
      Pump();
    }
    EXPECT_FALSE(Editing());
    Click(F->butKMLSave);
    return ReadFileText(Designer);
  }

  std::string Designer, Original;
  TMainForm* F = nullptr;
};

// A value the editor refuses keeps the press on another placemark from moving the tree: one
// message, the cell stays open. Left with Esc, the next press moves tree and grid together, and
// what follows goes into the placemark shown.
TEST_F(MainFormEditTargetTest, ARefusedValueKeepsTheTreeWhereTheGridIs) {
  ClickRow("Tall Poplar");
  ASSERT_EQ(GridName(), "Tall Poplar");
  TypeInto("Pitch", "400");
  ClickRow("Stone Bridge");
  EXPECT_EQ(Shown(), std::vector<std::string>{"Value out of bounds."});
  EXPECT_TRUE(Editing());
  ExpectShown("Tall Poplar");
  InjectKeyPress(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(Editing());
  ExpectShown("Tall Poplar");
  EXPECT_FALSE(F->IsKmlModified());
  ClickRow("Stone Bridge");
  ExpectShown("Stone Bridge");
  // A click on its check box, saved by the Save button, goes into the bridge only.
  ClickValue("SuppressPlatform", true);
  Click(F->butKMLSave);
  const std::string Saved = ReadFileText(Designer);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Value out of bounds."});
  EXPECT_NE(DescriptionOf(Saved, "Stone Bridge").find("SuppressPlatform=False"), std::string::npos)
      << DescriptionOf(Saved, "Stone Bridge");
  EXPECT_EQ(WithoutDescriptionOf(Saved, "Stone Bridge"), WithoutDescriptionOf(Original, "Stone Bridge"));
}

// A value still being typed when a command of the tree acts goes into its own placemark first.
TEST_F(MainFormEditTargetTest, ATypedValueGoesToItsPlacemarkBeforeTheCommand) {
  struct {
    const char* What;
    const char* Placemark;
    const char* Caption;
    const char* Typed;
    TToolButton* TMainForm::*Button;
    std::vector<int> Answers;
    const char* ShownAfter;
    std::function<std::string(const std::string&)> Expected;  // the saved file from the original
    // Apart from the edited description: the file from the original (null: the original).
    std::function<std::string(const std::string&)> Around = nullptr;
  } Cases[] = {
      {"delete", "Tall Poplar", "Pitch", "9", &TMainForm::butDelete, {mrYes}, "Trees",
       [](const std::string& O) { return WithoutPlacemark(O, "Tall Poplar"); }},
      {"delete the bridge", "Stone Bridge", "RoadWidth", "12", &TMainForm::butDelete, {mrYes}, "Ways",
       [](const std::string& O) { return WithoutPlacemark(O, "Stone Bridge"); }},
      {"collapse", "Stone Bridge", "RoadWidth", "12", &TMainForm::butCollapse, {}, "Ways", nullptr},
      {"move up", "Second Poplar", "Bank", "15", &TMainForm::butUp, {}, "Second Poplar", nullptr,
       [](const std::string& O) { return MovedBefore(O, "Second Poplar", "Tall Poplar"); }},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    WriteFileText(Designer, Original);
    F->butKMLReloadClick(nullptr);
    F->tlKML1->FullExpand();
    Pump();
    FAnswers.Requests.clear();
    ClickRow(C.Placemark);
    TypeInto(C.Caption, C.Typed);
    FAnswers.Answers = C.Answers;
    Click(F->*C.Button);
    EXPECT_FALSE(Editing());
    const std::string Saved = EscAndSave();
    if (C.Expected) {
      // The placemark took the value and went.
      EXPECT_EQ(Saved, C.Expected(Original));
    } else {
      EXPECT_NE(DescriptionOf(Saved, C.Placemark).find(std::string(C.Caption) + "=" + C.Typed), std::string::npos)
          << DescriptionOf(Saved, C.Placemark);
      EXPECT_EQ(WithoutDescriptionOf(Saved, C.Placemark),
                WithoutDescriptionOf(C.Around ? C.Around(Original) : Original, C.Placemark));
    }
    // No folder got a description.
    EXPECT_EQ(Count(Saved, "<description>"), Count(C.Expected ? C.Expected(Original) : Original, "<description>"));
    const std::vector<std::string> Asked = Shown();
    for (const std::string& S : Asked) EXPECT_EQ(S.find("Value out of bounds"), std::string::npos) << S;
    if (TreeName() != "<none>") {
      EXPECT_EQ(GridName(), TreeName());
    }
  }
}


// A value the editor refuses stops whatever the user does next before it acts on the tree, the
// project list or the document: one message, no question, the cell open on the same placemark,
// and Esc then leaves the file as it was.
TEST_F(MainFormEditTargetTest, ARefusedValueStopsEveryCommandWithOneMessage) {
  const std::string Airfield = CopySample("project/Airfield.kml");
  F->AddProjectFile(Airfield, false);
  F->UpdateButtons();
  Pump();
  auto ClickTab = [&](TcxTabSheet* APage) {
    const RECT R = bx_app::PageTabScreenRect(APage);
    InjectClick((R.left + R.right) / 2, (R.top + R.bottom) / 2, 0);
    Pump();
  };
  struct {
    const char* What;
    std::function<void()> Act;
  } Cases[] = {
      {"delete", [&] { Click(F->butDelete); }},
      {"copy", [&] { Click(F->butCopy); }},
      {"collapse", [&] { Click(F->butCollapse); }},
      {"expand", [&] { Click(F->butExpand); }},
      {"up", [&] { Click(F->butUp); }},
      {"down", [&] { Click(F->butDown); }},
      {"save", [&] { Click(F->butKMLSave); }},
      {"reload", [&] { Click(F->butKMLReload); }},
      {"remove", [&] { Click(F->butRemoveKML); }},
      {"add", [&] { Click(F->butAddKML); }},
      {"another placemark", [&] { ClickRow("Stone Bridge"); }},
      {"a folder", [&] { ClickRow("Water"); }},
      {"the other file", [&] { ClickCell(F->tlProject, F->tlProject->GetItem(1), 0); }},
      {"the XML tab", [&] { ClickTab(F->tsXML); }},
      {"the Build page", [&] { ClickTab(F->tsBuild); }},
      {"Ctrl+O", [&] {
         InjectKey(VK_CONTROL, true);
         InjectKeyPress('O');
         InjectKey(VK_CONTROL, false);
         Pump();
       }},
  };
  const int Rows = Kml()->AbsoluteCount();
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    ClickRow("Tall Poplar");
    ASSERT_EQ(GridName(), "Tall Poplar");
    TypeInto("Pitch", "400");
    FAnswers.Requests.clear();
    FAnswers.Answers = {mrYes};
    C.Act();
    EXPECT_EQ(Shown(), std::vector<std::string>{"Value out of bounds."});
    EXPECT_TRUE(FAnswers.FileRequests.empty());
    EXPECT_TRUE(Editing());
    EXPECT_EQ(F->FocusedProjectRow(), 0);
    EXPECT_TRUE(bx_app::IsActivePage(F->tsProject));
    EXPECT_TRUE(bx_app::IsActivePage(F->tsProperties));
    EXPECT_EQ(Kml()->AbsoluteCount(), Rows);
    EXPECT_TRUE(Row("Stone Bridge") && Row("Stone Bridge")->IsVisible());
    ExpectShown("Tall Poplar");
    EXPECT_FALSE(F->IsKmlModified());
    InjectKeyPress(VK_ESCAPE);
    Pump();
    EXPECT_FALSE(Editing());
    ExpectShown("Tall Poplar");
    EXPECT_FALSE(F->IsKmlModified());
  }
  FAnswers.Answers.clear();
  EXPECT_EQ(EscAndSave(), Original);
  // Left with Esc, the press on the other file opens it.
  ClickCell(F->tlProject, F->tlProject->GetItem(1), 0);
  EXPECT_EQ(F->FocusedProjectRow(), 1);
  EXPECT_EQ(F->XML_KML1->GetFilename(), Airfield);
}

// Only a value the user changed is written: a read-only row clicked, a cell left with Esc, a
// value applied unchanged, a refused value left with Esc and a folder's rows write nothing.
TEST_F(MainFormEditTargetTest, RowsTheUserDidNotChangeWriteNothing) {
  auto Esc = [&] {
    InjectKeyPress(VK_ESCAPE);
    Pump();
  };
  auto Enter = [&] {
    InjectKeyPress(VK_RETURN);
    Pump();
  };
  struct {
    const char* What;
    const char* Placemark;
    std::function<void()> Act;
  } Cases[] = {
      {"Name clicked", "Ried", [&] { ClickValue("Name"); ClickValue("Name"); Esc(); }},
      {"Name of a folder clicked", "Ways", [&] { ClickValue("Name"); ClickValue("Name"); Esc(); }},
      {"Tag clicked", "Tall Poplar", [&] { ClickValue("Tag"); ClickValue("Tag"); Esc(); }},
      {"KML Object Type clicked", "Tall Poplar", [&] { ClickValue("KML Object Type"); ClickValue("KML Object Type"); Esc(); }},
      {"Heading left with Esc", "Tall Poplar", [&] { ClickValue("Heading"); ClickValue("Heading"); Esc(); }},
      {"a shown default left with Esc", "Second Poplar", [&] { ClickValue("Heading"); ClickValue("Heading"); Esc(); }},
      {"a shown default applied", "Second Poplar", [&] { ClickValue("Pitch"); ClickValue("Pitch"); Enter(); }},
      {"a value applied unchanged", "Tall Poplar", [&] { TypeInto("Heading", "90"); Enter(); }},
      {"a refused value left with Esc", "Second Poplar", [&] { TypeInto("Pitch", "400"); Enter(); Esc(); }},
      {"a refused probability left with Esc", "Stone Bridge", [&] { TypeInto("Probability", "1.5"); Esc(); }},
      {"a value typed and taken back", "Stone Bridge", [&] { TypeInto("RoadWidth", "12"); Esc(); }},
      {"a list opened and closed", "Tall Poplar", [&] { ClickValue("HeadingType"); ClickValue("HeadingType"); Esc(); Esc(); }},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    ClickRow(C.Placemark);
    ASSERT_EQ(GridName(), C.Placemark);
    C.Act();
    EXPECT_FALSE(Editing());
    EXPECT_FALSE(F->IsKmlModified());
    ExpectShown(C.Placemark);
  }
  EXPECT_EQ(EscAndSave(), Original);
}


// The tree's rows change only with their elements: the tree list's own Ctrl+Del and Insert ask
// nothing and change nothing.
TEST_F(MainFormEditTargetTest, TheTreeListsOwnDeleteAndInsertKeysChangeNothing) {
  ClickRow("Tall Poplar");
  InjectKey(VK_SHIFT, true);
  ClickRow("Second Poplar");
  InjectKey(VK_SHIFT, false);
  Pump();
  ASSERT_EQ(Kml()->GetSelectionCount(), 2);
  const int Rows = Kml()->AbsoluteCount();
  FAnswers.Answers = {mrYes};
  InjectKey(VK_CONTROL, true);
  InjectKeyPress(VK_DELETE);
  InjectKey(VK_CONTROL, false);
  InjectKeyPress(VK_INSERT);
  Pump();
  EXPECT_EQ(Shown(), std::vector<std::string>{});
  EXPECT_EQ(Kml()->AbsoluteCount(), Rows);
  ExpectShown("Second Poplar");
  EXPECT_EQ(EscAndSave(), Original);
}


// A focus change of the tree that no press or command brought (the program's own) while a
// refused value is open: the value is dropped with its message and the grid follows the tree.
TEST_F(MainFormEditTargetTest, TheGridFollowsTheTreeWhateverMovesIt) {
  ClickRow("Tall Poplar");
  TypeInto("Pitch", "400");
  std::string Refusal;
  try {
    Row("Stone Bridge")->SetFocused(true);
  } catch (const Exception& E) {
    Refusal = E.Message();
  }
  Pump();
  EXPECT_EQ(Refusal, "Value out of bounds");
  EXPECT_FALSE(Editing());
  ExpectShown("Stone Bridge");
  EXPECT_FALSE(F->IsKmlModified());
  EXPECT_EQ(EscAndSave(), Original);
}

}  // namespace
