#pragma once
// A fresh headless screen with the native controls registered, a fixed test font, and a parent
// window that records the notifications (WM_COMMAND) and owner-draw requests it receives.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/NativeControls.h"
#include "platform/controls/SettingsScope.h"
#include "platform/rtl/Clock.h"
#include "platform/win/Screen.h"

struct TScrollNote {
  HWND from;
  UINT msg;
  int code;
  int pos;
};

struct TNotification {
  HWND from;
  WORD id;
  WORD code;
};

class ControlTest : public ::testing::Test {
public:
  static std::vector<TNotification>& Notes();
  static std::vector<TScrollNote>& Scrolls();  // WM_HSCROLL / WM_VSCROLL the parent received

protected:
  void SetUp() override;
  void TearDown() override;

  HWND Make(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id = 1,
            DWORD exStyle = 0);
  std::string Text(HWND h) const { return GetWindowTextString(h); }
  void Pump() { ProcessMessages(); }
  void Keys(std::initializer_list<UINT> held, UINT key);  // presses key with modifiers held
  int Count(WORD code) const;
  void ClearNotes();

  HWND FParent = nullptr;
  TTestClock FClock;
  TClockScope* FScope = nullptr;
  // A configuration folder of the tests' own: visual styles on unless a test switches them.
  std::unique_ptr<TFreshSettingsScope> FConfigDir;
};

// A fresh headless screen with the common controls registered, the test font, and a popup parent
// of class parentClass whose window procedure (parentProc) records the WM_NOTIFY it receives.
class CommonControlTest : public ::testing::Test {
protected:
  void OpenScreen(WNDPROC parentProc, const char* parentClass);  // from SetUp
  void CloseScreen();                                            // from TearDown

  TTestClock FClock;
  std::unique_ptr<TClockScope> FScope;
  HWND FParent = nullptr;
};

// Parent-side handlers a test may set (reset in SetUp).
struct TParentHooks {
  LRESULT (*drawItem)(const struct DRAWITEMSTRUCT*) = nullptr;
  void (*measureItem)(struct MEASUREITEMSTRUCT*) = nullptr;
  HBRUSH ctlColorBrush = nullptr;
};
TParentHooks& ParentHooks();
