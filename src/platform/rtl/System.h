#pragma once
// Basic types of the run-time: the integer kinds by their platform names, text, and the root
// object class that every class of the system derives from, with its class information.

#include <cstdint>
#include <string>
#include <type_traits>

using Integer = int32_t;
using Cardinal = uint32_t;
using LongInt = int32_t;
using LongWord = uint32_t;
using Smallint = int16_t;
using ShortInt = int8_t;
using Byte = uint8_t;
using Word = uint16_t;
using Int64 = int64_t;
using UInt64 = uint64_t;
using NativeInt = intptr_t;
using NativeUInt = uintptr_t;
using Extended = long double;

// All text is UTF-8. Where the system counts characters it counts code points.
using String = std::string;

// A x B / C with a 64-bit product, rounded half away from zero; -1 when C is 0 or the result
// does not fit in 32 bits (the classic platform's MulDiv).
Integer MulDiv(Integer A, Integer B, Integer C);

class TObject;
struct TClassInfo;
// The object model's property publisher (platform/classes/TypInfo.h).
template <class T>
class TPublisher;

// A class reference: points at the one class-information record of a class. Class references
// compare by identity, can be kept in registries and maps, and can create instances of
// creatable classes (see TClassInfo::CreateInstance).
using TClass = const TClassInfo*;

// Class information, one static record per class.
struct TClassInfo {
  using Factory = TObject* (*)(TObject* owner);
  using Publisher = void (*)(void* table);

  const char* Name;    // the class name, e.g. "TComponent"
  TClass Parent;       // null only for TObject
  Factory Create;      // null when the class cannot be created from a class reference
  Publisher Publish;   // enters the class's own published properties (null: none)

  const char* ClassName() const noexcept { return Name; }
  TClass ClassParent() const noexcept { return Parent; }
  // True when this class is `base` or descends from it.
  bool InheritsFrom(TClass base) const noexcept {
    for (TClass c = this; c; c = c->Parent)
      if (c == base) return true;
    return false;
  }
  // Case-insensitive (ASCII) comparison with the class name.
  bool ClassNameIs(const std::string& name) const noexcept;
  bool Creatable() const noexcept { return Create != nullptr; }
  // A new instance for the given owner (the owner type depends on the class: a component's
  // owner component, a collection item's collection). Raises EInvalidOperation when the class
  // cannot be created that way. The caller owns the result unless the owner takes it.
  TObject* CreateInstance(TObject* owner = nullptr) const;
};

namespace bx_rtl {
// The factory of a class: classes that declare `using TOwnerType = X;` and are constructible
// from an `X*` get one; all others (abstract ones included) get none.
template <class T>
constexpr TClassInfo::Factory FactoryFor() noexcept {
  if constexpr (requires { typename T::TOwnerType; }) {
    if constexpr (!std::is_abstract_v<T> && std::is_constructible_v<T, typename T::TOwnerType*>)
      return [](TObject* owner) -> TObject* {
        return new T(static_cast<typename T::TOwnerType*>(owner));
      };
    else
      return nullptr;
  } else {
    return nullptr;
  }
}

// The publisher of a class: classes that declare their own
// `static void PublishProperties(TPublisher<T>& P);` get one (see TypInfo.h).
template <class T>
constexpr TClassInfo::Publisher PublisherFor() noexcept {
  if constexpr (requires { static_cast<void (*)(TPublisher<T>&)>(&T::PublishProperties); })
    return [](void* table) {
      TPublisher<T> publisher(table);
      T::PublishProperties(publisher);
    };
  else
    return nullptr;
}
}  // namespace bx_rtl

// Put BX_CLASS(ThisClass, ParentClass) at the top of the body of every class derived from
// TObject. It declares the static class reference `StaticClass()` and overrides the virtual
// `ClassType()`; afterwards the access is `public:`, so write your own access specifier
// after it. Example:
//
//   class TMyComponent : public TComponent {
//     BX_CLASS(TMyComponent, TComponent)
//   public:
//     explicit TMyComponent(TComponent* AOwner);
//     ...
//   };
//
// A class that also declares `using TOwnerType = X;` (TComponent does: X = TComponent, so
// its descendants inherit it) and has a constructor taking an `X*` can be created from its
// class reference, which is what the streaming system and the class registry need.
//
// A class with published properties declares, in its body,
//   static void PublishProperties(TPublisher<TMyComponent>& P);
// and defines it in its source file (see platform/classes/TypInfo.h); the table is built on
// first use and includes the parent's properties. The header of such a class must include
// TypInfo.h (Classes.h does).
#define BX_CLASS(ThisClass, ParentClass)                                                   \
public:                                                                                    \
  static TClass StaticClass() noexcept {                                                   \
    static const TClassInfo info{#ThisClass, ParentClass::StaticClass(),                  \
                                 ::bx_rtl::FactoryFor<ThisClass>(),                     \
                                 ::bx_rtl::PublisherFor<ThisClass>()};                  \
    return &info;                                                                          \
  }                                                                                        \
  TClass ClassType() const noexcept override { return ThisClass::StaticClass(); }         \
                                                                                           \
public:

// Root of every class. Objects are not copyable; they are owned and freed through a TObject
// pointer (the destructor is virtual).
class TObject {
public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  static TClass StaticClass() noexcept {
    static const TClassInfo info{"TObject", nullptr, nullptr, nullptr};
    return &info;
  }
  virtual TClass ClassType() const noexcept { return TObject::StaticClass(); }

  const char* ClassName() const noexcept { return ClassType()->Name; }
  TClass ClassParent() const noexcept { return ClassType()->Parent; }
  bool InheritsFrom(TClass base) const noexcept { return ClassType()->InheritsFrom(base); }
  bool ClassNameIs(const std::string& name) const noexcept { return ClassType()->ClassNameIs(name); }
};

// `obj` is an instance of T or of a descendant (by class information).
template <class T>
bool IsA(const TObject* obj) noexcept {
  return obj && obj->InheritsFrom(T::StaticClass());
}
