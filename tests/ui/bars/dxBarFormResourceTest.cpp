// The main window's menu read from its form text, end to end in both looks: flat (visual styles
// off) and with visual styles. Keys and clicks go through the real hooks; the handlers named in
// the text are the form's own published methods, which record what ran.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/MMSystem.h"
#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarHints.h"

using namespace bartest;

namespace {

// The main window as far as its menu goes: the bar manager and its items come from the form
// text; the menu handlers only record their calls.
class TMenuMainForm : public TForm {
  BX_CLASS(TMenuMainForm, TForm)
public:
  explicit TMenuMainForm(TComponent* AOwner) : TForm(AOwner, 0) {}
  static void PublishProperties(TPublisher<TMenuMainForm>& P);

  std::vector<std::string> Clicks;   // the names of the items whose OnClick ran, in order
  std::vector<bool> DownAtClick;      // Down of a check button when its OnClick ran

  void miExitClick(TObject* Sender) { Record(Sender); }
  void miSaveBackupsClick(TObject* Sender) { Record(Sender); }
  void miSaveWindowPositionAndSizeClick(TObject* Sender) { Record(Sender); }
  void miHelpAboutClick(TObject* Sender) { Record(Sender); }
  void miOnlineManualClick(TObject* Sender) { Record(Sender); }
  void miHelpForumClick(TObject* Sender) { Record(Sender); }
  void miCheckForUpdateClick(TObject* Sender) { Record(Sender); }
  void miFileOpenProjectClick(TObject* Sender) { Record(Sender); }
  void miFileSaveProjectClick(TObject* Sender) { Record(Sender); }
  void miDebug_ConvertLibraryObjectsClick(TObject* Sender) { Record(Sender); }

  template <class T>
  T* Find(const char* AName) {
    return dynamic_cast<T*>(FindComponent(AName));
  }

private:
  void Record(TObject* Sender) {
    auto* item = static_cast<TdxBarItem*>(Sender);
    Clicks.push_back(item->Name());
    if (auto* button = dynamic_cast<TdxBarButton*>(item); button && button->ButtonStyle() == bsChecked)
      DownAtClick.push_back(button->Down());
  }
};

void TMenuMainForm::PublishProperties(TPublisher<TMenuMainForm>& P) {
  using F = TMenuMainForm;
  P.Method("miExitClick", &F::miExitClick);
  P.Method("miSaveBackupsClick", &F::miSaveBackupsClick);
  P.Method("miSaveWindowPositionAndSizeClick", &F::miSaveWindowPositionAndSizeClick);
  P.Method("miHelpAboutClick", &F::miHelpAboutClick);
  P.Method("miOnlineManualClick", &F::miOnlineManualClick);
  P.Method("miHelpForumClick", &F::miHelpForumClick);
  P.Method("miCheckForUpdateClick", &F::miCheckForUpdateClick);
  P.Method("miFileOpenProjectClick", &F::miFileOpenProjectClick);
  P.Method("miFileSaveProjectClick", &F::miFileSaveProjectClick);
  P.Method("miDebug_ConvertLibraryObjectsClick", &F::miDebug_ConvertLibraryObjectsClick);
}

// The window's form text, cut down to the menu: the manager with the bar "MainMenu" (docked at
// the top, whole row, not closable), the hidden toolbar "Standard", and the items as the
// designer stores them under the manager, each in the category "Default".
const char* const kMenuMainForm = R"(object MenuMainForm: TMenuMainForm
  Left = 20
  Top = 20
  Caption = 'Brelvox'
  ClientHeight = 260
  ClientWidth = 420
  Font.Height = -11
  Font.Name = 'Tahoma'
  ShowHint = True
  object dxBarManager1: TdxBarManager
    Bars = <
      item
        AllowClose = False
        Caption = 'MainMenu'
        DockedDockingStyle = dsTop
        DockedLeft = 0
        DockedTop = 0
        DockingStyle = dsTop
        FloatLeft = 276
        FloatTop = 222
        FloatClientWidth = 23
        FloatClientHeight = 22
        IsMainMenu = True
        ItemLinks = <
          item
            Item = miFile
            Visible = True
          end
          item
            Item = miOptions
            Visible = True
          end
          item
            Item = miHelp
            Visible = True
          end>
        MultiLine = True
        Name = 'MainMenu'
        NotDocking = [dsNone, dsLeft, dsTop, dsRight, dsBottom]
        OneOnRow = True
        Row = 0
        UseOwnFont = False
        Visible = True
        WholeRow = True
      end
      item
        Caption = 'Standard'
        DockedDockingStyle = dsTop
        DockedLeft = 0
        DockedTop = 23
        DockingStyle = dsTop
        FloatLeft = 276
        FloatTop = 222
        FloatClientWidth = 23
        FloatClientHeight = 22
        ItemLinks = <
          item
            Item = miFileNewProject
            Visible = True
          end
          item
            Item = miFileOpenProject
            Visible = True
          end
          item
            Item = miFileSaveProject
            Visible = True
          end>
        Name = 'Standard'
        OneOnRow = True
        Row = 1
        UseOwnFont = False
        Visible = False
        WholeRow = False
      end>
    CanCustomize = False
    Categories.Strings = (
      'Default')
    Categories.ItemsVisibles = (
      2)
    Categories.Visibles = (
      True)
    LookAndFeel.Kind = lfUltraFlat
    PopupMenuLinks = <>
    Style = bmsUseLookAndFeel
    UseSystemFont = True
    DockControlHeights = (
      0
      0
      23
      0)
    object miFile: TdxBarSubItem
      Caption = '&File'
      Category = 0
      Hint = 'File'
      Visible = ivAlways
      ItemLinks = <
        item
          Item = miFileNewProject
          Visible = True
        end
        item
          Item = miFileOpenProject
          Visible = True
        end
        item
          Item = miFileSaveProject
          Visible = True
        end
        item
          BeginGroup = True
          Item = miExit
          Visible = True
        end>
    end
    object miFileNewProject: TdxBarButton
      Caption = '&New Project'
      Category = 0
      Hint = 'New Project'
      Visible = ivNever
      ShortCut = 16462
    end
    object miFileOpenProject: TdxBarButton
      Caption = '&Open Project'
      Category = 0
      Hint = 'Open Project'
      Visible = ivNever
      ShortCut = 16463
      OnClick = miFileOpenProjectClick
    end
    object miFileSaveProject: TdxBarButton
      Caption = '&Save Project'
      Category = 0
      Hint = 'Save Project'
      Visible = ivNever
      ShortCut = 16467
      OnClick = miFileSaveProjectClick
    end
    object miExit: TdxBarButton
      Caption = '&Exit'
      Category = 0
      Hint = 'Exit'
      Visible = ivAlways
      OnClick = miExitClick
    end
    object miOptions: TdxBarSubItem
      Caption = '&Options'
      Category = 0
      Hint = 'Options'
      Visible = ivAlways
      ItemLinks = <
        item
          Item = miSaveBackups
          Visible = True
        end
        item
          Item = miSaveWindowPositionAndSize
          Visible = True
        end>
    end
    object miSaveBackups: TdxBarButton
      Caption = 'Save &Backups'
      Category = 0
      Hint = 'Save Backups'
      Visible = ivAlways
      ButtonStyle = bsChecked
      Down = True
      OnClick = miSaveBackupsClick
    end
    object miSaveWindowPositionAndSize: TdxBarButton
      Caption = 'Remember &Window Position and Size'
      Category = 0
      Hint = 'Remember Window Position and Size'
      Visible = ivAlways
      ButtonStyle = bsChecked
      Down = True
      OnClick = miSaveWindowPositionAndSizeClick
    end
    object miHelp: TdxBarSubItem
      Caption = '&Help'
      Category = 0
      Hint = 'Help'
      Visible = ivAlways
      ItemLinks = <
        item
          Item = miHelpAbout
          Visible = True
        end
        item
          BeginGroup = True
          Item = miOnlineManual
          Visible = True
        end
        item
          Item = miHelpForum
          Visible = True
        end
        item
          BeginGroup = True
          Item = miCheckForUpdate
          Visible = True
        end
        item
          BeginGroup = True
          Item = miDebug
          Visible = True
        end>
    end
    object miHelpAbout: TdxBarButton
      Caption = '&About'
      Category = 0
      Hint = 'About'
      Visible = ivAlways
      OnClick = miHelpAboutClick
    end
    object miOnlineManual: TdxBarButton
      Caption = 'Online Manual'
      Category = 0
      Hint = 'Online Manual'
      Visible = ivAlways
      OnClick = miOnlineManualClick
    end
    object miHelpForum: TdxBarButton
      Caption = 'Brelvox Forum'
      Category = 0
      Hint = 'Brelvox Forum'
      Visible = ivAlways
      OnClick = miHelpForumClick
    end
    object miCheckForUpdate: TdxBarButton
      Caption = '&Check for Update'
      Category = 0
      Hint = 'Check for Update'
      Visible = ivNever
      OnClick = miCheckForUpdateClick
    end
    object miDebug: TdxBarSubItem
      Caption = 'Debug'
      Category = 0
      Hint = 'Debug'
      Visible = ivNever
      ItemLinks = <
        item
          Item = miDebug_ConvertLibraryObjects
          Visible = True
        end>
    end
    object miDebug_ConvertLibraryObjects: TdxBarButton
      Caption = 'Convert Library Objects'
      Category = 0
      Hint = 'Convert Library Objects'
      Visible = ivNever
      OnClick = miDebug_ConvertLibraryObjectsClick
    end
  end
end
)";

enum class TLook { Flat, XP };

class BarsFormResourceTest : public BarsTest, public ::testing::WithParamInterface<TLook> {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    for (TClass c : {TdxBarManager::StaticClass(), TdxBarButton::StaticClass(), TdxBarSubItem::StaticClass()})
      RegisterClass(c);
    RegisterFormResource("TMenuMainForm", kMenuMainForm);
  }
  void TearDown() override {
    FForm.reset();
    UnregisterFormResource("TMenuMainForm");
    BarsTest::TearDown();
  }

  // The window read from its form text and shown, in the look of the test.
  TMenuMainForm* ReadMainForm() {
    const bool themed = GetParam() == TLook::XP;
    UseVisualStyles(themed);
    FForm.reset(CreateFormOf<TMenuMainForm>(nullptr));
    FManager = FForm->Find<TdxBarManager>("dxBarManager1");
    if (themed && FManager) FManager->LookAndFeel()->SetNativeStyle(true);
    FForm->Show();
    Pump();
    return FForm.get();
  }
  TdxBarSubItem* Sub(const char* AName) { return FForm->Find<TdxBarSubItem>(AName); }
  TdxBarButton* Button(const char* AName) { return FForm->Find<TdxBarButton>(AName); }
  TdxBar* MainMenuBar() { return FManager->MainMenuBar(); }
  TdxBarControl* MenuBar() { return MainMenuBar()->Control(); }
  TdxBarItemLink* MainLink(int AIndex) { return MainMenuBar()->ItemLinks()->VisibleItems(AIndex); }
  TdxBarSubMenuControl* Open(const char* ASub) { return MenuOf(Sub(ASub)); }
  // A focused control on the form, to see the focus come back after menu mode.
  TProbe* FocusedProbe() {
    auto* probe = new TProbe(FForm.get());
    probe->SetParent(FForm.get());
    probe->SetBounds(20, 80, 60, 20);
    Pump();
    probe->SetFocus();
    Pump();
    return probe;
  }

  std::unique_ptr<TMenuMainForm> FForm;
  TdxBarManager* FManager = nullptr;
};

}  // namespace

TEST_P(BarsFormResourceTest, TheFormTextBuildsTheMenuOfTheMainWindow) {
  TMenuMainForm* form = ReadMainForm();
  ASSERT_TRUE(FManager);
  EXPECT_EQ(FManager->PainterClass(), GetParam() == TLook::XP
                                          ? static_cast<TdxBarItemControlPainterClass>(TdxBarItemControlXPPainter::Instance())
                                          : TdxBarItemControlFlatPainter::Instance());
  EXPECT_FALSE(FManager->CanCustomize());
  EXPECT_TRUE(FManager->UseSystemFont());
  EXPECT_EQ(FManager->Categories()->Count(), 1);
  EXPECT_EQ(FManager->Categories()->Strings(0), "Default");
  // Two bars: the main menu docked at the top on its own row, and the hidden toolbar.
  ASSERT_EQ(FManager->Bars()->Count(), 2);
  TdxBar* menu = FManager->Bars()->Items(0);
  TdxBar* standard = FManager->Bars()->Items(1);
  EXPECT_EQ(MainMenuBar(), menu);
  EXPECT_EQ(menu->Name(), "MainMenu");
  EXPECT_FALSE(menu->AllowClose());
  EXPECT_TRUE(menu->WholeRow());
  ASSERT_TRUE(menu->Control());
  EXPECT_TRUE(IsWindowVisible(menu->Control()->Handle()));
  EXPECT_EQ(menu->Control()->DockingStyle(), dsTop);
  EXPECT_EQ(menu->Control()->Top(), 0);
  EXPECT_EQ(menu->Control()->Width(), form->ClientWidth());
  EXPECT_EQ(standard->Caption(), "Standard");
  EXPECT_FALSE(standard->Visible());
  EXPECT_FALSE(standard->Control());
  EXPECT_EQ(standard->ItemLinks()->Count(), 3);
  EXPECT_EQ(standard->ItemLinks()->VisibleItemCount(), 0);
  // Read from a form text, the bars may be reset.
  EXPECT_TRUE(FManager->CanResetBars());

  // The menus as the user sees them: captions in order, with the separators that show.
  struct TMenuRow {
    const char* Sub;
    std::vector<std::string> Captions;
    std::vector<bool> Groups;
  };
  const TMenuRow rows[] = {
      {"miFile", {"&Exit"}, {false}},
      {"miOptions", {"Save &Backups", "Remember &Window Position and Size"}, {false, false}},
      {"miHelp", {"&About", "Online Manual", "Brelvox Forum"}, {false, true, false}},
  };
  for (const TMenuRow& row : rows) {
    SCOPED_TRACE(row.Sub);
    TdxBarItemLinks* links = Sub(row.Sub)->ItemLinks();
    ASSERT_EQ(links->VisibleItemCount(), int(row.Captions.size()));
    for (int i = 0; i < links->VisibleItemCount(); ++i) {
      EXPECT_EQ(links->VisibleItems(i)->Caption(), row.Captions[size_t(i)]);
      EXPECT_EQ(links->VisibleItems(i)->EffectiveBeginGroup(), row.Groups[size_t(i)]) << i;
    }
  }
  EXPECT_EQ(MainMenuBar()->ItemLinks()->VisibleItemCount(), 3);
  EXPECT_EQ(MainLink(0)->Caption(), "&File");
  EXPECT_EQ(MainLink(2)->Caption(), "&Help");
  // The items never shown keep their shortcuts; the check buttons are down; hints as captions.
  EXPECT_EQ(Button("miFileNewProject")->ShortCut(), TShortCut(scCtrl | 'N'));
  EXPECT_EQ(Button("miFileSaveProject")->ShortCut(), TShortCut(scCtrl | 'S'));
  EXPECT_EQ(Button("miFileOpenProject")->Visible(), ivNever);
  EXPECT_TRUE(Button("miSaveBackups")->Down());
  EXPECT_TRUE(Button("miSaveWindowPositionAndSize")->Down());
  EXPECT_EQ(Button("miSaveWindowPositionAndSize")->Hint(), "Remember Window Position and Size");
  EXPECT_EQ(Sub("miDebug")->Visible(), ivNever);
}

TEST_P(BarsFormResourceTest, KeysWalkTheMenusAsTheUserExpects) {
  TMenuMainForm* form = ReadMainForm();
  TProbe* probe = FocusedProbe();
  ClearPlayedSounds();
  // Alt highlights File without opening it; Alt again leaves and the focus comes back.
  Key(VK_MENU);
  EXPECT_TRUE(MenuBar()->IsActive());
  EXPECT_EQ(Selected(MenuBar()), "&File");
  EXPECT_FALSE(Open("miFile"));
  Key(VK_MENU);
  EXPECT_FALSE(MenuBar()->IsActive());
  EXPECT_EQ(ActiveBarControl(), nullptr);
  EXPECT_EQ(GetFocus(), probe->Handle());
  // F10 does what Alt does.
  Key(VK_F10);
  EXPECT_TRUE(MenuBar()->IsActive());
  EXPECT_EQ(Selected(MenuBar()), "&File");
  Key(VK_F10);
  EXPECT_FALSE(MenuBar()->IsActive());
  // Alt+F opens File with "&Exit" selected; Esc closes the menu, a second Esc leaves.
  Key('F', {VK_MENU});
  ASSERT_TRUE(Open("miFile"));
  EXPECT_EQ(Selected(Open("miFile")), "&Exit");
  Key(VK_ESCAPE);
  EXPECT_FALSE(Open("miFile"));
  EXPECT_TRUE(MenuBar()->IsActive());
  EXPECT_EQ(Selected(MenuBar()), "&File");
  Key(VK_ESCAPE);
  EXPECT_FALSE(MenuBar()->IsActive());
  EXPECT_EQ(ActiveBarControl(), nullptr);
  EXPECT_EQ(GetFocus(), probe->Handle());
  // Down and Up wrap in Help; Right and Left move between the open menus.
  Key('H', {VK_MENU});
  ASSERT_TRUE(Open("miHelp"));
  const std::pair<UINT, const char*> walk[] = {
      {VK_UP, "Brelvox Forum"}, {VK_DOWN, "&About"}, {VK_DOWN, "Online Manual"}, {VK_DOWN, "Brelvox Forum"},
      {VK_DOWN, "&About"},
  };
  for (const auto& [key, selected] : walk) {
    Key(key);
    ASSERT_TRUE(Open("miHelp"));
    EXPECT_EQ(Selected(Open("miHelp")), selected);
  }
  Key(VK_RIGHT);  // past the last menu: round to File
  EXPECT_FALSE(Open("miHelp"));
  ASSERT_TRUE(Open("miFile"));
  Key(VK_RIGHT);
  ASSERT_TRUE(Open("miOptions"));
  EXPECT_EQ(Selected(Open("miOptions")), "Save &Backups");
  Key(VK_LEFT);
  ASSERT_TRUE(Open("miFile"));
  Key(VK_LEFT);
  ASSERT_TRUE(Open("miHelp"));
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  EXPECT_EQ(ActiveBarControl(), nullptr);
  EXPECT_TRUE(form->Clicks.empty());
  // Alt+O then B turns Save Backups off before its handler runs, and closes the menus.
  Key('O', {VK_MENU});
  Key('B');
  EXPECT_EQ(form->Clicks, std::vector<std::string>{"miSaveBackups"});
  EXPECT_EQ(form->DownAtClick, std::vector<bool>{false});
  EXPECT_FALSE(Button("miSaveBackups")->Down());
  EXPECT_EQ(ActiveBarControl(), nullptr);
  // The shortcuts of the items never shown run nothing.
  for (UINT key : {UINT('N'), UINT('O'), UINT('S')}) Key(key, {VK_CONTROL});
  EXPECT_EQ(form->Clicks.size(), 1u);
  EXPECT_EQ(ActiveBarControl(), nullptr);
  // Alt+H then A runs About.
  Key('H', {VK_MENU});
  Key('A');
  EXPECT_EQ(form->Clicks, (std::vector<std::string>{"miSaveBackups", "miHelpAbout"}));
  EXPECT_EQ(ActiveBarControl(), nullptr);
  EXPECT_EQ(GetFocus(), probe->Handle());
  // Every menu opened sounded once, every command chosen once.
  const std::vector<std::string>& sounds = PlayedSounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "MenuCommand"), 2);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "MenuPopup"), 8);
}

TEST_P(BarsFormResourceTest, TheMouseOpensSwitchesTogglesAndClosesTheMenus) {
  TMenuMainForm* form = ReadMainForm();
  auto* probe = new TProbe(form);
  probe->SetParent(form);
  probe->SetBounds(200, 150, 60, 40);
  probe->Watch = {WM_RBUTTONUP, WM_LBUTTONDOWN};
  Pump();
  ClearPlayedSounds();
  // A click opens File; moving on to Options opens it at once; clicking Options closes it.
  ClickAt(Centre(MainLink(0)));
  ASSERT_TRUE(Open("miFile"));
  EXPECT_TRUE(MenuBar()->IsActive());
  MoveTo(Centre(MainLink(1)));
  EXPECT_FALSE(Open("miFile"));
  ASSERT_TRUE(Open("miOptions"));
  ClickAt(Centre(MainLink(1)));
  EXPECT_FALSE(Open("miOptions"));
  EXPECT_EQ(ActiveBarControl(), nullptr);
  // Outside the menus a right release is swallowed and a left press closes every level.
  ClickAt(Centre(MainLink(2)));
  ASSERT_TRUE(Open("miHelp"));
  const TPoint outside = At(probe, 30, 20);
  MoveTo(outside);
  InjectMouseButton(1, false);
  Pump();
  EXPECT_TRUE(Open("miHelp"));
  EXPECT_TRUE(probe->Log.empty());
  InjectMouseButton(0, true);
  Pump();
  EXPECT_FALSE(Open("miHelp"));
  EXPECT_EQ(ActiveBarControl(), nullptr);
  InjectMouseButton(0, false);
  Pump();
  probe->Log.clear();
  // Clicking "Remember Window Position and Size" turns it off and closes the menu.
  ClickAt(Centre(MainLink(1)));
  ASSERT_TRUE(Open("miOptions"));
  ClickAt(Centre(Sub("miOptions")->ItemLinks()->VisibleItems(1)));
  EXPECT_FALSE(Button("miSaveWindowPositionAndSize")->Down());
  EXPECT_EQ(form->Clicks, std::vector<std::string>{"miSaveWindowPositionAndSize"});
  EXPECT_EQ(form->DownAtClick, std::vector<bool>{false});
  EXPECT_FALSE(Open("miOptions"));
  EXPECT_EQ(ActiveBarControl(), nullptr);
  // Four menus opened, one command chosen.
  const std::vector<std::string>& sounds = PlayedSounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "MenuPopup"), 4);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "MenuCommand"), 1);
  // Hovering File shows its hint after a second; none while in menu mode.
  MoveTo(At(form, 300, 200));
  MoveTo(Centre(MainLink(0)));
  Wait(900);
  TdxBarHintWindow* hint = BarHintWindow();
  ASSERT_TRUE(hint);
  EXPECT_FALSE(hint->HandleAllocated() && IsWindowVisible(hint->Handle()));
  Wait(200);
  ASSERT_TRUE(hint->HandleAllocated());
  EXPECT_TRUE(IsWindowVisible(hint->Handle()));
  EXPECT_EQ(hint->Text(), "File");
  MoveTo(At(form, 300, 200));
  Wait(100);
  Key(VK_MENU);
  MoveTo(Centre(MainLink(2)));
  Wait(1500);
  EXPECT_FALSE(IsWindowVisible(hint->Handle()));
  Key(VK_MENU);
}

INSTANTIATE_TEST_SUITE_P(Looks, BarsFormResourceTest, ::testing::Values(TLook::Flat, TLook::XP),
                         [](const ::testing::TestParamInfo<TLook>& AInfo) {
                           return AInfo.param == TLook::XP ? std::string("XP") : std::string("Flat");
                         });
// Read from a form, a menu's links enter the recent order in list order, so the File menu's
// three items never shown lie before "&Exit": they hide nothing, and the one shown link is
// what the opened menu shows and selects.
TEST_F(BarsTest, HiddenItemsBeforeTheShownOneInTheRecentOrderHideNothing) {
  TForm* form = MakeMenuForm();
  TdxBarItemLinks* file = FMenu.File->ItemLinks();
  file->ApplyLoadedState(true);  // the order a form leaves: New, Open, Save, Exit
  EXPECT_EQ(file->CalcRecentItemCount(), -1);
  Key('F', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.File);
  ASSERT_TRUE(menu);
  ASSERT_EQ(file->VisibleItemCount(), 1);
  EXPECT_EQ(Selected(menu), "&Exit");
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  EXPECT_TRUE(form->Visible());
}
