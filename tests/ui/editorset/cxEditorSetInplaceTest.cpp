// The editor set in a grid, as the main window uses it: the KML tree's tag column (a sorted edit
// list of 20 rows with an empty entry), the tags view's feature column (a fixed list of the 17
// feature names), and property rows with a check box ("True"/"False", unset values inactive) and
// a combo box that accepts only its items.

#include <algorithm>

#include "DropDownTestUtil.h"
#include "ui/editors/InplaceTestGrid.h"
#include "ui/editorset/cxCheckBoxEdit.h"

using namespace ddtest;
using edittest::TTestGrid;

namespace {

using EditorSetInplaceTest = DropDownTest;

const char* const FeatureNames[] = {"PolygonHole", "Road",        "Railroad",     "Shoreline", "Powerline",
                                    "Stream",      "WaterPolygon", "Exclusion",    "Library",   "Bridge",
                                    "Freeway",     "Trail",        "Utility",      "Park",      "Airport",
                                    "LandClass",   "WaterClass"};

TTestGrid* MakeGrid(DropDownTest* ATest, TForm* AForm, TcxCustomEditProperties* AColumn, std::vector<String> ACells) {
  auto* Grid = new TTestGrid(AForm, AColumn);
  Grid->SetParent(AForm);
  Grid->SetBounds(10, 10, 200, 5 * TTestGrid::RowHeight);
  Grid->Cells = std::move(ACells);
  return Grid;
}

class GridFixture : public EditorSetInplaceTest {
protected:
  TTestGrid* Grid(TcxCustomEditProperties* AColumn, std::vector<String> ACells) {
    Form = MakeForm(0, 0, 500, 500);
    Form->Show();
    TTestGrid* G = MakeGrid(this, Form, AColumn, std::move(ACells));
    G->SetFocus();
    Pump();
    return G;
  }
  void ClickCell(TTestGrid* G, int ARow, int AX = 10) {
    const TPoint P = G->ClientToScreen(TPoint{AX, ARow * TTestGrid::RowHeight + 8});
    InjectClick(P.x, P.y);
    Pump();
  }
};

TEST_F(GridFixture, TagColumnCompletesPicksAndTakesFreeText) {
  auto* Tags = new TcxComboBoxProperties(nullptr);
  Tags->SetSorted(true);
  Tags->SetDropDownRows(20);
  Tags->SetDropDownListStyle(lsEditList);
  for (const char* T : {"Runway", "", "Apron", "Taxiway", "Hangar"}) Tags->Items()->Add(T);
  EXPECT_EQ(Tags->Items()->Get(0), "");  // the empty entry sorts first
  TTestGrid* G = Grid(Tags, {"Apron", "", "Hangar"});
  // Completion by typing into a cell, posted by Enter.
  ClickCell(G, 1);
  auto* C = dynamic_cast<TcxCustomComboBox*>(G->Editor());
  ASSERT_NE(C, nullptr);
  Type("ta");
  EXPECT_EQ(C->Text(), "Taxiway");
  Key(VK_RETURN);  // takes the list's row and closes it
  Key(VK_RETURN);  // ends the edit
  EXPECT_EQ(G->Cells[1], "Taxiway");
  // A pick from the list.
  ClickCell(G, 0);
  Key(VK_F4);
  ASSERT_TRUE(G->Editor() && static_cast<TcxCustomComboBox*>(G->Editor())->DroppedDown());
  EXPECT_EQ(static_cast<TcxCustomComboBox*>(G->Editor())->ListBox()->Items()->Count(), 5);
  Key(VK_DOWN);
  Key(VK_RETURN);
  Key(VK_RETURN);
  EXPECT_EQ(G->Cells[0], "Hangar");
  // Free text.
  ClickCell(G, 2);
  static_cast<TcxCustomComboBox*>(G->Editor())->SelectAll();
  Type("Helipad");
  EXPECT_EQ(G->Editor() ? static_cast<TcxCustomComboBox*>(G->Editor())->Text() : String(), "Helipad");
  if (G->Editor() && static_cast<TcxCustomComboBox*>(G->Editor())->DroppedDown()) Key(VK_RETURN);
  Key(VK_RETURN);
  EXPECT_EQ(G->Cells[2], "Helipad");
}

TEST_F(GridFixture, FeatureColumnShowsSeventeenRowsAndRefusesOtherText) {
  auto* Features = new TcxComboBoxProperties(nullptr);
  Features->SetSorted(true);
  Features->SetDropDownRows(20);
  Features->SetDropDownListStyle(lsFixedList);
  for (const char* F : FeatureNames) Features->Items()->Add(F);
  TTestGrid* G = Grid(Features, {"Road", "Stream"});
  ClickCell(G, 0);
  auto* C = dynamic_cast<TcxCustomComboBox*>(G->Editor());
  ASSERT_NE(C, nullptr);
  Key(VK_F4);
  ASSERT_TRUE(C->DroppedDown());
  TcxCustomComboBoxListBox* L = C->ListBox();
  EXPECT_EQ(L->ClientHeight(), 17 * L->MeasureItemHeight(-1));
  EXPECT_FALSE(L->VScrollBar()->Visible());
  Key(VK_ESCAPE);
  Type("z");  // no feature starts with it
  EXPECT_EQ(C->Text(), "Road");
  Type("w");
  EXPECT_EQ(C->Text(), "WaterClass");
  if (C->DroppedDown()) Key(VK_RETURN);
  Key(VK_RETURN);
  EXPECT_EQ(G->Cells[0], "WaterClass");
}

// The grid moves between cells on the keys its editor's container sees first; an in-place combo
// with its list open keeps keys with Alt or Ctrl and the non-character keys (Tab, Esc, F keys)
// for itself, and hands the rest on as when it is closed.
TEST_F(GridFixture, AnOpenListKeepsNavigationKeysFromTheGrid) {
  auto* Features = new TcxComboBoxProperties(nullptr);
  Features->SetDropDownListStyle(lsEditList);
  for (const char* F : FeatureNames) Features->Items()->Add(F);
  TTestGrid* G = Grid(Features, {"Road", "Stream"});
  ClickCell(G, 0);
  auto* C = dynamic_cast<TcxCustomComboBox*>(G->Editor());
  ASSERT_NE(C, nullptr);
  struct TSeen {
    std::vector<uint16_t> Keys;
    void Down(TObject*, uint16_t& Key, TShiftState) { Keys.push_back(Key); }
  } Seen;
  C->OnKeyDown = TKeyEvent(&Seen, &TSeen::Down);
  struct TCase {
    const char* What;
    bool Open;
    UINT Modifier;  // held (0: none)
    UINT Key;
    bool SeenByContainer;
  };
  const TCase Cases[] = {
      {"closed: Tab", false, 0, VK_TAB, true},
      {"closed: Ctrl+C", false, VK_CONTROL, 'C', true},
      {"open: a letter", true, 0, 'X', true},
      {"open: Tab", true, 0, VK_TAB, false},
      {"open: Ctrl+C", true, VK_CONTROL, 'C', false},
      {"open: Shift+Home", true, VK_SHIFT, VK_HOME, true},
      {"open: F2", true, 0, VK_F2, true},
      {"open: Delete (above 32, below 256)", true, 0, VK_DELETE, true},
      {"open: Alt+Left", true, VK_MENU, VK_LEFT, false},
  };
  for (const TCase& T : Cases) {
    SCOPED_TRACE(T.What);
    if (!G->Editor()) {
      ClickCell(G, 0);
      C = static_cast<TcxCustomComboBox*>(G->Editor());
      C->OnKeyDown = TKeyEvent(&Seen, &TSeen::Down);
    }
    if (T.Open != C->DroppedDown()) Key(VK_F4);
    ASSERT_EQ(C->DroppedDown(), T.Open);
    Seen.Keys.clear();
    if (T.Modifier) InjectKey(T.Modifier, true);
    InjectKey(T.Key, true);
    Pump();
    EXPECT_EQ(std::count(Seen.Keys.begin(), Seen.Keys.end(), uint16_t(T.Key)) == 1, T.SeenByContainer);
    InjectKey(T.Key, false);
    if (T.Modifier) InjectKey(T.Modifier, false);
    Pump();
    if (G->Editor() && C->DroppedDown()) Key(VK_ESCAPE);
  }
}

TEST_F(GridFixture, CheckBoxPropertyRowsToggleAndPostText) {
  auto* Check = new TcxCheckBoxProperties(nullptr);
  Check->SetNullStyle(nssInactive);
  Check->SetValueChecked(Variant("True"));
  Check->SetValueUnchecked(Variant("False"));
  TTestGrid* G = Grid(Check, {"True", "False", "", "maybe"});
  // Boolean values read as the texts; an empty or foreign value shows the inactive box.
  EXPECT_EQ(Check->GetStateByValue(Variant(true)), cbsChecked);
  EXPECT_EQ(Check->GetStateByValue(Variant(String("maybe"))), cbsGrayed);
  // A click on the glyph toggles and posts text.
  ClickCell(G, 0, 10);
  auto* Box = dynamic_cast<TcxCustomCheckBox*>(G->Editor());
  ASSERT_NE(Box, nullptr);
  G->EndEdit();
  EXPECT_EQ(G->Cells[0], "False");
  ClickCell(G, 1, 10);
  G->EndEdit();
  EXPECT_EQ(G->Cells[1], "True");
  // The unset and foreign values become a state value when toggled.
  ClickCell(G, 3, 10);
  G->EndEdit();
  EXPECT_TRUE(G->Cells[3] == "True" || G->Cells[3] == "False") << G->Cells[3];
}

// Space typed into the grid activates the cell's check box with the character alone, which
// toggles it; inside the active box Space toggles on its release. Each press toggles once.
TEST_F(GridFixture, SpaceTogglesACheckBoxCellOncePerPress) {
  auto* Check = new TcxCheckBoxProperties(nullptr);
  Check->SetValueChecked(Variant("True"));
  Check->SetValueUnchecked(Variant("False"));
  TTestGrid* G = Grid(Check, {"False", "True"});
  Key(VK_SPACE);
  auto* Box = dynamic_cast<TcxCustomCheckBox*>(G->Editor());
  ASSERT_NE(Box, nullptr);
  EXPECT_EQ(Box->State(), cbsChecked);
  for (TcxCheckBoxState Expected : {cbsUnchecked, cbsChecked}) {
    InjectKey(VK_SPACE, true);
    Pump();
    EXPECT_EQ(Box->ViewInfo()->GlyphState, cgsPressed);
    InjectKey(VK_SPACE, false);
    Pump();
    EXPECT_EQ(Box->State(), Expected);
  }
  G->EndEdit();
  EXPECT_EQ(G->Cells[0], "True");
}

TEST_F(GridFixture, ImageComplexityRowAcceptsOnlyItsItems) {
  auto* Complexity = new TcxComboBoxProperties(nullptr);
  Complexity->SetDropDownListStyle(lsEditFixedList);
  for (const char* I : {"VERY_SPARSE", "SPARSE", "NORMAL", "DENSE", "VERY_DENSE", "EXTREMELY_DENSE"})
    Complexity->Items()->Add(I);
  TTestGrid* G = Grid(Complexity, {"NORMAL"});
  ClickCell(G, 0);
  auto* C = dynamic_cast<TcxCustomComboBox*>(G->Editor());
  ASSERT_NE(C, nullptr);
  C->SelectAll();
  Type("DX");  // "X" extends no item
  EXPECT_EQ(C->Text(), "DENSE");
  Key(VK_RETURN);
  Key(VK_RETURN);
  EXPECT_EQ(G->Cells[0], "DENSE");
}

}  // namespace

namespace {

TEST_F(GridFixture, AListSizedInACellKeepsItsSizeInTheColumnsEditDataOnly) {
  auto* Tags = new TcxComboBoxProperties(nullptr);
  Tags->SetDropDownSizeable(true);
  for (const char* T : {"Apron", "Hangar", "Runway", "Taxiway", "Tower", "Gate"}) Tags->Items()->Add(T);
  TTestGrid* G = Grid(Tags, {"Apron", "Gate"});
  ClickCell(G, 0);
  auto* C = dynamic_cast<TcxCustomComboBox*>(G->Editor());
  ASSERT_NE(C, nullptr);
  Key(VK_F4);
  ASSERT_TRUE(C->DroppedDown());
  TcxCustomEditPopupWindow* W = C->PopupWindow();
  const TRect Grip = W->ViewInfo()->SizeGripSizingRect;
  const TPoint From = W->ClientToScreen(TPoint{(Grip.left + Grip.right) / 2, (Grip.top + Grip.bottom) / 2});
  InjectMouseMove(From.x, From.y);
  InjectMouseButton(0, true);
  InjectMouseMove(From.x + 50, From.y);
  InjectMouseButton(0, false);
  Pump();
  const int Width = W->Width();
  Key(VK_ESCAPE);
  TcxCustomDropDownEditData* Data = C->DropDownEditData();
  ASSERT_NE(Data, nullptr);
  EXPECT_TRUE(Data->SizedByUser);
  EXPECT_EQ(Data->PopupWidth, Width);
  EXPECT_EQ(Tags->PopupWidth(), 0);
  EXPECT_EQ(C->ActiveProperties()->PopupWidth(), 0);
  // The next cell's list opens at that size.
  Key(VK_RETURN);
  ClickCell(G, 1);
  Key(VK_F4);
  EXPECT_EQ(static_cast<TcxCustomComboBox*>(G->Editor())->PopupWindow()->Width(), Width);
}

}  // namespace
