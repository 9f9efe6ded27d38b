// Backgrounds of bars and menus: a bar's own bitmap tiled from its client origin (also under its
// idle items), its own colour, the manager's bar background for bars without their own, and the
// manager's sub-menu background (or a popup menu's own bitmap) in menus.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

constexpr COLORREF kTileA = RGB(200, 40, 40), kTileB = RGB(40, 40, 200);

class BarBackgroundsTest : public BarsTest {
protected:
  // A 4 x 4 tile: its left half kTileA, its right half kTileB.
  static std::unique_ptr<TBitmap> Tile() {
    auto b = std::make_unique<TBitmap>();
    b->SetSize(4, 4);
    HDC dc = b->Canvas()->Handle();
    TGdiObject<HBRUSH> a(CreateSolidBrush(kTileA)), c(CreateSolidBrush(kTileB));
    RECT left{0, 0, 2, 4}, right{2, 0, 4, 4};
    FillRect(dc, &left, a);
    FillRect(dc, &right, c);
    return b;
  }
  static COLORREF At(TCustomdxBarControl* ABar, int X, int Y) {
    const TPoint p = ABar->ClientToScreen(TPoint{X, Y});
    const uint32_t v = ScreenPixel(p.x, p.y);
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  // The tile's colour at a client point of a bar tiled from its client origin.
  static COLORREF TileAt(int X) { return X % 4 < 2 ? kTileA : kTileB; }
  // A docked toolbar of one caption button.
  TdxBar* Tools() {
    TdxBar* tools = FMenu.Manager->Bars()->Add();
    tools->SetCaption("Tools");
    tools->ItemLinks()->AddItem(Button(FMenu.Manager, "Build", "Build", ivAlways))->SetUserPaintStyle(psCaption);
    tools->SetDockingStyle(dsTop);
    tools->SetVisible(true);
    Pump();
    return tools;
  }
};

}  // namespace

TEST_F(BarBackgroundsTest, ABarShowsItsBitmapItsColourOrTheManagersBitmap) {
  const auto tile = Tile();
  for (const TdxBarManagerStyle style : {bmsFlat, bmsEnhanced, bmsStandard}) {
    MakeMenuForm();
    FMenu.Manager->SetStyle(style);
    TdxBar* tools = Tools();
    TdxBarControl* bar = tools->Control();
    ASSERT_TRUE(bar);
    SCOPED_TRACE(bar->Painter()->ClassName());
    const TRect item = tools->ItemLinks()->VisibleItems(0)->ItemRect();
    // Points under the idle item away from its caption: its bottom row.
    const int y = item.bottom - 2;
    auto tiled = [&] {
      UpdateScreen();
      for (int x = item.left + 2; x < item.left + 10; ++x)
        if (At(bar, x, y) != TileAt(x)) return false;
      return true;
    };
    EXPECT_FALSE(tiled());
    // The manager's bar background shows on bars without their own.
    FMenu.Manager->Backgrounds()->SetBar(tile.get());
    Pump();
    EXPECT_TRUE(tiled()) << "the manager's bitmap";
    FMenu.Manager->Backgrounds()->SetBar(nullptr);
    Pump();
    EXPECT_FALSE(tiled());
    // The bar's own bitmap, and its colour.
    tools->SetBackgroundBitmap(tile.get());
    Pump();
    EXPECT_TRUE(tiled()) << "the bar's own bitmap";
    auto empty = std::make_unique<TBitmap>();
    tools->SetBackgroundBitmap(empty.get());
    tools->SetColor(TColor(RGB(250, 230, 10)));
    Pump();
    UpdateScreen();
    EXPECT_EQ(At(bar, item.left + 3, y), RGB(250, 230, 10)) << "the bar's colour";
  }
}

TEST_F(BarBackgroundsTest, MenusShowTheSubMenuBackground) {
  const auto tile = Tile();
  MakeMenuForm();
  FMenu.Manager->Backgrounds()->SetSubMenu(tile.get());
  Key('H', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Help);
  ASSERT_TRUE(menu);
  // Below the selected first entry: the second entry's right end is idle background.
  const TRect r = FMenu.Help->ItemLinks()->VisibleItems(1)->ItemRect();
  UpdateScreen();
  int matches = 0;
  for (int x = r.right - 12; x < r.right - 4; ++x) matches += At(menu, x, r.bottom - 2) == TileAt(x);
  EXPECT_EQ(matches, 8);
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
}
