// The folder dialog's demonstration program: the build page's five folder rows (an edit and a
// "Choose Folder" button each); a button opens the "Browse for Folder" dialog on the row's
// folder and OK brings the chosen folder back into the edit. Shown in a desktop window through
// SDL2.
//
//   shell_demo [--seconds N] [--scale N] [--save FILE.png] [--report] [--folder PATH] [--browse PATH]
//
// --seconds ends the program after N seconds (0 = run until the form is closed); --scale shows
// each screen pixel as N x N desktop pixels (default 1); --save writes the screen as PNG when it
// ends; --report prints "shown" once the form is up, "button N at X Y" for each row's button on
// the screen, and "row N: PATH" whenever a dialog closed with OK; --folder fills the first row's
// edit. --browse shows a file pane instead: a shell combo box above a shell tree and a shell
// list (report view), all linked and rooted at PATH; with --report it prints "list at X Y" (the
// list's first row on the screen), "tree at X Y" (the tree's top node), "combo at X Y" (the
// combo box's text) and "list: PATH" / "tree: PATH" / "combo: VALUE" whenever one moves.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/NativeControls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/demo/DemoRun.h"
#include "platform/win/Screen.h"
#include "ui/shell/cxShellBrowserDialog.h"
#include "ui/shell/cxShellComboBox.h"
#include "ui/shell/cxShellTreeView.h"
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

// The file pane of --browse: a combo box, a tree and a list that follow each other.
struct TTreeLog {
  TcxShellTreeView* Tree = nullptr;
  TcxShellComboBox* Combo = nullptr;
  bool Report = false;
  void Changed(TObject*, TTreeNode*) {
    if (Report && Tree) std::printf("tree: %s\n", Tree->Path().c_str());
    std::fflush(stdout);
  }
  void ComboChanged(TObject*) {
    if (Report && Combo) std::printf("combo: %s\n", VarToStr(Combo->EditValue()).c_str());
    std::fflush(stdout);
  }
};

int RunBrowsePane(const std::string& Root, const vcldemo::TDemoOptions& Opt) {
  TTreeLog TreeLog;  // outlives the form
  auto form = std::make_unique<TForm>(nullptr, 0);
  form->SetCaption("Brelvox files");
  form->SetBounds(10, 10, 700, 450);
  auto* Combo = new TcxShellComboBox(form.get());
  Combo->SetParent(form.get());
  Combo->SetBounds(8, 8, 320, 21);
  Combo->Properties()->Root()->SetCustomPath(Root);
  Combo->Properties()->Root()->SetBrowseFolder(bfCustomPath);
  auto* Tree = new TcxShellTreeView(form.get());
  Tree->SetParent(form.get());
  Tree->SetBounds(8, 38, 220, 370);
  Tree->Root()->SetCustomPath(Root);
  Tree->Root()->SetBrowseFolder(bfCustomPath);
  auto* List = new TcxShellListView(form.get());
  List->SetParent(form.get());
  List->SetBounds(236, 38, 448, 370);
  List->SetViewStyle(vsReport);
  List->Root()->SetCustomPath(Root);
  List->Root()->SetBrowseFolder(bfCustomPath);
  Tree->SetShellListView(List);
  Combo->SetShellTreeView(Tree);
  Combo->SetShellListView(List);
  const bool Report = Opt.Report;
  List->OnAfterNavigation = [Report](TObject*, LPCITEMIDLIST, const String& Path) {
    if (Report) std::printf("list: %s\n", Path.c_str());
    std::fflush(stdout);
  };
  TreeLog.Tree = Tree;
  TreeLog.Report = Report;
  Tree->OnChange = TTVChangedEvent(&TreeLog, &TTreeLog::Changed);
  TreeLog.Combo = Combo;
  Combo->Properties()->OnEditValueChanged = TNotifyEvent(&TreeLog, &TTreeLog::ComboChanged);
  form->Show();
  Application().ProcessMessages();
  UpdateScreen();
  if (Report) {
    const TPoint l = List->InnerListView()->ClientToScreen(TPoint{40, 26});
    const TPoint t = Tree->InnerTreeView()->ClientToScreen(TPoint{40, 8});
    const TPoint c = Combo->ClientToScreen(TPoint{40, 10});
    std::printf("list at %d %d\ntree at %d %d\ncombo at %d %d\n", int(l.x), int(l.y), int(t.x), int(t.y),
                int(c.x), int(c.y));
  }
  vcldemo::RunMainForm(form.get(), Opt.Seconds, Opt.Report);
  vcldemo::SaveDemoScreen(Opt.Save);
  std::fflush(stdout);
  return 0;
}

int main(int argc, char** argv) {
  std::string save, folder, browse;
  vcldemo::TDemoOptions opt;
  opt.Scale = 1;  // one desktop pixel per screen pixel unless asked: scripts click reported points
  if (!vcldemo::ParseDemoOptions(argc, argv, opt,
                                 {{"--folder", "PATH", [&](const char* v) { folder = v; }},
                                  {"--browse", "PATH", [&](const char* v) { browse = v; }}}))
    return 2;
  return vcldemo::RunDemo("shell_demo", [&] {
    vcldemo::TDemoScreen screen;
    if (!screen.Open("Brelvox folders", ScreenWidth, ScreenHeight, opt.Scale)) return 1;
    if (!browse.empty()) return RunBrowsePane(browse, opt);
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
