#pragma once
// A fresh headless screen and a scripted responder for every test of the class library.

#include <gtest/gtest.h>

#include <memory>

#include "platform/rtl/Clock.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Screen.h"

class VclTest : public ::testing::Test {
protected:
  void SetUp() override {
    FScope = std::make_unique<TClockScope>(FClock);
    InitScreen(800, 600);
    FResponderScope = std::make_unique<TModalResponderScope>(FResponder);
    Application().OnIdle = nullptr;
  }
  void TearDown() override {
    Application().OnIdle = nullptr;
    FForms.clear();
    FResponderScope.reset();
    ShutdownScreen();
    FScope.reset();
  }
  // A form freed at the end of the test.
  TForm* MakeForm(int l = 100, int t = 100, int w = 400, int h = 300) {
    auto form = std::make_unique<TForm>(nullptr, 0);
    form->SetBounds(l, t, w, h);
    FForms.push_back(std::move(form));
    return FForms.back().get();
  }
  void Pump() {
    Application().ProcessMessages();
    UpdateScreen();
    Application().ProcessMessages();
  }
  // The screen point of a control's client point.
  static TPoint At(TControl* c, int x, int y) { return c->ClientToScreen(TPoint{x, y}); }

  TTestClock FClock;
  std::unique_ptr<TClockScope> FScope;
  TScriptedResponder FResponder;
  std::unique_ptr<TModalResponderScope> FResponderScope;
  std::vector<std::unique_ptr<TForm>> FForms;
};

// A windowed control that records chosen messages and can ask for keys through WM_GETDLGCODE.
class TProbe : public TCustomControl {
  BX_CLASS(TProbe, TCustomControl)
public:
  explicit TProbe(TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(0, 0, 50, 20);
    SetTabStop(true);
  }
  UINT DlgCode = 0;
  std::vector<TMessage> Log;
  std::vector<UINT> Watch;
  void Dispatch(TMessage& M) override {
    for (UINT w : Watch)
      if (w == M.Msg) Log.push_back(M);
    if (M.Msg == WM_GETDLGCODE) {
      M.Result = DlgCode;
      return;
    }
    TCustomControl::Dispatch(M);
  }
  int Count(UINT msg, LPARAM l) const {
    int n = 0;
    for (const TMessage& m : Log)
      if (m.Msg == msg && m.LParam == l) ++n;
    return n;
  }
};

// A control without a window.
class TShape : public TGraphicControl {
  BX_CLASS(TShape, TGraphicControl)
public:
  explicit TShape(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 30, 30); }
  std::vector<UINT> Log;
  void Dispatch(TMessage& M) override {
    if (M.Msg == CM_MOUSEENTER || M.Msg == CM_MOUSELEAVE) Log.push_back(M.Msg);
    TGraphicControl::Dispatch(M);
  }

protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(clRed);
    Canvas()->FillRect(ClientRect());
  }
};
