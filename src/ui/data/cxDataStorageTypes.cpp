// The value types of the data storage.
#include <cstring>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FMTBcd.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/SqlTimSt.h"
#include "platform/rtl/SysUtils.h"
#include "ui/data/cxDataStorage.h"
#include "ui/data/cxVariants.h"

namespace {

template <class T>
T Get(const void* P) {
  T v;
  std::memcpy(&v, P, sizeof(T));
  return v;
}

template <class T>
void Put(void* P, T V) {
  std::memcpy(P, &V, sizeof(T));
}

template <class T>
Integer Sign3(T A, T B) {
  return A < B ? -1 : (B < A ? 1 : 0);
}

String* TextHolder(const Byte* Ref) { return Get<String*>(Ref); }

}  // namespace

#define BX_VALUE_TYPE_CLASS(Name)          \
  TcxValueTypeClass Name::Class() {        \
    static const Name instance;            \
    return &instance;                      \
  }

BX_VALUE_TYPE_CLASS(TcxValueType)
BX_VALUE_TYPE_CLASS(TcxStringValueType)
BX_VALUE_TYPE_CLASS(TcxWideStringValueType)
BX_VALUE_TYPE_CLASS(TcxSmallintValueType)
BX_VALUE_TYPE_CLASS(TcxIntegerValueType)
BX_VALUE_TYPE_CLASS(TcxWordValueType)
BX_VALUE_TYPE_CLASS(TcxBooleanValueType)
BX_VALUE_TYPE_CLASS(TcxFloatValueType)
BX_VALUE_TYPE_CLASS(TcxCurrencyValueType)
BX_VALUE_TYPE_CLASS(TcxDateTimeValueType)
BX_VALUE_TYPE_CLASS(TcxLargeIntValueType)
BX_VALUE_TYPE_CLASS(TcxFMTBcdValueType)
BX_VALUE_TYPE_CLASS(TcxSQLTimeStampValueType)
BX_VALUE_TYPE_CLASS(TcxVariantValueType)
BX_VALUE_TYPE_CLASS(TcxObjectValueType)

// ---- base --------------------------------------------------------------------------------------

Integer TcxValueType::CompareSlots(const Byte* A, const Byte* B) const {
  const void* a = A;
  const void* b = B;
  PrepareCompareRef(a);
  PrepareCompareRef(b);
  return CompareRaw(a, b);
}

void TcxValueType::ReleaseValue(Byte*) const {}

void TcxValueType::ReleaseText(TcxTextRef TextRef) const {
  delete TextHolder(TextRef);
  Put<String*>(TextRef, nullptr);
}

Integer TcxValueType::ValueSize() const { return 0; }
Variant TcxValueType::LoadValue(const Byte*) const { return Null(); }

String TcxValueType::DefaultText(const Byte* Value) const {
  try {
    return VarToStr(LoadValue(Value));
  } catch (const EVariantError&) {
    return String();
  }
}

String TcxValueType::LoadText(const TcxTextRef TextRef) const {
  const String* holder = TextHolder(TextRef);
  return holder ? *holder : String();
}

void TcxValueType::ReadValueFrom(Byte* Value, TStream& Stream) const {
  const Variant v = ReadVariantValue(Stream);
  try {
    StoreValue(Value, v);
  } catch (const Exception&) {
    RaiseStreamReadError();  // a value this type cannot hold is damage in the stream
  }
}

void TcxValueType::ReadTextFrom(TcxTextRef TextRef, TStream& Stream) const {
  StoreText(TextRef, ReadStringFunc(Stream));
}

void TcxValueType::StoreValue(Byte*, const Variant&) const {}

void TcxValueType::StoreText(TcxTextRef TextRef, const String& Text) const {
  String* holder = TextHolder(TextRef);
  if (holder) {
    *holder = Text;
  } else {
    Put<String*>(TextRef, new String(Text));
  }
}

void TcxValueType::WriteValueTo(const Byte* Value, TStream& Stream) const {
  WriteVariantValue(Stream, LoadValue(Value));
}

void TcxValueType::WriteTextTo(const TcxTextRef TextRef, TStream& Stream) const {
  WriteStringProc(Stream, LoadText(TextRef));
}

String TcxValueType::Caption() const {
  String name = ClassName();
  if (name.compare(0, 3, "Tcx") == 0) name.erase(0, 3);
  const size_t p = name.find("ValueType");
  if (p != String::npos) name.erase(p, 9);
  return name;
}

Integer TcxValueType::CompareRaw(const void* A, const void* B) const {
  return CompareVariantValues(LoadPreparedValue(A), LoadPreparedValue(B));
}

Variant TcxValueType::LoadPreparedValue(const void* Ref) const {
  return LoadValue(static_cast<const Byte*>(Ref));
}

TVarType TcxValueType::VariantKind() const { return varVariant; }

bool TcxValueType::CoerceValue(Variant& V) const {
  if (V.IsNull() || VariantKind() == varVariant) return true;
  try {
    V = VarAsType(V, VariantKind());
    return true;
  } catch (const EVariantError&) {
    return false;
  }
}

bool TcxValueType::IsTextType() const { return false; }
void TcxValueType::PrepareCompareRef(const void*&) const {}

// ---- text ----------------------------------------------------------------------------------------

Integer TcxStringValueType::CompareSlots(const Byte* A, const Byte* B) const {
  return CompareRaw(TextHolder(A), TextHolder(B));
}

void TcxStringValueType::ReleaseValue(Byte* Value) const {
  delete TextHolder(Value);
  Put<String*>(Value, nullptr);
}

Integer TcxStringValueType::ValueSize() const { return Integer(sizeof(void*)); }

Variant TcxStringValueType::LoadValue(const Byte* Value) const {
  return LoadPreparedValue(TextHolder(Value));
}

void TcxStringValueType::ReadValueFrom(Byte* Value, TStream& Stream) const {
  StoreValue(Value, Variant(ReadStringFunc(Stream)));
}

void TcxStringValueType::StoreValue(Byte* Value, const Variant& V) const {
  StoreText(Value, V.AsString());
}

void TcxStringValueType::WriteValueTo(const Byte* Value, TStream& Stream) const {
  WriteStringProc(Stream, LoadText(const_cast<Byte*>(Value)));
}

Integer TcxStringValueType::CompareRaw(const void* A, const void* B) const {
  const String* a = static_cast<const String*>(A);
  const String* b = static_cast<const String*>(B);
  if (!a || !b) return Sign3(a != nullptr, b != nullptr);
  const int r = a->compare(*b);  // byte-wise, ordinal
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

Variant TcxStringValueType::LoadPreparedValue(const void* Ref) const {
  const String* s = static_cast<const String*>(Ref);
  return s ? Variant(*s) : Null();
}

TVarType TcxStringValueType::VariantKind() const { return varString; }
bool TcxStringValueType::IsTextType() const { return true; }
void TcxStringValueType::PrepareCompareRef(const void*& Ref) const { Ref = Get<void*>(Ref); }

// ---- wide text (held as UTF-16 code units) --------------------------------------------------------

namespace {
std::u16string* WideHolder(const Byte* Ref) { return Get<std::u16string*>(Ref); }
}  // namespace

void TcxWideStringValueType::ReleaseValue(Byte* Value) const {
  delete WideHolder(Value);
  Put<std::u16string*>(Value, nullptr);
}

Variant TcxWideStringValueType::LoadValue(const Byte* Value) const {
  return LoadPreparedValue(WideHolder(Value));
}

String TcxWideStringValueType::DefaultText(const Byte* Value) const {
  const std::u16string* w = WideHolder(Value);
  return w ? Utf16ToUtf8(*w) : String();
}

void TcxWideStringValueType::ReadValueFrom(Byte* Value, TStream& Stream) const {
  StoreValue(Value, Variant::FromOleStr(ReadWideStringFunc(Stream)));
}

void TcxWideStringValueType::StoreValue(Byte* Value, const Variant& V) const {
  std::u16string units = Utf8ToUtf16(V.AsString());
  std::u16string* holder = WideHolder(Value);
  if (holder)
    *holder = std::move(units);
  else
    Put<std::u16string*>(Value, new std::u16string(std::move(units)));
}

void TcxWideStringValueType::WriteValueTo(const Byte* Value, TStream& Stream) const {
  const std::u16string* w = WideHolder(Value);
  const std::u16string empty;
  const std::u16string& units = w ? *w : empty;
  Stream.WriteInteger(Integer(units.size()));
  for (char16_t u : units) Stream.WriteWord(Word(u));
}

Integer TcxWideStringValueType::CompareRaw(const void* A, const void* B) const {
  const auto* a = static_cast<const std::u16string*>(A);
  const auto* b = static_cast<const std::u16string*>(B);
  if (!a || !b) return Sign3(a != nullptr, b != nullptr);
  const int r = a->compare(*b);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

Variant TcxWideStringValueType::LoadPreparedValue(const void* Ref) const {
  const auto* w = static_cast<const std::u16string*>(Ref);
  return w ? Variant::FromOleStr(Utf16ToUtf8(*w)) : Null();
}

TVarType TcxWideStringValueType::VariantKind() const { return varOleStr; }

// ---- fixed-size numbers ----------------------------------------------------------------------

#define BX_FIXED_IMPL(Name, CType, Kind, ToVariant, FromVariant, ReadExpr, WriteStmt)         \
  Integer Name::ValueSize() const { return Integer(sizeof(CType)); }                           \
  Variant Name::LoadValue(const Byte* Value) const {                                           \
    const CType v = Get<CType>(Value);                                                         \
    return ToVariant;                                                                          \
  }                                                                                            \
  void Name::StoreValue(Byte* Value, const Variant& V) const {                                 \
    const CType v = FromVariant; /* convert first: a failure leaves the bytes alone */        \
    Put<CType>(Value, v);                                                                      \
  }                                                                                            \
  Integer Name::CompareRaw(const void* A, const void* B) const {                               \
    return Sign3(Get<CType>(A), Get<CType>(B));                                                \
  }                                                                                            \
  void Name::ReadValueFrom(Byte* Value, TStream& Stream) const {                               \
    const CType v = ReadExpr;                                                                  \
    Put<CType>(Value, v);                                                                      \
  }                                                                                            \
  void Name::WriteValueTo(const Byte* Value, TStream& Stream) const {                          \
    const CType v = Get<CType>(Value);                                                         \
    WriteStmt;                                                                                 \
  }                                                                                            \
  TVarType Name::VariantKind() const { return Kind; }

BX_FIXED_IMPL(TcxSmallintValueType, Smallint, varSmallint, Variant(v), V.AsSmallint(),
              Stream.ReadSmallint(), Stream.WriteSmallint(v))
BX_FIXED_IMPL(TcxIntegerValueType, Integer, varInteger, Variant(v), V.AsInteger(),
              Stream.ReadInteger(), Stream.WriteInteger(v))
BX_FIXED_IMPL(TcxWordValueType, Word, varWord, Variant(v), V.AsWord(), Stream.ReadWord(),
              Stream.WriteWord(v))
BX_FIXED_IMPL(TcxBooleanValueType, Byte, varBoolean, Variant(v != 0), Byte(V.AsBoolean() ? 1 : 0),
              Byte(Stream.ReadByte() != 0 ? 1 : 0), Stream.WriteByte(v))
BX_FIXED_IMPL(TcxFloatValueType, double, varDouble, Variant(v), V.AsDouble(),
              Stream.ReadExtended(), Stream.WriteExtended(v))
BX_FIXED_IMPL(TcxCurrencyValueType, Int64, varCurrency, Variant(Currency::FromRaw(v)),
              V.AsCurrency().Raw(), Stream.ReadInt64(), Stream.WriteInt64(v))
BX_FIXED_IMPL(TcxDateTimeValueType, double, varDate, Variant::FromDateTime(v), V.AsDateTime(),
              ReadDateTimeFunc(Stream), Stream.WriteDouble(v))
BX_FIXED_IMPL(TcxLargeIntValueType, Int64, varInt64, Variant(static_cast<long long>(v)),
              V.AsInt64(), Stream.ReadInt64(), Stream.WriteInt64(v))

String TcxBooleanValueType::DefaultText(const Byte* Value) const {
  return BoolToStr(Get<Byte>(Value) != 0, true);
}

String TcxDateTimeValueType::DefaultText(const Byte* Value) const {
  const double v = Get<double>(Value);
  try {
    return VarToStr(Variant::FromDateTime(v));
  } catch (const Exception&) {
    try {
      return DateTimeToStr(v);
    } catch (const Exception&) {
      return String();
    }
  }
}

// ---- decimals and time stamps -----------------------------------------------------------------

Integer TcxFMTBcdValueType::ValueSize() const { return Integer(sizeof(TBcd)); }

Variant TcxFMTBcdValueType::LoadValue(const Byte* Value) const {
  return VarFMTBcdCreate(Get<TBcd>(Value));
}

String TcxFMTBcdValueType::DefaultText(const Byte* Value) const { return BcdToStr(Get<TBcd>(Value)); }

void TcxFMTBcdValueType::StoreValue(Byte* Value, const Variant& V) const {
  const TBcd bcd = VarToBcd(V);
  Put<TBcd>(Value, bcd);
}

Integer TcxFMTBcdValueType::CompareRaw(const void* A, const void* B) const {
  return BcdCompare(Get<TBcd>(A), Get<TBcd>(B));
}

TVarType TcxFMTBcdValueType::VariantKind() const { return VarFMTBcd(); }

Integer TcxSQLTimeStampValueType::ValueSize() const { return Integer(sizeof(TSQLTimeStamp)); }

Variant TcxSQLTimeStampValueType::LoadValue(const Byte* Value) const {
  const TSQLTimeStamp ts = Get<TSQLTimeStamp>(Value);
  if (!IsValidSQLTimeStamp(ts)) return Null();  // damaged bytes never raise from a load
  return Variant::FromDateTime(SQLTimeStampToDateTime(ts));
}

void TcxSQLTimeStampValueType::StoreValue(Byte* Value, const Variant& V) const {
  const TSQLTimeStamp ts = VarToSQLTimeStamp(V);
  Put<TSQLTimeStamp>(Value, ts);
}

Integer TcxSQLTimeStampValueType::CompareRaw(const void* A, const void* B) const {
  return CompareSQLTimeStamps(Get<TSQLTimeStamp>(A), Get<TSQLTimeStamp>(B));
}

TVarType TcxSQLTimeStampValueType::VariantKind() const { return VarSQLTimeStamp(); }

// ---- variants -----------------------------------------------------------------------------------

namespace {
Variant* VariantHolder(const Byte* Ref) { return Get<Variant*>(Ref); }
}  // namespace

Integer TcxVariantValueType::CompareSlots(const Byte* A, const Byte* B) const {
  return CompareRaw(VariantHolder(A), VariantHolder(B));
}

void TcxVariantValueType::ReleaseValue(Byte* Value) const {
  delete VariantHolder(Value);
  Put<Variant*>(Value, nullptr);
}

Integer TcxVariantValueType::ValueSize() const { return Integer(sizeof(void*)); }

Variant TcxVariantValueType::LoadValue(const Byte* Value) const {
  return LoadPreparedValue(VariantHolder(Value));
}

void TcxVariantValueType::StoreValue(Byte* Value, const Variant& V) const {
  Variant* holder = VariantHolder(Value);
  if (holder)
    *holder = V;
  else
    Put<Variant*>(Value, new Variant(V));
}

Integer TcxVariantValueType::CompareRaw(const void* A, const void* B) const {
  const Variant* a = static_cast<const Variant*>(A);
  const Variant* b = static_cast<const Variant*>(B);
  if (!a || !b) return Sign3(a != nullptr, b != nullptr);
  return CompareVariantValues(*a, *b);
}

Variant TcxVariantValueType::LoadPreparedValue(const void* Ref) const {
  const Variant* v = static_cast<const Variant*>(Ref);
  return v ? *v : Null();
}

void TcxVariantValueType::PrepareCompareRef(const void*& Ref) const { Ref = Get<void*>(Ref); }

// ---- objects --------------------------------------------------------------------------------------

TObject* TcxObjectValueType::ObjectOf(const Byte* Value) {
  return reinterpret_cast<TObject*>(Get<NativeInt>(Value));
}

void TcxObjectValueType::ReleaseValue(Byte* Value) const {
  delete ObjectOf(Value);
  Put<NativeInt>(Value, 0);
}

Integer TcxObjectValueType::ValueSize() const { return Integer(sizeof(NativeInt)); }

Variant TcxObjectValueType::LoadValue(const Byte* Value) const {
  return Variant(static_cast<long long>(Get<NativeInt>(Value)));
}

void TcxObjectValueType::StoreValue(Byte* Value, const Variant& V) const {
  const NativeInt v = NativeInt(V.AsInt64());
  Put<NativeInt>(Value, v);
}

Integer TcxObjectValueType::CompareRaw(const void* A, const void* B) const {
  return Sign3(Get<NativeInt>(A), Get<NativeInt>(B));
}

void TcxObjectValueType::ReadValueFrom(Byte*, TStream&) const {}
void TcxObjectValueType::WriteValueTo(const Byte*, TStream&) const {}
TVarType TcxObjectValueType::VariantKind() const { return varInt64; }

// ---- registry ---------------------------------------------------------------------------------------

TcxValueTypeClass TcxValueTypeClassList::Items(Integer Index) const {
  if (Index < 0 || Index >= Count()) TList::Error("List index out of bounds (%d)", Index);
  return FItems[size_t(Index)];
}

TcxValueTypeClass TcxValueTypeClassList::ItemByClassName(const String& Name) const {
  for (TcxValueTypeClass item : FItems)
    if (item->ClassNameIs(Name)) return item;
  return nullptr;
}

void TcxValueTypeClassList::RegisterItem(TcxValueTypeClass Item) {
  for (TcxValueTypeClass item : FItems)
    if (item == Item) return;
  FItems.push_back(Item);
}

void TcxValueTypeClassList::UnregisterItem(TcxValueTypeClass Item) {
  for (auto it = FItems.begin(); it != FItems.end(); ++it)
    if (*it == Item) {
      FItems.erase(it);
      return;
    }
}

TcxValueTypeClassList& cxValueTypeClassList() {
  static TcxValueTypeClassList list;
  static const bool registered = [] {
    for (TcxValueTypeClass c :
         {TcxStringValueType::Class(), TcxWideStringValueType::Class(),
          TcxSmallintValueType::Class(), TcxIntegerValueType::Class(), TcxWordValueType::Class(),
          TcxBooleanValueType::Class(), TcxFloatValueType::Class(), TcxCurrencyValueType::Class(),
          TcxDateTimeValueType::Class(), TcxLargeIntValueType::Class(),
          TcxFMTBcdValueType::Class(), TcxSQLTimeStampValueType::Class(),
          TcxVariantValueType::Class(), TcxObjectValueType::Class()})
      list.RegisterItem(c);
    return true;
  }();
  (void)registered;
  return list;
}

void RegisterValueType(TcxValueTypeClass Item) { cxValueTypeClassList().RegisterItem(Item); }
void UnregisterValueType(TcxValueTypeClass Item) { cxValueTypeClassList().UnregisterItem(Item); }
