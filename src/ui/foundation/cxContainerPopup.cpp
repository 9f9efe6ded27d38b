// TcxCustomPopupWindow, the list of open popups and the three hooks that close them.

#include <algorithm>
#include <map>

#include "ui/foundation/cxContainer.h"

namespace {

std::vector<TcxCustomPopupWindow*>& OpenList() {
  static auto* List = new std::vector<TcxCustomPopupWindow*>;
  return *List;
}

bool InOpenList(const TcxCustomPopupWindow* P) {
  const auto& L = OpenList();
  return std::find(L.begin(), L.end(), P) != L.end();
}

void AddToOpenList(TcxCustomPopupWindow* P) {
  if (!InOpenList(P)) OpenList().push_back(P);
}

void RemoveFromOpenList(TcxCustomPopupWindow* P) {
  auto& L = OpenList();
  L.erase(std::remove(L.begin(), L.end(), P), L.end());
}

bool IsComponentDestroying(const TComponent* C) { return C && C->ComponentState().Contains(csDestroying); }

TCustomForm* OwnerForm(TcxCustomPopupWindow* P) { return P->OwnerControl() ? P->OwnerControl()->GetParentForm() : nullptr; }

}  // namespace

const std::vector<TcxCustomPopupWindow*>& OpenPopups() { return OpenList(); }

bool IsPopupOpen(HWND AWnd) {
  for (TcxCustomPopupWindow* P : OpenList())
    if (P->HandleAllocated() && P->Handle() == AWnd) return true;
  return false;
}

bool IsPopupOpen(TControl* AControl) {
  return std::find(OpenList().begin(), OpenList().end(), AControl) != OpenList().end();
}

// ---- TcxCustomPopupWindow ---------------------------------------------------------------------------------------

TcxCustomPopupWindow::TcxCustomPopupWindow(TWinControl* AOwnerControl) : FOwnerControl(AOwnerControl) {
  SetFormStyle(fsNormal);
  SetVisible(false);
  RecreateStyleAndViewInfo();
  SetKeyPreview(true);
  if (FOwnerControl) FOwnerControl->FreeNotification(this);
  cxEnsurePopupHooks();
}

TcxCustomPopupWindow::~TcxCustomPopupWindow() {
  ClearObjectLinks(this);
  RemoveFromOpenList(this);
  if (FOwnerControl) FOwnerControl->RemoveFreeNotification(this);
  FViewInfo.reset();
  FStyle->OnChanged = Event<void(TObject*)>();
  FStyle.reset();
}

void TcxCustomPopupWindow::Notification(TComponent* AComponent, TOperation Operation) {
  TcxPopupWindow::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FOwnerControl) {
    // Without its owner the popup has nothing to stay open for.
    FOwnerControl = nullptr;
    if (IsOpen()) CloseUp();
  }
  if (AComponent == FFocusedControl) FFocusedControl = nullptr;
}

void TcxCustomPopupWindow::RecreateStyleAndViewInfo() {
  if (FStyle) FStyle->OnChanged = Event<void(TObject*)>();
  FStyle.reset(GetStyleClass()(this, false, nullptr, csNormalStyle));
  FStyle->OnChanged = Event<void(TObject*)>(this, &TcxCustomPopupWindow::StyleChanged);
  FViewInfo.reset(static_cast<TcxContainerViewInfo*>(GetViewInfoClass()->CreateInstance(this)));
}

bool TcxCustomPopupWindow::IsOpen() const { return InOpenList(this); }

bool TcxCustomPopupWindow::IsOwnerVisible() const {
  return FOwnerControl && FOwnerControl->HandleAllocated() && IsWindowVisible(FOwnerControl->Handle());
}

void TcxCustomPopupWindow::SetTakeFocus(bool Value) {
  if (Value == FTakeFocus) return;
  FTakeFocus = Value;
  const bool WasOpen = IsOpen();
  if (HandleAllocated()) RecreateWnd();
  if (WasOpen) {
    CloseUp();
    Popup(FFocusedControl);
  }
}

void TcxCustomPopupWindow::SetFollowOwnerTopmost(bool Value) {
  if (Value == FFollowOwnerTopmost) return;
  FFollowOwnerTopmost = Value;
  const bool WasOpen = IsOpen();
  if (HandleAllocated()) RecreateWnd();
  if (WasOpen) {
    CloseUp();
    Popup(FFocusedControl);
  }
}

void TcxCustomPopupWindow::CreateParams(TCreateParams& Params) {
  TcxPopupWindow::CreateParams(Params);
  if (FTakeFocus) {
    TCustomForm* Form = FOwnerControl ? FOwnerControl->GetParentForm() : nullptr;
    if (Form) Params.WndParent = Form->Handle();
    Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP;
    Params.ExStyle &= ~WS_EX_TOPMOST;
    if (FFollowOwnerTopmost && (!Form || (GetWindowLongA(Form->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST)))
      Params.ExStyle |= WS_EX_TOPMOST;
  } else {
    Params.Style = WS_CHILD;
    Params.ExStyle = (Params.ExStyle & ~WS_EX_TOPMOST) | WS_EX_TOOLWINDOW;
    if (!Params.WndParent) Params.WndParent = GetSharedMessageWindow()->Handle();
  }
  Params.Style |= WS_CLIPCHILDREN;
}

void TcxCustomPopupWindow::CreateWnd() {
  TcxPopupWindow::CreateWnd();
  // A child-style window on the desktop: shown, never activated.
  if (!FTakeFocus) ::SetParent(Handle(), nullptr);
}

void TcxCustomPopupWindow::CreateHandle() {
  const bool Added = !IsOpen();
  if (Added) AddToOpenList(this);
  try {
    TcxPopupWindow::CreateHandle();
  } catch (...) {
    if (Added) RemoveFromOpenList(this);
    throw;
  }
  if (Added) RemoveFromOpenList(this);
}

TRect TcxCustomPopupWindow::GetAnchorScreenRect() {
  TRect R = AnchorRect();
  if (FOwnerControl && FOwnerControl->HandleAllocated() && IsChildStyleWindow(FOwnerControl->Handle()) &&
      AnchorParent()) {
    const TPoint TL = AnchorParent()->ClientToScreen(TPoint{R.left, R.top});
    R = OffsetRectBy(R, TL.x - R.left, TL.y - R.top);
  }
  return R;
}

void TcxCustomPopupWindow::FitIntoWorkArea(TPoint& P) {
  if (!ShouldFitIntoWorkArea()) return;
  const TRect A = GetWorkAreaAtPoint(P);
  int W = Width(), H = Height();
  if (P.x < A.left) {
    W -= A.left - P.x;
    P.x = A.left;
  }
  if (P.y < A.top) {
    H -= A.top - P.y;
    P.y = A.top;
  }
  H = std::min(H, int(A.bottom - P.y));
  SetWidth(std::min(int(A.right - P.x), W));
  SetHeight(H);
  if (Height() != H && P.y == A.top) P.y += H - Height();
}

void TcxCustomPopupWindow::Popup(TWinControl* AFocusedControl) {
  if (IsOpen() || !IsOwnerVisible()) return;
  TcxObjectLinkScope Link(this);
  InitPopup();
  AdjustToContent();
  TPoint P{Left(), Top()};
  ComputePopupPosition(P);
  FitIntoWorkArea(P);
  AddToOpenList(this);
  OnBeforeShow(this);
  if (!Link.Alive()) return;
  SetBounds(P.x, P.y, Width(), Height());
  Show();
  if (!Link.Alive()) return;
  SetBounds(P.x, P.y, Width(), Height());

  TWinControl* Focus;
  if (FTakeFocus) {
    if (AFocusedControl && AFocusedControl->CanFocus() && AFocusedControl->TabStop()) Focus = AFocusedControl;
    else Focus = FindNextControl(nullptr, true, true, false);
    if (!Focus) Focus = this;
  } else {
    Focus = AFocusedControl ? AFocusedControl : this;
  }
  FFocusedControl = Focus;
  if (Focus->CanFocus()) Focus->SetFocus();
  if (!Link.Alive()) return;

  TCustomForm* Form = OwnerForm(this);
  const bool Topmost = !Form || (Form->HandleAllocated() && (GetWindowLongA(Form->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST)) ||
                       !FTakeFocus;
  SetWindowPos(Handle(), Topmost ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
               SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
  SetModalResult(mrNone);
  DoShown();
  if (!Link.Alive() || !FTakeFocus || !FModal) return;

  // The popup's own loop: while it shows, Alt, Enter and Space system keys never reach the form.
  while (Link.Alive() && Visible() && !Application().Terminated()) {
    MSG Msg;
    for (UINT Key : {VK_RETURN, VK_MENU, VK_SPACE})
      if (PeekMessage(&Msg, nullptr, WM_SYSKEYDOWN, WM_SYSKEYDOWN, PM_NOREMOVE) && Msg.wParam == Key)
        PeekMessage(&Msg, nullptr, WM_SYSKEYDOWN, WM_SYSKEYDOWN, PM_REMOVE);
    if (ModalResult() != mrNone) {
      if (CloseQuery()) {
        if (!Link.Alive()) return;
        ModalCloseUp();
      } else if (Link.Alive()) {
        SetModalResult(mrNone);
      }
      if (!Link.Alive() || !Visible()) return;
    }
    Application().HandleMessage();
  }
}

void TcxCustomPopupWindow::CloseUp() {
  if (!IsOpen()) return;
  TcxObjectLinkScope Link(this);
  RemoveFromOpenList(this);
  DoClosing();
  if (!Link.Alive()) return;
  if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
  Hide();
  if (!Link.Alive()) return;
  DoClosed();
  if (!Link.Alive() || !HandleAllocated()) return;
  const HWND Capture = GetCapture();
  if (Capture && (Capture == Handle() || IsChild(Handle(), Capture))) ReleaseCapture();
}

void TcxCustomPopupWindow::DoClosed() { OnAfterClose(this); }
void TcxCustomPopupWindow::DoClosing() { OnBeforeClose(this); }
void TcxCustomPopupWindow::DoShown() { OnAfterShow(this); }

bool TcxCustomPopupWindow::AcceptsSysKey(WPARAM AKey) { return (AKey >= 33 && AKey <= 40) || AKey == VK_F4; }

bool TcxCustomPopupWindow::Focused() const {
  if (!IsOpen() || !FTakeFocus || !FHandle) return false;
  const HWND F = GetFocus();
  return F && (F == FHandle || IsWindowOfControl(const_cast<TcxCustomPopupWindow*>(this), F, true));
}

void TcxCustomPopupWindow::AdjustClientRect(TRect& Rect) { Rect = FViewInfo->ClientRect; }

void TcxCustomPopupWindow::Paint() { FViewInfo->PaintOn(*cxCanvas()); }

void TcxCustomPopupWindow::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_ESCAPE && IsOpen() && HandleAllocated() && GetCapture() == Handle()) {
    SetCaptureControl(nullptr);
    Key = 0;
    return;
  }
  TcxPopupWindow::KeyDown(Key, Shift);
}

void TcxCustomPopupWindow::Deactivate() {
  if (FSuppressDeactivate) return;
  TcxObjectLinkScope Link(this);
  const HWND Active = GetActiveWindow();
  for (size_t I = OpenList().size(); I-- > 0;) {
    if (I >= OpenList().size()) continue;
    TcxCustomPopupWindow* P = OpenList()[I];
    if (P->HandleAllocated() && P->Handle() == Active) return;
    if (P->HandleAllocated() && IsWindowEnabled(P->Handle())) P->CloseUp();
    if (!Link.Alive()) return;
  }
  if (!OpenList().empty()) CloseUp();
}

void TcxCustomPopupWindow::VisibilityChanged() {
  // Hidden by any means (Close included): no longer open.
  if (!Visible() && IsOpen()) CloseUp();
  if (!FTakeFocus || !FOwnerControl || !HandleAllocated() || IsWindowVisible(Handle())) return;
  TCustomForm* Form = FOwnerControl->GetParentForm();
  if (Form && Form->HandleAllocated() && GetFocus() == Form->Handle() && FOwnerControl->CanFocus() &&
      !Form->ComponentState().Contains(csDesigning))
    FOwnerControl->SetFocus();
}

void TcxCustomPopupWindow::PostCloseUp() {
  if (HandleAllocated()) PostMessage(Handle(), CM_CLOSEPOPUPWINDOW, 0, 0);
}

void TcxCustomPopupWindow::CloseLater() {
  TcxObjectLinkScope Link(this);
  FSuppressDeactivate = true;
  try {
    CloseUp();
  } catch (...) {
    if (Link.Alive()) FSuppressDeactivate = false;
    throw;
  }
  if (!Link.Alive()) return;
  FSuppressDeactivate = false;
  if (FOwnerControl && FOwnerControl->HandleAllocated()) SendMessage(FOwnerControl->Handle(), WM_SETFOCUS, 0, 0);
}

void TcxCustomPopupWindow::Dispatch(TMessage& M) {
  TcxObjectLinkScope Link(this);
  switch (M.Msg) {
    case CM_CLOSEPOPUPWINDOW: CloseLater(); return;
    case CM_SHOWPOPUPWINDOW: Popup(FFocusedControl); return;
    case WM_ERASEBKGND:
      if (ErasesBackground()) break;
      M.Result = 1;
      return;
    case WM_ACTIVATEAPP: return;  // the hooks close popups when the application loses the user
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: {
      TcxPopupWindow::Dispatch(M);
      if (!Link.Alive()) return;
      TControl* C = cxMouseMessageControl(M, this);
      if (M.Msg == CM_MOUSEENTER) DoMouseEnter(C);
      else DoMouseLeave(C);
      return;
    }
    default: break;
  }
  TcxPopupWindow::Dispatch(M);
}

// ---- The hooks -------------------------------------------------------------------------------------------------------

namespace {

HHOOK GCallWndProcHook = nullptr, GGetMessageHook = nullptr, GMouseHook = nullptr;
HWND GHooksDesktop = nullptr;
bool GMouseClosing = false;

bool PopupDestroying(TcxCustomPopupWindow* P) { return IsComponentDestroying(P); }

bool OwnerDestroying(TcxCustomPopupWindow* P) { return !P->OwnerControl() || IsComponentDestroying(P->OwnerControl()); }

// Calls F on each open popup, oldest first, from a copy of the list; F answers true to end the
// scan, or asks for the scan to start again from the oldest after a close.
enum class TScan { Next, Stop, Restart };
template <class F>
void ScanOpenPopups(F AVisit) {
  for (int Guard = 0; Guard < 1000; ++Guard) {
    const std::vector<TcxCustomPopupWindow*> Snapshot = OpenList();
    bool Restart = false;
    for (TcxCustomPopupWindow* P : Snapshot) {
      if (!InOpenList(P)) continue;
      const TScan R = AVisit(P);
      if (R == TScan::Stop) return;
      if (R == TScan::Restart) {
        Restart = true;
        break;
      }
    }
    if (!Restart) return;
  }
}

void CallWndProcMessage(const CWPSTRUCT& C) {
  const HWND Target = C.hwnd;
  switch (C.message) {
    case WM_DESTROY:
      ScanOpenPopups([&](TcxCustomPopupWindow* P) {
        if (PopupDestroying(P) || !P->HandleAllocated() || P->Handle() != Target) return TScan::Next;
        P->Close();
        return TScan::Stop;
      });
      return;
    case WM_CLOSE:
      ScanOpenPopups([&](TcxCustomPopupWindow* P) {
        if (PopupDestroying(P)) return TScan::Next;
        if (P->HandleAllocated() && P->Handle() == Target) {
          TcxObjectLinkScope Link(P);
          if (P->CloseQuery() && Link.Alive()) P->CloseUp();
          if (Link.Alive() && !P->IsOpen() && P->TakeFocus() && !OwnerDestroying(P) && P->OwnerControl()->HandleAllocated())
            SendMessage(FindTopLevelWindow(P->OwnerControl()->Handle()), WM_CLOSE, 0, 0);
          return TScan::Stop;
        }
        if (P->TakeFocus() || OwnerDestroying(P)) return TScan::Next;
        TCustomForm* Form = OwnerForm(P);
        if (!Form || !Form->HandleAllocated() || Form->Handle() == Target) P->CloseUp();
        return TScan::Stop;
      });
      return;
    case WM_SHOWWINDOW: {
      if (C.wParam != 0) return;
      const std::vector<TcxCustomPopupWindow*> L = OpenList();
      for (size_t I = L.size(); I-- > 0;) {
        TcxCustomPopupWindow* P = L[I];
        if (PopupDestroying(P) || OwnerDestroying(P) || !P->OwnerControl()->HandleAllocated()) continue;
        if (P->OwnerControl()->Handle() != Target) continue;
        // This popup and every one opened after it, newest first.
        const std::vector<TcxCustomPopupWindow*> Now = OpenList();
        auto At = std::find(Now.begin(), Now.end(), P);
        for (auto It = Now.end(); It != At;) {
          --It;
          if (InOpenList(*It)) (*It)->CloseUp();
        }
        return;
      }
      return;
    }
    case WM_ACTIVATEAPP:
      if (C.wParam != 0) return;
      ScanOpenPopups([&](TcxCustomPopupWindow* P) {
        if (TCustomForm* Form = OwnerForm(P); Form && Form->HandleAllocated())
          PostMessage(Form->Handle(), WM_NCACTIVATE, 0, 0);
        if (P->TakeFocus() && P->HandleAllocated() && GetActiveWindow() == P->Handle()) return TScan::Next;
        if (P->HandleAllocated() && !IsWindowEnabled(P->Handle())) return TScan::Next;
        TWinControl* Owner = P->OwnerControl();
        TcxObjectLinkScope OwnerLink(Owner);
        P->CloseUp();
        if (OwnerLink.Alive())
          if (auto* Container = dynamic_cast<TcxContainer*>(Owner)) Container->DoFocusChanged();
        return TScan::Restart;
      });
      return;
    case WM_WINDOWPOSCHANGED:
      ScanOpenPopups([&](TcxCustomPopupWindow* P) {
        if (PopupDestroying(P) || !P->HandleAllocated() || OwnerDestroying(P) ||
            !P->OwnerControl()->HandleAllocated() || P->OwnerControl()->Handle() != Target)
          return TScan::Next;
        if (IsWindowShown(P->OwnerControl())) return TScan::Next;
        P->CloseUp();
        return TScan::Restart;
      });
      return;
    case WM_NCACTIVATE:
      if (C.wParam != 0) return;
      if (GMouseClosing) {
        SwallowNextMessage(Target);
        return;
      }
      for (TcxCustomPopupWindow* P : std::vector<TcxCustomPopupWindow*>(OpenList()))
        if (TCustomForm* Form = OwnerForm(P); Form && Form->HandleAllocated() && Form->Handle() == Target)
          SwallowNextMessage(Target);
      return;
    default: return;
  }
}

LRESULT PopupCallWndProcHook(int Code, WPARAM WParam, LPARAM LParam) {
  if (Code == HC_ACTION && !OpenList().empty() && LParam) CallWndProcMessage(*reinterpret_cast<CWPSTRUCT*>(LParam));
  return CallNextHookEx(GCallWndProcHook, Code, WParam, LParam);
}

LRESULT PopupGetMessageHook(int Code, WPARAM WParam, LPARAM LParam) {
  if (Code == HC_ACTION && !OpenList().empty() && WParam == PM_REMOVE && LParam) {
    auto* Msg = reinterpret_cast<MSG*>(LParam);
    if (Msg->message == WM_SYSKEYDOWN) {
      TcxCustomPopupWindow* Newest = OpenList().back();
      if (!(Newest->TakeFocus() && Newest->Modal()) && !Newest->AcceptsSysKey(Msg->wParam)) Msg->message = WM_NULL;
    }
  }
  return CallNextHookEx(GGetMessageHook, Code, WParam, LParam);
}

LRESULT PopupMouseHook(int Code, WPARAM WParam, LPARAM LParam) {
  if (Code == HC_ACTION && !OpenList().empty() && LParam) {
    switch (WParam) {
      case WM_NCLBUTTONDOWN:
      case WM_NCLBUTTONDBLCLK:
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: {
        const auto* H = reinterpret_cast<const MOUSEHOOKSTRUCT*>(LParam);
        if (!ProcessMouseClick(H->hwnd, UINT(WParam), H->pt)) return 1;
        break;
      }
      default: break;
    }
  }
  return CallNextHookEx(GMouseHook, Code, WParam, LParam);
}

// Windows waiting to swallow their next message, with the procedure each had.
std::map<HWND, WNDPROC>& Swallowing() {
  static auto* Map = new std::map<HWND, WNDPROC>;
  return *Map;
}

LRESULT SwallowProc(HWND AWnd, UINT, WPARAM, LPARAM) {
  auto It = Swallowing().find(AWnd);
  if (It != Swallowing().end()) {
    SetWindowLongA(AWnd, GWL_WNDPROC, LONG_PTR(It->second));
    Swallowing().erase(It);
  }
  return 1;
}

}  // namespace

void SwallowNextMessage(HWND AWnd) {
  if (!AWnd || !IsWindow(AWnd)) return;
  // A window already waiting keeps its remembered procedure (it must not remember this one).
  for (auto It = Swallowing().begin(); It != Swallowing().end();)
    It = IsWindow(It->first) ? std::next(It) : Swallowing().erase(It);
  if (Swallowing().count(AWnd)) return;
  const auto Old = reinterpret_cast<WNDPROC>(GetWindowLongA(AWnd, GWL_WNDPROC));
  if (!Old) return;
  Swallowing()[AWnd] = Old;
  SetWindowLongA(AWnd, GWL_WNDPROC, LONG_PTR(&SwallowProc));
}

bool IsWindowInMdiFrame(TcxCustomPopupWindow* APopup, HWND AWnd) {
  TCustomForm* F = OwnerForm(APopup);
  if (!F || !F->HandleAllocated()) return false;
  const HWND Client = GetParent(F->Handle());
  if (AWnd == Client) return true;
  TCustomForm* Main = nullptr;
  for (int I = 0; I < Screen().FormCount() && !Main; ++I)
    if (Screen().Forms(I)->FormStyle() == fsMDIForm && Screen().Forms(I)->ClientHandle() == Client) Main = Screen().Forms(I);
  if (!Main) return false;
  if (IsWindowOfControl(Main, AWnd, true)) return true;
  for (int I = 0; I < Main->MDIChildCount(); ++I)
    if (TCustomForm* Child = Main->MDIChildren(I); Child != F && IsWindowOfControl(Child, AWnd, true)) return true;
  return false;
}

bool ProcessMouseClick(HWND AWnd, UINT AMessage, const TPoint& P) {
  bool Result = true;
  ScanOpenPopups([&](TcxCustomPopupWindow* Popup) {
    if (Popup->TakeFocus() && !(Popup->HandleAllocated() && GetActiveWindow() == Popup->Handle())) return TScan::Next;
    if (IsWindowOfControl(Popup, AWnd, true)) return TScan::Next;
    TWinControl* Owner = Popup->OwnerControl();
    TCustomForm* Form = OwnerForm(Popup);
    auto* FormPopup = dynamic_cast<TcxCustomPopupWindow*>(Form);
    if (IsWindowInOwnerForm(Owner, AWnd) || (FormPopup && !FormPopup->IsOpen())) {
      bool Pass = true;
      if (Owner && IsWindowOfControl(Owner, AWnd, true) &&
          (AMessage == WM_LBUTTONDOWN || AMessage == WM_LBUTTONDBLCLK) &&
          RectContainsPoint(Popup->GetAnchorScreenRect(), P))
        Pass = false;  // a press on the anchor: the popup closes, the press reaches the owner
      TcxObjectLinkScope PopupLink(Popup);
      TcxObjectLinkScope OwnerLink(Owner);
      GMouseClosing = true;
      Popup->SetSuppressDeactivate(true);
      try {
        Popup->CloseUp();
      } catch (...) {
        GMouseClosing = false;
        if (PopupLink.Alive()) Popup->SetSuppressDeactivate(false);
        throw;
      }
      GMouseClosing = false;
      if (PopupLink.Alive()) Popup->SetSuppressDeactivate(false);
      if (!Pass && (!OwnerLink.Alive() || IsComponentDestroying(Owner) || !Owner->Visible())) Result = false;
      return TScan::Restart;
    }
    if (Form && Form->FormStyle() == fsMDIChild && IsWindowInMdiFrame(Popup, AWnd)) {
      Popup->CloseUp();
      return TScan::Restart;
    }
    return TScan::Next;
  });
  return Result;
}

bool cxPopupClosingByMouse() { return GMouseClosing; }

void cxEnsurePopupHooks() {
  if (GHooksDesktop && GHooksDesktop == GetDesktopWindow() && GCallWndProcHook) return;
  GHooksDesktop = GetDesktopWindow();
  BindScrollBarInfo();
  StartClassGroup(TControl::StaticClass());
  GroupDescendentsWith(TcxStyleController::StaticClass(), TControl::StaticClass());
  const DWORD Thread = GetCurrentThreadId();
  GCallWndProcHook = SetWindowsHookExA(WH_CALLWNDPROC, &PopupCallWndProcHook, nullptr, Thread);
  GGetMessageHook = SetWindowsHookExA(WH_GETMESSAGE, &PopupGetMessageHook, nullptr, Thread);
  GMouseHook = SetWindowsHookExA(WH_MOUSE, &PopupMouseHook, nullptr, Thread);
}

void cxFinalizeContainer() {
  if (GHooksDesktop == GetDesktopWindow()) {
    if (GMouseHook) UnhookWindowsHookEx(GMouseHook);
    if (GGetMessageHook) UnhookWindowsHookEx(GGetMessageHook);
    if (GCallWndProcHook) UnhookWindowsHookEx(GCallWndProcHook);
  }
  GMouseHook = GGetMessageHook = GCallWndProcHook = nullptr;
  GHooksDesktop = nullptr;
  OpenList().clear();
  Swallowing().clear();
}
