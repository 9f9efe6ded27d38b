#pragma once
// The demonstration form of the class library: a main menu, a tool panel with buttons, a side
// panel with labels, a button and an edit, a drawing area and a status panel. Shared by the demo
// program and its screenshot test (header only: not part of the library).

#include <memory>

#include "platform/controls/NativeControls.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

namespace vcldemo {

// A plain drawing area (the demo's own paint box): a grid, a few shapes and a caption.
class TDemoPaintBox : public TGraphicControl {
  BX_CLASS(TDemoPaintBox, TGraphicControl)
public:
  explicit TDemoPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) {}

protected:
  void Paint() override {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Brush()->SetColor(clWhite);
    c->FillRect(r);
    c->Pen()->SetColor(TColor(0xE0E0E0));
    for (int x = r.left; x < r.right; x += 20) {
      c->MoveTo(x, r.top);
      c->LineTo(x, r.bottom);
    }
    for (int y = r.top; y < r.bottom; y += 20) {
      c->MoveTo(r.left, y);
      c->LineTo(r.right, y);
    }
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(TColor(0x78DCFF));  // light orange (BGR)
    c->Rectangle(20, 20, 120, 80);
    c->Brush()->SetColor(TColor(0xFFD296));  // light blue
    c->Ellipse(140, 30, 230, 110);
    c->Pen()->SetColor(clRed);
    c->MoveTo(20, 130);
    c->LineTo(230, 100);
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(clNavy);
    c->TextOut(20, 140, "Drawing area");
  }
};

inline TPanel* AddPanel(TForm* Form, TWinControl* Parent, const String& Caption, TAlign Align, int L, int T, int W,
                        int H, TPanelBevel Bevel = bvRaised, TAlignment Alignment = taCenter) {
  auto* p = new TPanel(Form);
  p->SetParent(Parent);
  p->SetBounds(L, T, W, H);
  p->SetAlign(Align);
  p->SetCaption(Caption);
  p->SetBevelOuter(Bevel);
  p->SetAlignment(Alignment);
  return p;
}

template <class TControlClass>
TControlClass* AddControl(TForm* Form, TWinControl* Parent, const String& Caption, int L, int T, int W, int H) {
  auto* c = new TControlClass(Form);
  c->SetParent(Parent);
  c->SetBounds(L, T, W, H);
  c->SetCaption(Caption);
  return c;
}

// Builds the demo form (owned by the caller) at the given place; it is not shown yet.
inline std::unique_ptr<TForm> BuildDemoForm(int Left = 40, int Top = 30) {
  InitNativeControls();  // the buttons wrap the native button class
  auto form = std::make_unique<TForm>(nullptr, 0);
  TForm* f = form.get();
  f->SetCaption("Brelvox class library");
  f->SetBounds(Left, Top, 440, 320);

  auto* menu = new TMainMenu(f);
  auto item = [f](TMenuItem* parent, const char* caption, TShortCut shortCut = scNone) {
    auto* i = new TMenuItem(f);
    i->SetCaption(caption);
    i->SetShortCut(shortCut);
    parent->Add(i);
    return i;
  };
  TMenuItem* file = item(menu->Items(), "&File");
  item(file, "&Open...", ShortCut('O', TShiftState{ssCtrl}));
  item(file, "&Save", ShortCut('S', TShiftState{ssCtrl}));
  item(file, cLineCaption);
  item(file, "E&xit")->SetName("ExitItem");
  TMenuItem* edit = item(menu->Items(), "&Edit");
  item(edit, "&Copy", ShortCut('C', TShiftState{ssCtrl}));
  item(edit, "&Paste", ShortCut('V', TShiftState{ssCtrl}));
  TMenuItem* help = item(menu->Items(), "&Help");
  item(help, "&About");
  f->SetMenu(menu);

  TPanel* tools = AddPanel(f, f, "", alTop, 0, 0, 100, 34);
  AddControl<TButton>(f, tools, "New", 6, 5, 70, 24);
  AddControl<TButton>(f, tools, "Open", 80, 5, 70, 24);
  AddControl<TButton>(f, tools, "Save", 154, 5, 70, 24);

  AddPanel(f, f, "Ready", alBottom, 0, 0, 100, 22, bvLowered, taLeftJustify);

  TPanel* side = AddPanel(f, f, "", alLeft, 0, 0, 130, 100, bvLowered);
  AddControl<TLabel>(f, side, "Name:", 8, 8, 110, 18);
  AddControl<TLabel>(f, side, "Layer: Runways", 8, 30, 110, 18);
  AddControl<TButton>(f, side, "Apply", 8, 60, 80, 24);
  AddControl<TEdit>(f, side, "", 8, 94, 110, 21)->SetName("NameEdit");

  auto* paint = new TDemoPaintBox(f);
  paint->SetParent(f);
  paint->SetAlign(alClient);
  return form;
}

}  // namespace vcldemo
