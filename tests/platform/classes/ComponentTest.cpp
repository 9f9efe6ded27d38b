// Class information, TPersistent, TComponent ownership/names/notification, collections and
// the class registry.

#include <gtest/gtest.h>

#include "platform/classes/TestComponents.h"

namespace {

struct LogScope {
  TEventLog log;
  LogScope() { gLog = &log; }
  ~LogScope() { gLog = nullptr; }
};

TEST(ClassInfo, NamesAncestryAndCreation) {
  TClass c = TTestForm::StaticClass();
  EXPECT_STREQ(c->ClassName(), "TTestForm");
  EXPECT_EQ(c->ClassParent(), TTestControl::StaticClass());
  EXPECT_TRUE(c->InheritsFrom(TComponent::StaticClass()));
  EXPECT_TRUE(c->InheritsFrom(TObject::StaticClass()));
  EXPECT_FALSE(TComponent::StaticClass()->InheritsFrom(c));
  EXPECT_TRUE(c->ClassNameIs("ttestFORM"));
  EXPECT_TRUE(TComponent::StaticClass()->Creatable());
  EXPECT_FALSE(TPersistent::StaticClass()->Creatable());
  EXPECT_THROW(TPersistent::StaticClass()->CreateInstance(nullptr), EInvalidOperation);

  TComponent owner(nullptr);
  TObject* o = c->CreateInstance(&owner);  // owned: freed with owner
  EXPECT_EQ(o->ClassType(), c);
  EXPECT_STREQ(o->ClassName(), "TTestForm");
  EXPECT_EQ(static_cast<TComponent*>(o)->Owner(), &owner);
  EXPECT_TRUE(IsA<TTestControl>(o));
  EXPECT_FALSE(IsA<TCollection>(o));
}

TEST(Persistent, AssignErrorAndNamePath) {
  TTestFont a, b;
  b.Name = "Arial";
  a.Assign(&b);
  EXPECT_EQ(a.Name, "Arial");
  TTestItems items(nullptr);
  try {
    a.Assign(&items);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a TTestItems to a TTestFont");
  }
  try {
    a.Assign(nullptr);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a nil to a TTestFont");
  }
  TTestComponent comp(nullptr);
  comp.SetName("Shape1");
  EXPECT_EQ(comp.GetNamePath(), "Shape1");
  EXPECT_EQ(comp.Items()->GetNamePath(), "Shape1.Items");
  comp.Items()->Add();
  comp.Items()->Add();
  EXPECT_EQ(comp.Items()->Item(1)->GetNamePath(), "Shape1.Items[1]");
}

TEST(Component, NamesAreValidatedAndUniqueAmongSiblings) {
  TComponent owner(nullptr);
  auto* a = new TTestComponent(&owner);
  auto* b = new TTestComponent(&owner);
  a->SetName("Button1");
  for (const char* bad : {"1abc", "a b", "x-y", "é"}) {
    try {
      b->SetName(bad);
      FAIL() << bad;
    } catch (const EComponentError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("'") + bad + "' is not a valid component name");
    }
  }
  try {
    b->SetName("BUTTON1");
    FAIL();
  } catch (const EComponentError& e) {
    EXPECT_STREQ(e.what(), "A component named BUTTON1 already exists");
  }
  a->SetName("BUTTON1");  // a change of case of its own name is fine
  b->SetName("_b2");
  EXPECT_EQ(owner.FindComponent("button1"), a);
  EXPECT_EQ(owner.FindComponent("_B2"), b);
  EXPECT_EQ(owner.FindComponent(""), nullptr);
  // Unnamed siblings do not clash; a component without owner only checks the identifier.
  new TTestComponent(&owner);
  new TTestComponent(&owner);
  TComponent lone(nullptr);
  lone.SetName("BUTTON1");
  EXPECT_THROW(lone.SetName("no way"), EComponentError);
  // Inserting a component whose name is taken fails and leaves it where it was.
  EXPECT_THROW(owner.InsertComponent(&lone), EComponentError);
  EXPECT_EQ(lone.Owner(), nullptr);
}

TEST(Component, OrderIndexAndOwnershipMoves) {
  TComponent owner(nullptr), other(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  auto* c = new TComponent(&owner);
  EXPECT_EQ(owner.ComponentCount(), 3);
  EXPECT_EQ(c->ComponentIndex(), 2);
  c->SetComponentIndex(0);
  EXPECT_EQ(owner.Components(0), c);
  EXPECT_EQ(owner.Components(1), a);
  EXPECT_EQ(owner.Components(2), b);
  EXPECT_THROW(owner.Components(3), EListError);
  other.InsertComponent(a);
  EXPECT_EQ(a->Owner(), &other);
  EXPECT_EQ(owner.ComponentCount(), 2);
  other.RemoveComponent(a);
  EXPECT_EQ(a->Owner(), nullptr);
  std::unique_ptr<TComponent> held(a);
  EXPECT_THROW(a->InsertComponent(a), EComponentError);
  delete b;  // a directly deleted component leaves its owner's list
  EXPECT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.Components(0), c);
}

TEST(Component, DestroyingOwnerFreesChildrenLastFirstAndTellsClients) {
  LogScope scope;
  auto watcher = std::make_unique<TTestComponent>(nullptr);
  watcher->SetName("Watcher");
  {
    auto owner = std::make_unique<TTestComponent>(nullptr);
    owner->SetName("Owner");
    auto* a = new TTestComponent(owner.get());
    a->SetName("A");
    auto* b = new TTestComponent(owner.get());
    b->SetName("B");
    auto* sibling = new TTestComponent(owner.get());
    sibling->SetName("C");
    sibling->SetLink(a);     // a sibling: told through the owner
    watcher->SetLink(b);     // outside the tree: told by free notification
    owner.reset();
  }
  EXPECT_EQ(watcher->Link(), nullptr);
  // Children go last first; the outside watcher hears of B while B is being destroyed
  // (after B's own destructor body, from TComponent's).
  std::vector<std::string> expected = {"destroy Owner", "destroy C", "destroy B",
                                       "Watcher lost link", "destroy A"};
  EXPECT_EQ(scope.log.Lines, expected);
}

TEST(Component, FreeNotificationBothWaysAndClientFreedFirst) {
  LogScope scope;
  auto target = std::make_unique<TTestComponent>(nullptr);
  target->SetName("Target");
  {
    TTestComponent client(nullptr);
    client.SetName("Client");
    client.SetLink(target.get());
    EXPECT_TRUE(target->ComponentState().Contains(csFreeNotification));
  }  // the client dies first: the target must not call it later
  auto second = std::make_unique<TTestComponent>(nullptr);
  second->SetName("Second");
  second->SetLink(target.get());
  second->SetLink(nullptr);  // unregistered: no call on the target's destruction
  auto third = std::make_unique<TTestComponent>(nullptr);
  third->SetName("Third");
  third->SetLink(target.get());
  target.reset();
  EXPECT_EQ(third->Link(), nullptr);
  EXPECT_EQ(second->Link(), nullptr);
  std::vector<std::string> expected = {"destroy Client", "destroy Target", "Third lost link"};
  // "destroy Target" is logged by the most derived destructor, before TComponent's notices.
  EXPECT_EQ(scope.log.Lines, expected);
}

TEST(Component, InsertAndRemoveNotifyOwnerTree) {
  struct TSpy : public TComponent {
    using TComponent::TComponent;
    std::vector<std::pair<TComponent*, TOperation>> Seen;
    void Notification(TComponent* c, TOperation op) override {
      TComponent::Notification(c, op);
      Seen.push_back({c, op});
    }
  };
  TSpy owner(nullptr);
  auto* spyChild = new TSpy(&owner);
  auto* x = new TComponent(&owner);
  ASSERT_EQ(owner.Seen.size(), 2u);
  EXPECT_EQ(owner.Seen[1].first, x);
  EXPECT_EQ(owner.Seen[1].second, opInsert);
  EXPECT_EQ(spyChild->Seen.back().first, x);  // passed down to owned components
  delete x;
  EXPECT_EQ(owner.Seen.back().first, x);
  EXPECT_EQ(owner.Seen.back().second, opRemove);
  EXPECT_EQ(spyChild->Seen.back().second, opRemove);
}

TEST(Component, StatesAndDesigning) {
  TComponent owner(nullptr);
  owner.SetDesigning(true);
  auto* c = new TComponent(&owner);
  EXPECT_TRUE(c->ComponentState().Contains(csDesigning));  // inherited on insertion
  c->Updating();
  EXPECT_TRUE(c->ComponentState().Contains(csUpdating));
  c->Updated();
  EXPECT_FALSE(c->ComponentState().Contains(csUpdating));
  owner.Destroying();
  EXPECT_TRUE(c->ComponentState().Contains(csDestroying));
}

TEST(Collection, AddDeleteIdsNotificationsAndUpdates) {
  TTestItems items(nullptr);
  auto* a = static_cast<TTestItem*>(items.Add());
  auto* b = static_cast<TTestItem*>(items.Add());
  auto* c = static_cast<TTestItem*>(items.Insert(0));
  EXPECT_EQ(items.Count(), 3);
  EXPECT_EQ(items.Items(0), c);
  EXPECT_EQ(a->ID(), 0);
  EXPECT_EQ(b->ID(), 1);
  EXPECT_EQ(c->ID(), 2);
  EXPECT_EQ(items.FindItemID(1), b);
  EXPECT_EQ(items.FindItemID(7), nullptr);
  EXPECT_EQ(b->Index(), 2);
  std::vector<std::string> expected = {"added 0", "update all", "added 1", "update all", "added 2",
                                       "update all", "update all"};
  EXPECT_EQ(items.Notes, expected);

  items.Notes.clear();
  items.Delete(1);  // a
  expected = {"deleting 0", "extracting 0", "update all"};
  EXPECT_EQ(items.Notes, expected);
  EXPECT_THROW(items.Items(2), EListError);

  // Locked: one update at the end.
  items.Notes.clear();
  items.UpdateCalls = 0;
  items.BeginUpdate();
  items.Add();
  items.Add();
  b->SetIndex(0);
  items.EndUpdate();
  EXPECT_EQ(items.UpdateCalls, 1);
  EXPECT_EQ(items.Items(0), b);

  // An item change reports itself.
  items.Notes.clear();
  b->SetDisplayName("x");
  EXPECT_EQ(items.Notes.back(), "update 1");

  // A directly deleted item leaves the collection; ids keep counting.
  delete c;
  EXPECT_EQ(items.Count(), 3);
  EXPECT_EQ(items.Add()->ID(), 5);
  items.Clear();
  EXPECT_EQ(items.Count(), 0);
  items.ClearAndResetID();
  EXPECT_EQ(items.Add()->ID(), 0);
}

TEST(Collection, AssignCopiesItemsAndMovesBetweenCollections) {
  TTestItems src(nullptr), dst(nullptr);
  for (int i = 0; i < 3; ++i) {
    auto* it = static_cast<TTestItem*>(src.Add());
    it->Caption = "c" + std::to_string(i);
    it->Value = i;
  }
  dst.Add();
  dst.Assign(&src);
  ASSERT_EQ(dst.Count(), 3);
  EXPECT_EQ(dst.Item(2)->Caption, "c2");
  EXPECT_EQ(dst.Item(1)->Value, 1);
  TTestFont font;
  EXPECT_THROW(dst.Assign(&font), EConvertError);

  TCollectionItem* moved = src.Items(0);
  moved->SetCollection(&dst);
  EXPECT_EQ(src.Count(), 2);
  EXPECT_EQ(dst.Count(), 4);
  EXPECT_EQ(moved->Collection(), &dst);
  dst.Exchange(0, 3);
  EXPECT_EQ(dst.Items(0), moved);
  dst.Move(0, 2);
  EXPECT_EQ(dst.Items(2), moved);
}

TEST(Registry, RegisterFindAndGroups) {
  RegisterTestClasses();
  EXPECT_EQ(FindClass("TTestForm"), TTestForm::StaticClass());
  EXPECT_EQ(GetClass("ttestcontrol"), TTestControl::StaticClass());
  EXPECT_EQ(GetClass("TComponent"), TComponent::StaticClass());  // ancestors come along
  EXPECT_EQ(GetClass("TObject"), nullptr);
  try {
    FindClass("TNoSuchThing");
    FAIL();
  } catch (const EClassNotFound& e) {
    EXPECT_STREQ(e.what(), "Class TNoSuchThing not found");
  }
  RegisterClass(TTestForm::StaticClass());  // again: nothing
  EXPECT_THROW(RegisterClassAlias(TTestControl::StaticClass(), "TTestForm"), EFilerError);
  RegisterClassAlias(TTestControl::StaticClass(), "TOldControl");
  EXPECT_EQ(GetClass("TOldControl"), TTestControl::StaticClass());
  UnRegisterClass(TTestControl::StaticClass());
  EXPECT_EQ(GetClass("TOldControl"), nullptr);
  EXPECT_EQ(GetClass("TTestControl"), nullptr);
  RegisterTestClasses();

  StartClassGroup(TTestControl::StaticClass());
  GroupDescendentsWith(TTestItem::StaticClass(), TTestControl::StaticClass());
  EXPECT_EQ(ClassGroupOf(TTestForm::StaticClass()), TTestControl::StaticClass());
  EXPECT_EQ(ClassGroupOf(TTestItem::StaticClass()), TTestControl::StaticClass());
}

}  // namespace

TEST(Collection, IndexFollowsEveryChangeOfTheOrder) {
  TTestItems items(nullptr), other(nullptr);
  std::vector<TCollectionItem*> want;
  for (int i = 0; i < 8; ++i) want.push_back(items.Add());
  auto check = [&](const char* step) {
    ASSERT_EQ(items.Count(), int(want.size())) << step;
    for (int i = 0; i < items.Count(); ++i) {
      EXPECT_EQ(items.Items(i), want[size_t(i)]) << step;
      EXPECT_EQ(want[size_t(i)]->Index(), i) << step;
    }
  };
  check("added");
  want.insert(want.begin() + 2, items.Insert(2));
  check("inserted");
  delete want[3];
  want.erase(want.begin() + 3);
  check("deleted in the middle");
  items.Exchange(0, 5);
  std::swap(want[0], want[5]);
  check("exchanged");
  TCollectionItem* moved = want[6];
  moved->SetIndex(1);
  want.erase(want.begin() + 6);
  want.insert(want.begin() + 1, moved);
  check("moved up");
  moved->SetIndex(7);
  want.erase(want.begin() + 1);
  want.insert(want.begin() + 7, moved);
  check("moved down");
  TCollectionItem* away = want[0];
  away->SetCollection(&other);
  want.erase(want.begin());
  check("moved to another collection");
  EXPECT_EQ(away->Index(), 0);
  other.Clear();
  EXPECT_EQ(other.Count(), 0);
}

TEST(ComponentWatch, TellsWhetherTheComponentStillExists) {
  TComponent owner(nullptr);
  auto* owned = new TComponent(&owner);
  auto loose = std::make_unique<TComponent>(nullptr);
  TComponentWatch ownedWatch(owned), looseWatch(loose.get());
  {
    // A watch that goes first leaves nothing behind in the component.
    TComponentWatch shortLived(loose.get());
    EXPECT_TRUE(shortLived);
  }
  EXPECT_TRUE(ownedWatch);
  EXPECT_TRUE(looseWatch);
  delete owned;
  loose.reset();
  EXPECT_FALSE(ownedWatch);
  EXPECT_FALSE(looseWatch);
  EXPECT_EQ(ownedWatch.Target(), nullptr);
  TComponentWatch none(nullptr);
  EXPECT_FALSE(none);
}
