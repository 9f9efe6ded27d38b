#pragma once
// The blob editor: shows a BLOB value (a memo text, a picture, an OLE object or raw data) in one
// line as an icon or a short text, and edits memo texts in a popup memo and pictures in a popup
// image editor, with Cancel and OK buttons in the popup's system panel.

#include <memory>

#include "ui/editors/cxMemo.h"
#include "ui/editorset/cxImage.h"
#include "ui/editorset/cxDropDownEditPopupEdit.h"
#include "ui/editorset/cxDropDownEditPopupWindow.h"

class TcxButton;
class TcxCustomBlobEdit;
class TImageList;

enum TcxBlobEditKind { bekAuto, bekMemo, bekPict, bekOle, bekBlob };
BX_ENUM_NAMES(TcxBlobEditKind, "bekAuto", "bekMemo", "bekPict", "bekOle", "bekBlob")
enum TcxBlobPaintStyle { bpsDefault, bpsIcon, bpsText };
BX_ENUM_NAMES(TcxBlobPaintStyle, "bpsDefault", "bpsIcon", "bpsText")

inline constexpr char cxSBlobEditRegistration[] = "BlobEdit|Represents the BLOB editor";

// The eight icons (null and filled for BLOB, memo, picture, OLE) from the "CXBMBLOB_*" bitmaps;
// made by the unit's start, none before.
TImageList* BlobImages();
// Registers the bitmaps and builds the icon list (the unit's start step does both).
void LoadBlobImages();
void FreeBlobImages();

class TcxCustomBlobEditProperties : public TcxCustomPopupEditProperties {
  BX_CLASS(TcxCustomBlobEditProperties, TcxCustomPopupEditProperties)
public:
  explicit TcxCustomBlobEditProperties(TPersistent* AOwner);

  bool AlwaysSaveData() const { return FAlwaysSaveData; }
  void SetAlwaysSaveData(bool Value) { FAlwaysSaveData = Value; }
  TcxBlobEditKind BlobEditKind() const { return FBlobEditKind; }
  // Button 0 becomes a down button for memo and picture kinds, an ellipsis for the others.
  void SetBlobEditKind(TcxBlobEditKind Value);
  TcxBlobPaintStyle BlobPaintStyle() const { return FBlobPaintStyle; }
  void SetBlobPaintStyle(TcxBlobPaintStyle Value);
  bool MemoAutoReplace() const { return FMemoAutoReplace; }
  void SetMemoAutoReplace(bool Value) { FMemoAutoReplace = Value; }
  bool MemoWantReturns() const { return FMemoWantReturns; }
  void SetMemoWantReturns(bool Value) { FMemoWantReturns = Value; }
  bool MemoWantTabs() const { return FMemoWantTabs; }
  void SetMemoWantTabs(bool Value) { FMemoWantTabs = Value; }
  bool MemoOEMConvert() const { return FMemoOEMConvert; }
  void SetMemoOEMConvert(bool Value) { FMemoOEMConvert = Value; }
  bool MemoWordWrap() const { return FMemoWordWrap; }
  void SetMemoWordWrap(bool Value) { FMemoWordWrap = Value; }
  int MemoMaxLength() const { return FMemoMaxLength; }
  void SetMemoMaxLength(int Value) { FMemoMaxLength = Value; }
  TEditCharCase MemoCharCase() const { return FMemoCharCase; }
  void SetMemoCharCase(TEditCharCase Value) { FMemoCharCase = Value; }
  TScrollStyle MemoScrollBars() const { return FMemoScrollBars; }
  void SetMemoScrollBars(TScrollStyle Value) { FMemoScrollBars = Value; }
  bool PictureAutoSize() const { return FPictureAutoSize; }
  void SetPictureAutoSize(bool Value) { FPictureAutoSize = Value; }
  const String& PictureFilter() const { return FPictureFilter; }
  void SetPictureFilter(const String& Value) { FPictureFilter = Value; }
  bool ShowExPopupItems() const { return FShowExPopupItems; }
  void SetShowExPopupItems(bool Value) { FShowExPopupItems = Value; }
  bool ShowPicturePopup() const { return FShowPicturePopup; }
  void SetShowPicturePopup(bool Value) { FShowPicturePopup = Value; }
  // The class pictures are read and pasted with in the popup image (none: decided per value).
  TClass PictureGraphicClass() const { return FPictureGraphicClass; }
  void SetPictureGraphicClass(TClass Value);
  // The class's name ("" for none); an empty name sets none, an unknown one changes nothing.
  String PictureGraphicClassName() const;
  void SetPictureGraphicClassName(const String& Value);
  bool IsPictureGraphicClassNameStored() const;
  TcxImageTransparency PictureTransparency() const { return FPictureTransparency; }
  void SetPictureTransparency(TcxImageTransparency Value) { FPictureTransparency = Value; }

  // Fired when a picture from the popup is taken over.
  TcxImageAssignPictureEvent OnAssignPicture;
  // Lets the application choose the graphic class per record (PictureGraphicClass none).
  TcxImageGraphicClassEvent OnGetGraphicClass;

  // The first class of the image editor's GraphicClassList (none when the list is empty).
  static TClass GetDefaultPictureGraphicClass();
  // PictureGraphicClass when set; else TBitmap when pasting (none otherwise), which
  // OnGetGraphicClass may change.
  TClass GetGraphicClass(TObject* AItem, Integer ARecordIndex, bool APastingFromClipboard = false);

  // An automatic kind taken from the default-values provider's BLOB kind (BLOB without a
  // provider); stays automatic while the provider has no data.
  void ResolveBlobEditKind();

  void Assign(TPersistent* Source) override;
  void DefineProperties(TFiler* Filer) override;
  TClass GetContainerClass() override;
  TClass GetViewInfoClass() override;
  TcxCustomEditViewDataClass GetViewDataClass() override;
  bool CompareDisplayValues(const Variant& AValue1, const Variant& AValue2) override;
  void GetValueDisplayText(const Variant& AEditValue, String& AText) override;
  int GetFeatureFlags() override;
  bool AcceptsEditValue(const Variant&) override { return true; }
  bool OpensPopupOnClick() override { return true; }

private:
  bool FAlwaysSaveData = true;
  TcxBlobEditKind FBlobEditKind = bekAuto;
  TcxBlobPaintStyle FBlobPaintStyle = bpsIcon;
  bool FMemoAutoReplace = false, FMemoWantReturns = true, FMemoWantTabs = true, FMemoOEMConvert = false,
       FMemoWordWrap = true;
  int FMemoMaxLength = 0;
  TEditCharCase FMemoCharCase = ecNormal;
  TScrollStyle FMemoScrollBars = ssNone;
  bool FPictureAutoSize = true;
  String FPictureFilter;
  bool FShowExPopupItems = true, FShowPicturePopup = true;
  TClass FPictureGraphicClass;
  TcxImageTransparency FPictureTransparency = gtDefault;
};

class TcxBlobEditProperties : public TcxCustomBlobEditProperties {
  BX_CLASS(TcxBlobEditProperties, TcxCustomBlobEditProperties)
public:
  static void PublishProperties(TPublisher<TcxBlobEditProperties>& P);
  using TcxCustomBlobEditProperties::TcxCustomBlobEditProperties;
};

// The closed editor's text of a value: the memo text itself while editing a memo; otherwise by
// the paint style ("(memo)"/"(MEMO)", "(picture)"/"(PICTURE)", or the memo's first line).
String GetBlobDisplayText(const Variant& AValue, TcxCustomBlobEditProperties* AProperties, bool AEditing);

// What a key in the popup does: 1 closes keeping the content (mrOk), 2 discards it (mrCancel),
// 0 nothing. A closing key is zeroed.
int GetPopupKeyResult(uint16_t& Key, TShiftState Shift, bool AEnterCloses, bool AAlwaysSaveData);
// Whether a closed popup's content becomes the value: changed, closed by OK (or not by Cancel
// with AlwaysSaveData), and the editing request granted (asked only then).
bool BlobPopupKeepsContent(int AModalResult, bool AAlwaysSaveData, bool AChanged, const std::function<bool()>& ARequestEditing);

// Where the Cancel (and OK) buttons go in the popup's system panel for a grip corner.
struct TcxBlobPopupButtonPlacement {
  TRect Cancel{}, Ok{};
  bool AnchoredToBottom = false;
};
TcxBlobPopupButtonPlacement CalcBlobPopupButtons(TcxEditPopupCorner ACorner, int AWindowWidth, const TRect& AGrip,
                                                 int AMinPanelHeight, int AButtonHeight, int AButtonWidth, bool AHasOk);

class TcxBlobEditViewInfo : public TcxCustomTextEditViewInfo {
  BX_CLASS(TcxBlobEditViewInfo, TcxCustomTextEditViewInfo)
public:
  explicit TcxBlobEditViewInfo(TObject* AOwner = nullptr) : TcxCustomTextEditViewInfo(AOwner) {}
  TRect IconRect{};
  int IconIndex = -1;  // -1: text mode
  void PaintFrameAndBackground(TcxCanvas& ACanvas) override;
  void Offset(int DX, int DY) override;
};

class TcxBlobEditViewData : public TcxCustomDropDownEditViewData {
  BX_CLASS(TcxBlobEditViewData, TcxCustomDropDownEditViewData)
public:
  using TcxCustomDropDownEditViewData::TcxCustomDropDownEditViewData;
  void EditValueToDrawValue(TcxCanvas& ACanvas, const Variant& AEditValue, TcxCustomEditViewInfo* AViewInfo) override;
  void EditValueToDisplayText(const Variant& AEditValue, String& AText) override;
  void CalculateViewInfo(TcxCanvas& ACanvas, const TRect& ABounds, bool AIsMouseEvent, TcxCustomEditViewInfo* AViewInfo,
                         TShiftState AShift, int AButton, const TPoint& P) override;
  void GetContentSize(TcxCanvas& ACanvas, const Variant& AEditValue, TSize& ASize,
                      const TcxEditSizeProperties& AEditSizeProperties) override;
  int GetTextFlags() override;

private:
  int FIconIndex = -1;
};

// The popup's memo: keys that close the popup go to the blob editor first.
class TcxPopupMemo : public TcxMemo {
  BX_CLASS(TcxPopupMemo, TcxMemo)
public:
  explicit TcxPopupMemo(TComponent* AOwner) : TcxMemo(AOwner) {}
  TcxCustomBlobEdit* BlobEdit = nullptr;  // the owning editor
  // The next typed character replaces the whole text (a character that opened the popup).
  bool ReplaceOnNextChar = false;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void HandleEditKeyPress(char32_t& Key) override;

private:
  bool FSwallowChar = false;  // the character of a key that closed the popup
};

// The popup's image editor: keys that close the popup go to the blob editor first; Enter
// always closes.
class TcxPopupImage : public TcxImage {
  BX_CLASS(TcxPopupImage, TcxImage)
public:
  explicit TcxPopupImage(TComponent* AOwner) : TcxImage(AOwner) {}
  TcxCustomBlobEdit* BlobEdit = nullptr;  // the owning editor
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
};

class TcxCustomBlobEdit : public TcxCustomPopupEdit {
  BX_CLASS(TcxCustomBlobEdit, TcxCustomPopupEdit)
public:
  explicit TcxCustomBlobEdit(TComponent* AOwner);
  TcxCustomBlobEdit(TComponent* AOwner, bool AIsInplace);
  ~TcxCustomBlobEdit() override;

  TcxCustomBlobEditProperties* Properties() const {
    return static_cast<TcxCustomBlobEditProperties*>(TcxCustomEdit::Properties());
  }
  TcxCustomBlobEditProperties* ActiveProperties() {
    return static_cast<TcxCustomBlobEditProperties*>(GetEffectiveProperties());
  }
  TcxCustomEdit* PopupContent() const { return FPopupControl.get(); }
  // The popup's image editor while the content is a picture (null otherwise).
  TcxPopupImage* PopupImage() const { return dynamic_cast<TcxPopupImage*>(FPopupControl.get()); }
  // Lets a standalone editor choose the graphic class (PictureGraphicClass none).
  TcxImageEditGraphicClassEvent OnGetGraphicClass;
  // The class the popup image reads the value with (pasting: the class a pasted bitmap becomes).
  TClass GetGraphicClass(bool APastingFromClipboard = false);
  TcxButton* CancelButton() const { return FCancelButton.get(); }
  TcxButton* OkButton() const { return FOkButton.get(); }
  // The popup's result as its buttons and keys set it (0 for a close by focus loss).
  int PopupModalResult() const { return FModalResult; }
  // Closes the popup with a result (1 OK, 2 Cancel), as the popup's buttons and keys do.
  void ClosePopupWithResult(int AModalResult);
  // The popup's content changed: the OK button becomes enabled and default.
  void PopupContentChanged();

  TClass GetPropertiesClass() override { return TcxCustomBlobEditProperties::StaticClass(); }
  bool CanOpenPopup() override;
  void CreatePopupWindow() override;
  void InitPopup() override;
  void SetupPopupWindow() override;
  TWinControl* GetPopupFocusControl() override;
  TSize GetPopupContentSize() override;
  Variant GetEditingValue() override;
  void HandlePopupClosed(TObject* Sender) override;
  void HandlePropertiesChanged(TObject* Sender) override;
  void HandleEditKeyPress(char32_t& Key) override;
  // An open popup's memo and buttons follow the editor's colour and font.
  void HandleColorChange() override;
  void HandleFontChange() override;
  // The view shows the value (an icon or the memo's first line); its inner edit never holds the
  // value's text, so a long memo costs what shows, not its length, and no text read back from
  // the inner edit ever replaces the value.
  void SynchronizeDisplayValue() override;
  void SynchronizeEditValue() override {}
  void DisplayValueToEditValue(const Variant&) override {}
  // The text exists for memo content only: the popup memo's while the popup is open, else the
  // value's (any value's text while designing). Other kinds answer an empty text and take none.
  String GetEditingText() override { return GetControlText(); }
  String GetControlText() override;
  bool SetControlText(const String& AText) override;
  void SetTextAsUserEdit(const String& AText) override;

  void CreatePopupContent();
  void DestroyPopupContent();

private:
  template <class TControlClass>
  TControlClass* CreatePopupControl();
  bool CreatePictureContent();
  void CreatePopupButtons(bool AReadOnly);
  void SavePopupContent();
  void ConfirmPopupPicture();
  void HandlePopupImageClose(TcxCustomEdit* Sender, TcxEditCloseUpReason AReason);
  void PopupImageGraphicClass(TObject* Sender, bool APastingFromClipboard, TClass& AGraphicClass);
  void PopupImagePropertiesGraphicClass(TObject* AItem, Integer ARecordIndex, bool APastingFromClipboard,
                                        TClass& AGraphicClass);
  void EnableOkButton(TObject* Sender);
  void PopupContentEditing(TObject* Sender, bool& CanEdit);
  void ButtonClicked(TObject* Sender);
  bool PopupReadOnly();
  std::unique_ptr<TcxCustomEdit> FPopupControl;
  std::unique_ptr<TcxButton> FCancelButton, FOkButton;
  int FButtonWidth = 0;
  int FModalResult = 0;
  bool FAutoReplacePending = false;
};

class TcxBlobEdit : public TcxCustomBlobEdit {
  BX_CLASS(TcxBlobEdit, TcxCustomBlobEdit)
public:
  static void PublishProperties(TPublisher<TcxBlobEdit>& P);
  explicit TcxBlobEdit(TComponent* AOwner);
  TcxBlobEditProperties* Properties() const {
    return static_cast<TcxBlobEditProperties*>(TcxCustomEdit::Properties());
  }
  void SetProperties(TcxBlobEditProperties* Value) { TcxCustomEdit::Properties()->Assign(Value); }
  TClass GetPropertiesClass() override { return TcxBlobEditProperties::StaticClass(); }
};

// The unit's start (icons, then the editor kind "BlobEdit") and end (icons freed).
void cxBlobEditStart();
void cxBlobEditStop();
