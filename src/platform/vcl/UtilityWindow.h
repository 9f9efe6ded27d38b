#pragma once
// A hidden message window of the class library (AllocateHWnd) that exists whenever a screen
// does: made at once when there is a screen and again after every InitScreen, so that the
// broadcasts of the window system (WM_SETTINGCHANGE, WM_SYSCOLORCHANGE, WM_THEMECHANGED,
// WM_TIMECHANGE) always reach its method. The window goes with the object. An exception of the
// method goes to the application's handler.

#include "platform/rtl/Events.h"
#include "platform/vcl/ControlsMessages.h"

struct HWND__;
using HWND = HWND__*;

using TUtilityWindowMethod = Event<void(TMessage& Message)>;

class TUtilityWindow {
public:
  explicit TUtilityWindow(TUtilityWindowMethod Method);
  ~TUtilityWindow();
  TUtilityWindow(const TUtilityWindow&) = delete;
  TUtilityWindow& operator=(const TUtilityWindow&) = delete;

  // The window of the current screen; null while there is none.
  HWND Handle() const;

private:
  void Make();
  TUtilityWindowMethod FMethod;
  HWND FHandle = nullptr;
  int FStartHandler = 0;
};
