// The bar manager's categories: the category list that keeps the items' category numbers right,
// the visibility of each category and of its items, and their pseudo-properties in the form.

#include <algorithm>
#include <functional>
#include <unordered_set>
#include <vector>

#include "platform/classes/Classes.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarQuickCustomize.h"
#include "ui/foundation/cxClasses.h"

// ---- TdxBarManagerCategories ---------------------------------------------------------------------

TdxBarManagerCategories::TdxBarManagerCategories(TdxBarManager* ABarManager) : FBarManager(ABarManager) {
  if (!ABarManager->IsLoading()) Add(TranslateResourceText("Default"));
}

TdxBarManagerCategories::~TdxBarManagerCategories() {
  for (Integer i = 0; i < Count(); ++i) FreeData(i);
}

TdxBarCategoryData* TdxBarManagerCategories::Data(Integer Index) const {
  return Index >= 0 && Index < Count() ? static_cast<TdxBarCategoryData*>(GetObject(Index)) : nullptr;
}

TdxBarCategoryData* TdxBarManagerCategories::NeededData(Integer Index) {
  if (Index < 0 || Index >= Count()) return nullptr;
  if (TdxBarCategoryData* data = Data(Index)) return data;
  auto* data = new TdxBarCategoryData;
  PutObject(Index, data);
  return data;
}

void TdxBarManagerCategories::FreeData(Integer Index) {
  if (TdxBarCategoryData* data = Data(Index)) {
    PutObject(Index, nullptr);
    delete data;
  }
}

void TdxBarManagerCategories::Changed() {
  TStringList::Changed();
  if (FBarManager) FBarManager->DesignerModified();
}

void TdxBarManagerCategories::MoveCategoryItems(Integer FromIndex, Integer ToIndex) {
  if (FromIndex < 0 || FromIndex >= Count() || ToIndex < 0) return;
  for (int i = 0; i < FBarManager->ItemCount(); ++i) {
    TdxBarItem* item = FBarManager->Items(i);
    if (item->Category() == FromIndex) item->FCategory = ToIndex;
  }
}

void TdxBarManagerCategories::Clear() {
  for (Integer i = 0; i < Count(); ++i) FreeData(i);
  TStringList::Clear();
}

void TdxBarManagerCategories::Renumber(int AFirst, int ALast, int AShift, int AMoved, int AMovedTo) {
  // One pass over the items, whatever the number of categories that move; only the items whose
  // number changes are written.
  for (int i = 0; i < FBarManager->ItemCount(); ++i) {
    TdxBarItem* item = FBarManager->Items(i);
    const int c = item->FCategory;
    if (c == AMoved) item->FCategory = AMovedTo;
    else if (c >= AFirst && c <= ALast) item->FCategory = c + AShift;
  }
}

void TdxBarManagerCategories::Insert(Integer Index, const String& S) {
  if (!FMoving && Index >= 0 && Index < Count()) {
    const int count = Count();
    // The items of the categories from Index on move up by one.
    Renumber(Index, count - 1, 1);
  }
  TStringList::Insert(Index, S);
}

void TdxBarManagerCategories::Delete(Integer Index) {
  if (FMoving) {
    TStringList::Delete(Index);
    return;
  }
  if (Index < 0 || Index >= Count()) {
    TStringList::Delete(Index);  // the list's range error
    return;
  }
  std::vector<TdxBarItem*> doomed;
  for (int i = 0; i < FBarManager->ItemCount(); ++i)
    if (FBarManager->Items(i)->Category() == Index) doomed.push_back(FBarManager->Items(i));
  TcxObjectLinkScope alive(FBarManager);
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) delete *it;
  if (!alive.Alive()) return;
  const int count = Count();
  // The items of the later categories move down by one.
  Renumber(Index + 1, count - 1, -1);
  FreeData(Index);
  TStringList::Delete(Index);
  if (Count() == 0) Add(TranslateResourceText("Default"));
}

void TdxBarManagerCategories::Exchange(Integer Index1, Integer Index2) {
  if (Index1 < 0 || Index1 >= Count() || Index2 < 0 || Index2 >= Count()) return;
  std::vector<TdxBarItem*> first, second;
  for (int i = 0; i < FBarManager->ItemCount(); ++i) {
    TdxBarItem* item = FBarManager->Items(i);
    if (item->Category() == Index1) first.push_back(item);
    else if (item->Category() == Index2) second.push_back(item);
  }
  for (TdxBarItem* item : first) item->FCategory = Index2;
  for (TdxBarItem* item : second) item->FCategory = Index1;
  TStringList::Exchange(Index1, Index2);
}

void TdxBarManagerCategories::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex < 0 || CurIndex >= Count() || NewIndex < 0 || NewIndex >= Count() || CurIndex == NewIndex) return;
  // The moved category's items go to NewIndex; the categories between shift one place towards
  // its old place.
  if (CurIndex < NewIndex) Renumber(CurIndex + 1, NewIndex, -1, CurIndex, NewIndex);
  else Renumber(NewIndex, CurIndex - 1, 1, CurIndex, NewIndex);
  // The list's own move deletes and inserts: those leave the items alone.
  struct TMovingScope {
    bool& Flag;
    explicit TMovingScope(bool& AFlag) : Flag(AFlag) { Flag = true; }
    ~TMovingScope() { Flag = false; }
  } moving(FMoving);
  TStringList::Move(CurIndex, NewIndex);
}

void TdxBarManagerCategories::ReadItemsVisibles(TReader* Reader) {
  BeginUpdate();
  Reader->ReadListBegin();
  for (Integer i = 0; !Reader->EndOfList(); ++i) {
    const Integer value = Reader->ReadInteger();
    if (i < Count() && value >= ivNever && value <= ivAlways)
      FBarManager->SetCategoryItemsVisible(i, TdxBarItemVisible(value));
  }
  Reader->ReadListEnd();
  EndUpdate();
}

void TdxBarManagerCategories::WriteItemsVisibles(TWriter* Writer) {
  Writer->WriteListBegin();
  for (Integer i = 0; i < Count(); ++i) Writer->WriteInteger(FBarManager->CategoryItemsVisible(i));
  Writer->WriteListEnd();
}

void TdxBarManagerCategories::ReadVisibles(TReader* Reader) {
  BeginUpdate();
  Reader->ReadListBegin();
  for (Integer i = 0; !Reader->EndOfList(); ++i) {
    const bool value = Reader->ReadBoolean();
    if (i < Count()) FBarManager->SetCategoryVisible(i, value);
  }
  Reader->ReadListEnd();
  EndUpdate();
}

void TdxBarManagerCategories::WriteVisibles(TWriter* Writer) {
  Writer->WriteListBegin();
  for (Integer i = 0; i < Count(); ++i) Writer->WriteBoolean(FBarManager->CategoryVisible(i));
  Writer->WriteListEnd();
}

void TdxBarManagerCategories::DefineProperties(TFiler* Filer) {
  // The holder's names: the manager stores them beside the category strings.
  Filer->DefineProperty(
      "Categories.ItemsVisibles", [this](TReader* R) { ReadItemsVisibles(R); },
      [this](TWriter* W) { WriteItemsVisibles(W); }, true);
  Filer->DefineProperty(
      "Categories.Visibles", [this](TReader* R) { ReadVisibles(R); }, [this](TWriter* W) { WriteVisibles(W); }, true);
}

// ---- The manager's category operations -------------------------------------------------------------

TdxBarItemVisible TdxBarManager::CategoryItemsVisible(int Index) const {
  if (Index < 0 || Index >= FCategories->Count()) return ivNever;
  TdxBarCategoryData* data = FCategories->Data(Index);
  return data ? data->ItemsVisible : ivAlways;
}

bool TdxBarManager::CategoryVisible(int Index) const {
  if (Index < 0 || Index >= FCategories->Count()) return false;
  TdxBarCategoryData* data = FCategories->Data(Index);
  return data ? data->Visible : true;
}

void TdxBarManager::SetCategoryVisible(int Index, bool Value) {
  if (Index < 0 || Index >= FCategories->Count() || CategoryVisible(Index) == Value) return;
  FCategories->NeededData(Index)->Visible = Value;
  DesignerModified();
}

namespace {

bool HasVisibleLink(TdxBar* ABar) { return ABar->ItemLinks()->VisibleItemCount() > 0; }

}  // namespace

void TdxBarManager::SetCategoryItemsVisible(int Index, TdxBarItemVisible Value) {
  if (Index < 0 || Index >= FCategories->Count()) return;
  const TdxBarItemVisible old = CategoryItemsVisible(Index);
  TdxBarCategoryData* data = FCategories->NeededData(Index);
  if (IsLoading()) {
    data->PendingItemsVisible = Value;
    data->HasPending = true;
    return;
  }
  data->ItemsVisible = Value;
  std::vector<bool> hadVisibleLinks;
  const bool autoHide = !FDesigning && FAutoHideEmptyBars;
  if (autoHide)
    for (int i = 0; i < FBars->Count(); ++i) hadVisibleLinks.push_back(HasVisibleLink(FBars->Items(i)));
  const bool locked = FLockUpdate;
  if (!FDesigning) SetLockUpdate(true);
  std::vector<TdxBarItem*> items;
  for (TdxBarItem* item : FItems)
    if (item->Category() == Index && item->Visible() == old) items.push_back(item);
  if (Value == ivAlways) std::reverse(items.begin(), items.end());
  for (TdxBarItem* item : items) item->SetVisible(Value);
  if (autoHide)
    for (int i = 0; i < FBars->Count() && i < int(hadVisibleLinks.size()); ++i) {
      TdxBar* bar = FBars->Items(i);
      if (Value == ivNever && !HasVisibleLink(bar) && hadVisibleLinks[size_t(i)]) {
        bar->SetVisible(false);
        bar->SetHiddenAsEmpty(true);
      } else if (Value == ivAlways && HasVisibleLink(bar) && bar->HiddenAsEmpty()) {
        bar->SetVisible(true);
        bar->SetHiddenAsEmpty(false);
      }
    }
  if (!FDesigning) SetLockUpdate(locked);
  if (Value != old) DesignerModified();
}

// ---- Groups ------------------------------------------------------------------------------------------

void TdxBarManager::AddGroup(TdxBarGroup* AGroup) {
  if (!AGroup) return;
  if (AGroup->FBarManager && AGroup->FBarManager != this) AGroup->FBarManager->RemoveGroup(AGroup);
  if (std::find(FGroups.begin(), FGroups.end(), AGroup) == FGroups.end()) FGroups.push_back(AGroup);
  AGroup->FBarManager = this;
}

void TdxBarManager::RemoveGroup(TdxBarGroup* AGroup) {
  auto it = std::find(FGroups.begin(), FGroups.end(), AGroup);
  if (it == FGroups.end()) return;
  FGroups.erase(it);
  AGroup->FBarManager = nullptr;
}

TdxBarGroup* TdxBarManager::CreateGroup() {
  auto* group = new TdxBarGroup(FOwnerForm);
  AddGroup(group);
  return group;
}

void TdxBarGroup::PublishProperties(TPublisher<TdxBarGroup>& P) {
  using G = TdxBarGroup;
  P.Property("Enabled", &G::Enabled, &G::SetEnabled).Default(true);
  P.Property("Visible", &G::Visible, &G::SetVisible).Default(ivAlways);
}

TdxBarGroup::TdxBarGroup(TComponent* AOwner) : TComponent(AOwner) {}

TdxBarGroup::~TdxBarGroup() {
  Destroying();
  if (FBarManager) FBarManager->RemoveGroup(this);
  for (TComponent* member : FItems) member->RemoveFreeNotification(this);
  FItems.clear();
}

int TdxBarGroup::IndexOf(TComponent* AComponent) const {
  auto it = std::find(FItems.begin(), FItems.end(), AComponent);
  return it == FItems.end() ? -1 : int(it - FItems.begin());
}

bool TdxBarGroup::Contains(const TdxBarGroup* AGroup) const {
  // Member groups nest as deep as a form text says: walked with a stack of our own.
  std::vector<const TdxBarGroup*> pending{this};
  std::unordered_set<const TdxBarGroup*> seen{this};
  while (!pending.empty()) {
    const TdxBarGroup* g = pending.back();
    pending.pop_back();
    if (g == AGroup) return true;
    for (TComponent* member : g->FItems)
      if (auto* sub = dynamic_cast<TdxBarGroup*>(member); sub && seen.insert(sub).second) pending.push_back(sub);
  }
  return false;
}

void TdxBarGroup::Add(TComponent* AComponent) {
  if (!AComponent || IndexOf(AComponent) >= 0) return;
  auto* group = dynamic_cast<TdxBarGroup*>(AComponent);
  if (!group && !dynamic_cast<TdxBarItem*>(AComponent)) return;
  if (group && group->Contains(this)) throw Exception(TranslateResourceText("You cannot create recursive groups"));
  FItems.push_back(AComponent);
  AComponent->FreeNotification(this);
}

void TdxBarGroup::Remove(TComponent* AComponent) {
  const int i = IndexOf(AComponent);
  if (i < 0) return;
  FItems.erase(FItems.begin() + i);
  AComponent->RemoveFreeNotification(this);
}

void TdxBarGroup::MoveMember(int CurIndex, int NewIndex) {
  if (CurIndex < 0 || CurIndex >= Count() || NewIndex < 0 || NewIndex >= Count() || CurIndex == NewIndex) return;
  TComponent* member = FItems[size_t(CurIndex)];
  FItems.erase(FItems.begin() + CurIndex);
  FItems.insert(FItems.begin() + NewIndex, member);
}

int TdxBarGroup::Index() const {
  if (!FBarManager) return -1;
  auto& groups = FBarManager->FGroups;
  auto it = std::find(groups.begin(), groups.end(), this);
  return it == groups.end() ? -1 : int(it - groups.begin());
}

void TdxBarGroup::SetIndex(int Value) {
  const int cur = Index();
  if (cur < 0) return;
  auto& groups = FBarManager->FGroups;
  Value = std::clamp(Value, 0, int(groups.size()) - 1);
  if (Value == cur) return;
  groups.erase(groups.begin() + cur);
  groups.insert(groups.begin() + Value, this);
}

void TdxBarGroup::ApplyToMembers(bool AEnabled) {
  // Nested groups take the value too, each once, without a stack per level.
  std::vector<TdxBarGroup*> pending{this};
  std::unordered_set<TdxBarGroup*> seen{this};
  while (!pending.empty()) {
    TdxBarGroup* g = pending.back();
    pending.pop_back();
    // A copy: an item's handler may change the members meanwhile.
    const std::vector<TComponent*> members = g->FItems;
    std::vector<TdxBarGroup*> nested;
    for (TComponent* member : members) {
      if (auto* item = dynamic_cast<TdxBarItem*>(member)) {
        if (AEnabled) item->SetEnabled(FEnabled);
        else item->SetVisible(FVisible);
      } else if (auto* sub = dynamic_cast<TdxBarGroup*>(member); sub && seen.insert(sub).second) {
        if (AEnabled) sub->FEnabled = FEnabled;
        else sub->FVisible = FVisible;
        nested.push_back(sub);
      }
    }
    // Member order: the first nested group is taken next.
    pending.insert(pending.end(), nested.rbegin(), nested.rend());
  }
}

void TdxBarGroup::SetEnabled(bool Value) {
  FEnabled = Value;
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
  // With a quick drop-down open the updates stay unlocked: unlocking would rebuild every bar,
  // the open drop-down's among them.
  TdxBarManager* M = FBarManager && !QuickDropDownOpen(FBarManager) ? FBarManager : nullptr;
  const bool locked = M && M->LockUpdate();
  if (M) M->SetLockUpdate(true);
  TcxObjectLinkScope managerAlive(M);
  try {
    ApplyToMembers(true);
  } catch (...) {
    if (M && managerAlive.Alive()) M->SetLockUpdate(locked);
    throw;
  }
  if (M && managerAlive.Alive()) M->SetLockUpdate(locked);
}

void TdxBarGroup::SetVisible(TdxBarItemVisible Value) {
  // An ordinal outside the enumeration (an edited form text) changes nothing.
  if (Value < ivNever || Value > ivAlways) return;
  FVisible = Value;
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
  TdxBarManager* M = FBarManager;
  const bool locked = M && M->LockUpdate();
  if (M) M->SetLockUpdate(true);
  TcxObjectLinkScope managerAlive(M);
  try {
    ApplyToMembers(false);
  } catch (...) {
    if (M && managerAlive.Alive()) M->SetLockUpdate(locked);
    throw;
  }
  if (M && managerAlive.Alive()) M->SetLockUpdate(locked);
}

void TdxBarGroup::SetParentComponent(TComponent* Value) {
  if (auto* manager = dynamic_cast<TdxBarManager*>(Value)) manager->AddGroup(this);
}

void TdxBarGroup::DefineProperties(TFiler* Filer) {
  TComponent::DefineProperties(Filer);
  Filer->DefineProperty(
      "Items",
      [this](TReader* R) {
        if (!FNames) FNames = std::make_unique<TStringList>();
        FNames->Clear();
        R->ReadListBegin();
        while (!R->EndOfList()) FNames->Add(R->ReadString());
        R->ReadListEnd();
      },
      [this](TWriter* W) {
        W->WriteListBegin();
        for (TComponent* member : FItems) W->WriteString(member->Name());
        W->WriteListEnd();
      },
      !FItems.empty());
}

void TdxBarGroup::Loaded() {
  TComponent::Loaded();
  if (!FNames) return;
  std::unique_ptr<TStringList> names = std::move(FNames);
  TComponent* form = FBarManager ? static_cast<TComponent*>(FBarManager->OwnerForm()) : Owner();
  if (!form) return;
  // A member that is no longer on the form, or one that would make a ring, is dropped.
  for (int i = 0; i < names->Count(); ++i)
    if (TComponent* member = form->FindComponent(names->Get(i))) try {
        Add(member);
      } catch (const Exception&) {
      }
}

void TdxBarGroup::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent != this) {
    auto it = std::find(FItems.begin(), FItems.end(), AComponent);
    if (it != FItems.end()) FItems.erase(it);
  }
}
