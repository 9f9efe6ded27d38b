#pragma once
// Native menu handles: popup menus made of text items, separators and owner-drawn items, with
// the classic calls to build and query them, and TrackPopupMenu, which shows one as a popup
// window at a screen point and runs it modally (keyboard, mouse, a click outside or Esc
// closes it). The owner window gets WM_INITMENUPOPUP before the menu shows, and
// WM_MEASUREITEM / WM_DRAWITEM for owner-drawn items; the chosen command is returned with
// TPM_RETURNCMD, else posted to the owner as WM_COMMAND.
//
// Texts are UTF-8; "&x" marks the item's access key and a tab separates a right-aligned
// shortcut text.
//
// An entry made with MF_POPUP holds a sub-menu (its Id is the sub-menu's handle): the entry has
// no command of its own, freeing the menu frees its sub-menus, and calls that name an item by
// command look through the sub-menus as well. A menu is never its own sub-menu, directly or
// further down.

#include "platform/win/Windows.h"

constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;  // the Id is the handle of the entry's sub-menu
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_DEFAULT = 0x1000;

// Item bitmaps the system draws itself (the window-menu glyphs), given as hbmpItem.
inline const HBITMAP HBMMENU_POPUP_CLOSE = reinterpret_cast<HBITMAP>(intptr_t(8));
inline const HBITMAP HBMMENU_POPUP_RESTORE = reinterpret_cast<HBITMAP>(intptr_t(9));
inline const HBITMAP HBMMENU_POPUP_MAXIMIZE = reinterpret_cast<HBITMAP>(intptr_t(10));
inline const HBITMAP HBMMENU_POPUP_MINIMIZE = reinterpret_cast<HBITMAP>(intptr_t(11));

// What a MENUITEMINFOA carries (fMask).
constexpr UINT MIIM_STATE = 0x0001;
constexpr UINT MIIM_ID = 0x0002;
constexpr UINT MIIM_SUBMENU = 0x0004;
constexpr UINT MIIM_CHECKMARKS = 0x0008;
constexpr UINT MIIM_DATA = 0x0020;
constexpr UINT MIIM_STRING = 0x0040;
constexpr UINT MIIM_BITMAP = 0x0080;
constexpr UINT MIIM_FTYPE = 0x0100;
// Item types (fType) and states (fState).
constexpr UINT MFT_STRING = 0x0000;
constexpr UINT MFT_BITMAP = 0x0004;
constexpr UINT MFT_OWNERDRAW = 0x0100;
constexpr UINT MFT_SEPARATOR = 0x0800;
constexpr UINT MFS_GRAYED = 0x0003;
constexpr UINT MFS_DISABLED = MFS_GRAYED;
constexpr UINT MFS_CHECKED = 0x0008;
constexpr UINT MFS_DEFAULT = 0x1000;

struct MENUITEMINFOA {
  UINT cbSize = sizeof(MENUITEMINFOA);
  UINT fMask = 0;
  UINT fType = 0;
  UINT fState = 0;
  UINT wID = 0;
  HMENU hSubMenu = nullptr;
  HBITMAP hbmpChecked = nullptr;
  HBITMAP hbmpUnchecked = nullptr;
  ULONG_PTR dwItemData = 0;
  char* dwTypeData = nullptr;  // MIIM_STRING: the buffer for the text (in: its size in cch)
  UINT cch = 0;                // MIIM_STRING: in the buffer's size, out the text's length
  HBITMAP hbmpItem = nullptr;
};

constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

// The class name of the popup window TrackPopupMenu shows.
constexpr const char* WC_POPUPMENU = "#32768";

HMENU CreatePopupMenu();
// Frees the menu; FALSE for a handle that is no menu.
BOOL DestroyMenu(HMENU Menu);
BOOL IsMenu(HMENU Menu);
// Text is the item's text (MF_STRING), ignored for a separator, the item data for MF_OWNERDRAW.
// With MF_POPUP, Id is the sub-menu; FALSE when it is no menu or would hold Menu itself.
BOOL AppendMenuA(HMENU Menu, UINT Flags, UINT_PTR Id, const char* Text);
// Inserts before the item at Position (MF_BYPOSITION; -1 or past the end appends) or before the
// item with that command.
BOOL InsertMenuA(HMENU Menu, UINT Position, UINT Flags, UINT_PTR Id, const char* Text);
BOOL DeleteMenu(HMENU Menu, UINT Position, UINT Flags);
// -1 for a handle that is no menu.
int GetMenuItemCount(HMENU Menu);
// The command of the item at a position; (UINT)-1 for none, a separator or a sub-menu entry.
UINT GetMenuItemID(HMENU Menu, int Position);
// The sub-menu of the entry at a position; null when that entry has none.
HMENU GetSubMenu(HMENU Menu, int Position);
// The item's flags (MF_GRAYED, MF_CHECKED, MF_SEPARATOR, ...); (UINT)-1 when there is no such item.
// For a sub-menu entry only the low byte holds flags (MF_POPUP among them) and the high byte
// the sub-menu's item count, so MF_POPUP is tested before any flag above the low byte.
UINT GetMenuState(HMENU Menu, UINT Item, UINT Flags);
// Copies the item's text (at most MaxCount - 1 bytes and the terminator, never splitting a
// character); the text's length without a buffer (MaxCount 0); 0 for no item.
int GetMenuStringA(HMENU Menu, UINT Item, char* Buffer, int MaxCount, UINT Flags);
// MF_ENABLED, MF_GRAYED or MF_DISABLED; the previous state, or (UINT)-1 for no item.
UINT EnableMenuItem(HMENU Menu, UINT Item, UINT Enable);
UINT CheckMenuItem(HMENU Menu, UINT Item, UINT Check);
// The command of the default item ((UINT)-1 for none); SetMenuDefaultItem with (UINT)-1 clears it.
UINT GetMenuDefaultItem(HMENU Menu, UINT ByPosition, UINT Flags);
BOOL SetMenuDefaultItem(HMENU Menu, UINT Item, UINT ByPosition);

// Reads what fMask asks of an item named by position or command; FALSE for no item or a
// wrong cbSize. The bitmaps are the handles the menu was given (never copies), and the string
// is copied as GetMenuStringA copies it; MIIM_SUBMENU answers the entry's sub-menu (null for
// none). SetMenuItemInfoA changes what fMask names (the text, the bitmaps, the check-mark
// bitmaps, the state, the command, the sub-menu and the item data); a sub-menu that is no menu or
// would hold Menu itself refuses the whole change.
BOOL GetMenuItemInfoA(HMENU Menu, UINT Item, BOOL ByPosition, MENUITEMINFOA* Info);
BOOL SetMenuItemInfoA(HMENU Menu, UINT Item, BOOL ByPosition, const MENUITEMINFOA* Info);

// Shows the menu with its top-left corner at the screen point (moved to stay on the screen)
// and runs it until it closes. With TPM_RETURNCMD the result is the chosen command (0 for
// none); otherwise TRUE when one was chosen, posted to Owner as WM_COMMAND. The right button
// chooses only with TPM_RIGHTBUTTON.
BOOL TrackPopupMenu(HMENU Menu, UINT Flags, int X, int Y, int Reserved, HWND Owner, const RECT* Rect);
// The popup window of the menu being tracked (null when none is).
HWND TrackedPopupMenuWindow();

// The window menu of a window with WS_SYSMENU (null without): Restore, Move, Size, Minimize,
// Maximize, a separator and Close "Alt+F4" (an MDI child: Close "Ctrl+F4" and Next "Ctrl+F6"),
// Close being the default. Restore, Minimize, Maximize and Close carry the system's item
// bitmaps (HBMMENU_POPUP_RESTORE, ..._MINIMIZE, ..._MAXIMIZE, ..._CLOSE). The same handle is answered until the window goes, with Restore,
// Move, Size, Minimize and Maximize enabled as the window's styles and state allow (other
// entries keep what the program set). Revert TRUE makes the standard menu again and answers
// null.
HMENU GetSystemMenu(HWND Window, BOOL Revert);
