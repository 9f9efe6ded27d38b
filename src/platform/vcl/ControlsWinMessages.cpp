// TWinControl's message handling: the window procedure and dispatch, default handling and
// reflection, painting messages, cursor, mouse activation and context menus, keys, and the
// component notifications (enabled, visible, colour, font, text, bidi, 3-D look).

#include <algorithm>

#include "platform/classes/Classes.h"
#include "platform/controls/NativeControls.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SysColors.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ControlsInternal.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Screen.h"

using bx_vcl::ControlColorBrush;
using bx_vcl::GCaptureControl;
using bx_vcl::GMouseControl;
using bx_vcl::kControlProp;
using bx_vcl::PointOf;

void TWinControl::MainWndProc(TMessage& Message) {
  try {
    WindowProc(Message);
  } catch (...) {
    Application().HandleException(this);
  }
}

void TWinControl::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      if (IsControlMouseMsg(M)) return;
      if (M.Msg == WM_MOUSEMOVE) {
        if (FHandle) {
          TRACKMOUSEEVENT t;
          t.dwFlags = TME_LEAVE;
          t.hwndTrack = FHandle;
          TrackMouseEvent(&t);
        }
        SetMouseControl(this);
      }
      break;
    case WM_MOUSELEAVE: {
      // The mouse control follows (its leave event may free this control); the message then
      // goes on to the control's own handling.
      HWND own = FHandle;
      WMMouseLeave(M);
      if (!own || FindControl(own) != this) return;
      break;
    }
    default:
      break;
  }
  TControl::WndProc(M);
}

bool TWinControl::IsControlMouseMsg(TMessage& M) {
  TControl* target = nullptr;
  TControl* cap = GetCaptureControl();
  TPoint p = PointOf(M.LParam);
  if (cap) {
    if (cap->Parent() == this && !cap->IsWindowed()) target = cap;
  } else {
    target = ControlAtPos(p, false);
  }
  if (!target) return false;
  if (M.Msg == WM_MOUSEMOVE) {
    if (FHandle) {
      TRACKMOUSEEVENT t;
      t.dwFlags = TME_LEAVE;
      t.hwndTrack = FHandle;
      TrackMouseEvent(&t);
    }
    if (!Dragging()) SetMouseControl(target);
  }
  M.Result = target->Perform(M.Msg, M.WParam, MAKELPARAM(p.x - target->Left(), p.y - target->Top()));
  return true;
}

void TWinControl::WMMouseLeave(TMessage& M) {
  TControl* mc = MouseControl();
  if (mc && (mc == this || mc->Parent() == this)) {
    POINT p;
    GetCursorPos(&p);
    SetMouseControl(FindDragTarget(p, false));
  }
}

void TWinControl::Dispatch(TMessage& M) {
  switch (M.Msg) {
    case WM_PAINT: WMPaint(M); return;
    case WM_ERASEBKGND: WMEraseBkgnd(M); return;
    case WM_GETDLGCODE: WMGetDlgCode(M); return;
    case WM_NCDESTROY: WMNCDestroy(M); return;
    case WM_SETFOCUS: WMSetFocus(M); return;
    case WM_KILLFOCUS: WMKillFocus(M); return;
    case WM_SETCURSOR: WMSetCursor(M); return;
    case WM_CONTEXTMENU: WMContextMenu(M); return;
    case WM_MOUSEACTIVATE: WMMouseActivate(M); return;
    case WM_WINDOWPOSCHANGED: WMWindowPosChanged(M); return;
    case WM_PRINTCLIENT:
      // The client area drawn into the DC given (a themed child showing its parent's background
      // asks for it), as the window would paint it.
      if (M.Result != 1 && (!(M.LParam & PRF_CHECKVISIBLE) || Visible()) && M.WParam) PaintHandler(M);
      else DefaultHandler(M);
      return;
    case WM_THEMECHANGED:
      // The graphic controls inside draw in the new look with the next paint.
      DefaultHandler(M);
      Invalidate();
      return;
    case WM_GETMINMAXINFO:
      DefaultHandler(M);
      if (auto* info = reinterpret_cast<MINMAXINFO*>(M.LParam)) {
        // The constraints hold when the user sizes the window too.
        if (FConstraints->MinWidth() > 0) info->ptMinTrackSize.x = FConstraints->MinWidth();
        if (FConstraints->MinHeight() > 0) info->ptMinTrackSize.y = FConstraints->MinHeight();
        if (FConstraints->MaxWidth() > 0) info->ptMaxTrackSize.x = FConstraints->MaxWidth();
        if (FConstraints->MaxHeight() > 0) info->ptMaxTrackSize.y = FConstraints->MaxHeight();
      }
      return;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (!DoKeyDown(M)) DefaultHandler(M);
      return;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (!DoKeyUp(M)) DefaultHandler(M);
      return;
    case WM_CHAR:
      if (!DoKeyPress(M)) DefaultHandler(M);
      return;
    case WM_SYSCHAR:
      // Alt with a character: a mnemonic of the form's controls (a label's, a button's) first.
      if (TCustomForm* form = GetParentForm(); form && form->Perform(CM_DIALOGCHAR, M.WParam, M.LParam) != 0) {
        M.Result = 0;
        return;
      }
      DefaultHandler(M);
      return;
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN: CNKeyDown(M); return;
    case CN_CHAR: CNChar(M); return;
    case CM_DIALOGKEY: CMDialogKey(M); return;
    case CM_DIALOGCHAR: CMDialogChar(M); return;
    case CM_FOCUSCHANGED: {
      TMessage m{CM_FOCUSCHANGED, M.WParam, M.LParam, 0};
      for (int i = 0; i < ControlCount(); ++i) {
        m.Result = 0;
        Controls(i)->WindowProc(m);
      }
      return;
    }
    case CM_SHOWHINTCHANGED: CMShowHintChanged(M); return;
    case CM_CTL3DCHANGED: CMCtl3DChanged(M); return;
    case CM_PARENTCTL3DCHANGED: CMParentCtl3DChanged(M); return;
    case CM_ENTER: DoEnter(); return;
    case CM_EXIT: DoExit(); return;
    case WM_COMMAND:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_HSCROLL:
    case WM_VSCROLL:
      ReflectMessage(M, reinterpret_cast<HWND>(M.LParam));
      return;
    case WM_NOTIFY: {
      // The notification header starts with the sender's window.
      HWND from = M.LParam ? *reinterpret_cast<HWND*>(M.LParam) : nullptr;
      ReflectMessage(M, from);
      return;
    }
    case WM_DRAWITEM:
      // The item's window names the control (owner-drawn controls without an identifier too).
      if (M.LParam && reinterpret_cast<const DRAWITEMSTRUCT*>(M.LParam)->hwndItem) {
        ReflectMessage(M, reinterpret_cast<const DRAWITEMSTRUCT*>(M.LParam)->hwndItem);
        return;
      }
      ReflectMessage(M, M.WParam && FHandle ? GetDlgItem(FHandle, int(M.WParam)) : nullptr);
      return;
    case WM_MEASUREITEM:
      ReflectMessage(M, M.WParam && FHandle ? GetDlgItem(FHandle, int(M.WParam)) : nullptr);
      return;
    default: break;
  }
  TControl::Dispatch(M);
}

void TWinControl::ReflectMessage(TMessage& M, HWND Child) {
  TWinControl* c = Child ? FindControl(Child) : nullptr;
  if (c && c != this) {
    M.Result = c->Perform(CN_BASE + M.Msg, M.WParam, M.LParam);
    return;
  }
  DefaultHandler(M);
}

void TWinControl::DefaultHandler(TMessage& M) {
  if (!FHandle) {
    TControl::DefaultHandler(M);
    return;
  }
  switch (M.Msg) {
    case WM_GETDLGCODE:
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR:
      return;
    case CN_CTLCOLORMSGBOX:
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORLISTBOX:
    case CN_CTLCOLORBTN:
    case CN_CTLCOLORDLG:
    case CN_CTLCOLORSTATIC: {
      // A native control asking for its colours gets the control's: its font colour on its
      // colour, read-only and disabled edits included. (Scroll bars keep their own track.)
      HDC DC = reinterpret_cast<HDC>(M.WParam);
      SetTextColor(DC, ColorToRGB(Font()->Color()));
      SetBkColor(DC, ColorToRGB(Color()));
      M.Result = reinterpret_cast<LRESULT>(ControlColorBrush(DC, Color()));
      return;
    }
    default:
      break;
  }
  if (M.Msg >= CM_BASE && M.Msg < 0xC000) return;  // component and reflected messages end here
  M.Result = FDefWndProc ? CallWindowProc(FDefWndProc, FHandle, M.Msg, M.WParam, M.LParam)
                         : DefWindowProc(FHandle, M.Msg, M.WParam, M.LParam);
}

void TWinControl::WMPaint(TMessage& M) { PaintHandler(M); }

void TWinControl::PaintHandler(TMessage& M) {
  HDC dc = reinterpret_cast<HDC>(M.WParam);
  PAINTSTRUCT ps;
  if (!dc) dc = BeginPaint(FHandle, &ps);
  HDC memDC = nullptr;
  HBITMAP bitmap = nullptr, oldBitmap = nullptr;
  try {
    HDC target = dc;
    RECT area = ps.rcPaint;
    if (FDoubleBuffered && !M.WParam && area.right > area.left && area.bottom > area.top) {
      // The update area is drawn off the screen, then copied in one go.
      memDC = CreateCompatibleDC(dc);
      bitmap = CreateCompatibleBitmap(dc, area.right - area.left, area.bottom - area.top);
      oldBitmap = static_cast<HBITMAP>(SelectObject(memDC, bitmap));
      SetViewportOrgEx(memDC, -area.left, -area.top, nullptr);
      TMessage erase{WM_ERASEBKGND, WPARAM(memDC), 0, 0};
      WindowProc(erase);
      target = memDC;
    }
    int saved = SaveDC(target);
    PaintWindow(target);
    RestoreDC(target, saved);
    PaintControls(target, nullptr);
    if (memDC) {
      SetViewportOrgEx(memDC, 0, 0, nullptr);
      BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, memDC, 0, 0, SRCCOPY);
    }
  } catch (...) {
    if (memDC) {
      SelectObject(memDC, oldBitmap);
      DeleteObject(bitmap);
      DeleteDC(memDC);
    }
    if (!M.WParam) EndPaint(FHandle, &ps);
    throw;
  }
  if (memDC) {
    SelectObject(memDC, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memDC);
  }
  if (!M.WParam) EndPaint(FHandle, &ps);
}

void TWinControl::PaintWindow(HDC DC) {
  TMessage m{WM_PAINT, WPARAM(DC), 0, 0};
  TControl::DefaultHandler(m);
}

void TWinControl::PaintControls(HDC DC, TControl* First) {
  auto it = FControls.begin();
  if (First) it = std::find(FControls.begin(), FControls.end(), First);
  for (; it != FControls.end(); ++it) {
    TControl* c = *it;
    if (!c->Visible()) continue;
    TRect r = c->BoundsRect();
    if (!RectVisible(DC, &r)) continue;
    int saved = SaveDC(DC);
    OffsetViewportOrgEx(DC, c->Left(), c->Top(), nullptr);
    IntersectClipRect(DC, 0, 0, c->Width(), c->Height());
    c->Perform(WM_PAINT, WPARAM(DC), 0);
    RestoreDC(DC, saved);
  }
}

void TWinControl::WMEraseBkgnd(TMessage& M) {
  HDC dc = reinterpret_cast<HDC>(M.WParam);
  if (dc) {
    RECT r = ClientRect();
    HBRUSH b = CreateSolidBrush(ColorToRGB(FColor));
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  M.Result = 1;
}

void TWinControl::WMGetDlgCode(TMessage& M) { DefaultHandler(M); }

void TWinControl::WMNCDestroy(TMessage& M) {
  DefaultHandler(M);
  if (FHandle) RemoveProp(FHandle, kControlProp);
  FHandle = nullptr;
}

void TWinControl::WMSetFocus(TMessage& M) {
  if (TCustomForm* form = GetParentForm(); form && form != this) {
    // The enter handlers may free this control (a click handler run by the focus change).
    TComponentWatch self(this);
    form->SetFocusedControl(this);
    if (!self) return;
  }
  DefaultHandler(M);
}

void TWinControl::WMKillFocus(TMessage& M) { DefaultHandler(M); }

void TWinControl::WMSetCursor(TMessage& M) {
  if (LOWORD(uintptr_t(M.LParam)) == HTCLIENT && reinterpret_cast<HWND>(M.WParam) == FHandle) {
    TCursor cursor = Screen().Cursor();
    if (cursor == crDefault) {
      POINT p;
      GetCursorPos(&p);
      TPoint local = ScreenToClient(p);
      TControl* c = ControlAtPos(local, false);
      cursor = c && c->Cursor() != crDefault ? c->Cursor() : FCursor;
    }
    if (cursor != crDefault) {
      ::SetCursor(Screen().Cursors(cursor));
      M.Result = 1;
      return;
    }
  }
  DefaultHandler(M);
}

void TWinControl::WMMouseActivate(TMessage& M) {
  if (ComponentState().Contains(csDesigning)) {
    DefaultHandler(M);
    return;
  }
  const int hit = SHORT(LOWORD(uintptr_t(M.LParam)));
  const UINT msg = HIWORD(uintptr_t(M.LParam));
  TMouseButton button = mbLeft;
  if (msg == WM_RBUTTONDOWN || msg == WM_NCRBUTTONDOWN) button = mbRight;
  else if (msg == WM_MBUTTONDOWN || msg == WM_NCMBUTTONDOWN) button = mbMiddle;
  POINT p;
  GetCursorPos(&p);
  const TPoint local = ScreenToClient(p);
  const TShiftState shift = KeyboardStateToShiftState();
  // A handler may free the control: then its window is gone and the press goes nowhere.
  const HWND wnd = FHandle;
  auto gone = [&] { return !IsWindow(wnd) || FindControl(wnd) != this; };
  // A graphic child under the press answers first; the window's own control after it.
  TMouseActivate answer = maDefault;
  TControl* c = hit == HTCLIENT ? ControlAtPos(local, false) : nullptr;
  if (c) {
    const TPoint inner{local.x - c->Left(), local.y - c->Top()};
    answer = c->MouseActivate(button, shift, inner.x, inner.y, hit);
    if (gone()) return;
  }
  if (answer == maDefault) {
    answer = MouseActivate(button, shift, local.x, local.y, hit);
    if (gone()) return;
  }
  if (answer == maDefault) DefaultHandler(M);
  else M.Result = LRESULT(answer);
}

void TWinControl::WMContextMenu(TMessage& M) {
  TPoint screen = PointOf(M.LParam);
  TPoint local = screen.x == -1 && screen.y == -1 ? TPoint{-1, -1} : ScreenToClient(screen);
  TControl* c = local.x >= 0 ? ControlAtPos(local, false) : nullptr;
  if (!c) c = this;
  bool handled = false;
  c->DoContextPopup(local, handled);
  if (handled) {
    M.Result = 1;
    return;
  }
  TPopupMenu* menu = nullptr;
  for (TControl* p = c; p && !menu; p = p->Parent()) menu = p->GetPopupMenu();
  if (menu && menu->AutoPopup()) {
    if (screen.x == -1 && screen.y == -1) screen = ClientToScreen(TPoint{0, 0});
    menu->SetPopupComponent(c);
    menu->Popup(screen.x, screen.y);
    M.Result = 1;
    return;
  }
  DefaultHandler(M);
}

void TWinControl::WMWindowPosChanged(TMessage& M) {
  DefaultHandler(M);
  UpdateBoundsFromWindow();
}

// A key handler (the form's preview or the control's own) may free the control: its window is
// then gone, and the key counts as taken so that nothing touches the control any more.
static bool KeyTargetGone(HWND Wnd, const TWinControl* Control) {
  return Wnd && (!IsWindow(Wnd) || TWinControl::FindControl(Wnd) != Control);
}

bool TWinControl::DoKeyDown(TMessage& M) {
  const HWND wnd = FHandle;
  TCustomForm* form = GetParentForm();
  if (form && form != this && form->KeyPreview() && form->DoKeyDown(M)) return true;
  if (KeyTargetGone(wnd, this)) return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    uint16_t key = uint16_t(M.WParam);
    KeyDown(key, KeyboardStateToShiftState());
    if (KeyTargetGone(wnd, this) || key == 0) return true;
    M.WParam = key;
  }
  return false;
}

bool TWinControl::DoKeyUp(TMessage& M) {
  const HWND wnd = FHandle;
  TCustomForm* form = GetParentForm();
  if (form && form != this && form->KeyPreview() && form->DoKeyUp(M)) return true;
  if (KeyTargetGone(wnd, this)) return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    uint16_t key = uint16_t(M.WParam);
    KeyUp(key, KeyboardStateToShiftState());
    if (KeyTargetGone(wnd, this) || key == 0) return true;
    M.WParam = key;
  }
  return false;
}

bool TWinControl::DoKeyPress(TMessage& M) {
  const HWND wnd = FHandle;
  TCustomForm* form = GetParentForm();
  if (form && form != this && form->KeyPreview() && form->DoKeyPress(M)) return true;
  if (KeyTargetGone(wnd, this)) return true;
  if (!FControlStyle.Contains(csNoStdEvents)) {
    uint32_t ch = uint32_t(M.WParam);
    KeyPress(ch);
    if (KeyTargetGone(wnd, this) || ch == 0) return true;
    M.WParam = ch;
  }
  return false;
}

void TWinControl::KeyDown(uint16_t& Key, TShiftState Shift) { OnKeyDown(this, Key, Shift); }
void TWinControl::KeyUp(uint16_t& Key, TShiftState Shift) { OnKeyUp(this, Key, Shift); }
void TWinControl::KeyPress(uint32_t& Key) { OnKeyPress(this, Key); }

void TWinControl::CNKeyDown(TMessage& M) {
  M.Result = 1;
  TCustomForm* form = GetParentForm();
  if (form && form->IsShortCut(M)) return;
  UINT mask = 0;
  const uint16_t key = uint16_t(M.WParam);
  switch (key) {
    case VK_TAB: mask = DLGC_WANTTAB; break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: mask = DLGC_WANTARROWS; break;
    case VK_RETURN:
    case VK_EXECUTE:
    case VK_ESCAPE:
    case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
    default: break;
  }
  if (mask != 0 && Perform(CM_WANTSPECIALKEY, key, M.LParam) == 0 &&
      (UINT(Perform(WM_GETDLGCODE)) & (mask | DLGC_WANTALLKEYS)) == 0 && form &&
      form->Perform(CM_DIALOGKEY, key, M.LParam) != 0)
    return;
  M.Result = 0;
}

void TWinControl::CNChar(TMessage& M) {
  M.Result = 1;
  TCustomForm* form = GetParentForm();
  if ((UINT(Perform(WM_GETDLGCODE)) & DLGC_WANTCHARS) == 0 && form &&
      form->Perform(CM_DIALOGCHAR, M.WParam, M.LParam) != 0)
    return;
  M.Result = 0;
}

void TWinControl::CMDialogKey(TMessage& M) { Broadcast(M); }
void TWinControl::CMDialogChar(TMessage& M) { Broadcast(M); }

void TWinControl::CMEnabledChanged(TMessage& M) {
  if (!FEnabled && FParent) {
    if (TCustomForm* form = GetParentForm()) form->DefocusControl(this, false);
  }
  if (FHandle) EnableWindow(FHandle, FEnabled);
  TControl::CMEnabledChanged(M);
}

void TWinControl::CMVisibleChanged(TMessage&) {
  if (!FVisible && FParent) {
    if (TCustomForm* form = GetParentForm()) form->DefocusControl(this, false);
  }
  if (FHandle) ShowWindow(FHandle, FVisible ? SW_SHOWNA : SW_HIDE);
  else if (FVisible && FParent && FParent->HandleAllocated()) HandleNeeded();
  UpdateShowing();
}

void TWinControl::CMColorChanged(TMessage& M) {
  TControl::CMColorChanged(M);
  NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::CMFontChanged(TMessage& M) {
  TControl::CMFontChanged(M);
  NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::CMTextChanged(TMessage& M) {
  if (FHandle && GetWindowTextString(FHandle) != FText) SetWindowText(FHandle, FText.c_str());
  TControl::CMTextChanged(M);
}

void TWinControl::CMShowHintChanged(TMessage&) { NotifyControls(CM_PARENTSHOWHINTCHANGED); }

void TWinControl::CMBiDiModeChanged(TMessage& M) {
  TControl::CMBiDiModeChanged(M);
  NotifyControls(CM_PARENTBIDIMODECHANGED);
}

void TWinControl::SetParentBackground(bool Value) {
  if (Value == ParentBackground()) return;
  TControlStyle Style = ControlStyle();
  if (Value) Style.Include(csParentBackground);
  else Style.Exclude(csParentBackground);
  SetControlStyle(Style);
  Invalidate();
}

void TWinControl::SetCtl3D(bool Value) {
  if (Value == FCtl3D) return;
  FCtl3D = Value;
  FParentCtl3D = false;
  Perform(CM_CTL3DCHANGED);
}

void TWinControl::SetParentCtl3D(bool Value) {
  if (Value == FParentCtl3D) return;
  FParentCtl3D = Value;
  if (FParent && Value) Perform(CM_PARENTCTL3DCHANGED);
}

// Only windowed children carry the setting; graphic ones pass the message by.
void TWinControl::CMCtl3DChanged(TMessage&) {
  TMessage m{CM_PARENTCTL3DCHANGED, 0, 0, 0};
  for (TWinControl* c : std::vector<TWinControl*>(FWinControls)) c->WindowProc(m);
}

void TWinControl::CMParentCtl3DChanged(TMessage&) {
  if (!FParentCtl3D || !FParent) return;
  SetCtl3D(FParent->Ctl3D());
  FParentCtl3D = true;
}
