#include "platform/classes/Classes.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

#include "platform/rtl/SysUtils.h"

namespace {

[[noreturn]] void ListIndexError(Integer Index) {
  throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

}  // namespace

bool IsValidIdent(const String& Ident) {
  if (Ident.empty()) return false;
  auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (!alpha(Ident[0])) return false;
  for (char c : Ident)
    if (!alpha(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

// ---- TPersistent --------------------------------------------------------------------------

void TPersistent::Assign(TPersistent* Source) {
  if (Source) {
    Source->AssignTo(this);
    return;
  }
  AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* Source) {
  String source = Source ? String(Source->ClassName()) : String("nil");
  throw EConvertError("Cannot assign a " + source + " to a " + ClassName());
}

String TPersistent::GetNamePath() const {
  String result = ClassName();
  if (TPersistent* owner = GetOwner()) {
    String s = owner->GetNamePath();
    if (!s.empty()) result = s + "." + result;
  }
  return result;
}

TPersistent* TPersistent::GetOwner() const { return nullptr; }

void TPersistent::DefineProperties(TFiler*) {}

// ---- TComponent ---------------------------------------------------------------------------

void TComponent::PublishProperties(TPublisher<TComponent>& P) {
  P.Property("Name", &TComponent::Name, &TComponent::SetName).Stored(false);
  P.Property("Tag", &TComponent::Tag, &TComponent::SetTag).Default(0);
}

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  BeforeDestruction();
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
  // Partners that registered while the owned components went away are told as well.
  RemoveFreeNotifications();
}

void TComponent::BeforeDestruction() {
  if (!FComponentState.Contains(csDestroying)) Destroying();
  RemoveFreeNotifications();
}

void TComponent::Destroying() {
  if (FComponentState.Contains(csDestroying)) return;
  FComponentState.Include(csDestroying);
  for (TComponent* c : FComponents) c->Destroying();
}

void TComponent::RemoveFreeNotifications() {
  // Each client is taken off both lists before it hears of this component's end.
  while (!FFreeNotifies.empty()) {
    TComponent* client = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    auto& theirs = client->FFreeNotifies;
    theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
    client->Notification(this, opRemove);
  }
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* instance = FComponents.back();
    if (instance->FComponentState.Contains(csFreeNotification) ||
        (FComponentState.Contains(csDesigning) && FComponentState.Contains(csInline)))
      RemoveComponent(instance);
    else
      Remove(instance);
    delete instance;
  }
}

TComponent* TComponent::Components(Integer Index) const {
  if (Index < 0 || Index >= ComponentCount()) ListIndexError(Index);
  return FComponents[size_t(Index)];
}

Integer TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  auto& list = FOwner->FComponents;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : Integer(it - list.begin());
}

void TComponent::SetComponentIndex(Integer Value) {
  if (!FOwner) return;
  auto& list = FOwner->FComponents;
  Integer cur = ComponentIndex();
  if (cur < 0) return;
  Integer count = Integer(list.size());
  if (Value < 0) Value = 0;
  if (Value >= count) Value = count - 1;
  if (Value == cur) return;
  list.erase(list.begin() + cur);
  list.insert(list.begin() + Value, this);
}

void TComponent::SetName(const String& NewName) {
  if (FName == NewName) return;
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError("'" + NewName + "' is not a valid component name");
  if (FOwner)
    FOwner->ValidateRename(this, FName, NewName);
  else
    ValidateRename(nullptr, FName, NewName);
  ChangeName(NewName);
}

void TComponent::ChangeName(const String& NewName) { FName = NewName; }

void TComponent::ValidateRename(TComponent* AComponent, const String& CurName,
                                const String& NewName) {
  if (AComponent && !SameText(CurName, NewName) && AComponent->FOwner == this &&
      FindComponent(NewName))
    throw EComponentError("A component named " + NewName + " already exists");
}

void TComponent::ValidateContainer(TComponent* AComponent) { AComponent->ValidateInsert(this); }

void TComponent::ValidateInsert(TComponent*) {}

void TComponent::SetSubComponent(bool Value) {
  if (Value)
    FComponentStyle.Include(csSubComponent);
  else
    FComponentStyle.Exclude(csSubComponent);
}

TComponent* TComponent::FindComponent(const String& AName) const {
  if (AName.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (SameText(c->FName, AName)) return c;
  return nullptr;
}

void TComponent::Insert(TComponent* AComponent) {
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
}

namespace {
// Counts every component that leaves an owner. A notification walk that saw no removal while it
// ran knows its copy of the list still holds only owned components, without searching for each.
std::atomic<uint64_t> ComponentRemovalCount{0};
}  // namespace

void TComponent::Remove(TComponent* AComponent) {
  ComponentRemovalCount.fetch_add(1, std::memory_order_relaxed);
  AComponent->FOwner = nullptr;
  FComponents.erase(std::remove(FComponents.begin(), FComponents.end(), AComponent),
                    FComponents.end());
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->FOwner == this) return;
  for (TComponent* o = this; o; o = o->FOwner)
    if (o == AComponent) throw EComponentError("A component cannot own itself");
  AComponent->ValidateContainer(this);
  ValidateRename(AComponent, String(), AComponent->FName);
  // Names stay unique among the owner's components, whatever way a component arrives.
  if (!AComponent->FName.empty() && FindComponent(AComponent->FName))
    throw EComponentError("A component named " + AComponent->FName + " already exists");
  if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  Insert(AComponent);
  if (FComponentState.Contains(csDesigning)) AComponent->SetDesigning(true);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->FOwner != this) return;
  Notification(AComponent, opRemove);
  Remove(AComponent);
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  if (!FOwner || AComponent->FOwner != FOwner) {
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
      FFreeNotifies.push_back(AComponent);
      AComponent->FreeNotification(this);
    }
  }
  FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveNotification(TComponent* AComponent) {
  FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent),
                      FFreeNotifies.end());
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (!AComponent) return;
  RemoveNotification(AComponent);
  AComponent->RemoveNotification(this);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
  // Owned components may change the list while they are told: walk a copy and skip the
  // ones that left meanwhile.
  if (FComponents.empty()) return;
  std::vector<TComponent*> copy = FComponents;
  const uint64_t removals = ComponentRemovalCount.load(std::memory_order_relaxed);
  for (size_t i = copy.size(); i-- > 0;) {
    TComponent* c = copy[i];
    // Telling each of n components costs one call, not a search of the list.
    if (ComponentRemovalCount.load(std::memory_order_relaxed) == removals ||
        std::find(FComponents.begin(), FComponents.end(), c) != FComponents.end())
      c->Notification(AComponent, Operation);
  }
}

bool TComponent::HasParent() const { return false; }
TComponent* TComponent::GetParentComponent() const { return nullptr; }
void TComponent::SetParentComponent(TComponent*) {}
void TComponent::GetChildren(const TGetChildProc&, TComponent*) {}
TComponent* TComponent::GetChildOwner() { return nullptr; }
TComponent* TComponent::GetChildParent() { return this; }
void TComponent::SetChildOrder(TComponent*, Integer) {}

String TComponent::GetNamePath() const { return FName; }
TPersistent* TComponent::GetOwner() const { return FOwner; }

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

void TComponent::SetDesigning(bool Value, bool SetChildren) {
  if (Value)
    FComponentState.Include(csDesigning);
  else
    FComponentState.Exclude(csDesigning);
  if (SetChildren)
    for (TComponent* c : FComponents) c->SetDesigning(Value, true);
}

void TComponent::SetInline(bool Value) {
  if (Value)
    FComponentState.Include(csInline);
  else
    FComponentState.Exclude(csInline);
}

void TComponent::SetAncestor(bool Value) {
  if (Value)
    FComponentState.Include(csAncestor);
  else
    FComponentState.Exclude(csAncestor);
  for (TComponent* c : FComponents) c->SetAncestor(Value);
}

void TComponent::Updating() { FComponentState.Include(csUpdating); }
void TComponent::Updated() { FComponentState.Exclude(csUpdating); }

// ---- collections --------------------------------------------------------------------------

TCollection::TCollection(TCollectionItemClass ItemClass) : FItemClass(ItemClass) {}

TCollection::~TCollection() {
  FUpdateCount = 1;
  while (!FItems.empty()) delete FItems.back();
}

TCollectionItem* TCollection::Items(Integer Index) const {
  if (Index < 0 || Index >= Count()) ListIndexError(Index);
  return FItems[size_t(Index)];
}

void TCollection::SetItem(Integer Index, TCollectionItem* Value) { Items(Index)->Assign(Value); }

TCollectionItem* TCollection::Add() {
  if (!FItemClass || !FItemClass->InheritsFrom(TCollectionItem::StaticClass()))
    throw EInvalidOperation("Invalid collection item class");
  FAdding = true;
  TObject* obj = nullptr;
  try {
    obj = FItemClass->CreateInstance(this);
  } catch (...) {
    FAdding = false;
    throw;
  }
  FAdding = false;
  auto* item = static_cast<TCollectionItem*>(obj);
  Notify(item, cnAdded);
  Changed();
  return item;
}

TCollectionItem* TCollection::Insert(Integer Index) {
  TCollectionItem* item = Add();
  item->SetIndex(Index);
  return item;
}

void TCollection::Delete(Integer Index) {
  TCollectionItem* item = Items(Index);
  Notify(item, cnDeleting);
  delete item;
}

void TCollection::Clear() {
  if (FItems.empty()) return;
  BeginUpdate();
  try {
    while (!FItems.empty()) Delete(Count() - 1);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TCollection::ClearAndResetID() {
  Clear();
  FNextID = 0;
}

void TCollection::Exchange(Integer Index1, Integer Index2) {
  Items(Index1);
  Items(Index2);
  std::swap(FItems[size_t(Index1)], FItems[size_t(Index2)]);
  FItems[size_t(Index1)]->FIndex = Index1;
  FItems[size_t(Index2)]->FIndex = Index2;
  Changed();
}

void TCollection::Move(Integer CurIndex, Integer NewIndex) { Items(CurIndex)->SetIndex(NewIndex); }

TCollectionItem* TCollection::FindItemID(Integer ID) const {
  for (TCollectionItem* item : FItems)
    if (item->FID == ID) return item;
  return nullptr;
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

void TCollection::EndUpdate() {
  if (FUpdateCount > 0) --FUpdateCount;
  Changed();
}

void TCollection::Assign(TPersistent* Source) {
  if (auto* src = dynamic_cast<TCollection*>(Source)) {
    if (src == this) return;
    BeginUpdate();
    try {
      Clear();
      for (Integer i = 0; i < src->Count(); ++i) Add()->Assign(src->Items(i));
    } catch (...) {
      EndUpdate();
      throw;
    }
    EndUpdate();
    return;
  }
  TPersistent::Assign(Source);
}

String TCollection::PropName() const {
  TPersistent* owner = GetOwner();
  if (!owner) return String();
  for (PPropInfo p : GetPropList(owner))
    if (p->Kind == tkClass && p->GetObj && p->GetObj(owner) == this) return p->Name;
  return String();
}

String TCollection::GetNamePath() const {
  String result = ClassName();
  TPersistent* owner = GetOwner();
  if (!owner) return result;
  String s = owner->GetNamePath();
  if (s.empty()) return result;
  String prop = PropName();
  if (prop.empty()) return result;
  return s + "." + prop;
}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::Update(TCollectionItem*) {}
void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}
void TCollection::SetItemName(TCollectionItem*) {}

void TCollection::InsertItem(TCollectionItem* Item) {
  FItems.push_back(Item);
  Item->FIndex = Integer(FItems.size()) - 1;
  Item->FCollection = this;
  Item->FID = FNextID++;
  SetItemName(Item);
  if (!FAdding) {
    Notify(Item, cnAdded);
    Changed();
  }
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  Notify(Item, cnExtracting);
  const Integer At = Item->FIndex;
  if (At >= 0 && At < Integer(FItems.size()) && FItems[size_t(At)] == Item) {
    FItems.erase(FItems.begin() + At);
    for (size_t I = size_t(At); I < FItems.size(); ++I) FItems[I]->FIndex = Integer(I);
  }
  Item->FIndex = -1;
  Item->FCollection = nullptr;
  Changed();
}

TCollectionItem::TCollectionItem(TCollection* Collection) {
  // The item's own class is not known while its base is being constructed: no class check.
  if (Collection) Collection->InsertItem(this);
}

TCollectionItem::~TCollectionItem() {
  if (FCollection) FCollection->RemoveItem(this);
}

void TCollectionItem::SetCollection(TCollection* Value) {
  if (FCollection == Value) return;
  if (Value && Value->FItemClass && !InheritsFrom(Value->FItemClass))
    throw EInvalidOperation(String("A ") + ClassName() + " cannot be an item of " + Value->ClassName());
  if (FCollection) FCollection->RemoveItem(this);
  if (Value) Value->InsertItem(this);
}

Integer TCollectionItem::Index() const { return FCollection ? FIndex : -1; }

void TCollectionItem::SetIndex(Integer Value) {
  Integer cur = Index();
  if (cur < 0 || cur == Value) return;
  auto& list = FCollection->FItems;
  if (Value < 0 || Value >= Integer(list.size())) ListIndexError(Value);
  list.erase(list.begin() + cur);
  list.insert(list.begin() + Value, this);
  for (Integer I = std::min(cur, Value); I <= std::max(cur, Value); ++I) list[size_t(I)]->FIndex = I;
  Changed(true);
}

String TCollectionItem::GetDisplayName() const { return ClassName(); }
void TCollectionItem::SetDisplayName(const String&) { Changed(false); }

String TCollectionItem::GetNamePath() const {
  if (FCollection) return FCollection->GetNamePath() + "[" + std::to_string(Index()) + "]";
  return ClassName();
}

TPersistent* TCollectionItem::GetOwner() const { return FCollection; }

void TCollectionItem::Changed(bool AllItems) {
  if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

TOwnedCollection::TOwnedCollection(TPersistent* AOwner, TCollectionItemClass ItemClass)
    : TCollection(ItemClass), FOwner(AOwner) {}

// ---- class registry -----------------------------------------------------------------------

namespace {

struct TClassRegistry {
  std::recursive_mutex Lock;
  std::map<String, TClass> Classes;  // upper-case name -> class
  std::vector<TClass> Groups;        // group classes
  std::map<TClass, TClass> GroupOf;  // class -> group class
};

TClassRegistry& Registry() {
  static TClassRegistry r;
  return r;
}

void RegisterOne(TClassRegistry& r, TClass AClass, const String& Name) {
  String key = UpperCase(Name);
  auto it = r.Classes.find(key);
  if (it != r.Classes.end()) {
    if (it->second == AClass) return;
    throw EFilerError("A class named " + Name + " already exists");
  }
  r.Classes.emplace(key, AClass);
}

}  // namespace

void RegisterClass(TClass AClass) {
  if (!AClass) return;
  TClassRegistry& r = Registry();
  std::lock_guard<std::recursive_mutex> lock(r.Lock);
  for (TClass c = AClass; c; c = c->Parent) {
    RegisterOne(r, c, c->Name);
    if (c == TPersistent::StaticClass()) break;
  }
}

void RegisterClasses(std::initializer_list<TClass> Classes) {
  for (TClass c : Classes) RegisterClass(c);
}

void RegisterClassAlias(TClass AClass, const String& Alias) {
  TClassRegistry& r = Registry();
  std::lock_guard<std::recursive_mutex> lock(r.Lock);
  RegisterOne(r, AClass, Alias);
}

void UnRegisterClass(TClass AClass) {
  TClassRegistry& r = Registry();
  std::lock_guard<std::recursive_mutex> lock(r.Lock);
  for (auto it = r.Classes.begin(); it != r.Classes.end();)
    if (it->second == AClass)
      it = r.Classes.erase(it);
    else
      ++it;
}

void UnRegisterClasses(std::initializer_list<TClass> Classes) {
  for (TClass c : Classes) UnRegisterClass(c);
}

TClass GetClass(const String& ClassName) {
  TClassRegistry& r = Registry();
  std::lock_guard<std::recursive_mutex> lock(r.Lock);
  auto it = r.Classes.find(UpperCase(ClassName));
  return it == r.Classes.end() ? nullptr : it->second;
}

TClass FindClass(const String& ClassName) {
  TClass c = GetClass(ClassName);
  if (!c) throw EClassNotFound("Class " + ClassName + " not found");
  return c;
}

void StartClassGroup(TClass AClass) {
  TClassRegistry& r = Registry();
  std::lock_guard<std::recursive_mutex> lock(r.Lock);
  if (std::find(r.Groups.begin(), r.Groups.end(), AClass) == r.Groups.end())
    r.Groups.push_back(AClass);
  r.GroupOf[AClass] = AClass;
}

void GroupDescendentsWith(TClass AClass, TClass AClassGroup) {
  TClassRegistry& r = Registry();
  std::lock_guard<std::recursive_mutex> lock(r.Lock);
  r.GroupOf[AClass] = ClassGroupOf(AClassGroup);
}

TClass ClassGroupOf(TClass AClass) {
  TClassRegistry& r = Registry();
  std::lock_guard<std::recursive_mutex> lock(r.Lock);
  for (TClass c = AClass; c; c = c->Parent) {
    auto it = r.GroupOf.find(c);
    if (it != r.GroupOf.end()) return it->second;
  }
  return r.Groups.empty() ? nullptr : r.Groups.front();
}

void ActivateClassGroup(TClass AClass) {
  TClassRegistry& r = Registry();
  std::lock_guard<std::recursive_mutex> lock(r.Lock);
  auto it = std::find(r.Groups.begin(), r.Groups.end(), AClass);
  if (it != r.Groups.end()) std::rotate(r.Groups.begin(), it, it + 1);
}

// ---- global component finders -------------------------------------------------------------

namespace {

struct TFinders {
  std::mutex Lock;
  Integer Next = 1;
  std::vector<std::pair<Integer, TFindGlobalComponent>> Procs;
};

TFinders& Finders() {
  static TFinders f;
  return f;
}

}  // namespace

Integer RegisterFindGlobalComponentProc(TFindGlobalComponent Proc) {
  TFinders& f = Finders();
  std::lock_guard<std::mutex> lock(f.Lock);
  Integer h = f.Next++;
  f.Procs.emplace_back(h, std::move(Proc));
  return h;
}

void UnregisterFindGlobalComponentProc(Integer Handle) {
  TFinders& f = Finders();
  std::lock_guard<std::mutex> lock(f.Lock);
  f.Procs.erase(std::remove_if(f.Procs.begin(), f.Procs.end(),
                               [Handle](const auto& p) { return p.first == Handle; }),
                f.Procs.end());
}

TComponent* FindGlobalComponent(const String& Name) {
  std::vector<TFindGlobalComponent> procs;
  {
    TFinders& f = Finders();
    std::lock_guard<std::mutex> lock(f.Lock);
    for (auto& p : f.Procs) procs.push_back(p.second);
  }
  for (auto& p : procs)
    if (TComponent* c = p ? p(Name) : nullptr) return c;
  return nullptr;
}

// ---- TBits --------------------------------------------------------------------------------

namespace {
[[noreturn]] void BitsIndexError() { throw EBitsError("Bits index out of range"); }
}  // namespace

void TBits::SetSize(Integer Value) {
  if (Value < 0) BitsIndexError();
  FBits.resize(size_t(Value), false);
  FSetBelow = std::min(FSetBelow, FBits.size());
}

bool TBits::Bits(Integer Index) const {
  if (Index < 0) BitsIndexError();
  return size_t(Index) < FBits.size() && FBits[size_t(Index)];
}

void TBits::SetBits(Integer Index, bool Value) {
  if (Index < 0) BitsIndexError();
  if (size_t(Index) >= FBits.size()) {
    if (!Value) return;
    FBits.resize(size_t(Index) + 1, false);
  }
  FBits[size_t(Index)] = Value;
  if (!Value) FSetBelow = std::min(FSetBelow, size_t(Index));
}

Integer TBits::OpenBit() const {
  while (FSetBelow < FBits.size() && FBits[FSetBelow]) ++FSetBelow;
  return Integer(FSetBelow);
}

// ---- TComponentWatch ---------------------------------------------------------------------------------

TComponentWatch::TComponentWatch(TComponent* Target) : TComponent(nullptr), FTarget(Target) {
  if (FTarget) FTarget->FreeNotification(this);
}

TComponentWatch::~TComponentWatch() {
  if (FTarget) FTarget->RemoveFreeNotification(this);
}

void TComponentWatch::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FTarget) FTarget = nullptr;
}
