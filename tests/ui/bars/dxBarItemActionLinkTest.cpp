// An item linked to an action: the values the action supplies are left out of the form until
// the item holds a value of its own; the link changes the item only in the aspects still
// linked, and the help context and the handler reach the item from the action.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/classes/Classes.h"
#include "platform/vcl/ActnList.h"
#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class BarItemActionLinkTest : public BarsTest {
protected:
  struct THandler {
    int Runs = 0;
    void Run(TObject*) { ++Runs; }
  };
  TAction* MakeAction(TForm* AForm) {
    auto* a = new TAction(AForm);
    a->SetCaption("&Open...");
    a->SetHint("Open|Opens a file");
    a->SetHelpContext(5);
    a->SetImageIndex(2);
    a->SetShortCut(TShortCut('O' | scCtrl));
    a->SetChecked(true);
    a->SetOnExecute(TNotifyEvent(&FRun, &THandler::Run));
    return a;
  }
  TdxBarButton* LinkedButton(TForm* AForm, TAction* AAction) {
    auto* b = new TdxBarButton(AForm);
    b->SetButtonStyle(bsChecked);
    b->SetAction(AAction);
    return b;
  }
  THandler FRun, FOther;
};

struct TStoredFlags {
  bool Caption = false, Enabled = false, HelpContext = false, Hint = false, Visible = false, ImageIndex = false,
       ShortCut = false, Down = false, OnClick = false;
  bool operator==(const TStoredFlags&) const = default;
};

// Only the one aspect written to the form.
TStoredFlags Only(bool TStoredFlags::*AAspect) {
  TStoredFlags f;
  f.*AAspect = true;
  return f;
}

TStoredFlags StoredFlags(const TdxBarButton* B) {
  TStoredFlags f;
  f.Caption = B->IsCaptionStored();
  f.Enabled = B->IsEnabledStored();
  f.HelpContext = B->IsHelpContextStored();
  f.Hint = B->IsHintStored();
  f.Visible = B->IsVisibleStored();
  f.ImageIndex = B->IsImageIndexStored();
  f.ShortCut = B->IsShortCutStored();
  f.Down = B->IsDownStored();
  f.OnClick = B->IsOnClickStored();
  return f;
}

TEST_F(BarItemActionLinkTest, ValuesTheActionSuppliesStayOutOfTheFormUntilTheItemHasItsOwn) {
  TForm* form = MakeMenuForm();
  TAction* action = MakeAction(form);
  TdxBarButton* linked = LinkedButton(form, action);
  EXPECT_EQ(linked->Caption(), "&Open...");
  EXPECT_TRUE(linked->Down());
  EXPECT_EQ(StoredFlags(linked), (TStoredFlags{}));
  const String text = ComponentToText(linked);
  for (const char* name : {"Caption =", "Hint =", "HelpContext =", "ImageIndex =", "ShortCut =", "Down ="})
    EXPECT_EQ(text.find(name), String::npos) << name << "\n" << text;

  struct Case {
    const char* Name;
    std::function<void(TdxBarButton*)> Change;
    TStoredFlags Stored;
    const char* Written;  // the line the form then holds ("" when the value is its default)
  };
  const Case cases[] = {
      // A hint that follows the caption stays linked although it no longer equals the action's.
      {"caption", [](TdxBarButton* b) { b->SetCaption("&Load"); }, Only(&TStoredFlags::Caption), "Caption = '&Load'"},
      {"enabled", [](TdxBarButton* b) { b->SetEnabled(false); }, Only(&TStoredFlags::Enabled), "Enabled = False"},
      {"help context", [](TdxBarButton* b) { b->SetHelpContext(9); }, Only(&TStoredFlags::HelpContext), "HelpContext = 9"},
      {"hint", [](TdxBarButton* b) { b->SetHint("Load"); }, Only(&TStoredFlags::Hint), "Hint = 'Load'"},
      {"visible", [](TdxBarButton* b) { b->SetVisible(ivInCustomizing); }, Only(&TStoredFlags::Visible), "Visible = ivInCustomizing"},
      {"image", [](TdxBarButton* b) { b->SetImageIndex(3); }, Only(&TStoredFlags::ImageIndex), "ImageIndex = 3"},
      {"shortcut", [](TdxBarButton* b) { b->SetShortCut(TShortCut('L' | scCtrl)); }, Only(&TStoredFlags::ShortCut), "ShortCut ="},
      {"down", [](TdxBarButton* b) { b->SetDown(false); }, Only(&TStoredFlags::Down), ""},
      {"handler", [this](TdxBarButton* b) { b->OnClick = TNotifyEvent(&FOther, &THandler::Run); }, Only(&TStoredFlags::OnClick), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxBarButton* b = LinkedButton(form, action);
    c.Change(b);
    EXPECT_EQ(StoredFlags(b), c.Stored);
    if (*c.Written) {
      EXPECT_NE(ComponentToText(b).find(c.Written), String::npos) << ComponentToText(b);
    }
    delete b;
  }
  EXPECT_EQ(linked->Hint(), "Open|Opens a file");
}

TEST_F(BarItemActionLinkTest, TheLinkChangesOnlyTheAspectsStillLinked) {
  TForm* form = MakeMenuForm();
  TAction* action = MakeAction(form);
  TdxBarButton* b = LinkedButton(form, action);
  TdxBarItemActionLink* link = b->ActionLink();
  ASSERT_TRUE(link);
  // Linked: the link's setters reach the item.
  link->SetHelpContext(12);
  EXPECT_EQ(b->HelpContext(), 12);
  link->SetChecked(false);
  EXPECT_FALSE(b->Down());
  // The item now differs from the action in both: the link leaves them.
  link->SetHelpContext(13);
  link->SetChecked(true);
  EXPECT_EQ(b->HelpContext(), 12);
  EXPECT_FALSE(b->Down());
  b->SetCaption("Mine");
  b->SetHint("Mine too");
  link->SetCaption("Theirs");
  link->SetHint("Theirs");
  EXPECT_EQ(b->Caption(), "Mine");
  EXPECT_EQ(b->Hint(), "Mine too");
  b->OnClick = TNotifyEvent(&FOther, &THandler::Run);
  link->SetOnExecute(TNotifyEvent(&FRun, &THandler::Run));
  EXPECT_TRUE(b->OnClick == TNotifyEvent(&FOther, &THandler::Run));
  // The checked state is a button's only.
  auto* sub = new TdxBarSubItem(form);
  sub->SetAction(action);
  EXPECT_FALSE(sub->ActionLink()->IsCheckedLinked());
  EXPECT_TRUE(sub->ActionLink()->IsCaptionLinked());
}

TEST_F(BarItemActionLinkTest, TheActionsHelpContextAndHandlerReachTheItem) {
  TForm* form = MakeMenuForm();
  TAction* action = MakeAction(form);
  TdxBarButton* b = LinkedButton(form, action);
  action->SetHelpContext(21);
  EXPECT_EQ(b->HelpContext(), 21);
  action->SetOnExecute(TNotifyEvent(&FOther, &THandler::Run));
  EXPECT_TRUE(b->OnClick == TNotifyEvent(&FOther, &THandler::Run));
  // Clicking runs the action (the handler equals its OnExecute), and the action its handler.
  b->Click();
  EXPECT_EQ(FOther.Runs, 1);
  EXPECT_EQ(FRun.Runs, 0);
  EXPECT_FALSE(b->IsOnClickStored());
}

}  // namespace
