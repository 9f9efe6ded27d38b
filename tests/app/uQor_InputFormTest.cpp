// The base form and the input dialog: centring, F12, the editors by kind and the checks before
// the dialog closes. The dialog is driven by real mouse clicks and keys from the modal loop.

#include <memory>
#include <string>

#include "app/uQor_InputForm.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Keys.h"
#include "platform/win/ScreenReference.h"
#include "ui/editors/cxMaskEdit.h"
#include "ui/editors/cxMemo.h"
#include "ui/editorset/cxCalendar.h"
#include "ui/editorset/cxCheckBoxEdit.h"
#include "ui/foundation/ControlsTestUtil.h"

namespace {

class QorInputFormTest : public cxtest::ControlsTest {
protected:
  void SetUp() override {
    ControlsTest::SetUp();
    qorRegisterInputForm();
  }
  // The dialog now shown modally.
  static TQor_InputForm* Dialog() {
    for (int i = 0; i < Screen().FormCount(); ++i)
      if (auto* dialog = dynamic_cast<TQor_InputForm*>(Screen().Forms(i)); dialog && dialog->Visible()) return dialog;
    return nullptr;
  }
  static void ClickControl(TControl* Control) {
    TPoint p = Control->ClientToScreen(TPoint{Control->Width() / 2, Control->Height() / 2});
    InjectClick(p.x, p.y);
  }
  static void TypeInEditor(const String& Text) {
    TcxMaskEdit* edit = Dialog()->eValue();
    edit->SetFocus();
    edit->SetText(Text);
  }
  // The steps, then one that cancels a dialog still open (a failing step never hangs the test).
  static cxtest::TSteps Guarded(cxtest::TSteps Steps) {
    Steps.push_back([] {
      if (TQor_InputForm* dialog = Dialog()) {
        ADD_FAILURE() << "the dialog was still open after the last step";
        dialog->SetModalResult(mrCancel);
      }
    });
    return Steps;
  }
  // The last error box's text.
  std::string LastError() const { return FResponder.Requests.empty() ? "" : FResponder.Requests.back().Text; }
};

}  // namespace

TEST_F(QorInputFormTest, NumericElevationQueryRefusesWhatIsNoNumber) {
  String value = "0";
  bool okAtStart = false, okWhenEmpty = true, okAfterDigit = false, editorShown = false;
  std::vector<std::pair<std::string, std::string>> refused;
  const char* const bad[] = {"1e5", "1.2.3", "-", ".", "+-", "abc"};
  cxtest::TSteps steps = {[&] {
                            editorShown = Dialog()->eValue()->Visible() && !Dialog()->cbValue()->Visible();
                            okAtStart = Dialog()->butOK()->Enabled();
                            Dialog()->eValue()->SetFocus();
                            InjectKeyPress(VK_END);
                            InjectKeyPress(VK_BACK);
                          },
                          [&] {
                            okWhenEmpty = Dialog()->butOK()->Enabled();
                            InjectText("5");
                          },
                          [&] { okAfterDigit = Dialog()->butOK()->Enabled(); }};
  for (const char* text : bad) {
    // Typed by keys: the editor's text replaced, then Enter (OK is the default button).
    steps.push_back([text] { TypeInEditor(text); });
    steps.push_back([] { ClickControl(Dialog()->butOK()); });
    steps.push_back([&, text] {
      refused.push_back({text, LastError()});
      EXPECT_NE(Dialog(), nullptr) << "closed on " << text;
      EXPECT_TRUE(Dialog()->eValue()->Focused()) << text;
    });
  }
  steps.push_back([] { TypeInEditor("12.5"); });
  steps.push_back([] { InjectKeyPress(VK_RETURN); });
  cxtest::TIdleScript script(Guarded(steps));
  EXPECT_TRUE(qorInputQuery("Set Elevation for all Vertices", "Elevation:", value, 1, true));
  EXPECT_EQ(value, "12.5");
  EXPECT_TRUE(editorShown);
  EXPECT_TRUE(okAtStart);
  EXPECT_FALSE(okWhenEmpty);
  EXPECT_TRUE(okAfterDigit);
  ASSERT_EQ(refused.size(), std::size(bad));
  // The error box ends the message with a full stop.
  for (const auto& [text, error] : refused) EXPECT_EQ(error, "Elevation: must be numeric.") << text;
}

TEST_F(QorInputFormTest, KindsAndTheirChecks) {
  struct Case {
    const char* name;
    int kind;
    bool required;
    const char* typed;
    const char* error;  // empty: accepted
  } cases[] = {
      {"integer", 4, false, "1.5", "Count: must be integer."},
      {"integer ok", 4, false, "-12", ""},
      {"integer empty", 4, false, "", ""},
      {"numeric empty", 1, false, "", ""},
      {"numeric signed", 1, false, "+3.25", ""},
      {"required blanks", 0, true, "   ", "Count: must be entered."},
      {"text", 0, false, "any text", ""},
  };
  for (const Case& c : cases) {
    FResponder.Requests.clear();
    String value = "start";
    std::string error;
    bool stillOpen = false;
    cxtest::TIdleScript script(Guarded({[&] { TypeInEditor(c.typed); },
                                [&] { ClickControl(Dialog()->butOK()); },
                                [&] {
                                  error = LastError();
                                  stillOpen = Dialog() != nullptr;
                                  if (stillOpen) InjectKeyPress(VK_ESCAPE);
                                }}));
    bool confirmed = qorInputQuery("Ask", "Count:", value, c.kind, c.required);
    EXPECT_EQ(error, c.error) << c.name;
    EXPECT_EQ(confirmed, *c.error == 0) << c.name;
    EXPECT_EQ(stillOpen, *c.error != 0) << c.name;
    EXPECT_EQ(value, *c.error ? "start" : c.typed) << c.name;
  }
}

TEST_F(QorInputFormTest, EscLeavesTheValue) {
  String value = "41";
  cxtest::TIdleScript script(Guarded({[] { TypeInEditor("99"); }, [] { InjectKeyPress(VK_ESCAPE); }}));
  EXPECT_FALSE(qorInputQuery("Ask", "Value:", value, 0, false));
  EXPECT_EQ(value, "41");
}

// The date kind shows the date editor alone, 121 wide; a required empty date keeps OK off, and
// the answer is the date editor's text.
TEST_F(QorInputFormTest, DateKindAnswersWithTheDateEditorsText) {
  String value;
  bool dateShown = false, okAtStart = true, okAfterTyping = false;
  int width = 0;
  String shown;
  cxtest::TIdleScript script(Guarded({[&] {
                                        TcxDateEdit* date = Dialog()->deValue();
                                        dateShown = date->Visible() && !Dialog()->eValue()->Visible() &&
                                                    !Dialog()->memValue()->Visible();
                                        width = date->Width();
                                        okAtStart = Dialog()->butOK()->Enabled();
                                        date->SetFocus();
                                        date->SetText("12/24/2026");
                                        shown = date->Text();
                                        okAfterTyping = Dialog()->butOK()->Enabled();
                                      },
                                      [] { ClickControl(Dialog()->butOK()); }}));
  EXPECT_TRUE(qorInputQuery("Ask", "Date:", value, 2, true));
  EXPECT_TRUE(dateShown);
  EXPECT_EQ(width, 121);
  EXPECT_FALSE(okAtStart);
  EXPECT_FALSE(shown.empty());
  EXPECT_TRUE(okAfterTyping);
  EXPECT_EQ(value, shown);
}

TEST_F(QorInputFormTest, BooleanShowsTheCheckBoxWithThePromptAndNoLabel) {
  for (const char* start : {"true", "FALSE", "yes"}) {
    String value = start;
    bool labelShown = true, boxShown = false, checked = false, okEnabled = false;
    String boxCaption;
    cxtest::TIdleScript script(Guarded({[&] {
                                  labelShown = Dialog()->labPrompt()->Visible();
                                  boxShown = Dialog()->cbValue()->Visible() && !Dialog()->eValue()->Visible();
                                  checked = Dialog()->cbValue()->Checked();
                                  boxCaption = Dialog()->cbValue()->Caption();
                                  okEnabled = Dialog()->butOK()->Enabled();
                                  ClickControl(Dialog()->cbValue());
                                },
                                [] { ClickControl(Dialog()->butOK()); }}));
    // Required is not asked of a yes/no answer.
    EXPECT_TRUE(qorInputQuery("Question", "Snap to ground", value, 5, true)) << start;
    EXPECT_FALSE(labelShown);
    EXPECT_TRUE(boxShown);
    EXPECT_TRUE(okEnabled);
    EXPECT_EQ(boxCaption, "Snap to ground");
    EXPECT_EQ(checked, std::string(start) == "true") << start;
    EXPECT_EQ(value, checked ? "FALSE" : "TRUE") << start;
  }
}

TEST_F(QorInputFormTest, F12BringsTheFormToTheTopLeftCorner) {
  struct Case {
    TRect bounds;
    TRect expected;
  } cases[] = {
      {{300, 200, 350, 260}, {0, 0, 100, 100}},  // raised to the minimum
      {{-500, 900, -100, 1200}, {0, 0, 400, 300}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<TQor_Form> form(CreateFormOf<TQor_Form>(nullptr));
    EXPECT_TRUE(form->KeyPreview());
    EXPECT_EQ(form->DefaultMonitor(), dmDesktop);
    form->SetBounds(c.bounds.left, c.bounds.top, c.bounds.right - c.bounds.left, c.bounds.bottom - c.bounds.top);
    form->Show();
    Pump();
    InjectKeyPress(VK_F12);
    Pump();
    EXPECT_EQ(form->BoundsRect(), c.expected);
  }
}

TEST_F(QorInputFormTest, CentresOnTheMonitorOfTheActiveForm) {
  InitScreen(1200, 600);
  InitNativeControls();
  auto monitor = [](RECT r, RECT work, bool primary) {
    MONITORINFO m;
    m.rcMonitor = r;
    m.rcWork = work;
    m.dwFlags = primary ? MONITORINFOF_PRIMARY : 0;
    return m;
  };
  // The second monitor has odd edges, so the halves are cut.
  SetMonitorLayout({monitor({0, 0, 600, 600}, {0, 0, 600, 570}, true),
                    monitor({600, 0, 1200, 600}, {601, 3, 1200, 600}, false)});
  TForm* owner = MakeForm(700, 100, 300, 200);
  owner->Show();
  Pump();
  ASSERT_EQ(Screen().ActiveForm(), owner);
  TRect bounds{};
  TPosition position = poScreenCenter;
  cxtest::TIdleScript script(Guarded({[&] {
    bounds = Dialog()->BoundsRect();
    position = Dialog()->Position();
    InjectKeyPress(VK_ESCAPE);
  }}));
  String value;
  qorInputQuery("Ask", "Value:", value, 0, false);
  const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
  EXPECT_EQ(bounds.left, (601 + 1200) / 2 - width / 2);
  EXPECT_EQ(bounds.top, (3 + 600) / 2 - height / 2);
  EXPECT_EQ(position, poDesigned);
}

TEST_F(QorInputFormTest, CentringWithoutAnActiveFormTakesTheMainFormThenThePrimaryMonitor) {
  auto monitor = [](RECT r, bool primary) {
    MONITORINFO m;
    m.rcMonitor = r;
    m.rcWork = r;
    m.dwFlags = primary ? MONITORINFOF_PRIMARY : 0;
    return m;
  };
  SetMonitorLayout({monitor({0, 0, 400, 600}, false), monitor({400, 0, 800, 600}, true)});
  auto form = std::make_unique<TForm>(nullptr, 0);
  form->SetBounds(10, 10, 101, 51);
  ASSERT_EQ(Screen().ActiveForm(), nullptr);
  qorCenterOnActiveMonitor(form.get());
  EXPECT_EQ(form->BoundsRect(), (TRect{600 - 50, 300 - 25, 600 - 50 + 101, 300 - 25 + 51}));
  EXPECT_EQ(form->DefaultMonitor(), dmDesktop);

  // The main form, hidden on the first monitor, decides when no form is active.
  auto main = std::make_unique<TForm>(nullptr, 0);
  main->SetBounds(50, 50, 100, 100);
  Application().SetMainForm(main.get());
  qorCenterOnActiveMonitor(form.get());
  EXPECT_EQ(form->Left(), 200 - 50);
  Application().SetMainForm(nullptr);

  SetMonitorLayout({monitor({0, 0, 400, 600}, false), monitor({400, 0, 800, 600}, false)});
  try {
    qorCenterOnActiveMonitor(form.get());
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "qorCenterOnActiveMonitor - No primary monitor");
  }
}

TEST_F(QorInputFormTest, MemoOpensSizeableAtFiveHundredByFourHundred) {
  String value = "first";
  TFormBorderStyle border = bsSingle;
  TRect bounds{}, memo{};
  bool onlyMemo = false, okWhenEmpty = true;
  cxtest::TIdleScript script(Guarded({[&] {
                                        TQor_InputForm* dialog = Dialog();
                                        border = dialog->BorderStyle();
                                        bounds = dialog->BoundsRect();
                                        memo = dialog->memValue()->BoundsRect();
                                        onlyMemo = dialog->memValue()->Visible() && !dialog->eValue()->Visible() &&
                                                   !dialog->cbValue()->Visible() && dialog->labPrompt()->Visible();
                                        dialog->memValue()->SetFocus();
                                        InjectKey(VK_CONTROL, true);
                                        InjectKeyPress(VK_END);
                                        InjectKey(VK_CONTROL, false);
                                      },
                                      [] {
                                        InjectKeyPress(VK_RETURN);
                                        InjectText("second");
                                      },
                                      [&] {
                                        // Enter made a new line: OK is still waiting.
                                        ASSERT_NE(Dialog(), nullptr);
                                        ClickControl(Dialog()->butOK());
                                      }}));
  EXPECT_TRUE(qorInputQuery("Notes", "Description:", value, 3, true));
  EXPECT_EQ(value, "first\r\nsecond");
  EXPECT_TRUE(onlyMemo);
  EXPECT_EQ(border, bsSizeable);
  EXPECT_EQ(bounds.right - bounds.left, 500);
  EXPECT_EQ(bounds.bottom - bounds.top, 400);
  // Centred on the screen at that size, so that OK and Cancel are on it.
  EXPECT_EQ(bounds.left, 400 - 250);
  EXPECT_EQ(bounds.top, 300 - 200);
  // The memo stretched with the dialog, the buttons kept below it.
  EXPECT_GT(memo.right - memo.left, 281);
  EXPECT_GT(memo.bottom - memo.top, 29);

  // An empty memo of a required value keeps OK disabled.
  value = "";
  cxtest::TIdleScript empty(Guarded({[&] {
    okWhenEmpty = Dialog()->butOK()->Enabled();
    InjectKeyPress(VK_ESCAPE);
  }}));
  EXPECT_FALSE(qorInputQuery("Notes", "Description:", value, 3, true));
  EXPECT_FALSE(okWhenEmpty);
}

// The dialog of each kind as it opens: the elevation question, a yes/no question (no label)
// and a memo, each on a screen just large enough for it.
TEST_F(QorInputFormTest, DialogPictures) {
  struct Case {
    const char* name;
    int kind;
    const char* prompt;
    const char* value;
    int width, height;
  } cases[] = {{"InputNumeric", 1, "Elevation:", "12.5", 310, 130},
               {"InputBoolean", 5, "Snap to ground", "TRUE", 310, 130},
               {"InputMemo", 3, "Description:", "A lake\r\nwith an island", 520, 420}};
  for (const Case& c : cases) {
    InitScreen(c.width, c.height);
    InitNativeControls();
    cxtest::TIdleScript script(Guarded({[] { UpdateScreen(); },
                                        [&] {
                                          UpdateScreen();
                                          ExpectScreenMatchesReference("tests/app/reference", "app", c.name);
                                          InjectKeyPress(VK_ESCAPE);
                                        }}));
    String value = c.value;
    qorInputQuery("Set Elevation for all Vertices", c.prompt, value, c.kind, true);
  }
}
