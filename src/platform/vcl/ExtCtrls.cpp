#include "platform/vcl/ExtCtrls.h"

#include <algorithm>

#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Screen.h"

// ---- TTimer -----------------------------------------------------------------------------------

namespace {
constexpr const char* kTimerClass = "BxTimerWindow";
constexpr const char* kTimerProp = "BxTimer";
}  // namespace

void TTimer::PublishProperties(TPublisher<TTimer>& P) {
  P.Property("Enabled", &TTimer::Enabled, &TTimer::SetEnabled).Default(true);
  P.Property("Interval", [](const TTimer& t) { return int(t.Interval()); },
             [](TTimer& t, int v) { t.SetInterval(unsigned(std::max(0, v))); })
      .Default(1000);
  P.Property("OnTimer", [](const TTimer& t) { return t.OnTimer; }, [](TTimer& t, TNotifyEvent v) { t.SetOnTimer(v); });
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

TTimer::~TTimer() {
  FEnabled = false;
  if (FWindow && ScreenInitialized()) {
    KillTimer(FWindow, 1);
    RemoveProp(FWindow, kTimerProp);
    DestroyWindow(FWindow);
  }
  FWindow = nullptr;
}

LRESULT TTimer::WndProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_TIMER) {
    if (auto* timer = static_cast<TTimer*>(GetProp(h, kTimerProp))) {
      try {
        timer->Timer();
      } catch (...) {
        Application().HandleException(timer);
      }
    }
    return 0;
  }
  return DefWindowProc(h, msg, w, l);
}

void TTimer::UpdateTimer() {
  if (!ScreenInitialized()) return;
  if (FWindow && !IsWindow(FWindow)) FWindow = nullptr;  // the screen was reset
  if (FWindow) KillTimer(FWindow, 1);
  if (FInterval == 0 || !FEnabled || !OnTimer) return;
  if (!FWindow) {
    WNDCLASS wc;
    if (!GetClassInfo(nullptr, kTimerClass, &wc)) {
      WNDCLASS nc;
      nc.lpfnWndProc = &TTimer::WndProc;
      nc.lpszClassName = kTimerClass;
      RegisterClass(&nc);
    }
    FWindow = CreateWindowEx(0, kTimerClass, "", WS_POPUP, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (!FWindow) throw EOutOfMemory("Not enough timers available");
    SetProp(FWindow, kTimerProp, this);
  }
  if (!SetTimer(FWindow, 1, FInterval, nullptr)) throw EOutOfMemory("Not enough timers available");
}

void TTimer::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  UpdateTimer();
}

void TTimer::SetInterval(unsigned Value) {
  if (Value == FInterval) return;
  FInterval = Value;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent Value) {
  OnTimer = Value;
  UpdateTimer();
}

void TTimer::Timer() {
  if (FEnabled) OnTimer(this);
}

// ---- TCustomPanel ------------------------------------------------------------------------------

void TCustomPanel::PublishProperties(TPublisher<TCustomPanel>& P) {
  P.Property("BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter).Default(bvRaised);
  P.Property("BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner).Default(bvNone);
  P.Property("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth).Default(1);
  P.Property("BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth).Default(0);
  P.Property("Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment).Default(taCenter);
}

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                                csDoubleClicks, csReplicatable};
  FWidth = 185;
  FHeight = 41;
  FParentColor = false;
  FColor = clBtnFace;
}

void TCustomPanel::SetBevelOuter(TPanelBevel Value) {
  FBevelOuter = Value;
  Realign();
  Invalidate();
}
void TCustomPanel::SetBevelInner(TPanelBevel Value) {
  FBevelInner = Value;
  Realign();
  Invalidate();
}
void TCustomPanel::SetBevelWidth(int Value) {
  FBevelWidth = Value;
  Realign();
  Invalidate();
}
void TCustomPanel::SetBorderWidth(int Value) {
  FBorderWidth = Value;
  Realign();
  Invalidate();
}
void TCustomPanel::SetAlignment(TAlignment Value) {
  FAlignment = Value;
  Invalidate();
}

void TCustomPanel::AdjustClientRect(TRect& Rect) {
  int inset = FBorderWidth;
  if (FBevelOuter != bvNone) inset += FBevelWidth;
  if (FBevelInner != bvNone) inset += FBevelWidth;
  Rect.left += inset;
  Rect.top += inset;
  Rect.right -= inset;
  Rect.bottom -= inset;
}

void TCustomPanel::Paint() {
  TRect r = ClientRect();
  Canvas()->Brush()->SetColor(Color());
  Canvas()->FillRect(r);
  auto bevel = [&](TPanelBevel kind) {
    if (kind == bvNone) return;
    TColor tl = kind == bvLowered ? clBtnShadow : clBtnHighlight;
    TColor br = kind == bvLowered ? clBtnHighlight : clBtnShadow;
    if (kind == bvSpace) tl = br = Color();
    for (int i = 0; i < FBevelWidth; ++i) {
      Canvas()->Pen()->SetColor(tl);
      Canvas()->MoveTo(r.left, r.bottom - 1);
      Canvas()->LineTo(r.left, r.top);
      Canvas()->LineTo(r.right - 1, r.top);
      Canvas()->Pen()->SetColor(br);
      Canvas()->LineTo(r.right - 1, r.bottom - 1);
      Canvas()->LineTo(r.left, r.bottom - 1);
      r.left++;
      r.top++;
      r.right--;
      r.bottom--;
    }
  };
  bevel(FBevelOuter);
  r.left += FBorderWidth;
  r.top += FBorderWidth;
  r.right -= FBorderWidth;
  r.bottom -= FBorderWidth;
  bevel(FBevelInner);
  if (!Caption().empty()) {
    Canvas()->Brush()->SetStyle(bsClear);
    Canvas()->Font()->Assign(Font());
    static const UINT align[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    // A caption at the left or right keeps a small gap to the bevel.
    constexpr int kCaptionMargin = 4;
    RECT tr = r;
    if (FAlignment == taLeftJustify) tr.left += kCaptionMargin;
    if (FAlignment == taRightJustify) tr.right -= kCaptionMargin;
    DrawText(Canvas()->Handle(), Caption(), &tr, align[FAlignment] | DT_VCENTER | DT_SINGLELINE);
  }
  OnPaint(this);
}
