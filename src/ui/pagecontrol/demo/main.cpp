// The page control's demonstration program: the main window's two page controls, nested as the
// main window nests them (Project, Build and Brelvox_Tags.XML; on Project the KML item's tabs at
// the bottom), both in the Slanted style, every page with an edit, shown in a desktop window
// through SDL2.
//
//   pagecontrol_demo [--seconds N] [--scale N] [--save FILE.png] [--report] [--width N] [--style N]
//
// --seconds ends the program after N seconds (0 = run until the form is closed); --scale shows
// each screen pixel as N x N desktop pixels (default 1); --save writes the screen as PNG when it
// ends; --report prints every tab's centre on the screen ("tab Build at 95 46"), then "shown" once
// the form is on the screen, every page change as it happens ("outer Build", "inner XML") and the
// active pages at the end; --width makes the window that wide (a narrow one shows the arrows of
// the outer tab row); --style draws both page controls in another tab style (1 Tabs, 2 Buttons,
// 3 FlatButtons, 5 ExtraFlat, 6 UltraFlat, 7 Flat, 8 Office11, 9 Slanted, 10 OneNote, 0 the
// look and feel's).

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/controls/NativeControls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/demo/DemoRun.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Screen.h"
#include "ui/pagecontrol/cxPC.h"
#include "ui/pagecontrol/cxPCPainters.h"

namespace {

constexpr int ScreenWidth = 560, ScreenHeight = 400;

struct TDemo {
  TcxPageControl* Outer = nullptr;
  TcxPageControl* Inner = nullptr;
  bool Report = false;

  void OuterChange(TObject*) {
    if (Report) std::printf("outer %s\n", Outer->ActivePage()->Caption().c_str());
    std::fflush(stdout);
  }
  void InnerChange(TObject*) {
    if (Report) std::printf("inner %s\n", Inner->ActivePage()->Caption().c_str());
    std::fflush(stdout);
  }
};

TcxTabSheet* AddPage(TComponent* AOwner, TcxPageControl* APC, const char* ACaption) {
  auto* Page = new TcxTabSheet(AOwner);
  Page->SetCaption(ACaption);
  Page->SetPageControl(APC);
  auto* Edit = new TEdit(AOwner);
  Edit->SetParent(Page);
  Edit->SetBounds(8, 8, 140, 22);
  Edit->SetText(ACaption);
  return Page;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 520;
  int style = 9;
  vcldemo::TDemoOptions opt;
  opt.Scale = 1;  // one desktop pixel per screen pixel unless asked: scripts click reported points
  if (!vcldemo::ParseDemoOptions(argc, argv, opt,
                                 {{"--width", "N", [&](const char* v) { width = std::atoi(v); }},
                                  {"--style", "N", [&](const char* v) { style = std::atoi(v); }}}))
    return 2;
  return vcldemo::RunDemo("pagecontrol_demo", [&] {
    vcldemo::TDemoScreen screen;
    if (!screen.Open("Brelvox pages", ScreenWidth, ScreenHeight, opt.Scale)) return 1;
    cxInitializePCPainters();
    {
      TDemo demo;
      demo.Report = opt.Report;
      auto form = std::make_unique<TForm>(nullptr, 0);
      form->SetCaption("Brelvox");
      form->SetBounds(10, 10, width, 360);
      demo.Outer = new TcxPageControl(form.get());
      demo.Outer->SetParent(form.get());
      demo.Outer->SetAlign(alClient);
      demo.Outer->SetTabHeight(25);
      demo.Outer->LookAndFeel()->SetNativeStyle(true);
      demo.Outer->SetStyle(style);
      for (const char* caption : {"Project", "Build", "Brelvox_Tags.XML"}) AddPage(form.get(), demo.Outer, caption);
      demo.Inner = new TcxPageControl(form.get());
      demo.Inner->SetParent(demo.Outer->Pages(0));
      demo.Inner->SetBounds(170, 8, 320, 260);
      demo.Inner->SetTabPosition(tpBottom);
      demo.Inner->SetStyle(style);
      for (const char* caption : {"Properties", "Vertices", "XML", "Shape"}) AddPage(form.get(), demo.Inner, caption);
      demo.Outer->OnChange = TNotifyEvent(&demo, &TDemo::OuterChange);
      demo.Inner->OnChange = TNotifyEvent(&demo, &TDemo::InnerChange);
      form->Show();
      Application().ProcessMessages();
      UpdateScreen();
      if (opt.Report) {
        // Where the tabs are on the desktop screen, for scripts that click them.
        for (TcxPageControl* pc : {demo.Outer, demo.Inner})
          for (int i = 0; i < pc->VisibleTabList()->Count(); ++i) {
            const TRect r = pc->VisibleTabList()->GetTab(i)->GetVisibleBounds();
            const TPoint p = pc->ClientToScreen(TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
            std::printf("tab %s at %d %d\n", pc->VisibleTabList()->GetTab(i)->Caption().c_str(), int(p.x), int(p.y));
          }
      }
      vcldemo::RunMainForm(form.get(), opt.Seconds, opt.Report);
      vcldemo::SaveDemoScreen(opt.Save);
      if (opt.Report)
        std::printf("active %s / %s, first shown tab %d\n", demo.Outer->ActivePage()->Caption().c_str(),
                    demo.Inner->ActivePage()->Caption().c_str(), demo.Outer->FirstVisibleTab());
      std::fflush(stdout);
    }
    cxFinalizePCPainters();
    return 0;
  });
}
