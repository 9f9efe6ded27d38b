#pragma once
// Item links: one placement of an item on a bar, a sub-menu or a popup menu, with the
// placement's overrides (caption, glyph, paint style, width), its group separator, visibility
// and use statistics; and the ordered collection of one owner's links, which derives the links
// that can be shown and are shown now, splits rarely used links off, finds shortcuts and
// accelerators, moves the keyboard selection and makes the owner's window.
//
// Rebuild stores each link's position in the three derived lists and its effective group
// start, so that those questions need no search. A collapsed list (a personalized menu showing
// its most used links) picks its shown links again from the recent order alone, so that
// opening and closing such a menu costs what it shows. The recent order is a linked list in which
// every link knows its place: a use moves it to the front in constant time. Accelerators,
// shortcuts, the links that search further and the links with actions are looked up in an
// index made on the first question after a change. Once a menu asked for the recent split, a
// tree over the recent order keeps the smallest and largest use count and the number of links
// that can show, so that a use, and the split measured after it, cost the tree's height rather
// than a walk of every link. The collection also knows which of its links have a control and
// which a place in the window, so that clearing those costs what is shown.

#include <list>
#include <memory>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "ui/bars/dxBarTypes.h"

class TBitmap;

class TdxBarItemLink : public TCollectionItem {
  BX_CLASS(TdxBarItemLink, TCollectionItem)
public:
  static void PublishProperties(TPublisher<TdxBarItemLink>& P);
  explicit TdxBarItemLink(TCollection* Collection);
  ~TdxBarItemLink() override;
  void Assign(TPersistent* Source) override;

  TdxBarItemLinks* Links() const;
  TdxBarItemLinks* GetOwnerLinks() const { return Links(); }
  TdxBarManager* BarManager() const;
  // The window that shows the owner's links (toolbar or menu), null when none.
  TCustomdxBarControl* BarControl() const;
  TCustomdxBarControl* GetBarControl() const { return BarControl(); }

  // ---- Published ----
  // The stored flag; the effective one (EffectiveBeginGroup) follows hidden links' separators.
  bool BeginGroup() const;
  bool StoredBeginGroup() const { return FBeginGroup; }
  void SetBeginGroup(bool Value);
  TdxBarItem* Item() const { return FItem; }
  // Raises Exception "You cannot create recursive subitems" (the link is left without item)
  // when the item would make a sub-item contain itself; an empty item frees the link.
  void SetItem(TdxBarItem* Value);
  bool MostRecentlyUsed() const { return FMostRecentlyUsed; }
  void SetMostRecentlyUsed(bool Value);
  const String& UserCaption() const { return FUserCaption; }
  void SetUserCaption(const String& Value);
  TdxBarUserDefines UserDefine() const { return FUserDefine; }
  void SetUserDefine(TdxBarUserDefines Value);
  TBitmap* UserGlyph() const { return FUserGlyph.get(); }
  void SetUserGlyph(TBitmap* Value);
  TdxBarPaintStyle UserPaintStyle() const { return FUserPaintStyle; }
  void SetUserPaintStyle(TdxBarPaintStyle Value);
  int UserWidth() const { return FUserWidth; }
  void SetUserWidth(int Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  // A container's link in an open menu stands aside for the links the container produced:
  // it is neither available nor shown meanwhile, and keeps its use count and recent place.
  bool ReplacedInMenu() const { return FReplacedInMenu; }
  void SetReplacedInMenu(bool Value);

  // ---- Effective values ----
  String Caption() const;
  void GetCaption(String& S) const { S = Caption(); }
  TBitmap* Glyph() const;
  TBitmap* GetGlyph() const { return Glyph(); }
  TdxBarPaintStyle PaintStyle() const;
  TdxBarPaintStyle GetPaintStyle() const { return PaintStyle(); }
  int Width() const;
  int GetWidth() const { return Width(); }

  // ---- Positions kept by Rebuild (-1 when absent) ----
  int AvailableIndex() const { return FAvailableIndex; }
  int CanVisibleIndex() const { return FCanVisibleIndex; }
  int VisibleIndex() const;
  int GetVisibleIndex() const { return VisibleIndex(); }
  // A shown link that is not the first shown one begins a group when its own flag is set or a
  // hidden available link since the previous shown one has its flag set; a hidden link answers
  // with its own flag.
  bool EffectiveBeginGroup() const;

  // ---- The view ----
  TdxBarItemControl* Control() const { return FControl; }
  // Makes the item control when the owner's window exists and is not being destroyed (the
  // registry gives its class; a window item on a toolbar docked left or right that rotates its
  // items gets a button control).
  void CreateControl();
  void DestroyControl();
  void FreeControl() { DestroyControl(); }
  // Called by a destroyed item control that was not freed through the link.
  void ControlDestroyed(TdxBarItemControl* AControl);
  const TRect& ItemRect() const { return FItemRect; }
  void SetItemRect(const TRect& Value);
  int LineSize() const { return FLineSize; }
  void SetLineSize(int Value) { FLineSize = Value; }

  // ---- Use ----
  int UseCount() const { return FUseCount; }
  void SetUseCount(int Value);
  // A use of the link (a click, a choice, a change, being shown): front of the recent order,
  // UseCount + 1 with ACount; passed up to the link that opened the owner's menu.
  void RegisterUse(bool ACount);
  void MarkUsed(bool ACount) { RegisterUse(ACount); }
  // End of the recent order; a shown toolbar link asks its window to recalculate.
  void MarkUnused();
  // The position in the recent order (-1 without a collection).
  int RecentIndex() const;
  // Moves the link to position P of the recent order (clamped); without a collection, or while
  // a menu window shows it, P is kept as the pending position.
  void MoveInRecentOrder(int P);
  void CopyUsage(TdxBarItemLink* AFrom);
  int PendingRecentIndex() const { return FPendingRecentIndex; }

  // For links that a container item generates: the link they stand for.
  TdxBarItemLink* SourceLink() const { return FSourceLink; }
  void SetSourceLink(TdxBarItemLink* Value) { FSourceLink = Value; }
  TdxBarItemLink* GetRealItemLink() { return FSourceLink ? FSourceLink : this; }
  NativeInt Data() const { return FData; }
  void SetData(NativeInt Value) { FData = Value; }

  // The caption's accelerator matches the key: a digit its own key with no shift; anything
  // else when VkKeyScan of the character gives Key with that shift (an upper-case letter also
  // without Shift).
  bool IsShortCutAccel(uint16_t Key, TShiftState Shift) const;
  // The accelerator of a caption: the character after the last single "&", lower case, and
  // whether it was upper case; 0 when none.
  static char32_t CaptionAccel(const String& ACaption, bool* AUpper = nullptr);

  // Layout storage: the values read back, applied by ApplyLoadedState.
  int LoadedRecentIndex() const { return FLoadedRecentIndex; }
  void SetLoadedRecentIndex(int Value) { FLoadedRecentIndex = Value; }
  int LoadedUseCount() const { return FLoadedUseCount; }
  void SetLoadedUseCount(int Value) { FLoadedUseCount = Value; }
  bool PendingVisible() const { return FPendingVisible; }

  // Fires the link change notice (designer, OnItemLinkChange).
  void Changed();

private:
  friend class TdxBarItemLinks;
  friend class TdxBarItem;
  static TdxBarItem* AssignedItem(TdxBarManager* ATarget, const TdxBarItemLink* ASource);
  void ApplyMostRecentlyUsed();
  void DoSetVisible(bool Value);

  bool FBeginGroup = false;
  TdxBarItemControl* FControl = nullptr;
  NativeInt FData = 0;
  TdxBarItem* FItem = nullptr;
  int FIndexInItem = -1;  // the position in the item's link list
  TRect FItemRect{};
  int FLoadedRecentIndex = -1;
  int FLoadedUseCount = 0;
  bool FPendingVisible = true;
  bool FMostRecentlyUsed = true;
  TdxBarItemLink* FSourceLink = nullptr;
  int FPendingRecentIndex = -1;
  int FUseCount = 0;
  String FUserCaption;
  TdxBarUserDefines FUserDefine;
  std::unique_ptr<TBitmap> FUserGlyph;
  TdxBarPaintStyle FUserPaintStyle = psStandard;
  int FUserWidth = 0;
  bool FVisible = true;
  bool FReplacedInMenu = false;
  int FReplacedRecentIndex = -1;
  int FLineSize = 0;
  // The places in the collection's lists of links with a control and with a rectangle.
  int FControlSlot = -1, FRectSlot = -1;
  // Kept by Rebuild.
  int FAvailableIndex = -1, FCanVisibleIndex = -1;
  bool FEffectiveBeginGroup = false;  // while every link that can show is shown
  // The place among the shown links of a collapsed list, valid for that list's generation.
  int FShownIndex = -1;
  unsigned FShownGeneration = 0;
  bool FShownGroup = false;
  // The place in the owner's recent order, and the link's leaf in the tree over it (-1: none).
  std::list<TdxBarItemLink*>::iterator FRecentPos;
  bool FInRecent = false;
  int FRecentSlot = -1;
};

class TdxBarItemLinks : public TCollection {
  BX_CLASS(TdxBarItemLinks, TCollection)
public:
  // AOwner: the bar, sub-item, popup menu or customizing popup the links belong to.
  TdxBarItemLinks(TdxBarManager* ABarManager, TObject* AOwner);
  ~TdxBarItemLinks() override;
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override;

  TdxBarManager* BarManager() const { return FBarManager; }
  void SetBarManager(TdxBarManager* Value) { FBarManager = Value; }
  TObject* Owner() const { return FOwner; }
  TCustomdxBarControl* BarControl() const { return FBarControl; }
  void SetBarControl(TCustomdxBarControl* Value) { FBarControl = Value; }

  TdxBarItemLink* Items(int Index) const { return ItemsAs<TdxBarItemLink>(Index); }
  TdxBarItemLink* Add();
  TdxBarItemLink* AddItem(TdxBarItem* AItem);
  int AvailableItemCount() const { return int(FAvailable.size()); }
  TdxBarItemLink* AvailableItems(int Index) const { return FAvailable[size_t(Index)]; }
  int CanVisibleItemCount() const { return int(FCanVisible.size()); }
  TdxBarItemLink* CanVisibleItems(int Index) const { return FCanVisible[size_t(Index)]; }
  int VisibleItemCount() const { return int(FShowsAll ? FCanVisible.size() : FShown.size()); }
  TdxBarItemLink* VisibleItems(int Index) const {
    return FShowsAll ? FCanVisible[size_t(Index)] : FShown[size_t(Index)];
  }

  // Recomputes the three lists (and the positions and group starts they give the links).
  void Rebuild() { RebuildFrom(0); }
  // The same after a change at the link with collection index AFrom: the links before it keep
  // their places, so a change costs what lies after it (and, for a collapsed list, what it
  // shows).
  void RebuildFrom(int AFrom);
  void RebuildFrom(TdxBarItemLink* ALink) { RebuildFrom(ALink ? ALink->Index() : 0); }
  void RebuildVisible() { Rebuild(); }
  bool UsesRecentItems() const;
  bool UseRecentItems() const { return FUseRecentItems; }
  void SetUseRecentItems(bool Value);
  // How many links a collapsed menu shows: -1 when nothing is hidden (see the source).
  int CalcRecentItemCount() const;
  // How many links that can show come before ALink in the recent order; -1 for a link that
  // cannot show or is not in the order. A link is among the first N recent ones when this is
  // below N.
  int RecentCanVisiblePosition(TdxBarItemLink* ALink) const;
  int RecentItemCount() const { return FRecentItemCount; }
  void SetRecentItemCount(int N);
  void RestoreRecentItemCount();
  // Layout and keyboard selection.
  int FittingItemCount() const;
  TdxBarItemLink* First() const;
  TdxBarItemLink* Last() const;
  TdxBarItemLink* Next(TdxBarItemLink* ALink) const;
  TdxBarItemLink* Prev(TdxBarItemLink* ALink) const;
  TdxBarItemLink* FirstSelectableLink() const { return First(); }
  void ClearItemRects();

  void ApplyLoadedState(bool AApplyVisible);
  void MoveCanVisibleFirst();
  void CopyMostRecentlyUsed(TdxBarItemLinks* ASource);
  // Runs the action updates of the linked items.
  void UpdateActions();
  void UpdateItemActions() { UpdateActions(); }
  // Runs the first available, enabled item with the shortcut (sub-items and drop-down
  // buttons search their own links); 0 never matches.
  bool FindShortCut(TShortCut AShortCut);
  // The next link after AStartLink (cyclically) whose caption accelerator matches; a toolbar
  // searches its fitting links while its window is visible, a menu its can-visible links.
  TdxBarItemLink* FindAccel(uint16_t AKey, TShiftState AShift, TdxBarItemLink* AStartLink) const;
  TdxBarItemLink* FindAccelLink(uint16_t AKey, TShiftState AShift, TdxBarItemLink* AStartLink) const {
    return FindAccel(AKey, AShift, AStartLink);
  }
  // Forgets the lookup index (a caption, shortcut, action or drop-down of a linked item
  // changed); the next question makes it again.
  void InvalidateIndex();
  // The available links whose items are containers (lists and the like), in list order.
  std::vector<TdxBarItemLink*> ContainerItemLinks() const;
  // The links that have an item control now, in no particular order.
  const std::vector<TdxBarItemLink*>& LinksWithControls() const { return FWithControl; }
  // Makes the owner's window: a bar control for a bar, else a menu control.
  TCustomdxBarControl* CreateBarControl();
  bool HasItem(TdxBarItem* AItem) const;
  bool ContainsPersistent(TdxBarItem* AItem) const { return HasItem(AItem); }
  // The link of the owner that opened this collection's menu, for passing uses up.
  TdxBarItemLink* ParentLink() const;
  bool IsToolbar() const;
  bool IsAssigning() const { return FAssigning; }

  // The recent order, most recently used first.
  const std::list<TdxBarItemLink*>& RecentOrder() const { return FRecent; }
  int PreviousRecentItemCount() const { return FPrevRecentItemCount; }

  // Called after structural changes (a bar sets the manager's designer notice).
  Event<void()> OnChange;

protected:
  void Update(TCollectionItem* Item) override;
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
  friend class TdxBarItemLink;
  void AddToRecent(TdxBarItemLink* ALink, bool AFront);
  void RemoveFromRecent(TdxBarItemLink* ALink);
  void MoveToFront(TdxBarItemLink* ALink);
  void MoveToEnd(TdxBarItemLink* ALink);
  // The recent order changed: only a collapsed list needs rebuilding.
  void RecentOrderChanged();
  // The tree over the recent order (made on the first question, then kept as links change).
  struct TRecentTree;
  mutable std::unique_ptr<TRecentTree> FRecentTree;
  const TRecentTree& RecentTree() const;
  // A link's use count or its being able to show changed; it took a new place at the front or
  // the end of the order; it left the order; the order changed in the middle (the tree is made
  // again on the next question).
  void RecentTreeUpdate(TdxBarItemLink* ALink);
  void RecentTreePlace(TdxBarItemLink* ALink, bool AFront);
  void RecentTreeRemove(TdxBarItemLink* ALink);
  void RecentTreeInvalidate();
  void NotifyBarControl();
  struct TLookupIndex;
  const TLookupIndex& Index() const;
  static void AddToSlots(std::vector<TdxBarItemLink*>& AList, TdxBarItemLink* ALink, int TdxBarItemLink::*ASlot);
  static void RemoveFromSlots(std::vector<TdxBarItemLink*>& AList, TdxBarItemLink* ALink, int TdxBarItemLink::*ASlot);

  // Where the structure changed since the last rebuild (-1: unknown, everything).
  int FChangedFrom = -1;
  bool FAssigning = false;
  mutable std::unique_ptr<TLookupIndex> FIndex;
  mutable bool FRecentCountValid = false;
  mutable int FRecentCount = -1, FRecentCountPercents = 0;
  std::vector<TdxBarItemLink*> FWithControl, FWithRect;
  // The toolbar's fitting count, kept for the client rectangle it was counted in until a place
  // or the shown links change (-1: count again).
  mutable int FFittingCount = -1;
  mutable RECT FFittingClient{};
  std::vector<TdxBarItemLink*> FAvailable, FCanVisible;
  // How many available links before each available position begin a group.
  std::vector<int> FGroupsBefore{0};
  // The available links of container items and of items that follow an action, in list order:
  // kept by the rebuild, so that opening a menu finds them without walking the other links.
  // Before every available position, how many of each come earlier.
  std::vector<TdxBarItemLink*> FContainerItemLinks, FActionLinks;
  struct TKindsBefore {
    int Containers = 0, Actions = 0;
  };
  std::vector<TKindsBefore> FKindsBefore{TKindsBefore{}};
  // The shown links: every link that can show, or those a collapsed list picked (FShown), which
  // a change of the recent count or order picks again without walking the others.
  bool FShowsAll = true;
  std::vector<TdxBarItemLink*> FShown;
  unsigned FShownGeneration = 1;
  void RebuildShown();
  TCustomdxBarControl* FBarControl = nullptr;
  TdxBarManager* FBarManager;
  TObject* FOwner;
  int FPrevRecentItemCount = -1;
  std::list<TdxBarItemLink*> FRecent;
  int FRecentItemCount = -1;
  bool FUseRecentItems = true;
  bool FDestroying = false;
};
