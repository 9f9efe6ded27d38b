#include "ui/foundation/cxVclGraphics.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/Blit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"

COLORREF ColorToRGB(TColor Color) {
  if ((uint32_t(Color) & 0xFF000000u) == 0xFF000000u) return GetSysColor(int(Color & 0xFF));
  return COLORREF(Color) & 0x00FFFFFFu;
}

namespace cxvcl {

// ---- TFont --------------------------------------------------------------------------------

TFont::TFont() : FName("MS Sans Serif"), FHeight(-11), FColor(clWindowText), FCharset(DEFAULT_CHARSET) {}

void TFont::Assign(const TFont& Source) {
  if (SameAs(Source)) return;
  FName = Source.FName;
  FHeight = Source.FHeight;
  FColor = Source.FColor;
  FStyle = Source.FStyle;
  FCharset = Source.FCharset;
  Changed();
}

bool TFont::SameAs(const TFont& Other) const {
  return FName == Other.FName && FHeight == Other.FHeight && FColor == Other.FColor &&
         FStyle == Other.FStyle && FCharset == Other.FCharset;
}

void TFont::Changed() {
  if (OnChange) OnChange(this);
}

void TFont::SetName(const String& Value) {
  if (Value.empty() || Value == FName) return;
  FName = Value;
  Changed();
}

int TFont::Size() const {
  // Height in pixels at 96 pixels per inch back to points, rounded.
  int64_t h = -int64_t(FHeight);
  int64_t v = (std::llabs(h) * 72 + 48) / 96;
  return int(h < 0 ? -v : v);
}

void TFont::SetSize(int Value) {
  int64_t v = (std::llabs(int64_t(Value)) * 96 + 36) / 72;
  SetHeight(int(Value < 0 ? v : -v));
}

void TFont::SetHeight(int Value) {
  if (Value == FHeight) return;
  FHeight = Value;
  Changed();
}

void TFont::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Changed();
}

void TFont::SetStyle(TFontStyles Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}

void TFont::SetCharset(BYTE Value) {
  if (Value == FCharset) return;
  FCharset = Value;
  Changed();
}

HFONT TFont::CreateHandle() const {
  LOGFONT lf;
  lf.lfHeight = FHeight;
  lf.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = FStyle.Contains(fsItalic) ? 1 : 0;
  lf.lfUnderline = FStyle.Contains(fsUnderline) ? 1 : 0;
  lf.lfStrikeOut = FStyle.Contains(fsStrikeOut) ? 1 : 0;
  lf.lfCharSet = FCharset;
  SetLogFontFaceName(lf, FName.c_str());
  return CreateFontIndirect(&lf);
}

// ---- TBrush -------------------------------------------------------------------------------

void TBrush::Assign(const TBrush& Source) {
  if (FColor == Source.FColor && FStyle == Source.FStyle && FBitmap == Source.FBitmap) return;
  FColor = Source.FColor;
  FStyle = Source.FStyle;
  FBitmap = Source.FBitmap;
  Changed();
}

void TBrush::Changed() {
  if (OnChange) OnChange(this);
}

void TBrush::SetColor(TColor Value) {
  if (Value == FColor && FStyle != bsClear) return;
  FColor = Value;
  if (FStyle == bsClear) FStyle = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}

void TBrush::SetBitmap(HBITMAP Value) {
  if (Value == FBitmap) return;
  FBitmap = Value;
  Changed();
}

HBRUSH TBrush::CreateHandle() const {
  if (FBitmap) return CreatePatternBrush(FBitmap);
  switch (FStyle) {
    case bsSolid:
      return CreateSolidBrush(ColorToRGB(FColor));
    case bsClear:
      return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    default:
      return CreateHatchBrush(int(FStyle) - int(bsHorizontal), ColorToRGB(FColor));
  }
}

// ---- TPen ---------------------------------------------------------------------------------

void TPen::Assign(const TPen& Source) {
  if (FColor == Source.FColor && FWidth == Source.FWidth && FStyle == Source.FStyle && FMode == Source.FMode)
    return;
  FColor = Source.FColor;
  FWidth = Source.FWidth;
  FStyle = Source.FStyle;
  FMode = Source.FMode;
  Changed();
}

void TPen::Changed() {
  if (OnChange) OnChange(this);
}

void TPen::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Changed();
}

void TPen::SetWidth(int Value) {
  if (Value < 0 || Value == FWidth) return;
  FWidth = Value;
  Changed();
}

void TPen::SetStyle(TPenStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}

void TPen::SetMode(TPenMode Value) {
  if (Value == FMode) return;
  FMode = Value;
  Changed();
}

HPEN TPen::CreateHandle() const {
  static constexpr int Styles[] = {int(PS_SOLID), int(PS_DASH),   int(PS_DOT),         int(PS_DASHDOT),
                                   int(PS_DASHDOTDOT), int(PS_NULL), int(PS_INSIDEFRAME)};
  return CreatePen(Styles[FStyle], FWidth, ColorToRGB(FColor));
}

static int PenModeToRop2(TPenMode Mode) {
  static constexpr int Modes[] = {R2_BLACK,       R2_WHITE,       R2_NOP,        R2_NOT,
                                  R2_COPYPEN,     R2_NOTCOPYPEN,  R2_MERGEPENNOT, R2_MASKPENNOT,
                                  R2_MERGENOTPEN, R2_MASKNOTPEN,  R2_MERGEPEN,   R2_NOTMERGEPEN,
                                  R2_MASKPEN,     R2_NOTMASKPEN,  R2_XORPEN,     R2_NOTXORPEN};
  return Modes[Mode];
}

// ---- TCanvas ------------------------------------------------------------------------------

TCanvas::TCanvas(HDC ADC) : FHandle(ADC) {}

TCanvas::~TCanvas() { ReleaseObjects(); }

void TCanvas::ReleaseObjects() {
  if (!FSelected) return;
  if (FHandle) {
    SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
    SelectObject(FHandle, GetStockObject(WHITE_BRUSH));
    SelectObject(FHandle, GetStockObject(BLACK_PEN));
  }
  if (FFontHandle) DeleteObject(FFontHandle);
  if (FBrushHandle) DeleteObject(FBrushHandle);
  if (FPenHandle) DeleteObject(FPenHandle);
  FFontHandle = nullptr;
  FBrushHandle = nullptr;
  FPenHandle = nullptr;
  FSelected = false;
}

void TCanvas::SetHandle(HDC Value) {
  if (Value == FHandle) return;
  ReleaseObjects();
  FHandle = Value;
}

HDC TCanvas::Handle() {
  if (!FHandle) CreateHandle();
  RequiredState();
  return FHandle;
}

void TCanvas::RequiredState() {
  if (!FHandle) return;
  if (!FSelected || !FFont.SameAs(FSelFont)) {
    HFONT h = FFont.CreateHandle();
    SelectObject(FHandle, h);
    if (FFontHandle) DeleteObject(FFontHandle);
    FFontHandle = h;
    FSelFont.Assign(FFont);
  }
  if (!FSelected || FBrush.Color() != FSelBrush.Color() || FBrush.Style() != FSelBrush.Style() ||
      FBrush.Bitmap() != FSelBrush.Bitmap()) {
    HBRUSH h = FBrush.CreateHandle();
    SelectObject(FHandle, h);
    if (FBrushHandle) DeleteObject(FBrushHandle);
    FBrushHandle = h;
    FSelBrush.Assign(FBrush);
  }
  if (!FSelected || FPen.Color() != FSelPen.Color() || FPen.Width() != FSelPen.Width() ||
      FPen.Style() != FSelPen.Style()) {
    HPEN h = FPen.CreateHandle();
    SelectObject(FHandle, h);
    if (FPenHandle) DeleteObject(FPenHandle);
    FPenHandle = h;
    FSelPen.Assign(FPen);
  }
  FSelected = true;
  SetTextColor(FHandle, ColorToRGB(FFont.Color()));
  SetBkColor(FHandle, ColorToRGB(FBrush.Color()));
  SetBkMode(FHandle, FBrush.Style() == bsSolid ? OPAQUE : TRANSPARENT);
  SetROP2(FHandle, PenModeToRop2(FPen.Mode()));
}

void TCanvas::MoveTo(int X, int Y) { MoveToEx(Handle(), X, Y, nullptr); }
void TCanvas::LineTo(int X, int Y) { ::LineTo(Handle(), X, Y); }
void TCanvas::Polygon(const POINT* Points, int Count) {
  if (Count > 0) ::Polygon(Handle(), Points, Count);
}
void TCanvas::Polyline(const POINT* Points, int Count) {
  if (Count > 0) ::Polyline(Handle(), Points, Count);
}
void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) { ::Rectangle(Handle(), X1, Y1, X2, Y2); }

void TCanvas::FillRect(const RECT& R) {
  HDC dc = Handle();
  if (dc) ::FillRect(dc, &R, FBrushHandle);
}

void TCanvas::FrameRect(const RECT& R) {
  HDC dc = Handle();
  if (dc) ::FrameRect(dc, &R, FBrushHandle);
}

void TCanvas::DrawFocusRect(const RECT& R) { ::DrawFocusRect(Handle(), &R); }
COLORREF TCanvas::Pixel(int X, int Y) { return GetPixel(Handle(), X, Y); }
void TCanvas::SetPixel(int X, int Y, TColor Color) { ::SetPixel(Handle(), X, Y, ColorToRGB(Color)); }
void TCanvas::TextOut(int X, int Y, const String& Text) { ::TextOut(Handle(), X, Y, Text); }

void TCanvas::TextRect(const RECT& R, int X, int Y, const String& Text) {
  UINT options = ETO_CLIPPED;
  if (FBrush.Style() != bsClear) options |= ETO_OPAQUE;
  ExtTextOut(Handle(), X, Y, options, &R, Text);
}

SIZE TCanvas::TextExtent(const String& Text) {
  SIZE s{0, 0};
  HDC dc = Handle();
  if (dc && !Text.empty()) GetTextExtentPoint32(dc, Text, &s);
  return s;
}

void TCanvas::CopyRect(const RECT& Dest, TCanvas& Source, const RECT& SourceRect) {
  HDC src = Source.Handle();
  StretchBlt(Handle(), Dest.left, Dest.top, Dest.right - Dest.left, Dest.bottom - Dest.top, src,
             SourceRect.left, SourceRect.top, SourceRect.right - SourceRect.left,
             SourceRect.bottom - SourceRect.top, FCopyMode);
}

void TCanvas::Draw(int X, int Y, TBitmap& Bitmap) {
  if (Bitmap.Empty()) return;
  HDC src = Bitmap.Canvas().Handle();
  if (Bitmap.Transparent())
    TransparentBlt(Handle(), X, Y, Bitmap.Width(), Bitmap.Height(), src, 0, 0, Bitmap.Width(), Bitmap.Height(),
                   ColorToRGB(Bitmap.TransparentColor()));
  else
    BitBlt(Handle(), X, Y, Bitmap.Width(), Bitmap.Height(), src, 0, 0, SRCCOPY);
}

void TCanvas::BrushCopy(const RECT& Dest, TBitmap& Bitmap, const RECT& Source, TColor Color) {
  if (Bitmap.Empty()) return;
  if (FBrush.Style() != bsClear) FillRect(Dest);
  HDC src = Bitmap.Canvas().Handle();
  TransparentBlt(Handle(), Dest.left, Dest.top, Dest.right - Dest.left, Dest.bottom - Dest.top, src, Source.left,
                 Source.top, Source.right - Source.left, Source.bottom - Source.top, ColorToRGB(Color));
}

// ---- TBitmap ------------------------------------------------------------------------------

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int AWidth, int AHeight, TPixelFormat AFormat) : FFormat(AFormat) {
  Recreate(AWidth, AHeight, AFormat);
}

TBitmap::~TBitmap() {
  FreeCanvas();
  if (FHandle) DeleteObject(FHandle);
}

void TBitmap::FreeCanvas() {
  FCanvas.reset();
  if (FDC) {
    if (FOldBitmap) SelectObject(FDC, FOldBitmap);
    DeleteDC(FDC);
    FDC = nullptr;
    FOldBitmap = nullptr;
  }
}

static HBITMAP NewBitmap(int W, int H, TPixelFormat Format) {
  if (W <= 0 || H <= 0 || !Surface::SizeAllowed(W, H)) return nullptr;
  if (Format == pf1bit) return CreateBitmap(W, H, 1, 1, nullptr);
  int bpp = 32;
  switch (Format) {
    case pf4bit: bpp = 4; break;
    case pf8bit: bpp = 8; break;
    case pf24bit: bpp = 24; break;
    default: bpp = 32; break;
  }
  return CreateBitmapFromSurface(std::make_unique<Surface>(W, H, bpp, false));
}

void TBitmap::Recreate(int AWidth, int AHeight, TPixelFormat AFormat) {
  HBITMAP nb = NewBitmap(AWidth, AHeight, AFormat);
  if (nb && FHandle) {
    // Keep the old picture where it overlaps.
    HDC d = CreateCompatibleDC(nullptr);
    HDC s = CreateCompatibleDC(nullptr);
    HGDIOBJ od = SelectObject(d, nb);
    if (FDC) {
      SelectObject(FDC, FOldBitmap);
      FOldBitmap = nullptr;
    }
    HGDIOBJ os = SelectObject(s, FHandle);
    BitBlt(d, 0, 0, std::min(AWidth, FWidth), std::min(AHeight, FHeight), s, 0, 0, SRCCOPY);
    SelectObject(s, os);
    SelectObject(d, od);
    DeleteDC(s);
    DeleteDC(d);
  }
  AttachBitmap(nb);
  FWidth = nb ? AWidth : 0;
  FHeight = nb ? AHeight : 0;
  FFormat = AFormat;
}

// Swaps the bitmap object under the memory canvas (which stays the same object).
void TBitmap::AttachBitmap(HBITMAP Value) {
  if (FDC) {
    if (FOldBitmap) SelectObject(FDC, FOldBitmap);
    FOldBitmap = nullptr;
  }
  if (FHandle) DeleteObject(FHandle);
  FHandle = Value;
  if (FDC && FHandle) FOldBitmap = SelectObject(FDC, FHandle);
}

void TBitmap::SetSize(int AWidth, int AHeight) {
  if (AWidth == FWidth && AHeight == FHeight) return;
  Recreate(AWidth, AHeight, FFormat);
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  if (Value == FFormat) return;
  if (FHandle)
    Recreate(FWidth, FHeight, Value);
  else
    FFormat = Value;
}

void TBitmap::SetHandle(HBITMAP Value) {
  if (Value == FHandle) return;
  AttachBitmap(Value);
  FWidth = FHeight = 0;
  if (Value) {
    BITMAP bm;
    if (GetObject(Value, sizeof(bm), &bm)) {
      FWidth = bm.bmWidth;
      FHeight = std::abs(bm.bmHeight);
      switch (bm.bmBitsPixel) {
        case 1: FFormat = pf1bit; break;
        case 4: FFormat = pf4bit; break;
        case 8: FFormat = pf8bit; break;
        case 24: FFormat = pf24bit; break;
        default: FFormat = pf32bit; break;
      }
    }
  }
}

TCanvas& TBitmap::Canvas() {
  if (!FCanvas) {
    FDC = CreateCompatibleDC(nullptr);
    if (FHandle) FOldBitmap = SelectObject(FDC, FHandle);
    FCanvas = std::make_unique<TCanvas>(FDC);
  }
  return *FCanvas;
}

TColor TBitmap::TransparentColor() {
  if (FTransparentMode == tmFixed && FTransparentColor != clDefault) return FTransparentColor;
  if (Empty()) return clDefault;
  Surface* s = GetBitmapSurface(FHandle);
  if (!s) return clDefault;
  uint32_t argb = s->GetPixel32(0, FHeight - 1);
  return TColor(RGB(BYTE(argb >> 16), BYTE(argb >> 8), BYTE(argb)));
}

void TBitmap::SetTransparentColor(TColor Value) {
  FTransparentColor = Value;
  FTransparentMode = Value == clDefault ? tmAuto : tmFixed;
}

void* TBitmap::ScanLine(int Y) const { return FHandle ? GetBitmapScanLine(FHandle, Y) : nullptr; }

// ---- TImageList ---------------------------------------------------------------------------

struct TImageList::TImage {
  std::unique_ptr<TBitmap> Bitmap;
  COLORREF Mask = 0;
};

TImageList::TImageList(int AWidth, int AHeight) : FWidth(std::max(AWidth, 1)), FHeight(std::max(AHeight, 1)) {}
TImageList::~TImageList() = default;

int TImageList::AddMasked(TBitmap& ABitmap, TColor AMaskColor) {
  if (ABitmap.Empty()) return -1;
  const int first = Count();
  const int n = std::max(1, ABitmap.Width() / FWidth);
  const COLORREF mask = ColorToRGB(AMaskColor == clDefault ? ABitmap.TransparentColor() : AMaskColor);
  HDC src = ABitmap.Canvas().Handle();
  for (int i = 0; i < n; ++i) {
    auto image = std::make_unique<TImage>();
    image->Bitmap = std::make_unique<TBitmap>(FWidth, FHeight);
    image->Mask = mask;
    TCanvas& c = image->Bitmap->Canvas();
    c.Brush().SetColor(TColor(mask));
    c.FillRect(RECT{0, 0, FWidth, FHeight});
    BitBlt(c.Handle(), 0, 0, std::min(FWidth, ABitmap.Width() - i * FWidth), std::min(FHeight, ABitmap.Height()), src,
           i * FWidth, 0, SRCCOPY);
    image->Bitmap->SetTransparentColor(TColor(mask));
    image->Bitmap->SetTransparent(true);
    FImages.push_back(std::move(image));
  }
  return first;
}

void TImageList::Delete(int AIndex) {
  if (AIndex >= 0 && AIndex < Count()) FImages.erase(FImages.begin() + AIndex);
}

void TImageList::Clear() { FImages.clear(); }

TBitmap* TImageList::Image(int AIndex) const {
  return AIndex >= 0 && AIndex < Count() ? FImages[size_t(AIndex)]->Bitmap.get() : nullptr;
}

void TImageList::Draw(TCanvas& ACanvas, int X, int Y, int AIndex, bool AEnabled) {
  if (AIndex < 0 || AIndex >= Count()) return;
  TImage& image = *FImages[size_t(AIndex)];
  if (AEnabled)
    ACanvas.Draw(X, Y, *image.Bitmap);
  else
    DrawDisabledImage(ACanvas.Handle(), X, Y, *image.Bitmap, image.Mask);
}

void DrawDisabledImage(HDC DC, int X, int Y, TBitmap& ABitmap, COLORREF ATransparent) {
  Surface* s = ABitmap.Empty() ? nullptr : GetBitmapSurface(ABitmap.Handle());
  if (!s) return;
  const uint32_t transparent = 0xFF000000u | (uint32_t(GetRValue(ATransparent)) << 16) |
                               (uint32_t(GetGValue(ATransparent)) << 8) | GetBValue(ATransparent);
  const COLORREF colours[2] = {ColorToRGB(clBtnHighlight), ColorToRGB(clBtnShadow)};
  std::vector<uint32_t> row(size_t(s->Width()));
  for (int pass = 0; pass < 2; ++pass) {
    const int d = pass == 0 ? 1 : 0;
    for (int y = 0; y < s->Height(); ++y) {
      s->ReadRow(y, 0, s->Width(), row.data());
      for (int x = 0; x < s->Width(); ++x) {
        const uint32_t p = row[size_t(x)] | 0xFF000000u;
        if (p == transparent || p == 0xFFFFFFFFu) continue;
        ::SetPixel(DC, X + x + d, Y + y + d, colours[pass]);
      }
    }
  }
}

}  // namespace cxvcl
