// The folder dialog's demonstration program: the build page's five folder rows (an edit and a
// "Choose Folder" button each); a button opens the "Browse for Folder" dialog on the row's
// folder and OK brings the chosen folder back into the edit. Shown in a desktop window through
// SDL2.
//
//   shell_demo [--seconds N] [--scale N] [--save FILE.png] [--report] [--folder PATH]
//
// --seconds ends the program after N seconds (0 = run until the form is closed); --scale shows
// each screen pixel as N x N desktop pixels (default 1); --save writes the screen as PNG when it
// ends; --report prints "shown" once the form is up, "button N at X Y" for each row's button on
// the screen, and "row N: PATH" whenever a dialog closed with OK; --folder fills the first row's
// edit.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/NativeControls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/demo/DemoRun.h"
#include "platform/win/Screen.h"
#include "ui/shell/cxShellBrowserDialog.h"
#include "ui/foundation/cxLookAndFeels.h"

namespace {

constexpr int ScreenWidth = 800, ScreenHeight = 600;

struct TRows {
  std::vector<TEdit*> Edits;
  std::vector<TButton*> Buttons;
  std::vector<TcxShellBrowserDialog*> Dialogs;
  bool Report = false;

  void Click(TObject* Sender) {
    for (size_t I = 0; I < Buttons.size(); ++I) {
      if (Buttons[I] != Sender) continue;
      TcxShellBrowserDialog* D = Dialogs[I];
      D->SetPath(Edits[I]->Text());
      if (D->Execute()) {
        Edits[I]->SetText(D->Path());
        if (Report) std::printf("row %d: %s\n", int(I) + 1, D->Path().c_str());
      } else if (Report) {
        std::printf("row %d: cancelled\n", int(I) + 1);
      }
      std::fflush(stdout);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string save, folder;
  vcldemo::TDemoOptions opt;
  opt.Scale = 1;  // one desktop pixel per screen pixel unless asked: scripts click reported points
  if (!vcldemo::ParseDemoOptions(argc, argv, opt,
                                 {{"--folder", "PATH", [&](const char* v) { folder = v; }}}))
    return 2;
  return vcldemo::RunDemo("shell_demo", [&] {
    vcldemo::TDemoScreen screen;
    if (!screen.Open("Brelvox folders", ScreenWidth, ScreenHeight, opt.Scale)) return 1;
    {
      TRows rows;
      rows.Report = opt.Report;
      auto form = std::make_unique<TForm>(nullptr, 0);
      form->SetCaption("Brelvox build folders");
      form->SetBounds(10, 10, 460, 230);
      static const char* const Labels[] = {"Output folder", "Source folder", "Textures", "Tools", "Temporary"};
      for (int I = 0; I < 5; ++I) {
        auto* L = new TLabel(form.get());
        L->SetParent(form.get());
        L->SetBounds(10, 14 + I * 36, 100, 16);
        L->SetCaption(Labels[I]);
        auto* E = new TEdit(form.get());
        E->SetParent(form.get());
        E->SetBounds(110, 10 + I * 36, 240, 22);
        auto* B = new TButton(form.get());
        B->SetParent(form.get());
        B->SetBounds(356, 9 + I * 36, 90, 24);
        B->SetCaption("Choose Folder");
        B->OnClick = TNotifyEvent(&rows, &TRows::Click);
        auto* D = new TcxShellBrowserDialog(form.get());
        D->Root()->SetBrowseFolder(bfDrives);
        D->LookAndFeel()->SetNativeStyle(true);
        rows.Edits.push_back(E);
        rows.Buttons.push_back(B);
        rows.Dialogs.push_back(D);
      }
      rows.Edits[0]->SetText(folder);
      form->Show();
      Application().ProcessMessages();
      UpdateScreen();
      if (opt.Report)
        for (size_t I = 0; I < rows.Buttons.size(); ++I) {
          const TPoint p = rows.Buttons[I]->ClientToScreen(TPoint{45, 12});
          std::printf("button %d at %d %d\n", int(I) + 1, int(p.x), int(p.y));
        }
      vcldemo::RunMainForm(form.get(), opt.Seconds, opt.Report);
      vcldemo::SaveDemoScreen(opt.Save);
      std::fflush(stdout);
    }
    return 0;
  });
}
