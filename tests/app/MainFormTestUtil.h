#pragma once
// The main window on a fresh headless screen, in a folder of the test's own with a
// configuration folder of its own: the program's units started, the window created as the
// program creates it, and everything let go after the test.

#include <memory>
#include <string>

#include "AppTestUtil.h"
#include "app/BrelvoxApp.h"
#include "app/uMainForm.h"
#include "platform/vcl/DialogsFile.h"
#include "ui/foundation/ControlsTestUtil.h"

namespace apptest {

class MainFormTest : public cxtest::ControlsTest {
protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // The screen the program asks for.
    InitScreen(kAppScreenWidth, kAppScreenHeight);
    InitNativeControls();
    FFolders = std::make_unique<TAppFolders>();
    FAnswersScope = std::make_unique<TModalResponderScope>(FAnswers);
  }
  void TearDown() override {
    FApp.reset();
    FAnswersScope.reset();
    FFolders.reset();
    ControlsTest::TearDown();
  }
  // Starts the program's units and creates the main window (FormCreate runs). The tests'
  // pictures and pixels are of the classic look unless a test asks for another.
  TMainForm* Start(TAppLook ALook = TAppLook::Classic) {
    FApp = std::make_unique<TBrelvoxApplication>(false, ALook);
    TMainForm* Form = FApp->CreateMainForm();
    Pump();
    return Form;
  }
  // Ends the program without the close path (as --headless does), keeping the folders.
  void Stop() { FApp.reset(); }
  // Copies a sample file ("brelvox_tags.xml", "project/Lakeside.kml") into the test's folder
  // under its plain name; the copy's path.
  std::string CopySample(const std::string& ASample) {
    const std::string Target = FFolders->Path(ExtractFileName(ASample));
    WriteFileText(Target, ReadFileText(SamplePath(ASample)));
    return Target;
  }
  // The texts of the questions and messages shown so far.
  std::vector<std::string> Shown() const {
    std::vector<std::string> Texts;
    for (const TMessageBoxRequest& R : FAnswers.Requests) Texts.push_back(R.Text);
    return Texts;
  }

  // Answers questions (Answers, then the default button) and file dialogs (FileAnswers, then
  // Cancel), recording them.
  TScriptedFileResponder FAnswers;
  std::unique_ptr<TModalResponderScope> FAnswersScope;
  std::unique_ptr<TAppFolders> FFolders;
  std::unique_ptr<TBrelvoxApplication> FApp;
};

}  // namespace apptest
