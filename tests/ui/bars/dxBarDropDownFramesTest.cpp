// The drop-down frame routines: the band height, the corner a drop-down takes against its
// owner, the hit rectangles of the size grip and the close button in each corner (none without
// a band), the frame colour flat and 3-D, the grip pointing into its corner, and a reference
// image of the four corners flat and 3-D.

#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"
#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarDropDownFrames.h"

using namespace bartest;

namespace {

// A drop-down window whose non-client area is the one-pixel frame plus the band and its line
// at the top (corners 0, 1) or bottom (2, 3); its frame is painted by PaintDropDownFrame.
struct TFrameProbe {
  int Corner = 3;
  bool Flat = false;
  bool HasBand = true;
  bool Hot = false, Down = false;
  TRect Grip{}, Close{};
};
std::vector<TFrameProbe> GFrameProbes;

LRESULT DropDownFrameProbeProc(HWND H, UINT M, WPARAM W, LPARAM L) {
  const LONG_PTR index = GetWindowLongPtr(H, GWLP_USERDATA);
  TFrameProbe* probe = index > 0 && size_t(index) <= GFrameProbes.size() ? &GFrameProbes[size_t(index - 1)] : nullptr;
  switch (M) {
    case WM_NCCALCSIZE:
      if (probe) {
        DefWindowProc(H, M, W, L);  // the scroll bars
        auto* r = reinterpret_cast<RECT*>(L);
        const int band = probe->HasBand ? DropDownBandHeight() + 1 : 0;
        r->left += 1;
        r->right -= 1;
        r->top += 1 + (probe->Corner < 2 ? band : 0);
        r->bottom -= 1 + (probe->Corner >= 2 ? band : 0);
        return 0;
      }
      break;
    case WM_NCPAINT:
      if (probe) {
        PaintDropDownFrame(H, probe->HasBand, probe->Flat, probe->Corner, probe->Grip, probe->Close, probe->Hot,
                           probe->Down);
        return 0;
      }
      break;
    case WM_ERASEBKGND: {
      RECT c;
      GetClientRect(H, &c);
      FillRect(reinterpret_cast<HDC>(W), &c, GetSysColorBrush(COLOR_WINDOW));
      return 1;
    }
  }
  return DefWindowProc(H, M, W, L);
}

class DropDownFramesTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    GFrameProbes.clear();
    WNDCLASS c{};
    c.lpfnWndProc = &DropDownFrameProbeProc;
    c.lpszClassName = "BarDropDownFrameProbe";
    RegisterClass(&c);
  }
  void TearDown() override {
    for (HWND h : FProbeWindows)
      if (IsWindow(h)) DestroyWindow(h);
    GFrameProbes.clear();
    BarsTest::TearDown();
  }
  // A shown probe window; the probe settings are kept in GFrameProbes (reserve first).
  HWND MakeProbe(const TFrameProbe& AProbe, int X, int Y, int W = 120, int H = 80, DWORD AStyle = 0) {
    GFrameProbes.push_back(AProbe);
    HWND h = CreateWindowEx(WS_EX_TOOLWINDOW, "BarDropDownFrameProbe", "", WS_POPUP | AStyle, X, Y, W, H, nullptr,
                            nullptr, nullptr, nullptr);
    SetWindowLongPtr(h, GWLP_USERDATA, LONG_PTR(GFrameProbes.size()));
    SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    FProbeWindows.push_back(h);
    Pump();
    return h;
  }
  static uint32_t Px(COLORREF C) { return uint32_t(GetRValue(C)) << 16 | uint32_t(GetGValue(C)) << 8 | GetBValue(C); }
  std::vector<HWND> FProbeWindows;
};

}  // namespace

// The band is a scroll bar high plus 3 with these metrics; the corner follows where the
// drop-down lies against its owner.
TEST_F(DropDownFramesTest, BandHeightAndTheCornerAgainstTheOwner) {
  ASSERT_EQ(GetSystemMetrics(SM_CYHSCROLL), 16);
  ASSERT_EQ(GetSystemMetrics(SM_CYSIZE), 18);
  EXPECT_EQ(DropDownBandHeight(), 19);
  const TRect owner{100, 100, 200, 120};
  const struct {
    const char* What;
    TRect DropDown;
    int Corner;
  } cases[] = {
      {"below, to the right", {100, 120, 260, 220}, 3},
      {"below, ending left of the owner", {0, 120, 100, 220}, 2},
      {"above, to the right", {100, 0, 260, 100}, 1},
      {"above, ending left of the owner", {0, 0, 100, 100}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(GripCorner(owner, c.DropDown), c.Corner) << c.What;
}

// The hit rectangles in client coordinates: the grip square grown by 2 within the band on the
// corner's side, the close button's square at the band's other end; none without a band. The
// frame is in the button shadow when flat, the window frame colour in 3-D, and the band is
// parted from the list by a line in the frame's colour.
TEST_F(DropDownFramesTest, HitRectanglesAndFrameInEachCorner) {
  const int band = DropDownBandHeight();
  const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
  const int size = GetSystemMetrics(SM_CXSIZE);
  GFrameProbes.reserve(16);
  for (int corner = 0; corner < 4; ++corner)
    for (bool flat : {false, true}) {
      SCOPED_TRACE(std::to_string(corner) + (flat ? " flat" : " 3-D"));
      TFrameProbe p;
      p.Corner = corner;
      p.Flat = flat;
      HWND h = MakeProbe(p, 40, 40);
      const TFrameProbe& got = GFrameProbes.back();
      const bool top = corner < 2, left = corner == 0 || corner == 2;
      // Client origin in window coordinates: (1, 1) or (1, band + 2).
      const int oy = top ? band + 2 : 1;
      // The band in window coordinates.
      const int bandTop = top ? 1 : 80 - 1 - band, bandBottom = bandTop + band;
      const int gl = left ? 1 : 120 - 1 - cx, gt = top ? 1 : 80 - 1 - cy;
      const TRect grip{std::max(1, gl - 2) - 1, std::max(bandTop, gt - 2) - oy, std::min(119, gl + cx + 2) - 1,
                       std::min(bandBottom, gt + cy + 2) - oy};
      EXPECT_EQ(got.Grip, grip);
      // The close button: a square of SM_CXSIZE - 1 at the other end.
      EXPECT_EQ(got.Close.right - got.Close.left, size - 1);
      EXPECT_EQ(got.Close.bottom - got.Close.top, size - 1);
      if (left) EXPECT_EQ(got.Close.right, 119 - 1 - 1);
      else EXPECT_EQ(got.Close.left, 1 - 1);
      EXPECT_GE(got.Close.top, bandTop - oy);
      EXPECT_LE(got.Close.bottom, bandBottom - oy);
      // Pixels: the frame and the line between band and list.
      RECT wr;
      GetWindowRect(h, &wr);
      const COLORREF frame = GetSysColor(flat ? COLOR_BTNSHADOW : COLOR_WINDOWFRAME);
      EXPECT_EQ(ScreenPixel(wr.left, wr.top), Px(frame));
      EXPECT_EQ(ScreenPixel(wr.right - 1, wr.bottom - 1), Px(frame));
      EXPECT_EQ(ScreenPixel(wr.left + 60, wr.top + (top ? bandBottom : bandTop - 1)), Px(frame));
      // The grip's lines lie in the half of its square towards the corner.
      int towards = 0, away = 0;
      const COLORREF face = GetSysColor(COLOR_BTNFACE);
      for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) {
          if (ScreenPixel(wr.left + gl + x, wr.top + gt + y) == Px(face)) continue;
          const int fromCornerX = left ? x : cx - 1 - x, fromCornerY = top ? y : cy - 1 - y;
          (fromCornerX + fromCornerY < cx ? towards : away) += 1;
        }
      EXPECT_GT(towards, 0);
      EXPECT_EQ(away, 0);
      DestroyWindow(h);
    }
  // Without a band: no hit rectangles.
  TFrameProbe bare;
  bare.HasBand = false;
  MakeProbe(bare, 40, 40);
  EXPECT_EQ(GFrameProbes.back().Grip, TRect{});
  EXPECT_EQ(GFrameProbes.back().Close, TRect{});
}

// Both scroll bars above a bottom band: the square between them is in the button face.
TEST_F(DropDownFramesTest, TheSquareBetweenTheScrollBarsAboveABottomBand) {
  TFrameProbe p;
  p.Corner = 3;
  HWND h = MakeProbe(p, 40, 40, 120, 100, WS_HSCROLL | WS_VSCROLL);
  RECT wr;
  GetWindowRect(h, &wr);
  const int band = DropDownBandHeight();
  const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
  const int bottom = 100 - 1 - band - 1;
  EXPECT_EQ(ScreenPixel(wr.left + 120 - 1 - cx, wr.top + bottom - cy), Px(GetSysColor(COLOR_BTNFACE)));
  EXPECT_EQ(ScreenPixel(wr.left + 120 - 2, wr.top + bottom - 1), Px(GetSysColor(COLOR_BTNFACE)));
}

// The four corners, 3-D then flat, the close button hot in the 3-D corner 1 and pressed in
// corner 2.
TEST_F(DropDownFramesTest, ReferenceImageFourCornersFlatAnd3D) {
  GFrameProbes.reserve(8);
  TBarsSheet sheet(120, 80);
  for (bool flat : {false, true})
    for (int corner = 0; corner < 4; ++corner) {
      TFrameProbe p;
      p.Corner = corner;
      p.Flat = flat;
      p.Hot = !flat && (corner == 1 || corner == 2);
      p.Down = !flat && corner == 2;
      HWND h = MakeProbe(p, 40, 40);
      sheet.Snap(TPoint{40, 40});
      DestroyWindow(h);
      Pump();
    }
  sheet.ExpectMatches("dxBarDropDownFrames");
}

// The text wrappers count characters, not bytes: a part of a text with accented letters is
// measured and drawn alike, and a count past the end (or -1) takes the whole text.
TEST_F(DropDownFramesTest, TheTextWrappersCountCharacters) {
  HDC dc = GetDC(nullptr);
  const String text = "Gr\xC3\xB6\xC3\x9F" "e";  // "Größe"
  const struct {
    int Count;
    const char* Part;
  } cases[] = {{3, "Gr\xC3\xB6"}, {4, "Gr\xC3\xB6\xC3\x9F"}, {-1, "Gr\xC3\xB6\xC3\x9F" "e"}, {99, "Gr\xC3\xB6\xC3\x9F" "e"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Count);
    SIZE expected{};
    ASSERT_TRUE(GetTextExtentPoint32(dc, c.Part, &expected));
    TSize size{};
    EXPECT_TRUE(TextExtentOf(dc, text, c.Count, size));
    EXPECT_EQ(size, (TSize{int(expected.cx), int(expected.cy)}));
    TRect r{0, 0, 0, 0};
    EXPECT_GT(DrawTextString(dc, text, c.Count, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX, r), 0);
    EXPECT_EQ(r.right - r.left, size.cx) << "drawn as wide as measured";
  }
  ReleaseDC(nullptr, dc);
}
