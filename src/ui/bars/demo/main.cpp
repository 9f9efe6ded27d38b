// The bar manager's demonstration program: the main window's menu bar ("&File", "&Options",
// "&Help" with their items, the check buttons down) docked at the top of a form, ultra flat,
// shown in a desktop window through SDL2.
//
//   bars_demo [--seconds N] [--scale N] [--save FILE.png] [--report] [--visual-styles] [--more]
//             [--customize] [--narrow] [--look standard|enhanced|flat|xp|office11]
//
// --seconds ends the program after N seconds (0 = run until the form is closed); --scale shows
// each screen pixel as N x N desktop pixels (default 1); --save writes the screen as PNG when it
// ends; --report prints every menu's centre on the screen ("menu File at 40 52"), then "shown",
// every command as it runs ("click miHelpAbout", with "down 0" or "down 1" for check buttons) and
// the check buttons at the end; --visual-styles draws with the visual styles on; --more adds a
// docked toolbar "Tools" (caption buttons, an edit and a combo), a floating toolbar "Find", and
// to the Options menu a sub-menu with a nested one, the edit and the combo, and a sub-menu
// too long for the screen; --customize lets the user customize (the right-click list of
// toolbars offers "Customize...", which opens the customize dialog); --look draws the bars in
// the manager's own look instead of the ultra flat look and feel (office11 with --visual-styles:
// the blue scheme of the default theme).

#include <cstdio>
#include <memory>
#include <string>

#include "platform/controls/NativeControls.h"
#include "platform/controls/UxTheme.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/demo/DemoRun.h"
#include "platform/win/Screen.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarRoutines.h"
#include "ui/bars/dxBarUnit.h"
#include "ui/foundation/cxLookAndFeels.h"
#include "ui/foundation/dxUxTheme.h"
#include "ui/foundation/dxUxThemePlatform.h"

namespace {

constexpr int ScreenWidth = 560, ScreenHeight = 400;

struct TDemo {
  bool Report = false;
  TForm* Form = nullptr;
  void Clicked(TObject* Sender) {
    auto* item = static_cast<TdxBarItem*>(Sender);
    if (Report) {
      std::printf("click %s", item->Name().empty() ? StripAmpersands(item->Caption()).c_str() : item->Name().c_str());
      if (auto* b = dynamic_cast<TdxBarButton*>(item); b && b->ButtonStyle() == bsChecked) std::printf(" down %d", b->Down());
      std::printf("\n");
      std::fflush(stdout);
    }
    if (item->Name() == "miExit") Form->Close();
  }
};

TdxBarButton* Button(TForm* AForm, const char* AName, const char* ACaption, TdxBarItemVisible AVisible,
                     TShortCut AShortCut, bool AChecked, TDemo& ADemo) {
  auto* b = new TdxBarButton(AForm);
  b->SetName(AName);
  b->SetCaption(ACaption);
  b->SetHint(StripAmpersands(ACaption));
  b->SetVisible(AVisible);
  b->SetShortCut(AShortCut);
  if (AChecked) {
    b->SetButtonStyle(bsChecked);
    b->SetDown(true);
  }
  b->OnClick = TNotifyEvent(&ADemo, &TDemo::Clicked);
  return b;
}

TdxBarSubItem* Sub(TForm* AForm, const char* AName, const char* ACaption, TdxBarItemVisible AVisible = ivAlways) {
  auto* s = new TdxBarSubItem(AForm);
  s->SetName(AName);
  s->SetCaption(ACaption);
  s->SetHint(StripAmpersands(ACaption));
  s->SetVisible(AVisible);
  return s;
}

// The extra bars and menus of --more.
void AddMore(TForm* AForm, TdxBarManager* AManager, TdxBarSubItem* AOptions, TDemo& ADemo, bool ANarrow) {
  auto* find = new TdxBarEdit(AForm);
  find->SetName("edFind");
  find->SetCaption("Fi&nd");
  find->SetShowCaption(true);
  find->SetWidth(90);
  find->SetText("tower");
  auto* kind = new TdxBarCombo(AForm);
  kind->SetName("cbKind");
  kind->SetCaption("&Kind");
  kind->SetShowCaption(true);
  kind->SetWidth(90);
  for (const char* s : {"Building", "Tree", "Road", "Runway", "Water", "Fence"}) kind->Items()->Add(s);
  kind->SetItemIndex(1);
  TdxBar* tools = AManager->Bars()->Add();
  tools->SetCaption("Tools");
  for (const char* caption : {"&Build", "&Check", "&Run"}) {
    TdxBarItemLink* l = tools->ItemLinks()->AddItem(Button(AForm, "", caption, ivAlways, 0, false, ADemo));
    l->SetUserPaintStyle(psCaption);
  }
  tools->ItemLinks()->AddItem(find)->SetBeginGroup(true);
  tools->ItemLinks()->AddItem(kind);
  // Two more buttons that a narrow form has no room for.
  if (ANarrow)
    for (const char* caption : {"&Deploy", "&Export"})
      tools->ItemLinks()->AddItem(Button(AForm, "", caption, ivAlways, 0, false, ADemo))->SetUserPaintStyle(psCaption);
  tools->SetDockingStyle(dsTop);
  tools->SetRow(1);
  tools->SetOneOnRow(true);
  tools->SetVisible(true);
  TdxBar* floating = AManager->Bars()->Add();
  floating->SetCaption("Find");
  for (const char* caption : {"&Previous", "&Next"}) {
    TdxBarItemLink* l = floating->ItemLinks()->AddItem(Button(AForm, "", caption, ivAlways, 0, false, ADemo));
    l->SetUserPaintStyle(psCaption);
  }
  const TPoint at = AForm->ClientToScreen(TPoint{300, 150});
  floating->SetFloatLeft(at.x);
  floating->SetFloatTop(at.y);
  floating->SetDockingStyle(dsNone);
  floating->SetVisible(true);
  TdxBarSubItem* recent = Sub(AForm, "miRecent", "&Recent");
  for (const char* caption : {"Airport.kml", "Harbour.kml", "Village.kml"})
    recent->ItemLinks()->AddItem(Button(AForm, "", caption, ivAlways, 0, false, ADemo));
  TdxBarSubItem* older = Sub(AForm, "miOlder", "&Older");
  for (const char* caption : {"Bridge.kml", "Forest.kml"})
    older->ItemLinks()->AddItem(Button(AForm, "", caption, ivAlways, 0, false, ADemo));
  recent->ItemLinks()->AddItem(older)->SetBeginGroup(true);
  TdxBarSubItem* many = Sub(AForm, "miMany", "&Many Files");
  for (int i = 1; i <= 40; ++i) {
    const std::string caption = "File " + std::to_string(i) + ".kml";
    many->ItemLinks()->AddItem(Button(AForm, "", caption.c_str(), ivAlways, 0, false, ADemo));
  }
  AOptions->ItemLinks()->AddItem(recent)->SetBeginGroup(true);
  AOptions->ItemLinks()->AddItem(many);
  AOptions->ItemLinks()->AddItem(find)->SetBeginGroup(true);
  AOptions->ItemLinks()->AddItem(kind);
}

}  // namespace

int main(int argc, char** argv) {
  bool styles = false, more = false, customize = false, narrow = false;
  TdxBarManagerStyle look = bmsUseLookAndFeel;
  bool lookOk = true;
  vcldemo::TDemoOptions opt;
  opt.Scale = 1;  // one desktop pixel per screen pixel unless asked: scripts click reported points
  if (!vcldemo::ParseDemoOptions(argc, argv, opt,
                                 {{"--visual-styles", nullptr, [&](const char*) { styles = true; }},
                                  {"--more", nullptr, [&](const char*) { more = true; }},
                                  {"--customize", nullptr, [&](const char*) { customize = true; }},
                                  // A form too narrow for the toolbar of --more (two buttons longer): its mark lists the rest.
                                  {"--narrow", nullptr, [&](const char*) { narrow = true; }},
                                  {"--look", "NAME", [&](const char* AName) {
                                     const std::string n = AName ? AName : "";
                                     if (n == "standard") look = bmsStandard;
                                     else if (n == "enhanced") look = bmsEnhanced;
                                     else if (n == "flat") look = bmsFlat;
                                     else if (n == "xp") look = bmsXP;
                                     else if (n == "office11") look = bmsOffice11;
                                     else lookOk = false;
                                   }}}))
    return 2;
  if (!lookOk) {
    std::fprintf(stderr, "bars_demo: --look takes standard, enhanced, flat, xp or office11\n");
    return 2;
  }
  return vcldemo::RunDemo("bars_demo", [&] {
    vcldemo::TDemoScreen screen;
    if (!screen.Open("Brelvox menus", ScreenWidth, ScreenHeight, opt.Scale)) return 1;
    UxTheme::SetVisualStylesEnabledForSession(styles);
    if (styles) dxInstallPlatformThemeProvider();
    {
      TDemo demo;
      demo.Report = opt.Report;
      auto form = std::make_unique<TForm>(nullptr, 0);
      demo.Form = form.get();
      form->SetCaption("Brelvox");
      form->SetBounds(10, 10, narrow ? 300 : 520, 340);
      auto* manager = new TdxBarManager(form.get());
      manager->SetName("dxBarManager1");
      manager->SetStyle(look);
      manager->LookAndFeel()->SetKind(lfUltraFlat);
      manager->LookAndFeel()->SetNativeStyle(styles);
      manager->SetCanCustomize(customize);
      TForm* f = form.get();
      TdxBarSubItem* file = Sub(f, "miFile", "&File");
      TdxBarSubItem* options = Sub(f, "miOptions", "&Options");
      TdxBarSubItem* help = Sub(f, "miHelp", "&Help");
      auto link = [](TdxBarItemLinks* ALinks, TdxBarItem* AItem, bool AGroup = false) {
        ALinks->AddItem(AItem)->SetBeginGroup(AGroup);
      };
      link(file->ItemLinks(), Button(f, "miFileNewProject", "&New Project", ivNever, scCtrl | 'N', false, demo));
      link(file->ItemLinks(), Button(f, "miFileOpenProject", "&Open Project", ivNever, scCtrl | 'O', false, demo));
      link(file->ItemLinks(), Button(f, "miFileSaveProject", "&Save Project", ivNever, scCtrl | 'S', false, demo));
      link(file->ItemLinks(), Button(f, "miExit", "&Exit", ivAlways, 0, false, demo), true);
      link(options->ItemLinks(), Button(f, "miSaveBackups", "Save &Backups", ivAlways, 0, true, demo));
      link(options->ItemLinks(), Button(f, "miSaveWindowPositionAndSize", "Remember &Window Position and Size",
                                        ivAlways, 0, true, demo));
      link(help->ItemLinks(), Button(f, "miHelpAbout", "&About", ivAlways, 0, false, demo));
      link(help->ItemLinks(), Button(f, "miOnlineManual", "Online Manual", ivAlways, 0, false, demo), true);
      link(help->ItemLinks(), Button(f, "miHelpForum", "Brelvox Forum", ivAlways, 0, false, demo));
      link(help->ItemLinks(), Button(f, "miCheckForUpdate", "&Check for Update", ivNever, 0, false, demo), true);
      TdxBar* bar = manager->Bars()->Add();
      bar->SetCaption("MainMenu");
      TdxBarDockingStyles all;
      for (TdxBarDockingStyle s : {dsNone, dsLeft, dsTop, dsRight, dsBottom}) all.Include(s);
      bar->SetNotDocking(all);
      bar->SetIsMainMenu(true);
      bar->SetAllowClose(false);
      bar->SetDockingStyle(dsTop);
      for (TdxBarItem* item : {static_cast<TdxBarItem*>(file), static_cast<TdxBarItem*>(options),
                               static_cast<TdxBarItem*>(help)})
        link(bar->ItemLinks(), item);
      bar->SetVisible(true);
      if (more) AddMore(f, manager, options, demo, narrow);
      // The customize dialog lists the commands of the default category.
      if (customize)
        for (int i = 0; i < manager->ItemCount(); ++i) manager->Items(i)->SetCategory(0);
      auto* edit = new TEdit(f);
      edit->SetParent(f);
      edit->SetBounds(20, 60, 200, 22);
      edit->SetText("The focus stays here");
      form->Show();
      edit->SetFocus();
      Application().ProcessMessages();
      UpdateScreen();
      if (opt.Report) {
        // Where the menus are on the desktop screen, for scripts that click them.
        TdxBarItemLinks* links = bar->ItemLinks();
        for (int i = 0; i < links->VisibleItemCount(); ++i) {
          const TRect r = links->VisibleItems(i)->ItemRect();
          const TPoint p = bar->Control()->ClientToScreen(TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
          std::printf("menu %s at %d %d\n", StripAmpersands(links->VisibleItems(i)->Caption()).c_str(), int(p.x), int(p.y));
        }
        // The mark of the second toolbar, when it shows one.
        if (TdxBar* tools = more ? manager->Bars()->Items(1) : nullptr; tools && tools->Control())
          if (const TRect m = tools->Control()->GetMarkScreenRect(); m.right > m.left)
            std::printf("mark at %d %d\n", int(m.left + m.right) / 2, int(m.top + m.bottom) / 2);
      }
      vcldemo::RunMainForm(form.get(), opt.Seconds, opt.Report);
      vcldemo::SaveDemoScreen(opt.Save);
      if (opt.Report) {
        auto* backups = static_cast<TdxBarButton*>(manager->ItemByName("miSaveBackups"));
        auto* window = static_cast<TdxBarButton*>(manager->ItemByName("miSaveWindowPositionAndSize"));
        std::printf("backups %d window %d\n", backups->Down(), window->Down());
      }
      std::fflush(stdout);
    }
    dxBarFinalize();
    return 0;
  });
}
