// The thread hooks shared by every bar manager: keys to the open menu, shortcuts, accelerators,
// Alt and F10 into the main menu, popup menus on right clicks and the Apps key, outside clicks
// that close the menus, and the owner forms' messages to their managers.
//
// While no menu is open the keyboard hook does one lookup of the active form's manager and a
// shortcut search only for key-downs; keys of menus never walk the bars.

#include <algorithm>
#include <cstring>

#include "platform/gdi/Rects.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Keys.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarCustForm.h"
#include "ui/bars/dxBarCustFormRoutines.h"
#include "ui/bars/dxBarInternal.h"
#include "ui/bars/dxBarItemControls.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarPopupMenu.h"
#include "ui/bars/dxBarRoutines.h"
#include "ui/bars/dxBarUnit.h"
#include "ui/foundation/cxClasses.h"

namespace {

struct THookState {
  HHOOK Keyboard = nullptr, Mouse = nullptr, CallWndProc = nullptr;
  bool KeyForwarded = false;
  WPARAM ForwardedKey = 0;
  bool AltPending = false;
  bool InMouseHook = false;
  // The left press the mouse hook is closing menus for (none outside it).
  bool LeftPressInHook = false;
  POINT LeftPressPoint{};
  bool InCallWndProc = false;
  bool DirectCall = false;
};

THookState& Hooks() {
  static THookState state;
  return state;
}

// The key state as the message being handled saw it (the queue may hold later keys already).
bool KeyHeld(int AKey) { return GetKeyState(AKey) < 0; }

// Any key of the keyboard state is down.
bool AnyKeyDown() {
  uint8_t state[256];
  GetKeyboardState(state);
  for (int i = 1; i < 256; ++i)
    if (state[i] & 0x80) return true;
  return false;
}

// The managers a key is offered to: the menu manager (the main menu's) and the form's own.
void TargetManagers(TdxBarManager*& AMenuManager, TdxBarManager*& AOwnManager) {
  AMenuManager = AOwnManager = nullptr;
  HWND active = GetActiveWindow();
  auto* form = dynamic_cast<TCustomForm*>(FindApplicationControl(active));
  if (!form || !form->HandleAllocated() || form->Handle() != active || !IsWindowEnabled(active) ||
      form->ComponentState().Contains(csDesigning))
    return;
  if (form->FormStyle() == fsMDIForm && form->ClientHandle()) {
    HWND child = HWND(SendMessage(form->ClientHandle(), WM_MDIGETACTIVE, 0, 0));
    if (auto* childForm = dynamic_cast<TCustomForm*>(TWinControl::FindControl(child))) form = childForm;
  }
  TdxBarManager* own = ManagerOfForm(form);
  if (!own && !form->FormState().Contains(fsModal) && form->Parent())
    if (TCustomForm* parentForm = GetParentForm(form->Parent())) own = ManagerOfForm(parentForm);
  TdxBarManager* menu = own;
  TCustomForm* mainForm = Application().MainForm();
  if (form->FormStyle() == fsMDIChild && mainForm) {
    menu = ManagerOfForm(mainForm);
  } else if (!own && (form->FormStyle() == fsNormal || form->FormStyle() == fsStayOnTop) && mainForm &&
             mainForm != form) {
    TdxBarManager* mainManager = ManagerOfForm(mainForm);
    if (mainManager && mainManager->AllowCallFromAnotherForm() && mainForm->Enabled()) menu = mainManager;
  }
  if (!own) own = menu;
  if (form->FormStyle() == fsMDIChild && own && own != menu && own->MainMenuBar()) std::swap(own, menu);
  AMenuManager = menu;
  AOwnManager = own;
}

// The bars of a manager in the order shortcuts and accelerators search them: the main menu
// first, then the visible bars with a window.
template <class F>
bool ForEachSearchBar(TdxBarManager* M, F AFunc) {
  if (!M || !M->Bars()) return false;
  TcxObjectLinkScope alive(M);
  if (TdxBar* main = M->MainMenuBar(); main && AFunc(main)) return true;
  for (int i = 0; alive.Alive() && i < M->Bars()->Count(); ++i) {
    TdxBar* bar = M->Bars()->Items(i);
    if (bar->IsMainMenu() || !bar->Visible() || !bar->Control() || !bar->Control()->HandleAllocated() ||
        !IsWindowVisible(bar->Control()->Handle()))
      continue;
    if (AFunc(bar)) return true;
  }
  return false;
}

bool RunShortCut(TdxBarManager* AMenuManager, TdxBarManager* AOwnManager, WPARAM AKey, LPARAM AKeyData) {
  TShortCut shortcut = TShortCut(AKey & 0xFF);
  if (KeyHeld(VK_SHIFT)) shortcut |= scShift;
  if (KeyHeld(VK_CONTROL)) shortcut |= scCtrl;
  const bool alt = KeyHeld(VK_MENU) || (AKeyData & 0x20000000) != 0;
  if (alt) shortcut |= scAlt;
  // Popup menus attached to the focused control.
  if (TWinControl* focused = FindApplicationControl(GetFocus())) {
    if (TCustomForm* form = GetParentForm(focused))
      if (TdxBarManager* m = ManagerOfForm(form); m && m->PopupMenuLinks() &&
                                                  m->PopupMenuLinks()->LinkForShortCut(focused, shortcut))
        return true;
  }
  auto find = [&](TdxBar* bar) { return bar->FindShortCut(shortcut); };
  TcxObjectLinkScope ownAlive(AOwnManager);
  if (ForEachSearchBar(AMenuManager, find)) return true;
  if (ownAlive.Alive() && AOwnManager != AMenuManager && ForEachSearchBar(AOwnManager, find)) return true;
  if (!alt) return false;
  // An accelerator with Alt: the link with that character, selected or clicked.
  TShiftState shift;
  if (KeyHeld(VK_SHIFT)) shift.Include(ssShift);
  if (KeyHeld(VK_CONTROL)) shift.Include(ssCtrl);
  TdxBarItemLink* found = nullptr;
  auto accel = [&](TdxBar* bar) {
    found = bar->ItemLinks()->FindAccel(uint16_t(AKey), shift, nullptr);
    return found != nullptr;
  };
  if (!ForEachSearchBar(AMenuManager, accel) && ownAlive.Alive() && AOwnManager != AMenuManager)
    ForEachSearchBar(AOwnManager, accel);
  if (!found || !found->Item() || !found->Item()->GetEnabled()) return false;
  TdxBarItemLink* next = found->Links()->FindAccel(uint16_t(AKey), shift, found);
  const bool unique = next == found || !next;
  TdxBarItemControl* control = found->Control();
  TCustomdxBarControl* bar = found->BarControl();
  if (!control || !bar) return true;
  if (!unique || !control->CanClickByAccel()) {
    if (auto* toolbar = dynamic_cast<TdxBarControl*>(bar); toolbar && !toolbar->IsActive()) toolbar->EnterMenuMode(control);
    else bar->SelectItem(control);
    return true;
  }
  if (auto* sub = dynamic_cast<TdxBarSubItemControl*>(control)) sub->OpenedByKeyboard = true;
  control->Click(true);
  return true;
}

// Whether the point lies over an item control of a live bar control, or inside the open chain.
bool OverItemControl(POINT APoint) {
  HWND w = WindowAtScreenPoint(APoint);
  auto* bar = dynamic_cast<TCustomdxBarControl*>(TWinControl::FindControl(w));
  if (!bar || !IsLiveBarControl(bar)) return false;
  return bar->ItemControlAt(bar->ScreenToClient(TPoint{APoint.x, APoint.y})) != nullptr;
}

bool InsideOpenChain(HWND AWnd) {
  for (TCustomdxBarControl* c = ActiveBarControl(); c; c = c->NextActive())
    if (c->HandleAllocated() && (c->Handle() == AWnd || IsChildWindowOf(AWnd, c->Handle()))) return true;
  return bx_ui_bars::IsOpenDropDownWindow(AWnd);
}

bool IsButtonPress(WPARAM AMsg) {
  switch (AMsg) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN: case WM_NCRBUTTONDBLCLK: case WM_NCMBUTTONDOWN: case WM_NCMBUTTONDBLCLK:
      return true;
  }
  return false;
}

}  // namespace

namespace {
TCustomdxBarControl*& CaptionButtonTrackerSlot() {
  static TCustomdxBarControl* tracker = nullptr;
  return tracker;
}
}  // namespace

void bx_ui_bars::SetCaptionButtonTracker(TCustomdxBarControl* AControl) { CaptionButtonTrackerSlot() = AControl; }

bool bx_ui_bars::CaptionButtonTracking() {
  TCustomdxBarControl* tracker = CaptionButtonTrackerSlot();
  if (!tracker) return false;
  // A bar freed while its button was down tracks nothing any more.
  if (!IsLiveBarControl(tracker)) {
    CaptionButtonTrackerSlot() = nullptr;
    return false;
  }
  auto* bar = dynamic_cast<TdxBarControl*>(tracker);
  return bar && bar->PressedCaptionButton() >= 0;
}

bool bx_ui_bars::LeftPressInMouseHook(POINT& APoint) {
  const THookState& s = Hooks();
  if (!s.LeftPressInHook) return false;
  APoint = s.LeftPressPoint;
  return true;
}

LRESULT BarKeyboardHookProc(int Code, WPARAM Key, LPARAM KeyData) {
  THookState& s = Hooks();
  auto next = [&]() -> LRESULT { return s.DirectCall ? 0 : CallNextHookEx(s.Keyboard, Code, Key, KeyData); };
  if (Code == HC_NOREMOVE) return next();
  // A caption button is held down: no key acts meanwhile.
  if (bx_ui_bars::CaptionButtonTracking()) return 1;
  if (Code < 0 || Key == VK_PROCESSKEY) return next();
  const bool keyUp = (KeyData & 0x80000000) != 0;
  if (s.KeyForwarded && keyUp && Key == s.ForwardedKey) {
    s.KeyForwarded = false;
    return 1;
  }
  // A menu is open: the key goes to it (not while a menu is being torn off: that drag's own
  // loop reads the keys).
  if (TCustomdxBarControl* menu = ActiveBarControl();
      menu && IsLiveBarControl(menu) && !menu->BarManager()->MenuDragging() && !menu->BarManager()->IsDetachingMenu()) {
    if (!menu->IsCustomizing()) {
      TdxBarItemControl* selected = menu->SelectedControl();
      if (!(selected && selected->IsWindowControl() && selected->IsEditing())) {
        if (!keyUp) {
          s.KeyForwarded = true;
          s.ForwardedKey = Key;
        }
        if (menu->HandleAllocated()) SendMessage(menu->Handle(), keyUp ? WM_KEYUP : WM_KEYDOWN, Key, KeyData);
        if (!keyUp && (ActiveBarControl() || !KeyHeld(int(Key)))) s.KeyForwarded = false;
        return 1;
      }
    } else if (Key == VK_ESCAPE && menu->HandleAllocated() && GetCapture() == menu->Handle()) {
      ReleaseCapture();
      return 1;
    } else if (auto* open = dynamic_cast<TdxBarSubMenuControl*>(menu);
               open && Key == VK_ESCAPE && !open->BarManager()->IsDragging()) {
      // A menu open while customizing: Esc closes that menu alone, one level a press; the
      // customize dialog never sees the key (its release is swallowed as well). A link being
      // dragged meanwhile takes the key in its own loop to end the drag.
      if (!keyUp) {
        s.KeyForwarded = true;
        s.ForwardedKey = Key;
        open->CloseMenu();
      }
      return 1;
    }
  }
  if (!GetCapture()) {
    const bool shiftOnly = KeyHeld(VK_SHIFT) && !KeyHeld(VK_CONTROL) && !KeyHeld(VK_MENU);
    if ((Key == VK_APPS && keyUp) || (Key == VK_F10 && !keyUp && shiftOnly)) {
      HWND focus = GetFocus();
      if (TWinControl* focused = FindApplicationControl(focus))
        if (TCustomForm* form = GetParentForm(focused))
          if (TdxBarManager* m = ManagerOfForm(form); m && m->PopupMenuLinks() &&
                                                      m->PopupMenuLinks()->LinkForControl(focused, focus, TPoint{-1, -1}))
            return 1;
    }
    TdxBarManager *menuManager, *ownManager;
    TargetManagers(menuManager, ownManager);
    if (menuManager && !menuManager->IsCustomizingOrDesigning() && !menuManager->KeyboardMenuBarControl()) {
      if (!keyUp) {
        if (Key == VK_MENU) {
          s.AltPending = true;
        } else {
          s.AltPending = false;
          if (RunShortCut(menuManager, ownManager, Key, KeyData)) return 1;
        }
      } else {
        TdxBarControl* main = menuManager->MainMenuControl();
        const bool noModifiers = !KeyHeld(VK_SHIFT) && !KeyHeld(VK_CONTROL) && !KeyHeld(VK_MENU);
        const bool altAlone = Key == VK_MENU && s.AltPending && !AnyKeyDown();
        const bool f10 = menuManager->UseF10ForMenu() && Key == VK_F10 && noModifiers;
        if (main && (altAlone || f10)) {
          s.AltPending = false;
          main->EnterMenuMode(nullptr);
          return 1;
        }
        s.AltPending = false;
      }
    }
  }
  return next();
}

namespace {

// A press on a form the customize dialog disabled: while the dialog is active the first bar of
// the customizing manager under the cursor gets the message instead (a non-client message as
// its client one, the key flags from the keys' state now), and the dialog comes to the front.
bool RedirectToCustomizedBar(WPARAM Msg, const MOUSEHOOKSTRUCT* AInfo) {
  auto* form = dynamic_cast<TCustomForm*>(TWinControl::FindControl(AInfo->hwnd));
  if (!form) return false;
  TdxBarManager* manager = ManagerOfForm(form);
  if ((!manager || !manager->IsCustomizing()) && BarManagerList())
    manager = BarManagerList()->FirstCustomizingManager();
  HWND dialog = manager && manager->IsCustomizing() ? CustomizingFormWindowOf(manager) : nullptr;
  if (!dialog || GetActiveWindow() != dialog) return false;
  TdxBars* bars = manager->Bars();
  TdxBarControl* target = nullptr;
  for (int i = 0; bars && i < bars->Count() && !target; ++i) {
    TdxBarControl* c = bars->Items(i)->Control();
    if (!c || !IsLiveBarControl(c) || !c->HandleAllocated() || !IsWindowVisible(c->Handle())) continue;
    RECT r;
    GetWindowRect(c->Handle(), &r);
    if (PtInRect(&r, AInfo->pt)) target = c;
  }
  if (!target) return false;
  HWND wnd = target->Handle();
  UINT msg = UINT(Msg);
  const LRESULT hit = SendMessage(wnd, WM_NCHITTEST, 0, MAKELPARAM(AInfo->pt.x, AInfo->pt.y));
  if (!IsWindow(wnd)) return true;
  SendMessage(wnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd), MAKELPARAM(int(hit), int(msg)));
  if (!IsWindow(wnd)) return true;
  if (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK) msg = msg - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
  if (msg != WM_MOUSEMOVE) SetForegroundWindow(dialog);
  const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
  WPARAM keys = 0;
  if (GetAsyncKeyState(VK_CONTROL) & 0x8000) keys |= MK_CONTROL;
  if (GetAsyncKeyState(VK_SHIFT) & 0x8000) keys |= MK_SHIFT;
  if (GetAsyncKeyState(swapped ? VK_RBUTTON : VK_LBUTTON) & 0x8000) keys |= MK_LBUTTON;
  if (GetAsyncKeyState(VK_MBUTTON) & 0x8000) keys |= MK_MBUTTON;
  if (GetAsyncKeyState(swapped ? VK_LBUTTON : VK_RBUTTON) & 0x8000) keys |= MK_RBUTTON;
  POINT p = AInfo->pt;
  ScreenToClient(wnd, &p);
  if (IsWindow(wnd)) SendMessage(wnd, msg, keys, MAKELPARAM(p.x, p.y));
  return true;
}

// Customizing the toolbars of an MDI child at run time: the child waits (disabled), so a mouse
// message over it lands on the frame or its client window. It counts as a message on the
// waiting child (non-client, HTERROR) and may go to the child's bar under the cursor.
bool RedirectFromMDIFrame(WPARAM Msg, const MOUSEHOOKSTRUCT* AInfo) {
  if (Msg < WM_MOUSEMOVE || Msg > WM_MBUTTONDBLCLK || !BarManagerList()) return false;
  TdxBarManager* manager = BarManagerList()->FirstCustomizingManager();
  TCustomForm* child = manager && !manager->IsDesigning() ? manager->OwnerForm() : nullptr;
  if (!child || child->FormStyle() != fsMDIChild || !child->HandleAllocated()) return false;
  HWND client = GetParent(child->Handle());
  HWND frame = client ? GetParent(client) : nullptr;
  if (!client || (AInfo->hwnd != frame && AInfo->hwnd != client)) return false;
  POINT p = AInfo->pt;
  ScreenToClient(client, &p);
  if (ChildWindowFromPoint(client, p) != child->Handle()) return false;
  MOUSEHOOKSTRUCT info = *AInfo;
  info.hwnd = child->Handle();
  info.wHitTestCode = UINT(HTERROR);
  return RedirectToCustomizedBar(Msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE, &info);
}

}  // namespace

LRESULT BarMouseHookProc(int Code, WPARAM Msg, LPARAM Data) {
  THookState& s = Hooks();
  auto* info = reinterpret_cast<MOUSEHOOKSTRUCT*>(Data);
  if (Code < 0) return CallNextHookEx(s.Mouse, Code, Msg, Data);
  if (info && info->wHitTestCode == UINT(HTERROR) && RedirectToCustomizedBar(Msg, info)) return 1;
  if (info && RedirectFromMDIFrame(Msg, info)) return 1;
  if (ActiveBarControl() && !s.InMouseHook) {
    const bool auxRelease = Msg == WM_RBUTTONUP || Msg == WM_NCRBUTTONUP || Msg == WM_MBUTTONUP || Msg == WM_NCMBUTTONUP;
    if (auxRelease) {
      if (!OverItemControl(info->pt) && !InsideOpenChain(info->hwnd)) return 1;
    } else {
      s.InMouseHook = true;
      s.LeftPressInHook = Msg == WM_LBUTTONDOWN || Msg == WM_LBUTTONDBLCLK || Msg == WM_NCLBUTTONDOWN ||
                          Msg == WM_NCLBUTTONDBLCLK;
      s.LeftPressPoint = info->pt;
      // Each pass closes the chain from the focused bar control; a pass that closes nothing ends it.
      while (TCustomdxBarControl* focus = ActiveBarControl()) {
        if (InsideOpenChain(info->hwnd)) break;
        const bool leftRelease = Msg == WM_LBUTTONUP || Msg == WM_NCLBUTTONUP;
        if (leftRelease) {
          if (OverItemControl(info->pt)) break;
          // A root menu (or the quick drop-down) stays open for the release of the press that
          // opened it.
          if (focus->IsCustomizing() || ((focus->IsMenuLike() || IsA<TdxBarQuickControl>(focus)) && !focus->ParentBar()))
            break;
          focus->CloseChain();
        } else if (IsButtonPress(Msg)) {
          focus->CloseChain();
        } else {
          break;
        }
        if (ActiveBarControl() == focus && IsLiveBarControl(focus)) break;
      }
      s.InMouseHook = false;
      s.LeftPressInHook = false;
      if (!IsWindowVisible(info->hwnd)) return 1;
    }
  }
  if (Msg == WM_RBUTTONUP || Msg == WM_NCRBUTTONUP) {
    TWinControl* control = FindApplicationControl(info->hwnd);
    if (control && control->Enabled())
      if (TCustomForm* form = GetParentForm(control))
        if (TdxBarManager* m = ManagerOfForm(form); m && m->PopupMenuLinks() &&
                                                    m->PopupMenuLinks()->LinkForControl(control, info->hwnd,
                                                                                        TPoint{info->pt.x, info->pt.y}))
          return 1;
  }
  return CallNextHookEx(s.Mouse, Code, Msg, Data);
}

namespace {

// The MDI frame (the main form) is activated or deactivated, or moves: the floating bars of the
// MDI children's managers follow its activation (all of them when it loses it, the active
// child's when it gains it; up to a manager whose own bar took the activation), and the
// customize dialog of an MDI child's manager keeps with the frame.
void MDIFrameMessage(TCustomForm* AFrame, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_WINDOWPOSCHANGED) {
    if (TdxBarCustomizingForm* dialog = CustomizingForm()) dialog->FollowOwnerForm();
    return;
  }
  const bool active = LOWORD(WParam) != WA_INACTIVE;
  HWND other = reinterpret_cast<HWND>(LParam);
  HWND activeChild = AFrame->ClientHandle()
                         ? reinterpret_cast<HWND>(SendMessage(AFrame->ClientHandle(), WM_MDIGETACTIVE, 0, 0))
                         : nullptr;
  auto* otherBar = dynamic_cast<TCustomdxBarControl*>(TWinControl::FindControl(other));
  TdxBarManagerList* list = BarManagerList();
  if (!list) return;
  std::vector<TdxBarManager*> managers;
  for (int i = 0; i < list->Count(); ++i) managers.push_back(list->Items(i));
  for (TdxBarManager* m : managers) {
    if (list->IndexOf(m) < 0) continue;  // gone meanwhile
    TCustomForm* child = m->OwnerForm();
    if (!child || child->FormStyle() != fsMDIChild || !child->HandleAllocated()) continue;
    if (otherBar && otherBar->BarManager() == m) break;
    if (!active || child->Handle() == activeChild) m->UpdateFloatingBarsVisibility(active, false, other);
  }
}

}  // namespace

LRESULT BarCallWndProcHookProc(int Code, WPARAM Flag, LPARAM Data) {
  THookState& s = Hooks();
  auto* cwp = reinterpret_cast<CWPSTRUCT*>(Data);
  if (Code >= 0 && !s.InCallWndProc) {
    s.InCallWndProc = true;
    auto* form = dynamic_cast<TCustomForm*>(TWinControl::FindControl(cwp->hwnd));
    if (TdxBarManager* m = form && form->Handle() == cwp->hwnd ? ManagerOfForm(form) : nullptr) {
      m->HandleOwnerFormMessage(cwp->message, cwp->wParam, cwp->lParam);
    } else if (cwp->message == WM_ACTIVATE) {
      auto* bar = dynamic_cast<TCustomdxBarControl*>(TWinControl::FindControl(cwp->hwnd));
      HWND parent = GetParent(cwp->hwnd);
      if (!(bar && (bar->IsMenuLike() || HWND(cwp->lParam) == parent)) && parent && IsWindowVisible(parent))
        if (auto* parentForm = dynamic_cast<TCustomForm*>(TWinControl::FindControl(parent)))
          if (TdxBarManager* pm = ManagerOfForm(parentForm)) pm->HandleOwnerFormMessage(cwp->message, cwp->wParam, cwp->lParam);
    }
    if (cwp->message == WM_ACTIVATE || cwp->message == WM_WINDOWPOSCHANGED) {
      TCustomForm* mainForm = Application().MainForm();
      if (mainForm && mainForm->FormStyle() == fsMDIForm && mainForm->HandleAllocated() &&
          mainForm->Handle() == cwp->hwnd && !AnyPopupMenuShown())
        MDIFrameMessage(mainForm, cwp->message, cwp->wParam, cwp->lParam);
    }
    s.InCallWndProc = false;
  }
  const LRESULT result = CallNextHookEx(s.CallWndProc, Code, Flag, Data);
  if (Code >= 0 && (cwp->message == WM_DESTROY || cwp->message == WM_CHILDACTIVATE || cwp->message == WM_MDIACTIVATE)) {
    HWND client = GetParent(cwp->hwnd);
    char name[256] = {0};
    if (client && GetClassName(client, name, sizeof name) > 0 && strcasecmp(name, "MDICLIENT") == 0)
      if (auto* parentForm = dynamic_cast<TCustomForm*>(TWinControl::FindControl(GetParent(client))))
        if (TdxBarManager* m = ManagerOfForm(parentForm)) m->UpdateMDIMenu();
  }
  return result;
}

LRESULT BarKeyboardHookDirect(WPARAM Key, LPARAM KeyData) {
  THookState& s = Hooks();
  s.DirectCall = true;
  const LRESULT r = BarKeyboardHookProc(0, Key, KeyData);
  s.DirectCall = false;
  return r;
}

void bx_ui_bars::InstallHooks(TdxBarManager* AManager) {
  TdxBarManagerList* list = BarManagerList();
  if (list && list->IndexOf(AManager) < 0) list->Add(AManager);
  if (!AManager->IsDesigning()) CreateHintWindow();
  THookState& s = Hooks();
  const DWORD thread = GetCurrentThreadId();
  if (!s.Keyboard) s.Keyboard = SetWindowsHookEx(WH_KEYBOARD, &BarKeyboardHookProc, nullptr, thread);
  if (!s.Mouse) s.Mouse = SetWindowsHookEx(WH_MOUSE, &BarMouseHookProc, nullptr, thread);
  if (!s.CallWndProc) s.CallWndProc = SetWindowsHookEx(WH_CALLWNDPROC, &BarCallWndProcHookProc, nullptr, thread);
}

void bx_ui_bars::UninstallHooks(TdxBarManager* AManager) {
  TdxBarManagerList* list = BarManagerList();
  if (list) list->Remove(AManager);
  if (list && list->Count() > 0) return;
  THookState& s = Hooks();
  if (s.CallWndProc) UnhookWindowsHookEx(s.CallWndProc);
  if (s.Mouse) UnhookWindowsHookEx(s.Mouse);
  if (s.Keyboard) UnhookWindowsHookEx(s.Keyboard);
  s.CallWndProc = s.Mouse = s.Keyboard = nullptr;
  FreeHintWindow();
}

bool bx_ui_bars::HooksInstalled() { return Hooks().Keyboard != nullptr; }

void bx_ui_bars::ResetHookState() {
  THookState& s = Hooks();
  s.KeyForwarded = s.AltPending = s.InMouseHook = s.InCallWndProc = s.DirectCall = false;
  s.ForwardedKey = 0;
}
