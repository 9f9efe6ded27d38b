// Part 0 of the rebar and the status bar: the control's own background, drawn as a plain fill
// in the theme's face colour and answered as that fill colour; other classes have no part 0.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/controls/SettingsScope.h"
#include "platform/controls/ThemeParts.h"
#include "platform/controls/UxTheme.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/Primitives.h"

using namespace UxTheme;

namespace {

class ThemeControlBackgroundTest : public ::testing::Test {
protected:
  void SetUp() override {
    FScope = std::make_unique<TFreshSettingsScope>(std::string(BX_TEST_OUTPUT_DIR) + "/controls/theme-background-config");
  }
  void TearDown() override { FScope.reset(); }
  std::unique_ptr<TFreshSettingsScope> FScope;
};

TEST_F(ThemeControlBackgroundTest, RebarAndStatusDrawTheirOwnBackgroundAsPartZero) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateBitmap(20, 12, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bmp);
  for (const char* cls : {"Rebar", "Status"}) {
    SCOPED_TRACE(cls);
    HTHEME t = OpenThemeData(nullptr, cls);
    ASSERT_NE(t, 0u);
    RECT all{0, 0, 20, 12};
    DC_FillSolidRect(dc, all, RGB(1, 2, 3));
    COLORREF fill = 0;
    ASSERT_EQ(GetThemeColor(t, 0, 0, TMT_FILLCOLOR, &fill), S_OK);
    RECT r{2, 2, 18, 10};
    ASSERT_EQ(DrawThemeBackground(t, dc, 0, 0, &r, nullptr), S_OK);
    // The whole rectangle in the fill colour, nothing drawn round it.
    for (POINT p : {POINT{2, 2}, POINT{17, 9}, POINT{10, 6}}) EXPECT_EQ(GetPixel(dc, p.x, p.y), fill) << p.x << "," << p.y;
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(dc, 18, 10), RGB(1, 2, 3));
    CloseThemeData(t);
  }
  // Another class keeps no part 0.
  HTHEME toolbar = OpenThemeData(nullptr, "ToolBar");
  RECT r{0, 0, 10, 10};
  EXPECT_NE(DrawThemeBackground(toolbar, dc, 0, 0, &r, nullptr), S_OK);
  CloseThemeData(toolbar);
  // Without visual styles nothing is drawn.
  SetVisualStylesEnabledForSession(false);
  if (HTHEME off = OpenThemeData(nullptr, "Rebar")) {
    EXPECT_NE(DrawThemeBackground(off, dc, 0, 0, &r, nullptr), S_OK);
    CloseThemeData(off);
  }
  SetVisualStylesEnabledForSession(true);
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
}

}  // namespace
