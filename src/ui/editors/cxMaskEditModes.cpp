#include "ui/editors/cxMaskEditModes.h"

#include "platform/rtl/SysUtils.h"
#include "platform/win/Keys.h"
#include "platform/win/Windows.h"
#include "ui/editors/cxStandardMask.h"

std::u32string bx_ui_editors::MaskTextDecode(const String& AText) {
  std::u32string result;
  result.reserve(AText.size());
  size_t pos = 0;
  while (pos < AText.size()) result.push_back(Utf8DecodeReplacing(AText, pos));
  return result;
}

String bx_ui_editors::MaskTextEncode(const std::u32string& AText) {
  String result;
  result.reserve(AText.size());
  for (char32_t c : AText) Utf8Append(result, c);
  return result;
}

namespace {
using bx_ui_editors::MaskTextDecode;
using bx_ui_editors::MaskTextEncode;
}  // namespace

bool cxIsBlankMask(const String& AMask) {
  for (char c : AMask)
    if (c != '\0' && c != '\t' && c != '\n' && c != '\f' && c != '\r' && c != ' ') return false;
  return true;
}

// ---- TcxMaskEditCustomMode ------------------------------------------------------------------

TcxMaskEditCustomMode::TcxMaskEditCustomMode(IcxMaskEditModeEditor* AEdit, IcxMaskEditModeProperties* AProperties)
    : FEdit(AEdit) {
  if (!AEdit) FProperties = AProperties;
}

IcxMaskEditModeProperties& TcxMaskEditCustomMode::PropertiesInEffect() const {
  return FEdit ? FEdit->ModeProperties() : *FProperties;
}

void TcxMaskEditCustomMode::BeepIfEnabled() const {
  if (!QuietRefusals && PropertiesInEffect().GetMaskBeepOnError()) MessageBeep(0);
}

bool TcxMaskEditCustomMode::EditorAvailable() const { return FEdit && !FEdit->IsInnerEditAbsent(); }

void TcxMaskEditCustomMode::RefreshFromEditor() {
  if (!EditorAvailable()) return;
  String text;
  if (FEdit->ModeHasPendingChange())
    text = ConformText(FEdit->InnerText(), true);
  else
    text = PropertiesInEffect().FormatMaskedValue(FEdit->ModeEditValue(), FEdit->ModeEditFocused());
  FEdit->SetInnerValue(text);
}

String TcxMaskEditCustomMode::ConformValueText(const String& AText, bool) { return ConformText(AText, true); }

// ---- TcxMaskEditStandardMode: compiling and texts -------------------------------------------

TcxMaskEditStandardMode::TcxMaskEditStandardMode(IcxMaskEditModeEditor* AEdit, IcxMaskEditModeProperties* AProperties)
    : TcxMaskEditCustomMode(AEdit, AProperties), FMask(std::make_unique<TcxStandardMask>()) {}

TcxMaskEditStandardMode::~TcxMaskEditStandardMode() = default;

void TcxMaskEditStandardMode::CompileMask(const String& AMask) {
  FMaskText = AMask;
  if (cxIsBlankMask(AMask)) {
    FMask->Clear();
    return;
  }
  FMask->Compile(AMask);
  FNeedUpdateEditValue = !EditorAvailable();
}

String TcxMaskEditStandardMode::GetBlankText() { return FMask->GetEmptyValue(); }

String TcxMaskEditStandardMode::ConformText(const String& AText, bool ATextHasLiterals) {
  String text = AText;
  FMask->Format(text, true, ATextHasLiterals);
  return text;
}

String TcxMaskEditStandardMode::DisplayTextToValue(const String& AText, bool ATextHasLiterals) {
  if (FMask->Count() == 0) return AText;
  String text = AText;
  FMask->Format(text, PropertiesInEffect().GetMaskCharCase() == 0, ATextHasLiterals);
  FMask->TextToValue(text);
  return text;
}

bool TcxMaskEditStandardMode::AcceptsText(const String& AText) {
  String text = AText;
  if (FMask->IsFullValid(text)) return true;
  return PropertiesInEffect().GetIgnoreMaskBlank() && AText == ConformText(String(), true);
}

void TcxMaskEditStandardMode::ApplyPendingValue() {
  if (FNeedUpdateEditValue && FEdit) FEdit->StoreEditValue(Variant(FMask->GetEmptyValue()));
  FNeedUpdateEditValue = false;
}

void TcxMaskEditStandardMode::LoadText(const String&) { NoteCaretMoved(); }

void TcxMaskEditStandardMode::RefreshFromEditor() {
  TcxMaskEditCustomMode::RefreshFromEditor();
  if (EditorAvailable()) NoteCaretMoved();
}

char32_t TcxMaskEditStandardMode::BlankAt(Integer) { return FMask->BlankChar(); }

bool TcxMaskEditStandardMode::IsLiteralAt(Integer AIndex) const {
  return AIndex >= 0 && AIndex < FMask->Count() && FMask->IsLiteral(AIndex);
}

// ---- caret ------------------------------------------------------------------------------------

void TcxMaskEditStandardMode::NoteCaretMoved() {
  if (!FEdit || !FEdit->ModeHandleAllocated() || !MaskInEffect()) return;
  if (FEdit->GetSelectionLength() == 0) FEdit->SetSelLengthQuietly(1);
}

bool TcxMaskEditStandardMode::CaretAtFirstPosition() {
  Integer n = 0;
  while (n < FMask->Count() && FMask->IsLiteral(n)) ++n;
  const Integer selStart = FEdit->GetSelectionStart();
  return n >= selStart && (FEdit->GetSelectionLength() < 2 || FEdit->GetCaretIndex() == selStart);
}

bool TcxMaskEditStandardMode::CaretAtLastPosition() {
  return FEdit->GetSelectionStart() == static_cast<Integer>(Utf8Length(FEdit->InnerText()));
}

bool TcxMaskEditStandardMode::DoHome() {
  if (FEdit->GetSelectionExtension()) return true;
  FEdit->SetSelectionStart(0);
  if (FMask->Count() > 0 && FMask->IsLiteral(0)) DoRight();
  return false;
}

bool TcxMaskEditStandardMode::DoEnd() {
  if (FEdit->GetSelectionExtension()) return true;
  FEdit->SetSelectionStart(static_cast<Integer>(Utf8Length(FEdit->InnerText())));
  return false;
}

bool TcxMaskEditStandardMode::DoLeft() {
  const Integer selStart = FEdit->GetSelectionStart();
  const Integer selLength = FEdit->GetSelectionLength();
  const Integer textLength = static_cast<Integer>(Utf8Length(FEdit->InnerText()));
  if (FEdit->GetSelectionExtension()) {
    if (selLength == 1) {
      FEdit->SetSelectionStart(selStart + 1);
      FEdit->SetSelectionLength(0);
      FEdit->SendKeyDown(VK_LEFT);
      FEdit->SendKeyDown(VK_LEFT);
    }
    return true;
  }
  if (selLength >= 2) {
    // The caret lands on the first editable position inside the former selection.
    Integer a = selStart + selLength;
    if (a >= textLength) --a;
    if (a < 0) a = 0;
    Integer k = 0;
    bool editableFound = false;
    for (Integer i = selStart; i <= a; ++i) {
      if (!IsLiteralAt(i)) {
        editableFound = true;
        break;
      }
      ++k;
    }
    if (!editableFound) k = selStart + selLength < textLength ? 0 : a - selStart + 1;
    FEdit->SetSelectionStart(0);
    FEdit->SetSelectionStart(selStart + k);
    return false;
  }
  // Step over the literals before the caret onto the editable position before them.
  Integer k = 0;
  while (selStart - k - 1 >= 0 && IsLiteralAt(selStart - k - 1)) ++k;
  if (selStart > 0 && selStart - (k + 1) >= 0) FEdit->SetSelectionStart(selStart - (k + 1));
  return false;
}

bool TcxMaskEditStandardMode::DoRight() {
  const Integer selStart = FEdit->GetSelectionStart();
  const Integer selLength = FEdit->GetSelectionLength();
  const Integer textLength = static_cast<Integer>(Utf8Length(FEdit->InnerText()));
  if (FEdit->GetSelectionExtension()) {
    if (selLength == 1 && selStart == FEdit->GetCaretIndex()) FEdit->SetSelectionLength(0);
    return true;
  }
  if (selLength >= 2) {
    // The caret lands on the last editable position of the former selection.
    Integer e = selStart + selLength;
    if (e < textLength) {
      Integer t = 0;
      bool editableFound = false;
      for (Integer i = e - 1; i >= selStart; --i) {
        if (!IsLiteralAt(i)) {
          editableFound = true;
          break;
        }
        ++t;
      }
      if (!editableFound) t = 0;
      e -= t + 1;
    }
    FEdit->SetSelectionStart(0);
    FEdit->SetSelectionStart(e);
    return false;
  }
  Integer k = 0;
  while (IsLiteralAt(selStart + 1 + k)) ++k;
  if (selStart + k + 1 <= textLength) FEdit->SetSelectionStart(selStart + k + 1);
  return false;
}

// ---- editing ----------------------------------------------------------------------------------

bool TcxMaskEditStandardMode::DoTypeChar(char32_t& Ch) {
  // A literal under the caret is stepped over; the character goes to the next editable
  // position (typing '5' over the '(' of '(999)' lands in the first digit).
  for (;;) {
    const std::u32string text = MaskTextDecode(FEdit->InnerText());
    const Integer selStart = FEdit->GetSelectionStart();
    if (text.empty() || selStart >= static_cast<Integer>(text.size()) || selStart >= FMask->Count()) return false;
    if (!FMask->IsLiteral(selStart)) break;
    FEdit->SetSelectionExtension(false);
    if (FEdit->GetSelectionLength() > 1) DoDelete();
    DoRight();
    if (FEdit->GetSelectionStart() == selStart) return false;
  }
  const Integer selStart = FEdit->GetSelectionStart();
  if (!FMask->Items(selStart)->Check(Ch) || !FEdit->AcceptCharAt(Ch, selStart + 1)) return false;
  if (Ch == 0) {
    BeepIfEnabled();
    return false;
  }
  // The editor may have rewritten the text and moved the caret on (the time editor does).
  const Integer at = FEdit->GetSelectionStart();
  if (FEdit->GetSelectionLength() > 1) DoDelete();
  std::u32string text = MaskTextDecode(FEdit->InnerText());
  if (at < static_cast<Integer>(text.size())) {
    text[static_cast<size_t>(at)] = Ch;
    FEdit->SetInnerValue(MaskTextEncode(text));
  }
  FEdit->SetSelectionStart(at);
  FEdit->SetSelectionExtension(false);
  DoRight();
  return false;
}

bool TcxMaskEditStandardMode::DoDelete() {
  const Integer selStart = FEdit->GetSelectionStart();
  const Integer selLength = FEdit->GetSelectionLength();
  std::u32string text = MaskTextDecode(FEdit->InnerText());
  bool changed = false;
  for (Integer i = selStart; i < selStart + selLength && i < static_cast<Integer>(text.size()); ++i) {
    if (IsLiteralAt(i) || i >= FMask->Count()) continue;
    const char32_t blank = BlankAt(i + 1);
    if (blank == 0 || text[static_cast<size_t>(i)] == blank) continue;
    text[static_cast<size_t>(i)] = blank;
    changed = true;
  }
  if (changed) FEdit->SetInnerValue(MaskTextEncode(text));
  FEdit->SetSelectionStart(selStart);
  return false;
}

bool TcxMaskEditStandardMode::DoBackspace() {
  if (FEdit->GetSelectionLength() <= 1) DoLeft();
  return DoDelete();
}

void TcxMaskEditStandardMode::PreparePaste() {
  FSavedSelStart = FEdit->GetSelectionStart();
  FEdit->SetSelStartQuietly(FEdit->GetCaretIndex());
  FEdit->SetSelLengthQuietly(FClipboardTextLength);
}

void TcxMaskEditStandardMode::FinishPaste() {
  const Integer textLength = static_cast<Integer>(Utf8Length(FEdit->InnerText()));
  Integer position = FSavedSelStart + FClipboardTextLength;
  if (position > textLength - 1) position = textLength - 1;
  if (position < 0) position = 0;
  FEdit->SetSelectionStart(position);
  if (IsLiteralAt(position)) {
    FEdit->SetSelectionExtension(false);
    DoRight();
  }
}
