#pragma once
// The tree view window class ("SysTreeView32") and the usual message wrappers.
//
// Items are owned by the control; an HTREEITEM stays valid until its item is deleted, and every
// message checks the handles it is given (an unknown or deleted item fails, never crashes).
// Notifications go to the parent as WM_NOTIFY (wParam: the control's id).
//
// Buttons on demand: an item inserted with cChildren = I_CHILDRENCALLBACK asks its parent with
// TVN_GETDISPINFO (TVIF_CHILDREN) whenever it needs to know whether to show a button; cChildren
// = 1 shows a button before any child exists (TVN_ITEMEXPANDING is the time to add them).
//
// Check boxes (TVS_CHECKBOXES): every item shows state image 1 (empty box) or 2 (checked);
// without a state image list of the caller's the control draws its own boxes. A click on the
// box or the space bar toggles the caret item's box: TVN_ITEMCHANGING (a nonzero answer refuses)
// and then TVN_ITEMCHANGED. TVN_ITEMCHANGED also follows any state change made with TVM_SETITEM.
//
// TVS_SINGLEEXPAND: a click on an item expands it and collapses the branch of the item that
// lost the selection; TVN_SINGLEEXPAND asks first (TVNRET_SKIPOLD / TVNRET_SKIPNEW).
//
// TVM_EXPAND notifies TVN_ITEMEXPANDING/ED only until the item was expanded once (as the
// classic control does); expanding by mouse or keyboard always notifies.

#include "platform/controls/CommCtrl.h"

inline HTREEITEM TreeView_InsertItem(HWND h, const TVINSERTSTRUCT* is) {
  return reinterpret_cast<HTREEITEM>(SendMessage(h, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(is)));
}
inline BOOL TreeView_DeleteItem(HWND h, HTREEITEM item) {
  return BOOL(SendMessage(h, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item)));
}
inline BOOL TreeView_DeleteAllItems(HWND h) { return TreeView_DeleteItem(h, TVI_ROOT); }
inline BOOL TreeView_Expand(HWND h, HTREEITEM item, WPARAM code) {
  return BOOL(SendMessage(h, TVM_EXPAND, code, reinterpret_cast<LPARAM>(item)));
}
inline HTREEITEM TreeView_GetNextItem(HWND h, HTREEITEM item, WPARAM code) {
  return reinterpret_cast<HTREEITEM>(SendMessage(h, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}
inline HTREEITEM TreeView_GetRoot(HWND h) { return TreeView_GetNextItem(h, nullptr, TVGN_ROOT); }
inline HTREEITEM TreeView_GetChild(HWND h, HTREEITEM i) { return TreeView_GetNextItem(h, i, TVGN_CHILD); }
inline HTREEITEM TreeView_GetNextSibling(HWND h, HTREEITEM i) { return TreeView_GetNextItem(h, i, TVGN_NEXT); }
inline HTREEITEM TreeView_GetPrevSibling(HWND h, HTREEITEM i) { return TreeView_GetNextItem(h, i, TVGN_PREVIOUS); }
inline HTREEITEM TreeView_GetParent(HWND h, HTREEITEM i) { return TreeView_GetNextItem(h, i, TVGN_PARENT); }
inline HTREEITEM TreeView_GetSelection(HWND h) { return TreeView_GetNextItem(h, nullptr, TVGN_CARET); }
inline HTREEITEM TreeView_GetFirstVisible(HWND h) { return TreeView_GetNextItem(h, nullptr, TVGN_FIRSTVISIBLE); }
inline BOOL TreeView_Select(HWND h, HTREEITEM item, WPARAM code) {
  return BOOL(SendMessage(h, TVM_SELECTITEM, code, reinterpret_cast<LPARAM>(item)));
}
inline BOOL TreeView_SelectItem(HWND h, HTREEITEM item) { return TreeView_Select(h, item, TVGN_CARET); }
inline BOOL TreeView_GetItem(HWND h, TVITEM* item) {
  return BOOL(SendMessage(h, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(item)));
}
inline BOOL TreeView_SetItem(HWND h, const TVITEM* item) {
  return BOOL(SendMessage(h, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(item)));
}
inline UINT TreeView_GetCount(HWND h) { return UINT(SendMessage(h, TVM_GETCOUNT, 0, 0)); }
inline HTREEITEM TreeView_HitTest(HWND h, TVHITTESTINFO* info) {
  return reinterpret_cast<HTREEITEM>(SendMessage(h, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}
// text: only the label's rectangle; FALSE when the item is hidden in a collapsed parent.
inline BOOL TreeView_GetItemRect(HWND h, HTREEITEM item, RECT* rect, BOOL text) {
  *reinterpret_cast<HTREEITEM*>(rect) = item;
  return BOOL(SendMessage(h, TVM_GETITEMRECT, WPARAM(text), reinterpret_cast<LPARAM>(rect)));
}
inline BOOL TreeView_EnsureVisible(HWND h, HTREEITEM item) {
  return BOOL(SendMessage(h, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item)));
}
inline HIMAGELIST TreeView_SetImageList(HWND h, HIMAGELIST list, WPARAM which) {
  return reinterpret_cast<HIMAGELIST>(SendMessage(h, TVM_SETIMAGELIST, which, reinterpret_cast<LPARAM>(list)));
}
inline HWND TreeView_EditLabel(HWND h, HTREEITEM item) {
  return reinterpret_cast<HWND>(SendMessage(h, TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(item)));
}
inline BOOL TreeView_EndEditLabelNow(HWND h, BOOL cancel) {
  return BOOL(SendMessage(h, TVM_ENDEDITLABELNOW, WPARAM(cancel), 0));
}
inline HWND TreeView_GetEditControl(HWND h) { return reinterpret_cast<HWND>(SendMessage(h, TVM_GETEDITCONTROL, 0, 0)); }
inline UINT TreeView_GetItemState(HWND h, HTREEITEM item, UINT mask) {
  return UINT(SendMessage(h, TVM_GETITEMSTATE, WPARAM(mask), reinterpret_cast<LPARAM>(item)));
}
// 1 checked, 0 unchecked, -1 no check box.
inline int TreeView_GetCheckState(HWND h, HTREEITEM item) {
  UINT index = TreeView_GetItemState(h, item, TVIS_STATEIMAGEMASK) >> 12;
  return index == 2 ? 1 : index == 1 ? 0 : -1;
}
inline BOOL TreeView_SetCheckState(HWND h, HTREEITEM item, bool checked) {
  TVITEM tv;
  tv.mask = TVIF_HANDLE | TVIF_STATE;
  tv.hItem = item;
  tv.stateMask = TVIS_STATEIMAGEMASK;
  tv.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
  return TreeView_SetItem(h, &tv);
}
