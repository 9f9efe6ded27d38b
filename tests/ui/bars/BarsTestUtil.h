#pragma once
// The fixture of the bar-manager tests: a fresh headless screen with the fixed test font, a
// settings store of the test's own, and the main window's menu built in code on a shown form:
// the bar "MainMenu" with "&File", "&Options" and "&Help", the check buttons, the items never
// shown with their shortcuts, and the hidden toolbar "Standard". Below it the fixtures that
// add to that menu: pictures, list and container items in menus, drop-down buttons.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/SettingsScope.h"
#include "platform/controls/UxTheme.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Screen.h"
#include "platform/win/ScreenReference.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarItemControls.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarPainters.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarPopupMenu.h"
#include "ui/bars/dxBarRoutines.h"
#include "ui/bars/dxBarUnit.h"
#include "ui/foundation/ControlsTestUtil.h"
#include "ui/foundation/cxLookAndFeels.h"
#include "ui/foundation/dxUxTheme.h"
#include "ui/foundation/dxOffice11.h"
#include "ui/foundation/dxUxThemePlatform.h"

namespace bartest {

// Runs a function as an item event.
struct TCall {
  std::function<void(TObject*)> F;
  void Fire(TObject* Sender) { F(Sender); }
  TNotifyEvent Event() { return TNotifyEvent(this, &TCall::Fire); }
};

inline const char* TestFontFile() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

// ---- Reference images: the screen compared with "tests/ui/bars/<name>.png" ------------------------
// With BX_UPDATE_REFERENCES=1 the reference is rewritten; a difference leaves the capture in
// the test output's "ui_bars" folder.

// The screen pixels of a rectangle, row by row, as the surface stores them.
inline std::vector<uint32_t> ScreenPixels(const TRect& R) {
  UpdateScreen();
  std::vector<uint32_t> pixels;
  pixels.reserve(size_t(std::max(0, R.right - R.left) * std::max(0, R.bottom - R.top)));
  // Composed once: with layered windows (menu shadows) each single pixel would compose the screen.
  const Surface& screen = ComposeScreen();
  for (int y = R.top; y < R.bottom; ++y)
    for (int x = R.left; x < R.right; ++x)
      pixels.push_back(0xFF000000u | (screen.GetPixel32(x, y) & 0xFFFFFFu));
  return pixels;
}

// Pictures of one size taken one after the other and compared stacked as one sheet.
class TBarsSheet {
public:
  TBarsSheet(int AWidth, int AHeight) : FWidth(AWidth), FHeight(AHeight) {}
  // The screen from AOrigin, one picture under the previous ones.
  void Snap(const TPoint& AOrigin) {
    FStates.push_back(ScreenPixels(TRect{AOrigin.x, AOrigin.y, AOrigin.x + FWidth, AOrigin.y + FHeight}));
  }
  // The screen from the top left of a control's client area.
  void Snap(TControl* AControl) { Snap(AControl->ClientToScreen(TPoint{0, 0})); }
  void Clear() { FStates.clear(); }
  void ExpectMatches(const std::string& AName) const {
    const int n = int(FStates.size());
    TBitmap sheet(FWidth, FHeight * n);
    Surface* s = GetBitmapSurface(sheet.Handle());
    for (int i = 0; i < n; ++i)
      for (int y = 0; y < FHeight; ++y) s->WriteRow(i * FHeight + y, 0, FWidth, &FStates[size_t(i)][size_t(y * FWidth)]);
    ExpectBitmapMatchesReference(sheet.Handle(), "tests/ui/bars", "ui_bars", AName);
  }

private:
  int FWidth, FHeight;
  std::vector<std::vector<uint32_t>> FStates;
};

// The screen round a window, AMargin pixels wider on every side.
inline void ExpectWindowShot(HWND AWnd, int AMargin, const std::string& AName) {
  RECT w;
  GetWindowRect(AWnd, &w);
  TBarsSheet shot(w.right - w.left + 2 * AMargin, w.bottom - w.top + 2 * AMargin);
  shot.Snap(TPoint{w.left - AMargin, w.top - AMargin});
  shot.ExpectMatches(AName);
}

// The main window's menu, its items reachable by name.
struct TAppMenu {
  TdxBarManager* Manager = nullptr;
  TdxBar* MainMenu = nullptr;
  TdxBar* Standard = nullptr;
  TdxBarSubItem *File = nullptr, *Options = nullptr, *Help = nullptr, *Debug = nullptr;
  TdxBarButton *NewProject = nullptr, *OpenProject = nullptr, *SaveProject = nullptr, *Exit = nullptr;
  TdxBarButton *SaveBackups = nullptr, *RememberWindow = nullptr;
  TdxBarButton *About = nullptr, *OnlineManual = nullptr, *Forum = nullptr, *CheckForUpdate = nullptr,
               *ConvertLibraryObjects = nullptr;
  std::vector<std::string> Clicks;  // the names of the items whose OnClick ran, in order
  std::vector<bool> DownAtClick;     // Down of a check button when its OnClick ran
  void Clicked(TObject* Sender) {
    auto* item = static_cast<TdxBarItem*>(Sender);
    Clicks.push_back(item->Name());
    if (auto* button = dynamic_cast<TdxBarButton*>(item); button && button->ButtonStyle() == bsChecked)
      DownAtClick.push_back(button->Down());
  }
};

class BarsTest : public cxtest::ControlsTest {
protected:
  void SetUp() override {
    ControlsTest::SetUp();
    if (std::filesystem::exists(TestFontFile())) SetTextFontFileOverride(TestFontFile());
    FConfig = std::make_unique<TFreshSettingsScope>(std::string(BX_TEST_OUTPUT_DIR) + "/ui_bars/config");
    UxTheme::SetVisualStylesEnabled(false);
    dxSetThemeProvider(nullptr);
    // The Office 2003 colours are process-wide: computed again from this test's system colours,
    // whatever an earlier test left them at.
    RecalcOffice11Colors();
  }
  void TearDown() override {
    FForms.clear();
    dxBarFinalize();
    dxSetThemeProvider(nullptr);
    FConfig.reset();
    SetTextFontFileOverride("");
    ControlsTest::TearDown();
  }
  void UseVisualStyles(bool AOn) {
    UxTheme::SetVisualStylesEnabled(AOn);
    if (AOn) dxInstallPlatformThemeProvider();
    else dxSetThemeProvider(nullptr);
  }

  static TdxBarButton* Button(TdxBarManager* M, const char* AName, const char* ACaption, TdxBarItemVisible AVisible,
                              TShortCut AShortCut = 0, bool AChecked = false) {
    auto* b = new TdxBarButton(M->OwnerForm());
    b->SetName(AName);
    b->SetCaption(ACaption);
    b->SetHint(StripAmpersands(ACaption));
    b->SetVisible(AVisible);
    b->SetShortCut(AShortCut);
    if (AChecked) {
      b->SetButtonStyle(bsChecked);
      b->SetDown(true);
    }
    return b;
  }
  static TdxBarSubItem* Sub(TdxBarManager* M, const char* AName, const char* ACaption,
                            TdxBarItemVisible AVisible = ivAlways) {
    auto* s = new TdxBarSubItem(M->OwnerForm());
    s->SetName(AName);
    s->SetCaption(ACaption);
    s->SetHint(StripAmpersands(ACaption));
    s->SetVisible(AVisible);
    return s;
  }
  static void Link(TdxBarItemLinks* ALinks, TdxBarItem* AItem, bool ABeginGroup = false) {
    TdxBarItemLink* l = ALinks->AddItem(AItem);
    l->SetBeginGroup(ABeginGroup);
  }

  // The menu on a shown form, ultra flat (visual styles as the test set them).
  TAppMenu& MakeMainMenu(TForm* AForm) {
    TAppMenu& m = FMenu;
    m = TAppMenu{};
    TdxBarManager* M = m.Manager = new TdxBarManager(AForm);
    M->SetName("dxBarManager1");
    M->SetStyle(bmsUseLookAndFeel);
    M->LookAndFeel()->SetKind(lfUltraFlat);
    M->SetCanCustomize(false);
    TNotifyEvent click(&m, &TAppMenu::Clicked);
    m.File = Sub(M, "miFile", "&File");
    m.NewProject = Button(M, "miFileNewProject", "&New Project", ivNever, scCtrl | 'N');
    m.OpenProject = Button(M, "miFileOpenProject", "&Open Project", ivNever, scCtrl | 'O');
    m.SaveProject = Button(M, "miFileSaveProject", "&Save Project", ivNever, scCtrl | 'S');
    m.Exit = Button(M, "miExit", "&Exit", ivAlways);
    m.Options = Sub(M, "miOptions", "&Options");
    m.SaveBackups = Button(M, "miSaveBackups", "Save &Backups", ivAlways, 0, true);
    m.RememberWindow = Button(M, "miSaveWindowPositionAndSize", "Remember &Window Position and Size", ivAlways, 0, true);
    m.Help = Sub(M, "miHelp", "&Help");
    m.About = Button(M, "miHelpAbout", "&About", ivAlways);
    m.OnlineManual = Button(M, "miOnlineManual", "Online Manual", ivAlways);
    m.Forum = Button(M, "miHelpForum", "Brelvox Forum", ivAlways);
    m.CheckForUpdate = Button(M, "miCheckForUpdate", "&Check for Update", ivNever);
    m.Debug = Sub(M, "miDebug", "Debug", ivNever);
    m.ConvertLibraryObjects = Button(M, "miDebug_ConvertLibraryObjects", "Convert Library Objects", ivAlways);
    for (TdxBarItem* item : std::initializer_list<TdxBarItem*>{m.NewProject, m.OpenProject, m.SaveProject, m.Exit,
                                                               m.SaveBackups, m.RememberWindow, m.About, m.OnlineManual,
                                                               m.Forum, m.CheckForUpdate, m.ConvertLibraryObjects})
      item->OnClick = click;
    Link(m.File->ItemLinks(), m.NewProject);
    Link(m.File->ItemLinks(), m.OpenProject);
    Link(m.File->ItemLinks(), m.SaveProject);
    Link(m.File->ItemLinks(), m.Exit, true);
    Link(m.Options->ItemLinks(), m.SaveBackups);
    Link(m.Options->ItemLinks(), m.RememberWindow);
    Link(m.Help->ItemLinks(), m.About);
    Link(m.Help->ItemLinks(), m.OnlineManual, true);
    Link(m.Help->ItemLinks(), m.Forum);
    Link(m.Help->ItemLinks(), m.CheckForUpdate, true);
    Link(m.Help->ItemLinks(), m.Debug, true);
    Link(m.Debug->ItemLinks(), m.ConvertLibraryObjects);

    TdxBarDockingStyles all;
    for (TdxBarDockingStyle s : {dsNone, dsLeft, dsTop, dsRight, dsBottom}) all.Include(s);
    m.MainMenu = M->Bars()->Add();
    m.MainMenu->SetName("MainMenu");
    m.MainMenu->SetCaption("MainMenu");
    m.MainMenu->SetNotDocking(all);
    m.MainMenu->SetIsMainMenu(true);
    m.MainMenu->SetAllowClose(false);
    m.MainMenu->SetDockingStyle(dsTop);
    Link(m.MainMenu->ItemLinks(), m.File);
    Link(m.MainMenu->ItemLinks(), m.Options);
    Link(m.MainMenu->ItemLinks(), m.Help);
    m.Standard = M->Bars()->Add();
    m.Standard->SetCaption("Standard");
    m.Standard->SetNotDocking(all);
    m.Standard->SetDockingStyle(dsTop);
    for (TdxBarItem* item : {static_cast<TdxBarItem*>(m.NewProject), static_cast<TdxBarItem*>(m.OpenProject),
                             static_cast<TdxBarItem*>(m.SaveProject)}) {
      TdxBarItemLink* l = m.Standard->ItemLinks()->AddItem(item);
      l->SetUserPaintStyle(psCaptionGlyph);
    }
    m.MainMenu->SetVisible(true);
    return m;
  }

  // The menu on the shown form "Brelvox"; with visual styles, drawn in the native style.
  TForm* MakeMenuForm(bool AVisualStyles = false) {
    if (AVisualStyles) UseVisualStyles(true);
    TForm* form = MakeForm(20, 20, 420, 260);
    form->SetCaption("Brelvox");
    MakeMainMenu(form);
    if (AVisualStyles) FMenu.Manager->LookAndFeel()->SetNativeStyle(true);
    form->Show();
    Pump();
    return form;
  }
  // An MDI frame with the menu and its maximized child "Lakeside", which is returned.
  TForm* MakeMaximizedMDIChild() {
    TForm* frame = MakeForm(20, 20, 420, 300);
    frame->SetFormStyle(fsMDIForm);
    MakeMainMenu(frame);
    frame->Show();
    Pump();
    TForm* child = MakeForm(10, 10, 200, 120);
    child->SetFormStyle(fsMDIChild);
    child->SetCaption("Lakeside");
    child->Show();
    Pump();
    child->SetWindowState(wsMaximized);
    Pump();
    return child;
  }
  // The maximized child's window menu: the main menu's first item (null when there is none).
  TSystemMenuSubItem* WindowMenuItem() const {
    TdxBarItemLinks* links = FMenu.MainMenu->ItemLinks();
    return links->Count() ? dynamic_cast<TSystemMenuSubItem*>(links->Items(0)->Item()) : nullptr;
  }

  TdxBarControl* MainMenuWindow() const { return FMenu.MainMenu->Control(); }
  // The open drop-down of a sub-item (null when closed).
  static TdxBarSubMenuControl* MenuOf(TCustomdxBarSubItem* ASub) {
    return dynamic_cast<TdxBarSubMenuControl*>(ASub->ItemLinks()->BarControl());
  }
  // The screen centre of a link's item.
  static TPoint Centre(TdxBarItemLink* ALink) {
    const TRect r = ALink->ItemRect();
    return ALink->BarControl()->ClientToScreen(TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  }
  // The caption of the selected item of a bar window ("" when none).
  static std::string Selected(TCustomdxBarControl* ABar) {
    TdxBarItemControl* c = ABar ? ABar->SelectedControl() : nullptr;
    return c && c->Link() ? c->Link()->Caption() : std::string();
  }
  void Key(UINT AKey, std::initializer_list<UINT> AHeld = {}) {
    for (UINT h : AHeld) InjectKey(h, true);
    InjectKey(AKey, true);
    InjectKey(AKey, false);
    for (auto it = std::rbegin(AHeld); it != std::rend(AHeld); ++it) InjectKey(*it, false);
    Pump();
  }
  void ClickAt(const TPoint& P, int AButton = 0) {
    InjectClick(P.x, P.y, AButton);
    Pump();
  }
  void MoveTo(const TPoint& P) {
    InjectMouseMove(P.x, P.y);
    Pump();
  }

  // A docked toolbar "Tools" of three buttons with a red 16 x 16 image (its lime bottom-left
  // pixel is the transparent colour): "Image" shows the image alone, "Both" the image and its
  // caption, "Off" is disabled. Returns the three links; the toolbar is shown.
  std::vector<TdxBarItemLink*> AddImageToolbar(TdxBarManager* M) {
    FGlyph = std::make_unique<TBitmap>();
    FGlyph->SetSize(16, 16);
    FGlyph->Canvas()->Brush()->SetColor(clRed);
    FGlyph->Canvas()->FillRect(TRect{0, 0, 16, 16});
    FGlyph->Canvas()->Brush()->SetColor(clLime);
    FGlyph->Canvas()->FillRect(TRect{0, 15, 1, 16});
    TdxBar* tools = M->Bars()->Add();
    tools->SetCaption("Tools");
    tools->SetDockingStyle(dsTop);
    const struct {
      const char* Caption;
      TdxBarPaintStyle Style;
      bool Enabled;
    } cases[] = {{"Image", psStandard, true}, {"Both", psCaptionGlyph, true}, {"Off", psStandard, false}};
    std::vector<TdxBarItemLink*> links;
    for (const auto& c : cases) {
      TdxBarButton* b = Button(M, c.Caption, c.Caption, ivAlways);
      b->SetGlyph(FGlyph.get());
      b->SetEnabled(c.Enabled);
      links.push_back(tools->ItemLinks()->AddItem(b));
      links.back()->SetUserPaintStyle(c.Style);
    }
    tools->SetVisible(true);
    Pump();
    return links;
  }
  // The box of the screen pixels inside a client rectangle of a bar for which APixel (given
  // 0xRRGGBB) holds; empty (right <= left) when there are none.
  template <class TPred>
  static TRect PixelBox(TCustomdxBarControl* ABar, const TRect& R, TPred APixel) {
    TRect b{R.right, R.bottom, R.left, R.top};
    for (int y = R.top; y < R.bottom; ++y)
      for (int x = R.left; x < R.right; ++x) {
        const TPoint p = ABar->ClientToScreen(TPoint{x, y});
        if (!APixel(ScreenPixel(p.x, p.y) & 0xFFFFFFu)) continue;
        b = TRect{std::min(b.left, x), std::min(b.top, y), std::max(b.right, x + 1), std::max(b.bottom, y + 1)};
      }
    return b;
  }

  TAppMenu FMenu;
  std::unique_ptr<TFreshSettingsScope> FConfig;
  std::unique_ptr<TBitmap> FGlyph;
};

// Tests compared with reference images: skipped without the test font.
class BarsPictureTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    if (!std::filesystem::exists(TestFontFile())) GTEST_SKIP() << "test font missing";
  }
  // A hidden toolbar "Tools" of the caption buttons "Build" and "&Check", the second beginning a
  // group when asked.
  TdxBar* AddTools(bool ASecondGroup) {
    TdxBar* tools = FMenu.Manager->Bars()->Add();
    tools->SetCaption("Tools");
    for (const char* caption : {"Build", "&Check"}) {
      TdxBarItemLink* l =
          tools->ItemLinks()->AddItem(Button(FMenu.Manager, caption + (caption[0] == '&'), caption, ivAlways));
      l->SetUserPaintStyle(psCaption);
    }
    tools->ItemLinks()->Items(1)->SetBeginGroup(ASecondGroup);
    return tools;
  }
  // Shows a bar floating 60 pixels right of and 90 below the form's top left corner.
  void ShowFloating(TdxBar* ABar, TForm* AForm) {
    ABar->SetFloatLeft(AForm->Left() + 60);
    ABar->SetFloatTop(AForm->Top() + 90);
    ABar->SetDockingStyle(dsNone);
    ABar->SetVisible(true);
    Pump();
  }
};

// List and container items in menus, on the menu form: File holds the list "&Recent" of FFiles
// (a group start) before "&Exit", Help the container "Colours" of "&Red" and "&Green" after
// "&About".
class BarsMenuListsTest : public BarsTest {
protected:
  TForm* MakeListsForm() {
    TForm* form = MakeMenuForm();
    FRecent = new TdxBarListItem(form);
    FRecent->SetCaption("&Recent");
    FRecent->OnGetData = FOnGetData.Event();
    FOnGetData.F = [this](TObject*) {
      ++FGetData;
      FRecent->Items()->Clear();
      for (const std::string& s : FFiles) FRecent->Items()->Add(s);
    };
    FFileLinks = FMenu.File->ItemLinks();
    FRecentLink = FFileLinks->AddItem(FRecent);
    FRecentLink->SetIndex(3);
    FRecentLink->SetBeginGroup(true);
    FColours = new TdxBarContainerItem(form);
    FColours->SetCaption("Colours");
    FRed = Button(FMenu.Manager, "Red", "&Red", ivAlways);
    FGreen = Button(FMenu.Manager, "Green", "&Green", ivAlways);
    FColours->ItemLinks()->AddItem(FRed);
    FColours->ItemLinks()->AddItem(FGreen);
    FColoursLink = FMenu.Help->ItemLinks()->AddItem(FColours);
    FColoursLink->SetIndex(1);
    return form;
  }
  // The captions a menu shows, in order, a group start marked by "|".
  static std::vector<std::string> Shown(TdxBarItemLinks* ALinks) {
    std::vector<std::string> r;
    for (int i = 0; i < ALinks->VisibleItemCount(); ++i) {
      TdxBarItemLink* l = ALinks->VisibleItems(i);
      r.push_back((l->EffectiveBeginGroup() ? "|" : "") + l->Caption());
    }
    return r;
  }

  TdxBarListItem* FRecent = nullptr;
  TdxBarItemLink* FRecentLink = nullptr;
  TdxBarItemLinks* FFileLinks = nullptr;
  TdxBarContainerItem* FColours = nullptr;
  TdxBarItemLink* FColoursLink = nullptr;
  TdxBarButton *FRed = nullptr, *FGreen = nullptr;
  std::vector<std::string> FFiles{"a.kml", "-", "b.kml", "c.kml"};
  int FGetData = 0;  // OnGetData calls
  TCall FOnGetData;
};

// A drop-down button on the menu form: "&Tool" with its menu FDropMenu ("&First", "&Second")
// and a plain button; the clicks of all four go to FMenu.Clicks.
class BarsDropDownTest : public BarsTest {
protected:
  TForm* MakeDropDownForm(const char* APlainCaption) {
    TForm* form = MakeMenuForm();
    FDropMenu = new TdxBarPopupMenu(form);
    FFirst = Button(FMenu.Manager, "First", "&First", ivAlways);
    FSecond = Button(FMenu.Manager, "Second", "&Second", ivAlways);
    FFirst->OnClick = FSecond->OnClick = TNotifyEvent(&FMenu, &TAppMenu::Clicked);
    FDropMenu->ItemLinks()->AddItem(FFirst);
    FDropMenu->ItemLinks()->AddItem(FSecond);
    FTool = Button(FMenu.Manager, "Tool", "&Tool", ivAlways);
    FTool->SetButtonStyle(bsDropDown);
    FTool->SetDropDownMenu(FDropMenu);
    FPlain = Button(FMenu.Manager, "Plain", APlainCaption, ivAlways);
    FTool->OnClick = FPlain->OnClick = TNotifyEvent(&FMenu, &TAppMenu::Clicked);
    return form;
  }
  bool DropOpen() const {
    TdxBarSubMenuControl* w = FDropMenu->MenuWindow();
    return w && IsWindowVisible(w->Handle());
  }

  TdxBarPopupMenu* FDropMenu = nullptr;
  TdxBarButton *FTool = nullptr, *FPlain = nullptr, *FFirst = nullptr, *FSecond = nullptr;
  TdxBarItemLink *FToolLink = nullptr, *FPlainLink = nullptr;
};

}  // namespace bartest
