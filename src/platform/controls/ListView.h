#pragma once
// The list view window class ("SysListView32"): report view with columns and a header drawn by
// the control itself, icon view (items in a grid of cells, left to right), and the small-icon
// and list views (one item per row). Items are addressed by index; every index is checked.
// Notifications go to the parent as WM_NOTIFY (wParam: the control's id).
//
// Texts given as LPSTR_TEXTCALLBACK are asked for with LVN_GETDISPINFO; an item whose label is
// asked for has its subitems asked for too, unless they were set. A virtual list
// (LVS_OWNERDATA) asks for everything, tells LVN_ODCACHEHINT before drawing a range of rows and
// LVN_ODFINDITEM for LVM_FINDITEM and type-ahead. NM_CUSTOMDRAW comes with NMLVCUSTOMDRAW
// (prepaint, item prepaint, subitem prepaint in report view, item postpaint, postpaint).

#include "platform/controls/CommCtrl.h"

namespace bx_controls {
void RegisterListViewClass();  // InitCommonControls calls it
}

inline int ListView_InsertItem(HWND h, const LVITEM* item) {
  return int(SendMessage(h, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(item)));
}
inline BOOL ListView_DeleteItem(HWND h, int i) { return BOOL(SendMessage(h, LVM_DELETEITEM, WPARAM(i), 0)); }
inline BOOL ListView_DeleteAllItems(HWND h) { return BOOL(SendMessage(h, LVM_DELETEALLITEMS, 0, 0)); }
inline int ListView_GetItemCount(HWND h) { return int(SendMessage(h, LVM_GETITEMCOUNT, 0, 0)); }
inline BOOL ListView_GetItem(HWND h, LVITEM* item) {
  return BOOL(SendMessage(h, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(item)));
}
inline BOOL ListView_SetItem(HWND h, const LVITEM* item) {
  return BOOL(SendMessage(h, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(item)));
}
inline int ListView_InsertColumn(HWND h, int i, const LVCOLUMN* column) {
  return int(SendMessage(h, LVM_INSERTCOLUMN, WPARAM(i), reinterpret_cast<LPARAM>(column)));
}
inline int ListView_GetNextItem(HWND h, int start, LPARAM flags) {
  return int(SendMessage(h, LVM_GETNEXTITEM, WPARAM(start), flags));
}
inline void ListView_SetItemState(HWND h, int i, UINT state, UINT mask) {
  LVITEM item;
  item.stateMask = mask;
  item.state = state;
  SendMessage(h, LVM_SETITEMSTATE, WPARAM(i), reinterpret_cast<LPARAM>(&item));
}
inline UINT ListView_GetItemState(HWND h, int i, UINT mask) { return UINT(SendMessage(h, LVM_GETITEMSTATE, WPARAM(i), LPARAM(mask))); }
inline void ListView_SetItemText(HWND h, int i, int sub, const char* text) {
  LVITEM item;
  item.iSubItem = sub;
  item.pszText = const_cast<char*>(text);
  SendMessage(h, LVM_SETITEMTEXT, WPARAM(i), reinterpret_cast<LPARAM>(&item));
}
inline void ListView_GetItemText(HWND h, int i, int sub, char* buffer, int size) {
  LVITEM item;
  item.iSubItem = sub;
  item.pszText = buffer;
  item.cchTextMax = size;
  SendMessage(h, LVM_GETITEMTEXT, WPARAM(i), reinterpret_cast<LPARAM>(&item));
}
inline int ListView_HitTest(HWND h, LVHITTESTINFO* info) {
  return int(SendMessage(h, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}
inline int ListView_SubItemHitTest(HWND h, LVHITTESTINFO* info) {
  return int(SendMessage(h, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(info)));
}
// code: LVIR_xxx.
inline BOOL ListView_GetItemRect(HWND h, int i, RECT* rect, int code) {
  rect->left = code;
  return BOOL(SendMessage(h, LVM_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(rect)));
}
inline BOOL ListView_EnsureVisible(HWND h, int i, BOOL partialOk) {
  return BOOL(SendMessage(h, LVM_ENSUREVISIBLE, WPARAM(i), LPARAM(partialOk)));
}
inline HIMAGELIST ListView_SetImageList(HWND h, HIMAGELIST list, WPARAM which) {
  return reinterpret_cast<HIMAGELIST>(SendMessage(h, LVM_SETIMAGELIST, which, reinterpret_cast<LPARAM>(list)));
}
inline UINT ListView_GetSelectedCount(HWND h) { return UINT(SendMessage(h, LVM_GETSELECTEDCOUNT, 0, 0)); }
inline int ListView_GetTopIndex(HWND h) { return int(SendMessage(h, LVM_GETTOPINDEX, 0, 0)); }
