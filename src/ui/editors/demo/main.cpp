// The text editor's demonstration program: a form with a text editor completing from lookup
// items, a plain one, a right-aligned one and a password, in a desktop window through SDL2.
//
//   texteditor_demo [--seconds N] [--scale N] [--report] [--save FILE.png]
//
// --seconds ends the program after N seconds (0 = until the form is closed); --report prints
// "shown" once the form is on the screen and, at the end, each editor's text and value;
// --save writes the screen as PNG when the program ends.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/controls/NativeControls.h"
#include "platform/rtl/Exceptions.h"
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
  std::string save;
  int seconds = 0, scale = 0;
  bool report = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--scale") && i + 1 < argc) scale = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--report")) report = true;
    else if (!std::strcmp(argv[i], "--save") && i + 1 < argc) save = argv[++i];
    else {
      std::fprintf(stderr, "usage: %s [--seconds N] [--scale N] [--report] [--save FILE.png]\n", argv[0]);
      return 2;
    }
  }
  try {
    auto backend = CreateSdlBackend("Brelvox text editor", ScreenWidth, ScreenHeight, scale);
    if (!backend) {
      std::fprintf(stderr, "no display available\n");
      return 1;
    }
    InitScreen(ScreenWidth, ScreenHeight, std::move(backend));
    InitNativeControls();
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
      vcldemo::RunMainForm(form.get(), seconds, report);
      if (!save.empty() && !SaveScreenPng(save)) std::fprintf(stderr, "cannot write %s\n", save.c_str());
      if (report) {
        for (TcxTextEdit* e : {fruit, note, amount, secret})
          std::printf("%s: text '%s' value '%s'\n", e->Name().c_str(), e->Text().c_str(),
                      VarToStr(e->EditValue()).c_str());
        std::fflush(stdout);
      }
      cxFinalizeEdit();
      cxFinalizeContainer();
      cxFinalizeControls();
    }
    ShutdownScreen();
    return 0;
  } catch (const Exception& e) {
    std::fprintf(stderr, "texteditor_demo: %s\n", e.Message().c_str());
    return 1;
  }
}
