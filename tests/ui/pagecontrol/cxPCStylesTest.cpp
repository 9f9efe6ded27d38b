// The Tabs, Flat, Buttons, FlatButtons, ExtraFlat, UltraFlat and Office11 styles: their metrics
// per style and side, the native theme parts by the tab's place in its row, the turns of the
// native tab bitmaps, the light tab colour, and pixel checks of edges, corners, opened bases,
// separators, bands and the push-button behaviour.

#include "PageControlTestUtil.h"
#include "platform/gdi/SysColors.h"
#include "ui/foundation/LookAndFeelTestUtil.h"
#include "ui/foundation/dxOffice11.h"
#include "ui/foundation/dxThemeFake.h"

using namespace pctest;

namespace {

class StylesTest : public PageControlTest {
protected:
  TcxCustomTabControl* Control(int AStyle, TcxTabPosition APosition = tpTop,
                               std::vector<std::string> ACaptions = {"Alpha", "Beta", "Gamma", "Delta"}) {
    if (!FForm) FForm = MakeForm(0, 0, 500, 400);
    TcxCustomTabControl* TC = MakeTabControl(FForm, ACaptions, AStyle);
    TC->SetTabPosition(APosition);
    TC->SetBounds(10, 10, 360, 220);
    return TC;
  }
  static TcxPCStandardPainter* Painter(TcxCustomTabControl* AControl) {
    return dynamic_cast<TcxPCStandardPainter*>(AControl->Painter());
  }
  // The control's pixel (client coordinates) as the screen shows it.
  static COLORREF At(TcxCustomTabControl* AControl, int X, int Y) {
    const TPoint P = AControl->ClientToScreen(TPoint{X, Y});
    return ScreenAt(P.x, P.y);
  }
  void ShowAndPaint() {
    FForm->Show();
    Pump();
    UpdateScreen();
  }
  static COLORREF Rgb(TColor C) { return ColorToRGB(C); }
  TForm* FForm = nullptr;

public:
  void CountDrawnTab(TcxCustomTabControl*, TcxTab*, bool&) { ++FDrawnTabs; }
  int FDrawnTabs = 0;
};

}  // namespace

// ---- Metrics ---------------------------------------------------------------------------------------------

TEST_F(StylesTest, MetricsPerStyle) {
  struct TCase {
    int Style;
    int FrameWidth, ButtonHeight;
    int Widths[4];  // top-left, bottom-right, go dialog, close
    int GoArrow, ArrowArrow, ArrowClose;
    int SideOffset, EndOffset;
    TPoint TabsDistance;
    int MinTabHeight;
    bool FramePainted;
  } Cases[] = {
      {1, 2, 20, {20, 20, 12, 20}, 0, 0, 0, 0, 0, {0, 0}, 18, true},
      {2, 2, 20, {20, 20, 12, 20}, 0, 0, 0, 0, 0, {3, 3}, 20, false},
      {3, 2, 20, {20, 20, 12, 20}, 0, 0, 0, 0, 0, {10, 3}, 20, false},
      {5, 1, 13, {13, 13, 13, 13}, 0, 3, 3, 6, 1, {1, 6}, 17, false},
      {6, 1, 15, {15, 15, 11, 14}, 1, 1, 3, 3, 1, {1, 6}, 17, false},
      {7, 1, 18, {18, 18, 10, 18}, 0, 0, 0, 0, 0, {0, 0}, 18, true},
      {8, 1, 15, {15, 15, 11, 14}, 1, 1, 3, 3, 1, {2, 4}, 17, false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Style);
    TcxCustomTabControl* TC = Control(C.Style);
    TcxPCStandardPainter* P = Painter(TC);
    ASSERT_NE(P, nullptr);
    EXPECT_EQ(P->GetFrameWidth(), C.FrameWidth);
    EXPECT_EQ(P->GetButtonHeight(), C.ButtonHeight);
    const TcxPCNavigatorButton Buttons[4] = {nbTopLeft, nbBottomRight, nbGoDialog, nbClose};
    for (int I = 0; I < 4; ++I) EXPECT_EQ(P->GetButtonWidth(Buttons[I]), C.Widths[I]) << I;
    EXPECT_EQ(P->GetButtonsDistance(nbGoDialog, nbTopLeft), C.GoArrow);
    EXPECT_EQ(P->GetButtonsDistance(nbTopLeft, nbBottomRight), C.ArrowArrow);
    EXPECT_EQ(P->GetButtonsDistance(nbBottomRight, nbClose), C.ArrowClose);
    EXPECT_EQ(P->GetButtonsRegionSideOffset(), C.SideOffset);
    EXPECT_EQ(P->GetButtonsRegionEndOffset(), C.EndOffset);
    EXPECT_EQ(P->GetTabsDistance(), C.TabsDistance);
    EXPECT_EQ(P->GetMinTabHeight(), C.MinTabHeight);
    EXPECT_EQ(P->GetImageTextDistance(), 6);
    EXPECT_EQ(P->IsFramePainted(), C.FramePainted);
    TC->SetRotate(true);
    EXPECT_EQ(P->GetTabsDistance(), C.Style == 1 || C.Style == 7 || C.Style == 2 || C.Style == 3
                                        ? C.TabsDistance
                                        : (TPoint{C.TabsDistance.y, C.TabsDistance.x}))
        << "the flat styles exchange the distances when turned";
  }
}

TEST_F(StylesTest, ActiveTabCorrectionPerSide) {
  struct TCase {
    int Style;
    TcxTabPosition Position;
    TRect Offsets;
  } Cases[] = {
      {1, tpTop, {-2, -2, 2, 1}},    {1, tpBottom, {-2, -1, 2, 2}}, {1, tpLeft, {-2, -2, 1, 2}},
      {1, tpRight, {-1, -2, 2, 2}},  {7, tpTop, {-2, -2, 2, 1}},    {7, tpRight, {-1, -2, 2, 2}},
      {5, tpTop, {-1, -1, 1, 1}},    {6, tpLeft, {-1, -1, 1, 1}},   {8, tpBottom, {-1, -1, 1, 1}},
      {2, tpTop, {0, 0, 0, 0}},      {3, tpLeft, {0, 0, 0, 0}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Style) + " " + std::to_string(int(C.Position)));
    TcxCustomTabControl* TC = Control(C.Style, C.Position);
    TC->SetTabIndex(1);
    TRect Offsets;
    TC->Painter()->GetTabCorrection(1, Offsets);
    EXPECT_EQ(Offsets, C.Offsets);
    TC->Painter()->GetTabCorrection(0, Offsets);
    EXPECT_EQ(Offsets, cxEmptyRect) << "other tabs stay in their slots";
  }
}

TEST_F(StylesTest, CaptionInsetsMarginsAndColours) {
  struct TCase {
    int Style;
    TcxTabPosition Position;
    bool Rotate;
    int ActiveBefore, ActiveAfter, OtherBefore, OtherAfter;
    TColor ActiveColor, OtherColor;
  } Cases[] = {
      {1, tpTop, false, 4, 4, 2, 2, clBtnFace, clBtnFace},
      {1, tpTop, true, 3, 4, 2, 2, clBtnFace, clBtnFace},
      // Tabs at the left, turned: content position 6 exchanges the pair.
      {1, tpLeft, true, 4, 3, 2, 2, clBtnFace, clBtnFace},
      {2, tpTop, false, 3, 3, 3, 3, clBtnHighlight, clBtnFace},
      {3, tpTop, false, 2, 3, 2, 3, clBtnHighlight, clBtnFace},
      {5, tpTop, false, 3, 3, 2, 2, clBtnFace, LightTabColor()},
      {8, tpBottom, false, 3, 3, 2, 2, clBtnFace, LightTabColor()},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Style) + " " + std::to_string(int(C.Position)) + (C.Rotate ? " turned" : ""));
    TcxCustomTabControl* TC = Control(C.Style, C.Position);
    TC->SetRotate(C.Rotate);
    TC->SetTabIndex(0);
    int Before, After;
    TC->Painter()->GetTabTextOffsets(0, Before, After);
    EXPECT_EQ(Before, C.ActiveBefore);
    EXPECT_EQ(After, C.ActiveAfter);
    TC->Painter()->GetTabTextOffsets(1, Before, After);
    EXPECT_EQ(Before, C.OtherBefore);
    EXPECT_EQ(After, C.OtherAfter);
    EXPECT_EQ(TC->Painter()->GetTabColor(0), C.ActiveColor);
    EXPECT_EQ(TC->Painter()->GetTabColor(1), C.OtherColor);
    TC->Tabs()->Tabs(1)->SetHighlighted(true);
    EXPECT_EQ(TC->Painter()->GetTabColor(1), clHighlight);
  }
  // Tabs: a disabled highlighted tab keeps the face colour; content positions 5, 7 and 10 get one
  // more pixel at the bottom of their margins.
  TcxCustomTabControl* TC = Control(1, tpBottom);
  TC->Tabs()->Tabs(1)->SetHighlighted(true);
  TC->Tabs()->Tabs(1)->SetEnabled(false);
  EXPECT_EQ(TC->Painter()->GetTabColor(1), clBtnFace);
  TRect Margins;
  TC->SetTabIndex(0);
  TC->Painter()->GetTabTextMargins(1, Margins);
  EXPECT_EQ(Margins.top, 1);
  EXPECT_EQ(Margins.bottom, 0) << "the tabs family's -1, one more at position 10";
  TcxCustomTabControl* Flat = Control(5, tpBottom);
  Flat->Painter()->GetTabTextMargins(0, Margins);
  EXPECT_EQ(Margins.top, 0) << "the flat styles drop the top margin at position 10";
  Flat->SetTabPosition(tpTop);
  Flat->Painter()->GetTabTextMargins(0, Margins);
  EXPECT_EQ(Margins.top, 2);
}

TEST_F(StylesTest, TabSizes) {
  TcxCustomTabControl* Tabs = Control(1);
  TcxCustomTabControl* Extra = Control(5);
  TcxTab* Tab = Tabs->Tabs()->Tabs(0);
  const int Caption = GetTabCaptionExtent(Tab, "Alpha").cx;
  EXPECT_EQ(Painter(Tabs)->CalculateTabNormalWidth(Tab), std::max(Caption + 12, 42));
  EXPECT_EQ(Painter(Extra)->CalculateTabNormalWidth(Extra->Tabs()->Tabs(0)), Caption + 9);
  EXPECT_EQ(Painter(Extra)->GetMinTabNormalWidth(), 0) << "no images: no least width";
  Extra->SetTabWidth(30);
  EXPECT_EQ(Painter(Extra)->CalculateTabNormalWidth(Extra->Tabs()->Tabs(0)), 30);
  Extra->SetTabHeight(40);
  EXPECT_EQ(Painter(Extra)->CalculateTabNormalHeight(), 36) << "TabHeight less 4";
  Extra->SetTabHeight(0);
  EXPECT_EQ(Painter(Extra)->CalculateTabNormalHeight(),
            std::max(17, Painter(Extra)->GetMaxTabTextHeight() + 8 - 3));
  EXPECT_EQ(Painter(Tabs)->GetTabContentHeight(), Painter(Tabs)->GetMaxTabTextHeight() + 8 - 3);
}

TEST_F(StylesTest, TabsAreasWithAndWithoutButtons) {
  TcxCustomTabControl* Tabs = Control(1);
  TcxPCTabsAreaInfo Info;
  Tabs->Painter()->CalculateTabsArea({}, Info);
  EXPECT_EQ(Info.TabsBounds, (TRect{0, 0, 360, 220}));
  EXPECT_EQ(Info.RowsStart, (TPoint{2, 2}));
  EXPECT_EQ(Info.RowsEnd, (TPoint{358, 220}));
  EXPECT_EQ(Info.RowLength, 356);
  EXPECT_EQ(Info.TopLeftRowsExtension, 1);
  Tabs->SetNavigatorPosition(npRightTop);
  Tabs->SetWidth(150);
  Pump();
  ASSERT_FALSE(Tabs->NavigatorButtons().Empty());
  Tabs->Painter()->CalculateTabsArea({nbTopLeft, nbBottomRight}, Info);
  EXPECT_EQ(Info.TabsBounds, (TRect{0, 0, 110, 220})) << "two 20-pixel arrows at the right";
  EXPECT_EQ(Info.RowLength, 150 - 40 - 4);

  TcxCustomTabControl* Office = Control(8, tpBottom);
  Office->Painter()->CalculateTabsArea({}, Info);
  EXPECT_EQ(Info.RowsStart, (TPoint{6, 0}));
  EXPECT_EQ(Info.RowsEnd, (TPoint{354, 217}));
  EXPECT_EQ(Info.TabsBounds, (TRect{5, 0, 355, 218}));
  EXPECT_EQ(Info.RowLength, 348);
  EXPECT_EQ(Info.BottomRightRowsExtension, -1);
  EXPECT_EQ(Info.RowGroupsMinDistance, 3);
  Office->SetShowFrame(true);
  Office->Painter()->CalculateTabsArea({nbTopLeft, nbBottomRight}, Info);
  EXPECT_EQ(Info.RowsEnd, (TPoint{354 - (15 + 1 + 15 + 2), 216})) << "the frame around the rows: one more";
  EXPECT_EQ(Painter(Office)->GetButtonsRegionEndOffset(), 2);
}

// ---- Native parts and turns ------------------------------------------------------------------------

TEST_F(StylesTest, NativeTabPartsByPlaceInTheRow) {
  TcxCustomTabControl* TC = Control(1, tpTop, {"One", "Two", "Three", "Four"});
  ShowAndPaint();
  struct TCase {
    int Active;
    int Parts[4];
  } Single[] = {
      {0, {6, 1, 1, 3}},
      {1, {2, 5, 1, 3}},
      {3, {2, 1, 1, 5}},  // an active tab at the end is a middle one
  };
  for (const TCase& C : Single) {
    TC->SetTabIndex(C.Active);
    for (int V = 0; V < 4; ++V) {
      int Part, State;
      TC->Painter()->GetTabThemeParams(V, Part, State);
      EXPECT_EQ(Part, C.Parts[V]) << C.Active << " " << V;
      EXPECT_EQ(State, V == C.Active ? 3 : 1);
    }
  }
  TC->Tabs()->SetHotTab(1);
  int Part, State;
  TC->Painter()->GetTabThemeParams(1, Part, State);
  EXPECT_EQ(State, 2) << "hot";
  // Two rows without RaggedRight: each row's last tab is an end, the active one too.
  TC->SetWidth(150);
  TC->SetMultiLine(true);
  TC->SetTabWidth(60);
  TC->SetTabIndex(1);
  Pump();
  ASSERT_EQ(TC->RowCount(), 2);
  std::vector<std::pair<int, int>> Rows;
  TC->GetLineIndexBounds(Rows);
  for (const auto& [First, Last] : Rows) {
    TC->Painter()->GetTabThemeParams(First, Part, State);
    EXPECT_EQ(Part, First == 1 ? 6 : 2);
    TC->Painter()->GetTabThemeParams(Last, Part, State);
    EXPECT_EQ(Part, Last == 1 ? 7 : 3);
  }
  TC->SetRaggedRight(true);
  Pump();
  TC->GetLineIndexBounds(Rows);
  for (const auto& [First, Last] : Rows) {
    if (Last == 3) continue;
    TC->Painter()->GetTabThemeParams(Last, Part, State);
    EXPECT_NE(Part, Last == 1 ? 7 : 3) << "with RaggedRight only the last visible tab ends a row";
  }
}

TEST_F(StylesTest, NativeTabBitmapsTurnIntoTheirSide) {
  // A top-tab picture W x H whose base row (towards the page) is marked; after the background
  // turn and the content turn it lies on the page side of the tab.
  struct TCase {
    int Position;
    TcxTabSide Side;
    bool Tall;  // the tab rectangle is taller than wide (vertical captions)
  } Cases[] = {{1, tsTop, false},    {2, tsTop, true},     {3, tsTop, true},      {4, tsLeft, true},
               {5, tsLeft, true},    {6, tsLeft, false},   {7, tsRight, true},    {8, tsRight, true},
               {9, tsRight, false},  {10, tsBottom, false}, {11, tsBottom, true}, {12, tsBottom, true}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Position);
    // The tab's rectangle, and the bitmap in top-tab orientation (exchanged at the left or right).
    int RW = C.Tall ? 12 : 30, RH = C.Tall ? 30 : 12;
    int W = RW, H = RH;
    if (C.Side == tsLeft || C.Side == tsRight) std::swap(W, H);
    TBitmap Bitmap(W, H);
    Bitmap.SetPixelFormat(pf32bit);
    Surface* S = GetBitmapSurface(Bitmap.Handle());
    for (int Y = 0; Y < H; ++Y)
      for (int X = 0; X < W; ++X) S->SetPixel32(X, Y, Y == H - 1 ? 0xFFFF0000u : 0xFFFFFFFFu);
    int Turn;
    bool Mirror;
    GetNativeTabBackgroundTurn(C.Position, Turn, Mirror);
    TcxCanvas::RotateBitmap(Bitmap, Turn, Mirror);
    TcxCanvas::RotateBitmap(Bitmap, GetNativeTabContentTurn(C.Position), false);
    ASSERT_EQ(Bitmap.Width(), RW);
    ASSERT_EQ(Bitmap.Height(), RH);
    S = GetBitmapSurface(Bitmap.Handle());
    auto Marked = [&](int X, int Y) { return (S->GetPixel32(X, Y) & 0xFFFFFFu) == 0xFF0000u; };
    for (int I = 0; I < (C.Side == tsTop || C.Side == tsBottom ? RW : RH); ++I) {
      switch (C.Side) {
        case tsTop: EXPECT_TRUE(Marked(I, RH - 1)); break;
        case tsBottom: EXPECT_TRUE(Marked(I, 0)); break;
        case tsLeft: EXPECT_TRUE(Marked(RW - 1, I)); break;
        case tsRight: EXPECT_TRUE(Marked(0, I)); break;
      }
    }
  }
}

// ---- Light colour ---------------------------------------------------------------------------------------

TEST_F(StylesTest, LightTabColourFromTheButtonFace) {
  struct TCase {
    COLORREF Face, Light;
  } Cases[] = {{RGB(236, 233, 216), RGB(255, 253, 236)}, {RGB(0, 100, 235), RGB(20, 120, 255)},
               {RGB(240, 240, 240), RGB(255, 255, 255)}};
  for (const TCase& C : Cases) {
    const int Index = COLOR_BTNFACE;
    SetSysColors(1, &Index, &C.Face);
    ComputeLightTabColor();
    EXPECT_EQ(ColorToRGB(LightTabColor()), C.Light);
  }
  ResetSysColors();
  ComputeLightTabColor();
}

// ---- Pixels ------------------------------------------------------------------------------------------------

TEST_F(StylesTest, TabsCornersAndOpenedBases) {
  for (int Style : {1, 7}) {
    SCOPED_TRACE(Style);
    FForms.clear();
    FForm = nullptr;
    TcxCustomTabControl* Top = Control(Style, tpTop, {"One", "Two", "Three", "Four"});
    Top->SetColor(clRed);
    TcxCustomTabControl* Bottom = Control(Style, tpBottom, {"One", "Two", "Three"});
    Bottom->SetBounds(10, 240, 360, 140);
    Top->SetTabIndex(1);
    Bottom->SetTabIndex(1);
    ShowAndPaint();
    // An inactive tab away from the active one: its top corners cleared.
    const TRect First = Top->VisibleTabList()->GetTab(3)->GetBounds();
    const COLORREF Corner = Style == 1 ? Rgb(clBtnFace) : Rgb(clRed);

    EXPECT_EQ(At(Top, First.left, First.top), Corner);
    EXPECT_EQ(At(Top, First.right - 1, First.top), Corner);
    const TRect Active = Top->VisibleTabList()->GetTab(1)->GetBounds();
    if (Style == 1) {
      // The opened base of an active tab away from the control's edges.
      EXPECT_EQ(At(Top, Active.left, Active.bottom), Rgb(cl3DLight));
      EXPECT_EQ(At(Top, Active.left + 1, Active.bottom), Rgb(cl3DLight));
      EXPECT_EQ(At(Top, Active.left + 5, Active.bottom), Rgb(clBtnFace));
      const TRect B = Bottom->VisibleTabList()->GetTab(1)->GetBounds();
      EXPECT_EQ(At(Bottom, B.left, B.top - 1), Rgb(clBtnFace));
      EXPECT_EQ(At(Bottom, B.right - 2, B.top - 1), Rgb(clBtnShadow));
      EXPECT_EQ(At(Bottom, B.right - 1, B.top - 1), Rgb(clBtnShadow));
      // Edges of the active top tab.
      EXPECT_EQ(At(Top, Active.left, Active.top + 3), Rgb(clBtnHighlight));
      EXPECT_EQ(At(Top, Active.right - 1, Active.top + 3), Rgb(cl3DDkShadow));
      EXPECT_EQ(At(Top, Active.right - 2, Active.top + 3), Rgb(clBtnShadow));
    } else {
      EXPECT_EQ(At(Top, Active.right - 1, Active.top + 3), Rgb(clBtnShadow)) << "a single dark edge";
    }
  }
}

TEST_F(StylesTest, TabsFirstActiveTabAtTheLeftEdge) {
  TcxCustomTabControl* Top = Control(1, tpTop, {"One", "Two"});
  Top->SetTabIndex(0);
  ShowAndPaint();
  const TRect Active = Top->VisibleTabList()->GetTab(0)->GetBounds();
  ASSERT_EQ(Active.left, 0);
  EXPECT_EQ(At(Top, 0, Active.bottom), Rgb(clBtnHighlight)) << "the frame's highlight stays at the edge";
  EXPECT_EQ(At(Top, 1, Active.bottom), Rgb(cl3DLight));
}

TEST_F(StylesTest, TabsActiveTabAtTheRightEdgeKeepsTheFramesShadow) {
  // Rows of a multi-line control are stretched to the row's length: a row's last tab reaches
  // the control's right edge when it is active.
  TcxCustomTabControl* Top = Control(1, tpTop, {"One", "Two", "Three", "Four"});
  Top->SetWidth(200);
  Top->SetTabWidth(70);
  Top->SetMultiLine(true);
  Top->SetTabIndex(3);
  ShowAndPaint();
  ASSERT_GE(Top->RowCount(), 2);
  const TRect Active = Top->VisibleTabList()->GetTab(3)->GetBounds();
  ASSERT_GE(Active.right, Top->Width());
  EXPECT_EQ(At(Top, Active.right - 2, Active.bottom), Rgb(clBtnShadow));
  EXPECT_EQ(At(Top, Active.right - 1, Active.bottom), Rgb(cl3DDkShadow));
  EXPECT_EQ(At(Top, Active.right - 5, Active.bottom), Rgb(clBtnFace));
}

TEST_F(StylesTest, FlatStylesSeparatorsAndBands) {
  for (int Style : {5, 6, 8}) {
    SCOPED_TRACE(Style);
    FForms.clear();
    FForm = nullptr;
    TcxCustomTabControl* TC = Control(Style, tpTop, {"One", "Two", "Three", "Four"});
    TC->SetTabIndex(1);
    ShowAndPaint();
    auto Mid = [&](int V) {
      const TRect R = TC->VisibleTabList()->GetTab(V)->GetBounds();
      return std::make_pair(R, (R.top + R.bottom) / 2);
    };
    const COLORREF Separator = Style == 8 ? Rgb(Office11SeparatorColor1()) : Rgb(clBtnShadow);
    const auto [Third, Y] = Mid(2);
    EXPECT_EQ(At(TC, Third.right, Y), Separator) << "between two inactive tabs";
    const auto [Last, Y4] = Mid(3);
    EXPECT_NE(At(TC, Last.right, Y4), Separator) << "none after a row's last tab";
    const auto [First, Y1] = Mid(0);
    EXPECT_NE(At(TC, First.right, Y1), Separator) << "none next to the active tab";
    // The band under the tabs reaches the control's ends.
    const int BandY = Third.bottom + 1;
    EXPECT_EQ(At(TC, 1, BandY), At(TC, Third.left + 2, BandY));
  }
}

TEST_F(StylesTest, UltraFlatRowBandsMarkTheActiveRow) {
  TcxCustomTabControl* TC = Control(6, tpTop, {"One", "Two", "Three", "Four"});
  TC->SetWidth(150);
  TC->SetTabWidth(60);
  TC->SetMultiLine(true);
  TC->SetTabIndex(3);
  ShowAndPaint();
  ASSERT_EQ(TC->RowCount(), 2);
  // The band's page-side lines from the outside in: face, face, black on the active row;
  // face, black, face on the other.
  for (int V : {0, 3}) {
    TcxTab* Tab = TC->VisibleTabList()->GetTab(V);
    const TRect N = Tab->GetNormalBounds();
    const int X = 2;
    const int PageEdge = N.bottom + 3 - 1;
    SCOPED_TRACE(V);
    if (Tab->IsMainTab()) {
      EXPECT_EQ(At(TC, X, PageEdge - 2), Rgb(clBlack));
    } else {
      EXPECT_EQ(At(TC, X, PageEdge - 1), Rgb(clBlack));
      EXPECT_EQ(At(TC, X, PageEdge - 2), Rgb(clBtnFace));
    }
  }
}

TEST_F(StylesTest, Office11WithoutFrameAndGradient) {
  TcxCustomTabControl* TC = Control(8, tpTop, {"One", "Two"});
  TC->SetOptions(TcxPCOptions{});
  TC->SetTabIndex(0);
  ShowAndPaint();
  EXPECT_FALSE(Painter(TC)->IsFramePainted());
  auto* Office = dynamic_cast<TcxPCOffice11Painter*>(TC->Painter());
  ASSERT_NE(Office, nullptr);
  EXPECT_FALSE(Office->HasFrameAroundRows());
  EXPECT_FALSE(Office->NeedsRedrawOnResize());
  const TRect Page = Painter(TC)->GetPageBoundsRect();
  const COLORREF Blend = Rgb(BlendColorsPercent(Office11BackgroundColor1(), Office11BackgroundColor2(), 50));
  EXPECT_EQ(At(TC, Page.left + 5, Page.top + 2), Blend);
  EXPECT_EQ(At(TC, Page.left + 5, Page.bottom - 2), Blend) << "one blended colour, no gradient";
  const TRect Inactive = TC->VisibleTabList()->GetTab(1)->GetBounds();
  EXPECT_EQ(At(TC, Inactive.right - 3, Inactive.top + 1), At(TC, Inactive.right - 3, Inactive.bottom - 2));
  TC->SetOptions(TcxPCOptions{pcoGradient, pcoGradientClientArea});
  Pump();
  UpdateScreen();
  EXPECT_TRUE(Office->NeedsRedrawOnResize());
  EXPECT_NE(At(TC, Page.left + 5, Page.top + 2), At(TC, Page.left + 5, Page.bottom - 2));
}

TEST_F(StylesTest, AControlTooSmallForATab) {
  for (int Style : {1, 2, 3, 5, 6, 7, 8}) {
    SCOPED_TRACE(Style);
    FForms.clear();
    FForm = nullptr;
    for (TcxTabPosition P : {tpTop, tpBottom, tpLeft, tpRight}) {
      TcxCustomTabControl* TC = Control(Style, P, {"One", "Two"});
      TC->SetBounds(10, 10, 6, 5);
      TC->SetTabIndex(0);
    }
    ShowAndPaint();
    SUCCEED();
  }
}

TEST_F(StylesTest, PushButtonTabsPressAndRelease) {
  TcxCustomTabControl* TC = Control(2, tpTop, {"One", "Two", "Three"});
  TC->SetTabIndex(0);
  ShowAndPaint();
  const TPoint P = TabCentre(TC, 1);
  InjectMouseMove(P.x, P.y);
  InjectMouseButton(0, true);
  Pump();
  EXPECT_EQ(TC->TabIndex(), 0) << "pressed, not yet active";
  EXPECT_TRUE(TC->Painter()->IsTabPressedLook(1));
  UpdateScreen();
  const TRect R = TC->VisibleTabList()->GetTab(1)->GetBounds();
  EXPECT_EQ(At(TC, R.left, R.top), Rgb(cl3DDkShadow)) << "sunken while held";
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(TC->TabIndex(), 1);
  UpdateScreen();
  EXPECT_EQ(At(TC, R.left + 3, R.top + 3), Rgb(clBtnHighlight)) << "the active button's fill";
}

TEST_F(StylesTest, FlatButtonsFocusMarkShowsTheThinRaisedFrame) {
  TcxCustomTabControl* TC = Control(3, tpTop, {"One", "Two", "Three"});
  TC->SetTabIndex(0);
  ShowAndPaint();
  TC->SetFocus();
  Key(VK_RIGHT);
  UpdateScreen();
  ASSERT_EQ(TC->FocusedTabVisibleIndex(), 1);
  EXPECT_EQ(TC->TabIndex(), 0) << "the arrow keys move the mark only";
  EXPECT_FALSE(TC->Painter()->IsTabPressedLook(1));
  const TRect R = TC->VisibleTabList()->GetTab(1)->GetBounds();
  EXPECT_EQ(At(TC, R.left, R.top), Rgb(clBtnHighlight));
  EXPECT_EQ(At(TC, R.right - 1, R.bottom - 1), Rgb(clBtnShadow));
  // FlatButtons with the mark on the active tab: sunken; Buttons: sunken too.
  Key(VK_LEFT);
  UpdateScreen();
  EXPECT_EQ(At(TC, R.left, R.top), Rgb(clBtnFace)) << "no frame on a plain tab";
}

// A paint draws the tabs on screen only: the rows a multi-line control has no room for are
// skipped, whatever the style.
TEST_F(StylesTest, APaintDrawsOnlyTheTabsOnScreen) {
  std::vector<std::string> Captions;
  for (int I = 0; I < 300; ++I) Captions.push_back("Tab " + std::to_string(I));
  for (int Style : {1, 2, 3, 5, 7, 8}) {
    SCOPED_TRACE(Style);
    FForms.clear();
    FForm = nullptr;
    TcxCustomTabControl* TC = Control(Style, tpTop, Captions);
    TC->SetMultiLine(true);
    TC->SetOwnerDraw(true);
    TC->OnDrawTab = TcxDrawTabEvent(static_cast<StylesTest*>(this), &StylesTest::CountDrawnTab);
    ShowAndPaint();
    int Shown = 0;
    for (int V = 0; V < TC->VisibleTabList()->Count(); ++V) Shown += TC->VisibleTabList()->GetTab(V)->IsShown();
    ASSERT_LT(Shown, 300) << "more rows than room";
    FDrawnTabs = 0;
    TC->Invalidate();
    TC->Update();
    EXPECT_EQ(FDrawnTabs, Shown);
  }
}

// The active tab's border on its three outer sides: the sides facing left or up in the first
// colour, those facing right or down in the second; tabs at the bottom also get the second colour
// at the border's left-top corner.
TEST_F(StylesTest, FlatStylesActiveTabBorders) {
  struct TCase {
    int Style;
    TcxTabPosition Position;
    TColor First, Second;
  } Cases[] = {{5, tpTop, clWhite, clBlack},   {5, tpBottom, clWhite, clBlack}, {6, tpTop, clBlack, clBlack},
               {6, tpLeft, clBlack, clBlack}, {8, tpRight, Office11BorderColor(), Office11BorderColor()}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Style) + " " + std::to_string(int(C.Position)));
    FForms.clear();
    FForm = nullptr;
    TcxCustomTabControl* TC = Control(C.Style, C.Position, {"One", "Two", "Three"});
    TC->SetTabIndex(1);
    ShowAndPaint();
    const TRect R = TC->VisibleTabList()->GetTab(1)->GetBounds();
    const int MX = (R.left + R.right) / 2, MY = (R.top + R.bottom) / 2;
    switch (C.Position) {
      case tpTop:
        EXPECT_EQ(At(TC, R.left, MY), Rgb(C.First));
        EXPECT_EQ(At(TC, MX, R.top), Rgb(C.First));
        EXPECT_EQ(At(TC, R.right - 1, MY), Rgb(C.Second));
        break;
      case tpBottom:
        EXPECT_EQ(At(TC, R.left, MY), Rgb(C.First));
        EXPECT_EQ(At(TC, MX, R.bottom - 1), Rgb(C.Second));
        EXPECT_EQ(At(TC, R.right - 1, MY), Rgb(C.Second));
        EXPECT_EQ(At(TC, R.left, R.top), Rgb(C.Second)) << "the corner";
        break;
      case tpLeft:
        EXPECT_EQ(At(TC, MX, R.top), Rgb(C.First));
        EXPECT_EQ(At(TC, R.left, MY), Rgb(C.First));
        EXPECT_EQ(At(TC, MX, R.bottom - 1), Rgb(C.Second));
        break;
      case tpRight:
        EXPECT_EQ(At(TC, MX, R.top), Rgb(C.First));
        EXPECT_EQ(At(TC, R.right - 1, MY), Rgb(C.Second));
        EXPECT_EQ(At(TC, MX, R.bottom - 1), Rgb(C.Second));
        break;
    }
  }
}

// Native drawing through the recording theme fake: tabs by their place in the row and state,
// the pane, and the navigator buttons (arrows and the go-dialog button from "Spin", the close
// button from "Window") in their states.
TEST_F(StylesTest, NativeTabsDrawThemePartsInTheirStates) {
  ThemeFakeScope Themes(true);
  CloseAllCachedThemes();
  TcxCustomTabControl* TC = Control(1, tpTop, {"One", "Two", "Three", "Four", "Five", "Six", "Seven"});
  TC->LookAndFeel()->SetNativeStyle(true);
  TC->SetOptions(TcxPCOptions{pcoCloseButton, pcoGoDialog});
  TC->SetWidth(220);
  TC->SetTabIndex(0);
  ShowAndPaint();
  ASSERT_TRUE(TC->Painter()->IsNativePainting());
  ASSERT_TRUE(TC->NavigatorButtons().Contains(nbBottomRight));
  Themes.Fake->Log.clear();
  TC->Invalidate();
  TC->Update();
  auto Handle = [&](const char* AClass) {
    for (const auto& [H, Name] : Themes.Fake->Open)
      if (Name == AClass) return std::to_string(H);
    return std::string("none");
  };
  auto Drawn = [&](const char* AClass, int APart, int AState) {
    const std::string Entry = "Background " + Handle(AClass) + " " + std::to_string(APart) + " " + std::to_string(AState);
    return std::find(Themes.Fake->Log.begin(), Themes.Fake->Log.end(), Entry) != Themes.Fake->Log.end();
  };
  EXPECT_TRUE(Drawn("Tab", 6, 3)) << "the active tab at the row's start";
  EXPECT_TRUE(Drawn("Tab", 1, 1)) << "a tab in the middle";
  EXPECT_TRUE(Drawn("Tab", 9, 0)) << "the pane";
  EXPECT_TRUE(Drawn("Spin", 4, 4)) << "the left arrow, disabled at the start of the row";
  EXPECT_TRUE(Drawn("Spin", 3, 1)) << "the right arrow";
  EXPECT_TRUE(Drawn("Spin", 2, 1)) << "the go-dialog button";
  EXPECT_TRUE(Drawn("Window", 19, 1)) << "the close button";
  EXPECT_EQ(Painter(TC)->GetButtonHeight(), 17);
  EXPECT_EQ(Painter(TC)->GetButtonWidth(nbTopLeft), 17);
}

// A page control made while a form's controller asks for the native style (themes available)
// takes the native tabs at once, before it has a parent: measuring its themed page margins then
// must not need a window of its own.
TEST_F(StylesTest, ANativePageControlCanBeMadeBeforeItHasAParent) {
  ThemeFakeScope Themes(true);
  CloseAllCachedThemes();
  TForm* F = MakeForm(0, 0, 300, 200);
  auto* Controller = new TcxLookAndFeelController(F);
  Controller->SetNativeStyle(true);
  TcxPageControl* Pages = nullptr;
  ASSERT_NO_THROW(Pages = new TcxPageControl(F));
  EXPECT_TRUE(Pages->Painter()->IsNativePainting());
  Pages->SetParent(F);
  Pages->SetAlign(alClient);
  F->Show();
  Pump();
  EXPECT_TRUE(Pages->HandleAllocated());
  delete Controller;
}
