#pragma once
// What the shell's sources share: the items of a list, where a list leads, and the folders
// enumerated so far (recursive change watches follow them).

#include <functional>
#include <string>
#include <vector>

#include "platform/controls/ShlObj.h"

namespace bx_controls::shell {

// Item kinds (the first byte after the size).
constexpr uint8_t kComputer = 'C';
constexpr uint8_t kHome = 'H';
constexpr uint8_t kMount = 'M';  // a flags byte (1: removable), then the mount point
constexpr uint8_t kEntry = 'F';  // a name inside its parent folder

using TItemBytes = std::vector<uint8_t>;  // one item with its size field

TItemBytes MakeItem(uint8_t Kind, const std::string& Data, uint8_t Flags = 0);
// A new list (task allocator) of the items, with its terminator.
LPITEMIDLIST BuildList(const std::vector<TItemBytes>& Items);
std::vector<TItemBytes> SplitList(LPCITEMIDLIST List);

// Where a list leads.
struct TLocation {
  enum TKind { lkDesktop, lkComputer, lkPath, lkInvalid } Kind = lkInvalid;
  std::string Path;         // for lkPath (and the desktop folder for lkDesktop)
  uint8_t ItemKind = 0;     // the last item's kind (0 for the desktop)
  bool Removable = false;   // a removable mount
  std::string Name;         // the last item's shown name
};
TLocation Locate(LPCITEMIDLIST Absolute);
TLocation LocateItems(const std::vector<TItemBytes>& Items);
// The absolute list of an absolute path through Computer and the deepest mount; null when the
// path is not absolute, names "." or "..", or (MustExist) an entry is missing.
// "." and ".." parts are resolved as the file system resolves them (see ResolveDotParts).
LPITEMIDLIST ParseAbsolutePath(const std::string& Path, bool MustExist = true);
bool HasDotParts(const std::string& Path);
// An absolute path with its "." and ".." parts taken away as the file system takes them; false
// when it cannot be followed (a part before them that is no folder, or missing).
bool ResolveDotParts(const std::string& Path, std::string& Resolved);
std::string JoinPath(const std::string& Folder, const std::string& Name);

// The context menu of file-system items (their paths); E_INVALIDARG without items.
HRESULT CreateShellContextMenu(const std::vector<std::string>& Paths, void** Out);
// The data object of absolute lists, and the drop target of a file-system folder.
HRESULT CreateShellDataObject(const std::vector<LPCITEMIDLIST>& AbsoluteLists, void** Out);
HRESULT CreateFolderDropTarget(const std::string& Folder, void** Out);
// The trash folder's contents as the namespace gives them: "files" and "info" inside it.
std::string ShellTrashDir();

// Folders enumerated so far; Watch is told each new one.
void NoteEnumeratedFolder(const std::string& Path);
std::vector<std::string> EnumeratedFoldersBelow(const std::string& Path);
void SetEnumeratedFolderListener(std::function<void(const std::string&)> Listener);

}  // namespace bx_controls::shell
