#include "platform/rtl/Streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"

namespace {

constexpr const char* SReadError = "Stream read error";
constexpr const char* SWriteError = "Stream write error";
constexpr const char* SSeekError = "Invalid stream position";
constexpr const char* SMemoryStreamError = "Out of memory while expanding memory stream";

// Upper bound of a memory stream. Far beyond any real use; keeps a damaged size field from
// asking the allocator for absurd amounts.
constexpr Int64 MaxMemoryStreamSize = Int64(1) << 40;

constexpr UInt64 DoubleFractionMask = (UInt64(1) << 52) - 1;
constexpr UInt64 ExtendedIntegerBit = UInt64(1) << 63;

UInt64 LoadLE(const Byte* p, int n) {
  UInt64 v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

void StoreLE(Byte* p, UInt64 v, int n) {
  for (int i = 0; i < n; ++i) {
    p[i] = static_cast<Byte>(v & 0xFF);
    v >>= 8;
  }
}

// M / 2^Shift rounded to nearest, ties to even (1 <= Shift).
UInt64 ShiftRoundEven(UInt64 M, int Shift) {
  if (Shift > 64) return 0;
  UInt64 q = Shift == 64 ? 0 : M >> Shift;
  UInt64 rem = Shift == 64 ? M : M & ((UInt64(1) << Shift) - 1);
  UInt64 half = UInt64(1) << (Shift - 1);
  if (rem > half || (rem == half && (q & 1))) ++q;
  return q;
}

String OSErrorText(int Err) { return std::strerror(Err); }

}  // namespace

// --- Extended floats ------------------------------------------------------------------------

TExtended80Rec DoubleToExtended80(double Value) {
  UInt64 bits = std::bit_cast<UInt64>(Value);
  UInt64 sign = bits >> 63;
  int exp = static_cast<int>((bits >> 52) & 0x7FF);
  UInt64 frac = bits & DoubleFractionMask;
  UInt64 mant = 0;
  int e = 0;
  if (exp == 0x7FF) {  // infinities and NaNs keep their payload
    e = 0x7FFF;
    mant = ExtendedIntegerBit | (frac << 11);
  } else if (exp == 0) {
    if (frac != 0) {  // denormal: normalise, the extended has the range for it
      int clz = std::countl_zero(frac);
      mant = frac << clz;
      e = 15372 - clz;
    }
  } else {
    e = exp + (16383 - 1023);
    mant = ExtendedIntegerBit | (frac << 11);
  }
  TExtended80Rec r{};
  StoreLE(r.data(), mant, 8);
  StoreLE(r.data() + 8, (sign << 15) | static_cast<UInt64>(e), 2);
  return r;
}

double Extended80ToDouble(const Byte* Bytes) {
  UInt64 mant = LoadLE(Bytes, 8);
  unsigned se = static_cast<unsigned>(LoadLE(Bytes + 8, 2));
  UInt64 sign = UInt64(se >> 15) << 63;
  int e = static_cast<int>(se & 0x7FFF);
  const UInt64 quietNaN = UInt64(0x7FF8) << 48;

  if (e == 0x7FFF) {
    if (!(mant & ExtendedIntegerBit)) return std::bit_cast<double>(quietNaN);  // pseudo form
    UInt64 frac = (mant & ~ExtendedIntegerBit) >> 11;
    if ((mant & ~ExtendedIntegerBit) == 0) return std::bit_cast<double>(sign | (UInt64(0x7FF) << 52));
    if (frac == 0) frac = UInt64(1) << 51;  // payload only in the dropped bits: stay a NaN
    return std::bit_cast<double>(sign | (UInt64(0x7FF) << 52) | frac);
  }
  // Zeros, denormals and pseudo-denormals of the extended (below 2^-16381) are far below the
  // double range.
  if (e == 0) return std::bit_cast<double>(sign);
  // A clear integer bit with a non-zero exponent is an unnormal, an invalid operand.
  if (!(mant & ExtendedIntegerBit)) return std::bit_cast<double>(quietNaN);
  int E = e - 16383;  // value = mant * 2^(E - 63)
  if (E > 1023) return std::bit_cast<double>(sign | (UInt64(0x7FF) << 52));
  if (E >= -1022) {
    UInt64 q = ShiftRoundEven(mant, 11);  // in [2^52, 2^53]
    if (q == (UInt64(1) << 53)) {
      q >>= 1;
      ++E;
      if (E > 1023) return std::bit_cast<double>(sign | (UInt64(0x7FF) << 52));
    }
    return std::bit_cast<double>(sign | (static_cast<UInt64>(E + 1023) << 52) | (q & DoubleFractionMask));
  }
  // Denormal result: value = f * 2^-1074.
  int shift = -1011 - E;  // >= 12
  UInt64 f = ShiftRoundEven(mant, shift);  // at most 2^52, which is the smallest normal
  return std::bit_cast<double>(sign | f);
}

double Extended80ToDouble(const TExtended80Rec& Bytes) { return Extended80ToDouble(Bytes.data()); }

void RaiseStreamReadError() { throw EReadError(SReadError); }
void RaiseStreamWriteError() { throw EWriteError(SWriteError); }

// --- TStream --------------------------------------------------------------------------------

Int64 TStream::SeekTarget(Int64 Offset, TSeekOrigin Origin, Int64 Current, Int64 End) {
  Int64 base = 0;
  switch (Origin) {
    case soBeginning: base = 0; break;
    case soCurrent: base = Current; break;
    case soEnd: base = End; break;
    default: throw EStreamError(SSeekError);
  }
  Int64 target;
  if (__builtin_add_overflow(base, Offset, &target) || target < 0) throw EStreamError(SSeekError);
  return target;
}

Int64 TStream::Position() { return Seek(0, soCurrent); }
void TStream::SetPosition(Int64 Value) { Seek(Value, soBeginning); }

Int64 TStream::Size() {
  Int64 pos = Seek(0, soCurrent);
  Int64 size = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return size;
}

void TStream::SetSize(Int64) { throw EStreamError("Stream size cannot be changed"); }

Int64 TStream::Remaining() {
  Int64 pos = Position();
  Int64 size = Size();
  return size > pos ? size - pos : 0;
}

void TStream::ReadBuffer(void* Buffer, Int64 Count) {
  if (Count != 0 && Read(Buffer, Count) != Count) RaiseStreamReadError();
}

void TStream::WriteBuffer(const void* Buffer, Int64 Count) {
  if (Count != 0 && Write(Buffer, Count) != Count) RaiseStreamWriteError();
}

Int64 TStream::CopyFrom(TStream& Source, Int64 Count) {
  if (Count == 0) {
    Source.SetPosition(0);
    Count = Source.Size();
  }
  if (Count < 0) RaiseStreamReadError();
  const Int64 result = Count;
  constexpr Int64 BufSize = 0xF000;
  Byte buffer[BufSize];
  while (Count > 0) {
    Int64 n = std::min(Count, BufSize);
    Source.ReadBuffer(buffer, n);
    WriteBuffer(buffer, n);
    Count -= n;
  }
  return result;
}

#define BX_READ_LE(Type, N)              \
  Byte b[N];                             \
  ReadBuffer(b, N);                      \
  return static_cast<Type>(LoadLE(b, N));
#define BX_WRITE_LE(Value, N)                      \
  Byte b[N];                                       \
  StoreLE(b, static_cast<UInt64>(Value), N);       \
  WriteBuffer(b, N);

Byte TStream::ReadByte() { BX_READ_LE(Byte, 1) }
ShortInt TStream::ReadShortInt() { BX_READ_LE(ShortInt, 1) }
Word TStream::ReadWord() { BX_READ_LE(Word, 2) }
Smallint TStream::ReadSmallint() { BX_READ_LE(Smallint, 2) }
LongWord TStream::ReadLongWord() { BX_READ_LE(LongWord, 4) }
Integer TStream::ReadInteger() { BX_READ_LE(Integer, 4) }
Int64 TStream::ReadInt64() { BX_READ_LE(Int64, 8) }
UInt64 TStream::ReadUInt64() { BX_READ_LE(UInt64, 8) }
float TStream::ReadSingle() { return std::bit_cast<float>(ReadLongWord()); }
double TStream::ReadDouble() { return std::bit_cast<double>(ReadUInt64()); }

double TStream::ReadExtended() {
  TExtended80Rec r;
  ReadBuffer(r.data(), 10);
  return Extended80ToDouble(r);
}

String TStream::ReadBytes(Int64 Count) {
  if (Count < 0 || Count > Remaining()) RaiseStreamReadError();
  String s(static_cast<size_t>(Count), '\0');
  ReadBuffer(s.data(), Count);
  return s;
}

void TStream::WriteByte(Byte Value) { BX_WRITE_LE(Value, 1) }
void TStream::WriteShortInt(ShortInt Value) { BX_WRITE_LE(static_cast<Byte>(Value), 1) }
void TStream::WriteWord(Word Value) { BX_WRITE_LE(Value, 2) }
void TStream::WriteSmallint(Smallint Value) { BX_WRITE_LE(static_cast<Word>(Value), 2) }
void TStream::WriteLongWord(LongWord Value) { BX_WRITE_LE(Value, 4) }
void TStream::WriteInteger(Integer Value) { BX_WRITE_LE(static_cast<LongWord>(Value), 4) }
void TStream::WriteInt64(Int64 Value) { BX_WRITE_LE(Value, 8) }
void TStream::WriteUInt64(UInt64 Value) { BX_WRITE_LE(Value, 8) }
void TStream::WriteSingle(float Value) { WriteLongWord(std::bit_cast<LongWord>(Value)); }
void TStream::WriteDouble(double Value) { WriteUInt64(std::bit_cast<UInt64>(Value)); }

void TStream::WriteExtended(double Value) {
  TExtended80Rec r = DoubleToExtended80(Value);
  WriteBuffer(r.data(), 10);
}

void TStream::WriteBytes(const String& Bytes) { WriteBuffer(Bytes.data(), static_cast<Int64>(Bytes.size())); }

#undef BX_READ_LE
#undef BX_WRITE_LE

// --- TCustomMemoryStream --------------------------------------------------------------------

void TCustomMemoryStream::SetPointer(void* Memory, Int64 Size) {
  FMemory = Memory;
  FSize = Memory ? std::max<Int64>(Size, 0) : 0;
}

Int64 TCustomMemoryStream::Read(void* Buffer, Int64 Count) {
  if (FPosition < 0 || Count <= 0) return 0;
  Int64 n = FSize - FPosition;
  if (n <= 0) return 0;
  n = std::min(n, Count);
  std::memcpy(Buffer, static_cast<Byte*>(FMemory) + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return n;
}

Int64 TCustomMemoryStream::Write(const void*, Int64) { return 0; }

Int64 TCustomMemoryStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  FPosition = SeekTarget(Offset, Origin, FPosition, FSize);
  return FPosition;
}

void TCustomMemoryStream::SaveToStream(TStream& Stream) {
  if (FSize != 0) Stream.WriteBuffer(FMemory, FSize);
}

void TCustomMemoryStream::SaveToFile(const String& FileName) {
  // Written through a temporary file: a failed save leaves the old file as it was.
  WriteFileBytes(FileName, FMemory, static_cast<size_t>(FSize));
}

// --- TMemoryStream --------------------------------------------------------------------------

TMemoryStream::~TMemoryStream() { std::free(FMemory); }

void TMemoryStream::Reserve(Int64 NewCapacity) {
  if (NewCapacity < 0 || NewCapacity > MaxMemoryStreamSize) throw EStreamError(SMemoryStreamError);
  if (NewCapacity == FCapacity) return;
  if (NewCapacity == 0) {
    std::free(FMemory);
    FMemory = nullptr;
    FCapacity = 0;
    return;
  }
  void* p = std::realloc(FMemory, static_cast<size_t>(NewCapacity));
  if (!p) throw EStreamError(SMemoryStreamError);
  FMemory = p;
  FCapacity = NewCapacity;
}

void TMemoryStream::SetCapacity(Int64 NewCapacity) {
  if (NewCapacity < 0) throw EStreamError(SMemoryStreamError);
  Reserve(std::max(NewCapacity, FSize));
}

// Grows the block to hold at least Needed bytes: by a quarter at least, so that a stream grown
// a little at a time (appends, SetSize by one item) costs linear time. Large blocks are rounded
// to 8 KB, small ones only to 16 bytes, so that many small streams stay small.
void TMemoryStream::Grow(Int64 Needed) {
  Int64 want = std::max(Needed, FCapacity + FCapacity / 4);
  want = want >= 0x10000 ? (want + 0x1FFF) & ~Int64(0x1FFF) : (want + 15) & ~Int64(15);
  try {
    Reserve(std::min(want, MaxMemoryStreamSize));
  } catch (const EStreamError&) {
    if (want == Needed) throw;
    Reserve(Needed);  // the margin could not be had: the exact size may still fit
  }
}

void TMemoryStream::SetSize(Int64 NewSize) {
  if (NewSize < 0 || NewSize > MaxMemoryStreamSize) throw EStreamError(SMemoryStreamError);
  Int64 oldPosition = FPosition;
  if (NewSize > FCapacity) Grow(NewSize);
  if (NewSize > FSize) std::memset(static_cast<Byte*>(FMemory) + FSize, 0, static_cast<size_t>(NewSize - FSize));
  FSize = NewSize;
  if (oldPosition > NewSize) FPosition = NewSize;
}

Int64 TMemoryStream::Write(const void* Buffer, Int64 Count) {
  if (FPosition < 0 || Count <= 0) return 0;
  if (Count > MaxMemoryStreamSize - FPosition) throw EStreamError(SMemoryStreamError);
  Int64 end = FPosition + Count;
  if (end > FSize) {
    if (end > FCapacity) Grow(end);
    if (FPosition > FSize) std::memset(static_cast<Byte*>(FMemory) + FSize, 0, static_cast<size_t>(FPosition - FSize));
    FSize = end;
  }
  std::memcpy(static_cast<Byte*>(FMemory) + FPosition, Buffer, static_cast<size_t>(Count));
  FPosition = end;
  return Count;
}

void TMemoryStream::Clear() {
  Reserve(0);
  FSize = 0;
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& Stream) {
  Stream.SetPosition(0);
  Int64 count = Stream.Size();
  SetSize(count);
  FPosition = 0;
  if (count != 0) Stream.ReadBuffer(FMemory, count);
}

void TMemoryStream::LoadFromFile(const String& FileName) {
  TFileStream f(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(f);
}

// --- TStringStream --------------------------------------------------------------------------

TStringStream::TStringStream(const String& Data) {
  WriteString(Data);
  FPosition = 0;
}

String TStringStream::DataString() const {
  return FSize ? String(static_cast<const char*>(FMemory), static_cast<size_t>(FSize)) : String();
}

String TStringStream::ReadString(Int64 Count) {
  Int64 n = std::min(Count, FSize - FPosition);
  if (n <= 0) return String();
  String s(static_cast<size_t>(n), '\0');
  Read(s.data(), n);
  return s;
}

void TStringStream::WriteString(const String& Data) { WriteBuffer(Data.data(), static_cast<Int64>(Data.size())); }

// --- TBytesStream ---------------------------------------------------------------------------

TBytesStream::TBytesStream(const std::vector<Byte>& Data) {
  WriteBuffer(Data.data(), static_cast<Int64>(Data.size()));
  FPosition = 0;
}

std::vector<Byte> TBytesStream::Bytes() const {
  const Byte* p = static_cast<const Byte*>(FMemory);
  return FSize ? std::vector<Byte>(p, p + FSize) : std::vector<Byte>();
}

// --- TFileStream ----------------------------------------------------------------------------

TFileStream::TFileStream(const String& FileName, Word Mode) : FFileName(FileName) {
  const bool create = (Mode & fmCreate) == fmCreate;
  int flags = O_CLOEXEC;
  if (create) {
    flags |= O_RDWR | O_CREAT | O_TRUNC;
  } else {
    switch (Mode & 3) {
      case fmOpenWrite: flags |= O_WRONLY; break;
      case fmOpenReadWrite: flags |= O_RDWR; break;
      default: flags |= O_RDONLY; break;
    }
  }
  int fd;
  do {
    fd = ::open(FileName.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  int err = errno;
  if (fd >= 0) {
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd);
      fd = -1;
      err = EISDIR;
    }
  }
  if (fd < 0) {
    if (create) throw EFCreateError("Cannot create file \"" + FileName + "\". " + OSErrorText(err));
    throw EFOpenError("Cannot open file \"" + FileName + "\". " + OSErrorText(err));
  }
  FHandle = fd;
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

Int64 TFileStream::Read(void* Buffer, Int64 Count) {
  Int64 done = 0;
  while (done < Count) {
    size_t chunk = static_cast<size_t>(std::min<Int64>(Count - done, Int64(1) << 30));
    ssize_t n = ::read(FHandle, static_cast<Byte*>(Buffer) + done, chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

Int64 TFileStream::Write(const void* Buffer, Int64 Count) {
  Int64 done = 0;
  while (done < Count) {
    size_t chunk = static_cast<size_t>(std::min<Int64>(Count - done, Int64(1) << 30));
    ssize_t n = ::write(FHandle, static_cast<const Byte*>(Buffer) + done, chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

Int64 TFileStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  int whence = Origin == soBeginning ? SEEK_SET : Origin == soCurrent ? SEEK_CUR : SEEK_END;
  if (Origin != soBeginning && Origin != soCurrent && Origin != soEnd) throw EStreamError(SSeekError);
  off_t r = ::lseek(FHandle, static_cast<off_t>(Offset), whence);
  if (r < 0) throw EStreamError(SSeekError);
  return static_cast<Int64>(r);
}

void TFileStream::SetSize(Int64 NewSize) {
  if (NewSize < 0) throw EStreamError("Cannot change the size of file \"" + FFileName + "\". " + OSErrorText(EINVAL));
  Int64 pos = Position();
  if (::ftruncate(FHandle, static_cast<off_t>(NewSize)) != 0)
    throw EStreamError("Cannot change the size of file \"" + FFileName + "\". " + OSErrorText(errno));
  if (pos > NewSize) Seek(NewSize, soBeginning);
}
