// Regular-expression mask modes. The mode keeps the text split at the caret: the head (left of
// the caret) has been fed to the matcher, the tail (right of it) has not. Typing feeds the
// matcher; an edit after which the tail no longer fits cuts the tail off.
#include "ui/editors/cxMaskEditModes.h"

#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Keys.h"
#include "ui/editors/cxRegExpr.h"

namespace {

using bx_ui_editors::MaskTextDecode;
using bx_ui_editors::MaskTextEncode;

Integer RegExprModeLength(const std::u32string& s) { return static_cast<Integer>(s.size()); }

// Compiles a mask, turning the compiler's errors into the editor's message.
void CompileRegExprMask(TcxRegExpr& AMatcher, const String& AMask) {
  try {
    AMatcher.Compile(AMask);
  } catch (const EcxRegExprError& E) {
    String message = scxMaskEditRegExprError;
    for (Integer i = 0; i < E.Errors().Count(); ++i) message += "\r\n" + TcxRegExpr::ErrorText(E.Errors().Items(i));
    throw EcxMaskEditError(message);
  }
}

}  // namespace

// ---- TcxMaskEditRegExprMode -----------------------------------------------------------------

TcxMaskEditRegExprMode::TcxMaskEditRegExprMode(IcxMaskEditModeEditor* AEdit, IcxMaskEditModeProperties* AProperties)
    : TcxMaskEditCustomMode(AEdit, AProperties), FMatcher(std::make_unique<TcxRegExpr>()) {}

TcxMaskEditRegExprMode::~TcxMaskEditRegExprMode() = default;

String TcxMaskEditRegExprMode::Head() const { return MaskTextEncode(FHead); }
String TcxMaskEditRegExprMode::Tail() const { return MaskTextEncode(FTail); }

void TcxMaskEditRegExprMode::CompileMask(const String& AMask) {
  FMaskText = AMask;
  FHead.clear();
  FTail.clear();
  FSelection.clear();
  if (cxIsBlankMask(AMask)) return;
  CompileRegExprMask(*FMatcher, AMask);
  ApplyCaseSensitivity();
}

bool TcxMaskEditRegExprMode::CompileInto(TcxRegExpr& AMatcher) const {
  if (!FMatcher->IsCompiled()) return false;
  AMatcher.Compile(FMatcher->SourceStream());
  return true;
}

void TcxMaskEditRegExprMode::ApplyCaseSensitivity() { FMatcher->SetCaseInsensitive(PropertiesInEffect().GetCaseInsensitive()); }

bool TcxMaskEditRegExprMode::Feed(char32_t& Ch) { return FMatcher->IsCompiled() && FMatcher->Next(Ch); }

bool TcxMaskEditRegExprMode::HasSelection() { return FEdit->GetSelectionLength() > 0; }

bool TcxMaskEditRegExprMode::Finish(bool AResult) {
  if (!AResult) BeepIfEnabled();
  FSelection.clear();
  return AResult;
}

String TcxMaskEditRegExprMode::ConformText(const String& AText, bool) {
  if (!FMatcher->IsCompiled()) return String();
  FMatcher->Rewind();
  return FMatcher->Consume(AText);
}

String TcxMaskEditRegExprMode::ConformValueText(const String& AText, bool AEditFocused) {
  if (!AEditFocused) return AText;
  if (!FMatcher->IsCompiled()) return String();
  FMatcher->Rewind();
  String result;
  size_t pos = 0;
  while (pos < AText.size()) {
    const size_t start = pos;
    char32_t ch = Utf8DecodeReplacing(AText, pos);
    if (!FMatcher->Next(ch)) break;
    result.append(AText, start, pos - start);
  }
  return result;
}

bool TcxMaskEditRegExprMode::AcceptsText(const String& AText) {
  if (AText.empty()) return true;
  TcxRegExpr matcher;
  if (!CompileInto(matcher)) return false;
  matcher.SetCaseInsensitive(PropertiesInEffect().GetCaseInsensitive());
  size_t pos = 0;
  while (pos < AText.size()) {
    char32_t ch = Utf8DecodeReplacing(AText, pos);
    if (!matcher.Next(ch)) return false;
  }
  return PropertiesInEffect().GetIgnoreMaskBlank() || matcher.AtFinal();
}

bool TcxMaskEditRegExprMode::CaretAtFirstPosition() { return FEdit->GetSelectionStart() == 0; }

bool TcxMaskEditRegExprMode::CaretAtLastPosition() {
  return FEdit->GetSelectionStart() == static_cast<Integer>(Utf8Length(FEdit->InnerText()));
}

// ---- head and tail ----------------------------------------------------------------------------

void TcxMaskEditRegExprMode::Resync() {
  if (!EditorAvailable() || !FMatcher->IsCompiled()) return;
  const std::u32string text = MaskTextDecode(FEdit->InnerText());
  if (!FResyncNeeded && !(FHead.empty() && FTail.empty() && !text.empty())) return;
  FResyncNeeded = false;
  FMatcher->Rewind();
  FTail = text;
  FHead.clear();
  const size_t caret = static_cast<size_t>(std::max<Integer>(0, FEdit->GetCaretIndex()));
  size_t moved = 0;
  while (moved < caret && moved < FTail.size()) {
    char32_t ch = FTail[moved];
    Feed(ch);
    ++moved;
  }
  FHead.assign(FTail, 0, moved);
  FTail.erase(0, moved);
}

bool TcxMaskEditRegExprMode::TailStillFits() {
  Integer accepted = 0;
  bool fits = true;
  for (char32_t c : FTail) {
    char32_t ch = c;
    if (!Feed(ch)) {
      fits = false;
      break;
    }
    ++accepted;
  }
  while (accepted-- > 0) FMatcher->Prev();
  return fits;
}

void TcxMaskEditRegExprMode::DropTail() {
  // The tail is always the end of the text, whatever happened natively before.
  std::u32string text = MaskTextDecode(FEdit->InnerText());
  text.erase(text.size() - std::min(text.size(), FTail.size()));
  FEdit->SetInnerValue(MaskTextEncode(text));
  FEdit->SetSelStartQuietly(RegExprModeLength(text));
  FTail.clear();
}

void TcxMaskEditRegExprMode::MoveToHead(size_t ACount) {
  ACount = std::min(ACount, FTail.size());
  for (size_t i = 0; i < ACount; ++i) {
    char32_t ch = FTail[i];
    Feed(ch);
  }
  FHead.append(FTail, 0, ACount);
  FTail.erase(0, ACount);
}

void TcxMaskEditRegExprMode::MoveToTail(size_t ACount) {
  ACount = std::min(ACount, FHead.size());
  for (size_t i = 0; i < ACount; ++i) FMatcher->Prev();
  FTail.insert(0, FHead, FHead.size() - ACount, ACount);
  FHead.erase(FHead.size() - ACount);
}

void TcxMaskEditRegExprMode::TakeSelection() {
  const size_t selStart = static_cast<size_t>(FEdit->GetSelectionStart());
  const size_t selLength = static_cast<size_t>(FEdit->GetSelectionLength());
  FSelection.clear();
  if (selStart == FHead.size()) {
    const size_t n = std::min(selLength, FTail.size());
    FSelection.assign(FTail, 0, n);
    FTail.erase(0, n);
    FSelectionFromCaret = true;
  } else if (selStart + selLength == FHead.size()) {
    for (size_t i = 0; i < selLength; ++i) FMatcher->Prev();
    FSelection.assign(FHead, selStart, selLength);
    FHead.erase(selStart);
    FSelectionFromCaret = false;
  }
}

void TcxMaskEditRegExprMode::PutBackSelection() {
  if (FSelectionFromCaret) {
    FTail.insert(0, FSelection);
  } else {
    for (char32_t c : FSelection) {
      char32_t ch = c;
      Feed(ch);
    }
    FHead += FSelection;
  }
  FSelection.clear();
}

// ---- texts --------------------------------------------------------------------------------------

void TcxMaskEditRegExprMode::PrepareSelectAll() {
  DoResync();
  MoveToHead(FTail.size());
}

void TcxMaskEditRegExprMode::LoadText(const String& AText) {
  if (FMatcher->IsCompiled()) FMatcher->Rewind();
  const std::u32string text = MaskTextDecode(AText);
  FHead.clear();
  FTail = text;
  if (FClipboardTextLength >= 1 && !text.empty() && EditorAvailable()) {
    const size_t n = std::min(text.size(), static_cast<size_t>(std::max<Integer>(0, FEdit->GetSelectionStart()) + FClipboardTextLength));
    MoveToHead(n);
  }
  FClipboardTextLength = 0;
  // The caret is placed after the text is shown: rebuild around it at the next operation.
  FResyncNeeded = true;
}

void TcxMaskEditRegExprMode::RefreshFromEditor() {
  TcxMaskEditCustomMode::RefreshFromEditor();
  if (!EditorAvailable()) return;
  const std::u32string text = MaskTextDecode(FEdit->InnerText());
  FEdit->SetSelStartQuietly(RegExprModeLength(text));
  FHead.clear();
  FTail = text;
  if (FMatcher->IsCompiled()) FMatcher->Rewind();
  MoveToHead(FTail.size());
  FResyncNeeded = false;
}

// ---- keys -------------------------------------------------------------------------------------

bool TcxMaskEditRegExprMode::DoTypeChar(char32_t& Ch) {
  DoResync();
  const bool selected = HasSelection();
  if (selected) TakeSelection();
  char32_t ch = Ch;
  if (!Feed(ch)) {
    PutBackSelection();
    return Finish(false);
  }
  Ch = ch;
  FHead.push_back(ch);
  bool result = true;
  if (!TailStillFits()) {
    if (selected) {
      FEdit->SendKeyDown(VK_DELETE);
      FEdit->SendChar(Ch);
      result = false;
    }
    DropTail();
  }
  return Finish(result);
}

bool TcxMaskEditRegExprMode::DoBackspace() {
  DoResync();
  if (HasSelection()) {
    TakeSelection();
    if (!TailStillFits()) {
      FEdit->SendChar(U'\b');
      DropTail();
      return Finish(false);
    }
    return Finish(true);
  }
  if (!FHead.empty()) {
    FMatcher->Prev();
    FHead.pop_back();
    if (!TailStillFits()) DropTail();
  }
  return Finish(true);
}

bool TcxMaskEditRegExprMode::DoDelete() {
  DoResync();
  if (HasSelection()) {
    TakeSelection();
    if (!TailStillFits()) {
      FEdit->SendKeyDown(VK_DELETE);
      DropTail();
      return Finish(false);
    }
    return Finish(true);
  }
  if (!FTail.empty()) {
    FTail.erase(0, 1);
    if (!TailStillFits()) {
      // The rest goes; the caret steps before the deleted character for the native Delete.
      DropTail();
      FEdit->SetSelStartQuietly(RegExprModeLength(FHead));
    }
  }
  return Finish(true);
}

bool TcxMaskEditRegExprMode::DoHome() {
  DoResync();
  FTail.insert(0, FHead);
  FHead.clear();
  if (FMatcher->IsCompiled()) FMatcher->Rewind();
  return Finish(true);
}

bool TcxMaskEditRegExprMode::DoEnd() {
  DoResync();
  MoveToHead(FTail.size());
  return Finish(true);
}

bool TcxMaskEditRegExprMode::DoLeft() {
  DoResync();
  if (FHead.empty()) return Finish(true);
  const Integer selStart = FEdit->GetSelectionStart();
  const Integer selLength = FEdit->GetSelectionLength();
  const Integer caret = FEdit->GetCaretIndex();
  const bool extend = FEdit->GetSelectionExtension();
  if (selLength > 0 && !extend && caret == selStart + selLength) {
    MoveToTail(static_cast<size_t>(selLength));
  } else if (selLength > 0 && !extend && caret == selStart) {
    // The native key collapses the selection at the caret: nothing moves.
  } else {
    MoveToTail(1);
  }
  return Finish(true);
}

bool TcxMaskEditRegExprMode::DoRight() {
  DoResync();
  if (FTail.empty()) return Finish(true);
  const Integer selStart = FEdit->GetSelectionStart();
  const Integer selLength = FEdit->GetSelectionLength();
  const Integer caret = FEdit->GetCaretIndex();
  const bool extend = FEdit->GetSelectionExtension();
  if (selLength > 0 && !extend && caret == selStart) {
    MoveToHead(static_cast<size_t>(selLength));
  } else if (selLength > 0 && !extend && caret == selStart + selLength) {
    // Already at the selection's end.
  } else {
    MoveToHead(1);
  }
  return Finish(true);
}

// ---- TcxMaskEditRegExprExMode -----------------------------------------------------------------

TcxMaskEditRegExprExMode::TcxMaskEditRegExprExMode(IcxMaskEditModeEditor* AEdit, IcxMaskEditModeProperties* AProperties)
    : TcxMaskEditRegExprMode(AEdit, AProperties) {
  FMatcher->SetOnForcedCharInserted(TcxRegExprForcedCharInsertedEvent(this, &TcxMaskEditRegExprExMode::ForcedCharInserted));
  FMatcher->SetOnForcedCharRemoved(TcxRegExprForcedCharRemovedEvent(this, &TcxMaskEditRegExprExMode::ForcedCharRemoved));
  FMatcher->SetForcedInsertion(true);
  ResetPending();
}

TcxMaskEditRegExprExMode::~TcxMaskEditRegExprExMode() = default;

void TcxMaskEditRegExprExMode::ForcedCharInserted(char32_t Ch) { FInserted.push_back(Ch); }
void TcxMaskEditRegExprExMode::ForcedCharRemoved() { ++FRemovedCount; }
void TcxMaskEditRegExprExMode::PrefixCharInserted(char32_t Ch) { FPrefixCollector.push_back(Ch); }

void TcxMaskEditRegExprExMode::ResetPending() {
  FInserted.clear();
  FRemovedCount = 0;
}

void TcxMaskEditRegExprExMode::ForcedInsertionOff() { FMatcher->SetForcedInsertion(false); }

void TcxMaskEditRegExprExMode::ForcedInsertionOn() {
  const size_t before = FInserted.size();
  FMatcher->SetForcedInsertion(true);
  if (FInserted.size() > before && FMatcher->IsCompiled()) {
    for (size_t i = before; i < FInserted.size(); ++i) FMatcher->Automat()->StepBack();
    ResetPending();
  }
}

void TcxMaskEditRegExprExMode::CompileMask(const String& AMask) {
  ResetPending();
  TcxMaskEditRegExprMode::CompileMask(AMask);
  FNeedUpdateEditValue = !EditorAvailable();
}

String TcxMaskEditRegExprExMode::ForcedPrefix() {
  TcxRegExpr matcher;
  try {
    if (!CompileInto(matcher)) return String();
  } catch (const Exception&) {
    return String();
  }
  matcher.SetOnForcedCharInserted(TcxRegExprForcedCharInsertedEvent(this, &TcxMaskEditRegExprExMode::PrefixCharInserted));
  FPrefixCollector.clear();
  matcher.SetForcedInsertion(true);
  return MaskTextEncode(FPrefixCollector);
}

String TcxMaskEditRegExprExMode::GetBlankText() { return ForcedPrefix(); }

String TcxMaskEditRegExprExMode::ConformText(const String& AText, bool ATextHasLiterals) {
  if (!FMatcher->IsCompiled()) return String();
  FMatcher->SetForcedInsertion(false);
  ResetPending();
  String result = TcxMaskEditRegExprMode::ConformText(AText, ATextHasLiterals);
  FMatcher->SetForcedInsertion(true);
  return result + MaskTextEncode(FInserted);
}

String TcxMaskEditRegExprExMode::ConformValueText(const String& AText, bool AEditFocused) {
  if (!AEditFocused) return AText;
  if (!FMatcher->IsCompiled()) return String();
  FMatcher->SetForcedInsertion(false);
  ResetPending();
  String result = TcxMaskEditRegExprMode::ConformValueText(AText, AEditFocused);
  FMatcher->SetForcedInsertion(true);
  return result + MaskTextEncode(FInserted);
}

bool TcxMaskEditRegExprExMode::AcceptsText(const String& AText) {
  const String prefix = ForcedPrefix();
  if (!FMatcher->IsCompiled()) return false;
  if (AText == prefix) return true;
  TcxRegExpr matcher;
  CompileInto(matcher);
  matcher.SetCaseInsensitive(PropertiesInEffect().GetCaseInsensitive());
  size_t pos = 0;
  while (pos < AText.size()) {
    char32_t ch = Utf8DecodeReplacing(AText, pos);
    if (!matcher.Next(ch)) return false;
  }
  return PropertiesInEffect().GetIgnoreMaskBlank() || matcher.AtFinal();
}

void TcxMaskEditRegExprExMode::ApplyPendingValue() {
  if (FNeedUpdateEditValue && FEdit) FEdit->StoreEditValue(Variant(ForcedPrefix()));
  FNeedUpdateEditValue = false;
}

void TcxMaskEditRegExprExMode::LoadText(const String& AText) {
  FClipboardTextLength = 0;
  if (!FMatcher->IsCompiled()) {
    FHead.clear();
    FTail = MaskTextDecode(AText);
    return;
  }
  ForcedInsertionOff();
  FMatcher->Rewind();
  const std::u32string text = MaskTextDecode(AText);
  for (char32_t c : text) {
    char32_t ch = c;
    FMatcher->Next(ch);
  }
  ResetPending();
  FMatcher->SetForcedInsertion(true);
  FHead = text + FInserted;
  FTail.clear();
  ResetPending();
  if (EditorAvailable()) {
    FResyncNeeded = true;
    ResyncEx();
  }
}

void TcxMaskEditRegExprExMode::RefreshFromEditor() {
  TcxMaskEditCustomMode::RefreshFromEditor();
  if (!EditorAvailable()) return;
  const String text = FEdit->InnerText();
  FEdit->SetSelStartQuietly(static_cast<Integer>(Utf8Length(text)));
  LoadText(text);
}

void TcxMaskEditRegExprExMode::PrepareSelectAll() {
  ResyncEx();
  ForcedInsertionOff();
  MoveToHead(FTail.size());
  ForcedInsertionOn();
}

void TcxMaskEditRegExprExMode::TakeSelection() {
  ForcedInsertionOff();
  TcxMaskEditRegExprMode::TakeSelection();
  ForcedInsertionOn();
}

void TcxMaskEditRegExprExMode::PutBackSelection() {
  ForcedInsertionOff();
  TcxMaskEditRegExprMode::PutBackSelection();
  ForcedInsertionOn();
}

void TcxMaskEditRegExprExMode::PreparePaste() { ResyncEx(); }

// ---- caret --------------------------------------------------------------------------------------

void TcxMaskEditRegExprExMode::ResyncEx() {
  if (!EditorAvailable() || !FEdit->ModeHandleAllocated() || !FMatcher->IsCompiled()) return;
  const std::u32string text = MaskTextDecode(FEdit->InnerText());
  if (FHead + FTail != text) {
    // The text changed behind the mode's back: start again from its beginning.
    FHead.clear();
    FTail.clear();
  }
  if (FHead.empty() && FTail.empty() && !text.empty()) {
    FTail = text;
    FMatcher->Rewind();
    FResyncNeeded = true;
  }
  if (!FResyncNeeded) return;
  FResyncNeeded = false;
  const size_t a = static_cast<size_t>(std::max<Integer>(0, FEdit->GetSelectionStart()));
  const size_t e = a + static_cast<size_t>(std::max<Integer>(0, FEdit->GetSelectionLength()));
  if (FHead.size() < a) {
    while (FHead.size() < a && !FTail.empty()) MoveForward();
    if (FHead.size() > a) {
      // A forced group cannot be split.
      MoveBack();
      FEdit->SetSelStartQuietly(RegExprModeLength(FHead));
    }
  } else {
    while (FHead.size() > a) MoveBack();
    if (FHead.size() < a) FEdit->SetSelStartQuietly(RegExprModeLength(FHead));
  }
  if (a < e) {
    const Integer start = FEdit->GetSelectionStart();
    while (FHead.size() < e && !FTail.empty()) MoveForward();
    FEdit->SetSelLengthQuietly(RegExprModeLength(FHead) - start);
  }
}

void TcxMaskEditRegExprExMode::MoveForward() {
  ResetPending();
  if (FTail.empty()) return;
  char32_t ch = FTail[0];
  Feed(ch);
  const size_t n = std::min(FTail.size(), 1 + FInserted.size());
  FHead.append(FTail, 0, n);
  FTail.erase(0, n);
}

void TcxMaskEditRegExprExMode::MoveBack() {
  ResetPending();
  if (FHead.empty()) return;
  FMatcher->Prev();
  const size_t n = FMatcher->AtStart() ? FHead.size() : std::min(FHead.size(), static_cast<size_t>(FRemovedCount) + 1);
  FTail.insert(0, FHead, FHead.size() - n, n);
  FHead.erase(FHead.size() - n);
}

void TcxMaskEditRegExprExMode::RefeedTail() {
  if (FTail.empty()) return;
  Integer caret = FEdit->GetSelectionStart();
  const size_t fed = FTail.size();
  for (char32_t c : FTail) {
    char32_t ch = c;
    Feed(ch);
    FEdit->SetSelStartQuietly(++caret);
  }
  ResetPending();
  FMatcher->SetForcedInsertion(true);
  const std::u32string inserted = FInserted;
  FMatcher->SetForcedInsertion(false);
  for (char32_t c : inserted) {
    FTail.push_back(c);
    FEdit->SendChar(c);
    ++caret;
  }
  for (size_t i = 0; i < fed + inserted.size(); ++i) {
    FMatcher->Prev();
    FEdit->SetSelStartQuietly(--caret);
  }
  ResetPending();
}

void TcxMaskEditRegExprExMode::SettleTail() {
  ForcedInsertionOff();
  if (TailStillFits())
    RefeedTail();
  else
    DropTail();
  ForcedInsertionOn();
}

bool TcxMaskEditRegExprExMode::KeepForcedPrefix() {
  const Integer prefix = static_cast<Integer>(Utf8Length(ForcedPrefix()));
  const Integer selEnd = FEdit->GetSelectionStart() + FEdit->GetSelectionLength();
  FEdit->SetSelStartQuietly(prefix);
  FEdit->SetSelLengthQuietly(std::max<Integer>(0, selEnd - prefix));
  FResyncNeeded = true;
  ResyncEx();
  return selEnd > prefix;
}

bool TcxMaskEditRegExprExMode::DoTypeChar(char32_t& Ch) {
  ResyncEx();
  ResetPending();
  const bool selected = HasSelection();
  if (selected && FEdit->GetSelectionStart() == 0 && !ForcedPrefix().empty()) {
    KeepForcedPrefix();
    return DoTypeChar(Ch);
  }
  if (selected) TakeSelection();
  ResetPending();
  char32_t ch = Ch;
  if (!Feed(ch)) {
    if (selected) PutBackSelection();
    FSelection.clear();
    BeepIfEnabled();
    return false;
  }
  Ch = ch;
  const std::u32string inserted = FInserted;
  FHead.push_back(ch);
  FHead += inserted;
  FEdit->SendChar(ch);
  for (char32_t c : inserted) FEdit->SendChar(c);
  SettleTail();
  FSelection.clear();
  return false;
}

bool TcxMaskEditRegExprExMode::DoBackspace() {
  ResyncEx();
  ResetPending();
  if (HasSelection()) {
    if (FEdit->GetSelectionStart() == 0 && !ForcedPrefix().empty()) {
      if (!KeepForcedPrefix()) {
        BeepIfEnabled();
        return false;
      }
      return DoBackspace();
    }
    TakeSelection();
    FEdit->SendChar(U'\b');
  } else {
    if (FHead.empty()) return false;
    FMatcher->Prev();
    if (FMatcher->AtStart() && FEdit->GetSelectionStart() == FRemovedCount) {
      // The caret stands right after the forced prefix: nothing to delete.
      ForcedInsertionOff();
      FMatcher->Rewind();
      for (char32_t c : FHead) {
        char32_t ch = c;
        FMatcher->Next(ch);
      }
      ForcedInsertionOn();
      ResetPending();
      BeepIfEnabled();
      return false;
    }
    const size_t n = FMatcher->AtStart() ? FHead.size() : std::min(FHead.size(), static_cast<size_t>(FRemovedCount) + 1);
    FHead.erase(FHead.size() - n);
    for (size_t i = 0; i < n; ++i) FEdit->SendChar(U'\b');
  }
  SettleTail();
  FSelection.clear();
  return false;
}

bool TcxMaskEditRegExprExMode::DoDelete() {
  ResyncEx();
  ResetPending();
  if (HasSelection()) return DoBackspace();
  if (FTail.empty()) return false;
  if (FEdit->GetSelectionStart() == 0 && !ForcedPrefix().empty()) {
    BeepIfEnabled();
    return false;
  }
  ResetPending();
  char32_t ch = FTail[0];
  Feed(ch);
  const size_t n = std::min(FTail.size(), 1 + FInserted.size());
  for (size_t i = 0; i < n; ++i) FEdit->SendKeyDown(VK_DELETE);
  FTail.erase(0, n);
  FMatcher->Prev();
  SettleTail();
  return false;
}

bool TcxMaskEditRegExprExMode::DoHome() {
  ResyncEx();
  ResetPending();
  FTail.insert(0, FHead);
  FHead.clear();
  if (FMatcher->IsCompiled()) FMatcher->Rewind();
  return true;
}

bool TcxMaskEditRegExprExMode::DoEnd() {
  ResyncEx();
  ResetPending();
  ForcedInsertionOff();
  MoveToHead(FTail.size());
  ForcedInsertionOn();
  return true;
}

bool TcxMaskEditRegExprExMode::DoLeft() {
  ResyncEx();
  ResetPending();
  if (FHead.empty()) return true;
  const Integer selStart = FEdit->GetSelectionStart();
  const Integer selLength = FEdit->GetSelectionLength();
  const Integer caret = FEdit->GetCaretIndex();
  const bool extend = FEdit->GetSelectionExtension();
  if (selLength > 0 && !extend && caret == selStart + selLength) {
    ForcedInsertionOff();
    MoveToTail(static_cast<size_t>(selLength));
    ForcedInsertionOn();
    return true;
  }
  if (selLength > 0 && !extend && caret == selStart) return true;
  // One character back, and the forced characters before it go with it as a group.
  FMatcher->Prev();
  Integer removed = FRemovedCount;
  if (FMatcher->AtStart() && removed == (selStart == 0 ? selLength : selStart)) --removed;
  const size_t n = std::min(FHead.size(), static_cast<size_t>(removed) + 1);
  FTail.insert(0, FHead, FHead.size() - n, n);
  FHead.erase(FHead.size() - n);
  for (size_t i = 1; i < n; ++i) FEdit->SendKeyDown(VK_LEFT);
  ResetPending();
  return true;
}

bool TcxMaskEditRegExprExMode::DoRight() {
  ResyncEx();
  ResetPending();
  if (FTail.empty()) return true;
  const Integer selStart = FEdit->GetSelectionStart();
  const Integer selLength = FEdit->GetSelectionLength();
  const Integer caret = FEdit->GetCaretIndex();
  const bool extend = FEdit->GetSelectionExtension();
  if (selLength > 0 && !extend && caret == selStart) {
    ForcedInsertionOff();
    MoveToHead(static_cast<size_t>(selLength));
    ForcedInsertionOn();
    return true;
  }
  if (selLength > 0 && !extend && caret == selStart + selLength) return true;
  char32_t ch = FTail[0];
  Feed(ch);
  const size_t n = std::min(FTail.size(), 1 + FInserted.size());
  FHead.append(FTail, 0, n);
  FTail.erase(0, n);
  for (size_t i = 1; i < n; ++i) FEdit->SendKeyDown(VK_RIGHT);
  ResetPending();
  return true;
}
