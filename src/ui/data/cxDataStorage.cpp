#include "ui/data/cxDataStorage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/rtl/Lists.h"
#include "ui/data/cxVariants.h"

namespace {

[[noreturn]] void IndexError(Integer Index) { TList::Error("List index out of bounds (%d)", Index); }

constexpr Byte cxRecordInUse = 1;

}  // namespace

// ---- TcxValueDef -------------------------------------------------------------------------------

TcxValueDef::TcxValueDef(TcxValueDefs* AOwner, TcxValueTypeClass AValueTypeClass)
    : FValueDefs(AOwner), FValueTypeClass(AValueTypeClass) {
  CalcSizes();
}

TcxValueDef::~TcxValueDef() {
  if (FValueDefs && !FValueDefs->FDestroying) FValueDefs->Remove(this);
}

TObject* TcxValueDef::FieldLink() const { return FLink; }

bool TcxValueDef::HasSlot() const {
  return FInRecord || !FValueDefs || !FValueDefs->DataStorage()->SlotsForStoredOnly();
}

void TcxValueDef::SetFieldLink(TObject* Value) { FLink = Value; }

void TcxValueDef::CopySettings(const TcxValueDef* Source) {
  if (!Source) return;
  SetInRecord(Source->FInRecord);
  SetKeepsDisplayText(Source->FKeepsDisplayText);
}

void TcxValueDef::CalcSizes() {
  FDataSize = FValueTypeClass ? FValueTypeClass->ValueSize() : 0;
  FSlotSize = 1 + FDataSize + (FKeepsDisplayText ? Integer(sizeof(void*)) : 0);
}

Integer TcxValueDef::Index() const { return FValueDefs ? FValueDefs->IndexOf(this) : -1; }

void TcxValueDef::SetInRecord(bool Value) {
  if (FInRecord == Value) return;
  FValueDefs->DataStorage()->Relayout(FValueDefs, [&] { FInRecord = Value; });
  FValueDefs->DefinitionChanged(this, false);
}

void TcxValueDef::SetKeepsDisplayText(bool Value) {
  if (FKeepsDisplayText == Value) return;
  TcxDataStorage* storage = FValueDefs->DataStorage();
  // The slot grows or shrinks by the text reference; the values stay.
  storage->Relayout(FValueDefs, [&] {
    FKeepsDisplayText = Value;
    CalcSizes();
  });
  if (!FValueDefs->IsInternal())
    if (TcxInternalValueDef* mirror = storage->InternalValueDefs()->FindMirror(this))
      mirror->SetKeepsDisplayText(Value);
  FValueDefs->DefinitionChanged(this, true);
}

TObject* TcxInternalValueDef::FieldLink() const {
  return OrdinaryDef() ? OrdinaryDef()->FieldLink() : nullptr;
}

// ---- TcxValueDefs --------------------------------------------------------------------------------

TcxValueDefs::TcxValueDefs(TcxDataStorage* ADataStorage) : FDataStorage(ADataStorage) {
  if (FDataStorage) FDataStorage->PrepareLayout(this);
}

TcxValueDefs::~TcxValueDefs() {
  FDestroying = true;
  for (auto it = FItems.rbegin(); it != FItems.rend(); ++it) delete *it;
  FItems.clear();
}

void TcxValueDefs::DefinitionChanged(TcxValueDef*, bool) {
  if (FDataStorage) FDataStorage->DefinitionsChanged();
}

TClass TcxValueDefs::DefinitionClass() const { return TcxValueDef::StaticClass(); }

void TcxValueDefs::LayOut(Integer AFirstOffset) {
  FFirstOffset = AFirstOffset;
  LayOutFrom(0);
}

void TcxValueDefs::LayOutFrom(Integer AIndex) {
  AIndex = std::clamp<Integer>(AIndex, 0, Count());
  Integer offset = FFirstOffset;
  if (AIndex > 0) {
    const TcxValueDef* before = FItems[size_t(AIndex - 1)];
    offset = before->FOffset + before->SlotSize();
  }
  for (size_t i = size_t(AIndex); i < FItems.size(); ++i) {
    FItems[i]->FOffset = offset;
    offset += FItems[i]->SlotSize();
  }
  FRecordSize = offset;
  // Only ever raised here while no buffer is allocated, or by a relayout that makes them all
  // again at the new size.
  FBufferCapacity = std::max(FBufferCapacity, FRecordSize);
}

bool TcxValueDefs::HasOtherSlot(const TcxValueDef* ADef) const {
  for (const TcxValueDef* def : FItems)
    if (def != ADef && def->HasSlot()) return true;
  return false;
}

TcxValueDef* TcxValueDefs::AddDefinition(TcxValueTypeClass AValueTypeClass, bool AInRecord,
                                         TObject* AFieldLink, bool AKeepsDisplayText) {
  std::unique_ptr<TcxValueDef> def(FInternal ? new TcxInternalValueDef(this, AValueTypeClass)
                                             : new TcxValueDef(this, AValueTypeClass));
  def->FValueDefs = nullptr;  // not in the list yet: its destructor must not remove it
  def->FLink = AFieldLink;
  def->FInRecord = AInRecord;
  def->FKeepsDisplayText = AKeepsDisplayText;
  def->CalcSizes();
  def->FValueDefs = this;
  def->FOffset = FRecordSize;
  if (!FInternal) FDataStorage->ClearStreamOrder();  // the order named the old definitions
  FDataStorage->InsertValueDef(this, def.get());
  // Appended: the definitions before it keep their offsets and their numbers.
  const bool numbered = FFirstStaleIndex == Count();
  FItems.push_back(def.get());
  def->FIndex = Count() - 1;
  if (numbered) FFirstStaleIndex = Count();
  LayOutFrom(Count() - 1);
  FDataStorage->DefinitionsChanged();
  return def.release();
}

TcxValueDef* TcxValueDefs::Items(Integer Index) const {
  if (Index < 0 || Index >= Count()) IndexError(Index);
  if (!FInternal && FDataStorage && FDataStorage->HasStreamOrder())
    return FDataStorage->StreamOrderItem(Index);
  return FItems[size_t(Index)];
}

Integer TcxValueDefs::IndexOf(const TcxValueDef* ADef) const {
  if (!ADef || ADef->FValueDefs != this) return -1;
  if (FFirstStaleIndex < Count() && (ADef->FIndex < 0 || ADef->FIndex >= FFirstStaleIndex)) {
    for (size_t i = size_t(FFirstStaleIndex); i < FItems.size(); ++i) FItems[i]->FIndex = Integer(i);
    FFirstStaleIndex = Count();
  }
  const Integer index = ADef->FIndex;
  return index >= 0 && index < Count() && FItems[size_t(index)] == ADef ? index : -1;
}

Integer TcxValueDefs::SlotCount() const {
  Integer n = 0;
  for (const TcxValueDef* def : FItems)
    if (def->HasSlot()) ++n;
  return n;
}

void TcxValueDefs::Remove(TcxValueDef* ADef) {
  const Integer index = IndexOf(ADef);
  if (index < 0) return;
  if (!FInternal) FDataStorage->ClearStreamOrder();  // the order named the old definitions
  // A mirror leaves its ordinary definition (called from the destructor: read the link as it is).
  if (FInternal)
    if (auto* ordinary = static_cast<TcxValueDef*>(ADef->FLink))
      if (ordinary->FMirror == ADef) ordinary->FMirror = nullptr;
  FDataStorage->RemoveValueDef(this, ADef);
  FItems.erase(FItems.begin() + index);
  ADef->FValueDefs = nullptr;
  ADef->FIndex = -1;
  // The ones after it moved down: numbered again when asked, laid out now.
  FFirstStaleIndex = std::min(FFirstStaleIndex, index);
  LayOutFrom(index);
  FDataStorage->DefinitionsChanged();
}

TcxInternalValueDefs::TcxInternalValueDefs(TcxDataStorage* ADataStorage) : TcxValueDefs(nullptr) {
  FDataStorage = ADataStorage;
  FInternal = true;
}

TClass TcxInternalValueDefs::DefinitionClass() const { return TcxInternalValueDef::StaticClass(); }

TcxInternalValueDef* TcxInternalValueDefs::FindMirror(const TcxValueDef* AOrdinary) const {
  return AOrdinary ? AOrdinary->FMirror : nullptr;  // set on ordinary definitions only
}

void TcxInternalValueDefs::RemoveMirror(const TcxValueDef* AOrdinary) {
  delete FindMirror(AOrdinary);  // leaving the list clears the ordinary definition's link
}

// ---- readers ----------------------------------------------------------------------------------------

String TcxValueDefReader::ReaderDisplayText(TcxValueDef*) { return String(); }
Variant TcxValueDefReader::ReaderValue(TcxValueDef*) { return Null(); }
bool TcxValueDefReader::ReaderSkips(TcxValueDef*) { return false; }

// ---- TcxDataStorage ----------------------------------------------------------------------------------

TcxDataStorage::TcxDataStorage() {
  FInternalValueDefs = std::make_unique<TcxInternalValueDefs>(this);
  FValueDefs = std::make_unique<TcxValueDefs>(this);
  PrepareLayout(FInternalValueDefs.get());
}

TcxDataStorage::~TcxDataStorage() {
  FDestroying = true;
  ClearAll(false);
  FStreamOrder.clear();
  FValueDefs.reset();  // frees the mirrors through the ordinary definitions
  FInternalValueDefs.reset();
}

void TcxDataStorage::PrepareLayout(TcxValueDefs* ADefs) {
  ADefs->LayOut(ADefs->IsInternal() ? 1 : RecordOffset());
}

void TcxDataStorage::DefinitionsChanged() {}

TcxValueDefs* TcxDataStorage::DefinitionsForRecord(Integer ARecordIndex) const {
  return ARecordIndex < 0 ? static_cast<TcxValueDefs*>(FInternalValueDefs.get()) : FValueDefs.get();
}

Byte*& TcxDataStorage::BufferRef(Integer ARecordIndex) {
  if (ARecordIndex < 0) {
    const Integer i = -ARecordIndex - 1;
    if (i >= InternalRecordCount()) IndexError(ARecordIndex);
    return FInternalRecords[size_t(i)];
  }
  if (ARecordIndex >= RecordCount()) IndexError(ARecordIndex);
  return FRecords[size_t(ARecordIndex)];
}

Byte* TcxDataStorage::BufferOf(Integer ARecordIndex) const {
  return const_cast<TcxDataStorage*>(this)->BufferRef(ARecordIndex);
}

const Byte* TcxDataStorage::RecordBuffer(Integer ARecordIndex) const { return BufferOf(ARecordIndex); }

bool TcxDataStorage::HasBuffer(Integer ARecordIndex) const { return BufferOf(ARecordIndex) != nullptr; }

Byte* TcxDataStorage::AllocBuffer(Integer ARecordIndex) {
  Byte*& buf = BufferRef(ARecordIndex);
  if (!buf) {
    const Integer size = DefinitionsForRecord(ARecordIndex)->FBufferCapacity;
    buf = static_cast<Byte*>(std::calloc(1, size_t(std::max(size, 1))));
    if (!buf) throw EOutOfMemory("Out of memory");
  }
  return buf;
}

void TcxDataStorage::ReleaseSlot(Byte* Buffer, TcxValueDef* ADef) const {
  Byte* slot = Buffer + ADef->Offset();
  TcxValueTypeClass type = ADef->ValueTypeClass();
  if (slot[0] && type) type->ReleaseValue(slot + 1);
  slot[0] = 0;
  if (ADef->KeepsDisplayText() && type) type->ReleaseText(slot + 1 + ADef->DataSize());
}

void TcxDataStorage::FreeBuffer(Byte*& Buffer, TcxValueDefs* ADefs) const {
  if (!Buffer) return;
  for (TcxValueDef* def : ADefs->FItems)
    if (def->HasSlot()) ReleaseSlot(Buffer, def);
  std::free(Buffer);
  Buffer = nullptr;
}

void TcxDataStorage::FreeBuffersOf(TcxValueDefs* ADefs) {
  for (Byte*& buf : BuffersOf(ADefs)) FreeBuffer(buf, ADefs);
  ADefs->FBufferCapacity = ADefs->FRecordSize;  // no buffer left to keep room in
}

void TcxDataStorage::Relayout(TcxValueDefs* ADefs, const std::function<void()>& AChange) {
  struct TSlot {
    bool HasSlot;
    Integer Offset;
    Integer DataSize;
    bool KeepsText;
  };
  std::vector<TSlot> old;
  for (TcxValueDef* def : ADefs->FItems)
    old.push_back({def->HasSlot(), def->Offset(), def->DataSize(), def->KeepsDisplayText()});
  const Integer firstOffset = ADefs->FFirstOffset;
  AChange();
  PrepareLayout(ADefs);
  const Integer newSize = ADefs->RecordSize();
  const Integer capacity = ADefs->FBufferCapacity;
  for (Byte*& buf : BuffersOf(ADefs)) {
    if (!buf) continue;
    Byte* fresh = static_cast<Byte*>(std::calloc(1, size_t(std::max(capacity, 1))));
    if (!fresh) throw EOutOfMemory("Out of memory");
    std::memcpy(fresh, buf, size_t(std::min(firstOffset, newSize)));
    for (size_t i = 0; i < old.size(); ++i) {
      TcxValueDef* def = ADefs->FItems[i];
      TcxValueTypeClass type = def->ValueTypeClass();
      const TSlot& was = old[i];
      if (!was.HasSlot) continue;
      Byte* from = buf + was.Offset;
      if (def->HasSlot()) {
        Byte* to = fresh + def->Offset();
        std::memcpy(to, from, size_t(1 + was.DataSize));
        if (was.KeepsText && def->KeepsDisplayText())
          std::memcpy(to + 1 + was.DataSize, from + 1 + was.DataSize, sizeof(void*));
        else if (was.KeepsText && type)
          type->ReleaseText(from + 1 + was.DataSize);
      } else {
        if (from[0] && type) type->ReleaseValue(from + 1);
        if (was.KeepsText && type) type->ReleaseText(from + 1 + was.DataSize);
      }
    }
    std::free(buf);
    buf = fresh;
  }
}

void TcxDataStorage::InsertValueDef(TcxValueDefs* ADefs, TcxValueDef* ADef) {
  if (ADefs == FValueDefs.get())
    ADef->FMirror = static_cast<TcxInternalValueDef*>(
        FInternalValueDefs->AddDefinition(ADef->ValueTypeClass(), true, ADef, ADef->FKeepsDisplayText));
  if (!ADef->HasSlot()) return;
  // The new slot goes after the last one, into the zeroed room at the end of every buffer;
  // when the room is used up, every buffer grows by an eighth more than it needs.
  const Integer newSize = ADefs->RecordSize() + ADef->SlotSize();
  const Integer oldCapacity = ADefs->FBufferCapacity;
  if (newSize <= oldCapacity) return;
  const Integer newCapacity = newSize + newSize / 8 + 16;
  for (Byte*& buf : BuffersOf(ADefs)) {
    if (!buf) continue;
    Byte* grown = static_cast<Byte*>(std::realloc(buf, size_t(newCapacity)));
    if (!grown) throw EOutOfMemory("Out of memory");
    std::memset(grown + oldCapacity, 0, size_t(newCapacity - oldCapacity));
    buf = grown;
  }
  ADefs->FBufferCapacity = newCapacity;
}

void TcxDataStorage::RemoveValueDef(TcxValueDefs* ADefs, TcxValueDef* ADef) {
  if (ADefs == FValueDefs.get()) FInternalValueDefs->RemoveMirror(ADef);
  if (!ADef->HasSlot()) return;
  if (!ADefs->HasOtherSlot(ADef)) {
    FreeBuffersOf(ADefs);
    return;
  }
  // The slots after it move down; the freed end is zeroed and kept as room.
  const Integer offset = ADef->Offset();
  const Integer slotSize = ADef->SlotSize();
  const Integer size = ADefs->RecordSize();
  for (Byte*& buf : BuffersOf(ADefs)) {
    if (!buf) continue;
    ReleaseSlot(buf, ADef);
    std::memmove(buf + offset, buf + offset + slotSize, size_t(size - offset - slotSize));
    std::memset(buf + size - slotSize, 0, size_t(slotSize));
  }
}

TcxValueDef* TcxDataStorage::ResolveDef(Integer ARecordIndex, TcxValueDef* ADef) const {
  if (!ADef) return nullptr;
  if (ARecordIndex < 0 && !ADef->ValueDefs()->IsInternal()) return FInternalValueDefs->FindMirror(ADef);
  return ADef;
}

Integer TcxDataStorage::AddRecord() {
  FRecords.push_back(nullptr);
  const Integer index = RecordCount() - 1;
  if (FRecordIdsOn) PutRecordId(index, FRecordIdCounter++);
  return index;
}

void TcxDataStorage::InsertRecordAt(Integer AIndex) {
  if (AIndex < 0 || AIndex > RecordCount()) IndexError(AIndex);
  FRecords.insert(FRecords.begin() + AIndex, nullptr);
  if (FRecordIdsOn) PutRecordId(AIndex, FRecordIdCounter++);
}

void TcxDataStorage::RemoveRecord(Integer AIndex) {
  if (AIndex < 0) {
    FreeBuffer(BufferRef(AIndex), FInternalValueDefs.get());
    return;
  }
  FreeBuffer(BufferRef(AIndex), FValueDefs.get());
  FRecords.erase(FRecords.begin() + AIndex);
  if (FRecords.empty()) FRecordIdCounter = 1;
}

void TcxDataStorage::SetRecordCount(Integer Value) {
  if (Value < 0) Value = 0;
  while (RecordCount() < Value) AddRecord();
  while (RecordCount() > Value) RemoveRecord(RecordCount() - 1);
}

Integer TcxDataStorage::NewScratchRecord() {
  Integer i = 0;
  for (; i < InternalRecordCount(); ++i) {
    Byte* buf = FInternalRecords[size_t(i)];
    if (!buf || !(buf[0] & cxRecordInUse)) break;
  }
  if (i == InternalRecordCount()) FInternalRecords.push_back(nullptr);
  const Integer index = -i - 1;
  // A reused entry starts clean.
  FreeBuffer(FInternalRecords[size_t(i)], FInternalValueDefs.get());
  AllocBuffer(index)[0] |= cxRecordInUse;
  return index;
}

Variant TcxDataStorage::ValueOf(Integer ARecordIndex, TcxValueDef* ADef) const {
  TcxValueDef* def = ResolveDef(ARecordIndex, ADef);
  if (!def || !def->HasSlot()) return Null();
  const Byte* buf = BufferOf(ARecordIndex);
  if (!buf) return Null();
  const Byte* slot = buf + def->Offset();
  if (!slot[0]) return Null();
  return def->ValueTypeClass()->LoadValue(slot + 1);
}

void TcxDataStorage::PutValue(Integer ARecordIndex, TcxValueDef* ADef, const Variant& V) {
  TcxValueDef* def = ResolveDef(ARecordIndex, ADef);
  if (!def || !def->HasSlot() || !def->ValueTypeClass()) return;
  Byte* slot = AllocBuffer(ARecordIndex) + def->Offset();
  TcxValueTypeClass type = def->ValueTypeClass();
  if (V.IsNull()) {
    if (slot[0]) type->ReleaseValue(slot + 1);
    std::memset(slot + 1, 0, size_t(def->DataSize()));
    slot[0] = 0;
    return;
  }
  type->StoreValue(slot + 1, V);  // converts before it writes: a failure leaves the slot alone
  slot[0] = 1;
}

String TcxDataStorage::DisplayTextOf(Integer ARecordIndex, TcxValueDef* ADef) const {
  TcxValueDef* def = ResolveDef(ARecordIndex, ADef);
  if (!def || !def->HasSlot()) return String();
  const Byte* buf = BufferOf(ARecordIndex);
  if (!buf) return String();
  const Byte* slot = buf + def->Offset();
  TcxValueTypeClass type = def->ValueTypeClass();
  if (def->KeepsDisplayText()) return type->LoadText(const_cast<Byte*>(slot) + 1 + def->DataSize());
  if (!slot[0]) return String();
  return type->DefaultText(slot + 1);
}

void TcxDataStorage::PutDisplayText(Integer ARecordIndex, TcxValueDef* ADef, const String& Text) {
  TcxValueDef* def = ResolveDef(ARecordIndex, ADef);
  if (!def || !def->KeepsDisplayText()) return;
  Byte* slot = AllocBuffer(ARecordIndex) + def->Offset();
  def->ValueTypeClass()->StoreText(slot + 1 + def->DataSize(), Text);
}

void TcxDataStorage::CompareValueInfo(Integer ARecordIndex, TcxValueDef* ADef, bool& AIsNull,
                                      const void*& ARef) const {
  TcxValueDef* def = ResolveDef(ARecordIndex, ADef);
  const Byte* buf = def && def->HasSlot() ? BufferOf(ARecordIndex) : nullptr;
  AIsNull = !buf || !buf[def->Offset()];
  ARef = nullptr;
  if (AIsNull) return;
  ARef = buf + def->Offset() + 1;
  def->ValueTypeClass()->PrepareCompareRef(ARef);
}

Integer TcxDataStorage::CompareRecordValues(Integer ARecordIndex1, Integer ARecordIndex2,
                                            TcxValueDef* ADef) const {
  TcxValueDef* def1 = ResolveDef(ARecordIndex1, ADef);
  TcxValueDef* def2 = ResolveDef(ARecordIndex2, ADef);
  const Byte* b1 = def1 && def1->HasSlot() ? BufferOf(ARecordIndex1) : nullptr;
  const Byte* b2 = def2 && def2->HasSlot() ? BufferOf(ARecordIndex2) : nullptr;
  const bool null1 = !b1 || !b1[def1->Offset()];
  const bool null2 = !b2 || !b2[def2->Offset()];
  if (null1 || null2) return null1 == null2 ? 0 : (null1 ? -1 : 1);
  return def1->ValueTypeClass()->CompareSlots(b1 + def1->Offset() + 1, b2 + def2->Offset() + 1);
}

void TcxDataStorage::FillRecord(Integer ARecordIndex, TcxValueDefReader& AReader) {
  TcxValueDefs* defs = DefinitionsForRecord(ARecordIndex);
  for (Integer i = 0; i < defs->Count(); ++i) {
    TcxValueDef* def = defs->FItems[size_t(i)];
    if (AReader.ReaderSkips(def)) continue;
    PutValue(ARecordIndex, def, AReader.ReaderValue(def));
    if (def->KeepsDisplayText()) PutDisplayText(ARecordIndex, def, AReader.ReaderDisplayText(def));
  }
}

void TcxDataStorage::CopyRecordValues(
    Integer ARecordIndex,
    const std::function<void(TcxValueDef* ADef, const Variant& AValue)>& ACallback) const {
  TcxValueDefs* defs = DefinitionsForRecord(ARecordIndex);
  for (TcxValueDef* def : defs->FItems) ACallback(def, ValueOf(ARecordIndex, def));
}

Integer TcxDataStorage::RecordIdOf(Integer ARecordIndex) const {
  if (!FRecordIdsOn || ARecordIndex < 0) return 0;
  const Byte* buf = BufferOf(ARecordIndex);
  if (!buf) return 0;
  Integer id;
  std::memcpy(&id, buf + 1, sizeof id);
  return id;
}

void TcxDataStorage::PutRecordId(Integer ARecordIndex, Integer AId) {
  if (!FRecordIdsOn || ARecordIndex < 0) return;
  std::memcpy(AllocBuffer(ARecordIndex) + 1, &AId, sizeof AId);
}

void TcxDataStorage::CheckRecordId(Integer AIndex) {
  const Integer id = RecordIdOf(AIndex);
  if (id >= FRecordIdCounter && id < INT32_MAX) FRecordIdCounter = id + 1;
}

void TcxDataStorage::ClearInternalRecords() {
  for (Byte*& buf : FInternalRecords) FreeBuffer(buf, FInternalValueDefs.get());
  FInternalRecords.clear();
  if (OnClearInternalRecords) OnClearInternalRecords(this);
}

void TcxDataStorage::ClearAll(bool AKeepInternalRecords) {
  FreeBuffersOf(FValueDefs.get());
  FRecords.clear();
  FRecordIdCounter = 1;
  if (!AKeepInternalRecords) ClearInternalRecords();
}

void TcxDataStorage::FreeAllBuffers() { FreeBuffersOf(FValueDefs.get()); }

void TcxDataStorage::SetRecordIdsOn(bool Value) {
  if (FRecordIdsOn == Value) return;
  FreeBuffersOf(FValueDefs.get());
  FRecordIdsOn = Value;
  PrepareLayout(FValueDefs.get());
  if (FRecordIdsOn)
    for (Integer i = 0; i < RecordCount(); ++i)
      if (RecordIdOf(i) == 0) PutRecordId(i, FRecordIdCounter++);
}

void TcxDataStorage::SetSlotsForStoredOnly(bool Value) {
  if (FSlotsForStoredOnly == Value) return;
  FreeBuffersOf(FValueDefs.get());
  FSlotsForStoredOnly = Value;
  for (TcxValueDef* def : FValueDefs->FItems) def->CalcSizes();
  PrepareLayout(FValueDefs.get());
}

void TcxDataStorage::SaveRecord(Integer ARecordIndex, TStream& Stream) const {
  const Byte* buf = BufferOf(ARecordIndex);
  if (!buf) {
    Stream.WriteByte(1);
    return;
  }
  Stream.WriteByte(0);
  if (FRecordIdsOn) Stream.WriteInteger(RecordIdOf(ARecordIndex));
  for (Integer i = 0; i < FValueDefs->Count(); ++i) {
    TcxValueDef* def = FValueDefs->Items(i);
    if (!def->InStream()) continue;
    const Byte* slot = def->HasSlot() ? buf + def->Offset() : nullptr;
    const bool present = slot && slot[0];
    Stream.WriteByte(present ? 0 : 1);
    if (present) def->ValueTypeClass()->WriteValueTo(slot + 1, Stream);
    if (def->KeepsDisplayText())
      def->ValueTypeClass()->WriteTextTo(const_cast<Byte*>(slot) + 1 + def->DataSize(), Stream);
  }
}

void TcxDataStorage::LoadRecord(Integer ARecordIndex, TStream& Stream) {
  const Byte noBuffer = Stream.ReadByte();
  if (noBuffer > 1) RaiseStreamReadError();
  if (noBuffer == 1) {
    FreeBuffer(BufferRef(ARecordIndex), DefinitionsForRecord(ARecordIndex));
    return;
  }
  AllocBuffer(ARecordIndex);
  if (FRecordIdsOn && ARecordIndex >= 0) {
    PutRecordId(ARecordIndex, Stream.ReadInteger());
    CheckRecordId(ARecordIndex);
  }
  for (Integer i = 0; i < FValueDefs->Count(); ++i) {
    TcxValueDef* def = FValueDefs->Items(i);
    if (!def->InStream()) continue;
    const Byte isNull = Stream.ReadByte();
    if (isNull > 1) RaiseStreamReadError();
    TcxValueTypeClass type = def->ValueTypeClass();
    if (!def->HasSlot()) {
      if (!isNull && type) {
        // No room in the record: the value is read and dropped.
        std::vector<Byte> scratch(size_t(def->DataSize()) + 1, 0);
        type->ReadValueFrom(scratch.data(), Stream);
        type->ReleaseValue(scratch.data());
      }
      continue;
    }
    TcxValueDef* target = ResolveDef(ARecordIndex, def);
    if (!target) continue;
    Byte* slot = BufferOf(ARecordIndex) + target->Offset();
    if (isNull) {
      PutValue(ARecordIndex, target, Null());
    } else {
      if (slot[0]) {
        type->ReleaseValue(slot + 1);
        std::memset(slot + 1, 0, size_t(target->DataSize()));
        slot[0] = 0;
      }
      type->ReadValueFrom(slot + 1, Stream);
      slot[0] = 1;
    }
    if (target->KeepsDisplayText()) type->ReadTextFrom(slot + 1 + target->DataSize(), Stream);
  }
}

void TcxDataStorage::SetStreamOrder(const std::function<Integer(TcxValueDef*, TcxValueDef*)>& ACompare) {
  std::vector<TcxValueDef*> order = FValueDefs->FItems;
  std::stable_sort(order.begin(), order.end(),
                   [&](TcxValueDef* a, TcxValueDef* b) { return ACompare(a, b) < 0; });
  FStreamOrder = std::move(order);
}

void TcxDataStorage::ClearStreamOrder() { FStreamOrder.clear(); }

// ---- TcxLookupList ---------------------------------------------------------------------------------

void TcxLookupList::Clear() {
  FNodes.clear();
  FRoot = -1;
}

void TcxLookupList::Update(Integer ANode) {
  TNode& N = FNodes[size_t(ANode)];
  N.Size = 1 + SizeOf(N.Left) + SizeOf(N.Right);
}

void TcxLookupList::Split(Integer ANode, Integer ACount, Integer& ALeft, Integer& ARight) {
  if (ANode < 0) {
    ALeft = ARight = -1;
    return;
  }
  TNode& N = FNodes[size_t(ANode)];
  if (SizeOf(N.Left) >= ACount) {
    Integer L = -1, R = -1;
    Split(N.Left, ACount, L, R);
    FNodes[size_t(ANode)].Left = R;
    Update(ANode);
    ALeft = L;
    ARight = ANode;
  } else {
    Integer L = -1, R = -1;
    Split(N.Right, ACount - SizeOf(N.Left) - 1, L, R);
    FNodes[size_t(ANode)].Right = L;
    Update(ANode);
    ALeft = ANode;
    ARight = R;
  }
}

Integer TcxLookupList::Merge(Integer ALeft, Integer ARight) {
  if (ALeft < 0) return ARight;
  if (ARight < 0) return ALeft;
  if (FNodes[size_t(ALeft)].Priority > FNodes[size_t(ARight)].Priority) {
    FNodes[size_t(ALeft)].Right = Merge(FNodes[size_t(ALeft)].Right, ARight);
    Update(ALeft);
    return ALeft;
  }
  FNodes[size_t(ARight)].Left = Merge(ALeft, FNodes[size_t(ARight)].Left);
  Update(ARight);
  return ARight;
}

bool TcxLookupList::Find(const Variant& AKeyValue, Integer& AIndex) const {
  // The items are in key order: a descent from the root is the binary search.
  Integer Node = FRoot, Before = 0;
  while (Node >= 0) {
    const TNode& N = FNodes[size_t(Node)];
    const Integer r = CompareVariantValues(N.Item.KeyValue, AKeyValue);
    if (r == 0) {
      // The first of equal keys, as the search over a vector finds one of them: go on left.
      Integer Index = Before + SizeOf(N.Left);
      Integer Left = N.Left, LeftBefore = Before;
      while (Left >= 0) {
        const TNode& M = FNodes[size_t(Left)];
        if (CompareVariantValues(M.Item.KeyValue, AKeyValue) == 0) {
          Index = LeftBefore + SizeOf(M.Left);
          Left = M.Left;
        } else {
          LeftBefore += SizeOf(M.Left) + 1;
          Left = M.Right;
        }
      }
      AIndex = Index;
      return true;
    }
    if (r < 0) {
      Before += SizeOf(N.Left) + 1;
      Node = N.Right;
    } else {
      Node = N.Left;
    }
  }
  AIndex = Before;
  return false;
}

void TcxLookupList::Insert(Integer AIndex, const Variant& AKeyValue, const String& ADisplayText) {
  if (AIndex < 0 || AIndex > Count()) IndexError(AIndex);
  FSeed ^= FSeed << 13;
  FSeed ^= FSeed >> 17;
  FSeed ^= FSeed << 5;
  FNodes.push_back(TNode{TcxLookupListItem{AKeyValue, ADisplayText}, FSeed, 1, -1, -1});
  const Integer Node = Integer(FNodes.size()) - 1;
  Integer L = -1, R = -1;
  Split(FRoot, AIndex, L, R);
  FRoot = Merge(Merge(L, Node), R);
}

const TcxLookupListItem& TcxLookupList::GetItem(Integer AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) IndexError(AIndex);
  Integer Node = FRoot;
  while (true) {
    const TNode& N = FNodes[size_t(Node)];
    const Integer LeftSize = SizeOf(N.Left);
    if (AIndex < LeftSize) {
      Node = N.Left;
    } else if (AIndex == LeftSize) {
      return N.Item;
    } else {
      AIndex -= LeftSize + 1;
      Node = N.Right;
    }
  }
}
