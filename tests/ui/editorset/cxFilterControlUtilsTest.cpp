// Filter value editors: the operator sets per helper (normal and extended, string and integer
// value types), the settings each helper prepares, the check-box and radio-group lists read and
// shown, AcceptsValue, and the registry answering for derived settings classes.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ButtonTestUtil.h"
#include "platform/rtl/Variants.h"
#include "ui/data/cxDataStorage.h"
#include "ui/editors/cxCurrencyEdit.h"
#include "ui/editors/cxHyperLinkEdit.h"
#include "ui/editors/cxMaskEdit.h"
#include "ui/editors/cxMemo.h"
#include "ui/editors/cxSpinEdit.h"
#include "ui/editors/cxTimeEdit.h"
#include "ui/editorset/cxCalc.h"
#include "ui/editorset/cxCalendar.h"
#include "ui/editorset/cxCheckBoxEdit.h"
#include "ui/editorset/cxDBLookupComboBox.h"
#include "ui/editorset/cxDropDownEditComboBox.h"
#include "ui/editorset/cxFilterControlUtils.h"
#include "ui/editorset/cxImageComboBox.h"
#include "ui/editorset/cxLabel.h"
#include "ui/editorset/cxMRUEdit.h"
#include "ui/editorset/cxProgressBar.h"
#include "ui/editorset/cxRadioGroup.h"

using namespace estest;

namespace {

// "1-6,9,10" and the like: the operator numbers of a set.
std::string FilterOperatorNumbers(TcxFilterControlOperators AOperators) {
  std::string R;
  for (int I = 0; I < 32;) {
    if (!(AOperators & (1u << I))) {
      ++I;
      continue;
    }
    int J = I;
    while (J + 1 < 32 && (AOperators & (1u << (J + 1)))) ++J;
    if (!R.empty()) R += ",";
    R += std::to_string(I);
    if (J == I + 1) R += "," + std::to_string(J);
    else if (J > I) R += "-" + std::to_string(J);
    I = J + 1;
  }
  return R;
}

template <class THelper>
THelper* Helper() {
  return static_cast<THelper*>(FilterEditHelperInstance(THelper::StaticClass()));
}

TEST(FilterEditHelperTest, OperatorSets) {
  TcxTextEditProperties Text(nullptr);
  TcxMaskEditProperties Masked(nullptr), Plain(nullptr);
  Masked.SetEditMask("000");
  TcxComboBoxProperties MaskedCombo(nullptr);
  MaskedCombo.SetEditMask("000");
  const TcxValueTypeClass S = TcxStringValueType::Class(), I = TcxIntegerValueType::Class();
  struct TCase {
    const char* Name;
    TcxCustomFilterEditHelper* Helper;
    TcxCustomEditProperties* Settings;
    TcxValueTypeClass Type;
    const char *Normal, *Extended;
  };
  const TCase Cases[] = {
      {"text, string", Helper<TcxFilterTextEditHelper>(), &Text, S, "1-10", "1-14"},
      {"text, integer", Helper<TcxFilterTextEditHelper>(), &Text, I, "1-6,9,10", "1-6,9-14"},
      {"memo, string", Helper<TcxFilterMemoHelper>(), &Text, S, "7-10", "7-10"},
      {"memo, integer", Helper<TcxFilterMemoHelper>(), &Text, I, "7-10", "7-10"},
      {"mask, masked, string", Helper<TcxFilterMaskEditHelper>(), &Masked, S, "1-6,9,10", "1-6,9-14"},
      {"mask, plain, string", Helper<TcxFilterMaskEditHelper>(), &Plain, S, "1-10", "1-14"},
      {"mask, plain, integer", Helper<TcxFilterMaskEditHelper>(), &Plain, I, "1-6,9,10", "1-6,9-14"},
      {"combo, masked, string", Helper<TcxFilterComboBoxHelper>(), &MaskedCombo, S, "1-6,9,10", "1-6,9-14"},
      {"combo, plain, string", Helper<TcxFilterComboBoxHelper>(), &Plain, S, "1-10", "1-14"},
      {"check box", Helper<TcxFilterCheckBoxHelper>(), &Text, S, "1,2,9,10", "1,2,9,10"},
      {"calc, string", Helper<TcxFilterCalcEditHelper>(), &Plain, S, "1-6,9,10", "1-6,9-14"},
      {"date", Helper<TcxFilterDateEditHelper>(), &Plain, S, "1-6,9,10", "1-6,9-26"},
      {"currency, string", Helper<TcxFilterCurrencyEditHelper>(), &Text, S, "1-6,9,10", "1-6,9-14"},
      {"spin", Helper<TcxFilterSpinEditHelper>(), &Plain, I, "1-6,9,10", "1-6,9-14"},
      {"image combo", Helper<TcxFilterImageComboBoxHelper>(), &Plain, S, "1,2,9,10", "1,2,9,10,13,14"},
      {"time", Helper<TcxFilterTimeEditHelper>(), &Plain, S, "1-6,9,10", "1-6,9-14"},
      {"MRU, string", Helper<TcxFilterMRUEditHelper>(), &Text, S, "1-10", "1-14"},
      {"MRU, integer", Helper<TcxFilterMRUEditHelper>(), &Text, I, "1-6,9,10", "1-6,9-14"},
      {"hyperlink", Helper<TcxFilterHyperLinkEditHelper>(), &Text, S, "1-10", "1-14"},
      {"radio group", Helper<TcxFilterRadioGroupHelper>(), &Text, S, "1,2,9,10", "1,2,9,10,13,14"},
      {"progress bar", Helper<TcxFilterProgressBarHelper>(), &Plain, I, "1-6,9,10", "1-6,9-14"},
  };
  for (const TCase& C : Cases) {
    ASSERT_NE(C.Helper, nullptr) << C.Name;
    EXPECT_EQ(FilterOperatorNumbers(C.Helper->GetOperatorSet(C.Settings, C.Type, false)), C.Normal) << C.Name;
    EXPECT_EQ(FilterOperatorNumbers(C.Helper->GetOperatorSet(C.Settings, C.Type, true)), C.Extended) << C.Name;
  }
}

// Every settings class finds its helper, derived ones through their custom base class; the
// registry goes with its last pair.
class TFilterTestMemoProperties : public TcxCustomMemoProperties {
  BX_CLASS(TFilterTestMemoProperties, TcxCustomMemoProperties)
public:
  using TcxCustomMemoProperties::TcxCustomMemoProperties;
};
class TFilterTestMaskProperties : public TcxCustomMaskEditProperties {
  BX_CLASS(TFilterTestMaskProperties, TcxCustomMaskEditProperties)
public:
  using TcxCustomMaskEditProperties::TcxCustomMaskEditProperties;
};
class TFilterTestComboProperties : public TcxCustomComboBoxProperties {
  BX_CLASS(TFilterTestComboProperties, TcxCustomComboBoxProperties)
public:
  using TcxCustomComboBoxProperties::TcxCustomComboBoxProperties;
};
class TFilterTestLabelProperties : public TcxLabelProperties {
  BX_CLASS(TFilterTestLabelProperties, TcxLabelProperties)
public:
  using TcxLabelProperties::TcxLabelProperties;
};

TEST(FilterEditHelperTest, TheRegistryAnswersForDerivedSettings) {
  cxFilterControlUtilsRegister();
  cxFilterControlUtilsRegister();  // a second start changes nothing
  cxRegisterLabel();
  cxRegisterProgressBar();
  const struct {
    TClass Settings, Helper;
  } Cases[] = {
      {TcxCalcEditProperties::StaticClass(), TcxFilterCalcEditHelper::StaticClass()},
      {TcxCheckBoxProperties::StaticClass(), TcxFilterCheckBoxHelper::StaticClass()},
      {TcxComboBoxProperties::StaticClass(), TcxFilterComboBoxHelper::StaticClass()},
      {TcxCurrencyEditProperties::StaticClass(), TcxFilterCurrencyEditHelper::StaticClass()},
      {TcxDateEditProperties::StaticClass(), TcxFilterDateEditHelper::StaticClass()},
      {TcxHyperLinkEditProperties::StaticClass(), TcxFilterHyperLinkEditHelper::StaticClass()},
      {TcxImageComboBoxProperties::StaticClass(), TcxFilterImageComboBoxHelper::StaticClass()},
      {TcxLookupComboBoxProperties::StaticClass(), TcxFilterLookupComboBoxHelper::StaticClass()},
      {TcxMaskEditProperties::StaticClass(), TcxFilterMaskEditHelper::StaticClass()},
      {TcxMemoProperties::StaticClass(), TcxFilterMemoHelper::StaticClass()},
      {TFilterTestMemoProperties::StaticClass(), TcxFilterMemoHelper::StaticClass()},
      {TFilterTestMaskProperties::StaticClass(), TcxFilterMaskEditHelper::StaticClass()},
      {TFilterTestComboProperties::StaticClass(), TcxFilterComboBoxHelper::StaticClass()},
      {TFilterTestLabelProperties::StaticClass(), TcxFilterTextEditHelper::StaticClass()},
      {TcxMRUEditProperties::StaticClass(), TcxFilterMRUEditHelper::StaticClass()},
      {TcxRadioGroupProperties::StaticClass(), TcxFilterRadioGroupHelper::StaticClass()},
      {TcxSpinEditProperties::StaticClass(), TcxFilterSpinEditHelper::StaticClass()},
      {TcxTextEditProperties::StaticClass(), TcxFilterTextEditHelper::StaticClass()},
      {TcxTimeEditProperties::StaticClass(), TcxFilterTimeEditHelper::StaticClass()},
      {TcxLabelProperties::StaticClass(), TcxFilterTextEditHelper::StaticClass()},
      {TcxProgressBarProperties::StaticClass(), TcxFilterProgressBarHelper::StaticClass()},
  };
  int Pairs = 0;
  for (const auto& C : Cases) {
    EXPECT_EQ(FilterEditsController()->FindHelperClass(C.Settings), C.Helper) << C.Settings->ClassName();
    TcxCustomFilterEditHelper* H = FilterEditsController()->FindHelper(C.Settings);
    ASSERT_NE(H, nullptr) << C.Settings->ClassName();
    EXPECT_EQ(H->ClassType(), C.Helper);
    EXPECT_EQ(H, FilterEditsController()->FindHelper(C.Settings));  // one shared instance
    Pairs += C.Settings != TFilterTestMemoProperties::StaticClass() &&
             C.Settings != TFilterTestMaskProperties::StaticClass() &&
             C.Settings != TFilterTestComboProperties::StaticClass() &&
             C.Settings != TFilterTestLabelProperties::StaticClass();
  }
  EXPECT_EQ(FilterEditsController()->Count(), Pairs);
  // Keyed by the custom base: the pair names the published class, the registry its parent.
  EXPECT_EQ(FilterEditsController()->FindHelperClass(TcxCustomMemoProperties::StaticClass()),
            TcxFilterMemoHelper::StaticClass());
  EXPECT_EQ(FilterEditsController()->FindHelperClass(TcxCustomEditProperties::StaticClass()), nullptr);
  // Value editors.
  EXPECT_EQ(Helper<TcxFilterMemoHelper>()->GetValueEditorClass(), TcxTextEdit::StaticClass());
  EXPECT_EQ(Helper<TcxFilterCheckBoxHelper>()->GetValueEditorClass(), TcxComboBox::StaticClass());
  EXPECT_EQ(Helper<TcxFilterRadioGroupHelper>()->GetValueEditorClass(), TcxComboBox::StaticClass());
  EXPECT_EQ(Helper<TcxFilterMRUEditHelper>()->GetValueEditorClass(), TcxTextEdit::StaticClass());
  EXPECT_EQ(Helper<TcxFilterProgressBarHelper>()->GetValueEditorClass(), TcxSpinEdit::StaticClass());
  EXPECT_EQ(Helper<TcxFilterTimeEditHelper>()->GetValueEditorClass(), TcxTimeEdit::StaticClass());
  cxFilterControlUtilsUnregister();
  EXPECT_EQ(FilterEditsController()->FindHelperClass(TcxMemoProperties::StaticClass()), nullptr);
  cxUnregisterLabel();
  cxUnregisterProgressBar();
  EXPECT_FALSE(FilterEditsControllerExists());
}

// Null passes; a value type of variants takes anything; otherwise the value is converted in place.
TEST(FilterEditHelperTest, AcceptsValue) {
  TcxCustomFilterEditHelper* H = Helper<TcxFilterTextEditHelper>();
  Variant V(String("123"));
  EXPECT_TRUE(H->AcceptsValue(TcxIntegerValueType::Class(), V));
  EXPECT_EQ(V.VarType(), varInteger);
  EXPECT_EQ(V.AsInteger(), 123);
  V = Variant(String("abc"));
  EXPECT_FALSE(H->AcceptsValue(TcxIntegerValueType::Class(), V));
  V = Null();
  EXPECT_TRUE(H->AcceptsValue(TcxIntegerValueType::Class(), V));
  V = Variant(String("abc"));
  EXPECT_TRUE(H->AcceptsValue(TcxVariantValueType::Class(), V));
  EXPECT_EQ(VarToStr(V), "abc");
}

class FilterValueEditorTest : public EditorSetTest {
protected:
  template <class TEditor>
  TEditor* Make() {
    if (!Form) Form = MakeForm(0, 0, 300, 200);
    auto* E = new TEditor(Form);
    E->SetParent(Form);
    return E;
  }
  TForm* Form = nullptr;
};

struct TFilterEvents {
  void Notify(TObject*) {}
};

// The settings each helper prepares for its value editor.
TEST_F(FilterValueEditorTest, SettingsEachHelperSets) {
  TFilterEvents Events;
  // Text: the source's settings copied, then the common changes.
  TcxTextEditProperties Source(nullptr);
  Source.SetReadOnly(true);
  Source.SetBeepOnError(true);
  Source.SetValidateOnEnter(false);
  Source.SetViewStyle(vsHideCursor);
  Source.GetAlignment()->SetHorz(taRightJustify);
  Source.Buttons()->Add();
  Source.OnChange = TNotifyEvent(&Events, &TFilterEvents::Notify);
  Source.SetMaxLength(12);
  auto* Text = Make<TcxTextEdit>();
  Helper<TcxFilterTextEditHelper>()->InitializeValueEditor(Text, &Source);
  TcxTextEditProperties* P = Text->Properties();
  EXPECT_EQ(P->MaxLength(), 12);
  EXPECT_FALSE(P->GetReadOnly());
  EXPECT_FALSE(P->BeepOnError());
  EXPECT_TRUE(P->ValidateOnEnter());
  EXPECT_TRUE(P->AutoSelect());
  EXPECT_TRUE(P->HideSelection());
  EXPECT_EQ(P->ViewStyle(), vsNormal);
  EXPECT_EQ(P->GetAlignment()->Horz(), taLeftJustify);
  EXPECT_EQ(P->GetAlignment()->Vert(), taTopJustify);
  EXPECT_EQ(P->Buttons()->Count(), 0);
  EXPECT_FALSE(P->OnChange);

  // Mask: a regular expression becomes the extended kind; AutoSelect only without a mask.
  TcxMaskEditProperties MaskSource(nullptr);
  MaskSource.SetMaskKind(emkRegExpr);
  MaskSource.SetEditMask("[0-9]+");
  auto* Mask = Make<TcxMaskEdit>();
  Helper<TcxFilterMaskEditHelper>()->InitializeValueEditor(Mask, &MaskSource);
  EXPECT_EQ(Mask->Properties()->MaskKind(), emkRegExprEx);
  EXPECT_FALSE(Mask->Properties()->AutoSelect());

  // Combo box: buttons kept (a drop-down editor), the list settings.
  TcxComboBoxProperties ComboSource(nullptr);
  ComboSource.SetDropDownRows(20);
  ComboSource.SetDropDownListStyle(lsFixedList);
  ComboSource.SetRevertable(true);
  ComboSource.SetImmediateDropDown(true);
  ComboSource.Items()->Add("Apron");
  auto* Combo = Make<TcxComboBox>();
  Helper<TcxFilterComboBoxHelper>()->InitializeValueEditor(Combo, &ComboSource);
  EXPECT_EQ(Combo->Properties()->Buttons()->Count(), ComboSource.Buttons()->Count());
  EXPECT_EQ(Combo->Properties()->DropDownRows(), 8);
  EXPECT_EQ(Combo->Properties()->DropDownListStyle(), lsEditList);
  EXPECT_FALSE(Combo->Properties()->ImmediateDropDown());
  EXPECT_FALSE(Combo->Properties()->Revertable());
  EXPECT_EQ(Combo->Properties()->Items()->Count(), 1);

  // MRU: a text editor without the MRU buttons.
  TcxMRUEditProperties MRUSource(nullptr);
  auto* MRU = Make<TcxTextEdit>();
  Helper<TcxFilterMRUEditHelper>()->InitializeValueEditor(MRU, &MRUSource);
  EXPECT_EQ(MRU->Properties()->Buttons()->Count(), 0);

  // Calculator, date, currency, spin, image combo, time.
  TcxCalcEditProperties CalcSource(nullptr);
  auto* Calc = Make<TcxCalcEdit>();
  Helper<TcxFilterCalcEditHelper>()->InitializeValueEditor(Calc, &CalcSource);
  EXPECT_TRUE(Calc->Properties()->QuickClose());

  TcxDateEditProperties DateSource(nullptr);
  auto* Date = Make<TcxDateEdit>();
  Helper<TcxFilterDateEditHelper>()->InitializeValueEditor(Date, &DateSource);
  EXPECT_TRUE(Date->Properties()->DateButtons() == (TDateButtons{btnClear, btnToday}));
  EXPECT_EQ(Date->Properties()->DateOnError(), deNull);
  EXPECT_EQ(Date->Properties()->InputKind(), ikRegExpr);
  EXPECT_TRUE(Date->Properties()->SaveTime());

  TcxCurrencyEditProperties CurrencySource(nullptr);
  CurrencySource.SetMinValue(5);
  CurrencySource.SetMaxValue(50);
  CurrencySource.SetNullString("(none)");
  auto* Currency = Make<TcxCurrencyEdit>();
  Helper<TcxFilterCurrencyEditHelper>()->InitializeValueEditor(Currency, &CurrencySource);
  EXPECT_EQ(Currency->Properties()->MinValue(), 0);
  EXPECT_EQ(Currency->Properties()->MaxValue(), 0);
  EXPECT_TRUE(Currency->Properties()->Nullable());
  EXPECT_EQ(Currency->Properties()->NullString(), "");

  TcxSpinEditProperties SpinSource(nullptr);
  SpinSource.SetCanEdit(false);
  auto* Spin = Make<TcxSpinEdit>();
  Helper<TcxFilterSpinEditHelper>()->InitializeValueEditor(Spin, &SpinSource);
  EXPECT_TRUE(Spin->Properties()->CanEdit());
  EXPECT_EQ(Spin->Properties()->Buttons()->Count(), SpinSource.Buttons()->Count());

  TcxImageComboBoxProperties ImageSource(nullptr);
  ImageSource.SetShowDescriptions(false);
  auto* Image = Make<TcxImageComboBox>();
  Helper<TcxFilterImageComboBoxHelper>()->InitializeValueEditor(Image, &ImageSource);
  EXPECT_EQ(Image->Properties()->DropDownListStyle(), lsFixedList);
  EXPECT_TRUE(Image->Properties()->ImmediateDropDown());
  EXPECT_TRUE(Image->Properties()->ShowDescriptions());

  TcxTimeEditProperties TimeSource(nullptr);
  auto* Time = Make<TcxTimeEdit>();
  Time->SetTime(0.5);
  Helper<TcxFilterTimeEditHelper>()->InitializeValueEditor(Time, &TimeSource);
  EXPECT_EQ(Time->Time(), 0);

  // Progress bar: a spin editor with two buttons and the bar's limits.
  TcxProgressBarProperties BarSource(nullptr);
  BarSource.SetMin(10);
  BarSource.SetMax(90);
  auto* BarSpin = Make<TcxSpinEdit>();
  Helper<TcxFilterProgressBarHelper>()->InitializeValueEditor(BarSpin, &BarSource);
  EXPECT_EQ(BarSpin->Properties()->Buttons()->Count(), 2);
  EXPECT_EQ(BarSpin->Properties()->MinValue(), 10);
  EXPECT_EQ(BarSpin->Properties()->MaxValue(), 90);
}

// Check box: a fixed list of the checked and unchecked texts; a grayed value shows no item.
TEST_F(FilterValueEditorTest, CheckBoxListReadAndShown) {
  TcxCheckBoxProperties Check(nullptr);
  Check.SetValueChecked(Variant(String("Y")));
  Check.SetValueUnchecked(Variant(String("N")));
  Check.SetDisplayChecked("Lit");
  Check.SetDisplayUnchecked("Dark");
  TcxCustomFilterEditHelper* H = Helper<TcxFilterCheckBoxHelper>();
  auto* Combo = Make<TcxComboBox>();
  H->InitializeValueEditor(Combo, &Check);
  ASSERT_EQ(Combo->Properties()->Items()->Count(), 2);
  EXPECT_EQ(Combo->Properties()->Items()->Strings(0), "Lit");
  EXPECT_EQ(Combo->Properties()->Items()->Strings(1), "Dark");
  EXPECT_EQ(Combo->Properties()->DropDownListStyle(), lsFixedList);
  EXPECT_TRUE(H->UsesDisplayText());
  const struct {
    Variant Shown;
    int Item;
    const char *Value, *Text;
  } Cases[] = {
      {Variant(String("Y")), 0, "Y", "Lit"},
      {Variant(String("N")), 1, "N", "Dark"},
      {Variant(String("?")), -1, "", ""},
  };
  for (const auto& C : Cases) {
    H->ShowFilterValue(Combo, &Check, C.Shown);
    EXPECT_EQ(Combo->ItemIndex(), C.Item) << VarToStr(C.Shown);
    String Text;
    Variant Value;
    H->ReadFilterValue(Combo, &Check, Text, Value);
    EXPECT_EQ(VarToStr(Value), C.Value);
    EXPECT_EQ(Text, C.Text);
    if (C.Item < 0) {
      EXPECT_TRUE(VarIsNull(Value));
    }
  }
}

// Radio group: the captions listed; no item reads DefaultValue and DefaultCaption.
TEST_F(FilterValueEditorTest, RadioGroupListReadAndShown) {
  TcxRadioGroupProperties Radio(nullptr);
  Radio.Items()->Add()->SetCaption("Red");
  TcxRadioGroupItem* Green = Radio.Items()->Add();
  Green->SetCaption("Green");
  Green->SetValue(Variant(2));
  Radio.SetDefaultValue(Variant(0));
  Radio.SetDefaultCaption("None");
  TcxCustomFilterEditHelper* H = Helper<TcxFilterRadioGroupHelper>();
  auto* Combo = Make<TcxComboBox>();
  H->InitializeValueEditor(Combo, &Radio);
  ASSERT_EQ(Combo->Properties()->Items()->Count(), 2);
  EXPECT_EQ(Combo->Properties()->Items()->Strings(1), "Green");
  EXPECT_EQ(Combo->Properties()->DropDownListStyle(), lsFixedList);
  const struct {
    Variant Shown;
    int Item;
    const char *Value, *Text;
  } Cases[] = {
      {Variant(2), 1, "2", "Green"},
      {Variant(String("Red")), 0, "Red", "Red"},
      {Variant(7), -1, "0", "None"},
  };
  for (const auto& C : Cases) {
    H->ShowFilterValue(Combo, &Radio, C.Shown);
    EXPECT_EQ(Combo->ItemIndex(), C.Item) << VarToStr(C.Shown);
    String Text;
    Variant Value;
    H->ReadFilterValue(Combo, &Radio, Text, Value);
    EXPECT_EQ(VarToStr(Value), C.Value);
    EXPECT_EQ(Text, C.Text);
  }
}

}  // namespace
