#pragma once
// Basic types of the run-time: the integer kinds by their platform names, text, and the root
// object class that every class of the system derives from.

#include <cstdint>
#include <string>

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

// Root of every class. Class information (names, ancestry, class references) is layered on
// top of this by the object model; here it only guarantees a virtual destructor so that any
// object can be owned and freed through a TObject pointer.
class TObject {
public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};
