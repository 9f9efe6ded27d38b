// The Build page's progress bar after a build: its "100 %" reads over the bar's blocks, in
// the themed look and in the classic one.

#include <gtest/gtest.h>

#include "MainFormTestUtil.h"
#include "UserAtScreen.h"
#include "ui/editorset/ProgressBarTestUtil.h"
#include "ui/editorset/cxButtons.h"
#include "ui/editorset/cxCheckBoxEdit.h"
#include "ui/editorset/cxProgressBar.h"

namespace {

class MainFormBuildProgressTest : public apptest::MainFormTest {};

TEST_F(MainFormBuildProgressTest, TheFullBarsTextReadsOverItsBlocks) {
  for (TAppLook Look : {TAppLook::Themed, TAppLook::Classic}) {
    const char* Name = Look == TAppLook::Themed ? "themed" : "classic";
    CopySample("brelvox_tags.xml");
    TMainForm* F = Start(Look);
    F->AddProjectFile(CopySample("project/Lakeside.kml"), true);
    F->AddProjectFile(CopySample("project/Airfield.kml"), false);
    F->UpdateButtons();
    const std::string Out = FFolders->Path("out");
    ForceDirectories(Out);
    F->eOutputFolder->SetText(Out);
    F->cbRunSDKTools->SetChecked(false);
    F->ShowPage(F->tsBuild);
    Pump();
    apptest::TUserAtScreen::ClickControl(F->butBuild);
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
