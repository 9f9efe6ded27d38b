// The drop shadow of bar windows: the strips laid round a window alone or round a window and
// the item that opened it, their gradients and faded ends, the solid fallback without layered
// windows, and the strips of an open menu on the screen (behind the menu, letting clicks
// through, gone with the menu).

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "platform/gdi/SysColors.h"
#include "platform/win/Screen.h"
#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarShadow.h"
#include "ui/bars/dxBarUnit.h"

using namespace bartest;

namespace {

using TStrip = std::tuple<int, int, int, int, int, int>;  // left, top, right, bottom, corners, kind

std::vector<TStrip> Strips(const TdxBarShadow& AShadow) {
  std::vector<TStrip> out;
  for (int i = 0; i < AShadow.PartCount(); ++i) {
    const TdxBarShadowPart* p = AShadow.Part(i);
    const TRect& r = p->StripRect();
    out.emplace_back(r.left, r.top, r.right, r.bottom, p->Corners(), p->Kind());
  }
  return out;
}

class BarShadowTest : public BarsTest {
protected:
  void TearDown() override {
    dxBarSetUser32EntriesAvailable(true);
    BarsTest::TearDown();
  }
};

TEST_F(BarShadowTest, StripsFollowTheOutlineOfWindowAndOpeningItem) {
  dxBarInitialize();
  constexpr int H = TdxBarShadowPart::KindHorizontal, V = TdxBarShadowPart::KindVertical;
  struct TCase {
    const char* What;
    TRect Parent, Control;
    bool Horizontal;
    std::vector<TStrip> Expected;
  };
  const std::vector<TCase> cases = {
      {"a popup menu: bottom with both ends faded, right with its top faded",
       TRect{}, TRect{100, 100, 200, 300}, true,
       {{104, 300, 204, 304, 3, H}, {200, 104, 204, 300, 4, V}}},
      {"a drop-down under its menu-bar item",
       TRect{10, 10, 50, 30}, TRect{10, 30, 150, 130}, true,
       {{50, 14, 54, 30, 4, V}, {14, 130, 154, 134, 3, H}, {150, 34, 154, 130, 4, V}}},
      {"a menu opening upwards over its toolbar button: the menu is the upper rectangle",
       TRect{10, 200, 50, 220}, TRect{10, 100, 150, 200}, true,
       {{150, 104, 154, 200, 4, V}, {14, 220, 54, 224, 3, H}, {50, 200, 154, 204, 2, H}, {50, 200, 54, 220, 0, V}}},
      {"a button wider than its menu, the menu indented",
       TRect{0, 0, 200, 20}, TRect{20, 20, 120, 80}, true,
       {{200, 4, 204, 20, 4, V}, {24, 80, 124, 84, 3, H}, {4, 20, 20, 24, 1, H}, {120, 20, 204, 24, 2, H},
        {120, 20, 124, 80, 0, V}}},
      {"a sub-menu beside the item that opened it",
       TRect{0, 50, 100, 70}, TRect{100, 40, 200, 140}, false,
       {{200, 44, 204, 140, 4, V}, {4, 70, 100, 74, 1, H}, {104, 140, 204, 144, 3, H}}},
      {"a sub-menu flipped to the left of its item, reaching less far down",
       TRect{200, 50, 300, 70}, TRect{100, 60, 200, 65}, false,
       {{300, 54, 304, 70, 4, V}, {104, 65, 200, 69, 1, H}, {204, 70, 304, 74, 3, H}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TdxBarShadow shadow(nullptr);
    shadow.SetRects(c.Parent, c.Control);
    EXPECT_EQ(shadow.Horizontal(), c.Horizontal);
    // A strip of empty rectangle makes no part.
    std::vector<TStrip> expected;
    for (const TStrip& s : c.Expected)
      if (std::get<2>(s) > std::get<0>(s) && std::get<3>(s) > std::get<1>(s)) expected.push_back(s);
    EXPECT_EQ(Strips(shadow), expected);
  }
}

TEST_F(BarShadowTest, GradientsFadeTowardsTheEndsAndNarrowStripsNeverShow) {
  dxBarInitialize();
  ASSERT_TRUE(TdxBarShadow::Transparent());
  ASSERT_EQ(TdxBarShadow::ShadowSize(), 4);
  TdxBarShadow shadow(nullptr);
  shadow.SetRects(TRect{}, TRect{100, 100, 200, 300});
  ASSERT_EQ(shadow.PartCount(), 2);
  const TdxBarShadowPart* bottom = shadow.Part(0);
  const TdxBarShadowPart* right = shadow.Part(1);
  // From the window's edge outwards, in the middle of the strips.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(bottom->AlphaAt(50, i), 60 - 15 * i);
    EXPECT_EQ(right->AlphaAt(i, 100), 60 - 15 * i);
  }
  // The four pixels towards a faded end are scaled by 1/5 ... 4/5.
  const int w = 100;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(bottom->AlphaAt(i, 0), 12 * (i + 1)) << i;
    EXPECT_EQ(bottom->AlphaAt(w - 1 - i, 0), 12 * (i + 1)) << i;
    EXPECT_EQ(bottom->AlphaAt(i, 3), 3 * (i + 1)) << i;
    EXPECT_EQ(right->AlphaAt(0, i), 12 * (i + 1)) << i;
    EXPECT_EQ(right->AlphaAt(1, i), 9 * (i + 1)) << i;
  }
  EXPECT_EQ(right->AlphaAt(0, 150), 60);  // the far end of the right strip does not fade
  // Colour channels stay black: premultiplied pixels hold only alpha.
  for (uint32_t pixel : bottom->Image()) EXPECT_EQ(pixel & 0x00FFFFFFu, 0u);

  // A window three pixels wide: its bottom strip with faded ends is too narrow to show.
  TdxBarShadow narrow(nullptr);
  narrow.SetRects(TRect{}, TRect{100, 100, 103, 200});
  ASSERT_EQ(narrow.PartCount(), 2);
  EXPECT_FALSE(narrow.Part(0)->MayShow());
  EXPECT_TRUE(narrow.Part(0)->Image().empty());
  EXPECT_TRUE(narrow.Part(1)->MayShow());
}

TEST_F(BarShadowTest, WithoutLayeredWindowsTheStripsAreTwoPixelsAndSolid) {
  dxBarInitialize();
  dxBarSetUser32EntriesAvailable(false);
  EXPECT_FALSE(TdxBarShadow::Transparent());
  EXPECT_EQ(TdxBarShadow::ShadowSize(), 2);
  TdxBarShadow shadow(nullptr);
  shadow.SetRects(TRect{}, TRect{100, 100, 200, 300});
  constexpr int H = TdxBarShadowPart::KindHorizontal, V = TdxBarShadowPart::KindVertical;
  EXPECT_EQ(Strips(shadow), (std::vector<TStrip>{{102, 300, 202, 302, 3, H}, {200, 102, 202, 300, 4, V}}));

  // On the screen: the strips are plain windows filled with the button-shadow colour.
  TForm* form = MakeMenuForm();
  Key('F', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.File);
  ASSERT_TRUE(menu);
  ASSERT_TRUE(menu->Shadow()->Visible());
  UpdateScreen();
  RECT w;
  GetWindowRect(menu->Handle(), &w);
  const uint32_t shadowColour = GetSysColor(COLOR_BTNSHADOW);
  const uint32_t below = ScreenPixel((w.left + w.right) / 2, w.bottom + 1) & 0xFFFFFFu;
  EXPECT_EQ(below, ((shadowColour & 0xFF) << 16) | (shadowColour & 0xFF00) | ((shadowColour >> 16) & 0xFF));
  (void)form;
}

TEST_F(BarShadowTest, AnOpenMenuCastsItsShadowBehindItselfAndLetsClicksThrough) {
  TForm* form = MakeMenuForm();
  ASSERT_EQ(FMenu.Manager->PainterClass(), TdxBarItemControlFlatPainter::Instance());
  // The docked menu bar casts none.
  EXPECT_FALSE(MainMenuWindow()->Shadow()->Visible());
  Key('F', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.File);
  ASSERT_TRUE(menu);
  TdxBarShadow* shadow = menu->Shadow();
  EXPECT_TRUE(shadow->Visible());
  EXPECT_TRUE(shadow->Horizontal());
  // Round the "File" item and the menu together: three strips.
  ASSERT_EQ(shadow->PartCount(), 3);
  RECT w;
  GetWindowRect(menu->Handle(), &w);
  EXPECT_EQ(shadow->ControlRect().left, w.left);
  EXPECT_EQ(shadow->ControlRect().bottom, w.bottom);
  EXPECT_EQ(shadow->ParentRect().bottom, w.top);
  TdxBarShadowPart* bottom = shadow->Part(1);
  ASSERT_TRUE(bottom->HandleAllocated());
  EXPECT_TRUE(IsWindowVisible(bottom->Handle()));
  EXPECT_TRUE(GetWindowLong(bottom->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
  // Directly behind the menu: no other window lies between the menu and its strips.
  HWND next = GetWindow(menu->Handle(), GW_HWNDNEXT);
  bool isStrip = false;
  for (int i = 0; i < shadow->PartCount(); ++i) isStrip = isStrip || shadow->Part(i)->Handle() == next;
  EXPECT_TRUE(isStrip);
  // Clicks pass through a strip to the form below it.
  const POINT inStrip{(w.left + w.right) / 2, w.bottom + 1};
  EXPECT_EQ(GetAncestor(WindowFromPoint(inStrip), GA_ROOT), form->Handle());
  // The screen below the menu is darkened next to its edge, not further out.
  UpdateScreen();
  const uint32_t near = ScreenPixel(inStrip.x, w.bottom) & 0xFFFFFFu;
  const uint32_t far = ScreenPixel(inStrip.x, w.bottom + 8) & 0xFFFFFFu;
  EXPECT_LT(near & 0xFF, far & 0xFF);
  // Closing the menu takes the strips' windows away.
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  EXPECT_FALSE(MenuOf(FMenu.File));
  Pump();
  UpdateScreen();
  EXPECT_EQ(ScreenPixel(inStrip.x, w.bottom) & 0xFFFFFFu, far);
}

}  // namespace
