#pragma once
// The editor framework. Every editor kind is a pair: a settings object, TcxCustomEditProperties,
// and a control, TcxCustomEdit. The settings hold what does not depend on a value (alignment,
// read-only state, embedded buttons, keys, validation, the events) and make the editor's other
// objects: its view data (the layout engine), view info (the laid-out result, which paints
// itself), style and control. A standalone editor owns its settings; a grid column owns settings
// and the grid creates editors from them in place (TcxInplaceEditList); a repository item holds
// settings that many editors share.
//
// Painting is stateless: a view data lays a view info out for a rectangle, the view info paints.
// An editor recalculates its view info only when it refreshes, and then repaints only what
// changed: the frame ring and the buttons whose look changed, never its inner edit. Grids keep one
// view info per column, calculate it for a cell at (0, 0) (CalculateAtOrigin) and paint it at the
// cell's position (PaintAtOrigin).
//
// An editor's value is its EditValue (a variant). Change events can be deferred by a lock and
// then fire once, OnChange before OnEditValueChanged. What the user typed is validated on Enter
// (ValidateOnEnter) and on exit; invalid input takes the focus back, selects all, may beep and
// raises the error text for the application's handler. A handler may free its editor: every step
// after user code checks a weak link and stops quietly.
//
// Construction: C++ calls a class's overrides only once that class's own constructor runs. The
// TcxCustomEdit constructor therefore builds the editor from the base classes (InitializeEditor);
// a descendant that names other classes (GetPropertiesClass, GetInnerEditClass,
// GetDataBindingClass, or the style, view info and view data classes of its properties) calls
// UpdateEditorClasses() at the end of its constructor, which makes again what now has another
// class, and then adds its own initialisation.

#include <memory>
#include <vector>

#include "platform/rtl/Variants.h"
#include "ui/foundation/cxContainer.h"

class TcxCustomEdit;
class TcxCustomEditProperties;
class TcxCustomEditStyle;
class TcxEditStyle;
class TcxCustomEditViewData;
class TcxCustomEditViewInfo;
class TcxEditButtonViewInfo;
class TcxEditRepositoryItem;
class TcxEditDataBinding;
class TcxCustomEditDefaultValuesProvider;
class TcxCustomEditData;
class TcxInplaceEditList;

using TcxEditValue = Variant;

namespace bx_ui_editors {
struct TcxEditPropertiesListAccess;
}

// ---- Vocabulary --------------------------------------------------------------------------------------------

enum TcxEditVertAlignment { taTopJustify, taBottomJustify, taVCenter };
BX_ENUM_NAMES(TcxEditVertAlignment, "taTopJustify", "taBottomJustify", "taVCenter")
enum TcxEditButtonKind { bkEllipsis, bkDown, bkGlyph, bkText };
BX_ENUM_NAMES(TcxEditButtonKind, "bkEllipsis", "bkDown", "bkGlyph", "bkText")
enum TcxEditButtonStyle { btsDefault, bts3D, btsFlat, btsSimple, btsHotFlat, btsUltraFlat, btsOffice11 };
BX_ENUM_NAMES(TcxEditButtonStyle, "btsDefault", "bts3D", "btsFlat", "btsSimple", "btsHotFlat", "btsUltraFlat",
              "btsOffice11")
enum TcxEditButtonTransparency { ebtNone, ebtInactive, ebtAlways, ebtHideInactive, ebtHideUnselected };
BX_ENUM_NAMES(TcxEditButtonTransparency, "ebtNone", "ebtInactive", "ebtAlways", "ebtHideInactive",
              "ebtHideUnselected")
enum TcxEditPopupBorderStyle { epbsDefault, epbsSingle, epbsFrame3D, epbsFlat };
BX_ENUM_NAMES(TcxEditPopupBorderStyle, "epbsDefault", "epbsSingle", "epbsFrame3D", "epbsFlat")
// The same order as the container border styles.
enum TcxEditBorderStyle { ebsNone, ebsSingle, ebsThick, ebsFlat, ebs3D, ebsUltraFlat, ebsOffice11 };
BX_ENUM_NAMES(TcxEditBorderStyle, "ebsNone", "ebsSingle", "ebsThick", "ebsFlat", "ebs3D", "ebsUltraFlat",
              "ebsOffice11")
// The state of an embedded button as laid out.
enum TcxEditButtonState { ebsDisabled, ebsNormal, ebsPressed, ebsSelected };
// How the buttons share the width: normal, buttons only (they fill the editor), buttons with
// automatic width (the editor sizes itself to them).
enum TcxEditButtonsViewStyle { bvsNormal, bvsButtonsOnly, bvsButtonsAutoWidth };
// What an editor paints behind its content.
enum TcxEditBackgroundKind { ebkCustom, ebkFrame, ebkNone, ebkSolid, ebkParentImage, ebkThemeParent };
// Why a drop-down closed: Tab, a toggle key, Esc, Enter or a choice.
enum TcxEditCloseUpReason { crUnknown, crTab, crClose, crCancel, crEnter };

// The style values an edit style adds to the container's ten (their indexes).
constexpr int svButtonStyle = 10, svButtonTransparency = 11, svPopupBorderStyle = 12, svGradientButtons = 13;
constexpr int cxEditStyleValueCount = 14;

// Paint options of a view data (set by the editor's layout and by the hosting grid).
constexpr int epoAutoHeight = 2;          // the grid lets a cell grow to its text
constexpr int epoHasExternalBorder = 4;   // the in-place editor sits inside a border of its host
constexpr int epoShowEndEllipsis = 8;     // cut cell text ends in "..."
constexpr int epoHostFlag = 16;           // set by the host through HostPaintOption

// Operation flags of the properties (GetOperationFlags); the base answers esoHotTrack when the
// editor has buttons.
constexpr int esoHotTrack = 0x20;
constexpr int esoIncSearch = 0x40;
constexpr int esoSorting = 0x100;

// Format options of the properties (GetFormatOptions).
constexpr int efoDisplayFormat = 1;  // the data's display format applies
constexpr int efoCurrency = 2;       // currency values

// Where an editor's value comes from (GetEditValueSource).
constexpr int evsValue = 0, evsText = 1;

// The size record of measuring: a negative Width means no width limit.
struct TcxEditSizeProperties {
  int Height = -1;
  int MaxLineCount = 0;
  int Width = -1;
};

// Offsets of an inner edit inside an in-place editor.
struct TcxInnerEditOffsets {
  TRect ContentOffsets{};
  int ExtraHorizontal = 0;
  int InplaceCorrection = 0;
  TRect Remaining{};
};

using TcxEditButtonClickEvent = Event<void(TObject* Sender, int AButtonIndex)>;
using TcxEditValidateEvent = Event<void(TObject* Sender, Variant& DisplayValue, String& ErrorText, bool& Error)>;
using TcxEditEditingEvent = Event<void(TObject* Sender, bool& CanEdit)>;
using TcxEditClosePopupEvent = Event<void(TcxCustomEdit* Sender, TcxEditCloseUpReason AReason)>;
using TcxEditPropertiesChangedEvent = Event<void(TObject* Sender)>;
using TcxEditAfterKeyDownEvent = Event<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TcxEditDefaultButtonWidthEvent = Event<void(TcxCustomEditViewData* Sender, int AIndex, int& AWidth)>;
using TcxEditGetDisplayTextEvent = Event<void(TcxCustomEditViewData* Sender, String& AText)>;
using TcxEditDrawBackgroundEvent = Event<void(TcxCustomEditViewInfo* Sender, TcxCanvas* ACanvas, bool& AHandled)>;
using TcxEditDrawButtonEvent =
    Event<void(TcxCustomEditViewInfo* Sender, TcxCanvas* ACanvas, int AButtonIndex, bool& AHandled)>;
using TcxEditDrawButtonBackgroundEvent = Event<void(TcxCustomEditViewInfo* Sender, TcxCanvas* ACanvas,
                                                    const TRect& R, int AButtonIndex, bool& AHandled)>;
using TcxEditButtonStateEvent =
    Event<void(TcxCustomEditViewInfo* Sender, int AButtonIndex, TcxEditButtonState& AState)>;

// ---- Default values provider ------------------------------------------------------------------------------

// The defaults a data-aware host gives an editor's settings ({AE727882-6FDF-4E3A-AB35-E58AB28EFE7B}).
class IcxEditDefaultValuesProvider {
public:
  // Detaches the provider from every settings object that uses it.
  virtual void ClearUsers() = 0;
  virtual TAlignment GetDefaultAlignment() = 0;
  // 3 memo; a data-aware host: memo 3, graphic 2, OLE 4, else 0.
  virtual int GetDefaultBlobKind() = 0;
  virtual bool CanModify() = 0;
  virtual String GetDefaultDisplayFormat() = 0;
  virtual String GetDefaultEditFormat() = 0;
  virtual String GetDefaultEditMask() = 0;
  virtual bool GetDefaultIsFloat() = 0;
  virtual int GetDefaultMaxLength() = 0;
  virtual double GetDefaultMaxValue() = 0;
  virtual double GetDefaultMinValue() = 0;
  virtual int GetDefaultPrecision() = 0;
  virtual bool GetDefaultReadOnly() = 0;
  virtual bool GetDefaultRequired() = 0;
  virtual TObject* GetProviderObject() = 0;
  virtual bool IsBoundToDataSet() = 0;
  virtual bool GetDefaultFieldFlag() = 0;
  virtual bool GetDefaultIsCurrency() = 0;
  virtual bool IsDataAvailable() = 0;
  virtual bool IsDisplayFormatDefined(bool AIsCurrencyValueAccepted) = 0;
  virtual bool IsDisplayTextHandlerDefined() = 0;
  virtual bool CheckValidChar(char32_t AChar) = 0;

protected:
  ~IcxEditDefaultValuesProvider() = default;
};

// Neutral defaults for an unbound editor. Freeing a provider detaches it from every settings
// object that still refers to it.
class TcxCustomEditDefaultValuesProvider : public TcxInterfacedPersistent, public IcxEditDefaultValuesProvider {
  BX_CLASS(TcxCustomEditDefaultValuesProvider, TcxInterfacedPersistent)
public:
  using TOwnerType = TPersistent;
  explicit TcxCustomEditDefaultValuesProvider(TPersistent* AOwner = nullptr);
  ~TcxCustomEditDefaultValuesProvider() override;

  void ClearUsers() override;
  TAlignment GetDefaultAlignment() override { return taLeftJustify; }
  int GetDefaultBlobKind() override { return 3; }
  bool CanModify() override { return true; }
  String GetDefaultDisplayFormat() override { return String(); }
  String GetDefaultEditFormat() override { return String(); }
  String GetDefaultEditMask() override { return String(); }
  bool GetDefaultIsFloat() override { return false; }
  int GetDefaultMaxLength() override { return 0; }
  double GetDefaultMaxValue() override { return 0.0; }
  double GetDefaultMinValue() override { return 0.0; }
  int GetDefaultPrecision() override { return 15; }
  bool GetDefaultReadOnly() override { return false; }
  bool GetDefaultRequired() override { return false; }
  TObject* GetProviderObject() override { return this; }
  bool IsBoundToDataSet() override { return false; }
  bool GetDefaultFieldFlag() override { return false; }
  bool GetDefaultIsCurrency() override { return false; }
  bool IsDataAvailable() override { return true; }
  bool IsDisplayFormatDefined(bool AIsCurrencyValueAccepted) override { return false; }
  bool IsDisplayTextHandlerDefined() override { return false; }
  bool CheckValidChar(char32_t AChar) override { return true; }

  // The settings objects that use this provider (kept by AssignDefaultValuesProvider, in no
  // particular order).
  int UserCount() const { return int(FUsers.size()); }

private:
  friend class TcxCustomEditProperties;
  std::vector<TcxCustomEditProperties*> FUsers;
};

using TcxCustomEditDefaultValuesProviderClass = TcxCustomEditDefaultValuesProvider* (*)(TPersistent* AOwner);
template <class T>
TcxCustomEditDefaultValuesProvider* cxMakeDefaultValuesProvider(TPersistent* AOwner) {
  return new T(AOwner);
}

// ---- Alignment and assigned values ------------------------------------------------------------------------

class TcxEditAlignment : public TPersistent {
  BX_CLASS(TcxEditAlignment, TPersistent)
public:
  static void PublishProperties(TPublisher<TcxEditAlignment>& P);
  explicit TcxEditAlignment(TPersistent* AOwner = nullptr) : FOwner(AOwner) {}

  TAlignment Horz() const { return FHorz; }
  void SetHorz(TAlignment Value);
  TcxEditVertAlignment Vert() const { return FVert; }
  void SetVert(TcxEditVertAlignment Value);
  bool IsHorzAssigned() const { return FIsHorzAssigned; }
  // Clears the assigned flag of Horz and notifies.
  void Reset();
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override { return FOwner; }

  TNotifyEvent OnChanged;

private:
  friend class TcxCustomEditProperties;
  void DoChanged() { OnChanged(this); }
  TPersistent* FOwner;
  TAlignment FHorz = taLeftJustify;
  TcxEditVertAlignment FVert = taTopJustify;
  bool FIsHorzAssigned = false;
};

// The flags telling which values the settings were given (here ReadOnly); descendants add flags.
class TcxCustomEditPropertiesValues : public TPersistent {
  BX_CLASS(TcxCustomEditPropertiesValues, TPersistent)
public:
  using TOwnerType = TPersistent;
  static void PublishProperties(TPublisher<TcxCustomEditPropertiesValues>& P);
  explicit TcxCustomEditPropertiesValues(TPersistent* AOwner);

  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  void BeginUpdate();
  void EndUpdate();
  virtual void RestoreDefaults();
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override { return FOwner; }
  TcxCustomEditProperties* Properties() const;

protected:
  void Changed();
  TPersistent* FOwner;

private:
  friend class TcxCustomEditProperties;
  bool FReadOnly = false;
};

// ---- Embedded buttons ---------------------------------------------------------------------------------------

class TcxEditButton : public TCollectionItem {
  BX_CLASS(TcxEditButton, TCollectionItem)
public:
  static void PublishProperties(TPublisher<TcxEditButton>& P);
  explicit TcxEditButton(TCollection* ACollection);
  ~TcxEditButton() override;

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  // The caption without hot-key markers.
  const String& VisibleCaption() const { return FVisibleCaption; }
  bool Default() const { return FDefault; }
  void SetDefault(bool Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  // Made on first read.
  TBitmap* Glyph();
  bool HasGlyph() const { return FGlyph != nullptr; }
  void SetGlyph(TBitmap* Value);
  TcxEditButtonKind Kind() const { return FKind; }
  void SetKind(TcxEditButtonKind Value);
  bool LeftAlignment() const { return FLeftAlignment; }
  void SetLeftAlignment(bool Value);
  bool Stretchable() const { return FStretchable; }
  void SetStretchable(bool Value);
  TColor TextColor() const { return FTextColor; }
  void SetTextColor(TColor Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  // 0: automatic; negative values are refused.
  int Width() const { return FWidth; }
  void SetWidth(int Value);

  void Assign(TPersistent* Source) override;

private:
  friend class TcxEditButtons;
  void GlyphChanged(TObject* Sender);
  String FCaption, FVisibleCaption;
  bool FDefault = false, FEnabled = true, FLeftAlignment = false, FStretchable = true, FVisible = true;
  std::unique_ptr<TBitmap> FGlyph;
  TcxEditButtonKind FKind = bkDown;
  TColor FTextColor = clBtnText;
  int FWidth = 0;
};

class TcxEditButtons : public TOwnedCollection {
  BX_CLASS(TcxEditButtons, TOwnedCollection)
public:
  explicit TcxEditButtons(TPersistent* AOwner, TClass AButtonClass = nullptr);
  TcxEditButton* Add() { return static_cast<TcxEditButton*>(TCollection::Add()); }
  TcxEditButton* Items(int AIndex) const { return static_cast<TcxEditButton*>(TCollection::Items(AIndex)); }
  int GetVisibleCount() const;
  // The first default button's index, -1 when none.
  int DefaultButtonIndex() const;

  TNotifyEvent OnChange;

protected:
  void Update(TCollectionItem* Item) override;
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
  friend class TcxEditButton;
};

// One button as laid out for one calculation.
struct TcxEditButtonViewInfoData {
  TColor BackgroundColor = clDefault;
  String Caption;
  bool Default = false;
  bool Gradient = false;
  bool IsInplace = false;
  TcxEditButtonKind Kind = bkDown;
  bool LeftAlignment = false;
  bool Leftmost = false;
  bool NativeStyle = false;
  bool Rightmost = false;
  TcxEditButtonState State = ebsNormal;
  TcxEditButtonStyle Style = btsDefault;
  TColor TextColor = clBtnText;
  bool Transparent = false;
  String VisibleCaption;
  bool BackgroundPartiallyTransparent = false;
  bool ComboBoxStyle = false;
  int NativePart = 0;
  int NativeState = 0;
};

class TcxEditButtonViewInfo : public TPersistent {
  BX_CLASS(TcxEditButtonViewInfo, TPersistent)
public:
  using TOwnerType = TObject;
  explicit TcxEditButtonViewInfo(TObject* AOwner = nullptr) {}

  TRect Bounds{};
  TcxEditButtonViewInfoData Data;
  TBitmap* Glyph = nullptr;  // the button's, not owned
  bool HasBackground = false;
  int Index = -1;  // of the button in the collection
  bool Stretchable = true;
  TRect VisibleBounds{};
  int Width = 0;  // from the definition

  // Copies the native state, background colour, bounds, state and style.
  void Assign(TPersistent* Source) override;
  // Empty when state, style, background colour and native state equal the other's; else the
  // bounds.
  virtual std::unique_ptr<TcxRegion> GetUpdateRegion(TcxEditButtonViewInfo* AViewInfo);
  // Invalidates the bounds moved by AOffset when any of those four differs; true when it did.
  virtual bool Repaint(TWinControl* AControl, TcxEditButtonViewInfo* AViewInfo, const TPoint& AOffset);
  bool DiffersFrom(const TcxEditButtonViewInfo& AOther) const;
};

// ---- Styles -------------------------------------------------------------------------------------------------------

class TcxCustomEditStyle : public TcxContainerStyle {
  BX_CLASS(TcxCustomEditStyle, TcxContainerStyle)
public:
  TcxCustomEditStyle(TPersistent* AOwner, bool ADirectAccess, TcxContainerStyle* AParentStyle = nullptr,
                     int AState = csNormalStyle);

  TcxEditBorderStyle BorderStyle() { return TcxEditBorderStyle(TcxContainerStyle::BorderStyle()); }
  void SetBorderStyle(TcxEditBorderStyle Value) { TcxContainerStyle::SetBorderStyle(TcxContainerBorderStyle(Value)); }
  TcxEditButtonStyle ButtonStyle();
  void SetButtonStyle(TcxEditButtonStyle Value);
  TcxEditButtonTransparency ButtonTransparency();
  void SetButtonTransparency(TcxEditButtonTransparency Value);
  bool GradientButtons();
  void SetGradientButtons(bool Value);
  TcxEditPopupBorderStyle PopupBorderStyle();
  void SetPopupBorderStyle(TcxEditPopupBorderStyle Value);
  bool GetPopupCloseButton();
  void SetPopupCloseButton(bool Value);
  // The editor the style belongs to, if any.
  TcxCustomEdit* Edit() const;

  virtual TcxEditButtonStyle GetDefaultButtonStyle();
  virtual TcxEditButtonTransparency GetDefaultButtonTransparency();
  virtual bool GetDefaultGradientButtons();
  virtual TcxEditPopupBorderStyle GetDefaultPopupBorderStyle();

  TcxStyleController* GetDefaultStyleController() override;
  TcxContainerStyleValues GetBaseOnlyValues() override;
  int GetStyleValueCount() override { return cxEditStyleValueCount; }
  String GetStyleValueName(TcxContainerStyleValue AValue) override;
  void Assign(TPersistent* Source) override;

protected:
  template <class T>
  T ReadEditValue(int AValue, T TcxCustomEditStyle::*AField, T (TcxCustomEditStyle::*ADefault)());
  template <class T>
  void WriteEditValue(int AValue, T TcxCustomEditStyle::*AField, T Value);
  bool IsEditValueStored(int AValue) { return IsValueStored(AValue, nullptr); }

  TcxEditButtonStyle FButtonStyle = btsDefault;
  TcxEditButtonTransparency FButtonTransparency = ebtNone;
  bool FGradientButtons = false;
  TcxEditPopupBorderStyle FPopupBorderStyle = epbsDefault;
  bool FPopupCloseButton = true;
};

class TcxEditStyle : public TcxCustomEditStyle {
  BX_CLASS(TcxEditStyle, TcxCustomEditStyle)
public:
  static void PublishProperties(TPublisher<TcxEditStyle>& P);
  using TcxCustomEditStyle::TcxCustomEditStyle;
};

class TcxEditStyleController : public TcxStyleController {
  BX_CLASS(TcxEditStyleController, TcxStyleController)
public:
  static void PublishProperties(TPublisher<TcxEditStyleController>& P);
  explicit TcxEditStyleController(TComponent* AOwner);

  TcxEditStyle* Style() { return static_cast<TcxEditStyle*>(TcxStyleController::Style()); }
  TcxEditStyle* StyleDisabled() { return static_cast<TcxEditStyle*>(TcxStyleController::StyleDisabled()); }
  TcxEditStyle* StyleFocused() { return static_cast<TcxEditStyle*>(TcxStyleController::StyleFocused()); }
  TcxEditStyle* StyleHot() { return static_cast<TcxEditStyle*>(TcxStyleController::StyleHot()); }
  TcxContainerStyleClass GetStyleClass() override { return &cxMakeContainerStyle<TcxEditStyle>; }
};

// The controller behind every edit style that has none (not in place, not in direct access).
TcxEditStyleController* GetDefaultEditStyleController();

// ---- Properties -----------------------------------------------------------------------------------------------

// The class of a view data: how to make one, and whether a look and feel is drawn natively.
struct TcxEditViewDataClassInfo {
  TcxCustomEditViewData* (*Create)(TcxCustomEditProperties* AProperties, TcxCustomEditStyle* AStyle,
                                   bool AIsInplace);
  bool (*IsNativeStyle)(TcxLookAndFeel* ALookAndFeel);
};
using TcxCustomEditViewDataClass = const TcxEditViewDataClassInfo*;
// The class record of view data class T (T::IsNativeStyleFor answers the native question).
template <class T>
TcxCustomEditViewDataClass cxEditViewDataClass() {
  static const TcxEditViewDataClassInfo Info{
      [](TcxCustomEditProperties* AProperties, TcxCustomEditStyle* AStyle, bool AIsInplace)
          -> TcxCustomEditViewData* { return new T(AProperties, AStyle, AIsInplace); },
      &T::IsNativeStyleFor};
  return &Info;
}

class TcxCustomEditProperties : public TcxInterfacedPersistent {
  BX_CLASS(TcxCustomEditProperties, TcxInterfacedPersistent)
public:
  using TOwnerType = TPersistent;
  explicit TcxCustomEditProperties(TPersistent* AOwner);
  ~TcxCustomEditProperties() override;

  // Published by descendants.
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool Value);
  bool BeepOnError() const { return FBeepOnError; }
  void SetBeepOnError(bool Value) { FBeepOnError = Value; }
  TcxEditButtons* Buttons() const { return FButtons.get(); }
  void SetButtons(TcxEditButtons* Value) { FButtons->Assign(Value); }
  TcxEditButtonsViewStyle ButtonsViewStyle() const { return FButtonsViewStyle; }
  void SetButtonsViewStyle(TcxEditButtonsViewStyle Value);
  TShortCut ClearKey() const { return FClearKey; }
  void SetClearKey(TShortCut Value) { FClearKey = Value; }
  TShortCut ClickKey() const { return FClickKey; }
  void SetClickKey(TShortCut Value) { FClickKey = Value; }
  bool ImmediatePost() const { return FImmediatePost; }
  void SetImmediatePost(bool Value) { FImmediatePost = Value; }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool UseLeftAlignmentOnEditing() const { return FUseLeftAlignmentOnEditing; }
  void SetUseLeftAlignmentOnEditing(bool Value);
  bool IsUseLeftAlignmentOnEditingStored() { return FUseLeftAlignmentOnEditing != GetDefaultUseLeftAlignmentOnEditing(); }
  bool UseMouseWheel() const { return FUseMouseWheel; }
  void SetUseMouseWheel(bool Value) { FUseMouseWheel = Value; }
  bool ValidateOnEnter() const { return FValidateOnEnter; }
  void SetValidateOnEnter(bool Value) { FValidateOnEnter = Value; }
  // The effective read-only state: the own value when assigned, else the provider's default.
  bool GetReadOnly();
  void SetReadOnly(bool Value);
  bool IsReadOnlyStored() const { return FAssignedValues->ReadOnly(); }
  TcxEditAlignment* GetAlignment();
  virtual void SetAlignment(TcxEditAlignment* Value);
  bool StoresAlignment() const;
  TcxCustomEditPropertiesValues* AssignedValues() const { return FAssignedValues.get(); }
  void SetAssignedValues(TcxCustomEditPropertiesValues* Value) { FAssignedValues->Assign(Value); }
  IcxEditDefaultValuesProvider* GetDefaultValuesProvider() const { return FDefaultValuesProvider; }
  TPersistent* Owner() const { return FOwner; }
  TcxFreeNotificator* FreeNotificator() const { return FFreeNotificator.get(); }

  TcxEditButtonClickEvent OnButtonClick;
  TNotifyEvent OnChange;
  TcxEditClosePopupEvent OnClosePopup;
  TNotifyEvent OnEditValueChanged;
  TcxEditValidateEvent OnValidate;
  // Set by the owning editor or grid; called by Changed.
  TcxEditPropertiesChangedEvent OnPropertiesChanged;

  // Update bracket: EndUpdate at the outermost level calls Changed when asked (always, whether
  // or not something changed inside).
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate(bool AInvokeChanged = true);
  int UpdateCount() const { return FUpdateCount; }
  TcxCustomEditProperties* LockChangedNotification(bool ALock);
  bool IsChangedNotificationLocked() const { return FChangedLocked || FUpdateCount > 0; }
  void AssignDefaultValuesProvider(IcxEditDefaultValuesProvider* AProvider);
  bool CanModify();
  bool IsDataDisplayTextMode();
  // The size an editor needs for a value (through a temporary view data).
  void MeasureEditSize(TcxCanvas& ACanvas, TcxCustomEditStyle* AStyle, bool AIsInplace, const Variant& AEditValue,
                       TSize& ASize, TcxEditSizeProperties& AEditSizeProperties);
  void RunValidateHandler(Variant& ADisplayValue, String& AErrorText, bool& AHandlerChangedValue,
                          TcxCustomEdit* AEdit, bool& AError);

  // Virtual operations.
  virtual void AlignmentChanged(TObject* Sender);
  virtual void ButtonsChanged(TObject* Sender);
  virtual bool CanValidate() { return false; }
  virtual bool GetDefaultUseLeftAlignmentOnEditing() { return true; }
  virtual void DropDefaultValuesProvider();
  virtual void HandleComponentFreed(TObject* Sender, TComponent* AComponent) {}
  virtual TClass GetAssignedValuesClass() { return TcxCustomEditPropertiesValues::StaticClass(); }
  virtual TAlignment GetEffectiveHorzAlignment();
  virtual int GetFormatOptions() { return 0; }
  virtual String GetInvalidInputText();
  virtual bool HasDataDisplayFormat(bool AEditing);
  virtual TcxCustomEditViewDataClass GetViewDataClass();
  virtual bool HasOwnChangeEvent() { return false; }
  virtual bool HasSeparateDisplayText() { return true; }
  virtual bool IsTabKeyHandled() { return false; }
  virtual bool CanCompareEditValue() { return false; }
  virtual TClass GetContainerClass();
  virtual TcxContainerStyleClass GetStyleClass() { return &cxMakeContainerStyle<TcxEditStyle>; }
  virtual TClass GetViewInfoClass();
  virtual void Changed();
  virtual bool CompareDisplayValues(const Variant& AValue1, const Variant& AValue2);
  // A new ownerless settings object of the same class.
  virtual std::unique_ptr<TcxCustomEditProperties> NewOfSameClass();
  virtual std::unique_ptr<TcxCustomEditViewData> CreateViewData(TcxCustomEditStyle* AStyle, bool AIsInplace,
                                                                bool AFlag = false);
  virtual void GetValueDisplayText(const Variant& AEditValue, String& AText) { AText.clear(); }
  // The display text of an edit value (GetValueDisplayText).
  String GetDisplayText(const Variant& AEditValue);
  virtual int GetFeatureFlags() { return 0; }
  virtual int GetOperationFlags();
  virtual bool IsActivationKey(char32_t AKey) { return false; }
  // A key that opens or closes the editor's popup (none for editors without one); a grid opens
  // the cell's editor for it.
  virtual bool IsPopupToggleKey(uint16_t Key, TShiftState Shift) { return false; }
  virtual bool AcceptsEditValue(const Variant& AValue) { return true; }
  virtual bool KeepsEntryValue() { return false; }
  virtual void PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditing);
  virtual void RestoreDefaults();
  virtual void CopyRuntimeDataTo(TcxCustomEditProperties* AProperties) {}
  virtual void ValidateDisplayValue(Variant& ADisplayValue, String& AErrorText, bool& AError, TcxCustomEdit* AEdit);
  virtual int GetEditValueSource(bool AEditFocused) { return evsValue; }

  void Assign(TPersistent* Source) override;

  // The next settings object of the list of all of them (in creation order).
  TcxCustomEditProperties* NextInList() const { return FNextInList; }

protected:
  bool IsOwnerDestroying() const;
  bool IsOwnerWriting() const;

  bool FAutoSelect = true;
  bool FBeepOnError = false;
  std::unique_ptr<TcxEditButtons> FButtons;
  TcxEditButtonsViewStyle FButtonsViewStyle = bvsNormal;
  TShortCut FClearKey = 0;
  TShortCut FClickKey = 0x4000 | 13;  // Ctrl+Enter
  std::unique_ptr<TcxFreeNotificator> FFreeNotificator;
  bool FImmediatePost = false;
  std::unique_ptr<TcxEditAlignment> FStoredAlignment;
  bool FReadOnly = false;
  bool FTransparent = false;
  int FUpdateCount = 0;
  bool FUseLeftAlignmentOnEditing = true;
  bool FUseMouseWheel = true;
  bool FValidateOnEnter = false;
  std::unique_ptr<TcxEditAlignment> FAlignment;
  std::unique_ptr<TcxCustomEditPropertiesValues> FAssignedValues;
  bool FChangedLocked = false;
  IcxEditDefaultValuesProvider* FDefaultValuesProvider = nullptr;

private:
  friend struct bx_ui_editors::TcxEditPropertiesListAccess;
  TcxCustomEditProperties* FPrevInList = nullptr;
  // This object's place among its provider's users, so that it leaves them in constant time.
  size_t FProviderUserIndex = 0;
  TcxCustomEditProperties* FNextInList = nullptr;
};

// The list of all live settings objects: its first entry (follow NextInList) and its length.
TcxCustomEditProperties* FirstEditProperties();
int EditPropertiesCount();

// ---- View data ---------------------------------------------------------------------------------------------

class TcxCustomEditViewData : public TPersistent {
  BX_CLASS(TcxCustomEditViewData, TPersistent)
public:
  TcxCustomEditViewData(TcxCustomEditProperties* AProperties, TcxCustomEditStyle* AStyle, bool AIsInplace);
  ~TcxCustomEditViewData() override;

  // Whether a look and feel is drawn with the platform theme (effective native style and an edit
  // theme that opens). Descendants hide it with their own answer; the class record calls it.
  static bool IsNativeStyleFor(TcxLookAndFeel* ALookAndFeel);

  // Fields that carry design.
  TObject* Data = nullptr;  // the host's cell data, not owned
  bool IsInplace;
  int LeftmostButtonIndex = -1, RightmostButtonIndex = -1, LeftInnerButtonIndex = -1, RightInnerButtonIndex = -1;
  TcxEditDefaultButtonWidthEvent OnGetDefaultButtonWidth;
  TcxEditGetDisplayTextEvent OnGetDisplayText;
  TcxCustomEdit* Edit = nullptr;
  TcxCustomEditProperties* Properties;
  TRect Bounds{};
  bool HasStretch = false;  // buttons fill the width
  int VisibleButtonCount = 0;
  TcxContainerState ContainerState{csNormal};
  TRect InplaceEditBorderExtent{};  // set by the grid
  TcxInnerEditOffsets InnerEditOffsets;
  bool Enabled = true;
  bool Focused = false;
  TAlignment HorzAlignment = taLeftJustify;
  TcxEditVertAlignment VertAlignment = taTopJustify;
  TWinControl* InnerControl = nullptr;
  bool Selected = false;
  bool NativeStyle = false;
  int PaintOptions = 0;
  bool Active = false;
  TColor ColorOverride = clDefault, TextColorOverride = clDefault;
  HWND WindowHandle = nullptr;
  bool EditValueIsText = false;  // the editor's value is its display text
  bool Flag = false;             // CreateViewData's flag
  // Fields the hosting grids set.
  int MaxLineCount = 0;
  int SelStart = -1, SelLength = 0;
  TColor SelBackgroundColor = clHighlight, SelTextColor = clHighlightText;
  TObject* Item = nullptr;  // the grid's column or row
  int RecordIndex = -1;
  bool IsValueSample = false;  // draw a neutral sample instead of the value
  bool HostPaintOption = false;
  // The editor's own horizontal and vertical scroll bars, when shown (their sizes enter the
  // client extent).
  bool HScrollBarVisible = false, VScrollBarVisible = false;

  TcxCustomEditStyle* Style() const { return FStyle; }
  TcxCustomEditStyle* GetEditStyle() const { return FStyle; }
  void SetEditStyle(TcxCustomEditStyle* Value) { FStyle = Value; }

  // Virtual operations.
  virtual void CalculateButtonNativeInfo(TcxEditButtonViewInfo* AButtonViewInfo);
  virtual bool CanPressButton(TcxCustomEditViewInfo* AViewInfo, int AButtonVisibleIndex) { return true; }
  virtual TcxContainerState GetContainerState(const TRect& ABounds, const TPoint& P, bool AIsMouseHeld);
  virtual void GetContentOffsets(TRect& R);
  virtual void InitFromProperties();
  virtual void GetInnerEditOffsets(TcxInnerEditOffsets& AOffsets);
  virtual void InitDefaults();
  virtual void EditValueToDisplayText(const Variant& AEditValue, String& AText) { AText.clear(); }
  virtual void GetFixedPartSize(TcxCanvas& ACanvas, bool AIsInplace, TSize& ASize, TcxCustomEditViewInfo* AViewInfo,
                                TSize& AMinContentSize, const TcxEditSizeProperties& AEditSizeProperties);
  virtual void GetContentSize(TcxCanvas& ACanvas, const Variant& AEditValue, TSize& ASize,
                              const TcxEditSizeProperties& AEditSizeProperties);
  virtual bool IsButtonHeldDown(TcxCustomEditViewInfo* AViewInfo, int AButtonVisibleIndex) { return false; }
  virtual void CalculateViewInfo(TcxCanvas& ACanvas, const TRect& ABounds, bool AIsMouseEvent,
                                 TcxCustomEditViewInfo* AViewInfo, TShiftState AShift, int AButton, const TPoint& P);
  virtual void CalculateButtonBounds(TcxCanvas& ACanvas, TcxCustomEditViewInfo* AViewInfo, int AButtonVisibleIndex,
                                     TRect& AButtonsRect);
  virtual void CalculateButtons(TcxCanvas& ACanvas, TcxCustomEditViewInfo* AViewInfo, bool AIsMouseEvent,
                                TShiftState AShift, int AButton, const TPoint& P);
  virtual void CalculateButtonViewInfo(TcxCanvas& ACanvas, TcxCustomEditViewInfo* AViewInfo, int AButtonVisibleIndex);
  virtual void EditValueToDrawValue(TcxCanvas& ACanvas, const Variant& AEditValue, TcxCustomEditViewInfo* AViewInfo) {}
  virtual TColor GetBorderColor();
  virtual void GetBorderWidths(TRect& R);
  virtual TcxEditBorderStyle GetEffectiveBorderStyle();
  virtual void GetBorderExtent(TcxCanvas* ACanvas, TRect& R);
  virtual void GetClientExtent(TcxCanvas& ACanvas, TcxCustomEditViewInfo* AViewInfo, TRect& R);
  virtual void CalculateFixedPart(TcxCanvas& ACanvas, TSize& ASize, const TcxEditSizeProperties& AEditSizeProperties,
                                  TSize& AMinContentSize, TcxCustomEditViewInfo* AViewInfo);
  virtual void GetContentSizeFor(TcxCanvas& ACanvas, const Variant& AEditValue, TSize& ASize,
                                 const TcxEditSizeProperties& AEditSizeProperties);
  virtual void GetContentExtraSize(TSize& ASize);
  virtual bool IsShadowDrawn();

  // Non-virtual operations.
  void CalculateAtOrigin(TcxCanvas& ACanvas, const TRect& ABounds, bool AIsMouseEvent, TcxCustomEditViewInfo* AViewInfo,
                         TShiftState AShift = {}, int AButton = 0, const TPoint& P = TPoint{-1, -1});
  void MeasureEditSize(TcxCanvas& ACanvas, const Variant& AEditValue, TSize& ASize,
                       TcxEditSizeProperties& AEditSizeProperties);
  void CalculateFrame(TcxCustomEditViewInfo* AViewInfo);
  TColor GetBackgroundColor();
  String ValueToDisplayText(const Variant& AEditValue);
  void FireGetDisplayText(String& AText);
  int GetCapturedButtonIndex() const;
  bool IsEditTextMode() const;
  int GetDefaultButtonWidth(int AIndex);
  void FireButtonStateChanged(TcxCustomEditViewInfo* AViewInfo, int AIndex, TcxEditButtonState& AState);
  int GetPaintOptions();
  void ApplyConstraints(TSize& ASize);
  // The extra height a button needs above its glyph or text.
  int GetButtonExtraHeight(TcxEditButtonStyle AStyle, bool ANativeStyle);
  // Width of a laid-out button.
  int GetEditButtonWidth(TcxCanvas& ACanvas, TcxCustomEditViewInfo* AViewInfo, int AButtonVisibleIndex);
  TcxEditButtonStyle GetEffectiveButtonStyle();
  TcxEditPopupBorderStyle GetEffectivePopupBorderStyle();

protected:
  TcxCustomEditStyle* FStyle;
  // The buttons walk of the last CalculateButtons: the visible buttons' collection indexes.
  std::vector<int> FVisibleButtons;

private:
  void CalculateState(TcxCustomEditViewInfo* AViewInfo, const TRect& ABounds, const TPoint& P, bool AIsMouseHeld);
  void PlaceButtons(TcxCanvas& ACanvas, TcxCustomEditViewInfo* AViewInfo);
  void StretchButtons(TcxCustomEditViewInfo* AViewInfo, int ALeftover);
  void CalculateButtonState(TcxCustomEditViewInfo* AViewInfo, int AIndex, TShiftState AShift, int AButton,
                            const TPoint& P, int APrevPressed);
};

// ---- View info ---------------------------------------------------------------------------------------------------

class TcxCustomEditViewInfo : public TcxContainerViewInfo {
  BX_CLASS(TcxCustomEditViewInfo, TcxContainerViewInfo)
public:
  explicit TcxCustomEditViewInfo(TObject* AOwner = nullptr);
  ~TcxCustomEditViewInfo() override;

  TcxEditDrawBackgroundEvent OnDrawBackground;
  TcxEditDrawButtonEvent OnDrawButton;
  TcxEditDrawButtonBackgroundEvent OnDrawButtonBackground;
  TcxEditButtonStateEvent OnButtonStateChanged;
  TcxCustomEdit* Edit = nullptr;
  TcxEditBorderStyle EditBorderStyle = ebsNone;
  std::vector<std::unique_ptr<TcxEditButtonViewInfo>> ButtonsInfo;
  TcxCustomEditProperties* EditProperties = nullptr;
  bool Enabled = true, Focused = false;
  TFont* Font = nullptr;  // not owned
  bool IsBackgroundErased = false;
  bool IsInnerControlVisible = false;
  bool HasTextButtons = false;
  TRect InnerEditRect{};
  bool IsButtonReallyPressed = false;
  bool HasInnerEdit = false, PaintsDataCopy = false, IsSelected = false, IsInplace = false;
  TPoint Origin{};  // of the cell the view info was calculated for
  int PaintOptions = 0;
  TcxEditPopupBorderStyle PopupBorderStyle = epbsDefault;
  int PressedButtonIndex = -1, HotButtonIndex = -1;
  TColor TextColor = clWindowText;
  bool Transparent = false;
  HWND WindowHandle = nullptr;
  bool HasInplaceBorder = false;  // the grid set an in-place border extent

  int ButtonCount() const { return int(ButtonsInfo.size()); }
  TcxEditButtonViewInfo* Button(int AIndex) const { return ButtonsInfo[size_t(AIndex)].get(); }

  // Virtual operations.
  TcxContainerBorderStyle GetBorderStyle() const override { return TcxContainerBorderStyle(EditBorderStyle); }
  virtual void PaintFrameAndBackground(TcxCanvas& ACanvas);
  virtual void AssignFrom(TcxContainerViewInfo* AViewInfo);
  virtual std::unique_ptr<TcxRegion> GetChangedRegion(TcxContainerViewInfo* AViewInfo);
  virtual void Offset(int DX, int DY);
  virtual void DrawButtonBorderAndContent(TcxCanvas& ACanvas, int AIndex);
  virtual TClass GetButtonViewInfoClass() { return TcxEditButtonViewInfo::StaticClass(); }
  virtual bool IsStateRelevant() { return true; }
  virtual void SetOnDrawBackground(const TcxEditDrawBackgroundEvent& AHandler) { OnDrawBackground = AHandler; }
  virtual void DrawButton(TcxCanvas& ACanvas, int AIndex);
  virtual void DrawButtonBorder(TcxCanvas& ACanvas, int AIndex, TRect& R, TcxEditButtonStyle AStyle);
  virtual void DrawButtonContent(TcxCanvas& ACanvas, int AIndex, TColor AFillColor, TColor ATextColor,
                                 const TRect& AContentRect);
  virtual bool HasHotButton() const;
  virtual bool IsButtonAtPoint(const TPoint& P) const;
  virtual bool NeedShowHint(TcxCanvas& ACanvas, const TPoint& P);
  virtual bool NeedShowHintEx(TcxCanvas& ACanvas, const TPoint& P, String& AText, TRect& ATextRect);
  virtual void PrepareTextButtonsCanvas(TcxCanvas& ACanvas) {}
  virtual void Repaint(TWinControl* AControl, TcxCustomEditViewInfo* APrevViewInfo);
  virtual bool InvalidateChangedParts(TWinControl* AControl, const TRect& AInnerRect,
                                      TcxCustomEditViewInfo* APrevViewInfo);

  // Container operations.
  void CopyFrom(TcxContainerViewInfo* AViewInfo) override { AssignFrom(AViewInfo); }
  std::unique_ptr<TcxRegion> CreateUpdateRegion(TcxContainerViewInfo* AViewInfo) override {
    return GetChangedRegion(AViewInfo);
  }
  void MoveBy(int DX, int DY) override { Offset(DX, DY); }
  void PaintOn(TcxCanvas& ACanvas) override { PaintFrameAndBackground(ACanvas); }

  // Non-virtual operations.
  bool CustomDrawBackground(TcxCanvas* ACanvas);
  bool CustomDrawBackgroundAt(TcxCanvas& ACanvas, const TPoint& AOffset);
  bool HasCustomBackground();
  void DrawButtons(TcxCanvas& ACanvas);
  void FillButtonBackground(TcxCanvas& ACanvas, int AIndex, const TRect& R, TColor AColor);
  void FillEditBackground(TcxCanvas& ACanvas, const TRect& R, bool AKeepContent, const TRect& AContentRect);
  TcxEditBackgroundKind GetBackgroundKind();
  bool IsBackgroundTransparent() { const TcxEditBackgroundKind K = GetBackgroundKind(); return K != ebkFrame && K != ebkSolid; }
  void PaintAtOrigin(TcxCanvas& ACanvas);
  void SetButtonInfoCount(int ACount);
  bool IsDrawingButtons() const { return FDrawingButtons; }

private:
  friend void DrawEditFrameAndButtons(TcxCanvas&, TcxCustomEditViewInfo*, bool, int);
  bool FDrawingButtons = false;
};

// ---- Repository and registry ------------------------------------------------------------------------------------

// Told by a repository item ({4E27D642-022B-4CD2-AB96-64C7CF9B3299}).
class IcxEditRepositoryItemListener {
public:
  virtual void ItemRemoved(TcxEditRepositoryItem* Sender) = 0;
  virtual void ItemPropertiesChanged(TcxEditRepositoryItem* Sender) = 0;

protected:
  ~IcxEditRepositoryItemListener() = default;
};

class TcxEditRepository;

// A named settings object that editors and grid columns share.
class TcxEditRepositoryItem : public TComponent {
  BX_CLASS(TcxEditRepositoryItem, TComponent)
public:
  static void PublishProperties(TPublisher<TcxEditRepositoryItem>& P);
  explicit TcxEditRepositoryItem(TComponent* AOwner);
  ~TcxEditRepositoryItem() override;

  TcxCustomEditProperties* Properties() const { return FProperties.get(); }
  // Assigns into the owned settings.
  void SetProperties(TcxCustomEditProperties* Value) { FProperties->Assign(Value); }
  TcxEditRepository* Repository() const { return FRepository; }
  void SetRepository(TcxEditRepository* Value);
  int ListenerCount() const { return int(FListeners.size()); }

  virtual void PropertiesChanged(TObject* Sender);
  virtual void AddListener(IcxEditRepositoryItemListener* AListener);
  // The settings class of the item class (descendants name theirs).
  virtual TClass GetEditPropertiesClass() { return TcxCustomEditProperties::StaticClass(); }
  virtual void RemoveListener(IcxEditRepositoryItemListener* AListener);

  TComponent* GetParentComponent() const override;
  bool HasParent() const override { return FRepository != nullptr; }
  void SetParentComponent(TComponent* Value) override;
  void ReadState(TReader* Reader) override;

protected:
  // Descendants whose settings class differs call it at the end of their constructor.
  void RecreateProperties();

private:
  std::vector<IcxEditRepositoryItemListener*> FListeners;
  std::unique_ptr<TcxCustomEditProperties> FProperties;
  TcxEditRepository* FRepository = nullptr;
};

class TcxEditRepository : public TComponent {
  BX_CLASS(TcxEditRepository, TComponent)
public:
  explicit TcxEditRepository(TComponent* AOwner);
  ~TcxEditRepository() override;

  TcxEditRepositoryItem* CreateItem(TClass AItemClass) { return CreateItemEx(AItemClass, this); }
  TcxEditRepositoryItem* CreateItemEx(TClass AItemClass, TComponent* AOwner);
  int Count() const { return int(FItems.size()); }
  TcxEditRepositoryItem* Items(int AIndex) const { return FItems[size_t(AIndex)]; }
  // Frees the items, last first.
  void ClearItems();
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

private:
  friend class TcxEditRepositoryItem;
  void AddItem(TcxEditRepositoryItem* AItem);
  void RemoveItem(TcxEditRepositoryItem* AItem);
  std::vector<TcxEditRepositoryItem*> FItems;
  bool FClearing = false;
};

// The registry of settings classes by caption ("TextEdit|Represents a single line text editor"),
// sorted by caption; made on first use.
TcxRegisteredClasses* GetEditPropertiesRegistry();
// A repository that hosts create items in on demand; made on first use.
TcxEditRepository* GetDefaultEditRepository();

// The default repository item of each data value type (cxEditRepositoryItems.h); made on first
// use, filled by the editors' start-up.
class TcxValueType;
using TcxValueTypeClass = const TcxValueType*;
class TcxEditDataRegisteredRepositoryItems;
TcxEditDataRegisteredRepositoryItems* EditDataRepositoryItemsRegistry();
// Frees what the unit made (registry, default repository, default style controller); the next
// use makes them anew. Live settings objects stay listed.
void cxFinalizeEdit();
// Makes sure the start-up registrations exist: the mouse-wheel cursor, the default style
// controller and the route of the filter captions through the resource-text override.
void cxEnsureEditResources();
// The screen cursor of the editors' mouse-wheel scrolling ("CXEDIT_MOUSEWHEEL").
constexpr TCursor crcxEditMouseWheel = 4101;

// ---- Shared routines -----------------------------------------------------------------------------------------

// The first component up the owner chain of a persistent object.
TComponent* GetOwnerComponent(TPersistent* APersistent);
// Same variant type and equal.
bool VarEqualsSameType(const Variant& A, const Variant& B);
// #0, tab, line feed, form feed, carriage return and space.
bool IsSpaceChar(char32_t AChar);
bool IsRegionEmpty(HRGN ARegion);
void AddRegionTo(HRGN ARegion, HRGN AOther);
void SendKeyDownTo(TWinControl* AEdit, uint16_t AKey);
void SendCharTo(TWinControl* AEdit, char32_t AChar);
TShiftState MouseButtonToShiftFlag(TMouseButton AButton);
// 0 none, 1 left, 2 right, 3 middle.
TShiftState ButtonCodeToShiftFlag(int ACode);
WPARAM ShiftStateToMouseKeyFlags(TShiftState AShift);
void EnlargeSize(TSize& ASize, const TSize& AOther);

// ---- Data binding -------------------------------------------------------------------------------------------

// How a standalone editor reads and writes its data; the base is unbound.
class TcxEditDataBinding : public TPersistent {
  BX_CLASS(TcxEditDataBinding, TPersistent)
public:
  explicit TcxEditDataBinding(TcxCustomEdit* AEdit);
  ~TcxEditDataBinding() override;

  TcxCustomEdit* Edit() const { return FEdit; }
  TcxCustomEditDefaultValuesProvider* DefaultValuesProvider() const { return FDefaultValuesProvider.get(); }
  IcxEditDefaultValuesProvider* GetDefaultValuesProvider() const { return FDefaultValuesProvider.get(); }
  bool IsDataAvailable();
  bool IsBoundToDataSet();
  bool IsPaintingDataCopy();

  virtual bool CanModify() { return true; }
  virtual void DefaultValuesChanged();
  virtual Variant GetDisplayValue();
  virtual bool IsModified();
  virtual Variant GetStoredValue();
  virtual void Reset();
  virtual void SetDisplayValue(const Variant& AValue);
  virtual bool SetEditMode() { return true; }
  virtual void SetStoredValue(const Variant& AValue) {}
  virtual bool IsEditorDesigning();
  virtual bool ExecuteAction(TBasicAction* AAction) { return false; }
  virtual TcxCustomEditDefaultValuesProviderClass GetDefaultValuesProviderClass();
  virtual bool UpdateAction(TBasicAction* AAction) { return false; }
  virtual void UpdateDisplayValue();
  virtual void UpdateBinding() {}

protected:
  // Descendants whose provider class differs call it at the end of their constructor.
  void RecreateDefaultValuesProvider();

private:
  TcxCustomEdit* FEdit;
  std::unique_ptr<TcxCustomEditDefaultValuesProvider> FDefaultValuesProvider;
};

using TcxEditDataBindingClass = TcxEditDataBinding* (*)(TcxCustomEdit* AEdit);
template <class T>
TcxEditDataBinding* cxMakeEditDataBinding(TcxCustomEdit* AEdit) {
  return new T(AEdit);
}

// Defers an editor's change events: locked changes fire OnChange, then OnEditValueChanged, once
// at the outermost unlock.
class TcxEditChangeEventsCatcher : public TObject {
  BX_CLASS(TcxEditChangeEventsCatcher, TObject)
public:
  explicit TcxEditChangeEventsCatcher(TcxCustomEdit* AEdit) : FEdit(AEdit) {}
  // True when the editor still exists afterwards.
  bool LockChangeEvents(bool ALock, bool AInvokeChanged = true);
  bool AreChangeEventsLocked() const { return FLockCount > 0; }
  bool OnChangeEvent = false;
  bool OnEditValueChangedEvent = false;

private:
  TcxCustomEdit* FEdit;
  int FLockCount = 0;
};

// ---- In-place edit data -------------------------------------------------------------------------------------

// Per-activation data a grid keeps for an in-place editor (descendant editors keep their state
// in descendants of it).
class TcxCustomEditData : public TObject {
  BX_CLASS(TcxCustomEditData, TObject)
public:
  explicit TcxCustomEditData(TcxCustomEdit* AEdit);
  ~TcxCustomEditData() override;
  TcxCustomEdit* Edit() const { return FEdit; }
  bool Cleared = true;

private:
  void EditFreed(TObject* Sender, TComponent* AComponent);
  TcxCustomEdit* FEdit;
  std::unique_ptr<TcxFreeNotificator> FFreeNotificator;
};

using TcxCustomEditDataClass = TcxCustomEditData* (*)(TcxCustomEdit* AEdit);

// ---- Inner edit ---------------------------------------------------------------------------------------------------

// What an editor asks of its inner edit control.
class IcxCustomInnerEdit : public IcxContainerInnerControl {
public:
  virtual LRESULT CallNativeWindowProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) = 0;
  virtual Variant GetEditValue() = 0;
  virtual void SetEditValue(const Variant& Value) = 0;
  virtual TNotifyEvent GetOnChange() = 0;
  virtual void SetOnChange(const TNotifyEvent& Value) = 0;
  virtual bool GetReadOnly() = 0;
  virtual void SetReadOnly(bool Value) = 0;
  virtual void FreezeBounds(bool AFreeze) = 0;
  virtual void FocusWithoutAutoSelect() = 0;
  virtual void SetParent(TWinControl* Value) = 0;

protected:
  ~IcxCustomInnerEdit() = default;
};

// An inner edit whose interfaces a companion object implements ({35667555-6DC8-40D5-B705-B08D5697C621}).
class IcxInnerEditHelper {
public:
  virtual IcxCustomInnerEdit* GetHelper() = 0;

protected:
  ~IcxInnerEditHelper() = default;
};

// ---- The editor control -----------------------------------------------------------------------------------------

// Where an in-place editor edits: the grid's item and the record.
struct TcxEditPosition {
  TObject* Item = nullptr;
  Integer RecordIndex = -1;
};

class TcxCustomEdit : public TcxContainer, public IcxEditRepositoryItemListener {
  BX_CLASS(TcxCustomEdit, TcxContainer)
public:
  static void PublishProperties(TPublisher<TcxCustomEdit>& P);
  explicit TcxCustomEdit(TComponent* AOwner);
  TcxCustomEdit(TComponent* AOwner, bool AIsInplace);
  ~TcxCustomEdit() override;

  // An in-place editor of the class (a TcxCustomEdit descendant); the caller owns it when AOwner
  // is null.
  static TcxCustomEdit* CreateInplace(TClass AClass, TComponent* AOwner);

  // Actions the editor does not take go to its data binding.
  bool ExecuteAction(TBasicAction* Action) override;
  bool UpdateAction(TBasicAction* Action) override;

  // The own settings and those in effect (the repository item's when one is linked).
  TcxCustomEditProperties* Properties() const { return FProperties.get(); }
  void SetProperties(TcxCustomEditProperties* Value) { FProperties->Assign(Value); }
  TcxCustomEditProperties* GetEffectiveProperties();
  TcxCustomEditProperties* ActiveProperties() { return GetEffectiveProperties(); }
  TcxEditRepositoryItem* RepositoryItem() const { return FRepositoryItem; }
  void SetRepositoryItem(TcxEditRepositoryItem* Value);
  TcxEditStyle* Style() const { return static_cast<TcxEditStyle*>(TcxContainer::Style()); }
  void SetStyle(TcxEditStyle* Value) { TcxContainer::SetStyle(Value); }
  TcxEditStyle* StyleDisabled() const { return static_cast<TcxEditStyle*>(TcxContainer::StyleDisabled()); }
  void SetStyleDisabled(TcxEditStyle* Value) { TcxContainer::SetStyleDisabled(Value); }
  TcxEditStyle* StyleFocused() const { return static_cast<TcxEditStyle*>(TcxContainer::StyleFocused()); }
  void SetStyleFocused(TcxEditStyle* Value) { TcxContainer::SetStyleFocused(Value); }
  TcxEditStyle* StyleHot() const { return static_cast<TcxEditStyle*>(TcxContainer::StyleHot()); }
  void SetStyleHot(TcxEditStyle* Value) { TcxContainer::SetStyleHot(Value); }
  TcxEditStyle* GetStyle() const { return Style(); }
  TcxCustomEditStyle* GetCurrentStateStyle() {
    return static_cast<TcxCustomEditStyle*>(TcxContainer::GetCurrentStateStyle());
  }
  TcxCustomEditViewInfo* ViewInfo() const { return static_cast<TcxCustomEditViewInfo*>(TcxContainer::ViewInfo()); }
  TcxEditDataBinding* DataBinding() const { return FDataBinding.get(); }
  IcxCustomInnerEdit* InnerEdit() const { return FInnerEdit; }
  bool HasInnerEdit() const { return FInnerEdit != nullptr; }
  TcxCustomEditData* EditData() const { return FEditData; }

  Variant EditValue() { return GetEditValue(); }
  bool AutoSize() const { return FAutoSize; }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool IsInplace() const override { return FIsInplace; }
  // The in-place owner data: the item and record the grid gave the editor when it opened it.
  const TcxEditPosition& InplacePosition() const { return FInplacePosition; }
  void SetInplacePosition(const TcxEditPosition& Value) { FInplacePosition = Value; }
  bool IsPosting() const { return FIsPosting; }
  bool ModifiedAfterEnter() const { return FModifiedAfterEnter; }
  bool EditModified() const { return FEditModified; }
  bool Validated() const { return FValidated; }
  int CapturedButtonIndex() const { return FCapturedButtonIndex; }
  bool IsEditValidated() const { return FValidated; }

  // Handlers a hosting grid plugs in.
  TcxEditAfterKeyDownEvent OnAfterKeyDown;
  TNotifyEvent OnPostEditValue;
  TcxEditEditingEvent OnEditing;

  // Value flow.
  void ClearEditValueIfNeeded();
  Variant GetCurrentValue();
  bool IsEditTextMode();
  bool NeedsPostEditValue();
  bool RequestEditing();
  bool ValidateDisplayText(bool ARaiseException);
  void CommitEditValue(bool AValidate);
  void SetPendingChange(bool Value);
  void SetChangedInSession(bool Value);
  void SaveModifiedFlags();
  void RestoreModifiedFlags();
  bool LockChangeEvents(bool ALock, bool AInvokeChanged = true);
  bool AreChangeEventsLocked() const { return FChangeEventsCatcher && FChangeEventsCatcher->AreChangeEventsLocked(); }
  void LockClickEvent(bool ALock);
  void LockEditValueChanging(bool ALock);
  void SetEditValueIfAllowed(const Variant& Value);
  void FireChange();
  void FireEditValueChanged();
  void FireClick();
  void FireAfterKeyDown(uint16_t& Key, TShiftState Shift);
  void FireClosePopup(TcxEditCloseUpReason AReason);
  bool HasValidateHandler();
  bool IsClearOrClickKey(uint16_t Key, TShiftState Shift);
  bool IsBoundToDataSet();
  // Bound to data-set fields and painting a copy of the control.
  bool IsPaintingDataCopy();
  bool IsInnerEditAbsent();
  bool IsEffectivelyReadOnly();
  // The view refreshed for the cursor position and the shift state.
  void RefreshAtMousePos();
  void RefreshViewInfo(const TPoint& P, int AButton, TShiftState AShift, bool AIsMouseEvent);
  void CalculateViewInfoAt(const TPoint& P, int AButton, TShiftState AShift, bool AIsMouseEvent);
  void UpdateEditorClasses();
  // The height after the window exists (auto size has applied).
  int GetHeight();

  // Virtual operations.
  virtual void PositionInnerControl();
  virtual void EndValuePosting() { FIsPosting = false; }
  virtual void BeginValuePosting() { FIsPosting = true; }
  virtual bool CanAutoSizeEdit() { return !IsInplace() && FAutoSize; }
  virtual bool IsAutoWidth();
  virtual bool IsValueChangingKey(uint16_t Key, TShiftState Shift) { return false; }
  virtual bool IsValueChangingChar(char32_t Key) { return false; }
  virtual bool CanModify();
  virtual void ContentChanged(TObject* Sender);
  virtual IcxCustomInnerEdit* CreateInnerEditInterface();
  virtual std::unique_ptr<TcxCustomEditViewData> MakeViewData();
  virtual void ClickDefaultButton();
  virtual void DoButtonClick(int AButtonVisibleIndex);
  virtual void HandleButtonClick(int AButtonVisibleIndex) {}
  virtual void HandleButtonUp(int AButtonVisibleIndex) {}
  virtual void HandleEditKeyDown(uint16_t& Key, TShiftState Shift);
  virtual void HandleEditKeyPress(char32_t& Key);
  virtual void HandleEditKeyUp(uint16_t& Key, TShiftState Shift) {}
  virtual void HandleTabKey() {}
  virtual void DoChange();
  virtual void DoEditValueChanged();
  virtual void SynchronizeEditValue() {}
  virtual TcxEditSizeProperties GetEditSizeProperties();
  virtual TcxEditDataBindingClass GetDataBindingClass() { return &cxMakeEditDataBinding<TcxEditDataBinding>; }
  virtual String GetEditingText() { return String(); }
  virtual TcxCustomEditDataClass GetEditDataClass() { return nullptr; }
  virtual Variant GetEditValue() { return FEditValue; }
  virtual TClass GetInnerEditClass() { return nullptr; }
  virtual void HandleValidationError(const String& AErrorText);
  virtual void InitializeEditor();
  virtual void HandleEditDataCleared() {}
  virtual void HookInnerEdit();
  virtual void InitViewData(TcxCustomEditViewData* AViewData);
  virtual bool CanStartEditing() { return true; }
  virtual Variant GetEditingValue() { return GetEditValue(); }
  virtual void DisplayValueToEditValue(const Variant& ADisplayValue) {}
  virtual void ApplyEditValue(const Variant& Value, bool AIsUserAction);
  // Applies a validated display value as the edit value (the modified flags are kept).
  virtual void ApplyDisplayValue(const Variant& ADisplayValue);
  virtual bool IsActiveControl();
  virtual bool PaintsOwnButtons(HDC DC) { return false; }
  virtual bool AllowsClickWhileLoading() { return false; }
  virtual bool IsButtonClickKey(uint16_t Key, TShiftState Shift);
  // A key-down that goes straight to the editor's key handling, past the container's (the
  // in-place container's Tab and arrow navigation): the button-click key.
  virtual bool BypassesContainerKeyDown(uint16_t Key, TShiftState Shift) { return IsButtonClickKey(Key, Shift); }
  virtual bool StoresEditValue() { return !VarIsNull(FEditValue); }
  virtual bool NeedsThemeParentBackground() { return false; }
  virtual bool IsTransparentStandalone() { return FTransparent && !IsInplace(); }
  virtual bool IsValidChar(char32_t AChar);
  virtual void PaintDataCopy();
  virtual void PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditing);
  virtual void HandleButtonStateChanges(TcxCustomEditViewInfo* AOldViewInfo);
  virtual void HandlePropertiesChanged(TObject* Sender);
  virtual void AfterRepositoryItemChange() {}
  virtual void BeforeRepositoryItemChange() {}
  virtual void RestoreEntryValue();
  virtual bool IsActivationKeyReplayed(char32_t AKey) { return true; }
  virtual void ApplyEditingText(const String& AText) {}
  virtual void SetAutoSize(bool Value);
  virtual void SetEditValue(const Variant& Value);
  virtual void InternalSetEditValue(const Variant& Value);
  virtual void SetInnerEditValue(const Variant& Value) {}
  virtual void SynchronizeDisplayValue() {}
  virtual bool RefreshOnFocusChange() { return true; }
  virtual void HandleFocusStateChange() {}
  virtual bool CanProcessKey(uint16_t Key, TShiftState Shift);
  virtual void FilterKeyPress(char32_t& Key);
  virtual bool HandlesNavigationKeys() { return false; }
  virtual void InnerWindowProc(TMessage& Message);
  virtual void SubclassInnerWindow();
  virtual void RestoreInnerWindow();
  virtual void ActivateInplace(TcxCustomEditData*& AEditData);
  virtual void ActivateInplaceByKey(char32_t AKey, TcxCustomEditData*& AEditData);
  virtual void ActivateInplaceByMouse(TShiftState AShift, int X, int Y, TcxCustomEditData*& AEditData);
  virtual void ClearEditValue() { SetEditValue(Null()); }
  virtual void CopyToClipboard() {}
  virtual void CutToClipboard() {}
  virtual bool DeactivateInplace();
  virtual TClass GetPropertiesClass() { return TcxCustomEditProperties::StaticClass(); }
  virtual bool OwnsWindow(HWND AWnd);
  virtual bool IsInnerEditShown() { return false; }
  virtual bool CanUseRepositoryItem(TcxEditRepositoryItem* AItem);
  virtual void PasteFromClipboard() {}
  virtual void PrepareValue(const Variant& ADisplayValue, Variant& AEditValue, bool AEditFocused) { AEditValue = ADisplayValue; }
  virtual void SelectAll() {}

  // Overrides of the container and the platform.
  TRect GetBorderExtent() override;
  TcxContainerStyleClass GetStyleClass() override;
  TClass GetViewInfoClass() override;
  TcxContainerStyleValues GetUnstoredStyleValues() override;
  bool RefreshOnWindowPosChanged() override;
  void RefreshContainer(const TPoint& P, int AButton, TShiftState AShift, bool AIsMouseEvent) override;
  void AlignInnerControl() override;
  // The inner edit takes the background colour and the font only when they differ: it is not
  // repainted by a refresh that changed neither.
  void AdjustInnerControl() override;
  bool SkipsTabNavigation() override { return true; }
  bool IsNativeStyle() override;
  void SetInnerControlFocus() override;
  void GetTabOrderList(std::vector<TWinControl*>& List) override;
  void SetParent(TWinControl* AParent) override;
  void SetName(const String& NewName) override;
  void Click() override;
  void DblClick() override;
  void DefineProperties(TFiler* Filer) override;
  // The inner edit is part of the editor, never streamed.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void Loaded() override;
  void ReadState(TReader* Reader) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Dispatch(TMessage& Message) override;
  void DoEnter() override;
  void DoExit() override;
  TRect GetWindowRegionRect() override;
  void CMVisibleChanged(TMessage& Message) override;
  // The key and mouse handlers, public so that an inner edit can hand its input on.
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(uint32_t& Key) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // The timer that turns a second click after an in-place activation into a double click.
  TcxTimer* DoubleClickTimer() const { return FDblClickTimer.get(); }

  // IcxEditRepositoryItemListener
  void ItemRemoved(TcxEditRepositoryItem* Sender) override;
  void ItemPropertiesChanged(TcxEditRepositoryItem* Sender) override;

protected:
  void CreateHandle() override;
  void Paint() override;
  bool CanResize(int& NewWidth, int& NewHeight) override;
  void DoFocusChanged() override;

  void ProcessExit(bool ARaiseException);
  void CalculateAutoSize(int& AWidth, int& AHeight);
  void EnsureHandle();
  void FocusStateChanged();
  void ApplyAutoSize();
  void CalcInnerEditOffsets();

  // State.
  int FCapturedButtonIndex = -1;
  std::unique_ptr<TcxEditChangeEventsCatcher> FChangeEventsCatcher;
  int FClickLockCount = 0;
  std::unique_ptr<TcxTimer> FDblClickTimer;
  TcxCustomEditData* FEditData = nullptr;
  bool FEditingRequest = false;  // RequestEditing is running
  int FEditValueChangingLockCount = 0;
  bool FFocusedAndActive = false;
  bool FHandleGuard = false;
  IcxCustomInnerEdit* FInnerEdit = nullptr;
  TObject* FInnerEditObject = nullptr;
  TWndMethod FInnerWindowProc;
  TcxInnerEditOffsets FInnerEditOffsets;
  bool FValidated = false, FEscHandled = false, FBindingReloadPending = false, FIsInplace = false,
       FIsPosting = false, FUserAction = false;
  int FValidationSuppressCount = 0;
  TcxEditPosition FInplacePosition;
  bool FModifiedAfterEnter = false;  // the changed flag
  bool FEditModified = false;        // the pending-change flag
  Variant FEntryValue;
  std::vector<std::pair<bool, bool>> FSavedModifiedFlags;
  bool FRefreshGuard = false;
  TcxEditRepositoryItem* FRepositoryItem = nullptr;
  bool FTransparent = false;
  std::unique_ptr<TcxEditDataBinding> FDataBinding;
  Variant FEditValue;
  std::unique_ptr<TcxCustomEditProperties> FProperties;
  bool FSuppressNcCalcSize = false;
  bool FAutoSize = true;
  bool FFocusingInternally = false;  // the editor takes the focus back itself
  bool FCreating = false;
  TcxEditDataBindingClass FDataBindingClass = nullptr;
  TcxContainerStyleClass FStyleClass = nullptr;
  TClass FViewInfoClass = nullptr;

private:
  void Construct(bool AIsInplace);
  void DoubleClickTimerFired(TObject* Sender);
  void DoDialogChar(TMessage& Message);
  void InnerEditWindowProc(TMessage& Message);
  void SetInplace(bool Value) { FIsInplace = Value; }
  friend class TcxEditChangeEventsCatcher;
  friend class TcxInplaceEditList;
};

// ---- The in-place edit list ---------------------------------------------------------------------------------

// One in-place editor per settings object, made on first request and kept.
class TcxInplaceEditList : public TObject {
  BX_CLASS(TcxInplaceEditList, TObject)
public:
  TcxInplaceEditList();
  ~TcxInplaceEditList() override;

  // The editor of the settings (compared by identity), made when missing; its own settings take
  // a copy of AProperties with its change events held back.
  TcxCustomEdit* EditorForProperties(TcxCustomEditProperties* AProperties);
  // Frees the editor of the settings; nothing when none is kept for them.
  void DiscardEditor(TcxCustomEditProperties* AProperties);
  int Count() const { return int(FItems.size()); }
  TcxCustomEdit* Editors(int AIndex) const { return FItems[size_t(AIndex)].Edit; }

  virtual TcxCustomEdit* CreateEdit(TcxCustomEditProperties* AProperties);

private:
  friend struct bx_ui_editors::TcxEditPropertiesListAccess;
  void PropertiesDestroyed(TcxCustomEditProperties* AProperties);
  struct TItem {
    TcxCustomEdit* Edit;
    TcxCustomEditProperties* Properties;
  };
  int IndexOf(TcxCustomEditProperties* AProperties) const;
  std::vector<TItem> FItems;
};
