#pragma once
// Events are comparable delegates: a bound member function (object and method) or a plain
// function. Two events are equal when they call the same method on the same object, so a
// handler can be found and removed again. An empty event does nothing when called and
// returns a value-initialised result.

#include <cstring>
#include <type_traits>
#include <utility>

#include "platform/rtl/System.h"

template <class Sig>
class Event;

template <class R, class... A>
class Event<R(A...)> {
public:
  Event() = default;
  Event(std::nullptr_t) {}

  template <class T>
  Event(T* object, R (T::*method)(A...)) {
    Bind(object, method);
  }
  template <class T>
  Event(const T* object, R (T::*method)(A...) const) {
    Bind(const_cast<T*>(object), method);
  }
  Event(R (*function)(A...)) {
    if (function) {
      FFunction = function;
      FThunk = &CallFunction;
    }
  }

  explicit operator bool() const { return FThunk != nullptr; }
  bool Assigned() const { return FThunk != nullptr; }
  void Clear() { *this = Event(); }

  R operator()(A... args) const {
    if (!FThunk) {
      if constexpr (std::is_void_v<R>)
        return;
      else
        return R{};
    }
    return FThunk(*this, std::forward<A>(args)...);
  }

  // The object the handler is bound to (null for a plain function).
  void* Data() const { return FObject; }

  friend bool operator==(const Event& a, const Event& b) {
    return a.FThunk == b.FThunk && a.FObject == b.FObject && a.FFunction == b.FFunction &&
           std::memcmp(a.FMethod, b.FMethod, sizeof a.FMethod) == 0;
  }
  friend bool operator!=(const Event& a, const Event& b) { return !(a == b); }

private:
  using Thunk = R (*)(const Event&, A...);

  template <class T, class M>
  void Bind(T* object, M method) {
    static_assert(sizeof(M) <= sizeof(FMethod), "member pointer too large");
    if (!object || !method) return;
    FObject = object;
    std::memcpy(FMethod, &method, sizeof(M));
    FThunk = &CallMethod<T, M>;
  }

  template <class T, class M>
  static R CallMethod(const Event& e, A... args) {
    M method;
    std::memcpy(&method, e.FMethod, sizeof(M));
    return (static_cast<T*>(e.FObject)->*method)(std::forward<A>(args)...);
  }
  static R CallFunction(const Event& e, A... args) { return e.FFunction(std::forward<A>(args)...); }

  Thunk FThunk = nullptr;
  void* FObject = nullptr;
  R (*FFunction)(A...) = nullptr;
  alignas(void*) unsigned char FMethod[2 * sizeof(void*)] = {};
};

template <class T, class R, class... A>
Event<R(A...)> MakeEvent(T* object, R (T::*method)(A...)) {
  return Event<R(A...)>(object, method);
}

using TNotifyEvent = Event<void(TObject* Sender)>;
