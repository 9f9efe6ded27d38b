// What the painters draw for each state, read off a bitmap they draw into: the plain look's bar
// separator and menu border, the flat look's disabled captions and close-button cross, and the
// visual-styles caption text kept clear of the caption's buttons.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"
#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

constexpr COLORREF kUntouched = RGB(255, 0, 0);

class PainterDrawingRowsTest : public BarsTest {
protected:
  // A bitmap filled with red: what a painter leaves alone stays red.
  static void Clear(TBitmap& ABitmap) {
    RECT all{0, 0, ABitmap.Width(), ABitmap.Height()};
    TGdiObject<HBRUSH> red(CreateSolidBrush(kUntouched));
    FillRect(ABitmap.Canvas()->Handle(), &all, red);
  }
  // The number of pixels of a colour in a rectangle.
  static int Count(HDC DC, const TRect& R, COLORREF AColour) {
    int n = 0;
    for (int y = R.top; y < R.bottom; ++y)
      for (int x = R.left; x < R.right; ++x) n += GetPixel(DC, x, y) == AColour;
    return n;
  }
  // A docked toolbar of the menu form, for the painters to draw for.
  TdxBarControl* Toolbar() {
    MakeMenuForm();
    FMenu.Standard->SetVisible(true);
    Pump();
    return FMenu.Standard->Control();
  }
};

// Sets system colours for one test and puts them back however it ends.
class TSysColoursScope {
public:
  void Set(int AIndex, COLORREF AColour) {
    FSaved.emplace_back(AIndex, GetSysColor(AIndex));
    const INT index = AIndex;
    SetSysColors(1, &index, &AColour);
  }
  ~TSysColoursScope() {
    for (auto it = FSaved.rbegin(); it != FSaved.rend(); ++it) {
      const INT index = it->first;
      const COLORREF colour = it->second;
      SetSysColors(1, &index, &colour);
    }
  }

private:
  std::vector<std::pair<int, COLORREF>> FSaved;
};

}  // namespace

// A separator is 6 pixels across: strips of 2 on both sides in the bar's background, an etched
// line (shadow, then highlight) in the middle.
TEST_F(PainterDrawingRowsTest, ThePlainSeparatorsSideStripsShowTheBarBackground) {
  TdxBarControl* bar = Toolbar();
  ASSERT_TRUE(bar);
  TBitmap target(20, 20);
  HDC dc = target.Canvas()->Handle();
  const COLORREF face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_BTNSHADOW),
                 light = GetSysColor(COLOR_BTNHIGHLIGHT);
  const struct {
    const char* What;
    bool Vertical;
    TRect R;
    COLORREF Along[6];  // across the separator, from its start
  } cases[] = {
      {"items side by side", false, TRect{4, 2, 10, 18}, {face, face, shadow, light, face, face}},
      {"items stacked", true, TRect{2, 4, 18, 10}, {face, face, shadow, light, face, face}},
  };
  for (const auto* painter : {TdxBarItemControlPainter::Instance(),
                              static_cast<const TdxBarItemControlPainter*>(TdxBarItemControlStandardPainter::Instance())}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(painter->ClassName()) + ", " + c.What);
      Clear(target);
      painter->DrawToolbarSeparator(bar, dc, c.R, c.Vertical);
      for (int i = 0; i < 6; ++i) {
        const int x = c.Vertical ? 10 : c.R.left + i, y = c.Vertical ? c.R.top + i : 10;
        EXPECT_EQ(GetPixel(dc, x, y), c.Along[i]) << i;
      }
      EXPECT_EQ(GetPixel(dc, c.R.left - 1, c.R.top - 1), kUntouched);
    }
  }
}

// The plain menu border is one pixel: button face on the left and at the top, the raised outer
// edge (dark shadow) on the right and at the bottom; the ring inside is the menu's.
TEST_F(PainterDrawingRowsTest, ThePlainMenuBorderIsOnePixel) {
  MakeMenuForm();
  TBitmap target(40, 30);
  HDC dc = target.Canvas()->Handle();
  Clear(target);
  TdxBarItemControlPainter::Instance()->DrawMenuBorder(MainMenuWindow(), dc, TRect{0, 0, 40, 30});
  const COLORREF face = GetSysColor(COLOR_BTNFACE), dark = GetSysColor(COLOR_3DDKSHADOW);
  const struct {
    int X, Y;
    COLORREF Colour;
  } cases[] = {
      {0, 0, face},  {20, 0, face},  {0, 15, face},  {39, 15, dark},       {20, 29, dark},
      {39, 29, dark}, {1, 1, kUntouched}, {20, 1, kUntouched}, {38, 15, kUntouched}, {20, 28, kUntouched},
  };
  for (const auto& c : cases) EXPECT_EQ(GetPixel(dc, c.X, c.Y), c.Colour) << c.X << "," << c.Y;
}

// The flat look keeps a caption's colour, so a disabled caption is in gray text, never the
// embossed shadow; only a disabled, unselected menu caption on a white button face (which does
// not keep its colour) is embossed.
TEST_F(PainterDrawingRowsTest, FlatDisabledCaptionsAreInGrayText) {
  TdxBarControl* bar = Toolbar();
  ASSERT_TRUE(bar);
  TSysColoursScope colours;
  const COLORREF gray = RGB(0, 128, 64), shadow = RGB(96, 0, 160);
  colours.Set(COLOR_GRAYTEXT, gray);
  colours.Set(COLOR_BTNSHADOW, shadow);
  const TdxBarItemControlPainter* flat = TdxBarItemControlFlatPainter::Instance();
  TBitmap target(120, 24);
  HDC dc = target.Canvas()->Handle();
  TdxBarSubMenuControl* menu = nullptr;
  const struct {
    const char* What;
    bool InMenu, Selected, WhiteFace, Embossed, EditCaption;
  } cases[] = {
      {"toolbar", false, false, false, false, false},
      {"toolbar, hot", false, true, false, false, false},
      {"menu", true, false, false, false, false},
      {"menu, selected", true, true, false, false, false},
      {"menu, selected, white face", true, true, true, false, false},
      {"menu, white face", true, false, true, true, false},
      {"edit caption on a toolbar", false, false, false, false, true},
      {"edit caption in a menu, selected", true, true, false, false, true},
      {"edit caption in a menu, selected, white face", true, true, true, false, true},
      {"edit caption in a menu, white face", true, false, true, true, true},
  };
  Key('H', {VK_MENU});
  menu = MenuOf(FMenu.Help);
  ASSERT_TRUE(menu);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TSysColoursScope white;
    if (c.WhiteFace) white.Set(COLOR_BTNFACE, RGB(255, 255, 255));
    Clear(target);
    TdxBarItemControlPainter::TItemState s;
    s.R = TRect{0, 0, 120, 24};
    s.Caption = "WWWW";
    s.Enabled = false;
    s.Selected = c.Selected;
    s.InMenu = c.InMenu;
    if (c.EditCaption) {
      TRect rest = s.R;
      flat->DrawEditWithCaption(c.InMenu ? static_cast<TCustomdxBarControl*>(menu) : bar, dc, s, 80, rest);
    } else if (c.InMenu) {
      flat->DrawMenuItem(menu, dc, s);
    } else {
      flat->DrawToolbarItem(bar, dc, s);
    }
    EXPECT_EQ(Count(dc, s.R, gray) > 0, !c.Embossed);
    EXPECT_EQ(Count(dc, s.R, shadow) > 0, c.Embossed);
  }
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
}

// The flat close button: the cross lies in the button shrunk by 3 across and 4 down, as high as
// it is wide (the width made even), two diagonals each two pixels thick; the rest is the face.
TEST_F(PainterDrawingRowsTest, TheFlatCloseCrossFillsTheShrunkenSquare) {
  TdxBarControl* bar = Toolbar();
  ASSERT_TRUE(bar);
  const TdxBarItemControlPainter* flat = TdxBarItemControlFlatPainter::Instance();
  TBitmap target(20, 20);
  HDC dc = target.Canvas()->Handle();
  const struct {
    int Side;  // the button's side
    int Size;  // the cross's side
  } cases[] = {{16, 10}, {15, 8}, {13, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Side);
    Clear(target);
    flat->DrawCloseButton(bar, dc, TRect{0, 0, c.Side, c.Side}, 0);
    std::set<std::pair<int, int>> cross;
    for (int i = 0; i < c.Size; ++i)
      for (int x : {i, i + 1, c.Size - 1 - i, c.Size - 2 - i})
        if (x >= 0 && x < c.Size) cross.insert({3 + x, 4 + i});
    const COLORREF ink = GetSysColor(COLOR_CAPTIONTEXT), back = GetSysColor(COLOR_INACTIVECAPTION);
    ASSERT_NE(ink, back);
    for (int y = 0; y < c.Side; ++y)
      for (int x = 0; x < c.Side; ++x)
        EXPECT_EQ(GetPixel(dc, x, y), cross.count({x, y}) ? ink : back) << x << "," << y;
  }
}

// The visual-styles caption keeps its text clear of the close button (and starts 2 pixels in),
// whatever the caption's length.
TEST_F(PainterDrawingRowsTest, TheThemedCaptionTextStopsBeforeTheCloseButton) {
  UseVisualStyles(true);
  MakeMenuForm();
  TdxBar* floating = FMenu.Manager->Bars()->Add();
  floating->SetCaption(std::string(60, 'W'));
  floating->ItemLinks()->AddItem(FMenu.OpenProject);
  floating->SetDockingStyle(dsNone);
  floating->SetVisible(true);
  Pump();
  TdxBarControl* bar = floating->Control();
  ASSERT_TRUE(bar && bar->CanClose());
  const TRect client = bar->ClientRect(), caption = bar->GetCaptionClientRect(), close = bar->GetCloseButtonRect();
  ASSERT_GT(close.right, close.left);
  TBitmap target(client.right, client.bottom);
  HDC dc = target.Canvas()->Handle();
  Clear(target);
  const TdxBarItemControlXPPainter* xp = TdxBarItemControlXPPainter::Instance();
  xp->DrawFloatingBarFrame(bar, dc, client, caption.bottom - caption.top);
  const COLORREF text = GetSysColor(COLOR_CAPTIONTEXT);
  EXPECT_GT(Count(dc, TRect{caption.left, caption.top, close.left, caption.bottom}, text), 0);
  EXPECT_EQ(Count(dc, TRect{close.left, caption.top, caption.right, caption.bottom}, text), 0);
  EXPECT_EQ(Count(dc, TRect{caption.left, caption.top, caption.left + 2, caption.bottom}, text), 0);
}

// The expand row of a recent-items menu is as high as "0" + 1 (less 1 in the flat looks), made
// so that its check size is even; the glyph is two chevrons of that size: n lines in all,
// each from (x, y) to (x + n/2, y + n/2) to (x + n + 1, y - 1), the second chevron's lines n/2
// below the first's.
TEST_F(PainterDrawingRowsTest, TheExpandRowAndItsChevronsFollowTheCheckSize) {
  const auto* plain = TdxBarItemControlPainter::Instance();
  const auto* flat = static_cast<const TdxBarItemControlPainter*>(TdxBarItemControlFlatPainter::Instance());
  const auto* xp = static_cast<const TdxBarItemControlPainter*>(TdxBarItemControlXPPainter::Instance());
  const struct {
    const TdxBarItemControlPainter* Painter;
    int ItemTextHeight;  // "0" + 6
    int Row;
  } rows[] = {
      {plain, 19, 14},  // 13 + 1, check size 4
      {plain, 20, 15},  // check size 4
      {plain, 22, 14},  // 17 has check size 5: 2 x 5 + 4
      {xp, 22, 14},     // the visual-styles look measures as the plain one
      {flat, 19, 12},   // 13 - 1, check size 4
      {flat, 16, 9},    // check size 2
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.Painter->ClassName()) + " " + std::to_string(r.ItemTextHeight));
    EXPECT_EQ(r.Painter->GetMenuExpandRowHeight(r.ItemTextHeight), r.Row);
  }

  TBitmap target(20, 14);
  HDC dc = target.Canvas()->Handle();
  // Check size (14 - 6) div 2 = 4: a glyph 5 wide and 8 high, centred at (7, 3).
  std::set<std::pair<int, int>> chevrons;
  for (const int y : {3, 4, 7, 8})
    for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 0}}) chevrons.emplace(7 + dx, y + dy);
  const auto expectGlyph = [&](COLORREF AColour) {
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 20; ++x)
        EXPECT_EQ(GetPixel(dc, x, y), chevrons.count({x, y}) ? AColour : kUntouched) << x << "," << y;
  };
  Clear(target);
  plain->DrawMenuExpandGlyph(dc, TRect{0, 0, 20, 14}, false);
  expectGlyph(GetSysColor(COLOR_BTNTEXT));
  Clear(target);
  plain->DrawMenuExpandGlyph(dc, TRect{0, 0, 20, 14}, true);
  expectGlyph(GetSysColor(COLOR_BTNTEXT));
  // On a white button face the hot row's chevrons are in the button face.
  TSysColoursScope colours;
  colours.Set(COLOR_BTNFACE, RGB(255, 255, 255));
  Clear(target);
  plain->DrawMenuExpandGlyph(dc, TRect{0, 0, 20, 14}, true);
  expectGlyph(RGB(255, 255, 255));
  Clear(target);
  plain->DrawMenuExpandGlyph(dc, TRect{0, 0, 20, 14}, false);
  expectGlyph(GetSysColor(COLOR_BTNTEXT));
}

// ---- Edit-like items with buttons (no item of ours shows them yet: drawn directly) ----

// The ellipsis button: the look's edit-button face, then three dots of width div 7, two sides
// apart, one side above the bottom: button text, etched when disabled (the classic looks'
// etching adds a highlight copy one pixel right and down; the plain look's is button shadow).
TEST_F(PainterDrawingRowsTest, EllipsisButtonsShowTheirFaceAndThreeDots) {
  TdxBarControl* bar = Toolbar();
  ASSERT_TRUE(bar);
  TdxBarManager* m = bar->BarManager();
  TBitmap target(21, 16);
  HDC dc = target.Canvas()->Handle();
  const TRect r{0, 0, 21, 16};
  const COLORREF text = GetSysColor(COLOR_BTNTEXT), shadow = GetSysColor(COLOR_BTNSHADOW),
                 light = GetSysColor(COLOR_BTNHIGHLIGHT), face = GetSysColor(COLOR_BTNFACE),
                 highlight = GetSysColor(COLOR_HIGHLIGHT), hot = ColorToRGB(m->FlatHotColor()),
                 pressedHot = ColorToRGB(m->FlatPressedHotColor());
  const auto* plain = TdxBarItemControlPainter::Instance();
  const auto* standard = static_cast<const TdxBarItemControlPainter*>(TdxBarItemControlStandardPainter::Instance());
  const auto* flat = static_cast<const TdxBarItemControlPainter*>(TdxBarItemControlFlatPainter::Instance());
  const struct {
    const char* What;
    const TdxBarItemControlPainter* Painter;
    bool Enabled;
    int State;
    COLORREF Dot, Etch;             // a dot's first pixel, the pixel right and below its last
    COLORREF Corner, Inner, Middle;  // (0, 0), (1, 1) and a pixel between two dots
  } cases[] = {
      {"plain", plain, true, 0, text, kUntouched, kUntouched, kUntouched, kUntouched},
      {"plain disabled", plain, false, 0, shadow, kUntouched, kUntouched, kUntouched, kUntouched},
      {"standard", standard, true, 0, text, face, face, face, face},
      {"standard hot", standard, true, 1, text, face, light, face, face},
      {"standard pressed", standard, true, 2, text, face, shadow, face, face},
      {"standard disabled", standard, false, 0, shadow, light, face, face, face},
      {"flat", flat, true, 0, text, ColorToRGB(m->FlatFaceColor()), ColorToRGB(m->FlatFaceColor()),
       ColorToRGB(m->FlatFaceColor()), ColorToRGB(m->FlatFaceColor())},
      {"flat hot", flat, true, 1, text, hot, highlight, hot, hot},
      {"flat pressed", flat, true, 2, text, pressedHot, highlight, pressedHot, pressedHot},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Clear(target);
    c.Painter->DrawEllipsisButton(bar, dc, r, c.Enabled, c.State);
    // Side 3; dots at x 3, 9, 15, y 10 to 12.
    for (const int x : {3, 9, 15}) {
      EXPECT_EQ(GetPixel(dc, x, 10), c.Dot) << x;
      EXPECT_EQ(GetPixel(dc, x + 2, 12), c.Dot) << x;
      EXPECT_EQ(GetPixel(dc, x + 3, 13), c.Etch) << x;
    }
    EXPECT_EQ(GetPixel(dc, 7, 11), c.Middle);
    EXPECT_EQ(GetPixel(dc, 0, 0), c.Corner);
    EXPECT_EQ(GetPixel(dc, 1, 1), c.Inner);
  }
  // On a white button face a hot button's dots are in the button face.
  TSysColoursScope colours;
  colours.Set(COLOR_BTNFACE, RGB(255, 255, 255));
  Clear(target);
  plain->DrawEllipsisButton(bar, dc, r, true, 1);
  EXPECT_EQ(GetPixel(dc, 3, 10), RGB(255, 255, 255));
}

// Push buttons: the plain look's raised button is two rings (dark/face outside, shadow/highlight
// inside), the flat look's a shadow frame round the face; the caption is centred and moves one
// pixel right and down while pressed.
TEST_F(PainterDrawingRowsTest, PushButtonsFrameAndCentreTheirCaption) {
  TdxBarControl* bar = Toolbar();
  ASSERT_TRUE(bar);
  TBitmap target(40, 20);
  HDC dc = target.Canvas()->Handle();
  const TRect r{0, 0, 40, 20};
  const COLORREF face = GetSysColor(COLOR_BTNFACE), dark = GetSysColor(COLOR_3DDKSHADOW),
                 shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT),
                 text = GetSysColor(COLOR_BTNTEXT);
  const auto* plain = TdxBarItemControlPainter::Instance();
  const auto* flat = static_cast<const TdxBarItemControlPainter*>(TdxBarItemControlFlatPainter::Instance());
  const struct {
    int X, Y;
    COLORREF Plain, Flat;
  } frame[] = {{0, 0, face, shadow},  {20, 0, face, shadow}, {39, 10, dark, shadow}, {20, 19, dark, shadow},
               {1, 1, light, face},   {1, 10, light, face},  {38, 10, shadow, face}, {20, 18, shadow, face},
               {3, 3, face, face}};
  // The caption's leftmost text pixel.
  const auto captionLeft = [&] {
    for (int x = 0; x < 40; ++x)
      for (int y = 2; y < 18; ++y)
        if (GetPixel(dc, x, y) == text) return std::pair{x, y};
    return std::pair{-1, -1};
  };
  for (const auto* painter : {plain, flat}) {
    SCOPED_TRACE(painter->ClassName());
    Clear(target);
    painter->DrawPushButton(bar, dc, r, "Go", true, 0);
    for (const auto& f : frame)
      EXPECT_EQ(GetPixel(dc, f.X, f.Y), painter == plain ? f.Plain : f.Flat) << f.X << "," << f.Y;
    const auto normal = captionLeft();
    EXPECT_GT(normal.first, 10);
    EXPECT_LT(normal.first, 20);
    Clear(target);
    painter->DrawPushButton(bar, dc, r, "Go", true, 2);
    const auto pressed = captionLeft();
    EXPECT_EQ(pressed.first, normal.first + 1);
  }
}

// Spin arrows: an up triangle in the upper half, a down one in the lower; the pressed half's
// arrow moves one pixel right and down; disabled arrows are embossed in the plain look and flat
// in button shadow in the flat look; the flat hot half on a white button face is in the face.
TEST_F(PainterDrawingRowsTest, SpinArrowsByLookAndState) {
  TdxBarControl* bar = Toolbar();
  ASSERT_TRUE(bar);
  TBitmap target(15, 22);
  HDC dc = target.Canvas()->Handle();
  const TRect r{0, 0, 15, 22};
  const COLORREF text = GetSysColor(COLOR_BTNTEXT), shadow = GetSysColor(COLOR_BTNSHADOW),
                 light = GetSysColor(COLOR_BTNHIGHLIGHT);
  const auto* plain = TdxBarItemControlPainter::Instance();
  const auto* flat = static_cast<const TdxBarItemControlPainter*>(TdxBarItemControlFlatPainter::Instance());
  // Halves 11 high, triangles 7 wide and 4 high: the up apex at (7, 3) over the base 4..10 at y
  // 6; the down base 4..10 at y 14 over the apex at (7, 17).
  const struct {
    const char* What;
    const TdxBarItemControlPainter* Painter;
    bool Enabled;
    int Hot, Pressed;
    TPoint UpApex, DownApex;
    COLORREF Colour, Relief;  // the arrows' colour; the pixel right and below the up apex
  } cases[] = {
      {"plain", plain, true, 0, 0, {7, 3}, {7, 17}, text, kUntouched},
      {"plain, down pressed", plain, true, 2, 2, {7, 3}, {8, 18}, text, kUntouched},
      {"plain, up pressed", plain, true, 1, 1, {8, 4}, {7, 17}, text, kUntouched},
      {"plain disabled", plain, false, 0, 0, {7, 3}, {7, 17}, shadow, light},
      {"flat", flat, true, 1, 0, {7, 3}, {7, 17}, text, kUntouched},
      {"flat disabled", flat, false, 0, 0, {7, 3}, {7, 17}, shadow, kUntouched},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Clear(target);
    c.Painter->DrawSpinArrows(bar, dc, r, c.Enabled, c.Hot, c.Pressed);
    EXPECT_EQ(GetPixel(dc, c.UpApex.x, c.UpApex.y), c.Colour);
    EXPECT_EQ(GetPixel(dc, c.UpApex.x - 1, c.UpApex.y), kUntouched);
    EXPECT_EQ(GetPixel(dc, c.UpApex.x - 3, c.UpApex.y + 3), c.Colour);
    EXPECT_EQ(GetPixel(dc, c.UpApex.x + 3, c.UpApex.y + 3), c.Colour);
    EXPECT_EQ(GetPixel(dc, c.UpApex.x + 1, c.UpApex.y + 4), c.Relief);
    EXPECT_EQ(GetPixel(dc, c.DownApex.x, c.DownApex.y), c.Colour);
    EXPECT_EQ(GetPixel(dc, c.DownApex.x - 1, c.DownApex.y), kUntouched);
    EXPECT_EQ(GetPixel(dc, c.DownApex.x - 3, c.DownApex.y - 3), c.Colour);
  }
  TSysColoursScope colours;
  colours.Set(COLOR_BTNFACE, RGB(255, 255, 255));
  Clear(target);
  flat->DrawSpinArrows(bar, dc, r, true, 2, 0);
  EXPECT_EQ(GetPixel(dc, 7, 3), text);
  EXPECT_EQ(GetPixel(dc, 7, 17), RGB(255, 255, 255));

  // The plain sides: one pixel of the bar's background on each side, the rectangle shrinks.
  Clear(target);
  TRect sides = r;
  plain->DrawSpinSides(bar, dc, sides);
  EXPECT_EQ(sides, (TRect{1, 0, 14, 22}));
  EXPECT_EQ(GetPixel(dc, 0, 5), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(GetPixel(dc, 14, 5), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(GetPixel(dc, 1, 5), kUntouched);
}

// A progress bar fills its share of the length in the progress colour, solid or in blocks two
// thirds of its thickness long with 2-pixel gaps; the rest shows the bar's background.
TEST_F(PainterDrawingRowsTest, ProgressBarsFillTheirShare) {
  TdxBarControl* bar = Toolbar();
  ASSERT_TRUE(bar);
  const auto* plain = TdxBarItemControlPainter::Instance();
  EXPECT_EQ(plain->GetProgressMinHeight(bar->BarManager()), 12);
  EXPECT_EQ(plain->GetProgressColor(bar->BarManager()), clHighlight);
  const COLORREF on = GetSysColor(COLOR_HIGHLIGHT), off = GetSysColor(COLOR_BTNFACE);
  TBitmap target(30, 30);
  HDC dc = target.Canvas()->Handle();
  const struct {
    const char* What;
    int Min, Max, Position;
    bool Solid, Vertical;
    const char* Along;  // '#' filled, '.' background, from the bar's start (left, or bottom)
  } cases[] = {
      {"half, solid", 0, 100, 50, true, false, "###############..............."},
      {"half, blocks", 0, 100, 50, false, false, "######..######................"},
      {"a third from 10 to 40, solid", 10, 40, 20, true, false, "##########...................."},
      {"past the end", 0, 10, 12, true, false, "##############################"},
      {"before the start", 5, 10, 0, true, false, ".............................."},
      {"empty range", 5, 5, 5, true, false, ".............................."},
      {"vertical half, blocks", 0, 100, 50, false, true, "######..######................"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Clear(target);
    const TRect r = c.Vertical ? TRect{0, 0, 9, 30} : TRect{0, 0, 30, 9};
    plain->DrawProgressBar(bar, dc, r, c.Min, c.Max, c.Position, c.Solid, c.Vertical);
    std::string along;
    for (int i = 0; i < 30; ++i) {
      const COLORREF p = c.Vertical ? GetPixel(dc, 4, 29 - i) : GetPixel(dc, i, 4);
      along += p == on ? '#' : p == off ? '.' : '?';
    }
    EXPECT_EQ(along, c.Along);
  }
}

// A header band: the header brush (the selected brush when selected), the caption 5 pixels in,
// a down arrow at the right end only when enabled; the flat look frames a selected band in the
// selection frame and keeps an unselected one in the header brush to its edge.
TEST_F(PainterDrawingRowsTest, HeaderItemsShowBandCaptionAndArrow) {
  TdxBarControl* bar = Toolbar();
  ASSERT_TRUE(bar);
  TdxBarManager* m = bar->BarManager();
  TBitmap target(60, 16);
  HDC dc = target.Canvas()->Handle();
  const TRect r{0, 0, 60, 16};
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), highlight = GetSysColor(COLOR_HIGHLIGHT),
                 white = GetSysColor(COLOR_BTNHIGHLIGHT), hot = ColorToRGB(m->FlatHotColor());
  const auto* plain = TdxBarItemControlPainter::Instance();
  const auto* flat = static_cast<const TdxBarItemControlPainter*>(TdxBarItemControlFlatPainter::Instance());
  const auto* office = static_cast<const TdxBarItemControlPainter*>(TdxBarItemControlOffice11Painter::Instance());
  const COLORREF officeBand = ColorToRGB(dxOffice11Color(21));
  const struct {
    const char* What;
    const TdxBarItemControlPainter* Painter;
    bool Enabled, Selected;
    COLORREF Edge, Band, Arrow;  // (0, 8), (2, 2), the arrow's top middle (52, 6)
  } cases[] = {
      {"plain", plain, true, false, shadow, shadow, white},
      {"plain selected", plain, true, true, highlight, highlight, GetSysColor(COLOR_HIGHLIGHTTEXT)},
      {"plain disabled", plain, false, false, shadow, shadow, shadow},
      {"flat", flat, true, false, shadow, shadow, white},
      {"flat selected", flat, true, true, highlight, hot, GetSysColor(COLOR_BTNTEXT)},
      {"office 2003", office, true, false, officeBand, officeBand, white},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Clear(target);
    c.Painter->DrawHeaderItem(bar, dc, r, "Head", c.Enabled, c.Selected);
    EXPECT_EQ(GetPixel(dc, 0, 8), c.Edge);
    EXPECT_EQ(GetPixel(dc, 2, 2), c.Band);
    EXPECT_EQ(GetPixel(dc, 52, 6), c.Arrow);
    // The caption starts 5 pixels in.
    int first = -1;
    for (int x = 0; x < 40 && first < 0; ++x)
      for (int y = 0; y < 16; ++y)
        if (GetPixel(dc, x, y) != c.Band && GetPixel(dc, x, y) != c.Edge) {
          first = x;
          break;
        }
    EXPECT_GE(first, 5);
    EXPECT_LE(first, 7);
  }
}

// The quick-customize menu's check column: the plain look only narrows the entry to the square
// at its left; the flat looks ring the unselected square (flat face; the Office 2003 menu
// colour) and leave the square shrunk by 1; a selected entry gets the selection frame and a
// 2-pixel strip in the selected brush right of the column.
TEST_F(PainterDrawingRowsTest, TheQuickCustomizeCheckColumnAndSelection) {
  TdxBarControl* bar = Toolbar();
  ASSERT_TRUE(bar);
  TdxBarManager* m = bar->BarManager();
  TBitmap target(80, 18);
  HDC dc = target.Canvas()->Handle();
  const TRect entry{0, 0, 80, 18};
  const auto* plain = TdxBarItemControlPainter::Instance();
  const auto* flat = static_cast<const TdxBarItemControlPainter*>(TdxBarItemControlFlatPainter::Instance());
  const auto* office = static_cast<const TdxBarItemControlPainter*>(TdxBarItemControlOffice11Painter::Instance());
  const auto* xp = static_cast<const TdxBarItemControlPainter*>(TdxBarItemControlXPPainter::Instance());
  const struct {
    const char* What;
    const TdxBarItemControlPainter* Painter;
    bool Selected;
    TRect Column;
    COLORREF Ring;  // (0, 9) and (17, 9)
  } columns[] = {
      {"plain", plain, false, {0, 0, 18, 18}, kUntouched},
      {"visual styles", xp, false, {0, 0, 18, 18}, kUntouched},
      {"flat", flat, false, {1, 1, 17, 17}, ColorToRGB(m->FlatFaceColor())},
      {"flat selected", flat, true, {1, 1, 17, 17}, kUntouched},
      {"office 2003", office, false, {1, 1, 17, 17}, ColorToRGB(dxOffice11Color(32))},
  };
  for (const auto& c : columns) {
    SCOPED_TRACE(c.What);
    Clear(target);
    TRect r = entry;
    c.Painter->DrawCustomizeCheckColumn(bar, dc, r, c.Selected);
    EXPECT_EQ(r, c.Column);
    EXPECT_EQ(GetPixel(dc, 0, 9), c.Ring);
    EXPECT_EQ(GetPixel(dc, 17, 9), c.Ring);
    EXPECT_EQ(GetPixel(dc, 18, 9), kUntouched);
    EXPECT_EQ(GetPixel(dc, 8, 9), kUntouched);
  }
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT), hot = ColorToRGB(m->FlatHotColor());
  for (const auto* painter : {plain, flat, xp}) {
    for (const bool selected : {false, true}) {
      SCOPED_TRACE(std::string(painter->ClassName()) + (selected ? " selected" : ""));
      Clear(target);
      painter->DrawCustomizeSelection(bar, dc, entry, selected);
      const bool drawn = selected && painter == flat;
      EXPECT_EQ(GetPixel(dc, 40, 0), drawn ? highlight : kUntouched);
      EXPECT_EQ(GetPixel(dc, 79, 9), drawn ? highlight : kUntouched);
      EXPECT_EQ(GetPixel(dc, 18, 9), drawn ? hot : kUntouched);
      EXPECT_EQ(GetPixel(dc, 19, 9), drawn ? hot : kUntouched);
      EXPECT_EQ(GetPixel(dc, 20, 9), kUntouched);
      EXPECT_EQ(GetPixel(dc, 10, 9), kUntouched);
    }
  }
}
