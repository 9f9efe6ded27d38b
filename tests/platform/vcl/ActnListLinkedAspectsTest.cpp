// The aspects an action link answers for: every aspect is linked for an action that has it
// (a TCustomAction) and none for a plain TBasicAction; the action tells its links of a change
// before it stores the new value (so a link can compare its client with the old one), the help
// context and OnExecute included, and runs its change notice after the value is stored.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/ActnList.h"

namespace {

// Records each call with the value the action held at that moment.
class TRecordingLink : public TActionLink {
  BX_CLASS(TRecordingLink, TActionLink)
public:
  explicit TRecordingLink(TObject* AClient) : TActionLink(AClient) {}
  std::vector<std::string> Calls;
  TCustomAction* A() const { return static_cast<TCustomAction*>(Action()); }
  void SetCaption(const String& V) override { Calls.push_back("Caption " + V + " was " + A()->Caption()); }
  void SetChecked(bool V) override { Calls.push_back(std::string("Checked ") + (V ? "1" : "0") + " was " + (A()->Checked() ? "1" : "0")); }
  void SetEnabled(bool V) override { Calls.push_back(std::string("Enabled ") + (V ? "1" : "0") + " was " + (A()->Enabled() ? "1" : "0")); }
  void SetHelpContext(int V) override { Calls.push_back("HelpContext " + std::to_string(V) + " was " + std::to_string(A()->HelpContext())); }
  void SetHint(const String& V) override { Calls.push_back("Hint " + V + " was " + A()->Hint()); }
  void SetImageIndex(int V) override { Calls.push_back("ImageIndex " + std::to_string(V) + " was " + std::to_string(A()->ImageIndex())); }
  void SetShortCut(TShortCut V) override { Calls.push_back("ShortCut " + std::to_string(V) + " was " + std::to_string(A()->ShortCut())); }
  void SetVisible(bool V) override { Calls.push_back(std::string("Visible ") + (V ? "1" : "0") + " was " + (A()->Visible() ? "1" : "0")); }
  void SetOnExecute(TNotifyEvent V) override {
    Calls.push_back(std::string("OnExecute ") + (V ? "set" : "none") + " was " + (Action()->OnExecute ? "set" : "none"));
  }
};

struct THandler {
  void Run(TObject*) {}
};

TEST(ActionLinkAspects, EveryAspectIsLinkedOnlyForAnActionThatHasIt) {
  TRecordingLink custom(nullptr), basic(nullptr), none(nullptr);
  auto action = std::make_unique<TCustomAction>(nullptr);
  auto plain = std::make_unique<TBasicAction>(nullptr);
  custom.SetAction(action.get());
  basic.SetAction(plain.get());
  for (TRecordingLink* l : {&custom, &basic, &none}) {
    const bool has = l == &custom;
    SCOPED_TRACE(has);
    EXPECT_EQ(l->IsCaptionLinked(), has);
    EXPECT_EQ(l->IsCheckedLinked(), has);
    EXPECT_EQ(l->IsEnabledLinked(), has);
    EXPECT_EQ(l->IsGroupIndexLinked(), has);
    EXPECT_EQ(l->IsHelpContextLinked(), has);
    EXPECT_EQ(l->IsHintLinked(), has);
    EXPECT_EQ(l->IsImageIndexLinked(), has);
    EXPECT_EQ(l->IsShortCutLinked(), has);
    EXPECT_EQ(l->IsVisibleLinked(), has);
    // Every action has something to run.
    EXPECT_TRUE(l->IsOnExecuteLinked());
  }
}

TEST(ActionLinkAspects, LinksHearOfAChangeBeforeTheActionStoresItAndTheNoticeComesAfter) {
  auto action = std::make_unique<TCustomAction>(nullptr);
  action->SetCaption("Open");
  action->SetHint("Opens");
  action->SetHelpContext(3);
  TRecordingLink link(nullptr);
  link.SetAction(action.get());
  std::vector<std::string> notices;
  struct TNotice {
    std::vector<std::string>* Out;
    TCustomAction* A;
    void Fire(TObject*) { Out->push_back("notice " + A->Caption() + " " + std::to_string(A->HelpContext())); }
  } notice{&notices, action.get()};
  link.OnChange = TNotifyEvent(&notice, &TNotice::Fire);
  THandler handler;

  action->SetCaption("Save");
  action->SetChecked(true);
  action->SetEnabled(false);
  action->SetHelpContext(7);
  action->SetHint("Saves");
  action->SetImageIndex(4);
  action->SetShortCut(TShortCut('S' | scCtrl));
  action->SetVisible(false);
  action->SetOnExecute(TNotifyEvent(&handler, &THandler::Run));
  // Unchanged values tell nobody.
  action->SetHelpContext(7);
  action->SetOnExecute(TNotifyEvent(&handler, &THandler::Run));

  const std::vector<std::string> expected = {
      "Caption Save was Open",
      "Checked 1 was 0",
      "Enabled 0 was 1",
      "HelpContext 7 was 3",
      "Hint Saves was Opens",
      "ImageIndex 4 was -1",
      "ShortCut " + std::to_string(int('S' | scCtrl)) + " was 0",
      "Visible 0 was 1",
      "OnExecute set was none",
  };
  EXPECT_EQ(link.Calls, expected);
  EXPECT_EQ(action->HelpContext(), 7);
  EXPECT_TRUE(action->OnExecute == TNotifyEvent(&handler, &THandler::Run));
  // One notice per change, each seeing the stored value.
  ASSERT_EQ(notices.size(), 9u);
  EXPECT_EQ(notices.front(), "notice Save 3");
  EXPECT_EQ(notices[3], "notice Save 7");
}

TEST(ActionLinkAspects, ACheckedActionOfAGroupTellsItsLinksBeforeTheOthersGoUp) {
  TComponent owner(nullptr);
  auto* list = new TActionList(&owner);
  auto* first = new TCustomAction(&owner);
  auto* second = new TCustomAction(&owner);
  for (TCustomAction* a : {first, second}) {
    a->SetActionList(list);
    a->SetGroupIndex(2);
  }
  first->SetChecked(true);
  TRecordingLink a(nullptr), b(nullptr);
  a.SetAction(first);
  b.SetAction(second);
  second->SetChecked(true);
  EXPECT_EQ(b.Calls, (std::vector<std::string>{"Checked 1 was 0"}));
  EXPECT_EQ(a.Calls, (std::vector<std::string>{"Checked 0 was 1"}));
  EXPECT_FALSE(first->Checked());
  EXPECT_TRUE(second->Checked());
}

}  // namespace
