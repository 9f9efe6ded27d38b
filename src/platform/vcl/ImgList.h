#pragma once
// Image lists: images of one size with their transparency, drawn in the normal, transparent,
// selected (blended with the highlight colour), focused and disabled (embossed) styles, with
// overlays; change links tell the controls that show the images. The images live in the
// common controls' image list that Handle returns (the controls draw it with ImageList_Draw /
// ImageList_DrawEx; the handle dies with the list, and a stale handle fails, never crashes).

#include <memory>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/controls/ImageList.h"
#include "platform/vcl/Graphics.h"

enum TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };
enum TImageType { itImage, itMask };
BX_ENUM_NAMES(TDrawingStyle, "dsFocus", "dsSelected", "dsNormal", "dsTransparent")
BX_ENUM_NAMES(TImageType, "itImage", "itMask")
using TOverlay = int;  // 0..14
constexpr int MAX_OVERLAYS = 15;

class TCustomImageList;

// Registered with an image list; its OnChange fires on every change of the list. A link
// unregisters itself when destroyed, and the list clears the links' Sender when it goes.
class TChangeLink : public TObject {
  BX_CLASS(TChangeLink, TObject)
public:
  TChangeLink() = default;
  ~TChangeLink() override;
  TCustomImageList* Sender() const { return FSender; }
  void SetSender(TCustomImageList* Value) { FSender = Value; }
  virtual void Change();
  TNotifyEvent OnChange;

private:
  TCustomImageList* FSender = nullptr;
};

class TCustomImageList : public TComponent {
  BX_CLASS(TCustomImageList, TComponent)
public:
  explicit TCustomImageList(TComponent* AOwner);
  // A list of the given image size without owner (the sized constructor).
  TCustomImageList(int AWidth, int AHeight);
  ~TCustomImageList() override;
  void Assign(TPersistent* Source) override;

  // Adds the bitmap as images (a bitmap wider than the list gives several). Mask: white pixels
  // are transparent; without a mask every pixel is opaque. Returns the first index, -1 for an
  // empty bitmap.
  int Add(TBitmap* Image, TBitmap* Mask);
  // The pixels of MaskColor become transparent (clDefault: the colour of the bitmap's top-left
  // pixel).
  int AddMasked(TBitmap* Image, TColor MaskColor);
  int AddIcon(TIcon* Image);
  int AddImages(TCustomImageList* Value);
  void Insert(int Index, TBitmap* Image, TBitmap* Mask);
  void InsertMasked(int Index, TBitmap* Image, TColor MaskColor);
  void Replace(int Index, TBitmap* Image, TBitmap* Mask);
  void ReplaceMasked(int Index, TBitmap* NewImage, TColor MaskColor);
  void Delete(int Index);
  void Clear();
  void Move(int CurIndex, int NewIndex);
  int Count() const { return ImageList_GetImageCount(FHandle); }

  // Image Index drawn normally over a white Width x Height bitmap; false for a bad index.
  bool GetBitmap(int Index, TBitmap* Image);
  // The mask as a monochrome bitmap (white transparent).
  bool GetMask(int Index, TBitmap* Image);
  void GetIcon(int Index, TIcon* Image);

  void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true);
  void Draw(TCanvas* Canvas, int X, int Y, int Index, TDrawingStyle ADrawingStyle, TImageType AImageType,
            bool Enabled = true);
  void DrawOverlay(TCanvas* Canvas, int X, int Y, int ImageIndex, TOverlay Overlay, bool Enabled = true);
  // Makes image ImageIndex overlay number Overlay (0..14, drawn with the overlay mask of
  // Overlay + 1); false for bad values.
  bool Overlay(int ImageIndex, TOverlay Overlay);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // A new size clears the list.
  void SetWidth(int Value) { SetSize(Value, FHeight); }
  void SetHeight(int Value) { SetSize(FWidth, Value); }
  void SetSize(int AWidth, int AHeight);
  TColor BkColor() const;
  void SetBkColor(TColor Value);
  TColor BlendColor() const { return FBlendColor; }
  void SetBlendColor(TColor Value);
  TDrawingStyle DrawingStyle() const { return FDrawingStyle; }
  void SetDrawingStyle(TDrawingStyle Value);
  TImageType ImageType() const { return FImageType; }
  void SetImageType(TImageType Value);
  bool Masked() const { return FMasked; }
  void SetMasked(bool Value);
  int AllocBy() const { return FAllocBy; }
  void SetAllocBy(int Value) { FAllocBy = Value > 0 ? Value : 1; }
  bool ShareImages() const { return FShareImages; }
  void SetShareImages(bool Value) { FShareImages = Value; }

  HIMAGELIST Handle() const { return FHandle; }
  bool HandleAllocated() const { return FHandle != nullptr; }

  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  void RegisterChanges(TChangeLink* Value);
  void UnRegisterChanges(TChangeLink* Value);
  TNotifyEvent OnChange;

  void DefineProperties(TFiler* Filer) override;

  // One image's pixels (Width x Height, 0xAARRGGBB with straight alpha); empty for a bad index.
  std::vector<uint32_t> ImagePixels(int Index) const;
  // The image of overlay Overlay (0..14), -1 for none.
  int OverlayImage(int Overlay) const;

protected:
  virtual void Change();
  virtual void DoDraw(int Index, TCanvas* Canvas, int X, int Y, UINT Style, bool Enabled = true);

private:
  void Init();
  int InsertImages(int Index, std::vector<std::vector<uint32_t>>& Images);
  std::vector<std::vector<uint32_t>> Slice(TBitmap* Image, TBitmap* Mask, bool UseColor, TColor MaskColor);
  void CheckIndex(int Index) const;
  void ReadImages(TStream& Stream);
  void WriteImages(TStream& Stream);

  int FWidth = 16, FHeight = 16;
  TColor FBkColor = clNone;
  TColor FBlendColor = clNone;
  TDrawingStyle FDrawingStyle = dsNormal;
  TImageType FImageType = itImage;
  bool FMasked = true;
  bool FShareImages = false;
  int FAllocBy = 4;
  int FUpdateCount = 0;
  bool FChanged = false;
  HIMAGELIST FHandle = nullptr;
  std::vector<TChangeLink*> FLinks;
};

class TImageList : public TCustomImageList {
  BX_CLASS(TImageList, TCustomImageList)
public:
  static void PublishProperties(TPublisher<TImageList>& P);
  explicit TImageList(TComponent* AOwner) : TCustomImageList(AOwner) {}
  TImageList(int AWidth, int AHeight) : TCustomImageList(AWidth, AHeight) {}
};
