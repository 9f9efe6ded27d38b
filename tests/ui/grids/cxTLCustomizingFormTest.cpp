// The tree list's customizing window: how it is made and placed, what its lists hold, dragging
// entries out onto the headers and headers onto it, the ways a drag out of a list is cancelled,
// and the window's life next to its tree list.

#include <gtest/gtest.h>

#include "TreeListTestUtil.h"
#include "platform/controls/NativeMenus.h"
#include "platform/vcl/ComCtrlsBars.h"
#include "ui/foundation/ScreenSheet.h"
#include "ui/grids/cxTLViewInfo.h"

namespace tltest {
namespace {

// Counts the refills a shown window makes; one refill may be told to raise.
class TCountingCustomizing : public TcxTreeListCustomizing {
  BX_CLASS(TCountingCustomizing, TcxTreeListCustomizing)
public:
  using TOwnerType = TPersistent;
  explicit TCountingCustomizing(TPersistent* AOwner) : TcxTreeListCustomizing(AOwner) {}
  int Refills = 0;
  bool RaiseOnRefill = false;

protected:
  void RefillLists() override {
    ++Refills;
    if (RaiseOnRefill) {
      RaiseOnRefill = false;
      throw Exception("refill refused");
    }
    TcxTreeListCustomizing::RefillLists();
  }
};

class TCountingTreeList : public TcxTreeList {
  BX_CLASS(TCountingTreeList, TcxTreeList)
public:
  using TOwnerType = TComponent;
  explicit TCountingTreeList(TComponent* AOwner) : TcxTreeList(AOwner) { RecreateSubClasses(); }
  TClass GetCustomizingClass() override { return TCountingCustomizing::StaticClass(); }
  TCountingCustomizing* Counting() const { return static_cast<TCountingCustomizing*>(Customizing()); }
};

class TVisibleChanges : public TObject {
  BX_CLASS(TVisibleChanges, TObject)
public:
  int Count = 0;
  void Changed(TObject*) { ++Count; }
};

class TreeListCustomizingFormTest : public TreeListTest {
protected:
  // A banded tree list on a 520 x 360 form at (0, 0): bands "B0" and "B1" of two columns each
  // ("c0".."c3"), the columns whose numbers are in AHidden hidden.
  TCountingTreeList* MakeBanded(std::initializer_list<int> AHidden = {}, bool ABands = true) {
    if (!Form) {
      Form = MakeForm(0, 0, 520, 360);
      Form->Show();
    }
    auto* T = new TCountingTreeList(Form);
    T->SetParent(Form);
    T->SetBounds(10, 10, 480, 160);
    T->OptionsView()->SetBands(ABands);
    T->BeginUpdate();
    for (int I = 0; I < 2; ++I) T->Bands()->Add()->Caption()->SetText("B" + std::to_string(I));
    for (int I = 0; I < 4; ++I) {
      TcxTreeListColumn* C = T->CreateColumn(T->Bands()->Items(I / 2));
      C->SetPropertiesClass(TcxTextEditProperties::StaticClass());
      C->Caption()->SetText("c" + std::to_string(I));
      C->SetWidth(100);
    }
    for (int I : AHidden) T->GetColumn(I)->SetVisible(false);
    T->EndUpdate();
    Add(T, "one");
    Pump();
    return T;
  }
  static TcxTreeListCustomizationForm* FormOf(TcxTreeList* T) { return T->Customizing()->Form(); }
  // Shows the window with the columns page in front.
  static void ShowColumns(TcxTreeList* T) { T->Customizing()->ShowColumnsPage(); }
  // The captions of a list's entries, in order.
  static std::string Entries(TcxTreeListItemsCustomizeListBox* L) {
    std::string S;
    for (int I = 0; I < L->Count(); ++I) {
      TcxTreeListHeaderViewInfo* H = L->HeaderAt(I);
      S += (S.empty() ? "" : ",") + (H ? H->Caption()->GetText() : String("?"));
    }
    return S;
  }
  static TPoint Middle(const TRect& R) { return TPoint{(R.left + R.right) / 2, (R.top + R.bottom) / 2}; }
  // The screen point in the middle of a list entry.
  static TPoint EntryPoint(TcxTreeListItemsCustomizeListBox* L, int AIndex) {
    return L->ClientToScreen(Middle(L->ItemRectOf(AIndex)));
  }
  // Presses on a screen point and moves in steps to another (the button stays down).
  void PressAndMove(TPoint AFrom, TPoint ATo, int ASteps = 4) {
    InjectMouseMove(AFrom.x, AFrom.y);
    InjectMouseButton(0, true);
    Pump();
    for (int Step = 1; Step <= ASteps; ++Step) {
      InjectMouseMove(AFrom.x + (ATo.x - AFrom.x) * Step / ASteps, AFrom.y + (ATo.y - AFrom.y) * Step / ASteps);
      Pump();
    }
  }
  void Release() {
    InjectMouseButton(0, false);
    Pump();
  }
  // The screen point of a column header's middle (the column shown).
  static TPoint HeaderPoint(TcxTreeList* T, int AColumn) {
    return T->ClientToScreen(Middle(T->GetColumn(AColumn)->ViewInfo()->Header->DisplayRect));
  }
  // The close box of a window's frame: found by asking the frame what lies under the point.
  static TPoint CloseBox(HWND AWindow) {
    RECT W;
    GetWindowRect(AWindow, &W);
    for (int Y = W.top + 1; Y < W.top + 40; ++Y)
      for (int X = W.right - 1; X > W.right - 60; --X)
        if (SendMessage(AWindow, WM_NCHITTEST, 0, LPARAM((uint32_t(Y) << 16) | uint16_t(X))) == HTCLOSE)
          return TPoint{X, Y};
    return TPoint{-1, -1};
  }
  // The columns of a band in their order on the screen.
  static std::string BandColumns(TcxTreeList* T, int ABand) {
    std::vector<std::pair<int, std::string>> Shown;
    for (int I = 0; I < T->GetColumnCount(); ++I) {
      TcxTreeListColumn* C = T->GetColumn(I);
      if (C->Visible() && C->Band() == T->Bands()->Items(ABand))
        Shown.emplace_back(C->ViewInfo()->Header->DisplayRect.left, C->Caption()->GetText());
    }
    std::sort(Shown.begin(), Shown.end());
    std::string S;
    for (auto& [X, Name] : Shown) S += (S.empty() ? "" : ",") + Name;
    return S;
  }
};

TEST_F(TreeListCustomizingFormTest, TheWindowIsSizedFromTheFontAndKeepsMoveSizeAndClose) {
  TCountingTreeList* T = MakeBanded({1});
  T->Customizing()->SetRowCount(6);
  T->Customizing()->SetVisible(true);
  Pump();
  TcxTreeListCustomizationForm* F = FormOf(T);
  ASSERT_NE(F, nullptr);
  EXPECT_TRUE(T->Customizing()->Visible());
  EXPECT_EQ(F->Caption(), "Customize");
  EXPECT_EQ(F->BorderStyle(), bsSizeToolWin);
  EXPECT_TRUE(F->BorderIcons() == TBorderIcons{biSystemMenu});
  EXPECT_EQ(F->Color(), clBtnFace);
  const int Line = GetFontTextHeight(*T->Font(), "Wg") + 4;
  EXPECT_EQ(T->Customizing()->LineHeight(), Line);
  EXPECT_EQ(F->ClientWidth(), 28 * GetFontTextWidth(*T->Font(), "0"));
  EXPECT_EQ(F->ClientHeight(), 7 * Line);
  // A popup owned through the tree list's window, that is by its top-level form.
  EXPECT_NE(GetWindowLong(F->Handle(), GWL_STYLE) & WS_POPUP, 0);
  EXPECT_EQ(GetWindow(F->Handle(), GW_OWNER), Form->Handle());
  HMENU Menu = GetSystemMenu(F->Handle(), FALSE);
  ASSERT_NE(Menu, nullptr);
  std::vector<UINT> Ids;
  for (int I = 0; I < GetMenuItemCount(Menu); ++I) Ids.push_back(GetMenuItemID(Menu, I));
  EXPECT_EQ(Ids, (std::vector<UINT>{SC_MOVE, SC_SIZE, SC_CLOSE}));
  // Two pages with their blanks, the band list on the first, the column list on the second.
  TPageControl* P = T->Customizing()->PageControl();
  ASSERT_EQ(P->Parent(), F);
  ASSERT_EQ(P->PageCount(), 2);
  EXPECT_EQ(P->Pages(0)->Caption(), "    Bands    ");
  EXPECT_EQ(P->Pages(1)->Caption(), "   Columns   ");
  EXPECT_EQ(T->Customizing()->BandList()->Parent(), P->Pages(0));
  EXPECT_EQ(T->Customizing()->ColumnList()->Parent(), P->Pages(1));
  EXPECT_EQ(T->Customizing()->BandList()->Align(), alClient);
  // A header drag asks for the page of its kind.
  T->Customizing()->ShowColumnsPage();
  EXPECT_EQ(P->ActivePage(), P->Pages(1));
  T->Customizing()->ShowBandsPage();
  EXPECT_EQ(P->ActivePage(), P->Pages(0));
}

TEST_F(TreeListCustomizingFormTest, WithoutBandsTheColumnListStandsAloneOnTheWindow) {
  // Bands off, or bands on in a simple box.
  for (bool Simple : {false, true}) {
    TCountingTreeList* T = MakeBanded({0}, /*ABands=*/Simple);
    T->OptionsView()->SetSimpleCustomizeBox(Simple);
    T->Customizing()->SetVisible(true);
    Pump();
    TcxTreeListCustomizationForm* F = FormOf(T);
    ASSERT_NE(F, nullptr) << Simple;
    EXPECT_EQ(T->Customizing()->ColumnList()->Parent(), F) << Simple;
    EXPECT_EQ(T->Customizing()->PageControl()->Parent(), nullptr) << Simple;
    EXPECT_EQ(T->Customizing()->BandList()->Parent(), nullptr) << Simple;
    EXPECT_EQ(Entries(T->Customizing()->ColumnList()), "c0") << Simple;
    delete T;
  }
}

TEST_F(TreeListCustomizingFormTest, TheWindowOpensAtTheFormsCornerAndComesBackWhereItWasLeft) {
  struct Case {
    const char* Name;
    TRect FormBounds;
    TPoint Expected;  // the window's top-left; (-1, -1): the form's bottom-right less the window
  } Cases[] = {
      {"bottom-right corner", TRect{100, 80, 700, 560}, TPoint{-1, -1}},
      {"never negative", TRect{0, 0, 60, 50}, TPoint{0, 0}},
  };
  for (const Case& C : Cases) {
    Form = MakeForm(C.FormBounds.left, C.FormBounds.top, RectWidth(C.FormBounds), RectHeight(C.FormBounds));
    Form->Show();
    TCountingTreeList* T = MakeBanded({1});
    T->SetBounds(2, 2, 40, 30);
    T->Customizing()->SetVisible(true);
    Pump();
    TcxTreeListCustomizationForm* F = FormOf(T);
    const TPoint Expected = C.Expected.x >= 0 ? C.Expected
                                              : TPoint{C.FormBounds.right - F->Width(), C.FormBounds.bottom - F->Height()};
    const int W = F->Width(), H = F->Height();
    EXPECT_EQ(F->Left(), Expected.x) << C.Name;
    EXPECT_EQ(F->Top(), Expected.y) << C.Name;
    // Moved, hidden from code and shown again: where it was.
    F->SetBounds(33, 44, W, H);
    T->Customizing()->SetVisible(false);
    EXPECT_EQ(FormOf(T), nullptr) << C.Name;
    T->Customizing()->SetVisible(true);
    Pump();
    EXPECT_EQ(FormOf(T)->Left(), 33) << C.Name;
    EXPECT_EQ(FormOf(T)->Top(), 44) << C.Name;
    // Closed by the user: the same window comes back.
    FormOf(T)->SetBounds(55, 66, W, H);
    TcxTreeListCustomizationForm* Kept = FormOf(T);
    Kept->Close();
    Pump();
    EXPECT_FALSE(T->Customizing()->Visible()) << C.Name;
    EXPECT_EQ(T->Customizing()->LastPosition.x, 55) << C.Name;
    T->Customizing()->SetVisible(true);
    Pump();
    EXPECT_EQ(FormOf(T), Kept) << C.Name;
    EXPECT_EQ(Kept->Left(), 55) << C.Name;
    delete T;
  }
}

TEST_F(TreeListCustomizingFormTest, TheListsHoldTheHiddenBandsAndColumnsNotMarkedHidden) {
  TCountingTreeList* T = MakeBanded({0, 2, 3});
  T->GetColumn(3)->Options()->SetHidden(true);
  T->Bands()->Items(1)->SetVisible(false);
  T->Customizing()->SetVisible(true);
  Pump();
  TcxTreeListItemsCustomizeListBox* Bands = T->Customizing()->BandList();
  TcxTreeListItemsCustomizeListBox* Columns = T->Customizing()->ColumnList();
  EXPECT_EQ(Entries(Bands), "B1");
  // Column c2 stands in a hidden band and is hidden itself, c3 is never listed.
  EXPECT_EQ(Entries(Columns), "c0,c2");
  EXPECT_EQ(Columns->ListStyle(), lbOwnerDrawVariable);
  // Entries are as tall as the header lines; the bands' height is the one kept by the layout.
  const int HeaderLine = T->ViewInfo()->HeaderLineHeight;
  ASSERT_GT(HeaderLine, 0);
  EXPECT_EQ(RectHeight(Columns->ItemRectOf(0)), HeaderLine);
  EXPECT_EQ(Bands->GetItemHeight(), T->StoredBandLineHeight);
  T->StoredBandLineHeight = 0;
  EXPECT_EQ(Bands->GetItemHeight(), Bands->ItemHeight());
  // A band marked hidden leaves the list at the next change.
  T->Bands()->Items(1)->Options()->SetHidden(true);
  T->GetColumn(0)->SetVisible(true);
  EXPECT_EQ(Entries(Bands), "");
  EXPECT_EQ(Entries(Columns), "c2");
}

TEST_F(TreeListCustomizingFormTest, TheSelectionIsKeptOrLoweredWhenTheListChanges) {
  TCountingTreeList* T = MakeBanded({0, 1, 2});
  T->Customizing()->SetVisible(true);
  Pump();
  TcxTreeListItemsCustomizeListBox* L = T->Customizing()->ColumnList();
  L->SetItemIndex(1);
  T->GetColumn(3)->SetVisible(false);  // the list grows: the selection stays
  EXPECT_EQ(Entries(L), "c0,c1,c2,c3");
  EXPECT_EQ(L->ItemIndex(), 1);
  L->SetItemIndex(3);
  T->BeginUpdate();
  T->GetColumn(2)->SetVisible(true);
  T->GetColumn(3)->SetVisible(true);
  T->EndUpdate();
  EXPECT_EQ(Entries(L), "c0,c1");
  EXPECT_EQ(L->ItemIndex(), 1);
  // Closed by the user, the selection is remembered; hidden from code it is forgotten.
  FormOf(T)->Close();
  Pump();
  EXPECT_EQ(T->Customizing()->LastColumnIndex, 1);
  T->Customizing()->SetVisible(true);
  T->Customizing()->SetVisible(false);
  EXPECT_EQ(T->Customizing()->LastColumnIndex, -1);
}

TEST_F(TreeListCustomizingFormTest, AnEntryDraggedOntoTheHeadersShowsItsColumnWhereItIsDropped) {
  TCountingTreeList* T = MakeBanded({1});
  ShowColumns(T);
  Pump();
  TcxTreeListItemsCustomizeListBox* L = T->Customizing()->ColumnList();
  ASSERT_EQ(Entries(L), "c1");
  EXPECT_EQ(BandColumns(T, 1), "c2,c3");
  // Dropped onto the left half of c3's header: c1 goes before it, in band B1.
  const TRect H3 = T->GetColumn(3)->ViewInfo()->Header->DisplayRect;
  PressAndMove(EntryPoint(L, 0), T->ClientToScreen(TPoint{H3.left + 10, (H3.top + H3.bottom) / 2}), 6);
  EXPECT_TRUE(L->Dragging());
  // The window's watch lets a drag from its own list run.
  EXPECT_EQ(Screen().ActiveForm(), FormOf(T));
  Wait(30);
  EXPECT_TRUE(L->Dragging());
  EXPECT_EQ(T->Customizing()->ListDragObject(), L->DragObject());
  EXPECT_EQ(T->DragAndDropState(), ddsInProcess);
  EXPECT_TRUE(L->Accepted());
  Release();
  EXPECT_FALSE(L->Dragging());
  EXPECT_EQ(T->Customizing()->ListDragObject(), nullptr);
  EXPECT_EQ(T->DragAndDropState(), ddsNone);
  EXPECT_FALSE(T->IsLocked());
  EXPECT_TRUE(T->GetColumn(1)->Visible());
  EXPECT_EQ(BandColumns(T, 1), "c2,c1,c3");
  EXPECT_EQ(Entries(L), "");
  // And the header dragged back onto the window hides it again.
  PressAndMove(HeaderPoint(T, 1), Middle(FormOf(T)->BoundsRect()), 6);
  Release();
  EXPECT_FALSE(T->GetColumn(1)->Visible());
  EXPECT_EQ(Entries(L), "c1");
}

TEST_F(TreeListCustomizingFormTest, TheLastColumnOfABandComesBackBeforeTheHeaderItIsDroppedOn) {
  TCountingTreeList* T = MakeBanded({});
  // Band B1 holds c2 and c3 and gets c1 too, so that the hidden column is the band's last.
  T->GetColumn(1)->SetBand(T->Bands()->Items(1));
  T->GetColumn(1)->SetVisible(false);
  Pump();
  ShowColumns(T);
  Pump();
  TcxTreeListItemsCustomizeListBox* L = T->Customizing()->ColumnList();
  ASSERT_EQ(Entries(L), "c1");
  const TRect H3 = T->GetColumn(3)->ViewInfo()->Header->DisplayRect;
  PressAndMove(EntryPoint(L, 0), T->ClientToScreen(TPoint{H3.left + 5, (H3.top + H3.bottom) / 2}), 6);
  Release();
  EXPECT_EQ(BandColumns(T, 1), "c2,c1,c3");
}

TEST_F(TreeListCustomizingFormTest, ADragStartsOnlyPastTheThresholdOrOnAnotherEntry) {
  TCountingTreeList* T = MakeBanded({0, 1});
  ShowColumns(T);
  Pump();
  TcxTreeListItemsCustomizeListBox* L = T->Customizing()->ColumnList();
  ASSERT_EQ(L->Count(), 2);
  const int Threshold = Mouse().DragThreshold();
  // A click, and a move inside the threshold on the same entry: no drag.
  const TPoint P0 = EntryPoint(L, 0);
  PressAndMove(P0, TPoint{P0.x + Threshold - 1, P0.y}, 1);
  EXPECT_FALSE(L->Dragging());
  EXPECT_EQ(L->PressedIndex(), 0);
  Release();
  EXPECT_EQ(L->PressedIndex(), -1);
  // Inside the threshold but onto the next entry: the drag starts with that one pressed.
  const TRect R0 = L->ItemRectOf(0);
  const TPoint Edge = L->ClientToScreen(TPoint{(R0.left + R0.right) / 2, R0.bottom - 1});
  PressAndMove(Edge, TPoint{Edge.x, Edge.y + 2}, 1);
  ASSERT_LT(2, Threshold);
  EXPECT_TRUE(L->Dragging());
  EXPECT_EQ(L->ItemIndex(), 0);
  EXPECT_EQ(L->PressedIndex(), -1);
  InjectKeyPress(VK_ESCAPE);
  Pump();
  Release();
}

TEST_F(TreeListCustomizingFormTest, ACancelledDragLeavesTheColumnHidden) {
  enum TCancel { ByEscape, ByCancelMode, ByFocusLoss, ByOtherWindow };
  struct Case {
    const char* Name;
    TCancel How;
  } Cases[] = {{"Esc", ByEscape}, {"WM_CANCELMODE", ByCancelMode}, {"focus loss", ByFocusLoss},
               {"another window active", ByOtherWindow}};
  for (const Case& C : Cases) {
    TCountingTreeList* T = MakeBanded({1});
    ShowColumns(T);
    Pump();
    TcxTreeListItemsCustomizeListBox* L = T->Customizing()->ColumnList();
    PressAndMove(EntryPoint(L, 0), HeaderPoint(T, 2), 6);
    ASSERT_TRUE(L->Dragging()) << C.Name;
    EXPECT_TRUE(FormOf(T)->WatchTimer()->Enabled()) << C.Name;
    switch (C.How) {
      case ByEscape: InjectKeyPress(VK_ESCAPE); break;
      case ByCancelMode: SendMessage(L->Handle(), WM_CANCELMODE, 0, 0); break;
      case ByFocusLoss: T->SetFocus(); break;
      case ByOtherWindow: {
        TForm* Other = MakeForm(600, 400, 100, 80);
        Other->Show();
        Wait(10);
        break;
      }
    }
    Pump();
    EXPECT_FALSE(L->Dragging()) << C.Name;
    EXPECT_FALSE(FormOf(T)->WatchTimer()->Enabled()) << C.Name;
    EXPECT_EQ(FormOf(T)->WatchedList(), nullptr) << C.Name;
    EXPECT_EQ(T->DragAndDropState(), ddsNone) << C.Name;
    EXPECT_FALSE(T->IsLocked()) << C.Name;
    Release();
    EXPECT_FALSE(T->GetColumn(1)->Visible()) << C.Name;
    EXPECT_EQ(Entries(L), "c1") << C.Name;
    delete T;
  }
}

TEST_F(TreeListCustomizingFormTest, AFailingDropStillReleasesTheTreeList) {
  TCountingTreeList* T = MakeBanded({1});
  ShowColumns(T);
  Pump();
  TcxTreeListItemsCustomizeListBox* L = T->Customizing()->ColumnList();
  PressAndMove(EntryPoint(L, 0), HeaderPoint(T, 2), 6);
  ASSERT_TRUE(L->Dragging());
  // Ended without a drop, the drag's own refill of the lists raises.
  T->Counting()->RaiseOnRefill = true;
  EXPECT_THROW(L->EndDragging(false), Exception);
  EXPECT_FALSE(L->Dragging());
  EXPECT_FALSE(T->IsLocked());
  EXPECT_EQ(T->DragAndDropState(), ddsNone);
  EXPECT_EQ(T->Customizing()->ListDragObject(), nullptr);
  EXPECT_NE(GetCapture(), L->GetInnerListBox()->Handle());
  Release();
}

TEST_F(TreeListCustomizingFormTest, ClosingAndShowingAgainListensOnce) {
  TCountingTreeList* T = MakeBanded({1});
  TVisibleChanges Changes;
  T->OnCustomizationFormVisibleChanged = TNotifyEvent(&Changes, &TVisibleChanges::Changed);
  T->Customizing()->SetVisible(true);
  Pump();
  EXPECT_EQ(Changes.Count, 1);
  // The close box: the object stays listening, the window is only hidden.
  const TPoint Box = CloseBox(FormOf(T)->Handle());
  ASSERT_GE(Box.x, 0);
  InjectClick(Box.x, Box.y);
  Pump();
  EXPECT_FALSE(T->Customizing()->Visible());
  EXPECT_NE(FormOf(T), nullptr);
  EXPECT_FALSE(FormOf(T)->Visible());
  // Told once by the close itself and once by the hiding.
  EXPECT_EQ(Changes.Count, 3);
  T->Customizing()->SetVisible(true);
  Pump();
  EXPECT_EQ(Changes.Count, 4);
  T->Counting()->Refills = 0;
  T->CreateColumn();
  EXPECT_EQ(T->Counting()->Refills, 1);
  // Hidden from code, nobody listens any more; the window goes.
  T->Customizing()->SetVisible(false);
  EXPECT_EQ(Changes.Count, 5);
  EXPECT_EQ(FormOf(T), nullptr);
  T->CreateColumn();
  EXPECT_EQ(T->Counting()->Refills, 1);
  // Visible false again fires nothing.
  T->Customizing()->SetVisible(false);
  EXPECT_EQ(Changes.Count, 5);
  // Assign copies the row count, then the visibility.
  TCountingTreeList* Other = MakeBanded({0});
  T->Customizing()->SetRowCount(5);
  T->Customizing()->SetVisible(true);
  Other->Customizing()->Assign(T->Customizing());
  EXPECT_EQ(Other->Customizing()->RowCount(), 5);
  EXPECT_TRUE(Other->Customizing()->Visible());
  EXPECT_TRUE(Other->Customizing()->IsPointOverForm(Middle(FormOf(Other)->BoundsRect())));
  EXPECT_FALSE(Other->Customizing()->IsPointOverForm(TPoint{FormOf(Other)->Left() - 1, FormOf(Other)->Top()}));
}

// The whole round on a banded tree list: an entry dragged onto the headers, a header dragged
// onto the window, the window hidden and shown again, the tree list freed while it is shown.
TEST_F(TreeListCustomizingFormTest, EndToEndOnABandedTreeList) {
  TCountingTreeList* T = MakeBanded({0});
  ShowColumns(T);
  Pump();
  TcxTreeListItemsCustomizeListBox* L = T->Customizing()->ColumnList();
  const TRect H1 = T->GetColumn(1)->ViewInfo()->Header->DisplayRect;
  PressAndMove(EntryPoint(L, 0), T->ClientToScreen(TPoint{H1.right - 5, (H1.top + H1.bottom) / 2}), 6);
  Release();
  EXPECT_EQ(BandColumns(T, 0), "c1,c0");
  PressAndMove(HeaderPoint(T, 3), Middle(FormOf(T)->BoundsRect()), 6);
  Release();
  EXPECT_FALSE(T->GetColumn(3)->Visible());
  EXPECT_EQ(Entries(L), "c3");
  const TPoint Place{FormOf(T)->Left(), FormOf(T)->Top()};
  T->Customizing()->SetVisible(false);
  T->Customizing()->SetVisible(true);
  Pump();
  EXPECT_EQ((TPoint{FormOf(T)->Left(), FormOf(T)->Top()}), Place);
  EXPECT_EQ(Entries(T->Customizing()->ColumnList()), "c3");
  HWND Window = FormOf(T)->Handle();
  delete T;
  EXPECT_FALSE(IsWindow(Window));
}

TEST_F(TreeListCustomizingFormTest, TheWindowGoesWithItsTreeList) {
  for (bool Dragging : {false, true}) {
    TCountingTreeList* T = MakeBanded({1});
    ShowColumns(T);
    Pump();
    HWND Window = FormOf(T)->Handle();
    ASSERT_TRUE(IsWindow(Window));
    if (Dragging) {
      PressAndMove(EntryPoint(T->Customizing()->ColumnList(), 0), HeaderPoint(T, 2), 6);
      ASSERT_TRUE(T->Customizing()->ColumnList()->Dragging());
    }
    // Also after the user closed it once (the object stays a listener of the tree list).
    delete T;
    EXPECT_FALSE(IsWindow(Window)) << Dragging;
    Release();
    Wait(30);
  }
  TCountingTreeList* T = MakeBanded({1});
  T->Customizing()->SetVisible(true);
  Pump();
  FormOf(T)->Close();
  Pump();
  HWND Window = FormOf(T)->Handle();
  delete T;
  EXPECT_FALSE(IsWindow(Window));
}

TEST_F(TreeListCustomizingFormTest, AColumnFreedWhileTheWindowIsShownLeavesItsListAtOnce) {
  TCountingTreeList* T = MakeBanded({0, 1});
  T->Bands()->Items(1)->SetVisible(false);
  T->Customizing()->SetVisible(true);
  Pump();
  TcxTreeListItemsCustomizeListBox* Columns = T->Customizing()->ColumnList();
  ASSERT_EQ(Entries(Columns), "c0,c1,c2,c3");
  T->BeginUpdate();
  delete T->GetColumn(1);
  EXPECT_EQ(Entries(Columns), "c0,c2,c3");
  delete T->Bands()->Items(1);
  EXPECT_EQ(Entries(T->Customizing()->BandList()), "");
  // A paint while still locked draws only live entries.
  Columns->Repaint();
  T->EndUpdate();
  Pump();
  EXPECT_EQ(Entries(Columns), "c0,c2,c3");
}

// The entries are drawn as the tree list's headers: a change of its look and feel repaints the
// lists at once in the new look, as the window shows them when opened again (the entries are
// drawn by the list's inner list box, which kept the old look).
TEST_F(TreeListCustomizingFormTest, ALookAndFeelChangeRepaintsTheListsInTheNewLook) {
  TCountingTreeList* T = MakeBanded({0, 2});
  T->LookAndFeel()->SetNativeStyle(false);
  T->LookAndFeel()->SetKind(lfStandard);
  ShowColumns(T);
  Pump();
  // Wholly on the screen.
  FormOf(T)->SetBounds(20, 200, FormOf(T)->Width(), FormOf(T)->Height());
  Pump();
  TcxTreeListItemsCustomizeListBox* L = T->Customizing()->ColumnList();
  ASSERT_EQ(Entries(L), "c0,c2");
  const auto OnScreen = [&] {
    UpdateScreen();
    const TRect First = L->ItemRectOf(0), Last = L->ItemRectOf(1);
    const TPoint O = L->ClientToScreen(TPoint{First.left, First.top});
    std::vector<uint32_t> Pixels;
    for (int Y = 0; Y < Last.bottom - First.top; ++Y)
      for (int X = 0; X < First.right - First.left; ++X) Pixels.push_back(ScreenPixel(O.x + X, O.y + Y));
    return Pixels;
  };
  const auto Standard = OnScreen();
  T->LookAndFeel()->SetKind(lfUltraFlat);
  Pump();
  const auto AfterChange = OnScreen();
  // What a fresh opening of the window shows in the new look.
  T->Customizing()->SetVisible(false);
  Pump();
  ShowColumns(T);
  Pump();
  FormOf(T)->SetBounds(20, 200, FormOf(T)->Width(), FormOf(T)->Height());
  Pump();
  L = T->Customizing()->ColumnList();
  const auto Reopened = OnScreen();
  EXPECT_NE(Reopened, Standard) << "the two looks draw the entries alike: the test shows nothing";
  EXPECT_EQ(AfterChange, Reopened);
}

}  // namespace
}  // namespace tltest
