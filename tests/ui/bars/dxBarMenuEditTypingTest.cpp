// Typing into an edit item inside a drop-down menu: the keys go to the editor, not to the menu's
// accelerators.

#include <gtest/gtest.h>

#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class MenuEditTypingTest : public BarsTest {};

TEST_F(MenuEditTypingTest, KeysTypedInAMenuEditReachTheEditor) {
  TForm* form = MakeMenuForm();
  auto* edit = new TdxBarEdit(form);
  edit->SetCaption("Fi&nd");
  edit->SetWidth(90);
  edit->SetText("tower");
  Link(FMenu.Options->ItemLinks(), edit, true);
  ClickAt(Centre(FMenu.MainMenu->ItemLinks()->VisibleItems(1)));
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Options);
  ASSERT_TRUE(menu);
  TdxBarItemLink* link = FMenu.Options->ItemLinks()->VisibleItems(2);
  ASSERT_EQ(link->Item(), edit);
  const TRect r = link->ItemRect();
  const TPoint at = menu->ClientToScreen(TPoint{r.right - 20, (r.top + r.bottom) / 2});
  ClickAt(at);
  // The mouse moves on over the editor's window.
  MoveTo(TPoint{at.x + 1, at.y});
  auto* control = dynamic_cast<TdxBarEditControl*>(link->Control());
  ASSERT_TRUE(control && control->Editing());
  ASSERT_EQ(GetFocus(), control->Window());
  // "b" is also the accelerator of "Save &Backups" in this menu; Ctrl alone changes nothing.
  for (UINT key : {UINT(VK_END), UINT(VK_CONTROL), UINT('B'), UINT('X')}) Key(key);
  EXPECT_EQ(edit->GetCurText(), "towerbx");
  EXPECT_TRUE(FMenu.Clicks.empty());
  EXPECT_EQ(MenuOf(FMenu.Options), menu);
  EXPECT_TRUE(control->Editing());
}

}  // namespace
