#pragma once
// The class library's drawing classes: colours, the graphics objects (font, pen, brush) that
// notify their canvas, the canvas over a device context, and the pictures (TGraphic and its
// kinds TBitmap, TIcon, TMetafile; TJPEGImage lives in Jpeg.h) with the picture holder
// TPicture and the registry of picture classes by file extension.
//
// Pictures read from files or streams are untrusted: a malformed or unsupported file raises
// EInvalidGraphic (platform/rtl/Exceptions.h) and leaves the picture empty; it never crashes.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/gdi/Types.h"

class TStream;
class Surface;

using TRect = RECT;
using TPoint = POINT;
using TSize = SIZE;
inline TRect Rect(int Left, int Top, int Right, int Bottom) { return TRect{Left, Top, Right, Bottom}; }
inline TRect Bounds(int Left, int Top, int Width, int Height) {
  return TRect{Left, Top, Left + Width, Top + Height};
}
inline TPoint Point(int X, int Y) { return TPoint{X, Y}; }

// ---- Colours ---------------------------------------------------------------------------------
// An RGB value 0x00BBGGRR, a system-colour reference (high byte 0xFF, low byte the index), or
// one of the markers clNone / clDefault.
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
constexpr TColor clLtGray = clSilver;
constexpr TColor clDkGray = clGray;

// System colours (high byte 0xFF) resolved through the system colour table; other values keep
// their low 24 bits (callers test clNone and clDefault first).
COLORREF ColorToRGB(TColor Color);
// "clRed", "clBtnFace"... or "$00BBGGRR"; and back (also decimal). False for an unknown name.
String ColorToString(TColor Color);
bool IdentToColor(const String& Ident, TColor& Color);
TColor StringToColor(const String& S);  // raises EConvertError for an invalid value

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
// psUserStyle (a user-defined dash list; none can be given here, so it draws solid) and
// psAlternate (every other pixel, one-pixel pens only; wider ones draw solid) follow the
// platform's PS_USERSTYLE and PS_ALTERNATE.
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame, psUserStyle, psAlternate };
// The ROP2 modes of a pen.
enum TPenMode {
  pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen,
  pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
using TFontCharset = Byte;
using TCopyMode = DWORD;
constexpr TCopyMode cmBlackness = 0x00000042;
constexpr TCopyMode cmDstInvert = 0x00550009;
constexpr TCopyMode cmMergeCopy = 0x00C000CA;
constexpr TCopyMode cmMergePaint = 0x00BB0226;
constexpr TCopyMode cmNotSrcCopy = 0x00330008;
constexpr TCopyMode cmNotSrcErase = 0x001100A6;
constexpr TCopyMode cmPatCopy = 0x00F00021;
constexpr TCopyMode cmPatInvert = 0x005A0049;
constexpr TCopyMode cmPatPaint = 0x00FB0A09;
constexpr TCopyMode cmSrcAnd = 0x008800C6;
constexpr TCopyMode cmSrcCopy = 0x00CC0020;
constexpr TCopyMode cmSrcErase = 0x00440328;
constexpr TCopyMode cmSrcInvert = 0x00660046;
constexpr TCopyMode cmSrcPaint = 0x00EE0086;
constexpr TCopyMode cmWhiteness = 0x00FF0062;
enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };
enum TTransparentMode { tmAuto, tmFixed };
enum TFillStyle { fsSurface, fsBorder };
enum TBitmapHandleType { bmDIB, bmDDB };

BX_ENUM_NAMES(TBrushStyle, "bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal",
              "bsCross", "bsDiagCross")
BX_ENUM_NAMES(TPenStyle, "psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame",
              "psUserStyle", "psAlternate")
BX_ENUM_NAMES(TPenMode, "pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy", "pmMergePenNot",
              "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge", "pmMask", "pmNotMask",
              "pmXor", "pmNotXor")
BX_ENUM_NAMES(TFontStyle, "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut")
BX_ENUM_NAMES(TFontPitch, "fpDefault", "fpVariable", "fpFixed")
BX_ENUM_NAMES(TPixelFormat, "pfDevice", "pf1bit", "pf4bit", "pf8bit", "pf15bit", "pf16bit", "pf24bit", "pf32bit")
BX_ENUM_NAMES(TTransparentMode, "tmAuto", "tmFixed")

class TCanvas;
class TBitmap;
class TGraphic;

// ---- Graphics objects --------------------------------------------------------------------------
// A font, pen or brush: values that realise a drawing object (Handle) on demand. Every change
// fires OnChange; the canvas that owns the object listens and selects the new object.
class TGraphicsObject : public TPersistent {
  BX_CLASS(TGraphicsObject, TPersistent)
public:
  ~TGraphicsObject() override;
  TNotifyEvent OnChange;
  // A lock that canvases take while drawing with the object from several threads (unused by
  // the single window thread, kept for callers that lock).
  void Lock() { FLock.lock(); }
  void Unlock() { FLock.unlock(); }
  // Whether the drawing object exists yet.
  bool HandleAllocated() const { return FHandle != nullptr; }

protected:
  // Drops the realised object (deleted once no device context holds it) and fires OnChange.
  virtual void Changed();
  void FreeHandle();
  HGDIOBJ FHandle = nullptr;

private:
  std::recursive_mutex FLock;
  std::vector<HGDIOBJ> FRetired;  // objects still selected somewhere when they were replaced
};

class TFont : public TGraphicsObject {
  BX_CLASS(TFont, TGraphicsObject)
public:
  static void PublishProperties(TPublisher<TFont>& P);
  TFont();
  void Assign(TPersistent* Source) override;

  HFONT Handle();
  // Takes the values of an existing font object (the object is not kept).
  void SetHandle(HFONT Value);

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  // Pixels per inch used to turn Size into Height (the screen's: 96).
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }
  // Height in pixels: negative for the character height (as Size gives), positive for the cell.
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  // Points: -Height * 72 / PixelsPerInch, rounded.
  int Size() const;
  void SetSize(int Value);
  const String& Name() const { return FName; }
  void SetName(const String& Value);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles Value);
  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset Value);
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch Value);
  // Tenths of a degree, counter-clockwise (escapement and orientation of the font object).
  int Orientation() const { return FOrientation; }
  void SetOrientation(int Value);

private:
  TColor FColor = clWindowText;
  int FPixelsPerInch = 96;
  int FHeight = -11;
  String FName = "MS Sans Serif";
  TFontStyles FStyle;
  TFontCharset FCharset = 1;  // DEFAULT_CHARSET
  TFontPitch FPitch = fpDefault;
  int FOrientation = 0;
};

class TPen : public TGraphicsObject {
  BX_CLASS(TPen, TGraphicsObject)
public:
  static void PublishProperties(TPublisher<TPen>& P);
  TPen() = default;
  void Assign(TPersistent* Source) override;

  HPEN Handle();
  void SetHandle(HPEN Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TPenMode Mode() const { return FMode; }
  void SetMode(TPenMode Value);  // the canvas applies it as its ROP2 mode
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);

private:
  TColor FColor = clBlack;
  TPenMode FMode = pmCopy;
  TPenStyle FStyle = psSolid;
  int FWidth = 1;
};

class TBrush : public TGraphicsObject {
  BX_CLASS(TBrush, TGraphicsObject)
public:
  static void PublishProperties(TPublisher<TBrush>& P);
  TBrush();
  ~TBrush() override;
  void Assign(TPersistent* Source) override;

  HBRUSH Handle();
  void SetHandle(HBRUSH Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);  // a clear brush becomes solid
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle Value);
  // A pattern brush repeating the bitmap (the brush keeps a copy); nullptr goes back to
  // Style/Color.
  TBitmap* Bitmap() const { return FBitmap.get(); }
  void SetBitmap(TBitmap* Value);

private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
  std::unique_ptr<TBitmap> FBitmap;
};

// ---- Canvas ----------------------------------------------------------------------------------
enum TCanvasStateItem { csHandleValid, csFontValid, csPenValid, csBrushValid };
using TCanvasState = TSet<TCanvasStateItem>;

// Draws on a device context. The canvas owns its Font, Pen and Brush and selects their objects
// into the context as they change. Drawing calls fire OnChanging before and OnChange after.
// A canvas without a handle asks CreateHandle (descendants make one on demand); a plain
// TCanvas raises EInvalidOperation ("Canvas does not allow drawing").
class TCanvas : public TPersistent {
  BX_CLASS(TCanvas, TPersistent)
public:
  TCanvas();
  ~TCanvas() override;

  // The context with the canvas's font, pen and brush selected.
  HDC Handle();
  // Gives the canvas a device context (not owned) or takes it away (nullptr); the canvas
  // deselects its objects before letting go of a context.
  void SetHandle(HDC Value);
  bool HandleAllocated() const { return FHandle != nullptr; }

  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  TPen* Pen() const { return FPen.get(); }
  void SetPen(TPen* Value) { FPen->Assign(Value); }
  TBrush* Brush() const { return FBrush.get(); }
  void SetBrush(TBrush* Value) { FBrush->Assign(Value); }
  TCopyMode CopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }
  TPoint PenPos();
  void SetPenPos(const TPoint& Value) { MoveTo(Value.x, Value.y); }
  // The clip box in logical coordinates.
  TRect ClipRect();
  TColor Pixels(int X, int Y);
  void SetPixels(int X, int Y, TColor Value);

  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void Rectangle(const TRect& R) { Rectangle(R.left, R.top, R.right, R.bottom); }
  void Ellipse(int X1, int Y1, int X2, int Y2);
  void Ellipse(const TRect& R) { Ellipse(R.left, R.top, R.right, R.bottom); }
  void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
  void Polygon(const std::vector<TPoint>& Points);
  void Polyline(const std::vector<TPoint>& Points);
  void PolyBezier(const std::vector<TPoint>& Points);
  void Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
  void Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
  void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
  void FillRect(const TRect& R);
  void FrameRect(const TRect& R);
  void DrawFocusRect(const TRect& R);
  void FloodFill(int X, int Y, TColor Color, TFillStyle FillStyle);

  void TextOut(int X, int Y, const String& Text);
  // Text clipped to R; the brush fills R first unless it is clear.
  void TextRect(const TRect& R, int X, int Y, const String& Text);
  TSize TextExtent(const String& Text);
  int TextWidth(const String& Text) { return TextExtent(Text).cx; }
  int TextHeight(const String& Text) { return TextExtent(Text).cy; }

  // Pictures: at their own size, stretched into a rectangle.
  void Draw(int X, int Y, TGraphic* Graphic);
  void StretchDraw(const TRect& R, TGraphic* Graphic);
  // Copies a rectangle of another canvas with CopyMode (stretched to Dest).
  void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);
  // Copies the bitmap's Source rectangle, with the pixels of Color replaced by the brush.
  void BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color);

  // Serialises drawing from several threads (counted; the window thread needs none).
  void Lock();
  bool TryLock();
  void Unlock();
  int LockCount() const { return FLockCount; }

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

  // Makes sure the context exists and the listed objects are selected.
  void RequiredState(TCanvasState ReqState);
  // Deselects the objects: the next drawing call selects them again (after someone else
  // changed the context's selection).
  void Refresh() { DeselectHandles(); }

protected:
  virtual void CreateHandle();
  virtual void Changing();
  virtual void Changed();
  void DeselectHandles();

private:
  void FontChanged(TObject* Sender);
  void PenChanged(TObject* Sender);
  void BrushChanged(TObject* Sender);
  void SelectBrushState();

  HDC FHandle = nullptr;
  TCanvasState FState;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TPen> FPen;
  std::unique_ptr<TBrush> FBrush;
  TCopyMode FCopyMode = cmSrcCopy;
  std::recursive_mutex FLock;
  int FLockCount = 0;
};

// ---- Pictures --------------------------------------------------------------------------------
// Abstract picture. Streams hold the picture's file format; the "Data" property of the
// component streams holds the same bytes (TBitmap prefixes their length).
class TGraphic : public TInterfacedPersistent {
  BX_CLASS(TGraphic, TInterfacedPersistent)
public:
  TGraphic() = default;

  virtual void LoadFromStream(TStream& Stream) = 0;
  virtual void SaveToStream(TStream& Stream) = 0;
  // Raise EFOpenError/EFCreateError for files that cannot be opened; the format's errors as
  // from the stream. A failed save leaves no broken file in place of an existing one.
  virtual void LoadFromFile(const String& FileName);
  virtual void SaveToFile(const String& FileName);

  virtual bool Empty() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetWidth(int Value) = 0;
  virtual void SetHeight(int Value) = 0;
  virtual void SetSize(int AWidth, int AHeight);
  bool Transparent() const { return GetTransparent(); }
  void SetTransparent(bool Value) { SetTransparentValue(Value); }
  bool Modified() const { return FModified; }
  void SetModified(bool Value);

  // Draws the picture into R of the canvas.
  virtual void Draw(TCanvas* ACanvas, const TRect& R) = 0;

  void DefineProperties(TFiler* Filer) override;
  // The "Data" property's bytes (picture data of the component stream).
  virtual void ReadData(TStream& Stream);
  virtual void WriteData(TStream& Stream);
  virtual bool Equals(TGraphic* Graphic);

  TNotifyEvent OnChange;

protected:
  virtual bool GetTransparent() const { return FTransparent; }
  virtual void SetTransparentValue(bool Value);
  virtual void Changed(TObject* Sender);

private:
  bool FTransparent = false;
  bool FModified = false;
};

// A bitmap: pixels of one of the pixel formats held in a DIB section (pf15bit and pf16bit are
// kept as 32 bits in memory and written as 16-bit files), with a canvas that draws on them.
class TBitmap : public TGraphic {
  BX_CLASS(TBitmap, TGraphic)
public:
  static void PublishProperties(TPublisher<TBitmap>& P);
  TBitmap();
  TBitmap(int AWidth, int AHeight);
  ~TBitmap() override;
  void Assign(TPersistent* Source) override;

  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  // A bitmap resource registered with the drawing layer (RegisterResource).
  void LoadFromResourceName(const String& ResName);
  void LoadFromResourceID(int ResID);

  bool Empty() const override;
  int Width() const override;
  int Height() const override;
  void SetWidth(int Value) override;
  void SetHeight(int Value) override;
  void SetSize(int AWidth, int AHeight) override;
  void Draw(TCanvas* ACanvas, const TRect& R) override;
  void ReadData(TStream& Stream) override;
  void WriteData(TStream& Stream) override;

  TCanvas* Canvas();
  // The bitmap object (made on first use); setting takes ownership of the given one.
  HBITMAP Handle();
  void SetHandle(HBITMAP Value);
  HBITMAP ReleaseHandle();  // hands the bitmap object to the caller; the picture becomes empty
  bool HandleAllocated() const { return FHandle != nullptr; }
  // A monochrome mask: 1 (white) where the pixels have the transparent colour.
  HBITMAP MaskHandle();
  HBITMAP ReleaseMaskHandle();
  HPALETTE Palette() const { return nullptr; }

  TPixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TPixelFormat Value);  // converts the pixels
  bool Monochrome() const { return FPixelFormat == pf1bit; }
  void SetMonochrome(bool Value);
  // Row Row (from the top) of the pixels; raises EInvalidGraphic outside the bitmap.
  void* ScanLine(int Row);

  TTransparentMode TransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode Value);
  // tmAuto: the bottom-left pixel; tmFixed: the colour set. Setting it makes the mode tmFixed
  // (clDefault: tmAuto).
  TColor TransparentColor();
  void SetTransparentColor(TColor Value);
  // Builds the mask from a colour (or a copy of another bitmap's mask).
  void Mask(TColor TransparentColor);
  // Kept for callers that free a bitmap's cached device resources: nothing to free here.
  void Dormant() {}
  void FreeImage() {}
  TBitmapHandleType HandleType() const { return bmDIB; }

  // The pixel surface (nullptr when empty), for the drawing layer's direct access.
  Surface* GetSurface();

protected:
  void Changed(TObject* Sender) override;

private:
  friend class TBitmapCanvas;
  bool TransparentColorStored() const;
  void CanvasChanged(TObject* Sender);
  void NewImage(std::unique_ptr<Surface> S, TPixelFormat Format);
  void FreeContext();
  void FreeMask();
  HDC GetContext();

  HBITMAP FHandle = nullptr;
  HBITMAP FMaskHandle = nullptr;
  TColor FMaskColor = clNone;
  HDC FDC = nullptr;
  HGDIOBJ FOldBitmap = nullptr;
  int FWidth = 0, FHeight = 0;
  TPixelFormat FPixelFormat = pfDevice;
  TTransparentMode FTransparentMode = tmAuto;
  TColor FTransparentColor = clDefault;
  std::unique_ptr<TCanvas> FCanvas;
};

// The most pixels a bitmap may have before SetSize raises EOutOfResources, as if the window
// system had run out (0, the default: only its real limits). Returns the previous limit; for
// tests of what callers do when a bitmap cannot be made.
int64_t SetBitmapPixelLimit(int64_t Limit);

// An icon: the images of an ".ico" file. The largest, deepest image is drawn; the file's bytes
// are kept and saved unchanged (an icon made from pixels is written as 32-bit images).
class TIcon : public TGraphic {
  BX_CLASS(TIcon, TGraphic)
public:
  TIcon();
  ~TIcon() override;
  void Assign(TPersistent* Source) override;

  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  bool Empty() const override;
  int Width() const override;
  int Height() const override;
  // An icon's size follows its image: setting it raises EInvalidGraphic when an image exists.
  void SetWidth(int Value) override;
  void SetHeight(int Value) override;
  void Draw(TCanvas* ACanvas, const TRect& R) override;

  // The drawn image as 32-bit pixels with straight alpha (nullptr when empty).
  const Surface* Image() const { return FImage.get(); }
  // Makes the icon from a bitmap: pixels of the bitmap's transparent colour become
  // transparent when it is Transparent.
  void AssignBitmap(TBitmap* Bitmap);
  // Makes the icon from 32-bit pixels with straight alpha (nullptr empties it).
  void SetImage(std::unique_ptr<Surface> Image);
  int ImageCount() const { return FImageCount; }
  bool IsCursor() const { return FCursor; }
  // A new 32-bit bitmap of the image with premultiplied alpha, for blending; the caller deletes
  // it. nullptr when there is nothing to draw (empty, or no pixel with any alpha).
  HBITMAP CreatePremultipliedBitmap() const;

protected:
  // To a bitmap: 32 bits per pixel with the icon's alpha.
  void AssignTo(TPersistent* Dest) override;

private:
  void Clear();
  std::unique_ptr<Surface> FImage;
  std::vector<uint8_t> FData;  // the file as read (empty when made from pixels)
  int FImageCount = 0;
  bool FCursor = false;
  int FRequestedWidth = 0, FRequestedHeight = 0;
};

// A metafile: an enhanced metafile (EMF) or a Windows metafile with its placeable header (WMF).
// The file's bytes are checked when read (a damaged one raises EInvalidGraphic and leaves the
// picture empty), kept, and written back unchanged. The size comes from the header: the EMF
// frame (0.01 mm) at 96 dots per inch, the WMF box in its units per inch. Drawing plays the
// records onto the rectangle.
class TMetafile : public TGraphic {
  BX_CLASS(TMetafile, TGraphic)
public:
  TMetafile();
  ~TMetafile() override;
  void Assign(TPersistent* Source) override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;
  bool Empty() const override { return FData.empty(); }
  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  // The size it is drawn at by default (the picture itself stays as it is).
  void SetWidth(int Value) override;
  void SetHeight(int Value) override;
  void Draw(TCanvas* ACanvas, const TRect& R) override;
  // True for an EMF (also for an empty metafile); false for a WMF.
  bool Enhanced() const { return FEnhanced; }
  void SetEnhanced(bool Value) { FEnhanced = Value; }
  // The file's bytes as read.
  const std::vector<uint8_t>& Data() const { return FData; }

protected:
  // To a bitmap: the records played on white at the metafile's size.
  void AssignTo(TPersistent* Dest) override;
  // Metafiles draw only what their records draw: they count as transparent.
  bool GetTransparent() const override { return true; }

private:
  void Clear();
  std::vector<uint8_t> FData;
  void* FHandle = nullptr;  // the played form, made on first draw
  int FWidth = 0, FHeight = 0;
  bool FEnhanced = true;
};

// Holds one graphic of any registered class. LoadFromFile picks the class by the file's
// extension; the component streams store the class name before the graphic's data.
class TPicture : public TInterfacedPersistent {
  BX_CLASS(TPicture, TInterfacedPersistent)
public:
  TPicture();
  ~TPicture() override;
  void Assign(TPersistent* Source) override;

  TGraphic* Graphic() const { return FGraphic.get(); }
  // A copy of Value (of its own class) becomes the graphic; nullptr empties the picture.
  void SetGraphic(TGraphic* Value);
  // The graphic as that class, replacing any other graphic by an empty one of the class.
  TBitmap* Bitmap();
  void SetBitmap(TBitmap* Value) { SetGraphic(Value); }
  TIcon* Icon();
  void SetIcon(TIcon* Value) { SetGraphic(Value); }
  TMetafile* Metafile();
  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }

  // EInvalidGraphic "Unknown picture file extension (.ext)" for an extension no class is
  // registered for; the picture keeps what it held when the file cannot be read.
  void LoadFromFile(const String& FileName);
  void SaveToFile(const String& FileName);
  // Reads a picture of the given class from a stream (the class must be a TGraphic kind).
  void LoadFromStreamAs(TStream& Stream, TClass GraphicClass);

  void DefineProperties(TFiler* Filer) override;
  TNotifyEvent OnChange;

  // Clipboard formats a picture class reads: CF_BITMAP (2) for TBitmap; metafiles (14) are
  // registered for TMetafile, which reads none.
  static bool SupportsClipboardFormat(Word AFormat) { return AFormat == 2; }
  static void RegisterFileFormat(const String& AExtension, const String& ADescription, TClass AGraphicClass);
  static void UnregisterGraphicClass(TClass AClass);

protected:
  void Changed(TObject* Sender);
  void AssignTo(TPersistent* Dest) override;

private:
  void ReadData(TStream& Stream);
  void WriteData(TStream& Stream);
  void Take(std::unique_ptr<TGraphic> G);
  std::unique_ptr<TGraphic> FGraphic;
};

// The registry of picture classes by file extension (without the dot, case-insensitive).
// Registered from the start: "bmp" TBitmap, "ico" TIcon, "emf"/"wmf" TMetafile, "jpg"/"jpeg"
// TJPEGImage. Registering an extension again replaces its entry.
void RegisterFileFormat(const String& AExtension, const String& ADescription, TClass AGraphicClass);
void UnregisterGraphicClass(TClass AClass);
// The class for an extension ("bmp" or ".bmp"); nullptr when none.
TClass GraphicClassForExtension(const String& AExtension);
// Open-dialog filter for the class and its descendants: "All (*.a;*.b)|*.a;*.b|Desc (*.a)|*.a|...".
String GraphicFilter(TClass GraphicClass);
// The first extension registered for exactly the class ("bmp"), "" when none.
String GraphicExtension(TClass GraphicClass);
// "*.a;*.b" of the class and its descendants.
String GraphicFileMask(TClass GraphicClass);
// A new empty graphic of a TGraphic class (EInvalidGraphic for a class that is not one).
std::unique_ptr<TGraphic> NewGraphic(TClass GraphicClass);

// An 8 x 8 checkerboard of the two colours (BkColor at the top-left pixel), the pattern of
// half-tone brushes such as drag lines. Bitmaps are cached per colour pair and live until the
// program ends: the caller never frees the result.
TBitmap* AllocPatternBitmap(TColor BkColor, TColor FgColor);
