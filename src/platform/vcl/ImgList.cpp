// Image lists.

#include "platform/vcl/ImgList.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "platform/gdi/Blit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SysColors.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

namespace {

// The live lists: a handle is a list's address, valid only while the list lives.
std::unordered_set<const TCustomImageList*>& LiveLists() {
  static std::unordered_set<const TCustomImageList*> set;
  return set;
}

TCustomImageList* FromHandle(HIMAGELIST h) {
  auto* l = reinterpret_cast<TCustomImageList*>(h);
  return l && LiveLists().count(l) ? l : nullptr;
}

COLORREF RgbOf(TColor c) {
  if (c == clNone) return CLR_NONE;
  if (c == clDefault) return CLR_DEFAULT;
  return ColorToRGB(c);
}

// COLORREF (0x00BBGGRR) to a pixel 0x00RRGGBB.
uint32_t PixelOf(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

uint32_t Premultiply(uint32_t c) {
  uint32_t a = c >> 24;
  if (a == 255) return c;
  uint32_t r = ((c >> 16) & 0xFF) * a / 255, g = ((c >> 8) & 0xFF) * a / 255, b = (c & 0xFF) * a / 255;
  return (a << 24) | (r << 16) | (g << 8) | b;
}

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

BOOL ImageList_DrawEx(HIMAGELIST list, int i, HDC dc, int x, int y, int dx, int dy, COLORREF bk, COLORREF fg,
                      UINT style) {
  TCustomImageList* l = FromHandle(list);
  if (!l || !dc) return FALSE;
  const std::vector<uint32_t>* img = l->ImagePixels(i);
  if (!img) return FALSE;
  const int iw = l->Width(), ih = l->Height();
  const int w = dx > 0 ? std::min(dx, iw) : iw, h = dy > 0 ? std::min(dy, ih) : ih;
  if (bk == CLR_DEFAULT) bk = ImageList_GetBkColor(list);
  const bool keepTransparent = (style & ILD_TRANSPARENT) || bk == CLR_NONE;
  const bool mask = style & ILD_MASK;
  const bool image = style & ILD_IMAGE;
  int blend = (style & ILD_BLEND50) ? 128 : (style & ILD_BLEND25) ? 64 : 0;
  if (fg == CLR_NONE) blend = 0;
  const uint32_t fgPx = PixelOf(fg == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : fg);
  const uint32_t bkPx = PixelOf(bk);
  std::vector<uint32_t> out(size_t(w) * size_t(h));
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      uint32_t p = (*img)[size_t(r) * size_t(iw) + size_t(c)];
      uint32_t a = image ? 255 : p >> 24;
      uint32_t v;
      if (mask) {
        v = a >= 128 ? 0xFF000000u : 0xFFFFFFFFu;
      } else {
        uint32_t rgb = p & 0x00FFFFFF;
        if (blend && a) {
          auto mix = [&](int sh) {
            uint32_t s = (rgb >> sh) & 0xFF, f = (fgPx >> sh) & 0xFF;
            return ((s * uint32_t(256 - blend) + f * uint32_t(blend)) >> 8) << sh;
          };
          rgb = mix(16) | mix(8) | mix(0);
        }
        if (!keepTransparent && a < 255) {
          // Over the background colour.
          auto over = [&](int sh) {
            uint32_t s = (rgb >> sh) & 0xFF, b = (bkPx >> sh) & 0xFF;
            return ((s * a + b * (255 - a) + 127) / 255) << sh;
          };
          v = 0xFF000000u | over(16) | over(8) | over(0);
        } else {
          v = Premultiply((a << 24) | rgb);
        }
      }
      out[size_t(r) * size_t(w) + size_t(c)] = v;
    }
  BlendOnto(dc, x, y, w, h, out);
  UINT ov = (style & ILD_OVERLAYMASK) >> 8;
  if (ov >= 1 && ov <= UINT(MAX_OVERLAYS)) {
    int oi = l->OverlayImage(int(ov) - 1);
    if (oi >= 0 && oi != i)
      ImageList_DrawEx(list, oi, dc, x, y, dx, dy, CLR_NONE, fg, (style & ~ILD_OVERLAYMASK) | ILD_TRANSPARENT);
  }
  return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST list, int i, HDC dc, int x, int y, UINT style) {
  return ImageList_DrawEx(list, i, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

int ImageList_GetImageCount(HIMAGELIST list) {
  TCustomImageList* l = FromHandle(list);
  return l ? l->Count() : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
  TCustomImageList* l = FromHandle(list);
  if (!l) return FALSE;
  if (cx) *cx = l->Width();
  if (cy) *cy = l->Height();
  return TRUE;
}

COLORREF ImageList_GetBkColor(HIMAGELIST list) {
  TCustomImageList* l = FromHandle(list);
  return l ? RgbOf(l->BkColor() == clDefault ? clNone : l->BkColor()) : CLR_NONE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF colour) {
  TCustomImageList* l = FromHandle(list);
  if (!l) return CLR_NONE;
  COLORREF old = ImageList_GetBkColor(list);
  l->SetBkColor(colour == CLR_NONE ? clNone : TColor(colour & 0x00FFFFFF));
  return old;
}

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
  SetSize(AWidth, AHeight);
}

void TCustomImageList::Init() { LiveLists().insert(this); }

TCustomImageList::~TCustomImageList() {
  LiveLists().erase(this);
  for (TChangeLink* l : FLinks) l->SetSender(nullptr);
  FLinks.clear();
}

HIMAGELIST TCustomImageList::Handle() { return reinterpret_cast<HIMAGELIST>(this); }

void TCustomImageList::Assign(TPersistent* Source) {
  if (auto* l = dynamic_cast<TCustomImageList*>(Source)) {
    if (l == this) return;
    BeginUpdate();
    FWidth = l->FWidth;
    FHeight = l->FHeight;
    FBkColor = l->FBkColor;
    FBlendColor = l->FBlendColor;
    FDrawingStyle = l->FDrawingStyle;
    FImageType = l->FImageType;
    FMasked = l->FMasked;
    FAllocBy = l->FAllocBy;
    FImages = l->FImages;
    std::copy(std::begin(l->FOverlays), std::end(l->FOverlays), FOverlays);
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

const std::vector<uint32_t>* TCustomImageList::ImagePixels(int Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return &FImages[size_t(Index)];
}

int TCustomImageList::OverlayImage(int Overlay) const {
  if (Overlay < 0 || Overlay >= MAX_OVERLAYS) return -1;
  int i = FOverlays[Overlay];
  return i < Count() ? i : -1;
}

void TCustomImageList::SetSize(int AWidth, int AHeight) {
  if (AWidth < 1 || AHeight < 1 || AWidth > 4096 || AHeight > 4096)
    throw EInvalidOperation("Invalid image size");
  if (AWidth == FWidth && AHeight == FHeight) return;
  FWidth = AWidth;
  FHeight = AHeight;
  FImages.clear();
  std::fill(std::begin(FOverlays), std::end(FOverlays), -1);
  Change();
}

void TCustomImageList::SetBkColor(TColor Value) {
  if (FBkColor == Value) return;
  FBkColor = Value;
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
  if (imgs.empty()) return -1;
  int first = Count();
  for (auto& i : imgs) FImages.push_back(std::move(i));
  Change();
  return first;
}

int TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
  auto imgs = Slice(Image, nullptr, true, MaskColor);
  if (imgs.empty()) return -1;
  int first = Count();
  for (auto& i : imgs) FImages.push_back(std::move(i));
  Change();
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
  FImages.push_back(std::move(px));
  Change();
  return Count() - 1;
}

int TCustomImageList::AddImages(TCustomImageList* Value) {
  if (!Value || Value->Count() == 0) return -1;
  if (Value->FWidth != FWidth || Value->FHeight != FHeight) throw EInvalidOperation("Invalid image size");
  int first = Count();
  for (const auto& i : Value->FImages) FImages.push_back(i);
  Change();
  return first;
}

void TCustomImageList::Insert(int Index, TBitmap* Image, TBitmap* Mask) {
  if (Index < 0 || Index > Count()) throw EInvalidOperation("Invalid ImageList Index");
  auto imgs = Slice(Image, Mask, false, clNone);
  FImages.insert(FImages.begin() + Index, std::make_move_iterator(imgs.begin()), std::make_move_iterator(imgs.end()));
  Change();
}

void TCustomImageList::InsertMasked(int Index, TBitmap* Image, TColor MaskColor) {
  if (Index < 0 || Index > Count()) throw EInvalidOperation("Invalid ImageList Index");
  auto imgs = Slice(Image, nullptr, true, MaskColor);
  FImages.insert(FImages.begin() + Index, std::make_move_iterator(imgs.begin()), std::make_move_iterator(imgs.end()));
  Change();
}

void TCustomImageList::Replace(int Index, TBitmap* Image, TBitmap* Mask) {
  CheckIndex(Index);
  auto imgs = Slice(Image, Mask, false, clNone);
  if (imgs.empty()) throw EInvalidOperation("Failed to replace image");
  FImages[size_t(Index)] = std::move(imgs[0]);
  Change();
}

void TCustomImageList::ReplaceMasked(int Index, TBitmap* NewImage, TColor MaskColor) {
  CheckIndex(Index);
  auto imgs = Slice(NewImage, nullptr, true, MaskColor);
  if (imgs.empty()) throw EInvalidOperation("Failed to replace image");
  FImages[size_t(Index)] = std::move(imgs[0]);
  Change();
}

void TCustomImageList::Delete(int Index) {
  if (Index == -1) {
    Clear();
    return;
  }
  CheckIndex(Index);
  FImages.erase(FImages.begin() + Index);
  for (int& o : FOverlays) {
    if (o == Index)
      o = -1;
    else if (o > Index)
      --o;
  }
  Change();
}

void TCustomImageList::Clear() {
  FImages.clear();
  std::fill(std::begin(FOverlays), std::end(FOverlays), -1);
  Change();
}

void TCustomImageList::Move(int CurIndex, int NewIndex) {
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  if (CurIndex == NewIndex) return;
  auto img = std::move(FImages[size_t(CurIndex)]);
  FImages.erase(FImages.begin() + CurIndex);
  FImages.insert(FImages.begin() + NewIndex, std::move(img));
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
  auto s = std::make_unique<Surface>(FWidth, FHeight, 32);
  for (int y = 0; y < FHeight; ++y)
    std::memcpy(s->ScanLine(y), FImages[size_t(Index)].data() + size_t(y) * size_t(FWidth), size_t(FWidth) * 4);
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
  FOverlays[Overlay] = ImageIndex;
  Change();
  return true;
}

void TCustomImageList::DoDraw(int Index, TCanvas* Canvas, int X, int Y, UINT Style, bool Enabled) {
  if (!Canvas || Index < 0 || Index >= Count()) return;
  HDC dc = Canvas->Handle();
  if (Enabled) {
    // Without a blend colour of its own the list blends with the highlight colour.
    ImageList_DrawEx(Handle(), Index, dc, X, Y, 0, 0, RgbOf(FBkColor),
                     FBlendColor == clNone ? CLR_DEFAULT : RgbOf(FBlendColor), Style);
    return;
  }
  // Disabled: the image's shape (its opaque pixels that are not white) embossed, the
  // highlight colour one pixel down and right, the shadow colour over it in place.
  const std::vector<uint32_t>& img = FImages[size_t(Index)];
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
  for (int o : FOverlays) Stream.WriteInteger(o);
  for (const auto& img : FImages) Stream.WriteBuffer(img.data(), Int64(img.size() * 4));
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
  FWidth = w;
  FHeight = h;
  FImages = std::move(imgs);
  for (int k = 0; k < MAX_OVERLAYS; ++k) FOverlays[k] = ov[k] >= 0 && ov[k] < n ? ov[k] : -1;
  Change();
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
