#include <gtest/gtest.h>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"

namespace {

TEST(Dialogs, DefaultAnswerFollowsTheDefaultButtonFlag) {
  struct Case { UINT flags; int answer; };
  const Case cases[] = {
      {MB_OK, IDOK},
      {MB_YESNO, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_OKCANCEL | MB_DEFBUTTON3, IDOK},  // no third button: the first is the default
  };
  for (const Case& c : cases) {
    TMessageBoxRequest r{"t", "c", c.flags, 0};
    EXPECT_EQ(r.DefaultAnswer(), c.answer) << c.flags;
  }
}

TEST(Dialogs, ScriptedResponderRecordsAndAnswersInOrder) {
  TScriptedResponder responder;
  responder.Answers = {IDNO};
  {
    TModalResponderScope scope(responder);
    EXPECT_EQ(MessageBox(0, "Save?", "Brelvox", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBox(0, "Again?", "Brelvox", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(MessageDlg("Done", TMsgDlgType::mtInformation, mbOK), mrOk);
  }
  ASSERT_EQ(responder.Requests.size(), 3u);
  EXPECT_EQ(responder.Requests[0].Text, "Save?");
  EXPECT_EQ(responder.Requests[2].Caption, "Information");
  EXPECT_EQ(responder.Requests[2].Flags, MB_ICONINFORMATION | MB_OK);
  // Outside the scope the default responder answers with the default button.
  EXPECT_EQ(MessageBox(0, "x", "y", MB_YESNO | MB_DEFBUTTON2), IDNO);
}

TEST(Application, HooksReachTheWindowSystem) {
  int pumped = 0;
  Application().OnProcessMessages = [&] { ++pumped; };
  Application().OnActiveWindow = [] { return uintptr_t{42}; };
  Application().ProcessMessages();
  EXPECT_EQ(pumped, 1);
  EXPECT_EQ(Application().ActiveWindow(), 42u);
  Application().OnProcessMessages = nullptr;
  Application().OnActiveWindow = nullptr;
  EXPECT_EQ(Application().ActiveWindow(), 0u);
}

}  // namespace
