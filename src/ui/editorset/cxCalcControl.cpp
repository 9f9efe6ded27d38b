// The calculator control: its keys drawn by the look-and-feel painter, the mouse (press, drag off
// and back, release to act, hot keys), the keyboard (Backspace repeating), sizing from the client
// size or the font, and the popup variant that works on its editor's text.

#include <algorithm>

#include "platform/gdi/Rects.h"
#include "platform/vcl/Graphics.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Keys.h"
#include "platform/win/Windows.h"
#include "ui/editorset/cxButtons.h"
#include "ui/editorset/cxCalc.h"
#include "ui/foundation/cxClasses.h"
#include "ui/foundation/cxLookAndFeels.h"

// ---- Engine of a control ---------------------------------------------------------------------------------------

String TcxCalculatorControlEngine::GetDisplayText() { return FCalculator->GetDisplayText(); }

void TcxCalculatorControlEngine::SetDisplayText(const String& Value) { FCalculator->SetDisplayText(Value); }

void TcxCalculatorControlEngine::MemoryChanged() {
  FCalculator->InvalidateButton(cbMC);
  FCalculator->InvalidateButton(cbMR);
}

// ---- Control -------------------------------------------------------------------------------------------------

TcxCustomCalculator::TcxCustomCalculator(TComponent* AOwner) : TcxControl(AOwner) {
  FEngine = std::make_unique<TcxCalculatorControlEngine>(this);
  FEngine->OnButtonPress = TcxButtonPressEvent(this, &TcxCustomCalculator::EngineButtonPress);
  FEngine->OnResultReady = TNotifyEvent(this, &TcxCustomCalculator::EngineResultReady);
  FEngine->OnDisplayChanged = TNotifyEvent(this, &TcxCustomCalculator::EngineDisplayChanged);
  SetControlStyle(ControlStyle() + csCaptureMouse + csOpaque);
  SetKeys(TcxKeySet{kAll, kArrows, kChars, kTab});
  SetScrollBars(ssNone);
  SetColor(clBtnFace);
  SetParentColor(false);
  SetTabStop(true);
  FLayout = CalculateCalculatorLayout(22);
  FLayout.Width = 198;
  FLayout.Height = 131;
  SetBounds(Left(), Top(), FLayout.Width, FLayout.Height);
}

TcxCustomCalculator::~TcxCustomCalculator() {
  FEngine->OnButtonPress = TcxButtonPressEvent();
  FEngine->OnResultReady = TNotifyEvent();
  FEngine->OnDisplayChanged = TNotifyEvent();
}

void TcxCustomCalculator::PublishProperties(TPublisher<TcxCustomCalculator>& P) {
  using T = TcxCustomCalculator;
  P.Property("TabStop", &T::TabStop, &T::SetTabStop).Default(true);
}

void TcxCustomCalculator::CreateParams(TCreateParams& Params) {
  TcxControl::CreateParams(Params);
  Params.Style |= WS_TABSTOP | WS_CLIPCHILDREN;
  Params.WindowClassStyle &= ~UINT(CS_DBLCLKS);
}

TcxLookAndFeelPainterClass TcxCustomCalculator::GetPainter() const { return cxPainterOfKind(lfStandard); }

void TcxCustomCalculator::SetAutoFontSize(bool Value) {
  if (Value == FAutoFontSize) return;
  FAutoFontSize = Value;
  UpdateLayout();
}

void TcxCustomCalculator::SetShowFocusRect(bool Value) {
  if (Value == FShowFocusRect) return;
  FShowFocusRect = Value;
  InvalidateButton(cbEqual);
}

void TcxCustomCalculator::EngineButtonPress(TObject*, int& AButton) { OnButtonPress(this, AButton); }
void TcxCustomCalculator::EngineResultReady(TObject*) { OnResultReady(this); }
void TcxCustomCalculator::EngineDisplayChanged(TObject*) { OnDisplayChanged(this); }

bool TcxCustomCalculator::IsButtonGrayed(int AButton) const {
  return (AButton == cbMC || AButton == cbMR) && FEngine->MemoryKeysGrayed();
}

int TcxCustomCalculator::ButtonAt(const TPoint& P) const {
  for (int B = 0; B < cbNone; ++B)
    if (RectContainsPoint(FLayout.Buttons[size_t(B)], P)) return B;
  return cbNone;
}

TcxButtonState TcxCustomCalculator::ButtonState(int AButton) {
  if (IsButtonGrayed(AButton) || !Enabled()) return cxbsDisabled;
  if (IsButtonDown(AButton)) return cxbsPressed;
  if (AButton == FHotButton && AButton != FDownButton) return cxbsHot;
  if (AButton == cbEqual && Focused()) return cxbsDefault;
  return cxbsNormal;
}

void TcxCustomCalculator::InvalidateButton(int AButton) {
  if (AButton < 0 || AButton >= cbNone || !HandleAllocated()) return;
  const RECT R = RECT(FLayout.Buttons[size_t(AButton)]);
  InvalidateRect(Handle(), &R, FALSE);
}

void TcxCustomCalculator::SetButtonDown(int AButton, bool ADown) {
  if (AButton < 0 || AButton >= cbNone || FDown[size_t(AButton)] == ADown) return;
  FDown[size_t(AButton)] = ADown;
  InvalidateButton(AButton);
}

void TcxCustomCalculator::SetHotButton(int AButton) {
  if (AButton == FHotButton) return;
  const int Old = FHotButton;
  FHotButton = AButton;
  if (!IsButtonGrayed(Old)) InvalidateButton(Old);
  if (!IsButtonGrayed(AButton)) InvalidateButton(AButton);
}

// ---- Sizing ----------------------------------------------------------------------------------------------------

void TcxCustomCalculator::UpdateLayout() {
  int H;
  if (FAutoFontSize) {
    H = CalculatorAutoButtonHeight(ClientWidth(), ClientHeight());
  } else {
    // Measured on a bitmap: the control may have no window (nor a parent) yet.
    TBitmap Measure(1, 1);
    Measure.Canvas()->Font()->Assign(Font());
    H = 2 * Measure.Canvas()->TextHeight("Qq");
  }
  FLayout = CalculateCalculatorLayout(H);
  FEngine->FullReset();
  if (!FResizing) {
    FResizing = true;
    try {
      SetBounds(Left(), Top(), FLayout.Width + Width() - ClientWidth(), FLayout.Height + Height() - ClientHeight());
    } catch (...) {
      FResizing = false;
      throw;
    }
    FResizing = false;
  }
  Invalidate();
}

void TcxCustomCalculator::Resize() {
  TcxObjectLinkScope Link(this);
  TcxControl::Resize();
  if (Link.Alive() && !FResizing) UpdateLayout();
}

void TcxCustomCalculator::HandleFontChange() {
  TcxObjectLinkScope Link(this);
  if (!IsLoading()) SetParentFont(false);
  if (!Link.Alive()) return;
  TcxControl::HandleFontChange();
}

// ---- Painting --------------------------------------------------------------------------------------------------

void TcxCustomCalculator::Paint() {
  TcxCanvas& C = *Canvas();
  C.FillRect(TRect{0, 0, ClientWidth(), ClientHeight()}, Color());
  C.SetFont(*Font());
  if (FAutoFontSize) {
    C.GetFont().SetSize(FLayout.FontSize);
    TFontStyles Style = C.GetFont().Style();
    if (FLayout.FontSize >= 10) Style.Include(fsBold);
    C.GetFont().SetStyle(Style);
  }
  TcxLookAndFeelPainterClass Painter = GetPainter();
  for (int B = 0; B < cbNone; ++B) {
    const TRect R = FLayout.Buttons[size_t(B)];
    if (!C.RectVisible(R)) continue;
    const TcxButtonState State = ButtonState(B);
    Painter->DrawButton(C, R, clDefault, clDefault, true, State, String());
    TRect TextR = R;
    if (State == cxbsPressed) TextR = OffsetRectBy(TextR, Painter->ButtonPressedShift(), Painter->ButtonPressedShift());
    C.GetBrush().SetStyle(bsClear);
    C.GetFont().SetColor(CalculatorButtonColor(B));
    C.DrawTextWithFlags(CalculatorButtonCaption(B), TextR, State != cxbsDisabled,
                        cxAlignHCenter | cxAlignVCenter | cxSingleLine);
    C.GetBrush().SetStyle(bsSolid);
  }
  if (FShowFocusRect && Focused()) {
    C.GetFont().SetColor(clBtnText);
    C.DrawFocusRectangle(InflateRectBy(FLayout.Buttons[cbEqual], -3, -3));
  }
}

// ---- Mouse -----------------------------------------------------------------------------------------------------

bool TcxCustomCalculator::MayFocusOnClick() {
  if (IsDesigning() || IsPopupCalculator()) return false;
  return CanFocus() || !GetParentForm();
}

void TcxCustomCalculator::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxControl::MouseDown(Button, Shift, X, Y);
  if (!Link.Alive() || Button != mbLeft || IsDesigning()) return;
  const int B = ButtonAt(TPoint{X, Y});
  if (B == cbNone || IsButtonGrayed(B)) return;
  SetMouseCapture(true);
  FTracking = true;
  FDownButton = B;
  SetButtonDown(B, true);
}

void TcxCustomCalculator::MouseMove(TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxControl::MouseMove(Shift, X, Y);
  if (!Link.Alive()) return;
  const int Under = ButtonAt(TPoint{X, Y});
  if (FTracking) {
    SetButtonDown(FDownButton, Under == FDownButton);
    return;
  }
  if (GetPainter()->ButtonsTrackHot() && Enabled() && !Dragging()) SetHotButton(Under);
}

void TcxCustomCalculator::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxControl::MouseUp(Button, Shift, X, Y);
  if (!Link.Alive()) return;
  const int B = FDownButton;
  const bool Acts = B != cbNone && IsButtonDown(B);
  if (FTracking) {
    FTracking = false;
    if (MouseCapture()) SetMouseCapture(false);
    SetButtonDown(B, false);
  }
  FDownButton = cbNone;
  if (Acts && Button == mbLeft) PressButton(B);
}

void TcxCustomCalculator::DoMouseLeave(TControl* AControl) {
  TcxObjectLinkScope Link(this);
  TcxControl::DoMouseLeave(AControl);
  if (Link.Alive()) SetHotButton(cbNone);
}

void TcxCustomCalculator::DoFocusChanged() {
  TcxObjectLinkScope Link(this);
  TcxControl::DoFocusChanged();
  if (Link.Alive()) InvalidateButton(cbEqual);
}

// ---- Keyboard --------------------------------------------------------------------------------------------------

void TcxCustomCalculator::ReleaseKeyButton() {
  if (FKeyPressedButton == cbNone) return;
  const int B = FKeyPressedButton;
  FKeyPressedButton = cbNone;
  if (B != FDownButton) SetButtonDown(B, false);
}

void TcxCustomCalculator::PressKeyButton(int AButton) {
  if (AButton == cbNone || AButton == FKeyPressedButton) return;
  ReleaseKeyButton();
  FKeyPressedButton = AButton;
  SetButtonDown(AButton, true);
  if (HandleAllocated()) Update();
  if (AButton != cbBack) PressButton(AButton);
}

void TcxCustomCalculator::KeyDown(uint16_t& Key, TShiftState Shift) {
  TcxObjectLinkScope Link(this);
  TcxControl::KeyDown(Key, Shift);
  if (!Link.Alive()) return;
  PressKeyButton(TcxCalculatorEngine::ButtonOfKey(Key, Shift));
}

void TcxCustomCalculator::KeyUp(uint16_t& Key, TShiftState Shift) {
  TcxObjectLinkScope Link(this);
  TcxControl::KeyUp(Key, Shift);
  if (Link.Alive()) ReleaseKeyButton();
}

void TcxCustomCalculator::KeyPress(uint32_t& Key) {
  TcxObjectLinkScope Link(this);
  TcxControl::KeyPress(Key);
  if (!Link.Alive()) return;
  if (Key == 22) {
    PasteFromClipboard();
    return;
  }
  if (Key == 3) {
    CopyToClipboard();
    return;
  }
  const int B = TcxCalculatorEngine::ButtonOfChar(char32_t(Key));
  if (B == cbNone) return;
  PressKeyButton(B);
  // Backspace acts on every character, so the keyboard's auto-repeat repeats it.
  if (Link.Alive() && B == cbBack) PressButton(cbBack);
}

void TcxCustomCalculator::CopyToClipboard() {
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  SetClipboardText(GetDisplayText());
  CloseClipboard();
}

void TcxCustomCalculator::PasteFromClipboard() {
  if (!IsClipboardFormatAvailable(CF_TEXT)) return;
  FEngine->PasteText(GetClipboardText());
}

// ---- Popup calculator -------------------------------------------------------------------------------------------

TcxPopupCalculator::TcxPopupCalculator(TComponent* AOwner) : TcxCustomCalculator(AOwner) {
  SetAutoFontSize(false);
}

TcxPopupCalculator::~TcxPopupCalculator() { OnCloseRequest = Event<void(TObject*, TcxEditCloseUpReason)>(); }

void TcxPopupCalculator::CreateParams(TCreateParams& Params) {
  TcxCustomCalculator::CreateParams(Params);
  Params.Style &= ~DWORD(WS_BORDER);
  Params.ExStyle &= ~DWORD(WS_EX_CLIENTEDGE);
}

void TcxPopupCalculator::Notification(TComponent* AComponent, TOperation Operation) {
  TcxCustomCalculator::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FEdit) FEdit = nullptr;
}

TcxLookAndFeelPainterClass TcxPopupCalculator::GetPainter() const {
  if (FEdit && FEdit->PopupControlsLookAndFeel()) return GetButtonPainter(FEdit->PopupControlsLookAndFeel());
  return TcxCustomCalculator::GetPainter();
}

String TcxPopupCalculator::GetDisplayText() { return FEdit ? FEdit->Text() : String(); }

void TcxPopupCalculator::SetDisplayText(const String& Value) {
  // Only when the editor may start editing; the change is then pending in the editor.
  if (FEdit) FEdit->SetTextAsUserEdit(Value);
}

void TcxPopupCalculator::KeyDown(uint16_t& Key, TShiftState Shift) {
  TcxObjectLinkScope Link(this);
  TcxCustomCalculator::KeyDown(Key, Shift);
  if (!Link.Alive()) return;
  switch (Key) {
    case VK_TAB:
      if (FEdit) FEdit->KeyDown(Key, Shift);
      break;
    case VK_RETURN: RequestClose(crEnter); break;
    case VK_ESCAPE: RequestClose(crCancel); break;
    case VK_UP:
    case VK_DOWN:
      if (Shift == TShiftState{ssAlt}) RequestClose(crClose);
      break;
    case VK_F4:
      if (!Shift.Contains(ssAlt)) RequestClose(crClose);
      break;
    case VK_INSERT:
      if (Shift == TShiftState{ssShift}) PasteFromClipboard();
      else if (Shift == TShiftState{ssCtrl}) CopyToClipboard();
      break;
    default: break;
  }
}

void TcxPopupCalculator::KeyPress(uint32_t& Key) {
  TcxObjectLinkScope Link(this);
  TcxCustomCalculator::KeyPress(Key);
  if (!Link.Alive()) return;
  if (Key == U'=' && FEdit && FEdit->ActiveProperties()->QuickClose()) RequestClose(crEnter);
}
