#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "qor/QorTestTools.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "qor/gui/uQor_MessageBox.h"
#include "qor/gui/uQor_MiscPump.h"

namespace {

TEST(QorMessageBox, QuestionsCarryTitleIconsAndDefaults) {
  TScriptedResponder responder;
  TModalResponderScope scope(responder);
  Application().SetTitle("Brelvox");
  responder.Answers = {IDYES, IDNO, IDYES, IDNO, IDCANCEL};
  EXPECT_TRUE(qorMBConfirmYesNo("Save?", false));
  EXPECT_FALSE(qorMBConfirmYesNo("Save?", true));
  EXPECT_TRUE(qorMBConfirmYesNoCancel("Save changes?", 1, false));
  EXPECT_FALSE(qorMBConfirmYesNoCancel("Save changes?", 3, true));
  EXPECT_EQ(MessageOf([] { qorMBConfirmYesNoCancel("Save changes?", 2, false); }), "(abort)");
  qorMBInformation("Build completed");

  ASSERT_EQ(responder.Requests.size(), 6u);
  const UINT modal = MB_TASKMODAL | MB_TOPMOST;
  EXPECT_EQ(responder.Requests[0].Flags, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION | modal);
  EXPECT_EQ(responder.Requests[1].Flags, MB_YESNO | MB_DEFBUTTON2 | MB_ICONWARNING | modal);
  EXPECT_EQ(responder.Requests[2].Flags, MB_YESNOCANCEL | MB_DEFBUTTON1 | MB_ICONQUESTION | modal);
  EXPECT_EQ(responder.Requests[3].Flags, MB_YESNOCANCEL | MB_DEFBUTTON3 | MB_ICONWARNING | modal);
  EXPECT_EQ(responder.Requests[4].Flags, MB_YESNOCANCEL | MB_DEFBUTTON2 | MB_ICONQUESTION | modal);
  EXPECT_EQ(responder.Requests[0].Caption, "Brelvox");
  EXPECT_EQ(responder.Requests[5].Caption, "Information");
  EXPECT_EQ(responder.Requests[5].Text, "Build completed");
  EXPECT_EQ(responder.Requests[5].Flags, MB_OK | MB_ICONINFORMATION);
}

TEST(QorMessageBox, DefaultButtonOutOfRangeShowsNothing) {
  TScriptedResponder responder;
  TModalResponderScope scope(responder);
  for (int bad : {0, 4, -1})
    EXPECT_EQ(MessageOf([bad] { qorMBConfirmYesNoCancel("x", bad, false); }),
              "qorMBConfirmYesNoCancel - DefaultButton out of range");
  EXPECT_TRUE(responder.Requests.empty());
}

TEST(QorMisc, WaitingKeepsThePumpRunningAndArgumentsReachTheChildVerbatim) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(BX_TEST_OUTPUT_DIR) / "qor" / "launch";
  fs::create_directories(dir);
  fs::remove(dir / "out.txt");
  int pumped = 0;
  Application().OnProcessMessages = [&] { ++pumped; };
  const std::string tricky = "$(touch injected); echo \"hi\" & del *";
  EXPECT_TRUE(qorExecuteAndWait(
      {"sh", "-c", "sleep 0.35; printf '%s' \"$1\" > out.txt", "sh", tricky}, dir.string(), qorApplicationPump()));
  Application().OnProcessMessages = nullptr;
  EXPECT_GE(pumped, 3);  // at least one pump every 100 ms while the child sleeps
  std::ifstream in(dir / "out.txt");
  std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(got, tricky);
  EXPECT_FALSE(fs::exists(dir / "injected"));
}

}  // namespace
