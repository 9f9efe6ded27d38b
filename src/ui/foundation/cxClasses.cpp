#include "ui/foundation/cxClasses.h"

#include <algorithm>
#include <cctype>

#include "platform/gdi/Resources.h"
#include "platform/rtl/SysUtils.h"
#include "ui/foundation/cxGeometry.h"

// ---- TcxComponent -------------------------------------------------------------------------

TcxComponent::TcxComponent(TComponent* AOwner) : TComponent(AOwner) {}

TcxComponent::~TcxComponent() {
  BeforeDestruction();
  for (int i = 0; i < 3; ++i) SetFakeLink(i, nullptr);
  ClearObjectLinks(this);
}

void TcxComponent::Loaded() {
  TComponent::Loaded();
  RefreshFakeLinks();
}

void TcxComponent::BeforeDestruction() {
  if (!ComponentState().Contains(csDestroying)) TComponent::BeforeDestruction();
}

void TcxComponent::CollectLinkedComponents(std::vector<TComponent*>&) {}

void TcxComponent::RefreshFakeLinks() {
  TComponentState st = ComponentState();
  if (!st.Contains(csDesigning) || st.Contains(csDestroying) || !Owner()) return;
  std::vector<TComponent*> list;
  CollectLinkedComponents(list);
  for (int i = 0; i < 3; ++i) SetFakeLink(i, size_t(i) < list.size() ? list[size_t(i)] : nullptr);
}

void TcxComponent::SetFakeLink(int Index, TComponent* Value) {
  TComponent*& slot = FFakeLinks[Index];
  if (slot == Value) return;
  TComponent* old = slot;
  slot = Value;
  if (old && old != this && std::find(std::begin(FFakeLinks), std::end(FFakeLinks), old) == std::end(FFakeLinks))
    old->RemoveFreeNotification(this);
  if (Value && Value != this) Value->FreeNotification(this);
}

void TcxComponent::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove)
    for (TComponent*& link : FFakeLinks)
      if (link == AComponent) link = nullptr;
}

// ---- TcxObjectList ------------------------------------------------------------------------

TcxObjectList::~TcxObjectList() { Clear(); }

void TcxObjectList::Clear() {
  for (Integer i = 0; i < Count(); ++i) {
    delete static_cast<TObject*>(Get(i));
    Put(i, nullptr);
  }
  TList::Clear();
}

// ---- TcxRegisteredClassList ---------------------------------------------------------------

TcxRegisteredClassList::~TcxRegisteredClassList() = default;

bool TcxRegisteredClassList::Find(TClass AItemClass, Integer& Index) const {
  Index = -1;
  if (!AItemClass) return false;
  for (Integer i = Count() - 1; i >= 0; --i) {
    TClass key = FItems[size_t(i)]->KeyClass;
    if (AItemClass->InheritsFrom(key)) {
      Index = i;
      return true;
    }
    if (key && key->InheritsFrom(AItemClass)) Index = i;
  }
  return false;
}

void TcxRegisteredClassList::Register(TClass AItemClass, TClass ARegisteredClass) {
  Integer index;
  auto item = std::make_unique<TcxRegisteredClassListItemData>();
  item->KeyClass = AItemClass;
  item->ValueClass = ARegisteredClass;
  if (Find(AItemClass, index))
    ++index;
  else if (index == -1)
    index = Count();
  FItems.insert(FItems.begin() + index, std::move(item));
}

void TcxRegisteredClassList::Unregister(TClass AItemClass, TClass ARegisteredClass) {
  FItems.erase(std::remove_if(FItems.begin(), FItems.end(),
                              [&](const std::unique_ptr<TcxRegisteredClassListItemData>& d) {
                                return d->KeyClass == AItemClass && d->ValueClass == ARegisteredClass;
                              }),
               FItems.end());
}

TClass TcxRegisteredClassList::FindClass(TClass AItemClass) const {
  Integer index;
  return Find(AItemClass, index) ? FItems[size_t(index)]->ValueClass : nullptr;
}

const TcxRegisteredClassListItemData& TcxRegisteredClassList::Items(Integer Index) const {
  if (Index < 0 || Index >= Count()) TList::Error("List index out of bounds (%d)", Index);
  return *FItems[size_t(Index)];
}

// ---- TcxRegisteredClasses -----------------------------------------------------------------

namespace {
TObject* ClassAsObject(TClass C) { return reinterpret_cast<TObject*>(const_cast<TClassInfo*>(C)); }
TClass ObjectAsClass(TObject* O) { return reinterpret_cast<TClass>(O); }
}  // namespace

TcxRegisteredClasses::TcxRegisteredClasses(bool ARegistersForStreaming)
    : FItems(std::make_unique<TcxRegisteredClassesStringList>(this)), FRegistersForStreaming(ARegistersForStreaming) {}

TcxRegisteredClasses::~TcxRegisteredClasses() { Clear(); }

Integer TcxRegisteredClasses::Count() const { return FItems->Count(); }

String TcxRegisteredClasses::CaptionOf(Integer Index) const { return FItems->Get(Index); }

String TcxRegisteredClasses::DescriptionOf(Integer Index) const {
  String s = FItems->Get(Index);
  size_t p = s.find('|');
  return p == String::npos ? s : s.substr(0, p);
}

TClass TcxRegisteredClasses::Items(Integer Index) const { return ObjectAsClass(FItems->GetObject(Index)); }

Integer TcxRegisteredClasses::GetIndexByClass(TClass AClass) const {
  for (Integer i = 0; i < Count(); ++i)
    if (Items(i) == AClass) return i;
  return -1;
}

TClass TcxRegisteredClasses::FindByClassName(const String& AClassName) const {
  for (Integer i = 0; i < Count(); ++i)
    if (AClassName == Items(i)->ClassName()) return Items(i);
  return nullptr;
}

void TcxRegisteredClasses::Register(TClass AClass, const String& ACaption) {
  if (!AClass || GetIndexByClass(AClass) != -1) return;
  FItems->AddObject(ACaption, ClassAsObject(AClass));
  if (FSorted) Sort();
  if (FRegistersForStreaming) RegisterClass(AClass);
}

void TcxRegisteredClasses::Unregister(TClass AClass) {
  Integer i = GetIndexByClass(AClass);
  if (i != -1) FItems->Delete(i);
}

void TcxRegisteredClasses::Clear() { FItems->Clear(); }

void TcxRegisteredClasses::SetSorted(bool Value) {
  if (FSorted == Value) return;
  FSorted = Value;
  if (Value) Sort();
}

Integer TcxRegisteredClasses::CompareItems(Integer Index1, Integer Index2) const {
  return AnsiCompareText(DescriptionOf(Index1), DescriptionOf(Index2));
}

void TcxRegisteredClasses::Sort() {
  FItems->CustomSort([this](TStringList*, Integer I1, Integer I2) { return CompareItems(I1, I2); });
}

// ---- TcxAutoWidthObject -------------------------------------------------------------------

TcxAutoWidthObject::TcxAutoWidthObject(Integer Capacity) { FItems.reserve(size_t(std::max(Capacity, 0))); }

TcxAutoWidthObject::~TcxAutoWidthObject() = default;

TcxAutoWidthItem* TcxAutoWidthObject::ItemAt(Integer Index) const {
  if (Index < 0 || Index >= Count()) TList::Error("List index out of bounds (%d)", Index);
  return FItems[size_t(Index)].get();
}

TcxAutoWidthItem* TcxAutoWidthObject::AppendItem() {
  FItems.push_back(std::make_unique<TcxAutoWidthItem>());
  return FItems.back().get();
}

int TcxAutoWidthObject::Width() const {
  int w = 0;
  for (const auto& item : FItems) w += item->Width;
  return w;
}

void TcxAutoWidthObject::Clear() { FItems.clear(); }

// Fixed items keep their width; the others share the rest in proportion to their widths
// (cumulatively, so the shares add up exactly), and an item whose share would fall to its
// minimum or below is pinned at the minimum and the pass starts again without it. When every
// item left has width 0, they share the space equally instead of dividing by zero.
void TcxAutoWidthObject::DistributeWidths() {
  int R = SpaceToFill;
  std::vector<int> weight(FItems.size());
  bool allZero = true;
  for (size_t i = 0; i < FItems.size(); ++i) {
    TcxAutoWidthItem& item = *FItems[i];
    if (item.Fixed) {
      item.AutoWidth = item.Width;
      R -= item.Width;
    } else {
      item.AutoWidth = -1;
      if (item.Width != 0) allZero = false;
    }
  }
  int W = 0;
  for (size_t i = 0; i < FItems.size(); ++i) {
    if (FItems[i]->Fixed) continue;
    weight[i] = allZero ? 1 : FItems[i]->Width;
    W += weight[i];
  }
  bool finalPass = false;
  while (W != 0) {
    const int S = R, T = W;
    int P = 0;
    bool pinned = false;
    for (size_t i = 0; i < FItems.size(); ++i) {
      TcxAutoWidthItem& item = *FItems[i];
      if (item.AutoWidth != -1) continue;
      int share = cxMulDiv(P + weight[i], S, T) - cxMulDiv(P, S, T);
      if (finalPass) {
        item.AutoWidth = share;
      } else if (item.MinWidth >= share) {
        item.AutoWidth = item.MinWidth;
        R -= item.MinWidth;
        W -= weight[i];
        pinned = true;
      }
      P += weight[i];
    }
    if (!pinned) finalPass = !finalPass;
    if (!pinned && !finalPass) break;
  }
}

// ---- Object links -------------------------------------------------------------------------

namespace {
struct TcxObjectLinkController {
  std::vector<TcxObjectLink*> Links;
  int UseCount = 0;
};
std::unique_ptr<TcxObjectLinkController> LinkController;
}  // namespace

TcxObjectLink* CreateObjectLink(TObject* AObject) {
  if (!LinkController) LinkController = std::make_unique<TcxObjectLinkController>();
  ++LinkController->UseCount;
  auto* link = new TcxObjectLink;
  link->Target = AObject;
  // A link to nothing is never cleared, so it is not listed: freeing it must leave no trace.
  if (AObject) LinkController->Links.push_back(link);
  return link;
}

void ReleaseObjectLink(TcxObjectLink*& ALink) {
  if (!ALink) return;
  if (LinkController) {
    if (ALink->Target) {
      auto& v = LinkController->Links;
      v.erase(std::remove(v.begin(), v.end(), ALink), v.end());
    }
    if (--LinkController->UseCount <= 0) LinkController.reset();
  }
  delete ALink;
  ALink = nullptr;
}

void ClearObjectLinks(TObject* AObject) {
  if (!LinkController || !AObject) return;
  auto& v = LinkController->Links;
  for (size_t i = v.size(); i-- > 0;)
    if (v[i]->Target == AObject) {
      v[i]->Target = nullptr;
      v.erase(v.begin() + ptrdiff_t(i));
    }
}

int ObjectLinkCount() { return LinkController ? int(LinkController->Links.size()) : 0; }

// ---- TcxFreeNotificator -------------------------------------------------------------------

void TcxFreeNotificator::WatchComponent(TComponent* AComponent) {
  if (AComponent) AComponent->FreeNotification(this);
}

void TcxFreeNotificator::UnwatchComponent(TComponent* AComponent) {
  if (AComponent) AComponent->RemoveFreeNotification(this);
}

void TcxFreeNotificator::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && OnComponentRemoved) OnComponentRemoved(this, AComponent);
}

// ---- Small helpers --------------------------------------------------------------------------

TPersistent* GetPersistentOwner(TPersistent* APersistent) { return APersistent ? APersistent->GetOwner() : nullptr; }

SIZE MakeSize(int X, int Y) { return {X, Y}; }

int HalfSumFloor(int A, int B) {
  int64_t s = int64_t(A) + int64_t(B);
  return int(s >= 0 ? s / 2 : -((-s + 1) / 2));
}

bool IsComponentLoading(TComponent* AComponent) {
  return AComponent && AComponent->ComponentState().Contains(csLoading);
}

// ---- Item naming ----------------------------------------------------------------------------

namespace {
bool IsAsciiIdentChar(unsigned char c) { return (c < 0x80 && std::isalnum(c)) || c == '_'; }

bool StartsWithText(const String& S, const String& Prefix) {
  return !Prefix.empty() && S.size() >= Prefix.size() && CompareText(S.substr(0, Prefix.size()), Prefix) == 0;
}
}  // namespace

void MakeValidIdentifier(String& S) {
  // Bytes of multi-byte characters are never ASCII, so each character goes whole.
  S.erase(std::remove_if(S.begin(), S.end(), [](char c) { return !IsAsciiIdentChar(static_cast<unsigned char>(c)); }),
          S.end());
}

void BuildItemName(TComponent* AControl, const String& AClassName, const String& APrefix, String& AName,
                   int ANumber, const String& ABaseName) {
  String s = ABaseName;
  MakeValidIdentifier(s);
  if ((s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) && !AClassName.empty()) {
    if (StartsWithText(AClassName, APrefix)) {
      s = AClassName.substr(APrefix.size()) + s;
    } else {
      s = AClassName + s;
      if (!s.empty() && s[0] == 'T') s.erase(0, 1);
    }
  }
  if (AControl) s = AControl->Name() + s;
  if (ANumber > 0) s += IntToStr(ANumber);
  AName = s;
}

void MakeUniqueItemName(TComponent* AOwner, TComponent* AControl, TComponent* AItem, String& AName,
                        const String& ABaseName, const String& APrefix, const String& AClassName) {
  String className = !AClassName.empty() ? AClassName : AItem ? String(AItem->ClassName()) : String();
  for (int number = ABaseName.empty() ? 1 : 0;; ++number) {
    BuildItemName(AControl, className, APrefix, AName, number, ABaseName);
    bool taken = false;
    if (AOwner)
      for (Integer i = 0; i < AOwner->ComponentCount() && !taken; ++i) {
        TComponent* c = AOwner->Components(i);
        taken = c != AItem && CompareText(c->Name(), AName) == 0;
      }
    if (!taken) return;
  }
}

void RenameItemsWithControlPrefix(TComponent* AControl, TComponent* AOwner, const String& ANewName,
                                  const TcxGetItemFunc& AGetItem, int ACount, const String& AOldName) {
  if (!AControl || AControl->ComponentState().Contains(csAncestor) || !AGetItem) return;
  for (int i = 0; i < ACount; ++i) {
    TComponent* item = AGetItem(AControl, i);
    if (!item || item->Owner() != AOwner) continue;
    const String& name = item->Name();
    if (name.size() <= AOldName.size() || CompareText(name.substr(0, AOldName.size()), AOldName) != 0) continue;
    try {
      item->SetName(ANewName + name.substr(AOldName.size()));
    } catch (const EComponentError&) {
      // An invalid or duplicate name leaves this item as it was.
    }
  }
}

// ---- Resource texts -----------------------------------------------------------------------

TStringList* ResourceTextOriginals = nullptr;
TStringList* ResourceTextReplacements = nullptr;

String TranslateResourceText(const String& AText) {
  if (ResourceTextOriginals && ResourceTextReplacements)
    for (Integer i = 0; i < ResourceTextOriginals->Count(); ++i)
      if (ResourceTextOriginals->Get(i) == AText && i < ResourceTextReplacements->Count())
        return ResourceTextReplacements->Get(i);
  return AText;
}

String LoadLocalizedResString(int AResourceId) {
  if (ResourceTextOriginals && ResourceTextReplacements) {
    TObject* key = reinterpret_cast<TObject*>(intptr_t(AResourceId));
    for (Integer i = 0; i < ResourceTextOriginals->Count(); ++i)
      if (ResourceTextOriginals->GetObject(i) == key && i < ResourceTextReplacements->Count())
        return ResourceTextReplacements->Get(i);
  }
  return LoadString(AResourceId);
}
