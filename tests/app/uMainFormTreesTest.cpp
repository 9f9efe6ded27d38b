// The main window's lists: the project list, the KML tree with its buttons, tag drop-down,
// red rows and Ctrl+A, the tags view with Copy and Delete, the XML tab and the build log, and
// a value typed into an editor that the commands post first.

#include <gtest/gtest.h>

#include <functional>

#include "MainFormTestUtil.h"
#include "app/uMainFormInternal.h"
#include "app/uQor_XMLTreelist.h"
#include "platform/vcl/ComCtrlsBars.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Keys.h"
#include "qor/uQor_Variant.h"
#include "qor/uQor_XML.h"
#include "ui/editors/cxMemo.h"
#include "ui/editorset/cxButtons.h"
#include "ui/editorset/cxDropDownEditComboBox.h"
#include "ui/grids/cxTL.h"
#include "ui/grids/cxTLViewInfo.h"
#include "ui/grids/cxVGrid.h"
#include "ui/grids/cxVGridViewInfo.h"

namespace {

using apptest::MainFormTest;

class MainFormTreesTest : public MainFormTest {
protected:
  void SetUp() override {
    MainFormTest::SetUp();
    CopySample("brelvox_tags.xml");
    Lakeside = CopySample("project/Lakeside.kml");
    F = Start();
    F->AddProjectFile(Lakeside, true);
    F->UpdateButtons();
    Pump();
  }
  TcxTreeList* Kml() const { return F->tlKML1->TreeList(); }
  TcxTreeList* Tags() const { return F->tlTags1->TreeList(); }
  TcxTreeListNode* Row(TcxTreeList* T, const std::string& AText) const {
    return T->FindNodeByText(AText, T->GetColumn(0));
  }
  TcxTreeListNode* Row(const std::string& AName) const { return Row(Kml(), AName); }
  std::string Description(const std::string& AName) const {
    const IXMLNode E = TQor_XMLTreeview::ElementOf(Row(AName));
    const IXMLNode D = E.ChildNodes().FindNode("description");
    return D ? D.Text() : "(none)";
  }
  std::string Lakeside;
  TMainForm* F = nullptr;
};

TEST_F(MainFormTreesTest, OpeningAFileShowsItsFoldersAndPlacemarksExpanded) {
  ASSERT_TRUE(F->XML_KML1->GetActive());
  EXPECT_EQ(F->tlProject->GetCount(), 1);
  EXPECT_EQ(F->tlProject->GetItem(0)->GetText(F->tlcKMLFilename->GetItemIndex()), Lakeside);
  // The folders inside "Document" are the top level; the text is whole for folders.
  TcxTreeListNode* Roads = Kml()->GetItem(0);
  EXPECT_EQ(Roads->GetText(0), "Straßen");
  EXPECT_EQ(Roads->GetText(1), "Road_2Lane");
  EXPECT_TRUE(Roads->GetExpanded());
  EXPECT_EQ(VarToStr(Row("Zufahrt")->GetValue(1)), "Freeway");  // first line only
  EXPECT_EQ(Kml()->GetItem(Kml()->GetCount() - 1)->GetText(0), "Aussichtspunkt");
}

TEST_F(MainFormTreesTest, ButtonsFollowTheFocusedRow) {
  struct {
    const char* Row;  // null: no row
    bool Folder, UpDown, CopyDelete;
  } Cases[] = {
      {"Straßen", true, false, true},        // a top-level folder
      {"Seestraße", false, true, true},      // a placemark in a folder
      {"Inseln", true, true, true},          // a folder in a folder
      {"Aussichtspunkt", false, false, true},  // a top-level placemark
      {nullptr, false, false, false},
  };
  for (const auto& C : Cases) {
    Kml()->SetFocusedNode(C.Row ? Row(C.Row) : nullptr);
    const std::string Name = C.Row ? C.Row : "none";
    EXPECT_EQ(F->butCreateFolder->Enabled(), C.Folder) << Name;
    EXPECT_EQ(F->butUp->Enabled(), C.UpDown) << Name;
    EXPECT_EQ(F->butDown->Enabled(), C.UpDown) << Name;
    EXPECT_EQ(F->butCopy->Enabled(), C.CopyDelete) << Name;
    EXPECT_EQ(F->butDelete->Enabled(), C.CopyDelete) << Name;
    EXPECT_TRUE(F->butExpand->Enabled() && F->butCollapse->Enabled()) << Name;
    EXPECT_FALSE(F->butEdit->Enabled());
  }
  // The XML tab shows the focused placemark, nothing for a folder; hidden, it is filled when
  // it is shown.
  F->ShowPage(F->tsProperties);
  Kml()->SetFocusedNode(Row("Wiese"));
  EXPECT_EQ(F->memXML->Lines()->Text().find("<name>Wiese</name>"), std::string::npos);
  F->ShowPage(F->tsXML);
  EXPECT_NE(F->memXML->Lines()->Text().find("<name>Wiese</name>"), std::string::npos);
  Kml()->SetFocusedNode(Row("Straßen"));
  EXPECT_EQ(F->memXML->Lines()->Count(), 0);
  // Removing the file empties the tree and switches the tree's buttons off.
  F->butRemoveKML->Click();
  EXPECT_EQ(Kml()->AbsoluteCount(), 0);
  EXPECT_FALSE(F->butExpand->Enabled());
  EXPECT_FALSE(F->butCopy->Enabled());
}

TEST_F(MainFormTreesTest, RowsWhoseTagDoesNotResolveAreRedAndTagLookupsSeeTagEdits) {
  struct {
    const char* Row;
    bool Resolved;
  } Cases[] = {
      {"Straßen", true},            // a tagged folder
      {"Seestraße", true},          // no description: its folder's tag
      {"Landnutzung", true},        // a plain folder
      {"Insel vor dem See", true},  // PolygonHole
      {"Wald am Hang", true},
      {"Aussichtspunkt", false},    // "Nur eine Notiz" is no tag
  };
  for (const auto& C : Cases) EXPECT_EQ(F->IsTagResolved(Row(C.Row)), C.Resolved) << C.Row;
  // A tag copied and renamed on the tags page resolves at once, but the drop-down is filled
  // once at the start.
  Tags()->SetFocusedNode(Row(Tags(), "Meadow"));
  F->cxButton1->Click();
  TcxTreeListNode* Copy = Tags()->GetFocusedNode();
  ASSERT_NE(Copy, Row(Tags(), "Meadow"));
  bool Allow = false;
  Tags()->OnEditing(Tags(), Tags()->GetColumn(0), Allow);
  Copy->SetValue(0, Variant(String("Nur eine Notiz")));
  Tags()->OnEdited(Tags(), Tags()->GetColumn(0));
  EXPECT_TRUE(F->IsTagResolved(Row("Aussichtspunkt")));
  auto* Combo = static_cast<TcxComboBoxProperties*>(Kml()->GetColumn(1)->Properties());
  EXPECT_EQ(Combo->DropDownListStyle(), lsEditList);
  EXPECT_EQ(Combo->Items()->IndexOf("Nur eine Notiz"), -1);
  EXPECT_GE(Combo->Items()->IndexOf(""), 0);
  EXPECT_GE(Combo->Items()->IndexOf("Poplar"), 0);
  // Deleting the tag makes the row red again.
  FAnswers.Answers = {mrYes};
  F->cxButton2->Click();
  EXPECT_EQ(Shown().back(), "Delete?\r\nNur eine Notiz");
  EXPECT_FALSE(F->IsTagResolved(Row("Aussichtspunkt")));
  EXPECT_TRUE(F->XML_Tags1->IsModified());
}

TEST_F(MainFormTreesTest, ATagChosenForSelectedPlacemarksReplacesTheirDescriptions) {
  Row("Zufahrt")->SetFocused(true);
  Kml()->SelectNodes({Row("Zufahrt"), Row("Wiese"), Row("Wald am Hang")});
  ASSERT_EQ(Kml()->GetSelectionCount(), 3);
  bool Allow = false;
  Kml()->OnEditing(Kml(), Kml()->GetColumn(1), Allow);
  Row("Zufahrt")->SetValue(1, Variant(String("Poplar")));
  Kml()->OnEdited(Kml(), Kml()->GetColumn(1));
  for (const char* N : {"Zufahrt", "Wiese", "Wald am Hang"}) EXPECT_EQ(Description(N), "Poplar") << N;
  EXPECT_TRUE(F->IsKmlModified());
  // The grid shows the new type's rows with their defaults.
  EXPECT_NE(F->vgProperties->GetRowByCaption("HeadingType"), nullptr);
  F->ShowPage(F->tsXML);
  EXPECT_NE(F->memXML->Lines()->Text().find("Poplar"), std::string::npos);
}

// The tag drop-down worked by keys alone: F2 opens the cell's editor, Alt+Down its list, Down
// walks to the tag, Enter picks it and Enter again posts the cell, as a mouse pick does.
TEST_F(MainFormTreesTest, ATagPickedByKeysInTheOpenListIsPosted) {
  Kml()->SetFocus();
  Kml()->SetFocusedNode(Row("Aussichtspunkt"));
  Kml()->SetFocusedColumn(Kml()->GetColumn(1));
  Pump();
  ASSERT_FALSE(F->IsTagResolved(Row("Aussichtspunkt")));
  InjectKeyPress(VK_F2);
  Pump();
  auto* Combo = dynamic_cast<TcxCustomComboBox*>(Kml()->Controller()->EditingController()->Edit());
  ASSERT_NE(Combo, nullptr);
  InjectKey(VK_MENU, true);
  InjectKeyPress(VK_DOWN);
  InjectKey(VK_MENU, false);
  Pump();
  ASSERT_TRUE(Combo->DroppedDown());
  const int Index = Combo->ActiveProperties()->Items()->IndexOf("Poplar");
  ASSERT_GE(Index, 0);
  for (int I = 0; I <= Index && Combo->ListBox()->ItemIndex() != Index; ++I) {
    InjectKeyPress(VK_DOWN);
    Pump();
  }
  ASSERT_EQ(Combo->ListBox()->ItemIndex(), Index);
  InjectKeyPress(VK_RETURN);
  Pump();
  EXPECT_FALSE(Combo->DroppedDown());
  EXPECT_EQ(Combo->Text(), "Poplar");
  InjectKeyPress(VK_RETURN);
  Pump();
  EXPECT_EQ(Kml()->Controller()->EditingController()->Edit(), nullptr);
  EXPECT_EQ(Description("Aussichtspunkt"), "Poplar");
  EXPECT_TRUE(F->IsTagResolved(Row("Aussichtspunkt")));
  EXPECT_TRUE(F->IsKmlModified());
  EXPECT_NE(F->vgProperties->GetRowByCaption("Pitch"), nullptr);
}

// A tag picked from the list (by keys or by the mouse) and applied with Enter stays in the cell
// through the Esc that follows, as it stays in the document: the cell, the property grid, the
// row left and focused again, and the file saved and read back all show it. Esc while the
// editor is still open drops the pick from cell and document alike.
TEST_F(MainFormTreesTest, EscAfterAnAppliedTagKeepsTheCellAsTheDocumentHoldsIt) {
  auto Editor = [&] { return dynamic_cast<TcxCustomComboBox*>(Kml()->Controller()->EditingController()->Edit()); };
  auto TagValue = [&] {
    auto* R = dynamic_cast<TcxEditorRow*>(F->vgProperties->GetRowByCaption("Tag"));
    return R ? qorVarToStr(R->Properties()->Value()) : String("<no row>");
  };
  // Opens the row's tag list and picks Road_2Lane; the editor stays open.
  auto Pick = [&](const std::string& AName, bool AByMouse) {
    Kml()->SetFocus();
    Kml()->SetFocusedNode(Row(AName));
    Kml()->SetFocusedColumn(Kml()->GetColumn(1));
    Pump();
    InjectKeyPress(VK_F2);
    InjectKey(VK_MENU, true);
    InjectKeyPress(VK_DOWN);
    InjectKey(VK_MENU, false);
    Pump();
    TcxCustomComboBox* Combo = Editor();
    ASSERT_TRUE(Combo && Combo->DroppedDown());
    const int Index = Combo->ActiveProperties()->Items()->IndexOf("Road_2Lane");
    ASSERT_GE(Index, 0);
    TCustomListBox* List = Combo->ListBox();
    if (AByMouse) {
      const TRect R = List->ItemRect(Index);
      const TPoint P = List->ClientToScreen(TPoint{(R.left + R.right) / 2, (R.top + R.bottom) / 2});
      InjectClick(P.x, P.y, 0);
    } else {
      for (int I = 0; I <= Index && List->ItemIndex() != Index; ++I) {
        InjectKeyPress(VK_DOWN);
        Pump();
      }
      InjectKeyPress(VK_RETURN);
    }
    Pump();
    ASSERT_EQ(Editor(), Combo);
    EXPECT_FALSE(Combo->DroppedDown());
    EXPECT_EQ(Combo->Text(), "Road_2Lane");
  };
  struct {
    const char* Name;
    const char* Before;  // the description the placemark starts with
    bool ByMouse;
  } Cases[] = {{"Wiese", "Meadow", false}, {"Wiese", "Meadow", true}, {"Seestraße", "(none)", false},
               {"Seestraße", "(none)", true}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::string(C.Name) + (C.ByMouse ? ", picked by the mouse" : ", picked by keys"));
    F->butKMLReloadClick(nullptr);  // the file as the sample has it
    F->butExpandClick(nullptr);
    Pump();
    ASSERT_EQ(Description(C.Name), C.Before);
    const String Cell = Row(C.Name)->GetText(1);
    // Esc with the editor open discards the pick: cell and document keep the old tag.
    Pick(C.Name, C.ByMouse);
    InjectKeyPress(VK_ESCAPE);
    Pump();
    EXPECT_EQ(Editor(), nullptr);
    InjectKeyPress(VK_ESCAPE);
    Pump();
    EXPECT_EQ(Row(C.Name)->GetText(1), Cell);
    EXPECT_EQ(Description(C.Name), C.Before);
    EXPECT_FALSE(F->IsKmlModified());
    // Enter applies the pick; the Esc keys after it change nothing.
    Pick(C.Name, C.ByMouse);
    InjectKeyPress(VK_RETURN);
    Pump();
    ASSERT_EQ(Editor(), nullptr);
    for (int Esc = 1; Esc <= 2; ++Esc) {
      InjectKeyPress(VK_ESCAPE);
      Pump();
      EXPECT_EQ(Row(C.Name)->GetText(1), "Road_2Lane") << "Esc " << Esc;
      EXPECT_EQ(Description(C.Name), "Road_2Lane") << "Esc " << Esc;
      EXPECT_EQ(TagValue(), "Road_2Lane") << "Esc " << Esc;
    }
    InjectKeyPress(VK_UP);
    Pump();
    ASSERT_NE(Kml()->GetFocusedNode(), Row(C.Name));
    InjectKeyPress(VK_DOWN);
    Pump();
    ASSERT_EQ(Kml()->GetFocusedNode(), Row(C.Name));
    EXPECT_EQ(Row(C.Name)->GetText(1), "Road_2Lane");
    EXPECT_EQ(TagValue(), "Road_2Lane");
    // Saved and read back, the file holds the tag the cell showed.
    F->butKMLSavelick(nullptr);
    F->butKMLReloadClick(nullptr);
    F->butExpandClick(nullptr);
    Pump();
    EXPECT_EQ(Description(C.Name), "Road_2Lane");
    EXPECT_EQ(Row(C.Name)->GetText(1), "Road_2Lane");
    WriteFileText(Lakeside, ReadFileText(apptest::SamplePath("project/Lakeside.kml")));
  }
}

TEST_F(MainFormTreesTest, CtrlASelectsEveryRowAndMarksTheShapeStale) {
  Kml()->SetFocus();
  Row("Wiese")->SetFocused(true);
  Pump();
  F->RefreshShapeTab();
  EXPECT_FALSE(F->ShapeDirty());
  InjectKey(VK_CONTROL, true);
  InjectKeyPress('A');
  InjectKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(Kml()->GetSelectionCount(), Kml()->AbsoluteCount());
  EXPECT_TRUE(F->ShapeDirty());
}

TEST_F(MainFormTreesTest, CommandsPostATypedValueFirstAndARefusedOneStopsThem) {
  const std::string Airfield = CopySample("project/Airfield.kml");
  F->AddProjectFile(Airfield, false);
  F->FocusProjectRow(1);
  // The poplar row of the sample, a library object, and its "Pitch" (0 to 360) typed into.
  Row("Pappelallee")->SetFocused(true);
  Pump();
  auto TypePitch = [&](const std::string& AText) {
    TcxCustomRowViewInfo* Info = F->vgProperties->GetRowByCaption("Pitch")->ViewInfo();
    const TRect B = Info->ValueRect;
    const TPoint P = At(F->vgProperties, (B.left + B.right) / 2, (B.top + B.bottom) / 2);
    InjectClick(P.x, P.y, 0);
    Pump();
    ASSERT_TRUE(F->vgProperties->Controller()->EditingController()->IsEditing());
    InjectKeyPress(VK_END);
    for (int I = 0; I < 3; ++I) InjectKeyPress(VK_BACK);
    InjectText(AText);
    Pump();
  };
  // Out of range: the editor's error (which the message loop shows) stops the save.
  TypePitch("400");
  std::string Error;
  try {
    F->butKMLSave->Click();
  } catch (const Exception& E) {
    Error = E.Message();
  }
  EXPECT_FALSE(Error.empty());
  EXPECT_TRUE(F->vgProperties->Controller()->EditingController()->IsEditing());
  EXPECT_EQ(ReadFileText(Airfield).find("Pitch=400"), std::string::npos);
  EXPECT_FALSE(F->IsKmlModified());
  // A good value typed and not yet posted is saved by the button.
  F->vgProperties->Controller()->EditingController()->HideEdit(false);
  TypePitch("45");
  F->butKMLSave->Click();
  EXPECT_FALSE(F->IsKmlModified());
  EXPECT_NE(ReadFileText(Airfield).find("Pitch=45"), std::string::npos);
}

// The Vertices and Shape tabs are rebuilt only while shown, through the posted messages, once
// however many changes came before the messages were handled.
TEST_F(MainFormTreesTest, VerticesAndShapeTabsRefreshLazilyAndOncePerBurstOfChanges) {
  auto CtrlA = [&] {
    uint16_t Key = 'A';
    F->tlKML1KeyDown(F->tlKML1, Key, TShiftState{ssCtrl});
    EXPECT_EQ(Key, 0);
  };
  struct {
    const char* What;
    std::function<void()> Act;
    int Vertices, Shape;  // rebuilds so far, after the messages
  } Steps[] = {
      {"focus with the properties shown", [&] { Row("Wiese")->SetFocused(true); }, 0, 0},
      {"vertices shown", [&] { F->ShowPage(F->tsVertices); }, 1, 0},
      {"properties and back, no focus change", [&] { F->ShowPage(F->tsProperties); F->ShowPage(F->tsVertices); }, 1, 0},
      {"focus with the vertices shown", [&] { Row("Wald am Hang")->SetFocused(true); }, 2, 0},
      {"two focus changes before the messages", [&] { Row("Zufahrt")->SetFocused(true); Row("Wiese")->SetFocused(true); }, 3, 0},
      {"shape shown", [&] { F->ShowPage(F->tsShape); }, 3, 1},
      {"selection changes and Ctrl+A before the messages",
       [&] { Kml()->SelectNodes({Row("Wiese"), Row("Zufahrt")}); Kml()->SelectNodes({Row("Wiese")}); CtrlA(); }, 3, 2},
      {"XML shown: neither", [&] { F->ShowPage(F->tsXML); Row("Zufahrt")->SetFocused(true); }, 3, 2},
      {"back to vertices: stale since the focus change", [&] { F->ShowPage(F->tsVertices); }, 4, 2},
  };
  Pump();
  const int V0 = F->VerticesRefreshCount(), S0 = F->ShapeRefreshCount();
  for (const auto& S : Steps) {
    S.Act();
    Pump();
    EXPECT_EQ(F->VerticesRefreshCount() - V0, S.Vertices) << S.What;
    EXPECT_EQ(F->ShapeRefreshCount() - S0, S.Shape) << S.What;
  }
  EXPECT_TRUE(F->ShapeDirty());  // the focus change on the XML tab left it stale
}

// The tags view: Ctrl+A selects every tag; Reload asks first when the file changed and reads
// the file anew (No keeps the changes); the tags' Notepad asks first too.
// While a cell's editor has the focus its keys are the editor's: Ctrl+A selects the text being
// edited (typing replaces it) and no command on rows runs, in the KML tree and the tags view.
TEST_F(MainFormTreesTest, CtrlAInACellEditorSelectsItsTextNotTheRows) {
  struct {
    const char* What;
    TcxTreeList* Tree;
    const char* Name;
  } Cases[] = {{"KML tree", Kml(), "Wiese"}, {"tags view", Tags(), "Meadow"}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    TcxTreeList* T = C.Tree;
    if (T == Tags()) bx_app::ActivatePage(F->tsOptions);
    Pump();
    std::vector<String> Before;
    for (int I = 0; I < T->AbsoluteCount(); ++I) Before.push_back(T->AbsoluteItem(I)->GetText(0));
    T->SetFocus();
    T->SetFocusedNode(Row(T, C.Name));
    T->SetFocusedColumn(T->GetColumn(0));
    Pump();
    InjectKeyPress(VK_F2);
    Pump();
    ASSERT_TRUE(T->Controller()->EditingController()->IsEditing());
    InjectKey(VK_CONTROL, true);
    InjectKeyPress('A');
    InjectKey(VK_CONTROL, false);
    InjectText("X");
    InjectKeyPress(VK_RETURN);
    Pump();
    EXPECT_EQ(T->GetSelectionCount(), 1);
    ASSERT_EQ(size_t(T->AbsoluteCount()), Before.size());
    for (int I = 0; I < T->AbsoluteCount(); ++I)
      EXPECT_EQ(T->AbsoluteItem(I)->GetText(0), Before[size_t(I)] == C.Name ? String("X") : Before[size_t(I)]) << I;
    // Outside the editor Ctrl+A still selects every row.
    InjectKey(VK_CONTROL, true);
    InjectKeyPress('A');
    InjectKey(VK_CONTROL, false);
    Pump();
    EXPECT_EQ(T->GetSelectionCount(), T->AbsoluteCount());
  }
}

// The tags view keeps every column as wide as its texts: a view too narrow for them scrolls
// sideways instead of cutting the guid off.
TEST_F(MainFormTreesTest, TheTagsViewScrollsSidewaysRatherThanCutTheGuid) {
  bx_app::ActivatePage(F->tsOptions);
  Pump();
  TcxTreeListColumn* Guid = Tags()->GetColumn(3);
  int GuidText = 0;
  for (int I = 0; I < Tags()->AbsoluteCount(); ++I)
    GuidText = std::max(GuidText, Tags()->Canvas()->TextWidth(Tags()->AbsoluteItem(I)->GetText(3)));
  ASSERT_GT(GuidText, 100);
  EXPECT_GE(Guid->GetRealWidth(), GuidText);
  F->tlTags1->SetAlign(alNone);
  F->tlTags1->SetWidth(300);
  Pump();
  EXPECT_GE(Guid->GetRealWidth(), GuidText);
  EXPECT_TRUE(Tags()->IsHScrollBarVisible());
}

TEST_F(MainFormTreesTest, TagsViewSelectAllAndReloadQuestion) {
  uint16_t Key = 'A';
  F->tlTags1KeyDown(F->tlTags1, Key, TShiftState{ssCtrl});
  EXPECT_EQ(Key, 0);
  EXPECT_EQ(Tags()->GetSelectionCount(), Tags()->AbsoluteCount());
  Key = 'B';
  F->tlTags1KeyDown(F->tlTags1, Key, TShiftState{ssCtrl});
  EXPECT_EQ(Key, 'B');

  const int Rows = Tags()->AbsoluteCount();
  Tags()->SetFocusedNode(Row(Tags(), "Meadow"));
  F->cxButton1->Click();  // a copy: the file changed
  ASSERT_EQ(Tags()->AbsoluteCount(), Rows + 1);
  FAnswers.Answers = {mrNo};
  F->butTagsReload->Click();
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0], "The file brelvox_tags.xml has changed. \r\nDo you wish to save changes?");
  EXPECT_EQ(Tags()->AbsoluteCount(), Rows);  // read anew: the copy is gone
  EXPECT_FALSE(F->XML_Tags1->IsModified());
  EXPECT_EQ(ReadFileText(FFolders->Path("brelvox_tags.xml")), ReadFileText(apptest::SamplePath("brelvox_tags.xml")));
  F->butTagsReload->Click();  // unchanged: no question
  EXPECT_EQ(Shown().size(), 1u);
}

// Closing with both files changed asks twice, the KML file first; No to both still closes and
// the settings are written.
TEST_F(MainFormTreesTest, ClosingAsksForTheKmlFileThenTheTagsAndNoStillCloses) {
  Row("Wiese")->SetFocused(true);
  F->tlKML1->CopyItem(true);
  Tags()->SetFocusedNode(Row(Tags(), "Meadow"));
  F->cxButton1->Click();
  ASSERT_TRUE(F->IsKmlModified());
  ASSERT_TRUE(F->XML_Tags1->IsModified());
  FAnswers.Answers = {mrNo, mrNo};
  EXPECT_TRUE(F->CloseQuery());
  EXPECT_EQ(Shown(), (std::vector<std::string>{
                         "The file " + Lakeside + " has changed. \r\nDo you wish to save changes?",
                         "The file brelvox_tags.xml has changed. \r\nDo you wish to save changes?"}));
  for (const TMessageBoxRequest& R : FAnswers.Requests) EXPECT_EQ(R.DefaultAnswer(), IDNO);
  EXPECT_EQ(ReadFileText(Lakeside), ReadFileText(apptest::SamplePath("project/Lakeside.kml")));
  EXPECT_TRUE(FileExists(FFolders->ConfigFile("Brelvox.INI")));
}

}  // namespace
