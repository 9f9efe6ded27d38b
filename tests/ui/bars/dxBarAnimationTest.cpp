// Frame-by-frame menu animation: the plan of an unfold and a slide (frame counts, sizes, the
// part of the finished image each frame shows, where the window's corner goes, in the four
// directions), and a real menu growing on its window's timer one frame per tick, each frame
// showing its part of the finished menu, a key finishing it at once. A reference image shows an
// unfold midway.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarAnimation.h"
#include "ui/bars/dxBarQuickCustomize.h"

using namespace bartest;
using bx_ui_bars::PlanMenuAnimation;
using bx_ui_bars::TMenuAnimationPlan;

namespace {

class MenuAnimationTest : public BarsTest {
protected:
  // The Help menu opened by a click on the main menu with the manager's animation kind (no
  // entry selected).
  TdxBarSubMenuControl* OpenHelp(TdxBarMenuAnimations AKind) {
    MakeMenuForm();
    FMenu.Manager->SetMenuAnimations(AKind);
    ClickAt(Centre(FMenu.MainMenu->ItemLinks()->Items(2)));
    return MenuOf(FMenu.Help);
  }
  static TSize ClientSize(TdxBarSubMenuControl* AMenu) {
    RECT c;
    GetClientRect(AMenu->Handle(), &c);
    return TSize{int(c.right), int(c.bottom)};
  }
  static std::vector<uint32_t> ClientPixels(TdxBarSubMenuControl* AMenu, const TRect& R) {
    const TPoint o = AMenu->ClientToScreen(TPoint{0, 0});
    return ScreenPixels(TRect{o.x + R.left, o.y + R.top, o.x + R.right, o.y + R.bottom});
  }
};

}  // namespace

// Slide: the height grows by 17 a frame at the full width, 400 pixels in 23 frames. Unfold:
// both sides grow by 8 with their difference D kept; D below 0 runs over the height, D at or
// above 0 over the width. Other kinds: 128 frames of 1.
TEST_F(MenuAnimationTest, FramesOfASlideAndAnUnfold) {
  const struct {
    const char* What;
    TdxBarMenuAnimations Kind;
    int W, H;
    int Frames, D;
    TSize First, Last;
  } cases[] = {
      {"slide of 400", maSlide, 150, 400, 23, 0, {150, 17}, {150, 391}},
      {"unfold, D below 0", maUnfold, 100, 60, 7, -40, {48, 8}, {96, 56}},
      {"unfold, D at 0", maUnfold, 100, 100, 12, 0, {8, 8}, {96, 96}},
      {"unfold, D above 0", maUnfold, 60, 100, 7, 40, {8, 48}, {56, 96}},
      {"another kind", maNone, 60, 100, 128, 0, {1, 1}, {60, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const TMenuAnimationPlan p = PlanMenuAnimation(c.Kind, c.W, c.H, false, false);
    EXPECT_EQ(p.FrameCount(), c.Frames);
    EXPECT_EQ(p.D, c.D);
    EXPECT_EQ(p.FrameSize(1), c.First);
    EXPECT_EQ(p.FrameSize(c.Frames), c.Last);
  }
}

// Growing down and right the window keeps its final corner and shows the bottom-left part of
// the image; growing left it shows the bottom-right part and its left edge moves; growing up
// (also up and left) it shows the top-left part and its top edge moves.
TEST_F(MenuAnimationTest, TheFourDirections) {
  const struct {
    bool Left, Up;
    TRect Part;
    TPoint Origin;
  } cases[] = {
      {false, false, {0, 60 - 17, 150, 60}, {500, 300}},
      {true, false, {0, 60 - 17, 150, 60}, {500, 300}},
      {false, true, {0, 0, 150, 17}, {500, 300 + 60 - 17}},
      {true, true, {0, 0, 150, 17}, {500, 300 + 60 - 17}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Left ? "left" : "right") + (c.Up ? " up" : " down"));
    const TMenuAnimationPlan slide = PlanMenuAnimation(maSlide, 150, 60, c.Left, c.Up);
    EXPECT_EQ(slide.ShownPart(1), c.Part);
    EXPECT_EQ(slide.FrameOrigin(1, TPoint{500, 300}), c.Origin);
  }
  // An unfold moves the left edge too when it grows to the left.
  const TMenuAnimationPlan unfold = PlanMenuAnimation(maUnfold, 100, 60, true, false);
  EXPECT_EQ(unfold.ShownPart(1), (TRect{100 - 48, 60 - 8, 100, 60}));
  EXPECT_EQ(unfold.FrameOrigin(1, TPoint{500, 300}), (TPoint{500 + 100 - 48, 300}));
}

// A real slide: hidden until the first tick, then one frame per WM_TIMER of 10 ms, each frame
// showing exactly its part of the finished menu; the last frame leaves the menu whole.
TEST_F(MenuAnimationTest, AMenuSlidesOpenOneFramePerTick) {
  // The finished menu first, to compare the frames with.
  TdxBarSubMenuControl* menu = OpenHelp(maNone);
  ASSERT_TRUE(menu);
  const TSize full = ClientSize(menu);
  const std::vector<uint32_t> finished = ClientPixels(menu, TRect{0, 0, full.cx, full.cy});
  RECT finalWindow;
  GetWindowRect(menu->Handle(), &finalWindow);
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  FForms.clear();

  menu = OpenHelp(maSlide);
  ASSERT_TRUE(menu);
  EXPECT_EQ(bx_ui_bars::AnimatedMenu(), menu);
  EXPECT_FALSE(IsWindowVisible(menu->Handle()));
  const int frames = full.cy / 17;
  ASSERT_GE(frames, 2);
  for (int i = 1; i <= frames; ++i) {
    SCOPED_TRACE(i);
    Wait(10);
    if (i < frames) {
      ASSERT_EQ(bx_ui_bars::AnimationFrame(), i);
      ASSERT_TRUE(IsWindowVisible(menu->Handle()));
      const TSize now = ClientSize(menu);
      EXPECT_EQ(now, (TSize{full.cx, 17 * i}));
      // The bottom rows of the finished menu, from the window's top.
      const std::vector<uint32_t> shown = ClientPixels(menu, TRect{0, 0, now.cx, now.cy});
      const std::vector<uint32_t> expected(finished.end() - ptrdiff_t(now.cx) * now.cy, finished.end());
      EXPECT_EQ(shown, expected);
    }
  }
  EXPECT_FALSE(bx_ui_bars::AnimatedMenu());
  EXPECT_FALSE(menu->Animate);
  RECT w;
  GetWindowRect(menu->Handle(), &w);
  EXPECT_EQ(TRect(w), TRect(finalWindow));
  EXPECT_EQ(ClientPixels(menu, TRect{0, 0, full.cx, full.cy}), finished);
}

// A key during an unfold finishes it at once (final place and size, painted whole), then acts;
// Esc closes the menu while it still grows and nothing shows it again.
TEST_F(MenuAnimationTest, AKeyFinishesTheAnimationAtOnce) {
  TdxBarSubMenuControl* menu = OpenHelp(maNone);
  ASSERT_TRUE(menu);
  RECT finalWindow;
  GetWindowRect(menu->Handle(), &finalWindow);
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  FForms.clear();

  menu = OpenHelp(maUnfold);
  ASSERT_TRUE(menu);
  Wait(20);
  ASSERT_EQ(bx_ui_bars::AnimationFrame(), 2);
  TcxObjectLinkScope alive(menu);
  Key(VK_DOWN);
  ASSERT_TRUE(alive.Alive());
  EXPECT_FALSE(bx_ui_bars::AnimatedMenu());
  EXPECT_FALSE(menu->Animate);
  RECT w;
  GetWindowRect(menu->Handle(), &w);
  EXPECT_EQ(TRect(w), TRect(finalWindow));
  EXPECT_TRUE(IsWindowVisible(menu->Handle()));
  EXPECT_FALSE(Selected(menu).empty()) << "the key acted after the animation ended";
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  // Closed while growing: hidden, and the timer no longer runs.
  FForms.clear();
  menu = OpenHelp(maUnfold);
  ASSERT_TRUE(menu);
  Wait(10);
  TcxObjectLinkScope second(menu);
  ClickAt(FForms.back()->ClientToScreen(TPoint{300, 200}));
  EXPECT_FALSE(bx_ui_bars::AnimatedMenu());
  Wait(50);
  if (second.Alive() && menu->HandleAllocated()) {
    EXPECT_FALSE(IsWindowVisible(menu->Handle()));
  }
}

// StopAnimation ends it at once; starting a new animation finishes the running one first.
TEST_F(MenuAnimationTest, StopAnimationAndANewAnimationFinishTheRunningOne) {
  TdxBarSubMenuControl* menu = OpenHelp(maSlide);
  ASSERT_TRUE(menu);
  Wait(10);
  ASSERT_EQ(bx_ui_bars::AnimatedMenu(), menu);
  menu->StopAnimation();
  EXPECT_FALSE(bx_ui_bars::AnimatedMenu());
  EXPECT_TRUE(IsWindowVisible(menu->Handle()));
  const TSize full = ClientSize(menu);
  // Shrunk back by hand and animated again; a second start finishes the first at its final size.
  menu->Animate = true;
  bx_ui_bars::StartMenuAnimation(menu, false, false);
  Wait(10);
  ASSERT_EQ(bx_ui_bars::AnimationFrame(), 1);
  bx_ui_bars::StartMenuAnimation(menu, false, false);
  EXPECT_EQ(bx_ui_bars::AnimationFrame(), 0);
  EXPECT_EQ(ClientSize(menu), full) << "finished before the new one started";
  menu->StopAnimation();
  EXPECT_FALSE(bx_ui_bars::AnimatedMenu());
}

TEST_F(MenuAnimationTest, ReferenceImageUnfoldMidway) {
  TdxBarSubMenuControl* menu = OpenHelp(maUnfold);
  ASSERT_TRUE(menu);
  Wait(50);
  ASSERT_EQ(bx_ui_bars::AnimationFrame(), 5);
  const TPoint origin = FForms.back()->ClientToScreen(TPoint{0, 0});
  TBarsSheet sheet(260, 150);
  sheet.Snap(origin);
  sheet.ExpectMatches("dxBarAnimationUnfoldMidway");
}

// A menu closed while it grows stays hidden, even when its close-up handler lets the timer's
// ticks run before the window is freed.
TEST_F(MenuAnimationTest, AMenuClosedWhileItGrowsStaysHidden) {
  struct TCloseUp {
    std::function<void()> Wait;
    HWND Menu = nullptr;
    int Calls = 0;
    bool ShownMeanwhile = false;
    void CloseUp(TObject*) {
      ++Calls;
      Wait();
      ShownMeanwhile = Menu && IsWindowVisible(Menu);
    }
  } closeUp;
  closeUp.Wait = [this] { Wait(50); };
  TdxBarSubMenuControl* menu = OpenHelp(maSlide);
  ASSERT_TRUE(menu);
  FMenu.Help->OnCloseUp = TNotifyEvent(&closeUp, &TCloseUp::CloseUp);
  closeUp.Menu = menu->Handle();
  Wait(10);
  ASSERT_EQ(bx_ui_bars::AnimatedMenu(), menu);
  ClickAt(FForms.back()->ClientToScreen(TPoint{300, 200}));
  EXPECT_EQ(closeUp.Calls, 1);
  EXPECT_FALSE(closeUp.ShownMeanwhile);
  EXPECT_FALSE(bx_ui_bars::AnimatedMenu());
  FMenu.Help->OnCloseUp = {};
}

// No frames while customizing (a press opens the menu whole at once) nor for a menu without
// links.
TEST_F(MenuAnimationTest, NoFramesWhileCustomizingNorWithoutLinks) {
  const TdxBarCustomizingFormHandler previous = CustomizingFormHandler();
  for (bool customizing : {true, false}) {
    SCOPED_TRACE(customizing ? "customizing" : "no links");
    MakeMenuForm();
    FMenu.Manager->SetMenuAnimations(maSlide);
    if (customizing) {
      SetCustomizingFormHandler([](TdxBarManager*, bool) {});
      FMenu.Manager->SetCustomizing(true);
      Pump();
      ASSERT_TRUE(FMenu.Manager->IsCustomizing());
    } else {
      FMenu.Help->ItemLinks()->Clear();
    }
    ClickAt(Centre(FMenu.MainMenu->ItemLinks()->Items(2)));
    TdxBarSubMenuControl* menu = MenuOf(FMenu.Help);
    EXPECT_FALSE(bx_ui_bars::AnimatedMenu());
    if (menu) {
      EXPECT_FALSE(menu->Animate);
      EXPECT_TRUE(IsWindowVisible(menu->Handle()));
    }
    if (customizing) {
      ASSERT_TRUE(menu) << "a press opens a menu while customizing";
      EXPECT_GT(ClientSize(menu).cy, 17) << "whole at once";
      FMenu.Manager->SetCustomizing(false);
      SetCustomizingFormHandler(previous);
    }
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    FForms.clear();
    FMenu = {};
  }
}
