// A small demonstration of the window system: two overlapping framed windows on the screen,
// shown in a desktop window through SDL2, or kept in memory with --headless.
//
//   win_demo [--headless] [--save FILE.png] [--seconds N] [--scale N] [--report]
//
// --save writes the screen as PNG once the scene is painted; --seconds ends the SDL loop after
// N seconds (0 = run until the last window is closed); --scale shows each screen pixel as N x N
// desktop pixels (default: BRELVOX_SCALE, the settings, the desktop's scale); --report prints
// "shown" once the windows are on the screen.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"
#include "platform/win/Screen.h"
#include "platform/win/Windows.h"

namespace {

constexpr int ScreenWidth = 800, ScreenHeight = 600;
int OpenWindows = 0;  // the demo's windows not destroyed yet

LRESULT DemoProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT r;
      GetClientRect(h, &r);
      COLORREF accent = COLORREF(GetWindowLongPtr(h, GWL_USERDATA));
      HBRUSH b = CreateSolidBrush(accent);
      RECT band{r.left + 10, r.top + 10, r.right - 10, r.top + 40};
      FillRect(dc, &band, b);
      DeleteObject(b);
      HPEN pen = CreatePen(0, 2, RGB(0, 0, 0));
      HGDIOBJ oldPen = SelectObject(dc, pen);
      HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
      Ellipse(dc, r.left + 20, r.top + 60, r.left + 140, r.top + 150);
      MoveToEx(dc, r.left + 160, r.top + 60, nullptr);
      LineTo(dc, r.right - 20, r.bottom - 20);
      SelectObject(dc, oldBrush);
      SelectObject(dc, oldPen);
      DeleteObject(pen);
      SetBkMode(dc, TRANSPARENT);
      RECT text{r.left + 16, r.top + 10, r.right - 16, r.top + 40};
      DrawText(dc, GetWindowTextString(h), &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN: SetFocus(h); return 0;
    case WM_CLOSE:
      DestroyWindow(h);
      return 0;
    case WM_CREATE: ++OpenWindows; return 0;
    case WM_DESTROY:
      // The last window closed ends the program.
      if (--OpenWindows == 0) PostQuitMessage(0);
      return 0;
  }
  return DefWindowProc(h, m, w, l);
}

}  // namespace

int main(int argc, char** argv) {
  bool headless = false;
  std::string save;
  int seconds = 0, scale = 0;
  bool report = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--headless")) headless = true;
    else if (!std::strcmp(argv[i], "--save") && i + 1 < argc) save = argv[++i];
    else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--scale") && i + 1 < argc) scale = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--report")) report = true;
    else {
      std::fprintf(stderr, "usage: %s [--headless] [--save FILE.png] [--seconds N] [--scale N] [--report]\n",
                   argv[0]);
      return 2;
    }
  }
  if (scale < 0 || scale > 8) {
    std::fprintf(stderr, "--scale takes a whole number from 1 to 8\n");
    return 2;
  }
  std::unique_ptr<TDisplayBackend> backend;
  if (!headless) {
    backend = CreateSdlBackend("Brelvox window system", ScreenWidth, ScreenHeight, scale);
    if (!backend) {
      std::fprintf(stderr, "no display available; use --headless\n");
      return 1;
    }
  }
  InitScreen(ScreenWidth, ScreenHeight, std::move(backend));

  WNDCLASS wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = DemoProc;
  wc.lpszClassName = "BrelvoxDemo";
  wc.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_WINDOW + 1));
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  RegisterClass(&wc);

  HWND first = CreateWindowEx(0, "BrelvoxDemo", "First window", WS_OVERLAPPEDWINDOW, 60, 50, 420, 300, nullptr,
                              nullptr, nullptr, nullptr);
  SetWindowLongPtr(first, GWL_USERDATA, LONG_PTR(RGB(255, 220, 120)));
  ShowWindow(first, SW_SHOW);
  HWND second = CreateWindowEx(WS_EX_CLIENTEDGE, "BrelvoxDemo", "Second window", WS_OVERLAPPEDWINDOW | WS_VSCROLL,
                               300, 200, 420, 300, nullptr, nullptr, nullptr, nullptr);
  SetWindowLongPtr(second, GWL_USERDATA, LONG_PTR(RGB(150, 210, 255)));
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMax = 99;
  si.nPage = 25;
  si.nPos = 10;
  SetScrollInfo(second, SB_VERT, &si, FALSE);
  ShowWindow(second, SW_SHOW);
  UpdateScreen();

  if (!save.empty() && !SaveScreenPng(save)) {
    std::fprintf(stderr, "cannot write %s\n", save.c_str());
    return 1;
  }
  if (headless) {
    ShutdownScreen();
    return 0;
  }
  if (report) {
    std::printf("shown\n");
    std::fflush(stdout);
  }
  auto start = std::chrono::steady_clock::now();
  for (;;) {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        ShutdownScreen();
        return int(m.wParam);
      }
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
    if (seconds > 0 && std::chrono::steady_clock::now() - start > std::chrono::seconds(seconds)) break;
    WaitMessageTimeout(50);
  }
  ShutdownScreen();
  return 0;
}
