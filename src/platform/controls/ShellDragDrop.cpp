// Shell items in drag and drop: the data object of dragged items (their absolute lists) and the
// drop target of a file-system folder, which moves items on the same file system and copies
// them across (Ctrl copies, Ctrl+Shift links), never overwrites, and refuses a folder dropped
// into itself.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/controls/ShellInternal.h"
#include "platform/win/Messages.h"

namespace bx_controls::shell {
namespace {

namespace fs = std::filesystem;

// The lists as bytes: each list's size (4 bytes, little end first) and its bytes.
std::string PackLists(const std::vector<std::vector<uint8_t>>& Lists) {
  std::string Out;
  for (const auto& L : Lists) {
    const uint32_t N = uint32_t(L.size());
    for (int I = 0; I < 4; ++I) Out += char((N >> (8 * I)) & 0xFF);
    Out.append(reinterpret_cast<const char*>(L.data()), L.size());
  }
  return Out;
}

std::vector<uint8_t> ListBytes(LPCITEMIDLIST List) {
  std::vector<TItemBytes> Items = SplitList(List);
  std::vector<uint8_t> Out;
  for (const TItemBytes& I : Items) Out.insert(Out.end(), I.begin(), I.end());
  Out.push_back(0);
  Out.push_back(0);
  return Out;
}

class TShellDataObject final : public TInterfacedObject<IDataObject> {
public:
  explicit TShellDataObject(std::string Bytes) : FBytes(std::move(Bytes)) {}
  HRESULT QueryInterface(const IID& Iid, void** Object) override {
    if (!Object) return E_POINTER;
    *Object = nullptr;
    if (Iid != IID_IUnknown && Iid != IID_IDataObject) return E_NOINTERFACE;
    *Object = static_cast<IDataObject*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT GetData(const std::string& Format, std::string& Bytes) override {
    if (Format != CFSTR_SHELLIDLIST) return DV_E_FORMATETC;
    Bytes = FBytes;
    return S_OK;
  }
  HRESULT QueryGetData(const std::string& Format) override {
    return Format == CFSTR_SHELLIDLIST ? S_OK : DV_E_FORMATETC;
  }

private:
  std::string FBytes;
};

bool SameFileSystem(const std::string& A, const std::string& B) {
  struct stat Sa, Sb;
  return ::lstat(A.c_str(), &Sa) == 0 && ::stat(B.c_str(), &Sb) == 0 && Sa.st_dev == Sb.st_dev;
}

// The file-system paths of the dragged items; empty when any is not a file-system item.
std::vector<std::string> DraggedPaths(IDataObject* Data) {
  std::vector<std::string> Paths;
  if (!Data) return Paths;
  for (LPITEMIDLIST L : ShellDataObjectLists(Data)) {
    TLocation Where = Locate(L);
    CoTaskMemFree(L);
    if (Where.Kind != TLocation::lkPath) Paths.clear();
    if (Where.Kind != TLocation::lkPath) return Paths;
    Paths.push_back(Where.Path);
  }
  return Paths;
}

// Whether the folder Path is Folder itself or one of the folders Folder lies in, however either
// is reached: along Folder's real path (links resolved), each folder is compared with Path by
// device and inode, so a link or a bind of the same folder is found too. An entry that is no
// folder (a link to a folder included: copying or moving it moves the link) holds nothing.
bool IsSameOrBelow(const std::string& Path, const std::string& Folder) {
  struct stat Item;
  if (::lstat(Path.c_str(), &Item) != 0) return false;
  if (!S_ISDIR(Item.st_mode)) return false;
  char* Real = ::realpath(Folder.c_str(), nullptr);
  if (!Real) return true;  // a target that cannot be placed takes nothing
  std::string At = Real;
  std::free(Real);
  for (;;) {
    struct stat St;
    if (::stat(At.c_str(), &St) == 0 && St.st_dev == Item.st_dev && St.st_ino == Item.st_ino) return true;
    if (At == "/" || At.empty()) return false;
    const size_t Slash = At.find_last_of('/');
    At = Slash == 0 ? std::string("/") : At.substr(0, Slash);
  }
}

// Whether two paths name one folder, however each is reached.
bool SameFolder(const std::string& A, const std::string& B) {
  struct stat Sa, Sb;
  return ::stat(A.c_str(), &Sa) == 0 && ::stat(B.c_str(), &Sb) == 0 && Sa.st_dev == Sb.st_dev && Sa.st_ino == Sb.st_ino;
}

// Removes what a failed copy made, deepest entries first, with an explicit stack (the tree may be
// as deep as its source).
void RemoveMadeTree(const std::string& Top) {
  struct TPending {
    std::string Path;
    bool Listed;
  };
  std::vector<TPending> Stack{{Top, false}};
  while (!Stack.empty()) {
    TPending& P = Stack.back();
    struct stat St;
    if (::lstat(P.Path.c_str(), &St) != 0) {
      Stack.pop_back();
      continue;
    }
    if (!S_ISDIR(St.st_mode)) {
      ::unlink(P.Path.c_str());
      Stack.pop_back();
      continue;
    }
    if (P.Listed) {
      ::rmdir(P.Path.c_str());
      Stack.pop_back();
      continue;
    }
    P.Listed = true;
    const std::string Dir = P.Path;  // the stack may move while children are pushed
    if (DIR* D = ::opendir(Dir.c_str())) {
      while (dirent* E = ::readdir(D)) {
        const std::string N = E->d_name;
        if (N != "." && N != "..") Stack.push_back({JoinPath(Dir, N), false});
      }
      ::closedir(D);
    }
  }
}

bool CopyRegularFile(const std::string& From, const std::string& To, mode_t Mode) {
  const int In = ::open(From.c_str(), O_RDONLY | O_CLOEXEC);
  if (In < 0) return false;
  const int Out = ::open(To.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, Mode & 07777);
  if (Out < 0) {
    ::close(In);
    return false;
  }
  bool Ok = true;
  char Buffer[65536];
  for (;;) {
    const ssize_t N = ::read(In, Buffer, sizeof Buffer);
    if (N == 0) break;
    if (N < 0) {
      if (errno == EINTR) continue;
      Ok = false;
      break;
    }
    for (ssize_t Done = 0; Done < N;) {
      const ssize_t W = ::write(Out, Buffer + Done, size_t(N - Done));
      if (W < 0) {
        if (errno == EINTR) continue;
        Ok = false;
        break;
      }
      Done += W;
    }
    if (!Ok) break;
  }
  ::close(In);
  if (::close(Out) != 0) Ok = false;
  return Ok;
}

// Copies an entry (a folder with everything in it; links as links) to To, which does not exist.
// The walk keeps its folders on an explicit stack; a folder met a second time (a bind inside its
// own tree) fails the copy. A copy that fails midway removes what it made and reports false.
bool CopyTree(const std::string& From, const std::string& To) {
  struct TJob {
    std::string From, To;
  };
  std::vector<TJob> Stack{{From, To}};
  std::set<std::pair<dev_t, ino_t>> SeenFolders;
  bool Ok = true;
  while (Ok && !Stack.empty()) {
    const TJob Job = std::move(Stack.back());
    Stack.pop_back();
    struct stat St;
    if (::lstat(Job.From.c_str(), &St) != 0) {
      Ok = false;
    } else if (S_ISLNK(St.st_mode)) {
      std::vector<char> Target(size_t(St.st_size > 0 ? St.st_size : PATH_MAX) + 1);
      const ssize_t N = ::readlink(Job.From.c_str(), Target.data(), Target.size());
      Ok = N >= 0 && size_t(N) < Target.size() &&
           ::symlink(std::string(Target.data(), size_t(N)).c_str(), Job.To.c_str()) == 0;
    } else if (S_ISREG(St.st_mode)) {
      Ok = CopyRegularFile(Job.From, Job.To, St.st_mode);
    } else if (S_ISDIR(St.st_mode)) {
      if (!SeenFolders.insert({St.st_dev, St.st_ino}).second || ::mkdir(Job.To.c_str(), (St.st_mode & 07777) | S_IRWXU) != 0) {
        Ok = false;
      } else if (DIR* D = ::opendir(Job.From.c_str())) {
        while (dirent* E = ::readdir(D)) {
          const std::string N = E->d_name;
          if (N != "." && N != "..") Stack.push_back({JoinPath(Job.From, N), JoinPath(Job.To, N)});
        }
        ::closedir(D);
      } else {
        Ok = false;
      }
    } else {
      Ok = false;  // devices, pipes and sockets are not copied
    }
  }
  if (!Ok) RemoveMadeTree(To);
  return Ok;
}

class TFolderDropTarget final : public TInterfacedObject<IDropTarget> {
public:
  explicit TFolderDropTarget(std::string Folder) : FFolder(std::move(Folder)) {}
  HRESULT QueryInterface(const IID& Iid, void** Object) override {
    if (!Object) return E_POINTER;
    *Object = nullptr;
    if (Iid != IID_IUnknown && Iid != IID_IDropTarget) return E_NOINTERFACE;
    *Object = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT DragEnter(IDataObject* Data, DWORD Keys, POINTL, DWORD* Effect) override {
    if (!Effect) return E_INVALIDARG;
    FPaths = DraggedPaths(Data);
    *Effect = EffectFor(Keys, *Effect);
    return S_OK;
  }
  HRESULT DragOver(DWORD Keys, POINTL, DWORD* Effect) override {
    if (!Effect) return E_INVALIDARG;
    *Effect = EffectFor(Keys, *Effect);
    return S_OK;
  }
  HRESULT DragLeave() override {
    FPaths.clear();
    return S_OK;
  }
  HRESULT Drop(IDataObject* Data, DWORD Keys, POINTL, DWORD* Effect) override {
    if (!Effect) return E_INVALIDARG;
    FPaths = DraggedPaths(Data);
    const DWORD Chosen = EffectFor(Keys, *Effect);
    *Effect = DROPEFFECT_NONE;
    if (Chosen == DROPEFFECT_NONE) return S_OK;
    bool Any = false;
    for (const std::string& From : FPaths) {
      const size_t Slash = From.find_last_of('/');
      const std::string To = JoinPath(FFolder, From.substr(Slash + 1));
      std::error_code Ec;
      if (fs::symlink_status(To, Ec).type() != fs::file_type::not_found) continue;  // never overwrites
      Ec.clear();
      if (Chosen == DROPEFFECT_MOVE) fs::rename(From, To, Ec);
      else if (Chosen == DROPEFFECT_COPY) { if (!CopyTree(From, To)) Ec = std::make_error_code(std::errc::io_error); }
      else fs::create_symlink(From, To, Ec);
      Any = Any || !Ec;
    }
    FPaths.clear();
    if (Any) *Effect = Chosen;
    return S_OK;
  }

private:
  // Move on one file system, else copy; Ctrl copies, Ctrl+Shift links; within what the source
  // allows. Nothing for items that are no files, the folder itself or a folder above it.
  DWORD EffectFor(DWORD Keys, DWORD Allowed) const {
    if (FPaths.empty()) return DROPEFFECT_NONE;
    for (const std::string& P : FPaths) {
      if (IsSameOrBelow(P, FFolder)) return DROPEFFECT_NONE;
      const size_t Slash = P.find_last_of('/');
      if (SameFolder(Slash == 0 ? std::string("/") : P.substr(0, Slash), FFolder) && !(Keys & MK_CONTROL))
        return DROPEFFECT_NONE;  // moving an item where it is
    }
    DWORD Want;
    if ((Keys & MK_CONTROL) && (Keys & MK_SHIFT)) Want = DROPEFFECT_LINK;
    else if (Keys & MK_CONTROL) Want = DROPEFFECT_COPY;
    else Want = SameFileSystem(FPaths[0], FFolder) ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
    if (Allowed & Want) return Want;
    // The default falls back on what the source allows.
    if (!(Keys & MK_CONTROL)) {
      if (Allowed & DROPEFFECT_COPY) return DROPEFFECT_COPY;
      if (Allowed & DROPEFFECT_MOVE) return DROPEFFECT_MOVE;
    }
    return DROPEFFECT_NONE;
  }
  std::string FFolder;
  std::vector<std::string> FPaths;
};

}  // namespace

HRESULT CreateShellDataObject(const std::vector<LPCITEMIDLIST>& AbsoluteLists, void** Out) {
  if (!Out) return E_POINTER;
  *Out = nullptr;
  if (AbsoluteLists.empty()) return E_INVALIDARG;
  std::vector<std::vector<uint8_t>> Lists;
  for (LPCITEMIDLIST L : AbsoluteLists) Lists.push_back(ListBytes(L));
  auto* Data = new TShellDataObject(PackLists(Lists));
  Data->AddRef();
  *Out = static_cast<IDataObject*>(Data);
  return S_OK;
}

HRESULT CreateFolderDropTarget(const std::string& Folder, void** Out) {
  if (!Out) return E_POINTER;
  *Out = nullptr;
  auto* Target = new TFolderDropTarget(Folder);
  Target->AddRef();
  *Out = static_cast<IDropTarget*>(Target);
  return S_OK;
}

}  // namespace bx_controls::shell

std::vector<LPITEMIDLIST> ShellDataObjectLists(IDataObject* Data) {
  std::vector<LPITEMIDLIST> Out;
  std::string Bytes;
  if (!Data || FAILED(Data->GetData(CFSTR_SHELLIDLIST, Bytes))) return Out;
  size_t At = 0;
  while (At + 4 <= Bytes.size()) {
    uint32_t N = 0;
    for (int I = 0; I < 4; ++I) N |= uint32_t(uint8_t(Bytes[At + size_t(I)])) << (8 * I);
    At += 4;
    if (N < 2 || At + N > Bytes.size()) break;
    // A copy from the task allocator, checked item by item.
    std::vector<bx_controls::shell::TItemBytes> Items;
    size_t P = At;
    bool Whole = false;
    while (P + 2 <= At + N) {
      const uint16_t Cb = uint16_t(uint8_t(Bytes[P]) | (uint8_t(Bytes[P + 1]) << 8));
      if (Cb == 0) {
        Whole = true;
        break;
      }
      if (Cb < 3 || P + Cb > At + N) break;
      Items.emplace_back(Bytes.begin() + long(P), Bytes.begin() + long(P + Cb));
      P += Cb;
    }
    At += N;
    if (!Whole) break;
    Out.push_back(bx_controls::shell::BuildList(Items));
  }
  return Out;
}
