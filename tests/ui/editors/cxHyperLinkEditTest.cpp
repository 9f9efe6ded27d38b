// The hyperlink editor: the links it opens (through a recording shell launcher), the start key,
// double and single clicks, OnStartClick in place of opening, the stored prefix, and the hand
// cursor of single-click mode.

#include <gtest/gtest.h>

#include "TextEditTestUtil.h"
#include "platform/win/ShellApi.h"
#include "ui/editors/cxHyperLinkEdit.h"
#include "ui/foundation/cxControls.h"

using namespace texttest;

namespace {

class HyperLinkEditTest : public TextEditTest {
protected:
  void SetUp() override {
    TextEditTest::SetUp();
    FPrevious = SetShellLauncher([this](const TShellExecuteRequest& R) {
      Opened.push_back(R.File);
      Operations.push_back(R.Operation);
      ShowCommands.push_back(R.ShowCommand);
      return true;
    });
  }
  void TearDown() override {
    SetShellLauncher(FPrevious);
    TextEditTest::TearDown();
  }
  TcxHyperLinkEdit* MakeLink(const char* AText, int AY = 20) {
    auto* E = MakeTextEdit<TcxHyperLinkEdit>(20, AY);
    E->SetText(AText);
    return E;
  }
  void Click(TControl* C, int X, int Y, bool ADouble = false) {
    const TPoint P = At(C, X, Y);
    InjectMouseMove(P.x, P.y);
    InjectMouseButton(0, true);
    InjectMouseButton(0, false);
    if (ADouble) {
      InjectMouseButton(0, true);
      InjectMouseButton(0, false);
    }
    Pump();
  }
  std::vector<std::string> Opened, Operations;
  std::vector<int> ShowCommands;

private:
  TShellLauncher FPrevious;
};

TEST_F(HyperLinkEditTest, StartKeyOpensTheLinkText) {
  struct TCase {
    const char* Text;
    bool AutoComplete;
    const char* Want;  // "" when nothing opens
  };
  const TCase Cases[] = {
      {"example.org", true, "http://example.org"},
      {"  example.org ", true, "http://example.org"},
      {" http://example.org ", true, " http://example.org "},
      {"  example.org ", false, "  example.org "},
      {"   ", true, ""},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Text);
    TcxHyperLinkEdit* E = MakeLink(C.Text);
    E->Properties()->SetAutoComplete(C.AutoComplete);
    E->SetFocus();
    Pump();
    Opened.clear();
    CtrlKey(VK_RETURN);
    EXPECT_EQ(Opened, C.Want[0] ? std::vector<std::string>{C.Want} : std::vector<std::string>{});
    delete E;
  }
  ASSERT_FALSE(Operations.empty());
  EXPECT_EQ(Operations.back(), "OPEN");
  EXPECT_EQ(ShowCommands.back(), SW_SHOWMAXIMIZED);
}

TEST_F(HyperLinkEditTest, ClicksOpenTheLink) {
  TcxHyperLinkEdit* E = MakeLink("example.org");
  // A double click opens; a single click does not.
  Click(E, 10, 10);
  EXPECT_TRUE(Opened.empty());
  Click(E, 10, 10, true);
  EXPECT_EQ(Opened, std::vector<std::string>{"http://example.org"});
  Opened.clear();
  // Single-click mode: a plain click opens, a click ending a drag selection does not.
  E->Properties()->SetSingleClick(true);
  Click(E, 40, 10);
  EXPECT_EQ(Opened, std::vector<std::string>{"http://example.org"});
  Opened.clear();
  E->SetSelection(0, 4);
  const TPoint P = At(E, 60, 10);
  InjectMouseMove(P.x, P.y);
  InjectMouseButton(0, true);
  const TPoint Q = At(E, 10, 10);
  InjectMouseMove(Q.x, Q.y);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_GT(E->GetSelectionLength(), 0);
  EXPECT_TRUE(Opened.empty());
}

TEST_F(HyperLinkEditTest, OnStartClickReplacesOpening) {
  TcxHyperLinkEdit* E = MakeLink("example.org");
  int Starts = 0;
  struct THandler {
    int* Count;
    bool Free = false;
    void Start(TObject* Sender) {
      ++*Count;
      if (Free) delete static_cast<TcxHyperLinkEdit*>(Sender);
    }
  } H{&Starts};
  E->Properties()->OnStartClick = TNotifyEvent(&H, &THandler::Start);
  E->StartLink();
  EXPECT_EQ(Starts, 1);
  EXPECT_TRUE(Opened.empty());
  // A handler that frees the editor: the start stops quietly.
  H.Free = true;
  E->SetFocus();
  Pump();
  CtrlKey(VK_RETURN);
  EXPECT_EQ(Starts, 2);
  EXPECT_TRUE(Opened.empty());
}

TEST_F(HyperLinkEditTest, PrefixStoredOnlyWhenChanged) {
  TcxHyperLinkEdit* E = MakeLink("example.org");
  E->SetName("Link1");
  EXPECT_EQ(ComponentToText(E).find("Prefix"), String::npos);
  E->Properties()->SetPrefix("ftp://");
  const String Text = ComponentToText(E);
  EXPECT_NE(Text.find("Properties.Prefix = 'ftp://'"), String::npos) << Text;
  TcxHyperLinkEdit* Copy = MakeLink("", 60);
  TextToComponent(Text, Copy);
  EXPECT_EQ(Copy->Properties()->Prefix(), "ftp://");
}

TEST_F(HyperLinkEditTest, HandCursorInSingleClickMode) {
  TcxHyperLinkEdit* E = MakeLink("example.org");
  E->Properties()->SetSingleClick(true);
  const TPoint Outside = At(Form, 300, 250);
  InjectMouseMove(Outside.x, Outside.y);
  Pump();
  const TPoint P = At(E, 10, 10);
  InjectMouseMove(P.x, P.y);
  Pump();
  EXPECT_EQ(E->Cursor(), crcxHandPoint);
  InjectMouseMove(Outside.x, Outside.y);
  Pump();
  EXPECT_EQ(E->Cursor(), crDefault);
  // Without single-click mode the cursor stays.
  E->Properties()->SetSingleClick(false);
  InjectMouseMove(P.x, P.y);
  Pump();
  EXPECT_EQ(E->Cursor(), crDefault);
}

}  // namespace
