#include <gtest/gtest.h>

#include "platform/vcl/FileCtrl.h"
#include "platform/vcl/Forms.h"
#include "VclTestUtil.h"

namespace {

class FileCtrlTest : public VclTest {};

TEST_F(FileCtrlTest, MinimizeNameCutsFoldersFromTheLeft) {
  TForm* F = MakeForm();
  TCanvas* C = F->Canvas();
  const String Path = "/home/anna/projects/2024/report";
  const int Full = C->TextWidth(Path);
  struct TCase {
    int Width;
    String Expected;
  } Cases[] = {
      {Full, Path},
      {Full - 1, "/\xE2\x80\xA6/anna/projects/2024/report"},
      {C->TextWidth("/\xE2\x80\xA6/2024/report"), "/\xE2\x80\xA6/2024/report"},
      {C->TextWidth("/\xE2\x80\xA6/report"), "/\xE2\x80\xA6/report"},
      {C->TextWidth("\xE2\x80\xA6/report"), "\xE2\x80\xA6/report"},
      {1, "report"},  // the name stays whatever the width
  };
  for (const TCase& T : Cases) EXPECT_EQ(MinimizeName(Path, C, T.Width), T.Expected) << T.Width;
  EXPECT_EQ(MinimizeName("report", C, 1), "report");
  EXPECT_EQ(MinimizeName("/", C, 1), "/");
  EXPECT_EQ(MinimizeName("", C, 1), "");
}

TEST_F(FileCtrlTest, PopupModeAutoStaysInFrontOfTheActiveForm) {
  TForm* Main = MakeForm(10, 10, 300, 200);
  Main->Show();
  Main->SetFocus();
  ProcessMessages();
  ASSERT_EQ(Screen().ActiveForm(), Main);
  TForm* Auto = MakeForm(20, 20, 100, 100);
  Auto->SetPopupMode(pmAuto);
  Auto->HandleNeeded();
  EXPECT_EQ(GetWindow(Auto->Handle(), GW_OWNER), Main->Handle());
  TForm* Plain = MakeForm(30, 30, 100, 100);
  Plain->HandleNeeded();
  EXPECT_EQ(GetWindow(Plain->Handle(), GW_OWNER), nullptr);
  TForm* Explicit = MakeForm(40, 40, 100, 100);
  Explicit->SetPopupParent(Auto);
  EXPECT_EQ(Explicit->PopupMode(), pmExplicit);
  Explicit->HandleNeeded();
  EXPECT_EQ(GetWindow(Explicit->Handle(), GW_OWNER), Auto->Handle());
}

}  // namespace
