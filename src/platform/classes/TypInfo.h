#pragma once
// Published properties: the per-class property table and run-time access by name.
//
// A class publishes its properties in a static function (public, declared in the class body,
// defined in its source file):
//
//   class TMyButton : public TComponent {
//     BX_CLASS(TMyButton, TComponent)
//   public:
//     static void PublishProperties(TPublisher<TMyButton>& P);
//     ...
//   };
//
//   void TMyButton::PublishProperties(TPublisher<TMyButton>& P) {
//     P.Property("Caption", &TMyButton::GetCaption, &TMyButton::SetCaption);
//     P.Property("Width", &TMyButton::GetWidth, &TMyButton::SetWidth).Default(75);
//     P.Property("Kind", &TMyButton::GetKind, &TMyButton::SetKind).Default(bkCustom);
//     P.Property("Font", &TMyButton::GetFont, &TMyButton::SetFont);    // TFont* (class)
//     P.Property("OnClick", &TMyButton::GetOnClick, &TMyButton::SetOnClick);  // an Event
//     P.Field("OnDblClick", &TMyButton::OnDblClick);  // a data member, read and written in place
//     P.Property("Visible", &TMyButton::IsVisible, &TMyButton::SetVisible).Default(true)
//         .Stored(&TMyButton::IsVisibleStored);
//     P.Method("ButtonClick", &TMyButton::ButtonClick);  // handler a form resource can name
//   }
//
// The table is built on first use, after the parent class's table (inherited properties come
// first; publishing a name again replaces the inherited entry in place, e.g. with another
// default). Getters may be member functions (const or not), data members or callables
// taking `const T&`; setters member functions, data members, callables taking `(T&, V)` or
// nullptr (read-only). The property kind follows the value type: integers (tkInteger, or
// tkInt64 for 64-bit), bool and enumerations (tkEnumeration; enumerations need their names,
// see BX_ENUM_NAMES), char (tkChar), TSet<E> (tkSet), float/double/long double (tkFloat),
// String (tkString), pointers to TObject descendants (tkClass), Event<...> (tkMethod).
//
// Defaults and the stored rule decide what the component writer stores: an ordinal property
// is stored unless it has a default and equals it; a float unless it is 0; a string unless it
// is empty; a variant unless it is Empty; `Stored(false)` or a stored function can suppress it.

#include <any>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/classes/Sets.h"
#include "platform/rtl/Events.h"
#include "platform/rtl/System.h"

class Variant;   // platform/rtl/Variants.h
class Currency;  // platform/rtl/Currency.h

enum TTypeKind {
  tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass, tkMethod,
  tkWChar, tkLString, tkWString, tkVariant, tkArray, tkRecord, tkInterface, tkInt64,
  tkDynArray, tkUString
};
enum TFloatType { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

// The names of an enumeration's values 0, 1, 2 ...
struct TEnumInfo {
  const char* TypeName;
  std::vector<String> Names;
  Integer MaxValue() const { return Integer(Names.size()) - 1; }
};

// Gives an enumeration its names; write it at namespace scope after the enumeration:
//   enum TAlign { alNone, alTop, alBottom };
//   BX_ENUM_NAMES(TAlign, "alNone", "alTop", "alBottom")
#define BX_ENUM_NAMES(E, ...)                              \
  inline const TEnumInfo* BxEnumInfo(E*) {                 \
    static const TEnumInfo info{#E, {__VA_ARGS__}};        \
    return &info;                                          \
  }

const TEnumInfo* BooleanTypeInfo();  // "False", "True"

template <class E>
const TEnumInfo* EnumTypeInfo() {
  if constexpr (std::is_same_v<E, bool>)
    return BooleanTypeInfo();
  else
    return BxEnumInfo(static_cast<E*>(nullptr));
}

// The name of a value ("" outside the range) and the value of a name (case-insensitive; -1
// when no value has that name).
String GetEnumName(const TEnumInfo* Info, Integer Value);
Integer GetEnumValue(const TEnumInfo* Info, const String& Name);
// Sets as text: "a,b" or, with brackets, "[a,b]"; StringToSet accepts either with blanks and
// raises EPropertyError ("Invalid property element: %s") for an unknown name.
String SetToString(const TEnumInfo* ElementInfo, uint32_t Bits, bool Brackets = false);
uint32_t StringToSet(const TEnumInfo* ElementInfo, const String& Value);

// Named integer constants of an integer type (colours "clBtnFace", cursors "crHandPoint",
// char sets "DEFAULT_CHARSET"): streams write such values as identifiers and read them back.
struct TIdentMapEntry {
  Integer Value;
  const char* Name;
};
// Registers (or replaces) the names of an integer type, e.g. "TColor".
void RegisterIntegerConsts(const String& TypeName, std::vector<TIdentMapEntry> Map);
// Case-insensitive; TypeName "" searches every registered type. False when unknown.
bool IdentToInt(const String& TypeName, const String& Ident, Integer& Value);
bool IntToIdent(const String& TypeName, Integer Value, String& Ident);

// One published property.
struct TPropInfo {
  String Name;
  TTypeKind Kind = tkUnknown;
  TFloatType FloatType = ftDouble;
  const TEnumInfo* EnumType = nullptr;       // enumeration; element type of a set
  TClass PropClass = nullptr;                // tkClass: the declared class
  TClass OwnerClass = nullptr;               // the class that published it
  String IntegerType;                        // tkInteger: named constants (RegisterIntegerConsts)
  const std::type_info* MethodType = nullptr;  // tkMethod: typeid of the Event type
  bool HasDefault = false;
  Int64 Default = 0;                         // ordinal default (sets: the bits)
  bool StoredConst = true;                   // Stored(false) makes it false
  std::function<bool(const TObject*)> StoredFn;  // stored function, when given

  // Accessors by kind (only those of the property's kind are set).
  std::function<Int64(const TObject*)> GetOrd;  // integer, char, enumeration, set, int64
  std::function<void(TObject*, Int64)> SetOrd;
  std::function<double(const TObject*)> GetFloat;
  std::function<void(TObject*, double)> SetFloat;
  std::function<String(const TObject*)> GetStr;
  std::function<void(TObject*, const String&)> SetStr;
  std::function<TObject*(const TObject*)> GetObj;
  std::function<void(TObject*, TObject*)> SetObj;
  std::function<std::any(const TObject*)> GetMethod;  // holds the Event
  std::function<void(TObject*, const std::any&)> SetMethod;
  std::function<std::any(const TObject*)> GetVariant;  // holds a Variant
  std::function<void(TObject*, const std::any&)> SetVariant;
  bool (*MethodEquals)(const std::any&, const std::any&) = nullptr;
  bool (*MethodAssigned)(const std::any&) = nullptr;

  bool Writable() const {
    return SetOrd || SetFloat || SetStr || SetObj || SetMethod || SetVariant;
  }
};
using PPropInfo = const TPropInfo*;

// A published method: a handler that form resources name, bound to an instance on demand.
struct TMethodInfo {
  String Name;
  const std::type_info* Type = nullptr;  // typeid of the Event it makes
  std::function<std::any(TObject*)> Bind;
};

namespace bx_classes {
struct TTypeTable;
TPropInfo& AddProp(void* table, TClass owner, const String& name);
Int64 RoundScaled(double value);  // value * 10000, rounded (currency)
// The shortest text that reads back as v, exponent as "1E-6"; "NAN", "INF", "-INF".
String FloatText(double v);
void AddMethod(void* table, TMethodInfo info);

template <class T>
struct IsEvent : std::false_type {};
template <class Sig>
struct IsEvent<Event<Sig>> : std::true_type {};
template <class T>
struct IsTSet : std::false_type {};
template <class E>
struct IsTSet<TSet<E>> : std::true_type {
  using Element = E;
};

template <class T, class G>
decltype(auto) InvokeGet(const G& g, const T& o) {
  if constexpr (std::is_member_function_pointer_v<G>)
    return (const_cast<T&>(o).*g)();
  else if constexpr (std::is_member_object_pointer_v<G>)
    return (o.*g);
  else
    return g(o);
}
template <class T, class V, class S>
void InvokeSet(const S& s, T& o, V&& v) {
  if constexpr (std::is_member_function_pointer_v<S>)
    (o.*s)(std::forward<V>(v));
  else if constexpr (std::is_member_object_pointer_v<S>)
    o.*s = std::forward<V>(v);
  else
    s(o, std::forward<V>(v));
}
}  // namespace bx_classes

// Fine-tunes a property just published.
class TPropBuilder {
public:
  explicit TPropBuilder(TPropInfo& p) : FProp(p) {}
  template <class V>
  TPropBuilder& Default(V value) {
    FProp.HasDefault = true;
    if constexpr (bx_classes::IsTSet<V>::value)
      FProp.Default = Int64(value.Bits());
    else
      FProp.Default = Int64(value);
    return *this;
  }
  TPropBuilder& NoDefault() {
    FProp.HasDefault = false;
    return *this;
  }
  TPropBuilder& Stored(bool value) {
    FProp.StoredConst = value;
    FProp.StoredFn = nullptr;
    return *this;
  }
  // A stored function: a member function of the publishing class (const or not) or a
  // callable taking the instance.
  template <class C, class R>
  TPropBuilder& Stored(R (C::*fn)() const) {
    return StoredFunction([fn](const TObject* o) { return bool((static_cast<const C*>(o)->*fn)()); });
  }
  template <class C, class R>
  TPropBuilder& Stored(R (C::*fn)()) {
    return StoredFunction([fn](const TObject* o) {
      return bool((const_cast<C*>(static_cast<const C*>(o))->*fn)());
    });
  }
  TPropBuilder& StoredFunction(std::function<bool(const TObject*)> fn) {
    FProp.StoredConst = true;
    FProp.StoredFn = std::move(fn);
    return *this;
  }
  // The integer type whose named constants the value is written with (e.g. "TColor").
  TPropBuilder& IntegerType(const String& TypeName) {
    FProp.IntegerType = TypeName;
    return *this;
  }
  TPropBuilder& FloatType(TFloatType t) {
    FProp.FloatType = t;
    return *this;
  }
  TPropInfo& Info() { return FProp; }

private:
  TPropInfo& FProp;
};

template <class T>
class TPublisher {
public:
  explicit TPublisher(void* table) : FTable(table) {}

  template <class G, class S>
  TPropBuilder Property(const String& name, G getter, S setter) {
    using V = std::remove_cvref_t<decltype(bx_classes::InvokeGet(getter, std::declval<const T&>()))>;
    TPropInfo& p = bx_classes::AddProp(FTable, T::StaticClass(), name);
    constexpr bool ro = std::is_same_v<S, std::nullptr_t>;
    auto get = [getter](const TObject* o) -> V {
      return bx_classes::InvokeGet(getter, *static_cast<const T*>(o));
    };
    auto set = [setter](TObject* o, V v) {
      if constexpr (ro)
        (void)setter;  // a read-only property has none; the writers below are not made
      else
        bx_classes::InvokeSet(setter, *static_cast<T*>(o), std::move(v));
    };
    if constexpr (std::is_same_v<V, bool> || std::is_enum_v<V>) {
      p.Kind = tkEnumeration;
      p.EnumType = EnumTypeInfo<V>();
      p.GetOrd = [get](const TObject* o) { return Int64(get(o)); };
      if constexpr (!ro) p.SetOrd = [set](TObject* o, Int64 v) { set(o, static_cast<V>(v)); };
    } else if constexpr (std::is_same_v<V, char> || std::is_same_v<V, char32_t>) {
      p.Kind = tkChar;
      p.GetOrd = [get](const TObject* o) { return Int64(get(o)); };
      if constexpr (!ro) p.SetOrd = [set](TObject* o, Int64 v) { set(o, static_cast<V>(v)); };
    } else if constexpr (std::is_integral_v<V>) {
      p.Kind = sizeof(V) > 4 || (sizeof(V) == 4 && std::is_unsigned_v<V>) ? tkInt64 : tkInteger;
      p.GetOrd = [get](const TObject* o) { return Int64(get(o)); };
      if constexpr (!ro) p.SetOrd = [set](TObject* o, Int64 v) { set(o, static_cast<V>(v)); };
    } else if constexpr (bx_classes::IsTSet<V>::value) {
      p.Kind = tkSet;
      p.EnumType = EnumTypeInfo<typename bx_classes::IsTSet<V>::Element>();
      p.GetOrd = [get](const TObject* o) { return Int64(get(o).Bits()); };
      if constexpr (!ro)
        p.SetOrd = [set](TObject* o, Int64 v) { set(o, V::FromBits(uint32_t(v))); };
    } else if constexpr (std::is_same_v<V, Currency>) {
      // Currency: a float property of type ftCurr; GetOrd/SetOrd carry the exact scaled value.
      p.Kind = tkFloat;
      p.FloatType = ftCurr;
      p.GetFloat = [get](const TObject* o) { return get(o).ToDouble(); };
      p.GetOrd = [get](const TObject* o) { return Int64(get(o).Raw()); };
      if constexpr (!ro) {
        p.SetFloat = [set](TObject* o, double v) { set(o, V::FromRaw(bx_classes::RoundScaled(v))); };
        p.SetOrd = [set](TObject* o, Int64 v) { set(o, V::FromRaw(v)); };
      }
    } else if constexpr (std::is_same_v<V, Variant>) {
      p.Kind = tkVariant;
      p.GetVariant = [get](const TObject* o) { return std::any(V(get(o))); };
      if constexpr (!ro)
        p.SetVariant = [set](TObject* o, const std::any& v) { set(o, std::any_cast<const V&>(v)); };
    } else if constexpr (std::is_floating_point_v<V>) {
      p.Kind = tkFloat;
      p.FloatType = sizeof(V) == 4 ? ftSingle : sizeof(V) == 8 ? ftDouble : ftExtended;
      p.GetFloat = [get](const TObject* o) { return double(get(o)); };
      if constexpr (!ro) p.SetFloat = [set](TObject* o, double v) { set(o, static_cast<V>(v)); };
    } else if constexpr (std::is_same_v<V, String>) {
      p.Kind = tkString;
      p.GetStr = [get](const TObject* o) { return String(get(o)); };
      if constexpr (!ro) p.SetStr = [set](TObject* o, const String& v) { set(o, v); };
    } else if constexpr (std::is_pointer_v<V> &&
                         std::is_base_of_v<TObject, std::remove_cv_t<std::remove_pointer_t<V>>>) {
      using C = std::remove_cv_t<std::remove_pointer_t<V>>;
      p.Kind = tkClass;
      p.PropClass = C::StaticClass();
      p.GetObj = [get](const TObject* o) -> TObject* { return const_cast<C*>(get(o)); };
      if constexpr (!ro)
        p.SetObj = [set](TObject* o, TObject* v) { set(o, dynamic_cast<C*>(v)); };
    } else if constexpr (bx_classes::IsEvent<V>::value) {
      p.Kind = tkMethod;
      p.MethodType = &typeid(V);
      p.GetMethod = [get](const TObject* o) { return std::any(V(get(o))); };
      if constexpr (!ro)
        p.SetMethod = [set](TObject* o, const std::any& v) {
          if (!v.has_value())
            set(o, V());
          else
            set(o, std::any_cast<V>(v));
        };
      p.MethodEquals = [](const std::any& a, const std::any& b) {
        const V* x = std::any_cast<V>(&a);
        const V* y = std::any_cast<V>(&b);
        if (!x || !y) return !a.has_value() && !b.has_value();
        return *x == *y;
      };
      p.MethodAssigned = [](const std::any& a) {
        const V* x = std::any_cast<V>(&a);
        return x && x->Assigned();
      };
    } else {
      static_assert(sizeof(V) == 0, "unsupported published property type");
    }
    return TPropBuilder(p);
  }

  // A property kept in a data member of T or of a base (events mostly are): the member is
  // both its getter and its setter.
  template <class C, class V>
    requires std::is_member_object_pointer_v<V C::*>
  TPropBuilder Field(const String& name, V C::*member) {
    return Property(name, member, member);
  }

  // Read-only property.
  template <class G>
  TPropBuilder Property(const String& name, G getter) {
    return Property(name, getter, nullptr);
  }

  // A published method (event handler) of T that form resources can name.
  template <class R, class... A>
  void Method(const String& name, R (T::*method)(A...)) {
    TMethodInfo info;
    info.Name = name;
    info.Type = &typeid(Event<R(A...)>);
    info.Bind = [method](TObject* o) {
      return std::any(Event<R(A...)>(static_cast<T*>(o), method));
    };
    bx_classes::AddMethod(FTable, std::move(info));
  }

private:
  void* FTable;
};

// ---- run-time access ----------------------------------------------------------------------

// Published properties of a class (inherited first, in publishing order).
const std::vector<PPropInfo>& GetPropList(TClass AClass);
const std::vector<PPropInfo>& GetPropList(const TObject* Instance);
// Case-insensitive; null when there is no such property.
PPropInfo GetPropInfo(TClass AClass, const String& PropName);
PPropInfo GetPropInfo(const TObject* Instance, const String& PropName);
bool IsPublishedProp(TClass AClass, const String& PropName);
bool IsPublishedProp(const TObject* Instance, const String& PropName);
bool PropIsType(const TObject* Instance, const String& PropName, TTypeKind Kind);
// Raises EPropertyError ("Property %s does not exist") for an unknown name.
TTypeKind PropType(const TObject* Instance, const String& PropName);

// Typed access. Each raises EPropertyError for an unknown name ("Property %s does not
// exist"), a property of another kind ("Invalid property type: %s") or writing a read-only
// one ("Property %s is read-only").
Int64 GetOrdProp(const TObject* Instance, PPropInfo Prop);
Int64 GetOrdProp(const TObject* Instance, const String& PropName);
void SetOrdProp(TObject* Instance, PPropInfo Prop, Int64 Value);
void SetOrdProp(TObject* Instance, const String& PropName, Int64 Value);
String GetEnumProp(const TObject* Instance, const String& PropName);
void SetEnumProp(TObject* Instance, const String& PropName, const String& Value);
String GetSetProp(const TObject* Instance, const String& PropName, bool Brackets = false);
void SetSetProp(TObject* Instance, const String& PropName, const String& Value);
String GetStrProp(const TObject* Instance, PPropInfo Prop);
String GetStrProp(const TObject* Instance, const String& PropName);
void SetStrProp(TObject* Instance, PPropInfo Prop, const String& Value);
void SetStrProp(TObject* Instance, const String& PropName, const String& Value);
double GetFloatProp(const TObject* Instance, PPropInfo Prop);
double GetFloatProp(const TObject* Instance, const String& PropName);
void SetFloatProp(TObject* Instance, PPropInfo Prop, double Value);
void SetFloatProp(TObject* Instance, const String& PropName, double Value);
Int64 GetInt64Prop(const TObject* Instance, const String& PropName);
void SetInt64Prop(TObject* Instance, const String& PropName, Int64 Value);
// MinClass: when given, a value that is not of that class gives null.
TObject* GetObjectProp(const TObject* Instance, PPropInfo Prop, TClass MinClass = nullptr);
TObject* GetObjectProp(const TObject* Instance, const String& PropName, TClass MinClass = nullptr);
// Raises EPropertyError ("Invalid property value") when Value is not of the declared class.
void SetObjectProp(TObject* Instance, PPropInfo Prop, TObject* Value);
void SetObjectProp(TObject* Instance, const String& PropName, TObject* Value);
// Variant properties (include platform/rtl/Variants.h to use the values).
Variant GetVariantProp(const TObject* Instance, const String& PropName);
void SetVariantProp(TObject* Instance, const String& PropName, const Variant& Value);
std::any GetMethodProp(const TObject* Instance, const String& PropName);
void SetMethodProp(TObject* Instance, const String& PropName, const std::any& Value);

// Any property as text and back: integers in decimal (setting also takes the names of the
// property's integer type), enumerations by name, sets as
// "[a,b]", floats with "." and up to 17 significant digits, strings as they are, chars as
// the character, objects as their component name (or ""), methods as their handler's name
// when the instance's owner chain publishes it. Setting parses the same forms; class and
// method properties cannot be set from text (EPropertyError).
String GetPropValue(const TObject* Instance, const String& PropName);
void SetPropValue(TObject* Instance, const String& PropName, const String& Value);
// Any property as a variant of its kind: integers as Integer (Int64 for 64-bit), booleans as
// Boolean, other enumerations and sets by name when PreferStrings (else their ordinal), floats
// as Double (currency as Currency), strings and variants as they are. Raises EPropertyError for
// an unknown name and for class and method properties.
Variant GetPropValue(const TObject* Instance, const String& PropName, bool PreferStrings);

// Stored rule and default check used by the writer.
bool IsStoredProp(const TObject* Instance, PPropInfo Prop);
bool IsDefaultPropValue(const TObject* Instance, PPropInfo Prop);

// Published methods (inherited included); null when absent.
const TMethodInfo* FindPublishedMethod(TClass AClass, const String& Name);
// The name of the published method of Root that Value (an Event held in a std::any) calls
// on Root; "" when it is none of them.
String FindPublishedMethodName(const TObject* Root, PPropInfo Prop, const std::any& Value);
