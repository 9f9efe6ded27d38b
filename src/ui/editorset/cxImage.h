#pragma once
// The image editor: shows a picture and lets the user replace it through the clipboard, a
// context menu (cut, copy, paste, delete, load, save and a custom item) and the picture file
// dialogs. Its edit value is the picture's stored form: the raw bytes the graphic class writes,
// held as a byte string in a string Variant (never recoded as text; equality compares bytes), so
// that it maps straight onto a binary field. A standalone editor that neither centres nor
// stretches scrolls a larger picture with its own scroll bars.
//
// The unit also keeps the list of graphic classes the editor knows (GraphicClassList: bitmap,
// icon, metafile, JPEG, then PNG) and the images of the context menu (MenuImages).

#include <memory>
#include <vector>

#include "ui/editors/cxEdit.h"

class TBitmap;
class TCanvas;
class TGraphic;
class TImageList;
class TPicture;
class TPopupMenu;

enum TcxImageTransparency { gtDefault, gtOpaque, gtTransparent };
BX_ENUM_NAMES(TcxImageTransparency, "gtDefault", "gtOpaque", "gtTransparent")
enum TcxPopupMenuItem { pmiCut, pmiCopy, pmiPaste, pmiDelete, pmiLoad, pmiSave, pmiCustom };
BX_ENUM_NAMES(TcxPopupMenuItem, "pmiCut", "pmiCopy", "pmiPaste", "pmiDelete", "pmiLoad", "pmiSave", "pmiCustom")
using TcxPopupMenuItems = TSet<TcxPopupMenuItem>;

class TcxCustomImage;

using TcxImageAssignPictureEvent = Event<void(TObject* Sender, TPicture* Picture)>;
using TcxImageGraphicClassEvent = Event<void(TObject* AItem, Integer ARecordIndex, bool APastingFromClipboard,
                                             TClass& AGraphicClass)>;
using TcxImageEditGraphicClassEvent = Event<void(TObject* Sender, bool APastingFromClipboard, TClass& AGraphicClass)>;

// ---- Unit-level routines ------------------------------------------------------------------------------------

// The graphic classes the editor knows, in this order: TBitmap, TIcon, TMetafile, TJPEGImage,
// TPngImage. Made on first use.
std::vector<TClass>& GraphicClassList();
// The class of GraphicClassList with that name (case ignored), or none.
TClass FindGraphicClassByName(const String& AName);
// The images of the context menu (cut, copy, paste, delete, load, save at 0..5), made by the
// unit's start (or on first use).
TImageList* MenuImages();
// Fills the picture from a value: a string of bytes in the graphic class's stream format,
// optionally behind an 8-byte header (count 1, type 0x0100, size of the rest). No class: a
// bitmap. Anything else, or bytes the class cannot read, leaves the picture empty.
void LoadPictureFromValue(TPicture* APicture, TClass AGraphicClass, const Variant& AValue);
// The picture's bytes as a byte string (empty for no picture or an empty one).
String SavePictureToValue(TPicture* APicture);
// The largest rectangle of proportions W : H at R's top-left corner inside R; an empty rectangle
// at R's top-left when R is empty or W or H is not above 0 (then nothing is drawn).
TRect FitProportionally(const TRect& R, int W, int H);

// The image editor's unit start and stop (counted: the first start and the last stop do the
// work). Start registers the menu bitmaps "CXMENUIMAGE_*", loads MenuImages and registers the
// editor kind "Image|Represents an image editor"; stop frees the shared objects.
void cxRegisterImage();
void cxUnregisterImage();

// ---- Settings -------------------------------------------------------------------------------------------------

class TcxPopupMenuLayout : public TPersistent {
  BX_CLASS(TcxPopupMenuLayout, TPersistent)
public:
  static void PublishProperties(TPublisher<TcxPopupMenuLayout>& P);
  TcxPopupMenuLayout();
  ~TcxPopupMenuLayout() override;
  void Assign(TPersistent* Source) override;

  const String& CustomMenuItemCaption() const { return FCustomMenuItemCaption; }
  void SetCustomMenuItemCaption(const String& Value) { FCustomMenuItemCaption = Value; }
  // Made empty on first read; writing copies the bitmap (null frees the owned one).
  TBitmap* CustomMenuItemGlyph();
  void SetCustomMenuItemGlyph(TBitmap* Value);
  bool HasCustomMenuItemGlyph() const;
  TcxPopupMenuItems MenuItems() const { return FMenuItems; }
  void SetMenuItems(TcxPopupMenuItems Value) { FMenuItems = Value; }

private:
  String FCustomMenuItemCaption;
  std::unique_ptr<TBitmap> FCustomMenuItemGlyph;
  TcxPopupMenuItems FMenuItems{pmiCut, pmiCopy, pmiPaste, pmiDelete, pmiLoad, pmiSave};
};

class TcxCustomImageProperties : public TcxCustomEditProperties {
  BX_CLASS(TcxCustomImageProperties, TcxCustomEditProperties)
public:
  explicit TcxCustomImageProperties(TPersistent* AOwner);
  ~TcxCustomImageProperties() override;
  void Assign(TPersistent* Source) override;
  void DefineProperties(TFiler* Filer) override;

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  bool Center() const { return FCenter; }
  void SetCenter(bool Value);
  const String& CustomFilter() const { return FCustomFilter; }
  void SetCustomFilter(const String& Value) { FCustomFilter = Value; }
  int DefaultContentHeight() const { return 15; }
  TClass GraphicClass() const { return FGraphicClass; }
  void SetGraphicClass(TClass Value);
  // The class's name ("" for none); an empty name sets none, an unknown one changes nothing.
  String GraphicClassName() const;
  void SetGraphicClassName(const String& Value);
  bool IsGraphicClassNameStored() const;
  TcxImageTransparency GraphicTransparency() const { return FGraphicTransparency; }
  void SetGraphicTransparency(TcxImageTransparency Value);
  TcxPopupMenuLayout* PopupMenuLayout() const { return FPopupMenuLayout.get(); }
  void SetPopupMenuLayout(TcxPopupMenuLayout* Value) { FPopupMenuLayout->Assign(Value); }
  bool ShowFocusRect() const { return FShowFocusRect; }
  void SetShowFocusRect(bool Value);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool Value);

  TcxImageAssignPictureEvent OnAssignPicture;
  TNotifyEvent OnCustomClick;
  TcxImageGraphicClassEvent OnGetGraphicClass;

  // The first class of GraphicClassList (none when the list is empty).
  static TClass GetDefaultGraphicClass();
  // The class to read a value with: GraphicClass when set; else TBitmap when pasting (none
  // otherwise), which OnGetGraphicClass may change.
  TClass GetGraphicClass(TObject* AItem, Integer ARecordIndex, bool APastingFromClipboard = false);

  bool CanValidate() override { return true; }
  TcxCustomEditViewDataClass GetViewDataClass() override;
  TClass GetContainerClass() override;
  TClass GetViewInfoClass() override;
  void GetValueDisplayText(const Variant& AEditValue, String& AText) override;
  int GetFeatureFlags() override { return TcxCustomEditProperties::GetFeatureFlags() | 1; }
  int GetOperationFlags() override { return TcxCustomEditProperties::GetOperationFlags() | 6; }
  bool KeepsEntryValue() override { return true; }
  void ValidateDisplayValue(Variant& ADisplayValue, String& AErrorText, bool& AError, TcxCustomEdit* AEdit) override;

private:
  template <class T>
  void Store(T& AField, T Value) {
    if (AField == Value) return;
    AField = Value;
    Changed();
  }
  String FCaption;
  bool FCenter = true;
  String FCustomFilter;
  TClass FGraphicClass;
  TcxImageTransparency FGraphicTransparency = gtDefault;
  std::unique_ptr<TcxPopupMenuLayout> FPopupMenuLayout;
  bool FShowFocusRect = true;
  bool FStretch = false;
};

class TcxImageProperties : public TcxCustomImageProperties {
  BX_CLASS(TcxImageProperties, TcxCustomImageProperties)
public:
  static void PublishProperties(TPublisher<TcxImageProperties>& P);
  explicit TcxImageProperties(TPersistent* AOwner) : TcxCustomImageProperties(AOwner) {}
};

// ---- View ------------------------------------------------------------------------------------------------------

class TcxImageViewInfo : public TcxCustomEditViewInfo {
  BX_CLASS(TcxImageViewInfo, TcxCustomEditViewInfo)
public:
  explicit TcxImageViewInfo(TObject* AOwner = nullptr);
  ~TcxImageViewInfo() override;

  bool FreePicture = false;          // the picture is the view info's own (a cell's)
  std::unique_ptr<TBitmap> TempBitmap;  // the off-screen bitmap, kept between paints
  bool ShowFocusRect = false;
  TPoint TopLeft{};                  // the scroll offset
  String Caption;
  bool Center = true;
  TPicture* Picture = nullptr;       // the editor's, or the own one (FreePicture)
  bool Stretch = false;
  // What the cell's own picture was decoded from (a value is decoded once per change).
  String DecodedValue;
  bool HasDecodedValue = false;
  TClass DecodedClass = nullptr;
  // How many times a value was decoded, and how often the off-screen bitmap was made anew
  // (for tests and diagnostics).
  int DecodeCount = 0;
  int TempBitmapAllocations = 0;
  // How many times the off-screen bitmap was drawn anew; while the picture, its place, the
  // visible part and the background stay, a paint copies the bitmap kept from the last one.
  int PictureRenderCount = 0;
  // The picture changed: the next paint draws it anew.
  void PictureChanged() { FRendered.Valid = false; }

  void PaintFrameAndBackground(TcxCanvas& ACanvas) override;
  // Only a caption shown in place of an empty picture depends on the state alone.
  bool IsStateRelevant() override;
  // Paints R (the client rectangle) with the picture, as the paint operation does.
  void PaintImage(TcxCanvas& ACanvas);
  // The picture's destination for the client rectangle (before clipping).
  TRect PictureDestination() const;
  // Gives the view info a picture of its own when it has the editor's.
  TPicture* OwnPicture();

private:
  void DrawFocusFrame(TCanvas& C, const TRect& R);
  void DrawGraphic(TcxCanvas& ACanvas, const TRect& D, const TRect& R);
  std::unique_ptr<TPicture> FOwnPicture;
  // What the off-screen bitmap shows.
  struct {
    bool Valid = false;
    const TGraphic* Graphic = nullptr;
    bool GraphicTransparent = false;
    TRect Destination{}, Visible{};
    TColor Background = 0;
  } FRendered;
};

class TcxImageViewData : public TcxCustomEditViewData {
  BX_CLASS(TcxImageViewData, TcxCustomEditViewData)
public:
  using TcxCustomEditViewData::TcxCustomEditViewData;
  static bool IsNativeStyleFor(TcxLookAndFeel* ALookAndFeel) {
    return TcxCustomEditViewData::IsNativeStyleFor(ALookAndFeel);
  }
  void CalculateViewInfo(TcxCanvas& ACanvas, const TRect& ABounds, bool AIsMouseEvent, TcxCustomEditViewInfo* AViewInfo,
                         TShiftState AShift, int AButton, const TPoint& P) override;
  void EditValueToDrawValue(TcxCanvas& ACanvas, const Variant& AEditValue, TcxCustomEditViewInfo* AViewInfo) override;
  void GetContentSize(TcxCanvas& ACanvas, const Variant& AEditValue, TSize& ASize,
                      const TcxEditSizeProperties& AEditSizeProperties) override;

private:
  TcxCustomImageProperties* ImageProperties() const { return static_cast<TcxCustomImageProperties*>(Properties); }
};

// ---- The editor -------------------------------------------------------------------------------------------------

class TcxCustomImage : public TcxCustomEdit {
  BX_CLASS(TcxCustomImage, TcxCustomEdit)
public:
  explicit TcxCustomImage(TComponent* AOwner);
  TcxCustomImage(TComponent* AOwner, bool AIsInplace);
  ~TcxCustomImage() override;

  TcxCustomImageProperties* Properties() const {
    return static_cast<TcxCustomImageProperties*>(TcxCustomEdit::Properties());
  }
  TcxCustomImageProperties* ActiveProperties() {
    return static_cast<TcxCustomImageProperties*>(GetEffectiveProperties());
  }
  TPicture* Picture() const { return FPicture.get(); }
  void SetPicture(TPicture* Value);
  TcxImageViewInfo* ImageViewInfo() const { return dynamic_cast<TcxImageViewInfo*>(ViewInfo()); }
  // The clipboard format for graphic classes other than the known ones.
  UINT ClipboardFormat() const { return FClipboardFormat; }
  // The context menu (built on first use; null before).
  TPopupMenu* ContextMenu() const { return FContextMenu.get(); }
  bool IsDialogShown() const { return FDialogShown; }

  TcxImageEditGraphicClassEvent OnGetGraphicClass;

  // Commands of the context menu and the keys.
  void CopyToClipboard() override;
  void CutToClipboard() override;
  void PasteFromClipboard() override;
  void ClearEditValue() override;
  void LoadPictureWithDialog();
  void SavePictureWithDialog();
  virtual bool CanPastePicture();
  virtual void FireCustomClick();
  // The class values are read with (pasting: the class a pasted bitmap becomes).
  virtual TClass GetGraphicClass(bool APastingFromClipboard = false);
  // Builds the menu on first use and sets its captions, visibility and enabled states.
  void PrepareContextMenu();
  // Runs a menu command by its tag: 0 cut, 1 copy, 2 paste, 3 delete, 4 load, 5 save, 6 custom.
  void RunMenuCommand(int ATag);
  // Fires the OnAssignPicture handlers and asks for editing, as validation does.
  void FireAssignPicture();

  // Overrides of the framework.
  TClass GetPropertiesClass() override { return TcxCustomImageProperties::StaticClass(); }
  bool CanAutoSizeEdit() override;
  bool IsAutoWidth() override { return true; }
  Variant GetEditValue() override;
  void ApplyEditValue(const Variant& Value, bool AIsUserAction) override;
  void HandlePropertiesChanged(TObject* Sender) override;
  void HandleFocusStateChange() override;
  bool StoresEditValue() override { return false; }
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(uint32_t& Key) override;
  bool HasScrollBars() const override { return true; }
  // The layout (and with it the room the picture has) exists only with the window: a picture
  // set before, as a form file sets it while loading, gets its scroll bars here.
  void CreateHandle() override;
  void CalcScrollBarsInfo() override;
  void HandleScroll(TScrollBarKind AKind, TScrollCode ACode, int& APosition) override;
  void RecalcScrollBars() override;
  // While a file dialog runs the editor counts as focused.
  bool Focused() const override;
  bool IsFocused() override { return Focused(); }

  void HandlePictureChange(TObject* Sender);
  void ResetScrollPosition();
  void ApplyScrollOffset();

  // The own menu at the point (a keyboard request, (-1, -1), at client point (10, 10)) unless
  // the editor has a popup menu of its own or the layout shows no item.
  void DoContextPopup(TPoint MousePos, bool& Handled) override;

private:
  void InitializeImage();
  void MenuItemClick(TObject* Sender);
  void RunWithUserAction(void (TcxCustomImage::*ACommand)());
  UINT FClipboardFormat = 0;
  std::unique_ptr<TPopupMenu> FContextMenu;
  bool FFromValue = false;
  bool FDialogShown = false;
  std::unique_ptr<TPicture> FPicture;
};

class TcxImage : public TcxCustomImage {
  BX_CLASS(TcxImage, TcxCustomImage)
public:
  static void PublishProperties(TPublisher<TcxImage>& P);
  explicit TcxImage(TComponent* AOwner);
  TcxImage(TComponent* AOwner, bool AIsInplace);
  TcxImageProperties* Properties() const { return static_cast<TcxImageProperties*>(TcxCustomEdit::Properties()); }
  void SetProperties(TcxImageProperties* Value) { TcxCustomEdit::Properties()->Assign(Value); }
  TClass GetPropertiesClass() override { return TcxImageProperties::StaticClass(); }
};
