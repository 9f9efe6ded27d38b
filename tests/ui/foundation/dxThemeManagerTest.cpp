#include <gtest/gtest.h>

#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "ui/foundation/dxThemeFake.h"
#include "ui/foundation/dxThemeManager.h"

namespace {
struct ThemeCounter {
  int Calls = 0;
  void Changed() { ++Calls; }
};
}  // namespace

TEST(dxTheme, WithoutTheLibraryNothingIsCalled) {
  dxSetThemeProvider(nullptr);
  EXPECT_FALSE(ThemeLibraryPresent());
  EXPECT_FALSE(ThemesEnabled());
  EXPECT_FALSE(AreThemesAvailable());
  EXPECT_FALSE(IsThemeTypeAvailable(tokButton));
  EXPECT_EQ(OpenCachedTheme(tokButton), 0u);
  EXPECT_EQ(CloseCachedTheme(tokButton), 1);
  EXPECT_FALSE(IsStockXPTheme());
  EXPECT_FALSE(dxThemeChangedReceiverExists());
  RECT r{0, 0, 5, 5};
  EXPECT_EQ(DrawThemeBackground(1, nullptr, 1, 1, r), E_FAIL);

  // An old system never loads the library, even when it is there.
  auto fake = std::make_shared<TdxRecordingThemeProvider>();
  fake->XPOrLater = false;
  dxSetThemeProvider(fake);
  EXPECT_FALSE(IsWindowsXPOrLater());
  EXPECT_FALSE(ThemeLibraryPresent());
  EXPECT_TRUE(fake->Log.empty());
  // A notificator made without the library is never called and goes away quietly.
  ThemeCounter counter;
  auto n = std::make_unique<TdxThemeChangedNotificator>();
  n->OnThemeChanged = Event<void()>(&counter, &ThemeCounter::Changed);
  {
    ThemeFakeScope scope;
    scope.SwitchThemes(true);
    EXPECT_EQ(counter.Calls, 0);
  }
  n.reset();
}

TEST(dxTheme, CacheOpensOncePerKind) {
  ThemeFakeScope scope;
  auto& fake = *scope.Fake;
  EXPECT_TRUE(IsWindowsXPOrLater());
  EXPECT_TRUE(ThemeLibraryPresent());
  EXPECT_TRUE(ThemesEnabled());
  fake.Log.clear();
  // An empty set only tests usability.
  EXPECT_TRUE(AreThemesAvailable());
  EXPECT_EQ(fake.Count("Open"), 0);

  const HTHEME button = OpenCachedTheme(tokButton);
  ASSERT_NE(button, 0u);
  EXPECT_EQ(fake.Log.back(), "Open Button");
  EXPECT_EQ(OpenCachedTheme(tokButton), button);
  EXPECT_EQ(OpenCachedTheme(tokButton, u"BUTTON"), button);  // case-insensitive
  EXPECT_EQ(fake.Count("Open"), 1);
  const HTHEME edit = OpenCachedTheme(tokButton, u"Edit");
  EXPECT_NE(edit, button);
  EXPECT_EQ(fake.Count("Close " + std::to_string(button)), 1);
  EXPECT_EQ(dxCachedThemeClassList(tokButton), u"Edit");

  EXPECT_TRUE(AreThemesAvailable({tokButton, tokComboBox}));
  EXPECT_EQ(fake.Log.back(), "Open ComboBox");
  fake.MissingClasses.insert("TAB");
  EXPECT_FALSE(IsThemeTypeAvailable(tokTab));
  EXPECT_FALSE(AreThemesAvailable({tokButton, tokTab}));
  EXPECT_EQ(dxCachedThemeClassList(tokTab), u"");
  fake.MissingClasses.clear();
  EXPECT_TRUE(IsThemeTypeAvailable(tokTab));  // the next request tries again
  EXPECT_TRUE(IsNativeThemeUsable(true, tokTab));
  EXPECT_FALSE(IsNativeThemeUsable(false, tokTab));

  EXPECT_EQ(CloseCachedTheme(tokTab), S_OK);
  EXPECT_EQ(dxCachedThemeClassList(tokTab), u"");
  EXPECT_EQ(CloseCachedTheme(tokTab), 0);  // nothing open
  EXPECT_TRUE(IsStockXPTheme());
  fake.ThemeFileName = u"C:\\Themes\\Other.msstyles";
  EXPECT_FALSE(IsStockXPTheme());
}

TEST(dxTheme, ThemeSwitchClosesHandlesAndTellsNotificators) {
  ThemeFakeScope scope;
  auto& fake = *scope.Fake;
  ThemeCounter first, second;
  TdxThemeChangedNotificator n1;
  n1.OnThemeChanged = Event<void()>(&first, &ThemeCounter::Changed);
  auto n2 = std::make_unique<TdxThemeChangedNotificator>();
  n2->OnThemeChanged = Event<void()>(&second, &ThemeCounter::Changed);

  OpenCachedTheme(tokButton, u"Button;Edit");
  OpenCachedTheme(tokScrollBar);
  fake.Log.clear();
  scope.SwitchThemes(false);
  EXPECT_EQ(fake.Count("Close"), 2);
  EXPECT_EQ(first.Calls, 1);
  EXPECT_EQ(second.Calls, 1);
  EXPECT_FALSE(ThemesEnabled());
  EXPECT_FALSE(AreThemesAvailable());
  EXPECT_EQ(OpenCachedTheme(tokButton), 0u);
  EXPECT_EQ(fake.Count("Open"), 0);

  n2.reset();
  scope.SwitchThemes(true);
  EXPECT_EQ(first.Calls, 2);
  EXPECT_EQ(fake.Count("Open"), 0);  // reopened lazily...
  EXPECT_NE(OpenCachedTheme(tokButton), 0u);
  EXPECT_EQ(fake.Log.back(), "Open Button;Edit");  // ...with the list used before

  bool handled = true;
  EXPECT_EQ(dxThemeManagerWndProc(0x0001, 0, 0, &handled), 0);
  EXPECT_FALSE(handled);
}

TEST(dxTheme, WrappersForwardToTheLibrary) {
  ThemeFakeScope scope;
  auto& fake = *scope.Fake;
  const HTHEME h = OpenCachedTheme(tokHeader);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
  RECT r{0, 0, 10, 10};
  EXPECT_EQ(DrawThemeParentBackground(nullptr, dc, &r), S_OK);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);  // the font is selected again

  EXPECT_EQ(DrawThemeText(h, dc, 1, 2, std::string("h\xC3\xA9llo \xF0\x9F\x98\x80!"), 7, 0, 0, r), S_OK);
  EXPECT_EQ(fake.Log.back(), "Text " + std::to_string(h) + " 1 2 h\xC3\xA9llo \xF0\x9F\x98\x80");
  EXPECT_EQ(DrawThemeBackground(h, dc, 1, 3, r, r), S_OK);
  EXPECT_EQ(fake.Log.back(), "Background " + std::to_string(h) + " 1 3");
  SIZE size{};
  EXPECT_EQ(GetThemePartSizeNoRect(h, dc, 1, 1, TS_TRUE, size), S_OK);
  EXPECT_EQ(size.cx, 13);
  RECT content{};
  EXPECT_EQ(GetThemeBackgroundContentRect(h, dc, 1, 1, RECT{0, 0, 100, 100}, content), S_OK);
  EXPECT_EQ(content, (RECT{2, 2, 98, 98}));
  COLORREF c = 0;
  EXPECT_NE(GetThemeColor(h, 1, 1, 3802, c), S_OK);
  fake.Colors[3802] = RGB(1, 2, 3);
  EXPECT_EQ(GetThemeColor(h, 1, 1, 3802, c), S_OK);
  EXPECT_EQ(c, RGB(1, 2, 3));
  DeleteDC(dc);
}

TEST(dxTheme, AlternativeNames) {
  ThemeFakeScope scope;
  auto& fake = *scope.Fake;
  const HTHEME h = OpenCachedTheme(tokTab);
  RECT r{0, 0, 4, 4}, content{};
  EXPECT_EQ(DrawThemeTextAnsi(h, nullptr, 1, 1, "Tab 1", 0, r), S_OK);
  EXPECT_EQ(fake.Log.back(), "Text " + std::to_string(h) + " 1 1 Tab 1");
  EXPECT_EQ(DrawThemeBackgroundRect(h, nullptr, 2, 3, r), S_OK);
  EXPECT_EQ(fake.Log.back(), "Background " + std::to_string(h) + " 2 3");
  EXPECT_EQ(GetThemeBackgroundContentRectRef(h, nullptr, 1, 1, RECT{0, 0, 10, 10}, content), S_OK);
  EXPECT_EQ(content, (RECT{2, 2, 8, 8}));
}
