// The button editor: the default ellipsis button, published settings, and the stored buttons
// replacing the default one when a form is read.

#include "ui/editors/cxButtonEdit.h"

#include "ui/foundation/cxClasses.h"

TcxCustomButtonEditProperties::TcxCustomButtonEditProperties(TPersistent* AOwner)
    : TcxCustomMaskEditProperties(AOwner) {
  Buttons()->Add()->SetKind(bkEllipsis);
}

TClass TcxCustomButtonEditProperties::GetContainerClass() { return TcxButtonEdit::StaticClass(); }

void TcxButtonEditProperties::PublishProperties(TPublisher<TcxButtonEditProperties>& P) {
  using T = TcxButtonEditProperties;
  P.Property("Alignment", &T::GetAlignment, &T::SetAlignment).Stored(&T::StoresAlignment);
  P.Property("AssignedValues", &T::AssignedValues, [](T& O, TcxTextEditPropertiesValues* V) { O.SetAssignedValues(V); });
  P.Property("AutoSelect", &T::AutoSelect, &T::SetAutoSelect).Default(true);
  P.Property("BeepOnError", &T::BeepOnError, &T::SetBeepOnError).Default(false);
  P.Property("Buttons", &T::Buttons, &T::SetButtons);
  P.Property("CaseInsensitive", &T::CaseInsensitive, &T::SetCaseInsensitive).Default(true);
  P.Property("CharCase", &T::CharCase, &T::SetCharCase).Default(ecNormal);
  P.Property("ClearKey", &T::ClearKey, &T::SetClearKey).Default(0);
  P.Property("ClickKey", &T::ClickKey, &T::SetClickKey).Default(16397);
  P.Property("EchoMode", &T::EchoMode, &T::SetEchoMode).Default(eemNormal);
  P.Property("HideCursor", &T::HideCursor, &T::SetHideCursor).Default(false);
  P.Property("HideSelection", &T::HideSelection, &T::SetHideSelection).Default(true);
  P.Property("IgnoreMaskBlank", &T::IgnoreMaskBlank, &T::SetIgnoreMaskBlank).Default(false);
  P.Property("ImeMode", &T::ImeMode, &T::SetImeMode).Default(imDontCare);
  P.Property("ImeName", &T::ImeName, &T::SetImeName);
  P.Property("IncrementalSearch", &T::IncrementalSearch, &T::SetIncrementalSearch).Default(true);
  P.Property("LookupItems", &T::LookupItems, [](T& O, TStringList* V) { O.SetLookupItems(V); });
  P.Property("LookupItemsSorted", &T::LookupItemsSorted, &T::SetLookupItemsSorted).Default(false);
  P.Property("MaskKind", &T::MaskKind, &T::SetMaskKind).Default(emkStandard);
  P.Property("EditMask", &T::StoredEditMask, &T::SetEditMask);
  P.Property("MaxLength", &T::MaxLength, &T::SetMaxLength).Stored(&T::IsMaxLengthStored);
  P.Property("OEMConvert", &T::OEMConvert, &T::SetOEMConvert).Default(false);
  P.Property("PasswordChar", [](const T& O) { return Integer(O.PasswordChar()); },
             [](T& O, Integer V) { O.SetPasswordChar(char32_t(V)); })
      .Default(0);
  P.Property("ReadOnly", &T::GetReadOnly, &T::SetReadOnly).Stored(&T::IsReadOnlyStored);
  P.Property("UseLeftAlignmentOnEditing", &T::UseLeftAlignmentOnEditing, &T::SetUseLeftAlignmentOnEditing)
      .Stored(&T::IsUseLeftAlignmentOnEditingStored);
  P.Property("ValidateOnEnter", &T::ValidateOnEnter, &T::SetValidateOnEnter).Default(true);
  P.Property("ViewStyle", &T::ViewStyle, &T::SetViewStyle).Default(vsNormal);
  P.Field("OnButtonClick", &T::OnButtonClick);
  P.Field("OnChange", &T::OnChange);
  P.Field("OnEditValueChanged", &T::OnEditValueChanged);
  P.Field("OnNewLookupDisplayText", &T::OnNewLookupDisplayText);
  P.Field("OnValidate", &T::OnValidate);
}

TcxCustomButtonEdit::TcxCustomButtonEdit(TComponent* AOwner) : TcxCustomMaskEdit(AOwner) { UpdateEditorClasses(); }

TcxCustomButtonEdit::TcxCustomButtonEdit(TComponent* AOwner, bool AIsInplace) : TcxCustomMaskEdit(AOwner, AIsInplace) {
  UpdateEditorClasses();
}

TcxButtonEdit::TcxButtonEdit(TComponent* AOwner) : TcxCustomButtonEdit(AOwner) {
  UpdateEditorClasses();
  HandlePropertiesChanged(Properties());
}

void TcxButtonEdit::ReadState(TReader* Reader) {
  if (!FDefaultButtonsDropped) {
    FDefaultButtonsDropped = true;
    Properties()->Buttons()->Clear();
    ActiveProperties()->Buttons()->Clear();
  }
  TcxCustomButtonEdit::ReadState(Reader);
}

void TcxButtonEdit::PublishProperties(TPublisher<TcxButtonEdit>& P) {
  using T = TcxButtonEdit;
  P.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
  P.Property("BeepOnEnter", &T::BeepOnEnter, &T::SetBeepOnEnter).Default(true);
  P.Property("ImeMode", &T::ImeMode, &T::SetImeMode).Default(imDontCare);
  P.Property("ImeName", &T::ImeName, &T::SetImeName);
  P.Property("Properties", &T::Properties, &T::SetProperties);
  P.Property("Style", &T::Style, &T::SetStyle);
  P.Property("StyleDisabled", &T::StyleDisabled, &T::SetStyleDisabled);
  P.Property("StyleFocused", &T::StyleFocused, &T::SetStyleFocused);
  P.Property("StyleHot", &T::StyleHot, &T::SetStyleHot);
  P.Property("Text", [](const T& E) { return const_cast<T&>(E).Text(); }, [](T& E, String V) { E.SetText(V); });
}

void cxButtonEditRegister() {
  TcxRegisteredClasses* R = GetEditPropertiesRegistry();
  if (R->GetIndexByClass(TcxButtonEditProperties::StaticClass()) < 0)
    R->Register(TcxButtonEditProperties::StaticClass(),
                TranslateResourceText("ButtonEdit|Represents an edit control with embedded buttons"));
}

void cxButtonEditUnregister() { GetEditPropertiesRegistry()->Unregister(TcxButtonEditProperties::StaticClass()); }
