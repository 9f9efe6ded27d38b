// The radio button: owner-drawn platform radio button with the suite's glyphs or the themed part,
// hot and pressed looks from the mouse, caption and focus rectangle layout, the popup menu.

#include "ui/editorset/cxRadioGroup.h"

#include <algorithm>

#include "platform/controls/NativeControls.h"
#include "platform/gdi/Rects.h"
#include "platform/vcl/ControlsMessages.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Windows.h"
#include "ui/editors/cxEditUtils.h"
#include "ui/foundation/cxClasses.h"
#include "ui/foundation/cxContainer.h"
#include "ui/foundation/cxLookAndFeelPainters.h"
#include "ui/foundation/dxThemeConsts.h"
#include "ui/foundation/dxThemeManager.h"
#include "ui/foundation/dxUxTheme.h"

namespace {

constexpr int RadioThemePart = 2;  // BP_RADIOBUTTON of the "Button" class

// Theme states of the radio part: unchecked normal, hot, pressed, disabled, then the same checked.
int RadioThemeState(TcxRadioButtonState AState, bool AChecked) {
  int S = 1;
  switch (AState) {
    case rbsHot: S = 2; break;
    case rbsPressed: S = 3; break;
    case rbsDisabled: S = 4; break;
    default: break;
  }
  return AChecked ? S + 4 : S;
}

TcxButtonState RadioPainterState(TcxRadioButtonState AState) {
  switch (AState) {
    case rbsDisabled: return cxbsDisabled;
    case rbsHot: return cxbsHot;
    case rbsPressed: return cxbsPressed;
    default: return cxbsNormal;
  }
}

bool RadioButtonDesigning(TComponent* C) { return C->ComponentState().Contains(csDesigning); }

}  // namespace

TSize RadioGlyphSize() {
  const TcxRadioButtonImageList& Images = SharedRadioButtonImages();
  return TSize{Images.Width(), Images.Height()};
}

// ---- TcxRadioButton ---------------------------------------------------------------------------------------------

TcxRadioButton::TcxRadioButton(TComponent* AOwner)
    : TRadioButton(AOwner),
      FControlCanvas(std::make_unique<TControlCanvas>()),
      FLookAndFeel(std::make_unique<TcxLookAndFeel>(this)) {
  FControlCanvas->SetControl(this);
  FCanvas = std::make_unique<TcxCanvas>(FControlCanvas.get());
  FLookAndFeel->OnChanged = decltype(FLookAndFeel->OnChanged)(this, &TcxRadioButton::LookAndFeelChanged);
  FControlStyle.Include(csDoubleClicks);
  FControlStyle.Include(csParentBackground);
  SharedRadioButtonImages();
}

TcxRadioButton::~TcxRadioButton() {
  StopMouseTracking(this);
  ClearObjectLinks(this);
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FLookAndFeel->OnChanged = nullptr;
}

void TcxRadioButton::SetLookAndFeel(TcxLookAndFeel* Value) {
  if (Value) FLookAndFeel->Assign(Value);
}

void TcxRadioButton::SetPopupMenu(TComponent* Value) {
  if (Value && !dynamic_cast<TPopupMenu*>(Value) && !dynamic_cast<IcxPopupMenuComponent*>(Value)) Value = nullptr;
  if (Value == FPopupMenu) return;
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = Value;
  if (FPopupMenu) FPopupMenu->FreeNotification(this);
}

void TcxRadioButton::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  Invalidate();
}

void TcxRadioButton::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  Invalidate();
}

void TcxRadioButton::Notification(TComponent* AComponent, TOperation Operation) {
  TRadioButton::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

void TcxRadioButton::LookAndFeelChanged(TcxLookAndFeel*, TcxLookAndFeelValues) { Invalidate(); }

bool TcxRadioButton::Focused() const {
  if (ComponentState().Contains(csDesigning)) return false;
  return TRadioButton::Focused();
}

void TcxRadioButton::Invalidate() {
  if (HandleAllocated()) InvalidateRect(Handle(), nullptr, FALSE);
}

bool TcxRadioButton::UsesParentThemedBackground() {
  return IsNativeStyle() && ParentBackground() && !IsInplace() && !FTransparent;
}

bool TcxRadioButton::IsNativeStyle() { return IsNativeThemeUsable(FLookAndFeel->GetNativeStyle(), tokButton); }

bool TcxRadioButton::IsTransparent() { return FTransparent && !IsInplace(); }

bool TcxRadioButton::ShowsParentBackground() { return UsesParentThemedBackground() || IsTransparent(); }

// ---- Window and messages ----------------------------------------------------------------------------------------

void TcxRadioButton::CreateParams(TCreateParams& Params) {
  TRadioButton::CreateParams(Params);
  Params.Style = (Params.Style & ~DWORD(BS_TYPEMASK)) | BS_OWNERDRAW;
}

void TcxRadioButton::CreateWnd() {
  TRadioButton::CreateWnd();
  if (HandleAllocated()) RecalcState(0, KeyboardStateToShiftState(), ScreenToClient(GetMouseCursorPos()));
}

void TcxRadioButton::Dispatch(TMessage& Message) {
  TcxObjectLinkScope Link(this);
  switch (Message.Msg) {
    case CN_DRAWITEM: {
      if (!ComponentState().Contains(csDestroying)) PaintTo(reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam)->hDC);
      Message.Result = 1;
      return;
    }
    case CN_MEASUREITEM: {
      auto* Measure = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
      Measure->itemWidth = UINT(Width());
      Measure->itemHeight = UINT(Height());
      Message.Result = 1;
      return;
    }
    case WM_ERASEBKGND: Message.Result = 1; return;
    case BM_SETCHECK:
      TRadioButton::Dispatch(Message);
      if (Link.Alive() && HandleAllocated()) {
        TRect R = InflateRectBy(FGlyphRect, 1, 1);
        InvalidateRect(Handle(), &R, FALSE);
      }
      return;
    case WM_CONTEXTMENU: WMContextMenu(Message); return;
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN:
      if (PopupMenuIsShortCut(FPopupMenu, Message)) {
        Message.Result = 1;
        return;
      }
      break;
    case CM_MOUSEENTER:
      TRadioButton::Dispatch(Message);
      if (Link.Alive() && cxMouseMessageControl(Message, this) == this) {
        const TPoint P = ScreenToClient(GetMouseCursorPos());
        RecalcState(0, KeyboardStateToShiftState(), P);
        if (Link.Alive()) StartMouseTracking(this, TRect{0, 0, Width(), Height()}, this);
      }
      return;
    case CM_MOUSELEAVE:
      TRadioButton::Dispatch(Message);
      if (Link.Alive() && cxMouseMessageControl(Message, this) == this) {
        RecalcState(0, KeyboardStateToShiftState(), TPoint{-1, -1});
        if (Link.Alive()) StopMouseTracking(this);
      }
      return;
    case CM_ENABLEDCHANGED:
      TRadioButton::Dispatch(Message);
      if (!Link.Alive()) return;
      RecalcState(0, KeyboardStateToShiftState(), HandleAllocated() ? ScreenToClient(GetMouseCursorPos()) : TPoint{-1, -1});
      if (Link.Alive()) Invalidate();
      return;
    case CM_SYSCOLORCHANGE:
      TRadioButton::Dispatch(Message);
      if (Link.Alive()) Invalidate();
      return;
    case WM_WINDOWPOSCHANGED:
      TRadioButton::Dispatch(Message);
      if (Link.Alive() && ShowsParentBackground()) Invalidate();
      return;
    default: break;
  }
  TRadioButton::Dispatch(Message);
}

void TcxRadioButton::MouseLeave() { Perform(CM_MOUSELEAVE); }

void TcxRadioButton::DoEnter() {
  TcxObjectLinkScope Link(this);
  TRadioButton::DoEnter();
  if (!Link.Alive() || Checked()) return;
  // Entering a radio button chooses it; the click follows unless the form is being read.
  FClicksDisabled = true;
  SetChecked(true);
  if (!Link.Alive()) return;
  FClicksDisabled = false;
  if (!ComponentState().Contains(csLoading)) Click();
}

void TcxRadioButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TRadioButton::MouseDown(Button, Shift, X, Y);
  if (Link.Alive()) RecalcState(ToContainerMouseButton(Button), Shift, TPoint{X, Y});
}

void TcxRadioButton::MouseMove(TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TRadioButton::MouseMove(Shift, X, Y);
  if (!Link.Alive()) return;
  RecalcState(0, Shift, TPoint{X, Y});
  if (Link.Alive()) StartMouseTracking(this, TRect{0, 0, Width(), Height()}, this);
}

void TcxRadioButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TRadioButton::MouseUp(Button, Shift, X, Y);
  if (Link.Alive()) RecalcState(ToContainerMouseButton(Button), Shift, TPoint{X, Y});
}

void TcxRadioButton::RecalcState(int, TShiftState AShift, const TPoint& P) {
  TcxRadioButtonState S;
  const TRect Client{0, 0, Width(), Height()};
  const bool Inside = PtInRect(&Client, P);
  if (!Enabled()) {
    S = rbsDisabled;
  } else if (RadioButtonDesigning(this)) {
    S = rbsNormal;
  } else if (HandleAllocated() && GetCapture() == Handle()) {
    S = Inside ? rbsPressed : rbsHot;
  } else {
    const bool Held = AShift.Contains(ssShift) || AShift.Contains(ssAlt) || AShift.Contains(ssCtrl) ||
                      AShift.Contains(ssLeft) || AShift.Contains(ssRight) || AShift.Contains(ssMiddle);
    S = Inside && !Held ? rbsHot : rbsNormal;
  }
  SetState(S);
}

void TcxRadioButton::SetState(TcxRadioButtonState Value) {
  if (Value == FState) return;
  FState = Value;
  if (HandleAllocated()) {
    TRect R = InflateRectBy(FGlyphRect, 1, 1);
    InvalidateRect(Handle(), &R, FALSE);
  }
}

// ---- Context menu -----------------------------------------------------------------------------------------------

bool TcxRadioButton::ShowPopupMenu(TComponent* AMenu, int X, int Y) { return ShowPopupMenuAt(this, AMenu, X, Y); }

void TcxRadioButton::DoContextPopup(TPoint MousePos, bool& Handled) {
  TcxObjectLinkScope Link(this);
  TRadioButton::DoContextPopup(MousePos, Handled);
  if (!Link.Alive() || Handled) return;
  if (MousePos.x == -1 && MousePos.y == -1) MousePos = TPoint{0, 0};
  const TPoint P = ClientToScreen(MousePos);
  Handled = ShowPopupMenu(FPopupMenu, P.x, P.y);
}

void TcxRadioButton::WMContextMenu(TMessage& M) {
  if (RadioButtonDesigning(this)) {
    TRadioButton::Dispatch(M);
    return;
  }
  TPoint P{short(LOWORD(M.LParam)), short(HIWORD(M.LParam))};
  if (P.x != -1 || P.y != -1) {
    P = ScreenToClient(P);
    const TRect Client{0, 0, Width(), Height()};
    if (!PtInRect(&Client, P)) {
      TRadioButton::Dispatch(M);
      return;
    }
  }
  bool Handled = false;
  TcxObjectLinkScope Link(this);
  DoContextPopup(P, Handled);
  if (!Link.Alive()) return;
  M.Result = Handled ? 1 : 0;
}

// ---- Layout -----------------------------------------------------------------------------------------------------

TRect TcxRadioButton::CalculateGlyphRect(const TSize& AGlyphSize, bool ANative) {
  TRect R;
  R.top = (Height() - AGlyphSize.cy) / 2;
  R.bottom = R.top + AGlyphSize.cy;
  if (Alignment() == taLeftJustify) {
    R.right = Width();
    R.left = R.right - AGlyphSize.cx;
  } else {
    R.left = ANative || IsInplace() ? 0 : 1;
    R.right = R.left + AGlyphSize.cx;
  }
  return R;
}

void TcxRadioButton::AdjustTextRect(TRect& R, bool ANative) {
  const bool Left = Alignment() == taLeftJustify;
  TRect M;
  if (IsInplace()) {
    M = ANative ? TRect{3, 0, 0, 0} : TRect{5, 0, 1, 0};
  } else if (ANative) {
    if (FWordWrap) M = Left ? TRect{0, -1, 3, 0} : TRect{3, -1, 0, 0};
    else M = Left ? TRect{0, -1, 1, 0} : TRect{3, -1, 0, 0};
  } else {
    if (FWordWrap) M = Left ? TRect{2, -1, 6, 0} : TRect{5, -1, 2, 0};
    else M = Left ? TRect{2, -1, 1, 0} : TRect{5, -1, 0, 0};
  }
  R.left += M.left;
  R.top += M.top;
  R.right -= M.right;
  R.bottom -= M.bottom;
}

TRect TcxRadioButton::CalculateTextRect(const TRect& AGlyphRect, bool ANative) {
  TRect R{0, 0, Width(), Height()};
  if (Alignment() == taLeftJustify) R.right = AGlyphRect.left;
  else R.left = AGlyphRect.right;
  AdjustTextRect(R, ANative);
  return R;
}

int TcxRadioButton::TextFlags() const {
  int F = cxAlignLeft | cxAlignVCenter | cxShowPrefix;
  F |= FWordWrap ? (cxWordBreak | cxDontClip) : cxSingleLine;
  return F;
}

TRect TcxRadioButton::CalculateFocusRect(TcxCanvas& ACanvas, const TRect& ATextRect, const TRect& AGlyphRect) {
  if (!Focused() || Caption().empty()) return TRect{};
  TRect R = ACanvas.CalculateTextRect(Caption(), ATextRect, TextFlags());
  R = InflateRectBy(R, 1, 1);
  ++R.bottom;
  if (IsGroupChild() && IsInplace()) {
    R.top = std::max<LONG>(R.top, 1);
    R.bottom = std::min<LONG>(R.bottom, Height() - 1);
    R.right = std::min<LONG>(R.right, Width());
  } else {
    const TRect Client{0, 0, Width(), Height()};
    IntersectRect(&R, &R, &Client);
    if (Alignment() == taLeftJustify) R.right = std::min(R.right, AGlyphRect.left);
  }
  return R;
}

// ---- Painting ---------------------------------------------------------------------------------------------------

void TcxRadioButton::PaintTo(HDC DC) {
  FControlCanvas->SetHandle(DC);
  TcxObjectLinkScope Link(this);
  try {
    Paint(*FCanvas);
  } catch (...) {
    if (Link.Alive()) FControlCanvas->SetHandle(nullptr);
    throw;
  }
  if (Link.Alive()) FControlCanvas->SetHandle(nullptr);
}

void TcxRadioButton::EraseBackground(TcxCanvas& ACanvas) {
  if (ShowsParentBackground()) return;
  ACanvas.FillRect(TRect{0, 0, Width(), Height()}, Color());
}

void TcxRadioButton::DrawCaption(TcxCanvas& ACanvas, const TRect& AGlyphRect, bool ANative) {
  ACanvas.SetFont(*Font());
  if (!Enabled() && !IsGroupChild()) ACanvas.GetFont().SetColor(clBtnShadow);
  const TRect TextRect = CalculateTextRect(AGlyphRect, ANative);
  ACanvas.GetBrush().SetStyle(bsClear);
  ACanvas.DrawTextWithFlags(Caption(), TextRect, Enabled() || ANative || IsGroupChild(), TextFlags());
  ACanvas.GetBrush().SetStyle(bsSolid);
  const TRect Focus = CalculateFocusRect(ACanvas, TextRect, AGlyphRect);
  if (!IsRectEmpty(&Focus)) {
    HDC DC = ACanvas.GetHandle();
    SetBkColor(DC, ColorToRGB(Color()));
    SetTextColor(DC, ColorToRGB(Font()->Color()));
    DrawFocusRect(DC, &Focus);
  }
}

void TcxRadioButton::Paint(TcxCanvas& ACanvas) {
  const TRect Client{0, 0, Width(), Height()};
  if (IsTransparent()) DrawTransparentBackground(this, *ACanvas.Canvas(), Client);
  else if (UsesParentThemedBackground()) DrawThemeParentBackground(Handle(), ACanvas.GetHandle(), &Client);
  const bool Native = IsNativeStyle();
  HTHEME Theme = Native ? OpenCachedTheme(tokButton) : HTHEME(0);
  if (Theme) {
    EraseBackground(ACanvas);
    SIZE Part{};
    if (GetThemePartSize(Theme, ACanvas.GetHandle(), RadioThemePart, 1, nullptr, TS_TRUE, Part) != S_OK)
      Part = SIZE{RadioGlyphSize().cx, RadioGlyphSize().cy};
    FGlyphRect = CalculateGlyphRect(TSize{Part.cx, Part.cy}, true);
    DrawThemeBackground(Theme, ACanvas.GetHandle(), RadioThemePart, RadioThemeState(FState, Checked()), FGlyphRect);
    DrawCaption(ACanvas, FGlyphRect, true);
    return;
  }
  FGlyphRect = CalculateGlyphRect(RadioGlyphSize(), false);
  const TColor Background = ShowsParentBackground() ? TColor(clDefault) : Color();
  FLookAndFeel->GetPainter()->DrawRadioButton(ACanvas, FGlyphRect.left, FGlyphRect.top, RadioPainterState(FState),
                                               Checked(), Focused(), RadioButtonDesigning(this), Background);
  std::unique_ptr<TcxRegion> Clip = ACanvas.GetClipRegion();
  ACanvas.ExcludeClipRect(FGlyphRect);
  EraseBackground(ACanvas);
  ACanvas.SetClipRegion(Clip, roSet);
  DrawCaption(ACanvas, FGlyphRect, false);
}

// ---- Published --------------------------------------------------------------------------------------------------

void TcxRadioButton::PublishProperties(TPublisher<TcxRadioButton>& P) {
  using T = TcxRadioButton;
  P.Property("LookAndFeel", &T::LookAndFeel, &T::SetLookAndFeel);
  P.Property("PopupMenu", &T::PopupMenu, &T::SetPopupMenu);
  P.Property("Transparent", &T::Transparent, &T::SetTransparent).Default(false);
  P.Property("WordWrap", &T::WordWrap, &T::SetWordWrap).Default(false);
}
