// Painting, windows, frames, regions, scroll bars and the screen, checked by messages and pixels.

#include "WinTestUtil.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Png.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SysColors.h"

namespace {

// A window that fills its update area with the colour kept in its user data and records
// what each WM_PAINT had to paint.
struct PaintRecord {
  HWND hwnd;
  RECT rcPaint;
  std::vector<RECT> rects;
  bool erase;
};
std::vector<PaintRecord> gPaints;

LRESULT PaintProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    PaintRecord rec;
    rec.hwnd = h;
    HRGN upd = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(h, upd, FALSE);
    GetRegionRects(upd, rec.rects);
    DeleteObject(upd);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    rec.rcPaint = ps.rcPaint;
    rec.erase = ps.fErase;
    HBRUSH b = CreateSolidBrush(COLORREF(GetWindowLongPtr(h, GWL_USERDATA)));
    RECT r;
    GetClientRect(h, &r);
    FillRect(dc, &r, b);
    DeleteObject(b);
    EndPaint(h, &ps);
    gPaints.push_back(rec);
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

class PaintTest : public WinTest {
protected:
  void SetUp() override {
    WinTest::SetUp();
    WNDCLASS wc;
    wc.lpfnWndProc = PaintProc;
    wc.lpszClassName = "TestPaintWindow";
    ASSERT_NE(RegisterClass(&wc), 0);
    gPaints.clear();
  }
  HWND MakePainted(HWND parent, DWORD style, int x, int y, int w, int h, COLORREF colour) {
    HWND hwnd = CreateWindowEx(0, "TestPaintWindow", "p", style & ~WS_VISIBLE, x, y, w, h, parent, nullptr, nullptr,
                               nullptr);
    SetWindowLongPtr(hwnd, GWL_USERDATA, LONG_PTR(colour));
    if (style & WS_VISIBLE) ShowWindow(hwnd, (style & WS_CHILD) ? SW_SHOW : SW_SHOWNA);
    return hwnd;
  }
  static uint32_t Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
  // A window scroll bar over 0..99 showing 10 at a time, at pos; the position it took.
  static int SetBar(HWND w, int bar, int pos) {
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 10;
    si.nPos = pos;
    return SetScrollInfo(w, bar, &si, TRUE);
  }
};

}  // namespace

TEST_F(PaintTest, InvalidationGivesOnePaintWithTheUnion) {
  HWND w = MakePainted(nullptr, WS_POPUP | WS_VISIBLE, 50, 50, 200, 150, RGB(0, 0, 255));
  Pump();
  gPaints.clear();
  RECT a{10, 10, 20, 20}, b{50, 40, 60, 50}, c{15, 15, 25, 25};
  InvalidateRect(w, &a, FALSE);
  InvalidateRect(w, &b, TRUE);
  HRGN rc = CreateRectRgnIndirect(&c);
  InvalidateRgn(w, rc, FALSE);
  RECT box;
  EXPECT_TRUE(GetUpdateRect(w, &box, FALSE));
  EXPECT_EQ(box, (RECT{10, 10, 60, 50}));
  Pump();
  ASSERT_EQ(gPaints.size(), 1u);
  EXPECT_EQ(gPaints[0].hwnd, w);
  EXPECT_EQ(gPaints[0].rcPaint, (RECT{10, 10, 60, 50}));
  HRGN expect = CreateRectRgnIndirect(&a);
  HRGN t = CreateRectRgnIndirect(&b);
  CombineRgn(expect, expect, t, RGN_OR);
  CombineRgn(expect, expect, rc, RGN_OR);
  HRGN got = CreateRectRgn(0, 0, 0, 0);
  for (auto& r : gPaints[0].rects) {
    HRGN x = CreateRectRgnIndirect(&r);
    CombineRgn(got, got, x, RGN_OR);
    DeleteObject(x);
  }
  EXPECT_TRUE(EqualRgn(expect, got));
  for (HRGN h : {expect, t, got, rc}) DeleteObject(h);
  // Painted and validated: nothing more to paint.
  Pump();
  EXPECT_EQ(gPaints.size(), 1u);
  EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
  // A validated part does not come back; a fully validated window gets no paint, even with its
  // frame waiting to be drawn.
  InvalidateRect(w, &a, FALSE);
  RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
  ValidateRect(w, nullptr);
  MSG m;
  EXPECT_FALSE(PeekMessage(&m, w, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  Pump();
  EXPECT_EQ(gPaints.size(), 1u);
  // Only the invalid part is drawn.
  SetWindowLongPtr(w, GWL_USERDATA, LONG_PTR(RGB(255, 0, 0)));
  InvalidateRect(w, &a, FALSE);
  Pump();
  EXPECT_EQ(ScreenPixel(50 + 12, 50 + 12), 0xFF0000u);
  EXPECT_EQ(ScreenPixel(50 + 30, 50 + 30), 0x0000FFu);
}

TEST_F(PaintTest, BeginPaintErasesWithTheClassBrushAndDrawsTheFrameFirst) {
  HWND w = MakeTop(20, 20, 200, 150);
  Pump();
  Log().Clear();
  RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
  Pump();
  int nc = Log().Find(w, WM_NCPAINT), erase = Log().Find(w, WM_ERASEBKGND), paint = Log().Find(w, WM_PAINT);
  ASSERT_GE(paint, 0);
  EXPECT_LT(paint, nc);  // inside BeginPaint
  EXPECT_LT(nc, erase);
  POINT p{5, 5};
  ClientToScreen(w, &p);
  EXPECT_EQ(ScreenPixel(p.x, p.y), Rgb(GetSysColor(COLOR_WINDOW)));
  // The caption is drawn in the active caption colour (the window is active).
  RECT wr;
  GetWindowRect(w, &wr);
  EXPECT_EQ(ScreenPixel(wr.left + 30, wr.top + 8), Rgb(GetSysColor(COLOR_ACTIVECAPTION)));
}

TEST_F(PaintTest, OverlappingWindowsClipEachOther) {
  HWND low = MakePainted(nullptr, WS_POPUP | WS_VISIBLE, 10, 10, 200, 200, RGB(255, 0, 0));
  HWND high = MakePainted(nullptr, WS_POPUP | WS_VISIBLE, 100, 100, 200, 200, RGB(0, 255, 0));
  Pump();
  EXPECT_EQ(ScreenPixel(150, 150), 0x00FF00u);
  // Drawing on the lower window outside WM_PAINT stays under the upper one.
  HDC dc = GetDC(low);
  RECT all{0, 0, 200, 200};
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(dc, &all, blue);
  DeleteObject(blue);
  ReleaseDC(low, dc);
  EXPECT_EQ(ScreenPixel(50, 50), 0x0000FFu);
  EXPECT_EQ(ScreenPixel(150, 150), 0x00FF00u);
  // Raising the lower window repaints it over the other.
  SetWindowPos(low, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Pump();
  EXPECT_EQ(ScreenPixel(150, 150), 0xFF0000u);
  // Hiding it uncovers the other one again.
  ShowWindow(low, SW_HIDE);
  Pump();
  EXPECT_EQ(ScreenPixel(150, 150), 0x00FF00u);
  EXPECT_EQ(ScreenPixel(50, 50), Rgb(GetSysColor(COLOR_BACKGROUND)));
  (void)high;
}

TEST_F(PaintTest, WindowRegionClipsDrawingAndHitTesting) {
  HWND w = MakePainted(nullptr, WS_POPUP | WS_VISIBLE, 100, 100, 100, 100, RGB(255, 0, 0));
  Pump();
  ASSERT_EQ(ScreenPixel(170, 150), 0xFF0000u);
  SetWindowRgn(w, CreateEllipticRgn(0, 0, 50, 100), TRUE);  // the left half, round
  Pump();
  EXPECT_EQ(ScreenPixel(125, 150), 0xFF0000u);
  EXPECT_EQ(ScreenPixel(170, 150), Rgb(GetSysColor(COLOR_BACKGROUND)));
  EXPECT_EQ(ScreenPixel(101, 101), Rgb(GetSysColor(COLOR_BACKGROUND)));  // outside the ellipse
  // Drawing outside WM_PAINT is clipped too.
  HDC dc = GetDC(w);
  RECT all{0, 0, 100, 100};
  HBRUSH b = CreateSolidBrush(RGB(0, 255, 0));
  FillRect(dc, &all, b);
  DeleteObject(b);
  ReleaseDC(w, dc);
  EXPECT_EQ(ScreenPixel(125, 150), 0x00FF00u);
  EXPECT_EQ(ScreenPixel(170, 150), Rgb(GetSysColor(COLOR_BACKGROUND)));
  // Hit testing follows the region.
  EXPECT_EQ(WindowFromPoint(POINT{125, 150}), w);
  EXPECT_NE(WindowFromPoint(POINT{170, 150}), w);
  EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(170, 150)), HTNOWHERE);
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_NE(GetWindowRgn(w, copy), ERROR);
  EXPECT_TRUE(PtInRegion(copy, 25, 50));
  DeleteObject(copy);
  SetWindowRgn(w, nullptr, TRUE);
  Pump();
  EXPECT_EQ(WindowFromPoint(POINT{170, 150}), w);
}

TEST_F(PaintTest, ChildrenAreClippedAndHiddenWindowsSkipped) {
  HWND parent = MakePainted(nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, RGB(255, 0, 0));
  HWND child = MakePainted(parent, WS_CHILD | WS_VISIBLE, 50, 50, 100, 100, RGB(0, 0, 255));
  HWND hidden = MakePainted(parent, WS_CHILD, 200, 200, 50, 50, RGB(0, 255, 0));
  Pump();
  EXPECT_EQ(ScreenPixel(60, 60), 0x0000FFu);
  EXPECT_EQ(ScreenPixel(210, 210), 0xFF0000u);
  EXPECT_EQ(WindowFromPoint(POINT{60, 60}), child);
  EXPECT_EQ(WindowFromPoint(POINT{210, 210}), parent);
  EXPECT_EQ(ChildWindowFromPointEx(parent, POINT{210, 210}, CWP_SKIPINVISIBLE), parent);
  EXPECT_EQ(ChildWindowFromPoint(parent, POINT{210, 210}), hidden);
  // A parent repaint without WS_CLIPCHILDREN repaints the child as well; with it, not.
  gPaints.clear();
  InvalidateRect(parent, nullptr, TRUE);
  Pump();
  EXPECT_EQ(gPaints.size(), 2u);
  SetWindowLongPtr(parent, GWL_STYLE, GetWindowLongPtr(parent, GWL_STYLE) | WS_CLIPCHILDREN);
  gPaints.clear();
  InvalidateRect(parent, nullptr, TRUE);
  Pump();
  EXPECT_EQ(gPaints.size(), 1u);
  // Disabled children pass the mouse to their parent.
  EnableWindow(child, FALSE);
  EXPECT_EQ(WindowFromPoint(POINT{60, 60}), parent);
}

TEST_F(PaintTest, MoveAndSizeSendTheWindowPosSequence) {
  HWND w = MakeTop(10, 10, 200, 150);
  Pump();
  Log().Clear();
  SetWindowPos(w, nullptr, 30, 40, 250, 180, SWP_NOZORDER | SWP_NOACTIVATE);
  int chg = Log().Find(w, WM_WINDOWPOSCHANGING), calc = Log().Find(w, WM_NCCALCSIZE),
      done = Log().Find(w, WM_WINDOWPOSCHANGED), mv = Log().Find(w, WM_MOVE), sz = Log().Find(w, WM_SIZE);
  ASSERT_GE(chg, 0);
  EXPECT_LT(chg, calc);
  EXPECT_LT(calc, done);
  EXPECT_LT(done, mv);
  EXPECT_LT(mv, sz);
  RECT r, c;
  GetWindowRect(w, &r);
  GetClientRect(w, &c);
  EXPECT_EQ(r, (RECT{30, 40, 280, 220}));
  auto size = Log().Of(WM_SIZE)[0];
  EXPECT_EQ(LOWORD(uintptr_t(size.lParam)), c.right);
  EXPECT_EQ(HIWORD(uintptr_t(size.lParam)), c.bottom);
  // Frame: 4 pixels of sizing border and a 19-pixel caption.
  EXPECT_EQ(c.right, 250 - 8);
  EXPECT_EQ(c.bottom, 180 - 8 - 19);
  // Only a move: WM_MOVE without WM_SIZE.
  Log().Clear();
  MoveWindow(w, 60, 40, 250, 180, TRUE);
  EXPECT_EQ(Log().Count(w, WM_MOVE), 1);
  EXPECT_EQ(Log().Count(w, WM_SIZE), 0);
  // A WM_WINDOWPOSCHANGING handler can change the request.
  SetHandler(WM_WINDOWPOSCHANGING, [](HWND, UINT, WPARAM, LPARAM l, LRESULT*) {
    reinterpret_cast<WINDOWPOS*>(l)->cx = 300;
    return false;
  });
  SetWindowPos(w, nullptr, 0, 0, 100, 100, SWP_NOZORDER | SWP_NOMOVE);
  GetWindowRect(w, &r);
  EXPECT_EQ(r.right - r.left, 300);
}

TEST_F(PaintTest, FrameHitTestCodes) {
  HWND w = MakeTop(100, 100, 300, 200);
  RECT r;
  GetWindowRect(w, &r);
  auto hit = [&](int x, int y) { return int(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(r.left + x, r.top + y))); };
  EXPECT_EQ(hit(150, 100), HTCLIENT);
  EXPECT_EQ(hit(100, 10), HTCAPTION);
  EXPECT_EQ(hit(1, 100), HTLEFT);
  EXPECT_EQ(hit(298, 100), HTRIGHT);
  EXPECT_EQ(hit(150, 1), HTTOP);
  EXPECT_EQ(hit(150, 198), HTBOTTOM);
  EXPECT_EQ(hit(1, 1), HTTOPLEFT);
  EXPECT_EQ(hit(298, 198), HTBOTTOMRIGHT);
  EXPECT_EQ(hit(300 - 4 - 10, 12), HTCLOSE);
  EXPECT_EQ(hit(10, 12), HTSYSMENU);
  EXPECT_EQ(hit(500, 500), HTNOWHERE);
  HWND tool = MakeTop(100, 100, 200, 100, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, WS_EX_TOOLWINDOW);
  RECT c;
  GetClientRect(tool, &c);
  EXPECT_EQ(c.bottom, 100 - 6 - 15);
  HWND edge = MakeTop(0, 0, 100, 100, WS_POPUP | WS_VISIBLE | WS_VSCROLL, WS_EX_CLIENTEDGE);
  GetClientRect(edge, &c);
  EXPECT_EQ(c, (RECT{0, 0, 100 - 4 - 16, 96}));
  EXPECT_EQ(SendMessage(edge, WM_NCHITTEST, 0, MAKELPARAM(90, 50)), HTVSCROLL);
}

TEST_F(PaintTest, SystemCommandsMinimizeMaximizeRestoreClose) {
  HWND w = MakeTop(10, 10, 200, 150);
  Pump();
  SendMessage(w, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(IsZoomed(w));
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r, (RECT{0, 0, 640, 480}));
  SendMessage(w, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsZoomed(w));
  GetWindowRect(w, &r);
  EXPECT_EQ(r, (RECT{10, 10, 210, 160}));
  SendMessage(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(w));
  ShowWindow(w, SW_RESTORE);
  EXPECT_FALSE(IsIconic(w));
  // Clicking the close button closes the window.
  Pump();
  GetWindowRect(w, &r);
  InjectClick(r.right - 4 - 10, r.top + 12);
  Pump();
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(PaintTest, DraggingTheCaptionMovesTheWindow) {
  HWND w = MakeTop(10, 10, 200, 150);
  Pump();
  InjectMouseMove(80, 20);
  InjectMouseButton(0, true);
  InjectMouseMove(130, 60);
  InjectMouseButton(0, false);
  Pump();
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r, (RECT{60, 50, 260, 200}));
  EXPECT_EQ(GetCapture(), nullptr);
  // Sizing from the bottom-right corner, limited by WM_GETMINMAXINFO's minimum.
  InjectMouseMove(r.right - 1, r.bottom - 1);
  InjectMouseButton(0, true);
  InjectMouseMove(r.left + 20, r.top + 20);
  InjectMouseButton(0, false);
  Pump();
  GetWindowRect(w, &r);
  EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMINTRACK));
  EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYMINTRACK));
}

TEST_F(PaintTest, ScrollBarsOfWindows) {
  HWND w = MakeTop(10, 10, 200, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  RECT c0;
  GetClientRect(w, &c0);
  EXPECT_EQ(SetBar(w, SB_VERT, 95), 90);  // clamped to max - page + 1
  RECT c1;
  GetClientRect(w, &c1);
  EXPECT_EQ(c1.right, c0.right - 16);  // the bar appeared
  SCROLLINFO out;
  out.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(w, SB_VERT, &out));
  EXPECT_EQ(out.nPos, 90);
  EXPECT_EQ(out.nPage, 10u);
  EXPECT_EQ(out.nMax, 99);
  SCROLLBARINFO sbi;
  ASSERT_TRUE(GetScrollBarInfo(w, OBJID_VSCROLL, &sbi));
  EXPECT_EQ(sbi.rcScrollBar.right - sbi.rcScrollBar.left, 16);
  EXPECT_EQ(sbi.dxyLineButton, 16);
  EXPECT_GT(sbi.xyThumbBottom, sbi.xyThumbTop);
  EXPECT_EQ(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE, 0u);
  ASSERT_TRUE(GetScrollBarInfo(w, OBJID_HSCROLL, &sbi));
  EXPECT_NE(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE, 0u);
  EnableScrollBar(w, SB_VERT, ESB_DISABLE_BOTH);
  GetScrollBarInfo(w, OBJID_VSCROLL, &sbi);
  EXPECT_NE(sbi.rgstate[0] & STATE_SYSTEM_UNAVAILABLE, 0u);
  EnableScrollBar(w, SB_VERT, ESB_ENABLE_BOTH);
  // Clicking the down arrow sends WM_VSCROLL SB_LINEDOWN then SB_ENDSCROLL.
  Pump();
  GetScrollBarInfo(w, OBJID_VSCROLL, &sbi);
  Log().Clear();
  InjectClick(sbi.rcScrollBar.left + 5, sbi.rcScrollBar.bottom - 5);
  Pump();
  auto v = Log().Of(WM_VSCROLL);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(LOWORD(v[0].wParam), SB_LINEDOWN);
  EXPECT_EQ(LOWORD(v[1].wParam), SB_ENDSCROLL);
  // A range that fits hides the bar.
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE;
  si.nMin = 0;
  si.nMax = 5;
  si.nPage = 10;
  SetScrollInfo(w, SB_VERT, &si, TRUE);
  GetClientRect(w, &c1);
  EXPECT_EQ(c1.right, c0.right);
  ShowScrollBar(w, SB_HORZ, TRUE);
  GetClientRect(w, &c1);
  EXPECT_EQ(c1.bottom, c0.bottom - 16);
}

// A DC kept while the surface under it is replaced (a canvas keeps its window's DC; the screen
// takes a new size when the desktop window is resized, a layered window gets a new layer when
// it is sized) draws on the new surface.
TEST_F(PaintTest, AKeptDCDrawsOnTheNewSurfaceAfterAResize) {
  HWND plain = MakePainted(nullptr, WS_POPUP | WS_VISIBLE, 10, 10, 100, 100, RGB(0, 0, 200));
  HWND layered = CreateWindowEx(WS_EX_LAYERED, "TestPaintWindow", "l", WS_POPUP, 300, 50, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
  SetWindowLongPtr(layered, GWL_USERDATA, LONG_PTR(RGB(200, 0, 0)));
  SetLayeredWindowAttributes(layered, 0, 255, LWA_ALPHA);
  ShowWindow(layered, SW_SHOWNA);
  Pump();
  HDC plainDC = GetDC(plain), layeredDC = GetDC(layered);
  ResizeScreen(500, 400);
  SetWindowPos(layered, nullptr, 0, 0, 150, 120, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
  RECT r{5, 5, 25, 25};
  FillRect(plainDC, &r, green);
  FillRect(layeredDC, &r, green);
  DeleteObject(green);
  ReleaseDC(plain, plainDC);
  ReleaseDC(layered, layeredDC);
  EXPECT_EQ(ScreenPixel(10 + 10, 10 + 10), 0x00C800u);
  EXPECT_EQ(ScreenPixel(300 + 10, 50 + 10), 0x00C800u);
  EXPECT_EQ(ScreenPixel(10 + 50, 10 + 50), 0x0000C8u);
}

TEST_F(PaintTest, LayeredWindowsBlendOverTheScreen) {
  HWND under = MakePainted(nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, RGB(0, 0, 200));
  HWND layered = CreateWindowEx(WS_EX_LAYERED, "TestPaintWindow", "l", WS_POPUP, 50, 50, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
  SetWindowLongPtr(layered, GWL_USERDATA, LONG_PTR(RGB(200, 0, 0)));
  SetLayeredWindowAttributes(layered, 0, 128, LWA_ALPHA);
  ShowWindow(layered, SW_SHOWNA);
  Pump();
  uint32_t p = ScreenPixel(100, 100);
  EXPECT_NEAR(int((p >> 16) & 0xFF), 100, 2);
  EXPECT_NEAR(int(p & 0xFF), 100, 2);
  EXPECT_EQ(ScreenPixel(10, 10), 0x0000C8u);
  // The screen surface itself keeps the window below.
  EXPECT_EQ(ScreenSurface().GetPixel32(100, 100) & 0xFFFFFF, 0x0000C8u);
  // Per-pixel alpha from UpdateLayeredWindow.
  HDC mem = CreateCompatibleDC(nullptr);
  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = 20;
  bi.bmiHeader.biHeight = -20;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* px = static_cast<uint32_t*>(bits);
  for (int i = 0; i < 400; ++i) px[i] = i < 200 ? 0xFF00FF00u : 0x00000000u;  // top half opaque green
  HGDIOBJ old = SelectObject(mem, bmp);
  POINT pos{300, 300}, src{0, 0};
  SIZE sz{20, 20};
  BLENDFUNCTION bf;
  bf.AlphaFormat = AC_SRC_ALPHA;
  HWND shadow = CreateWindowEx(WS_EX_LAYERED | WS_EX_TOPMOST, "TestPaintWindow", "s", WS_POPUP, 0, 0, 10, 10,
                               nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(UpdateLayeredWindow(shadow, nullptr, &pos, &sz, mem, &src, 0, &bf, ULW_ALPHA));
  ShowWindow(shadow, SW_SHOWNA);
  Pump();
  EXPECT_EQ(ScreenPixel(305, 305), 0x00FF00u);
  EXPECT_EQ(ScreenPixel(305, 315), Rgb(GetSysColor(COLOR_BACKGROUND)));
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  (void)under;
}

// The classic track: a one-pixel checker of button face and button highlight.
TEST_F(PaintTest, ScrollBarTrackIsACheckerOfFaceAndHighlight) {
  HWND w = MakeTop(10, 10, 200, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_VSCROLL);
  SetBar(w, SB_VERT, 0);
  UpdateScreen();
  SCROLLBARINFO sbi;
  ASSERT_TRUE(GetScrollBarInfo(w, OBJID_VSCROLL, &sbi));
  const uint32_t face = Rgb(GetSysColor(COLOR_BTNFACE)), light = Rgb(GetSysColor(COLOR_BTNHIGHLIGHT));
  // Below the thumb, a few rows of the track.
  const int top = sbi.rcScrollBar.top + sbi.xyThumbBottom + 4;
  for (int y = top; y < top + 4; ++y)
    for (int x = sbi.rcScrollBar.left; x < sbi.rcScrollBar.right - 1; ++x) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      const uint32_t here = ScreenPixel(x, y), right = ScreenPixel(x + 1, y);
      ASSERT_TRUE(here == face || here == light);
      ASSERT_NE(here, right);
    }
}

TEST_F(PaintTest, ScrollWindowMovesPixelsAndInvalidatesTheRest) {
  HWND w = MakePainted(nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, RGB(0, 0, 255));
  Pump();
  HDC dc = GetDC(w);
  RECT top{0, 0, 100, 10};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &top, red);
  DeleteObject(red);
  ReleaseDC(w, dc);
  RECT upd;
  ScrollWindowEx(w, 0, 20, nullptr, nullptr, nullptr, &upd, SW_INVALIDATE);
  EXPECT_EQ(upd, (RECT{0, 0, 100, 20}));
  EXPECT_EQ(ScreenPixel(50, 25), 0xFF0000u);
  gPaints.clear();
  Pump();
  ASSERT_EQ(gPaints.size(), 1u);
  EXPECT_EQ(gPaints[0].rcPaint, (RECT{0, 0, 100, 20}));
}

TEST_F(PaintTest, HeadlessScreenSavesAsPng) {
  MakePainted(nullptr, WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, RGB(1, 2, 3));
  Pump();
  std::string file = std::string(BX_TEST_OUTPUT_DIR) + "/win-screen.png";
  std::string dir = std::string(BX_TEST_OUTPUT_DIR);
  std::string cmd = "mkdir -p '" + dir + "'";
  ASSERT_EQ(system(cmd.c_str()), 0);
  EXPECT_TRUE(SaveScreenPng(file));
  HBITMAP back = LoadPngBitmap(file);
  ASSERT_TRUE(back);
  Surface* s = GetBitmapSurface(back);
  EXPECT_EQ(s->GetPixel32(20, 20) & 0xFFFFFF, 0x010203u);
  DeleteObject(back);
}

TEST_F(PaintTest, OrdinaryWindowsAboveALayeredOneCoverIt) {
  HWND layered = CreateWindowEx(WS_EX_LAYERED, "TestPaintWindow", "l", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr,
                                nullptr, nullptr);
  SetWindowLongPtr(layered, GWL_USERDATA, LONG_PTR(RGB(200, 0, 0)));
  SetLayeredWindowAttributes(layered, 0, 255, LWA_ALPHA);
  ShowWindow(layered, SW_SHOWNA);
  HWND above = MakePainted(nullptr, WS_POPUP | WS_VISIBLE, 100, 100, 50, 50, RGB(0, 0, 200));
  Pump();
  EXPECT_EQ(ScreenPixel(50, 50), 0xC80000u);
  EXPECT_EQ(ScreenPixel(120, 120), 0x0000C8u);
  SetWindowPos(layered, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Pump();
  EXPECT_EQ(ScreenPixel(120, 120), 0xC80000u);
  (void)above;
}

// A window hidden from under a layered one (a shadow) leaves the desktop beneath it: the screen
// surface under the layered window is the desktop's to paint again.
TEST_F(PaintTest, TheDesktopPaintsAgainBeneathALayeredWindow) {
  HWND below = MakePainted(nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, RGB(0, 0, 200));
  HWND layered = CreateWindowEx(WS_EX_LAYERED | WS_EX_TOPMOST, "TestPaintWindow", "l", WS_POPUP, 50, 50, 100, 100,
                                nullptr, nullptr, nullptr, nullptr);
  SetWindowLongPtr(layered, GWL_USERDATA, LONG_PTR(RGB(200, 0, 0)));
  SetLayeredWindowAttributes(layered, 0, 128, LWA_ALPHA);
  ShowWindow(layered, SW_SHOWNA);
  Pump();
  EXPECT_EQ(ScreenSurface().GetPixel32(100, 100) & 0xFFFFFF, 0x0000C8u);
  ShowWindow(below, SW_HIDE);
  Pump();
  const uint32_t desktop = Rgb(GetSysColor(COLOR_BACKGROUND));
  EXPECT_EQ(ScreenSurface().GetPixel32(10, 10) & 0xFFFFFF, desktop);
  EXPECT_EQ(ScreenSurface().GetPixel32(100, 100) & 0xFFFFFF, desktop) << "nothing of the hidden window stays";
}

TEST_F(PaintTest, ExcludeUpdateRgnKeepsDrawingOutOfThePendingArea) {
  HWND w = MakePainted(nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, RGB(0, 0, 255));
  Pump();
  RECT pending{0, 0, 50, 100};
  InvalidateRect(w, &pending, FALSE);
  HDC dc = GetDC(w);
  ExcludeUpdateRgn(dc, w);
  RECT all{0, 0, 100, 100};
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  FillRect(dc, &all, green);
  DeleteObject(green);
  ReleaseDC(w, dc);
  EXPECT_EQ(ScreenPixel(75, 50), 0x00FF00u);
  EXPECT_EQ(ScreenPixel(25, 50), 0x0000FFu);
}

TEST_F(PaintTest, OverlappingChildrenClipBySiblingsOnlyWithClipSiblings) {
  HWND top = MakePainted(nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, RGB(255, 255, 255));
  // The earlier child is above the later one.
  HWND first = MakePainted(top, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 10, 10, 100, 100, RGB(255, 0, 0));
  HWND second = MakePainted(top, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 60, 60, 100, 100, RGB(0, 255, 0));
  Pump();
  EXPECT_EQ(ScreenPixel(80, 80), 0xFF0000u);
  EXPECT_EQ(ScreenPixel(140, 140), 0x00FF00u);
  // With WS_CLIPSIBLINGS the lower child cannot draw over the upper one...
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  RECT all{0, 0, 100, 100};
  HDC dc = GetDC(second);
  FillRect(dc, &all, blue);
  ReleaseDC(second, dc);
  EXPECT_EQ(ScreenPixel(80, 80), 0xFF0000u);
  EXPECT_EQ(ScreenPixel(140, 140), 0x0000FFu);
  // ...without it, it draws over its siblings (the upper one is not clipped out).
  SetWindowLongPtr(second, GWL_STYLE, GetWindowLongPtr(second, GWL_STYLE) & ~LONG_PTR(WS_CLIPSIBLINGS));
  dc = GetDC(second);
  FillRect(dc, &all, blue);
  ReleaseDC(second, dc);
  EXPECT_EQ(ScreenPixel(80, 80), 0x0000FFu);
  DeleteObject(blue);
  // Top-level windows always clip each other.
  HWND over = MakePainted(nullptr, WS_POPUP | WS_VISIBLE, 200, 0, 100, 100, RGB(0, 0, 0));
  Pump();
  dc = GetDC(top);
  HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
  RECT whole{0, 0, 300, 200};
  FillRect(dc, &whole, grey);
  DeleteObject(grey);
  ReleaseDC(top, dc);
  EXPECT_EQ(ScreenPixel(250, 50), 0x000000u);
  (void)first;
  (void)over;
}

TEST_F(PaintTest, TheFrameShowsTheWindowsSmallIcon) {
  HWND w = MakeTop(20, 20, 300, 200);
  Pump();
  const uint32_t before = ScreenSurface().GetPixel32(20 + 10, 20 + 12) & 0xFFFFFF;
  // A bitmap without alpha is an opaque icon; its mask's 1 bits are transparent.
  HBITMAP colour = CreateBitmap(16, 16, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, colour);
  RECT all{0, 0, 16, 16};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &all, red);
  SelectObject(dc, old);
  DeleteDC(dc);
  ICONINFO info;
  info.hbmColor = colour;
  HICON icon = CreateIconIndirect(&info);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(SendMessage(w, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon)), 0);
  EXPECT_EQ(SendMessage(w, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(icon));
  EXPECT_EQ(SendMessage(w, WM_GETICON, ICON_SMALL2, 0), reinterpret_cast<LRESULT>(icon));
  EXPECT_EQ(SendMessage(w, WM_GETICON, ICON_BIG, 0), 0);
  Pump();
  EXPECT_EQ(ScreenSurface().GetPixel32(20 + 10, 20 + 12) & 0xFFFFFF, 0xFF0000u);
  // Taking the icon away brings the plain box back.
  EXPECT_EQ(SendMessage(w, WM_SETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(icon));
  Pump();
  EXPECT_EQ(ScreenSurface().GetPixel32(20 + 10, 20 + 12) & 0xFFFFFF, before);
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DrawIconEx(GetDC(nullptr), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));  // a stale handle
  DeleteObject(red);
  DeleteObject(colour);
}

// The hot spot and copies of the mask and colour of a cursor: a hint below the cursor is placed
// by the height of its drawn rows under the hot spot.
TEST_F(PaintTest, IconInfoGivesTheHotSpotAndCopiesOfMaskAndColour) {
  HBITMAP colour = CreateBitmap(8, 10, 1, 32, nullptr);
  for (int y = 0; y < 10; ++y) {
    auto* row = static_cast<uint32_t*>(GetBitmapScanLine(colour, y));
    for (int x = 0; x < 8; ++x) row[x] = y < 6 ? 0xFF00FF00u : 0;  // the lower rows are clear
  }
  HCURSOR cursor = CreateCursorFromBitmap(colour, 3, 2);
  DeleteObject(colour);
  ICONINFO info;
  ASSERT_TRUE(GetIconInfo(cursor, &info));
  EXPECT_EQ(info.xHotspot, 3u);
  EXPECT_EQ(info.yHotspot, 2u);
  ASSERT_NE(info.hbmMask, nullptr);
  ASSERT_NE(info.hbmColor, nullptr);
  // Copies: the cursor's own bitmap stays when they are deleted.
  EXPECT_EQ(static_cast<const uint32_t*>(GetBitmapScanLine(info.hbmMask, 0))[0] & 0xFFFFFF, 0u);
  EXPECT_EQ(static_cast<const uint32_t*>(GetBitmapScanLine(info.hbmMask, 8))[0] & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(static_cast<const uint32_t*>(GetBitmapScanLine(info.hbmColor, 1))[1] & 0xFFFFFF, 0x00FF00u);
  DeleteObject(info.hbmMask);
  DeleteObject(info.hbmColor);
  ICONINFO again;
  ASSERT_TRUE(GetIconInfo(cursor, &again));
  DeleteObject(again.hbmMask);
  DeleteObject(again.hbmColor);
  // The system arrow answers with its standard extent; a stale handle fails.
  ICONINFO arrow;
  ASSERT_TRUE(GetIconInfo(LoadCursor(nullptr, IDC_ARROW), &arrow));
  EXPECT_EQ(arrow.yHotspot, 0u);
  EXPECT_EQ(static_cast<const uint32_t*>(GetBitmapScanLine(arrow.hbmMask, 18))[0] & 0xFFFFFF, 0u);
  EXPECT_EQ(static_cast<const uint32_t*>(GetBitmapScanLine(arrow.hbmMask, 19))[0] & 0xFFFFFF, 0xFFFFFFu);
  DeleteObject(arrow.hbmMask);
  DeleteObject(arrow.hbmColor);
  EXPECT_TRUE(DestroyCursor(cursor));
  ICONINFO stale;
  EXPECT_FALSE(GetIconInfo(cursor, &stale));
}
