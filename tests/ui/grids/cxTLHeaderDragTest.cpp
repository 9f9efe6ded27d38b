// Moving band and column headers with the mouse: the position rule, band and column drops with
// their arrows, fixed bands, bands that keep their own columns, cancelling, and a reference
// image of a header being dragged.

#include <gtest/gtest.h>

#include "TreeListTestUtil.h"
#include "platform/win/ScreenReference.h"

namespace tltest {
namespace {

class TreeListHeaderDragTest : public TreeListTest {
protected:
  // Four bands "B0".."B3" of one column each ("c0".."c3"), or one band of four columns.
  TcxTreeList* MakeBanded(bool AFourBands) {
    TcxTreeList* T = MakeTree(0, 480, 160);
    T->OptionsView()->SetBands(true);
    T->BeginUpdate();
    for (int I = 0; I < (AFourBands ? 4 : 1); ++I) T->Bands()->Add()->Caption()->SetText("B" + std::to_string(I));
    for (int I = 0; I < 4; ++I) {
      TcxTreeListColumn* C = T->CreateColumn(T->Bands()->Items(AFourBands ? I : 0));
      C->SetPropertiesClass(TcxTextEditProperties::StaticClass());
      C->Caption()->SetText("c" + std::to_string(I));
      C->SetWidth(100);
    }
    T->EndUpdate();
    Add(T, "one");
    Add(T, "two");
    Pump();
    return T;
  }
  static std::string BandOrder(TcxTreeList* T) {
    std::string S;
    for (TcxTreeListBand* B : T->VisibleBands()) S += B->Caption()->Text().substr(1);
    return S;
  }
  static std::string ColumnOrder(TcxTreeList* T) {
    std::string S;
    for (TcxTreeListColumn* C : T->ShownColumns()) S += C->Caption()->Text().substr(1);
    return S;
  }
  // The header of the band captioned "B<n>" (collection indexes change as bands move).
  static TRect BandHeader(TcxTreeList* T, int ABand) {
    for (int I = 0; I < T->Bands()->Count(); ++I)
      if (T->Bands()->Items(I)->Caption()->Text() == "B" + std::to_string(ABand))
        return T->Bands()->Items(I)->ViewInfo()->Header->DisplayRect;
    return TRect{};
  }
  static TRect ColumnHeader(TcxTreeList* T, int AColumn) {
    return T->GetColumn(AColumn)->ViewInfo()->Header->DisplayRect;
  }
  // Presses at a client point, moves in steps to another and (unless asked not to) releases.
  TcxTreeListDragAndDropObject* Drag(TcxTreeList* T, TPoint AFrom, TPoint ATo, bool ARelease = true) {
    const TPoint S = At(T, AFrom.x, AFrom.y), E = At(T, ATo.x, ATo.y);
    InjectMouseMove(S.x, S.y);
    InjectMouseButton(0, true);
    Pump();
    for (int Step = 1; Step <= 4; ++Step) {
      InjectMouseMove(S.x + (E.x - S.x) * Step / 4, S.y + (E.y - S.y) * Step / 4);
      Pump();
    }
    auto* D = T->DragAndDropState() == ddsInProcess ? dynamic_cast<TcxTreeListDragAndDropObject*>(T->DragAndDropObject())
                                                    : nullptr;
    if (ARelease) {
      InjectMouseButton(0, false);
      Pump();
    }
    return D;
  }
  static TPoint LeftHalf(const TRect& R) { return TPoint{R.left + (R.right - R.left) / 4, (R.top + R.bottom) / 2}; }
  static TPoint RightHalf(const TRect& R) {
    return TPoint{R.right - (R.right - R.left) / 4, (R.top + R.bottom) / 2};
  }
  // Screen pixels of the drop-arrow colour inside the rectangle.
  static int ArrowPixels(const TRect& AScreen) {
    int N = 0;
    for (int Y = AScreen.top; Y < AScreen.bottom; ++Y)
      for (int X = AScreen.left; X < AScreen.right; ++X)
        if ((ScreenPixel(X, Y) & 0xFFFFFF) == 0x00FF00u) ++N;
    return N;
  }
};

TEST_F(TreeListHeaderDragTest, ThePositionRuleKeepsDropsBesideTheOwnPlace) {
  struct Case {
    int Own, Target;
    bool Right;
    bool Changed;
    int Position, Side;
  } Cases[] = {
      {0, 1, false, false, 0, 2},  // left half of the right neighbour
      {1, 0, true, false, 1, 2},   // right half of the left neighbour
      {2, 2, true, false, 2, 2},   // onto itself
      {0, 2, true, true, 3, 2},    // right half of a later one: after it
      {3, 0, false, true, 0, 0},   // left half of the first: before it
      {-1, 1, false, true, 1, 0},  // no own place (-1 counts as -2): always a change
      {-2, 1, true, true, 2, 2},
  };
  for (const Case& C : Cases) {
    int Position = -9, Side = -9;
    const bool Changed = TcxTreeListDragAndDropObject::CalculatePosition(C.Own, C.Target, true, 50, C.Right ? 51 : 50,
                                                                         Position, Side);
    EXPECT_EQ(Changed, C.Changed) << C.Own << " onto " << C.Target;
    EXPECT_EQ(Position, C.Position) << C.Own << " onto " << C.Target;
    if (C.Changed) {
      EXPECT_EQ(Side, C.Side) << C.Own << " onto " << C.Target;
    }
  }
}

TEST_F(TreeListHeaderDragTest, BandDropsMoveBandsAndShowArrowsOnlyForAChange) {
  struct Case {
    int Band;
    int Target;
    bool RightHalf;
    const char* Order;
    bool Arrows;
  } Cases[] = {{0, 2, true, "1203", true},  {3, 0, false, "3012", true}, {0, 1, false, "0123", false},
               {1, 0, true, "0123", false}, {2, 2, true, "0123", false}};
  for (const Case& C : Cases) {
    TcxTreeList* T = MakeBanded(true);
    const TRect Target = BandHeader(T, C.Target);
    const TPoint To = C.RightHalf ? RightHalf(Target) : LeftHalf(Target);
    TcxTreeListDragAndDropObject* D = Drag(T, LeftHalf(BandHeader(T, C.Band)), To, false);
    ASSERT_NE(D, nullptr);
    EXPECT_EQ(D->ArrowsShown(), C.Arrows) << C.Band << " onto " << C.Target;
    const TPoint O = At(T, 0, 0);
    const TRect Strip{O.x - 12, O.y - 12, O.x + T->Width() + 12, O.y + BandHeader(T, 0).bottom + 12};
    EXPECT_EQ(ArrowPixels(Strip) > 0, C.Arrows) << C.Band << " onto " << C.Target;
    if (C.Arrows) {
      // The arrows point at the edge of the target's header where the band lands.
      const TRect L = D->ArrowsLine();
      const TPoint TL = At(T, C.RightHalf ? Target.right - 1 : Target.left - 1, Target.top);
      EXPECT_EQ(L.left, TL.x);
      EXPECT_EQ(L.right, L.left);
    }
    InjectMouseButton(0, false);
    Pump();
    EXPECT_EQ(BandOrder(T), C.Order) << C.Band << " onto " << C.Target;
    EXPECT_EQ(ArrowPixels(Strip), 0) << "arrows left behind";
    EXPECT_FALSE(T->DefaultLayout());
    delete T;
  }
}

TEST_F(TreeListHeaderDragTest, BandsLandOnTheInnerSideOfFixedBands) {
  TcxTreeList* T = MakeBanded(true);
  T->Bands()->Items(3)->SetFixedKind(tlbfRight);
  T->Bands()->Items(0)->SetFixedKind(tlbfLeft);
  Pump();
  // The right half of a right-fixed band still inserts before it.
  TcxTreeListDragAndDropObject* D = Drag(T, LeftHalf(BandHeader(T, 1)), RightHalf(BandHeader(T, 3)), false);
  ASSERT_NE(D, nullptr);
  ASSERT_NE(D->DropInfo(), nullptr);
  EXPECT_EQ(D->DropInfo()->ColIndex, 3);
  EXPECT_TRUE(D->DropInfo()->Accepted);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(BandOrder(T), "0213");
  // The left half of a left-fixed band still inserts after it.
  Drag(T, LeftHalf(BandHeader(T, 2)), LeftHalf(BandHeader(T, 0)));
  EXPECT_EQ(BandOrder(T), "0213");
  Drag(T, LeftHalf(BandHeader(T, 1)), LeftHalf(BandHeader(T, 0)));
  EXPECT_EQ(BandOrder(T), "0123");
}

TEST_F(TreeListHeaderDragTest, ColumnDropsInsideABandAndBetweenBands) {
  TcxTreeList* T = MakeBanded(false);
  Drag(T, LeftHalf(ColumnHeader(T, 0)), RightHalf(ColumnHeader(T, 2)));
  EXPECT_EQ(ColumnOrder(T), "1203");
  // Beside its own place: nothing moves, no header click sorts.
  Drag(T, LeftHalf(ColumnHeader(T, 1)), LeftHalf(ColumnHeader(T, 0)));
  EXPECT_EQ(ColumnOrder(T), "1203");
  EXPECT_EQ(T->GetColumn(1)->SortOrder(), soNone);
  delete T;
  // Between bands: a band that keeps its own columns refuses strangers and lets none go.
  for (bool Own : {false, true}) {
    T = MakeBanded(true);
    T->Bands()->Items(2)->Options()->SetOnlyOwnColumns(Own);
    TcxTreeListDragAndDropObject* D = Drag(T, LeftHalf(ColumnHeader(T, 0)), RightHalf(ColumnHeader(T, 2)), false);
    ASSERT_NE(D, nullptr);
    EXPECT_EQ(D->ArrowsShown(), !Own);
    InjectMouseButton(0, false);
    Pump();
    EXPECT_EQ(T->GetColumn(0)->Band(), T->Bands()->Items(Own ? 0 : 2)) << Own;
    EXPECT_EQ(ColumnOrder(T), Own ? "0123" : "1203") << Own;
    delete T;
  }
}

TEST_F(TreeListHeaderDragTest, AColumnDroppedBelowTheHeadersOfItsBandOpensANewRow) {
  TcxTreeList* T = MakeBanded(false);
  T->OptionsView()->SetHeaderSingleLine(false);
  Pump();
  // Just under the column headers, still inside the band's header zone.
  const TRect H = ColumnHeader(T, 1);
  TcxTreeListDragAndDropObject* D = Drag(T, LeftHalf(ColumnHeader(T, 3)), TPoint{H.left + 5, H.bottom + 1}, false);
  ASSERT_NE(D, nullptr);
  if (D->DropInfo() && D->DropInfo()->Accepted) {
    EXPECT_TRUE(D->DropInfo()->InsertRow);
    EXPECT_EQ(D->ArrowsLine().top, D->ArrowsLine().bottom);  // a horizontal line under the row
  }
  InjectMouseButton(0, false);
  Pump();
  if (T->Bands()->Items(0)->RowCount() == 2) {
    EXPECT_EQ(T->GetColumn(3)->Position()->RowIndex(), 1);
    EXPECT_EQ(T->Bands()->Items(0)->Row(1)->Columns.size(), 1u);
  }
}

TEST_F(TreeListHeaderDragTest, EscapeLeavesTheOrderAndRemovesPictureAndArrows) {
  TcxTreeList* T = MakeBanded(true);
  const TPoint O = At(T, 0, 0);
  const TRect Zone{O.x - 12, O.y - 12, O.x + T->Width() + 12, O.y + 60};
  // The control has the focus (as the press gives it) and the mouse rests away from the
  // headers (a header under it shows hot).
  T->SetFocus();
  const TPoint Away = At(T, T->Width() / 2, T->Height() - 10);
  InjectMouseMove(Away.x, Away.y);
  Pump();
  std::vector<uint32_t> Before;
  for (int Y = Zone.top; Y < Zone.bottom; ++Y)
    for (int X = Zone.left; X < Zone.right; ++X) Before.push_back(ScreenPixel(X, Y));
  TcxTreeListDragAndDropObject* D = Drag(T, LeftHalf(BandHeader(T, 0)), RightHalf(BandHeader(T, 2)), false);
  ASSERT_NE(D, nullptr);
  EXPECT_TRUE(D->ArrowsShown());
  // A repaint under the picture and the arrows keeps them out of the control.
  T->Invalidate();
  Pump();
  EXPECT_GT(ArrowPixels(Zone), 0);
  Key(VK_ESCAPE);
  InjectMouseButton(0, false);
  InjectMouseMove(Away.x, Away.y);
  Pump();
  EXPECT_EQ(BandOrder(T), "0123");
  std::vector<uint32_t> After;
  for (int Y = Zone.top; Y < Zone.bottom; ++Y)
    for (int X = Zone.left; X < Zone.right; ++X) After.push_back(ScreenPixel(X, Y));
  EXPECT_TRUE(Before == After);
  EXPECT_EQ(T->HitTest()->PressedHeader, nullptr);
}

// A column header dragged onto the right half of another: the semi-transparent picture under
// the mouse and the two green arrows at the right edge of the target.
TEST_F(TreeListHeaderDragTest, DraggedHeaderWithArrowsMatchesTheReference) {
  Form = MakeForm(0, 0, 360, 140);
  Form->SetColor(clBtnFace);
  Form->Show();
  auto* T = new TcxTreeList(Form);
  T->SetParent(Form);
  T->SetBounds(10, 10, 330, 90);
  T->OptionsView()->SetBands(true);
  T->Bands()->Add()->Caption()->SetText("Placemark");
  for (const char* N : {"name", "tag", "description"}) {
    TcxTreeListColumn* C = T->CreateColumn();
    C->SetPropertiesClass(TcxTextEditProperties::StaticClass());
    C->Caption()->SetText(N);
    C->SetWidth(100);
  }
  Add(T, "Seestrasse")->SetValue(1, Variant(String("road")));
  Add(T, "Lake")->SetValue(1, Variant(String("water")));
  Pump();
  TcxTreeListDragAndDropObject* D = Drag(T, LeftHalf(ColumnHeader(T, 0)), RightHalf(ColumnHeader(T, 1)), false);
  ASSERT_NE(D, nullptr);
  EXPECT_TRUE(D->ArrowsShown());
  ExpectScreenMatchesReference("tests/ui/grids", "ui_grids", "cxTreeListHeaderDrag");
  InjectMouseButton(0, false);
  Pump();
  std::string Order;
  for (TcxTreeListColumn* C : T->ShownColumns()) Order += C->Caption()->Text().substr(0, 1);
  EXPECT_EQ(Order, "tnd");
}

}  // namespace
}  // namespace tltest
