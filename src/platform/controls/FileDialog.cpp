// The open and save file dialog window, built from the native controls.

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/controls/CommDlg.h"
#include "platform/controls/ControlsInternal.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDialogClass = "BxFileDialog";
constexpr int kWidth = 440, kHeight = 330;

struct TFileDialog {
  OPENFILENAME* ofn = nullptr;
  bool save = false;
  HWND hwnd = nullptr;
  std::string folder;
  std::vector<TFileFilter> filters;
  std::vector<TFileEntry> entries;
  std::string pendingOverwrite;  // the path whose replacement the next OK confirms
  bool done = false;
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
    done = true;
  }

  void Command(int id, int code) {
    switch (id) {
      case IDC_FILEDLG_OK:
        if (code == BN_CLICKED) Ok();
        break;
      case IDC_FILEDLG_CANCEL:
        if (code == BN_CLICKED) done = true;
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

LRESULT DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* d = reinterpret_cast<TFileDialog*>(GetProp(hwnd, "BxFileDialog"));
  if (d && d->ofn->lpfnHook && msg != WM_NCDESTROY) {
    if (LRESULT r = d->ofn->lpfnHook(hwnd, msg, wParam, lParam)) return r;
  }
  switch (msg) {
    case WM_COMMAND:
      if (d) d->Command(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_CLOSE:
      if (d) d->done = true;
      return 0;
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void RegisterDialogClass() { bx_controls::RegisterControlClass(kDialogClass, DialogProc, CS_DBLCLKS); }

HWND Child(HWND parent, const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id,
           DWORD ex = 0) {
  return CreateWindowEx(ex, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                        reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
}

// The focusable controls in tab order (creation order), for Tab and Shift+Tab.
void MoveFocus(HWND dialog, bool back) {
  std::vector<HWND> stops;
  for (int id : {IDC_FILEDLG_LIST, IDC_FILEDLG_NAME, IDC_FILEDLG_TYPES, IDC_FILEDLG_OK, IDC_FILEDLG_CANCEL,
                 IDC_FILEDLG_UP}) {
    HWND h = GetDlgItem(dialog, id);
    if (h && IsWindowEnabled(h)) stops.push_back(h);
  }
  if (stops.empty()) return;
  auto it = std::find(stops.begin(), stops.end(), GetFocus());
  size_t i = it == stops.end() ? 0 : size_t(it - stops.begin());
  i = back ? (i + stops.size() - 1) % stops.size() : (it == stops.end() ? 0 : (i + 1) % stops.size());
  SetFocus(stops[i]);
}

BOOL Run(OPENFILENAME* ofn, bool save) {
  if (!ofn) return FALSE;
  InitNativeControls();
  RegisterDialogClass();
  TFileDialog d;
  d.ofn = ofn;
  d.save = save;
  d.filters = ParseFileFilter(ofn->Filter);
  ofn->Files.clear();

  std::error_code ec;
  fs::path start = ofn->InitialDir.empty() ? fs::path(ofn->File).parent_path() : fs::path(ofn->InitialDir);
  if (start.empty() || !fs::is_directory(start, ec)) start = fs::current_path(ec);

  const std::string title = !ofn->Title.empty() ? ofn->Title : save ? "Save As" : "Open";
  RECT owner{0, 0, 0, 0};
  if (ofn->hwndOwner) GetWindowRect(ofn->hwndOwner, &owner);
  // On the screen whole: a small screen gets a smaller dialog (the layout follows the size).
  const int width = std::min(kWidth, GetSystemMetrics(SM_CXSCREEN));
  const int height = std::min(kHeight, GetSystemMetrics(SM_CYSCREEN));
  int x = ofn->hwndOwner ? (owner.left + owner.right - width) / 2 : 40;
  int y = ofn->hwndOwner ? (owner.top + owner.bottom - height) / 2 : 40;
  x = std::clamp(x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - width));
  y = std::clamp(y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - height));
  HWND dlg = CreateWindowEx(WS_EX_DLGMODALFRAME, kDialogClass, title.c_str(),
                            WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, x, y, width, height,
                            ofn->hwndOwner, nullptr, nullptr, nullptr);
  if (!dlg) return FALSE;
  d.hwnd = dlg;
  SetProp(dlg, "BxFileDialog", &d);
  RECT c;
  GetClientRect(dlg, &c);
  const int cw = c.right, ch = c.bottom;
  Child(dlg, WC_STATIC, "Look in:", SS_LEFTNOWORDWRAP, 8, 10, 72, 18, -1);
  Child(dlg, WC_STATIC, "", SS_LEFTNOWORDWRAP | SS_PATHELLIPSIS, 82, 10, cw - 82 - 60, 18, IDC_FILEDLG_FOLDER);
  Child(dlg, WC_BUTTON, "Up", BS_PUSHBUTTON | WS_TABSTOP, cw - 56, 6, 48, 24, IDC_FILEDLG_UP);
  const DWORD listStyle = LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT |
                          ((ofn->Flags & OFN_ALLOWMULTISELECT) ? LBS_EXTENDEDSEL : 0);
  Child(dlg, WC_LISTBOX, "", listStyle, 8, 36, cw - 16, ch - 36 - 100, IDC_FILEDLG_LIST, WS_EX_CLIENTEDGE);
  const int rowName = ch - 92, rowTypes = ch - 62;
  Child(dlg, WC_STATIC, "File name:", SS_LEFTNOWORDWRAP, 8, rowName + 3, 100, 18, -1);
  Child(dlg, WC_EDIT, fs::path(ofn->File).filename().string().c_str(), ES_AUTOHSCROLL | WS_TABSTOP, 112, rowName,
        cw - 112 - 96, 22, IDC_FILEDLG_NAME, WS_EX_CLIENTEDGE);
  Child(dlg, WC_STATIC, "Files of type:", SS_LEFTNOWORDWRAP, 8, rowTypes + 3, 100, 18, -1);
  HWND types = Child(dlg, WC_LISTBOX, "", LBS_NOTIFY | WS_TABSTOP | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 112, rowTypes,
                     cw - 112 - 96, 40, IDC_FILEDLG_TYPES, WS_EX_CLIENTEDGE);
  for (const TFileFilter& f : d.filters)
    SendMessage(types, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.Description.c_str()));
  if (!d.filters.empty())
    SendMessage(types, LB_SETCURSEL, WPARAM(std::clamp<int>(int(ofn->nFilterIndex) - 1, 0, int(d.filters.size()) - 1)),
                0);
  Child(dlg, WC_BUTTON, save ? "Save" : "Open", BS_DEFPUSHBUTTON | WS_TABSTOP, cw - 88, rowName - 1, 80, 24,
        IDC_FILEDLG_OK);
  Child(dlg, WC_BUTTON, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, cw - 88, rowTypes - 1, 80, 24, IDC_FILEDLG_CANCEL);
  Child(dlg, WC_STATIC, "", SS_LEFT | SS_ENDELLIPSIS, 8, ch - 20, cw - 16, 18, IDC_FILEDLG_STATUS);
  d.folder = fs::weakly_canonical(start, ec).string();
  d.Fill();

  const bool ownerWasEnabled = ofn->hwndOwner && IsWindowEnabled(ofn->hwndOwner);
  if (ownerWasEnabled) EnableWindow(ofn->hwndOwner, FALSE);
  ShowWindow(dlg, SW_SHOW);
  SetActiveWindow(dlg);
  SetFocus(GetDlgItem(dlg, IDC_FILEDLG_NAME));
  SendMessage(GetDlgItem(dlg, IDC_FILEDLG_NAME), EM_SETSEL, 0, -1);
  if (ofn->lpfnHook) ofn->lpfnHook(dlg, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(ofn));

  bool quit = false;
  int quitCode = 0;
  MSG m;
  while (!d.done && IsWindow(dlg)) {
    const BOOL got = GetMessage(&m, nullptr, 0, 0);
    if (got == 0) {  // WM_QUIT: end the dialog and leave the message for the outer loop
      quit = true;
      quitCode = int(m.wParam);
      break;
    }
    if (got < 0) break;
    const bool inDialog = m.hwnd == dlg || IsChild(dlg, m.hwnd);
    if (inDialog && m.message == WM_KEYDOWN) {
      if (m.wParam == VK_RETURN) {
        if (m.hwnd == GetDlgItem(dlg, IDC_FILEDLG_CANCEL)) d.done = true;
        else if (m.hwnd == GetDlgItem(dlg, IDC_FILEDLG_UP)) d.Command(IDC_FILEDLG_UP, BN_CLICKED);
        else d.Ok();
        continue;
      }
      if (m.wParam == VK_ESCAPE) {
        d.done = true;
        continue;
      }
      if (m.wParam == VK_TAB) {
        MoveFocus(dlg, GetKeyState(int(VK_SHIFT)) < 0);
        continue;
      }
    }
    // Input meant for other windows of the program waits while the dialog is up.
    if (!inDialog && (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST)) continue;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  if (ownerWasEnabled) EnableWindow(ofn->hwndOwner, TRUE);
  if (IsWindow(dlg)) {
    RemoveProp(dlg, "BxFileDialog");
    DestroyWindow(dlg);
  }
  if (ofn->hwndOwner && IsWindow(ofn->hwndOwner)) SetActiveWindow(ofn->hwndOwner);
  if (quit) PostQuitMessage(quitCode);
  return d.accepted ? TRUE : FALSE;
}

}  // namespace

BOOL GetOpenFileName(OPENFILENAME* ofn) { return Run(ofn, false); }
BOOL GetSaveFileName(OPENFILENAME* ofn) { return Run(ofn, true); }
