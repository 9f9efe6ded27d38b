// An action assigned to an item that has a caption of its own: while the action is still being
// read its values fill only what the item left empty; assigned at run time they replace the
// item's.

#include <gtest/gtest.h>

#include "platform/vcl/ActnList.h"
#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class ActionAssignTest : public BarsTest {};

TEST_F(ActionAssignTest, ALoadingActionFillsOnlyWhatTheItemLeftEmpty) {
  TForm* form = MakeMenuForm();
  struct TCase {
    bool ActionLoading;
    const char* Caption;
    TShortCut ShortCut;
  };
  const TCase cases[] = {
      {true, "&Old", TShortCut(scCtrl | 'K')},
      {false, "&Print", TShortCut(scCtrl | 'P')},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.ActionLoading);
    auto* action = new TAction(form);
    action->SetCaption("&Print");
    action->SetShortCut(TShortCut(scCtrl | 'P'));
    action->SetHelpContext(7);
    auto* button = new TdxBarButton(form);
    button->SetBarManager(FMenu.Manager);
    button->SetCaption("&Old");
    button->SetShortCut(TShortCut(scCtrl | 'K'));
    if (c.ActionLoading) action->IncludeState(csLoading);
    button->SetAction(action);
    if (c.ActionLoading) action->ExcludeState(csLoading);
    EXPECT_EQ(button->Caption(), c.Caption);
    EXPECT_EQ(button->ShortCut(), c.ShortCut);
    // Empty on the item: taken either way.
    EXPECT_EQ(button->HelpContext(), 7);
    button->SetAction(nullptr);
  }
}

}  // namespace
