// The vertical grid's controller: keys, clicks, row tracking, sizing, dragging rows and the hit
// test.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "VGridTestUtil.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Surface.h"
#include "platform/vcl/ImgList.h"

namespace {

class VGridControllerTest : public vgtest::VGridTest {
protected:
  TcxVerticalGrid* G = nullptr;
  TcxCategoryRow* A = nullptr;
  TcxEditorRow* A1 = nullptr;
  TcxEditorRow* A2 = nullptr;
  TcxCategoryRow* B = nullptr;
  TcxEditorRow* B1 = nullptr;

  void Build() {
    G = MakeGrid(300, 220);
    A = AddCategory(G, nullptr, "A");
    A1 = AddText(G, A, "A1", "one");
    A2 = AddText(G, A, "A2", "two");
    B = AddCategory(G, nullptr, "B");
    B1 = AddText(G, B, "B1", "three");
    G->SetFocus();
    Pump();
  }
  TcxvgController* C() const { return G->VGController(); }
  void KeyWith(UINT AModifier, UINT AKey) {
    InjectKey(AModifier, true);
    InjectKeyPress(AKey);
    InjectKey(AModifier, false);
    Pump();
  }
  TPoint ScreenAt(const TPoint& P) { return At(G, P.x, P.y); }
};

TEST_F(VGridControllerTest, RightAndLeftExpandAndCollapseTheFocusedCategory) {
  Build();
  G->SetFocusedRow(A);
  Pump();
  Key(VK_LEFT);
  EXPECT_FALSE(A->Expanded());
  Key(VK_RIGHT);
  EXPECT_TRUE(A->Expanded());
  // Down moves over the shown rows; Up comes back.
  Key(VK_DOWN);
  EXPECT_EQ(G->GetFocusedRow(), A1);
  A->SetExpanded(false);
  Pump();
  // A collapse that hides the focused row hands the focus on: the row is made visible again
  // only by focusing it.
  G->SetFocusedRow(B);
  Pump();
  Key(VK_UP);
  EXPECT_EQ(G->GetFocusedRow(), A);
}

// A grid that takes the focus (by Tab, say) with no row focused focuses its first shown row that
// can take the focus, which then shows the focus; a focused row stays, a click still focuses
// the row clicked, and an empty grid takes the focus without a row.
TEST_F(VGridControllerTest, TakingTheFocusWithoutAFocusedRowFocusesTheFirstRowThatCanTakeIt) {
  enum TWay { wFocus, wRowCannotFocus, wRowFocusedBefore, wClick, wEmpty };
  struct {
    const char* What;
    TWay Way;
    const char* Expected;
  } Cases[] = {{"focus", wFocus, "A"},
               {"first row cannot take the focus", wRowCannotFocus, "A1"},
               {"a row focused before", wRowFocusedBefore, "B1"},
               {"a click on a row", wClick, "A2"},
               {"no rows", wEmpty, "(none)"}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.What);
    TcxVerticalGrid* Other = MakeGrid(60, 60);
    Other->SetLeft(340);
    G = MakeGrid(300, 220);
    if (Case.Way != wEmpty) {
      A = AddCategory(G, nullptr, "A");
      A1 = AddText(G, A, "A1", "one");
      A2 = AddText(G, A, "A2", "two");
      B = AddCategory(G, nullptr, "B");
      B1 = AddText(G, B, "B1", "three");
    }
    if (Case.Way == wRowCannotFocus) A->Options()->SetFocusing(false);
    Other->SetFocus();
    Pump();
    if (Case.Way == wRowFocusedBefore) G->SetFocusedRow(B1);
    Pump();
    // The rows as they look before the grid has the focus.
    std::vector<uint32_t> Before;
    const TPoint Origin = At(G, 0, 0);
    for (int Y = 0; Y < 100; ++Y)
      for (int X = 0; X < 300; ++X) Before.push_back(ScreenPixel(Origin.x + X, Origin.y + Y));
    if (Case.Way == wClick)
      ClickRow(G, A2);
    else
      G->SetFocus();
    Pump();
    ASSERT_TRUE(G->Focused() || (Editor(G) && Editor(G)->Focused()));
    EXPECT_EQ(G->GetFocusedRow(), Case.Way == wEmpty ? nullptr : G->GetRowByCaption(Case.Expected));
    if (Case.Way == wFocus || Case.Way == wRowCannotFocus) {
      int Changed = 0;
      for (int Y = 0, I = 0; Y < 100; ++Y)
        for (int X = 0; X < 300; ++X, ++I) Changed += ScreenPixel(Origin.x + X, Origin.y + Y) != Before[size_t(I)];
      EXPECT_GT(Changed, 20) << "no focus mark shows";
    }
    delete G;
    delete Other;
    G = nullptr;
    Pump();
  }
}

// In a grid scrolled down, the focus taken by Tab goes to the top row on screen and a click
// that brings the focus focuses the row clicked: the rows do not move under the mouse.
TEST_F(VGridControllerTest, TakingTheFocusInAScrolledGridScrollsNothing) {
  for (bool ByClick : {false, true}) {
    SCOPED_TRACE(ByClick ? "click" : "focus");
    TcxVerticalGrid* Other = MakeGrid(60, 60);
    Other->SetLeft(340);
    G = MakeGrid(300, 120);
    std::vector<TcxEditorRow*> Rows;
    for (int I = 0; I < 30; ++I) Rows.push_back(AddText(G, nullptr, "R" + std::to_string(I), std::to_string(I)));
    // Scrolled down by focusing a row far below, then no row focused and the focus elsewhere.
    G->SetFocus();
    G->SetFocusedRow(Rows[20]);
    Pump();
    G->SetFocusedRow(nullptr);
    Other->SetFocus();
    Pump();
    const int Top = G->TopVisibleRowIndex();
    ASSERT_GT(Top, 10);
    if (ByClick)
      ClickRow(G, Rows[size_t(Top + 2)]);
    else
      G->SetFocus();
    Pump();
    EXPECT_EQ(G->GetFocusedRow(), Rows[size_t(ByClick ? Top + 2 : Top)]);
    EXPECT_EQ(G->TopVisibleRowIndex(), Top);
    delete G;
    delete Other;
    G = nullptr;
    Pump();
  }
}

// The dotted focus frame (of a focused category's caption, of a focused value) shows while the
// grid has the focus and goes with it; the row stays focused.
TEST_F(VGridControllerTest, TheFocusFrameShowsOnlyWhileTheGridHasTheFocus) {
  Build();
  G->OptionsView()->SetPaintStyle(psdotNet);
  TcxVerticalGrid* Other = MakeGrid(60, 60);
  Other->SetLeft(340);
  for (TcxCustomRow* Row : {static_cast<TcxCustomRow*>(A), static_cast<TcxCustomRow*>(A1)}) {
    SCOPED_TRACE(Row == A ? "category" : "value");
    G->SetFocus();
    G->SetFocusedRow(Row);
    Pump();
    ASSERT_EQ(Editor(G), nullptr);
    const TRect F = Row == A ? Row->ViewInfo()->HeaderInfo()->FocusBounds : Row->ViewInfo()->Values(0)->DisplayRect;
    ASSERT_FALSE(RectIsEmpty(F));
    // The frame's top edge: dotted (two colours alternating) while focused, one colour after.
    auto Edge = [&] {
      std::vector<uint32_t> Pixels;
      for (int X = F.left + 1; X < F.right - 1; ++X) Pixels.push_back(ScreenPixel(At(G, X, F.top).x, At(G, X, F.top).y));
      return Pixels;
    };
    auto Colours = [](const std::vector<uint32_t>& APixels) {
      return std::set<uint32_t>(APixels.begin(), APixels.end()).size();
    };
    EXPECT_EQ(Colours(Edge()), 2u);
    Other->SetFocus();
    Pump();
    EXPECT_EQ(G->GetFocusedRow(), Row);
    EXPECT_EQ(Colours(Edge()), 1u);
  }
}

TEST_F(VGridControllerTest, RightInAMultiEditorRowMovesToItsNextCell) {
  Build();
  auto* M = G->Add<TcxMultiEditorRow>();
  for (int I = 0; I < 2; ++I) {
    TcxEditorRowItemProperties* P = M->Properties()->Editors()->Add();
    P->SetCaption(I == 0 ? "Left" : "Right");
    P->SetEditPropertiesClass(TcxTextEditProperties::StaticClass());
  }
  auto* Child = AddText(G, M, "Child");
  (void)Child;
  Pump();
  G->SetFocusedRow(M);
  Pump();
  EXPECT_EQ(C()->ActiveCellIndex(), 0);
  G->CancelEdit();
  Key(VK_RIGHT);
  EXPECT_EQ(C()->ActiveCellIndex(), 1);
  EXPECT_TRUE(M->Expanded());
  // No cell further right: Right expands, Left from the first cell collapses.
  Key(VK_RIGHT);
  EXPECT_TRUE(M->Expanded());
  C()->SetFocusedRowAndCell(M, 0);
  Pump();
  Key(VK_LEFT);
  EXPECT_FALSE(M->Expanded());
}

TEST_F(VGridControllerTest, CtrlNumpadKeysChangeTheExpansionWithAnEditorOpen) {
  Build();
  // An editor row with a child row.
  auto* Sub = AddText(G, A1, "Sub");
  (void)Sub;
  Pump();
  ClickRow(G, A1);
  ASSERT_NE(Editor(G), nullptr);
  KeyWith(VK_CONTROL, VK_SUBTRACT);
  EXPECT_FALSE(A1->Expanded());
  KeyWith(VK_CONTROL, VK_ADD);
  EXPECT_TRUE(A1->Expanded());
  A1->SetExpanded(false);
  Sub->SetExpanded(false);
  KeyWith(VK_CONTROL, VK_MULTIPLY);
  EXPECT_TRUE(A1->Expanded());
  EXPECT_EQ(Editor(G) != nullptr, true);
}

TEST_F(VGridControllerTest, InsertAndDeleteDoNothing) {
  Build();
  G->SetFocusedRow(A1);
  G->CancelEdit();
  Pump();
  Key(VK_INSERT);
  Key(VK_DELETE);
  KeyWith(VK_CONTROL, VK_DELETE);
  EXPECT_EQ(G->Rows()->Count(), 5);
  EXPECT_EQ(G->DataController()->GetRecordCount(), 1);
  EXPECT_EQ(VarToStr(A1->Properties()->Value()), "one");
}

TEST_F(VGridControllerTest, DoubleClickOnACaptionTogglesOnlyARowWithChildren) {
  Build();
  uint16_t Dummy = 0;
  (void)Dummy;
  const TPoint PA = RowPoint(A, true);
  C()->MouseDown(mbLeft, TShiftState{ssLeft, ssDouble}, PA.x, PA.y);
  C()->MouseUp(mbLeft, {}, PA.x, PA.y);
  Pump();
  EXPECT_FALSE(A->Expanded());
  const TPoint PB = RowPoint(B1, true);
  C()->MouseDown(mbLeft, TShiftState{ssLeft, ssDouble}, PB.x, PB.y);
  C()->MouseUp(mbLeft, {}, PB.x, PB.y);
  Pump();
  EXPECT_TRUE(B1->Expanded());
  EXPECT_EQ(G->GetFocusedRow(), B1);
  // A click on the expand button toggles.
  Pump();
  const TRect EB = B->ViewInfo()->HeaderInfo()->ExpandButtonBounds;
  ASSERT_FALSE(RectIsEmpty(EB));
  const TPoint PE = ScreenAt(TPoint{(EB.left + EB.right) / 2, (EB.top + EB.bottom) / 2});
  InjectClick(PE.x, PE.y);
  Pump();
  EXPECT_FALSE(B->Expanded());
  // The focused child was hidden: the collapsed category takes the focus.
  EXPECT_EQ(G->GetFocusedRow(), B);
}

TEST_F(VGridControllerTest, RowTrackingMovesOneRowPerTickBelowTheGrid) {
  G = MakeGrid(300, 120);
  G->OptionsBehavior()->SetImmediateEditor(false);
  std::vector<TcxEditorRow*> Rows;
  for (int I = 0; I < 20; ++I) Rows.push_back(AddText(G, nullptr, "R" + std::to_string(I)));
  G->SetFocus();
  Pump();
  const TPoint P = ScreenAt(RowPoint(Rows[0], true));
  InjectMouseMove(P.x, P.y);
  InjectMouseButton(0, true);
  Pump();
  EXPECT_EQ(G->GetFocusedRow(), Rows[0]);
  EXPECT_TRUE(C()->RowTrackingActive());
  // Moving onto another row focuses it at once.
  const TPoint P2 = ScreenAt(RowPoint(Rows[2], true));
  InjectMouseMove(P2.x, P2.y);
  Pump();
  EXPECT_EQ(G->GetFocusedRow(), Rows[2]);
  // Below the grid the timer moves the focus one row every 5 ms.
  const TPoint Below = At(G, 50, G->Height() + 20);
  InjectMouseMove(Below.x, Below.y);
  Pump();
  TcxCustomRow* Before = G->GetFocusedRow();
  // The timer asks for 5 ms; the window system's timers tick at least 10 ms apart.
  Wait(10, 10);
  EXPECT_EQ(G->GetFocusedRow(), G->GetNextVisibleRow(Before));
  Wait(10, 10);
  EXPECT_EQ(G->GetFocusedRow()->VisibleIndex(), Before->VisibleIndex() + 2);
  Wait(200, 5);
  EXPECT_EQ(G->GetFocusedRow(), Rows[19]);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_FALSE(C()->RowTrackingActive());
  EXPECT_EQ(C()->AutoScrollTimer(), nullptr);
}

TEST_F(VGridControllerTest, SizingARowAndTheDividerKeepTheirLimits) {
  Build();
  G->OptionsBehavior()->SetRowSizing(true);
  Pump();
  const TRect R = A1->ViewInfo()->RowRect;
  const TPoint Edge = ScreenAt(TPoint{(R.left + R.right) / 2, R.bottom});
  InjectMouseMove(Edge.x, Edge.y);
  Pump();
  EXPECT_EQ(G->GetCursorAt(Edge.x - G->ClientOrigin().x, Edge.y - G->ClientOrigin().y), crVSplit);
  InjectMouseButton(0, true);
  Pump();
  InjectMouseMove(Edge.x, Edge.y - 10);
  Pump();
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(A1->Height(), G->VGViewInfo()->MinRowHeight);
  // The divider: dragged far right it leaves the values their minimum.
  const int DX = G->VGViewInfo()->ClientRect().left + G->VGViewInfo()->ShownHeaderWidth;
  const TPoint D = ScreenAt(TPoint{DX + 1, R.top + 3});
  InjectMouseMove(D.x, D.y);
  Pump();
  EXPECT_EQ(G->GetCursorAt(DX + 1, R.top + 3), crHSplit);
  InjectMouseButton(0, true);
  Pump();
  InjectMouseMove(D.x + 150, D.y);
  Pump();
  InjectMouseMove(D.x + 190, D.y);
  Pump();
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(G->OptionsView()->RowHeaderWidth(), G->VGViewInfo()->ShownBandWidth - G->OptionsView()->ValueMinWidth());
}

TEST_F(VGridControllerTest, DraggingRows) {
  Build();
  G->SetDragMode(dmAutomatic);
  auto* A21 = AddText(G, A2, "A21");
  Pump();
  auto Press = [&](TcxCustomRow* ARow) {
    const TPoint P = RowPoint(ARow, true);
    C()->MouseDown(mbLeft, TShiftState{ssLeft}, P.x, P.y);
    C()->MouseUp(mbLeft, {}, P.x, P.y);
  };
  auto Over = [&](const TPoint& P) {
    bool Accept = true;
    C()->DragOver(nullptr, P.x, P.y, dsDragMove, Accept);
    return Accept;
  };
  Press(A);
  ASSERT_EQ(C()->DraggedRow(), A);
  // Onto itself or one of its descendants: refused.
  EXPECT_FALSE(Over(RowPoint(A, true)));
  EXPECT_FALSE(Over(RowPoint(A21, true)));
  EXPECT_TRUE(Over(RowPoint(B1, true)));
  // A drop on a caption makes the row a child of the target.
  Press(B1);
  const TPoint OnA1 = RowPoint(A1, true);
  C()->DragDrop(nullptr, OnA1.x, OnA1.y);
  Pump();
  EXPECT_EQ(B1->ParentRow(), A1);
  // A drop on the empty area makes even a top-level row the last one.
  Press(A);
  const TPoint Empty{20, G->ClientHeight() - 3};
  EXPECT_TRUE(Over(Empty));
  C()->DragDrop(nullptr, Empty.x, Empty.y);
  Pump();
  EXPECT_EQ(A->ParentRow(), nullptr);
  EXPECT_EQ(A->Index(), G->Root()->Count() - 1);
  // The drag cursors by target.
  TcxvgDragImageHelper Helper(G, TPoint{0, 0});
  struct {
    TPoint P;
    TCursor Cursor;
  } Targets[] = {{RowPoint(B, true), crcxVGridAddChild},
                 {Empty, crcxVGridAdd},
                 {TPoint{3, RowPoint(B, true).y}, crcxVGridInsert},
                 {TPoint{-30, -30}, crcxVGridNoDrag}};
  for (auto& T : Targets) {
    C()->HitTest()->HitTestPoint(T.P.x, T.P.y);
    EXPECT_EQ(Helper.GetDragCursor(T.P), T.Cursor) << T.P.x << "," << T.P.y;
  }
  // Each drag cursor is the grid's own picture, not a bare handle.
  for (TCursor Id : {crcxVGridInsert, crcxVGridAddChild, crcxVGridAdd, crcxVGridHide, crcxVGridNoDrag}) {
    ICONINFO Info{};
    ASSERT_TRUE(GetIconInfo(Screen().Cursors(Id), &Info)) << Id;
    ASSERT_NE(Info.hbmColor, nullptr) << Id;
    // The pointer's tip is black and shown; the far corner lets the screen through.
    EXPECT_EQ(GetBitmapSurface(Info.hbmColor)->GetPixel32(1, 3) & 0xFFFFFFu, 0u) << Id;
    EXPECT_EQ(GetBitmapSurface(Info.hbmMask)->GetPixel32(1, 3) & 0xFFFFFFu, 0u) << Id;
    EXPECT_EQ(GetBitmapSurface(Info.hbmMask)->GetPixel32(31, 31) & 0xFFFFFFu, 0xFFFFFFu) << Id;
    if (Info.hbmColor) DeleteObject(Info.hbmColor);
    if (Info.hbmMask) DeleteObject(Info.hbmMask);
  }
}

TEST_F(VGridControllerTest, HitCodes) {
  Build();
  auto* Images = new TImageList(G);
  Images->SetSize(8, 8);
  TBitmap Bmp;
  Bmp.SetSize(8, 8);
  Images->Add(&Bmp, nullptr);
  G->SetImages(Images);
  A1->Properties()->SetImageIndex(0);
  G->OptionsBehavior()->SetRowSizing(true);
  Pump();
  TcxvgHitTest* H = C()->HitTest();
  const TRect Cap = A1->ViewInfo()->HeaderInfo()->CaptionsInfo.Items(0)->CaptionTextBounds;
  const TRect Img = A1->ViewInfo()->HeaderInfo()->CaptionsInfo.Items(0)->ImageBounds;
  const TRect EB = A->ViewInfo()->HeaderInfo()->ExpandButtonBounds;
  const TRect Ind = A1->ViewInfo()->HeaderInfo()->IndentAreas;
  const TRect Row = A1->ViewInfo()->RowRect;
  struct {
    TPoint P;
    TcxvgHitCode Code;
    TcxCustomRow* Row;
  } Cases[] = {
      {TPoint{(EB.left + EB.right) / 2, (EB.top + EB.bottom) / 2}, vghc_HitExpandButton, A},
      {TPoint{Cap.left + 3, (Cap.top + Cap.bottom) / 2}, vghc_HitCaption, A1},
      {TPoint{Img.left + 2, Img.top + 2}, vghc_HitCaptionImage, A1},
      {TPoint{Ind.left + 2, Row.top + 3}, vghc_HitHeader, A1},
      {TPoint{G->VGViewInfo()->ClientRect().left + G->VGViewInfo()->ShownHeaderWidth + 1, Row.top + 3}, vghc_HitDivider,
       nullptr},
      {TPoint{Row.right - 10, Row.top + 3}, vghc_HitValue, A1},
      {TPoint{Row.right - 10, Row.bottom}, vghc_HitRowSizing, A1},
      {TPoint{20, G->ClientHeight() - 3}, vghc_HitEmpty, nullptr},
  };
  for (auto& T : Cases) {
    H->HitTestPoint(T.P.x, T.P.y);
    EXPECT_TRUE(H->HitAt(T.Code)) << T.Code << " at " << T.P.x << "," << T.P.y;
    EXPECT_EQ(H->RowUnderPoint, T.Row) << T.Code;
  }
  H->HitTestPoint(Cap.left + 3, (Cap.top + Cap.bottom) / 2);
  EXPECT_EQ(H->CellUnderPoint, 0);
  EXPECT_NE(dynamic_cast<TcxRowCaptionInfo*>(H->HitItem()), nullptr);
  H->HitTestPoint(Row.right - 10, Row.top + 3);
  EXPECT_NE(dynamic_cast<TcxRowValueInfo*>(H->HitItem()), nullptr);
  // The band edge of the bands layout when its sizing is allowed.
  G->OptionsView()->SetAutoScaleBands(false);
  G->SetLayoutStyle(ulsBandsView);
  Pump();
  ASSERT_GT(G->VGViewInfo()->RectLists.BandRects.Count(), 0);
  const TRect Band = G->VGViewInfo()->RectLists.BandRects[0];
  H->HitTestPoint(Band.right, Band.top + 5);
  EXPECT_TRUE(H->HitAt(vghc_HitBandSizing));
  EXPECT_FALSE(H->HitAt(vghc_HitCustomizingForm));
}

}  // namespace
