// The window menu of a window: made on first demand and kept as a property of the window, so a
// later window with the same handle makes its own; menus whose window went are freed on the next
// demand (and every menu left at the end).

#include <map>
#include <utility>

#include "platform/controls/NativeMenus.h"
#include "platform/win/Messages.h"

namespace {

constexpr const char* kMenuProperty = "BxWindowMenu";

std::map<HWND, HMENU>& SystemMenus() {
  static std::map<HWND, HMENU> menus;
  return menus;
}

HMENU MenuProperty(HWND AWindow) { return reinterpret_cast<HMENU>(GetProp(AWindow, kMenuProperty)); }

void ForgetGoneWindows() {
  auto& menus = SystemMenus();
  for (auto it = menus.begin(); it != menus.end();) {
    if (IsWindow(it->first) && MenuProperty(it->first) == it->second) {
      ++it;
      continue;
    }
    DestroyMenu(it->second);
    it = menus.erase(it);
  }
}

HMENU MakeSystemMenu(HWND AWindow) {
  const bool mdiChild = (GetWindowLong(AWindow, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0;
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, SC_RESTORE, "&Restore");
  AppendMenuA(menu, MF_STRING, SC_MOVE, "&Move");
  AppendMenuA(menu, MF_STRING, SC_SIZE, "&Size");
  AppendMenuA(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
  AppendMenuA(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, SC_CLOSE, mdiChild ? "&Close\tCtrl+F4" : "&Close\tAlt+F4");
  if (mdiChild) {
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, SC_NEXTWINDOW, "Nex&t\tCtrl+F6");
  }
  SetMenuDefaultItem(menu, SC_CLOSE, FALSE);
  const std::pair<UINT, HBITMAP> glyphs[] = {{SC_RESTORE, HBMMENU_POPUP_RESTORE},
                                             {SC_MINIMIZE, HBMMENU_POPUP_MINIMIZE},
                                             {SC_MAXIMIZE, HBMMENU_POPUP_MAXIMIZE},
                                             {SC_CLOSE, HBMMENU_POPUP_CLOSE}};
  for (const auto& [command, glyph] : glyphs) {
    MENUITEMINFOA info;
    info.fMask = MIIM_BITMAP;
    info.hbmpItem = glyph;
    SetMenuItemInfoA(menu, command, FALSE, &info);
  }
  return menu;
}

// The entries the window's state decides, as the system does before showing the menu.
void UpdateStates(HWND AWindow, HMENU AMenu) {
  const auto style = DWORD(GetWindowLong(AWindow, GWL_STYLE));
  const bool zoomed = IsZoomed(AWindow), iconic = IsIconic(AWindow), normal = !zoomed && !iconic;
  auto enable = [&](UINT ACommand, bool AOn) { EnableMenuItem(AMenu, ACommand, MF_BYCOMMAND | (AOn ? MF_ENABLED : MF_GRAYED)); };
  enable(SC_RESTORE, !normal);
  enable(SC_MOVE, normal);
  enable(SC_SIZE, normal && (style & WS_THICKFRAME));
  enable(SC_MINIMIZE, !iconic && (style & WS_MINIMIZEBOX));
  enable(SC_MAXIMIZE, !zoomed && (style & WS_MAXIMIZEBOX));
}

}  // namespace

HMENU GetSystemMenu(HWND Window, BOOL Revert) {
  ForgetGoneWindows();
  if (!IsWindow(Window) || !(GetWindowLong(Window, GWL_STYLE) & WS_SYSMENU)) return nullptr;
  auto& menus = SystemMenus();
  HMENU menu = MenuProperty(Window);
  if (Revert) {
    if (menu) {
      menus.erase(Window);
      DestroyMenu(menu);
      SetProp(Window, kMenuProperty, nullptr);
    }
    return nullptr;
  }
  if (!menu) {
    menu = MakeSystemMenu(Window);
    SetProp(Window, kMenuProperty, reinterpret_cast<HANDLE>(menu));
    menus[Window] = menu;
  }
  UpdateStates(Window, menu);
  return menu;
}
