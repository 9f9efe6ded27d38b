// The drop-down editor: its settings, the popup look and feel, and the popup cycle (start, open,
// show, close, end) with the keys, mouse and focus rules that drive it.

#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "platform/win/Keys.h"
#include "platform/win/Windows.h"
#include "ui/editorset/cxDropDownEdit.h"

namespace {

bool DropDownGlyphUsable(TcxEditButton* AButton) {
  if (!AButton->HasGlyph()) return false;
  TBitmap* G = AButton->Glyph();
  return !G->Empty() && G->Width() >= 1 && G->Height() >= 1;
}

TcxCustomEditPopupWindow* MakeEditPopupWindow(TcxCustomDropDownEdit* AEdit) {
  return new TcxCustomEditPopupWindow(AEdit);
}

}  // namespace

// ---- TcxCustomDropDownEditProperties --------------------------------------------------------------------

TcxCustomDropDownEditProperties::TcxCustomDropDownEditProperties(TPersistent* AOwner)
    : TcxCustomMaskEditProperties(AOwner) {
  Buttons()->Add()->SetKind(bkDown);
}

TcxCustomDropDownEditProperties::~TcxCustomDropDownEditProperties() = default;

TBitmap* TcxCustomDropDownEditProperties::ButtonGlyph() {
  if (FGlyphButtonIndex < 0 || FGlyphButtonIndex >= Buttons()->Count()) return nullptr;
  return Buttons()->Items(FGlyphButtonIndex)->Glyph();
}

bool TcxCustomDropDownEditProperties::IsButtonGlyphStored() {
  if (FGlyphButtonIndex < 0 || FGlyphButtonIndex >= Buttons()->Count()) return false;
  return DropDownGlyphUsable(Buttons()->Items(FGlyphButtonIndex));
}

void TcxCustomDropDownEditProperties::SetButtonGlyph(TBitmap* Value) {
  if (FGlyphButtonIndex < 0 || FGlyphButtonIndex >= Buttons()->Count()) return;
  Buttons()->Items(FGlyphButtonIndex)->SetGlyph(Value);
  ApplyGlyphRule();
}

void TcxCustomDropDownEditProperties::ApplyGlyphRule() {
  if (FGlyphButtonIndex < 0 || FGlyphButtonIndex >= Buttons()->Count()) return;
  TcxEditButton* B = Buttons()->Items(FGlyphButtonIndex);
  const bool Usable = DropDownGlyphUsable(B);
  if (Usable && B->Kind() != bkGlyph)
    B->SetKind(bkGlyph);
  else if (!Usable && B->Kind() == bkGlyph)
    B->SetKind(bkDown);
}

void TcxCustomDropDownEditProperties::SetGlyphButtonIndex(int Value) {
  if (Value == FGlyphButtonIndex || Value < 0 || Value >= Buttons()->Count()) return;
  BeginUpdate();
  try {
    TcxEditButton* New = Buttons()->Items(Value);
    if (FGlyphButtonIndex >= 0 && FGlyphButtonIndex < Buttons()->Count()) {
      TcxEditButton* Old = Buttons()->Items(FGlyphButtonIndex);
      if (Old->HasGlyph()) New->SetGlyph(Old->Glyph());
      Old->SetGlyph(nullptr);
    }
    New->SetKind(bkGlyph);
    FGlyphButtonIndex = Value;
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxCustomDropDownEditProperties::Changed() {
  if (!FApplyingGlyphRule) {
    FApplyingGlyphRule = true;
    try {
      ApplyGlyphRule();
    } catch (...) {
      FApplyingGlyphRule = false;
      throw;
    }
    FApplyingGlyphRule = false;
  }
  TcxCustomMaskEditProperties::Changed();
}

TAlignment TcxCustomDropDownEditProperties::PopupAlignment() const {
  switch (FPopupHorzAlignment) {
    case ppAfter: return taRightJustify;
    case ppCenter: return taCenter;
    default: return taLeftJustify;
  }
}

void TcxCustomDropDownEditProperties::SetPopupAlignment(TAlignment Value) {
  TcxPopupPlacement P = ppBefore;
  if (Value == taRightJustify) P = ppAfter;
  else if (Value == taCenter) P = ppCenter;
  if (P == FPopupHorzAlignment) return;
  FPopupHorzAlignment = P;
  Changed();
}

void TcxCustomDropDownEditProperties::SetPopupClientEdge(bool Value) {
  if (Value == FPopupClientEdge) return;
  FPopupClientEdge = Value;
  Changed();
}

void TcxCustomDropDownEditProperties::SetPopupSizeable(bool Value) {
  if (Value == FPopupSizeable) return;
  FPopupSizeable = Value;
  Changed();
}

void TcxCustomDropDownEditProperties::SetPopupSysPanelStyle(bool Value) {
  if (Value == FPopupSysPanelStyle) return;
  FPopupSysPanelStyle = Value;
  Changed();
}

// The height has no "0 = automatic" exception below the minimum; the width has.
void TcxCustomDropDownEditProperties::SetPopupHeight(int Value) { FPopupHeight = std::max(Value, FPopupMinHeight); }

void TcxCustomDropDownEditProperties::SetPopupWidth(int Value) {
  if (Value < 0) Value = 0;
  if (Value > 0) Value = std::max(Value, FPopupMinWidth);
  FPopupWidth = Value;
}

void TcxCustomDropDownEditProperties::SetPopupMinHeight(int Value) {
  FPopupMinHeight = std::max(0, Value);
  SetPopupHeight(FPopupHeight);
}

void TcxCustomDropDownEditProperties::SetPopupMinWidth(int Value) {
  FPopupMinWidth = std::max(0, Value);
  SetPopupWidth(FPopupWidth);
}

TcxCustomDropDownEditProperties::TPopupWindowFactory TcxCustomDropDownEditProperties::GetPopupWindowClass() {
  return &MakeEditPopupWindow;
}

TClass TcxCustomDropDownEditProperties::GetContainerClass() { return TcxCustomDropDownEdit::StaticClass(); }

TcxCustomEditViewDataClass TcxCustomDropDownEditProperties::GetViewDataClass() {
  return cxEditViewDataClass<TcxCustomDropDownEditViewData>();
}

void TcxCustomDropDownEditProperties::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxCustomDropDownEditProperties*>(Source);
  if (!S) {
    TcxCustomMaskEditProperties::Assign(Source);
    return;
  }
  BeginUpdate();
  try {
    TcxCustomMaskEditProperties::Assign(Source);
    // The glyph index first, so that the glyph lands on its button.
    if (S->FGlyphButtonIndex != FGlyphButtonIndex && S->FGlyphButtonIndex < Buttons()->Count())
      FGlyphButtonIndex = S->FGlyphButtonIndex;
    SetButtonGlyph(S->ButtonGlyph());
    FImmediateDropDown = S->FImmediateDropDown;
    FImmediatePopup = S->FImmediatePopup;
    FPopupAutoSize = S->FPopupAutoSize;
    SetPopupClientEdge(S->FPopupClientEdge);
    FPopupDirection = S->FPopupDirection;
    FPopupMinHeight = S->FPopupMinHeight;
    FPopupMinWidth = S->FPopupMinWidth;
    FPopupHeight = S->FPopupHeight;
    FPopupHorzAlignment = S->FPopupHorzAlignment;
    SetPopupSizeable(S->FPopupSizeable);
    SetPopupSysPanelStyle(S->FPopupSysPanelStyle);
    FPopupVertAlignment = S->FPopupVertAlignment;
    FPopupWidth = S->FPopupWidth;
    FPostPopupValueOnTab = S->FPostPopupValueOnTab;
    OnClosePopup = S->OnClosePopup;
    OnCloseQuery = S->OnCloseQuery;
    OnCloseUp = S->OnCloseUp;
    OnInitPopup = S->OnInitPopup;
    OnPopup = S->OnPopup;
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

namespace {

// The left button is down, or its press is already on its way to the windows.
bool PressOfLeftButtonDown() { return GetKeyState(VK_LBUTTON) < 0 || GetAsyncKeyState(VK_LBUTTON) < 0; }

}  // namespace

// ---- View data -----------------------------------------------------------------------------------------

bool TcxCustomDropDownEditViewData::CanPressButton(TcxCustomEditViewInfo* AViewInfo, int AButtonVisibleIndex) {
  // A click on the drop-down button of an open popup only closes it.
  if (IsHotAndPopup && AButtonVisibleIndex >= 0 && AButtonVisibleIndex < AViewInfo->ButtonCount()) {
    auto* P = static_cast<TcxCustomDropDownEditProperties*>(Properties);
    if (AViewInfo->Button(AButtonVisibleIndex)->Index == P->GetDropDownButtonIndex()) return false;
  }
  return TcxCustomTextEditViewData::CanPressButton(AViewInfo, AButtonVisibleIndex);
}

void TcxCustomDropDownEditViewData::CalculateViewInfo(TcxCanvas& ACanvas, const TRect& ABounds, bool AIsMouseEvent,
                                                      TcxCustomEditViewInfo* AViewInfo, TShiftState AShift,
                                                      int AButton, const TPoint& P) {
  TcxCustomTextEditViewData::CalculateViewInfo(ACanvas, ABounds, AIsMouseEvent, AViewInfo, AShift, AButton, P);
  if (IsInplace) return;
  auto* V = dynamic_cast<TcxCustomTextEditViewInfo*>(AViewInfo);
  if (!V) return;
  // A standalone fixed list shows its whole text selected while focused, unless a search shows.
  const bool Match = Edit && dynamic_cast<TcxCustomTextEdit*>(Edit) &&
                     static_cast<TcxCustomTextEdit*>(Edit)->IsSearchMatch();
  V->DrawSelectionBar = Focused && TextProperties()->GetEditingStyle() == esFixedList && !Match;
}

// ---- TcxEditPopupControlLookAndFeel ------------------------------------------------------------------

TcxEditPopupControlLookAndFeel::TcxEditPopupControlLookAndFeel(TcxCustomDropDownEdit* AEdit)
    : TcxLookAndFeel(nullptr), FEdit(AEdit) {
  SetMasterLookAndFeel(nullptr);
  Refresh();
}

TcxLookAndFeelKind TcxEditPopupControlLookAndFeel::GetEffectiveKind() const {
  if (!FEdit) return lfStandard;
  if (FEdit->IsInplace()) return FEdit->GetCurrentStateStyle()->LookAndFeel()->GetKind();
  if (FEdit->ActiveProperties()->Buttons()->Count() == 0) return lfStandard;
  switch (FEdit->Style()->ButtonStyle()) {
    case btsFlat:
    case btsSimple:
    case btsHotFlat: return lfFlat;
    case btsUltraFlat: return lfUltraFlat;
    case btsOffice11: return lfOffice11;
    default: return lfStandard;
  }
}

bool TcxEditPopupControlLookAndFeel::GetEffectiveNativeStyle() const {
  return FEdit && const_cast<TcxCustomDropDownEdit*>(FEdit)->IsNativeStyle();
}

void TcxEditPopupControlLookAndFeel::Refresh() {
  TcxLookAndFeelValues Values;
  if (GetEffectiveKind() != GetKind()) Values += lfvKind;
  if (GetEffectiveNativeStyle() != GetNativeStyle()) Values += lfvNativeStyle;
  Changed(Values);
}

// ---- Inner edit ----------------------------------------------------------------------------------------

void TcxCustomDropDownInnerEdit::Dispatch(TMessage& Message) {
  // No hint while the popup is open.
  if (Message.Msg == CM_HINTSHOW)
    if (auto* Edit = dynamic_cast<TcxCustomDropDownEdit*>(Container()); Edit && Edit->HasOpenPopup()) {
      Message.Result = 1;
      return;
    }
  TcxCustomInnerTextEdit::Dispatch(Message);
}

// ---- The editor: life -----------------------------------------------------------------------------------

TcxCustomDropDownEdit::TcxCustomDropDownEdit(TComponent* AOwner) : TcxCustomMaskEdit(AOwner) {
  UpdateEditorClasses();
  InitializeDropDown();
}

TcxCustomDropDownEdit::TcxCustomDropDownEdit(TComponent* AOwner, bool AIsInplace)
    : TcxCustomMaskEdit(AOwner, AIsInplace) {
  UpdateEditorClasses();
  InitializeDropDown();
}

void TcxCustomDropDownEdit::InitializeDropDown() {
  if (!IsDesigning()) CreatePopupWindow();
  FPopupLookAndFeel = std::make_unique<TcxEditPopupControlLookAndFeel>(this);
  FPopupLookAndFeel->OnChanged =
      Event<void(TcxLookAndFeel*, TcxLookAndFeelValues)>(this, &TcxCustomDropDownEdit::PopupLookAndFeelChanged);
}

void TcxCustomDropDownEdit::FreePopupWindow() {
  if (!FPopupWindow) return;
  TcxCustomEditPopupWindow* W = FPopupWindow;
  FPopupWindow = nullptr;
  W->OnBeforeClose = W->OnAfterClose = W->OnBeforeShow = W->OnAfterShow = TNotifyEvent();
  W->OnCloseQuery = TCloseQueryEvent();
  if (W->IsOpen()) W->CloseUp();
  // The list belongs to the lookup data, not to the window that shows it.
  if (LookupData())
    if (TWinControl* List = LookupData()->List(); List && List->Parent() == W) List->SetParent(nullptr);
  delete W;
}

void TcxCustomDropDownEdit::RecreatePopupWindow() {
  if (!FPopupWindow) return;
  FreePopupWindow();
  CreatePopupWindow();
}

TcxCustomDropDownEdit::~TcxCustomDropDownEdit() {
  RemovePendingOpen();
  FreePopupWindow();
  if (FPopupLookAndFeel) FPopupLookAndFeel->OnChanged = Event<void(TcxLookAndFeel*, TcxLookAndFeelValues)>();
  FPopupLookAndFeel.reset();
}

void TcxCustomDropDownEdit::InitializeEditor() { TcxCustomMaskEdit::InitializeEditor(); }

void TcxCustomDropDownEdit::CreatePopupWindow() {
  if (FPopupWindow) return;
  FPopupWindow = ActiveProperties()->GetPopupWindowClass()(this);
  FPopupWindow->SetTakeFocus(ActiveProperties()->PopupTakesFocus());
  FPopupWindow->SetFollowOwnerTopmost(!IsInplace());
  FPopupWindow->SetBiDiMode(BiDiMode());
  FPopupWindow->OnCloseQuery = TCloseQueryEvent(this, &TcxCustomDropDownEdit::HandlePopupCloseQuery);
  FPopupWindow->OnAfterClose = TNotifyEvent(this, &TcxCustomDropDownEdit::HandlePopupClosed);
  FPopupWindow->OnBeforeClose = TNotifyEvent(this, &TcxCustomDropDownEdit::HandlePopupClosing);
  FPopupWindow->OnBeforeShow = TNotifyEvent(this, &TcxCustomDropDownEdit::HandlePopupShowing);
  FPopupWindow->OnAfterShow = TNotifyEvent(this, &TcxCustomDropDownEdit::HandlePopupShown);
}

TcxCustomEditDataClass TcxCustomDropDownEdit::GetEditDataClass() {
  return [](TcxCustomEdit* AEdit) -> TcxCustomEditData* { return new TcxCustomDropDownEditData(AEdit); };
}

void TcxCustomDropDownEdit::CreateHandle() {
  TcxCustomMaskEdit::CreateHandle();
  AttachPopupContent();
}

void TcxCustomDropDownEdit::DestroyWnd() {
  if (HasOpenPopup()) ClosePopup(crUnknown);
  FinalizePopup();
  if (FPopupWindow && FPopupWindow->HandleAllocated()) FPopupWindow->DropWindow();
  TcxCustomMaskEdit::DestroyWnd();
}

void TcxCustomDropDownEdit::DoStartDock(TDragObject*& DragObject) {
  TcxObjectLinkScope Link(this);
  if (HasOpenPopup()) ClosePopup(crUnknown);
  if (!Link.Alive()) return;  // the drag manager drops a start whose source went
  TcxCustomMaskEdit::DoStartDock(DragObject);
}

// ---- Popup cycle ----------------------------------------------------------------------------------------

bool TcxCustomDropDownEdit::HasOpenPopup() { return FPopupWindow && FPopupWindow->IsOpen(); }

bool TcxCustomDropDownEdit::IsOpenRequestQueued() {
  if (!FPopupWindow || !FPopupWindow->HandleAllocated()) return false;
  MSG Msg;
  return PeekMessage(&Msg, FPopupWindow->Handle(), CM_SHOWPOPUPWINDOW, CM_SHOWPOPUPWINDOW, PM_NOREMOVE) != 0;
}

void TcxCustomDropDownEdit::SetPopupOpen(bool AOpen) {
  if (!AOpen) {
    ClosePopup(crUnknown);
    return;
  }
  if (HasOpenPopup() || IsOpenRequestQueued()) return;
  OpenPopup();
}

void TcxCustomDropDownEdit::OpenPopup() {
  if (!FPopupWindow || !HandleAllocated() || !IsWindowVisible(Handle())) return;
  TcxObjectLinkScope Link(this);
  InitPopup();
  if (!Link.Alive()) return;
  if (!CanOpenPopup()) {
    FinalizePopup();
    return;
  }
  SetupPopupWindow();
  if (!Link.Alive() || !FPopupWindow) return;
  FPopupWindow->HandleNeeded();
  FPopupWindow->SetFocusedControl(GetPopupFocusControl());
  PostMessage(FPopupWindow->Handle(), CM_SHOWPOPUPWINDOW, 0, 0);
}

void TcxCustomDropDownEdit::InitPopup() {
  if (FPopupInitialized) return;
  FPopupInitialized = true;
  TcxObjectLinkScope Link(this);
  try {
    FireInitPopup();
  } catch (...) {
    if (Link.Alive()) FPopupInitialized = false;
    throw;
  }
  if (!Link.Alive()) return;
  if (ActiveProperties()->HasLookupData() && LookupData()) LookupData()->HandlePopupInit();
}

void TcxCustomDropDownEdit::FinalizePopup() {
  if (!FPopupInitialized) return;
  FPopupInitialized = false;
  TcxObjectLinkScope Link(this);
  if (ActiveProperties()->HasLookupData() && LookupData()) LookupData()->HandlePopupFinalize();
  if (Link.Alive()) FirePopupFinalized();
}

void TcxCustomDropDownEdit::AttachPopupContent() {
  if (IsDesigning() || !FPopupWindow) return;
  if (ActiveProperties()->PopupShowsLookupList() && LookupData()) LookupData()->PrepareList(FPopupWindow);
}

void TcxCustomDropDownEdit::ConfigurePopupWindow() {
  TcxCustomEditPopupWindow* W = FPopupWindow;
  TcxCustomDropDownEditProperties* P = ActiveProperties();
  W->SetAnchorParent(Parent());
  W->SetOpenDirection(P->PopupDirection());
  W->SetHorzPlacement(P->PopupHorzAlignment());
  W->SetVertPlacement(P->PopupVertAlignment());
  W->SetClientEdge(P->PopupClientEdge());
  W->SetMinHeight(P->PopupMinHeight());
  W->SetMinWidth(P->PopupMinWidth());
  W->SetPopupAutoSize(P->PopupAutoSize());
  W->SetSizeable(P->PopupSizeable());
  W->SetSysPanelStyle(P->PopupSysPanelStyle());
  TcxCustomDropDownEditData* Data = DropDownEditData();
  if (IsInplace() && P->PopupSizeable() && Data) {
    W->SetPopupWidth(Data->PopupWidth);
    W->SetPopupHeight(Data->PopupHeight);
  } else {
    W->SetPopupWidth(P->PopupWidth());
    W->SetPopupHeight(P->PopupHeight());
  }
  W->SetCloseButton(GetCurrentStateStyle()->GetPopupCloseButton());
  std::unique_ptr<TcxCustomEditViewData> Data2 = MakeViewData();
  TcxEditPopupBorderStyle Border = Data2->GetEffectivePopupBorderStyle();
  if (Border == epbsDefault) Border = epbsSingle;
  W->SetBorderStyle(Border);
  W->SetNativeStyle(ViewInfo()->NativeStyle);
  W->SetShadow(ViewInfo()->Shadow);
}

void TcxCustomDropDownEdit::SetupPopupWindow() {
  TcxCustomEditPopupWindow* W = FPopupWindow;
  if (!W) return;
  TcxObjectLinkScope Link(this);
  W->SetTakeFocus(ActiveProperties()->PopupTakesFocus());
  AttachPopupContent();
  if (!Link.Alive()) return;
  ConfigurePopupWindow();
  W->SetupOwnerBounds();
  W->CalculateSize();
  if (!Link.Alive()) return;
  TPoint P{W->Left(), W->Top()};
  W->CalculatePosition(P);
  W->SetBounds(P.x, P.y, W->Width(), W->Height());
  W->CalculateViewInfo();
  PositionPopupContent(W->ViewInfo()->ClientRect);
  if (!Link.Alive()) return;
  W->UpdateWindowRegion();
  if (IsWindowsXPOrLater())
    if (TCustomForm* Form = GetParentForm()) {
      W->SetAlphaBlend(Form->AlphaBlend());
      W->SetAlphaBlendValue(Form->AlphaBlendValue());
      W->SetTransparentColor(Form->TransparentColor());
      W->SetTransparentColorValue(Form->TransparentColorValue());
    }
}

void TcxCustomDropDownEdit::PositionPopupContent(const TRect& AClientRect) {
  if (ActiveProperties()->PopupShowsLookupList() && LookupData()) LookupData()->SetListBounds(AClientRect);
}

TWinControl* TcxCustomDropDownEdit::GetPopupFocusControl() {
  TcxCustomDropDownEditProperties* P = ActiveProperties();
  if (LookupData() && P->PopupShowsLookupList() && P->PopupTakesFocus())
    if (TWinControl* List = LookupData()->GetListControl()) return List;
  return InnerControl();
}

void TcxCustomDropDownEdit::FirePopupEvent() {
  FCloseUpReason = crUnknown;
  FirePopup();
}

void TcxCustomDropDownEdit::HandlePopupShown(TObject*) {
  TcxObjectLinkScope Link(this);
  RefreshAtMousePos();
  if (!Link.Alive() || !FPopupWindow) return;
  FPopupWindow->CalculateViewInfo();
  PositionPopupContent(FPopupWindow->ViewInfo()->ClientRect);
  if (!Link.Alive()) return;
  FirePopupEvent();
  if (!Link.Alive()) return;
  TcxCustomDropDownEditProperties* P = ActiveProperties();
  if (P->HasLookupData() && LookupData() && IsSearchMatch() && P->ImmediateDropDown() && P->PopupTakesFocus()) {
    const String Text = GetControlText();
    const size_t Caret = Utf8ByteOffset(Text, size_t(std::max(0, GetCaretCharIndex())));
    LookupData()->HandleTextChanged(Text.substr(0, std::min(Caret, Text.size())));
    if (!Link.Alive()) return;
  }
  FResizedWhileOpen = false;
}

void TcxCustomDropDownEdit::ClosePopup(TcxEditCloseUpReason AReason) {
  if (!HasOpenPopup()) return;
  TcxObjectLinkScope Link(this);
  LockChangeEvents(true);
  try {
    TcxCustomDropDownEditProperties* P = ActiveProperties();
    if ((AReason == crTab || AReason == crClose || AReason == crEnter) && P->HasLookupData() && LookupData()) {
      const Variant Noted = LookupData()->KeyAsVariant();
      LockClickEvent(true);
      try {
        LookupData()->CommitListSelection();
      } catch (...) {
        if (Link.Alive()) LockClickEvent(false);
        throw;
      }
      if (!Link.Alive()) return;
      LockClickEvent(false);
      if (LookupData() && !VarEqualsSameType(LookupData()->KeyAsVariant(), Noted)) {
        FireClick();
        if (!Link.Alive()) return;
      }
      if (!ActiveProperties()->PostsValueOnPopupClose() && ActiveProperties()->ImmediatePost() && NeedsPostEditValue()) {
        CommitEditValue(true);
        if (!Link.Alive()) return;
      }
    }
  } catch (...) {
    if (Link.Alive()) LockChangeEvents(false);
    throw;
  }
  if (!Link.Alive()) return;
  LockChangeEvents(false);
  if (!Link.Alive()) return;
  FCloseUpReason = AReason;
  if (FPopupWindow) FPopupWindow->CloseUp();
}

void TcxCustomDropDownEdit::HandlePopupCloseQuery(TObject*, bool& CanClose) {
  CanClose = FireCloseQuery();
}

void TcxCustomDropDownEdit::HandlePopupClosed(TObject*) {
  TcxObjectLinkScope Link(this);
  // A press on the editor that closed the popup must not open it again: the hot-while-open
  // state lasts until that press reaches the editor (the next refresh by the mouse), across the
  // refreshes that the activation and the focus moving back to the editor cause first. Closed
  // any other way (keys, code, the popup's own buttons) no such press follows.
  if (!cxPopupClosingByMouse()) FIsHotAndPopup = false;
  FClosing = true;
  struct TClosingGuard {
    TcxObjectLinkScope& Link;
    bool& Flag;
    ~TClosingGuard() {
      if (Link.Alive()) Flag = false;
    }
  } Guard{Link, FClosing};
  TcxCustomDropDownEditProperties* P = ActiveProperties();
  if (P->PopupSizeable() && FResizedWhileOpen && FPopupWindow) {
    if (IsInplace()) {
      if (TcxCustomDropDownEditData* Data = DropDownEditData()) {
        Data->SizedByUser = true;
        Data->PopupWidth = FPopupWindow->Width();
        Data->PopupHeight = FPopupWindow->Height();
      }
    } else {
      Properties()->SetPopupWidth(FPopupWindow->Width());
      Properties()->SetPopupHeight(FPopupWindow->Height());
    }
  }
  FResizedWhileOpen = false;
  FinalizePopup();
  if (!Link.Alive()) return;
  if (P->GetEditingStyle() == esFixedList) {
    RefreshAtMousePos();
    if (!Link.Alive()) return;
  }
  FireClosePopup(FCloseUpReason);
  if (!Link.Alive()) return;
  FireCloseUp();
  if (!Link.Alive()) return;
  P = ActiveProperties();
  if (P->PostsValueOnPopupClose() && P->ImmediatePost() && NeedsPostEditValue()) {
    LockChangeEvents(true);
    try {
      if (ValidateDisplayText(true) && Link.Alive()) CommitEditValue(false);
    } catch (...) {
      if (Link.Alive()) LockChangeEvents(false);
      throw;
    }
    if (!Link.Alive()) return;
    LockChangeEvents(false);
    if (!Link.Alive()) return;
  }
  RefreshAtMousePos();
  if (!Link.Alive()) return;
  // A popup that lost the activation to a press on this editor closes before that press arrives
  // here: held down over the editor, the left button is that press to come, and it only closes.
  if (PressOfLeftButtonDown() && HandleAllocated() &&
      RectContainsPoint(TRect{0, 0, Width(), Height()}, ScreenToClient(GetCursorScreenPos()))) {
    FIsHotAndPopup = true;
  }
}

void TcxCustomDropDownEdit::RemovePendingOpen() {
  if (!FPopupWindow || !FPopupWindow->HandleAllocated()) return;
  MSG Msg;
  if (PeekMessage(&Msg, FPopupWindow->Handle(), CM_SHOWPOPUPWINDOW, CM_SHOWPOPUPWINDOW, PM_REMOVE))
    HandlePopupClosed(FPopupWindow);
}

void TcxCustomDropDownEdit::PopupResizedByUser() {
  FPopupSizedByUser = true;
  FResizedWhileOpen = true;
}

void TcxCustomDropDownEdit::PopupWindowWithoutOwner() { FinalizePopup(); }

// ---- Events, own settings first -----------------------------------------------------------------------------

void TcxCustomDropDownEdit::FireCloseUp() {
  TcxObjectLinkScope Link(this);
  Properties()->OnCloseUp(this);
  if (Link.Alive() && RepositoryItem()) ActiveProperties()->OnCloseUp(this);
}

void TcxCustomDropDownEdit::FireInitPopup() {
  TcxObjectLinkScope Link(this);
  Properties()->OnInitPopup(this);
  if (Link.Alive() && RepositoryItem()) ActiveProperties()->OnInitPopup(this);
}

void TcxCustomDropDownEdit::FirePopup() {
  TcxObjectLinkScope Link(this);
  Properties()->OnPopup(this);
  if (Link.Alive() && RepositoryItem()) ActiveProperties()->OnPopup(this);
}

void TcxCustomDropDownEdit::FirePopupFinalized() {
  TcxObjectLinkScope Link(this);
  Properties()->OnPopupFinalized(this);
  if (Link.Alive() && RepositoryItem()) ActiveProperties()->OnPopupFinalized(this);
}

bool TcxCustomDropDownEdit::FireCloseQuery() {
  TcxObjectLinkScope Link(this);
  bool CanClose = true;
  Properties()->OnCloseQuery(this, CanClose);
  if (Link.Alive() && CanClose && RepositoryItem()) ActiveProperties()->OnCloseQuery(this, CanClose);
  return CanClose;
}

// ---- Keys --------------------------------------------------------------------------------------------------------

bool TcxCustomDropDownEdit::CanStepLookup(bool AFromWheel) {
  if (IsDestroying() || !InnerControl()) return false;
  if (IsInplace() && !HasOpenPopup() && !AFromWheel) return false;
  return true;
}

bool TcxCustomDropDownEditProperties::IsPopupToggleKey(uint16_t Key, TShiftState Shift) {
  const bool Alt = Shift.Contains(ssAlt);
  return ((Key == VK_UP || Key == VK_DOWN) && Alt) || (Key == VK_F4 && !Alt);
}

void TcxCustomDropDownEdit::HandleEditKeyDown(uint16_t& Key, TShiftState Shift) {
  TcxObjectLinkScope Link(this);
  const bool Alt = Shift.Contains(ssAlt);
  if (((Key == VK_UP || Key == VK_DOWN) && Alt) || (Key == VK_F4 && !Alt)) {
    if (HasOpenPopup())
      ClosePopup(crClose);
    else
      SetPopupOpen(true);
    if (Link.Alive()) Key = 0;
    return;
  }
  if ((Key == VK_RETURN || Key == VK_ESCAPE) && !Alt && HasOpenPopup()) {
    const bool Saved = IsUserAction();
    SetUserAction(true);
    try {
      if (Key == VK_RETURN)
        ClosePopup(CanStartEditing() && RequestEditing() ? crEnter : crCancel);
      else
        ClosePopup(crCancel);
    } catch (...) {
      if (Link.Alive()) SetUserAction(Saved);
      throw;
    }
    if (!Link.Alive()) return;
    SetUserAction(Saved);
    if (!HasOpenPopup()) {
      if (Key == VK_ESCAPE && HandleAllocated() && GetCapture()) ReleaseCapture();
      Key = 0;
    }
    return;
  }
  TcxCustomMaskEdit::HandleEditKeyDown(Key, Shift);
}

bool TcxCustomDropDownEdit::BypassesContainerKeyDown(uint16_t Key, TShiftState Shift) {
  // In place with its popup open, the editor keeps what the popup may want: keys with Alt or
  // Ctrl and keys outside the character codes never move to another cell.
  if (IsInplace() && HasOpenPopup() &&
      (Shift.Contains(ssAlt) || Shift.Contains(ssCtrl) || Key < 32 || Key > 255))
    return true;
  return TcxCustomMaskEdit::BypassesContainerKeyDown(Key, Shift);
}

void TcxCustomDropDownEdit::HandleTabKey() {
  TcxObjectLinkScope Link(this);
  if (HasOpenPopup() && ActiveProperties()->PostPopupValueOnTab()) {
    ClosePopup(crTab);
    if (!Link.Alive()) return;
  }
  TcxCustomMaskEdit::HandleTabKey();
}

void TcxCustomDropDownEdit::HandleEditKeyPress(char32_t& Key) {
  TcxObjectLinkScope Link(this);
  TcxCustomDropDownEditProperties* P = ActiveProperties();
  if (Key >= 32 && P->ImmediateDropDown() && !HasOpenPopup()) {
    SetPopupOpen(true);
    if (!Link.Alive()) {
      Key = 0;
      return;
    }
    if (ActiveProperties()->PopupTakesFocus() && Key != 13 && CanOpenPopup() && GetPopupFocusControl()) {
      ReplayCharInPopup(Key);
      Key = 0;
      return;
    }
  }
  TcxCustomMaskEdit::HandleEditKeyPress(Key);
}

void TcxCustomDropDownEdit::ReplayCharInPopup(char32_t AKey) {
  if (FPopupWindow && FPopupWindow->HandleAllocated())
    PostMessage(FPopupWindow->Handle(), CM_POPUPREPLAYCHAR, WPARAM(AKey), 0);
}

bool TcxCustomDropDownEdit::KeyGoesToEditor(char32_t AKey) {
  TcxCustomDropDownEditProperties* P = ActiveProperties();
  return !(P->ImmediateDropDown() && P->PopupTakesFocus() && AKey != 13);
}

// ---- In place -----------------------------------------------------------------------------------------------

void TcxCustomDropDownEdit::ActivateInplace(TcxCustomEditData*& AEditData) {
  TcxObjectLinkScope Link(this);
  TcxCustomMaskEdit::ActivateInplace(AEditData);
  if (!Link.Alive()) return;
  if (ActiveProperties()->PopupSizeable())
    if (TcxCustomDropDownEditData* Data = DropDownEditData()) FPopupSizedByUser = Data->SizedByUser;
  if (ActiveProperties()->ImmediatePopup()) SetPopupOpen(true);
}

void TcxCustomDropDownEdit::ActivateInplaceByKey(char32_t AKey, TcxCustomEditData*& AEditData) {
  TcxObjectLinkScope Link(this);
  TcxCustomMaskEdit::ActivateInplaceByKey(AKey, AEditData);
  if (!Link.Alive()) return;
  TcxCustomDropDownEditProperties* P = ActiveProperties();
  const bool ToEditor = KeyGoesToEditor(AKey);
  if (AKey >= 32 && P->ImmediateDropDown() && !P->ImmediatePopup() && !ToEditor) {
    SetPopupOpen(true);
    if (!Link.Alive()) return;
  }
  if (!ToEditor && CanOpenPopup() && GetPopupFocusControl()) ReplayCharInPopup(AKey);
}

void TcxCustomDropDownEdit::ActivateInplaceByMouse(TShiftState AShift, int X, int Y, TcxCustomEditData*& AEditData) {
  TcxObjectLinkScope Link(this);
  FActivatingByMouse = true;
  try {
    TcxCustomMaskEdit::ActivateInplaceByMouse(AShift, X, Y, AEditData);
  } catch (...) {
    if (Link.Alive()) FActivatingByMouse = false;
    throw;
  }
  if (Link.Alive()) FActivatingByMouse = false;
}

bool TcxCustomDropDownEdit::DeactivateInplace() {
  TcxObjectLinkScope Link(this);
  ClosePopup(crUnknown);
  if (!Link.Alive()) return false;
  if (TcxCustomDropDownEditData* Data = DropDownEditData()) Data->SizedByUser = FPopupSizedByUser;
  const bool Result = TcxCustomMaskEdit::DeactivateInplace();
  if (!Link.Alive()) return false;
  RemovePendingOpen();
  return Result;
}

// ---- Mouse, focus, view ----------------------------------------------------------------------------------------

void TcxCustomDropDownEdit::HandleButtonClick(int AButtonVisibleIndex) {
  TcxObjectLinkScope Link(this);
  TcxCustomMaskEdit::HandleButtonClick(AButtonVisibleIndex);
  if (!Link.Alive()) return;
  TcxCustomEditViewInfo* V = ViewInfo();
  if (AButtonVisibleIndex < 0 || AButtonVisibleIndex >= V->ButtonCount()) return;
  if (V->Button(AButtonVisibleIndex)->Index == ActiveProperties()->GetDropDownButtonIndex()) SetPopupOpen(true);
}

void TcxCustomDropDownEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  const bool WasHotAndPopup = FIsHotAndPopup;
  TcxCustomMaskEdit::MouseDown(Button, Shift, X, Y);
  if (!Link.Alive() || Button != mbLeft) return;
  if (ActiveProperties()->OpensPopupOnClick() && !HasOpenPopup() && !WasHotAndPopup && !FActivatingByMouse &&
      RectContainsPoint(ViewInfo()->ClientRect, TPoint{X, Y}) && !ViewInfo()->IsButtonAtPoint(TPoint{X, Y}))
    SetPopupOpen(true);
}

bool TcxCustomDropDownEdit::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  TcxObjectLinkScope Link(this);
  if (TcxCustomMaskEdit::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  if (!Link.Alive()) return true;
  if (!HasOpenPopup() || !CanStepLookup(true) || !ActiveProperties()->HasLookupData() || !LookupData() ||
      LookupData()->IsEmpty())
    return false;
  TcxCustomEditListBox* List = LookupData()->List();
  if (!List || !List->HandleAllocated()) return false;
  SendMessage(List->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(int16_t(WheelDelta))),
              MAKELPARAM(WORD(int16_t(MousePos.x)), WORD(int16_t(MousePos.y))));
  return true;
}

void TcxCustomDropDownEdit::InitViewData(TcxCustomEditViewData* AViewData) {
  TcxCustomMaskEdit::InitViewData(AViewData);
  if (auto* D = dynamic_cast<TcxCustomDropDownEditViewData*>(AViewData)) {
    D->IsPopupOpen = HasOpenPopup();
    D->IsHotAndPopup = FIsHotAndPopup;
  }
}

void TcxCustomDropDownEdit::RefreshContainer(const TPoint& P, int AButton, TShiftState AShift, bool AIsMouseEvent) {
  TcxObjectLinkScope Link(this);
  // A press in the editor outside its buttons closes the popup; the release of the press that
  // opened it (a fixed list opens on a press in its text) does not.
  const bool Pressed = AShift.Contains(ssLeft) || AShift.Contains(ssRight) || AShift.Contains(ssMiddle);
  if (HasOpenPopup() && AIsMouseEvent && AButton != 0 && Pressed &&
      RectContainsPoint(TRect{0, 0, Width(), Height()}, P) && !ViewInfo()->IsButtonAtPoint(P)) {
    ClosePopup(crUnknown);
    if (!Link.Alive()) return;
  }
  TcxCustomMaskEdit::RefreshContainer(P, AButton, AShift, AIsMouseEvent);
  if (!Link.Alive()) return;
  bool Hot = false;
  if (HandleAllocated()) {
    const TPoint C = ScreenToClient(GetCursorScreenPos());
    Hot = RectContainsPoint(TRect{0, 0, Width(), Height()}, C);
  }
  if (!FClosing && (AIsMouseEvent || HasOpenPopup())) FIsHotAndPopup = HasOpenPopup() && Hot;
  if (FPopupLookAndFeel) FPopupLookAndFeel->Refresh();
}

void TcxCustomDropDownEdit::ApplyStyleChanges(TObject* Sender) {
  if (HandleAllocated() && FPopupLookAndFeel) FPopupLookAndFeel->Refresh();
  TcxCustomMaskEdit::ApplyStyleChanges(Sender);
}

void TcxCustomDropDownEdit::HandlePropertiesChanged(TObject* Sender) {
  TcxObjectLinkScope Link(this);
  if (!ActiveProperties()->PopupSizeable()) FPopupSizedByUser = false;
  if (HasOpenPopup()) {
    SetupPopupWindow();
    if (!Link.Alive()) return;
  }
  TcxCustomMaskEdit::HandlePropertiesChanged(Sender);
}

void TcxCustomDropDownEdit::HandleFocusStateChange() {
  TcxObjectLinkScope Link(this);
  if (HasOpenPopup() && !ActiveProperties()->PopupTakesFocus() && InnerControl() &&
      !(InnerControl()->HandleAllocated() && GetFocus() == InnerControl()->Handle())) {
    ClosePopup(crUnknown);
    if (!Link.Alive()) return;
  }
  TcxCustomMaskEdit::HandleFocusStateChange();
}

void TcxCustomDropDownEdit::DoExit() {
  TcxObjectLinkScope Link(this);
  ClosePopup(crUnknown);
  if (!Link.Alive()) return;
  TcxCustomMaskEdit::DoExit();
}

bool TcxCustomDropDownEdit::Focused() const {
  return TcxCustomMaskEdit::Focused() || (FPopupWindow && FPopupWindow->IsOpen());
}

bool TcxCustomDropDownEdit::OwnsWindow(HWND AWnd) {
  if (TcxCustomMaskEdit::OwnsWindow(AWnd)) return true;
  return FPopupWindow && FPopupWindow->HandleAllocated() && IsWindowOfControl(FPopupWindow, AWnd, true);
}

void TcxCustomDropDownEdit::PasteFromClipboard() {
  TcxObjectLinkScope Link(this);
  const String Before = GetControlText();
  TcxCustomMaskEdit::PasteFromClipboard();
  if (!Link.Alive() || !IsUserAction() || GetControlText() == Before) return;
  if (ActiveProperties()->ImmediateDropDown() && !HasOpenPopup()) {
    SetPopupOpen(true);
    if (!Link.Alive()) return;
  }
  if (ActiveProperties()->HasLookupData() && HandleAllocated()) PostMessage(Handle(), CM_SYNCLISTWITHTEXT, 0, 0);
}

void TcxCustomDropDownEdit::SyncListWithText() {
  if (!HasOpenPopup() || !LookupData()) return;
  TcxObjectLinkScope Link(this);
  const Variant Noted = LookupData()->KeyAsVariant();
  LockClickEvent(true);
  try {
    LookupData()->SyncListWithText();
  } catch (...) {
    if (Link.Alive()) LockClickEvent(false);
    throw;
  }
  if (!Link.Alive()) return;
  LockClickEvent(false);
  if (LookupData() && !VarEqualsSameType(LookupData()->KeyAsVariant(), Noted)) {
    FireClick();
    if (!Link.Alive()) return;
  }
  const int Style = EditingStyle();
  if (Style == esEdit) {
    const String Text = GetControlText();
    if (int(Utf8Length(Text)) == GetSelectionStart() && LookupData() && LookupData()->IsItemText(Text))
      SetSearchMatchState(true);
  } else if (Style == esFixedList) {
    SetSearchMatchState(true);
  }
}

void TcxCustomDropDownEdit::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_SYNCLISTWITHTEXT: SyncListWithText(); return;
    case CM_HINTSHOW:
      if (HasOpenPopup()) {
        Message.Result = 1;
        return;
      }
      break;
    case CM_BIDIMODECHANGED: {
      TcxObjectLinkScope Link(this);
      TcxCustomMaskEdit::Dispatch(Message);
      if (Link.Alive() && FPopupWindow) FPopupWindow->SetBiDiMode(BiDiMode());
      return;
    }
    default: break;
  }
  TcxCustomMaskEdit::Dispatch(Message);
}
