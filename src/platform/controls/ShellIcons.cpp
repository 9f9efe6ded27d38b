// The system image lists of the shell (16 x 16 and 32 x 32, the same icons and overlays at the
// same indexes; a file's icon is its type's generic icon, by name) and the file information
// routine; the shell library's entries bound at run time.

#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/controls/ShellInternal.h"
#include "platform/rtl/SysUtils.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Png.h"
#include "platform/rtl/MimeInfo.h"

namespace bx_controls::shell {
namespace {

std::atomic<bool> UseThemeIcons{true};
std::atomic<bool> EntriesAvailable{true};
std::once_flag IconsOnce;
HIMAGELIST SystemSmallIcons = nullptr;
HIMAGELIST SystemLargeIcons = nullptr;

// The generic icons of file types (the desktop's names, MimeInfo.h), after the fixed icons; a
// drawn one is the file with a band of its colour.
struct TGenericIcon {
  const char* Name;
  uint32_t Colour;
};
constexpr TGenericIcon GenericIcons[] = {
    {"image-x-generic", 0xFF2E9E4Fu},        {"audio-x-generic", 0xFFE08A1Eu},
    {"video-x-generic", 0xFF8E44ADu},        {"package-x-generic", 0xFF8B5A2Bu},
    {"font-x-generic", 0xFF34495Eu},         {"x-office-document", 0xFF2A6FDBu},
    {"x-office-spreadsheet", 0xFF1E8449u},   {"x-office-presentation", 0xFFD35400u},
    {"x-office-drawing", 0xFFC0392Bu},       {"application-x-executable", 0xFF7F8C8Du},
    {"text-x-script", 0xFF16A085u},          {"text-html", 0xFF2980B9u},
};
constexpr int GenericIconCount = int(sizeof GenericIcons / sizeof GenericIcons[0]);

// ---- Drawn icons ----------------------------------------------------------------------------------
struct TIconPainter {
  uint32_t Pixels[16 * 16] = {};
  void Fill(int L, int T, int R, int B, uint32_t C) {
    for (int Y = T; Y < B; ++Y)
      for (int X = L; X < R; ++X) Pixels[Y * 16 + X] = C;
  }
  void Frame(int L, int T, int R, int B, uint32_t C) {
    Fill(L, T, R, T + 1, C);
    Fill(L, B - 1, R, B, C);
    Fill(L, T, L + 1, B, C);
    Fill(R - 1, T, R, B, C);
  }
};

constexpr uint32_t kOutline = 0xFF5A4A1Au, kFolderBack = 0xFFD9A72Bu, kFolderFront = 0xFFF4C84Au;

void DrawFolder(TIconPainter& P, bool Open) {
  P.Fill(1, 3, 7, 5, kFolderBack);
  P.Frame(1, 3, 7, 5, kOutline);
  P.Fill(1, 4, 15, 14, kFolderBack);
  P.Frame(1, 4, 15, 14, kOutline);
  if (Open) {
    P.Fill(3, 7, 15, 14, kFolderFront);
    P.Frame(3, 7, 15, 14, kOutline);
  } else {
    P.Fill(2, 6, 14, 13, kFolderFront);
  }
}

void DrawIcon(TShellIcon Which, TIconPainter& P) {
  switch (Which) {
    case siFile:
      P.Fill(3, 1, 13, 15, 0xFFFFFFFFu);
      P.Frame(3, 1, 13, 15, 0xFF606060u);
      for (int Y = 4; Y < 13; Y += 2) P.Fill(5, Y, 11, Y + 1, 0xFFA0A0A0u);
      break;
    case siFolder: DrawFolder(P, false); break;
    case siFolderOpen: DrawFolder(P, true); break;
    case siHome:
      for (int Y = 1; Y < 8; ++Y) P.Fill(8 - Y, Y, 8 + Y, Y + 1, 0xFFB03A2Eu);
      P.Fill(3, 8, 13, 15, 0xFFF0E6D2u);
      P.Frame(3, 8, 13, 15, 0xFF604020u);
      P.Fill(7, 11, 10, 15, 0xFF604020u);
      break;
    case siComputer:
      P.Fill(1, 2, 15, 11, 0xFF303030u);
      P.Fill(2, 3, 14, 10, 0xFF3A78C8u);
      P.Fill(6, 11, 10, 13, 0xFF606060u);
      P.Fill(3, 13, 13, 15, 0xFF404040u);
      break;
    case siDrive:
    case siRemovable:
      P.Fill(1, 5, 15, 12, 0xFF9098A0u);
      P.Frame(1, 5, 15, 12, 0xFF404850u);
      P.Fill(11, 8, 13, 10, Which == siDrive ? 0xFF30C030u : 0xFFE08020u);
      break;
    case siDesktop:
      P.Fill(1, 2, 15, 13, 0xFF2C5A8Cu);
      P.Frame(1, 2, 15, 13, 0xFF1A2A3Au);
      P.Fill(1, 13, 15, 15, 0xFF505050u);
      break;
    case siTrash:
      P.Fill(3, 3, 13, 4, 0xFF505050u);
      P.Fill(4, 4, 12, 15, 0xFFB0B0B0u);
      P.Frame(4, 4, 12, 15, 0xFF505050u);
      break;
    case siShareOverlay:
      P.Fill(0, 10, 6, 16, 0xFF2060C0u);
      P.Frame(0, 10, 6, 16, 0xFFFFFFFFu);
      break;
    case siLinkOverlay:
      // A small arrow in a white box at the bottom left.
      P.Fill(0, 9, 7, 16, 0xFFFFFFFFu);
      P.Frame(0, 9, 7, 16, 0xFF000000u);
      P.Fill(2, 11, 5, 12, 0xFF000000u);
      P.Fill(4, 11, 5, 14, 0xFF000000u);
      P.Fill(2, 13, 3, 14, 0xFF000000u);
      break;
    default: break;
  }
}

const char* ThemeIconFile(TShellIcon Which) {
  switch (Which) {
    case siFile: return "mimetypes/text-x-generic.png";
    case siFolder: return "places/folder.png";
    case siFolderOpen: return "status/folder-open.png";
    case siHome: return "places/user-home.png";
    case siComputer: return "devices/computer.png";
    case siDrive: return "devices/drive-harddisk.png";
    case siRemovable: return "devices/drive-removable-media.png";
    case siDesktop: return "places/user-desktop.png";
    case siTrash: return "places/user-trash.png";
    default: return nullptr;  // the overlays are always ours: the theme's emblems fill the icon
  }
}

// The theme's file of icon I (fixed or generic); null for none.
std::string ThemeIconPath(int I) {
  if (I < siIconCount) {
    const char* File = ThemeIconFile(TShellIcon(I));
    return File ? File : "";
  }
  return std::string("mimetypes/") + GenericIcons[I - siIconCount].Name + ".png";
}

int AddThemeIcon(HIMAGELIST List, int I, int Size) {
  const std::string File = ThemeIconPath(I);
  if (File.empty()) return -1;
  HBITMAP B = LoadPngBitmap("/usr/share/icons/Adwaita/" + std::to_string(Size) + "x" + std::to_string(Size) + "/" + File);
  if (!B) return -1;
  int Index = ImageList_Add(List, B, nullptr);
  DeleteObject(B);
  if (Index >= 0) return Index;
  return -1;
}

void DrawAnyIcon(int I, TIconPainter& P) {
  if (I < siIconCount) {
    DrawIcon(TShellIcon(I), P);
    return;
  }
  DrawIcon(siFile, P);
  P.Fill(4, 2, 12, 5, GenericIcons[I - siIconCount].Colour);
}

void FillSystemIcons() {
  const int Count = siIconCount + GenericIconCount;
  SystemSmallIcons = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, Count, 4);
  SystemLargeIcons = ImageList_Create(32, 32, ILC_COLOR32 | ILC_MASK, Count, 4);
  for (int I = 0; I < Count; ++I) {
    TIconPainter P;
    DrawAnyIcon(I, P);
    if (!UseThemeIcons || AddThemeIcon(SystemSmallIcons, I, 16) != I) {
      ImageList_InsertPixels(SystemSmallIcons, -1, P.Pixels);
    }
    if (!UseThemeIcons || AddThemeIcon(SystemLargeIcons, I, 32) != I) {
      // The drawn icon at twice its size.
      uint32_t Large[32 * 32];
      for (int Y = 0; Y < 32; ++Y)
        for (int X = 0; X < 32; ++X) Large[Y * 32 + X] = P.Pixels[(Y / 2) * 16 + X / 2];
      ImageList_InsertPixels(SystemLargeIcons, -1, Large);
    }
  }
  for (HIMAGELIST L : {SystemSmallIcons, SystemLargeIcons}) {
    ImageList_SetOverlayImage(L, siShareOverlay, 1);
    ImageList_SetOverlayImage(L, siLinkOverlay, 2);
  }
}

HIMAGELIST SmallIcons() {
  std::call_once(IconsOnce, FillSystemIcons);
  return SystemSmallIcons;
}

HIMAGELIST LargeIcons() {
  std::call_once(IconsOnce, FillSystemIcons);
  return SystemLargeIcons;
}

// A file's icon: its type's generic icon, found by its name alone (never its content), else
// the plain file.
int FileIconOf(const std::string& Name) {
  const String Generic = MimeTypeGenericIcon(MimeTypeOfFileName(Name));
  if (Generic.empty()) return siFile;
  for (int K = 0; K < GenericIconCount; ++K)
    if (Generic == GenericIcons[K].Name) return siIconCount + K;
  return siFile;
}

TShellIcon IconOf(const TLocation& L, bool Folder, bool Open) {
  if (L.Kind == TLocation::lkDesktop) return siDesktop;
  if (L.Kind == TLocation::lkComputer) return siComputer;
  if (L.ItemKind == kHome) return siHome;
  if (L.ItemKind == kMount) return L.Removable ? siRemovable : siDrive;
  if (Folder) {
    std::string Trash = ShellEnvironment().TrashDir;
    if (!Trash.empty() && L.Path == JoinPath(Trash, "files")) return siTrash;
    return Open ? siFolderOpen : siFolder;
  }
  return siFile;
}

}  // namespace
}  // namespace bx_controls::shell

using namespace bx_controls::shell;

void ShellUseThemeIcons(bool Value) { UseThemeIcons = Value; }

DWORD_PTR SHGetFileInfoA(const char* Path, DWORD FileAttributes, SHFILEINFOA* Info, UINT InfoSize, UINT Flags) {
  if (!Path) return 0;
  SHFILEINFOA Scratch;
  SHFILEINFOA& Out = Info && InfoSize >= sizeof(SHFILEINFOA) ? *Info : Scratch;
  bool Open = Flags & SHGFI_OPENICON;
  TShellIcon Icon = siFile;
  int IconIndex = -1;  // a file's generic icon, else Icon
  std::string Name, TypeName;
  ULONG Attrs = 0;
  if (Flags & SHGFI_PIDL) {
    auto Pidl = reinterpret_cast<LPCITEMIDLIST>(Path);
    TLocation L = Locate(Pidl);
    if (L.Kind == TLocation::lkInvalid) return 0;
    struct stat St;
    bool Folder = L.Kind != TLocation::lkPath || (stat(L.Path.c_str(), &St) == 0 && S_ISDIR(St.st_mode));
    if (L.Kind == TLocation::lkPath && !Folder && lstat(L.Path.c_str(), &St) != 0) return 0;  // gone
    Icon = IconOf(L, Folder, Open);
    Name = L.Name;
    if (Icon == siFile) IconIndex = FileIconOf(Name);
    TypeName = Folder ? "Folder" : "File";
    Attrs = Folder ? SFGAO_FOLDER : 0;
    if (L.Kind == TLocation::lkPath) Attrs |= SFGAO_FILESYSTEM;
  } else {
    std::string P = Path;
    bool Folder;
    if (Flags & SHGFI_USEFILEATTRIBUTES) {
      Folder = FileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    } else {
      struct stat St;
      Folder = stat(P.c_str(), &St) == 0 && S_ISDIR(St.st_mode);
    }
    Icon = Folder ? (Open ? siFolderOpen : siFolder) : siFile;
    auto Slash = P.find_last_of("/\\");
    Name = Slash == std::string::npos ? P : P.substr(Slash + 1);
    if (Icon == siFile) IconIndex = FileIconOf(Name);
    TypeName = Folder ? "Folder" : "File";
  }
  Out.iIcon = IconIndex >= 0 ? IconIndex : int(Icon);
  if (Flags & SHGFI_DISPLAYNAME) {
    Name = Utf8Repaired(Name);  // shown: invalid bytes visible
    std::strncpy(Out.szDisplayName, Name.c_str(), sizeof Out.szDisplayName - 1);
    Out.szDisplayName[sizeof Out.szDisplayName - 1] = 0;
  }
  if (Flags & SHGFI_TYPENAME) {
    std::strncpy(Out.szTypeName, TypeName.c_str(), sizeof Out.szTypeName - 1);
    Out.szTypeName[sizeof Out.szTypeName - 1] = 0;
  }
  if ((Flags & SHGFI_ATTRIBUTES) && (Flags & SHGFI_PIDL)) {
    // The item's own attributes, as its folder gives them (SHGFI_ATTR_SPECIFIED: only those asked
    // for in dwAttributes).
    const ULONG Asked = (Flags & SHGFI_ATTR_SPECIFIED) ? Out.dwAttributes : 0;
    TComPtr<IShellFolder> Desktop;
    LPCITEMIDLIST Items[] = {reinterpret_cast<LPCITEMIDLIST>(Path)};
    ULONG A = Asked;
    if (SUCCEEDED(SHGetDesktopFolder(Desktop.Receive())) && SUCCEEDED(Desktop->GetAttributesOf(1, Items, &A)))
      Attrs = A;
    else if (Asked)
      Attrs &= Asked;
  }
  if (Flags & SHGFI_ATTRIBUTES) Out.dwAttributes = Attrs;
  if (Flags & SHGFI_SYSICONINDEX)
    return reinterpret_cast<DWORD_PTR>((Flags & SHGFI_SMALLICON) ? SmallIcons() : LargeIcons());
  return 1;
}

// ---- The shell library ----------------------------------------------------------------------------

void ShellSetEntriesAvailable(bool Value) { EntriesAvailable = Value; }

void* ShellGetProcAddress(const char* Name) {
  if (!EntriesAvailable || !Name) return nullptr;
  if (std::strcmp(Name, "SHGetFolderLocation") == 0) return reinterpret_cast<void*>(&SHGetFolderLocation);
  if (std::strcmp(Name, "SHGetPathFromIDListA") == 0) return reinterpret_cast<void*>(&SHGetPathFromIDListA);
  if (std::strcmp(Name, "SHGetPathFromIDListW") == 0) return reinterpret_cast<void*>(&SHGetPathFromIDListW);
  return nullptr;
}

void* ShellGetProcAddressByOrdinal(int Ordinal) {
  if (!EntriesAvailable) return nullptr;
  if (Ordinal == 2) return reinterpret_cast<void*>(&SHChangeNotifyRegister);
  if (Ordinal == 4) return reinterpret_cast<void*>(&SHChangeNotifyDeregister);
  return nullptr;
}
