// The vertical grid's layout, styles and scrolling.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "VGridTestUtil.h"
#include "platform/vcl/ImgList.h"
#include "ui/editors/cxMemo.h"

namespace {

class VGridViewInfoTest : public vgtest::VGridTest {
protected:
  static int LineCountWithColor(const TLineInfoList& L, TColor AColor) {
    int N = 0;
    for (int I = 0; I < L.Count(); ++I)
      if (!L[I].IsBrush && L[I].Color == AColor) ++N;
    return N;
  }
};

TEST_F(VGridViewInfoTest, NoRowsGiveOneEmptyBandAndTheHeaderDivider) {
  TcxVerticalGrid* G = MakeGrid(200, 100);
  TcxvgCustomViewInfo* VI = G->VGViewInfo();
  ASSERT_EQ(VI->RectLists.BandRects.Count(), 1);
  EXPECT_EQ(RectHeight(VI->RectLists.BandRects[0]), 0);
  ASSERT_EQ(VI->RectLists.EmptyRects.Count(), 1);
  EXPECT_EQ(VI->RectLists.EmptyRects[0], VI->ClientRect());
  ASSERT_GT(VI->GridLineList.Count(), 0);
  const TRect D = VI->GridLineList[0].Rect;
  EXPECT_EQ(D.left, VI->ClientRect().left + VI->ShownHeaderWidth + 1);
  EXPECT_EQ(RectHeight(D), RectHeight(VI->ClientRect()));
  EXPECT_TRUE(VI->RowViewInfoList.empty());
}

TEST_F(VGridViewInfoTest, WithoutGridLinesRowsTouch) {
  TcxVerticalGrid* G = MakeGrid();
  auto* R1 = AddText(G, nullptr, "one");
  auto* R2 = AddText(G, nullptr, "two");
  G->OptionsView()->SetGridLines(vglNone);
  Pump();
  TcxvgCustomViewInfo* VI = G->VGViewInfo();
  EXPECT_EQ(VI->HorzGridLineWidth, 0);
  EXPECT_EQ(VI->VertGridLineWidth, 0);
  EXPECT_EQ(VI->DividerLineWidth, 0);
  EXPECT_EQ(R1->ViewInfo()->RowRect.bottom, R2->ViewInfo()->RowRect.top);
  EXPECT_EQ(R1->ViewInfo()->ValueRect.left, VI->ClientRect().left + VI->ShownHeaderWidth);
  G->OptionsView()->SetGridLines(vglBoth);
  Pump();
  EXPECT_EQ(R1->ViewInfo()->RowRect.bottom + 1, R2->ViewInfo()->RowRect.top);
  EXPECT_EQ(R1->ViewInfo()->ValueRect.left, R1->ViewInfo()->RowRect.left + VI->ShownHeaderWidth + 1);
}

TEST_F(VGridViewInfoTest, MinimumHeaderWidthFollowsTheDeepestShownLevel) {
  TcxVerticalGrid* G = MakeGrid();
  auto* L0 = AddCategory(G, nullptr, "0");
  auto* L1 = AddCategory(G, L0, "1");
  auto* L2 = AddCategory(G, L1, "2");
  AddText(G, L2, "3");
  G->OptionsView()->SetRowHeaderMinWidth(0);
  G->OptionsView()->SetRowHeaderWidth(10);
  Pump();
  EXPECT_EQ(G->VGViewInfo()->LevelIndentWidth, 16);
  EXPECT_EQ(G->VGViewInfo()->DeepestShownLevel, 3);
  EXPECT_EQ(G->VGViewInfo()->GetMinHeaderWidth(), 69);
  EXPECT_EQ(G->OptionsView()->RowHeaderWidth(), 69);
  EXPECT_EQ(G->VGViewInfo()->ShownHeaderWidth, 69);
}

TEST_F(VGridViewInfoTest, NestedCategoriesShowTheirColoursInTheIndent) {
  TcxVerticalGrid* G = MakeGrid();
  auto* Outer = AddCategory(G, nullptr, "Outer");
  auto* Inner = AddCategory(G, Outer, "Inner");
  auto* Row = AddText(G, Inner, "Row");
  AddText(G, nullptr, "After");
  Pump();
  TcxCustomRowHeaderInfo* H = Inner->ViewInfo()->HeaderInfo();
  ASSERT_EQ(H->CategoryIndents.Count(), 2);
  const TColor Cat = G->VGViewInfo()->Calculator()->GetCategoryColor();
  EXPECT_EQ(H->CategoryIndents[0].Params.Color, Cat);
  // The outer category's colour runs on under the gap into the next row (its next row is deeper).
  EXPECT_GE(LineCountWithColor(H->LinesInfo, Cat), 1);
  TcxCustomRowHeaderInfo* RH = Row->ViewInfo()->HeaderInfo();
  EXPECT_EQ(RH->CategoryIndents.Count(), 2);
  EXPECT_EQ(RH->HeaderCellsBounds.left, RH->IndentAreas.right);
  EXPECT_EQ(RectWidth(RH->IndentAreas), 3 * 16 + 2);
}

// The line at the right of a category's indent cell runs unbroken down the rows inside the
// category, over the horizontal lines between them as well.
TEST_F(VGridViewInfoTest, CategoryIndentLinesRunUnbrokenDownTheirRows) {
  TcxVerticalGrid* G = MakeGrid();
  G->OptionsView()->SetGridLineColor(clRed);
  auto* Outer = AddCategory(G, nullptr, "Outer");
  auto* First = AddText(G, Outer, "First");
  auto* Inner = AddCategory(G, Outer, "Inner");
  AddText(G, Inner, "Second");
  auto* Last = AddText(G, Outer, "Last");
  Pump();
  // The outer cell's right line, in every row below the category's own header.
  const TcxCustomRowHeaderInfo* H = First->ViewInfo()->HeaderInfo();
  ASSERT_GE(H->CategoryIndents.Count(), 1);
  const int X = H->CategoryIndents[0].Rect.right - 1;
  const int Top = First->ViewInfo()->RowRect.top, Bottom = Last->ViewInfo()->RowRect.bottom;
  for (int Y = Top; Y < Bottom; ++Y) {
    const TPoint P = At(G, X, Y);
    EXPECT_EQ(ScreenPixel(P.x, P.y) & 0xFFFFFF, 0xFF0000u) << "x " << X << " y " << Y;
  }
}

// A memo row of automatic height grows to its text wrapped in the value's width (a cell shows
// the first line only); a fixed height keeps it, and the default height stays the least.
TEST_F(VGridViewInfoTest, AutoHeightMemoRowGrowsToItsText) {
  TcxVerticalGrid* G = MakeGrid(300, 300);
  G->OptionsView()->SetCellAutoHeight(true);
  auto* Memo = G->Add<TcxEditorRow>();
  Memo->Properties()->SetCaption("Notes");
  Memo->Properties()->SetEditPropertiesClass(TcxMemoProperties::StaticClass());
  const std::string Words = "a hangar of the airfield with its doors open to the apron";
  Memo->Properties()->SetValue(Variant(Words + "\r\nsecond line never shown in the cell"));
  auto* Text = AddText(G, nullptr, "Text", "plain");
  Pump();
  TcxvgCustomViewInfo* VI = G->VGViewInfo();
  const int Default = RectHeight(Text->ViewInfo()->RowRect);
  EXPECT_EQ(Default, VI->MinRowHeight);
  const int LineHeight = Default - 4;
  const int Grown = RectHeight(Memo->ViewInfo()->RowRect);
  EXPECT_GE(Grown, 2 * LineHeight) << "the first line wraps";
  EXPECT_EQ(Text->ViewInfo()->RowRect.top, Memo->ViewInfo()->RowRect.bottom + VI->HorzGridLineWidth);
  // The wrapped rows are painted: text below the first line.
  const TRect V = Memo->ViewInfo()->ValueRect;
  int Dark = 0;
  for (int Y = V.top + LineHeight + 2; Y < V.bottom - 1; ++Y)
    for (int X = V.left + 1; X < V.right - 1; ++X) {
      const TPoint P = At(G, X, Y);
      if ((ScreenPixel(P.x, P.y) & 0xFF) < 0x80) ++Dark;
    }
  EXPECT_GT(Dark, 20);
  // More words give more rows; the second line of the text never counts.
  Memo->Properties()->SetValue(Variant(Words + " " + Words));
  Pump();
  const int Longer = RectHeight(Memo->ViewInfo()->RowRect);
  EXPECT_GT(Longer, Grown);
  Memo->Properties()->SetValue(Variant(Words + " " + Words + "\r\n" + Words));
  Pump();
  EXPECT_EQ(RectHeight(Memo->ViewInfo()->RowRect), Longer);
  struct TCase {
    int Height;
    int Expected;
  };
  for (const TCase& C : {TCase{30, 30}, TCase{5, Default}}) {
    Memo->SetHeight(C.Height);
    Pump();
    EXPECT_EQ(RectHeight(Memo->ViewInfo()->RowRect), C.Expected) << C.Height;
  }
  Memo->SetHeight(-1);
  G->OptionsView()->SetCellAutoHeight(false);
  Pump();
  EXPECT_EQ(RectHeight(Memo->ViewInfo()->RowRect), Default);
}

TEST_F(VGridViewInfoTest, ImageSpaceOnlyForValidImagesUnlessAsked) {
  TcxVerticalGrid* G = MakeGrid();
  auto* Images = new TImageList(G);
  Images->SetSize(10, 10);
  TBitmap B;
  B.SetSize(10, 10);
  for (int I = 0; I < 3; ++I) Images->Add(&B, nullptr);
  G->SetImages(Images);
  auto* R = AddText(G, nullptr, "Row");
  R->Properties()->SetImageIndex(5);
  Pump();
  TcxRowCaptionInfo* C = R->ViewInfo()->HeaderInfo()->CaptionsInfo.Items(0);
  EXPECT_EQ(RectWidth(C->ImageBounds), 0);
  EXPECT_EQ(C->ImageIndex, -1);
  G->OptionsView()->SetShowEmptyRowImage(true);
  Pump();
  C = R->ViewInfo()->HeaderInfo()->CaptionsInfo.Items(0);
  EXPECT_EQ(RectWidth(C->ImageBounds), 10);
  EXPECT_EQ(C->ImageIndex, -1);
  R->Properties()->SetImageIndex(1);
  Pump();
  C = R->ViewInfo()->HeaderInfo()->CaptionsInfo.Items(0);
  EXPECT_EQ(C->ImageIndex, 1);
  EXPECT_EQ(C->CaptionTextBounds.left, C->ImageBounds.right + 1 + 2);
  // Rows are at least as high as the images.
  EXPECT_GE(G->VGViewInfo()->MinRowHeight, 12);
}

TEST_F(VGridViewInfoTest, RectScalerInBothModes) {
  TRectScaler S;
  S.Add(50, 20, 4);
  S.Add(30, 20, 4);
  S.Add(20, 20, 0);
  S.CalcRect(TRect{0, 0, 200, 10}, true);
  ASSERT_EQ(S.ResultCount(), 3);
  EXPECT_EQ(S.Rects(0), (TRect{0, 0, 50, 10}));
  EXPECT_EQ(S.Rects(1), (TRect{54, 0, 84, 10}));
  EXPECT_EQ(S.Rects(2), (TRect{88, 0, 200, 10}));  // the last reaches the right edge
  S.CalcRect(TRect{0, 0, 108, 10}, false);         // (108 - 8) / 100 = 1
  ASSERT_EQ(S.ResultCount(), 3);
  EXPECT_EQ(S.Rects(0), (TRect{0, 0, 50, 10}));
  EXPECT_EQ(S.Rects(1), (TRect{54, 0, 84, 10}));
  EXPECT_EQ(S.Rects(2), (TRect{88, 0, 108, 10}));
  // Cut at the right edge, which ends the list.
  S.CalcRect(TRect{0, 0, 60, 10}, true);
  ASSERT_EQ(S.ResultCount(), 2);
  EXPECT_EQ(S.Rects(1), (TRect{54, 0, 60, 10}));
  TRectScaler Empty;
  Empty.Add(0, 20, 0);
  Empty.CalcRect(TRect{0, 0, 100, 10}, false);
  EXPECT_EQ(Empty.ResultCount(), 0);
}

TEST_F(VGridViewInfoTest, CheckerboardAndListErrors) {
  std::unique_ptr<TBitmap> B = cxVGridCreateCheckerboard(clBlack, clWhite);
  for (int X = 0; X < 8; ++X)
    for (int Y = 0; Y < 8; ++Y) {
      const int Pattern = X % 2 == 0 ? 0xAA : 0x55;
      EXPECT_EQ(ColorToRGB(B->Canvas()->Pixels(X, Y)), (Pattern >> Y) & 1 ? 0 : 0xFFFFFF) << X << "," << Y;
    }
  TcxRectList L;
  L.Add(TRect{1, 2, 3, 4});
  EXPECT_EQ(L[0], (TRect{1, 2, 3, 4}));
  try {
    (void)L[3];
    FAIL();
  } catch (const Exception& E) {
    EXPECT_EQ(std::string(E.Message()), "Error TcxRectList: Invalid index 3");
  }
  L.Clear();
  EXPECT_EQ(L.Count(), 0);
  EXPECT_GE(L.Capacity(), 1);
}

TEST_F(VGridViewInfoTest, StylesResolveEventRowGridThenDefaults) {
  TcxVerticalGrid* G = MakeGrid();
  auto* R = AddText(G, nullptr, "Row");
  auto* C = AddCategory(G, nullptr, "Cat");
  TcxViewParams P;
  // Defaults of the .NET style.
  G->Styles()->GetHeaderParams(R, P);
  EXPECT_EQ(P.Color, clWindow);
  EXPECT_EQ(P.TextColor, clWindowText);
  G->Styles()->GetCategoryParams(C, P);
  EXPECT_EQ(P.TextColor, clGrayText);
  EXPECT_EQ(P.Font, G->CategoryFont());
  EXPECT_TRUE(G->CategoryFont()->Style().Contains(fsBold));
  // An event style with only a text colour changes only that value.
  TcxStyle EventStyle(nullptr), RowStyle(nullptr), GridStyle(nullptr);
  EventStyle.SetTextColor(clRed);
  RowStyle.SetColor(clYellow);
  GridStyle.SetColor(clLime);
  GridStyle.SetTextColor(clBlue);
  R->Styles()->SetHeader(&RowStyle);
  G->Styles()->SetHeader(&GridStyle);
  struct THandler : TObject {
    TcxStyle* S = nullptr;
    void Get(TObject*, TcxCustomRow*, TcxStyle*& AStyle) { AStyle = S; }
  } H;
  H.S = &EventStyle;
  G->Styles()->OnGetHeaderStyle = TcxvgOnGetItemStyleEvent(&H, &THandler::Get);
  G->Styles()->GetHeaderParams(R, P);
  EXPECT_EQ(P.TextColor, clRed);
  EXPECT_EQ(P.Color, clYellow);
  EXPECT_EQ(P.Font, G->Font());
  G->Styles()->OnGetHeaderStyle = TcxvgOnGetItemStyleEvent();
  G->Styles()->GetHeaderParams(R, P);
  EXPECT_EQ(P.TextColor, clBlue);
  R->Styles()->SetHeader(nullptr);
  G->Styles()->SetHeader(nullptr);
  // The 3-D style's defaults.
  G->OptionsView()->SetPaintStyle(psKarvel);
  G->Styles()->GetHeaderParams(R, P);
  EXPECT_EQ(P.Color, clBtnFace);
  EXPECT_EQ(P.TextColor, clBtnText);
  G->Styles()->GetContentParams(R->Properties(), false, 0, P);
  EXPECT_EQ(P.TextColor, clNavy);
  EXPECT_EQ(P.Color, clBtnFace);
  G->Styles()->GetContentParams(R->Properties(), true, 0, P);
  EXPECT_EQ(P.Color, clWindow);
}

// With no style set, every element takes the defaults of the paint style.
TEST_F(VGridViewInfoTest, DefaultsOfEveryElementFollowThePaintStyle) {
  TcxVerticalGrid* G = MakeGrid();
  auto* R = AddText(G, nullptr, "Row");
  auto* C = AddCategory(G, nullptr, "Cat");
  enum TElement { Content, FocusedContent, Background, Category, Header, IncSearch };
  struct TCase {
    TcxvgPaintStyle Style;
    TElement Element;
    TColor Color, TextColor;
  };
  const TColor FontColor = G->Font()->Color();
  for (const TCase& T : {TCase{psdotNet, Content, clWindow, clWindowText},
                         TCase{psdotNet, FocusedContent, clWindow, clWindowText},
                         TCase{psdotNet, Background, clWindow, FontColor},
                         TCase{psdotNet, Category, clBtnFace, clGrayText},
                         TCase{psdotNet, Header, clWindow, clWindowText},
                         TCase{psdotNet, IncSearch, clDefault, clDefault},
                         TCase{psKarvel, Content, clBtnFace, clNavy},
                         TCase{psKarvel, FocusedContent, clWindow, clNavy},
                         TCase{psKarvel, Background, clBtnFace, FontColor},
                         TCase{psKarvel, Category, clBtnFace, clBtnText},
                         TCase{psKarvel, Header, clBtnFace, clBtnText},
                         TCase{psKarvel, IncSearch, clDefault, clDefault}}) {
    SCOPED_TRACE(std::to_string(int(T.Style)) + " element " + std::to_string(int(T.Element)));
    G->OptionsView()->SetPaintStyle(T.Style);
    TcxViewParams P;
    switch (T.Element) {
      case Content: G->Styles()->GetContentParams(R->Properties(), false, 0, P); break;
      case FocusedContent: G->Styles()->GetContentParams(R->Properties(), true, 0, P); break;
      case Background: G->Styles()->GetDefaultStyleValues(1, nullptr, P); break;
      case Category: G->Styles()->GetCategoryParams(C, P); break;
      case Header: G->Styles()->GetHeaderParams(R, P); break;
      case IncSearch: G->Styles()->GetIncSearchParams(P); break;
    }
    EXPECT_EQ(P.Color, T.Color);
    EXPECT_EQ(P.TextColor, T.TextColor);
    EXPECT_EQ(P.Font, T.Element == Category ? G->CategoryFont() : G->Font());
    EXPECT_TRUE(T.Element != Background || P.Bitmap == nullptr || P.Bitmap->Empty());
  }
  // The background's bitmap is the grid's Background style's, once that style has one.
  TcxStyle Back(nullptr);
  TBitmap Tile;
  Tile.SetSize(4, 4);
  Back.SetBitmap(&Tile);
  G->Styles()->SetBackground(&Back);
  TcxViewParams P;
  G->Styles()->GetDefaultStyleValues(1, nullptr, P);
  ASSERT_NE(P.Bitmap, nullptr);
  EXPECT_EQ(P.Bitmap, Back.Bitmap());
  G->Styles()->SetBackground(nullptr);
}

TEST_F(VGridViewInfoTest, DrawValueDoneLeavesTheValueAndRestoresItsParameters) {
  TcxVerticalGrid* G = MakeGrid();
  auto* R = AddText(G, nullptr, "Row", "text");
  Pump();
  struct THandler : TObject {
    int Calls = 0;
    void Draw(TObject*, TcxCanvas* ACanvas, TcxvgPainter*, TcxRowValueInfo* V, bool& Done) {
      ++Calls;
      ACanvas->FillRect(V->DisplayRect, clRed);
      Done = true;
    }
  } H;
  G->OnDrawValue = TcxVerticalGridDrawValueEvent(&H, &THandler::Draw);
  TcxRowValueInfo* V = R->ViewInfo()->Values(0);
  const TcxViewParams Before = V->ViewParams;
  G->Repaint();
  Pump();
  EXPECT_GE(H.Calls, 1);
  EXPECT_EQ(V->ViewParams.Font, Before.Font);
  EXPECT_EQ(V->ViewParams.Color, Before.Color);
  const TPoint P = At(G, RowPoint(R).x, RowPoint(R).y);
  EXPECT_EQ(ScreenPixel(P.x, P.y) & 0xFFFFFF, 0xFF0000u);
  G->OnDrawValue = TcxVerticalGridDrawValueEvent();
}

// ---- Scrolling ---------------------------------------------------------------------------------------------

// The property grid (one record) lays its rows out from the top row: scrolled by its scroll bar
// it shows the rows from there, and Down past the bottom row brings the focused row into view.
TEST_F(VGridViewInfoTest, AScrolledInspectorShowsTheRowsFromTheTopRow) {
  TcxVerticalGrid* G = MakeGrid(300, 120);
  std::vector<TcxEditorRow*> Rows;
  for (int I = 0; I < 30; ++I) Rows.push_back(AddText(G, nullptr, "R" + std::to_string(I), std::to_string(I)));
  G->SetFocus();
  Pump();
  TcxvgCustomViewInfo* VI = G->VGViewInfo();
  auto LaidOut = [&](TcxCustomRow* ARow) -> TcxCustomRowViewInfo* {
    for (TcxCustomRowViewInfo* R : VI->RowViewInfoList)
      if (R->Row() == ARow) return R;
    return nullptr;
  };
  int Pos = 10;
  G->HandleScroll(sbVertical, scTrack, Pos);
  Pump();
  ASSERT_EQ(G->TopVisibleRowIndex(), 10);
  ASSERT_FALSE(VI->RowViewInfoList.empty());
  EXPECT_EQ(VI->RowViewInfoList.front()->Row(), Rows[10]);
  EXPECT_EQ(LaidOut(Rows[0]), nullptr);
  // Back at the top, then Down from the first row to the fifteenth.
  Pos = 0;
  G->HandleScroll(sbVertical, scTrack, Pos);
  G->SetFocusedRow(Rows[0]);
  Pump();
  for (int I = 0; I < 15; ++I) Key(VK_DOWN);
  ASSERT_EQ(G->GetFocusedRow(), Rows[15]);
  TcxCustomRowViewInfo* Focused = LaidOut(Rows[15]);
  ASSERT_NE(Focused, nullptr);
  EXPECT_LE(Focused->RowRect.bottom, VI->ClientRect().bottom);
  EXPECT_GE(Focused->RowRect.top, VI->ClientRect().top);
}

TEST_F(VGridViewInfoTest, ARowTallerThanTheClientScrollsByOne) {
  TcxVerticalGrid* G = MakeGrid(200, 80);
  for (int I = 0; I < 4; ++I) AddText(G, nullptr, "R" + std::to_string(I))->SetHeight(200);
  Pump();
  EXPECT_EQ(G->Scroller()->CountRowsForward(), 1);
  int Pos = 0;
  G->HandleScroll(sbVertical, scPageDown, Pos);
  EXPECT_EQ(G->TopVisibleRowIndex(), 1);
  EXPECT_EQ(Pos, 1);
  G->HandleScroll(sbVertical, scEndScroll, Pos);
  G->HandleScroll(sbVertical, scPosition, Pos);
  EXPECT_EQ(G->TopVisibleRowIndex(), 1);
  Pos = 99;
  G->HandleScroll(sbVertical, scTrack, Pos);
  EXPECT_EQ(G->TopVisibleRowIndex(), 3);
}

TEST_F(VGridViewInfoTest, CollapsingNearTheEndMovesTheTopUpAndExpandingShowsTheChildren) {
  TcxVerticalGrid* G = MakeGrid(200, 120);
  std::vector<TcxCategoryRow*> Cats;
  for (int C = 0; C < 4; ++C) {
    Cats.push_back(AddCategory(G, nullptr, "C" + std::to_string(C)));
    for (int I = 0; I < 4; ++I) AddText(G, Cats.back(), "R" + std::to_string(C) + std::to_string(I));
  }
  Pump();
  const int Fit = G->Scroller()->CountRowsForward();
  int Pos = 1000;
  G->HandleScroll(sbVertical, scTrack, Pos);
  const int N = G->VGViewInfo()->ShownRowCount();
  EXPECT_EQ(G->TopVisibleRowIndex(), N - Fit);
  Cats[3]->SetExpanded(false);
  Pump();
  EXPECT_EQ(G->TopVisibleRowIndex(), G->VGViewInfo()->ShownRowCount() - Fit);
  // Expanding near the bottom (through the controller, as a click does) shows its last child.
  G->SetTopVisibleRowIndex(0);
  Cats[1]->SetExpanded(false);
  Cats[2]->SetExpanded(false);
  Pump();
  G->SetTopVisibleRowIndex(0);
  G->VGController()->Scroller()->MakeRowTreeVisible(Cats[0]);
  Cats[2]->SetExpanded(true);
  Pump();
  G->Scroller()->MakeRowTreeVisible(Cats[2]);
  Pump();
  TcxCustomRow* Last = Cats[2]->GetLastVisibleChild();
  const int Top = G->TopVisibleRowIndex();
  EXPECT_LT(Last->VisibleIndex(), Top + G->Scroller()->CountRowsForward());
  EXPECT_GE(Last->VisibleIndex(), Top + G->Scroller()->CountRowsForward() - 1);
}

TEST_F(VGridViewInfoTest, BandsSplitTheShownRows) {
  TcxVerticalGrid* G = MakeGrid(400, 100);
  for (int I = 0; I < 20; ++I) AddText(G, nullptr, "R" + std::to_string(I));
  G->SetLayoutStyle(ulsBandsView);
  G->OptionsView()->SetAutoScaleBands(false);
  G->OptionsView()->SetRowHeaderWidth(60);
  G->OptionsView()->SetValueWidth(60);
  Pump();
  auto* St = G->Scroller()->Strategy();
  const int PerBand = St->BandList[0].RowsCount;
  EXPECT_GT(PerBand, 1);
  EXPECT_EQ(St->BandList.Count(), (20 + PerBand - 1) / PerBand);
  EXPECT_EQ(St->GetVisibleBandCount(), std::min(St->BandList.Count(), 400 / G->VGViewInfo()->ShownBandWidth));
  EXPECT_EQ(G->VGViewInfo()->RectLists.BandRects.Count(), St->GetVisibleBandCount());
  int Pos = 0;
  G->HandleScroll(sbHorizontal, scLineDown, Pos);
  EXPECT_EQ(G->LeftVisibleBand(), std::min(1, St->BandList.Count() - St->GetVisibleBandCount()));
  // With automatic scaling the bands fill the client.
  G->OptionsView()->SetAutoScaleBands(true);
  Pump();
  const TcxRectList& Bands = G->VGViewInfo()->RectLists.BandRects;
  ASSERT_GT(Bands.Count(), 0);
  EXPECT_EQ(Bands[Bands.Count() - 1].right, G->VGViewInfo()->ClientRect().right);
}

// With automatic scaling a change of the band width takes the header along in its old share of
// the band; without headers the stored header width stays.
TEST_F(VGridViewInfoTest, AutoScaledBandsRescaleTheHeader) {
  TcxVerticalGrid* G = MakeGrid(400, 100);
  for (int I = 0; I < 3; ++I) AddText(G, nullptr, "R" + std::to_string(I));
  G->SetLayoutStyle(ulsBandsView);
  G->OptionsView()->SetAutoScaleBands(true);
  Pump();
  const int Band = G->VGViewInfo()->ShownBandWidth;
  G->OptionsView()->SetRowHeaderWidth(Band / 4);
  Pump();
  ASSERT_EQ(G->VGViewInfo()->ShownBandWidth, Band);
  struct TCase {
    int GridWidth;
  };
  for (TCase C : {TCase{300}, TCase{410}, TCase{260}}) {
    const int OldBand = G->VGViewInfo()->ShownBandWidth;
    const int OldHeader = G->OptionsView()->RowHeaderWidth();
    G->SetWidth(C.GridWidth);
    Pump();
    const int NewBand = G->VGViewInfo()->ShownBandWidth;
    ASSERT_NE(NewBand, OldBand);
    EXPECT_EQ(G->OptionsView()->RowHeaderWidth(), int(std::lround(NewBand / (double(OldBand) / OldHeader))))
        << C.GridWidth;
    EXPECT_EQ(G->VGViewInfo()->ShownHeaderWidth, G->OptionsView()->RowHeaderWidth());
  }
  EXPECT_NEAR(G->OptionsView()->RowHeaderWidth() * 4, G->VGViewInfo()->ShownBandWidth, 8);
  G->OptionsView()->SetShowHeaders(false);
  Pump();
  const int Kept = G->OptionsView()->RowHeaderWidth();
  G->SetWidth(380);
  Pump();
  EXPECT_EQ(G->OptionsView()->RowHeaderWidth(), Kept);
}

// In the .NET look a category whose colour follows the focus repaints the indents of its rows
// below it when it takes or loses the focus; nothing else is laid out again.
TEST_F(VGridViewInfoTest, AFocusedCategoryRepaintsTheIndentsBelowIt) {
  TcxVerticalGrid* G = MakeGrid(300, 200);
  auto* Other = AddText(G, nullptr, "Other");
  auto* Cat = AddCategory(G, nullptr, "Cat");
  std::vector<TcxEditorRow*> Children;
  for (int I = 0; I < 3; ++I) Children.push_back(AddText(G, Cat, "Child " + std::to_string(I)));
  TcxStyle Focused(nullptr);
  Focused.SetColor(clRed);
  struct THandler : TObject {
    TcxVerticalGrid* Grid = nullptr;
    TcxStyle* S = nullptr;
    void Get(TObject*, TcxCustomRow* ARow, TcxStyle*& AStyle) {
      if (Grid->GetFocusedRow() == ARow) AStyle = S;
    }
  } H;
  H.Grid = G;
  H.S = &Focused;
  G->Styles()->OnGetCategoryStyle = TcxvgOnGetItemStyleEvent(&H, &THandler::Get);
  G->SetFocusedRow(Other);
  Pump();
  auto IndentPixel = [&](TcxCustomRow* ARow) {
    const TRect R = ARow->ViewInfo()->HeaderInfo()->CategoryIndents[0].Rect;
    const TPoint P = G->ClientToScreen(TPoint{(R.left + R.right) / 2, (R.top + R.bottom) / 2});
    UpdateScreen();
    return ScreenPixel(P.x, P.y);
  };
  const uint32_t Plain = IndentPixel(Children[2]);
  ASSERT_NE(Plain, 0xFF0000u);
  const int Pass = G->VGViewInfo()->Pass();
  G->SetFocusedRow(Cat);
  Pump();
  EXPECT_EQ(G->VGViewInfo()->Pass(), Pass);  // no new layout: the rows concerned only
  for (TcxEditorRow* Child : Children) EXPECT_EQ(IndentPixel(Child), 0xFF0000u) << Child->Properties()->Caption();
  G->SetFocusedRow(Other);
  Pump();
  for (TcxEditorRow* Child : Children) EXPECT_EQ(IndentPixel(Child), Plain) << Child->Properties()->Caption();
  G->Styles()->OnGetCategoryStyle = TcxvgOnGetItemStyleEvent();
}

// Expanding or collapsing a shown row splices its shown descendants out of or into the shown
// list, and the rows behind are renumbered when asked for. After any sequence the grid is as a
// rebuild from all rows makes it: the same rows in the same places, the deepest level, the
// bands, the top row and the rows laid out.
TEST_F(VGridViewInfoTest, ExpandingAndCollapsingSpliceTheShownListAsARebuildMakesIt) {
  struct TState {
    std::vector<TcxCustomRow*> Shown;
    std::vector<int> Places;
    int Deepest = 0, Top = 0, LeftBand = 0;
    TcxCustomRow* Focused = nullptr;
    std::vector<std::pair<TcxCustomRow*, int>> Bands;
    std::vector<std::pair<TcxCustomRow*, TRect>> LaidOut;
  };
  auto StateOf = [](TcxVerticalGrid* G) {
    TState S;
    TcxvgCustomViewInfo* VI = G->VGViewInfo();
    for (int I = 0; I < VI->ShownRowCount(); ++I) S.Shown.push_back(VI->GetShownRow(I));
    for (int I = 0; I < G->Rows()->Count(); ++I) S.Places.push_back(G->Rows()->Items(I)->VisibleIndex());
    S.Deepest = VI->DeepestShownLevel;
    S.Top = G->TopVisibleRowIndex();
    S.LeftBand = G->LeftVisibleBand();
    S.Focused = G->GetFocusedRow();
    const TBandInfoList& BL = G->Scroller()->Strategy()->BandList;
    for (int I = 0; I < BL.Count(); ++I) S.Bands.emplace_back(BL[I].FirstRow, BL[I].RowsCount);
    for (TcxCustomRowViewInfo* R : VI->RowViewInfoList) S.LaidOut.emplace_back(R->Row(), R->RowRect);
    return S;
  };
  // Steps: "-X" collapses X, "+X" expands it, "--X" and "++X" do so with all its descendants,
  // "fX" focuses X, "hX" and "sX" hide and show X, "end" scrolls to the end, "?" is a random run.
  struct TCase {
    const char* Name;
    std::vector<std::string> Steps;
  };
  const TCase Cases[] = {
      {"nested", {"-AB", "-A", "+A", "+AB"}},
      {"inner state kept", {"-ABC", "-AB", "+AB", "-A", "+ABC", "+A"}},
      {"hidden rows", {"-B", "+B", "hAB1", "-AB", "+AB", "sAB1", "-BH", "+BH"}},
      {"focused row inside", {"fABC1", "-AB", "+AB", "-A", "+A"}},
      {"scrolled to the end", {"end", "-D", "+D", "end", "-A", "+A", "-D"}},
      {"recursive", {"--A", "+A", "+AB", "++A", "--B", "++B"}},
      {"random", {"?"}},
  };
  const char* const Categories[] = {"A", "AB", "ABC", "B", "BH", "D", "DE"};
  for (const TcxvgUnboundLayoutStyle Layout : {ulsSingleRecordView, ulsBandsView}) {
    for (const TCase& C : Cases) {
      SCOPED_TRACE(std::string(C.Name) + (Layout == ulsBandsView ? ", bands" : ", inspector"));
      TcxVerticalGrid* G = MakeGrid(300, 150);
      G->SetLayoutStyle(Layout);
      std::map<std::string, TcxCustomRow*> Rows;
      auto Cat = [&](const char* AName, const char* AParent) {
        Rows[AName] = AddCategory(G, AParent ? Rows[AParent] : nullptr, AName);
      };
      auto Text = [&](const char* AName, const char* AParent) {
        Rows[AName] = AddText(G, AParent ? Rows[AParent] : nullptr, AName);
      };
      Cat("A", nullptr);
      Text("A1", "A");
      Cat("AB", "A");
      Text("AB1", "AB");
      Text("AB2", "AB");
      Cat("ABC", "AB");
      Text("ABC1", "ABC");
      Text("A2", "A");
      Cat("B", nullptr);
      Text("B1", "B");
      Cat("BH", "B");
      Text("BH1", "BH");
      Text("B2", "B");
      Text("C", nullptr);
      Cat("D", nullptr);
      for (int I = 0; I < 6; ++I) Text(("D" + std::to_string(I)).c_str(), "D");
      Cat("DE", "D");
      Text("DE1", "DE");
      Rows["AB2"]->SetVisible(false);
      Rows["BH"]->SetVisible(false);
      Pump();
      std::vector<std::string> Steps = C.Steps;
      if (Steps == std::vector<std::string>{"?"}) {
        std::mt19937 Random(7);
        Steps.clear();
        for (int I = 0; I < 40; ++I) {
          const std::string Name = Categories[Random() % std::size(Categories)];
          const char* Kinds[] = {"-", "+", "--", "++", "-", "+"};
          Steps.push_back(Random() % 9 == 0 ? std::string("end") : Kinds[Random() % std::size(Kinds)] + Name);
        }
      }
      TcxvgCustomViewInfo* VI = G->VGViewInfo();
      for (const std::string& Step : Steps) {
        SCOPED_TRACE(Step);
        const int Rebuilds = VI->ShownRowsRebuilds();
        const bool Deep = Step.size() > 2 && Step[1] == Step[0];
        TcxCustomRow* R = Rows[Step.substr(Deep ? 2 : 1)];
        if (Step == "end") {
          int Pos = 1000;
          G->HandleScroll(sbVertical, scTrack, Pos);
        } else if (Step[0] == 'f') {
          G->SetFocusedRow(R);
        } else if (Step[0] == 'h' || Step[0] == 's') {
          R->SetVisible(Step[0] == 's');
        } else {
          if (Deep)
            Step[0] == '+' ? R->Expand(true) : R->Collapse(true);
          else
            R->SetExpanded(Step[0] == '+');
          EXPECT_EQ(VI->ShownRowsRebuilds(), Rebuilds);
        }
        Pump();
      }
      const TState Spliced = StateOf(G);
      VI->MarkShownRowsStale();
      G->LayoutChanged();
      Pump();
      const TState Rebuilt = StateOf(G);
      EXPECT_EQ(Spliced.Shown, Rebuilt.Shown);
      EXPECT_EQ(Spliced.Places, Rebuilt.Places);
      EXPECT_EQ(Spliced.Deepest, Rebuilt.Deepest);
      EXPECT_EQ(Spliced.Top, Rebuilt.Top);
      EXPECT_EQ(Spliced.LeftBand, Rebuilt.LeftBand);
      EXPECT_EQ(Spliced.Focused, Rebuilt.Focused);
      EXPECT_TRUE(Spliced.Bands == Rebuilt.Bands);
      EXPECT_TRUE(Spliced.LaidOut == Rebuilt.LaidOut);
      EXPECT_GT(Spliced.LaidOut.size(), 2u);
      delete G;
    }
  }
}

// The shown-row list is rebuilt from all rows only after a change of rows or visibility, once per
// update; scrolling, a row's height or caption and a repaint keep it, and a repaint lays nothing
// out.
TEST_F(VGridViewInfoTest, OnlyRowsOrVisibilityRebuildTheShownListAndPaintingLaysNothingOut) {
  TcxVerticalGrid* G = MakeGrid(300, 100);
  std::vector<TcxCategoryRow*> Cats;
  std::vector<TcxEditorRow*> Texts;
  for (int C = 0; C < 2; ++C) {
    Cats.push_back(AddCategory(G, nullptr, "C" + std::to_string(C)));
    for (int I = 0; I < 10; ++I) Texts.push_back(AddText(G, Cats.back(), "R" + std::to_string(C * 10 + I)));
  }
  Pump();
  struct TCase {
    const char* Name;
    std::function<void()> Do;
    bool Rebuilds, LaysOut;
  };
  const TCase Cases[] = {
      {"scroll by a line", [&] { int P = 0; G->HandleScroll(sbVertical, scLineDown, P); }, false, true},
      {"scroll to the end", [&] { int P = 99; G->HandleScroll(sbVertical, scTrack, P); }, false, true},
      {"height", [&] { Texts[3]->SetHeight(40); }, false, true},
      {"caption", [&] { Texts[19]->Properties()->SetCaption("Last"); }, false, true},
      {"collapse", [&] { Cats[1]->SetExpanded(false); }, false, true},
      {"repaint", [&] { G->Repaint(); }, false, false},
      {"hide a row", [&] { Texts[2]->SetVisible(false); }, true, true},
      {"add a row", [&] { AddText(G, Cats[0], "New"); }, true, true},
      {"expand inside an update",
       [&] {
         G->Rows()->BeginUpdate();
         Cats[1]->SetExpanded(true);
         Cats[0]->SetExpanded(false);
         G->Rows()->EndUpdate();
       },
       true, true},
  };
  TcxvgCustomViewInfo* VI = G->VGViewInfo();
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const int Rebuilds = VI->ShownRowsRebuilds(), Pass = VI->Pass();
    C.Do();
    Pump();
    UpdateScreen();
    EXPECT_EQ(VI->ShownRowsRebuilds(), Rebuilds + (C.Rebuilds ? 1 : 0));
    if (C.LaysOut)
      EXPECT_GT(VI->Pass(), Pass);
    else
      EXPECT_EQ(VI->Pass(), Pass);
  }
}

// A focus move between editor rows repaints those two rows (and in the 3-D look the rows above
// them, whose bottom lines mark the focus), never the rest of the grid.
TEST_F(VGridViewInfoTest, AFocusMoveRepaintsOnlyTheRowsConcerned) {
  for (const TcxvgPaintStyle Style : {psdotNet, psKarvel}) {
    SCOPED_TRACE(Style == psdotNet ? "dotNet" : "3-D");
    TcxVerticalGrid* G = MakeGrid(300, 200);
    G->OptionsView()->SetPaintStyle(Style);
    std::vector<TcxEditorRow*> R;
    for (int I = 0; I < 8; ++I) R.push_back(AddText(G, nullptr, "R" + std::to_string(I)));
    G->SetFocusedRow(R[3]);
    Pump();
    UpdateScreen();
    const int Pass = G->VGViewInfo()->Pass();
    G->SetFocusedRow(R[5]);
    RECT U{};
    ASSERT_TRUE(GetUpdateRect(G->Handle(), &U, FALSE));
    EXPECT_EQ(G->VGViewInfo()->Pass(), Pass);
    for (int I : {3, 5}) {
      const TRect Row = R[size_t(I)]->ViewInfo()->RowRect;
      EXPECT_TRUE(U.top <= Row.top && U.bottom >= Row.bottom) << I;
    }
    for (int I : {0, 1, 7}) {
      const TRect Row = R[size_t(I)]->ViewInfo()->RowRect;
      EXPECT_TRUE(U.bottom <= Row.top || U.top >= Row.bottom) << I;
    }
    Pump();
    delete G;
  }
}

// A row that stays on screen keeps its value cell through layouts, scrolls and focus moves.
TEST_F(VGridViewInfoTest, ValueCellsAreReusedWhileTheirRowsStayOnScreen) {
  TcxVerticalGrid* G = MakeGrid(300, 200);
  std::vector<TcxEditorRow*> R;
  for (int I = 0; I < 20; ++I) R.push_back(AddText(G, nullptr, "R" + std::to_string(I), "v"));
  Pump();
  TcxRowValueInfo* V = R[3]->ViewInfo()->Values(0);
  struct TCase {
    const char* Name;
    std::function<void()> Do;
  };
  const TCase Cases[] = {
      {"layout", [&] { G->LayoutChanged(); }},
      {"scroll by a line", [&] { int P = 0; G->HandleScroll(sbVertical, scLineDown, P); }},
      {"focus move", [&] { G->SetFocusedRow(R[5]); }},
      {"focus onto the row", [&] { G->SetFocusedRow(R[3]); }},
      {"height of another row", [&] { R[6]->SetHeight(30); }},
  };
  for (const TCase& C : Cases) {
    C.Do();
    Pump();
    ASSERT_EQ(R[3]->ViewInfo()->ValueCount(), 1) << C.Name;
    EXPECT_EQ(R[3]->ViewInfo()->Values(0), V) << C.Name;
  }
}

// A paint of part of the grid draws only the rows that meet it.
TEST_F(VGridViewInfoTest, PaintingSkipsTheRowsOutsideTheClip) {
  TcxVerticalGrid* G = MakeGrid(300, 200);
  std::vector<TcxEditorRow*> R;
  for (int I = 0; I < 8; ++I) R.push_back(AddText(G, nullptr, "R" + std::to_string(I), "v"));
  struct THandler : TObject {
    std::vector<TcxCustomRow*> Drawn;
    void Draw(TObject*, TcxCanvas*, TcxvgPainter*, TcxRowValueInfo* V, bool&) { Drawn.push_back(V->Row); }
  } H;
  G->OnDrawValue = TcxVerticalGridDrawValueEvent(&H, &THandler::Draw);
  Pump();
  UpdateScreen();
  ASSERT_GE(H.Drawn.size(), R.size());
  H.Drawn.clear();
  const TRect Value = R[4]->ViewInfo()->ValueRect;
  const RECT U{Value.left, Value.top, Value.right, Value.bottom};
  InvalidateRect(G->Handle(), &U, FALSE);
  Pump();
  UpdateScreen();
  EXPECT_EQ(H.Drawn, std::vector<TcxCustomRow*>{R[4]});
  G->OnDrawValue = TcxVerticalGridDrawValueEvent();
}

// In the bands layout a scroll keeps the bands and measures only the rows it shows; the bands
// are those a full split makes, and a row's new height splits them anew.
TEST_F(VGridViewInfoTest, ScrollingKeepsTheBandsAFullSplitMakes) {
  TcxVerticalGrid* G = MakeGrid(400, 100);
  std::vector<TcxEditorRow*> R;
  for (int I = 0; I < 40; ++I) R.push_back(AddText(G, nullptr, "R" + std::to_string(I)));
  G->SetLayoutStyle(ulsBandsView);
  G->OptionsView()->SetAutoScaleBands(false);
  G->OptionsView()->SetRowHeaderWidth(60);
  G->OptionsView()->SetValueWidth(60);
  Pump();
  auto Bands = [&] {
    std::vector<std::pair<TcxCustomRow*, int>> B;
    const TBandInfoList& L = G->Scroller()->Strategy()->BandList;
    for (int I = 0; I < L.Count(); ++I) B.emplace_back(L[I].FirstRow, L[I].RowsCount);
    return B;
  };
  const auto Split = Bands();
  ASSERT_GT(Split.size(), 3u);
  // A row of the last band, never shown below: a scroll does not measure it again.
  TcxCustomRowViewInfo* Far = R.back()->LayoutInfo();
  Far->RowHeight = 777;
  for (TScrollCode Code : {scLineDown, scLineDown, scLineUp}) {
    int Pos = 0;
    G->HandleScroll(sbHorizontal, Code, Pos);
    Pump();
    EXPECT_EQ(Bands(), Split);
  }
  EXPECT_EQ(G->LeftVisibleBand(), 1);
  EXPECT_EQ(Far->RowHeight, 777);
  G->LayoutChanged();
  EXPECT_EQ(Bands(), Split);
  EXPECT_NE(Far->RowHeight, 777);
  R[0]->SetHeight(60);
  Pump();
  EXPECT_LT(Bands()[0].second, Split[0].second);
  int Pos = 0;
  G->HandleScroll(sbHorizontal, scLineDown, Pos);
  Pump();
  const auto Scrolled = Bands();
  G->LayoutChanged();
  EXPECT_EQ(Bands(), Scrolled);
}

}  // namespace
