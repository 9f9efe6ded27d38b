// Accelerator letters in menu mode: a letter that only one shown link carries activates that
// link; a letter that several carry only selects the next of them, in turn, on the menu bar and
// in a drop-down alike; and a letter that leads to a link a collapsed menu hides shows the
// whole menu first, unless it runs a button straight away.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class AcceleratorKeysTest : public BarsTest {};

}  // namespace

TEST_F(AcceleratorKeysTest, ASharedLetterOnlySelectsAndAUniqueOneActivates) {
  MakeMenuForm();
  // "&Format" shares F with "&File" on the menu bar; "&Archive" shares A with "&About" in Help.
  TdxBarSubItem* format = Sub(FMenu.Manager, "miFormat", "&Format");
  Link(format->ItemLinks(), Button(FMenu.Manager, "miFormatPage", "&Page", ivAlways));
  Link(FMenu.MainMenu->ItemLinks(), format);
  TdxBarButton* archive = Button(FMenu.Manager, "miArchive", "&Archive", ivAlways);
  archive->OnClick = FMenu.About->OnClick;
  Link(FMenu.Help->ItemLinks(), archive);
  Pump();
  TdxBarControl* bar = MainMenuWindow();

  // On the menu bar.
  Key(VK_MENU);
  ASSERT_EQ(Selected(bar), "&File");
  struct TStep {
    UINT Key;
    const char* Selected;
    TdxBarSubItem* Open;  // the menu open afterwards, or none
  };
  const TStep onBar[] = {
      {'F', "&Format", nullptr},  // shared: the next one after File, not opened
      {'F', "&File", nullptr},    // and round again
      {'O', "&Options", FMenu.Options},  // unique: opened
  };
  for (const TStep& s : onBar) {
    SCOPED_TRACE(std::string(1, char(s.Key)));
    Key(s.Key);
    EXPECT_TRUE(bar->IsActive());
    EXPECT_EQ(Selected(bar), s.Selected);
    for (TdxBarSubItem* sub : {FMenu.File, FMenu.Options, FMenu.Help, format})
      EXPECT_EQ(MenuOf(sub) != nullptr, sub == s.Open) << sub->Name();
  }
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  ASSERT_EQ(ActiveBarControl(), nullptr);

  // In a drop-down: About is selected as Help opens.
  Key('H', {VK_MENU});
  TdxBarSubMenuControl* help = MenuOf(FMenu.Help);
  ASSERT_TRUE(help);
  ASSERT_EQ(Selected(help), "&About");
  for (const char* expected : {"&Archive", "&About", "&Archive"}) {
    Key('A');
    ASSERT_EQ(MenuOf(FMenu.Help), help);
    EXPECT_EQ(Selected(help), expected);
  }
  EXPECT_TRUE(FMenu.Clicks.empty());
  // Archive gets a letter of its own: now A runs About at once.
  archive->SetCaption("A&rchive");
  Pump();
  Key(VK_UP);
  Key('A');
  EXPECT_EQ(FMenu.Clicks, std::vector<std::string>{"miHelpAbout"});
  EXPECT_EQ(ActiveBarControl(), nullptr);
}

TEST_F(AcceleratorKeysTest, ALetterThatLeadsToAHiddenLinkExpandsTheCollapsedMenuFirst) {
  struct TCase {
    const char* Name;
    const char* ForumCaption;
    UINT Key;
    bool Expanded;               // the menu shows all its links afterwards
    const char* Selected;        // in Help, when it stays open
    std::vector<std::string> Clicks;
    bool MoreOpen;
  };
  const TCase cases[] = {
      // A shown and a hidden link share the letter: everything shows, the hidden one is selected.
      {"shared with a hidden link", "&Ask the Forum", 'A', true, "&Ask the Forum", {}, false},
      // The only match is a hidden button: it runs at once, the menus close.
      {"a hidden button alone", "Brelvox &Forum", 'F', false, nullptr, {"miHelpForum"}, false},
      // The only match is a hidden sub-item: everything shows and its menu opens.
      {"a hidden sub-item alone", "Brelvox Forum", 'M', true, "&More", {}, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    MakeMenuForm();
    TdxBarSubItem* more = Sub(FMenu.Manager, "miMore", "&More");
    Link(more->ItemLinks(), Button(FMenu.Manager, "miInner", "Inner", ivAlways));
    TdxBarItemLinks* help = FMenu.Help->ItemLinks();
    Link(help, more);
    // Help collapsed to About and Online Manual, both used far more than the others.
    help->Items(0)->SetUseCount(40);
    help->Items(1)->SetUseCount(40);
    help->Items(2)->SetUseCount(20);
    help->Items(5)->SetUseCount(20);
    help->Items(1)->MoveInRecentOrder(0);
    help->Items(0)->MoveInRecentOrder(0);
    help->Items(2)->SetUserCaption(c.ForumCaption);
    Key('H', {VK_MENU});
    TdxBarSubMenuControl* menu = MenuOf(FMenu.Help);
    ASSERT_TRUE(menu);
    ASSERT_TRUE(menu->HasExpandButton());
    ASSERT_EQ(help->VisibleItemCount(), 2);
    Key(c.Key);
    EXPECT_EQ(FMenu.Clicks, c.Clicks);
    EXPECT_EQ(MenuOf(more) != nullptr, c.MoreOpen);
    if (c.Selected) {
      ASSERT_EQ(MenuOf(FMenu.Help), menu);
      EXPECT_EQ(menu->HasExpandButton(), !c.Expanded);
      EXPECT_EQ(help->VisibleItemCount(), c.Expanded ? 4 : 2);
      EXPECT_EQ(Selected(menu), c.Selected);
      // The selection is a link the menu shows.
      const TRect r = menu->SelectedControl()->Link()->ItemRect();
      EXPECT_GT(r.bottom, r.top);
    } else {
      EXPECT_EQ(ActiveBarControl(), nullptr);
    }
    FForms.clear();
    dxBarFinalize();
  }
}
