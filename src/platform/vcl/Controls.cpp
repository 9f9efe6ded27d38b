#include "platform/vcl/Controls.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "platform/controls/NativeControls.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ControlsInternal.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Screen.h"

namespace {

TWinControl* CreationControl = nullptr;

bool PtIn(const TRect& r, const TPoint& p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Class names handed to the window system stay alive for the whole run.
const char* KeepName(const String& name) {
  static std::set<String> names;
  return names.insert(name).first->c_str();
}

}  // namespace

namespace bx_vcl {

const char* const kControlProp = "BxVclControl";
TControl* GCaptureControl = nullptr;
TControl* GMouseControl = nullptr;

TPoint PointOf(LPARAM l) { return TPoint{GET_X_LPARAM(l), GET_Y_LPARAM(l)}; }

HBRUSH ControlColorBrush(HDC DC, TColor Colour) {
  if ((Colour & clSystemColor) == clSystemColor) return GetSysColorBrush(int(Colour & 0xFF));
  SetDCBrushColor(DC, ColorToRGB(Colour));
  return static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
}

}  // namespace bx_vcl

using bx_vcl::ControlColorBrush;
using bx_vcl::GCaptureControl;
using bx_vcl::GMouseControl;
using bx_vcl::kControlProp;
using bx_vcl::PointOf;

TShiftState KeysToShiftState(WPARAM Keys) {
  TShiftState s;
  if (Keys & MK_SHIFT) s.Include(ssShift);
  if (Keys & MK_CONTROL) s.Include(ssCtrl);
  if (Keys & MK_LBUTTON) s.Include(ssLeft);
  if (Keys & MK_RBUTTON) s.Include(ssRight);
  if (Keys & MK_MBUTTON) s.Include(ssMiddle);
  if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  return s;
}

TShiftState KeyboardStateToShiftState() {
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
  if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
  if (GetKeyState(VK_LBUTTON) < 0) s.Include(ssLeft);
  if (GetKeyState(VK_RBUTTON) < 0) s.Include(ssRight);
  if (GetKeyState(VK_MBUTTON) < 0) s.Include(ssMiddle);
  return s;
}

// ---- TControlActionLink ----------------------------------------------------------------------

void TControlActionLink::SetCaption(const String& V) { FClient->SetCaption(V); }
void TControlActionLink::SetEnabled(bool V) { FClient->SetEnabled(V); }
void TControlActionLink::SetHint(const String& V) { FClient->SetHint(V); }
void TControlActionLink::SetVisible(bool V) { FClient->SetVisible(V); }
bool TControlActionLink::IsCheckedLinked() const { return dynamic_cast<TCustomAction*>(Action()) != nullptr; }

// ---- TSizeConstraints --------------------------------------------------------------------------

void TSizeConstraints::SetMinWidth(int Value) {
  if (Value == FMinWidth) return;
  FMinWidth = std::max(0, Value);
  if (FMaxWidth > 0 && FMaxWidth < FMinWidth) FMaxWidth = FMinWidth;
  Change();
}
void TSizeConstraints::SetMinHeight(int Value) {
  if (Value == FMinHeight) return;
  FMinHeight = std::max(0, Value);
  if (FMaxHeight > 0 && FMaxHeight < FMinHeight) FMaxHeight = FMinHeight;
  Change();
}
void TSizeConstraints::SetMaxWidth(int Value) {
  if (Value == FMaxWidth) return;
  FMaxWidth = std::max(0, Value);
  if (FMaxWidth > 0 && FMinWidth > FMaxWidth) FMinWidth = FMaxWidth;
  Change();
}
void TSizeConstraints::SetMaxHeight(int Value) {
  if (Value == FMaxHeight) return;
  FMaxHeight = std::max(0, Value);
  if (FMaxHeight > 0 && FMinHeight > FMaxHeight) FMinHeight = FMaxHeight;
  Change();
}
void TSizeConstraints::PublishProperties(TPublisher<TSizeConstraints>& P) {
  using T = TSizeConstraints;
  P.Property("MaxHeight", &T::MaxHeight, &T::SetMaxHeight).Default(0);
  P.Property("MaxWidth", &T::MaxWidth, &T::SetMaxWidth).Default(0);
  P.Property("MinHeight", &T::MinHeight, &T::SetMinHeight).Default(0);
  P.Property("MinWidth", &T::MinWidth, &T::SetMinWidth).Default(0);
}

void TSizeConstraints::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TSizeConstraints*>(Source)) {
    FMinWidth = s->FMinWidth;
    FMinHeight = s->FMinHeight;
    FMaxWidth = s->FMaxWidth;
    FMaxHeight = s->FMaxHeight;
    Change();
    return;
  }
  TPersistent::Assign(Source);
}
void TSizeConstraints::Change() {
  if (FControl) FControl->SetBounds(FControl->Left(), FControl->Top(), FControl->Width(), FControl->Height());
  OnChange(this);
}

// ---- TControl ---------------------------------------------------------------------------------------

void TControl::PublishProperties(TPublisher<TControl>& P) {
  P.Property("Left", &TControl::Left, &TControl::SetLeft);
  P.Property("Top", &TControl::Top, &TControl::SetTop);
  P.Property("Width", &TControl::Width, &TControl::SetWidth);
  P.Property("Height", &TControl::Height, &TControl::SetHeight);
  P.Property("Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
  P.Property("Anchors", &TControl::Anchors, &TControl::SetAnchors).Default(TAnchors{akLeft, akTop}.Bits());
  P.Property("Caption", &TControl::Caption, &TControl::SetCaption);
  P.Property("Color", &TControl::Color, &TControl::SetColor)
      .IntegerType("TColor")
      .StoredFunction([](const TObject* o) { return !static_cast<const TControl*>(o)->ParentColor(); });
  P.Property("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(true);
  P.Property("Font", &TControl::Font, &TControl::SetFont)
      .StoredFunction([](const TObject* o) { return !static_cast<const TControl*>(o)->ParentFont(); });
  P.Property("ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
  P.Property("Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
  P.Property("Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
  P.Property("Hint", &TControl::Hint, &TControl::SetHint);
  P.Property("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext).Default(0);
  P.Property("HelpKeyword", &TControl::HelpKeyword, &TControl::SetHelpKeyword);
  P.Property("HelpType", &TControl::HelpType, &TControl::SetHelpType).Default(htContext);
  P.Property("ShowHint", &TControl::ShowHint, &TControl::SetShowHint)
      .StoredFunction([](const TObject* o) { return !static_cast<const TControl*>(o)->ParentShowHint(); });
  P.Property("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
  P.Property("BiDiMode", &TControl::BiDiMode, &TControl::SetBiDiMode)
      .StoredFunction([](const TObject* o) { return !static_cast<const TControl*>(o)->ParentBiDiMode(); });
  P.Property("ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode).Default(true);
  P.Property("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
  P.Property("Cursor", &TControl::Cursor, &TControl::SetCursor).Default(crDefault);
  P.Property("DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
  P.Property("DragKind", &TControl::DragKind, &TControl::SetDragKind).Default(dkDrag);
  P.Property("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor).Default(crDrag);
  P.Field("OnClick", &TControl::OnClick);
  P.Field("OnDblClick", &TControl::OnDblClick);
  P.Field("OnMouseDown", &TControl::OnMouseDown);
  P.Field("OnMouseUp", &TControl::OnMouseUp);
  P.Field("OnMouseMove", &TControl::OnMouseMove);
  P.Field("OnMouseEnter", &TControl::OnMouseEnter);
  P.Field("OnMouseLeave", &TControl::OnMouseLeave);
  P.Field("OnResize", &TControl::OnResize);
  P.Field("OnDragOver", &TControl::OnDragOver);
  P.Field("OnDragDrop", &TControl::OnDragDrop);
  P.Field("OnStartDrag", &TControl::OnStartDrag);
  P.Field("OnEndDrag", &TControl::OnEndDrag);
  P.Field("OnContextPopup", &TControl::OnContextPopup);
  P.Field("OnMouseActivate", &TControl::OnMouseActivate);
}

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner),
      FConstraints(std::make_unique<TSizeConstraints>(this)),
      FFont(std::make_unique<TFont>()) {
  WindowProc = TWndMethod(this, &TControl::WndProc);
  FFont->OnChange = TNotifyEvent(this, &TControl::FontChanged);
  FColor = clBtnFace;
}

void ForgetDragControl(TControl* Control);

TControl::~TControl() {
  ForgetDragControl(this);
  if (GMouseControl == this) GMouseControl = nullptr;
  if (GCaptureControl == this) GCaptureControl = nullptr;
  Application().ForgetControl(this);
  FActionLink.reset();
  // The menu's link goes with the others when the component part ends; the menu is never
  // touched here, since it may be gone already (freed with a destroying owner).
  FPopupMenu = nullptr;
  if (FParent) FParent->RemoveControl(this);
  FFont->OnChange = nullptr;
}

void TControl::DoConstraints(int& AWidth, int& AHeight) {
  int minW = FConstraints->MinWidth(), minH = FConstraints->MinHeight();
  int maxW = FConstraints->MaxWidth(), maxH = FConstraints->MaxHeight();
  ConstrainedResize(minW, minH, maxW, maxH);
  if (maxW > 0 && AWidth > maxW) AWidth = maxW;
  if (AWidth < minW) AWidth = minW;
  if (maxH > 0 && AHeight > maxH) AHeight = maxH;
  if (AHeight < minH) AHeight = minH;
  if (AWidth < 0) AWidth = 0;
  if (AHeight < 0) AHeight = 0;
}

bool TControl::CanResize(int& NewWidth, int& NewHeight) {
  bool result = true;
  OnCanResize(this, NewWidth, NewHeight, result);
  return result;
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if ((AWidth != FWidth || AHeight != FHeight) && !CanResize(AWidth, AHeight)) {
    AWidth = FWidth;
    AHeight = FHeight;
  }
  DoConstraints(AWidth, AHeight);
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  const bool sized = AWidth != FWidth || AHeight != FHeight;
  InvalidateControl(FVisible, false);
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  if (!FAnchorMove) UpdateAnchorRules();
  InvalidateControl(FVisible, false);
  if (IsWindowed()) static_cast<TWinControl*>(this)->UpdateShowing();
  RequestAlign();
  if (sized && !ComponentState().Contains(csLoading)) Resize();
}

void TControl::Resize() { OnResize(this); }

TRect TControl::ClientRect() { return Rect(0, 0, FWidth, FHeight); }

void TControl::SetClientWidth(int Value) { SetWidth(FWidth - ClientWidth() + Value); }
void TControl::SetClientHeight(int Value) { SetHeight(FHeight - ClientHeight() + Value); }

TPoint TControl::ClientOrigin() {
  if (!FParent) return TPoint{FLeft, FTop};
  TPoint p = FParent->ClientOrigin();
  return TPoint{p.x + FLeft, p.y + FTop};
}

TPoint TControl::ClientToScreen(const TPoint& P) {
  TPoint o = ClientOrigin();
  return TPoint{P.x + o.x, P.y + o.y};
}

TPoint TControl::ScreenToClient(const TPoint& P) {
  TPoint o = ClientOrigin();
  return TPoint{P.x - o.x, P.y - o.y};
}

TPoint TControl::ClientToParent(const TPoint& P, TWinControl* AParent) {
  if (!AParent) AParent = FParent;
  if (!AParent) throw EInvalidOperation("Control has no parent");
  TPoint s = ClientToScreen(P);
  return AParent->ScreenToClient(s);
}

TPoint TControl::ParentToClient(const TPoint& P, TWinControl* AParent) {
  if (!AParent) AParent = FParent;
  if (!AParent) throw EInvalidOperation("Control has no parent");
  return ScreenToClient(AParent->ClientToScreen(P));
}

void TControl::SetAlign(TAlign Value) {
  if (Value == FAlign) return;
  TAlign old = FAlign;
  FAlign = Value;
  FAnchors = TAnchors{akLeft, akTop};
  if (old != alNone || Value != alNone) RequestAlign();
}

void TControl::SetAnchors(TAnchors Value) {
  FAnchors = Value;
  UpdateAnchorRules();
}

void TControl::UpdateAnchorRules() {
  if (!FParent) return;
  TRect r = FParent->ClientRect();
  FAnchorParentSize = TPoint{r.right, r.bottom};
}

void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  for (TWinControl* p = AParent; p; p = p->Parent())
    if (p == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(TComponent* Value) {
  if (auto* w = dynamic_cast<TWinControl*>(Value)) SetParent(w);
}

void TControl::SetVisible(bool Value) {
  if (Value == FVisible) return;
  InvalidateControl(true, false);
  FVisible = Value;
  Perform(CM_VISIBLECHANGED, Value);
  RequestAlign();
}

void TControl::Show() {
  if (FParent) FParent->Show();
  SetVisible(true);
}

void TControl::Hide() { SetVisible(false); }

bool TControl::Showing() {
  if (!FVisible) return false;
  return FParent ? FParent->Showing() : false;
}

void TControl::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  Perform(CM_ENABLEDCHANGED);
}

void TControl::SetColor(TColor Value) {
  if (Value == FColor && !FParentColor) return;
  bool changed = Value != FColor;
  FColor = Value;
  FParentColor = false;
  if (changed) Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool Value) {
  if (Value == FParentColor) return;
  FParentColor = Value;
  if (FParent && Value) Perform(CM_PARENTCOLORCHANGED);
}

void TControl::SetParentFont(bool Value) {
  if (Value == FParentFont) return;
  FParentFont = Value;
  if (FParent && Value) Perform(CM_PARENTFONTCHANGED);
}

void TControl::FontChanged(TObject*) {
  if (!FUpdatingParentFont) FParentFont = false;
  Perform(CM_FONTCHANGED);
}

void TControl::SetText(const String& Value) {
  if (Value == FText) return;
  FText = Value;
  Perform(CM_TEXTCHANGED);
}

void TControl::SetHelpContext(THelpContext Value) {
  if (!ComponentState().Contains(csLoading)) FHelpType = htContext;
  FHelpContext = Value;
}

void TControl::SetHelpKeyword(const String& Value) {
  if (!ComponentState().Contains(csLoading)) FHelpType = htKeyword;
  FHelpKeyword = Value;
}

void TControl::SetShowHint(bool Value) {
  FParentShowHint = false;
  if (Value == FShowHint) return;
  FShowHint = Value;
  Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool Value) {
  if (Value == FParentShowHint) return;
  FParentShowHint = Value;
  if (FParent && Value) Perform(CM_PARENTSHOWHINTCHANGED);
}

void TControl::SetPopupMenu(TPopupMenu* Value) {
  if (Value == FPopupMenu) return;
  // The link to the previous menu stays: the menu shares it to watch this control as the one
  // it popped up for. A link left over only tells either side of the other's end.
  FPopupMenu = Value;
  if (FPopupMenu) FPopupMenu->FreeNotification(this);
}

void TControl::SetCursor(TCursor Value) {
  if (Value == FCursor) return;
  FCursor = Value;
  Perform(CM_CURSORCHANGED);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

void TControl::Loaded() {
  TComponent::Loaded();
  UpdateAnchorRules();
  RequestAlign();
}

TBasicAction* TControl::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

void TControl::SetAction(TBasicAction* Value) {
  if (!Value) {
    FActionLink.reset();
    return;
  }
  if (!FActionLink) {
    TObject* link = GetActionLinkClass()->CreateInstance(this);
    FActionLink.reset(static_cast<TControlActionLink*>(link));
  }
  FActionLink->SetAction(Value);
  ActionChange(Value, false);
}

void TControl::ActionChange(TObject* Sender, bool) {
  if (auto* a = dynamic_cast<TCustomAction*>(Sender)) {
    SetCaption(a->Caption());
    SetEnabled(a->Enabled());
    SetHint(a->Hint());
    SetVisible(a->Visible());
  }
}

TClass TControl::GetActionLinkClass() const { return TControlActionLink::StaticClass(); }

void TControl::SetBiDiMode(TBiDiMode Value) {
  FParentBiDiMode = false;
  if (Value == FBiDiMode) return;
  FBiDiMode = Value;
  Perform(CM_BIDIMODECHANGED);
}

void TControl::SetParentBiDiMode(bool Value) {
  if (Value == FParentBiDiMode) return;
  FParentBiDiMode = Value;
  if (FParent && Value) Perform(CM_PARENTBIDIMODECHANGED);
}

int TControl::DrawTextBiDiModeFlagsReadingOnly() const { return UseRightToLeftReading() ? int(DT_RTLREADING) : 0; }

int TControl::DrawTextBiDiModeFlags(int Flags) const {
  int result = Flags;
  if (UseRightToLeftAlignment()) {
    if ((result & DT_RIGHT) == DT_RIGHT)
      result &= ~int(DT_RIGHT);
    else if ((result & DT_CENTER) != DT_CENTER)
      result |= DT_RIGHT;
  }
  return result | DrawTextBiDiModeFlagsReadingOnly();
}

void TControl::CMBiDiModeChanged(TMessage&) { Invalidate(); }

void TControl::CMParentBiDiModeChanged(TMessage&) {
  if (FParentBiDiMode && FParent) {
    const TBiDiMode mode = FParent->BiDiMode();
    if (mode != FBiDiMode) {
      FBiDiMode = mode;
      Perform(CM_BIDIMODECHANGED);
    }
  }
}

void TControl::InitiateAction() {
  if (FActionLink) FActionLink->Update();
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage m{Msg, WParam, LParam, 0};
  if (WindowProc) WindowProc(m);
  else WndProc(m);
  return m.Result;
}

void TControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (FDragMode == dmAutomatic && !Dragging()) {
        BeginAutoDrag();
        return;
      }
      FControlState.Include(csLButtonDown);
      break;
    case WM_LBUTTONUP:
      FControlState.Exclude(csLButtonDown);
      break;
    default:
      break;
  }
  Dispatch(Message);
}

bool TControl::ExecuteAction(TBasicAction* Action) {
  if (!Action || !Action->HandlesTarget(this)) return false;
  Action->ExecuteTarget(this);
  return true;
}

bool TControl::UpdateAction(TBasicAction* Action) {
  if (!Action || !Action->HandlesTarget(this)) return false;
  Action->UpdateTarget(this);
  return true;
}

void TControl::Dispatch(TMessage& M) {
  switch (M.Msg) {
    case WM_LBUTTONDOWN: DoMouseDown(M, mbLeft, {}); return;
    case WM_RBUTTONDOWN: DoMouseDown(M, mbRight, {}); return;
    case WM_MBUTTONDOWN: DoMouseDown(M, mbMiddle, {}); return;
    case WM_LBUTTONDBLCLK: DoMouseDown(M, mbLeft, {ssDouble}); return;
    case WM_RBUTTONDBLCLK: DoMouseDown(M, mbRight, {ssDouble}); return;
    case WM_MBUTTONDBLCLK: DoMouseDown(M, mbMiddle, {ssDouble}); return;
    case WM_LBUTTONUP: DoMouseUp(M, mbLeft); return;
    case WM_RBUTTONUP: DoMouseUp(M, mbRight); return;
    case WM_MBUTTONUP: DoMouseUp(M, mbMiddle); return;
    case WM_MOUSEMOVE: {
      TPoint p = PointOf(M.LParam);
      MouseMove(KeysToShiftState(M.WParam), p.x, p.y);
      return;
    }
    case WM_MOUSEWHEEL: {
      TPoint p = PointOf(M.LParam);
      if (DoMouseWheel(KeysToShiftState(LOWORD(M.WParam)), GET_WHEEL_DELTA_WPARAM(M.WParam), p)) {
        M.Result = 1;
        return;
      }
      break;
    }
    case WM_CANCELMODE:
    case CM_CANCELMODE:
      if (MouseCapture()) SetMouseCapture(false);
      FControlState.Exclude(csClicked);
      break;
    case CM_MOUSEENTER: CMMouseEnter(M); return;
    case CM_MOUSELEAVE: CMMouseLeave(M); return;
    case CM_ACTIONEXECUTE:
      M.Result = M.LParam && ExecuteAction(reinterpret_cast<TBasicAction*>(M.LParam)) ? 1 : 0;
      return;
    case CM_ACTIONUPDATE:
      M.Result = M.LParam && UpdateAction(reinterpret_cast<TBasicAction*>(M.LParam)) ? 1 : 0;
      return;
    case CM_ENABLEDCHANGED: CMEnabledChanged(M); return;
    case CM_VISIBLECHANGED: CMVisibleChanged(M); return;
    case CM_COLORCHANGED: CMColorChanged(M); return;
    case CM_FONTCHANGED: CMFontChanged(M); return;
    case CM_TEXTCHANGED: CMTextChanged(M); return;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(M); return;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(M); return;
    case CM_PARENTSHOWHINTCHANGED: CMParentShowHintChanged(M); return;
    case CM_BIDIMODECHANGED: CMBiDiModeChanged(M); return;
    case CM_PARENTBIDIMODECHANGED: CMParentBiDiModeChanged(M); return;
    case CM_HITTEST: CMHitTest(M); return;
    case CM_DRAG: CMDrag(M); return;
    default: break;
  }
  DefaultHandler(M);
}

void TControl::DefaultHandler(TMessage& M) {
  switch (M.Msg) {
    case WM_GETTEXTLENGTH: M.Result = LRESULT(FText.size()); break;
    default: break;
  }
}

void TControl::CMMouseEnter(TMessage& M) {
  if (M.LParam == 0 || M.LParam == LPARAM(this)) OnMouseEnter(this);
  if (FParent) FParent->Perform(CM_MOUSEENTER, 0, M.LParam ? M.LParam : LPARAM(this));
}

void TControl::CMMouseLeave(TMessage& M) {
  if (M.LParam == 0 || M.LParam == LPARAM(this)) OnMouseLeave(this);
  if (FParent) FParent->Perform(CM_MOUSELEAVE, 0, M.LParam ? M.LParam : LPARAM(this));
}

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }
void TControl::CMVisibleChanged(TMessage&) { InvalidateControl(true, false); }
void TControl::CMColorChanged(TMessage&) { Invalidate(); }
void TControl::CMFontChanged(TMessage&) { Invalidate(); }
void TControl::CMTextChanged(TMessage&) { Invalidate(); }

void TControl::CMParentColorChanged(TMessage&) {
  if (FParentColor && FParent) {
    SetColor(FParent->Color());
    FParentColor = true;
  }
}

void TControl::CMParentFontChanged(TMessage&) {
  if (FParentFont && FParent) {
    FUpdatingParentFont = true;
    try {
      FFont->Assign(FParent->Font());
    } catch (...) {
      FUpdatingParentFont = false;
      throw;
    }
    FUpdatingParentFont = false;
  }
}

void TControl::CMParentShowHintChanged(TMessage&) {
  if (FParentShowHint && FParent) {
    FShowHint = FParent->ShowHint();
  }
}

void TControl::CMHitTest(TMessage& M) { M.Result = HTCLIENT; }

void TControl::DoMouseDown(TMessage& M, TMouseButton Button, TShiftState Shift) {
  SendCancelMode();
  // Only the left button captures (and its release lets go): a right or middle click leaves
  // no capture behind.
  if (Button == mbLeft && FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
  if (Button == mbLeft && FControlStyle.Contains(csClickEvents)) FControlState.Include(csClicked);
  if (Shift.Contains(ssDouble) && Button == mbLeft && FControlStyle.Contains(csDoubleClicks)) DblClick();
  TPoint p = PointOf(M.LParam);
  MouseDown(Button, KeysToShiftState(M.WParam) + Shift, p.x, p.y);
}

void TControl::DoMouseUp(TMessage& M, TMouseButton Button) {
  TPoint p = PointOf(M.LParam);
  if (FControlStyle.Contains(csCaptureMouse) && Button == mbLeft) SetMouseCapture(false);
  if (Button == mbLeft && FControlState.Contains(csClicked)) {
    FControlState.Exclude(csClicked);
    if (PtIn(ClientRect(), p)) Click();
  }
  MouseUp(Button, KeysToShiftState(M.WParam), p.x, p.y);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  OnMouseDown(this, Button, Shift, X, Y);
}
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  OnMouseUp(this, Button, Shift, X, Y);
}
void TControl::MouseMove(TShiftState Shift, int X, int Y) { OnMouseMove(this, Shift, X, Y); }

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  bool handled = false;
  OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
  return handled;
}

void TControl::DoContextPopup(TPoint MousePos, bool& Handled) { OnContextPopup(this, MousePos, Handled); }

TMouseActivate TControl::MouseActivate(TMouseButton Button, TShiftState Shift, int X, int Y, int HitTest) {
  TMouseActivate Result = maDefault;
  OnMouseActivate(this, Button, Shift, X, Y, HitTest, Result);
  return Result;
}

void TControl::Click() {
  if (OnClick && (!Action() || OnClick != Action()->OnExecute)) OnClick(this);
  else if (FActionLink && FActionLink->Action()) FActionLink->Execute(this);
  else OnClick(this);
}

void TControl::DblClick() { OnDblClick(this); }

void TControl::SendCancelMode() {
  if (TCustomForm* form = GetParentForm()) form->Perform(CM_CANCELMODE, 0, LPARAM(this));
}

bool TControl::MouseCapture() const { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool Value) {
  if (Value == MouseCapture()) return;
  SetCaptureControl(Value ? this : nullptr);
}

void TControl::InvalidateControl(bool IsVisible, bool) {
  if (!IsVisible || IsWindowed() || !FParent || !FParent->HandleAllocated()) return;
  TRect r = BoundsRect();
  InvalidateRect(FParent->Handle(), &r, TRUE);
}

void TControl::Invalidate() { InvalidateControl(FVisible, FControlStyle.Contains(csOpaque)); }

void TControl::Update() {
  if (FParent) FParent->Update();
}

void TControl::Repaint() {
  if (!FVisible || !FParent || !FParent->HandleAllocated()) return;
  Invalidate();
  FParent->Update();
}

void TControl::SetZOrder(bool TopMost) {
  if (!FParent) {
    if (IsWindowed() && static_cast<TWinControl*>(this)->HandleAllocated())
      SetWindowPos(static_cast<TWinControl*>(this)->FHandle, TopMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return;
  }
  auto move = [&](auto& list, auto* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    if (TopMost) list.push_back(item);
    else list.insert(list.begin(), item);
  };
  if (IsWindowed()) {
    auto* self = static_cast<TWinControl*>(this);
    move(FParent->FWinControls, self);
    if (self->HandleAllocated())
      SetWindowPos(self->FHandle, TopMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  } else {
    move(FParent->FControls, this);
    InvalidateControl(FVisible, true);
  }
  FParent->Realign();
}

void TControl::BringToFront() { SetZOrder(true); }
void TControl::SendToBack() { SetZOrder(false); }

TCustomForm* TControl::GetParentForm() const {
  const TControl* c = this;
  while (c->FParent) c = c->FParent;
  return IsA<TCustomForm>(c) ? static_cast<TCustomForm*>(const_cast<TControl*>(c)) : nullptr;
}

void TControl::RequestAlign() {
  if (FParent) FParent->AlignControl(this);
}

void TControl::ChangeScale(int M, int D) {
  if (M == D || D == 0) return;
  SetBounds(FLeft * M / D, FTop * M / D, FWidth * M / D, FHeight * M / D);
  if (!FParentFont && FScalingFlags.Contains(sfFont)) FFont->SetSize(FFont->Size() * M / D);
}

// ---- TWinControl ------------------------------------------------------------------------------------

LRESULT BxControlWndProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  auto* c = static_cast<TWinControl*>(GetProp(h, kControlProp));
  if (!c && CreationControl) {
    c = CreationControl;
    CreationControl = nullptr;
    c->FHandle = h;
    SetProp(h, kControlProp, c);
  }
  if (!c) return DefWindowProc(h, msg, w, l);
  TMessage m{msg, w, l, 0};
  c->MainWndProc(m);
  return m.Result;
}

void TWinControl::PublishProperties(TPublisher<TWinControl>& P) {
  P.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
  P.Property("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).Default(-1);
  P.Property("Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D)
      .StoredFunction([](const TObject* o) { return !static_cast<const TWinControl*>(o)->ParentCtl3D(); });
  P.Property("ParentCtl3D", &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D).Default(true);
  P.Field("OnEnter", &TWinControl::OnEnter);
  P.Field("OnExit", &TWinControl::OnExit);
  P.Field("OnKeyDown", &TWinControl::OnKeyDown);
  P.Field("OnKeyUp", &TWinControl::OnKeyUp);
  P.Field("OnKeyPress", &TWinControl::OnKeyPress);
}

void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (c->Owner() == Root) Proc(c);
  }
}

void TWinControl::Loaded() {
  TControl::Loaded();
  if (FControlState.Contains(csAlignmentNeeded)) Realign();
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  // Leaves the parent while still a windowed control (the base destructor would see a plain
  // control).
  if (FParent) FParent->RemoveControl(this);
  if (FHandle && ScreenInitialized()) DestroyHandle();
  FHandle = nullptr;
  while (!FWinControls.empty() || !FControls.empty()) {
    TControl* c = !FWinControls.empty() ? static_cast<TControl*>(FWinControls.back()) : FControls.back();
    RemoveControl(c);
    delete c;
  }
}

TWinControl* TWinControl::FindControl(HWND Handle) {
  if (!Handle) return nullptr;
  return static_cast<TWinControl*>(GetProp(Handle, kControlProp));
}

HWND TWinControl::Handle() {
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded() {
  if (FHandle) return;
  if (FParent) FParent->HandleNeeded();
  if (!FHandle) CreateHandle();
}

void TWinControl::CreateParams(TCreateParams& P) {
  P.Caption = FText;
  P.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (FControlStyle.Contains(csAcceptsControls)) P.Style |= WS_CLIPCHILDREN;
  if (FTabStop) P.Style |= WS_TABSTOP;
  if (!FEnabled) P.Style |= WS_DISABLED;
  if (FVisible) P.Style |= WS_VISIBLE;
  P.X = FLeft;
  P.Y = FTop;
  P.Width = FWidth;
  P.Height = FHeight;
  if (FParent) P.WndParent = FParent->Handle();
  else P.WndParent = FParentWindow;
  P.WinClassName = ClassName();
}

void TWinControl::CreateSubClass(TCreateParams& Params, const char* ControlClassName) {
  if (ControlClassName) Params.BaseClassName = ControlClassName;
}

void TWinControl::CreateWnd() {
  TCreateParams P;
  CreateParams(P);
  if ((P.Style & WS_CHILD) && !P.WndParent)
    throw EInvalidOperation("Control '" + Name() + "' has no parent window");
  const char* name = KeepName(P.WinClassName);
  WNDCLASS wc;
  WNDPROC base = nullptr;
  if (!P.BaseClassName.empty()) {
    WNDCLASS bc;
    if (!GetClassInfo(nullptr, P.BaseClassName.c_str(), &bc))
      throw EOSError("Cannot find the window class " + P.BaseClassName);
    base = bc.lpfnWndProc;
    if (!GetClassInfo(nullptr, name, &wc)) {
      WNDCLASS nc = bc;
      nc.lpfnWndProc = BxControlWndProc;
      nc.lpszMenuName = nullptr;
      nc.lpszClassName = name;
      if (!RegisterClass(&nc)) throw EOSError("Cannot register the window class " + P.WinClassName);
    }
  } else if (!GetClassInfo(nullptr, name, &wc)) {
    WNDCLASS nc;
    nc.style = P.WindowClassStyle;
    nc.lpfnWndProc = BxControlWndProc;
    nc.hCursor = P.WindowClassCursor ? P.WindowClassCursor : LoadCursor(nullptr, IDC_ARROW);
    nc.lpszClassName = name;
    if (!RegisterClass(&nc)) throw EOSError("Cannot register the window class " + P.WinClassName);
  }
  FDefWndProc = base;
  CreateWindowHandle(P);
  if (!FHandle) throw EOSError("Error creating window of " + String(ClassName()));
}

void TWinControl::CreateWindowHandle(const TCreateParams& P) {
  CreationControl = this;
  HWND h = CreateWindowEx(P.ExStyle, KeepName(P.WinClassName), P.Caption.c_str(), P.Style, P.X, P.Y, P.Width,
                          P.Height, P.WndParent, nullptr, nullptr, nullptr);
  CreationControl = nullptr;
  if (h && !FHandle) {
    FHandle = h;
    SetProp(h, kControlProp, this);
  }
}

void TWinControl::CreateHandle() {
  if (FHandle) return;
  FCreatingHandle = true;
  try {
    CreateWnd();
  } catch (...) {
    FCreatingHandle = false;
    throw;
  }
  FCreatingHandle = false;
  CreateChildHandles();
  RECT r;
  GetClientRect(FHandle, &r);
  FLastClientSize = TPoint{r.right, r.bottom};
  Realign();
  UpdateShowing();
}

void TWinControl::CreateChildHandles() {
  for (TWinControl* c : std::vector<TWinControl*>(FWinControls))
    if (!c->FHandle) c->CreateHandle();
}

void TWinControl::DestroyWnd() { DestroyWindowHandle(); }

void TWinControl::DestroyWindowHandle() {
  if (FHandle) DestroyWindow(FHandle);
  FHandle = nullptr;
}

void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  FControlState.Include(csDestroyingHandle);
  DestroyWnd();
  FControlState.Exclude(csDestroyingHandle);
}

void TWinControl::RecreateWnd() {
  if (!FHandle) return;
  bool focused = Focused();
  DestroyHandle();
  HandleNeeded();
  if (focused && FHandle) ::SetFocus(FHandle);
}

TControl* TWinControl::Controls(int Index) const {
  if (Index < 0 || Index >= ControlCount())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  if (size_t(Index) < FControls.size()) return FControls[size_t(Index)];
  return FWinControls[size_t(Index) - FControls.size()];
}

bool TWinControl::ContainsControl(TControl* Control) const {
  for (TControl* c = Control; c; c = c->Parent())
    if (c == this) return true;
  return false;
}

TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls) {
  auto hit = [&](TControl* c) {
    if (!c->Visible() || (!c->Enabled() && !AllowDisabled)) return false;
    if (!PtIn(c->BoundsRect(), Pos)) return false;
    return c->Perform(CM_HITTEST, 0, MAKELPARAM(Pos.x - c->Left(), Pos.y - c->Top())) != 0;
  };
  if (AllowWinControls)
    for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it)
      if (hit(*it)) return *it;
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
    if (hit(*it)) return *it;
  return nullptr;
}

void TWinControl::InsertControl(TControl* AControl) {
  AControl->FParent = this;
  if (AControl->IsWindowed()) {
    auto* w = static_cast<TWinControl*>(AControl);
    FWinControls.push_back(w);
    FTabList.push_back(w);
  } else {
    FControls.push_back(AControl);
  }
  AControl->Perform(CM_PARENTCOLORCHANGED);
  AControl->Perform(CM_PARENTFONTCHANGED);
  AControl->Perform(CM_PARENTSHOWHINTCHANGED);
  AControl->Perform(CM_PARENTBIDIMODECHANGED);
  if (AControl->IsWindowed()) AControl->Perform(CM_PARENTCTL3DCHANGED);
  AControl->UpdateAnchorRules();
  if (AControl->IsWindowed() && FHandle) static_cast<TWinControl*>(AControl)->HandleNeeded();
  AControl->InvalidateControl(AControl->Visible(), false);
  if (AControl->Align() != alNone) AlignControl(AControl);
  Perform(CM_CONTROLLISTCHANGE, WPARAM(AControl), TRUE);
}

void TWinControl::RemoveControl(TControl* AControl) {
  if (AControl->FParent != this) return;
  if (AControl->IsWindowed()) {
    auto* w = static_cast<TWinControl*>(AControl);
    if (TCustomForm* form = GetParentForm()) form->DefocusControl(w, true);
    if (w->FHandle) w->DestroyHandle();
    FWinControls.erase(std::remove(FWinControls.begin(), FWinControls.end(), w), FWinControls.end());
    FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), w), FTabList.end());
    if (!ComponentState().Contains(csDestroying)) w->UpdateShowing();
  } else {
    AControl->InvalidateControl(AControl->Visible(), false);
    FControls.erase(std::remove(FControls.begin(), FControls.end(), AControl), FControls.end());
  }
  if (GCaptureControl == AControl) GCaptureControl = nullptr;
  AControl->FParent = nullptr;
  if (!ComponentState().Contains(csDestroying)) {
    Perform(CM_CONTROLLISTCHANGE, WPARAM(AControl), FALSE);
    Realign();
  }
}

LRESULT TWinControl::Broadcast(TMessage& Message) {
  for (int i = 0; i < ControlCount(); ++i) {
    Controls(i)->WindowProc(Message);
    if (Message.Result != 0) return Message.Result;
  }
  return 0;
}

void TWinControl::NotifyControls(UINT Msg) {
  TMessage m{Msg, 0, 0, 0};
  for (int i = 0; i < ControlCount(); ++i) {
    m.Result = 0;
    Controls(i)->WindowProc(m);
  }
}

int TWinControl::TabOrder() const {
  if (!FParent) return -1;
  auto& list = FParent->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : int(it - list.begin());
}

void TWinControl::SetTabOrder(int Value) {
  if (!FParent) return;
  auto& list = FParent->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  Value = std::clamp(Value, 0, int(list.size()));
  list.insert(list.begin() + Value, this);
}

void TWinControl::SetTabStop(bool Value) {
  if (Value == FTabStop) return;
  FTabStop = Value;
  if (FHandle) {
    LONG_PTR style = GetWindowLongPtr(FHandle, GWL_STYLE);
    SetWindowLongPtr(FHandle, GWL_STYLE, Value ? (style | WS_TABSTOP) : (style & ~LONG_PTR(WS_TABSTOP)));
  }
  Perform(CM_TABSTOPCHANGED);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
  for (TWinControl* c : FTabList) {
    List.push_back(c);
    c->GetTabOrderList(List);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  const int n = int(list.size());
  int start = -1;
  if (CurControl) {
    auto it = std::find(list.begin(), list.end(), CurControl);
    if (it != list.end()) start = int(it - list.begin());
  }
  if (start < 0) start = GoForward ? n - 1 : 0;
  int i = start;
  for (int step = 0; step < n; ++step) {
    i = GoForward ? (i + 1) % n : (i + n - 1) % n;
    TWinControl* c = list[size_t(i)];
    if (c == CurControl) break;
    if ((!CheckTabStop || c->TabStop()) && (!CheckParent || c->Parent() == this) && c->CanFocus()) return c;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  if (TWinControl* c = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop)) c->SetFocus();
}

bool TWinControl::CanFocus() {
  for (TControl* c = this; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  TCustomForm* form = GetParentForm();
  return form || FParent == nullptr;
}

bool TWinControl::Focused() const { return FHandle && GetFocus() == FHandle; }

void TWinControl::SetFocus() {
  if (TCustomForm* form = GetParentForm(); form && form != this) {
    form->FocusControl(this);
    return;
  }
  if (FParent) FParent->SetFocus();
  ::SetFocus(Handle());
}

void TWinControl::DoEnter() { OnEnter(this); }
void TWinControl::DoExit() { OnExit(this); }

void TWinControl::DisableAlign() { ++FAlignLevel; }

void TWinControl::EnableAlign() {
  if (FAlignLevel > 0 && --FAlignLevel == 0 && FControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() { AlignControl(nullptr); }

void TWinControl::AlignControl(TControl* AControl) {
  if (ComponentState().Contains(csDestroying) || ComponentState().Contains(csLoading)) {
    FControlState.Include(csAlignmentNeeded);
    return;
  }
  if (FAlignLevel > 0) {
    FControlState.Include(csAlignmentNeeded);
    return;
  }
  DisableAlign();
  try {
    TRect r = ClientRect();
    AlignControls(AControl, r);
  } catch (...) {
    FControlState.Exclude(csAlignmentNeeded);
    EnableAlign();
    throw;
  }
  FControlState.Exclude(csAlignmentNeeded);
  EnableAlign();
}

void TWinControl::AlignControls(TControl* AControl, TRect& R) {
  // Anchored controls follow the change of the client size first.
  TRect client = ClientRect();
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (c->Align() != alNone) continue;
    TAnchors a = c->Anchors();
    int dx = client.right - c->FAnchorParentSize.x, dy = client.bottom - c->FAnchorParentSize.y;
    if (dx == 0 && dy == 0) continue;
    int l = c->Left(), t = c->Top(), w = c->Width(), h = c->Height();
    if (a.Contains(akRight)) {
      if (a.Contains(akLeft)) w += dx;
      else l += dx;
    } else if (!a.Contains(akLeft)) {
      l += dx / 2;
    }
    if (a.Contains(akBottom)) {
      if (a.Contains(akTop)) h += dy;
      else t += dy;
    } else if (!a.Contains(akTop)) {
      t += dy / 2;
    }
    c->FAnchorMove = true;
    c->SetBounds(l, t, w, h);
    c->FAnchorMove = false;
    c->FAnchorParentSize = TPoint{client.right, client.bottom};
  }

  AdjustClientRect(R);
  static const TAlign order[] = {alTop, alBottom, alLeft, alRight, alClient, alCustom};
  for (TAlign align : order) {
    std::vector<TControl*> list;
    for (int i = 0; i < ControlCount(); ++i) {
      TControl* c = Controls(i);
      if (c->Align() == align && c->Visible()) list.push_back(c);
    }
    auto key = [&](TControl* c) {
      switch (align) {
        case alTop: return c->Top();
        case alBottom: return -(c->Top() + c->Height());
        case alLeft: return c->Left();
        case alRight: return -(c->Left() + c->Width());
        default: return 0;
      }
    };
    std::stable_sort(list.begin(), list.end(), [&](TControl* a, TControl* b) {
      int ka = key(a), kb = key(b);
      if (ka != kb) return ka < kb;
      return a == AControl && b != AControl;
    });
    for (TControl* c : list) {
      int w = std::max(0, int(R.right - R.left)), h = std::max(0, int(R.bottom - R.top));
      int nl = c->Left(), nt = c->Top(), nw = c->Width(), nh = c->Height();
      switch (align) {
        case alTop: nl = R.left; nt = R.top; nw = w; break;
        case alBottom: nl = R.left; nt = R.bottom - nh; nw = w; break;
        case alLeft: nl = R.left; nt = R.top; nh = h; break;
        case alRight: nl = R.right - nw; nt = R.top; nh = h; break;
        case alClient: nl = R.left; nt = R.top; nw = w; nh = h; break;
        default: break;
      }
      c->FAnchorMove = true;
      c->SetBounds(nl, nt, nw, nh);
      c->FAnchorMove = false;
      switch (align) {
        case alTop: R.top += c->Height(); break;
        case alBottom: R.bottom -= c->Height(); break;
        case alLeft: R.left += c->Width(); break;
        case alRight: R.right -= c->Width(); break;
        default: break;
      }
    }
  }
}

TRect TWinControl::ClientRect() {
  if (FHandle) {
    RECT r;
    GetClientRect(FHandle, &r);
    return r;
  }
  return TControl::ClientRect();
}

TPoint TWinControl::ClientOrigin() {
  if (FHandle) {
    POINT p{0, 0};
    ::ClientToScreen(FHandle, &p);
    return p;
  }
  return TControl::ClientOrigin();
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // The size the control agrees to (an auto-sized editor answers with its own height) is the
  // one the window takes; otherwise the window keeps the asked size while the control paints
  // only its own.
  if ((AWidth != Width() || AHeight != Height()) && !CanResize(AWidth, AHeight)) {
    AWidth = Width();
    AHeight = Height();
  }
  int w = AWidth, h = AHeight;
  DoConstraints(w, h);
  if (FHandle && FBoundsUpdating == 0 && (ALeft != FLeft || ATop != FTop || w != FWidth || h != FHeight)) {
    ++FBoundsUpdating;
    SetWindowPos(FHandle, nullptr, ALeft, ATop, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    --FBoundsUpdating;
  }
  TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  TRect r = ClientRect();
  if (r.right != FLastClientSize.x || r.bottom != FLastClientSize.y) {
    FLastClientSize = TPoint{r.right, r.bottom};
    Realign();
  }
}

void TWinControl::UpdateBoundsFromWindow() {
  if (!FHandle || FBoundsUpdating) return;
  RECT r;
  GetWindowRect(FHandle, &r);
  HWND parent = GetParent(FHandle);
  if (GetWindowLongPtr(FHandle, GWL_STYLE) & WS_CHILD) {
    POINT pts[2] = {{r.left, r.top}, {r.right, r.bottom}};
    MapWindowPoints(nullptr, parent, pts, 2);
    r = RECT{pts[0].x, pts[0].y, pts[1].x, pts[1].y};
  }
  ++FBoundsUpdating;
  try {
    SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
  } catch (...) {
    --FBoundsUpdating;
    throw;
  }
  --FBoundsUpdating;
}

void TWinControl::UpdateShowing() {
  if (ComponentState().Contains(csDestroying)) return;
  const bool Now = Showing();
  if (Now == FShowing) return;
  FShowing = Now;
  for (TWinControl* c : std::vector<TWinControl*>(FWinControls)) c->UpdateShowing();
  Perform(CM_SHOWINGCHANGED);
}

void TWinControl::SelectFirst() {
  TCustomForm* form = GetParentForm();
  if (!form) return;
  TWinControl* control = FindNextControl(nullptr, true, true, false);
  if (!control) control = FindNextControl(nullptr, true, false, false);
  if (control) form->SetActiveControl(control);
}

bool TWinControl::Showing() { return FHandle && IsWindowVisible(FHandle); }

void TWinControl::Invalidate() {
  if (FHandle) InvalidateRect(FHandle, nullptr, !FControlStyle.Contains(csOpaque));
}

void TWinControl::Update() {
  if (FHandle) UpdateWindow(FHandle);
}

void TWinControl::Repaint() {
  Invalidate();
  Update();
}

void TWinControl::ScaleBy(int M, int D) {
  if (M == D || D == 0) return;
  FScalingFlags = cxAllScalingFlags;
  DisableAlign();
  try {
    ScaleChildren(M, D);
  } catch (...) {
    EnableAlign();
    throw;
  }
  SetBounds(FLeft, FTop, FWidth * M / D, FHeight * M / D);
  if (!FParentFont && FScalingFlags.Contains(sfFont)) FFont->SetSize(FFont->Size() * M / D);
  EnableAlign();
}

void TWinControl::ScaleChildren(int M, int D) {
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    c->FScalingFlags = cxAllScalingFlags;
    if (c->IsWindowed()) {
      auto* w = static_cast<TWinControl*>(c);
      w->DisableAlign();
      try {
        w->ScaleChildren(M, D);
      } catch (...) {
        w->EnableAlign();
        throw;
      }
      c->ChangeScale(M, D);
      w->EnableAlign();
    } else {
      c->ChangeScale(M, D);
    }
  }
}

void TWinControl::FlipChildren(bool AllLevels) {
  // An explicit stack: form data decide how deep the children nest.
  std::vector<TWinControl*> Pending{this};
  while (!Pending.empty()) {
    TWinControl* w = Pending.back();
    Pending.pop_back();
    w->FlipOwnChildren();
    if (!AllLevels) continue;
    for (int i = 0; i < w->ControlCount(); ++i)
      if (TControl* c = w->Controls(i); c->IsWindowed()) Pending.push_back(static_cast<TWinControl*>(c));
  }
}

void TWinControl::FlipOwnChildren() {
  if (ControlCount() == 0) return;
  const int clientWidth = ClientWidth();
  DisableAlign();
  try {
    for (int i = 0; i < ControlCount(); ++i) {
      TControl* c = Controls(i);
      if (c->Align() == alLeft) c->SetAlign(alRight);
      else if (c->Align() == alRight) c->SetAlign(alLeft);
      c->SetBounds(clientWidth - c->Left() - c->Width(), c->Top(), c->Width(), c->Height());
    }
  } catch (...) {
    EnableAlign();
    throw;
  }
  EnableAlign();
}

void TWinControl::PaintTo(HDC DC, int X, int Y) {
  int saved = SaveDC(DC);
  OffsetViewportOrgEx(DC, X, Y, nullptr);
  IntersectClipRect(DC, 0, 0, FWidth, FHeight);
  TMessage erase{WM_ERASEBKGND, WPARAM(DC), 0, 0};
  WindowProc(erase);
  PaintWindow(DC);
  PaintControls(DC, nullptr);
  for (TWinControl* c : FWinControls)
    if (c->Visible()) c->PaintTo(DC, c->Left(), c->Top());
  RestoreDC(DC, saved);
}

// ---- TGraphicControl / TCustomControl --------------------------------------------------------------

// ---- TControlCanvas ---------------------------------------------------------------------------------

namespace {
// Outlives every static owner of controls (kept reachable, never destroyed).
std::vector<TControlCanvas*>& ControlCanvases() {
  static auto* list = new std::vector<TControlCanvas*>;
  return *list;
}
}  // namespace

TControlCanvas::TControlCanvas() { ControlCanvases().push_back(this); }

TControlCanvas::~TControlCanvas() {
  FreeHandle();
  auto& list = ControlCanvases();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TControlCanvas::SetControl(TControl* Value) {
  if (Value == FControl) return;
  FreeHandle();
  FControl = Value;
}

void TControlCanvas::CreateHandle() {
  if (!FControl || !ScreenInitialized()) return;
  TWinControl* window = FControl->IsWindowed() ? static_cast<TWinControl*>(FControl) : FControl->Parent();
  if (!window) return;
  HWND h = window->Handle();
  HDC dc = GetDC(h);
  if (!dc) return;
  if (!FControl->IsWindowed()) {
    SetViewportOrgEx(dc, FControl->Left(), FControl->Top(), nullptr);
    IntersectClipRect(dc, 0, 0, FControl->Width(), FControl->Height());
  }
  FWindowHandle = h;
  FDeviceContext = dc;
  SetHandle(dc);
}

void TControlCanvas::FreeHandle() {
  if (!FDeviceContext) return;
  HDC dc = FDeviceContext;
  FDeviceContext = nullptr;
  SetHandle(nullptr);
  if (ScreenInitialized()) ReleaseDC(FWindowHandle, dc);
  FWindowHandle = nullptr;
}

void TControlCanvas::FreeDeviceContexts() {
  for (TControlCanvas* c : ControlCanvases())
    if (c->LockCount() == 0) c->FreeHandle();
}

// ---- AllocateHWnd ---------------------------------------------------------------------------------

namespace {
const char* const kUtilClass = "BxUtilWindow";
const char* const kUtilProp = "BxUtilMethod";

LRESULT UtilWndProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  auto* method = static_cast<TWndMethod*>(GetProp(h, kUtilProp));
  if (!method) return DefWindowProc(h, msg, w, l);
  if (msg == WM_NCDESTROY) {
    // The window goes (DeallocateHWnd or the end of the screen): so does its method.
    delete static_cast<TWndMethod*>(RemoveProp(h, kUtilProp));
    return DefWindowProc(h, msg, w, l);
  }
  TMessage m{msg, w, l, 0};
  try {
    (*method)(m);
  } catch (...) {
    Application().HandleException(nullptr);
  }
  return m.Result;
}
}  // namespace

HWND AllocateHWnd(TWndMethod Method) {
  WNDCLASS wc;
  if (!GetClassInfo(nullptr, kUtilClass, &wc)) {
    WNDCLASS nc;
    nc.lpfnWndProc = &UtilWndProc;
    nc.lpszClassName = kUtilClass;
    RegisterClass(&nc);
  }
  HWND h = CreateWindowEx(WS_EX_TOOLWINDOW, kUtilClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  if (!h) throw EOSError("Cannot create a message window");
  if (Method) SetProp(h, kUtilProp, new TWndMethod(Method));
  return h;
}

void DeallocateHWnd(HWND Wnd) {
  if (!Wnd || !ScreenInitialized() || !IsWindow(Wnd)) return;
  DestroyWindow(Wnd);
}

// ---- TGraphicControl / TCustomControl (continued) ------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner), FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
}

TGraphicControl::~TGraphicControl() { FCanvas->FreeHandle(); }

void TGraphicControl::Dispatch(TMessage& M) {
  if (M.Msg == WM_PAINT && M.WParam) {
    FCanvas->FreeHandle();
    FCanvas->Lock();
    try {
      FCanvas->SetHandle(reinterpret_cast<HDC>(M.WParam));
      FCanvas->SetFont(FFont.get());
      Paint();
    } catch (...) {
      FCanvas->SetHandle(nullptr);
      FCanvas->Unlock();
      throw;
    }
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
    return;
  }
  TControl::Dispatch(M);
}

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
}

void TCustomControl::DestroyWnd() {
  FCanvas->FreeHandle();
  TWinControl::DestroyWnd();
}

TCustomControl::~TCustomControl() {
  if (FParent) FParent->RemoveControl(this);
  if (FHandle && ScreenInitialized()) DestroyHandle();
}

void TCustomControl::Paint() { OnPaint(this); }

void TCustomControl::PaintWindow(HDC DC) {
  FCanvas->FreeHandle();
  FCanvas->Lock();
  try {
    FCanvas->SetHandle(DC);
    FCanvas->SetFont(FFont.get());
    Paint();
  } catch (...) {
    FCanvas->SetHandle(nullptr);
    FCanvas->Unlock();
    throw;
  }
  FCanvas->SetHandle(nullptr);
  FCanvas->Unlock();
}

// ---- Mouse, capture, mouse control -------------------------------------------------------------------

TPoint TMouse::CursorPos() const {
  POINT p;
  GetCursorPos(&p);
  return p;
}
void TMouse::SetCursorPos(const TPoint& Value) { ::SetCursorPos(Value.x, Value.y); }
HWND TMouse::Capture() const { return GetCapture(); }
void TMouse::SetCapture(HWND Value) {
  if (Value) ::SetCapture(Value);
  else ReleaseCapture();
}
int TMouse::WheelScrollLines() const {
  UINT lines = 3;
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  return int(lines);
}

TMouse& Mouse() {
  static TMouse mouse;
  return mouse;
}

TControl* GetCaptureControl() {
  HWND h = GetCapture();
  if (!h) {
    GCaptureControl = nullptr;
    return nullptr;
  }
  if (GCaptureControl) {
    HWND owner = GCaptureControl->IsWindowed()
                     ? static_cast<TWinControl*>(GCaptureControl)->HandleAllocated()
                           ? static_cast<TWinControl*>(GCaptureControl)->Handle()
                           : nullptr
                 : GCaptureControl->Parent() && GCaptureControl->Parent()->HandleAllocated()
                     ? GCaptureControl->Parent()->Handle()
                     : nullptr;
    if (owner == h) return GCaptureControl;
  }
  return TWinControl::FindControl(h);
}

void SetCaptureControl(TControl* Control) {
  ReleaseCapture();
  GCaptureControl = nullptr;
  if (!Control) return;
  if (Control->IsWindowed()) {
    ::SetCapture(static_cast<TWinControl*>(Control)->Handle());
  } else {
    if (!Control->Parent() || !Control->Parent()->HandleAllocated()) return;
    ::SetCapture(Control->Parent()->Handle());
  }
  GCaptureControl = Control;
}

TControl* FindVCLWindow(const TPoint& Pos) {
  HWND h = WindowFromPoint(Pos);
  while (h) {
    if (TWinControl* c = TWinControl::FindControl(h)) return c;
    h = GetParent(h);
  }
  return nullptr;
}

TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled) {
  TControl* window = FindVCLWindow(Pos);
  if (!window) return nullptr;
  auto* w = static_cast<TWinControl*>(window);
  if (TControl* c = w->ControlAtPos(w->ScreenToClient(Pos), AllowDisabled)) return c;
  return w;
}

TControl* MouseControl() { return GMouseControl; }

void SetMouseControl(TControl* Control) {
  if (Control == GMouseControl) return;
  TControl* old = GMouseControl;
  GMouseControl = Control;
  if (old) old->Perform(CM_MOUSELEAVE, 0, LPARAM(old));
  // The leave handler may have moved the mouse control on (or destroyed the new one's parent).
  if (Control && GMouseControl == Control) Control->Perform(CM_MOUSEENTER, 0, LPARAM(Control));
  if (GMouseControl == Control) Application().HintMouseEnter(Control);
}
