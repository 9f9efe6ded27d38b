// The painters: the painter base (clip stack, content layout, embossed disabled captions,
// colours), the standard painter's metrics, buttons and glyphs, the Slanted style's geometry,
// lines and colours, the OneNote colours, colour lightening and the tab image list.

#include "PageControlTestUtil.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/SysColors.h"
#include "platform/vcl/ImgList.h"
#include "ui/foundation/LookAndFeelTestUtil.h"
#include "ui/foundation/dxOffice11.h"

using namespace pctest;

namespace {

// The standard painter with the tabs family's answers and nothing drawn around a tab.
class TTestStandardPainter : public TcxPCStandardPainter {
public:
  class TPainterClass : public TcxPCStandardPainter::TPainterClass {
  public:
    const char* ClassName() const override { return "TTestStandardPainter"; }
    TcxPCStyleID GetStyleID() const override { return 42; }
    std::unique_ptr<TcxPCCustomPainter> Create(TcxCustomTabControl* AParent) const override {
      return std::make_unique<TTestStandardPainter>(AParent, this);
    }
  };
  TTestStandardPainter(TcxCustomTabControl* AParent, TcxPCPainterClass AClass)
      : TcxPCStandardPainter(AParent), FClass(AClass) {}
  TcxPCPainterClass ClassType() const override { return FClass; }
  TColor GetTabColor(int) override { return clBtnFace; }
  void GetTabTextOffsets(int, int& B, int& A) override { B = A = 6; }
  void GetTabCompressedTextOffsets(int, int& B, int& A) override { B = A = 2; }
  void DrawTabFrame(int) override {}

private:
  TcxPCPainterClass FClass;
};

// The push-button family (pressed tabs have their content one pixel lower).
class TPushButtonClass : public TTestStandardPainter::TPainterClass {
public:
  int GetTabsKind() const override { return 1; }
  TcxPCStyleID GetStyleID() const override { return 43; }
};

const TTestStandardPainter::TPainterClass& StandardClass() {
  static const TTestStandardPainter::TPainterClass C;
  return C;
}
const TPushButtonClass& PushButtonClass() {
  static const TPushButtonClass C;
  return C;
}

class PaintersTest : public PageControlTest {
protected:
  void SetUp() override {
    PageControlTest::SetUp();
    RegisterPCPainterClass(&StandardClass());
    RegisterPCPainterClass(&PushButtonClass());
    Form = MakeForm(20, 20, 560, 360);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    UnregisterPCPainterClass(&StandardClass());
    UnregisterPCPainterClass(&PushButtonClass());
    PageControlTest::TearDown();
  }
  TcxCustomTabControl* Make(std::vector<std::string> ACaptions, int AStyle, int AWidth = 400) {
    TcxCustomTabControl* TC = MakeTabControl(Form, ACaptions, AStyle);
    TC->SetBounds(10, 10, AWidth, 200);
    Pump();
    return TC;
  }
  // The colour of a pixel of the control as shown on the screen.
  COLORREF At(TControl* C, int X, int Y) {
    UpdateScreen();
    const TPoint P = C->ClientToScreen(TPoint{X, Y});
    return ScreenAt(P.x, P.y);
  }
  TForm* Form = nullptr;
};

COLORREF Rgb(TColor C) { return ColorToRGB(C); }

}  // namespace

// ---- Painter base ----------------------------------------------------------------------------------

TEST_F(PaintersTest, TheClipStack) {
  TcxCustomTabControl* TC = Make({"A"}, 9);
  TcxPCCustomPainter* P = TC->Painter();
  HDC DC = TC->Canvas()->Handle();
  P->RestoreClipRegion();
  EXPECT_EQ(P->ClipRegionCount(), 0) << "nothing to restore";
  SelectClipRgn(DC, nullptr);
  P->SaveClipRegion();
  EXPECT_TRUE(P->SetClipRect(TRect{5, 5, 20, 20}, true));
  EXPECT_FALSE(P->SetClipRect(TRect{30, 30, 30, 40}, true)) << "an empty rectangle";
  HRGN R = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(DC, R), 1);
  P->RestoreClipRegion();
  P->RestoreClipRegion();
  EXPECT_EQ(GetClipRgn(DC, R), 0) << "the saved nil entry removes clipping";
  DeleteObject(R);
  EXPECT_EQ(P->ClipRegionCount(), 0);
}

TEST_F(PaintersTest, CaptionsThatDoNotFitGetAnEllipsisOrVanish) {
  TcxCustomTabControl* TC = Make({"Short", "A rather long caption"}, 42);
  auto* Images = new TImageList(Form);
  Images->SetSize(16, 16);
  TBitmap Bitmap(16, 16);
  Bitmap.Canvas()->Brush()->SetColor(clRed);
  Bitmap.Canvas()->FillRect(TRect{0, 0, 16, 16});
  Images->Add(&Bitmap, nullptr);
  Images->Add(&Bitmap, nullptr);
  TC->SetImages(Images);
  TC->SetTabWidth(80);
  Pump();
  TcxPCCustomPainter* P = TC->Painter();
  const int Full = GetTabCaptionExtent(TC->Tabs()->Tabs(1), "A rather long caption").cx;
  P->CalculateTabContentLayout(1);
  const TRect Text = P->TabContentRects().TextRect;
  EXPECT_GT(RectWidth(Text), 0);
  EXPECT_LT(RectWidth(Text), Full) << "shortened with an ellipsis";
  EXPECT_FALSE(RectIsEmpty(P->TabContentRects().ImageRect));
  TC->SetTabWidth(30);
  P->CalculateTabContentLayout(1);
  EXPECT_TRUE(RectIsEmpty(P->TabContentRects().TextRect)) << "not even the ellipsis fits: the image alone";
  EXPECT_EQ(RectWidth(P->TabContentRects().ImageRect), 16);
}

TEST_F(PaintersTest, ADisabledCaptionIsEmbossed) {
  TcxCustomTabControl* TC = Make({"Main", "Disabled tab"}, 42);
  TC->Tabs()->Tabs(1)->SetEnabled(false);
  Pump();
  TcxPCCustomPainter* P = TC->Painter();
  P->CalculateTabContentLayout(1);
  const TRect Text = P->TabContentRects().TextRect;
  int Highlight = 0, Shadow = 0, Dark = 0;
  for (int Y = Text.top; Y <= Text.bottom; ++Y)
    for (int X = Text.left; X <= Text.right; ++X) {
      const COLORREF C = At(TC, X, Y);
      Highlight += C == Rgb(clBtnHighlight);
      Shadow += C == Rgb(clBtnShadow);
      Dark += C == Rgb(clBtnText);
    }
  EXPECT_GE(Highlight, 3);
  EXPECT_GT(Shadow, 10);
  EXPECT_EQ(Dark, 0);
  // The highlight copy lies one pixel right and down of the shadow copy.
  bool Offset = false;
  for (int Y = Text.top; Y < Text.bottom && !Offset; ++Y)
    for (int X = Text.left; X < Text.right && !Offset; ++X)
      Offset = At(TC, X, Y) == Rgb(clBtnShadow) && At(TC, X + 1, Y + 1) == Rgb(clBtnHighlight);
  EXPECT_TRUE(Offset);
}

TEST_F(PaintersTest, APressedPushButtonTabHasItsContentOnePixelLower) {
  TcxCustomTabControl* TC = Make({"One", "Two"}, 43);
  TcxPCCustomPainter* P = TC->Painter();
  ASSERT_TRUE(P->HasPushButtonTabs());
  P->CalculateTabContentLayout(1);
  const TRect Released = P->TabContentRects().TextRect;
  TC->SetTabIndex(1);
  P->CalculateTabContentLayout(1);
  const TRect Pressed = P->TabContentRects().TextRect;
  EXPECT_EQ(Pressed.top, Released.top + 1);
  EXPECT_EQ(Pressed.left, Released.left - 1) << "the offsets move with the pressed look";
}

TEST_F(PaintersTest, TheHotTrackColourDependsOnThePlatformVersion) {
  TcxCustomTabControl* TC = Make({"A"}, 9);
  struct TCase {
    DWORD Platform, Major, Minor;
    bool SystemColour;
  };
  const TCase Cases[] = {{VER_PLATFORM_WIN32_NT, 5, 1, true},
                         {VER_PLATFORM_WIN32_NT, 6, 1, false},
                         {VER_PLATFORM_WIN32_WINDOWS, 4, 10, true},
                         {VER_PLATFORM_WIN32_WINDOWS, 4, 0, false}};
  for (const TCase& C : Cases) {
    SetReportedVersion(C.Platform, C.Major, C.Minor);
    DetectHotLightColorSupport();
    EXPECT_EQ(Rgb(TC->Painter()->GetHotTrackColor()), C.SystemColour ? GetSysColor(COLOR_HOTLIGHT) : RGB(0, 0, 255))
        << C.Platform << " " << C.Major << "." << C.Minor;
  }
}

// ---- Standard painter -----------------------------------------------------------------------------

TEST_F(PaintersTest, StandardTabSizes) {
  TcxCustomTabControl* TC = Make({"", "Caption"}, 42);
  TcxPCCustomPainter* P = TC->Painter();
  EXPECT_EQ(P->CalculateTabNormalWidth(TC->Tabs()->Tabs(0)), 42) << "the minimum, not 12";
  EXPECT_EQ(P->CalculateTabNormalWidth(TC->Tabs()->Tabs(1)),
            std::max(42, 12 + int(GetTabCaptionExtent(TC->Tabs()->Tabs(1), "Caption").cx)));
  TC->SetTabWidth(30);
  EXPECT_EQ(P->CalculateTabNormalWidth(TC->Tabs()->Tabs(1)), 30);
  EXPECT_EQ(P->CalculateTabNormalHeight(), std::max(18, P->GetMaxTabTextHeight() + 8));
}

TEST_F(PaintersTest, NavigatorButtonOrder) {
  TcxCustomTabControl* TC = Make({"A"}, 42);
  auto* P = static_cast<TcxPCStandardPainter*>(TC->Painter());
  const TcxPCNavigatorButtons All{nbTopLeft, nbBottomRight, nbGoDialog, nbClose};
  EXPECT_EQ(P->GetButtonsRegionLength({}), 0);
  struct TCase {
    TcxTabPosition Position;
    TcxPCNavigatorPosition Navigator;
    std::vector<TcxPCNavigatorButton> Order;
  };
  const TCase Cases[] = {
      {tpTop, npRightTop, {nbGoDialog, nbTopLeft, nbBottomRight, nbClose}},
      {tpTop, npLeftTop, {nbClose, nbTopLeft, nbBottomRight, nbGoDialog}},
      {tpLeft, npLeftBottom, {nbGoDialog, nbTopLeft, nbBottomRight, nbClose}},
      {tpLeft, npRightTop, {nbClose, nbTopLeft, nbBottomRight, nbGoDialog}},
  };
  for (const TCase& C : Cases) {
    TC->SetTabPosition(C.Position);
    TC->SetNavigatorPosition(C.Navigator);
    std::vector<TcxPCNavigatorButton> List;
    P->GetNavigatorButtons(All, List);
    EXPECT_EQ(List, C.Order) << int(C.Position) << " " << int(C.Navigator);
  }
  // Tabs at the left with the buttons at the bottom: a column at the bottom-left.
  TC->SetTabPosition(tpLeft);
  TC->SetNavigatorPosition(npLeftBottom);
  P->CalculateButtonsPositions(All);
  const auto& Positions = P->ButtonPositions();
  ASSERT_EQ(Positions.size(), 4u);
  EXPECT_EQ(Positions[3].Bounds.bottom, TC->Height());
  EXPECT_EQ(Positions[0].Bounds.left, 0);
  for (size_t I = 1; I < 4; ++I) EXPECT_GE(Positions[I].Bounds.top, Positions[I - 1].Bounds.bottom);
  EXPECT_EQ(RectHeight(Positions[0].Bounds), 13) << "the go button on a vertical control";
}

TEST(NavigatorGlyphs, ShapesAndTheEmbossedCross) {
  lftest::Sheet S(24, 24);
  DrawNavigatorGlyph(S.Canvas, pgArrowLeft, TPoint{2, 2}, false, clBlack);
  EXPECT_TRUE(RectsEqual(S.Ink(), TRect{2, 2, 7, 11})) << "a left arrow is 5 x 9";
  lftest::Sheet Go(24, 24);
  DrawNavigatorGlyph(Go.Canvas, pgGoDialog, TPoint{2, 2}, false, clBlack);
  EXPECT_TRUE(RectsEqual(Go.Ink(), TRect{2, 2, 9, 6})) << "the go arrow is 7 x 4";
  lftest::Sheet Cross(12, 12);
  DrawNavigatorGlyph(Cross.Canvas, pgSmallClose, TPoint{1, 1}, false, clBlack);
  EXPECT_EQ(Cross.Art(TRect{1, 1, 9, 8}, clBlack),
            "##....##\n"
            ".##..##.\n"
            "..####..\n"
            "...##...\n"
            "..####..\n"
            ".##..##.\n"
            "##....##\n");
}

TEST_F(PaintersTest, ADisabledCloseCrossIsEmbossed) {
  TcxCustomTabControl* TC = Make({"A"}, 42);
  TC->SetOptions(TC->Options() + pcoCloseButton);
  TC->SetTabIndex(-1);
  Pump();
  ASSERT_EQ(TC->NavigatorButtonState(nbClose), nbsDisabled) << "no main tab";
  auto* P = static_cast<TcxPCStandardPainter*>(TC->Painter());
  const TRect B = P->ButtonPositions()[0].Bounds;
  TPoint Offset;
  P->GetButtonGlyphOffset(nbClose, Offset);
  const int X = B.left + Offset.x, Y = B.top + Offset.y;
  EXPECT_EQ(At(TC, X, Y), Rgb(clBtnShadow));
  EXPECT_EQ(At(TC, X + 8, Y + 8), Rgb(clBtnShadow));
  EXPECT_EQ(At(TC, X + 9, Y + 9), Rgb(clBtnHighlight)) << "the highlight copy one pixel lower right";
}

// ---- Slanted --------------------------------------------------------------------------------------------

TEST_F(PaintersTest, SlantedTabsWithTabHeight25) {
  TcxCustomTabControl* TC = Make({"Project", "Build", "Brelvox_Tags.XML"}, 9);
  TC->SetTabHeight(25);
  auto* P = static_cast<TcxPCSlantedPainter*>(TC->Painter());
  EXPECT_EQ(P->GetSlantWidth(), 24);
  EXPECT_EQ(P->GetTabsDistance().x, -12);
  const TRect T0 = TC->VisibleTabList()->GetTab(0)->GetBounds();
  const TRect T1 = TC->VisibleTabList()->GetTab(1)->GetBounds();
  EXPECT_EQ(T0.right - T1.left, 12) << "neighbours overlap by 12 pixels";
  // In the overlap the active tab keeps the point.
  const TPoint Overlap{T1.left + 4, T1.bottom - 3};
  TC->SetTabIndex(1);
  EXPECT_EQ(TC->VisibleIndexOfTabAt(Overlap.x, Overlap.y), 1);
  TC->SetTabIndex(0);
  EXPECT_EQ(TC->VisibleIndexOfTabAt(Overlap.x, Overlap.y), 0);
  // A point of tab 1 above its slant but left of tab 0's right edge belongs to tab 0.
  EXPECT_EQ(TC->VisibleIndexOfTabAt(T1.left + 2, T1.top + 2), 0);
}

TEST_F(PaintersTest, SlantedLinesAndFills) {
  TcxCustomTabControl* TC = Make({"Project", "Build", "Tags"}, 9);
  TC->SetTabHeight(25);
  TC->SetColor(TColor(RGB(200, 210, 220)));
  Pump();
  const TRect Main = TC->VisibleTabList()->GetTab(0)->GetBounds();
  const TRect Other = TC->VisibleTabList()->GetTab(2)->GetBounds();
  const COLORREF Border = Rgb(clBtnShadow);
  // The base line runs across the control, broken under the active tab only.
  EXPECT_EQ(At(TC, 0, Main.bottom), Border);
  EXPECT_EQ(At(TC, (Other.left + Other.right) / 2, Other.bottom), Border);
  EXPECT_EQ(At(TC, TC->Width() - 1, Main.bottom), Border);
  EXPECT_EQ(At(TC, (Main.left + Main.right) / 2 + 10, Main.bottom), RGB(200, 210, 220)) << "under the active tab";
  // The active tab: the highlight bar at the top, then a solid fill.
  const int X = Main.right - 6;
  EXPECT_EQ(At(TC, X, Main.top + 1), Rgb(clHighlight));
  EXPECT_EQ(At(TC, X, Main.top + 3), Rgb(clHighlight));
  EXPECT_EQ(At(TC, X, Main.top + 4), RGB(200, 210, 220));
  EXPECT_EQ(At(TC, X, Main.bottom - 2), RGB(200, 210, 220));
  // Other tabs: a gradient from the lightened colour to 90 percent.
  const int OX = Other.right - 4;
  EXPECT_EQ(At(TC, OX, Other.top + 1), Rgb(GradientColorAt(Other, Other.top + 1, LightenColor(TColor(RGB(200, 210, 220)), 13), false,
                                                          ScaleColorPercent(TColor(RGB(200, 210, 220)), 90))));
  EXPECT_NE(At(TC, OX, Other.top + 1), At(TC, OX, Other.bottom - 2));
  TC->SetOptions(TC->Options() - pcoGradient);
  Pump();
  EXPECT_EQ(At(TC, OX, Other.top + 1), RGB(200, 210, 220)) << "without gradients a solid fill";
  EXPECT_EQ(At(TC, OX, Other.bottom - 2), RGB(200, 210, 220));
}

TEST_F(PaintersTest, SlantedButtonColours) {
  TcxCustomTabControl* TC = Make({"A"}, 9);
  TC->SetColor(TColor(RGB(100, 120, 140)));
  auto* P = static_cast<TcxPCSlantedPainter*>(TC->Painter());
  EXPECT_EQ(Rgb(P->GetButtonColor(nbsNormal)), RGB(100, 120, 140));
  EXPECT_EQ(Rgb(P->GetButtonColor(nbsHotTrack)), Rgb(BlendColorsPercent(TColor(RGB(100, 120, 140)), clWhite, 35)));
  EXPECT_EQ(Rgb(P->GetButtonColor(nbsPressed)), Rgb(BlendColorsPercent(TColor(RGB(100, 120, 140)), clBlack, 90)));
  EXPECT_EQ(P->GetButtonGlyphColor(nbsDisabled), clBtnShadow);
  EXPECT_EQ(P->GetButtonGlyphColor(nbsHotTrack), clBtnText);
  EXPECT_TRUE(P->GetButtonDrawParams(nbClose).SmallCloseGlyph);
}

// ---- OneNote ---------------------------------------------------------------------------------------------

TEST_F(PaintersTest, OneNoteColoursFollowTheOffice2003Scheme) {
  struct TCase {
    const char16_t* Variant;  // null: no visual style
    COLORREF Border, Other, Hot;
  };
  const TCase Cases[] = {{u"NormalColor", RGB(59, 97, 156), RGB(0, 53, 154), RGB(0, 0, 128)},
                         {u"HomeStead", RGB(96, 128, 88), RGB(96, 119, 107), RGB(63, 93, 56)},
                         {u"Metallic", RGB(124, 124, 148), RGB(118, 116, 146), RGB(75, 75, 111)},
                         {nullptr, Rgb(clBtnShadow), Rgb(clBtnShadow), RGB(10, 36, 106)}};
  const std::u16string Luna = u"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles";
  for (const TCase& C : Cases) {
    lftest::SchemeScope Scheme(Luna, C.Variant ? C.Variant : u"NormalColor", C.Variant != nullptr);
    // The system colours change: the broadcast reaches the shared listener, which recomputes
    // the Office 2003 colours and tells the notifiers.
    const INT Index = COLOR_BTNFACE;
    const COLORREF Face = GetSysColor(COLOR_BTNFACE);
    ChangeSystemColors(1, &Index, &Face);
    Pump();
    const TcxPCOneNoteColors& Colors = OneNoteTabColors();
    EXPECT_EQ(Rgb(Colors.Border), C.Border);
    EXPECT_EQ(Rgb(Colors.OtherTabsOutline), C.Other);
    EXPECT_EQ(Rgb(Colors.HotTabOutline), C.Hot);
  }
}

// ---- Colours and images ------------------------------------------------------------------------------

TEST(TabColours, LightenColor) {
  struct TCase {
    COLORREF In;
    int Percent;
    COLORREF Out;
  };
  const TCase Cases[] = {
      {RGB(0, 0, 0), 13, RGB(0, 0, 0)},            // black has no brightness to raise
      {RGB(255, 255, 255), 20, RGB(255, 255, 255)}, // white stays white
      {RGB(100, 100, 100), 20, RGB(120, 120, 120)}, // a grey keeps no hue
      {RGB(212, 208, 200), 13, RGB(240, 235, 226)},
      {RGB(200, 100, 0), 10, RGB(220, 110, 0)},
  };
  for (const TCase& C : Cases) EXPECT_EQ(Rgb(LightenColor(TColor(C.In), C.Percent)), C.Out) << std::hex << C.In;
}

TEST_F(PaintersTest, WhiteAndBlackPagesDrawTheirGradients) {
  TcxPageControl* PC = MakePageControl(Form, {"White", "Black", "Grey"});
  PC->Pages(0)->SetColor(clWhite);
  PC->Pages(1)->SetColor(clBlack);
  PC->SetActivePage(PC->Pages(2));
  Pump();
  // Lightening keeps white white and black black: their gradients draw.
  const TRect White = PC->VisibleTabList()->GetTab(0)->GetBounds();
  EXPECT_EQ(At(PC, White.right - 4, White.top + 1),
            Rgb(GradientColorAt(White, White.top + 1, clWhite, false, ScaleColorPercent(clWhite, 90))));
  const TRect Black = PC->VisibleTabList()->GetTab(1)->GetBounds();
  EXPECT_EQ(At(PC, Black.right - 4, Black.top + 2), RGB(0, 0, 0));
}

TEST_F(PaintersTest, TheImageListDrawsAndReportsItsErrors) {
  TcxCustomTabControl* TC = Make({"A", "B"}, 9);
  TcxCanvas* C = TC->Canvas();
  try {
    TC->ImageList()->Draw(*C, 0, 0, true, clWhite, 0);
    ADD_FAILURE();
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "TcxPCImageList.Draw: BaseImages is not assigned");
  }
  auto* Images = new TImageList(Form);
  TBitmap Bitmap(16, 16);
  Images->Add(&Bitmap, nullptr);
  Images->Add(&Bitmap, nullptr);
  TC->SetImages(Images);
  try {
    TC->ImageList()->Draw(*C, 0, 0, true, clWhite, 5);
    ADD_FAILURE();
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "TcxPCImageList.Draw: Index (5) must be between 0 and 1");
  }
  EXPECT_EQ(TC->ImageList()->ImageRotation(), 0);
  TC->SetTabPosition(tpLeft);
  EXPECT_EQ(TC->ImageList()->ImageRotation(), 1) << "captions reading upwards: images turned the same way";
  EXPECT_EQ(TC->ImageList()->CachedImageCount(), 2);
  EXPECT_EQ(TC->ImageList()->GetRotatedImageSize().cx, 16);
  delete Images;
  EXPECT_EQ(TC->Images(), nullptr) << "a freed image list is let go";
}
