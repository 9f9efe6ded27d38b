#pragma once
// Streams: a sequence of bytes with a position. TStream is the abstract base; memory, file and
// string streams are the concrete kinds. Read/Write move as many bytes as they can and return
// the count; ReadBuffer/WriteBuffer insist on the whole count and raise EReadError
// ("Stream read error") or EWriteError ("Stream write error") otherwise.
//
// The typed helpers read and write scalars little-endian with no padding, the way every binary
// form of the system stores them, including the 10-byte x87 extended float.

#include <array>
#include <cstddef>
#include <vector>

#include "platform/rtl/System.h"

// Origins of Seek. The soFrom* names are the older spelling of the same values.
enum TSeekOrigin : Word { soBeginning = 0, soCurrent = 1, soEnd = 2 };
constexpr TSeekOrigin soFromBeginning = soBeginning;
constexpr TSeekOrigin soFromCurrent = soCurrent;
constexpr TSeekOrigin soFromEnd = soEnd;

// File stream modes: one access mode, optionally or-ed with one share mode; or fmCreate.
constexpr Word fmCreate = 0xFF00;
constexpr Word fmOpenRead = 0x0000;
constexpr Word fmOpenWrite = 0x0001;
constexpr Word fmOpenReadWrite = 0x0002;
constexpr Word fmShareCompat = 0x0000;
constexpr Word fmShareExclusive = 0x0010;
constexpr Word fmShareDenyWrite = 0x0020;
constexpr Word fmShareDenyRead = 0x0030;
constexpr Word fmShareDenyNone = 0x0040;

// The 10 bytes of an x87 extended float as stored: 64-bit mantissa with explicit integer bit
// (bytes 0..7, little-endian), then sign and 15-bit biased exponent (bytes 8..9).
using TExtended80Rec = std::array<Byte, 10>;

// Encodes a double exactly (zero and its sign, denormals, infinities, NaN with its payload).
TExtended80Rec DoubleToExtended80(double Value);
// Decodes an extended to the nearest double (ties to even). Values beyond the double range
// become infinities, values below it become denormals or zero; unnormal and pseudo encodings,
// which the x87 rejects as invalid operands, give a quiet NaN.
double Extended80ToDouble(const TExtended80Rec& Bytes);
double Extended80ToDouble(const Byte* Bytes);  // reads 10 bytes

class TStream : public TObject {
  BX_CLASS(TStream, TObject)
public:
  // Moves up to Count bytes; returns how many were moved (0 for a negative Count).
  virtual Int64 Read(void* Buffer, Int64 Count) = 0;
  virtual Int64 Write(const void* Buffer, Int64 Count) = 0;
  // Moves the position and returns the new one. Raises EStreamError when the stream cannot
  // seek or the resulting position would overflow.
  virtual Int64 Seek(Int64 Offset, TSeekOrigin Origin) = 0;

  Int64 Position();
  void SetPosition(Int64 Value);
  virtual Int64 Size();
  // Raises EStreamError for a negative size or a stream that cannot change its size.
  virtual void SetSize(Int64 NewSize);
  // Bytes between the position and the end (0 when the position lies past the end).
  Int64 Remaining();

  // Exact transfers: raise EReadError / EWriteError unless all Count bytes move.
  void ReadBuffer(void* Buffer, Int64 Count);
  void WriteBuffer(const void* Buffer, Int64 Count);
  // Copies Count bytes from Source at its position; Count 0 copies the whole Source from its
  // start. Returns the count copied; raises EReadError/EWriteError on a short transfer.
  Int64 CopyFrom(TStream& Source, Int64 Count);

  // Little-endian scalars (exact, raising like ReadBuffer/WriteBuffer).
  Byte ReadByte();
  ShortInt ReadShortInt();
  Word ReadWord();
  Smallint ReadSmallint();
  LongWord ReadLongWord();
  Integer ReadInteger();
  Int64 ReadInt64();
  UInt64 ReadUInt64();
  float ReadSingle();
  double ReadDouble();
  double ReadExtended();  // 10-byte extended, rounded to double
  // Reads exactly Count bytes as a string. The count is checked against the bytes left in
  // the stream before anything is allocated, so a bad length from a damaged file raises
  // EReadError instead of allocating.
  String ReadBytes(Int64 Count);

  void WriteByte(Byte Value);
  void WriteShortInt(ShortInt Value);
  void WriteWord(Word Value);
  void WriteSmallint(Smallint Value);
  void WriteLongWord(LongWord Value);
  void WriteInteger(Integer Value);
  void WriteInt64(Int64 Value);
  void WriteUInt64(UInt64 Value);
  void WriteSingle(float Value);
  void WriteDouble(double Value);
  void WriteExtended(double Value);  // as 10-byte extended
  void WriteBytes(const String& Bytes);  // the bytes only, no length

protected:
  // Helper for Seek implementations: base + offset with overflow check (raises EStreamError).
  static Int64 SeekTarget(Int64 Offset, TSeekOrigin Origin, Int64 Current, Int64 End);
};

// A stream over a block of memory that it does not own (read and seek; writing fails).
// TMemoryStream adds an owned, growable block.
class TCustomMemoryStream : public TStream {
  BX_CLASS(TCustomMemoryStream, TStream)
public:
  TCustomMemoryStream() = default;
  // Reads the given block; the block must outlive the stream.
  TCustomMemoryStream(const void* Memory, Int64 Size) { SetPointer(const_cast<void*>(Memory), Size); }

  Int64 Read(void* Buffer, Int64 Count) override;
  Int64 Write(const void* Buffer, Int64 Count) override;
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  Int64 Size() override { return FSize; }

  void SaveToStream(TStream& Stream);
  void SaveToFile(const String& FileName);
  void* Memory() const { return FMemory; }

protected:
  void SetPointer(void* Memory, Int64 Size);
  void* FMemory = nullptr;
  Int64 FSize = 0;
  Int64 FPosition = 0;
};

class TMemoryStream : public TCustomMemoryStream {
  BX_CLASS(TMemoryStream, TCustomMemoryStream)
public:
  TMemoryStream() = default;
  ~TMemoryStream() override;

  Int64 Write(const void* Buffer, Int64 Count) override;
  // Grows with zero bytes or shrinks; the position is kept unless it falls past the new end.
  // Growing reserves a margin (a quarter of the capacity at least), so that growing a stream
  // item by item costs linear time; shrinking keeps the capacity.
  // A negative size raises EStreamError; a size that cannot be allocated raises
  // EStreamError ("Out of memory while expanding memory stream") and leaves the stream as is.
  void SetSize(Int64 NewSize) override;
  void Clear();
  void LoadFromStream(TStream& Stream);  // the whole Stream from its start
  void LoadFromFile(const String& FileName);
  Int64 Capacity() const { return FCapacity; }
  void SetCapacity(Int64 NewCapacity);

private:
  void Reserve(Int64 NewCapacity);
  void Grow(Int64 Needed);
  Int64 FCapacity = 0;
};

// A stream whose bytes are a string; DataString gives them all.
class TStringStream : public TMemoryStream {
  BX_CLASS(TStringStream, TMemoryStream)
public:
  TStringStream() = default;
  explicit TStringStream(const String& Data);
  String DataString() const;
  // Reads up to Count bytes from the position (fewer at the end).
  String ReadString(Int64 Count);
  void WriteString(const String& Data);
};

// A stream whose bytes are a byte vector.
class TBytesStream : public TMemoryStream {
  BX_CLASS(TBytesStream, TMemoryStream)
public:
  TBytesStream() = default;
  explicit TBytesStream(const std::vector<Byte>& Data);
  std::vector<Byte> Bytes() const;
};

// A stream over an open file. Raises EFCreateError ("Cannot create file "name". reason") or
// EFOpenError ("Cannot open file "name". reason") when the file cannot be made or opened.
// Share flags are accepted and do not lock.
class TFileStream : public TStream {
  BX_CLASS(TFileStream, TStream)
public:
  TFileStream(const String& FileName, Word Mode);
  ~TFileStream() override;

  Int64 Read(void* Buffer, Int64 Count) override;
  Int64 Write(const void* Buffer, Int64 Count) override;
  Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
  void SetSize(Int64 NewSize) override;
  const String& FileName() const { return FFileName; }
  int Handle() const { return FHandle; }

private:
  String FFileName;
  int FHandle = -1;
};

// Raise the exact-transfer errors (for code that reads its own formats).
[[noreturn]] void RaiseStreamReadError();
[[noreturn]] void RaiseStreamWriteError();
