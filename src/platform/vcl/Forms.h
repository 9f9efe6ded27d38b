#pragma once
// The application object: title, termination, message processing and the active window.
// The window system plugs its message pump and its notion of the active form in through
// hooks, so code that only needs to keep the program responsive (a waiting process launch,
// a long build) can run with or without a screen.

#include <cstdint>
#include <functional>
#include <string>

class TApplication {
public:
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Title) { FTitle = Title; }

  // True once the program has started to end; long waits give up when they see it.
  bool Terminated() const { return FTerminated; }
  void Terminate() { FTerminated = true; }

  // Dispatches every pending window message (nothing without a window system).
  void ProcessMessages();
  // Handle of the active form's window, 0 when no form is active.
  uintptr_t ActiveWindow() const;

  // Hooks for the window system.
  std::function<void()> OnProcessMessages;
  std::function<uintptr_t()> OnActiveWindow;

private:
  std::string FTitle = "Brelvox";
  bool FTerminated = false;
};

TApplication& Application();
