// The owner form's messages: floating bars hide while the form is inactive and show again
// without taking the activation; F1 over an open menu asks for the selected item's help.

#include <gtest/gtest.h>

#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class OwnerFormTest : public BarsTest {
protected:
  struct THelpLog {
    std::vector<std::pair<uint16_t, NativeInt>> Calls;
    bool Help(uint16_t ACommand, NativeInt AData, bool& ACallHelp) {
      Calls.emplace_back(ACommand, AData);
      ACallHelp = false;
      return true;
    }
  };
};

}  // namespace

TEST_F(OwnerFormTest, FloatingBarsHideWhileTheFormIsInactive) {
  TForm* form = MakeMenuForm();
  TdxBar* standard = FMenu.Standard;
  standard->SetNotDocking(TdxBarDockingStyles());
  standard->SetFloatLeft(300);
  standard->SetFloatTop(300);
  standard->SetDockingStyle(dsNone);
  standard->SetVisible(true);
  Pump();
  ASSERT_TRUE(standard->Control());
  HWND floating = standard->Control()->Handle();
  EXPECT_TRUE(IsWindowVisible(floating));
  EXPECT_EQ(GetActiveWindow(), form->Handle());
  TForm* other = MakeForm(500, 20, 200, 150);
  other->Show();
  Pump();
  EXPECT_FALSE(IsWindowVisible(floating));
  SetActiveWindow(form->Handle());
  Pump();
  EXPECT_TRUE(IsWindowVisible(floating));
  EXPECT_EQ(GetActiveWindow(), form->Handle());
  // Without the option the bar stays.
  FMenu.Manager->SetHideFloatingBarsWhenInactive(false);
  SetActiveWindow(other->Handle());
  Pump();
  EXPECT_TRUE(IsWindowVisible(floating));
}

TEST_F(OwnerFormTest, F1OverAnOpenMenuAsksForTheSelectedItemsHelp) {
  MakeMenuForm();
  THelpLog log;
  Application().OnHelp = THelpEvent(&log, &THelpLog::Help);
  FMenu.OnlineManual->SetHelpContext(42);
  Key('H', {VK_MENU});
  Key(VK_DOWN);
  Key(VK_F1);
  ASSERT_FALSE(log.Calls.empty());
  EXPECT_EQ(log.Calls.back().second, 42);
  EXPECT_EQ(ActiveBarControl(), nullptr);
  Application().OnHelp = nullptr;
}

namespace {

// Captions of the frame's main menu links, in order.
std::vector<std::string> MenuCaptions(TdxBar* AMenu) {
  std::vector<std::string> captions;
  for (int i = 0; i < AMenu->ItemLinks()->Count(); ++i) captions.push_back(AMenu->ItemLinks()->Items(i)->Caption());
  return captions;
}

// An MDI child with a manager of its own and a main menu of one sub-item, "&Document".
TForm* MakeDocumentChild(TForm* AChild) {
  AChild->SetFormStyle(fsMDIChild);
  auto* manager = new TdxBarManager(AChild);
  manager->SetStyle(bmsUseLookAndFeel);
  manager->LookAndFeel()->SetKind(lfUltraFlat);
  auto* document = new TdxBarSubItem(AChild);
  document->SetName("miDocument");
  document->SetCaption("&Document");
  TdxBar* menu = manager->Bars()->Add();
  menu->SetCaption("ChildMenu");
  menu->SetIsMainMenu(true);
  menu->SetDockingStyle(dsTop);
  menu->ItemLinks()->AddItem(document);
  menu->SetVisible(true);
  return AChild;
}

}  // namespace

TEST_F(OwnerFormTest, AMaximizedChildMergesItsMainMenuIntoTheFrames) {
  TForm* frame = MakeForm(20, 20, 520, 360);
  frame->SetFormStyle(fsMDIForm);
  TAppMenu& m = MakeMainMenu(frame);
  frame->Show();
  Pump();
  TForm* child = MakeDocumentChild(MakeForm(10, 10, 200, 120));
  child->Show();
  Pump();
  const std::vector<std::string> own{"&File", "&Options", "&Help"};
  // Not maximized, without AlwaysMerge: each keeps its menu.
  EXPECT_EQ(MenuCaptions(m.MainMenu), own);
  TdxBar* childMenu = ManagerOfForm(child)->MainMenuBar();
  ASSERT_TRUE(childMenu);
  EXPECT_TRUE(childMenu->Visible());
  child->SetWindowState(wsMaximized);
  Pump();
  EXPECT_EQ(MenuCaptions(m.MainMenu), (std::vector<std::string>{"&File", "&Options", "&Help", "&Document"}));
  EXPECT_FALSE(childMenu->Visible());
  child->SetWindowState(wsNormal);
  Pump();
  EXPECT_EQ(MenuCaptions(m.MainMenu), own);
  EXPECT_TRUE(childMenu->Visible());
  // AlwaysMerge: merged whenever the child is active, maximized or not; a second child takes
  // its place on activation.
  m.Manager->SetAlwaysMerge(true);
  TForm* other = MakeDocumentChild(MakeForm(60, 60, 200, 120));
  other->Show();
  Pump();
  EXPECT_EQ(MenuCaptions(m.MainMenu), (std::vector<std::string>{"&File", "&Options", "&Help", "&Document"}));
  EXPECT_EQ(m.MainMenu->ItemLinks()->Items(3)->Item()->Owner(), other);
  child->SetFocus();
  child->BringToFront();
  SendMessage(frame->ClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child->Handle()), 0);
  Pump();
  EXPECT_EQ(MenuCaptions(m.MainMenu), (std::vector<std::string>{"&File", "&Options", "&Help", "&Document"}));
  EXPECT_EQ(m.MainMenu->ItemLinks()->Items(3)->Item()->Owner(), child);
}
