#pragma once
// The memo: the multi-line text editor, standalone and in place.
//
// - TcxCustomMemoProperties: scroll bars, visible line count, Enter and Tab, word wrap; cells
//   show a memo's first line only (at most 250 characters).
// - TcxCustomInnerMemo: the native multi-line edit inside the editor; it hands keys, clipboard
//   commands and text changes to the editor first. The editor reaches it through IcxInnerMemo.
// - TcxCustomMemo / TcxMemo: the editor. Its edit value is taken from the text when it is read,
//   so that appending a line costs that line and not the whole text.

#include <memory>

#include "platform/rtl/System.h"
#include "ui/editors/cxTextEdit.h"

// Line breaks of a text replacing a memo's selection: every LF immediately followed by CR
// becomes CR LF CR LF; other characters stay.
String cxMemoNormalizeLineBreaks(const String& AText);
// The text a memo shows in a grid cell or a preview (not the full text): up to its first CR or
// LF, and at most 250 characters (code points) in any case.
String cxMemoCellText(const String& AText, bool AFullText);

class TcxCustomMemo;
class TcxCustomInnerMemo;

// ---- Settings ------------------------------------------------------------------------------------------------

class TcxCustomMemoProperties : public TcxCustomTextEditProperties {
  BX_CLASS(TcxCustomMemoProperties, TcxCustomTextEditProperties)
public:
  explicit TcxCustomMemoProperties(TPersistent* AOwner);

  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  int VisibleLineCount() const { return FVisibleLineCount; }
  void SetVisibleLineCount(int Value);
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool Value);
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  TAlignment Alignment() { return GetAlignment()->Horz(); }
  void SetHorzAlignment(TAlignment Value) { GetAlignment()->SetHorz(Value); }
  // Words break when WordWrap is on and no horizontal bar is shown.
  bool BreaksWords() const { return FWordWrap && (FScrollBars == ssNone || FScrollBars == ssVertical); }
  bool HasHorizontalBar() const { return FScrollBars == ssHorizontal || FScrollBars == ssBoth; }

  void Assign(TPersistent* Source) override;
  bool IsTabKeyHandled() override { return FWantTabs; }
  bool CanCompareEditValue() override;
  TClass GetContainerClass() override;
  TcxCustomEditViewDataClass GetViewDataClass() override;
  TClass GetViewInfoClass() override;
  void GetValueDisplayText(const Variant& AEditValue, String& AText) override;
  bool DrawsMultiLineText() override { return true; }

protected:
  TScrollStyle FScrollBars = ssNone;
  int FVisibleLineCount = 0;
  bool FWantReturns = true;
  bool FWantTabs = false;
  bool FWordWrap = true;
};

class TcxMemoProperties : public TcxCustomMemoProperties {
  BX_CLASS(TcxMemoProperties, TcxCustomMemoProperties)
public:
  static void PublishProperties(TPublisher<TcxMemoProperties>& P);
  using TcxCustomMemoProperties::TcxCustomMemoProperties;
};

void cxRegisterMemoProperties();

// ---- View ------------------------------------------------------------------------------------------------------

class TcxCustomMemoViewInfo : public TcxCustomTextEditViewInfo {
  BX_CLASS(TcxCustomMemoViewInfo, TcxCustomTextEditViewInfo)
public:
  using TcxCustomTextEditViewInfo::TcxCustomTextEditViewInfo;
};

class TcxCustomMemoViewData : public TcxCustomTextEditViewData {
  BX_CLASS(TcxCustomMemoViewData, TcxCustomTextEditViewData)
public:
  using TcxCustomTextEditViewData::TcxCustomTextEditViewData;
  TcxCustomMemoProperties* MemoProperties() const { return static_cast<TcxCustomMemoProperties*>(Properties); }

  int GetTextFlags() override;
  void GetTextMargins(TRect& R) override;
  int GetMaxLineCount() override;
  void EditValueToDisplayText(const Variant& AEditValue, String& AText) override;
  void GetContentSize(TcxCanvas& ACanvas, const Variant& AEditValue, TSize& ASize,
                      const TcxEditSizeProperties& AEditSizeProperties) override;
};

// ---- Inner memo ------------------------------------------------------------------------------------------------

// What a memo asks of its inner memo ({9D0DFE35-58DC-4C0C-9C98-65C5AAD757C9}).
class IcxInnerMemo : public IcxInnerTextEdit {
public:
  virtual TStrings* GetLines() = 0;
  virtual TScrollStyle GetScrollBars() = 0;
  virtual void SetScrollBars(TScrollStyle Value) = 0;
  virtual bool GetWantReturns() = 0;
  virtual void SetWantReturns(bool Value) = 0;
  virtual bool GetWantTabs() = 0;
  virtual void SetWantTabs(bool Value) = 0;
  virtual bool GetWordWrap() = 0;
  virtual void SetWordWrap(bool Value) = 0;
  // Puts an empty selection at a column of a line.
  virtual void SetCaretPos(int AColumn, int ALine) = 0;

protected:
  ~IcxInnerMemo() = default;
};

class TcxCustomInnerMemoHelper : public TcxInterfacedPersistent, public IcxInnerMemo {
  BX_CLASS(TcxCustomInnerMemoHelper, TcxInterfacedPersistent)
public:
  explicit TcxCustomInnerMemoHelper(TcxCustomInnerMemo* AMemo);
  TcxCustomInnerMemo* Memo() const { return FMemo; }

  // IcxContainerInnerControl
  TWinControl* GetControl() override;
  TcxContainer* GetControlContainer() override;
  // IcxCustomInnerEdit
  LRESULT CallNativeWindowProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override;
  Variant GetEditValue() override;
  void SetEditValue(const Variant& Value) override;
  TNotifyEvent GetOnChange() override;
  void SetOnChange(const TNotifyEvent& Value) override;
  bool GetReadOnly() override;
  void SetReadOnly(bool Value) override;
  void FreezeBounds(bool AFreeze) override;
  void FocusWithoutAutoSelect() override;
  void SetParent(TWinControl* Value) override;
  // IcxInnerTextEdit
  void ClearSelection() override;
  void CopyToClipboard() override;
  void SelectAll() override;
  TAlignment GetAlignment() override;
  void SetAlignment(TAlignment Value) override;
  bool GetAutoSelect() override;
  void SetAutoSelect(bool Value) override;
  TEditCharCase GetCharCase() override;
  void SetCharCase(TEditCharCase Value) override;
  TcxEditEchoMode GetEchoMode() override { return eemNormal; }
  void SetEchoMode(TcxEditEchoMode) override {}
  bool GetHideSelection() override;
  void SetHideSelection(bool Value) override;
  TImeMode GetImeMode() override;
  void SetImeMode(TImeMode Value) override;
  TImeName GetImeName() override;
  void SetImeName(const TImeName& Value) override;
  char32_t GetPendingImeTrailByte() override { return 0; }
  bool GetKeyConsumed() override;
  void SetKeyConsumed(bool Value) override;
  int GetMaxLength() override;
  void SetMaxLength(int Value) override;
  bool GetOEMConvert() override;
  void SetOEMConvert(bool Value) override;
  TNotifyEvent GetOnSelectionSet() override;
  void SetOnSelectionSet(const TNotifyEvent& Value) override;
  char32_t GetPasswordChar() override { return 0; }
  void SetPasswordChar(char32_t) override {}
  bool IsMultiLine() override { return true; }
  int GetSelLength() override;
  void SetSelLength(int Value) override;
  int GetSelStart() override;
  void SetSelStart(int Value) override;
  String GetSelText() override;
  void SetSelText(const String& Value) override;
  // IcxInnerMemo
  TStrings* GetLines() override;
  TScrollStyle GetScrollBars() override;
  void SetScrollBars(TScrollStyle Value) override;
  bool GetWantReturns() override;
  void SetWantReturns(bool Value) override;
  bool GetWantTabs() override;
  void SetWantTabs(bool Value) override;
  bool GetWordWrap() override;
  void SetWordWrap(bool Value) override;
  void SetCaretPos(int AColumn, int ALine) override;

private:
  TcxCustomInnerMemo* FMemo;
};

// The native multi-line edit of a memo (owned by it).
class TcxCustomInnerMemo : public TMemo, public IcxInnerEditHelper {
  BX_CLASS(TcxCustomInnerMemo, TMemo)
public:
  explicit TcxCustomInnerMemo(TComponent* AOwner);
  ~TcxCustomInnerMemo() override;

  TcxCustomMemo* Container() const;
  TcxCustomInnerMemoHelper* Helper() const { return FHelper.get(); }
  IcxCustomInnerEdit* GetHelper() override;

  bool InnerAutoSelect() const { return FAutoSelect; }
  void SetInnerAutoSelect(bool Value) { FAutoSelect = Value; }
  bool KeyConsumed() const { return FKeyConsumed; }
  void SetKeyConsumed(bool Value) { FKeyConsumed = Value; }
  bool IsSettingText() const { return FSettingText; }
  void SetSettingText(bool Value) { FSettingText = Value; }
  void LockBounds(bool ALock) {
    if (ALock)
      ++FBoundsLockCount;
    else if (FBoundsLockCount > 0)
      --FBoundsLockCount;
  }
  LRESULT CallNative(UINT AMsg, WPARAM AWParam, LPARAM ALParam);

  TNotifyEvent OnSelectionSet;

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  void WndProc(TMessage& Message) override;
  void Click() override;
  void DblClick() override;
  bool CanFocus() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(uint32_t& Key) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;

protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override { return false; }

private:
  void HandleKeyDown(TMessage& Message);
  void HandleClipboard(TMessage& Message);
  // The square between two shown bars (window coordinates), empty unless both show.
  RECT ScrollBarCornerRect();
  void PaintScrollBarCorner();

  bool FAutoSelect = false;
  bool FEscapePending = false;
  std::unique_ptr<TcxCustomInnerMemoHelper> FHelper;
  bool FSettingText = false;
  bool FKeyConsumed = false;
  bool FCreating = false;
  int FBoundsLockCount = 0;
};

// ---- The editor --------------------------------------------------------------------------------------------------

class TcxCustomMemo : public TcxCustomTextEdit {
  BX_CLASS(TcxCustomMemo, TcxCustomTextEdit)
public:
  explicit TcxCustomMemo(TComponent* AOwner);
  TcxCustomMemo(TComponent* AOwner, bool AIsInplace);
  ~TcxCustomMemo() override;

  TcxCustomMemoProperties* Properties() const {
    return static_cast<TcxCustomMemoProperties*>(TcxCustomEdit::Properties());
  }
  TcxCustomMemoProperties* ActiveProperties() {
    return static_cast<TcxCustomMemoProperties*>(GetEffectiveProperties());
  }
  TcxCustomInnerMemo* InnerMemo() const { return dynamic_cast<TcxCustomInnerMemo*>(InnerControl()); }
  IcxInnerMemo* QueryInnerMemo() const { return dynamic_cast<IcxInnerMemo*>(InnerEdit()); }
  TStrings* Lines() const;
  void SetLines(TStrings* Value);
  bool IsClearingSelection() const { return FClearingSelection; }

  // The text of the inner memo changed by itself (typing, a replacement, a new text): the edit
  // value follows when it is read.
  void InnerTextChanged(bool AUserChange);

  // Overrides of the text editor.
  TClass GetPropertiesClass() override { return TcxCustomMemoProperties::StaticClass(); }
  TClass GetInnerEditClass() override;
  Variant GetEditValue() override;
  void SynchronizeEditValue() override;
  // A value set from outside replaces what was typed before (not read back from the old text).
  void ApplyEditValue(const Variant& Value, bool AIsUserAction) override;
  void SetInnerEditValue(const Variant& Value) override;
  void HandlePropertiesChanged(TObject* Sender) override;
  void HandleEditKeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  bool IsInnerEditShown() override { return true; }
  TcxEditSizeProperties GetEditSizeProperties() override;
  bool CanAutoSizeEdit() override;
  void DeleteSelection() override;
  void CutToClipboard() override;
  void ReplaceSelection(const String& AText) override;
  void Loaded() override;
  void ContentChanged(TObject* Sender) override;
  void ApplyInnerEditStyle() override;
  // The container's own bars stand over the inner memo's and follow them.
  bool HasScrollBars() const override { return true; }
  void HandleScroll(TScrollBarKind AKind, TScrollCode ACode, int& APosition) override;
  void InitViewData(TcxCustomEditViewData* AViewData) override;
  void WndProc(TMessage& Message) override;

protected:
  void PositionInnerControl() override;

  bool FClearingSelection = false;
  // The edit value is older than the text: it is taken from the text when read.
  bool FEditValueStale = false;
  bool FPlacing = false;

private:
  void InitializeMemo();
  // After a change the editor made itself: the value follows the text, the view is refreshed and
  // nothing counts as modified.
  void FinishOwnChange();
};

class TcxMemo : public TcxCustomMemo {
  BX_CLASS(TcxMemo, TcxCustomMemo)
public:
  static void PublishProperties(TPublisher<TcxMemo>& P);
  explicit TcxMemo(TComponent* AOwner);

  TcxMemoProperties* Properties() const { return static_cast<TcxMemoProperties*>(TcxCustomEdit::Properties()); }
  void SetProperties(TcxMemoProperties* Value) { TcxCustomEdit::Properties()->Assign(Value); }
  TcxMemoProperties* ActiveProperties() { return static_cast<TcxMemoProperties*>(GetEffectiveProperties()); }
  TClass GetPropertiesClass() override { return TcxMemoProperties::StaticClass(); }
};
