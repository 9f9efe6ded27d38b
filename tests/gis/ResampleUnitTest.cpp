// Filtered resampling: the filters, the rules at the edges, flat areas staying flat, and the
// seven filters against ImageMagick at factor 3, where both sample the same positions.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "gis/ResampleUnit.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Processes.h"
#include "platform/vcl/Graphics.h"

namespace {

struct TRGB {
  uint8_t B, G, R;
};

std::unique_ptr<TBitmap> MakeBitmap(int W, int H, const std::function<TRGB(int, int)>& Pixel,
                                    TPixelFormat Format = pf24bit) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf24bit);
  b->SetSize(W, H);
  for (int y = 0; y < H; ++y) {
    auto* row = static_cast<uint8_t*>(b->ScanLine(y));
    for (int x = 0; x < W; ++x) {
      const TRGB p = Pixel(x, y);
      row[x * 3] = p.B;
      row[x * 3 + 1] = p.G;
      row[x * 3 + 2] = p.R;
    }
  }
  if (Format != pf24bit) b->SetPixelFormat(Format);
  return b;
}

TRGB At(TBitmap& B, int X, int Y) {
  const auto* row = static_cast<const uint8_t*>(B.ScanLine(Y));
  return {row[X * 3], row[X * 3 + 1], row[X * 3 + 2]};
}

std::unique_ptr<TBitmap> Resized(TBitmap& Src, int W, int H, TStrechMethod M) {
  auto d = std::make_unique<TBitmap>();
  d->SetPixelFormat(pf24bit);
  d->SetSize(W, H);
  Stretch(&Src, d.get(), ResampleFilters[M].Filter, ResampleFilters[M].Support);
  return d;
}

}  // namespace

TEST(ResampleTest, FilterTable) {
  const char* names[] = {"Box", "Triangle", "Hermite", "Bell", "B-Spline", "Lanczos3", "Mitchell"};
  const float supports[] = {0.5f, 1, 1, 1.5f, 2, 3, 2};
  for (int i = 0; i < 7; ++i) {
    EXPECT_STREQ(ResampleFilters[i].Name, names[i]);
    EXPECT_EQ(ResampleFilters[i].Support, supports[i]);
    EXPECT_EQ(ResampleFilters[i].Filter(supports[i] + 0.01f), 0.0f) << names[i];
  }
  EXPECT_EQ(ResampleFilters[stBox].Filter(0.5f), 1.0f);
  EXPECT_EQ(ResampleFilters[stBox].Filter(-0.5f), 0.0f);
  EXPECT_FLOAT_EQ(ResampleFilters[stTriangle].Filter(0.25f), 0.75f);
  EXPECT_FLOAT_EQ(ResampleFilters[stHermite].Filter(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(ResampleFilters[stBell].Filter(1.0f), 0.125f);
  EXPECT_FLOAT_EQ(ResampleFilters[stSpline].Filter(0), 2.0f / 3);
  EXPECT_FLOAT_EQ(ResampleFilters[stLanczos3].Filter(0), 1);
  EXPECT_NEAR(ResampleFilters[stLanczos3].Filter(1), 0, 1e-7);
  EXPECT_FLOAT_EQ(ResampleFilters[stMitchell].Filter(0), 8.0f / 9);
}

TEST(ResampleTest, EdgesAndFormats) {
  // No pixels: refused, nothing changed.
  TBitmap empty;
  empty.SetPixelFormat(pf32bit);
  auto dst = MakeBitmap(5, 5, [](int, int) { return TRGB{1, 2, 3}; });
  try {
    Stretch(&empty, dst.get(), ResampleFilters[stBox].Filter, ResampleFilters[stBox].Support);
    FAIL() << "no exception";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "Source bitmap too small");
  }
  EXPECT_EQ(At(*dst, 4, 4).R, 3);

  // One pixel wide, box filter, to ten: ten copies in every row.
  auto column = MakeBitmap(1, 3, [](int, int y) { return TRGB{uint8_t(10 * y), 20, 30}; });
  auto wide = Resized(*column, 10, 3, stBox);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(At(*wide, x, y).B, 10 * y) << x << "," << y;

  // Magnified by the box filter, each pixel copies to the destination pixels near it.
  auto pair = MakeBitmap(2, 1, [](int x, int) { return TRGB{uint8_t(x ? 200 : 50), 0, 0}; });
  auto box = Resized(*pair, 3, 1, stBox);  // centres 0, 0.5, 1
  EXPECT_EQ(At(*box, 0, 0).B, 50);
  EXPECT_EQ(At(*box, 2, 0).B, 200);

  // Negative lobes clamp at 0 and 255.
  auto steps = MakeBitmap(8, 1, [](int x, int) { return TRGB{uint8_t(x < 4 ? 0 : 255), 0, 0}; });
  for (TStrechMethod m : {stLanczos3, stMitchell}) {
    auto up = Resized(*steps, 29, 1, m);
    bool saw0 = false, saw255 = false;
    for (int x = 0; x < 29; ++x) {
      saw0 |= At(*up, x, 0).B == 0;
      saw255 |= At(*up, x, 0).B == 255;
    }
    EXPECT_TRUE(saw0 && saw255);
  }

  // A 32-bit source becomes 24-bit, and so does the destination.
  auto src32 = MakeBitmap(4, 4, [](int, int) { return TRGB{7, 8, 9}; }, pf32bit);
  TBitmap d32;
  d32.SetPixelFormat(pf32bit);
  d32.SetSize(6, 6);
  Stretch(src32.get(), &d32, ResampleFilters[stTriangle].Filter, 1);
  EXPECT_EQ(src32->PixelFormat(), pf24bit);
  EXPECT_EQ(d32.PixelFormat(), pf24bit);
  EXPECT_EQ(At(d32, 5, 5).R, 9);

  // Sources narrower than the filter's reach, one-pixel destinations and single rows.
  auto narrow = MakeBitmap(2, 1, [](int, int) { return TRGB{100, 100, 100}; });
  auto fromNarrow = Resized(*narrow, 7, 1, stLanczos3);
  for (int x = 0; x < 7; ++x) EXPECT_EQ(At(*fromNarrow, x, 0).G, 100);
  auto ramp = MakeBitmap(9, 9, [](int x, int y) { return TRGB{uint8_t(20 * x), uint8_t(20 * y), 0}; });
  auto dot = Resized(*ramp, 1, 1, stTriangle);
  EXPECT_EQ(At(*dot, 0, 0).B, 80);  // the centre of the ramp
  EXPECT_EQ(At(*dot, 0, 0).G, 80);
}

TEST(ResampleTest, FlatAreasStayFlatUnderEveryFilterAndScale) {
  auto grey = MakeBitmap(97, 64, [](int, int) { return TRGB{200, 200, 200}; });
  for (int m = stBox; m <= stMitchell; ++m) {
    for (auto [w, h] : {std::pair{40, 50}, std::pair{150, 90}, std::pair{97, 64}}) {
      auto d = Resized(*grey, w, h, TStrechMethod(m));
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ASSERT_EQ(At(*d, x, y).R, 200) << ResampleFilters[m].Name << " " << w << "x" << h;
    }
  }
}

// ---- ImageMagick ---------------------------------------------------------------------------

namespace {

String ImageMagickConvert() {
  // The Debian package's program; a plain "convert" earlier on the path may be something else.
  for (const char* p : {"/usr/bin/convert-im6.q16", "/usr/bin/convert"})
    if (FileExists(p)) return p;
  return String();
}

void WritePpm(const std::string& Path, TBitmap& B) {
  std::ofstream f(Path, std::ios::binary);
  f << "P6\n" << B.Width() << " " << B.Height() << "\n255\n";
  for (int y = 0; y < B.Height(); ++y)
    for (int x = 0; x < B.Width(); ++x) {
      const TRGB p = At(B, x, y);
      f.put(char(p.R)).put(char(p.G)).put(char(p.B));
    }
}

// Reads a binary PPM into rows of R, G, B bytes.
bool ReadPpm(const std::string& Path, int& W, int& H, std::vector<uint8_t>& Pixels) {
  std::ifstream f(Path, std::ios::binary);
  std::string magic;
  int maxv = 0;
  if (!(f >> magic >> W >> H >> maxv) || magic != "P6" || maxv != 255) return false;
  f.get();
  Pixels.resize(size_t(W) * H * 3);
  return bool(f.read(reinterpret_cast<char*>(Pixels.data()), std::streamsize(Pixels.size())));
}

const char* const ImageMagickFilters[] = {"Box", "Triangle", "Hermite", "Quadratic", "Spline", "Lanczos", "Mitchell"};

struct TDiff {
  int Max = 0;
  double Sum = 0;
  int Count = 0;
};

}  // namespace

TEST(ResampleOracleTest, SevenFiltersAgainstImageMagickAtFactorThree) {
  const String convert = ImageMagickConvert();
  if (convert.empty()) GTEST_SKIP() << "ImageMagick is not installed";
  const std::string dir = std::string(BX_TEST_OUTPUT_DIR) + "/gis/resample";
  ForceDirectories(dir);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> value(48, 208);
  // Up: S source pixels; ours makes 3(S-1)+1 of them, ImageMagick 3S; our i is its i+1.
  const int S = 16;
  auto small = MakeBitmap(S, S, [&](int, int) {
    return TRGB{uint8_t(value(random)), uint8_t(value(random)), uint8_t(value(random))};
  });
  // Down: D destination pixels from 3(D-1)+1; ImageMagick crops that source at (2, 2) to
  // 3K and resizes to K; our i is its i-1.
  const int D = 16, N = 3 * (D - 1) + 1, K = D - 2;
  auto large = MakeBitmap(N, N, [&](int, int) {
    return TRGB{uint8_t(value(random)), uint8_t(value(random)), uint8_t(value(random))};
  });
  WritePpm(dir + "/small.ppm", *small);
  WritePpm(dir + "/large.ppm", *large);

  for (int m = stBox; m <= stMitchell; ++m) {
    SCOPED_TRACE(ResampleFilters[m].Name);
    const int margin = int(std::ceil(ResampleFilters[m].Support)) + 1;  // no mirrored tap
    TDiff diff;
    // Up.
    {
      const std::string out = dir + "/up-" + ResampleFilters[m].Name + ".ppm";
      std::ostringstream size;
      size << 3 * S << "x" << 3 * S << "!";
      ASSERT_EQ(ExecuteProcess({convert, dir + "/small.ppm", "-filter", ImageMagickFilters[m], "-resize", size.str(),
                                out}).ExitCode, 0);
      int w, h;
      std::vector<uint8_t> im;
      ASSERT_TRUE(ReadPpm(out, w, h, im));
      const int ours = 3 * (S - 1) + 1;
      auto up = Resized(*small, ours, ours, TStrechMethod(m));
      for (int y = 3 * margin; y < ours - 3 * margin; ++y)
        for (int x = 3 * margin; x < ours - 3 * margin; ++x) {
          const TRGB p = At(*up, x, y);
          const uint8_t* q = &im[(size_t(y + 1) * w + size_t(x + 1)) * 3];
          for (int d : {std::abs(p.R - q[0]), std::abs(p.G - q[1]), std::abs(p.B - q[2])}) {
            diff.Max = std::max(diff.Max, d);
            diff.Sum += d;
            ++diff.Count;
          }
        }
    }
    // Down.
    {
      const std::string out = dir + "/down-" + ResampleFilters[m].Name + ".ppm";
      std::ostringstream crop, size;
      crop << 3 * K << "x" << 3 * K << "+2+2";
      size << K << "x" << K << "!";
      ASSERT_EQ(ExecuteProcess({convert, dir + "/large.ppm", "-crop", crop.str(), "+repage", "-filter",
                                ImageMagickFilters[m], "-resize", size.str(), out}).ExitCode, 0);
      int w, h;
      std::vector<uint8_t> im;
      ASSERT_TRUE(ReadPpm(out, w, h, im));
      ASSERT_EQ(w, K);
      auto down = Resized(*large, D, D, TStrechMethod(m));
      // Interior: no mirrored tap in ours (reach 3 x support), not the crop's first or last.
      const int reach = int(std::ceil(3 * ResampleFilters[m].Support / 3.0)) + 1;
      for (int y = reach + 1; y < D - reach - 1; ++y)
        for (int x = reach + 1; x < D - reach - 1; ++x) {
          if (x - 1 <= 0 || x - 1 >= K - 1 || y - 1 <= 0 || y - 1 >= K - 1) continue;
          const TRGB p = At(*down, x, y);
          const uint8_t* q = &im[(size_t(y - 1) * w + size_t(x - 1)) * 3];
          for (int d : {std::abs(p.R - q[0]), std::abs(p.G - q[1]), std::abs(p.B - q[2])}) {
            diff.Max = std::max(diff.Max, d);
            diff.Sum += d;
            ++diff.Count;
          }
        }
    }
    ASSERT_GT(diff.Count, 300);
    EXPECT_LE(diff.Max, 2);
    EXPECT_LE(diff.Sum / diff.Count, 0.6);
  }
}

// ---- Pillow ----------------------------------------------------------------------------------

namespace {

// Debian's interpreter, which sees Debian's Pillow (another python3 on the path may not).
String PillowPython() {
  if (!FileExists("/usr/bin/python3")) return String();
  if (ExecuteProcess({"/usr/bin/python3", "-c", "import PIL.Image"}).ExitCode != 0) return String();
  return "/usr/bin/python3";
}

// The source with P edge pixels repeated on every side.
std::unique_ptr<TBitmap> PaddedWithEdges(TBitmap& Src, int P) {
  const int w = Src.Width(), h = Src.Height();
  return MakeBitmap(w + 2 * P, h + 2 * P, [&](int x, int y) {
    return At(Src, std::clamp(x - P, 0, w - 1), std::clamp(y - P, 0, h - 1));
  });
}

// True when the destination index I's box taps meet a source pixel at exactly half the box:
// the two implementations settle such ties to opposite sides.
bool BoxTie(int I, int SrcSize, int DstSize) {
  const double s = double(SrcSize - 1) / double(DstSize - 1);
  const double center = I * s, half = 0.5 * std::max(s, 1.0);
  for (int j = int(std::floor(center - half)) - 1; j <= int(std::ceil(center + half)) + 1; ++j)
    if (std::abs(std::abs(center - j) - half) < 1e-3) return true;
  return false;
}

}  // namespace

// Pillow samples the same positions as ours when it resizes the edge-padded source from the
// box (p + 0.5 - 0.5s, ..., p + 0.5 - 0.5s + D s), s = (S - 1) / (D - 1): destination i's centre
// falls on padded pixel p + i s, our source position i s. Non-integer ratios both ways.
TEST(ResampleOracleTest, BoxTriangleAndLanczosAgainstPillowAtNonIntegerRatios) {
  const String python = PillowPython();
  if (python.empty()) GTEST_SKIP() << "Pillow is not installed";
  const std::string dir = std::string(BX_TEST_OUTPUT_DIR) + "/gis/resample-pillow";
  ForceDirectories(dir);
  std::mt19937 random(11);
  std::uniform_int_distribution<int> value(48, 208);
  struct TCase {
    TStrechMethod Method;
    const char* Pillow;
  };
  // Both round their own sums (floats here, fixed point there): within one level.
  const TCase cases[] = {{stBox, "BOX"}, {stTriangle, "BILINEAR"}, {stLanczos3, "LANCZOS"}};
  for (auto [S, D] : {std::pair{50, 23}, std::pair{23, 50}}) {
    auto src = MakeBitmap(S, S, [&](int, int) {
      return TRGB{uint8_t(value(random)), uint8_t(value(random)), uint8_t(value(random))};
    });
    const double s = double(S - 1) / double(D - 1);
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(ResampleFilters[c.Method].Name) + " " + std::to_string(S) + " -> " + std::to_string(D));
      const double width = ResampleFilters[c.Method].Support * std::max(s, 1.0);
      const int p = int(std::ceil(width)) + 2;
      auto padded = PaddedWithEdges(*src, p);
      const std::string in = dir + "/in-" + std::to_string(S) + ".ppm";
      const std::string out = dir + "/out-" + std::to_string(S) + "-" + c.Pillow + ".ppm";
      WritePpm(in, *padded);
      const double b0 = p + 0.5 - 0.5 * s, b1 = b0 + D * s;
      std::ostringstream script;
      script.precision(17);
      script << "import sys\nfrom PIL import Image\n"
             << "im = Image.open(sys.argv[1]).convert('RGB')\n"
             << "im.resize((" << D << ", " << D << "), Image." << c.Pillow << ", box=(" << b0 << ", " << b0 << ", "
             << b1 << ", " << b1 << ")).save(sys.argv[2])\n";
      ASSERT_EQ(ExecuteProcess({python, "-c", script.str(), in, out}).ExitCode, 0);
      int w, h;
      std::vector<uint8_t> pil;
      ASSERT_TRUE(ReadPpm(out, w, h, pil));
      ASSERT_EQ(w, D);
      auto ours = Resized(*src, D, D, c.Method);
      // Interior only: none of our taps mirrored at the edges.
      // (The binding is named in the capture: clang before 16 captures no structured binding.)
      auto interior = [&, S = S](int i) { return i * s - width >= 0 && i * s + width <= S - 1; };
      TDiff diff;
      for (int y = 0; y < D; ++y)
        for (int x = 0; x < D; ++x) {
          if (!interior(x) || !interior(y)) continue;
          if (c.Method == stBox && (BoxTie(x, S, D) || BoxTie(y, S, D))) continue;
          const TRGB a = At(*ours, x, y);
          const uint8_t* q = &pil[(size_t(y) * w + size_t(x)) * 3];
          for (int d : {std::abs(a.R - q[0]), std::abs(a.G - q[1]), std::abs(a.B - q[2])}) {
            diff.Max = std::max(diff.Max, d);
            diff.Sum += d;
            ++diff.Count;
          }
        }
      ASSERT_GT(diff.Count, 100);
      EXPECT_LE(diff.Max, 1) << "mean " << diff.Sum / diff.Count;
    }
  }
}
