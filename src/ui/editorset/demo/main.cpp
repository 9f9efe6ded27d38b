// The editor set's demonstration program: a panel beside a splitter with the simple hot zone,
// a "Paths" group of labels, a "Build Progress" group whose bar advances every second, a date
// editor with its drop-down calendar, a combo box of feature names, a popup editor lending a
// panel with a check box, a calculator editor, an MRU editor and a radio group of valued items,
// in a desktop window through SDL2.
//
//   editorset_demo [--seconds N] [--scale N] [--report] [--save FILE.png]
//
// --seconds ends the program after N seconds (0 = until the form is closed); --report prints
// where the combo box's text, the popup editor's button and a spot outside both are on the
// screen ("combo at X Y", "popup button at X Y", "outside at X Y"), "shown" once the form is on
// the screen, the screen place of every row when the combo's list opens ("row NAME at X Y"),
// the reason each time the popup editor's popup closes ("popup closed R") and, at the end, the
// panel's width, the splitter's state, the bar's position, the date editor's, combo box's and
// popup editor's texts and the lent check box's state, the calculator editor's value, the MRU
// list and the radio group's value (with --report the places of the calculator's button, the MRU
// editor and the radio items are printed too); --save writes the screen as PNG when the program
// ends.

#include <cstdio>
#include <string>

#include "platform/controls/NativeControls.h"
#include "platform/rtl/Variants.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/demo/DemoRun.h"
#include "platform/win/Screen.h"
#include "ui/editorset/cxCalc.h"
#include "ui/editorset/cxCalendar.h"
#include "ui/editorset/cxCheckBoxEdit.h"
#include "ui/editorset/cxDropDownEditComboBox.h"
#include "ui/editorset/cxDropDownEditPopupEdit.h"
#include "ui/editorset/cxGroupBox.h"
#include "ui/editorset/cxLabel.h"
#include "ui/editorset/cxMRUEdit.h"
#include "ui/editorset/cxProgressBar.h"
#include "ui/editorset/cxRadioGroup.h"
#include "ui/editorset/cxSplitter.h"

namespace {

constexpr int ScreenWidth = 600, ScreenHeight = 400;

// What the desktop test reads: where the combo's rows are when its list opens, and why the
// popup editor's popup closed.
struct TReporter {
  TcxComboBox* Combo;
  TcxPopupEdit* Popup;
  void ListShown(TObject*) {
    TcxCustomComboBoxListBox* List = Combo->ListBox();
    if (!List || !List->HandleAllocated()) return;
    for (int I = 0; I < Combo->Properties()->Items()->Count(); ++I) {
      const TRect R = List->ItemRect(I);
      const TPoint P = List->ClientToScreen(TPoint{(R.left + R.right) / 2, (R.top + R.bottom) / 2});
      std::printf("row %s at %d %d\n", Combo->Properties()->Items()->Strings(I).c_str(), int(P.x), int(P.y));
    }
    std::fflush(stdout);
  }
  void PopupClosed(TObject*) {
    std::printf("popup closed %d\n", int(Popup->LastCloseReason()));
    std::fflush(stdout);
  }
};

void PrintAt(const char* AName, TControl* AControl, TPoint AClient) {
  const TPoint P = AControl->ClientToScreen(AClient);
  std::printf("%s at %d %d\n", AName, int(P.x), int(P.y));
}

// Advances the bar by a third each second.
struct TStepper {
  TcxProgressBar* Bar;
  void Step(TObject*) {
    const double Next = Bar->Position() >= 100 ? 0 : Bar->Position() + 100.0 / 3;
    Bar->SetPosition(Next > 99.9 ? 100 : Next);
    Bar->Repaint();
  }
};

}  // namespace

int main(int argc, char** argv) {
  vcldemo::TDemoOptions opt;
  if (!vcldemo::ParseDemoOptions(argc, argv, opt)) return 2;
  return vcldemo::RunDemo("editorset_demo", [&] {
    vcldemo::TDemoScreen screen;
    if (!screen.Open("Brelvox editor set", ScreenWidth, ScreenHeight, opt.Scale)) return 1;
    {
      auto form = std::make_unique<TForm>(nullptr, 0);
      form->SetBounds(0, 0, ScreenWidth, ScreenHeight);
      form->SetCaption("Editor set");
      auto* panel = new TPanel(form.get());
      panel->SetParent(form.get());
      panel->SetAlign(alLeft);
      panel->SetWidth(200);
      panel->SetCaption("KML Files");
      auto* splitter = new TcxSplitter(form.get());
      splitter->SetLeft(250);
      splitter->SetParent(form.get());
      splitter->SetHotZoneClassName("TcxSimpleStyle");
      splitter->SetAlignSplitter(salLeft);
      auto* rest = new TPanel(form.get());
      rest->SetParent(form.get());
      rest->SetAlign(alClient);
      splitter->SetControl(panel);
      auto* paths = new TcxGroupBox(form.get());
      paths->SetParent(rest);
      paths->SetCaption("Paths");
      paths->SetBounds(10, 10, 300, 130);
      const char* names[] = {"Scenery folder", "Texture folder", "Compiler", "Output", "Work folder"};
      for (int i = 0; i < 5; ++i) {
        auto* label = new TcxLabel(form.get());
        label->SetParent(paths);
        label->SetCaption(names[i]);
        label->SetBounds(10, 22 + i * 20, 200, 18);
      }
      auto* progress = new TcxGroupBox(form.get());
      progress->SetParent(rest);
      progress->SetCaption("Build Progress");
      progress->SetBounds(10, 150, 300, 60);
      auto* bar = new TcxProgressBar(form.get());
      bar->SetParent(progress);
      bar->Properties()->SetBarStyle(cxbsLEDs);
      bar->Properties()->SetPeakValue(50);
      bar->SetBounds(10, 22, 270, 24);
      auto* date = new TcxDateEdit(form.get());
      date->SetParent(rest);
      date->SetBounds(10, 222, 121, 21);
      auto* combo = new TcxComboBox(form.get());
      combo->SetParent(rest);
      combo->SetBounds(10, 256, 150, 21);
      combo->Properties()->SetDropDownListStyle(lsFixedList);
      combo->Properties()->SetSorted(true);
      for (const char* feature : {"Apron", "Hangar", "Runway", "Taxiway", "Tower", "Windsock"})
        combo->Properties()->Items()->Add(feature);
      auto* lent = new TPanel(form.get());
      lent->SetParent(rest);
      lent->SetVisible(false);
      lent->SetBounds(0, 0, 180, 60);
      auto* option = new TcxCheckBox(form.get());
      option->SetParent(lent);
      option->SetCaption("Run SDK tools");
      option->SetBounds(8, 8, 160, 21);
      auto* popup = new TcxPopupEdit(form.get());
      popup->SetParent(rest);
      popup->SetBounds(170, 256, 130, 21);
      popup->Properties()->SetPopupControl(lent);
      popup->SetText("options");
      auto* calc = new TcxCalcEdit(form.get());
      calc->SetParent(rest);
      calc->SetBounds(10, 288, 121, 21);
      auto* recent = new TcxMRUEdit(form.get());
      recent->SetParent(rest);
      recent->SetBounds(170, 288, 130, 21);
      recent->Properties()->SetMaxItemCount(5);
      auto* priority = new TcxRadioGroup(form.get());
      priority->SetParent(rest);
      priority->SetBounds(10, 318, 300, 60);
      priority->SetCaption("Priority");
      priority->Properties()->SetColumns(3);
      for (int i = 0; i < 3; ++i) {
        TcxRadioGroupItem* item = priority->Properties()->Items()->Add();
        item->SetCaption(i == 0 ? "Low" : i == 1 ? "Normal" : "High");
        item->SetValue(Variant(i + 1));
      }
      TStepper stepper{bar};
      auto timer = std::make_unique<TTimer>(nullptr);
      timer->SetInterval(1000);
      timer->SetOnTimer(TNotifyEvent(&stepper, &TStepper::Step));
      form->Show();
      Application().ProcessMessages();
      UpdateScreen();
      TReporter reporter{combo, popup};
      if (opt.Report) {
        combo->Properties()->OnPopup = TNotifyEvent(&reporter, &TReporter::ListShown);
        popup->Properties()->OnCloseUp = TNotifyEvent(&reporter, &TReporter::PopupClosed);
        PrintAt("combo", combo, TPoint{20, combo->Height() / 2});
        const TRect button = popup->ViewInfo()->Button(0)->Bounds;
        PrintAt("popup button", popup, TPoint{(button.left + button.right) / 2, (button.top + button.bottom) / 2});
        PrintAt("outside", panel, TPoint{panel->Width() / 2, panel->Height() / 2});
        const TRect calcButton = calc->ViewInfo()->Button(0)->Bounds;
        PrintAt("calc button", calc,
                TPoint{(calcButton.left + calcButton.right) / 2, (calcButton.top + calcButton.bottom) / 2});
        PrintAt("recent", recent, TPoint{20, recent->Height() / 2});
        for (int i = 0; i < priority->ButtonCount(); ++i)
          PrintAt(("item " + std::to_string(i)).c_str(), priority->Buttons(i), TPoint{6, priority->Buttons(i)->Height() / 2});
      }
      vcldemo::RunMainForm(form.get(), opt.Seconds, opt.Report);
      vcldemo::SaveDemoScreen(opt.Save);
      if (opt.Report) {
        std::printf("panel width: %d\nsplitter: %s\nposition: %g\ndate: %s\ncombo: %s\npopup: %s\noption: %s\n",
                    panel->Width(), splitter->State() == ssOpened ? "open" : "closed", bar->Position(),
                    date->Text().c_str(), combo->Text().c_str(), popup->Text().c_str(),
                    option->Checked() ? "checked" : "unchecked");
        std::string recents;
        for (int i = 0; i < recent->Properties()->LookupItems()->Count(); ++i)
          recents += (i ? "," : "") + recent->Properties()->LookupItems()->Strings(i);
        std::printf("calc: %g\nrecent: %s\npriority: %s\n", calc->Value(), recents.c_str(),
                    VarToStr(priority->EditValue()).c_str());
        std::fflush(stdout);
      }
      timer.reset();
      cxFinalizeContainer();
      cxFinalizeControls();
    }
    return 0;
  });
}
