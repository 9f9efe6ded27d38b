// Drawing layer: full-surface fills and blits of a 1920 x 1080 32-bit surface, against memset and
// memcpy of the same bytes (the physical bound); wide strokes and widened paths against the
// width of their pen; curves and arcs with wide pens, drawn, widened and played from a metafile.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Metafile.h"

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

// ---- Curves and arcs with wide pens -----------------------------------------------------------------
// A 1000 x 750 picture (the size a widened outline is made for), and shapes whose points come
// from a fixed sequence, so that every run draws the same.

constexpr int kPicW = 1000, kPicH = 750;

// The owned objects come before their selections, so that each is selected out before it goes.
struct Picture {
  TOwnedDC dc{CreateCompatibleDC(nullptr)};
  TGdiObject<HBITMAP> bmp{CreateBitmap(kPicW, kPicH, 1, 32, nullptr)};
  TGdiObject<HPEN> pen;
  TGdiObject<HBRUSH> brush{CreateSolidBrush(RGB(200, 120, 40))};
  TSelectObject selBmp{dc, bmp};
  TSelectObject selPen;
  TSelectObject selBrush{dc, brush};
  explicit Picture(HPEN p) : pen(p), selPen(dc, pen) {}
};

struct Sequence {
  uint32_t state;
  int Next(int n) {
    state = state * 1664525u + 1013904223u;
    return int((state >> 8) % uint32_t(n));
  }
};

// 200 cubic Bezier segments across the picture (601 points): a river meandering in four sweeps
// from left to right and back, smooth where the segments meet, or a scribble whose every point
// lies anywhere in the picture (each segment crosses much of it, with loops and cusps).
std::vector<POINT> RiverCurve() {
  Sequence s{20260614};
  std::vector<POINT> anchors;
  for (int k = 0; k <= 200; ++k) {
    const int sweep = k / 50, along = k % 50;
    const int x = 20 + (sweep % 2 ? 49 - along : along) * 19;
    anchors.push_back({x, 100 + sweep * 180 + s.Next(120) - 60});
  }
  std::vector<POINT> pts{anchors[0]};
  auto at = [&](int k) { return anchors[size_t(std::clamp(k, 0, 200))]; };
  for (int k = 0; k < 200; ++k) {
    const POINT a = at(k - 1), b = at(k), c = at(k + 1), d = at(k + 2);
    pts.push_back({b.x + (c.x - a.x) / 6, b.y + (c.y - a.y) / 6});
    pts.push_back({c.x - (d.x - b.x) / 6, c.y - (d.y - b.y) / 6});
    pts.push_back(c);
  }
  return pts;
}
std::vector<POINT> ScribbleCurve() {
  Sequence s{47};
  std::vector<POINT> pts;
  for (int i = 0; i < 601; ++i) pts.push_back({s.Next(kPicW), s.Next(kPicH)});
  return pts;
}

HPEN RoundPen(int width) { return CreatePen(PS_SOLID, width, RGB(40, 90, 160)); }

enum class CurveUse { Draw, Stroke, WidenFill, StrokeAndFill };

// The curve drawn by PolyBezier, or put in a path and stroked, widened and filled, or closed and
// stroked and filled; the first argument is the pen's width, the second the curve (0 the river,
// 1 the scribble).
void CurveWithPen(benchmark::State& st, CurveUse use) {
  Picture pic(RoundPen(int(st.range(0))));
  const std::vector<POINT> curve = st.range(1) ? ScribbleCurve() : RiverCurve();
  for (auto _ : st) {
    if (use == CurveUse::Draw) {
      PolyBezier(pic.dc, curve.data(), DWORD(curve.size()));
    } else {
      BeginPath(pic.dc);
      PolyBezier(pic.dc, curve.data(), DWORD(curve.size()));
      if (use == CurveUse::StrokeAndFill) CloseFigure(pic.dc);
      EndPath(pic.dc);
      if (use == CurveUse::Stroke) StrokePath(pic.dc);
      if (use == CurveUse::StrokeAndFill) StrokeAndFillPath(pic.dc);
      if (use == CurveUse::WidenFill) {
        WidenPath(pic.dc);
        FillPath(pic.dc);
      }
    }
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(int64_t(st.iterations()) * 200);
}
void BM_CurvePolyBezier(benchmark::State& st) { CurveWithPen(st, CurveUse::Draw); }
void BM_CurveStrokePath(benchmark::State& st) { CurveWithPen(st, CurveUse::Stroke); }
void BM_CurveWidenFill(benchmark::State& st) { CurveWithPen(st, CurveUse::WidenFill); }
void BM_CurveStrokeAndFill(benchmark::State& st) { CurveWithPen(st, CurveUse::StrokeAndFill); }

struct ArcCall {
  int kind;  // 0 Arc, 1 ArcTo, 2 Chord, 3 Pie
  int l, t, r, b, xs, ys, xe, ye;
};

// 1000 arcs, chords and pies in boxes of 20 to 420 pixels over the picture.
std::vector<ArcCall> ScatteredArcs() {
  Sequence s{47376};
  std::vector<ArcCall> arcs;
  for (int i = 0; i < 1000; ++i) {
    ArcCall a;
    a.kind = i % 4;
    const int w = 20 + s.Next(400), h = 20 + s.Next(400);
    a.l = s.Next(kPicW) - w / 2;
    a.t = s.Next(kPicH) - h / 2;
    a.r = a.l + w;
    a.b = a.t + h;
    a.xs = s.Next(kPicW);
    a.ys = s.Next(kPicH);
    a.xe = s.Next(kPicW);
    a.ye = s.Next(kPicH);
    arcs.push_back(a);
  }
  return arcs;
}

// The arcs drawn one by one with a wide pen: round (a classic pen, argument 1) or a geometric
// pen with flat caps and mitred joins (argument 0); the second argument is the pen's width.
void BM_ArcsOneByOne(benchmark::State& st) {
  const int width = int(st.range(1));
  LOGBRUSH lb{BS_SOLID, RGB(40, 90, 160), 0};
  HPEN pen = st.range(0) ? RoundPen(width)
                         : ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, DWORD(width), &lb,
                                        0, nullptr);
  Picture pic(pen);
  const std::vector<ArcCall> arcs = ScatteredArcs();
  for (auto _ : st) {
    MoveToEx(pic.dc, 0, 0, nullptr);
    for (const ArcCall& a : arcs) {
      if (a.kind == 0) Arc(pic.dc, a.l, a.t, a.r, a.b, a.xs, a.ys, a.xe, a.ye);
      if (a.kind == 1) ArcTo(pic.dc, a.l, a.t, a.r, a.b, a.xs, a.ys, a.xe, a.ye);
      if (a.kind == 2) Chord(pic.dc, a.l, a.t, a.r, a.b, a.xs, a.ys, a.xe, a.ye);
      if (a.kind == 3) Pie(pic.dc, a.l, a.t, a.r, a.b, a.xs, a.ys, a.xe, a.ye);
    }
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(int64_t(st.iterations()) * int64_t(arcs.size()));
}

void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
}
void Record(std::string& emf, uint32_t type, std::initializer_list<int32_t> params) {
  Put32(emf, type);
  Put32(emf, uint32_t(8 + params.size() * 4));
  for (int32_t p : params) Put32(emf, uint32_t(p));
}

// An enhanced metafile of 1000 arc, chord and pie records (about 40 KB) drawn with one wide pen.
std::string ArcMetafile(int penWidth) {
  std::string emf;
  Put32(emf, 1);
  Put32(emf, 88);
  for (int32_t v : {0, 0, kPicW - 1, kPicH - 1}) Put32(emf, uint32_t(v));                      // bounds
  for (int32_t v : {0, 0, kPicW * 2540 / 96, kPicH * 2540 / 96}) Put32(emf, uint32_t(v));      // frame
  Put32(emf, 0x464D4520);
  Put32(emf, 0x10000);
  Put32(emf, 0);  // bytes, set below
  Put32(emf, 1000 + 4);  // records: the header, the pen, its selection, the arcs and the end
  Put32(emf, 2);  // handles
  for (int i = 0; i < 3; ++i) Put32(emf, 0);
  for (int32_t v : {960, 960, 254, 254}) Put32(emf, uint32_t(v));
  Record(emf, 38, {1, 0, penWidth, 0, int32_t(RGB(40, 90, 160))});  // create pen
  Record(emf, 37, {1});                                              // select it
  for (const ArcCall& a : ScatteredArcs()) {
    const uint32_t types[] = {45, 45, 46, 47};  // arc, chord, pie
    Record(emf, types[a.kind], {a.l, a.t, a.r - 1, a.b - 1, a.xs, a.ys, a.xe, a.ye});
  }
  Record(emf, 14, {0, 16, 20});  // end
  const uint32_t size = uint32_t(emf.size());
  for (int i = 0; i < 4; ++i) emf[size_t(48 + i)] = char((size >> (8 * i)) & 0xFF);
  return emf;
}

// The metafile of arcs played into the picture; the argument is the pen's width.
void BM_ArcMetafile(benchmark::State& st) {
  const std::string bytes = ArcMetafile(int(st.range(0)));
  HENHMETAFILE mf = SetEnhMetaFileBits(UINT(bytes.size()), reinterpret_cast<const BYTE*>(bytes.data()));
  if (!mf) {
    st.SkipWithError("the metafile of arcs is refused");
    return;
  }
  Picture pic(RoundPen(1));
  const RECT to{0, 0, kPicW, kPicH};
  for (auto _ : st) {
    PlayEnhMetaFile(pic.dc, mf, &to);
    benchmark::ClobberMemory();
  }
  DeleteEnhMetaFile(mf);
  st.counters["bytes"] = double(bytes.size());
  st.SetItemsProcessed(int64_t(st.iterations()) * 1000);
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
BENCHMARK(BM_CurvePolyBezier)->ArgsProduct({{1, 100, 300, 1000, 10000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurveStrokePath)->ArgsProduct({{1, 100, 300, 1000, 10000}, {0}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurveWidenFill)->ArgsProduct({{1, 100, 300, 1000, 10000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurveStrokeAndFill)->ArgsProduct({{1, 100, 300, 1000, 10000}, {0}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArcsOneByOne)->ArgsProduct({{1, 0}, {1, 100, 1000}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArcMetafile)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
