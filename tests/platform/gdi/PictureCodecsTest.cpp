// BMP, ICO and JPEG codecs: valid files of every kind decode to the right pixels, and damaged
// files (a deterministic corpus of mutations of valid ones) give EInvalidGraphic, never a
// crash, a hang or another kind of failure.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "platform/gdi/BmpCodec.h"
#include "platform/gdi/IcoCodec.h"
#include "platform/gdi/JpegCodec.h"
#include "platform/gdi/Png.h"
#include "platform/rtl/Exceptions.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& o, uint32_t v) {
  o.push_back(uint8_t(v));
  o.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& o, uint32_t v) {
  Put16(o, v & 0xFFFF);
  Put16(o, v >> 16);
}

// A surface with a recognisable pattern; paletted depths use their table's first entries.
std::unique_ptr<Surface> Pattern(int w, int h, int bpp) {
  auto s = std::make_unique<Surface>(w, h, bpp);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t c = 0xFF000000u | (uint32_t(x * 40 & 0xFF) << 16) | (uint32_t(y * 30 & 0xFF) << 8) | uint32_t((x + y) * 20 & 0xFF);
      if (bpp <= 8) {
        const auto& t = s->ColorTable();
        const RGBQUAD& q = t[size_t((x + 2 * y) % int(t.size()))];
        c = 0xFF000000u | (uint32_t(q.rgbRed) << 16) | (uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
      }
      s->SetPixel32(x, y, c);
    }
  return s;
}

uint32_t Rgb(const Surface& s, int x, int y) { return s.GetPixel32(x, y) & 0x00FFFFFF; }

// A run-length encoded file (BI_RLE8 for 8 bits, BI_RLE4 for 4) of the given pixel data, with
// a palette of greys Step apart: ClrUsed entries, or all 1 << Bpp when ClrUsed is 0.
Bytes RleFile(int W, int H, int Bpp, uint32_t ClrUsed, uint32_t Step, const Bytes& Px) {
  const uint32_t colors = ClrUsed ? ClrUsed : 1u << Bpp;
  Bytes o = {'B', 'M'};
  const uint32_t off = 14 + 40 + colors * 4;
  Put32(o, uint32_t(off + Px.size()));
  Put32(o, 0);
  Put32(o, off);
  Put32(o, 40);
  Put32(o, uint32_t(W));
  Put32(o, uint32_t(H));
  Put16(o, 1);
  Put16(o, uint32_t(Bpp));
  Put32(o, Bpp == 8 ? 1 : 2);  // BI_RLE8 or BI_RLE4
  Put32(o, uint32_t(Px.size()));
  Put32(o, 0);
  Put32(o, 0);
  Put32(o, ClrUsed);
  Put32(o, 0);
  for (uint32_t i = 0; i < colors; ++i) Put32(o, i * Step);
  o.insert(o.end(), Px.begin(), Px.end());
  return o;
}

// An 8-bit RLE file, 4 x 3, by hand: row 0 (bottom) "1 1 2 3", row 1 delta, row 2 absolute.
Bytes Rle8File() {
  return RleFile(4, 3, 8, 8, 0x202020,
                 {4, 1,  0, 0,                 // bottom row: four of index 1, end of line
                  0, 2, 1, 0,                  // delta: one right
                  2, 2, 0, 0,                  // two of index 2 from x = 1, end of line
                  0, 4, 3, 4, 5, 6, 0, 1});    // absolute run 3 4 5 6, end of bitmap
}

// A 4-bit RLE file, 6 x 2.
Bytes Rle4File() {
  return RleFile(6, 2, 4, 0, 0x101010,
                 {6, 0x12, 0, 0,                  // bottom row 1 2 1 2 1 2
                  0, 3, 0x34, 0x50, 0, 1});       // top row absolute 3 4 5 (padded), end of bitmap
}

// A core-header (12-byte) 24-bit file, 2 x 2, top row red/green, bottom row blue/white.
Bytes CoreFile() {
  Bytes o = {'B', 'M'};
  Put32(o, 14 + 12 + 16);
  Put32(o, 0);
  Put32(o, 14 + 12);
  Put32(o, 12);
  Put16(o, 2);
  Put16(o, 2);
  Put16(o, 1);
  Put16(o, 24);
  Bytes rows = {255, 0, 0, 255, 255, 255, 0, 0,  // bottom: blue, white, pad
                0, 0, 255, 0, 255, 0, 0, 0};     // top: red, green, pad
  o.insert(o.end(), rows.begin(), rows.end());
  return o;
}

// A top-down 16-bit 5-6-5 bit-field file, 2 x 1.
Bytes Bitfields565File() {
  Bytes o = {'B', 'M'};
  Put32(o, 14 + 40 + 12 + 4);
  Put32(o, 0);
  Put32(o, 14 + 40 + 12);
  Put32(o, 40);
  Put32(o, 2);
  Put32(o, uint32_t(-1));
  Put16(o, 1);
  Put16(o, 16);
  Put32(o, 3);
  Put32(o, 4);
  for (int i = 0; i < 4; ++i) Put32(o, 0);
  Put32(o, 0xF800);
  Put32(o, 0x07E0);
  Put32(o, 0x001F);
  Put16(o, 0xF800);  // red
  Put16(o, 0x07E0);  // green
  return o;
}

Bytes ReadFileBytes(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

std::string OutDir() {
  std::string d = std::string(BX_TEST_OUTPUT_DIR) + "/pictures";
  std::filesystem::create_directories(d);
  return d;
}

// Decoding either succeeds or raises EInvalidGraphic; anything else fails the test.
void ExpectCleanResult(const std::function<void()>& decode, const std::string& what) {
  try {
    decode();
  } catch (const EInvalidGraphic&) {
  } catch (const std::exception& e) {
    ADD_FAILURE() << what << ": unexpected " << e.what();
  }
}

// Mutations of a valid file: flipped bytes, extreme 16/32-bit values in the headers,
// truncations and appended garbage. Deterministic for a seed.
void Fuzz(const Bytes& valid, int rounds, uint32_t seed, const std::function<void(const Bytes&)>& decode,
          const std::string& what) {
  std::mt19937 rng(seed);
  const uint32_t extremes[] = {0, 1, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu,
                               65536, 65535 * 4};
  for (int r = 0; r < rounds; ++r) {
    Bytes b = valid;
    int kind = int(rng() % 5);
    size_t headerSpan = std::min<size_t>(b.size(), 160);
    if (kind == 0) {  // a few random bytes anywhere
      int n = 1 + int(rng() % 4);
      for (int i = 0; i < n; ++i) b[rng() % b.size()] = uint8_t(rng());
    } else if (kind == 1) {  // an extreme 32-bit value in the headers
      size_t at = rng() % (headerSpan - 3);
      uint32_t v = extremes[rng() % std::size(extremes)];
      std::memcpy(b.data() + at, &v, 4);
    } else if (kind == 2) {  // an extreme 16-bit value in the headers
      size_t at = rng() % (headerSpan - 1);
      uint16_t v = uint16_t(extremes[rng() % std::size(extremes)]);
      std::memcpy(b.data() + at, &v, 2);
    } else if (kind == 3) {  // truncated
      b.resize(rng() % b.size());
    } else {  // random bytes in the headers and garbage after
      for (int i = 0; i < 3; ++i) b[rng() % headerSpan] = uint8_t(rng());
      for (int i = 0; i < 16; ++i) b.push_back(uint8_t(rng()));
    }
    ExpectCleanResult([&] { decode(b); }, what + " round " + std::to_string(r));
  }
}

}  // namespace

TEST(BmpCodec, EveryDepthRoundTrips) {
  for (int bpp : {1, 4, 8, 24, 32}) {
    auto s = Pattern(13, 7, bpp);
    Bytes file = EncodeBmpFile(*s);
    TBmpImage img = DecodeBmpFile(file.data(), file.size());
    ASSERT_EQ(img.SourceBitCount, bpp);
    ASSERT_EQ(img.Pixels->Width(), 13);
    ASSERT_EQ(img.Pixels->Height(), 7);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 13; ++x) ASSERT_EQ(Rgb(*img.Pixels, x, y), Rgb(*s, x, y)) << bpp << " bits at " << x << "," << y;
  }
  // 16 bits, both layouts: channel values the layout can hold come back exactly.
  auto s = std::make_unique<Surface>(3, 2, 32);
  s->SetPixel32(0, 0, 0xFFF80000u);
  s->SetPixel32(1, 0, 0xFF00FC00u);
  s->SetPixel32(2, 1, 0xFF0000F8u);
  for (bool b565 : {false, true}) {
    Bytes file = EncodeBmpFile(*s, 16, b565);
    TBmpImage img = DecodeBmpFile(file.data(), file.size());
    EXPECT_EQ(img.SourceBitCount, 16);
    EXPECT_EQ(img.Source565, b565);
    EXPECT_EQ(Rgb(*img.Pixels, 0, 0), 0xFF0000u);
    EXPECT_EQ(Rgb(*img.Pixels, 1, 0), b565 ? 0x00FF00u : 0x00FF00u);
    EXPECT_EQ(Rgb(*img.Pixels, 2, 1), 0x0000FFu);
    EXPECT_EQ(Rgb(*img.Pixels, 1, 1), 0u);
  }
}

TEST(BmpCodec, CompressedCoreAndBitfieldFiles) {
  Bytes rle8 = Rle8File();
  TBmpImage a = DecodeBmpFile(rle8.data(), rle8.size());
  ASSERT_EQ(a.Pixels->BitsPerPixel(), 8);
  auto idx8 = [&](int x, int y) { return a.Pixels->ScanLine(y)[x]; };
  EXPECT_EQ(idx8(0, 2), 1);  // bottom row
  EXPECT_EQ(idx8(3, 2), 1);
  EXPECT_EQ(idx8(0, 1), 0);  // skipped by the delta
  EXPECT_EQ(idx8(1, 1), 2);
  EXPECT_EQ(idx8(2, 1), 2);
  EXPECT_EQ(idx8(0, 0), 3);  // top row, absolute run
  EXPECT_EQ(idx8(3, 0), 6);

  Bytes rle4 = Rle4File();
  TBmpImage b = DecodeBmpFile(rle4.data(), rle4.size());
  ASSERT_EQ(b.Pixels->BitsPerPixel(), 4);
  auto idx4 = [&](int x, int y) {
    uint8_t v = b.Pixels->ScanLine(y)[x / 2];
    return (x & 1) ? v & 0x0F : v >> 4;
  };
  EXPECT_EQ(idx4(0, 1), 1);
  EXPECT_EQ(idx4(1, 1), 2);
  EXPECT_EQ(idx4(5, 1), 2);
  EXPECT_EQ(idx4(0, 0), 3);
  EXPECT_EQ(idx4(2, 0), 5);

  Bytes core = CoreFile();
  TBmpImage c = DecodeBmpFile(core.data(), core.size());
  EXPECT_EQ(Rgb(*c.Pixels, 0, 0), 0xFF0000u);
  EXPECT_EQ(Rgb(*c.Pixels, 1, 0), 0x00FF00u);
  EXPECT_EQ(Rgb(*c.Pixels, 0, 1), 0x0000FFu);
  EXPECT_EQ(Rgb(*c.Pixels, 1, 1), 0xFFFFFFu);

  Bytes bf = Bitfields565File();
  TBmpImage d = DecodeBmpFile(bf.data(), bf.size());
  EXPECT_TRUE(d.Source565);
  EXPECT_EQ(Rgb(*d.Pixels, 0, 0), 0xFF0000u);
  EXPECT_EQ(Rgb(*d.Pixels, 1, 0), 0x00FF00u);

  // A packed DIB is the file without its first 14 bytes.
  auto s = Pattern(5, 4, 8);
  Bytes file = EncodeBmpFile(*s);
  TBmpImage e = DecodePackedDib(file.data() + 14, file.size() - 14);
  EXPECT_EQ(Rgb(*e.Pixels, 4, 3), Rgb(*s, 4, 3));
}

TEST(BmpCodec, MalformedHeadersAreClearErrors) {
  auto s = Pattern(8, 8, 24);
  const Bytes valid = EncodeBmpFile(*s);
  struct Case {
    const char* name;
    size_t offset;
    uint32_t value;
    int width;  // bytes written
    const char* message;
  } cases[] = {
      {"signature", 0, 'X', 1, "not a bitmap file"},
      {"header size", 14, 39, 4, "unknown header size"},
      {"huge width", 18, 100000, 4, "too large"},
      {"zero height", 22, 0, 4, "empty"},
      {"too many pixels", 18, 60000, 4, "too large"},
      {"bit count", 28, 7, 2, "unsupported bit count"},
      {"compression", 30, 4, 4, "unsupported compression"},
      {"RLE on 24 bits", 30, 1, 4, "RLE8"},
      {"data offset", 10, 0x7FFFFFF0, 4, "offset"},
  };
  for (const Case& c : cases) {
    Bytes b = valid;
    if (c.width == 1)
      b[c.offset] = uint8_t(c.value);
    else if (c.width == 2)
      std::memcpy(b.data() + c.offset, &c.value, 2);
    else
      std::memcpy(b.data() + c.offset, &c.value, 4);
    if (std::string(c.name) == "too many pixels") std::memcpy(b.data() + 22, &c.value, 4);
    try {
      DecodeBmpFile(b.data(), b.size());
      ADD_FAILURE() << c.name << " accepted";
    } catch (const EInvalidGraphic& e) {
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << c.name << ": " << e.Message();
    }
  }
  Bytes truncated(valid.begin(), valid.end() - 5);
  EXPECT_THROW(DecodeBmpFile(truncated.data(), truncated.size()), EInvalidGraphic);
  EXPECT_THROW(DecodeBmpFile(nullptr, 0), EInvalidGraphic);
  Bytes palette = EncodeBmpFile(*Pattern(4, 4, 8));
  uint32_t many = 257;
  std::memcpy(palette.data() + 14 + 32, &many, 4);
  EXPECT_THROW(DecodeBmpFile(palette.data(), palette.size()), EInvalidGraphic);
}

TEST(IcoCodec, ImagesMasksAndPngEntries) {
  auto big = std::make_unique<Surface>(32, 32, 32);
  auto small = std::make_unique<Surface>(16, 16, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) big->SetPixel32(x, y, x < 16 ? 0xFF112233u : 0x00000000u);
  small->Fill(0xFF00FF00u);
  Bytes file = EncodeIcoFile({small.get(), big.get()});
  TIconFile ico = DecodeIcoFile(file.data(), file.size());
  ASSERT_EQ(ico.Images.size(), 2u);
  EXPECT_FALSE(ico.Cursor);
  ASSERT_EQ(ico.BestIndex(), 1);
  const Surface& p = *ico.Images[1].Pixels;
  EXPECT_EQ(p.GetPixel32(3, 5), 0xFF112233u);
  EXPECT_EQ(p.GetPixel32(20, 5) >> 24, 0u);

  // A 4-bit entry is transparent where its AND mask says so.
  Bytes four;
  Put16(four, 0);
  Put16(four, 2);  // a cursor
  Put16(four, 1);
  four.insert(four.end(), {8, 2, 16, 0});
  Put16(four, 3);  // hot spot
  Put16(four, 1);
  const uint32_t entryBytes = 40 + 64 + 4 * 2 + 4 * 2;
  Put32(four, entryBytes);
  Put32(four, 22);
  Put32(four, 40);
  Put32(four, 8);
  Put32(four, 4);  // twice the height
  Put16(four, 1);
  Put16(four, 4);
  for (int i = 0; i < 6; ++i) Put32(four, 0);
  for (int i = 0; i < 16; ++i) Put32(four, i == 9 ? 0x00FF0000u : 0);  // entry 9 is red
  for (int i = 0; i < 2; ++i) Put32(four, 0x99999999u);                // XOR rows: all index 9
  Put32(four, 0x0000000Fu);  // mask, bottom row: the right half transparent
  Put32(four, 0x00000000u);  // top row: all opaque
  TIconFile cur = DecodeIcoFile(four.data(), four.size());
  EXPECT_TRUE(cur.Cursor);
  EXPECT_EQ(cur.Images[0].HotSpotX, 3);
  EXPECT_EQ(cur.Images[0].BitCount, 4);
  EXPECT_EQ(cur.Images[0].Pixels->GetPixel32(0, 1), 0xFFFF0000u);
  EXPECT_EQ(cur.Images[0].Pixels->GetPixel32(6, 1) >> 24, 0u);
  EXPECT_EQ(cur.Images[0].Pixels->GetPixel32(6, 0), 0xFFFF0000u);

  // A PNG-compressed entry.
  std::string png = OutDir() + "/entry.png";
  auto src = std::make_unique<Surface>(20, 10, 32);
  src->Fill(0x800000FFu);
  ASSERT_TRUE(SaveSurfacePng(*src, png, true));
  Bytes pngBytes = ReadFileBytes(png);
  Bytes withPng;
  Put16(withPng, 0);
  Put16(withPng, 1);
  Put16(withPng, 1);
  withPng.insert(withPng.end(), {20, 10, 0, 0});
  Put16(withPng, 1);
  Put16(withPng, 32);
  Put32(withPng, uint32_t(pngBytes.size()));
  Put32(withPng, 22);
  withPng.insert(withPng.end(), pngBytes.begin(), pngBytes.end());
  TIconFile fromPng = DecodeIcoFile(withPng.data(), withPng.size());
  EXPECT_EQ(fromPng.Images[0].Pixels->Width(), 20);
  EXPECT_EQ(fromPng.Images[0].Pixels->GetPixel32(4, 4), 0x800000FFu);

  Bytes bad = file;
  uint32_t off = 0x7FFFFFFF;
  std::memcpy(bad.data() + 6 + 12, &off, 4);
  EXPECT_THROW(DecodeIcoFile(bad.data(), bad.size()), EInvalidGraphic);
  // Entries sharing one image's data cannot multiply it past the file's pixel budget.
  auto square = std::make_unique<Surface>(256, 256, 32);
  Bytes one = EncodeIcoFile({square.get()});
  Bytes shared;
  const int copies = int(ICON_MAX_TOTAL_PIXELS / (256 * 256)) + 1;
  Put16(shared, 0);
  Put16(shared, 1);
  Put16(shared, uint32_t(copies));
  const uint32_t dataAt = uint32_t(6 + 16 * copies);
  for (int i = 0; i < copies; ++i) {
    shared.insert(shared.end(), one.begin() + 6, one.begin() + 18);  // size fields of the entry
    Put32(shared, dataAt);
  }
  shared.insert(shared.end(), one.begin() + 22, one.end());
  try {
    DecodeIcoFile(shared.data(), shared.size());
    ADD_FAILURE() << "shared entries accepted";
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(e.Message().find("too many pixels"), std::string::npos) << e.Message();
  }

  Bytes noImages = {0, 0, 1, 0, 0, 0};
  EXPECT_THROW(DecodeIcoFile(noImages.data(), noImages.size()), EInvalidGraphic);
}

// The image library (and the codecs it brings) is loaded by the first picture written or read
// through it, not with the program: in a fresh process it is not there before and is after.
TEST(PngCodec, TheImageLibraryIsLoadedByTheFirstPicture) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";  // a fresh process runs this test alone
  const std::string png = std::string(BX_TEST_OUTPUT_DIR) + "/gdi/loaded-by-the-first-picture.png";
  std::filesystem::create_directories(std::string(BX_TEST_OUTPUT_DIR) + "/gdi");
  EXPECT_EXIT(
      {
        auto loaded = [] {
          void* h = dlopen("libfreeimage.so.3", RTLD_LAZY | RTLD_NOLOAD);
          if (h) dlclose(h);
          return h != nullptr;
        };
        if (loaded()) std::_Exit(2);
        if (!SaveSurfacePng(*Pattern(4, 3, 32), png)) std::_Exit(3);
        std::_Exit(loaded() ? 0 : 4);
      },
      testing::ExitedWithCode(0), "");
}

TEST(JpegCodec, DecodesWhatItEncodes) {
  auto s = std::make_unique<Surface>(48, 32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 48; ++x) s->SetPixel32(x, y, 0xFF000000u | uint32_t(x * 5) << 16 | uint32_t(y * 7) << 8 | 0x40);
  Bytes jpg = EncodeJpeg(*s, 95);
  TJpegInfo info;
  auto d = DecodeJpeg(jpg.data(), jpg.size(), &info);
  ASSERT_EQ(d->Width(), 48);
  ASSERT_EQ(d->Height(), 32);
  EXPECT_FALSE(info.Grayscale);
  int worst = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 48; ++x) {
      uint32_t a = s->GetPixel32(x, y), b = d->GetPixel32(x, y);
      for (int sh : {0, 8, 16}) worst = std::max(worst, std::abs(int((a >> sh) & 0xFF) - int((b >> sh) & 0xFF)));
    }
  EXPECT_LE(worst, 12);

  Bytes gray = EncodeJpeg(*s, 90, true);
  auto g = DecodeJpeg(gray.data(), gray.size(), &info);
  EXPECT_TRUE(info.Grayscale);
  uint32_t p = g->GetPixel32(10, 10);
  EXPECT_EQ(p & 0xFF, (p >> 8) & 0xFF);

  auto half = DecodeJpeg(jpg.data(), jpg.size(), nullptr, 2);
  EXPECT_EQ(half->Width(), 24);

  // Truncated data is an error, not a picture padded with grey.
  Bytes cut(jpg.begin(), jpg.begin() + long(jpg.size() / 2));
  try {
    DecodeJpeg(cut.data(), cut.size());
    ADD_FAILURE() << "truncated JPEG accepted";
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(e.Message().find("Invalid JPEG image"), std::string::npos);
  }
  Bytes notJpeg = {'G', 'I', 'F', '8'};
  EXPECT_THROW(DecodeJpeg(notJpeg.data(), notJpeg.size()), EInvalidGraphic);
}

TEST(PictureCodecs, DamagedFilesGiveErrorsNeverCrashes) {
  std::vector<Bytes> bmps;
  for (int bpp : {1, 4, 8, 24, 32}) bmps.push_back(EncodeBmpFile(*Pattern(9, 5, bpp)));
  bmps.push_back(EncodeBmpFile(*Pattern(9, 5, 32), 16, true));
  bmps.push_back(Rle8File());
  bmps.push_back(Rle4File());
  bmps.push_back(CoreFile());
  for (size_t i = 0; i < bmps.size(); ++i)
    Fuzz(bmps[i], 300, uint32_t(1000 + i),
         [](const Bytes& b) { DecodeBmpFile(b.data(), b.size()); }, "bmp " + std::to_string(i));

  auto a = Pattern(16, 16, 32);
  auto b = Pattern(8, 8, 32);
  Bytes ico = EncodeIcoFile({a.get(), b.get()});
  Fuzz(ico, 600, 77, [](const Bytes& x) { DecodeIcoFile(x.data(), x.size()); }, "ico");

  auto photo = Pattern(40, 24, 32);
  for (bool progressive : {false, true}) {
    Bytes jpg = EncodeJpeg(*photo, 80, false, progressive);
    Fuzz(jpg, 400, progressive ? 5u : 6u, [](const Bytes& x) { DecodeJpeg(x.data(), x.size()); },
         progressive ? "progressive jpeg" : "jpeg");
  }
}
