// The control foundation's demonstration program: a scrolling custom-drawn view (wheel, painted
// bars, middle-button panning) and a drop-down whose popup holds a list, in a desktop window
// through SDL2.
//
//   foundation_demo [--seconds N] [--scale N] [--report] [--save FILE.png]
//
// --seconds ends the program after N seconds (0 = until the form is closed); --report prints
// "shown" once the form is on the screen and, at the end, the view's top row and the list's
// choice; --save writes the screen as PNG when the program ends.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/controls/NativeControls.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/win/Screen.h"
#include "ui/foundation/cxContainer.h"

namespace {

constexpr int ScreenWidth = 520, ScreenHeight = 380;

// Rows of text scrolled by whole rows and columns.
class TRowsView : public TcxControl {
  BX_CLASS(TRowsView, TcxControl)
public:
  explicit TRowsView(TComponent* AOwner) : TcxControl(AOwner) { SetBorderStyle(cxcbsDefault); }
  int TopRow = 0, LeftCol = 0;
  static constexpr int Rows = 200, Cols = 30, RowH = 18, ColW = 12;
  void CalcScrollBarsInfo() override {
    const TRect R = GetClientBounds();
    SetScrollBarInfo(sbVertical, 0, Rows - 1, 1, RectHeight(R) / RowH, TopRow, true, true);
    SetScrollBarInfo(sbHorizontal, 0, Cols - 1, 1, RectWidth(R) / ColW, LeftCol, true, true);
  }
  void HandleScroll(TScrollBarKind AKind, TScrollCode ACode, int& APosition) override {
    int& Pos = AKind == sbVertical ? TopRow : LeftCol;
    TcxControlScrollBar* Bar = AKind == sbVertical ? VScrollBar() : HScrollBar();
    switch (ACode) {
      case scLineUp: --Pos; break;
      case scLineDown: ++Pos; break;
      case scPageUp: Pos -= Bar->PageSize(); break;
      case scPageDown: Pos += Bar->PageSize(); break;
      case scTrack:
      case scPosition: Pos = APosition; break;
      default: break;
    }
    Pos = std::clamp(Pos, 0, std::max(0, Bar->Max() - Bar->PageSize() + 1));
    APosition = Pos;
    RecalcScrollBars();
    Invalidate();
  }

protected:
  void Paint() override {
    TcxControl::Paint();
    const TRect R = GetClientBounds();
    Canvas()->FillRect(R, clWindow);
    TCanvas* C = TCustomControl::Canvas();
    C->Font()->SetColor(clWindowText);
    C->Brush()->SetStyle(bsClear);
    for (int Row = TopRow, Y = R.top; Row < Rows && Y < R.bottom; ++Row, Y += RowH)
      C->TextOut(R.left + 4 - LeftCol * ColW, Y + 2,
                 "row " + std::to_string(Row) + " of the project list, with a long line to scroll sideways");
  }
};

// A press opens the list of choices below it.
class TDropDown : public TcxContainer {
  BX_CLASS(TDropDown, TcxContainer)
public:
  explicit TDropDown(TComponent* AOwner) : TcxContainer(AOwner) {
    Style()->SetBorderStyle(cbsSingle);
    Style()->SetTransparentBorder(false);
    Popup = new TcxCustomPopupWindow(this);
    Popup->SetTakeFocus(false);
    Popup->SetFrameStyle(1);
    Choices = new TcxContainer(Popup);
    Choices->SetParent(Popup);
    Choices->SetBounds(0, 0, 160, 100);
    List = new TcxCustomInnerListBox(Choices);
    List->SetContainer(Choices);
    List->SetParent(Choices);
    Choices->SetInnerControl(List);
    for (const char* S : {"road", "railroad", "shoreline", "water polygon", "exclusion rectangle", "library object",
                          "extrusion bridge", "land class", "water class"})
      List->Items()->Add(S);
    List->OnClick = TNotifyEvent(this, &TDropDown::Chosen);
  }
  ~TDropDown() override { delete Popup; }
  TcxCustomPopupWindow* Popup;
  TcxContainer* Choices;
  TcxCustomInnerListBox* List;

protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    TcxContainer::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || IsPopupOpen(Popup)) return;
    Popup->SetAnchorParent(this);
    Popup->SetAnchorRect(TRect{0, 0, Width(), Height()});
    Popup->Popup(List);
  }
  void Paint() override {
    TcxContainer::Paint();
    TCanvas* C = TCustomControl::Canvas();
    C->Brush()->SetStyle(bsClear);
    const int I = List->ItemIndex();
    C->TextOut(4, 3, I >= 0 ? List->Items()->Get(I) : String("(choose a feature)"));
  }

private:
  void Chosen(TObject*) { Invalidate(); }
};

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
    auto backend = CreateSdlBackend("Brelvox control foundation", ScreenWidth, ScreenHeight, scale);
    if (!backend) {
      std::fprintf(stderr, "no display available\n");
      return 1;
    }
    InitScreen(ScreenWidth, ScreenHeight, std::move(backend));
    InitNativeControls();
    {
      auto form = std::make_unique<TForm>(nullptr, 0);
      form->SetBounds(0, 0, ScreenWidth, ScreenHeight);
      form->SetCaption("Control foundation");
      auto* view = new TRowsView(form.get());
      view->SetParent(form.get());
      view->SetBounds(10, 10, 260, 300);
      auto* drop = new TDropDown(form.get());
      drop->SetParent(form.get());
      drop->SetBounds(300, 10, 180, 22);
      form->Show();
      Application().ProcessMessages();
      UpdateScreen();
      struct TStop {
        void Fire(TObject*) { Application().Terminate(); }
      } stopper;
      if (seconds > 0) {
        auto* stop = new TTimer(form.get());
        stop->SetInterval(unsigned(seconds) * 1000u);
        stop->SetOnTimer(TNotifyEvent(&stopper, &TStop::Fire));
        stop->SetEnabled(true);
      }
      Application().SetMainForm(form.get());
      if (report) {
        std::printf("shown\n");
        std::fflush(stdout);
      }
      Application().Run();
      Application().SetMainForm(nullptr);
      if (!save.empty() && !SaveScreenPng(save)) std::fprintf(stderr, "cannot write %s\n", save.c_str());
      if (report) {
        const int I = drop->List->ItemIndex();
        std::printf("top row: %d\nchoice: %s\n", view->TopRow, I >= 0 ? drop->List->Items()->Get(I).c_str() : "");
        std::fflush(stdout);
      }
      cxFinalizeContainer();
      cxFinalizeControls();
    }
    ShutdownScreen();
    return 0;
  } catch (const Exception& e) {
    std::fprintf(stderr, "foundation_demo: %s\n", e.Message().c_str());
    return 1;
  }
}
