// The window-level services of the suite: message windows, timers, mouse tracking, the
// settings controller, popup-menu routines and the small helpers.

#include "ui/foundation/cxControls.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Screen.h"
#include "platform/win/SystemInfo.h"

namespace {

// ---- User32 entries bound by name ----

bool GUser32Available = true;

TcxUser32Entries BoundEntries() {
  TcxUser32Entries E;
  if (!GUser32Available) return E;
  E.GetScrollBarInfo = [](HWND H, LONG O, SCROLLBARINFO* I) { return ::GetScrollBarInfo(H, O, I); };
  E.MonitorFromPoint = [](POINT P, DWORD F) { return ::MonitorFromPoint(P, F); };
  E.GetMonitorInfoA = [](HMONITOR M, MONITORINFO* I) { return ::GetMonitorInfoA(M, I); };
  return E;
}

TcxUser32Entries GUser32 = BoundEntries();

// ---- The timer window and the active timers ----

std::unordered_set<TcxTimer*>& ActiveTimers() {
  static auto* Set = new std::unordered_set<TcxTimer*>;
  return *Set;
}

}  // namespace

const TcxUser32Entries& cxUser32() { return GUser32; }

void cxSetUser32EntriesAvailable(bool AValue) {
  GUser32Available = AValue;
  GUser32 = BoundEntries();
}

// ---- TcxMessageWindow ----------------------------------------------------------------------------------

TcxMessageWindow::TcxMessageWindow() { FHandle = AllocateHWnd(TWndMethod(this, &TcxMessageWindow::WndProc)); }

TcxMessageWindow::~TcxMessageWindow() {
  if (FHandle) DeallocateHWnd(FHandle);
}

void TcxMessageWindow::WndProc(TMessage& Message) { HandleMessage(Message); }

void TcxMessageWindow::HandleMessage(TMessage& Message) {
  Message.Result = DefWindowProcA(FHandle, Message.Msg, Message.WParam, Message.LParam);
}

class TcxTimerWindow : public TcxMessageWindow {
  BX_CLASS(TcxTimerWindow, TcxMessageWindow)
protected:
  void HandleMessage(TMessage& Message) override {
    if (Message.Msg == WM_TIMER) {
      auto* Timer = reinterpret_cast<TcxTimer*>(Message.WParam);
      if (ActiveTimers().count(Timer)) Timer->TimerFired();
      return;
    }
    TcxMessageWindow::HandleMessage(Message);
  }
};

namespace {

TcxMessageWindow* GSharedMessageWindow = nullptr;
TcxTimerWindow* GTimerWindow = nullptr;
TcxSettingsController* GSettingsController = nullptr;
int GLeftoverTrackingTimers = 0;

// A window made for an earlier screen is gone with it; such a holder is made anew.
template <class T>
T* Fresh(T*& AHolder) {
  if (AHolder && !IsWindow(AHolder->Handle())) {
    delete AHolder;
    AHolder = nullptr;
  }
  if (!AHolder) AHolder = new T;
  return AHolder;
}

TcxTimerWindow* TimerWindow() { return Fresh(GTimerWindow); }

}  // namespace

TcxMessageWindow* GetSharedMessageWindow() { return Fresh(GSharedMessageWindow); }

// ---- TcxTimer --------------------------------------------------------------------------------------------

void TcxTimer::PublishProperties(TPublisher<TcxTimer>& P) {
  P.Property("Enabled", &TcxTimer::Enabled, &TcxTimer::SetEnabled).Default(true);
  P.Property("Interval", &TcxTimer::Interval, &TcxTimer::SetInterval).Default(1000);
  P.Property("OnTimer", [](const TcxTimer& T) { return T.FOnTimer; },
             [](TcxTimer& T, TNotifyEvent V) { T.SetOnTimer(V); });
}

TcxTimer::TcxTimer(TComponent* AOwner) : TComponent(AOwner) {}

TcxTimer::~TcxTimer() { StopSystemTimer(); }

void TcxTimer::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  Restart();
}

void TcxTimer::SetInterval(Cardinal Value) {
  if (Value == 0 || Value == FInterval) return;
  FInterval = Value;
  Restart();
}

void TcxTimer::SetOnTimer(const TNotifyEvent& Value) {
  FOnTimer = Value;
  Restart();
}

void TcxTimer::TimerFired() {
  if (FOnTimer) FOnTimer(this);
}

bool TcxTimer::CanStart() const { return FEnabled && !FRunning && bool(FOnTimer); }

void TcxTimer::Restart() {
  StopSystemTimer();
  StartSystemTimer();
}

void TcxTimer::StartSystemTimer() {
  if (!CanStart()) return;
  FRunning = SetTimer(TimerWindow()->Handle(), UINT_PTR(this), FInterval, nullptr) != 0;
  if (FRunning) ActiveTimers().insert(this);
}

void TcxTimer::StopSystemTimer() {
  if (!FRunning) return;
  FRunning = false;
  if (GTimerWindow) KillTimer(GTimerWindow->Handle(), UINT_PTR(this));
  ActiveTimers().erase(this);
}

// ---- Mouse tracking ------------------------------------------------------------------------------------------

namespace {

class TMouseTrackingTimer : public TcxTimer {
  BX_CLASS(TMouseTrackingTimer, TcxTimer)
public:
  TMouseTrackingTimer(TWinControl* AControl, const TRect& ABounds, IcxMouseTrackingCaller* ACaller)
      : TcxTimer(nullptr), Caller(ACaller), Control(AControl), Bounds(ABounds) {
    if (Control) Control->FreeNotification(this);
    SetInterval(10);
    SetOnTimer(TNotifyEvent(this, &TMouseTrackingTimer::Tick));
  }
  ~TMouseTrackingTimer() override {
    if (Control) Control->RemoveFreeNotification(this);
  }

  IcxMouseTrackingCaller* Caller;
  TWinControl* Control;
  TRect Bounds;
  // Set while a tick runs: a stop asked meanwhile frees the timer once the tick is over.
  bool InTick = false;
  bool FreePending = false;
  // Stopped while the cursor rests inside the bounds; the next event of the mouse starts it again.
  bool Paused = false;

  void Pause() {
    Paused = true;
    SetEnabled(false);
  }
  void Resume() {
    if (!Paused) return;
    Paused = false;
    SetEnabled(true);
  }
  // On a new screen: the old one took the system timer with it.
  void StartAgain() {
    Paused = false;
    SetEnabled(false);
    SetEnabled(true);
  }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TcxTimer::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == Control) Control = nullptr;
  }

private:
  bool CursorInside(const TPoint& P) {
    if (auto* Caller2 = dynamic_cast<IcxMouseTrackingCaller2*>(Caller))
      return Caller2->PtInCaller(Control && Control->HandleAllocated() ? Control->ScreenToClient(P) : P);
    return RectContainsPoint(Bounds, P);
  }
  void Tick(TObject*);
};

std::vector<TMouseTrackingTimer*>& TrackingTimers() {
  static auto* List = new std::vector<TMouseTrackingTimer*>;
  return *List;
}

TMouseTrackingTimer* FindTrackingTimer(IcxMouseTrackingCaller* ACaller) {
  for (TMouseTrackingTimer* T : TrackingTimers())
    if (T->Caller == ACaller) return T;
  return nullptr;
}

// A tracker of bounds learns nothing new from a tick until the cursor moves, and a window at rest
// must not wake a hundred times a second to look at a cursor that lies still: once a tick finds
// the cursor inside, the tracker pauses, and the next event of the mouse resumes it through a
// low-level mouse hook (which sees every move of the cursor, also onto no window at all); its
// next tick comes 10 ms later, as it would have. A caller that decides itself whether the
// cursor is inside is asked at every tick.
HHOOK GCursorWatch = nullptr;

LRESULT CALLBACK_TrackingCursorWatch(int ACode, WPARAM AWParam, LPARAM ALParam) {
  const HHOOK Self = GCursorWatch;
  if (Self) UnhookWindowsHookEx(Self);
  GCursorWatch = nullptr;
  for (TMouseTrackingTimer* T : std::vector<TMouseTrackingTimer*>(TrackingTimers())) T->Resume();
  return CallNextHookEx(Self, ACode, AWParam, ALParam);
}

// A new screen starts without hooks and timers: the trackers look again on it.
void TrackAgainOnNewScreens() {
  static const int StartHandler = AddScreenStartHandler([] {
    GCursorWatch = nullptr;
    for (TMouseTrackingTimer* T : std::vector<TMouseTrackingTimer*>(TrackingTimers())) T->StartAgain();
  });
  (void)StartHandler;
}

void WatchCursor() {
  if (!GCursorWatch)
    GCursorWatch = SetWindowsHookEx(WH_MOUSE_LL, &CALLBACK_TrackingCursorWatch, nullptr, GetCurrentThreadId());
}

void EndCursorWatch() {
  if (GCursorWatch) UnhookWindowsHookEx(GCursorWatch);
  GCursorWatch = nullptr;
}

void TMouseTrackingTimer::Tick(TObject*) {
  if (InTick) return;
  const TPoint P = GetMouseCursorPos();
  if (CursorInside(P)) {
    if (!dynamic_cast<IcxMouseTrackingCaller2*>(Caller)) {
      Pause();
      WatchCursor();
    }
    return;
  }
  IcxMouseTrackingCaller* TheCaller = Caller;
  InTick = true;
  if (Control && Control->HandleAllocated()) {
    const TPoint C = Control->ScreenToClient(P);
    if (!RectContainsPoint(Control->ClientRect(), C))
      SendMessage(Control->Handle(), CM_MOUSELEAVE, 0, LPARAM(Control));
  }
  // The caller may have stopped (or been destroyed, stopping first) meanwhile.
  if (!FreePending) TheCaller->MouseLeave();
  if (!FreePending) StopMouseTracking(TheCaller);
  InTick = false;
  if (FreePending) delete this;
}

}  // namespace

void StartMouseTracking(TWinControl* AControl, const TRect& ABounds, IcxMouseTrackingCaller* ACaller) {
  if (!ACaller || FindTrackingTimer(ACaller)) return;
  TRect R = ABounds;
  if (AControl) {
    if (!AControl->HandleAllocated()) return;
    MapRectBetweenWindows(AControl->Handle(), nullptr, R);
  }
  TrackAgainOnNewScreens();
  TrackingTimers().push_back(new TMouseTrackingTimer(AControl, R, ACaller));
}

void StopMouseTracking(IcxMouseTrackingCaller* ACaller) {
  auto& List = TrackingTimers();
  auto It = std::find_if(List.begin(), List.end(), [&](TMouseTrackingTimer* T) { return T->Caller == ACaller; });
  if (It == List.end()) return;
  TMouseTrackingTimer* Timer = *It;
  List.erase(It);
  Timer->SetEnabled(false);
  if (Timer->InTick) Timer->FreePending = true;
  else delete Timer;
}

bool IsMouseTracking(IcxMouseTrackingCaller* ACaller) { return FindTrackingTimer(ACaller) != nullptr; }

// ---- Popup menus ------------------------------------------------------------------------------------------

bool PopupMenuIsShortCut(TComponent* APopupMenu, TMessage& Message) {
  if (!APopupMenu) return false;
  if (auto* Menu = dynamic_cast<IcxPopupMenuComponent*>(APopupMenu)) return Menu->IsShortCutKey(Message);
  if (auto* Menu = dynamic_cast<TPopupMenu*>(APopupMenu)) {
    const uint16_t Key = uint16_t(Message.WParam);
    return Menu->IsShortCut(Key, KeyboardStateToShiftState());
  }
  return false;
}

bool ShowPopupMenuAt(TControl* AControl, TComponent* APopupMenu, int X, int Y) {
  if (!APopupMenu) return false;
  if (auto* Menu = dynamic_cast<IcxPopupMenuComponent*>(APopupMenu)) {
    Menu->Popup(X, Y);
    return true;
  }
  if (auto* Menu = dynamic_cast<TPopupMenu*>(APopupMenu); Menu && Menu->AutoPopup()) {
    Menu->SetPopupComponent(AControl);
    Menu->Popup(X, Y);
    return true;
  }
  return false;
}

int CalcPopupMenuHeight(TPopupMenu* APopupMenu) {
  if (!APopupMenu) return 0;
  TcxScreenCanvas& Canvas = GetSharedScreenCanvas();
  Canvas.SetFont(*Screen().MenuFont());
  const int Default = Canvas.TextHeight("Qg") + 4;
  const bool Measured = APopupMenu->Images() != nullptr;  // items with images measure themselves
  int Height = 0;
  TMenuItem* Root = APopupMenu->Items();
  for (int I = 0; I < Root->Count(); ++I) {
    TMenuItem* Item = Root->Items(I);
    if (!Item->Visible()) continue;
    if (Measured) {
      int W = 0, H = 0;
      Item->MeasureItem(Canvas.Canvas(), W, H);
      Height += H;
    } else {
      Height += Default;
    }
  }
  return Height + 4;
}

// ---- Settings controller -------------------------------------------------------------------------------------

TcxSettingsController::~TcxSettingsController() {
  if (FWindow) DeallocateHWnd(FWindow);
}

void TcxSettingsController::AddControl(TWinControl* AControl) {
  if (std::find(FControls.begin(), FControls.end(), AControl) != FControls.end()) return;
  if (FWindow && !IsWindow(FWindow)) FWindow = nullptr;  // gone with an earlier screen
  if (!FWindow) FWindow = AllocateHWnd(TWndMethod(this, &TcxSettingsController::WndProc));
  FControls.push_back(AControl);
}

void TcxSettingsController::RemoveControl(TWinControl* AControl) {
  auto It = std::find(FControls.begin(), FControls.end(), AControl);
  if (It == FControls.end()) return;
  FControls.erase(It);
  if (FControls.empty() && FWindow) {
    DeallocateHWnd(FWindow);
    FWindow = nullptr;
  }
}

void TcxSettingsController::WndProc(TMessage& Message) {
  if (Message.Msg == WM_SETTINGCHANGE && Message.WParam == SPI_SETNONCLIENTMETRICS) {
    for (TWinControl* C : std::vector<TWinControl*>(FControls))
      if (C->HandleAllocated()) SendNotifyMessageA(C->Handle(), CXM_NCSIZECHANGED, 0, 0);
    Message.Result = 0;
    return;
  }
  Message.Result = DefWindowProcA(FWindow, Message.Msg, Message.WParam, Message.LParam);
}

TcxSettingsController* cxSettingsController() {
  if (!GSettingsController) GSettingsController = new TcxSettingsController;
  return GSettingsController;
}

// ---- Small routines ----------------------------------------------------------------------------------------------

TRect GetWorkAreaAtPoint(const TPoint& P) {
  const TcxUser32Entries& U = cxUser32();
  if (U.MonitorFromPoint && U.GetMonitorInfoA) {
    MONITORINFO Info;
    if (HMONITOR M = U.MonitorFromPoint(P, MONITOR_DEFAULTTONEAREST); M && U.GetMonitorInfoA(M, &Info))
      return Info.rcWork;
  }
  TRect R{};
  SystemParametersInfo(SPI_GETWORKAREA, 0, &R, 0);
  return R;
}

bool IsWithinDragThreshold(const TPoint& AStart, int X, int Y) {
  const int T = Mouse().DragThreshold();
  return std::abs(X - AStart.x) < T && std::abs(Y - AStart.y) < T;
}

void MapPointBetweenWindows(HWND AFrom, HWND ATo, TPoint& P) { MapWindowPoints(AFrom, ATo, &P, 1); }

void MapRectBetweenWindows(HWND AFrom, HWND ATo, TRect& R) {
  POINT Points[2] = {{R.left, R.top}, {R.right, R.bottom}};
  MapWindowPoints(AFrom, ATo, Points, 2);
  R = TRect{Points[0].x, Points[0].y, Points[1].x, Points[1].y};
}

TPoint GetMouseCursorPos() {
  POINT P{};
  GetCursorPos(&P);
  return P;
}

UINT GetDoubleClickInterval() { return GetDoubleClickTime(); }

bool IsControlKeyPressed() { return GetAsyncKeyState(VK_CONTROL) < 0; }

bool IsChildStyleWindow(HWND AWnd) { return (GetWindowLongA(AWnd, GWL_STYLE) & WS_CHILD) != 0; }

bool HasParentWithHandle(TControl* AControl) {
  for (TWinControl* P = AControl ? AControl->Parent() : nullptr; P; P = P->Parent())
    if (P->HandleAllocated()) return true;
  return false;
}

TSize GetSystemScrollBarSize() { return TSize{GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)}; }

bool IsPrintableChar(char32_t C) { return C >= 32; }

bool IsNumericInputChar(char32_t C, int AMode) {
  if ((C >= '0' && C <= '9') || C == '+' || C == '-') return true;
  if (AMode != 1 && AMode != 2) return false;
  if (C == char32_t(static_cast<unsigned char>(FormatSettings().DecimalSeparator))) return true;
  return AMode == 2 && (C == 'e' || C == 'E');
}

// ---- Unit end --------------------------------------------------------------------------------------------------

void cxFinalizeControls() {
  auto& List = TrackingTimers();
  GLeftoverTrackingTimers = int(List.size());
  for (TMouseTrackingTimer* T : std::vector<TMouseTrackingTimer*>(List)) delete T;
  List.clear();
  EndCursorWatch();
  delete GSettingsController;
  GSettingsController = nullptr;
  delete GTimerWindow;
  GTimerWindow = nullptr;
  ActiveTimers().clear();
  delete GSharedMessageWindow;
  GSharedMessageWindow = nullptr;
}

int cxLeftoverMouseTrackingTimerCount() { return GLeftoverTrackingTimers; }
