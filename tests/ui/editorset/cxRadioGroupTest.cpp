// The radio group: columns by both rules, item rectangles, the value mapping, ItemIndex bounds,
// the children kept in step with the items, arrows between the cells, user choices refused by a
// read-only group or OnEditing, click and change events, the children's look, no items at all.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ButtonTestUtil.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ControlsMessages.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Keys.h"
#include "platform/win/ScreenReference.h"
#include "ui/editorset/cxRadioGroup.h"

using namespace estest;

namespace {

struct TGroupEvents {
  std::vector<std::string> Log;
  bool AllowEditing = true;
  void GroupClick(TObject*) { Log.push_back("group click"); }
  void ButtonClick(TObject*) { Log.push_back("button click"); }
  void Change(TObject*) { Log.push_back("change"); }
  void Editing(TObject*, bool& Allow) { Allow = AllowEditing; }
};

class RadioGroupTest : public EditorSetTest {
protected:
  TcxRadioGroup* MakeGroup(std::initializer_list<const char*> ACaptions, int AColumns = 1) {
    if (!Form) {
      Form = MakeForm(0, 0, 500, 400);
      Form->Show();
    }
    auto* G = new TcxRadioGroup(Form);
    G->SetParent(Form);
    G->SetBounds(10, 10, 240, 150);
    G->SetCaption("Group");
    G->Properties()->SetColumns(AColumns);
    G->Properties()->Items()->BeginUpdate();
    for (const char* C : ACaptions) G->Properties()->Items()->Add()->SetCaption(C);
    G->Properties()->Items()->EndUpdate();
    Pump();
    return G;
  }
  // A form of an edit, a group (the second stop) and another edit, for walks with Tab.
  TcxRadioGroup* MakeGroupBetweenEdits(std::initializer_list<const char*> ACaptions) {
    Form = MakeForm(0, 0, 500, 400);
    Form->Show();
    Before = new TEdit(Form);
    Before->SetParent(Form);
    Before->SetBounds(300, 10, 80, 24);
    TcxRadioGroup* G = MakeGroup(ACaptions);
    G->SetTabOrder(1);
    After = new TEdit(Form);
    After->SetParent(Form);
    After->SetBounds(300, 60, 80, 24);
    Pump();
    return G;
  }
  // Which of the edits, the group or its buttons holds the focus.
  std::string FocusedName(TcxRadioGroup* G) const {
    if (Before->Focused()) return "before";
    if (After->Focused()) return "after";
    if (G->HandleAllocated() && GetFocus() == G->Handle()) return "group";
    for (int I = 0; I < G->ButtonCount(); ++I)
      if (G->Buttons(I)->Focused()) return "button " + std::to_string(I);
    return "elsewhere";
  }
  void Press(uint16_t AKey, bool AShift) {
    if (AShift) InjectKey(VK_SHIFT, true);
    InjectKeyPress(AKey);
    if (AShift) InjectKey(VK_SHIFT, false);
    Pump();
  }
  // The control's pixels as the screen shows them.
  std::vector<uint32_t> Shot(TControl* AControl) {
    UpdateScreen();
    const TPoint O = AControl->ClientToScreen(TPoint{0, 0});
    std::vector<uint32_t> Pixels;
    for (int Y = 0; Y < AControl->Height(); ++Y)
      for (int X = 0; X < AControl->Width(); ++X) Pixels.push_back(ScreenPixel(O.x + X, O.y + Y));
    return Pixels;
  }
  static int Differing(const std::vector<uint32_t>& A, const std::vector<uint32_t>& B) {
    int Changed = 0;
    for (size_t I = 0; I < A.size() && I < B.size(); ++I) Changed += A[I] != B[I];
    return Changed;
  }
  TForm* Form = nullptr;
  TEdit* Before = nullptr;
  TEdit* After = nullptr;
};

TEST(RadioGroupLayoutTest, ColumnsAndRowsByBothRules) {
  struct TCase {
    int Count, Columns;
    bool Fill;
    int ExpectedColumns, ExpectedRows;
  };
  const TCase Cases[] = {
      {4, 3, true, 2, 2},  {4, 3, false, 3, 2},  {7, 3, true, 3, 3}, {7, 3, false, 3, 3}, {5, 10, false, 5, 1},
      {1, 1, false, 1, 1}, {3, 0, false, 1, 3},  {0, 3, false, 0, 0}, {0, 3, true, 0, 0},
  };
  for (const TCase& C : Cases) {
    int Columns = -1, Rows = -1;
    CalculateButtonGroupGrid(C.Count, C.Columns, C.Fill, Columns, Rows);
    EXPECT_EQ(Columns, C.ExpectedColumns) << C.Count << " in " << C.Columns << " fill " << C.Fill;
    EXPECT_EQ(Rows, C.ExpectedRows) << C.Count << " in " << C.Columns << " fill " << C.Fill;
  }
}

// Item rectangles: column width from the client width, rows share the height, the spare pixels of
// the height split above and below; standalone and in-place metrics; no items: no rectangles.
TEST(RadioGroupLayoutTest, ItemRectangles) {
  const TRect Bounds{0, 0, 185, 105}, Extents{2, 15, 2, 2};
  const TcxButtonGroupLayout Standalone = CalculateButtonGroupLayout(7, 3, false, Bounds, Extents, 6, -6, 0);
  ASSERT_EQ(Standalone.ItemRects.size(), 7u);
  EXPECT_EQ(Standalone.ItemRects[0], (TRect{8, 15, 66, 44}));
  EXPECT_EQ(Standalone.ItemRects[4], (TRect{66, 44, 124, 73}));
  EXPECT_EQ(Standalone.ItemRects[6], (TRect{124, 15, 182, 44}));
  const TcxButtonGroupLayout InPlace =
      CalculateButtonGroupLayout(4, 3, false, TRect{10, 20, 110, 60}, TRect{0, 0, 0, 0}, 1, -2, 0);
  EXPECT_EQ(InPlace.Columns, 3);
  EXPECT_EQ(InPlace.Rows, 2);
  EXPECT_EQ(InPlace.ItemRects[3], (TRect{10 + 32 + 1, 40, 10 + 64 + 1, 60}));  // column 1, row 1
  const TcxButtonGroupLayout None = CalculateButtonGroupLayout(0, 3, false, Bounds, Extents, 6, -6, 0);
  EXPECT_TRUE(None.ItemRects.empty());
  EXPECT_EQ(None.Columns, 0);
}

// Items with Null values match by caption (case-sensitive), others by value, the first in order.
TEST_F(RadioGroupTest, ValueMapping) {
  TcxRadioGroup* G = MakeGroup({"Red", "Green"});
  TcxCustomRadioGroupProperties* P = G->Properties();
  EXPECT_EQ(P->GetItemIndexByValue(Variant("Green")), 1);
  EXPECT_EQ(P->GetItemIndexByValue(Variant("green")), -1);
  EXPECT_EQ(P->GetEditValueByIndex(1), Variant("Green"));
  P->SetDefaultValue(Variant("none"));
  EXPECT_EQ(P->GetEditValueByIndex(-1), Variant("none"));
  // A valued item and a captioned one: the first in order wins, either way round.
  P->Items()->Clear();
  TcxRadioGroupItem* Valued = P->Items()->Add();
  Valued->SetCaption("two");
  Valued->SetValue(Variant(Integer(2)));
  P->Items()->Add()->SetCaption("2");
  EXPECT_EQ(P->GetItemIndexByValue(Variant(Integer(2))), 0);
  P->Items()->Items(0)->SetIndex(1);
  EXPECT_EQ(P->GetItemIndexByValue(Variant(Integer(2))), 0);
  EXPECT_EQ(P->Items()->Items(0)->Caption(), "2");
  // The display text: the caption, or DefaultCaption for no match.
  P->SetDefaultCaption("(none)");
  EXPECT_EQ(P->GetDisplayText(Variant("x")), "(none)");
  EXPECT_EQ(P->GetDisplayText(Variant("2")), "2");
  EXPECT_EQ(P->GetOperationFlags(), 1455 | 0x210);
  P->Items()->Clear();
  EXPECT_EQ(P->GetOperationFlags(), 1423 | 0x210);
}

TEST_F(RadioGroupTest, ItemIndexIsClampedAndNoneTakesTheDefaultValue) {
  TcxRadioGroup* G = MakeGroup({"A", "B", "C"});
  G->Properties()->SetDefaultValue(Variant("nothing"));
  G->SetItemIndex(5);
  EXPECT_EQ(G->ItemIndex(), 2);
  EXPECT_EQ(G->EditValue(), Variant("C"));
  EXPECT_TRUE(G->Buttons(2)->Checked());
  G->SetItemIndex(-7);
  EXPECT_EQ(G->ItemIndex(), -1);
  EXPECT_EQ(G->EditValue(), Variant("nothing"));
  for (int I = 0; I < 3; ++I) EXPECT_FALSE(G->Buttons(I)->Checked());
  // A value that matches nothing selects nothing.
  G->SetItemIndex(1);
  G->SetEditValueIfAllowed(Variant("Z"));
  EXPECT_EQ(G->ItemIndex(), -1);
}

// One child per item on its rectangle; removing an item frees only its child; replacing the items
// makes children to the new count.
TEST_F(RadioGroupTest, ChildrenFollowTheItems) {
  TcxRadioGroup* G = MakeGroup({"A", "B", "C", "D"}, 2);
  ASSERT_EQ(G->ButtonCount(), 4);
  const TcxButtonGroupLayout L = G->CalculateLayout();
  for (int I = 0; I < 4; ++I) {
    EXPECT_EQ(G->Buttons(I)->BoundsRect(), L.ItemRects[size_t(I)]) << I;
    EXPECT_EQ(G->Buttons(I)->Caption(), G->Properties()->Items()->Items(I)->Caption());
    EXPECT_EQ(G->Buttons(I)->Column(), I / 2);
    EXPECT_EQ(G->Buttons(I)->Row(), I % 2);
  }
  TcxCustomRadioGroupButton* A = G->Buttons(0);
  TcxCustomRadioGroupButton* C = G->Buttons(2);
  TcxObjectLinkScope BLink(G->Buttons(1));
  G->Properties()->Items()->Delete(1);
  EXPECT_EQ(G->ButtonCount(), 3);
  EXPECT_FALSE(BLink.Alive());
  EXPECT_EQ(G->Buttons(0), A);
  EXPECT_EQ(G->Buttons(1), C);
  EXPECT_EQ(C->Caption(), "C");
  G->Properties()->Items()->Add()->SetCaption("E");
  EXPECT_EQ(G->ButtonCount(), 4);
  EXPECT_EQ(G->Buttons(3)->Caption(), "E");
  TcxRadioGroupItems Other(nullptr);
  Other.Add()->SetCaption("X");
  Other.Add()->SetCaption("Y");
  G->Properties()->SetItems(&Other);
  EXPECT_EQ(G->ButtonCount(), 2);
  EXPECT_EQ(G->Buttons(1)->Caption(), "Y");
}

// Seven items in three columns (3, 3, 1): the arrows from every cell.
TEST_F(RadioGroupTest, ArrowsMoveBetweenNeighbouringCells) {
  TcxRadioGroup* G = MakeGroup({"0", "1", "2", "3", "4", "5", "6"}, 3);
  struct TCase {
    int From;
    UINT Key;
    int To;
  };
  const TCase Cases[] = {
      {0, VK_DOWN, 1},  {1, VK_DOWN, 2},  {2, VK_DOWN, 2},  {3, VK_DOWN, 4},   {5, VK_DOWN, 5},   {6, VK_DOWN, 6},
      {0, VK_UP, 0},    {1, VK_UP, 0},    {6, VK_UP, 6},    {0, VK_RIGHT, 3},  {3, VK_RIGHT, 6},  {4, VK_RIGHT, 4},
      {5, VK_RIGHT, 5}, {2, VK_RIGHT, 5}, {0, VK_LEFT, 0},  {4, VK_LEFT, 1},   {6, VK_LEFT, 3},
  };
  for (const TCase& C : Cases) {
    G->Buttons(C.From)->SetFocus();
    Pump();
    ASSERT_TRUE(G->Buttons(C.From)->Focused());
    InjectKeyPress(C.Key);
    Pump();
    EXPECT_TRUE(G->Buttons(C.To)->Focused()) << C.From << " key " << C.Key << " expected " << C.To;
    EXPECT_EQ(G->ItemIndex(), C.To) << C.From << " key " << C.Key;
  }
}

// A click chooses the item: the button's OnClick, then the group's, and one OnChange; a read-only
// group or an OnEditing refusal keeps the selection.
TEST_F(RadioGroupTest, ClicksChooseUnlessRefused) {
  TcxRadioGroup* G = MakeGroup({"A", "B", "C"});
  TGroupEvents E;
  G->OnClick = TNotifyEvent(&E, &TGroupEvents::GroupClick);
  G->Properties()->OnChange = TNotifyEvent(&E, &TGroupEvents::Change);
  G->Buttons(1)->OnClick = TNotifyEvent(&E, &TGroupEvents::ButtonClick);
  auto ClickOn = [&](int I) {
    const TPoint P = At(G->Buttons(I), 6, G->Buttons(I)->Height() / 2);
    InjectClick(P.x, P.y);
    Pump();
  };
  ClickOn(1);
  EXPECT_EQ(G->ItemIndex(), 1);
  EXPECT_EQ(E.Log, (std::vector<std::string>{"button click", "group click", "change"}));
  E.Log.clear();
  G->Properties()->SetReadOnly(true);
  ClickOn(2);
  EXPECT_EQ(G->ItemIndex(), 1);
  EXPECT_TRUE(E.Log.empty());
  G->Properties()->SetReadOnly(false);
  E.AllowEditing = false;
  G->OnEditing = TcxEditEditingEvent(&E, &TGroupEvents::Editing);
  ClickOn(0);
  EXPECT_EQ(G->ItemIndex(), 1);
  E.AllowEditing = true;
  ClickOn(0);
  EXPECT_EQ(G->ItemIndex(), 0);
}

// The children's look: in place by the look-and-feel kind, standalone by the border style.
// The mouse and dragging over a child reach the group, in the group's coordinates.
struct TDragAccess : TControl {
  using TControl::TControl;
  static auto Over() { return &TDragAccess::DragOver; }
  static auto Drop() { return &TDragAccess::DragDrop; }
};

TEST_F(RadioGroupTest, ChildrenForwardMouseAndDragging) {
  TcxRadioGroup* G = MakeGroup({"A", "B", "C"});
  struct TLog {
    std::vector<std::string> Lines;
    void Down(TObject*, TMouseButton, TShiftState, int X, int Y) { Lines.push_back("down " + Point(X, Y)); }
    void Move(TObject*, TShiftState, int X, int Y) { Lines.push_back("move " + Point(X, Y)); }
    void Up(TObject*, TMouseButton, TShiftState, int X, int Y) { Lines.push_back("up " + Point(X, Y)); }
    void Over(TObject*, TObject*, int X, int Y, TDragState, bool& Accept) {
      Lines.push_back("over " + Point(X, Y));
      Accept = true;
    }
    void Dropped(TObject*, TObject*, int X, int Y) { Lines.push_back("drop " + Point(X, Y)); }
    static std::string Point(int X, int Y) { return std::to_string(X) + "," + std::to_string(Y); }
  } L;
  G->OnMouseDown = TMouseEvent(&L, &TLog::Down);
  G->OnMouseMove = TMouseMoveEvent(&L, &TLog::Move);
  G->OnMouseUp = TMouseEvent(&L, &TLog::Up);
  G->OnDragOver = TDragOverEvent(&L, &TLog::Over);
  G->OnDragDrop = TDragDropEvent(&L, &TLog::Dropped);
  TcxCustomRadioGroupButton* B = G->Buttons(1);
  const int X = B->Left() + 6, Y = B->Top() + 4;
  const TPoint P = At(B, 6, 4);
  InjectMouseMove(P.x, P.y);
  Pump();
  InjectMouseButton(0, true);
  Pump();
  InjectMouseButton(0, false);
  Pump();
  const std::string Where = TLog::Point(X, Y);
  EXPECT_NE(std::find(L.Lines.begin(), L.Lines.end(), "move " + Where), L.Lines.end());
  EXPECT_NE(std::find(L.Lines.begin(), L.Lines.end(), "down " + Where), L.Lines.end());
  EXPECT_NE(std::find(L.Lines.begin(), L.Lines.end(), "up " + Where), L.Lines.end());
  L.Lines.clear();
  bool Accept = false;
  (B->*TDragAccess::Over())(G, 6, 4, dsDragMove, Accept);
  (B->*TDragAccess::Drop())(G, 6, 4);
  EXPECT_TRUE(Accept);
  EXPECT_EQ(L.Lines, (std::vector<std::string>{"over " + Where, "drop " + Where}));
}

TEST_F(RadioGroupTest, ChildLookFollowsTheBorderStyle) {
  TcxRadioGroup* G = MakeGroup({"A", "B"});
  struct TCase {
    TcxEditBorderStyle Border;
    TcxLookAndFeelKind Kind;
  };
  const TCase Cases[] = {{ebsNone, lfStandard},  {ebs3D, lfStandard},        {ebsSingle, lfFlat},
                         {ebsThick, lfFlat},     {ebsFlat, lfFlat},           {ebsUltraFlat, lfUltraFlat},
                         {ebsOffice11, lfOffice11}};
  for (const TCase& C : Cases) {
    G->Style()->SetBorderStyle(C.Border);
    G->UpdateButtons();
    EXPECT_EQ(G->Buttons(0)->LookAndFeel()->GetKind(), C.Kind) << int(C.Border);
  }
}

// No items: no children, no rectangles, and painting and resizing are harmless.
TEST_F(RadioGroupTest, NoItemsPlaceNothing) {
  TcxRadioGroup* G = MakeGroup({});
  EXPECT_EQ(G->ButtonCount(), 0);
  EXPECT_TRUE(G->CalculateLayout().ItemRects.empty());
  G->SetBounds(10, 10, 100, 60);
  G->Properties()->SetColumns(4);
  G->Invalidate();
  Pump();
  EXPECT_EQ(G->ItemIndex(), -1);
  G->SetItemIndex(0);
  EXPECT_EQ(G->ItemIndex(), -1);
}

TEST_F(RadioGroupTest, ANewGroupAndItsRegistration) {
  Form = MakeForm(0, 0, 300, 200);
  auto* G = new TcxRadioGroup(Form);
  EXPECT_EQ(G->Width(), 185);
  EXPECT_EQ(G->Height(), 105);
  EXPECT_TRUE(G->TabStop());
  EXPECT_EQ(G->ItemIndex(), -1);
  EXPECT_EQ(G->Properties()->Columns(), 1);
  G->Properties()->SetColumns(0);
  EXPECT_EQ(G->Properties()->Columns(), 1);
  cxRadioGroupRegister();
  TcxRegisteredClasses* R = GetEditPropertiesRegistry();
  const int I = R->GetIndexByClass(TcxRadioGroupProperties::StaticClass());
  ASSERT_GE(I, 0);
  EXPECT_EQ(R->CaptionOf(I), "RadioGroup|Represents a group of radio buttons");
  cxRadioGroupUnregister();
  EXPECT_LT(R->GetIndexByClass(TcxRadioGroupProperties::StaticClass()), 0);
}

// Read from form text: the items, their values and the chosen item arrive without OnClick or
// OnChange.
TEST_F(RadioGroupTest, LoadingFiresNothing) {
  RegisterClass(TcxRadioGroup::StaticClass());
  Form = MakeForm(0, 0, 300, 200);
  auto* G = new TcxRadioGroup(Form);
  G->SetParent(Form);
  TGroupEvents E;
  G->OnClick = TNotifyEvent(&E, &TGroupEvents::GroupClick);
  G->Properties()->OnChange = TNotifyEvent(&E, &TGroupEvents::Change);
  TextToComponent("object G: TcxRadioGroup\n"
                  "  Caption = 'Loaded'\n"
                  "  Properties.Columns = 2\n"
                  "  Properties.Items = <\n"
                  "    item\n"
                  "      Caption = 'A'\n"
                  "    end\n"
                  "    item\n"
                  "      Caption = 'B'\n"
                  "      Value = 7\n"
                  "    end>\n"
                  "  ItemIndex = 1\n"
                  "end\n",
                  G);
  Form->Show();
  Pump();
  EXPECT_EQ(G->Properties()->Columns(), 2);
  ASSERT_EQ(G->ButtonCount(), 2);
  EXPECT_EQ(G->ItemIndex(), 1);
  EXPECT_EQ(G->EditValue(), Variant(Integer(7)));
  EXPECT_TRUE(E.Log.empty());
  // The child buttons are the group's own parts: never written, and the text reads back alike.
  const String Written = ComponentToText(G);
  EXPECT_EQ(Written.find("RadioGroupButton"), String::npos) << Written;
  auto* Again = new TcxRadioGroup(Form);
  Again->SetParent(Form);
  TextToComponent(Written, Again);
  EXPECT_EQ(Again->ButtonCount(), 2);
  EXPECT_EQ(Again->ItemIndex(), 1);
}

// Tab order: the group leaves it without TabStop; with an item chosen its enabled children stand
// at its place, the checked one standing for the group. The caption's accelerator focuses the
// first child in tab order.
TEST_F(RadioGroupTest, TabOrderAndCaptionAccelerator) {
  Form = MakeForm(0, 0, 500, 400);
  Form->Show();
  auto* Before = new TEdit(Form);
  Before->SetParent(Form);
  TcxRadioGroup* G = MakeGroup({"A", "B", "C"});
  G->SetTabOrder(1);
  auto* After = new TEdit(Form);
  After->SetParent(Form);
  After->SetBounds(300, 10, 80, 24);
  G->Properties()->Items()->Items(2)->SetEnabled(false);
  Pump();
  auto Order = [&] {
    std::vector<TWinControl*> List;
    Form->GetTabOrderList(List);
    std::vector<TWinControl*> Ours;
    for (TWinControl* W : List)
      if (W == Before || W == After || W == G || W->Parent() == G) Ours.push_back(W);
    return Ours;
  };
  using TList = std::vector<TWinControl*>;
  EXPECT_EQ(Order(), (TList{Before, G, After}));
  G->SetItemIndex(1);
  EXPECT_EQ(Order(), (TList{Before, G->Buttons(0), G->Buttons(1), After}));
  // A disabled checked button leaves the stop to the group.
  G->SetItemIndex(2);
  EXPECT_EQ(Order(), (TList{Before, G, G->Buttons(0), G->Buttons(1), After}));
  G->SetItemIndex(1);
  G->SetTabStop(false);
  EXPECT_EQ(Order(), (TList{Before, G->Buttons(0), G->Buttons(1), After}));
  G->SetItemIndex(-1);
  EXPECT_EQ(Order(), (TList{Before, After}));

  G->SetCaption("&Fuel");
  EXPECT_EQ(G->Perform(CM_DIALOGCHAR, 'X'), 0);
  EXPECT_EQ(G->Perform(CM_DIALOGCHAR, 'F'), 1);
  Pump();
  EXPECT_TRUE(G->Buttons(0)->Focused());
  Before->SetFocus();
  G->Buttons(1)->SetTabOrder(0);
  EXPECT_EQ(G->Perform(CM_DIALOGCHAR, 'f'), 1);
  Pump();
  EXPECT_TRUE(G->Buttons(1)->Focused());
}

// A click handler of the group or of a child that frees the group: after a click, an arrow or a
// focus set by code, whatever ran the handler (the focus change, the key, the click) stops quietly.
struct TFreeGroupOnClick {
  TcxRadioGroup* Group = nullptr;
  int Calls = 0;
  void Free(TObject*) {
    ++Calls;
    delete Group;
    Group = nullptr;
  }
};

TEST_F(RadioGroupTest, AClickHandlerMayFreeTheGroup) {
  enum TPath { ByClick, ByDown, ByCode };
  struct TCase {
    TPath Path;
    bool GroupHandler;
  };
  const TCase Cases[] = {{ByClick, false}, {ByClick, true}, {ByDown, false},
                         {ByDown, true},   {ByCode, false}, {ByCode, true}};
  for (const TCase& C : Cases) {
    const std::string What = std::string(C.Path == ByClick ? "click" : C.Path == ByDown ? "down" : "code") +
                             (C.GroupHandler ? ", group's handler" : ", child's handler");
    Form = MakeForm(0, 0, 500, 400);
    Form->Show();
    auto* Before = new TEdit(Form);
    Before->SetParent(Form);
    Before->SetBounds(300, 10, 80, 24);
    TcxRadioGroup* G = MakeGroup({"A", "B", "C"});
    TFreeGroupOnClick Handler;
    if (C.Path == ByDown) {
      G->Buttons(0)->SetFocus();
      Pump();
      ASSERT_EQ(G->ItemIndex(), 0) << What;
    } else {
      Before->SetFocus();
      Pump();
    }
    Handler.Group = G;
    if (C.GroupHandler) G->OnClick = TNotifyEvent(&Handler, &TFreeGroupOnClick::Free);
    else G->Buttons(1)->OnClick = TNotifyEvent(&Handler, &TFreeGroupOnClick::Free);
    switch (C.Path) {
      case ByClick: {
        const TPoint P = At(G->Buttons(1), 6, G->Buttons(1)->Height() / 2);
        InjectClick(P.x, P.y);
        break;
      }
      case ByDown: InjectKeyPress(VK_DOWN); break;
      case ByCode: G->Buttons(1)->SetFocus(); break;
    }
    Pump();
    EXPECT_EQ(Handler.Calls, 1) << What;
    EXPECT_EQ(Handler.Group, nullptr) << What;
    // The form goes on working: the keyboard reaches the edit.
    Before->SetFocus();
    Pump();
    EXPECT_TRUE(Before->Focused()) << What;
    FForms.clear();
    Form = nullptr;
  }
}

// The keyboard through a form of an edit, a radio group and another edit: the group is one stop
// both ways, on the checked button when an item is chosen (arrows then move the choice), on the
// first button when none is (which chooses it); without TabStop and no item chosen the group is
// no stop at all.
TEST_F(RadioGroupTest, TabAndShiftTabStopOnceOnTheGroup) {
  TcxRadioGroup* G = MakeGroupBetweenEdits({"A", "B", "C"});
  auto Walk = [&](bool AShift, int ASteps) {
    std::vector<std::string> Stops;
    for (int I = 0; I < ASteps; ++I) {
      Press(VK_TAB, AShift);
      Stops.push_back(FocusedName(G));
    }
    return Stops;
  };
  using TStops = std::vector<std::string>;

  G->SetItemIndex(1);
  Before->SetFocus();
  Pump();
  EXPECT_EQ(Walk(false, 3), (TStops{"button 1", "after", "before"}));
  After->SetFocus();
  Pump();
  EXPECT_EQ(Walk(true, 3), (TStops{"button 1", "before", "after"}));
  // The checked button shows its focus mark.
  Before->SetFocus();
  Pump();
  const std::vector<uint32_t> Unfocused = Shot(G->Buttons(1));
  Press(VK_TAB, false);
  ASSERT_TRUE(G->Buttons(1)->Focused());
  EXPECT_GT(Differing(Unfocused, Shot(G->Buttons(1))), 10);
  // Arrows move the choice; the stop follows it.
  InjectKeyPress(VK_DOWN);
  Pump();
  EXPECT_EQ(FocusedName(G), "button 2");
  EXPECT_EQ(G->ItemIndex(), 2);
  EXPECT_EQ(Walk(false, 1), (TStops{"after"}));
  EXPECT_EQ(Walk(true, 2), (TStops{"button 2", "before"}));

  // No item chosen: the first button takes the stop, both ways, and with it its item.
  G->SetItemIndex(-1);
  Before->SetFocus();
  Pump();
  EXPECT_EQ(Walk(false, 3), (TStops{"button 0", "after", "before"}));
  EXPECT_EQ(G->ItemIndex(), 0);
  G->SetItemIndex(-1);
  After->SetFocus();
  Pump();
  EXPECT_EQ(Walk(true, 3), (TStops{"button 0", "before", "after"}));
  EXPECT_EQ(G->ItemIndex(), 0);

  // Without TabStop: the checked button when an item is chosen, else nothing.
  G->SetItemIndex(-1);
  G->SetTabStop(false);
  Before->SetFocus();
  Pump();
  EXPECT_EQ(Walk(false, 2), (TStops{"after", "before"}));
  G->SetItemIndex(0);
  EXPECT_EQ(Walk(false, 3), (TStops{"button 0", "after", "before"}));
  After->SetFocus();
  Pump();
  EXPECT_EQ(Walk(true, 3), (TStops{"button 0", "before", "after"}));
}

// With no item chosen the group's one stop is its first enabled button, both ways, in the classic
// and the themed look: it takes the focus with its mark (and, as any button that takes the focus,
// chooses its item), and Down moves the focus and the choice to the next button instead of
// leaving the group. A group whose choice may not change (read-only) still shows the mark and
// moves it with the arrows, choosing nothing, and the next stop either way is found from there.
TEST_F(RadioGroupTest, NoItemChosenTheFirstEnabledButtonTakesTheStop) {
  struct TCase {
    const char* What;
    bool Themed, FirstDisabled, ReadOnly, Back;
  };
  const TCase Cases[] = {
      {"classic", false, false, false, false},          {"classic, Shift+Tab", false, false, false, true},
      {"themed", true, false, false, false},            {"themed, Shift+Tab", true, false, false, true},
      {"classic, first disabled", false, true, false, false}, {"themed, first disabled", true, true, false, true},
      {"classic, read-only", false, false, true, false}, {"themed, read-only", true, false, true, true},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    SetVisualStyles(C.Themed);
    TcxRadioGroup* G = MakeGroupBetweenEdits({"Alpha", "Beta", "Gamma"});
    G->Style()->LookAndFeel()->SetNativeStyle(C.Themed);
    if (C.FirstDisabled) G->Properties()->Items()->Items(0)->SetEnabled(false);
    G->Properties()->SetReadOnly(C.ReadOnly);
    Pump();
    ASSERT_EQ(G->ItemIndex(), -1);
    const int First = C.FirstDisabled ? 1 : 0;
    (C.Back ? static_cast<TWinControl*>(After) : Before)->SetFocus();
    Pump();
    Press(VK_TAB, C.Back);
    EXPECT_EQ(FocusedName(G), "button " + std::to_string(First));
    EXPECT_EQ(G->ItemIndex(), C.ReadOnly ? -1 : First);
    // The focus mark: the button focused against the same button, as checked, without the focus.
    TcxCustomRadioGroupButton* B = G->Buttons(First);
    const std::vector<uint32_t> Focused = Shot(B);
    Before->SetFocus();
    Pump();
    EXPECT_GT(Differing(Focused, Shot(B)), 10) << "the focus mark";
    // Down chooses the next button, or with a read-only group moves the focus alone.
    B->SetFocus();
    Pump();
    Press(VK_DOWN, false);
    EXPECT_EQ(FocusedName(G), "button " + std::to_string(First + 1));
    EXPECT_EQ(G->ItemIndex(), C.ReadOnly ? -1 : First + 1);
    Press(VK_TAB, C.Back);
    EXPECT_EQ(FocusedName(G), C.Back ? "before" : "after");
    FForms.clear();
    Form = nullptr;
  }
}

// Actions a child does not handle reach the group's data binding.
struct TActionBinding : TcxEditDataBinding {
  using TcxEditDataBinding::TcxEditDataBinding;
  std::vector<std::string> Log;
  bool ExecuteAction(TBasicAction*) override {
    Log.push_back("execute");
    return true;
  }
  bool UpdateAction(TBasicAction*) override {
    Log.push_back("update");
    return false;
  }
};

class TActionRadioGroup : public TcxRadioGroup {
public:
  explicit TActionRadioGroup(TComponent* AOwner) : TcxRadioGroup(AOwner) { UpdateEditorClasses(); }
  TcxEditDataBindingClass GetDataBindingClass() override { return &cxMakeEditDataBinding<TActionBinding>; }
  TActionBinding* Binding() const { return static_cast<TActionBinding*>(DataBinding()); }
};

TEST_F(RadioGroupTest, ChildActionsGoToTheDataBinding) {
  Form = MakeForm(0, 0, 300, 200);
  auto* G = new TActionRadioGroup(Form);
  G->SetParent(Form);
  G->Properties()->Items()->Add()->SetCaption("A");
  ASSERT_EQ(G->ButtonCount(), 1);
  TAction Action(nullptr);
  EXPECT_TRUE(G->Buttons(0)->ExecuteAction(&Action));
  EXPECT_FALSE(G->Buttons(0)->UpdateAction(&Action));
  EXPECT_TRUE(G->Buttons(0)->Perform(CM_ACTIONEXECUTE, 0, LPARAM(&Action)) != 0);
  EXPECT_EQ(G->Binding()->Log, (std::vector<std::string>{"execute", "update", "execute"}));
  // The plain binding handles none.
  TcxRadioGroup* Plain = MakeGroup({"A"});
  EXPECT_FALSE(Plain->Buttons(0)->ExecuteAction(&Action));
}

// DragMode and DragKind reach every child, also those made later; a press on a child of a group
// in automatic drag mode drags the group and leaves the item unchosen. FlipChildren keeps the
// columns where they are.
TEST_F(RadioGroupTest, ChildrenDragTheGroupAndStayUnflipped) {
  TcxRadioGroup* G = MakeGroup({"A", "B"});
  G->SetDragMode(dmAutomatic);
  G->SetDragKind(dkDock);
  G->Properties()->Items()->Add()->SetCaption("C");
  Pump();
  for (int I = 0; I < G->ButtonCount(); ++I) {
    EXPECT_EQ(G->Buttons(I)->DragMode(), dmAutomatic) << I;
    EXPECT_EQ(G->Buttons(I)->DragKind(), dkDock) << I;
  }
  G->SetDragKind(dkDrag);
  EXPECT_EQ(G->Buttons(2)->DragKind(), dkDrag);
  struct TStarts {
    std::vector<TObject*> Senders;
    void Start(TObject* Sender, TDragObject*&) { Senders.push_back(Sender); }
  } Starts;
  G->OnStartDrag = TStartDragEvent(&Starts, &TStarts::Start);
  const TPoint P = At(G->Buttons(1), 6, G->Buttons(1)->Height() / 2);
  InjectMouseMove(P.x, P.y);
  InjectMouseButton(0, true);
  Pump();
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(Starts.Senders, (std::vector<TObject*>{G}));
  EXPECT_EQ(G->ItemIndex(), -1);
  G->SetDragMode(dmManual);
  InjectMouseButton(0, true);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(G->ItemIndex(), 1);
  EXPECT_EQ(Starts.Senders.size(), 1u);

  std::vector<TRect> Places;
  for (int I = 0; I < G->ButtonCount(); ++I) Places.push_back(G->Buttons(I)->BoundsRect());
  const int Left = G->Left();
  Form->FlipChildren(true);
  EXPECT_EQ(G->Left(), Form->ClientWidth() - Left - G->Width());
  for (int I = 0; I < G->ButtonCount(); ++I) EXPECT_TRUE(G->Buttons(I)->BoundsRect() == Places[size_t(I)]) << I;
}

// A radio group of seven items in three columns in the four looks and the native one; the fifth
// item chosen. The first group's checked button is the form's first stop: it has the focus mark.
TEST_F(RadioGroupTest, ReferenceImageStandalone) {
  SetVisualStyles(true);
  Form = MakeForm(0, 0, 3 * 194 + 4, 2 * 120 + 4);
  Form->SetBorderStyle(bsNone);
  const TcxLookAndFeelKind Kinds[] = {lfStandard, lfFlat, lfUltraFlat, lfOffice11, lfStandard};
  for (int Look = 0; Look < 5; ++Look) {
    auto* G = new TcxRadioGroup(Form);
    G->SetParent(Form);
    G->SetBounds(4 + (Look % 3) * 194, 4 + (Look / 3) * 120, 190, 116);
    G->SetCaption("Look");
    G->Style()->LookAndFeel()->SetKind(Kinds[Look]);
    G->Style()->LookAndFeel()->SetNativeStyle(Look == 4);
    G->Properties()->SetColumns(3);
    G->Properties()->Items()->BeginUpdate();
    for (const char* C : {"One", "Two", "Three", "Four", "Five", "Six", "Seven"})
      G->Properties()->Items()->Add()->SetCaption(C);
    G->Properties()->Items()->EndUpdate();
    G->SetItemIndex(4);
  }
  Form->Show();
  Pump();
  ExpectBitmapMatchesReference(Capture(Form)->Handle(), "tests/ui/editorset", "ui_editorset", "cxRadioGroupLooks");
}

}  // namespace

