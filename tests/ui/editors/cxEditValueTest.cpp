// The value flow: EditValue and its change events, the deferral lock, validation and its
// errors, Esc and Enter, navigation keys, posting, exit, and handlers that free the editor.

#include <gtest/gtest.h>

#include "EditTestUtil.h"

using namespace edittest;

namespace {

class EditValueTest : public EditTest {
protected:
  void SetUp() override {
    EditTest::SetUp();
    Application().OnException = TExceptionEvent(this, &EditValueTest::Shown);
  }
  void TearDown() override {
    Application().OnException = TExceptionEvent();
    EditTest::TearDown();
  }
  void Shown(TObject*, const Exception& E) { Errors.push_back(E.Message()); }
  // Records the change events, the validation and the exit in order.
  void Watch(TTestEdit* E) {
    E->Properties()->OnChange = TNotifyEvent(this, &EditValueTest::Change);
    E->Properties()->OnEditValueChanged = TNotifyEvent(this, &EditValueTest::EditValueChanged);
    E->OnExit = TNotifyEvent(this, &EditValueTest::Exit);
  }
  // Records the entering and leaving of another editor.
  void WatchOther(TTestEdit* E) {
    E->OnEnter = TNotifyEvent(this, &EditValueTest::OtherEnter);
    E->OnExit = TNotifyEvent(this, &EditValueTest::OtherExit);
  }
  void Change(TObject*) { Events.push_back("change"); }
  void EditValueChanged(TObject*) { Events.push_back("value"); }
  void Exit(TObject*) { Events.push_back("exit"); }
  void OtherEnter(TObject*) { Events.push_back("other enter"); }
  void OtherExit(TObject*) { Events.push_back("other exit"); }
  void Type(const char* AText) {
    InjectText(AText);
    Pump();
  }
  void Key(UINT AKey) {
    InjectKeyPress(AKey);
    Pump();
  }
  std::vector<std::string> Events;
  std::vector<String> Errors;
};

TEST_F(EditValueTest, WritesFireOnlyWhenTypeOrValueDiffer) {
  TTestEdit* E = MakeEdit();
  Watch(E);
  E->SetPendingChange(true);
  E->SetEditValue(Variant(5));
  EXPECT_EQ(Events, (std::vector<std::string>{"value", "change"}));
  EXPECT_FALSE(E->EditModified());
  EXPECT_FALSE(E->ModifiedAfterEnter());
  EXPECT_EQ(E->Inner()->Text(), "5");
  Events.clear();
  E->SetEditValue(Variant(5));
  EXPECT_TRUE(Events.empty());
  E->SetEditValue(Variant("5"));  // another type
  EXPECT_EQ(Events.size(), 2u);
  Events.clear();
  E->SetEditValue(Variant(5.0));
  EXPECT_EQ(Events.size(), 2u);
  // Settings that do not compare values do not report applied values at all.
  struct TPlain : TTestEditProperties {
    using TTestEditProperties::TTestEditProperties;
    bool CanCompareEditValue() override { return false; }
  };
  TPlain Plain(nullptr);
  E->Properties()->Assign(&Plain);
  Events.clear();
  E->SetEditValue(Variant(7));
  EXPECT_TRUE(Events.empty());
}

TEST_F(EditValueTest, LockedChangesFireOnceEachAtTheOutermostUnlock) {
  TTestEdit* E = MakeEdit();
  Watch(E);
  E->LockChangeEvents(true);
  E->LockChangeEvents(true);
  E->SetEditValue(Variant(1));
  E->SetEditValue(Variant(2));
  E->SetEditValue(Variant(3));
  E->LockChangeEvents(false);
  EXPECT_TRUE(Events.empty());
  EXPECT_TRUE(E->AreChangeEventsLocked());
  E->LockChangeEvents(false);
  EXPECT_EQ(Events, (std::vector<std::string>{"change", "value"}));
  // Unlocked without invoking: what was pending is dropped.
  Events.clear();
  E->LockChangeEvents(true);
  E->SetEditValue(Variant(4));
  E->LockChangeEvents(false, false);
  EXPECT_TRUE(Events.empty());
  E->LockChangeEvents(false);  // below zero: nothing
  EXPECT_FALSE(E->AreChangeEventsLocked());
}

TEST_F(EditValueTest, ValidationErrorTexts) {
  TTestEdit* E = MakeEdit();
  TTestEdit* Other = MakeEdit(20, 60);
  struct THandler {
    bool EmptyText = false;
    int Calls = 0;
    void Validate(TObject*, Variant&, String& Text, bool& Error) {
      ++Calls;
      Error = true;
      if (EmptyText) Text.clear();
    }
  } H;
  E->Properties()->OnValidate = TcxEditValidateEvent(&H, &THandler::Validate);
  E->Properties()->SetBeepOnError(true);
  E->SetFocus();
  Pump();
  Type("abc");
  EXPECT_TRUE(E->EditModified());
  Other->SetFocus();
  Pump();
  // The default text is raised; the editor keeps the focus and what was typed.
  EXPECT_EQ(Errors, (std::vector<String>{"Invalid input value. Use escape key to abandon changes"}));
  EXPECT_TRUE(E->Focused());
  EXPECT_TRUE(E->EditModified());
  EXPECT_EQ(E->Inner()->Text(), "abc");
  EXPECT_EQ(E->Inner()->SelLength(), 3);
  EXPECT_EQ(MessageBeepCount(), 1);
  // A handler that empties the text: refocus and beep without an exception.
  H.EmptyText = true;
  Other->SetFocus();
  Pump();
  EXPECT_EQ(Errors.size(), 1u);
  EXPECT_TRUE(E->Focused());
  EXPECT_EQ(MessageBeepCount(), 2);
  EXPECT_EQ(H.Calls, 2);
  EXPECT_FALSE(E->ValidateDisplayText(false));
}

TEST_F(EditValueTest, EscRestoresOnlyAPendingChange) {
  TTestEdit* E = MakeEdit();
  E->SetEditValue(Variant("start"));
  std::vector<uint32_t> Presses;
  struct THost {
    std::vector<uint32_t>* Presses;
    void Press(TObject*, uint32_t& Key) { Presses->push_back(Key); }
  } Host{&Presses};
  E->Inner()->OnKeyPress = TKeyPressEvent(&Host, &THost::Press);
  E->SetFocus();
  Pump();
  Key(VK_ESCAPE);  // unchanged: the character goes on
  EXPECT_EQ(Presses, (std::vector<uint32_t>{27}));
  EXPECT_EQ(E->Inner()->Text(), "start");
  E->Inner()->SelectAll();
  Type("typed");
  EXPECT_EQ(E->Inner()->Text(), "typed");
  Presses.clear();
  Key(VK_ESCAPE);
  EXPECT_EQ(E->Inner()->Text(), "start");
  EXPECT_FALSE(E->EditModified());
  EXPECT_TRUE(E->ModifiedAfterEnter());
  EXPECT_TRUE(Presses.empty());  // the Esc character was swallowed
}

TEST_F(EditValueTest, EnterValidatesAndPostsWithValidateOnEnter) {
  TTestEdit* E = MakeEdit();
  Watch(E);
  E->SetFocus();
  Pump();
  Type("12");
  Key(VK_RETURN);  // without ValidateOnEnter: left to the form
  EXPECT_TRUE(E->Binding()->Posts.empty());
  EXPECT_TRUE(E->EditModified());
  E->Properties()->SetValidateOnEnter(true);
  Events.clear();
  Key(VK_RETURN);
  EXPECT_EQ(E->Binding()->Posts, (std::vector<String>{"12"}));
  EXPECT_EQ(VarToStr(E->EditValue()), "12");
  EXPECT_TRUE(E->Validated());
  EXPECT_EQ(Events, (std::vector<std::string>{"change", "value"}));
  EXPECT_FALSE(E->EditModified());  // posted: nothing pending any more
  // A failing post: refocus, select all, the error shown, the change still pending.
  Type("34");
  EXPECT_TRUE(E->Binding()->Editing);
  E->Binding()->FailPost = true;
  Key(VK_RETURN);
  EXPECT_EQ(Errors, (std::vector<String>{"The data refused the value"}));
  EXPECT_TRUE(E->EditModified());
  EXPECT_TRUE(E->Focused());
}

TEST_F(EditValueTest, NavigationKeysGoToTheAfterKeyDownHandler) {
  TTestEdit* E = MakeEdit();
  std::vector<uint16_t> Keys;
  struct THost {
    std::vector<uint16_t>* Keys;
    void After(TObject*, uint16_t& Key, TShiftState) { Keys->push_back(Key); }
  } Host{&Keys};
  E->OnAfterKeyDown = TcxEditAfterKeyDownEvent(&Host, &THost::After);
  E->SetFocus();
  Pump();
  for (UINT K : {VK_PRIOR, VK_NEXT, VK_END, VK_HOME, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, UINT('A')}) Key(K);
  EXPECT_EQ(Keys, (std::vector<uint16_t>{VK_PRIOR, VK_NEXT, VK_END, VK_HOME, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN}));
}

TEST_F(EditValueTest, TheClearKeyEmptiesTheValueAsAUserChange) {
  TTestEdit* E = MakeEdit();
  Watch(E);
  E->Properties()->SetClearKey(VK_DELETE | 0x4000);
  E->SetEditValue(Variant("x"));
  Events.clear();
  E->SetFocus();
  Pump();
  InjectKey(VK_CONTROL, true);
  Key(VK_DELETE);
  InjectKey(VK_CONTROL, false);
  Pump();
  EXPECT_TRUE(VarIsNull(E->EditValue()));
  EXPECT_TRUE(E->EditModified());
  EXPECT_TRUE(E->Validated());
  EXPECT_EQ(Events, (std::vector<std::string>{"value", "change"}));
  // A read-only editor refuses the user's change.
  E->Binding()->Editing = false;
  E->SetEditValue(Variant("y"));
  E->Properties()->SetReadOnly(true);
  InjectKey(VK_CONTROL, true);
  Key(VK_DELETE);
  InjectKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(VarToStr(E->EditValue()), "y");
}

TEST_F(EditValueTest, ValidationAndPostingComeBeforeOnExit) {
  TTestEdit* E = MakeEdit();
  TTestEdit* Other = MakeEdit(20, 60);
  Watch(E);
  struct THost {
    std::vector<std::string>* Events;
    void Validate(TObject*, Variant&, String&, bool&) { Events->push_back("validate"); }
  } Host{&Events};
  E->Properties()->OnValidate = TcxEditValidateEvent(&Host, &THost::Validate);
  E->SetFocus();
  Pump();
  Type("7");
  Events.clear();
  Other->SetFocus();
  Pump();
  EXPECT_EQ(Events, (std::vector<std::string>{"validate", "change", "value", "exit"}));
  EXPECT_EQ(E->Binding()->Posts, (std::vector<String>{"7"}));
  EXPECT_FALSE(E->EditModified());
  EXPECT_TRUE(Other->Focused());
}

// What a user does on a form with two editors: a click into the first, typing, Esc, Enter, Tab
// away with a value the editor refuses, then with one it takes.
TEST_F(EditValueTest, AUserTypesAbandonsPostsAndTabsOut) {
  TTestEdit* E = MakeEdit();
  TTestEdit* Other = MakeEdit(20, 60);
  Watch(E);
  struct THost {
    std::vector<std::string>* Events;
    void Validate(TObject*, Variant& Value, String&, bool& Error) {
      Events->push_back("validate");
      Error = VarToStr(Value) == "bad";
    }
  } Host{&Events};
  E->Properties()->OnValidate = TcxEditValidateEvent(&Host, &THost::Validate);
  E->Properties()->SetValidateOnEnter(true);
  const TPoint P = At(E->Inner(), 10, 5);
  InjectMouseMove(P.x, P.y);
  InjectMouseButton(0, true);
  InjectMouseButton(0, false);
  Pump();
  ASSERT_TRUE(E->Focused());
  Type("12");
  EXPECT_EQ(E->Inner()->Text(), "12");
  EXPECT_TRUE(E->EditModified());
  Key(VK_ESCAPE);  // abandoned: the value as it was
  EXPECT_EQ(E->Inner()->Text(), "");
  EXPECT_FALSE(E->EditModified());
  Type("34");
  Events.clear();
  Key(VK_RETURN);
  EXPECT_EQ(E->Binding()->Posts, (std::vector<String>{"34"}));
  EXPECT_EQ(Events, (std::vector<std::string>{"validate", "change", "value"}));
  EXPECT_TRUE(E->Focused());
  // Refused input: Tab leaves the focus where it is, shows the error and keeps the text; the
  // other editor is neither entered nor left.
  WatchOther(Other);
  E->Inner()->SelectAll();
  Type("bad");
  Events.clear();
  Key(VK_TAB);
  EXPECT_EQ(Events, (std::vector<std::string>{"validate"}));
  EXPECT_TRUE(E->Focused());
  EXPECT_EQ(Errors, (std::vector<String>{"Invalid input value. Use escape key to abandon changes"}));
  EXPECT_EQ(E->Inner()->Text(), "bad");
  EXPECT_EQ(E->Binding()->Posts.size(), 1u);
  // Taken: validated and posted before the editor is left.
  E->Inner()->SelectAll();
  Type("56");
  Events.clear();
  Key(VK_TAB);
  EXPECT_TRUE(Other->Focused());
  EXPECT_EQ(E->Binding()->Posts, (std::vector<String>{"34", "56"}));
  EXPECT_EQ(Events, (std::vector<std::string>{"validate", "change", "value", "exit", "other enter"}));
  EXPECT_EQ(Errors.size(), 1u);
}

TEST_F(EditValueTest, HandlersThatFreeTheEditorStopTheFlowQuietly) {
  struct THost {
    TTestEdit* Edit = nullptr;
    void Free(TObject*) { delete std::exchange(Edit, nullptr); }
    void FreeOnValidate(TObject*, Variant&, String&, bool& Error) {
      Error = true;
      delete std::exchange(Edit, nullptr);
    }
    void FreeOnEditing(TObject*, bool&) { delete std::exchange(Edit, nullptr); }
  } Host;
  // OnChange while typing.
  Host.Edit = MakeEdit();
  Host.Edit->Properties()->OnChange = TNotifyEvent(&Host, &THost::Free);
  Host.Edit->SetFocus();
  Pump();
  Type("a");
  EXPECT_EQ(Host.Edit, nullptr);
  // OnEditValueChanged while posting on Enter.
  Host.Edit = MakeEdit();
  Host.Edit->Properties()->SetValidateOnEnter(true);
  Host.Edit->Properties()->OnEditValueChanged = TNotifyEvent(&Host, &THost::Free);
  Host.Edit->SetFocus();
  Pump();
  Type("b");
  Key(VK_RETURN);
  EXPECT_EQ(Host.Edit, nullptr);
  // OnValidate on exit.
  TTestEdit* Other = MakeEdit(20, 100);
  Host.Edit = MakeEdit();
  Host.Edit->Properties()->OnValidate = TcxEditValidateEvent(&Host, &THost::FreeOnValidate);
  Host.Edit->SetFocus();
  Pump();
  Type("c");
  Other->SetFocus();
  Pump();
  EXPECT_EQ(Host.Edit, nullptr);
  // OnEditing when the clear key asks to edit.
  Host.Edit = MakeEdit();
  Host.Edit->Properties()->SetClearKey(VK_DELETE | 0x4000);
  Host.Edit->OnEditing = TcxEditEditingEvent(&Host, &THost::FreeOnEditing);
  Host.Edit->SetFocus();
  Pump();
  InjectKey(VK_CONTROL, true);
  Key(VK_DELETE);
  InjectKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(Host.Edit, nullptr);
  EXPECT_TRUE(Errors.empty());
}

TEST_F(EditValueTest, ModifiedFlagsAndTheirStack) {
  TTestEdit* E = MakeEdit();
  E->SetPendingChange(true);
  EXPECT_TRUE(E->ModifiedAfterEnter());
  EXPECT_FALSE(E->Validated());
  E->SaveModifiedFlags();
  E->SetChangedInSession(false);
  EXPECT_FALSE(E->EditModified());
  E->RestoreModifiedFlags();
  EXPECT_TRUE(E->EditModified());
  EXPECT_TRUE(E->ModifiedAfterEnter());
  // A settings object that becomes read-only drops the pending change.
  E->Properties()->SetReadOnly(true);
  EXPECT_FALSE(E->EditModified());
  EXPECT_TRUE(E->Inner()->ReadOnly());
  E->Properties()->SetReadOnly(false);
  EXPECT_FALSE(E->Inner()->ReadOnly());
  // Transparent settings make the editor transparent (and never back from here).
  E->Properties()->SetTransparent(true);
  EXPECT_TRUE(E->Transparent());
  E->Properties()->SetTransparent(false);
  EXPECT_TRUE(E->Transparent());
}

}  // namespace
