// The popup editor: lending a control to the popup window and giving it back, the circular-use
// check, the closing from inside the popup, and the start-up registration of the combo box and
// popup editor kinds.

#include "platform/win/Windows.h"
#include "ui/editorset/cxDropDownEditComboBox.h"
#include "ui/editorset/cxDropDownEditInternal.h"
#include "ui/editorset/cxDropDownEditPopupEdit.h"

namespace {

TcxCustomEditPopupWindow* MakePopupEditPopupWindow(TcxCustomDropDownEdit* AEdit) {
  return new TcxPopupEditPopupWindow(AEdit);
}

}  // namespace

// ---- Settings ------------------------------------------------------------------------------------------

TcxCustomPopupEditProperties::TcxCustomPopupEditProperties(TPersistent* AOwner)
    : TcxCustomDropDownEditProperties(AOwner) {
  SetPopupAutoSize(true);
  SetPopupMinHeight(100);
  SetPopupMinWidth(100);
  SetPopupHeight(200);
  SetPopupWidth(250);
  BeginUpdate();
  SetPopupSizeable(true);
  EndUpdate(false);
  cxDropDownEditRegister();
}

TcxCustomPopupEditProperties::~TcxCustomPopupEditProperties() {
  if (FPopupControl) FFreeNotificator->UnwatchComponent(FPopupControl);
}

void TcxCustomPopupEditProperties::SetPopupControl(TControl* Value) {
  if (Value == FPopupControl) return;
  if (FPopupControl) FFreeNotificator->UnwatchComponent(FPopupControl);
  FPopupControl = Value;
  if (FPopupControl) FFreeNotificator->WatchComponent(FPopupControl);
}

void TcxCustomPopupEditProperties::HandleComponentFreed(TObject* Sender, TComponent* AComponent) {
  TcxCustomDropDownEditProperties::HandleComponentFreed(Sender, AComponent);
  if (AComponent == FPopupControl) FPopupControl = nullptr;
}

void TcxCustomPopupEditProperties::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxCustomPopupEditProperties*>(Source);
  if (!S) {
    TcxCustomDropDownEditProperties::Assign(Source);
    return;
  }
  BeginUpdate();
  try {
    TcxCustomDropDownEditProperties::Assign(Source);
    SetPopupControl(S->FPopupControl);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

TcxCustomDropDownEditProperties::TPopupWindowFactory TcxCustomPopupEditProperties::GetPopupWindowClass() {
  return &MakePopupEditPopupWindow;
}

TClass TcxCustomPopupEditProperties::GetContainerClass() { return TcxPopupEdit::StaticClass(); }

TcxPopupEditProperties::TcxPopupEditProperties(TPersistent* AOwner) : TcxCustomPopupEditProperties(AOwner) {
  SetImmediateDropDown(true);
  SetImmediatePopup(true);
}

// ---- Window -----------------------------------------------------------------------------------------------

TcxPopupEditPopupWindow::TcxPopupEditPopupWindow(TWinControl* AOwnerControl) : TcxCustomEditPopupWindow(AOwnerControl) {
  RecreateStyleAndViewInfo();
}

void TcxPopupEditPopupWindowViewInfo::DrawFrame(TcxCanvas& ACanvas, const TRect& R) {
  if (NativeStyle || PopupBorderStyle != epbsFrame3D) {
    TcxCustomEditPopupWindowViewInfo::DrawFrame(ACanvas, R);
    return;
  }
  TRect F = R;
  ACanvas.Draw3DEdge(F, false, cxBordersAll, true);
  F = InflateRectBy(F, -1, -1);
  ACanvas.Draw3DEdge(F, false, cxBordersAll, false);
  F = InflateRectBy(F, -1, -1);
  ACanvas.FrameRect(F, clInactiveBorder);
  ACanvas.FrameRect(InflateRectBy(F, -1, -1), clBtnFace);
}

// ---- The editor -------------------------------------------------------------------------------------------

TcxCustomPopupEdit::TcxCustomPopupEdit(TComponent* AOwner) : TcxCustomDropDownEdit(AOwner) {
  UpdateEditorClasses();
  RecreatePopupWindow();
}

TcxCustomPopupEdit::TcxCustomPopupEdit(TComponent* AOwner, bool AIsInplace) : TcxCustomDropDownEdit(AOwner, AIsInplace) {
  UpdateEditorClasses();
  RecreatePopupWindow();
}

TcxCustomPopupEdit::~TcxCustomPopupEdit() {
  if (FLentControl) RestorePopupControl();
  Unwatch();
}

TClass TcxCustomPopupEdit::GetPropertiesClass() { return TcxPopupEditProperties::StaticClass(); }

void TcxCustomPopupEdit::Unwatch() {
  if (FPrevParent && FPrevParent != this) FPrevParent->RemoveFreeNotification(this);
  if (FLentControl) FLentControl->RemoveFreeNotification(this);
  FPrevParent = nullptr;
  FLentControl = nullptr;
}

void TcxCustomPopupEdit::Notification(TComponent* AComponent, TOperation Operation) {
  TcxCustomDropDownEdit::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FPrevParent) FPrevParent = nullptr;
  if (AComponent == FLentControl) FLentControl = nullptr;
}

bool TcxCustomPopupEdit::CanOpenPopup() { return ActiveProperties()->PopupControl() != nullptr; }

void TcxCustomPopupEdit::InitPopup() {
  TControl* C = ActiveProperties()->PopupControl();
  if (C) {
    bool Circular = C == PopupWindow() || C == this;
    for (TWinControl* P = Parent(); P && !Circular; P = P->Parent()) Circular = C == P;
    if (Circular) throw Exception(TranslateResourceText("Circular referencing is not allowed"));
  }
  TcxCustomDropDownEdit::InitPopup();
}

void TcxCustomPopupEdit::SavePopupControlData() {
  TControl* C = ActiveProperties()->PopupControl();
  Unwatch();
  if (!C) return;
  FLentControl = C;
  C->FreeNotification(this);
  FPrevAlign = C->Align();
  FPrevBounds = C->BoundsRect();
  FPrevParent = C->Parent();
  if (FPrevParent) FPrevParent->FreeNotification(this);
  FPrevVisible = C->Visible();
  auto* Form = dynamic_cast<TCustomForm*>(C);
  FLentIsForm = Form != nullptr;
  if (Form) {
    FPrevBorderStyle = Form->BorderStyle();
    Form->SetBorderStyle(bsNone);
  }
}

void TcxCustomPopupEdit::SetupPopupWindow() {
  TcxObjectLinkScope Link(this);
  TControl* C = ActiveProperties()->PopupControl();
  if (C && C != FLentControl) SavePopupControlData();
  if (C) {
    C->SetParent(PopupWindow());
    C->SetVisible(true);
  }
  TcxCustomDropDownEdit::SetupPopupWindow();
  if (!Link.Alive()) return;
  if (FLentControl) FLentControl->SetAlign(alClient);
}

TSize TcxCustomPopupEdit::GetPopupContentSize() {
  TControl* C = ActiveProperties()->PopupControl();
  return C ? TSize{C->Width(), C->Height()} : TSize{0, 0};
}

void TcxCustomPopupEdit::PositionPopupContent(const TRect& AClientRect) {
  if (TControl* C = FLentControl ? FLentControl : ActiveProperties()->PopupControl())
    C->SetBounds(AClientRect.left, AClientRect.top, AClientRect.right - AClientRect.left,
                 AClientRect.bottom - AClientRect.top);
}

TWinControl* TcxCustomPopupEdit::GetPopupFocusControl() {
  return dynamic_cast<TWinControl*>(ActiveProperties()->PopupControl());
}

void TcxCustomPopupEdit::RestorePopupControl() {
  TControl* C = FLentControl;
  if (!C) return;
  C->SetVisible(false);
  // A former parent freed meanwhile is not returned to: the control stays hidden without one.
  C->SetParent(FPrevParent);
  C->SetAlign(FPrevAlign);
  C->SetBoundsRect(FPrevBounds);
  if (FLentIsForm)
    if (auto* Form = dynamic_cast<TCustomForm*>(C)) Form->SetBorderStyle(FPrevBorderStyle);
  if (FPrevParent || FLentIsForm) C->SetVisible(FPrevVisible);
  Unwatch();
}

void TcxCustomPopupEdit::HandlePopupClosed(TObject* Sender) {
  TcxObjectLinkScope Link(this);
  RestorePopupControl();
  if (!Link.Alive()) return;
  TcxCustomDropDownEdit::HandlePopupClosed(Sender);
}

void TcxCustomPopupEdit::PostClosePopup(TcxEditCloseUpReason AReason) {
  SetCloseUpReason(AReason);
  if (PopupWindow()) PopupWindow()->PostCloseUp();
}

// ---- Published editor and registration ----------------------------------------------------------------

void TcxPopupEditProperties::PublishProperties(TPublisher<TcxPopupEditProperties>& P) {
  using T = TcxPopupEditProperties;
  bx_ui_editorset::PublishDropDownPropertiesHead(P);
  P.Property("BeepOnError", &T::BeepOnError, &T::SetBeepOnError).Default(false);
  P.Property("ButtonGlyph", [](const T& p) { return const_cast<T&>(p).ButtonGlyph(); }, &T::SetButtonGlyph)
      .StoredFunction([](const TObject* o) { return const_cast<T*>(static_cast<const T*>(o))->IsButtonGlyphStored(); });
  P.Property("CharCase", &T::CharCase, &T::SetCharCase).Default(ecNormal);
  P.Property("ClearKey", &T::ClearKey, &T::SetClearKey).Default(0);
  P.Property("EchoMode", &T::EchoMode, &T::SetEchoMode).Default(eemNormal);
  P.Property("HideSelection", &T::HideSelection, &T::SetHideSelection).Default(true);
  P.Property("IncrementalSearch", &T::IncrementalSearch, &T::SetIncrementalSearch).Default(true);
  P.Property("LookupItems", &T::LookupItems, [](T& O, TStringList* V) { O.SetLookupItems(V); });
  P.Property("LookupItemsSorted", &T::LookupItemsSorted, &T::SetLookupItemsSorted).Default(false);
  P.Property("PasswordChar", [](const T& O) { return Integer(O.PasswordChar()); },
             [](T& O, Integer V) { O.SetPasswordChar(char32_t(V)); })
      .Default(0);
  P.Property("PopupControl", &T::PopupControl, &T::SetPopupControl);
  P.Property("ValidateOnEnter", &T::ValidateOnEnter, &T::SetValidateOnEnter);
  P.Field("OnCloseQuery", &T::OnCloseQuery);
  P.Property("AssignedValues", &T::AssignedValues, &T::SetAssignedValues);
  P.Property("AutoSelect", &T::AutoSelect, &T::SetAutoSelect).Default(true);
  P.Property("ImmediateDropDown", &T::ImmediateDropDown, &T::SetImmediateDropDown).Default(true);
  P.Property("ImmediatePopup", &T::ImmediatePopup, &T::SetImmediatePopup).Default(true);
  P.Property("PopupAlignment", &T::PopupAlignment, &T::SetPopupAlignment).Default(taLeftJustify);
  P.Property("PopupAutoSize", &T::PopupAutoSize, &T::SetPopupAutoSize).Default(true);
  P.Property("PopupClientEdge", &T::PopupClientEdge, &T::SetPopupClientEdge).Default(false);
  P.Property("PopupHeight", &T::PopupHeight, &T::SetPopupHeight).Default(200);
  P.Property("PopupMinHeight", &T::PopupMinHeight, &T::SetPopupMinHeight).Default(100);
  P.Property("PopupMinWidth", &T::PopupMinWidth, &T::SetPopupMinWidth).Default(100);
  P.Property("PopupSizeable", &T::PopupSizeable, &T::SetPopupSizeable).Default(true);
  P.Property("PopupSysPanelStyle", &T::PopupSysPanelStyle, &T::SetPopupSysPanelStyle).Default(false);
  P.Property("PopupWidth", &T::PopupWidth, &T::SetPopupWidth).Default(250);
  P.Property("ReadOnly", [](const T& p) { return const_cast<T&>(p).GetReadOnly(); }, &T::SetReadOnly)
      .StoredFunction([](const TObject* o) { return static_cast<const T*>(o)->IsReadOnlyStored(); });
}

void TcxPopupEdit::PublishProperties(TPublisher<TcxPopupEdit>& P) {
  using T = TcxPopupEdit;
  P.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
  P.Property("Properties", &T::Properties, &T::SetProperties);
  P.Property("Text", [](const T& c) { return const_cast<T&>(c).Text(); }, &T::SetText);
  bx_ui_editorset::PublishDropDownControlTail(P);
}

void cxDropDownEditRegister() {
  TcxRegisteredClasses* Registry = GetEditPropertiesRegistry();
  if (Registry->GetIndexByClass(TcxComboBoxProperties::StaticClass()) < 0)
    Registry->Register(TcxComboBoxProperties::StaticClass(), "ComboBox|Represents the combo box editor");
  if (Registry->GetIndexByClass(TcxPopupEditProperties::StaticClass()) < 0)
    Registry->Register(TcxPopupEditProperties::StaticClass(), "PopupEdit|Represents an edit control with a dropdown list");
}

void cxDropDownEditUnregister() {
  TcxRegisteredClasses* Registry = GetEditPropertiesRegistry();
  Registry->Unregister(TcxComboBoxProperties::StaticClass());
  Registry->Unregister(TcxPopupEditProperties::StaticClass());
}

