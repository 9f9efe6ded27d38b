#pragma once
// The in-place editing frame that both grids build on.
//
// An editing control (TcxEditingControl) owns its items, its data controller and five
// collaborators made from class operations: the controller (which owns the editing controller,
// the hit test, the hot-track controller and the cell navigator), the view info with its painter,
// and the control styles. Items (TcxCustomInplaceEditContainer) bind one data-controller value
// slot to one editor settings object. Changes are bracketed (BeginUpdate/EndUpdate) and laid out
// once at the outermost end; window input goes to the controller, which hit-tests, moves the
// focus between cells and opens the single in-place editor, one cached editor per settings
// object. Hot tracking with cell hints, auto-scrolling, the drag image of platform drags and the
// sizing drag sit beside it.

#include <memory>
#include <vector>

#include "ui/data/cxData.h"
#include "ui/editors/cxEdit.h"
#include "ui/foundation/cxControls.h"
#include "ui/foundation/cxGeometry.h"
#include "ui/foundation/cxStyles.h"

class THintWindow;
class TcxEditingControl;
class TcxCustomInplaceEditContainer;
class TcxCustomControlController;
class TcxCustomControlViewInfo;
class TcxCustomControlPainter;
class TcxCustomControlStyles;
class TcxEditingController;
class TcxCustomHitTestController;
class TcxHotTrackController;
class TcxCustomCellNavigator;
class TcxDragImageHelper;
class TcxEditCellViewInfo;
class TcxCustomViewInfoItem;
class TcxControlOptionsView;
class TcxControlOptionsData;
class TcxControlOptionsBehavior;

// ---- Persistent bases ---------------------------------------------------------------------------------

// A persistent object made with an owner, which GetOwner answers.
class TcxOwnedPersistent : public TPersistent {
  BX_CLASS(TcxOwnedPersistent, TPersistent)
public:
  using TOwnerType = TPersistent;
  explicit TcxOwnedPersistent(TPersistent* AOwner) : FOwner(AOwner) {}
  TPersistent* GetOwner() const override { return FOwner; }
  TPersistent* Owner() const { return FOwner; }

private:
  TPersistent* FOwner;
};

// An owned persistent object that answers interface queries without reference counting.
class TcxOwnedInterfacedPersistent : public TcxOwnedPersistent {
  BX_CLASS(TcxOwnedInterfacedPersistent, TcxOwnedPersistent)
public:
  using TOwnerType = TPersistent;
  using TcxOwnedPersistent::TcxOwnedPersistent;
  template <class I>
  bool QueryInterface(I*& AObj) {
    AObj = dynamic_cast<I*>(this);
    return AObj != nullptr;
  }
  int _AddRef() { return -1; }
  int _Release() { return -1; }
};

// A collection item that answers interface queries without reference counting of its own (the
// counting, where there is any, belongs to its collection's owner, which it takes when made).
class TcxInterfacedCollectionItem : public TCollectionItem {
  BX_CLASS(TcxInterfacedCollectionItem, TCollectionItem)
public:
  using TOwnerType = TCollection;
  explicit TcxInterfacedCollectionItem(TCollection* ACollection)
      : TCollectionItem(ACollection), FOwnerInterface(ACollection ? ACollection->GetOwner() : nullptr) {}
  // The collection's owner, whose interface counts references for the item.
  TPersistent* OwnerInterface() const { return FOwnerInterface; }
  template <class I>
  bool QueryInterface(I*& AObj) {
    AObj = dynamic_cast<I*>(this);
    return AObj != nullptr;
  }
  int _AddRef() { return -1; }
  int _Release() { return -1; }

private:
  TPersistent* FOwnerInterface;
};

// ---- Value types by name ------------------------------------------------------------------------------

// Names of value-type classes, in registration order; names compare without case.
class TcxValueTypeClassRepository : public TObject {
  BX_CLASS(TcxValueTypeClassRepository, TObject)
public:
  int Register(const String& AName, TcxValueTypeClass AClass);
  TcxValueTypeClass GetValueTypeClassByName(const String& AName) const;
  String GetValueTypeName(TcxValueTypeClass AClass) const;
  int Count() const { return int(FItems.size()); }
  String Names(int AIndex) const { return FItems[size_t(AIndex)].first; }

private:
  std::vector<std::pair<String, TcxValueTypeClass>> FItems;
};

// The repository behind the published ValueType names ("Boolean", "String", "Integer",
// "Currency", "Float", "DateTime", "Variant").
TcxValueTypeClassRepository& cxValueTypeClassRepository();

// ---- Data binding ------------------------------------------------------------------------------------------

// The defaults an item gives its editor settings.
class TcxContainerItemDefaultValuesProvider : public TcxCustomEditDefaultValuesProvider {
  BX_CLASS(TcxContainerItemDefaultValuesProvider, TcxCustomEditDefaultValuesProvider)
public:
  using TOwnerType = TPersistent;
  using TcxCustomEditDefaultValuesProvider::TcxCustomEditDefaultValuesProvider;
  bool IsDisplayFormatDefined(bool AIsCurrencyValueAccepted) override { return false; }
};

class TcxCustomItemDataBinding : public TcxOwnedPersistent {
  BX_CLASS(TcxCustomItemDataBinding, TcxOwnedPersistent)
public:
  using TOwnerType = TPersistent;
  explicit TcxCustomItemDataBinding(TPersistent* AOwner);
  ~TcxCustomItemDataBinding() override;

  TcxCustomInplaceEditContainer* Item() const;
  TcxCustomEditDefaultValuesProvider* DefaultValuesProvider() const { return FDefaultValuesProvider.get(); }

  virtual TcxEditRepositoryItem* GetDefaultRepositoryItem();
  virtual String GetDefaultCaption() { return String(); }
  virtual IcxEditDefaultValuesProvider* GetDefaultValuesProvider(TcxCustomEditProperties* AProperties);
  virtual TcxCustomEditDefaultValuesProviderClass GetDefaultValuesProviderClass();
  virtual TcxValueTypeClass GetValueTypeClass();
  virtual void Init() {}
  virtual void ValueTypeClassChanged();

protected:
  // Descendants whose provider class differs call it at the end of their constructor.
  void RecreateDefaultValuesProvider();

private:
  std::unique_ptr<TcxCustomEditDefaultValuesProvider> FDefaultValuesProvider;
};

class TcxItemDataBinding : public TcxCustomItemDataBinding {
  BX_CLASS(TcxItemDataBinding, TcxCustomItemDataBinding)
public:
  using TOwnerType = TPersistent;
  static void PublishProperties(TPublisher<TcxItemDataBinding>& P);
  using TcxCustomItemDataBinding::TcxCustomItemDataBinding;

  TcxValueTypeClass GetValueTypeClass() override;
  virtual bool IsValueTypeStored();
  String ValueType();
  void SetValueType(const String& Value);
  void SetValueTypeClass(TcxValueTypeClass Value);
  void Assign(TPersistent* Source) override;

private:
  TcxValueTypeClass FValueTypeClass = nullptr;
};

// ---- The control's data controller -------------------------------------------------------------------

class TcxControlDataController : public TcxDataController {
  BX_CLASS(TcxControlDataController, TcxDataController)
public:
  using TOwnerType = TComponent;
  explicit TcxControlDataController(TComponent* AOwner) : TcxDataController(AOwner) {}
  TcxEditingControl* EditingControl() const;

  Integer GetItemID(TObject* AItem) const override;
  TObject* GetItem(Integer AIndex) const override;
  void UpdateControl(TcxUpdateControlInfo* AInfo) override;
  void UpdateItemIndexes() override;
  void DoUpdateData() override;
  // How the item's edit values are exchanged (0: the value itself).
  virtual int GetEditValueSource(Integer AItemIndex);
};

// ---- Item options and styles -----------------------------------------------------------------------------

enum TcxEditItemShowEditButtons { eisbDefault, eisbNever, eisbAlways };
BX_ENUM_NAMES(TcxEditItemShowEditButtons, "eisbDefault", "eisbNever", "eisbAlways")

class TcxCustomEditContainerItemOptions : public TcxOwnedPersistent {
  BX_CLASS(TcxCustomEditContainerItemOptions, TcxOwnedPersistent)
public:
  using TOwnerType = TPersistent;
  using TcxOwnedPersistent::TcxOwnedPersistent;
  TcxCustomInplaceEditContainer* Item() const;

  bool Customizing() const { return FCustomizing; }
  void SetCustomizing(bool Value) { FCustomizing = Value; }
  bool Editing() const { return FEditing; }
  void SetEditing(bool Value);
  bool Filtering() const { return FFiltering; }
  void SetFiltering(bool Value);
  bool Focusing() const { return FFocusing; }
  void SetFocusing(bool Value);
  bool IncSearch() const { return FIncSearch; }
  void SetIncSearch(bool Value);
  bool Moving() const { return FMoving; }
  void SetMoving(bool Value) { FMoving = Value; }
  TcxEditItemShowEditButtons ShowEditButtons() const { return FShowEditButtons; }
  void SetShowEditButtons(TcxEditItemShowEditButtons Value);
  bool Sorting() const { return FSorting; }
  void SetSorting(bool Value) { FSorting = Value; }
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value) { FTabStop = Value; }

  virtual void Changed();
  void Assign(TPersistent* Source) override;

private:
  bool FCustomizing = true, FEditing = true, FFiltering = true, FFocusing = true, FIncSearch = true;
  bool FMoving = true;
  TcxEditItemShowEditButtons FShowEditButtons = eisbDefault;
  bool FSorting = true, FTabStop = true;
};

class TcxEditContainerStyles : public TcxStyles {
  BX_CLASS(TcxEditContainerStyles, TcxStyles)
public:
  using TOwnerType = TPersistent;
  static void PublishProperties(TPublisher<TcxEditContainerStyles>& P);
  using TcxStyles::TcxStyles;
  TcxStyle* Content() const { return GetIndexedStyle(0); }
  void SetContent(TcxStyle* Value) { SetIndexedStyle(0, Value); }
  void Assign(TPersistent* Source) override;
  void StyleSlotChanged(int AIndex) override;
};

// ---- Items -----------------------------------------------------------------------------------------------------

// (Sender item, record index, var properties): another settings object for a cell.
using TcxGetEditPropertiesEvent =
    Event<void(TcxCustomInplaceEditContainer* Sender, int ARecordIndex, TcxCustomEditProperties*& AProperties)>;

class TcxCustomInplaceEditContainer : public TComponent, public IcxEditRepositoryItemListener {
  BX_CLASS(TcxCustomInplaceEditContainer, TComponent)
public:
  static void PublishProperties(TPublisher<TcxCustomInplaceEditContainer>& P);
  explicit TcxCustomInplaceEditContainer(TComponent* AOwner);
  ~TcxCustomInplaceEditContainer() override;

  void* UserData = nullptr;
  TNotifyEvent PropertiesEvents;
  TcxGetEditPropertiesEvent FOnGetEditProperties;
  TcxGetEditPropertiesEvent FOnGetEditingProperties;

  TcxEditingControl* EditingControl() const { return FEditingControl; }
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Value) { FItemIndex = Value; }
  TcxCustomEditContainerItemOptions* Options() const { return FOptions.get(); }
  TcxEditContainerStyles* Styles() const { return FStyles.get(); }
  void SetStyles(TcxEditContainerStyles* Value) { FStyles->Assign(Value); }
  TcxCustomItemDataBinding* DataBinding() const { return FDataBinding.get(); }
  void SetDataBinding(TcxCustomItemDataBinding* Value) { FDataBinding->Assign(Value); }
  TcxCustomEditProperties* Properties() const { return FProperties.get(); }
  void SetProperties(TcxCustomEditProperties* Value);
  TClass PropertiesClass() const { return FPropertiesClass; }
  void SetPropertiesClass(TClass Value);
  String PropertiesClassName() const;
  void SetPropertiesClassName(const String& Value);
  TcxEditRepositoryItem* RepositoryItem() const { return FRepositoryItem; }
  void SetRepositoryItem(TcxEditRepositoryItem* Value);
  // The settings in effect for cells no event overrides (the default values provider attached).
  TcxCustomEditProperties* GetPropertiesValue();
  TcxCustomEditProperties* PropertiesValue() const { return FPropertiesValue; }
  TcxCustomEditViewData* DefaultViewData() const { return FDefaultViewData.get(); }
  TcxCustomEditData*& EditData() { return FEditData; }
  int EditValueSource() const { return FEditValueSource; }
  void SetEditValueSource(int Value) { FEditValueSource = Value; }

  bool IsFocused();
  void SetFocused(bool Value);
  bool IsIncSearching();
  void CancelIncSearch();
  TcxEditCellViewInfo* FocusedCellViewInfo();
  bool IsFocusedCellVisible();

  // The central rebuild of the settings in effect.
  void UpdatePropertiesValue();

  virtual void CalculateEditViewInfo(const Variant& AValue, TcxEditCellViewInfo* ACell, const TPoint& AMousePos);
  virtual bool CanEdit();
  virtual bool CanFocus();
  virtual bool CanInitEditing();
  virtual bool CanIncSearch();
  virtual bool CanTabStop();
  virtual void Changed();
  virtual std::unique_ptr<TcxCustomEditViewData> CreateEditViewData(TcxCustomEditProperties* AProperties,
                                                                    int ARecordIndex);
  virtual void DataChanged();
  virtual void DoGetDisplayText(int ARecordIndex, String& AText) {}
  virtual TcxCustomEditProperties* GetEditProperties(int ARecordIndex);
  virtual void GetEditingProperties(int ARecordIndex, TcxCustomEditProperties*& AProperties);
  virtual TcxCustomEditProperties* DoGetProperties(int ARecordIndex, TcxCustomEditProperties* AProperties,
                                                   const TcxGetEditPropertiesEvent& AHandler);
  virtual void PropertiesChanged(TObject* Sender);
  virtual void GetDisplayTextFromViewData(TcxCustomEditViewData* Sender, String& AText);
  virtual TcxCanvas* GetControlCanvas();
  virtual TcxCustomControlController* GetController();
  virtual void GetFocusedValue(Variant& AValue);
  virtual TClass GetDataBindingClass();
  virtual TcxCustomEditProperties* GetDefaultEditProperties();
  virtual void GetDisplayValue(TcxCustomEditProperties* AProperties, int ARecordIndex, Variant& AValue);
  virtual TcxValueTypeClass GetValueTypeClass();
  virtual int CalculateDefaultEditHeight(TFont* AFont = nullptr);
  virtual int CalculateEditHeight(TcxEditCellViewInfo* ACell);
  virtual bool IsEditing();
  virtual TcxCustomEditStyle* GetEditStyle(int ARecordIndex);
  virtual void GetEditValue(Variant& AValue);
  virtual int CalculateEditWidth(TcxEditCellViewInfo* ACell);
  virtual TClass GetOptionsClass();
  virtual TClass GetStylesClass();
  virtual void GetValue(int ARecordIndex, Variant& AValue);
  virtual int GetValueCount();
  virtual bool HasDisplayTextHandler() { return false; }
  virtual void PrepareEditCell(TcxEditCellViewInfo* ACell);
  virtual void InitProperties(TcxCustomEditProperties* AProperties);
  virtual void PropertiesValueChanged() { Changed(); }
  virtual void SetFocusedValue(const Variant& AValue);
  virtual void SetEditing(bool Value);
  virtual void SetEditingControl(TcxEditingControl* Value);
  virtual void SetEditValue(const Variant& AValue);
  virtual void SetValue(int ARecordIndex, const Variant& AValue);

  // Data binding, PropertiesClassName, Properties, RepositoryItem, Styles and the
  // get-edit-properties handler (not the options or the editing-properties handler).
  void Assign(TPersistent* Source) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // IcxEditRepositoryItemListener
  void ItemRemoved(TcxEditRepositoryItem* Sender) override;
  void ItemPropertiesChanged(TcxEditRepositoryItem* Sender) override;
  // The control is being destroyed: the item keeps nothing of it.
  void ControlDestroyed();

protected:
  TcxCustomControlController* Controller();
  TcxCustomDataController* DataController();
  // Makes the options and styles again from the class operations: a descendant whose classes
  // differ calls it at the end of its constructor (the class operations answer for it only then).
  void RecreateOptionsAndStyles();
  // The same for the data binding (GetDataBindingClass).
  void RecreateDataBinding();

private:
  // Frees the own settings: first the open editor that uses them closes without accepting and
  // drops its cached editor, and the cells forget them.
  void DestroyProperties();
  // Cells of this item forget the settings they remembered (new ones may take their address).
  void ForgetCellProperties();

  TcxCustomEditData* FEditData = nullptr;
  TcxEditingControl* FEditingControl = nullptr;
  std::unique_ptr<TcxCustomEditViewData> FDefaultViewData;
  int FEditValueSource = 0;
  int FItemIndex = -1;
  std::unique_ptr<TcxCustomEditContainerItemOptions> FOptions;
  std::unique_ptr<TcxCustomEditProperties> FProperties;
  TClass FPropertiesClass = nullptr;
  TcxCustomEditProperties* FPropertiesValue = nullptr;
  TcxEditRepositoryItem* FRepositoryItem = nullptr;
  std::unique_ptr<TcxEditContainerStyles> FStyles;
  std::unique_ptr<TcxCustomItemDataBinding> FDataBinding;
  bool FDestroyingItem = false;
};

// ---- Option objects of the control ---------------------------------------------------------------------

enum TcxEditingControlEditShowButtons { ecsbAlways, ecsbFocused, ecsbNever };
BX_ENUM_NAMES(TcxEditingControlEditShowButtons, "ecsbAlways", "ecsbFocused", "ecsbNever")

class TcxControlOptionsView : public TcxOwnedPersistent {
  BX_CLASS(TcxControlOptionsView, TcxOwnedPersistent)
public:
  using TOwnerType = TPersistent;
  using TcxOwnedPersistent::TcxOwnedPersistent;
  TcxEditingControl* EditingControl() const;
  bool CellAutoHeight() const { return FCellAutoHeight; }
  void SetCellAutoHeight(bool Value);
  bool CellEndEllipsis() const { return FCellEndEllipsis; }
  void SetCellEndEllipsis(bool Value);
  int CellTextMaxLineCount() const { return FCellTextMaxLineCount; }
  void SetCellTextMaxLineCount(int Value);
  TScrollStyle ScrollBars() const;
  void SetScrollBars(TScrollStyle Value);
  TcxEditingControlEditShowButtons ShowEditButtons() const { return FShowEditButtons; }
  void SetShowEditButtons(TcxEditingControlEditShowButtons Value);
  virtual void Changed();
  void Assign(TPersistent* Source) override;

private:
  bool FCellAutoHeight = false, FCellEndEllipsis = false;
  int FCellTextMaxLineCount = 0;
  TcxEditingControlEditShowButtons FShowEditButtons = ecsbNever;
};

class TcxControlOptionsData : public TcxOwnedPersistent {
  BX_CLASS(TcxControlOptionsData, TcxOwnedPersistent)
public:
  using TOwnerType = TPersistent;
  using TcxOwnedPersistent::TcxOwnedPersistent;
  TcxEditingControl* EditingControl() const;
  bool CancelOnExit() const { return FCancelOnExit; }
  void SetCancelOnExit(bool Value) { FCancelOnExit = Value; }
  bool Editing() const { return FEditing; }
  void SetEditing(bool Value);
  virtual void Changed() {}
  void Assign(TPersistent* Source) override;

private:
  bool FCancelOnExit = true, FEditing = true;
};

class TcxControlOptionsBehavior : public TcxOwnedPersistent {
  BX_CLASS(TcxControlOptionsBehavior, TcxOwnedPersistent)
public:
  using TOwnerType = TPersistent;
  using TcxOwnedPersistent::TcxOwnedPersistent;
  TcxEditingControl* EditingControl() const;
  bool AlwaysShowEditor() const { return FAlwaysShowEditor; }
  void SetAlwaysShowEditor(bool Value);
  bool CellHints() const { return FCellHints; }
  void SetCellHints(bool Value);
  bool DragDropText() const { return FDragDropText; }
  void SetDragDropText(bool Value) { FDragDropText = Value; }
  bool FocusCellOnCycle() const { return FFocusCellOnCycle; }
  void SetFocusCellOnCycle(bool Value);
  bool FocusFirstCellOnNewRecord() const { return FFocusFirstCellOnNewRecord; }
  void SetFocusFirstCellOnNewRecord(bool Value);
  bool GoToNextCellOnEnter() const { return FGoToNextCellOnEnter; }
  void SetGoToNextCellOnEnter(bool Value);
  bool GoToNextCellOnTab() const { return FGoToNextCellOnTab; }
  void SetGoToNextCellOnTab(bool Value);
  bool ImmediateEditor() const { return FImmediateEditor; }
  void SetImmediateEditor(bool Value);
  bool IncSearch() const { return FIncSearch; }
  void SetIncSearch(bool Value);
  TcxCustomInplaceEditContainer* IncSearchItem() const { return FIncSearchItem; }
  void SetIncSearchItem(TcxCustomInplaceEditContainer* Value);
  virtual void Changed();
  void Assign(TPersistent* Source) override;

private:
  friend class TcxEditingControl;
  bool FAlwaysShowEditor = false, FCellHints = false, FDragDropText = false, FFocusCellOnCycle = false;
  bool FFocusFirstCellOnNewRecord = false, FGoToNextCellOnEnter = false, FGoToNextCellOnTab = false;
  bool FImmediateEditor = true, FIncSearch = false;
  TcxCustomInplaceEditContainer* FIncSearchItem = nullptr;
};

// The frame's access to the option objects of an extended editing control.
class IcxEditingControlOptions {
public:
  virtual TcxControlOptionsBehavior* GetOptionsBehavior() = 0;
  virtual TcxControlOptionsData* GetOptionsData() = 0;
  virtual TcxControlOptionsView* GetOptionsView() = 0;

protected:
  ~IcxEditingControlOptions() = default;
};

// ---- The editing control ----------------------------------------------------------------------------------

using TcxecInitEditEvent = Event<void(TObject* Sender, TObject* AItem, TcxCustomEdit* AEdit)>;
using TcxecEditingEvent = Event<void(TObject* Sender, TcxCustomInplaceEditContainer* AItem, bool& Allow)>;
using TcxecItemEvent = Event<void(TObject* Sender, TcxCustomInplaceEditContainer* AItem)>;
// (sender control, canvas, cell, var done)
using TcxecCellCustomDrawEvent =
    Event<void(TObject* Sender, TcxCanvas* ACanvas, TcxCustomViewInfoItem* AItem, bool& ADone)>;

// View info state bits.
constexpr int cvis_IsDirty = 1;
constexpr int cvis_StyleInvalid = 2;

class TcxEditingControl : public TcxControl, public IcxMouseTrackingCaller {
  BX_CLASS(TcxEditingControl, TcxControl)
public:
  static void PublishProperties(TPublisher<TcxEditingControl>& P);
  explicit TcxEditingControl(TComponent* AOwner);
  ~TcxEditingControl() override;

  // Handlers subclasses assign from their own events.
  TcxecCellCustomDrawEvent FOnCustomDrawCell;
  TcxecItemEvent FOnEditChanged, FOnEdited, FOnEditValueChanged;
  TcxecEditingEvent FOnEditing;
  TcxecInitEditEvent OnInitEdit;

  TcxBrushCache& BrushCache() { return *FBrushCache; }
  int ChangesCount() const { return FChangesCount; }
  int ItemCount() const { return int(FItems.size()); }
  TcxCustomInplaceEditContainer* Items(int AIndex) const { return FItems[size_t(AIndex)]; }
  TcxDragImageHelper* DragImageObject() const { return FDragImageObject.get(); }
  TPoint DragPos() const { return FDragPos; }
  void SetDragPos(const TPoint& P) { FDragPos = P; }
  TcxEditStyle* EditStyle() const { return FEditStyle.get(); }
  bool IsLayoutChanged() const { return FLayoutChanged; }
  void SetLayoutChangedFlag(bool Value) { FLayoutChanged = Value; }
  TcxCustomControlStyles* Styles() const { return FStyles.get(); }
  void SetStyles(TcxCustomControlStyles* Value);
  TcxCustomControlViewInfo* ViewInfo() const { return FViewInfo.get(); }
  TcxCustomControlController* Controller() const { return FController.get(); }
  TcxCustomDataController* DataController() const { return FDataController.get(); }
  int LockCount() const { return FLockCount; }
  // The update lock alone, without the data controller's bracket.
  void ChangeLockCount(int ADelta) { FLockCount += ADelta; }
  bool BufferedPaint() const;
  void SetBufferedPaint(bool Value);
  TcxControlOptionsBehavior* OptionsBehavior();
  TcxControlOptionsData* OptionsData();
  TcxControlOptionsView* OptionsView();
  TcxCustomControlPainter* Painter() const;

  void BeginUpdate() { DoBeginUpdate(); }
  void EndUpdate() { DoEndUpdate(); }
  // Makes the collaborators (anew) from the class operations. The final class calls it at the
  // end of its constructor: the class operations answer for it only then, and the frame's own
  // controller, navigator and view geometry are abstract.
  void RecreateSubClasses();
  // Items still attached forget the control (it is being destroyed).
  void DetachItems();
  void EndUpdateNoLayout();
  void LayoutChanged();
  void ViewChanged();
  void RenumberItems();
  // The two entries of the item list change places and take their new numbers; the data
  // controller's fields follow at its next UpdateItemIndexes.
  void ExchangeItems(int AIndex1, int AIndex2);
  // The control's own view of whether it, or its in-place editor, has the focus.
  bool HasFocus() override;

  virtual void AfterLayoutChanged() {}
  virtual void AfterUpdateUnlocked() {}
  virtual void AfterHandleCreated() {}
  virtual void CreateSubClasses();
  virtual void UpdateControl(TcxUpdateControlInfo* AInfo);
  virtual void DataChanged();
  virtual void DataLayoutChanged();
  virtual void DestroySubClasses();
  virtual void DoBeginUpdate();
  virtual void DoEndUpdate();
  virtual void DoEditChanged(TcxCustomInplaceEditContainer* AItem);
  virtual void DoEdited(TcxCustomInplaceEditContainer* AItem);
  virtual bool DoEditing(TcxCustomInplaceEditContainer* AItem);
  virtual void DoEditValueChanged(TcxCustomInplaceEditContainer* AItem);
  virtual void DoInitEdit(TcxCustomInplaceEditContainer* AItem, TcxCustomEdit* AEdit);
  virtual void AddItem(TcxCustomInplaceEditContainer* AItem);
  virtual void RemoveItem(TcxCustomInplaceEditContainer* AItem);
  virtual void CalculateViewInfo();
  virtual TClass GetControllerClass();
  virtual TClass GetControlStylesClass();
  virtual TClass GetDataControllerClass();
  virtual TClass GetDragImageHelperClass();
  virtual TClass GetEditStyleClass();
  virtual TClass GetEditingControllerClass();
  virtual TClass GetHitTestControllerClass();
  virtual TClass GetHotTrackControllerClass();
  virtual TClass GetViewInfoClass();
  // Null in the plain frame; the extended control answers its option objects.
  virtual IcxEditingControlOptions* GetOptions() { return nullptr; }
  virtual TClass GetPainterClass();
  virtual bool IsLocked();
  virtual void RecreateViewInfo();
  virtual void SelectionChanged(TcxSelectionChangedInfo* AInfo) {}
  virtual void PostEditValue();
  virtual TRect GetDragImageBounds() { return TRect{0, 0, 0, 0}; }
  // The picture the drag image helper moves over the screen (the form with a rectangle, from the
  // control foundation, draws the picture of the drag image list).
  virtual void DrawDragImage(TBitmap* ABitmap, TcxCanvas* ACanvas) {}
  using TcxControl::DrawDragImage;
  virtual bool IsDragImageShown();
  // Frees the drag image object of a platform drag (and the drag mouse hook).
  void FreeDragImageObject();

  // IcxMouseTrackingCaller
  void MouseLeave() override;

  // Overrides of the control foundation.
  TCursor GetCursorAt(int X, int Y) override;
  TcxMouseWheelScrollingKind GetWheelScrollKind() override;
  bool AllowDesignHitTest(int X, int Y, TShiftState Shift) override;
  TClass GetDragAndDropObjectClass() override;
  bool MayStartDragAndDrop(int X, int Y) override;
  bool CanStartInternalDrag(const TPoint& P) override { return MayStartDragAndDrop(P.x, P.y); }
  bool CanFocusEx() override;
  bool IsScrollBarPart(TControl* AControl) const override { return TcxControl::IsScrollBarPart(AControl); }
  void HandleScroll(TScrollBarKind AKind, TScrollCode ACode, int& APosition) override;
  void HandleLookAndFeelChange(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) override;
  void CalcScrollBarsInfo() override;
  void DoFocusChanged() override;
  void DoMouseEnter(TControl* AControl) override;
  void DoMouseLeave(TControl* AControl) override;
  void BeginInternalDrag() override;
  void InternalDragMove(const TPoint& P, bool& Accepted) override;
  void EndInternalDrag(bool Accepted) override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void Loaded() override;
  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void DblClick() override;
  void DragDrop(TObject* Source, int X, int Y) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(uint32_t& Key) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  void DoExit() override;
  void Resize() override;
  void DoStartDrag(TDragObject*& DragObject) override;
  void DoEndDrag(TObject* Target, int X, int Y) override;
  void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;

private:
  std::unique_ptr<TcxBrushCache> FBrushCache;
  int FChangesCount = 0;
  std::vector<TcxCustomInplaceEditContainer*> FItems;
  std::unique_ptr<TcxDragImageHelper> FDragImageObject;
  TPoint FDragPos{};
  std::unique_ptr<TcxEditStyle> FEditStyle;
  bool FLayoutChanged = false;
  std::unique_ptr<TcxCustomControlStyles> FStyles;
  std::unique_ptr<TcxCustomControlViewInfo> FViewInfo;
  std::unique_ptr<TcxCustomControlController> FController;
  std::unique_ptr<TcxCustomDataController> FDataController;
  int FLockCount = 0;
};

class TcxExtEditingControl : public TcxEditingControl, public IcxEditingControlOptions {
  BX_CLASS(TcxExtEditingControl, TcxEditingControl)
public:
  explicit TcxExtEditingControl(TComponent* AOwner);
  ~TcxExtEditingControl() override;

  virtual TClass GetOptionsBehaviorClass();
  virtual TClass GetOptionsDataClass();
  virtual TClass GetOptionsViewClass();
  void CreateSubClasses() override;
  void DestroySubClasses() override;
  IcxEditingControlOptions* GetOptions() override { return this; }

  TcxControlOptionsBehavior* GetOptionsBehavior() override { return FOptionsBehavior.get(); }
  TcxControlOptionsData* GetOptionsData() override { return FOptionsData.get(); }
  TcxControlOptionsView* GetOptionsView() override { return FOptionsView.get(); }
  void SetOptionsBehavior(TcxControlOptionsBehavior* Value) { FOptionsBehavior->Assign(Value); }
  void SetOptionsData(TcxControlOptionsData* Value) { FOptionsData->Assign(Value); }
  void SetOptionsView(TcxControlOptionsView* Value) { FOptionsView->Assign(Value); }

private:
  std::unique_ptr<TcxControlOptionsBehavior> FOptionsBehavior;
  std::unique_ptr<TcxControlOptionsData> FOptionsData;
  std::unique_ptr<TcxControlOptionsView> FOptionsView;
};

// ---- View info, cells and painter -------------------------------------------------------------------------

class TcxCustomControlViewInfo : public TObject {
  BX_CLASS(TcxCustomControlViewInfo, TObject)
public:
  using TOwnerType = TcxEditingControl;
  explicit TcxCustomControlViewInfo(TcxEditingControl* AOwner);
  ~TcxCustomControlViewInfo() override;

  TcxEditingControl* Control() const { return FControl; }
  TRect ClientRect() const { return FClientRect; }
  int DefaultEditHeight() const { return FDefaultEditHeight; }
  std::vector<TcxEditCellViewInfo*>& CellsList() { return FCellsList; }
  TcxCustomControlPainter* Painter() const { return FPainter.get(); }
  int State() const { return FState; }
  TBrush* BackgroundBrush() const { return FBkBrush.get(); }
  TBrush* SelectionBrush() const { return FSelectionBrush.get(); }
  const TcxViewParams& ViewParams() const { return FViewParams; }
  const TcxViewParams& SelectionParams() const { return FSelectionParams; }

  virtual int CalculateDefaultEditHeight();
  virtual void UpdateDefaultEditHeight();
  virtual void CreatePainter();
  virtual void DoCalculate();
  virtual void UpdateSelectionParams();
  virtual void Invalidate(bool ARecalculate);

  void Calculate();
  // A new cell of the class (its owner being the item it shows); the list holds it but does not
  // own it: RemoveCell frees it.
  TcxEditCellViewInfo* AddCell(TClass ACellClass, TObject* AOwner);
  void RemoveCell(TcxEditCellViewInfo* ACell);
  bool GetState(int AMask) const { return (FState & AMask) == AMask; }
  void SetState(int AMask, bool AValue) { FState = AValue ? (FState | AMask) : (FState & ~AMask); }
  TcxLookAndFeelPainterClass GetLookAndFeelPainter() const;

protected:
  TcxViewParams FViewParams, FSelectionParams;

private:
  TcxEditingControl* FControl;
  TRect FClientRect{};
  int FDefaultEditHeight = 0;
  std::vector<TcxEditCellViewInfo*> FCellsList;
  std::unique_ptr<TcxCustomControlPainter> FPainter;
  int FState = 0;
  std::unique_ptr<TBrush> FBkBrush, FSelectionBrush;
};

class TcxCustomViewInfoItem : public TObject {
  BX_CLASS(TcxCustomViewInfoItem, TObject)
public:
  using TOwnerType = TObject;
  explicit TcxCustomViewInfoItem(TObject* AOwner) : FOwner(AOwner) {}

  TObject* Owner() const { return FOwner; }
  TcxViewParams ViewParams;
  bool Visible = false;
  TRect ClipRect{};
  TRect DisplayRect{};

  virtual void SetBounds(const TRect& ADisplayRect, const TRect& AVisibleArea);
  virtual void SetBoundsInClient(const TRect& ADisplayRect);
  virtual void Calculate() = 0;
  virtual void ScrollHorz(int ADistance) = 0;
  virtual void ScrollVert(int ADistance) = 0;
  virtual TcxEditingControl* GetControl() = 0;
  virtual bool HasBitmap();
  virtual void Assign(TcxCustomViewInfoItem* ASource);

  void Invalidate(bool ARecalculate);
  void UpdateVisibility() { SetBoundsInClient(DisplayRect); }
  TcxCustomControlViewInfo* GetViewInfo();
  TcxLookAndFeelPainterClass GetLookAndFeelPainter();

private:
  TObject* FOwner;
};

// Implemented by cells that react to the mouse.
class IcxHotTrackCell {
public:
  virtual TPoint GetHintPoint() = 0;
  virtual bool IsNeedHint(TcxCanvas* ACanvas, const TPoint& P, bool& AHidesCursor, TRect& AHintRect, String& AText) = 0;
  virtual void UpdateHotTrackState(const TPoint& P) = 0;

protected:
  ~IcxHotTrackCell() = default;
};

class TcxEditCellViewInfo : public TcxCustomViewInfoItem, public IcxHotTrackCell {
  BX_CLASS(TcxEditCellViewInfo, TcxCustomViewInfoItem)
public:
  using TOwnerType = TObject;
  explicit TcxEditCellViewInfo(TObject* AOwner);
  ~TcxEditCellViewInfo() override;

  TRect EditRect{};
  int Height = 0;
  Variant Value;
  TRect ContentRect{};
  TcxBorders Borders;
  bool ViewDataCreated = false;
  TcxCustomEditProperties* Properties = nullptr;
  std::unique_ptr<TcxCustomEditViewInfo> EditViewInfo;
  TcxCustomEditViewData* ViewData = nullptr;  // owned when ViewDataCreated
  // The properties the last preparation used (compared by address).
  TcxCustomEditProperties* PreparedProperties = nullptr;

  TcxCustomInplaceEditContainer* EditContainer() { return GetEditContainer(); }
  void SetBounds(const TRect& ADisplayRect, const TRect& AVisibleArea) override;
  void Calculate() override;
  void ScrollHorz(int ADistance) override;
  void ScrollVert(int ADistance) override;
  // Moves the edit, content and display rectangles; the edit view info's origin follows the
  // content rectangle and the visibility is recomputed in the client area.
  void OffsetEditCellBy(int DX, int DY);
  TcxEditingControl* GetControl() override;
  void Assign(TcxCustomViewInfoItem* ASource) override;

  // IcxHotTrackCell
  TPoint GetHintPoint() override;
  bool IsNeedHint(TcxCanvas* ACanvas, const TPoint& P, bool& AHidesCursor, TRect& AHintRect, String& AText) override;
  void UpdateHotTrackState(const TPoint& P) override;

  virtual bool ChangeHeight(int APrevHeight, int AHeight);
  virtual TRect GetEditIndents() { return TRect{1, 1, 1, 1}; }
  virtual TcxEditButtonTransparency GetButtonTransparency();
  virtual void GetDisplayValue(Variant& AValue);
  virtual TcxCustomInplaceEditContainer* GetEditContainer();
  virtual void GetViewParams(TcxViewParams& AParams);
  virtual bool IsFocused();
  virtual int GetMaxLineCount();
  virtual int GetRecordIndex() { return 0; }
  virtual TColor GetSelectedTextColor();
  virtual TColor GetSelectedBkColor();
  virtual int GetDataRecordIndex() { return GetRecordIndex(); }
  virtual bool IsAutoHeight();
  virtual bool IsEndEllipsis();
  virtual bool CanHotTrack();
  // Returns whether the height changed.
  virtual bool Refresh(bool ARecalculate);

  // Frees the own view data and the edit view info (the next preparation makes new ones).
  void ReleaseViewData();
  // Applies the cell's view parameters to its view data's style (font, colours, buttons).
  void ApplyEditStyle();
};

class TcxCustomControlPainter : public TObject {
  BX_CLASS(TcxCustomControlPainter, TObject)
public:
  using TOwnerType = TcxEditingControl;
  explicit TcxCustomControlPainter(TcxEditingControl* AOwner);
  ~TcxCustomControlPainter() override;

  TcxEditingControl* Control() const { return FControl; }
  TcxCanvas* Canvas() const { return FCanvas; }
  void SetCanvas(TcxCanvas* Value) { FCanvas = Value; }
  bool Buffered() const { return FBuffered; }
  void SetBuffered(bool Value);

  virtual void RestoreViewParams(TcxCustomViewInfoItem* AItem);
  virtual void SaveViewParams(TcxCustomViewInfoItem* ACell);
  virtual void DrawCell(TcxEditCellViewInfo* ACell, bool AExcludeFromClip);
  virtual void DoPaint();

  void Paint();
  bool DoCustomDraw(TcxCustomViewInfoItem* AItem, const TcxecCellCustomDrawEvent& AHandler);
  TcxLookAndFeelPainterClass GetLookAndFeelPainter();
  TcxCustomControlViewInfo* GetViewInfo();

private:
  TcxViewParams FSavedViewParams;
  std::unique_ptr<TBitmap> FBitmap;
  std::unique_ptr<TcxCanvas> FBitmapCanvas;
  bool FBuffered = false;
  TcxEditingControl* FControl;
  TcxCanvas* FCanvas;
};

using TcxOnGetContentStyleEvent = Event<void(TObject* Sender, void* AData, TcxStyle*& AStyle)>;

class TcxCustomControlStyles : public TcxStyles {
  BX_CLASS(TcxCustomControlStyles, TcxStyles)
public:
  using TOwnerType = TPersistent;
  static void PublishProperties(TPublisher<TcxCustomControlStyles>& P);
  explicit TcxCustomControlStyles(TPersistent* AOwner);
  ~TcxCustomControlStyles() override;

  TcxOnGetContentStyleEvent OnGetContentStyle;
  TcxStyle* DefaultStyle() const { return FDefaultStyle.get(); }
  TcxStyle* Content() const { return GetIndexedStyle(0); }
  void SetContent(TcxStyle* Value) { SetIndexedStyle(0, Value); }
  TcxStyle* Background() const { return GetIndexedStyle(1); }
  void SetBackground(TcxStyle* Value) { SetIndexedStyle(1, Value); }
  TcxStyle* Inactive() const { return GetIndexedStyle(2); }
  void SetInactive(TcxStyle* Value) { SetIndexedStyle(2, Value); }
  TcxStyle* Selection() const { return GetIndexedStyle(3); }
  void SetSelection(TcxStyle* Value) { SetIndexedStyle(3, Value); }
  TcxEditingControl* EditingControl() const;

  TcxViewParams GetBackgroundParams();
  // Selection while the control (or its controller) has the focus, else Inactive.
  TcxViewParams GetSelectionParams();

  void Assign(TPersistent* Source) override;
  void StyleSlotChanged(int AIndex) override;
  void GetDefaultStyleValues(int AIndex, TObject* AData, TcxViewParams& AParams) override;

private:
  std::unique_ptr<TcxStyle> FDefaultStyle;
};

// Layers styles: each style of the list, in order, fills the values it assigns that are still
// empty (a style being destroyed is skipped); the rest come from the styles' defaults.
void GetViewParamsFromStyles(TcxStyles* AStyles, int AIndex, TObject* AData, TcxViewParams& AParams,
                             const std::vector<TcxStyle*>& AStyleList);

// ---- Controller, navigator and hit test ------------------------------------------------------------------

class TcxCustomControlController : public TObject {
  BX_CLASS(TcxCustomControlController, TObject)
public:
  using TOwnerType = TcxEditingControl;
  explicit TcxCustomControlController(TcxEditingControl* AOwner);
  ~TcxCustomControlController() override;

  bool AllowEditorShowing = true;
  bool BlockRecordKeyboardHandling = false;
  bool EditorShowingRequested = false;
  bool DisableCellsRefresh = false;
  bool DragCancel = false;
  TObject* DragItem = nullptr;
  bool EatKeyPress = false;
  bool EditingBeforeDrag = false;
  bool IsDblClick = false;
  bool HandleTabStop = false;
  bool Pressed = false;
  bool WasFocusedBeforeClick = false;

  TcxEditingControl* EditingControl() const { return FEditingControl; }
  TcxEditingController* EditingController() const { return FEditingController.get(); }
  TcxCustomHitTestController* HitTestController() const { return FHitTestController.get(); }
  TcxHotTrackController* HotTrackController() const { return FHotTrackController.get(); }
  TcxCustomCellNavigator* Navigator() const { return FNavigator.get(); }
  TcxCustomInplaceEditContainer* FocusedItem() const { return FFocusedItem; }
  bool Focused() const { return FFocused; }

  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void ResetMouseState() { FocusChanged(); }
  virtual void AfterPaint();
  virtual void BeforeEditKeyDown(uint16_t& Key, TShiftState& Shift) {}
  virtual void BeforeMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void BeforePaint();
  virtual void BeforeEditPosition() {}
  virtual void RefreshSelectionParams();
  virtual bool CanFocusRecord(int ARecordIndex) { return true; }
  virtual void EnsureEditorShown();
  virtual void ControlDblClick();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void FocusNextPage(bool AForward, TShiftState Shift) {}
  virtual TcxEditCellViewInfo* GetEditingCellViewInfo();
  virtual bool IsFocused() { return FFocused; }
  virtual TcxEditCellViewInfo* GetFocusedCellViewInfo(TcxCustomInplaceEditContainer* AItem) = 0;
  virtual int GetFocusedRecordIndex();
  virtual int GetResizeDirection() { return 0; }
  virtual void FocusedItemChanged(TcxCustomInplaceEditContainer* APrevFocusedItem);
  virtual void FocusedRecordChanged(int APrevFocusedRowIndex, int AFocusedRowIndex);
  virtual bool IsEditorFocused();
  virtual void HideHint();
  virtual uint16_t IncSearchKeyDown(uint16_t Key, TShiftState Shift);
  virtual bool IsPostOnHide() { return false; }
  virtual bool IsControllerKey(uint16_t Key, TShiftState Shift);
  virtual void RefreshItemCell(TcxCustomInplaceEditContainer* AItem);
  virtual void RefreshCells();
  virtual void SetFocusedState(bool Value) { FFocused = Value; }
  virtual void SetFocusedItem(TcxCustomInplaceEditContainer* Value);
  virtual void SetFocusedRecordIndex(int Value);
  virtual bool IsAlwaysShowEditor();
  virtual bool IsCancelOnExitNeeded();
  virtual bool IsFocusCellOnCycle();
  virtual bool IsGoToNextCellOnEnter();
  virtual bool IsGoToNextCellOnTab();
  virtual bool IsImmediateEditor();
  virtual void BeforeStartDrag() {}
  virtual bool CanBeginAutoDrag(int X, int Y) { return false; }
  virtual void DragDrop(TObject* Source, int X, int Y) {}
  virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
  virtual void EndDrag(TObject* Target, int X, int Y);
  virtual TClass GetDragAndDropObjectClass() { return nullptr; }
  virtual TClass GetNavigatorClass();
  virtual void StartDrag(TDragObject*& DragObject) {}
  virtual TcxMouseWheelScrollingKind GetMouseWheelScrollKind() { return mwskNone; }
  virtual bool IsScrollBarHideable(TScrollBarKind AKind) { return false; }
  virtual void ControlExit();
  virtual bool CanTakeFocus();
  virtual void FocusChanged();
  virtual void RestoreFocusAfterEdit();
  virtual void CancelIncSearch();
  virtual TcxCustomInplaceEditContainer* GetIncSearchingItem();
  virtual String GetIncSearchText();
  virtual bool IsIncSearching();
  virtual void DoIncSearch(TcxCustomInplaceEditContainer* AItem, const String& AText);
  virtual void DoIncSearchNext(TcxCustomInplaceEditContainer* AItem, bool AForward);
  virtual void UpdateRecord(int ARecordIndex) {}
  virtual void ClearHitInfo();
  virtual void FocusedStateChanged();
  virtual void DblClick() {}
  virtual TCursor GetCursor(int X, int Y) { return crDefault; }
  bool OpensEditorPopup(uint16_t Key, TShiftState Shift);
  virtual void KeyDown(uint16_t& Key, TShiftState Shift);
  virtual void KeyPress(uint32_t& Key);
  virtual void KeyUp(uint16_t& Key, TShiftState Shift) {}
  virtual void DoMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {}
  virtual void DoMouseMove(TShiftState Shift, int X, int Y) {}
  virtual void DoMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {}
  virtual void WndProc(TMessage& Message);
  virtual void BeforeInternalDrag();
  virtual void InternalDragMove(TPoint& P, bool& Accepted) {}
  virtual void AfterInternalDrag();
  virtual bool StartDragAndDrop(const TPoint& P) { return false; }
  virtual void InitScrollBarsParameters() {}
  virtual void Scroll(TScrollBarKind AKind, TScrollCode ACode, int& APosition) {}
  virtual void SetFocusedRecordItem(int ARecordIndex, TcxCustomInplaceEditContainer* AItem);
  virtual void MakeFocusedItemVisible() = 0;
  virtual void MakeFocusedRecordVisible() = 0;

  // Makes the navigator of GetNavigatorClass (run by the control once the controller exists,
  // so that a descendant's class counts).
  void CreateNavigator();
  void RequestEnsureEditor() { EditorShowingRequested = AllowEditorShowing; }
  void RunDeferredEnsureEditor();
  void DropEnsureEditor() { EditorShowingRequested = false; }
  void PrepareForLayout();
  TcxCustomInplaceEditContainer* GetIncSearchItem();
  void SetIncSearchText(const String& AText);
  void AfterMouseUp();
  // The focused item becomes none without the usual checks (an item that cannot be focused
  // any more, or one being removed).
  void ClearFocusedItem(TcxCustomInplaceEditContainer* AItem);

protected:
  bool FFocused = false;
  TcxCustomInplaceEditContainer* FFocusedItem = nullptr;

private:
  TcxEditingControl* FEditingControl;
  std::unique_ptr<TcxEditingController> FEditingController;
  std::unique_ptr<TcxCustomHitTestController> FHitTestController;
  std::unique_ptr<TcxHotTrackController> FHotTrackController;
  std::unique_ptr<TcxCustomCellNavigator> FNavigator;
  TcxEditCellViewInfo* FButtonPressCell = nullptr;
};

class TcxCustomCellNavigator : public TObject {
  BX_CLASS(TcxCustomCellNavigator, TObject)
public:
  using TOwnerType = TcxCustomControlController;
  explicit TcxCustomCellNavigator(TcxCustomControlController* AOwner) : FController(AOwner) {}

  TcxCustomControlController* Controller() const { return FController; }
  bool EatKeyPress = false;
  bool DownOnEnter = false;
  bool DownOnTab = false;
  int RowCount = 0;

  virtual TcxCustomInplaceEditContainer* FindNextItem(bool AForward, bool AVertical, int& ACol, int& ARow);
  virtual void CalcNextRow(bool AForward, int& ARow, int& ACol) = 0;
  virtual TcxCustomInplaceEditContainer* GetItem(int ARow, int ACol) = 0;
  virtual int GetCount(int ARow) = 0;
  virtual void Init(int& ARow, int& ACol, int& ARowCount) = 0;
  virtual bool CanFocusEmptyRow(int ARow) { return false; }
  virtual void SetFocusedCell(int ARow, int ACol, TShiftState Shift) = 0;
  virtual void KeyPress(uint32_t& Key);
  virtual void MoveFocus(bool AForward, bool AVertical, TShiftState Shift);
  virtual void KeyDown(uint16_t& Key, TShiftState Shift);
  virtual void HandleKeyPress(uint32_t& Key);
  virtual void Refresh() {}

private:
  TcxCustomControlController* FController;
};

class TcxCustomHitTestController : public TObject {
  BX_CLASS(TcxCustomHitTestController, TObject)
public:
  using TOwnerType = TcxCustomControlController;
  explicit TcxCustomHitTestController(TcxCustomControlController* AOwner) : FController(AOwner) {}

  TcxCustomControlController* Controller() const { return FController; }
  TcxEditingControl* EditingControl() const;
  TPoint HitPoint{-1, -1};
  TShiftState Shift;
  uint64_t HitState = 0;
  TObject* HitItem() const { return FHitItem; }

  virtual bool DesignHitTest(int X, int Y, TShiftState AShift);
  virtual void DoCalculate();
  virtual TCursor GetCurrentCursor() { return crDefault; }
  virtual void DoHitItemRemoved() {}
  virtual void HitItemChanged(TObject* APrevHitItem) {}

  void HitTest(const TPoint& P);
  void HitTestAt(int X, int Y, TShiftState AShift);
  void Recalculate() { HitTest(HitPoint); }
  void ClearHitState() { HitState &= 1; }
  void CellRemoved(TcxEditCellViewInfo* ACell);
  TcxEditCellViewInfo* GetHitCell();
  bool HasHitCell() { return GetHitCell() != nullptr; }
  bool IsMouseEvent() const { return (HitState & 1) != 0; }
  void SetHitItem(TObject* AItem);
  int GetHitPointCoordinate(int AIndex) const { return AIndex == 0 ? HitPoint.x : HitPoint.y; }
  // The hit state and the hit item cleared (the layout is changing).
  void Reset();

private:
  TcxCustomControlController* FController;
  TObject* FHitItem = nullptr;
};

// ---- In-place editing -------------------------------------------------------------------------------------

class TcxEditingController : public TObject {
  BX_CLASS(TcxEditingController, TObject)
public:
  using TOwnerType = TcxCustomControlController;
  explicit TcxEditingController(TcxCustomControlController* AOwner);
  ~TcxEditingController() override;

  TcxCustomControlController* Controller() const { return FController; }
  TcxEditingControl* EditingControl() const;
  TcxCustomEdit* Edit() const;
  TcxCustomInplaceEditContainer* EditingItem() const { return FEditingItem; }
  TcxInplaceEditList* EditList() const { return FEditList.get(); }
  TcxTimer* EditShowingTimer() const { return FEditShowingTimer.get(); }
  bool EditUpdateNeeded() const { return FEditUpdateNeeded; }
  bool IsEditPlaced() const { return FIsEditPlaced; }
  bool IsErrorOnEditExit() const { return FIsErrorOnEditExit; }
  bool EditHiding() const { return FEditHiding; }
  bool EditPreparing() const { return FEditPreparing; }

  virtual void HideEditOffscreen();
  virtual void ResetEditPlacement() { FIsEditPlaced = false; }
  virtual bool EditFocusReleased();
  virtual void AssignEditEvents();
  virtual void ClearEditEvents();
  virtual bool CanHideEditOnExit();
  virtual bool MustHideEditOnRecordChange();
  virtual void InitEdit();
  virtual bool PrepareEdit(TcxCustomInplaceEditContainer* AItem, bool AIsMouseEvent);
  virtual void EditAfterKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  virtual void EditChanged(TObject* Sender);
  virtual void EditDblClick(TObject* Sender);
  virtual void EditEditing(TObject* Sender, bool& CanEdit);
  virtual void EditEnter(TObject* Sender);
  virtual void EditExit(TObject* Sender);
  virtual void EditFocusChanged(TObject* Sender) {}
  virtual void EditKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  virtual void EditKeyPress(TObject* Sender, uint32_t& Key);
  virtual void EditKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
  virtual void EditPostEditValue(TObject* Sender) { UpdateValue(); }
  virtual void EditValueChanged(TObject* Sender);
  virtual void HideEdit(bool Accept);
  virtual void RemoveEdit(TcxCustomEditProperties* AProperties);

  void ShowEdit(TcxCustomInplaceEditContainer* AItem = nullptr);
  void ShowEditByKey(TcxCustomInplaceEditContainer* AItem, char32_t AKey);
  void ShowEditByMouse(TcxCustomInplaceEditContainer* AItem, TShiftState Shift, int X, int Y);
  void SetEditingItem(TcxCustomInplaceEditContainer* Value);
  bool IsEditing() const { return FEditingItem != nullptr; }
  TcxCustomEditProperties* GetCurrentEditProperties();
  bool IsDragging();
  void UpdateEditValue();
  void UpdateValue();
  void RequestEditUpdate() { FEditUpdateNeeded = true; }
  void UpdateEditIfNeeded();
  void PlaceEdit();
  void UpdateEditPosition();
  void ReleaseEdit();
  void StartEditShowingTimer(TcxCustomInplaceEditContainer* AItem);
  void StopEditShowingTimer();
  // The editing item becomes none without closing the editor's value (a removed item).
  void ItemRemoved(TcxCustomInplaceEditContainer* AItem);

private:
  void EditShowingTimerHandler(TObject* Sender);
  void DeferredTimerRelease();

  TcxCustomControlController* FController;
  TcxObjectLink* FEditLink = nullptr;
  bool FEditHiding = false;
  TcxCustomInplaceEditContainer* FEditingItem = nullptr;
  bool FEditingItemSetting = false;
  std::unique_ptr<TcxInplaceEditList> FEditList;
  bool FEditPreparing = false;
  std::unique_ptr<TcxTimer> FEditShowingTimer;
  // A timer that fired and waits to be freed after its tick returned.
  std::unique_ptr<TcxTimer> FFiredTimer;
  TcxCustomInplaceEditContainer* FEditShowingTimerItem = nullptr;
  bool FEditUpdateNeeded = false;
  bool FInitiatingEditing = false;
  bool FIsEditPlaced = false;
  bool FIsErrorOnEditExit = false;
  TNotifyEvent FPrevEditOnChange, FPrevEditOnEditValueChanged;
};

// ---- Hot tracking and hints --------------------------------------------------------------------------------

class TcxHotTrackController : public TObject {
  BX_CLASS(TcxHotTrackController, TObject)
public:
  using TOwnerType = TcxEditingControl;
  explicit TcxHotTrackController(TcxEditingControl* AOwner);
  ~TcxHotTrackController() override;

  TcxEditingControl* Control() const { return FControl; }
  bool ShowHint = false;
  String HintText;
  TRect HintTextArea{};
  TRect HintRect{};
  bool HintVisible() const { return FHintVisible; }
  TObject* HintElement() const { return FHintElement; }
  TObject* PrevElement() const { return FPrevElement; }
  TPoint PrevHitPoint() const { return FPrevHitPoint; }
  THintWindow* HintWindow() const { return FHintWindow; }
  TcxTimer* HintTimer() const { return FHintTimer.get(); }

  virtual void DoHideHint() {}
  virtual void DoShowHint() {}

  void HideHint();
  void ResetState();
  void SetHotElement(TObject* AElement, const TPoint& P);
  void ElementRemoved(TObject* ACell);
  bool CanShowHint();
  bool CalculateHint();
  void ShowHintNow();
  void UpdateHintWindowClass();

private:
  void HintTimerHide(TObject* Sender) { HideHint(); }
  void HintTimerShow(TObject* Sender) { ShowHintNow(); }
  TcxEditingControl* FControl;
  std::unique_ptr<TcxTimer> FHintTimer;
  bool FHintVisible = false;
  TObject* FHintElement = nullptr;
  THintWindow* FHintWindow = nullptr;
  TClass FHintWindowClass = nullptr;
  TPoint FPrevHitPoint{-1, -1};
  TObject* FPrevElement = nullptr;
};

// ---- Auto-scrolling ----------------------------------------------------------------------------------------

class TcxAutoScrollingObject : public TObject {
  BX_CLASS(TcxAutoScrollingObject, TObject)
public:
  using TOwnerType = TObject;
  explicit TcxAutoScrollingObject(TObject* AOwner);
  ~TcxAutoScrollingObject() override;

  TObject* Owner() const { return FOwner; }
  TRect Area() const { return FArea; }
  TScrollCode Code() const { return FCode; }
  int Increment() const { return FIncrement; }
  TScrollBarKind Kind() const { return FKind; }
  TcxTimer* Timer() const { return FTimer.get(); }

  virtual void DoScrolling();
  virtual TcxEditingControl* GetControl() { return nullptr; }
  virtual TcxControlScrollBar* GetScrollBar(TScrollBarKind AKind);
  virtual void TimerTick(TObject* Sender) { DoScrolling(); }

  void SetParams(const TRect& AArea, TScrollBarKind AKind, int AIncrement, TScrollCode ACode);
  virtual bool Check(const TPoint& P);
  void Stop();

protected:
  // One step of the bar, limited to Min .. Max - PageSize + 1; the controller scrolls when the
  // bar is visible and the position changes.
  void ScrollBy(TScrollBarKind AKind, TScrollCode ACode, int ADelta);
  TRect FArea{};
  TScrollCode FCode = scLineDown;
  int FIncrement = 0;
  TScrollBarKind FKind = sbVertical;

private:
  TObject* FOwner;
  std::unique_ptr<TcxTimer> FTimer;
};

class TcxDragDropObjectAutoScrollingObject : public TcxAutoScrollingObject {
  BX_CLASS(TcxDragDropObjectAutoScrollingObject, TcxAutoScrollingObject)
public:
  using TOwnerType = TObject;
  using TcxAutoScrollingObject::TcxAutoScrollingObject;
  TcxEditingControl* GetControl() override;
};

enum TcxAutoScrollDirection { asdLeft, asdTop, asdRight, asdBottom };
using TcxAutoScrollDirections = TSet<TcxAutoScrollDirection>;

class TcxControllerAutoScrollingObject : public TcxAutoScrollingObject {
  BX_CLASS(TcxControllerAutoScrollingObject, TcxAutoScrollingObject)
public:
  using TOwnerType = TObject;
  using TcxAutoScrollingObject::TcxAutoScrollingObject;
  bool BoundsMode = false, CheckHorz = false, CheckVert = false;
  TcxAutoScrollDirections Directions;
  TcxEditingControl* GetControl() override;
  void SetBoundsParams(const TRect& AClientArea, bool ACheckHorz, int AIncrement, bool ACheckVert);
  bool Check(const TPoint& P) override;
  void DoScrolling() override;
};

// ---- The drag image of platform drags ---------------------------------------------------------------------

class TcxDragImageHelper : public TObject {
  BX_CLASS(TcxDragImageHelper, TObject)
public:
  TcxDragImageHelper(TcxEditingControl* AControl, const TPoint& ADragPos);
  ~TcxDragImageHelper() override;

  TcxEditingControl* DragControl() const { return FDragControl; }
  bool DragImageVisible() const { return FDragImageVisible; }
  TBitmap* DragImage() const { return FDragImage.get(); }
  TPoint HotSpot() const { return FHotSpot; }
  TRect DragPictureBounds() const { return FDragPictureBounds; }
  TPoint MousePos() const { return FMousePos; }

  virtual void DragAndDrop(const TPoint& P);
  virtual TRect GetImageBounds();
  virtual void InitImage();
  virtual void DrawImage(const TPoint& P);
  virtual void Hide();
  virtual void Show();

private:
  void SaveScreen(const TPoint& P);
  TcxEditingControl* FDragControl;
  bool FDragImageVisible = false;
  TPoint FDragPos{};
  std::unique_ptr<TBitmap> FDragImage;
  TPoint FHotSpot{};
  TRect FDragPictureBounds{};
  TPoint FMousePos{};
  std::unique_ptr<TBitmap> FScreenImage, FTempBitmap;
};

// The thread's drag mouse hook: moves the drag image of the control; a released button frees it.
void InstallDragMouseHook(TcxEditingControl* AControl);
void RemoveDragMouseHook();
bool HideDragImageForPaint(HWND AWnd);
void ShowDragImageAfterPaint();

// ---- Sizing and drag-and-drop objects ------------------------------------------------------------------

// Implemented by what a sizing drag resizes. Direction 0 sizes widths, 1 heights.
class IcxDragSizing {
public:
  virtual bool CanResize(int ADirection) = 0;
  virtual TRect GetResizeBounds(int ADirection) = 0;
  virtual int GetResizeStep(int ADirection) = 0;
  virtual bool IsLiveResize() = 0;
  virtual void ApplyResizeDelta(int ADirection, int ADelta) = 0;

protected:
  ~IcxDragSizing() = default;
};

class TcxSizingDragAndDropObject : public TcxDragAndDropObject {
  BX_CLASS(TcxSizingDragAndDropObject, TcxDragAndDropObject)
public:
  using TOwnerType = TcxControl;
  explicit TcxSizingDragAndDropObject(TcxControl* AControl) : TcxDragAndDropObject(AControl) {}

  int Delta() const { return FDelta; }
  int Direction() const { return FDirection; }
  TRect DragBounds() const { return FDragBounds; }
  TPoint DragPos() const { return FDragPos; }
  bool Live() const { return FLive; }
  TPoint StartPos() const { return FStartPos; }
  int Step() const { return FStep; }

  void DrawDragFeedback() override;
  TCursor CursorForAcceptance(bool Accepted) override { return FDirection == 0 ? crHSplit : crVSplit; }
  bool StartsImmediately() override { return true; }
  void StartDragging() override;
  void DragTo(const TPoint& P, bool& Accepted) override;
  void FinishDragging(bool Accepted) override;
  virtual TPoint GetSnappedPoint(const TPoint& P);
  virtual TRect GetSizingMarkBounds();

protected:
  TcxEditingControl* EditingControl() const;
  IcxDragSizing* DragItem() const;

private:
  int FDelta = 0;
  int FDirection = 0;
  TRect FDragBounds{};
  TPoint FDragPos{};
  bool FLive = false;
  TPoint FStartPos{};
  int FStep = 1;
};

class TcxBaseDragAndDropObject : public TcxDragAndDropObject {
  BX_CLASS(TcxBaseDragAndDropObject, TcxDragAndDropObject)
public:
  using TOwnerType = TcxControl;
  explicit TcxBaseDragAndDropObject(TcxControl* AControl) : TcxDragAndDropObject(AControl) {}
  TCursor CursorForAcceptance(bool Accepted) override;
};

// An internal drag that shows a semi-transparent picture of the dragged element following the
// mouse, and scrolls the control while the mouse rests in one of its auto-scroll areas.
// Positions given to the image operations are client points of the mouse; the picture keeps
// its offset from the mouse that it had when the drag started.
class TcxCustomControlDragAndDropObject : public TcxBaseDragAndDropObject {
  BX_CLASS(TcxCustomControlDragAndDropObject, TcxBaseDragAndDropObject)
public:
  using TOwnerType = TcxControl;
  explicit TcxCustomControlDragAndDropObject(TcxControl* AControl);
  ~TcxCustomControlDragAndDropObject() override;

  TcxEditingControl* EditingControl() const;
  int AutoScrollObjectCount() const { return int(FAutoScrollObjects.size()); }
  TcxAutoScrollingObject* AutoScrollObject(int AIndex) const { return FAutoScrollObjects[size_t(AIndex)].get(); }
  bool LastAccepted() const { return FLastAccepted; }
  TBitmap* DragImage() const { return FDragImage.get(); }
  TPoint ImageOffset() const { return FImageOffset; }
  TPoint ControlScreenOrigin() const { return FControlScreenOrigin; }
  TRect ImageBounds() const { return FImageBounds; }
  bool ImageShown() const { return FImageShown; }
  // The mouse position (client) at which the picture is drawn, or would be while hidden.
  TPoint ImageMousePos() const { return FImageMousePos; }
  // The screen rectangle of the picture for a mouse position.
  TRect ImageScreenRect(const TPoint& AMousePos) const;

  TCursor CursorForAcceptance(bool Accepted) override;
  void StartDragging() override;
  void DragTo(const TPoint& P, bool& Accepted) override;
  void FinishDragging(bool Accepted) override;
  virtual void InitDragImage();
  virtual TRect GetDragItemBounds() { return TRect{0, 0, 0, 0}; }
  virtual TClass GetAutoScrollingObjectClass();
  // The client rectangle of the dragged element (none here).
  virtual TRect GetDragImageBounds() { return TRect{0, 0, 0, 0}; }
  virtual int GetHorzScrollStep() { return 1; }
  virtual int GetVertScrollStep() { return 1; }
  // Around painting: the picture leaves the screen and comes back, so that it is never painted
  // into the control.
  virtual void ShowDragImage();
  virtual void HideDragImage();
  // Paints the dragged element on the painter's canvas (the drag image, its window origin at
  // the element's top-left corner).
  virtual void DrawDragImage() {}

  void AddAutoScrollArea(const TRect& AArea, bool AVertical, TScrollCode ACode);
  void StopAutoScrolling();
  void CheckAutoScrolling(const TPoint& P);
  void SaveBackground(const TPoint& AMousePos);
  void RestoreBackground(const TPoint& AMousePos);
  void DrawImageAt(const TPoint& AScreenPos);
  // A jump: the old place gets its background back, the new one is saved and drawn on.
  void UpdateImage(const TPoint& AOldMousePos, const TPoint& ANewMousePos);
  // An overlapping move: only the strips the picture uncovers or newly covers touch the screen.
  void MoveImage(const TPoint& AOldMousePos, const TPoint& ANewMousePos);

private:
  bool HasImage() const;
  std::vector<std::unique_ptr<TcxAutoScrollingObject>> FAutoScrollObjects;
  bool FLastAccepted = false;
  std::unique_ptr<TBitmap> FDragImage;
  TPoint FImageOffset{};
  TPoint FControlScreenOrigin{};
  TRect FImageBounds{};
  std::unique_ptr<TBitmap> FBackground, FTempBitmap;
  bool FImageShown = false;
  TPoint FImageMousePos{};
};

// ---- Container routines ----------------------------------------------------------------------------------

bool InRange(int AValue, int AMin, int AMax);
// Clamps the value; true when it was inside.
bool ClampRange(int& AValue, int AMin, int AMax);
template <class T>
T Choose(bool ACondition, const T& ATrue, const T& AFalse) {
  return ACondition ? ATrue : AFalse;
}
// A message box with OK and Cancel and the question icon; true for OK.
bool ConfirmMessage(const String& AText, const String& ACaption);
bool IsPointInCell(TcxEditCellViewInfo* ACell, const TPoint& P);
// Frees what the unit made (the value-type repository, the drag mouse hook).
void cxFinalizeInplaceContainer();
