// The height of the rows of a menu: a button row is the text height of "0" + 6 as the look
// adjusts it for the image column, whatever its image; a sub-item row follows the menu's item
// height; the image column is as wide as a plain button row is high.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/vcl/Graphics.h"
#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

enum class TItemHeightLook { Flat, XP, Enhanced };

class MenuItemHeightTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    FGlyph16 = Glyph(16);
    FGlyph32 = Glyph(32);
  }
  void TearDown() override {
    BarsTest::TearDown();
    FGlyph16.reset();
    FGlyph32.reset();
  }
  static std::unique_ptr<TBitmap> Glyph(int ASize) {
    auto b = std::make_unique<TBitmap>();
    b->SetSize(ASize, ASize);
    return b;
  }
  std::unique_ptr<TBitmap> FGlyph16, FGlyph32;
};

}  // namespace

TEST_F(MenuItemHeightTest, ButtonRowsFollowTheTextHeightAsTheLookAdjustsItAndSubItemRowsTheMenusItemHeight) {
  struct Look {
    TItemHeightLook Kind;
    const char* Name;
    int Adjust;    // added to the text height for a button row
    int SubExtra;  // a sub-item row over the text height
    int Frame;     // a lowered button's frame, per side
  };
  const Look looks[] = {
      {TItemHeightLook::Flat, "flat", 2, 3, 1},
      {TItemHeightLook::XP, "visual styles", 1, 0, 0},
      {TItemHeightLook::Enhanced, "enhanced", 0, 0, 1},
  };
  struct Row {
    const char* Caption;
    int Glyph;  // 0 none, 16 or 32 pixels
    bool Lowered;
    TdxBarButtonStyle Style;
    bool Large;  // the manager shows large icons
  };
  const Row rows[] = {
      {"&Plain", 0, false, bsDefault, false},      {"&Small Image", 16, false, bsDefault, false},
      {"&Large Image", 32, false, bsDefault, false}, {"Large &Icons", 16, false, bsDefault, true},
      {"Lo&wered", 0, true, bsDefault, false},     {"&Checked", 0, false, bsChecked, false},
      {"&Drop", 0, false, bsDropDown, false},
  };
  for (const Look& look : looks) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(look.Name) + ": " + row.Caption);
      if (look.Kind == TItemHeightLook::XP) UseVisualStyles(true);
      MakeMenuForm();
      TdxBarManager* M = FMenu.Manager;
      if (look.Kind == TItemHeightLook::XP) M->LookAndFeel()->SetNativeStyle(true);
      if (look.Kind == TItemHeightLook::Enhanced) M->SetStyle(bmsEnhanced);
      if (row.Large) M->SetLargeIcons(true);
      TdxBarButton* b = Button(M, "", row.Caption, ivAlways);
      b->SetButtonStyle(row.Style);
      b->SetLowered(row.Lowered);
      if (row.Glyph) b->SetGlyph(row.Glyph == 32 ? FGlyph32.get() : FGlyph16.get());
      TdxBarSubItem* sub = Sub(M, "", "S&ub");
      TdxBarItemLink* buttonLink = FMenu.Options->ItemLinks()->AddItem(b);
      TdxBarItemLink* subLink = FMenu.Options->ItemLinks()->AddItem(sub);
      Key('O', {VK_MENU});
      TdxBarSubMenuControl* menu = MenuOf(FMenu.Options);
      ASSERT_TRUE(menu);
      const int ith = menu->ItemTextHeight();
      const int height = buttonLink->ItemRect().bottom - buttonLink->ItemRect().top;
      EXPECT_EQ(height, ith + look.Adjust + (row.Lowered ? 2 * look.Frame : 0));
      EXPECT_EQ(menu->GlyphColumnWidth(), ith + look.Adjust);
      EXPECT_EQ(subLink->ItemRect().bottom - subLink->ItemRect().top, ith + look.SubExtra);
      // The check buttons of the menu are plain rows too.
      TdxBarItemLink* backups = FMenu.Options->ItemLinks()->VisibleItems(0);
      EXPECT_EQ(backups->ItemRect().bottom - backups->ItemRect().top, ith + look.Adjust);
      Key(VK_ESCAPE);
      Key(VK_ESCAPE);
      FForms.clear();
      dxBarFinalize();
      UseVisualStyles(false);
    }
  }
}

// A sub-menu opened from a menu entry rises above the entry's top by what the look asks: the
// base look 3 pixels, Flat 2, visual styles 1.
TEST_F(MenuItemHeightTest, ASubMenuRisesAboveTheEntryItOpensFrom) {
  struct Look {
    TItemHeightLook Kind;
    const char* Name;
    int Raise;
  };
  const Look looks[] = {{TItemHeightLook::Flat, "flat", 2}, {TItemHeightLook::XP, "visual styles", 1}, {TItemHeightLook::Enhanced, "enhanced", 3}};
  for (const Look& look : looks) {
    SCOPED_TRACE(look.Name);
    if (look.Kind == TItemHeightLook::XP) UseVisualStyles(true);
    MakeMenuForm();
    TdxBarManager* M = FMenu.Manager;
    if (look.Kind == TItemHeightLook::XP) M->LookAndFeel()->SetNativeStyle(true);
    if (look.Kind == TItemHeightLook::Enhanced) M->SetStyle(bmsEnhanced);
    TdxBarSubItem* sub = Sub(M, "", "S&ub");
    sub->ItemLinks()->AddItem(Button(M, "", "&Inner", ivAlways));
    TdxBarItemLink* subLink = FMenu.Options->ItemLinks()->AddItem(sub);
    Key('O', {VK_MENU});
    TdxBarSubMenuControl* menu = MenuOf(FMenu.Options);
    ASSERT_TRUE(menu);
    Key('U');
    TdxBarSubMenuControl* inner = MenuOf(sub);
    ASSERT_TRUE(inner);
    const TRect r = subLink->ItemRect();
    const TPoint entry = menu->ClientToScreen(TPoint{r.right, r.top});
    EXPECT_EQ(inner->Top(), entry.y - look.Raise);
    EXPECT_GE(inner->Left(), entry.x - 4) << "it opens beside the entry";
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    FForms.clear();
    dxBarFinalize();
    UseVisualStyles(false);
  }
}
