#include <filesystem>
#include <fstream>

#include "VclTestUtil.h"
#include "platform/rtl/Lists.h"
#include "platform/vcl/DialogsFile.h"

namespace {

namespace fs = std::filesystem;

class DialogsFileTest : public VclTest {
protected:
  void SetUp() override {
    VclTest::SetUp();
    FFiles = std::make_unique<TModalResponderScope>(Files);
    Dir = (fs::path(BX_TEST_OUTPUT_DIR) / "dialogsfile").string();
    fs::remove_all(Dir);
    fs::create_directories(Dir);
  }
  void TearDown() override {
    FFiles.reset();
    VclTest::TearDown();
  }
  void Touch(const std::string& name) { std::ofstream(fs::path(Dir) / name) << "x"; }
  std::string In(const std::string& name) const { return (fs::path(Dir) / name).string(); }
  static TFileDialogAnswer Chose(std::vector<std::string> names, int filter = 0) {
    return TFileDialogAnswer{true, std::move(names), filter};
  }

  TScriptedFileResponder Files;
  std::unique_ptr<TModalResponderScope> FFiles;
  std::string Dir;
};

TEST_F(DialogsFileTest, OpenAsksTheResponderAndChecksTheAnswer) {
  TOpenDialog d(nullptr);
  d.SetInitialDir(Dir);
  d.SetFilter("Placemarks|*.kml|All files|*.*");
  d.SetDefaultExt(".kml");
  d.SetFileName("start.kml");
  d.SetOptions(d.Options() + ofFileMustExist);
  Files.FileAnswers = {Chose({"track"}), TFileDialogAnswer{}, Chose({"track"}, 2)};
  // A file that must exist but does not: the dialog is not closed with it.
  EXPECT_FALSE(d.Execute());
  ASSERT_EQ(Files.FileRequests.size(), 1u);
  const TFileDialogRequest& r = Files.FileRequests[0];
  EXPECT_FALSE(r.Save);
  EXPECT_EQ(r.Title, "Open");
  EXPECT_EQ(r.FileName, "start.kml");
  EXPECT_EQ(r.InitialDir, Dir);
  EXPECT_EQ(r.DefaultExt, "kml");
  EXPECT_FALSE(r.MultiSelect);
  ASSERT_EQ(Files.Requests.size(), 1u);
  EXPECT_NE(Files.Requests[0].Text.find("track.kml"), std::string::npos);
  EXPECT_EQ(d.FileName(), "start.kml");
  // Cancelled.
  EXPECT_FALSE(d.Execute());
  // Now it exists; the chosen filter comes back.
  Touch("track.kml");
  EXPECT_TRUE(d.Execute());
  EXPECT_EQ(d.FileName(), In("track.kml"));
  EXPECT_EQ(d.FilterIndex(), 2);
  ASSERT_EQ(d.Files()->Count(), 1);
  EXPECT_EQ(d.Files()->Get(0), In("track.kml"));
}

TEST_F(DialogsFileTest, MultiSelectGivesEveryFile) {
  TOpenDialog d(nullptr);
  d.SetInitialDir(Dir);
  Files.FileAnswers = {Chose({"a.txt", "b.txt"}), Chose({"a.txt", "b.txt"})};
  EXPECT_TRUE(d.Execute());
  EXPECT_EQ(d.Files()->Count(), 1) << "one file without ofAllowMultiSelect";
  d.SetOptions(d.Options() + ofAllowMultiSelect);
  EXPECT_TRUE(d.Execute());
  EXPECT_TRUE(Files.FileRequests.back().MultiSelect);
  ASSERT_EQ(d.Files()->Count(), 2);
  EXPECT_EQ(d.Files()->Get(1), In("b.txt"));
  EXPECT_EQ(d.FileName(), In("a.txt"));
}

TEST_F(DialogsFileTest, SaveAsksBeforeOverwriting) {
  TSaveDialog d(nullptr);
  d.SetInitialDir(Dir);
  d.SetTitle("Export");
  d.SetFilter("Text|*.txt");
  d.SetOptions(d.Options() + ofOverwritePrompt);
  Touch("old.txt");
  Files.FileAnswers = {Chose({"old"}), Chose({"old"}), Chose({"new"})};
  Files.Answers = {IDNO, IDYES};
  EXPECT_FALSE(d.Execute());
  ASSERT_EQ(Files.Requests.size(), 1u);
  EXPECT_EQ(Files.Requests[0].Caption, "Export");
  EXPECT_EQ(Files.Requests[0].Flags & MB_TYPEMASK, MB_YESNO);
  EXPECT_TRUE(Files.FileRequests[0].Save);
  EXPECT_TRUE(d.Execute());
  EXPECT_EQ(d.FileName(), In("old.txt")) << "the filter's extension completes the name";
  // A new file needs no question.
  EXPECT_TRUE(d.Execute());
  EXPECT_EQ(Files.Requests.size(), 2u);
  EXPECT_EQ(d.FileName(), In("new.txt"));
}

TEST_F(DialogsFileTest, PictureDialogsOfferEveryPictureTypeAndAskTheResponder) {
  TOpenPictureDialog open(nullptr);
  TSavePictureDialog save(nullptr);
  EXPECT_EQ(open.Filter(), GraphicFilter(TGraphic::StaticClass()));
  EXPECT_EQ(save.Filter(), GraphicFilter(TGraphic::StaticClass()));
  EXPECT_NE(open.Filter().find("*.png"), std::string::npos);
  open.SetInitialDir(Dir);
  save.SetInitialDir(Dir);
  save.SetDefaultExt("png");
  Touch("pic.png");
  Files.FileAnswers = {Chose({"pic.png"}), Chose({"pic"}), Chose({"other"})};
  Files.Answers = {IDNO};
  EXPECT_TRUE(open.Execute());
  EXPECT_EQ(open.FileName(), In("pic.png"));
  EXPECT_FALSE(Files.FileRequests[0].Save);
  // Saving over an existing picture asks first; a new name needs no question.
  EXPECT_FALSE(save.Execute());
  EXPECT_TRUE(Files.FileRequests[1].Save);
  EXPECT_EQ(Files.Requests.size(), 1u);
  EXPECT_TRUE(save.Execute());
  EXPECT_EQ(save.FileName(), In("other.png"));
}

TEST_F(DialogsFileTest, ColorDialogAsksTheResponder) {
  TColorDialog d(nullptr);
  d.SetColor(clRed);
  Files.ColorAnswers = {TColorDialogAnswer{true, clLime}};
  EXPECT_TRUE(d.Execute());
  ASSERT_EQ(Files.ColorRequests.size(), 1u);
  EXPECT_EQ(Files.ColorRequests[0].Color, clRed);
  EXPECT_EQ(d.Color(), clLime);
  // Past the script the question is cancelled and the colour stays.
  EXPECT_FALSE(d.Execute());
  EXPECT_EQ(d.Color(), clLime);
}

TEST_F(DialogsFileTest, FontDialogAsksTheResponderAndKeepsTheSizeLimits) {
  TFontDialog d(nullptr);
  d.Font()->SetName("Arial");
  d.Font()->SetSize(10);
  d.SetMaxFontSize(20);
  TFontDialogAnswer answer{true, "Courier New", 36, TFontStyles{fsBold}, clNavy};
  Files.FontAnswers = {answer};
  EXPECT_TRUE(d.Execute());
  ASSERT_EQ(Files.FontRequests.size(), 1u);
  EXPECT_EQ(Files.FontRequests[0].Name, "Arial");
  EXPECT_EQ(Files.FontRequests[0].Size, 10);
  EXPECT_EQ(d.Font()->Name(), "Courier New");
  EXPECT_EQ(d.Font()->Size(), 20);
  EXPECT_TRUE(d.Font()->Style().Contains(fsBold));
  EXPECT_EQ(d.Font()->Color(), clNavy);
  EXPECT_FALSE(d.Execute());
  EXPECT_EQ(d.Font()->Name(), "Courier New");
}

TEST_F(DialogsFileTest, DialogClassesAreRegistered) {
  EXPECT_NE(GetClass("TFontDialog"), nullptr);
  EXPECT_NE(GetClass("TOpenDialog"), nullptr);
  EXPECT_NE(GetClass("TSaveDialog"), nullptr);
  EXPECT_NE(GetClass("TColorDialog"), nullptr);
}

}  // namespace

namespace {

using PlatformFileDialogTest = VclTest;

// Without a file-aware responder the platform's dialog is shown; typed keys answer it.
TEST_F(PlatformFileDialogTest, FileDialogWithoutAFileResponderShowsThePlatformDialog) {
  const std::string dir = (std::filesystem::path(BX_TEST_OUTPUT_DIR) / "dialogsfile-real").string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(std::filesystem::path(dir) / "pick.txt") << "x";
  TOpenDialog d(nullptr);
  d.SetInitialDir(dir);
  d.SetOptions(d.Options() + ofFileMustExist);
  InjectText("pick.txt");
  InjectKeyPress(VK_RETURN);
  EXPECT_TRUE(d.Execute());
  EXPECT_EQ(d.FileName(), (std::filesystem::path(dir) / "pick.txt").string());
  InjectKeyPress(VK_ESCAPE);
  EXPECT_FALSE(d.Execute());
  EXPECT_TRUE(FResponder.Requests.empty());
}

}  // namespace
