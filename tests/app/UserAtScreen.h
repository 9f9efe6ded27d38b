#pragma once
// A user at the headless screen for the application's end-to-end tests: a list of steps, each
// waiting until what it needs is on the screen (a dialog, a row, a finished list) and then
// acting with the mouse or the keys only. The steps run whenever the program waits for input
// (its message loop or a modal loop of a dialog), while the test clock moves on by 20 ms per
// wait, so that timers (the slow second click, hints, repeat) come due as for a person.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Clock.h"
#include "platform/vcl/Controls.h"
#include "platform/win/Keys.h"
#include "platform/win/Screen.h"

namespace apptest {

class TUserAtScreen {
public:
  explicit TUserAtScreen(TTestClock& AClock) : FClock(AClock) {}
  ~TUserAtScreen() { SetIdleHandler(nullptr); }
  TUserAtScreen(const TUserAtScreen&) = delete;
  TUserAtScreen& operator=(const TUserAtScreen&) = delete;

  // A step: once AReady holds, AAct runs (once). Steps run in the order they were added.
  void When(std::string AWhat, std::function<bool()> AReady, std::function<void()> AAct) {
    FSteps.push_back(TStep{std::move(AWhat), std::move(AReady), std::move(AAct), 0});
  }
  void Do(std::string AWhat, std::function<void()> AAct) {
    When(std::move(AWhat), [] { return true; }, std::move(AAct));
  }
  // A step that repeats AAct (once per wait) until ADone holds; at most ATries times.
  void Until(std::string AWhat, std::function<bool()> ADone, std::function<void()> AAct, int ATries = 200) {
    TStep S{std::move(AWhat), {}, {}, 0};
    S.Ready = [ADone] { return ADone(); };
    S.Act = [] {};
    S.Repeat = std::move(AAct);
    S.Tries = ATries;
    FSteps.push_back(std::move(S));
  }
  // Lets the clock run on for AMilliseconds (the next click is no double click).
  void Pause(int AMilliseconds) {
    auto Start = std::make_shared<UInt64>(0);
    When(
        "pause",
        [this, AMilliseconds, Start] {
          if (!*Start) *Start = FClock.TickCount64();
          return FClock.TickCount64() >= *Start + UInt64(AMilliseconds);
        },
        [] {});
  }

  // Starts answering the program's waits.
  void Start() {
    SetIdleHandler([this] { Idle(); });
  }
  bool Finished() const { return FNext >= FSteps.size(); }
  // The step the user could not get past (empty when none).
  const std::string& Stuck() const { return FStuck; }
  // What the test reports of the screen when the user got stuck (set before Start).
  std::function<std::string()> Describe;
  const std::string& StuckScreen() const { return FStuckScreen; }
  // The steps done so far, by name (for the failure message).
  std::string Done() const {
    std::string S;
    for (size_t I = 0; I < FNext && I < FSteps.size(); ++I) S += (S.empty() ? "" : ", ") + FSteps[I].What;
    return S;
  }

  // ---- Mouse and keys
  static void Click(TPoint AScreen) { InjectClick(AScreen.x, AScreen.y, 0); }
  static void ClickControl(TControl* AControl) {
    Click(AControl->ClientToScreen(TPoint{AControl->Width() / 2, AControl->Height() / 2}));
  }
  static void Key(UINT AKey) { InjectKeyPress(AKey); }
  static void KeyWith(UINT AModifier, UINT AKey) {
    InjectKey(AModifier, true);
    InjectKeyPress(AKey);
    InjectKey(AModifier, false);
  }
  static void Type(const std::string& AText) { InjectText(AText); }

private:
  struct TStep {
    std::string What;
    std::function<bool()> Ready;
    std::function<void()> Act;
    int Waited = 0;
    std::function<void()> Repeat = {};
    int Tries = 0;
  };

  void Idle() {
    FClock.Advance(20);
    if (!FStuck.empty()) {
      // Leave every dialog and menu, then end the program, so that the test can report.
      if (++FUnwind % 10 == 0) InjectKeyPress(VK_ESCAPE);
      if (FUnwind == 300) InjectDesktopClose();
      return;
    }
    if (FNext >= FSteps.size()) return;
    TStep& S = FSteps[FNext];
    if (S.Ready()) {
      ++FNext;
      S.Act();
      return;
    }
    if (S.Repeat) {
      if (S.Tries-- <= 0) GiveUp(S.What);
      else S.Repeat();
      return;
    }
    // About 30 seconds of waiting for one thing is more than any step needs.
    if (++S.Waited > 3000) GiveUp(S.What);
  }
  void GiveUp(const std::string& AWhat) {
    FStuck = AWhat;
    if (Describe) FStuckScreen = Describe();
  }

  TTestClock& FClock;
  std::vector<TStep> FSteps;
  size_t FNext = 0;
  std::string FStuck, FStuckScreen;
  int FUnwind = 0;
};

}  // namespace apptest
