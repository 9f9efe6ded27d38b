#pragma once
// The logic of the open and save file dialogs, apart from any window: filters, file masks,
// the names typed into the name box (one, or several quoted ones), the default extension,
// the checks done before the dialog closes (file and path must exist, overwrite question) and
// the listing of a folder as the dialog shows it.
//
// Filters have the classic form "Description|*.ext;*.ext2|Other|*.*". File masks match file
// names without regard to case ("*.KML" finds "track.kml"), with "*" and "?" wildcards; "*.*"
// matches every name, extension or not.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/Windows.h"

// Dialog options with their classic values.
constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_SHOWHELP = 0x00000010;
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_NOTESTFILECREATE = 0x00010000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_ENABLESIZING = 0x00800000;
constexpr DWORD OFN_FORCESHOWHIDDEN = 0x10000000;

struct TFileFilter {
  std::string Description;
  std::vector<std::string> Masks;  // "*.kml", "*.*"...
};

// "A|*.a;*.b|B|*.c" -> {A: *.a, *.b}, {B: *.c}. A trailing description without masks takes
// "*"; empty entries are skipped.
std::vector<TFileFilter> ParseFileFilter(const std::string& filter);
// Case-insensitive wildcard match of a file name (no folder part) against one mask.
bool MatchesFileMask(const std::string& fileName, const std::string& mask);
bool MatchesFileFilter(const std::string& fileName, const TFileFilter& filter);

// The names in the name box: several quoted names ("a.kml" "b.kml") or one name as typed
// (surrounding spaces removed). Empty names are dropped.
std::vector<std::string> SplitFileNames(const std::string& text);

// The full path for a typed name: a relative name is taken in folder; without an extension it
// gets defaultExt (without the dot; nothing when empty), or else the extension of the current
// filter's first mask when that is a plain "*.ext".
std::string CompleteFileName(const std::string& folder, const std::string& typed, const std::string& defaultExt,
                             const TFileFilter* current = nullptr);

enum class TFileCheck {
  Ok,
  Invalid,            // empty name or a folder
  PathMissing,        // OFN_PATHMUSTEXIST: the folder does not exist
  FileMissing,        // OFN_FILEMUSTEXIST: the file does not exist
  ConfirmOverwrite,   // save with OFN_OVERWRITEPROMPT: the file exists, ask first
  ConfirmCreate,      // open with OFN_CREATEPROMPT: the file does not exist, ask first
};
// What stands between the chosen path and closing the dialog.
TFileCheck CheckFileName(const std::string& path, DWORD options, bool save);
// The question or message of a check, with the path in it (as the dialog shows it).
std::string FileCheckMessage(TFileCheck check, const std::string& path);

struct TFileEntry {
  std::string Name;
  bool Folder = false;
  int64_t Size = 0;
};
// The entries of a folder as the dialog lists them: subfolders first, then the files that
// match the filter (all files without one), each group sorted without regard to case. Names
// starting with "." are left out unless showHidden. An unreadable folder gives an empty list.
std::vector<TFileEntry> ListFolderForDialog(const std::string& folder, const TFileFilter* filter,
                                            bool showHidden);

// ---- The file dialog window ---------------------------------------------------------------------
// GetOpenFileName / GetSaveFileName show our own modal dialog (a window of the native controls:
// folder path, an Up button, the folder's list, the name box, the file types and OK / Cancel)
// over the owner, which is disabled meanwhile. Names and filters are UTF-8 strings, so there
// are no caller buffers to overrun. A check that fails (file or folder missing) is shown in the
// dialog's status line and the dialog stays; an existing file on save with OFN_OVERWRITEPROMPT
// asks in the status line and a second OK with the same name confirms.
//
// The hook, when set, is called with WM_INITDIALOG (lParam: the OPENFILENAME) once the dialog
// window exists, and then with every message of the dialog window (before its own handling;
// a non-zero result swallows it). Tests drive the dialog through it.

using LPOFNHOOKPROC = LRESULT (*)(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

struct OPENFILENAME {
  HWND hwndOwner = nullptr;
  std::string Filter;           // "Description|*.ext|..."
  DWORD nFilterIndex = 1;       // 1-based; in and out
  std::string File;             // in: the initial name; out: the chosen path (the first one)
  std::vector<std::string> Files;  // out: every chosen path (OFN_ALLOWMULTISELECT)
  std::string InitialDir;       // empty: the folder of File, else the current folder
  std::string Title;            // empty: "Open" or "Save As"
  std::string DefExt;           // without the dot
  DWORD Flags = 0;
  LPOFNHOOKPROC lpfnHook = nullptr;
  LPARAM lCustData = 0;
};

BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);

// Control ids of the dialog (for hooks and tests).
constexpr int IDC_FILEDLG_FOLDER = 1088;  // static: the folder shown
constexpr int IDC_FILEDLG_UP = 1037;      // button: the folder above
constexpr int IDC_FILEDLG_LIST = 1120;    // list box: folders ("[name]") and files
constexpr int IDC_FILEDLG_NAME = 1152;    // edit: the name box
constexpr int IDC_FILEDLG_TYPES = 1136;   // list box: the filters
constexpr int IDC_FILEDLG_STATUS = 1091;  // static: messages of the checks
constexpr int IDC_FILEDLG_OK = 1;         // IDOK
constexpr int IDC_FILEDLG_CANCEL = 2;     // IDCANCEL

// ---- Colour and font dialogs ----------------------------------------------------------------------
// ChooseColor: 48 basic colours, 16 custom ones (kept by the caller), red / green / blue boxes,
// a preview and "Add to Custom Colors". ChooseFont: the installed families, the four styles,
// the size in points, underline and strikeout (CF_EFFECTS) and a sample. Both are modal over
// the owner and call the hook as the file dialogs do (WM_INITDIALOG, lParam the record).

struct LOGFONT;
using LPCCHOOKPROC = LRESULT (*)(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;
constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;
constexpr DWORD CC_ENABLEHOOK = 0x00000010;
constexpr DWORD CC_SOLIDCOLOR = 0x00000080;
constexpr DWORD CC_ANYCOLOR = 0x00000100;

struct CHOOSECOLOR {
  HWND hwndOwner = nullptr;
  COLORREF rgbResult = 0;            // in with CC_RGBINIT; out
  COLORREF* lpCustColors = nullptr;  // 16 colours, read and written (may be null)
  DWORD Flags = 0;
  LPCCHOOKPROC lpfnHook = nullptr;
  LPARAM lCustData = 0;
};
BOOL ChooseColor(CHOOSECOLOR* cc);

constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr DWORD CF_EFFECTS = 0x00000100;
constexpr DWORD CF_LIMITSIZE = 0x00002000;
constexpr DWORD CF_FIXEDPITCHONLY = 0x00004000;
constexpr DWORD CF_NOVECTORFONTS = 0x00000800;

struct CHOOSEFONT {
  HWND hwndOwner = nullptr;
  LOGFONT* lpLogFont = nullptr;  // in with CF_INITTOLOGFONTSTRUCT; out
  int iPointSize = 0;            // out: tenths of a point
  DWORD Flags = 0;
  COLORREF rgbColors = 0;
  LPCCHOOKPROC lpfnHook = nullptr;
  LPARAM lCustData = 0;
  int nSizeMin = 0, nSizeMax = 0;  // points, with CF_LIMITSIZE
};
BOOL ChooseFont(CHOOSEFONT* cf);

// Control ids of the colour dialog.
constexpr int IDC_COLORDLG_BASIC = 720;   // the basic colours (a swatch grid)
constexpr int IDC_COLORDLG_CUSTOM = 721;  // the custom colours (a swatch grid)
constexpr int IDC_COLORDLG_RED = 706;     // edits of the components 0..255
constexpr int IDC_COLORDLG_GREEN = 707;
constexpr int IDC_COLORDLG_BLUE = 708;
constexpr int IDC_COLORDLG_ADD = 712;     // button: add to the custom colours
constexpr int IDC_COLORDLG_PREVIEW = 709;
// Control ids of the font dialog.
constexpr int IDC_FONTDLG_FAMILY = 1136;   // list box of the families
constexpr int IDC_FONTDLG_STYLE = 1137;    // list box: Regular, Italic, Bold, Bold Italic
constexpr int IDC_FONTDLG_SIZE = 1138;     // edit: the size in points
constexpr int IDC_FONTDLG_STRIKEOUT = 1040;
constexpr int IDC_FONTDLG_UNDERLINE = 1041;
constexpr int IDC_FONTDLG_SAMPLE = 1092;
constexpr int IDC_FONTDLG_STATUS = 1093;
