#pragma once
// A thin platform canvas for the control suite: colours (TColor with system-colour references
// and the clNone / clDefault markers), font, brush and pen values, a canvas over a device
// context and a bitmap with its own memory canvas. The class library will carry the full
// TCanvas / TBitmap; until then the suite draws through these, kept in namespace cxvcl so the
// two never clash. Everything else of the suite names them through the aliases at the end.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/Sets.h"
#include "platform/gdi/Types.h"
#include "platform/rtl/Events.h"
#include "platform/rtl/System.h"

// ---- Colours ------------------------------------------------------------------------------
// An RGB value 0x00BBGGRR, a system-colour reference (high byte 0xFF, low byte the index),
// or one of the markers clNone / clDefault.
using TColor = int32_t;

constexpr TColor clSystemColor = int32_t(0xFF000000u);
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor clScrollBar = clSystemColor | 0;
constexpr TColor clBackground = clSystemColor | 1;
constexpr TColor clActiveCaption = clSystemColor | 2;
constexpr TColor clInactiveCaption = clSystemColor | 3;
constexpr TColor clMenu = clSystemColor | 4;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowFrame = clSystemColor | 6;
constexpr TColor clMenuText = clSystemColor | 7;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clCaptionText = clSystemColor | 9;
constexpr TColor clActiveBorder = clSystemColor | 10;
constexpr TColor clInactiveBorder = clSystemColor | 11;
constexpr TColor clAppWorkSpace = clSystemColor | 12;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clInactiveCaptionText = clSystemColor | 19;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor cl3DDkShadow = clSystemColor | 21;
constexpr TColor cl3DLight = clSystemColor | 22;
constexpr TColor clInfoText = clSystemColor | 23;
constexpr TColor clInfoBk = clSystemColor | 24;
constexpr TColor clHotLight = clSystemColor | 26;
constexpr TColor clGradientActiveCaption = clSystemColor | 27;
constexpr TColor clGradientInactiveCaption = clSystemColor | 28;
constexpr TColor clMenuHighlight = clSystemColor | 29;
constexpr TColor clMenuBar = clSystemColor | 30;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

// System colours resolved; other values keep their low 24 bits (callers test clNone and
// clDefault first).
COLORREF ColorToRGB(TColor Color);

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
// The ROP2 modes of a pen.
enum TPenMode {
  pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen,
  pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
using TCopyMode = DWORD;
constexpr TCopyMode cmSrcCopy = 0x00CC0020;
constexpr TCopyMode cmDstInvert = 0x00550009;
constexpr TCopyMode cmSrcInvert = 0x00660046;
constexpr TCopyMode cmPatCopy = 0x00F00021;
enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };
enum TTransparentMode { tmAuto, tmFixed };

namespace cxvcl {

class TCanvas;

// Font values; the canvas realises them as a font object when drawing.
class TFont : public TObject {
  BX_CLASS(TFont, TObject)
public:
  TFont();
  void Assign(const TFont& Source);
  bool SameAs(const TFont& Other) const;

  const String& Name() const { return FName; }
  void SetName(const String& Value);
  // Points at 96 pixels per inch; Height is the negative pixel height.
  int Size() const;
  void SetSize(int Value);
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles Value);
  BYTE Charset() const { return FCharset; }
  void SetCharset(BYTE Value);
  // A new font object of these values (the caller deletes it).
  HFONT CreateHandle() const;

  TNotifyEvent OnChange;

private:
  void Changed();
  String FName;
  int FHeight;
  TColor FColor;
  TFontStyles FStyle;
  BYTE FCharset;
};

class TBrush : public TObject {
  BX_CLASS(TBrush, TObject)
public:
  void Assign(const TBrush& Source);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle Value);
  // A pattern bitmap (not owned); while set it is the brush.
  HBITMAP Bitmap() const { return FBitmap; }
  void SetBitmap(HBITMAP Value);
  HBRUSH CreateHandle() const;
  TNotifyEvent OnChange;

private:
  void Changed();
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
  HBITMAP FBitmap = nullptr;
};

class TPen : public TObject {
  BX_CLASS(TPen, TObject)
public:
  void Assign(const TPen& Source);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle Value);
  TPenMode Mode() const { return FMode; }
  void SetMode(TPenMode Value);
  HPEN CreateHandle() const;
  TNotifyEvent OnChange;

private:
  void Changed();
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
  TPenMode FMode = pmCopy;
};

class TBitmap;

// A canvas over a device context it does not own. The font, brush and pen are realised and
// selected into the context before each drawing call; the canvas deletes the objects it
// created and selects the stock objects back when it lets the context go.
class TCanvas : public TObject {
  BX_CLASS(TCanvas, TObject)
public:
  explicit TCanvas(HDC ADC = nullptr);
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // The device context, with the canvas's font, brush and pen selected.
  HDC Handle();
  HDC HandleNoSync() const { return FHandle; }
  void SetHandle(HDC Value);
  bool HandleAllocated() const { return FHandle != nullptr; }

  TFont& Font() { return FFont; }
  TBrush& Brush() { return FBrush; }
  TPen& Pen() { return FPen; }
  TCopyMode CopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }

  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);
  void Polygon(const POINT* Points, int Count);
  void Polyline(const POINT* Points, int Count);
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void FillRect(const RECT& R);
  void FrameRect(const RECT& R);
  void DrawFocusRect(const RECT& R);
  COLORREF Pixel(int X, int Y);
  void SetPixel(int X, int Y, TColor Color);
  void TextOut(int X, int Y, const String& Text);
  // Text clipped to R (ExtTextOut with clipping; opaque unless the brush is clear).
  void TextRect(const RECT& R, int X, int Y, const String& Text);
  SIZE TextExtent(const String& Text);
  int TextWidth(const String& Text) { return TextExtent(Text).cx; }
  int TextHeight(const String& Text) { return TextExtent(Text).cy; }
  // Copies (stretching) a rectangle of another canvas with the copy mode.
  void CopyRect(const RECT& Dest, TCanvas& Source, const RECT& SourceRect);
  // Draws the bitmap at (X, Y) (transparent when the bitmap says so).
  void Draw(int X, int Y, TBitmap& Bitmap);
  // Copies Source's rectangle to Dest; pixels of the colour take the brush instead.
  void BrushCopy(const RECT& Dest, TBitmap& Bitmap, const RECT& Source, TColor Color);

  // Realises and selects font, brush and pen now.
  void RequiredState();

protected:
  virtual void CreateHandle() {}

private:
  void ReleaseObjects();
  HDC FHandle = nullptr;
  TFont FFont;
  TBrush FBrush;
  TPen FPen;
  TCopyMode FCopyMode = cmSrcCopy;
  HFONT FFontHandle = nullptr;
  HBRUSH FBrushHandle = nullptr;
  HPEN FPenHandle = nullptr;
  TFont FSelFont;
  TBrush FSelBrush;
  TPen FSelPen;
  bool FSelected = false;
};

// A bitmap with its own memory canvas. 32-bit top-down pixels unless another pixel format is
// set (pf24bit, pf1bit...); the canvas is made on first use.
class TBitmap : public TObject {
  BX_CLASS(TBitmap, TObject)
public:
  TBitmap();
  TBitmap(int AWidth, int AHeight, TPixelFormat AFormat = pf32bit);
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool Empty() const { return FWidth <= 0 || FHeight <= 0; }
  void SetSize(int AWidth, int AHeight);
  void SetWidth(int Value) { SetSize(Value, FHeight); }
  void SetHeight(int Value) { SetSize(FWidth, Value); }
  TPixelFormat PixelFormat() const { return FFormat; }
  void SetPixelFormat(TPixelFormat Value);
  // Owns the bitmap object; null while empty.
  HBITMAP Handle() const { return FHandle; }
  // Takes over a bitmap object (size and format from it).
  void SetHandle(HBITMAP Value);
  TCanvas& Canvas();

  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value) { FTransparent = Value; }
  TTransparentMode TransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode Value) { FTransparentMode = Value; }
  // tmFixed: the colour set; tmAuto: the bottom-left pixel.
  TColor TransparentColor();
  void SetTransparentColor(TColor Value);

  void* ScanLine(int Y) const;

private:
  void Recreate(int AWidth, int AHeight, TPixelFormat AFormat);
  void FreeCanvas();
  void AttachBitmap(HBITMAP Value);
  int FWidth = 0, FHeight = 0;
  TPixelFormat FFormat = pf32bit;
  HBITMAP FHandle = nullptr;
  HDC FDC = nullptr;
  HGDIOBJ FOldBitmap = nullptr;
  std::unique_ptr<TCanvas> FCanvas;
  bool FTransparent = false;
  TTransparentMode FTransparentMode = tmAuto;
  TColor FTransparentColor = clDefault;
};

// Images of one size, each with its transparent (mask) colour.
class TImageList : public TObject {
  BX_CLASS(TImageList, TObject)
public:
  explicit TImageList(int AWidth = 16, int AHeight = 16);
  ~TImageList() override;
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int Count() const { return int(FImages.size()); }
  // Adds the bitmap cut into images of the list's size, left to right (a narrower or lower
  // bitmap gives one image, padded with the mask colour); returns the index of the first.
  int AddMasked(TBitmap& ABitmap, TColor AMaskColor);
  void Delete(int AIndex);
  void Clear();
  // Nothing for an index outside the list. Disabled images are drawn embossed.
  void Draw(TCanvas& ACanvas, int X, int Y, int AIndex, bool AEnabled = true);
  TBitmap* Image(int AIndex) const;

private:
  struct TImage;
  int FWidth, FHeight;
  std::vector<std::unique_ptr<TImage>> FImages;
};

// The disabled look of a glyph: its shape (pixels that are neither the transparent colour nor
// white) first in the button highlight colour one pixel right and down, then in the button
// shadow colour in place.
void DrawDisabledImage(HDC DC, int X, int Y, TBitmap& ABitmap, COLORREF ATransparent);

}  // namespace cxvcl

using TcxPlatformCanvas = cxvcl::TCanvas;
using TcxPlatformBitmap = cxvcl::TBitmap;
