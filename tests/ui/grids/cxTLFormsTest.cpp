// End to end: tree lists set up as the application's forms set them up - the project list, the
// KML object tree filled from a sample file, the tags view and the vertex list - used with mouse
// and keys on the headless screen.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TreeListTestUtil.h"
#include "platform/win/ScreenReference.h"
#include "ui/editors/cxTextEdit.h"
#include "ui/editorset/cxDropDownEditComboBox.h"

namespace tltest {
namespace {

// The folders and placemarks of a KML text: name and description of each, folders with children.
struct TKmlItem {
  std::string Name, Description;
  bool Folder = false;
  std::vector<TKmlItem> Children;
};

std::string KmlTagText(const std::string& S, size_t From, size_t To, const std::string& Tag) {
  const size_t B = S.find("<" + Tag + ">", From);
  if (B == std::string::npos || B > To) return std::string();
  const size_t Start = B + Tag.size() + 2;
  const size_t E = S.find("</" + Tag + ">", Start);
  std::string T = S.substr(Start, E - Start);
  if (T.rfind("<![CDATA[", 0) == 0) T = T.substr(9, T.size() - 12);
  return T;
}

// Reads the children of the element between From and To (a folder's or the document's body).
void ReadKmlChildren(const std::string& S, size_t From, size_t To, std::vector<TKmlItem>& AItems) {
  size_t P = From;
  while (true) {
    const size_t F = S.find("<Folder>", P), M = S.find("<Placemark>", P);
    const size_t Next = std::min(F, M);
    if (Next == std::string::npos || Next >= To) return;
    const bool IsFolder = Next == F;
    const std::string Open = IsFolder ? "<Folder>" : "<Placemark>", Close = IsFolder ? "</Folder>" : "</Placemark>";
    // The matching end, skipping nested folders.
    size_t Depth = 1, Q = Next + Open.size();
    while (Depth > 0) {
      const size_t O = S.find(Open, Q), C = S.find(Close, Q);
      if (O != std::string::npos && O < C) {
        ++Depth;
        Q = O + Open.size();
      } else {
        --Depth;
        Q = C + Close.size();
      }
    }
    TKmlItem Item;
    Item.Folder = IsFolder;
    const size_t BodyEnd = Q - Close.size();
    const size_t FirstChild = std::min(S.find("<Folder>", Next + Open.size()), S.find("<Placemark>", Next + Open.size()));
    const size_t Header = std::min(FirstChild, BodyEnd);
    Item.Name = KmlTagText(S, Next, Header, "name");
    Item.Description = KmlTagText(S, Next, Header, "description");
    if (IsFolder) ReadKmlChildren(S, Next + Open.size(), BodyEnd, Item.Children);
    AItems.push_back(std::move(Item));
    P = Q;
  }
}

std::vector<TKmlItem> ReadKml(const std::string& AFile) {
  std::ifstream In(AFile);
  std::stringstream B;
  B << In.rdbuf();
  const std::string S = B.str();
  std::vector<TKmlItem> Items;
  ReadKmlChildren(S, S.find("<Document>"), S.find("</Document>"), Items);
  return Items;
}

class TreeListFormsTest : public TreeListTest {
public:
  std::vector<std::string> Log;
  // The project list's focus handler (detached while rows are added).
  void ProjectFocused(TObject*, TcxTreeListNode*, TcxTreeListNode* N) {
    Log.push_back("focused " + VarToStr(N->GetValue(1)));
  }
  // The KML tree's handlers.
  void KmlEditing(TObject*, TcxTreeListColumn* C, bool& Allow) {
    Log.push_back("editing " + C->Caption()->GetText());
    Allow = true;
  }
  void KmlEdited(TObject*, TcxTreeListColumn* C) { Log.push_back("edited " + C->Caption()->GetText()); }
  void KmlSelectionChanged(TObject*) { Log.push_back("selection"); }
  void KmlKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
    if (Key == 'A' && Shift == TShiftState{ssCtrl}) static_cast<TcxTreeList*>(Sender)->SelectAll();
  }
  void KmlCustomDraw(TObject*, TcxCanvas* ACanvas, TcxTreeListEditCellViewInfo*, bool&) {
    TFont F;
    F.Assign(&ACanvas->GetFont());
    F.SetStyle(TFontStyles{fsBold});
    F.SetColor(clRed);
    ACanvas->SetFont(F);
  }
  // Rows are dropped on folder rows only.
  void KmlDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState, bool& Accept) {
    auto* T = static_cast<TcxTreeList*>(Sender);
    TcxTreeListNode* N = T->GetNodeAt(X, Y);
    Accept = Source == Sender && N && N->Data == reinterpret_cast<void*>(1);
  }
  void KmlDragDrop(TObject*, TObject*, int, int) { Log.push_back("drop"); }
  // The tags view applies an edit to every selected row.
  void TagsEdited(TObject* Sender, TcxTreeListColumn* C) {
    auto* T = static_cast<TcxTreeList*>(Sender);
    const Variant V = T->GetFocusedNode()->GetValue(C->ItemIndex());
    for (int I = 0; I < T->GetSelectionCount(); ++I) T->GetSelection(I)->SetValue(C->ItemIndex(), V);
  }
  // The vertex list shows row numbers.
  void VertexRowNumber(TcxTreeListColumn*, TcxTreeListNode* N, String& AText) { AText = std::to_string(N->Index() + 1); }
  void VertexValueChanged(TObject*, TcxTreeListColumn* C) { Log.push_back("value " + C->Caption()->GetText()); }

  // A shown tree list without columns at a place of the form.
  TcxTreeList* PlaceTree(int X, int Y, int W, int H) {
    if (!Form) {
      Form = MakeForm(0, 0, 520, 420);
      Form->Show();
    }
    auto* T = new TcxTreeList(Form);
    T->SetParent(Form);
    T->SetBounds(X, Y, W, H);
    Pump();
    return T;
  }

  // The four tree lists of the application, set up as its forms set them up.
  TcxTreeList* MakeProjectList(TcxTreeList* T) {
    T->OptionsView()->SetHeaders(false);
    T->OptionsView()->SetShowRoot(false);
    T->OptionsView()->SetColumnAutoWidth(true);
    T->OptionsBehavior()->SetSorting(false);
    T->OptionsData()->SetDeleting(false);
    TcxTreeListColumn* Built = T->CreateColumn();
    static_cast<TcxItemDataBinding*>(Built->DataBinding())->SetValueType("Boolean");
    Built->SetVisible(false);
    TcxTreeListColumn* File = T->CreateColumn();
    File->SetPropertiesClass(TcxTextEditProperties::StaticClass());
    File->Caption()->SetText("Filename");
    File->Options()->SetEditing(false);
    T->OnFocusedNodeChanged = TcxTreeListFocusedChangedEvent(this, &TreeListFormsTest::ProjectFocused);
    // Rows are added with the focus handler detached.
    const TcxTreeListFocusedChangedEvent Saved = T->OnFocusedNodeChanged;
    T->OnFocusedNodeChanged = nullptr;
    for (const char* F : {"C:\\Scenery\\Lakeside.kml", "C:\\Scenery\\Airfield.kml", "C:\\Scenery\\lakes.kml"}) {
      TcxTreeListNode* N = T->Add();
      N->SetValue(Built->GetItemIndex(), Variant(true));
      N->SetValue(File->GetItemIndex(), Variant(String(F)));
      N->SetFocused(true);
    }
    T->OnFocusedNodeChanged = Saved;
    return T;
  }

  TcxTreeList* MakeKmlTree(TcxTreeList* T) {
    const std::vector<TKmlItem> Kml = ReadKml(std::string(BX_SOURCE_DIR) + "/samples/project/Lakeside.kml");
    T->LookAndFeel()->SetNativeStyle(true);
    T->OptionsView()->SetColumnAutoWidth(true);
    T->OptionsView()->SetShowEditButtons(ecsbFocused);
    T->OptionsSelection()->SetMultiSelect(true);
    T->OptionsSelection()->SetHideFocusRect(false);
    T->OptionsBehavior()->SetImmediateEditor(false);
    T->OptionsBehavior()->SetSorting(false);
    T->OptionsCustomizing()->SetColumnMoving(false);
    T->SetDragMode(dmAutomatic);
    T->DeleteAllColumns();
    EXPECT_EQ(T->GetColumnCount(), 0);
    for (const char* C : {"name", "description"}) {
      TcxTreeListColumn* Col = T->CreateColumn();
      Col->Caption()->SetText(C);
      Col->SetPropertiesClass(String(C) == "name" ? TcxTextEditProperties::StaticClass()
                                                  : TcxComboBoxProperties::StaticClass());
    }
    // The description offers the tags: a sorted list of 20 rows that also takes free text.
    auto* Tags = static_cast<TcxComboBoxProperties*>(T->GetColumn(1)->Properties());
    Tags->SetDropDownListStyle(lsEditList);
    Tags->SetDropDownRows(20);
    Tags->SetSorted(true);
    for (const char* Tag : {"Road_2Lane", "Freeway", "Lake"}) Tags->Items()->Add(Tag);
    T->OnCustomDrawCell = TcxTreeListCustomDrawCellEvent(this, &TreeListFormsTest::KmlCustomDraw);
    T->OnEditing = TcxTreeListEditingEvent(this, &TreeListFormsTest::KmlEditing);
    T->OnEdited = TcxTreeListColumnChangedEvent(this, &TreeListFormsTest::KmlEdited);
    T->OnSelectionChanged = TNotifyEvent(this, &TreeListFormsTest::KmlSelectionChanged);
    T->OnKeyDown = TKeyEvent(this, &TreeListFormsTest::KmlKeyDown);
    T->OnDragOver = TDragOverEvent(this, &TreeListFormsTest::KmlDragOver);
    T->OnDragDrop = TDragDropEvent(this, &TreeListFormsTest::KmlDragDrop);
    // The rows in one update, as the tree view builds them.
    T->BeginUpdate();
    AddKml(T, Kml, nullptr);
    T->EndUpdate();
    T->FullExpand();
    return T;
  }

  TcxTreeList* MakeTagsView(TcxTreeList* T) {
    T->OptionsSelection()->SetMultiSelect(true);
    T->OptionsCustomizing()->SetColumnMoving(false);
    for (const char* C : {"tag", "description", "feature", "guid"}) {
      TcxTreeListColumn* Col = T->CreateColumn();
      Col->Caption()->SetText(C);
      Col->SetPropertiesClass(String(C) == "feature" ? TcxComboBoxProperties::StaticClass()
                                                     : TcxTextEditProperties::StaticClass());
    }
    // The feature types as a fixed list.
    auto* Features = static_cast<TcxComboBoxProperties*>(T->GetColumn(2)->Properties());
    Features->SetDropDownListStyle(lsFixedList);
    for (const char* F : {"Road", "Water", "Exclusion"}) Features->Items()->Add(F);
    T->OnEdited = TcxTreeListColumnChangedEvent(this, &TreeListFormsTest::TagsEdited);
    T->OptionsBehavior()->SetImmediateEditor(false);
    T->BeginUpdate();
    for (const char* Tag : {"road", "lake", "apron", "forest"}) {
      TcxTreeListNode* N = T->Add();
      N->SetValue(0, Variant(String(Tag)));
      N->SetValue(2, Variant(String("Road")));
    }
    T->EndUpdate();
    return T;
  }

  TcxTreeList* MakeVertexList(TcxTreeList* T, int ACount) {
    T->OptionsView()->SetGridLines(tlglBoth);
    T->OptionsView()->SetShowRoot(false);
    T->OptionsData()->SetEditing(false);
    const char* Names[] = {"#", "Longitude", "Latitude", "Altitude"};
    for (int I = 0; I < 4; ++I) {
      TcxTreeListColumn* Col = T->CreateColumn();
      Col->SetPropertiesClass(TcxTextEditProperties::StaticClass());
      Col->Caption()->SetText(Names[I]);
      static_cast<TcxItemDataBinding*>(Col->DataBinding())->SetValueType(I == 0 ? "Integer" : "Float");
    }
    T->GetColumn(0)->OnGetDisplayText = TcxTreeListGetDisplayTextEvent(this, &TreeListFormsTest::VertexRowNumber);
    T->OnEditValueChanged = TcxTreeListColumnChangedEvent(this, &TreeListFormsTest::VertexValueChanged);
    T->BeginUpdate();
    for (int I = 0; I < ACount; ++I) {
      TcxTreeListNode* N = T->Add();
      N->SetValue(0, Variant(Integer(I)));
      N->SetValue(1, Variant(8.5800123 + I * 0.001));
      N->SetValue(2, Variant(47.29 + I * 0.001));
      N->SetValue(3, Variant(double(I)));
    }
    T->EndUpdate();
    T->ApplyBestFit();
    return T;
  }

  static void AddKml(TcxTreeList* T, const std::vector<TKmlItem>& AItems, TcxTreeListNode* AParent) {
    for (const TKmlItem& I : AItems) {
      TcxTreeListNode* N = AParent ? AParent->AddChild() : T->Add();
      N->SetValue(0, Variant(I.Name));
      N->SetValue(1, Variant(I.Description));
      N->Data = reinterpret_cast<void*>(I.Folder ? 1 : 2);
      AddKml(T, I.Children, N);
    }
  }
};

TEST_F(TreeListFormsTest, ProjectList) {
  TcxTreeList* T = MakeProjectList(PlaceTree(10, 10, 300, 200));
  TcxTreeListColumn* File = T->GetColumn(1);
  Pump();
  EXPECT_TRUE(Log.empty());
  // Every row shows its file name: rows added one by one keep the pictures of their cells.
  for (int I = 0; I < 3; ++I) {
    TcxTreeListEditCellViewInfo* Cell = T->ViewInfo()->NodesViewInfo()->Row(I)->Cells[0];
    ASSERT_NE(Cell->EditViewInfo, nullptr) << I;
    const TRect R = Cell->ContentRect;
    const TPoint Ground = At(T, R.right - 3, (R.top + R.bottom) / 2);
    const uint32_t Bg = ScreenPixel(Ground.x, Ground.y) & 0xFFFFFF;
    int Ink = 0;
    for (int Y = R.top; Y < R.bottom; ++Y)
      for (int X = R.left; X < R.left + 60; ++X) {
        const TPoint P = At(T, X, Y);
        if ((ScreenPixel(P.x, P.y) & 0xFFFFFF) != Bg) ++Ink;
      }
    EXPECT_GT(Ink, 10) << I;
  }
  // The build reads the rows in record order.
  ASSERT_EQ(T->GetCount(), 3);
  EXPECT_EQ(VarToStr(T->Nodes()->GetAbsoluteItem(1)->GetValue(File->GetItemIndex())), "C:\\Scenery\\Airfield.kml");
  EXPECT_EQ(T->VisibleColumnCount(), 1);
  // The only shown column fills the width.
  EXPECT_GE(File->GetRealWidth() + T->OptionsView()->IndicatorWidth(), T->ClientWidth() - 20);
  EXPECT_EQ(T->FindNodeByText("Lakeside", File), T->GetItem(0));
  EXPECT_EQ(T->FindNodeByText("lakeside", File), nullptr);
  // Clicking a row focuses it; the file name is not editable.
  ClickAt(T, CellCenter(T, T->GetItem(1), 0));
  EXPECT_EQ(Log.back(), "focused C:\\Scenery\\Airfield.kml");
  EXPECT_FALSE(File->CanEdit());
  Key(VK_DELETE, TShiftState{ssCtrl});
  EXPECT_EQ(T->GetCount(), 3);
  // The application deletes the focused row itself.
  T->GetFocusedNode()->Delete();
  Pump();
  EXPECT_EQ(T->GetCount(), 2);
  EXPECT_EQ(T->AbsoluteCount(), T->DataController()->GetRecordCount());
}

TEST_F(TreeListFormsTest, KmlTree) {
  TcxTreeList* T = MakeKmlTree(PlaceTree(10, 10, 360, 300));
  ASSERT_GT(T->GetCount(), 0);
  EXPECT_EQ(T->GetColumnCount(), 2);
  Pump();
  TcxTreeListNode* Roads = T->GetItem(0);
  EXPECT_EQ(Text(Roads), "Straßen");
  EXPECT_EQ(Children(Roads), "Seestraße,Dorfgasse");
  EXPECT_EQ(VarToStr(Roads->GetValue(1)), "Road_2Lane");
  // A click focuses; a second click on the focused cell edits.
  TcxTreeListNode* Lake = Roads->GetFirstChild();
  ClickAt(T, CellCenter(T, Lake, 0));
  EXPECT_EQ(T->GetFocusedNode(), Lake);
  EXPECT_FALSE(T->Controller()->EditingController()->IsEditing());
  Wait(600);
  ClickAt(T, CellCenter(T, Lake, 0));
  Wait(600);
  if (T->Controller()->EditingController()->IsEditing()) {
    EXPECT_NE(std::find(Log.begin(), Log.end(), "editing name"), Log.end());
    Key(VK_ESCAPE);
  }
  // Shift and Ctrl clicks, then Ctrl+A through the key handler.
  Log.clear();
  ClickAt(T, CellCenter(T, Roads->GetNextSibling(), 0), TShiftState{ssShift});
  EXPECT_EQ(T->GetSelectionCount(), 3);
  ClickAt(T, CellCenter(T, Roads->GetLastChild(), 0), TShiftState{ssCtrl});
  EXPECT_EQ(T->GetSelectionCount(), 2);
  EXPECT_FALSE(Log.empty());
  Key('A', TShiftState{ssCtrl});
  EXPECT_EQ(T->GetSelectionCount(), T->AbsoluteCount());
  // The selected placemark rows go onto a folder row only.
  ClickAt(T, CellCenter(T, Lake, 0));
  ClickAt(T, CellCenter(T, Lake->GetNextSibling(), 0), TShiftState{ssCtrl});
  ASSERT_EQ(T->GetSelectionCount(), 2);
  TcxTreeListNode* Motorway = Roads->GetNextSibling();
  const TPoint OnFolder = CellCenter(T, Motorway, 0), OnPlacemark = CellCenter(T, Motorway->GetFirstChild(), 0);
  bool Accept = false;
  T->OnDragOver(T, T, OnPlacemark.x, OnPlacemark.y, dsDragMove, Accept);
  EXPECT_FALSE(Accept);
  T->OnDragOver(T, T, OnFolder.x, OnFolder.y, dsDragMove, Accept);
  EXPECT_TRUE(Accept);
  TDragObject* Drag = nullptr;
  T->Controller()->StartDrag(Drag);
  T->DragDrop(T, OnFolder.x, OnFolder.y);
  EXPECT_NE(std::find(Log.begin(), Log.end(), "drop"), Log.end());
  EXPECT_EQ(Roads->Count(), 0);
  EXPECT_EQ(Motorway->GetLastChild(), Lake);
  // Expand and collapse all.
  T->FullCollapse();
  Pump();
  EXPECT_EQ(T->Nodes()->GetVisibleCount(), T->GetCount());
  T->FullExpand();
  Pump();
  EXPECT_EQ(T->Nodes()->GetVisibleCount(), T->AbsoluteCount());
}

TEST_F(TreeListFormsTest, TagsView) {
  TcxTreeList* T = MakeTagsView(PlaceTree(10, 10, 420, 200));
  Pump();
  EXPECT_FALSE(T->GetColumn(0)->CanMoving());
  const TRect H = T->GetColumn(0)->ViewInfo()->Header->DisplayRect;
  ClickAt(T, TPoint{H.left + 8, (H.top + H.bottom) / 2});
  EXPECT_EQ(Children(T->Nodes()->Root()), "apron,forest,lake,road");
  // An edit of the focused row goes to every selected row.
  ClickAt(T, CellCenter(T, T->GetItem(0), 2));
  ClickAt(T, CellCenter(T, T->GetItem(2), 2), TShiftState{ssCtrl});
  T->GetItem(2)->SetValue(2, Variant(String("Water")));
  T->OnEdited(T, T->GetColumn(2));
  EXPECT_EQ(VarToStr(T->GetItem(0)->GetValue(2)), "Water");
  EXPECT_EQ(VarToStr(T->GetItem(1)->GetValue(2)), "Road");
}

TEST_F(TreeListFormsTest, VertexList) {
  TcxTreeList* T = MakeVertexList(PlaceTree(10, 10, 420, 200), 50);
  Pump();
  EXPECT_EQ(T->GetItem(4)->GetText(0), "5");
  EXPECT_GE(T->GetColumn(1)->Width(), 40);
  EXPECT_LT(T->GetColumn(0)->Width(), T->GetColumn(1)->Width());
  // No editing: a click only focuses.
  ClickAt(T, CellCenter(T, T->GetItem(1), 2));
  Wait(600);
  EXPECT_FALSE(T->Controller()->EditingController()->IsEditing());
  // The vertex editor's variant edits are written to the nodes.
  T->GetItem(1)->SetValue(2, Variant(47.5));
  EXPECT_DOUBLE_EQ(T->GetItem(1)->GetValue(2).AsDouble(), 47.5);
}

// The four tree lists of the application side by side: the project list (no headers, the file
// names, the focused row), the KML tree (native look, folders with their placemarks, bold red
// texts), the tags view (four columns, sorted by tag) and the vertex list (grid lines, row
// numbers, best-fit widths).
TEST_F(TreeListFormsTest, TheFourConfigurationsMatchTheReference) {
  Form = MakeForm(0, 0, 760, 520);
  Form->SetColor(clBtnFace);
  Form->Show();
  MakeProjectList(PlaceTree(10, 10, 360, 110));

  TcxTreeList* Kml = MakeKmlTree(PlaceTree(380, 10, 360, 240));
  TcxTreeList* Tags = MakeTagsView(PlaceTree(10, 260, 360, 140));
  Tags->GetColumn(0)->SetSortOrder(soAscending);
  MakeVertexList(PlaceTree(380, 260, 360, 220), 12);
  Pump();
  Kml->SetFocus();
  Kml->GetItem(0)->GetFirstChild()->SetFocused(true);
  Pump();
  ExpectScreenMatchesReference("tests/ui/grids", "ui_grids", "cxTreeListConfigurations");
}

}  // namespace
}  // namespace tltest
