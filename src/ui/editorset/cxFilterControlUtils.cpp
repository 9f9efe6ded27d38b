// Filter value editors per editor kind and their registry.

#include "ui/editorset/cxFilterControlUtils.h"

#include <map>

#include "ui/data/cxDataStorage.h"
#include "ui/editors/cxCurrencyEdit.h"
#include "ui/editors/cxHyperLinkEdit.h"
#include "ui/editors/cxMaskEdit.h"
#include "ui/editors/cxMemo.h"
#include "ui/editors/cxSpinEdit.h"
#include "ui/editors/cxTextEdit.h"
#include "ui/editors/cxTimeEdit.h"
#include "ui/editorset/cxCalc.h"
#include "ui/editorset/cxCalendar.h"
#include "ui/editorset/cxCheckBoxEdit.h"
#include "ui/editorset/cxDBLookupComboBox.h"
#include "ui/editorset/cxDropDownEditComboBox.h"
#include "ui/editorset/cxImageComboBox.h"
#include "ui/editorset/cxMRUEdit.h"
#include "ui/editorset/cxRadioGroup.h"

namespace {

constexpr TcxFilterControlOperators FilterCompareOperators = cxFilterOperatorRange(fcoEqual, fcoGreaterEqual);
constexpr TcxFilterControlOperators FilterLikeOperators = cxFilterOperatorRange(fcoLike, fcoNotLike);
constexpr TcxFilterControlOperators FilterBlankOperators = cxFilterOperatorRange(fcoBlanks, fcoNonBlanks);
constexpr TcxFilterControlOperators FilterRangeAndListOperators = cxFilterOperatorRange(fcoBetween, fcoNotInList);
constexpr TcxFilterControlOperators FilterListOperators = cxFilterOperatorRange(fcoInList, fcoNotInList);
constexpr TcxFilterControlOperators FilterEqualityOperators =
    cxFilterOperator(fcoEqual) | cxFilterOperator(fcoNotEqual) | FilterBlankOperators;

bool FilterValueTypeIsString(TcxValueTypeClass AValueType) { return AValueType && AValueType->IsString(); }

// The value editor's combo settings made a fixed list of texts (check box and radio group).
TcxCustomComboBoxProperties* FilterFixedListSettings(TcxCustomEditProperties* AProperties) {
  auto* Combo = dynamic_cast<TcxCustomComboBoxProperties*>(AProperties);
  if (!Combo) return nullptr;
  Combo->Items()->Clear();
  Combo->SetDropDownListStyle(lsFixedList);
  return Combo;
}

std::unique_ptr<TcxFilterEditsController>& FilterEditsControllerInstance() {
  static std::unique_ptr<TcxFilterEditsController> Instance;
  return Instance;
}

std::map<TClass, std::unique_ptr<TcxCustomFilterEditHelper>>& FilterEditHelperInstances() {
  static std::map<TClass, std::unique_ptr<TcxCustomFilterEditHelper>> Instances;
  return Instances;
}

}  // namespace

// ---- Base ---------------------------------------------------------------------------------------------------------

void TcxCustomFilterEditHelper::ClearSettingsEvents(TcxCustomEditProperties* AProperties) {
  if (!AProperties) return;
  AProperties->OnButtonClick = nullptr;
  AProperties->OnChange = nullptr;
  AProperties->OnEditValueChanged = nullptr;
  AProperties->OnValidate = nullptr;
}

void TcxCustomFilterEditHelper::InitializeValueEditor(TcxCustomEdit* AValueEditor, TcxCustomEditProperties* ASource) {
  if (!AValueEditor) return;
  InitializeSettings(AValueEditor->ActiveProperties(), ASource, KeepsButtons(ASource));
}

bool TcxCustomFilterEditHelper::KeepsButtons(TcxCustomEditProperties* AProperties) {
  return dynamic_cast<TcxCustomDropDownEditProperties*>(AProperties) ||
         dynamic_cast<TcxCustomSpinEditProperties*>(AProperties);
}

void TcxCustomFilterEditHelper::ReadFilterValue(TcxCustomEdit* AValueEditor, TcxCustomEditProperties* ASource,
                                                String& ADisplayText, Variant& AValue) {
  AValue = AValueEditor->EditValue();
  ADisplayText = ASource ? ASource->GetDisplayText(AValue) : String();
}

TcxFilterControlOperators TcxCustomFilterEditHelper::GetOperatorSet(TcxCustomEditProperties*,
                                                                    TcxValueTypeClass AValueType, bool AExtended) {
  TcxFilterControlOperators R = cxFilterOperatorRange(fcoEqual, fcoNonBlanks);
  if (AExtended) R |= FilterRangeAndListOperators;
  if (!FilterValueTypeIsString(AValueType)) R &= ~FilterLikeOperators;
  return R;
}

void TcxCustomFilterEditHelper::InitializeSettings(TcxCustomEditProperties* AProperties,
                                                   TcxCustomEditProperties* ASource, bool AKeepButtons) {
  if (!AProperties) return;
  AProperties->BeginUpdate();
  try {
    if (ASource) AProperties->Assign(ASource);
    AProperties->GetAlignment()->SetHorz(taLeftJustify);
    AProperties->GetAlignment()->SetVert(taTopJustify);
    AProperties->SetBeepOnError(false);
    if (!AKeepButtons) AProperties->Buttons()->Clear();
    AProperties->SetReadOnly(false);
    AProperties->SetValidateOnEnter(true);
    if (!ASource || !KeepsDefaultValuesProvider(ASource)) AProperties->AssignDefaultValuesProvider(nullptr);
    ClearSettingsEvents(AProperties);
  } catch (...) {
    AProperties->EndUpdate(false);
    throw;
  }
  AProperties->EndUpdate();
}

bool TcxCustomFilterEditHelper::AcceptsValue(TcxValueTypeClass AValueType, Variant& AValue) {
  if (VarIsNull(AValue) || !AValueType) return true;
  return AValueType->CoerceValue(AValue);
}

// ---- Text, memo, mask, combo box ----------------------------------------------------------------------------------

TClass TcxFilterTextEditHelper::GetValueEditorClass() { return TcxTextEdit::StaticClass(); }

void TcxFilterTextEditHelper::InitializeSettings(TcxCustomEditProperties* AProperties,
                                                 TcxCustomEditProperties* ASource, bool AKeepButtons) {
  TcxCustomFilterEditHelper::InitializeSettings(AProperties, ASource, AKeepButtons);
  auto* P = dynamic_cast<TcxCustomTextEditProperties*>(AProperties);
  if (!P) return;
  P->SetAutoSelect(true);
  P->SetHideSelection(true);
  P->SetViewStyle(vsNormal);
}

void TcxFilterTextEditHelper::ShowFilterValue(TcxCustomEdit* AValueEditor, TcxCustomEditProperties*,
                                              const Variant& AValue) {
  if (AValueEditor) AValueEditor->SetEditValue(AValue);
}

TcxFilterControlOperators TcxFilterMemoHelper::GetOperatorSet(TcxCustomEditProperties*, TcxValueTypeClass, bool) {
  return FilterLikeOperators | FilterBlankOperators;
}

TClass TcxFilterMaskEditHelper::GetValueEditorClass() { return TcxMaskEdit::StaticClass(); }

TcxFilterControlOperators TcxFilterMaskEditHelper::GetOperatorSet(TcxCustomEditProperties* AProperties,
                                                                  TcxValueTypeClass AValueType, bool AExtended) {
  TcxFilterControlOperators R = FilterCompareOperators | FilterBlankOperators;
  auto* Mask = dynamic_cast<TcxCustomMaskEditProperties*>(AProperties);
  if ((!Mask || !Mask->MaskInEffect()) && FilterValueTypeIsString(AValueType)) R |= FilterLikeOperators;
  if (AExtended) R |= FilterRangeAndListOperators;
  return R;
}

void TcxFilterMaskEditHelper::InitializeSettings(TcxCustomEditProperties* AProperties,
                                                 TcxCustomEditProperties* ASource, bool AKeepButtons) {
  TcxFilterTextEditHelper::InitializeSettings(AProperties, ASource, AKeepButtons);
  auto* P = dynamic_cast<TcxCustomMaskEditProperties*>(AProperties);
  if (!P) return;
  if (auto* Source = dynamic_cast<TcxCustomMaskEditProperties*>(ASource); Source && Source->MaskKind() == emkRegExpr)
    P->SetMaskKind(emkRegExprEx);
  P->SetAutoSelect(!P->MaskInEffect());
}

TClass TcxFilterComboBoxHelper::GetValueEditorClass() { return TcxComboBox::StaticClass(); }

void TcxFilterComboBoxHelper::InitializeSettings(TcxCustomEditProperties* AProperties,
                                                 TcxCustomEditProperties* ASource, bool AKeepButtons) {
  TcxFilterMaskEditHelper::InitializeSettings(AProperties, ASource, AKeepButtons);
  auto* P = dynamic_cast<TcxCustomComboBoxProperties*>(AProperties);
  if (!P) return;
  P->SetButtonGlyph(nullptr);
  P->SetDropDownRows(8);
  P->SetDropDownListStyle(lsEditList);
  P->SetImmediateDropDown(false);
  P->SetPopupAlignment(taLeftJustify);
  P->SetRevertable(false);
}

// ---- Check box ----------------------------------------------------------------------------------------------------

TClass TcxFilterCheckBoxHelper::GetValueEditorClass() { return TcxComboBox::StaticClass(); }

TcxFilterControlOperators TcxFilterCheckBoxHelper::GetOperatorSet(TcxCustomEditProperties*, TcxValueTypeClass, bool) {
  return FilterEqualityOperators;
}

void TcxFilterCheckBoxHelper::InitializeSettings(TcxCustomEditProperties* AProperties,
                                                 TcxCustomEditProperties* ASource, bool) {
  if (!AProperties) return;
  AProperties->BeginUpdate();
  try {
    if (TcxCustomComboBoxProperties* Combo = FilterFixedListSettings(AProperties))
      if (auto* Check = dynamic_cast<TcxCustomCheckBoxProperties*>(ASource)) {
        Combo->Items()->Add(Check->GetDisplayText(Check->ValueChecked()));
        Combo->Items()->Add(Check->GetDisplayText(Check->ValueUnchecked()));
      }
    AProperties->AssignDefaultValuesProvider(nullptr);
    ClearSettingsEvents(AProperties);
  } catch (...) {
    AProperties->EndUpdate(false);
    throw;
  }
  AProperties->EndUpdate();
}

void TcxFilterCheckBoxHelper::ReadFilterValue(TcxCustomEdit* AValueEditor, TcxCustomEditProperties* ASource,
                                              String& ADisplayText, Variant& AValue) {
  auto* Combo = dynamic_cast<TcxCustomTextEdit*>(AValueEditor);
  auto* Check = dynamic_cast<TcxCustomCheckBoxProperties*>(ASource);
  const int Index = Combo ? Combo->ItemIndex() : -1;
  if (!Check || Index < 0 || Index > 1) {
    AValue = Null();
    ADisplayText.clear();
    return;
  }
  AValue = Index == 0 ? Check->ValueChecked() : Check->ValueUnchecked();
  ADisplayText = Check->GetDisplayText(AValue);
}

void TcxFilterCheckBoxHelper::ShowFilterValue(TcxCustomEdit* AValueEditor, TcxCustomEditProperties* ASource,
                                              const Variant& AValue) {
  auto* Combo = dynamic_cast<TcxCustomTextEdit*>(AValueEditor);
  auto* Check = dynamic_cast<TcxCustomCheckBoxProperties*>(ASource);
  if (!Combo || !Check) return;
  switch (Check->GetStateByValue(AValue)) {
    case cbsChecked: Combo->SetItemIndex(0); break;
    case cbsUnchecked: Combo->SetItemIndex(1); break;
    default: Combo->SetItemIndex(-1); break;
  }
}

// ---- Calculator, date, currency, spin, image combo, time, hyperlink ----------------------------------------------

TClass TcxFilterCalcEditHelper::GetValueEditorClass() { return TcxCalcEdit::StaticClass(); }

TcxFilterControlOperators TcxFilterCalcEditHelper::GetOperatorSet(TcxCustomEditProperties*, TcxValueTypeClass,
                                                                  bool AExtended) {
  return FilterCompareOperators | FilterBlankOperators | (AExtended ? FilterRangeAndListOperators : 0);
}

void TcxFilterCalcEditHelper::InitializeSettings(TcxCustomEditProperties* AProperties,
                                                 TcxCustomEditProperties* ASource, bool AKeepButtons) {
  TcxFilterMaskEditHelper::InitializeSettings(AProperties, ASource, AKeepButtons);
  if (auto* P = dynamic_cast<TcxCustomCalcEditProperties*>(AProperties)) P->SetQuickClose(true);
}

TClass TcxFilterDateEditHelper::GetValueEditorClass() { return TcxDateEdit::StaticClass(); }

TcxFilterControlOperators TcxFilterDateEditHelper::GetOperatorSet(TcxCustomEditProperties*, TcxValueTypeClass,
                                                                  bool AExtended) {
  return FilterCompareOperators | FilterBlankOperators |
         (AExtended ? cxFilterOperatorRange(fcoBetween, fcoNextYear) : 0);
}

void TcxFilterDateEditHelper::InitializeSettings(TcxCustomEditProperties* AProperties,
                                                 TcxCustomEditProperties* ASource, bool AKeepButtons) {
  TcxFilterMaskEditHelper::InitializeSettings(AProperties, ASource, AKeepButtons);
  auto* P = dynamic_cast<TcxCustomDateEditProperties*>(AProperties);
  if (!P) return;
  P->SetDateButtons(TDateButtons{btnClear, btnToday});
  P->SetDateOnError(deNull);
  P->SetInputKind(ikRegExpr);
  P->SetSaveTime(true);
}

TClass TcxFilterCurrencyEditHelper::GetValueEditorClass() { return TcxCurrencyEdit::StaticClass(); }

TcxFilterControlOperators TcxFilterCurrencyEditHelper::GetOperatorSet(TcxCustomEditProperties*, TcxValueTypeClass,
                                                                      bool AExtended) {
  return FilterCompareOperators | FilterBlankOperators | (AExtended ? FilterRangeAndListOperators : 0);
}

void TcxFilterCurrencyEditHelper::InitializeSettings(TcxCustomEditProperties* AProperties,
                                                     TcxCustomEditProperties* ASource, bool AKeepButtons) {
  TcxFilterTextEditHelper::InitializeSettings(AProperties, ASource, AKeepButtons);
  auto* P = dynamic_cast<TcxCustomCurrencyEditProperties*>(AProperties);
  if (!P) return;
  P->SetMinValue(0);
  P->SetMaxValue(0);
  P->SetNullable(true);
  P->SetNullString(String());
}

TClass TcxFilterSpinEditHelper::GetValueEditorClass() { return TcxSpinEdit::StaticClass(); }

TcxFilterControlOperators TcxFilterSpinEditHelper::GetOperatorSet(TcxCustomEditProperties*, TcxValueTypeClass,
                                                                  bool AExtended) {
  return FilterCompareOperators | FilterBlankOperators | (AExtended ? FilterRangeAndListOperators : 0);
}

void TcxFilterSpinEditHelper::InitializeSettings(TcxCustomEditProperties* AProperties,
                                                 TcxCustomEditProperties* ASource, bool AKeepButtons) {
  TcxFilterMaskEditHelper::InitializeSettings(AProperties, ASource, AKeepButtons);
  if (auto* P = dynamic_cast<TcxCustomSpinEditProperties*>(AProperties)) P->SetCanEdit(true);
}

TClass TcxFilterImageComboBoxHelper::GetValueEditorClass() { return TcxImageComboBox::StaticClass(); }

TcxFilterControlOperators TcxFilterImageComboBoxHelper::GetOperatorSet(TcxCustomEditProperties*, TcxValueTypeClass,
                                                                       bool AExtended) {
  return FilterEqualityOperators | (AExtended ? FilterListOperators : 0);
}

void TcxFilterImageComboBoxHelper::InitializeSettings(TcxCustomEditProperties* AProperties,
                                                      TcxCustomEditProperties* ASource, bool AKeepButtons) {
  TcxFilterComboBoxHelper::InitializeSettings(AProperties, ASource, AKeepButtons);
  auto* P = dynamic_cast<TcxCustomImageComboBoxProperties*>(AProperties);
  if (!P) return;
  P->SetDropDownListStyle(lsFixedList);
  P->SetImmediateDropDown(true);
  P->SetShowDescriptions(true);
}

TClass TcxFilterTimeEditHelper::GetValueEditorClass() { return TcxTimeEdit::StaticClass(); }

void TcxFilterTimeEditHelper::InitializeValueEditor(TcxCustomEdit* AValueEditor, TcxCustomEditProperties* ASource) {
  TcxFilterSpinEditHelper::InitializeValueEditor(AValueEditor, ASource);
  if (auto* E = dynamic_cast<TcxCustomTimeEdit*>(AValueEditor)) E->SetTime(0);
}

TClass TcxFilterHyperLinkEditHelper::GetValueEditorClass() { return TcxHyperLinkEdit::StaticClass(); }

// ---- Radio group --------------------------------------------------------------------------------------------------

TClass TcxFilterRadioGroupHelper::GetValueEditorClass() { return TcxComboBox::StaticClass(); }

TcxFilterControlOperators TcxFilterRadioGroupHelper::GetOperatorSet(TcxCustomEditProperties*, TcxValueTypeClass,
                                                                    bool AExtended) {
  return FilterEqualityOperators | (AExtended ? FilterListOperators : 0);
}

void TcxFilterRadioGroupHelper::InitializeSettings(TcxCustomEditProperties* AProperties,
                                                   TcxCustomEditProperties* ASource, bool) {
  if (!AProperties) return;
  AProperties->BeginUpdate();
  try {
    if (TcxCustomComboBoxProperties* Combo = FilterFixedListSettings(AProperties))
      if (auto* Radio = dynamic_cast<TcxCustomRadioGroupProperties*>(ASource))
        for (int I = 0; I < Radio->Items()->Count(); ++I) Combo->Items()->Add(Radio->Items()->Items(I)->Caption());
    AProperties->AssignDefaultValuesProvider(nullptr);
    ClearSettingsEvents(AProperties);
  } catch (...) {
    AProperties->EndUpdate(false);
    throw;
  }
  AProperties->EndUpdate();
}

void TcxFilterRadioGroupHelper::ReadFilterValue(TcxCustomEdit* AValueEditor, TcxCustomEditProperties* ASource,
                                                String& ADisplayText, Variant& AValue) {
  auto* Combo = dynamic_cast<TcxCustomTextEdit*>(AValueEditor);
  auto* Radio = dynamic_cast<TcxCustomRadioGroupProperties*>(ASource);
  if (!Radio) {
    AValue = Null();
    ADisplayText.clear();
    return;
  }
  const int Index = Combo ? Combo->ItemIndex() : -1;
  if (Index < 0 || Index >= Radio->Items()->Count()) {
    AValue = Radio->DefaultValue();
    ADisplayText = Radio->DefaultCaption();
    return;
  }
  // An item without a value stands for its caption, as in the group itself.
  AValue = Radio->GetEditValueByIndex(Index);
  ADisplayText = Radio->Items()->Items(Index)->Caption();
}

void TcxFilterRadioGroupHelper::ShowFilterValue(TcxCustomEdit* AValueEditor, TcxCustomEditProperties* ASource,
                                                const Variant& AValue) {
  auto* Combo = dynamic_cast<TcxCustomTextEdit*>(AValueEditor);
  auto* Radio = dynamic_cast<TcxCustomRadioGroupProperties*>(ASource);
  if (!Combo || !Radio) return;
  Variant Index;
  Radio->PrepareDisplayValue(AValue, Index, false);
  Combo->SetItemIndex(VarIsNull(Index) ? -1 : Index.AsInteger());
}

// ---- Registry -----------------------------------------------------------------------------------------------------

void TcxFilterEditsController::Register(TClass AProperties, TClass AHelper) {
  if (!AProperties || !AHelper) return;
  TcxRegisteredClassList::Register(AProperties->ClassParent(), AHelper);
}

void TcxFilterEditsController::Unregister(TClass AProperties, TClass AHelper) {
  if (!AProperties) return;
  TcxRegisteredClassList::Unregister(AProperties->ClassParent(), AHelper);
}

TcxCustomFilterEditHelper* TcxFilterEditsController::FindHelper(TClass AProperties) const {
  const TClass Helper = FindHelperClass(AProperties);
  return Helper ? FilterEditHelperInstance(Helper) : nullptr;
}

TcxFilterEditsController* FilterEditsController() {
  auto& Instance = FilterEditsControllerInstance();
  if (!Instance) Instance = std::make_unique<TcxFilterEditsController>();
  return Instance.get();
}

bool FilterEditsControllerExists() { return FilterEditsControllerInstance() != nullptr; }

TcxCustomFilterEditHelper* FilterEditHelperInstance(TClass AHelper) {
  if (!AHelper || !AHelper->InheritsFrom(TcxCustomFilterEditHelper::StaticClass())) return nullptr;
  auto& Instances = FilterEditHelperInstances();
  auto It = Instances.find(AHelper);
  if (It == Instances.end())
    It = Instances
             .emplace(AHelper, std::unique_ptr<TcxCustomFilterEditHelper>(
                                   static_cast<TcxCustomFilterEditHelper*>(AHelper->CreateInstance(nullptr))))
             .first;
  return It->second.get();
}

namespace {

struct TFilterHelperPair {
  TClass (*Properties)();
  TClass (*Helper)();
};

// In order by settings class.
const TFilterHelperPair FilterHelperPairs[] = {
    {&TcxCalcEditProperties::StaticClass, &TcxFilterCalcEditHelper::StaticClass},
    {&TcxCheckBoxProperties::StaticClass, &TcxFilterCheckBoxHelper::StaticClass},
    {&TcxComboBoxProperties::StaticClass, &TcxFilterComboBoxHelper::StaticClass},
    {&TcxCurrencyEditProperties::StaticClass, &TcxFilterCurrencyEditHelper::StaticClass},
    {&TcxDateEditProperties::StaticClass, &TcxFilterDateEditHelper::StaticClass},
    {&TcxHyperLinkEditProperties::StaticClass, &TcxFilterHyperLinkEditHelper::StaticClass},
    {&TcxImageComboBoxProperties::StaticClass, &TcxFilterImageComboBoxHelper::StaticClass},
    {&TcxLookupComboBoxProperties::StaticClass, &TcxFilterLookupComboBoxHelper::StaticClass},
    {&TcxMaskEditProperties::StaticClass, &TcxFilterMaskEditHelper::StaticClass},
    {&TcxMemoProperties::StaticClass, &TcxFilterMemoHelper::StaticClass},
    {&TcxMRUEditProperties::StaticClass, &TcxFilterMRUEditHelper::StaticClass},
    {&TcxRadioGroupProperties::StaticClass, &TcxFilterRadioGroupHelper::StaticClass},
    {&TcxSpinEditProperties::StaticClass, &TcxFilterSpinEditHelper::StaticClass},
    {&TcxTextEditProperties::StaticClass, &TcxFilterTextEditHelper::StaticClass},
    {&TcxTimeEditProperties::StaticClass, &TcxFilterTimeEditHelper::StaticClass},
};

}  // namespace

void RegisterFilterEditHelper(TClass AProperties, TClass AHelper) {
  if (!AProperties || !AHelper) return;
  if (FilterEditsControllerExists()) {
    const TcxFilterEditsController* R = FilterEditsController();
    for (Integer I = 0; I < R->Count(); ++I)
      if (R->Items(I).KeyClass == AProperties->ClassParent() && R->Items(I).ValueClass == AHelper) return;
  }
  FilterEditsController()->Register(AProperties, AHelper);
}

void UnregisterFilterEditHelper(TClass AProperties, TClass AHelper) {
  if (!FilterEditsControllerExists()) return;
  FilterEditsController()->Unregister(AProperties, AHelper);
  if (FilterEditsController()->Count() == 0) FilterEditsControllerInstance().reset();
}

void cxFilterControlUtilsRegister() {
  for (const TFilterHelperPair& P : FilterHelperPairs) RegisterFilterEditHelper(P.Properties(), P.Helper());
}

void cxFilterControlUtilsUnregister() {
  for (const TFilterHelperPair& P : FilterHelperPairs) UnregisterFilterEditHelper(P.Properties(), P.Helper());
}
