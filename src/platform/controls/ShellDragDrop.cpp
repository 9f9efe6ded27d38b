// Shell items in drag and drop: the data object of dragged items (their absolute lists) and the
// drop target of a file-system folder, which moves items on the same file system and copies
// them across (Ctrl copies, Ctrl+Shift links), never overwrites, and refuses a folder dropped
// into itself.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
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

bool IsSameOrBelow(const std::string& Path, const std::string& Folder) {
  return Path == Folder || (Folder.size() > Path.size() && Folder.compare(0, Path.size() + 1, Path + "/") == 0);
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
      if (Chosen == DROPEFFECT_MOVE) fs::rename(From, To, Ec);
      else if (Chosen == DROPEFFECT_COPY) fs::copy(From, To, fs::copy_options::recursive | fs::copy_options::copy_symlinks, Ec);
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
      if ((Slash == 0 ? std::string("/") : P.substr(0, Slash)) == FFolder && !(Keys & MK_CONTROL))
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
