// The colour and font dialogs.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/controls/CommDlg.h"
#include "platform/controls/ControlsInternal.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/SysUtils.h"

namespace {

using namespace bx_controls;

constexpr int IDOK_BUTTON_ID = 1;      // IDOK
constexpr int IDCANCEL_BUTTON_ID = 2;  // IDCANCEL

// ---- Swatch grid: a child window of colour cells; a click selects and tells the parent ---------
constexpr const char* kSwatchClass = "BxSwatches";

struct SwatchesState final : ControlState {
  using ControlState::ControlState;

  std::vector<COLORREF> colours;
  int columns = 8;
  int selected = -1;

  RECT CellRect(int i) const {
    RECT c;
    GetClientRect(hwnd, &c);
    const int rows = std::max<int>(1, (int(colours.size()) + columns - 1) / columns);
    const int w = c.right / columns, h = c.bottom / rows;
    const int x = (i % columns) * w, y = (i / columns) * h;
    return RECT{x + 2, y + 2, x + w - 2, y + h - 2};
  }

  void Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT c;
    GetClientRect(hwnd, &c);
    FillRect(dc, &c, GetSysColorBrush(COLOR_BTNFACE));
    for (int i = 0; i < int(colours.size()); ++i) {
      RECT r = CellRect(i);
      DC_FillSolidRect(dc, r, colours[size_t(i)]);
      RECT e = r;
      InflateRect(&e, 1, 1);
      FrameRect(dc, &e, GetSysColorBrush(COLOR_BTNSHADOW));
      if (i == selected) {
        InflateRect(&e, 1, 1);
        FrameRect(dc, &e, GetSysColorBrush(COLOR_WINDOWTEXT));
      }
    }
    EndPaint(hwnd, &ps);
  }

  void Click(POINT p) {
    for (int i = 0; i < int(colours.size()); ++i) {
      RECT r = CellRect(i);
      InflateRect(&r, 2, 2);
      if (PtInRect(&r, p)) {
        selected = i;
        InvalidateRect(hwnd, nullptr, FALSE);
        Notify(hwnd, BN_CLICKED);
        return;
      }
    }
  }

  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override {
    switch (msg) {
      case WM_ERASEBKGND: return 1;
      case WM_PAINT: Paint(); return 0;
      case WM_LBUTTONDOWN: Click(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
};

SwatchesState* Swatches(HWND hwnd) { return StateOf<SwatchesState>(hwnd); }

void RegisterSwatches() { RegisterControlClass(kSwatchClass, ControlProc<SwatchesState>, 0); }

// The 48 basic colours: six rows of eight, from light to dark, greys in the last column.
const COLORREF kBasic[48] = {
    RGB(255, 128, 128), RGB(255, 255, 128), RGB(128, 255, 128), RGB(0, 255, 128),   RGB(128, 255, 255),
    RGB(0, 128, 255),   RGB(255, 128, 192), RGB(255, 128, 255), RGB(255, 0, 0),     RGB(255, 255, 0),
    RGB(128, 255, 0),   RGB(0, 255, 64),    RGB(0, 255, 255),   RGB(0, 128, 192),   RGB(128, 128, 192),
    RGB(255, 0, 255),   RGB(128, 64, 64),   RGB(255, 128, 64),  RGB(0, 255, 0),     RGB(0, 128, 128),
    RGB(0, 64, 128),    RGB(128, 128, 255), RGB(128, 0, 64),    RGB(255, 0, 128),   RGB(128, 0, 0),
    RGB(255, 128, 0),   RGB(0, 128, 0),     RGB(0, 128, 64),    RGB(0, 0, 255),     RGB(0, 0, 160),
    RGB(128, 0, 128),   RGB(128, 0, 255),   RGB(64, 0, 0),      RGB(128, 64, 0),    RGB(0, 64, 0),
    RGB(0, 64, 64),     RGB(0, 0, 128),     RGB(0, 0, 64),      RGB(64, 0, 64),     RGB(64, 0, 128),
    RGB(0, 0, 0),       RGB(128, 128, 0),   RGB(128, 128, 64),  RGB(128, 128, 128), RGB(64, 128, 128),
    RGB(192, 192, 192), RGB(64, 0, 64),     RGB(255, 255, 255)};

// A whole number typed in an edit (digits only, at most 9 of them); -1 otherwise.
int ReadNumber(HWND edit) {
  const std::string s = Trim(GetWindowTextString(edit));
  if (s.empty() || s.size() > 9) return -1;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

int ReadComponent(HWND edit) {
  const std::string s = Trim(GetWindowTextString(edit));
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
    if (v > 255) return -1;
  }
  return s.empty() ? -1 : v;
}

}  // namespace

BOOL ChooseColor(CHOOSECOLOR* cc) {
  if (!cc) return FALSE;
  RegisterSwatches();
  TModalDialog d;
  d.Owner = cc->hwndOwner;
  bool accepted = false;
  COLORREF current = (cc->Flags & CC_RGBINIT) ? (cc->rgbResult & 0xFFFFFF) : RGB(0, 0, 0);
  std::vector<COLORREF> custom(16, RGB(255, 255, 255));
  if (cc->lpCustColors) custom.assign(cc->lpCustColors, cc->lpCustColors + 16);
  bool syncing = false;

  if (!CreateModalDialog(d, "Color", 300, 330)) return FALSE;
  HWND dlg = d.Window;
  HWND basic = DialogChild(dlg, kSwatchClass, "", WS_TABSTOP, 8, 8, 280, 120, IDC_COLORDLG_BASIC);
  if (SwatchesState* sw = Swatches(basic)) sw->colours.assign(kBasic, kBasic + 48);
  DialogChild(dlg, WC_STATIC, "Custom colors:", SS_LEFTNOWORDWRAP, 8, 134, 200, 18, -1);
  HWND customGrid = DialogChild(dlg, kSwatchClass, "", WS_TABSTOP, 8, 152, 280, 44, IDC_COLORDLG_CUSTOM);
  if (SwatchesState* sw = Swatches(customGrid)) sw->colours = custom;
  const char* labels[3] = {"Red:", "Green:", "Blue:"};
  const int ids[3] = {IDC_COLORDLG_RED, IDC_COLORDLG_GREEN, IDC_COLORDLG_BLUE};
  for (int i = 0; i < 3; ++i) {
    DialogChild(dlg, WC_STATIC, labels[i], SS_LEFTNOWORDWRAP, 8, 206 + i * 26, 56, 18, -1);
    HWND e = DialogChild(dlg, WC_EDIT, "", ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP, 68, 204 + i * 26, 50, 22, ids[i],
                         WS_EX_CLIENTEDGE);
    SendMessage(e, EM_LIMITTEXT, 3, 0);
  }
  DialogChild(dlg, WC_STATIC, "", SS_OWNERDRAW, 130, 204, 70, 74, IDC_COLORDLG_PREVIEW, WS_EX_CLIENTEDGE);
  DialogChild(dlg, WC_BUTTON, "Add to Custom Colors", BS_PUSHBUTTON | WS_TABSTOP, 8, 282, 150, 24, IDC_COLORDLG_ADD);
  DialogChild(dlg, WC_BUTTON, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 208, 204, 80, 24, IDOK_BUTTON_ID);
  DialogChild(dlg, WC_BUTTON, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 208, 234, 80, 24, IDCANCEL_BUTTON_ID);
  d.TabOrder = {IDC_COLORDLG_BASIC, IDC_COLORDLG_CUSTOM, IDC_COLORDLG_RED, IDC_COLORDLG_GREEN,
                IDC_COLORDLG_BLUE, IDC_COLORDLG_ADD, IDOK_BUTTON_ID, IDCANCEL_BUTTON_ID};

  auto showColour = [&]() {
    syncing = true;
    const BYTE parts[3] = {GetRValue(current), GetGValue(current), GetBValue(current)};
    for (int i = 0; i < 3; ++i) SetWindowText(GetDlgItem(dlg, ids[i]), std::to_string(parts[i]).c_str());
    syncing = false;
    InvalidateRect(GetDlgItem(dlg, IDC_COLORDLG_PREVIEW), nullptr, FALSE);
  };
  auto ok = [&]() {
    accepted = true;
    d.Done = true;
  };
  d.OnOk = ok;
  d.OnCancel = [&]() { d.Done = true; };
  d.Handler = [&](UINT msg, WPARAM w, LPARAM l, LRESULT* result) -> bool {
    if (cc->lpfnHook && cc->lpfnHook(dlg, msg, w, l)) return true;
    if (msg == WM_DRAWITEM) {
      const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
      if (dis && dis->CtlID == UINT(IDC_COLORDLG_PREVIEW)) DC_FillSolidRect(dis->hDC, dis->rcItem, current);
      *result = TRUE;
      return true;
    }
    if (msg != WM_COMMAND) return false;
    const int id = LOWORD(w), code = HIWORD(w);
    if (id == IDOK_BUTTON_ID && code == BN_CLICKED) ok();
    if (id == IDCANCEL_BUTTON_ID && code == BN_CLICKED) d.Done = true;
    if ((id == IDC_COLORDLG_BASIC || id == IDC_COLORDLG_CUSTOM) && code == BN_CLICKED) {
      const SwatchesState* s = Swatches(GetDlgItem(dlg, id));
      if (s && s->selected >= 0) current = s->colours[size_t(s->selected)];
      showColour();
    }
    if ((id == IDC_COLORDLG_RED || id == IDC_COLORDLG_GREEN || id == IDC_COLORDLG_BLUE) && code == EN_CHANGE &&
        !syncing) {
      const int r = ReadComponent(GetDlgItem(dlg, IDC_COLORDLG_RED));
      const int g = ReadComponent(GetDlgItem(dlg, IDC_COLORDLG_GREEN));
      const int b = ReadComponent(GetDlgItem(dlg, IDC_COLORDLG_BLUE));
      if (r >= 0 && g >= 0 && b >= 0) {
        current = RGB(BYTE(r), BYTE(g), BYTE(b));
        InvalidateRect(GetDlgItem(dlg, IDC_COLORDLG_PREVIEW), nullptr, FALSE);
      }
    }
    if (id == IDC_COLORDLG_ADD && code == BN_CLICKED) {
      // Into the selected custom cell, else the first white one, else the last.
      if (SwatchesState* s = Swatches(GetDlgItem(dlg, IDC_COLORDLG_CUSTOM)); s && !s->colours.empty()) {
        int at = s->selected;
        if (at < 0) {
          auto it = std::find(s->colours.begin(), s->colours.end(), RGB(255, 255, 255));
          at = it == s->colours.end() ? int(s->colours.size()) - 1 : int(it - s->colours.begin());
        }
        s->colours[size_t(at)] = current;
        custom = s->colours;
      }
      InvalidateRect(GetDlgItem(dlg, IDC_COLORDLG_CUSTOM), nullptr, FALSE);
    }
    *result = 0;
    return true;
  };
  showColour();
  SetFocus(GetDlgItem(dlg, IDC_COLORDLG_RED));
  if (cc->lpfnHook) cc->lpfnHook(dlg, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(cc));
  RunModalDialog(d);
  if (!accepted) return FALSE;
  cc->rgbResult = current;
  if (cc->lpCustColors) std::copy(custom.begin(), custom.end(), cc->lpCustColors);
  return TRUE;
}

// ---- Font dialog ------------------------------------------------------------------------------------

BOOL ChooseFont(CHOOSEFONT* cf) {
  if (!cf || !cf->lpLogFont) return FALSE;
  TModalDialog d;
  d.Owner = cf->hwndOwner;
  bool accepted = false;
  LOGFONT lf = (cf->Flags & CF_INITTOLOGFONTSTRUCT) ? *cf->lpLogFont : LOGFONT{};

  // The families, without duplicates, sorted.
  std::vector<std::string> families;
  {
    std::set<std::string> seen;
    HDC dc = CreateCompatibleDC(nullptr);
    EnumFontFamilies(dc, nullptr, [&](const LOGFONT& f, const TEXTMETRIC& tm, DWORD) {
      const bool fixed = !(tm.tmPitchAndFamily & TMPF_FIXED_PITCH);  // the bit set means variable pitch
      if ((cf->Flags & CF_FIXEDPITCHONLY) && !fixed) return 1;
      if (seen.insert(f.lfFaceName).second) families.push_back(f.lfFaceName);
      return 1;
    });
    DeleteDC(dc);
    std::sort(families.begin(), families.end(),
              [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
  }
  const int dpi = 96;
  const int minSize = (cf->Flags & CF_LIMITSIZE) && cf->nSizeMin > 0 ? cf->nSizeMin : 1;
  const int maxSize = (cf->Flags & CF_LIMITSIZE) && cf->nSizeMax > 0 ? cf->nSizeMax : 1638;

  if (!CreateModalDialog(d, "Font", 420, 300)) return FALSE;
  HWND dlg = d.Window;
  DialogChild(dlg, WC_STATIC, "Font:", SS_LEFTNOWORDWRAP, 8, 8, 160, 18, -1);
  HWND familyList = DialogChild(dlg, WC_LISTBOX, "", LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT, 8,
                                26, 180, 130, IDC_FONTDLG_FAMILY, WS_EX_CLIENTEDGE);
  for (const std::string& f : families) SendMessage(familyList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
  DialogChild(dlg, WC_STATIC, "Font style:", SS_LEFTNOWORDWRAP, 196, 8, 110, 18, -1);
  HWND styleList = DialogChild(dlg, WC_LISTBOX, "", LBS_NOTIFY | WS_TABSTOP | LBS_NOINTEGRALHEIGHT, 196, 26, 110, 70,
                               IDC_FONTDLG_STYLE, WS_EX_CLIENTEDGE);
  for (const char* s : {"Regular", "Italic", "Bold", "Bold Italic"})
    SendMessage(styleList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  DialogChild(dlg, WC_STATIC, "Size:", SS_LEFTNOWORDWRAP, 314, 8, 90, 18, -1);
  HWND sizeEdit = DialogChild(dlg, WC_EDIT, "", ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP, 314, 26, 90, 22,
                              IDC_FONTDLG_SIZE, WS_EX_CLIENTEDGE);
  SendMessage(sizeEdit, EM_LIMITTEXT, 4, 0);
  const bool effects = cf->Flags & CF_EFFECTS;
  if (effects) {
    DialogChild(dlg, WC_BUTTON, "Strikeout", BS_AUTOCHECKBOX | WS_TABSTOP, 196, 104, 110, 20, IDC_FONTDLG_STRIKEOUT);
    DialogChild(dlg, WC_BUTTON, "Underline", BS_AUTOCHECKBOX | WS_TABSTOP, 196, 128, 110, 20, IDC_FONTDLG_UNDERLINE);
  }
  DialogChild(dlg, WC_STATIC, "", SS_OWNERDRAW, 8, 166, 296, 80, IDC_FONTDLG_SAMPLE, WS_EX_CLIENTEDGE);
  DialogChild(dlg, WC_STATIC, "", SS_LEFT, 8, 252, 400, 18, IDC_FONTDLG_STATUS);
  DialogChild(dlg, WC_BUTTON, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 314, 166, 90, 24, IDOK_BUTTON_ID);
  DialogChild(dlg, WC_BUTTON, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 314, 196, 90, 24, IDCANCEL_BUTTON_ID);
  d.TabOrder = {IDC_FONTDLG_FAMILY, IDC_FONTDLG_STYLE, IDC_FONTDLG_SIZE, IDC_FONTDLG_STRIKEOUT,
                IDC_FONTDLG_UNDERLINE, IDOK_BUTTON_ID, IDCANCEL_BUTTON_ID};

  // Initial values from the record.
  int family = -1;
  for (int i = 0; i < int(families.size()); ++i)
    if (SameText(families[size_t(i)], lf.lfFaceName)) family = i;
  SendMessage(familyList, LB_SETCURSEL, WPARAM(family < 0 ? 0 : family), 0);
  SendMessage(styleList, LB_SETCURSEL, WPARAM((lf.lfWeight >= FW_BOLD ? 2 : 0) + (lf.lfItalic ? 1 : 0)), 0);
  const int initialPoints = lf.lfHeight ? std::max(1, (std::abs(int(lf.lfHeight)) * 72 + dpi / 2) / dpi) : 10;
  SetWindowText(sizeEdit, std::to_string(initialPoints).c_str());
  if (effects) {
    SendMessage(GetDlgItem(dlg, IDC_FONTDLG_STRIKEOUT), BM_SETCHECK, lf.lfStrikeOut ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessage(GetDlgItem(dlg, IDC_FONTDLG_UNDERLINE), BM_SETCHECK, lf.lfUnderline ? BST_CHECKED : BST_UNCHECKED, 0);
  }

  // The font the controls describe; false (with a message) when the size is out of range.
  auto build = [&](LOGFONT& out, int& points) -> bool {
    out = lf;
    const int f = int(SendMessage(familyList, LB_GETCURSEL, 0, 0));
    if (f >= 0 && f < int(families.size())) SetLogFontFaceName(out, families[size_t(f)].c_str());
    const int st = std::max(0, int(SendMessage(styleList, LB_GETCURSEL, 0, 0)));
    out.lfWeight = st >= 2 ? FW_BOLD : FW_NORMAL;
    out.lfItalic = (st % 2) ? 1 : 0;
    if (effects) {
      out.lfStrikeOut = SendMessage(GetDlgItem(dlg, IDC_FONTDLG_STRIKEOUT), BM_GETCHECK, 0, 0) == BST_CHECKED;
      out.lfUnderline = SendMessage(GetDlgItem(dlg, IDC_FONTDLG_UNDERLINE), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    const int size = ReadNumber(sizeEdit);
    if (size < minSize || size > maxSize) {
      SetWindowText(GetDlgItem(dlg, IDC_FONTDLG_STATUS),
                    ("Size must be between " + std::to_string(minSize) + " and " + std::to_string(maxSize) + " points.")
                        .c_str());
      return false;
    }
    points = size;
    out.lfHeight = -((size * dpi + 36) / 72);
    out.lfWidth = 0;
    return true;
  };
  auto ok = [&]() {
    LOGFONT out;
    int points = 0;
    if (!build(out, points)) return;
    *cf->lpLogFont = out;
    cf->iPointSize = points * 10;
    accepted = true;
    d.Done = true;
  };
  d.OnOk = ok;
  d.OnCancel = [&]() { d.Done = true; };
  d.Handler = [&](UINT msg, WPARAM w, LPARAM l, LRESULT* result) -> bool {
    if (cf->lpfnHook && cf->lpfnHook(dlg, msg, w, l)) return true;
    if (msg == WM_DRAWITEM) {
      const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
      if (dis && dis->CtlID == UINT(IDC_FONTDLG_SAMPLE)) {
        DC_FillSolidRect(dis->hDC, dis->rcItem, GetSysColor(COLOR_WINDOW));
        LOGFONT sample;
        int points = 0;
        if (build(sample, points)) {
          HFONT font = CreateFontIndirect(&sample);
          HGDIOBJ old = SelectObject(dis->hDC, font);
          SetBkMode(dis->hDC, TRANSPARENT);
          SetTextColor(dis->hDC, (effects && cf->rgbColors) ? cf->rgbColors : GetSysColor(COLOR_WINDOWTEXT));
          RECT r = dis->rcItem;
          DrawText(dis->hDC, "AaBbYyZz", &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
          SelectObject(dis->hDC, old);
          DeleteObject(font);
        }
      }
      *result = TRUE;
      return true;
    }
    if (msg != WM_COMMAND) return false;
    const int id = LOWORD(w), code = HIWORD(w);
    if (id == IDOK_BUTTON_ID && code == BN_CLICKED) ok();
    if (id == IDCANCEL_BUTTON_ID && code == BN_CLICKED) d.Done = true;
    if (id == IDC_FONTDLG_FAMILY || id == IDC_FONTDLG_STYLE || id == IDC_FONTDLG_SIZE ||
        id == IDC_FONTDLG_STRIKEOUT || id == IDC_FONTDLG_UNDERLINE) {
      SetWindowText(GetDlgItem(dlg, IDC_FONTDLG_STATUS), "");
      InvalidateRect(GetDlgItem(dlg, IDC_FONTDLG_SAMPLE), nullptr, FALSE);
    }
    *result = 0;
    return true;
  };
  SetFocus(familyList);
  if (cf->lpfnHook) cf->lpfnHook(dlg, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(cf));
  RunModalDialog(d);
  return accepted ? TRUE : FALSE;
}
