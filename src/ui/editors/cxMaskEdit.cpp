// The mask editor control: its mode's lifecycle over changes of the settings, the keys,
// characters, clipboard commands and mouse routed through the mode while a mask is in effect,
// and the conversions between shown texts and values.

#include "ui/editors/cxMaskEdit.h"

#include "platform/rtl/SysUtils.h"
#include "platform/win/Keys.h"
#include "platform/win/Windows.h"
#include "ui/editors/cxStandardMask.h"

// ---- Construction ---------------------------------------------------------------------------------------

TcxCustomMaskEdit::TcxCustomMaskEdit(TComponent* AOwner) : TcxCustomTextEdit(AOwner) {
  UpdateEditorClasses();
  InitializeMaskEdit();
}

TcxCustomMaskEdit::TcxCustomMaskEdit(TComponent* AOwner, bool AIsInplace) : TcxCustomTextEdit(AOwner, AIsInplace) {
  UpdateEditorClasses();
  InitializeMaskEdit();
}

TcxCustomMaskEdit::~TcxCustomMaskEdit() = default;

void TcxCustomMaskEdit::InitializeMaskEdit() {
  FMode = ActiveProperties()->ModeClassForKind(emkStandard)->Create(this, nullptr);
  FSelectionExtension = false;
  ActiveProperties()->SetEmptyMaskText(String());
}

void TcxCustomMaskEdit::RecreateMode(TcxEditMaskKind AKind) {
  const Byte CharCase = FMode ? FMode->CharCase() : 0;
  const Byte EchoMode = FMode ? FMode->EchoMode() : 0;
  FMode.reset();
  FMode = ActiveProperties()->ModeClassForKind(AKind)->Create(this, nullptr);
  FMode->SetCharCase(CharCase);
  FMode->SetEchoMode(EchoMode);
}

// ---- What the mode edits --------------------------------------------------------------------------------

bool TcxCustomMaskEdit::ModeHandleAllocated() {
  TcxCustomInnerTextEdit* Inner = InnerTextEdit();
  return HandleAllocated() && Inner && Inner->HandleAllocated();
}

String TcxCustomMaskEdit::InnerText() {
  IcxCustomInnerEdit* Inner = InnerEdit();
  return Inner ? VarToStr(Inner->GetEditValue()) : String();
}

void TcxCustomMaskEdit::SetInnerValue(const String& AText) {
  if (IcxCustomInnerEdit* Inner = InnerEdit()) Inner->SetEditValue(Variant(AText));
}

void TcxCustomMaskEdit::SetSelStartQuietly(Integer Value) {
  const bool Saved = FOwnSelection;
  FOwnSelection = true;
  TcxCustomTextEdit::SetSelectionStart(Value);
  FOwnSelection = Saved;
}

void TcxCustomMaskEdit::SetSelLengthQuietly(Integer Value) {
  const bool Saved = FOwnSelection;
  FOwnSelection = true;
  TcxCustomTextEdit::SetSelectionLength(Value);
  FOwnSelection = Saved;
}

// Sent keys go straight to the native edit: it performs its standard action (caret move,
// deletion, insertion), and no key event or key hook of the editor runs.
void TcxCustomMaskEdit::SendKeyDown(Word AKey) {
  TcxCustomInnerTextEdit* Inner = InnerTextEdit();
  if (!Inner || !Inner->HandleAllocated()) return;
  const bool Saved = FSendingKey;
  FSendingKey = true;
  try {
    Inner->CallNative(WM_KEYDOWN, WPARAM(AKey), 0);
  } catch (...) {
    FSendingKey = Saved;
    throw;
  }
  FSendingKey = Saved;
}

void TcxCustomMaskEdit::SendChar(char32_t Ch) {
  TcxCustomInnerTextEdit* Inner = InnerTextEdit();
  if (!Inner || !Inner->HandleAllocated()) return;
  const bool Saved = FSendingKey;
  FSendingKey = true;
  TcxObjectLinkScope Link(this);
  try {
    Inner->CallNative(WM_CHAR, WPARAM(Ch), 0);
  } catch (...) {
    if (Link.Alive()) FSendingKey = Saved;
    throw;
  }
  if (Link.Alive()) FSendingKey = Saved;
}

String TcxCustomMaskEdit::ValueText() {
  if (!MaskInEffect() || !FMode) return InnerText();
  return FMode->DisplayTextToValue(InnerText(), true);
}

// ---- Settings -------------------------------------------------------------------------------------------

void TcxCustomMaskEdit::HandlePropertiesChanged(TObject* Sender) {
  if (!FMode) {
    TcxCustomTextEdit::HandlePropertiesChanged(Sender);
    return;
  }
  TcxObjectLinkScope Link(this);
  TcxCustomMaskEditProperties* P = ActiveProperties();
  bool KindChanged = false, MaskChanged = false, CaseChanged = false, EchoChanged = false;
  Integer SavedStart = 0, SavedLength = 0;
  P->LockChangedNotification(true);
  SaveModifiedFlags();
  try {
    const String Mask = P->EditMask();
    MaskChanged = Mask != FMode->MaskText() || P->IsFormatChanging();
    KindChanged = FMode->Kind() != P->MaskKind();
    CaseChanged = Byte(P->CharCase()) != FMode->CharCase();
    bool StoredMaskCleared = false;
    if (KindChanged) {
      // A picture mask means nothing as an expression and the other way round.
      if ((FMode->Kind() == emkStandard) != (P->MaskKind() == emkStandard)) {
        P->FEditMask.clear();
        StoredMaskCleared = true;
      }
      RecreateMode(P->MaskKind());
      const String Effective = P->EditMask();
      FMode->CompileMask(Effective);
      if (!cxIsBlankMask(Effective)) FMode->RefreshFromEditor();
      P->SetEmptyMaskText(cxIsBlankMask(Effective) ? String() : FMode->GetBlankText());
    }
    if (MaskChanged) {
      const bool Blank = cxIsBlankMask(Mask);
      if (!Blank && P->MaxLength() != 0) P->SetMaxLength(0);
      FMode->CompileMask(Mask);
      // A kind and a mask changed together keep the new mask.
      if (StoredMaskCleared) P->FEditMask = Mask;
      if (!Blank)
        FMode->RefreshFromEditor();
      else if (FMode->Kind() == emkStandard && ModeHandleAllocated() && GetSelectionLength() == 1)
        SetSelLengthQuietly(0);
      P->SetEmptyMaskText(Blank ? String() : FMode->GetBlankText());
    }
    if (CaseChanged) {
      if (P->CharCase() == ecNormal) {
        if (IcxInnerTextEdit* Inner = QueryInnerTextEdit()) Inner->SetCharCase(ecNormal);
        if (P->MaskInEffect()) FMode->RefreshFromEditor();
      }
      FMode->SetCharCase(Byte(P->CharCase()));
    }
    EchoChanged = Byte(P->EchoMode()) != FMode->EchoMode();
    if (EchoChanged && ModeHandleAllocated()) {
      SavedStart = GetSelectionStart();
      SavedLength = GetSelectionLength();
    }
    if (P->MaskInEffect() && (IsInnerEditAbsent() || !VarIsNull(GetEditValue()))) FMode->ApplyPendingValue();
  } catch (...) {
    if (Link.Alive()) {
      RestoreModifiedFlags();
      P->LockChangedNotification(false);
    }
    throw;
  }
  if (!Link.Alive()) return;
  RestoreModifiedFlags();
  P->LockChangedNotification(false);
  if (auto* RegExprMode = dynamic_cast<TcxMaskEditRegExprMode*>(FMode.get())) RegExprMode->ApplyCaseSensitivity();
  TcxCustomTextEdit::HandlePropertiesChanged(Sender);
  if (!Link.Alive()) return;
  if (EchoChanged) {
    if (ModeHandleAllocated()) {
      SetSelStartQuietly(SavedStart);
      SetSelLengthQuietly(SavedLength);
    }
    FMode->SetEchoMode(Byte(P->EchoMode()));
  }
}

void TcxCustomMaskEdit::Loaded() {
  TcxObjectLinkScope Link(this);
  TcxCustomTextEdit::Loaded();
  if (!Link.Alive() || !MaskInEffect()) return;
  LockChangeEvents(true);
  try {
    RefreshMaskedText();
  } catch (...) {
    if (Link.Alive()) LockChangeEvents(false);
    throw;
  }
  if (Link.Alive()) LockChangeEvents(false);
}

void TcxCustomMaskEdit::RefreshMaskedText() { SetInnerEditValue(Variant(Text())); }

// ---- Texts and values -----------------------------------------------------------------------------------

void TcxCustomMaskEdit::SetInnerEditValue(const Variant& Value) {
  if (!MaskInEffect() || ComponentState().Contains(csLoading)) {
    TcxCustomTextEdit::SetInnerEditValue(Value);
    return;
  }
  String Text;
  try {
    Text = VarToStr(Value);
  } catch (const EVariantError&) {
    Text.clear();
  }
  TcxCustomMaskEditProperties* P = ActiveProperties();
  String Shown;
  if (FMode->Kind() != emkStandard) {
    // Typed or pasted text keeps what the expression accepts; a value is shown as it is, and
    // while focused only up to the first character the expression refuses.
    Shown = FMode->ClipboardTextLength() > 0 ? FMode->ConformText(Text, true) : FMode->ConformValueText(Text, Focused());
  } else if (Focused() || P->AlwaysShowBlanksAndLiterals()) {
    Shown = FMode->ConformText(Text, true);
  } else {
    Shown = FMode->DisplayTextToValue(Text, true);
  }
  TcxObjectLinkScope Link(this);
  TcxCustomTextEdit::SetInnerEditValue(Variant(Shown));
  if (Link.Alive()) FMode->LoadText(InnerText());
}

void TcxCustomMaskEdit::SynchronizeDisplayValue() {
  TcxObjectLinkScope Link(this);
  TcxCustomTextEdit::SynchronizeDisplayValue();
  if (Link.Alive() && MaskInEffect()) FMode->LoadText(InnerText());
}

void TcxCustomMaskEdit::PrepareValue(const Variant& ADisplayValue, Variant& AEditValue, bool AEditFocused) {
  if (!MaskInEffect()) {
    TcxCustomTextEdit::PrepareValue(ADisplayValue, AEditValue, AEditFocused);
    return;
  }
  String Text;
  try {
    Text = VarToStr(ADisplayValue);
  } catch (const EVariantError&) {
    AEditValue = ADisplayValue;
    return;
  }
  bool Convert = AEditFocused || FMode->Kind() != emkStandard;
  if (!Convert)
    if (auto* Standard = dynamic_cast<TcxMaskEditStandardMode*>(FMode.get()))
      Convert = !Standard->Mask().SaveLiterals() && ActiveProperties()->AlwaysShowBlanksAndLiterals();
  AEditValue = Convert ? Variant(FMode->DisplayTextToValue(Text, true)) : ADisplayValue;
}

Variant TcxCustomMaskEdit::GetEditingValue() {
  if (!MaskInEffect()) return TcxCustomTextEdit::GetEditingValue();
  Variant Value;
  PrepareValue(Variant(GetEditingText()), Value, Focused());
  return Value;
}

// ---- Keys -----------------------------------------------------------------------------------------------

void TcxCustomMaskEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (FSendingKey) return;
  TcxCustomTextEdit::KeyDown(Key, Shift);
}

void TcxCustomMaskEdit::KeyPress(uint32_t& Key) {
  if (FSendingKey) return;
  TcxCustomTextEdit::KeyPress(Key);
}

void TcxCustomMaskEdit::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (FSendingKey) return;
  TcxCustomTextEdit::KeyUp(Key, Shift);
}

void TcxCustomMaskEdit::HandleEditKeyDown(uint16_t& Key, TShiftState Shift) {
  if (!MaskInEffect() || IsClearOrClickKey(Key, Shift)) {
    TcxCustomTextEdit::HandleEditKeyDown(Key, Shift);
    return;
  }
  TcxObjectLinkScope Link(this);
  const bool Allowed = CanProcessKey(Key, Shift);
  if (!Link.Alive()) {
    Key = 0;
    return;
  }
  if (!Allowed) {
    FireAfterKeyDown(Key, Shift);
    Key = 0;
    return;
  }
  if (Key == VK_TAB) {
    TcxCustomTextEdit::HandleEditKeyDown(Key, Shift);
    return;
  }
  FSelectionExtension = Shift.Contains(ssShift);
  // Offers the key to the in-place owner (a grid moves to another cell) and drops it.
  auto OfferAndDrop = [&] {
    FireAfterKeyDown(Key, Shift);
    Key = 0;
  };
  switch (Key) {
    case VK_UP:
    case VK_DOWN:
      if (!WantsUpDownKeys()) {
        OfferAndDrop();
        return;
      }
      break;
    case VK_LEFT:
    case VK_RIGHT: {
      const bool Left = Key == VK_LEFT;
      if (Shift.Contains(ssCtrl)) {
        SendKeyDown(Left ? VK_HOME : VK_END);
        if (!Link.Alive()) return;
        if (!(Left ? FMode->DoHome() : FMode->DoEnd())) Key = 0;
        break;
      }
      const bool AtEdge = Left ? FMode->CaretAtFirstPosition() : FMode->CaretAtLastPosition();
      if (!(Left ? FMode->DoLeft() : FMode->DoRight())) {
        if (AtEdge) {
          OfferAndDrop();
          return;
        }
        Key = 0;
      }
      break;
    }
    case VK_DELETE: {
      bool Native = true;
      if (!Shift.Contains(ssShift))
        Native = FMode->DoDelete();
      else if (GetSelectionLength() == 0)
        Native = FMode->DoBackspace();
      if (!Native) Key = 0;
      break;
    }
    case VK_HOME:
      if (!FMode->DoHome()) Key = 0;
      break;
    case VK_END:
      if (!FMode->DoEnd()) Key = 0;
      break;
    default: break;
  }
  if (!Link.Alive()) {
    Key = 0;
    return;
  }
  if (Key != 0) TcxCustomTextEdit::HandleEditKeyDown(Key, Shift);
}

void TcxCustomMaskEdit::HandleEditKeyPress(char32_t& Key) {
  if (!MaskInEffect()) {
    TcxCustomTextEdit::HandleEditKeyPress(Key);
    return;
  }
  if (Key == 9 || Key == 27) {
    Key = 0;
    return;
  }
  TcxObjectLinkScope Link(this);
  FilterKeyPress(Key);
  if (!Link.Alive()) {
    Key = 0;
    return;
  }
  // Enter is the inner edit's; the clipboard keys are the text editor's.
  if (Key == 0 || Key == 13) return;
  if (Key == 3 || Key == 22 || Key == 24) {
    TcxCustomTextEdit::HandleEditKeyPress(Key);
    return;
  }
  if (Key == U',') {
    // A decimal comma (what the number pad's decimal key types in many layouts) is a point
    // where the mask takes a point and no comma, so "12,5" never becomes 125.
    const String Before = Text();
    char32_t Comma = Key;
    FMode->QuietRefusals = true;
    bool Native = false;
    try {
      Native = FMode->DoTypeChar(Comma);
    } catch (...) {
      if (Link.Alive()) FMode->QuietRefusals = false;
      throw;
    }
    if (!Link.Alive()) {
      Key = 0;
      return;
    }
    FMode->QuietRefusals = false;
    if (Native) {
      Key = Comma;
      return;
    }
    if (Text() != Before) {
      Key = 0;
      return;
    }
    Key = U'.';
  }
  const bool Native = Key == 8 ? FMode->DoBackspace() : FMode->DoTypeChar(Key);
  if (!Link.Alive() || !Native) Key = 0;
}

// ---- Clipboard and replacement ----------------------------------------------------------------------------

void TcxCustomMaskEdit::PasteFromClipboard() {
  if (!MaskInEffect()) {
    TcxCustomTextEdit::PasteFromClipboard();
    return;
  }
  if (!IsClipboardFormatAvailable(CF_TEXT)) return;
  ReplaceSelection(GetClipboardText());
}

void TcxCustomMaskEdit::ReplaceSelection(const String& AText) {
  if (!MaskInEffect()) {
    TcxCustomTextEdit::ReplaceSelection(AText);
    return;
  }
  TcxObjectLinkScope Link(this);
  FMode->SetClipboardTextLength(Integer(Utf8Length(AText)));
  FMode->PreparePaste();
  try {
    TcxCustomTextEdit::ReplaceSelection(AText);
  } catch (...) {
    if (Link.Alive() && FMode) FMode->SetClipboardTextLength(0);
    throw;
  }
  if (!Link.Alive()) return;
  FMode->FinishPaste();
  FMode->SetClipboardTextLength(0);
}

void TcxCustomMaskEdit::CutToClipboard() {
  if (!MaskInEffect()) {
    TcxCustomTextEdit::CutToClipboard();
    return;
  }
  IcxInnerTextEdit* Inner = QueryInnerTextEdit();
  if (!Inner || Inner->GetSelLength() == 0) return;
  Inner->CopyToClipboard();
  TcxObjectLinkScope Link(this);
  if (FMode->DoDelete() && Link.Alive()) SendChar(8);
}

// ---- Mouse and caret --------------------------------------------------------------------------------------

void TcxCustomMaskEdit::HandleInnerSelectionSet(TObject* Sender) {
  if (!FOwnSelection && FMode && MaskInEffect()) FMode->NoteCaretMoved();
}

void TcxCustomMaskEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && MaskInEffect()) FMode->NoteCaretMoved();
  TcxCustomTextEdit::MouseDown(Button, Shift, X, Y);
}

void TcxCustomMaskEdit::MouseMove(TShiftState Shift, int X, int Y) {
  if (Shift.Contains(ssLeft) && MaskInEffect()) {
    const bool Saved = FSelectionExtension;
    FSelectionExtension = true;
    FMode->NoteCaretMoved();
    FSelectionExtension = Saved;
  }
  TcxCustomTextEdit::MouseMove(Shift, X, Y);
}

void TcxCustomMaskEdit::DblClick() {
  if (MaskInEffect()) FMode->PrepareSelectAll();
  TcxCustomTextEdit::DblClick();
}

void TcxCustomMaskEdit::DoEnter() {
  if (MaskInEffect() && ActiveProperties()->AutoSelect()) FMode->PrepareSelectAll();
  TcxCustomTextEdit::DoEnter();
}

// ---- The published editor -------------------------------------------------------------------------------

TcxMaskEdit::TcxMaskEdit(TComponent* AOwner) : TcxCustomMaskEdit(AOwner) {
  UpdateEditorClasses();
  HandlePropertiesChanged(Properties());
}

void TcxMaskEdit::PublishProperties(TPublisher<TcxMaskEdit>& P) {
  using T = TcxMaskEdit;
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
