// Rules of items and their clicks: the item classes the registry offers, the hint that follows
// the caption, an item's OnClick against its action, the order of what a click in a menu does
// (the sound, the menus closing, a check button turning, the handler), and a shown hint moving
// on to the next item at once.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/ActnList.h"
#include "platform/win/MMSystem.h"
#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarHints.h"

using namespace bartest;

namespace {

class ItemClickRulesTest : public BarsTest {};

// A check button that reports when its Down turns.
class TProbeButton : public TdxBarButton {
  BX_CLASS(TProbeButton, TdxBarButton)
public:
  explicit TProbeButton(TComponent* AOwner) : TdxBarButton(AOwner) {}
  std::function<void()> OnDownChanged;
  void DownChanged() override {
    TdxBarButton::DownChanged();
    if (OnDownChanged) OnDownChanged();
  }
};

// Runs an action's OnExecute or an item's OnClick, recording who sent it.
struct TSenders {
  std::vector<TObject*> Execute, Click;
  void Executed(TObject* Sender) { Execute.push_back(Sender); }
  void Clicked(TObject* Sender) { Click.push_back(Sender); }
};

}  // namespace

TEST_F(ItemClickRulesTest, TheCustomizingDialogIsOfferedExactlyTheSevenClassesInOrder) {
  dxBarInitialize();
  const TClass offered[] = {TdxBarButton::StaticClass(),   TdxBarEdit::StaticClass(),
                            TCustomdxBarCombo::StaticClass(), TdxBarCombo::StaticClass(),
                            TdxBarSubItem::StaticClass(),  TdxBarListItem::StaticClass(),
                            TdxBarContainerItem::StaticClass()};
  ASSERT_EQ(VisibleItemClassCount(), int(std::size(offered)));
  for (int i = 0; i < int(std::size(offered)); ++i) EXPECT_EQ(VisibleItemClass(i), offered[i]) << i;
  EXPECT_EQ(VisibleItemClass(7), nullptr);
  // The bar system's own classes have controls but are never offered.
  for (TClass own : {TdxBarQuickCustExtButton::StaticClass(), TdxBarQuickCustItem::StaticClass(),
                     TdxBarQuickSubItem::StaticClass(), TSystemMenuSubItem::StaticClass()}) {
    EXPECT_NE(FindItemControlClass(own), nullptr) << own->ClassName();
    for (int i = 0; i < VisibleItemClassCount(); ++i) EXPECT_NE(VisibleItemClass(i), own) << own->ClassName();
  }
}

TEST_F(ItemClickRulesTest, TheHintFollowsTheCaptionUntilItIsEditedApart) {
  TForm* form = MakeForm(20, 20, 300, 200);
  auto* manager = new TdxBarManager(form);
  struct TStep {
    const char* SetHint;  // null: leave the hint
    const char* Caption;
    const char* Hint;     // after the caption is set
  };
  // One button through all steps, in order.
  const TStep steps[] = {
      {nullptr, "&Open...", "Open"},                    // an empty hint is made from the caption
      {nullptr, "&Save", "Save"},                       // and follows it
      {"Save|Writes the file", "Sa&ve As...", "Save As|Writes the file"},  // the long part stays
      {"Load", "&Export", "Load"},                      // a hint edited apart stays
      {"", "E&xit", "Exit"},                            // emptied, it follows again
  };
  auto* button = new TdxBarButton(form);
  button->SetBarManager(manager);
  for (const TStep& s : steps) {
    SCOPED_TRACE(s.Caption);
    if (s.SetHint) button->SetHint(s.SetHint);
    button->SetCaption(s.Caption);
    EXPECT_EQ(button->Hint(), s.Hint);
  }
  // A sub-menu item's hint never follows.
  auto* sub = new TdxBarSubItem(form);
  sub->SetBarManager(manager);
  sub->SetCaption("&File");
  EXPECT_EQ(sub->Hint(), "");
  // An action assigned at run time brings its caption and then its own hint.
  auto* action = new TAction(form);
  action->SetCaption("&Print");
  action->SetHint("Prints the page");
  auto* printer = new TdxBarButton(form);
  printer->SetBarManager(manager);
  printer->SetCaption("&Old");
  printer->SetAction(action);
  EXPECT_EQ(printer->Caption(), "&Print");
  EXPECT_EQ(printer->Hint(), "Prints the page");
}

TEST_F(ItemClickRulesTest, AnItemWithAnActionRunsEitherItsOwnHandlerOrTheActionNeverBoth) {
  MakeMenuForm();
  TSenders senders;
  auto* action = new TAction(FMenu.Manager->OwnerForm());
  action->SetCaption("&About");  // the item takes it, and keeps its accelerator
  action->OnExecute = TNotifyEvent(&senders, &TSenders::Executed);
  struct TCase {
    const char* Name;
    bool OwnHandler;  // OnClick set to a handler of its own after the action
    int Executed, Clicked;
  };
  const TCase cases[] = {
      // The action copies its OnExecute into the empty OnClick; the click then goes through
      // the action (the action is the sender), not straight to the handler.
      {"action's handler", false, 1, 0},
      // A handler of the item's own wins; the action's does not run as well.
      {"own handler", true, 0, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    senders = TSenders{};
    FMenu.About->OnClick = TNotifyEvent();
    FMenu.About->SetAction(nullptr);
    FMenu.About->SetAction(action);
    ASSERT_TRUE(FMenu.About->OnClick == action->OnExecute);
    if (c.OwnHandler) FMenu.About->OnClick = TNotifyEvent(&senders, &TSenders::Clicked);
    FMenu.Clicks.clear();
    // Chosen in the menu as the user would: Alt+H, then A.
    Key('H', {VK_MENU});
    ASSERT_TRUE(MenuOf(FMenu.Help));
    Key('A');
    EXPECT_EQ(int(senders.Execute.size()), c.Executed);
    EXPECT_EQ(int(senders.Click.size()), c.Clicked);
    for (TObject* s : senders.Execute) EXPECT_EQ(s, action);
    for (TObject* s : senders.Click) EXPECT_EQ(s, FMenu.About);
    EXPECT_TRUE(FMenu.Clicks.empty());
  }
  FMenu.About->SetAction(nullptr);
}

TEST_F(ItemClickRulesTest, AClickInAMenuSoundsClosesTheMenusTurnsTheButtonThenRunsIt) {
  RegisterBarItemClass(TProbeButton::StaticClass(), TdxBarButtonControl::StaticClass(), false);
  MakeMenuForm();
  auto* probe = new TProbeButton(FMenu.Manager->OwnerForm());
  probe->SetCaption("&Grid");
  probe->SetButtonStyle(bsChecked);
  Link(FMenu.Options->ItemLinks(), probe);
  // Each event notes what was done before it: the sounds so far and whether the menu was open.
  std::vector<std::string> events;
  auto note = [&](const std::string& AWhat) {
    events.push_back(AWhat + " sounds=" + std::to_string(PlayedSounds().size()) +
                     (MenuOf(FMenu.Options) ? " open" : " closed") + (probe->Down() ? " down" : " up"));
  };
  probe->OnDownChanged = [&] { note("turn"); };
  TCall click{[&](TObject*) { note("click"); }};
  probe->OnClick = click.Event();
  struct TWay {
    const char* Name;
    std::function<void()> Choose;
  };
  const TWay ways[] = {
      {"keys", [&] { Key('G'); }},
      {"mouse", [&] { ClickAt(Centre(FMenu.Options->ItemLinks()->Items(2))); }},
  };
  bool down = false;
  for (const TWay& w : ways) {
    SCOPED_TRACE(w.Name);
    Wait(1000);
    Key('O', {VK_MENU});
    ASSERT_TRUE(MenuOf(FMenu.Options));
    ClearPlayedSounds();
    events.clear();
    w.Choose();
    down = !down;
    const std::string state = down ? " down" : " up";
    EXPECT_EQ(events, (std::vector<std::string>{"turn sounds=1 closed" + state, "click sounds=1 closed" + state}));
    EXPECT_EQ(PlayedSounds(), std::vector<std::string>{"MenuCommand"});
  }
  probe->OnDownChanged = nullptr;
  delete probe;
  UnregisterBarItemClass(TProbeButton::StaticClass());
}

TEST_F(ItemClickRulesTest, AShownHintFollowsTheMouseToTheNextItemAtOnce) {
  MakeMenuForm();
  TdxBarItemLinks* bar = FMenu.MainMenu->ItemLinks();
  TdxBarControl* window = MainMenuWindow();
  ASSERT_TRUE(window);
  // Empty bar space right of "Help".
  const TRect help = bar->VisibleItems(2)->ItemRect();
  const TPoint empty = window->ClientToScreen(TPoint{help.right + 40, (help.top + help.bottom) / 2});
  auto shown = [] {
    TdxBarHintWindow* hint = BarHintWindow();
    return hint && hint->HandleAllocated() && IsWindowVisible(hint->Handle()) ? hint->Text() : std::string();
  };
  struct TCase {
    const char* Name;
    int GapMs;  // time in the empty space between the two items; -1: straight from one to the next
    const char* AtOnce;  // the hint right after reaching "Options"
  };
  const TCase cases[] = {
      {"straight on", -1, "Options"},
      {"through empty space within the grace", 300, "Options"},
      {"through empty space after the grace", 500, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    MoveTo(empty);
    Wait(1000);  // nothing left of an earlier hint
    MoveTo(Centre(bar->VisibleItems(0)));
    Wait(1100);
    ASSERT_EQ(shown(), "File");
    if (c.GapMs >= 0) {
      MoveTo(empty);
      EXPECT_EQ(shown(), "");  // empty space hides it
      Wait(c.GapMs);
    }
    MoveTo(Centre(bar->VisibleItems(1)));
    EXPECT_EQ(shown(), c.AtOnce);
    // Otherwise it comes after the usual second.
    Wait(1100);
    EXPECT_EQ(shown(), "Options");
  }
}

TEST_F(ItemClickRulesTest, AClickOnASubItemInAMenuOpensItsMenuAtOnceAndASecondClosesItOnlyInTheStandardStyle) {
  MakeMenuForm();
  auto* more = Sub(FMenu.Manager, "miMore", "&More");
  Link(more->ItemLinks(), Button(FMenu.Manager, "miInner", "Inner", ivAlways));
  Link(FMenu.Help->ItemLinks(), more, true);
  struct TCase {
    TdxBarManagerStyle Style;
    bool OpenAfterSecondClick;
  };
  const TCase cases[] = {{bmsUseLookAndFeel, true}, {bmsFlat, true}, {bmsStandard, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(int(c.Style));
    FMenu.Manager->SetStyle(c.Style);
    Pump();
    Key('H', {VK_MENU});
    ASSERT_TRUE(MenuOf(FMenu.Help));
    TdxBarItemLink* moreLink = nullptr;
    for (int i = 0; i < FMenu.Help->ItemLinks()->VisibleItemCount(); ++i)
      if (FMenu.Help->ItemLinks()->VisibleItems(i)->Item() == more) moreLink = FMenu.Help->ItemLinks()->VisibleItems(i);
    ASSERT_TRUE(moreLink);
    // No wait: the click does not go through the 400 ms hover delay.
    ClickAt(Centre(moreLink));
    ASSERT_TRUE(MenuOf(more));
    ClickAt(Centre(moreLink));
    EXPECT_EQ(MenuOf(more) != nullptr, c.OpenAfterSecondClick);
    Wait(500);  // nor does a delayed close follow
    EXPECT_EQ(MenuOf(more) != nullptr, c.OpenAfterSecondClick);
    // The menu that holds the entry stays open either way.
    EXPECT_TRUE(MenuOf(FMenu.Help));
    for (int i = 0; i < 4 && ActiveBarControl(); ++i) Key(VK_ESCAPE);
    Wait(1000);
  }
}
