// The editor set's demonstration program: a build page with three option boxes (turning "Run
// the SDK tools" off unchecks and disables "Copy to the simulator"), push buttons with two-image
// glyphs in the native look, a drop-down button with a menu, and OK / Cancel, in a desktop window
// through SDL2.
//
//   buttons_demo [--seconds N] [--scale N] [--report] [--save FILE.png]
//
// --seconds ends the program after N seconds (0 = until the form is closed); --report prints
// "shown" once the form is on the screen and, at the end, the boxes' states and the buttons
// clicked; --save writes the screen as PNG when the program ends.

#include <cstdio>
#include <string>

#include "platform/controls/NativeControls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/demo/DemoRun.h"
#include "platform/win/Screen.h"
#include "ui/editorset/cxButtons.h"
#include "ui/editorset/cxCheckBoxEdit.h"

namespace {

constexpr int ScreenWidth = 420, ScreenHeight = 260;

// A two-image glyph: a green square, and its disabled image in grey.
std::unique_ptr<TBitmap> TwoImageGlyph() {
  auto b = std::make_unique<TBitmap>(32, 16);
  b->Canvas()->Brush()->SetColor(clOlive);
  b->Canvas()->FillRect(Rect(0, 0, 32, 16));
  b->Canvas()->Brush()->SetColor(clGreen);
  b->Canvas()->FillRect(Rect(3, 3, 13, 13));
  b->Canvas()->Brush()->SetColor(TColor(0x808080));
  b->Canvas()->FillRect(Rect(19, 3, 29, 13));
  b->SetTransparentColor(clOlive);
  return b;
}

class TBuildPage : public TObject {
public:
  TcxCheckBox* AutoReverse = nullptr;
  TcxCheckBox* RunSDKTools = nullptr;
  TcxCheckBox* CopyToFSX = nullptr;
  TcxButton* Build = nullptr;
  std::string Clicked;

  void RunSDKToolsClick(TObject*) {
    if (!RunSDKTools->Checked()) CopyToFSX->SetChecked(false);
    CopyToFSX->SetEnabled(RunSDKTools->Checked());
  }
  void ButtonClick(TObject* Sender) {
    if (auto* b = dynamic_cast<TcxButton*>(Sender)) Clicked += (Clicked.empty() ? "" : ",") + b->Caption();
    if (Sender == AutoReverse) Build->SetEnabled(AutoReverse->Checked());
  }
  void MenuClick(TObject* Sender) {
    if (auto* item = dynamic_cast<TMenuItem*>(Sender)) Clicked += (Clicked.empty() ? "" : ",") + item->Caption();
  }
};

TcxCheckBox* MakeBox(TForm* AForm, int Y, const char* ACaption) {
  auto* box = new TcxCheckBox(AForm);
  box->SetParent(AForm);
  box->SetBounds(12, Y, 220, 21);
  box->SetCaption(ACaption);
  return box;
}

TcxButton* MakeButton(TForm* AForm, int X, int Y, const char* ACaption, TBuildPage& APage) {
  auto* b = new TcxButton(AForm);
  b->SetParent(AForm);
  b->SetBounds(X, Y, 100, 26);
  b->SetCaption(ACaption);
  b->LookAndFeel()->SetNativeStyle(true);
  b->OnClick = TNotifyEvent(&APage, &TBuildPage::ButtonClick);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  vcldemo::TDemoOptions opt;
  if (!vcldemo::ParseDemoOptions(argc, argv, opt)) return 2;
  return vcldemo::RunDemo("buttons_demo", [&] {
    vcldemo::TDemoScreen screen;
    if (!screen.Open("Brelvox editor set", ScreenWidth, ScreenHeight, opt.Scale)) return 1;
    {
      TBuildPage page;
      auto form = std::make_unique<TForm>(nullptr, 0);
      form->SetBounds(0, 0, ScreenWidth, ScreenHeight);
      form->SetCaption("Build");
      page.AutoReverse = MakeBox(form.get(), 12, "&Auto-reverse polygons");
      page.RunSDKTools = MakeBox(form.get(), 40, "&Run the SDK tools");
      page.CopyToFSX = MakeBox(form.get(), 68, "&Copy to the simulator");
      page.RunSDKTools->SetChecked(false);
      page.CopyToFSX->SetChecked(true);
      page.RunSDKTools->OnClick = TNotifyEvent(&page, &TBuildPage::RunSDKToolsClick);
      page.AutoReverse->OnClick = TNotifyEvent(&page, &TBuildPage::ButtonClick);
      page.RunSDKToolsClick(nullptr);  // as loaded: Run off, Copy unchecked and disabled
      auto glyph = TwoImageGlyph();
      page.Build = MakeButton(form.get(), 12, 110, "&Build", page);
      page.Build->SetGlyph(glyph.get());
      page.Build->SetEnabled(false);
      TcxButton* more = MakeButton(form.get(), 124, 110, "More", page);
      more->SetKind(cxbkDropDownButton);
      auto* menu = new TPopupMenu(form.get());
      for (const char* caption : {"Clean", "Rebuild"}) {
        auto* item = new TMenuItem(form.get());
        item->SetCaption(caption);
        item->OnClick = TNotifyEvent(&page, &TBuildPage::MenuClick);
        menu->Items()->Add(item);
      }
      more->SetDropDownMenu(menu);
      TcxButton* ok = MakeButton(form.get(), 190, 200, "OK", page);
      ok->SetDefault(true);
      TcxButton* cancel = MakeButton(form.get(), 300, 200, "Cancel", page);
      cancel->SetCancel(true);
      form->Show();
      Application().ProcessMessages();
      UpdateScreen();
      vcldemo::RunMainForm(form.get(), opt.Seconds, opt.Report);
      vcldemo::SaveDemoScreen(opt.Save);
      if (opt.Report) {
        std::printf("auto-reverse: %d\nrun: %d\ncopy: %d (enabled %d)\nclicked: %s\n", int(page.AutoReverse->State()),
                    int(page.RunSDKTools->State()), int(page.CopyToFSX->State()), int(page.CopyToFSX->Enabled()),
                    page.Clicked.c_str());
        std::fflush(stdout);
      }
      cxFinalizeContainer();
      cxFinalizeControls();
    }
    return 0;
  });
}
