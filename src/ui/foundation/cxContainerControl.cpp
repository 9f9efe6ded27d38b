// TcxContainer: view state, view info, the inner control's place and region, focus and keys,
// style application and the mirrored scroll bars.

#include <algorithm>

#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Regions.h"
#include "ui/foundation/cxContainer.h"
#include "ui/foundation/dxOffice11.h"
#include "ui/foundation/dxThemeConsts.h"

namespace {

TcxContainerStyles* MakeStyles(TPersistent* AOwner, TcxContainerStyleClass AStyleClass) {
  return new TcxContainerStyles(AOwner, AStyleClass);
}

}  // namespace

void TcxContainer::PublishProperties(TPublisher<TcxContainer>& P) {
  P.Property("Style", &TcxContainer::Style, &TcxContainer::SetStyle);
  P.Property("StyleDisabled", &TcxContainer::StyleDisabled, &TcxContainer::SetStyleDisabled);
  P.Property("StyleFocused", &TcxContainer::StyleFocused, &TcxContainer::SetStyleFocused);
  P.Property("StyleHot", &TcxContainer::StyleHot, &TcxContainer::SetStyleHot);
  P.Property("FakeStyleController", &TcxContainer::FakeStyleController, [](TcxContainer&, TcxStyleController*) {})
      .Stored(false);
}

TcxContainer::TcxContainer(TComponent* AOwner) : TcxControl(AOwner) {
  FIsCreating = true;
  RecreateStylesAndViewInfo();
  TControlStyle S = ControlStyle();
  S.Include(csCaptureMouse);
  S.Include(csSetCaption);
  SetControlStyle(S);
  SetTabStop(true);
  // A descendant whose UsesParentColorByDefault answers true sets ParentColor itself.
  SetParentColor(UsesParentColorByDefault() && !IsInplace() && !Style()->AssignedValues().Contains(csvColor));
  if (!ParentColor()) SetColor(clWindow);
  InitializeContainer();
  FIsCreating = false;
}

TcxContainer::~TcxContainer() {
  StopMouseTracking(this);
  FIsDestroying = true;
  // The inner control hands its messages to the container to its last one: it goes while the
  // container is still whole.
  BeforeDestruction();
  DestroyComponents();
  FViewInfo.reset();
  if (FInnerControl) FInnerControl->RemoveFreeNotification(this);
  FInnerControl = nullptr;
  FStyles->SetOnChanged(Event<void(TObject*)>());
  LookAndFeel()->SetMasterLookAndFeel(nullptr);
  FStyles.reset();
}

TcxContainerStylesClass TcxContainer::GetStylesClass() { return &MakeStyles; }

void TcxContainer::RecreateStylesAndViewInfo() {
  if (FStyles) LookAndFeel()->SetMasterLookAndFeel(nullptr);
  FStyles.reset(GetStylesClass()(this, GetStyleClass()));
  FStyles->SetOnChanged(Event<void(TObject*)>(this, &TcxContainer::StylesChanged));
  FActiveStyleValid = false;
  FViewInfo.reset(static_cast<TcxContainerViewInfo*>(GetViewInfoClass()->CreateInstance(this)));
  LookAndFeel()->SetMasterLookAndFeel(Style()->LookAndFeel());
}

void TcxContainer::StylesChanged(TObject* Sender) {
  FActiveStyleValid = false;
  ApplyStyleChanges(Sender);
}

void TcxContainer::SetInnerControl(TWinControl* Value) {
  if (Value == FInnerControl) return;
  if (FInnerControl) FInnerControl->RemoveFreeNotification(this);
  FInnerControl = Value;
  if (FInnerControl) FInnerControl->FreeNotification(this);
  FInnerControlArea = TcxContainerInnerControlVisibleArea{};
}

void TcxContainer::Notification(TComponent* AComponent, TOperation Operation) {
  TcxControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FInnerControl) FInnerControl = nullptr;
}

void TcxContainer::SetDragKind(TDragKind Value) {
  TcxControl::SetDragKind(Value);
  if (FInnerControl) FInnerControl->SetDragKind(Value);
}

void TcxContainer::InitializeContainer() { FInnerControlArea.EntirelyVisible = true; }

// ---- View state and view info ----------------------------------------------------------------------------------

TcxContainerStyle* TcxContainer::GetActiveStyle() {
  if (!Enabled()) return StyleDisabled();
  if (Focused()) return StyleFocused();
  if (FViewInfo->ContainerState.Contains(csHotTrack) && Style()->HotTrack()) return StyleHot();
  return Style();
}

TcxContainerStyle* TcxContainer::GetCurrentStateStyle() {
  if (!FActiveStyleValid || !(FActiveStyleState == FViewInfo->ContainerState)) {
    FActiveStyle = GetActiveStyle();
    FActiveStyleState = FViewInfo->ContainerState;
    FActiveStyleValid = true;
  }
  return FActiveStyle;
}

bool TcxContainer::IsNativeStyle() {
  return IsNativeThemeUsable(Style()->LookAndFeel()->GetNativeStyle(), GetThemedObjectType());
}

bool TcxContainer::HasShadow() { return GetCurrentStateStyle()->Shadow() && !IsNativeStyle(); }

int TcxContainer::GetNativeState() {
  if (!Enabled()) return ETS_DISABLED;
  if (Focused()) return ETS_FOCUSED;
  if (FViewInfo->ContainerState.Contains(csHotTrack)) return ETS_HOT;
  return ETS_NORMAL;
}

TRect TcxContainer::GetBorderExtent() {
  TcxContainerStyle* S = GetCurrentStateStyle();
  TRect E{};
  if (S->TransparentBorder()) return E;
  const bool Native = FViewInfo->NativeStyle;
  if (!S->CanHaveBorder() || Native) return E;  // a native look draws its border inside
  const int W = FViewInfo->BorderWidth;
  const TcxBorders Edges = S->Edges();
  if (Edges.Contains(bLeft)) E.left = W;
  if (Edges.Contains(bTop)) E.top = W;
  if (Edges.Contains(bRight)) E.right = W;
  if (Edges.Contains(bBottom)) E.bottom = W;
  if (HasShadow()) {
    E.right += 3;
    E.bottom += 3;
  }
  return E;
}

TRect TcxContainer::GetVisibleBounds() {
  TRect R{0, 0, Width(), Height()};
  if (IsInplace()) return R;
  TcxContainerStyle* S = GetCurrentStateStyle();
  if (HasShadow()) {
    R.right -= 3;
    R.bottom -= 3;
  }
  if (S->CanHaveBorder()) {
    if (!FViewInfo->NativeStyle && S->TransparentBorder()) {
      const int D = FViewInfo->BorderWidth - 2;
      R = ShrinkRectOffEdges(InflateRectBy(R, D, D), D, S->Edges());
    } else if (FViewInfo->NativeStyle && Style()->BorderStyle() == cbsNone && S->TransparentBorder()) {
      R = InflateRectBy(R, -2, -2);
    }
  } else if (S->TransparentBorder()) {
    R = InflateRectBy(R, -2, -2);
  }
  return R;
}

TRect TcxContainer::GetWindowRegionRect() {
  const TRect E = GetBorderExtent();
  TRect R{E.left, E.top, Width() - E.right, Height() - E.bottom};
  const int W = FViewInfo->BorderWidth;
  return ShrinkRectOffEdges(InflateRectBy(R, W, W), W, GetCurrentStateStyle()->Edges());
}

void TcxContainer::CalculateViewInfo(const TPoint& P, bool AHotAllowed) {
  TcxContainerViewInfo& VI = *FViewInfo;
  VI.NativeStyle = IsNativeStyle();
  auto ComputeState = [&] {
    TcxContainerState State;
    if (!Enabled()) State = {csDisabled};
    else if (IsDesigning()) State = {csNormal};
    else State = Focused() ? TcxContainerState{csActive} : TcxContainerState{csNormal};
    if (AHotAllowed && RectContainsPoint(GetVisibleBounds(), P)) State.Include(csHotTrack);
    VI.ContainerState = State;
    TcxContainerStyle* S = GetCurrentStateStyle();
    if (!S->HotTrack()) VI.HotState = chsNoHotTrack;
    else VI.HotState = State.Contains(csActive) || State.Contains(csHotTrack) ? chsSelected : chsNormal;
    if (VI.NativeStyle) {
      VI.BorderStyle = Style()->BorderStyle();
    } else {
      VI.BorderStyle = S->BorderStyle();
      if (VI.BorderStyle == cbsUltraFlat || VI.BorderStyle == cbsOffice11) VI.BorderStyle = cbsSingle;
    }
  };
  const int Previous = VI.BorderWidth;
  ComputeState();
  if (!VI.NativeStyle && GetContainerBorderWidth(VI.BorderStyle) < Previous) {
    VI.BorderWidth = GetContainerBorderWidth(VI.BorderStyle);
    ComputeState();
  }
  if (VI.NativeStyle) {
    VI.ThemedObjectType = GetThemedObjectType();
    VI.NativePart = GetNativePart();
    VI.NativeState = GetNativeState();
  }
  VI.BorderWidth = GetContainerBorderWidth(VI.BorderStyle);
  VI.Bounds = TRect{0, 0, Width(), Height()};
  const TRect E = GetBorderExtent();
  VI.BorderRect = TRect{E.left, E.top, Width() - E.right, Height() - E.bottom};
  VI.ClientRect = VI.BorderRect;
  TcxContainerStyle* S = GetCurrentStateStyle();
  VI.Edges = S->Edges();
  VI.Shadow = HasShadow();

  const TcxContainerBorderStyle StyleBorder = S->BorderStyle();
  if (StyleBorder != cbsUltraFlat && StyleBorder != cbsOffice11) {
    VI.BorderColor = S->BorderColor();
  } else if (VI.ContainerState.Contains(csActive) ||
             (VI.ContainerState.Contains(csHotTrack) && S->HotTrack()) || (IsDesigning() && Enabled())) {
    VI.BorderColor = StyleBorder == cbsOffice11 ? dxOffice11Color(42) : clHighlight;
  } else {
    VI.BorderColor = clBtnShadow;
  }
  VI.SetBackgroundColor(S->Color());
  if (VI.NativeStyle && !Enabled()) {
    COLORREF Fill;
    if (HTHEME Theme = OpenCachedTheme(VI.ThemedObjectType);
        Theme && GetThemeColor(Theme, VI.NativePart, VI.NativePart, TMT_FILLCOLOR, Fill) == S_OK)
      VI.SetBackgroundColor(TColor(Fill));
  }
}

void TcxContainer::RefreshStateAtCursor(bool AIsMouseEvent) {
  if (!HandleAllocated() || IsDestroying() || FRefreshing) return;
  FRefreshing = true;
  TcxObjectLinkScope Link(this);
  try {
    RefreshContainer(ScreenToClient(GetMouseCursorPos()), 0, GetKeyboardShiftState(), AIsMouseEvent);
  } catch (...) {
    if (Link.Alive()) FRefreshing = false;
    throw;
  }
  if (Link.Alive()) FRefreshing = false;
}

void TcxContainer::RefreshContainer(const TPoint& P, int, TShiftState AShift, bool) {
  if (FAligningInnerControl || IsDestroying()) return;
  CalculateViewInfo(P, AShift.Empty() && GetCurrentStateStyle()->HotTrack());
  AlignInnerControl();
  AdjustInnerControl();
  if (HandleAllocated())
    UpdateContainerWindowRegion(Handle(), GetWindowRegionRect(), FViewInfo->NativeStyle && FViewInfo->BorderStyle != cbsNone,
                                HasShadow(), cxEmptyRect);
  if (HandleAllocated()) {
    if (FInnerControl) InvalidateAroundRect(Handle(), FViewInfo->Bounds, FViewInfo->BorderRect, false);
    else Invalidate();
  }
  if (FViewInfo->ContainerState.Contains(csHotTrack) && HandleAllocated())
    StartMouseTracking(this, GetVisibleBounds(), this);
}

void TcxContainer::AlignInnerControl() {
  if (!FInnerControl || FInnerControl->BoundsRect() == FViewInfo->ClientRect) return;
  FAligningInnerControl = true;
  try {
    FInnerControl->SetBoundsRect(FViewInfo->ClientRect);
  } catch (...) {
    FAligningInnerControl = false;
    throw;
  }
  FAligningInnerControl = false;
}

void TcxContainer::AdjustInnerControl() {
  if (!FInnerControl) return;
  FInnerControl->SetColor(FViewInfo->BackgroundColor);
  FInnerControl->Font()->Assign(GetCurrentStateStyle()->GetEffectiveFont());
}

void TcxContainer::GetInnerControlVisibleArea(const TRect& R, TWinControl* AControl,
                                              TcxContainerInnerControlVisibleArea& AArea) {
  const TRect B = AControl->BoundsRect();
  AArea.Rect = TRect{0, 0, AControl->Width(), AControl->Height()};
  AArea.EntirelyVisible = true;
  if (B.left < R.left) AArea.Rect.left = R.left - B.left, AArea.EntirelyVisible = false;
  if (B.top < R.top) AArea.Rect.top = R.top - B.top, AArea.EntirelyVisible = false;
  if (B.right > R.right) AArea.Rect.right = R.right - B.left, AArea.EntirelyVisible = false;
  if (B.bottom > R.bottom) AArea.Rect.bottom = R.bottom - B.top, AArea.EntirelyVisible = false;
}

void TcxContainer::AlignControls(TControl* AControl, TRect& Rect) {
  if (ControlStyle().Contains(csAcceptsControls)) {
    TcxControl::AlignControls(AControl, Rect);
    return;
  }
  if (FInnerAlignLock > 0 || IsScrollBarPart(AControl)) return;
  if (!AControl) {
    TcxControl::AlignControls(AControl, Rect);
    return;
  }
  auto* W = dynamic_cast<TWinControl*>(AControl);
  if (!W || !W->HandleAllocated() || FIsCreating) return;
  TcxContainerInnerControlVisibleArea Area;
  AdjustClientRect(Rect);
  GetInnerControlVisibleArea(Rect, W, Area);
  if (W != FInnerControl || Area.EntirelyVisible != FInnerControlArea.EntirelyVisible ||
      !(Area.Rect == FInnerControlArea.Rect)) {
    ApplyInnerControlRegion(W, Area);
    FInnerControlArea = Area;
  }
}

void TcxContainer::AdjustClientRect(TRect& Rect) {
  if (!IsDestroying() && FViewInfo) Rect = FViewInfo->ClientRect;
}

TRect TcxContainer::GetClientBounds() { return FViewInfo ? FViewInfo->ClientRect : TcxControl::GetClientBounds(); }

void TcxContainer::ClipToWindowRegion() {
  if (!HandleAllocated()) return;
  TGdiObject<HRGN> R(CreateRectRgn(0, 0, 0, 0));
  if (GetWindowRgn(Handle(), R) == ERROR) return;
  TcxRegion Region(R.Release());
  Canvas()->SetClipRegion(Region, roIntersect);
}

// ---- Style changes ------------------------------------------------------------------------------------------------

void TcxContainer::ApplyStyleChanges(TObject*) {
  if (FIsCreating || ComponentState().Contains(csLoading) || IsDestroying()) return;
  TcxObjectLinkScope Link(this);
  RefreshStateAtCursor(false);
  if (!Link.Alive()) return;
  ApplyNormalStyleColorAndFont();
}

void TcxContainer::ApplyNormalStyleColorAndFont() {
  FApplyingStyle = true;
  try {
    if (!ParentColor() || Style()->AssignedValues().Contains(csvColor)) SetColor(Style()->GetVisibleColor());
    const bool WasParentFont = ParentFont();
    if (TFont* F = Style()->Font()) Font()->Assign(F);
    // The platform's font change leaves ParentFont; the style's own font takes it away.
    if (Style()->AssignedValues().Contains(csvFont)) SetParentFont(false);
    else if (WasParentFont && !ParentFont()) SetParentFont(true);
  } catch (...) {
    FApplyingStyle = false;
    throw;
  }
  FApplyingStyle = false;
}

void TcxContainer::Loaded() {
  TcxControl::Loaded();
  ApplyStyleChanges(Style());
}

void TcxContainer::HandleColorChange() {
  if (!FApplyingStyle && !FIsCreating && !IsDestroying()) Style()->SetColor(Color());
}

void TcxContainer::ChangeScale(int M, int D) {
  const bool Applying = !ParentFont();
  if (Applying) FApplyingStyle = true;
  try {
    TcxControl::ChangeScale(M, D);
  } catch (...) {
    FApplyingStyle = false;
    throw;
  }
  FApplyingStyle = false;
  if (M == D) return;
  const bool Loading = ComponentState().Contains(csLoading);
  if (Style()->IsValueAssigned(csvFont) && (!Loading || ScalingFlags().Contains(sfFont))) {
    TFont* F = Style()->Font();
    F->SetSize(cxMulDiv(F->Size(), M, D));
  } else if (Loading) {
    if (TcxStyleController* C = Style()->ActiveStyleController()) C->ScaleFont(M, D);
  }
}

void TcxContainer::EnabledChanged() {
  if (HScrollBar()) {
    HScrollBar()->SetEnabled(Enabled());
    VScrollBar()->SetEnabled(Enabled());
  }
  RefreshStateAtCursor(false);
}

// ---- Mouse ----------------------------------------------------------------------------------------------------------

void TcxContainer::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxControl::MouseDown(Button, Shift, X, Y);
  if (Link.Alive()) RefreshContainer(TPoint{X, Y}, ToContainerMouseButton(Button), Shift, true);
}

void TcxContainer::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxControl::MouseUp(Button, Shift, X, Y);
  if (Link.Alive()) RefreshContainer(TPoint{X, Y}, ToContainerMouseButton(Button), Shift, true);
}

void TcxContainer::MouseMove(TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxControl::MouseMove(Shift, X, Y);
  if (!Link.Alive()) return;
  RefreshContainer(TPoint{X, Y}, 0, Shift, true);
  if (Link.Alive() && HandleAllocated()) StartMouseTracking(this, GetVisibleBounds(), this);
}

void TcxContainer::DoMouseEnter(TControl* AControl) {
  TcxObjectLinkScope Link(this);
  TcxControl::DoMouseEnter(AControl);
  if (Link.Alive()) RefreshStateAtCursor(true);
  if (Link.Alive() && HandleAllocated()) StartMouseTracking(this, GetVisibleBounds(), this);
}

void TcxContainer::DoMouseLeave(TControl* AControl) {
  TcxObjectLinkScope Link(this);
  TcxControl::DoMouseLeave(AControl);
  if (Link.Alive()) RefreshStateAtCursor(true);
  if (Link.Alive()) StopMouseTracking(this);
}

void TcxContainer::MouseLeave(TControl* AControl) {
  TcxObjectLinkScope Link(this);
  DoMouseLeave(AControl);
  if (Link.Alive()) StopMouseTracking(this);
}

bool TcxContainer::MayFocusOnClick() {
  return TcxControl::MayFocusOnClick() && !(FInnerControl && FInnerControl->Focused()) && !FInnerControlMouseDown;
}

bool TcxContainer::AllowsMouseDownWithoutFocus() { return !(FInnerControl && FInnerControl->Focused()); }

void TcxContainer::DoContextPopup(TPoint MousePos, bool& Handled) {
  const bool Keyboard = MousePos.x == -1 && MousePos.y == -1;
  if (FPopupMenuLock > 0 || (!Keyboard && !CanShowContextMenuAt(MousePos))) {
    Handled = true;
    return;
  }
  TcxControl::DoContextPopup(MousePos, Handled);
}

void TcxContainer::DragCanceled() {
  TcxControl::DragCanceled();
  if (FInnerControl) FInnerControl->DragCanceled();
}

// ---- Focus and keys -----------------------------------------------------------------------------------------------

bool TcxContainer::Focused() const {
  if (ComponentState().Contains(csDesigning)) return false;
  const HWND F = GetFocus();
  if (!F) return false;
  if (FHandle && F == FHandle) return true;
  return FInnerControl && FInnerControl->HandleAllocated() && F == const_cast<TWinControl*>(FInnerControl)->Handle();
}

void TcxContainer::SetFocus() {
  if (IsDesigning() || IsFocused()) return;
  TcxObjectLinkScope Link(this);
  TcxControl::SetFocus();
  if (!Link.Alive()) return;
  if (FInnerControl && FInnerControl->HandleAllocated() && HandleAllocated() && GetFocus() == Handle()) {
    SetInnerControlFocus();
    if (Link.Alive())
      if (TCustomForm* Form = GetParentForm()) Form->FocusControl(FInnerControl);
  }
}

void TcxContainer::SetInnerControlFocus() {
  if (FInnerControl && FInnerControl->CanFocus()) FInnerControl->SetFocus();
}

void TcxContainer::DoFocusChanged() {
  TcxObjectLinkScope Link(this);
  TcxControl::DoFocusChanged();
  if (Link.Alive()) RefreshStateAtCursor(false);
}

void TcxContainer::KeyDown(uint16_t& Key, TShiftState Shift) {
  TcxObjectLinkScope Link(this);
  TcxControl::KeyDown(Key, Shift);
  if (!Link.Alive()) return;
  if (Key == VK_TAB && Focused() && !Shift.Contains(ssAlt) && !Shift.Contains(ssCtrl) && !SkipsTabNavigation()) {
    Key = 0;
    if (TCustomForm* Form = GetParentForm()) {
      Form->SelectNext(Form->ActiveControl(), !Shift.Contains(ssShift), true);
      if (Link.Alive() && HandleAllocated() && GetFocus() == Handle()) SetInnerControlFocus();
    }
  }
}

void TcxContainer::GetTabOrderList(std::vector<TWinControl*>& List) {
  // The controls inside (a group box's fields and buttons) always follow the container, so
  // that Tab reaches them.
  TcxControl::GetTabOrderList(List);
  if (UsesDefaultTabOrder()) return;
  // While the inner control is active it stands in the container's place, once.
  TCustomForm* Form = GetParentForm();
  if (!FInnerControl || !Form || Form->ActiveControl() != FInnerControl || !CanFocus()) return;
  auto Self = std::find(List.begin(), List.end(), static_cast<TWinControl*>(this));
  if (Self == List.end()) return;
  *Self = nullptr;
  List.erase(std::remove(List.begin(), List.end(), FInnerControl), List.end());
  std::replace(List.begin(), List.end(), static_cast<TWinControl*>(nullptr), FInnerControl);
}

bool TcxContainer::HandleInnerControlMessage(TMessage& Message) {
  if (Message.Msg != CN_KEYDOWN && Message.Msg != CN_SYSKEYDOWN) return false;
  TMessage Copy = Message;
  for (TControl* C = this; C; C = C->Parent())
    if (auto* Control = dynamic_cast<TcxControl*>(C))
      if (PopupMenuIsShortCut(Control->PopupMenu(), Copy)) {
        Message.Result = 1;
        return true;
      }
  return false;
}

// ---- Scroll bars ------------------------------------------------------------------------------------------------------

bool TcxContainer::GetInnerScrollBarInfo(SCROLLBARINFO& AInfo, TScrollBarKind AKind) {
  if (IsDestroying() || !Parent() || !HandleAllocated() || !FInnerControl || !FInnerControl->HandleAllocated())
    return false;
  return QueryScrollBarInfo(FInnerControl->Handle(), AKind == sbHorizontal ? OBJID_HSCROLL : OBJID_VSCROLL, AInfo);
}

bool TcxContainer::IsInnerScrollBarVisible(const SCROLLBARINFO& AInfo) {
  return (AInfo.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) == 0;
}

bool TcxContainer::GetScrollBarEnabled(TcxControlScrollBar* ABar, const SCROLLBARINFO& AInfo) {
  return ABar->Parent() && ABar->Parent()->Enabled() && (AInfo.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) == 0;
}

TRect TcxContainer::GetScrollBarBounds(const SCROLLBARINFO& AInfo) {
  const TPoint TL = ScreenToClient(TPoint{AInfo.rcScrollBar.left, AInfo.rcScrollBar.top});
  const int W = RectWidth(AInfo.rcScrollBar), H = RectHeight(AInfo.rcScrollBar);
  if (TL.x < 0 || TL.y < 0 || W > Width() || H > Height()) return TRect{};
  return TRect{TL.x, TL.y, TL.x + W, TL.y + H};
}

void TcxContainer::SetScrollBarVisible(TcxControlScrollBar* ABar, bool AVisible) {
  ABar->SetVisible(AVisible);
  if (!AVisible) return;
  ABar->SetCtl3D(false);
  ABar->BringToFront();
}

void TcxContainer::UpdateScrollBar(TcxControlScrollBar* ABar) {
  SCROLLBARINFO Info;
  if (GetInnerScrollBarInfo(Info, ABar->Kind()) && IsInnerScrollBarVisible(Info)) {
    ABar->SetEnabled(GetScrollBarEnabled(ABar, Info));
    const TRect B = GetScrollBarBounds(Info);
    ABar->SetBoundsRect(B);
    SetScrollBarVisible(ABar, !RectIsEmpty(B));
  } else {
    SetScrollBarVisible(ABar, false);
  }
}

void TcxContainer::UpdateScrollBars(bool ASkipMirroring) {
  if (!FInnerControl || !HasScrollBars() || IsDestroying() || !CanUseCustomScrollBars() || FUpdatingScrollBars) return;
  if (!HScrollBar() && HandleAllocated()) AttachScrollBarControls();
  if (!HScrollBar()) return;
  FUpdatingScrollBars = true;
  TcxObjectLinkScope Link(this);
  try {
    for (TcxControlScrollBar* Bar : {HScrollBar(), VScrollBar()}) {
      if (!ASkipMirroring) UpdateScrollBar(Bar);
      if (!Link.Alive()) return;
      if (!Bar->Visible() || !FInnerControl->HandleAllocated()) continue;
      SCROLLINFO Info;
      Info.fMask = SIF_ALL;
      if (!GetScrollInfo(FInnerControl->Handle(), Bar->Kind() == sbHorizontal ? SB_HORZ : SB_VERT, &Info)) continue;
      const int Page = std::clamp(int(Info.nPage), 0, std::max(0, Info.nMax - Info.nMin));
      Bar->SetRangeAndPosition(Info.nMin, std::max(Info.nMin, Info.nMax), Info.nPos, Page, true);
    }
  } catch (...) {
    if (Link.Alive()) FUpdatingScrollBars = false;
    throw;
  }
  if (Link.Alive()) FUpdatingScrollBars = false;
}

void TcxContainer::PostScrollBarsUpdate() {
  if (!IsDestroying() && HandleAllocated() && FInnerControl) PostMessage(Handle(), CM_UPDATESCROLLBARS, 0, 0);
}

// ---- Window -------------------------------------------------------------------------------------------------------------

void TcxContainer::CreateParams(TCreateParams& Params) {
  TcxControl::CreateParams(Params);
  Params.WindowClassStyle &= ~(CS_HREDRAW | CS_VREDRAW);
  Params.Caption.clear();
}

void TcxContainer::CreateWnd() {
  TcxControl::CreateWnd();
  // The caption goes to the window afterwards, past the control's own handling.
  if (!GetText().empty()) DefWindowProcA(Handle(), WM_SETTEXT, 0, LPARAM(GetText().c_str()));
}

void TcxContainer::CreateHandle() {
  TcxControl::CreateHandle();
  RefreshStateAtCursor(false);
}

void TcxContainer::Resize() {
  TcxObjectLinkScope Link(this);
  TcxControl::Resize();
  if (Link.Alive() && !FIsCreating) RefreshStateAtCursor(false);
}

void TcxContainer::Paint() {
  if (!Canvas()->RectVisible(FViewInfo->Bounds)) return;
  if (ControlState().Contains(csPaintCopy)) ClipToWindowRegion();
  FViewInfo->PaintOn(*Canvas());
}

void TcxContainer::WndProc(TMessage& M) {
  switch (M.Msg) {
    case WM_SETFOCUS:
      if (!Visible()) return;
      break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case CN_KEYDOWN:
    case CN_KEYUP:
    case CN_CHAR:
      if (FInnerControl && FInnerControl->HandleAllocated()) {
        M.Result = SendMessage(FInnerControl->Handle(), M.Msg, M.WParam, M.LParam);
        return;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (DragMode() == dmAutomatic && !IsDesigning() && !Dragging()) {
        BeginAutoDrag();
        return;
      }
      break;
    default: break;
  }
  TcxControl::WndProc(M);
}

void TcxContainer::Dispatch(TMessage& M) {
  TcxObjectLinkScope Link(this);
  switch (M.Msg) {
    case WM_NCPAINT: M.Result = 0; return;
    case WM_SETCURSOR:
      if (FInnerControl && reinterpret_cast<HWND>(M.WParam) == Handle() && LOWORD(M.LParam) == HTCLIENT) {
        const TPoint P = ScreenToClient(GetMouseCursorPos());
        if (!RectContainsPoint(FViewInfo->ClientRect, P)) {
          ::SetCursor(Screen().Cursors(crArrow));
          M.Result = 1;
          return;
        }
      }
      break;
    case WM_SETFOCUS:
      if (FInnerControl && HandleAllocated() && FInnerControl->HandleAllocated() && !IsDestroying()) {
        if (reinterpret_cast<HWND>(M.WParam) == FInnerControl->Handle()) {
          M.Result = 0;
          return;
        }
        TcxControl::Dispatch(M);
        // The focus handling may have sent the focus elsewhere (a control refusing to let it go).
        if (Link.Alive() && FInnerControl && HandleAllocated() && GetFocus() == Handle() &&
            FInnerControl->CanFocus() && !IsDesigning())
          SetInnerControlFocus();
        return;
      }
      break;
    case WM_KILLFOCUS:
      if (FInnerControl && FInnerControl->HandleAllocated() &&
          reinterpret_cast<HWND>(M.WParam) == FInnerControl->Handle()) {
        M.Result = 0;
        return;
      }
      break;
    case WM_WINDOWPOSCHANGING:
      if (IsDestroying()) {
        M.Result = 0;
        return;
      }
      TcxControl::Dispatch(M);
      if (Link.Alive() && FInnerControl && HandleAllocated() && GetFocus() == Handle() && FInnerControl->CanFocus())
        if (TCustomForm* Form = GetParentForm()) Form->FocusControl(FInnerControl);
      return;
    case WM_WINDOWPOSCHANGED:
      TcxControl::Dispatch(M);
      if (Link.Alive() && RefreshOnWindowPosChanged()) RefreshStateAtCursor(false);
      return;
    case CM_ENABLEDCHANGED:
      TcxControl::Dispatch(M);
      if (Link.Alive()) EnabledChanged();
      return;
    case CM_FONTCHANGED:
      if (FApplyingStyle) {
        TcxControl::Dispatch(M);
        if (!Link.Alive()) return;
        AlignInnerControl();
        UpdateScrollBars(false);
        RefreshStateAtCursor(false);
        return;
      }
      TcxControl::Dispatch(M);
      if (Link.Alive() && !FIsCreating && !IsDestroying()) {
        // The platform's font becomes the style's, without making it assigned.
        TcxContainerStyle* S = Style();
        if (S->FFont) {
          const bool WasAssigned = S->FAssignedValues.Contains(csvFont);
          FApplyingStyle = true;
          ++S->FFontUpdateLock;
          S->FFont->Assign(Font());
          --S->FFontUpdateLock;
          if (!WasAssigned) S->FAssignedValues.Exclude(csvFont);
          S->Changed();
          FApplyingStyle = false;
        }
      }
      return;
    case CM_PARENTCOLORCHANGED: {
      const bool WasAssigned = Style()->AssignedValues().Contains(csvColor);
      TcxControl::Dispatch(M);
      if (!Link.Alive() || IsDestroying()) return;
      if (!WasAssigned || ParentColor()) {
        TcxContainerStyleValues V = Style()->AssignedValues();
        if (V.Contains(csvColor)) Style()->SetAssignedValues(V.Exclude(csvColor));
      }
      if (Style()->Color() != Color()) ApplyStyleChanges(Style());
      if (Link.Alive() && RefreshOnWindowPosChanged() && !ParentColor()) Invalidate();
      return;
    }
    case CM_PARENTFONTCHANGED: {
      const bool WasAssigned = Style()->AssignedValues().Contains(csvFont);
      TcxControl::Dispatch(M);
      if (!Link.Alive() || IsDestroying()) return;
      if (!WasAssigned || ParentFont()) {
        TcxContainerStyleValues V = Style()->AssignedValues();
        if (V.Contains(csvFont)) Style()->SetAssignedValues(V.Exclude(csvFont));
      }
      return;
    }
    case CM_CTL3DCHANGED:
    case CM_SYSCOLORCHANGE:
      TcxControl::Dispatch(M);
      if (Link.Alive()) RefreshStateAtCursor(false);
      return;
    case CM_UPDATESCROLLBARS: UpdateScrollBars(false); return;
    default: break;
  }
  TcxControl::Dispatch(M);
}
