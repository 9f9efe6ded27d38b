#pragma once
// The vertical property grid: one record shown as a column of rows, each row a header (caption,
// image, expand button and tree indent) on the left and one or more in-place editor values on
// the right. Rows form a tree under a hidden root category row: category rows (a group
// caption), editor rows (one editor) and multi-editor rows (several editors side by side).
// Every editor is one item of the grid's data controller, which holds exactly one record.
//
// This header holds the rows, their properties and options, the grid with its option objects
// and styles. The layout (view info, painter, scroller) is in cxVGridViewInfo.h and the input
// handling (controller, hit test, navigator) in cxVGridController.h.

#include <memory>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/ExtCtrls.h"
#include "ui/foundation/cxClasses.h"
#include "ui/grids/cxInplaceContainer.h"

class TChangeLink;
class TImageList;
class TcxCustomRow;
class TcxCategoryRow;
class TcxEditorRow;
class TcxMultiEditorRow;
class TcxCustomVerticalGrid;
class TcxVerticalGridRows;
class TcxCustomRowViewInfo;
class TcxCustomRowHeaderInfo;
class TcxRowValueInfo;
class TcxvgCustomViewInfo;
class TcxvgController;
class TcxvgPainter;
class TcxvgScroller;
class TcxEditorPropertiesCollection;

BX_DECLARE_EXCEPTION(EcxVerticalGridError, Exception)

// ---- Texts ---------------------------------------------------------------------------------------------------

inline constexpr const char* scxVGridIndexError = "Index error";
inline constexpr const char* scxVGridAssignRowsError = "Can't assign rows";
inline constexpr const char* scxVGridCreateRowError = "Can't create row";
// The geometry lists' range error: class name and index.
inline constexpr const char* scxVGridInvalidIndex = "Error %s: Invalid index %d";
// The base of the names given to category rows a layout restore creates.
inline constexpr const char* scxVGridRuntimeCreatedRow = "RuntimeCreatedRow";

// ---- Enumerations --------------------------------------------------------------------------------------------

enum TcxvgPaintStyle { psdotNet, psKarvel };
BX_ENUM_NAMES(TcxvgPaintStyle, "psdotNet", "psKarvel")
enum TcxvgGridLines { vglNone, vglHorizontal, vglVertical, vglBoth };
BX_ENUM_NAMES(TcxvgGridLines, "vglNone", "vglHorizontal", "vglVertical", "vglBoth")
enum TcxvgUnboundLayoutStyle { ulsBandsView, ulsSingleRecordView };
BX_ENUM_NAMES(TcxvgUnboundLayoutStyle, "ulsBandsView", "ulsSingleRecordView")
enum TSeparatorKind { skVertLine, skString };
BX_ENUM_NAMES(TSeparatorKind, "skVertLine", "skString")

// ---- Row options ---------------------------------------------------------------------------------------------

class TcxRowOptions : public TPersistent {
  BX_CLASS(TcxRowOptions, TPersistent)
public:
  using TOwnerType = TComponent;
  static void PublishProperties(TPublisher<TcxRowOptions>& P);
  // The owner is the row.
  explicit TcxRowOptions(TComponent* ARow);
  TcxCustomRow* Row() const { return FRow; }

  bool CanAutoHeight() const { return FCanAutoHeight; }
  void SetCanAutoHeight(bool Value) { SetFlag(FCanAutoHeight, Value); }
  bool CanMovedToCustomizationForm() const { return FCanMovedToCustomizationForm; }
  void SetCanMovedToCustomizationForm(bool Value) { SetFlag(FCanMovedToCustomizationForm, Value); }
  bool CanResized() const { return FCanResized; }
  void SetCanResized(bool Value) { SetFlag(FCanResized, Value); }
  bool Focusing() const { return FFocusing; }
  void SetFocusing(bool Value) { SetFlag(FFocusing, Value); }
  bool Moving() const { return FMoving; }
  void SetMoving(bool Value) { SetFlag(FMoving, Value); }
  bool ShowExpandButton() const { return FShowExpandButton; }
  void SetShowExpandButton(bool Value) { SetFlag(FShowExpandButton, Value); }
  bool ShowInCustomizationForm() const { return FShowInCustomizationForm; }
  void SetShowInCustomizationForm(bool Value) { SetFlag(FShowInCustomizationForm, Value); }
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value) { SetFlag(FTabStop, Value); }

  virtual void Changed();
  void RestoreDefaults();
  void Assign(TPersistent* Source) override;

private:
  void SetFlag(bool& AFlag, bool Value) {
    if (AFlag == Value) return;
    AFlag = Value;
    Changed();
  }
  TcxCustomRow* FRow;
  bool FCanAutoHeight = true, FCanMovedToCustomizationForm = true, FCanResized = true, FFocusing = true;
  bool FMoving = true, FShowExpandButton = true, FShowInCustomizationForm = true, FTabStop = true;
};

// ---- Row styles ----------------------------------------------------------------------------------------------

class TcxvgCustomRowStyles : public TcxStyles {
  BX_CLASS(TcxvgCustomRowStyles, TcxStyles)
public:
  using TOwnerType = TPersistent;
  using TcxStyles::TcxStyles;
  TcxCustomRow* Row() const;
  void StyleSlotChanged(int AIndex) override;
};

class TcxCategoryRowStyles : public TcxvgCustomRowStyles {
  BX_CLASS(TcxCategoryRowStyles, TcxvgCustomRowStyles)
public:
  using TOwnerType = TPersistent;
  static void PublishProperties(TPublisher<TcxCategoryRowStyles>& P);
  using TcxvgCustomRowStyles::TcxvgCustomRowStyles;
  TcxStyle* Header() const { return GetIndexedStyle(0); }
  void SetHeader(TcxStyle* Value) { SetIndexedStyle(0, Value); }
  void Assign(TPersistent* Source) override;
};

class TcxEditorRowStyles : public TcxCategoryRowStyles {
  BX_CLASS(TcxEditorRowStyles, TcxCategoryRowStyles)
public:
  using TOwnerType = TPersistent;
  static void PublishProperties(TPublisher<TcxEditorRowStyles>& P);
  using TcxCategoryRowStyles::TcxCategoryRowStyles;
  TcxStyle* Content() const { return GetIndexedStyle(1); }
  void SetContent(TcxStyle* Value) { SetIndexedStyle(1, Value); }
  void Assign(TPersistent* Source) override;
};

// ---- Row properties -----------------------------------------------------------------------------------------

// The properties of a row, or of one editor of a multi-editor row (then an item of the row's
// Editors collection).
class TcxCustomRowProperties : public TCollectionItem {
  BX_CLASS(TcxCustomRowProperties, TCollectionItem)
public:
  // A row's own properties (no collection); the owner is the row.
  explicit TcxCustomRowProperties(TComponent* ARow);
  // An item of a multi-editor row's Editors collection.
  explicit TcxCustomRowProperties(TCollection* ACollection);
  TcxCustomRow* Row() const { return FRow; }
  TPersistent* GetOwner() const override;
  // A change inside a collection is the collection item's; otherwise the visible row changes.
  virtual void Changed();
  virtual void RestoreDefaults() {}

private:
  TcxCustomRow* FRow;
};

class TcxCaptionRowProperties : public TcxCustomRowProperties {
  BX_CLASS(TcxCaptionRowProperties, TcxCustomRowProperties)
public:
  using TOwnerType = TComponent;
  static void PublishProperties(TPublisher<TcxCaptionRowProperties>& P);
  explicit TcxCaptionRowProperties(TComponent* ARow) : TcxCustomRowProperties(ARow) {}
  explicit TcxCaptionRowProperties(TCollection* ACollection) : TcxCustomRowProperties(ACollection) {}

  String Caption() const { return FCaptionSet ? FCaption : GetDefaultCaption(); }
  void SetCaption(const String& Value);
  bool CaptionSet() const { return FCaptionSet; }
  bool IsCaptionStored() const { return FCaptionSet && FCaption != GetDefaultCaption(); }
  TAlignment HeaderAlignmentHorz() const { return FHeaderAlignmentHorz; }
  void SetHeaderAlignmentHorz(TAlignment Value);
  TcxAlignmentVert HeaderAlignmentVert() const { return FHeaderAlignmentVert; }
  void SetHeaderAlignmentVert(TcxAlignmentVert Value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  String Hint() const { return FHint; }
  void SetHint(const String& Value);

  virtual String GetDefaultCaption() const { return String(); }
  void RestoreDefaults() override;
  void Assign(TPersistent* Source) override;

private:
  void CaptionChanged();
  String FCaption;
  bool FCaptionSet = false;
  TAlignment FHeaderAlignmentHorz = taLeftJustify;
  TcxAlignmentVert FHeaderAlignmentVert = vaTop;
  int FImageIndex = -1;
  String FHint;
};

class TcxCustomEditorRowProperties;
class TcxCellEdit;

// (Sender properties, record, var text)
using TcxVerticalGridGetDisplayTextEvent =
    Event<void(TcxCustomEditorRowProperties* Sender, int ARecord, String& AText)>;
// (Sender properties, record index, var settings)
using TcxVerticalGridGetEditPropertiesEvent =
    Event<void(TcxCustomEditorRowProperties* Sender, int ARecordIndex, TcxCustomEditProperties*& AProperties)>;

class TcxCustomEditorRowProperties : public TcxCaptionRowProperties {
  BX_CLASS(TcxCustomEditorRowProperties, TcxCaptionRowProperties)
public:
  explicit TcxCustomEditorRowProperties(TComponent* ARow);
  explicit TcxCustomEditorRowProperties(TCollection* ACollection);
  ~TcxCustomEditorRowProperties() override;

  TcxVerticalGridGetDisplayTextEvent OnGetDisplayText;
  TcxVerticalGridGetEditPropertiesEvent OnGetEditProperties;
  TcxVerticalGridGetEditPropertiesEvent OnGetEditingProperties;

  TcxCellEdit* EditContainer() const { return FCellEditItem.get(); }
  TcxCustomItemDataBinding* DataBinding() const;
  void SetDataBinding(TcxCustomItemDataBinding* Value);
  TcxCustomEditProperties* EditProperties() const;
  void SetEditProperties(TcxCustomEditProperties* Value);
  TClass EditPropertiesClass() const;
  void SetEditPropertiesClass(TClass Value);
  String EditPropertiesClassName() const;
  void SetEditPropertiesClassName(const String& Value);
  TcxEditRepositoryItem* RepositoryItem() const;
  void SetRepositoryItem(TcxEditRepositoryItem* Value);
  TcxCustomEditContainerItemOptions* Options() const;
  // The value of the grid's single record (empty without a record).
  Variant Value() const;
  void SetValue(const Variant& AValue);
  // The cell of this editor within its row (0 for an editor row).
  int CellIndex() const;

  void Assign(TPersistent* Source) override;

private:
  std::unique_ptr<TcxCellEdit> FCellEditItem;
};

class TcxEditorRowProperties : public TcxCustomEditorRowProperties {
  BX_CLASS(TcxEditorRowProperties, TcxCustomEditorRowProperties)
public:
  using TOwnerType = TComponent;
  static void PublishProperties(TPublisher<TcxEditorRowProperties>& P);
  explicit TcxEditorRowProperties(TComponent* ARow) : TcxCustomEditorRowProperties(ARow) {}
  void Assign(TPersistent* Source) override;
};

class TcxCollectionItemEditorRowProperties : public TcxCustomEditorRowProperties {
  BX_CLASS(TcxCollectionItemEditorRowProperties, TcxCustomEditorRowProperties)
public:
  explicit TcxCollectionItemEditorRowProperties(TCollection* ACollection);
  TNotifyEvent EditPropertiesEvents;
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  String GetDisplayName() const override { return Caption(); }
  void Assign(TPersistent* Source) override;

private:
  int FWidth = 50;
};

class TcxEditorRowItemProperties : public TcxCollectionItemEditorRowProperties {
  BX_CLASS(TcxEditorRowItemProperties, TcxCollectionItemEditorRowProperties)
public:
  using TOwnerType = TCollection;
  static void PublishProperties(TPublisher<TcxEditorRowItemProperties>& P);
  explicit TcxEditorRowItemProperties(TCollection* ACollection) : TcxCollectionItemEditorRowProperties(ACollection) {}
  ~TcxEditorRowItemProperties() override;
};

class TcxEditorPropertiesCollection : public TCollection {
  BX_CLASS(TcxEditorPropertiesCollection, TCollection)
public:
  explicit TcxEditorPropertiesCollection(TcxMultiEditorRow* ARow);
  TcxMultiEditorRow* Row() const { return FRow; }
  TPersistent* GetOwner() const override;
  String GetNamePath() const override;
  TcxEditorRowItemProperties* Add() { return static_cast<TcxEditorRowItemProperties*>(TCollection::Add()); }
  TcxEditorRowItemProperties* Items(int AIndex) const {
    return static_cast<TcxEditorRowItemProperties*>(TCollection::Items(AIndex));
  }

protected:
  void Update(TCollectionItem* Item) override;
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

private:
  TcxMultiEditorRow* FRow;
};

class TcxMultiEditorRowProperties : public TcxCaptionRowProperties {
  BX_CLASS(TcxMultiEditorRowProperties, TcxCaptionRowProperties)
public:
  using TOwnerType = TComponent;
  static void PublishProperties(TPublisher<TcxMultiEditorRowProperties>& P);
  explicit TcxMultiEditorRowProperties(TComponent* ARow);
  ~TcxMultiEditorRowProperties() override;

  bool Fixed() const { return FFixed; }
  void SetFixed(bool Value);
  TcxEditorPropertiesCollection* Editors() const { return FEditors.get(); }
  void SetEditors(TcxEditorPropertiesCollection* Value) { FEditors->Assign(Value); }
  TcxAlignmentVert SeparatorAlignmentVert() const { return FSeparatorAlignmentVert; }
  void SetSeparatorAlignmentVert(TcxAlignmentVert Value);
  TSeparatorKind SeparatorKind() const { return FSeparatorKind; }
  void SetSeparatorKind(TSeparatorKind Value);
  String SeparatorString() const { return FSeparatorString; }
  void SetSeparatorString(const String& Value);
  // While locked the Editors collection leaves the row's layout alone.
  int Locked() const { return FLocked; }
  void Lock() { ++FLocked; }
  void Unlock() { --FLocked; }
  void Assign(TPersistent* Source) override;

private:
  bool FFixed = false;
  std::unique_ptr<TcxEditorPropertiesCollection> FEditors;
  TcxAlignmentVert FSeparatorAlignmentVert = vaTop;
  TSeparatorKind FSeparatorKind = skVertLine;
  String FSeparatorString;
  int FLocked = 0;
};

// ---- The edit container of an editor ------------------------------------------------------------------------

class TcxCellEdit : public TcxCustomInplaceEditContainer {
  BX_CLASS(TcxCellEdit, TcxCustomInplaceEditContainer)
public:
  TcxCellEdit(TcxCustomRow* ARow, TcxCustomEditorRowProperties* ARowProperties);
  ~TcxCellEdit() override;
  TcxCustomRow* Row() const { return FRow; }
  TcxCustomEditorRowProperties* RowProperties() const { return FRowProperties; }
  TcxCustomVerticalGrid* Grid() const;
  // Cell within the row (set by a multi-editor row).
  int CellIndex = 0;

  Variant Value();
  Variant ValueOfRecord(int ARowIndex);
  void SetValueOfRecord(int ARowIndex, const Variant& AValue);

  bool CanEdit() override;
  bool CanFocus() override;
  bool CanTabStop() override;
  void DoGetDisplayText(int ARecordIndex, String& AText) override;
  bool HasDisplayTextHandler() override;
  TcxCustomEditProperties* GetEditProperties(int ARecordIndex) override;
  void GetEditingProperties(int ARecordIndex, TcxCustomEditProperties*& AProperties) override;
  TClass GetOptionsClass() override;
  TClass GetDataBindingClass() override;
  void GetValue(int ARecordIndex, Variant& AValue) override;
  void SetValue(int ARecordIndex, const Variant& AValue) override;
  void GetEditValue(Variant& AValue) override;
  void PropertiesChanged(TObject* Sender) override;
  // Can start editing: not while the grid drags automatically over a value.
  bool CanInitEditing() override;

private:
  TcxCustomRow* FRow;
  TcxCustomEditorRowProperties* FRowProperties;
};

class TcxEditorRowPropertiesOptions : public TcxCustomEditContainerItemOptions {
  BX_CLASS(TcxEditorRowPropertiesOptions, TcxCustomEditContainerItemOptions)
public:
  using TOwnerType = TPersistent;
  using TcxCustomEditContainerItemOptions::TcxCustomEditContainerItemOptions;
};

class TcxMultiEditorRowPropertiesOptions : public TcxEditorRowPropertiesOptions {
  BX_CLASS(TcxMultiEditorRowPropertiesOptions, TcxEditorRowPropertiesOptions)
public:
  using TOwnerType = TPersistent;
  using TcxEditorRowPropertiesOptions::TcxEditorRowPropertiesOptions;
};

// ---- Rows ------------------------------------------------------------------------------------------------------

class TcxCustomRow : public TComponent, public ILayoutStoredObject {
  BX_CLASS(TcxCustomRow, TComponent)
public:
  explicit TcxCustomRow(TComponent* AOwner);
  ~TcxCustomRow() override;

  TNotifyEvent EditPropertiesEvents, PropertiesEvents;

  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool Value);
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  int RowID() const { return FRowID; }
  void SetRowID(int Value) { FRowID = Value; }
  int Index() const { return FIndex; }
  TcxRowOptions* Options() const { return FOptions.get(); }
  void SetOptions(TcxRowOptions* Value) { FOptions->Assign(Value); }
  TcxCustomRow* ParentRow() const;
  TcxvgCustomRowStyles* Styles() const { return FStyles.get(); }
  void SetStyles(TcxvgCustomRowStyles* Value);
  TcxCustomVerticalGrid* OwnerGrid() const { return FOwnerGrid; }
  TcxCustomVerticalGrid* VerticalGrid() const { return FOwnerGrid; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  // The row's place among the shown rows (-1 when it is not shown).
  int VisibleIndex() const;
  void SetVisibleIndex(int Value) { FVisibleIndex = Value; }
  TcxCaptionRowProperties* CaptionProperties() const { return FProperties.get(); }
  TcxCustomRowViewInfo* ViewInfo() const { return FViewInfo.get(); }
  // The row's layout object, made on first use.
  TcxCustomRowViewInfo* LayoutInfo();
  void FreeLayoutInfo();

  int Count() const { return int(FChildren.size()); }
  TcxCustomRow* Rows(int AIndex) const;
  bool HasChildren() const { return !FChildren.empty(); }
  bool HasVisibleChildren() const;
  int IndexOf(TcxCustomRow* ARow) const;
  bool IsParentOf(TcxCustomRow* ARow) const;
  int Level() const;
  bool IsRootLevel() const;
  void AddChildAt(int AIndex, TcxCustomRow* ARow);
  void AddChild(TcxCustomRow* ARow) { AddChildAt(Count(), ARow); }
  void RemoveChild(TcxCustomRow* ARow);
  void DeleteChild(int AIndex);
  void DeleteChildren();
  void MoveTo(TcxCustomRow* ANewParent);
  void SetRowIndex(int ANewIndex);
  void Expand(bool ARecursive);
  void Collapse(bool ARecursive);
  TcxCustomRow* GetLastVisibleChild();
  // The position in the grid's flat list after its last rebuild (-1 detached).
  int FlatIndex() const { return FFlatIndex; }

  // ILayoutStoredObject
  String GetStoredObjectName() override;
  void GetStoredProperties(std::vector<String>& AProperties) override;
  Variant GetStoredPropertyValue(const String& AName) override;
  void SetStoredPropertyValue(const String& AName, const Variant& AValue) override;

  virtual bool CanFocus();
  virtual void Changed(bool AStructureChanged = false);
  virtual TcxCustomRowHeaderInfo* CreateHeaderInfo() = 0;
  virtual TcxCustomRowViewInfo* CreateViewInfo() = 0;
  virtual int GetDefaultHeight();
  virtual TcxCellEdit* GetEditContainer(int ACellIndex) { return nullptr; }
  virtual int GetEditContainerCount() { return 0; }
  virtual TClass GetPropertiesClass();
  virtual int GetRealHeight();
  virtual TClass GetOptionsClass() { return TcxRowOptions::StaticClass(); }
  virtual TClass GetStylesClass() { return TcxvgCustomRowStyles::StaticClass(); }
  virtual void SetVerticalGrid(TcxCustomVerticalGrid* AGrid);
  virtual void RestoreDefaults();
  // The captions the grid's search finds the row by (a multi-editor row gives its items').
  virtual void GetCaptions(std::vector<String>& ACaptions);

  void Assign(TPersistent* Source) override;
  void SetName(const String& NewName) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;

protected:
  // The constructor of the final class calls it: the class queries answer for it only then.
  void CreateSubObjects();

private:
  friend class TcxVerticalGridRows;
  friend class TcxCustomVerticalGrid;
  friend class TcxvgCustomViewInfo;
  // The row's own expansion (and with ADeep its descendants') was written: the grid learns it as
  // one change.
  void ExpansionWritten();
  void SetExpandedDeep(bool AValue);
  void InsertChild(int AIndex, TcxCustomRow* ARow);
  void ExtractChild(TcxCustomRow* ARow);
  void RenumberChildren(int AFrom);
  void AttachToGrid(TcxCustomVerticalGrid* AGrid);

  bool FExpanded = true;
  int FHeight = -1;
  int FRowID = -1;
  int FIndex = -1;
  std::unique_ptr<TcxRowOptions> FOptions;
  TcxCustomRow* FParent = nullptr;
  std::vector<TcxCustomRow*> FChildren;
  bool FHasChildList = false;
  bool FFreeingChildren = false;
  std::unique_ptr<TcxvgCustomRowStyles> FStyles;
  TcxCustomVerticalGrid* FOwnerGrid = nullptr;
  std::unique_ptr<TcxCustomRowViewInfo> FViewInfo;
  bool FVisible = true;
  // Kept by the view info, which renumbers the rows behind a change of the shown list on demand.
  mutable int FVisibleIndex = -1;
  int FFlatIndex = -1;
  std::unique_ptr<TcxCaptionRowProperties> FProperties;
};

class TcxCategoryRow : public TcxCustomRow {
  BX_CLASS(TcxCategoryRow, TcxCustomRow)
public:
  using TOwnerType = TComponent;
  static void PublishProperties(TPublisher<TcxCategoryRow>& P);
  explicit TcxCategoryRow(TComponent* AOwner);
  TcxCaptionRowProperties* Properties() const { return CaptionProperties(); }
  void SetProperties(TcxCaptionRowProperties* Value) { CaptionProperties()->Assign(Value); }
  TcxCategoryRowStyles* Styles() const { return static_cast<TcxCategoryRowStyles*>(TcxCustomRow::Styles()); }

  void GetStoredProperties(std::vector<String>& AProperties) override;
  Variant GetStoredPropertyValue(const String& AName) override;
  void SetStoredPropertyValue(const String& AName, const Variant& AValue) override;
  TcxCustomRowHeaderInfo* CreateHeaderInfo() override;
  TcxCustomRowViewInfo* CreateViewInfo() override;
  int GetDefaultHeight() override;
  TClass GetStylesClass() override { return TcxCategoryRowStyles::StaticClass(); }
};

class TcxCustomEditorRow : public TcxCustomRow {
  BX_CLASS(TcxCustomEditorRow, TcxCustomRow)
public:
  explicit TcxCustomEditorRow(TComponent* AOwner) : TcxCustomRow(AOwner) {}
  TcxCustomEditorRowProperties* EditorProperties() const {
    return static_cast<TcxCustomEditorRowProperties*>(CaptionProperties());
  }
  bool CanFocus() override;
  TcxCustomRowHeaderInfo* CreateHeaderInfo() override;
  TcxCustomRowViewInfo* CreateViewInfo() override;
  int GetDefaultHeight() override;
  TcxCellEdit* GetEditContainer(int ACellIndex) override;
  int GetEditContainerCount() override { return 1; }
  TClass GetPropertiesClass() override { return TcxEditorRowProperties::StaticClass(); }
  TClass GetStylesClass() override { return TcxEditorRowStyles::StaticClass(); }
  void SetVerticalGrid(TcxCustomVerticalGrid* AGrid) override;
};

class TcxEditorRow : public TcxCustomEditorRow {
  BX_CLASS(TcxEditorRow, TcxCustomEditorRow)
public:
  using TOwnerType = TComponent;
  static void PublishProperties(TPublisher<TcxEditorRow>& P);
  explicit TcxEditorRow(TComponent* AOwner);
  TcxEditorRowProperties* Properties() const { return static_cast<TcxEditorRowProperties*>(CaptionProperties()); }
  void SetProperties(TcxEditorRowProperties* Value) { CaptionProperties()->Assign(Value); }
  TcxEditorRowStyles* Styles() const { return static_cast<TcxEditorRowStyles*>(TcxCustomRow::Styles()); }
};

class TcxCustomMultiEditorRow : public TcxCustomRow {
  BX_CLASS(TcxCustomMultiEditorRow, TcxCustomRow)
public:
  explicit TcxCustomMultiEditorRow(TComponent* AOwner) : TcxCustomRow(AOwner) {}
  TcxMultiEditorRowProperties* Properties() const {
    return static_cast<TcxMultiEditorRowProperties*>(CaptionProperties());
  }
  void SetProperties(TcxMultiEditorRowProperties* Value) { CaptionProperties()->Assign(Value); }
  bool CanFocus() override;
  TcxCustomRowHeaderInfo* CreateHeaderInfo() override;
  TcxCustomRowViewInfo* CreateViewInfo() override;
  int GetDefaultHeight() override;
  TcxCellEdit* GetEditContainer(int ACellIndex) override;
  int GetEditContainerCount() override;
  TClass GetPropertiesClass() override { return TcxMultiEditorRowProperties::StaticClass(); }
  TClass GetStylesClass() override { return TcxEditorRowStyles::StaticClass(); }
  void SetVerticalGrid(TcxCustomVerticalGrid* AGrid) override;
  void GetCaptions(std::vector<String>& ACaptions) override;
};

class TcxMultiEditorRow : public TcxCustomMultiEditorRow {
  BX_CLASS(TcxMultiEditorRow, TcxCustomMultiEditorRow)
public:
  using TOwnerType = TComponent;
  static void PublishProperties(TPublisher<TcxMultiEditorRow>& P);
  explicit TcxMultiEditorRow(TComponent* AOwner);
  TcxEditorRowStyles* Styles() const { return static_cast<TcxEditorRowStyles*>(TcxCustomRow::Styles()); }
};

// ---- The row list of a grid ---------------------------------------------------------------------------------

// All rows below the root in pre-order (hidden and collapsed ones included), rebuilt lazily:
// a structure change marks the list stale, and a lock folds any number of changes into one
// rebuild and one layout pass at its outermost end.
class TcxVerticalGridRows : public TObject {
  BX_CLASS(TcxVerticalGridRows, TObject)
public:
  explicit TcxVerticalGridRows(TcxCustomVerticalGrid* AOwner);
  ~TcxVerticalGridRows() override;

  TcxCustomVerticalGrid* Owner() const { return FOwner; }
  int NextRowID() const { return FNextRowID; }
  // The next ID, post-incremented.
  int TakeNextRowID() { return FNextRowID++; }
  void RaiseNextRowID(int AAbove) { FNextRowID = std::max(FNextRowID, AAbove + 1); }
  int UpdateLockLevel() const { return FUpdateLockLevel; }
  bool IsUpdating() const { return FUpdateLockLevel > 0; }
  bool IsStale() const { return FCount < 0; }

  int Count();
  TcxCustomRow* Items(int AIndex);
  int IndexOf(TcxCustomRow* ARow);
  void AddToRoot(TcxCustomRow* ARow);
  void AddToParent(TcxCustomRow* AParent, TcxCustomRow* ARow);
  void BeginUpdate() { ++FUpdateLockLevel; }
  void EndUpdate();
  void Clear();
  void Assign(TcxVerticalGridRows* Source);
  TcxCustomRow* FindRowByID(int AID);
  void RestoreDefaults();
  TcxCustomRow* Root() const;
  // The list is stale (a row was attached, detached or moved); so are the shown rows.
  void MarkStale();
  // The first row of the list with the caption, letters compared without case; nil when none.
  // The captions are indexed on the first search after a change, so a search costs no walk.
  TcxCustomRow* FindByCaption(const String& ACaption);
  // A caption was written or an item of a multi-editor row came or went.
  void CaptionsChanged() { FCaptionsIndexed = false; }

  virtual void Changed(bool AStructureChanged);

private:
  struct TCaptionIndex;
  void Rebuild();
  void CopyRow(TcxCustomRow* ASource, TcxCustomRow* AParent);
  TcxCustomVerticalGrid* FOwner;
  std::vector<TcxCustomRow*> FList;
  std::unique_ptr<TCaptionIndex> FCaptionIndex;
  bool FCaptionsIndexed = false;
  int FNextRowID = 0;
  int FCount = -1;
  int FUpdateLockLevel = 0;
  bool FChangePending = false;
  bool FStructureChangePending = false;
};

// ---- Grid options ------------------------------------------------------------------------------------------

class TcxvgOptionsView : public TcxControlOptionsView {
  BX_CLASS(TcxvgOptionsView, TcxControlOptionsView)
public:
  using TOwnerType = TPersistent;
  static void PublishProperties(TPublisher<TcxvgOptionsView>& P);
  using TcxControlOptionsView::TcxControlOptionsView;
  TcxCustomVerticalGrid* Grid() const;

  bool AutoScaleBands() const { return FAutoScaleBands; }
  void SetAutoScaleBands(bool Value);
  int BandsInterval() const { return FBandsInterval; }
  void SetBandsInterval(int Value);
  bool CategoryExplorerStyle() const { return FCategoryExplorerStyle; }
  void SetCategoryExplorerStyle(bool Value);
  TcxvgPaintStyle PaintStyle() const { return FPaintStyle; }
  void SetPaintStyle(TcxvgPaintStyle Value);
  TColor GridLineColor() const;
  void SetGridLineColor(TColor Value);
  bool GridLineColorAssigned() const { return FGridLineColorAssigned; }
  int RowHeaderMinWidth() const { return FRowHeaderMinWidth; }
  void SetRowHeaderMinWidth(int Value);
  int RowHeaderWidth() const { return FRowHeaderWidth; }
  void SetRowHeaderWidth(int Value);
  int RowHeight() const { return FRowHeight; }
  void SetRowHeight(int Value);
  bool ShowButtons() const { return FShowButtons; }
  void SetShowButtons(bool Value);
  bool ShowEmptyRowImage() const { return FShowEmptyRowImage; }
  void SetShowEmptyRowImage(bool Value);
  bool ShowHeaders() const { return FShowHeaders; }
  void SetShowHeaders(bool Value);
  TcxvgGridLines GridLines() const { return FGridLines; }
  void SetGridLines(TcxvgGridLines Value);
  int ValueWidth() const { return FValueWidth; }
  void SetValueWidth(int Value);
  int ValueMinWidth() const { return FValueMinWidth; }
  void SetValueMinWidth(int Value);

  void Changed() override;
  void RestoreDefaults();
  void Assign(TPersistent* Source) override;

private:
  bool FAutoScaleBands = true;
  int FBandsInterval = 2;
  bool FCategoryExplorerStyle = false;
  TcxvgPaintStyle FPaintStyle = psdotNet;
  TColor FGridLineColor = clBtnFace;
  bool FGridLineColorAssigned = false;
  int FRowHeaderMinWidth = 24;
  int FRowHeaderWidth = 100;
  int FRowHeight = -1;
  bool FShowButtons = true, FShowEmptyRowImage = false, FShowHeaders = true;
  TcxvgGridLines FGridLines = vglBoth;
  int FValueWidth = 100;
  int FValueMinWidth = 40;
};

class TcxvgOptionsBehavior : public TcxControlOptionsBehavior {
  BX_CLASS(TcxvgOptionsBehavior, TcxControlOptionsBehavior)
public:
  using TOwnerType = TPersistent;
  static void PublishProperties(TPublisher<TcxvgOptionsBehavior>& P);
  explicit TcxvgOptionsBehavior(TPersistent* AOwner);
  TcxCustomVerticalGrid* Grid() const;

  // Until written it follows the paint style (True for psKarvel).
  bool AlwaysShowEditor() const;
  void SetAlwaysShowEditor(bool Value);
  bool AlwaysShowEditorAssigned() const { return FAlwaysShowEditorAssigned; }
  // The paint style's default, taken when the value was never written.
  void ApplyPaintStyleDefault();
  bool BandSizing() const { return FBandSizing; }
  void SetBandSizing(bool Value) { SetFlag(FBandSizing, Value); }
  bool HeaderSizing() const { return FHeaderSizing; }
  void SetHeaderSizing(bool Value) { SetFlag(FHeaderSizing, Value); }
  bool RowSizing() const { return FRowSizing; }
  void SetRowSizing(bool Value) { SetFlag(FRowSizing, Value); }
  bool RowTracking() const { return FRowTracking; }
  void SetRowTracking(bool Value) { SetFlag(FRowTracking, Value); }

  void RestoreDefaults();
  void Assign(TPersistent* Source) override;

private:
  void SetFlag(bool& AFlag, bool Value) {
    if (AFlag == Value) return;
    AFlag = Value;
    Changed();
  }
  bool FAlwaysShowEditorAssigned = false;
  bool FBandSizing = true, FHeaderSizing = true, FRowSizing = false, FRowTracking = true;
};

// ---- Grid styles -------------------------------------------------------------------------------------------

// (Sender grid, row, var style)
using TcxvgOnGetItemStyleEvent = Event<void(TObject* Sender, TcxCustomRow* ARow, TcxStyle*& AStyle)>;
// (Sender grid, editor properties, focused, record, var style)
using TcxvgOnGetContentStyleEvent = Event<void(TObject* Sender, TcxCustomEditorRowProperties* AEditProp,
                                               bool AFocused, int ARecordIndex, TcxStyle*& AStyle)>;

// The data of a content style query: the row and whether its value is focused.
class TcxvgContentParamsData : public TObject {
  BX_CLASS(TcxvgContentParamsData, TObject)
public:
  TcxCustomRow* Row = nullptr;
  bool Focused = false;
};

class TcxVerticalGridStyles : public TcxCustomControlStyles {
  BX_CLASS(TcxVerticalGridStyles, TcxCustomControlStyles)
public:
  using TOwnerType = TPersistent;
  static void PublishProperties(TPublisher<TcxVerticalGridStyles>& P);
  using TcxCustomControlStyles::TcxCustomControlStyles;
  TcxCustomVerticalGrid* Grid() const;

  TcxvgOnGetItemStyleEvent OnGetCategoryStyle, OnGetHeaderStyle;
  TcxvgOnGetContentStyleEvent OnGetContentStyleEx;
  TNotifyEvent StylesEvents;

  TcxStyle* Category() const { return GetIndexedStyle(4); }
  void SetCategory(TcxStyle* Value) { SetIndexedStyle(4, Value); }
  TcxStyle* Header() const { return GetIndexedStyle(5); }
  void SetHeader(TcxStyle* Value) { SetIndexedStyle(5, Value); }
  TcxStyle* IncSearch() const { return GetIndexedStyle(6); }
  void SetIncSearch(TcxStyle* Value) { SetIndexedStyle(6, Value); }

  virtual void GetCategoryParams(TcxCustomRow* ARow, TcxViewParams& AParams);
  virtual void GetContentParams(TcxCustomEditorRowProperties* AEditProp, bool AFocused, int ARecordIndex,
                                TcxViewParams& AParams);
  virtual void GetHeaderParams(TcxCustomRow* ARow, TcxViewParams& AParams);
  void GetIncSearchParams(TcxViewParams& AParams);
  void GetSelectedHeaderParams(TcxCustomRow* ARow, TcxViewParams& AParams);

  void GetDefaultStyleValues(int AIndex, TObject* AData, TcxViewParams& AParams) override;
  void Assign(TPersistent* Source) override;
};

// ---- The grid ------------------------------------------------------------------------------------------------

using TcxVerticalGridDrawBackgroundEvent = Event<void(TObject* Sender, TcxCanvas* ACanvas, const TRect& R,
                                                      const TcxViewParams& AViewParams, bool& Done)>;
using TcxVerticalGridDrawHeaderEvent = Event<void(TObject* Sender, TcxCanvas* ACanvas, TcxvgPainter* APainter,
                                                  TcxCustomRowHeaderInfo* AHeaderViewInfo, bool& Done)>;
using TcxVerticalGridDrawValueEvent = Event<void(TObject* Sender, TcxCanvas* ACanvas, TcxvgPainter* APainter,
                                                 TcxRowValueInfo* AValueInfo, bool& Done)>;
using TcxVerticalGridChangedEvent = Event<void(TObject* Sender, TcxCustomEditorRowProperties* ARowProperties)>;
using TcxVerticalGridEditingEvent =
    Event<void(TObject* Sender, TcxCustomEditorRowProperties* ARowProperties, bool& Allow)>;
using TcxVerticalGridItemChangedEvent = Event<void(TObject* Sender, TcxCustomRow* AOldRow, int AOldCellIndex)>;

class TcxVerticalGridItemsCustomizeListBox;
class TcxButton;
class TPanel;
class TPageControl;
class TTabSheet;

// The grid's customizing object: the tool window listing the hidden rows ("Rows") and hidden
// categories ("Categories", where categories are also created and deleted). The window exists
// only while shown; its place and list settings stay here.
class TcxVerticalGridCustomizing : public TcxOwnedInterfacedPersistent {
  BX_CLASS(TcxVerticalGridCustomizing, TcxOwnedInterfacedPersistent)
public:
  using TOwnerType = TPersistent;
  explicit TcxVerticalGridCustomizing(TPersistent* AOwner);
  ~TcxVerticalGridCustomizing() override;
  void Assign(TPersistent* Source) override;

  TcxCustomVerticalGrid* OwnerGrid() const;
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  int ListRowCount() const { return FListRowCount; }
  void SetListRowCount(int Value) { FListRowCount = Value > 1 ? Value : 2; }
  bool CategoryButtonsVisible() const { return FCategoryButtonsVisible; }
  void SetCategoryButtonsVisible(bool Value);

  // The window and its parts (null while hidden).
  TForm* CustomizingForm() const { return FCustomizingForm; }
  TcxVerticalGridItemsCustomizeListBox* CategoryList() const { return FCategoryList; }
  TcxVerticalGridItemsCustomizeListBox* RowList() const { return FRowList; }
  TPageControl* TabPages() const { return FTabPages; }
  TTabSheet* RowsPage() const { return FRowsPage; }
  TTabSheet* CategoriesPage() const { return FCategoriesPage; }
  TPanel* ButtonPanel() const { return FButtonPanel; }
  TcxButton* NewButton() const { return FNewButton; }
  TcxButton* DeleteButton() const { return FDeleteButton; }
  int ListLineHeight() const { return FListLineHeight; }
  // The window's last screen position; (-10000, -10000) while there is none.
  TPoint FormPosition{-10000, -10000};
  // The item each list selects when the window is next shown (-1 none).
  int LastCategoryIndex = 0, LastRowIndex = 0;

  virtual void BuildLayout();
  // The screen point lies in a visible list of the shown window.
  virtual bool IsPointOverLists(const TPoint& AScreenPoint);
  virtual void CreateCategory(TObject* Sender);
  virtual void CreateControls();
  virtual void FormClose(TObject* Sender, TCloseAction& Action);
  virtual void FormShow(TObject* Sender);
  virtual void RepaintLists();
  // The window's width in digit widths, and what a list line adds to the height of "Wg".
  virtual TSize GetFormMetrics() { return TSize{31, 4}; }
  virtual void RefreshLists();
  virtual void RefreshAfterChange() { RefreshLists(); }

  void ShowForm();
  void UpdateButtons(TObject* Sender = nullptr);
  void DeleteCategory(TObject* Sender);
  void ActivateCategoriesPage();
  void ActivateRowsPage();
  // A row is being freed: its entry leaves the lists at once.
  void RowDestroying(TcxCustomRow* ARow);

protected:
  void CreateCustomizingForm();
  void CreateCategoryButtons();
  void DestroyControls();

private:
  TcxVerticalGridItemsCustomizeListBox* FCategoryList = nullptr;
  TForm* FCustomizingForm = nullptr;
  TcxVerticalGridItemsCustomizeListBox* FRowList = nullptr;
  int FListLineHeight = 0;
  TPageControl* FTabPages = nullptr;
  TPanel* FButtonPanel = nullptr;
  TcxButton* FNewButton = nullptr;
  TcxButton* FDeleteButton = nullptr;
  int FListRowCount = 10;
  TDragMode FSavedDragMode = dmManual;
  bool FCategoryButtonsVisible = true;
  TTabSheet* FCategoriesPage = nullptr;
  TTabSheet* FRowsPage = nullptr;
  bool FVisible = false;
};

class TcxCustomVerticalGrid : public TcxExtEditingControl, public ILayoutStoredObject, public ILayoutStoredParent {
  BX_CLASS(TcxCustomVerticalGrid, TcxExtEditingControl)
public:
  explicit TcxCustomVerticalGrid(TComponent* AOwner);
  ~TcxCustomVerticalGrid() override;

  TNotifyEvent OnCustomizationFormVisibleChanged;
  TcxVerticalGridDrawBackgroundEvent OnDrawBackground;
  TcxVerticalGridDrawHeaderEvent OnDrawRowHeader;
  TcxVerticalGridDrawValueEvent OnDrawValue;
  TcxVerticalGridChangedEvent OnEdited;
  TcxVerticalGridEditingEvent OnEditing;
  TcxVerticalGridChangedEvent OnEditValueChanged;
  TcxVerticalGridItemChangedEvent OnItemChanged;
  TNotifyEvent OnLayoutChanged;
  TNotifyEvent OnLeftVisibleBandIndexChanged;
  // Not published: the left visible record changed.
  TNotifyEvent OnLeftVisibleRecordIndexChanged;
  TNotifyEvent OnTopRowIndexChanged;
  TNotifyEvent StylesEvents;

  // ---- Rows
  TcxVerticalGridRows* Rows() const { return FRows.get(); }
  TcxCustomRow* Root() const { return FRoot.get(); }
  TcxCustomRow* Add(TClass ARowClass);
  TcxCustomRow* AddChild(TcxCustomRow* AParentRow, TClass ARowClass);
  template <class T>
  T* Add() {
    return static_cast<T*>(Add(T::StaticClass()));
  }
  template <class T>
  T* AddChild(TcxCustomRow* AParentRow) {
    return static_cast<T*>(AddChild(AParentRow, T::StaticClass()));
  }
  void ClearRows();
  TcxCustomRow* GetRowByCaption(const String& ACaption);
  TcxCustomRow* GetFocusedRow();
  void SetFocusedRow(TcxCustomRow* ARow);
  bool HasRows();
  TcxCustomRow* FirstRow();
  bool IsRowVisible(TcxCustomRow* ARow);
  TcxCustomRow* GetFirstVisibleRow();
  TcxCustomRow* GetLastVisibleRow();
  TcxCustomRow* GetNextVisibleRow(TcxCustomRow* ARow);
  TcxCustomRow* GetPrevVisibleRow(TcxCustomRow* ARow);
  void CancelEdit();
  void AssignRows(TcxCustomVerticalGrid* Source);
  void RestoreDefaults();
  void FullExpand();
  void FullCollapse();

  // ---- Options, styles, images
  TcxvgOptionsView* OptionsView() const {
    return static_cast<TcxvgOptionsView*>(const_cast<TcxCustomVerticalGrid*>(this)->GetOptionsView());
  }
  TcxvgOptionsBehavior* OptionsBehavior() const {
    return static_cast<TcxvgOptionsBehavior*>(const_cast<TcxCustomVerticalGrid*>(this)->GetOptionsBehavior());
  }
  TcxControlOptionsData* OptionsData() const {
    return const_cast<TcxCustomVerticalGrid*>(this)->GetOptionsData();
  }
  TcxVerticalGridStyles* Styles() const { return static_cast<TcxVerticalGridStyles*>(TcxEditingControl::Styles()); }
  TImageList* Images() const { return FImages; }
  void SetImages(TImageList* Value);
  TFont* CategoryFont() const { return FCategoryFont.get(); }
  TcxVerticalGridCustomizing* Customizing() const { return FCustomizing.get(); }
  bool NameMode() const { return FNewLoad; }

  // ---- Layout parts
  TcxvgCustomViewInfo* VGViewInfo() const;
  TcxvgController* VGController() const;
  TcxvgScroller* Scroller() const;
  int TopVisibleRowIndex() const;
  void SetTopVisibleRowIndex(int Value);
  int LeftVisibleBand() const;
  void SetLeftVisibleBand(int Value);
  int LeftVisibleRecord() const;
  void SetLeftVisibleRecord(int Value);
  // The shown rows changed (rows, visibility or expansion): rebuilt before the next layout.
  void ShownRowsChanged();
  // A layout pass is wanted (the layout runs at once unless the grid is locked).
  void RowsLayoutChanged();

  // ---- ILayoutStoredObject / ILayoutStoredParent
  String GetStoredObjectName() override;
  void GetStoredProperties(std::vector<String>& AProperties) override;
  Variant GetStoredPropertyValue(const String& AName) override;
  void SetStoredPropertyValue(const String& AName, const Variant& AValue) override;
  void GetStoredChildren(std::vector<TObject*>& AChildren) override;
  TObject* CreateStoredChild(const String& AObjectName, const String& AClassName) override;
  void DeleteStoredChild(const String& AObjectName, TObject* AObject) override {}

  // ---- Class queries and hooks
  virtual bool CanBandSizing();
  virtual void CheckRowClass(TClass ARowClass);
  virtual void DoCustomizationFormVisibleChanged();
  virtual bool DoDrawBackground(TcxCanvas* ACanvas, const TRect& R, const TcxViewParams& AViewParams);
  virtual bool DoDrawRowHeader(TcxCanvas* ACanvas, TcxCustomRowHeaderInfo* AHeaderInfo);
  virtual bool DoDrawValue(TcxCanvas* ACanvas, TcxRowValueInfo* AValueInfo);
  virtual void DoItemChanged(TcxCustomRow* AOldRow, int AOldCellIndex);
  virtual void DoLeftVisibleBandIndexChanged();
  virtual void DoLeftVisibleRecordChanged();
  virtual void DoTopRowIndexChanged();
  virtual TClass GetCalcHelperClass();
  virtual bool GetCellAutoHeight();
  virtual TClass GetCustomizingClass();
  virtual void GetDefaultViewParams(int AIndex, TObject* AData, TcxViewParams& AParams);
  virtual TClass GetEditorRowClass();
  virtual TClass GetMultiEditorRowClass();
  virtual TClass GetScrollStrategyClass() = 0;
  virtual void CreateRecord();
  virtual void DesignRowsChanged();

  // ---- Overrides of the editing frame
  TClass GetControllerClass() override;
  TClass GetControlStylesClass() override;
  TClass GetDragImageHelperClass() override;
  TClass GetHitTestControllerClass() override;
  TClass GetOptionsBehaviorClass() override;
  TClass GetOptionsViewClass() override;
  TClass GetPainterClass() override;
  TClass GetViewInfoClass() override;
  void DoEdited(TcxCustomInplaceEditContainer* AItem) override;
  bool DoEditing(TcxCustomInplaceEditContainer* AItem) override;
  void DoEditValueChanged(TcxCustomInplaceEditContainer* AItem) override;
  void AddItem(TcxCustomInplaceEditContainer* AItem) override;
  void RemoveItem(TcxCustomInplaceEditContainer* AItem) override;
  void AfterLayoutChanged() override;
  // The customizing window's lists draw in the grid's look: they repaint with it.
  void HandleLookAndFeelChange(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) override;
  void DataChanged() override;
  void RecreateViewInfo() override;
  void DoEndUpdate() override;
  TRect GetDragImageBounds() override;
  void DrawDragImage(TBitmap* ABitmap, TcxCanvas* ACanvas) override;
  void Loaded() override;
  void SetName(const String& NewName) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void CMFontChanged(TMessage& Message) override;

protected:
  void CreateWnd() override;
  void Resize() override;
  // The final class calls it at the end of its constructor.
  void FinishCreation();

private:
  friend class TcxCustomRow;
  friend class TcxVerticalGridRows;
  void ImagesChanged(TObject* Sender);
  void RowDestroying(TcxCustomRow* ARow);

  std::unique_ptr<TFont> FCategoryFont;
  std::unique_ptr<TcxVerticalGridCustomizing> FCustomizing;
  bool FCustomizingListsStale = false;
  std::unique_ptr<TChangeLink> FImageChangeLink;
  TImageList* FImages = nullptr;
  bool FNewLoad = false;
  std::unique_ptr<TcxVerticalGridRows> FRows;
  std::unique_ptr<TcxCategoryRow> FRoot;
  TCursor FSavedDragCursor = crDefault;
  bool FCreated = false;
};

class TcxUnboundVerticalGrid : public TcxCustomVerticalGrid {
  BX_CLASS(TcxUnboundVerticalGrid, TcxCustomVerticalGrid)
public:
  explicit TcxUnboundVerticalGrid(TComponent* AOwner) : TcxCustomVerticalGrid(AOwner) {}
  TcxvgUnboundLayoutStyle LayoutStyle() const { return FLayoutStyle; }
  void SetLayoutStyle(TcxvgUnboundLayoutStyle Value);
  bool CanBandSizing() override;
  TClass GetScrollStrategyClass() override;
  TClass GetViewInfoClass() override;

private:
  TcxvgUnboundLayoutStyle FLayoutStyle = ulsSingleRecordView;
};

class TcxVerticalGrid : public TcxUnboundVerticalGrid {
  BX_CLASS(TcxVerticalGrid, TcxUnboundVerticalGrid)
public:
  using TOwnerType = TComponent;
  static void PublishProperties(TPublisher<TcxVerticalGrid>& P);
  explicit TcxVerticalGrid(TComponent* AOwner);
};

// Registers the row and row-properties classes for streaming and the grid's cursors (run once
// at start; safe to call again).
void cxVGridInitialize();
// Destroys the grid's cursors.
void cxVGridFinalize();
