// Edit styles: the container style with the editors' button style, button transparency, popup
// border style and gradient buttons; the edit style controller and the default one.

#include "ui/editors/cxEdit.h"
#include "ui/editors/cxEditInternal.h"

namespace {

const char* const kEditValueNames[] = {"ButtonStyle", "ButtonTransparency", "PopupBorderStyle", "GradientButtons"};

std::unique_ptr<TcxEditStyleController>& DefaultController() {
  static std::unique_ptr<TcxEditStyleController> C;
  return C;
}

}  // namespace

TcxEditStyleController* GetDefaultEditStyleController() {
  std::unique_ptr<TcxEditStyleController>& C = DefaultController();
  if (!C) {
    C = std::make_unique<TcxEditStyleController>(nullptr);
    SetGlobalStyleController(C.get());
  }
  return C.get();
}

namespace bx_ui_editors {

void FreeDefaultEditStyleController() {
  std::unique_ptr<TcxEditStyleController>& C = DefaultController();
  if (!C) return;
  if (GetGlobalStyleController() == C.get()) SetGlobalStyleController(nullptr);
  C.reset();
}

}  // namespace bx_ui_editors

// ---- TcxCustomEditStyle -----------------------------------------------------------------------------------

TcxCustomEditStyle::TcxCustomEditStyle(TPersistent* AOwner, bool ADirectAccess, TcxContainerStyle* AParentStyle,
                                       int AState)
    : TcxContainerStyle(AOwner, ADirectAccess, AParentStyle, AState) {
  FPopupCloseButton = true;
  // The container's constructor chose the container's default controller; an edit style has its
  // own (none for an in-place editor).
  if (!AParentStyle && !ADirectAccess) SetStyleController(nullptr);
}

TcxCustomEdit* TcxCustomEditStyle::Edit() const { return dynamic_cast<TcxCustomEdit*>(FOwner); }

TcxStyleController* TcxCustomEditStyle::GetDefaultStyleController() {
  if (FDirectAccess) return nullptr;
  if (TcxCustomEdit* E = Edit(); E && E->IsInplace()) return nullptr;
  return GetDefaultEditStyleController();
}

TcxContainerStyleValues TcxCustomEditStyle::GetBaseOnlyValues() {
  TcxContainerStyleValues V = TcxContainerStyle::GetBaseOnlyValues();
  V.Include(svButtonTransparency);
  V.Include(svPopupBorderStyle);
  V.Include(svGradientButtons);
  return V;
}

String TcxCustomEditStyle::GetStyleValueName(TcxContainerStyleValue AValue) {
  if (AValue >= svButtonStyle && AValue < cxEditStyleValueCount) return kEditValueNames[AValue - svButtonStyle];
  return TcxContainerStyle::GetStyleValueName(AValue);
}

template <class T>
T TcxCustomEditStyle::ReadEditValue(int AValue, T TcxCustomEditStyle::*AField, T (TcxCustomEditStyle::*ADefault)()) {
  if (FDirectAccess) return FAssignedValues.Contains(AValue) ? this->*AField : (this->*ADefault)();
  if (auto* S = dynamic_cast<TcxCustomEditStyle*>(AssigningStyle(AValue))) return S->*AField;
  return (this->*ADefault)();
}

template <class T>
void TcxCustomEditStyle::WriteEditValue(int AValue, T TcxCustomEditStyle::*AField, T Value) {
  auto* S = GetBaseOnlyValues().Contains(AValue) ? static_cast<TcxCustomEditStyle*>(BaseStyle()) : this;
  if (S->FAssignedValues.Contains(AValue) && S->*AField == Value) return;
  S->*AField = Value;
  S->FAssignedValues.Include(AValue);
  S->Changed();
}

TcxEditButtonStyle TcxCustomEditStyle::ButtonStyle() {
  return ReadEditValue(svButtonStyle, &TcxCustomEditStyle::FButtonStyle, &TcxCustomEditStyle::GetDefaultButtonStyle);
}

void TcxCustomEditStyle::SetButtonStyle(TcxEditButtonStyle Value) {
  WriteEditValue(svButtonStyle, &TcxCustomEditStyle::FButtonStyle, Value);
}

TcxEditButtonTransparency TcxCustomEditStyle::ButtonTransparency() {
  return ReadEditValue(svButtonTransparency, &TcxCustomEditStyle::FButtonTransparency,
                       &TcxCustomEditStyle::GetDefaultButtonTransparency);
}

void TcxCustomEditStyle::SetButtonTransparency(TcxEditButtonTransparency Value) {
  WriteEditValue(svButtonTransparency, &TcxCustomEditStyle::FButtonTransparency, Value);
}

bool TcxCustomEditStyle::GradientButtons() {
  return ReadEditValue(svGradientButtons, &TcxCustomEditStyle::FGradientButtons,
                       &TcxCustomEditStyle::GetDefaultGradientButtons);
}

void TcxCustomEditStyle::SetGradientButtons(bool Value) {
  WriteEditValue(svGradientButtons, &TcxCustomEditStyle::FGradientButtons, Value);
}

TcxEditPopupBorderStyle TcxCustomEditStyle::PopupBorderStyle() {
  return ReadEditValue(svPopupBorderStyle, &TcxCustomEditStyle::FPopupBorderStyle,
                       &TcxCustomEditStyle::GetDefaultPopupBorderStyle);
}

void TcxCustomEditStyle::SetPopupBorderStyle(TcxEditPopupBorderStyle Value) {
  WriteEditValue(svPopupBorderStyle, &TcxCustomEditStyle::FPopupBorderStyle, Value);
}

bool TcxCustomEditStyle::GetPopupCloseButton() {
  return static_cast<TcxCustomEditStyle*>(BaseStyle())->FPopupCloseButton;
}

void TcxCustomEditStyle::SetPopupCloseButton(bool Value) {
  auto* Base = static_cast<TcxCustomEditStyle*>(BaseStyle());
  if (Base->FPopupCloseButton == Value) return;
  Base->FPopupCloseButton = Value;
  Base->Changed();
}

TcxEditButtonStyle TcxCustomEditStyle::GetDefaultButtonStyle() {
  return FParentStyle ? static_cast<TcxCustomEditStyle*>(FParentStyle)->ButtonStyle() : btsDefault;
}

TcxEditButtonTransparency TcxCustomEditStyle::GetDefaultButtonTransparency() {
  return FParentStyle ? static_cast<TcxCustomEditStyle*>(FParentStyle)->ButtonTransparency() : ebtNone;
}

bool TcxCustomEditStyle::GetDefaultGradientButtons() {
  return FParentStyle ? static_cast<TcxCustomEditStyle*>(FParentStyle)->GradientButtons() : false;
}

TcxEditPopupBorderStyle TcxCustomEditStyle::GetDefaultPopupBorderStyle() {
  return FParentStyle ? static_cast<TcxCustomEditStyle*>(FParentStyle)->PopupBorderStyle() : epbsDefault;
}

void TcxCustomEditStyle::Assign(TPersistent* Source) {
  BeginUpdate();
  try {
    if (auto* S = dynamic_cast<TcxCustomEditStyle*>(Source)) {
      FButtonStyle = S->FButtonStyle;
      FButtonTransparency = S->FButtonTransparency;
      FGradientButtons = S->FGradientButtons;
      FPopupBorderStyle = S->FPopupBorderStyle;
      FPopupCloseButton = S->FPopupCloseButton;
    }
    TcxContainerStyle::Assign(Source);
  } catch (...) {
    Changed();
    EndUpdate();
    throw;
  }
  Changed();
  EndUpdate();
}

// ---- TcxEditStyle ---------------------------------------------------------------------------------------------------

void TcxEditStyle::PublishProperties(TPublisher<TcxEditStyle>& P) {
  using S = TcxEditStyle;
  auto Stored = [](int V) {
    return [V](const TObject* O) { return const_cast<S*>(static_cast<const S*>(O))->IsEditValueStored(V); };
  };
  P.Property("BorderStyle", &S::BorderStyle, &S::SetBorderStyle).StoredFunction(Stored(csvBorderStyle));
  P.Property("ButtonStyle", &S::ButtonStyle, &S::SetButtonStyle).StoredFunction(Stored(svButtonStyle));
  P.Property("ButtonTransparency", &S::ButtonTransparency, &S::SetButtonTransparency)
      .StoredFunction(Stored(svButtonTransparency));
  P.Property("PopupBorderStyle", &S::PopupBorderStyle, &S::SetPopupBorderStyle)
      .StoredFunction(Stored(svPopupBorderStyle));
}

// ---- TcxEditStyleController -------------------------------------------------------------------------------------

void TcxEditStyleController::PublishProperties(TPublisher<TcxEditStyleController>& P) {
  using C = TcxEditStyleController;
  P.Property("Style", &C::Style, [](C& Controller, TcxEditStyle* V) { Controller.Style()->Assign(V); });
  P.Property("StyleDisabled", &C::StyleDisabled,
             [](C& Controller, TcxEditStyle* V) { Controller.StyleDisabled()->Assign(V); });
  P.Property("StyleFocused", &C::StyleFocused,
             [](C& Controller, TcxEditStyle* V) { Controller.StyleFocused()->Assign(V); });
  P.Property("StyleHot", &C::StyleHot, [](C& Controller, TcxEditStyle* V) { Controller.StyleHot()->Assign(V); });
  P.Property("OnStyleChanged", &C::OnStyleChanged, &C::OnStyleChanged);
}

TcxEditStyleController::TcxEditStyleController(TComponent* AOwner) : TcxStyleController(AOwner) {}
