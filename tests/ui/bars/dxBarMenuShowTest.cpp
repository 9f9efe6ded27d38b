// How a menu window comes up: its window class and styles, the kind of animation taken from
// the manager of the chain's root bar (a random kind split 33/33/34), the fade through the
// window system's animation only where the system has one and is not of the 9x family, every
// other kind shown at once; the floating bar's window styles; the hints of the expand button
// and the detach bar.

#include <gtest/gtest.h>

#include <vector>

#include "platform/rtl/Clock.h"
#include "platform/win/Windows.h"
#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarHints.h"

using namespace bartest;

namespace {

struct TAnimateCall {
  HWND Wnd;
  DWORD Time, Flags;
  bool VisibleBefore;
};
std::vector<TAnimateCall> GAnimateCalls;

BOOL RecordAnimateWindow(HWND AWnd, DWORD ATime, DWORD AFlags) {
  GAnimateCalls.push_back({AWnd, ATime, AFlags, IsWindowVisible(AWnd) != FALSE});
  return AnimateWindow(AWnd, ATime, AFlags);
}

class BarMenuShowTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    GAnimateCalls.clear();
  }
  void TearDown() override {
    BarsTest::TearDown();
    SetReportedVersion(VER_PLATFORM_WIN32_NT, 5, 1);
  }
  // The entries as bound, with AnimateWindow recorded (or missing).
  static void WatchAnimateWindow(bool AAvailable) {
    TdxBarUser32Entries e = dxBarUser32();
    e.AnimateWindow = AAvailable ? &RecordAnimateWindow : nullptr;
    dxBarReplaceUser32Entries(e);
  }
  // The text of the shown hint ("" when none).
  static std::string ShownHint() {
    TdxBarHintWindow* hint = BarHintWindow();
    return hint && hint->HandleAllocated() && IsWindowVisible(hint->Handle()) ? hint->Text() : std::string();
  }
};

TEST_F(BarMenuShowTest, AMenuWindowAndAFloatingBarCarryTheirClassAndWindowStyles) {
  TForm* form = MakeMenuForm();
  Key('F', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.File);
  ASSERT_TRUE(menu);
  // Save-bits, own device context, double clicks, redraw on resize both ways.
  EXPECT_EQ(GetClassLongPtr(menu->Handle(), GCL_STYLE), 2091);
  EXPECT_EQ(DWORD(GetWindowLong(menu->Handle(), GWL_STYLE)) & ~DWORD(WS_VISIBLE), 0x86000000u);
  EXPECT_TRUE(GetWindowLong(menu->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);

  TdxBar* tools = FMenu.Manager->Bars()->Add();
  tools->SetCaption("Tools");
  TdxBarItemLink* l = tools->ItemLinks()->AddItem(Button(FMenu.Manager, "Build", "Build", ivAlways));
  l->SetUserPaintStyle(psCaption);
  tools->SetFloatLeft(form->Left() + 60);
  tools->SetFloatTop(form->Top() + 90);
  tools->SetDockingStyle(dsNone);
  tools->SetVisible(true);
  Pump();
  ASSERT_TRUE(tools->Control());
  HWND floating = tools->Control()->Handle();
  // A popup with clip-siblings, clip-children, thin border, system menu and sizing frame, whose
  // frame the bar draws itself: the client area is the whole window.
  EXPECT_EQ(DWORD(GetWindowLong(floating, GWL_STYLE)) & ~DWORD(WS_VISIBLE), 0x868C0000u);
  RECT w, c;
  GetWindowRect(floating, &w);
  GetClientRect(floating, &c);
  EXPECT_EQ(c.right, w.right - w.left);
  EXPECT_EQ(c.bottom, w.bottom - w.top);
  // Docked, the same bar is a child window without the frame styles.
  tools->SetDockingStyle(dsTop);
  Pump();
  const DWORD docked = DWORD(GetWindowLong(tools->Control()->Handle(), GWL_STYLE));
  EXPECT_TRUE(docked & WS_CHILD);
  EXPECT_FALSE(docked & (WS_THICKFRAME | WS_SYSMENU | WS_BORDER));
}

TEST_F(BarMenuShowTest, OnlyAFadeGoesThroughTheWindowAnimationAndOnlyWhereTheSystemHasIt) {
  struct Case {
    TdxBarMenuAnimations Kind;
    bool Entry, Win9x;
    int Animations;
  };
  const Case cases[] = {
      {maNone, true, false, 0},  {maUnfold, true, false, 0}, {maSlide, true, false, 0},
      {maFade, true, false, 1},  {maFade, false, false, 0},  {maFade, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.Kind) << " entry " << c.Entry << " 9x " << c.Win9x);
    FForms.clear();
    dxBarFinalize();
    SetReportedVersion(c.Win9x ? VER_PLATFORM_WIN32_WINDOWS : VER_PLATFORM_WIN32_NT, c.Win9x ? 4 : 5, c.Win9x ? 10 : 1);
    MakeMenuForm();
    EXPECT_EQ(IsWin9x(), c.Win9x);
    EXPECT_EQ(IsWin98OrNT5(), true);
    FMenu.Manager->SetMenuAnimations(c.Kind);
    WatchAnimateWindow(c.Entry);
    GAnimateCalls.clear();
    // The menu opened from the bar asks for frames: unfolding and sliding show the window with
    // their first frame, every other kind shows it at once.
    Key('H', {VK_MENU});
    TdxBarSubMenuControl* menu = MenuOf(FMenu.Help);
    ASSERT_TRUE(menu);
    const bool frames = c.Kind == maUnfold || c.Kind == maSlide;
    EXPECT_EQ(IsWindowVisible(menu->Handle()), !frames);
    EXPECT_EQ(menu->AnimationKind(), c.Kind);
    EXPECT_EQ(menu->Animate, frames);
    ASSERT_EQ(int(GAnimateCalls.size()), c.Animations);
    if (c.Animations) {
      EXPECT_EQ(GAnimateCalls[0].Wnd, menu->Handle());
      EXPECT_EQ(GAnimateCalls[0].Time, 150u);
      EXPECT_EQ(GAnimateCalls[0].Flags, DWORD(AW_BLEND));
      EXPECT_FALSE(GAnimateCalls[0].VisibleBefore);
    }
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
  }
  // Windows 95 itself: 9x with minor version 0.
  FForms.clear();
  dxBarFinalize();
  SetReportedVersion(VER_PLATFORM_WIN32_WINDOWS, 4, 0);
  MakeMenuForm();
  EXPECT_TRUE(IsWin95());
  EXPECT_FALSE(IsWin98OrNT5());
}

TEST_F(BarMenuShowTest, ARandomKindIsUnfoldSlideOrFadeByAThirdEach) {
  struct Case {
    int R;
    TdxBarMenuAnimations Kind;
  };
  for (Case c : {Case{0, maUnfold}, Case{32, maUnfold}, Case{33, maSlide}, Case{65, maSlide}, Case{66, maFade},
                 Case{99, maFade}})
    EXPECT_EQ(TdxBarSubMenuControl::RandomAnimationKind(c.R), c.Kind) << c.R;
  // A submenu takes the kind of the manager of its root bar, drawn anew for every showing.
  MakeMenuForm();
  FMenu.Manager->SetMenuAnimations(maRandom);
  WatchAnimateWindow(true);
  TRandomGenerator generator(7);
  TRandomScope scope(generator);
  TRandomGenerator expected(7);
  for (int i = 0; i < 6; ++i) {
    GAnimateCalls.clear();
    Key('O', {VK_MENU});
    TdxBarSubMenuControl* menu = MenuOf(FMenu.Options);
    ASSERT_TRUE(menu);
    const TdxBarMenuAnimations kind = TdxBarSubMenuControl::RandomAnimationKind(expected.Random(100));
    EXPECT_EQ(menu->AnimationKind(), kind) << i;
    EXPECT_EQ(GAnimateCalls.size(), kind == maFade ? 1u : 0u) << i;
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
  }
}

TEST_F(BarMenuShowTest, TheExpandButtonAndTheDetachBarNameThemselvesInTheHint) {
  MakeMenuForm();
  // Help used mostly for About and Online Manual: collapsed it shows those two and the expand
  // button.
  TdxBarItemLinks* help = FMenu.Help->ItemLinks();
  help->Items(0)->SetUseCount(40);
  help->Items(1)->SetUseCount(40);
  help->Items(2)->SetUseCount(20);
  help->Items(1)->MoveInRecentOrder(0);
  help->Items(0)->MoveInRecentOrder(0);
  FMenu.Manager->SetShowFullMenusAfterDelay(false);
  Key('H', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Help);
  ASSERT_TRUE(menu);
  ASSERT_TRUE(menu->HasExpandButton());
  // Without the delayed expansion a hot expand button says how to expand.
  menu->SetMarkState(1);
  Wait(1100);
  EXPECT_EQ(ShownHint(), "Expand (Ctrl-Down)");
  menu->SetMarkState(0);
  Pump();
  EXPECT_EQ(ShownHint(), "");
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);

  // A detachable menu: the cursor on its detach bar.
  TdxBar* detached = FMenu.Manager->Bars()->Add();
  detached->SetCaption("Options");
  detached->SetDockingStyle(dsNone);
  FMenu.Options->SetDetachable(true);
  FMenu.Options->SetDetachingBarIndex(detached->Index());
  ClickAt(Centre(FMenu.MainMenu->ItemLinks()->VisibleItems(1)));
  TdxBarSubMenuControl* options = MenuOf(FMenu.Options);
  ASSERT_TRUE(options);
  ASSERT_TRUE(options->CanDetach());
  const TRect bar = options->GetDetachBarRect();
  MoveTo(options->ClientToScreen(TPoint{(bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2}));
  Wait(1100);
  EXPECT_EQ(ShownHint(), "Drag to make this menu float");
}

}  // namespace
