// The open and save file dialog window, built from the native controls.

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/controls/CommDlg.h"
#include "platform/controls/ControlsInternal.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileDialogClass = "BxFileDialog";
constexpr int kWidth = 440, kHeight = 330;

struct TFileDialog {
  OPENFILENAME* ofn = nullptr;
  bool save = false;
  bx_controls::TModalDialog modal;
  HWND hwnd = nullptr;
  std::string folder;
  std::vector<TFileFilter> filters;
  std::vector<TFileEntry> entries;
  std::string pendingOverwrite;  // the path whose replacement the next OK confirms
  bool accepted = false;

  HWND Item(int id) const { return GetDlgItem(hwnd, id); }
  int FilterIndex() const {
    const int i = int(SendMessage(Item(IDC_FILEDLG_TYPES), LB_GETCURSEL, 0, 0));
    return i < 0 ? 0 : i;
  }
  const TFileFilter* Filter() const {
    const int i = FilterIndex();
    return i < int(filters.size()) ? &filters[size_t(i)] : nullptr;
  }
  void Status(const std::string& text) { SetWindowText(Item(IDC_FILEDLG_STATUS), text.c_str()); }

  void Fill() {
    HWND list = Item(IDC_FILEDLG_LIST);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    entries = ListFolderForDialog(folder, Filter(), (ofn->Flags & OFN_FORCESHOWHIDDEN) != 0);
    for (const TFileEntry& e : entries) {
      const std::string shown = e.Folder ? "[" + e.Name + "]" : e.Name;
      SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
    SetWindowText(Item(IDC_FILEDLG_FOLDER), folder.c_str());
  }

  void Navigate(const fs::path& to) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(to, ec);
    if (ec || !fs::is_directory(p, ec)) {
      Status("The folder \"" + to.string() + "\" does not exist.");
      return;
    }
    folder = p.string();
    pendingOverwrite.clear();
    Status("");
    Fill();
  }

  // The list's selection goes into the name box (files only; several are quoted).
  void SelectionToName() {
    HWND list = Item(IDC_FILEDLG_LIST);
    std::vector<int> sel;
    if (ofn->Flags & OFN_ALLOWMULTISELECT) {
      sel.resize(entries.size());
      sel.resize(size_t(std::max<LRESULT>(
          0, SendMessage(list, LB_GETSELITEMS, WPARAM(sel.size()), reinterpret_cast<LPARAM>(sel.data())))));
    } else {
      const int i = int(SendMessage(list, LB_GETCURSEL, 0, 0));
      if (i >= 0) sel.push_back(i);
    }
    std::vector<std::string> names;
    for (int i : sel)
      if (i < int(entries.size()) && !entries[size_t(i)].Folder) names.push_back(entries[size_t(i)].Name);
    if (names.empty()) return;
    std::string text;
    if (names.size() == 1) {
      text = names[0];
    } else {
      for (const std::string& n : names) text += (text.empty() ? "\"" : " \"") + n + "\"";
    }
    SetWindowText(Item(IDC_FILEDLG_NAME), text.c_str());
  }

  void Ok() {
    const std::string typed = GetWindowTextString(Item(IDC_FILEDLG_NAME));
    std::vector<std::string> names = SplitFileNames(typed);
    if (names.empty()) {
      // Nothing typed: a selected folder opens.
      const int i = int(SendMessage(Item(IDC_FILEDLG_LIST), LB_GETCARETINDEX, 0, 0));
      if (i >= 0 && i < int(entries.size()) && entries[size_t(i)].Folder)
        Navigate(fs::path(folder) / entries[size_t(i)].Name);
      return;
    }
    if (names.size() > 1 && !(ofn->Flags & OFN_ALLOWMULTISELECT)) {
      Status("Choose one file.");
      return;
    }
    // A single name of a folder (or a mask) changes the folder (or the listing).
    if (names.size() == 1) {
      std::error_code ec;
      fs::path p(names[0]);
      if (p.is_relative()) p = fs::path(folder) / p;
      if (fs::is_directory(p, ec)) {
        SetWindowText(Item(IDC_FILEDLG_NAME), "");
        Navigate(p);
        return;
      }
    }
    std::vector<std::string> paths;
    for (const std::string& n : names) {
      const std::string path = CompleteFileName(folder, n, ofn->DefExt, Filter());
      TFileCheck check = CheckFileName(path, ofn->Flags, save);
      if (check == TFileCheck::ConfirmOverwrite || check == TFileCheck::ConfirmCreate) {
        if (pendingOverwrite == path) {
          check = TFileCheck::Ok;
        } else {
          pendingOverwrite = path;
          Status(FileCheckMessage(check, path) + " (OK again to confirm)");
          return;
        }
      }
      if (check != TFileCheck::Ok) {
        pendingOverwrite.clear();
        Status(FileCheckMessage(check, path));
        return;
      }
      paths.push_back(path);
    }
    ofn->Files = paths;
    ofn->File = paths.front();
    ofn->nFilterIndex = DWORD(FilterIndex() + 1);
    accepted = true;
    modal.Done = true;
  }

  void Command(int id, int code) {
    switch (id) {
      case IDC_FILEDLG_OK:
        if (code == BN_CLICKED) Ok();
        break;
      case IDC_FILEDLG_CANCEL:
        if (code == BN_CLICKED) modal.Done = true;
        break;
      case IDC_FILEDLG_UP:
        if (code == BN_CLICKED) Navigate(fs::path(folder).parent_path());
        break;
      case IDC_FILEDLG_TYPES:
        if (code == LBN_SELCHANGE) Fill();
        break;
      case IDC_FILEDLG_LIST:
        if (code == LBN_SELCHANGE) SelectionToName();
        if (code == LBN_DBLCLK) {
          const int i = int(SendMessage(Item(IDC_FILEDLG_LIST), LB_GETCARETINDEX, 0, 0));
          if (i >= 0 && i < int(entries.size())) {
            if (entries[size_t(i)].Folder) Navigate(fs::path(folder) / entries[size_t(i)].Name);
            else Ok();
          }
        }
        break;
      case IDC_FILEDLG_NAME:
        if (code == EN_CHANGE) pendingOverwrite.clear();
        break;
    }
  }
};

BOOL Run(OPENFILENAME* ofn, bool save) {
  using bx_controls::DialogChild;
  if (!ofn) return FALSE;
  TFileDialog d;
  d.ofn = ofn;
  d.save = save;
  d.filters = ParseFileFilter(ofn->Filter);
  ofn->Files.clear();

  std::error_code ec;
  fs::path start = ofn->InitialDir.empty() ? fs::path(ofn->File).parent_path() : fs::path(ofn->InitialDir);
  if (start.empty() || !fs::is_directory(start, ec)) start = fs::current_path(ec);

  const std::string title = !ofn->Title.empty() ? ofn->Title : save ? "Save As" : "Open";
  d.modal.Owner = ofn->hwndOwner;
  // On the screen whole: a small screen gets a smaller dialog (the layout follows the size).
  HWND dlg = CreateModalDialog(d.modal, title.c_str(), kWidth, kHeight, kFileDialogClass);
  if (!dlg) return FALSE;
  d.hwnd = dlg;
  RECT c;
  GetClientRect(dlg, &c);
  const int cw = c.right, ch = c.bottom;
  DialogChild(dlg, WC_STATIC, "Look in:", SS_LEFTNOWORDWRAP, 8, 10, 72, 18, -1);
  DialogChild(dlg, WC_STATIC, "", SS_LEFTNOWORDWRAP | SS_PATHELLIPSIS, 82, 10, cw - 82 - 60, 18, IDC_FILEDLG_FOLDER);
  DialogChild(dlg, WC_BUTTON, "Up", BS_PUSHBUTTON | WS_TABSTOP, cw - 56, 6, 48, 24, IDC_FILEDLG_UP);
  const DWORD listStyle = LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT |
                          ((ofn->Flags & OFN_ALLOWMULTISELECT) ? LBS_EXTENDEDSEL : 0);
  DialogChild(dlg, WC_LISTBOX, "", listStyle, 8, 36, cw - 16, ch - 36 - 100, IDC_FILEDLG_LIST, WS_EX_CLIENTEDGE);
  const int rowName = ch - 92, rowTypes = ch - 62;
  DialogChild(dlg, WC_STATIC, "File name:", SS_LEFTNOWORDWRAP, 8, rowName + 3, 100, 18, -1);
  DialogChild(dlg, WC_EDIT, fs::path(ofn->File).filename().string().c_str(), ES_AUTOHSCROLL | WS_TABSTOP, 112,
              rowName, cw - 112 - 96, 22, IDC_FILEDLG_NAME, WS_EX_CLIENTEDGE);
  DialogChild(dlg, WC_STATIC, "Files of type:", SS_LEFTNOWORDWRAP, 8, rowTypes + 3, 100, 18, -1);
  HWND types = DialogChild(dlg, WC_LISTBOX, "", LBS_NOTIFY | WS_TABSTOP | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 112,
                           rowTypes, cw - 112 - 96, 40, IDC_FILEDLG_TYPES, WS_EX_CLIENTEDGE);
  for (const TFileFilter& f : d.filters)
    SendMessage(types, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.Description.c_str()));
  if (!d.filters.empty())
    SendMessage(types, LB_SETCURSEL, WPARAM(std::clamp<int>(int(ofn->nFilterIndex) - 1, 0, int(d.filters.size()) - 1)),
                0);
  DialogChild(dlg, WC_BUTTON, save ? "Save" : "Open", BS_DEFPUSHBUTTON | WS_TABSTOP, cw - 88, rowName - 1, 80, 24,
              IDC_FILEDLG_OK);
  DialogChild(dlg, WC_BUTTON, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, cw - 88, rowTypes - 1, 80, 24,
              IDC_FILEDLG_CANCEL);
  DialogChild(dlg, WC_STATIC, "", SS_LEFT | SS_ENDELLIPSIS, 8, ch - 20, cw - 16, 18, IDC_FILEDLG_STATUS);
  d.folder = fs::weakly_canonical(start, ec).string();
  d.Fill();

  // Tab order: creation order of the focusable controls. Enter clicks the focused push button,
  // else it is OK; Esc cancels.
  d.modal.TabOrder = {IDC_FILEDLG_LIST, IDC_FILEDLG_NAME, IDC_FILEDLG_TYPES, IDC_FILEDLG_OK, IDC_FILEDLG_CANCEL,
                      IDC_FILEDLG_UP};
  d.modal.OnOk = [&d] { d.Ok(); };
  d.modal.OnCancel = [&d] { d.modal.Done = true; };
  d.modal.Handler = [&d](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (d.ofn->lpfnHook) {
      if (LRESULT r = d.ofn->lpfnHook(d.hwnd, msg, wParam, lParam)) {
        *result = r;
        return true;
      }
    }
    if (msg != WM_COMMAND) return false;
    d.Command(LOWORD(wParam), HIWORD(wParam));
    *result = 0;
    return true;
  };
  d.modal.OnShow = [&d] {
    HWND name = GetDlgItem(d.hwnd, IDC_FILEDLG_NAME);
    SetFocus(name);
    SendMessage(name, EM_SETSEL, 0, -1);
    if (d.ofn->lpfnHook) d.ofn->lpfnHook(d.hwnd, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(d.ofn));
  };
  RunModalDialog(d.modal);
  return d.accepted ? TRUE : FALSE;
}

}  // namespace

BOOL GetOpenFileName(OPENFILENAME* ofn) { return Run(ofn, false); }
BOOL GetSaveFileName(OPENFILENAME* ofn) { return Run(ofn, true); }
