// The text editor's demonstration program: a form with a text editor completing from lookup
// items, a plain one, a right-aligned one and a password, in a desktop window through SDL2.
//
//   texteditor_demo [--seconds N] [--scale N] [--report] [--save FILE.png]
//
// --seconds ends the program after N seconds (0 = until the form is closed); --report prints
// "shown" once the form is on the screen and, at the end, each editor's text and value;
// --save writes the screen as PNG when the program ends.

#include <cstdio>
#include <string>

#include "platform/controls/NativeControls.h"
#include "platform/vcl/demo/DemoRun.h"
#include "platform/win/Screen.h"
#include "ui/editors/cxTextEdit.h"

namespace {

constexpr int ScreenWidth = 360, ScreenHeight = 220;

TcxTextEdit* AddEditor(TForm* AForm, int ATop, const char* AName) {
  auto* E = new TcxTextEdit(AForm);
  E->SetName(AName);
  E->SetParent(AForm);
  E->SetBounds(20, ATop, 200, 21);
  return E;
}

}  // namespace

int main(int argc, char** argv) {
  vcldemo::TDemoOptions opt;
  if (!vcldemo::ParseDemoOptions(argc, argv, opt)) return 2;
  return vcldemo::RunDemo("texteditor_demo", [&] {
    vcldemo::TDemoScreen screen;
    if (!screen.Open("Brelvox text editor", ScreenWidth, ScreenHeight, opt.Scale)) return 1;
    {
      auto form = std::make_unique<TForm>(nullptr, 0);
      form->SetBounds(0, 0, ScreenWidth, ScreenHeight);
      form->SetCaption("Text editor");
      TcxTextEdit* fruit = AddEditor(form.get(), 20, "Fruit");
      for (const char* item : {"Apple", "Apricot", "Banana", "Blackberry", "Cherry"})
        fruit->Properties()->LookupItems()->Add(item);
      TcxTextEdit* note = AddEditor(form.get(), 55, "Note");
      TcxTextEdit* amount = AddEditor(form.get(), 90, "Amount");
      amount->Properties()->GetAlignment()->SetHorz(taRightJustify);
      amount->Properties()->SetUseLeftAlignmentOnEditing(false);
      amount->SetText("1234.50");
      TcxTextEdit* secret = AddEditor(form.get(), 125, "Secret");
      secret->Properties()->SetEchoMode(eemPassword);
      form->Show();
      fruit->SetFocus();
      Application().ProcessMessages();
      UpdateScreen();
      vcldemo::RunMainForm(form.get(), opt.Seconds, opt.Report);
      vcldemo::SaveDemoScreen(opt.Save);
      if (opt.Report) {
        for (TcxTextEdit* e : {fruit, note, amount, secret})
          std::printf("%s: text '%s' value '%s'\n", e->Name().c_str(), e->Text().c_str(),
                      VarToStr(e->EditValue()).c_str());
        std::fflush(stdout);
      }
      cxFinalizeEdit();
      cxFinalizeContainer();
      cxFinalizeControls();
    }
    return 0;
  });
}
