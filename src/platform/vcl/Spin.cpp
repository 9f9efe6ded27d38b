// The spin button and the spin edit.

#include "platform/vcl/Spin.h"

#include <algorithm>

#include "platform/controls/NativeControls.h"
#include "platform/gdi/Primitives.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/win/Keys.h"

namespace {
constexpr unsigned kSpinFirstDelay = 400;
constexpr unsigned kSpinRepeatDelay = 100;
constexpr int kSpinButtonWidth = 15;
}  // namespace

// ---- TSpinButton -------------------------------------------------------------------------------------

TSpinButton::TSpinButton(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle = TControlStyle{csCaptureMouse};
  FWidth = 20;
  FHeight = 25;
  FTabStop = false;
}

TSpinButton::~TSpinButton() = default;

void TSpinButton::Paint() {
  const int w = Width(), h = Height();
  const int half = h / 2;
  HDC dc = Canvas()->Handle();
  RECT up{0, 0, w, half};
  RECT down{0, half, w, h};
  const UINT off = Enabled() ? 0 : DFCS_INACTIVE;
  DrawFrameControl(dc, &up, DFC_SCROLL, DFCS_SCROLLUP | off | (FPressed > 0 ? DFCS_PUSHED : 0));
  DrawFrameControl(dc, &down, DFC_SCROLL, DFCS_SCROLLDOWN | off | (FPressed < 0 ? DFCS_PUSHED : 0));
}

void TSpinButton::Fire() {
  if (FPressed > 0) OnUpClick(this);
  else if (FPressed < 0) OnDownClick(this);
}

void TSpinButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !Enabled()) return;
  FPressed = Y < Height() / 2 ? 1 : -1;
  Invalidate();
  if (!FTimer) {
    FTimer = std::make_unique<TTimer>(nullptr);
    FTimer->SetOnTimer(TNotifyEvent(this, &TSpinButton::Repeat));
  }
  FTimer->SetInterval(kSpinFirstDelay);
  FTimer->SetEnabled(true);
  TComponentWatch self(this);
  Fire();
  if (!self) return;
}

void TSpinButton::Repeat(TObject*) {
  if (FTimer) FTimer->SetInterval(kSpinRepeatDelay);
  if (FPressed == 0 || !MouseCapture()) {
    FPressed = 0;
    if (FTimer) FTimer->SetEnabled(false);
    Invalidate();
    return;
  }
  Fire();
}

void TSpinButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (FTimer) FTimer->SetEnabled(false);
  if (FPressed != 0) {
    FPressed = 0;
    Invalidate();
  }
}

// ---- TSpinEdit ---------------------------------------------------------------------------------------

void TSpinEdit::PublishProperties(TPublisher<TSpinEdit>& P) {
  P.Property("MinValue", &TSpinEdit::MinValue, &TSpinEdit::SetMinValue).Default(0);
  P.Property("MaxValue", &TSpinEdit::MaxValue, &TSpinEdit::SetMaxValue).Default(0);
  P.Property("Increment", &TSpinEdit::Increment, &TSpinEdit::SetIncrement).Default(1);
  P.Property("EditorEnabled", &TSpinEdit::EditorEnabled, &TSpinEdit::SetEditorEnabled).Default(true);
  P.Property("Value", &TSpinEdit::Value, &TSpinEdit::SetValue);
}

TSpinEdit::TSpinEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
  FWidth = 121;
  FHeight = 21;
  FButton = new TSpinButton(this);
  FButton->SetWidth(kSpinButtonWidth);
  FButton->SetVisible(true);
  FButton->SetParent(this);
  FButton->OnUpClick = TNotifyEvent(this, &TSpinEdit::UpClick);
  FButton->OnDownClick = TNotifyEvent(this, &TSpinEdit::DownClick);
  SetText("0");
}

void TSpinEdit::CreateWnd() {
  TCustomEdit::CreateWnd();
  PlaceButton();
}

void TSpinEdit::PlaceButton() {
  if (!FButton) return;
  const int h = std::max(0, ClientHeight());
  FButton->SetBounds(std::max(0, ClientWidth() - kSpinButtonWidth), 0, kSpinButtonWidth, h);
  // The text stops short of the button.
  if (HandleAllocated())
    SendMessage(Handle(), EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, kSpinButtonWidth + 2));
}

int TSpinEdit::CheckValue(int Value) const {
  if (FMaxValue == FMinValue) return Value;
  return std::clamp(Value, std::min(FMinValue, FMaxValue), std::max(FMinValue, FMaxValue));
}

int TSpinEdit::Value() const {
  Integer v = 0;
  if (!TryStrToInt(Trim(GetText()), v)) return FMinValue;
  return int(v);
}

void TSpinEdit::SetValue(int Value) { SetText(IntToStr(CheckValue(Value))); }

void TSpinEdit::UpClick(TObject*) {
  if (ReadOnly()) {
    MessageBeep(0);
    return;
  }
  SetValue(int(std::min<long long>(INT32_MAX, static_cast<long long>(Value()) + FIncrement)));
}

void TSpinEdit::DownClick(TObject*) {
  if (ReadOnly()) {
    MessageBeep(0);
    return;
  }
  SetValue(int(std::max<long long>(INT32_MIN, static_cast<long long>(Value()) - FIncrement)));
}

void TSpinEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_UP || Key == VK_DOWN) {
    const uint16_t k = Key;
    Key = 0;
    TComponentWatch self(this);
    if (k == VK_UP) UpClick(this);
    else DownClick(this);
    if (!self) return;
    return;
  }
  if (Key == VK_DELETE && !FEditorEnabled) Key = 0;
  TCustomEdit::KeyDown(Key, Shift);
}

void TSpinEdit::KeyPress(uint32_t& Key) {
  // Digits and signs; control characters but Enter. Without the editor nothing that changes
  // the text.
  bool valid = (Key >= '0' && Key <= '9') || Key == '+' || Key == '-' || (Key < 32 && Key != VK_RETURN);
  if (valid && !FEditorEnabled && (Key >= 32 || Key == VK_BACK)) valid = false;
  if (!valid) {
    if (Key != VK_RETURN) MessageBeep(0);
    Key = 0;
  }
  if (Key) TCustomEdit::KeyPress(Key);
}

bool TSpinEdit::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (TCustomEdit::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  if (WheelDelta > 0) UpClick(this);
  else if (WheelDelta < 0) DownClick(this);
  return true;
}

void TSpinEdit::Dispatch(TMessage& M) {
  switch (M.Msg) {
    case WM_SIZE:
      TCustomEdit::Dispatch(M);
      PlaceButton();
      return;
    case CM_EXIT: {
      TComponentWatch self(this);
      TCustomEdit::Dispatch(M);
      if (!self) return;
      // A typed number outside the range is brought into it when the focus leaves.
      const int v = Value();
      if (CheckValue(v) != v || Trim(GetText()).empty()) SetValue(v);
      return;
    }
    default: break;
  }
  TCustomEdit::Dispatch(M);
}

void RegisterSpin() { RegisterClasses({TSpinEdit::StaticClass(), TSpinButton::StaticClass()}); }

namespace {
const bool kSpinRegistered = (RegisterSpin(), true);
}  // namespace
