// Item links and their collections (see dxBarItemLinks.h).

#include "ui/bars/dxBarItemLinks.h"

#include <algorithm>
#include <unordered_set>
#include <climits>
#include <cmath>
#include <iterator>
#include <map>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Keys.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarItemControls.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarPopupMenu.h"
#include "ui/bars/dxBarRoutines.h"
#include "ui/bars/dxBarUnit.h"
#include "ui/bars/dxBarInternal.h"
#include "ui/foundation/cxClasses.h"

namespace {

bool OwnerLoading(TObject* AOwner) {
  auto* c = dynamic_cast<TComponent*>(AOwner);
  return c && c->ComponentState().Contains(csLoading);
}

}  // namespace

// What the links are looked up by; made from the three lists on the first question after a
// change and forgotten at the next change.
struct TdxBarItemLinks::TLookupIndex {
  // Can-visible links by the lower-case accelerator of their caption, in list order.
  std::map<char32_t, std::vector<TdxBarItemLink*>> Accels;
  // Available links by the shortcut of their item (sub-items excluded), in list order.
  std::map<TShortCut, std::vector<TdxBarItemLink*>> ShortCuts;
  // Available links whose items search links of their own: sub-items and drop-down buttons
  // with a menu, in list order.
  std::vector<TdxBarItemLink*> Containers;
};

// The recent order as a tree over slots: each link of the order holds one leaf, and the leaves
// rise along the order with free leaves before the first and after the last. A leaf of a link
// that can show holds its use count and a count of 1, every other leaf nothing; an inner node
// holds the smallest and largest use count and the count below it. A link moved to the front or
// the end takes a free leaf there; when none is left, or the order changed in the middle, the
// tree is made again from the order on the next question, which spreads one walk over many uses.
struct TdxBarItemLinks::TRecentTree {
  struct TNode {
    int Lo = INT_MAX, Hi = INT_MIN, Count = 0;
  };
  std::vector<TNode> Nodes;  // the root at 1, the children of n at 2n and 2n + 1
  int Leaves = 0;            // a power of two; leaf s is node Leaves + s
  int Front = 0, Back = 0;   // the free leaves: below Front, and from Back on
  bool Valid = false;

  static TNode LeafOf(const TdxBarItemLink* ALink) {
    if (ALink->CanVisibleIndex() < 0) return TNode{};
    return TNode{ALink->UseCount(), ALink->UseCount(), 1};
  }
  void Set(int ASlot, TNode AValue) {
    int n = Leaves + ASlot;
    Nodes[size_t(n)] = AValue;
    for (n /= 2; n >= 1; n /= 2) {
      const TNode& l = Nodes[size_t(2 * n)];
      const TNode& r = Nodes[size_t(2 * n + 1)];
      Nodes[size_t(n)] = TNode{std::min(l.Lo, r.Lo), std::max(l.Hi, r.Hi), l.Count + r.Count};
    }
  }
  // Places the links of the order in the middle of a tree with room on both sides.
  void Make(const std::list<TdxBarItemLink*>& AOrder) {
    const int n = int(AOrder.size());
    Leaves = 16;
    while (Leaves < n + n / 2 + 16) Leaves *= 2;
    Nodes.assign(size_t(2 * Leaves), TNode{});
    Front = (Leaves - n) / 2;
    Back = Front;
    for (TdxBarItemLink* l : AOrder) {
      l->FRecentSlot = Back++;
      Nodes[size_t(Leaves + l->FRecentSlot)] = LeafOf(l);
    }
    for (int i = Leaves - 1; i >= 1; --i) {
      const TNode& l = Nodes[size_t(2 * i)];
      const TNode& r = Nodes[size_t(2 * i + 1)];
      Nodes[size_t(i)] = TNode{std::min(l.Lo, r.Lo), std::max(l.Hi, r.Hi), l.Count + r.Count};
    }
    Valid = true;
  }
  // The number of links that can show up to the last one (in the order) whose use count is at
  // least AThreshold; 0 when there is none.
  int CountThroughLastAtLeast(int AThreshold) const {
    if (Nodes[1].Hi < AThreshold) return 0;
    int n = 1, before = 0;
    while (n < Leaves) {
      if (Nodes[size_t(2 * n + 1)].Hi >= AThreshold) {
        before += Nodes[size_t(2 * n)].Count;
        n = 2 * n + 1;
      } else {
        n = 2 * n;
      }
    }
    return before + 1;
  }
  // The number of links that can show on leaves before ASlot.
  int CountBefore(int ASlot) const {
    int before = 0;
    for (int n = Leaves + ASlot; n > 1; n /= 2)
      if (n % 2 == 1) before += Nodes[size_t(n - 1)].Count;
    return before;
  }
};

// ---- TdxBarItemLink ------------------------------------------------------------------------------

void TdxBarItemLink::PublishProperties(TPublisher<TdxBarItemLink>& P) {
  using L = TdxBarItemLink;
  P.Property("BeginGroup", &L::StoredBeginGroup, &L::SetBeginGroup).Default(false);
  P.Property("Item", &L::Item, &L::SetItem);
  P.Property("MostRecentlyUsed", &L::MostRecentlyUsed, &L::SetMostRecentlyUsed).Default(true);
  P.Property("UserCaption", &L::UserCaption, &L::SetUserCaption);
  P.Property("UserDefine", &L::UserDefine, &L::SetUserDefine).Default(TdxBarUserDefines{});
  P.Property("UserGlyph", &L::UserGlyph, &L::SetUserGlyph);
  P.Property("UserPaintStyle", &L::UserPaintStyle, &L::SetUserPaintStyle).Default(psStandard);
  P.Property("UserWidth", &L::UserWidth, &L::SetUserWidth).Default(0);
  P.Property("Visible", &L::Visible, &L::SetVisible);
}

TdxBarItemLink::TdxBarItemLink(TCollection* Collection)
    : TCollectionItem(Collection), FUserGlyph(std::make_unique<TBitmap>()) {
  TdxBarItemLinks* links = Links();
  TdxBarManager* manager = BarManager();
  FUseCount = manager ? manager->RecentItemsThreshold() : 0;
  if (links) links->AddToRecent(this, false);
  if (manager && !manager->IsLoading() && manager->OnItemLinkAdd) manager->OnItemLinkAdd(manager, this);
}

TdxBarItemLink::~TdxBarItemLink() {
  TdxBarItemLinks* links = Links();
  TdxBarManager* manager = BarManager();
  if (manager && !manager->IsDestroying() && manager->OnItemLinkDelete) manager->OnItemLinkDelete(manager, this);
  DestroyControl();
  if (FItem) FItem->RemoveLink(this);
  FItem = nullptr;
  if (links) {
    links->RemoveFromRecent(this);
    TdxBarItemLinks::RemoveFromSlots(links->FWithRect, this, &TdxBarItemLink::FRectSlot);
    links->FFittingCount = -1;
    links->InvalidateIndex();
  }
  ClearObjectLinks(this);
}

TdxBarItemLinks* TdxBarItemLink::Links() const { return static_cast<TdxBarItemLinks*>(Collection()); }

TdxBarManager* TdxBarItemLink::BarManager() const { return Links() ? Links()->BarManager() : nullptr; }

TCustomdxBarControl* TdxBarItemLink::BarControl() const { return Links() ? Links()->BarControl() : nullptr; }

// The item a link copied from ASource gets: its own, or, while a bar is reset from the design
// copy, the owner form's item of that name (null when the form has none any more).
TdxBarItem* TdxBarItemLink::AssignedItem(TdxBarManager* ATarget, const TdxBarItemLink* ASource) {
  TdxBarItem* item = ASource->FItem;
  if (!item || !bx_ui_bars::ResettingLinks()) return item;
  TCustomForm* form = ATarget ? ATarget->OwnerForm() : nullptr;
  return form ? dynamic_cast<TdxBarItem*>(form->FindComponent(item->Name())) : nullptr;
}

void TdxBarItemLink::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TdxBarItemLink*>(Source);
  if (!src) {
    TCollectionItem::Assign(Source);
    return;
  }
  FData = src->FData;
  FUserCaption = src->FUserCaption;
  FUserGlyph->Assign(src->FUserGlyph.get());
  FUserPaintStyle = src->FUserPaintStyle;
  FUserWidth = src->FUserWidth;
  SetItem(AssignedItem(BarManager(), src));
  FUserDefine = src->FUserDefine;
  SetBeginGroup(src->EffectiveBeginGroup());
  SetVisible(src->FVisible);
}

bool TdxBarItemLink::BeginGroup() const { return EffectiveBeginGroup(); }

int TdxBarItemLink::VisibleIndex() const {
  const TdxBarItemLinks* links = Links();
  if (!links) return -1;
  if (links->FShowsAll) return FCanVisibleIndex;
  return FShownGeneration == links->FShownGeneration ? FShownIndex : -1;
}

bool TdxBarItemLink::EffectiveBeginGroup() const {
  const TdxBarItemLinks* links = Links();
  if (!links) return FBeginGroup;
  if (links->FShowsAll) return FCanVisibleIndex >= 0 ? FEffectiveBeginGroup : FBeginGroup;
  return FShownGeneration == links->FShownGeneration ? FShownGroup : FBeginGroup;
}

void TdxBarItemLink::SetBeginGroup(bool Value) {
  if (FBeginGroup == Value) return;
  FBeginGroup = Value;
  if (TdxBarItemLinks* links = Links()) links->RebuildFrom(this);
  if (FControl) FControl->BeginGroupChanged();
  Changed();
}

void TdxBarItemLink::SetItem(TdxBarItem* Value) {
  if (FItem == Value) return;
  if (!Value && Collection()) {
    delete this;
    return;
  }
  DestroyControl();
  if (FItem) FItem->RemoveLink(this);
  FItem = nullptr;
  TdxBarItemLinks* links = Links();
  if (Value && links && !TdxBarItem::CanAddToLinks(links->Owner(), Value)) {
    links->RebuildFrom(this);
    throw Exception(TranslateResourceText("You cannot create recursive subitems"));
  }
  FItem = Value;
  if (Value) Value->AddLink(this);
  if (links) {
    links->RebuildFrom(this);
    if (dynamic_cast<TComponent*>(links->Owner()) && !OwnerLoading(links->Owner())) ApplyMostRecentlyUsed();
    if (FItem && links->BarControl() && VisibleIndex() >= 0) CreateControl();
    links->NotifyBarControl();
    // A container whose own link got its item shows it where it stands in menus.
    if (auto* sub = dynamic_cast<TCustomdxBarSubItem*>(links->Owner())) sub->RefreshLinks();
  }
  Changed();
}

void TdxBarItemLink::ApplyMostRecentlyUsed() {
  TdxBarItemLinks* links = Links();
  TdxBarManager* manager = BarManager();
  FUseCount = FMostRecentlyUsed && manager ? manager->RecentItemsThreshold() : 0;
  if (!links) return;
  links->FRecentCountValid = false;
  links->RecentTreeUpdate(this);
  if (FMostRecentlyUsed) links->MoveToFront(this);
  else links->MoveToEnd(this);
}

void TdxBarItemLink::SetMostRecentlyUsed(bool Value) {
  if (FMostRecentlyUsed == Value) return;
  FMostRecentlyUsed = Value;
  ApplyMostRecentlyUsed();
  if (TdxBarItemLinks* links = Links()) links->NotifyBarControl();
  Changed();
}

void TdxBarItemLink::SetUserCaption(const String& Value) {
  if (FUserCaption == Value && FUserDefine.Contains(udCaption)) return;
  FUserCaption = Value;
  FUserDefine.Include(udCaption);
  if (TdxBarItemLinks* links = Links()) links->InvalidateIndex();
  if (FControl) FControl->CaptionChanged();
  Changed();
}

void TdxBarItemLink::SetUserDefine(TdxBarUserDefines Value) {
  if (FUserDefine == Value) return;
  FUserDefine = Value;
  if (!Value.Contains(udCaption)) FUserCaption.clear();
  if (!Value.Contains(udGlyph)) FUserGlyph->Assign(nullptr);
  if (!Value.Contains(udPaintStyle)) FUserPaintStyle = psStandard;
  if (!Value.Contains(udWidth)) FUserWidth = 0;
  if (TdxBarItemLinks* links = Links()) links->InvalidateIndex();
  if (FControl) {
    FControl->CaptionChanged();
    FControl->GlyphChanged();
  }
  Changed();
}

void TdxBarItemLink::SetUserGlyph(TBitmap* Value) {
  FUserGlyph->Assign(Value);
  FUserDefine.Include(udGlyph);
  if (FControl) FControl->GlyphChanged();
  Changed();
}

void TdxBarItemLink::SetUserPaintStyle(TdxBarPaintStyle Value) {
  if (Value == PaintStyle()) return;
  FUserPaintStyle = Value;
  FUserDefine.Include(udPaintStyle);
  if (FControl) FControl->PaintStyleChanged();
  Changed();
}

void TdxBarItemLink::SetUserWidth(int Value) {
  ApplyMinimumExtent(Value);
  if (Value == Width()) return;
  FUserWidth = Value;
  FUserDefine.Include(udWidth);
  if (FControl) FControl->WidthChanged();
  Changed();
}

void TdxBarItemLink::SetVisible(bool Value) {
  TdxBarManager* manager = BarManager();
  TdxBarItemLinks* links = Links();
  if ((manager && manager->IsLoading()) || (links && links->IsAssigning())) {
    FPendingVisible = Value;
    return;
  }
  FPendingVisible = Value;
  DoSetVisible(Value);
}

void TdxBarItemLink::DoSetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  TdxBarManager* manager = BarManager();
  TdxBarItemLinks* links = Links();
  if (links && !(manager && manager->IsDesigning())) {
    links->RebuildFrom(this);
    if (Value) {
      RegisterUse(false);
      if (links->BarControl()) CreateControl();
    } else {
      MarkUnused();
      DestroyControl();
    }
  }
  if (links) links->NotifyBarControl();
  Changed();
}

void TdxBarItemLink::SetReplacedInMenu(bool Value) {
  if (FReplacedInMenu == Value) return;
  FReplacedInMenu = Value;
  TdxBarItemLinks* links = Links();
  if (Value) {
    DestroyControl();
    // Out of the recent order meanwhile: the produced links stand in its place there too.
    FReplacedRecentIndex = RecentIndex();
    if (links) links->RemoveFromRecent(this);
  } else if (links) {
    links->AddToRecent(this, false);
    if (FReplacedRecentIndex >= 0) MoveInRecentOrder(FReplacedRecentIndex);
    FReplacedRecentIndex = -1;
  }
  if (links) links->RebuildFrom(this);
}

String TdxBarItemLink::Caption() const {
  return FUserDefine.Contains(udCaption) || !FItem ? FUserCaption : FItem->Caption();
}

TBitmap* TdxBarItemLink::Glyph() const {
  return FUserDefine.Contains(udGlyph) || !FItem ? FUserGlyph.get() : FItem->Glyph();
}

TdxBarPaintStyle TdxBarItemLink::PaintStyle() const {
  if (FUserDefine.Contains(udPaintStyle)) return FUserPaintStyle;
  if (auto* button = dynamic_cast<TdxBarButton*>(FItem)) return button->PaintStyle();
  return psStandard;
}

int TdxBarItemLink::Width() const {
  if (FUserDefine.Contains(udWidth)) return FUserWidth;
  if (auto* edit = dynamic_cast<TdxBarEdit*>(FItem)) return edit->Width();
  return 0;
}

void TdxBarItemLink::CreateControl() {
  if (FControl || !FItem || FReplacedInMenu) return;
  TCustomdxBarControl* bar = BarControl();
  if (!bar || bar->IsDestroying()) return;
  TClass controlClass = nullptr;
  const bool windowItem = IsA<TdxBarWindowItem>(FItem), rotated = windowItem && IsRotatedBar(bar);
  if (rotated)
    controlClass = TdxBarButtonControl::StaticClass();
  else
    controlClass = FindItemControlClass(FItem->ClassType());
  if (windowItem)
    if (auto* toolbar = dynamic_cast<TdxBarControl*>(bar)) toolbar->WindowItemControlMade(rotated);
  if (!controlClass) return;
  FControl = static_cast<TdxBarItemControl*>(controlClass->CreateInstance(this));
  if (FControl) TdxBarItemLinks::AddToSlots(Links()->FWithControl, this, &TdxBarItemLink::FControlSlot);
}

void TdxBarItemLink::DestroyControl() {
  if (!FControl) return;
  TdxBarItemControl* control = FControl;
  FControl = nullptr;
  if (TdxBarItemLinks* links = Links()) TdxBarItemLinks::RemoveFromSlots(links->FWithControl, this, &TdxBarItemLink::FControlSlot);
  if (TCustomdxBarControl* bar = BarControl(); bar && bar->SelectedControl() == control) bar->ForgetSelection();
  delete control;
}

void TdxBarItemLink::ControlDestroyed(TdxBarItemControl* AControl) {
  if (FControl != AControl) return;
  FControl = nullptr;
  if (TdxBarItemLinks* links = Links()) TdxBarItemLinks::RemoveFromSlots(links->FWithControl, this, &TdxBarItemLink::FControlSlot);
}

void TdxBarItemLink::SetItemRect(const TRect& Value) {
  FItemRect = Value;
  TdxBarItemLinks* links = Links();
  if (!links) return;
  links->FFittingCount = -1;
  if (Value.left != 0 || Value.top != 0 || Value.right != 0 || Value.bottom != 0) {
    if (FRectSlot < 0) TdxBarItemLinks::AddToSlots(links->FWithRect, this, &TdxBarItemLink::FRectSlot);
  } else {
    TdxBarItemLinks::RemoveFromSlots(links->FWithRect, this, &TdxBarItemLink::FRectSlot);
  }
}

void TdxBarItemLink::SetUseCount(int Value) {
  FUseCount = Value;
  if (TdxBarItemLinks* links = Links()) {
    links->FRecentCountValid = false;
    links->RecentTreeUpdate(this);
  }
}

void TdxBarItemLink::Changed() {
  TdxBarManager* manager = BarManager();
  if (manager && BarControl() && manager->IsCustomizingOrDesigning()) manager->DesignerModified();
  if (manager && !manager->IsLoading() && manager->OnItemLinkChange) manager->OnItemLinkChange(manager, this);
}

// ---- Use ----

void TdxBarItemLink::RegisterUse(bool ACount) {
  // A chain of sub-menus is walked upwards; a bound keeps a damaged chain from looping.
  TdxBarItemLink* link = this;
  for (int depth = 0; link && depth < 64; ++depth) {
    if (!link->FItem || !link->FItem->IsVisible() || !link->FVisible) return;
    TdxBarItemLinks* links = link->Links();
    if (!links) return;
    const bool wasShown = link->VisibleIndex() >= 0;
    if (links->UsesRecentItems()) {
      links->MoveToFront(link);
      if (ACount) {
        ++link->FUseCount;
        links->FRecentCountValid = false;
        links->RecentTreeUpdate(link);
      }
    }
    TdxBarManager* manager = links->BarManager();
    if (link->FCanVisibleIndex >= 0 && !wasShown && links->IsToolbar() && manager && manager->SupportsRecentItems())
      if (TCustomdxBarControl* bar = links->BarControl();
          bar && bar->HandleAllocated() && bar->DockingStyle() != dsNone)
        PostMessage(bar->Handle(), TCustomdxBarControl::WM_DXBAR_RECALC, 0, 0);
    TdxBarItemLink* parent = links->ParentLink();
    link = parent ? parent->GetRealItemLink() : nullptr;
  }
}

void TdxBarItemLink::MarkUnused() {
  TdxBarItemLinks* links = Links();
  if (!links) return;
  const bool wasShown = VisibleIndex() >= 0;
  links->MoveToEnd(this);
  TdxBarManager* manager = links->BarManager();
  if (wasShown && links->IsToolbar() && manager && manager->SupportsRecentItems())
    if (TCustomdxBarControl* bar = links->BarControl(); bar && bar->HandleAllocated() && bar->DockingStyle() != dsNone)
      PostMessage(bar->Handle(), TCustomdxBarControl::WM_DXBAR_RECALC, 0, 0);
}

int TdxBarItemLink::RecentIndex() const {
  TdxBarItemLinks* links = Links();
  if (!links || !FInRecent) return -1;
  return int(std::distance(links->FRecent.begin(), std::list<TdxBarItemLink*>::iterator(FRecentPos)));
}

void TdxBarItemLink::MoveInRecentOrder(int P) {
  TdxBarItemLinks* links = Links();
  if (!links || !FInRecent || (links->BarControl() && links->BarControl()->IsMenuLike() &&
                               links->BarControl()->HandleAllocated() && IsWindowVisible(links->BarControl()->Handle()))) {
    FPendingRecentIndex = P;
    return;
  }
  auto& recent = links->FRecent;
  P = std::clamp(P, 0, int(recent.size()) - 1);
  const int current = RecentIndex();
  if (P == current) return;
  // The positions count without the link: behind its old place they are one further on.
  auto target = recent.begin();
  std::advance(target, P > current ? P + 1 : P);
  recent.splice(target, recent, FRecentPos);
  links->RecentTreeInvalidate();
  links->RecentOrderChanged();
}

void TdxBarItemLink::CopyUsage(TdxBarItemLink* AFrom) {
  if (!AFrom) return;
  SetUseCount(AFrom->FUseCount);
  MoveInRecentOrder(AFrom->RecentIndex());
}

// ---- Accelerators ----

char32_t TdxBarItemLink::CaptionAccel(const String& ACaption, bool* AUpper) {
  char32_t accel = 0;
  bool upper = false;
  for (size_t pos = 0; pos < ACaption.size();) {
    if (ACaption[pos] != '&') {
      Utf8Decode(ACaption, pos);
      continue;
    }
    ++pos;
    if (pos >= ACaption.size()) break;
    if (ACaption[pos] == '&') {
      ++pos;
      continue;
    }
    size_t start = pos;
    const char32_t c = Utf8Decode(ACaption, pos);
    const String lower = AnsiLowerCase(ACaption.substr(start, pos - start));
    size_t at = 0;
    accel = Utf8Decode(lower, at);
    upper = accel != c;
  }
  if (AUpper) *AUpper = upper;
  return accel;
}

bool TdxBarItemLink::IsShortCutAccel(uint16_t Key, TShiftState Shift) const {
  bool upper = false;
  const char32_t accel = CaptionAccel(Caption(), &upper);
  if (!accel) return false;
  TShiftState relevant;
  if (Shift.Contains(ssShift)) relevant.Include(ssShift);
  if (Shift.Contains(ssCtrl)) relevant.Include(ssCtrl);
  Shift = relevant;
  if (accel >= '0' && accel <= '9') return Key == accel && Shift.Empty();
  const int16_t scan = VkKeyScan(accel);
  if (scan == -1) return false;
  TShiftState want;
  if (scan & 0x100) want.Include(ssShift);
  if (scan & 0x200) want.Include(ssCtrl);
  if (upper) Shift.Exclude(ssShift);
  return (scan & 0xFF) == Key && Shift == want;
}

// ---- TdxBarItemLinks ---------------------------------------------------------------------------------

TdxBarItemLinks::TdxBarItemLinks(TdxBarManager* ABarManager, TObject* AOwner)
    : TCollection(TdxBarItemLink::StaticClass()), FBarManager(ABarManager), FOwner(AOwner) {}

TdxBarItemLinks::~TdxBarItemLinks() {
  FDestroying = true;
  ClearObjectLinks(this);
  if (FBarControl) {
    TCustomdxBarControl* control = FBarControl;
    FBarControl = nullptr;
    if (IsLiveBarControl(control) && !control->IsDestroying()) {
      control->SetItemLinks(nullptr);
      delete control;
    }
  }
  // A window that still shows these links (a menu waiting to be freed) forgets them.
  for (TCustomdxBarControl* c : std::vector<TCustomdxBarControl*>(BarControlList()))
    if (IsLiveBarControl(c) && c->ItemLinks() == this) c->SetItemLinks(nullptr);
  // The links go one by one: the tree over their order is not kept up meanwhile.
  FRecentTree.reset();
  BeginUpdate();
  while (Count() > 0) delete Items(Count() - 1);
}

TPersistent* TdxBarItemLinks::GetOwner() const {
  if (auto* p = dynamic_cast<TPersistent*>(FOwner)) return p;
  return FBarManager;
}

TdxBarItemLink* TdxBarItemLinks::Add() { return static_cast<TdxBarItemLink*>(TCollection::Add()); }

TdxBarItemLink* TdxBarItemLinks::AddItem(TdxBarItem* AItem) {
  TdxBarItemLink* link = Add();
  try {
    link->SetItem(AItem);
  } catch (...) {
    // A refused item (a sub-item inside itself) leaves no empty link behind.
    delete link;
    throw;
  }
  return link;
}

void TdxBarItemLinks::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TdxBarItemLinks*>(Source);
  if (!src) {
    TCollection::Assign(Source);
    return;
  }
  FAssigning = true;
  try {
    BeginUpdate();
    while (Count() > 0) delete Items(Count() - 1);
    for (int i = 0; i < src->Count(); ++i) {
      // A link whose item is gone from the form (a reset) is left out.
      if (src->Items(i)->FItem && !TdxBarItemLink::AssignedItem(FBarManager, src->Items(i))) continue;
      Add()->Assign(src->Items(i));
    }
    EndUpdate();
  } catch (...) {
    FAssigning = false;
    EndUpdate();
    throw;
  }
  FAssigning = false;
  for (int i = 0; i < Count(); ++i) Items(i)->DoSetVisible(Items(i)->FPendingVisible);
}

void TdxBarItemLinks::Update(TCollectionItem* Item) {
  if (FDestroying) return;
  if (auto* c = dynamic_cast<TComponent*>(FOwner); c && c->ComponentState().Contains(csDestroying)) return;
  if (FBarManager && FBarControl && FBarManager->IsCustomizingOrDesigning()) FBarManager->DesignerModified();
  TCollection::Update(Item);
  // A link's own change, or an addition or removal told just before: rebuilt from there on.
  const int from = Item ? Item->Index() : FChangedFrom >= 0 ? FChangedFrom : 0;
  FChangedFrom = -1;
  RebuildFrom(from);
  if (auto* container = dynamic_cast<TCustomdxBarSubItem*>(FOwner)) container->RefreshLinks();
  NotifyBarControl();
  if (OnChange) OnChange();
}

void TdxBarItemLinks::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  TCollection::Notify(Item, Action);
  // A link came or went: the recent split is measured again.
  FRecentCountValid = false;
  // Outside an update the change is reported right after this notice; inside one, other
  // changes (moves) may come unannounced, so the update's end rebuilds everything.
  const int at = UpdateCount() > 0 || !Item ? 0 : std::max(0, int(Item->Index()));
  FChangedFrom = FChangedFrom < 0 ? at : std::min(FChangedFrom, at);
}

// ---- The three lists ----

void TdxBarItemLinks::RebuildFrom(int AFrom) {
  InvalidateIndex();
  if (UpdateCount() > 0) {
    FRecentCountValid = false;
    return;  // EndUpdate reports the change, which rebuilds
  }
  const bool design = FBarManager && FBarManager->IsDesigning();
  const int count = Count();
  const int from = std::clamp(AFrom, 0, count);
  // The lists keep what comes before the first changed link: each is cut after the last
  // earlier link it holds.
  auto keptOf = [&](int TdxBarItemLink::*ASlot) -> size_t {
    for (int i = from - 1; i >= 0; --i)
      if (Items(i)->*ASlot >= 0) return size_t(Items(i)->*ASlot) + 1;
    return 0;
  };
  const size_t keptAvailable = std::min(keptOf(&TdxBarItemLink::FAvailableIndex), FAvailable.size());
  const size_t keptCanVisible = std::min(keptOf(&TdxBarItemLink::FCanVisibleIndex), FCanVisible.size());
  // The recent split counts the links that can show: it holds while the rebuilt part keeps
  // them (a link's group start or caption changes nothing of it).
  const std::vector<TdxBarItemLink*> oldTail(FCanVisible.begin() + std::ptrdiff_t(keptCanVisible), FCanVisible.end());
  FAvailable.resize(keptAvailable);
  FCanVisible.resize(keptCanVisible);
  FGroupsBefore.resize(keptAvailable + 1);
  FKindsBefore.resize(keptAvailable + 1);
  FContainerItemLinks.resize(size_t(FKindsBefore.back().Containers));
  FActionLinks.resize(size_t(FKindsBefore.back().Actions));
  // The tree over the recent order follows the links that start or stop being able to show,
  // one by one when they are few, else it is made again on the next question.
  const bool treeFollows = FRecentTree && FRecentTree->Valid && count - from <= FRecentTree->Leaves / 8;
  if (!treeFollows) RecentTreeInvalidate();
  std::vector<TdxBarItemLink*> couldShow;
  if (treeFollows)
    for (int i = from; i < count; ++i)
      if (Items(i)->FCanVisibleIndex >= 0) couldShow.push_back(Items(i));
  for (int i = from; i < count; ++i) {
    TdxBarItemLink* l = Items(i);
    l->FAvailableIndex = l->FCanVisibleIndex = -1;
    if (!l->FItem || l->FReplacedInMenu || !(design || l->FItem->IsVisible())) continue;
    l->FAvailableIndex = int(FAvailable.size());
    FAvailable.push_back(l);
    FGroupsBefore.push_back(FGroupsBefore.back() + (l->FBeginGroup ? 1 : 0));
    TKindsBefore kinds = FKindsBefore.back();
    if (IsA<TCustomdxBarContainerItem>(l->FItem)) {
      FContainerItemLinks.push_back(l);
      ++kinds.Containers;
    }
    if (l->FItem->FActionLink) {
      FActionLinks.push_back(l);
      ++kinds.Actions;
    }
    FKindsBefore.push_back(kinds);
    if (!(design || l->FVisible)) continue;
    l->FCanVisibleIndex = int(FCanVisible.size());
    FCanVisible.push_back(l);
  }
  if (!std::equal(oldTail.begin(), oldTail.end(), FCanVisible.begin() + std::ptrdiff_t(keptCanVisible), FCanVisible.end()))
    FRecentCountValid = false;
  if (treeFollows) {
    for (TdxBarItemLink* l : couldShow)
      if (l->FCanVisibleIndex < 0) RecentTreeUpdate(l);
    for (size_t i = keptCanVisible; i < FCanVisible.size(); ++i) RecentTreeUpdate(FCanVisible[i]);
  }
  // Group starts while every link that can show is shown: a hidden link's separator passes on
  // to the next shown one; the first shown link never has one. The walk starts with the state
  // the kept links leave.
  bool pending = false, first = true;
  for (size_t i = keptAvailable; i-- > 0;) {
    TdxBarItemLink* l = FAvailable[i];
    if (l->FCanVisibleIndex >= 0) {
      first = false;
      break;
    }
    pending = pending || l->FBeginGroup;
  }
  for (size_t i = keptAvailable; i < FAvailable.size(); ++i) {
    TdxBarItemLink* l = FAvailable[i];
    if (l->FCanVisibleIndex >= 0) {
      l->FEffectiveBeginGroup = !first && (l->FBeginGroup || pending);
      pending = false;
      first = false;
    } else {
      pending = pending || l->FBeginGroup;
    }
  }
  RebuildShown();
}

void TdxBarItemLinks::RebuildShown() {
  FFittingCount = -1;
  if (UpdateCount() > 0) return;
  const bool design = FBarManager && FBarManager->IsDesigning();
  ++FShownGeneration;
  FShown.clear();
  FShowsAll = design || FRecentItemCount == -1;
  if (FShowsAll || FRecentItemCount < 1) return;
  // A collapsed list: the first links of the recent order that can be shown, in list order.
  for (TdxBarItemLink* l : FRecent) {
    if (int(FShown.size()) >= FRecentItemCount) break;
    if (l->FCanVisibleIndex >= 0) FShown.push_back(l);
  }
  std::sort(FShown.begin(), FShown.end(),
            [](TdxBarItemLink* a, TdxBarItemLink* b) { return a->FCanVisibleIndex < b->FCanVisibleIndex; });
  // A shown link begins a group by its own flag or by one of the links hidden since the
  // previous shown link.
  int previous = -1;
  for (size_t i = 0; i < FShown.size(); ++i) {
    TdxBarItemLink* l = FShown[i];
    const int at = l->FAvailableIndex;
    const bool passed = previous >= 0 && FGroupsBefore[size_t(at)] - FGroupsBefore[size_t(previous) + 1] > 0;
    l->FShownIndex = int(i);
    l->FShownGeneration = FShownGeneration;
    l->FShownGroup = i > 0 && (l->FBeginGroup || passed);
    previous = at;
  }
}

bool TdxBarItemLinks::UsesRecentItems() const {
  if (FBarManager && !FBarManager->SupportsRecentItems()) return false;
  if (dynamic_cast<TCustomdxBarSubItem*>(FOwner) && FBarControl)
    if (TCustomdxBarControl* parent = FBarControl->ParentBar(); parent && parent->ItemLinks() && parent->ItemLinks() != this)
      return parent->ItemLinks()->UsesRecentItems();
  return FUseRecentItems;
}

void TdxBarItemLinks::SetUseRecentItems(bool Value) { FUseRecentItems = Value; }

int TdxBarItemLinks::CalcRecentItemCount() const {
  if (!UsesRecentItems() || FCanVisible.empty()) return -1;
  const int percents = FBarManager ? FBarManager->MostRecentItemsPercents() : 95;
  if (FRecentCountValid && FRecentCountPercents == percents) return FRecentCount;
  // The smallest and largest use count of the links that can show give the threshold; the
  // answer counts the links that can show up to the last one in the recent order that reaches
  // it. Positions count the links that can be shown, as the collapsed list takes them: links of
  // hidden items in the recent order (read from a form, they keep the list's order) take none.
  const TRecentTree& tree = RecentTree();
  const TRecentTree::TNode& all = tree.Nodes[1];
  int answer = 0;
  if (all.Count > 0) {
    const int lo = all.Lo, hi = all.Hi;
    const int threshold = lo + int(std::lround(double(hi - lo) * (100 - percents) / 100.0));
    answer = tree.CountThroughLastAtLeast(threshold);
  }
  const int cvCount = int(FCanVisible.size());
  FRecentCount = answer == cvCount ? -1 : answer;
  FRecentCountPercents = percents;
  FRecentCountValid = true;
  return FRecentCount;
}

int TdxBarItemLinks::RecentCanVisiblePosition(TdxBarItemLink* ALink) const {
  if (!ALink || ALink->Links() != this || !ALink->FInRecent || ALink->FCanVisibleIndex < 0) return -1;
  return RecentTree().CountBefore(ALink->FRecentSlot);
}

const TdxBarItemLinks::TRecentTree& TdxBarItemLinks::RecentTree() const {
  if (!FRecentTree) FRecentTree = std::make_unique<TRecentTree>();
  if (!FRecentTree->Valid) FRecentTree->Make(FRecent);
  return *FRecentTree;
}

void TdxBarItemLinks::RecentTreeUpdate(TdxBarItemLink* ALink) {
  if (FRecentTree && FRecentTree->Valid && ALink->FInRecent && ALink->FRecentSlot >= 0)
    FRecentTree->Set(ALink->FRecentSlot, TRecentTree::LeafOf(ALink));
}

void TdxBarItemLinks::RecentTreePlace(TdxBarItemLink* ALink, bool AFront) {
  if (!FRecentTree || !FRecentTree->Valid) return;
  TRecentTree& tree = *FRecentTree;
  if (AFront ? tree.Front == 0 : tree.Back == tree.Leaves) {
    tree.Valid = false;  // no free leaf left on that side: made again, with room, when asked
    return;
  }
  if (ALink->FRecentSlot >= 0) tree.Set(ALink->FRecentSlot, TRecentTree::TNode{});
  ALink->FRecentSlot = AFront ? --tree.Front : tree.Back++;
  tree.Set(ALink->FRecentSlot, TRecentTree::LeafOf(ALink));
}

void TdxBarItemLinks::RecentTreeRemove(TdxBarItemLink* ALink) {
  if (FRecentTree && FRecentTree->Valid && ALink->FRecentSlot >= 0)
    FRecentTree->Set(ALink->FRecentSlot, TRecentTree::TNode{});
  ALink->FRecentSlot = -1;
}

void TdxBarItemLinks::RecentTreeInvalidate() {
  if (FRecentTree) FRecentTree->Valid = false;
}

void TdxBarItemLinks::SetRecentItemCount(int N) {
  FPrevRecentItemCount = FRecentItemCount;
  FRecentItemCount = UsesRecentItems() ? N : -1;
  RebuildShown();
}

void TdxBarItemLinks::RestoreRecentItemCount() {
  FRecentItemCount = FPrevRecentItemCount;
  RebuildShown();
}

void TdxBarItemLinks::AddToRecent(TdxBarItemLink* ALink, bool AFront) {
  if (ALink->FInRecent) return;
  ALink->FRecentPos = AFront ? FRecent.insert(FRecent.begin(), ALink) : FRecent.insert(FRecent.end(), ALink);
  ALink->FInRecent = true;
  RecentTreePlace(ALink, AFront);
  if (ALink->FPendingRecentIndex >= 0) {
    const int p = ALink->FPendingRecentIndex;
    ALink->FPendingRecentIndex = -1;
    ALink->MoveInRecentOrder(p);
  }
}

void TdxBarItemLinks::RemoveFromRecent(TdxBarItemLink* ALink) {
  if (!ALink->FInRecent) return;
  FRecent.erase(ALink->FRecentPos);
  ALink->FInRecent = false;
  RecentTreeRemove(ALink);
}

void TdxBarItemLinks::MoveToFront(TdxBarItemLink* ALink) {
  if (!ALink->FInRecent || ALink->FRecentPos == FRecent.begin()) return;
  FRecent.splice(FRecent.begin(), FRecent, ALink->FRecentPos);
  RecentTreePlace(ALink, true);
  RecentOrderChanged();
}

void TdxBarItemLinks::MoveToEnd(TdxBarItemLink* ALink) {
  if (!ALink->FInRecent || std::next(ALink->FRecentPos) == FRecent.end()) return;
  FRecent.splice(FRecent.end(), FRecent, ALink->FRecentPos);
  RecentTreePlace(ALink, false);
  RecentOrderChanged();
}

void TdxBarItemLinks::RecentOrderChanged() {
  FRecentCountValid = false;
  // Only a collapsed list shows links by their recent order.
  if (FRecentItemCount >= 1) RebuildShown();
}

void TdxBarItemLinks::ApplyLoadedState(bool AApplyVisible) {
  for (int i = Count() - 1; i >= 0; --i)
    if (Items(i)->FItem) Items(i)->ApplyMostRecentlyUsed();
  if (AApplyVisible)
    for (int i = 0; i < Count(); ++i) Items(i)->DoSetVisible(Items(i)->FPendingVisible);
  std::vector<TdxBarItemLink*> stored;
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->FLoadedRecentIndex >= 0) stored.push_back(Items(i));
  std::stable_sort(stored.begin(), stored.end(),
                   [](TdxBarItemLink* a, TdxBarItemLink* b) { return a->FLoadedRecentIndex < b->FLoadedRecentIndex; });
  // The usual case, a whole list read back: the positions are 0, 1, 2... Moving the links one
  // by one to them gives them the front of the order in that sequence, which one pass of
  // splices does without a walk of the order per link.
  bool leading = !(FBarControl && FBarControl->IsMenuLike() && FBarControl->HandleAllocated() &&
                   IsWindowVisible(FBarControl->Handle()));
  for (size_t i = 0; leading && i < stored.size(); ++i)
    leading = stored[i]->FLoadedRecentIndex == int(i) && stored[i]->FInRecent;
  if (leading && !stored.empty()) {
    auto cursor = FRecent.begin();
    for (TdxBarItemLink* l : stored) {
      l->SetUseCount(l->FLoadedUseCount);
      if (l->FRecentPos == cursor) ++cursor;
      else FRecent.splice(cursor, FRecent, l->FRecentPos);
      l->FLoadedRecentIndex = -1;
    }
    RecentTreeInvalidate();
    RecentOrderChanged();
  } else {
    for (TdxBarItemLink* l : stored) {
      l->SetUseCount(l->FLoadedUseCount);
      l->MoveInRecentOrder(l->FLoadedRecentIndex);
      l->FLoadedRecentIndex = -1;
    }
  }
  Rebuild();
  NotifyBarControl();
}

void TdxBarItemLinks::MoveCanVisibleFirst() {
  // Every can-visible link behind the leading run of can-visible links moves up to that run's
  // end, keeping its order.
  auto runEnd = FRecent.begin();
  while (runEnd != FRecent.end() && (*runEnd)->FCanVisibleIndex >= 0) ++runEnd;
  for (auto it = runEnd; it != FRecent.end();) {
    auto next = std::next(it);
    if ((*it)->FCanVisibleIndex >= 0) FRecent.splice(runEnd, FRecent, it);
    it = next;
  }
  RecentTreeInvalidate();
  RecentOrderChanged();
}

void TdxBarItemLinks::CopyMostRecentlyUsed(TdxBarItemLinks* ASource) {
  if (!ASource) return;
  for (int i = 0; i < Count() && i < ASource->Count(); ++i)
    Items(i)->FMostRecentlyUsed = ASource->Items(i)->FMostRecentlyUsed;
  ApplyLoadedState(false);
  MoveCanVisibleFirst();
}

void TdxBarItemLinks::ClearItemRects() {
  for (TdxBarItemLink* l : FWithRect) {
    l->FItemRect = TRect{};
    l->FRectSlot = -1;
  }
  FWithRect.clear();
  FFittingCount = -1;
}

void TdxBarItemLinks::AddToSlots(std::vector<TdxBarItemLink*>& AList, TdxBarItemLink* ALink,
                                 int TdxBarItemLink::*ASlot) {
  if (ALink->*ASlot >= 0) return;
  ALink->*ASlot = int(AList.size());
  AList.push_back(ALink);
}

void TdxBarItemLinks::RemoveFromSlots(std::vector<TdxBarItemLink*>& AList, TdxBarItemLink* ALink,
                                      int TdxBarItemLink::*ASlot) {
  const int slot = ALink->*ASlot;
  if (slot < 0 || slot >= int(AList.size()) || AList[size_t(slot)] != ALink) return;
  // The last one takes the place of the one leaving.
  TdxBarItemLink* last = AList.back();
  AList[size_t(slot)] = last;
  last->*ASlot = slot;
  AList.pop_back();
  ALink->*ASlot = -1;
}

void TdxBarItemLinks::InvalidateIndex() { FIndex.reset(); }

const TdxBarItemLinks::TLookupIndex& TdxBarItemLinks::Index() const {
  if (FIndex) return *FIndex;
  auto index = std::make_unique<TLookupIndex>();
  for (TdxBarItemLink* l : FAvailable) {
    TdxBarItem* item = l->FItem;
    if (!item) continue;
    if (IsA<TCustomdxBarSubItem>(item)) {
      index->Containers.push_back(l);
      continue;
    }
    if (auto* button = dynamic_cast<TdxBarButton*>(item);
        button && button->ButtonStyle() == bsDropDown && button->DropDownMenu())
      index->Containers.push_back(l);
    if (item->ShortCut() != 0) index->ShortCuts[item->ShortCut()].push_back(l);
  }
  for (TdxBarItemLink* l : FCanVisible)
    if (const char32_t accel = TdxBarItemLink::CaptionAccel(l->Caption())) index->Accels[accel].push_back(l);
  FIndex = std::move(index);
  return *FIndex;
}

std::vector<TdxBarItemLink*> TdxBarItemLinks::ContainerItemLinks() const { return FContainerItemLinks; }

void TdxBarItemLinks::UpdateActions() {
  // An update may change the links (and so the index): the list is copied first.
  for (TdxBarItemLink* l : std::vector<TdxBarItemLink*>(FActionLinks))
    if (l->FItem && l->FItem->FActionLink) l->FItem->FActionLink->Update();
}

bool TdxBarItemLinks::FindShortCut(TShortCut AShortCut) {
  // Sub-menus and drop-down menus are searched where their link stands, depth first, with a
  // stack of our own: a form text may nest sub-items as deep as it likes, or in a ring (each
  // list is searched once).
  struct TFrame {
    std::vector<TdxBarItemLink*> Candidates;
    size_t Next = 0;
  };
  std::vector<TFrame> stack;
  std::unordered_set<const TdxBarItemLinks*> searched;
  auto enter = [&](TdxBarItemLinks* ALinks) {
    if (!searched.insert(ALinks).second) return;
    ALinks->UpdateActions();
    // The links with the shortcut and those that search further, in list order.
    const TLookupIndex& index = ALinks->Index();
    TFrame frame;
    const auto found = index.ShortCuts.find(AShortCut);
    if (found == index.ShortCuts.end()) {
      frame.Candidates = index.Containers;
    } else {
      frame.Candidates.reserve(found->second.size() + index.Containers.size());
      std::merge(found->second.begin(), found->second.end(), index.Containers.begin(), index.Containers.end(),
                 std::back_inserter(frame.Candidates),
                 [](TdxBarItemLink* a, TdxBarItemLink* b) { return a->FAvailableIndex < b->FAvailableIndex; });
    }
    stack.push_back(std::move(frame));
  };
  enter(this);
  while (!stack.empty()) {
    TFrame& frame = stack.back();
    if (frame.Next == frame.Candidates.size()) {
      stack.pop_back();
      continue;
    }
    TdxBarItemLink* l = frame.Candidates[frame.Next++];
    TdxBarItem* item = l->FItem;
    if (!item || !item->GetEnabled()) continue;
    if (auto* sub = dynamic_cast<TCustomdxBarSubItem*>(item)) {
      enter(sub->ItemLinks());
      continue;
    }
    if (item->IsShortCutClickable() && item->ShortCut() == AShortCut) {
      item->ShortCutClick();
      return true;
    }
    if (auto* button = dynamic_cast<TdxBarButton*>(item);
        button && button->ButtonStyle() == bsDropDown && button->DropDownMenu())
      enter(button->DropDownMenu()->ItemLinks());
  }
  return false;
}

bool TdxBarItemLinks::IsToolbar() const { return dynamic_cast<TdxBar*>(FOwner) != nullptr; }

int TdxBarItemLinks::FittingItemCount() const {
  if (!IsToolbar()) return VisibleItemCount();
  if (!FBarControl || !FBarControl->HandleAllocated()) return 0;
  RECT client;
  GetClientRect(FBarControl->Handle(), &client);
  // Counted once per layout: every key in menu mode asks for it.
  if (FFittingCount >= 0 && client.left == FFittingClient.left && client.top == FFittingClient.top &&
      client.right == FFittingClient.right && client.bottom == FFittingClient.bottom)
    return FFittingCount;
  int n = 0;
  for (int i = 0; i < VisibleItemCount(); ++i) {
    const TRect& r = VisibleItems(i)->FItemRect;
    if (r.left >= r.right || r.top >= r.bottom || r.left < client.left || r.top < client.top ||
        r.right > client.right || r.bottom > client.bottom)
      break;
    ++n;
  }
  FFittingCount = n;
  FFittingClient = client;
  return n;
}

namespace {

// A menu makes the controls of its links as they come on screen or are asked for.
bool Selectable(TdxBarItemLink* L) {
  if (!L->Control()) L->CreateControl();
  return L->Control() && L->Control()->CanSelect();
}

}  // namespace

TdxBarItemLink* TdxBarItemLinks::First() const {
  const int n = FittingItemCount();
  for (int i = 0; i < n; ++i)
    if (Selectable(VisibleItems(i))) return VisibleItems(i);
  return nullptr;
}

TdxBarItemLink* TdxBarItemLinks::Last() const {
  for (int i = FittingItemCount() - 1; i >= 0; --i)
    if (Selectable(VisibleItems(i))) return VisibleItems(i);
  return nullptr;
}

TdxBarItemLink* TdxBarItemLinks::Next(TdxBarItemLink* ALink) const {
  const int n = FittingItemCount();
  if (n == 0) return nullptr;
  const int start = ALink && ALink->Links() == this && ALink->VisibleIndex() >= 0 ? ALink->VisibleIndex() : -1;
  for (int step = 1; step <= n; ++step) {
    TdxBarItemLink* l = VisibleItems(((start + step) % n + n) % n);
    if (Selectable(l)) return l;
  }
  return nullptr;
}

TdxBarItemLink* TdxBarItemLinks::Prev(TdxBarItemLink* ALink) const {
  const int n = FittingItemCount();
  if (n == 0) return nullptr;
  const int start = ALink && ALink->Links() == this && ALink->VisibleIndex() >= 0 ? ALink->VisibleIndex() : n;
  for (int step = 1; step <= n; ++step) {
    TdxBarItemLink* l = VisibleItems(((start - step) % n + n) % n);
    if (Selectable(l)) return l;
  }
  return nullptr;
}

TdxBarItemLink* TdxBarItemLinks::FindAccel(uint16_t AKey, TShiftState AShift, TdxBarItemLink* AStartLink) const {
  AShift.Exclude(ssAlt);
  auto matches = [&](TdxBarItemLink* l) {
    return l->FItem && l->FItem->CanSelectByAccelerator(l) && l->IsShortCutAccel(AKey, AShift);
  };
  const bool toolbar = IsToolbar();
  int n = 0;
  if (toolbar) {
    if (!FBarControl || !FBarControl->HandleAllocated() || !IsWindowVisible(FBarControl->Handle())) return nullptr;
    n = FittingItemCount();
  } else {
    n = CanVisibleItemCount();
  }
  if (n == 0) return nullptr;
  auto position = [toolbar](const TdxBarItemLink* l) { return toolbar ? l->VisibleIndex() : l->FCanVisibleIndex; };
  int start = -1;
  if (AStartLink && AStartLink->Links() == this && position(AStartLink) >= 0 && position(AStartLink) < n)
    start = position(AStartLink);
  // The index's lists of links whose accelerator is a character typed with the key; each is in
  // list order. Usually one character gives the key.
  const TLookupIndex& index = Index();
  std::vector<const std::vector<TdxBarItemLink*>*> lists;
  for (const auto& [accel, links] : index.Accels) {
    const bool digit = accel >= '0' && accel <= '9';
    if (digit ? accel == AKey : (VkKeyScan(accel) & 0xFF) == AKey) lists.push_back(&links);
  }
  if (lists.empty()) return nullptr;
  // A toolbar searches its fitting part only: the links up to the last fitting one.
  const int lastFitting = toolbar ? VisibleItems(n - 1)->FCanVisibleIndex : n - 1;
  auto fits = [&](const TdxBarItemLink* l) {
    return !toolbar || (l->VisibleIndex() >= 0 && l->VisibleIndex() < n);
  };
  auto tryLink = [&](TdxBarItemLink* l) {
    if (!fits(l) || (toolbar && !Selectable(l))) return false;
    return matches(l);
  };
  auto byCanVisible = [](int p, const TdxBarItemLink* l) { return p < l->FCanVisibleIndex; };
  if (lists.size() == 1) {
    // Cyclically from the first link after the start link, within the searched part: the walk
    // ends at the first match, so a key costs what it passes over.
    const std::vector<TdxBarItemLink*>& links = *lists[0];
    const size_t end = size_t(std::upper_bound(links.begin(), links.end(), lastFitting, byCanVisible) - links.begin());
    if (end == 0) return nullptr;
    const int startCanVisible = start < 0 ? -1 : AStartLink->FCanVisibleIndex;
    const size_t first =
        size_t(std::upper_bound(links.begin(), links.begin() + std::ptrdiff_t(end), startCanVisible, byCanVisible) -
               links.begin()) % end;
    for (size_t step = 0; step < end; ++step)
      if (TdxBarItemLink* l = links[(first + step) % end]; tryLink(l)) return l;
    return nullptr;
  }
  // Several characters give the key: their links merged in list order.
  std::vector<TdxBarItemLink*> candidates;
  for (const std::vector<TdxBarItemLink*>* links : lists)
    for (TdxBarItemLink* l : *links)
      if (fits(l)) candidates.push_back(l);
  if (candidates.empty()) return nullptr;
  std::sort(candidates.begin(), candidates.end(),
            [&](TdxBarItemLink* a, TdxBarItemLink* b) { return position(a) < position(b); });
  const auto after = std::upper_bound(candidates.begin(), candidates.end(), start,
                                      [&](int p, TdxBarItemLink* l) { return p < position(l); });
  const size_t first = size_t(after - candidates.begin());
  for (size_t step = 0; step < candidates.size(); ++step) {
    TdxBarItemLink* l = candidates[(first + step) % candidates.size()];
    if (tryLink(l)) return l;
  }
  return nullptr;
}

TCustomdxBarControl* TdxBarItemLinks::CreateBarControl() {
  if (FBarControl) return FBarControl;
  TCustomdxBarControl* control = nullptr;
  if (auto* bar = dynamic_cast<TdxBar*>(FOwner)) {
    control = MakeBarControl(FBarManager, bar);
  } else {
    TdxBarManager* manager = FBarManager;
    if (auto* sub = dynamic_cast<TCustomdxBarSubItem*>(FOwner))
      if (TdxBarItemLink* opener = sub->SelectedLink(); opener && opener->BarManager()) manager = opener->BarManager();
    control = MakeSubMenuControl(manager);
  }
  FBarControl = control;
  control->SetItemLinks(this);
  return control;
}

bool TdxBarItemLinks::HasItem(TdxBarItem* AItem) const {
  // The item among these links or in the sub-menus below them, at any depth: walked with a
  // stack of our own, each list once (a form text may nest sub-items deeply or in a ring).
  std::vector<const TdxBarItemLinks*> pending{this};
  std::unordered_set<const TdxBarItemLinks*> seen{this};
  while (!pending.empty()) {
    const TdxBarItemLinks* links = pending.back();
    pending.pop_back();
    for (int i = 0; i < links->Count(); ++i) {
      TdxBarItem* item = links->Items(i)->FItem;
      if (!item) continue;
      if (item == AItem) return true;
      if (auto* sub = dynamic_cast<TCustomdxBarSubItem*>(item); sub && seen.insert(sub->ItemLinks()).second)
        pending.push_back(sub->ItemLinks());
    }
  }
  return false;
}

TdxBarItemLink* TdxBarItemLinks::ParentLink() const {
  if (auto* sub = dynamic_cast<TCustomdxBarSubItem*>(FOwner)) return sub->SelectedLink();
  if (auto* menu = dynamic_cast<TdxBarPopupMenu*>(FOwner)) return menu->DropDownLink();
  return nullptr;
}

void TdxBarItemLinks::NotifyBarControl() {
  if (FBarControl && IsLiveBarControl(FBarControl) && !FBarControl->IsDestroying()) FBarControl->Rebuild();
}
