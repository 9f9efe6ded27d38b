// Reference images of the tab styles on the headless screen: one sheet per style with tabs on
// all four sides (an active, a hot, a disabled and a highlighted tab on each; the push-button
// styles also a multi-selected tab), the focus mark on the top control, and narrow controls
// showing their navigator buttons normal, disabled, hot and pressed. With
// BX_UPDATE_REFERENCES=1 the references are rewritten.

#include "PageControlTestUtil.h"
#include "platform/gdi/Blit.h"
#include "platform/win/ScreenReference.h"
#include "ui/foundation/LookAndFeelTestUtil.h"
#include "ui/foundation/dxOffice11.h"
#include "ui/foundation/dxUxThemePlatform.h"

using namespace pctest;

namespace {

class StyleSheetTest : public PageControlTest {
protected:
  void SetUp() override {
    PageControlTest::SetUp();
    if (!std::filesystem::exists(TestFontFile())) GTEST_SKIP() << "test font missing";
  }
  void TearDown() override {
    dxSetThemeProvider(nullptr);
    PageControlTest::TearDown();
  }
  static std::unique_ptr<TBitmap> CaptureSheet(TControl* AControl) {
    UpdateScreen();
    const TPoint Origin = AControl->ClientToScreen(TPoint{0, 0});
    const int W = AControl->ClientWidth(), H = AControl->ClientHeight();
    auto Bitmap = std::make_unique<TBitmap>(W, H);
    Surface* S = GetBitmapSurface(Bitmap->Handle());
    std::vector<uint32_t> Row(static_cast<size_t>(W));
    for (int Y = 0; Y < H; ++Y) {
      for (int X = 0; X < W; ++X) Row[size_t(X)] = 0xFF000000u | ScreenPixel(Origin.x + X, Origin.y + Y);
      S->WriteRow(Y, 0, W, Row.data());
    }
    return Bitmap;
  }
  // A tab control showing the states: "Active", "Hot", "Off" (disabled), "Mark" (highlighted),
  // and with multi-selection "Sel" (selected).
  TcxCustomTabControl* StatesControl(TForm* AForm, int AStyle, TcxTabPosition APosition, int X, int Y, int W,
                                     int H) {
    TcxCustomTabControl* TC = MakeTabControl(AForm, {"Active", "Hot", "Off", "Mark", "Sel"}, AStyle);
    TC->SetBounds(X, Y, W, H);
    TC->SetTabPosition(APosition);
    TC->SetHotTrack(true);
    TC->Tabs()->Tabs(2)->SetEnabled(false);
    TC->Tabs()->Tabs(3)->SetHighlighted(true);
    if (TC->Painter()->AllowsMultiSelect()) TC->Tabs()->Tabs(4)->SetSelected(true);
    TC->SetTabIndex(0);
    return TC;
  }
  // The screen point in the middle of a control's navigator button.
  static TPoint NavigatorButtonCentre(TcxCustomTabControl* AControl, TcxPCNavigatorButton AButton) {
    auto* Painter = dynamic_cast<TcxPCStandardPainter*>(AControl->Painter());
    if (Painter)
      for (const auto& B : Painter->ButtonPositions())
        if (B.Button == AButton)
          return AControl->ClientToScreen(
              TPoint{(B.Bounds.left + B.Bounds.right) / 2, (B.Bounds.top + B.Bounds.bottom) / 2});
    ADD_FAILURE() << "no such navigator button";
    return TPoint{0, 0};
  }
  // The sheet of a style: the four sides (the controls at the bottom and at the right with the
  // page frame asked for), and three narrow controls showing their navigator buttons, the mouse
  // over the second one's right arrow and held down on the third one's. One mouse cannot do
  // both at once: the sheet is taken with the mouse over the second, and the third control's
  // part is taken while the button is held (the press scrolls once; the repeat timer runs on
  // the test clock, which does not move, so it never fires).
  void Sheet(int AStyle, const std::string& AName, bool ANative = false) {
    TForm* Form = MakeForm(0, 0, 600, 470);
    std::vector<TcxCustomTabControl*> Controls{
        StatesControl(Form, AStyle, tpTop, 8, 8, 290, 130), StatesControl(Form, AStyle, tpBottom, 304, 8, 290, 130),
        StatesControl(Form, AStyle, tpLeft, 8, 146, 290, 210),
        StatesControl(Form, AStyle, tpRight, 304, 146, 290, 210)};
    Controls[1]->SetShowFrame(true);
    Controls[3]->SetShowFrame(true);
    TcxCustomTabControl* Narrow = MakeTabControl(Form, {"One", "Two", "Three", "Four", "Five", "Six"}, AStyle);
    Narrow->SetBounds(8, 364, 200, 66);
    Narrow->SetTabIndex(1);
    TcxCustomTabControl* Hot = MakeTabControl(Form, {"One", "Two", "Three", "Four", "Five", "Six"}, AStyle);
    Hot->SetBounds(216, 364, 200, 66);
    Hot->SetShowFrame(true);
    Hot->SetHotTrack(true);
    Hot->SetTabPosition(tpBottom);
    Hot->SetTabIndex(0);
    TcxCustomTabControl* Held = MakeTabControl(Form, {"One", "Two", "Three", "Four", "Five", "Six"}, AStyle);
    Held->SetBounds(424, 364, 168, 66);
    Held->SetTabIndex(0);
    Controls.push_back(Narrow);
    Controls.push_back(Hot);
    Controls.push_back(Held);
    for (TcxCustomTabControl* C : Controls) C->LookAndFeel()->SetNativeStyle(ANative);
    Form->Show();
    Controls[0]->SetFocus();
    for (int I = 0; I < 4; ++I) Controls[size_t(I)]->Tabs()->SetHotTab(1);
    Pump();
    ASSERT_FALSE(Narrow->NavigatorButtons().Empty()) << "narrow enough for the arrows";
    ASSERT_FALSE(Held->NavigatorButtons().Empty()) << "narrow enough for the arrows";
    // The third control's right arrow held down.
    const TPoint Press = NavigatorButtonCentre(Held, nbBottomRight);
    InjectMouseMove(Press.x, Press.y);
    Pump();
    InjectMouseButton(0, true);
    Pump();
    EXPECT_EQ(Held->NavigatorButtonState(nbBottomRight), nbsPressed);
    EXPECT_EQ(Held->FirstVisibleTab(), 1) << "the press scrolls once";
    auto HeldImage = CaptureSheet(Form);
    InjectMouseButton(0, false);
    Pump();
    EXPECT_EQ(Held->FirstVisibleTab(), 1) << "the repeat timer never fired";
    // The press took the focus; the focus mark belongs on the top control.
    Controls[0]->SetFocus();
    // The mouse over the second control's right arrow.
    const TPoint P = NavigatorButtonCentre(Hot, nbBottomRight);
    InjectMouseMove(P.x - 30, P.y - 30);
    Pump();
    InjectMouseMove(P.x, P.y);
    Pump();
    EXPECT_EQ(Hot->NavigatorButtonState(nbBottomRight), nbsHotTrack);
    auto Image = CaptureSheet(Form);
    // The held control's part as it was while the button was down.
    BitBlt(Image->Canvas()->Handle(), Held->Left(), Held->Top(), Held->Width(), Held->Height(),
           HeldImage->Canvas()->Handle(), Held->Left(), Held->Top(), SRCCOPY);
    ExpectBitmapMatchesReference(Image->Handle(), "tests/ui/pagecontrol", "ui_pagecontrol", AName);
    FForms.clear();
  }
};

}  // namespace

TEST_F(StyleSheetTest, Tabs) { Sheet(1, "cxPCStyleTabs"); }
TEST_F(StyleSheetTest, Buttons) { Sheet(2, "cxPCStyleButtons"); }
TEST_F(StyleSheetTest, FlatButtons) { Sheet(3, "cxPCStyleFlatButtons"); }
TEST_F(StyleSheetTest, ExtraFlat) { Sheet(5, "cxPCStyleExtraFlat"); }
TEST_F(StyleSheetTest, UltraFlat) { Sheet(6, "cxPCStyleUltraFlat"); }
TEST_F(StyleSheetTest, Flat) { Sheet(7, "cxPCStyleFlat"); }
TEST_F(StyleSheetTest, Office11WithoutAScheme) {
  RecalcOffice11Colors();
  Sheet(8, "cxPCStyleOffice11");
}
TEST_F(StyleSheetTest, Office11InTheBlueScheme) {
  lftest::SchemeScope Blue(u"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", u"NormalColor");
  ASSERT_EQ(CurrentOffice11Scheme(), dxOffice11SchemeBlue);
  Sheet(8, "cxPCStyleOffice11Blue");
}
// Native style asked for while visual styles are off: the classic drawing, pixel for pixel.
TEST_F(StyleSheetTest, TabsAndFlatWithNativeStyleButNoVisualStyles) {
  UxTheme::SetVisualStylesEnabled(false);
  dxSetThemeProvider(nullptr);
  Sheet(1, "cxPCStyleTabs", true);
  Sheet(7, "cxPCStyleFlat", true);
}
TEST_F(StyleSheetTest, TabsAndFlatNativelyThemed) {
  UxTheme::SetVisualStylesEnabled(true);
  dxInstallPlatformThemeProvider();
  Sheet(1, "cxPCStyleTabsNative", true);
  Sheet(7, "cxPCStyleFlatNative", true);
}

// Turned tabs at the left and three rows with ScrollOpposite, one style per family: Tabs,
// Buttons, UltraFlat.
TEST_F(StyleSheetTest, TurnedTabsAndThreeRowsPerFamily) {
  TForm* Form = MakeForm(0, 0, 640, 470);
  int X = 8;
  for (int Style : {1, 2, 6}) {
    TcxCustomTabControl* Turned = MakeTabControl(Form, {"Alpha", "Beta", "Gamma"}, Style);
    Turned->SetBounds(X, 8, 200, 150);
    Turned->SetTabPosition(tpLeft);
    Turned->SetRotate(true);
    Turned->SetTabIndex(1);
    TcxCustomTabControl* Rows =
        MakeTabControl(Form, {"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"}, Style);
    Rows->SetBounds(X, 166, 200, 260);
    Rows->SetTabWidth(60);
    Rows->SetMultiLine(true);
    Rows->SetScrollOpposite(true);
    Rows->SetTabIndex(4);
    X += 208;
  }
  Form->Show();
  Pump();
  auto Image = CaptureSheet(Form);
  ExpectBitmapMatchesReference(Image->Handle(), "tests/ui/pagecontrol", "ui_pagecontrol", "cxPCStyleRowsAndTurns");
}
