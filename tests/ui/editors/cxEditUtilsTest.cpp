// The editors' drawing routines: arrow sizes and pixels, caption clean-up, text-flag conversions,
// centring, frame sides and the hot-track colour by system version.

#include <gtest/gtest.h>

#include "platform/gdi/Text.h"
#include "platform/win/Windows.h"
#include "ui/editors/cxEditPaintUtils.h"
#include "ui/editors/cxEditTextUtils.h"
#include "ui/editors/cxEditUtils.h"
#include "ui/foundation/ControlsTestUtil.h"

namespace {

class EditUtilsTest : public cxtest::ControlsTest {
protected:
  void SetUp() override {
    cxtest::ControlsTest::SetUp();
    FBitmap.SetWidth(40);
    FBitmap.SetHeight(30);
    FBitmap.Canvas()->Brush()->SetColor(clWhite);
    FBitmap.Canvas()->FillRect(TRect{0, 0, 40, 30});
    FCanvas = std::make_unique<TcxCanvas>(FBitmap.Canvas());
  }
  void TearDown() override {
    FCanvas.reset();
    cxFinalizeEditUtils();
    cxFinalizeEditPaintUtils();
    cxtest::ControlsTest::TearDown();
  }
  // The bounding box of the pixels in AColor.
  TRect Painted(TColor AColor) {
    TRect R{1000, 1000, -1, -1};
    for (int Y = 0; Y < FBitmap.Height(); ++Y)
      for (int X = 0; X < FBitmap.Width(); ++X)
        if (FBitmap.Canvas()->Pixels(X, Y) == AColor) {
          R.left = std::min<int>(R.left, X);
          R.top = std::min<int>(R.top, Y);
          R.right = std::max<int>(R.right, X + 1);
          R.bottom = std::max<int>(R.bottom, Y + 1);
        }
    return R;
  }
  int Count(TColor AColor) {
    int N = 0;
    for (int Y = 0; Y < FBitmap.Height(); ++Y)
      for (int X = 0; X < FBitmap.Width(); ++X) N += FBitmap.Canvas()->Pixels(X, Y) == AColor;
    return N;
  }
  TBitmap FBitmap;
  std::unique_ptr<TcxCanvas> FCanvas;
};

TEST(EditUtils, CalcArrowSize) {
  struct {
    TSize Available;
    TcxArrowDirection Direction;
    TSize Expected;
  } Cases[] = {{{10, 20}, adDown, {5, 3}}, {{10, 20}, adRight, {3, 5}}, {{20, 10}, adUp, {5, 3}},
               {{7, 7}, adLeft, {2, 3}},    {{12, 12}, adDown, {5, 3}}, {{16, 30}, adUp, {7, 4}}};
  for (const auto& C : Cases) {
    const TSize S = CalcArrowSize(C.Available, C.Direction);
    EXPECT_EQ(S.cx, C.Expected.cx) << C.Available.cx << "x" << C.Available.cy << " " << int(C.Direction);
    EXPECT_EQ(S.cy, C.Expected.cy) << C.Available.cx << "x" << C.Available.cy << " " << int(C.Direction);
  }
}

TEST(EditUtils, StripHotKeyPrefixes) {
  const std::pair<const char*, const char*> Cases[] = {
      {"&File", "File"}, {"A && B", "A & B"}, {"Save&", "Save_"}, {"&&", "&"}, {"", ""}, {"&", "_"},
      {"a&b&&c&", "ab&c_"}, {"&\xC3\xA4rger", "\xC3\xA4rger"}};
  for (const auto& [In, Out] : Cases) EXPECT_EQ(StripHotKeyPrefixes(In), Out) << In;
}

TEST(EditUtils, TextFlagConversionsCarryTheirPairsOnly) {
  const std::pair<Integer, UINT> Pairs[] = {{1, DT_VCENTER},       {2, DT_RIGHT},        {16, DT_SINGLELINE},
                                            {32, DT_WORDBREAK},    {512, DT_EXPANDTABS}, {256, DT_CALCRECT}};
  for (const auto& [TextOut, Draw] : Pairs) {
    EXPECT_EQ(TextOutFormatToDrawTextFormat(TextOut), Draw) << TextOut;
    EXPECT_EQ(DrawTextFormatToTextOutFormat(Draw), TextOut) << TextOut;
  }
  EXPECT_EQ(TextOutFormatToDrawTextFormat(1 | 16 | 512), DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS);
  // Flags outside the table are dropped both ways.
  EXPECT_EQ(TextOutFormatToDrawTextFormat(4 | 8 | 64 | 128 | 1024 | 2048), 0u);
  EXPECT_EQ(DrawTextFormatToTextOutFormat(DT_CENTER | DT_BOTTOM | DT_NOPREFIX | DT_END_ELLIPSIS), 0);
  // The canvas's text flags to the text rows' flags.
  EXPECT_EQ(CanvasTextFlagsToTextRowFlags(cxAlignLeft | cxAlignTop), 0);
  EXPECT_EQ(CanvasTextFlagsToTextRowFlags(cxAlignHCenter | cxAlignVCenter), cxtlHCenter | cxtlVCenter);
  EXPECT_EQ(CanvasTextFlagsToTextRowFlags(cxAlignRight | cxAlignBottom), cxtlRight | cxtlBottom);
  EXPECT_EQ(CanvasTextFlagsToTextRowFlags(cxSingleLine | cxWordBreak | cxShowEndEllipsis),
            cxtlSingleLine | cxtlWordBreak | cxtlEndEllipsis);
}

TEST(EditUtils, CenterSizeInRect) {
  struct {
    TRect R;
    TSize Size;
    bool Pressed;
    TPoint Expected;
  } Cases[] = {{{0, 0, 10, 10}, {4, 4}, false, {3, 3}},  {{0, 0, 10, 10}, {4, 4}, true, {4, 4}},
               {{0, 0, 11, 9}, {4, 4}, false, {3, 2}},   {{0, 0, 5, 5}, {4, 4}, true, {1, 1}},
               {{0, 0, 4, 4}, {4, 4}, true, {0, 0}},     {{0, 0, 3, 3}, {4, 4}, false, {0, 0}},
               {{10, 20, 30, 24}, {6, 4}, true, {18, 20}}};
  for (const auto& C : Cases) {
    const TPoint P = CenterSizeInRect(C.R, C.Size, C.Pressed);
    EXPECT_EQ(P.x, C.Expected.x) << C.R.right << " " << C.Pressed;
    EXPECT_EQ(P.y, C.Expected.y) << C.R.right << " " << C.Pressed;
  }
}

TEST_F(EditUtilsTest, ArrowsHaveTheirSizeInPixels) {
  DrawArrow(*FCanvas, 4, TRect{0, 0, 20, 20}, clRed, false, 0, adUp);
  EXPECT_EQ(Painted(clRed), (TRect{6, 8, 13, 12}));
  EXPECT_EQ(Count(clRed), 1 + 3 + 5 + 7);
  EXPECT_EQ(FBitmap.Canvas()->Pixels(9, 8), clRed);  // the apex on top
  EXPECT_EQ(FBitmap.Canvas()->Pixels(8, 8), clWhite);
  // Pressed, and two arrows to the right: 8 across, 7 high, one pixel right and down.
  DrawArrow(*FCanvas, 4, TRect{20, 0, 40, 20}, clBlue, true, 1, adRight);
  EXPECT_EQ(Painted(clBlue), (TRect{27, 7, 35, 14}));
  EXPECT_EQ(Count(clBlue), 2 * 16);
  EXPECT_EQ(FBitmap.Canvas()->Pixels(30, 10), clBlue);  // the first arrow's tip
  EXPECT_EQ(FBitmap.Canvas()->Pixels(30, 9), clWhite);
}

TEST_F(EditUtilsTest, RectSidesMoveTheDrawnSidesIn) {
  TRect R{2, 2, 12, 10};
  DrawRectSides(*FCanvas, R, TcxBorders{bLeft, bBottom}, clRed);
  EXPECT_EQ(R, (TRect{3, 2, 12, 9}));
  EXPECT_EQ(Count(clRed), 8 + 10 - 1);
  EXPECT_EQ(FBitmap.Canvas()->Pixels(2, 2), clRed);
  EXPECT_EQ(FBitmap.Canvas()->Pixels(11, 9), clRed);
  EXPECT_EQ(FBitmap.Canvas()->Pixels(11, 2), clWhite);
  // The plain polyline includes its last point too.
  const TPoint Points[] = {{20, 20}, {25, 20}, {25, 24}};
  DrawOrthogonalPolyline(*FCanvas, Points, 2, false, clBlue);
  EXPECT_EQ(Count(clBlue), 6 + 4);
  EXPECT_EQ(FBitmap.Canvas()->Pixels(25, 24), clBlue);
}

TEST_F(EditUtilsTest, HotLightColourFollowsTheSystemVersion) {
  struct {
    DWORD Platform, Major, Minor;
    TColor Expected;
  } Cases[] = {{VER_PLATFORM_WIN32_NT, 5, 1, clHotLight},      {VER_PLATFORM_WIN32_NT, 5, 0, clHotLight},
               {VER_PLATFORM_WIN32_NT, 6, 0, clBlue},          {VER_PLATFORM_WIN32_NT, 4, 0, clBlue},
               {VER_PLATFORM_WIN32_WINDOWS, 4, 10, clHotLight}, {VER_PLATFORM_WIN32_WINDOWS, 4, 0, clBlue}};
  for (const auto& C : Cases) {
    SetReportedVersion(C.Platform, C.Major, C.Minor);
    cxFinalizeEditUtils();
    EXPECT_EQ(GetHotLightColor(), C.Expected) << C.Platform << " " << C.Major << "." << C.Minor;
  }
  // Asked once: a later change of the version does not reach it.
  SetReportedVersion(VER_PLATFORM_WIN32_NT, 5, 1);
  EXPECT_EQ(GetHotLightColor(), clBlue);
}

}  // namespace
