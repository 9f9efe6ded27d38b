// The visual-styles painter against its rules: the metrics it reads from the theme (part sizes
// and content margins, so another theme gives another layout), and what it draws with which
// theme part and state.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls/ThemeParts.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/SysColors.h"
#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarDockControl.h"
#include "ui/foundation/dxThemeFake.h"

using namespace bartest;

namespace {

class XPPainterRulesTest : public BarsTest {
protected:
  TdxBarManager* XPManager() {
    TForm* form = MakeForm(20, 20, 300, 200);
    auto* m = new TdxBarManager(form);
    m->SetStyle(bmsXP);
    return m;
  }
  // The metrics the manager and its bars take from the painter, as one row of numbers.
  static std::vector<int> Metrics(TdxBarManager* M) {
    const TdxBarItemControlPainter* p = TdxBarItemControlXPPainter::Instance();
    const TSize close = p->GetCloseButtonSize(M), grip = p->GetSizeGripSize(M);
    return {p->GetGripOffset(M),          p->GetGripSize(M),           p->GetToolbarSeparatorSize(),
            p->GetMenuSeparatorHeight(),  p->GetButtonWidthPadding(M), p->GetButtonHeightPadding(M),
            close.cx,                     close.cy,                    grip.cx,
            grip.cy,                      p->GetMenuSeparatorIndent(M)};
  }
};

TEST_F(XPPainterRulesTest, MetricsFollowTheThemesPartSizesAndMargins) {
  // Our theme: the "Rebar" gripper is 5 wide, both "ToolBar" separators 6 x 6, the split button
  // has content margins of 3, the "Window" small close button is 13 x 13 and the "Status"
  // gripper 12 x 12. The grip is its offset (0) + the gripper + 2; the paddings are the split
  // button's vertical margins; menu group separators have no indent.
  UseVisualStyles(true);
  TdxBarManager* m = XPManager();
  ASSERT_EQ(m->PainterClass(), TdxBarItemControlXPPainter::Instance());
  EXPECT_EQ(Metrics(m), (std::vector<int>{0, 7, 6, 6, 6, 6, 13, 13, 12, 12, 0}));
  // The manager keeps them: 16-pixel images make 22 x 22 buttons.
  EXPECT_EQ(m->GripSize(), 7);
  EXPECT_EQ(m->ButtonWidth(), 22);
  EXPECT_EQ(m->ButtonHeight(), 22);

  // Another theme: every part 9 x 11, content margins 4, 3, 4, 5 (left, top, right, bottom).
  UseVisualStyles(false);
  ThemeFakeScope fake;
  fake.Fake->PartSize = SIZE{9, 11};
  fake.Fake->ContentMargins = RECT{4, 3, 4, 5};
  EXPECT_EQ(Metrics(m), (std::vector<int>{0, 11, 9, 11, 8, 8, 9, 11, 9, 11, 0}));
}

// The progress bar's height and colour come from the "Progress" parts: the chunk's height and
// the bar's vertical content margins; the chunk's fill colour, the highlight without one.
TEST_F(XPPainterRulesTest, ProgressMetricsFollowTheTheme) {
  UseVisualStyles(true);
  TdxBarManager* m = XPManager();
  ThemeFakeScope fake;
  fake.Fake->PartSize = SIZE{9, 11};
  fake.Fake->ContentMargins = RECT{4, 3, 4, 5};
  const TdxBarItemControlPainter* xp = TdxBarItemControlXPPainter::Instance();
  EXPECT_EQ(xp->GetProgressMinHeight(m), 11 + 3 + 5);
  EXPECT_EQ(xp->GetProgressColor(m), clHighlight);
  fake.Fake->Colors[UxTheme::TMT_FILLCOLOR] = RGB(10, 200, 30);
  EXPECT_EQ(xp->GetProgressColor(m), TColor(RGB(10, 200, 30)));
}

TEST_F(XPPainterRulesTest, ArrowsAreThreePixelsWiderThanThePlainOnes) {
  UseVisualStyles(true);
  TdxBarManager* m = XPManager();
  const TdxBarItemControlPainter* xp = TdxBarItemControlXPPainter::Instance();
  const TdxBarItemControlPainter* base = TdxBarItemControlPainter::Instance();
  const struct {
    bool LargeIcons;
    int Arrow, LargeArrowWidth, LargeArrow;
  } cases[] = {{false, 14, 13, 16}, {true, 26, 13, 16}, {false, 14, 20, 23}};
  for (const auto& c : cases) {
    m->SetLargeIcons(c.LargeIcons);
    m->SetLargeButtonArrowWidth(c.LargeArrowWidth);
    EXPECT_EQ(xp->GetArrowWidth(m), c.Arrow) << c.LargeIcons << " " << c.LargeArrowWidth;
    EXPECT_EQ(xp->GetArrowWidth(m), base->GetArrowWidth(m) + 3);
    EXPECT_EQ(xp->GetLargeArrowWidth(m), c.LargeArrow) << c.LargeIcons << " " << c.LargeArrowWidth;
    EXPECT_EQ(m->ArrowWidth(), c.Arrow) << c.LargeIcons;
  }
}

// ---- Which theme part draws what --------------------------------------------------------------------

namespace {

// The theme parts a drawing asked for, as "Class part state", read off the recording provider.
std::vector<std::string> PartsDrawn(TdxRecordingThemeProvider& AFake, size_t AFrom) {
  std::vector<std::string> parts;
  for (size_t i = AFrom; i < AFake.Log.size(); ++i) {
    const std::string& l = AFake.Log[i];
    if (l.rfind("Background ", 0) != 0) continue;
    const size_t a = l.find(' ', 11);
    const HTHEME h = HTHEME(std::stoul(l.substr(11, a - 11)));
    const auto it = AFake.Open.find(h);
    parts.push_back((it == AFake.Open.end() ? std::string("?") : it->second) + l.substr(a));
  }
  return parts;
}

}  // namespace

TEST_F(XPPainterRulesTest, EachElementIsDrawnByItsThemePartAndState) {
  UseVisualStyles(true);
  MakeMenuForm();
  TdxBar* tools = FMenu.Manager->Bars()->Add();
  tools->SetCaption("Tools");
  tools->ItemLinks()->AddItem(FMenu.SaveProject);
  tools->SetDockingStyle(dsTop);
  tools->SetVisible(true);
  TdxBar* side = FMenu.Manager->Bars()->Add();
  side->SetCaption("Side");
  side->ItemLinks()->AddItem(FMenu.NewProject);
  side->SetDockingStyle(dsLeft);
  side->SetVisible(true);
  TdxBar* floating = FMenu.Manager->Bars()->Add();
  floating->SetCaption("Floating");
  floating->ItemLinks()->AddItem(FMenu.OpenProject);
  floating->SetDockingStyle(dsNone);
  floating->SetVisible(true);
  Pump();
  TdxBarControl* top = tools->Control();
  TdxBarControl* left = side->Control();
  TdxBarControl* free = floating->Control();
  ASSERT_TRUE(top && left && free);
  ASSERT_TRUE(left->IsVertical());
  ASSERT_EQ(free->DockingStyle(), dsNone);

  ThemeFakeScope fake;
  const TdxBarItemControlXPPainter* xp = TdxBarItemControlXPPainter::Instance();
  TBitmap target(80, 40);
  HDC dc = target.Canvas()->Handle();
  const TRect r{0, 0, 40, 22};
  auto item = [&](bool AEnabled, bool ASelected, bool APressed, bool ADown, int AArrow = 0) {
    TdxBarItemControlPainter::TItemState S;
    S.R = r;
    S.Caption = "Item";
    S.Enabled = AEnabled;
    S.Selected = ASelected;
    S.Pressed = APressed;
    S.Down = ADown;
    S.ArrowWidth = AArrow;
    return S;
  };
  const struct {
    const char* What;
    std::function<void()> Draw;
    std::vector<std::string> Parts;
  } cases[] = {
      {"separator between items side by side", [&] { xp->DrawToolbarSeparator(top, dc, r, false); }, {"ToolBar 5 1"}},
      {"separator between stacked items", [&] { xp->DrawToolbarSeparator(left, dc, r, true); }, {"ToolBar 6 1"}},
      {"menu group separator", [&] { xp->DrawMenuSeparator(top, dc, r, 20); }, {"ToolBar 6 1"}},
      {"button", [&] { xp->DrawToolbarItem(top, dc, item(true, false, false, false)); }, {"ToolBar 1 1"}},
      {"hot button", [&] { xp->DrawToolbarItem(top, dc, item(true, true, false, false)); }, {"ToolBar 1 2"}},
      {"pressed button", [&] { xp->DrawToolbarItem(top, dc, item(true, true, true, false)); }, {"ToolBar 1 3"}},
      {"checked button", [&] { xp->DrawToolbarItem(top, dc, item(true, false, false, true)); }, {"ToolBar 1 5"}},
      {"checked button under the mouse", [&] { xp->DrawToolbarItem(top, dc, item(true, true, false, true)); },
       {"ToolBar 1 5"}},
      {"disabled checked button", [&] { xp->DrawToolbarItem(top, dc, item(false, true, false, true)); },
       {"ToolBar 1 4"}},
      {"drop-down button", [&] { xp->DrawToolbarItem(top, dc, item(true, true, false, false, 14)); },
       {"ToolBar 3 2"}},
      {"grip of a horizontal bar", [&] { xp->DrawDockedBarBorder(top, dc, TRect{0, 0, 80, 30}); }, {"Rebar 1 1"}},
      {"grip of a vertical bar", [&] { xp->DrawDockedBarBorder(left, dc, TRect{0, 0, 30, 80}); }, {"Rebar 2 1"}},
      {"floating background", [&] { xp->DrawBarBackground(free, dc, r); }, {"Status 0 0"}},
      {"size grip", [&] { xp->DrawSizeGrip(top, dc, r); }, {"Status 3 0"}},
      {"close button", [&] { xp->DrawCloseButton(free, dc, TRect{0, 0, 13, 13}, 0); }, {"Window 19 1"}},
      {"hot close button", [&] { xp->DrawCloseButton(free, dc, TRect{0, 0, 13, 13}, 1); }, {"Window 19 2"}},
      {"pressed close button", [&] { xp->DrawCloseButton(free, dc, TRect{0, 0, 13, 13}, 2); }, {"Window 19 3"}},
      {"MDI minimize", [&] { xp->DrawMdiButton(top, dc, r, 0, true, false, false); }, {"Window 16 1"}},
      {"hot MDI restore", [&] { xp->DrawMdiButton(top, dc, r, 1, true, true, false); }, {"Window 22 2"}},
      {"MDI close pressed on it", [&] { xp->DrawMdiButton(top, dc, r, 2, true, true, true); }, {"Window 20 3"}},
      {"MDI close pressed off it", [&] { xp->DrawMdiButton(top, dc, r, 2, true, false, true); }, {"Window 20 1"}},
      {"disabled MDI close", [&] { xp->DrawMdiButton(top, dc, r, 2, false, false, false); }, {"Window 20 4"}},
      {"push button", [&] { xp->DrawPushButton(top, dc, r, "Go", true, 0); }, {}},
      {"hot push button", [&] { xp->DrawPushButton(top, dc, r, "Go", true, 1); }, {"ToolBar 1 2"}},
      {"pressed push button", [&] { xp->DrawPushButton(top, dc, r, "Go", true, 2); }, {"ToolBar 1 3"}},
      {"Office 2003 hot push button",
       [&] { TdxBarItemControlOffice11Painter::Instance()->DrawPushButton(top, dc, r, "Go", true, 1); },
       {"ToolBar 1 2"}},
      {"ellipsis button", [&] { xp->DrawEllipsisButton(top, dc, r, true, 0); }, {"ToolBar 1 1"}},
      {"hot ellipsis button", [&] { xp->DrawEllipsisButton(top, dc, r, true, 1); }, {"ToolBar 1 2"}},
      {"disabled ellipsis button", [&] { xp->DrawEllipsisButton(top, dc, r, false, 1); }, {"ToolBar 1 4"}},
      {"spin, up hot", [&] { xp->DrawSpinArrows(top, dc, r, true, 1, 0); }, {"Spin 1 2", "Spin 2 1"}},
      {"spin, down pressed", [&] { xp->DrawSpinArrows(top, dc, r, true, 2, 2); }, {"Spin 1 1", "Spin 2 3"}},
      {"disabled spin", [&] { xp->DrawSpinArrows(top, dc, r, false, 1, 0); }, {"Spin 1 4", "Spin 2 4"}},
      {"progress bar", [&] { xp->DrawProgressBar(top, dc, r, 0, 10, 5, false, false); }, {"Progress 1 0", "Progress 3 0"}},
      {"vertical progress bar", [&] { xp->DrawProgressBar(top, dc, r, 0, 10, 5, false, true); },
       {"Progress 2 0", "Progress 4 0"}},
      {"solid progress bar", [&] { xp->DrawProgressBar(top, dc, r, 0, 10, 5, true, false); }, {"Progress 1 0"}},
      {"empty progress bar", [&] { xp->DrawProgressBar(top, dc, r, 0, 10, 0, false, false); }, {"Progress 1 0"}},
  };
  for (const auto& c : cases) {
    const size_t from = fake.Fake->Log.size();
    c.Draw();
    EXPECT_EQ(PartsDrawn(*fake.Fake, from), c.Parts) << c.What;
  }
}

TEST_F(XPPainterRulesTest, MainMenuEntriesAndMenusUseTheHighlightColour) {
  UseVisualStyles(true);
  MakeMenuForm();
  TdxBarControl* bar = MainMenuWindow();
  ASSERT_TRUE(bar);
  const TdxBarItemControlXPPainter* xp = TdxBarItemControlXPPainter::Instance();
  TBitmap target(60, 24);
  HDC dc = target.Canvas()->Handle();
  TdxBarItemControlPainter::TItemState S;
  S.R = TRect{0, 0, 60, 24};
  S.Caption = "File";
  S.SubItem = true;
  S.MainMenu = true;
  S.Selected = true;
  // The menu colour set apart from the toolbar fill (the button face) for the test.
  const INT menuIndex = COLOR_MENU;
  const COLORREF savedMenu = GetSysColor(COLOR_MENU), testMenu = RGB(250, 240, 230);
  SetSysColors(1, &menuIndex, &testMenu);
  struct TRestore {
    INT Index;
    COLORREF Colour;
    ~TRestore() { SetSysColors(1, &Index, &Colour); }
  } restore{menuIndex, savedMenu};
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT), menu = GetSysColor(COLOR_MENU);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // A sub-item on the main menu: the highlight colour, no themed button.
  xp->DrawToolbarItem(bar, dc, S);
  EXPECT_EQ(GetPixel(dc, 1, 1), highlight);
  EXPECT_EQ(GetPixel(dc, 58, 22), highlight);
  // The same item on another bar gets the themed hot button.
  S.MainMenu = false;
  xp->DrawToolbarItem(bar, dc, S);
  EXPECT_NE(GetPixel(dc, 1, 1), highlight);
  // In a menu: the selected entry in the highlight colour, an unselected one on the menu colour.
  S.SubItem = false;
  S.InMenu = true;
  xp->DrawMenuButtonItem(bar, dc, S);
  EXPECT_EQ(GetPixel(dc, 2, 12), highlight);
  EXPECT_EQ(GetPixel(dc, 57, 2), highlight);
  S.Selected = false;
  xp->DrawMenuButtonItem(bar, dc, S);
  EXPECT_EQ(GetPixel(dc, 2, 12), menu);
  EXPECT_EQ(GetPixel(dc, 57, 2), menu);
  // A rarely used entry without an image has its image column in the bar brush.
  S.RarelyUsed = true;
  xp->DrawMenuButtonItem(bar, dc, S);
  EXPECT_EQ(GetPixel(dc, 2, 12), face);
  EXPECT_EQ(GetPixel(dc, 57, 2), menu);
  xp->DrawMenuBackground(bar, dc, S.R, 20);
  EXPECT_EQ(GetPixel(dc, 2, 12), menu);
}

TEST_F(XPPainterRulesTest, DockRowsOfBarsWithBordersAreSetApart) {
  UseVisualStyles(true);
  MakeMenuForm();
  // The main menu (borderless here) and two rows of short bars with borders.
  FMenu.MainMenu->SetBorderStyle(bbsNone);
  for (int i = 0; i < 2; ++i) {
    TdxBar* bar = FMenu.Manager->Bars()->Add();
    bar->SetCaption(i ? "Second" : "First");
    bar->ItemLinks()->AddItem(i ? FMenu.OpenProject : FMenu.NewProject);
    bar->SetRow(i + 1);
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
  }
  Pump();
  TdxDockControl* dock = MainMenuWindow()->DockControl();
  ASSERT_TRUE(dock);
  ASSERT_EQ(dock->RowCount(), 3);
  const TRect site = dock->ClientRect();
  TBitmap target(site.right, site.bottom);
  HDC dc = target.Canvas()->Handle();
  TdxBarItemControlXPPainter::Instance()->DrawDockBackground(dock, dc, site);
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
  const int x = site.right - 2;
  const COLORREF plain = GetPixel(dc, x, site.bottom / 2 + 5);
  // A bordered row: a light leading line (none on the site's own top edge) and a dark trailing
  // line; the borderless menu's row none.
  int bordered = 0;
  for (int i = 0; i < dock->RowCount(); ++i) {
    const TRect r = dock->GetRowRect(i);
    const bool border = dock->Rows(i)->Cols(0)->BarControl()->Bar()->BorderStyle() != bbsNone;
    bordered += border;
    const COLORREF leading = border && r.top > 0 ? light : plain, trailing = border ? shadow : plain;
    EXPECT_EQ(GetPixel(dc, x, r.top), leading) << i;
    EXPECT_EQ(GetPixel(dc, x, r.bottom - 1), trailing) << i;
    EXPECT_EQ(GetPixel(dc, x, (r.top + r.bottom) / 2), plain) << i;
  }
  EXPECT_EQ(bordered, 2);
}

TEST_F(XPPainterRulesTest, DisabledImagesFadeTowardsTheToolbarFill) {
  // 70 % of the "ToolBar" fill colour and 30 % of the button shadow (128, 128, 128); the button
  // face (212, 208, 200) when the theme has no fill colour.
  ThemeFakeScope fake;
  const struct {
    bool HasFill;
    COLORREF Fill, Expected;
  } cases[] = {{true, RGB(100, 150, 200), RGB(108, 143, 178)}, {false, 0, RGB(186, 184, 178)}};
  for (const auto& c : cases) {
    fake.Fake->Colors.clear();
    if (c.HasFill) fake.Fake->Colors[UxTheme::TMT_FILLCOLOR] = c.Fill;
    EXPECT_EQ(ColorToRGB(TdxBarItemControlXPPainter::Instance()->GetDisabledImageColor(nullptr)), c.Expected) << c.HasFill;
  }
}

TEST_F(XPPainterRulesTest, MenuImagesAreLightenedWhenIdleAndFadedWhenDisabled) {
  ASSERT_TRUE(GlyphFadingAvailable());
  UseVisualStyles(true);
  MakeMenuForm();
  TdxBarControl* bar = MainMenuWindow();
  // A 16 x 16 glyph, magenta (transparent) round a block of (200, 100, 50); in a 22-pixel row
  // the image column is 22 wide and the block lands on (9, 9)..(12, 12).
  TBitmap glyph(16, 16);
  {
    TGdiObject<HBRUSH> magenta(CreateSolidBrush(RGB(255, 0, 255))), block(CreateSolidBrush(RGB(200, 100, 50)));
    RECT all{0, 0, 16, 16}, middle{6, 6, 10, 10};
    FillRect(glyph.Canvas()->Handle(), &all, magenta);
    FillRect(glyph.Canvas()->Handle(), &middle, block);
  }
  TBitmap target(100, 22);
  HDC dc = target.Canvas()->Handle();
  // Idle: each channel lifted 3/10 of the way to 255. Disabled: three quarters of the disabled
  // image colour (186, 184, 178) and a quarter of the block's lightened grey (156).
  const struct {
    const char* What;
    bool Enabled, Selected;
    COLORREF Block;
  } cases[] = {{"idle", true, false, RGB(216, 146, 111)},
               {"selected", true, true, RGB(200, 100, 50)},
               {"disabled", false, false, RGB(178, 177, 172)}};
  for (const auto& c : cases) {
    TdxBarItemControlPainter::TItemState S;
    S.R = TRect{0, 0, 100, 22};
    S.Caption = "Item";
    S.InMenu = true;
    S.Enabled = c.Enabled;
    S.Selected = c.Selected;
    S.Glyph = &glyph;
    TdxBarItemControlXPPainter::Instance()->DrawMenuButtonItem(bar, dc, S);
    EXPECT_EQ(GetPixel(dc, 10, 10), c.Block) << c.What;
  }
}

TEST_F(XPPainterRulesTest, FloatingCaptionsFollowTheOwnerFormsState) {
  UseVisualStyles(true);
  MakeMenuForm();
  TdxBar* floating = FMenu.Manager->Bars()->Add();
  floating->SetCaption("Floating");
  floating->ItemLinks()->AddItem(FMenu.OpenProject);
  floating->SetDockingStyle(dsNone);
  floating->SetVisible(true);
  Pump();
  TdxBarControl* bar = floating->Control();
  ASSERT_TRUE(bar);
  const TdxBarItemControlXPPainter* xp = TdxBarItemControlXPPainter::Instance();
  const COLORREF caption = GetSysColor(FMenu.Manager->OwnerActive() ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT), text = GetSysColor(COLOR_CAPTIONTEXT);
  TBitmap target(60, 40);
  HDC dc = target.Canvas()->Handle();
  // The caption strip of the frame.
  const int f = xp->GetFloatingFrameWidth(FMenu.Manager);
  xp->DrawFloatingBarFrame(bar, dc, TRect{0, 0, 60, 40}, 14);
  EXPECT_EQ(GetPixel(dc, 58 - f, f + 1), caption);
  // The mark on the caption by state: its face at a corner and inside, and the arrow's top
  // row (7 wide from (4, 5) in a 15 x 15 button).
  const struct {
    int State;
    COLORREF Corner, Inside;
  } cases[] = {{0, caption, caption}, {1, highlight, highlight}, {2, highlight, GetSysColor(COLOR_BTNFACE)}};
  for (const auto& c : cases) {
    xp->DrawFloatingMarkButton(bar, dc, TRect{0, 0, 15, 15}, c.State);
    EXPECT_EQ(GetPixel(dc, 0, 0), c.Corner) << c.State;
    EXPECT_EQ(GetPixel(dc, 2, 12), c.Inside) << c.State;
    EXPECT_EQ(GetPixel(dc, 4, 5), text) << c.State;
    EXPECT_EQ(GetPixel(dc, 10, 5), text) << c.State;
    EXPECT_EQ(GetPixel(dc, 7, 8), text) << c.State;
    EXPECT_EQ(GetPixel(dc, 3, 5), c.Inside) << c.State;
  }
}

TEST_F(XPPainterRulesTest, ADropDownPartsArrowMovesWhilePressed) {
  UseVisualStyles(true);
  MakeMenuForm();
  TdxBarControl* bar = MainMenuWindow();
  TBitmap target(40, 22);
  HDC dc = target.Canvas()->Handle();
  // The top-left corner of the arrow's ink (button text) in the part at the right end.
  bool inMenu = false;
  auto arrowAt = [&](bool APressed, bool ADroppedDown) {
    TdxBarItemControlPainter::TItemState S;
    S.R = TRect{0, 0, 40, 22};
    S.InMenu = inMenu;
    S.ArrowWidth = 14;
    S.Selected = true;
    S.Pressed = APressed;
    S.DroppedDown = ADroppedDown;
    TdxBarItemControlXPPainter::Instance()->DrawDropDownPart(bar, dc, S);
    const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
    for (int y = 0; y < 22; ++y)
      for (int x = 26; x < 40; ++x)
        if (GetPixel(dc, x, y) == ink) return std::pair{x, y};
    return std::pair{-1, -1};
  };
  // On a toolbar (pointing down) and in a menu (pointing right).
  for (bool menu : {false, true}) {
    inMenu = menu;
    const auto hot = arrowAt(false, false);
    ASSERT_GE(hot.first, 0) << menu;
    EXPECT_EQ(arrowAt(true, false), (std::pair{hot.first + 1, hot.second + 1})) << menu;
    EXPECT_EQ(arrowAt(false, true), (std::pair{hot.first + 1, hot.second + 1})) << menu;
  }
}

TEST_F(XPPainterRulesTest, EditCaptionsInTheCaptionColours) {
  UseVisualStyles(true);
  MakeMenuForm();
  TdxBarControl* bar = MainMenuWindow();
  Key('O', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Options);
  ASSERT_TRUE(menu);
  TBitmap target(80, 22);
  HDC dc = target.Canvas()->Handle();
  // Which colours the caption area shows.
  auto shows = [&](COLORREF AColour) {
    for (int y = 0; y < 22; ++y)
      for (int x = 0; x < 60; ++x)
        if (GetPixel(dc, x, y) == AColour) return true;
    return false;
  };
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT), highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT),
                 gray = GetSysColor(COLOR_GRAYTEXT), light = GetSysColor(COLOR_BTNHIGHLIGHT),
                 shadow = GetSysColor(COLOR_BTNSHADOW), text = GetSysColor(COLOR_BTNTEXT);
  // A selected caption in a menu is highlighted (gray text when disabled); elsewhere the text
  // is button text, embossed in highlight and shadow when disabled.
  const struct {
    const char* What;
    bool InMenu, Selected, Enabled;
    std::vector<COLORREF> Shown, Absent;
  } cases[] = {
      {"selected in a menu", true, true, true, {highlight, highlightText}, {text}},
      {"disabled, selected in a menu", true, true, false, {highlight, gray}, {light}},
      {"disabled in a menu", true, false, false, {light, shadow}, {highlight}},
      {"on a toolbar", false, true, true, {text}, {highlight, highlightText}},
      {"disabled on a toolbar", false, false, false, {light, shadow}, {text}},
  };
  for (const auto& c : cases) {
    TdxBarItemControlPainter::TItemState S;
    S.R = TRect{0, 0, 80, 22};
    S.Caption = "Find";
    S.InMenu = c.InMenu;
    S.Selected = c.Selected;
    S.Enabled = c.Enabled;
    TRect r = S.R;
    FillRect(dc, reinterpret_cast<const RECT*>(&r), GetSysColorBrush(COLOR_WINDOW));
    TdxBarItemControlXPPainter::Instance()->DrawEditWithCaption(
        c.InMenu ? static_cast<TCustomdxBarControl*>(menu) : bar, dc, S, 60, r);
    EXPECT_EQ(r.left, 60) << c.What;
    for (COLORREF colour : c.Shown) EXPECT_TRUE(shows(colour)) << c.What << " " << std::hex << colour;
    for (COLORREF colour : c.Absent) EXPECT_FALSE(shows(colour)) << c.What << " " << std::hex << colour;
  }
}

}  // namespace
