#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/gdi/FontEngine.h"
#include "platform/gdi/GlyphCache.h"

namespace {

const char* kTestFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kTestMonoFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

class FontEngineTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!std::filesystem::exists(kTestFont)) GTEST_SKIP() << "test font missing: " << kTestFont;
    TFontEngine::Instance().SetFontFileOverride(kTestFont);
  }
  void TearDown() override { TFontEngine::Instance().SetFontFileOverride(""); }

  static std::shared_ptr<TFontInstance> Font(int height, bool mono = false, int escapement = 0) {
    TFontRequest r;
    r.Height = height;
    r.Monochrome = mono;
    r.Escapement = escapement;
    return TFontEngine::Instance().Realize(r);
  }
};

TEST(Utf8Test, DecodesAndReplacesBadBytes) {
  EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), U"a\u00E9\u20AC\U0001F600");
  // A stray continuation byte, a truncated sequence and an overlong form each give U+FFFD.
  EXPECT_EQ(DecodeUtf8("\x80x"), U"\uFFFDx");
  EXPECT_EQ(DecodeUtf8("x\xE2\x82"), U"x\uFFFD\uFFFD");
  EXPECT_EQ(DecodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");
  EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");  // a surrogate
  EXPECT_EQ(EncodeUtf8(U"a\u00E9\u20AC\U0001F600"), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(EncodeUtf8(std::u32string(1, char32_t(0xD800))), "\xEF\xBF\xBD");
}

TEST_F(FontEngineTest, MetricsFollowTheLogicalHeight) {
  for (int h : {-8, -11, -13, -16, -24, -40, 10, 13, 16, 20, 33}) {
    SCOPED_TRACE(h);
    auto f = Font(h);
    const TFontMetrics& m = f->Metrics();
    EXPECT_EQ(m.Height, m.Ascent + m.Descent);
    EXPECT_GT(m.Ascent, m.Descent);
    if (h < 0) {
      EXPECT_EQ(m.EmPixels, -h);  // character height
      EXPECT_EQ(m.InternalLeading, m.Height - m.EmPixels);
    } else {
      EXPECT_EQ(m.Height, h);  // cell height
      EXPECT_LE(m.EmPixels, h);
    }
    EXPECT_GT(m.AveCharWidth, 0);
    EXPECT_GE(m.MaxCharWidth, m.AveCharWidth);
    EXPECT_GE(m.UnderlineOffset, 1);
    EXPECT_LT(m.StrikeOutOffset, 0);  // above the baseline
  }
  // Height 0 is the default size.
  EXPECT_EQ(Font(0)->Metrics().EmPixels, 11);
}

TEST_F(FontEngineTest, AdvancesAreWholePixelsAndAdd) {
  auto f = Font(-16);
  int sum = 0;
  for (char32_t c : std::u32string(U"Hello, World")) sum += f->Advance(c);
  EXPECT_EQ(f->MeasureRun(U"Hello, World"), sum);
  EXPECT_GT(f->Advance(U'W'), f->Advance(U'i'));
  EXPECT_EQ(f->Advance(U'\n'), 0);
  // Monochrome and antialiased fonts measure alike, so a layout does not depend on quality.
  auto mono = Font(-16, true);
  EXPECT_EQ(mono->MeasureRun(U"Hello, World"), sum);
  // A wider request scales the advances.
  TFontRequest wide;
  wide.Height = -16;
  wide.Width = 2 * f->Metrics().AveCharWidth;
  auto w = TFontEngine::Instance().Realize(wide);
  EXPECT_EQ(w->Metrics().AveCharWidth, wide.Width);
  EXPECT_GT(w->MeasureRun(U"Hello"), f->MeasureRun(U"Hello") * 3 / 2);
}

TEST_F(FontEngineTest, FixedPitchFaceHasEqualAdvances) {
  if (!std::filesystem::exists(kTestMonoFont)) GTEST_SKIP();
  TFontEngine::Instance().SetFontFileOverride(kTestMonoFont);
  auto f = Font(-13);
  EXPECT_TRUE(f->Metrics().FixedPitch);
  EXPECT_EQ(f->Advance(U'i'), f->Advance(U'W'));
  EXPECT_EQ(f->Metrics().AveCharWidth, f->Advance(U'0'));
}

TEST_F(FontEngineTest, MonochromeGlyphsArePlainPixels) {
  auto mono = Font(-20, true);
  const TGlyph& g = mono->Glyph(U'S');
  ASSERT_GT(g.Width, 0);
  ASSERT_GT(g.Height, 0);
  EXPECT_TRUE(std::all_of(g.Coverage.begin(), g.Coverage.end(), [](uint8_t v) { return v == 0 || v == 255; }));
  EXPECT_LE(g.Top, mono->Metrics().Ascent);

  auto aa = Font(-20);
  const TGlyph& a = aa->Glyph(U'S');
  EXPECT_TRUE(std::any_of(a.Coverage.begin(), a.Coverage.end(), [](uint8_t v) { return v > 0 && v < 255; }));
  // Control characters have no ink.
  EXPECT_EQ(aa->Glyph(U'\t').Width, 0);
}

TEST_F(FontEngineTest, RotatedGlyphTurnsWithTheEscapement) {
  auto flat = Font(-30, true);
  auto up = Font(-30, true, 900);  // 90 degrees counter-clockwise
  const TGlyph& h = flat->Glyph(U'l');
  const TGlyph& v = up->Glyph(U'l');
  // A tall thin letter becomes a wide flat one lying left of the pen.
  EXPECT_GT(h.Height, h.Width * 2);
  EXPECT_GT(v.Width, v.Height * 2);
  EXPECT_LT(v.Left, 0);
}

TEST_F(FontEngineTest, OutlinesAreClosedFigures) {
  auto f = Font(-40);
  std::vector<TOutlinePoint> pts;
  f->AppendOutline(U'O', 100, 50, pts);
  ASSERT_GT(pts.size(), 4u);
  EXPECT_EQ(pts.front().Type, 6);  // move to
  int figures = 0, closed = 0;
  for (const auto& p : pts) {
    if (p.Type == 6 || p.Type == 7) ++figures;
    if (p.Type & 1) ++closed;
    EXPECT_GE(p.X, 100);
    EXPECT_LT(p.X, 100 + f->Advance(U'O') + 1);
    EXPECT_LE(p.Y, 50.5);  // above the baseline
    EXPECT_GE(p.Y, 50 - f->Metrics().Ascent);
  }
  EXPECT_EQ(figures, 2);  // outer and inner contour
  EXPECT_EQ(closed, 2);
  pts.clear();
  f->AppendOutline(U' ', 0, 0, pts);
  EXPECT_TRUE(pts.empty());
}

TEST_F(FontEngineTest, SyntheticBoldWidensTheOverrideFace) {
  TFontRequest r;
  r.Height = -16;
  auto normal = TFontEngine::Instance().Realize(r);
  r.Weight = 700;
  auto bold = TFontEngine::Instance().Realize(r);
  EXPECT_EQ(bold->Advance(U'a'), normal->Advance(U'a') + 1);
}

// Lets every cached glyph go, so that the next glyph asked for is rendered.
void FlushGlyphCaches() { TGlyphCache::SetBudget(TGlyphCache::SetBudget(0)); }

// The coverage a glyph placed at an origin gives a device pixel (0 outside its box).
int CoverageAt(const TGlyph& g, int originX, int originY, int x, int y) {
  const int gx = x - originX - g.Left, gy = y - originY + g.Top;
  if (gx < 0 || gy < 0 || gx >= g.Width || gy >= g.Height) return 0;
  return g.Coverage[size_t(gy) * size_t(g.Width) + size_t(gx)];
}

// Of a glyph larger than what its limit shows only the part inside is rendered, and that part
// has exactly the coverage of the whole glyph: antialiased, rotated, with synthetic bold and
// italic. Windows of 37 x 23 pixels step over the glyph and across its edges. A monochrome
// glyph of that size is still rendered whole (and so exactly); a larger one is cut too, and
// the monochrome scan converter may then decide a rare drop-out pixel otherwise.
TEST_F(FontEngineTest, LargeGlyphsCutByTheirLimitKeepTheWholeGlyphsCoverage) {
  struct Case {
    const char* Name;
    int Height;
    bool Mono;
    int Escapement;
    int Weight;
    bool Italic;
    bool Cut;  // rendered for the window alone
  } cases[] = {
      {"antialiased", -240, false, 0, 400, false, true},
      {"rotated", -200, false, 300, 400, false, true},
      {"bold italic", -220, false, 0, 700, true, true},
      {"antialiased, larger", -900, false, 0, 400, false, true},
      {"monochrome", -240, true, 0, 400, false, false},
      {"rotated monochrome", -200, true, 1350, 400, false, false},
      {"monochrome, larger", -900, true, 0, 400, false, true},
  };
  constexpr int kW = 37, kH = 23, kOriginX = 1000, kOriginY = 700;
  for (const Case& c : cases) {
    TFontRequest r;
    r.Height = c.Height;
    r.Monochrome = c.Mono;
    r.Escapement = c.Escapement;
    r.Weight = c.Weight;
    r.Italic = c.Italic;
    auto font = TFontEngine::Instance().Realize(r);
    for (char32_t cp : std::u32string(U"Wg@%")) {
      SCOPED_TRACE(std::string(c.Name) + " " + char(cp));
      const TGlyph whole = font->Glyph(cp);
      ASSERT_GT(whole.Width, kW * 2);
      ASSERT_GT(whole.Height, kH * 2);
      FlushGlyphCaches();
      const int step = c.Height < -500 ? 97 : 19;
      int windows = 0, wrong = 0, compared = 0;
      for (int wy = -whole.Top - 30; wy < -whole.Top + whole.Height + 10; wy += step) {
        for (int wx = whole.Left - 30; wx < whole.Left + whole.Width + 10; wx += step * 3 / 2) {
          const TPixelBox limit{kOriginX + wx, kOriginY + wy, kOriginX + wx + kW, kOriginY + wy + kH};
          const uint64_t before = GlyphPixelsRendered();
          const TGlyph* part = font->GlyphIn(cp, kOriginX, kOriginY, limit);
          // The work is the window's (and a margin of two pixels), not the glyph's.
          if (c.Cut) {
            EXPECT_LE(GlyphPixelsRendered() - before, uint64_t(kW + 4) * (kH + 4));
          }
          ++windows;
          for (int y = limit.Top; y < limit.Bottom; ++y)
            for (int x = limit.Left; x < limit.Right; ++x) {
              ++compared;
              if (CoverageAt(whole, kOriginX, kOriginY, x, y) != (part ? CoverageAt(*part, kOriginX, kOriginY, x, y) : 0))
                ++wrong;
            }
        }
      }
      EXPECT_GT(windows, 30);
      if (c.Mono && c.Cut) {
        EXPECT_LE(wrong, compared / 10000);
      } else {
        EXPECT_EQ(wrong, 0);
      }
    }
  }
}

// A glyph whose contours overlap is rendered oversampled (the renderer's remedy for the seams
// of overlaps); its parts are rendered the same way, with the whole glyph's coverage.
TEST_F(FontEngineTest, PartsOfGlyphsWithOverlappingContoursKeepTheWholeGlyphsCoverage) {
  TFontEngine::Instance().SetFontFileOverride(std::string(BX_SOURCE_DIR) + "/tests/platform/gdi/data/overlap.ttf");
  for (int escapement : {0, 450}) {
    SCOPED_TRACE(escapement);
    TFontRequest r;
    r.Height = -300;
    r.Escapement = escapement;
    auto font = TFontEngine::Instance().Realize(r);
    const TGlyph whole = font->Glyph(U'A');
    ASSERT_GT(whole.Width, 150);
    FlushGlyphCaches();
    int wrong = 0, inked = 0;
    for (int wy = -whole.Top - 20; wy < -whole.Top + whole.Height; wy += 17) {
      for (int wx = whole.Left - 20; wx < whole.Left + whole.Width; wx += 23) {
        const TPixelBox limit{wx, wy, wx + 31, wy + 19};
        const uint64_t before = GlyphPixelsRendered();
        const TGlyph* part = font->GlyphIn(U'A', 0, 0, limit);
        EXPECT_LE(GlyphPixelsRendered() - before, uint64_t(35 * 23));
        for (int y = limit.Top; y < limit.Bottom; ++y)
          for (int x = limit.Left; x < limit.Right; ++x) {
            const int expected = CoverageAt(whole, 0, 0, x, y);
            wrong += expected != (part ? CoverageAt(*part, 0, 0, x, y) : 0);
            inked += expected > 0 && expected < 255;
          }
      }
    }
    EXPECT_GT(inked, 500);
    EXPECT_EQ(wrong, 0);
  }
}

TEST(FontSubstitutionTest, OriginalFacesMapToInstalledFamilies) {
  auto& e = TFontEngine::Instance();
  struct Case {
    const char* Face;
    const char* Family;
  } cases[] = {{"MS Sans Serif", "Liberation Sans"}, {"tahoma", "Liberation Sans"},
               {"Arial", "Liberation Sans"},         {"Courier New", "Liberation Mono"},
               {"Times New Roman", "Liberation Serif"}, {"Marlett", "DejaVu Sans"},
               {"", "Liberation Sans"},              {"DejaVu Serif", "DejaVu Serif"}};
  for (const auto& c : cases) EXPECT_EQ(e.SubstituteFamily(c.Face), c.Family) << c.Face;

  // Through fontconfig, when the families are installed.
  TFontRequest r;
  r.Height = -11;
  r.FaceName = "Tahoma";
  auto f = e.Realize(r);
  if (f->FamilyName() != "Liberation Sans") GTEST_SKIP() << "Liberation fonts not installed";
  EXPECT_EQ(f->FaceName(), "Tahoma");
  r.FaceName = "Courier New";
  EXPECT_TRUE(e.Realize(r)->Metrics().FixedPitch);
  // Marlett's arrow characters come out as arrows, not digits.
  r.FaceName = "Marlett";
  auto marlett = e.Realize(r);
  EXPECT_TRUE(marlett->HasGlyph(U'6'));
  // A character the face lacks comes from the fallback face instead of a box.
  r.FaceName = "Arial";
  auto arial = e.Realize(r);
  ASSERT_FALSE(arial->HasGlyph(U'\u2713'));
  EXPECT_GT(arial->Advance(U'\u2713'), 0);
  EXPECT_GT(arial->Glyph(U'\u2713').Width, 0);
  std::vector<TOutlinePoint> pts;
  arial->AppendOutline(U'\u2713', 0, 20, pts);
  EXPECT_FALSE(pts.empty());
}

TEST(FontSubstitutionTest, FamilyListHasInstalledAndOriginalNames) {
  auto families = TFontEngine::Instance().Families();
  auto has = [&](const char* name) {
    return std::any_of(families.begin(), families.end(), [&](const TFontFamilyInfo& f) { return f.Name == name; });
  };
  EXPECT_TRUE(has("MS Sans Serif"));
  EXPECT_TRUE(has("Courier New"));
  EXPECT_TRUE(has("DejaVu Sans"));
  EXPECT_TRUE(std::is_sorted(families.begin(), families.end(),
                             [](const TFontFamilyInfo& a, const TFontFamilyInfo& b) { return a.Name < b.Name; }));
}

// A glyph of the given coverage bytes.
TGlyph CacheTestGlyph(int bytes) {
  TGlyph g;
  g.Width = bytes;
  g.Height = 1;
  g.Coverage.assign(size_t(bytes), 255);
  return g;
}

// The caches of all fonts share one budget of bytes. Past it the oldest glyphs go, of whichever
// font, except that a glyph drawn since the sweep last passed gets a second chance; a glyph too
// large for its share is handed out but never kept.
TEST(GlyphCacheTest, FindsInsertsAndLetsTheOldestGoPastTheBudget) {
  const size_t old = TGlyphCache::SetBudget(0);  // the glyphs of other fonts go
  EXPECT_EQ(TGlyphCache::TotalBytes(), 0u);
  TGlyphCache::SetBudget(old);
  TGlyphCache first, second;
  first.Insert(0x4E2D, CacheTestGlyph(100));
  EXPECT_NE(first.Find(0x4E2D), nullptr);
  EXPECT_EQ(first.Find(U'b'), nullptr);
  first.Clear();
  for (char32_t c = U'A'; c < U'A' + 20; ++c) first.Insert(c, CacheTestGlyph(100));
  EXPECT_EQ(first.Count(), 20u);
  EXPECT_GE(first.Bytes(), 20u * 100u);
  EXPECT_EQ(TGlyphCache::TotalBytes(), first.Bytes());

  // Room for twenty and a half: every other glyph of the first font is drawn again, so the
  // glyphs of the second push out the undrawn ones only.
  const size_t one = first.Bytes() / 20;
  TGlyphCache::SetBudget(20 * one + one / 2);
  for (char32_t c = U'A'; c < U'A' + 20; c += 2) first.Find(c);
  for (char32_t c = U'a'; c < U'a' + 10; ++c) second.Insert(c, CacheTestGlyph(100));
  EXPECT_LE(TGlyphCache::TotalBytes(), TGlyphCache::Budget());
  EXPECT_EQ(first.Count(), 10u);
  EXPECT_EQ(second.Count(), 10u);
  for (char32_t c = U'A'; c < U'A' + 20; ++c) EXPECT_EQ(first.Find(c) != nullptr, (c - U'A') % 2 == 0);
  for (char32_t c = U'a'; c < U'a' + 10; ++c) EXPECT_NE(second.Find(c), nullptr);

  // Larger than a cache keeps: handed out whole, not kept, nothing else pushed out.
  TGlyphCache::SetBudget(old);
  const size_t held = TGlyphCache::TotalBytes();
  const TGlyph& big = second.Insert(U'B', CacheTestGlyph(int(TGlyphCache::LargestKept()) + 1));
  EXPECT_EQ(big.Coverage.size(), TGlyphCache::LargestKept() + 1);
  EXPECT_EQ(second.Find(U'B'), nullptr);
  EXPECT_EQ(TGlyphCache::TotalBytes(), held);

  second.Clear();
  EXPECT_EQ(second.Count(), 0u);
  EXPECT_EQ(TGlyphCache::TotalBytes(), first.Bytes());
}

}  // namespace
