// The image editor's pictures: a 4000 x 3000 JPEG and PNG value painted stretched into a
// 400 x 300 editor (again, from the scaled picture kept by the first paint, and after a change
// of the picture, which scales it anew); an unstretched 8000 x 8000 transparent PNG scrolled
// line by line (the resident memory must stay flat: the off-screen bitmap covers only what is
// visible); and metafiles of 10 000 and 100 000 records played (the time per record must not
// grow).
//
// The table at the end gives the growth of the time per record from 10 000 to 100 000.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchGrowth.h"
#include "BenchScreen.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Metafile.h"
#include "platform/gdi/Png.h"
#include "platform/gdi/Surface.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Jpeg.h"
#include "platform/vcl/PngImage.h"
#include "ui/editorset/cxImage.h"
#include "ui/foundation/cxGraphics.h"

using benchgrowth::Report;
using benchgrowth::Since;

namespace {

// The resident set in kilobytes (Linux), 0 when unknown.
long ResidentKb() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// A w x h picture with a gradient and, for PNG, a transparent band.
std::unique_ptr<Surface> Picture(int w, int h, bool alpha) {
  auto s = std::make_unique<Surface>(w, h, 32);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(s->ScanLine(y));
    for (int x = 0; x < w; ++x) {
      const uint32_t a = alpha && (x / 64) % 2 ? 0x40u : 0xFFu;
      row[x] = (a << 24) | (uint32_t(x & 0xFF) << 16) | (uint32_t(y & 0xFF) << 8) | uint32_t((x + y) & 0xFF);
    }
  }
  return s;
}

String PngValue(int w, int h) {
  std::vector<uint8_t> v = EncodePng(*Picture(w, h, true), true);
  return String(v.begin(), v.end());
}

String JpegValue(int w, int h) {
  TBitmap b;
  b.SetPixelFormat(pf32bit);
  b.SetHandle(CreateBitmapFromSurface(Picture(w, h, false), true));
  TJPEGImage j;
  j.Assign(&b);
  TMemoryStream ms;
  j.SaveToStream(ms);
  ms.SetPosition(0);
  return ms.ReadBytes(ms.Size());
}

// AFresh: every paint prepares the scaled picture anew, as the first paint after a change does.
void PaintStretched(benchmark::State& state, TClass AClass, const String& AValue, bool AFresh = false) {
  benchscreen::TScreenScope screen;
  {
    TForm form(nullptr, 0);
    form.SetBounds(0, 0, 420, 320);
    auto* image = new TcxImage(&form);
    image->SetParent(&form);
    image->SetBounds(0, 0, 400, 300);
    image->Properties()->SetGraphicClass(AClass);
    image->Properties()->SetStretch(true);
    image->SetEditValue(Variant(AValue));
    form.Show();
    Application().ProcessMessages();
    TBitmap target(400, 300);
    TcxCanvas canvas(target.Canvas());
    for (auto _ : state) {
      if (AFresh) image->ImageViewInfo()->PictureChanged();
      image->ImageViewInfo()->PaintOn(canvas);
    }
    // How often the scaled picture was drawn anew (the first paint; later ones copy it).
    state.counters["renders"] = double(image->ImageViewInfo()->PictureRenderCount);
  }
}

void BM_PaintJpegStretched(benchmark::State& state) {
  PaintStretched(state, TJPEGImage::StaticClass(), JpegValue(4000, 3000));
}

void BM_PaintPngStretched(benchmark::State& state) {
  PaintStretched(state, TPngImage::StaticClass(), PngValue(4000, 3000));
}

void BM_PaintJpegStretchedAfterChange(benchmark::State& state) {
  PaintStretched(state, TJPEGImage::StaticClass(), JpegValue(4000, 3000), true);
}

void BM_PaintPngStretchedAfterChange(benchmark::State& state) {
  PaintStretched(state, TPngImage::StaticClass(), PngValue(4000, 3000), true);
}

void BM_ScrollLargeTransparentPng(benchmark::State& state) {
  benchscreen::TScreenScope screen;
  {
    TForm form(nullptr, 0);
    form.SetBounds(0, 0, 420, 320);
    form.Show();
    auto* image = new TcxImage(&form);
    image->SetParent(&form);
    image->SetBounds(0, 0, 400, 300);
    image->Properties()->SetGraphicClass(TPngImage::StaticClass());
    image->Properties()->SetCenter(false);
    Application().ProcessMessages();
    image->SetEditValue(Variant(PngValue(8000, 8000)));
    Application().ProcessMessages();
    if (!image->VScrollBar() || !image->VScrollBar()->Visible()) state.SkipWithError("the picture does not scroll");
    TBitmap target(400, 300);
    TcxCanvas canvas(target.Canvas());
    long before = 0, after = 0;
    int pos = 0;
    for (auto _ : state) {
      image->HandleScroll(sbVertical, scLineDown, pos);
      image->ImageViewInfo()->PaintOn(canvas);
      if (before == 0 && pos >= 80) before = ResidentKb();
      after = ResidentKb();
    }
    state.counters["rss_growth_kb"] = double(after - before);
    state.counters["rss_mb"] = double(after) / 1024;
    state.counters["last_top"] = double(image->ImageViewInfo()->TopLeft.y);
    state.counters["renders"] = double(image->ImageViewInfo()->PictureRenderCount);
  }
}

// An EMF of n records: rectangles and lines in turn with a pen and a brush.
std::string Metafile(int64_t n) {
  auto put = [](std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
  };
  std::string body;
  for (int64_t i = 0; i < n; ++i) {
    const int x = int(i % 90), y = int((i / 90) % 40);
    if (i % 2) {
      put(body, 43);  // rectangle
      put(body, 24);
      for (int v : {x, y, x + 6, y + 6}) put(body, uint32_t(v));
    } else {
      put(body, 54);  // line to
      put(body, 16);
      put(body, uint32_t(x));
      put(body, uint32_t(y));
    }
  }
  std::string h;
  for (uint32_t v : {1u, 88u, 0u, 0u, 95u, 47u, 0u, 0u, 2540u, 1270u, 0x464D4520u, 0x10000u}) put(h, v);
  const uint32_t bytes = uint32_t(88 + body.size() + 20);
  put(h, bytes);
  put(h, uint32_t(n + 2));
  put(h, 1);  // handles, reserved
  for (int i = 0; i < 3; ++i) put(h, 0);
  for (uint32_t v : {960u, 960u, 254u, 254u}) put(h, v);
  std::string eof;
  for (uint32_t v : {14u, 20u, 0u, 16u, 20u}) put(eof, v);
  return h + body + eof;
}

void BM_PlayMetafile(benchmark::State& state) {
  const int64_t n = state.range(0);
  const std::string bytes = Metafile(n);
  HENHMETAFILE mf = SetEnhMetaFileBits(UINT(bytes.size()), reinterpret_cast<const BYTE*>(bytes.data()));
  TBitmap target(192, 96);
  const RECT r{0, 0, 192, 96};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    PlayEnhMetaFile(target.Canvas()->Handle(), mf, &r);
    Report(state, "metafile: play per record", Since(start) / double(n));
  }
  const auto start = std::chrono::steady_clock::now();
  CheckEnhMetaFileBits(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
  Report(state, "metafile: check per record", Since(start) / double(n));
  DeleteEnhMetaFile(mf);
}

BENCHMARK(BM_PaintJpegStretched)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PaintPngStretched)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PaintJpegStretchedAfterChange)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PaintPngStretchedAfterChange)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ScrollLargeTransparentPng)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_PlayMetafile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchgrowth::PrintGrowthTable("10 000", "100 000");
  benchmark::Shutdown();
  return 0;
}
