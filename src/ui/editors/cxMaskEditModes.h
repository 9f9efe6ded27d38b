#pragma once
// Mask modes of the masked editor. A mode is the strategy through which the editor edits its
// inner edit while a mask is in effect: it answers every key operation with a Boolean (true lets
// the inner edit apply the key itself, false means the mode has changed text and caret itself
// and the key is dropped), conforms texts to the mask, turns shown texts into value texts and
// validates them.
//
// - TcxMaskEditStandardMode: picture masks ('(999)000-0000;1;_'), edited in overwrite style:
//   the text has one character per mask position and the caret is a one-character selection.
// - TcxMaskEditRegExprMode: regular-expression masks; the text is free-length and must stay a
//   valid prefix of a word of the expression; an edit that breaks the rest cuts the rest off.
// - TcxMaskEditRegExprExMode: as the former, and types the characters the expression forces
//   (a separator that is the only possible next character) by itself.
//
// Modes reach their editor and its settings only through the two small interfaces below, so
// that they work on any text control (and on a fake one in tests). A mode without editor only
// formats display values (the settings keep one for grid cells). Positions count characters
// (code points).

#include <memory>
#include <string>

#include "platform/classes/TypInfo.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variants.h"

class TcxStandardMask;
class TcxRegExpr;

// ---- Vocabulary ------------------------------------------------------------------------------

enum TcxEditMaskKind { emkStandard, emkRegExpr, emkRegExprEx };
BX_ENUM_NAMES(TcxEditMaskKind, "emkStandard", "emkRegExpr", "emkRegExprEx")

using TcxEditMask = String;

inline constexpr char scxMaskEditRegExprError[] = "Regular expression errors:";
inline constexpr char scxMaskEditInvalidEditValue[] = "The edit value is invalid";

// Raised when a regular-expression mask does not compile; the message lists the errors.
class EcxMaskEditError : public Exception {
public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EcxMaskEditError"; }
};

namespace bx_ui_editors {
// A text as code points and back (each invalid byte is one U+FFFD).
std::u32string MaskTextDecode(const String& AText);
String MaskTextEncode(const std::u32string& AText);
}  // namespace bx_ui_editors

// A blank mask is empty or made only of #0, tab, line feed, form feed, carriage return and
// space; while the mask is blank the editor behaves as a plain text editor.
bool cxIsBlankMask(const String& AMask);

// ---- What a mode needs of its settings and of its editor --------------------------------------

// The settings in effect. Char case: 0 normal, 1 upper, 2 lower; echo mode: 0 normal,
// 1 password.
class IcxMaskEditModeProperties {
public:
  virtual Byte GetMaskCharCase() const = 0;
  virtual Byte GetMaskEchoMode() const = 0;
  virtual bool GetIgnoreMaskBlank() const = 0;
  virtual bool GetCaseInsensitive() const = 0;
  virtual bool GetMaskBeepOnError() const = 0;
  // The text an edit value shows with (the settings' display formatting).
  virtual String FormatMaskedValue(const Variant& AEditValue, bool AEditFocused) = 0;

protected:
  ~IcxMaskEditModeProperties() = default;
};

// The editor a mode edits. Setting the selection start or length through the plain setters
// makes the inner edit report a selection change, which reaches the mode's NoteCaretMoved;
// the quiet setters do not. Sent keys act on the inner edit natively and fire no key events.
class IcxMaskEditModeEditor {
public:
  virtual IcxMaskEditModeProperties& ModeProperties() = 0;
  // The inner edit exists (a window may not yet).
  virtual bool IsInnerEditAbsent() = 0;
  virtual bool ModeHandleAllocated() = 0;
  virtual bool ModeEditFocused() = 0;
  // The editor holds an unposted change the user made.
  virtual bool ModeHasPendingChange() = 0;

  virtual String InnerText() = 0;
  // Puts a text into the inner edit without touching the edit value.
  virtual void SetInnerValue(const String& AText) = 0;
  virtual Integer GetSelectionStart() = 0;
  virtual Integer GetSelectionLength() = 0;
  virtual void SetSelectionStart(Integer Value) = 0;
  virtual void SetSelectionLength(Integer Value) = 0;
  // Where the caret really is: the selection start, or its end after a rightward selection.
  virtual Integer GetCaretIndex() = 0;
  virtual void SetSelStartQuietly(Integer Value) = 0;
  virtual void SetSelLengthQuietly(Integer Value) = 0;
  virtual void SendKeyDown(Word AKey) = 0;
  virtual void SendChar(char32_t Ch) = 0;
  // Shift was down at the last key-down (or the mouse drags a selection).
  virtual bool GetSelectionExtension() = 0;
  virtual void SetSelectionExtension(bool Value) = 0;
  // Asked before a typed character is stored at a 1-based position; may change or clear it.
  virtual bool AcceptCharAt(char32_t& Ch, Integer APosition) = 0;

  virtual Variant ModeEditValue() = 0;
  // Applies a value as edit value with change events.
  virtual void StoreEditValue(const Variant& Value) = 0;

protected:
  ~IcxMaskEditModeEditor() = default;
};

// ---- Modes ----------------------------------------------------------------------------------

class TcxMaskEditCustomMode;
struct TcxMaskEditModeClassInfo {
  TClass Class;
  std::unique_ptr<TcxMaskEditCustomMode> (*Create)(IcxMaskEditModeEditor* AEdit,
                                                   IcxMaskEditModeProperties* AProperties);
};
using TcxMaskEditModeClass = const TcxMaskEditModeClassInfo*;

template <class TMode>
TcxMaskEditModeClass cxMaskEditModeClass() {
  static const TcxMaskEditModeClassInfo info{
      TMode::StaticClass(), [](IcxMaskEditModeEditor* AEdit, IcxMaskEditModeProperties* AProperties) {
        return std::unique_ptr<TcxMaskEditCustomMode>(new TMode(AEdit, AProperties));
      }};
  return &info;
}

class TcxMaskEditCustomMode : public TObject {
  BX_CLASS(TcxMaskEditCustomMode, TObject)
  // The properties are kept only when no editor is given.
  TcxMaskEditCustomMode(IcxMaskEditModeEditor* AEdit, IcxMaskEditModeProperties* AProperties);

  virtual TcxEditMaskKind Kind() const { return emkStandard; }
  virtual void FinishPaste() = 0;
  virtual void CompileMask(const String& AMask) = 0;
  virtual String GetBlankText() = 0;
  virtual String ConformText(const String& AText, bool ATextHasLiterals) = 0;
  virtual void PrepareSelectAll() = 0;
  virtual bool CaretAtFirstPosition() = 0;
  virtual bool CaretAtLastPosition() = 0;
  virtual bool AcceptsText(const String& AText) = 0;
  virtual void NoteCaretMoved() = 0;
  virtual void PreparePaste() = 0;
  virtual bool DoBackspace() = 0;
  virtual bool DoDelete() = 0;
  virtual bool DoEnd() = 0;
  virtual bool DoHome() = 0;
  virtual bool DoLeft() = 0;
  virtual bool DoRight() = 0;
  virtual bool DoTypeChar(char32_t& Ch) = 0;
  virtual void LoadText(const String& AText) = 0;
  virtual void RefreshFromEditor();
  virtual void ApplyPendingValue() = 0;
  virtual String DisplayTextToValue(const String& AText, bool ATextHasLiterals) = 0;
  // The text a stored value (not typed or pasted text) shows with. Standard masks conform it;
  // a regular-expression mode shows it unchanged while unfocused and, focused, takes it only
  // up to the first character the expression refuses, so a value the mask does not fit never
  // turns into another one by skipping characters.
  virtual String ConformValueText(const String& AText, bool AEditFocused);

  IcxMaskEditModeProperties& PropertiesInEffect() const;
  void BeepIfEnabled() const;
  // While set, a refused character makes no sound (a character only tried).
  bool QuietRefusals = false;
  bool EditorAvailable() const;

  IcxMaskEditModeEditor* Edit() const { return FEdit; }
  const String& MaskText() const { return FMaskText; }
  Byte CharCase() const { return FCharCase; }
  void SetCharCase(Byte Value) { FCharCase = Value; }
  Byte EchoMode() const { return FEchoMode; }
  void SetEchoMode(Byte Value) { FEchoMode = Value; }
  Integer ClipboardTextLength() const { return FClipboardTextLength; }
  void SetClipboardTextLength(Integer Value) { FClipboardTextLength = Value; }
  bool NeedUpdateEditValue() const { return FNeedUpdateEditValue; }
  bool MaskInEffect() const { return !cxIsBlankMask(FMaskText); }

protected:
  Byte FCharCase = 0;
  Byte FEchoMode = 0;
  String FMaskText;
  IcxMaskEditModeProperties* FProperties = nullptr;
  Integer FClipboardTextLength = 0;
  IcxMaskEditModeEditor* FEdit = nullptr;
  bool FNeedUpdateEditValue = false;
};

class TcxMaskEditStandardMode : public TcxMaskEditCustomMode {
  BX_CLASS(TcxMaskEditStandardMode, TcxMaskEditCustomMode)
  TcxMaskEditStandardMode(IcxMaskEditModeEditor* AEdit, IcxMaskEditModeProperties* AProperties);
  ~TcxMaskEditStandardMode() override;

  void FinishPaste() override;
  void CompileMask(const String& AMask) override;
  String GetBlankText() override;
  String ConformText(const String& AText, bool ATextHasLiterals) override;
  void PrepareSelectAll() override {}
  bool CaretAtFirstPosition() override;
  bool CaretAtLastPosition() override;
  bool AcceptsText(const String& AText) override;
  void NoteCaretMoved() override;
  void PreparePaste() override;
  bool DoBackspace() override;
  bool DoDelete() override;
  bool DoEnd() override;
  bool DoHome() override;
  bool DoLeft() override;
  bool DoRight() override;
  bool DoTypeChar(char32_t& Ch) override;
  void LoadText(const String& AText) override;
  void RefreshFromEditor() override;
  void ApplyPendingValue() override;
  String DisplayTextToValue(const String& AText, bool ATextHasLiterals) override;
  // The character a cleared 1-based position receives; #0 keeps the character there.
  virtual char32_t BlankAt(Integer APosition);

  TcxStandardMask& Mask() const { return *FMask; }

protected:
  bool IsLiteralAt(Integer AIndex) const;

private:
  std::unique_ptr<TcxStandardMask> FMask;
  Integer FSavedSelStart = 0;
};

class TcxMaskEditRegExprMode : public TcxMaskEditCustomMode {
  BX_CLASS(TcxMaskEditRegExprMode, TcxMaskEditCustomMode)
  TcxMaskEditRegExprMode(IcxMaskEditModeEditor* AEdit, IcxMaskEditModeProperties* AProperties);
  ~TcxMaskEditRegExprMode() override;

  TcxEditMaskKind Kind() const override { return emkRegExpr; }
  void FinishPaste() override {}
  void CompileMask(const String& AMask) override;
  String GetBlankText() override { return String(); }
  String ConformText(const String& AText, bool ATextHasLiterals) override;
  void PrepareSelectAll() override;
  bool CaretAtFirstPosition() override;
  bool CaretAtLastPosition() override;
  bool AcceptsText(const String& AText) override;
  void NoteCaretMoved() override { FResyncNeeded = true; }
  void PreparePaste() override {}
  bool DoBackspace() override;
  bool DoDelete() override;
  bool DoEnd() override;
  bool DoHome() override;
  bool DoLeft() override;
  bool DoRight() override;
  bool DoTypeChar(char32_t& Ch) override;
  void LoadText(const String& AText) override;
  void RefreshFromEditor() override;
  void ApplyPendingValue() override {}
  String DisplayTextToValue(const String& AText, bool) override { return AText; }
  String ConformValueText(const String& AText, bool AEditFocused) override;
  virtual void TakeSelection();
  virtual void PutBackSelection();

  // Compiles another matcher from this mode's expression; false when this one is not compiled.
  bool CompileInto(TcxRegExpr& AMatcher) const;
  void ApplyCaseSensitivity();
  TcxRegExpr& Matcher() const { return *FMatcher; }
  // The text left and right of the caret as the mode sees it (for tests and descendants).
  String Head() const;
  String Tail() const;

protected:
  // Rebuilds head and tail around the caret when the caret moved outside the mode's control.
  virtual void DoResync() { Resync(); }
  void Resync();
  bool TailStillFits();
  void DropTail();
  // Moves characters between head and tail, keeping the matcher in step.
  void MoveToHead(size_t ACount);
  void MoveToTail(size_t ACount);
  bool Feed(char32_t& Ch);
  bool HasSelection();
  // Ends a Do... operation: a false answer beeps; the selection buffer is emptied.
  bool Finish(bool AResult);

  bool FSelectionFromCaret = false;
  std::u32string FHead;
  std::unique_ptr<TcxRegExpr> FMatcher;
  std::u32string FSelection;
  std::u32string FTail;
  bool FResyncNeeded = false;
};

class TcxMaskEditRegExprExMode : public TcxMaskEditRegExprMode {
  BX_CLASS(TcxMaskEditRegExprExMode, TcxMaskEditRegExprMode)
  TcxMaskEditRegExprExMode(IcxMaskEditModeEditor* AEdit, IcxMaskEditModeProperties* AProperties);
  ~TcxMaskEditRegExprExMode() override;

  TcxEditMaskKind Kind() const override { return emkRegExprEx; }
  void FinishPaste() override {}
  void CompileMask(const String& AMask) override;
  String GetBlankText() override;
  String ConformText(const String& AText, bool ATextHasLiterals) override;
  void PrepareSelectAll() override;
  bool AcceptsText(const String& AText) override;
  void PreparePaste() override;
  bool DoBackspace() override;
  bool DoDelete() override;
  bool DoEnd() override;
  bool DoHome() override;
  bool DoLeft() override;
  bool DoRight() override;
  bool DoTypeChar(char32_t& Ch) override;
  void LoadText(const String& AText) override;
  void ApplyPendingValue() override;
  String ConformValueText(const String& AText, bool AEditFocused) override;
  void RefreshFromEditor() override;
  void TakeSelection() override;
  void PutBackSelection() override;

protected:
  void DoResync() override { ResyncEx(); }
  void ResetPending();
  void ResyncEx();
  void MoveForward();
  void MoveBack();
  void RefeedTail();
  // The forced characters an untouched editor shows; empty when there are none.
  String ForcedPrefix();
  void ForcedInsertionOff();
  // Switches forced insertion on again without moving the matcher past the head: whatever
  // switching it on inserts is stepped back over.
  void ForcedInsertionOn();
  // After an edit: the tail typed again behind the head when it still fits (with the forced
  // characters it now needs), else cut off.
  void SettleTail();
  // Removes the forced prefix from the start of a selection: the selection then begins after
  // it. False when nothing is left selected.
  bool KeepForcedPrefix();

private:
  void ForcedCharInserted(char32_t Ch);
  void ForcedCharRemoved();
  void PrefixCharInserted(char32_t Ch);

  std::u32string FPrefixCollector;
  Integer FRemovedCount = 0;
  std::u32string FInserted;
};
