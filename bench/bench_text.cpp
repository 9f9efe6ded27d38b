// Text drawing with the glyph cache warm: 10,000 lines of text per iteration onto a 32-bit
// memory bitmap, through TextOut, DrawText and the extent measuring. Reported as lines/s.
// Then pictures whose text is far larger than the target: metafiles with one font a million
// units high played into 40 x 30, whose cost must follow the target, not the glyphs' size.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gdi/DC.h"
#include "platform/gdi/FontEngine.h"
#include "platform/gdi/Metafile.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/Text.h"

namespace {

constexpr int kLines = 10000;

struct TTextBench {
  HDC DC = nullptr;
  HBITMAP Bitmap = nullptr;
  HGDIOBJ OldBitmap = nullptr;
  HFONT Font = nullptr;
  HGDIOBJ OldFont = nullptr;
  std::vector<std::string> Lines;

  explicit TTextBench(BYTE quality) {
    const char* fixed = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (std::filesystem::exists(fixed)) SetTextFontFileOverride(fixed);
    DC = CreateCompatibleDC(nullptr);
    BITMAPINFO bi;
    bi.bmiHeader.biWidth = 800;
    bi.bmiHeader.biHeight = -600;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    Bitmap = CreateDIBSection(DC, &bi, DIB_RGB_COLORS, &bits);
    OldBitmap = SelectObject(DC, Bitmap);
    LOGFONT lf;
    lf.lfHeight = -11;
    lf.lfQuality = quality;
    SetLogFontFaceName(lf, "MS Sans Serif");
    Font = CreateFontIndirect(&lf);
    OldFont = SelectObject(DC, Font);
    SetBkMode(DC, TRANSPARENT);
    SetTextColor(DC, RGB(0, 0, 0));
    for (int i = 0; i < 50; ++i)
      Lines.push_back("Scenery object " + std::to_string(i) + ": runway 09/27, heading 092.4, length 2400 m");
    // Warm the glyph cache.
    for (const auto& line : Lines) TextOut(DC, 0, 0, line);
  }
  ~TTextBench() {
    SelectObject(DC, OldFont);
    DeleteObject(Font);
    SelectObject(DC, OldBitmap);
    DeleteObject(Bitmap);
    DeleteDC(DC);
  }
};

void BM_TextOutLines(benchmark::State& state) {
  TTextBench b(static_cast<BYTE>(state.range(0)));
  const uint64_t rendered = GlyphPixelsRendered();
  for (auto _ : state) {
    for (int i = 0; i < kLines; ++i) TextOut(b.DC, 4, (i % 46) * 13, b.Lines[i % b.Lines.size()]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kLines);
  // Zero while the glyph cache serves every glyph.
  state.counters["glyph_px"] = double(GlyphPixelsRendered() - rendered);
  state.SetLabel(state.range(0) == NONANTIALIASED_QUALITY ? "monochrome" : "antialiased");
}
BENCHMARK(BM_TextOutLines)->Arg(DEFAULT_QUALITY)->Arg(NONANTIALIASED_QUALITY)->Unit(benchmark::kMillisecond);

void BM_DrawTextLines(benchmark::State& state) {
  TTextBench b(DEFAULT_QUALITY);
  const uint64_t rendered = GlyphPixelsRendered();
  for (auto _ : state) {
    for (int i = 0; i < kLines; ++i) {
      RECT r{4, (i % 46) * 13, 300, (i % 46) * 13 + 13};
      DrawText(b.DC, b.Lines[i % b.Lines.size()], &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kLines);
  state.counters["glyph_px"] = double(GlyphPixelsRendered() - rendered);
}
BENCHMARK(BM_DrawTextLines)->Unit(benchmark::kMillisecond);

void BM_TextExtentLines(benchmark::State& state) {
  TTextBench b(DEFAULT_QUALITY);
  SIZE size;
  for (auto _ : state) {
    for (int i = 0; i < kLines; ++i) GetTextExtentPoint32(b.DC, b.Lines[i % b.Lines.size()], &size);
    benchmark::DoNotOptimize(size);
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_TextExtentLines)->Unit(benchmark::kMillisecond);

// The saved pictures with one huge font, each played into a white 40 x 30 bitmap as the picture
// check does: Latin and CJK text as enhanced metafiles, Latin text as a placeable WMF. As saved,
// the glyphs' ink lies beyond the target; the enhanced ones are played also with their text
// moved 4000 units left and up, so that all 200 glyphs, one unit apart, cover the target.
struct THugeFontPicture {
  const char* Name;
  bool Moved;
};
const THugeFontPicture kHugeFontPictures[] = {{"picture--t1-emf-font-1e6-latin-200.emf", false},
                                              {"picture--t1-emf-font-1e6-cjk-200.emf", false},
                                              {"picture--t1-wmf-font-1e6-200.wmf", false},
                                              {"picture--t1-emf-font-1e6-latin-200.emf", true},
                                              {"picture--t1-emf-font-1e6-cjk-200.emf", true}};

HENHMETAFILE LoadHugeFontPicture(const THugeFontPicture& picture) {
  std::ifstream in(std::string(BX_SOURCE_DIR_FOR_BENCH) + "/tests/platform/gdi/data/fuzz/" + picture.Name,
                   std::ios::binary);
  std::vector<BYTE> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bytes.size() > WMF_PLACEABLE_SIZE && bytes[0] == 0xD7 && bytes[1] == 0xCD) {
    auto i16 = [&](size_t at) { return int(int16_t(uint16_t(bytes[at] | (bytes[at + 1] << 8)))); };
    return bx_gdi::CreateWinMetaFile(bytes.data() + WMF_PLACEABLE_SIZE, bytes.size() - WMF_PLACEABLE_SIZE,
                                     RECT{i16(6), i16(8), i16(10), i16(12)});
  }
  if (picture.Moved) {
    // The reference point of the text record (type 84), 4000 units left and up.
    auto u32 = [&](size_t at) {
      return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
             uint32_t(bytes[at + 3]) << 24;
    };
    size_t at = 0;
    while (at + 44 <= bytes.size() && u32(at) != 84 && u32(at + 4) > 0) at += u32(at + 4);
    if (at + 44 > bytes.size()) return nullptr;
    for (size_t field : {size_t(36), size_t(40)}) {
      const uint32_t v = uint32_t(int32_t(u32(at + field)) - 4000);
      for (int i = 0; i < 4; ++i) bytes[at + field + size_t(i)] = BYTE(v >> (8 * i));
    }
  }
  return SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
}

void BM_HugeFontPicture(benchmark::State& state) {
  SetTextFontFileOverride("");
  const THugeFontPicture& picture = kHugeFontPictures[state.range(0)];
  const std::string name = std::string(picture.Name) + (picture.Moved ? ", moved" : "");
  HENHMETAFILE mf = LoadHugeFontPicture(picture);
  if (!mf) {
    state.SkipWithError(("cannot read " + name).c_str());
    return;
  }
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateBitmap(40, 30, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bmp);
  const RECT all{0, 0, 40, 30}, inside{1, 1, 39, 29};
  const uint64_t rendered = GlyphPixelsRendered();
  for (auto _ : state) {
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    PlayEnhMetaFile(dc, mf, &inside);
    benchmark::ClobberMemory();
  }
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
  DeleteEnhMetaFile(mf);
  state.SetLabel(name);
  state.counters["glyph_px"] = benchmark::Counter(double(GlyphPixelsRendered() - rendered), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HugeFontPicture)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
