// Keys of menu mode across bars: the arrows of a vertical toolbar are turned, Ctrl+Tab moves
// menu mode from bar to bar, and Tab onto an edit starts editing it.

#include <gtest/gtest.h>

#include <string>

#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class MenuModeKeysTest : public BarsTest {
protected:
  // A toolbar docked at the given side holding "&Options" and "&Help".
  TdxBar* AddBar(const char* ACaption, TdxBarDockingStyle ASide) {
    TdxBar* bar = FMenu.Manager->Bars()->Add();
    bar->SetCaption(ACaption);
    bar->SetDockingStyle(ASide);
    Link(bar->ItemLinks(), FMenu.Options);
    Link(bar->ItemLinks(), FMenu.Help);
    bar->SetVisible(true);
    Pump();
    return bar;
  }
};

}  // namespace

TEST_F(MenuModeKeysTest, AVerticalToolbarTurnsItsArrows) {
  MakeMenuForm();
  TdxBar* side = AddBar("Side", dsLeft);
  TdxBarControl* bar = side->Control();
  ASSERT_TRUE(bar && bar->IsVertical());
  bar->EnterMenuMode(nullptr);
  Pump();
  ASSERT_EQ(ActiveBarControl(), bar);
  EXPECT_EQ(Selected(bar), "&Options");
  // Down and Up walk along the bar, wrapping.
  const struct {
    UINT Key;
    const char* Selected;
  } walk[] = {{VK_DOWN, "&Help"}, {VK_DOWN, "&Options"}, {VK_UP, "&Help"}, {VK_UP, "&Options"}};
  for (const auto& w : walk) {
    Key(w.Key);
    EXPECT_EQ(Selected(bar), w.Selected) << w.Key;
    EXPECT_EQ(MenuOf(FMenu.Options), nullptr);
  }
  // Right opens the selected sub-item's menu beside the bar, with its first entry selected.
  Key(VK_RIGHT);
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Options);
  ASSERT_TRUE(menu);
  RECT menuRect;
  GetWindowRect(menu->Handle(), &menuRect);
  const TRect item = side->ItemLinks()->Items(0)->ItemRect();
  EXPECT_EQ(menuRect.left, bar->ClientToScreen(TPoint{item.right, item.top}).x);
  EXPECT_EQ(Selected(menu), "Save &Backups");
  // In the menu Left closes it (the bar has no previous menu to move to); the bar stays in
  // menu mode on the same item.
  Key(VK_LEFT);
  EXPECT_EQ(MenuOf(FMenu.Options), nullptr);
  EXPECT_EQ(ActiveBarControl(), bar);
  EXPECT_EQ(Selected(bar), "&Options");
  Key(VK_ESCAPE);
  EXPECT_EQ(ActiveBarControl(), nullptr);
}

TEST_F(MenuModeKeysTest, CtrlTabMovesMenuModeToTheNextBarAndBack) {
  MakeMenuForm();
  // Bars: MainMenu, Standard (no shown link: skipped), Tools.
  TdxBar* tools = AddBar("Tools", dsTop);
  FMenu.Standard->SetVisible(true);
  Pump();
  TdxBarControl* main = MainMenuWindow();
  TdxBarControl* toolsBar = tools->Control();
  ASSERT_TRUE(toolsBar);
  const struct {
    std::initializer_list<UINT> Held;
    TdxBarControl* Active;
    const char* Selected;
  } steps[] = {
      {{VK_CONTROL}, toolsBar, "&Options"},
      {{VK_CONTROL}, main, "&File"},
      {{VK_CONTROL, VK_SHIFT}, toolsBar, "&Options"},
      {{VK_CONTROL, VK_SHIFT}, main, "&File"},
  };
  Key(VK_MENU);
  ASSERT_EQ(ActiveBarControl(), main);
  int i = 0;
  for (const auto& s : steps) {
    Key(VK_TAB, s.Held);
    EXPECT_EQ(ActiveBarControl(), s.Active) << i;
    EXPECT_EQ(Selected(s.Active), s.Selected) << i;
    EXPECT_FALSE(s.Active == main ? toolsBar->IsActive() : main->IsActive()) << i;
    ++i;
  }
  // From an open menu the switch starts at the bar the menu hangs from.
  Key(VK_DOWN);
  ASSERT_TRUE(MenuOf(FMenu.File));
  Key(VK_TAB, {VK_CONTROL});
  EXPECT_EQ(MenuOf(FMenu.File), nullptr);
  EXPECT_EQ(ActiveBarControl(), toolsBar);
  // Tab alone moves along the bar.
  Key(VK_TAB);
  EXPECT_EQ(Selected(toolsBar), "&Help");
  Key(VK_ESCAPE);
  EXPECT_EQ(ActiveBarControl(), nullptr);
}

TEST_F(MenuModeKeysTest, TabOntoAnEditStartsEditingAndAnArrowOnlySelectsIt) {
  TForm* form = MakeMenuForm();
  auto* edit = new TdxBarEdit(form);
  edit->SetName("edFind");
  edit->SetCaption("Find");
  edit->SetWidth(90);
  TdxBar* find = FMenu.Manager->Bars()->Add();
  find->SetCaption("Find");
  find->ItemLinks()->AddItem(Button(FMenu.Manager, "Go", "Go", ivAlways))->SetUserPaintStyle(psCaption);
  find->ItemLinks()->AddItem(edit);
  find->SetDockingStyle(dsTop);
  find->SetVisible(true);
  Pump();
  TdxBarControl* bar = find->Control();
  ASSERT_TRUE(bar);
  const struct {
    UINT Key;
    bool Editing;
  } cases[] = {{VK_RIGHT, false}, {VK_TAB, true}};
  for (const auto& c : cases) {
    bar->EnterMenuMode(nullptr);
    Pump();
    ASSERT_EQ(Selected(bar), "Go");
    Key(c.Key);
    TdxBarItemControl* selected = bar->SelectedControl();
    ASSERT_TRUE(selected) << c.Key;
    EXPECT_EQ(Selected(bar), "Find") << c.Key;
    EXPECT_EQ(selected->IsEditing(), c.Editing) << c.Key;
    bar->CloseChain();
    Pump();
  }
}
