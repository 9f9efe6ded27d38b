// The XML tree view: rows built from a document, cell edits written to every selected
// element, copies, deletions, new folders, moves and drops that keep rows and elements in
// step, and the view's life beside its document.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/uQor_XMLTreelist.h"
#include "platform/rtl/Files.h"
#include "platform/vcl/Dialogs.h"
#include "qor/uQor_XML.h"
#include "ui/grids/TreeListTestUtil.h"

namespace {

// Folders "A" (a multi-line description, placemarks a1 and a2 and the folder "Inner" with i1)
// and "B" (placemark b1) and the top-level placemark "P", inside an unlisted wrapper.
const char* const kXMLTreeKml =
    "<kml>\n  <Document>\n    <Style id=\"s\"/>\n"
    "    <Folder>\n      <name>A</name>\n      <description>Road\nfirst folder</description>\n"
    "      <Placemark>\n        <name>a1</name>\n        <description>  Lake  \nPitch=3</description>\n"
    "      </Placemark>\n"
    "      <Placemark><name>a2</name></Placemark>\n"
    "      <Folder><name>Inner</name><Placemark><name>i1</name></Placemark></Folder>\n"
    "    </Folder>\n"
    "    <Folder><name>B</name><Placemark><name>b1</name></Placemark></Folder>\n"
    "    <Wrapper><Placemark><name>P</name><description>Top</description></Placemark></Wrapper>\n"
    "  </Document>\n</kml>\n";

class XMLTreeviewTest : public tltest::TreeListTest {
protected:
  void SetUp() override {
    tltest::TreeListTest::SetUp();
    FDir = std::string(BX_TEST_OUTPUT_DIR) + "/app/XMLTreeview";
    std::filesystem::create_directories(FDir);
    const std::string File = FDir + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".kml";
    WriteFileText(File, kXMLTreeKml);
    Form = MakeForm(0, 0, 520, 420);
    Form->Show();
    XML = new TQor_XML(Form);
    XML->SetFilename(File);
    View = new TQor_XMLTreeview(Form);
    View->SetParent(Form);
    View->SetBounds(10, 10, 400, 380);
    View->SetColumns("name,description");
    View->SetFolders("Folder");
    View->SetFolderItems("PlaceMark");
    View->SetXML(XML);
    View->OnEdited = TNotifyEvent(this, &XMLTreeviewTest::Edited);
    XML->SetActive(true);
    View->FullExpand();
    Pump();
  }
  void Edited(TObject*) { ++EditedCount; }
  TcxTreeList* T() const { return View->TreeList(); }
  // The row whose first cell shows the text.
  TcxTreeListNode* Row(const std::string& AName) const {
    return T()->FindNodeByText(AName, T()->GetColumn(0), nullptr, false, true);
  }
  static std::string Name(const IXMLNode& E) {
    for (IXMLNode C = E.FirstChild(); C; C = C.NextSibling())
      if (C.NodeName() == "name") return C.Text();
    return "?";
  }
  // The rows below a row (the root for null) against the Folder and Placemark elements below
  // its element, recursively; empty when they are in step.
  std::string OutOfStep(TcxTreeListNode* ARow, const IXMLNode& AElement) {
    std::vector<IXMLNode> Elements;
    std::function<void(const IXMLNode&)> Collect = [&](const IXMLNode& E) {
      for (IXMLNode C = E.FirstChild(); C; C = C.NextSibling()) {
        if (C.NodeName() == "Folder" || C.NodeName() == "Placemark")
          Elements.push_back(C);
        else if (C.NodeType() == ntElement)
          Collect(C);
      }
    };
    Collect(AElement);
    std::string Rows, Want;
    size_t I = 0;
    for (TcxTreeListNode* N = ARow->GetFirstChild(); N; N = N->GetNextSibling(), ++I) {
      Rows += N->GetText(0) + ",";
      if (I >= Elements.size() || !(TQor_XMLTreeview::ElementOf(N) == Elements[I])) break;
      const std::string Sub = OutOfStep(N, Elements[I]);
      if (!Sub.empty()) return Sub;
    }
    for (const IXMLNode& E : Elements) Want += Name(E) + ",";
    return Rows == Want && I == Elements.size() ? std::string() : "rows " + Rows + " elements " + Want;
  }
  std::string OutOfStep() { return OutOfStep(T()->Nodes()->Root(), XML->Document().DocumentElement()); }
  std::string Description(const std::string& AName) {
    const IXMLNode E = TQor_XMLTreeview::ElementOf(Row(AName));
    for (IXMLNode C = E.FirstChild(); C; C = C.NextSibling())
      if (C.NodeName() == "description") return C.Text();
    return "(none)";
  }
  // An edit of the focused row's description cell as the tree list reports it.
  void EditDescription(const std::string& AText) {
    bool Allow = false;
    T()->OnEditing(T(), T()->GetColumn(1), Allow);
    T()->GetFocusedNode()->SetValue(1, Variant(AText));
    T()->OnEdited(T(), T()->GetColumn(1));
  }

  TQor_XML* XML = nullptr;
  TQor_XMLTreeview* View = nullptr;
  int EditedCount = 0;
  std::string FDir;
};

TEST_F(XMLTreeviewTest, RowsFollowTheListedElementsWithFullFolderTextAndFirstLinesOfItems) {
  // A, B and P at the top (the wrapper and the style get no rows).
  EXPECT_EQ(Children(T()->Nodes()->Root()), "A,B,P");
  EXPECT_EQ(OutOfStep(), "");
  EXPECT_EQ(VarToStr(Row("A")->GetValue(1)), "Road\nfirst folder");
  EXPECT_EQ(VarToStr(Row("a1")->GetValue(1)), "Lake");
  EXPECT_TRUE(Row("a2")->GetValue(1).IsNull());
  EXPECT_TRUE(View->IsFolder(Row("Inner")));
  EXPECT_FALSE(View->IsFolder(Row("a1")));
  // Folders match by exact name; the row builder ignores case.
  View->SetFolders("FOLDER");
  View->RefreshTree();
  EXPECT_EQ(Children(T()->Nodes()->Root()), "A,B,P");
  EXPECT_FALSE(View->IsFolder(Row("A")));
  // Closing the document empties the view.
  XML->SetActive(false);
  EXPECT_EQ(T()->AbsoluteCount(), 0);
}

TEST_F(XMLTreeviewTest, AnEditGoesToEverySelectedElementAndToTheFocusedOneOnce) {
  // The same text writes nothing.
  Row("a1")->SetFocused(true);
  EditDescription("Lake");
  EXPECT_EQ(EditedCount, 0);
  EXPECT_FALSE(XML->IsModified());
  // Three rows selected: all three descriptions replaced whole, one notice.
  T()->SelectNodes({Row("a1"), Row("a2"), Row("b1")});
  Row("b1")->SetFocused(true);
  T()->SelectNodes({Row("a1"), Row("a2"), Row("b1")});
  EditDescription("Forest");
  EXPECT_EQ(EditedCount, 1);
  for (const char* N : {"a1", "a2", "b1"}) EXPECT_EQ(Description(N), "Forest") << N;
  EXPECT_EQ(VarToStr(Row("a2")->GetValue(1)), "Forest");
  EXPECT_EQ(Description("P"), "Top");
  EXPECT_TRUE(XML->IsModified());
  // A focused row taken out of the selection still shows the value: its element gets it.
  T()->SelectNodes({Row("a1")});
  Row("P")->SetFocused(true);
  T()->SelectNodes({Row("a1")});
  ASSERT_FALSE(Row("P")->GetSelected());
  EditDescription("Apron");
  EXPECT_EQ(Description("P"), "Apron");
  EXPECT_EQ(Description("a1"), "Apron");
}

TEST_F(XMLTreeviewTest, CopyDeleteFolderAndMovesKeepRowsAndElementsInStep) {
  Row("a1")->SetFocused(true);
  View->CreateFolder();  // not a folder row: nothing
  EXPECT_EQ(OutOfStep(), "");
  EXPECT_EQ(Row("Untitled"), nullptr);
  Row("A")->SetFocused(true);
  View->CreateFolder();
  ASSERT_NE(Row("Untitled"), nullptr);
  EXPECT_EQ(T()->GetFocusedNode(), Row("Untitled"));
  EXPECT_EQ(Children(Row("A")), "a1,a2,Inner,Untitled");
  EXPECT_EQ(OutOfStep(), "");
  // The copy goes to the end of the parent and takes the focus.
  Row("a1")->SetFocused(true);
  View->CopyItem(true);
  EXPECT_EQ(Children(Row("A")), "a1,a2,Inner,Untitled,a1");
  EXPECT_EQ(T()->GetFocusedNode(), Row("A")->GetLastChild());
  EXPECT_EQ(OutOfStep(), "");
  // Moving the next-to-last row down makes it the last.
  Row("Untitled")->SetFocused(true);
  View->MoveDown();
  EXPECT_EQ(Children(Row("A")), "a1,a2,Inner,a1,Untitled");
  EXPECT_EQ(OutOfStep(), "");
  Row("Inner")->SetFocused(true);
  View->MoveUp();
  View->MoveUp();
  View->MoveUp();  // first already: nothing
  EXPECT_EQ(Children(Row("A")), "Inner,a1,a2,a1,Untitled");
  EXPECT_EQ(OutOfStep(), "");
  // Deleting: No changes nothing, Yes removes the row with its element.
  TScriptedResponder Answers;
  TModalResponderScope Scope(Answers);
  Answers.Answers = {mrNo, mrYes};
  Row("Inner")->SetFocused(true);
  View->DeleteItem(true);
  ASSERT_EQ(Answers.Requests.size(), 1u);
  EXPECT_EQ(Answers.Requests[0].Text, "Delete?\r\nInner");
  EXPECT_NE(Row("Inner"), nullptr);
  View->DeleteItem(true);
  EXPECT_EQ(Row("Inner"), nullptr);
  EXPECT_EQ(Row("i1"), nullptr);
  EXPECT_EQ(OutOfStep(), "");
  EXPECT_EQ(XML->Document().DocumentElement().XML().find("Inner"), std::string::npos);
}

TEST_F(XMLTreeviewTest, DropsGoOntoFolderRowsOnlyAndMoveRowsWithTheirElements) {
  auto Over = [&](TcxTreeListNode* ATarget) {
    const TPoint P = CellCenter(T(), ATarget, 0);
    bool Accept = true;
    View->TreeDragOver(T(), T(), P.x, P.y, dsDragMove, Accept);
    return Accept;
  };
  // With a top-level row focused nothing is accepted.
  Row("P")->SetFocused(true);
  EXPECT_FALSE(Over(Row("B")));
  Row("a1")->SetFocused(true);
  T()->SelectNodes({Row("a1"), Row("a2")});
  EXPECT_TRUE(Over(Row("B")));
  EXPECT_FALSE(Over(Row("b1")));  // a placemark
  // A folder cannot go into itself or below itself.
  Row("Inner")->SetFocused(true);
  T()->SelectNodes({Row("Inner")});
  EXPECT_FALSE(Over(Row("Inner")));
  // Onto the cells of B: a1 and a2 become its last children in selection order.
  Row("a2")->SetFocused(true);
  T()->SelectNodes({Row("a2"), Row("a1")});
  TDragObject* Drag = nullptr;
  T()->Controller()->StartDrag(Drag);
  const TPoint OnB = CellCenter(T(), Row("B"), 0);
  T()->DragDrop(T(), OnB.x, OnB.y);
  EXPECT_EQ(Children(Row("B")), "b1,a2,a1");
  EXPECT_EQ(OutOfStep(), "");
  EXPECT_TRUE(XML->IsModified());
  // Onto the indent of A (where the list would insert before it): inside A all the same,
  // also when the row is a child of A already.
  Row("Inner")->SetFocused(true);
  T()->SelectNodes({Row("Inner"), Row("b1")});
  Drag = nullptr;
  T()->Controller()->StartDrag(Drag);
  const TRect Bounds = Row("A")->GetDisplayRect(false);
  T()->DragDrop(T(), Bounds.left + 2, (Bounds.top + Bounds.bottom) / 2);
  EXPECT_EQ(Children(Row("A")), "Inner,b1");
  EXPECT_EQ(OutOfStep(), "");
}

// Rows dragged by the mouse: pressed on a selected row, moved over a folder and let go there.
// The view rebuilds nothing: the folders stay open, and the tree list's own drop rules place
// focus and selection on the row the drag began on, now at its new place.
TEST_F(XMLTreeviewTest, AMouseDragMovesTheSelectedRowsAndFocusesTheRowItBeganOn) {
  T()->SetFocus();
  ClickAt(T(), CellCenter(T(), Row("a1"), 0));
  ClickAt(T(), CellCenter(T(), Row("i1"), 0), TShiftState{ssCtrl});
  ASSERT_EQ(T()->GetSelectionCount(), 2);
  ASSERT_EQ(T()->GetFocusedNode(), Row("i1"));
  const TPoint From = At(T(), CellCenter(T(), Row("a1"), 0).x, CellCenter(T(), Row("a1"), 0).y);
  const TPoint To = At(T(), CellCenter(T(), Row("B"), 0).x, CellCenter(T(), Row("B"), 0).y);
  // The press waits for a move past the drag threshold: made once the wait has begun.
  bool Moved = false;
  SetIdleHandler([&] {
    if (!Moved) InjectMouseMove(From.x, From.y + 8);
    Moved = true;
  });
  InjectMouseMove(From.x, From.y);
  InjectMouseButton(0, true);
  Pump();
  SetIdleHandler(nullptr);
  ASSERT_TRUE(Moved);
  for (int Step = 1; Step <= 8; ++Step) {
    InjectMouseMove(From.x + (To.x - From.x) * Step / 8, From.y + (To.y - From.y) * Step / 8);
    Pump();
  }
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(Children(Row("B")), "b1,a1,i1");
  EXPECT_EQ(OutOfStep(), "");
  EXPECT_TRUE(XML->IsModified());
  std::string Selected;
  for (int I = 0; I < T()->GetSelectionCount(); ++I) Selected += Text(T()->GetSelection(I)) + ",";
  EXPECT_EQ(T()->GetFocusedNode(), Row("B")->GetFirstChild()->GetNextSibling());
  EXPECT_EQ(Selected, "a1,");
  EXPECT_NE(T()->ViewInfo()->NodesViewInfo()->RowOf(T()->GetFocusedNode()), nullptr);
  EXPECT_TRUE(Row("A")->GetExpanded() && Row("B")->GetExpanded());
}

TEST_F(XMLTreeviewTest, TheViewLeavesItsDocumentWhenEitherGoesFirst) {
  const int Listening = XML->Listeners().Count();
  delete View;
  EXPECT_EQ(XML->Listeners().Count(), Listening - 1);
  XML->SetActive(false);  // no notice to a freed view
  View = new TQor_XMLTreeview(Form);
  View->SetParent(Form);
  View->SetColumns("name");
  View->SetXML(XML);
  delete XML;
  XML = nullptr;
  EXPECT_EQ(View->XML(), nullptr);
  View->RefreshTree();
  EXPECT_EQ(T()->AbsoluteCount(), 0);
}

// Every kind of drop, one after another on one document: the dropped rows (with the rows below
// them) end as the target's last children in selection order, the rows stay equal to the
// Folder and Placemark elements below each element, and the target stays open or closed.
TEST_F(XMLTreeviewTest, EveryKindOfDropKeepsRowsAndElementsInStep) {
  struct {
    const char* What;
    const char* Focused;
    std::vector<const char*> Selected;
    const char* Target;
    bool OnIndent;
    const char* Children;  // of the target afterwards
  } Cases[] = {
      {"a placemark onto another folder", "a1", {"a1"}, "B", false, "b1,a1"},
      {"a folder with its rows", "Inner", {"Inner"}, "B", false, "b1,a1,Inner"},
      {"a row onto its own folder: to the end", "b1", {"b1"}, "B", false, "a1,Inner,b1"},
      {"a folder with its own child", "Inner", {"Inner", "i1"}, "A", false, "a2,Inner,i1"},
      {"rows of two folders onto the indent of a collapsed folder", "i1", {"i1", "b1"}, "B", true, "a1,i1,b1"},
      {"rows from two folders into a subfolder", "a2", {"a2", "i1"}, "Inner", false, "a2,i1"},
  };
  for (const auto& C : Cases) {
    if (C.OnIndent) Row(C.Target)->SetExpanded(false);
    Row(C.Focused)->SetFocused(true);
    std::vector<TcxTreeListNode*> Selected;
    for (const char* N : C.Selected) Selected.push_back(Row(N));
    T()->SelectNodes(Selected);
    Pump();
    const bool Expanded = Row(C.Target)->GetExpanded();
    TDragObject* Drag = nullptr;
    T()->Controller()->StartDrag(Drag);
    TPoint At = CellCenter(T(), Row(C.Target), 0);
    if (C.OnIndent) At.x = Row(C.Target)->GetDisplayRect(false).left + 2;
    bool Accept = false;
    View->TreeDragOver(T(), T(), At.x, At.y, dsDragMove, Accept);
    EXPECT_TRUE(Accept) << C.What;
    T()->DragDrop(T(), At.x, At.y);
    Pump();
    EXPECT_EQ(Children(Row(C.Target)), C.Children) << C.What;
    EXPECT_EQ(OutOfStep(), "") << C.What;
    EXPECT_EQ(Row(C.Target)->GetExpanded(), Expanded) << C.What;
  }
  EXPECT_TRUE(XML->IsModified());
}

}  // namespace
