// The editing frame: update brackets and layout, notifications, options, painting hooks, and
// the in-place editing driven by mouse and keys through the controller and navigator.

#include <gtest/gtest.h>

#include <algorithm>

#include "GridTestUtil.h"
#include "platform/win/Messages.h"
#include "ui/grids/cxTL.h"

namespace gridtest {
namespace {

class FrameTest : public GridTest {};

TEST_F(FrameTest, NestedBracketsLayOutOnceAtTheOutermostEnd) {
  TTestGrid* G = MakeGrid(2, 3);
  G->Log.clear();
  const int Before = G->GridViewInfo()->CalculateCount;
  G->BeginUpdate();
  G->BeginUpdate();
  G->LayoutChanged();
  G->EndUpdate();
  EXPECT_TRUE(G->Log.empty());
  EXPECT_EQ(G->GridViewInfo()->CalculateCount, Before);
  EXPECT_TRUE(G->ViewInfo()->GetState(cvis_IsDirty));
  G->EndUpdate();
  EXPECT_EQ(G->Log, (std::vector<std::string>{"unlocked", "layout"}));
  EXPECT_EQ(G->GridViewInfo()->CalculateCount, Before + 1);
  EXPECT_FALSE(G->ViewInfo()->GetState(cvis_IsDirty));
}

// A layout requested while one is calculated recalculates, but the hit test, the invalidation
// and the after-layout hook wait for the outermost one.
TEST_F(FrameTest, NestedLayoutChangeDefersTheAfterLayoutSteps) {
  struct TNestingGrid : public TTestGrid {
    using TTestGrid::TTestGrid;
    int Nested = 0;
    void CalculateViewInfo() override {
      TTestGrid::CalculateViewInfo();
      if (Nested++ == 0) {
        ChangeLockCount(-1);  // the calculation runs inside the layout's own bracket
        LayoutChanged();
        ChangeLockCount(+1);
        Log.push_back("inner done");
      }
    }
  };
  Form = MakeForm(0, 0, 400, 300);
  Form->Show();
  auto* G = new TNestingGrid(Form);
  G->SetParent(Form);
  Pump();
  G->Nested = 0;
  G->Log.clear();
  G->LayoutChanged();
  EXPECT_EQ(G->Log, (std::vector<std::string>{"inner done", "layout"}));
}

TEST_F(FrameTest, NoLayoutWithoutAWindowHandle) {
  Form = MakeForm(0, 0, 400, 300);
  auto* G = new TTestGrid(Form);
  G->AddColumn();
  G->SetRecords({{"x"}, {"y"}});
  EXPECT_FALSE(G->HandleAllocated());
  EXPECT_EQ(G->GridViewInfo()->CalculateCount, 0);
  EXPECT_TRUE(G->ViewInfo()->GetState(cvis_IsDirty));
  G->SetParent(Form);
  Form->Show();
  Pump();
  EXPECT_GT(G->GridViewInfo()->CalculateCount, 0);
  EXPECT_NE(G->GridViewInfo()->CellAt(1, 0), nullptr);
}

TEST_F(FrameTest, RemovingTheEditedItemEndsEditingAndRenumbers) {
  TTestGrid* G = MakeGrid(3, 3);
  ClickCell(G, 1, 1);
  ASSERT_EQ(G->EditingItem(), G->Column(1));
  TTestColumn* Removed = G->Column(1);
  TTestColumn* Last = G->Column(2);
  delete Removed;
  EXPECT_EQ(G->EditingItem(), nullptr);
  EXPECT_EQ(G->Editor(), nullptr);
  EXPECT_EQ(G->ItemCount(), 2);
  EXPECT_EQ(G->Column(0)->ItemIndex(), 0);
  EXPECT_EQ(Last->ItemIndex(), 1);
  EXPECT_EQ(G->DataController()->GetItemCount(), 2);
  EXPECT_EQ(G->Text(2, 1), "c2");  // the last column's values moved with it
  Pump();
}

TEST_F(FrameTest, OptionDefaultsAndTheTabKeyGroup) {
  TTestGrid* G = MakeGrid(1, 1);
  TcxControlOptionsView* V = G->OptionsView();
  EXPECT_FALSE(V->CellAutoHeight());
  EXPECT_FALSE(V->CellEndEllipsis());
  EXPECT_EQ(V->CellTextMaxLineCount(), 0);
  EXPECT_EQ(V->ScrollBars(), ssBoth);
  EXPECT_EQ(V->ShowEditButtons(), ecsbNever);
  EXPECT_TRUE(G->OptionsData()->CancelOnExit());
  EXPECT_TRUE(G->OptionsData()->Editing());
  TcxControlOptionsBehavior* B = G->OptionsBehavior();
  EXPECT_FALSE(B->AlwaysShowEditor() || B->CellHints() || B->DragDropText() || B->FocusCellOnCycle() ||
               B->FocusFirstCellOnNewRecord() || B->GoToNextCellOnEnter() || B->GoToNextCellOnTab() || B->IncSearch());
  EXPECT_TRUE(B->ImmediateEditor());
  EXPECT_EQ(B->IncSearchItem(), nullptr);
  EXPECT_EQ(G->BorderStyle(), cxcbsDefault);
  auto DlgCode = [&] { return SendMessage(G->Handle(), WM_GETDLGCODE, 0, 0); };
  EXPECT_EQ(DlgCode() & DLGC_WANTTAB, 0);
  EXPECT_NE(DlgCode() & DLGC_WANTARROWS, 0);
  B->SetGoToNextCellOnTab(true);
  EXPECT_NE(DlgCode() & DLGC_WANTTAB, 0);
  B->SetGoToNextCellOnTab(false);
  EXPECT_EQ(DlgCode() & DLGC_WANTTAB, 0);
}

TEST_F(FrameTest, NotificationsOfTheDataControllerReachTheControl) {
  TTestGrid* G = MakeGrid(2, 4);
  ClickCell(G, 0, 0);
  G->Controller()->EditingController()->HideEdit(false);
  // A value changed by code repaints with it.
  G->DataController()->SetValue(0, 0, Variant(String("new")));
  Pump();
  TcxEditCellViewInfo* Cell = G->GridViewInfo()->CellAt(0, 0);
  ASSERT_NE(Cell, nullptr);
  EXPECT_EQ(VarToStr(Cell->Value), "new");
  // A focused record changed by code moves the controller's view of it.
  G->DataController()->FocusRecord(3);
  EXPECT_EQ(G->Controller()->GetFocusedRecordIndex(), 3);
}

// Each class of notice goes its own way; a data change refreshes the focused cells item by
// item until one changes its height, and only then lays the control out again.
TEST_F(FrameTest, NoticesGoByTheirClassAndADataChangeStopsAtTheFirstHeightChange) {
  TTestGrid* G = MakeGrid(3, 4);
  ClickCell(G, 0, 0);
  G->Controller()->EditingController()->HideEdit(false);
  std::vector<int> Refreshed;
  bool Grows = false;
  G->OnCellRefresh = [&](TTestCell* C) {
    Refreshed.push_back(C->EditContainer()->ItemIndex());
    return Grows && C->EditContainer()->ItemIndex() == 1;
  };
  G->Log.clear();
  TcxDataChangedInfo Data;
  G->UpdateControl(&Data);
  EXPECT_EQ(Refreshed, (std::vector<int>{0, 1, 2}));
  // No height changed: at most the layout of cells the items made anew, never the unlocked step.
  EXPECT_EQ(std::count(G->Log.begin(), G->Log.end(), "unlocked"), 0);
  Refreshed.clear();
  G->Log.clear();
  Grows = true;
  G->UpdateControl(&Data);
  EXPECT_EQ(Refreshed, (std::vector<int>{0, 1}));
  EXPECT_EQ(G->Log, (std::vector<std::string>{"unlocked", "layout"}));
  G->OnCellRefresh = nullptr;
  // A focused-record notice moves the controller's focus to the row it carries.
  TcxFocusedRecordChangedInfo Focus(0, 2, 0, 2, false);
  G->DataController()->FocusRecord(2);
  G->UpdateControl(&Focus);
  EXPECT_EQ(G->Controller()->GetFocusedRecordIndex(), 2);
}

TEST_F(FrameTest, PaintHooksRunInOrderEvenWhenPaintingRaises) {
  struct TRaisingGrid : public TTestGrid {
    using TTestGrid::TTestGrid;
    bool Raise = false;
  };
  struct TLoggingController : public TTestGridController {
    using TTestGridController::TTestGridController;
    void BeforePaint() override {
      Log.push_back("before");
      TTestGridController::BeforePaint();
    }
    void AfterPaint() override {
      Log.push_back("after");
      TTestGridController::AfterPaint();
    }
  };
  struct TGrid : public TRaisingGrid {
    explicit TGrid(TComponent* O) : TRaisingGrid(O) { RecreateSubClasses(); }
    TClass GetControllerClass() override { return StaticControllerClass(); }
    static TClass StaticControllerClass() {
      static const TClassInfo Info{"TLoggingController", TTestGridController::StaticClass(),
                                   [](TObject* O) -> TObject* { return new TLoggingController(static_cast<TcxEditingControl*>(O)); },
                                   nullptr};
      return &Info;
    }
  };
  Form = MakeForm(0, 0, 400, 300);
  Form->Show();
  auto* G = new TGrid(Form);
  G->SetParent(Form);
  G->AddColumn();
  G->SetRecords({{"x"}});
  Pump();
  auto* C = static_cast<TLoggingController*>(G->Controller());
  C->Log.clear();
  struct TRaiser {
    TLoggingController* C = nullptr;
    void Draw(TObject*, TcxCanvas*, TcxCustomViewInfoItem*, bool&) {
      C->Log.push_back("raise");
      throw Exception("drawing failed");
    }
  } R;
  R.C = C;
  G->FOnCustomDrawCell = TcxecCellCustomDrawEvent(&R, &TRaiser::Draw);
  G->Invalidate();
  try {
    G->Repaint();
  } catch (const Exception&) {
  }
  ASSERT_GE(C->Log.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(C->Log.begin(), C->Log.begin() + 3),
            (std::vector<std::string>{"before", "raise", "after"}));
  G->FOnCustomDrawCell = nullptr;
}

// ---- Editing ------------------------------------------------------------------------------------------------

class EditingTest : public GridTest {};

TEST_F(EditingTest, ClickTypeEnterPostsToTheDataController) {
  TTestGrid* G = MakeGrid(3, 4);
  ClickCell(G, 2, 1);
  EXPECT_EQ(G->FocusedRecord(), 2);
  EXPECT_EQ(G->Controller()->FocusedItem(), G->Column(1));
  ASSERT_NE(G->Editor(), nullptr);
  EXPECT_TRUE(G->Editor()->Focused());
  EXPECT_EQ(VarToStr(G->Editor()->EditValue()), "b2");
  EXPECT_EQ(G->Editor()->BoundsRect().left, G->CellRect(2, 1).left + 1);
  // The editor knows the item and record it edits.
  EXPECT_EQ(G->Editor()->InplacePosition().Item, G->Column(1));
  EXPECT_EQ(G->Editor()->InplacePosition().RecordIndex, 2);
  InjectChar('Q');
  Pump();
  Key(VK_RETURN);
  EXPECT_EQ(G->Editor(), nullptr);
  EXPECT_TRUE(G->Focused());
  EXPECT_EQ(G->Text(2, 1), "Q");
  // Enter or F2 on the focused cell opens the editor again.
  Key(VK_F2);
  ASSERT_NE(G->Editor(), nullptr);
  Key(VK_ESCAPE);
  EXPECT_EQ(G->Editor(), nullptr);
  Key(VK_RETURN);
  EXPECT_NE(G->Editor(), nullptr);
}

TEST_F(EditingTest, ATypedCharacterOpensTheEditorAndIsReplayed) {
  TTestGrid* G = MakeGrid(2, 3);
  G->OptionsBehavior()->SetImmediateEditor(false);
  ClickCell(G, 1, 0);
  EXPECT_EQ(G->Editor(), nullptr);
  InjectChar('k');
  Pump();
  ASSERT_NE(G->Editor(), nullptr);
  EXPECT_EQ(G->EditorText(), "k");
  // The start of an input method's composition opens it as well.
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  ASSERT_EQ(G->Editor(), nullptr);
  SendMessage(G->Handle(), WM_IME_STARTCOMPOSITION, 0, 0);
  EXPECT_NE(G->Editor(), nullptr);
}

TEST_F(EditingTest, ASlowSecondClickOpensTheEditorAfterTheDoubleClickTime) {
  TTestGrid* G = MakeGrid(2, 3);
  G->OptionsBehavior()->SetImmediateEditor(false);
  ClickCell(G, 1, 1);
  EXPECT_EQ(G->Editor(), nullptr);
  // A second click on the focused cell arms the timer; the editor opens once it fires.
  Wait(int(GetDoubleClickTime()) + 50);
  ClickCell(G, 1, 1);
  EXPECT_NE(G->Controller()->EditingController()->EditShowingTimer(), nullptr);
  EXPECT_EQ(G->Editor(), nullptr);
  Wait(int(GetDoubleClickTime()) + 50);
  ASSERT_NE(G->Editor(), nullptr);
  EXPECT_EQ(G->Controller()->EditingController()->EditShowingTimer(), nullptr);
  // A double click does not open it through the timer.
  Key(VK_ESCAPE);
  ASSERT_EQ(G->Editor(), nullptr);
  Wait(int(GetDoubleClickTime()) + 50);
  const TPoint P = At(G, G->CellCenter(1, 1).x, G->CellCenter(1, 1).y);
  InjectClick(P.x, P.y);
  InjectClick(P.x, P.y);
  Pump();
  Wait(int(GetDoubleClickTime()) + 50);
  EXPECT_EQ(G->Editor(), nullptr);
}

TEST_F(EditingTest, EscDiscardsChangesFirstAndThenCancelsTheRecord) {
  TTestGrid* G = MakeGrid(2, 3);
  ClickCell(G, 0, 0);
  ASSERT_NE(G->Editor(), nullptr);
  InjectChar('z');
  Pump();
  // The first Esc discards the change and is consumed.
  Key(VK_ESCAPE);
  EXPECT_EQ(G->Editor(), nullptr);
  EXPECT_EQ(G->Text(0, 0), "a0");
  // An edit of the record in progress: Esc without an editor cancels it.
  G->DataController()->Edit();
  G->DataController()->SetEditValue(1, Variant(String("pending")), evkValue);
  EXPECT_NE(G->DataController()->GetEditState(), 0);
  Key(VK_ESCAPE);
  EXPECT_EQ(G->DataController()->GetEditState(), 0);
  EXPECT_EQ(G->Text(0, 1), "b0");
}

TEST_F(EditingTest, EnterWithGoToNextCellMovesAndOpensTheNextEditor) {
  TTestGrid* G = MakeGrid(3, 3);
  G->OptionsBehavior()->SetGoToNextCellOnEnter(true);
  ClickCell(G, 1, 0);
  InjectChar('1');
  Pump();
  Key(VK_RETURN);
  EXPECT_EQ(G->Text(1, 0), "1");
  EXPECT_EQ(G->Controller()->FocusedItem(), G->Column(1));
  ASSERT_NE(G->Editor(), nullptr);
  EXPECT_EQ(G->EditingItem(), G->Column(1));
}

TEST_F(EditingTest, ShowEditOnAnOpenFocusedEditorDoesNothing) {
  TTestGrid* G = MakeGrid(2, 3);
  ClickCell(G, 1, 0);
  TcxCustomEdit* E = G->Editor();
  ASSERT_NE(E, nullptr);
  InjectChar('w');
  Pump();
  G->Controller()->EditingController()->ShowEdit(nullptr);
  EXPECT_EQ(G->Editor(), E);
  EXPECT_EQ(G->EditorText(), "w");
}

// An editor that refuses values with a "!": leaving it fails silently and keeps it open, and the
// next mouse press on the grid is ignored.
class TStrictEdit;
class TStrictProperties : public TTestEditProperties {
  BX_CLASS(TStrictProperties, TTestEditProperties)
public:
  using TOwnerType = TPersistent;
  explicit TStrictProperties(TPersistent* AOwner) : TTestEditProperties(AOwner) {}
  TClass GetContainerClass() override;
  void ValidateDisplayValue(Variant& ADisplayValue, String& AErrorText, bool& AError, TcxCustomEdit* AEdit) override {
    if (VarToStr(ADisplayValue).find('!') != std::string::npos) {
      AError = true;
      AErrorText = "refused";
    }
  }
};

class TStrictEdit : public TTestEdit {
  BX_CLASS(TStrictEdit, TTestEdit)
public:
  using TOwnerType = TComponent;
  explicit TStrictEdit(TComponent* AOwner) : TTestEdit(AOwner) { UpdateEditorClasses(); }
  TClass GetPropertiesClass() override { return TStrictProperties::StaticClass(); }
};

TClass TStrictProperties::GetContainerClass() { return TStrictEdit::StaticClass(); }

TEST_F(EditingTest, FailedValidationKeepsTheEditorOpen) {
  TTestGrid* G = MakeGrid(1, 3);
  G->Column(0)->SetPropertiesClass(TStrictProperties::StaticClass());
  ClickCell(G, 0, 0);
  ASSERT_NE(G->Editor(), nullptr);
  InjectChar('!');
  Pump();
  // The editor reports the error as its settings say (here by raising it).
  EXPECT_ANY_THROW(G->Controller()->EditingController()->HideEdit(true));
  EXPECT_NE(G->Editor(), nullptr);
  EXPECT_EQ(G->Text(0, 0), "a0");
  EXPECT_FALSE(G->Controller()->EditingController()->EditHiding());
  // Moving to another cell is refused as well: the editor keeps the invalid value.
  EXPECT_ANY_THROW(G->Controller()->SetFocusedRecordItem(1, G->Column(0)));
  EXPECT_NE(G->Editor(), nullptr);
  EXPECT_EQ(G->FocusedRecord(), 0);
}

TEST_F(EditingTest, TabMovesAcrossAndStopsOrCyclesAtTheRowsEnd) {
  TTestGrid* G = MakeGrid(3, 3);
  G->OptionsBehavior()->SetGoToNextCellOnTab(true);
  G->OptionsBehavior()->SetImmediateEditor(false);
  G->Column(1)->Options()->SetTabStop(false);
  ClickCell(G, 0, 0);
  Key(VK_TAB);
  EXPECT_EQ(G->Controller()->FocusedItem(), G->Column(2));  // the column without a tab stop is skipped
  Key(VK_TAB);
  EXPECT_EQ(G->Controller()->FocusedItem(), G->Column(2));
  EXPECT_EQ(G->FocusedRecord(), 0);
  G->OptionsBehavior()->SetFocusCellOnCycle(true);
  Key(VK_TAB);
  EXPECT_EQ(G->Controller()->FocusedItem(), G->Column(0));
  EXPECT_EQ(G->FocusedRecord(), 1);
}

TEST_F(EditingTest, MiddleButtonMovesNothingAndArrowsMoveTheFocus) {
  TTestGrid* G = MakeGrid(3, 4);
  G->OptionsBehavior()->SetImmediateEditor(false);
  ClickCell(G, 1, 1);
  ClickCell(G, 3, 2, 2);
  EXPECT_EQ(G->FocusedRecord(), 1);
  EXPECT_EQ(G->Controller()->FocusedItem(), G->Column(1));
  Key(VK_DOWN);
  Key(VK_RIGHT);
  EXPECT_EQ(G->FocusedRecord(), 2);
  EXPECT_EQ(G->Controller()->FocusedItem(), G->Column(2));
  Key(VK_UP);
  Key(VK_LEFT);
  Key(VK_LEFT);
  EXPECT_EQ(G->FocusedRecord(), 1);
  EXPECT_EQ(G->Controller()->FocusedItem(), G->Column(0));
}

TEST_F(EditingTest, AnEditButtonOfAnUnfocusedCellOpensTheEditorWithTheClickReplayed) {
  TTestGrid* G = MakeGrid(2, 3);
  G->OptionsBehavior()->SetImmediateEditor(false);
  TTestColumn* C = G->Column(1);
  C->Properties()->Buttons()->Add();
  C->Options()->SetShowEditButtons(eisbAlways);
  Pump();
  TcxEditCellViewInfo* Cell = G->GridViewInfo()->CellAt(2, 1);
  ASSERT_NE(Cell, nullptr);
  ASSERT_NE(Cell->EditViewInfo, nullptr);
  ASSERT_GT(Cell->EditViewInfo->ButtonCount(), 0);
  const TRect B = Cell->EditViewInfo->Button(0)->Bounds;
  const TPoint Origin = Cell->EditViewInfo->Origin;
  const TPoint P = At(G, Origin.x + (B.left + B.right) / 2, Origin.y + (B.top + B.bottom) / 2);
  InjectClick(P.x, P.y);
  Pump();
  EXPECT_EQ(G->FocusedRecord(), 2);
  auto* E = dynamic_cast<TTestEdit*>(G->Editor());
  ASSERT_NE(E, nullptr);
  EXPECT_NE(std::find(E->Log.begin(), E->Log.end(), "down 0"), E->Log.end());
}

TEST_F(EditingTest, TypedKeysExtendTheIncrementalSearchInsteadOfEditing) {
  struct TSearchProperties : public TTestEditProperties {
    using TTestEditProperties::TTestEditProperties;
    int GetOperationFlags() override { return TTestEditProperties::GetOperationFlags() | 0x40; }
  };
  TTestGrid* G = MakeGrid(1, 0);
  G->SetRecords({{"apple"}, {"añil"}, {"añora"}, {"banana"}});
  G->Column(0)->SetPropertiesClass(nullptr);
  static TClassInfo Info{"TSearchProperties", TTestEditProperties::StaticClass(),
                         [](TObject* O) -> TObject* { return new TSearchProperties(static_cast<TPersistent*>(O)); }, nullptr};
  G->Column(0)->SetPropertiesClass(&Info);
  G->OptionsBehavior()->SetIncSearch(true);
  G->OptionsBehavior()->SetImmediateEditor(false);
  ClickCell(G, 3, 0);
  InjectText("añ");
  Pump();
  EXPECT_EQ(G->Editor(), nullptr);
  EXPECT_EQ(G->FocusedRecord(), 1);
  EXPECT_EQ(G->Controller()->GetIncSearchText(), "añ");
  // Ctrl+Down finds the next match.
  InjectKey(VK_CONTROL, true);
  Key(VK_DOWN);
  InjectKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(G->FocusedRecord(), 2);
  // Backspace removes the last character, never a byte of it.
  Key(VK_BACK);
  EXPECT_EQ(G->Controller()->GetIncSearchText(), "a");
  Key(VK_ESCAPE);
  EXPECT_FALSE(G->Controller()->IsIncSearching());
}

// ---- User code that frees what called it ----------------------------------------------------------------

TEST_F(EditingTest, HandlersMayFreeTheGrid) {
  struct THandlers {
    TTestGrid* Grid = nullptr;
    void Editing(TObject*, TcxCustomInplaceEditContainer*, bool&) { delete Grid; }
    void InitEdit(TObject*, TObject*, TcxCustomEdit*) { delete Grid; }
  } H;
  for (int Round = 0; Round < 2; ++Round) {
    TTestGrid* G = MakeGrid(1, 2);
    H.Grid = G;
    if (Round == 0)
      G->FOnEditing = TcxecEditingEvent(&H, &THandlers::Editing);
    else
      G->OnInitEdit = TcxecInitEditEvent(&H, &THandlers::InitEdit);
    const TPoint P = At(G, G->CellCenter(0, 0).x, G->CellCenter(0, 0).y);
    InjectClick(P.x, P.y);
    Pump();
    EXPECT_EQ(Form->ControlCount(), 0) << Round;
  }
}

TEST_F(EditingTest, EditedHandlerMayFreeTheItem) {
  TTestGrid* G = MakeGrid(2, 2);
  struct THandler {
    void Edited(TObject*, TcxCustomInplaceEditContainer* AItem) { delete AItem; }
  } H;
  G->FOnEdited = TcxecItemEvent(&H, &THandler::Edited);
  ClickCell(G, 0, 0);
  InjectChar('r');
  Pump();
  Key(VK_RETURN);
  EXPECT_EQ(G->ItemCount(), 1);
  EXPECT_EQ(G->Editor(), nullptr);
  Pump();
}

// ---- Routines ------------------------------------------------------------------------------------------------

TEST(InplaceRoutinesTest, ClampAndRanges) {
  struct Case {
    int Value, Old, Min, Max, Clamped;
    bool Changed;
  } Cases[] = {{5, 5, 0, 4, 4, true}, {4, 4, 0, 10, 4, false}, {-3, 0, 0, 10, 0, false}, {-3, 2, 0, 10, 0, true}};
  for (const Case& C : Cases) {
    int V = C.Value;
    EXPECT_EQ(ClampChanged(V, C.Old, C.Min, C.Max), C.Changed) << C.Value;
    EXPECT_EQ(V, C.Clamped) << C.Value;
  }
  int V = 12;
  EXPECT_FALSE(ClampRange(V, 0, 10));
  EXPECT_EQ(V, 10);
  EXPECT_TRUE(InHalfOpenRange(0, 0, 1));
  EXPECT_FALSE(InHalfOpenRange(1, 0, 1));
  int Set = 0;
  EXPECT_TRUE(ChangeBit(Set, 3, true));
  EXPECT_FALSE(ChangeBit(Set, 3, true));
  EXPECT_TRUE(IsBitSet(Set, 3));
  TRect R{0, 2, 10, 3};
  UnitsToPixelsVert(R, 20);
  EXPECT_EQ(R.top, 40);
  EXPECT_EQ(R.bottom, 100);
  std::vector<int> L{7, 8, 9};
  int First = 0, Last = 0;
  GetOtherIndexRange(L, 9, First, Last);
  EXPECT_EQ(First, 0);
  EXPECT_EQ(Last, 1);
  GetOtherIndexRange(L, 7, First, Last);
  EXPECT_EQ(First, 1);
  EXPECT_EQ(Last, 2);
}

TEST(InplaceRoutinesTest, TextsAndErrors) {
  EXPECT_EQ(cxTreeListText(scxColumnsPageCaption), "   Columns   ");
  EXPECT_EQ(cxTreeListText(scxBandsPageCaption), "    Bands    ");
  EXPECT_EQ(cxTreeListBandsText(), "Bands...");
  EXPECT_THROW(RaiseTreeListError("bad"), EcxTreeList);
  try {
    RaiseErrorIf(true, scxIndexOutOfBounds, 7);
    FAIL();
  } catch (const Exception& E) {
    EXPECT_STREQ(E.what(), "Index 7 out of bounds");
  }
  EXPECT_NO_THROW(RaiseErrorIf(false, scxIndexOutOfBounds, 7));
}

TEST(InplaceRoutinesTest, StylesMergeFromTheMostSpecificAndSkipDestroyedOnes) {
  TcxStyle Column(nullptr), Control(nullptr);
  Column.SetColor(clRed);
  Control.SetColor(clBlue);
  Control.SetTextColor(clYellow);
  TcxViewParams P;
  TcxStyleValues Taken = MergeStyleInto(&Column, {}, P);
  Taken = MergeStyleInto(&Control, Taken, P);
  EXPECT_EQ(P.Color, clRed);
  EXPECT_EQ(P.TextColor, clYellow);
  EXPECT_TRUE(Taken.Contains(svColor) && Taken.Contains(svTextColor));
  EXPECT_FALSE(Taken.Contains(svFont));
}

}  // namespace
}  // namespace gridtest
