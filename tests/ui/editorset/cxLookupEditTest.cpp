// The lookup editor over a plain data controller (key = record index): the base settings'
// answers, the keys of the open list, text search, key steps, completion, filtering with the
// popup following, the display-to-value conversion, taking the list's choice, posting, and the
// list data lock.

#include <string>
#include <vector>

#include "DropDownTestUtil.h"
#include "LookupTestUtil.h"

using namespace lookuptest;

namespace {

class LookupEditTest : public ddtest::DropDownTest {
protected:
  TPlainLookupEdit* MakeLookup(const std::vector<std::string>& ARows, int AX = 20, int AY = 20) {
    TPlainLookupEdit* E = MakeCombo<TPlainLookupEdit>({}, AX, AY, 145);
    FillGrid(E->Plain()->Grid(), {"Name", "Feature"}, ARows);
    // Counted on the way to the editor's own handler.
    EditorHandler = E->LookupData()->GetOnLookupItemChosen();
    E->LookupData()->SetOnLookupItemChosen(TNotifyEvent(this, &LookupEditTest::Chosen));
    return E;
  }
  void Chosen(TObject* Sender) {
    ++ChosenCount;
    EditorHandler(Sender);
  }
  TcxLookupEvent EditorHandler;
  static TcxCustomLookupEditLookupData* Data(TPlainLookupEdit* E) { return E->LookupEditData(); }
  static TcxCustomDataController* DC(TPlainLookupEdit* E) { return E->Plain()->GetListDataController(); }
  static int KeyOf(TPlainLookupEdit* E) {
    const Variant& K = Data(E)->Key();
    return VarIsNull(K) ? -100 : K.AsInteger();
  }
  int ChosenCount = 0;
};

// A repository item holding plain lookup settings.
class TPlainLookupItem : public TcxEditRepositoryItem {
  BX_CLASS(TPlainLookupItem, TcxEditRepositoryItem)
public:
  explicit TPlainLookupItem(TComponent* AOwner) : TcxEditRepositoryItem(AOwner) { RecreateProperties(); }
  TClass GetEditPropertiesClass() override { return TPlainLookupProperties::StaticClass(); }
};

const std::vector<std::string> Places = {"Apron|ground", "Hangar|building", "Runway|ground", "Taxiway|ground",
                                          "Tower|building", "Ramp|ground"};

TEST_F(LookupEditTest, TheBaseSettingsAnswerNothing) {
  TcxCustomLookupEditProperties P(nullptr);
  EXPECT_EQ(P.GetPopupListControl(), nullptr);
  EXPECT_TRUE(P.SnapsPopupHeight());
  EXPECT_EQ(P.GetListColumnCount(), 0);
  EXPECT_EQ(P.GetListDataController(), nullptr);
  EXPECT_EQ(P.GetPopupHeightForRows(5), 0);
  EXPECT_EQ(P.SnapPopupHeight(77), 77);
  EXPECT_EQ(P.GetDisplayColumnIndex(), -1);
  EXPECT_EQ(P.FindRecordByText(0, "x", true), -1);
  EXPECT_FALSE(P.KeyIsListText());
  EXPECT_EQ(P.GetEditValueSource(false), 0);
  EXPECT_TRUE((P.GetOperationFlags() & 0x200) != 0);
  EXPECT_TRUE(P.AcceptsEditValue(Variant("anything")));
  Variant Empty = Variant(1);
  P.GetEmptyKey(Empty);
  EXPECT_TRUE(VarIsNull(Empty));
  // Construction values.
  EXPECT_EQ(P.DropDownListStyle(), lsEditFixedList);
  EXPECT_TRUE(P.IncrementalFiltering());
  EXPECT_FALSE(P.DropDownAutoSize());
  EXPECT_FALSE(P.DropDownSizeable());
  EXPECT_EQ(P.DropDownHeight(), 0);
  EXPECT_EQ(P.DropDownWidth(), 0);
  EXPECT_EQ(P.ListFieldIndex(), 0);
  // Keys that go to the open list.
  struct TCase {
    uint16_t Key;
    TShiftState Shift;
    bool ToList;
  };
  const TCase Keys[] = {{VK_DOWN, {}, true},      {VK_DOWN, {ssAlt}, false},   {VK_UP, {}, true},
                        {VK_PRIOR, {}, true},     {VK_NEXT, {ssAlt}, false},   {VK_END, {}, false},
                        {VK_END, {ssCtrl}, true}, {VK_HOME, {}, false},        {VK_HOME, {ssCtrl}, true},
                        {VK_LEFT, {}, false},     {VK_RETURN, {}, false}};
  for (const TCase& C : Keys) EXPECT_EQ(P.IsListChar(C.Key, C.Shift), C.ToList) << C.Key;
}

TEST_F(LookupEditTest, AnEditorWithoutColumnsShowsNothing) {
  TPlainLookupEdit* E = MakeCombo<TPlainLookupEdit>();
  EXPECT_EQ(E->Plain()->GetDisplayColumnIndex(), -1);
  EXPECT_TRUE(Data(E)->IsEmpty());
  String Text = "a", Tail;
  EXPECT_FALSE(Data(E)->LocatePrefix(Text, Tail, false));
  TPlainLookupEdit* Fresh = new TPlainLookupEdit(Form);
  EXPECT_EQ(Fresh->Width(), 145);
}

TEST_F(LookupEditTest, TextSearchPartialWholeEmptyAndCase) {
  TPlainLookupEdit* E = MakeLookup({"Apron|a", "apple|b", "|c", "Runway|d"});
  TPlainLookupProperties* P = E->Plain();
  struct TCase {
    const char* Text;
    bool Partial;
    int Record;
  };
  const TCase Cases[] = {{"ap", true, 0},    {"APP", true, 1},  {"apron", false, 0}, {"ap", false, -1},
                         {"", true, 2},      {"", false, 2},    {"x", true, -1},     {"RUNWAY", false, 3}};
  for (const TCase& C : Cases) EXPECT_EQ(P->FindRecordByText(0, C.Text, C.Partial), C.Record) << C.Text;
  EXPECT_TRUE(Data(E)->IsItemText("runway"));
  EXPECT_FALSE(Data(E)->IsItemText("run"));
}

TEST_F(LookupEditTest, KeysThatNameNoRecordFocusNone) {
  TPlainLookupEdit* E = MakeLookup(Places);
  const Variant Keys[] = {Null(), Variant("abc"), Variant(99), Variant(-5), Variant(1.5), Variant()};
  for (const Variant& K : Keys) {
    DC(E)->FocusRecord(2);
    EXPECT_NO_THROW(Data(E)->SetCurrentKey(K));
    EXPECT_EQ(DC(E)->GetFocusedRecordIndex(), -1);
  }
  Data(E)->SetCurrentKey(Variant(3));
  EXPECT_EQ(DC(E)->GetFocusedRecordIndex(), 3);
  String Text;
  Data(E)->GetDisplayTextOfKey(Variant(4), Text);
  EXPECT_EQ(Text, "Tower");
  Data(E)->GetDisplayTextOfKey(Variant("x"), Text);
  EXPECT_EQ(Text, "");
}

TEST_F(LookupEditTest, StepKeyInEveryDirection) {
  TPlainLookupEdit* E = MakeLookup(Places);
  E->Properties()->SetDropDownRows(2);
  struct TCase {
    int StartKey;
    int Direction;
    bool Circular;
    int Key;
  };
  const TCase Cases[] = {{3, lmFirst, false, 0},  {1, lmLast, false, 5},    {1, lmNext, false, 2},
                         {5, lmNext, false, 5},   {5, lmNext, true, 0},     {1, lmPrev, false, 0},
                         {0, lmPrev, false, 0},   {0, lmPrev, true, 5},     {1, lmPageDown, false, 3},
                         {5, lmPageDown, true, 0}, {4, lmPageUp, false, 2}, {0, lmPageUp, true, 5},
                         {-1, lmNext, false, 0}};
  for (const TCase& C : Cases) {
    Data(E)->SetCurrentKey(C.StartKey < 0 ? Null() : Variant(C.StartKey));
    const int Before = ChosenCount;
    Data(E)->MoveCurrentKey(C.Direction, C.Circular);
    EXPECT_EQ(KeyOf(E), C.Key) << C.StartKey << " " << C.Direction << " " << C.Circular;
    EXPECT_EQ(ChosenCount, Before + 1);
    EXPECT_TRUE(DC(E)->IsRowSelected(DC(E)->GetFocusedRowIndex()));
  }
}

TEST_F(LookupEditTest, CompletionTakesTheListsCaseAndKeepsWholeCharacters) {
  TPlainLookupEdit* E = MakeLookup({"Taxiway|a", "\xC5\xBFun deck|b", "Tower|c"});  // "ſun deck"
  String Text = "TAX", Tail;
  EXPECT_TRUE(Data(E)->LocatePrefix(Text, Tail, false));
  EXPECT_EQ(Text, "Tax");
  EXPECT_EQ(Tail, "iway");
  EXPECT_EQ(KeyOf(E), 0);
  EXPECT_TRUE(DC(E)->IsRowSelected(DC(E)->GetFocusedRowIndex()));
  // "s" matches the long s of the second row: the text keeps that whole character.
  Text = "s";
  ASSERT_TRUE(Data(E)->LocatePrefix(Text, Tail, false));
  EXPECT_EQ(Text, "\xC5\xBF");
  EXPECT_EQ(Tail, "un deck");
  Text = "q";
  EXPECT_FALSE(Data(E)->LocatePrefix(Text, Tail, false));
  EXPECT_FALSE(DC(E)->IsRowSelected(DC(E)->GetFocusedRowIndex()));
}

TEST_F(LookupEditTest, ConvertingADisplayTextGivesAKey) {
  TPlainLookupEdit* E = MakeLookup(Places);
  Data(E)->SetCurrentKey(Variant(1));
  Variant V;
  E->ConvertDisplayToEditValue(Variant("Hangar"), V);  // the current key's text
  EXPECT_EQ(V.AsInteger(), 1);
  E->ConvertDisplayToEditValue(Variant("runway"), V);  // another row, other case
  EXPECT_EQ(V.AsInteger(), 2);
  EXPECT_EQ(KeyOf(E), 2);
  E->ConvertDisplayToEditValue(Variant("Nowhere"), V);
  EXPECT_TRUE(VarIsNull(V));
}

TEST_F(LookupEditTest, TakingTheListSelectionNeedsOneSelectedFocusedRow) {
  TPlainLookupEdit* E = MakeLookup(Places);
  Data(E)->SetCurrentKey(Variant(0));
  DC(E)->FocusRecord(3);
  DC(E)->SetFocusedSelected(false);
  Data(E)->CommitListSelection();
  EXPECT_EQ(KeyOf(E), 0);
  EXPECT_EQ(ChosenCount, 0);
  DC(E)->SetFocusedSelected(true);
  Data(E)->CommitListSelection();
  EXPECT_EQ(KeyOf(E), 3);
  EXPECT_EQ(ChosenCount, 1);
}

TEST_F(LookupEditTest, ListDataChangesNotifyExceptWhilePosting) {
  TPlainLookupEdit* E = MakeLookup(Places);
  TPlainLookupProperties* P = E->Plain();
  int Before = P->ChangedCount;
  DC(E)->SetValue(0, 0, Variant("Apron 2"));
  EXPECT_GT(P->ChangedCount, Before);
  Before = P->ChangedCount;
  E->BeginValuePosting();
  EXPECT_EQ(P->LockCount(), 1);
  DC(E)->SetValue(0, 0, Variant("Apron 3"));
  E->EndValuePosting();
  EXPECT_EQ(P->LockCount(), 0);
  EXPECT_EQ(P->ChangedCount, Before);
}

TEST_F(LookupEditTest, TheOpenPhaseHoldsTheListDataLockOnce) {
  TPlainLookupEdit* E = MakeLookup(Places);
  TcxCustomDataController* D = DC(E);
  Open(E);
  ASSERT_TRUE(E->HasOpenPopup());
  EXPECT_TRUE(Data(E)->IsListShownPhase());
  EXPECT_TRUE(D->IsDataChangeLocked());
  EXPECT_GT(E->Plain()->Styled, 0);
  Key(VK_ESCAPE);
  EXPECT_FALSE(E->HasOpenPopup());
  EXPECT_FALSE(D->IsDataChangeLocked());
  // Open and closed twice more: still balanced.
  for (int I = 0; I < 2; ++I) {
    Open(E);
    Key(VK_ESCAPE);
  }
  EXPECT_FALSE(D->IsDataChangeLocked());
  // A start that fails part-way gives the lock back at once.
  E->Plain()->FailStyling = true;
  EXPECT_THROW(Data(E)->HandlePopupInit(), Exception);
  EXPECT_FALSE(D->IsDataChangeLocked());
  EXPECT_FALSE(Data(E)->IsListShownPhase());
  E->Plain()->FailStyling = false;
  // The lookup data going while the list is open gives it back too.
  Data(E)->HandlePopupInit();
  EXPECT_TRUE(D->IsDataChangeLocked());
  {
    std::unique_ptr<TcxCustomTextEditLookupData> Other(cxMakeLookupEditLookupData(E));
    Other->HandlePopupInit();
    EXPECT_TRUE(D->IsDataChangeLocked());
  }
  Data(E)->HandlePopupFinalize();
  EXPECT_FALSE(D->IsDataChangeLocked());
}

// The settings in effect change while the list is open: their grid leaves the popup window (which
// would free it with itself) and the list data lock is given back.
TEST_F(LookupEditTest, ChangingTheRepositoryItemWhileOpenDetachesTheGrid) {
  TPlainLookupEdit* E = MakeLookup(Places);
  TcxLookupGrid* OldGrid = E->Plain()->Grid();
  TcxCustomDataController* OldData = DC(E);
  Open(E);
  ASSERT_TRUE(E->HasOpenPopup());
  ASSERT_NE(OldGrid->Parent(), nullptr);
  auto* Item = new TPlainLookupItem(Form);
  FillGrid(static_cast<TPlainLookupProperties*>(Item->Properties())->Grid(), {"Name"}, {"One", "Two"});
  E->SetRepositoryItem(Item);
  EXPECT_EQ(OldGrid->Parent(), nullptr);
  EXPECT_FALSE(OldData->IsDataChangeLocked());
  Key(VK_ESCAPE);
  E->SetRepositoryItem(nullptr);
}

TEST_F(LookupEditTest, TypingFiltersTheListAndThePopupFollows) {
  struct TCase {
    TcxEditDropDownListStyle Style;
    bool KeepsLastMatch;
  };
  const TCase Cases[] = {{lsEditFixedList, true}, {lsEditList, false}};
  for (const TCase& C : Cases) {
    TPlainLookupEdit* E = MakeLookup(Places, 20, 20 + 40 * int(C.Style));
    E->Properties()->SetDropDownListStyle(C.Style);
    Open(E);
    ASSERT_TRUE(E->HasOpenPopup());
    const int FullHeight = E->PopupWindow()->Height();
    EXPECT_EQ(DC(E)->GetRowCount(), 6);
    Type("t");
    EXPECT_EQ(DC(E)->GetRowCount(), 2);  // Taxiway, Tower
    EXPECT_LT(E->PopupWindow()->Height(), FullHeight);
    EXPECT_EQ(E->PopupWindow()->Height() - E->Plain()->Grid()->Height(),
              FullHeight - E->Plain()->GetPopupHeightForRows(6));
    Type("x");
    if (C.KeepsLastMatch) {
      EXPECT_EQ(DC(E)->GetRowCount(), 2) << int(C.Style);
    } else {
      EXPECT_EQ(DC(E)->GetRowCount(), 0) << int(C.Style);
    }
    Key(VK_ESCAPE);
    EXPECT_EQ(DC(E)->GetRowCount(), 6);  // the filter goes with the list
  }
}

TEST_F(LookupEditTest, DownAndEnterInTheOpenListChooseARow) {
  TPlainLookupEdit* E = MakeLookup(Places);
  E->SetEditValue(Variant(1));
  Pump();
  EXPECT_EQ(E->Text(), "Hangar");
  Open(E);
  ASSERT_TRUE(E->HasOpenPopup());
  EXPECT_EQ(DC(E)->GetFocusedRecordIndex(), 1);
  Key(VK_DOWN);
  EXPECT_EQ(DC(E)->GetFocusedRecordIndex(), 2);
  EXPECT_EQ(DC(E)->GetSelectedCount(), 1);
  Key(VK_RETURN);
  EXPECT_FALSE(E->HasOpenPopup()) << Log();
  EXPECT_EQ(KeyOf(E), 2) << Log();
  EXPECT_EQ(E->GetEditValue().AsInteger(), 2);
  EXPECT_EQ(E->Text(), "Runway");
  // Escape changes nothing.
  Open(E);
  Key(VK_DOWN);
  Key(VK_ESCAPE);
  EXPECT_EQ(E->GetEditValue().AsInteger(), 2);
}

// An unchanged text is not compared with the list again: a change of the settings or of the list
// keeps the key of a stand-alone editor whose text the list no longer holds (or never held); and
// the editor shows the same text focused and unfocused.
TEST_F(LookupEditTest, AnUnchangedTextKeepsItsKey) {
  for (const TcxEditDropDownListStyle Style : {lsEditList, lsFixedList}) {
    SCOPED_TRACE(int(Style));
    TPlainLookupEdit* E = MakeLookup(Places);
    E->Properties()->SetDropDownListStyle(Style);
    E->SetEditValue(Variant(2));
    Pump();
    EXPECT_EQ(E->GetEditingText(), "Runway");
    E->SetFocus();
    Pump();
    EXPECT_EQ(E->GetEditingText(), "Runway");
    Form->SetFocusedControl(nullptr);
    Pump();
    EXPECT_EQ(E->GetEditingText(), "Runway");
    // The list renames the row; the settings change: the key stays.
    DC(E)->SetValue(2, 0, Variant("Main runway"));
    E->Properties()->SetDropDownRows(5);
    Pump();
    EXPECT_EQ(VarToStr(E->EditValue()), "2");
    // A key naming no row yet: its empty text is left alone too.
    E->SetEditValue(Variant(40));
    E->Properties()->SetDropDownRows(6);
    Pump();
    EXPECT_EQ(VarToStr(E->EditValue()), "40");
    delete E;
  }
}

// A change handler run by a chosen item may free the editor (and its lookup data and settings):
// a key step on the closed editor and a wheel turn end quietly.
struct TFreeOnChange {
  TPlainLookupEdit* Edit = nullptr;
  int Calls = 0;
  void Changed(TObject*) {
    ++Calls;
    delete Edit;
    Edit = nullptr;
  }
};

TEST_F(LookupEditTest, AChangeHandlerThatFreesTheEditorEndsTheStep) {
  for (const bool Wheel : {false, true}) {
    SCOPED_TRACE(Wheel ? "wheel" : "Down");
    TPlainLookupEdit* E = MakeLookup(Places);
    E->SetEditValue(Variant(1));
    E->SetFocus();
    Pump();
    TFreeOnChange Freer{E};
    E->Properties()->OnEditValueChanged = TNotifyEvent(&Freer, &TFreeOnChange::Changed);
    if (Wheel) {
      const TPoint P = E->ClientToScreen(TPoint{20, 10});
      InjectMouseMove(P.x, P.y);
      InjectMouseWheel(-120);
      Pump();
    } else {
      Key(VK_DOWN);
    }
    EXPECT_EQ(Freer.Calls, 1);
    EXPECT_EQ(Freer.Edit, nullptr);
  }
}

}  // namespace
