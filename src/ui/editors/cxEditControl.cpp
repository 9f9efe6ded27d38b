// TcxCustomEdit: construction and its parts, the settings in effect and the repository item, the
// layout and its refresh, embedded buttons and the mouse, painting, size and streaming.

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/vcl/Menus.h"
#include "platform/win/Windows.h"
#include "ui/editors/cxEdit.h"
#include "ui/editors/cxEditInternal.h"
#include "ui/editors/cxEditUtils.h"

namespace {

// Set by CreateInplace for the constructor of the editor it makes.
bool GNextEditIsInplace = false;

}  // namespace

// ---- Construction --------------------------------------------------------------------------------------------

void TcxCustomEdit::PublishProperties(TPublisher<TcxCustomEdit>& P) {
  // Height and Width are streamed as defined properties (see DefineProperties).
  P.Property("Height", &TcxCustomEdit::GetHeight, [](TcxCustomEdit& E, int V) { E.SetHeight(V); }).Stored(false);
  P.Property("Width", [](const TcxCustomEdit& E) { return E.Width(); }, [](TcxCustomEdit& E, int V) { E.SetWidth(V); })
      .Stored(false);
  P.Property("RepositoryItem", &TcxCustomEdit::RepositoryItem, &TcxCustomEdit::SetRepositoryItem);
  P.Property("OnFocusChanged", &TcxCustomEdit::OnFocusChanged, &TcxCustomEdit::OnFocusChanged);
}

TcxCustomEdit::TcxCustomEdit(TComponent* AOwner) : TcxContainer(AOwner) {
  Construct(std::exchange(GNextEditIsInplace, false));
}

TcxCustomEdit::TcxCustomEdit(TComponent* AOwner, bool AIsInplace) : TcxContainer(AOwner) {
  GNextEditIsInplace = false;
  Construct(AIsInplace);
}

TcxCustomEdit* TcxCustomEdit::CreateInplace(TClass AClass, TComponent* AOwner) {
  GNextEditIsInplace = true;
  TObject* Edit;
  try {
    Edit = AClass->CreateInstance(AOwner);
  } catch (...) {
    GNextEditIsInplace = false;
    throw;
  }
  GNextEditIsInplace = false;
  return static_cast<TcxCustomEdit*>(Edit);
}

void TcxCustomEdit::Construct(bool AIsInplace) {
  FCreating = true;
  FIsInplace = AIsInplace;
  cxEnsureEditResources();
  InitializeEditor();
  UpdateEditorClasses();
  FBindingReloadPending = true;
  FCreating = false;
}

void TcxCustomEdit::InitializeEditor() {
  FChangeEventsCatcher = std::make_unique<TcxEditChangeEventsCatcher>(this);
  FProperties.reset(static_cast<TcxCustomEditProperties*>(GetPropertiesClass()->CreateInstance(this)));
  TControlStyle S = ControlStyle();
  S.Include(csCaptureMouse);
  S.Include(csSetCaption);
  SetControlStyle(S);
  SetTabStop(true);
  FInnerEdit = CreateInnerEditInterface();
  if (FInnerEdit) {
    HookInnerEdit();
    SetInnerControl(FInnerEdit->GetControl());
  }
  FDataBindingClass = GetDataBindingClass();
  FDataBinding.reset(FDataBindingClass(this));
  FAutoSize = !IsInplace();
  FCapturedButtonIndex = -1;
  FEditValue = Null();
  FValidationSuppressCount = 0;
  FProperties->OnPropertiesChanged = TcxEditPropertiesChangedEvent(this, &TcxCustomEdit::HandlePropertiesChanged);
  if (IsInplace()) {
    // An in-place editor takes the keys a grid cell's editing needs (and characters when no
    // inner edit receives them).
    TcxKeySet Keys{kArrows, kTab};
    if (!GetInnerEditClass()) Keys.Include(kChars);
    SetKeys(Keys);
  }
  FDblClickTimer = std::make_unique<TcxTimer>(nullptr);
  FDblClickTimer->SetEnabled(false);
  FDblClickTimer->SetInterval(GetDoubleClickTime());
  FDblClickTimer->SetOnTimer(TNotifyEvent(this, &TcxCustomEdit::DoubleClickTimerFired));
  if (!IsInplace()) FProperties->AssignDefaultValuesProvider(FDataBinding->GetDefaultValuesProvider());
}

void TcxCustomEdit::UpdateEditorClasses() {
  if (FProperties->ClassType() != GetPropertiesClass()) {
    FProperties.reset(static_cast<TcxCustomEditProperties*>(GetPropertiesClass()->CreateInstance(this)));
    FProperties->OnPropertiesChanged = TcxEditPropertiesChangedEvent(this, &TcxCustomEdit::HandlePropertiesChanged);
  }
  if (FDataBindingClass != GetDataBindingClass()) {
    FProperties->AssignDefaultValuesProvider(nullptr);
    FDataBindingClass = GetDataBindingClass();
    FDataBinding.reset(FDataBindingClass(this));
  }
  if (!IsInplace() && FProperties->GetDefaultValuesProvider() != FDataBinding->GetDefaultValuesProvider())
    FProperties->AssignDefaultValuesProvider(FDataBinding->GetDefaultValuesProvider());
  const TClass InnerClass = GetInnerEditClass();
  if ((FInnerEditObject ? FInnerEditObject->ClassType() : nullptr) != InnerClass) {
    if (FInnerEditObject) {
      FInnerEdit->SetOnChange(TNotifyEvent());
      SetInnerControl(nullptr);
      delete FInnerEditObject;
      FInnerEditObject = nullptr;
      FInnerEdit = nullptr;
    }
    FInnerEdit = CreateInnerEditInterface();
    if (FInnerEdit) {
      HookInnerEdit();
      SetInnerControl(FInnerEdit->GetControl());
      if (IsInplace()) SetKeys(TcxKeySet{kArrows, kTab});
    }
  }
  if (FStyleClass != GetStyleClass() || FViewInfoClass != GetViewInfoClass()) {
    FStyleClass = GetStyleClass();
    FViewInfoClass = GetViewInfoClass();
    RecreateStylesAndViewInfo();
    ViewInfo()->Edit = this;
  }
  CalcInnerEditOffsets();
}

TcxCustomEdit::~TcxCustomEdit() {
  BeforeDestruction();
  FDblClickTimer.reset();
  if (FRepositoryItem) {
    FRepositoryItem->RemoveListener(this);
    FRepositoryItem->RemoveFreeNotification(this);
    FRepositoryItem = nullptr;
  }
  if (FInnerEdit) FInnerEdit->SetOnChange(TNotifyEvent());
  FInnerEdit = nullptr;
  FInnerEditObject = nullptr;
  // The inner edit goes while the editor is still whole.
  DestroyComponents();
  if (FProperties) {
    FProperties->OnPropertiesChanged = TcxEditPropertiesChangedEvent();
    if (!IsInplace()) FProperties->AssignDefaultValuesProvider(nullptr);
  }
  FDataBinding.reset();
  FSavedModifiedFlags.clear();
  FProperties.reset();
  FChangeEventsCatcher.reset();
}

void TcxCustomEdit::CalcInnerEditOffsets() {
  std::unique_ptr<TcxCustomEditViewData> ViewData = FProperties->CreateViewData(Style(), IsInplace());
  FInnerEditOffsets = ViewData->InnerEditOffsets;
}

// ---- Settings in effect and the repository item -----------------------------------------------------------------

TcxCustomEditProperties* TcxCustomEdit::GetEffectiveProperties() {
  if (!FRepositoryItem) return FProperties.get();
  TcxCustomEditProperties* P = FRepositoryItem->Properties();
  if (FDataBinding && P->GetDefaultValuesProvider() != FDataBinding->GetDefaultValuesProvider()) {
    const bool Locked = P->IsChangedNotificationLocked();
    P->LockChangedNotification(true);
    P->AssignDefaultValuesProvider(FDataBinding->GetDefaultValuesProvider());
    P->LockChangedNotification(Locked);
  }
  return P;
}

bool TcxCustomEdit::ExecuteAction(TBasicAction* Action) {
  return TcxContainer::ExecuteAction(Action) || (FDataBinding && FDataBinding->ExecuteAction(Action));
}

bool TcxCustomEdit::UpdateAction(TBasicAction* Action) {
  return TcxContainer::UpdateAction(Action) || (FDataBinding && FDataBinding->UpdateAction(Action));
}

bool TcxCustomEdit::CanUseRepositoryItem(TcxEditRepositoryItem* AItem) {
  return !AItem || AItem->Properties()->ClassType()->InheritsFrom(GetPropertiesClass());
}

void TcxCustomEdit::SetRepositoryItem(TcxEditRepositoryItem* Value) {
  if (Value == FRepositoryItem) return;
  if (!CanUseRepositoryItem(Value)) throw Exception(TranslateResourceText("The repository item is not acceptable"));
  BeforeRepositoryItemChange();
  if (FRepositoryItem) {
    FRepositoryItem->RemoveListener(this);
    FRepositoryItem->RemoveFreeNotification(this);
  }
  FRepositoryItem = Value;
  if (FRepositoryItem) {
    FRepositoryItem->AddListener(this);
    FRepositoryItem->FreeNotification(this);
    FProperties->AssignDefaultValuesProvider(nullptr);
    FProperties->OnPropertiesChanged = TcxEditPropertiesChangedEvent();
    HandlePropertiesChanged(GetEffectiveProperties());
  } else if (!IsLoading() && !IsDestroying()) {
    FProperties->OnPropertiesChanged = TcxEditPropertiesChangedEvent(this, &TcxCustomEdit::HandlePropertiesChanged);
    FProperties->AssignDefaultValuesProvider(FDataBinding->GetDefaultValuesProvider());
    HandlePropertiesChanged(FProperties.get());
  }
  AfterRepositoryItemChange();
}

void TcxCustomEdit::ItemRemoved(TcxEditRepositoryItem* Sender) {
  if (Sender != FRepositoryItem) return;
  SetRepositoryItem(nullptr);
}

void TcxCustomEdit::ItemPropertiesChanged(TcxEditRepositoryItem* Sender) {
  if (Sender == FRepositoryItem && !IsLoading() && !IsDestroying()) HandlePropertiesChanged(GetEffectiveProperties());
}

void TcxCustomEdit::Notification(TComponent* AComponent, TOperation Operation) {
  TcxContainer::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FRepositoryItem) {
    FRepositoryItem->RemoveListener(this);
    FRepositoryItem = nullptr;
    if (!IsDestroying()) {
      FProperties->OnPropertiesChanged = TcxEditPropertiesChangedEvent(this, &TcxCustomEdit::HandlePropertiesChanged);
      FProperties->AssignDefaultValuesProvider(FDataBinding->GetDefaultValuesProvider());
      HandlePropertiesChanged(FProperties.get());
    }
  }
  if (FInnerEditObject && AComponent == FInnerEditObject) {
    FInnerEditObject = nullptr;
    FInnerEdit = nullptr;
  }
}

// ---- Classes of the container ------------------------------------------------------------------------------------

TcxContainerStyleClass TcxCustomEdit::GetStyleClass() {
  return FProperties ? GetEffectiveProperties()->GetStyleClass() : &cxMakeContainerStyle<TcxEditStyle>;
}

TClass TcxCustomEdit::GetViewInfoClass() {
  return FProperties ? GetEffectiveProperties()->GetViewInfoClass() : TcxCustomEditViewInfo::StaticClass();
}

TcxContainerStyleValues TcxCustomEdit::GetUnstoredStyleValues() {
  // The popup border belongs to drop-down editors; the button values to editors with buttons.
  TcxContainerStyleValues V;
  V.Include(svPopupBorderStyle);
  if (!FProperties || GetEffectiveProperties()->Buttons()->Count() == 0) {
    V.Include(svButtonStyle);
    V.Include(svButtonTransparency);
    V.Include(svGradientButtons);
  }
  return V;
}

bool TcxCustomEdit::IsNativeStyle() {
  if (!FProperties) return TcxContainer::IsNativeStyle();
  return GetEffectiveProperties()->GetViewDataClass()->IsNativeStyle(Style()->LookAndFeel());
}

bool TcxCustomEdit::RefreshOnWindowPosChanged() {
  const TcxEditBackgroundKind K = ViewInfo()->GetBackgroundKind();
  return K == ebkParentImage || K == ebkThemeParent;
}

TRect TcxCustomEdit::GetBorderExtent() {
  const TcxCustomEditViewInfo* V = ViewInfo();
  return TRect{V->ClientRect.left - V->Bounds.left, V->ClientRect.top - V->Bounds.top,
               V->Bounds.right - V->ClientRect.right, V->Bounds.bottom - V->ClientRect.bottom};
}

TRect TcxCustomEdit::GetWindowRegionRect() {
  // The frame's outer rectangle: a transparent border lies outside it.
  const TcxCustomEditViewInfo* V = ViewInfo();
  if (IsInplace()) return V->Bounds;
  const int W = bx_ui_editors::EditBorderWidth(V->EditBorderStyle);
  return InflateRectBy(V->BorderRect, W, W);
}

// ---- Inner edit ----------------------------------------------------------------------------------------------------

IcxCustomInnerEdit* TcxCustomEdit::CreateInnerEditInterface() {
  const TClass C = GetInnerEditClass();
  if (!C) return nullptr;
  TObject* Object = C->CreateInstance(this);
  FInnerEditObject = Object;
  if (auto* Helper = dynamic_cast<IcxInnerEditHelper*>(Object)) return Helper->GetHelper();
  return dynamic_cast<IcxCustomInnerEdit*>(Object);
}

void TcxCustomEdit::HookInnerEdit() {
  FInnerEdit->SetOnChange(TNotifyEvent(this, &TcxCustomEdit::ContentChanged));
  TWinControl* Control = FInnerEdit->GetControl();
  Control->SetParentShowHint(false);
  FInnerEdit->SetParent(this);
}

bool TcxCustomEdit::IsInnerEditAbsent() { return IsDestroying() || (GetInnerEditClass() && !FInnerEdit); }

void TcxCustomEdit::PositionInnerControl() { TcxContainer::AlignInnerControl(); }

void TcxCustomEdit::SetInnerControlFocus() {
  if (FInnerEdit) {
    TWinControl* Control = FInnerEdit->GetControl();
    if (Control->CanFocus()) Control->SetFocus();
    return;
  }
  TcxContainer::SetInnerControlFocus();
}

void TcxCustomEdit::SubclassInnerWindow() {
  if (!FInnerEdit) return;
  TWinControl* Control = FInnerEdit->GetControl();
  FInnerWindowProc = Control->WindowProc;
  Control->WindowProc = TWndMethod(this, &TcxCustomEdit::InnerEditWindowProc);
}

void TcxCustomEdit::RestoreInnerWindow() {
  if (!FInnerEdit || !FInnerWindowProc) return;
  FInnerEdit->GetControl()->WindowProc = FInnerWindowProc;
  FInnerWindowProc = TWndMethod();
}

void TcxCustomEdit::InnerEditWindowProc(TMessage& Message) { InnerWindowProc(Message); }

void TcxCustomEdit::InnerWindowProc(TMessage& Message) {
  if (FInnerWindowProc)
    FInnerWindowProc(Message);
  else if (FInnerEdit)
    FInnerEdit->GetControl()->WndProc(Message);
}

// ---- Layout and refresh -------------------------------------------------------------------------------------------

std::unique_ptr<TcxCustomEditViewData> TcxCustomEdit::MakeViewData() {
  std::unique_ptr<TcxCustomEditViewData> ViewData =
      GetEffectiveProperties()->CreateViewData(GetCurrentStateStyle(), IsInplace());
  if (IsInplace()) ViewData->InnerEditOffsets = FInnerEditOffsets;
  ViewData->Edit = IsInnerEditAbsent() ? nullptr : this;
  ViewData->WindowHandle = HandleAllocated() ? Handle() : nullptr;
  InitViewData(ViewData.get());
  return ViewData;
}

void TcxCustomEdit::InitViewData(TcxCustomEditViewData* AViewData) {
  AViewData->Enabled = Enabled();
  AViewData->Focused = Focused();
  AViewData->HScrollBarVisible = HScrollBar() && HScrollBar()->Visible();
  AViewData->InnerControl = InnerControl();
  AViewData->Selected = IsDesigning();
  AViewData->VScrollBarVisible = VScrollBar() && VScrollBar()->Visible();
}

void TcxCustomEdit::CalculateViewInfoAt(const TPoint& P, int AButton, TShiftState AShift, bool AIsMouseEvent) {
  std::unique_ptr<TcxCustomEditViewData> ViewData = MakeViewData();
  ViewData->CalculateViewInfo(GetContainerScreenCanvas(), TRect{0, 0, Width(), Height()}, AIsMouseEvent, ViewInfo(),
                              AShift, AButton, P);
}

void TcxCustomEdit::RefreshContainer(const TPoint& P, int AButton, TShiftState AShift, bool AIsMouseEvent) {
  RefreshViewInfo(P, AButton, AShift, AIsMouseEvent);
}

void TcxCustomEdit::RefreshViewInfo(const TPoint& P, int AButton, TShiftState AShift, bool AIsMouseEvent) {
  if (!HandleAllocated() || ControlState().Contains(csDestroyingHandle) || IsDestroying() || FCreating) return;
  if (::GetCapture() != Handle()) FCapturedButtonIndex = -1;
  std::unique_ptr<TcxCustomEditViewInfo> Previous;
  if (AIsMouseEvent) {
    Previous.reset(static_cast<TcxCustomEditViewInfo*>(GetEffectiveProperties()->GetViewInfoClass()->CreateInstance(nullptr)));
    Previous->AssignFrom(ViewInfo());
  }
  CalculateViewInfoAt(P, AButton, AShift, AIsMouseEvent);
  const bool Changed = ViewInfo()->InvalidateChangedParts(this, TRect{}, Previous.get());
  if (Previous && !Changed) return;
  TcxObjectLinkScope Link(this);
  const int OldWidth = Width(), OldHeight = Height();
  AlignInnerControl();
  if (!Link.Alive()) return;
  if (Width() != OldWidth || Height() != OldHeight) {
    // Auto size changed the size while this refresh held back the one its resize asks for:
    // the layout is made again for the new size.
    CalculateViewInfoAt(P, AButton, AShift, AIsMouseEvent);
    Invalidate();
    PositionInnerControl();
    if (!Link.Alive()) return;
  }
  AdjustInnerControl();
  if (HandleAllocated())
    UpdateContainerWindowRegion(Handle(), GetWindowRegionRect(),
                                ViewInfo()->NativeStyle && ViewInfo()->EditBorderStyle != ebsNone, ViewInfo()->Shadow,
                                cxEmptyRect);
  if (ViewInfo()->ContainerState.Contains(csHotTrack) && HandleAllocated())
    StartMouseTracking(this, GetVisibleBounds(), this);
  if (Previous) HandleButtonStateChanges(Previous.get());
}

void TcxCustomEdit::RefreshAtMousePos() { RefreshStateAtCursor(false); }

void TcxCustomEdit::HandleButtonStateChanges(TcxCustomEditViewInfo* AOldViewInfo) {
  TcxCustomEditViewInfo* V = ViewInfo();
  if (V->PressedButtonIndex == AOldViewInfo->PressedButtonIndex && V->HotButtonIndex == AOldViewInfo->HotButtonIndex)
    return;
  const int OldPressed = AOldViewInfo->PressedButtonIndex, NowPressed = V->PressedButtonIndex;
  const bool ReleasedOver = OldPressed >= 0 && OldPressed == V->HotButtonIndex;
  TcxObjectLinkScope Link(this);
  if (OldPressed >= 0) {
    HandleButtonUp(OldPressed);
    if (!Link.Alive()) return;
    if (ReleasedOver) {
      DoButtonClick(OldPressed);
      if (!Link.Alive()) return;
    }
  }
  if (NowPressed >= 0 && OldPressed < 0) HandleButtonClick(NowPressed);
}

void TcxCustomEdit::AlignInnerControl() {
  TcxObjectLinkScope Link(this);
  ApplyAutoSize();
  if (Link.Alive()) PositionInnerControl();
}

void TcxCustomEdit::AdjustInnerControl() {
  TWinControl* Inner = InnerControl();
  if (!Inner) return;
  if (Inner->Color() != ViewInfo()->BackgroundColor) Inner->SetColor(ViewInfo()->BackgroundColor);
  const TFont* F = GetCurrentStateStyle()->GetEffectiveFont();
  const TFont* Own = Inner->Font();
  if (Own->Name() != F->Name() || Own->Height() != F->Height() || !(Own->Style() == F->Style()) ||
      Own->Color() != F->Color() || Own->Charset() != F->Charset() || Own->Pitch() != F->Pitch() ||
      Own->Orientation() != F->Orientation())
    Inner->Font()->Assign(GetCurrentStateStyle()->GetEffectiveFont());
}

// ---- Buttons and the mouse -----------------------------------------------------------------------------------------

void TcxCustomEdit::DoButtonClick(int AButtonVisibleIndex) {
  TcxCustomEditViewInfo* V = ViewInfo();
  const int Index =
      AButtonVisibleIndex >= 0 && AButtonVisibleIndex < V->ButtonCount() ? V->Button(AButtonVisibleIndex)->Index : -1;
  if (Index < 0) return;
  TcxObjectLinkScope Link(this);
  FProperties->OnButtonClick(this, Index);
  if (Link.Alive() && FRepositoryItem) GetEffectiveProperties()->OnButtonClick(this, Index);
}

void TcxCustomEdit::ClickDefaultButton() {
  const int Default = GetEffectiveProperties()->Buttons()->DefaultButtonIndex();
  if (Default < 0) return;
  TcxCustomEditViewInfo* V = ViewInfo();
  for (int I = 0; I < V->ButtonCount(); ++I)
    if (V->Button(I)->Index == Default) {
      DoButtonClick(I);
      return;
    }
  // A hidden default button still answers the click key.
  TcxObjectLinkScope Link(this);
  FProperties->OnButtonClick(this, Default);
  if (Link.Alive() && FRepositoryItem) GetEffectiveProperties()->OnButtonClick(this, Default);
}

bool TcxCustomEdit::IsButtonClickKey(uint16_t Key, TShiftState Shift) {
  TcxCustomEditProperties* P = GetEffectiveProperties();
  return P->ClickKey() != 0 && ShortCut(Key, Shift) == P->ClickKey() && P->Buttons()->DefaultButtonIndex() >= 0;
}

void TcxCustomEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  const bool SecondClick = Button == mbLeft && FDblClickTimer && FDblClickTimer->Enabled();
  if (SecondClick) FDblClickTimer->SetEnabled(false);
  TcxContainer::MouseDown(Button, Shift, X, Y);
  if (!Link.Alive()) return;
  if (Button == mbLeft) {
    TcxCustomEditViewInfo* V = ViewInfo();
    for (int I = 0; I < V->ButtonCount(); ++I)
      if (RectContainsPoint(V->Button(I)->VisibleBounds, TPoint{X, Y}) && V->Button(I)->Data.State == ebsPressed)
        FCapturedButtonIndex = I;
  }
  // A second press soon after an in-place activation by the mouse is a double click.
  if (SecondClick && !ViewInfo()->IsButtonAtPoint(TPoint{X, Y})) TcxContainer::DblClick();
}

void TcxCustomEdit::DblClick() {
  // Over a button the press that follows presses it again (and its release clicks it).
  const TPoint P = HandleAllocated() ? ScreenToClient(GetMouseCursorPos()) : TPoint{-1, -1};
  if (ViewInfo()->IsButtonAtPoint(P)) return;
  TcxContainer::DblClick();
}

void TcxCustomEdit::Click() {
  if (IsDestroying() || FClickLockCount > 0 || (IsLoading() && !AllowsClickWhileLoading())) return;
  TcxContainer::Click();
}

void TcxCustomEdit::DoubleClickTimerFired(TObject*) { FDblClickTimer->SetEnabled(false); }

bool TcxCustomEdit::OwnsWindow(HWND AWnd) { return IsWindowOfControl(this, AWnd, true); }

bool TcxCustomEdit::IsActiveControl() {
  if (Focused()) return true;
  TCustomForm* Form = GetParentForm();
  if (!Form) return false;
  TWinControl* Active = Form->ActiveControl();
  return Active == this || (InnerControl() && Active == InnerControl());
}

void TcxCustomEdit::GetTabOrderList(std::vector<TWinControl*>& List) {
  TcxContainer::GetTabOrderList(List);
  if (IsInplace() && Visible() && Parent())
    List.erase(std::remove(List.begin(), List.end(), Parent()), List.end());
}

void TcxCustomEdit::DoDialogChar(TMessage& Message) {
  TcxCustomEditViewInfo* V = ViewInfo();
  TcxEditButtons* Buttons = GetEffectiveProperties()->Buttons();
  const char32_t C = char32_t(Message.WParam);
  const uint16_t Key = C < 128 ? uint16_t(std::toupper(int(C))) : uint16_t(C);
  for (int I = 0; I < V->ButtonCount(); ++I) {
    const TcxEditButtonViewInfo* B = V->Button(I);
    if (B->Data.State == ebsDisabled) continue;
    if (IsAccel(Key, Buttons->Items(B->Index)->Caption())) {
      Message.Result = 1;
      DoButtonClick(I);
      return;
    }
  }
  TcxContainer::Dispatch(Message);
}

void TcxCustomEdit::Dispatch(TMessage& Message) {
  TcxObjectLinkScope Link(this);
  switch (Message.Msg) {
    case CM_DIALOGCHAR: DoDialogChar(Message); return;
    case WM_NCCALCSIZE:
      if (FSuppressNcCalcSize) {
        Message.Result = 0;
        return;
      }
      break;
    case WM_COPY: CopyToClipboard(); return;
    case WM_CUT: {
      const bool Saved = FUserAction;
      FUserAction = true;
      try {
        if (IsEffectivelyReadOnly() || !FDataBinding->IsDataAvailable())
          CopyToClipboard();
        else
          CutToClipboard();
      } catch (...) {
        if (Link.Alive()) FUserAction = Saved;
        throw;
      }
      if (Link.Alive()) FUserAction = Saved;
      return;
    }
    case WM_PASTE:
      if (!IsEffectivelyReadOnly() && FDataBinding->IsDataAvailable()) {
        const bool Saved = FUserAction;
        FUserAction = true;
        try {
          PasteFromClipboard();
        } catch (...) {
          if (Link.Alive()) FUserAction = Saved;
          throw;
        }
        if (Link.Alive()) FUserAction = Saved;
      }
      return;
    default: break;
  }
  TcxContainer::Dispatch(Message);
}

// ---- Painting -------------------------------------------------------------------------------------------------------

void TcxCustomEdit::Paint() {
  if (IsPaintingDataCopy()) {
    PaintDataCopy();
    return;
  }
  TcxContainer::Paint();
}

void TcxCustomEdit::PaintDataCopy() {
  std::unique_ptr<TcxCustomEditViewInfo> View(
      static_cast<TcxCustomEditViewInfo*>(GetEffectiveProperties()->GetViewInfoClass()->CreateInstance(nullptr)));
  std::unique_ptr<TcxCustomEditViewData> ViewData = MakeViewData();
  ViewData->EditValueToDrawValue(*Canvas(), FDataBinding->GetStoredValue(), View.get());
  ViewData->CalculateViewInfo(*Canvas(), TRect{0, 0, Width(), Height()}, false, View.get(), {}, 0, TPoint{-1, -1});
  View->PaintOn(*Canvas());
  Canvas()->ExcludeClipRect(View->ClientRect);
}

bool TcxCustomEdit::IsPaintingDataCopy() {
  return FDataBinding && FDataBinding->IsPaintingDataCopy();
}

// ---- Size -----------------------------------------------------------------------------------------------------------

TcxEditSizeProperties TcxCustomEdit::GetEditSizeProperties() {
  TcxEditSizeProperties P;
  // The width limits the measure, unless auto size decides the width: then it could only
  // ever shrink.
  P.Width = IsAutoWidth() ? -1 : Width();
  return P;
}

bool TcxCustomEdit::IsAutoWidth() { return GetEffectiveProperties()->ButtonsViewStyle() == bvsButtonsAutoWidth; }

void TcxCustomEdit::CalculateAutoSize(int& AWidth, int& AHeight) {
  if (!CanAutoSizeEdit()) return;
  std::unique_ptr<TcxCustomEditViewData> ViewData = MakeViewData();
  TSize Size{0, 0};
  TcxEditSizeProperties SizeProperties = GetEditSizeProperties();
  ViewData->MeasureEditSize(GetContainerScreenCanvas(), GetEditValue(), Size, SizeProperties);
  const TAlign A = Align();
  if (IsAutoWidth() && A != alTop && A != alBottom && A != alClient && A != alCustom) AWidth = Size.cx;
  if (A == alNone || A == alTop || A == alBottom) AHeight = Size.cy;
}

bool TcxCustomEdit::CanResize(int& NewWidth, int& NewHeight) {
  const bool Result = TcxContainer::CanResize(NewWidth, NewHeight);
  if (Result && !IsLoading()) CalculateAutoSize(NewWidth, NewHeight);
  return Result;
}

void TcxCustomEdit::ApplyAutoSize() {
  if (!HandleAllocated() || IsDestroying() || !CanAutoSizeEdit()) return;
  int W = Width(), H = Height();
  CalculateAutoSize(W, H);
  if (W != Width() || H != Height()) SetBounds(Left(), Top(), W, H);
}

void TcxCustomEdit::SetAutoSize(bool Value) {
  if (IsInplace() || FAutoSize == Value) return;
  FAutoSize = Value;
  if (!Value || IsLoading()) return;
  EnsureHandle();
  TcxObjectLinkScope Link(this);
  AlignInnerControl();
  if (Link.Alive()) RefreshAtMousePos();
}

void TcxCustomEdit::CMVisibleChanged(TMessage& Message) {
  TcxObjectLinkScope Link(this);
  TcxContainer::CMVisibleChanged(Message);
  if (Link.Alive() && Visible()) AlignInnerControl();
}

void TcxCustomEdit::EnsureHandle() {
  if (FHandleGuard || HandleAllocated() || !HasParentWithHandle(this)) return;
  FHandleGuard = true;
  try {
    HandleNeeded();
  } catch (...) {
    FHandleGuard = false;
    throw;
  }
  FHandleGuard = false;
}

int TcxCustomEdit::GetHeight() {
  EnsureHandle();
  return Height();
}

void TcxCustomEdit::DefineProperties(TFiler* Filer) {
  TcxContainer::DefineProperties(Filer);
  auto* Ancestor = dynamic_cast<TcxCustomEdit*>(Filer->Ancestor());
  const bool StoreHeight = !CanAutoSizeEdit() && (!Ancestor || Ancestor->Height() != Height());
  const bool StoreWidth = !(CanAutoSizeEdit() && IsAutoWidth()) && (!Ancestor || Ancestor->Width() != Width());
  Filer->DefineProperty(
      "Height", [this](TReader* R) { SetHeight(R->ReadInteger()); }, [this](TWriter* W) { W->WriteInteger(GetHeight()); },
      StoreHeight);
  Filer->DefineProperty(
      "Width", [this](TReader* R) { SetWidth(R->ReadInteger()); }, [this](TWriter* W) { W->WriteInteger(Width()); },
      StoreWidth);
}

void TcxCustomEdit::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  TComponent* Inner = dynamic_cast<TComponent*>(FInnerEditObject);
  TcxContainer::GetChildren(
      [&](TComponent* Child) {
        if (Child != Inner) Proc(Child);
      },
      Root);
}

// ---- Loading, naming, parenting ------------------------------------------------------------------------------------

void TcxCustomEdit::ReadState(TReader* Reader) {
  FProperties->OnPropertiesChanged = TcxEditPropertiesChangedEvent();
  TcxContainer::ReadState(Reader);
}

void TcxCustomEdit::Loaded() {
  TcxContainer::Loaded();
  TcxObjectLinkScope Link(this);
  LockChangeEvents(true);
  LockClickEvent(true);
  try {
    FDataBinding->UpdateBinding();
    RefreshAtMousePos();
    if (!FRepositoryItem)
      FProperties->OnPropertiesChanged = TcxEditPropertiesChangedEvent(this, &TcxCustomEdit::HandlePropertiesChanged);
    HandlePropertiesChanged(GetEffectiveProperties());
    ViewInfo()->Shadow = false;
    ApplyStyleChanges(Style());
  } catch (...) {
    if (Link.Alive()) {
      LockClickEvent(false);
      LockChangeEvents(false, false);
    }
    throw;
  }
  if (!Link.Alive()) return;
  LockClickEvent(false);
  LockChangeEvents(false, false);
}

void TcxCustomEdit::SetName(const String& NewName) {
  TcxContainer::SetName(NewName);
  FDataBinding->UpdateBinding();
}

void TcxCustomEdit::SetParent(TWinControl* AParent) {
  TcxContainer::SetParent(AParent);
  if (!AParent || !FBindingReloadPending) return;
  FBindingReloadPending = false;
  FDataBinding->UpdateBinding();
  HandlePropertiesChanged(FProperties.get());
  FDataBinding->UpdateDisplayValue();
}

void TcxCustomEdit::CreateHandle() {
  TcxContainer::CreateHandle();
  if (FInnerEdit && Focused()) SetInnerControlFocus();
}

void TcxCustomEdit::SetTransparent(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  if (HandleAllocated()) Invalidate();
  RefreshAtMousePos();
}
