#pragma once
// The input dialog of the makers' library: asks for one value of a kind (text, number, date,
// several lines, integer or yes/no) and checks it before it closes.

#include <cstdint>

#include "app/uQor_Form.h"

class TLabel;
class TButton;
class TcxMaskEdit;
class TcxMemo;
class TcxDateEdit;
class TcxCheckBox;

// The kinds of value (the numbers are what callers pass).
enum TQor_InputKind { qikText = 0, qikNumeric = 1, qikDate = 2, qikMemo = 3, qikInteger = 4, qikBoolean = 5 };

class TQor_InputForm : public TQor_Form {
  BX_CLASS(TQor_InputForm, TQor_Form)
public:
  explicit TQor_InputForm(TComponent* AOwner);
  static void PublishProperties(TPublisher<TQor_InputForm>& P);

  TQor_InputKind Kind() const { return FKind; }
  void SetKind(TQor_InputKind Value) { FKind = Value; }
  bool Required() const { return FRequired; }
  void SetRequired(bool Value) { FRequired = Value; }

  // The controls of the resource.
  TLabel* labPrompt() const;
  TcxMaskEdit* eValue() const;
  TcxDateEdit* deValue() const;
  TcxMemo* memValue() const;
  TcxCheckBox* cbValue() const;
  TButton* butOK() const;
  TButton* butCancel() const;

  // Handlers named by the resource.
  void FormCreate(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void eValueChange(TObject* Sender);
  void deValueChange(TObject* Sender);
  void memValueChange(TObject* Sender);
  void cbValueChange(TObject* Sender);
  // Checks the value: raises Prompt + " must be numeric" / " must be integer" / " must be
  // entered" with the focus on the editor, else closes with OK.
  void butOKClick(TObject* Sender);

  // The text of the editor of the kind (the memo's for several lines, the text editor's
  // otherwise; the yes/no kind has none).
  String EditorText() const;

private:
  TQor_InputKind FKind = qikText;
  bool FRequired = false;
  void FocusEditor();
};

// Asks for a value: true when the user confirmed, Value then holding the entered text ("TRUE"
// or "FALSE" for the boolean kind); otherwise Value stays. Kind is a TQor_InputKind; a required
// value may not be empty (not asked of the boolean kind). The numeric kind takes only a text
// that reads as a number with "." for the decimal point (or an empty one).
bool qorInputQuery(const String& Caption, const String& Prompt, String& Value, int Kind, bool Required);

// Registers the dialog's classes and form resources (once).
void qorRegisterInputForm();
