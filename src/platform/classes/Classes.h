#pragma once
// The object model: persistent objects, components (ownership, names, free notification,
// states, loading), collections, the class registry and component streaming (binary and text
// forms).
//
// Ownership: a component created with an owner belongs to it and is deleted by the owner's
// destructor (owned components go last first); a component without an owner is held by its
// creator, normally in a std::unique_ptr. Deleting a component directly is allowed: it leaves
// its owner's list. Weak references between components are guarded by FreeNotification: the
// component being destroyed calls Notification(itself, opRemove) on every client first, and a
// client destroyed first unregisters itself, so nobody keeps a dangling pointer.
//
// Writing a component class:
//
//   class TMyLabel : public TComponent {
//     BX_CLASS(TMyLabel, TComponent)          // class information (System.h)
//   public:
//     static void PublishProperties(TPublisher<TMyLabel>& P);  // streamed properties (TypInfo.h)
//     explicit TMyLabel(TComponent* AOwner);  // creatable from its class reference
//     void DefineProperties(TFiler* Filer) override;  // unpublished stored data, if any
//     void Loaded() override;                 // after reading: call TComponent::Loaded()
//     void Notification(TComponent* AComponent, TOperation Operation) override;
//     ...
//   };
//   RegisterClass(TMyLabel::StaticClass());   // at start-up, so that the reader finds it
//
// A reference to another component is kept safe with FreeNotification: on setting it call
// Other->FreeNotification(this) (and RemoveFreeNotification for the old one), and clear the
// reference in Notification(Other, opRemove).
//
// Destruction in C++ runs the most derived destructor first and TComponent's last. A
// descendant whose destructor must see its owned components gone, or whose clients must be
// told while it is still whole, calls BeforeDestruction() (state csDestroying plus the free
// notifications) and/or DestroyComponents() at the start of its own destructor.

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/classes/Sets.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/Events.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/System.h"

class TStream;
class TStrings;
class TFiler;
class TReader;
class TWriter;
class TComponent;
class TCollection;
class TCollectionItem;

using TPersistentClass = TClass;
using TComponentClass = TClass;
using TCollectionItemClass = TClass;

enum TOperation { opInsert, opRemove };

// The horizontal alignment of a caption or text (panels, labels, list view columns, the
// suite's painters and data-set fields).
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
BX_ENUM_NAMES(TAlignment, "taLeftJustify", "taRightJustify", "taCenter")

enum TComponentStateItem {
  csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor, csUpdating,
  csFixups, csFreeNotification, csInline, csDesignInstance
};
using TComponentState = TSet<TComponentStateItem>;

enum TComponentStyleItem { csInheritable, csCheckPropAvail, csSubComponent, csTransient };
using TComponentStyle = TSet<TComponentStyleItem>;

using TGetChildProc = std::function<void(TComponent* Child)>;
using TReaderProc = std::function<void(TReader* Reader)>;
using TWriterProc = std::function<void(TWriter* Writer)>;
using TStreamProc = std::function<void(TStream* Stream)>;

// True for a non-empty ASCII identifier (letter or "_" first, then letters, digits, "_").
bool IsValidIdent(const String& Ident);

// ---- TPersistent --------------------------------------------------------------------------

class TPersistent : public TObject {
  BX_CLASS(TPersistent, TObject)
public:
  TPersistent() = default;

  // Copies Source into this object. The base asks Source->AssignTo(this) and raises
  // EConvertError "Cannot assign a <source class> to a <this class>" ("nil" for no source)
  // when neither side knows how.
  virtual void Assign(TPersistent* Source);
  // Dotted path used by designers and messages: the owner's path, ".", this class name.
  virtual String GetNamePath() const;
  // The object that owns this one in the sense of the name path (null here).
  virtual TPersistent* GetOwner() const;
  // Adds the properties that are not published (DefineProperty/DefineBinaryProperty).
  virtual void DefineProperties(TFiler* Filer);

protected:
  // Copies this object into Dest; the base raises the assignment error.
  virtual void AssignTo(TPersistent* Dest);
  [[noreturn]] void AssignError(TPersistent* Source);
};

// A persistent object that can be handed out through interfaces; its lifetime follows its
// owner (no reference counting of its own).
class TInterfacedPersistent : public TPersistent {
  BX_CLASS(TInterfacedPersistent, TPersistent)
};

// ---- TComponent ---------------------------------------------------------------------------

class TComponent : public TPersistent {
  BX_CLASS(TComponent, TPersistent)
public:
  using TOwnerType = TComponent;
  // Published: Name, Tag.
  static void PublishProperties(TPublisher<TComponent>& P);

  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  TComponent* Owner() const { return FOwner; }
  Integer ComponentCount() const { return Integer(FComponents.size()); }
  // Raises EListError "List index out of bounds (%d)" outside 0..ComponentCount-1.
  TComponent* Components(Integer Index) const;
  // Position in the owner's list (-1 without owner); setting it moves the component there.
  Integer ComponentIndex() const;
  void SetComponentIndex(Integer Value);

  const String& Name() const { return FName; }
  // Raises EComponentError "'%s' is not a valid component name" or "A component named %s
  // already exists" (case-insensitive among the owner's components).
  virtual void SetName(const String& NewName);
  NativeInt Tag() const { return FTag; }
  void SetTag(NativeInt Value) { FTag = Value; }

  TComponentState ComponentState() const { return FComponentState; }
  TComponentStyle ComponentStyle() const { return FComponentStyle; }
  // A sub-component is streamed as part of its owner's property (its properties nested).
  void SetSubComponent(bool Value);

  // Asks this component to call AComponent->Notification(this, opRemove) when it is freed
  // (and vice versa); components with the same owner hear of each other through the owner.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  // Case-insensitive search among the owned components; null for "" or no match.
  TComponent* FindComponent(const String& AName) const;
  // Takes AComponent into this owner's list (leaving its previous owner) after checking its
  // name; RemoveComponent gives it up (the component then has no owner).
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  // Deletes every owned component, last first.
  void DestroyComponents();
  // Enters csDestroying in this component and everything it owns.
  void Destroying();
  // csDestroying and the free notifications now (see the note at the top of this file).
  void BeforeDestruction();

  // Parent relation of visual trees (controls): the base has none.
  virtual bool HasParent() const;
  virtual TComponent* GetParentComponent() const;
  virtual void SetParentComponent(TComponent* Value);
  // Calls Proc for each child written with this component (the base has none; roots such as
  // forms pass their owned components that have no parent).
  virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root);
  // Owner and parent of the children read into this component (null owner: the root).
  virtual TComponent* GetChildOwner();
  virtual TComponent* GetChildParent();
  virtual void SetChildOrder(TComponent* Child, Integer Order);

  String GetNamePath() const override;
  TPersistent* GetOwner() const override;

  // Called once after the component and its whole tree have been read; the base leaves
  // csLoading. Overrides call the inherited one.
  virtual void Loaded();
  virtual void ReadState(TReader* Reader);
  virtual void WriteState(TWriter* Writer);

  // Called on this component, and passed down to every owned component, when AComponent is
  // inserted into or removed from this owner, and for free-notification partners.
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  virtual void ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName);
  virtual void ValidateContainer(TComponent* AComponent);
  virtual void ValidateInsert(TComponent* AComponent);

  void SetDesigning(bool Value, bool SetChildren = true);
  void SetInline(bool Value);
  void SetAncestor(bool Value);
  // csUpdating on and off (the base only marks the state).
  virtual void Updating();
  virtual void Updated();

  // State changes that the streaming system and descendants make.
  void IncludeState(TComponentStateItem Item) { FComponentState.Include(Item); }
  void ExcludeState(TComponentStateItem Item) { FComponentState.Exclude(Item); }

protected:
  virtual void ChangeName(const String& NewName);
  TComponentStyle FComponentStyle{csInheritable};

private:
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  void RemoveNotification(TComponent* AComponent);
  void RemoveFreeNotifications();

  TComponent* FOwner = nullptr;
  String FName;
  NativeInt FTag = 0;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
  TComponentState FComponentState;
  bool FFreeNotified = false;
};

// ---- collections --------------------------------------------------------------------------

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

// An ordered list of items of one class that it owns.
//
// Notify(item, cnAdded) for an item created by Add/Insert runs after the item is fully
// constructed; for an item constructed directly on the collection it runs from the base
// item constructor (so overrides must then treat it as a plain TCollectionItem).
class TCollection : public TPersistent {
  BX_CLASS(TCollection, TPersistent)
public:
  explicit TCollection(TCollectionItemClass ItemClass);
  ~TCollection() override;

  TCollectionItemClass ItemClass() const { return FItemClass; }
  Integer Count() const { return Integer(FItems.size()); }
  // Raises EListError "List index out of bounds (%d)".
  TCollectionItem* Items(Integer Index) const;
  template <class T>
  T* ItemsAs(Integer Index) const {
    return static_cast<T*>(Items(Index));
  }
  // Items(Index)->Assign(Value).
  void SetItem(Integer Index, TCollectionItem* Value);

  TCollectionItem* Add();
  TCollectionItem* Insert(Integer Index);
  // Notify(cnDeleting), then the item is freed (Notify(cnExtracting) on leaving).
  void Delete(Integer Index);
  // Frees every item, last first, inside an update bracket.
  void Clear();
  void ClearAndResetID();
  void Exchange(Integer Index1, Integer Index2);
  void Move(Integer CurIndex, Integer NewIndex);
  TCollectionItem* FindItemID(Integer ID) const;

  // Lock count: changes made while locked are reported once, by the last EndUpdate
  // (which always calls Changed).
  virtual void BeginUpdate();
  virtual void EndUpdate();
  Integer UpdateCount() const { return FUpdateCount; }

  // From another collection: Clear, then Add().Assign(item) for each, in one update.
  void Assign(TPersistent* Source) override;
  // The owner's path, ".", the owner's published property holding this collection.
  String GetNamePath() const override;

protected:
  // Update(null) unless locked.
  void Changed();
  // A change of one item (Item) or of the whole collection (null). Empty here.
  virtual void Update(TCollectionItem* Item);
  virtual void Notify(TCollectionItem* Item, TCollectionNotification Action);
  virtual void SetItemName(TCollectionItem* Item);
  String PropName() const;

private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* Item);
  void RemoveItem(TCollectionItem* Item);

  TCollectionItemClass FItemClass;
  std::vector<TCollectionItem*> FItems;
  Integer FUpdateCount = 0;
  Integer FNextID = 0;
  bool FAdding = false;
};

// An item of a collection. Descendants keep the constructor taking the collection, so that
// the collection (and the reader) can create them from the item class.
class TCollectionItem : public TPersistent {
  BX_CLASS(TCollectionItem, TPersistent)
public:
  using TOwnerType = TCollection;
  explicit TCollectionItem(TCollection* Collection);
  ~TCollectionItem() override;

  TCollection* Collection() const { return FCollection; }
  // Moves the item to another collection (null: none).
  void SetCollection(TCollection* Value);
  // Unique within the collection for its lifetime, in order of creation.
  Integer ID() const { return FID; }
  Integer Index() const;
  // Moves the item within its collection (then Changed(true)).
  virtual void SetIndex(Integer Value);
  String DisplayName() const { return GetDisplayName(); }
  virtual String GetDisplayName() const;  // the class name here
  virtual void SetDisplayName(const String& Value);
  // "<collection path>[<index>]", or the class name without a collection.
  String GetNamePath() const override;
  TPersistent* GetOwner() const override;

protected:
  // Tells the collection (when not locked): Update(this), or Update(null) with AllItems.
  void Changed(bool AllItems);

private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  Integer FID = 0;
  // The item's place in its collection, kept up to date by every change of the order, so that
  // Index costs nothing.
  Integer FIndex = -1;
};

// A collection whose name-path owner is given at creation.
class TOwnedCollection : public TCollection {
  BX_CLASS(TOwnedCollection, TCollection)
public:
  TOwnedCollection(TPersistent* AOwner, TCollectionItemClass ItemClass);
  TPersistent* GetOwner() const override { return FOwner; }
  TPersistent* Owner() const { return FOwner; }

private:
  TPersistent* FOwner;
};

// ---- class registry -----------------------------------------------------------------------

// Registers a class (and its ancestors up to TPersistent) under its name. Registering a
// different class under a name already taken raises EFilerError "A class named %s already
// exists"; registering the same class again does nothing.
void RegisterClass(TClass AClass);
void RegisterClasses(std::initializer_list<TClass> Classes);
void RegisterClassAlias(TClass AClass, const String& Alias);
void UnRegisterClass(TClass AClass);
void UnRegisterClasses(std::initializer_list<TClass> Classes);
// Case-insensitive; GetClass gives null, FindClass raises EClassNotFound "Class %s not found".
TClass GetClass(const String& ClassName);
TClass FindClass(const String& ClassName);
// Class groups: a group is named by its first class; GroupDescendentsWith puts a class (and
// its descendants) into the group of another. ClassGroupOf gives the group's class.
void StartClassGroup(TClass AClass);
void GroupDescendentsWith(TClass AClass, TClass AClassGroup);
TClass ClassGroupOf(TClass AClass);
void ActivateClassGroup(TClass AClass);

// Top-level components by name (forms, data modules), for references between roots in
// streams ("OtherForm.Button1"). The class library registers its finders (e.g. the screen's
// forms); FindGlobalComponent asks them in turn (case-insensitive names), null when none knows.
using TFindGlobalComponent = std::function<TComponent*(const String& Name)>;
// Returns a handle for UnregisterFindGlobalComponentProc.
Integer RegisterFindGlobalComponentProc(TFindGlobalComponent Proc);
void UnregisterFindGlobalComponentProc(Integer Handle);
TComponent* FindGlobalComponent(const String& Name);

// ---- streaming ----------------------------------------------------------------------------

// Value tags of the binary form, in their stored order.
enum TValueType : Byte {
  vaNull, vaList, vaInt8, vaInt16, vaInt32, vaExtended, vaString, vaIdent, vaFalse, vaTrue,
  vaBinary, vaSet, vaLString, vaNil, vaCollection, vaSingle, vaCurrency, vaDate, vaWString,
  vaInt64, vaUTF8String, vaDouble
};

// Flags of a component header (high nibble 0xF0 marks their presence).
enum TFilerFlag { ffInherited, ffChildPos, ffInline };
using TFilerFlags = TSet<TFilerFlag>;

class TFiler : public TObject {
  BX_CLASS(TFiler, TObject)
public:
  explicit TFiler(TStream* Stream) : FStream(Stream) {}

  TStream* Stream() const { return FStream; }
  TComponent* Root() const { return FRoot; }
  virtual void SetRoot(TComponent* Value) { FRoot = Value; }
  TComponent* LookupRoot() const { return FLookupRoot; }
  // The object whose values count as the defaults while writing (inherited forms).
  TPersistent* Ancestor() const { return FAncestor; }
  void SetAncestor(TPersistent* Value) { FAncestor = Value; }
  bool IgnoreChildren() const { return FIgnoreChildren; }
  void SetIgnoreChildren(bool Value) { FIgnoreChildren = Value; }

  // A property outside the published table, read and written through its own procedures;
  // written only when HasData.
  virtual void DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc WriteData,
                              bool HasData) = 0;
  // The same, with the value as a block of bytes (vaBinary) handed over as a stream.
  virtual void DefineBinaryProperty(const String& Name, TStreamProc ReadData,
                                    TStreamProc WriteData, bool HasData) = 0;

protected:
  TStream* FStream;
  TComponent* FRoot = nullptr;
  TComponent* FLookupRoot = nullptr;
  TPersistent* FAncestor = nullptr;
  bool FIgnoreChildren = false;
};

// Reads components from the binary form. Errors raise EReadError (with the offset where the
// damage was found) or the stream's "Stream read error"; an unknown class raises
// EClassNotFound. Everything the reader created before the error is freed again.
class TReader : public TFiler {
  BX_CLASS(TReader, TFiler)
public:
  explicit TReader(TStream* Stream);
  ~TReader() override;

  // Handled = true skips the failing property (e.g. a property that no longer exists).
  Event<void(TReader* Reader, const String& Message, bool& Handled)> OnError;
  // May supply the class of a component whose class name is not registered.
  Event<void(TReader* Reader, const String& ClassName, TClass& ComponentClass)> OnFindComponentClass;
  // May supply (or change) a handler named by a method property: Method holds the Event
  // found in the root's published methods (empty when none); Error = false accepts it.
  Event<void(TReader* Reader, const String& MethodName, std::any& Method, bool& Error)> OnFindMethod;
  // May change the name a component is about to get.
  Event<void(TReader* Reader, TComponent* Component, String& Name)> OnSetName;

  TComponent* Owner() const { return FOwner; }
  void SetOwner(TComponent* Value) { FOwner = Value; }
  TComponent* Parent() const { return FParent; }
  void SetParent(TComponent* Value) { FParent = Value; }

  void DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc WriteData,
                      bool HasData) override;
  void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc WriteData,
                            bool HasData) override;

  // Reads the whole root: Root given (its class name in the stream is not checked) or
  // created from the registered class. Runs the Loaded pass at the end.
  TComponent* ReadRootComponent(TComponent* Root);
  // One component header, properties and children (a child of the current owner/parent).
  TComponent* ReadComponent(TComponent* Component);
  // Properties and children of Instance (called by TComponent::ReadState).
  void ReadData(TComponent* Instance);
  void ReadProperty(TPersistent* Instance);
  void ReadSignature();
  void ReadPrefix(TFilerFlags& Flags, Integer& AChildPos);

  // Values.
  TValueType NextValue();
  TValueType ReadValue();
  void CheckValue(TValueType Value);
  bool EndOfList();
  void ReadListBegin();
  void ReadListEnd();
  Integer ReadInteger();
  Int64 ReadInt64();
  bool ReadBoolean();
  char32_t ReadChar();
  double ReadFloat();
  float ReadSingle();
  double ReadDate();
  Int64 ReadCurrency();  // scaled by 10000
  String ReadString();
  String ReadIdent();
  String ReadStr();  // short string: length byte and bytes
  uint32_t ReadSet(const TEnumInfo* ElementInfo);
  // Empty (vaNil), Null (vaNull), integers, floats, currency, dates, strings, booleans.
  Variant ReadVariant();
  void ReadCollection(TCollection* Collection);
  void SkipValue();

  // Offset of the next byte, for messages.
  Int64 Position() const;
  [[noreturn]] void Error(const String& Message) const;

private:
  struct TFixup;
  class TCreatedList;
  void ReadPropValue(TPersistent* Instance, PPropInfo Prop);
  void ReadStringsInto(TStrings* Strings);
  bool HandlePropError(const String& Message);
  void ResolveFixups();
  void EnterLevel();
  void LeaveLevel() { --FDepth; }
  TClass FindComponentClass(const String& ClassName);

  TComponent* FOwner = nullptr;
  TComponent* FParent = nullptr;
  String FPropName;
  bool FPropHandled = false;
  Integer FDepth = 0;
  std::vector<TComponent*> FLoaded;
  std::vector<TFixup> FFixups;
  std::unique_ptr<TCreatedList> FCreated;
};

// Writes components in the binary form.
class TWriter : public TFiler {
  BX_CLASS(TWriter, TFiler)
public:
  explicit TWriter(TStream* Stream);
  ~TWriter() override;

  void DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc WriteData,
                      bool HasData) override;
  void DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc WriteData,
                            bool HasData) override;

  // Signature and root; with an ancestor root only what differs from it is written.
  void WriteDescendent(TComponent* Root, TComponent* AAncestor);
  void WriteRootComponent(TComponent* Root);
  void WriteComponent(TComponent* Component);
  // Properties and children of Instance (called by TComponent::WriteState).
  void WriteData(TComponent* Instance);
  void WriteProperties(TPersistent* Instance);
  void WriteSignature();
  void WritePrefix(TFilerFlags Flags, Integer AChildPos);

  void WriteValue(TValueType Value);
  void WriteListBegin();
  void WriteListEnd();
  void WriteInteger(Int64 Value);  // smallest of vaInt8/16/32, else vaInt64
  void WriteBoolean(bool Value);
  void WriteChar(char32_t Value);
  void WriteFloat(double Value);   // vaExtended
  void WriteSingle(float Value);
  void WriteDate(double Value);
  void WriteCurrency(Int64 Scaled);
  void WriteString(const String& Value);  // vaString/vaLString for ASCII, else vaUTF8String
  void WriteIdent(const String& Ident);   // nil/Null/False/True as their tags, else vaIdent
  void WriteStr(const String& Value);     // short string (at most 255 bytes)
  void WriteSet(const TEnumInfo* ElementInfo, uint32_t Bits);
  // By its kind; arrays and other kinds raise EWriteError ("Invalid variant type").
  void WriteVariant(const Variant& Value);
  void WriteCollection(TCollection* Value);

private:
  void WriteProperty(TPersistent* Instance, PPropInfo Prop);
  void WritePropName(const String& Name);
  void WriteBinary(const String& Bytes);
  void WriteStringsValue(TStrings* Strings);

  String FPropPath;
  TComponent* FRootAncestor = nullptr;
  Integer FChildPos = 0;
};

// The stream-level operations (TStream's component methods).
void WriteComponent(TStream& Stream, TComponent* Instance);
void WriteDescendent(TStream& Stream, TComponent* Instance, TComponent* Ancestor);
// Reads a root component: into Instance when given, else a new instance of the stored
// (registered) class, which the caller then owns. On failure nothing read remains.
TComponent* ReadComponent(TStream& Stream, TComponent* Instance = nullptr);

// Binary form <-> text form ("object Name: TClass ... end"). Both raise on malformed input
// (EReadError / EParserError "<reason> on line <n>") and never read out of bounds.
void ObjectBinaryToText(TStream& Input, TStream& Output);
void ObjectTextToBinary(TStream& Input, TStream& Output);
// Text-form helpers.
String ComponentToText(TComponent* Instance);
TComponent* TextToComponent(const String& Text, TComponent* Instance = nullptr);

// In-program form resources: the stored form of a root class, by resource name (normally
// the class name, upper or mixed case: lookup is case-insensitive). Data is the text form or
// a binary form starting with "TPF0".
void RegisterFormResource(const String& ResName, const String& Data);
void UnregisterFormResource(const String& ResName);
bool FindFormResource(const String& ResName, String* BinaryForm = nullptr);
// Reads the resource into Instance; false when there is none.
bool ReadComponentRes(const String& ResName, TComponent* Instance);
// Reads the resources of Instance's class and of its ancestors down to (not including)
// RootAncestor, ancestors first, with one Loaded pass at the end; false when none was found.
//
// Call it (and ReadComponentRes) only on a fully constructed instance: while a base
// constructor runs, C++ reports the base's class and calls the base's virtual functions, so a
// form class reads its resource from a factory after construction (e.g.
// `auto f = std::make_unique<TMainForm>(owner); InitInheritedComponent(f.get(), ...)`),
// never from its own or a base constructor.
bool InitInheritedComponent(TComponent* Instance, TClass RootAncestor);

// ---- text-form parser ---------------------------------------------------------------------

// Tokens of the text form. Token() is a punctuation character or one of these.
constexpr char toEOF = 0;
constexpr char toSymbol = 1;
constexpr char toString = 2;
constexpr char toInteger = 3;
constexpr char toFloat = 4;
constexpr char toWString = 5;

class TParser : public TObject {
  BX_CLASS(TParser, TObject)
public:
  explicit TParser(TStream* Stream);
  TParser(const String& Text);

  char Token() const { return FToken; }
  char NextToken();
  // Raises EParserError "<message> on line <n>".
  [[noreturn]] void Error(const String& Message) const;
  void CheckToken(char T) const;
  void CheckTokenSymbol(const String& S) const;
  bool TokenSymbolIs(const String& S) const;
  // Text of the token (strings decoded; symbols and numbers as written).
  const String& TokenString() const { return FTokenString; }
  Int64 TokenInt() const;
  double TokenFloat() const;
  // Suffix of a float token: 0, 's' (single), 'c' (currency), 'd' (date).
  char FloatType() const { return FFloatType; }
  Integer SourceLine() const { return FLine; }
  // Hexadecimal bytes of a "{ ... }" binary value; the parser is on the "{".
  String HexToBinary();

private:
  String FText;
  size_t FPos = 0;
  char FToken = toEOF;
  String FTokenString;
  char FFloatType = 0;
  Integer FLine = 1;
};

// ---- TBits --------------------------------------------------------------------------------

BX_DECLARE_EXCEPTION(EBitsError, Exception)

// A weak link to a component for code that calls out (an event, a handler) and must learn
// afterwards whether the component it runs for still exists:
//   TComponentWatch self(this);
//   OnChange(this);
//   if (!self) return;
class TComponentWatch final : public TComponent {
  BX_CLASS(TComponentWatch, TComponent)
public:
  explicit TComponentWatch(TComponent* Target);
  ~TComponentWatch() override;
  TComponentWatch(const TComponentWatch&) = delete;
  TComponentWatch& operator=(const TComponentWatch&) = delete;
  TComponent* Target() const { return FTarget; }
  explicit operator bool() const { return FTarget != nullptr; }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  TComponent* FTarget;
};

// A growable array of bits. Reading past the end gives false; writing past the end grows the
// array. A negative index raises EBitsError "Bits index out of range".
class TBits : public TObject {
  BX_CLASS(TBits, TObject)
public:
  Integer Size() const { return Integer(FBits.size()); }
  // Shrinking drops the bits beyond; growing adds clear bits. Negative sizes raise EBitsError.
  void SetSize(Integer Value);
  bool Bits(Integer Index) const;
  void SetBits(Integer Index, bool Value);
  // The first clear bit; Size when every bit is set. Remembers how far every bit is set, so
  // that filling the array slot by slot costs no rescan from the start.
  Integer OpenBit() const;

private:
  std::vector<bool> FBits;
  mutable size_t FSetBelow = 0;  // every bit below this index is set
};
