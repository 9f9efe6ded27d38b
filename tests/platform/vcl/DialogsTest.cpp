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

#include "VclTestUtil.h"

namespace {

using DialogFormsTest = VclTest;

struct TKeysOnIdle {
  std::function<void()> Action;
  bool Done = false;
  void Idle(TObject*, bool& Wait) {
    Wait = false;
    if (!Done) {
      Done = true;
      Action();
    }
  }
};

int AskWith(const TMessageBoxRequest& r, std::function<void()> action, TForm** shown = nullptr) {
  std::unique_ptr<TForm> form(CreateMessageBoxForm(r));
  if (shown) *shown = form.get();
  TKeysOnIdle idle{std::move(action)};
  Application().OnIdle = TIdleEvent(&idle, &TKeysOnIdle::Idle);
  int result = form->ShowModal();
  Application().OnIdle = nullptr;
  return result;
}

TEST_F(DialogFormsTest, MessageBoxFormsAnswerByKeysAndClicks) {
  TMessageBoxRequest r{"Save the changes to \"scenery.kml\"?", "Brelvox", MB_YESNOCANCEL | MB_DEFBUTTON2 | MB_ICONQUESTION, 0};
  EXPECT_EQ(AskWith(r, [] { InjectKeyPress(VK_RETURN); }), IDNO);
  EXPECT_EQ(AskWith(r, [] { InjectKeyPress(VK_ESCAPE); }), IDCANCEL);
  EXPECT_EQ(AskWith(r, [] { InjectChar('y'); }), IDYES);
  EXPECT_EQ(AskWith(r, [] {
              InjectKeyPress(VK_TAB);
              InjectKeyPress(VK_SPACE);
            }),
            IDCANCEL);
  TForm* form = nullptr;
  int answer = AskWith(
      r,
      [&] {
        UpdateScreen();
        TControl* yes = form->Controls(0);
        TPoint p = yes->ClientToScreen(TPoint{5, 5});
        InjectClick(p.x, p.y);
      },
      &form);
  EXPECT_EQ(answer, IDYES);

  TMessageBoxRequest ok{"Done.", "Brelvox", MB_OK, 0};
  EXPECT_EQ(AskWith(ok, [] { InjectKeyPress(VK_ESCAPE); }), IDOK);
  // The responder maps closing the box to an answer of its buttons.
  TKeysOnIdle close{[] { PostMessage(GetActiveWindow(), WM_CLOSE, 0, 0); }};
  Application().OnIdle = TIdleEvent(&close, &TKeysOnIdle::Idle);
  TFormResponder forms;
  TMessageBoxRequest yn{"Go on?", "Brelvox", MB_YESNO | MB_DEFBUTTON2, 0};
  EXPECT_EQ(forms.MessageBox(yn), IDNO);
  Application().OnIdle = nullptr;
}

}  // namespace

namespace {

// A box stands above the window it speaks for, also when that window stays on top of the
// others, whether the window is named as the owner or is only the active one; Enter answers it.
TEST_F(DialogFormsTest, ABoxStandsAboveTheStayOnTopWindowItSpeaksFor) {
  for (const bool named : {true, false}) {
    SCOPED_TRACE(named ? "named owner" : "active window");
    TForm* dialog = MakeForm(200, 150, 400, 300);
    dialog->SetFormStyle(fsStayOnTop);
    dialog->Show();
    Pump();
    ASSERT_EQ(GetActiveWindow(), dialog->Handle());
    TMessageBoxRequest r{"A toolbar named 'Standard' already exists. Type another name.", "Brelvox",
                         MB_OK | MB_ICONERROR, named ? reinterpret_cast<uintptr_t>(dialog->Handle()) : 0};
    TForm* box = nullptr;
    HWND boxWindow = nullptr, owner = nullptr;
    bool aboveDialog = false;
    const int answer = AskWith(
        r,
        [&] {
          UpdateScreen();
          boxWindow = box->Handle();
          // The windows below the box, from the top down: the dialog is one of them.
          for (HWND below = GetWindow(boxWindow, GW_HWNDNEXT); below; below = GetWindow(below, GW_HWNDNEXT))
            if (below == dialog->Handle()) aboveDialog = true;
          owner = GetWindow(boxWindow, GW_OWNER);
          InjectKeyPress(VK_RETURN);
        },
        &box);
    ASSERT_NE(boxWindow, nullptr);
    EXPECT_TRUE(aboveDialog);
    EXPECT_EQ(owner, dialog->Handle());
    EXPECT_EQ(answer, IDOK);
    FForms.clear();
  }
}

}  // namespace
