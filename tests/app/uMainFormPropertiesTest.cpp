// The property grid of the focused KML element: the rows of each feature type with their
// editors, limits, hints and defaults, the values read from the description, and an edit
// written back as a property line of the focused element.

#include <gtest/gtest.h>

#include "MainFormTestUtil.h"
#include "app/uQor_XMLTreelist.h"
#include "platform/win/Keys.h"
#include "platform/xml/XMLIntf.h"
#include "qor/uQor_Variant.h"
#include "qor/uQor_XML.h"
#include "scenery/uKMLFeatures.h"
#include "ui/editors/cxMaskEdit.h"
#include "ui/editorset/cxCheckBoxEdit.h"
#include "ui/editorset/cxDropDownEditComboBox.h"
#include "ui/grids/cxTL.h"
#include "ui/grids/cxVGrid.h"

namespace {

using apptest::MainFormTest;

class MainFormPropertiesTest : public MainFormTest {
protected:
  TMainForm* F = nullptr;
  void SetUp() override {
    MainFormTest::SetUp();
    CopySample("brelvox_tags.xml");
    F = Start();
    F->AddProjectFile(CopySample("project/Airfield.kml"), true);
  }
  // The element named AName (a Folder or Placemark), focused as the tree would.
  IXMLNode Focus(const std::string& AName, bool AIsFolder) {
    IXMLNode Found;
    std::function<void(const IXMLNode&)> Walk = [&](const IXMLNode& N) {
      for (IXMLNode C = N.FirstChild(); C && !Found; C = C.NextSibling()) {
        if (C.NodeType() != ntElement) continue;
        if ((C.NodeName() == "Placemark" || C.NodeName() == "Folder") && C.ChildNodes().FindNode("name") &&
            C.ChildNodes().FindNode("name").Text() == AName)
          Found = C;
        else
          Walk(C);
      }
    };
    Walk(F->XML_KML1->Document().DocumentElement());
    EXPECT_TRUE(Found) << AName;
    // Its row in the KML tree takes the focus, which fills the grid.
    TcxTreeList* T = F->tlKML1->TreeList();
    for (int I = 0; I < T->AbsoluteCount(); ++I)
      if (TQor_XMLTreeview::ElementOf(T->AbsoluteItem(I)) == Found) T->AbsoluteItem(I)->SetFocused(true);
    EXPECT_EQ(F->tlKML1->FocusedNode(), Found);
    EXPECT_EQ(F->tlKML1->IsFolder(), AIsFolder);
    return Found;
  }
  TcxEditorRow* Row(const String& ACaption) {
    return dynamic_cast<TcxEditorRow*>(F->vgProperties->GetRowByCaption(ACaption));
  }
  String Value(const String& ACaption) {
    TcxEditorRow* R = Row(ACaption);
    return R ? qorVarToStr(R->Properties()->Value()) : "<no row>";
  }
  // The captions of the rows in grid order.
  std::vector<String> Captions() {
    std::vector<String> C;
    for (int I = 0; I < F->vgProperties->Rows()->Count(); ++I)
      C.push_back(F->vgProperties->Rows()->Items(I)->CaptionProperties()->Caption());
    return C;
  }
};

TEST_F(MainFormPropertiesTest, FolderShowsItsNameAndKindOnly) {
  Focus("Flugplatz", true);
  EXPECT_EQ(Captions(), (std::vector<String>{"General", "Name", "KML Object Type"}));
  EXPECT_EQ(Value("Name"), "Flugplatz");
  EXPECT_EQ(Value("KML Object Type"), "Folder");
  EXPECT_TRUE(Row("Name")->Properties()->EditProperties()->GetReadOnly());
  EXPECT_EQ(Row("Name")->Properties()->Hint(), "Name of object");
}

TEST_F(MainFormPropertiesTest, LibraryObjectRowsWithTheirEditorsRangesHintsAndDefaults) {
  Focus("Pappelallee", false);
  EXPECT_EQ(Captions(), (std::vector<String>{"General", "Name", "KML Object Type", "Feature", "Tag", "AltitudeIsAgl",
                                             "AltitudeVariance", "Pitch", "PitchVariance", "Bank", "BankVariance",
                                             "Heading", "HeadingType", "HeadingVariance", "ImageComplexity", "Scale",
                                             "ScaleVariance"}));
  EXPECT_EQ(Value("KML Object Type"), "Polyline");
  EXPECT_EQ(Value("Tag"), "Poplar");
  // Read from the description (names in any letter case), else the defaults.
  EXPECT_EQ(Value("HeadingType"), "TRACK");
  EXPECT_EQ(Value("Scale"), "1.5");
  EXPECT_EQ(Value("ImageComplexity"), "SPARSE");
  EXPECT_EQ(Value("Pitch"), "0");
  EXPECT_EQ(Value("AltitudeIsAgl"), "True");
  struct {
    const char* Caption;
    const char* Mask;
    double Max;
    const char* Hint;
  } Masked[] = {
      {"Pitch", "[0-9]{0,3}", 360, "Pitch"},
      {"PitchVariance", "[0-9]{0,3}", 180, "Random variance applied to Pitch"},
      {"AltitudeVariance", "[0-9]{0,5}", 0, "Random variance (in meters) applied to Altitude"},
      {"Scale", "[0-9]{0,1}([.][0-9]{0,2})?", 0, "Scale applied to object"},
  };
  for (const auto& M : Masked) {
    auto* E = dynamic_cast<TcxMaskEditProperties*>(Row(M.Caption)->Properties()->EditProperties());
    ASSERT_TRUE(E) << M.Caption;
    EXPECT_EQ(E->MaskKind(), emkRegExpr) << M.Caption;
    EXPECT_EQ(E->EditMask(), M.Mask) << M.Caption;
    EXPECT_EQ(E->MaxValue(), M.Max) << M.Caption;
    EXPECT_EQ(E->MinValue(), 0) << M.Caption;
    EXPECT_FALSE(E->GetReadOnly()) << M.Caption;
    EXPECT_EQ(Row(M.Caption)->Properties()->Hint(), M.Hint);
  }
  auto* Check = dynamic_cast<TcxCheckBoxProperties*>(Row("AltitudeIsAgl")->Properties()->EditProperties());
  ASSERT_TRUE(Check);
  EXPECT_EQ(qorVarToStr(Check->ValueChecked()), "True");
  EXPECT_EQ(qorVarToStr(Check->ValueUnchecked()), "False");
  EXPECT_EQ(Check->NullStyle(), nssInactive);
  auto* List = dynamic_cast<TcxComboBoxProperties*>(Row("HeadingType")->Properties()->EditProperties());
  ASSERT_TRUE(List);
  EXPECT_EQ(List->DropDownListStyle(), lsEditFixedList);
  ASSERT_EQ(List->Items()->Count(), 4);
  EXPECT_EQ(List->Items()->Strings(0), "TRACK");
  EXPECT_EQ(List->Items()->Strings(3), "ELEVATION");
  // Read-only texts stay plain editors.
  EXPECT_FALSE(dynamic_cast<TcxComboBoxProperties*>(Row("Tag")->Properties()->EditProperties()));
}

TEST_F(MainFormPropertiesTest, EachFeatureTypeHasItsRowsAndDefaults) {
  struct {
    const char* Placemark;
    size_t FeatureRows;  // "Tag" included
    const char* Caption;
    const char* Shown;
  } Cases[] = {
      {"Alles entfernen", 11, "ImageComplexity", "NORMAL"},  // exclusion rectangle
      {"Steg über den Bach", 7, "Probability", ".50"},      // bridge: the default shown, not written
      {"Flugplatzgrenze", 1, "Tag", "AirportBoundary"},     // other types: the tag only
      {"Ried", 1, "Tag", "Marsh"},
  };
  for (const auto& C : Cases) {
    Focus(C.Placemark, false);
    const std::vector<String> All = Captions();
    EXPECT_EQ(All.size(), 4 + C.FeatureRows) << C.Placemark;
    EXPECT_EQ(Value(C.Caption), C.Shown) << C.Placemark;
  }
  Focus("Steg über den Bach", false);
  EXPECT_EQ(qorVarToStr(GetProperty(*F->XML_KML1, "Probability", Variant(String("none")))), "none");
}

TEST_F(MainFormPropertiesTest, DefaultsByCaption) {
  const std::pair<const char*, Variant> Cases[] = {
      {"NumberOfLanes", Variant(1)},           {"TrafficDirection", Variant(String("B"))},
      {"ExcludeAllObjects", Variant(false)},   {"AltitudeIsAgl", Variant(true)},
      {"HeadingType", Variant(String("FIXED"))}, {"Probability", Variant(String(".50"))},
      {"RoadWidth", Variant(10)},              {"Tag", Variant(String())},
      {"headingtype", Variant(String())},
  };
  for (const auto& [Caption, Want] : Cases) EXPECT_EQ(qorVarToStr(TMainForm::PropertyDefault(Caption)), qorVarToStr(Want)) << Caption;
}

TEST_F(MainFormPropertiesTest, AnEditWritesTheEditedRowsValueIntoTheFocusedElement) {
  IXMLNode Poplar = Focus("Pappelallee", false);
  // The cursor elsewhere (another part of the window read the document meanwhile).
  F->XML_KML1->SelectRoot();
  TcxEditorRow* Pitch = Row("Pitch");
  Pitch->Properties()->SetValue(Variant(45));
  // Another row focused in the grid: the edited row counts.
  F->vgProperties->SetFocusedRow(Row("Bank"));
  F->vgPropertiesEdited(F->vgProperties, Pitch->Properties());
  EXPECT_TRUE(F->IsKmlModified());
  const String Description = Poplar.ChildNodes().FindNode("description").Text();
  EXPECT_EQ(Description, "Poplar\r\nheadingtype=TRACK\r\nscale=1.5\r\nimageComplexity=SPARSE\r\nPitch=45\r\n");
  EXPECT_EQ(F->XML_KML1->CurrentNode().ChildNodes().FindNode("name").Text(), "Pappelallee");
}

// A value typed into a row and applied by Enter stands through an Esc after it, in the grid and
// in the element's description.
TEST_F(MainFormPropertiesTest, AValueAppliedByEnterStandsThroughTheEscAfterIt) {
  IXMLNode Poplar = Focus("Pappelallee", false);
  TcxVerticalGrid* G = F->vgProperties;
  auto Editing = [&] { return G->Controller()->EditingController()->IsEditing(); };
  G->SetFocus();
  G->SetFocusedRow(Row("Pitch"));
  Pump();
  InjectKeyPress(VK_F2);
  Pump();
  ASSERT_TRUE(Editing());
  G->Controller()->EditingController()->Edit()->SelectAll();
  InjectText("45");
  InjectKeyPress(VK_RETURN);
  Pump();
  ASSERT_FALSE(Editing());
  ASSERT_EQ(Value("Pitch"), "45");
  InjectKeyPress(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(Editing());
  EXPECT_EQ(Value("Pitch"), "45");
  EXPECT_NE(Poplar.ChildNodes().FindNode("description").Text().find("Pitch=45"), String::npos);
  // Another element and back: the grid reads the description anew.
  Focus("Flugplatz", true);
  Focus("Pappelallee", false);
  EXPECT_EQ(Value("Pitch"), "45");
}

// The decimal rows take whole numbers and decimals typed by keys, up to their digits before and
// after the point, and refuse letters and further digits; Enter writes what was taken. Whatever
// can be typed is taken: a point without digits after it adds nothing ("4." is 4, "." is 0). A
// probability stays within 0 and 1: after a one only zeros can follow the point.
TEST_F(MainFormPropertiesTest, DecimalRowsTakeWholeNumbersAndDecimalsTypedByKeys) {
  struct {
    const char* Placemark;
    const char* Caption;
    const char* Typed;
    const char* Stored;
  } Cases[] = {
      {"Steg über den Bach", "RoadWidth", "6", "6"},
      {"Steg über den Bach", "RoadWidth", "10", "10"},
      {"Steg über den Bach", "RoadWidth", "6.5", "6.5"},
      {"Steg über den Bach", "RoadWidth", "0.25", "0.25"},
      {"Steg über den Bach", "RoadWidth", ".5", ".5"},
      {"Steg über den Bach", "RoadWidth", "123.456", "123.456"},
      {"Steg über den Bach", "RoadWidth", "1234", "123"},     // three digits before the point
      {"Steg über den Bach", "RoadWidth", "1.2345", "1.234"},  // and three after it
      {"Steg über den Bach", "RoadWidth", "x7m", "7"},        // letters refused
      {"Steg über den Bach", "RoadWidth", "8,5", "8.5"},      // a decimal comma is the point
      {"Pappelallee", "Scale", "6", "6"},
      {"Pappelallee", "Scale", "0.25", "0.25"},
      {"Pappelallee", "Scale", ".5", ".5"},
      {"Pappelallee", "Scale", "12", "1"},  // one digit before the point
      {"Pappelallee", "Scale", "2.a5", "2.5"},
      {"Pappelallee", "ScaleVariance", "3", "3"},
      {"Pappelallee", "ScaleVariance", "4.", "4"},
      {"Pappelallee", "ScaleVariance", ".", "0"},
      {"Steg über den Bach", "RoadWidth", "12.", "12"},
      {"Pappelallee", "ScaleVariance", "0.125", "0.12"},
      {"Steg über den Bach", "Probability", "1", "1"},     // certain: a whole one
      {"Steg über den Bach", "Probability", "0.75", "0.75"},
      {"Steg über den Bach", "Probability", ".25", ".25"},
      {"Steg über den Bach", "Probability", "7", ".25"},    // nothing above one: the value stays
      {"Steg über den Bach", "Probability", "p.5", ".5"},
      {"Steg über den Bach", "Probability", "1.5", "1"},    // the five is refused, "1." is one
      {"Steg über den Bach", "Probability", "1.00", "1.00"},
      {"Steg über den Bach", "Probability", "0.99", "0.99"},
      {"Steg über den Bach", "Probability", "2", "0.99"},   // the last value stays
  };
  TcxVerticalGrid* G = F->vgProperties;
  auto Editing = [&] { return G->Controller()->EditingController()->IsEditing(); };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::string(C.Caption) + " typed " + C.Typed);
    IXMLNode Element = Focus(C.Placemark, false);
    FAnswers.Requests.clear();
    G->SetFocus();
    G->SetFocusedRow(Row(C.Caption));
    Pump();
    InjectKeyPress(VK_F2);
    Pump();
    ASSERT_TRUE(Editing());
    G->Controller()->EditingController()->Edit()->SelectAll();
    const String Before = Element.ChildNodes().FindNode("description").Text();
    InjectText(C.Typed);
    InjectKeyPress(VK_RETURN);
    Pump();
    const String Description = Element.ChildNodes().FindNode("description").Text();
    if (!C.Stored) {
      EXPECT_EQ(Shown(), std::vector<std::string>{"The edit value is invalid."});
      EXPECT_TRUE(Editing());
      InjectKeyPress(VK_ESCAPE);
      Pump();
      EXPECT_FALSE(Editing());
      EXPECT_EQ(Element.ChildNodes().FindNode("description").Text(), Before);
      continue;
    }
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    ASSERT_FALSE(Editing());
    EXPECT_EQ(Value(C.Caption), C.Stored);
    EXPECT_NE(Description.find(String(C.Caption) + "=" + C.Stored + "\r\n"), String::npos) << Description;
  }
}

TEST_F(MainFormPropertiesTest, NoFocusedRowLeavesTheGridEmpty) {
  Focus("Pappelallee", false);
  F->FocusKmlElement(nullptr, false);
  F->RefreshProperties();
  EXPECT_TRUE(Captions().empty());
}

}  // namespace
