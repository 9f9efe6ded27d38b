// Image lists.

#include "platform/vcl/ImgList.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/Blit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SysColors.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

namespace {

COLORREF RgbOf(TColor c) {
  if (c == clNone) return CLR_NONE;
  if (c == clDefault) return CLR_DEFAULT;
  return ColorToRGB(c);
}

// COLORREF (0x00BBGGRR) to a pixel 0x00RRGGBB.
uint32_t PixelOf(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

// Blends premultiplied pixels (rows of w) onto the context at (x, y).
void BlendOnto(HDC dc, int x, int y, int w, int h, const std::vector<uint32_t>& px) {
  if (w <= 0 || h <= 0) return;
  auto s = std::make_unique<Surface>(w, h, 32);
  for (int r = 0; r < h; ++r) std::memcpy(s->ScanLine(r), px.data() + size_t(r) * size_t(w), size_t(w) * 4);
  HBITMAP bmp = CreateBitmapFromSurface(std::move(s), true);
  HDC mem = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mem, bmp);
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  AlphaBlend(dc, x, y, w, h, mem, 0, 0, w, h, bf);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(bmp);
}

}  // namespace

// ---- TChangeLink -----------------------------------------------------------------------------

TChangeLink::~TChangeLink() {
  if (FSender) FSender->UnRegisterChanges(this);
}

void TChangeLink::Change() {
  if (FSender) OnChange(FSender);
}

// ---- TCustomImageList ------------------------------------------------------------------------

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) { Init(); }

TCustomImageList::TCustomImageList(int AWidth, int AHeight) : TComponent(nullptr) {
  Init();
  try {
    SetSize(AWidth, AHeight);
  } catch (...) {
    ImageList_Destroy(FHandle);  // the destructor does not run for a failed constructor
    throw;
  }
}

void TCustomImageList::Init() {
  FHandle = ImageList_Create(FWidth, FHeight, ILC_COLOR32 | ILC_MASK, FAllocBy, FAllocBy);
  if (!FHandle) throw EOutOfMemory("Failed to create image list");
}

TCustomImageList::~TCustomImageList() {
  ImageList_Destroy(FHandle);
  for (TChangeLink* l : FLinks) l->SetSender(nullptr);
  FLinks.clear();
}

void TCustomImageList::Assign(TPersistent* Source) {
  if (auto* l = dynamic_cast<TCustomImageList*>(Source)) {
    if (l == this) return;
    BeginUpdate();
    ImageList_SetIconSize(FHandle, l->FWidth, l->FHeight);
    FWidth = l->FWidth;
    FHeight = l->FHeight;
    FBkColor = l->FBkColor;
    ImageList_SetBkColor(FHandle, ImageList_GetBkColor(l->FHandle));
    FBlendColor = l->FBlendColor;
    FDrawingStyle = l->FDrawingStyle;
    FImageType = l->FImageType;
    FMasked = l->FMasked;
    FAllocBy = l->FAllocBy;
    for (int i = 0, n = l->Count(); i < n; ++i) ImageList_InsertPixels(FHandle, -1, l->ImagePixels(i).data());
    for (int o = 1; o <= MAX_OVERLAYS; ++o)
      ImageList_SetOverlayImage(FHandle, ImageList_GetOverlayImage(l->FHandle, o), o);
    Change();
    EndUpdate();
    return;
  }
  TComponent::Assign(Source);
}

void TCustomImageList::Change() {
  if (FUpdateCount > 0) {
    FChanged = true;
    return;
  }
  FChanged = false;
  // A link may unregister (or another register) while told: walk a copy, skip the gone.
  std::vector<TChangeLink*> links = FLinks;
  for (TChangeLink* l : links)
    if (std::find(FLinks.begin(), FLinks.end(), l) != FLinks.end()) l->Change();
  OnChange(this);
}

void TCustomImageList::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0 && FChanged) Change();
}

void TCustomImageList::RegisterChanges(TChangeLink* Value) {
  if (!Value) return;
  if (Value->Sender() && Value->Sender() != this) Value->Sender()->UnRegisterChanges(Value);
  Value->SetSender(this);
  if (std::find(FLinks.begin(), FLinks.end(), Value) == FLinks.end()) FLinks.push_back(Value);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* Value) {
  auto it = std::find(FLinks.begin(), FLinks.end(), Value);
  if (it == FLinks.end()) return;
  FLinks.erase(it);
  Value->SetSender(nullptr);
}

void TCustomImageList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count()) throw EInvalidOperation("Invalid ImageList Index");
}

std::vector<uint32_t> TCustomImageList::ImagePixels(int Index) const {
  std::vector<uint32_t> px(size_t(FWidth) * size_t(FHeight));
  if (!ImageList_GetImagePixels(FHandle, Index, px.data())) px.clear();
  return px;
}

int TCustomImageList::OverlayImage(int Overlay) const {
  if (Overlay < 0 || Overlay >= MAX_OVERLAYS) return -1;
  return ImageList_GetOverlayImage(FHandle, Overlay + 1);
}

// Puts the images before Index (-1: after the last); the first new index, -1 for none.
int TCustomImageList::InsertImages(int Index, std::vector<std::vector<uint32_t>>& Images) {
  if (Images.empty()) return -1;
  int first = Index < 0 ? Count() : Index;
  for (size_t k = 0; k < Images.size(); ++k)
    if (ImageList_InsertPixels(FHandle, first + int(k), Images[k].data()) < 0)
      throw EInvalidOperation("Failed to add image");
  return first;
}

void TCustomImageList::SetSize(int AWidth, int AHeight) {
  if (AWidth < 1 || AHeight < 1 || AWidth > 4096 || AHeight > 4096)
    throw EInvalidOperation("Invalid image size");
  if (AWidth == FWidth && AHeight == FHeight) return;
  if (!ImageList_SetIconSize(FHandle, AWidth, AHeight)) throw EInvalidOperation("Invalid image size");
  FWidth = AWidth;
  FHeight = AHeight;
  Change();
}

TColor TCustomImageList::BkColor() const {
  // A colour set through the handle (ImageList_SetBkColor) shows here too.
  const COLORREF h = ImageList_GetBkColor(FHandle);
  if (h == RgbOf(FBkColor == clDefault ? clNone : FBkColor)) return FBkColor;
  return h == CLR_NONE ? clNone : TColor(h & 0x00FFFFFF);
}

void TCustomImageList::SetBkColor(TColor Value) {
  if (BkColor() == Value) return;
  FBkColor = Value;
  ImageList_SetBkColor(FHandle, RgbOf(Value == clDefault ? clNone : Value));
  Change();
}
void TCustomImageList::SetBlendColor(TColor Value) {
  if (FBlendColor == Value) return;
  FBlendColor = Value;
  Change();
}
void TCustomImageList::SetDrawingStyle(TDrawingStyle Value) {
  if (FDrawingStyle == Value) return;
  FDrawingStyle = Value;
  Change();
}
void TCustomImageList::SetImageType(TImageType Value) {
  if (FImageType == Value) return;
  FImageType = Value;
  Change();
}
void TCustomImageList::SetMasked(bool Value) {
  if (FMasked == Value) return;
  FMasked = Value;
  Change();
}

// Cuts a bitmap into images of the list's size, with alpha from the mask bitmap (white is
// transparent), from a mask colour, or from the pixels' own alpha (32-bit bitmaps with alpha).
std::vector<std::vector<uint32_t>> TCustomImageList::Slice(TBitmap* Image, TBitmap* Mask, bool UseColor,
                                                           TColor MaskColor) {
  std::vector<std::vector<uint32_t>> out;
  Surface* s = Image ? Image->GetSurface() : nullptr;
  if (!s) return out;
  Surface* m = Mask ? Mask->GetSurface() : nullptr;
  const int bw = s->Width(), bh = s->Height();
  const int count = std::max(1, bw / FWidth);
  uint32_t key = 0;
  if (UseColor) {
    if (MaskColor == clDefault)  // the top-left pixel, as the list's masks take it
      key = s->GetPixel32(0, 0) & 0x00FFFFFF;
    else
      key = PixelOf(ColorToRGB(MaskColor));
  }
  std::vector<uint32_t> row(static_cast<size_t>(bw)), mrow(static_cast<size_t>(bw));
  for (int k = 0; k < count; ++k) out.emplace_back(size_t(FWidth) * size_t(FHeight), 0);
  for (int y = 0; y < std::min(bh, FHeight); ++y) {
    s->ReadRow(y, 0, bw, row.data());
    const bool hasMask = m && y < m->Height();
    if (hasMask) m->ReadRow(y, 0, std::min(bw, m->Width()), mrow.data());
    for (int k = 0; k < count; ++k)
      for (int x = 0; x < FWidth; ++x) {
        int sx = k * FWidth + x;
        if (sx >= bw) break;
        uint32_t p = row[size_t(sx)];
        uint32_t rgb = p & 0x00FFFFFF;
        uint32_t a = 255;
        if (!FMasked)
          a = 255;
        else if (UseColor)
          a = rgb == key ? 0 : 255;
        else if (hasMask)
          a = (sx < m->Width() && (mrow[size_t(sx)] & 0x00FFFFFF) != 0) ? 0 : 255;
        else if (s->BitsPerPixel() == 32 && Image->PixelFormat() == pf32bit)
          a = p >> 24;
        out[size_t(k)][size_t(y) * size_t(FWidth) + size_t(x)] = (a << 24) | (a ? rgb : 0);
      }
  }
  return out;
}

int TCustomImageList::Add(TBitmap* Image, TBitmap* Mask) {
  auto imgs = Slice(Image, Mask, false, clNone);
  int first = InsertImages(-1, imgs);
  if (first >= 0) Change();
  return first;
}

int TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
  auto imgs = Slice(Image, nullptr, true, MaskColor);
  int first = InsertImages(-1, imgs);
  if (first >= 0) Change();
  return first;
}

int TCustomImageList::AddIcon(TIcon* Image) {
  if (!Image || !Image->Image()) return -1;
  const Surface* s = Image->Image();
  std::vector<uint32_t> px(size_t(FWidth) * size_t(FHeight), 0);
  // Stretched to the list's size (nearest pixel).
  for (int y = 0; y < FHeight; ++y)
    for (int x = 0; x < FWidth; ++x) {
      uint32_t p = s->GetPixel32(x * s->Width() / FWidth, y * s->Height() / FHeight);
      px[size_t(y) * size_t(FWidth) + size_t(x)] = FMasked ? p : (p | 0xFF000000u);
    }
  int index = ImageList_InsertPixels(FHandle, -1, px.data());
  if (index < 0) throw EInvalidOperation("Failed to add image");
  Change();
  return index;
}

int TCustomImageList::AddImages(TCustomImageList* Value) {
  if (!Value || Value->Count() == 0) return -1;
  if (Value->FWidth != FWidth || Value->FHeight != FHeight) throw EInvalidOperation("Invalid image size");
  int first = Count();
  // Read before adding: Value may be this list.
  std::vector<std::vector<uint32_t>> imgs;
  for (int i = 0, n = Value->Count(); i < n; ++i) imgs.push_back(Value->ImagePixels(i));
  InsertImages(-1, imgs);
  Change();
  return first;
}

void TCustomImageList::Insert(int Index, TBitmap* Image, TBitmap* Mask) {
  if (Index < 0 || Index > Count()) throw EInvalidOperation("Invalid ImageList Index");
  auto imgs = Slice(Image, Mask, false, clNone);
  InsertImages(Index, imgs);
  Change();
}

void TCustomImageList::InsertMasked(int Index, TBitmap* Image, TColor MaskColor) {
  if (Index < 0 || Index > Count()) throw EInvalidOperation("Invalid ImageList Index");
  auto imgs = Slice(Image, nullptr, true, MaskColor);
  InsertImages(Index, imgs);
  Change();
}

void TCustomImageList::Replace(int Index, TBitmap* Image, TBitmap* Mask) {
  CheckIndex(Index);
  auto imgs = Slice(Image, Mask, false, clNone);
  if (imgs.empty()) throw EInvalidOperation("Failed to replace image");
  ImageList_ReplacePixels(FHandle, Index, imgs[0].data());
  Change();
}

void TCustomImageList::ReplaceMasked(int Index, TBitmap* NewImage, TColor MaskColor) {
  CheckIndex(Index);
  auto imgs = Slice(NewImage, nullptr, true, MaskColor);
  if (imgs.empty()) throw EInvalidOperation("Failed to replace image");
  ImageList_ReplacePixels(FHandle, Index, imgs[0].data());
  Change();
}

void TCustomImageList::Delete(int Index) {
  if (Index == -1) {
    Clear();
    return;
  }
  CheckIndex(Index);
  ImageList_Remove(FHandle, Index);  // overlays of later images move with them
  Change();
}

void TCustomImageList::Clear() {
  ImageList_Remove(FHandle, -1);
  Change();
}

void TCustomImageList::Move(int CurIndex, int NewIndex) {
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  if (CurIndex == NewIndex) return;
  // Walked step by step to its place; the overlays keep their numbers.
  const int step = NewIndex > CurIndex ? 1 : -1;
  for (int i = CurIndex; i != NewIndex; i += step) ImageList_Copy(FHandle, i + step, FHandle, i, ILCF_SWAP);
  Change();
}

bool TCustomImageList::GetBitmap(int Index, TBitmap* Image) {
  if (!Image || Index < 0 || Index >= Count()) return false;
  Image->Assign(nullptr);
  Image->SetSize(FWidth, FHeight);  // a new bitmap is white
  ImageList_DrawEx(Handle(), Index, Image->Canvas()->Handle(), 0, 0, 0, 0, CLR_DEFAULT, CLR_NONE, ILD_NORMAL);
  Image->SetModified(true);
  return true;
}

bool TCustomImageList::GetMask(int Index, TBitmap* Image) {
  if (!Image || Index < 0 || Index >= Count()) return false;
  Image->Assign(nullptr);
  Image->SetPixelFormat(pf24bit);
  Image->SetSize(FWidth, FHeight);
  ImageList_DrawEx(Handle(), Index, Image->Canvas()->Handle(), 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_MASK);
  Image->SetPixelFormat(pf1bit);
  Image->SetModified(true);
  return true;
}

void TCustomImageList::GetIcon(int Index, TIcon* Image) {
  if (!Image) return;
  CheckIndex(Index);
  const std::vector<uint32_t> px = ImagePixels(Index);
  auto s = std::make_unique<Surface>(FWidth, FHeight, 32);
  for (int y = 0; y < FHeight; ++y)
    std::memcpy(s->ScanLine(y), px.data() + size_t(y) * size_t(FWidth), size_t(FWidth) * 4);
  Image->SetImage(std::move(s));
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) {
  Draw(Canvas, X, Y, Index, FDrawingStyle, FImageType, Enabled);
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, TDrawingStyle ADrawingStyle,
                            TImageType AImageType, bool Enabled) {
  static const UINT kStyles[] = {ILD_FOCUS, ILD_SELECTED, ILD_NORMAL, ILD_TRANSPARENT};
  UINT style = kStyles[ADrawingStyle];
  if (AImageType == itMask) style |= ILD_MASK;
  DoDraw(Index, Canvas, X, Y, style, Enabled);
}

void TCustomImageList::DrawOverlay(TCanvas* Canvas, int X, int Y, int ImageIndex, TOverlay Overlay, bool Enabled) {
  if (Overlay < 0 || Overlay >= MAX_OVERLAYS) return;
  static const UINT kStyles[] = {ILD_FOCUS, ILD_SELECTED, ILD_NORMAL, ILD_TRANSPARENT};
  UINT style = kStyles[FDrawingStyle] | INDEXTOOVERLAYMASK(UINT(Overlay) + 1);
  if (FImageType == itMask) style |= ILD_MASK;
  DoDraw(ImageIndex, Canvas, X, Y, style, Enabled);
}

bool TCustomImageList::Overlay(int ImageIndex, TOverlay Overlay) {
  if (Overlay < 0 || Overlay >= MAX_OVERLAYS || ImageIndex < 0 || ImageIndex >= Count()) return false;
  ImageList_SetOverlayImage(FHandle, ImageIndex, Overlay + 1);
  Change();
  return true;
}

void TCustomImageList::DoDraw(int Index, TCanvas* Canvas, int X, int Y, UINT Style, bool Enabled) {
  if (!Canvas || Index < 0 || Index >= Count()) return;
  HDC dc = Canvas->Handle();
  if (Enabled) {
    // Without a blend colour of its own the list blends with the highlight colour.
    ImageList_DrawEx(Handle(), Index, dc, X, Y, 0, 0, RgbOf(BkColor()),
                     FBlendColor == clNone ? CLR_DEFAULT : RgbOf(FBlendColor), Style);
    return;
  }
  // Disabled: the image's shape (its opaque pixels that are not white) embossed, the
  // highlight colour one pixel down and right, the shadow colour over it in place.
  const std::vector<uint32_t> img = ImagePixels(Index);
  const int w = FWidth + 1, h = FHeight + 1;
  const uint32_t hi = 0xFF000000u | PixelOf(GetSysColor(COLOR_BTNHIGHLIGHT));
  const uint32_t sh = 0xFF000000u | PixelOf(GetSysColor(COLOR_BTNSHADOW));
  std::vector<uint32_t> out(size_t(w) * size_t(h), 0);
  auto shape = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return false;
    uint32_t p = img[size_t(y) * size_t(FWidth) + size_t(x)];
    return (p >> 24) >= 128 && (p & 0x00FFFFFF) != 0x00FFFFFF;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (shape(x, y))
        out[size_t(y) * size_t(w) + size_t(x)] = sh;
      else if (shape(x - 1, y - 1))
        out[size_t(y) * size_t(w) + size_t(x)] = hi;
    }
  BlendOnto(dc, X, Y, w, h, out);
}

// ---- Streaming: the images as "Bitmap" ---------------------------------------------------------
// "BXIL", version 1, width, height, count, the overlay count and overlays, then each image's pixels
// (0xAARRGGBB, rows top-down).

void TCustomImageList::DefineProperties(TFiler* Filer) {
  TComponent::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      "Bitmap", [this](TStream* S) { ReadImages(*S); }, [this](TStream* S) { WriteImages(*S); }, Count() > 0);
}

void TCustomImageList::WriteImages(TStream& Stream) {
  Stream.WriteBytes("BXIL");
  Stream.WriteInteger(1);
  Stream.WriteInteger(FWidth);
  Stream.WriteInteger(FHeight);
  Stream.WriteInteger(Count());
  Stream.WriteInteger(MAX_OVERLAYS);
  for (int o = 0; o < MAX_OVERLAYS; ++o) Stream.WriteInteger(OverlayImage(o));
  for (int i = 0, n = Count(); i < n; ++i) {
    const std::vector<uint32_t> img = ImagePixels(i);
    Stream.WriteBuffer(img.data(), Int64(img.size() * 4));
  }
}

void TCustomImageList::ReadImages(TStream& Stream) {
  if (Stream.ReadBytes(4) != "BXIL" || Stream.ReadInteger() != 1) throw EReadError("Invalid image list data");
  int w = Stream.ReadInteger(), h = Stream.ReadInteger(), n = Stream.ReadInteger();
  if (w < 1 || h < 1 || w > 4096 || h > 4096 || n < 0) throw EReadError("Invalid image list data");
  int overlays = Stream.ReadInteger();
  if (overlays < 0 || overlays > MAX_OVERLAYS) throw EReadError("Invalid image list data");
  int ov[MAX_OVERLAYS];
  std::fill(std::begin(ov), std::end(ov), -1);
  for (int k = 0; k < overlays; ++k) ov[k] = Stream.ReadInteger();
  const Int64 bytes = Int64(w) * h * 4;
  if (Int64(n) > Stream.Remaining() / bytes) throw EReadError("Invalid image list data");
  std::vector<std::vector<uint32_t>> imgs(static_cast<size_t>(n));
  for (auto& img : imgs) {
    img.resize(size_t(w) * size_t(h));
    Stream.ReadBuffer(img.data(), bytes);
  }
  BeginUpdate();
  if (w != FWidth || h != FHeight) SetSize(w, h);
  Clear();
  InsertImages(-1, imgs);
  for (int k = 0; k < MAX_OVERLAYS; ++k)
    if (ov[k] >= 0 && ov[k] < n) ImageList_SetOverlayImage(FHandle, ov[k], k + 1);
  Change();
  EndUpdate();
}

void TImageList::PublishProperties(TPublisher<TImageList>& P) {
  P.Property("AllocBy", &TImageList::AllocBy, &TImageList::SetAllocBy).Default(4);
  P.Property("BlendColor", &TImageList::BlendColor, &TImageList::SetBlendColor).Default(clNone).IntegerType("TColor");
  P.Property("BkColor", &TImageList::BkColor, &TImageList::SetBkColor).Default(clNone).IntegerType("TColor");
  P.Property("DrawingStyle", &TImageList::DrawingStyle, &TImageList::SetDrawingStyle).Default(dsNormal);
  P.Property("Height", &TImageList::Height, &TImageList::SetHeight).Default(16);
  P.Property("ImageType", &TImageList::ImageType, &TImageList::SetImageType).Default(itImage);
  P.Property("Masked", &TImageList::Masked, &TImageList::SetMasked).Default(true);
  P.Property("ShareImages", &TImageList::ShareImages, &TImageList::SetShareImages).Default(false);
  P.Property("Width", &TImageList::Width, &TImageList::SetWidth).Default(16);
  P.Property("OnChange", &TImageList::OnChange, &TImageList::OnChange);
}
