// The three lists of a link collection are rebuilt from the changed link on: after every kind
// of edit, alone or inside an update, they equal what a whole rebuild makes.

#include <gtest/gtest.h>

#include <random>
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
