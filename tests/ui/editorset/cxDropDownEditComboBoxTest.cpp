// The combo box: list rows and scroll bars at 20 rows, the preferred width, an empty list,
// whole-row sizing, the list styles' typing, Revertable, press-drag-release, the owner-drawn text
// area and list rows, clicks, a paste, and the themed look's pixel before the button.

#include "DropDownTestUtil.h"
#include "platform/win/ScreenReference.h"

using namespace ddtest;

namespace {

using ComboBoxTest = DropDownTest;

void AddNumbered(TcxComboBox* C, int ACount) {
  C->Properties()->Items()->BeginUpdate();
  for (int I = 0; I < ACount; ++I) C->Properties()->Items()->Add("Item " + std::to_string(100 + I));
  C->Properties()->Items()->EndUpdate();
}

TEST_F(ComboBoxTest, TwentyRowsShowSeventeenItemsWithoutScrollBarAndTwentyOfTwentyFiveWithOne) {
  for (int Count : {17, 25}) {
    TcxComboBox* C = MakeCombo();
    C->Properties()->SetDropDownRows(20);
    AddNumbered(C, Count);
    Open(C);
    ASSERT_TRUE(C->DroppedDown()) << Count;
    TcxCustomComboBoxListBox* L = C->ListBox();
    const int Row = L->MeasureItemHeight(-1);
    const int Rows = std::min(Count, 20);
    EXPECT_EQ(L->ClientHeight(), Rows * Row) << Count;
    EXPECT_EQ((GetWindowLongA(L->Handle(), GWL_STYLE) & WS_VSCROLL) != 0, Count > 20) << Count;
    const int Widest = C->ComboLookupData()->GetWidestItemWidth();
    const TSize Preferred = C->ComboLookupData()->GetListPreferredSize();
    EXPECT_EQ(Preferred.cx, Widest + (Count > 20 ? GetSystemMetrics(SM_CXVSCROLL) : 0)) << Count;
    EXPECT_EQ(Preferred.cy, Rows * Row) << Count;
    Key(VK_ESCAPE);
    delete C;
  }
}

TEST_F(ComboBoxTest, AnEmptyListDoesNotOpen) {
  TcxComboBox* C = MakeCombo();
  const TRect B = C->ViewInfo()->Button(0)->Bounds;
  ClickAt(C, (B.left + B.right) / 2, (B.top + B.bottom) / 2);
  EXPECT_FALSE(C->DroppedDown());
  EXPECT_EQ(Log(), "init final");
}

TEST_F(ComboBoxTest, ASizedListSnapsToWholeRowsDownWhenGrowingUpWhenShrinking) {
  TcxComboBox* C = MakeCombo();
  AddNumbered(C, 30);
  C->Properties()->SetDropDownRows(10);
  Open(C);
  TcxComboBoxLookupData* D = C->ComboLookupData();
  TcxCustomComboBoxListBox* L = C->ListBox();
  const int Row = L->MeasureItemHeight(-1);
  const int Width = L->Width();
  ASSERT_EQ(L->Height(), 10 * Row);
  int Max = 1000;
  TSize Grow{Width, 12 * Row + Row / 2};
  EXPECT_TRUE(D->AllowsListResize(Grow, Max));
  EXPECT_EQ(Grow.cy, 12 * Row);
  TSize Shrink{Width, 7 * Row + Row / 2};
  EXPECT_TRUE(D->AllowsListResize(Shrink, Max));
  EXPECT_EQ(Shrink.cy, 8 * Row);
  // Never more than every row.
  TSize Huge{Width, 100 * Row};
  EXPECT_TRUE(D->AllowsListResize(Huge, Max));
  EXPECT_EQ(Huge.cy, 30 * Row);
  // Nor past the room there is.
  int Room = 5 * Row + 2;
  TSize Tall{Width, 20 * Row};
  EXPECT_TRUE(D->AllowsListResize(Tall, Room));
  EXPECT_EQ(Tall.cy, 5 * Row);
}

TEST_F(ComboBoxTest, ListStylesDecideWhatTypingMayDo) {
  // Free text in an edit list, completion from the list, refused characters in a fixed list.
  TcxComboBox* Edit = MakeCombo({"Road", "Railroad", "Shoreline"});
  Edit->SetFocus();
  Pump();
  Type("R");
  EXPECT_TRUE(Edit->DroppedDown());  // typing opens the list
  EXPECT_EQ(Edit->Text(), "Road");
  Type("ai");
  EXPECT_EQ(Edit->Text(), "Railroad");
  Key(VK_RETURN);
  EXPECT_EQ(Edit->Text(), "Railroad");
  Edit->SetText("");
  Type("Xyz");
  EXPECT_EQ(Edit->Text(), "Xyz");

  TcxComboBox* Fixed = MakeCombo({"Road", "Railroad", "Shoreline"}, 20, 60);
  Fixed->Properties()->SetDropDownListStyle(lsFixedList);
  Fixed->SetFocus();
  Pump();
  Type("s");
  EXPECT_EQ(Fixed->Text(), "Shoreline");
  Type("q");  // matches nothing: a new search with "q" alone finds nothing either
  EXPECT_EQ(Fixed->Text(), "Shoreline");
  Key(VK_ESCAPE);

  TcxComboBox* EditFixed = MakeCombo({"Road", "Railroad"}, 20, 100);
  EditFixed->Properties()->SetDropDownListStyle(lsEditFixedList);
  EditFixed->SetFocus();
  Pump();
  Type("Rz");
  EXPECT_EQ(EditFixed->Text(), "Road");
}

TEST_F(ComboBoxTest, RevertableDoubleClickStepsToTheNextItemAndWraps) {
  TcxComboBox* C = MakeCombo({"one", "two", "three"});
  C->Properties()->SetRevertable(true);
  C->SetItemIndex(1);
  const int Before = Clicks;
  C->SetFocus();
  Pump();
  const TPoint P = C->ClientToScreen(TPoint{10, 10});
  for (const char* Expected : {"three", "one", "two"}) {
    InjectClick(P.x, P.y);
    InjectClick(P.x, P.y);
    Pump();
    EXPECT_EQ(C->Text(), Expected);
  }
  EXPECT_EQ(Clicks - Before, 3);
  EXPECT_FALSE(C->DroppedDown());
}

TEST_F(ComboBoxTest, PressOnAFixedListDragIntoTheListAndReleaseSelectsTheRow) {
  TcxComboBox* C = MakeCombo({"one", "two", "three", "four"});
  C->Properties()->SetDropDownListStyle(lsFixedList);
  C->SetFocus();
  Pump();
  const TPoint P = C->ClientToScreen(TPoint{10, 10});
  InjectMouseMove(P.x, P.y);
  InjectMouseButton(0, true);
  Pump();
  ASSERT_TRUE(C->DroppedDown());
  TcxCustomComboBoxListBox* L = C->ListBox();
  const TRect R = L->ItemRect(2);
  const TPoint Row = L->ClientToScreen(TPoint{10, (R.top + R.bottom) / 2});
  InjectMouseMove(Row.x, Row.y - 2);
  InjectMouseMove(Row.x, Row.y);
  Pump();
  InjectMouseButton(0, false);
  Pump();
  EXPECT_FALSE(C->DroppedDown());
  EXPECT_EQ(C->Text(), "three");
  EXPECT_EQ(Reasons.back(), crEnter);
}

// A click in the text of a fixed list opens it, whether the combo had the focus or a value
// before: the release of that click leaves the list open. The next press in the text closes it
// with no reason and does not open it again.
TEST_F(ComboBoxTest, AClickInTheTextOfAFixedListOpensItAndTheNextClosesIt) {
  TcxComboBox* C = MakeCombo({"one", "two", "three", "four"});
  C->Properties()->SetDropDownListStyle(lsFixedList);
  const TPoint P = C->ClientToScreen(TPoint{10, 10});
  for (const char* Before : {"unfocused", "focused", "with a value"}) {
    SCOPED_TRACE(Before);
    if (String(Before) == "focused") C->SetFocus();
    if (String(Before) == "with a value") C->SetItemIndex(1);
    Pump();
    Events.clear();
    InjectClick(P.x, P.y);
    Pump();
    EXPECT_TRUE(C->DroppedDown());
    EXPECT_EQ(Log(), "init popup");
    InjectClick(P.x, P.y);
    Pump();
    EXPECT_FALSE(C->DroppedDown());
    EXPECT_EQ(Log(), "init popup final close 0 closeup");
    EXPECT_EQ(C->Text(), String(Before) == "with a value" ? "two" : "");
  }
}

// A row chosen from the list changes the value only after OnEditing allowed it (the grids start
// editing their record there); a refusal keeps the value.
TEST_F(ComboBoxTest, ChoosingARowAsksForEditingFirst) {
  struct TAsk {
    bool Allow = true;
    int Asked = 0;
    void Editing(TObject*, bool& CanEdit) {
      ++Asked;
      CanEdit = Allow;
    }
  } Ask;
  TcxComboBox* C = MakeCombo({"one", "two", "three"});
  C->OnEditing = TcxEditEditingEvent(&Ask, &TAsk::Editing);
  auto ChooseByMouse = [&](int ARow) {
    Open(C);
    ASSERT_TRUE(C->DroppedDown());
    TcxCustomComboBoxListBox* L = C->ListBox();
    const TRect R = L->ItemRect(ARow);
    const TPoint P = L->ClientToScreen(TPoint{10, (R.top + R.bottom) / 2});
    InjectClick(P.x, P.y);
    Pump();
    EXPECT_FALSE(C->DroppedDown());
  };
  // Refused: the value stays.
  Ask.Allow = false;
  ChooseByMouse(1);
  EXPECT_EQ(C->Text(), "");
  EXPECT_EQ(Ask.Asked, 1);
  // Allowed (a fresh editor): asked, the row taken, the editor changed.
  C = MakeCombo({"one", "two", "three"}, 20, 60);
  C->OnEditing = TcxEditEditingEvent(&Ask, &TAsk::Editing);
  Ask.Allow = true;
  ChooseByMouse(2);
  EXPECT_EQ(C->Text(), "three");
  EXPECT_EQ(Ask.Asked, 2);
  EXPECT_TRUE(C->ModifiedAfterEnter());
}

TEST_F(ComboBoxTest, ClicksComeFromItemChangesNeverFromMouseReleases) {
  TcxComboBox* C = MakeCombo({"one", "two", "three"});
  C->SetFocus();
  Pump();
  ClickAt(C, 10, 10);
  EXPECT_EQ(Clicks, 0);
  Key(VK_DOWN);
  EXPECT_EQ(Clicks, 1);
  EXPECT_EQ(C->Text(), "one");
  Open(C);
  Key(VK_DOWN);
  Key(VK_RETURN);
  EXPECT_EQ(Clicks, 2);
  EXPECT_EQ(C->Text(), "two");
  // Page Down moves DropDownRows - 1 rows; Ctrl+Page Down to the last.
  C->Properties()->SetDropDownRows(2);
  Key(VK_NEXT);
  EXPECT_EQ(C->Text(), "three");
}

TEST_F(ComboBoxTest, OwnerDrawnRowsAndFixedListTextArea) {
  TcxComboBox* C = MakeCombo({"one", "two", "three"});
  struct TDrawLog {
    std::vector<std::pair<int, bool>> Calls;  // index, text area
    TRect LastRect{};
    void Draw(TcxCustomComboBox*, TcxCanvas* ACanvas, int AIndex, const TRect& R, TOwnerDrawState AState) {
      Calls.push_back({AIndex, AState.Contains(odComboBoxEdit)});
      LastRect = R;
      ACanvas->FillRect(R, clRed);
    }
    void Measure(TcxCustomComboBox*, int AIndex, TcxCanvas*, int& AHeight) { AHeight = 20 + AIndex; }
  } Draw;
  C->Properties()->SetDropDownListStyle(lsFixedList);
  C->Properties()->OnDrawItem = TcxEditDrawItemEvent(&Draw, &TDrawLog::Draw);
  C->SetItemIndex(1);
  C->Invalidate();
  Pump();
  bool TextArea = false;
  for (const auto& Call : Draw.Calls)
    if (Call.second && Call.first == 1) TextArea = true;
  EXPECT_TRUE(TextArea);
  EXPECT_EQ(PixelOf(C, (Draw.LastRect.left + Draw.LastRect.right) / 2, (Draw.LastRect.top + Draw.LastRect.bottom) / 2),
            0xFF0000u);
  // Rows measured by the handler: the list grows row by row.
  C->Properties()->OnMeasureItem = TcxEditMeasureItemEvent(&Draw, &TDrawLog::Measure);
  Open(C);
  EXPECT_EQ(C->ListBox()->Style(), lbOwnerDrawVariable);
  EXPECT_EQ(C->ListBox()->GetItemsHeight(3), 20 + 21 + 22);
  EXPECT_EQ(C->ListBox()->ClientHeight(), 63);
  bool Row = false;
  for (const auto& Call : Draw.Calls)
    if (!Call.second) Row = true;
  EXPECT_TRUE(Row);
}

}  // namespace

namespace {

TEST_F(ComboBoxTest, ASortedListFindsWhatARowByRowSearchFinds) {
  // The same items, once kept sorted (searched by halving) and once in that order unsorted.
  TcxComboBox* Sorted = MakeCombo({"charlie", "Bravo", "alpha", "beta", "", "Älpler", "bravissimo"});
  Sorted->Properties()->SetSorted(true);
  TcxComboBox* Plain = MakeCombo({}, 20, 60);
  Plain->Properties()->Items()->Assign(*Sorted->Properties()->Items());
  ASSERT_FALSE(Plain->Properties()->Sorted());
  for (const char* Prefix : {"b", "BR", "brav", "bravi", "c", "a", "ä", "x", "betas", "alpha"}) {
    for (bool Whole : {false, true}) {
      String A = Prefix, B = Prefix, TailA, TailB;
      const bool FoundA = Sorted->ComboLookupData()->LocateText(A, TailA, Whole, false);
      const bool FoundB = Plain->ComboLookupData()->LocateText(B, TailB, Whole, false);
      EXPECT_EQ(FoundA, FoundB) << Prefix << Whole;
      EXPECT_EQ(A + TailA, B + TailB) << Prefix << Whole;
      EXPECT_EQ(Sorted->ComboLookupData()->CurrentKey(), Plain->ComboLookupData()->CurrentKey()) << Prefix << Whole;
    }
    EXPECT_EQ(Sorted->ComboLookupData()->FindItemIndex(Prefix), Plain->ComboLookupData()->FindItemIndex(Prefix))
        << Prefix;
  }
}

}  // namespace

namespace {

// A standalone combo in the themed look keeps one pixel between its text area and the theme's
// drop-down button; unthemed, it has no gap. The inner edit never paints over that column.
TEST_F(ComboBoxTest, AThemedStandaloneComboKeepsAPixelBeforeItsButton) {
  for (const bool Themed : {false, true}) {
    SCOPED_TRACE(Themed ? "themed" : "unthemed");
    SetVisualStyles(Themed);
    TcxComboBox* C = MakeCombo({"Apron", "Hangar"}, 20, 20 + (Themed ? 40 : 0), 120);
    C->Style()->LookAndFeel()->SetNativeStyle(Themed);
    C->SetFocus();
    Pump();
    TcxCustomEditViewInfo* V = C->ViewInfo();
    ASSERT_EQ(V->ButtonCount(), 1);
    const int ButtonLeft = V->Button(0)->Bounds.left;
    EXPECT_EQ(V->ClientRect.right, ButtonLeft - (Themed ? 1 : 0));
    // The inner edit shows nothing of itself at or right of the text area's last column.
    TWinControl* Inner = C->InnerControl();
    ASSERT_NE(Inner, nullptr);
    const TPoint InnerRight = C->ScreenToClient(Inner->ClientToScreen(TPoint{Inner->Width(), 0}));
    EXPECT_LE(InnerRight.x, ButtonLeft);
    const uint32_t Button = PixelOf(C, ButtonLeft, V->Button(0)->Bounds.top + 3);
    Inner->Invalidate();
    Inner->Update();
    EXPECT_EQ(PixelOf(C, ButtonLeft, V->Button(0)->Bounds.top + 3), Button);
    if (Themed) {
      EXPECT_EQ(PixelOf(C, ButtonLeft - 1, V->ClientRect.top + 3), PixelOf(C, ButtonLeft - 1, V->ClientRect.bottom - 3));
      ExpectBitmapMatchesReference(Capture(C)->Handle(), "tests/ui/editorset", "ui_editorset", "cxComboBoxThemed");
    }
  }
}

}  // namespace

namespace {

void PutOnClipboard(const char* AText) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardText(AText);
  CloseClipboard();
}

// A user paste that changes the text opens the list (ImmediateDropDown) and the list follows the
// pasted text once the queued sync runs; a paste that changes nothing or comes from code opens
// nothing.
TEST_F(ComboBoxTest, APasteOpensTheListAndTheListFollowsThePastedText) {
  TcxComboBox* C = MakeCombo({"Apron", "Hangar", "Runway", "Taxiway"});
  C->SetFocus();
  Pump();
  PutOnClipboard("Runway");
  InjectKey(VK_CONTROL, true);
  Key('V');
  InjectKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(C->Text(), "Runway");
  ASSERT_TRUE(C->DroppedDown());
  EXPECT_EQ(C->ListBox()->ItemIndex(), 2);
  EXPECT_EQ(C->ItemIndex(), 2);
  Key(VK_ESCAPE);
  EXPECT_FALSE(C->DroppedDown());

  // Without ImmediateDropDown the list stays closed.
  C->Properties()->SetImmediateDropDown(false);
  C->SelectAll();
  PutOnClipboard("Hangar");
  InjectKey(VK_CONTROL, true);
  Key('V');
  InjectKey(VK_CONTROL, false);
  EXPECT_EQ(C->Text(), "Hangar");
  EXPECT_FALSE(C->DroppedDown());

  // From code: no list either.
  C->Properties()->SetImmediateDropDown(true);
  C->SelectAll();
  PutOnClipboard("Apron");
  C->PasteFromClipboard();
  Pump();
  EXPECT_EQ(C->Text(), "Apron");
  EXPECT_FALSE(C->DroppedDown());
}

}  // namespace
