#pragma once
// The mask editor: the single-line text editor with an input mask, either a picture mask
// (emkStandard, '(999)000-0000;1;_') or a regular expression (emkRegExpr, emkRegExprEx). While a
// mask is in effect every keystroke, paste, cut, caret move, value conversion and validation
// goes through the editor's mask mode (cxMaskEditModes.h); while the mask is blank the editor is
// the plain text editor. It is the base of the spin, time, button and every drop-down editor.
//
// - TcxCustomMaskEditProperties: the mask settings, the formatting of display values for
//   unfocused editors and grid cells (through a cached mode without editor) and the validation
//   ("The edit value is invalid"; a number outside MinValue..MaxValue is "Value out of bounds").
// - TcxCustomMaskEdit: the editor; it owns one mode of the class ModeClassForKind gives and lets
//   it edit the inner edit. Keys the editor sends itself act natively and fire no key events.
//
// A stored value that a regular-expression mask does not fit is shown as it is while the
// editor is unfocused and in cells; a focused editor takes it only up to the first character
// the expression refuses. Only typed and pasted text is conformed by skipping characters.

#include <memory>

#include "ui/editors/cxMaskEditModes.h"
#include "ui/editors/cxTextEdit.h"

class TcxCustomMaskEdit;

class TcxCustomMaskEditProperties : public TcxCustomTextEditProperties, public IcxMaskEditModeProperties {
  BX_CLASS(TcxCustomMaskEditProperties, TcxCustomTextEditProperties)
public:
  explicit TcxCustomMaskEditProperties(TPersistent* AOwner);
  ~TcxCustomMaskEditProperties() override;

  bool AlwaysShowBlanksAndLiterals() const { return FAlwaysShowBlanksAndLiterals; }
  void SetAlwaysShowBlanksAndLiterals(bool Value);
  bool CaseInsensitive() const { return FCaseInsensitive; }
  void SetCaseInsensitive(bool Value);
  // The effective mask: a blank stored standard mask falls back to the bound data's edit mask.
  String EditMask();
  // The mask as stored.
  const String& StoredEditMask() const { return FEditMask; }
  // Compiles the mask first: a regular expression that does not compile raises
  // EcxMaskEditError and nothing is stored.
  void SetEditMask(const String& Value);
  bool IgnoreMaskBlank() const { return FIgnoreMaskBlank; }
  void SetIgnoreMaskBlank(bool Value);
  TcxEditMaskKind MaskKind() const { return FMaskKind; }
  void SetMaskKind(TcxEditMaskKind Value);
  bool MaskInEffect() { return !cxIsBlankMask(EditMask()); }
  const String& GetEmptyMaskText() const { return FEmptyMaskText; }
  void SetEmptyMaskText(const String& Value) { FEmptyMaskText = Value; }
  // The mode without editor that formats display values, compiled for the current mask.
  TcxMaskEditCustomMode* FormattingMode();

  // Overrides of the text settings.
  void Assign(TPersistent* Source) override;
  void Changed() override;
  void SetCharCase(TEditCharCase Value) override;
  int GetFormatOptions() override;
  TClass GetContainerClass() override;
  bool AcceptsEditValue(const Variant& AValue) override;
  void PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditing) override;
  void ValidateDisplayValue(Variant& ADisplayValue, String& AErrorText, bool& AError, TcxCustomEdit* AEdit) override;
  void MaxLengthChanged() override;
  TLookupDataFactory GetLookupDataClass() override;

  // The mode class of a mask kind; the time and date editors answer their own.
  virtual TcxMaskEditModeClass ModeClassForKind(TcxEditMaskKind AKind);

  // IcxMaskEditModeProperties
  Byte GetMaskCharCase() const override { return Byte(FCharCase); }
  Byte GetMaskEchoMode() const override { return Byte(FEchoMode); }
  bool GetIgnoreMaskBlank() const override { return FIgnoreMaskBlank; }
  bool GetCaseInsensitive() const override { return FCaseInsensitive; }
  bool GetMaskBeepOnError() const override { return BeepOnError(); }
  String FormatMaskedValue(const Variant& AEditValue, bool AEditFocused) override;

protected:
  bool FAlwaysShowBlanksAndLiterals = false;
  bool FCaseInsensitive = true;
  String FEditMask;
  String FEmptyMaskText;
  bool FIgnoreMaskBlank = false;
  TcxEditMaskKind FMaskKind = emkStandard;
  bool FMaxLengthGuard = false;
  std::unique_ptr<TcxMaskEditCustomMode> FFormattingMode;

  friend class TcxCustomMaskEdit;
};

class TcxMaskEditProperties : public TcxCustomMaskEditProperties {
  BX_CLASS(TcxMaskEditProperties, TcxCustomMaskEditProperties)
public:
  static void PublishProperties(TPublisher<TcxMaskEditProperties>& P);
  using TcxCustomMaskEditProperties::TcxCustomMaskEditProperties;
};

// Adds the mask editor to the registry of settings classes.
void cxRegisterMaskEditProperties();

class TcxCustomMaskEdit : public TcxCustomTextEdit, public IcxMaskEditModeEditor {
  BX_CLASS(TcxCustomMaskEdit, TcxCustomTextEdit)
public:
  explicit TcxCustomMaskEdit(TComponent* AOwner);
  TcxCustomMaskEdit(TComponent* AOwner, bool AIsInplace);
  ~TcxCustomMaskEdit() override;

  TcxCustomMaskEditProperties* Properties() const {
    return static_cast<TcxCustomMaskEditProperties*>(TcxCustomEdit::Properties());
  }
  TcxCustomMaskEditProperties* ActiveProperties() {
    return static_cast<TcxCustomMaskEditProperties*>(GetEffectiveProperties());
  }
  TcxMaskEditCustomMode* Mode() const { return FMode.get(); }
  bool MaskInEffect() { return ActiveProperties()->MaskInEffect(); }
  // The shown text as value text (no blanks; literals as the mask saves them).
  String ValueText();
  bool IsSendingKey() const { return FSendingKey; }

  // IcxMaskEditModeEditor
  IcxMaskEditModeProperties& ModeProperties() override { return *ActiveProperties(); }
  bool IsInnerEditAbsent() override { return TcxCustomEdit::IsInnerEditAbsent(); }
  bool ModeHandleAllocated() override;
  bool ModeEditFocused() override { return Focused(); }
  bool ModeHasPendingChange() override { return EditModified(); }
  String InnerText() override;
  void SetInnerValue(const String& AText) override;
  Integer GetSelectionStart() override { return TcxCustomTextEdit::GetSelectionStart(); }
  Integer GetSelectionLength() override { return TcxCustomTextEdit::GetSelectionLength(); }
  void SetSelectionStart(Integer Value) override { TcxCustomTextEdit::SetSelectionStart(Value); }
  void SetSelectionLength(Integer Value) override { TcxCustomTextEdit::SetSelectionLength(Value); }
  Integer GetCaretIndex() override { return GetCaretCharIndex(); }
  void SetSelStartQuietly(Integer Value) override;
  void SetSelLengthQuietly(Integer Value) override;
  void SendKeyDown(Word AKey) override;
  void SendChar(char32_t Ch) override;
  bool GetSelectionExtension() override { return FSelectionExtension; }
  void SetSelectionExtension(bool Value) override { FSelectionExtension = Value; }
  // Asked before the standard mode stores a typed character at a 1-based position; may change
  // or clear it. The time and date editors check their items here.
  bool AcceptCharAt(char32_t& Ch, Integer APosition) override { return true; }
  Variant ModeEditValue() override { return GetEditValue(); }
  void StoreEditValue(const Variant& Value) override { InternalSetEditValue(Value); }

  // Shows the current text again through the display hook (after loading).
  virtual void RefreshMaskedText();

  // Overrides of the text editor.
  void Loaded() override;
  void HandleEditKeyDown(uint16_t& Key, TShiftState Shift) override;
  void HandleEditKeyPress(char32_t& Key) override;
  void SetInnerEditValue(const Variant& Value) override;
  void HandlePropertiesChanged(TObject* Sender) override;
  void SynchronizeDisplayValue() override;
  void CutToClipboard() override;
  void PasteFromClipboard() override;
  TClass GetPropertiesClass() override { return TcxCustomMaskEditProperties::StaticClass(); }
  void PrepareValue(const Variant& ADisplayValue, Variant& AEditValue, bool AEditFocused) override;
  Variant GetEditingValue() override;
  void HandleInnerSelectionSet(TObject* Sender) override;
  void ReplaceSelection(const String& AText) override;
  void DblClick() override;
  void DoEnter() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(uint32_t& Key) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

protected:
  void MouseMove(TShiftState Shift, int X, int Y) override;
  // Makes the mode for the settings' kind anew (a new mask kind, new settings classes).
  void RecreateMode(TcxEditMaskKind AKind);

  bool FOwnSelection = false;
  std::unique_ptr<TcxMaskEditCustomMode> FMode;
  bool FSendingKey = false;
  bool FSelectionExtension = false;

private:
  void InitializeMaskEdit();
};

class TcxMaskEdit : public TcxCustomMaskEdit {
  BX_CLASS(TcxMaskEdit, TcxCustomMaskEdit)
public:
  static void PublishProperties(TPublisher<TcxMaskEdit>& P);
  explicit TcxMaskEdit(TComponent* AOwner);

  TcxMaskEditProperties* Properties() const {
    return static_cast<TcxMaskEditProperties*>(TcxCustomEdit::Properties());
  }
  void SetProperties(TcxMaskEditProperties* Value) { TcxCustomEdit::Properties()->Assign(Value); }
  TcxMaskEditProperties* ActiveProperties() {
    return static_cast<TcxMaskEditProperties*>(GetEffectiveProperties());
  }
  TClass GetPropertiesClass() override { return TcxMaskEditProperties::StaticClass(); }
};
