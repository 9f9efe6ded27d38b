#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>

#include "RtlTestTools.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

namespace {

namespace fs = std::filesystem;

String Bytes(std::initializer_list<int> b) {
  String s;
  for (int v : b) s += static_cast<char>(v);
  return s;
}

// ---- exact transfers -----------------------------------------------------------------------

TEST(Streams, ShortTransfersRaiseTheStreamErrors) {
  TStringStream s(String("12345"));
  char buf[16];
  struct Case {
    Int64 position, count;
    bool ok;
  } cases[] = {{0, 5, true}, {2, 3, true}, {2, 4, false}, {5, 1, false}, {5, 0, true},
               {9, 1, false}, {0, -1, false}, {4, 1, true}};
  for (const auto& c : cases) {
    s.SetPosition(c.position);
    if (c.ok) {
      EXPECT_NO_THROW(s.ReadBuffer(buf, c.count)) << c.position << "/" << c.count;
    } else {
      ExpectRaises<EReadError>([&] { s.ReadBuffer(buf, c.count); }, "Stream read error");
    }
  }
  // Typed reads at the end of the data fail the same way.
  s.SetPosition(3);
  ExpectRaises<EReadError>([&] { s.ReadInteger(); }, "Stream read error");
  s.SetPosition(0);
  ExpectRaises<EReadError>([&] { s.ReadExtended(); }, "Stream read error");

  // A stream over foreign memory cannot be written.
  const char data[4] = {1, 2, 3, 4};
  TCustomMemoryStream ro(data, 4);
  EXPECT_EQ(ro.ReadByte(), 1);
  ExpectRaises<EWriteError>([&] { ro.WriteByte(9); }, "Stream write error");
  EXPECT_EQ(data[1], 2);
}

TEST(Streams, ReadBytesChecksTheLengthBeforeAllocating) {
  TStringStream s(String("abcdef"));
  s.SetPosition(2);
  EXPECT_EQ(s.ReadBytes(3), "cde");
  for (Int64 bad : {Int64(2), Int64(-1), Int64(1) << 62, std::numeric_limits<Int64>::max()})
    ExpectRaises<EReadError>([&] { s.ReadBytes(bad); }, "Stream read error");
  EXPECT_EQ(s.Position(), 5);
  EXPECT_EQ(s.ReadBytes(0), "");
}

TEST(Streams, CopyFromCopiesPartOrAll) {
  TStringStream src(String("hello world")), dst;
  src.SetPosition(6);
  EXPECT_EQ(dst.CopyFrom(src, 5), 5);
  EXPECT_EQ(dst.DataString(), "world");
  EXPECT_EQ(dst.CopyFrom(src, 0), 11);  // 0: the whole source from its start
  EXPECT_EQ(dst.DataString(), "worldhello world");
  src.SetPosition(8);
  ExpectRaises<EReadError>([&] { dst.CopyFrom(src, 4); }, "Stream read error");

  TBytesStream bytes(std::vector<Byte>{1, 2, 3});
  EXPECT_EQ(bytes.Position(), 0);
  bytes.Seek(0, soEnd);
  bytes.WriteByte(4);
  EXPECT_EQ(bytes.Bytes(), (std::vector<Byte>{1, 2, 3, 4}));
}

// ---- seeking and size ----------------------------------------------------------------------

TEST(Streams, SeekTable) {
  TMemoryStream m;
  m.WriteBytes("0123456789");
  struct Case {
    Int64 start, offset;
    TSeekOrigin origin;
    Int64 expected;  // -1: EStreamError, position unchanged
  } cases[] = {
      {5, 3, soBeginning, 3},   {5, 2, soCurrent, 7},  {5, -5, soCurrent, 0},
      {5, -6, soCurrent, -1},   {5, 0, soEnd, 10},     {5, -4, soFromEnd, 6},
      {5, 20, soEnd, 30},       {5, -1, soBeginning, -1},
      {5, std::numeric_limits<Int64>::max(), soCurrent, -1},
      {5, std::numeric_limits<Int64>::min(), soEnd, -1},
  };
  for (const auto& c : cases) {
    m.SetPosition(c.start);
    if (c.expected >= 0) {
      EXPECT_EQ(m.Seek(c.offset, c.origin), c.expected);
      EXPECT_EQ(m.Position(), c.expected);
    } else {
      EXPECT_THROW(m.Seek(c.offset, c.origin), EStreamError);
      EXPECT_EQ(m.Position(), c.start);
    }
  }
  EXPECT_EQ(m.Size(), 10);
}

TEST(Streams, MemoryStreamGrowingBySetSizeReallocatesRarely) {
  // Growing one item at a time must not move the whole block every time (quadratic).
  TMemoryStream m;
  int reallocations = 0;
  Int64 capacity = m.Capacity();
  for (Int64 n = 16; n <= 16 * 100000; n += 16) {
    m.SetSize(n);
    if (m.Capacity() != capacity) ++reallocations;
    capacity = m.Capacity();
    ASSERT_GE(capacity, n);
  }
  EXPECT_LT(reallocations, 60);
  m.SetSize(16);  // shrinking keeps the block
  EXPECT_EQ(m.Capacity(), capacity);
  // A small stream stays small.
  TMemoryStream small;
  small.SetSize(320);
  EXPECT_LE(small.Capacity(), 336);
}

TEST(Streams, MemoryStreamGrowsShrinksAndFillsGapsWithZeros) {
  TMemoryStream m;
  m.WriteBytes("ab");
  m.SetPosition(5);
  char buf[4];
  EXPECT_EQ(m.Read(buf, 4), 0);  // past the end reads nothing
  m.WriteBytes("c");
  EXPECT_EQ(m.Size(), 6);
  EXPECT_EQ(String(static_cast<char*>(m.Memory()), 6), Bytes({'a', 'b', 0, 0, 0, 'c'}));

  m.SetSize(3);  // the position falls back to the new end
  EXPECT_EQ(m.Position(), 3);
  m.SetSize(5);
  EXPECT_EQ(m.Position(), 3);
  EXPECT_EQ(String(static_cast<char*>(m.Memory()), 5), Bytes({'a', 'b', 0, 0, 0}));

  // Bad sizes raise and leave the stream as it was.
  for (Int64 bad : {Int64(-1), Int64(1) << 41, std::numeric_limits<Int64>::max()}) {
    EXPECT_THROW(m.SetSize(bad), EStreamError) << bad;
    EXPECT_EQ(m.Size(), 5);
  }
  m.SetPosition(Int64(1) << 50);
  EXPECT_THROW(m.WriteByte(1), EStreamError);
  EXPECT_EQ(m.Size(), 5);

  m.Clear();
  EXPECT_EQ(m.Size(), 0);
  EXPECT_EQ(m.Position(), 0);
}

// ---- little-endian scalars -----------------------------------------------------------------

TEST(Streams, LittleEndianScalars) {
  TStringStream s;
  s.WriteByte(0xAB);
  s.WriteShortInt(-2);
  s.WriteWord(0x1234);
  s.WriteSmallint(-3);
  s.WriteLongWord(0xDEADBEEF);
  s.WriteInteger(-4);
  s.WriteInt64(0x0102030405060708LL);
  s.WriteUInt64(0xF0E0D0C0B0A09080ULL);
  s.WriteSingle(1.0f);
  s.WriteDouble(-2.0);
  s.WriteExtended(1.0);
  EXPECT_EQ(s.DataString(),
            Bytes({0xAB, 0xFE, 0x34, 0x12, 0xFD, 0xFF, 0xEF, 0xBE, 0xAD, 0xDE, 0xFC, 0xFF, 0xFF,
                   0xFF, 8, 7, 6, 5, 4, 3, 2, 1, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0,
                   0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF,
                   0x3F}));
  s.SetPosition(0);
  EXPECT_EQ(s.ReadByte(), 0xAB);
  EXPECT_EQ(s.ReadShortInt(), -2);
  EXPECT_EQ(s.ReadWord(), 0x1234);
  EXPECT_EQ(s.ReadSmallint(), -3);
  EXPECT_EQ(s.ReadLongWord(), 0xDEADBEEFu);
  EXPECT_EQ(s.ReadInteger(), -4);
  EXPECT_EQ(s.ReadInt64(), 0x0102030405060708LL);
  EXPECT_EQ(s.ReadUInt64(), 0xF0E0D0C0B0A09080ULL);
  EXPECT_EQ(s.ReadSingle(), 1.0f);
  EXPECT_EQ(s.ReadDouble(), -2.0);
  EXPECT_EQ(s.ReadExtended(), 1.0);
  EXPECT_EQ(s.Remaining(), 0);
}

// ---- file streams --------------------------------------------------------------------------

TEST(Streams, FileStreamModesAndErrors) {
  const fs::path dir = SysTestDir();
  const String name = (dir / "stream.bin").string();
  {
    TFileStream f(name, fmCreate);
    f.WriteBytes("hello world");
    EXPECT_EQ(f.Size(), 11);
  }
  {
    TFileStream f(name, fmOpenReadWrite | fmShareExclusive);
    f.Seek(-5, soEnd);
    EXPECT_EQ(f.ReadBytes(5), "world");
    f.SetPosition(0);
    f.WriteBytes("J");
    f.SetSize(5);
    EXPECT_EQ(f.Position(), 1);
    EXPECT_EQ(f.Size(), 5);
  }
  {
    TFileStream f(name, fmOpenRead | fmShareDenyWrite);
    EXPECT_EQ(f.ReadBytes(5), "Jello");
    char c;
    ExpectRaises<EReadError>([&] { f.ReadBuffer(&c, 1); }, "Stream read error");
    ExpectRaises<EWriteError>([&] { f.WriteBuffer("x", 1); }, "Stream write error");
    EXPECT_THROW(f.Seek(-1, soBeginning), EStreamError);
  }
  TMemoryStream m;
  m.LoadFromFile(name);
  EXPECT_EQ(String(static_cast<char*>(m.Memory()), 5), "Jello");
  EXPECT_EQ(m.Position(), 0);
  m.WriteBytes("?");
  m.SaveToFile(name);
  {
    TFileStream f(name, fmOpenRead);
    EXPECT_EQ(f.ReadBytes(f.Size()), "?ello");
  }

  const String missing = (dir / "no-such-file.bin").string();
  try {
    TFileStream f(missing, fmOpenRead);
    ADD_FAILURE();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message().rfind("Cannot open file \"" + missing + "\". ", 0), 0u) << e.Message();
  }
  const String badDir = (dir / "no-such-dir" / "x.bin").string();
  try {
    TFileStream f(badDir, fmCreate);
    ADD_FAILURE();
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message().rfind("Cannot create file \"" + badDir + "\". ", 0), 0u) << e.Message();
  }
  EXPECT_THROW(TFileStream(dir.string(), fmOpenRead), EFOpenError);
}

// ---- extended floats -----------------------------------------------------------------------

String Hex(const TExtended80Rec& r) {
  static const char* digits = "0123456789ABCDEF";
  String s;
  for (int i = 9; i >= 0; --i) {  // most significant byte first
    s += digits[r[i] >> 4];
    s += digits[r[i] & 15];
  }
  return s;
}

TExtended80Rec FromHex(const String& h) {  // most significant byte first, 20 digits
  TExtended80Rec r{};
  for (int i = 0; i < 10; ++i) r[9 - i] = static_cast<Byte>(std::stoi(h.substr(2 * i, 2), nullptr, 16));
  return r;
}

UInt64 Bits(double d) { return std::bit_cast<UInt64>(d); }

TEST(ExtendedFloat, DoublesEncodeExactlyAndRoundTrip) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    const char* hex;  // sign/exponent, then mantissa; "" = round trip only
  } cases[] = {
      {0.0, "00000000000000000000"},
      {-0.0, "80000000000000000000"},
      {1.0, "3FFF8000000000000000"},
      {-2.0, "C0008000000000000000"},
      {0.5, "3FFE8000000000000000"},
      {inf, "7FFF8000000000000000"},
      {-inf, "FFFF8000000000000000"},
      {std::numeric_limits<double>::denorm_min(), "3BCD8000000000000000"},
      {std::numeric_limits<double>::min(), "3C018000000000000000"},
      {std::numeric_limits<double>::max(), "43FEFFFFFFFFFFFFF800"},
      {0.1, "3FFBCCCCCCCCCCCCD000"},
      {std::bit_cast<double>(UInt64(0x000FFFFFFFFFFFFF)), "3C00FFFFFFFFFFFFF000"},  // largest denormal
      {3.141592653589793, ""},
      {-1e-310, ""},
      {1e308, ""},
      {-123456.789, ""},
      {std::bit_cast<double>(UInt64(0x7FF8000000000000)), "7FFFC000000000000000"},  // quiet NaN
      {std::bit_cast<double>(UInt64(0xFFF8000000000001)), "FFFFC000000000000800"},  // payload, sign
      {std::bit_cast<double>(UInt64(0x7FF0000000000001)), "7FFF8000000000000800"},  // signalling NaN
  };
  for (const auto& c : cases) {
    TExtended80Rec r = DoubleToExtended80(c.value);
    if (*c.hex) {
      EXPECT_EQ(Hex(r), c.hex) << c.value;
    }
    EXPECT_EQ(Bits(Extended80ToDouble(r)), Bits(c.value)) << Hex(r);
    if constexpr (std::numeric_limits<long double>::digits == 64) {
      if (!std::isnan(c.value)) {  // the hardware agrees
        long double ld = c.value;
        EXPECT_EQ(std::memcmp(&ld, r.data(), 10), 0) << c.value;
      }
    }
  }
}

TEST(ExtendedFloat, RawPatternsDecodeToTheNearestDouble) {
  const double inf = std::numeric_limits<double>::infinity();
  const double dmin = std::numeric_limits<double>::denorm_min();
  struct Case {
    const char* hex;
    double expected;  // NaN: any NaN
  } cases[] = {
      {"7FFEFFFFFFFFFFFFFFFF", inf},                       // largest extended
      {"FFFEFFFFFFFFFFFFFFFF", -inf},
      {"43FEFFFFFFFFFFFFFC00", inf},                       // rounds up past the largest double
      {"43FEFFFFFFFFFFFFFBFF", std::numeric_limits<double>::max()},
      {"3FFF8000000000000400", 1.0},                       // half way: to even (down)
      {"3FFF8000000000000C00", 1.0 + 2 * std::ldexp(1.0, -52)},  // half way: to even (up)
      {"3FFF8000000000000401", 1.0 + std::ldexp(1.0, -52)},
      {"3BCC8000000000000000", 0.0},                       // 2^-1075: tie to even gives zero
      {"3BCC8000000000000001", dmin},                      // a bit more: smallest denormal
      {"BBCC8000000000000001", -dmin},
      {"3BCDC000000000000000", 2 * dmin},                  // 1.5 denorm_min ties to even
      {"3C00FFFFFFFFFFFFFC00", std::numeric_limits<double>::min()},  // denormal rounds to normal
      {"00000000000000000001", 0.0},                       // extended denormal
      {"80000000000000000001", -0.0},
      {"00008000000000000000", 0.0},                       // pseudo-denormal
      {"00010000000000000000", std::nan("")},              // unnormal zero... an invalid operand
      {"3FFF4000000000000000", std::nan("")},              // unnormal
      {"7FFF0000000000000000", std::nan("")},              // pseudo-infinity
      {"7FFF4000000000000000", std::nan("")},              // pseudo-NaN
      {"7FFF8000000000000001", std::nan("")},              // NaN, payload only in dropped bits
      {"7FFFC000000000000000", std::nan("")},
      {"3F7F8000000000000000", std::ldexp(1.0, -128)},
  };
  for (const auto& c : cases) {
    double d = Extended80ToDouble(FromHex(c.hex));
    if (std::isnan(c.expected))
      EXPECT_TRUE(std::isnan(d)) << c.hex;
    else
      EXPECT_EQ(Bits(d), Bits(c.expected)) << c.hex << " -> " << d;
  }
}

// ---- randomized ------------------------------------------------------------------------------

TEST(StreamsFuzz, DecoderAgreesWithTheHardwareOnRandomPatterns) {
  std::mt19937_64 rng(20261212);
  for (int i = 0; i < 200000; ++i) {
    TExtended80Rec r;
    UInt64 mant = rng(), se = rng();
    // Bias the exponent towards the double range and its borders.
    int mode = static_cast<int>(se % 4);
    Word exp = mode == 0 ? static_cast<Word>(se >> 8)
                         : static_cast<Word>(16383 - 1100 + static_cast<int>((se >> 8) % 2200));
    exp = static_cast<Word>((exp & 0x7FFF) | ((se >> 40) & 1 ? 0x8000 : 0));
    if (mode == 3) mant &= ~UInt64(0x3FF);  // exact ties more often
    for (int b = 0; b < 8; ++b) r[b] = static_cast<Byte>(mant >> (8 * b));
    r[8] = static_cast<Byte>(exp);
    r[9] = static_cast<Byte>(exp >> 8);
    double d = Extended80ToDouble(r);
    const bool valid = (exp & 0x7FFF) == 0 || (mant >> 63);
    if constexpr (std::numeric_limits<long double>::digits == 64) {
      if (valid) {
        long double ld;
        std::memcpy(&ld, r.data(), 10);
        double hw = static_cast<double>(ld);
        if (std::isnan(hw)) {
          ASSERT_TRUE(std::isnan(d)) << Hex(r);
        } else {
          ASSERT_EQ(Bits(d), Bits(hw)) << Hex(r);
        }
      }
    }
    if (!valid) {
      ASSERT_TRUE(std::isnan(d)) << Hex(r);
    }
    // A decoded double encodes back exactly.
    ASSERT_EQ(Bits(Extended80ToDouble(DoubleToExtended80(d))), Bits(d));
  }
  // Every double survives the trip, including NaN payloads.
  for (int i = 0; i < 100000; ++i) {
    UInt64 b = rng();
    ASSERT_EQ(Bits(Extended80ToDouble(DoubleToExtended80(std::bit_cast<double>(b)))), b);
  }
}

TEST(StreamsFuzz, ArbitraryBytesAndOperationsNeverFault) {
  std::mt19937 rng(4711);
  for (int round = 0; round < 300; ++round) {
    String data(rng() % 64, '\0');
    for (char& c : data) c = static_cast<char>(rng());
    TStringStream s(data);
    char buf[80];
    for (int op = 0; op < 60; ++op) {
      try {
        switch (rng() % 10) {
          case 0: s.Seek(static_cast<Int64>(rng() % 100) - 30, static_cast<TSeekOrigin>(rng() % 3)); break;
          case 1: s.Read(buf, static_cast<Int64>(rng() % 80) - 5); break;
          case 2: s.ReadBuffer(buf, static_cast<Int64>(rng() % 80)); break;
          case 3: s.ReadBytes(static_cast<Int64>(static_cast<Integer>(rng()))); break;
          case 4: s.ReadExtended(); break;
          case 5: s.ReadInt64(); s.ReadSmallint(); break;
          case 6: s.SetSize(rng() % 100); break;
          case 7: s.WriteBuffer(buf, rng() % 40); break;
          case 8: s.ReadBytes(s.ReadInteger()); break;  // a length field from the data
          case 9: s.ReadString(static_cast<Int64>(rng() % 50) - 10); break;
        }
      } catch (const EStreamError&) {
      }
      ASSERT_GE(s.Position(), 0);
      ASSERT_EQ(static_cast<Int64>(s.DataString().size()), s.Size());
    }
  }
}

}  // namespace
