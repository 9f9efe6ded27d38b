// Lowered buttons and buttons in menus, read off the headless screen: a lowered button sits
// inside a one-pixel frame (a button-shadow ring in the flat look, a sunken edge with visual
// styles), on a toolbar and in a menu; with visual styles a button in a menu is laid out as
// in the classic look: the image column as wide as the item is high, a one-pixel strip, the
// rest, and the caption 2 pixels after the strip.

#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/SysColors.h"
#include "platform/win/Screen.h"
#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarRoutines.h"

using namespace bartest;

namespace {

class SunkenFrameTest : public BarsTest {
protected:
  static COLORREF At(int X, int Y) {
    const uint32_t p = ScreenPixel(X, Y);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  static TRect ScreenRect(TdxBarItemLink* ALink) {
    const TRect r = ALink->ItemRect();
    const TPoint a = ALink->BarControl()->ClientToScreen(TPoint{r.left, r.top});
    return TRect{a.x, a.y, a.x + r.right - r.left, a.y + r.bottom - r.top};
  }
  static TdxBarItemLink* LinkOf(TdxBarItemLinks* ALinks, TdxBarItem* AItem) {
    for (int i = 0; i < ALinks->VisibleItemCount(); ++i)
      if (ALinks->VisibleItems(i)->Item() == AItem) return ALinks->VisibleItems(i);
    return nullptr;
  }
  // A floating bar far from the cursor with a plain and a lowered caption button.
  TdxBar* ToolsBar(TForm* AForm, TdxBarButton*& ALowered) {
    TdxBar* bar = FMenu.Manager->Bars()->Add();
    bar->SetCaption("Tools");
    auto* plain = Button(FMenu.Manager, "bPlain", "Plain", ivAlways);
    ALowered = Button(FMenu.Manager, "bLowered", "Lowered", ivAlways);
    ALowered->SetLowered(true);
    bar->ItemLinks()->AddItem(plain)->SetUserPaintStyle(psCaption);
    bar->ItemLinks()->AddItem(ALowered)->SetUserPaintStyle(psCaption);
    bar->SetFloatLeft(AForm->Left() + 40);
    bar->SetFloatTop(AForm->Top() + 120);
    bar->SetDockingStyle(dsNone);
    bar->SetVisible(true);
    Pump();
    return bar;
  }
};

}  // namespace

TEST_F(SunkenFrameTest, ALoweredButtonSitsInItsFrameOnToolbarsAndInMenus) {
  struct TRow {
    const char* Name;
    bool VisualStyles;
    bool InMenu;
  };
  const TRow rows[] = {
      {"flat toolbar", false, false},
      {"flat menu", false, true},
      {"visual styles toolbar", true, false},
      {"visual styles menu", true, true},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    UseVisualStyles(row.VisualStyles);
    TForm* form = MakeMenuForm();
    TdxBarManager* M = FMenu.Manager;
    if (row.VisualStyles) {
      M->LookAndFeel()->SetNativeStyle(true);
      Pump();
    }
    ASSERT_EQ(M->PainterClass(), row.VisualStyles
                                     ? static_cast<const TdxBarItemControlPainter*>(TdxBarItemControlXPPainter::Instance())
                                     : TdxBarItemControlFlatPainter::Instance());
    TdxBarItemLink* link = nullptr;
    if (row.InMenu) {
      // Exit is lowered in the File menu.
      FMenu.Exit->SetLowered(true);
      Key('F', {VK_MENU});
      ASSERT_TRUE(MenuOf(FMenu.File));
      Key(VK_UP);  // away from Exit: it is drawn unselected
      link = LinkOf(FMenu.File->ItemLinks(), FMenu.Exit);
    } else {
      TdxBarButton* lowered = nullptr;
      TdxBar* bar = ToolsBar(form, lowered);
      link = LinkOf(bar->ItemLinks(), lowered);
    }
    ASSERT_TRUE(link);
    UpdateScreen();
    const TRect r = ScreenRect(link);
    ASSERT_GT(r.right - r.left, 10);
    ASSERT_GT(r.bottom - r.top, 10);
    const int mx = (r.left + r.right) / 2, my = (r.top + r.bottom) / 2;
    const COLORREF shadow = ColorToRGB(clBtnShadow);
    // The top and left sides are button shadow in both looks; the bottom and right sides are
    // shadow in the flat ring and highlight in the sunken edge.
    const COLORREF far = row.VisualStyles ? ColorToRGB(clBtnHighlight) : shadow;
    EXPECT_EQ(At(r.left + 2, r.top), shadow) << "top";
    EXPECT_EQ(At(r.left, my), shadow) << "left";
    EXPECT_EQ(At(r.right - 1, my), far) << "right";
    EXPECT_EQ(At(r.left + 2, r.bottom - 1), far) << "bottom";
    // The button itself is drawn inside: the pixel in from the frame is not the frame.
    EXPECT_NE(At(r.left + 1, my), shadow) << "inside left";
    EXPECT_NE(At(mx, r.bottom - 2), far) << "inside bottom";
    if (row.InMenu) {
      Key(VK_ESCAPE);
      Key(VK_ESCAPE);
    }
    FForms.clear();
    dxBarFinalize();
    Pump();
  }
}

TEST_F(SunkenFrameTest, WithVisualStylesAMenuButtonHasTheClassicLayout) {
  UseVisualStyles(true);
  MakeMenuForm();
  TdxBarManager* M = FMenu.Manager;
  M->LookAndFeel()->SetNativeStyle(true);
  Pump();
  ASSERT_EQ(M->PainterClass(), TdxBarItemControlXPPainter::Instance());
  // The menu colour set apart from the toolbar fill for the test.
  const INT menuIndex = COLOR_MENU;
  const COLORREF savedMenu = GetSysColor(COLOR_MENU), testMenu = RGB(250, 240, 230);
  SetSysColors(1, &menuIndex, &testMenu);
  struct TRestore {
    INT Index;
    COLORREF Colour;
    ~TRestore() { SetSysColors(1, &Index, &Colour); }
  } restore{menuIndex, savedMenu};
  const COLORREF bar = ColorToRGB(ThemedToolbarColor());
  const COLORREF menu = GetSysColor(COLOR_MENU);
  const COLORREF selected = GetSysColor(COLOR_HIGHLIGHT);
  ASSERT_NE(bar, menu);
  ASSERT_NE(bar, selected);

  // Options opens with "Save Backups" selected; it is checked, so its strip keeps the bar brush.
  Key('O', {VK_MENU});
  ASSERT_TRUE(MenuOf(FMenu.Options));
  UpdateScreen();
  {
    const TRect r = ScreenRect(LinkOf(FMenu.Options->ItemLinks(), FMenu.SaveBackups));
    const int h = r.bottom - r.top, L = r.left, mid = (r.top + r.bottom) / 2;
    ASSERT_GT(h, 10);
    EXPECT_EQ(At(L + h - 1, mid), menu) << "image column's last column";
    EXPECT_EQ(At(L + h, mid), bar) << "strip of a checked item";
    EXPECT_EQ(At(L + h + 1, mid), selected) << "rest of a selected item";
    EXPECT_EQ(At(r.right - 1, mid), selected) << "right end";
  }
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);

  // Help opens with "About" selected (no image: column and strip in the selected brush);
  // "Brelvox Forum" below is plain.
  Key('H', {VK_MENU});
  ASSERT_TRUE(MenuOf(FMenu.Help));
  ASSERT_EQ(Selected(MenuOf(FMenu.Help)), "&About");
  UpdateScreen();
  {
    const TRect r = ScreenRect(LinkOf(FMenu.Help->ItemLinks(), FMenu.About));
    const int h = r.bottom - r.top, L = r.left, mid = (r.top + r.bottom) / 2;
    for (int x : {L, L + h - 1, L + h, L + h + 1}) EXPECT_EQ(At(x, mid), selected) << x - L;
  }
  const TRect r = ScreenRect(LinkOf(FMenu.Help->ItemLinks(), FMenu.Forum));
  const int h = r.bottom - r.top, L = r.left, mid = (r.top + r.bottom) / 2;
  struct TPixel {
    const char* Where;
    int X;
    COLORREF Expected;
  };
  const TPixel pixels[] = {
      {"image column", L, menu},
      {"image column's last column", L + h - 1, menu},
      {"strip", L + h, bar},
      {"rest", L + h + 1, menu},
      {"right end", r.right - 1, menu},
  };
  for (const TPixel& p : pixels)
    for (int y : {r.top, mid, r.bottom - 1}) EXPECT_EQ(At(p.X, y), p.Expected) << p.Where << " row " << y - r.top;
  // The caption starts 2 pixels after the strip.
  int firstInk = -1;
  for (int x = L + h + 1; x < r.right - 1 && firstInk < 0; ++x)
    for (int y = r.top; y < r.bottom; ++y)
      if (At(x, y) != menu) {
        firstInk = x;
        break;
      }
  EXPECT_GE(firstInk, L + h + 1 + 2);
  EXPECT_LE(firstInk, L + h + 1 + 2 + 2);
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
}
