// The inner edit of a text editor, driven by messages: its window style and margins, Enter, Tab
// and the dialog codes, the search match around typed keys, the password character and the
// selection held while an input-method character is pending.

#include <gtest/gtest.h>

#include "TextEditTestUtil.h"
#include "platform/controls/NativeControls.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ControlsMessages.h"

using namespace texttest;

namespace {

class TextEditInnerTest : public TextEditTest {};

TEST_F(TextEditInnerTest, WindowStyleFollowsTheAlignment) {
  struct TCase {
    TAlignment Alignment;
    bool LeftOnEditing;
    DWORD Bits;
  };
  const TCase Cases[] = {{taLeftJustify, false, ES_LEFT},
                         {taCenter, false, ES_CENTER},
                         {taRightJustify, false, ES_RIGHT},
                         {taRightJustify, true, ES_LEFT}};
  for (const TCase& C : Cases) {
    TcxTextEdit* E = MakeTextEdit();
    E->Properties()->SetUseLeftAlignmentOnEditing(C.LeftOnEditing);
    E->Properties()->GetAlignment()->SetHorz(C.Alignment);
    E->SetText("kept");
    HWND Inner = E->InnerControl()->Handle();
    const DWORD Style = DWORD(GetWindowLongPtr(Inner, GWL_STYLE));
    EXPECT_EQ(Style & (ES_CENTER | ES_RIGHT), C.Bits) << int(C.Alignment);
    EXPECT_FALSE(Style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME));
    EXPECT_TRUE(Style & ES_AUTOHSCROLL);
    EXPECT_FALSE(GetWindowLongPtr(Inner, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_EQ(E->Text(), "kept");
    delete E;
  }
}

TEST_F(TextEditInnerTest, MarginsAfterCreationAndEverySize) {
  TcxTextEdit* E = MakeTextEdit();
  HWND Inner = E->InnerControl()->Handle();
  EXPECT_EQ(SendMessage(Inner, EM_GETMARGINS, 0, 0), MAKELONG(0, 1));
  SendMessage(Inner, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(5, 5));
  E->SetBounds(20, 20, 160, 21);
  Pump();
  EXPECT_EQ(SendMessage(Inner, EM_GETMARGINS, 0, 0), MAKELONG(0, 1));
  // Frozen bounds stay.
  const TRect Before = E->InnerControl()->BoundsRect();
  E->InnerEdit()->FreezeBounds(true);
  E->InnerControl()->SetBounds(0, 0, 10, 10);
  EXPECT_EQ(E->InnerControl()->BoundsRect(), Before);
  E->InnerEdit()->FreezeBounds(false);
}

TEST_F(TextEditInnerTest, EnterBeepsOnlyWhenAskedTo) {
  TcxTextEdit* E = MakeTextEdit();
  E->SetFocus();
  Pump();
  int Before = MessageBeepCount();
  E->SetBeepOnEnter(false);
  Key(VK_RETURN);
  EXPECT_EQ(MessageBeepCount(), Before);
  E->SetBeepOnEnter(true);
  Key(VK_RETURN);
  EXPECT_EQ(MessageBeepCount(), Before + 1);
  // A drop-down editor's request swallows the next one.
  E->SetSwallowRequest(true);
  Key(VK_RETURN);
  EXPECT_EQ(MessageBeepCount(), Before + 1);
  EXPECT_FALSE(E->SwallowRequested());
}

TEST_F(TextEditInnerTest, TabReachesTheEditorAndCtrlTabIsLeftToTheForm) {
  TcxTextEdit* E = MakeTextEdit();
  TcxTextEdit* Next = MakeTextEdit(20, 60);
  std::vector<uint16_t> Keys;
  struct TRecorder {
    std::vector<uint16_t>* Keys;
    void Down(TObject*, uint16_t& Key, TShiftState) { Keys->push_back(Key); }
  } R{&Keys};
  E->OnKeyDown = TKeyEvent(&R, &TRecorder::Down);
  E->SetFocus();
  Pump();
  HWND Inner = E->InnerControl()->Handle();
  const LRESULT Code = SendMessage(Inner, WM_GETDLGCODE, 0, 0);
  EXPECT_TRUE(Code & DLGC_WANTTAB);
  EXPECT_TRUE(Code & DLGC_WANTCHARS);
  EXPECT_FALSE(Code & DLGC_WANTALLKEYS);
  InjectKey(VK_CONTROL, true);
  Pump();
  EXPECT_FALSE(SendMessage(Inner, WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB);
  InjectKey(VK_CONTROL, false);
  Pump();
  Keys.clear();
  Key(VK_TAB);
  EXPECT_EQ(Keys, (std::vector<uint16_t>{VK_TAB}));
  EXPECT_TRUE(Next->Focused());
  // In place every key is wanted.
  TcxCustomEdit* InPlace = TcxCustomEdit::CreateInplace(TcxTextEdit::StaticClass(), Form);
  InPlace->SetParent(Form);
  InPlace->HandleNeeded();
  EXPECT_TRUE(SendMessage(InPlace->InnerControl()->Handle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS);
}

TEST_F(TextEditInnerTest, ACaretKeyEndsTheMatchAndAConsumedKeyDoesNot) {
  TcxTextEdit* E = MakeTextEdit(20, 20, {"Apple"});
  E->SetFocus();
  Pump();
  Type("a");
  ASSERT_TRUE(E->IsSearchMatch());
  Key(VK_UP);  // consumed: goes to the after-key-down handler
  EXPECT_TRUE(E->IsSearchMatch());
  EXPECT_EQ(AfterKeys, (std::vector<uint16_t>{VK_UP}));
  Key(VK_HOME);  // the native edit moves the caret
  EXPECT_TRUE(E->IsSearchMatch());
  Type("x");  // typed by the native edit: text and selection change
  EXPECT_FALSE(E->IsSearchMatch());
  EXPECT_EQ(E->Text(), "xApple");
}

TEST_F(TextEditInnerTest, ThePasswordCharacterAppliesInPasswordModeOnly) {
  TcxTextEdit* E = MakeTextEdit();
  HWND Inner = E->InnerControl()->Handle();
  E->Properties()->SetPasswordChar(U'#');
  EXPECT_EQ(SendMessage(Inner, EM_GETPASSWORDCHAR, 0, 0), 0);
  E->Properties()->SetEchoMode(eemPassword);
  Inner = E->InnerControl()->Handle();
  EXPECT_EQ(SendMessage(Inner, EM_GETPASSWORDCHAR, 0, 0), '#');
  E->Properties()->SetPasswordChar(0);
  Inner = E->InnerControl()->Handle();
  EXPECT_EQ(SendMessage(Inner, EM_GETPASSWORDCHAR, 0, 0), '*');
  EXPECT_EQ(E->QueryInnerTextEdit()->GetPasswordChar(), 0u);
}

TEST_F(TextEditInnerTest, APendingInputMethodCharacterHoldsTheSelection) {
  TcxTextEdit* E = MakeTextEdit();
  E->SetText("abcd");
  E->SetFocus();
  Pump();
  E->SetSelection(1, 2);
  IcxInnerTextEdit* Inner = E->QueryInnerTextEdit();
  struct TProbe {
    IcxInnerTextEdit* Inner;
    TcxCustomInnerTextEdit* Native;
    int Start = -1, Length = -1;
    char32_t Pending = 0;
    void Press(TObject*, uint32_t&) {
      Native->SetSelStart(0);  // the native edit moves; the interface still reports the saved one
      Start = Inner->GetSelStart();
      Length = Inner->GetSelLength();
      Pending = Inner->GetPendingImeTrailByte();
      Native->SetSelStart(1);
      Native->SetSelLength(2);
    }
  } Probe{Inner, E->InnerTextEdit()};
  E->OnKeyPress = TKeyPressEvent(&Probe, &TProbe::Press);
  SendMessage(E->InnerControl()->Handle(), WM_IME_CHAR, 0x4E2D, 0);
  EXPECT_EQ(Probe.Start, 1);
  EXPECT_EQ(Probe.Length, 2);
  EXPECT_EQ(Probe.Pending, char32_t(0x4E2D));
  EXPECT_EQ(E->Text(), "a\xE4\xB8\xAD" "d");
  // Consumed: the interface reports the native selection again.
  EXPECT_EQ(Inner->GetPendingImeTrailByte(), 0u);
  EXPECT_EQ(Inner->GetSelStart(), 2);
  // A single-byte one holds the selection too, without a pending character.
  E->OnKeyPress = TKeyPressEvent();
  SendMessage(E->InnerControl()->Handle(), WM_IME_CHAR, U'z', 0);
  EXPECT_EQ(E->Text(), "a\xE4\xB8\xAD" "zd");
}

// An action that takes one control as its target.
class TInnerTargetAction : public TAction {
public:
  using TAction::TAction;
  TControl* Accepted = nullptr;
  std::vector<TObject*> Targets;
  bool HandlesTarget(TObject* Target) override { return Target && Target == Accepted; }
  void ExecuteTarget(TObject* Target) override { Targets.push_back(Target); }
  void UpdateTarget(TObject* Target) override { Targets.push_back(Target); }
};

TEST_F(TextEditInnerTest, FocusMouseAndActionsOfTheInnerEditReachTheEditor) {
  TcxTextEdit* E = MakeTextEdit();
  TcxTextEdit* Other = MakeTextEdit(20, 60);
  int FocusChanges = 0, Enters = 0, Leaves = 0;
  struct TCounter {
    int* Count;
    void Hit(TObject*) { ++*Count; }
  } FocusCounter{&FocusChanges}, EnterCounter{&Enters}, LeaveCounter{&Leaves};
  E->OnFocusChanged = TNotifyEvent(&FocusCounter, &TCounter::Hit);
  E->OnMouseEnter = TNotifyEvent(&EnterCounter, &TCounter::Hit);
  E->OnMouseLeave = TNotifyEvent(&LeaveCounter, &TCounter::Hit);
  // Focus arriving straight at the inner edit (a click) and leaving it are the editor's changes.
  Other->SetFocus();
  Pump();
  FocusChanges = 0;
  ::SetFocus(E->InnerControl()->Handle());
  Pump();
  EXPECT_TRUE(E->Focused());
  EXPECT_EQ(FocusChanges, 1);
  Other->SetFocus();
  Pump();
  EXPECT_FALSE(E->Focused());
  EXPECT_EQ(FocusChanges, 2);
  // The mouse entering and leaving the inner edit enters and leaves the editor, once each.
  E->InnerControl()->Perform(CM_MOUSEENTER, 0, 0);
  E->InnerControl()->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(Enters, 1);
  EXPECT_EQ(Leaves, 1);
  // An action the inner edit does not take is offered to the editor.
  TInnerTargetAction Action(nullptr);
  Action.Accepted = E;
  EXPECT_TRUE(E->InnerControl()->ExecuteAction(&Action));
  EXPECT_TRUE(E->InnerControl()->UpdateAction(&Action));
  Action.Accepted = E->InnerControl();
  EXPECT_TRUE(E->InnerControl()->ExecuteAction(&Action));
  Action.Accepted = Other;
  EXPECT_FALSE(E->InnerControl()->ExecuteAction(&Action));
  EXPECT_EQ(Action.Targets, (std::vector<TObject*>{E, E, E->InnerControl()}));
}

}  // namespace
