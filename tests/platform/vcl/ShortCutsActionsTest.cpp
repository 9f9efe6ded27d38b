#include <gtest/gtest.h>

#include "platform/vcl/ActnList.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ControlsMessages.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Keys.h"

namespace {

TEST(ShortCuts, TextAndBack) {
  struct Case {
    TShortCut sc;
    const char* text;
  };
  const Case cases[] = {
      {TShortCut('S' | scCtrl), "Ctrl+S"},
      {TShortCut(VK_F5 | scShift | scCtrl), "Shift+Ctrl+F5"},
      {TShortCut(VK_BACK | scAlt), "Alt+BkSp"},
      {TShortCut(VK_DELETE), "Del"},
      {TShortCut(VK_RETURN | scCtrl), "Ctrl+Enter"},
      {TShortCut(VK_NEXT), "PgDn"},
      {TShortCut('0' | scAlt), "Alt+0"},
      {TShortCut(VK_F12), "F12"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortCutToText(c.sc), c.text);
    EXPECT_EQ(TextToShortCut(c.text), c.sc) << c.text;
  }
  EXPECT_EQ(TextToShortCut("ctrl+shift+s"), TShortCut('S' | scCtrl | scShift));
  EXPECT_EQ(TextToShortCut("Ctrl+"), 0);
  EXPECT_EQ(TextToShortCut("Ctrl+Nothing"), 0);
  EXPECT_EQ(TextToShortCut(""), 0);
  EXPECT_EQ(ShortCutToText(0), "");
  EXPECT_EQ(ShortCut('A', TShiftState{ssCtrl, ssAlt}), TShortCut('A' | scCtrl | scAlt));
  uint16_t key = 0;
  TShiftState shift;
  ShortCutToKey(TShortCut(VK_F2 | scShift), key, shift);
  EXPECT_EQ(key, VK_F2);
  EXPECT_TRUE(shift == TShiftState{ssShift});
}

TEST(ShortCuts, HotKeysOfCaptions) {
  EXPECT_EQ(GetHotkey("&File"), "F");
  EXPECT_EQ(GetHotkey("Save &As"), "A");
  EXPECT_EQ(GetHotkey("A && B"), "");
  EXPECT_EQ(GetHotkey("Trailing&"), "");
  EXPECT_EQ(StripHotkey("&File"), "File");
  EXPECT_EQ(StripHotkey("A && &B"), "A & B");
  EXPECT_TRUE(IsAccel('F', "&File"));
  EXPECT_TRUE(IsAccel('A', "Save &as"));
  EXPECT_FALSE(IsAccel('S', "Save &as"));
  EXPECT_FALSE(IsAccel('B', "A && B"));
}

class Handlers : public TObject {
public:
  int Executed = 0, Updated = 0;
  void Execute(TObject*) { ++Executed; }
  void Update(TObject*) { ++Updated; }
};

TEST(Actions, ExecuteUpdateAndLinkedMenuItems) {
  TComponent owner(nullptr);
  auto* list = new TActionList(&owner);
  auto* action = new TAction(&owner);
  action->SetActionList(list);
  Handlers h;
  auto* item = new TMenuItem(&owner);
  item->SetAction(action);

  action->SetCaption("&Open");
  action->SetShortCut(TShortCut('O' | scCtrl));
  EXPECT_EQ(item->Caption(), "&Open");
  EXPECT_EQ(item->ShortCut(), TShortCut('O' | scCtrl));

  // Without a handler the idle update disables the action and its item.
  list->UpdateActions();
  EXPECT_FALSE(action->Enabled());
  EXPECT_FALSE(item->Enabled());

  action->OnExecute = TNotifyEvent(&h, &Handlers::Execute);
  action->OnUpdate = TNotifyEvent(&h, &Handlers::Update);
  action->SetEnabled(true);
  list->UpdateActions();
  EXPECT_EQ(h.Updated, 1);
  EXPECT_TRUE(item->Enabled());
  item->Click();
  EXPECT_EQ(h.Executed, 1);
  EXPECT_TRUE(list->IsShortCut('O', TShiftState{ssCtrl}));
  EXPECT_EQ(h.Executed, 2);
  EXPECT_FALSE(list->IsShortCut('O', TShiftState{}));

  // A disabled action does not run; a suspended list runs nothing.
  action->OnUpdate = nullptr;
  action->SetEnabled(false);
  EXPECT_FALSE(action->Execute());
  action->SetEnabled(true);
  list->SetState(asSuspended);
  EXPECT_FALSE(action->Execute());
  EXPECT_EQ(h.Executed, 2);
  list->SetState(asNormal);

  // The list's OnExecute may take the action over.
  struct ListHandler {
    int Calls = 0;
    void Run(TBasicAction*, bool& Handled) {
      ++Calls;
      Handled = true;
    }
  } lh;
  list->OnExecute = TActionEvent(&lh, &ListHandler::Run);
  EXPECT_TRUE(action->Execute());
  EXPECT_EQ(lh.Calls, 1);
  EXPECT_EQ(h.Executed, 2);
}

TEST(Actions, GroupsAutoCheckAndFreeing) {
  TComponent owner(nullptr);
  auto* list = new TActionList(&owner);
  auto* a = new TAction(&owner);
  auto* b = new TAction(&owner);
  for (TAction* x : {a, b}) {
    x->SetActionList(list);
    x->SetGroupIndex(3);
    x->SetAutoCheck(true);
    x->OnExecute = TNotifyEvent([](TObject*) {});
  }
  a->Execute();
  EXPECT_TRUE(a->Checked());
  b->Execute();
  EXPECT_TRUE(b->Checked());
  EXPECT_FALSE(a->Checked());

  // Freeing an action leaves its clients and list without a dangling link.
  auto* item = new TMenuItem(&owner);
  item->SetAction(b);
  delete b;
  EXPECT_EQ(item->Action(), nullptr);
  EXPECT_EQ(list->ActionCount(), 1);
  delete list;
  EXPECT_EQ(a->ActionList(), nullptr);
}

TEST(Menus, ItemsShortCutsAndRadioGroups) {
  TComponent owner(nullptr);
  auto* menu = new TPopupMenu(&owner);
  auto* file = new TMenuItem(&owner);
  file->SetCaption("&File");
  menu->Items()->Add(file);
  auto* save = new TMenuItem(&owner);
  save->SetCaption("&Save");
  save->SetShortCut(TextToShortCut("Ctrl+S"));
  int saved = 0;
  struct H {
    int* n;
    void Click(TObject*) { ++*n; }
  } h{&saved};
  save->OnClick = TNotifyEvent(&h, &H::Click);
  file->Add(save);
  EXPECT_EQ(save->GetParentMenu(), menu);
  EXPECT_EQ(menu->Items()->Find("file"), file);
  EXPECT_TRUE(menu->IsShortCut('S', TShiftState{ssCtrl}));
  EXPECT_EQ(saved, 1);
  file->SetEnabled(false);
  EXPECT_FALSE(menu->IsShortCut('S', TShiftState{ssCtrl}));
  EXPECT_THROW(menu->Items()->Add(save), EInvalidOperation);

  auto* r1 = new TMenuItem(&owner);
  auto* r2 = new TMenuItem(&owner);
  for (TMenuItem* r : {r1, r2}) {
    r->SetRadioItem(true);
    r->SetGroupIndex(1);
    file->Add(r);
  }
  r1->SetChecked(true);
  r2->SetChecked(true);
  EXPECT_FALSE(r1->Checked());
  delete save;
  EXPECT_EQ(file->Count(), 2);
  delete file;  // takes its sub-items along
  EXPECT_EQ(menu->Items()->Count(), 0);
}

}  // namespace

namespace {

TEST(ActionHints, OnHintMayChangeOrRefuseTheHint) {
  TAction action(nullptr);
  String hint = "Open";
  EXPECT_TRUE(action.DoHint(hint));
  EXPECT_EQ(hint, "Open");
  struct THandler {
    bool Refuse = false;
    void Hint(String& HintStr, bool& CanShow) {
      HintStr += " file";
      CanShow = !Refuse;
    }
  } h;
  action.OnHint = THintEvent(&h, &THandler::Hint);
  EXPECT_TRUE(action.DoHint(hint));
  EXPECT_EQ(hint, "Open file");
  h.Refuse = true;
  EXPECT_FALSE(action.DoHint(hint));
}

// An action that takes controls of one kind as its targets and counts what it did to them.
class TTargetCountingAction : public TAction {
public:
  using TAction::TAction;
  TControl* Accepted = nullptr;
  int Executed = 0, Updated = 0;
  bool HandlesTarget(TObject* Target) override { return Target && Target == Accepted; }
  void ExecuteTarget(TObject*) override { ++Executed; }
  void UpdateTarget(TObject*) override { ++Updated; }
};

TEST(Actions, AControlRunsTheActionsThatTakeItAsTarget) {
  TComponent owner(nullptr);
  auto* action = new TTargetCountingAction(&owner);
  auto* mine = new TControl(&owner);
  auto* other = new TControl(&owner);
  action->Accepted = mine;
  EXPECT_TRUE(mine->ExecuteAction(action));
  EXPECT_TRUE(mine->UpdateAction(action));
  EXPECT_FALSE(other->ExecuteAction(action));
  EXPECT_FALSE(other->UpdateAction(action));
  EXPECT_FALSE(mine->ExecuteAction(nullptr));
  EXPECT_EQ(action->Executed, 1);
  EXPECT_EQ(action->Updated, 1);
  // The same through the messages.
  EXPECT_EQ(mine->Perform(CM_ACTIONEXECUTE, 0, reinterpret_cast<LPARAM>(static_cast<TBasicAction*>(action))), 1);
  EXPECT_EQ(mine->Perform(CM_ACTIONUPDATE, 0, reinterpret_cast<LPARAM>(static_cast<TBasicAction*>(action))), 1);
  EXPECT_EQ(other->Perform(CM_ACTIONEXECUTE, 0, reinterpret_cast<LPARAM>(static_cast<TBasicAction*>(action))), 0);
  EXPECT_EQ(mine->Perform(CM_ACTIONEXECUTE, 0, 0), 0);
  EXPECT_EQ(action->Executed, 2);
  EXPECT_EQ(action->Updated, 2);
}

}  // namespace
