// The list box: integral height by list style, border and scroll bars; read-only keys and clicks;
// the list-box messages passed inside; item positions in the list box's coordinates; owner drawing
// and measuring through the list box; the data binding's choice after Items is written.

#include <functional>
#include <string>
#include <vector>

#include "ButtonTestUtil.h"
#include "platform/controls/NativeControls.h"
#include "platform/win/Keys.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/ScreenReference.h"
#include "ui/editorset/cxListBox.h"

using namespace estest;

namespace {

struct TListBoxEvents {
  std::vector<int> Measured;
  std::vector<TcxListBox*> MeasureSenders;
  std::vector<int> Drawn;
  std::vector<std::string> Presses;
  int Clicks = 0;
  std::function<int(int)> HeightOf;
  void Measure(TcxListBox* AControl, int AIndex, int& AHeight) {
    MeasureSenders.push_back(AControl);
    Measured.push_back(AIndex);
    if (HeightOf) AHeight = HeightOf(AIndex);
  }
  void Draw(TcxListBox*, TcxCanvas* ACanvas, int AIndex, TRect ARect, TOwnerDrawState) {
    Drawn.push_back(AIndex);
    ACanvas->FillRect(ARect, clRed);
  }
  void MouseDown(TObject*, TMouseButton AButton, TShiftState, int X, int Y) {
    Presses.push_back(std::to_string(int(AButton)) + "@" + std::to_string(X) + "," + std::to_string(Y));
  }
  void Click(TObject*) { ++Clicks; }
};

class ListBoxTest : public EditorSetTest {
protected:
  TcxListBox* MakeList(std::initializer_list<const char*> ATexts, bool AShow = true) {
    if (!Form) Form = MakeForm(0, 0, 400, 300);
    auto* L = new TcxListBox(Form);
    L->Style()->SetBorderStyle(cbs3D);
    L->Style()->SetTransparentBorder(false);  // a border of 2 on each side
    L->SetParent(Form);
    L->SetBounds(10, 10, 150, 120);
    for (const char* T : ATexts) L->Items()->Add(T);
    if (AShow) {
      Form->Show();
      Pump();
    }
    return L;
  }
  TForm* Form = nullptr;
};

TEST_F(ListBoxTest, NewListBoxIsTheSizeOfTheOriginal) {
  Form = MakeForm(0, 0, 400, 300);
  auto* L = new TcxListBox(Form);
  EXPECT_EQ(L->Width(), 121);
  EXPECT_EQ(L->Height(), 97);
  EXPECT_EQ(L->GetInnerListBox()->ListBox(), L);
  EXPECT_EQ(L->GetInnerListBox()->Parent(), L);
  EXPECT_FALSE(L->IntegralHeight());
  EXPECT_EQ(L->ListStyle(), lbStandard);
}

// Integral height: the border counts; rows follow the list style; the walk stops at the asked
// height; a horizontal bar that the scroll width needs counts too; rows measured below one pixel
// count one.
TEST_F(ListBoxTest, IntegralHeightSnapsToWholeRows) {
  const int HBar = GetSystemMetrics(SM_CYHSCROLL);
  struct TCase {
    const char* What;
    TListBoxStyle Style;
    int Items;
    int ScrollWidth;
    std::function<int(int)> Measure;  // for lbOwnerDrawVariable
    int Asked, Expected;
  };
  const TCase Cases[] = {
      {"fixed rows, no items", lbOwnerDrawFixed, 0, 0, nullptr, 40, 36},
      {"an exact hit stays", lbOwnerDrawFixed, 0, 0, nullptr, 52, 52},
      {"one row at least", lbOwnerDrawFixed, 0, 0, nullptr, 5, 20},
      {"rows past the items", lbOwnerDrawFixed, 3, 0, nullptr, 100, 100},
      {"variable rows", lbOwnerDrawVariable, 3, 0, [](int I) { return 10 + 5 * I; }, 33, 29},
      {"variable rows, then the item height", lbOwnerDrawVariable, 2, 0, [](int I) { return 10 + 5 * I; }, 50, 45},
      {"rows measured 0 count a pixel", lbOwnerDrawVariable, 3, 0, [](int) { return 0; }, 40, 39},
      {"rows measured negative count a pixel", lbOwnerDrawVariable, 3, 0, [](int) { return -7; }, 40, 39},
      {"scroll width adds the bar", lbOwnerDrawFixed, 0, 500, nullptr, 60, 36 + HBar},
      {"a narrow scroll width adds nothing", lbOwnerDrawFixed, 0, 20, nullptr, 60, 52},
  };
  for (const TCase& C : Cases) {
    FForms.clear();
    Form = nullptr;
    TcxListBox* L = MakeList({});
    for (int I = 0; I < C.Items; ++I) L->Items()->Add("item " + std::to_string(I));
    TListBoxEvents E;
    E.HeightOf = C.Measure;
    if (C.Measure) L->OnMeasureItem = TcxListBoxMeasureItemEvent(&E, &TListBoxEvents::Measure);
    L->SetListStyle(C.Style);
    L->SetItemHeight(16);
    L->SetScrollWidth(C.ScrollWidth);
    ASSERT_EQ(L->GetBorderExtent(), (TRect{2, 2, 2, 2}));
    L->SetIntegralHeight(true);
    L->SetHeight(C.Asked);
    EXPECT_EQ(L->Height(), C.Expected) << C.What;
  }
}

TEST_F(ListBoxTest, IntegralHeightOfAStandardListFollowsTheFont) {
  TcxListBox* L = MakeList({});
  L->SetIntegralHeight(true);
  TcxScreenCanvas C;
  const int Row = C.GetFontHeight(*L->Font());
  ASSERT_GT(Row, 0);
  for (int Asked : {40, 41, 77, 100}) {
    L->SetHeight(Asked);
    EXPECT_EQ((L->Height() - 4) % Row, 0) << Asked;
    EXPECT_LE(L->Height(), Asked);
    EXPECT_GT(L->Height() + Row, Asked);
  }
  // Aligned to fill its parent, or to a side, the list box keeps the height it is given.
  L->SetAlign(alClient);
  Pump();
  EXPECT_EQ(L->Height(), Form->ClientHeight());
  L->SetAlign(alNone);
  L->SetAlign(alLeft);
  Pump();
  EXPECT_EQ(L->Height(), Form->ClientHeight());
}

// Read-only: navigation keys and printable characters do not move the selection, a click only
// focuses and reports the press, Click does not fire.
TEST_F(ListBoxTest, ReadOnlyKeepsTheSelection) {
  TcxListBox* L = MakeList({"alpha", "beta", "gamma", "delta"});
  TListBoxEvents E;
  L->OnMouseDown = TMouseEvent(&E, &TListBoxEvents::MouseDown);
  L->OnClick = TNotifyEvent(&E, &TListBoxEvents::Click);
  L->SetItemIndex(1);
  L->SetReadOnly(true);
  L->SetFocus();
  Pump();
  for (UINT Key : {VK_DOWN, VK_UP, VK_END, VK_HOME, VK_NEXT, VK_PRIOR, VK_RIGHT, VK_LEFT}) {
    InjectKeyPress(Key);
    Pump();
    EXPECT_EQ(L->ItemIndex(), 1) << Key;
  }
  InjectChar('g');
  Pump();
  EXPECT_EQ(L->ItemIndex(), 1);
  const TRect Third = L->ItemRectOf(2);
  const TPoint P = At(L, Third.left + 5, Third.top + 3);
  InjectClick(P.x, P.y);
  Pump();
  EXPECT_EQ(L->ItemIndex(), 1);
  EXPECT_EQ(E.Presses, (std::vector<std::string>{"0@" + std::to_string(Third.left + 5) + "," +
                                                 std::to_string(Third.top + 3)}));
  EXPECT_EQ(E.Clicks, 0);
  // Writable again: the same keys and clicks choose.
  L->SetReadOnly(false);
  InjectKeyPress(VK_DOWN);
  Pump();
  EXPECT_EQ(L->ItemIndex(), 2);
  const TRect First = L->ItemRectOf(0);
  const TPoint Q = At(L, First.left + 5, First.top + 3);
  InjectClick(Q.x, Q.y);
  Pump();
  EXPECT_EQ(L->ItemIndex(), 0);
  EXPECT_GE(E.Clicks, 1);
}

// Items added before the form shows: the painted bar lies over the native one once it shows.
TEST_F(ListBoxTest, ThePaintedBarShowsWithTheForm) {
  TcxListBox* L = MakeList({}, false);
  for (int I = 0; I < 20; ++I) L->Items()->Add("Row");
  Form->Show();
  Pump();
  TcxScrollBar* Bar = L->GetInnerListBox()->VScrollBar();
  EXPECT_TRUE(Bar->Visible());
  EXPECT_EQ(Bar->Parent(), L);
  EXPECT_TRUE(L->IsScrollBarPart(Bar));
  EXPECT_FALSE(L->IsScrollBarPart(L->GetInnerListBox()));
}

TEST_F(ListBoxTest, ListBoxMessagesReachTheInnerList) {
  TcxListBox* L = MakeList({"a", "b", "c"});
  EXPECT_EQ(SendMessage(L->Handle(), LB_GETCOUNT, 0, 0), 3);
  SendMessage(L->Handle(), LB_ADDSTRING, 0, LPARAM("d"));
  EXPECT_EQ(L->Items()->Count(), 4);
  EXPECT_EQ(SendMessage(L->Handle(), LB_SETCURSEL, 2, 0), 2);
  EXPECT_EQ(L->ItemIndex(), 2);
}

// Positions in the list box's coordinates: the inner list box lies inside the border.
TEST_F(ListBoxTest, ItemPositionsAreTheListBoxs) {
  TcxListBox* L = MakeList({"a", "b", "c"});
  TcxInnerListBox* Inner = L->GetInnerListBox();
  ASSERT_EQ(Inner->Left(), 2);
  ASSERT_EQ(Inner->Top(), 2);
  const TRect Inside = Inner->ItemRect(1);
  const TRect R = L->ItemRectOf(1);
  EXPECT_EQ(R, (TRect{Inside.left + 2, Inside.top + 2, Inside.right + 2, Inside.bottom + 2}));
  struct TCase {
    int X, Y;
    bool Existing;
    int Expected;
  };
  const int Row = RectHeight(R);
  const TCase Cases[] = {
      {5, 2 + Row / 2, true, 0},
      {5, R.top + 1, true, 1},
      {5, 2 + 2 * Row + 1, true, 2},
      {5, 2 + 5 * Row, true, -1},  // below the last item
      {5, 2 + 5 * Row, false, 3},  // ... counted as the one after it
      {5, 1, true, -1},            // on the border, above the first row
  };
  for (const TCase& C : Cases)
    EXPECT_EQ(L->ItemIndexAt(TPoint{C.X, C.Y}, C.Existing), C.Expected) << C.X << "," << C.Y << " " << C.Existing;
}

TEST_F(ListBoxTest, OwnerDrawingAndMeasuringGoThroughTheListBox) {
  TcxListBox* L = MakeList({"a", "b", "c"}, false);
  TListBoxEvents E;
  E.HeightOf = [](int I) { return 12 + 4 * I; };
  L->OnMeasureItem = TcxListBoxMeasureItemEvent(&E, &TListBoxEvents::Measure);
  L->OnDrawItem = TcxListBoxDrawItemEvent(&E, &TListBoxEvents::Draw);
  L->SetListStyle(lbOwnerDrawVariable);
  Form->Show();
  Pump();
  EXPECT_FALSE(E.Measured.empty());
  for (TcxListBox* S : E.MeasureSenders) EXPECT_EQ(S, L);
  EXPECT_EQ(RectHeight(L->ItemRectOf(0)), 12);
  EXPECT_EQ(RectHeight(L->ItemRectOf(2)), 20);
  EXPECT_FALSE(E.Drawn.empty());
  // The handler drew instead of the list: the row is red.
  UpdateScreen();
  const TRect R = L->ItemRectOf(1);
  const TPoint P = At(L, R.left + 10, R.top + 3);
  EXPECT_EQ(ScreenPixel(P.x, P.y), 0xFF0000u);
  // Cleared: no longer asked.
  L->OnMeasureItem = TcxListBoxMeasureItemEvent();
  E.Measured.clear();
  L->GetInnerListBox()->RecreateWnd();
  Pump();
  EXPECT_TRUE(E.Measured.empty());
}

// Writing Items selects the item whose text is the binding's value: the plain binding holds
// Null, which reads as the empty text.
TEST_F(ListBoxTest, WritingItemsSelectsTheBindingsText) {
  TcxListBox* L = MakeList({"a", "b"});
  L->SetItemIndex(1);
  TStringList Source;
  Source.Add("x");
  Source.Add("y");
  L->SetItems(&Source);
  EXPECT_EQ(L->Items()->Count(), 2);
  EXPECT_EQ(L->ItemIndex(), -1);
  Source.Add("");
  L->SetItems(&Source);
  EXPECT_EQ(L->ItemIndex(), 2);
}

// The list box in the four looks and the native one: the frame, the selected row and the painted
// scroll bar over the native one (upper line); a short list without a bar, the frame single
// (lower line).
TEST_F(ListBoxTest, ReferenceImageOfTheFrames) {
  SetVisualStyles(true);
  TForm* F = MakeForm(0, 0, 5 * 104 + 4, 2 * 84 + 4);
  F->SetBorderStyle(bsNone);
  const TcxLookAndFeelKind Kinds[] = {lfStandard, lfFlat, lfUltraFlat, lfOffice11, lfStandard};
  for (int Line = 0; Line < 2; ++Line)
    for (int Look = 0; Look < 5; ++Look) {
      auto* L = new TcxListBox(F);
      L->SetParent(F);
      L->SetBounds(4 + Look * 104, 4 + Line * 84, 100, 80);
      L->Style()->LookAndFeel()->SetKind(Kinds[Look]);
      L->Style()->LookAndFeel()->SetNativeStyle(Look == 4);
      L->Style()->SetTransparentBorder(false);
      L->Style()->SetBorderStyle(Line == 0 ? cbs3D : cbsSingle);
      const int N = Line == 0 ? 12 : 3;
      for (int I = 0; I < N; ++I) L->Items()->Add("Row " + std::to_string(I + 1));
      L->SetItemIndex(1);
    }
  F->Show();
  Pump();
  ExpectBitmapMatchesReference(Capture(F)->Handle(), "tests/ui/editorset", "ui_editorset", "cxListBoxFrames");
}

}  // namespace

