#pragma once
// Helpers of the GIS tests: shapes from coordinate lists, a fixed random generator, and a
// fresh headless screen with a scripted responder.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

#include "gis/DynamicArrayUnit.h"
#include "gis/GISShapePoints.h"
#include "platform/rtl/Clock.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Screen.h"

namespace gistest {

using TXY = std::pair<double, double>;

inline std::unique_ptr<TDoublePointArray> Points(std::initializer_list<TXY> xy) {
  auto a = std::make_unique<TDoublePointArray>();
  int i = 0;
  for (const auto& [x, y] : xy) a->SetPoint(i++, DoublePoint(x, y));
  return a;
}

inline std::unique_ptr<TSVOShapePointArray> Ring(std::initializer_list<TXY> xy) {
  auto a = std::make_unique<TSVOShapePointArray>();
  int i = 0;
  for (const auto& [x, y] : xy) a->SetPoint(i++, DoublePoint(x, y));
  return a;
}

// A headless screen, a test clock, a responder that answers every question, and a seeded
// random generator, fresh for every test.
class GisScreenTest : public ::testing::Test {
protected:
  void SetUp() override {
    FClockScope = std::make_unique<TClockScope>(FClock);
    FRandomScope = std::make_unique<TRandomScope>(FRandom);
    InitScreen(FScreenWidth, FScreenHeight);
    FResponderScope = std::make_unique<TModalResponderScope>(FResponder);
  }
  void TearDown() override {
    FForm.reset();
    FResponderScope.reset();
    ShutdownScreen();
    FRandomScope.reset();
    FClockScope.reset();
  }
  TForm* Form(int w = 400, int h = 330) {
    if (!FForm) {
      FForm = std::make_unique<TForm>(nullptr, 0);
      FForm->SetBounds(20, 20, w, h);
      FForm->Show();
    }
    return FForm.get();
  }
  void Pump() {
    Application().ProcessMessages();
    UpdateScreen();
    Application().ProcessMessages();
  }

  int FScreenWidth = 800, FScreenHeight = 600;
  TTestClock FClock;
  TRandomGenerator FRandom{12345};
  TScriptedResponder FResponder;
  std::unique_ptr<TClockScope> FClockScope;
  std::unique_ptr<TRandomScope> FRandomScope;
  std::unique_ptr<TModalResponderScope> FResponderScope;
  std::unique_ptr<TForm> FForm;
};

}  // namespace gistest
