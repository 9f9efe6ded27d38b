// Change notices: one reader thread watches the registered folders with inotify (and the mount
// table for Computer) and posts each change to the registered window as a notice handle, which
// the window locks to read the pair of lists and unlocks to free it.

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "platform/controls/ShellInternal.h"

namespace bx_controls::shell {
namespace {

struct TRegistration {
  ULONG Id = 0;
  HWND Window = nullptr;
  UINT Message = 0;
  LONG Events = 0;
  std::vector<TItemBytes> Watched;  // the watched list's items
  TLocation Where;
  bool Recursive = false;
  std::set<std::string> Paths;  // folders it watches
};

struct TNotice {
  ULONG Registration = 0;
  LPITEMIDLIST Pidls[2] = {nullptr, nullptr};
  LONG Event = 0;
};

class TNotifier {
public:
  TNotifier() {
    FInotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    FWake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    FMounts = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    FThread = std::thread([this] { Run(); });
    SetEnumeratedFolderListener([this](const std::string& Path) { FolderEnumerated(Path); });
  }

  ULONG Register(HWND Window, LONG Events, UINT Message, const SHChangeNotifyEntry& Entry) {
    std::lock_guard<std::mutex> Guard(FLock);
    auto R = std::make_unique<TRegistration>();
    R->Id = ++FNextId;
    R->Window = Window;
    R->Message = Message;
    R->Events = Events;
    R->Watched = SplitList(Entry.pidl);
    R->Where = LocateItems(R->Watched);
    R->Recursive = Entry.fRecursive;
    if (R->Where.Kind == TLocation::lkInvalid) return 0;
    std::string Base = R->Where.Path;
    if (!Base.empty()) {
      AddWatch(*R, Base);
      if (R->Recursive)
        for (const std::string& Below : EnumeratedFoldersBelow(Base)) AddWatch(*R, Below);
    }
    ULONG Id = R->Id;
    FRegs[Id] = std::move(R);
    return Id;
  }

  bool Deregister(ULONG Id) {
    std::lock_guard<std::mutex> Guard(FLock);
    auto It = FRegs.find(Id);
    if (It == FRegs.end()) return false;
    for (const std::string& P : It->second->Paths) DropWatch(P);
    FRegs.erase(It);
    // Notices still queued for it are dropped: their handles find nothing.
    for (auto N = FNotices.begin(); N != FNotices.end();) {
      if (N->second.Registration == Id) {
        FreeNotice(N->second);
        N = FNotices.erase(N);
      } else {
        ++N;
      }
    }
    return true;
  }

  HANDLE Lock(HANDLE Notice, LPITEMIDLIST** Pidls, LONG* Event) {
    std::lock_guard<std::mutex> Guard(FLock);
    auto It = FNotices.find(uintptr_t(Notice));
    if (It == FNotices.end()) return nullptr;
    if (Pidls) *Pidls = It->second.Pidls;
    if (Event) *Event = It->second.Event;
    return Notice;
  }

  bool Unlock(HANDLE Lock) {
    std::lock_guard<std::mutex> Guard(FLock);
    auto It = FNotices.find(uintptr_t(Lock));
    if (It == FNotices.end()) return false;
    FreeNotice(It->second);
    FNotices.erase(It);
    return true;
  }

  int Pending() {
    std::lock_guard<std::mutex> Guard(FLock);
    return int(FNotices.size());
  }

private:
  void AddWatch(TRegistration& R, const std::string& Path) {
    if (!R.Paths.insert(Path).second) return;
    auto& W = FWatches[Path];
    if (W.Count++ == 0) {
      W.Wd = inotify_add_watch(FInotify, Path.c_str(),
                               IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_CLOSE_WRITE |
                                   IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
      if (W.Wd >= 0) FPathOf[W.Wd] = Path;
    }
  }

  void DropWatch(const std::string& Path) {
    auto It = FWatches.find(Path);
    if (It == FWatches.end()) return;
    if (--It->second.Count == 0) {
      if (It->second.Wd >= 0) {
        inotify_rm_watch(FInotify, It->second.Wd);
        FPathOf.erase(It->second.Wd);
      }
      FWatches.erase(It);
    }
  }

  void FolderEnumerated(const std::string& Path) {
    std::lock_guard<std::mutex> Guard(FLock);
    for (auto& [Id, R] : FRegs) {
      const std::string& Base = R->Where.Path;
      if (R->Recursive && !Base.empty() && Path.size() > Base.size() &&
          Path.compare(0, Base.size(), Base) == 0 && (Base == "/" || Path[Base.size()] == '/'))
        AddWatch(*R, Path);
    }
  }

  static void FreeNotice(TNotice& N) {
    CoTaskMemFree(N.Pidls[0]);
    CoTaskMemFree(N.Pidls[1]);
  }

  // The list of a path seen from a registration (its watched list and the names below it).
  static LPITEMIDLIST ListFor(const TRegistration& R, const std::string& Path) {
    std::vector<TItemBytes> Items = R.Watched;
    const std::string& Base = R.Where.Path;
    if (Path.size() > Base.size()) {
      std::string Rest = Path.substr(Base == "/" ? 1 : Base.size() + 1);
      size_t S = 0;
      while (S <= Rest.size()) {
        size_t E = Rest.find('/', S);
        if (E == std::string::npos) E = Rest.size();
        Items.push_back(MakeItem(kEntry, Rest.substr(S, E - S)));
        S = E + 1;
      }
    }
    return BuildList(Items);
  }

  // Under the lock: posts Event about Path (and NewPath) to every registration watching Folder.
  void Post(const std::string& Folder, LONG Event, const std::string& Path, const std::string& NewPath) {
    for (auto& [Id, R] : FRegs) {
      if (!R->Paths.count(Folder) || !(R->Events & Event)) continue;
      TNotice N;
      N.Registration = Id;
      N.Event = Event;
      N.Pidls[0] = ListFor(*R, Path);
      if (!NewPath.empty()) N.Pidls[1] = ListFor(*R, NewPath);
      uintptr_t Handle = ++FNextNotice;
      FNotices[Handle] = N;
      if (!PostMessage(R->Window, R->Message, WPARAM(Handle), LPARAM(Event))) {
        FreeNotice(FNotices[Handle]);
        FNotices.erase(Handle);
      }
    }
  }

  void PostToAll(LONG Event, bool ComputerOnly) {
    for (auto& [Id, R] : FRegs) {
      if (ComputerOnly && R->Where.Kind != TLocation::lkComputer) continue;
      if (!(R->Events & Event)) continue;
      TNotice N;
      N.Registration = Id;
      N.Event = Event;
      N.Pidls[0] = BuildList(R->Watched);
      uintptr_t Handle = ++FNextNotice;
      FNotices[Handle] = N;
      if (!PostMessage(R->Window, R->Message, WPARAM(Handle), LPARAM(Event))) {
        FreeNotice(FNotices[Handle]);
        FNotices.erase(Handle);
      }
    }
  }

  void Run() {
    alignas(inotify_event) char Buffer[16384];
    for (;;) {
      pollfd Fds[3] = {{FInotify, POLLIN, 0}, {FWake, POLLIN, 0}, {FMounts, POLLPRI, 0}};
      if (poll(Fds, FMounts >= 0 ? 3 : 2, -1) < 0) continue;
      if (Fds[1].revents) return;
      std::lock_guard<std::mutex> Guard(FLock);
      if (FMounts >= 0 && (Fds[2].revents & (POLLPRI | POLLERR))) {
        lseek(FMounts, 0, SEEK_SET);
        char Scratch[4096];
        while (read(FMounts, Scratch, sizeof Scratch) > 0) {
        }
        PostToAll(SHCNE_UPDATEDIR, true);
      }
      if (!(Fds[0].revents & POLLIN)) continue;
      ssize_t Len = read(FInotify, Buffer, sizeof Buffer);
      if (Len <= 0) continue;
      // Moves pair by cookie within one read; a move half left over is a create or a delete.
      std::map<uint32_t, std::pair<std::string, std::pair<std::string, bool>>> MovedFrom;
      for (char* P = Buffer; P < Buffer + Len;) {
        auto* E = reinterpret_cast<inotify_event*>(P);
        P += sizeof(inotify_event) + E->len;
        if (E->mask & IN_Q_OVERFLOW) {
          PostToAll(SHCNE_UPDATEDIR, false);
          continue;
        }
        auto Folder = FPathOf.find(E->wd);
        if (Folder == FPathOf.end()) continue;
        std::string Dir = Folder->second;
        if (E->mask & IN_IGNORED) {
          FPathOf.erase(Folder);
          if (auto W = FWatches.find(Dir); W != FWatches.end()) W->second.Wd = -1;
          continue;
        }
        if (E->mask & (IN_UNMOUNT | IN_DELETE_SELF | IN_MOVE_SELF)) {
          Post(Dir, SHCNE_UPDATEDIR, Dir, "");
          continue;
        }
        std::string Name = E->len ? std::string(E->name) : std::string();
        if (Name.empty()) continue;
        std::string Path = JoinPath(Dir, Name);
        bool IsDirEvent = E->mask & IN_ISDIR;
        if (E->mask & IN_CREATE) Post(Dir, IsDirEvent ? SHCNE_MKDIR : SHCNE_CREATE, Path, "");
        if (E->mask & IN_DELETE) Post(Dir, IsDirEvent ? SHCNE_RMDIR : SHCNE_DELETE, Path, "");
        if (E->mask & IN_ATTRIB) Post(Dir, SHCNE_ATTRIBUTES, Path, "");
        if (E->mask & IN_CLOSE_WRITE) Post(Dir, SHCNE_UPDATEITEM, Path, "");
        if (E->mask & IN_MOVED_FROM) MovedFrom[E->cookie] = {Dir, {Path, IsDirEvent}};
        if (E->mask & IN_MOVED_TO) {
          auto From = MovedFrom.find(E->cookie);
          if (From != MovedFrom.end()) {
            Post(From->second.first, IsDirEvent ? SHCNE_RENAMEFOLDER : SHCNE_RENAMEITEM, From->second.second.first, Path);
            MovedFrom.erase(From);
          } else {
            Post(Dir, IsDirEvent ? SHCNE_MKDIR : SHCNE_CREATE, Path, "");
          }
        }
      }
      for (auto& [Cookie, From] : MovedFrom)
        Post(From.first, From.second.second ? SHCNE_RMDIR : SHCNE_DELETE, From.second.first, "");
    }
  }

  struct TWatch {
    int Wd = -1;
    int Count = 0;
  };

  std::mutex FLock;
  int FInotify = -1, FWake = -1, FMounts = -1;
  std::thread FThread;
  ULONG FNextId = 0;
  uintptr_t FNextNotice = 0;
  std::map<ULONG, std::unique_ptr<TRegistration>> FRegs;
  std::map<std::string, TWatch> FWatches;
  std::map<int, std::string> FPathOf;
  std::map<uintptr_t, TNotice> FNotices;
};

// The notifier lives as long as the process (its thread waits in poll).
TNotifier& Notifier() {
  static auto* N = new TNotifier;
  return *N;
}

}  // namespace
}  // namespace bx_controls::shell

using namespace bx_controls::shell;

ULONG SHChangeNotifyRegister(HWND Window, int, LONG Events, UINT Message, int Count,
                             const SHChangeNotifyEntry* Entries) {
  if (!Window || Count != 1 || !Entries) return 0;
  return Notifier().Register(Window, Events, Message, Entries[0]);
}

BOOL SHChangeNotifyDeregister(ULONG Id) { return Id && Notifier().Deregister(Id) ? TRUE : FALSE; }

HANDLE SHChangeNotification_Lock(HANDLE Notice, DWORD, LPITEMIDLIST** Pidls, LONG* Event) {
  return Notifier().Lock(Notice, Pidls, Event);
}

BOOL SHChangeNotification_Unlock(HANDLE Lock) { return Notifier().Unlock(Lock) ? TRUE : FALSE; }

int ShellPendingNotices() { return Notifier().Pending(); }
