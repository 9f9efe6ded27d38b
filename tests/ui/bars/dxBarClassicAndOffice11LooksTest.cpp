// The standard, enhanced and Office 2003 looks of the bars: their metrics, what they draw by
// state (checked buttons on the checkerboard, grip bars, the 3-D check mark, the solid fills of
// the Office 2003 look without a themed scheme, its dock backgrounds), and reference images of a
// docked toolbar and the open menus in each look.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"
#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarDockControl.h"
#include "ui/bars/dxBarOffice11Colors.h"
#include "ui/foundation/LookAndFeelTestUtil.h"

using namespace bartest;

namespace {

constexpr COLORREF kLooksUntouched = RGB(255, 0, 0);

class ClassicLooksTest : public BarsTest {
protected:
  static void ClearRed(TBitmap& ABitmap) {
    RECT all{0, 0, ABitmap.Width(), ABitmap.Height()};
    TGdiObject<HBRUSH> red(CreateSolidBrush(kLooksUntouched));
    FillRect(ABitmap.Canvas()->Handle(), &all, red);
  }
  // The menu form with a movable toolbar "Tools" of one button docked at the top, in a style.
  TdxBarControl* StyledToolbar(TdxBarManagerStyle AStyle) {
    MakeMenuForm();
    FMenu.Manager->SetStyle(AStyle);
    TdxBar* tools = FMenu.Manager->Bars()->Add();
    tools->SetCaption("Tools");
    tools->ItemLinks()->AddItem(Button(FMenu.Manager, "Build", "Build", ivAlways))->SetUserPaintStyle(psCaption);
    tools->SetDockingStyle(dsTop);
    tools->SetVisible(true);
    Pump();
    return tools->Control();
  }
  static TdxBarItemControlPainter::TItemState Item(const TRect& R, const char* ACaption) {
    TdxBarItemControlPainter::TItemState s;
    s.R = R;
    s.Caption = ACaption;
    return s;
  }
};

}  // namespace

TEST_F(ClassicLooksTest, MetricsPerLook) {
  TdxBarManager* m = new TdxBarManager(MakeForm());
  const struct {
    TdxBarManagerStyle Style;
    const char* Painter;
    int GripOffset, GripSize, SeparatorIndent, FrameWidth;
    bool QuickCustomizing;
  } cases[] = {
      {bmsStandard, "TdxBarItemControlStandardPainter", 2, 9, 2, 1, false},
      {bmsEnhanced, "TdxBarItemControlEnhancedPainter", 1, 6, 12, 1, true},
      {bmsOffice11, "TdxBarItemControlOffice11Painter", 3, 8, 8, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Painter);
    m->SetStyle(c.Style);
    const TdxBarItemControlPainter* p = m->PainterClass();
    ASSERT_STREQ(p->ClassName(), c.Painter);
    EXPECT_EQ(m->GripOffset(), c.GripOffset);
    EXPECT_EQ(m->GripSize(), c.GripSize);
    EXPECT_EQ(p->GetMenuSeparatorIndent(m), c.SeparatorIndent);
    EXPECT_EQ(p->GetButtonFrameWidth(), c.FrameWidth);
    EXPECT_EQ(p->AllowsQuickCustomizing(), c.QuickCustomizing);
  }
  // The Office 2003 look: a 3-pixel floating frame, a 13-pixel combo button, the main menu's
  // borders only across its thickness.
  const TdxBarItemControlPainter* office = TdxBarItemControlOffice11Painter::Instance();
  EXPECT_EQ(office->GetFloatingFrameWidth(m), 3);
  EXPECT_EQ(office->GetFloatingFrameHeight(m), 3);
  EXPECT_EQ(office->GetComboButtonWidth(m), 13);
  TdxBar* main = m->Bars()->Add();
  main->SetIsMainMenu(true);
  TdxBar* other = m->Bars()->Add();
  EXPECT_EQ(office->GetBorderSizes(main, dsTop), (TRect{0, 2, 0, 2}));
  EXPECT_EQ(office->GetBorderSizes(main, dsLeft), (TRect{2, 0, 2, 0}));
  EXPECT_EQ(office->GetBorderSizes(other, dsTop), (TRect{2, 2, 2, 2}));
  // The mark: a corner of 11 x 9 (9 x 11 on a vertical bar) in the standard look, a strip 11
  // across the whole thickness in the enhanced one.
  const TRect inner{0, 0, 100, 24};
  EXPECT_EQ(TdxBarItemControlStandardPainter::Instance()->CalcMarkButtonBounds(inner, false), (TRect{89, 0, 100, 9}));
  EXPECT_EQ(TdxBarItemControlEnhancedPainter::Instance()->CalcMarkButtonBounds(inner, false), (TRect{89, 0, 100, 24}));
  const TRect tall{0, 0, 24, 100};
  EXPECT_EQ(TdxBarItemControlStandardPainter::Instance()->CalcMarkButtonBounds(tall, true), (TRect{15, 89, 24, 100}));
  EXPECT_EQ(TdxBarItemControlEnhancedPainter::Instance()->CalcMarkButtonBounds(tall, true), (TRect{0, 89, 24, 100}));
}

// A checked button that is not hot lies on the checkerboard of button highlight and face; under
// the mouse on the button face. Its edge is sunken either way.
TEST_F(ClassicLooksTest, ACheckedStandardButtonLiesOnTheCheckerboardUnlessHot) {
  TdxBarControl* bar = StyledToolbar(bmsStandard);
  ASSERT_TRUE(bar);
  const TdxBarItemControlPainter* p = bar->Painter();
  ASSERT_STREQ(p->ClassName(), "TdxBarItemControlStandardPainter");
  TBitmap target(30, 24);
  HDC dc = target.Canvas()->Handle();
  const COLORREF face = GetSysColor(COLOR_BTNFACE), light = GetSysColor(COLOR_BTNHIGHLIGHT),
                 shadow = GetSysColor(COLOR_BTNSHADOW);
  for (const bool hot : {false, true}) {
    SCOPED_TRACE(hot ? "hot" : "not hot");
    ClearRed(target);
    TdxBarItemControlPainter::TItemState s = Item(TRect{0, 0, 30, 24}, "");
    s.ShowsCaption = false;
    s.Down = true;
    s.Selected = hot;
    p->DrawToolbarItem(bar, dc, s);
    EXPECT_EQ(GetPixel(dc, 0, 0), shadow) << "sunken edge";
    EXPECT_EQ(GetPixel(dc, 29, 23), light) << "sunken edge";
    const COLORREF a = GetPixel(dc, 10, 10), b = GetPixel(dc, 11, 10);
    if (hot) {
      EXPECT_EQ(a, face);
      EXPECT_EQ(b, face);
    } else {
      EXPECT_NE(a, b);
      EXPECT_TRUE((a == face && b == light) || (a == light && b == face));
    }
  }
}

// The grip of a movable docked bar: two grip bars 3 pixels thick from 2 pixels inside the
// raised edge's inner frame in the standard look (9 pixels in all), one, a pixel shorter at
// both ends, in the enhanced look (6 pixels).
TEST_F(ClassicLooksTest, GripBarsOfTheClassicLooks) {
  const struct {
    TdxBarManagerStyle Style;
    std::vector<int> Starts;  // the grip bars' left edges
    int Top;                  // where they start down the bar
  } cases[] = {{bmsStandard, {4, 7}, 2}, {bmsEnhanced, {3}, 3}};
  for (const auto& c : cases) {
    TdxBarControl* bar = StyledToolbar(c.Style);
    ASSERT_TRUE(bar);
    SCOPED_TRACE(bar->Painter()->ClassName());
    TBitmap target(60, 26);
    HDC dc = target.Canvas()->Handle();
    ClearRed(target);
    bar->Painter()->DrawDockedBarBorder(bar, dc, TRect{0, 0, 60, 26});
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    for (int x = 2; x < 13; ++x) {
      const bool start = std::find(c.Starts.begin(), c.Starts.end(), x) != c.Starts.end();
      const bool end = std::find(c.Starts.begin(), c.Starts.end(), x - 2) != c.Starts.end();
      const COLORREF at = GetPixel(dc, x, 12);
      if (start) EXPECT_EQ(at, light) << x;
      else if (end) EXPECT_EQ(at, shadow) << x;
      else if (x - 1 >= 0 && std::find(c.Starts.begin(), c.Starts.end(), x - 1) != c.Starts.end())
        EXPECT_EQ(at, GetSysColor(COLOR_BTNFACE)) << x;
      else EXPECT_EQ(at, kLooksUntouched) << x;
    }
    EXPECT_EQ(GetPixel(dc, c.Starts[0] + 1, c.Top), light) << "the grip's top";
    EXPECT_EQ(GetPixel(dc, c.Starts[0] + 1, c.Top - 1), kLooksUntouched) << "above the grip";
  }
}

// The standard check mark's black strokes turn white (and the white ones black) on a black
// button face.
TEST_F(ClassicLooksTest, TheStandardCheckMarkSwapsBlackAndWhiteOnABlackFace) {
  TBitmap target(20, 20);
  HDC dc = target.Canvas()->Handle();
  const TRect r{0, 0, 20, 20};
  const TPoint at = CheckMarkOrigin(r, 1);
  struct TFace {
    COLORREF Saved = GetSysColor(COLOR_BTNFACE);
    void Set(COLORREF C) {
      const INT i = COLOR_BTNFACE;
      SetSysColors(1, &i, &C);
    }
    ~TFace() { Set(Saved); }
  } face;
  const struct {
    COLORREF Face, Dark, Light;
  } cases[] = {{face.Saved, RGB(0, 0, 0), RGB(255, 255, 255)}, {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0)}};
  for (const auto& c : cases) {
    face.Set(c.Face);
    ClearRed(target);
    TdxBarItemControlStandardPainter::Instance()->DrawCheckMark(dc, r, true, clBtnText);
    // The shape's first point (x + 1, y + 2) in silver, the black copies below it, then white.
    EXPECT_EQ(GetPixel(dc, at.x + 1, at.y + 2), RGB(192, 192, 192));
    EXPECT_EQ(GetPixel(dc, at.x + 1, at.y + 3), c.Dark);
    EXPECT_EQ(GetPixel(dc, at.x + 1, at.y + 4), c.Dark);
    EXPECT_EQ(GetPixel(dc, at.x + 1, at.y + 5), c.Light);
  }
}

// Without a themed scheme every hot and down colour pair is one colour: a hot button is solid
// in the hot colour, a hot pressed or checked one in the down colour, a checked one that is not
// hot in the solid down colour; disabled captions are in the disabled text colour, never
// embossed.
TEST_F(ClassicLooksTest, Office11FillsWithoutAThemedScheme) {
  using namespace dxBarOffice11;
  TdxBarControl* bar = StyledToolbar(bmsOffice11);
  ASSERT_TRUE(bar);
  const TdxBarItemControlPainter* p = bar->Painter();
  ASSERT_STREQ(p->ClassName(), "TdxBarItemControlOffice11Painter");
  ASSERT_FALSE(IsOffice11SchemeThemed());
  TBitmap target(60, 24);
  HDC dc = target.Canvas()->Handle();
  const struct {
    const char* What;
    bool Selected, Pressed, Down;
    int Fill;
    bool Enabled = true;
  } cases[] = {
      {"hot", true, false, false, HotColor1},
      {"hot and pressed", true, true, false, DownColor1},
      {"hot and checked", true, false, true, DownColor1},
      {"checked", false, false, true, DownSolidColor},
      // A disabled checked button still shows that it is checked.
      {"checked and disabled", false, false, true, DownSolidColor, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    ClearRed(target);
    TdxBarItemControlPainter::TItemState s = Item(TRect{0, 0, 60, 24}, "");
    s.ShowsCaption = false;
    s.Selected = c.Selected;
    s.Pressed = c.Pressed;
    s.Down = c.Down;
    s.Enabled = c.Enabled;
    p->DrawToolbarItem(bar, dc, s);
    for (const TPoint& at : {TPoint{1, 1}, TPoint{30, 12}, TPoint{58, 22}})
      EXPECT_EQ(GetPixel(dc, at.x, at.y), ColorToRGB(Color(c.Fill))) << at.x << "," << at.y;
    EXPECT_NE(GetPixel(dc, 0, 0), ColorToRGB(Color(c.Fill))) << "the selection frame";
  }
  ClearRed(target);
  TdxBarItemControlPainter::TItemState off = Item(TRect{0, 0, 60, 24}, "WWW");
  off.Enabled = false;
  p->DrawToolbarItem(bar, dc, off);
  int disabled = 0, relief = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 60; ++x) {
      disabled += GetPixel(dc, x, y) == ColorToRGB(Color(DisabledTextColor));
      relief += GetPixel(dc, x, y) == GetSysColor(COLOR_BTNHIGHLIGHT);
    }
  EXPECT_GT(disabled, 0);
  EXPECT_EQ(relief, 0);
}

// The classic looks' combo button: idle a frame in button highlight with a highlight strip left
// of it, hot a raised edge (sunken while dropped down) with the strip in the bar brush, disabled
// a frame and strip in the bar brush; the bar brush inside and the arrow in button text, embossed
// when disabled.
TEST_F(ClassicLooksTest, StandardComboButtonsByState) {
  TdxBarControl* bar = StyledToolbar(bmsEnhanced);
  ASSERT_TRUE(bar);
  const TdxBarItemControlPainter* p = bar->Painter();
  const COLORREF face = GetSysColor(COLOR_BTNFACE), light = GetSysColor(COLOR_BTNHIGHLIGHT),
                 shadow = GetSysColor(COLOR_BTNSHADOW), text = GetSysColor(COLOR_BTNTEXT);
  const struct {
    const char* What;
    bool Enabled, Selected, DroppedDown;
    COLORREF TopLeft, BottomRight, Strip, Arrow;
  } cases[] = {
      {"idle", true, false, false, light, light, light, text},
      {"hot", true, true, false, light, shadow, face, text},
      {"dropped down", true, true, true, shadow, light, face, text},
      {"disabled", false, false, false, face, face, face, shadow},
  };
  const TRect button{10, 2, 23, 20};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TBitmap target(30, 24);
    HDC dc = target.Canvas()->Handle();
    ClearRed(target);
    TdxBarItemControlPainter::TItemState s = Item(TRect{0, 2, 23, 20}, "");
    s.Enabled = c.Enabled;
    s.Selected = c.Selected;
    p->DrawComboButton(bar, dc, s, button, c.DroppedDown);
    EXPECT_EQ(GetPixel(dc, 10, 2), c.TopLeft);
    EXPECT_EQ(GetPixel(dc, 22, 19), c.BottomRight);
    EXPECT_EQ(GetPixel(dc, 9, 10), c.Strip);
    EXPECT_EQ(GetPixel(dc, 8, 10), kLooksUntouched);
    EXPECT_EQ(GetPixel(dc, 12, 4), face) << "the inside";
    // The arrow: 5 wide (half the button, made odd), its top line through the middle.
    int arrow = 0, relief = 0;
    for (int y = 3; y < 19; ++y)
      for (int x = 11; x < 22; ++x) {
        arrow += GetPixel(dc, x, y) == c.Arrow;
        relief += GetPixel(dc, x, y) == light;
      }
    EXPECT_EQ(arrow, 5 + 3 + 1);
    EXPECT_EQ(relief, c.Enabled ? 0 : 5) << "embossed only when disabled: the highlight copy shows below right";
  }
}

// In the classic looks an expanded menu's rarely used entries lie on the rare-items colour (the
// button face lightened by 20), the others on the menu's own; a run of them is set off by a
// shadow line above it and the rare colour in the menu's side insets, down to the menu's bottom
// after the last entry.
TEST_F(ClassicLooksTest, RarelyUsedEntriesOfTheClassicLooks) {
  for (const TdxBarManagerStyle style : {bmsStandard, bmsEnhanced}) {
    SCOPED_TRACE(style);
    MakeMenuForm();
    FMenu.Manager->SetStyle(style);
    FMenu.Manager->SetMenusShowRecentItemsFirst(true);
    TdxBarItemLinks* help = FMenu.Help->ItemLinks();
    help->Items(0)->SetUseCount(40);
    help->Items(1)->SetUseCount(40);
    help->Items(2)->SetUseCount(20);
    help->Items(1)->MoveInRecentOrder(0);
    help->Items(0)->MoveInRecentOrder(0);
    Key('H', {VK_MENU});
    Key(VK_DOWN, {VK_CONTROL});
    TdxBarSubMenuControl* menu = MenuOf(FMenu.Help);
    ASSERT_TRUE(menu);
    auto restPixel = [&](TdxBarItemLink* ALink) {
      const TRect r = ALink->ItemRect();
      const TPoint p = menu->ClientToScreen(TPoint{r.right - 4, (r.top + r.bottom) / 2});
      return ScreenPixels(TRect{p.x, p.y, p.x + 1, p.y + 1}).front() & 0xFFFFFFu;
    };
    auto screenOf = [](COLORREF C) { return uint32_t(GetRValue(C)) << 16 | uint32_t(GetGValue(C)) << 8 | GetBValue(C); };
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF rare = RGB(std::min(255, GetRValue(face) + 20), std::min(255, GetGValue(face) + 20),
                              std::min(255, GetBValue(face) + 20));
    const bool recent = style != bmsStandard;
    ASSERT_EQ(menu->IsRarelyUsed(help->Items(2)), recent);
    // The keyboard selection lies on the first or second entry, depending on the look.
    TdxBarItemLink* plain = Selected(menu) == "&About" ? help->Items(1) : help->Items(0);
    EXPECT_EQ(restPixel(plain), screenOf(face));
    EXPECT_EQ(restPixel(help->Items(2)), screenOf(recent ? rare : face));
    const TRect forum = help->Items(2)->ItemRect();
    auto at = [&](int X, int Y) {
      const TPoint p = menu->ClientToScreen(TPoint{X, Y});
      return ScreenPixels(TRect{p.x, p.y, p.x + 1, p.y + 1}).front() & 0xFFFFFFu;
    };
    const int mid = (forum.top + forum.bottom) / 2;
    EXPECT_EQ(at(forum.left - 1, mid), screenOf(recent ? rare : face)) << "left inset";
    EXPECT_EQ(at(forum.right, mid), screenOf(recent ? rare : face)) << "right inset (inside the border)";
    EXPECT_EQ(at(forum.left + 40, forum.bottom), screenOf(recent ? rare : face)) << "below the last entry";
    if (recent) {
      EXPECT_EQ(at(forum.left + 60, forum.top - 1), screenOf(GetSysColor(COLOR_BTNSHADOW))) << "the line above the run";
    }
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    FForms.clear();
  }
}

// The dock: a left dock is solid in the first dock colour, a top dock a gradient from the first
// dock colour at its left to the second at its right.
TEST_F(ClassicLooksTest, Office11DockBackgrounds) {
  using namespace dxBarOffice11;
  StyledToolbar(bmsOffice11);
  TdxDockControl* top = nullptr;
  TdxDockControl* left = nullptr;
  for (int i = 0; i < FMenu.Manager->DockControlCount(); ++i) {
    TdxDockControl* d = FMenu.Manager->DockControls(i);
    if (d->DockingStyle() == dsTop) top = d;
    if (d->DockingStyle() == dsLeft) left = d;
  }
  ASSERT_TRUE(top && left);
  const TdxBarItemControlPainter* p = TdxBarItemControlOffice11Painter::Instance();
  TBitmap target(200, 40);
  HDC dc = target.Canvas()->Handle();
  ClearRed(target);
  p->DrawDockBackground(left, dc, TRect{0, 0, 30, 40});
  EXPECT_EQ(GetPixel(dc, 0, 0), ColorToRGB(Color(DockColor1)));
  EXPECT_EQ(GetPixel(dc, 29, 39), ColorToRGB(Color(DockColor1)));
  const TRect site = top->ClientRect();
  ASSERT_GT(site.right - site.left, 100);
  TBitmap wide(site.right, 10);
  HDC wdc = wide.Canvas()->Handle();
  p->DrawDockBackground(top, wdc, TRect{0, 0, site.right, 10});
  EXPECT_EQ(GetPixel(wdc, 0, 5), ColorToRGB(Color(DockColor1)));
  EXPECT_EQ(GetPixel(wdc, site.right - 1, 5), ColorToRGB(Color(DockColor2)));
}

// Changing a system colour tells the windows: the Office 2003 colours follow and the docked
// toolbar's dock repaints in them, with nobody computing them again by hand.
TEST_F(ClassicLooksTest, Office11ColoursFollowASystemColourChange) {
  using namespace dxBarOffice11;
  StyledToolbar(bmsOffice11);
  TdxDockControl* top = nullptr;
  for (int i = 0; i < FMenu.Manager->DockControlCount(); ++i)
    if (FMenu.Manager->DockControls(i)->DockingStyle() == dsTop) top = FMenu.Manager->DockControls(i);
  ASSERT_TRUE(top);
  const TPoint corner = top->ClientToScreen(TPoint{0, 0});
  const auto pixelOf = [](TColor AColor) {  // the screen's 0xRRGGBB
    const COLORREF c = ColorToRGB(AColor);
    return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
  };
  const TColor before = Color(DockColor1);
  ASSERT_EQ(ScreenPixel(corner.x, corner.y) & 0xFFFFFFu, pixelOf(before));
  struct TFace {
    COLORREF Saved = GetSysColor(COLOR_BTNFACE);
    ~TFace() {
      const INT i = COLOR_BTNFACE;
      SetSysColors(1, &i, &Saved);
    }
  } face;
  const INT index = COLOR_BTNFACE;
  const COLORREF olive = RGB(160, 170, 90);
  SetSysColors(1, &index, &olive);
  Pump();
  const TColor after = Color(DockColor1);
  EXPECT_NE(after, before);
  EXPECT_EQ(ScreenPixel(corner.x, corner.y) & 0xFFFFFFu, pixelOf(after));
  RecalcOffice11Colors();
  EXPECT_EQ(Color(DockColor1), after) << "already computed from the new colours";
}

// ---- Reference images ---------------------------------------------------------------------------------

namespace {

// Office11Blue: the Office 2003 look with the XP blue scheme ("Luna" in "NormalColor") active.
enum class TClassicLook { Standard, Enhanced, Office11, Office11Blue };

class ClassicLooksPictureTest : public BarsPictureTest, public testing::WithParamInterface<TClassicLook> {
protected:
  static const char* Name(TClassicLook ALook) {
    return ALook == TClassicLook::Standard ? "Standard" : ALook == TClassicLook::Enhanced ? "Enhanced" : "Office11";
  }
  static std::string ImageName(TClassicLook ALook) {
    return std::string("dxBarLook") + Name(ALook) + (ALook == TClassicLook::Office11Blue ? "Blue" : "");
  }
  TBarsSheet FSheet{360, 150};
};

}  // namespace

// A docked toolbar with its grip: a checked image button, "Build", a separator, "&Check", a
// drop-down button and the mark; then "Build" hot, the Options menu open (two checked entries)
// and the Help menu with its separator and a selected entry.
TEST_P(ClassicLooksPictureTest, ToolbarAndMenus) {
  const TClassicLook look = GetParam();
  std::unique_ptr<lftest::SchemeScope> blue;
  if (look == TClassicLook::Office11Blue) {
    blue = std::make_unique<lftest::SchemeScope>(u"C:\\Windows\\Resources\\Themes\\Luna\\Luna.msstyles", u"NormalColor");
    ASSERT_TRUE(IsOffice11SchemeThemed());
  }
  TForm* form = MakeMenuForm();
  TdxBarManager* m = FMenu.Manager;
  m->SetStyle(look == TClassicLook::Standard   ? bmsStandard
              : look == TClassicLook::Enhanced ? bmsEnhanced
                                               : bmsOffice11);
  m->SetCanCustomize(true);
  auto glyph = std::make_unique<TBitmap>();
  glyph->SetSize(16, 16);
  glyph->Canvas()->Brush()->SetColor(clRed);
  glyph->Canvas()->FillRect(TRect{0, 0, 16, 16});
  glyph->Canvas()->Brush()->SetColor(clBlue);
  glyph->Canvas()->FillRect(TRect{4, 4, 12, 12});
  glyph->Canvas()->Brush()->SetColor(clLime);
  glyph->Canvas()->FillRect(TRect{0, 15, 1, 16});
  TdxBar* tools = m->Bars()->Add();
  tools->SetCaption("Tools");
  tools->SetDockingStyle(dsTop);
  TdxBarButton* checked = Button(m, "Pin", "Pin", ivAlways);
  checked->SetButtonStyle(bsChecked);
  checked->SetDown(true);
  checked->SetGlyph(glyph.get());
  tools->ItemLinks()->AddItem(checked)->SetUserPaintStyle(psStandard);
  TdxBarItemLink* build = tools->ItemLinks()->AddItem(Button(m, "Build", "Build", ivAlways));
  build->SetUserPaintStyle(psCaption);
  TdxBarItemLink* check = tools->ItemLinks()->AddItem(Button(m, "Check", "&Check", ivAlways));
  check->SetUserPaintStyle(psCaption);
  check->SetBeginGroup(true);
  TdxBarButton* drop = Button(m, "Drop", "Drop", ivAlways);
  drop->SetButtonStyle(bsDropDown);
  tools->ItemLinks()->AddItem(drop)->SetUserPaintStyle(psCaption);
  tools->SetVisible(true);
  Pump();
  ASSERT_STREQ(tools->Control()->Painter()->ClassName(),
               (std::string("TdxBarItemControl") + Name(look) + "Painter").c_str());
  MoveTo(form->ClientToScreen(TPoint{340, 140}));
  FSheet.Snap(form);
  MoveTo(Centre(build));
  FSheet.Snap(form);
  MoveTo(form->ClientToScreen(TPoint{340, 140}));
  Key('O', {VK_MENU});
  FSheet.Snap(form);
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  Key('H', {VK_MENU});
  Key(VK_DOWN);
  FSheet.Snap(form);
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  FSheet.ExpectMatches(ImageName(look));
}

// The other places of each look: a docked toolbar with an edit showing its caption and a combo,
// a toolbar docked at the left (its captions turned), a floating toolbar with its caption; then
// Help used mostly for About and Online Manual, expanded, so that Brelvox Forum shows as rarely
// used (the standard look shows every entry as it is).
TEST_P(ClassicLooksPictureTest, EditsSidesFloatingAndRarelyUsedItems) {
  const TClassicLook look = GetParam();
  std::unique_ptr<lftest::SchemeScope> blue;
  if (look == TClassicLook::Office11Blue) {
    blue = std::make_unique<lftest::SchemeScope>(u"C:\\Windows\\Resources\\Themes\\Luna\\Luna.msstyles", u"NormalColor");
    ASSERT_TRUE(IsOffice11SchemeThemed());
  }
  TForm* form = MakeMenuForm();
  TdxBarManager* m = FMenu.Manager;
  m->SetStyle(look == TClassicLook::Standard   ? bmsStandard
              : look == TClassicLook::Enhanced ? bmsEnhanced
                                               : bmsOffice11);
  auto* edit = new TdxBarEdit(form);
  edit->SetCaption("Fi&nd");
  edit->SetShowCaption(true);
  edit->SetWidth(80);
  edit->SetText("tower");
  auto* combo = new TdxBarCombo(form);
  combo->SetCaption("Fruit");
  combo->SetWidth(80);
  for (const char* s : {"Apple", "Banana", "Cherry"}) combo->Items()->Add(s);
  combo->SetItemIndex(1);
  TdxBar* find = m->Bars()->Add();
  find->SetCaption("Find");
  find->SetDockingStyle(dsTop);
  find->SetRow(1);
  find->SetOneOnRow(true);
  find->ItemLinks()->AddItem(edit);
  find->ItemLinks()->AddItem(combo);
  find->SetVisible(true);
  TdxBar* side = AddTools(true);
  side->SetDockingStyle(dsLeft);
  side->SetVisible(true);
  TdxBar* floating = m->Bars()->Add();
  floating->SetCaption("Float");
  for (const char* caption : {"Pin", "Zoom"})
    floating->ItemLinks()->AddItem(Button(m, caption, caption, ivAlways))->SetUserPaintStyle(psCaption);
  floating->SetFloatLeft(form->ClientToScreen(TPoint{180, 110}).x);
  floating->SetFloatTop(form->ClientToScreen(TPoint{180, 110}).y);
  floating->SetDockingStyle(dsNone);
  floating->SetVisible(true);
  Pump();
  ASSERT_TRUE(side->Control() && side->Control()->IsVertical());
  ASSERT_TRUE(floating->Control() && floating->Control()->DockingStyle() == dsNone);
  MoveTo(form->ClientToScreen(TPoint{400, 230}));
  TBarsSheet sheet(400, 230);
  sheet.Snap(form);
  TdxBarItemLinks* help = FMenu.Help->ItemLinks();
  help->Items(0)->SetUseCount(40);
  help->Items(1)->SetUseCount(40);
  help->Items(2)->SetUseCount(20);
  help->Items(1)->MoveInRecentOrder(0);
  help->Items(0)->MoveInRecentOrder(0);
  Key('H', {VK_MENU});
  Key(VK_DOWN, {VK_CONTROL});
  sheet.Snap(form);
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  sheet.ExpectMatches(ImageName(look) + "Places");
}

INSTANTIATE_TEST_SUITE_P(Looks, ClassicLooksPictureTest,
                         testing::Values(TClassicLook::Standard, TClassicLook::Enhanced, TClassicLook::Office11,
                                         TClassicLook::Office11Blue),
                         [](const testing::TestParamInfo<TClassicLook>& AInfo) {
                           return std::string(AInfo.param == TClassicLook::Standard   ? "Standard"
                                              : AInfo.param == TClassicLook::Enhanced ? "Enhanced"
                                              : AInfo.param == TClassicLook::Office11 ? "Office11"
                                                                                     : "Office11Blue");
                         });

namespace {
class ClassicFloatingMarkPictureTest : public BarsPictureTest {};
}  // namespace

// A floating toolbar of the enhanced look offering quick customizing: its caption holds the mark
// left of the close button, here hot (a raised face with the customize arrow).
TEST_F(ClassicFloatingMarkPictureTest, EnhancedHotMark) {
  TForm* form = MakeMenuForm();
  FMenu.Manager->SetStyle(bmsEnhanced);
  FMenu.Manager->SetCanCustomize(true);
  TdxBar* tools = AddTools(false);
  ShowFloating(tools, form);
  TdxBarControl* bar = tools->Control();
  ASSERT_TRUE(bar);
  ASSERT_TRUE(bar->HasMark());
  const TRect mark = bar->GetMarkRect();
  MoveTo(bar->ClientToScreen(TPoint{(mark.left + mark.right) / 2, (mark.top + mark.bottom) / 2}));
  Pump();
  ExpectWindowShot(bar->Handle(), 2, "dxBarFloatingMarkEnhanced");
}

// With visual styles the Office 2003 look's size grip is the visual-styles look's ("Status"
// gripper 3, its size); without them the classic grip of the scroll-bar arrow's size.
TEST_F(ClassicLooksTest, Office11SizeGripFollowsVisualStyles) {
  TdxBarControl* bar = StyledToolbar(bmsOffice11);
  ASSERT_TRUE(bar);
  const TdxBarItemControlPainter* office = TdxBarItemControlOffice11Painter::Instance();
  EXPECT_EQ(office->GetSizeGripSize(FMenu.Manager),
            (TSize{GetSystemMetrics(SM_CXHSCROLL), GetSystemMetrics(SM_CYHSCROLL)}));
  ThemeFakeScope fake;
  fake.Fake->PartSize = SIZE{9, 11};
  EXPECT_EQ(office->GetSizeGripSize(FMenu.Manager), (TSize{9, 11}));
  TBitmap target(20, 20);
  const size_t from = fake.Fake->Log.size();
  office->DrawSizeGrip(bar, target.Canvas()->Handle(), TRect{0, 0, 20, 20});
  bool gripper = false;
  for (size_t i = from; i < fake.Fake->Log.size(); ++i)
    gripper = gripper || (fake.Fake->Log[i].rfind("Background ", 0) == 0 &&
                          fake.Fake->Log[i].size() >= 4 && fake.Fake->Log[i].compare(fake.Fake->Log[i].size() - 4, 4, " 3 0") == 0);
  EXPECT_TRUE(gripper);
}

// ---- Combos, drop-down parts, lists, detach bars and the MDI close button by look -------------------

namespace {

// What DrawBarBackground paints at a point of a bar (the toolbar gradient of the Office 2003 look).
COLORREF BarBackgroundAt(const TdxBarItemControlPainter* APainter, TCustomdxBarControl* ABar, int X, int Y) {
  TBitmap scratch(X + 1, Y + 1);
  APainter->DrawBarBackground(ABar, scratch.Canvas()->Handle(), TRect{0, 0, X + 1, Y + 1});
  return GetPixel(scratch.Canvas()->Handle(), X, Y);
}

// The colour FrameOffice11Rect gives a frame.
COLORREF Office11FrameColour() {
  TBitmap scratch(4, 4);
  FrameOffice11Rect(scratch.Canvas()->Handle(), TRect{0, 0, 4, 4});
  return GetPixel(scratch.Canvas()->Handle(), 0, 0);
}

}  // namespace

// The Office 2003 combo button: idle a window-coloured frame and strip round the bar's own
// background on a toolbar (the face colour in a menu); hot the scheme's frame round the button
// grown by one and the hot colour (the down colour while dropped down); disabled frame, strip
// and inside in button face with the arrow in the disabled text colour. An idle combo that is
// dropped down moves its arrow one pixel right and down.
TEST_F(ClassicLooksTest, Office11ComboButtonsByState) {
  using namespace dxBarOffice11;
  TdxBarControl* bar = StyledToolbar(bmsOffice11);
  ASSERT_TRUE(bar);
  const TdxBarItemControlPainter* p = bar->Painter();
  ASSERT_STREQ(p->ClassName(), "TdxBarItemControlOffice11Painter");
  ASSERT_FALSE(IsOffice11SchemeThemed());
  Key('H', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Help);
  ASSERT_TRUE(menu);
  const COLORREF window = GetSysColor(COLOR_WINDOW), face = GetSysColor(COLOR_BTNFACE);
  const COLORREF text = ColorToRGB(Color(TextColor));
  const TRect button{10, 2, 23, 20};
  const COLORREF toolbarInside = BarBackgroundAt(p, bar, 12, 4);
  const struct {
    const char* What;
    bool InMenu, Enabled, Selected, DroppedDown;
    COLORREF Frame, Strip, Inside, Arrow;
    int ArrowLeft;  // the arrow's first column: 5 wide, centred, moved right when dropped down
  } cases[] = {
      {"idle on a toolbar", false, true, false, false, window, window, toolbarInside, text, 14},
      {"idle in a menu", true, true, false, false, window, window, ColorToRGB(Color(FaceColor)), text, 14},
      {"dropped down, not hot", false, true, false, true, window, window, toolbarInside, text, 15},
      {"hot", false, true, true, false, Office11FrameColour(), kLooksUntouched, ColorToRGB(Color(HotColor1)), text, 14},
      {"hot and dropped down", false, true, true, true, Office11FrameColour(), kLooksUntouched,
       ColorToRGB(Color(DownColor1)), text, 14},
      {"disabled", false, false, false, false, face, face, face, ColorToRGB(Color(DisabledTextColor)), 14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TBitmap target(30, 24);
    HDC dc = target.Canvas()->Handle();
    ClearRed(target);
    TdxBarItemControlPainter::TItemState s = Item(TRect{0, 2, 23, 20}, "");
    s.Enabled = c.Enabled;
    s.Selected = c.Selected;
    s.InMenu = c.InMenu;
    p->DrawComboButton(c.InMenu ? static_cast<TCustomdxBarControl*>(menu) : bar, dc, s, button, c.DroppedDown);
    if (c.Selected) {
      EXPECT_EQ(GetPixel(dc, 9, 1), c.Frame) << "the frame round the button grown by one";
      EXPECT_EQ(GetPixel(dc, 23, 20), c.Frame);
    } else {
      EXPECT_EQ(GetPixel(dc, 10, 2), c.Frame);
      EXPECT_EQ(GetPixel(dc, 22, 19), c.Frame);
      EXPECT_EQ(GetPixel(dc, 9, 10), c.Strip);
      EXPECT_EQ(GetPixel(dc, 8, 10), kLooksUntouched);
    }
    EXPECT_EQ(GetPixel(dc, 12, 4), c.Inside) << "the inside";
    int arrow = 0, left = 99;
    for (int y = 3; y < 20; ++y)
      for (int x = 11; x < 23; ++x)
        if (GetPixel(dc, x, y) == c.Arrow) {
          ++arrow;
          left = std::min(left, x);
        }
    EXPECT_EQ(arrow, 5 + 3 + 1);
    EXPECT_EQ(left, c.ArrowLeft);
  }
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
}

// A drop-down button's arrow part in an Office 2003 menu: idle, a box framed in the dark
// separator colour; selected, the scheme's frame.
TEST_F(ClassicLooksTest, Office11DropDownPartFramesInAMenu) {
  using namespace dxBarOffice11;
  TdxBarControl* bar = StyledToolbar(bmsOffice11);
  ASSERT_TRUE(bar);
  const TdxBarItemControlPainter* p = bar->Painter();
  for (const bool selected : {false, true}) {
    SCOPED_TRACE(selected ? "selected" : "idle");
    TBitmap target(60, 20);
    HDC dc = target.Canvas()->Handle();
    ClearRed(target);
    TdxBarItemControlPainter::TItemState s = Item(TRect{0, 0, 60, 20}, "");
    s.InMenu = true;
    s.Selected = selected;
    s.ArrowWidth = 14;
    p->DrawDropDownPart(bar, dc, s);
    const COLORREF frame = selected ? Office11FrameColour() : ColorToRGB(Color(SeparatorDark));
    for (const TPoint& at : {TPoint{46, 0}, TPoint{46, 19}, TPoint{59, 10}, TPoint{52, 19}})
      EXPECT_EQ(GetPixel(dc, at.x, at.y), frame) << at.x << "," << at.y;
    EXPECT_EQ(GetPixel(dc, 45, 10), kLooksUntouched) << "nothing left of the part";
  }
}

// The Office 2003 menu's image column: the light gradient, the dark one over the whole column
// once the menu shows its rarely used entries expanded.
TEST_F(ClassicLooksTest, Office11MenuColumnDarkensWhileRarelyUsedEntriesShow) {
  using namespace dxBarOffice11;
  MakeMenuForm();
  FMenu.Manager->SetStyle(bmsOffice11);
  FMenu.Manager->SetMenusShowRecentItemsFirst(true);
  TdxBarItemLinks* help = FMenu.Help->ItemLinks();
  help->Items(0)->SetUseCount(40);
  help->Items(1)->SetUseCount(40);
  help->Items(2)->SetUseCount(20);
  help->Items(1)->MoveInRecentOrder(0);
  help->Items(0)->MoveInRecentOrder(0);
  Key('H', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Help);
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->Painter(), TdxBarItemControlOffice11Painter::Instance());
  auto screenOf = [](TColor C) {
    const COLORREF c = ColorToRGB(C);
    return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
  };
  // The column's first pixel at the middle of an entry (the entry not selected).
  auto columnPixel = [&](TdxBarItemLink* ALink) {
    const TRect r = ALink->ItemRect();
    const TPoint at = menu->ClientToScreen(TPoint{r.left, (r.top + r.bottom) / 2});
    return ScreenPixel(at.x, at.y) & 0xFFFFFFu;
  };
  TdxBarItemLink* plain = Selected(menu) == "&About" ? help->Items(1) : help->Items(0);
  ASSERT_FALSE(menu->ShowsRarelyUsedItems());
  EXPECT_EQ(columnPixel(plain), screenOf(Color(BarColor1)));
  Key(VK_DOWN, {VK_CONTROL});
  menu = MenuOf(FMenu.Help);
  ASSERT_TRUE(menu);
  ASSERT_TRUE(menu->IsRarelyUsed(help->Items(2)));
  EXPECT_TRUE(menu->ShowsRarelyUsedItems());
  plain = Selected(menu) == "&About" ? help->Items(1) : help->Items(0);
  EXPECT_EQ(columnPixel(plain), screenOf(Color(BarDarkColor1)));
  EXPECT_EQ(columnPixel(help->Items(2)), screenOf(Color(BarDarkColor1)));
  const TRect last = help->Items(2)->ItemRect();
  const TPoint below = menu->ClientToScreen(TPoint{last.left, last.bottom});
  EXPECT_EQ(ScreenPixel(below.x, below.y) & 0xFFFFFFu, screenOf(Color(BarDarkColor1))) << "the column below the entries";
  EXPECT_NE(Color(BarDarkColor1), Color(BarColor1));
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
}

// The detach bar of an Office 2003 menu: 2 pixels in from the sides and 4 from the top; idle in
// the detach caption colour, hot the scheme's frame round the selected colour; a row of gripper
// dots (a 4-pixel pattern) across its middle half only.
TEST_F(ClassicLooksTest, Office11DetachBar) {
  using namespace dxBarOffice11;
  TdxBarControl* bar = StyledToolbar(bmsOffice11);
  ASSERT_TRUE(bar);
  const TdxBarItemControlPainter* p = bar->Painter();
  EXPECT_EQ(p->InflateMenuDetachBounds(TRect{0, 0, 100, 50}), (TRect{2, 4, 98, 46}));
  EXPECT_EQ(p->GetDetachCaptionHeight(16), 9 + 5);
  EXPECT_EQ(p->GetDetachCaptionHeight(18), 9 + 5);
  for (const bool hot : {false, true}) {
    SCOPED_TRACE(hot ? "hot" : "idle");
    TBitmap target(80, 9);
    HDC dc = target.Canvas()->Handle();
    ClearRed(target);
    p->DrawMenuDetachCaption(bar, dc, TRect{0, 0, 80, 9}, hot);
    const COLORREF fill = ColorToRGB(Color(hot ? HotColor1 : DetachCaptionColor));
    EXPECT_EQ(GetPixel(dc, 0, 0), hot ? Office11FrameColour() : fill);
    EXPECT_EQ(GetPixel(dc, 1, 1), fill);
    // Outside the middle half and above and below the dots' row: the fill.
    for (int y = 1; y < 8; ++y)
      for (int x = 1; x < 79; ++x) {
        const bool dotsRow = y >= 2 && y < 6 && x >= 20 && x < 60;
        if (!dotsRow) {
          EXPECT_EQ(GetPixel(dc, x, y), fill) << x << "," << y;
        }
      }
    int dots = 0;
    for (int y = 2; y < 6; ++y)
      for (int x = 20; x < 56; ++x) {
        dots += GetPixel(dc, x, y) != fill;
        EXPECT_EQ(GetPixel(dc, x, y), GetPixel(dc, x + 4, y)) << "a pattern of 4 pixels at " << x << "," << y;
      }
    EXPECT_GE(dots, 9 * 4) << "nine or ten dots of two tones";
  }
}

// A combo's drop-down list in the classic looks: a 2-pixel raised edge, outer and inner.
TEST_F(ClassicLooksTest, ClassicDropDownListBorder) {
  for (const TdxBarItemControlPainter* p :
       {static_cast<const TdxBarItemControlPainter*>(TdxBarItemControlStandardPainter::Instance()),
        static_cast<const TdxBarItemControlPainter*>(TdxBarItemControlEnhancedPainter::Instance())}) {
    SCOPED_TRACE(p->ClassName());
    EXPECT_EQ(p->GetDropDownListBorderWidth(), 2);
    TBitmap target(20, 20);
    HDC dc = target.Canvas()->Handle();
    ClearRed(target);
    p->DrawDropDownListBorder(dc, TRect{0, 0, 20, 20});
    EXPECT_EQ(GetPixel(dc, 0, 5), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(GetPixel(dc, 1, 5), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(GetPixel(dc, 19, 5), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(GetPixel(dc, 18, 5), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(dc, 2, 5), kLooksUntouched) << "the inside is the list's";
  }
}

// The standard look's MDI buttons are the system's caption buttons; with the manager's
// FlatCloseButton the close button is the flat one inside a raised edge, sunken only while
// pressed with the cursor on it. The other buttons stay as they were.
TEST_F(ClassicLooksTest, StandardFlatMdiCloseButton) {
  TdxBarControl* bar = StyledToolbar(bmsStandard);
  ASSERT_TRUE(bar);
  const TdxBarItemControlPainter* p = bar->Painter();
  const TdxBarItemControlPainter* base = TdxBarItemControlPainter::Instance();
  const TRect r{0, 0, 16, 14};
  auto draw = [&](const TdxBarItemControlPainter* APainter, int AKind, bool AHot, bool APressed) {
    auto target = std::make_unique<TBitmap>(16, 14);
    ClearRed(*target);
    APainter->DrawMdiButton(bar, target->Canvas()->Handle(), r, AKind, true, AHot, APressed);
    return target;
  };
  auto same = [](TBitmap& A, TBitmap& B) {
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 16; ++x)
        if (GetPixel(A.Canvas()->Handle(), x, y) != GetPixel(B.Canvas()->Handle(), x, y)) return false;
    return true;
  };
  {
    auto standard = draw(p, 2, false, false), system = draw(base, 2, false, false);
    EXPECT_TRUE(same(*standard, *system)) << "without FlatCloseButton the system's button";
  }
  FMenu.Manager->SetFlatCloseButton(true);
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
  const struct {
    const char* What;
    bool Hot, Pressed;
    COLORREF TopLeft, BottomRight;
  } cases[] = {
      {"idle", false, false, light, shadow},
      {"hot", true, false, light, shadow},
      {"pressed with the cursor on it", true, true, shadow, light},
      {"pressed with the cursor off it", false, true, light, shadow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    auto flat = draw(p, 2, c.Hot, c.Pressed);
    HDC dc = flat->Canvas()->Handle();
    EXPECT_EQ(GetPixel(dc, 0, 5), c.TopLeft);
    EXPECT_EQ(GetPixel(dc, 5, 0), c.TopLeft);
    EXPECT_EQ(GetPixel(dc, 15, 5), c.BottomRight);
    EXPECT_EQ(GetPixel(dc, 5, 13), c.BottomRight);
    auto system = draw(base, 2, c.Hot, c.Pressed);
    EXPECT_FALSE(same(*flat, *system));
  }
  for (int kind : {0, 1}) {
    auto standard = draw(p, kind, false, false), system = draw(base, kind, false, false);
    EXPECT_TRUE(same(*standard, *system)) << "kind " << kind;
  }
}

// The enhanced look's mark in a floating bar's caption: the bar's face, a raised edge while hot
// and a sunken one while open, the customize arrow (5, 3 and 1 pixels) in its middle.
TEST_F(ClassicLooksTest, EnhancedFloatingMark) {
  TdxBarControl* bar = StyledToolbar(bmsEnhanced);
  ASSERT_TRUE(bar);
  const TdxBarItemControlPainter* p = bar->Painter();
  const COLORREF face = GetSysColor(COLOR_BTNFACE), light = GetSysColor(COLOR_BTNHIGHLIGHT),
                 shadow = GetSysColor(COLOR_BTNSHADOW), text = GetSysColor(COLOR_BTNTEXT);
  const struct {
    int State;
    COLORREF TopLeft, BottomRight;
  } cases[] = {{0, face, face}, {1, light, shadow}, {2, shadow, light}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.State);
    TBitmap target(15, 15);
    HDC dc = target.Canvas()->Handle();
    ClearRed(target);
    p->DrawFloatingMarkButton(bar, dc, TRect{0, 0, 15, 15}, c.State);
    EXPECT_EQ(GetPixel(dc, 0, 7), c.TopLeft);
    EXPECT_EQ(GetPixel(dc, 7, 0), c.TopLeft);
    EXPECT_EQ(GetPixel(dc, 14, 7), c.BottomRight);
    EXPECT_EQ(GetPixel(dc, 7, 14), c.BottomRight);
    EXPECT_EQ(GetPixel(dc, 2, 2), face);
    int arrow = 0, left = 99, right = -1;
    for (int y = 1; y < 14; ++y)
      for (int x = 1; x < 14; ++x)
        if (GetPixel(dc, x, y) == text) {
          ++arrow;
          left = std::min(left, x);
          right = std::max(right, x);
        }
    EXPECT_EQ(arrow, 5 + 3 + 1);
    EXPECT_EQ(left + right, 14) << "centred";
  }
}

// The expand button of an Office 2003 menu showing only its recent entries: a row as high as
// the colour set's 16-pixel expand mark + 2, the mark's black double chevron (14 pixels) centred
// on it, its magenta background never shown.
TEST_F(ClassicLooksTest, Office11MenuExpandButtonShowsTheExpandMark) {
  MakeMenuForm();
  FMenu.Manager->SetStyle(bmsOffice11);
  FMenu.Manager->SetMenusShowRecentItemsFirst(true);
  TdxBarItemLinks* help = FMenu.Help->ItemLinks();
  help->Items(0)->SetUseCount(40);
  help->Items(1)->SetUseCount(40);
  help->Items(2)->SetUseCount(20);
  help->Items(1)->MoveInRecentOrder(0);
  help->Items(0)->MoveInRecentOrder(0);
  Key('H', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Help);
  ASSERT_TRUE(menu);
  ASSERT_TRUE(menu->HasExpandButton());
  ASSERT_TRUE(dxOffice11SubMenuExpandBitmap());
  const TRect button = menu->GetExpandButtonRect();
  EXPECT_EQ(button.bottom - button.top, 16 + 2);
  const TPoint origin = menu->ClientToScreen(TPoint{button.left, button.top});
  const int w = button.right - button.left, h = button.bottom - button.top;
  const std::vector<uint32_t> pixels = ScreenPixels(TRect{origin.x, origin.y, origin.x + w, origin.y + h});
  int black = 0, magenta = 0, left = w, right = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t p = pixels[size_t(y * w + x)] & 0xFFFFFFu;
      magenta += p == 0xFF00FFu;
      if (p != 0) continue;
      ++black;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  EXPECT_EQ(black, 14);
  EXPECT_EQ(magenta, 0);
  EXPECT_LE(std::abs((left + right) - (w - 1)), 2) << "centred: " << left << ".." << right << " of " << w;
  // The row on the menu's gradient column and window colour, the mark in the middle.
  TBarsSheet row(w, h);
  row.Snap(origin);
  row.ExpectMatches("dxBarOffice11ExpandButton");
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
}

// An Office 2003 menu that can be torn off: the detach bar 4 pixels below the menu's top, in the
// detach caption colour with a row of gripper dots across its middle half, above the entries.
TEST_F(ClassicFloatingMarkPictureTest, Office11DetachableMenu) {
  TForm* form = MakeMenuForm();
  FMenu.Manager->SetStyle(bmsOffice11);
  TdxBar* target = FMenu.Manager->Bars()->Add();
  target->SetCaption("Options");
  target->ItemLinks()->AddItem(FMenu.SaveBackups);
  target->SetFloatLeft(form->Left() + 200);
  target->SetFloatTop(form->Top() + 150);
  target->SetDockingStyle(dsNone);
  FMenu.Options->SetDetachable(true);
  FMenu.Options->SetDetachingBarIndex(target->Index());
  Key('O', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Options);
  ASSERT_TRUE(menu);
  ASSERT_TRUE(menu->CanDetach());
  const TRect d = menu->GetDetachBarRect();
  EXPECT_EQ(d.top, 4);
  EXPECT_EQ(d.left, 2);
  // Round the bar: the menu colour above and right of it and in the row below; left of it the
  // image column's first colour.
  auto at = [&](int X, int Y) {
    const TPoint p = menu->ClientToScreen(TPoint{X, Y});
    return ScreenPixel(p.x, p.y) & 0xFFFFFFu;
  };
  auto screenOf = [](TColor C) {
    const COLORREF c = ColorToRGB(C);
    return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
  };
  const uint32_t menuColour = screenOf(dxBarOffice11::Color(dxBarOffice11::MenuColor));
  for (const TPoint& p : {TPoint{5, 1}, TPoint{20, 3}, TPoint{d.right, d.top + 1}, TPoint{d.left + 5, d.bottom}})
    EXPECT_EQ(at(p.x, p.y), menuColour) << p.x << "," << p.y;
  EXPECT_EQ(at(1, d.top + 1), screenOf(dxBarOffice11::Color(dxBarOffice11::BarColor1)));
  ExpectWindowShot(menu->Handle(), 0, "dxBarOffice11DetachableMenu");
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
}

// An edit showing its caption in an Office 2003 menu keeps the menu's image column under the
// caption: the same gradient, as wide, as on the button entry above it.
TEST_F(ClassicLooksTest, Office11MenuEditKeepsTheImageColumn) {
  TForm* form = MakeMenuForm();
  FMenu.Manager->SetStyle(bmsOffice11);
  auto* edit = new TdxBarEdit(form);
  edit->SetCaption("Fi&nd");
  edit->SetShowCaption(true);
  edit->SetWidth(80);
  TdxBarItemLink* editLink = FMenu.Help->ItemLinks()->AddItem(edit);
  Key('H', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Help);
  ASSERT_TRUE(menu);
  // The entry just above the edit, not the selected first one.
  TdxBarItemLink* above = FMenu.Help->ItemLinks()->VisibleItems(editLink->VisibleIndex() - 1);
  ASSERT_NE(above, FMenu.Help->ItemLinks()->VisibleItems(0));
  const TRect e = editLink->ItemRect(), b = above->ItemRect();
  ASSERT_EQ(e.left, b.left);
  const int w = menu->GlyphColumnWidth();
  auto row = [&](const TRect& R, int AY) {
    const TPoint p = menu->ClientToScreen(TPoint{R.left, AY});
    return ScreenPixels(TRect{p.x, p.y, p.x + w + 2, p.y + 1});
  };
  const std::vector<uint32_t> button = row(b, (b.top + b.bottom) / 2), edited = row(e, e.top + 1);  // above the caption's text
  for (int x = 1; x < w - 1; ++x) EXPECT_EQ(edited[size_t(x)], button[size_t(x)]) << "column pixel " << x;
  const COLORREF first = ColorToRGB(dxBarOffice11::Color(dxBarOffice11::BarColor1));
  EXPECT_EQ(edited[0] & 0xFFFFFFu, uint32_t(GetRValue(first)) << 16 | uint32_t(GetGValue(first)) << 8 | GetBValue(first));
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
}

// An edit's caption on an Office 2003 toolbar lies on the toolbar's gradient, not on a box of
// the menu colour.
TEST_F(ClassicLooksTest, Office11ToolbarEditCaptionLiesOnTheToolbar) {
  TdxBarControl* bar = StyledToolbar(bmsOffice11);
  ASSERT_TRUE(bar);
  const TdxBarItemControlPainter* p = bar->Painter();
  TBitmap target(80, 22);
  HDC dc = target.Canvas()->Handle();
  ClearRed(target);
  TdxBarItemControlPainter::TItemState s = Item(TRect{0, 0, 80, 22}, "Find");
  TRect r = s.R;
  p->DrawEditWithCaption(bar, dc, s, 30, r);
  EXPECT_EQ(r.left, 30);
  for (const TPoint& at : {TPoint{1, 1}, TPoint{2, 20}, TPoint{28, 11}})
    EXPECT_EQ(GetPixel(dc, at.x, at.y), BarBackgroundAt(p, bar, at.x, at.y)) << at.x << "," << at.y;
  EXPECT_NE(BarBackgroundAt(p, bar, 1, 1), BarBackgroundAt(p, bar, 2, 20)) << "a gradient";
}

// The face of a small button inside an Office 2003 edit (spin, ellipsis): hot the scheme's frame
// round the hot colour (the down colour while pressed); disabled a frame in the disabled text
// colour round button face; otherwise a frame in the bar brush (the flat look's face on a
// toolbar) round the face colour.
TEST_F(ClassicLooksTest, Office11EditButtonFacesByState) {
  using namespace dxBarOffice11;
  TdxBarControl* bar = StyledToolbar(bmsOffice11);
  ASSERT_TRUE(bar);
  const TdxBarItemControlPainter* p = bar->Painter();
  LOGBRUSH flatFace{};
  ASSERT_TRUE(GetObject(FMenu.Manager->FlatFaceBrush(), sizeof flatFace, &flatFace));
  const struct {
    const char* What;
    bool Enabled;
    int State;
    COLORREF Frame, Inside;
  } cases[] = {
      {"idle", true, 0, flatFace.lbColor, ColorToRGB(Color(FaceColor))},
      {"hot", true, 1, Office11FrameColour(), ColorToRGB(Color(HotColor1))},
      {"pressed", true, 2, Office11FrameColour(), ColorToRGB(Color(DownHotColor))},
      {"disabled", false, 0, ColorToRGB(Color(DisabledTextColor)), GetSysColor(COLOR_BTNFACE)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TBitmap target(14, 10);
    HDC dc = target.Canvas()->Handle();
    ClearRed(target);
    p->DrawEditButtonFace(bar, dc, TRect{0, 0, 14, 10}, c.Enabled, c.State);
    EXPECT_EQ(GetPixel(dc, 0, 0), c.Frame);
    EXPECT_EQ(GetPixel(dc, 13, 9), c.Frame);
    EXPECT_EQ(GetPixel(dc, 6, 5), c.Inside);
  }
}

// The arrow part of a drop-down button and an edit's caption on a classic toolbar lie on the
// bar's own background: a bar with a colour of its own shows that colour round the arrow and
// the caption, as under the buttons.
TEST_F(ClassicLooksTest, ClassicToolbarPartsKeepTheBarsOwnBackground) {
  for (const TdxBarManagerStyle style : {bmsStandard, bmsEnhanced}) {
    SCOPED_TRACE(style);
    TdxBarControl* bar = StyledToolbar(style);
    ASSERT_TRUE(bar);
    const COLORREF olive = RGB(120, 140, 40);
    bar->Bar()->SetColor(TColor(olive));
    const TdxBarItemControlPainter* p = bar->Painter();
    TBitmap target(40, 22);
    HDC dc = target.Canvas()->Handle();
    ClearRed(target);
    TdxBarItemControlPainter::TItemState s = Item(TRect{0, 0, 40, 22}, "");
    s.ArrowWidth = 12;
    p->DrawDropDownPart(bar, dc, s);
    EXPECT_EQ(GetPixel(dc, 29, 2), olive);
    EXPECT_EQ(GetPixel(dc, 38, 19), olive);
    EXPECT_EQ(GetPixel(dc, 27, 10), kLooksUntouched) << "nothing left of the part";
    // An edit's caption and the gap before its editor lie on that colour too.
    ClearRed(target);
    TdxBarItemControlPainter::TItemState e = Item(TRect{0, 0, 40, 22}, "");
    TRect editor = e.R;
    p->DrawEditWithCaption(bar, dc, e, 20, editor);
    EXPECT_EQ(editor.left, 20);
    for (const TPoint& at : {TPoint{0, 0}, TPoint{10, 11}, TPoint{18, 21}})
      EXPECT_EQ(GetPixel(dc, at.x, at.y), olive) << at.x << "," << at.y;
    EXPECT_EQ(GetPixel(dc, 20, 10), kLooksUntouched) << "the editor's part is the editor's";
    FForms.clear();
  }
}

// Disabled images in the Office 2003 look are always faded toward its disabled image colour,
// even with the manager's MakeDisabledImagesFaded off, where the standard look draws the classic
// silhouette in button shadow.
TEST_F(ClassicLooksTest, Office11DisabledImagesAreAlwaysFaded) {
  TBitmap glyph;
  glyph.SetSize(16, 16);
  glyph.Canvas()->Brush()->SetColor(clRed);
  glyph.Canvas()->FillRect(TRect{0, 0, 16, 16});
  glyph.Canvas()->Brush()->SetColor(clLime);
  glyph.Canvas()->FillRect(TRect{0, 15, 1, 16});  // the transparent colour
  for (const TdxBarManagerStyle style : {bmsOffice11, bmsStandard}) {
    SCOPED_TRACE(style);
    TdxBarControl* bar = StyledToolbar(style);
    ASSERT_TRUE(bar);
    FMenu.Manager->SetMakeDisabledImagesFaded(false);
    TBitmap target(30, 24);
    HDC dc = target.Canvas()->Handle();
    ClearRed(target);
    TdxBarItemControlPainter::TItemState s = Item(TRect{0, 0, 30, 24}, "");
    s.Enabled = false;
    s.ShowsCaption = false;
    s.ShowsImage = true;
    s.Glyph = &glyph;
    bar->Painter()->DrawToolbarItem(bar, dc, s);
    const COLORREF centre = GetPixel(dc, 15, 12);
    EXPECT_NE(centre, RGB(255, 0, 0)) << "never the image's own colour";
    if (style == bmsOffice11) {
      EXPECT_NE(centre, GetSysColor(COLOR_BTNSHADOW));
      EXPECT_EQ(bar->Painter()->GetDisabledImageColor(FMenu.Manager),
                dxBarOffice11::Color(dxBarOffice11::DisabledImageColor));
    } else {
      EXPECT_EQ(centre, GetSysColor(COLOR_BTNSHADOW)) << "the classic silhouette";
    }
    FForms.clear();
  }
}

// A floating bar of the classic looks keeps a ring of its background round its items (4 pixels at
// the sides, 2 under the caption, 1 at the bottom) and its caption's customize button is 13
// pixels wide; the flat look puts its items right inside the frame and keeps a square button.
TEST_F(ClassicFloatingMarkPictureTest, FloatingInsetsAndCustomizeButtonWidthByLook) {
  const struct {
    TdxBarManagerStyle Style;
    int Side, Top, Bottom, MarkWidth;  // MarkWidth 0: as wide as the caption is high
  } cases[] = {
      {bmsStandard, 4, 2, 1, 13},
      {bmsEnhanced, 4, 2, 1, 13},
      {bmsFlat, 0, 0, 0, 0},
  };
  TForm* form = MakeMenuForm();
  FMenu.Manager->SetCanCustomize(true);
  TdxBar* tools = AddTools(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.Style));
    FMenu.Manager->SetStyle(c.Style);
    ShowFloating(tools, form);
    TdxBarControl* bar = tools->Control();
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->DockingStyle(), dsNone);
    const TdxBarItemControlPainter* p = bar->Painter();
    const int f = p->GetFloatingFrameWidth(FMenu.Manager), caption = p->GetCaptionHeight(FMenu.Manager);
    EXPECT_EQ(bar->FrameInsets(), (TRect{f + c.Side, f + caption + c.Top, f + c.Side, f + c.Bottom}));
    // The window is the items' area and that frame; the first item starts at its corner.
    EXPECT_EQ(tools->GetNonClientWidth(dsNone), 2 * f + 2 * c.Side);
    const TRect first = tools->ItemLinks()->VisibleItems(0)->ItemRect();
    EXPECT_EQ(first.left, f + c.Side);
    EXPECT_EQ(first.top, f + caption + c.Top);
    int bottom = 0;
    for (int i = 0; i < tools->ItemLinks()->VisibleItemCount(); ++i)
      bottom = std::max(bottom, int(tools->ItemLinks()->VisibleItems(i)->ItemRect().bottom));
    EXPECT_LE(bottom, bar->ClientHeight() - f - c.Bottom);
    if (bar->HasMark()) {
      const TRect mark = bar->GetMarkRect(), box = bar->GetCaptionClientRect();
      const int side = box.bottom - box.top;
      EXPECT_EQ(mark.right - mark.left, c.MarkWidth ? c.MarkWidth : side);
      EXPECT_EQ(mark.right, box.right - (bar->CanClose() ? side : 0));
    } else {
      EXPECT_NE(c.Style, bmsEnhanced) << "the enhanced look offers the mark";
    }
  }
}

// An open menu covers its whole window in every look, also where the plain looks keep a margin
// between the one-pixel border and the items, with and without a side bar: nothing of the red
// form under it shows through.
TEST_F(ClassicLooksTest, OpenMenusPaintTheirWholeWindow) {
  for (const TdxBarManagerStyle style : {bmsStandard, bmsEnhanced, bmsFlat, bmsXP, bmsOffice11})
    for (const int sideBar : {0, 12}) {
      SCOPED_TRACE(testing::Message() << "style " << style << ", side bar " << sideBar);
      TForm* form = MakeMenuForm();
      form->SetColor(clRed);
      FMenu.Manager->SetStyle(style);
      FMenu.Help->SetBarSize(sideBar);
      Pump();
      ClickAt(Centre(FMenu.MainMenu->ItemLinks()->Items(2)));
      TdxBarSubMenuControl* menu = MenuOf(FMenu.Help);
      ASSERT_TRUE(menu);
      RECT w;
      GetWindowRect(menu->Handle(), &w);
      ASSERT_GT(w.bottom - w.top, 20);
      const std::vector<uint32_t> pixels = ScreenPixels(TRect{w.left, w.top, w.right, w.bottom});
      const int width = w.right - w.left;
      std::string red;
      for (size_t i = 0; i < pixels.size(); ++i)
        if ((pixels[i] & 0xFFFFFFu) == 0xFF0000u && red.size() < 80)
          red += " " + std::to_string(int(i) % width) + "," + std::to_string(int(i) / width);
      EXPECT_EQ(red, "") << "red pixels of a " << width << " x " << w.bottom - w.top << " menu";
      Key(VK_ESCAPE);
      Key(VK_ESCAPE);
      FForms.clear();
    }
}
