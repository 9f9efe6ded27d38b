// The namespace: the task allocator, item ID lists, the desktop, Computer and file-system
// folders with their enumerators, parsing, special folders and paths.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>

#include "platform/controls/ShellInternal.h"
#include "platform/rtl/SysUtils.h"

namespace bx_controls::shell {
namespace {

// ---- Task allocator -------------------------------------------------------------------------------
std::atomic<long> TaskBlocks{0};

struct alignas(16) TBlockHeader {
  size_t Size;
};

class TTaskMalloc final : public IMalloc {
public:
  HRESULT QueryInterface(const IID& Iid, void** Object) override {
    if (!Object) return E_POINTER;
    if (Iid == IID_IUnknown) { *Object = static_cast<IUnknown*>(this); return S_OK; }
    *Object = nullptr;
    return E_NOINTERFACE;
  }
  // The allocator lives as long as the process.
  uint32_t AddRef() override { return 2; }
  uint32_t Release() override { return 1; }
  void* Alloc(size_t Size) override {
    auto* H = static_cast<TBlockHeader*>(std::malloc(sizeof(TBlockHeader) + Size));
    if (!H) return nullptr;
    H->Size = Size;
    ++TaskBlocks;
    return H + 1;
  }
  void* Realloc(void* Block, size_t Size) override {
    if (!Block) return Alloc(Size);
    auto* H = static_cast<TBlockHeader*>(Block) - 1;
    auto* N = static_cast<TBlockHeader*>(std::realloc(H, sizeof(TBlockHeader) + Size));
    if (!N) return nullptr;
    N->Size = Size;
    return N + 1;
  }
  void Free(void* Block) override {
    if (!Block) return;
    --TaskBlocks;
    std::free(static_cast<TBlockHeader*>(Block) - 1);
  }
  size_t GetSize(void* Block) override { return Block ? (static_cast<TBlockHeader*>(Block) - 1)->Size : 0; }
};

TTaskMalloc TaskMalloc;

// ---- The environment ------------------------------------------------------------------------------
std::mutex EnvLock;
std::shared_ptr<const TShellEnvironment>& CurrentEnv() {
  static auto* E = new std::shared_ptr<const TShellEnvironment>;
  return *E;
}

std::shared_ptr<const TShellEnvironment> Env() {
  std::lock_guard<std::mutex> Guard(EnvLock);
  if (!CurrentEnv()) CurrentEnv() = std::make_shared<TShellEnvironment>(ShellDefaultEnvironment());
  return CurrentEnv();
}

std::string ReadWholeFile(const std::string& Name) {
  std::ifstream In(Name, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

bool IsDir(const std::string& Path) {
  struct stat St;
  return stat(Path.c_str(), &St) == 0 && S_ISDIR(St.st_mode);
}

bool Exists(const std::string& Path) {
  struct stat St;
  return lstat(Path.c_str(), &St) == 0;
}

std::string BaseName(const std::string& Path) {
  if (Path == "/") return "/";
  auto P = Path.find_last_of('/');
  return P == std::string::npos ? Path : Path.substr(P + 1);
}

std::string ParentOf(const std::string& Path) {
  auto P = Path.find_last_of('/');
  if (P == std::string::npos) return "";
  return P == 0 ? "/" : Path.substr(0, P);
}

// ---- Enumerated folders ---------------------------------------------------------------------------
std::mutex EnumeratedLock;
std::set<std::string>& EnumeratedSet() {
  static auto* S = new std::set<std::string>;
  return *S;
}
std::function<void(const std::string&)>& EnumeratedListener() {
  static auto* L = new std::function<void(const std::string&)>;
  return *L;
}

// ---- Names ----------------------------------------------------------------------------------------
std::string FoldCase(const std::string& S) {
  std::string R = S;
  for (char& C : R)
    if (C >= 'A' && C <= 'Z') C = char(C - 'A' + 'a');
  return R;
}

std::string ItemData(const TItemBytes& Item) {
  size_t Skip = Item.size() > 2 && Item[2] == kMount ? 4 : 3;
  return Item.size() > Skip ? std::string(Item.begin() + long(Skip), Item.end()) : std::string();
}

std::string MountLabel(const std::string& Path) {
  if (Path == "/") return "File System";
  for (const TShellMount& M : Env()->Mounts)
    if (M.Path == Path && !M.Label.empty()) return M.Label;
  return BaseName(Path);
}

std::string ShownName(const TItemBytes& Item) {
  switch (Item.size() > 2 ? Item[2] : 0) {
    case kComputer: return "Computer";
    case kHome: return "Home";
    case kMount: return MountLabel(ItemData(Item));
    default: return ItemData(Item);
  }
}

char16_t* OleDup(const std::string& Text) {
  std::u16string W = Utf8ToOle(Text);
  auto* P = static_cast<char16_t*>(TaskMalloc.Alloc((W.size() + 1) * sizeof(char16_t)));
  std::copy(W.begin(), W.end(), P);
  P[W.size()] = 0;
  return P;
}

HRESULT SetStrRet(STRRET* Out, const std::string& Text) {
  if (!Out) return E_POINTER;
  Out->uType = STRRET_WSTR;
  Out->pOleStr = OleDup(Text);
  return S_OK;
}

// ---- Attributes -----------------------------------------------------------------------------------
bool HasSubfolder(const std::string& Path) {
  DIR* D = opendir(Path.c_str());
  if (!D) return false;
  bool Found = false;
  while (dirent* E = readdir(D)) {
    std::string N = E->d_name;
    if (N == "." || N == "..") continue;
    if (E->d_type == DT_DIR || ((E->d_type == DT_LNK || E->d_type == DT_UNKNOWN) && IsDir(JoinPath(Path, N)))) {
      Found = true;
      break;
    }
  }
  closedir(D);
  return Found;
}

// Every attribute of an item; HASSUBFOLDER only when asked (it reads the folder).
bool AttributesOf(const TLocation& L, bool WithSubfolders, ULONG& Attrs) {
  Attrs = 0;
  switch (L.Kind) {
    case TLocation::lkDesktop:
      Attrs = SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER;
      return true;
    case TLocation::lkComputer:
      Attrs = SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER;
      return true;
    case TLocation::lkInvalid:
      return false;
    case TLocation::lkPath:
      break;
  }
  struct stat Lst, St;
  if (lstat(L.Path.c_str(), &Lst) != 0) return false;
  bool IsLink = S_ISLNK(Lst.st_mode);
  bool Folder = IsLink ? (stat(L.Path.c_str(), &St) == 0 && S_ISDIR(St.st_mode)) : S_ISDIR(Lst.st_mode);
  Attrs = SFGAO_FILESYSTEM | SFGAO_CANCOPY | SFGAO_CANLINK;
  if (Folder) Attrs |= SFGAO_FOLDER | SFGAO_FILESYSANCESTOR;
  if (IsLink) Attrs |= SFGAO_LINK;
  std::string Name = BaseName(L.Path);
  if (L.ItemKind == kEntry && !Name.empty() && Name[0] == '.') Attrs |= SFGAO_HIDDEN;
  if (L.ItemKind == kEntry && access(ParentOf(L.Path).c_str(), W_OK) == 0)
    Attrs |= SFGAO_CANRENAME | SFGAO_CANDELETE | SFGAO_CANMOVE;
  if (Folder && access(L.Path.c_str(), W_OK) == 0) Attrs |= SFGAO_DROPTARGET;
  if (access(L.Path.c_str(), W_OK) != 0) Attrs |= SFGAO_READONLY;
  if (L.Removable && L.ItemKind == kMount) Attrs |= SFGAO_REMOVABLE;
  if (Folder && WithSubfolders && HasSubfolder(L.Path)) Attrs |= SFGAO_HASSUBFOLDER;
  return true;
}

// ---- Enumerator -----------------------------------------------------------------------------------
class TEnumIDList final : public TInterfacedObject<IEnumIDList> {
public:
  explicit TEnumIDList(std::vector<TItemBytes> Items) : FItems(std::move(Items)) {}
  HRESULT QueryInterface(const IID& Iid, void** Object) override {
    if (!Object) return E_POINTER;
    if (Iid == IID_IUnknown || Iid == IID_IEnumIDList) {
      *Object = static_cast<IEnumIDList*>(this);
      AddRef();
      return S_OK;
    }
    *Object = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT Next(ULONG Count, LPITEMIDLIST* Items, ULONG* Fetched) override {
    if (!Items) return E_POINTER;
    ULONG N = 0;
    while (N < Count && FPos < FItems.size()) Items[N++] = BuildList({FItems[FPos++]});
    if (Fetched) *Fetched = N;
    return N == Count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG Count) override {
    FPos = std::min(FItems.size(), FPos + Count);
    return FPos < FItems.size() ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    FPos = 0;
    return S_OK;
  }

private:
  std::vector<TItemBytes> FItems;
  size_t FPos = 0;
};

// ---- Info tips ------------------------------------------------------------------------------------
class TQueryInfo final : public TInterfacedObject<IQueryInfo> {
public:
  explicit TQueryInfo(std::string Tip) : FTip(std::move(Tip)) {}
  HRESULT QueryInterface(const IID& Iid, void** Object) override {
    if (!Object) return E_POINTER;
    if (Iid == IID_IUnknown || Iid == IID_IQueryInfo) {
      *Object = static_cast<IQueryInfo*>(this);
      AddRef();
      return S_OK;
    }
    *Object = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT GetInfoTip(DWORD, char16_t** Tip) override {
    if (!Tip) return E_POINTER;
    *Tip = OleDup(FTip);
    return S_OK;
  }
  HRESULT GetInfoFlags(DWORD* Flags) override {
    if (Flags) *Flags = 0;
    return S_OK;
  }

private:
  std::string FTip;
};

// ---- Folders --------------------------------------------------------------------------------------
class TShellFolder final : public TInterfacedObject<IShellFolder> {
public:
  TShellFolder(std::vector<TItemBytes> Items, TLocation Where) : FItems(std::move(Items)), FWhere(std::move(Where)) {}

  HRESULT QueryInterface(const IID& Iid, void** Object) override {
    if (!Object) return E_POINTER;
    if (Iid == IID_IUnknown || Iid == IID_IShellFolder) {
      *Object = static_cast<IShellFolder*>(this);
      AddRef();
      return S_OK;
    }
    *Object = nullptr;
    return E_NOINTERFACE;
  }

  HRESULT ParseDisplayName(HWND, void*, const char16_t* Name, ULONG* Eaten, LPITEMIDLIST* Pidl,
                           ULONG* Attributes) override {
    if (!Pidl) return E_POINTER;
    *Pidl = nullptr;
    if (!Name) return E_INVALIDARG;
    std::string Text = OleToUtf8(Name);
    std::vector<TItemBytes> Rel;
    if (!ParseRelative(Text, Rel)) return HRESULT_FILE_NOT_FOUND;
    if (Rel.empty()) return E_INVALIDARG;
    if (Attributes) {
      std::vector<TItemBytes> All = FItems;
      All.insert(All.end(), Rel.begin(), Rel.end());
      ULONG A = 0;
      AttributesOf(LocateItems(All), (*Attributes & SFGAO_HASSUBFOLDER) != 0, A);
      *Attributes = *Attributes ? (A & *Attributes) : A;
    }
    if (Eaten) *Eaten = ULONG(Utf8ToOle(Text).size());
    *Pidl = BuildList(Rel);
    return S_OK;
  }

  HRESULT EnumObjects(HWND, DWORD Flags, IEnumIDList** EnumList) override {
    if (!EnumList) return E_POINTER;
    *EnumList = nullptr;
    std::vector<TItemBytes> Out;
    auto Accept = [&](const TItemBytes& Item, const TLocation& L) {
      ULONG A = 0;
      if (!AttributesOf(L, false, A)) return;
      bool Folder = (A & SFGAO_FOLDER) != 0;
      if ((A & SFGAO_HIDDEN) && !(Flags & SHCONTF_INCLUDEHIDDEN)) return;
      if (Folder ? !(Flags & SHCONTF_FOLDERS) : !(Flags & SHCONTF_NONFOLDERS)) return;
      Out.push_back(Item);
    };
    auto E = Env();
    if (FWhere.Kind == TLocation::lkDesktop) {
      if (!E->Home.empty() && IsDir(E->Home)) Accept(MakeItem(kHome, E->Home), Child(MakeItem(kHome, E->Home)));
      Accept(MakeItem(kComputer, ""), Child(MakeItem(kComputer, "")));
      if (!E->DesktopDir.empty()) ListFolder(E->DesktopDir, Accept);
    } else if (FWhere.Kind == TLocation::lkComputer) {
      for (const TShellMount& M : E->Mounts) {
        TItemBytes Item = MakeItem(kMount, M.Path, M.Removable ? 1 : 0);
        Accept(Item, Child(Item));
      }
    } else if (FWhere.Kind == TLocation::lkPath) {
      // Why a folder cannot be listed: gone (or no longer a folder), or not ours to read.
      if (!ListFolder(FWhere.Path, Accept))
        return errno == ENOENT || errno == ENOTDIR ? HRESULT_FILE_NOT_FOUND : E_ACCESSDENIED;
      NoteEnumeratedFolder(FWhere.Path);
    } else {
      return E_FAIL;
    }
    auto* List = new TEnumIDList(std::move(Out));
    List->AddRef();
    *EnumList = List;
    return S_OK;
  }

  HRESULT BindToObject(LPCITEMIDLIST Pidl, void*, const IID& Iid, void** Out) override {
    if (!Out) return E_POINTER;
    *Out = nullptr;
    if (!(Iid == IID_IShellFolder)) return E_NOINTERFACE;
    std::vector<TItemBytes> Rel = SplitList(Pidl);
    if (Rel.empty()) return E_INVALIDARG;
    std::vector<TItemBytes> All = FItems;
    All.insert(All.end(), Rel.begin(), Rel.end());
    TLocation L = LocateItems(All);
    if (L.Kind == TLocation::lkInvalid) return E_INVALIDARG;
    if (L.Kind == TLocation::lkPath && !IsDir(L.Path)) return E_INVALIDARG;
    auto* F = new TShellFolder(std::move(All), std::move(L));
    F->AddRef();
    *Out = static_cast<IShellFolder*>(F);
    return S_OK;
  }

  HRESULT CompareIDs(LPARAM, LPCITEMIDLIST Pidl1, LPCITEMIDLIST Pidl2) override {
    std::vector<TItemBytes> A = SplitList(Pidl1), B = SplitList(Pidl2);
    for (size_t I = 0; I < A.size() && I < B.size(); ++I) {
      int R = CompareItems(A[I], B[I]);
      if (R) return HRESULT(uint16_t(int16_t(R)));
    }
    int R = A.size() < B.size() ? -1 : A.size() > B.size() ? 1 : 0;
    return HRESULT(uint16_t(int16_t(R)));
  }

  HRESULT CreateViewObject(HWND, const IID& Iid, void** Out) override {
    if (!Out) return E_POINTER;
    *Out = nullptr;
    if (Iid == IID_IDropTarget && FWhere.Kind == TLocation::lkPath && IsDir(FWhere.Path))
      return CreateFolderDropTarget(FWhere.Path, Out);
    return E_NOINTERFACE;
  }

  HRESULT GetAttributesOf(UINT Count, LPCITEMIDLIST* Pidls, ULONG* InOut) override {
    if (!InOut) return E_POINTER;
    if (Count == 0 || !Pidls) return E_INVALIDARG;
    ULONG Ask = *InOut, Common = ~0u;
    for (UINT I = 0; I < Count; ++I) {
      std::vector<TItemBytes> All = FItems, Rel = SplitList(Pidls[I]);
      All.insert(All.end(), Rel.begin(), Rel.end());
      ULONG A = 0;
      if (Rel.empty() || !AttributesOf(LocateItems(All), (Ask & SFGAO_HASSUBFOLDER) != 0, A))
        return HRESULT_FILE_NOT_FOUND;
      Common &= A;
    }
    *InOut = Ask ? (Common & Ask) : Common;
    return S_OK;
  }

  HRESULT GetUIObjectOf(HWND, UINT Count, LPCITEMIDLIST* Pidls, const IID& Iid, UINT*, void** Out) override {
    if (!Out) return E_POINTER;
    *Out = nullptr;
    if (Iid == IID_IQueryInfo && Count == 1 && Pidls) {
      std::vector<TItemBytes> All = FItems, Rel = SplitList(Pidls[0]);
      All.insert(All.end(), Rel.begin(), Rel.end());
      TLocation L = LocateItems(All);
      if (Rel.empty() || L.Kind == TLocation::lkInvalid) return E_INVALIDARG;
      std::string Tip = Utf8Repaired(L.Kind == TLocation::lkPath ? L.Path : L.Name);
      auto* Q = new TQueryInfo(Tip);
      Q->AddRef();
      *Out = static_cast<IQueryInfo*>(Q);
      return S_OK;
    }
    if (Iid == IID_IContextMenu && Count > 0 && Pidls) {
      // File-system items only.
      std::vector<std::string> Paths;
      for (UINT I = 0; I < Count; ++I) {
        std::vector<TItemBytes> All = FItems, Rel = SplitList(Pidls[I]);
        All.insert(All.end(), Rel.begin(), Rel.end());
        TLocation L = LocateItems(All);
        if (Rel.empty() || L.Kind != TLocation::lkPath) return E_INVALIDARG;
        Paths.push_back(L.Path);
      }
      return CreateShellContextMenu(Paths, Out);
    }
    if (Iid == IID_IDataObject && Count > 0 && Pidls) {
      std::vector<LPITEMIDLIST> Owned;
      for (UINT I = 0; I < Count; ++I) {
        std::vector<TItemBytes> All = FItems, Rel = SplitList(Pidls[I]);
        if (Rel.empty()) break;
        All.insert(All.end(), Rel.begin(), Rel.end());
        Owned.push_back(BuildList(All));
      }
      HRESULT R = Owned.size() == Count ? CreateShellDataObject({Owned.begin(), Owned.end()}, Out) : E_INVALIDARG;
      for (LPITEMIDLIST L : Owned) CoTaskMemFree(L);
      return R;
    }
    if (Iid == IID_IDropTarget && Count == 1 && Pidls) {
      std::vector<TItemBytes> All = FItems, Rel = SplitList(Pidls[0]);
      All.insert(All.end(), Rel.begin(), Rel.end());
      TLocation L = LocateItems(All);
      if (Rel.empty() || L.Kind != TLocation::lkPath || !IsDir(L.Path)) return E_INVALIDARG;
      return CreateFolderDropTarget(L.Path, Out);
    }
    return E_NOINTERFACE;
  }

  HRESULT GetDisplayNameOf(LPCITEMIDLIST Pidl, DWORD Flags, STRRET* Name) override {
    std::vector<TItemBytes> Rel = SplitList(Pidl);
    std::vector<TItemBytes> All = FItems;
    All.insert(All.end(), Rel.begin(), Rel.end());
    TLocation L = LocateItems(All);
    if (L.Kind == TLocation::lkInvalid) return E_INVALIDARG;
    if (All.empty()) {
      if (Flags & SHGDN_FORPARSING)
        return SetStrRet(Name, !L.Path.empty() ? L.Path : std::string("::{B7D4E0A1-5C36-4F0B-9E2D-6A81C3F5D402}"));
      return SetStrRet(Name, "Desktop");
    }
    const TItemBytes& Last = All.back();
    if (Flags & SHGDN_FORPARSING) {
      if (L.Kind == TLocation::lkComputer) return SetStrRet(Name, CLSID_ComputerName);
      if ((Flags & SHGDN_INFOLDER) && Last[2] == kEntry) return SetStrRet(Name, ItemData(Last));
      return SetStrRet(Name, L.Path);
    }
    // A name is shown with its invalid bytes visible (U+FFFD); only the parsing names above
    // carry the entry's exact bytes.
    return SetStrRet(Name, Utf8Repaired(ShownName(Last)));
  }

  HRESULT SetNameOf(HWND, LPCITEMIDLIST Pidl, const char16_t* NewName, DWORD, LPITEMIDLIST* Out) override {
    if (Out) *Out = nullptr;
    std::vector<TItemBytes> Rel = SplitList(Pidl);
    if (Rel.size() != 1 || Rel[0][2] != kEntry || !NewName) return E_INVALIDARG;
    std::string N = OleToUtf8(NewName);
    // A name is one entry: no separators, no "." or "..", nothing empty.
    if (N.empty() || N == "." || N == ".." || N.find('/') != std::string::npos || N.find('\0') != std::string::npos)
      return E_INVALIDARG;
    if (FWhere.Kind != TLocation::lkPath && FWhere.Kind != TLocation::lkDesktop) return E_INVALIDARG;
    std::string Folder = FWhere.Kind == TLocation::lkPath ? FWhere.Path : Env()->DesktopDir;
    std::string From = JoinPath(Folder, ItemData(Rel[0])), To = JoinPath(Folder, N);
    if (From == To) {
      if (Out) *Out = BuildList({MakeItem(kEntry, N)});
      return S_OK;
    }
    // Never over an existing entry.
    if (renameat2(AT_FDCWD, From.c_str(), AT_FDCWD, To.c_str(), RENAME_NOREPLACE) != 0) {
      if (errno == EEXIST) return HRESULT_ALREADY_EXISTS;
      if (errno != EINVAL && errno != ENOSYS) return E_ACCESSDENIED;
      if (Exists(To)) return HRESULT_ALREADY_EXISTS;
      if (rename(From.c_str(), To.c_str()) != 0) return E_ACCESSDENIED;
    }
    if (Out) *Out = BuildList({MakeItem(kEntry, N)});
    return S_OK;
  }

private:
  TLocation Child(const TItemBytes& Item) const {
    std::vector<TItemBytes> All = FItems;
    All.push_back(Item);
    return LocateItems(All);
  }

  template <class F>
  bool ListFolder(const std::string& Path, F&& Accept) {
    DIR* D = opendir(Path.c_str());
    if (!D) return false;
    std::vector<std::string> Names;
    while (dirent* E = readdir(D)) {
      std::string N = E->d_name;
      if (N != "." && N != "..") Names.push_back(N);
    }
    closedir(D);
    for (const std::string& N : Names) {
      TItemBytes Item = MakeItem(kEntry, N);
      TLocation L;
      L.Kind = TLocation::lkPath;
      L.Path = JoinPath(Path, N);
      L.ItemKind = kEntry;
      L.Name = N;
      Accept(Item, L);
    }
    return true;
  }

  static int CompareItems(const TItemBytes& A, const TItemBytes& B) {
    std::string NA = FoldCase(ShownName(A)), NB = FoldCase(ShownName(B));
    if (NA != NB) return NA < NB ? -1 : 1;
    if (A == B) return 0;
    return std::lexicographical_compare(A.begin(), A.end(), B.begin(), B.end()) ? -1 : 1;
  }

  // A name or path relative to this folder into items.
  bool ParseRelative(const std::string& Text, std::vector<TItemBytes>& Rel) {
    if (Text.empty()) return false;
    if (FWhere.Kind == TLocation::lkDesktop || FWhere.Kind == TLocation::lkComputer) {
      if (Text == CLSID_ComputerName && FWhere.Kind == TLocation::lkDesktop) {
        Rel.push_back(MakeItem(kComputer, ""));
        return true;
      }
      if (Text[0] == '/') {
        LPITEMIDLIST Abs = ParseAbsolutePath(Text);
        if (!Abs) return false;
        Rel = SplitList(Abs);
        CoTaskMemFree(Abs);
        if (FWhere.Kind == TLocation::lkComputer) Rel.erase(Rel.begin());  // below Computer
        return true;
      }
      if (FWhere.Kind == TLocation::lkComputer || FWhere.Path.empty()) return false;
    }
    if (Text[0] == '/') return false;
    if (HasDotParts(Text)) {
      // Resolved as the file system does; the result must still lie below this folder.
      std::string Resolved;
      if (!ResolveDotParts(JoinPath(FWhere.Path, Text), Resolved)) return false;
      const std::string Base = FWhere.Path == "/" ? "/" : FWhere.Path + "/";
      if (Resolved.compare(0, Base.size(), Base) != 0 || Resolved.size() == Base.size()) return false;
      return ParseRelative(Resolved.substr(Base.size()), Rel);
    }
    std::string Folder = FWhere.Path;
    size_t Start = 0;
    while (Start <= Text.size()) {
      size_t End = Text.find('/', Start);
      if (End == std::string::npos) End = Text.size();
      std::string Part = Text.substr(Start, End - Start);
      Start = End + 1;
      if (Part.empty() && End == Text.size() && !Rel.empty()) break;  // a trailing "/"
      if (Part.empty() || Part == "." || Part == "..") return false;
      Folder = JoinPath(Folder, Part);
      if (!Exists(Folder)) return false;
      Rel.push_back(MakeItem(kEntry, Part));
      if (End == Text.size()) break;
    }
    return !Rel.empty();
  }

  std::vector<TItemBytes> FItems;
  TLocation FWhere;
};

}  // namespace

// ---- Lists ----------------------------------------------------------------------------------------

TItemBytes MakeItem(uint8_t Kind, const std::string& Data, uint8_t Flags) {
  // Sized at once and filled in place (GCC's release build warned falsely about the appends).
  const size_t Head = Kind == kMount ? 4 : 3;
  const size_t Size = Head + Data.size();
  TItemBytes Item(Size);
  Item[0] = uint8_t(Size & 0xFF);
  Item[1] = uint8_t(Size >> 8);
  Item[2] = Kind;
  if (Kind == kMount) Item[3] = Flags;
  if (!Data.empty()) std::memcpy(Item.data() + Head, Data.data(), Data.size());
  return Item;
}

LPITEMIDLIST BuildList(const std::vector<TItemBytes>& Items) {
  size_t Total = 2;
  for (const TItemBytes& I : Items) Total += I.size();
  auto* P = static_cast<uint8_t*>(TaskMalloc.Alloc(Total));
  size_t Pos = 0;
  for (const TItemBytes& I : Items) {
    std::memcpy(P + Pos, I.data(), I.size());
    Pos += I.size();
  }
  P[Pos] = P[Pos + 1] = 0;
  return reinterpret_cast<LPITEMIDLIST>(P);
}

std::vector<TItemBytes> SplitList(LPCITEMIDLIST List) {
  std::vector<TItemBytes> Items;
  if (!List) return Items;
  auto* P = reinterpret_cast<const uint8_t*>(List);
  for (;;) {
    uint16_t Cb = uint16_t(P[0] | P[1] << 8);
    if (Cb == 0) break;
    if (Cb < 3) break;  // not one of ours
    Items.emplace_back(P, P + Cb);
    P += Cb;
  }
  return Items;
}

std::string JoinPath(const std::string& Folder, const std::string& Name) {
  if (Folder.empty()) return Name;
  return Folder.back() == '/' ? Folder + Name : Folder + "/" + Name;
}

TLocation LocateItems(const std::vector<TItemBytes>& Items) {
  TLocation L;
  L.Kind = TLocation::lkDesktop;
  L.Path = Env()->DesktopDir;
  L.Name = "Desktop";
  for (const TItemBytes& Item : Items) {
    uint8_t Kind = Item[2];
    std::string Data = ItemData(Item);
    if (Kind == kComputer && L.Kind == TLocation::lkDesktop && L.ItemKind == 0) {
      L.Kind = TLocation::lkComputer;
      L.Path.clear();
    } else if (Kind == kHome && L.Kind == TLocation::lkDesktop && L.ItemKind == 0 && !Data.empty() && Data[0] == '/') {
      L.Kind = TLocation::lkPath;
      L.Path = Data;
    } else if (Kind == kMount && L.Kind == TLocation::lkComputer && !Data.empty() && Data[0] == '/') {
      L.Kind = TLocation::lkPath;
      L.Path = Data;
      L.Removable = Item[3] & 1;
    } else if (Kind == kEntry && !Data.empty() && Data != "." && Data != ".." && Data.find('/') == std::string::npos &&
               (L.Kind == TLocation::lkPath || (L.Kind == TLocation::lkDesktop && !L.Path.empty()))) {
      L.Kind = TLocation::lkPath;
      L.Path = JoinPath(L.Path, Data);
      L.Removable = false;
    } else {
      return TLocation();
    }
    L.ItemKind = Kind;
    L.Name = ShownName(Item);
  }
  return L;
}

TLocation Locate(LPCITEMIDLIST Absolute) { return LocateItems(SplitList(Absolute)); }

std::string ShellTrashDir() { return Env()->TrashDir; }

bool HasDotParts(const std::string& Path) {
  for (size_t Start = 0; Start <= Path.size();) {
    size_t End = Path.find('/', Start);
    if (End == std::string::npos) End = Path.size();
    const size_t N = End - Start;
    if ((N == 1 && Path[Start] == '.') || (N == 2 && Path[Start] == '.' && Path[Start + 1] == '.')) return true;
    Start = End + 1;
  }
  return false;
}

bool ResolveDotParts(const std::string& Path, std::string& Resolved) {
  if (Path.empty() || Path[0] != '/') return false;
  // The parts are taken one after the other, as the file system takes them: "." stays in a
  // folder, ".." goes to the folder above the one reached so far (past a link, the one above
  // its target); either needs the part before it to be a folder.
  std::string At = "/";
  for (size_t Start = 1; Start <= Path.size();) {
    size_t End = Path.find('/', Start);
    if (End == std::string::npos) End = Path.size();
    const std::string Part = Path.substr(Start, End - Start);
    Start = End + 1;
    if (Part.empty()) continue;
    if (Part == "." || Part == "..") {
      struct stat St;
      if (::stat(At.c_str(), &St) != 0 || !S_ISDIR(St.st_mode)) return false;
      if (Part == "..") {
        char* Real = ::realpath(At.c_str(), nullptr);
        if (!Real) return false;
        At = Real;
        std::free(Real);
        At = ParentOf(At);
        if (At.empty()) At = "/";
      }
      continue;
    }
    At = JoinPath(At, Part);
  }
  Resolved = At;
  return true;
}

LPITEMIDLIST ParseAbsolutePath(const std::string& Path, bool MustExist) {
  if (Path.empty() || Path[0] != '/') return nullptr;
  if (HasDotParts(Path)) {
    std::string Resolved;
    if (!ResolveDotParts(Path, Resolved) || HasDotParts(Resolved)) return nullptr;
    return ParseAbsolutePath(Resolved, MustExist);
  }
  std::vector<std::string> Parts;
  size_t Start = 1;
  while (Start < Path.size()) {
    size_t End = Path.find('/', Start);
    if (End == std::string::npos) End = Path.size();
    std::string Part = Path.substr(Start, End - Start);
    if (!Part.empty()) Parts.push_back(Part);
    Start = End + 1;
  }
  std::string Norm;
  for (const std::string& P : Parts) Norm += "/" + P;
  if (Norm.empty()) Norm = "/";
  // The deepest mount holding the path.
  auto E = Env();
  const TShellMount* Best = nullptr;
  for (const TShellMount& M : E->Mounts) {
    bool Holds = M.Path == "/" || Norm == M.Path || Norm.compare(0, M.Path.size() + 1, M.Path + "/") == 0;
    if (Holds && (!Best || M.Path.size() > Best->Path.size())) Best = &M;
  }
  if (!Best) return nullptr;
  std::vector<TItemBytes> Items{MakeItem(kComputer, ""), MakeItem(kMount, Best->Path, Best->Removable ? 1 : 0)};
  std::string Rest = Norm.size() > Best->Path.size() ? Norm.substr(Best->Path == "/" ? 1 : Best->Path.size() + 1) : "";
  std::string Folder = Best->Path;
  size_t S = 0;
  while (S < Rest.size()) {
    size_t End = Rest.find('/', S);
    if (End == std::string::npos) End = Rest.size();
    std::string Part = Rest.substr(S, End - S);
    Folder = JoinPath(Folder, Part);
    if (MustExist && !Exists(Folder)) return nullptr;
    Items.push_back(MakeItem(kEntry, Part));
    S = End + 1;
  }
  if (MustExist && !Exists(Best->Path)) return nullptr;
  return BuildList(Items);
}

void NoteEnumeratedFolder(const std::string& Path) {
  std::function<void(const std::string&)> Listener;
  {
    std::lock_guard<std::mutex> Guard(EnumeratedLock);
    if (!EnumeratedSet().insert(Path).second) return;
    Listener = EnumeratedListener();
  }
  if (Listener) Listener(Path);
}

std::vector<std::string> EnumeratedFoldersBelow(const std::string& Path) {
  std::lock_guard<std::mutex> Guard(EnumeratedLock);
  std::vector<std::string> Out;
  std::string Prefix = Path == "/" ? "/" : Path + "/";
  for (auto It = EnumeratedSet().lower_bound(Prefix); It != EnumeratedSet().end(); ++It) {
    if (It->compare(0, Prefix.size(), Prefix) != 0) break;
    Out.push_back(*It);
  }
  return Out;
}

void SetEnumeratedFolderListener(std::function<void(const std::string&)> Listener) {
  std::lock_guard<std::mutex> Guard(EnumeratedLock);
  EnumeratedListener() = std::move(Listener);
}

}  // namespace bx_controls::shell

using namespace bx_controls::shell;

const IID IID_IShellFolder = StringToGUID("{000214E6-0000-0000-C000-000000000046}");
const IID IID_IEnumIDList = StringToGUID("{000214F2-0000-0000-C000-000000000046}");
const IID IID_IQueryInfo = StringToGUID("{00021500-0000-0000-C000-000000000046}");
const IID IID_IShellFolder2 = StringToGUID("{93F2F68C-1D1B-11D3-A30E-00C04F79ABD1}");
const IID IID_IShellDetails = StringToGUID("{000214EC-0000-0000-C000-000000000046}");
const IID IID_IContextMenu = StringToGUID("{000214E4-0000-0000-C000-000000000046}");
const IID IID_IContextMenu2 = StringToGUID("{000214F4-0000-0000-C000-000000000046}");
const char* const CLSID_ComputerName = "::{3F6A2C8E-91B4-4D57-A0E2-5B7C14D9E863}";

HRESULT SHGetMalloc(IMalloc** Malloc) {
  if (!Malloc) return E_POINTER;
  *Malloc = &TaskMalloc;
  return S_OK;
}
void CoTaskMemFree(void* Block) { TaskMalloc.Free(Block); }
void* CoTaskMemAlloc(size_t Size) { return TaskMalloc.Alloc(Size); }
long ShellTaskAllocations() { return TaskBlocks.load(); }

HRESULT SHGetDesktopFolder(IShellFolder** Folder) {
  if (!Folder) return E_POINTER;
  auto* F = new TShellFolder({}, LocateItems({}));
  F->AddRef();
  *Folder = F;
  return S_OK;
}

HRESULT SHGetSpecialFolderLocation(HWND, int Folder, LPITEMIDLIST* Pidl) {
  if (!Pidl) return E_POINTER;
  *Pidl = nullptr;
  if (Folder == CSIDL_DESKTOP) {
    *Pidl = BuildList({});
    return S_OK;
  }
  if (Folder == CSIDL_DRIVES) {
    *Pidl = BuildList({MakeItem(kComputer, "")});
    return S_OK;
  }
  auto E = Env();
  std::string Path;
  if (Folder == CSIDL_PROFILE) Path = E->Home;
  else if (Folder == CSIDL_DESKTOPDIRECTORY) Path = E->DesktopDir;
  else if (Folder == CSIDL_BITBUCKET) Path = E->TrashDir.empty() ? "" : JoinPath(E->TrashDir, "files");
  else if (auto It = E->SpecialDirs.find(Folder); It != E->SpecialDirs.end()) Path = It->second;
  if (Path.empty() || !IsDir(Path)) return E_INVALIDARG;
  *Pidl = ParseAbsolutePath(Path);
  return *Pidl ? S_OK : E_INVALIDARG;
}

HRESULT SHGetFolderLocation(HWND Owner, int Folder, void*, DWORD, LPITEMIDLIST* Pidl) {
  return SHGetSpecialFolderLocation(Owner, Folder, Pidl);
}

namespace {
bool PathOfList(LPCITEMIDLIST Pidl, std::string& Path) {
  if (!Pidl) return false;
  TLocation L = Locate(Pidl);
  if (L.Kind == TLocation::lkPath || (L.Kind == TLocation::lkDesktop && !L.Path.empty())) {
    Path = L.Path;
    return true;
  }
  return false;
}
}  // namespace

BOOL SHGetPathFromIDListA(LPCITEMIDLIST Pidl, char* Path) {
  if (!Path) return FALSE;
  Path[0] = 0;
  std::string P;
  if (!PathOfList(Pidl, P) || P.size() >= size_t(MAX_PATH)) return FALSE;
  std::memcpy(Path, P.c_str(), P.size() + 1);
  return TRUE;
}

BOOL SHGetPathFromIDListW(LPCITEMIDLIST Pidl, char16_t* Path) {
  if (!Path) return FALSE;
  Path[0] = 0;
  std::string P;
  if (!PathOfList(Pidl, P)) return FALSE;
  std::u16string W = Utf8ToOle(P);
  if (W.size() >= size_t(MAX_PATH)) return FALSE;
  std::copy(W.begin(), W.end(), Path);
  Path[W.size()] = 0;
  return TRUE;
}

// ---- The environment ------------------------------------------------------------------------------

std::vector<TShellMount> ShellParseMountInfo(const std::string& MountInfo) {
  std::vector<TShellMount> Out;
  Out.push_back({"/", "", false});
  std::istringstream In(MountInfo);
  std::string Line;
  static const char* const NetTypes[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "fuse.sshfs", "9p", "afs"};
  auto Unescape = [](const std::string& S) {
    std::string R;
    for (size_t I = 0; I < S.size(); ++I) {
      if (S[I] == '\\' && I + 3 < S.size() && isdigit(uint8_t(S[I + 1]))) {
        R += char((S[I + 1] - '0') * 64 + (S[I + 2] - '0') * 8 + (S[I + 3] - '0'));
        I += 3;
      } else {
        R += S[I];
      }
    }
    return R;
  };
  while (std::getline(In, Line)) {
    // id parent major:minor root mountpoint options [optional...] - type source superoptions
    std::istringstream Fields(Line);
    std::vector<std::string> F;
    std::string W;
    while (Fields >> W) F.push_back(W);
    auto Dash = std::find(F.begin(), F.end(), "-");
    if (F.size() < 5 || Dash == F.end() || Dash + 2 >= F.end()) continue;
    std::string Point = Unescape(F[4]), Type = Dash[1], Source = Dash[2];
    bool Block = Source.compare(0, 5, "/dev/") == 0;
    bool Net = std::find(std::begin(NetTypes), std::end(NetTypes), Type) != std::end(NetTypes);
    if (!Block && !Net) continue;
    if (Point == "/" || Point.empty() || Point[0] != '/') continue;
    auto Under = [&](const char* Top) {
      std::string T = Top;
      return Point == T || Point.compare(0, T.size() + 1, T + "/") == 0;
    };
    bool InMedia = Under("/run/media") || Under("/media");
    if (Under("/proc") || Under("/sys") || Under("/dev") || (Under("/run") && !Under("/run/media"))) continue;
    if (std::any_of(Out.begin(), Out.end(), [&](const TShellMount& M) { return M.Path == Point; })) continue;
    Out.push_back({Point, "", InMedia});
  }
  return Out;
}

std::map<int, std::string> ShellParseUserDirs(const std::string& Home, const std::string& UserDirs,
                                              const std::string& ConfigHome, const std::string& DataHome) {
  std::map<int, std::string> Out;
  static const std::pair<const char*, int> Keys[] = {
      {"XDG_DOCUMENTS_DIR", CSIDL_PERSONAL},   {"XDG_MUSIC_DIR", CSIDL_MYMUSIC},
      {"XDG_VIDEOS_DIR", CSIDL_MYVIDEO},       {"XDG_DESKTOP_DIR", CSIDL_DESKTOPDIRECTORY},
      {"XDG_TEMPLATES_DIR", CSIDL_TEMPLATES},  {"XDG_PICTURES_DIR", CSIDL_MYPICTURES}};
  std::istringstream In(UserDirs);
  std::string Line;
  while (std::getline(In, Line)) {
    auto Eq = Line.find('=');
    if (Line.empty() || Line[0] == '#' || Eq == std::string::npos) continue;
    std::string Key = Line.substr(0, Eq), Value = Line.substr(Eq + 1);
    if (Value.size() >= 2 && Value.front() == '"' && Value.back() == '"') Value = Value.substr(1, Value.size() - 2);
    if (Value.compare(0, 5, "$HOME") == 0) Value = Home + Value.substr(5);
    else if (Value.empty() || Value[0] != '/') continue;
    while (Value.size() > 1 && Value.back() == '/') Value.pop_back();
    for (auto& K : Keys)
      if (Key == K.first && Value != Home) Out[K.second] = Value;
  }
  if (!Out.count(CSIDL_DESKTOPDIRECTORY)) Out[CSIDL_DESKTOPDIRECTORY] = JoinPath(Home, "Desktop");
  Out[CSIDL_PROFILE] = Home;
  Out[CSIDL_APPDATA] = ConfigHome;
  Out[CSIDL_LOCAL_APPDATA] = DataHome;
  return Out;
}

TShellEnvironment ShellDefaultEnvironment() {
  TShellEnvironment E;
  const char* H = std::getenv("HOME");
  E.Home = H && *H ? H : "/";
  const char* C = std::getenv("XDG_CONFIG_HOME");
  const char* D = std::getenv("XDG_DATA_HOME");
  std::string Config = C && *C == '/' ? C : JoinPath(E.Home, ".config");
  std::string Data = D && *D == '/' ? D : JoinPath(E.Home, ".local/share");
  E.SpecialDirs = ShellParseUserDirs(E.Home, ReadWholeFile(JoinPath(Config, "user-dirs.dirs")), Config, Data);
  E.DesktopDir = E.SpecialDirs[CSIDL_DESKTOPDIRECTORY];
  if (!IsDir(E.DesktopDir)) E.DesktopDir.clear();
  E.TrashDir = JoinPath(Data, "Trash");
  E.Mounts = ShellParseMountInfo(ReadWholeFile("/proc/self/mountinfo"));
  return E;
}

void ShellSetEnvironment(const TShellEnvironment& E) {
  std::lock_guard<std::mutex> Guard(EnvLock);
  CurrentEnv() = std::make_shared<TShellEnvironment>(E);
}

TShellEnvironment ShellEnvironment() { return *Env(); }
