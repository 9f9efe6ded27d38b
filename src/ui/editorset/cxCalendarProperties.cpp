// The date editor's settings: the kinds and their defaults, the input mask chosen by the input
// kind, text <-> date value, the shown time, validation with DateOnError and the range, and the
// start-up registration of the date editor kind.

#include <cmath>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "ui/editors/cxFormats.h"
#include "ui/editorset/cxCalendar.h"
#include "ui/foundation/cxClasses.h"

namespace {

TcxCustomEditPopupWindow* MakeDateEditPopupWindow(TcxCustomDropDownEdit* AEdit) {
  return new TcxDateEditPopupWindow(AEdit);
}

bool IsTimeItemKind(TcxDateTimeFormatItemKind AKind) {
  return AKind == dtikHour || AKind == dtikMinute || AKind == dtikSecond || AKind == dtikAmPm;
}

String DateEditTrimRight(const String& AText) { return TrimRight(AText); }

}  // namespace

// ---- Assigned values ----------------------------------------------------------------------------------

void TcxDateEditPropertiesValues::PublishProperties(TPublisher<TcxDateEditPropertiesValues>& P) {
  using T = TcxDateEditPropertiesValues;
  P.Property("DateButtons", &T::DateButtons, &T::SetDateButtons).Stored(&T::DateButtons);
  P.Property("InputKind", &T::InputKind, &T::SetInputKind).Stored(&T::InputKind);
  P.Property("MaxDate", &T::MaxDate, &T::SetMaxDate).Stored(false);
  P.Property("MinDate", &T::MinDate, &T::SetMinDate).Stored(false);
}

void TcxDateEditPropertiesValues::SetDateButtons(bool Value) {
  if (FDateButtons == Value) return;
  FDateButtons = Value;
  Changed();
}

void TcxDateEditPropertiesValues::SetInputKind(bool Value) {
  if (FInputKind == Value) return;
  FInputKind = Value;
  Changed();
}

void TcxDateEditPropertiesValues::RestoreDefaults() {
  BeginUpdate();
  try {
    TcxTextEditPropertiesValues::RestoreDefaults();
    SetDateButtons(false);
    SetInputKind(false);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxDateEditPropertiesValues::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxDateEditPropertiesValues*>(Source);
  if (!S) {
    TcxTextEditPropertiesValues::Assign(Source);
    return;
  }
  BeginUpdate();
  try {
    TcxTextEditPropertiesValues::Assign(Source);
    SetDateButtons(S->FDateButtons);
    SetInputKind(S->FInputKind);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// ---- Settings -------------------------------------------------------------------------------------------

TcxCustomDateEditProperties::TcxCustomDateEditProperties(TPersistent* AOwner) : TcxCustomPopupEditProperties(AOwner) {
  FAssignedValues.reset(static_cast<TcxCustomEditPropertiesValues*>(GetAssignedValuesClass()->CreateInstance(this)));
  cxRegisterDateEditProperties();
  BeginUpdate();
  SetCaseInsensitive(true);
  SetImmediateDropDown(false);
  SetPopupSizeable(false);
  EndUpdate(false);
  UpdateMask();
}

void TcxCustomDateEditProperties::SetArrowsForYear(bool Value) {
  if (Value == FArrowsForYear) return;
  FArrowsForYear = Value;
  Changed();
}

TDateButtons TcxCustomDateEditProperties::DateButtons() const {
  if (AssignedValues()->DateButtons()) return FDateButtons;
  return FKind == ckDate ? TDateButtons{btnClear, btnToday} : TDateButtons{btnClear, btnNow};
}

void TcxCustomDateEditProperties::SetDateButtons(TDateButtons Value) {
  if (AssignedValues()->DateButtons() && Value == FDateButtons) return;
  FDateButtons = Value;
  BeginUpdate();
  AssignedValues()->SetDateButtons(true);
  EndUpdate(false);
  Changed();
}

void TcxCustomDateEditProperties::SetDateOnError(TDateOnError Value) {
  if (Value == FDateOnError) return;
  FDateOnError = Value;
  Changed();
}

TcxInputKind TcxCustomDateEditProperties::InputKind() const {
  if (AssignedValues()->InputKind()) return FInputKind;
  return FKind == ckDate ? ikRegExpr : ikMask;
}

void TcxCustomDateEditProperties::SetInputKind(TcxInputKind Value) {
  if (AssignedValues()->InputKind() && Value == FInputKind) return;
  FInputKind = Value;
  BeginUpdate();
  AssignedValues()->SetInputKind(true);
  EndUpdate(false);
  Changed();
}

void TcxCustomDateEditProperties::SetKind(TcxCalendarKind Value) {
  if (Value == FKind) return;
  FKind = Value;
  Changed();
}

void TcxCustomDateEditProperties::SetSaveTime(bool Value) {
  if (Value == FSaveTime) return;
  FSaveTime = Value;
  Changed();
}

void TcxCustomDateEditProperties::SetShowTime(bool Value) {
  if (Value == FShowTime) return;
  FShowTime = Value;
  Changed();
}

void TcxCustomDateEditProperties::SetYearsInMonthList(bool Value) {
  if (Value == FYearsInMonthList) return;
  FYearsInMonthList = Value;
  Changed();
}

void TcxCustomDateEditProperties::UpdateMask() {
  FEmptyTextsValid = false;
  if (FUpdatingMask) return;
  FUpdatingMask = true;
  BeginUpdate();
  try {
    const TcxFormatController& Controller = GetFormatController();
    const bool DateTime = FKind == ckDateTime;
    switch (InputKind()) {
      case ikMask:
        SetMaskKind(emkStandard);
        SetEditMask(DateTime ? Controller.StandardDateTimeEditMask() : Controller.StandardDateEditMask());
        break;
      case ikRegExpr:
        SetMaskKind(emkRegExprEx);
        SetEditMask(DateTime ? Controller.RegExprDateTimeEditMask() : Controller.RegExprDateEditMask());
        break;
      case ikStandard: SetEditMask(String()); break;
    }
  } catch (...) {
    EndUpdate(false);
    FUpdatingMask = false;
    throw;
  }
  EndUpdate(false);
  FUpdatingMask = false;
}

void TcxCustomDateEditProperties::Changed() {
  FEmptyTextsValid = false;
  if (!IsChangedNotificationLocked()) UpdateMask();
  TcxCustomPopupEditProperties::Changed();
}

void TcxCustomDateEditProperties::FormatChanged() {
  FEmptyTextsValid = false;
  TcxCustomPopupEditProperties::FormatChanged();
}

void TcxCustomDateEditProperties::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxCustomDateEditProperties*>(Source);
  if (!S) {
    TcxCustomPopupEditProperties::Assign(Source);
    return;
  }
  BeginUpdate();
  try {
    TcxCustomPopupEditProperties::Assign(Source);
    SetArrowsForYear(S->FArrowsForYear);
    AssignedValues()->SetDateButtons(false);
    if (S->AssignedValues()->DateButtons()) SetDateButtons(S->FDateButtons);
    SetDateOnError(S->FDateOnError);
    AssignedValues()->SetInputKind(false);
    if (S->AssignedValues()->InputKind()) SetInputKind(S->FInputKind);
    SetKind(S->FKind);
    SetSaveTime(S->FSaveTime);
    SetShowTime(S->FShowTime);
    SetYearsInMonthList(S->FYearsInMonthList);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

TClass TcxCustomDateEditProperties::GetContainerClass() { return TcxDateEdit::StaticClass(); }

TcxCustomDropDownEditProperties::TPopupWindowFactory TcxCustomDateEditProperties::GetPopupWindowClass() {
  return &MakeDateEditPopupWindow;
}

TcxMaskEditModeClass TcxCustomDateEditProperties::ModeClassForKind(TcxEditMaskKind AKind) {
  if (AKind == emkStandard) return cxMaskEditModeClass<TcxDateEditMaskStandardMode>();
  return TcxCustomPopupEditProperties::ModeClassForKind(AKind);
}

// ---- Texts and values --------------------------------------------------------------------------------------

String TcxCustomDateEditProperties::GetEmptyText(bool AForEditing) {
  if (!FEmptyTextsValid) {
    FEmptyTexts[0] = BuildEmptyText(false);
    FEmptyTexts[1] = BuildEmptyText(true);
    FEmptyTextsValid = true;
  }
  return FEmptyTexts[AForEditing ? 1 : 0];
}

String TcxCustomDateEditProperties::BuildEmptyText(bool AForEditing) {
  String Text = MaskInEffect() ? FormattingMode()->GetBlankText() : String();
  if (AForEditing && FKind == ckDateTime && InputKind() == ikMask) {
    // The empty editing text shows a zero time instead of blanks.
    const TcxDateTimeFormatInfo& Info = GetFormatController().DateTimeFormatInfo();
    size_t First = Info.Items.size();
    for (size_t I = 0; I < Info.Items.size(); ++I)
      if (IsTimeItemKind(Info.Items[I].Kind)) {
        First = I;
        break;
      }
    size_t N = 0;
    for (size_t I = First; I < Info.Items.size(); ++I)
      N += size_t(TcxFormatController::GetFormatItemWidth(Info.Items[I]));
    String ZeroText;
    DateValueToText(true, true, false, ZeroText, 0);
    const size_t TextLength = Utf8Length(Text), ZeroLength = Utf8Length(ZeroText);
    if (N > 0 && N <= TextLength && N <= ZeroLength)
      Text = Utf8Copy(Text, 0, TextLength - N) + Utf8Copy(ZeroText, ZeroLength - N, N);
  }
  return Text;
}

Variant TcxCustomDateEditProperties::TextToDateValue(const String& AText) {
  if (AText == GetEmptyText(false) || AText == GetEmptyText(true)) return Null();
  TDateTime Date = NullDate;
  if (ConvertTextToDate(AText, !GetFormatController().UsePlatformDateTimeFormats(), Date) && Date != NullDate)
    return VarFromDateTime(Date);
  if (FDateOnError == deToday) return VarFromDateTime(FKind == ckDateTime ? Now() : ::Date());
  return Null();
}

bool TcxCustomDateEditProperties::IsTimeShown(bool AForEditing, TDateTime AValue) {
  const bool HasTime = TimePartOf(AValue) != 0;
  if (AForEditing) {
    if (FKind == ckDateTime) return HasTime || InputKind() == ikMask;
    return FShowTime && HasTime && InputKind() == ikStandard;
  }
  return !(FKind == ckDate && !FShowTime);
}

String TcxCustomDateEditProperties::DateToEditingText(TDateTime ADate) {
  String Text;
  DateValueToText(InputKind() == ikMask, FKind == ckDateTime, false, Text, ADate);
  return DateEditTrimRight(Text);
}

String TcxCustomDateEditProperties::FormatDateValue(const Variant& AValue, bool AForEditing) {
  if (VarIsNull(AValue) || VarIsEmpty(AValue) || VarIsNullDate(AValue) || (VarIsStr(AValue) && VarToStr(AValue).empty()))
    return GetEmptyText(AForEditing);
  TDateTime Date;
  if (VarIsStr(AValue)) {
    const Variant Value = TextToDateValue(VarToStr(AValue));
    if (VarIsNull(Value) || VarIsNullDate(Value)) throw EConvertError(TranslateResourceText(cxSDateEditConvertError));
    Date = Value.AsDouble();
  } else if (AValue.VarType() == varDate || VarIsNumeric(AValue)) {
    Date = AValue.AsDouble();
  } else {
    throw EConvertError(TranslateResourceText(cxSDateEditConvertError));
  }
  if (!IsTimeShown(AForEditing, Date)) Date = DateOnlyOf(Date);
  String Text;
  if (AForEditing)
    DateValueToText(InputKind() == ikMask, FKind == ckDateTime, false, Text, Date);
  else
    DateValueToText(false, false, false, Text, Date);
  Text = DateEditTrimRight(Text);
  if (AForEditing && MaskInEffect()) {
    TcxMaskEditCustomMode* Mode = FormattingMode();
    if (Mode->Kind() != emkStandard) Text = Mode->ConformValueText(Text, true);
  }
  return Text;
}

void TcxCustomDateEditProperties::PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditing) {
  ADisplayValue = Variant(FormatDateValue(AEditValue, AEditing));
}

bool TcxCustomDateEditProperties::AcceptsEditValue(const Variant& AValue) {
  if (VarIsStr(AValue)) {
    try {
      const Variant Value = TextToDateValue(VarToStr(AValue));
      return !VarIsNull(Value) && !VarIsNullDate(Value);
    } catch (const std::exception&) {
      return false;
    }
  }
  return VarIsNull(AValue) || VarIsEmpty(AValue) || AValue.VarType() == varDate || VarIsNumeric(AValue);
}

bool TcxCustomDateEditProperties::AcceptTextValue(Variant& AValue) {
  if (InputKind() != ikStandard) return TcxCustomPopupEditProperties::AcceptTextValue(AValue);
  TDateTime Date;
  return ConvertTextToDate(VarToStr(AValue), !GetFormatController().UsePlatformDateTimeFormats(), Date);
}

// ---- Range ---------------------------------------------------------------------------------------------------

bool TcxCustomDateEditProperties::IsMinDateInEffect() {
  const double Min = MinValue(), Max = MaxValue();
  if (Min != 0 && Max != 0) return Max > Min;
  return Min != 0;
}

bool TcxCustomDateEditProperties::IsMaxDateInEffect() {
  const double Min = MinValue(), Max = MaxValue();
  if (Min != 0 && Max != 0) return Max > Min;
  return Max != 0;
}

bool TcxCustomDateEditProperties::IsValueBoundChecked(int AKind) {
  return AKind == 0 ? IsMinDateInEffect() : IsMaxDateInEffect();
}

bool TcxCustomDateEditProperties::HasValueBounds() { return IsMinDateInEffect() || IsMaxDateInEffect(); }

// ---- Validation ------------------------------------------------------------------------------------------------

void TcxCustomDateEditProperties::ValidateDisplayValue(Variant& ADisplayValue, String& AErrorText, bool& AError,
                                                       TcxCustomEdit* AEdit) {
  auto* Edit = dynamic_cast<TcxCustomDateEdit*>(AEdit);
  AErrorText = TranslateResourceText(cxSDateEditInvalidDate);
  AError = false;
  const String EmptyEditing = GetEmptyText(true);
  String Text;
  TDateTime Date = 0;
  bool HandlerError = false;
  auto IsEmptyText = [&](const String& S) { return S == EmptyEditing || Trim(S).empty(); };
  auto ResetDisplay = [&] {
    if (Edit) ADisplayValue = Variant(Edit->GetEditingText());
  };
  try {
    Text = VarToStr(ADisplayValue);
    bool ReadFailed = false;
    if (!IsEmptyText(Text)) ReadFailed = !ParseDateText(Text, Date);
    AError = ReadFailed;
    const bool HasHandler = Edit && (Edit->Properties()->OnValidate || Edit->GetEffectiveProperties()->OnValidate);
    if (HasHandler) {
      if (!ReadFailed && !IsEmptyText(Text)) ADisplayValue = Variant(DateToEditingText(Date));
      bool HandlerChanged = false;
      TcxObjectLinkScope Link(Edit);
      RunValidateHandler(ADisplayValue, AErrorText, HandlerChanged, Edit, AError);
      if (!Link.Alive()) return;
      HandlerError = AError;
      if (!AError) {
        Text = VarToStr(ADisplayValue);
        if (!IsEmptyText(Text)) AError = !ParseDateText(Text, Date);
      }
    } else if (ReadFailed) {
      switch (FDateOnError) {
        case deNoChange: break;
        case deToday:
          Date = FKind == ckDateTime ? Now() : ::Date();
          AError = false;
          break;
        case deNull:
          Date = NullDate;
          AError = false;
          break;
      }
    }
  } catch (const std::exception&) {
    AError = true;
  }
  if (AError) {
    if (!HandlerError) ResetDisplay();
    return;
  }
  if (Date == NullDate || IsEmptyText(Text)) {
    // The empty value: in the date kind a saved time of day survives alone.
    const TDateTime Saved = Edit ? Edit->SavedTime() : 0;
    if (FKind == ckDate && FSaveTime && Saved != 0 && Date != NullDate) {
      ADisplayValue = VarFromDateTime(Saved);
    } else {
      if (Edit) Edit->SetSavedTime(0);
      ADisplayValue = Variant(EmptyEditing);
    }
    return;
  }
  if (HasValueBounds() && ((IsMinDateInEffect() && Date < MinValue()) || (IsMaxDateInEffect() && Date > MaxValue()))) {
    AError = true;
    AErrorText = TranslateResourceText(cxSDateEditOutOfBounds);
    ResetDisplay();
    return;
  }
  if (FKind == ckDate && Edit) {
    if (TimePartOf(Date) != 0)
      Edit->SetSavedTime(std::fabs(TimePartOf(Date)));
    else if (FSaveTime)
      Date += DateTimeSign(Date) * Edit->SavedTime();
    else
      Edit->SetSavedTime(0);
  }
  ADisplayValue = VarFromDateTime(Date);
}

// ---- Time items of the date-and-time mask ------------------------------------------------------------------------

bool TcxCustomDateEditProperties::GetTimeItemAt(Integer APosition, TcxTimeEditItem& AItem) {
  if (FKind != ckDateTime || InputKind() != ikMask) return false;
  const TcxFormatController& Controller = GetFormatController();
  const TcxDateTimeFormatInfo& Info = Controller.DateTimeFormatInfo();
  TcxDateTimeFormatItemInfo ItemInfo;
  if (!Controller.FindFormatItemAtPos(Info, APosition, ItemInfo) || !IsTimeItemKind(ItemInfo.Kind)) return false;
  switch (ItemInfo.Kind) {
    case dtikHour: AItem.Kind = tikHour; break;
    case dtikMinute: AItem.Kind = tikMinute; break;
    case dtikSecond: AItem.Kind = tikSecond; break;
    default: AItem.Kind = tikDesignator; break;
  }
  AItem.Start = ItemInfo.ItemZoneStart;
  AItem.Length = ItemInfo.ItemZoneLength;
  AItem.AmPmForm = ItemInfo.AmPmForm;
  AItem.Use24HourFormat = true;
  for (const TcxDateTimeFormatItem& I : Info.Items)
    if (I.Kind == dtikHour) AItem.Use24HourFormat = I.Data.rfind("24", 0) == 0;
  return true;
}

char32_t TcxCustomDateEditProperties::BlankAt(Integer APosition) {
  TcxTimeEditItem Item;
  if (GetTimeItemAt(APosition, Item)) return Item.Kind == tikDesignator ? 0 : U'0';
  return U' ';
}

char32_t TcxDateEditMaskStandardMode::BlankAt(Integer APosition) {
  auto* P = FEdit ? dynamic_cast<TcxCustomDateEditProperties*>(&FEdit->ModeProperties())
                  : dynamic_cast<TcxCustomDateEditProperties*>(FProperties);
  return P ? P->BlankAt(APosition) : TcxMaskEditStandardMode::BlankAt(APosition);
}

// ---- Published settings and registration --------------------------------------------------------------------

void TcxDateEditProperties::PublishProperties(TPublisher<TcxDateEditProperties>& P) {
  using T = TcxDateEditProperties;
  P.Property("Alignment", &T::GetAlignment, &T::SetAlignment).Stored(&T::StoresAlignment);
  P.Property("ArrowsForYear", &T::ArrowsForYear, &T::SetArrowsForYear).Default(true);
  P.Property("AssignedValues", &T::AssignedValues, [](T& O, TcxDateEditPropertiesValues* V) { O.SetAssignedValues(V); });
  P.Property("AutoSelect", &T::AutoSelect, &T::SetAutoSelect).Default(true);
  P.Property("ButtonGlyph", &T::ButtonGlyph, &T::SetButtonGlyph).Stored(&T::IsButtonGlyphStored);
  P.Property("ClearKey", &T::ClearKey, &T::SetClearKey).Default(0);
  P.Property("DateButtons", &T::DateButtons, &T::SetDateButtons).Stored(&T::IsDateButtonsStored);
  P.Property("DateOnError", &T::DateOnError, &T::SetDateOnError).Default(deNoChange);
  P.Property("ImeMode", &T::ImeMode, &T::SetImeMode).Default(imDontCare);
  P.Property("ImeName", &T::ImeName, &T::SetImeName);
  P.Property("ImmediatePost", &T::ImmediatePost, &T::SetImmediatePost).Default(false);
  P.Property("InputKind", &T::InputKind, &T::SetInputKind).Stored(&T::IsInputKindStored);
  P.Property("Kind", &T::Kind, &T::SetKind).Default(ckDate);
  P.Property("MaxDate", [](const T& O) { return const_cast<T&>(O).MaxDate(); }, &T::SetMaxDate)
      .Stored(&T::IsMaxValueStored);
  P.Property("MinDate", [](const T& O) { return const_cast<T&>(O).MinDate(); }, &T::SetMinDate)
      .Stored(&T::IsMinValueStored);
  P.Property("PostPopupValueOnTab", &T::PostPopupValueOnTab, &T::SetPostPopupValueOnTab).Default(false);
  P.Property("ReadOnly", &T::GetReadOnly, &T::SetReadOnly).Stored(&T::IsReadOnlyStored);
  P.Property("SaveTime", &T::SaveTime, &T::SetSaveTime).Default(true);
  P.Property("ShowTime", &T::ShowTime, &T::SetShowTime).Default(true);
  P.Property("UseLeftAlignmentOnEditing", &T::UseLeftAlignmentOnEditing, &T::SetUseLeftAlignmentOnEditing)
      .Stored(&T::IsUseLeftAlignmentOnEditingStored);
  P.Property("ValidateOnEnter", &T::ValidateOnEnter, &T::SetValidateOnEnter).Default(true);
  P.Property("YearsInMonthList", &T::YearsInMonthList, &T::SetYearsInMonthList).Default(true);
  P.Field("OnChange", &T::OnChange);
  P.Field("OnCloseUp", &T::OnCloseUp);
  P.Field("OnEditValueChanged", &T::OnEditValueChanged);
  P.Field("OnInitPopup", &T::OnInitPopup);
  P.Field("OnPopup", &T::OnPopup);
  P.Field("OnValidate", &T::OnValidate);
}

void cxRegisterDateEditProperties() {
  TcxRegisteredClasses* Registry = GetEditPropertiesRegistry();
  if (Registry->GetIndexByClass(TcxDateEditProperties::StaticClass()) < 0)
    Registry->Register(TcxDateEditProperties::StaticClass(), cxSDateEditRegistration);
}

