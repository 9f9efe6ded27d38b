// The customize dialog: shown and closed with customizing, its texts, the toolbars page with
// its check list and name dialogs, the commands page and its wheel, the options page, and the
// command list's four looks.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrlsBars.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarCustForm.h"
#include "ui/bars/dxBarCustomizingPopup.h"
#include "ui/bars/dxBarNameDialogs.h"
#include "ui/bars/dxBarQuickCustomize.h"

using namespace bartest;

namespace {

class CustomizeFormTest : public BarsTest {
protected:
  // The menu form with a "Help" category holding the help items; customizing allowed.
  TdxBarManager* MakeCustomizableMenu(TdxBarManagerStyle AStyle = bmsStandard) {
    MakeMenuForm();
    TdxBarManager* M = FMenu.Manager;
    M->SetCanCustomize(true);
    M->SetStyle(AStyle);
    M->Categories()->Add("Help");
    for (TdxBarItem* item : {static_cast<TdxBarItem*>(FMenu.File), static_cast<TdxBarItem*>(FMenu.NewProject),
                             static_cast<TdxBarItem*>(FMenu.Exit), static_cast<TdxBarItem*>(FMenu.Options),
                             static_cast<TdxBarItem*>(FMenu.SaveBackups)})
      item->SetCategory(0);
    for (TdxBarItem* item : {static_cast<TdxBarItem*>(FMenu.About), static_cast<TdxBarItem*>(FMenu.OnlineManual),
                             static_cast<TdxBarItem*>(FMenu.Forum), static_cast<TdxBarItem*>(FMenu.CheckForUpdate)})
      item->SetCategory(1);
    FMenu.About->SetDescription("Shows the version");
    M->OnShowCustomizingForm = FShown.Event();
    M->OnHideCustomizingForm = FHidden.Event();
    FShown.F = [this](TObject*) { ++FShowCount; };
    FHidden.F = [this](TObject*) { ++FHideCount; };
    return M;
  }
  TdxBarCustomizingForm* Open(TdxBarManagerStyle AStyle = bmsStandard) {
    TdxBarManager* M = MakeCustomizableMenu(AStyle);
    M->SetCustomizing(true);
    Pump();
    return CustomizingForm();
  }
  static TdxBarCustomizingForm* Dialog() { return CustomizingForm(); }
  template <class T>
  static T* Part(const char* AName) {
    return Dialog() ? Dialog()->Part<T>(AName) : nullptr;
  }
  static std::vector<std::string> Lines(TCustomListBox* AList) {
    std::vector<std::string> lines;
    for (int i = 0; i < AList->Items()->Count(); ++i) lines.push_back(AList->Items()->Strings(i));
    return lines;
  }
  void ShowPage(int AIndex) {
    Dialog()->Pages()->SetActivePageIndex(AIndex);
    Pump();
  }
  void ClickControl(TControl* AControl, TPoint AClient) {
    ClickAt(AControl->ClientToScreen(AClient));
  }
  void ClickCentre(TControl* AControl) { ClickControl(AControl, TPoint{AControl->Width() / 2, AControl->Height() / 2}); }
  // The screen point inside a line of a list, AX from its left.
  static TPoint LinePoint(TCustomListBox* AList, int ALine, int AX) {
    const TRect r = AList->ItemRect(ALine);
    return AList->ClientToScreen(TPoint{r.left + AX, (r.top + r.bottom) / 2});
  }

  TCall FShown, FHidden;
  int FShowCount = 0, FHideCount = 0;
};

// The dialog comes with customizing and ends it: the events fire once each way, the owner form
// waits while it is open, and every way of closing it (Close, the switch, Esc, the window's
// close) turns customizing off and enables the form again.
TEST_F(CustomizeFormTest, TheDialogComesAndGoesWithCustomizing) {
  TdxBarManager* M = MakeCustomizableMenu();
  TForm* owner = static_cast<TForm*>(M->OwnerForm());
  const struct {
    const char* Way;
    std::function<void()> Close;
  } ways[] = {{"Close button", [&] { ClickCentre(Part<TButton>("BClose")); }},
              {"customizing off", [&] { M->SetCustomizing(false); }},
              {"Esc", [&] { Key(VK_ESCAPE); }},
              {"window closed", [&] {
                 Dialog()->Close();
                 Pump();
               }}};
  int opened = 0;
  for (const auto& way : ways) {
    SCOPED_TRACE(way.Way);
    M->SetCustomizing(true);
    Pump();
    ++opened;
    ASSERT_TRUE(Dialog());
    EXPECT_TRUE(M->IsCustomizing());
    EXPECT_TRUE(Dialog()->Visible());
    EXPECT_EQ(Dialog()->BarManager(), M);
  EXPECT_EQ(CustomizingFormWindowOf(M), Dialog()->Handle());
  EXPECT_EQ(CustomizingFormWindowOf(nullptr), nullptr);
    EXPECT_FALSE(IsWindowEnabled(owner->Handle())) << "the owner form waits";
    EXPECT_EQ(FShowCount, opened);
    // Asking again shows nothing new.
    ShowCustomizingForm(M, true);
    M->SetCustomizing(true);
    EXPECT_EQ(FShowCount, opened);
    way.Close();
    Pump();
    EXPECT_FALSE(Dialog());
    EXPECT_EQ(CustomizingFormWindowOf(M), nullptr);
    EXPECT_FALSE(M->IsCustomizing());
    EXPECT_TRUE(IsWindowEnabled(owner->Handle()));
    EXPECT_EQ(FHideCount, opened);
  }
}

// The forms of every manager wait while the dialog is open and are enabled again when it
// closes, except a form that was disabled already; another manager cannot start customizing
// meanwhile, and its toolbars list offers "&Customize..." disabled. A waiting form freed
// meanwhile is no trouble when the dialog closes.
TEST_F(CustomizeFormTest, EveryManagersFormWaitsWhileTheDialogIsOpen) {
  TdxBarManager* M = MakeCustomizableMenu();
  HWND menuForm = M->OwnerForm()->Handle();
  struct TOtherForm {
    TForm* Form;
    TdxBarManager* Manager;
  };
  auto makeOther = [&](int ALeft) {
    TForm* form = MakeForm(ALeft, 320, 160, 120);
    auto* manager = new TdxBarManager(form);
    manager->SetCanCustomize(true);
    TdxBar* bar = manager->Bars()->Add();
    bar->SetCaption("Extra");
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
    form->Show();
    Pump();
    return TOtherForm{form, manager};
  };
  const TOtherForm enabled = makeOther(200), disabled = makeOther(400), freed = makeOther(600);
  HWND freedWindow = freed.Form->Handle();
  EnableWindow(disabled.Form->Handle(), FALSE);
  M->SetCustomizing(true);
  Pump();
  ASSERT_TRUE(Dialog());
  for (HWND w : {menuForm, enabled.Form->Handle(), disabled.Form->Handle(), freedWindow})
    EXPECT_FALSE(IsWindowEnabled(w));
  enabled.Manager->SetCustomizing(true);
  EXPECT_FALSE(enabled.Manager->IsCustomizing());
  EXPECT_EQ(Dialog()->BarManager(), M);
  EXPECT_EQ(FShowCount, 1);
  TdxBarItemLinks links(enabled.Manager, nullptr);
  AddCustomizeLink(enabled.Manager, &links, false, TdxBarButton::StaticClass());
  ASSERT_EQ(links.Count(), 1);
  EXPECT_FALSE(links.Items(0)->Item()->Enabled());
  DiscardTemporaryItems();
  std::erase_if(FForms, [&](const std::unique_ptr<TForm>& f) { return f.get() == freed.Form; });
  Pump();
  ASSERT_TRUE(Dialog());
  M->SetCustomizing(false);
  Pump();
  EXPECT_TRUE(IsWindowEnabled(menuForm));
  EXPECT_TRUE(IsWindowEnabled(enabled.Form->Handle()));
  EXPECT_FALSE(IsWindowEnabled(disabled.Form->Handle())) << "it was disabled before";
}

// The dialog's window: a popup with caption, system menu and dialog frame, owned by the form
// it customizes, centred on the work area.
TEST_F(CustomizeFormTest, TheDialogsWindow) {
  TdxBarManager* M = MakeCustomizableMenu();
  M->SetCustomizing(true);
  Pump();
  ASSERT_TRUE(Dialog());
  HWND dialog = Dialog()->Handle();
  const LONG_PTR style = GetWindowLongPtr(dialog, GWL_STYLE);
  EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_SYSMENU), WS_POPUP | WS_CAPTION | WS_SYSMENU);
  EXPECT_FALSE(style & WS_CHILD);
  EXPECT_TRUE(GetWindowLongPtr(dialog, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
  EXPECT_EQ(GetWindow(dialog, GW_OWNER), M->OwnerForm()->Handle());
  EXPECT_EQ(Dialog()->BorderStyle(), bsDialog);
}

void StandInCustomizeForm(TdxBarManager*, bool) {}

// The unit registers the dialog when it starts, unless a stand-in was registered before.
TEST_F(CustomizeFormTest, TheUnitRegistersTheDialogUnlessAStandInIs) {
  ASSERT_FALSE(dxBarInitialized());
  SetCustomizingFormHandler(&StandInCustomizeForm);
  TdxBarManager* M = MakeCustomizableMenu();
  EXPECT_EQ(CustomizingFormHandler(), &StandInCustomizeForm);
  M->SetCustomizing(true);
  EXPECT_TRUE(M->IsCustomizing());
  EXPECT_FALSE(Dialog());
  M->SetCustomizing(false);
  SetCustomizingFormHandler(nullptr);
  RegisterCustomizingForm();
  EXPECT_EQ(CustomizingFormHandler(), &ShowCustomizingForm);
  M->SetCustomizing(true);
  EXPECT_TRUE(Dialog());
}

// Every caption and tab text of the dialog; the design-time pages have no tab at run time; the
// close button fits its text.
TEST_F(CustomizeFormTest, TextsOfTheDialog) {
  ASSERT_TRUE(Open());
  EXPECT_EQ(Dialog()->Caption(), "Customize");
  const struct {
    const char* Name;
    const char* Text;
  } texts[] = {{"TabSheet1", " Toolbars "},       {"TabSheet2", " Commands "},       {"TabSheet3", " Options "},
               {"TabSheet4", " All commands "},   {"TabSheet5", "Groups"},           {"BClose", "Close"},
               {"LabelToobars", "Toolb&ars:"},    {"BBarNew", "&New..."},            {"BBarRename", "R&ename..."},
               {"BBarDelete", "&Delete"},         {"BBarReset", "&Reset..."},        {"LabelCategories", "Cate&gories:"},
               {"LabelCommands", "Comman&ds:"},   {"LabelDescription", "Description  "}};
  for (const auto& t : texts) {
    TControl* c = Part<TControl>(t.Name);
    ASSERT_TRUE(c) << t.Name;
    EXPECT_EQ(c->Caption(), t.Text) << t.Name;
  }
  for (const char* page : {"TabSheet1", "TabSheet2", "TabSheet3"}) EXPECT_TRUE(Part<TTabSheet>(page)->TabVisible());
  for (const char* page : {"TabSheet4", "TabSheet5"}) EXPECT_FALSE(Part<TTabSheet>(page)->TabVisible());
  TButton* close = Part<TButton>("BClose");
  TBitmap measure(1, 1);
  measure.Canvas()->Font()->Assign(Dialog()->Font());
  EXPECT_EQ(close->Width(), measure.Canvas()->TextWidth("Close") + 49);
  // A manager built in code was not read from a form: nothing to reset, no reset button.
  EXPECT_FALSE(Part<TButton>("BBarReset")->Visible());
  // Help only when the manager asks for it.
  EXPECT_FALSE(Part<TSpeedButton>("BHelp")->Visible());
}

// The options page by style: the standard look shows three check boxes and the animation
// combo; the others the personalized-menu options too. Each click writes the manager; the
// dependent boxes follow.
TEST_F(CustomizeFormTest, OptionsFollowTheStyleAndWriteTheManager) {
  const struct {
    TdxBarManagerStyle Style;
    const char *Panel, *Large, *Hint1, *Hint2, *Combo, *AnimationLabel;
  } styles[] = {{bmsStandard, "StandardOptionsPanel", "CBLargeIcons", "CBHint1", "CBHint2", "ComboBoxMenuAnimations",
                 "LabelMenuAnimations"},
                {bmsEnhanced, "EnhancedOptionsPanel", "CBLargeIconsEx", "CBHint1Ex", "CBHint2Ex",
                 "ComboBoxMenuAnimationsEx", "Label1"}};
  for (const auto& s : styles) {
    SCOPED_TRACE(s.Panel);
    Open(s.Style);
    ASSERT_TRUE(Dialog());
    TdxBarManager* M = FMenu.Manager;
    ShowPage(2);
    TPanel* panel = Part<TPanel>(s.Panel);
    EXPECT_TRUE(panel->Visible());
    int shownBoxes = 0;
    for (int i = 0; i < panel->ControlCount(); ++i)
      if (dynamic_cast<TCheckBox*>(panel->Controls(i)) && panel->Controls(i)->Visible()) ++shownBoxes;
    EXPECT_EQ(shownBoxes, s.Style == bmsStandard ? 3 : 5);
    EXPECT_FALSE(Part<TPanel>(s.Style == bmsStandard ? "EnhancedOptionsPanel" : "StandardOptionsPanel")->Visible());
    EXPECT_EQ(Part<TLabel>(s.AnimationLabel)->Caption(), "&Menu animations:");
    EXPECT_EQ(Part<TCheckBox>(s.Large)->Caption(), "&Large icons");
    EXPECT_EQ(Part<TCheckBox>(s.Hint1)->Caption(), "Show Tool&Tips on toolbars");
    EXPECT_EQ(Part<TCheckBox>(s.Hint2)->Caption(), "Show s&hortcut keys in ToolTips");
    TComboBox* combo = Part<TComboBox>(s.Combo);
    std::vector<std::string> entries;
    for (int i = 0; i < combo->Items()->Count(); ++i) entries.push_back(combo->Items()->Strings(i));
    EXPECT_EQ(entries, (std::vector<std::string>{"(None)", "Random", "Unfold", "Slide", "Fade"}));
    EXPECT_EQ(combo->ItemIndex(), int(M->MenuAnimations()));
    TLabel* label = Part<TLabel>(s.AnimationLabel);
    EXPECT_GE(combo->Left(), label->Left() + label->Width() + 10) << "the combo keeps clear of its label";

    // Clicks write the manager.
    const bool large = M->LargeIcons(), hint = M->ShowHint();
    ClickControl(Part<TCheckBox>(s.Large), TPoint{6, 8});
    EXPECT_EQ(M->LargeIcons(), !large);
    EXPECT_EQ(Part<TCheckBox>(s.Large)->Checked(), !large);
    ClickControl(Part<TCheckBox>(s.Hint1), TPoint{6, 8});
    EXPECT_EQ(M->ShowHint(), !hint);
    // Options changed elsewhere show at once.
    M->SetLargeIcons(large);
    EXPECT_EQ(Part<TCheckBox>(s.Large)->Checked(), large);
    M->SetShowShortCutInHint(!M->ShowShortCutInHint());
    EXPECT_EQ(Part<TCheckBox>(s.Hint2)->Checked(), M->ShowShortCutInHint());
    combo->SetFocus();
    Pump();
    const int before = combo->ItemIndex();
    Key(VK_DOWN);
    EXPECT_EQ(combo->ItemIndex(), before + 1);
    EXPECT_EQ(int(M->MenuAnimations()), before + 1);

    if (s.Style == bmsEnhanced) {
      TCheckBox* recent = Part<TCheckBox>("CBMenusShowRecentItemsFirst");
      TCheckBox* full = Part<TCheckBox>("CBShowFullMenusAfterDelay");
      EXPECT_EQ(recent->Caption(), "Me&nus show recently used commands first");
      EXPECT_EQ(full->Caption(), "Show f&ull menus after a short delay");
      EXPECT_EQ(Part<TLabel>("Label2")->Caption(), "Personalized Menus and Toolbars  ");
      EXPECT_EQ(Part<TLabel>("Label3")->Caption(), "Other  ");
      TButton* reset = Part<TButton>("BResetUsageData");
      EXPECT_EQ(reset->Caption(), "&Reset my usage data");
      // The shortcut box only while tooltips are on; full menus only with recent items first.
      EXPECT_EQ(Part<TCheckBox>("CBHint2Ex")->Enabled(), M->ShowHint());
      const bool recentFirst = M->MenusShowRecentItemsFirst();
      EXPECT_EQ(full->Enabled(), recentFirst);
      ClickControl(recent, TPoint{6, 8});
      EXPECT_EQ(M->MenusShowRecentItemsFirst(), !recentFirst);
      EXPECT_EQ(full->Enabled(), !recentFirst);
      if (!recentFirst) {
        const bool delay = M->ShowFullMenusAfterDelay();
        ClickControl(full, TPoint{6, 8});
        EXPECT_EQ(M->ShowFullMenusAfterDelay(), !delay);
      }
      FResponder.Requests.clear();
      FResponder.Answers = {IDNO};
      ClickCentre(reset);
      EXPECT_EQ(FResponder.Requests.size(), 1u) << "the usage reset asks first";
    }
    M->SetCustomizing(false);
    Pump();
    FForms.clear();
    dxBarFinalize();
  }
}

// The toolbars page: one line per bar (hidden bars left out), the first shown bar selected;
// the check square, a double click and Space show and hide a bar; a bar that may not close
// beeps; the buttons follow the selected bar.
TEST_F(CustomizeFormTest, TheCheckListShowsAndHidesBars) {
  TdxBarManager* M = MakeCustomizableMenu();
  TdxBar* secret = M->Bars()->Add();
  secret->SetCaption("Secret");
  secret->SetHidden(true);
  M->SetCustomizing(true);
  Pump();
  ASSERT_TRUE(Dialog());
  TCheckListBox* list = Dialog()->BarsList();
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"MainMenu", "Standard"}));
  EXPECT_EQ(list->ItemIndex(), 0);
  EXPECT_EQ(list->ItemHeight(), list->CheckWidth());

  // MainMenu may not close: a click in its square beeps and changes nothing.
  const int beeps = MessageBeepCount();
  ClickAt(LinePoint(list, 0, list->CheckWidth() / 2));
  EXPECT_TRUE(FMenu.MainMenu->Visible());
  EXPECT_EQ(MessageBeepCount(), beeps + 1);
  // Standard: the square, a double click on the text and Space each toggle it.
  EXPECT_FALSE(FMenu.Standard->Visible());
  ClickAt(LinePoint(list, 1, list->CheckWidth() / 2));
  EXPECT_TRUE(FMenu.Standard->Visible());
  EXPECT_EQ(list->ItemIndex(), 1);
  ClickAt(LinePoint(list, 1, 40));
  EXPECT_TRUE(FMenu.Standard->Visible()) << "a single click on the text only selects";
  const TPoint text = LinePoint(list, 1, 40);
  InjectClick(text.x, text.y, 0);
  InjectClick(text.x, text.y, 0);
  Pump();
  EXPECT_FALSE(FMenu.Standard->Visible());
  list->SetFocus();
  Key(VK_SPACE);
  EXPECT_TRUE(FMenu.Standard->Visible());
  EXPECT_EQ(MessageBeepCount(), beeps + 1);

  // Buttons: bars made at run time may be renamed; deleting needs a bar that may close;
  // a bar read from the form is neither renamed nor deleted but may be reset.
  const struct {
    int Line;
    bool Loaded, Rename, Delete, Reset;
  } rows[] = {{0, false, true, false, false}, {1, false, true, true, false}, {1, true, false, false, true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Line * 2 + r.Loaded);
    if (r.Loaded) list->BarOfLine(r.Line)->MarkLoaded();
    ClickAt(LinePoint(list, r.Line, 40));
    EXPECT_EQ(Part<TButton>("BBarRename")->Enabled(), r.Rename);
    EXPECT_EQ(Part<TButton>("BBarDelete")->Enabled(), r.Delete);
    EXPECT_EQ(Part<TButton>("BBarReset")->Enabled(), r.Reset);
  }
  // A caption changed elsewhere shows in the list.
  FMenu.Standard->SetCaption("Everyday");
  EXPECT_EQ(Lines(list)[1], "Everyday");
}

// New, rename, delete and reset through their dialogs and questions.
TEST_F(CustomizeFormTest, NewRenameDeleteAndReset) {
  Application().SetTitle("Brelvox");
  ASSERT_TRUE(Open());
  TdxBarManager* M = FMenu.Manager;
  TCheckListBox* list = Dialog()->BarsList();
  const TRect dialog = Dialog()->BoundsRect();

  // New: "Custom 1" proposed, the bar floats beside the dialog, shown and selected.
  std::string proposed;
  {
    cxtest::TIdleScript script({[&] {
      proposed = dynamic_cast<TEdit*>(dxBarNameDialog()->FindComponent("EName"))->Text();
      InjectKeyPress(VK_RETURN);
    }});
    Part<TButton>("BBarNew")->Click();
  }
  Pump();
  EXPECT_EQ(proposed, "Custom 1");
  TdxBar* custom = M->BarByCaption("Custom 1");
  ASSERT_TRUE(custom);
  EXPECT_TRUE(custom->Visible());
  EXPECT_EQ(custom->DockingStyle(), dsNone);
  EXPECT_TRUE(custom->FloatLeft() == dialog.left - 50 || custom->FloatLeft() == dialog.right + 10);
  EXPECT_EQ(list->BarOfLine(list->ItemIndex()), custom);
  EXPECT_TRUE(Part<TButton>("BBarRename")->Enabled());
  EXPECT_TRUE(Part<TButton>("BBarDelete")->Enabled());
  // The next one is "Custom 2".
  {
    cxtest::TIdleScript script({[&] {
      proposed = dynamic_cast<TEdit*>(dxBarNameDialog()->FindComponent("EName"))->Text();
      InjectKeyPress(VK_ESCAPE);
    }});
    Part<TButton>("BBarNew")->Click();
  }
  EXPECT_EQ(proposed, "Custom 2");
  EXPECT_EQ(list->Items()->Count(), 3);

  // Rename through the name dialog.
  {
    cxtest::TIdleScript script({[&] {
      dynamic_cast<TEdit*>(dxBarNameDialog()->FindComponent("EName"))->SetText("Mine");
      InjectKeyPress(VK_RETURN);
    }});
    Part<TButton>("BBarRename")->Click();
  }
  Pump();
  EXPECT_EQ(custom->Caption(), "Mine");
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"MainMenu", "Standard", "Mine"}));

  // Delete asks; Cancel keeps the bar, OK frees it and selects the new last line.
  FResponder.Requests.clear();
  FResponder.Answers = {IDCANCEL, IDOK};
  Part<TButton>("BBarDelete")->Click();
  ASSERT_EQ(FResponder.Requests.size(), 1u);
  EXPECT_EQ(FResponder.Requests[0].Text, "Are you sure you want to delete the 'Mine' toolbar?");
  EXPECT_EQ(FResponder.Requests[0].Caption, "Brelvox");
  EXPECT_EQ(FResponder.Requests[0].Flags, UINT(MB_OKCANCEL | MB_ICONEXCLAMATION));
  EXPECT_EQ(M->BarByCaption("Mine"), custom);
  const int bars = M->Bars()->Count();
  Part<TButton>("BBarDelete")->Click();
  Pump();
  EXPECT_FALSE(M->BarByCaption("Mine"));
  EXPECT_EQ(M->Bars()->Count(), bars - 1);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"MainMenu", "Standard"}));
  EXPECT_EQ(list->ItemIndex(), 1);

  // Reset asks for the selected bar (Cancel changes nothing).
  FMenu.Standard->MarkLoaded();
  list->SetItemIndex(1);
  FResponder.Requests.clear();
  FResponder.Answers = {IDCANCEL};
  Part<TButton>("BBarReset")->Click();
  ASSERT_EQ(FResponder.Requests.size(), 1u);
  EXPECT_EQ(FResponder.Requests[0].Text, "Are you sure you want to reset the changes made to the 'Standard' toolbar?");

  // Bars freed elsewhere leave the list; the last one leaves no selection.
  delete FMenu.Standard;
  FMenu.Standard = nullptr;
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"MainMenu"}));
  EXPECT_EQ(list->ItemIndex(), 0);
  delete FMenu.MainMenu;
  FMenu.MainMenu = nullptr;
  EXPECT_EQ(list->Items()->Count(), 0);
  EXPECT_EQ(list->ItemIndex(), -1);
  EXPECT_FALSE(Part<TButton>("BBarRename")->Enabled());
}

// The commands page: the shown categories, the commands of the selected one by caption, the
// description of the selected command; selecting an item from outside switches the category;
// the list follows items that change or go.
TEST_F(CustomizeFormTest, CommandsByCategory) {
  ASSERT_TRUE(Open());
  ShowPage(1);
  TListBox* categories = Dialog()->CategoriesList();
  TCommandsListBox* commands = Dialog()->CommandsList();
  EXPECT_EQ(Lines(categories), (std::vector<std::string>{"Default", "Help"}));
  EXPECT_EQ(categories->ItemIndex(), 0);
  const std::vector<std::string> defaults = Lines(commands);
  EXPECT_NE(std::find(defaults.begin(), defaults.end(), "&Exit"), defaults.end());
  EXPECT_EQ(std::find(defaults.begin(), defaults.end(), "&New Project"), defaults.end()) << "never shown";

  ClickAt(LinePoint(categories, 1, 10));
  EXPECT_EQ(Lines(commands), (std::vector<std::string>{"&About", "Online Manual", "Brelvox Forum"}));
  ClickAt(LinePoint(commands, 0, 40));
  EXPECT_EQ(Part<TLabel>("DescriptionLabel")->Caption(), "Shows the version");
  ClickAt(LinePoint(commands, 1, 40));
  EXPECT_EQ(Part<TLabel>("DescriptionLabel")->Caption(), "");
  // A right click selects too.
  ClickAt(LinePoint(commands, 2, 40), 1);
  EXPECT_EQ(commands->ItemIndex(), 2);

  // An item changed or freed elsewhere: the shown category is listed again, the selection
  // kept on the last line at most.
  FMenu.Forum->SetCaption("Forum");
  EXPECT_EQ(Lines(commands), (std::vector<std::string>{"&About", "Online Manual", "Forum"}));
  EXPECT_EQ(commands->ItemIndex(), 2);
  delete FMenu.Forum;
  FMenu.Forum = nullptr;
  EXPECT_EQ(Lines(commands), (std::vector<std::string>{"&About", "Online Manual"}));
  EXPECT_EQ(commands->ItemIndex(), 1);
  Pump();

  // Selecting an item of another category brings that category.
  SelectItemInList(FMenu.Exit, false);
  EXPECT_EQ(categories->ItemIndex(), 0);
  EXPECT_EQ(commands->ItemOfLine(commands->ItemIndex()), FMenu.Exit);
}

// The wheel over the command list while the focus is elsewhere: the system's line count
// scrolls that many lines (no more than the list has); page scrolling scrolls one page (one
// message, however large the setting's number is).
TEST_F(CustomizeFormTest, TheWheelScrollsTheListUnderTheMouse) {
  TdxBarManager* M = MakeCustomizableMenu();
  M->Categories()->Add("Many");
  for (int i = 0; i < 60; ++i) {
    TdxBarButton* b = Button(M, "", ("Command " + std::to_string(i)).c_str(), ivAlways);
    b->SetCategory(2);
  }
  M->SetCustomizing(true);
  Pump();
  ASSERT_TRUE(Dialog());
  ShowPage(1);
  TListBox* categories = Dialog()->CategoriesList();
  ClickAt(LinePoint(categories, 2, 10));
  TCommandsListBox* commands = Dialog()->CommandsList();
  ASSERT_EQ(commands->Items()->Count(), 60);
  // One page as the list itself scrolls it.
  SendMessage(commands->Handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
  const int page = commands->TopIndex();
  SendMessage(commands->Handle(), WM_VSCROLL, SB_BOTTOM, 0);
  const int bottom = commands->TopIndex();
  commands->SetTopIndex(0);
  ASSERT_GT(page, 3);
  Part<TButton>("BClose")->SetFocus();
  Pump();
  UINT saved = 3;
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &saved, 0);
  const struct {
    UINT Lines;
    int Delta, Top;
  } rows[] = {{3, -WHEEL_DELTA, 3}, {3, WHEEL_DELTA, 0}, {1, -WHEEL_DELTA, 1},
              {WHEEL_PAGESCROLL, -WHEEL_DELTA, 1 + page}, {WHEEL_PAGESCROLL, WHEEL_DELTA, 1},
              {2000000000, -WHEEL_DELTA, bottom}, {2000000000, WHEEL_DELTA, 0}, {1, -WHEEL_DELTA, 1}};
  MoveTo(LinePoint(commands, 1, 40));
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Lines);
    SystemParametersInfo(SPI_SETWHEELSCROLLLINES, r.Lines, nullptr, 0);
    InjectMouseWheel(r.Delta);
    Pump();
    EXPECT_EQ(commands->TopIndex(), r.Top);
  }
  SystemParametersInfo(SPI_SETWHEELSCROLLLINES, saved, nullptr, 0);
  // A click on the scrolled list selects the line under the mouse and keeps the list where it
  // is; the keyboard's first visit selects the first line.
  ASSERT_EQ(commands->ItemIndex(), -1);
  ClickAt(LinePoint(commands, 3, 40));
  EXPECT_EQ(commands->ItemIndex(), 3);
  EXPECT_EQ(commands->TopIndex(), 1);
  commands->SetItemIndex(-1);
  Part<TButton>("BClose")->SetFocus();
  commands->SetFocus();
  Pump();
  EXPECT_EQ(commands->ItemIndex(), 0);
}

namespace {
std::vector<std::pair<TdxBarManager*, TdxBarItem*>> GCustDrags;
void RecordCustDrag(TdxBarManager* AManager, TdxBarItem* AItem) { GCustDrags.emplace_back(AManager, AItem); }
void EndCustomizingOnVisibleChange(TdxBarManager* AManager, TdxBar*) { AManager->SetCustomizing(false); }
}  // namespace

// Pressing on a command and moving past the drag threshold hands the item to the link
// dragging; a press without a move only selects.
TEST_F(CustomizeFormTest, DraggingACommandStartsTheItemDrag) {
  ASSERT_TRUE(Open());
  ShowPage(1);
  TCommandsListBox* commands = Dialog()->CommandsList();
  GCustDrags.clear();
  SetBarItemDragAndDropHandler(&RecordCustDrag);
  const TPoint p = LinePoint(commands, 1, 40);
  EXPECT_EQ(commands->ItemAt(commands->ScreenToClient(p)), commands->ItemOfLine(1));
  ClickAt(p);
  EXPECT_TRUE(GCustDrags.empty()) << "a click is no drag";
  EXPECT_EQ(commands->ItemIndex(), 1);
  const TPoint q = LinePoint(commands, 2, 40);
  InjectMouseMove(q.x, q.y);
  InjectMouseButton(0, true);
  InjectMouseMove(q.x + 12, q.y + 6);
  InjectMouseButton(0, false);
  Pump();
  SetBarItemDragAndDropHandler(nullptr);
  ASSERT_EQ(GCustDrags.size(), 1u);
  EXPECT_EQ(GCustDrags[0].first, FMenu.Manager);
  EXPECT_EQ(GCustDrags[0].second, commands->ItemOfLine(2));
  EXPECT_EQ(commands->ItemIndex(), 2);
}

// A handler that ends customizing while the check list shows a bar: the dialog goes at once
// and nothing touches it afterwards. The help button runs the manager's event; the name
// dialog opened from the dialog takes its font.
TEST_F(CustomizeFormTest, HandlersMayCloseTheDialog) {
  TdxBarManager* M = MakeCustomizableMenu();
  M->Font()->SetName("DejaVu Serif");
  M->SetShowHelpButton(true);
  int helps = 0;
  TCall help{[&](TObject*) { ++helps; }};
  M->OnHelpButtonClick = help.Event();
  M->SetCustomizing(true);
  Pump();
  ASSERT_TRUE(Dialog());
  EXPECT_EQ(Dialog()->Font()->Name(), "DejaVu Serif");
  std::string nameFont;
  {
    cxtest::TIdleScript script({[&] {
      nameFont = dxBarNameDialog()->Font()->Name();
      InjectKeyPress(VK_ESCAPE);
    }});
    Part<TButton>("BBarNew")->Click();
  }
  EXPECT_EQ(nameFont, "DejaVu Serif");
  TSpeedButton* helpButton = Part<TSpeedButton>("BHelp");
  EXPECT_TRUE(helpButton->Visible());
  ClickCentre(helpButton);
  EXPECT_EQ(helps, 1);

  M->OnBarVisibleChange = &EndCustomizingOnVisibleChange;
  TCheckListBox* list = Dialog()->BarsList();
  ClickAt(LinePoint(list, 1, list->CheckWidth() / 2));
  Pump();
  EXPECT_FALSE(Dialog());
  EXPECT_FALSE(M->IsCustomizing());
  EXPECT_TRUE(FMenu.Standard->Visible());
  EXPECT_TRUE(IsWindowEnabled(M->OwnerForm()->Handle()));
}

// The dialog's window going without the dialog (the owner form's window made anew takes the
// windows it owns along) ends customizing: the hide event fires once, the form takes input
// again, and the dialog opens again later.
TEST_F(CustomizeFormTest, TheDialogsWindowGoingEndsCustomizing) {
  TdxBarManager* M = MakeCustomizableMenu();
  auto* owner = static_cast<TForm*>(M->OwnerForm());
  const struct {
    const char* Way;
    std::function<void()> Go;
  } ways[] = {{"the owner's window made anew", [&] { owner->RecreateWnd(); }},
              {"the window destroyed", [&] { DestroyWindow(Dialog()->Handle()); }}};
  int opened = 0;
  for (const auto& way : ways) {
    SCOPED_TRACE(way.Way);
    M->SetCustomizing(true);
    Pump();
    ++opened;
    ASSERT_TRUE(Dialog());
    way.Go();
    EXPECT_FALSE(M->IsCustomizing());
    EXPECT_FALSE(Dialog());
    EXPECT_EQ(FHideCount, opened);
    Pump();
    EXPECT_TRUE(IsWindowEnabled(owner->Handle()));
    M->SetCustomizing(true);
    Pump();
    ASSERT_TRUE(Dialog());
    EXPECT_TRUE(IsWindowVisible(Dialog()->Handle()));
    EXPECT_EQ(FShowCount, opened + 1);
    M->SetCustomizing(false);
    Pump();
    EXPECT_EQ(FHideCount, opened + 1);
    ++opened;
  }
}

// The owner form goes while the dialog is open: the dialog goes with its manager.
TEST_F(CustomizeFormTest, TheDialogGoesWithTheOwnerForm) {
  ASSERT_TRUE(Open());
  ShowPage(1);
  FForms.clear();
  Pump();
  EXPECT_FALSE(Dialog());
  EXPECT_EQ(FHideCount, 0) << "a manager that is going hears nothing more";
}

// Floating toolbars that hide with an inactive owner form stay while the dialog is active:
// the owner form hears the dialog's activation as its own, and losing the activation to the
// dialog hides nothing.
TEST_F(CustomizeFormTest, FloatingBarsStayWhileTheDialogIsActive) {
  TdxBarManager* M = MakeCustomizableMenu();
  M->SetHideFloatingBarsWhenInactive(true);
  FMenu.Standard->SetFloatLeft(M->OwnerForm()->Left() + 40);
  FMenu.Standard->SetFloatTop(M->OwnerForm()->Top() + 120);
  FMenu.Standard->SetDockingStyle(dsNone);
  FMenu.Standard->SetVisible(true);
  Pump();
  ASSERT_TRUE(FMenu.Standard->Control());
  HWND floating = FMenu.Standard->Control()->Handle();
  EXPECT_TRUE(IsWindowVisible(floating));
  M->SetCustomizing(true);
  Pump();
  ASSERT_TRUE(Dialog());
  EXPECT_EQ(GetActiveWindow(), Dialog()->Handle());
  EXPECT_TRUE(IsWindowVisible(floating));
  EXPECT_TRUE(M->OwnerActive());
  // The form losing the activation to the dialog does not take them away even for a moment.
  SendMessage(M->OwnerForm()->Handle(), WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(Dialog()->Handle()));
  EXPECT_TRUE(IsWindowVisible(floating));
  M->SetCustomizing(false);
  Pump();
  EXPECT_TRUE(IsWindowVisible(floating));
}

// The owner form hears the dialog's activation as its own: back from another window, the
// waiting form counts as active again (its floating toolbar is shown) while the dialog keeps the
// keyboard and stays the application's active form; the activation that only moves between the
// dialog and its form is not passed back.
TEST_F(CustomizeFormTest, TheOwnerFormHearsTheDialogsActivation) {
  TdxBarManager* M = MakeCustomizableMenu();
  auto* owner = static_cast<TForm*>(M->OwnerForm());
  M->SetHideFloatingBarsWhenInactive(true);
  FMenu.Standard->SetFloatLeft(owner->Left() + 40);
  FMenu.Standard->SetFloatTop(owner->Top() + 120);
  FMenu.Standard->SetDockingStyle(dsNone);
  FMenu.Standard->SetVisible(true);
  Pump();
  ASSERT_TRUE(FMenu.Standard->Control());
  HWND floating = FMenu.Standard->Control()->Handle();
  M->SetCustomizing(true);
  Pump();
  ASSERT_TRUE(Dialog());
  HWND dialog = Dialog()->Handle();
  ASSERT_EQ(GetActiveWindow(), dialog);
  EXPECT_FALSE(owner->Active()) << "switched with its own form: nothing passed back";

  TForm* other = MakeForm(500, 400, 200, 120);
  other->Show();
  Pump();
  ASSERT_EQ(GetActiveWindow(), other->Handle());
  EXPECT_FALSE(M->OwnerActive());
  EXPECT_FALSE(IsWindowVisible(floating));

  SetActiveWindow(dialog);
  Pump();
  ASSERT_EQ(GetActiveWindow(), dialog);
  EXPECT_TRUE(owner->Active());
  EXPECT_TRUE(M->OwnerActive());
  EXPECT_TRUE(IsWindowVisible(floating));
  EXPECT_EQ(Screen().ActiveForm(), Dialog());
  EXPECT_EQ(GetAncestor(GetFocus(), GA_ROOT), dialog);
  EXPECT_FALSE(IsWindowEnabled(owner->Handle()));

  // Leaving the dialog for another window leaves the form too.
  SetActiveWindow(other->Handle());
  Pump();
  EXPECT_FALSE(owner->Active());
  M->SetCustomizing(false);
  Pump();
  EXPECT_TRUE(IsWindowEnabled(owner->Handle()));
}

// An activation refreshes the shown page's selection: on the commands page the link selected
// on a bar gives way to the command list (its description shows), unless the link's customizing
// popup is open. The waiting owner form, activated, hands its activation to the dialog.
TEST_F(CustomizeFormTest, AnActivationRefreshesThePagesSelection) {
  TdxBarManager* M = MakeCustomizableMenu();
  TdxBarItemLink* link = FMenu.Standard->ItemLinks()->AddItem(FMenu.Exit);
  FMenu.Standard->SetVisible(true);
  Pump();
  M->SetCustomizing(true);
  Pump();
  ASSERT_TRUE(Dialog());
  HWND owner = M->OwnerForm()->Handle();
  ShowPage(1);
  Dialog()->CategoriesList()->SetItemIndex(1);
  Dialog()->LCategoriesClick(nullptr);
  Dialog()->CommandsList()->SetItemIndex(0);  // "About", with its description
  auto* description = Part<TLabel>("DescriptionLabel");
  const struct {
    const char* Way;
    std::function<void()> Activate;
  } ways[] = {{"the dialog again",
               [&] {
                 TForm* other = MakeForm(500, 400, 200, 120);
                 other->Show();
                 Pump();
                 SetActiveWindow(Dialog()->Handle());
                 Pump();
               }},
              {"the waiting form", [&] { SendMessage(owner, WM_ACTIVATE, WA_ACTIVE, 0); }}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.Way);
    ASSERT_TRUE(link->Control());
    M->SetSelectedItemControl(link->Control());
    description->SetCaption("");
    way.Activate();
    EXPECT_EQ(M->SelectedItemControl(), nullptr);
    EXPECT_EQ(description->Caption(), "Shows the version");
  }
  // The customizing popup of the link keeps it selected.
  ClickAt(Centre(link), 1);
  ASSERT_TRUE(CurrentCustomizingPopup() && CurrentCustomizingPopup()->IsShown());
  ASSERT_TRUE(M->SelectedItemControl());
  SendMessage(owner, WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_TRUE(M->SelectedItemControl());
  Key(VK_ESCAPE);
}

// On the toolbars page an activation brings the buttons up to date with a bar changed meanwhile
// (a bar that may no longer be closed cannot be deleted).
TEST_F(CustomizeFormTest, AnActivationBringsTheToolbarButtonsUpToDate) {
  TdxBarManager* M = MakeCustomizableMenu();
  TdxBar* bar = M->Bars()->Add();
  bar->SetCaption("Survey");
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  M->SetCustomizing(true);
  Pump();
  ASSERT_TRUE(Dialog());
  TCheckListBox* list = Dialog()->BarsList();
  list->SetItemIndex(list->LineOfBar(bar));
  Dialog()->BarsListClick(nullptr);
  auto* remove = Part<TButton>("BBarDelete");
  ASSERT_TRUE(remove->Enabled());
  bar->SetAllowClose(false);
  TForm* other = MakeForm(500, 400, 200, 120);
  other->Show();
  Pump();
  SetActiveWindow(Dialog()->Handle());
  Pump();
  EXPECT_FALSE(remove->Enabled());
  M->SetCustomizing(false);
}

// The dialog opens in the middle of the work area and keeps with the form it customizes: a
// move of the form takes it along (the whole dialog kept on the work area), a new size does not;
// raised, the form stays below it; minimized or hidden, the form takes the dialog away and
// brings it back active. Without customizing the form moves alone.
TEST_F(CustomizeFormTest, TheDialogFollowsTheOwnerForm) {
  TdxBarManager* M = MakeCustomizableMenu();
  auto* owner = static_cast<TForm*>(M->OwnerForm());
  M->SetCustomizing(true);
  Pump();
  ASSERT_TRUE(Dialog());
  HWND dialog = Dialog()->Handle();
  const TRect work = Screen().WorkAreaRect();
  auto place = [&] {
    RECT r;
    GetWindowRect(dialog, &r);
    return TRect{r.left, r.top, r.right, r.bottom};
  };
  const TRect first = place();
  EXPECT_EQ(first.left, work.left + (work.right - work.left - (first.right - first.left)) / 2);
  EXPECT_EQ(first.top, work.top + (work.bottom - work.top - (first.bottom - first.top)) / 2);

  const int w = first.right - first.left, h = first.bottom - first.top;
  const struct {
    const char* Way;
    int Left, Top, Width, Height;  // the form's new bounds
    int DialogLeft, DialogTop;     // where the dialog is then
  } moves[] = {
      {"dragged", 60, 50, 420, 260, first.left + 40, first.top + 30},
      {"resized", 60, 50, 500, 300, first.left + 40, first.top + 30},
      {"dragged back", 20, 20, 500, 300, first.left, first.top},
      {"dragged far right", 400, 20, 500, 300, work.right - w, first.top},
      {"dragged far down", 400, 500, 500, 300, work.right - w, work.bottom - h},
      {"dragged home", 20, 20, 500, 300, std::max(work.left, work.right - w - 380), std::max(work.top, work.bottom - h - 480)},
  };
  for (const auto& m : moves) {
    SCOPED_TRACE(m.Way);
    owner->SetBounds(m.Left, m.Top, m.Width, m.Height);
    Pump();
    EXPECT_EQ(place().left, m.DialogLeft);
    EXPECT_EQ(place().top, m.DialogTop);
    EXPECT_EQ(place().right - place().left, w);
  }

  // Raised, the form stays below its dialog.
  SetWindowPos(owner->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Pump();
  const TRect d = place();
  EXPECT_EQ(WindowFromPoint(POINT{d.left + 5, d.top + 5}), dialog);

  for (const char* way : {"minimized", "hidden"}) {
    SCOPED_TRACE(way);
    if (std::string(way) == "minimized") ShowWindow(owner->Handle(), SW_MINIMIZE);
    else ShowWindow(owner->Handle(), SW_HIDE);
    Pump();
    EXPECT_FALSE(IsWindowVisible(dialog));
    EXPECT_TRUE(M->IsCustomizing());
    ShowWindow(owner->Handle(), std::string(way) == "minimized" ? SW_RESTORE : SW_SHOW);
    Pump();
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(place().left, d.left) << "a form shown again brings the dialog back where it was";
  }

  M->SetCustomizing(false);
  Pump();
  owner->SetBounds(100, 100, 420, 260);
  Pump();
  EXPECT_FALSE(Dialog());
}

// The dialog of an MDI child's manager keeps with the frame: a move of the frame (which the
// child never hears of) takes the dialog along.
TEST_F(CustomizeFormTest, TheDialogOfAnMDIChildFollowsTheFrame) {
  TForm* frame = MakeForm(20, 20, 420, 300);
  frame->SetFormStyle(fsMDIForm);
  frame->Show();
  Pump();
  Application().SetMainForm(frame);
  TForm* child = MakeForm(10, 10, 200, 120);
  child->SetFormStyle(fsMDIChild);
  auto* manager = new TdxBarManager(child);
  manager->SetCanCustomize(true);
  child->Show();
  Pump();
  manager->SetCustomizing(true);
  Pump();
  ASSERT_TRUE(Dialog());
  HWND dialog = Dialog()->Handle();
  RECT before, after;
  GetWindowRect(dialog, &before);
  frame->SetBounds(60, 50, 420, 300);
  Pump();
  GetWindowRect(dialog, &after);
  EXPECT_EQ(after.left, before.left + 40);
  EXPECT_EQ(after.top, before.top + 30);
  manager->SetCustomizing(false);
  Pump();
  Application().SetMainForm(nullptr);
}

// Customizing an MDI child's toolbars: the frame losing the activation to the dialog leaves the
// child's floating toolbar shown.
TEST_F(CustomizeFormTest, TheFloatingToolbarOfACustomizedMDIChildStays) {
  TForm* frame = MakeForm(20, 20, 420, 300);
  frame->SetFormStyle(fsMDIForm);
  frame->Show();
  Pump();
  Application().SetMainForm(frame);
  TForm* child = MakeForm(10, 10, 260, 160);
  child->SetFormStyle(fsMDIChild);
  auto* manager = new TdxBarManager(child);
  manager->SetCanCustomize(true);
  manager->SetHideFloatingBarsWhenInactive(true);
  auto* button = new TdxBarButton(child);
  button->SetCaption("Survey");
  TdxBar* bar = manager->Bars()->Add();
  bar->SetCaption("Child tools");
  bar->ItemLinks()->AddItem(button);
  bar->SetFloatLeft(460);
  bar->SetFloatTop(40);
  bar->SetDockingStyle(dsNone);
  bar->SetVisible(true);
  child->Show();
  Pump();
  ASSERT_TRUE(bar->Control());
  HWND floating = bar->Control()->Handle();
  ASSERT_TRUE(IsWindowVisible(floating));
  manager->SetCustomizing(true);
  Pump();
  ASSERT_TRUE(Dialog());
  ASSERT_EQ(GetActiveWindow(), Dialog()->Handle());
  EXPECT_TRUE(IsWindowVisible(floating));
  // Not even for a moment.
  SendMessage(frame->Handle(), WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(Dialog()->Handle()));
  EXPECT_TRUE(IsWindowVisible(floating));
  manager->SetCustomizing(false);
  Pump();
  Application().SetMainForm(nullptr);
}

// Customizing the toolbars of an MDI child: a press on the child's docked toolbar reaches it
// (its link is selected), whether or not the frame has a manager of its own.
TEST_F(CustomizeFormTest, ToolbarsOfAWaitingMDIChildTakePresses) {
  for (const bool frameManager : {false, true}) {
    SCOPED_TRACE(frameManager ? "frame with a manager" : "frame without a manager");
    TForm* frame = MakeForm(20, 20, 420, 300);
    frame->SetFormStyle(fsMDIForm);
    if (frameManager) new TdxBarManager(frame);
    frame->Show();
    Pump();
    Application().SetMainForm(frame);
    TForm* child = MakeForm(10, 10, 260, 160);
    child->SetFormStyle(fsMDIChild);
    auto* manager = new TdxBarManager(child);
    manager->SetCanCustomize(true);
    auto* button = new TdxBarButton(child);
    button->SetCaption("Survey");
    TdxBar* bar = manager->Bars()->Add();
    bar->SetCaption("Child tools");
    bar->SetDockingStyle(dsTop);
    TdxBarItemLink* link = bar->ItemLinks()->AddItem(button);
    bar->SetVisible(true);
    child->Show();
    Pump();
    manager->SetCustomizing(true);
    Pump();
    ASSERT_TRUE(Dialog());
    ASSERT_EQ(GetActiveWindow(), Dialog()->Handle());
    ASSERT_TRUE(link->Control());
    const int beeps = MessageBeepCount();
    ClickAt(Centre(link));
    EXPECT_EQ(manager->SelectedItemControl(), link->Control());
    EXPECT_EQ(MessageBeepCount(), beeps);
    EXPECT_EQ(GetActiveWindow(), Dialog()->Handle());
    manager->SetCustomizing(false);
    Pump();
    Application().SetMainForm(nullptr);
    FForms.clear();
    Pump();
  }
}

// The owner form waits while the dialog is open, yet its toolbars take presses: a press on a
// docked toolbar reaches the bar (its link is selected for customizing) instead of beeping,
// and the dialog stays in front.
TEST_F(CustomizeFormTest, ToolbarsOnTheWaitingFormTakePresses) {
  TdxBarManager* M = MakeCustomizableMenu();
  TdxBarItemLink* link = FMenu.Standard->ItemLinks()->AddItem(FMenu.Exit);
  FMenu.Standard->SetVisible(true);
  Pump();
  M->SetCustomizing(true);
  Pump();
  ASSERT_TRUE(Dialog());
  ASSERT_EQ(GetActiveWindow(), Dialog()->Handle());
  ASSERT_FALSE(IsWindowEnabled(M->OwnerForm()->Handle()));
  ASSERT_TRUE(link->Control());
  const int beeps = MessageBeepCount();
  ClickAt(Centre(link));
  EXPECT_EQ(MessageBeepCount(), beeps);
  EXPECT_EQ(M->SelectedItemControl(), link->Control());
  EXPECT_EQ(GetActiveWindow(), Dialog()->Handle());
}

// The command list's look follows the manager's item painter.
TEST_F(CustomizeFormTest, ThePainterFollowsTheStyle) {
  MakeMenuForm();
  TdxBarManager* M = FMenu.Manager;
  const struct {
    TdxBarManagerStyle Style;
    TdxBarCustomizingFormPainterClass Painter;
  } rows[] = {{bmsStandard, TdxBarCustomizingFormStandardPainter::Instance()},
              {bmsEnhanced, TdxBarCustomizingFormStandardPainter::Instance()},
              {bmsFlat, TdxBarCustomizingFormFlatPainter::Instance()},
              {bmsOffice11, TdxBarCustomizingFormOffice11Painter::Instance()},
              {bmsXP, TdxBarCustomizingFormStandardPainter::Instance()}};
  for (const auto& r : rows) {
    M->SetStyle(r.Style);
    EXPECT_EQ(CustomizingFormPainterClass(M), r.Painter) << int(r.Style);
  }
  UseVisualStyles(true);
  M->SetStyle(bmsFlat);
  M->SetStyle(bmsXP);
  EXPECT_EQ(CustomizingFormPainterClass(M), TdxBarCustomizingFormXPPainter::Instance());
  EXPECT_EQ(CustomizingFormPainterClass(nullptr), TdxBarCustomizingFormStandardPainter::Instance());
}

}  // namespace

namespace {

// Pictures of the dialog: skipped without the test font.
class CustomizeFormPictureTest : public CustomizeFormTest {
protected:
  void SetUp() override {
    CustomizeFormTest::SetUp();
    if (!std::filesystem::exists(TestFontFile())) GTEST_SKIP() << "test font missing";
  }
};

// The three run-time pages of the dialog in the standard look and in the enhanced one (whose
// options page adds the personalized-menu options).
TEST_F(CustomizeFormPictureTest, ThePagesInTheStandardAndEnhancedStyles) {
  const struct {
    TdxBarManagerStyle Style;
    const char* Reference;
  } styles[] = {{bmsStandard, "dxBarCustFormStandard"}, {bmsEnhanced, "dxBarCustFormEnhanced"}};
  for (const auto& s : styles) {
    SCOPED_TRACE(s.Reference);
    ASSERT_TRUE(Open(s.Style));
    Dialog()->SetBounds(440, 40, Dialog()->Width(), Dialog()->Height());
    Pump();
    RECT w;
    GetWindowRect(Dialog()->Handle(), &w);
    TBarsSheet sheet(w.right - w.left, w.bottom - w.top);
    for (int page = 0; page < 3; ++page) {
      ShowPage(page);
      if (page == 1) ClickAt(LinePoint(Dialog()->CommandsList(), 1, 40));
      sheet.Snap(TPoint{w.left, w.top});
    }
    sheet.ExpectMatches(s.Reference);
    FMenu.Manager->SetCustomizing(false);
    Pump();
    FForms.clear();
    dxBarFinalize();
  }
}

// The command list in its four looks: a button with a glyph (selected), a drop-down button, a
// sub-item with its arrow, a container in parentheses, an edit and a combo with their boxes.
TEST_F(CustomizeFormPictureTest, TheCommandListInItsFourLooks) {
  TdxBarManager* M = MakeCustomizableMenu();
  M->Categories()->Add("Look");
  FGlyph = std::make_unique<TBitmap>();
  FGlyph->SetSize(16, 16);
  FGlyph->Canvas()->Brush()->SetColor(clRed);
  FGlyph->Canvas()->FillRect(TRect{0, 0, 16, 16});
  FGlyph->Canvas()->Brush()->SetColor(clLime);
  FGlyph->Canvas()->FillRect(TRect{0, 15, 1, 16});
  TForm* owner = static_cast<TForm*>(M->OwnerForm());
  TdxBarButton* image = Button(M, "LookImage", "&Image", ivAlways);
  image->SetGlyph(FGlyph.get());
  TdxBarButton* drop = Button(M, "LookDrop", "Drop", ivAlways);
  drop->SetButtonStyle(bsDropDown);
  drop->SetGlyph(FGlyph.get());
  TdxBarSubItem* sub = Sub(M, "LookSub", "&Sub");
  auto* list = new TdxBarListItem(owner);
  list->SetCaption("List");
  auto* edit = new TdxBarEdit(owner);
  edit->SetCaption("Edit");
  auto* combo = new TdxBarCombo(owner);
  combo->SetCaption("Combo");
  for (TdxBarItem* item : std::initializer_list<TdxBarItem*>{image, drop, sub, list, edit, combo}) item->SetCategory(2);
  M->SetCustomizing(true);
  Pump();
  ASSERT_TRUE(Dialog());
  Dialog()->SetBounds(440, 40, Dialog()->Width(), Dialog()->Height());
  ShowPage(1);
  TCommandsListBox* commands = Dialog()->CommandsList();
  ClickAt(LinePoint(Dialog()->CategoriesList(), 2, 10));
  ASSERT_EQ(commands->Items()->Count(), 6);
  ClickAt(LinePoint(commands, 0, 40));
  const TRect client = commands->ClientRect();
  TBarsSheet sheet(client.right, client.bottom);
  const struct {
    TdxBarManagerStyle Style;
    bool VisualStyles;
  } looks[] = {{bmsStandard, false}, {bmsFlat, false}, {bmsOffice11, false}, {bmsXP, true}};
  for (const auto& look : looks) {
    if (look.VisualStyles) UseVisualStyles(true);
    M->SetStyle(look.Style);
    commands->Invalidate();
    Pump();
    sheet.Snap(commands);
  }
  sheet.ExpectMatches("dxBarCustFormCommandList");
}

}  // namespace

namespace {

// Esc closes one level at a time: with a menu open in the customized bars (and a sub-menu in
// it), each press closes the innermost menu; the dialog goes only with a press when no menu is
// open.
TEST_F(CustomizeFormTest, EscClosesOneLevelAtATime) {
  for (const TdxBarManagerStyle style : {bmsStandard, bmsXP, bmsOffice11}) {
    SCOPED_TRACE(style);
    TdxBarManager* M = MakeCustomizableMenu(style);
    FMenu.File->ItemLinks()->AddItem(FMenu.Help);
    M->SetCustomizing(true);
    Pump();
    ASSERT_TRUE(Dialog());
    ClickAt(Centre(FMenu.MainMenu->ItemLinks()->Items(0)));
    TdxBarSubMenuControl* file = MenuOf(FMenu.File);
    ASSERT_TRUE(file && file->IsShown());
    TdxBarItemLinks* links = FMenu.File->ItemLinks();
    ClickAt(Centre(links->VisibleItems(links->VisibleItemCount() - 1)));
    ASSERT_TRUE(MenuOf(FMenu.Help)) << "the sub-menu opens";
    Key(VK_ESCAPE);
    EXPECT_FALSE(MenuOf(FMenu.Help));
    EXPECT_TRUE(MenuOf(FMenu.File));
    ASSERT_TRUE(Dialog());
    Key(VK_ESCAPE);
    EXPECT_FALSE(MenuOf(FMenu.File));
    ASSERT_TRUE(Dialog());
    EXPECT_TRUE(M->IsCustomizing());
    Key(VK_ESCAPE);
    EXPECT_FALSE(Dialog());
    EXPECT_FALSE(M->IsCustomizing());
    FForms.clear();
  }
}

}  // namespace
