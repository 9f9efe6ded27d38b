#pragma once
// Filter value editors: for a column's editor settings, which editor takes a condition's value,
// how its settings are prepared from the column's, how the value is read back and shown, and
// which operators make sense. A registry maps an editor-settings class (keyed by its custom base
// class, so that descendants find it too) to a helper class; helpers keep no state, each has one
// shared instance.

#include <cstdint>
#include <memory>

#include "platform/rtl/Variants.h"
#include "ui/foundation/cxClasses.h"

class TcxCustomEdit;
class TcxCustomEditProperties;
class TcxValueType;
using TcxValueTypeClass = const TcxValueType*;

// The operators of a filter condition (0 is never offered).
enum TcxFilterControlOperator {
  fcoNone, fcoEqual, fcoNotEqual, fcoLess, fcoLessEqual, fcoGreater, fcoGreaterEqual, fcoLike, fcoNotLike,
  fcoBlanks, fcoNonBlanks, fcoBetween, fcoNotBetween, fcoInList, fcoNotInList, fcoYesterday, fcoToday,
  fcoTomorrow, fcoLastWeek, fcoLastMonth, fcoLastYear, fcoThisWeek, fcoThisMonth, fcoThisYear, fcoNextWeek,
  fcoNextMonth, fcoNextYear
};
// A set of operators: bit n stands for operator n.
using TcxFilterControlOperators = uint32_t;
constexpr TcxFilterControlOperators cxFilterOperator(TcxFilterControlOperator AOperator) {
  return TcxFilterControlOperators(1) << unsigned(AOperator);
}
// Operators AFirst to ALast.
constexpr TcxFilterControlOperators cxFilterOperatorRange(TcxFilterControlOperator AFirst,
                                                          TcxFilterControlOperator ALast) {
  TcxFilterControlOperators R = 0;
  for (unsigned I = unsigned(AFirst); I <= unsigned(ALast); ++I) R |= TcxFilterControlOperators(1) << I;
  return R;
}

class TcxCustomFilterEditHelper : public TObject {
  BX_CLASS(TcxCustomFilterEditHelper, TObject)
public:
  using TOwnerType = TObject;
  explicit TcxCustomFilterEditHelper(TObject* = nullptr) {}

  // Clears OnButtonClick, OnChange, OnEditValueChanged and OnValidate.
  virtual void ClearSettingsEvents(TcxCustomEditProperties* AProperties);
  // Prepares the value editor's settings from the column's.
  virtual void InitializeValueEditor(TcxCustomEdit* AValueEditor, TcxCustomEditProperties* ASource);
  virtual bool KeepsDefaultValuesProvider(TcxCustomEditProperties* ASource) { return true; }
  // Drop-down and spin settings keep their buttons.
  virtual bool KeepsButtons(TcxCustomEditProperties* AProperties);
  // The editor class of the value editor (none in the base).
  virtual TClass GetValueEditorClass() { return nullptr; }
  virtual void ReadFilterValue(TcxCustomEdit* AValueEditor, TcxCustomEditProperties* ASource, String& ADisplayText,
                               Variant& AValue);
  virtual TcxFilterControlOperators GetOperatorSet(TcxCustomEditProperties* AProperties,
                                                   TcxValueTypeClass AValueType, bool AExtended);
  virtual void InitializeSettings(TcxCustomEditProperties* AProperties, TcxCustomEditProperties* ASource,
                                  bool AKeepButtons);
  // Null passes; otherwise the value is converted in place to the value type's variant type.
  virtual bool AcceptsValue(TcxValueTypeClass AValueType, Variant& AValue);
  virtual void ShowFilterValue(TcxCustomEdit* AValueEditor, TcxCustomEditProperties* ASource, const Variant& AValue) {}
  // True where the value editor lists texts that stand for values.
  virtual bool UsesDisplayText() { return false; }
};

class TcxFilterTextEditHelper : public TcxCustomFilterEditHelper {
  BX_CLASS(TcxFilterTextEditHelper, TcxCustomFilterEditHelper)
public:
  using TcxCustomFilterEditHelper::TcxCustomFilterEditHelper;
  TClass GetValueEditorClass() override;
  void InitializeSettings(TcxCustomEditProperties* AProperties, TcxCustomEditProperties* ASource,
                          bool AKeepButtons) override;
  void ShowFilterValue(TcxCustomEdit* AValueEditor, TcxCustomEditProperties* ASource, const Variant& AValue) override;
};

class TcxFilterMemoHelper : public TcxFilterTextEditHelper {
  BX_CLASS(TcxFilterMemoHelper, TcxFilterTextEditHelper)
public:
  using TcxFilterTextEditHelper::TcxFilterTextEditHelper;
  TcxFilterControlOperators GetOperatorSet(TcxCustomEditProperties* AProperties, TcxValueTypeClass AValueType,
                                           bool AExtended) override;
};

class TcxFilterMaskEditHelper : public TcxFilterTextEditHelper {
  BX_CLASS(TcxFilterMaskEditHelper, TcxFilterTextEditHelper)
public:
  using TcxFilterTextEditHelper::TcxFilterTextEditHelper;
  TClass GetValueEditorClass() override;
  TcxFilterControlOperators GetOperatorSet(TcxCustomEditProperties* AProperties, TcxValueTypeClass AValueType,
                                           bool AExtended) override;
  void InitializeSettings(TcxCustomEditProperties* AProperties, TcxCustomEditProperties* ASource,
                          bool AKeepButtons) override;
};

class TcxFilterComboBoxHelper : public TcxFilterMaskEditHelper {
  BX_CLASS(TcxFilterComboBoxHelper, TcxFilterMaskEditHelper)
public:
  using TcxFilterMaskEditHelper::TcxFilterMaskEditHelper;
  TClass GetValueEditorClass() override;
  void InitializeSettings(TcxCustomEditProperties* AProperties, TcxCustomEditProperties* ASource,
                          bool AKeepButtons) override;
};

// The value editor is a fixed list of the checked and the unchecked text.
class TcxFilterCheckBoxHelper : public TcxCustomFilterEditHelper {
  BX_CLASS(TcxFilterCheckBoxHelper, TcxCustomFilterEditHelper)
public:
  using TcxCustomFilterEditHelper::TcxCustomFilterEditHelper;
  TClass GetValueEditorClass() override;
  TcxFilterControlOperators GetOperatorSet(TcxCustomEditProperties* AProperties, TcxValueTypeClass AValueType,
                                           bool AExtended) override;
  void InitializeSettings(TcxCustomEditProperties* AProperties, TcxCustomEditProperties* ASource,
                          bool AKeepButtons) override;
  void ReadFilterValue(TcxCustomEdit* AValueEditor, TcxCustomEditProperties* ASource, String& ADisplayText,
                       Variant& AValue) override;
  void ShowFilterValue(TcxCustomEdit* AValueEditor, TcxCustomEditProperties* ASource, const Variant& AValue) override;
  bool UsesDisplayText() override { return true; }
};

class TcxFilterCalcEditHelper : public TcxFilterMaskEditHelper {
  BX_CLASS(TcxFilterCalcEditHelper, TcxFilterMaskEditHelper)
public:
  using TcxFilterMaskEditHelper::TcxFilterMaskEditHelper;
  TClass GetValueEditorClass() override;
  TcxFilterControlOperators GetOperatorSet(TcxCustomEditProperties* AProperties, TcxValueTypeClass AValueType,
                                           bool AExtended) override;
  void InitializeSettings(TcxCustomEditProperties* AProperties, TcxCustomEditProperties* ASource,
                          bool AKeepButtons) override;
};

class TcxFilterDateEditHelper : public TcxFilterMaskEditHelper {
  BX_CLASS(TcxFilterDateEditHelper, TcxFilterMaskEditHelper)
public:
  using TcxFilterMaskEditHelper::TcxFilterMaskEditHelper;
  TClass GetValueEditorClass() override;
  TcxFilterControlOperators GetOperatorSet(TcxCustomEditProperties* AProperties, TcxValueTypeClass AValueType,
                                           bool AExtended) override;
  void InitializeSettings(TcxCustomEditProperties* AProperties, TcxCustomEditProperties* ASource,
                          bool AKeepButtons) override;
};

class TcxFilterCurrencyEditHelper : public TcxFilterTextEditHelper {
  BX_CLASS(TcxFilterCurrencyEditHelper, TcxFilterTextEditHelper)
public:
  using TcxFilterTextEditHelper::TcxFilterTextEditHelper;
  TClass GetValueEditorClass() override;
  TcxFilterControlOperators GetOperatorSet(TcxCustomEditProperties* AProperties, TcxValueTypeClass AValueType,
                                           bool AExtended) override;
  void InitializeSettings(TcxCustomEditProperties* AProperties, TcxCustomEditProperties* ASource,
                          bool AKeepButtons) override;
};

class TcxFilterSpinEditHelper : public TcxFilterMaskEditHelper {
  BX_CLASS(TcxFilterSpinEditHelper, TcxFilterMaskEditHelper)
public:
  using TcxFilterMaskEditHelper::TcxFilterMaskEditHelper;
  TClass GetValueEditorClass() override;
  TcxFilterControlOperators GetOperatorSet(TcxCustomEditProperties* AProperties, TcxValueTypeClass AValueType,
                                           bool AExtended) override;
  void InitializeSettings(TcxCustomEditProperties* AProperties, TcxCustomEditProperties* ASource,
                          bool AKeepButtons) override;
};

class TcxFilterImageComboBoxHelper : public TcxFilterComboBoxHelper {
  BX_CLASS(TcxFilterImageComboBoxHelper, TcxFilterComboBoxHelper)
public:
  using TcxFilterComboBoxHelper::TcxFilterComboBoxHelper;
  TClass GetValueEditorClass() override;
  TcxFilterControlOperators GetOperatorSet(TcxCustomEditProperties* AProperties, TcxValueTypeClass AValueType,
                                           bool AExtended) override;
  void InitializeSettings(TcxCustomEditProperties* AProperties, TcxCustomEditProperties* ASource,
                          bool AKeepButtons) override;
};

class TcxFilterTimeEditHelper : public TcxFilterSpinEditHelper {
  BX_CLASS(TcxFilterTimeEditHelper, TcxFilterSpinEditHelper)
public:
  using TcxFilterSpinEditHelper::TcxFilterSpinEditHelper;
  TClass GetValueEditorClass() override;
  void InitializeValueEditor(TcxCustomEdit* AValueEditor, TcxCustomEditProperties* ASource) override;
};

class TcxFilterMRUEditHelper : public TcxFilterTextEditHelper {
  BX_CLASS(TcxFilterMRUEditHelper, TcxFilterTextEditHelper)
public:
  using TcxFilterTextEditHelper::TcxFilterTextEditHelper;
  bool KeepsButtons(TcxCustomEditProperties* AProperties) override { return false; }
};

class TcxFilterHyperLinkEditHelper : public TcxFilterTextEditHelper {
  BX_CLASS(TcxFilterHyperLinkEditHelper, TcxFilterTextEditHelper)
public:
  using TcxFilterTextEditHelper::TcxFilterTextEditHelper;
  TClass GetValueEditorClass() override;
};

// The value editor is a fixed list of the group's item captions.
class TcxFilterRadioGroupHelper : public TcxCustomFilterEditHelper {
  BX_CLASS(TcxFilterRadioGroupHelper, TcxCustomFilterEditHelper)
public:
  using TcxCustomFilterEditHelper::TcxCustomFilterEditHelper;
  TClass GetValueEditorClass() override;
  TcxFilterControlOperators GetOperatorSet(TcxCustomEditProperties* AProperties, TcxValueTypeClass AValueType,
                                           bool AExtended) override;
  void InitializeSettings(TcxCustomEditProperties* AProperties, TcxCustomEditProperties* ASource,
                          bool AKeepButtons) override;
  void ReadFilterValue(TcxCustomEdit* AValueEditor, TcxCustomEditProperties* ASource, String& ADisplayText,
                       Variant& AValue) override;
  void ShowFilterValue(TcxCustomEdit* AValueEditor, TcxCustomEditProperties* ASource, const Variant& AValue) override;
  bool UsesDisplayText() override { return true; }
};

// The registry: settings class (keyed by its parent class) to helper class.
class TcxFilterEditsController : public TcxRegisteredClassList {
  BX_CLASS(TcxFilterEditsController, TcxRegisteredClassList)
public:
  void Register(TClass AProperties, TClass AHelper) override;
  void Unregister(TClass AProperties, TClass AHelper) override;
  // The helper class for a settings class (the last registered ancestor's), null when none.
  TClass FindHelperClass(TClass AProperties) const { return FindClass(AProperties); }
  // The shared instance of the helper for a settings class, null when none.
  TcxCustomFilterEditHelper* FindHelper(TClass AProperties) const;
};

// The one registry, made on first use; freed with its last pair.
TcxFilterEditsController* FilterEditsController();
// Whether the registry exists now (without making it).
bool FilterEditsControllerExists();
// The shared instance of a helper class.
TcxCustomFilterEditHelper* FilterEditHelperInstance(TClass AHelper);
// Enters a pair once (a second call for the same pair changes nothing); removes a pair, freeing
// the registry with its last pair.
void RegisterFilterEditHelper(TClass AProperties, TClass AHelper);
void UnregisterFilterEditHelper(TClass AProperties, TClass AHelper);

// The unit's pairs, entered in order at start-up and removed at the end.
void cxFilterControlUtilsRegister();
void cxFilterControlUtilsUnregister();
