// The owner form's messages: floating bars hide while the form is inactive and show again
// without taking the activation; F1 over an open menu asks for the selected item's help.

#include <gtest/gtest.h>

#include "platform/controls/NativeMenus.h"
#include "platform/win/Messages.h"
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

// The floating toolbars of MDI children follow the frame's activation (the frame has no
// manager of its own): only the active child's show, none while the frame is inactive.
TEST_F(OwnerFormTest, FloatingBarsOfMDIChildrenFollowTheFrame) {
  TForm* frame = MakeForm(20, 20, 420, 300);
  frame->SetFormStyle(fsMDIForm);
  frame->Show();
  Pump();
  Application().SetMainForm(frame);
  std::vector<HWND> floating;
  for (int i = 0; i < 2; ++i) {
    TForm* child = MakeForm(10 + 30 * i, 10, 200, 120);
    child->SetFormStyle(fsMDIChild);
    auto* manager = new TdxBarManager(child);
    manager->SetHideFloatingBarsWhenInactive(true);
    auto* button = new TdxBarButton(child);
    button->SetCaption("Survey");
    TdxBar* bar = manager->Bars()->Add();
    bar->SetCaption(i == 0 ? "First" : "Second");
    bar->ItemLinks()->AddItem(button);
    bar->SetFloatLeft(460);
    bar->SetFloatTop(40 + 80 * i);
    bar->SetDockingStyle(dsNone);
    bar->SetVisible(true);
    child->Show();
    Pump();
    ASSERT_TRUE(bar->Control());
    floating.push_back(bar->Control()->Handle());
  }
  ASSERT_EQ(GetActiveWindow(), frame->Handle());
  EXPECT_FALSE(IsWindowVisible(floating[0])) << "the child that is not active";
  EXPECT_TRUE(IsWindowVisible(floating[1])) << "the active child";
  TForm* other = MakeForm(500, 400, 200, 120);
  other->Show();
  Pump();
  for (HWND w : floating) EXPECT_FALSE(IsWindowVisible(w));
  SetActiveWindow(frame->Handle());
  Pump();
  EXPECT_FALSE(IsWindowVisible(floating[0])) << "the child that is not active";
  EXPECT_TRUE(IsWindowVisible(floating[1])) << "the active child";
  EXPECT_EQ(GetActiveWindow(), frame->Handle());
  Application().SetMainForm(nullptr);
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
  // The zoomed child's window menu comes first (it shows the child's icon, no caption).
  EXPECT_EQ(MenuCaptions(m.MainMenu), (std::vector<std::string>{"", "&File", "&Options", "&Help", "&Document"}));
  EXPECT_TRUE(dynamic_cast<TSystemMenuSubItem*>(m.MainMenu->ItemLinks()->Items(0)->Item()));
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

TEST_F(OwnerFormTest, AMaximizedChildsCaptionButtonsAndWindowMenuSitOnTheFramesMainMenu) {
  TForm* frame = MakeForm(20, 20, 520, 360);
  frame->SetFormStyle(fsMDIForm);
  TAppMenu& m = MakeMainMenu(frame);
  frame->Show();
  Pump();
  TForm* child = MakeDocumentChild(MakeForm(10, 10, 200, 120));
  child->SetCaption("Lakeside");
  child->Show();
  Pump();
  TdxBarControl* bar = MainMenuWindow();
  EXPECT_FALSE(bar->HasCaptionButtons());
  child->SetWindowState(wsMaximized);
  Pump();
  ASSERT_EQ(bar, MainMenuWindow());
  ASSERT_TRUE(m.Manager->IsMDIChildMaximized());
  ASSERT_TRUE(bar->HasMDIButtons());
  // Three buttons at the bar's end, the close button 2 pixels apart; the items stop before.
  const TRect minimize = bar->GetCaptionButtonRect(0), restore = bar->GetCaptionButtonRect(1),
              close = bar->GetCaptionButtonRect(2);
  const TSize b = bar->CaptionButtonSize();
  EXPECT_EQ(minimize.right - minimize.left, b.cx);
  EXPECT_EQ(restore.left, minimize.right);
  EXPECT_EQ(close.left, restore.right + 2);
  EXPECT_LE(close.right, bar->ClientWidth());
  EXPECT_EQ(bar->CaptionButtonsWidth(), 3 * b.cx + 2);
  TdxBarItemLinks* links = m.MainMenu->ItemLinks();
  for (int i = 0; i < links->VisibleItemCount(); ++i) EXPECT_LE(links->VisibleItems(i)->ItemRect().right, minimize.left);
  // The window menu first: its entries as buttons, the text after the tab as shortcut, a
  // separator before Close, the grayed entries disabled.
  auto* systemItem = dynamic_cast<TSystemMenuSubItem*>(links->Items(0)->Item());
  ASSERT_TRUE(systemItem);
  EXPECT_EQ(systemItem->ChildWindow(), child->Handle());
  {
    const TRect r = links->VisibleItems(0)->ItemRect();
    ASSERT_GT(r.right, r.left) << links->VisibleItems(0)->Caption();
    ASSERT_TRUE(links->VisibleItems(0)->Control());
    // Above the maximized child: the frame's client window lies under the dock sites.
    const TPoint c = Centre(links->VisibleItems(0));
    EXPECT_EQ(WindowFromPoint(POINT{c.x, c.y}), bar->Handle());
  }
  ClickAt(Centre(links->VisibleItems(0)));
  TdxBarSubMenuControl* menu = MenuOf(systemItem);
  ASSERT_TRUE(menu);
  std::vector<std::string> captions;
  TdxBarButton* closeEntry = nullptr;
  for (int i = 0; i < systemItem->ItemLinks()->Count(); ++i) {
    TdxBarItemLink* l = systemItem->ItemLinks()->Items(i);
    captions.push_back(l->Caption());
    if (l->Item()->Tag() == NativeInt(SC_CLOSE)) {
      closeEntry = dynamic_cast<TdxBarButton*>(l->Item());
      EXPECT_TRUE(l->BeginGroup());
    }
    if (l->Item()->Tag() == NativeInt(SC_MAXIMIZE)) {
      EXPECT_FALSE(l->Item()->Enabled());
    }
    if (l->Item()->Tag() == NativeInt(SC_RESTORE)) {
      EXPECT_TRUE(l->Item()->Enabled());
    }
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"&Restore", "&Move", "&Size", "Mi&nimize", "Ma&ximize", "&Close",
                                                "Nex&t"}));
  ASSERT_TRUE(closeEntry);
  EXPECT_EQ(closeEntry->ShortCut(), TShortCut(scCtrl | VK_F4));
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  // Hot tracking, and a press released off the button does nothing.
  auto centre = [&](const TRect& R) { return bar->ClientToScreen(TPoint{(R.left + R.right) / 2, (R.top + R.bottom) / 2}); };
  MoveTo(centre(restore));
  EXPECT_EQ(bar->HotCaptionButton(), 1);
  InjectMouseButton(0, true);
  Pump();
  EXPECT_EQ(bar->PressedCaptionButton(), 1);
  MoveTo(centre(minimize));
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(bar->PressedCaptionButton(), -1);
  EXPECT_TRUE(IsZoomed(child->Handle()));
  // Restore: the child is restored, the buttons and the window menu go.
  ClickAt(centre(restore));
  EXPECT_FALSE(IsZoomed(child->Handle()));
  EXPECT_FALSE(bar->HasCaptionButtons());
  EXPECT_FALSE(dynamic_cast<TSystemMenuSubItem*>(links->Items(0)->Item()));
  // A close disabled in the child's window menu draws and acts disabled; restore always works.
  child->SetWindowState(wsMaximized);
  Pump();
  EnableMenuItem(GetSystemMenu(child->Handle(), FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  EXPECT_FALSE(bar->IsCaptionButtonEnabled(2, 3));
  EXPECT_TRUE(bar->IsCaptionButtonEnabled(1, 3));
  ClickAt(centre(bar->GetCaptionButtonRect(2)));
  EXPECT_TRUE(IsWindowVisible(child->Handle()));
  EnableMenuItem(GetSystemMenu(child->Handle(), FALSE), SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
  // A double click on the window menu's icon runs its default command, Close.
  struct TCloseCounter {
    int Count = 0;
    void Close(TObject*, TCloseAction& AAction) {
      ++Count;
      AAction = caNone;
    }
  } closes;
  child->OnClose = TCloseEvent(&closes, &TCloseCounter::Close);
  {
    const TPoint icon = Centre(links->VisibleItems(0));
    InjectClick(icon.x, icon.y);
    InjectClick(icon.x, icon.y);
    Pump();
  }
  EXPECT_EQ(closes.Count, 1);
  EXPECT_FALSE(ActiveBarControl());
  // Minimize through its button.
  ClickAt(centre(bar->GetCaptionButtonRect(0)));
  EXPECT_TRUE(IsIconic(child->Handle()));
}

TEST_F(OwnerFormTest, TheMainMenusLoneCloseButtonRunsTheManagersEvent) {
  MakeMenuForm();
  TdxBarControl* bar = MainMenuWindow();
  struct TCounter {
    int Count = 0;
    void Click(TObject*) { ++Count; }
  } counter;
  FMenu.Manager->OnCloseButtonClick = TNotifyEvent(&counter, &TCounter::Click);
  FMenu.Manager->SetShowCloseButton(true);
  FMenu.MainMenu->Control()->Rebuild();
  Pump();
  ASSERT_TRUE(bar->HasCaptionButtons());
  EXPECT_FALSE(bar->HasMDIButtons());
  EXPECT_EQ(bar->GetCaptionButtonRect(0).right, 0);
  const TRect close = bar->GetCaptionButtonRect(2);
  ASSERT_GT(close.right, close.left);
  ClickAt(bar->ClientToScreen(TPoint{(close.left + close.right) / 2, (close.top + close.bottom) / 2}));
  EXPECT_EQ(counter.Count, 1);
}

TEST_F(OwnerFormTest, KeysDoNothingWhileACaptionButtonIsHeldDown) {
  TForm* child = MakeMaximizedMDIChild();
  TdxBarControl* bar = MainMenuWindow();
  ASSERT_TRUE(bar->HasMDIButtons());
  auto* probe = new TProbe(child);
  probe->SetParent(child);
  probe->Watch = {WM_KEYDOWN};
  Pump();
  probe->SetFocus();
  Pump();
  auto keyDowns = [&] { return int(probe->Log.size()); };
  // Before: a key reaches the focused control.
  Key('K');
  ASSERT_EQ(keyDowns(), 1);
  probe->Log.clear();
  const TRect restore = bar->GetCaptionButtonRect(1);
  const TPoint at = bar->ClientToScreen(TPoint{(restore.left + restore.right) / 2, (restore.top + restore.bottom) / 2});
  MoveTo(at);
  InjectMouseButton(0, true);
  Pump();
  ASSERT_EQ(bar->PressedCaptionButton(), 1);
  // Held down: no key reaches anything, nor enters the menu.
  Key('K');
  Key(VK_F10);
  EXPECT_EQ(keyDowns(), 0);
  EXPECT_EQ(ActiveBarControl(), nullptr);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_FALSE(IsZoomed(child->Handle()));
}
