// The spin editor: settings with the spin buttons, increments, bounds and value type; the
// buttons' layout and arrows; the editor stepping its value through buttons (with repetition on
// the timer), keys and the wheel.

#include "ui/editors/cxSpinEdit.h"

#include <cmath>
#include <limits>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Keys.h"
#include "platform/win/Windows.h"
#include "ui/editors/cxEditUtils.h"
#include "ui/foundation/cxClasses.h"
#include "ui/foundation/cxControls.h"

// ---- Spin buttons ----------------------------------------------------------------------------------------------

void TcxSpinEditButtons::PublishProperties(TPublisher<TcxSpinEditButtons>& P) {
  using T = TcxSpinEditButtons;
  P.Property("Position", &T::Position, &T::SetPosition).Default(sbpVert);
  P.Property("ShowFastButtons", &T::ShowFastButtons, &T::SetShowFastButtons).Default(false);
}

void TcxSpinEditButtons::SetPosition(TcxSpinEditButtonsPosition Value) {
  if (Value == FPosition) return;
  FPosition = Value;
  Changed();
}

void TcxSpinEditButtons::SetShowFastButtons(bool Value) {
  if (Value == FShowFastButtons) return;
  FShowFastButtons = Value;
  if (FOwner) FOwner->SpinButtonsChanged(true);
}

void TcxSpinEditButtons::Changed() {
  if (FOwner) FOwner->SpinButtonsChanged(false);
}

void TcxSpinEditButtons::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxSpinEditButtons*>(Source);
  if (!S) {
    TPersistent::Assign(Source);
    return;
  }
  if (FOwner) FOwner->BeginUpdate();
  try {
    SetPosition(S->FPosition);
    SetShowFastButtons(S->FShowFastButtons);
  } catch (...) {
    if (FOwner) FOwner->EndUpdate();
    throw;
  }
  if (FOwner) FOwner->EndUpdate();
}

// ---- Settings ------------------------------------------------------------------------------------------------

TcxCustomSpinEditProperties::TcxCustomSpinEditProperties(TPersistent* AOwner)
    : TcxCustomMaskEditProperties(AOwner), FSpinButtons(std::make_unique<TcxSpinEditButtons>(this)) {
  Buttons()->Add();
  Buttons()->Add();
}

TcxCustomSpinEditProperties::~TcxCustomSpinEditProperties() = default;

// Two buttons become four and back, in direction order.
void TcxCustomSpinEditProperties::SpinButtonsChanged(bool AFastButtonsChanged) {
  if (AFastButtonsChanged) {
    BeginUpdate();
    try {
      if (FSpinButtons->ShowFastButtons() && Buttons()->Count() == 2) {
        Buttons()->Add();
        Buttons()->Add();
      } else if (!FSpinButtons->ShowFastButtons() && Buttons()->Count() == 4) {
        Buttons()->Delete(3);
        Buttons()->Delete(2);
      }
    } catch (...) {
      EndUpdate();
      throw;
    }
    EndUpdate();
    return;
  }
  Changed();
}

void TcxCustomSpinEditProperties::SetCanEdit(bool Value) {
  if (Value == FCanEdit) return;
  FCanEdit = Value;
  Changed();
}

void TcxCustomSpinEditProperties::SetCircular(bool Value) {
  if (Value == FCircular) return;
  FCircular = Value;
  Changed();
}

void TcxCustomSpinEditProperties::SetIncrement(double Value) {
  if (Value == FIncrement) return;
  FIncrement = Value;
  Changed();
}

void TcxCustomSpinEditProperties::SetLargeIncrement(double Value) {
  if (Value == FLargeIncrement) return;
  FLargeIncrement = Value;
  Changed();
}

void TcxCustomSpinEditProperties::SetUseCtrlIncrement(bool Value) {
  if (Value == FUseCtrlIncrement) return;
  FUseCtrlIncrement = Value;
  Changed();
}

TcxSpinEditValueType TcxCustomSpinEditProperties::ValueType() {
  if (FValueTypeAssigned) return FValueType;
  if (FDefaultValuesProvider) return FDefaultValuesProvider->GetDefaultIsFloat() ? vtFloat : vtInt;
  return vtFloat;
}

void TcxCustomSpinEditProperties::SetValueType(TcxSpinEditValueType Value) {
  if (Value == FValueType && FValueTypeAssigned) return;
  FValueType = Value;
  FValueTypeAssigned = true;
  Changed();
}

Variant TcxCustomSpinEditProperties::GetMinValueOfType() {
  if (IsValueBoundChecked(0)) return ConvertToValueType(Variant(MinValue()));
  return ValueType() == vtInt ? Variant(std::numeric_limits<Int64>::min()) : Variant(-1.7e308);
}

Variant TcxCustomSpinEditProperties::GetMaxValueOfType() {
  if (IsValueBoundChecked(1)) return ConvertToValueType(Variant(MaxValue()));
  return ValueType() == vtInt ? Variant(std::numeric_limits<Int64>::max()) : Variant(1.7e308);
}

TcxSpinStepRules TcxCustomSpinEditProperties::StepRules() {
  TcxSpinStepRules R;
  R.ValueType = ValueType();
  R.Increment = FIncrement;
  R.LargeIncrement = FLargeIncrement;
  R.MinValue = GetMinValueOfType();
  R.MaxValue = GetMaxValueOfType();
  R.CircularMode = GetCircularMode();
  return R;
}

Variant TcxCustomSpinEditProperties::TextToValue(const String& AText, bool ARaise, const Variant& AFallback,
                                                 TcxCustomEdit* AEdit, bool& AError, String& AErrorText) {
  AError = false;
  Variant Value;
  if (Trim(AText).empty()) {
    Value = FDefaultValuesProvider && FDefaultValuesProvider->GetDefaultRequired() ? Variant(0) : Null();
    return VarIsNull(Value) ? Value : ConvertToValueType(Value);
  }
  if (ParseValueText(Trim(AText), Value)) return ConvertToValueType(Value);
  AError = true;
  // A handler may read the text its own way.
  auto Ask = [&](TcxSpinEditGetValueEvent& AHandler) {
    if (!AError || !AHandler) return;
    try {
      AHandler(AEdit, AText, Value, AErrorText, AError);
    } catch (const Exception& E) {
      if (ARaise) throw Exception(E.Message());
      AErrorText = E.Message();
      AError = true;
    }
  };
  Ask(OnGetValue);
  if (AEdit && AEdit->Properties() != this)
    if (auto* Own = dynamic_cast<TcxCustomSpinEditProperties*>(AEdit->Properties())) Ask(Own->OnGetValue);
  if (!AError) return ConvertToValueType(Value);
  if (AErrorText.empty()) AErrorText = TranslateResourceText(cxSEditNumericValueConvertError);
  if (!FExceptionOnInvalidInput) AErrorText.clear();
  if (ARaise && FExceptionOnInvalidInput) throw Exception(AErrorText);
  return AFallback;
}

bool TcxCustomSpinEditProperties::PrepareEditValue(const Variant& AValue, Variant& AResult) {
  Variant Value = AValue;
  if (VarIsStr(Value) && !VarToStr(Value).empty()) {
    if (!ParseValueText(Trim(VarToStr(Value)), Value)) return false;
  } else if (VarIsNumeric(Value) && ValueType() == vtInt) {
    Variant Parsed;
    if (!ParseValueText(VarToStr(Value), Parsed)) return false;
    Value = Parsed;
  } else if (Value.VarType() == varDate) {
    Value = Variant(Value.AsDouble());
  } else if (!VarIsNull(Value) && !VarIsEmpty(Value) && !VarIsStr(Value) && !VarIsNumeric(Value)) {
    return false;
  }
  if (VarIsNull(Value) || VarIsEmpty(Value) || (VarIsStr(Value) && VarToStr(Value).empty())) Value = Variant(0);
  AResult = ConvertToValueType(Value);
  return true;
}

bool TcxCustomSpinEditProperties::AcceptsEditValue(const Variant& AValue) {
  Variant Result;
  return PrepareEditValue(AValue, Result);
}

bool TcxCustomSpinEditProperties::HasDataDisplayFormat(bool AEditing) {
  return !AEditing && !AssignedValues()->DisplayFormat();
}

void TcxCustomSpinEditProperties::ValidateDisplayValue(Variant& ADisplayValue, String& AErrorText, bool& AError,
                                                       TcxCustomEdit* AEdit) {
  auto* Spin = dynamic_cast<TcxCustomSpinEdit*>(AEdit);
  Variant Value;
  if (!AError) {
    bool Failed = false;
    String Text;
    try {
      Text = VarToStr(ADisplayValue);
    } catch (const EVariantError&) {
      Failed = true;
    }
    if (!Failed) Value = TextToValue(Text, false, Spin ? Spin->GetValue() : Variant(0), AEdit, Failed, AErrorText);
    if (Failed) {
      AError = true;
      if (AErrorText.empty()) AErrorText = TranslateResourceText(cxSEditNumericValueConvertError);
    } else {
      if (VarIsNull(Value)) Value = ConvertToValueType(Variant(0));
      ADisplayValue = Variant(VarToStr(Value));
      const Variant Min = GetMinValueOfType(), Max = GetMaxValueOfType();
      if (Value.AsDouble() < Min.AsDouble() || Value.AsDouble() > Max.AsDouble()) {
        AError = true;
        AErrorText = GetInvalidInputTextOf(1);
      }
    }
  }
  TcxCustomEditProperties::ValidateDisplayValue(ADisplayValue, AErrorText, AError, AEdit);
}

void TcxCustomSpinEditProperties::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxCustomSpinEditProperties*>(Source);
  if (!S) {
    TcxCustomMaskEditProperties::Assign(Source);
    return;
  }
  BeginUpdate();
  try {
    TcxCustomMaskEditProperties::Assign(Source);
    FSpinButtons->Assign(S->FSpinButtons.get());
    SetCanEdit(S->FCanEdit);
    SetCircular(S->FCircular);
    SetIncrement(S->FIncrement);
    SetLargeIncrement(S->FLargeIncrement);
    SetExceptionOnInvalidInput(S->FExceptionOnInvalidInput);
    SetUseCtrlIncrement(S->FUseCtrlIncrement);
    FValueType = S->FValueType;
    FValueTypeAssigned = S->FValueTypeAssigned;
    OnGetValue = S->OnGetValue;
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

TClass TcxCustomSpinEditProperties::GetContainerClass() { return TcxSpinEdit::StaticClass(); }

TcxCustomEditViewDataClass TcxCustomSpinEditProperties::GetViewDataClass() {
  return cxEditViewDataClass<TcxSpinEditViewData>();
}

TClass TcxCustomSpinEditProperties::GetViewInfoClass() { return TcxSpinEditViewInfo::StaticClass(); }

void TcxSpinEditProperties::PublishProperties(TPublisher<TcxSpinEditProperties>& P) {
  using T = TcxSpinEditProperties;
  P.Property("Alignment", &T::GetAlignment, &T::SetAlignment).Stored(&T::StoresAlignment);
  P.Property("AssignedValues", &T::AssignedValues, [](T& O, TcxTextEditPropertiesValues* V) { O.SetAssignedValues(V); });
  P.Property("AutoSelect", &T::AutoSelect, &T::SetAutoSelect).Default(true);
  P.Property("BeepOnError", &T::BeepOnError, &T::SetBeepOnError).Default(false);
  P.Property("CanEdit", &T::CanEdit, &T::SetCanEdit).Default(true);
  P.Property("ClearKey", &T::ClearKey, &T::SetClearKey).Default(0);
  P.Property("EchoMode", &T::EchoMode, &T::SetEchoMode).Default(eemNormal);
  P.Property("ExceptionOnInvalidInput", &T::ExceptionOnInvalidInput, &T::SetExceptionOnInvalidInput).Default(false);
  P.Property("HideSelection", &T::HideSelection, &T::SetHideSelection).Default(true);
  P.Property("ImeMode", &T::ImeMode, &T::SetImeMode).Default(imDontCare);
  P.Property("ImeName", &T::ImeName, &T::SetImeName);
  P.Property("ImmediatePost", &T::ImmediatePost, &T::SetImmediatePost).Default(false);
  P.Property("Increment", &T::Increment, &T::SetIncrement).Stored(&T::IsIncrementStored);
  P.Property("LargeIncrement", &T::LargeIncrement, &T::SetLargeIncrement).Stored(&T::IsLargeIncrementStored);
  P.Property("MaxValue", &T::MaxValue, &T::SetMaxValue).Stored(&T::IsMaxValueStored);
  P.Property("MinValue", &T::MinValue, &T::SetMinValue).Stored(&T::IsMinValueStored);
  P.Property("ReadOnly", &T::GetReadOnly, &T::SetReadOnly).Stored(&T::IsReadOnlyStored);
  P.Property("SpinButtons", &T::SpinButtons, &T::SetSpinButtons);
  P.Property("UseCtrlIncrement", &T::UseCtrlIncrement, &T::SetUseCtrlIncrement).Default(false);
  P.Property("UseLeftAlignmentOnEditing", &T::UseLeftAlignmentOnEditing, &T::SetUseLeftAlignmentOnEditing)
      .Stored(&T::IsUseLeftAlignmentOnEditingStored);
  P.Property("ValidateOnEnter", &T::ValidateOnEnter, &T::SetValidateOnEnter).Default(true);
  P.Property("ValueType", &T::ValueType, &T::SetValueType).Stored(&T::IsValueTypeAssigned);
  P.Field("OnChange", &T::OnChange);
  P.Field("OnEditValueChanged", &T::OnEditValueChanged);
  P.Field("OnGetValue", &T::OnGetValue);
  P.Field("OnValidate", &T::OnValidate);
}

void cxRegisterSpinEditProperties() {
  TcxRegisteredClasses* Registry = GetEditPropertiesRegistry();
  if (Registry->GetIndexByClass(TcxSpinEditProperties::StaticClass()) < 0)
    Registry->Register(TcxSpinEditProperties::StaticClass(), "SpinEdit|Represents a spin editor");
}


// ---- View ------------------------------------------------------------------------------------------------------

// The buttons are laid out together when the framework reaches the last one (visible index 0).
void TcxSpinEditViewData::CalculateButtonBounds(TcxCanvas& ACanvas, TcxCustomEditViewInfo* AViewInfo,
                                                int AButtonVisibleIndex, TRect& AButtonsRect) {
  auto* V = static_cast<TcxSpinEditViewInfo*>(AViewInfo);
  const int Count = AViewInfo->ButtonCount();
  if (AButtonVisibleIndex == Count - 1) FButtonArea = AButtonsRect;
  if (AButtonVisibleIndex != 0) return;
  const TRect Area = FButtonArea;
  TcxSpinEditButtons* Buttons = SpinProperties()->SpinButtons();
  const TcxSpinEditButtonsPosition Position = Buttons->Position();
  const bool Fast = Count >= 4;
  const int W = AViewInfo->Button(0)->Width;
  const int H = RectHeight(Area);
  const bool Native = NativeStyle;
  int S;
  if (Native) {
    S = (H + 1) / 2;
    V->ArrowSize = 0;
  } else {
    const TSize Arrow = CalcArrowSize(TSize{W + 2, H / 2 + 2}, adUp);
    V->ArrowSize = std::max(1, Arrow.cy);
    S = 4 * V->ArrowSize - 3;
  }
  const int F = (3 * S + 1) / 2;
  const int Gap = Native ? 1 : 0;
  V->ButtonsPosition = Position;
  V->DelimiterLine[0] = V->DelimiterLine[1] = TPoint{};
  TRect Rects[4]{};
  int Right = Area.right, Left = Area.left;
  if (Fast) {
    Rects[sdFastUp] = TRect{Right - F, Area.top, Right, Area.bottom};
    Right -= F;
  }
  switch (Position) {
    case sbpVert: {
      const int Half = (H - Gap) / 2;
      Rects[sdUp] = TRect{Right - W, Area.top, Right, Area.top + Half};
      Rects[sdDown] = TRect{Right - W, Area.top + Half + Gap, Right, Area.bottom};
      if (Native) V->DelimiterLine[0] = TPoint{Right - W, Area.top + Half}, V->DelimiterLine[1] = TPoint{Right, Area.top + Half};
      Right -= W;
      if (Fast) {
        Rects[sdFastDown] = TRect{Right - F, Area.top, Right, Area.bottom};
        Right -= F;
      }
      break;
    }
    case sbpHorzRight:
      Rects[sdUp] = TRect{Right - S, Area.top, Right, Area.bottom};
      Right -= S + (Native ? 1 : 0);
      Rects[sdDown] = TRect{Right - S, Area.top, Right, Area.bottom};
      if (Native) V->DelimiterLine[0] = TPoint{Right, Area.top}, V->DelimiterLine[1] = TPoint{Right, Area.bottom};
      Right -= S;
      if (Fast) {
        Rects[sdFastDown] = TRect{Right - F, Area.top, Right, Area.bottom};
        Right -= F;
      }
      break;
    case sbpHorzLeftRight:
      Rects[sdUp] = TRect{Right - S, Area.top, Right, Area.bottom};
      Right -= S;
      if (Fast) {
        Rects[sdFastDown] = TRect{Left, Area.top, Left + F, Area.bottom};
        Left += F;
      }
      Rects[sdDown] = TRect{Left, Area.top, Left + S, Area.bottom};
      Left += S;
      break;
  }
  for (int I = 0; I < Count; ++I) {
    TcxEditButtonViewInfo* B = AViewInfo->Button(I);
    const int Index = B->Index >= 0 && B->Index < 4 ? B->Index : I;
    B->Bounds = B->VisibleBounds = Rects[Index];
    B->Data.LeftAlignment = Position == sbpHorzLeftRight && (Index == sdDown || Index == sdFastDown);
  }
  AButtonsRect = TRect{Left, Area.top, Right, Area.bottom};
}

bool TcxSpinEditViewData::IsButtonHeldDown(TcxCustomEditViewInfo* AViewInfo, int AButtonVisibleIndex) {
  auto* Spin = dynamic_cast<TcxCustomSpinEdit*>(Edit);
  return Spin && AButtonVisibleIndex < AViewInfo->ButtonCount() &&
         AViewInfo->Button(AButtonVisibleIndex)->Index == Spin->KeyHeldButton();
}

void TcxSpinEditViewInfo::DrawButtonContent(TcxCanvas& ACanvas, int AIndex, TColor AFillColor, TColor ATextColor,
                                            const TRect& AContentRect) {
  TcxEditButtonViewInfo* B = Button(AIndex);
  const int Direction = B->Index;
  const bool Pressed = B->Data.State == ebsPressed;
  TcxArrowDirection Arrow;
  if (ButtonsPosition == sbpVert && (Direction == sdUp || Direction == sdDown))
    Arrow = Direction == sdUp ? adUp : adDown;
  else
    Arrow = Direction == sdUp || Direction == sdFastUp ? adRight : adLeft;
  const int Size = ArrowSize > 0 ? ArrowSize : std::max(2, std::min(RectWidth(AContentRect), RectHeight(AContentRect)) / 3);
  const int Extra = Direction == sdFastUp || Direction == sdFastDown ? 1 : 0;
  if (B->Data.State == ebsDisabled) {
    const TRect Shifted{AContentRect.left + 1, AContentRect.top + 1, AContentRect.right + 1, AContentRect.bottom + 1};
    DrawArrow(ACanvas, Size, Shifted, clBtnHighlight, false, Extra, Arrow);
    DrawArrow(ACanvas, Size, AContentRect, clBtnShadow, false, Extra, Arrow);
    return;
  }
  DrawArrow(ACanvas, Size, AContentRect, ATextColor, Pressed, Extra, Arrow);
}

// ---- The editor --------------------------------------------------------------------------------------------------

TcxCustomSpinEdit::TcxCustomSpinEdit(TComponent* AOwner) : TcxCustomMaskEdit(AOwner) {
  UpdateEditorClasses();
  InitializeSpinEdit();
}

TcxCustomSpinEdit::TcxCustomSpinEdit(TComponent* AOwner, bool AIsInplace) : TcxCustomMaskEdit(AOwner, AIsInplace) {
  UpdateEditorClasses();
  InitializeSpinEdit();
}

TcxCustomSpinEdit::~TcxCustomSpinEdit() { FTimer.reset(); }

void TcxCustomSpinEdit::InitializeSpinEdit() { FStoredValue = ActiveProperties()->ConvertToValueType(Variant(0)); }

bool TcxCustomSpinEdit::NextValue(TcxSpinDirection ADirection, Variant& AValue) {
  return cxSpinNextValue(GetValue(), ADirection, ActiveProperties()->StepRules(), AValue);
}

bool TcxCustomSpinEdit::Spin(TcxSpinDirection ADirection) {
  TcxObjectLinkScope Link(this);
  bool Changed = false;
  LockChangeEvents(true);
  auto Finish = [&] {
    if (Link.Alive()) LockChangeEvents(false);
  };
  try {
    Variant Next;
    if (!RequestEditing() || !Link.Alive() || !NextValue(ADirection, Next)) {
      Finish();
      return false;
    }
    TcxCustomSpinEditProperties* P = ActiveProperties();
    const String OldText = Text();
    const int Start = GetSelectionStart(), Length = GetSelectionLength();
    Variant Display;
    P->PrepareDisplayValue(Next, Display, true);
    FStoredValue = P->ConvertToValueType(Next);
    FTyped = false;
    const bool SavedUserAction = FUserAction;
    FUserAction = true;
    try {
      SetControlText(VarToStr(Display));
    } catch (...) {
      if (Link.Alive()) FUserAction = SavedUserAction;
      throw;
    }
    if (!Link.Alive()) return false;
    FUserAction = SavedUserAction;
    Changed = Text() != OldText;
    if (Changed) {
      SetPendingChange(true);
      if (P->KeepsSelectionAfterSpin()) {
        PlaceSelectionAfterSpin(Start, Length);
      } else {
        SetSelection(int(Utf8Length(Text())), 0);
      }
      // The post may run user code that frees the editor.
      if (P->ImmediatePost() && NeedsPostEditValue() && ValidateDisplayText(true) && Link.Alive())
        CommitEditValue(false);
    }
  } catch (...) {
    Finish();
    throw;
  }
  Finish();
  return Changed && Link.Alive();
}

Variant TcxCustomSpinEdit::GetValue() {
  TcxCustomSpinEditProperties* P = ActiveProperties();
  Variant Result;
  if (Focused()) {
    // The shown text is the value (typed or put there by a step or a new edit value).
    bool Error = false;
    String ErrorText;
    Result = P->TextToValue(Text(), false, FStoredValue, this, Error, ErrorText);
  } else {
    Result = GetEditValue();
  }
  if (!VarIsNumeric(Result)) {
    Variant Parsed;
    Result = VarIsStr(Result) && P->ParseValueText(Trim(VarToStr(Result)), Parsed) ? Parsed : Variant(0);
  }
  return P->ConvertToValueType(Result);
}

void TcxCustomSpinEdit::SetValue(const Variant& Value) {
  if (!VarIsNumeric(Value)) return;
  Variant Prepared;
  if (!ActiveProperties()->PrepareEditValue(Value, Prepared)) return;
  SetEditValue(Prepared);
}

void TcxCustomSpinEdit::InternalSetEditValue(const Variant& Value) {
  TcxObjectLinkScope Link(this);
  TcxCustomMaskEdit::InternalSetEditValue(Value);
  if (!Link.Alive()) return;
  Variant Prepared;
  FStoredValue = ActiveProperties()->PrepareEditValue(Value, Prepared) ? Prepared
                                                                       : ActiveProperties()->ConvertToValueType(Variant(0));
  FTyped = false;
}

void TcxCustomSpinEdit::PrepareValue(const Variant& ADisplayValue, Variant& AEditValue, bool AEditFocused) {
  bool Error = false;
  String ErrorText;
  String Text;
  try {
    Text = VarToStr(ADisplayValue);
  } catch (const EVariantError&) {
    AEditValue = FStoredValue;
    return;
  }
  AEditValue = ActiveProperties()->TextToValue(Text, false, FStoredValue, this, Error, ErrorText);
}

void TcxCustomSpinEdit::StopSpinning() {
  FTimer.reset();
  const bool Held = FKeyHeldButton >= 0 || CapturedButtonIndex() >= 0;
  FKeyHeldButton = -1;
  if (Held && HandleAllocated()) {
    if (MouseCapture()) SetMouseCapture(false);
    RefreshAtMousePos();
  }
}

void TcxCustomSpinEdit::ClampValue() {
  TcxCustomSpinEditProperties* P = ActiveProperties();
  const Variant V = GetValue(), Min = P->GetMinValueOfType(), Max = P->GetMaxValueOfType();
  Variant Clamped;
  if (V.AsDouble() < Min.AsDouble())
    Clamped = Min;
  else if (V.AsDouble() > Max.AsDouble())
    Clamped = Max;
  else
    return;
  Variant Display;
  P->PrepareDisplayValue(Clamped, Display, true);
  FStoredValue = Clamped;
  const bool Saved = FUserAction;
  FUserAction = true;
  TcxObjectLinkScope Link(this);
  try {
    SetControlText(VarToStr(Display));
  } catch (...) {
    if (Link.Alive()) FUserAction = Saved;
    throw;
  }
  if (Link.Alive()) FUserAction = Saved;
}

void TcxCustomSpinEdit::HandlePropertiesChanged(TObject* Sender) {
  TcxObjectLinkScope Link(this);
  TcxCustomMaskEdit::HandlePropertiesChanged(Sender);
  if (Link.Alive() && !IsDesigning() && EditModified()) ClampValue();
}

void TcxCustomSpinEdit::HandleFocusStateChange() {
  TcxObjectLinkScope Link(this);
  TcxCustomMaskEdit::HandleFocusStateChange();
  if (Link.Alive() && FTimer && !Focused()) StopSpinning();
}

void TcxCustomSpinEdit::HandleEditKeyDown(uint16_t& Key, TShiftState Shift) {
  TcxCustomSpinEditProperties* P = ActiveProperties();
  int Direction = -1;
  switch (Key) {
    case VK_UP: Direction = sdUp; break;
    case VK_DOWN: Direction = sdDown; break;
    case VK_PRIOR: Direction = sdFastUp; break;
    case VK_NEXT: Direction = sdFastDown; break;
    default: break;
  }
  if (Direction >= 0 && P->UseCtrlIncrement() && !Shift.Contains(ssCtrl)) Direction = -1;
  TcxObjectLinkScope Link(this);
  if (Direction >= 0) {
    if (!EditModified() && !(RequestEditing() && Link.Alive())) {
      if (Link.Alive()) Key = 0;
      return;
    }
    FKeyHeldButton = Direction;
    if (MouseCapture()) SetMouseCapture(false);
    Spin(TcxSpinDirection(Direction));
    if (Link.Alive()) Key = 0;
    return;
  }
  StopSpinning();
  if (Key != VK_ESCAPE) FTyped = true;
  if (!P->CanEdit() && (Key == VK_DELETE || Key == VK_BACK)) {
    FireAfterKeyDown(Key, Shift);
    if (Link.Alive()) Key = 0;
    return;
  }
  TcxCustomMaskEdit::HandleEditKeyDown(Key, Shift);
}

void TcxCustomSpinEdit::HandleEditKeyUp(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_UP || Key == VK_DOWN || Key == VK_PRIOR || Key == VK_NEXT) StopSpinning();
  TcxCustomMaskEdit::HandleEditKeyUp(Key, Shift);
}

bool TcxCustomSpinEdit::IsValidChar(char32_t AChar) {
  TcxCustomSpinEditProperties* P = ActiveProperties();
  if (!P->CanEdit()) return false;
  if (P->OnGetValue) return true;
  if (AChar < 32) return true;
  if (AChar >= U'0' && AChar <= U'9') return true;
  if (AChar == U'+' || AChar == U'-' || AChar == U'e' || AChar == U'E') return true;
  if (P->ValueType() == vtFloat && AChar == char32_t(FormatSettings().DecimalSeparator)) return true;
  return P->IsAlwaysValidChar(AChar);
}

void TcxCustomSpinEdit::HandleEditKeyPress(char32_t& Key) {
  if (Key == U'.' || Key == U',') Key = char32_t(FormatSettings().DecimalSeparator);
  if ((Key >= 32 || Key == 8) && !IsValidChar(Key)) {
    Key = 0;
    MessageBeep(0);
    return;
  }
  TcxObjectLinkScope Link(this);
  TcxCustomMaskEdit::HandleEditKeyPress(Key);
  if (Link.Alive() && Key != 0 && Key != 27) FTyped = true;
}

// A pressed spin button steps at once and repeats on the timer.
void TcxCustomSpinEdit::HandleButtonClick(int AButtonVisibleIndex) {
  if (FKeyHeldButton >= 0) return;
  TcxCustomSpinEditProperties* P = ActiveProperties();
  if (P->GetReadOnly() || !DataBinding()->IsDataAvailable()) return;
  const int Direction = ViewInfo()->Button(AButtonVisibleIndex)->Index;
  TcxObjectLinkScope Link(this);
  Spin(TcxSpinDirection(Direction));
  if (!Link.Alive()) return;
  FTimer.reset();
  FTimer = std::make_unique<TcxTimer>(nullptr);
  FTimer->SetInterval(400);
  FTimer->SetOnTimer(TNotifyEvent(this, &TcxCustomSpinEdit::RepeatTick));
  FTimer->SetEnabled(true);
}

void TcxCustomSpinEdit::RepeatTick(TObject*) {
  if (!FTimer) return;
  if (FTimer->Interval() != 100) FTimer->SetInterval(100);
  const int Pressed = ViewInfo()->PressedButtonIndex;
  if (Pressed < 0 || Pressed >= ViewInfo()->ButtonCount()) return;
  Spin(TcxSpinDirection(ViewInfo()->Button(Pressed)->Index));
}

void TcxCustomSpinEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxCustomMaskEdit::MouseDown(Button, Shift, X, Y);
}

void TcxCustomSpinEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxCustomMaskEdit::MouseUp(Button, Shift, X, Y);
  if (Link.Alive()) StopSpinning();
}

bool TcxCustomSpinEdit::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (IsInplace() && !ActiveProperties()->UseMouseWheel() && !Shift.Contains(ssCtrl))
    return TcxCustomMaskEdit::DoMouseWheel(Shift, WheelDelta, MousePos);
  Spin(WheelDelta > 0 ? sdUp : sdDown);
  return true;
}

void TcxCustomSpinEdit::PasteFromClipboard() {
  if (FUserAction && !ActiveProperties()->CanEdit()) return;
  TcxObjectLinkScope Link(this);
  TcxCustomMaskEdit::PasteFromClipboard();
  if (Link.Alive()) FTyped = true;
}

void TcxCustomSpinEdit::CutToClipboard() {
  if (FUserAction && !ActiveProperties()->CanEdit()) return;
  TcxCustomMaskEdit::CutToClipboard();
}

// ---- The published editor ------------------------------------------------------------------------------------

TcxSpinEdit::TcxSpinEdit(TComponent* AOwner) : TcxCustomSpinEdit(AOwner) {
  UpdateEditorClasses();
  HandlePropertiesChanged(Properties());
  SetEditValue(Variant(0.0));
}

void TcxSpinEdit::PublishProperties(TPublisher<TcxSpinEdit>& P) {
  using T = TcxSpinEdit;
  P.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
  P.Property("BeepOnEnter", &T::BeepOnEnter, &T::SetBeepOnEnter).Default(true);
  P.Property("ImeMode", &T::ImeMode, &T::SetImeMode).Default(imDontCare);
  P.Property("ImeName", &T::ImeName, &T::SetImeName);
  P.Property("Properties", &T::Properties, &T::SetProperties);
  P.Property("Style", &T::Style, &T::SetStyle);
  P.Property("StyleDisabled", &T::StyleDisabled, &T::SetStyleDisabled);
  P.Property("StyleFocused", &T::StyleFocused, &T::SetStyleFocused);
  P.Property("StyleHot", &T::StyleHot, &T::SetStyleHot);
  P.Property("Value", [](const T& E) { return const_cast<T&>(E).GetValue(); }, [](T& E, Variant V) { E.SetValue(V); });
}
