// More of the owner form's messages: the layout stored as the form goes (never when its window
// is only made again), the system's menu font and work area reaching the bars, floating bars
// across minimizing and other windows, and the help contexts F1 and WM_HELP find.

#include <gtest/gtest.h>

#include "platform/win/Messages.h"
#include "platform/win/SystemInfo.h"
#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class OwnerFormMessagesTest : public BarsTest {
protected:
  // The hidden toolbar "Standard" floating at a screen point, shown.
  TdxBarControl* FloatStandard(int ALeft, int ATop) {
    TdxBar* standard = FMenu.Standard;
    standard->SetNotDocking(TdxBarDockingStyles());
    standard->SetFloatLeft(ALeft);
    standard->SetFloatTop(ATop);
    standard->SetDockingStyle(dsNone);
    standard->SetVisible(true);
    Pump();
    return standard->Control();
  }
  static RECT WindowRectOf(TWinControl* AControl) {
    RECT r{};
    GetWindowRect(AControl->Handle(), &r);
    return r;
  }
};

// What the application was asked for through its help calls.
struct THelpCalls {
  std::vector<std::pair<uint16_t, NativeInt>> Calls;
  bool Help(uint16_t ACommand, NativeInt AData, bool& ACallHelp) {
    Calls.emplace_back(ACommand, AData);
    ACallHelp = false;
    return true;
  }
};

}  // namespace

TEST_F(OwnerFormMessagesTest, TheLayoutIsStoredOnceAsTheFormGoesAndNeverWhenItsWindowIsMadeAgain) {
  struct TCase {
    bool Registry, IniFile;
    int Saves;
  } cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 1}, {true, true, 2}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "registry " << c.Registry << ", INI file " << c.IniFile);
    auto* form = new TForm(nullptr, 0);
    form->SetBounds(20, 20, 420, 260);
    TAppMenu& m = MakeMainMenu(form);
    m.Manager->SetRegistryPath("Software\\Brelvox\\Bars");
    m.Manager->SetIniFileName("bars.ini");
    m.Manager->SetStoreInRegistry(c.Registry);
    m.Manager->SetStoreInIniFile(c.IniFile);
    form->Show();
    Pump();
    const int before = TdxBarManager::ProcessLayoutSaveCount();
    const HWND old = form->Handle();
    form->RecreateWnd();
    form->HandleNeeded();
    Pump();
    ASSERT_NE(form->Handle(), old);
    EXPECT_EQ(m.Manager->LayoutSaveCount(), 0);
    // The menu still works on the new window.
    ASSERT_TRUE(MainMenuWindow());
    EXPECT_TRUE(MainMenuWindow()->HandleAllocated());
    delete form;
    Pump();
    EXPECT_EQ(TdxBarManager::ProcessLayoutSaveCount() - before, c.Saves);
  }
}

TEST_F(OwnerFormMessagesTest, TheSystemsMenuFontAndWorkAreaReachTheBars) {
  TForm* form = MakeMenuForm();
  TdxBarManager* M = FMenu.Manager;
  ASSERT_TRUE(M->UseSystemFont());
  // Unscaled, the bars draw with the manager's font as it is.
  M->SetScaled(false);
  NONCLIENTMETRICS ncm;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0));
  EXPECT_EQ(M->Font()->Height(), ncm.lfMenuFont.lfHeight);
  const int barHeight = MainMenuWindow()->Height();
  // The menu font grows (the settings change 42 travels to the form): the manager takes it
  // and the menu bar grows with it.
  ncm.lfMenuFont.lfHeight = -19;
  ASSERT_TRUE(SystemParametersInfo(SPI_SETNONCLIENTMETRICS, sizeof ncm, &ncm, SPIF_SENDCHANGE));
  Pump();
  EXPECT_EQ(M->Font()->Height(), -19);
  EXPECT_TRUE(M->UseSystemFont());
  EXPECT_GT(MainMenuWindow()->Height(), barHeight);
  // A font set by hand is the user's: scaled, only its height follows the system.
  M->Font()->SetName("DejaVu Serif");
  EXPECT_FALSE(M->UseSystemFont());
  M->SetScaled(true);
  ncm.lfMenuFont.lfHeight = -13;
  ASSERT_TRUE(SystemParametersInfo(SPI_SETNONCLIENTMETRICS, sizeof ncm, &ncm, SPIF_SENDCHANGE));
  Pump();
  EXPECT_EQ(M->Font()->Height(), -13);
  EXPECT_EQ(M->Font()->Name(), "DejaVu Serif");

  // The work area shrinks under a floating bar near the screen's corner (change 47): the bar
  // moves inside it, up and left; a docked bar stays where it is.
  TdxBarControl* floating = FloatStandard(640, 520);
  ASSERT_TRUE(floating);
  const RECT before = WindowRectOf(floating);
  const RECT menuBefore = WindowRectOf(MainMenuWindow());
  ASSERT_GT(before.right, 600);
  RECT work{0, 0, 600, 450};
  ASSERT_TRUE(SystemParametersInfo(SPI_SETWORKAREA, 0, &work, SPIF_SENDCHANGE));
  Pump();
  const RECT after = WindowRectOf(floating);
  EXPECT_EQ(after.right, 600);
  EXPECT_EQ(after.bottom, 450);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
  const RECT menuAfter = WindowRectOf(MainMenuWindow());
  EXPECT_EQ(menuAfter.left, menuBefore.left);
  EXPECT_EQ(menuAfter.top, menuBefore.top);
  SystemParametersInfo(SPI_SETWORKAREA, 0, nullptr, 0);
  (void)form;
}

TEST_F(OwnerFormMessagesTest, FloatingBarsFollowMinimizingAndKeepToWindowsThatAreNoForms) {
  TForm* form = MakeMenuForm();
  TdxBarControl* floating = FloatStandard(300, 300);
  ASSERT_TRUE(floating);
  const HWND bar = floating->Handle();
  ASSERT_TRUE(IsWindowVisible(bar));
  // Minimized: hidden; restored: shown again without taking the activation.
  SendMessage(form->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Pump();
  EXPECT_TRUE(IsIconic(form->Handle()));
  EXPECT_FALSE(IsWindowVisible(bar));
  SendMessage(form->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
  Pump();
  EXPECT_FALSE(IsIconic(form->Handle()));
  EXPECT_TRUE(IsWindowVisible(bar));
  EXPECT_NE(GetActiveWindow(), bar);
  SetActiveWindow(form->Handle());
  Pump();
  ASSERT_EQ(GetActiveWindow(), form->Handle());
  // A window of the program that is no form (a dialog of the window system) keeps them.
  HWND dialog = CreateWindowEx(0, "STATIC", "Dialog", WS_POPUP | WS_VISIBLE | WS_CAPTION, 500, 100, 120, 80,
                               nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(dialog);
  SetActiveWindow(dialog);
  Pump();
  ASSERT_EQ(GetActiveWindow(), dialog);
  EXPECT_TRUE(IsWindowVisible(bar));
  DestroyWindow(dialog);
  SetActiveWindow(form->Handle());
  Pump();
  // Another form hides them.
  TForm* other = MakeForm(500, 20, 200, 150);
  other->Show();
  Pump();
  EXPECT_FALSE(IsWindowVisible(bar));
}

TEST_F(OwnerFormMessagesTest, HelpContextsOfOpenMenusAndOfBarItems) {
  TForm* form = MakeMenuForm();
  THelpCalls help;
  Application().OnHelp = THelpEvent(&help, &THelpCalls::Help);
  FMenu.Help->SetHelpContext(7);
  FMenu.About->SetHelpContext(11);
  FMenu.Debug->SetVisible(ivAlways);
  // An open menu: the innermost selection with a context, else the item that opened its
  // level, climbing outwards; every menu closes.
  struct TCase {
    const char* What;
    std::function<void()> Open;
    NativeInt Context;
  } cases[] = {
      {"selected About", [&] { Key('H', {VK_MENU}); }, 11},
      {"selected Online Manual, no context: Help opened it",
       [&] {
         Key('H', {VK_MENU});
         Key(VK_DOWN);
       },
       7},
      {"Debug's menu: its selection and Debug have none, Help has",
       [&] {
         Key('H', {VK_MENU});
         Key(VK_UP);
         Key(VK_RIGHT);
       },
       7},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    help.Calls.clear();
    c.Open();
    ASSERT_TRUE(ActiveBarControl());
    Key(VK_F1);
    ASSERT_EQ(help.Calls.size(), 1u);
    EXPECT_EQ(help.Calls[0].first, HELP_CONTEXT);
    EXPECT_EQ(help.Calls[0].second, c.Context);
    EXPECT_EQ(ActiveBarControl(), nullptr);
  }
  // No context anywhere: nothing is asked, the menus close.
  FMenu.Help->SetHelpContext(0);
  help.Calls.clear();
  Key('O', {VK_MENU});
  ASSERT_TRUE(ActiveBarControl());
  Key(VK_F1);
  EXPECT_TRUE(help.Calls.empty());
  EXPECT_EQ(ActiveBarControl(), nullptr);

  // No menu open: the item under the help point of a bar window. A form with the help border
  // icon asks for a context popup under the item (the middle of its bottom edge).
  FMenu.Help->SetHelpContext(7);
  TdxBarItemLink* helpLink = FMenu.MainMenu->ItemLinks()->VisibleItems(2);
  auto sendHelp = [&](const TPoint& APoint) {
    HELPINFO info{};
    info.cbSize = sizeof info;
    info.iContextType = HELPINFO_WINDOW;
    info.hItemHandle = MainMenuWindow()->Handle();
    info.MousePos = POINT{APoint.x, APoint.y};
    SendMessage(form->Handle(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    Pump();
  };
  help.Calls.clear();
  sendHelp(Centre(helpLink));
  ASSERT_EQ(help.Calls.size(), 1u);
  EXPECT_EQ(help.Calls[0], std::make_pair(uint16_t(HELP_CONTEXT), NativeInt(7)));
  help.Calls.clear();
  sendHelp(Centre(FMenu.MainMenu->ItemLinks()->VisibleItems(1)));  // Options has none
  EXPECT_TRUE(help.Calls.empty());
  TBorderIcons icons = form->BorderIcons();
  icons.Include(biHelp);
  form->SetBorderIcons(icons);
  Pump();
  help.Calls.clear();
  sendHelp(Centre(helpLink));
  ASSERT_EQ(help.Calls.size(), 2u);
  const TRect r = helpLink->ItemRect();
  const TPoint under = MainMenuWindow()->ClientToScreen(TPoint{(r.left + r.right) / 2, r.bottom});
  EXPECT_EQ(help.Calls[0].first, HELP_SETPOPUP_POS);
  EXPECT_EQ(help.Calls[0].second, NativeInt(MAKELONG(under.x, under.y)));
  EXPECT_EQ(help.Calls[1], std::make_pair(uint16_t(HELP_CONTEXTPOPUP), NativeInt(7)));
  Application().OnHelp = nullptr;
}
