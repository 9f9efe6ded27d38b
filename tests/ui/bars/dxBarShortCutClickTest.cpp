// A shortcut runs its item: a check button turns first and its handler sees the new state; a
// disabled button runs nothing; a window item (edit) never runs by its shortcut.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class ShortCutClickTest : public BarsTest {};

TEST_F(ShortCutClickTest, AShortCutTurnsACheckButtonThenClicksAndNeverRunsAnEdit) {
  struct TCase {
    const char* Name;
    TdxBarButtonStyle Style;  // for a button
    bool Edit;                // a TdxBarEdit instead
    bool Enabled;
    std::vector<bool> DownAtClick;  // one entry per handler run; empty: nothing ran
  };
  const TCase cases[] = {
      {"check button", bsChecked, false, true, {true}},
      {"plain button", bsDefault, false, true, {false}},
      {"disabled check button", bsChecked, false, false, {}},
      {"edit", bsDefault, true, true, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm* form = MakeMenuForm();
    TdxBarItem* item = nullptr;
    TdxBarButton* button = nullptr;
    if (c.Edit) {
      item = new TdxBarEdit(form);
    } else {
      item = button = new TdxBarButton(form);
      button->SetButtonStyle(c.Style);
    }
    item->SetCaption("&Grid");
    item->SetShortCut(TShortCut(scCtrl | 'G'));
    item->SetEnabled(c.Enabled);
    std::vector<bool> downAtClick;
    TCall onClick{[&](TObject*) { downAtClick.push_back(button && button->Down()); }};
    item->OnClick = onClick.Event();
    Link(FMenu.Options->ItemLinks(), item);
    Pump();
    Key('G', {VK_CONTROL});
    EXPECT_EQ(downAtClick, c.DownAtClick);
    if (button) {
      EXPECT_EQ(button->Down(), c.Style == bsChecked && c.Enabled);
    }
    EXPECT_EQ(ActiveBarControl(), nullptr);
    FForms.clear();
    dxBarFinalize();
  }
}

}  // namespace
