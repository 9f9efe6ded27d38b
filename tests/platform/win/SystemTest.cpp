// Window tree, text, classes, destruction, broadcasts, clipboard, caret and system values.

#include "WinTestUtil.h"
#include <stdexcept>

#include "platform/gdi/Objects.h"
#include "platform/gdi/Resources.h"
#include "platform/gdi/Surface.h"
#include "platform/win/SystemInfo.h"

TEST_F(WinTest, TreeOwnersAndZOrder) {
  HWND a = MakeTop(10, 10, 100, 100);
  HWND owned = MakeTop(20, 20, 50, 50, WS_POPUP | WS_VISIBLE, 0, a);
  HWND b = MakeTop(30, 30, 100, 100);
  HWND topmost = MakeTop(40, 40, 30, 30, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), a);
  EXPECT_EQ(GetParent(owned), a);
  EXPECT_EQ(GetAncestor(owned, GA_ROOTOWNER), a);
  EXPECT_EQ(GetTopWindow(nullptr), topmost);
  SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(topmost, GW_HWNDNEXT), b);  // topmost stays above
  // Raising the owner brings its owned window above it.
  SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(topmost, GW_HWNDNEXT), owned);
  EXPECT_EQ(GetWindow(owned, GW_HWNDNEXT), a);
  // Destroying the owner destroys what it owns.
  DestroyWindow(a);
  EXPECT_FALSE(IsWindow(owned));
  EXPECT_TRUE(IsWindow(b));
}

// A dialog owned by a stay-on-top tool window comes above it, not below the topmost band.
TEST_F(WinTest, AWindowOwnedByATopmostWindowIsTopmostToo) {
  HWND tool = MakeTop(10, 10, 100, 100, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST);
  HWND dialog = MakeTop(20, 20, 50, 50, WS_POPUP | WS_VISIBLE, 0, tool);
  HWND plain = MakeTop(30, 30, 50, 50, WS_POPUP | WS_VISIBLE);
  EXPECT_NE(GetWindowLong(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  EXPECT_EQ(GetWindowLong(plain, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  SetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetTopWindow(nullptr), dialog);
  EXPECT_EQ(GetWindow(dialog, GW_HWNDNEXT), tool);
}

TEST_F(WinTest, DestroySendsDestroyParentFirstAndNcDestroyChildrenFirst) {
  HWND p = MakeTop(10, 10, 100, 100);
  HWND c = MakeChild(p, 0, 0, 10, 10, WS_CHILD | WS_VISIBLE, 5);
  HWND g = MakeChild(c, 0, 0, 5, 5);
  Log().Clear();
  DestroyWindow(p);
  int dp = Log().Find(p, WM_DESTROY), dc = Log().Find(c, WM_DESTROY), dg = Log().Find(g, WM_DESTROY);
  int np = Log().Find(p, WM_NCDESTROY), nc = Log().Find(c, WM_NCDESTROY), ng = Log().Find(g, WM_NCDESTROY);
  EXPECT_LT(dp, dc);
  EXPECT_LT(dc, dg);
  EXPECT_LT(ng, nc);
  EXPECT_LT(nc, np);
  EXPECT_LT(dg, ng);
  for (HWND h : {p, c, g}) EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(GetWindowLongPtr(p, GWL_STYLE), 0);
  EXPECT_FALSE(SetWindowText(p, "x"));
}

TEST_F(WinTest, CreationFailuresAreReported) {
  EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
  EXPECT_EQ(MakeChild(reinterpret_cast<HWND>(uintptr_t(0x999)), 0, 0, 1, 1), nullptr);
  SetHandler(WM_CREATE, [](HWND, UINT, WPARAM, LPARAM, LRESULT* r) {
    *r = -1;
    return true;
  });
  Log().Clear();
  HWND h = MakeTop(0, 0, 10, 10);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(Log().Of(WM_NCDESTROY).size(), 1u);
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = kLogClass;
  EXPECT_EQ(RegisterClass(&wc), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
}

TEST_F(WinTest, WindowTextIsUtf8AndCutOnWholeCharacters) {
  HWND h = MakeTop(0, 0, 100, 100);
  SetWindowText(h, "Aé€");  // 1 + 2 + 3 bytes
  EXPECT_EQ(GetWindowTextLength(h), 6);
  char buf[5];
  EXPECT_EQ(GetWindowText(h, buf, sizeof buf), 3);
  EXPECT_STREQ(buf, "Aé");
  EXPECT_EQ(GetWindowTextString(h), "Aé€");
  EXPECT_EQ(FindWindow(kLogClass, "Aé€"), h);
  EXPECT_EQ(GetClassNameString(h), kLogClass);
  SetProp(h, "Key", reinterpret_cast<HANDLE>(uintptr_t(7)));
  EXPECT_EQ(GetProp(h, "KEY"), reinterpret_cast<HANDLE>(uintptr_t(7)));
  EXPECT_EQ(RemoveProp(h, "key"), reinterpret_cast<HANDLE>(uintptr_t(7)));
  EXPECT_EQ(GetProp(h, "Key"), nullptr);
}

TEST_F(WinTest, BroadcastsReachTopLevelAndMessageWindows) {
  HWND top = MakeTop(0, 0, 100, 100);
  HWND hidden = CreateWindowEx(0, kLogClass, "msg", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  HWND child = MakeChild(top, 0, 0, 10, 10);
  ASSERT_TRUE(hidden);
  EXPECT_FALSE(IsWindowVisible(hidden));
  POINT inChild{1, 1};
  ClientToScreen(child, &inChild);
  EXPECT_EQ(WindowFromPoint(inChild), child);
  Log().Clear();
  UINT lines = 7;
  SystemParametersInfo(SPI_SETWHEELSCROLLLINES, lines, nullptr, SPIF_SENDCHANGE);
  EXPECT_EQ(Log().Count(top, WM_SETTINGCHANGE), 1);
  EXPECT_EQ(Log().Count(hidden, WM_SETTINGCHANGE), 1);
  EXPECT_EQ(Log().Count(child, WM_SETTINGCHANGE), 0);
  EXPECT_EQ(Log().Of(WM_SETTINGCHANGE)[0].wParam, SPI_SETWHEELSCROLLLINES);
  UINT got = 0;
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &got, 0);
  EXPECT_EQ(got, 7u);
  // The page-per-notch setting is kept as it is (4 294 967 295), not clipped to a line count.
  SystemParametersInfo(SPI_SETWHEELSCROLLLINES, WHEEL_PAGESCROLL, nullptr, 0);
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &got, 0);
  EXPECT_EQ(got, 4294967295u);
  SystemParametersInfo(SPI_SETWHEELSCROLLLINES, 3, nullptr, 0);
  Log().Clear();
  SendNotifyMessage(HWND_BROADCAST, WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_EQ(Log().Of(WM_SYSCOLORCHANGE).size(), 2u);
}

TEST_F(WinTest, SystemValues) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 480);
  RECT wa;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &wa, 0));
  EXPECT_EQ(wa, (RECT{0, 0, 640, 480}));
  RECT smaller{0, 0, 640, 440};
  SystemParametersInfo(SPI_SETWORKAREA, 0, &smaller, 0);
  MONITORINFO mi;
  ASSERT_TRUE(GetMonitorInfo(MonitorFromPoint(POINT{5000, 5000}, MONITOR_DEFAULTTONEAREST), &mi));
  EXPECT_EQ(mi.rcWork, smaller);
  EXPECT_EQ(mi.rcMonitor, (RECT{0, 0, 640, 480}));
  NONCLIENTMETRICS ncm;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0));
  EXPECT_STRNE(ncm.lfMenuFont.lfFaceName, "");
  BOOL anim = TRUE;
  SystemParametersInfo(SPI_GETMENUANIMATION, 0, &anim, 0);
  EXPECT_FALSE(anim);
  EXPECT_EQ(GetDoubleClickTime(), 500u);
  EXPECT_FALSE(SystemParametersInfo(0xFFFF, 0, &anim, 0));
}

TEST_F(WinTest, VersionIsNt51UnlessReplacedAndBeepsAreCounted) {
  OSVERSIONINFO v;
  ASSERT_TRUE(GetVersionEx(&v));
  EXPECT_EQ(v.dwPlatformId, VER_PLATFORM_WIN32_NT);
  EXPECT_EQ(v.dwMajorVersion, 5u);
  EXPECT_EQ(v.dwMinorVersion, 1u);
  EXPECT_EQ(v.dwBuildNumber, 2600u);
  OSVERSIONINFO wrong;
  wrong.dwOSVersionInfoSize = 12;
  EXPECT_FALSE(GetVersionEx(&wrong));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  SetReportedVersion(VER_PLATFORM_WIN32_NT, 6, 0);
  ASSERT_TRUE(GetVersionExA(&v));
  EXPECT_EQ(v.dwMajorVersion, 6u);
  EXPECT_EQ(v.dwMinorVersion, 0u);
  // Beeps are counted until the next screen.
  MessageBeep(0);
  MessageBeep(MB_ICONHAND);
  EXPECT_EQ(MessageBeepCount(), 2);
  // A new screen reports NT 5.1 again.
  ShutdownScreen();
  InitScreen(640, 480);
  ASSERT_TRUE(GetVersionEx(&v));
  EXPECT_EQ(v.dwMajorVersion, 5u);
  EXPECT_EQ(MessageBeepCount(), 0);
}

TEST_F(WinTest, ScrollBarSizesFollowTheNonClientMetrics) {
  NONCLIENTMETRICS ncm;
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
  EXPECT_EQ(ncm.iScrollWidth, 16);
  ncm.iScrollWidth = 20;
  ncm.iScrollHeight = 12;
  Log().Clear();
  ASSERT_TRUE(SystemParametersInfo(SPI_SETNONCLIENTMETRICS, sizeof ncm, &ncm, SPIF_SENDCHANGE));
  for (int m : {SM_CXVSCROLL, SM_CXHSCROLL, SM_CXHTHUMB}) EXPECT_EQ(GetSystemMetrics(m), 20) << m;
  for (int m : {SM_CYHSCROLL, SM_CYVSCROLL, SM_CYVTHUMB}) EXPECT_EQ(GetSystemMetrics(m), 12) << m;
  NONCLIENTMETRICS back;
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof back, &back, 0);
  EXPECT_EQ(back.iScrollWidth, 20);
  EXPECT_EQ(back.iScrollHeight, 12);
  ncm.iScrollWidth = 0;  // refused, nothing changes
  EXPECT_FALSE(SystemParametersInfo(SPI_SETNONCLIENTMETRICS, sizeof ncm, &ncm, 0));
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 20);
}

TEST_F(WinTest, TheNonClientFontsAreKeptUntilANewScreen) {
  HWND top = MakeTop(0, 0, 10, 10);
  NONCLIENTMETRICS ncm;
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
  EXPECT_EQ(ncm.lfMenuFont.lfHeight, -11);
  ncm.lfMenuFont.lfHeight = -17;
  ncm.lfStatusFont.lfWeight = FW_BOLD;
  Log().Clear();
  ASSERT_TRUE(SystemParametersInfo(SPI_SETNONCLIENTMETRICS, sizeof ncm, &ncm, SPIF_SENDCHANGE));
  ASSERT_EQ(Log().Count(top, WM_SETTINGCHANGE), 1);
  EXPECT_EQ(Log().Of(WM_SETTINGCHANGE)[0].wParam, SPI_SETNONCLIENTMETRICS);
  NONCLIENTMETRICS back;
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof back, &back, 0);
  EXPECT_EQ(back.lfMenuFont.lfHeight, -17);
  EXPECT_EQ(back.lfStatusFont.lfWeight, FW_BOLD);
  EXPECT_EQ(back.lfCaptionFont.lfWeight, FW_BOLD);
  EXPECT_EQ(back.lfMessageFont.lfHeight, -11);
  InitScreen(640, 480);
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof back, &back, 0);
  EXPECT_EQ(back.lfMenuFont.lfHeight, -11);
  EXPECT_EQ(back.lfStatusFont.lfWeight, FW_NORMAL);
}

TEST_F(WinTest, ClipboardText) {
  HWND h = MakeTop(0, 0, 10, 10);
  EXPECT_FALSE(SetClipboardText("x"));  // not open
  ASSERT_TRUE(OpenClipboard(h));
  EXPECT_FALSE(OpenClipboard(h));
  EmptyClipboard();
  EXPECT_TRUE(SetClipboardText("Grüße"));
  UINT fmt = RegisterClipboardFormat("Brelvox Rows");
  EXPECT_EQ(fmt, RegisterClipboardFormat("brelvox rows"));
  EXPECT_TRUE(SetClipboardBytes(fmt, std::string("\0\1", 2)));
  CloseClipboard();
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_EQ(GetClipboardText(), "Grüße");
  EXPECT_EQ(GetClipboardBytes(fmt), std::string("\0\1", 2));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
}

// A cursor registered as pixels (as the bar suite's drag cursors are) loads by name with its
// picture: opaque pixels are the cursor, the rest shows through.
TEST_F(WinTest, CursorsFromPixelResources) {
  RegisterPixelResource(TResourceKind::Cursor, TResourceKey::FromName("TestDragCursor"), 2, 2,
                        {0xFF000000u, 0x00000000u, 0xFFFFFFFFu, 0x00000000u});
  HCURSOR c = LoadCursor(nullptr, "TESTDRAGCURSOR");
  ASSERT_NE(c, nullptr);
  ICONINFO info;
  ASSERT_TRUE(GetIconInfo(c, &info));
  ASSERT_NE(info.hbmColor, nullptr);
  EXPECT_EQ(GetBitmapSurface(info.hbmColor)->GetPixel32(0, 1) & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_EQ(GetBitmapSurface(info.hbmMask)->GetPixel32(0, 0) & 0xFFFFFFu, 0u);
  EXPECT_EQ(GetBitmapSurface(info.hbmMask)->GetPixel32(1, 0) & 0xFFFFFFu, 0xFFFFFFu);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  EXPECT_EQ(LoadCursor(nullptr, "NoSuchCursor"), nullptr);
  UnregisterResource(TResourceKind::Cursor, TResourceKey::FromName("TestDragCursor"));
}

TEST_F(WinTest, CursorsAndCaret) {
  HWND h = MakeTop(10, 10, 200, 200, WS_POPUP | WS_VISIBLE);
  Pump();
  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  EXPECT_EQ(arrow, LoadCursor(nullptr, IDC_ARROW));
  EXPECT_EQ(GetCursorSystemId(LoadCursor(nullptr, IDC_HAND)), IDC_HAND);
  EXPECT_EQ(LoadCursor(nullptr, 2100), nullptr);  // not registered by the program
  InjectMouseMove(50, 50);
  Pump();
  EXPECT_EQ(GetCursor(), arrow);  // the class cursor through WM_SETCURSOR
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p, (POINT{50, 50}));
  ASSERT_TRUE(CreateCaret(h, nullptr, 2, 10));
  SetCaretPos(5, 5);
  uint32_t before = ScreenPixel(16, 16);
  ShowCaret(h);
  EXPECT_NE(ScreenPixel(16, 16), before);  // drawn inverted
  FClock.Advance(GetCaretBlinkTime() + 1);
  Pump();
  WaitMessageTimeout(0);  // blinking happens while waiting
  EXPECT_EQ(ScreenPixel(16, 16), before);
  DestroyCaret();
  EXPECT_FALSE(ShowCaret(h));
}

// A window above the caret's own (a message box, a hint) keeps its pixels whatever the caret's
// blinking does underneath, whether the caret was showing when it came or not.
TEST_F(WinTest, TheCaretNeverShowsThroughAWindowAboveItsOwn) {
  HWND h = MakeTop(10, 10, 200, 200, WS_POPUP | WS_VISIBLE);
  Pump();
  ASSERT_TRUE(CreateCaret(h, nullptr, 2, 10));
  SetCaretPos(5, 5);
  ShowCaret(h);
  for (bool CaretOnWhenCovered : {true, false}) {
    SCOPED_TRACE(CaretOnWhenCovered ? "covered while on" : "covered while off");
    const bool On = ScreenPixel(16, 16) != ScreenPixel(40, 40);
    if (On != CaretOnWhenCovered) {
      FClock.Advance(GetCaretBlinkTime() + 1);
      WaitMessageTimeout(0);
    }
    // The caret lies under the cover's caption.
    HWND cover = MakeTop(0, 8, 80, 60, WS_OVERLAPPEDWINDOW | WS_VISIBLE, WS_EX_TOPMOST);
    Pump();
    std::vector<uint32_t> Caption;
    for (int Y = 15; Y < 25; ++Y) Caption.push_back(ScreenPixel(16, Y));
    for (int Blink = 0; Blink < 4; ++Blink) {
      for (int Y = 15; Y < 25; ++Y)
        EXPECT_EQ(ScreenPixel(16, Y), Caption[size_t(Y - 15)]) << "blink " << Blink << " y " << Y;
      FClock.Advance(GetCaretBlinkTime() + 1);
      Pump();
      WaitMessageTimeout(0);
    }
    DestroyWindow(cover);
    Pump();
  }
  DestroyCaret();
}

TEST_F(WinTest, ExtremeCoordinatesAreClampedNotOverflowed) {
  HWND h = CreateWindowEx(0, kLogClass, "big", WS_POPUP | WS_VISIBLE, 0x7FFFFFF0, -0x7FFFFFF0, 0x7FFFFFFF, 0x7FFFFFFF,
                          nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(h);
  RECT r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r.left, 32767);
  EXPECT_EQ(r.top, -32768);
  EXPECT_EQ(r.right - r.left, 32767);
  SetWindowPos(h, nullptr, -0x7FFFFFFF, 5, -10, 0x7FFFFFFF, SWP_NOZORDER);
  GetWindowRect(h, &r);
  EXPECT_EQ(r, (RECT{-32768, 5, -32768, 5 + 32767}));
  Pump();  // painting such a window stays within the screen
  InjectMouseMove(100000, -5);
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p, (POINT{639, 0}));
}

TEST_F(WinTest, NcCalcSizeGetsTheFullRecordOnResize) {
  HWND w = MakeTop(10, 10, 200, 150);
  static RECT seen[3];
  static bool full = false;
  SetHandler(WM_NCCALCSIZE, [](HWND, UINT, WPARAM wp, LPARAM l, LRESULT*) {
    if (wp) {
      auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(l);
      for (int i = 0; i < 3; ++i) seen[i] = p->rgrc[i];
      full = p->lppos != nullptr;
    }
    return false;
  });
  SetWindowPos(w, nullptr, 20, 20, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_TRUE(full);
  EXPECT_EQ(seen[1], (RECT{10, 10, 210, 160}));
  EXPECT_EQ(seen[2], (RECT{14, 33, 206, 156}));
  RECT c;
  GetClientRect(w, &c);
  EXPECT_EQ(c, (RECT{0, 0, 292, 173}));
  // The keyboard asks for a context menu with Shift+F10 and the Apps key.
  ClearHandlers();
  SetFocus(w);
  Pump();
  Log().Clear();
  InjectKeyPress(VK_APPS);
  Pump();
  ASSERT_EQ(Log().Count(w, WM_CONTEXTMENU), 1);
  EXPECT_EQ(Log().Of(WM_CONTEXTMENU)[0].lParam, -1);
}

TEST_F(WinTest, ThrowingProceduresLeaveNoHalfMadeOrHalfDestroyedWindows) {
  SetHandler(WM_CREATE, [](HWND, UINT, WPARAM, LPARAM, LRESULT*) -> bool { throw std::runtime_error("create"); });
  Log().Clear();
  EXPECT_THROW(MakeTop(0, 0, 50, 50), std::runtime_error);
  ASSERT_EQ(Log().Of(WM_NCDESTROY).size(), 1u);
  EXPECT_FALSE(IsWindow(Log().Of(WM_NCDESTROY)[0].hwnd));
  ClearHandlers();
  HWND p = MakeTop(0, 0, 50, 50);
  HWND c = MakeChild(p, 0, 0, 5, 5);
  SetHandler(WM_DESTROY, [](HWND, UINT, WPARAM, LPARAM, LRESULT*) -> bool { throw std::runtime_error("destroy"); });
  EXPECT_THROW(DestroyWindow(p), std::runtime_error);
  EXPECT_FALSE(IsWindow(p));
  EXPECT_FALSE(IsWindow(c));
  EXPECT_EQ(GetActiveWindow(), nullptr);
  // Shutting down with such a procedure around still works.
  MakeTop(0, 0, 50, 50);
}
