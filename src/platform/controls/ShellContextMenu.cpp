// The context menu of file-system items: open, a new folder inside a folder, and moving to the
// desktop's trash (the freedesktop.org layout: the item goes to "files", a ".trashinfo" with
// its original path and the deletion time to "info").

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "platform/controls/NativeMenus.h"
#include "platform/controls/ShellInternal.h"
#include "platform/win/ShellApi.h"

namespace bx_controls::shell {
namespace {

enum TContextCommand : UINT { ccOpen, ccNewFolder, ccTrash, ccCount };

const char* const kContextVerbs[ccCount] = {"open", "newfolder", "delete"};

bool ContextIsDir(const std::string& Path) {
  struct stat St;
  return ::stat(Path.c_str(), &St) == 0 && S_ISDIR(St.st_mode);
}

bool ContextExists(const std::string& Path) {
  struct stat St;
  return ::lstat(Path.c_str(), &St) == 0;
}

std::string ContextBaseName(const std::string& Path) {
  const size_t Slash = Path.find_last_of('/');
  return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

// The trash holds the item's path percent-encoded (all but unreserved characters and "/").
std::string TrashEscape(const std::string& Path) {
  static const char* const Hex = "0123456789ABCDEF";
  std::string Out;
  for (unsigned char C : Path) {
    if ((C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '/' || C == '-' ||
        C == '_' || C == '.' || C == '~') {
      Out += char(C);
    } else {
      Out += '%';
      Out += Hex[C >> 4];
      Out += Hex[C & 15];
    }
  }
  return Out;
}

// Whether the item may go to the trash: on the trash's file system, and not the trash itself
// or a folder holding it.
bool CanTrash(const std::string& Path) {
  const std::string Trash = ShellTrashDir();
  if (Trash.empty() || Path.empty() || Path == "/") return false;
  if (Trash == Path || Trash.compare(0, Path.size() + 1, Path + "/") == 0) return false;
  struct stat Item, Home;
  if (::lstat(Path.c_str(), &Item) != 0) return false;
  // The trash may not exist yet: its nearest existing folder decides.
  std::string Probe = Trash;
  while (!Probe.empty() && ::stat(Probe.c_str(), &Home) != 0) {
    const size_t Slash = Probe.find_last_of('/');
    Probe = Slash == std::string::npos || Slash == 0 ? std::string("/") : Probe.substr(0, Slash);
    if (Probe == "/") {
      if (::stat("/", &Home) != 0) return false;
      break;
    }
  }
  return Item.st_dev == Home.st_dev;
}

bool MakeFolders(const std::string& Path) {
  if (ContextIsDir(Path)) return true;
  const size_t Slash = Path.find_last_of('/');
  if (Slash != std::string::npos && Slash > 0 && !MakeFolders(Path.substr(0, Slash))) return false;
  return ::mkdir(Path.c_str(), 0700) == 0 || errno == EEXIST;
}

HRESULT MoveToTrash(const std::string& Path) {
  if (!CanTrash(Path)) return E_ACCESSDENIED;
  const std::string Trash = ShellTrashDir();
  const std::string Files = JoinPath(Trash, "files"), Info = JoinPath(Trash, "info");
  if (!MakeFolders(Files) || !MakeFolders(Info)) return E_FAIL;
  const std::string Name = ContextBaseName(Path);
  char Stamp[32];
  const std::time_t Now = std::time(nullptr);
  std::tm Local{};
  localtime_r(&Now, &Local);
  std::strftime(Stamp, sizeof Stamp, "%Y-%m-%dT%H:%M:%S", &Local);
  const std::string Text = "[Trash Info]\nPath=" + TrashEscape(Path) + "\nDeletionDate=" + Stamp + "\n";
  // The info file is made first and exclusively: it reserves the name in "files".
  for (int N = 1; N < 10000; ++N) {
    const std::string Entry = N == 1 ? Name : Name + "." + std::to_string(N);
    const std::string InfoFile = JoinPath(Info, Entry + ".trashinfo");
    const int Fd = ::open(InfoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (Fd < 0) {
      if (errno == EEXIST) continue;
      return E_FAIL;
    }
    const bool Written = ::write(Fd, Text.data(), Text.size()) == ssize_t(Text.size());
    ::close(Fd);
    const std::string Target = JoinPath(Files, Entry);
    if (!Written || ContextExists(Target) || ::rename(Path.c_str(), Target.c_str()) != 0) {
      ::unlink(InfoFile.c_str());
      if (Written && ContextExists(Target)) continue;
      return E_FAIL;
    }
    return S_OK;
  }
  return E_FAIL;
}

HRESULT NewFolderIn(const std::string& Folder) {
  if (!ContextIsDir(Folder)) return E_INVALIDARG;
  for (int N = 1; N < 10000; ++N) {
    const std::string Name = N == 1 ? std::string("New Folder") : "New Folder (" + std::to_string(N) + ")";
    if (::mkdir(JoinPath(Folder, Name).c_str(), 0777) == 0) return S_OK;
    if (errno != EEXIST) return E_FAIL;
  }
  return E_FAIL;
}

class TShellContextMenu final : public TInterfacedObject<IContextMenu> {
public:
  explicit TShellContextMenu(std::vector<std::string> Paths) : FPaths(std::move(Paths)) {}

  HRESULT QueryInterface(const IID& Iid, void** Object) override {
    if (!Object) return E_POINTER;
    if (Iid == IID_IUnknown || Iid == IID_IContextMenu) {
      *Object = static_cast<IContextMenu*>(this);
      AddRef();
      return S_OK;
    }
    *Object = nullptr;
    return E_NOINTERFACE;
  }

  HRESULT QueryContextMenu(HMENU Menu, UINT IndexMenu, UINT FirstCommand, UINT LastCommand, UINT) override {
    if (!IsMenu(Menu) || LastCommand < FirstCommand + ccCount - 1) return E_INVALIDARG;
    const bool OneFolder = FPaths.size() == 1 && ContextIsDir(FPaths[0]);
    bool Trashable = true;
    for (const std::string& P : FPaths) Trashable = Trashable && CanTrash(P);
    UINT At = IndexMenu;
    InsertMenuA(Menu, At++, MF_BYPOSITION | MF_STRING, FirstCommand + ccOpen, "Open");
    InsertMenuA(Menu, At++, MF_BYPOSITION | MF_STRING | (OneFolder ? 0 : MF_GRAYED), FirstCommand + ccNewFolder,
                "New Folder");
    InsertMenuA(Menu, At++, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    InsertMenuA(Menu, At++, MF_BYPOSITION | MF_STRING | (Trashable ? 0 : MF_GRAYED), FirstCommand + ccTrash,
                "Move to Trash");
    SetMenuDefaultItem(Menu, FirstCommand + ccOpen, FALSE);
    return HRESULT(ccCount);  // success, with the number of command ids used
  }

  HRESULT InvokeCommand(CMINVOKECOMMANDINFO* Info) override {
    if (!Info) return E_INVALIDARG;
    UINT Command = ccCount;
    const uintptr_t Verb = reinterpret_cast<uintptr_t>(Info->lpVerb);
    if (Verb < 0x10000) {
      Command = UINT(Verb);
    } else {
      for (UINT C = 0; C < ccCount; ++C)
        if (std::string(Info->lpVerb) == kContextVerbs[C]) Command = C;
    }
    switch (Command) {
      case ccOpen:
        for (const std::string& P : FPaths)
          if (ShellExecuteResult(ShellExecute(Info->hwnd, "open", P.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) <= 32)
            return E_FAIL;
        return S_OK;
      case ccNewFolder:
        return FPaths.size() == 1 ? NewFolderIn(FPaths[0]) : E_INVALIDARG;
      case ccTrash:
        for (const std::string& P : FPaths)
          if (HRESULT R = MoveToTrash(P); FAILED(R)) return R;
        return S_OK;
      default:
        return E_INVALIDARG;
    }
  }

  HRESULT GetCommandString(UINT_PTR Command, UINT Type, UINT*, char* Name, UINT MaxCount) override {
    if (Command >= ccCount || Type != GCS_VERBA || !Name || MaxCount == 0) return E_INVALIDARG;
    std::snprintf(Name, MaxCount, "%s", kContextVerbs[Command]);
    return S_OK;
  }

private:
  std::vector<std::string> FPaths;
};

}  // namespace

HRESULT CreateShellContextMenu(const std::vector<std::string>& Paths, void** Out) {
  if (!Out) return E_POINTER;
  *Out = nullptr;
  if (Paths.empty()) return E_INVALIDARG;
  auto* Menu = new TShellContextMenu(Paths);
  Menu->AddRef();
  *Out = static_cast<IContextMenu*>(Menu);
  return S_OK;
}

}  // namespace bx_controls::shell
