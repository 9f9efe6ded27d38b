#include "platform/classes/TypInfo.h"

#include <charconv>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/classes/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"

namespace bx_classes {

struct TTypeTable {
  std::vector<std::unique_ptr<TPropInfo>> Own;
  std::vector<PPropInfo> Props;  // inherited + own, in order
  std::vector<std::unique_ptr<TMethodInfo>> OwnMethods;
  std::vector<const TMethodInfo*> Methods;
};

TPropInfo& AddProp(void* table, TClass owner, const String& name) {
  auto* t = static_cast<TTypeTable*>(table);
  auto p = std::make_unique<TPropInfo>();
  p->Name = name;
  p->OwnerClass = owner;
  TPropInfo& ref = *p;
  t->Own.push_back(std::move(p));
  for (PPropInfo& existing : t->Props)
    if (SameText(existing->Name, name)) {
      existing = &ref;
      return ref;
    }
  t->Props.push_back(&ref);
  return ref;
}

String FloatText(double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  String s(buf, r.ptr);
  // Exponent as the platform writes it: "1E-6", "1.5E20".
  for (char& c : s)
    if (c == 'e') c = 'E';
  size_t e = s.find('E');
  if (e != String::npos && e + 1 < s.size() && s[e + 1] == '+') s.erase(e + 1, 1);
  return s;
}

Int64 RoundScaled(double value) {
  double v = value * 10000.0;
  if (!(std::fabs(v) < 9.2e18)) throw EPropertyError("Invalid property value");
  return Int64(std::llround(v));
}

void AddMethod(void* table, TMethodInfo info) {
  auto* t = static_cast<TTypeTable*>(table);
  auto m = std::make_unique<TMethodInfo>(std::move(info));
  const TMethodInfo* ref = m.get();
  t->OwnMethods.push_back(std::move(m));
  for (const TMethodInfo*& existing : t->Methods)
    if (SameText(existing->Name, ref->Name)) {
      existing = ref;
      return;
    }
  t->Methods.push_back(ref);
}

}  // namespace bx_classes

namespace {

using bx_classes::TTypeTable;

std::recursive_mutex& TableLock() {
  static std::recursive_mutex m;
  return m;
}

const TTypeTable& TableOf(TClass cls) {
  static std::map<TClass, std::unique_ptr<TTypeTable>> tables;
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  auto it = tables.find(cls);
  if (it != tables.end()) return *it->second;
  auto t = std::make_unique<TTypeTable>();
  if (cls->Parent) {
    const TTypeTable& parent = TableOf(cls->Parent);
    t->Props = parent.Props;
    t->Methods = parent.Methods;
  }
  if (cls->Publish) cls->Publish(t.get());
  const TTypeTable& ref = *t;
  tables.emplace(cls, std::move(t));
  return ref;
}

[[noreturn]] void UnknownProperty(const String& name) {
  throw EPropertyError("Property " + name + " does not exist");
}
[[noreturn]] void InvalidType(PPropInfo p) { throw EPropertyError("Invalid property type: " + p->Name); }
[[noreturn]] void ReadOnly(PPropInfo p) { throw EPropertyError("Property " + p->Name + " is read-only"); }

PPropInfo Need(const TObject* instance, const String& name) {
  if (!instance) throw EPropertyError("Property " + name + " does not exist");
  PPropInfo p = GetPropInfo(instance, name);
  if (!p) UnknownProperty(name);
  return p;
}

bool IsOrdinal(TTypeKind k) {
  return k == tkInteger || k == tkChar || k == tkEnumeration || k == tkSet || k == tkInt64;
}

bool ParseDouble(const String& text, double& v) {
  String s = Trim(text);
  if (s.empty()) return false;
  const char* b = s.data();
  if (*b == '+') ++b;
  auto r = std::from_chars(b, s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseInt(const String& text, Int64& v) {
  String s = Trim(text);
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = s.data() + s.size();
  bool neg = false;
  if (*b == '+' || *b == '-') {
    neg = *b == '-';
    ++b;
  }
  int base = 10;
  if (b < e && *b == '$') {
    base = 16;
    ++b;
  } else if (e - b > 2 && b[0] == '0' && (b[1] == 'x' || b[1] == 'X')) {
    base = 16;
    b += 2;
  }
  if (b == e) return false;
  UInt64 u = 0;
  auto r = std::from_chars(b, e, u, base);
  if (r.ec != std::errc() || r.ptr != e) return false;
  if (neg) {
    if (u > UInt64(INT64_MAX) + 1) return false;
    v = Int64(0 - u);
  } else {
    if (base == 10 && u > UInt64(INT64_MAX)) return false;
    v = Int64(u);
  }
  return true;
}

}  // namespace

namespace {

struct TIntegerConsts {
  std::mutex Lock;
  std::vector<std::pair<String, std::vector<TIdentMapEntry>>> Maps;
};

TIntegerConsts& IntegerConsts() {
  static TIntegerConsts c;
  return c;
}

}  // namespace

void RegisterIntegerConsts(const String& TypeName, std::vector<TIdentMapEntry> Map) {
  TIntegerConsts& c = IntegerConsts();
  std::lock_guard<std::mutex> lock(c.Lock);
  for (auto& m : c.Maps)
    if (SameText(m.first, TypeName)) {
      m.second = std::move(Map);
      return;
    }
  c.Maps.emplace_back(TypeName, std::move(Map));
}

bool IdentToInt(const String& TypeName, const String& Ident, Integer& Value) {
  TIntegerConsts& c = IntegerConsts();
  std::lock_guard<std::mutex> lock(c.Lock);
  for (auto& m : c.Maps) {
    if (!TypeName.empty() && !SameText(m.first, TypeName)) continue;
    for (const TIdentMapEntry& e : m.second)
      if (SameText(e.Name, Ident)) {
        Value = e.Value;
        return true;
      }
  }
  return false;
}

bool IntToIdent(const String& TypeName, Integer Value, String& Ident) {
  if (TypeName.empty()) return false;
  TIntegerConsts& c = IntegerConsts();
  std::lock_guard<std::mutex> lock(c.Lock);
  for (auto& m : c.Maps) {
    if (!SameText(m.first, TypeName)) continue;
    for (const TIdentMapEntry& e : m.second)
      if (e.Value == Value) {
        Ident = e.Name;
        return true;
      }
  }
  return false;
}

const TEnumInfo* BooleanTypeInfo() {
  static const TEnumInfo info{"Boolean", {"False", "True"}};
  return &info;
}

String GetEnumName(const TEnumInfo* Info, Integer Value) {
  if (!Info || Value < 0 || Value > Info->MaxValue()) return String();
  return Info->Names[size_t(Value)];
}

Integer GetEnumValue(const TEnumInfo* Info, const String& Name) {
  if (!Info) return -1;
  for (size_t i = 0; i < Info->Names.size(); ++i)
    if (SameText(Info->Names[i], Name)) return Integer(i);
  return -1;
}

String SetToString(const TEnumInfo* ElementInfo, uint32_t Bits, bool Brackets) {
  String r;
  for (Integer i = 0; i < 32; ++i)
    if (Bits & (uint32_t(1) << i)) {
      if (!r.empty()) r += ',';
      String n = GetEnumName(ElementInfo, i);
      r += n.empty() ? std::to_string(i) : n;
    }
  return Brackets ? "[" + r + "]" : r;
}

uint32_t StringToSet(const TEnumInfo* ElementInfo, const String& Value) {
  String s = Trim(Value);
  if (!s.empty() && s.front() == '[') {
    if (s.back() != ']') throw EPropertyError("Invalid property element: " + s);
    s = s.substr(1, s.size() - 2);
  }
  uint32_t bits = 0;
  size_t start = 0;
  while (start <= s.size()) {
    size_t comma = s.find(',', start);
    if (comma == String::npos) comma = s.size();
    String name = Trim(s.substr(start, comma - start));
    if (!name.empty()) {
      Integer v = GetEnumValue(ElementInfo, name);
      if (v < 0 || v >= 32) throw EPropertyError("Invalid property element: " + name);
      bits |= uint32_t(1) << v;
    }
    start = comma + 1;
  }
  return bits;
}

const std::vector<PPropInfo>& GetPropList(TClass AClass) { return TableOf(AClass).Props; }
const std::vector<PPropInfo>& GetPropList(const TObject* Instance) {
  return GetPropList(Instance->ClassType());
}

PPropInfo GetPropInfo(TClass AClass, const String& PropName) {
  if (!AClass) return nullptr;
  for (PPropInfo p : TableOf(AClass).Props)
    if (SameText(p->Name, PropName)) return p;
  return nullptr;
}
PPropInfo GetPropInfo(const TObject* Instance, const String& PropName) {
  return Instance ? GetPropInfo(Instance->ClassType(), PropName) : nullptr;
}
bool IsPublishedProp(TClass AClass, const String& PropName) {
  return GetPropInfo(AClass, PropName) != nullptr;
}
bool IsPublishedProp(const TObject* Instance, const String& PropName) {
  return GetPropInfo(Instance, PropName) != nullptr;
}
bool PropIsType(const TObject* Instance, const String& PropName, TTypeKind Kind) {
  return Need(Instance, PropName)->Kind == Kind;
}
TTypeKind PropType(const TObject* Instance, const String& PropName) {
  return Need(Instance, PropName)->Kind;
}

Int64 GetOrdProp(const TObject* Instance, PPropInfo Prop) {
  if (!IsOrdinal(Prop->Kind) || !Prop->GetOrd) InvalidType(Prop);
  return Prop->GetOrd(Instance);
}
Int64 GetOrdProp(const TObject* Instance, const String& PropName) {
  return GetOrdProp(Instance, Need(Instance, PropName));
}
void SetOrdProp(TObject* Instance, PPropInfo Prop, Int64 Value) {
  if (!IsOrdinal(Prop->Kind)) InvalidType(Prop);
  if (!Prop->SetOrd) ReadOnly(Prop);
  Prop->SetOrd(Instance, Value);
}
void SetOrdProp(TObject* Instance, const String& PropName, Int64 Value) {
  SetOrdProp(Instance, Need(Instance, PropName), Value);
}

String GetEnumProp(const TObject* Instance, const String& PropName) {
  PPropInfo p = Need(Instance, PropName);
  if (p->Kind != tkEnumeration) InvalidType(p);
  return GetEnumName(p->EnumType, Integer(p->GetOrd(Instance)));
}
void SetEnumProp(TObject* Instance, const String& PropName, const String& Value) {
  PPropInfo p = Need(Instance, PropName);
  if (p->Kind != tkEnumeration) InvalidType(p);
  Integer v = GetEnumValue(p->EnumType, Trim(Value));
  if (v < 0) throw EPropertyError("Invalid property element: " + Value);
  SetOrdProp(Instance, p, v);
}
String GetSetProp(const TObject* Instance, const String& PropName, bool Brackets) {
  PPropInfo p = Need(Instance, PropName);
  if (p->Kind != tkSet) InvalidType(p);
  return SetToString(p->EnumType, uint32_t(p->GetOrd(Instance)), Brackets);
}
void SetSetProp(TObject* Instance, const String& PropName, const String& Value) {
  PPropInfo p = Need(Instance, PropName);
  if (p->Kind != tkSet) InvalidType(p);
  SetOrdProp(Instance, p, StringToSet(p->EnumType, Value));
}

String GetStrProp(const TObject* Instance, PPropInfo Prop) {
  if (Prop->Kind != tkString || !Prop->GetStr) InvalidType(Prop);
  return Prop->GetStr(Instance);
}
String GetStrProp(const TObject* Instance, const String& PropName) {
  return GetStrProp(Instance, Need(Instance, PropName));
}
void SetStrProp(TObject* Instance, PPropInfo Prop, const String& Value) {
  if (Prop->Kind != tkString) InvalidType(Prop);
  if (!Prop->SetStr) ReadOnly(Prop);
  Prop->SetStr(Instance, Value);
}
void SetStrProp(TObject* Instance, const String& PropName, const String& Value) {
  SetStrProp(Instance, Need(Instance, PropName), Value);
}

double GetFloatProp(const TObject* Instance, PPropInfo Prop) {
  if (Prop->Kind != tkFloat || !Prop->GetFloat) InvalidType(Prop);
  return Prop->GetFloat(Instance);
}
double GetFloatProp(const TObject* Instance, const String& PropName) {
  return GetFloatProp(Instance, Need(Instance, PropName));
}
void SetFloatProp(TObject* Instance, PPropInfo Prop, double Value) {
  if (Prop->Kind != tkFloat) InvalidType(Prop);
  if (!Prop->SetFloat) ReadOnly(Prop);
  Prop->SetFloat(Instance, Value);
}
void SetFloatProp(TObject* Instance, const String& PropName, double Value) {
  SetFloatProp(Instance, Need(Instance, PropName), Value);
}

Int64 GetInt64Prop(const TObject* Instance, const String& PropName) {
  return GetOrdProp(Instance, PropName);
}
void SetInt64Prop(TObject* Instance, const String& PropName, Int64 Value) {
  SetOrdProp(Instance, PropName, Value);
}

TObject* GetObjectProp(const TObject* Instance, PPropInfo Prop, TClass MinClass) {
  if (Prop->Kind != tkClass || !Prop->GetObj) InvalidType(Prop);
  TObject* o = Prop->GetObj(Instance);
  if (o && MinClass && !o->InheritsFrom(MinClass)) return nullptr;
  return o;
}
TObject* GetObjectProp(const TObject* Instance, const String& PropName, TClass MinClass) {
  return GetObjectProp(Instance, Need(Instance, PropName), MinClass);
}
void SetObjectProp(TObject* Instance, PPropInfo Prop, TObject* Value) {
  if (Prop->Kind != tkClass) InvalidType(Prop);
  if (!Prop->SetObj) ReadOnly(Prop);
  if (Value && Prop->PropClass && !Value->InheritsFrom(Prop->PropClass))
    throw EPropertyError("Invalid property value");
  Prop->SetObj(Instance, Value);
}
void SetObjectProp(TObject* Instance, const String& PropName, TObject* Value) {
  SetObjectProp(Instance, Need(Instance, PropName), Value);
}

Variant GetVariantProp(const TObject* Instance, const String& PropName) {
  PPropInfo p = Need(Instance, PropName);
  if (p->Kind != tkVariant || !p->GetVariant) InvalidType(p);
  return std::any_cast<Variant>(p->GetVariant(Instance));
}

void SetVariantProp(TObject* Instance, const String& PropName, const Variant& Value) {
  PPropInfo p = Need(Instance, PropName);
  if (p->Kind != tkVariant) InvalidType(p);
  if (!p->SetVariant) ReadOnly(p);
  p->SetVariant(Instance, std::any(Value));
}

std::any GetMethodProp(const TObject* Instance, const String& PropName) {
  PPropInfo p = Need(Instance, PropName);
  if (p->Kind != tkMethod || !p->GetMethod) InvalidType(p);
  return p->GetMethod(Instance);
}
void SetMethodProp(TObject* Instance, const String& PropName, const std::any& Value) {
  PPropInfo p = Need(Instance, PropName);
  if (p->Kind != tkMethod) InvalidType(p);
  if (!p->SetMethod) ReadOnly(p);
  if (Value.has_value() && Value.type() != *p->MethodType)
    throw EPropertyError("Invalid property value");
  p->SetMethod(Instance, Value);
}

String GetPropValue(const TObject* Instance, const String& PropName) {
  PPropInfo p = Need(Instance, PropName);
  switch (p->Kind) {
    case tkInteger:
    case tkInt64:
      return std::to_string(GetOrdProp(Instance, p));
    case tkChar: {
      return Utf8Encode(char32_t(GetOrdProp(Instance, p)));
    }
    case tkEnumeration:
      return GetEnumName(p->EnumType, Integer(GetOrdProp(Instance, p)));
    case tkSet:
      return SetToString(p->EnumType, uint32_t(GetOrdProp(Instance, p)), true);
    case tkFloat:
      return bx_classes::FloatText(GetFloatProp(Instance, p));
    case tkString:
      return GetStrProp(Instance, p);
    case tkVariant: {
      Variant v = GetVariantProp(Instance, PropName);
      return v.IsNull() || v.IsEmpty() ? String() : v.AsString();
    }
    case tkClass: {
      TObject* o = GetObjectProp(Instance, p);
      auto* c = dynamic_cast<TComponent*>(o);
      return c ? c->Name() : String();
    }
    case tkMethod: {
      std::any m = p->GetMethod(Instance);
      // The handler's name when some owner up the chain publishes it.
      const auto* c = dynamic_cast<const TComponent*>(Instance);
      for (; c; c = c->Owner()) {
        String n = FindPublishedMethodName(c, p, m);
        if (!n.empty()) return n;
      }
      return String();
    }
    default:
      InvalidType(p);
  }
}

Variant GetPropValue(const TObject* Instance, const String& PropName, bool PreferStrings) {
  PPropInfo p = Need(Instance, PropName);
  switch (p->Kind) {
    case tkInteger:
      return Variant(Integer(GetOrdProp(Instance, p)));
    case tkInt64:
      return Variant(static_cast<long long>(GetOrdProp(Instance, p)));
    case tkEnumeration:
      if (p->EnumType == BooleanTypeInfo()) return Variant(GetOrdProp(Instance, p) != 0);
      if (PreferStrings) return Variant(GetEnumName(p->EnumType, Integer(GetOrdProp(Instance, p))));
      return Variant(Integer(GetOrdProp(Instance, p)));
    case tkSet:
      if (PreferStrings) return Variant(SetToString(p->EnumType, uint32_t(GetOrdProp(Instance, p)), false));
      return Variant(Integer(GetOrdProp(Instance, p)));
    case tkChar:
    case tkString:
      return Variant(GetPropValue(Instance, PropName));
    case tkFloat:
      if (p->FloatType == ftCurr) return Variant(Currency::FromRaw(GetOrdProp(Instance, p)));
      return Variant(GetFloatProp(Instance, p));
    case tkVariant:
      return GetVariantProp(Instance, PropName);
    default:
      InvalidType(p);
  }
}

void SetPropValue(TObject* Instance, const String& PropName, const String& Value) {
  PPropInfo p = Need(Instance, PropName);
  switch (p->Kind) {
    case tkInteger:
    case tkInt64: {
      Int64 v = 0;
      Integer named = 0;
      if (p->Kind == tkInteger && IdentToInt(p->IntegerType, Trim(Value), named)) {
        v = named;
      } else if (!ParseInt(Value, v)) {
        double d = 0;
        if (!ParseDouble(Value, d) || d != std::trunc(d) || std::fabs(d) > 9.2e18)
          throw EPropertyError("Invalid property value");
        v = Int64(d);
      }
      if (p->Kind == tkInteger && (v < INT32_MIN || v > INT32_MAX))
        throw EPropertyError("Invalid property value");
      SetOrdProp(Instance, p, v);
      return;
    }
    case tkChar: {
      if (Value.empty()) {
        SetOrdProp(Instance, p, 0);
        return;
      }
      size_t pos = 0;
      const char32_t c = Utf8Decode(Value, pos);
      // Malformed UTF-8 decodes to a lone low surrogate, which is no character.
      if (c >= 0xD800 && c <= 0xDFFF) throw EPropertyError("Invalid property value");
      SetOrdProp(Instance, p, Int64(c));
      return;
    }
    case tkEnumeration: {
      Integer v = GetEnumValue(p->EnumType, Trim(Value));
      if (v < 0) {
        Int64 iv = 0;
        if (!ParseInt(Value, iv) || iv < 0 || iv > p->EnumType->MaxValue())
          throw EPropertyError("Invalid property value");
        v = Integer(iv);
      }
      SetOrdProp(Instance, p, v);
      return;
    }
    case tkSet:
      SetOrdProp(Instance, p, StringToSet(p->EnumType, Value));
      return;
    case tkFloat: {
      double d = 0;
      if (!ParseDouble(Value, d)) throw EPropertyError("Invalid property value");
      SetFloatProp(Instance, p, d);
      return;
    }
    case tkString:
      SetStrProp(Instance, p, Value);
      return;
    case tkVariant:
      SetVariantProp(Instance, PropName, Variant(Value));
      return;
    default:
      InvalidType(p);
  }
}

bool IsStoredProp(const TObject* Instance, PPropInfo Prop) {
  if (!Prop->StoredConst) return false;
  if (Prop->StoredFn) return Prop->StoredFn(Instance);
  return true;
}

bool IsDefaultPropValue(const TObject* Instance, PPropInfo Prop) {
  switch (Prop->Kind) {
    case tkInteger:
    case tkChar:
    case tkEnumeration:
    case tkSet:
    case tkInt64:
      return Prop->HasDefault && Prop->GetOrd(Instance) == Prop->Default;
    case tkFloat:
      return Prop->GetFloat(Instance) == 0;
    case tkString:
      return Prop->GetStr(Instance).empty();
    case tkClass:
      return Prop->GetObj(Instance) == nullptr;
    case tkMethod:
      return !Prop->MethodAssigned(Prop->GetMethod(Instance));
    case tkVariant:
      return std::any_cast<Variant>(Prop->GetVariant(Instance)).IsEmpty();
    default:
      return false;
  }
}

const TMethodInfo* FindPublishedMethod(TClass AClass, const String& Name) {
  if (!AClass || Name.empty()) return nullptr;
  for (const TMethodInfo* m : TableOf(AClass).Methods)
    if (SameText(m->Name, Name)) return m;
  return nullptr;
}

String FindPublishedMethodName(const TObject* Root, PPropInfo Prop, const std::any& Value) {
  if (!Root || !Prop || Prop->Kind != tkMethod || !Prop->MethodAssigned(Value)) return String();
  for (const TMethodInfo* m : TableOf(Root->ClassType()).Methods) {
    if (*m->Type != *Prop->MethodType) continue;
    if (Prop->MethodEquals(m->Bind(const_cast<TObject*>(Root)), Value)) return m->Name;
  }
  return String();
}
