// Modal dialogs of the controls layer (file, colour and font dialogs).

#include <algorithm>

#include "platform/controls/ControlsInternal.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"

namespace bx_controls {
namespace {

constexpr const char* kDialogClass = "BxDialog";
constexpr const char* kDialogProp = "BxModalDialog";

LRESULT DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* d = reinterpret_cast<TModalDialog*>(GetProp(hwnd, kDialogProp));
  if (d && d->Handler && msg != WM_NCDESTROY) {
    LRESULT result = 0;
    if (d->Handler(msg, wParam, lParam, &result)) return result;
  }
  switch (msg) {
    case WM_CLOSE:
      if (d && d->OnCancel) d->OnCancel();
      else if (d) d->Done = true;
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

}  // namespace

HWND DialogChild(HWND parent, const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id,
                 DWORD ex) {
  return CreateWindowEx(ex, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                        reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
}

HWND CreateModalDialog(TModalDialog& d, const char* title, int width, int height, const char* windowClass) {
  InitNativeControls();
  if (!windowClass) windowClass = kDialogClass;
  WNDCLASS probe;
  if (!(GetClassInfo(nullptr, windowClass, &probe) && probe.lpfnWndProc == DialogProc)) {
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = DialogProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = windowClass;
    RegisterClass(&wc);
  }
  width = std::min(width, GetSystemMetrics(SM_CXSCREEN));
  height = std::min(height, GetSystemMetrics(SM_CYSCREEN));
  RECT owner{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (d.Owner) GetWindowRect(d.Owner, &owner);
  const int x = std::clamp<int>((owner.left + owner.right - width) / 2, 0,
                                std::max(0, GetSystemMetrics(SM_CXSCREEN) - width));
  const int y = std::clamp<int>((owner.top + owner.bottom - height) / 2, 0,
                                std::max(0, GetSystemMetrics(SM_CYSCREEN) - height));
  d.Window = CreateWindowEx(WS_EX_DLGMODALFRAME, windowClass, title,
                            WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, x, y, width, height, d.Owner,
                            nullptr, nullptr, nullptr);
  if (d.Window) SetProp(d.Window, kDialogProp, &d);
  return d.Window;
}

void RunModalDialog(TModalDialog& d) {
  HWND dlg = d.Window;
  if (!dlg) return;
  const bool ownerWasEnabled = d.Owner && IsWindowEnabled(d.Owner);
  if (ownerWasEnabled) EnableWindow(d.Owner, FALSE);
  ShowWindow(dlg, SW_SHOW);
  SetActiveWindow(dlg);
  if (d.OnShow && IsWindow(dlg)) d.OnShow();
  bool quit = false;
  int quitCode = 0;
  MSG m;
  auto clickFocused = [&]() {
    HWND f = GetFocus();
    if (f && IsChild(dlg, f) && GetClassNameString(f) == WC_BUTTON) {
      const DWORD type = Style(f) & BS_TYPEMASK;
      if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
        SendMessage(f, BM_CLICK, 0, 0);
        return true;
      }
    }
    return false;
  };
  while (!d.Done && IsWindow(dlg)) {
    const BOOL got = GetMessage(&m, nullptr, 0, 0);
    if (got == 0) {
      quit = true;
      quitCode = int(m.wParam);
      break;
    }
    if (got < 0) break;
    const bool inDialog = m.hwnd == dlg || IsChild(dlg, m.hwnd);
    if (inDialog && m.message == WM_KEYDOWN) {
      if (m.wParam == VK_RETURN) {
        if (!clickFocused() && d.OnOk) d.OnOk();
        continue;
      }
      if (m.wParam == VK_ESCAPE) {
        if (d.OnCancel) d.OnCancel();
        else d.Done = true;
        continue;
      }
      if (m.wParam == VK_TAB && !d.TabOrder.empty()) {
        std::vector<HWND> stops;
        for (int id : d.TabOrder) {
          HWND h = GetDlgItem(dlg, id);
          if (h && IsWindowEnabled(h) && IsWindowVisible(h)) stops.push_back(h);
        }
        if (!stops.empty()) {
          auto it = std::find(stops.begin(), stops.end(), GetFocus());
          size_t i = it == stops.end() ? 0 : size_t(it - stops.begin());
          const bool back = GetKeyState(int(VK_SHIFT)) < 0;
          i = back ? (i + stops.size() - 1) % stops.size() : (it == stops.end() ? 0 : (i + 1) % stops.size());
          SetFocus(stops[i]);
        }
        continue;
      }
    }
    if (!inDialog && m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) continue;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  if (ownerWasEnabled) EnableWindow(d.Owner, TRUE);
  if (IsWindow(dlg)) {
    RemoveProp(dlg, kDialogProp);
    DestroyWindow(dlg);
  }
  d.Window = nullptr;
  if (d.Owner && IsWindow(d.Owner)) SetActiveWindow(d.Owner);
  if (quit) PostQuitMessage(quitCode);
}

}  // namespace bx_controls
