// Window system figures: a full-screen invalidate-and-paint cycle of 200 child windows,
// 10,000 posted messages through the queue, and the SDL display backend showing the whole
// screen and a small changed part of it, at scale 1 and 2 (on SDL's dummy video driver: the
// copy into the window's surface, which is what showing a frame costs the program).

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/win/Screen.h"
#include "platform/win/Windows.h"

namespace {

int gPaints = 0;
int gPosted = 0;

LRESULT CellProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r;
    GetClientRect(h, &r);
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, r.right, r.bottom);
    EndPaint(h, &ps);
    ++gPaints;
    return 0;
  }
  if (m == WM_APP) {
    ++gPosted;
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

void Setup() {
  InitScreen(1024, 768);
  WNDCLASS wc;
  wc.lpfnWndProc = CellProc;
  wc.lpszClassName = "BenchCell";
  wc.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(5 + 1));
  RegisterClass(&wc);
}

void BM_InvalidateAndPaint200Children(benchmark::State& state) {
  Setup();
  HWND parent = CreateWindowEx(0, "BenchCell", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr, nullptr,
                               nullptr);
  const int cols = 20, rows = 10;
  int cw = 1024 / cols, ch = 768 / rows;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x)
      CreateWindowEx(0, "BenchCell", "", WS_CHILD | WS_VISIBLE, x * cw, y * ch, cw - 2, ch - 2, parent, nullptr,
                     nullptr, nullptr);
  ProcessMessages();
  gPaints = 0;
  for (auto _ : state) {
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    ProcessMessages();
  }
  if (gPaints != int(state.iterations()) * 201) state.SkipWithError("not every window painted");
  state.SetItemsProcessed(state.iterations());  // cycles per second
  state.counters["windows_painted_per_s"] =
      benchmark::Counter(double(gPaints), benchmark::Counter::kIsRate);
  ShutdownScreen();
}
BENCHMARK(BM_InvalidateAndPaint200Children)->Unit(benchmark::kMillisecond);

void BM_Post10000Messages(benchmark::State& state) {
  Setup();
  HWND w = CreateWindowEx(0, "BenchCell", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  gPosted = 0;
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) PostMessage(w, WM_APP, WPARAM(i), 0);
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  }
  if (gPosted != int(state.iterations()) * 10000) state.SkipWithError("messages lost");
  state.SetItemsProcessed(state.iterations() * 10000);  // messages per second
  ShutdownScreen();
}
BENCHMARK(BM_Post10000Messages)->Unit(benchmark::kMillisecond);

// Arguments: the scale, and 1 for the whole screen or 0 for a 200 x 20 part of it.
void BM_PresentThroughSdl(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const int scale = int(state.range(0));
  auto backend = CreateSdlBackend("bench", 1024, 768, scale);
  if (!backend) {
    state.SkipWithError("SDL's dummy video driver is not available");
    return;
  }
  TDisplayBackend* shown = backend.get();
  InitScreen(1024, 768, std::move(backend));
  UpdateScreen();
  const RECT part = state.range(1) ? RECT{0, 0, 1024, 768} : RECT{300, 300, 500, 320};
  for (auto _ : state) shown->Present(ComposeScreen(), part);
  ShutdownScreen();
}
BENCHMARK(BM_PresentThroughSdl)->Args({1, 1})->Args({2, 1})->Args({1, 0})->Args({2, 0})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
