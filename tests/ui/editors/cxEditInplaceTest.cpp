// In-place editing: the list of in-place editors, activation by a key and by the mouse, the
// double click after an activation, deactivation and posting into the grid.

#include <gtest/gtest.h>

#include "InplaceTestGrid.h"

using namespace edittest;

namespace {

class InplaceTest : public EditTest {
protected:
  void SetUp() override {
    EditTest::SetUp();
    Application().OnException = TExceptionEvent(this, &InplaceTest::Shown);
  }
  void TearDown() override {
    Application().OnException = TExceptionEvent();
    EditTest::TearDown();
  }
  void Shown(TObject*, const Exception& E) { Errors.push_back(E.Message()); }
  TTestGrid* MakeGrid() {
    Form = MakeForm(0, 0, 400, 300);
    Grid = new TTestGrid(Form);
    Grid->SetParent(Form);
    Grid->SetBounds(40, 30, 200, 4 * TTestGrid::RowHeight);
    Form->Show();
    Grid->SetFocus();
    Pump();
    return Grid;
  }
  TTestGrid* Grid = nullptr;
  std::vector<String> Errors;
};

struct TCounter {
  int N = 0;
  void Hit(TObject*) { ++N; }
};

TEST_F(InplaceTest, OneEditorPerSettingsObjectTakingACopySilently) {
  TcxInplaceEditList List;
  TTestEditProperties A(nullptr), B(nullptr);
  TCounter Changes;
  A.OnChange = TNotifyEvent(&Changes, &TCounter::Hit);
  A.OnEditValueChanged = TNotifyEvent(&Changes, &TCounter::Hit);
  A.SetReadOnly(true);
  TcxCustomEdit* E = List.EditorForProperties(&A);
  EXPECT_TRUE(E->IsInplace());
  EXPECT_FALSE(E->Visible());
  EXPECT_EQ(E->ClassType(), TTestEdit::StaticClass());
  EXPECT_TRUE(E->Properties()->GetReadOnly());
  A.SetReadOnly(false);
  EXPECT_EQ(List.EditorForProperties(&A), E);  // the same editor, copied into again
  EXPECT_FALSE(E->Properties()->GetReadOnly());
  EXPECT_NE(List.EditorForProperties(&B), E);
  EXPECT_EQ(List.Count(), 2);
  EXPECT_EQ(Changes.N, 0);
  // The copy's events are the column's: applied values still report.
  E->SetEditValue(Variant("x"));
  EXPECT_EQ(Changes.N, 2);
  // Discarding settings without an editor does nothing; with one frees it.
  TTestEditProperties None(nullptr);
  List.DiscardEditor(&None);
  EXPECT_EQ(List.Count(), 2);
  List.DiscardEditor(&B);
  EXPECT_EQ(List.Count(), 1);
}

TEST_F(InplaceTest, SettingsThatGoTakeTheirEditorWithThem) {
  TcxInplaceEditList List;
  auto Old = std::make_unique<TTestEditProperties>(nullptr);
  TcxCustomEdit* E = List.EditorForProperties(Old.get());
  TcxObjectLinkScope Link(E);
  Old.reset();
  EXPECT_EQ(List.Count(), 0);
  EXPECT_FALSE(Link.Alive());
  // New settings, wherever they live, get an editor of their own class.
  struct TOther : TcxCustomEditProperties {
    using TcxCustomEditProperties::TcxCustomEditProperties;
  };
  TOther Other(nullptr);
  EXPECT_EQ(List.EditorForProperties(&Other)->ClassType(), TcxCustomEdit::StaticClass());
}

TEST_F(InplaceTest, ATypedCharacterActivatesTheEditorAndIsItsFirstInput) {
  MakeGrid();
  InjectChar('q');
  Pump();
  ASSERT_NE(Grid->Editor(), nullptr);
  auto* E = static_cast<TTestEdit*>(Grid->Editor());
  EXPECT_TRUE(E->Visible());
  EXPECT_TRUE(E->Focused());
  EXPECT_EQ(E->Inner()->Text(), "q");  // the cell's text was selected and replaced
  EXPECT_TRUE(E->EditModified());
  InjectText("uit");
  InjectKeyPress(VK_DOWN);  // the grid ends the edit
  Pump();
  EXPECT_EQ(Grid->Editor(), nullptr);
  EXPECT_EQ(Grid->Cells[0], "quit");
  EXPECT_TRUE(Grid->Focused());
}

TEST_F(InplaceTest, AClickActivatesAndASecondOneIsADoubleClick) {
  MakeGrid();
  const TPoint P = At(Grid, 30, 2 * TTestGrid::RowHeight + 5);
  InjectClick(P.x, P.y);
  Pump();
  ASSERT_NE(Grid->Editor(), nullptr);
  auto* E = static_cast<TTestEdit*>(Grid->Editor());
  EXPECT_EQ(Grid->EditRow(), 2);
  EXPECT_EQ(E->Inner()->Text(), "gamma");
  EXPECT_TRUE(E->DoubleClickTimer()->Enabled());
  TCounter Double;
  E->OnDblClick = TNotifyEvent(&Double, &TCounter::Hit);
  // The second press reaches the editor's own window (the inner edit is not under this point).
  E->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
  E->Perform(WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
  EXPECT_EQ(Double.N, 1);
  EXPECT_FALSE(E->DoubleClickTimer()->Enabled());
  // Once the timer ran out, a press is a press.
  E->DoubleClickTimer()->SetEnabled(true);
  Wait(GetDoubleClickTime() + 50);
  E->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
  E->Perform(WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
  EXPECT_EQ(Double.N, 1);
}

TEST_F(InplaceTest, TheClickPointKeepsItsSign) {
  MakeGrid();
  TcxCustomEdit* E = Grid->PrepareEditor(1);
  E->SetBounds(60, TTestGrid::RowHeight, 100, TTestGrid::RowHeight);
  std::vector<TPoint> Presses;
  struct THost {
    std::vector<TPoint>* Presses;
    void Down(TObject*, TMouseButton, TShiftState, int X, int Y) { Presses->push_back(TPoint{X, Y}); }
  } Host{&Presses};
  E->OnMouseDown = TMouseEvent(&Host, &THost::Down);
  TcxCustomEditData* Data = nullptr;
  // Left of the editor: a negative x must stay in x.
  E->ActivateInplaceByMouse(TShiftState{ssLeft}, 20, TTestGrid::RowHeight + 7, Data);
  ASSERT_EQ(Presses.size(), 1u);
  EXPECT_EQ(Presses[0].x, -40);
  EXPECT_EQ(Presses[0].y, 7);
}

TEST_F(InplaceTest, InvalidInputRefusesDeactivation) {
  MakeGrid();
  struct THandler {
    void Validate(TObject*, Variant& V, String& Text, bool& Error) {
      Error = VarToStr(V) == "bad";
      Text.clear();  // refuse without an error box
    }
  } H;
  Grid->Column->OnValidate = TcxEditValidateEvent(&H, &THandler::Validate);
  const TPoint P = At(Grid, 30, 5);
  InjectClick(P.x, P.y);
  Pump();
  auto* E = static_cast<TTestEdit*>(Grid->Editor());
  ASSERT_NE(E, nullptr);
  E->Inner()->SelectAll();
  InjectText("bad");
  InjectKeyPress(VK_DOWN);
  Pump();
  EXPECT_EQ(Grid->Refusals, 1);
  EXPECT_EQ(Grid->Editor(), E);
  EXPECT_TRUE(E->Focused());
  EXPECT_EQ(Grid->Cells[0], "alpha");
  E->Inner()->SelectAll();
  InjectText("good");
  InjectKeyPress(VK_DOWN);
  Pump();
  EXPECT_EQ(Grid->Editor(), nullptr);
  EXPECT_EQ(Grid->Cells[0], "good");
  EXPECT_TRUE(Errors.empty());
}

TEST_F(InplaceTest, AFailingPostKeepsTheChangeAndShowsTheError) {
  MakeGrid();
  TcxCustomEdit* E = Grid->PrepareEditor(0);
  TcxCustomEditData* Data = nullptr;
  E->ActivateInplace(Data);
  struct THost {
    void Post(TObject*) { throw Exception("The row is locked"); }
  } Host;
  E->OnPostEditValue = TNotifyEvent(&Host, &THost::Post);
  E->SetPendingChange(true);
  E->CommitEditValue(false);  // the grid goes on
  EXPECT_EQ(Errors, (std::vector<String>{"The row is locked"}));
  EXPECT_TRUE(E->EditModified());
  EXPECT_FALSE(E->IsPosting());
}

TEST_F(InplaceTest, InPlaceChangeEventsSeeTheChangeAsMade) {
  MakeGrid();
  TcxCustomEdit* E = Grid->PrepareEditor(0);
  bool Seen = false;
  struct THost {
    TcxCustomEdit* Edit;
    bool* Seen;
    void Change(TObject*) { *Seen = Edit->EditModified() && Edit->ModifiedAfterEnter(); }
  } Host{E, &Seen};
  E->Properties()->OnChange = TNotifyEvent(&Host, &THost::Change);
  E->SetEditValue(Variant("other"));
  EXPECT_TRUE(Seen);
  EXPECT_FALSE(E->EditModified());
  // The in-place editor takes itself and its grid out of the tab order.
  std::vector<TWinControl*> Order;
  E->SetVisible(true);
  Form->GetTabOrderList(Order);
  EXPECT_EQ(std::find(Order.begin(), Order.end(), Grid), Order.end());
}

}  // namespace
