#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LookAndFeelTestUtil.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/Text.h"
#include "ui/foundation/cxLookAndFeelPainters.h"

using namespace lftest;

namespace {

const TcxCustomLookAndFeelPainter* Base() { return TcxCustomLookAndFeelPainter::Instance(); }
const TcxCustomLookAndFeelPainter* Standard() { return TcxStandardLookAndFeelPainter::Instance(); }
const TcxCustomLookAndFeelPainter* Flat() { return TcxFlatLookAndFeelPainter::Instance(); }
const TcxCustomLookAndFeelPainter* UltraFlat() { return TcxUltraFlatLookAndFeelPainter::Instance(); }
const TcxCustomLookAndFeelPainter* Office() { return TcxOffice11LookAndFeelPainter::Instance(); }
const TcxCustomLookAndFeelPainter* XP() { return TcxWinXPLookAndFeelPainter::Instance(); }

TEST(PainterClass, StyleCodesMetricsAndKinds) {
  struct Case {
    const TcxCustomLookAndFeelPainter* P;
    int Style, Border, ButtonDefault, ButtonNormal, Indent, Shift, Expand;
    bool Hot;
    TcxLookAndFeelKind RadioKind;
  } Cases[] = {
      {Base(), 1, 0, 0, 0, 0, 0, 0, false, lfStandard},
      {Standard(), 1, 2, 3, 2, 1, 1, 12, false, lfStandard},
      {Flat(), 0, 1, 2, 1, 1, 1, 11, false, lfFlat},
      {UltraFlat(), 2, 1, 2, 1, 2, 0, 11, true, lfUltraFlat},
      {Office(), 4, 1, 2, 1, 2, 0, 11, true, lfOffice11},
      // Without visual styles the themed painter takes its fallbacks.
      {XP(), 3, 2, 2, 2, 2, 0, 12, true, lfStandard},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.P->ClassName());
    EXPECT_EQ(C.P->StyleCode(), C.Style);
    EXPECT_EQ(C.P->BorderWidth(), C.Border);
    EXPECT_EQ(C.P->ButtonBorderWidth(cxbsDefault), C.ButtonDefault);
    EXPECT_EQ(C.P->ButtonBorderWidth(cxbsHot), C.ButtonNormal);
    EXPECT_EQ(C.P->ButtonTextIndent(), C.Indent);
    EXPECT_EQ(C.P->ButtonPressedShift(), C.Shift);
    EXPECT_EQ(C.P->ExpandButtonWidth(), C.Expand);
    EXPECT_EQ(C.P->ButtonsTrackHot(), C.Hot);
    EXPECT_EQ(LookAndFeelKindOfStyle(C.P->StyleCode()), C.RadioKind);
  }
  EXPECT_EQ(Office()->SmallExpandButtonWidth(), 11);
  EXPECT_FALSE(Office()->ExpandButtonDrawnFirst());
  EXPECT_EQ(UltraFlat()->SortMarkSize(), (TSize{7, 8}));
  EXPECT_EQ(Standard()->SortMarkAreaSize(), (TSize{16, 7}));
  EXPECT_EQ(UltraFlat()->FilterCloseGlyphSize().y, 15);
  EXPECT_EQ(GetLookAndFeelKindBorderWidth(lfFlat), 2);
  EXPECT_EQ(GetLookAndFeelKindBorderWidth(lfOffice11), 1);
}

TEST(PainterClass, ColourOverridesReachTheBaseDrawing) {
  ClassicColors Classic;
  RecalcOffice11Colors();
  EXPECT_EQ(Base()->PainterColor21(), clBtnShadow);
  EXPECT_EQ(Office()->PainterColor3(), dxOffice11Color(25));
  EXPECT_EQ(Office()->PainterColor7(), Office()->PainterColor14());
  EXPECT_EQ(Office()->PainterColor13(), BlendColorsPercent(dxOffice11Color(3), dxOffice11Color(4), 50));
  EXPECT_EQ(UltraFlat()->PainterColor27(), clBtnShadow);
  EXPECT_EQ(Standard()->PainterColor29(), clWindow);
  EXPECT_EQ(Base()->DefaultHeaderColor(), clBtnFace);
  // The Office 2003 button colours change DrawButton without overriding it.
  Sheet S(12, 12);
  Office()->DrawButton(S.Canvas, MakeRect(0, 0, 12, 12), clDefault, clDefault, true, cxbsHot);
  EXPECT_EQ(S.At(0, 0), Rgb(dxOffice11Color(42)));
  EXPECT_EQ(S.At(6, 6), Rgb(dxOffice11Color(43)));
}

TEST(PainterClass, BasePainterDrawsOnlyFlatFills) {
  Sheet S(16, 16);
  Base()->DrawEditBorder(S.Canvas, MakeRect(0, 0, 16, 16));
  Base()->DrawButtonFrame(S.Canvas, MakeRect(0, 0, 16, 16), cxbsNormal);
  EXPECT_TRUE(RectIsEmpty(S.Ink()));
}

// ---- Arrows --------------------------------------------------------------------------------------

TEST(PainterArrows, CalcArrowPointsTable) {
  struct Case {
    TRect R;
    TcxArrowDirection D;
    bool Square;
    TPoint P0, P1, P2;
  } Cases[] = {
      {{0, 0, 7, 7}, adDown, false, {2, 2}, {4, 2}, {3, 3}},   // base 3, height 2
      {{0, 0, 8, 8}, adDown, false, {2, 3}, {4, 3}, {3, 4}},   // base 3 as well
      {{0, 0, 11, 11}, adUp, false, {5, 4}, {7, 6}, {3, 6}},   // base 5, height 3
      {{0, 0, 9, 9}, adLeft, false, {3, 4}, {5, 2}, {5, 6}},   // height 5 (4 made odd), depth 3
      {{0, 0, 9, 9}, adRight, false, {3, 2}, {5, 4}, {3, 6}},
      {{0, 0, 21, 9}, adDown, true, {8, 3}, {12, 3}, {10, 5}},  // squared to 9 x 9 in the middle
  };
  for (const auto& C : Cases) {
    TPoint P[3];
    CalcArrowPoints(C.R, P, C.Square, C.D);
    EXPECT_EQ(P[0], C.P0) << C.R.right << " " << C.D;
    EXPECT_EQ(P[1], C.P1) << C.R.right << " " << C.D;
    EXPECT_EQ(P[2], C.P2) << C.R.right << " " << C.D;
  }
}

TEST(PainterArrows, DisabledScrollArrowIsEmbossed) {
  ClassicColors Classic;
  Sheet S(11, 11, clRed);
  Standard()->DrawScrollArrow(S.Canvas, MakeRect(0, 0, 11, 11), adDown, cxbsDisabled);
  // The shadow copy in place; its highlight copy one pixel lower and to the right.
  EXPECT_EQ(S.At(3, 4), Rgb(clBtnShadow));
  EXPECT_EQ(S.At(8, 5), Rgb(clBtnHighlight));
  EXPECT_EQ(S.At(6, 7), Rgb(clBtnHighlight));
  EXPECT_EQ(S.At(5, 6), Rgb(clBtnShadow));
}

TEST(PainterArrows, DropDownTriangle) {
  Sheet S(10, 10);
  Base()->DrawDropDownTriangle(S.Canvas, MakeRect(0, 0, 10, 10), clBlack);
  // W = 5, H = 3, at ((10 - 5) / 2, round((10 - 3) / 2)).
  EXPECT_EQ(S.Art(MakeRect(1, 3, 9, 7), clBlack),
            "........\n"
            ".#####..\n"
            "..###...\n"
            "...#....\n");
}

// ---- Check marks and check boxes -----------------------------------------------------------------------

TEST(PainterCheck, MarkGeometryAndDisabledColours) {
  ClassicColors Classic;
  Sheet S(13, 13);
  Standard()->DrawCheckBox(S.Canvas, MakeRect(0, 0, 13, 13), true, cxbsNormal);
  // Sunken rings, then the mark on the window colour inside.
  EXPECT_EQ(S.At(0, 0), Rgb(cl3DDkShadow));
  EXPECT_EQ(S.At(12, 12), Rgb(cl3DLight));
  EXPECT_EQ(S.At(1, 1), Rgb(clBtnShadow));
  EXPECT_EQ(S.Art(MakeRect(2, 2, 11, 11), clBtnText),
            ".........\n"
            ".......#.\n"
            "......##.\n"
            ".#...###.\n"
            ".##.###..\n"
            ".#####...\n"
            "..###....\n"
            "...#.....\n"
            ".........\n");
  Sheet D(13, 13);
  Standard()->DrawCheckBox(D.Canvas, MakeRect(0, 0, 13, 13), true, cxbsDisabled);
  EXPECT_EQ(D.At(3, 5), Rgb(clGrayText));
  EXPECT_EQ(D.At(3, 3), Rgb(clBtnFace));
}

// ---- Expand buttons -----------------------------------------------------------------------------------

TEST(PainterExpand, PlusAndMinusGlyphs) {
  ClassicColors Classic;
  Sheet S(9, 9);
  UltraFlat()->DrawNodeExpandButton(S.Canvas, MakeRect(0, 0, 9, 9), clWindow, false);
  EXPECT_EQ(S.Art(MakeRect(0, 0, 9, 9), clBtnText),
            "?????????\n"
            "?.......?\n"
            "?...#...?\n"
            "?...#...?\n"
            "?.#####.?\n"
            "?...#...?\n"
            "?...#...?\n"
            "?.......?\n"
            "?????????\n");
  Sheet M(9, 9);
  UltraFlat()->DrawNodeExpandButton(M.Canvas, MakeRect(0, 0, 9, 9), clWindow, true);
  EXPECT_EQ(M.Count(clBtnText), 5);
  // The button rectangle leaves the clip region.
  M.Canvas.FillRect(MakeRect(0, 0, 9, 9), clRed);
  EXPECT_EQ(M.Count(clRed), 0);
}

TEST(PainterExpand, StandardButtonEdges) {
  ClassicColors Classic;
  Sheet S(12, 12, clRed);
  Standard()->DrawNodeExpandButton(S.Canvas, MakeRect(0, 0, 12, 12), clDefault, true);
  EXPECT_EQ(S.At(0, 0), Rgb(clBtnHighlight));
  EXPECT_EQ(S.At(11, 5), Rgb(cl3DDkShadow));
  EXPECT_EQ(S.At(10, 5), Rgb(clBtnShadow));
  EXPECT_EQ(S.At(2, 2), Rgb(clBtnFace));
  EXPECT_EQ(S.At(6, 6), Rgb(clBtnText));
}

TEST(PainterExpand, Office11CornersBlendWithTheCanvas) {
  ClassicColors Classic;
  AddOffice11ColorsRef();
  Sheet S(11, 11, clBlack);
  Office()->DrawNodeExpandButton(S.Canvas, MakeRect(0, 0, 11, 11), clDefault, false);
  EXPECT_EQ(S.At(0, 0), Rgb(BlendColorsPercent(TColor(RGB(158, 174, 191)), clBlack, 25)));
  EXPECT_EQ(S.At(10, 10), Rgb(BlendColorsPercent(TColor(RGB(46, 70, 95)), clBlack, 25)));
  EXPECT_EQ(S.At(0, 10), S.At(10, 0));
  EXPECT_EQ(S.At(9, 10), RGB(48, 72, 96));
  EXPECT_EQ(S.At(5, 3), S.At(3, 5));  // the plus sign
  Sheet W(11, 11, clWhite);
  Office()->DrawNodeExpandButton(W.Canvas, MakeRect(0, 0, 11, 11), clDefault, false);
  EXPECT_NE(W.At(0, 0), S.At(0, 0));
  RemoveOffice11ColorsRef();
}

TEST(PainterExpand, GroupExpandChevrons) {
  ClassicColors Classic;
  Sheet S(15, 15);
  Standard()->DrawGroupExpandButton(S.Canvas, MakeRect(0, 0, 15, 15), cxbsNormal, true);
  // Two chevrons pointing up, each two rows thick, four rows apart.
  EXPECT_EQ(S.Art(MakeRect(4, 3, 11, 11), clBtnText),
            "???#???\n"
            "??###??\n"
            "?##?##?\n"
            "?#???#?\n"
            "???#???\n"
            "??###??\n"
            "?##?##?\n"
            "?#???#?\n");
}

// ---- Radio buttons -----------------------------------------------------------------------------------------

TEST(PainterRadio, ImagesMatchTheSystemButton) {
  ClassicColors Classic;
  TcxRadioButtonImageList& L = SharedRadioButtonImages();
  EXPECT_EQ(L.Count(), 128);
  ASSERT_GT(L.Width(), 8);
  EXPECT_EQ(Standard()->RadioButtonSize(), (TSize{L.Width(), L.Height()}));
  const auto& P = L.Pattern();
  const int W = L.Width(), H = L.Height();
  // Corners are outside, the middle is the dot, the outline's upper left and lower right differ.
  EXPECT_EQ(P[0], 0);
  EXPECT_EQ(P[size_t((H / 2) * W + W / 2)], 6);
  EXPECT_EQ(P[size_t((H / 2) * W)], 1);
  EXPECT_EQ(P[size_t((H / 2) * W + W - 1)], 2);
  EXPECT_EQ(TcxRadioButtonImageList::ImageIndex(lfFlat, cxbsNormal, false, false, false), 0);
  EXPECT_EQ(TcxRadioButtonImageList::ImageIndex(lfOffice11, cxbsDisabled, true, true, true), 127);
  // The dot of a selected button is window text; not selected it has the body colour.
  const int Mid = (H / 2) * W + W / 2;
  const int Selected = TcxRadioButtonImageList::ImageIndex(lfStandard, cxbsNormal, true, false, false);
  const int Unselected = TcxRadioButtonImageList::ImageIndex(lfStandard, cxbsNormal, false, false, false);
  EXPECT_EQ(L.PixelColor(Selected, Mid % W, Mid / W), Rgb(clWindowText));
  EXPECT_EQ(L.PixelColor(Unselected, Mid % W, Mid / W), Rgb(clWindow));
  EXPECT_EQ(L.PixelColor(Selected, 0, 0), CLR_INVALID);
  // Ultra-flat: a hot button has a highlight ring and the hot tint.
  const int Hot = TcxRadioButtonImageList::ImageIndex(lfUltraFlat, cxbsHot, false, false, false);
  EXPECT_EQ(L.PixelColor(Hot, 0, H / 2), Rgb(clHighlight));
  EXPECT_EQ(L.PixelColor(Hot, W / 2, H / 2), Rgb(LightHotColor()));
}

TEST(PainterRadio, ThemedFallbackUsesTheStandardImages) {
  ClassicColors Classic;
  Sheet A(16, 16), B(16, 16);
  XP()->DrawRadioButton(A.Canvas, 1, 1, cxbsNormal, true, false, false);
  Standard()->DrawRadioButton(B.Canvas, 1, 1, cxbsNormal, true, false, false);
  for (int Y = 0; Y < 16; ++Y)
    for (int X = 0; X < 16; ++X) ASSERT_EQ(A.At(X, Y), B.At(X, Y)) << X << "," << Y;
  EXPECT_EQ(XP()->RadioButtonSize(), Standard()->RadioButtonSize());
}

// ---- Headers, sections, sort marks, footers, filter buttons ---------------------------------------------

TEST(PainterHeader, StandardCornersAndBorders) {
  ClassicColors Classic;
  Sheet S(20, 10, clRed);
  Standard()->DrawHeader(S.Canvas, MakeRect(0, 0, 20, 10), MakeRect(2, 2, 18, 8), {}, cxBordersAll, cxbsNormal,
                         taLeftJustify, vaCenter, false, false, "", nullptr, clBtnText, clBtnFace, nullptr);
  EXPECT_EQ(S.At(0, 0), Rgb(clBtnHighlight));
  EXPECT_EQ(S.At(0, 1), Rgb(clBtnFace));  // left corner pixels
  EXPECT_EQ(S.At(0, 8), Rgb(clBtnFace));
  EXPECT_EQ(S.At(19, 0), Rgb(clBtnHighlight));
  EXPECT_EQ(S.At(19, 1), Rgb(clBtnFace));
  EXPECT_EQ(S.At(19, 5), Rgb(clBtnShadow));
  EXPECT_EQ(S.At(10, 9), Rgb(clBtnShadow));
  EXPECT_EQ(S.At(10, 5), Rgb(clBtnFace));
  // Flat draws the same border.
  Sheet F(20, 10, clRed);
  Flat()->DrawHeaderBorder(F.Canvas, MakeRect(0, 0, 20, 10), {}, cxBordersAll);
  Sheet G(20, 10, clRed);
  Standard()->DrawHeaderBorder(G.Canvas, MakeRect(0, 0, 20, 10), {}, cxBordersAll);
  for (int Y = 0; Y < 10; ++Y)
    for (int X = 0; X < 20; ++X) ASSERT_EQ(F.At(X, Y), G.At(X, Y));
}

TEST(PainterHeader, CustomDrawnBackgroundKeepsText) {
  struct Handler {
    int Calls = 0;
    bool Draw(TcxCanvas*, const TRect&) {
      ++Calls;
      return true;
    }
  } H;
  Sheet S(20, 10, clRed);
  Base()->DrawHeaderContent(S.Canvas, MakeRect(0, 0, 20, 10), MakeRect(0, 0, 20, 10), cxbsNormal, taLeftJustify,
                            vaTop, false, false, "", nullptr, clBlack, clWhite, TcxDrawBackgroundEvent(&H, &Handler::Draw),
                            false);
  EXPECT_EQ(H.Calls, 1);
  EXPECT_EQ(S.Count(clRed), 200);
  // Under the Office 2003 painter the handler has no effect on headers.
  Office()->DrawHeader(S.Canvas, MakeRect(0, 0, 20, 10), MakeRect(0, 0, 20, 10), {}, cxBordersAll, cxbsNormal,
                       taLeftJustify, vaTop, false, false, "", nullptr, clBlack, clWhite,
                       TcxDrawBackgroundEvent(&H, &Handler::Draw));
  EXPECT_EQ(H.Calls, 1);
  EXPECT_LT(S.Count(clRed), 20);
}

TEST(PainterHeader, BoundsAndWidths) {
  // Ultra-flat: a left neighbour suppresses the left border, so the drawing grows left.
  EXPECT_EQ(UltraFlat()->HeaderDrawBounds(MakeRect(10, 0, 30, 10), {bLeft}, cxBordersAll), MakeRect(9, 0, 30, 10));
  EXPECT_EQ(UltraFlat()->HeaderDrawBounds(MakeRect(10, 0, 30, 10), {bLeft}, {bTop, bRight}), MakeRect(10, 0, 30, 10));
  EXPECT_EQ(Standard()->HeaderContentBounds(MakeRect(0, 0, 20, 10), {bLeft, bBottom}), MakeRect(1, 0, 20, 9));
  EXPECT_EQ(Standard()->HeaderWidthForText(30), 36);
  EXPECT_EQ(Base()->SectionTextBounds(MakeRect(0, 0, 5, 5), cxbsPressed), MakeRect(1, 1, 6, 6));
  Sheet S(4, 4);
  EXPECT_EQ(Standard()->SectionWidthForText(S.Canvas, {bLeft, bRight}, nullptr, ""), 4);
}

TEST(PainterHeader, Office11GradientAndHotLine) {
  ClassicColors Classic;
  RecalcOffice11Colors();
  const auto* O = TcxOffice11LookAndFeelPainter::Instance();
  Sheet S(20, 12, clRed);
  O->DrawHeaderContent(S.Canvas, MakeRect(0, 0, 20, 12), MakeRect(0, 0, 20, 12), cxbsNormal, taLeftJustify, vaTop,
                       false, false, "", nullptr, clBlack, clWhite, nullptr, false);
  EXPECT_EQ(S.At(5, 0), Rgb(O->HeaderTopColor()));
  EXPECT_EQ(S.At(5, 11), Rgb(O->HeaderBottomColor()));
  // A footer cell (solid, default state) is the top colour alone.
  Sheet F(20, 12, clRed);
  O->DrawHeaderContent(F.Canvas, MakeRect(0, 0, 20, 12), MakeRect(0, 0, 20, 12), cxbsDefault, taLeftJustify, vaTop,
                       false, false, "", nullptr, clBlack, clWhite, nullptr, true);
  EXPECT_EQ(F.Count(O->HeaderTopColor()), 240);
  Sheet H(20, 12, clRed);
  O->DrawHeaderContent(H.Canvas, MakeRect(0, 0, 19, 11), MakeRect(0, 0, 19, 11), cxbsHot, taLeftJustify, vaTop, false,
                       false, "", nullptr, clBlack, clWhite, nullptr, false);
  EXPECT_EQ(H.At(5, 2), Rgb(dxOffice11Color(3)));
  EXPECT_EQ(H.At(5, 9), Rgb(dxOffice11Color(43)));
  EXPECT_EQ(H.At(5, 11), Rgb(dxOffice11Color(44)));
}

TEST(PainterHeader, Office11BorderPixels) {
  ClassicColors Classic;
  RecalcOffice11Colors();
  const auto* O = TcxOffice11LookAndFeelPainter::Instance();
  const TColor T = O->HeaderTopColor(), Bt = O->HeaderBottomColor(), D = O->HeaderDarkEdgeColor(),
               L = O->HeaderLightEdgeColor();
  Sheet S(10, 10, clRed);
  O->DrawHeaderBorder(S.Canvas, MakeRect(0, 0, 10, 10), {}, cxBordersAll);
  EXPECT_EQ(S.At(5, 0), Rgb(T));
  EXPECT_EQ(S.At(5, 9), Rgb(D));
  EXPECT_EQ(S.At(0, 1), Rgb(L));  // column from Top + 1
  EXPECT_EQ(S.At(0, 8), Rgb(Bt));
  EXPECT_EQ(S.At(9, 0), Rgb(BlendColorsPercent(T, D, 50)));
  EXPECT_EQ(S.At(9, 8), Rgb(BlendColorsPercent(Bt, D, 50)));
  EXPECT_EQ(S.At(9, 4), Rgb(D));
  Sheet N(10, 10, clRed);
  O->DrawHeaderBorder(N.Canvas, MakeRect(0, 0, 10, 10), {bLeft, bRight}, {bLeft, bRight});
  EXPECT_EQ(N.At(0, 1), Rgb(T));
  EXPECT_EQ(N.At(0, 2), Rgb(L));
  EXPECT_EQ(N.At(0, 7), Rgb(BlendColorsPercent(T, Bt, 25)));
  EXPECT_EQ(N.At(9, 2), Rgb(D));
  EXPECT_EQ(N.At(9, 1), Rgb(T));
}

TEST(PainterSortMark, TriangleCentredInTheArea) {
  ClassicColors Classic;
  Sheet S(16, 16, clRed);
  UltraFlat()->DrawSortMark(S.Canvas, MakeRect(0, 0, 16, 16), true);
  // 7 x 8 centred at (4, 4): apex at column 7 on row 4, base on row 11.
  EXPECT_EQ(S.Ink(), MakeRect(4, 4, 11, 12));
  EXPECT_EQ(S.At(7, 4), Rgb(clBtnShadow));
  EXPECT_EQ(S.At(4, 11), Rgb(clBtnShadow));
}

TEST(PainterFilter, CloseCrossMovesWhenPressed) {
  ClassicColors Classic;
  Sheet N(20, 20, clRed), P(20, 20, clRed);
  Flat()->DrawFilterCloseButton(N.Canvas, MakeRect(0, 0, 20, 20), cxbsNormal);
  Flat()->DrawFilterCloseButton(P.Canvas, MakeRect(0, 0, 20, 20), cxbsPressed);
  // S = 16 / 2 = 8, made odd: 7; square at ((1 + 19 - 7) / 2, ...) = (6, 6).
  EXPECT_EQ(N.Art(MakeRect(6, 6, 14, 13), clBtnText),
            "##????##\n"
            "?##??##?\n"
            "??####??\n"
            "???##???\n"
            "??####??\n"
            "?##??##?\n"
            "##????##\n");
  EXPECT_EQ(P.At(7, 7), Rgb(clBtnText));
  EXPECT_EQ(P.At(6, 6), Rgb(clBtnFace));
  // Ultra-flat crosses never move (their glyph state is always normal).
  Sheet U(20, 20, clRed);
  UltraFlat()->DrawFilterCloseButton(U.Canvas, MakeRect(0, 0, 20, 20), cxbsPressed);
  EXPECT_EQ(U.At(6, 6), Rgb(clHighlightText));
}

// ---- Tab edges ----------------------------------------------------------------------------------------------

// The classic tab edges, shared by the standard and flat looks: each side's strip is shortened
// by the rules of its side and filled with the side's colour.
TEST(PainterTabs, ClassicTabEdgesPerSide) {
  ClassicColors Classic;
  struct Case {
    const char* Name;
    bool Vertical;
    TcxBorder Side;
    TcxBorders Borders;
    TRect Strip;
    TColor Color;
    TRect Ink;
    int Count;
  } Cases[] = {
      // A vertical tab's right side keeps its strip whatever the left border does.
      {"vertical right", true, bRight, {bLeft, bTop, bRight}, MakeRect(11, 2, 12, 12), clBtnHighlight,
       MakeRect(11, 2, 12, 12), 10},
      {"vertical top", true, bTop, {bLeft, bTop}, MakeRect(2, 2, 12, 3), clBtnHighlight, MakeRect(3, 2, 12, 3), 9},
      {"vertical top, no left", true, bTop, {bTop}, MakeRect(2, 2, 12, 3), clBtnHighlight, MakeRect(2, 2, 12, 3), 10},
      {"vertical bottom", true, bBottom, {bLeft, bBottom}, MakeRect(2, 11, 12, 12), clBtnShadow,
       MakeRect(3, 11, 12, 12), 9},
      {"vertical left", true, bLeft, {bLeft, bTop, bBottom}, MakeRect(2, 2, 3, 12), clBtnHighlight,
       MakeRect(2, 3, 4, 11), 8},
      {"horizontal right", false, bRight, {bTop, bRight, bBottom}, MakeRect(11, 2, 12, 12), clBtnShadow,
       MakeRect(11, 4, 12, 11), 7},
      {"horizontal top", false, bTop, {bLeft, bTop, bRight}, MakeRect(2, 2, 12, 3), clBtnHighlight,
       MakeRect(2, 2, 12, 4), 10},
  };
  for (const auto* P : {Standard(), Flat()})
    for (const auto& C : Cases) {
      SCOPED_TRACE(std::string(P->ClassName()) + " " + C.Name);
      Sheet S(14, 14, clRed);
      P->DrawTabEdge(S.Canvas, C.Strip, C.Vertical, C.Borders, C.Side);
      EXPECT_EQ(S.Ink(), C.Ink);
      EXPECT_EQ(S.Count(C.Color), C.Count);
    }
}

// ---- Frames and fills ------------------------------------------------------------------------------------------

TEST(PainterFrames, StandardAndFlatButtonFrames) {
  ClassicColors Classic;
  struct Case {
    const TcxCustomLookAndFeelPainter* P;
    TcxButtonState State;
    // Pixels along the diagonal from the top left and from the bottom right.
    TColor TL0, TL1, TL2, BR0, BR1;
  } Cases[] = {
      {Standard(), cxbsNormal, clBtnHighlight, cl3DLight, clBtnFace, cl3DDkShadow, clBtnShadow},
      {Standard(), cxbsDefault, clBlack, clBtnHighlight, cl3DLight, clBlack, cl3DDkShadow},
      {Standard(), cxbsPressed, clBlack, clBtnShadow, clBtnFace, clBlack, clBtnShadow},
      {Flat(), cxbsNormal, clBtnHighlight, clBtnFace, clBtnFace, clBtnShadow, clBtnFace},
      {Flat(), cxbsDefault, clBlack, clBtnHighlight, clBtnFace, clBlack, clBtnShadow},
      {Flat(), cxbsPressed, clBtnShadow, clBtnFace, clBtnFace, clBtnHighlight, clBtnFace},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::string(C.P->ClassName()) + " " + std::to_string(C.State));
    Sheet S(12, 12, clRed);
    C.P->DrawButton(S.Canvas, MakeRect(0, 0, 12, 12), clDefault, clDefault, true, C.State);
    EXPECT_EQ(S.At(0, 0), Rgb(C.TL0));
    EXPECT_EQ(S.At(1, 1), Rgb(C.TL1));
    EXPECT_EQ(S.At(2, 2), Rgb(C.TL2));
    EXPECT_EQ(S.At(11, 11), Rgb(C.BR0));
    EXPECT_EQ(S.At(10, 10), Rgb(C.BR1));
  }
}

TEST(PainterFrames, EditBordersOfEveryLook) {
  ClassicColors Classic;
  RecalcOffice11Colors();
  struct Case {
    const TcxCustomLookAndFeelPainter* P;
    TColor Outer, OuterRB, Inner;
  } Cases[] = {
      {Standard(), clBtnShadow, clBtnHighlight, cl3DDkShadow},
      {Flat(), clBtnShadow, clBtnHighlight, clRed},
      {UltraFlat(), clBtnShadow, clBtnShadow, clRed},
      {Office(), dxOffice11Color(58), dxOffice11Color(58), clRed},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.P->ClassName());
    Sheet S(8, 8, clRed);
    C.P->DrawEditBorder(S.Canvas, MakeRect(0, 0, 8, 8));
    EXPECT_EQ(S.At(0, 3), Rgb(C.Outer));
    EXPECT_EQ(S.At(7, 3), Rgb(C.OuterRB));
    EXPECT_EQ(S.At(1, 3), Rgb(C.Inner));
  }
}

TEST(PainterFills, HotAndPressedButtons) {
  ClassicColors Classic;
  RecalcOffice11Colors();
  ASSERT_FALSE(IsOffice11SchemeThemed());
  struct Case {
    const TcxCustomLookAndFeelPainter* P;
    TcxButtonState State;
    TColor Frame, Fill, Glyph;
  } Cases[] = {
      {UltraFlat(), cxbsHot, clHighlight, LightHotColor(), clBtnText},
      {UltraFlat(), cxbsPressed, clHighlight, LightPressedColor(), clHighlightText},
      {UltraFlat(), cxbsNormal, clBtnText, clBtnFace, clBtnText},
      {Office(), cxbsHot, dxOffice11Color(42), dxOffice11Color(43), dxOffice11Color(52)},
      {Office(), cxbsPressed, dxOffice11Color(42), dxOffice11Color(45), clHighlightText},
      {Office(), cxbsNormal, clBtnText, dxOffice11Color(1), dxOffice11Color(52)},
      {Office(), cxbsDisabled, dxOffice11Color(53), clBtnFace, dxOffice11Color(53)},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::string(C.P->ClassName()) + " " + std::to_string(C.State));
    Sheet S(15, 15, clRed);
    C.P->DrawArrowButton(S.Canvas, MakeRect(0, 0, 15, 15), true, adDown, C.State);
    EXPECT_EQ(S.At(0, 7), Rgb(C.Frame));
    EXPECT_EQ(S.At(2, 2), Rgb(C.Fill));
    EXPECT_EQ(S.At(7, 7), Rgb(C.Glyph));
  }
}

TEST(PainterFills, Office11PressedGlyphWithLunaColours) {
  SchemeScope Scope(u"C:\\Windows\\Resources\\Themes\\Luna\\Luna.msstyles", u"NormalColor");
  ASSERT_TRUE(IsOffice11SchemeThemed());
  EXPECT_EQ(Office()->ButtonGlyphColor(cxbsPressed), dxOffice11Color(52));
}

TEST(PainterFills, UltraFlatGroupBordersAndFocus) {
  EXPECT_EQ(UltraFlat()->ButtonGroupBorderWidths(3, 0), MakeRect(2, 2, 1, 2));
  EXPECT_EQ(UltraFlat()->ButtonGroupBorderWidths(3, 2), MakeRect(1, 2, 2, 2));
  EXPECT_EQ(UltraFlat()->ButtonGroupBorderWidths(1, 0), MakeRect(2, 2, 1, 2));
  Sheet S(4, 4);
  EXPECT_EQ(UltraFlat()->ButtonFocusBounds(S.Canvas, MakeRect(0, 0, 10, 10)), MakeRect(3, 3, 7, 7));
  EXPECT_EQ(Base()->ButtonFocusBounds(S.Canvas, MakeRect(0, 0, 6, 6)), MakeRect(0, 0, 6, 6));
}

// ---- Scroll-bar parts ------------------------------------------------------------------------------------------

TEST(PainterScrollBar, StandardParts) {
  ClassicColors Classic;
  // A disabled thumb is not drawn.
  Sheet T(16, 16, clRed);
  Standard()->DrawScrollBarElement(T.Canvas, false, MakeRect(0, 0, 16, 16), sbeThumb, cxbsDisabled);
  EXPECT_EQ(T.Count(clRed), 256);
  // A pressed line button's frame stays in place.
  Sheet P(16, 16, clRed);
  Standard()->DrawScrollBarElement(P.Canvas, false, MakeRect(0, 0, 16, 16), sbeLineUp, cxbsPressed);
  EXPECT_EQ(P.At(0, 0), Rgb(clBtnShadow));
  EXPECT_EQ(P.At(15, 15), Rgb(clBtnShadow));
  // Page areas are the checkerboard.
  Sheet G(8, 8, clRed);
  Standard()->DrawScrollBarElement(G.Canvas, false, MakeRect(0, 0, 8, 8), sbePageUp, cxbsNormal);
  EXPECT_EQ(G.At(0, 0), Rgb(clBtnFace));
  EXPECT_EQ(G.At(1, 0), Rgb(clBtnHighlight));
}

// ---- The themed painter ---------------------------------------------------------------------------------------

TEST(PainterThemed, DrawsThroughThemePartsAndFallsBackPerClass) {
  ClassicColors Classic;
  ThemeFakeScope Scope;
  Scope.Fake->MissingClasses = {"SCROLLBAR"};
  Sheet S(20, 20, clRed);
  XP()->DrawButton(S.Canvas, MakeRect(0, 0, 20, 20), clDefault, clDefault, true, cxbsDefault);
  EXPECT_EQ(Scope.Fake->Count("Background"), 1);
  EXPECT_NE(Scope.Fake->Log.back().find(" 1 5"), std::string::npos);  // push button, defaulted
  // No ScrollBar class: the standard scroll bar.
  Sheet B(16, 16, clRed);
  XP()->DrawScrollBarElement(B.Canvas, false, MakeRect(0, 0, 16, 16), sbeThumb, cxbsNormal);
  EXPECT_EQ(B.At(0, 0), Rgb(clBtnFace));
  EXPECT_EQ(B.At(15, 15), Rgb(cl3DDkShadow));
  // A hot header uses state 2; a disabled one the normal state.
  Scope.Fake->Log.clear();
  XP()->DrawHeader(S.Canvas, MakeRect(0, 0, 20, 10), MakeRect(0, 0, 20, 10), {}, cxBordersAll, cxbsHot,
                   taLeftJustify, vaTop, false, false, "", nullptr, clBlack, clWhite, nullptr);
  XP()->DrawHeader(S.Canvas, MakeRect(0, 0, 20, 10), MakeRect(0, 0, 20, 10), {}, cxBordersAll, cxbsDisabled,
                   taLeftJustify, vaTop, false, false, "", nullptr, clBlack, clWhite, nullptr);
  ASSERT_EQ(Scope.Fake->Count("Background"), 2);
  EXPECT_NE(Scope.Fake->Log[Scope.Fake->Log.size() - 2].find(" 1 2"), std::string::npos);
  EXPECT_NE(Scope.Fake->Log.back().find(" 1 1"), std::string::npos);
  EXPECT_EQ(XP()->CheckBorderWidth(), 0);
  EXPECT_EQ(XP()->ButtonBorderWidth(cxbsNormal), 2);  // the fake's content margin
}

// Through the platform's visual styles: a flat (tool) button shows in every state but disabled,
// the normal and default states with the tool bar's hot look, the hot state with its checked one.
TEST(PainterThemed, ToolButtonsShowThroughThePlatformsVisualStyles) {
  ClassicColors Classic;
  PlatformThemeScope Themes("painter-config");
  const UxTheme::HTHEME Bar = UxTheme::OpenThemeData(nullptr, "ToolBar");
  ASSERT_NE(Bar, 0u);
  auto Fill = [&](int AState) {
    COLORREF C = 0;
    EXPECT_EQ(UxTheme::GetThemeColor(Bar, UxTheme::TP_BUTTON, AState, UxTheme::TMT_FILLCOLOR, &C), UxTheme::S_OK);
    return C;
  };
  struct Case {
    TcxButtonState State;
    int Theme;
  } Cases[] = {{cxbsDefault, UxTheme::TS_HOT},
               {cxbsNormal, UxTheme::TS_HOT},
               {cxbsHot, UxTheme::TS_CHECKED},
               {cxbsPressed, UxTheme::TS_PRESSED}};
  for (const Case& C : Cases) {
    Sheet S(24, 22, clRed);
    XP()->DrawFlatButton(S.Canvas, MakeRect(0, 0, 24, 22), C.State);
    EXPECT_EQ(S.At(12, 11), Fill(C.Theme)) << int(C.State);
    EXPECT_NE(S.At(0, 0), Rgb(clRed)) << int(C.State);  // the frame is drawn too
  }
  UxTheme::CloseThemeData(Bar);
}

TEST(PainterThemed, TabsHorizontalAndTurned) {
  ClassicColors Classic;
  ThemeFakeScope Scope;
  const COLORREF Theme = Scope.Fake->BackgroundColor;
  // Not pressed: the bottom row stays out of the clip.
  Sheet H(30, 20, clRed);
  XP()->DrawTab(H.Canvas, MakeRect(5, 2, 25, 18), "", cxbsNormal, false, {bLeft, bTop, bRight}, nullptr, clBtnText,
                clBtnFace);
  EXPECT_EQ(H.At(10, 10), Theme);
  EXPECT_EQ(H.At(10, 17), RGB(255, 0, 0));
  EXPECT_EQ(H.At(4, 10), RGB(255, 0, 0));
  // A vertical tab is drawn turned into place, within its rectangle.
  Sheet V(30, 40, clRed);
  XP()->DrawTab(V.Canvas, MakeRect(5, 5, 21, 35), "", cxbsPressed, true, cxBordersAll, nullptr, clBtnText, clBtnFace);
  EXPECT_EQ(V.At(12, 20), Theme);
  EXPECT_EQ(V.Ink(), MakeRect(5, 5, 21, 35));
  EXPECT_EQ(Scope.Fake->Count("Background"), 2);
  EXPECT_EQ(XP()->TabMetricA(true), 1);
}

TEST(PainterThemed, EveryMissingClassFallsBack) {
  ClassicColors Classic;
  ThemeFakeScope Scope;
  Scope.Fake->MissingClasses = {"BUTTON", "TAB", "HEADER", "TREEVIEW", "LISTVIEW", "WINDOW", "COMBOBOX", "TOOLBAR",
                                "TRACKBAR", "EDIT", "EXPLORERBAR", "SCROLLBAR"};
  EXPECT_EQ(XP()->ButtonBorderWidth(cxbsDefault), 2);
  EXPECT_EQ(XP()->ButtonGroupBorderWidths(2, 0), Standard()->ButtonGroupBorderWidths(2, 0));
  EXPECT_EQ(XP()->RadioButtonSize(), Standard()->RadioButtonSize());
  EXPECT_EQ(XP()->CheckBorderWidth(), 2);
  EXPECT_EQ(XP()->ExpandButtonWidth(), 12);
  EXPECT_EQ(XP()->GroupExpandButtonWidth(), 15);
  EXPECT_EQ(XP()->TabMetricA(false), 0);
  // Tabs still show: a classic tab in the standard look.
  Sheet T(20, 10, clRed);
  XP()->DrawTab(T.Canvas, MakeRect(0, 0, 20, 10), "", cxbsNormal, false, {bLeft, bTop, bRight}, nullptr, clBtnText,
                clDefault);
  EXPECT_EQ(T.At(10, 5), Rgb(clBtnFace));
  EXPECT_EQ(T.At(10, 0), Rgb(clBtnHighlight));
  // Every drawing operation falls back to the standard painter's pixels.
  auto SameAsStandard = [](auto Draw) {
    Sheet A(24, 24, clRed), B(24, 24, clRed);
    Draw(XP(), A.Canvas);
    Draw(Standard(), B.Canvas);
    for (int Y = 0; Y < 24; ++Y)
      for (int X = 0; X < 24; ++X)
        if (A.At(X, Y) != B.At(X, Y)) return false;
    return true;
  };
  const TRect R = MakeRect(2, 2, 22, 20);
  EXPECT_TRUE(SameAsStandard([&](auto P, TcxCanvas& C) { P->DrawButton(C, R, clDefault, clDefault, true, cxbsHot); }));
  EXPECT_TRUE(SameAsStandard([&](auto P, TcxCanvas& C) { P->DrawCheckBox(C, MakeRect(2, 2, 15, 15), true, cxbsNormal); }));
  EXPECT_TRUE(SameAsStandard([&](auto P, TcxCanvas& C) { P->DrawNodeExpandButton(C, MakeRect(2, 2, 14, 14), clDefault, false); }));
  EXPECT_TRUE(SameAsStandard([&](auto P, TcxCanvas& C) { P->DrawEditBorder(C, R); }));
  EXPECT_TRUE(SameAsStandard([&](auto P, TcxCanvas& C) { P->DrawScrollBarElement(C, true, R, sbeLineDown, cxbsNormal); }));
  EXPECT_TRUE(SameAsStandard([&](auto P, TcxCanvas& C) { P->DrawFilterDropDownButton(C, R, cxbsNormal, true); }));
  EXPECT_TRUE(SameAsStandard([&](auto P, TcxCanvas& C) { P->DrawTabArea(C, R, false, {bLeft, bTop}); }));
  EXPECT_TRUE(SameAsStandard([&](auto P, TcxCanvas& C) { P->DrawFooterBorder(C, R); }));
  EXPECT_TRUE(SameAsStandard([&](auto P, TcxCanvas& C) {
    P->DrawHeader(C, R, R, {}, cxBordersAll, cxbsNormal, taLeftJustify, vaTop, false, false, "", nullptr, clBlack,
                  clBtnFace, nullptr);
  }));
  EXPECT_EQ(Scope.Fake->Count("Background"), 0);
}

// ---- Text placement ---------------------------------------------------------------------------------------

class PainterText : public ::testing::Test {
protected:
  void SetUp() override {
    const char* Font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(Font)) GTEST_SKIP() << "test font missing";
    SetTextFontFileOverride(Font);
  }
  void TearDown() override { SetTextFontFileOverride(""); }

  // The same text drawn straight with the canvas flags.
  static void Direct(Sheet& S, const TRect& R, int AFlags, bool AEnabled) {
    S.Canvas.GetFont().SetColor(clBlack);
    S.Canvas.GetBrush().SetStyle(bsClear);
    S.Canvas.DrawTextWithFlags("Ab&c", R, AEnabled, AFlags);
    S.Canvas.GetBrush().SetStyle(bsSolid);
  }
  static bool Same(const Sheet& A, const Sheet& B) {
    for (int Y = 0; Y < A.Bitmap.Height(); ++Y)
      for (int X = 0; X < A.Bitmap.Width(); ++X)
        if (A.At(X, Y) != B.At(X, Y)) return false;
    return true;
  }
};

TEST_F(PainterText, ButtonCaptionRectangle) {
  ClassicColors Classic;
  const int Flags = cxAlignHCenter | cxAlignVCenter | cxSingleLine | cxShowPrefix;  // 612
  struct Case {
    const TcxCustomLookAndFeelPainter* P;
    TcxButtonState State;
    TRect Text;  // where the caption of a button over (0, 0, 40, 17) goes
    bool Enabled;
  } Cases[] = {
      // 17 high: the bottom moves up to 16, and below 18 the top moves up by one.
      {Base(), cxbsNormal, {0, -1, 40, 16}, true},
      {Standard(), cxbsPressed, {1, 0, 41, 17}, true},
      {Base(), cxbsDisabled, {0, -1, 40, 16}, false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::string(C.P->ClassName()) + " " + std::to_string(C.State));
    Sheet A(48, 24), B(48, 24);
    C.P->DrawButton(A.Canvas, MakeRect(0, 0, 40, 17), clBlack, clWhite, false, C.State, "Ab&c");
    Direct(B, C.Text, Flags, C.Enabled);
    EXPECT_FALSE(RectIsEmpty(A.Ink()));
    EXPECT_TRUE(Same(A, B));
  }
}

TEST_F(PainterText, HeaderTextFlagsFromTheAlignments) {
  EXPECT_EQ(cxHeaderTextFlags(taLeftJustify, vaTop, false, false), cxAlignLeft | cxAlignTop | cxSingleLine);
  EXPECT_EQ(cxHeaderTextFlags(taRightJustify, vaBottom, true, true),
            cxAlignRight | cxAlignBottom | cxWordBreak | cxShowEndEllipsis);
  EXPECT_EQ(cxHeaderTextFlags(taCenter, vaCenter, false, false), cxAlignHCenter | cxAlignVCenter | cxSingleLine);
  Sheet A(60, 30), B(60, 30);
  Base()->DrawHeaderContent(A.Canvas, MakeRect(0, 0, 60, 30), MakeRect(4, 2, 56, 28), cxbsNormal, taRightJustify,
                            vaBottom, false, false, "Ab&c", nullptr, clBlack, clWhite, nullptr, false);
  Direct(B, MakeRect(4, 2, 56, 28), cxAlignRight | cxAlignBottom | cxSingleLine, true);
  EXPECT_TRUE(Same(A, B));
}

}  // namespace
