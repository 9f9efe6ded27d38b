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
