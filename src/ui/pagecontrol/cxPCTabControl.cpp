// The tab control: properties, style selection, the selection protocol, navigator buttons,
// mouse, keys, focus, painting and the form-stream client rectangle.

#include <algorithm>

#include "platform/vcl/ImgList.h"
#include "platform/win/Keys.h"
#include "platform/win/Messages.h"
#include "ui/pagecontrol/cxPCInternal.h"
#include "ui/pagecontrol/cxPCPaintersFactory.h"

using namespace bx_ui_pagecontrol;

namespace {

constexpr Cardinal kScrollFirstDelay = 300;
constexpr Cardinal kScrollRepeatDelay = 150;

bool IsArrowButton(TcxPCNavigatorButton AButton) { return AButton == nbTopLeft || AButton == nbBottomRight; }

// The navigator buttons that affect a relayout when switched in Options.
constexpr TcxPCOptions kLayoutOptions{pcoCloseButton, pcoFixedTabWidthWhenRotated, pcoGoDialog, pcoGradient,
                                      pcoGradientClientArea, pcoNoArrows, pcoTopToBottomText};

}  // namespace

// ---- Construction --------------------------------------------------------------------------------------

TcxCustomTabControl::TcxCustomTabControl(TComponent* AOwner) : TcxControl(AOwner) {
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks,
                                csParentBackground};
  SetTabStop(true);
  FVisibleTabList = std::make_unique<TcxVisibleTabList>(this);
  FTabSlants = std::make_unique<TcxTabSlants>(this);
  FTabSlants->OnChange = TNotifyEvent(this, &TcxCustomTabControl::TabSlantsChanged);
  FImageList = std::make_unique<TcxPCImageList>(this);
  FImageList->OnChange = TNotifyEvent(this, &TcxCustomTabControl::ImageListChanged);
  FImageList->OnPrepareBitmap = Event<void(TBitmap*)>(this, &TcxCustomTabControl::PrepareImageBitmap);
  FTabs = std::make_unique<TcxTabs>(this);
  SetStyle(cxPCDefaultStyle);
  SetBounds(Left(), Top(), 289, 193);
  if (!IsDesigning()) {
    FGoDialog = new TcxPCGoDialog(this);
    FGoDialog->OnTabClick = Event<void(int)>(this, &TcxCustomTabControl::GoDialogTabClick);
  }
}

TcxCustomTabControl::~TcxCustomTabControl() {
  BeforeDestruction();
  FTabSlants.reset();
  delete FScrollTimer;
  FScrollTimer = nullptr;
  delete FGoDialog;
  FGoDialog = nullptr;
  FImageList.reset();
  FTabs.reset();
  if (PaintersFactory()) PaintersFactory()->ReleasePainterInstance(FPainter);
  FPainter.reset();
  FVisibleTabList.reset();
}

void TcxCustomTabControl::CreateParams(TCreateParams& Params) {
  TcxControl::CreateParams(Params);
  Params.WindowClassStyle &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TcxCustomTabControl::CreateHandle() {
  TcxControl::CreateHandle();
  Relayout();
  Realign();
}

void TcxCustomTabControl::Loaded() {
  TcxControl::Loaded();
  Relayout();
  if (FTabIndex != -1) {
    const int Stored = FTabIndex;
    FTabIndex = -1;
    TChangeEventLock Lock(this);
    SetTabIndex(Stored);
  }
}

// ---- Style ---------------------------------------------------------------------------------------------

void TcxCustomTabControl::SetStyle(TcxPCStyleID Value) {
  if (Value == cxPCDefaultStyle) {
    FStyle = cxPCDefaultStyle;
    UpdateStyleFromLookAndFeel();
    return;
  }
  if (Value == FStyle) return;
  TcxPCPaintersFactory* Factory = PaintersFactory();
  TcxPCPainterClass Class = Factory ? Factory->GetPainterClass(Value) : nullptr;
  if (!Class) return;
  FStyle = Value;
  SetPainterClass(Class);
}

void TcxCustomTabControl::UpdateStyleFromLookAndFeel() {
  if (FStyle != cxPCDefaultStyle) return;
  TcxPCPaintersFactory* Factory = PaintersFactory();
  if (!Factory)
    RaisePCError("TcxPCPaintersFactory", "GetDefaultStyleID", TranslateResourceText("There are no styles registered"));
  TcxPCStyleID ID = Factory->GetStyleIDForLookAndFeel(LookAndFeel());
  if (ID == -1) ID = Factory->GetDefaultStyleID(LookAndFeel());
  if (TcxPCPainterClass Class = Factory->GetPainterClass(ID)) SetPainterClass(Class);
}

void TcxCustomTabControl::SetPainterClass(TcxPCPainterClass AClass) {
  if (FPainter && FPainter->ClassType() == AClass) return;
  TcxPCPaintersFactory* Factory = PaintersFactory();
  Factory->ReleasePainterInstance(FPainter);
  FPainter = Factory->GetPainterInstance(AClass, this);
  if (FRotate && !AClass->AllowRotate()) SetRotate(false);
  FTabs->FreeCaptionBitmaps();
  Relayout();
  RedrawAll();
}

void TcxCustomTabControl::HandleLookAndFeelChange(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) {
  TcxControl::HandleLookAndFeelChange(Sender, AChangedValues);
  UpdateStyleFromLookAndFeel();
  Relayout();
  if (AChangedValues.Contains(lfvNativeStyle)) RedrawAll();
}

// ---- Properties ----------------------------------------------------------------------------------------

void TcxCustomTabControl::SetHideTabs(bool Value) {
  if (Value == FHideTabs) return;
  FHideTabs = Value;
  Invalidate();
  Realign();
}

void TcxCustomTabControl::SetHotTrack(bool Value) {
  if (Value == FHotTrack) return;
  FHotTrack = Value;
  UpdateHotTrack();
}

void TcxCustomTabControl::SetImageBorder(int Value) {
  if (Value < 0 || Value == FImageBorder) return;
  FImageBorder = Value;
  if (FVisibleTabList->Count() > 0) Relayout();
}

TCustomImageList* TcxCustomTabControl::Images() const { return FImageList->BaseImages(); }

void TcxCustomTabControl::SetImages(TCustomImageList* Value) { FImageList->SetBaseImages(Value); }

int TcxCustomTabControl::MaxRotatedTabWidth() {
  if (FMaxRotatedTabWidth > 0) FMaxRotatedTabWidth = std::max(FMaxRotatedTabWidth, FPainter->GetMinTabNormalWidth());
  return FMaxRotatedTabWidth;
}

void TcxCustomTabControl::SetMaxRotatedTabWidth(int Value) {
  if (Value < 0) Value = 0;
  if (Value > 0) Value = std::max(Value, FPainter->GetMinTabNormalWidth());
  if (Value == FMaxRotatedTabWidth) return;
  FMaxRotatedTabWidth = Value;
  if (FRotate && FVisibleTabList->Count() > 0) Relayout();
}

void TcxCustomTabControl::SetMultiLine(bool Value) {
  if (Value == FMultiLine) return;
  FMultiLine = Value;
  Relayout();
}

void TcxCustomTabControl::SetNavigatorPosition(TcxPCNavigatorPosition Value) {
  if (Value == FNavigatorPosition) return;
  FNavigatorPosition = Value;
  Relayout();
}

void TcxCustomTabControl::SetOptions(TcxPCOptions Value) {
  if (Value == FOptions) return;
  const TcxPCOptions Changed = TcxPCOptions::FromBits(Value.Bits() ^ FOptions.Bits());
  FOptions = Value;
  if (!(Changed * kLayoutOptions).Empty()) Relayout();
}

void TcxCustomTabControl::SetOwnerDraw(bool Value) {
  if (Value == FOwnerDraw) return;
  FOwnerDraw = Value;
  Invalidate();
}

void TcxCustomTabControl::SetRaggedRight(bool Value) {
  if (Value == FRaggedRight) return;
  FRaggedRight = Value;
  if (FMultiLine) Relayout();
}

void TcxCustomTabControl::SetRotate(bool Value) {
  if (Value == FRotate) return;
  if (Value && !FPainter->AllowRotate())
    RaisePCError("TcxCustomTabControl", "SetRotate", FormatPCText(scxPCAllowRotateError, FPainter->GetStyleName()));
  FRotate = Value;
  Relayout();
}

void TcxCustomTabControl::SetScrollOpposite(bool Value) {
  if (Value == FScrollOpposite) return;
  FScrollOpposite = Value;
  if (!FMultiLine) return;
  if (FMainTabVisibleIndex != -1 && FPainter->BringsActiveRowToPage()) {
    ArrangeRows();
    Realign();
    Invalidate();
  } else {
    Realign();
  }
}

void TcxCustomTabControl::SetShowFrame(bool Value) {
  if (Value == FShowFrame) return;
  FShowFrame = Value;
  Relayout();
}

void TcxCustomTabControl::SetTabHeight(Smallint Value) {
  if (Value == FTabHeight) return;
  FTabHeight = Value;
  Relayout();
}

void TcxCustomTabControl::SetTabPosition(TcxTabPosition Value) {
  if (Value == FTabPosition) return;
  FTabPosition = Value;
  Relayout();
}

void TcxCustomTabControl::SetTabWidth(Smallint Value) {
  if (Value == FTabWidth) return;
  FTabWidth = Value;
  Relayout();
}

void TcxCustomTabControl::TabSlantsChanged(TObject*) { Relayout(); }

void TcxCustomTabControl::ImageListChanged(TObject*) { ImagesChanged(); }

void TcxCustomTabControl::ImagesChanged() { Relayout(); }

void TcxCustomTabControl::PrepareImageBitmap(TBitmap* ABitmap) {
  const TcxPCTabContentRects& Rects = FPainter->TabContentRects();
  FPainter->PrepareTabTextBitmap(ABitmap, Rects.ImageRect, Rects.TabVisibleIndex);
}

void TcxCustomTabControl::UpdateImagesRotation() {
  if (HasImages(Images())) FImageList->SetImageRotation(GetTabImageRotation(this));
}

// ---- Tabs, images and fonts ------------------------------------------------------------------------------

int TcxCustomTabControl::GetTabImageIndex(int ATabIndex) {
  int Result = FTabs->Tabs(ATabIndex)->StoredImageIndex();
  OnGetImageIndex(this, ATabIndex, Result);
  if (Result < 0) Result = -1;
  TCustomImageList* List = Images();
  if (List && List->Width() > 0 && List->Height() > 0 && Result < List->Count()) return Result;
  return -1;
}

void TcxCustomTabControl::PrepareTabFont(TcxTab* ATab, TcxCanvas& ACanvas) {
  ACanvas.SetFont(*Font());
  const int V = ATab->VisibleIndex();
  if (V != -1) ACanvas.GetFont().SetColor(FPainter->GetTabTextColor(V));
  OnDrawTabEx(this, ATab, &ACanvas.GetFont());
}

bool TcxCustomTabControl::CanSelectTab(int ATabIndex) {
  TcxTab* Tab = FTabs->Tabs(ATabIndex);
  return Tab->Visible() && Tab->RealEnabled();
}

// ---- Selection -----------------------------------------------------------------------------------------

bool TcxCustomTabControl::IsChangeEventLocked() {
  return FChangeLockCount > 0 || IsLoading() || IsDesigning() || IsDestroying();
}

void TcxCustomTabControl::LockChangeEvent(bool ALock) {
  if (ALock) ++FChangeLockCount;
  else if (FChangeLockCount > 0) --FChangeLockCount;
}

void TcxCustomTabControl::Change() {
  if (!IsChangeEventLocked()) OnChange(this);
}

void TcxCustomTabControl::SetTabIndex(int Value) {
  if (IsLoading()) {
    FTabIndex = Value;
    return;
  }
  if (Value < -1 || Value >= FTabs->Count()) return;
  if (Value != -1 && IsTabVisibilityChecked() && !FTabs->Tabs(Value)->Visible()) Value = -1;
  if (Value == FTabIndex) return;
  TcxObjectLinkScope Link(this);
  if (!CanChange(Value) || !Link.Alive()) return;
  FTabIndex = -1;
  FTabs->UpdateMainTab();
  if (FTabs->SelectedCount() > 0)
    for (int I = 0; I < FTabs->Count(); ++I) FTabs->Tabs(I)->SetSelected(false);
  FTabs->SetFocusedTab(-1);
  if (!Link.Alive()) return;
  FTabIndex = Value;
  FTabs->UpdateMainTab();
  if (!FMultiLine) {
    if (FMainTabVisibleIndex != -1) MakeTabVisible(FMainTabVisibleIndex);
    RelayoutKeepingSizes();
  } else if (FPainter->BringsActiveRowToPage()) {
    ArrangeRows();
    Realign();
    Invalidate();
  }
  if (!Link.Alive()) return;
  UpdateNavigatorButtonsState();
  UpdateHotTrack();
  Change();
}

void TcxCustomTabControl::SetTabIndexQuietly(int Value) {
  FTabIndex = Value;
  if (!IsLoading()) FTabs->UpdateMainTab();
}

bool TcxCustomTabControl::CanClose() {
  bool Result = true;
  OnCanClose(this, Result);
  return Result;
}

void TcxCustomTabControl::DoClose() {
  if (FTabIndex != -1) FTabs->Delete(FTabIndex);
}

void TcxCustomTabControl::CloseTab() {
  TcxObjectLinkScope Link(this);
  if (CanClose() && Link.Alive()) DoClose();
}

void TcxCustomTabControl::ClickTab(int AVisibleIndex, bool ACtrl) {
  TcxObjectLinkScope Link(this);
  if (FMultiSelectMode && FPainter->AllowsMultiSelect() && ACtrl) {
    if (AVisibleIndex == FMainTabVisibleIndex) {
      SetTabIndex(-1);
    } else {
      TcxTab* Tab = FVisibleTabList->GetTab(AVisibleIndex);
      Tab->SetSelected(!Tab->Selected());
    }
    return;
  }
  SetTabIndex(FVisibleTabList->TabIndexAt(AVisibleIndex));
  if (Link.Alive() && !IsLoading()) NotifyDesignerModified();
}

// ---- Navigator buttons ---------------------------------------------------------------------------------

bool TcxCustomTabControl::CanEnableNavigatorButton(TcxPCNavigatorButton AButton) {
  const bool Reversed = IsBottomToTopTabOrder(this) || IsRightToLeftTabOrder(this);
  const TcxPCNavigatorButton Later = Reversed ? nbTopLeft : nbBottomRight;
  const TcxPCNavigatorButton Earlier = Reversed ? nbBottomRight : nbTopLeft;
  if (AButton == Later)
    return !(FLastVisibleTab == FVisibleTabList->Count() - 1 &&
             (FIsLastTabFullyShown || FLastVisibleTab == FFirstVisibleTab));
  if (AButton == Earlier) return FFirstVisibleTab > 0;
  if (AButton == nbClose) return FMainTabVisibleIndex != -1;
  return true;
}

void TcxCustomTabControl::UpdateNavigatorButtonsState() {
  for (TcxPCNavigatorButton B : {nbTopLeft, nbBottomRight, nbClose}) {
    if (!FNavigatorButtons.Contains(B)) continue;
    const TcxPCNavigatorButtonState Old = FNavigatorButtonStates[B];
    TcxPCNavigatorButtonState New = Old;
    if (!CanEnableNavigatorButton(B)) New = nbsDisabled;
    else if (Old == nbsDisabled) New = nbsNormal;
    if (New == Old) continue;
    if (New == nbsDisabled) {
      FHotNavigatorButton.Exclude(B);
      FPressedNavigatorButton.Exclude(B);
    }
    FNavigatorButtonStates[B] = New;
    FPainter->RepaintNavigatorButton(B, Old);
    UpdateHotTrack();
  }
}

void TcxCustomTabControl::SetNavigatorButtonState(TcxPCNavigatorButton AButton, TcxPCNavigatorButtonState AState) {
  const TcxPCNavigatorButtonState Old = FNavigatorButtonStates[AButton];
  if (Old == AState) return;
  FNavigatorButtonStates[AButton] = AState;
  FPainter->RepaintNavigatorButton(AButton, Old);
}

void TcxCustomTabControl::ScrollTabs(TcxPCNavigatorButton AButton) {
  if (!IsArrowButton(AButton) || !CanEnableNavigatorButton(AButton)) return;
  const bool Reversed = IsBottomToTopTabOrder(this) || IsRightToLeftTabOrder(this);
  const TcxPCNavigatorButton Later = Reversed ? nbTopLeft : nbBottomRight;
  FFirstVisibleTab += AButton == Later ? 1 : -1;
  RelayoutKeepingSizes();
}

void TcxCustomTabControl::StartScrollTimer() {
  if (!FScrollTimer) {
    FScrollTimer = new TcxTimer(this);
    FScrollTimer->SetEnabled(false);
    FScrollTimer->SetOnTimer(TNotifyEvent(this, &TcxCustomTabControl::ScrollTimerTick));
  }
  FScrollTimer->SetInterval(kScrollFirstDelay);
  FScrollTimer->SetEnabled(true);
}

void TcxCustomTabControl::StopScrollTimer() {
  if (FScrollTimer) FScrollTimer->SetEnabled(false);
}

void TcxCustomTabControl::ScrollTimerTick(TObject*) {
  FScrollTimer->SetInterval(kScrollRepeatDelay);
  if (FPressedNavigatorButton.Empty()) {
    StopScrollTimer();
    return;
  }
  ScrollTabs(FirstNavigatorButton(FPressedNavigatorButton));
  if (FPressedNavigatorButton.Empty()) StopScrollTimer();
}

void TcxCustomTabControl::PressNavigatorButton(TcxPCNavigatorButton AButton) {
  const TcxPCNavigatorButtonState Old = FNavigatorButtonStates[AButton];
  if (Old == nbsPressed || Old == nbsDisabled) return;
  FPressedNavigatorButton = TcxPCNavigatorButtons{AButton};
  SetNavigatorButtonState(AButton, nbsPressed);
  if (!IsArrowButton(AButton)) return;
  TcxObjectLinkScope Link(this);
  ScrollTabs(AButton);
  if (Link.Alive() && FPressedNavigatorButton.Contains(AButton)) StartScrollTimer();
}

void TcxCustomTabControl::ReleasePressedNavigatorButton(int X, int Y) {
  if (FPressedNavigatorButton.Empty()) return;
  const TcxPCNavigatorButton Pressed = FirstNavigatorButton(FPressedNavigatorButton);
  TcxPCNavigatorButton Under;
  if (FPainter->GetNavigatorButtonAt(X, Y, Under) && Under == Pressed) return;
  StopScrollTimer();
  FPressedNavigatorButton = {};
  if (FNavigatorButtonStates[Pressed] == nbsPressed) SetNavigatorButtonState(Pressed, nbsNormal);
}

void TcxCustomTabControl::NavigatorMouseUp(TcxPCNavigatorButton AButton) {
  StopScrollTimer();
  const TcxPCNavigatorButtonState Old = FNavigatorButtonStates[AButton];
  if (Old == nbsDisabled) return;
  if (!IsDesigning() && AButton == nbGoDialog && FPressedNavigatorButton.Contains(nbGoDialog)) {
    ShowGoDialog();
    return;
  }
  if (Old == nbsPressed) FPressedNavigatorButton.Exclude(AButton);
  SetNavigatorButtonState(AButton, nbsNormal);
  TcxObjectLinkScope Link(this);
  UpdateHotTrack();
  if (Link.Alive() && AButton == nbClose && !IsDesigning() && Old == nbsPressed) CloseTab();
}

void TcxCustomTabControl::ShowGoDialog() {
  if (!FGoDialog) return;
  TcxObjectLinkScope Link(this);
  FGoDialogShowing = true;
  FGoDialog->Popup(FOptions.Contains(pcoSort));
  if (Link.Alive()) SelectTabFromGoDialog(-1);
}

void TcxCustomTabControl::GoDialogTabClick(int ATabIndex) { SelectTabFromGoDialog(ATabIndex); }

void TcxCustomTabControl::ResetGoDialogState() {
  FGoDialogShowing = false;
  FNavigatorButtonStates[nbGoDialog] = nbsNormal;
  FPressedNavigatorButton = {};
  FPainter->RepaintNavigatorButton(nbGoDialog, nbsPressed);
  UpdateHotTrack();
}

void TcxCustomTabControl::SelectTabFromGoDialog(int ATabIndex) {
  TcxObjectLinkScope Link(this);
  ResetGoDialogState();
  if (Link.Alive() && ATabIndex != -1) SetTabIndex(ATabIndex);
}

void TcxCustomTabControl::RedrawAll() {
  if (HandleAllocated()) RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_NOERASE);
}

// ---- Hot tracking ----------------------------------------------------------------------------------------

void TcxCustomTabControl::UpdateHotTrack() { UpdateHotTrack(KeyboardStateToShiftState()); }

void TcxCustomTabControl::UpdateHotTrack(TShiftState AShift) {
  if (IsLoading() || IsDestroying() || IsDesigning() || !HandleAllocated() || FGoDialogShowing) return;
  TcxPCNavigatorButtons NewHotButton;
  int HotTab = -1;
  if ((FHotTrack || FPainter->IsNativePainting()) && Enabled()) {
    const TPoint P = ScreenToClient(GetMouseCursorPos());
    const bool LeftDown = AShift.Contains(ssLeft);
    TcxPCNavigatorButton B;
    if (!LeftDown && FPainter->GetNavigatorButtonAt(P.x, P.y, B) && FNavigatorButtons.Contains(B) &&
        FNavigatorButtonStates[B] != nbsPressed && FNavigatorButtonStates[B] != nbsDisabled) {
      NewHotButton = TcxPCNavigatorButtons{B};
    } else if (!(LeftDown && FPainter->HasPushButtonTabs())) {
      const int V = VisibleIndexOfTabAt(P.x, P.y);
      if (V != -1 && FVisibleTabList->GetTab(V)->Enabled()) HotTab = V;
    }
  }
  if (!(NewHotButton == FHotNavigatorButton)) {
    const TcxPCNavigatorButtons Old = FHotNavigatorButton;
    FHotNavigatorButton = NewHotButton;
    if (!Old.Empty()) {
      const TcxPCNavigatorButton B = FirstNavigatorButton(Old);
      if (FNavigatorButtonStates[B] == nbsHotTrack) SetNavigatorButtonState(B, nbsNormal);
    }
    if (!NewHotButton.Empty()) SetNavigatorButtonState(FirstNavigatorButton(NewHotButton), nbsHotTrack);
  }
  FTabs->SetHotTab(HotTab);
}

void TcxCustomTabControl::DoMouseLeave(TControl* AControl) {
  TcxObjectLinkScope Link(this);
  TcxControl::DoMouseLeave(AControl);
  if (Link.Alive()) UpdateHotTrack();
}

// ---- Mouse -------------------------------------------------------------------------------------------------

void TcxCustomTabControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxControl::MouseDown(Button, Shift, X, Y);
  if (!Link.Alive()) return;
  if (!IsDesigning() && (Button != mbLeft || FHideTabs)) return;
  UpdateHotTrack(Shift);
  TcxPCNavigatorButton B;
  if (FPainter->GetNavigatorButtonAt(X, Y, B) && FNavigatorButtons.Contains(B)) {
    PressNavigatorButton(B);
    return;
  }
  const int V = VisibleIndexOfTabAt(X, Y);
  if (V == -1) return;
  if (!FVisibleTabList->GetTab(V)->RealEnabled() && !IsDesigning()) return;
  if (FPainter->HasPushButtonTabs() && !IsDesigning()) {
    FPressedTabVisibleIndex = V;
    FPainter->RepaintTab(V, tcPressed);
  } else {
    ClickTab(V, Shift.Contains(ssCtrl));
  }
}

void TcxCustomTabControl::MouseMove(TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxControl::MouseMove(Shift, X, Y);
  if (!Link.Alive() || FHideTabs || FGoDialogShowing) return;
  ReleasePressedNavigatorButton(X, Y);
  if (FPressedTabVisibleIndex != -1 && VisibleIndexOfTabAt(X, Y) != FPressedTabVisibleIndex) {
    const int Old = FPressedTabVisibleIndex;
    FPressedTabVisibleIndex = -1;
    FPainter->RepaintTab(Old, tcPressed);
  }
  UpdateHotTrack(Shift);
}

void TcxCustomTabControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxControl::MouseUp(Button, Shift, X, Y);
  if (!Link.Alive() || Button != mbLeft || FHideTabs || FGoDialogShowing) return;
  TcxPCNavigatorButton B;
  if (FPainter->GetNavigatorButtonAt(X, Y, B) && FNavigatorButtons.Contains(B)) {
    NavigatorMouseUp(B);
    return;
  }
  // A button pressed and released elsewhere goes back to normal.
  ReleasePressedNavigatorButton(X, Y);
  const int V = VisibleIndexOfTabAt(X, Y);
  const int Pressed = FPressedTabVisibleIndex;
  if (Pressed != -1 && Pressed != V) {
    FPressedTabVisibleIndex = -1;
    FPainter->RepaintTab(Pressed, tcPressed);
  }
  if (V != -1 && (FVisibleTabList->GetTab(V)->RealEnabled() || IsDesigning()) && FPainter->HasPushButtonTabs() &&
      !IsDesigning() && V == Pressed) {
    FPressedTabVisibleIndex = -1;
    FPainter->RepaintTab(V, tcPressed);
    ClickTab(V, Shift.Contains(ssCtrl));
    if (!Link.Alive()) return;
  }
  UpdateHotTrack(Shift);
}

bool TcxCustomTabControl::IsCursorOverTabRow(int X, int Y) {
  if (FFirstVisibleTab < 0 || FFirstVisibleTab >= FVisibleTabList->Count()) return false;
  const TRect R = FVisibleTabList->GetTab(FFirstVisibleTab)->GetBounds();
  if (IsVerticalPosition(FTabPosition)) return X >= R.left && X < R.right;
  return Y >= R.top && Y < R.bottom;
}

bool TcxCustomTabControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (!FMultiLine) {
    const TPoint P = ScreenToClient(MousePos);
    if (IsCursorOverTabRow(P.x, P.y)) {
      ScrollTabs(WheelDelta < 0 ? nbBottomRight : nbTopLeft);
      return true;
    }
  }
  return TcxControl::DoMouseWheel(Shift, WheelDelta, MousePos);
}

// ---- Keys ---------------------------------------------------------------------------------------------------

void TcxCustomTabControl::KeyDown(uint16_t& Key, TShiftState Shift) {
  TcxObjectLinkScope Link(this);
  TcxControl::KeyDown(Key, Shift);
  if (Link.Alive() && Key != 0 && ProcessNavigationKey(Key, Shift)) Key = 0;
}

int TcxCustomTabControl::FindNavigationTarget(uint16_t AKey, TShiftState AShift, bool& AWrap) {
  const int Count = FVisibleTabList->Count();
  const bool Reversed = IsBottomToTopTabOrder(this) || IsRightToLeftTabOrder(this);
  // Visual forward is the following visible index, or the preceding one in a reversed row.
  const int Forward = Reversed ? -1 : 1;
  int Step, Candidate;
  AWrap = false;
  if (AKey == VK_HOME || AKey == VK_END) {
    const bool Home = AKey == VK_HOME;
    Candidate = (Home != Reversed) ? 0 : Count - 1;
    Step = Home ? Forward : -Forward;
  } else {
    if (AKey == VK_TAB) {
      AWrap = true;
      Step = AShift.Contains(ssShift) ? -Forward : Forward;
    } else {
      Step = (AKey == VK_RIGHT || AKey == VK_DOWN) ? Forward : -Forward;
    }
    const int Base = FFocusedTabVisibleIndex != -1 ? FFocusedTabVisibleIndex : FMainTabVisibleIndex;
    if (Base != -1) Candidate = Base + Step;
    else Candidate = Step > 0 ? 0 : Count - 1;
    if (Candidate < 0 || Candidate >= Count) {
      if (!AWrap) return -1;
      Candidate = (Candidate + Count) % Count;
    }
  }
  int V = Candidate;
  while (!FVisibleTabList->GetTab(V)->RealEnabled()) {
    V += Step;
    if (V < 0 || V >= Count) {
      if (!AWrap) return -1;
      V = (V + Count) % Count;
    }
    if (V == Candidate) return -1;
  }
  return V;
}

bool TcxCustomTabControl::ProcessNavigationKey(uint16_t& AKey, TShiftState AShift) {
  if (FHideTabs || FVisibleTabList->Count() == 0) return false;
  const TShiftState Modifiers = AShift * TShiftState{ssShift, ssAlt, ssCtrl};
  if (Modifiers == TShiftState{ssAlt} || Modifiers == TShiftState{ssAlt, ssShift}) return false;
  switch (AKey) {
    case VK_TAB:
      if (!AShift.Contains(ssCtrl)) return false;
      break;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_HOME:
    case VK_END: break;
    case VK_RETURN:
    case VK_SPACE:
      if (FFocusedTabVisibleIndex == -1) return false;
      SetTabIndex(FVisibleTabList->TabIndexAt(FFocusedTabVisibleIndex));
      return true;
    default: return false;
  }
  bool Wrap;
  const int Target = FindNavigationTarget(AKey, AShift, Wrap);
  if (Target == -1) return true;
  if (FPainter->HasPushButtonTabs() && AKey != VK_TAB) FTabs->SetFocusedTab(Target);
  else if (Target != FMainTabVisibleIndex) SetTabIndex(FVisibleTabList->TabIndexAt(Target));
  return true;
}

bool TcxCustomTabControl::ProcessAccelerator(char32_t ACharCode) {
  if (!CanFocus() || ACharCode > 0xFFFF) return false;
  for (int I = 0; I < FTabs->Count(); ++I)
    if (IsAccel(uint16_t(ACharCode), FTabs->Get(I)) && CanSelectTab(I)) {
      SetTabIndex(I);
      return true;
    }
  return false;
}

// ---- Focus ---------------------------------------------------------------------------------------------------

bool TcxCustomTabControl::CanFocus() { return FFocusable && TcxControl::CanFocus(); }

void TcxCustomTabControl::DoFocusChanged() {
  TcxObjectLinkScope Link(this);
  TcxControl::DoFocusChanged();
  if (!Link.Alive() || FMainTabVisibleIndex == -1 || FMainTabVisibleIndex >= FVisibleTabList->Count()) return;
  if (FVisibleTabList->GetTab(FMainTabVisibleIndex)->IsShown()) FPainter->RepaintTab(FMainTabVisibleIndex, tcControlFocus);
}

// ---- Painting and size ---------------------------------------------------------------------------------------

void TcxCustomTabControl::Paint() {
  if (IsDestroying()) return;
  FPainter->SaveClipRegion();
  try {
    FPainter->PaintControl();
  } catch (...) {
    FPainter->RestoreClipRegion();
    throw;
  }
  FPainter->RestoreClipRegion();
}

void TcxCustomTabControl::Resize() {
  TcxObjectLinkScope Link(this);
  TcxControl::Resize();
  if (!Link.Alive() || !FPainter) return;
  Relayout();
  Realign();
  if (FOptions.Contains(pcoRedrawOnResize) && FPainter->NeedsRedrawOnResize()) RedrawAll();
}

void TcxCustomTabControl::AdjustClientRect(TRect& Rect) {
  if (!IsLoading()) Rect = FPainter->GetPageBoundsRect();
  else Rect = FLoadedClientRectRead ? FLoadedClientRect : TRect{0, 0, Width(), Height()};
}

// ---- Messages ------------------------------------------------------------------------------------------------

void TcxCustomTabControl::Dispatch(TMessage& M) {
  TcxObjectLinkScope Link(this);
  switch (M.Msg) {
    case WM_GETDLGCODE:
      TcxControl::Dispatch(M);
      M.Result |= DLGC_WANTARROWS;
      return;
    case WM_PRINTCLIENT:
      if (!PrintsClient()) {
        M.Result = 1;
        return;
      }
      break;
    case CM_DIALOGKEY: {
      TWinControl* Focus = FindControl(GetFocus());
      if (Focus && (Focus == this || ContainsControl(Focus))) {
        uint16_t Key = uint16_t(M.WParam);
        if (ProcessNavigationKey(Key, KeyboardStateToShiftState())) {
          if (Link.Alive()) M.Result = 1;
          return;
        }
        if (!Link.Alive()) return;
      }
      break;
    }
    case CM_DIALOGCHAR:
      if (ProcessAccelerator(char32_t(M.WParam))) {
        if (Link.Alive()) M.Result = 1;
        return;
      }
      if (!Link.Alive()) return;
      break;
    case CM_DESIGNHITTEST: {
      const TPoint P{GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)};
      TcxPCNavigatorButton B;
      if (FPainter->GetNavigatorButtonAt(P.x, P.y, B) && FNavigatorButtons.Contains(B) && IsArrowButton(B)) {
        M.Result = 1;
        return;
      }
      const int V = VisibleIndexOfTabAt(P.x, P.y);
      if (V != -1 && V != FMainTabVisibleIndex) {
        M.Result = 1;
        return;
      }
      break;
    }
    default: break;
  }
  TcxControl::Dispatch(M);
  if (!Link.Alive()) return;
  switch (M.Msg) {
    case CM_ENABLEDCHANGED:
    case CM_PARENTCOLORCHANGED: Invalidate(); break;
    case CM_FONTCHANGED: Relayout(); break;
    default: break;
  }
}

// ---- Form stream ---------------------------------------------------------------------------------------------

TRect TcxCustomTabControl::StreamedClientRect() {
  TRect R;
  AdjustClientRect(R);
  return R;
}

void TcxCustomTabControl::DefineProperties(TFiler* Filer) {
  TcxControl::DefineProperties(Filer);
  const bool Writing = dynamic_cast<TWriter*>(Filer) != nullptr;
  const TRect R = Writing ? StreamedClientRect() : cxEmptyRect;
  // The order of the four is the order of the stream.
  static constexpr const char* Names[4] = {"ClientRectBottom", "ClientRectLeft", "ClientRectRight", "ClientRectTop"};
  const bool HasData[4] = {R.bottom != 0, R.left != 0, true, true};
  for (int I = 0; I < 4; ++I)
    Filer->DefineProperty(
        Names[I], [this, I](TReader* Reader) { ReadClientRect(Reader, I); },
        [this, I](TWriter* Writer) { WriteClientRect(Writer, I); }, HasData[I]);
}

void TcxCustomTabControl::ReadClientRect(TReader* Reader, int AIndex) {
  const int Value = Reader->ReadInteger();
  switch (AIndex) {
    case 0: FLoadedClientRect.bottom = Value; break;
    case 1: FLoadedClientRect.left = Value; break;
    case 2: FLoadedClientRect.right = Value; break;
    default:
      FLoadedClientRect.top = Value;
      FLoadedClientRectRead = true;
      break;
  }
}

void TcxCustomTabControl::WriteClientRect(TWriter* Writer, int AIndex) {
  const TRect R = StreamedClientRect();
  const int Values[4] = {R.bottom, R.left, R.right, R.top};
  Writer->WriteInteger(Values[AIndex]);
}
