#include "app/uQor_InputForm.h"

#include <memory>

#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Keys.h"
#include "qor/uQor_Variant.h"
#include "ui/editors/cxMaskEdit.h"
#include "ui/editors/cxMemo.h"
#include "ui/editorset/cxCalendar.h"
#include "ui/editorset/cxCheckBoxEdit.h"

namespace {

// Every editor is hidden until qorInputQuery shows the one of the kind. The text editor, the
// memo and the check box lie under the prompt; OK and Cancel keep to the bottom right corner.
const char* const kQorInputFormResource =
    "inherited Qor_InputForm: TQor_InputForm\n"
    "  Caption = 'Input'\n"
    "  ClientWidth = 289\n"
    "  ClientHeight = 84\n"
    "  BorderStyle = bsSingle\n"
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
    "  object deValue: TcxDateEdit\n"
    "    Left = 4\n"
    "    Top = 20\n"
    "    Width = 121\n"
    "    Properties.OnChange = deValueChange\n"
    "    TabOrder = 3\n"
    "    Visible = False\n"
    "  end\n"
    "  object memValue: TcxMemo\n"
    "    Left = 4\n"
    "    Top = 20\n"
    "    Width = 281\n"
    "    Height = 29\n"
    "    Anchors = [akLeft, akTop, akRight, akBottom]\n"
    "    Properties.OnChange = memValueChange\n"
    "    TabOrder = 1\n"
    "    Visible = False\n"
    "  end\n"
    "  object cbValue: TcxCheckBox\n"
    "    Left = 4\n"
    "    Top = 20\n"
    "    Width = 281\n"
    "    Properties.OnChange = cbValueChange\n"
    "    TabOrder = 2\n"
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
    "    TabOrder = 3\n"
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
    "    TabOrder = 4\n"
    "  end\n"
    "end\n";

// A text the numeric kind accepts: the characters of a number that also reads as a number
// with "." for the decimal point ("1.2.3", "-", "." and "+-" are refused); empty passes.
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
  P.Method("deValueChange", &T::deValueChange);
  P.Method("memValueChange", &T::memValueChange);
  P.Method("cbValueChange", &T::cbValueChange);
  P.Method("butOKClick", &T::butOKClick);
}

TLabel* TQor_InputForm::labPrompt() const { return dynamic_cast<TLabel*>(FindComponent("labPrompt")); }
TcxMaskEdit* TQor_InputForm::eValue() const { return dynamic_cast<TcxMaskEdit*>(FindComponent("eValue")); }
TcxDateEdit* TQor_InputForm::deValue() const { return dynamic_cast<TcxDateEdit*>(FindComponent("deValue")); }
TcxMemo* TQor_InputForm::memValue() const { return dynamic_cast<TcxMemo*>(FindComponent("memValue")); }
TcxCheckBox* TQor_InputForm::cbValue() const { return dynamic_cast<TcxCheckBox*>(FindComponent("cbValue")); }
TButton* TQor_InputForm::butOK() const { return dynamic_cast<TButton*>(FindComponent("butOK")); }
TButton* TQor_InputForm::butCancel() const { return dynamic_cast<TButton*>(FindComponent("butCancel")); }

void TQor_InputForm::FormCreate(TObject*) { qorCenterOnActiveMonitor(this); }

void TQor_InputForm::FormActivate(TObject* Sender) {
  switch (FKind) {
    case qikBoolean: cbValueChange(Sender); break;
    case qikDate: deValueChange(Sender); break;
    case qikMemo: memValueChange(Sender); break;
    default: eValueChange(Sender); break;
  }
}

void TQor_InputForm::FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  TQor_Form::FormKeyDown(Sender, Key, Shift);
  if (Key == VK_ESCAPE) SetModalResult(mrCancel);
}

String TQor_InputForm::EditorText() const {
  switch (FKind) {
    case qikDate: return deValue()->Text();
    case qikMemo: return memValue()->Text();
    case qikBoolean: return String();
    default: return eValue()->Text();
  }
}

void TQor_InputForm::eValueChange(TObject*) { butOK()->SetEnabled(!FRequired || !eValue()->Text().empty()); }

void TQor_InputForm::deValueChange(TObject*) { butOK()->SetEnabled(!FRequired || !deValue()->Text().empty()); }

void TQor_InputForm::memValueChange(TObject*) { butOK()->SetEnabled(!FRequired || !memValue()->Text().empty()); }

void TQor_InputForm::cbValueChange(TObject*) { butOK()->SetEnabled(true); }

void TQor_InputForm::FocusEditor() {
  TWinControl* editor = nullptr;
  switch (FKind) {
    case qikBoolean: editor = cbValue(); break;
    case qikDate: editor = deValue(); break;
    case qikMemo: editor = memValue(); break;
    default: editor = eValue(); break;
  }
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
  switch (kind) {
    case qikMemo:
      form->memValue()->SetText(Value);
      form->memValue()->SetVisible(true);
      form->SetActiveControl(form->memValue());
      form->SetBorderStyle(bsSizeable);
      form->SetBounds(form->Left(), form->Top(), 500, 400);
      // Centred again at its new size: grown from the small dialog's place, its lower right
      // part (OK and Cancel) would lie outside a small screen.
      qorCenterOnActiveMonitor(form.get());
      break;
    case qikDate:
      form->deValue()->SetText(Value);
      form->deValue()->SetVisible(true);
      form->SetActiveControl(form->deValue());
      break;
    case qikBoolean:
      form->cbValue()->SetChecked(UpperCase(Value) == "TRUE");
      form->cbValue()->SetCaption(Prompt);
      form->labPrompt()->SetVisible(false);
      form->cbValue()->SetVisible(true);
      form->SetActiveControl(form->cbValue());
      break;
    default:
      form->eValue()->SetText(Value);
      form->eValue()->SetVisible(true);
      form->SetActiveControl(form->eValue());
      break;
  }
  form->SetRequired(Required);
  if (form->ShowModal() != mrOk) return false;
  switch (kind) {
    case qikBoolean: Value = form->cbValue()->Checked() ? "TRUE" : "FALSE"; break;
    default: Value = form->EditorText(); break;
  }
  return true;
}

void qorRegisterInputForm() {
  qorRegisterQorForm();
  static const bool Registered = [] {
    RegisterClasses({TQor_InputForm::StaticClass(), TLabel::StaticClass(), TButton::StaticClass(),
                     TcxMaskEdit::StaticClass(), TcxDateEdit::StaticClass(), TcxMemo::StaticClass(),
                     TcxCheckBox::StaticClass()});
    RegisterFormResource("TQor_InputForm", kQorInputFormResource);
    return true;
  }();
  (void)Registered;
}
