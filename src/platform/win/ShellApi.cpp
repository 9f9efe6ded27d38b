#include "platform/win/ShellApi.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Processes.h"
#include "platform/rtl/SysUtils.h"

namespace {

bool DesktopShellLauncher(const TShellExecuteRequest& Request) {
  try {
    ShellOpen(Request.File);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

TShellLauncher& CurrentShellLauncher() {
  static TShellLauncher launcher = DesktopShellLauncher;
  return launcher;
}

HINSTANCE ShellResult(intptr_t Code) { return reinterpret_cast<HINSTANCE>(Code); }

}  // namespace

TShellLauncher SetShellLauncher(TShellLauncher Launcher) {
  TShellLauncher previous = std::move(CurrentShellLauncher());
  CurrentShellLauncher() = Launcher ? std::move(Launcher) : TShellLauncher(DesktopShellLauncher);
  return previous;
}

HINSTANCE ShellExecute(HWND Window, const char* Operation, const char* File, const char* Parameters,
                       const char* Directory, int ShowCommand) {
  TShellExecuteRequest request;
  request.Window = Window;
  request.Operation = Operation ? Operation : "";
  request.File = File ? File : "";
  request.Parameters = Parameters ? Parameters : "";
  request.Directory = Directory ? Directory : "";
  request.ShowCommand = ShowCommand;
  if (!request.Operation.empty() && !SameText(request.Operation, "open")) return ShellResult(SE_ERR_NOASSOC);
  if (!request.Parameters.empty()) return ShellResult(SE_ERR_NOASSOC);
  if (request.File.empty()) return ShellResult(SE_ERR_FNF);
  const TShellLauncher launcher = CurrentShellLauncher();
  return ShellResult(launcher(request) ? 42 : SE_ERR_NOASSOC);
}
