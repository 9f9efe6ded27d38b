#pragma once
// The shell's "open this" call. Documents, folders and URLs open in the desktop's associated
// program through the run-time's ShellOpen (xdg-open with the target as its one argument, never
// through a command interpreter). The launcher can be replaced: tests record the requests.

#include <functional>
#include <string>

#include "platform/win/Windows.h"

// Classic error results (a result above 32 means success).
constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_NOASSOC = 31;

struct TShellExecuteRequest {
  HWND Window = nullptr;
  std::string Operation;   // "open" (any case) or empty for the default operation
  std::string File;
  std::string Parameters;
  std::string Directory;
  int ShowCommand = SW_SHOWNORMAL;
};

// Opens File; answers true when it was handed to the desktop.
using TShellLauncher = std::function<bool(const TShellExecuteRequest& Request)>;

// Installs a launcher (an empty one puts the desktop's back); answers the previous one.
TShellLauncher SetShellLauncher(TShellLauncher Launcher);

// Opens a document, folder or URL. Only the "open" operation exists, and programs are not
// started with parameters here: anything else answers SE_ERR_NOASSOC; an empty file answers
// SE_ERR_FNF; a launcher that fails answers SE_ERR_NOASSOC. Success answers 42.
HINSTANCE ShellExecute(HWND Window, const char* Operation, const char* File, const char* Parameters,
                       const char* Directory, int ShowCommand);
// The result as a number (the classic way to test it: above 32 is success).
inline intptr_t ShellExecuteResult(HINSTANCE Result) { return reinterpret_cast<intptr_t>(Result); }
