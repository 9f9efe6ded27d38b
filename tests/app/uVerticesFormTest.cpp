// The vertex editor: its buttons by rows, kind and focus, the row edits, the kind switch, the
// save question and the save into the open KML document, and the faults of a failed save and of
// a value still being typed when the dialog closes.

#include <gtest/gtest.h>

#include <memory>

#include "KmlTestUtil.h"
#include "app/ovcstate.h"
#include "app/ovcstore.h"
#include "app/uQor_Form.h"
#include "app/uVerticesForm.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/ComCtrlsBars.h"
#include "platform/win/Keys.h"
#include "platform/win/Screen.h"
#include "platform/win/Windows.h"
#include "scenery/uKMLFeatures.h"
#include "ui/bars/dxBarItems.h"
#include "ui/editors/cxMaskEdit.h"
#include "ui/editors/cxMemo.h"
#include "ui/foundation/cxControls.h"
#include "ui/grids/cxTLViewInfo.h"

namespace {

using apptest::KmlDocument;
using apptest::KmlFolder;
using apptest::KmlLine;
using apptest::KmlPolygon;

class VerticesFormTest : public apptest::KmlMainFormTest {
protected:
  void SetUp() override {
    KmlMainFormTest::SetUp();
    Open(KmlDocument(KmlFolder(
        "Shapes", KmlPolygon("Square", "Lake", "1,1,0 2,1,0 2,2,0 1,1,0") + KmlLine("Track", "Road_2Lane", "5,6,1 7,8,2") +
                      KmlLine("Loop", "Road_2Lane", "3,3,0 4,3,0 4,4,0 3,3,0") +
                      "<Placemark><name>Ringless</name><Polygon><tessellate>1</tessellate></Polygon></Placemark>\n")));
  }
  void TearDown() override {
    Dialog.reset();
    KmlMainFormTest::TearDown();
  }
  // The editor for a row, shown (not modally) on the screen.
  TVerticesForm* OpenEditor(const std::string& ARow) {
    Focus(ARow);
    Dialog.reset(F->CreateVerticesForm());
    if (Dialog) {
      Dialog->Show();
      Pump();
    }
    return Dialog.get();
  }
  TcxTreeList* Grid() const { return Dialog->tlVertices; }
  // The grid's longitudes in row order.
  std::vector<double> Longitudes() const {
    TPoints P;
    GridToPoints(P, Grid());
    return P.Longitudes;
  }
  void SetRows(int ACount) {
    TPoints P;
    for (int I = 0; I < ACount; ++I) {
      P.Longitudes.push_back(10 + I);
      P.Latitudes.push_back(20 + I);
      P.Altitudes.push_back(I);
    }
    PointsToGrid(P, Grid());
  }
  void FocusRow(int ARow) { Grid()->SetFocusedNode(ARow < 0 ? nullptr : Grid()->GetItem(ARow)); }
  // Opens the cell's editor by F2 with its whole text selected, ready for what is typed over it.
  void EditCell(int ARow, int AColumn) {
    FocusRow(ARow);
    Grid()->SetFocusedColumn(Grid()->GetColumn(AColumn));
    Grid()->SetFocus();
    Pump();
    InjectKeyPress(VK_F2);
    Pump();
    ASSERT_TRUE(Grid()->Controller()->EditingController()->IsEditing());
    Grid()->Controller()->EditingController()->Edit()->SelectAll();
  }
  // Rows of a ring or line whose latitudes and elevations follow the longitudes (+10, +100).
  void LoadRows(uint8_t AKind, const std::vector<double>& ALongitudes) {
    TPoints P;
    for (double Lon : ALongitudes) {
      P.Longitudes.push_back(Lon);
      P.Latitudes.push_back(Lon + 10);
      P.Altitudes.push_back(Lon + 100);
    }
    PointsToGrid(P, Grid());
    Dialog->SetKind(AKind);
  }
  // The grid holds rows of these longitudes in this order, each with the latitude and the
  // elevation LoadRows gave it.
  void ExpectRows(const std::vector<double>& ALongitudes) {
    TPoints P;
    GridToPoints(P, Grid());
    EXPECT_EQ(P.Longitudes, ALongitudes);
    for (size_t I = 0; I < P.Count(); ++I) {
      EXPECT_EQ(P.Latitudes[I], P.Longitudes[I] + 10) << I;
      EXPECT_EQ(P.Altitudes[I], P.Longitudes[I] + 100) << I;
    }
  }
  // A column's texts in row order ("" for a cell not typed into).
  std::vector<std::string> Texts(int AColumn) const {
    std::vector<std::string> Out;
    for (int I = 0; I < Grid()->GetCount(); ++I) Out.push_back(Grid()->GetItem(I)->GetText(AColumn));
    return Out;
  }
  int FocusedIndex() const { return Grid()->GetFocusedNode() ? Grid()->GetFocusedNode()->Index() : -1; }
  bool Close() {
    bool CanClose = false;
    Dialog->FormCloseQuery(Dialog.get(), CanClose);
    return CanClose;
  }
  std::unique_ptr<TVerticesForm> Dialog;
};

TEST_F(VerticesFormTest, OpensFilledForPolygonsAndPolylinesOnly) {
  ASSERT_NE(OpenEditor("Square"), nullptr);
  EXPECT_EQ(Dialog->Caption(), "Edit Vertices");
  EXPECT_EQ(Dialog->ClientWidth(), 789);
  EXPECT_EQ(Dialog->ClientHeight(), 466);
  EXPECT_EQ(Dialog->Kind(), vkPolygon);
  EXPECT_EQ(Dialog->OriginalKind(), vkPolygon);
  EXPECT_EQ(Longitudes(), (std::vector<double>{1, 2, 2, 1}));
  EXPECT_FALSE(Dialog->Modified());
  EXPECT_EQ(Dialog->butChangeType->Caption(), "Change to Polyline");
  // One row of buttons, each as wide as its own glyph or caption.
  EXPECT_EQ(Dialog->ToolBar1->RowCount(), 1);
  for (TToolButton* B : {Dialog->butNew, Dialog->butCopy, Dialog->butDelete, Dialog->butUp, Dialog->butDown}) {
    EXPECT_TRUE(B->Caption().empty()) << B->Hint();
    EXPECT_EQ(B->Width(), 23) << B->Hint();
  }
  EXPECT_LT(Dialog->butClose->Width(), Dialog->butReversePoints->Width());
  EXPECT_LT(Dialog->butReversePoints->Width(), Dialog->butChangeType->Width());
  ASSERT_NE(OpenEditor("Track"), nullptr);
  EXPECT_EQ(Dialog->Kind(), vkPolyline);
  EXPECT_EQ(Dialog->butChangeType->Caption(), "Change to Polygon");
  EXPECT_EQ(OpenEditor("Shapes"), nullptr);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Only polygon and polyline shapes can be edited"});
}

TEST_F(VerticesFormTest, ButtonsFollowRowsKindAndFocus) {
  ASSERT_NE(OpenEditor("Square"), nullptr);
  struct {
    int Rows, Focused;
    uint8_t Kind;
    bool CopyDelete, Up, Down, ReverseElevation, ChangeShown, ChangeEnabled;
  } Cases[] = {
      {0, -1, vkPolygon, false, false, false, false, true, false},
      {1, 0, vkPolygon, true, false, false, true, true, false},  // no polyline of one vertex
      {2, -1, vkPolygon, false, false, false, true, true, true},
      {2, 0, vkPolyline, true, false, true, true, true, true},
      {4, 1, vkPolygon, true, true, true, true, true, true},
      {4, 3, vkPolyline, true, true, false, true, true, true},
      {4, 0, 0, true, false, true, true, false, true},
  };
  for (const auto& C : Cases) {
    SetRows(C.Rows);
    FocusRow(C.Focused);
    Dialog->SetKind(C.Kind);
    Dialog->UpdateButtons();
    const std::string Name = std::to_string(C.Rows) + " rows, focus " + std::to_string(C.Focused);
    EXPECT_EQ(Dialog->butCopy->Enabled(), C.CopyDelete) << Name;
    EXPECT_EQ(Dialog->butDelete->Enabled(), C.CopyDelete) << Name;
    EXPECT_EQ(Dialog->butUp->Enabled(), C.Up) << Name;
    EXPECT_EQ(Dialog->butDown->Enabled(), C.Down) << Name;
    EXPECT_EQ(Dialog->butReversePoints->Enabled(), C.ReverseElevation) << Name;
    EXPECT_EQ(Dialog->butSetElevation->Enabled(), C.ReverseElevation) << Name;
    EXPECT_EQ(Dialog->butChangeType->Visible(), C.ChangeShown) << Name;
    if (C.ChangeShown) {
      EXPECT_EQ(Dialog->butChangeType->Enabled(), C.ChangeEnabled) << Name;
    }
    EXPECT_TRUE(Dialog->butNew->Enabled()) << Name;
    EXPECT_TRUE(Dialog->butClose->Enabled()) << Name;
  }
}

TEST_F(VerticesFormTest, InsertCopyMoveAndDelete) {
  ASSERT_NE(OpenEditor("Square"), nullptr);
  SetRows(3);  // longitudes 10, 11, 12
  // New after the focused row, empty, focused and alone selected.
  FocusRow(0);
  Grid()->GetItem(2)->SetSelected(true);
  Dialog->butNew->Click();
  ASSERT_EQ(Grid()->GetCount(), 4);
  EXPECT_TRUE(Grid()->GetItem(1)->GetValue(1).IsNull());
  EXPECT_EQ(Grid()->GetFocusedNode(), Grid()->GetItem(1));
  EXPECT_EQ(Grid()->GetSelectionCount(), 1);
  EXPECT_TRUE(Dialog->Modified());
  Grid()->GetItem(1)->Delete();
  // A copy of the last row goes to the end; without a focused row a new row too.
  FocusRow(2);
  Dialog->butCopy->Click();
  EXPECT_EQ(Longitudes(), (std::vector<double>{10, 11, 12, 12}));
  EXPECT_DOUBLE_EQ(Grid()->GetItem(3)->GetValue(2).AsDouble(), 22);
  Grid()->GetItem(3)->Delete();
  // Up and Down at both ends and in the middle.
  struct {
    const char* Button;
    int Focused;
    std::vector<double> After;
  } Moves[] = {
      {"Up", 0, {10, 11, 12}},    // the first row stays
      {"Up", 2, {10, 12, 11}},
      {"Down", 0, {12, 10, 11}},  // before the row after the next
      {"Down", 1, {12, 11, 10}},  // the one before last goes to the end
      {"Down", 2, {12, 11, 10}},  // the last row stays
  };
  for (const auto& M : Moves) {
    FocusRow(M.Focused);
    (std::string(M.Button) == "Up" ? Dialog->butUp : Dialog->butDown)->Click();
    EXPECT_EQ(Longitudes(), M.After) << M.Button << " " << M.Focused;
  }
  // Delete asks first: No keeps the row; the Del key asks the same and is consumed.
  FocusRow(0);
  FAnswers.Answers = {IDNO, IDYES};
  Dialog->butDelete->Click();
  EXPECT_EQ(Grid()->GetCount(), 3);
  uint16_t Key = VK_DELETE;
  Dialog->tlVerticesKeyDown(Grid(), Key, {});
  EXPECT_EQ(Key, 0);
  EXPECT_EQ(Longitudes(), (std::vector<double>{11, 10}));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Delete selected vertice?", "Delete selected vertice?"}));
}

TEST_F(VerticesFormTest, KindSwitchesAndSaves) {
  ASSERT_NE(OpenEditor("Square"), nullptr);
  FAnswers.Answers = {IDYES, IDYES};
  // A polygon of three corners and the closing repeat becomes a polyline of three vertices,
  // and back: the first vertex is repeated.
  Dialog->butChangeType->Click();
  EXPECT_EQ(Longitudes(), (std::vector<double>{1, 2, 2}));
  EXPECT_EQ(Dialog->Kind(), vkPolyline);
  EXPECT_EQ(Dialog->butChangeType->Caption(), "Change to Polygon");
  Dialog->butChangeType->Click();
  EXPECT_EQ(Longitudes(), (std::vector<double>{1, 2, 2, 1}));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Change to Polyline?", "Change to Polygon?"}));
  // Back at the starting kind only the coordinates are written: the geometry element stays.
  const IXMLNode Element = TQor_XMLTreeview::ElementOf(Row("Square"));
  const IXMLNode Polygon = Element.ChildNodes().FindNode("Polygon");
  Dialog->SaveVertices();
  EXPECT_EQ(Element.ChildNodes().FindNode("Polygon"), Polygon);
  EXPECT_EQ(ChildText("Square", "coordinates"),
            "1.00000000000000,1.00000000000000,0.00 \r\n2.00000000000000,1.00000000000000,0.00 \r\n"
            "2.00000000000000,2.00000000000000,0.00 \r\n1.00000000000000,1.00000000000000,0.00 ");
  EXPECT_FALSE(Dialog->Modified());
  EXPECT_TRUE(F->IsKmlModified());
}

TEST_F(VerticesFormTest, ChangedKindReplacesTheGeometryElement) {
  struct {
    const char* Row;
    const char* Gone;
    const char* Path[3];
  } Cases[] = {
      {"Square", "Polygon", {"LineString", nullptr, nullptr}},
      {"Track", "LineString", {"Polygon", "outerBoundaryIs", "LinearRing"}},
  };
  for (const auto& C : Cases) {
    ASSERT_NE(OpenEditor(C.Row), nullptr);
    FAnswers.Answers = {IDYES};
    Dialog->butChangeType->Click();
    Dialog->SaveVertices();
    const IXMLNode Element = TQor_XMLTreeview::ElementOf(Row(C.Row));
    EXPECT_FALSE(Element.ChildNodes().FindNode(C.Gone)) << C.Row;
    IXMLNode Level = Element;
    for (const char* Name : C.Path)
      if (Name) {
        Level = Level.ChildNodes().FindNode(Name);
        ASSERT_TRUE(Level) << C.Row << " " << Name;
      }
    EXPECT_TRUE(Level.ChildNodes().FindNode("coordinates")) << C.Row;
    // The list of the main window follows the new kind.
    EXPECT_EQ(F->GetFocusedKind(), C.Path[1] ? 1 : 2) << C.Row;
  }
  EXPECT_EQ(ChildText("Track", "coordinates"),
            "5.00000000000000,6.00000000000000,1.00 \r\n7.00000000000000,8.00000000000000,2.00 \r\n"
            "5.00000000000000,6.00000000000000,1.00 ");
}

TEST_F(VerticesFormTest, DeletingEveryRowAndAnEmptyElevation) {
  ASSERT_NE(OpenEditor("Track"), nullptr);
  Grid()->GetItem(0)->SetValue(3, Variant());
  Dialog->SaveVertices();
  EXPECT_EQ(ChildText("Track", "coordinates"),
            "5.00000000000000,6.00000000000000,0.00 \r\n7.00000000000000,8.00000000000000,2.00 ");
  FAnswers.Answers = {IDYES, IDYES};
  for (int I = 0; I < 2; ++I) {
    FocusRow(0);
    Dialog->butDelete->Click();
  }
  EXPECT_EQ(Grid()->GetCount(), 0);
  for (TToolButton* B : {Dialog->butCopy, Dialog->butDelete, Dialog->butUp, Dialog->butDown,
                         Dialog->butReversePoints, Dialog->butSetElevation, Dialog->butChangeType})
    EXPECT_FALSE(B->Enabled()) << B->Name();
  Dialog->SaveVertices();
  EXPECT_EQ(ChildText("Track", "coordinates"), "");
}

TEST_F(VerticesFormTest, ReverseAndSetElevation) {
  ASSERT_NE(OpenEditor("Track"), nullptr);
  FAnswers.Answers = {IDNO, IDYES};
  Dialog->butReversePoints->Click();
  EXPECT_EQ(Longitudes(), (std::vector<double>{5, 7}));
  EXPECT_FALSE(Dialog->Modified());
  Dialog->butReversePoints->Click();
  EXPECT_EQ(Longitudes(), (std::vector<double>{7, 5}));
  EXPECT_TRUE(Dialog->Modified());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Reverse vertices?", "Reverse vertices?"}));
  Dialog->SetElevation("12.5");
  EXPECT_DOUBLE_EQ(Grid()->GetItem(0)->GetValue(3).AsDouble(), 12.5);
  EXPECT_DOUBLE_EQ(Grid()->GetItem(1)->GetValue(3).AsDouble(), 12.5);
  EXPECT_EQ(Grid()->GetItem(1)->GetText(3), "12.5");
  // A text that is no number changes no cell.
  for (const char* Bad : {"1.2.3", "-", ".", "+-", "abc"}) {
    EXPECT_THROW(Dialog->SetElevation(Bad), EConvertError) << Bad;
    EXPECT_DOUBLE_EQ(Grid()->GetItem(0)->GetValue(3).AsDouble(), 12.5) << Bad;
  }
}

// One elevation for all fits the columns to what they hold then: as wide as when every row is
// measured, a wider elevation widening its column and a longitude typed since the load its own.
TEST_F(VerticesFormTest, SetElevationFitsTheColumnsAsEveryRowMeasured) {
  ASSERT_NE(OpenEditor("Track"), nullptr);
  SetRows(300);
  Grid()->GetItem(150)->SetValue(1, Variant(-179.12345678901234));
  const int ElevationBefore = Grid()->GetColumn(3)->Width();
  Dialog->SetElevation("-123456.75");
  std::vector<int> Fitted;
  for (int C = 0; C < 4; ++C) Fitted.push_back(Grid()->GetColumn(C)->Width());
  EXPECT_GT(Fitted[3], ElevationBefore);
  Grid()->ApplyBestFit();
  for (int C = 0; C < 4; ++C) EXPECT_EQ(Fitted[size_t(C)], Grid()->GetColumn(C)->Width()) << C;
}

TEST_F(VerticesFormTest, CloseAsksOnlyWhenModified) {
  struct {
    bool Modify;
    int Answer;
    bool Closes;
    int Result;
    bool Saved;
  } Cases[] = {
      {false, 0, true, mrNone, false},
      {true, IDYES, true, mrOk, true},
      {true, IDNO, true, mrCancel, false},
      {true, IDCANCEL, false, mrNone, false},
  };
  for (const auto& C : Cases) {
    ASSERT_NE(OpenEditor("Track"), nullptr) << C.Answer;
    FAnswers.Requests.clear();
    FAnswers.Answers.clear();
    if (C.Modify) {
      FAnswers.Answers = {IDYES};
      Dialog->butReversePoints->Click();
      FAnswers.Requests.clear();
    }
    if (C.Answer) FAnswers.Answers = {C.Answer};
    EXPECT_EQ(Close(), C.Closes) << C.Answer;
    EXPECT_EQ(Dialog->ModalResult(), C.Result) << C.Answer;
    EXPECT_EQ(Shown(), C.Modify ? std::vector<std::string>{"Save changes to these Vertices?"} : std::vector<std::string>{})
        << C.Answer;
    EXPECT_EQ(ChildText("Track", "coordinates").substr(0, 1), C.Saved ? "7" : "5") << C.Answer;
    EXPECT_EQ(Dialog->Modified(), C.Modify && !C.Saved) << C.Answer;
    Dialog.reset();
    F->XML_KML1->Reload();
    F->tlKML1->FullExpand();
  }
}

TEST_F(VerticesFormTest, AFailedSaveKeepsTheDialogAndTheMainWindowsCursor) {
  ASSERT_NE(OpenEditor("Ringless"), nullptr);
  EXPECT_EQ(Grid()->GetCount(), 0);
  const int Depth = F->XML_KML1->StackDepth();
  FAnswers.Answers = {IDYES};
  Dialog->butNew->Click();
  Grid()->GetItem(0)->SetValue(1, Variant(8.5));
  Grid()->GetItem(0)->SetValue(2, Variant(47.25));
  FAnswers.Answers = {IDYES};
  EXPECT_FALSE(Close());
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_NE(Shown()[1].find("End of iteration"), std::string::npos) << Shown()[1];
  EXPECT_TRUE(Dialog->Modified());
  EXPECT_EQ(Grid()->GetCount(), 1);
  EXPECT_EQ(F->XML_KML1->StackDepth(), Depth);
  // The main window goes on: its property grid and XML tab still read the focused element.
  Dialog.reset();
  F->RefreshProperties();
  F->RefreshXmlTab();
  EXPECT_NE(F->memXML->Lines()->Text().find("Ringless"), std::string::npos);
}

TEST_F(VerticesFormTest, AValueStillBeingTypedIsSavedAndARefusedOneKeepsTheDialog) {
  ASSERT_NE(OpenEditor("Track"), nullptr);
  auto TypeInto = [&](int ARow, int AColumn, const char* AText) {
    ASSERT_NO_FATAL_FAILURE(EditCell(ARow, AColumn));
    InjectText(AText);
    Pump();
  };
  TypeInto(1, 1, "9.5");
  FAnswers.Answers = {IDYES};
  EXPECT_TRUE(Close());
  EXPECT_EQ(Dialog->ModalResult(), mrOk);
  EXPECT_EQ(ChildText("Track", "coordinates").substr(41, 17), "9.50000000000000,");
  // "12." still being typed is twelve.
  ASSERT_NE(OpenEditor("Track"), nullptr);
  TypeInto(0, 2, "12.");
  FAnswers.Answers = {IDYES};
  EXPECT_TRUE(Close());
  EXPECT_EQ(ChildText("Track", "coordinates").substr(16, 19), ",12.00000000000000,");
  // A latitude of 95 is refused: the dialog stays with the editor open.
  ASSERT_NE(OpenEditor("Track"), nullptr);
  TypeInto(0, 2, "95");
  FAnswers.Requests.clear();
  EXPECT_FALSE(Close());
  EXPECT_EQ(Shown(), std::vector<std::string>{"The latitude 95 lies outside -90 to 90."});
  EXPECT_TRUE(Grid()->Controller()->EditingController()->IsEditing());
}

// The vertices of a coordinates text, one text per vertex.
std::vector<std::string> CoordinateTexts(const std::string& AText) {
  std::vector<std::string> Vertices;
  std::string Vertex;
  for (char C : AText + " ") {
    if (C == ' ' || C == '\r' || C == '\n') {
      if (!Vertex.empty()) Vertices.push_back(Vertex);
      Vertex.clear();
    } else {
      Vertex += C;
    }
  }
  return Vertices;
}

// A polygon's first and last rows are one vertex: a number typed into either (by keys, pasted,
// or still being typed when the dialog closes) goes into both, so the saved ring stays closed.
// A line's ends are two vertices, even where they meet.
TEST_F(VerticesFormTest, TheEndsOfAClosedRingAreOneVertex) {
  enum TPath { ByKeys, ByPaste, StillTypedAtClose };
  struct {
    const char* Placemark;
    int Row, Column;
    const char* Typed;
    TPath Path;
    std::vector<std::string> Saved;
  } Cases[] = {
      {"Square", 0, 1, "1.5", ByKeys, {"1.5,1,0", "2,1,0", "2,2,0", "1.5,1,0"}},
      {"Square", 0, 2, "0.25", ByKeys, {"1,0.25,0", "2,1,0", "2,2,0", "1,0.25,0"}},
      {"Square", 0, 3, "120", ByKeys, {"1,1,120", "2,1,0", "2,2,0", "1,1,120"}},
      {"Square", 0, 1, "-7.125", ByPaste, {"-7.125,1,0", "2,1,0", "2,2,0", "-7.125,1,0"}},
      {"Square", 0, 2, "3", StillTypedAtClose, {"1,3,0", "2,1,0", "2,2,0", "1,3,0"}},
      {"Square", 3, 1, "0.5", ByKeys, {"0.5,1,0", "2,1,0", "2,2,0", "0.5,1,0"}},  // the last row moves the first
      {"Square", 3, 3, "-4", ByPaste, {"1,1,-4", "2,1,0", "2,2,0", "1,1,-4"}},
      {"Square", 1, 1, "9", ByKeys, {"1,1,0", "9,1,0", "2,2,0", "1,1,0"}},  // a middle row alone
      {"Loop", 0, 1, "3.5", ByKeys, {"3.5,3,0", "4,3,0", "4,4,0", "3,3,0"}},
      {"Loop", 3, 2, "8", ByPaste, {"3,3,0", "4,3,0", "4,4,0", "3,8,0"}},
  };
  // A saved vertex as short numbers ("1.50000000000000,1.00000000000000,0.00" is "1.5,1,0").
  auto Short = [](const std::string& AVertex) {
    std::string Out, Number;
    for (char C : AVertex + ",") {
      if (C != ',') {
        Number += C;
        continue;
      }
      if (!Out.empty()) Out += ",";
      Out += FloatToStr(StrToFloat(Number, NeutralFormatSettings()), NeutralFormatSettings());
      Number.clear();
    }
    return Out;
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::string(C.Placemark) + " row " + std::to_string(C.Row) + " column " + std::to_string(C.Column) +
                 " path " + std::to_string(C.Path));
    ASSERT_NE(OpenEditor(C.Placemark), nullptr);
    ASSERT_NO_FATAL_FAILURE(EditCell(C.Row, C.Column));
    if (C.Path == ByPaste) {
      ASSERT_TRUE(OpenClipboard(nullptr));
      EmptyClipboard();
      SetClipboardText(C.Typed);
      CloseClipboard();
      InjectKey(VK_CONTROL, true);
      InjectKeyPress('V');
      InjectKey(VK_CONTROL, false);
    } else {
      InjectText(C.Typed);
    }
    Pump();
    if (C.Path != StillTypedAtClose) {
      InjectKeyPress(VK_RETURN);
      Pump();
      ASSERT_FALSE(Grid()->Controller()->EditingController()->IsEditing());
      // The grid shows it before anything is saved.
      const int Last = Grid()->GetCount() - 1;
      EXPECT_EQ(Short(Grid()->GetItem(0)->GetText(1) + "," + Grid()->GetItem(0)->GetText(2) + "," +
                      Grid()->GetItem(0)->GetText(3)),
                C.Saved.front());
      EXPECT_EQ(Short(Grid()->GetItem(Last)->GetText(1) + "," + Grid()->GetItem(Last)->GetText(2) + "," +
                      Grid()->GetItem(Last)->GetText(3)),
                C.Saved.back());
    }
    FAnswers.Requests.clear();
    FAnswers.Answers = {IDYES};
    EXPECT_TRUE(Close());
    EXPECT_EQ(Shown(), std::vector<std::string>{"Save changes to these Vertices?"});
    std::vector<std::string> Saved;
    for (const std::string& V : CoordinateTexts(ChildText(C.Placemark, "coordinates"))) Saved.push_back(Short(V));
    EXPECT_EQ(Saved, C.Saved);
    Dialog.reset();
    F->XML_KML1->Reload();
    F->tlKML1->FullExpand();
  }
}

// Ends that are not yet one vertex stay two: rows of a new ring still empty, and ends that only
// now meet. An editor opened on an end and left by Esc, or unchanged, takes nothing to the other
// end, even where the ends differ in elevation.
TEST_F(VerticesFormTest, OnlyTheEndsOfAClosedRingMoveTogether) {
  auto TypeInto = [&](int ARow, int AColumn, const char* AText, uint16_t AEndKey) {
    ASSERT_NO_FATAL_FAILURE(EditCell(ARow, AColumn));
    InjectText(AText);
    InjectKeyPress(AEndKey);
    Pump();
    ASSERT_FALSE(Grid()->Controller()->EditingController()->IsEditing());
  };
  auto Cell = [&](int ARow, int AColumn) { return Grid()->GetItem(ARow)->GetText(AColumn); };
  ASSERT_NE(OpenEditor("Square"), nullptr);
  // A ring drawn from nothing: two new rows, both empty.
  PointsToGrid(TPoints(), Grid());
  Dialog->butNew->Click();
  Dialog->butNew->Click();
  TypeInto(0, 1, "5", VK_RETURN);
  EXPECT_EQ(Cell(1, 1), "");
  TypeInto(1, 1, "5", VK_RETURN);
  TypeInto(1, 2, "6", VK_RETURN);
  EXPECT_EQ(Cell(0, 2), "");
  // The ends meet only once the first row's latitude is typed too; from then on they are one.
  TypeInto(0, 2, "6", VK_RETURN);
  TypeInto(1, 1, "4", VK_RETURN);
  EXPECT_EQ(Cell(0, 1), "4");
  // A closed ring whose ends differ in elevation: Esc and an unchanged value leave both.
  ASSERT_NE(OpenEditor("Square"), nullptr);
  Grid()->GetItem(3)->SetValue(3, Variant(5.0));
  TypeInto(0, 3, "7", VK_ESCAPE);
  EXPECT_EQ(Cell(0, 3), "0");
  EXPECT_EQ(Cell(3, 3), "5");
  TypeInto(0, 3, "0", VK_RETURN);
  EXPECT_EQ(Cell(3, 3), "5");
  TypeInto(0, 3, "2", VK_RETURN);
  EXPECT_EQ(Cell(3, 3), "2");
}

// Deleting either end of a closed ring deletes the vertex they are: the first row goes and the
// closing row repeats the new first one. A middle row, a line's end and a ring of three rows
// are deleted as they are.
TEST_F(VerticesFormTest, DeletingAnEndOfAClosedRingDeletesItsFirstVertex) {
  ASSERT_NE(OpenEditor("Square"), nullptr);
  struct {
    uint8_t Kind;
    std::vector<double> Ring;
    int Deleted;
    std::vector<double> After;
  } Cases[] = {
      {vkPolygon, {10, 11, 12, 13, 10}, 0, {11, 12, 13, 11}},
      {vkPolygon, {10, 11, 12, 13, 10}, 4, {11, 12, 13, 11}},
      {vkPolygon, {10, 11, 12, 13, 10}, 2, {10, 11, 13, 10}},
      {vkPolygon, {10, 11, 12, 13, 14}, 0, {11, 12, 13, 14}},  // an open ring
      {vkPolygon, {10, 11, 10}, 0, {11, 10}},
      {vkPolyline, {10, 11, 12, 13, 10}, 0, {11, 12, 13, 10}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Ring.size()) + " rows, kind " + std::to_string(C.Kind) + ", deleting " +
                 std::to_string(C.Deleted));
    TPoints P;
    for (double Lon : C.Ring) {
      P.Longitudes.push_back(Lon);
      P.Latitudes.push_back(Lon + 10);
      P.Altitudes.push_back(Lon + 100);
    }
    PointsToGrid(P, Grid());
    Dialog->SetKind(C.Kind);
    FocusRow(C.Deleted);
    FAnswers.Answers = {IDYES};
    Dialog->butDelete->Click();
    GridToPoints(P, Grid());
    EXPECT_EQ(P.Longitudes, C.After);
    for (size_t I = 0; I < P.Count(); ++I) {
      EXPECT_EQ(P.Latitudes[I], P.Longitudes[I] + 10) << I;
      EXPECT_EQ(P.Altitudes[I], P.Longitudes[I] + 100) << I;
    }
  }
}

// A row added at the end of a closed ring (New or Copy on its closing row, New with no row
// focused) goes before the closing row, which stays the ring's first vertex again: after it, the
// row would lie outside the ring (the build closing the ring again through it). A line, and a
// polygon left open in its file, grow at their end.
TEST_F(VerticesFormTest, ARowAddedAtTheEndOfAClosedRingGoesBeforeItsClosingRow) {
  ASSERT_NE(OpenEditor("Square"), nullptr);
  const struct {
    uint8_t Kind;
    std::vector<double> Rows;
    int Focused;  // -1: none
    bool Copy;
    std::vector<std::string> After;  // longitudes, "" for a cell not typed into
    int FocusedAfter;
  } Cases[] = {
      {vkPolygon, {10, 11, 12, 10}, 3, false, {"10", "11", "12", "", "10"}, 3},
      {vkPolygon, {10, 11, 12, 10}, 3, true, {"10", "11", "12", "10", "10"}, 3},
      {vkPolygon, {10, 11, 12, 10}, -1, false, {"10", "11", "12", "", "10"}, 3},
      {vkPolygon, {10, 11, 12, 10}, 0, false, {"10", "", "11", "12", "10"}, 1},
      {vkPolygon, {10, 11, 12, 10}, 2, true, {"10", "11", "12", "12", "10"}, 3},
      {vkPolygon, {10, 10}, 1, false, {"10", "", "10"}, 1},
      {vkPolygon, {10, 11, 12}, 2, false, {"10", "11", "12", ""}, 3},  // left open in its file
      {vkPolyline, {10, 11, 12, 10}, 3, false, {"10", "11", "12", "10", ""}, 4},
      {vkPolyline, {10, 11, 12, 10}, -1, true, {"10", "11", "12", "10", ""}, 4},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Rows.size()) + " rows, kind " + std::to_string(C.Kind) + ", focus " +
                 std::to_string(C.Focused) + (C.Copy ? ", Copy" : ", New"));
    LoadRows(C.Kind, C.Rows);
    FocusRow(C.Focused);
    Dialog->UpdateButtons();
    (C.Copy && C.Focused >= 0 ? Dialog->butCopy : Dialog->butNew)->Click();
    EXPECT_EQ(Texts(1), C.After);
    EXPECT_EQ(FocusedIndex(), C.FocusedAfter);
    // The closing row is still the first vertex, latitude and elevation included.
    if (C.Kind == vkPolygon && C.Rows.front() == C.Rows.back()) {
      const int Last = Grid()->GetCount() - 1;
      for (int Column = 1; Column < 4; ++Column)
        EXPECT_EQ(Grid()->GetItem(Last)->GetText(Column), Grid()->GetItem(0)->GetText(Column)) << Column;
    }
  }
}

// In a closed ring the first and the last rows are one vertex, and Up or Down across an end
// moves that vertex one place along the ring: Up on the closing row, or Down on the row before
// it, swaps it with the vertex before the closing row; Down on the first row, or Up on the
// second, with the second vertex. The ring stays closed on its (new) first vertex, every vertex
// keeps its latitude and elevation, and the focus goes with the row the user moved. A line and
// a polygon left open move their rows as they are.
TEST_F(VerticesFormTest, MovingAnEndOfAClosedRingMovesItsSharedVertex) {
  ASSERT_NE(OpenEditor("Square"), nullptr);
  const struct {
    uint8_t Kind;
    std::vector<double> Rows;
    const char* Button;
    int Focused;
    std::vector<double> After;
    int FocusedAfter;
  } Cases[] = {
      {vkPolygon, {10, 11, 12, 13, 10}, "Up", 4, {13, 11, 12, 10, 13}, 3},
      {vkPolygon, {10, 11, 12, 13, 10}, "Down", 3, {13, 11, 12, 10, 13}, 4},
      {vkPolygon, {10, 11, 12, 13, 10}, "Down", 0, {11, 10, 12, 13, 11}, 1},
      {vkPolygon, {10, 11, 12, 13, 10}, "Up", 1, {11, 10, 12, 13, 11}, 0},
      {vkPolygon, {10, 11, 12, 13, 10}, "Up", 2, {10, 12, 11, 13, 10}, 1},    // between the ends: as it is
      {vkPolygon, {10, 11, 12, 13, 10}, "Down", 2, {10, 11, 13, 12, 10}, 3},
      {vkPolygon, {10, 11, 10}, "Up", 2, {11, 10, 11}, 1},
      {vkPolygon, {10, 11, 10}, "Down", 0, {11, 10, 11}, 1},
      {vkPolygon, {10, 11, 10}, "Down", 1, {11, 10, 11}, 2},
      {vkPolygon, {10, 10}, "Up", 1, {10, 10}, 1},  // one vertex: nothing to swap with
      {vkPolygon, {10, 11, 12, 13}, "Down", 2, {10, 11, 13, 12}, 3},  // left open in its file
      {vkPolyline, {10, 11, 12, 13, 10}, "Up", 4, {10, 11, 12, 10, 13}, 3},
      {vkPolyline, {10, 11, 12, 13, 10}, "Down", 0, {11, 10, 12, 13, 10}, 1},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Rows.size()) + " rows, kind " + std::to_string(C.Kind) + ", " + C.Button + " on " +
                 std::to_string(C.Focused));
    LoadRows(C.Kind, C.Rows);
    FocusRow(C.Focused);
    (std::string(C.Button) == "Up" ? Dialog->butUp : Dialog->butDown)->Click();
    ExpectRows(C.After);
    EXPECT_EQ(FocusedIndex(), C.FocusedAfter);
  }
}

// A vertex whose longitude or latitude was never typed has no position: saving names it and
// keeps the dialog open on its empty cell, and nothing is written (an empty cell would be saved
// as 0, a spike to 0, 0). However the row came to be empty: inserted, given only a longitude or
// only an elevation, moved by Reverse, repeated by Change to Polygon, or its number deleted.
// Once typed, it is saved with the ring closed.
TEST_F(VerticesFormTest, AVertexWithoutPositionIsNamedAndNotSaved) {
  enum TPath { LeftEmpty, LongitudeOnly, ElevationOnly, Reversed, ChangedToPolygon, NumberDeleted };
  const struct {
    const char* Placemark;
    TPath Path;
    const char* Message;
    int Row, Column;
  } Cases[] = {
      {"Square", LeftEmpty, "Vertice 4 has no longitude and no latitude: type them or delete the vertice.", 3, 1},
      {"Square", LongitudeOnly, "Vertice 4 has no latitude: type it or delete the vertice.", 3, 2},
      {"Square", ElevationOnly, "Vertice 4 has no longitude and no latitude: type them or delete the vertice.", 3, 1},
      {"Square", Reversed, "Vertice 2 has no longitude and no latitude: type them or delete the vertice.", 1, 1},
      {"Track", ChangedToPolygon, "Vertice 3 has no longitude and no latitude: type them or delete the vertice.", 2, 1},
      {"Track", NumberDeleted, "Vertice 1 has no longitude: type it or delete the vertice.", 0, 1},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::string(C.Placemark) + " path " + std::to_string(C.Path));
    ASSERT_NE(OpenEditor(C.Placemark), nullptr);
    const std::string Before = ChildText(C.Placemark, "coordinates");
    FAnswers.Answers = {IDYES, IDYES};
    if (C.Path == NumberDeleted) {
      ASSERT_NO_FATAL_FAILURE(EditCell(0, 1));
      InjectKeyPress(VK_DELETE);
      InjectKeyPress(VK_RETURN);
      Pump();
    } else {
      FocusRow(C.Path == ChangedToPolygon ? -1 : 3);  // the Square's closing row
      Dialog->butNew->Click();
    }
    if (C.Path == LongitudeOnly) {
      ASSERT_NO_FATAL_FAILURE(EditCell(3, 1));
      InjectText("1.5");
      InjectKeyPress(VK_RETURN);
      Pump();
    }
    if (C.Path == ElevationOnly) Dialog->SetElevation("5");
    if (C.Path == Reversed) Dialog->butReversePoints->Click();
    if (C.Path == ChangedToPolygon) Dialog->butChangeType->Click();
    ASSERT_FALSE(Grid()->Controller()->EditingController()->IsEditing());
    FAnswers.Requests.clear();
    FAnswers.Answers = {IDYES};
    EXPECT_FALSE(Close());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Save changes to these Vertices?", C.Message}));
    EXPECT_EQ(ChildText(C.Placemark, "coordinates"), Before);
    EXPECT_FALSE(F->IsKmlModified());
    EXPECT_TRUE(Dialog->Modified());
    EXPECT_EQ(FocusedIndex(), C.Row);
    EXPECT_EQ(Grid()->GetFocusedColumn(), Grid()->GetColumn(C.Column));
  }
  // Typed into the cells the message named, the vertex is saved, inside the closed ring.
  ASSERT_NE(OpenEditor("Square"), nullptr);
  FocusRow(3);
  Dialog->butNew->Click();
  FAnswers.Answers = {IDYES};
  EXPECT_FALSE(Close());
  for (const char* Typed : {"1.5", "1.75"}) {
    InjectKeyPress(VK_F2);
    Pump();
    ASSERT_TRUE(Grid()->Controller()->EditingController()->IsEditing());
    InjectText(Typed);
    InjectKeyPress(VK_RETURN);
    Pump();
    Grid()->SetFocusedColumn(Grid()->GetColumn(2));
  }
  FAnswers.Answers = {IDYES};
  EXPECT_TRUE(Close());
  EXPECT_EQ(CoordinateTexts(ChildText("Square", "coordinates")),
            (std::vector<std::string>{"1.00000000000000,1.00000000000000,0.00", "2.00000000000000,1.00000000000000,0.00",
                                      "2.00000000000000,2.00000000000000,0.00", "1.50000000000000,1.75000000000000,0.00",
                                      "1.00000000000000,1.00000000000000,0.00"}));
}

// Changing the kind keeps every vertex: a polygon left open in its file becomes a line through
// all its rows (only a closing row goes), and a line that ends where it starts is a closed ring
// already (no second closing row). Reverse keeps a closed ring closed on its first vertex.
TEST_F(VerticesFormTest, ChangingTheKindOrReversingKeepsEveryVertexAndTheRingClosed) {
  ASSERT_NE(OpenEditor("Square"), nullptr);
  const struct {
    uint8_t Kind;
    std::vector<double> Rows;
    const char* Button;
    std::vector<double> After;
  } Cases[] = {
      {vkPolygon, {10, 11, 12, 10}, "Change", {10, 11, 12}},
      {vkPolygon, {10, 11, 12}, "Change", {10, 11, 12}},
      {vkPolyline, {10, 11, 12}, "Change", {10, 11, 12, 10}},
      {vkPolyline, {10, 11, 12, 10}, "Change", {10, 11, 12, 10}},
      {vkPolygon, {10, 11, 12, 13, 10}, "Reverse", {10, 13, 12, 11, 10}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Rows.size()) + " rows, kind " + std::to_string(C.Kind) + ", " + C.Button);
    LoadRows(C.Kind, C.Rows);
    Dialog->UpdateButtons();
    FAnswers.Answers = {IDYES};
    (std::string(C.Button) == "Change" ? Dialog->butChangeType : Dialog->butReversePoints)->Click();
    ExpectRows(C.After);
  }
}

// A value applied in a cell (by Enter, by a click on another cell of its row, by a toolbar
// button) stands: an Esc after it takes nothing back, whether it reaches the dialog (whose save
// question is then cancelled), an editor opened again and left unchanged, or the grid ending a
// column's sizing; and the dialog saves it.
TEST_F(VerticesFormTest, AnAppliedValueStandsThroughTheEscAfterIt) {
  enum TApply { ByEnter, ByClickOnTheRow, ByToolbarButton };
  enum TEsc { ReachingTheDialog, ThroughAnUnchangedEditor, EndingAColumnsSizing };
  auto Editing = [&] { return Grid()->Controller()->EditingController()->IsEditing(); };
  struct TRestore {
    TVerticesElevationQuery Saved = VerticesElevationQuery;
    ~TRestore() { VerticesElevationQuery = Saved; }
  } Restore;
  VerticesElevationQuery = [](String& AValue) {
    AValue = "3";
    return true;
  };
  for (const TApply Apply : {ByEnter, ByClickOnTheRow, ByToolbarButton})
    for (const TEsc Esc : {ReachingTheDialog, ThroughAnUnchangedEditor, EndingAColumnsSizing}) {
      SCOPED_TRACE("applied " + std::to_string(Apply) + ", Esc " + std::to_string(Esc));
      ASSERT_NE(OpenEditor("Track"), nullptr);  // 5,6,1 7,8,2
      FocusRow(1);
      Grid()->SetFocusedColumn(Grid()->GetColumn(1));
      Grid()->SetFocus();
      Pump();
      InjectKeyPress(VK_F2);
      Pump();
      ASSERT_TRUE(Editing());
      Grid()->Controller()->EditingController()->Edit()->SelectAll();
      InjectText("9.5");
      Pump();
      if (Apply == ByEnter) InjectKeyPress(VK_RETURN);
      if (Apply == ByClickOnTheRow) ClickPoint(CellPoint(Grid(), Grid()->GetItem(1), 2));
      if (Apply == ByToolbarButton) ClickPoint(ControlPoint(Dialog->butSetElevation));
      Pump();
      ASSERT_FALSE(Editing());
      ASSERT_EQ(Grid()->GetItem(1)->GetText(1), "9.5");
      FAnswers.Requests.clear();
      if (Esc == ReachingTheDialog) {
        FAnswers.Answers = {IDCANCEL};
        InjectKeyPress(VK_ESCAPE);
        Pump();
        EXPECT_EQ(Shown(), std::vector<std::string>{"Save changes to these Vertices?"});
      } else if (Esc == ThroughAnUnchangedEditor) {
        Grid()->SetFocus();
        InjectKeyPress(VK_F2);
        Pump();
        ASSERT_TRUE(Editing());
        InjectKeyPress(VK_ESCAPE);
        Pump();
        EXPECT_FALSE(Editing());
        EXPECT_EQ(Shown(), std::vector<std::string>{});
      } else {
        // The longitude's right edge pressed and dragged; Esc ends the sizing, not the dialog.
        Grid()->SetFocus();
        const TRect Header = Grid()->GetColumn(1)->ViewInfo()->Header->DisplayRect;
        const int Width = Grid()->GetColumn(1)->Width();
        const TPoint Edge = Grid()->ClientToScreen(TPoint{Header.right - 1, (Header.top + Header.bottom) / 2});
        InjectMouseMove(Edge.x, Edge.y);
        Pump();
        Grid()->HitTest()->HitTestAt(Header.right - 1, (Header.top + Header.bottom) / 2, {});
        InjectMouseButton(0, true);
        Pump();
        for (int Step = 1; Step <= 4; ++Step) {
          InjectMouseMove(Edge.x - 10 * Step, Edge.y);
          Pump();
        }
        ASSERT_NE(Grid()->DragAndDropState(), ddsNone);
        InjectKeyPress(VK_ESCAPE);
        Pump();
        InjectMouseButton(0, false);
        Pump();
        EXPECT_EQ(Grid()->DragAndDropState(), ddsNone);
        EXPECT_EQ(Grid()->GetColumn(1)->Width(), Width);
        EXPECT_EQ(Shown(), std::vector<std::string>{});
      }
      EXPECT_TRUE(Dialog->Visible());
      EXPECT_EQ(Grid()->GetItem(1)->GetText(1), "9.5");
      EXPECT_EQ(Grid()->GetItem(1)->GetText(3), Apply == ByToolbarButton ? "3" : "2");
      EXPECT_TRUE(Dialog->Modified());
      FAnswers.Answers = {IDYES};
      EXPECT_TRUE(Close());
      EXPECT_EQ(ChildText("Track", "coordinates").substr(41, 17), "9.50000000000000,");
      Dialog.reset();
      F->XML_KML1->Reload();
      F->tlKML1->FullExpand();
    }
}

// Esc with no cell being edited is the Close button: the dialog closes at once when nothing
// changed and asks the save question when something did. While a cell is being edited Esc only
// ends the editing, the typed text dropped.
TEST_F(VerticesFormTest, EscClosesThroughTheCloseQueryUnlessACellIsEdited) {
  enum TState { Unchanged, Changed, CellEdited };
  struct {
    TState State;
    int Answer;
    bool Closes;
    bool Saved;
  } Cases[] = {
      {Unchanged, 0, true, false}, {Changed, IDYES, true, true},     {Changed, IDNO, true, false},
      {Changed, IDCANCEL, false, false}, {CellEdited, 0, false, false},
  };
  auto Editing = [&] { return Grid()->Controller()->EditingController()->IsEditing(); };
  for (const auto& C : Cases) {
    SCOPED_TRACE("state " + std::to_string(C.State) + ", answer " + std::to_string(C.Answer));
    ASSERT_NE(OpenEditor("Track"), nullptr);  // 5,6,1 7,8,2
    FAnswers.Answers.clear();
    if (C.State == Changed) {
      FAnswers.Answers = {IDYES};
      Dialog->butReversePoints->Click();
    }
    FocusRow(0);
    Grid()->SetFocusedColumn(Grid()->GetColumn(1));
    Grid()->SetFocus();
    Pump();
    if (C.State == CellEdited) {
      InjectKeyPress(VK_F2);
      Pump();
      ASSERT_TRUE(Editing());
      Grid()->Controller()->EditingController()->Edit()->SelectAll();
      InjectText("9.5");
      Pump();
    }
    FAnswers.Requests.clear();
    if (C.Answer) FAnswers.Answers = {C.Answer};
    InjectKeyPress(VK_ESCAPE);
    Pump();
    EXPECT_EQ(Shown(), C.State == Changed ? std::vector<std::string>{"Save changes to these Vertices?"}
                                          : std::vector<std::string>{});
    EXPECT_EQ(Dialog->Visible(), !C.Closes);
    EXPECT_FALSE(Editing());
    EXPECT_EQ(ChildText("Track", "coordinates").substr(0, 1), C.Saved ? "7" : "5");
    if (C.State == CellEdited) {
      EXPECT_EQ(Grid()->GetItem(0)->GetText(1), "5");
      EXPECT_FALSE(Dialog->Modified());
      // A second Esc, no cell edited now, closes.
      InjectKeyPress(VK_ESCAPE);
      Pump();
      EXPECT_FALSE(Dialog->Visible());
      EXPECT_EQ(Shown(), std::vector<std::string>{});
    }
    Dialog.reset();
    F->XML_KML1->Reload();
    F->tlKML1->FullExpand();
  }
}

// Delete in a cell being edited deletes a character of the editor: no question, no row lost.
TEST_F(VerticesFormTest, DeleteInACellEditorIsTheEditorsKey) {
  ASSERT_NE(OpenEditor("Track"), nullptr);
  FocusRow(0);
  Grid()->SetFocusedColumn(Grid()->GetColumn(1));
  Grid()->SetFocus();
  Pump();
  InjectKeyPress(VK_F2);
  Pump();
  ASSERT_TRUE(Grid()->Controller()->EditingController()->IsEditing());
  auto* Edit = dynamic_cast<TcxCustomTextEdit*>(Grid()->Controller()->EditingController()->Edit());
  ASSERT_NE(Edit, nullptr);
  const String Before = Edit->Text();
  InjectKeyPress(VK_HOME);
  InjectKeyPress(VK_DELETE);
  Pump();
  EXPECT_EQ(Grid()->GetCount(), 2);
  EXPECT_TRUE(Shown().empty());
  ASSERT_TRUE(Grid()->Controller()->EditingController()->IsEditing());
  EXPECT_EQ(Edit->Text(), Before.substr(1));
}

// A decimal comma (the number pad's decimal key on a German keyboard) types the point in a
// coordinate cell; in the elevation cell, which takes no point, it is refused with a beep.
TEST_F(VerticesFormTest, ADecimalCommaTypesThePointAndARefusedOneBeeps) {
  ASSERT_NE(OpenEditor("Track"), nullptr);
  struct {
    int Column;
    const char* Typed;
    const char* Shown;
    int Beeps;
  } Cases[] = {{1, "12,5", "12.5", 0}, {2, "-8,52", "-8.52", 0}, {3, "12,5", "125", 1}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Typed);
    FocusRow(0);
    Grid()->SetFocusedColumn(Grid()->GetColumn(C.Column));
    Grid()->SetFocus();
    Pump();
    InjectKeyPress(VK_F2);
    Pump();
    auto* Edit = dynamic_cast<TcxCustomTextEdit*>(Grid()->Controller()->EditingController()->Edit());
    ASSERT_NE(Edit, nullptr);
    Edit->SelectAll();
    const int Beeps = MessageBeepCount();
    InjectText(C.Typed);
    Pump();
    EXPECT_EQ(Edit->Text(), C.Shown);
    EXPECT_EQ(MessageBeepCount() - Beeps, C.Beeps);
    InjectKeyPress(VK_RETURN);
    Pump();
  }
  TPoints P;
  GridToPoints(P, Grid());
  EXPECT_DOUBLE_EQ(P.Longitudes[0], 12.5);
  EXPECT_DOUBLE_EQ(P.Latitudes[0], -8.52);
  EXPECT_DOUBLE_EQ(P.Altitudes[0], 125);
}

TEST_F(VerticesFormTest, NumbersReadAndShowWithAPointWhateverTheLocale) {
  TFormatSettings Comma = FormatSettings();
  Comma.DecimalSeparator = ',';
  Comma.ThousandSeparator = '.';
  TFormatSettingsScope Locale(Comma);
  ASSERT_NE(OpenEditor("Track"), nullptr);
  Grid()->GetItem(0)->SetValue(1, Variant(7.25));
  EXPECT_EQ(Grid()->GetItem(0)->GetText(1), "7.25");
  // The editor starts from "7.25" and a typed "9.5" is nine and a half.
  FocusRow(0);
  Grid()->SetFocusedColumn(Grid()->GetColumn(1));
  Grid()->SetFocus();
  Pump();
  InjectKeyPress(VK_F2);
  Pump();
  ASSERT_TRUE(Grid()->Controller()->EditingController()->IsEditing());
  EXPECT_EQ(static_cast<TcxCustomTextEdit*>(Grid()->Controller()->EditingController()->Edit())->Text(), "7.25");
  Grid()->Controller()->EditingController()->Edit()->SelectAll();
  InjectText("9.5");
  InjectKeyPress(VK_RETURN);
  Pump();
  EXPECT_DOUBLE_EQ(Grid()->GetItem(0)->GetValue(1).AsDouble(), 9.5);
  // A minus alone, which the mask lets be typed on the way to a number, leaves the cell without
  // a number, as a deleted one does.
  InjectKeyPress(VK_F2);
  Pump();
  Grid()->Controller()->EditingController()->Edit()->SelectAll();
  InjectText("-");
  InjectKeyPress(VK_RETURN);
  Pump();
  EXPECT_EQ(Shown(), std::vector<std::string>{});
  EXPECT_TRUE(Grid()->GetItem(0)->GetValue(1).IsNull());
}

// The masks take up to 999.x; a longitude outside -180 to 180 or a latitude outside -90 to 90
// is refused while editing with a message naming it, and the cell keeps its value.
TEST_F(VerticesFormTest, ACoordinateOutOfRangeIsRefusedWhileEditing) {
  const struct {
    int Column;
    const char* Typed;
    const char* Refusal;  // null: taken
  } Cases[] = {
      {1, "180", nullptr},   {1, "-180", nullptr},
      {1, "180.5", "The longitude 180.5 lies outside -180 to 180."},
      {1, "-999.9", "The longitude -999.9 lies outside -180 to 180."},
      {2, "90", nullptr},    {2, "-90", nullptr},
      {2, "90.01", "The latitude 90.01 lies outside -90 to 90."},
      {2, "-135", "The latitude -135 lies outside -90 to 90."},
      {3, "99999", nullptr},  // the elevation has no such range
  };
  ASSERT_NE(OpenEditor("Track"), nullptr);
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Typed);
    FocusRow(0);
    Grid()->SetFocusedColumn(Grid()->GetColumn(C.Column));
    Grid()->SetFocus();
    Pump();
    const double Before = Grid()->GetItem(0)->GetValue(C.Column).AsDouble();
    FAnswers.Requests.clear();
    InjectKeyPress(VK_F2);
    Pump();
    ASSERT_TRUE(Grid()->Controller()->EditingController()->IsEditing());
    Grid()->Controller()->EditingController()->Edit()->SelectAll();
    InjectText(C.Typed);
    InjectKeyPress(VK_RETURN);
    Pump();
    if (C.Refusal) {
      EXPECT_EQ(Shown(), std::vector<std::string>{C.Refusal});
      InjectKeyPress(VK_ESCAPE);
      Pump();
      EXPECT_FALSE(Grid()->Controller()->EditingController()->IsEditing());
      EXPECT_DOUBLE_EQ(Grid()->GetItem(0)->GetValue(C.Column).AsDouble(), Before);
    } else {
      EXPECT_TRUE(Shown().empty());
      EXPECT_DOUBLE_EQ(Grid()->GetItem(0)->GetValue(C.Column).AsDouble(), std::stod(C.Typed));
    }
  }
}

TEST_F(VerticesFormTest, ABaseFormThatF12PullsBackIntoViewWhateverHasTheFocus) {
  ASSERT_NE(OpenEditor("Track"), nullptr);
  EXPECT_NE(dynamic_cast<TQor_Form*>(Dialog.get()), nullptr);
  EXPECT_TRUE(Dialog->KeyPreview());
  EXPECT_EQ(Dialog->DefaultMonitor(), dmDesktop);
  // Its own resource still holds: the size, the caption, the minimum size.
  EXPECT_EQ(Dialog->ClientWidth(), 789);
  EXPECT_EQ(Dialog->Constraints()->MinWidth(), 400);
  // Out of reach, with a cell being edited: F12 reaches the form first and is consumed, so the
  // cell keeps its text and stays open; the size is kept.
  Dialog->SetBounds(-700, 900, 600, 420);
  ASSERT_NO_FATAL_FAILURE(EditCell(0, 1));
  InjectText("6.5");
  InjectKeyPress(VK_F12);
  Pump();
  EXPECT_EQ(Dialog->BoundsRect(), (TRect{0, 0, 600, 420}));
  ASSERT_TRUE(Grid()->Controller()->EditingController()->IsEditing());
  EXPECT_EQ(static_cast<TcxCustomTextEdit*>(Grid()->Controller()->EditingController()->Edit())->Text(), "6.5");
  // The grid's own keys still reach it: Del asks for the focused row.
  InjectKeyPress(VK_ESCAPE);
  Pump();
  FAnswers.Answers = {IDNO};
  InjectKeyPress(VK_DELETE);
  Pump();
  EXPECT_EQ(Shown(), std::vector<std::string>{"Delete selected vertice?"});
  EXPECT_EQ(Grid()->GetCount(), 2);
}

TEST_F(VerticesFormTest, TheWindowPositionStoreFollowsTheMainWindowsOption) {
  for (bool Remember : {true, false}) {
    F->miSaveWindowPositionAndSize->SetDown(Remember);
    ASSERT_NE(OpenEditor("Track"), nullptr);
    ASSERT_NE(Dialog->OvcFormState1, nullptr);
    EXPECT_EQ(Dialog->OvcFormState1->Active(), Remember);
    EXPECT_EQ(Dialog->OvcFormState1->Section(), "VerticesForm");
    EXPECT_EQ(Dialog->OvcFormState1->Storage(), static_cast<TOvcAbstractStore*>(Dialog->OvcIniFileStore1));
  }
  // With the option on, the editor reopens where it was closed.
  F->miSaveWindowPositionAndSize->SetDown(true);
  ASSERT_NE(OpenEditor("Track"), nullptr);
  Dialog->SetBounds(40, 50, 600, 420);
  Pump();
  Dialog->Close();
  Dialog.reset();
  ASSERT_NE(OpenEditor("Track"), nullptr);
  EXPECT_EQ(Dialog->BoundsRect(), (TRect{40, 50, 640, 470}));
}

}  // namespace
