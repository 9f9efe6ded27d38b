#include "app/uQor_InputForm.h"

#include <memory>

#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Keys.h"
#include "qor/uQor_Variant.h"
#include "ui/editors/cxMaskEdit.h"
#include "ui/editorset/cxCheckBoxEdit.h"

namespace {

// Every editor is hidden until qorInputQuery shows the one of the kind.
const char* const kQorInputFormResource =
    "inherited Qor_InputForm: TQor_InputForm\n"
    "  Caption = 'Input'\n"
    "  ClientWidth = 289\n"
    "  ClientHeight = 84\n"
    "  BorderIcons = [biSystemMenu, biMaximize]\n"
    "  Font.Name = 'Tahoma'\n"
    "  Font.Height = -11\n"
    "  KeyPreview = True\n"
    "  Position = poScreenCenter\n"
    "  OnActivate = FormActivate\n"
    "  OnCreate = FormCreate\n"
    "  OnKeyDown = FormKeyDown\n"
    "  object labPrompt: TLabel\n"
    "    Left = 4\n"
    "    Top = 4\n"
    "    Width = 34\n"
    "    Height = 13\n"
    "    Caption = 'Prompt'\n"
    "  end\n"
    "  object eValue: TcxMaskEdit\n"
    "    Left = 4\n"
    "    Top = 20\n"
    "    Width = 281\n"
    "    Anchors = [akLeft, akTop, akRight]\n"
    "    Properties.OnChange = eValueChange\n"
    "    TabOrder = 0\n"
    "    Visible = False\n"
    "  end\n"
    "  object cbValue: TcxCheckBox\n"
    "    Left = 4\n"
    "    Top = 20\n"
    "    Width = 281\n"
    "    Properties.OnChange = cbValueChange\n"
    "    TabOrder = 1\n"
    "    Visible = False\n"
    "  end\n"
    "  object butOK: TButton\n"
    "    Left = 130\n"
    "    Top = 54\n"
    "    Width = 75\n"
    "    Height = 25\n"
    "    Anchors = [akRight, akBottom]\n"
    "    Caption = 'OK'\n"
    "    Default = True\n"
    "    TabOrder = 2\n"
    "    OnClick = butOKClick\n"
    "  end\n"
    "  object butCancel: TButton\n"
    "    Left = 210\n"
    "    Top = 54\n"
    "    Width = 75\n"
    "    Height = 25\n"
    "    Anchors = [akRight, akBottom]\n"
    "    Caption = 'Cancel'\n"
    "    ModalResult = 2\n"
    "    TabOrder = 3\n"
    "  end\n"
    "end\n";

// A text the numeric kind accepts: the characters of a number, and a number as a whole
// ("1.2.3", "-", "." and "+-" are not); empty passes.
bool QorInputIsNumber(const String& Text) {
  if (!qorIsNumericStr(Text)) return false;
  if (Text.empty()) return true;
  TFormatSettings dot;
  dot.DecimalSeparator = '.';
  double value = 0;
  return TryStrToFloat(Text, value, dot);
}

}  // namespace

TQor_InputForm::TQor_InputForm(TComponent* AOwner) : TQor_Form(AOwner) {}

void TQor_InputForm::PublishProperties(TPublisher<TQor_InputForm>& P) {
  using T = TQor_InputForm;
  P.Method("FormCreate", &T::FormCreate);
  P.Method("FormActivate", &T::FormActivate);
  P.Method("FormKeyDown", &T::FormKeyDown);
  P.Method("eValueChange", &T::eValueChange);
  P.Method("cbValueChange", &T::cbValueChange);
  P.Method("butOKClick", &T::butOKClick);
}

TLabel* TQor_InputForm::labPrompt() const { return dynamic_cast<TLabel*>(FindComponent("labPrompt")); }
TcxMaskEdit* TQor_InputForm::eValue() const { return dynamic_cast<TcxMaskEdit*>(FindComponent("eValue")); }
TcxCheckBox* TQor_InputForm::cbValue() const { return dynamic_cast<TcxCheckBox*>(FindComponent("cbValue")); }
TButton* TQor_InputForm::butOK() const { return dynamic_cast<TButton*>(FindComponent("butOK")); }
TButton* TQor_InputForm::butCancel() const { return dynamic_cast<TButton*>(FindComponent("butCancel")); }

void TQor_InputForm::FormCreate(TObject*) { qorCenterOnActiveMonitor(this); }

void TQor_InputForm::FormActivate(TObject* Sender) {
  if (FKind == qikBoolean)
    cbValueChange(Sender);
  else
    eValueChange(Sender);
}

void TQor_InputForm::FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  TQor_Form::FormKeyDown(Sender, Key, Shift);
  if (Key == VK_ESCAPE) SetModalResult(mrCancel);
}

String TQor_InputForm::EditorText() const { return eValue()->Text(); }

void TQor_InputForm::eValueChange(TObject*) { butOK()->SetEnabled(!FRequired || !EditorText().empty()); }

void TQor_InputForm::cbValueChange(TObject*) { butOK()->SetEnabled(true); }

void TQor_InputForm::FocusEditor() {
  TWinControl* editor = FKind == qikBoolean ? static_cast<TWinControl*>(cbValue()) : eValue();
  if (editor->CanFocus()) editor->SetFocus();
}

void TQor_InputForm::butOKClick(TObject*) {
  const String prompt = labPrompt()->Caption();
  if (FKind == qikNumeric && !QorInputIsNumber(EditorText())) {
    FocusEditor();
    throw Exception(prompt + " must be numeric");
  }
  if (FKind == qikInteger && !qorIsInteger(EditorText())) {
    FocusEditor();
    throw Exception(prompt + " must be integer");
  }
  // A yes/no answer is never empty.
  if (FRequired && FKind != qikBoolean && qorTrimBlanks(EditorText()).empty()) {
    FocusEditor();
    throw Exception(prompt + " must be entered");
  }
  SetModalResult(mrOk);
}

bool qorInputQuery(const String& Caption, const String& Prompt, String& Value, int Kind, bool Required) {
  qorRegisterInputForm();
  std::unique_ptr<TQor_InputForm> form(CreateFormOf<TQor_InputForm>(nullptr));
  const auto kind = TQor_InputKind(Kind);
  form->SetKind(kind);
  form->SetCaption(Caption);
  form->labPrompt()->SetCaption(Prompt);
  if (kind == qikBoolean) {
    form->cbValue()->SetChecked(UpperCase(Value) == "TRUE");
    form->cbValue()->SetCaption(Prompt);
    form->labPrompt()->SetVisible(false);
    form->cbValue()->SetVisible(true);
    form->SetActiveControl(form->cbValue());
  } else {
    form->eValue()->SetText(Value);
    form->eValue()->SetVisible(true);
    form->SetActiveControl(form->eValue());
  }
  form->SetRequired(Required);
  if (form->ShowModal() != mrOk) return false;
  if (kind == qikBoolean)
    Value = form->cbValue()->Checked() ? "TRUE" : "FALSE";
  else
    Value = form->eValue()->Text();
  return true;
}

void qorRegisterInputForm() {
  qorRegisterQorForm();
  static const bool Registered = [] {
    RegisterClasses({TQor_InputForm::StaticClass(), TLabel::StaticClass(), TButton::StaticClass(),
                     TcxMaskEdit::StaticClass(), TcxCheckBox::StaticClass()});
    RegisterFormResource("TQor_InputForm", kQorInputFormResource);
    return true;
  }();
  (void)Registered;
}
