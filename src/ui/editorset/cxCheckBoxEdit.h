#pragma once
// The check box editor: a three-state choice whose state values (ValueChecked, ValueUnchecked,
// ValueGrayed) tie the edit value to the state, standalone or in a grid cell. The glyph is drawn
// by the check glyph painter of cxCheckBox.h.

#include <memory>

#include "ui/editors/cxEdit.h"
#include "ui/editorset/cxCheckBox.h"

class TcxCustomCheckBox;

// ---- Style ----------------------------------------------------------------------------------------

// The style draws no control border: its BorderStyle shapes the glyph's frame instead.
class TcxCheckBoxStyle : public TcxEditStyle {
  BX_CLASS(TcxCheckBoxStyle, TcxEditStyle)
public:
  using TcxEditStyle::TcxEditStyle;
  bool CanHaveBorder() override { return false; }
};

// ---- Settings -------------------------------------------------------------------------------------

class TcxCustomCheckBoxProperties : public TcxCustomEditProperties {
  BX_CLASS(TcxCustomCheckBoxProperties, TcxCustomEditProperties)
public:
  explicit TcxCustomCheckBoxProperties(TPersistent* AOwner);
  ~TcxCustomCheckBoxProperties() override;

  // The glyph's position: left with the caption right of it, right, or centred without caption.
  TAlignment Alignment() { return GetAlignment()->Horz(); }
  using TcxCustomEditProperties::SetAlignment;
  void SetAlignment(TAlignment Value) { GetAlignment()->SetHorz(Value); }
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
  // Read from old form data only; the editor takes it over as its caption.
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  bool CaptionAssigned() const { return FCaptionAssigned; }
  void ClearCaptionAssigned() { FCaptionAssigned = false; }
  const String& DisplayChecked() const { return FDisplayChecked; }
  void SetDisplayChecked(const String& Value) { FDisplayChecked = Value; }
  const String& DisplayGrayed() const { return FDisplayGrayed; }
  void SetDisplayGrayed(const String& Value) { FDisplayGrayed = Value; }
  const String& DisplayUnchecked() const { return FDisplayUnchecked; }
  void SetDisplayUnchecked(const String& Value) { FDisplayUnchecked = Value; }
  bool FullFocusRect() const { return FFullFocusRect; }
  void SetFullFocusRect(bool Value);
  // The custom strip, made on first read.
  TBitmap* Glyph();
  bool HasGlyph() const { return FGlyph != nullptr; }
  void SetGlyph(TBitmap* Value);
  int GlyphCount() const { return FGlyphCount; }
  void SetGlyphCount(int Value);
  bool MultiLine() const { return FMultiLine; }
  void SetMultiLine(bool Value);
  TcxCheckBoxNullValueShowingStyle NullStyle() const { return FNullStyle; }
  void SetNullStyle(TcxCheckBoxNullValueShowingStyle Value);
  bool UseAlignmentWhenInplace() const { return FUseAlignmentWhenInplace; }
  void SetUseAlignmentWhenInplace(bool Value);
  // The state values: never Null for checked and unchecked, never two alike. A write that would
  // break that is ignored.
  const Variant& ValueChecked() const { return FValueChecked; }
  void SetValueChecked(const Variant& Value);
  const Variant& ValueGrayed() const { return FValueGrayed; }
  void SetValueGrayed(const Variant& Value);
  const Variant& ValueUnchecked() const { return FValueUnchecked; }
  void SetValueUnchecked(const Variant& Value);

  // The state a value shows: checked or unchecked when it equals that value, else grayed.
  TcxCheckBoxState GetStateByValue(const Variant& AValue) const;
  const Variant& GetValueByState(TcxCheckBoxState AState) const;
  // True when the value is exactly none of the three state values.
  bool MatchesNoStateValue(const Variant& AValue) const;
  String GetDisplayTextByState(TcxCheckBoxState AState) const;

  void Assign(TPersistent* Source) override;
  TcxCustomEditViewDataClass GetViewDataClass() override;
  bool HasOwnChangeEvent() override { return true; }
  bool CanCompareEditValue() override { return true; }
  TClass GetContainerClass() override;
  TcxContainerStyleClass GetStyleClass() override { return &cxMakeContainerStyle<TcxCheckBoxStyle>; }
  TClass GetViewInfoClass() override;
  bool CompareDisplayValues(const Variant& AValue1, const Variant& AValue2) override;
  void GetValueDisplayText(const Variant& AEditValue, String& AText) override;
  int GetFeatureFlags() override { return TcxCustomEditProperties::GetFeatureFlags() | 4; }
  int GetOperationFlags() override { return 1453; }
  bool IsActivationKey(char32_t AKey) override { return AKey == U' '; }
  bool AcceptsEditValue(const Variant& AValue) override;
  void PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditing) override;

private:
  void GlyphChanged(TObject* Sender);
  bool FAllowGrayed = false;
  String FCaption;
  String FDisplayChecked, FDisplayGrayed, FDisplayUnchecked;
  bool FFullFocusRect = false;
  std::unique_ptr<TBitmap> FGlyph;
  int FGlyphCount = 6;
  bool FCaptionAssigned = false;
  bool FMultiLine = false;
  TcxCheckBoxNullValueShowingStyle FNullStyle = nssGrayedChecked;
  bool FUseAlignmentWhenInplace = false;
  Variant FValueChecked, FValueGrayed, FValueUnchecked;
};

class TcxCheckBoxProperties : public TcxCustomCheckBoxProperties {
  BX_CLASS(TcxCheckBoxProperties, TcxCustomCheckBoxProperties)
public:
  static void PublishProperties(TPublisher<TcxCheckBoxProperties>& P);
  using TcxCustomCheckBoxProperties::TcxCustomCheckBoxProperties;
};

// ---- View --------------------------------------------------------------------------------------------

class TcxCustomCheckBoxViewInfo : public TcxCustomEditViewInfo {
  BX_CLASS(TcxCustomCheckBoxViewInfo, TcxCustomEditViewInfo)
public:
  explicit TcxCustomCheckBoxViewInfo(TObject* AOwner = nullptr) : TcxCustomEditViewInfo(AOwner) {}

  String Text;
  TRect TextRect{};
  int DrawTextFlags = 0;
  TAlignment Alignment = taLeftJustify;
  int GlyphGap = 0;
  TcxContainerBorderStyle GlyphBorderStyle = cbsNone;
  TBitmap* Glyph = nullptr;  // the settings' strip, not owned
  int GlyphCount = 0;
  TRect CheckRect{};
  TcxCheckGlyphState GlyphState = cgsNormal;
  TRect FocusRect{};
  bool IsCustomGlyphUsable = false;
  bool IsTextColorAssigned = false;
  TcxCheckBoxNullValueShowingStyle NullStyle = nssGrayedChecked;
  TcxCheckBoxState State = cbsUnchecked;

  void PaintFrameAndBackground(TcxCanvas& ACanvas) override;
  void AssignFrom(TcxContainerViewInfo* AViewInfo) override;
  std::unique_ptr<TcxRegion> GetChangedRegion(TcxContainerViewInfo* AViewInfo) override;
  bool InvalidateChangedParts(TWinControl* AControl, const TRect& AInnerRect,
                              TcxCustomEditViewInfo* APrevViewInfo) override;
  void Offset(int DX, int DY) override;
  bool NeedShowHint(TcxCanvas&, const TPoint&) override { return false; }

private:
  void DrawCheckBoxCaption(TcxCanvas& ACanvas);
};

class TcxCustomCheckBoxViewData : public TcxCustomEditViewData {
  BX_CLASS(TcxCustomCheckBoxViewData, TcxCustomEditViewData)
public:
  using TcxCustomEditViewData::TcxCustomEditViewData;
  TcxCustomCheckBoxProperties* CheckProperties() const {
    return static_cast<TcxCustomCheckBoxProperties*>(Properties);
  }
  // Set by the editor: the space key holds the glyph pressed; the state to show.
  bool SpaceHeld = false;
  bool HasEditValue = false;
  Variant EditValue;

  TcxEditBorderStyle GetEffectiveBorderStyle() override { return ebsNone; }
  void CalculateViewInfo(TcxCanvas& ACanvas, const TRect& ABounds, bool AIsMouseEvent, TcxCustomEditViewInfo* AViewInfo,
                         TShiftState AShift, int AButton, const TPoint& P) override;
  void EditValueToDrawValue(TcxCanvas& ACanvas, const Variant& AEditValue, TcxCustomEditViewInfo* AViewInfo) override;
  void GetContentSize(TcxCanvas& ACanvas, const Variant& AEditValue, TSize& ASize,
                      const TcxEditSizeProperties& AEditSizeProperties) override;

  int CaptionFlags(TAlignment AAlignment) const;

private:
  void LayoutCheckBox(TcxCustomCheckBoxViewInfo* AViewInfo, const TSize& AGlyphSize);
  void CalculateCheckFocusRect(TcxCanvas& ACanvas, TcxCustomCheckBoxViewInfo* AViewInfo);
  TcxCheckGlyphState GlyphStateAt(TcxCustomCheckBoxViewInfo* AViewInfo, TShiftState AShift, int AButton,
                                  const TPoint& P, TcxCheckGlyphState APrevious) const;
};

// ---- The editor ---------------------------------------------------------------------------------------

class TcxCustomCheckBox : public TcxCustomEdit {
  BX_CLASS(TcxCustomCheckBox, TcxCustomEdit)
public:
  explicit TcxCustomCheckBox(TComponent* AOwner);
  ~TcxCustomCheckBox() override;

  TcxCustomCheckBoxProperties* Properties() const {
    return static_cast<TcxCustomCheckBoxProperties*>(TcxCustomEdit::Properties());
  }
  void SetProperties(TcxCustomCheckBoxProperties* Value) { TcxCustomEdit::Properties()->Assign(Value); }
  TcxCustomCheckBoxProperties* ActiveProperties() {
    return static_cast<TcxCustomCheckBoxProperties*>(GetEffectiveProperties());
  }
  // Null while the editor's classes are being set up.
  TcxCustomCheckBoxViewInfo* ViewInfo() const {
    return dynamic_cast<TcxCustomCheckBoxViewInfo*>(TcxCustomEdit::ViewInfo());
  }

  TcxCheckBoxState State();
  void SetState(TcxCheckBoxState Value);
  bool Checked() { return State() == cbsChecked; }
  void SetChecked(bool Value) { SetState(Value ? cbsChecked : cbsUnchecked); }
  // The next state, as a user edit.
  virtual void Toggle();
  // The action's checked state, without running the action again.
  void SetCheckedFromAction(bool Value);
  bool SpaceHeld() const { return FSpaceHeld; }

  TClass GetPropertiesClass() override { return TcxCheckBoxProperties::StaticClass(); }
  TClass GetActionLinkClass() const override;
  void Loaded() override;
  void Dispatch(TMessage& Message) override;
  // A grid that opens the box on a press hands no press over: the left button still held over
  // the box becomes the box's own press, so its release toggles once, as a click on a shown box.
  void ActivateInplaceByMouse(TShiftState AShift, int X, int Y, TcxCustomEditData*& AEditData) override;

protected:
  void InitViewData(TcxCustomEditViewData* AViewData) override;
  void ApplyEditValue(const Variant& Value, bool AIsUserAction) override;
  void HandleEditKeyDown(uint16_t& Key, TShiftState Shift) override;
  void HandleEditKeyUp(uint16_t& Key, TShiftState Shift) override;
  void HandleEditKeyPress(char32_t& Key) override;
  void HandleButtonStateChanges(TcxCustomEditViewInfo* AOldViewInfo) override;
  void HandlePropertiesChanged(TObject* Sender) override;
  void ClearEditValue() override { SetChecked(false); }
  void PrepareValue(const Variant& ADisplayValue, Variant& AEditValue, bool AEditFocused) override;
  bool AllowsClickWhileLoading() override { return IsBoundToDataSet(); }
  // The box shows its parent's colour, not the window colour of text editors.
  bool UsesParentColorByDefault() override { return true; }
  TcxEditSizeProperties GetEditSizeProperties() override;
  void DoExit() override;
  void DoFocusChanged() override;
  void ActionChange(TObject* Sender, bool CheckDefaults) override;

private:
  void RefreshCheck();
  bool FSpaceHeld = false;
  bool FInLoaded = false;
  bool FStateStoredWhileLoading = false;
  TcxCheckBoxState FStoredState = cbsUnchecked;
  TcxCheckBoxState FShownState = cbsUnchecked;
};

class TcxCheckBox : public TcxCustomCheckBox {
  BX_CLASS(TcxCheckBox, TcxCustomCheckBox)
public:
  static void PublishProperties(TPublisher<TcxCheckBox>& P);
  explicit TcxCheckBox(TComponent* AOwner) : TcxCustomCheckBox(AOwner) {}
  TcxCheckBoxProperties* Properties() const {
    return static_cast<TcxCheckBoxProperties*>(TcxCustomEdit::Properties());
  }
  void SetProperties(TcxCheckBoxProperties* Value) { TcxCustomEdit::Properties()->Assign(Value); }
};

// Links an action's checked state with the box.
class TcxCheckBoxActionLink : public TControlActionLink {
  BX_CLASS(TcxCheckBoxActionLink, TControlActionLink)
public:
  using TOwnerType = TControl;
  explicit TcxCheckBoxActionLink(TControl* AClient) : TControlActionLink(AClient) {}
  bool IsCheckedLinked() const override;
  void SetChecked(bool Value) override;
};

// Registers the check box's settings among the editor kinds; the other removes them again.
void cxCheckBoxRegister();
void cxCheckBoxUnregister();
