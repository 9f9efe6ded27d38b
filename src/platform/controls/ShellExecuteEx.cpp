// Opening a shell item: its path goes to ShellExecute, never through a command interpreter.

#include "platform/controls/ShellInternal.h"
#include "platform/win/ShellApi.h"

BOOL ShellExecuteExA(SHELLEXECUTEINFOA* Info) {
  if (!Info) return FALSE;
  std::string File;
  if ((Info->fMask & SEE_MASK_IDLIST) && Info->lpIDList) {
    bx_controls::shell::TLocation Where = bx_controls::shell::Locate(static_cast<LPCITEMIDLIST>(Info->lpIDList));
    const bool HasPath = Where.Kind == bx_controls::shell::TLocation::lkPath ||
                         (Where.Kind == bx_controls::shell::TLocation::lkDesktop && !Where.Path.empty());
    if (!HasPath) {
      Info->hInstApp = reinterpret_cast<HINSTANCE>(intptr_t(SE_ERR_NOASSOC));
      return FALSE;
    }
    File = Where.Path;
  } else if (Info->lpFile) {
    File = Info->lpFile;
  }
  Info->hInstApp = ShellExecute(Info->hwnd, Info->lpVerb, File.c_str(), Info->lpParameters, Info->lpDirectory, Info->nShow);
  return ShellExecuteResult(Info->hInstApp) > 32 ? TRUE : FALSE;
}
