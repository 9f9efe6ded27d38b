#pragma once
// A fake single-line text control for the mask modes: text, anchor and caret as the platform's
// edit keeps them, the selection-change notice of the plain setters, the quiet setters, and
// sent keys acting natively (and recorded). Press and Type drive a mode as the mask editor
// does: the mode answers first, a true answer lets the native key act.

#include <memory>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "platform/win/Keys.h"
#include "ui/editors/cxMaskEditModes.h"

namespace masktest {

class FakeMaskEditor : public IcxMaskEditModeEditor, public IcxMaskEditModeProperties {
public:
  std::unique_ptr<TcxMaskEditCustomMode> mode;
  std::u32string text;
  Integer anchor = 0;
  Integer caret = 0;
  bool extension = false;
  bool handle = true;
  bool focused = true;
  bool pending = false;
  Variant editValue;
  Integer storeCount = 0;
  std::vector<String> sent;  // "key:37", "char:a"

  Byte charCase = 0;
  bool ignoreMaskBlank = false;
  bool caseInsensitive = true;
  bool beepOnError = true;

  template <class TMode>
  TMode& Use(const String& AMask) {
    mode = std::make_unique<TMode>(this, nullptr);
    mode->CompileMask(AMask);
    return static_cast<TMode&>(*mode);
  }

  // ---- the mode's view of the editor --------------------------------------------------------
  IcxMaskEditModeProperties& ModeProperties() override { return *this; }
  bool IsInnerEditAbsent() override { return false; }
  bool ModeHandleAllocated() override { return handle; }
  bool ModeEditFocused() override { return focused; }
  bool ModeHasPendingChange() override { return pending; }
  String InnerText() override { return Encode(text); }
  void SetInnerValue(const String& AText) override {
    text = Decode(AText);
    anchor = caret = 0;
  }
  Integer GetSelectionStart() override { return std::min(anchor, caret); }
  Integer GetSelectionLength() override { return std::abs(caret - anchor); }
  void SetSelectionStart(Integer Value) override {
    SetSelStartQuietly(Value);
    if (mode) mode->NoteCaretMoved();
  }
  void SetSelectionLength(Integer Value) override {
    SetSelLengthQuietly(Value);
    if (mode) mode->NoteCaretMoved();
  }
  Integer GetCaretIndex() override { return caret; }
  void SetSelStartQuietly(Integer Value) override { anchor = caret = Clamp(Value); }
  void SetSelLengthQuietly(Integer Value) override {
    anchor = GetSelectionStart();
    caret = Clamp(anchor + std::max<Integer>(0, Value));
  }
  void SendKeyDown(Word AKey) override {
    sent.push_back("key:" + IntToStr(AKey));
    NativeKey(AKey);
  }
  void SendChar(char32_t Ch) override {
    sent.push_back("char:" + Utf8Encode(Ch));
    NativeChar(Ch);
  }
  bool GetSelectionExtension() override { return extension; }
  void SetSelectionExtension(bool Value) override { extension = Value; }
  bool AcceptCharAt(char32_t& Ch, Integer APosition) override {
    if (acceptCharAt) return acceptCharAt(Ch, APosition);
    return true;
  }
  Variant ModeEditValue() override { return editValue; }
  void StoreEditValue(const Variant& Value) override {
    editValue = Value;
    ++storeCount;
  }

  // ---- settings ------------------------------------------------------------------------------
  Byte GetMaskCharCase() const override { return charCase; }
  Byte GetMaskEchoMode() const override { return 0; }
  bool GetIgnoreMaskBlank() const override { return ignoreMaskBlank; }
  bool GetCaseInsensitive() const override { return caseInsensitive; }
  bool GetMaskBeepOnError() const override { return beepOnError; }
  String FormatMaskedValue(const Variant& AEditValue, bool AEditFocused) override {
    return mode->ConformValueText(VarToStr(AEditValue), AEditFocused);
  }

  bool (*acceptCharAt)(char32_t&, Integer) = nullptr;

  // ---- driving the mode as the mask editor does ---------------------------------------------
  void Press(Word AKey, bool AShift = false) {
    extension = AShift;
    bool native = true;
    switch (AKey) {
      case VK_LEFT: native = mode->DoLeft(); break;
      case VK_RIGHT: native = mode->DoRight(); break;
      case VK_HOME: native = mode->DoHome(); break;
      case VK_END: native = mode->DoEnd(); break;
      case VK_DELETE: native = mode->DoDelete(); break;
      default: break;
    }
    if (native) NativeKey(AKey, AShift);
  }
  void Type(const String& AChars) {
    size_t pos = 0;
    while (pos < AChars.size()) {
      char32_t ch = Utf8Decode(AChars, pos);
      const bool native = ch == U'\b' ? mode->DoBackspace() : mode->DoTypeChar(ch);
      if (native) NativeChar(ch);
    }
  }
  // Shows a text as the editor does after a value change: the text, then the mode loads it.
  void Show(const String& AText, Integer ACaret = 0) {
    SetInnerValue(AText);
    SetSelStartQuietly(ACaret);
    mode->LoadText(AText);
  }
  void Select(Integer AAnchor, Integer ACaret) {
    anchor = Clamp(AAnchor);
    caret = Clamp(ACaret);
    if (mode) mode->NoteCaretMoved();
  }
  String Text() const { return Encode(text); }

  // ---- the native single-line edit -----------------------------------------------------------
  void NativeKey(Word AKey, bool AShift = false) {
    const Integer start = GetSelectionStart();
    const Integer end = start + GetSelectionLength();
    switch (AKey) {
      case VK_LEFT:
        if (AShift) caret = Clamp(caret - 1);
        else anchor = caret = anchor != caret ? start : Clamp(caret - 1);
        break;
      case VK_RIGHT:
        if (AShift) caret = Clamp(caret + 1);
        else anchor = caret = anchor != caret ? end : Clamp(caret + 1);
        break;
      case VK_HOME: caret = 0; if (!AShift) anchor = 0; break;
      case VK_END: caret = Clamp(Integer(text.size())); if (!AShift) anchor = caret; break;
      case VK_DELETE:
        if (start != end) text.erase(size_t(start), size_t(end - start));
        else if (start < Integer(text.size())) text.erase(size_t(start), 1);
        anchor = caret = start;
        break;
      default: break;
    }
  }
  void NativeChar(char32_t Ch) {
    const Integer start = GetSelectionStart();
    const Integer end = start + GetSelectionLength();
    if (Ch == U'\b') {
      if (start != end) {
        text.erase(size_t(start), size_t(end - start));
        anchor = caret = start;
      } else if (start > 0) {
        text.erase(size_t(start - 1), 1);
        anchor = caret = start - 1;
      }
      return;
    }
    text.replace(size_t(start), size_t(end - start), 1, Ch);
    anchor = caret = start + 1;
  }

private:
  Integer Clamp(Integer Value) const { return std::max<Integer>(0, std::min<Integer>(Value, Integer(text.size()))); }
  static std::u32string Decode(const String& s) { return bx_ui_editors::MaskTextDecode(s); }
  static String Encode(const std::u32string& s) { return bx_ui_editors::MaskTextEncode(s); }
};

}  // namespace masktest
