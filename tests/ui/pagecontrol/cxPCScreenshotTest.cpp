// Reference images of page controls on the headless screen: the main window's page controls
// (cxPageControl1 with visual styles and native style on and off, pcKMLItem at the bottom with
// a hot, a disabled and a focused tab and its arrows), and a sheet of other shapes (tabs at the
// left turned and not, cut corners at both ends, three rows with ScrollOpposite, OneNote).
// With BX_UPDATE_REFERENCES=1 the references are rewritten; a difference leaves the capture in
// the test output.

#include "PageControlTestUtil.h"
#include "platform/win/ScreenReference.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/foundation/dxUxThemePlatform.h"

using namespace pctest;

namespace {

class ScreenshotTest : public PageControlTest {
protected:
  void SetUp() override {
    PageControlTest::SetUp();
    if (!std::filesystem::exists(TestFontFile())) GTEST_SKIP() << "test font missing";
  }
  void TearDown() override {
    dxSetThemeProvider(nullptr);
    PageControlTest::TearDown();
  }
  // The control as the screen shows it.
  static std::unique_ptr<TBitmap> Capture(TControl* AControl) {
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
  static void ExpectMatchesReference(TBitmap& ABitmap, const std::string& AName) {
    ExpectBitmapMatchesReference(ABitmap.Handle(), "tests/ui/pagecontrol", "ui_pagecontrol", AName);
  }
  TcxTabSheet* AddPage(TcxPageControl* APC, const char* ACaption) {
    auto* Page = new TcxTabSheet(APC->Owner());
    Page->SetCaption(ACaption);
    Page->SetPageControl(APC);
    return Page;
  }
};

}  // namespace

TEST_F(ScreenshotTest, MainWindowPageControlLooksTheSameWithAndWithoutVisualStyles) {
  for (bool Native : {false, true}) {
    SCOPED_TRACE(Native);
    UxTheme::SetVisualStylesEnabled(Native);
    if (Native) dxInstallPlatformThemeProvider();
    else dxSetThemeProvider(nullptr);
    TForm* Form = MakeForm(10, 10, 480, 300);
    auto* PC = new TcxPageControl(Form);
    PC->SetParent(Form);
    PC->SetAlign(alClient);
    PC->SetTabHeight(25);
    PC->LookAndFeel()->SetNativeStyle(Native);
    PC->SetStyle(9);
    for (const char* Caption : {"Project", "Build", "Brelvox_Tags.XML"}) AddPage(PC, Caption);
    auto* Inner = new TcxPageControl(Form);
    Inner->SetParent(PC->Pages(0));
    Inner->SetBounds(150, 10, 300, 200);
    Inner->SetTabPosition(tpBottom);
    Inner->SetStyle(9);
    for (const char* Caption : {"Properties", "Vertices", "XML", "Shape"}) AddPage(Inner, Caption);
    Form->Show();
    Pump();
    auto Image = Capture(PC);
    ExpectMatchesReference(*Image, "cxPageControl1");
    FForms.clear();
  }
}

TEST_F(ScreenshotTest, KMLItemTabsAtTheBottom) {
  TForm* Form = MakeForm(10, 10, 320, 220);
  auto* PC = new TcxPageControl(Form);
  PC->SetParent(Form);
  PC->SetBounds(8, 8, 200, 150);
  PC->SetTabPosition(tpBottom);
  PC->SetStyle(9);
  PC->SetHotTrack(true);
  for (const char* Caption : {"Properties", "Vertices", "XML", "Shape"}) AddPage(PC, Caption);
  PC->Pages(2)->SetEnabled(false);
  Form->Show();
  PC->SetFocus();
  Pump();
  ASSERT_TRUE(PC->NavigatorButtons().Contains(nbBottomRight)) << "narrow enough for the arrows";
  const TPoint Hot = TabCentre(PC, 1);
  InjectMouseMove(Hot.x, Hot.y);
  Pump();
  ASSERT_EQ(PC->HotTabVisibleIndex(), 1);
  auto Image = Capture(PC);
  ExpectMatchesReference(*Image, "pcKMLItem");
}

TEST_F(ScreenshotTest, ShapesSheet) {
  TForm* Form = MakeForm(0, 0, 760, 580);
  auto Make = [&](int X, int Y, int W, int H, std::vector<const char*> Captions) {
    auto* PC = new TcxPageControl(Form);
    PC->SetParent(Form);
    PC->SetBounds(X, Y, W, H);
    PC->SetStyle(9);
    for (const char* Caption : Captions) AddPage(PC, Caption);
    return PC;
  };
  // Tabs at the left with upward captions, and turned so that captions read across.
  TcxPageControl* Left = Make(8, 8, 180, 250, {"Alpha", "Beta", "Gamma"});
  Left->SetTabPosition(tpLeft);
  TcxPageControl* Rotated = Make(196, 8, 200, 250, {"Alpha", "Beta", "Gamma"});
  Rotated->SetTabPosition(tpLeft);
  Rotated->SetRotate(true);
  // Cut corners at both ends.
  TcxPageControl* Cut = Make(404, 8, 340, 120, {"North", "East", "South", "West"});
  Cut->TabSlants()->SetKind(skCutCorner);
  Cut->TabSlants()->SetPositions({spLeft, spRight});
  Cut->SetActivePage(Cut->Pages(1));
  // Three rows with ScrollOpposite: the rows behind the active one below the page.
  TcxPageControl* Rows = Make(8, 270, 300, 260, {"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"});
  Rows->SetTabWidth(100);
  Rows->SetMultiLine(true);
  Rows->SetScrollOpposite(true);
  Rows->SetActivePage(Rows->Pages(4));
  // OneNote.
  TcxPageControl* OneNote = Make(404, 140, 340, 150, {"Notes", "Ideas", "Plans"});
  OneNote->SetStyle(10);
  OneNote->SetActivePage(OneNote->Pages(1));
  Form->Show();
  Pump();
  ASSERT_EQ(Rows->RowCount(), 3);
  auto Image = Capture(Form);
  ExpectMatchesReference(*Image, "cxPCShapes");
}
