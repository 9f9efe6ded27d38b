// The three lists of a link collection are rebuilt from the changed link on: after every kind
// of edit, alone or inside an update, they equal what a whole rebuild makes. The recent split
// and each link's place in the recent order, kept as uses and edits come, equal what a walk of
// the order by the rule gives, and an expanded menu draws exactly the links past the split as
// rarely used.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <pthread.h>
#include <tuple>

#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class ItemLinksTest : public BarsTest {};

// Everything the lists give the links, in collection order, and the lists themselves.
using TLinkState = std::tuple<TdxBarItemLink*, int, int, int, bool>;
struct TListsState {
  std::vector<TLinkState> Links;
  std::vector<TdxBarItemLink*> Available, CanVisible, Visible;
  bool operator==(const TListsState&) const = default;
};

TListsState StateOf(TdxBarItemLinks* ALinks) {
  TListsState s;
  for (int i = 0; i < ALinks->Count(); ++i) {
    TdxBarItemLink* l = ALinks->Items(i);
    // The group start of a link outside the shown list is its own flag either way.
    s.Links.emplace_back(l, l->AvailableIndex(), l->CanVisibleIndex(), l->VisibleIndex(), l->EffectiveBeginGroup());
  }
  for (int i = 0; i < ALinks->AvailableItemCount(); ++i) s.Available.push_back(ALinks->AvailableItems(i));
  for (int i = 0; i < ALinks->CanVisibleItemCount(); ++i) s.CanVisible.push_back(ALinks->CanVisibleItems(i));
  for (int i = 0; i < ALinks->VisibleItemCount(); ++i) s.Visible.push_back(ALinks->VisibleItems(i));
  return s;
}

// The split by the rule, walking everything: the smallest and largest use count of the links
// that can show give the threshold; the split counts the links that can show in the recent
// order up to the last one that reaches it; -1 when that is all of them.
int SplitByTheRule(TdxBarItemLinks* ALinks, int APercents) {
  if (!ALinks->UsesRecentItems() || ALinks->CanVisibleItemCount() == 0) return -1;
  int lo = ALinks->CanVisibleItems(0)->UseCount(), hi = lo;
  for (int i = 0; i < ALinks->CanVisibleItemCount(); ++i) {
    lo = std::min(lo, ALinks->CanVisibleItems(i)->UseCount());
    hi = std::max(hi, ALinks->CanVisibleItems(i)->UseCount());
  }
  const int threshold = lo + int(std::lround(double(hi - lo) * (100 - APercents) / 100.0));
  int answer = 0, position = 0;
  for (TdxBarItemLink* l : ALinks->RecentOrder()) {
    if (l->CanVisibleIndex() < 0) continue;
    if (l->UseCount() >= threshold) answer = position + 1;
    ++position;
  }
  return answer == ALinks->CanVisibleItemCount() ? -1 : answer;
}

// Per link of the collection, how many links that can show come before it in the recent order
// (-1 for a link that cannot show).
std::vector<int> PositionsByTheRule(TdxBarItemLinks* ALinks) {
  std::vector<int> r(size_t(ALinks->Count()), -1);
  int position = 0;
  for (TdxBarItemLink* l : ALinks->RecentOrder())
    if (l->CanVisibleIndex() >= 0) r[size_t(l->Index())] = position++;
  return r;
}

std::vector<int> KeptPositions(TdxBarItemLinks* ALinks) {
  std::vector<int> r;
  for (int i = 0; i < ALinks->Count(); ++i) r.push_back(ALinks->RecentCanVisiblePosition(ALinks->Items(i)));
  return r;
}

}  // namespace

TEST_F(ItemLinksTest, EveryEditLeavesTheListsAWholeRebuildWouldMake) {
  MakeMenuForm();
  TdxBarManager* M = FMenu.Manager;
  std::vector<TdxBarButton*> items;
  for (int i = 0; i < 12; ++i)
    items.push_back(Button(M, ("b" + std::to_string(i)).c_str(), ("B" + std::to_string(i)).c_str(),
                           i % 4 == 3 ? ivNever : ivAlways));
  TdxBarSubItem* sub = Sub(M, "Many", "Many");
  TdxBarItemLinks* links = sub->ItemLinks();
  std::mt19937 random(7);
  auto pick = [&](int ACount) { return int(random() % unsigned(ACount)); };
  for (int i = 0; i < 40; ++i) links->AddItem(items[size_t(pick(12))])->SetBeginGroup(pick(3) == 0);
  auto edit = [&](int AKind) {
    const int n = links->Count();
    switch (AKind) {
      case 0: links->AddItem(items[size_t(pick(12))]); break;
      case 1: if (n > 1) delete links->Items(pick(n)); break;
      case 2: { TdxBarItemLink* l = links->Items(pick(n)); l->SetVisible(!l->Visible()); break; }
      case 3: { TdxBarItemLink* l = links->Items(pick(n)); l->SetBeginGroup(!l->StoredBeginGroup()); break; }
      case 4: { TdxBarButton* b = items[size_t(pick(12))]; b->SetVisible(b->Visible() == ivAlways ? ivNever : ivAlways); break; }
      case 5: links->Items(pick(n))->SetIndex(pick(n)); break;
      case 6: links->Items(pick(n))->SetItem(items[size_t(pick(12))]); break;
      case 7: static_cast<TdxBarItemLink*>(links->Insert(pick(n)))->SetItem(items[size_t(pick(12))]); break;
    }
  };
  for (int step = 0; step < 400; ++step) {
    const int kind = pick(9);
    SCOPED_TRACE(testing::Message() << "step " << step << " kind " << kind);
    if (kind == 8) {
      // Several edits in one update.
      links->BeginUpdate();
      for (int k = 0; k < 3; ++k) edit(pick(8));
      links->EndUpdate();
    } else {
      edit(kind);
    }
    const TListsState incremental = StateOf(links);
    links->Rebuild();
    ASSERT_TRUE(incremental == StateOf(links));
  }
  // The shortcut lookup follows the edits.
  items[0]->SetVisible(ivAlways);
  items[0]->SetShortCut(scCtrl | 'K');
  for (int i = links->Count() - 1; i >= 0; --i)
    if (links->Items(i)->Item() == items[0]) delete links->Items(i);
  EXPECT_FALSE(links->FindShortCut(scCtrl | 'K'));
  links->Insert(0);
  static_cast<TdxBarItemLink*>(links->Items(0))->SetItem(items[0]);
  EXPECT_TRUE(links->FindShortCut(scCtrl | 'K'));
}

TEST_F(ItemLinksTest, TheKeptRecentSplitEqualsTheRuleAfterEveryUseAndEdit) {
  MakeMenuForm();
  TdxBarManager* M = FMenu.Manager;
  std::vector<TdxBarButton*> items;
  for (int i = 0; i < 12; ++i)
    items.push_back(Button(M, ("b" + std::to_string(i)).c_str(), ("B" + std::to_string(i)).c_str(),
                           i % 4 == 3 ? ivNever : ivAlways));
  TdxBarSubItem* sub = Sub(M, "Many", "Many");
  TdxBarItemLinks* links = sub->ItemLinks();
  ASSERT_TRUE(links->UsesRecentItems());
  std::mt19937 random(11);
  auto pick = [&](int ACount) { return int(random() % unsigned(ACount)); };
  for (int i = 0; i < 40; ++i) links->AddItem(items[size_t(pick(12))]);
  // Uses come far more often than edits; many uses run the front of the order out of room.
  auto edit = [&](int AKind) {
    const int n = links->Count();
    TdxBarItemLink* l = links->Items(pick(n));
    switch (AKind) {
      case 0: case 1: case 2: case 3: l->RegisterUse(true); break;
      case 4: l->RegisterUse(false); break;
      case 5: l->SetUseCount(pick(60)); break;
      case 6: l->MarkUnused(); break;
      case 7: l->SetMostRecentlyUsed(!l->MostRecentlyUsed()); break;
      case 8: l->MoveInRecentOrder(pick(n)); break;
      case 9: l->CopyUsage(links->Items(pick(n))); break;
      case 10: l->SetVisible(!l->Visible()); break;
      case 11: { TdxBarButton* b = items[size_t(pick(12))]; b->SetVisible(b->Visible() == ivAlways ? ivNever : ivAlways); break; }
      case 12: links->AddItem(items[size_t(pick(12))]); break;
      case 13: if (n > 1) delete l; break;
      case 14: l->SetIndex(pick(n)); break;
      case 15: links->MoveCanVisibleFirst(); break;
      case 16: M->SetMostRecentItemsPercents(Byte(std::array<int, 4>{95, 80, 100, 0}[size_t(pick(4))])); break;
      // The last link of the order, or its item, hidden or shown: hidden, it stays in place.
      case 17: { TdxBarItemLink* last = links->RecentOrder().back(); last->SetVisible(!last->Visible()); break; }
      case 18: {
        auto* b = static_cast<TdxBarButton*>(links->RecentOrder().back()->Item());
        b->SetVisible(b->Visible() == ivAlways ? ivNever : ivAlways);
        break;
      }
    }
  };
  for (int step = 0; step < 1500; ++step) {
    const int kind = pick(20);
    SCOPED_TRACE(testing::Message() << "step " << step << " kind " << kind);
    if (kind == 19) {
      links->BeginUpdate();
      for (int k = 0; k < 3; ++k) edit(pick(19));
      links->EndUpdate();
    } else {
      edit(kind);
    }
    ASSERT_EQ(links->CalcRecentItemCount(), SplitByTheRule(links, M->MostRecentItemsPercents()));
    ASSERT_EQ(KeptPositions(links), PositionsByTheRule(links));
  }
}

TEST_F(ItemLinksTest, AnExpandedMenuDrawsExactlyTheLinksPastTheSplitAsRarelyUsed) {
  MakeMenuForm();
  FMenu.Manager->SetShowFullMenusAfterDelay(false);
  TdxBarItemLinks* help = FMenu.Help->ItemLinks();
  for (int i = 0; i < 12; ++i)
    help->AddItem(Button(FMenu.Manager, "", ("Topic " + std::to_string(i)).c_str(), ivAlways));
  // The links used, in order, and how often each time: the last used come first in the order.
  const std::vector<std::vector<std::pair<int, int>>> cases = {
      {{5, 30}, {7, 30}},
      {{0, 40}, {14, 25}, {3, 1}},
      {{9, 2}, {2, 50}, {9, 1}, {11, 3}},
  };
  for (const auto& uses : cases) {
    for (int i = 0; i < help->Count(); ++i) help->Items(i)->SetUseCount(20);
    for (const auto& [index, times] : uses)
      for (int k = 0; k < times; ++k) help->Items(index)->RegisterUse(true);
    const int split = SplitByTheRule(help, FMenu.Manager->MostRecentItemsPercents());
    ASSERT_GT(split, 0);
    Key('H', {VK_MENU});
    Key(VK_DOWN, {VK_CONTROL});
    TdxBarSubMenuControl* menu = MenuOf(FMenu.Help);
    ASSERT_TRUE(menu);
    ASSERT_EQ(help->VisibleItemCount(), help->CanVisibleItemCount());
    const std::vector<int> positions = PositionsByTheRule(help);
    for (int i = 0; i < help->Count(); ++i)
      EXPECT_EQ(menu->IsRarelyUsed(help->Items(i)), positions[size_t(i)] < 0 || positions[size_t(i)] >= split)
          << help->Items(i)->Caption();
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
  }
}

// Runs AWork on a thread with a small stack: a walk that takes stack per level of nesting
// overflows it long before the nesting a form text may hold.
void RunOnSmallStack(void (*AWork)(void*), void* AData) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 64 * 1024);
  struct TCall {
    void (*Work)(void*);
    void* Data;
  } call{AWork, AData};
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attr, [](void* p) -> void* {
    auto* c = static_cast<TCall*>(p);
    c->Work(c->Data);
    return nullptr;
  }, &call), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

// Sub-items nested deeply: searching them for a shortcut and refusing a sub-item inside itself
// take no stack per level.
TEST_F(ItemLinksTest, DeeplyNestedSubItemsAreSearchedWithoutAStackPerLevel) {
  MakeMenuForm();
  TdxBarManager* M = FMenu.Manager;
  constexpr int kDepth = 5000;
  // Owned by no component (the test frees them), so that making them costs no walk over the
  // form's components per item.
  std::vector<std::unique_ptr<TdxBarSubItem>> owned;
  std::vector<TdxBarSubItem*> chain;
  chain.reserve(kDepth);
  for (int i = 0; i < kDepth; ++i) {
    owned.push_back(std::make_unique<TdxBarSubItem>(nullptr));
    TdxBarSubItem* sub = owned.back().get();
    if (!chain.empty()) chain.back()->ItemLinks()->AddItem(sub);
    chain.push_back(sub);
  }
  TdxBarButton* deepest = Button(M, "miDeepest", "Deepest", ivAlways);
  deepest->SetShortCut(scCtrl | 'Q');
  chain.back()->ItemLinks()->AddItem(deepest);
  struct TWalks {
    std::vector<TdxBarSubItem*>* Chain;
    TdxBarButton* Deepest;
    bool Missing = true, HasDeepest = false, HasTop = true;
  } walks{&chain, deepest};
  RunOnSmallStack(
      [](void* p) {
        auto* w = static_cast<TWalks*>(p);
        w->Missing = w->Chain->front()->ItemLinks()->FindShortCut(scCtrl | 'W');
        w->HasDeepest = w->Chain->front()->ItemLinks()->HasItem(w->Deepest);
        w->HasTop = w->Chain->back()->ItemLinks()->HasItem(w->Chain->front());
      },
      &walks);
  EXPECT_FALSE(walks.Missing);
  EXPECT_TRUE(walks.HasDeepest);
  EXPECT_FALSE(walks.HasTop);
  // The shortcut is found at the bottom of the chain and clicks the button.
  deepest->OnClick = TNotifyEvent(&FMenu, &TAppMenu::Clicked);
  EXPECT_TRUE(chain.front()->ItemLinks()->FindShortCut(scCtrl | 'Q'));
  EXPECT_EQ(FMenu.Clicks, std::vector<std::string>{"miDeepest"});
  // The first sub-item under the last one would make a ring: refused.
  EXPECT_THROW(chain.back()->ItemLinks()->AddItem(chain.front()), Exception);
  EXPECT_EQ(chain.back()->ItemLinks()->Count(), 1);
  // From the top down: each sub-item takes its links with it.
  for (auto& sub : owned) sub.reset();
}

// A drop-down button may lead back into the menu it stands in: a search for a shortcut ends.
TEST_F(ItemLinksTest, AShortcutSearchThroughARingOfMenusEnds) {
  TForm* form = MakeMenuForm();
  TdxBarManager* M = FMenu.Manager;
  auto* popup = new TdxBarPopupMenu(form);
  TdxBarSubItem* sub = Sub(M, "miRingSub", "Ring");
  auto* button = new TdxBarButton(form);
  button->SetCaption("Back");
  button->SetButtonStyle(bsDropDown);
  sub->ItemLinks()->AddItem(button);
  popup->ItemLinks()->AddItem(sub);
  button->SetDropDownMenu(popup);
  EXPECT_FALSE(popup->ItemLinks()->FindShortCut(scCtrl | 'Q'));
  TdxBarButton* found = Button(M, "miFound", "Found", ivAlways);
  found->SetShortCut(scCtrl | 'Q');
  found->OnClick = TNotifyEvent(&FMenu, &TAppMenu::Clicked);
  popup->ItemLinks()->AddItem(found);
  EXPECT_TRUE(sub->ItemLinks()->FindShortCut(scCtrl | 'Q'));
  EXPECT_EQ(FMenu.Clicks, std::vector<std::string>{"miFound"});
}
