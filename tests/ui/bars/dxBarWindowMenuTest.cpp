// The window menu of a maximized MDI child on the frame's main menu: its entries carry the
// unit's window glyphs (close, restore, maximize, minimize), an entry's own check-mark bitmap
// otherwise, and the open menu is compared with a reference image.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/NativeMenus.h"
#include "platform/gdi/GdiScope.h"
#include "platform/win/Messages.h"
#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class BarsWindowMenuTest : public BarsTest {
protected:
  // A frame with the application's menu and a maximized MDI child; the child's window menu
  // is the main menu's first link.
  TSystemMenuSubItem* MaximizedChildWindowMenu() {
    FChild = MakeMaximizedMDIChild();
    return WindowMenuItem();
  }
  static TdxBarButton* Entry(TSystemMenuSubItem* AItem, UINT ACommand) {
    for (int i = 0; i < AItem->ItemLinks()->Count(); ++i)
      if (AItem->ItemLinks()->Items(i)->Item()->Tag() == NativeInt(ACommand))
        return dynamic_cast<TdxBarButton*>(AItem->ItemLinks()->Items(i)->Item());
    return nullptr;
  }
  // The pixels of a bitmap, row by row.
  static std::vector<uint32_t> PixelsOf(TBitmap* ABitmap) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < ABitmap->Height(); ++y)
      for (int x = 0; x < ABitmap->Width(); ++x) pixels.push_back(ABitmap->Canvas()->Pixels(x, y) & 0xFFFFFF);
    return pixels;
  }

  TForm* FChild = nullptr;
};

}  // namespace

TEST_F(BarsWindowMenuTest, EntriesCarryTheWindowGlyphsOrTheirOwnCheckMarks) {
  TSystemMenuSubItem* systemItem = MaximizedChildWindowMenu();
  ASSERT_TRUE(systemItem);
  // An entry of the program's own with check-mark bitmaps: the one for its state shows.
  HMENU menu = GetSystemMenu(FChild->Handle(), FALSE);
  // The menu is given bare bitmap handles, selected into no device context.
  auto mark = [](TColor AColor) {
    TBitmap b(12, 12);
    b.Canvas()->Brush()->SetColor(AColor);
    b.Canvas()->FillRect(TRect{0, 0, 12, 12});
    return TGdiObject<HBITMAP>(b.ReleaseHandle());
  };
  TGdiObject<HBITMAP> checked = mark(clRed), unchecked = mark(clBlue);
  AppendMenuA(menu, MF_STRING | MF_CHECKED, 0x7000, "&Pinned");
  MENUITEMINFOA marks;
  marks.fMask = MIIM_CHECKMARKS;
  marks.hbmpChecked = checked.Get();
  marks.hbmpUnchecked = unchecked.Get();
  ASSERT_TRUE(SetMenuItemInfoA(menu, 0x7000, FALSE, &marks));
  ClickAt(Centre(FMenu.MainMenu->ItemLinks()->VisibleItems(0)));
  ASSERT_TRUE(MenuOf(systemItem));

  struct TGlyphRow {
    UINT Command;
    const char* Resource;  // null: no glyph
  };
  const TGlyphRow rows[] = {
      {SC_RESTORE, "DXBARRESTORE"}, {SC_MOVE, nullptr},          {SC_SIZE, nullptr},
      {SC_MINIMIZE, "DXBARMINIMIZE"}, {SC_MAXIMIZE, "DXBARMAXIMIZE"}, {SC_CLOSE, "DXBARCLOSE"},
      {SC_NEXTWINDOW, nullptr},
  };
  for (const TGlyphRow& row : rows) {
    SCOPED_TRACE(row.Command);
    TdxBarButton* entry = Entry(systemItem, row.Command);
    ASSERT_TRUE(entry);
    if (!row.Resource) {
      EXPECT_TRUE(entry->Glyph()->Empty());
      continue;
    }
    TBitmap expected;
    expected.LoadFromResourceName(row.Resource);
    ASSERT_EQ(expected.Width(), 16);
    ASSERT_EQ(entry->Glyph()->Width(), 16);
    ASSERT_EQ(entry->Glyph()->Height(), 16);
    EXPECT_EQ(PixelsOf(entry->Glyph()), PixelsOf(&expected));
  }
  TdxBarButton* pinned = Entry(systemItem, 0x7000);
  ASSERT_TRUE(pinned);
  EXPECT_TRUE(pinned->Down());
  ASSERT_EQ(pinned->Glyph()->Width(), 12);
  EXPECT_EQ(pinned->Glyph()->Canvas()->Pixels(5, 5), clRed);
  // Unchecked, the next opening shows the other mark.
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  CheckMenuItem(menu, 0x7000, MF_BYCOMMAND | MF_UNCHECKED);
  Wait(1000);  // not a double click, which would run the window menu's default command
  ClickAt(Centre(FMenu.MainMenu->ItemLinks()->VisibleItems(0)));
  ASSERT_TRUE(MenuOf(systemItem));
  pinned = Entry(systemItem, 0x7000);
  ASSERT_TRUE(pinned);
  EXPECT_EQ(pinned->Glyph()->Canvas()->Pixels(5, 5), clBlue);
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
}

TEST_F(BarsWindowMenuTest, TheOpenWindowMenuShowsItsGlyphs) {
  if (!std::filesystem::exists(TestFontFile())) GTEST_SKIP() << "test font missing";
  TSystemMenuSubItem* systemItem = MaximizedChildWindowMenu();
  ASSERT_TRUE(systemItem);
  ClickAt(Centre(FMenu.MainMenu->ItemLinks()->VisibleItems(0)));
  TdxBarSubMenuControl* menu = MenuOf(systemItem);
  ASSERT_TRUE(menu);
  // Close selected: a glyph on the selection too.
  Key(VK_UP);
  Key(VK_UP);
  ExpectWindowShot(menu->Handle(), 0, "dxBarWindowMenu");
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
}
