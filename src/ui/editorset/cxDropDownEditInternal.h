#pragma once
// Shared by the sources of the drop-down editor unit: the published blocks that the combo box
// and the popup editor have in common, in the order in which they are streamed.

#include "platform/classes/TypInfo.h"

namespace bx_ui_editorset {

// The settings' first block: alignment, the mask and text input, and the drop-down events.
template <class T>
void PublishDropDownPropertiesHead(TPublisher<T>& P) {
  P.Property("Alignment", &T::GetAlignment, &T::SetAlignment).Stored(&T::StoresAlignment);
  P.Property("CaseInsensitive", &T::CaseInsensitive, &T::SetCaseInsensitive).Default(true);
  P.Property("EditMask", &T::StoredEditMask, &T::SetEditMask);
  P.Property("IgnoreMaskBlank", &T::IgnoreMaskBlank, &T::SetIgnoreMaskBlank).Default(false);
  P.Property("ImeMode", &T::ImeMode, &T::SetImeMode).Default(imDontCare);
  P.Property("ImeName", &T::ImeName, &T::SetImeName);
  P.Property("MaskKind", &T::MaskKind, &T::SetMaskKind).Default(emkStandard);
  P.Property("MaxLength", &T::MaxLength, &T::SetMaxLength).Stored(&T::IsMaxLengthStored);
  P.Property("OEMConvert", &T::OEMConvert, &T::SetOEMConvert).Default(false);
  P.Property("UseLeftAlignmentOnEditing", &T::UseLeftAlignmentOnEditing, &T::SetUseLeftAlignmentOnEditing)
      .Stored(&T::IsUseLeftAlignmentOnEditingStored);
  P.Field("OnChange", &T::OnChange);
  P.Field("OnCloseUp", &T::OnCloseUp);
  P.Field("OnEditValueChanged", &T::OnEditValueChanged);
  P.Field("OnInitPopup", &T::OnInitPopup);
  P.Field("OnPopup", &T::OnPopup);
  P.Field("OnValidate", &T::OnValidate);
}

// The control's last block: Enter, size limits, input method and the editing and docking events.
template <class T>
void PublishDropDownControlTail(TPublisher<T>& P) {
  P.Property("BeepOnEnter", &T::BeepOnEnter, &T::SetBeepOnEnter).Default(true);
  P.Property("Constraints", &T::Constraints, [](T& c, TSizeConstraints* v) { c.Constraints()->Assign(v); });
  P.Property("ImeMode", &T::ImeMode, &T::SetImeMode).Default(imDontCare);
  P.Property("ImeName", &T::ImeName, &T::SetImeName);
  P.Field("OnEditing", &T::OnEditing);
  P.Field("OnEndDock", &T::OnEndDock);
  P.Field("OnStartDock", &T::OnStartDock);
}

}  // namespace bx_ui_editorset
