// The scroll bar calls with SB_CTL talk to the scroll bar control window with its messages.

#include "WinTestUtil.h"

#include <vector>

namespace {

constexpr UINT kSetPos = 0x00E0, kGetPos = 0x00E1, kSetRange = 0x00E2, kGetRange = 0x00E3, kEnableArrows = 0x00E4,
               kSetRangeRedraw = 0x00E6, kSetScrollInfo = 0x00E9, kGetScrollInfo = 0x00EA, kGetScrollBarInfo = 0x00EB;

// A stand-in for the scroll bar control: keeps its state and records the scroll bar messages
// it gets (with the record it was handed, where there is one).
struct TFakeBar {
  int min = 0, max = 0, pos = 0, arrows = -1;
  UINT page = 0;
  struct Call {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    SCROLLINFO info;
  };
  std::vector<Call> calls;
} gBar;

LRESULT FakeBarProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m < kSetPos || m > kGetScrollBarInfo) return DefWindowProc(h, m, w, l);
  TFakeBar::Call call{m, w, l, {}};
  if (m == kSetScrollInfo && l) call.info = *reinterpret_cast<const SCROLLINFO*>(l);
  gBar.calls.push_back(call);
  switch (m) {
    case kSetScrollInfo: {
      const auto& si = *reinterpret_cast<const SCROLLINFO*>(l);
      if (si.fMask & SIF_RANGE) gBar.min = si.nMin, gBar.max = si.nMax;
      if (si.fMask & SIF_PAGE) gBar.page = si.nPage;
      if (si.fMask & SIF_POS) gBar.pos = si.nPos;
      return gBar.pos;
    }
    case kGetScrollInfo: {
      auto& si = *reinterpret_cast<SCROLLINFO*>(l);
      if (si.fMask & SIF_RANGE) si.nMin = gBar.min, si.nMax = gBar.max;
      if (si.fMask & SIF_PAGE) si.nPage = gBar.page;
      if (si.fMask & SIF_POS) si.nPos = gBar.pos;
      return TRUE;
    }
    case kSetPos: {
      const int old = gBar.pos;
      gBar.pos = int(w);
      return old;
    }
    case kGetPos: return gBar.pos;
    case kSetRange:
    case kSetRangeRedraw: gBar.min = int(w), gBar.max = int(l); return 0;
    case kGetRange:
      *reinterpret_cast<int*>(w) = gBar.min;
      *reinterpret_cast<int*>(l) = gBar.max;
      return 0;
    case kEnableArrows: gBar.arrows = int(w); return TRUE;
    case kGetScrollBarInfo: reinterpret_cast<SCROLLBARINFO*>(l)->rcScrollBar = RECT{1, 2, 3, 4}; return TRUE;
  }
  return 0;
}

class ScrollBarControlCalls : public WinTest {
protected:
  void SetUp() override {
    WinTest::SetUp();
    gBar = TFakeBar{};
    WNDCLASS wc;
    wc.lpfnWndProc = FakeBarProc;
    wc.lpszClassName = "TestFakeScrollBar";
    ASSERT_NE(RegisterClass(&wc), 0);
    FParent = MakeTop(10, 10, 300, 200);
    FBar = CreateWindowEx(0, "TestFakeScrollBar", "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 17, FParent, nullptr,
                          nullptr, nullptr);
    ASSERT_TRUE(FBar);
  }
  const TFakeBar::Call& Last() const { return gBar.calls.back(); }

  HWND FParent = nullptr, FBar = nullptr;
};

}  // namespace

TEST_F(ScrollBarControlCalls, EachCallSendsItsMessageAndReturnsTheAnswer) {
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  si.nMin = 5;
  si.nMax = 120;
  si.nPage = 10;
  si.nPos = 40;
  EXPECT_EQ(SetScrollInfo(FBar, SB_CTL, &si, TRUE), 40);
  ASSERT_EQ(gBar.calls.size(), 1u);
  EXPECT_EQ(Last().msg, kSetScrollInfo);
  EXPECT_EQ(Last().wParam, WPARAM(TRUE));  // the redraw flag
  EXPECT_EQ(Last().lParam, reinterpret_cast<LPARAM>(&si));
  EXPECT_EQ(Last().info.nMax, 120);
  SetScrollInfo(FBar, SB_CTL, &si, FALSE);
  EXPECT_EQ(Last().wParam, WPARAM(FALSE));

  SCROLLINFO got;
  got.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
  EXPECT_TRUE(GetScrollInfo(FBar, SB_CTL, &got));
  EXPECT_EQ(Last().msg, kGetScrollInfo);
  EXPECT_EQ(Last().lParam, reinterpret_cast<LPARAM>(&got));
  EXPECT_EQ(got.nMin, 5);
  EXPECT_EQ(got.nMax, 120);
  EXPECT_EQ(got.nPage, 10u);
  EXPECT_EQ(got.nPos, 40);

  EXPECT_EQ(SetScrollPos(FBar, SB_CTL, 60, TRUE), 40);  // the old position
  EXPECT_EQ(Last().msg, kSetPos);
  EXPECT_EQ(Last().wParam, WPARAM(60));
  EXPECT_EQ(Last().lParam, LPARAM(TRUE));
  EXPECT_EQ(GetScrollPos(FBar, SB_CTL), 60);
  EXPECT_EQ(Last().msg, kGetPos);

  EXPECT_TRUE(SetScrollRange(FBar, SB_CTL, -3, 30, FALSE));
  EXPECT_EQ(Last().msg, kSetRange);
  EXPECT_EQ(Last().wParam, WPARAM(-3));
  EXPECT_EQ(Last().lParam, LPARAM(30));
  EXPECT_TRUE(SetScrollRange(FBar, SB_CTL, 0, 50, TRUE));
  EXPECT_EQ(Last().msg, kSetRangeRedraw);
  int lo = -1, hi = -1;
  EXPECT_TRUE(GetScrollRange(FBar, SB_CTL, &lo, &hi));
  EXPECT_EQ(Last().msg, kGetRange);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 50);
  EXPECT_TRUE(GetScrollRange(FBar, SB_CTL, nullptr, &hi));  // an answer nobody asked for is dropped

  EXPECT_TRUE(EnableScrollBar(FBar, SB_CTL, ESB_DISABLE_LTUP));
  EXPECT_EQ(Last().msg, kEnableArrows);
  EXPECT_EQ(gBar.arrows, int(ESB_DISABLE_LTUP));

  SCROLLBARINFO sbi;
  EXPECT_TRUE(GetScrollBarInfo(FBar, OBJID_CLIENT, &sbi));
  EXPECT_EQ(Last().msg, kGetScrollBarInfo);
  EXPECT_EQ(sbi.rcScrollBar.right, 3);

  // None of it touched the window's own (frame) scroll bars.
  EXPECT_EQ(GetWindowLongPtr(FBar, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
  SCROLLINFO own;
  own.fMask = SIF_POS;
  own.nPos = -1;
  EXPECT_TRUE(GetScrollInfo(FBar, SB_HORZ, &own));
  EXPECT_EQ(own.nPos, 0);
}

TEST_F(ScrollBarControlCalls, ShowScrollBarShowsTheControlWindow) {
  EXPECT_TRUE(ShowScrollBar(FBar, SB_CTL, FALSE));
  EXPECT_FALSE(IsWindowVisible(FBar));
  EXPECT_TRUE(ShowScrollBar(FBar, SB_CTL, TRUE));
  EXPECT_TRUE(IsWindowVisible(FBar));
  EXPECT_EQ(GetWindowLongPtr(FBar, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
}

TEST_F(ScrollBarControlCalls, WindowsThatDoNotAnswerAndStaleHandlesFailQuietly) {
  HWND plain = MakeChild(FParent, 0, 100, 50, 20);
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  EXPECT_FALSE(GetScrollInfo(plain, SB_CTL, &si));
  EXPECT_EQ(GetScrollPos(plain, SB_CTL), 0);
  EXPECT_FALSE(GetScrollBarInfo(plain, OBJID_CLIENT, nullptr));
  DestroyWindow(FBar);
  gBar.calls.clear();
  EXPECT_EQ(SetScrollInfo(FBar, SB_CTL, &si, TRUE), 0);
  EXPECT_FALSE(GetScrollInfo(FBar, SB_CTL, &si));
  EXPECT_EQ(SetScrollPos(FBar, SB_CTL, 3, TRUE), 0);
  EXPECT_FALSE(SetScrollRange(FBar, SB_CTL, 0, 9, TRUE));
  EXPECT_FALSE(EnableScrollBar(FBar, SB_CTL, ESB_DISABLE_BOTH));
  EXPECT_FALSE(ShowScrollBar(FBar, SB_CTL, TRUE));
  EXPECT_TRUE(gBar.calls.empty());
}
