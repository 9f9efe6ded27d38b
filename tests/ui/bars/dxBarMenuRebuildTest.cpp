// An open menu whose links change: it lays them out again, resizes and repaints, keeps the
// selection (or moves it to the link now at its place), and scrolls back when its links fit;
// a list or container item changed while its links show in a menu makes them again there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class MenuRebuildTest : public BarsMenuListsTest {
protected:
  void MakeForm() {
    MakeListsForm();
    Pump();
  }
  // Every shown link has a place inside the menu's client area, one below the other.
  static void ExpectLaidOut(TdxBarSubMenuControl* AMenu) {
    TdxBarItemLinks* links = AMenu->ItemLinks();
    int bottom = 0;
    for (int i = 0; i < links->VisibleItemCount(); ++i) {
      const TRect r = links->VisibleItems(i)->ItemRect();
      EXPECT_GT(r.bottom, r.top) << links->VisibleItems(i)->Caption();
      EXPECT_GE(r.top, bottom) << links->VisibleItems(i)->Caption();
      EXPECT_LE(r.bottom, AMenu->ClientHeight()) << links->VisibleItems(i)->Caption();
      bottom = r.bottom;
    }
  }
  // Dark pixels on the middle rows of the link's place on the screen (the caption was painted
  // there).
  static int TextPixels(TdxBarItemLink* ALink) {
    UpdateScreen();
    const TRect r = ALink->ItemRect();
    const TPoint o = ALink->BarControl()->ClientToScreen(TPoint{r.left, (r.top + r.bottom) / 2 - 1});
    int n = 0;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < r.right - r.left; ++x)
        if (const uint32_t c = ScreenPixel(o.x + x, o.y + y); (c & 0xFF) + (c >> 8 & 0xFF) + (c >> 16 & 0xFF) < 3 * 0x80) ++n;
    return n;
  }

  // The middle rows of every shown link's place on the screen: what the menu shows now, to be
  // compared with what a full repaint draws.
  static std::vector<uint32_t> ShownRows(TdxBarSubMenuControl* AMenu) {
    UpdateScreen();
    std::vector<uint32_t> r;
    TdxBarItemLinks* links = AMenu->ItemLinks();
    for (int i = 0; i < links->VisibleItemCount(); ++i) {
      const TRect rect = links->VisibleItems(i)->ItemRect();
      const TPoint o = AMenu->ClientToScreen(TPoint{rect.left, (rect.top + rect.bottom) / 2 - 1});
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < rect.right - rect.left; ++x) r.push_back(ScreenPixel(o.x + x, o.y + y));
    }
    return r;
  }
  static void ExpectRepainted(TdxBarSubMenuControl* AMenu) {
    const std::vector<uint32_t> shown = ShownRows(AMenu);
    AMenu->Invalidate();
    AMenu->Update();
    EXPECT_TRUE(shown == ShownRows(AMenu)) << "the screen shows what the menu paints";
  }
};

}  // namespace

TEST_F(MenuRebuildTest, AListChangedUnderItsOpenMenuShowsTheNewEntriesThere) {
  struct TCase {
    const char* Name;
    int Downs;  // Down presses after opening (the first entry is selected)
    std::function<void(TStrings*)> Change;
    std::vector<std::string> Shown;
    std::string Selected;  // kept, or the link now at its place
  };
  const std::vector<TCase> cases = {
      {"added", 1, [](TStrings* s) { s->Add("d.kml"); },
       {"&1 a.kml", "|&2 b.kml", "&3 c.kml", "&4 d.kml", "|&Exit"}, "|&2 b.kml"},
      {"renamed", 1, [](TStrings* s) { s->Put(3, "z.kml"); }, {"&1 a.kml", "|&2 b.kml", "&3 z.kml", "|&Exit"},
       "|&2 b.kml"},
      {"fewer", 2, [](TStrings* s) { s->Delete(3); }, {"&1 a.kml", "|&2 b.kml", "|&Exit"}, "|&Exit"},
      {"emptied", 3, [](TStrings* s) { s->Clear(); }, {"&Exit"}, "&Exit"},
      {"exit kept", 3, [](TStrings* s) { s->Insert(0, "new.kml"); },
       {"&1 new.kml", "&2 a.kml", "|&3 b.kml", "&4 c.kml", "|&Exit"}, "|&Exit"},
  };
  MakeForm();
  const int links = FFileLinks->Count();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FGetData = 0;
    Key('F', {VK_MENU});
    TdxBarSubMenuControl* menu = MenuOf(FMenu.File);
    ASSERT_TRUE(menu);
    for (int i = 0; i < c.Downs; ++i) Key(VK_DOWN);
    const int height = menu->Height();
    c.Change(FRecent->Items());
    Pump();
    ASSERT_EQ(MenuOf(FMenu.File), menu);
    EXPECT_EQ(Shown(FFileLinks), c.Shown);
    EXPECT_EQ(FGetData, 1) << "the data is asked for when the menu opens only";
    ExpectLaidOut(menu);
    // As tall as before, give or take the rows and separators that came or went.
    const int separators = int(std::count_if(c.Shown.begin(), c.Shown.end(), [](const std::string& s) { return s[0] == '|'; }));
    const TRect row = FFileLinks->VisibleItems(0)->ItemRect();  // every entry here is a button row
    EXPECT_EQ(menu->Height() - height, (int(c.Shown.size()) - 4) * (row.bottom - row.top) +
                                           (separators - 2) * menu->Painter()->GetMenuSeparatorHeight());
    std::string selected = Selected(menu);
    if (menu->SelectedControl() && menu->SelectedControl()->Link()->EffectiveBeginGroup()) selected = "|" + selected;
    EXPECT_EQ(selected, c.Selected);
    ExpectRepainted(menu);
    // The new captions are on the screen (the selected one in its own colours).
    for (int i = 0; i < FFileLinks->VisibleItemCount(); ++i) {
      if (FFileLinks->VisibleItems(i)->Control() == menu->SelectedControl()) continue;
      EXPECT_GT(TextPixels(FFileLinks->VisibleItems(i)), 3) << FFileLinks->VisibleItems(i)->Caption();
    }
    // Closing gives the list's place back and leaves the menu's own links as they were.
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    ASSERT_EQ(MenuOf(FMenu.File), nullptr);
    EXPECT_EQ(FFileLinks->Count(), links);
    FRecent->Items()->Clear();
  }
}

TEST_F(MenuRebuildTest, AContainerWhoseLinksChangeUnderItsOpenMenuShowsThemThere) {
  MakeForm();
  TdxBarItemLinks* help = FMenu.Help->ItemLinks();
  const int links = help->Count();
  Key('H', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Help);
  ASSERT_TRUE(menu);
  Key(VK_DOWN);
  Key(VK_DOWN);
  ASSERT_EQ(Selected(menu), "&Green");
  FColours->ItemLinks()->AddItem(Button(FMenu.Manager, "Blue", "&Blue", ivAlways));
  Pump();
  EXPECT_EQ(Shown(help), (std::vector<std::string>{"&About", "|&Red", "&Green", "&Blue", "|Online Manual", "Brelvox Forum"}));
  ExpectLaidOut(menu);
  EXPECT_EQ(Selected(menu), "&Green");
  EXPECT_GT(TextPixels(help->VisibleItems(3)), 3);
  ExpectRepainted(menu);
  // The new entry runs like the others.
  Key(VK_DOWN);
  EXPECT_EQ(Selected(menu), "&Blue");
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  EXPECT_EQ(help->Count(), links);
  EXPECT_EQ(FColours->ItemLinks()->Count(), 3);
}

TEST_F(MenuRebuildTest, AListOnAToolbarChangedUnderItsOpenMenuShowsTheNewEntries) {
  MakeForm();
  FMenu.Standard->ItemLinks()->AddItem(FRecent);
  FMenu.Standard->SetVisible(true);
  Pump();
  TdxBarItemLink* onBar = FMenu.Standard->ItemLinks()->Items(3);
  ClickAt(Centre(onBar));
  TdxBarSubMenuControl* menu = MenuOf(FRecent);
  ASSERT_TRUE(menu);
  EXPECT_EQ(Shown(FRecent->ItemLinks()), (std::vector<std::string>{"&1 a.kml", "|&2 b.kml", "&3 c.kml"}));
  const int height = menu->Height();
  FRecent->Items()->Add("d.kml");
  FRecent->Items()->Delete(0);
  Pump();
  ASSERT_EQ(MenuOf(FRecent), menu);
  EXPECT_EQ(Shown(FRecent->ItemLinks()), (std::vector<std::string>{"&1 b.kml", "&2 c.kml", "&3 d.kml"}));
  EXPECT_EQ(menu->Height(), height - menu->Painter()->GetMenuSeparatorHeight());
  ExpectLaidOut(menu);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(FRecent->ItemLinks()->VisibleItems(i)->SourceLink(), onBar);
  ExpectRepainted(menu);
  EXPECT_EQ(FGetData, 1);
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  EXPECT_EQ(MenuOf(FRecent), nullptr);
  EXPECT_EQ(FRecent->ItemLinks()->Count(), 0);
}

TEST_F(MenuRebuildTest, AnItemHiddenOrShownUnderAnOpenMenuMovesTheLinksAndTheSelection) {
  MakeForm();
  TdxBarItemLinks* help = FMenu.Help->ItemLinks();
  Key('H', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Help);
  ASSERT_TRUE(menu);
  for (int i = 0; i < 3; ++i) Key(VK_DOWN);
  ASSERT_EQ(Selected(menu), "Online Manual");
  const int height = menu->Height();
  // The selected entry goes, and its separator with it: the one now at its place takes the
  // selection.
  FMenu.OnlineManual->SetVisible(ivNever);
  Pump();
  EXPECT_EQ(Shown(help), (std::vector<std::string>{"&About", "|&Red", "&Green", "Brelvox Forum"}));
  const TRect row = help->VisibleItems(0)->ItemRect();
  EXPECT_EQ(menu->Height(), height - (row.bottom - row.top) - menu->Painter()->GetMenuSeparatorHeight());
  EXPECT_EQ(Selected(menu), "Brelvox Forum");
  ExpectLaidOut(menu);
  // It comes back: the selection stays where it is.
  FMenu.OnlineManual->SetVisible(ivAlways);
  Pump();
  EXPECT_EQ(Shown(help), (std::vector<std::string>{"&About", "|&Red", "&Green", "|Online Manual", "Brelvox Forum"}));
  EXPECT_EQ(menu->Height(), height);
  EXPECT_EQ(Selected(menu), "Brelvox Forum");
  ExpectLaidOut(menu);
  EXPECT_GT(TextPixels(help->VisibleItems(3)), 3);
  ExpectRepainted(menu);
}

TEST_F(MenuRebuildTest, AScrolledMenuWhoseLinksNowFitScrollsBack) {
  MakeForm();
  FFiles.clear();
  for (int i = 0; i < 80; ++i) FFiles.push_back("file" + std::to_string(i) + ".kml");
  Key('F', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.File);
  ASSERT_TRUE(menu);
  Key(VK_END);
  ASSERT_GT(menu->TopIndex(), 0);
  ASSERT_FALSE(menu->CanScrollDown());
  // Still too long: the menu stays scrolled, down to its new end.
  const int top = menu->TopIndex();
  for (int i = 0; i < 5; ++i) FRecent->Items()->Delete(0);
  Pump();
  EXPECT_EQ(menu->TopIndex(), top - 5);
  EXPECT_FALSE(menu->CanScrollDown());
  EXPECT_EQ(Selected(menu), "&Exit");
  // Short enough for the screen: back at the top without arrows, and as tall as its links.
  FRecent->Items()->BeginUpdate();
  while (FRecent->Items()->Count() > 3) FRecent->Items()->Delete(0);
  FRecent->Items()->EndUpdate();
  Pump();
  EXPECT_EQ(menu->TopIndex(), 0);
  EXPECT_FALSE(menu->CanScrollUp());
  EXPECT_FALSE(menu->CanScrollDown());
  EXPECT_EQ(Shown(FFileLinks), (std::vector<std::string>{"&1 file77.kml", "&2 file78.kml", "&3 file79.kml", "|&Exit"}));
  ExpectLaidOut(menu);
  EXPECT_LT(menu->Height(), 6 * menu->ItemHeight());
  EXPECT_EQ(Selected(menu), "&Exit");
}

TEST_F(MenuRebuildTest, TheKeptRecentSplitMatchesAFreshMeasureAfterEveryKindOfChange) {
  MakeMenuForm();
  TdxBarItemLinks* links = FMenu.Help->ItemLinks();
  std::vector<TdxBarButton*> topics;
  for (int i = 0; i < 12; ++i) {
    topics.push_back(Button(FMenu.Manager, "", ("Topic " + std::to_string(i)).c_str(), ivAlways));
    links->AddItem(topics.back());
  }
  for (int i = 0; i < 40; ++i) {
    links->Items(5)->RegisterUse(true);
    links->Items(7)->RegisterUse(true);
  }
  // The split the list keeps, and the one measured afresh after a use count was touched.
  auto expectFresh = [&](const char* AChange) {
    const int kept = links->CalcRecentItemCount();
    links->Items(0)->SetUseCount(links->Items(0)->UseCount());
    EXPECT_EQ(kept, links->CalcRecentItemCount()) << AChange;
  };
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"group start of the last link", [&] { links->Items(links->Count() - 1)->SetBeginGroup(true); }},
      {"caption", [&] { topics[3]->SetCaption("Renamed"); }},
      {"a used item hidden", [&] { links->Items(5)->Item()->SetVisible(ivNever); }},
      {"shown again", [&] { links->Items(5)->Item()->SetVisible(ivAlways); }},
      {"a used link hidden", [&] { links->Items(7)->SetVisible(false); }},
      {"a link added", [&] { links->AddItem(topics[0]); }},
      {"a link moved", [&] { links->Items(links->Count() - 1)->SetIndex(0); }},
      {"a used link deleted", [&] { delete links->Items(5); }},
      {"a link added in an update", [&] {
         links->BeginUpdate();
         delete links->Items(links->Count() - 1);
         links->AddItem(topics[1]);
         links->EndUpdate();
       }},
  };
  expectFresh("at the start");
  EXPECT_GT(links->CalcRecentItemCount(), 0);
  for (const auto& [name, change] : changes) {
    links->CalcRecentItemCount();
    change();
    expectFresh(name);
  }
}
