// The vertical grid's customizing window: how it is made and placed, what its lists hold,
// rows dragged onto it and back, categories made through the "New Category" dialog and
// deleted, and the window's life next to its grid.

#include <gtest/gtest.h>

#include "VGridTestUtil.h"
#include "platform/controls/NativeMenus.h"
#include "platform/vcl/ComCtrlsBars.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/editorset/cxButtons.h"
#include "ui/foundation/ControlsTestUtil.h"
#include "ui/grids/cxVGridCustomizing.h"
#include "ui/grids/cxVGridViewInfo.h"

namespace {

class TVGridVisibleChanges : public TObject {
  BX_CLASS(TVGridVisibleChanges, TObject)
public:
  int Count = 0;
  void Changed(TObject*) { ++Count; }
};

class VGridCustomizingTest : public vgtest::VGridTest {
protected:
  TcxVerticalGrid* G = nullptr;
  TcxCategoryRow* General = nullptr;
  TcxEditorRow* Name = nullptr;
  TcxEditorRow* Height = nullptr;
  TcxEditorRow* Kind = nullptr;
  TcxCategoryRow* Extra = nullptr;

  // A grid named like the program's property grid: "General" with "Name", "Height" and "Kind",
  // and a hidden category "Extra".
  void Build(int ALeft = 10) {
    G = MakeGrid(260, 200);
    G->SetLeft(ALeft);
    G->SetName("vgProperties");
    General = AddCategory(G, nullptr, "General");
    Name = AddText(G, General, "Name", "Hangar");
    Height = AddText(G, General, "Height", "12");
    Kind = AddText(G, General, "Kind", "shed");
    Extra = AddCategory(G, nullptr, "Extra");
    Extra->SetVisible(false);
    Pump();
  }
  TcxVerticalGridCustomizing* Cust() const { return G->Customizing(); }
  TForm* Window() const { return Cust()->CustomizingForm(); }
  // The captions of a list's entries, in order.
  static std::string Entries(TcxVerticalGridItemsCustomizeListBox* L) {
    std::string S;
    for (int I = 0; I < L->Count(); ++I)
      S += (S.empty() ? "" : ",") + L->RowAt(I)->CaptionProperties()->Caption();
    return S;
  }
  static TPoint Middle(const TRect& R) { return TPoint{(R.left + R.right) / 2, (R.top + R.bottom) / 2}; }
  static TPoint EntryPoint(TcxVerticalGridItemsCustomizeListBox* L, int AIndex) {
    return L->ClientToScreen(Middle(L->ItemRect(AIndex)));
  }
  void PressAndMove(TPoint AFrom, TPoint ATo, int ASteps = 5) {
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
  // A drag the grid starts itself: it waits for the mouse to leave the drag rectangle in a loop
  // of its own, which the script feeds one move at a time.
  void GridDrag(TPoint AFrom, TPoint ATo, int ASteps = 8) {
    std::vector<TPoint> Path;
    for (int Step = 1; Step <= ASteps; ++Step)
      Path.push_back(TPoint{AFrom.x + (ATo.x - AFrom.x) * Step / ASteps, AFrom.y + (ATo.y - AFrom.y) * Step / ASteps});
    size_t Next = 0;
    cxtest::TSteps Steps;
    for (size_t I = 0; I < Path.size(); ++I)
      Steps.push_back([&] {
        if (Next < Path.size()) InjectMouseMove(Path[Next].x, Path[Next].y), ++Next;
      });
    cxtest::TIdleScript Script(Steps);
    InjectMouseMove(AFrom.x, AFrom.y);
    InjectMouseButton(0, true);
    Pump();
    while (Next < Path.size()) {
      InjectMouseMove(Path[Next].x, Path[Next].y);
      ++Next;
      Pump();
    }
    Release();
  }
  void Show() {
    Cust()->SetVisible(true);
    Pump();
  }
  void ShowCategories() {
    Show();
    Cust()->TabPages()->SetActivePage(Cust()->CategoriesPage());
    Pump();
  }
  // Closes the window as the user does and lets the released form go.
  void CloseWindow() {
    Window()->Close();
    Pump();
  }
  // The dialog in front during a modal loop (null when none).
  static TfmCreateCategory* Dialog() { return dynamic_cast<TfmCreateCategory*>(Screen().ActiveForm()); }
};

TEST_F(VGridCustomizingTest, TheWindowIsSizedFromTheFontAndShowsTwoPages) {
  Build();
  // A font whose "Wg" is 13 pixels high: eleven lines of 17 pixels.
  bool Found = false;
  for (const char* Face : {"MS Sans Serif", "Tahoma", "Arial", "Courier New", "Times New Roman", "Verdana"})
    for (int H = -8; H >= -16 && !Found; --H) {
      TFont F;
      F.Assign(G->Font());
      F.SetName(Face);
      F.SetHeight(H);
      if (GetFontTextHeight(F, "Wg") == 13) {
        G->Font()->Assign(&F);
        Found = true;
      }
    }
  ASSERT_EQ(GetFontTextHeight(*G->Font(), "Wg"), 13);
  TVGridVisibleChanges Changes;
  G->OnCustomizationFormVisibleChanged = TNotifyEvent(&Changes, &TVGridVisibleChanges::Changed);
  EXPECT_EQ(G->DragMode(), dmManual);
  Show();
  ASSERT_NE(Window(), nullptr);
  EXPECT_TRUE(Cust()->Visible());
  EXPECT_EQ(Changes.Count, 1);
  EXPECT_EQ(G->DragMode(), dmAutomatic);
  EXPECT_EQ(Window()->Caption(), "Customize");
  EXPECT_EQ(Window()->BorderStyle(), bsSizeToolWin);
  EXPECT_EQ(Window()->FormStyle(), fsStayOnTop);
  const int Wg = GetFontTextHeight(*G->Font(), "Wg");
  EXPECT_EQ(Cust()->ListLineHeight(), Wg + 4);
  EXPECT_EQ(Window()->ClientHeight(), 187);
  EXPECT_EQ(Window()->ClientWidth(), 31 * GetFontTextWidth(*G->Font(), "0"));
  EXPECT_EQ(Window()->Constraints()->MinWidth(), Window()->Width());
  HMENU Menu = GetSystemMenu(Window()->Handle(), FALSE);
  std::vector<UINT> Ids;
  for (int I = 0; I < GetMenuItemCount(Menu); ++I) Ids.push_back(GetMenuItemID(Menu, I));
  EXPECT_EQ(Ids, (std::vector<UINT>{SC_MOVE, SC_SIZE, SC_CLOSE}));
  TPageControl* P = Cust()->TabPages();
  ASSERT_EQ(P->PageCount(), 2);
  EXPECT_EQ(P->Pages(0)->Caption(), "Rows");
  EXPECT_EQ(P->Pages(1)->Caption(), "Categories");
  EXPECT_EQ(Cust()->RowList()->Parent(), P->Pages(0));
  EXPECT_EQ(Cust()->CategoryList()->Parent(), P->Pages(1));
  EXPECT_EQ(Cust()->ButtonPanel()->Parent(), P->Pages(1));
  EXPECT_EQ(Cust()->ButtonPanel()->Height(), 35);
  EXPECT_EQ(Cust()->NewButton()->Caption(), "&New...");
  EXPECT_EQ(Cust()->DeleteButton()->Caption(), "&Delete");
  EXPECT_EQ(Cust()->NewButton()->BoundsRect(), (TRect{7, 7, 82, 32}));
  EXPECT_EQ(Cust()->DeleteButton()->BoundsRect(), (TRect{90, 7, 165, 32}));
  // Hidden from code: nothing fires, the drag mode comes back, the window goes.
  Cust()->SetVisible(false);
  Pump();
  EXPECT_EQ(Changes.Count, 1);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(G->DragMode(), dmManual);
  // Row counts below two are stored as two; Assign copies the count and the visibility.
  for (auto [Given, Stored] : {std::pair{0, 2}, {1, 2}, {2, 2}, {12, 12}}) {
    Cust()->SetListRowCount(Given);
    EXPECT_EQ(Cust()->ListRowCount(), Stored) << Given;
  }
  TcxVerticalGrid* Other = MakeGrid();
  AddText(Other, nullptr, "Only");
  Show();
  Other->Customizing()->Assign(Cust());
  EXPECT_EQ(Other->Customizing()->ListRowCount(), 12);
  EXPECT_TRUE(Other->Customizing()->Visible());
  Other->Customizing()->SetVisible(false);
  Pump();
}

TEST_F(VGridCustomizingTest, AGridWithoutRowsShowsNoWindow) {
  G = MakeGrid();
  Cust()->SetVisible(true);
  EXPECT_FALSE(Cust()->Visible());
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(G->DragMode(), dmManual);
}

TEST_F(VGridCustomizingTest, TheWindowOpensBesideTheGridInsideTheDesktopAndComesBackWhereItWasLeft) {
  struct Case {
    const char* Name;
    int GridLeft;
  } Cases[] = {{"beside the grid", 10}, {"at the screen's right edge", 520}};
  for (const Case& C : Cases) {
    Form = nullptr;
    Build(C.GridLeft);
    Show();
    const TPoint Corner = G->ClientToScreen(TPoint{G->Width(), 0});
    const TRect Desktop = Screen().DesktopRect();
    EXPECT_EQ(Window()->Left(), std::min<int>(Corner.x, Desktop.right - Window()->Width())) << C.Name;
    EXPECT_EQ(Window()->Top(), Corner.y) << C.Name;
    EXPECT_LE(Window()->Left() + Window()->Width(), Desktop.right) << C.Name;
    Window()->SetBounds(40, 50, Window()->Width(), Window()->Height());
    CloseWindow();
    EXPECT_EQ(Window(), nullptr) << C.Name;
    EXPECT_EQ(Cust()->FormPosition, (TPoint{40, 50})) << C.Name;
    Show();
    EXPECT_EQ(Window()->Left(), 40) << C.Name;
    EXPECT_EQ(Window()->Top(), 50) << C.Name;
    Cust()->SetVisible(false);
    Pump();
  }
}

TEST_F(VGridCustomizingTest, TheListsHoldHiddenRowsShownInTheWindowAndSelectTheFirstAtFirst) {
  Build();
  Height->SetVisible(false);
  Kind->SetVisible(false);
  Kind->Options()->SetShowInCustomizationForm(false);
  AddCategory(G, nullptr, "Spare")->SetVisible(false);
  Show();
  EXPECT_EQ(Entries(Cust()->RowList()), "Height");
  EXPECT_EQ(Entries(Cust()->CategoryList()), "Extra,Spare");
  // The first opening selects the first entries; Delete waits for a click in the list.
  EXPECT_EQ(Cust()->RowList()->ItemIndex(), 0);
  EXPECT_EQ(Cust()->CategoryList()->ItemIndex(), 0);
  EXPECT_FALSE(Cust()->DeleteButton()->Enabled());
  ShowCategories();
  InjectClick(EntryPoint(Cust()->CategoryList(), 1).x, EntryPoint(Cust()->CategoryList(), 1).y);
  Pump();
  EXPECT_EQ(Cust()->CategoryList()->ItemIndex(), 1);
  EXPECT_TRUE(Cust()->DeleteButton()->Enabled());
  // A row hidden or shown from code reaches the lists with the layout.
  Name->SetVisible(false);
  Pump();
  EXPECT_EQ(Entries(Cust()->RowList()), "Name,Height");
  // After a close the lists open without a selection.
  CloseWindow();
  Show();
  EXPECT_EQ(Cust()->RowList()->ItemIndex(), -1);
  EXPECT_EQ(Cust()->CategoryList()->ItemIndex(), -1);
  EXPECT_FALSE(Cust()->DeleteButton()->Enabled());
  // A hidden row freed while shown leaves its list at once.
  G->BeginUpdate();
  delete Height;
  EXPECT_EQ(Entries(Cust()->RowList()), "Name");
  Cust()->RowList()->Repaint();
  G->EndUpdate();
  Cust()->SetVisible(false);
  Pump();
}

TEST_F(VGridCustomizingTest, CategoriesAreMadeByKeysThroughTheDialogAndDeletedWithTheirRows) {
  Build();
  ShowCategories();
  // Empty text keeps OK disabled; Esc cancels and nothing is made.
  bool OKEnabledWhenEmpty = true;
  {
    cxtest::TIdleScript Script({[&] { OKEnabledWhenEmpty = Dialog() && Dialog()->btOK()->Enabled(); },
                                [&] { InjectKeyPress(VK_ESCAPE); }});
    Cust()->NewButton()->Click();
  }
  EXPECT_FALSE(OKEnabledWhenEmpty);
  EXPECT_EQ(Entries(Cust()->CategoryList()), "Extra");
  // Typed and confirmed by Enter: a hidden category named after the grid.
  std::string DialogCaption, LabelCaption;
  TRect DialogBounds{};
  for (const char* Caption : {"Roads", "Water"}) {
    cxtest::TIdleScript Script({[&] {
                                  if (!Dialog()) return;
                                  DialogCaption = Dialog()->Caption();
                                  LabelCaption = Dialog()->lbCaption()->Caption();
                                  DialogBounds = Dialog()->BoundsRect();
                                  InjectText(Caption);
                                },
                                [&] { InjectKeyPress(VK_RETURN); }});
    Cust()->NewButton()->Click();
    Pump();
  }
  // The window is active again.
  EXPECT_EQ(Screen().ActiveForm(), Window());
  EXPECT_EQ(DialogCaption, "New Category");
  EXPECT_EQ(LabelCaption, "&Category:");
  const TRect W = Window()->BoundsRect();
  EXPECT_EQ(DialogBounds.left, std::max<int>(0, W.left + (RectWidth(W) - RectWidth(DialogBounds)) / 2));
  EXPECT_EQ(DialogBounds.top, std::max<int>(0, W.top + (RectHeight(W) - RectHeight(DialogBounds)) / 2));
  EXPECT_EQ(Entries(Cust()->CategoryList()), "Extra,Roads,Water");
  TcxCustomRow* Roads = Cust()->CategoryList()->RowAt(1);
  TcxCustomRow* Water = Cust()->CategoryList()->RowAt(2);
  EXPECT_FALSE(Roads->Visible());
  EXPECT_EQ(Roads->ParentRow(), nullptr);
  EXPECT_EQ(Roads->Name(), "vgPropertiesRuntimeCreatedRow");
  EXPECT_EQ(Water->Name(), "vgPropertiesRuntimeCreatedRow1");
  // Deleting a category frees its children with it.
  auto* Child = AddText(G, Roads, "Lanes", "2");
  TcxObjectLinkScope ChildLink(Child);
  Cust()->CategoryList()->SetItemIndex(1);
  Cust()->UpdateButtons();
  Cust()->DeleteButton()->Click();
  Pump();
  EXPECT_FALSE(ChildLink.Alive());
  EXPECT_EQ(Entries(Cust()->CategoryList()), "Extra,Water");
  // Nothing selected: Delete does nothing.
  Cust()->CategoryList()->SetItemIndex(-1);
  Cust()->DeleteCategory(nullptr);
  EXPECT_EQ(Entries(Cust()->CategoryList()), "Extra,Water");
  Cust()->SetVisible(false);
  Pump();
}

TEST_F(VGridCustomizingTest, ACategoryIsDeletedByKeys) {
  Build();
  AddCategory(G, nullptr, "Spare")->SetVisible(false);
  ShowCategories();
  Window()->SetFocus();
  Cust()->CategoryList()->SetFocus();
  Pump();
  ASSERT_TRUE(Cust()->CategoryList()->Focused());
  Key(VK_DOWN);
  EXPECT_EQ(Cust()->CategoryList()->ItemIndex(), 1);
  EXPECT_TRUE(Cust()->DeleteButton()->Enabled());
  InjectKey(VK_MENU, true);
  InjectKeyPress('D');
  InjectKey(VK_MENU, false);
  Pump();
  EXPECT_EQ(Entries(Cust()->CategoryList()), "Extra");
  // Ctrl+Tab goes back to the rows.
  Cust()->CategoryList()->SetFocus();
  InjectKey(VK_CONTROL, true);
  InjectKeyPress(VK_TAB);
  InjectKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(Cust()->TabPages()->ActivePage(), Cust()->RowsPage());
  Cust()->SetVisible(false);
  Pump();
}

// Centred on the owner, and kept on the desktop: an owner near an edge or corner of the desktop,
// or partly off it, keeps the whole dialog in sight.
TEST_F(VGridCustomizingTest, TheDialogIsCentredOnItsOwnerAndNeverAboveTheScreen) {
  cxVGridRegisterNewCategoryDialog();
  const TRect Desktop = Screen().DesktopRect();
  struct Case {
    TRect Owner;
    bool Confirm;
  } Cases[] = {{TRect{100, 100, 500, 400}, true},
               {TRect{0, 0, 60, 40}, false},
               {TRect{Desktop.right - 60, Desktop.bottom - 40, Desktop.right, Desktop.bottom}, false},
               {TRect{Desktop.right - 200, 20, Desktop.right + 100, 80}, false},
               {TRect{30, Desktop.bottom - 10, 90, Desktop.bottom + 50}, false}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << "owner at " << C.Owner.left << "," << C.Owner.top);
    TForm* Owner = MakeForm(C.Owner.left, C.Owner.top, RectWidth(C.Owner), RectHeight(C.Owner));
    Owner->Show();
    Pump();
    TRect Bounds{};
    String Caption = "Kept";
    cxtest::TIdleScript Script({[&] {
                                  if (Dialog()) Bounds = Dialog()->BoundsRect();
                                },
                                [&] { InjectKeyPress(C.Confirm ? VK_RETURN : VK_ESCAPE); }});
    const bool Done = ExecuteNewCategoryDialog(Owner, Caption, nullptr);
    EXPECT_EQ(Done, C.Confirm);
    EXPECT_EQ(Caption, "Kept");
    const int Left = C.Owner.left + (RectWidth(C.Owner) - RectWidth(Bounds)) / 2;
    const int Top = C.Owner.top + (RectHeight(C.Owner) - RectHeight(Bounds)) / 2;
    EXPECT_EQ(Bounds.left, std::max<int>(0, std::min<int>(Left, Desktop.right - RectWidth(Bounds))));
    EXPECT_EQ(Bounds.top, std::max<int>(0, std::min<int>(Top, Desktop.bottom - RectHeight(Bounds))));
    EXPECT_LE(Bounds.right, Desktop.right);
    EXPECT_LE(Bounds.bottom, Desktop.bottom);
    EXPECT_EQ(RectWidth(Bounds) > 279, true);
  }
}

TEST_F(VGridCustomizingTest, ARowDraggedOntoTheWindowHidesAndOneDraggedBackIsShownLast) {
  Build();
  Show();
  // The grid's row onto the row list: hidden.
  GridDrag(At(G, RowPoint(Height, true).x, RowPoint(Height, true).y),
           Cust()->RowList()->ClientToScreen(TPoint{20, 20}));
  EXPECT_FALSE(Height->Visible());
  EXPECT_EQ(Entries(Cust()->RowList()), "Height");
  // Back from the list onto the grid's empty area: the last top-level row.
  const TPoint Empty = At(G, 20, G->ClientHeight() - 4);
  PressAndMove(EntryPoint(Cust()->RowList(), 0), Empty, 8);
  Release();
  EXPECT_TRUE(Height->Visible());
  EXPECT_EQ(Height->ParentRow(), nullptr);
  EXPECT_EQ(Height->Index(), G->Root()->Count() - 1);
  EXPECT_EQ(Entries(Cust()->RowList()), "");
  // A row that may not go to the window is refused there.
  Kind->Options()->SetCanMovedToCustomizationForm(false);
  G->VGController()->SetDraggedRow(Kind);
  bool Accept = true;
  Cust()->RowList()->DragOver(G, 5, 5, dsDragMove, Accept);
  EXPECT_FALSE(Accept);
  G->VGController()->SetDraggedRow(Name);
  Cust()->RowList()->DragOver(G, 5, 5, dsDragMove, Accept);
  EXPECT_TRUE(Accept);
  G->VGController()->SetDraggedRow(nullptr);
  // Closed: the drag mode the grid had comes back.
  CloseWindow();
  EXPECT_EQ(G->DragMode(), dmManual);
}

TEST_F(VGridCustomizingTest, ADragOutOfTheListClosesTheEditorWithoutPosting) {
  Build();
  Height->SetVisible(false);
  Show();
  ClickRow(G, Name);
  ASSERT_NE(Editor(G), nullptr);
  Type("X");
  ASSERT_TRUE(G->Controller()->EditingController()->IsEditing());
  PressAndMove(EntryPoint(Cust()->RowList(), 0), At(G, 20, G->ClientHeight() - 4), 8);
  EXPECT_FALSE(G->Controller()->EditingController()->IsEditing());
  Release();
  EXPECT_EQ(VarToStr(Name->Properties()->Value()), "Hangar");
  Cust()->SetVisible(false);
  Pump();
}

// The whole round as a user makes it: a row hidden by a drag, two categories made and one
// deleted, the row dragged back, the window closed by its close box.
TEST_F(VGridCustomizingTest, EndToEndOnAPropertyGrid) {
  Build();
  G->SetDragMode(dmManual);
  Show();
  GridDrag(At(G, RowPoint(Kind, true).x, RowPoint(Kind, true).y), Cust()->RowList()->ClientToScreen(TPoint{20, 20}));
  ASSERT_FALSE(Kind->Visible());
  ShowCategories();
  for (const char* Caption : {"Roads", "Water"}) {
    cxtest::TIdleScript Script({[&] { InjectText(Caption); }, [&] { InjectKeyPress(VK_RETURN); }});
    Cust()->NewButton()->Click();
    Pump();
  }
  ASSERT_EQ(Entries(Cust()->CategoryList()), "Extra,Roads,Water");
  InjectClick(EntryPoint(Cust()->CategoryList(), 1).x, EntryPoint(Cust()->CategoryList(), 1).y);
  Pump();
  InjectKey(VK_MENU, true);
  InjectKeyPress('D');
  InjectKey(VK_MENU, false);
  Pump();
  EXPECT_EQ(Entries(Cust()->CategoryList()), "Extra,Water");
  Cust()->ActivateRowsPage();
  Pump();
  ASSERT_EQ(Entries(Cust()->RowList()), "Kind");
  PressAndMove(EntryPoint(Cust()->RowList(), 0), At(G, 20, G->ClientHeight() - 4), 8);
  Release();
  EXPECT_TRUE(Kind->Visible());
  EXPECT_EQ(Kind->ParentRow(), nullptr);
  EXPECT_EQ(Entries(Cust()->RowList()), "");
  const TPoint Box = [&] {
    RECT W;
    GetWindowRect(Window()->Handle(), &W);
    for (int Y = W.top + 1; Y < W.top + 40; ++Y)
      for (int X = W.right - 1; X > W.right - 60; --X)
        if (SendMessage(Window()->Handle(), WM_NCHITTEST, 0, LPARAM((uint32_t(Y) << 16) | uint16_t(X))) == HTCLOSE)
          return TPoint{X, Y};
    return TPoint{-1, -1};
  }();
  ASSERT_GE(Box.x, 0);
  InjectClick(Box.x, Box.y);
  Pump();
  EXPECT_FALSE(Cust()->Visible());
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(G->DragMode(), dmManual);
  // The new category stays, hidden, for the next opening.
  Show();
  EXPECT_EQ(Entries(Cust()->CategoryList()), "Extra,Water");
  Cust()->SetVisible(false);
  Pump();
}

TEST_F(VGridCustomizingTest, TheWindowGoesWithItsGrid) {
  Build();
  Show();
  HWND W = Window()->Handle();
  delete G;
  EXPECT_FALSE(IsWindow(W));
}

}  // namespace

// The lists draw their entries as the grid's headers: a change of the grid's look and feel
// repaints them at once in the new look, as a repaint asked for by hand would.
TEST_F(VGridCustomizingTest, ALookAndFeelChangeRepaintsTheListsInTheNewLook) {
  Build();
  Height->SetVisible(false);
  Kind->SetVisible(false);
  G->LookAndFeel()->SetNativeStyle(false);
  G->LookAndFeel()->SetKind(lfStandard);
  Show();
  TcxVerticalGridItemsCustomizeListBox* L = Cust()->RowList();
  ASSERT_EQ(Entries(L), "Height,Kind");
  // The entries as they are on the screen now.
  const auto OnScreen = [&] {
    UpdateScreen();
    const TRect R = L->ItemRect(1);
    const TPoint O = L->ClientToScreen(TPoint{R.left, L->ItemRect(0).top});
    std::vector<uint32_t> Pixels;
    for (int Y = 0; Y < R.bottom - L->ItemRect(0).top; ++Y)
      for (int X = 0; X < R.right - R.left; ++X) Pixels.push_back(ScreenPixel(O.x + X, O.y + Y));
    return Pixels;
  };
  const auto Standard = OnScreen();
  G->LookAndFeel()->SetKind(lfUltraFlat);
  Pump();
  const auto AfterChange = OnScreen();
  L->Repaint();
  Pump();
  const auto Repainted = OnScreen();
  EXPECT_NE(Repainted, Standard) << "the two looks draw the entries alike: the test shows nothing";
  EXPECT_EQ(AfterChange, Repainted);
  Cust()->SetVisible(false);
  Pump();
}

namespace {

// The screen pixels of the frame round a list's first line (its outermost ring).
std::vector<uint32_t> FirstLineRing(TcxVerticalGridItemsCustomizeListBox* L) {
  UpdateScreen();
  const TRect R{0, 0, L->ClientWidth(), L->ItemHeight()};
  std::vector<uint32_t> Ring;
  for (int X = R.left; X < R.right; ++X)
    for (const int Y : {R.top, R.bottom - 1}) {
      const TPoint P = L->ClientToScreen(TPoint{X, Y});
      Ring.push_back(ScreenPixel(P.x, P.y) & 0xFFFFFFu);
    }
  for (int Y = R.top + 1; Y < R.bottom - 1; ++Y)
    for (const int X : {R.left, R.right - 1}) {
      const TPoint P = L->ClientToScreen(TPoint{X, Y});
      Ring.push_back(ScreenPixel(P.x, P.y) & 0xFFFFFFu);
    }
  return Ring;
}

}  // namespace

// A list that takes the focus shows it on its first line also without a selection: an empty
// category list, and one whose entries are not selected (as after the window was reopened).
// Without the focus the line carries no mark.
TEST_F(VGridCustomizingTest, AFocusedListShowsTheFocusWithoutASelection) {
  Build();
  for (const bool Empty : {true, false}) {
    SCOPED_TRACE(Empty ? "empty list" : "no selection");
    Extra->SetVisible(Empty);
    ShowCategories();
    TcxVerticalGridItemsCustomizeListBox* L = Cust()->CategoryList();
    ASSERT_EQ(L->Count(), Empty ? 0 : 1);
    L->SetItemIndex(-1);
    Cust()->NewButton()->SetFocus();
    Pump();
    const std::vector<uint32_t> Unfocused = FirstLineRing(L);
    L->SetFocus();
    Pump();
    ASSERT_TRUE(L->Focused());
    const std::vector<uint32_t> Focused = FirstLineRing(L);
    ASSERT_EQ(Focused.size(), Unfocused.size());
    size_t Marked = 0;
    for (size_t I = 0; I < Focused.size(); ++I) Marked += Focused[I] != Unfocused[I];
    // The dotted frame changes about every other pixel of the ring.
    EXPECT_GT(Marked, Focused.size() / 4);
    CloseWindow();
  }
}
