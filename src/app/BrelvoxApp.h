#pragma once
// The program around the main window: the units started before it, the application titled
// "Brelvox", the main form created, the desktop's close request routed to it, the message
// loop, and the units finished after it. The program's main and the tests start it alike.

#include <memory>

#include "platform/rtl/System.h"

class TMainForm;
class TFormResponder;
class TModalResponderScope;

// The screen the program asks for (smaller when the desktop is).
constexpr int kAppScreenWidth = 1024;
constexpr int kAppScreenHeight = 768;

// The look the program draws in. The platform's visual-style provider is installed in every
// case, so the look can change while the program runs (the desktop switching visual styles
// on or off swaps the painters of the bars, editors, grids and page controls).
enum class TAppLook {
  Setting,  // the user's setting ("\Software\Brelvox\Appearance", "VisualStyles"; missing: on)
  Classic,  // visual styles off for this run (--classic), the setting left as it is
  Themed,   // visual styles on for this run, the setting left as it is
};

class TBrelvoxApplication {
public:
  // Starts the units; the screen must exist. With AShowOnScreen every question and message is
  // a dialog on the screen from the start on, those of the main window's creation included
  // (before the message loop runs, they would otherwise only reach standard error); the
  // program does so whenever it has a display.
  // ALook: the look of this run (the setting, or one look whatever the setting says).
  explicit TBrelvoxApplication(bool AShowOnScreen = false, TAppLook ALook = TAppLook::Setting);
  // Frees the main form if it is still there (without its closing questions), ends the
  // units, uninstalls the visual-style provider, puts visual styles back as they were before
  // and removes the close handler.
  ~TBrelvoxApplication();
  TBrelvoxApplication(const TBrelvoxApplication&) = delete;
  TBrelvoxApplication& operator=(const TBrelvoxApplication&) = delete;

  // Creates and shows the main form (FormCreate runs: settings, tags, buttons).
  TMainForm* CreateMainForm();
  TMainForm* MainForm() const;
  // Handles every waiting message and paints the screen.
  void PaintFirstFrame();
  // The message loop, until the main form closes.
  void Run();

  // The desktop asked to close: the main form gets WM_CLOSE (its questions, the settings),
  // unless it is disabled (a modal loop or the build runs) or a close is already waiting.
  static void DesktopCloseRequested();

private:
  std::unique_ptr<TFormResponder> FOnScreen;
  std::unique_ptr<TModalResponderScope> FOnScreenScope;
  bool FVisualStylesBefore = true;
};
