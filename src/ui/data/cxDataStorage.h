#pragma once
// Typed value storage: the value types (class-level handlers of one kind of field value),
// their registry, the value definitions that lay record buffers out, the data storage with
// its ordinary and internal (scratch) records, and the sorted lookup list.

#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/Streams.h"
#include "platform/rtl/System.h"
#include "platform/rtl/Variants.h"

// ---- value types --------------------------------------------------------------------------
//
// A value type has no per-value objects: one shared instance per class answers every class
// operation, and a value type "class reference" is a pointer to that instance. The class name
// (ClassName()) is what streams record.
//
// The operations see the value bytes of a slot only. `Value` below points at them. The three
// heap-held types (text, wide text, variant) keep a pointer-sized reference to a heap holder
// there, null until the first value is stored; the object type keeps a pointer-sized object
// reference.

class TcxValueType;
using TcxValueTypeClass = const TcxValueType*;

// The display text kept beside a value: a pointer-sized reference to a holder (null: none).
using TcxTextRef = Byte*;

class TcxValueType : public TObject {
  BX_CLASS(TcxValueType, TObject)
public:
  static TcxValueTypeClass Class();

  // The handling of one kind of value: comparing, freeing, sizes, reading and writing.
  virtual Integer CompareSlots(const Byte* A, const Byte* B) const;
  virtual void ReleaseValue(Byte* Value) const;
  virtual void ReleaseText(TcxTextRef TextRef) const;
  virtual Integer ValueSize() const;
  virtual Variant LoadValue(const Byte* Value) const;
  virtual String DefaultText(const Byte* Value) const;
  virtual String LoadText(const TcxTextRef TextRef) const;
  virtual void ReadValueFrom(Byte* Value, TStream& Stream) const;
  virtual void ReadTextFrom(TcxTextRef TextRef, TStream& Stream) const;
  virtual void StoreValue(Byte* Value, const Variant& V) const;
  virtual void StoreText(TcxTextRef TextRef, const String& Text) const;
  virtual void WriteValueTo(const Byte* Value, TStream& Stream) const;
  virtual void WriteTextTo(const TcxTextRef TextRef, TStream& Stream) const;
  // The class name without a leading "Tcx" and without its first "ValueType".
  virtual String Caption() const;
  // Compares two prepared references (see PrepareCompareRef).
  virtual Integer CompareRaw(const void* A, const void* B) const;
  virtual Variant LoadPreparedValue(const void* Ref) const;
  virtual TVarType VariantKind() const;
  // Converts V in place to VariantKind; false when the platform cannot convert it.
  virtual bool CoerceValue(Variant& V) const;
  virtual bool IsTextType() const;
  // Turns a pointer to value bytes into the reference CompareRaw and LoadPreparedValue take.
  virtual void PrepareCompareRef(const void*& Ref) const;

  bool IsString() const { return IsTextType(); }
};

#define BX_VALUE_TYPE(Name, Parent)                                                  \
  class Name : public Parent {                                                       \
    BX_CLASS(Name, Parent)                                                           \
  public:                                                                            \
    static TcxValueTypeClass Class();

BX_VALUE_TYPE(TcxStringValueType, TcxValueType)
  Integer CompareSlots(const Byte* A, const Byte* B) const override;
  void ReleaseValue(Byte* Value) const override;
  Integer ValueSize() const override;
  Variant LoadValue(const Byte* Value) const override;
  void ReadValueFrom(Byte* Value, TStream& Stream) const override;
  void StoreValue(Byte* Value, const Variant& V) const override;
  void WriteValueTo(const Byte* Value, TStream& Stream) const override;
  Integer CompareRaw(const void* A, const void* B) const override;
  Variant LoadPreparedValue(const void* Ref) const override;
  TVarType VariantKind() const override;
  bool IsTextType() const override;
  void PrepareCompareRef(const void*& Ref) const override;
};

BX_VALUE_TYPE(TcxWideStringValueType, TcxStringValueType)
  void ReleaseValue(Byte* Value) const override;
  Variant LoadValue(const Byte* Value) const override;
  String DefaultText(const Byte* Value) const override;
  void ReadValueFrom(Byte* Value, TStream& Stream) const override;
  void StoreValue(Byte* Value, const Variant& V) const override;
  void WriteValueTo(const Byte* Value, TStream& Stream) const override;
  Integer CompareRaw(const void* A, const void* B) const override;
  Variant LoadPreparedValue(const void* Ref) const override;
  TVarType VariantKind() const override;
};

// Fixed-size numeric types share one shape; the stream form is the value bytes themselves.
#define BX_FIXED_VALUE_TYPE(Name, Parent)                                           \
  BX_VALUE_TYPE(Name, Parent)                                                        \
    Integer ValueSize() const override;                                              \
    Variant LoadValue(const Byte* Value) const override;                             \
    void StoreValue(Byte* Value, const Variant& V) const override;                   \
    Integer CompareRaw(const void* A, const void* B) const override;                 \
    void ReadValueFrom(Byte* Value, TStream& Stream) const override;                 \
    void WriteValueTo(const Byte* Value, TStream& Stream) const override;            \
    TVarType VariantKind() const override;

BX_FIXED_VALUE_TYPE(TcxSmallintValueType, TcxValueType)
};
BX_FIXED_VALUE_TYPE(TcxIntegerValueType, TcxValueType)
};
BX_FIXED_VALUE_TYPE(TcxWordValueType, TcxValueType)
};
BX_FIXED_VALUE_TYPE(TcxBooleanValueType, TcxValueType)
  String DefaultText(const Byte* Value) const override;
};
BX_FIXED_VALUE_TYPE(TcxFloatValueType, TcxValueType)
};
BX_FIXED_VALUE_TYPE(TcxCurrencyValueType, TcxValueType)
};
BX_FIXED_VALUE_TYPE(TcxDateTimeValueType, TcxValueType)
  String DefaultText(const Byte* Value) const override;
};
BX_FIXED_VALUE_TYPE(TcxLargeIntValueType, TcxValueType)
};

BX_VALUE_TYPE(TcxFMTBcdValueType, TcxValueType)
  Integer ValueSize() const override;
  Variant LoadValue(const Byte* Value) const override;
  String DefaultText(const Byte* Value) const override;
  void StoreValue(Byte* Value, const Variant& V) const override;
  Integer CompareRaw(const void* A, const void* B) const override;
  TVarType VariantKind() const override;
};

BX_VALUE_TYPE(TcxSQLTimeStampValueType, TcxValueType)
  Integer ValueSize() const override;
  Variant LoadValue(const Byte* Value) const override;
  void StoreValue(Byte* Value, const Variant& V) const override;
  Integer CompareRaw(const void* A, const void* B) const override;
  TVarType VariantKind() const override;
};

BX_VALUE_TYPE(TcxVariantValueType, TcxValueType)
  Integer CompareSlots(const Byte* A, const Byte* B) const override;
  void ReleaseValue(Byte* Value) const override;
  Integer ValueSize() const override;
  Variant LoadValue(const Byte* Value) const override;
  void StoreValue(Byte* Value, const Variant& V) const override;
  Integer CompareRaw(const void* A, const void* B) const override;
  Variant LoadPreparedValue(const void* Ref) const override;
  void PrepareCompareRef(const void*& Ref) const override;
};

// The slot owns the object: releasing the value frees it. The reference is pointer-sized and
// travels in variants as a 64-bit integer.
BX_VALUE_TYPE(TcxObjectValueType, TcxIntegerValueType)
  void ReleaseValue(Byte* Value) const override;
  Integer ValueSize() const override;
  Variant LoadValue(const Byte* Value) const override;
  void StoreValue(Byte* Value, const Variant& V) const override;
  Integer CompareRaw(const void* A, const void* B) const override;
  void ReadValueFrom(Byte* Value, TStream& Stream) const override;
  void WriteValueTo(const Byte* Value, TStream& Stream) const override;
  TVarType VariantKind() const override;
  // The object held in a slot's value bytes (null when none).
  static TObject* ObjectOf(const Byte* Value);
};

#undef BX_FIXED_VALUE_TYPE
#undef BX_VALUE_TYPE

// The registry of value types, in registration order.
class TcxValueTypeClassList : public TObject {
  BX_CLASS(TcxValueTypeClassList, TObject)
public:
  Integer Count() const { return Integer(FItems.size()); }
  TcxValueTypeClass Items(Integer Index) const;
  // Case-insensitive class-name search; null when absent.
  TcxValueTypeClass ItemByClassName(const String& Name) const;
  void RegisterItem(TcxValueTypeClass Item);
  void UnregisterItem(TcxValueTypeClass Item);

private:
  std::vector<TcxValueTypeClass> FItems;
};

// The single registry (with the fourteen types registered at start-up).
TcxValueTypeClassList& cxValueTypeClassList();
void RegisterValueType(TcxValueTypeClass Item);
void UnregisterValueType(TcxValueTypeClass Item);

// ---- value definitions ----------------------------------------------------------------------

class TcxDataStorage;
class TcxValueDefs;

class TcxValueDef : public TObject {
  BX_CLASS(TcxValueDef, TObject)
public:
  TcxValueDef(TcxValueDefs* AOwner, TcxValueTypeClass AValueTypeClass);
  // Removes the definition from its list and its slot from every record buffer.
  ~TcxValueDef() override;

  virtual TObject* FieldLink() const;
  virtual bool HasSlot() const;
  virtual void SetFieldLink(TObject* Value);
  virtual void CopySettings(const TcxValueDef* Source);

  TcxValueDefs* ValueDefs() const { return FValueDefs; }
  TcxValueTypeClass ValueTypeClass() const { return FValueTypeClass; }
  Integer Offset() const { return FOffset; }
  Integer DataSize() const { return FDataSize; }
  // Presence byte + value + the text reference when kept; 0 without a slot.
  Integer SlotSize() const { return HasSlot() ? FSlotSize : 0; }
  Integer Index() const;
  bool InRecord() const { return FInRecord; }
  void SetInRecord(bool Value);
  bool KeepsDisplayText() const { return FKeepsDisplayText && HasSlot(); }
  void SetKeepsDisplayText(bool Value);
  bool InStream() const { return FInStream; }
  void SetInStream(bool Value) { FInStream = Value; }
  // The link object itself (for internal definitions: the ordinary definition).
  TObject* Link() const { return FLink; }

protected:
  friend class TcxValueDefs;
  friend class TcxInternalValueDefs;
  friend class TcxDataStorage;
  void CalcSizes();

  TcxValueDefs* FValueDefs;
  TcxValueTypeClass FValueTypeClass;
  Integer FOffset = 0;
  Integer FDataSize = 0;
  Integer FSlotSize = 0;
  bool FInRecord = true;
  bool FKeepsDisplayText = false;
  bool FInStream = true;
  TObject* FLink = nullptr;
  // Place in the list's items, valid below the list's first stale index.
  Integer FIndex = -1;
  // The internal definition that mirrors an ordinary one (null for internal definitions).
  class TcxInternalValueDef* FMirror = nullptr;
};

class TcxInternalValueDef : public TcxValueDef {
  BX_CLASS(TcxInternalValueDef, TcxValueDef)
public:
  using TcxValueDef::TcxValueDef;
  TObject* FieldLink() const override;
  bool HasSlot() const override { return true; }
  TcxValueDef* OrdinaryDef() const { return static_cast<TcxValueDef*>(FLink); }
};

class TcxValueDefs : public TObject {
  BX_CLASS(TcxValueDefs, TObject)
public:
  explicit TcxValueDefs(TcxDataStorage* ADataStorage);
  ~TcxValueDefs() override;

  virtual void DefinitionChanged(TcxValueDef* ADef, bool AIsResyncNeeded);
  virtual TClass DefinitionClass() const;
  virtual void LayOut(Integer AFirstOffset);

  TcxValueDef* AddDefinition(TcxValueTypeClass AValueTypeClass, bool AInRecord, TObject* AFieldLink,
                             bool AKeepsDisplayText = false);
  Integer Count() const { return Integer(FItems.size()); }
  // While the storage has a streaming order, the items in that order.
  TcxValueDef* Items(Integer Index) const;
  Integer IndexOf(const TcxValueDef* ADef) const;
  Integer SlotCount() const;
  Integer RecordSize() const { return FRecordSize; }
  TcxDataStorage* DataStorage() const { return FDataStorage; }
  bool IsInternal() const { return FInternal; }

protected:
  friend class TcxValueDef;
  friend class TcxDataStorage;
  void Remove(TcxValueDef* ADef);
  // Offsets from the item at AIndex on, the ones before it standing.
  void LayOutFrom(Integer AIndex);
  // Another definition than ADef has a slot (stops at the first).
  bool HasOtherSlot(const TcxValueDef* ADef) const;

  TcxDataStorage* FDataStorage;
  std::vector<TcxValueDef*> FItems;
  // Items from this index on may carry an old index (numbered again when asked).
  mutable Integer FFirstStaleIndex = 0;
  Integer FFirstOffset = 1;
  Integer FRecordSize = 1;
  // The allocated size of every record buffer of this list: at least the record size, grown
  // ahead so that adding definitions one by one moves each buffer only now and then. The bytes
  // beyond the record size are kept zero.
  Integer FBufferCapacity = 1;
  bool FInternal = false;
  bool FDestroying = false;
};

class TcxInternalValueDefs : public TcxValueDefs {
  BX_CLASS(TcxInternalValueDefs, TcxValueDefs)
public:
  explicit TcxInternalValueDefs(TcxDataStorage* ADataStorage);
  TClass DefinitionClass() const override;
  // The mirror of an ordinary definition, or null.
  TcxInternalValueDef* FindMirror(const TcxValueDef* AOrdinary) const;
  void RemoveMirror(const TcxValueDef* AOrdinary);
};

// ---- value-definition readers ------------------------------------------------------------------

class TcxValueDefReader : public TObject {
  BX_CLASS(TcxValueDefReader, TObject)
public:
  TcxValueDefReader() = default;
  virtual String ReaderDisplayText(TcxValueDef* ADef);
  virtual Variant ReaderValue(TcxValueDef* ADef);
  virtual bool ReaderSkips(TcxValueDef* ADef);
};

// ---- the data storage --------------------------------------------------------------------------

class TcxDataStorage : public TObject {
  BX_CLASS(TcxDataStorage, TObject)
public:
  TcxDataStorage();
  ~TcxDataStorage() override;

  virtual void PrepareLayout(TcxValueDefs* ADefs);
  virtual void DefinitionsChanged();
  TcxValueDefs* DefinitionsForRecord(Integer ARecordIndex) const;

  TcxValueDefs* ValueDefs() const { return FValueDefs.get(); }
  TcxInternalValueDefs* InternalValueDefs() const { return FInternalValueDefs.get(); }

  // Ordinary records.
  Integer AddRecord();
  void InsertRecordAt(Integer AIndex);
  // A negative index only frees the internal record's buffer.
  void RemoveRecord(Integer AIndex);
  Integer RecordCount() const { return Integer(FRecords.size()); }
  void SetRecordCount(Integer Value);
  Integer InternalRecordCount() const { return Integer(FInternalRecords.size()); }
  bool HasBuffer(Integer ARecordIndex) const;

  // Internal records.
  Integer NewScratchRecord();

  Variant ValueOf(Integer ARecordIndex, TcxValueDef* ADef) const;
  // A failed conversion leaves the slot as it was.
  void PutValue(Integer ARecordIndex, TcxValueDef* ADef, const Variant& V);
  String DisplayTextOf(Integer ARecordIndex, TcxValueDef* ADef) const;
  void PutDisplayText(Integer ARecordIndex, TcxValueDef* ADef, const String& Text);

  Integer CompareRecordValues(Integer ARecordIndex1, Integer ARecordIndex2, TcxValueDef* ADef) const;
  // The null flag and the prepared compare reference of one value.
  void CompareValueInfo(Integer ARecordIndex, TcxValueDef* ADef, bool& AIsNull, const void*& ARef) const;

  void FillRecord(Integer ARecordIndex, TcxValueDefReader& AReader);
  void CopyRecordValues(Integer ARecordIndex,
                        const std::function<void(TcxValueDef* ADef, const Variant& AValue)>& ACallback) const;

  Integer RecordIdOf(Integer ARecordIndex) const;
  void PutRecordId(Integer ARecordIndex, Integer AId);

  void ClearAll(bool AKeepInternalRecords);
  void ClearInternalRecords();
  void FreeAllBuffers();
  virtual void LoadStarted() {}
  virtual void LoadFinished() {}

  void SaveRecord(Integer ARecordIndex, TStream& Stream) const;
  void LoadRecord(Integer ARecordIndex, TStream& Stream);
  void SetStreamOrder(const std::function<Integer(TcxValueDef*, TcxValueDef*)>& ACompare);
  void ClearStreamOrder();
  bool HasStreamOrder() const { return !FStreamOrder.empty(); }
  TcxValueDef* StreamOrderItem(Integer AIndex) const { return FStreamOrder[size_t(AIndex)]; }

  bool RecordIdsOn() const { return FRecordIdsOn; }
  void SetRecordIdsOn(bool Value);
  bool SlotsForStoredOnly() const { return FSlotsForStoredOnly; }
  void SetSlotsForStoredOnly(bool Value);
  Integer RecordOffset() const { return FRecordIdsOn ? 5 : 1; }
  bool Destroying() const { return FDestroying; }

  // Called with the storage when the internal records are cleared.
  std::function<void(TcxDataStorage*)> OnClearInternalRecords;

  // The raw buffer of a record (null when it has none); for tests and the row model.
  const Byte* RecordBuffer(Integer ARecordIndex) const;

protected:
  friend class TcxValueDefs;
  friend class TcxValueDef;

  // Buffer reshaping when a definition comes or goes.
  void InsertValueDef(TcxValueDefs* ADefs, TcxValueDef* ADef);
  void RemoveValueDef(TcxValueDefs* ADefs, TcxValueDef* ADef);
  void ReleaseSlot(Byte* Buffer, TcxValueDef* ADef) const;
  void FreeBuffer(Byte*& Buffer, TcxValueDefs* ADefs) const;
  void FreeBuffersOf(TcxValueDefs* ADefs);
  // Applies a change of slot shapes (AChange) to the definitions of one list and moves every
  // existing buffer of that list to the new layout, keeping the values that keep a slot.
  void Relayout(TcxValueDefs* ADefs, const std::function<void()>& AChange);

  std::vector<Byte*>& BuffersOf(TcxValueDefs* ADefs) {
    return ADefs->IsInternal() ? FInternalRecords : FRecords;
  }
  Byte*& BufferRef(Integer ARecordIndex);
  Byte* BufferOf(Integer ARecordIndex) const;
  Byte* AllocBuffer(Integer ARecordIndex);
  // The definition to use for a record: for internal records an ordinary definition is
  // replaced by its mirror (null when it has none).
  TcxValueDef* ResolveDef(Integer ARecordIndex, TcxValueDef* ADef) const;
  void CheckRecordId(Integer AIndex);

private:
  std::unique_ptr<TcxInternalValueDefs> FInternalValueDefs;
  std::unique_ptr<TcxValueDefs> FValueDefs;
  std::vector<Byte*> FInternalRecords;
  std::vector<Byte*> FRecords;
  std::vector<TcxValueDef*> FStreamOrder;
  Integer FRecordIdCounter = 1;
  bool FSlotsForStoredOnly = false;
  bool FRecordIdsOn = false;
  bool FDestroying = false;
};

// ---- lookup list ------------------------------------------------------------------------------

struct TcxLookupListItem {
  Variant KeyValue;
  String DisplayText;
};

// Kept in a balanced tree ordered by position (a treap with subtree sizes), so that an insertion
// at the insertion point Find gives costs log n, not a move of every later item.
class TcxLookupList : public TObject {
  BX_CLASS(TcxLookupList, TObject)
public:
  TcxLookupList() = default;
  void Clear();
  Integer Count() const { return Integer(FNodes.size()); }
  // Binary search by key; Index is the item or the insertion point.
  bool Find(const Variant& AKeyValue, Integer& AIndex) const;
  void Insert(Integer AIndex, const Variant& AKeyValue, const String& ADisplayText);
  const TcxLookupListItem& GetItem(Integer AIndex) const;

private:
  struct TNode {
    TcxLookupListItem Item;
    uint32_t Priority;
    Integer Size;
    Integer Left, Right;  // -1: none
  };
  Integer SizeOf(Integer ANode) const { return ANode < 0 ? 0 : FNodes[size_t(ANode)].Size; }
  void Update(Integer ANode);
  // Splits the tree at a position: the first ACount items go left.
  void Split(Integer ANode, Integer ACount, Integer& ALeft, Integer& ARight);
  Integer Merge(Integer ALeft, Integer ARight);
  std::vector<TNode> FNodes;
  Integer FRoot = -1;
  uint32_t FSeed = 2463534242u;
};
