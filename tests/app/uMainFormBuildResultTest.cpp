// How a build ends on the Build page: the progress bar drawn full with its "100 %" readable over
// its blocks, the summary's icon telling a build with errors from one without, and the log's last
// line saying how the build ended.

#include <gtest/gtest.h>

#include <filesystem>

#include "MainFormTestUtil.h"
#include "UserAtScreen.h"
#include "platform/win/Screen.h"
#include "ui/editors/cxTextEdit.h"
#include "ui/editorset/ProgressBarTestUtil.h"
#include "ui/editorset/cxButtons.h"
#include "ui/editorset/cxCheckBoxEdit.h"
#include "ui/editorset/cxProgressBar.h"

namespace {

using U = apptest::TUserAtScreen;

class MainFormBuildResultTest : public apptest::MainFormTest {
protected:
  // The main window on the Build page with the sample project (and AExtra after it), the
  // output folder set and the tools off.
  TMainForm* StartProject(const std::vector<std::string>& AExtra = {}, TAppLook ALook = TAppLook::Classic) {
    CopySample("brelvox_tags.xml");
    TMainForm* F = Start(ALook);
    F->AddProjectFile(CopySample("project/Lakeside.kml"), true);
    F->AddProjectFile(CopySample("project/Airfield.kml"), false);
    for (const std::string& File : AExtra) F->AddProjectFile(File, false);
    F->UpdateButtons();
    const std::string Out = FFolders->Path("out");
    ForceDirectories(Out);
    F->eOutputFolder->SetText(Out);
    F->cbRunSDKTools->SetChecked(false);
    F->ShowPage(F->tsBuild);
    Pump();
    return F;
  }
  // The pixels of a row through the middle of the progress bar's inner area.
  static std::vector<uint32_t> BarRow(TcxProgressBar* ABar) {
    const TPoint TopLeft = ABar->ClientToScreen(TPoint{0, 0});
    const int Y = TopLeft.y + ABar->Height() / 2;
    std::vector<uint32_t> Row;
    for (int X = TopLeft.x + 4; X < TopLeft.x + ABar->Width() - 4; ++X) Row.push_back(ScreenPixel(X, Y));
    return Row;
  }
  // Of the columns in each tenth of the bar, the share that differ from the empty bar's row:
  // the drawn segments (the gaps between them and the text aside).
  static std::vector<double> DrawnByTenths(const std::vector<uint32_t>& AEmpty, const std::vector<uint32_t>& ANow) {
    std::vector<double> Shares;
    const size_t N = AEmpty.size();
    for (size_t T = 0; T < 10; ++T) {
      size_t Differ = 0, Count = 0;
      for (size_t X = T * N / 10; X < (T + 1) * N / 10; ++X, ++Count)
        if (ANow[X] != AEmpty[X]) ++Differ;
      Shares.push_back(Count ? double(Differ) / double(Count) : 0);
    }
    return Shares;
  }
};

// After a build without errors the bar is drawn all the way (not only its position set), and
// the summary has the information icon.
TEST_F(MainFormBuildResultTest, TheBarIsDrawnFullAfterTheBuildAndTheSummaryInforms) {
  TMainForm* F = StartProject();
  const std::vector<uint32_t> Empty = BarRow(F->ProgressBar);
  U::ClickControl(F->butBuild);
  Pump();
  ASSERT_FALSE(Shown().empty());
  EXPECT_EQ(Shown().back(), "Build completed");
  EXPECT_EQ(FAnswers.Requests.back().Flags & MB_ICONMASK, UINT(MB_ICONINFORMATION));
  EXPECT_DOUBLE_EQ(F->ProgressBar->Position(), 100);
  Pump();
  // Every tenth of the bar, the last one too, shows its segments.
  const std::vector<double> Tenths = DrawnByTenths(Empty, BarRow(F->ProgressBar));
  for (size_t T = 0; T < Tenths.size(); ++T) EXPECT_GT(Tenths[T], 0.3) << "tenth " << T;
}

// A build with a file that fails ends with the warning icon, and the log's last line counts
// the errors.
TEST_F(MainFormBuildResultTest, ABuildWithErrorsEndsWithTheWarningIcon) {
  const std::string Broken = FFolders->Path("Broken.kml");
  WriteFileText(Broken, "<kml><Document><Placemark>");
  TMainForm* F = StartProject({Broken});
  U::ClickControl(F->butBuild);
  Pump();
  ASSERT_FALSE(Shown().empty());
  EXPECT_EQ(Shown().back(), "Build completed with 1 error(s)");
  EXPECT_EQ(FAnswers.Requests.back().Flags & MB_ICONMASK, UINT(MB_ICONWARNING));
  EXPECT_EQ(F->BuildLog().back(), "Build completed with 1 error(s)");
}

// A build whose batch file cannot run (wine missing, or the batch failing to start): the error
// box as before, and the log ends with a line saying the build failed.
TEST_F(MainFormBuildResultTest, TheLogEndsWithHowTheBuildEndedWhenTheBatchCannotRun) {
  TMainForm* F = StartProject();
  F->cbRunSDKTools->SetChecked(true);
  // A PATH without wine: the batch file cannot be started.
  const std::string OldPath = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", FFolders->Path("nothing-here").c_str(), 1);
  U::ClickControl(F->butBuild);
  Pump();
  setenv("PATH", OldPath.c_str(), 1);
  ASSERT_FALSE(Shown().empty());
  EXPECT_NE(Shown().back().find("Run_SDK_Tools.bat"), std::string::npos) << Shown().back();
  EXPECT_EQ(FAnswers.Requests.back().Flags & MB_ICONMASK, UINT(MB_ICONSTOP));
  const std::vector<String> Log = F->BuildLog();
  ASSERT_GE(Log.size(), 3u);
  EXPECT_EQ(Log[Log.size() - 3], "Running Run_SDK_Tools.bat");
  EXPECT_EQ(Log[Log.size() - 2].rfind("  *** Error: Error running program: ", 0), 0u) << Log[Log.size() - 2];
  EXPECT_NE(Log[Log.size() - 2].find("wine, which is not installed"), std::string::npos) << Log[Log.size() - 2];
  EXPECT_EQ(Log.back(), "Build failed with 1 error(s)");
  EXPECT_TRUE(F->Enabled());
  EXPECT_DOUBLE_EQ(F->ProgressBar->Position(), 100);
}


TEST_F(MainFormBuildResultTest, TheFullBarsTextReadsOverItsBlocks) {
  for (TAppLook Look : {TAppLook::Themed, TAppLook::Classic}) {
    const char* Name = Look == TAppLook::Themed ? "themed" : "classic";
    TMainForm* F = StartProject({}, Look);
    U::ClickControl(F->butBuild);
    Pump();
    ASSERT_FALSE(Shown().empty()) << Name;
    EXPECT_EQ(Shown().back(), "Build completed") << Name;
    ASSERT_DOUBLE_EQ(F->ProgressBar->Position(), 100) << Name;
    const pbtest::TBarText T = pbtest::ReadBarText(F->ProgressBar, [this] { Pump(); });
    EXPECT_EQ(T.Glyphs[0], 0) << Name;
    EXPECT_GT(T.Glyphs[1], 0) << Name;
    EXPECT_TRUE(T.Reads(1)) << Name << ": " << T.Readable[1] << " of " << T.Glyphs[1] << " pixels stand out";
    Stop();
  }
}

}  // namespace
