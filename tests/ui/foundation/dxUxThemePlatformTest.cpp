// The theme binding over the platform's visual-style provider: the binding's calls reach the
// provider and draw what the provider draws; the visual-styles switch shows through.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "LookAndFeelTestUtil.h"
#include "platform/controls/UxTheme.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Surface.h"
#include "platform/rtl/Files.h"
#include "ui/foundation/dxThemeConsts.h"
#include "ui/foundation/dxThemeManager.h"
#include "ui/foundation/dxUxTheme.h"
#include "ui/foundation/dxUxThemePlatform.h"

namespace {

class dxUxThemePlatformTest : public ::testing::Test {
protected:
  lftest::PlatformThemeScope FThemes{"theme-platform-config"};
};

}  // namespace

TEST_F(dxUxThemePlatformTest, BindingDrawsThroughTheProvider) {
  ASSERT_TRUE(ThemeLibraryPresent());
  ASSERT_TRUE(IsThemeActive());
  EXPECT_TRUE(AreThemesAvailable());
  HTHEME theme = OpenThemeData(nullptr, u"Button");
  ASSERT_NE(theme, 0u);

  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateBitmap(20, 12, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bmp);
  RECT r{0, 0, 20, 12};
  ASSERT_EQ(DrawThemeBackground(theme, dc, BP_PUSHBUTTON, PBS_HOT, r), S_OK);
  COLORREF fill = 0, border = 0;
  ASSERT_EQ(GetThemeColor(theme, BP_PUSHBUTTON, PBS_HOT, TMT_FILLCOLOR, fill), S_OK);
  ASSERT_EQ(GetThemeColor(theme, BP_PUSHBUTTON, PBS_HOT, TMT_BORDERCOLOR, border), S_OK);
  EXPECT_EQ(GetPixel(dc, 10, 6), fill);
  EXPECT_EQ(GetPixel(dc, 0, 0), border);
  RECT content;
  ASSERT_EQ(GetThemeBackgroundContentRect(theme, dc, BP_PUSHBUTTON, PBS_NORMAL, r, content), S_OK);
  EXPECT_EQ(content.left, 3);
  SIZE size;
  ASSERT_EQ(GetThemePartSize(theme, dc, BP_CHECKBOX, CBS_CHECKEDNORMAL, TS_TRUE, size), S_OK);
  EXPECT_EQ(size.cx, 13);
  EXPECT_TRUE(IsThemeBackgroundPartiallyTransparent(theme, BP_RADIOBUTTON, RBS_CHECKEDNORMAL));
  // UTF-16 text with a count of units: a surrogate pair is never cut in half.
  EXPECT_EQ(DrawThemeText(theme, dc, BP_PUSHBUTTON, PBS_NORMAL, std::u16string(u"a\U0001F600b"), 2, 0x25, 0, r), S_OK);
  std::u16string file, colour, sizeName;
  ASSERT_EQ(GetCurrentThemeName(file, colour, sizeName), S_OK);
  EXPECT_EQ(file, u"Brelvox");
  EXPECT_EQ(CloseThemeData(theme), S_OK);
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
}

TEST_F(dxUxThemePlatformTest, SwitchingVisualStylesOffShowsThrough) {
  ASSERT_NE(OpenCachedTheme(tokButton), 0u);
  UxTheme::SetVisualStylesEnabled(false);
  EXPECT_FALSE(dxThemeProvider().IsThemeActive());
  EXPECT_EQ(dxThemeProvider().OpenThemeData(nullptr, u"Button"), 0u);
  UxTheme::SetVisualStylesEnabled(true);
  EXPECT_TRUE(dxThemeProvider().IsThemeActive());
}
