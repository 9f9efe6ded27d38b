// The main window's look: themed by default, classic by the setting or for one run, and
// swapped while the program runs when visual styles are switched.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainFormTestUtil.h"
#include "app/uMainFormInternal.h"
#include "app/uQor_XMLTreelist.h"
#include "platform/controls/UxTheme.h"
#include "platform/rtl/SettingsStore.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/ScreenReference.h"
#include "ui/bars/dxBarManager.h"
#include "ui/editorset/cxCheckBoxEdit.h"
#include "ui/editorset/cxSplitter.h"
#include "ui/foundation/cxLookAndFeelPainters.h"
#include "ui/grids/cxTL.h"
#include "ui/grids/cxVGrid.h"

namespace {

using apptest::MainFormTest;

// Every pixel of the screen as it shows.
std::vector<uint32_t> ScreenPixels() {
  std::vector<uint32_t> Pixels;
  Pixels.reserve(size_t(kAppScreenWidth) * kAppScreenHeight);
  for (int Y = 0; Y < kAppScreenHeight; ++Y)
    for (int X = 0; X < kAppScreenWidth; ++X) Pixels.push_back(ScreenPixel(X, Y));
  return Pixels;
}

// How two screens differ: the number of pixels and the first of them ("" when equal).
std::string ScreenDifference(const std::vector<uint32_t>& A, const std::vector<uint32_t>& B) {
  size_t Count = 0, First = 0;
  for (size_t I = 0; I < A.size() && I < B.size(); ++I)
    if (A[I] != B[I] && Count++ == 0) First = I;
  if (Count == 0) return "";
  return std::to_string(Count) + " pixels differ, the first at " + std::to_string(First % kAppScreenWidth) + "," +
         std::to_string(First / kAppScreenWidth);
}

class MainFormLookTest : public MainFormTest {
protected:
  // Stores the setting as the user's settings store holds it; -1 removes it.
  static void StoreSetting(int AValue) {
    TSettingsStore Store;
    Store.OpenKey("\\Software\\Brelvox\\Appearance", true);
    if (AValue < 0) Store.DeleteValue("VisualStyles");
    else Store.WriteInteger("VisualStyles", AValue);
  }
  static int StoredSetting() {
    TSettingsStore Store;
    if (!Store.OpenKeyReadOnly("\\Software\\Brelvox\\Appearance") || !Store.ValueExists("VisualStyles")) return -1;
    return Store.ReadInteger("VisualStyles");
  }
  // The painters of the window: the menu's and the KML tree's (the screen shows the rest).
  static void ExpectThemed(TMainForm* F, bool AThemed) {
    EXPECT_EQ(F->dxBarManager1->GetRealStyle(), AThemed ? bmsXP : bmsFlat);
    const TcxLookAndFeelPainterClass Expected =
        AThemed ? static_cast<TcxLookAndFeelPainterClass>(TcxWinXPLookAndFeelPainter::Instance())
                : static_cast<TcxLookAndFeelPainterClass>(TcxUltraFlatLookAndFeelPainter::Instance());
    // The trees, the project list and the property grid through the form's controller.
    EXPECT_EQ(F->tlKML1->TreeList()->LookAndFeel()->GetPainter(), Expected);
    EXPECT_EQ(F->tlProject->LookAndFeel()->GetPainter(), Expected);
    EXPECT_EQ(F->vgProperties->LookAndFeel()->GetPainter(), Expected);
    EXPECT_EQ(bx_app::PageTabsDrawNative(F->tsBuild), AThemed);
    EXPECT_EQ(bx_app::PageTabsDrawNative(F->tsVertices), AThemed);
  }
};

TEST_F(MainFormLookTest, TheSettingChoosesTheLookAndClassicOverridesItForOneRun) {
  const struct {
    int Stored;  // -1: no setting
    TAppLook Look;
    bool Themed;
  } Cases[] = {
      {-1, TAppLook::Setting, true},  {1, TAppLook::Setting, true},  {0, TAppLook::Setting, false},
      {-1, TAppLook::Classic, false}, {1, TAppLook::Classic, false}, {0, TAppLook::Themed, true},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Stored) + " " + std::to_string(int(C.Look)));
    StoreSetting(C.Stored);
    const bool Before = UxTheme::VisualStylesEnabled();
    TMainForm* F = Start(C.Look);
    ExpectThemed(F, C.Themed);
    Stop();
    // A look for one run leaves the setting as it was, and the run's end the visual styles.
    EXPECT_EQ(StoredSetting(), C.Stored);
    EXPECT_EQ(UxTheme::VisualStylesEnabled(), Before);
  }
}

// Switching visual styles while the window is up swaps the painters and draws the window in
// the other look, the same as a start in that look.
TEST_F(MainFormLookTest, SwitchingVisualStylesAtRunTimeRedrawsInTheOtherLook) {
  // A project with a file open, so that the KML tree shows rows, folders and expand buttons.
  CopySample("brelvox_tags.xml");
  const std::string Lakeside = CopySample("project/Lakeside.kml");
  ForceDirectories(FFolders->Path("config"));
  WriteFileText(FFolders->ConfigFile("Brelvox.INI"), "[Options]\nRunSDKTools=0\n[KMLFiles]\nKMLFILE_001=" + Lakeside + "\n");
  // Every page as a start in either look shows it (each taken twice after a start, so that the
  // focus has the same past): the project list's focused row with its inactive selection, the
  // tags page's columns fitted to the look's metrics.
  auto Shoot = [&](TMainForm* F) {
    std::vector<std::vector<uint32_t>> Pages;
    for (TcxTabSheet* Page : {F->tsProject, F->tsBuild, F->tsOptions}) {
      F->ShowPage(Page);
      Pump();
      Pages.push_back(ScreenPixels());
    }
    F->ShowPage(F->tsProject);
    Pump();
    return Pages;
  };
  TMainForm* F = Start(TAppLook::Themed);
  ExpectThemed(F, true);
  Shoot(F);
  const auto Themed = Shoot(F);
  Stop();
  F = Start(TAppLook::Classic);
  Shoot(F);
  const auto Classic = Shoot(F);
  for (size_t I = 0; I < Themed.size(); ++I) EXPECT_NE(ScreenDifference(Themed[I], Classic[I]), "") << "page " << I;

  UxTheme::SetVisualStylesEnabledForSession(true);
  Pump();
  ExpectThemed(F, true);
  const auto SwitchedOn = Shoot(F);
  for (size_t I = 0; I < Themed.size(); ++I)
    EXPECT_EQ(ScreenDifference(SwitchedOn[I], Themed[I]), "") << "switched on, page " << I << " against a themed start";
  UxTheme::SetVisualStylesEnabledForSession(false);
  Pump();
  ExpectThemed(F, false);
  const auto SwitchedOff = Shoot(F);
  for (size_t I = 0; I < Classic.size(); ++I)
    EXPECT_EQ(ScreenDifference(SwitchedOff[I], Classic[I]), "") << "switched off, page " << I << " against a classic start";
}

// Themed, the splitter beside the KML tree shows its parent's background, the colour it has
// in the classic look too (it was drawn black).
TEST_F(MainFormLookTest, TheThemedSplitterShowsItsParentsBackground) {
  TMainForm* F = Start(TAppLook::Themed);
  Pump();
  TcxSplitter* S = F->cxSplitter2;
  ASSERT_TRUE(S->Visible());
  const TPoint TopLeft = S->ClientToScreen(TPoint{0, 0});
  ASSERT_TRUE(S->ParentColor());
  const uint32_t Rgb = ColorToRGB(S->Color());  // 0x00BBGGRR, as the classic look fills it
  const uint32_t Face = ((Rgb & 0xFF) << 16) | (Rgb & 0xFF00) | ((Rgb >> 16) & 0xFF);
  int Wrong = 0;
  for (int Y = 0; Y < S->Height(); ++Y)
    for (int X = 0; X < S->Width(); ++X)
      if ((ScreenPixel(TopLeft.x + X, TopLeft.y + Y) & 0xFFFFFFu) != Face) ++Wrong;
  EXPECT_EQ(Wrong, 0) << "pixels of the splitter that are not its parent's colour";
}

// The first and last rows of R holding ink (a pixel whose channels are all below 110), found
// by APixel; {-1, -1} without ink.
template <class TPixel>
std::pair<int, int> InkRows(const TRect& R, TPixel APixel) {
  std::pair<int, int> Rows{-1, -1};
  for (int Y = R.top; Y < R.bottom; ++Y)
    for (int X = R.left; X < R.right; ++X) {
      const uint32_t C = APixel(X, Y);
      if (((C >> 16) & 0xFF) < 110 && ((C >> 8) & 0xFF) < 110 && (C & 0xFF) < 110) {
        if (Rows.first < 0) Rows.first = Y;
        Rows.second = Y;
        break;
      }
    }
  return Rows;
}

// The Build page's option boxes show their whole captions, descenders included ("polygon",
// "generated", "scenery"), in both looks and on a small screen: the caption's ink is as high on
// the screen as when it is drawn alone, unclipped, in the box's font.
TEST_F(MainFormLookTest, TheOptionBoxesShowTheirCaptionsWithTheirDescenders) {
  CopySample("brelvox_tags.xml");
  const struct {
    const char* Name;
    TAppLook Look;
    int Width, Height;
  } Cases[] = {
      {"themed", TAppLook::Themed, kAppScreenWidth, kAppScreenHeight},
      {"classic", TAppLook::Classic, kAppScreenWidth, kAppScreenHeight},
      {"themed at 800 x 600", TAppLook::Themed, 800, 600},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TMainForm* F = Start(C.Look);
    ResizeScreen(C.Width, C.Height);
    F->ShowPage(F->tsBuild);
    Pump();
    UpdateScreen();
    for (TcxCheckBox* Box : {F->cbAutoReverse, F->cbRunSDKTools, F->cbCopyToFSX}) {
      SCOPED_TRACE(Box->Caption());
      ASSERT_TRUE(Box->Enabled());
      TcxCustomCheckBoxViewInfo* V = Box->ViewInfo();
      ASSERT_TRUE(V && V->Font);
      // The caption's part of the box, on the screen.
      const TPoint Origin = Box->ClientToScreen(TPoint{0, 0});
      const TRect OnScreen{Origin.x + V->TextRect.left, Origin.y, Origin.x + Box->Width(), Origin.y + Box->Height()};
      const std::pair<int, int> Shown = InkRows(OnScreen, [](int X, int Y) { return ScreenPixel(X, Y); });
      // The caption alone.
      TBitmap Alone(600, 60);
      TCanvas* Canvas = Alone.Canvas();
      Canvas->Brush()->SetColor(clWhite);
      Canvas->FillRect(TRect{0, 0, 600, 60});
      Canvas->Font()->Assign(V->Font);
      Canvas->TextOut(10, 10, Box->Caption());
      const std::pair<int, int> Whole =
          InkRows(TRect{0, 0, 600, 60}, [&](int X, int Y) { return uint32_t(ColorToRGB(Canvas->Pixels(X, Y))); });
      ASSERT_GE(Whole.first, 0);
      ASSERT_GE(Shown.first, 0);
      EXPECT_EQ(Shown.second - Shown.first, Whole.second - Whole.first)
          << "ink rows " << Shown.first << ".." << Shown.second << " of the box at " << Origin.y << ", "
          << Box->Height() << " high";
    }
    Stop();
  }
}

}  // namespace
