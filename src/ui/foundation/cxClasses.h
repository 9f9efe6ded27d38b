#pragma once
// The lowest layer of the control suite: persistent and component bases, an owning object
// list, class registries filled at start-up, the auto-width calculator of column sets, weak
// object links, a free-notification component, item naming for controls that create named
// sub-items, and the resource-text override layer.

#include <functional>
#include <memory>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/gdi/Types.h"
#include "platform/rtl/Events.h"
#include "platform/rtl/Lists.h"

// ---- Bases --------------------------------------------------------------------------------

// A persistent object that knows its owner (returned by GetOwner).
class TcxInterfacedPersistent : public TInterfacedPersistent {
  BX_CLASS(TcxInterfacedPersistent, TInterfacedPersistent)
public:
  explicit TcxInterfacedPersistent(TPersistent* AOwner = nullptr) : FOwner(AOwner) {}
  TPersistent* GetOwner() const override { return FOwner; }

protected:
  TPersistent* FOwner;
};

// A component that tells the designer which components it depends on, through three fake
// links refreshed after loading. The component clears every object link to itself when it
// is destroyed.
class TcxComponent : public TComponent {
  BX_CLASS(TcxComponent, TComponent)
public:
  explicit TcxComponent(TComponent* AOwner);
  ~TcxComponent() override;

  void Loaded() override;
  // Enters the destroying state unless already in it.
  void BeforeDestruction();

  TComponent* FakeComponentLink1() const { return FFakeLinks[0]; }
  TComponent* FakeComponentLink2() const { return FFakeLinks[1]; }
  TComponent* FakeComponentLink3() const { return FFakeLinks[2]; }
  // Only while designing, not destroying, with an owner: the first three linked components.
  void RefreshFakeLinks();

protected:
  // Descendants add the components they depend on (empty here).
  virtual void CollectLinkedComponents(std::vector<TComponent*>& List);
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  void SetFakeLink(int Index, TComponent* Value);
  TComponent* FFakeLinks[3] = {nullptr, nullptr, nullptr};
};

// A list that owns its objects: Clear frees them first to last, then empties the list.
class TcxObjectList : public TList {
  BX_CLASS(TcxObjectList, TList)
public:
  TcxObjectList() = default;
  ~TcxObjectList() override;
  Integer Add(TObject* Item) { return TList::Add(Item); }
  void Clear();
  TObject* GetItem(Integer Index) const { return static_cast<TObject*>(Get(Index)); }
};

// ---- Class registries ---------------------------------------------------------------------

struct TcxRegisteredClassListItemData {
  TClass KeyClass = nullptr;
  TClass ValueClass = nullptr;
};

// Pairs of (item class, registered class), kept so that a more specific item class stands
// after its ancestors: a lookup from the end finds the most specific registration first.
class TcxRegisteredClassList : public TObject {
  BX_CLASS(TcxRegisteredClassList, TObject)
public:
  TcxRegisteredClassList() = default;
  ~TcxRegisteredClassList() override;

  // From last to first: the first pair whose KeyClass is AItemClass or an ancestor gives
  // Index and true; descendants met on the way set Index (-1 when none).
  virtual bool Find(TClass AItemClass, Integer& Index) const;
  virtual void Register(TClass AItemClass, TClass ARegisteredClass);
  virtual void Unregister(TClass AItemClass, TClass ARegisteredClass);
  // The registered class of the most specific pair for AItemClass, null when none.
  TClass FindClass(TClass AItemClass) const;

  Integer GetCount() const { return Integer(FItems.size()); }
  Integer Count() const { return GetCount(); }
  const TcxRegisteredClassListItemData& Items(Integer Index) const;

private:
  std::vector<std::unique_ptr<TcxRegisteredClassListItemData>> FItems;
};

class TcxRegisteredClasses;

// The caption list of a registry: strings are captions, objects the classes (as TObject*
// stand-ins: TClass values are stored there, never freed).
class TcxRegisteredClassesStringList : public TStringList {
  BX_CLASS(TcxRegisteredClassesStringList, TStringList)
public:
  explicit TcxRegisteredClassesStringList(TcxRegisteredClasses* AOwner) : FOwner(AOwner) {}
  TcxRegisteredClasses* Owner() const { return FOwner; }

private:
  TcxRegisteredClasses* FOwner;
};

// A registry of classes with captions "description|hint".
class TcxRegisteredClasses : public TObject {
  BX_CLASS(TcxRegisteredClasses, TObject)
public:
  explicit TcxRegisteredClasses(bool ARegistersForStreaming = false);
  ~TcxRegisteredClasses() override;

  Integer Count() const;
  // The text before the first "|" of the caption (the whole caption without one).
  String DescriptionOf(Integer Index) const;
  String CaptionOf(Integer Index) const;
  TClass Items(Integer Index) const;
  Integer GetIndexByClass(TClass AClass) const;
  // Exact, case-sensitive class name; null when absent.
  TClass FindByClassName(const String& AClassName) const;
  void Register(TClass AClass, const String& ACaption);
  void Unregister(TClass AClass);
  void Clear();

  bool KeepSorted() const { return FSorted; }
  void SetSorted(bool Value);
  bool RegistersForStreaming() const { return FRegistersForStreaming; }

  // Locale case-insensitive comparison of the descriptions.
  virtual Integer CompareItems(Integer Index1, Integer Index2) const;
  virtual void Sort();

private:
  std::unique_ptr<TcxRegisteredClassesStringList> FItems;
  bool FRegistersForStreaming;
  bool FSorted = false;
};

// ---- Auto width -----------------------------------------------------------------------------

class TcxAutoWidthItem : public TObject {
  BX_CLASS(TcxAutoWidthItem, TObject)
public:
  int MinWidth = 0;
  int Width = 0;
  bool Fixed = false;
  int AutoWidth = -1;  // the result; -1 until computed
};

class TcxAutoWidthObject : public TObject {
  BX_CLASS(TcxAutoWidthObject, TObject)
public:
  explicit TcxAutoWidthObject(Integer Capacity = 0);
  ~TcxAutoWidthObject() override;

  Integer Count() const { return Integer(FItems.size()); }
  TcxAutoWidthItem* ItemAt(Integer Index) const;
  TcxAutoWidthItem* AppendItem();
  // Sum of the items' Width.
  int Width() const;
  void Clear();
  // Fits the items into SpaceToFill (see the .cpp for the passes).
  void DistributeWidths();

  int SpaceToFill = 0;
  // The same value under the name other units use.
  int& AvailableWidth() { return SpaceToFill; }

private:
  std::vector<std::unique_ptr<TcxAutoWidthItem>> FItems;
};

// ---- Object links -------------------------------------------------------------------------

// A weak reference: Target becomes null when the object it points to is destroyed (for
// objects that call ClearObjectLinks on destruction, as every TcxComponent does).
class TcxObjectLink {
public:
  TObject* Target = nullptr;
};

TcxObjectLink* CreateObjectLink(TObject* AObject);
// Frees the link (and sets the pointer to null).
void ReleaseObjectLink(TcxObjectLink*& ALink);
void ClearObjectLinks(TObject* AObject);
// Number of live links (0 when no controller exists); for diagnostics.
int ObjectLinkCount();

// A link held for a scope: Alive() tells whether the object still exists after a call into
// user code (an event or handler may free it).
class TcxObjectLinkScope {
public:
  explicit TcxObjectLinkScope(TObject* AObject) : FLink(CreateObjectLink(AObject)) {}
  ~TcxObjectLinkScope() { ReleaseObjectLink(FLink); }
  TcxObjectLinkScope(const TcxObjectLinkScope&) = delete;
  TcxObjectLinkScope& operator=(const TcxObjectLinkScope&) = delete;
  bool Alive() const { return FLink->Target != nullptr; }

private:
  TcxObjectLink* FLink;
};

// ---- Layout storage -------------------------------------------------------------------------

// What the layout storage (registry, INI file or stream) asks of each stored object
// ({79A05009-CAC3-47E8-B454-F6F3D91F495D}): its section name, the names of its values in the
// order they are written, a value by name (Null for a name it does not store), and a restored
// value. The storage writes an object's values, then its children's.
class ILayoutStoredObject {
public:
  virtual String GetStoredObjectName() = 0;
  virtual void GetStoredProperties(std::vector<String>& AProperties) = 0;
  virtual Variant GetStoredPropertyValue(const String& AName) = 0;
  virtual void SetStoredPropertyValue(const String& AName, const Variant& AValue) = 0;

protected:
  ~ILayoutStoredObject() = default;
};

// A stored object with stored children ({6AF48CD0-3A0B-4BEC-AC88-5D323432A686}): the children in
// order; a child the storage names but that does not exist is asked for (none: skipped); a
// removal notice matches it.
class ILayoutStoredParent {
public:
  virtual void GetStoredChildren(std::vector<TObject*>& AChildren) = 0;
  virtual TObject* CreateStoredChild(const String& AObjectName, const String& AClassName) = 0;
  virtual void DeleteStoredChild(const String& AObjectName, TObject* AObject) = 0;

protected:
  ~ILayoutStoredParent() = default;
};

// ---- Free notification ---------------------------------------------------------------------

using TcxComponentRemovedEvent = Event<void(TObject* Sender, TComponent* AComponent)>;

class TcxFreeNotificator : public TComponent {
  BX_CLASS(TcxFreeNotificator, TComponent)
public:
  explicit TcxFreeNotificator(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
  void WatchComponent(TComponent* AComponent);
  void UnwatchComponent(TComponent* AComponent);

  TcxComponentRemovedEvent OnComponentRemoved;
  // The same event under the name other units use.
  TcxComponentRemovedEvent& OnFreeNotification() { return OnComponentRemoved; }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
};

// ---- Small helpers --------------------------------------------------------------------------

TPersistent* GetPersistentOwner(TPersistent* APersistent);
SIZE MakeSize(int X, int Y);
// floor((A + B) / 2).
int HalfSumFloor(int A, int B);
// True while the component is being read from a form resource.
bool IsComponentLoading(TComponent* AComponent);

// ---- Item naming ----------------------------------------------------------------------------

// Deletes every character that is not an ASCII letter, digit or "_" (whole code points).
void MakeValidIdentifier(String& S);
void BuildItemName(TComponent* AControl, const String& AClassName, const String& APrefix, String& AName,
                   int ANumber, const String& ABaseName);
// AClassName empty: the class name of AItem.
void MakeUniqueItemName(TComponent* AOwner, TComponent* AControl, TComponent* AItem, String& AName,
                        const String& ABaseName, const String& APrefix, const String& AClassName = "");
using TcxGetItemFunc = std::function<TComponent*(TComponent* AControl, int Index)>;
void RenameItemsWithControlPrefix(TComponent* AControl, TComponent* AOwner, const String& ANewName,
                                  const TcxGetItemFunc& AGetItem, int ACount, const String& AOldName);

// ---- Resource texts -----------------------------------------------------------------------

// The override lists; null unless something creates them (nothing does by default). The
// objects of ResourceTextOriginals carry the string id of each text (as an integer cast to
// a pointer).
extern TStringList* ResourceTextOriginals;
extern TStringList* ResourceTextReplacements;

String TranslateResourceText(const String& AText);
// The replacement registered for the string id, else the string table's text.
String LoadLocalizedResString(int AResourceId);
