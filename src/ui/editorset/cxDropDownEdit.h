#pragma once
// The drop-down editors: a mask editor with a drop-down button and a popup window (see
// cxDropDownEditPopupWindow.h) that opens below or above it, and the protocol that starts,
// opens, shows, closes and ends a popup cycle, with the keys, mouse and focus rules that drive it
// and the rule that decides whether the popup's choice is taken over (by close reason: Tab,
// toggle key and Enter take it, cancel and every other close do not).
//
// The combo box (a list of strings, cxDropDownEditComboBox.h) and the popup editor (any control
// lent to the popup, cxDropDownEditPopupEdit.h) derive from it.

#include <memory>

#include "platform/vcl/Forms.h"
#include "ui/editors/cxMaskEdit.h"
#include "ui/editorset/cxDropDownEditPopupWindow.h"

class TcxCustomDropDownEdit;

// Private messages of the drop-down editors (an open request is CM_SHOWPOPUPWINDOW).
constexpr UINT CM_POPUPREPLAYCHAR = 0x806B;  // a typed character replayed inside the popup
constexpr UINT CM_SYNCLISTWITHTEXT = 0x806C;  // the list follows the editor's text again

using TcxEditPopupCloseQueryEvent = Event<void(TObject* Sender, bool& CanClose)>;

// ---- Settings -------------------------------------------------------------------------------------------

class TcxCustomDropDownEditProperties : public TcxCustomMaskEditProperties {
  BX_CLASS(TcxCustomDropDownEditProperties, TcxCustomMaskEditProperties)
public:
  explicit TcxCustomDropDownEditProperties(TPersistent* AOwner);
  ~TcxCustomDropDownEditProperties() override;

  // The glyph of the glyph button: a usable glyph (at least 1 x 1) makes it bkGlyph, an unusable
  // one turns it back into bkDown.
  TBitmap* ButtonGlyph();
  void SetButtonGlyph(TBitmap* Value);
  bool IsButtonGlyphStored();
  int GlyphButtonIndex() const { return FGlyphButtonIndex; }
  // Moves the glyph to another button (made bkGlyph; the old one loses its glyph).
  void SetGlyphButtonIndex(int Value);
  // Alt+Down, Alt+Up, and F4 without Alt.
  bool IsPopupToggleKey(uint16_t Key, TShiftState Shift) override;
  bool ImmediateDropDown() const { return FImmediateDropDown; }
  void SetImmediateDropDown(bool Value) { FImmediateDropDown = Value; }
  bool ImmediatePopup() const { return FImmediatePopup; }
  void SetImmediatePopup(bool Value) { FImmediatePopup = Value; }
  TAlignment PopupAlignment() const;
  void SetPopupAlignment(TAlignment Value);
  bool PopupAutoSize() const { return FPopupAutoSize; }
  void SetPopupAutoSize(bool Value) { FPopupAutoSize = Value; }
  bool PopupClientEdge() const { return FPopupClientEdge; }
  void SetPopupClientEdge(bool Value);
  TcxPopupDirection PopupDirection() const { return FPopupDirection; }
  void SetPopupDirection(TcxPopupDirection Value) { FPopupDirection = Value; }
  // Left (ppBefore), centre or right (ppAfter); below (ppAfter) or above (ppBefore).
  TcxPopupPlacement PopupHorzAlignment() const { return FPopupHorzAlignment; }
  void SetPopupHorzAlignment(TcxPopupPlacement Value) { FPopupHorzAlignment = Value; }
  TcxPopupPlacement PopupVertAlignment() const { return FPopupVertAlignment; }
  void SetPopupVertAlignment(TcxPopupPlacement Value) { FPopupVertAlignment = Value; }
  // 0: from the contents; never below PopupMinHeight.
  int PopupHeight() const { return FPopupHeight; }
  void SetPopupHeight(int Value);
  int PopupMinHeight() const { return FPopupMinHeight; }
  void SetPopupMinHeight(int Value);
  int PopupMinWidth() const { return FPopupMinWidth; }
  void SetPopupMinWidth(int Value);
  bool PopupSizeable() const { return FPopupSizeable; }
  void SetPopupSizeable(bool Value);
  bool PopupSysPanelStyle() const { return FPopupSysPanelStyle; }
  void SetPopupSysPanelStyle(bool Value);
  // 0: from the editor or the contents; a positive width is at least PopupMinWidth.
  int PopupWidth() const { return FPopupWidth; }
  void SetPopupWidth(int Value);
  bool PostPopupValueOnTab() const { return FPostPopupValueOnTab; }
  void SetPostPopupValueOnTab(bool Value) { FPostPopupValueOnTab = Value; }

  TcxEditPopupCloseQueryEvent OnCloseQuery;
  TNotifyEvent OnCloseUp;
  TNotifyEvent OnInitPopup;
  TNotifyEvent OnPopup;
  TNotifyEvent OnPopupFinalized;

  // Behaviour queries.
  virtual bool PopupShowsLookupList() { return true; }
  virtual int GetDropDownButtonIndex() { return 0; }
  virtual bool OpensPopupOnClick() { return false; }
  virtual bool PostsValueOnPopupClose() { return false; }
  virtual bool FitsPopupToWorkArea() { return true; }
  virtual bool PopupTakesFocus() { return false; }
  using TPopupWindowFactory = TcxCustomEditPopupWindow* (*)(TcxCustomDropDownEdit* AEdit);
  virtual TPopupWindowFactory GetPopupWindowClass();

  void Assign(TPersistent* Source) override;
  void Changed() override;
  bool IsLookupListPopup() override { return PopupShowsLookupList(); }
  TClass GetContainerClass() override;
  TcxCustomEditViewDataClass GetViewDataClass() override;

private:
  void ApplyGlyphRule();
  int FGlyphButtonIndex = 0;
  bool FImmediateDropDown = true, FImmediatePopup = false, FPopupAutoSize = true, FPopupClientEdge = false,
       FPopupSizeable = false, FPopupSysPanelStyle = false, FPostPopupValueOnTab = false;
  TcxPopupDirection FPopupDirection = pdVertical;
  TcxPopupPlacement FPopupHorzAlignment = ppBefore, FPopupVertAlignment = ppAfter;
  int FPopupHeight = 0, FPopupMinHeight = 0, FPopupMinWidth = 0, FPopupWidth = 0;
  bool FApplyingGlyphRule = false;
};

// ---- In-place data, view data, look and feel ---------------------------------------------------------------

// What a grid keeps per column of a drop-down editor: the size the user gave the popup.
class TcxCustomDropDownEditData : public TcxCustomEditData {
  BX_CLASS(TcxCustomDropDownEditData, TcxCustomEditData)
public:
  explicit TcxCustomDropDownEditData(TcxCustomEdit* AEdit) : TcxCustomEditData(AEdit) {}
  bool SizedByUser = false;
  int PopupWidth = 0;
  int PopupHeight = 0;
};

class TcxCustomDropDownEditViewData : public TcxCustomTextEditViewData {
  BX_CLASS(TcxCustomDropDownEditViewData, TcxCustomTextEditViewData)
public:
  using TcxCustomTextEditViewData::TcxCustomTextEditViewData;
  bool IsPopupOpen = false;
  bool IsHotAndPopup = false;  // hot while the popup is open
  bool CanPressButton(TcxCustomEditViewInfo* AViewInfo, int AButtonVisibleIndex) override;
  void CalculateViewInfo(TcxCanvas& ACanvas, const TRect& ABounds, bool AIsMouseEvent, TcxCustomEditViewInfo* AViewInfo,
                         TShiftState AShift, int AButton, const TPoint& P) override;
  bool DrawsNativeDropDownFrame() override { return true; }
};

// The look and feel handed to the popup contents: derived from the editor's button style (in
// place: the current style's look and feel) and native style, never stored.
class TcxEditPopupControlLookAndFeel : public TcxLookAndFeel {
  BX_CLASS(TcxEditPopupControlLookAndFeel, TcxLookAndFeel)
public:
  explicit TcxEditPopupControlLookAndFeel(TcxCustomDropDownEdit* AEdit);
  TcxLookAndFeelKind GetEffectiveKind() const override;
  bool GetEffectiveNativeStyle() const override;
  // Tells the listeners once when the derived values differ from the last announced ones.
  void Refresh();

private:
  TcxCustomDropDownEdit* FEdit;
};

// ---- The editor --------------------------------------------------------------------------------------------

class TcxCustomDropDownInnerEdit : public TcxCustomInnerTextEdit {
  BX_CLASS(TcxCustomDropDownInnerEdit, TcxCustomInnerTextEdit)
public:
  using TcxCustomInnerTextEdit::TcxCustomInnerTextEdit;
  void Dispatch(TMessage& Message) override;
};

class TcxCustomDropDownEdit : public TcxCustomMaskEdit {
  BX_CLASS(TcxCustomDropDownEdit, TcxCustomMaskEdit)
public:
  explicit TcxCustomDropDownEdit(TComponent* AOwner);
  TcxCustomDropDownEdit(TComponent* AOwner, bool AIsInplace);
  ~TcxCustomDropDownEdit() override;

  TcxCustomDropDownEditProperties* Properties() const {
    return static_cast<TcxCustomDropDownEditProperties*>(TcxCustomEdit::Properties());
  }
  TcxCustomDropDownEditProperties* ActiveProperties() {
    return static_cast<TcxCustomDropDownEditProperties*>(GetEffectiveProperties());
  }
  TcxCustomEditPopupWindow* PopupWindow() const { return FPopupWindow; }
  TcxEditPopupControlLookAndFeel* PopupControlsLookAndFeel() const { return FPopupLookAndFeel.get(); }
  bool DroppedDown() { return HasOpenPopup(); }
  void SetDroppedDown(bool Value) { SetPopupOpen(Value); }
  TcxEditCloseUpReason LastCloseReason() const { return FCloseUpReason; }
  bool IsPopupSizedByUser() const { return FPopupSizedByUser; }
  bool IsPopupCycleRunning() const { return FPopupInitialized; }
  bool IsHotAndPopup() const { return FIsHotAndPopup; }
  // An open request waits in the popup window's queue.
  bool IsOpenRequestQueued();
  TcxCustomDropDownEditData* DropDownEditData() const { return dynamic_cast<TcxCustomDropDownEditData*>(EditData()); }

  // Opens (when closed and no open request is queued) or closes with reason 0.
  void SetPopupOpen(bool AOpen);
  bool HasOpenPopup();
  // Called by the popup window when the user resized it.
  void PopupResizedByUser();

  // The popup protocol.
  virtual bool CanOpenPopup() { return false; }
  virtual void ClosePopup(TcxEditCloseUpReason AReason);
  virtual void CreatePopupWindow();
  virtual void FinalizePopup();
  virtual void InitPopup();
  virtual void FirePopupEvent();
  virtual void OpenPopup();
  virtual TWinControl* GetPopupFocusControl();
  // The client size the contents need (nothing here: descendants supply contents).
  virtual TSize GetPopupContentSize() { return TSize{0, 0}; }
  virtual void AttachPopupContent();
  virtual void ConfigurePopupWindow();
  virtual void PopupLookAndFeelChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) {}
  virtual void PositionPopupContent(const TRect& AClientRect);
  virtual void SetupPopupWindow();
  // Whether the popup-window event handlers are wired (the window's five events).
  virtual void HandlePopupCloseQuery(TObject* Sender, bool& CanClose);
  virtual void HandlePopupClosed(TObject* Sender);
  virtual void HandlePopupClosing(TObject* Sender) {}
  virtual void HandlePopupShowing(TObject* Sender) {}
  virtual void HandlePopupShown(TObject* Sender);
  // Removes a queued open request and runs the closed handling for it.
  void RemovePendingOpen();
  // The list follows the text (message CM_SYNCLISTWITHTEXT).
  virtual void SyncListWithText();
  // The editor's own handlers then the repository item's.
  void FireCloseUp();
  void FireInitPopup();
  void FirePopup();
  void FirePopupFinalized();
  bool FireCloseQuery();

  bool CanStepLookup(bool AFromWheel);
  bool CanChangeValueByLookup(bool AWheel) override { return CanStepLookup(AWheel); }

  // Overrides of the text and mask editors.
  TClass GetPropertiesClass() override { return TcxCustomDropDownEditProperties::StaticClass(); }
  TClass GetInnerEditClass() override { return TcxCustomDropDownInnerEdit::StaticClass(); }
  TcxCustomEditDataClass GetEditDataClass() override;
  TcxContainerStyleValues GetUnstoredStyleValues() override { return {}; }
  void InitializeEditor() override;
  void HandleEditKeyDown(uint16_t& Key, TShiftState Shift) override;
  bool BypassesContainerKeyDown(uint16_t Key, TShiftState Shift) override;
  void HandleEditKeyPress(char32_t& Key) override;
  void HandleTabKey() override;
  void HandlePropertiesChanged(TObject* Sender) override;
  void HandleFocusStateChange() override;
  void ActivateInplace(TcxCustomEditData*& AEditData) override;
  void ActivateInplaceByKey(char32_t AKey, TcxCustomEditData*& AEditData) override;
  void ActivateInplaceByMouse(TShiftState AShift, int X, int Y, TcxCustomEditData*& AEditData) override;
  bool DeactivateInplace() override;
  void HandleButtonClick(int AButtonVisibleIndex) override;
  void InitViewData(TcxCustomEditViewData* AViewData) override;
  void RefreshContainer(const TPoint& P, int AButton, TShiftState AShift, bool AIsMouseEvent) override;
  void ApplyStyleChanges(TObject* Sender) override;
  void PasteFromClipboard() override;
  bool Focused() const override;
  bool IsPopupShown() override { return HasOpenPopup(); }
  bool WantsUpDownKeys() override { return HasOpenPopup(); }
  bool OwnsWindow(HWND AWnd) override;
  void DoExit() override;
  void Dispatch(TMessage& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

protected:
  void CreateHandle() override;
  void DestroyWnd() override;
  void DoStartDock(TDragObject*& DragObject) override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  bool IsActivatingByMouse() const { return FActivatingByMouse; }
  // Steps the popup cycle ends with, by the editor being shown no more.
  void PopupWindowWithoutOwner();
  void SetCloseUpReason(TcxEditCloseUpReason AReason) { FCloseUpReason = AReason; }
  // Makes the popup window again: descendants whose settings name another window class call it
  // at the end of their construction.
  void RecreatePopupWindow();

  TcxCustomEditPopupWindow* FPopupWindow = nullptr;

private:
  void InitializeDropDown();
  void FreePopupWindow();
  bool KeyGoesToEditor(char32_t AKey);
  void ReplayCharInPopup(char32_t AKey);
  std::unique_ptr<TcxEditPopupControlLookAndFeel> FPopupLookAndFeel;
  bool FPopupInitialized = false;
  TcxEditCloseUpReason FCloseUpReason = crUnknown;
  bool FPopupSizedByUser = false;
  bool FResizedWhileOpen = false;
  bool FIsHotAndPopup = false;
  bool FActivatingByMouse = false;
  bool FClosing = false;
};
