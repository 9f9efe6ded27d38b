#pragma once
// The image combo box: a fixed-list combo box whose entries are (value, description, image)
// records. The edit value is the chosen item's Value, the text its Description, and an image of
// an image list is drawn beside it in the list and in the editor. A value without an item shows
// the default description and image.
//
// Value-to-item lookup uses an index built once per change of the items (the first item per
// value); items of mixed value kinds fall back to a walk. The widest description and the row
// heights are measured once per change of the items, the images or the font.

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/vcl/ImgList.h"
#include "ui/editorset/cxDropDownEditComboBox.h"

class TcxCustomImageComboBoxProperties;

// Finds, among texts numbered 0..n-1, the first from a start number on that begins with a prefix,
// in logarithmic time: the texts sorted once, and over that order a tree of blocks whose numbers
// are kept sorted (the texts with a prefix form one run of the sorted order).
class TcxTextPrefixIndex {
public:
  void Build(std::vector<String> ATexts);
  void Clear();
  // The smallest number >= AStart whose text begins with APrefix (byte-wise); -1 for none.
  int Find(const String& APrefix, int AStart) const;

private:
  std::vector<String> FSorted;             // the texts in byte order
  std::vector<std::vector<int>> FLevels;   // level k: numbers sorted within blocks of 2^k
};

enum TcxImageAlign { iaLeft, iaRight };
BX_ENUM_NAMES(TcxImageAlign, "iaLeft", "iaRight")

inline constexpr char cxSImageComboBoxRegistration[] =
    "ImageComboBox|Represents an editor displaying the list of images and text strings within the dropdown window";

class TcxImageComboBoxItem : public TCollectionItem {
  BX_CLASS(TcxImageComboBoxItem, TCollectionItem)
public:
  static void PublishProperties(TPublisher<TcxImageComboBoxItem>& P);
  explicit TcxImageComboBoxItem(TCollection* ACollection);

  const String& Description() const { return FDescription; }
  void SetDescription(const String& Value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  Integer Tag() const { return FTag; }
  void SetTag(Integer Value) { FTag = Value; }
  const Variant& Value() const { return FValue; }
  void SetValue(const Variant& Value);

  void Assign(TPersistent* Source) override;

private:
  String FDescription;
  int FImageIndex = -1;
  Integer FTag = 0;
  Variant FValue;
};

class TcxImageComboBoxItems : public TOwnedCollection {
  BX_CLASS(TcxImageComboBoxItems, TOwnedCollection)
public:
  explicit TcxImageComboBoxItems(TPersistent* AOwner);
  TcxImageComboBoxItem* Add() { return static_cast<TcxImageComboBoxItem*>(TCollection::Add()); }
  TcxImageComboBoxItem* Items(int AIndex) const { return static_cast<TcxImageComboBoxItem*>(TCollection::Items(AIndex)); }

protected:
  void Update(TCollectionItem* Item) override;
};

class TcxCustomImageComboBoxProperties : public TcxCustomComboBoxProperties {
  BX_CLASS(TcxCustomImageComboBoxProperties, TcxCustomComboBoxProperties)
public:
  explicit TcxCustomImageComboBoxProperties(TPersistent* AOwner);
  ~TcxCustomImageComboBoxProperties() override;

  const String& DefaultDescription() const { return FDefaultDescription; }
  void SetDefaultDescription(const String& Value);
  int DefaultImageIndex() const { return FDefaultImageIndex; }
  void SetDefaultImageIndex(int Value);
  TcxImageAlign ImageAlign() const { return FImageAlign; }
  void SetImageAlign(TcxImageAlign Value);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TCustomImageList* LargeImages() const { return FLargeImages; }
  void SetLargeImages(TCustomImageList* Value);
  // The list's images: LargeImages when assigned, else Images.
  TCustomImageList* ListImages() const { return FLargeImages ? FLargeImages : FImages; }
  TcxImageComboBoxItems* Items() const { return FItems.get(); }
  void SetItems(TcxImageComboBoxItems* Value) { FItems->Assign(Value); }
  bool MultiLineText() const { return FMultiLineText; }
  void SetMultiLineText(bool Value);
  bool ShowDescriptions() const { return FShowDescriptions; }
  void SetShowDescriptions(bool Value);

  // The first item with the value (-1 for none).
  int FindItemByValue(const Variant& AValue);
  // With ShowDescriptions, the first item whose description equals the text ignoring case.
  int FindItemByText(const String& AText);
  // With ShowDescriptions, the first item from AStart on whose description begins with the
  // prefix ignoring case (a prefix index made once per change of the items).
  int FindItemByPrefix(const String& APrefix, int AStart);
  // The description (empty without ShowDescriptions) and image of a value.
  void GetDisplayOfValue(const Variant& AValue, String& ADescription, int& AImageIndex);
  // The item's description or the default one, whatever ShowDescriptions says.
  String DescriptionOfValue(const Variant& AValue);
  // Told by the items: the lookup indexes are made again on first use.
  void ItemsChanged();

  void Assign(TPersistent* Source) override;
  void Changed() override;
  TClass GetContainerClass() override;
  TLookupDataFactory GetLookupDataClass() override;
  TcxCustomEditViewDataClass GetViewDataClass() override;
  TClass GetViewInfoClass() override;
  bool AcceptsEditValue(const Variant&) override { return true; }
  int GetFormatOptions() override { return 0; }
  int GetOperationFlags() override;
  bool CompareDisplayValues(const Variant& AValue1, const Variant& AValue2) override;
  void GetValueDisplayText(const Variant& AEditValue, String& AText) override { AText = DescriptionOfValue(AEditValue); }
  void PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditing) override;
  bool IsLookupItem(const String& AText) override { return FindItemByText(AText) >= 0; }
  void HandleComponentFreed(TObject* Sender, TComponent* AComponent) override;

  // Measuring cache of the list (per change of items, images or font).
  struct TMeasureCache {
    String FontKey;
    int TextWidth = -2;  // the width the multi-line rows were measured for
    int WidestDescription = -1;
    std::vector<int> RowHeights;
  } MeasureCache;

private:
  void ImagesChanged(TObject* Sender);
  void BuildValueIndex();
  String FDefaultDescription;
  int FDefaultImageIndex = -1;
  TcxImageAlign FImageAlign = iaLeft;
  TCustomImageList* FImages = nullptr;
  TCustomImageList* FLargeImages = nullptr;
  std::unique_ptr<TChangeLink> FImagesLink, FLargeImagesLink;
  std::unique_ptr<TcxImageComboBoxItems> FItems;
  bool FMultiLineText = false, FShowDescriptions = true;
  // Value index: 0 none built, 1 strings, 2 numbers, 3 mixed (walk).
  int FIndexKind = 0;
  std::unordered_map<String, int> FStringIndex;
  std::unordered_map<double, int> FNumberIndex;
  std::unordered_map<String, int> FTextIndex;  // lower-case description -> first item
  TcxTextPrefixIndex FPrefixIndex;             // over the lower-case descriptions
  bool FTextIndexValid = false;
  void BuildTextIndex();
};

class TcxImageComboBoxProperties : public TcxCustomImageComboBoxProperties {
  BX_CLASS(TcxImageComboBoxProperties, TcxCustomImageComboBoxProperties)
public:
  static void PublishProperties(TPublisher<TcxImageComboBoxProperties>& P);
  using TcxCustomImageComboBoxProperties::TcxCustomImageComboBoxProperties;
};

// ---- List, lookup data, view --------------------------------------------------------------------------------

class TcxImageComboBoxListBox : public TcxCustomComboBoxListBox {
  BX_CLASS(TcxImageComboBoxListBox, TcxCustomComboBoxListBox)
public:
  using TcxCustomComboBoxListBox::TcxCustomComboBoxListBox;
  TcxCustomImageComboBoxProperties* ImageProperties() const;
  // The width the rows' descriptions wrap in (multi-line rows).
  int RowTextWidth(bool AWithScrollBar) const;
  int MeasureItemHeight(int AIndex) override;
  int GetItemsHeight(int ACount) override;
  bool CustomDrawItem(TCanvas* ACanvas, int AIndex, const TRect& R, TOwnerDrawState AState) override;
  void AfterPrepare() override;

protected:
  void MeasureItem(int Index, int& Height) override { Height = MeasureItemHeight(Index); }

private:
  void EnsureRowHeights();
};

class TcxImageComboBoxLookupData : public TcxComboBoxLookupData {
  BX_CLASS(TcxImageComboBoxLookupData, TcxComboBoxLookupData)
public:
  using TcxComboBoxLookupData::TcxComboBoxLookupData;
  TcxCustomImageComboBoxProperties* ImageProperties();
  String GetItemText(int AIndex) override;
  int GetItemCount() override;
  int FindItemIndex(const String& AText) override;
  int FindPrefixItem(const String& APrefix, int AStart) override;
  TListFactory GetListClass() override;
  TSize GetListPreferredSize() override;
  void SyncListWithText() override;
  void GetDisplayTextOfKey(const Variant& AKey, String& AText) override;
};

class TcxImageComboBoxViewInfo : public TcxCustomComboBoxViewInfo {
  BX_CLASS(TcxImageComboBoxViewInfo, TcxCustomComboBoxViewInfo)
public:
  explicit TcxImageComboBoxViewInfo(TObject* AOwner = nullptr) : TcxCustomComboBoxViewInfo(AOwner) {}
  TCustomImageList* Images = nullptr;  // not owned
  int ImageIndex = -1;
  TcxImageAlign ImageAlign = iaLeft;
  bool ShowDescriptions = true;
  TRect ImageRect{};
  void PaintFrameAndBackground(TcxCanvas& ACanvas) override;
  void Offset(int DX, int DY) override;
};

class TcxImageComboBoxViewData : public TcxCustomComboBoxViewData {
  BX_CLASS(TcxImageComboBoxViewData, TcxCustomComboBoxViewData)
public:
  using TcxCustomComboBoxViewData::TcxCustomComboBoxViewData;
  void EditValueToDrawValue(TcxCanvas& ACanvas, const Variant& AEditValue, TcxCustomEditViewInfo* AViewInfo) override;
  void CalculateViewInfo(TcxCanvas& ACanvas, const TRect& ABounds, bool AIsMouseEvent, TcxCustomEditViewInfo* AViewInfo,
                         TShiftState AShift, int AButton, const TPoint& P) override;
  void GetContentSize(TcxCanvas& ACanvas, const Variant& AEditValue, TSize& ASize,
                      const TcxEditSizeProperties& AEditSizeProperties) override;

private:
  int FValueImageIndex = -1;
  bool FHasValueImage = false;
};

// ---- The editor -------------------------------------------------------------------------------------------------

class TcxCustomImageComboBox : public TcxCustomComboBox {
  BX_CLASS(TcxCustomImageComboBox, TcxCustomComboBox)
public:
  explicit TcxCustomImageComboBox(TComponent* AOwner);
  TcxCustomImageComboBox(TComponent* AOwner, bool AIsInplace);

  TcxCustomImageComboBoxProperties* Properties() const {
    return static_cast<TcxCustomImageComboBoxProperties*>(TcxCustomEdit::Properties());
  }
  TcxCustomImageComboBoxProperties* ActiveProperties() {
    return static_cast<TcxCustomImageComboBoxProperties*>(GetEffectiveProperties());
  }
  // The image the editor shows now: of the current item, else of the item with the edit value,
  // else the default one.
  int CurrentImageIndex();

  TClass GetPropertiesClass() override { return TcxCustomImageComboBoxProperties::StaticClass(); }
  void KeyToEditValue(const Variant& AKey, Variant& AEditValue) override;
  void PrepareValue(const Variant& ADisplayValue, Variant& AEditValue, bool AEditFocused) override;
  bool IsValidChar(char32_t AChar) override { return AChar >= 32 || TcxCustomComboBox::IsValidChar(AChar); }
  void SynchronizeDisplayValue() override;
  void HandlePropertiesChanged(TObject* Sender) override;
};

class TcxImageComboBox : public TcxCustomImageComboBox {
  BX_CLASS(TcxImageComboBox, TcxCustomImageComboBox)
public:
  static void PublishProperties(TPublisher<TcxImageComboBox>& P);
  explicit TcxImageComboBox(TComponent* AOwner);
  TcxImageComboBox(TComponent* AOwner, bool AIsInplace);
  TcxImageComboBoxProperties* Properties() const {
    return static_cast<TcxImageComboBoxProperties*>(TcxCustomEdit::Properties());
  }
  void SetProperties(TcxImageComboBoxProperties* Value) { TcxCustomEdit::Properties()->Assign(Value); }
  TClass GetPropertiesClass() override { return TcxImageComboBoxProperties::StaticClass(); }
};

// The editor kind "ImageComboBox" (left to the start-up registrations to call).
void cxImageComboBoxRegister();
void cxImageComboBoxUnregister();
