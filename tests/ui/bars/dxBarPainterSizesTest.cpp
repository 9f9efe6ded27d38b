// Sizes the painters and buttons give the bars: arrow widths with small and large icons, the
// width of a menu without entries, and buttons on a toolbar and in a menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/gdi/Objects.h"
#include "platform/gdi/Text.h"
#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

TEST_F(BarsTest, ArrowWidthsForSmallAndLargeIcons) {
  TForm* form = MakeForm();
  auto* m = new TdxBarManager(form);
  m->SetStyle(bmsEnhanced);
  const struct {
    bool Large;
    int Base, Flat;
  } cases[] = {{false, 11, 10}, {true, 23, 22}};
  for (const auto& c : cases) {
    m->SetLargeIcons(c.Large);
    EXPECT_EQ(TdxBarItemControlPainter::Instance()->GetArrowWidth(m), c.Base) << c.Large;
    EXPECT_EQ(TdxBarItemControlFlatPainter::Instance()->GetArrowWidth(m), c.Flat) << c.Large;
    // The manager keeps the arrow width of its painter.
    EXPECT_EQ(m->ArrowWidth(), c.Base) << c.Large;
  }
}

TEST_F(BarsTest, AMenuWithoutEntriesIs100Wide) {
  for (const TdxBarManagerStyle style : {bmsEnhanced, bmsUseLookAndFeel}) {
    MakeMenuForm();
    FMenu.Manager->SetStyle(style);
    // Every entry of Options hidden: the menu still opens, 100 pixels wide.
    FMenu.SaveBackups->SetVisible(ivNever);
    FMenu.RememberWindow->SetVisible(ivNever);
    Pump();
    Key('O', {VK_MENU});
    TdxBarSubMenuControl* menu = MenuOf(FMenu.Options);
    ASSERT_TRUE(menu) << int(style);
    EXPECT_EQ(FMenu.Options->ItemLinks()->VisibleItemCount(), 0);
    RECT r;
    GetWindowRect(menu->Handle(), &r);
    EXPECT_EQ(r.right - r.left, 100) << int(style);
    EXPECT_GT(r.bottom - r.top, 0) << int(style);
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
  }
}

namespace {

int TextWidth(HFONT AFont, const char* AText) {
  HDC dc = GetDC(nullptr);
  SIZE s{0, 0};
  HGDIOBJ old = SelectObject(dc, AFont);
  GetTextExtentPoint32(dc, AText, &s);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return int(s.cx);
}

}  // namespace

TEST_F(BarsTest, ButtonSizesOnAToolbarAndInAMenu) {
  MakeMenuForm();
  TdxBarManager* M = FMenu.Manager;
  TdxBar* tools = M->Bars()->Add();
  tools->SetCaption("Tools");
  tools->SetDockingStyle(dsTop);
  auto glyph = std::make_unique<TBitmap>();
  glyph->SetSize(16, 16);
  const struct {
    const char* Caption;
    TdxBarPaintStyle Style;
    bool Glyph;
    TdxBarButtonStyle ButtonStyle;
    TShortCut ShortCut;
  } cases[] = {
      {"&Plain", psStandard, false, bsDefault, 0},         // no image: a caption button
      {"&Caption", psCaption, true, bsDefault, 0},         // caption only
      {"Caption &Glyph", psCaptionGlyph, false, bsDefault, 0},  // the image's room beside the text
      {"&Image", psStandard, true, bsDefault, scCtrl | 'I'},     // the image alone
      {"&Drop", psStandard, false, bsDropDown, 0},         // with the arrow part
  };
  std::vector<TdxBarItemLink*> onBar, inMenu;
  for (const auto& c : cases) {
    TdxBarButton* b = Button(M, "", c.Caption, ivAlways, c.ShortCut);
    b->SetPaintStyle(c.Style);
    b->SetButtonStyle(c.ButtonStyle);
    if (c.Glyph) b->SetGlyph(glyph.get());
    onBar.push_back(tools->ItemLinks()->AddItem(b));
    inMenu.push_back(FMenu.Options->ItemLinks()->AddItem(b));
  }
  tools->SetVisible(true);
  Pump();
  TdxBarControl* bar = tools->Control();
  ASSERT_TRUE(bar);
  const HFONT font = M->BarFontHandle();
  const int ith = bar->ItemTextHeight(), points = M->Font()->Size();
  auto text = [&](const char* ACaption) { return TextWidth(font, StripAmpersands(ACaption).c_str()); };
  const int expectedWidth[] = {
      text("&Plain") + points + 4,
      text("&Caption") + points + 4,
      text("Caption &Glyph") + M->ButtonWidth() + 4,
      M->ButtonWidth(),
      text("&Drop") + points + 4 + M->ArrowWidth(),
  };
  // The row is as high as a caption button: the text height or the image's, the larger.
  const int rowHeight = std::max(ith, M->ButtonHeight());
  for (size_t i = 0; i < std::size(cases); ++i) {
    const TRect r = onBar[i]->ItemRect();
    EXPECT_EQ(r.right - r.left, expectedWidth[i]) << cases[i].Caption;
    EXPECT_EQ(r.bottom - r.top, rowHeight) << cases[i].Caption;
  }

  // In a menu: the caption, twice the text height and 6, the shortcut's text with the text
  // height less 6, then the painter's own margin; every entry as high as the text height the
  // painter adjusts for the image column.
  Key('O', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Options);
  ASSERT_TRUE(menu);
  const TdxBarItemControlPainter* painter = M->PainterClass();
  const int menuIth = menu->ItemTextHeight();
  for (size_t i = 0; i < std::size(cases); ++i) {
    int w = text(cases[i].Caption) + 2 * menuIth + 6;
    if (cases[i].ShortCut) w += TextWidth(font, ShortCutToText(cases[i].ShortCut).c_str()) + menuIth - 6;
    EXPECT_EQ(menu->LinkWidth(inMenu[i]), painter->AdjustMenuButtonWidth(w)) << cases[i].Caption;
    EXPECT_EQ(inMenu[i]->ItemRect().bottom - inMenu[i]->ItemRect().top, painter->AdjustMenuGlyphSize(menuIth))
        << cases[i].Caption;
  }
}
