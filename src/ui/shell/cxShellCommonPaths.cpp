// Path resolution, display texts, the special-folder table and the unit start.

#include <cctype>
#include <mutex>

#include "platform/rtl/SysUtils.h"
#include "ui/shell/cxShellCommon.h"

const char* const cxNamesFromDesktopMarker = "::{9C211B58-E6F1-456A-9F22-7B3B418A7BB1}";
const char* const cxNamesFromRootMarker = "::{63BE9ADB-E4B5-4623-96AA-57440B4EF5A8}";

namespace {

String UpperText(const String& S) {
  String R = S;
  for (char& C : R) C = char(std::toupper(uint8_t(C)));
  return R;
}

// Whether an item's display name, upper-cased, is Upper. A name whose bytes are no UTF-8 shows
// them as U+FFFD: such a display name stands for several names and is never taken back as one.
bool DisplayNameMatches(IShellFolder* Folder, LPCITEMIDLIST Item, const String& Upper) {
  if (UpperText(GetDisplayNameInFolder(Folder, Item)) != Upper) return false;
  return IsValidUtf8(GetDisplayNameInFolder(Folder, Item, SHGDN_INFOLDER | SHGDN_FORPARSING));
}

bool StartsWithDrive(const String& S) { return S.size() >= 2 && std::isalpha(uint8_t(S[0])) && S[1] == ':'; }

std::once_flag ShellUnitOnce;
int ClosedFolderIcon = 0, OpenFolderIcon = 0, FileIcon = 0;
std::vector<TcxShellSpecialFolderInfoTableItem>* SpecialTable = nullptr;

void FillSpecialFolderTable() {
  if (!SpecialTable) SpecialTable = new std::vector<TcxShellSpecialFolderInfoTableItem>;
  for (auto& Row : *SpecialTable) FreePidl(Row.Pidl);
  SpecialTable->assign(35, TcxShellSpecialFolderInfoTableItem());
  TComPtr<IShellFolder> Desktop = DesktopFolder();
  for (int Csidl = 0; Csidl < 35; ++Csidl) {
    auto& Row = (*SpecialTable)[size_t(Csidl)];
    LPITEMIDLIST P = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, Csidl, &P)) || !P) continue;
    Row.Pidl = P;
    Row.DisplayName = PidlDisplayText(P, false);
    Row.UpperDisplayName = UpperText(Row.DisplayName);
    Row.UpperPath = UpperText(PidlToPath(P));
    // A row whose attributes cannot be asked gets none; the program still starts.
    ULONG A = SFGAO_FOLDER | SFGAO_HIDDEN;
    LPCITEMIDLIST Items[] = {P};
    Row.Attributes = PidlItemCount(P) == 0 ? SFGAO_FOLDER
                     : SUCCEEDED(Desktop->GetAttributesOf(1, Items, &A)) ? (A & (SFGAO_FOLDER | SFGAO_HIDDEN))
                                                                         : 0;
  }
}

void StartShellUnit() {
  OleInitialize(nullptr);
  SHFILEINFOA Info;
  SHGetFileInfoA("C:\\CXDUMMYFOLDER", FILE_ATTRIBUTE_DIRECTORY, &Info, sizeof Info,
                 SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES);
  ClosedFolderIcon = Info.iIcon;
  SHGetFileInfoA("C:\\CXDUMMYFOLDER", FILE_ATTRIBUTE_DIRECTORY, &Info, sizeof Info,
                 SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES | SHGFI_OPENICON);
  OpenFolderIcon = Info.iIcon;
  SHGetFileInfoA("c:\\cxdummyiconfile.cxdmyico", FILE_ATTRIBUTE_NORMAL, &Info, sizeof Info,
                 SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES);
  FileIcon = Info.iIcon;
  FillSpecialFolderTable();
}

}  // namespace

void cxShellCommonInitialize() { std::call_once(ShellUnitOnce, StartShellUnit); }
int cxShellClosedFolderIconIndex() { return ClosedFolderIcon; }
int cxShellOpenFolderIconIndex() { return OpenFolderIcon; }
int cxShellFileIconIndex() { return FileIcon; }

const std::vector<TcxShellSpecialFolderInfoTableItem>& cxShellSpecialFolderTable() {
  cxShellCommonInitialize();
  return *SpecialTable;
}

void cxShellRefillSpecialFolderTable() {
  cxShellCommonInitialize();
  FillSpecialFolderTable();
}

DWORD cxEnumFlagsToShcontf(int Flags) {
  DWORD R = 0;
  if (Flags & cxEnumNonFolders) R |= SHCONTF_NONFOLDERS;
  if (Flags & cxEnumFolders) R |= SHCONTF_FOLDERS;
  if (Flags & cxEnumHidden) R |= SHCONTF_INCLUDEHIDDEN;
  return R;
}

TcxPathKind ClassifyPath(String& Path, const String& CurrentFolderPath, bool AllowRelative) {
  if (Path.empty()) return pkInvalid;
  // The file system's own form: absolute from "/"; a trailing "/" goes, except from "/" itself.
  if (Path[0] == '/') {
    while (Path.size() > 1 && Path.back() == '/') Path.pop_back();
    return pkAbsolute;
  }
  if (Path.size() > 1 && Path.back() == '\\' && Path[Path.size() - 2] != ':') Path.pop_back();
  if (Path.size() > 2 && Path[0] == '\\' && Path[1] == '\\') return pkNetwork;
  if (Path.size() > 39) {
    String Head = UpperText(Path.substr(0, 40));
    if (Head == cxNamesFromDesktopMarker) return pkNamesFromDesktop;
    if (Head == cxNamesFromRootMarker) return pkNamesFromRoot;
  }
  if (Path.compare(0, 3, "::{") == 0) return pkShellPath;
  if (Path.size() >= 3 && StartsWithDrive(Path) && Path[2] == '\\') return pkAbsolute;
  if (Path[0] != '\\' && !StartsWithDrive(Path)) return pkRelative;
  const String& Cur = CurrentFolderPath;
  if (!(Cur.size() >= 3 && StartsWithDrive(Cur) && Cur[2] == '\\')) return pkInvalid;
  if (StartsWithDrive(Path) && std::toupper(uint8_t(Path[0])) != std::toupper(uint8_t(Cur[0]))) return pkInvalid;
  if (Path == "\\") {
    Path = Cur.substr(0, 3);
    return pkAbsolute;
  }
  if (Path[0] == '\\') {
    Path = Cur.substr(0, 2) + Path;
    return pkAbsolute;
  }
  if (!AllowRelative) return pkInvalid;
  if (Path.size() > 2) {
    Path = Path.substr(2);
    return pkRelative;
  }
  Path = Cur;
  return pkAbsolute;
}

bool IsVisibleUnderFlags(int Flags, ULONG Attributes) {
  bool Hidden = Attributes & SFGAO_HIDDEN, Folder = Attributes & SFGAO_FOLDER;
  return (!Hidden || (Flags & cxEnumHidden)) && (Folder || (Flags & cxEnumNonFolders)) &&
         (!Folder || (Flags & cxEnumFolders));
}

LPITEMIDLIST FindChildByName(IShellFolder* Folder, const String& Name, int Flags) {
  if (!Folder || Name.empty()) return nullptr;
  std::u16string W = Utf8ToOle(Name);
  LPITEMIDLIST Pidl = nullptr;
  ULONG Attrs = SFGAO_FOLDER | SFGAO_HIDDEN;
  if (SUCCEEDED(Folder->ParseDisplayName(nullptr, nullptr, W.c_str(), nullptr, &Pidl, &Attrs)) && Pidl) {
    if (IsVisibleUnderFlags(Flags, Attrs)) return Pidl;
    FreePidl(Pidl);
    return nullptr;
  }
  TComPtr<IEnumIDList> Enum;
  if (FAILED(Folder->EnumObjects(nullptr, cxEnumFlagsToShcontf(Flags), Enum.Receive())) || !Enum) return nullptr;
  String Upper = UpperText(Name);
  LPITEMIDLIST Item = nullptr;
  ULONG Got = 0;
  while (Enum->Next(1, &Item, &Got) == S_OK && Got == 1 && Item) {
    if (DisplayNameMatches(Folder, Item, Upper)) return Item;
    FreePidl(Item);
    Item = nullptr;
  }
  return nullptr;
}

LPITEMIDLIST ResolveNamesPath(const String& Path, TcxCustomShellRoot* Root, int Flags) {
  bool FromDesktop = UpperText(Path.substr(0, 40)) == cxNamesFromDesktopMarker;
  TComPtr<IShellFolder> Folder = FromDesktop ? DesktopFolder() : TComPtr<IShellFolder>(Root->ShellFolder());
  TPidlPtr Acc(FromDesktop ? EmptyPidl() : CopyPidl(Root->Pidl()));
  if (!Folder || !Acc) return nullptr;
  if (Path.size() <= 41) return EmptyPidl();
  String Rest = Path.substr(41);
  std::vector<String> Parts;
  for (size_t S = 0;;) {
    size_t E = Rest.find('\\', S);
    Parts.push_back(Rest.substr(S, E == String::npos ? String::npos : E - S));
    if (E == String::npos) break;
    S = E + 1;
  }
  for (size_t I = 0; I < Parts.size(); ++I) {
    TComPtr<IEnumIDList> Enum;
    if (FAILED(Folder->EnumObjects(nullptr, cxEnumFlagsToShcontf(Flags), Enum.Receive())) || !Enum) return nullptr;
    String Upper = UpperText(Parts[I]);
    LPITEMIDLIST Item = nullptr;
    ULONG Got = 0;
    TPidlPtr Found;
    while (Enum->Next(1, &Item, &Got) == S_OK && Got == 1 && Item) {
      if (DisplayNameMatches(Folder.Get(), Item, Upper)) {
        Found.reset(Item);
        break;
      }
      FreePidl(Item);
    }
    if (!Found) return nullptr;
    if (I + 1 == Parts.size()) return ConcatPidls(Acc.get(), Found.get());
    ULONG A = SFGAO_FOLDER;
    LPCITEMIDLIST Items[] = {Found.get()};
    if (FAILED(Folder->GetAttributesOf(1, Items, &A)) || !(A & SFGAO_FOLDER)) return nullptr;
    TComPtr<IShellFolder> Next;
    if (FAILED(Folder->BindToObject(Found.get(), nullptr, IID_IShellFolder, Next.ReceiveVoid()))) return nullptr;
    Acc.reset(ConcatPidls(Acc.get(), Found.get()));
    Folder = Next;
  }
  return nullptr;
}

LPITEMIDLIST ResolvePath(const String& Path, TcxCustomShellRoot* Root, int Flags, bool MustBeUnderRoot) {
  if (!Root) return nullptr;
  Root->EnsureResolved();
  if (!Root->Pidl()) return nullptr;
  if (Path.empty()) return CopyPidl(Root->Pidl());
  // The text is parsed as typed (names of the file system differ by case); only comparisons
  // with display names ignore case.
  String Text = Path;
  TcxPathKind Kind = ClassifyPath(Text, UpperText(PidlToPath(Root->Pidl())), false);
  LPITEMIDLIST Result = nullptr;
  switch (Kind) {
    case pkRelative: {
      if (LPITEMIDLIST Child = FindChildByName(Root->ShellFolder(), Text, Flags)) {
        Result = ConcatPidls(Root->Pidl(), Child);
        FreePidl(Child);
      } else {
        String Upper = UpperText(Text);
        for (const auto& Row : cxShellSpecialFolderTable())
          if (Row.Pidl && Row.UpperDisplayName == Upper && IsVisibleUnderFlags(Flags, Row.Attributes)) {
            Result = CopyPidl(Row.Pidl);
            break;
          }
      }
      break;
    }
    case pkNamesFromDesktop:
    case pkNamesFromRoot:
      Result = ResolveNamesPath(Text, Root, Flags);
      break;
    case pkInvalid:
      return nullptr;
    default:
      Result = FindChildByName(DesktopFolder().Get(), Text, Flags);
      break;
  }
  if (Result && MustBeUnderRoot && !PidlStartsWith(Root->Pidl(), Result)) {
    FreePidl(Result);
    return nullptr;
  }
  return Result;
}

String PidlDisplayText(LPCITEMIDLIST List, bool FullPath) {
  if (!List) return String();
  TComPtr<IShellFolder> Desktop = DesktopFolder();
  if (FullPath) {
    String P = PidlToPath(List);
    if (!P.empty()) return P;
    String Text;
    TComPtr<IShellFolder> Folder = Desktop;
    for (LPCITEMIDLIST Item = List; Item && PidlItemCount(Item) > 0; Item = NextItem(Item)) {
      TPidlPtr One(FirstItemPidl(Item));
      if (!Text.empty()) Text += "\\";
      Text += GetDisplayNameInFolder(Folder.Get(), One.get());
      TComPtr<IShellFolder> Next;
      if (FAILED(Folder->BindToObject(One.get(), nullptr, IID_IShellFolder, Next.ReceiveVoid()))) break;
      Folder = Next;
    }
    return Text;
  }
  if (PidlItemCount(List) == 0) return GetDisplayNameInFolder(Desktop.Get(), List, SHGDN_NORMAL);
  TcxShellFolder F(List);
  return GetDisplayNameInFolder(F.ParentShellFolder(), F.RelativePIDL(), SHGDN_NORMAL);
}

bool PidlHasIcon(LPCITEMIDLIST List) {
  SHFILEINFOA Info;
  return SHGetFileInfoA(reinterpret_cast<const char*>(List), 0, &Info, sizeof Info,
                        SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON) != 0;
}
