// The push button's glyph: the images of each state, the shared image lists they live in, and
// the layout of glyph and caption.

#include <algorithm>

#include "platform/controls/ImageList.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"
#include "ui/editorset/cxButtons.h"
#include "ui/foundation/cxGeometry.h"
#include "ui/foundation/cxGraphics.h"

namespace {

std::unique_ptr<TcxGlyphCache>& GlyphCacheHolder() {
  static std::unique_ptr<TcxGlyphCache> cache;
  return cache;
}

void EnsureGlyphCache() {
  if (!GlyphCacheHolder()) GlyphCacheHolder() = std::make_unique<TcxGlyphCache>();
}

uint32_t GlyphRgbOf(TColor AColor) {
  const COLORREF c = ColorToRGB(AColor);
  return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

}  // namespace

TcxGlyphCache* GlyphCache() { return GlyphCacheHolder().get(); }

// ---- TcxGlyphList ---------------------------------------------------------------------------------

TcxGlyphList::TcxGlyphList(int AWidth, int AHeight) : TImageList(AWidth, AHeight) {}

int TcxGlyphList::AllocateIndex(TBitmap* AImage) {
  const int index = FUsedSlots.OpenBit();
  if (index >= FUsedSlots.Size()) {
    const int added = Add(AImage, nullptr);
    FUsedSlots.SetSize(added + 1);
    FUsedSlots.SetBits(added, true);
    return added;
  }
  FUsedSlots.SetBits(index, true);
  return index;
}

int TcxGlyphList::AddGlyph(TBitmap* AImage, TColor AMaskColor) {
  const int index = AllocateIndex(AImage);
  ReplaceMasked(index, AImage, AMaskColor);
  ++FCount;
  return index;
}

void TcxGlyphList::ReleaseIndex(int AIndex) {
  if (AIndex < 0 || !FUsedSlots.Bits(AIndex)) return;
  FUsedSlots.SetBits(AIndex, false);
  --FCount;
}

// ---- TcxGlyphCache --------------------------------------------------------------------------------

TcxGlyphCache::~TcxGlyphCache() {
  for (TcxGlyphList* list : FLists) delete list;
}

TcxGlyphList* TcxGlyphCache::GetList(int AWidth, int AHeight) {
  for (auto it = FLists.rbegin(); it != FLists.rend(); ++it)
    if ((*it)->Width() == AWidth && (*it)->Height() == AHeight) return *it;
  FLists.push_back(new TcxGlyphList(AWidth, AHeight));
  return FLists.back();
}

void TcxGlyphCache::ReturnList(TcxGlyphList* AList) {
  if (!AList || AList->UseCount() != 0) return;
  auto it = std::find(FLists.begin(), FLists.end(), AList);
  if (it == FLists.end()) return;
  FLists.erase(it);
  delete AList;
}

// ---- TcxButtonGlyph -------------------------------------------------------------------------------

TcxButtonGlyph::TcxButtonGlyph() : FGlyph(std::make_unique<TBitmap>()) {
  FGlyph->OnChange = TNotifyEvent(this, &TcxButtonGlyph::GlyphChanged);
  EnsureGlyphCache();
}

TcxButtonGlyph::~TcxButtonGlyph() {
  FGlyph->OnChange = nullptr;
  ReleaseImages();
  if (GlyphCache() && GlyphCache()->ListCount() == 0) GlyphCacheHolder().reset();
}

void TcxButtonGlyph::SetGlyph(TBitmap* Value) {
  ReleaseImages();
  FGlyph->OnChange = nullptr;
  if (Value) FGlyph->Assign(Value);
  else FGlyph->SetSize(0, 0);
  FGlyph->OnChange = TNotifyEvent(this, &TcxButtonGlyph::GlyphChanged);
  const int w = FGlyph->Width(), h = FGlyph->Height();
  // A width of 0 makes no images: the count stays as it is (never 0).
  if (h > 0 && w > 0 && w % h == 0) {
    const int n = w / h;
    FNumGlyphs = n > 4 ? 1 : n;
  }
  OnChange(this);
}

void TcxButtonGlyph::SetNumGlyphs(int Value) {
  if (Value > 4) Value = 4;
  if (Value <= 0 || Value == FNumGlyphs) return;
  ReleaseImages();
  FNumGlyphs = Value;
  GlyphChanged(FGlyph.get());
}

TSize TcxButtonGlyph::ImageSize() const {
  const int w = FGlyph->Width() / FNumGlyphs, h = FGlyph->Height();
  // More images than pixels of width, or no height: an empty glyph.
  if (w <= 0 || h <= 0) return TSize{0, 0};
  return TSize{w, h};
}

void TcxButtonGlyph::GlyphChanged(TObject*) {
  ReleaseImages();
  OnChange(this);
}

void TcxButtonGlyph::ReleaseImages() {
  if (!FGlyphList) return;
  for (int& index : FIndexes) {
    if (index >= 0) FGlyphList->ReleaseIndex(index);
    index = -1;
  }
  if (GlyphCache()) GlyphCache()->ReturnList(FGlyphList);
  FGlyphList = nullptr;
}

std::unique_ptr<TBitmap> TcxButtonGlyph::MakeImage(TcxButtonGlyphImage AKind, int AWidth, int AHeight) {
  auto image = std::make_unique<TBitmap>(AWidth, AHeight);
  image->SetPixelFormat(pf32bit);
  TCanvas* canvas = image->Canvas();
  canvas->Brush()->SetColor(clBtnFace);
  canvas->FillRect(Rect(0, 0, AWidth, AHeight));
  // The glyph's own image of that kind, else the first one; a monochrome glyph comes in as
  // black on white.
  const int source = int(AKind) < FNumGlyphs ? int(AKind) : 0;
  TBitmap colour(AWidth, AHeight);
  colour.SetPixelFormat(pf32bit);
  {
    TCanvas* c = colour.Canvas();
    c->Font()->SetColor(clBlack);
    c->Brush()->SetColor(clWhite);
    SetTextColor(c->Handle(), RGB(0, 0, 0));
    SetBkColor(c->Handle(), RGB(255, 255, 255));
    BitBlt(c->Handle(), 0, 0, AWidth, AHeight, FGlyph->Canvas()->Handle(), source * AWidth, 0, SRCCOPY);
  }
  Surface* src = GetBitmapSurface(colour.Handle());
  Surface* dst = GetBitmapSurface(image->Handle());
  if (!src || !dst) return image;
  if (AKind != cxgiDisabled) {
    for (int y = 0; y < AHeight; ++y)
      for (int x = 0; x < AWidth; ++x) dst->SetPixel32(x, y, src->GetPixel32(x, y) | 0xFF000000u);
    return image;
  }
  const uint32_t face = GlyphRgbOf(clBtnFace), highlight = GlyphRgbOf(clBtnHighlight), shadow = GlyphRgbOf(clBtnShadow);
  if (FNumGlyphs > 1) {
    // The bitmap brings its own disabled image: white becomes the highlight, grey the shadow and
    // the transparent colour the face, each judged on the image as it came.
    const uint32_t transparent = GlyphRgbOf(FTransparentColor);
    for (int y = 0; y < AHeight; ++y)
      for (int x = 0; x < AWidth; ++x) {
        uint32_t p = src->GetPixel32(x, y) & 0xFFFFFFu;
        if (p == 0xFFFFFFu) p = highlight;
        else if (p == 0x808080u) p = shadow;
        else if (p == transparent) p = face;
        dst->SetPixel32(x, y, p | 0xFF000000u);
      }
    return image;
  }
  // One image: its black pixels embossed, the highlight one pixel down and right under the
  // shadow.
  for (int pass = 0; pass < 2; ++pass) {
    const int d = pass == 0 ? 1 : 0;
    const uint32_t ink = pass == 0 ? highlight : shadow;
    for (int y = 0; y < AHeight; ++y)
      for (int x = 0; x < AWidth; ++x)
        if ((src->GetPixel32(x, y) & 0xFFFFFFu) == 0 && x + d < AWidth && y + d < AHeight)
          dst->SetPixel32(x + d, y + d, ink | 0xFF000000u);
  }
  return image;
}

int TcxButtonGlyph::GetStateImageIndex(TcxButtonState AState) {
  TcxButtonGlyphImage kind = cxgiUp;
  if (AState == cxbsPressed) kind = cxgiDown;
  else if (AState == cxbsDisabled) kind = cxgiDisabled;
  if (kind == cxgiDown && FNumGlyphs < 3) kind = cxgiUp;
  if (FIndexes[kind] >= 0) return FIndexes[kind];
  const TSize size = ImageSize();
  if (size.cx == 0) return -1;
  if (!FGlyphList) {
    EnsureGlyphCache();
    FGlyphList = GlyphCache()->GetList(size.cx, size.cy);
  }
  std::unique_ptr<TBitmap> image = MakeImage(kind, size.cx, size.cy);
  TColor mask = clDefault;
  if (kind != cxgiDisabled && FGlyph->TransparentMode() == tmFixed) mask = FTransparentColor;
  FIndexes[kind] = FGlyphList->AddGlyph(image.get(), mask);
  FGlyph->Dormant();
  return FIndexes[kind];
}

void TcxButtonGlyph::GetTextMargins(TButtonLayout, TRect& AMargins) {
  if (FGlyph->Width() > 0 && FGlyph->Height() > 0) AMargins = Rect(0, 0, 0, 0);
  else AMargins = Rect(1, 0, 2, 0);
}

bool TcxButtonGlyph::CanWordWrap(bool AWordWrap) const {
  return AWordWrap && (FGlyph->Width() == 0 || FGlyph->Height() == 0);
}

TcxButtonGlyphLayout TcxButtonGlyph::CalcLayout(TcxCanvas& ACanvas, const TRect& AClient, const TPoint& AOffset,
                                                const String& ACaption, TButtonLayout ALayout, int AMargin,
                                                int ASpacing, int ABiDiFlags, bool AWordWrap) {
  TcxButtonGlyphLayout result;
  if (ABiDiFlags & DT_RIGHT) {
    if (ALayout == blGlyphLeft) ALayout = blGlyphRight;
    else if (ALayout == blGlyphRight) ALayout = blGlyphLeft;
  }
  TPoint text{0, 0};
  if (!ACaption.empty()) {
    TRect margins;
    GetTextMargins(ALayout, margins);
    TRect bounds = Rect(0, 0, AClient.right - AClient.left, 0);
    DeflateRectByMargins(bounds, margins);
    UINT flags = DT_CALCRECT | UINT(ABiDiFlags);
    if (CanWordWrap(AWordWrap)) flags |= DT_WORDBREAK;
    DrawCanvasText(ACanvas, ACaption, bounds, flags);
    result.TextBounds = bounds;
    text = TPoint{bounds.right - bounds.left + margins.left + margins.right,
                  bounds.bottom - bounds.top + margins.top + margins.bottom};
  }
  const TPoint client{AClient.right - AClient.left, AClient.bottom - AClient.top};
  const TSize imageSize = ImageSize();
  const TPoint glyph{imageSize.cx, imageSize.cy};
  TPoint glyphPos{0, 0}, textPos{0, 0};
  const bool horizontal = ALayout == blGlyphLeft || ALayout == blGlyphRight;
  if (horizontal) {
    glyphPos.y = (client.y - glyph.y) / 2;
    textPos.y = (client.y - text.y - 1) / 2;
  } else {
    glyphPos.x = (client.x - glyph.x) / 2;
    textPos.x = (client.x - text.x) / 2;
  }
  if (text.x == 0 || glyph.x == 0) ASpacing = 0;
  const int z = horizontal ? client.x : client.y, g = horizontal ? glyph.x : glyph.y, t = horizontal ? text.x : text.y;
  if (AMargin == -1) {
    if (ASpacing == -1) {
      AMargin = (z - (g + t)) / 3;
      ASpacing = AMargin;
    } else {
      AMargin = (z - (g + ASpacing + t)) / 2;
    }
  } else if (ASpacing == -1) {
    ASpacing = ((z - (AMargin + g)) - t) / 2;
  }
  switch (ALayout) {
    case blGlyphLeft:
      glyphPos.x = AMargin;
      textPos.x = glyphPos.x + glyph.x + ASpacing;
      break;
    case blGlyphRight:
      glyphPos.x = client.x - AMargin - glyph.x;
      textPos.x = glyphPos.x - ASpacing - text.x;
      break;
    case blGlyphTop:
      glyphPos.y = AMargin;
      textPos.y = glyphPos.y + glyph.y + ASpacing;
      break;
    case blGlyphBottom:
      glyphPos.y = client.y - AMargin - glyph.y;
      textPos.y = glyphPos.y - ASpacing - text.y;
      break;
  }
  const int dx = AClient.left + AOffset.x, dy = AClient.top + AOffset.y;
  result.GlyphPos = TPoint{glyphPos.x + dx, glyphPos.y + dy};
  if (!ACaption.empty()) {
    // The measured bounds placed at the text position, the margins around them included.
    result.TextBounds = Rect(textPos.x + dx, textPos.y + dy, textPos.x + dx + text.x, textPos.y + dy + text.y);
  }
  return result;
}

void TcxButtonGlyph::Draw(TcxCanvas& ACanvas, const TRect& AClient, const TPoint& AOffset, const String& ACaption,
                          TButtonLayout ALayout, int AMargin, int ASpacing, TcxButtonState AState, int ABiDiFlags,
                          bool AWordWrap) {
  const TcxButtonGlyphLayout layout =
      CalcLayout(ACanvas, AClient, AOffset, ACaption, ALayout, AMargin, ASpacing, ABiDiFlags, AWordWrap);
  if (FGlyph->Width() > 0 && FGlyph->Height() > 0) {
    const int index = GetStateImageIndex(AState);
    if (index >= 0 && FGlyphList)
      ImageList_DrawEx(FGlyphList->Handle(), index, ACanvas.Handle(), layout.GlyphPos.x, layout.GlyphPos.y, 0, 0,
                       CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
  }
  DrawCaption(ACanvas, ACaption, layout.TextBounds, AState, ABiDiFlags, AWordWrap);
}

void TcxButtonGlyph::DrawCaption(TcxCanvas& ACanvas, const String& ACaption, const TRect& ABounds,
                                 TcxButtonState AState, int ABiDiFlags, bool AWordWrap) {
  if (ACaption.empty()) return;
  TBrush& brush = ACanvas.GetBrush();
  const TBrushStyle oldStyle = brush.Style();
  brush.SetStyle(bsClear);
  try {
    UINT flags = UINT(ABiDiFlags) | DT_CENTER | DT_VCENTER;
    if (CanWordWrap(AWordWrap)) flags |= DT_WORDBREAK;
    TFont& font = ACanvas.GetFont();
    SetBkMode(ACanvas.Handle(), TRANSPARENT);
    if (AState == cxbsDisabled) {
      const TColor oldColor = font.Color();
      font.SetColor(clBtnHighlight);
      TRect shifted = ABounds;
      OffsetRect(&shifted, 1, 1);
      DrawCanvasText(ACanvas, ACaption, shifted, flags);
      font.SetColor(oldColor);
    }
    TRect r = ABounds;
    DrawCanvasText(ACanvas, ACaption, r, flags);
  } catch (...) {
    brush.SetStyle(oldStyle);
    throw;
  }
  brush.SetStyle(oldStyle);
}
