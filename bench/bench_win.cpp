// Window system figures: a full-screen invalidate-and-paint cycle of 200 child windows, and
// 10,000 posted messages through the queue.

#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();
