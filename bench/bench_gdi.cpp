// Drawing layer: full-surface fills and blits of a 1920 x 1080 32-bit surface, against memset and
// memcpy of the same bytes (the physical bound); wide strokes and widened paths against the
// width of their pen.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/gdi/Gdi.h"

namespace {
constexpr int W = 1920, H = 1080;

struct Canvas {
  HDC dc;
  HBITMAP bmp;
  HGDIOBJ old;
  Canvas() {
    dc = CreateCompatibleDC(nullptr);
    bmp = CreateBitmap(W, H, 1, 32, nullptr);
    old = SelectObject(dc, bmp);
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
};

void BM_Memset(benchmark::State& st) {
  std::vector<uint8_t> buf(size_t(W) * H * 4);
  int v = 0;
  for (auto _ : st) {
    std::memset(buf.data(), ++v & 0xFF, buf.size());
    benchmark::ClobberMemory();
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(buf.size()));
}

void BM_FillRect(benchmark::State& st) {
  Canvas c;
  HBRUSH b = CreateSolidBrush(RGB(10, 20, 30));
  RECT r{0, 0, W, H};
  for (auto _ : st) {
    FillRect(c.dc, &r, b);
    benchmark::ClobberMemory();
  }
  DeleteObject(b);
  st.SetBytesProcessed(int64_t(st.iterations()) * W * H * 4);
}

void BM_PatBltPatInvert(benchmark::State& st) {
  Canvas c;
  HBRUSH b = CreateSolidBrush(RGB(10, 20, 30));
  SelectObject(c.dc, b);
  for (auto _ : st) {
    PatBlt(c.dc, 0, 0, W, H, PATINVERT);
    benchmark::ClobberMemory();
  }
  SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(b);
  st.SetBytesProcessed(int64_t(st.iterations()) * W * H * 4);
}

void BM_Memcpy(benchmark::State& st) {
  std::vector<uint8_t> a(size_t(W) * H * 4, 1), b(size_t(W) * H * 4);
  for (auto _ : st) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::ClobberMemory();
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(a.size()));
}

void BlitWith(benchmark::State& st, DWORD rop) {
  Canvas src, dst;
  HBRUSH b = CreateSolidBrush(RGB(200, 100, 50));
  SelectObject(dst.dc, b);
  for (auto _ : st) {
    BitBlt(dst.dc, 0, 0, W, H, src.dc, 0, 0, rop);
    benchmark::ClobberMemory();
  }
  SelectObject(dst.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(b);
  st.SetBytesProcessed(int64_t(st.iterations()) * W * H * 4);
}

void BM_BitBltSrcCopy(benchmark::State& st) { BlitWith(st, SRCCOPY); }
void BM_BitBltSrcInvert(benchmark::State& st) { BlitWith(st, SRCINVERT); }
void BM_BitBltRopB8(benchmark::State& st) { BlitWith(st, 0x00B8074A); }

void BM_AlphaBlend128(benchmark::State& st) {
  Canvas src, dst;
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 128, 0};
  for (auto _ : st) {
    AlphaBlend(dst.dc, 0, 0, W, H, src.dc, 0, 0, W, H, bf);
    benchmark::ClobberMemory();
  }
  st.SetBytesProcessed(int64_t(st.iterations()) * W * H * 4);
}

void BM_Lines1000(benchmark::State& st) {
  Canvas c;
  for (auto _ : st) {
    for (int i = 0; i < 1000; ++i) {
      MoveToEx(c.dc, i, 0, nullptr);
      LineTo(c.dc, W - 1 - i, H - 1);
    }
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(int64_t(st.iterations()) * 1000);
}
void BM_SmallShapes(benchmark::State& st) {
  // Typical control painting: many small rectangles, frames, ellipses and pixels.
  Canvas c;
  HBRUSH b = CreateSolidBrush(RGB(200, 100, 50));
  SelectObject(c.dc, b);
  for (auto _ : st) {
    for (int i = 0; i < 1000; ++i) {
      int x = (i * 37) % (W - 40), y = (i * 53) % (H - 40);
      RECT r{x, y, x + 24, y + 16};
      FillRect(c.dc, &r, b);
      Rectangle(c.dc, x, y, x + 24, y + 16);
      Ellipse(c.dc, x, y, x + 13, y + 13);
      SetPixel(c.dc, x, y, RGB(1, 2, 3));
    }
    benchmark::ClobberMemory();
  }
  SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(b);
  st.SetItemsProcessed(int64_t(st.iterations()) * 4000);
}

// A picture of wide strokes played into a 160 x 120 thumbnail: an arc, a polyline, an ellipse
// and a rectangle with a pen of the given width. The strokes are cut to the target, so the
// time follows the thumbnail's pixels and stays flat however wide the pen grows.
void BM_WidePenStrokes(benchmark::State& st) {
  const int width = int(st.range(0));
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateBitmap(160, 120, 1, 32, nullptr);
  HGDIOBJ oldBmp = SelectObject(dc, bmp);
  HPEN pen = CreatePen(PS_SOLID, width, RGB(40, 90, 160));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  const POINT route[] = {{-30, 100}, {20, 64}, {75, 71}, {118, 22}, {190, 15}};
  for (auto _ : st) {
    Arc(dc, 10, 10, 150, 110, 150, 60, 10, 60);
    Polyline(dc, route, 5);
    Ellipse(dc, 40, 30, 120, 90);
    Rectangle(dc, 5, 5, 155, 115);
    benchmark::ClobberMemory();
  }
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  SelectObject(dc, oldBmp);
  DeleteObject(bmp);
  DeleteDC(dc);
  st.SetItemsProcessed(int64_t(st.iterations()) * 4);
}

// A path of two lines, an arc and a close, widened with the pen and filled into 1000 x 750 (the
// picture a widened outline is made for); "points" is the size of the widened path. Widening
// follows the target as strokes do, so a pen far wider than the target costs no more than one
// as wide as the picture.
void BM_WidenPathFill(benchmark::State& st) {
  const int width = int(st.range(0));
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateBitmap(1000, 750, 1, 32, nullptr);
  HGDIOBJ oldBmp = SelectObject(dc, bmp);
  HPEN pen = CreatePen(PS_SOLID, width, RGB(40, 90, 160));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HBRUSH brush = CreateSolidBrush(RGB(200, 120, 40));
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  int points = 0;
  for (auto _ : st) {
    BeginPath(dc);
    MoveToEx(dc, 150, 600, nullptr);
    LineTo(dc, 450, 150);
    LineTo(dc, 800, 400);
    ArcTo(dc, 500, 350, 900, 700, 900, 525, 500, 525);
    CloseFigure(dc);
    EndPath(dc);
    WidenPath(dc);
    points = GetPath(dc, nullptr, nullptr, 0);
    FillPath(dc);
    benchmark::ClobberMemory();
  }
  SelectObject(dc, oldBrush);
  DeleteObject(brush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  SelectObject(dc, oldBmp);
  DeleteObject(bmp);
  DeleteDC(dc);
  st.counters["points"] = points;
}

// A dashed geometric pen along a line 200 million pixels long that crosses a 160 x 120 target,
// stroked and widened: only the dashes near the target are walked.
void BM_DashedPenLongLine(benchmark::State& st) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateBitmap(160, 120, 1, 32, nullptr);
  HGDIOBJ oldBmp = SelectObject(dc, bmp);
  LOGBRUSH lb{BS_SOLID, RGB(40, 90, 160), 0};
  HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT, 3, &lb, 0, nullptr);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  for (auto _ : st) {
    MoveToEx(dc, -100000000, 50, nullptr);
    LineTo(dc, 100000000, 70);
    BeginPath(dc);
    MoveToEx(dc, -100000000, 70, nullptr);
    LineTo(dc, 100000000, 90);
    EndPath(dc);
    WidenPath(dc);
    FillPath(dc);
    benchmark::ClobberMemory();
  }
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  SelectObject(dc, oldBmp);
  DeleteObject(bmp);
  DeleteDC(dc);
}
}  // namespace

BENCHMARK(BM_SmallShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memset)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillRect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PatBltPatInvert)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBltSrcCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBltSrcInvert)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBltRopB8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AlphaBlend128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lines1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WidePenStrokes)->Arg(1)->Arg(8)->Arg(64)->Arg(1000)->Arg(1000000)->Arg(16000000)->Arg(1 << 30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WidenPathFill)->Arg(10)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DashedPenLongLine)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
