#pragma once
// The shell namespace over the Linux file system, in the shape the shell controls speak:
// item ID lists, the task allocator, display-name results, folders and their enumerators,
// special-folder locations, paths of lists, file information with the system image list, and
// registration for change notices.
//
// The namespace: the desktop (the empty list) holds "Home" ($HOME), "Computer" and the entries
// of the desktop folder. Computer holds "File System" (/) and every mount with a block device
// or a network file system outside /proc, /sys, /dev and /run (but /run/media); mounts under
// /media or /run/media are removable. Absolute paths parse through Computer and the deepest
// mount. Every item carries its kind in its first byte and its name (or, for Home and mounts,
// the path it stands for) after it, so a list keeps its meaning when the environment changes.
//
// Where the namespace gets its folders (home, desktop, user folders, trash, mounts) is one
// provider (ShellSetEnvironment), which tests point at a temporary tree.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/controls/ImageList.h"
#include "platform/rtl/ComObj.h"
#include "platform/win/FileApi.h"
#include "platform/win/Ole2.h"
#include "platform/win/Windows.h"

using HANDLE = void*;

#pragma pack(push, 1)
struct SHITEMID {
  uint16_t cb;  // the item's size, this field included
  uint8_t abID[1];
};
struct ITEMIDLIST {
  SHITEMID mkid;
};
#pragma pack(pop)
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using PIDLIST_ABSOLUTE = ITEMIDLIST*;

// ---- Task allocator -------------------------------------------------------------------------------
class IMalloc : public IUnknown {
public:
  virtual void* Alloc(size_t Size) = 0;
  virtual void* Realloc(void* Block, size_t Size) = 0;
  virtual void Free(void* Block) = 0;
  virtual size_t GetSize(void* Block) = 0;
};
HRESULT SHGetMalloc(IMalloc** Malloc);
void CoTaskMemFree(void* Block);
void* CoTaskMemAlloc(size_t Size);
// Blocks of the task allocator not yet freed (tests check that lists are not leaked).
long ShellTaskAllocations();

// ---- Display names ------------------------------------------------------------------------------
constexpr UINT STRRET_WSTR = 0;
constexpr UINT STRRET_OFFSET = 1;
constexpr UINT STRRET_CSTR = 2;
struct STRRET {
  UINT uType = STRRET_CSTR;
  union {
    char16_t* pOleStr;  // from the task allocator
    UINT uOffset;       // of the text inside the item's list
    char cStr[MAX_PATH];
  };
  STRRET() : cStr() {}
};

constexpr DWORD SHGDN_NORMAL = 0x0000;
constexpr DWORD SHGDN_INFOLDER = 0x0001;
constexpr DWORD SHGDN_FOREDITING = 0x1000;
constexpr DWORD SHGDN_FORADDRESSBAR = 0x4000;
constexpr DWORD SHGDN_FORPARSING = 0x8000;

constexpr DWORD SHCONTF_FOLDERS = 0x20;
constexpr DWORD SHCONTF_NONFOLDERS = 0x40;
constexpr DWORD SHCONTF_INCLUDEHIDDEN = 0x80;

constexpr ULONG SFGAO_CANCOPY = 0x1;
constexpr ULONG SFGAO_CANMOVE = 0x2;
constexpr ULONG SFGAO_CANLINK = 0x4;
constexpr ULONG SFGAO_CANRENAME = 0x10;
constexpr ULONG SFGAO_CANDELETE = 0x20;
constexpr ULONG SFGAO_DROPTARGET = 0x100;
constexpr ULONG SFGAO_CAPABILITYMASK = 0x177;
constexpr ULONG SFGAO_LINK = 0x10000;
constexpr ULONG SFGAO_SHARE = 0x20000;
constexpr ULONG SFGAO_READONLY = 0x40000;
constexpr ULONG SFGAO_HIDDEN = 0x80000;
constexpr ULONG SFGAO_REMOVABLE = 0x2000000;
constexpr ULONG SFGAO_FILESYSANCESTOR = 0x10000000;
constexpr ULONG SFGAO_FOLDER = 0x20000000;
constexpr ULONG SFGAO_FILESYSTEM = 0x40000000;
constexpr ULONG SFGAO_HASSUBFOLDER = 0x80000000;

// ---- Folders --------------------------------------------------------------------------------------
class IEnumIDList : public IUnknown {
public:
  // Up to Count relative lists (the caller frees them); S_FALSE when fewer came.
  virtual HRESULT Next(ULONG Count, LPITEMIDLIST* Items, ULONG* Fetched) = 0;
  virtual HRESULT Skip(ULONG Count) = 0;
  virtual HRESULT Reset() = 0;
};

class IShellFolder : public IUnknown {
public:
  // A path below this folder ("a/b"; absolute "/..." on the desktop and on Computer; our
  // "::{...}" names on the desktop) into a list relative to the folder. Attributes (may be
  // null) asks for and returns attributes as GetAttributesOf.
  virtual HRESULT ParseDisplayName(HWND Owner, void* BindContext, const char16_t* Name, ULONG* Eaten,
                                   LPITEMIDLIST* Pidl, ULONG* Attributes) = 0;
  virtual HRESULT EnumObjects(HWND Owner, DWORD Flags, IEnumIDList** EnumList) = 0;
  // The folder of a relative list (IID_IShellFolder).
  virtual HRESULT BindToObject(LPCITEMIDLIST Pidl, void* BindContext, const IID& Iid, void** Out) = 0;
  // In the low 16 bits: negative, 0 or positive (the name case-folded, then its bytes).
  virtual HRESULT CompareIDs(LPARAM Param, LPCITEMIDLIST Pidl1, LPCITEMIDLIST Pidl2) = 0;
  virtual HRESULT CreateViewObject(HWND Owner, const IID& Iid, void** Out) = 0;
  // Attributes the items share: In asks (0: every attribute cheap to find), Out the answer.
  virtual HRESULT GetAttributesOf(UINT Count, LPCITEMIDLIST* Pidls, ULONG* InOut) = 0;
  virtual HRESULT GetUIObjectOf(HWND Owner, UINT Count, LPCITEMIDLIST* Pidls, const IID& Iid, UINT* Reserved,
                                void** Out) = 0;
  virtual HRESULT GetDisplayNameOf(LPCITEMIDLIST Pidl, DWORD Flags, STRRET* Name) = 0;
  // Renames the item in the file system; Out (may be null) gets its new relative list.
  virtual HRESULT SetNameOf(HWND Owner, LPCITEMIDLIST Pidl, const char16_t* Name, DWORD Flags,
                            LPITEMIDLIST* Out) = 0;
};

class IQueryInfo : public IUnknown {
public:
  // The item's tip text (task allocator).
  virtual HRESULT GetInfoTip(DWORD Flags, char16_t** Tip) = 0;
  virtual HRESULT GetInfoFlags(DWORD* Flags) = 0;
};

// ---- Context menus --------------------------------------------------------------------------------
// The menu of file-system items: "Open", "New Folder" (inside a folder; "New Folder (2)" ... when
// the name is taken), a separator and "Move to Trash" (into the trash's "files" with its
// ".trashinfo" in "info"; greyed for an item on another file system than the trash, or one
// holding the trash).
constexpr UINT CMF_NORMAL = 0x0;
constexpr UINT GCS_VERBA = 0x0;
struct CMINVOKECOMMANDINFO {
  DWORD cbSize = sizeof(CMINVOKECOMMANDINFO);
  DWORD fMask = 0;
  HWND hwnd = nullptr;
  // A verb text, or the command's offset from the first command (a value below 0x10000).
  const char* lpVerb = nullptr;
  const char* lpParameters = nullptr;
  const char* lpDirectory = nullptr;
  int nShow = 0;
  DWORD dwHotKey = 0;
  HANDLE hIcon = nullptr;
};
// The command offset N as a verb.
inline const char* MakeIntVerb(UINT N) { return reinterpret_cast<const char*>(uintptr_t(N)); }

class IContextMenu : public IUnknown {
public:
  // Inserts the commands at IndexMenu, numbered from FirstCommand; the result's code is the
  // number of command ids used.
  virtual HRESULT QueryContextMenu(HMENU Menu, UINT IndexMenu, UINT FirstCommand, UINT LastCommand, UINT Flags) = 0;
  virtual HRESULT InvokeCommand(CMINVOKECOMMANDINFO* Info) = 0;
  virtual HRESULT GetCommandString(UINT_PTR Command, UINT Type, UINT* Reserved, char* Name, UINT MaxCount) = 0;
};
// Menus with items of their own drawing get the owner's menu messages passed on.
class IContextMenu2 : public IContextMenu {
public:
  virtual HRESULT HandleMenuMsg(UINT Msg, WPARAM WParam, LPARAM LParam) = 0;
};
extern const IID IID_IContextMenu;
extern const IID IID_IContextMenu2;

// ---- Drag and drop ---------------------------------------------------------------------------------
// Folders give their items' data object (GetUIObjectOf with IID_IDataObject: the items'
// absolute lists in the format below) and a file-system folder its drop target
// (CreateViewObject, or GetUIObjectOf of one folder item, with IID_IDropTarget): dropped items
// move on one file system and are copied across; Ctrl copies, Ctrl+Shift links; an existing
// name is never overwritten and a folder is never dropped into itself.
constexpr const char* CFSTR_SHELLIDLIST = "Shell IDList Array";
// The absolute lists a data object carries (task allocator; the caller frees them).
std::vector<LPITEMIDLIST> ShellDataObjectLists(IDataObject* Data);

extern const IID IID_IShellFolder;
extern const IID IID_IEnumIDList;
extern const IID IID_IQueryInfo;
extern const IID IID_IShellFolder2;
extern const IID IID_IShellDetails;
// Our own parsing names of the virtual folders.
extern const char* const CLSID_ComputerName;  // "::{...}" of Computer

HRESULT SHGetDesktopFolder(IShellFolder** Folder);

// ---- Special folders ------------------------------------------------------------------------------
constexpr int CSIDL_DESKTOP = 0x00;
constexpr int CSIDL_PERSONAL = 0x05;
constexpr int CSIDL_BITBUCKET = 0x0A;
constexpr int CSIDL_MYMUSIC = 0x0D;
constexpr int CSIDL_MYVIDEO = 0x0E;
constexpr int CSIDL_DESKTOPDIRECTORY = 0x10;
constexpr int CSIDL_DRIVES = 0x11;
constexpr int CSIDL_TEMPLATES = 0x15;
constexpr int CSIDL_APPDATA = 0x1A;
constexpr int CSIDL_LOCAL_APPDATA = 0x1C;
constexpr int CSIDL_MYPICTURES = 0x27;
constexpr int CSIDL_PROFILE = 0x28;
// Absolute list of a special folder (task allocator); E_INVALIDARG for a folder this system
// does not have or that does not exist.
HRESULT SHGetSpecialFolderLocation(HWND Owner, int Folder, LPITEMIDLIST* Pidl);
HRESULT SHGetFolderLocation(HWND Owner, int Folder, void* Token, DWORD Reserved, LPITEMIDLIST* Pidl);
// The file-system path of an absolute list; FALSE (and "") for a virtual item. Buffers of
// MAX_PATH + 1 units.
BOOL SHGetPathFromIDListA(LPCITEMIDLIST Pidl, char* Path);
BOOL SHGetPathFromIDListW(LPCITEMIDLIST Pidl, char16_t* Path);

// ---- File information and the system image list --------------------------------------------------
constexpr UINT SHGFI_SMALLICON = 0x1;
constexpr UINT SHGFI_OPENICON = 0x2;
constexpr UINT SHGFI_PIDL = 0x8;
constexpr UINT SHGFI_USEFILEATTRIBUTES = 0x10;
constexpr UINT SHGFI_DISPLAYNAME = 0x200;
constexpr UINT SHGFI_TYPENAME = 0x400;
constexpr UINT SHGFI_ATTRIBUTES = 0x800;
constexpr UINT SHGFI_SYSICONINDEX = 0x4000;
// With SHGFI_ATTRIBUTES: only the attributes asked for in dwAttributes are answered.
constexpr UINT SHGFI_ATTR_SPECIFIED = 0x20000;
struct SHFILEINFOA {
  void* hIcon = nullptr;
  int iIcon = 0;
  DWORD dwAttributes = 0;
  char szDisplayName[MAX_PATH] = {};
  char szTypeName[80] = {};
};
// Path is a text path or (SHGFI_PIDL) an absolute list. With SHGFI_SYSICONINDEX the result is
// the system image list (also for a path that does not exist, and with USEFILEATTRIBUTES without
// touching the disk); for a list of an item that does not exist the result is 0.
DWORD_PTR SHGetFileInfoA(const char* Path, DWORD FileAttributes, SHFILEINFOA* Info, UINT InfoSize, UINT Flags);

// The icons of the system image lists (16 by 16 with SHGFI_SMALLICON, else 32 by 32; the
// overlays 1 shared, 2 link), followed by the generic icons of file types: a file's icon is its
// type's generic icon by its name (MimeInfo.h), else siFile.
enum TShellIcon { siFile, siFolder, siFolderOpen, siHome, siComputer, siDrive, siRemovable, siDesktop,
                  siTrash, siShareOverlay, siLinkOverlay, siIconCount };
// Where the icons come from: the installed icon theme (Adwaita PNGs, a missing one drawn) or
// always our drawn set (tests). Only before the list is first used.
void ShellUseThemeIcons(bool Value);

// ---- Opening an item --------------------------------------------------------------------------------
// ShellExecuteExA opens a file, folder or URL as ShellExecute does (the desktop's program, through
// the replaceable launcher of platform/win/ShellApi.h). With SEE_MASK_IDLIST (or INVOKEIDLIST) the
// item is the absolute list lpIDList: its file-system path is opened (its exact bytes); an item
// without one (Computer, the desktop of a home without a desktop folder) answers FALSE.
constexpr ULONG SEE_MASK_IDLIST = 0x4;
constexpr ULONG SEE_MASK_INVOKEIDLIST = 0xC;
struct SHELLEXECUTEINFOA {
  DWORD cbSize = sizeof(SHELLEXECUTEINFOA);
  ULONG fMask = 0;
  HWND hwnd = nullptr;
  const char* lpVerb = nullptr;
  const char* lpFile = nullptr;
  const char* lpParameters = nullptr;
  const char* lpDirectory = nullptr;
  int nShow = 0;
  HINSTANCE hInstApp = nullptr;  // the ShellExecute result (above 32: success)
  void* lpIDList = nullptr;
};
BOOL ShellExecuteExA(SHELLEXECUTEINFOA* Info);

// ---- Change notices -------------------------------------------------------------------------------
constexpr LONG SHCNE_RENAMEITEM = 0x1;
constexpr LONG SHCNE_CREATE = 0x2;
constexpr LONG SHCNE_DELETE = 0x4;
constexpr LONG SHCNE_MKDIR = 0x8;
constexpr LONG SHCNE_RMDIR = 0x10;
constexpr LONG SHCNE_ATTRIBUTES = 0x800;
constexpr LONG SHCNE_UPDATEDIR = 0x1000;
constexpr LONG SHCNE_UPDATEITEM = 0x2000;
constexpr LONG SHCNE_UPDATEIMAGE = 0x8000;
constexpr LONG SHCNE_RENAMEFOLDER = 0x20000;
constexpr int SHCNRF_InterruptLevel = 0x1;
constexpr int SHCNRF_ShellLevel = 0x2;
struct SHChangeNotifyEntry {
  LPCITEMIDLIST pidl;
  BOOL fRecursive;
};
// Watches the entries' folders (recursive: also every folder below that was enumerated, now or
// later) and posts Message to Window for each change: WParam a notice handle, LParam the event.
// 0 on failure.
ULONG SHChangeNotifyRegister(HWND Window, int Sources, LONG Events, UINT Message, int Count,
                             const SHChangeNotifyEntry* Entries);
BOOL SHChangeNotifyDeregister(ULONG Id);
// The pair of absolute lists of a notice (the item, and its new list for a rename; the second
// may be null); null when the notice is gone (its registration ended). Unlock frees the notice.
HANDLE SHChangeNotification_Lock(HANDLE Notice, DWORD ProcessId, LPITEMIDLIST** Pidls, LONG* Event);
BOOL SHChangeNotification_Unlock(HANDLE Lock);
// Notices posted and not yet unlocked (tests check that none is lost).
int ShellPendingNotices();

// ---- The shell library ----------------------------------------------------------------------------
// The entries bound at run time by name or export ordinal (2 register, 4 deregister of change
// notices); null for an unknown one or while the entries are switched off (tests).
void* ShellGetProcAddress(const char* Name);
void* ShellGetProcAddressByOrdinal(int Ordinal);
void ShellSetEntriesAvailable(bool Value);

// ---- Where the namespace gets its folders ---------------------------------------------------------
struct TShellMount {
  std::string Path;  // the mount point
  std::string Label;  // shown name ("" : the last name of the path)
  bool Removable = false;
};
struct TShellEnvironment {
  std::string Home;
  std::string DesktopDir;                   // "" : none
  std::map<int, std::string> SpecialDirs;  // CSIDL to a folder
  std::string TrashDir;                     // the trash (its "files" and "info" inside)
  std::vector<TShellMount> Mounts;          // "/" first
};
// The environment of this user: $HOME, user-dirs.dirs, XDG folders, /proc/self/mountinfo.
TShellEnvironment ShellDefaultEnvironment();
// The mounts of a mountinfo text, filtered and labelled as the namespace shows them.
std::vector<TShellMount> ShellParseMountInfo(const std::string& MountInfo);
// The special folders of a home with a user-dirs.dirs text (may be empty).
std::map<int, std::string> ShellParseUserDirs(const std::string& Home, const std::string& UserDirs,
                                              const std::string& ConfigHome, const std::string& DataHome);
void ShellSetEnvironment(const TShellEnvironment& Env);
TShellEnvironment ShellEnvironment();
