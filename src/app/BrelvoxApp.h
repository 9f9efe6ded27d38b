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

class TBrelvoxApplication {
public:
  // Starts the units; the screen must exist. With AShowOnScreen every question and message is
  // a dialog on the screen from the start on, those of the main window's creation included
  // (before the message loop runs, they would otherwise only reach standard error); the
  // program does so whenever it has a display.
  explicit TBrelvoxApplication(bool AShowOnScreen = false);
  // Frees the main form if it is still there (without its closing questions), ends the
  // units and removes the close handler.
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
};
