// The inner list box: painted bars over the native ones, the corner between them, incremental
// search by code points, key routing to the container, and dragging the container.

#include "ContainerTestUtil.h"

#include "platform/gdi/SysColors.h"

using namespace cxtest;

namespace {

class InnerListBoxTest : public ControlsTest {
protected:
  void SetUp() override {
    ControlsTest::SetUp();
    Form = MakeForm(0, 0, 400, 300);
    C = new TListContainer(Form, true);
    C->SetParent(Form);
    C->SetBounds(20, 20, 150, 100);
    C->Style()->SetBorderStyle(cbsNone);
    L = C->List;
    Form->Show();
    Pump();
  }
  void Fill(int N, const char* Prefix = "item ") {
    L->Items()->BeginUpdate();
    for (int I = 0; I < N; ++I) L->Items()->Add(String(Prefix) + std::to_string(I));
    L->Items()->EndUpdate();
    Pump();
  }
  TForm* Form = nullptr;
  TListContainer* C = nullptr;
  TcxCustomInnerListBox* L = nullptr;
};

TEST_F(InnerListBoxTest, PaintedBarsLieOverTheNativeOnes) {
  Fill(2);
  EXPECT_FALSE(L->VScrollBar()->Visible());
  EXPECT_FALSE(L->HScrollBar()->Visible());
  // Items until the native vertical bar shows: the painted one lies over it, on the container.
  Fill(20);
  ASSERT_TRUE(L->VScrollBar()->Visible());
  EXPECT_EQ(L->VScrollBar()->Parent(), C);
  SCROLLBARINFO Native;
  ASSERT_TRUE(QueryScrollBarInfo(L->Handle(), OBJID_VSCROLL, Native));
  const TPoint TL = C->ClientToScreen(TPoint{L->VScrollBar()->Left(), L->VScrollBar()->Top()});
  EXPECT_EQ(TL.x, Native.rcScrollBar.left);
  EXPECT_EQ(TL.y, Native.rcScrollBar.top);
  EXPECT_EQ(L->VScrollBar()->Width(), RectWidth(Native.rcScrollBar));
  EXPECT_EQ(L->VScrollBar()->Max(), 21);
  EXPECT_EQ(L->VScrollBar()->Position(), 0);

  // An arrow click scrolls exactly one item, through TopIndex.
  UpdateScreen();
  const TRect Arrow = L->VScrollBar()->PartRect(spkSecondArrow);
  const TPoint P = At(L->VScrollBar(), Arrow.left + 3, Arrow.top + 3);
  InjectClick(P.x, P.y);
  Pump();
  EXPECT_EQ(L->TopIndex(), 1);
  EXPECT_EQ(L->VScrollBar()->Position(), 1);

  // Without the platform's bar information no painted bars are used.
  cxSetUser32EntriesAvailable(false);
  EXPECT_FALSE(CanUseCustomScrollBars());
  cxSetUser32EntriesAvailable(true);
}

// While the strings are in an update bracket (redrawing off) the painted bars wait; the bracket's
// end brings them up to date.
TEST_F(InnerListBoxTest, BarsFollowTheItemsOnceRedrawingIsBackOn) {
  Fill(20);
  ASSERT_TRUE(L->VScrollBar()->Visible());
  const int Max = L->VScrollBar()->Max();
  L->Items()->BeginUpdate();
  for (int I = 0; I < 30; ++I) L->Items()->Add("more");
  EXPECT_EQ(L->VScrollBar()->Max(), Max);
  L->Items()->EndUpdate();
  EXPECT_EQ(L->VScrollBar()->Max(), Max + 30);
  // Outside a bracket each change moves them at once.
  L->Items()->Delete(0);
  EXPECT_EQ(L->VScrollBar()->Max(), Max + 29);
}

TEST_F(InnerListBoxTest, TheCornerBetweenBothBarsIsButtonFace) {
  Fill(30, "a rather long item that needs a horizontal bar ");
  SendMessage(L->Handle(), LB_SETHORIZONTALEXTENT, 600, 0);
  Pump();
  ASSERT_TRUE(L->VScrollBar()->Visible());
  ASSERT_TRUE(L->HScrollBar()->Visible());
  const TRect Corner = L->GetScrollBarCornerRect();
  ASSERT_FALSE(RectIsEmpty(Corner));
  UpdateScreen();
  RECT W;
  GetWindowRect(L->Handle(), &W);
  const COLORREF Face = ColorToRGB(clBtnFace);
  EXPECT_EQ(ScreenPixel(W.left + Corner.left + 2, W.top + Corner.top + 2),
            uint32_t(GetRValue(Face)) << 16 | uint32_t(GetGValue(Face)) << 8 | GetBValue(Face));
}

TEST_F(InnerListBoxTest, SearchFollowsTheTypedCodePointsAndPauses) {
  for (const char* S : {"apple", "apricot", "banana", "Äpfel", "avocado"}) L->Items()->Add(S);
  L->SetFocus();
  Pump();
  struct TCase {
    uint32_t Char;
    int AdvanceMs;
    int Selected;
    const char* Text;
  };
  const TCase Cases[] = {
      {'a', 0, 0, "a"},    {'p', 100, 0, "ap"},   {'r', 100, 1, "apr"},  // quick succession narrows
      {8, 100, 0, "ap"},   // Backspace shortens the text
      {'b', 600, 2, "b"},  // a pause starts anew
      {U'Ä', 600, 3, "Ä"}, // a character beyond ASCII is one code point
      {8, 100, 0, ""},     // back to empty: the first item
  };
  for (const TCase& K : Cases) {
    Wait(K.AdvanceMs);
    InjectChar(K.Char);
    Pump();
    EXPECT_EQ(L->SearchText(), K.Text) << K.Char;
    EXPECT_EQ(L->ItemIndex(), K.Selected) << K.Char;
  }
}

// Esc, Ctrl+C and other control characters are no search keys: after a pause they would
// otherwise empty the text and select the first item, and without one repeat the last search.
TEST_F(InnerListBoxTest, ControlCharactersLeaveTheSelectionAlone) {
  for (const char* S : {"apple", "banana", "cherry"}) L->Items()->Add(S);
  struct TClickCount {
    int N = 0;
    void Click(TObject*) { ++N; }
  } Clicks;
  L->OnClick = TNotifyEvent(&Clicks, &TClickCount::Click);
  L->SetFocus();
  Pump();
  InjectChar('c');
  Pump();
  ASSERT_EQ(L->ItemIndex(), 2);
  ASSERT_EQ(Clicks.N, 1);
  L->SetItemIndex(1);  // moved away by other means: a repeated search would come back to 2
  struct TCase {
    uint32_t Char;
    int AdvanceMs;
  };
  for (const TCase& K : {TCase{27, 100}, TCase{3, 100}, TCase{27, 600}, TCase{3, 600}, TCase{1, 600}}) {
    Wait(K.AdvanceMs);
    uint32_t Key = K.Char;
    L->SearchIncrementally(Key);
    EXPECT_EQ(Key, K.Char) << "not consumed: " << K.Char;
    EXPECT_EQ(L->ItemIndex(), 1) << K.Char << " after " << K.AdvanceMs;
    EXPECT_EQ(L->SearchText(), "c") << K.Char;
  }
  EXPECT_EQ(Clicks.N, 1);
  // Through the window the same: Esc reaches the list box and changes nothing.
  InjectChar(27);
  Pump();
  EXPECT_EQ(L->ItemIndex(), 1);
  EXPECT_EQ(Clicks.N, 1);
}

TEST_F(InnerListBoxTest, TabAndEnterAreTheContainersKeys) {
  Fill(5);
  struct TPressWatch {
    std::vector<uint32_t> Keys;
    void Press(TObject*, uint32_t& Key) { Keys.push_back(Key); }
  } Watch;
  L->OnKeyPress = TKeyPressEvent(&Watch, &TPressWatch::Press);
  L->SetFocus();
  Pump();
  EXPECT_EQ(SendMessage(L->Handle(), WM_GETDLGCODE, 0, 0) & (DLGC_WANTCHARS | DLGC_WANTTAB),
            LRESULT(DLGC_WANTCHARS | DLGC_WANTTAB));
  L->Perform(WM_CHAR, '\t', 0);
  L->Perform(WM_CHAR, '\r', 0);
  L->Perform(WM_CHAR, 'x', 0);
  EXPECT_EQ(C->Presses, (std::vector<uint32_t>{'\r', 'x'}));  // Tab reaches neither
  EXPECT_EQ(Watch.Keys, (std::vector<uint32_t>{'x'}));       // Enter stops at the container
}

TEST_F(InnerListBoxTest, APressOnTheSelectionDragsTheContainerWithTheSelectionIntact) {
  L->SetMultiSelect(true);
  Fill(6);
  L->SetSelected(1, true);
  L->SetSelected(3, true);
  C->SetDragMode(dmAutomatic);
  const TRect R = L->ItemRect(3);
  const TPoint P = At(L, R.left + 5, R.top + 2);
  InjectMouseMove(P.x, P.y);
  InjectMouseButton(0, true);
  InjectMouseMove(P.x + 30, P.y + 30);
  Pump();
  EXPECT_TRUE(Dragging());
  EXPECT_EQ(DragSourceControl(), C);
  EXPECT_TRUE(L->Selected(1));
  EXPECT_TRUE(L->Selected(3));
  EXPECT_EQ(L->SelCount(), 2);
  InjectKeyPress(VK_ESCAPE);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_FALSE(Dragging());
}

}  // namespace
