// Component streaming: TReader and TWriter over the binary form, the stream-level helpers and
// the in-program form resources.

#include <algorithm>
#include <memory>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_set>

#include "platform/classes/Classes.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"

namespace {

constexpr Integer MaxNesting = 100;

// 8-bit text of older streams: kept when it is UTF-8 already, else taken as Latin-1.
String EightBitToUtf8(const String& s) {
  if (IsValidUtf8(s)) return s;
  String r;
  for (char ch : s) Utf8Append(r, static_cast<unsigned char>(ch));
  return r;
}

bool IsAscii(const String& s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

char32_t FirstCodePoint(const String& s) {
  size_t pos = 0;
  return s.empty() ? 0 : Utf8Decode(s, pos);
}

// Component reference as written for a property of a component under Root.
String ComponentReference(TComponent* Root, TComponent* C) {
  if (C->Owner() == Root && Root) return C->Name();
  if (C == Root) return "Owner";
  if (C->Owner() && !C->Owner()->Name().empty() && !C->Name().empty())
    return C->Owner()->Name() + "." + C->Name();
  if (!C->Name().empty()) return C->Name() + ".Owner";
  return String();
}

TComponent* FindNested(TComponent* Owner, const String& Name, Integer Depth) {
  if (!Owner || Depth > MaxNesting) return nullptr;
  if (TComponent* c = Owner->FindComponent(Name)) return c;
  for (Integer i = 0; i < Owner->ComponentCount(); ++i)
    if (TComponent* c = FindNested(Owner->Components(i), Name, Depth + 1)) return c;
  return nullptr;
}

TComponent* ResolveReference(TComponent* Root, const String& Ref) {
  if (!Root || Ref.empty()) return nullptr;
  if (SameText(Ref, "Owner")) return Root;
  size_t dot = Ref.find('.');
  if (dot == String::npos) {
    if (TComponent* c = Root->FindComponent(Ref)) return c;
    if (SameText(Root->Name(), Ref)) return Root;
    return FindNested(Root, Ref, 0);
  }
  String first = Ref.substr(0, dot), rest = Ref.substr(dot + 1);
  TComponent* owner = SameText(first, Root->Name()) ? Root : FindNested(Root, first, 0);
  if (!owner) owner = FindGlobalComponent(first);
  if (!owner) return nullptr;
  if (SameText(rest, "Owner")) return owner;
  return owner->FindComponent(rest);
}

// The collection of components loaded by nested reads (inherited resources): Loaded runs once
// at the end of the outermost read.
thread_local std::vector<TComponent*>* GlobalLoaded = nullptr;

}  // namespace

// ---- TReader ------------------------------------------------------------------------------

struct TReader::TFixup {
  TPersistent* Instance;
  PPropInfo Prop;
  String Name;
};

// Components created by the reader; watched through free notification so that a component
// freed meanwhile (e.g. by its owner) is forgotten. On failure the survivors are freed, the
// latest first (owned ones are always created after their owner).
class TReader::TCreatedList : public TComponent {
public:
  TCreatedList() : TComponent(nullptr) {}
  ~TCreatedList() override { Forget(); }

  void Add(TComponent* C) {
    Ever.push_back(C);
    Items.push_back({C});
    // The watch is the reader's own: it does not count as a partner of C, so C keeps the state
    // it had. A partner the reading gives C later (a reference resolved by a fixup) sets it
    // for good, so that C's owner tells its siblings when it frees C.
    const bool had = C->ComponentState().Contains(csFreeNotification);
    C->FreeNotification(this);
    if (!had) C->ExcludeState(csFreeNotification);
  }
  // Whether the reader created C (even when C is gone again).
  bool Created(TComponent* C) const { return std::find(Ever.begin(), Ever.end(), C) != Ever.end(); }
  void FreeAll() {
    while (!Items.empty()) {
      TComponent* c = Items.back().C;
      Items.pop_back();
      RemoveFreeNotification(c);
      delete c;
    }
  }
  void Forget() {
    for (const Entry& e : Items) RemoveFreeNotification(e.C);
    Items.clear();
    Ever.clear();
  }
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove)
      Items.erase(std::remove_if(Items.begin(), Items.end(),
                                 [AComponent](const Entry& e) { return e.C == AComponent; }),
                  Items.end());
  }

private:
  struct Entry {
    TComponent* C;
  };
  std::vector<Entry> Items;
  std::vector<TComponent*> Ever;
};

TReader::TReader(TStream* Stream) : TFiler(Stream), FCreated(std::make_unique<TCreatedList>()) {}

TReader::~TReader() = default;

Int64 TReader::Position() const { return FStream->Position(); }

void TReader::Error(const String& Message) const {
  throw EReadError(Message + " (at byte " + std::to_string(FStream->Position()) + ")");
}

void TReader::EnterLevel() {
  if (++FDepth > MaxNesting) {
    --FDepth;
    Error("Stream nesting too deep");
  }
}

TValueType TReader::NextValue() {
  Byte b = 0;
  if (FStream->Read(&b, 1) != 1) RaiseStreamReadError();
  FStream->Seek(-1, soCurrent);
  return TValueType(b);
}

TValueType TReader::ReadValue() { return TValueType(FStream->ReadByte()); }

void TReader::CheckValue(TValueType Value) {
  if (ReadValue() != Value) {
    FStream->Seek(-1, soCurrent);
    Error("Invalid property value");
  }
}

bool TReader::EndOfList() { return NextValue() == vaNull; }

void TReader::ReadListBegin() { CheckValue(vaList); }

void TReader::ReadListEnd() { CheckValue(vaNull); }

void TReader::ReadSignature() {
  char sig[4];
  FStream->ReadBuffer(sig, 4);
  if (std::memcmp(sig, "TPF0", 4) != 0) {
    FStream->Seek(-4, soCurrent);
    Error("Invalid stream format");
  }
}

void TReader::ReadPrefix(TFilerFlags& Flags, Integer& AChildPos) {
  Flags = TFilerFlags();
  if ((Byte(NextValue()) & 0xF0) == 0xF0) {
    Byte prefix = FStream->ReadByte();
    Flags = TFilerFlags::FromBits(prefix & 0x07);
    if (Flags.Contains(ffChildPos)) AChildPos = ReadInteger();
  }
}

Integer TReader::ReadInteger() {
  switch (ReadValue()) {
    case vaInt8:
      return FStream->ReadShortInt();
    case vaInt16:
      return FStream->ReadSmallint();
    case vaInt32:
      return FStream->ReadInteger();
    default:
      FStream->Seek(-1, soCurrent);
      Error("Invalid property value");
  }
}

Int64 TReader::ReadInt64() {
  if (NextValue() == vaInt64) {
    ReadValue();
    return FStream->ReadInt64();
  }
  return ReadInteger();
}

bool TReader::ReadBoolean() {
  TValueType v = ReadValue();
  if (v == vaTrue) return true;
  if (v == vaFalse) return false;
  FStream->Seek(-1, soCurrent);
  Error("Invalid property value");
}

String TReader::ReadStr() {
  Byte len = FStream->ReadByte();
  return FStream->ReadBytes(len);
}

String TReader::ReadString() {
  TValueType v = ReadValue();
  switch (v) {
    case vaString:
      return EightBitToUtf8(ReadStr());
    case vaLString:
    case vaUTF8String: {
      Integer len = FStream->ReadInteger();
      if (len < 0) Error("Invalid string length");
      String s = FStream->ReadBytes(len);
      return v == vaLString ? EightBitToUtf8(s) : Utf8Repaired(s);
    }
    case vaWString: {
      Integer count = FStream->ReadInteger();
      if (count < 0 || Int64(count) * 2 > FStream->Remaining()) Error("Invalid string length");
      String raw = FStream->ReadBytes(Int64(count) * 2);
      String r;
      for (size_t i = 0; i + 1 < raw.size(); i += 2) {
        char32_t u = static_cast<unsigned char>(raw[i]) | (static_cast<unsigned char>(raw[i + 1]) << 8);
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < raw.size()) {
          char32_t l = static_cast<unsigned char>(raw[i + 2]) | (static_cast<unsigned char>(raw[i + 3]) << 8);
          if (l >= 0xDC00 && l < 0xE000) {
            Utf8Append(r, 0x10000 + ((u - 0xD800) << 10) + (l - 0xDC00));
            i += 2;
            continue;
          }
        }
        if (u >= 0xD800 && u < 0xE000) u = 0xFFFD;
        Utf8Append(r, u);
      }
      return r;
    }
    default:
      FStream->Seek(-1, soCurrent);
      Error("Invalid property value");
  }
}

char32_t TReader::ReadChar() {
  TValueType v = NextValue();
  if (v == vaInt8 || v == vaInt16 || v == vaInt32) return char32_t(ReadInteger());
  return FirstCodePoint(ReadString());
}

String TReader::ReadIdent() {
  switch (ReadValue()) {
    case vaIdent:
      return ReadStr();
    case vaFalse:
      return "False";
    case vaTrue:
      return "True";
    case vaNil:
      return "nil";
    case vaNull:
      return "Null";
    default:
      FStream->Seek(-1, soCurrent);
      Error("Invalid property value");
  }
}

double TReader::ReadFloat() {
  switch (ReadValue()) {
    case vaExtended:
      return FStream->ReadExtended();
    case vaDouble:
    case vaDate:
      return FStream->ReadDouble();
    case vaSingle:
      return FStream->ReadSingle();
    case vaCurrency:
      return double(FStream->ReadInt64()) / 10000.0;
    case vaInt64:
      return double(FStream->ReadInt64());
    case vaInt8:
    case vaInt16:
    case vaInt32:
      FStream->Seek(-1, soCurrent);
      return ReadInteger();
    default:
      FStream->Seek(-1, soCurrent);
      Error("Invalid property value");
  }
}

float TReader::ReadSingle() {
  if (NextValue() == vaSingle) {
    ReadValue();
    return FStream->ReadSingle();
  }
  return float(ReadFloat());
}

double TReader::ReadDate() {
  if (NextValue() == vaDate) {
    ReadValue();
    return FStream->ReadDouble();
  }
  return ReadFloat();
}

Int64 TReader::ReadCurrency() {
  if (NextValue() == vaCurrency) {
    ReadValue();
    return FStream->ReadInt64();
  }
  double v = ReadFloat() * 10000.0;
  if (!(std::fabs(v) < 9.2e18)) Error("Invalid property value");
  return Int64(std::llround(v));
}

uint32_t TReader::ReadSet(const TEnumInfo* ElementInfo) {
  CheckValue(vaSet);
  uint32_t bits = 0;
  bool bad = false;
  for (;;) {
    String name = ReadStr();
    if (name.empty()) break;
    Integer v = GetEnumValue(ElementInfo, name);
    if (v < 0 || v >= 32)
      bad = true;
    else
      bits |= uint32_t(1) << v;
  }
  if (bad) Error("Invalid property value");
  return bits;
}

Variant TReader::ReadVariant() {
  switch (NextValue()) {
    case vaNil:
      ReadValue();
      return Variant();
    case vaNull:
      ReadValue();
      return Null();
    case vaInt8:
      return Variant(ShortInt(ReadInteger()));
    case vaInt16:
      return Variant(Smallint(ReadInteger()));
    case vaInt32:
      return Variant(ReadInteger());
    case vaInt64:
      return Variant(static_cast<long long>(ReadInt64()));
    case vaExtended:
    case vaDouble:
      return Variant(ReadFloat());
    case vaSingle:
      return Variant(ReadSingle());
    case vaCurrency:
      return Variant(Currency::FromRaw(ReadCurrency()));
    case vaDate:
      return Variant::FromDateTime(ReadDate());
    case vaString:
    case vaLString:
    case vaWString:
    case vaUTF8String:
      return Variant(ReadString());
    case vaFalse:
    case vaTrue:
      return Variant(ReadBoolean());
    default:
      Error("Invalid property value");
  }
}

void TReader::SkipValue() {
  EnterLevel();
  auto skip = [this](Int64 n) {
    if (n < 0 || n > FStream->Remaining()) RaiseStreamReadError();
    FStream->Seek(n, soCurrent);
  };
  TValueType v = ReadValue();
  switch (v) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil:
      break;
    case vaList:
      while (!EndOfList()) SkipValue();
      ReadListEnd();
      break;
    case vaInt8:
      skip(1);
      break;
    case vaInt16:
      skip(2);
      break;
    case vaInt32:
    case vaSingle:
      skip(4);
      break;
    case vaExtended:
      skip(10);
      break;
    case vaString:
    case vaIdent:
      skip(FStream->ReadByte());
      break;
    case vaBinary:
    case vaLString:
    case vaUTF8String:
      skip(FStream->ReadInteger());
      break;
    case vaWString: {
      Integer n = FStream->ReadInteger();
      skip(n < 0 ? -1 : Int64(n) * 2);
      break;
    }
    case vaSet:
      while (Byte n = FStream->ReadByte()) skip(n);
      break;
    case vaCollection:
      while (!EndOfList()) {
        TValueType n = NextValue();
        if (n == vaInt8 || n == vaInt16 || n == vaInt32) ReadInteger();
        ReadListBegin();
        while (!EndOfList()) {
          ReadStr();
          SkipValue();
        }
        ReadListEnd();
      }
      ReadListEnd();
      break;
    case vaCurrency:
    case vaDate:
    case vaInt64:
    case vaDouble:
      skip(8);
      break;
    default:
      FStream->Seek(-1, soCurrent);
      Error("Invalid stream format");
  }
  LeaveLevel();
}

void TReader::DefineProperty(const String& Name, TReaderProc ReadData, TWriterProc,
                             bool) {
  if (!FPropHandled && ReadData && SameText(Name, FPropName)) {
    ReadData(this);
    FPropHandled = true;
  }
}

void TReader::DefineBinaryProperty(const String& Name, TStreamProc ReadData, TStreamProc,
                                   bool) {
  if (FPropHandled || !ReadData || !SameText(Name, FPropName)) return;
  CheckValue(vaBinary);
  Integer count = FStream->ReadInteger();
  if (count < 0 || count > FStream->Remaining()) Error("Invalid binary value length");
  TMemoryStream data;
  if (count > 0) data.CopyFrom(*FStream, count);
  data.SetPosition(0);
  ReadData(&data);
  FPropHandled = true;
}

bool TReader::HandlePropError(const String& Message) {
  bool handled = false;
  OnError(this, Message, handled);
  return handled;
}

TClass TReader::FindComponentClass(const String& ClassName) {
  TClass cls = GetClass(ClassName);
  if (!cls) OnFindComponentClass(this, ClassName, cls);
  if (!cls) throw EClassNotFound("Class " + ClassName + " not found");
  if (!cls->InheritsFrom(TComponent::StaticClass()) || !cls->Creatable())
    Error("Cannot create a component of class " + ClassName);
  return cls;
}

void TReader::ReadStringsInto(TStrings* Strings) {
  ReadListBegin();
  Strings->BeginUpdate();
  try {
    Strings->Clear();
    while (!EndOfList()) Strings->Add(ReadString());
    ReadListEnd();
  } catch (...) {
    Strings->EndUpdate();
    throw;
  }
  Strings->EndUpdate();
}

void TReader::ReadProperty(TPersistent* Instance) {
  String path = ReadStr();
  auto unknown = [&](const String& shown) {
    String message = "Error reading " + Instance->GetNamePath() + "." + path + ": Property " +
                     shown + " does not exist";
    SkipValue();
    if (!HandlePropError(message)) throw EReadError(message);
  };
  // Offers a name to the object's own defined properties; true when one read the value.
  auto readDefined = [&](TPersistent* AObject, const String& AName) {
    FPropName = AName;
    FPropHandled = false;
    AObject->DefineProperties(this);
    bool handled = FPropHandled;
    FPropHandled = false;
    FPropName.clear();
    return handled;
  };
  TPersistent* obj = Instance;
  size_t start = 0;
  for (;;) {
    size_t dot = path.find('.', start);
    String seg = path.substr(start, dot == String::npos ? String::npos : dot - start);
    if (seg.empty()) {
      unknown(path);
      return;
    }
    if (dot == String::npos) {
      if (PPropInfo p = GetPropInfo(obj, seg)) {
        ReadPropValue(obj, p);
        return;
      }
      if (!readDefined(obj, seg)) unknown(seg);
      return;
    }
    PPropInfo p = GetPropInfo(obj, seg);
    TObject* value = p && p->Kind == tkClass ? p->GetObj(obj) : nullptr;
    if (auto* strings = dynamic_cast<TStrings*>(value)) {
      if (SameText(path.substr(dot + 1), "Strings")) {
        ReadStringsInto(strings);
        return;
      }
    }
    auto* next = dynamic_cast<TPersistent*>(value);
    if (!next) {
      // A value the holder stores beside an object property that has no properties of its own
      // (a string list) is written under the dotted name: the holder reads it back.
      if (p && !readDefined(obj, path.substr(start))) unknown(path.substr(start));
      else if (!p) unknown(seg);
      return;
    }
    obj = next;
    start = dot + 1;
  }
}

void TReader::ReadPropValue(TPersistent* Instance, PPropInfo Prop) {
  auto invalid = [&]() {
    String message = "Error reading " + Instance->GetNamePath() + "." + Prop->Name +
                     ": Invalid property value";
    if (!HandlePropError(message)) throw EReadError(message);
  };
  bool writable = Prop->Writable();
  switch (Prop->Kind) {
    case tkInteger: {
      Integer v = 0;
      if (NextValue() == vaIdent) {
        // A named constant of the property's integer type ("clBtnFace").
        if (!IdentToInt(Prop->IntegerType, ReadIdent(), v)) return invalid();
      } else {
        v = ReadInteger();
      }
      if (writable) Prop->SetOrd(Instance, v);
      return;
    }
    case tkInt64: {
      Int64 v = ReadInt64();
      if (writable) Prop->SetOrd(Instance, v);
      return;
    }
    case tkChar: {
      char32_t v = ReadChar();
      if (writable) Prop->SetOrd(Instance, Int64(v));
      return;
    }
    case tkEnumeration: {
      Integer v;
      if (Prop->EnumType == BooleanTypeInfo() && (NextValue() == vaTrue || NextValue() == vaFalse))
        v = ReadBoolean() ? 1 : 0;
      else
        v = GetEnumValue(Prop->EnumType, ReadIdent());
      if (v < 0) return invalid();
      if (writable) Prop->SetOrd(Instance, v);
      return;
    }
    case tkSet: {
      uint32_t bits = ReadSet(Prop->EnumType);
      if (writable) Prop->SetOrd(Instance, bits);
      return;
    }
    case tkFloat: {
      if (Prop->FloatType == ftCurr && Prop->SetOrd) {
        Int64 v = ReadCurrency();
        if (writable) Prop->SetOrd(Instance, v);
        return;
      }
      double v = ReadFloat();
      if (writable) Prop->SetFloat(Instance, v);
      return;
    }
    case tkString: {
      String v = ReadString();
      if (writable) Prop->SetStr(Instance, v);
      return;
    }
    case tkVariant: {
      Variant v = ReadVariant();
      if (writable) Prop->SetVariant(Instance, std::any(v));
      return;
    }
    case tkClass: {
      switch (NextValue()) {
        case vaNil:
          ReadValue();
          if (writable) Prop->SetObj(Instance, nullptr);
          return;
        case vaCollection: {
          auto* coll = dynamic_cast<TCollection*>(Prop->GetObj(Instance));
          if (!coll) {
            SkipValue();
            return invalid();
          }
          ReadCollection(coll);
          return;
        }
        case vaIdent: {
          String name = ReadIdent();
          if (writable) FFixups.push_back({Instance, Prop, name});
          return;
        }
        default:
          SkipValue();
          return invalid();
      }
    }
    case tkMethod: {
      if (NextValue() == vaNil) {
        ReadValue();
        if (writable) Prop->SetMethod(Instance, std::any());
        return;
      }
      String name = ReadIdent();
      std::any method;
      if (const TMethodInfo* m = FindPublishedMethod(FRoot ? FRoot->ClassType() : nullptr, name))
        if (*m->Type == *Prop->MethodType) method = m->Bind(FRoot);
      bool error = !method.has_value();
      OnFindMethod(this, name, method, error);
      if (error || (method.has_value() && method.type() != *Prop->MethodType)) {
        String message = "Error reading " + Instance->GetNamePath() + "." + Prop->Name +
                         ": Method '" + name + "' not found";
        if (!HandlePropError(message)) throw EReadError(message);
        return;
      }
      if (writable) Prop->SetMethod(Instance, method);
      return;
    }
    default:
      SkipValue();
      return invalid();
  }
}

void TReader::ReadCollection(TCollection* Collection) {
  EnterLevel();
  CheckValue(vaCollection);
  Collection->BeginUpdate();
  try {
    if (!EndOfList()) {
      // A collection read again (listed twice in one form) loses the items of the first read:
      // their pending references go with them, or a reference would be written into a freed
      // item. A reference may also belong to an object inside an item (its options, a
      // collection of its own).
      if (!FFixups.empty() && Collection->Count() > 0) {
        std::unordered_set<const TPersistent*> items;
        for (Integer i = 0; i < Collection->Count(); ++i) items.insert(Collection->Items(i));
        auto insideItem = [&items](const TFixup& f) {
          for (const TPersistent* p = f.Instance; p; p = p->GetOwner())
            if (items.count(p)) return true;
          return false;
        };
        FFixups.erase(std::remove_if(FFixups.begin(), FFixups.end(), insideItem), FFixups.end());
      }
      Collection->Clear();
    }
    while (!EndOfList()) {
      TValueType n = NextValue();
      if (n == vaInt8 || n == vaInt16 || n == vaInt32) ReadInteger();
      TCollectionItem* item = Collection->Add();
      ReadListBegin();
      while (!EndOfList()) ReadProperty(item);
      ReadListEnd();
    }
    ReadListEnd();
  } catch (...) {
    Collection->EndUpdate();
    throw;
  }
  Collection->EndUpdate();
  LeaveLevel();
}

void TReader::ReadData(TComponent* Instance) {
  while (!EndOfList()) ReadProperty(Instance);
  ReadListEnd();
  TComponent* oldParent = FParent;
  TComponent* oldOwner = FOwner;
  FParent = Instance->GetChildParent();
  FOwner = Instance->GetChildOwner();
  // Inside a component read inline (a frame), the controls of its own controls belong to it.
  if (!FOwner && oldOwner && oldOwner != FRoot && oldOwner->ComponentState().Contains(csInline)) FOwner = oldOwner;
  if (!FOwner) FOwner = FRoot ? FRoot : Instance;
  try {
    while (!EndOfList()) ReadComponent(nullptr);
    ReadListEnd();
  } catch (...) {
    FParent = oldParent;
    FOwner = oldOwner;
    throw;
  }
  FParent = oldParent;
  FOwner = oldOwner;
}

TComponent* TReader::ReadComponent(TComponent* Component) {
  EnterLevel();
  TFilerFlags flags;
  Integer childPos = 0;
  ReadPrefix(flags, childPos);
  String className = ReadStr();
  String name = ReadStr();
  TComponent* result = Component;
  bool created = false;
  if (!result) {
    if (flags.Contains(ffInherited)) {
      result = FOwner ? FOwner->FindComponent(name) : nullptr;
      if (!result) Error("Ancestor for '" + name + "' not found");
    } else {
      TClass cls = FindComponentClass(className);
      result = static_cast<TComponent*>(cls->CreateInstance(FOwner));
      FCreated->Add(result);
      created = true;
    }
  }
  result->IncludeState(csLoading);
  if (!flags.Contains(ffInherited)) {
    OnSetName(this, result, name);
    if (created || !SameText(result->Name(), name)) result->SetName(name);
  }
  if (flags.Contains(ffInline)) result->SetInline(true);
  result->IncludeState(csReading);
  if (FParent && result->HasParent()) result->SetParentComponent(FParent);
  if (flags.Contains(ffChildPos) && FParent) FParent->SetChildOrder(result, childPos);
  // The Loaded pass goes in reading order: a component before the ones read inside it.
  std::vector<TComponent*>& loaded = GlobalLoaded ? *GlobalLoaded : FLoaded;
  if (std::find(loaded.begin(), loaded.end(), result) == loaded.end()) loaded.push_back(result);
  result->ReadState(this);
  result->ExcludeState(csReading);
  LeaveLevel();
  return result;
}

void TReader::ResolveFixups() {
  std::vector<TFixup> fixups;
  fixups.swap(FFixups);
  for (const TFixup& f : fixups) {
    TComponent* c = ResolveReference(FRoot, f.Name);
    if (!c) continue;
    if (f.Prop->PropClass && !c->InheritsFrom(f.Prop->PropClass)) continue;
    f.Prop->SetObj(f.Instance, c);
  }
}

TComponent* TReader::ReadRootComponent(TComponent* Root) {
  std::vector<TComponent*>* outer = GlobalLoaded;
  std::vector<TComponent*>& loaded = outer ? *outer : FLoaded;
  size_t loadedBefore = loaded.size();
  TComponent* result = Root;
  try {
    ReadSignature();
    TFilerFlags flags;
    Integer pos = 0;
    ReadPrefix(flags, pos);
    String className = ReadStr();
    String name = ReadStr();
    if (!Root) {
      TClass cls = FindComponentClass(className);
      result = static_cast<TComponent*>(cls->CreateInstance(nullptr));
      FCreated->Add(result);
      result->IncludeState(csLoading);
      result->IncludeState(csReading);
      result->SetName(name);
    } else if (!result->ComponentState().Contains(csDesigning)) {
      result->IncludeState(csLoading);
      result->IncludeState(csReading);
      // A root with an owner keeps its name unique among its siblings.
      String unique = name;
      if (TComponent* owner = result->Owner()) {
        for (Integer i = 1; !unique.empty(); ++i) {
          TComponent* other = owner->FindComponent(unique);
          if (!other || other == result) break;
          unique = name + "_" + std::to_string(i);
        }
      }
      result->SetName(unique);
    }
    FRoot = result;
    FLookupRoot = result;
    FOwner = result;
    if (std::find(loaded.begin(), loaded.end(), result) == loaded.end()) loaded.push_back(result);
    result->IncludeState(csLoading);
    result->IncludeState(csReading);
    GlobalLoaded = &loaded;
    try {
      result->ReadState(this);
    } catch (...) {
      GlobalLoaded = outer;
      throw;
    }
    GlobalLoaded = outer;
    result->ExcludeState(csReading);
    ResolveFixups();
    if (!outer) {
      for (size_t i = 0; i < loaded.size(); ++i) loaded[i]->Loaded();
      loaded.clear();
    }
    FCreated->Forget();
  } catch (...) {
    FFixups.clear();
    // Components that existed before keep living, without the reading states.
    std::vector<TComponent*> survivors;
    for (size_t i = loadedBefore; i < loaded.size(); ++i)
      if (!FCreated->Created(loaded[i])) survivors.push_back(loaded[i]);
    if (Root && !FCreated->Created(Root)) survivors.push_back(Root);
    loaded.resize(loadedBefore);
    // A survivor may belong to a component this read made (the controls of a frame read
    // inline, made by the frame's own read): it goes with its owner.
    std::vector<std::unique_ptr<TComponentWatch>> watches;
    watches.reserve(survivors.size());
    for (TComponent* c : survivors) watches.push_back(std::make_unique<TComponentWatch>(c));
    FCreated->FreeAll();
    for (const auto& w : watches) {
      TComponent* c = w->Target();
      if (!c) continue;
      c->ExcludeState(csReading);
      c->ExcludeState(csLoading);
    }
    FRoot = nullptr;
    FLookupRoot = nullptr;
    throw;
  }
  return result;
}

// ---- TComponent streaming hooks -----------------------------------------------------------

void TComponent::ReadState(TReader* Reader) { Reader->ReadData(this); }

void TComponent::WriteState(TWriter* Writer) { Writer->WriteData(this); }

// ---- TWriter ------------------------------------------------------------------------------

TWriter::TWriter(TStream* Stream) : TFiler(Stream) {}

TWriter::~TWriter() = default;

void TWriter::WriteValue(TValueType Value) { FStream->WriteByte(Byte(Value)); }

void TWriter::WriteListBegin() { WriteValue(vaList); }

void TWriter::WriteListEnd() { WriteValue(vaNull); }

void TWriter::WriteSignature() { FStream->WriteBuffer("TPF0", 4); }

void TWriter::WritePrefix(TFilerFlags Flags, Integer AChildPos) {
  if (Flags.Empty()) return;
  FStream->WriteByte(Byte(0xF0 | Flags.Bits()));
  if (Flags.Contains(ffChildPos)) WriteInteger(AChildPos);
}

void TWriter::WriteInteger(Int64 Value) {
  if (Value >= -128 && Value <= 127) {
    WriteValue(vaInt8);
    FStream->WriteShortInt(ShortInt(Value));
  } else if (Value >= -32768 && Value <= 32767) {
    WriteValue(vaInt16);
    FStream->WriteSmallint(Smallint(Value));
  } else if (Value >= INT32_MIN && Value <= INT32_MAX) {
    WriteValue(vaInt32);
    FStream->WriteInteger(Integer(Value));
  } else {
    WriteValue(vaInt64);
    FStream->WriteInt64(Value);
  }
}

void TWriter::WriteBoolean(bool Value) { WriteValue(Value ? vaTrue : vaFalse); }

void TWriter::WriteChar(char32_t Value) { WriteString(Utf8Encode(Value)); }

void TWriter::WriteFloat(double Value) {
  WriteValue(vaExtended);
  FStream->WriteExtended(Value);
}

void TWriter::WriteSingle(float Value) {
  WriteValue(vaSingle);
  FStream->WriteSingle(Value);
}

void TWriter::WriteDate(double Value) {
  WriteValue(vaDate);
  FStream->WriteDouble(Value);
}

void TWriter::WriteCurrency(Int64 Scaled) {
  WriteValue(vaCurrency);
  FStream->WriteInt64(Scaled);
}

void TWriter::WriteStr(const String& Value) {
  if (Value.size() > 255) throw EWriteError("Name too long for the stream: " + Value.substr(0, 64));
  FStream->WriteByte(Byte(Value.size()));
  FStream->WriteBytes(Value);
}

void TWriter::WriteString(const String& Value) {
  if (Value.size() > size_t(INT32_MAX)) throw EWriteError("String too long for the stream");
  if (IsAscii(Value)) {
    if (Value.size() <= 255) {
      WriteValue(vaString);
      WriteStr(Value);
      return;
    }
    WriteValue(vaLString);
  } else {
    WriteValue(vaUTF8String);
  }
  FStream->WriteInteger(Integer(Value.size()));
  FStream->WriteBytes(Value);
}

void TWriter::WriteIdent(const String& Ident) {
  if (SameText(Ident, "False"))
    WriteValue(vaFalse);
  else if (SameText(Ident, "True"))
    WriteValue(vaTrue);
  else if (SameText(Ident, "nil"))
    WriteValue(vaNil);
  else if (SameText(Ident, "Null"))
    WriteValue(vaNull);
  else {
    WriteValue(vaIdent);
    WriteStr(Ident);
  }
}

void TWriter::WriteSet(const TEnumInfo* ElementInfo, uint32_t Bits) {
  WriteValue(vaSet);
  for (Integer i = 0; i < 32; ++i)
    if (Bits & (uint32_t(1) << i)) {
      String n = GetEnumName(ElementInfo, i);
      if (!n.empty()) WriteStr(n);
    }
  WriteStr(String());
}

void TWriter::WriteVariant(const Variant& Value) {
  switch (Value.VarType()) {
    case varEmpty:
      WriteValue(vaNil);
      return;
    case varNull:
      WriteValue(vaNull);
      return;
    case varShortInt:
    case varByte:
    case varSmallint:
    case varWord:
    case varInteger:
    case varLongWord:
    case varInt64:
      WriteInteger(Value.AsInt64());
      return;
    case varSingle:
      WriteSingle(Value.AsSingle());
      return;
    case varDouble:
      WriteFloat(Value.AsDouble());
      return;
    case varCurrency:
      WriteCurrency(Value.AsCurrency().Raw());
      return;
    case varDate:
      WriteDate(Value.AsDateTime());
      return;
    case varBoolean:
      WriteBoolean(Value.AsBoolean());
      return;
    case varString:
    case varOleStr:
    case varUString:
      WriteString(Value.AsString());
      return;
    default:
      throw EWriteError("Invalid variant type");
  }
}

void TWriter::WriteBinary(const String& Bytes) {
  if (Bytes.size() > size_t(INT32_MAX)) throw EWriteError("Binary value too large for the stream");
  WriteValue(vaBinary);
  FStream->WriteInteger(Integer(Bytes.size()));
  FStream->WriteBytes(Bytes);
}

void TWriter::WriteCollection(TCollection* Value) {
  WriteValue(vaCollection);
  if (Value) {
    String oldPath = FPropPath;
    TPersistent* oldAncestor = FAncestor;
    FPropPath.clear();
    FAncestor = nullptr;
    try {
      for (Integer i = 0; i < Value->Count(); ++i) {
        WriteListBegin();
        WriteProperties(Value->Items(i));
        WriteListEnd();
      }
    } catch (...) {
      FPropPath = oldPath;
      FAncestor = oldAncestor;
      throw;
    }
    FPropPath = oldPath;
    FAncestor = oldAncestor;
  }
  WriteListEnd();
}

void TWriter::WritePropName(const String& Name) { WriteStr(FPropPath + Name); }

void TWriter::WriteStringsValue(TStrings* Strings) {
  WriteListBegin();
  for (Integer i = 0; i < Strings->Count(); ++i) WriteString(Strings->Get(i));
  WriteListEnd();
}

void TWriter::DefineProperty(const String& Name, TReaderProc, TWriterProc WriteData,
                             bool HasData) {
  if (!HasData || !WriteData) return;
  WritePropName(Name);
  WriteData(this);
}

void TWriter::DefineBinaryProperty(const String& Name, TStreamProc, TStreamProc WriteData,
                                   bool HasData) {
  if (!HasData || !WriteData) return;
  TMemoryStream data;
  WriteData(&data);
  String bytes(static_cast<const char*>(data.Memory()), size_t(data.Size()));
  WritePropName(Name);
  WriteBinary(bytes);
}

void TWriter::WriteProperties(TPersistent* Instance) {
  for (PPropInfo p : GetPropList(Instance)) {
    if (!IsStoredProp(Instance, p)) continue;
    bool writable = p->Writable();
    if (!writable && p->Kind == tkClass) {
      // Object properties without a setter are still streamed when their object is part of
      // the instance (a collection, a string list, a nested persistent or sub-component).
      TObject* o = p->GetObj(Instance);
      auto* c = dynamic_cast<TComponent*>(o);
      writable = o && (!c || c->ComponentStyle().Contains(csSubComponent)) &&
                 (dynamic_cast<TPersistent*>(o) || dynamic_cast<TStrings*>(o));
    }
    if (writable) WriteProperty(Instance, p);
  }
  Instance->DefineProperties(this);
}

void TWriter::WriteProperty(TPersistent* Instance, PPropInfo Prop) {
  // With an ancestor of the same kind, only values that differ from it are written.
  TPersistent* ancestor = FAncestor && FAncestor->InheritsFrom(Prop->OwnerClass) ? FAncestor : nullptr;
  switch (Prop->Kind) {
    case tkInteger:
    case tkInt64:
    case tkChar:
    case tkEnumeration:
    case tkSet: {
      Int64 v = Prop->GetOrd(Instance);
      if (ancestor ? v == Prop->GetOrd(ancestor) : IsDefaultPropValue(Instance, Prop)) return;
      WritePropName(Prop->Name);
      if (Prop->Kind == tkChar)
        WriteChar(char32_t(v));
      else if (Prop->Kind == tkEnumeration) {
        if (Prop->EnumType == BooleanTypeInfo())
          WriteBoolean(v != 0);
        else
          WriteIdent(GetEnumName(Prop->EnumType, Integer(v)));
      } else if (Prop->Kind == tkSet) {
        WriteSet(Prop->EnumType, uint32_t(v));
      } else {
        String ident;
        if (Prop->Kind == tkInteger && IntToIdent(Prop->IntegerType, Integer(v), ident))
          WriteIdent(ident);
        else
          WriteInteger(v);
      }
      return;
    }
    case tkFloat: {
      double v = Prop->GetFloat(Instance);
      if (ancestor ? v == Prop->GetFloat(ancestor) : IsDefaultPropValue(Instance, Prop)) return;
      WritePropName(Prop->Name);
      if (Prop->FloatType == ftSingle)
        WriteSingle(float(v));
      else if (Prop->FloatType == ftCurr)
        WriteCurrency(Prop->GetOrd ? Prop->GetOrd(Instance) : Int64(std::llround(v * 10000.0)));
      else
        WriteFloat(v);
      return;
    }
    case tkVariant: {
      Variant v = std::any_cast<Variant>(Prop->GetVariant(Instance));
      if (ancestor) {
        Variant a = std::any_cast<Variant>(Prop->GetVariant(ancestor));
        if (v.VarType() == a.VarType()) {
          bool same = false;
          try {
            same = v == a;
          } catch (const Exception&) {
          }
          if (same) return;
        }
      } else if (v.IsEmpty()) {
        return;
      }
      WritePropName(Prop->Name);
      WriteVariant(v);
      return;
    }
    case tkString: {
      String v = Prop->GetStr(Instance);
      if (ancestor ? v == Prop->GetStr(ancestor) : v.empty()) return;
      WritePropName(Prop->Name);
      WriteString(v);
      return;
    }
    case tkMethod: {
      std::any v = Prop->GetMethod(Instance);
      String name = FindPublishedMethodName(FLookupRoot, Prop, v);
      if (ancestor) {
        String old = FindPublishedMethodName(FRootAncestor, Prop, Prop->GetMethod(ancestor));
        if (SameText(name, old)) return;
      } else if (name.empty()) {
        return;
      }
      WritePropName(Prop->Name);
      if (name.empty())
        WriteValue(vaNil);
      else
        WriteIdent(name);
      return;
    }
    case tkClass: {
      TObject* o = Prop->GetObj(Instance);
      TObject* ao = ancestor ? Prop->GetObj(ancestor) : nullptr;
      auto* comp = dynamic_cast<TComponent*>(o);
      if (!o) {
        if (ao) {
          WritePropName(Prop->Name);
          WriteValue(vaNil);
        }
        return;
      }
      if (comp && !comp->ComponentStyle().Contains(csSubComponent)) {
        String ref = ComponentReference(FLookupRoot, comp);
        if (ref.empty()) return;
        if (auto* ac = dynamic_cast<TComponent*>(ao))
          if (SameText(ComponentReference(FRootAncestor, ac), ref)) return;
        WritePropName(Prop->Name);
        WriteIdent(ref);
        return;
      }
      if (auto* coll = dynamic_cast<TCollection*>(o)) {
        // Against an ancestor, an unchanged collection is left out.
        if (auto* ac = dynamic_cast<TCollection*>(ao)) {
          auto image = [this](TCollection* c, TComponent* root) {
            TMemoryStream m;
            TWriter w(&m);
            w.FRoot = FRoot;
            w.FLookupRoot = root;
            w.WriteCollection(c);
            return String(static_cast<const char*>(m.Memory()), size_t(m.Size()));
          };
          if (image(coll, FLookupRoot) == image(ac, FRootAncestor)) return;
        }
        WritePropName(Prop->Name);
        WriteCollection(coll);
        return;
      }
      if (auto* strings = dynamic_cast<TStrings*>(o)) {
        auto* as = dynamic_cast<TStrings*>(ao);
        if (as ? strings->Equals(*as) : strings->Count() == 0) return;
        WritePropName(Prop->Name + ".Strings");
        WriteStringsValue(strings);
        return;
      }
      if (auto* nested = dynamic_cast<TPersistent*>(o)) {
        String oldPath = FPropPath;
        TPersistent* oldAncestor = FAncestor;
        FPropPath += Prop->Name + ".";
        FAncestor = dynamic_cast<TPersistent*>(ao);
        try {
          WriteProperties(nested);
        } catch (...) {
          FPropPath = oldPath;
          FAncestor = oldAncestor;
          throw;
        }
        FPropPath = oldPath;
        FAncestor = oldAncestor;
      }
      return;
    }
    default:
      return;
  }
}

void TWriter::WriteData(TComponent* Instance) {
  TFilerFlags flags;
  if (FAncestor) flags.Include(ffInherited);
  if (Instance->ComponentState().Contains(csInline)) flags.Include(ffInline);
  // Without flags a class name's length byte of 0xF0 or more would read as flags.
  if (flags.Empty() && std::strlen(Instance->ClassName()) >= 0xF0)
    throw EWriteError("Class name too long for the stream: " + String(Instance->ClassName()));
  WritePrefix(flags, 0);
  WriteStr(Instance->ClassName());
  WriteStr(Instance->Name());
  WriteProperties(Instance);
  WriteListEnd();
  if (!FIgnoreChildren) {
    TPersistent* oldAncestor = FAncestor;
    Instance->GetChildren(
        [this](TComponent* Child) {
          TPersistent* saved = FAncestor;
          FAncestor = nullptr;
          if (FRootAncestor && !Child->Name().empty())
            FAncestor = FRootAncestor->FindComponent(Child->Name());
          try {
            WriteComponent(Child);
          } catch (...) {
            FAncestor = saved;
            throw;
          }
          FAncestor = saved;
        },
        FRoot);
    FAncestor = oldAncestor;
  }
  WriteListEnd();
}

void TWriter::WriteComponent(TComponent* Component) {
  bool wasWriting = Component->ComponentState().Contains(csWriting);
  Component->IncludeState(csWriting);
  try {
    Component->WriteState(this);
  } catch (...) {
    if (!wasWriting) Component->ExcludeState(csWriting);
    throw;
  }
  if (!wasWriting) Component->ExcludeState(csWriting);
}

void TWriter::WriteRootComponent(TComponent* Root) { WriteDescendent(Root, nullptr); }

void TWriter::WriteDescendent(TComponent* Root, TComponent* AAncestor) {
  FRootAncestor = AAncestor;
  FAncestor = AAncestor;
  FRoot = Root;
  FLookupRoot = Root;
  WriteSignature();
  WriteComponent(Root);
}

// ---- stream-level operations --------------------------------------------------------------

void WriteComponent(TStream& Stream, TComponent* Instance) { WriteDescendent(Stream, Instance, nullptr); }

void WriteDescendent(TStream& Stream, TComponent* Instance, TComponent* Ancestor) {
  TWriter writer(&Stream);
  writer.WriteDescendent(Instance, Ancestor);
}

TComponent* ReadComponent(TStream& Stream, TComponent* Instance) {
  TReader reader(&Stream);
  return reader.ReadRootComponent(Instance);
}

String ComponentToText(TComponent* Instance) {
  TMemoryStream binary;
  WriteComponent(binary, Instance);
  binary.SetPosition(0);
  TStringStream text;
  ObjectBinaryToText(binary, text);
  return text.DataString();
}

TComponent* TextToComponent(const String& Text, TComponent* Instance) {
  TStringStream text(Text);
  TMemoryStream binary;
  ObjectTextToBinary(text, binary);
  binary.SetPosition(0);
  return ReadComponent(binary, Instance);
}

// ---- form resources -----------------------------------------------------------------------

namespace {

struct TResources {
  std::mutex Lock;
  std::map<String, String> Data;  // upper-case name -> text or binary form
};

TResources& Resources() {
  static TResources r;
  return r;
}

}  // namespace

void RegisterFormResource(const String& ResName, const String& Data) {
  TResources& r = Resources();
  std::lock_guard<std::mutex> lock(r.Lock);
  r.Data[UpperCase(ResName)] = Data;
}

void UnregisterFormResource(const String& ResName) {
  TResources& r = Resources();
  std::lock_guard<std::mutex> lock(r.Lock);
  r.Data.erase(UpperCase(ResName));
}

bool FindFormResource(const String& ResName, String* BinaryForm) {
  String data;
  {
    TResources& r = Resources();
    std::lock_guard<std::mutex> lock(r.Lock);
    auto it = r.Data.find(UpperCase(ResName));
    if (it == r.Data.end()) return false;
    data = it->second;
  }
  if (BinaryForm) {
    if (data.compare(0, 4, "TPF0") == 0) {
      *BinaryForm = data;
    } else {
      TStringStream text(data);
      TStringStream binary;
      ObjectTextToBinary(text, binary);
      *BinaryForm = binary.DataString();
    }
  }
  return true;
}

bool ReadComponentRes(const String& ResName, TComponent* Instance) {
  String binary;
  if (!FindFormResource(ResName, &binary)) return false;
  TStringStream stream(binary);
  ReadComponent(stream, Instance);
  return true;
}

bool InitInheritedComponent(TComponent* Instance, TClass RootAncestor) {
  std::vector<TClass> chain;
  for (TClass c = Instance->ClassType(); c && c != TComponent::StaticClass() && c != RootAncestor;
       c = c->Parent)
    chain.push_back(c);
  std::vector<TComponent*> loaded;
  std::vector<TComponent*>* outer = GlobalLoaded;
  GlobalLoaded = outer ? outer : &loaded;
  bool found = false;
  try {
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      if (ReadComponentRes((*it)->Name, Instance)) found = true;
  } catch (...) {
    for (TComponent* c : loaded) c->ExcludeState(csLoading);
    GlobalLoaded = outer;
    throw;
  }
  GlobalLoaded = outer;
  if (!outer)
    for (size_t i = 0; i < loaded.size(); ++i) loaded[i]->Loaded();
  return found;
}
