// An entry of a maximized MDI child's window menu that holds a sub-menu of its own: on the
// frame's main menu it becomes a sub-item whose entries are made the same way, and choosing one
// of them sends the child its command.

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "platform/controls/NativeMenus.h"
#include "platform/win/Messages.h"
#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

constexpr UINT kTile = 0x7100, kCascade = 0x7110, kGridFine = 0x7130;

// Takes over a form's message entry and records the commands of WM_SYSCOMMAND.
struct TSysCommandRecorder {
  TWinControl* Control = nullptr;
  TWndMethod Previous;
  std::vector<WPARAM> Commands;
  void Attach(TWinControl* AControl) {
    Control = AControl;
    Previous = AControl->WindowProc;
    AControl->WindowProc = TWndMethod(this, &TSysCommandRecorder::Proc);
  }
  void Detach() {
    if (Control) Control->WindowProc = Previous;
    Control = nullptr;
  }
  void Proc(TMessage& M) {
    if (M.Msg == WM_SYSCOMMAND && M.WParam >= kTile) {
      Commands.push_back(M.WParam);
      return;
    }
    Previous(M);
  }
};

class BarsWindowSubMenuTest : public BarsTest {
protected:
  void TearDown() override {
    FRecorder.Detach();
    BarsTest::TearDown();
  }
  // A frame with the application's menu and a maximized MDI child whose window menu ends in
  // "&Arrange": "&Tile\tShift+F5", "&Cascade" (greyed, after a separator) and the sub-menu
  // "&Grid" holding "&Fine" (checked).
  TSystemMenuSubItem* MaximizedChildWithArrangeMenu() {
    FChild = MakeMaximizedMDIChild();
    FRecorder.Attach(FChild);
    HMENU grid = CreatePopupMenu();
    AppendMenuA(grid, MF_STRING | MF_CHECKED, kGridFine, "&Fine");
    HMENU arrange = CreatePopupMenu();
    AppendMenuA(arrange, MF_STRING, kTile, "&Tile\tShift+F5");
    AppendMenuA(arrange, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(arrange, MF_STRING | MF_GRAYED, kCascade, "&Cascade");
    AppendMenuA(arrange, MF_POPUP, reinterpret_cast<UINT_PTR>(grid), "&Grid");
    HMENU menu = GetSystemMenu(FChild->Handle(), FALSE);
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(arrange), "&Arrange");
    return WindowMenuItem();
  }
  void OpenWindowMenu() { ClickAt(Centre(FMenu.MainMenu->ItemLinks()->VisibleItems(0))); }
  static TdxBarItemLink* LinkCaptioned(TCustomdxBarSubItem* AItem, const char* ACaption) {
    for (int i = 0; i < AItem->ItemLinks()->Count(); ++i)
      if (AItem->ItemLinks()->Items(i)->Item()->Caption() == ACaption) return AItem->ItemLinks()->Items(i);
    return nullptr;
  }

  TForm* FChild = nullptr;
  TSysCommandRecorder FRecorder;
};

}  // namespace

TEST_F(BarsWindowSubMenuTest, ASubMenuEntryBecomesASubItemMadeTheSameWay) {
  TSystemMenuSubItem* systemItem = MaximizedChildWithArrangeMenu();
  ASSERT_TRUE(systemItem);
  OpenWindowMenu();
  ASSERT_TRUE(MenuOf(systemItem));
  // The entry is a sub-item after a group start, not a button and not a separator.
  TdxBarItemLink* arrangeLink = LinkCaptioned(systemItem, "&Arrange");
  ASSERT_TRUE(arrangeLink);
  EXPECT_TRUE(arrangeLink->BeginGroup());
  auto* arrange = dynamic_cast<TdxBarSubItem*>(arrangeLink->Item());
  ASSERT_TRUE(arrange);
  EXPECT_TRUE(arrange->Enabled());
  EXPECT_EQ(systemItem->ItemLinks()->Items(systemItem->ItemLinks()->Count() - 1), arrangeLink);

  struct TEntry {
    const char* Caption;
    bool IsButton;
    NativeInt Tag;
    TShortCut ShortCut;
    bool Enabled, BeginGroup, Down;
  };
  const TEntry entries[] = {
      {"&Tile", true, kTile, TShortCut(scShift | VK_F5), true, false, false},
      {"&Cascade", true, kCascade, 0, false, true, false},
      {"&Grid", false, 0, 0, true, false, false},
  };
  ASSERT_EQ(arrange->ItemLinks()->Count(), int(std::size(entries)));
  for (int i = 0; i < int(std::size(entries)); ++i) {
    const TEntry& e = entries[i];
    SCOPED_TRACE(e.Caption);
    TdxBarItemLink* link = arrange->ItemLinks()->Items(i);
    EXPECT_EQ(link->Item()->Caption(), e.Caption);
    EXPECT_EQ(link->BeginGroup(), e.BeginGroup);
    EXPECT_EQ(link->Item()->Enabled(), e.Enabled);
    EXPECT_EQ(link->Item()->ShortCut(), e.ShortCut);
    auto* button = dynamic_cast<TdxBarButton*>(link->Item());
    EXPECT_EQ(button != nullptr, e.IsButton);
    if (button) {
      EXPECT_EQ(button->Tag(), e.Tag);
    }
  }
  // Two levels down: the checked entry is a checked button that is down.
  auto* grid = dynamic_cast<TdxBarSubItem*>(arrange->ItemLinks()->Items(2)->Item());
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->ItemLinks()->Count(), 1);
  auto* fine = dynamic_cast<TdxBarButton*>(grid->ItemLinks()->Items(0)->Item());
  ASSERT_TRUE(fine);
  EXPECT_EQ(fine->Tag(), NativeInt(kGridFine));
  EXPECT_EQ(fine->ButtonStyle(), bsChecked);
  EXPECT_TRUE(fine->Down());
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
}

TEST_F(BarsWindowSubMenuTest, ChoosingAnEntryOfTheSubMenuSendsTheChildItsCommand) {
  TSystemMenuSubItem* systemItem = MaximizedChildWithArrangeMenu();
  ASSERT_TRUE(systemItem);
  // By the mouse: open the window menu, then "Arrange", then click "Tile".
  OpenWindowMenu();
  ASSERT_TRUE(MenuOf(systemItem));
  TdxBarItemLink* arrangeLink = LinkCaptioned(systemItem, "&Arrange");
  ASSERT_TRUE(arrangeLink);
  auto* arrange = dynamic_cast<TdxBarSubItem*>(arrangeLink->Item());
  ASSERT_TRUE(arrange);
  ClickAt(Centre(arrangeLink));
  ASSERT_TRUE(MenuOf(arrange));
  ClickAt(Centre(arrange->ItemLinks()->Items(0)));
  EXPECT_EQ(FRecorder.Commands, std::vector<WPARAM>{kTile});
  EXPECT_FALSE(MenuOf(systemItem));
  // By keys, two levels down: Up to "Arrange", Right opens it, Up to "Grid", Right, Enter.
  // Each opening makes the entries anew.
  Wait(1000);  // not a double click on the window-menu item
  OpenWindowMenu();
  ASSERT_TRUE(MenuOf(systemItem));
  arrange = dynamic_cast<TdxBarSubItem*>(LinkCaptioned(systemItem, "&Arrange")->Item());
  ASSERT_TRUE(arrange);
  Key(VK_UP);
  EXPECT_EQ(Selected(MenuOf(systemItem)), "&Arrange");
  Key(VK_RIGHT);
  ASSERT_TRUE(MenuOf(arrange));
  Key(VK_UP);
  EXPECT_EQ(Selected(MenuOf(arrange)), "&Grid");
  Key(VK_RIGHT);
  auto* grid = dynamic_cast<TdxBarSubItem*>(arrange->ItemLinks()->Items(2)->Item());
  ASSERT_TRUE(grid);
  ASSERT_TRUE(MenuOf(grid));
  Key(VK_RETURN);
  EXPECT_EQ(FRecorder.Commands, (std::vector<WPARAM>{kTile, kGridFine}));
  EXPECT_FALSE(MenuOf(systemItem));
  // The greyed entry sends nothing.
  Wait(1000);
  OpenWindowMenu();
  ASSERT_TRUE(MenuOf(systemItem));
  arrange = dynamic_cast<TdxBarSubItem*>(LinkCaptioned(systemItem, "&Arrange")->Item());
  ASSERT_TRUE(arrange);
  Key(VK_UP);
  Key(VK_RIGHT);
  ASSERT_TRUE(MenuOf(arrange));
  ClickAt(Centre(arrange->ItemLinks()->Items(1)));
  EXPECT_EQ(FRecorder.Commands.size(), 2u);
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
}
