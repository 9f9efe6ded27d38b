// The popup editor: circular use refused, nothing to show without a control, the lent control
// given back (also when its former parent went away meanwhile), the popup's size around a
// 300 x 150 control, the typed character replayed inside, and the 3-D frame.

#include <functional>

#include "DropDownTestUtil.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/editorset/cxCheckBoxEdit.h"

using namespace ddtest;

namespace {

class PopupEditTest : public DropDownTest {
protected:
  void ShowForm() {
    Form = MakeForm(0, 0, 500, 400);
    Form->Show();
  }
  TcxPopupEdit* MakePopupEdit() {
    auto* E = new TcxPopupEdit(Form);
    E->SetParent(Form);
    E->SetBounds(20, 20, 120, 21);
    return E;
  }
  // Lends AContent to the editor's popup and focuses the editor.
  void LendAndFocus(TcxPopupEdit* E, TControl* AContent) {
    E->Properties()->SetPopupControl(AContent);
    E->SetFocus();
    Pump();
  }
  // The centre of the editor's drop-down button, in the editor's client coordinates.
  static TPoint ButtonCentre(TcxPopupEdit* E) {
    const TRect B = E->ViewInfo()->Button(0)->Bounds;
    return TPoint{(B.left + B.right) / 2, (B.top + B.bottom) / 2};
  }
};

TEST_F(PopupEditTest, DefaultsAndNothingToShowWithoutAControl) {
  TcxPopupEditProperties P(nullptr);
  EXPECT_EQ(P.PopupWidth(), 250);
  EXPECT_EQ(P.PopupHeight(), 200);
  EXPECT_EQ(P.PopupMinWidth(), 100);
  EXPECT_EQ(P.PopupMinHeight(), 100);
  EXPECT_TRUE(P.PopupSizeable());
  EXPECT_TRUE(P.ImmediatePopup());
  EXPECT_TRUE(P.PopupTakesFocus());
  ShowForm();
  TcxPopupEdit* E = MakePopupEdit();
  Watch(E);
  Pump();
  ClickAt(E, ButtonCentre(E).x, ButtonCentre(E).y);
  EXPECT_FALSE(E->DroppedDown());
  EXPECT_EQ(Log(), "init final");
}

TEST_F(PopupEditTest, CircularUseIsRefused) {
  ShowForm();
  TcxPopupEdit* E = MakePopupEdit();
  Pump();
  for (TControl* Circular : {static_cast<TControl*>(Form), static_cast<TControl*>(E)}) {
    E->Properties()->SetPopupControl(Circular);
    try {
      E->SetDroppedDown(true);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& X) {
      EXPECT_EQ(X.Message(), "Circular referencing is not allowed");
    }
    EXPECT_FALSE(E->IsPopupCycleRunning());
  }
}

TEST_F(PopupEditTest, TheLentControlComesBackAndThePopupFitsIt) {
  ShowForm();
  auto* Holder = new TPanel(Form);
  Holder->SetParent(Form);
  Holder->SetBounds(200, 100, 290, 250);
  auto* Content = new TPanel(Form);
  Content->SetParent(Holder);
  Content->SetBounds(5, 6, 300, 150);
  Content->SetAlign(alNone);
  Content->SetVisible(false);
  TcxPopupEdit* E = MakePopupEdit();
  Watch(E);
  LendAndFocus(E, Content);
  E->SetDroppedDown(true);
  // The popup runs its own loop while open: close it from inside.
  cxtest::TIdleScript Script({[&] {
    TcxCustomEditPopupWindow* W = E->PopupWindow();
    EXPECT_TRUE(W->IsOpen());
    EXPECT_EQ(Content->Parent(), W);
    EXPECT_TRUE(Content->Visible());
    EXPECT_EQ(Content->Align(), alClient);
    const TRect X = W->GetBorderExtent();
    EXPECT_EQ(W->Width(), 300 + X.left + X.right);
    EXPECT_EQ(W->Height(), 150 + X.top + X.bottom);
    E->PostClosePopup(crEnter);
  }});
  Pump();
  EXPECT_FALSE(E->DroppedDown());
  EXPECT_EQ(Content->Parent(), Holder);
  EXPECT_EQ(Content->BoundsRect(), (TRect{5, 6, 305, 156}));
  EXPECT_EQ(Content->Align(), alNone);
  EXPECT_FALSE(Content->Visible());
  EXPECT_EQ(Reasons.back(), crEnter);
}

TEST_F(PopupEditTest, AFormLentToThePopupGetsItsBorderBack) {
  ShowForm();
  auto* Lent = MakeForm(300, 300, 200, 120);
  Lent->SetBorderStyle(bsSizeable);
  TcxPopupEdit* E = MakePopupEdit();
  LendAndFocus(E, Lent);
  E->SetDroppedDown(true);
  cxtest::TIdleScript Script({[&] {
    EXPECT_EQ(Lent->BorderStyle(), bsNone);
    E->PostClosePopup(crCancel);
  }});
  Pump();
  EXPECT_EQ(Lent->BorderStyle(), bsSizeable);
  EXPECT_EQ(Lent->Parent(), nullptr);
}

TEST_F(PopupEditTest, AFormerParentFreedWhileOpenIsNotReturnedTo) {
  ShowForm();
  auto* Holder = new TPanel(Form);
  Holder->SetParent(Form);
  auto* Content = new TPanel(nullptr);
  Content->SetParent(Holder);
  Content->SetBounds(0, 0, 150, 100);
  TcxPopupEdit* E = MakePopupEdit();
  LendAndFocus(E, Content);
  E->SetDroppedDown(true);
  cxtest::TIdleScript Script({[&] {
    delete Holder;
    E->PostClosePopup(crUnknown);
  }});
  Pump();
  EXPECT_FALSE(E->DroppedDown());
  EXPECT_EQ(Content->Parent(), nullptr);
  EXPECT_FALSE(Content->Visible());
  delete Content;
  // The settings forget a freed control.
  EXPECT_EQ(E->Properties()->PopupControl(), nullptr);
}

TEST_F(PopupEditTest, ATypedCharacterOpensThePopupAndIsReplayedInside) {
  ShowForm();
  auto* Content = new TPanel(Form);
  Content->SetBounds(0, 0, 160, 60);
  Content->SetVisible(false);
  auto* Inside = new TEdit(Form);
  Inside->SetParent(Content);
  Inside->SetBounds(5, 5, 100, 21);
  TcxPopupEdit* E = MakePopupEdit();
  LendAndFocus(E, Content);
  String Seen;
  InjectChar('k');
  cxtest::TIdleScript Script({[&] {}, [&] {
                                Seen = Inside->Text();
                                E->PostClosePopup(crCancel);
                              }});
  Pump();
  EXPECT_EQ(Seen, "k");
  EXPECT_EQ(E->Text(), "");
}

// A panel with a check box lent to the popup: the check box holds the focus while the popup is
// open, as on the build page's option popups.
struct TLentOptions {
  TPanel* Panel;
  TcxCheckBox* Option;
};

TLentOptions MakeLentOptions(TForm* AForm) {
  auto* Panel = new TPanel(AForm);
  Panel->SetParent(AForm);
  Panel->SetVisible(false);
  Panel->SetBounds(0, 0, 180, 60);
  auto* Option = new TcxCheckBox(AForm);
  Option->SetParent(Panel);
  Option->SetCaption("Run SDK tools");
  Option->SetBounds(8, 8, 160, 21);
  return {Panel, Option};
}

// With the focus on a control inside the popup, a press on the editor's drop-down button closes
// the popup (the press on the anchor) and does not open it again; clicking the check box first
// (the capture it takes while pressed) changes nothing about that.
TEST_F(PopupEditTest, TheDropDownButtonClosesThePopupWhileItsContentHasTheFocus) {
  ShowForm();
  const TLentOptions Lent = MakeLentOptions(Form);
  TcxPopupEdit* E = MakePopupEdit();
  Watch(E);
  LendAndFocus(E, Lent.Panel);
  const TPoint Button = E->ClientToScreen(ButtonCentre(E));
  for (const bool ClickOptionFirst : {false, true}) {
    SCOPED_TRACE(ClickOptionFirst);
    Events.clear();
    Reasons.clear();
    Lent.Option->SetChecked(false);
    bool FocusInside = false, OpenBeforeButton = false;
    cxtest::TIdleScript Script({[&] {
                                  FocusInside = Lent.Option->Focused();
                                  if (ClickOptionFirst) {
                                    const TPoint P = Lent.Option->ClientToScreen(TPoint{10, 10});
                                    InjectClick(P.x, P.y);
                                  }
                                },
                                [&] {
                                  OpenBeforeButton = E->DroppedDown();
                                  InjectClick(Button.x, Button.y);
                                },
                                [&] {}, [&] {
                                  // Closed from here when the press failed, so that the loop ends
                                  // (the log then shows a second cycle).
                                  if (E->DroppedDown()) E->PostClosePopup(crUnknown);
                                }});
    InjectClick(Button.x, Button.y);
    Pump();
    EXPECT_TRUE(FocusInside);
    EXPECT_TRUE(OpenBeforeButton);
    EXPECT_FALSE(E->DroppedDown());
    EXPECT_EQ(Lent.Option->Checked(), ClickOptionFirst);
    EXPECT_EQ(Log(), "init popup final close 0 closeup");
    EXPECT_EQ(Lent.Panel->Parent(), Form);
  }
}

// Esc and Enter inside the popup's contents act through the contents' own dialog keys: a
// Cancel button gives the popup the modal result mrCancel and the popup closes with the cancel
// reason, a Default button mrOk and the Enter reason. Without such buttons Esc does not reach
// the editor and the popup stays open (only Esc in the editor itself, or Esc while the popup
// holds the mouse capture, is the editor's); the check box keeps its state.
TEST_F(PopupEditTest, EscAndEnterInsideTheContentsCloseThroughItsDialogButtons) {
  ShowForm();
  const TLentOptions Lent = MakeLentOptions(Form);
  TcxPopupEdit* E = MakePopupEdit();
  Watch(E);
  LendAndFocus(E, Lent.Panel);
  // No dialog buttons: Esc leaves the popup open, and the editor's button closes it.
  {
    bool OpenAfterEsc = false;
    cxtest::TIdleScript Script({[&] { InjectKeyPress(VK_ESCAPE); },
                                [&] {
                                  OpenAfterEsc = E->DroppedDown();
                                  E->PostClosePopup(crUnknown);
                                },
                                [&] {}});
    Key(VK_F4);
    EXPECT_TRUE(OpenAfterEsc);
    EXPECT_FALSE(E->DroppedDown());
    EXPECT_FALSE(Lent.Option->Checked());
  }
  auto* Ok = new TButton(Form);
  Ok->SetParent(Lent.Panel);
  Ok->SetBounds(8, 32, 60, 24);
  Ok->SetDefault(true);
  Ok->SetModalResult(mrOk);
  Ok->SetTabStop(false);
  auto* Cancel = new TButton(Form);
  Cancel->SetParent(Lent.Panel);
  Cancel->SetBounds(80, 32, 60, 24);
  Cancel->SetCancel(true);
  Cancel->SetModalResult(mrCancel);
  Cancel->SetTabStop(false);
  for (const UINT K : {UINT(VK_ESCAPE), UINT(VK_RETURN)}) {
    SCOPED_TRACE(K);
    Reasons.clear();
    bool FocusInside = false;
    cxtest::TIdleScript Script({[&] {
                                  FocusInside = Lent.Option->Focused();
                                  InjectKeyPress(K);
                                },
                                [&] {}, [&] {},
                                [&] {
                                  if (E->DroppedDown()) E->PostClosePopup(crUnknown);
                                }});
    E->SetFocus();
    Pump();
    Key(VK_F4);
    EXPECT_TRUE(FocusInside);
    EXPECT_FALSE(E->DroppedDown());
    ASSERT_EQ(Reasons.size(), 1u);
    EXPECT_EQ(Reasons.back(), K == VK_ESCAPE ? crCancel : crEnter);
    EXPECT_FALSE(Lent.Option->Checked());
  }
}

}  // namespace

namespace {

// A popup may close by itself (losing the activation to a press on the editor's drop-down button)
// before that press reaches the hooks or the editor: the press that follows only closes, it does
// not open the popup again. A later click opens it.
TEST_F(PopupEditTest, APressOnTheButtonThatDeactivatedThePopupDoesNotReopenIt) {
  ShowForm();
  auto* Content = new TPanel(Form);
  Content->SetBounds(0, 0, 160, 60);
  Content->SetVisible(false);
  TcxPopupEdit* E = MakePopupEdit();
  Watch(E);
  LendAndFocus(E, Content);
  const TPoint At = E->ClientToScreen(ButtonCentre(E));
  // An open popup runs its own loop: whatever is still open after the steps is closed by Esc.
  const auto CloseWhatIsOpen = [&] {
    if (E->DroppedDown()) E->PostClosePopup(crCancel);
  };
  bool WasActive = false;
  E->SetDroppedDown(true);
  cxtest::TIdleScript Script({[&] {
                                WasActive = GetActiveWindow() == E->PopupWindow()->Handle();
                                InjectMouseMove(At.x, At.y);
                              },
                              [&] {
                                InjectMouseButton(0, true);
                                SetActiveWindow(Form->Handle());  // the popup loses the activation
                              },
                              [&] { InjectMouseButton(0, false); }, CloseWhatIsOpen, CloseWhatIsOpen});
  Pump();
  EXPECT_TRUE(WasActive);
  EXPECT_FALSE(E->DroppedDown());
  EXPECT_EQ(Log(), "init popup final close 0 closeup");
  // The guard ends with that press: the next click on the button opens the popup.
  Events.clear();
  cxtest::TIdleScript Again({CloseWhatIsOpen, CloseWhatIsOpen, CloseWhatIsOpen, CloseWhatIsOpen});
  ClickAt(E, ButtonCentre(E).x, ButtonCentre(E).y);
  EXPECT_EQ(Log(), "init popup final close 3 closeup");
}

}  // namespace

namespace {

using PopupDeactivationTest = PopupEditTest;

// The popup takes the activation while open; whatever takes it away closes the popup with no
// reason (the close of a focus loss), the lent control goes back and the editor's text stays:
// a press on another form, another form or the editor's own form activated, the application
// losing the user, and a press elsewhere on the editor's form (which the mouse hook closes).
TEST_F(PopupDeactivationTest, LosingTheActivationClosesThePopupWithoutAReason) {
  ShowForm();
  auto* Other = MakeForm(600, 0, 200, 200);
  Other->Show();
  const TLentOptions Lent = MakeLentOptions(Form);
  TcxPopupEdit* E = MakePopupEdit();
  Watch(E);
  E->Properties()->SetPopupControl(Lent.Panel);
  E->SetText("options");
  const TPoint OnOther = Other->ClientToScreen(TPoint{50, 50});
  const TPoint OnForm = Form->ClientToScreen(TPoint{300, 300});
  const struct {
    const char* Way;
    std::function<void()> Act;
    TForm* ActiveAfter;
  } Cases[] = {
      {"a press on another form", [&] { InjectClick(OnOther.x, OnOther.y); }, Other},
      {"another form activated", [&] { SetActiveWindow(Other->Handle()); }, Other},
      {"the editor's form activated", [&] { SetActiveWindow(Form->Handle()); }, Form},
      {"the application losing the user", [&] { SetApplicationActive(false); }, nullptr},
      {"a press elsewhere on the editor's form", [&] { InjectClick(OnForm.x, OnForm.y); }, Form},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Way);
    SetApplicationActive(true);
    Form->SetFocus();
    E->SetFocus();
    Pump();
    Events.clear();
    bool WasActive = false;
    // Still open after the step, the popup would close with the cancel reason.
    const auto CloseWhatIsOpen = [&] {
      if (E->DroppedDown()) E->PostClosePopup(crCancel);
    };
    cxtest::TIdleScript Script({[&] {
                                  WasActive = GetActiveWindow() == E->PopupWindow()->Handle();
                                  C.Act();
                                },
                                CloseWhatIsOpen, CloseWhatIsOpen});
    E->SetDroppedDown(true);
    Pump();
    EXPECT_TRUE(WasActive);
    EXPECT_FALSE(E->DroppedDown());
    EXPECT_EQ(Log(), "init popup final close 0 closeup");
    EXPECT_EQ(E->LastCloseReason(), crUnknown);
    EXPECT_EQ(Lent.Panel->Parent(), Form);
    EXPECT_FALSE(Lent.Panel->Visible());
    EXPECT_EQ(E->Text(), "options");
    EXPECT_EQ(GetActiveWindow(), C.ActiveAfter ? C.ActiveAfter->Handle() : nullptr);
  }
  SetApplicationActive(true);
}

}  // namespace
