// The application object: class registration, the message loop with its idle time and
// exception handling, activation and minimizing, help, and the hints shown over controls.

#include "platform/vcl/Forms.h"

#include <algorithm>
#include <exception>

#include "platform/rtl/Clock.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/UtilityWindow.h"
#include "platform/vcl/Spin.h"
#include "platform/win/Screen.h"
#include "platform/win/SystemInfo.h"

// ---- TApplication --------------------------------------------------------------------------------

void RegisterVclClasses() {
  RegisterClasses({TForm::StaticClass(), TFrame::StaticClass(), TPanel::StaticClass(), TTimer::StaticClass(), TMainMenu::StaticClass(),
                   TPopupMenu::StaticClass(), TMenuItem::StaticClass(), TActionList::StaticClass(),
                   TAction::StaticClass()});
  // The standard controls too: a program that reads forms but names none of these units in its
  // code would otherwise leave their registrations out of the link.
  RegisterStdCtrls();
  RegisterButtons();
  RegisterSpin();
  RegisterComCtrlsBars();
  RegisterComCtrlsViews();
}

TApplication::TApplication() : TComponent(nullptr) {
  Screen();
  RegisterVclClasses();
}

HWND TApplication::Handle() {
  // Made at the first call, then again with every new screen.
  if (!FAppWindow) FAppWindow = std::make_unique<TUtilityWindow>(TUtilityWindowMethod(this, &TApplication::AppWndProc));
  return FAppWindow->Handle();
}

void TApplication::AppWndProc(TMessage& Message) {
  if (Message.Msg != WM_SYSCOMMAND) return;
  switch (UINT(Message.WParam) & 0xFFF0) {
    case SC_MINIMIZE: Minimize(); break;
    case SC_RESTORE: Restore(); break;
  }
}

bool TApplication::Minimized() const { return DesktopMinimized(); }

void TApplication::Minimize() {
  if (!ScreenInitialized() || DesktopMinimized()) return;
  SetDesktopMinimized(true);
  OnMinimize(this);
}

void TApplication::Restore() {
  if (!ScreenInitialized() || !DesktopMinimized()) return;
  SetDesktopMinimized(false);
  OnRestore(this);
}

TApplication::~TApplication() {
  FAppWindow.reset();
  BeforeDestruction();
  DestroyComponents();
}

TApplication& Application() {
  static TApplication app;
  return app;
}

void TApplication::Initialize() {
  FTerminated = false;
  if (!ScreenInitialized()) return;
  MSG Quit;
  while (PeekMessage(&Quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

void TApplication::Terminate() {
  FTerminated = true;
  if (ScreenInitialized()) PostQuitMessage(0);
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FMainForm) FMainForm = nullptr;
  if (Operation == opRemove && AComponent == FHintWindow) FHintWindow = nullptr;
}

void TApplication::ForgetControl(TControl* Control) {
  if (Control == FHintControl) {
    CancelHint();
    FHintControl = nullptr;
  }
}

uintptr_t TApplication::ActiveWindow() const {
  if (OnActiveWindow) return OnActiveWindow();
  if (!ScreenInitialized()) return 0;
  TCustomForm* form = Screen().ActiveForm();
  if (form && form->HandleAllocated() && form->Active()) return uintptr_t(form->Handle());
  return 0;
}

bool TApplication::IsKeyMsg(MSG& Msg) {
  if (Msg.message < WM_KEYFIRST || Msg.message > WM_KEYLAST) return false;
  if (Dragging()) {
    if (Msg.message == WM_KEYDOWN && Msg.wParam == VK_ESCAPE) CancelDrag();
    return true;
  }
  HWND h = Msg.hwnd;
  TWinControl* c = nullptr;
  while (h && !(c = TWinControl::FindControl(h))) h = GetParent(h);
  if (!c) return false;
  return c->Perform(CN_BASE + Msg.message, Msg.wParam, Msg.lParam) != 0;
}

bool TApplication::ProcessMessage(MSG& Msg) {
  if (!PeekMessage(&Msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (Msg.message == WM_QUIT) {
    FTerminated = true;
    return true;
  }
  try {
    bool handled = false;
    OnMessage(Msg, handled);
    if (handled) return true;
    switch (Msg.message) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
      case WM_MOUSEWHEEL:
        CancelHint();
        break;
      default:
        break;
    }
    if (Msg.message == CM_RELEASE) {
      if (auto* form = dynamic_cast<TCustomForm*>(TWinControl::FindControl(Msg.hwnd))) {
        if (form->FormState().Contains(fsModal)) form->Release();
        else delete form;
        return true;
      }
    }
    if (!IsKeyMsg(Msg)) {
      TranslateMessage(&Msg);
      DispatchMessage(&Msg);
    }
  } catch (...) {
    HandleException(this);
  }
  return true;
}

void TApplication::ProcessMessages() {
  if (OnProcessMessages) {
    OnProcessMessages();
    return;
  }
  if (!ScreenInitialized()) return;
  MSG msg;
  while (ProcessMessage(msg)) {
  }
}

void TApplication::Idle() {
  bool done = true;
  TControlCanvas::FreeDeviceContexts();
  try {
    for (int i = 0; i < Screen().FormCount(); ++i) {
      TCustomForm* form = Screen().Forms(i);
      if (!form->Visible()) continue;
      for (int j = 0; j < form->ComponentCount(); ++j)
        if (auto* list = dynamic_cast<TCustomActionList*>(form->Components(j))) list->UpdateActions();
    }
    OnIdle(this, done);
  } catch (...) {
    HandleException(this);
  }
  if (done) WaitMessage();
}

void TApplication::HandleMessage() {
  if (!ScreenInitialized()) return;
  MSG msg;
  if (!ProcessMessage(msg)) Idle();
}

void TApplication::Run() {
  FRunning = true;
  try {
    if (FMainForm && FShowMainForm) FMainForm->Show();
    while (!FTerminated) HandleMessage();
  } catch (...) {
    FRunning = false;
    throw;
  }
  FRunning = false;
}

void TApplication::HandleException(TObject* Sender) {
  if (FHandlingException || !std::current_exception()) return;
  FHandlingException = true;
  try {
    try {
      throw;
    } catch (const EAbort&) {
    } catch (const Exception& e) {
      if (OnException) OnException(Sender, e);
      else ShowException(e);
    } catch (const std::exception& e) {
      Exception wrapped(e.what());
      if (OnException) OnException(Sender, wrapped);
      else ShowException(wrapped);
    } catch (...) {
      Exception wrapped("Unknown error");
      ShowException(wrapped);
    }
  } catch (...) {
    // A failing error handler must not take the loop down.
  }
  FHandlingException = false;
}

void TApplication::ShowException(const Exception& E) {
  String msg = E.Message();
  if (!msg.empty() && static_cast<unsigned char>(msg.back()) > '.' && static_cast<unsigned char>(msg.back()) < 0x80)
    msg += '.';
  MessageBox(ActiveWindow(), msg, FTitle, MB_OK | MB_ICONSTOP);
}

void TApplication::AppActivated(bool Active) {
  if (Active == FAppActive) return;
  FAppActive = Active;
  if (Active) OnActivate(this);
  else {
    CancelHint();
    OnDeactivate(this);
  }
}

void TApplication::SetHint(const String& Value) {
  if (Value == FHint) return;
  FHint = Value;
  OnHint(this);
}

String TApplication::HintWithShortCut(const String& Hint, TShortCut ShortCut) const {
  if (!FHintShortCuts || ShortCut == 0) return Hint;
  String text = ShortCutToText(ShortCut);
  return text.empty() ? Hint : Hint + " (" + text + ")";
}

bool TApplication::HelpContext(THelpContext Context) { return HelpCommand(HELP_CONTEXT, Context); }

bool TApplication::HelpCommand(int Command, NativeInt Data) {
  bool callHelp = true;
  if (OnHelp) return OnHelp(uint16_t(Command), Data, callHelp);
  return false;
}

// ---- Hints ---------------------------------------------------------------------------------------

String GetShortHint(const String& Hint) {
  size_t bar = Hint.find('|');
  return bar == String::npos ? Hint : Hint.substr(0, bar);
}

String GetLongHint(const String& Hint) {
  size_t bar = Hint.find('|');
  return bar == String::npos ? Hint : Hint.substr(bar + 1);
}

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  FVisible = false;
  FParentColor = false;
  FParentFont = false;
  FColor = clInfoBk;
  FFont->SetColor(clInfoText);
}

void THintWindow::CreateParams(TCreateParams& P) {
  TCustomControl::CreateParams(P);
  P.Style = WS_POPUP | WS_BORDER;
  P.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
  P.WndParent = nullptr;
  P.WindowClassStyle |= CS_SAVEBITS;
}

void THintWindow::Dispatch(TMessage& M) {
  if (M.Msg == WM_NCHITTEST) {
    M.Result = HTTRANSPARENT;
    return;
  }
  TCustomControl::Dispatch(M);
}

TRect THintWindow::CalcHintRect(int MaxWidth, const String& Hint) {
  HDC dc = GetDC(nullptr);
  Canvas()->Font()->Assign(Font());
  TCanvas measure;
  measure.SetHandle(dc);
  measure.Font()->Assign(Font());
  RECT r{0, 0, MaxWidth > 0 ? MaxWidth : 10000, 0};
  DrawText(measure.Handle(), Hint, &r, DT_CALCRECT | DT_LEFT | DT_NOPREFIX | (MaxWidth > 0 ? DT_WORDBREAK : 0));
  measure.SetHandle(nullptr);
  ReleaseDC(nullptr, dc);
  return Rect(0, 0, r.right + 8, r.bottom + 4);
}

void THintWindow::ActivateHint(const TRect& R, const String& Hint) {
  SetCaption(Hint);
  TRect rect = R;
  TRect work = Screen().WorkAreaRect();
  int w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (rect.right > work.right) rect.left = std::max(int(work.left), int(work.right) - w);
  if (rect.bottom > work.bottom) rect.top = std::max(int(work.top), int(rect.top) - h - 24);
  SetBounds(rect.left, rect.top, w, h);
  HandleNeeded();
  SetWindowPos(FHandle, HWND_TOPMOST, rect.left, rect.top, w, h, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  FVisible = true;
  FActive = true;
  Invalidate();
}

void THintWindow::ReleaseHint() {
  FActive = false;
  FVisible = false;
  if (FHandle && IsWindow(FHandle)) ShowWindow(FHandle, SW_HIDE);
}

void THintWindow::Paint() {
  TRect r = ClientRect();
  Canvas()->Brush()->SetColor(Color());
  Canvas()->FillRect(r);
  Canvas()->Brush()->SetStyle(bsClear);
  Canvas()->Font()->Assign(Font());
  RECT tr{r.left + 3, r.top + 1, r.right - 3, r.bottom - 1};
  DrawText(Canvas()->Handle(), Caption(), &tr, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK);
}

namespace {
constexpr UINT kShowHintTimer = 1;
constexpr UINT kHideHintTimer = 2;

bool ControlShowsHint(TControl* c) {
  return c && c->ShowHint() && !GetShortHint(c->Hint()).empty();
}
}  // namespace

void TApplication::StartHintTimer(UINT id, int ms) {
  if (!ScreenInitialized()) return;
  if (FHintTimer && !IsWindow(FHintTimer)) FHintTimer = nullptr;  // the screen was reset
  if (!FHintTimer) FHintTimer = AllocateHWnd(TWndMethod(this, &TApplication::HintTimerProc));
  SetTimer(FHintTimer, id, UINT(std::max(1, ms)), nullptr);
}

void TApplication::StopHintTimer(UINT id) {
  if (FHintTimer && ScreenInitialized() && IsWindow(FHintTimer)) KillTimer(FHintTimer, id);
}

void TApplication::HintTimerProc(TMessage& M) {
  if (M.Msg != WM_TIMER) {
    M.Result = DefWindowProc(FHintTimer, M.Msg, M.WParam, M.LParam);
    return;
  }
  StopHintTimer(UINT(M.WParam));
  if (M.WParam == kShowHintTimer) {
    POINT p;
    GetCursorPos(&p);
    ActivateHint(p);
  } else if (M.WParam == kHideHintTimer) {
    CancelHint();
  }
}

void TApplication::HintMouseEnter(TControl* Control) {
  if (Control == FHintControl) return;
  bool wasShown = FHintShown;
  CancelHint();
  FHintControl = Control;
  SetHint(Control ? GetLongHint(Control->Hint()) : String());
  if (!FShowHint || !ControlShowsHint(Control) || Dragging()) return;
  // Moving from one hint to the next shows the next one after the short pause.
  bool recent = wasShown || (FLastHintHidden && GetTickCount64() - FLastHintHidden < UInt64(FHintHidePause));
  StartHintTimer(kShowHintTimer, recent ? FHintShortPause : FHintPause);
}

void TApplication::ActivateHint(const TPoint& CursorPos) {
  TControl* control = FHintControl;
  if (!control || !ControlShowsHint(control) || !ScreenInitialized()) return;
  THintInfo info;
  info.HintControl = control;
  info.HintStr = GetShortHint(control->Hint());
  info.CursorPos = control->ScreenToClient(CursorPos);
  info.CursorRect = control->ClientRect();
  info.HintColor = FHintColor;
  info.HintMaxWidth = Screen().Width() / 2;
  info.HintPos = TPoint{CursorPos.x, CursorPos.y + 20};
  info.HideTimeout = FHintHidePause;
  if (control->Perform(CM_HINTSHOW, 0, LPARAM(&info)) != 0) return;
  bool canShow = true;
  OnShowHint(info.HintStr, canShow, info);
  if (!canShow || info.HintStr.empty()) return;
  if (FHintWindow && FHintWindow->HandleAllocated() && !IsWindow(FHintWindow->Handle())) {
    delete FHintWindow;  // its window went with a reset of the screen
    FHintWindow = nullptr;
  }
  if (!FHintWindow) {
    TClass cls = FHintWindowClass ? FHintWindowClass : THintWindow::StaticClass();
    TObject* made = cls->CreateInstance(this);
    FHintWindow = dynamic_cast<THintWindow*>(made);
    if (!FHintWindow) {
      delete made;
      FHintWindow = new THintWindow(this);
    }
  }
  FHintWindow->SetColor(info.HintColor);
  TRect r = FHintWindow->CalcHintRect(info.HintMaxWidth, info.HintStr);
  r = Rect(info.HintPos.x, info.HintPos.y, info.HintPos.x + r.right, info.HintPos.y + r.bottom);
  FHintWindow->ActivateHint(r, info.HintStr);
  FHintShown = true;
  if (info.HideTimeout > 0) StartHintTimer(kHideHintTimer, info.HideTimeout);
}

void TApplication::CancelHint() {
  StopHintTimer(kShowHintTimer);
  StopHintTimer(kHideHintTimer);
  if (FHintShown) FLastHintHidden = GetTickCount64();
  FHintShown = false;
  if (FHintWindow && FHintWindow->HandleAllocated() && ScreenInitialized() && IsWindow(FHintWindow->Handle()))
    FHintWindow->ReleaseHint();
}
