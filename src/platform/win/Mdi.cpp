// The MDI client window: the documents of an MDI frame are its children with WS_EX_MDICHILD, and
// it keeps which of them is active (see Windows.h).

#include <cstring>

#include "platform/win/Internal.h"

namespace bx_win {

namespace {

bool IsMDIClient(Wnd* w) { return w && w->cls && w->cls->name == MDICLIENT_CLASS; }

bool IsDocument(Wnd* client, HWND child) {
  Wnd* c = W(child);
  return c && !c->destroying && c->parent == client->handle && (c->exStyle & WS_EX_MDICHILD);
}

// The topmost visible document other than Except.
HWND TopDocument(Wnd* client, HWND Except) {
  for (HWND h : client->children) {
    Wnd* c = W(h);
    if (h != Except && IsDocument(client, h) && (c->style & WS_VISIBLE)) return h;
  }
  return nullptr;
}

void Activate(HWND clientHandle, HWND child) {
  Wnd* client = W(clientHandle);
  if (!client) return;
  if (child && !IsDocument(client, child)) return;
  HWND old = client->mdiActive;
  if (old == child) {
    if (child) SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return;
  }
  bool takeOverMaximized = old && IsZoomed(old) && child && !IsZoomed(child);
  // The state changes first, so that whoever hears the messages below asks the client and
  // learns the new active child.
  client->mdiActive = child;
  if (takeOverMaximized) {
    ShowWindow(child, SW_SHOWMAXIMIZED);
    if (Wnd* o = W(old); o && (o->style & WS_VISIBLE)) ShowWindow(old, SW_RESTORE);
  }
  if (W(old)) {
    Send(old, WM_NCACTIVATE, FALSE, 0);
    if (W(old)) Send(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
  }
  if (child && W(child)) {
    SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (W(child)) Send(child, WM_NCACTIVATE, TRUE, 0);
    if (W(child)) Send(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    if (W(child)) Send(child, WM_CHILDACTIVATE, 0, 0);
  }
}

}  // namespace

LRESULT MDIClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Wnd* w = W(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_MDIACTIVATE:
      Activate(hwnd, reinterpret_cast<HWND>(wParam));
      return 0;
    case WM_MDIGETACTIVE: {
      HWND active = w->mdiActive && W(w->mdiActive) ? w->mdiActive : nullptr;
      if (auto* maximized = reinterpret_cast<BOOL*>(lParam)) *maximized = active && IsZoomed(active);
      return reinterpret_cast<LRESULT>(active);
    }
    case WM_MDIMAXIMIZE:
      if (IsDocument(w, reinterpret_cast<HWND>(wParam))) ShowWindow(reinterpret_cast<HWND>(wParam), SW_SHOWMAXIMIZED);
      return 0;
    case WM_MDIRESTORE:
      if (IsDocument(w, reinterpret_cast<HWND>(wParam))) ShowWindow(reinterpret_cast<HWND>(wParam), SW_RESTORE);
      return 0;
    case WM_PARENTNOTIFY: {
      HWND child = reinterpret_cast<HWND>(lParam);
      if (LOWORD(wParam) == WM_CREATE) {
        Wnd* c = W(child);
        if (IsDocument(w, child) && (c->style & WS_VISIBLE)) Activate(hwnd, child);
      } else if (LOWORD(wParam) == WM_DESTROY && child == w->mdiActive) {
        w->mdiActive = nullptr;
        Activate(hwnd, TopDocument(w, child));
      }
      return 0;
    }
    case WM_SIZE:
      for (HWND h : std::vector<HWND>(w->children))
        if (IsDocument(w, h) && IsZoomed(h)) SetWindowPos(h, nullptr, 0, 0, LOWORD(lParam), HIWORD(lParam),
                                                           SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void MDIChildShown(Wnd* child, bool shown) {
  Wnd* client = W(child->parent);
  if (!IsMDIClient(client)) return;
  if (shown) {
    Activate(client->handle, child->handle);
  } else if (client->mdiActive == child->handle) {
    Activate(client->handle, TopDocument(client, child->handle));
  }
}

void MDIActivateFromClick(HWND target) {
  for (Wnd* w = W(target); w && (w->style & WS_CHILD); w = W(w->parent)) {
    Wnd* client = W(w->parent);
    if ((w->exStyle & WS_EX_MDICHILD) && IsMDIClient(client)) {
      if (client->mdiActive != w->handle) Activate(client->handle, w->handle);
      return;
    }
  }
}

}  // namespace bx_win
