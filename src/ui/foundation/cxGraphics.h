#pragma once
// The drawing interface of the control suite: TcxCanvas over a platform canvas (tiled fills,
// frames on chosen sides, 3-D edge rings, the suite's text flags, embossed disabled text,
// glyphs, bitmap rotation, clip regions through TcxRegion), the screen canvas used to measure
// text, and the free-standing graphics routines: system-colour tints, alpha blending, bitmap
// helpers, drop-position arrows, the halftone fill, text measuring and the brush cache.

#include <memory>
#include <vector>

#include "platform/classes/Sets.h"
#include "platform/classes/TypInfo.h"
#include "ui/foundation/cxGeometry.h"
#include "ui/foundation/cxVclGraphics.h"

class TCustomImageList;

// ---- Shared vocabulary ---------------------------------------------------------------------

enum TcxBorder { bLeft, bTop, bRight, bBottom };
BX_ENUM_NAMES(TcxBorder, "bLeft", "bTop", "bRight", "bBottom")
using TcxBorders = TSet<TcxBorder>;
inline constexpr TcxBorders cxBordersAll{bLeft, bTop, bRight, bBottom};

enum TcxAlignmentVert { vaTop, vaBottom, vaCenter };

// The suite's text flags (converted by TextFlagsToDrawTextFlags).
constexpr int cxAlignLeft = 1;
constexpr int cxAlignRight = 2;
constexpr int cxAlignHCenter = 4;
constexpr int cxAlignTop = 8;
constexpr int cxAlignBottom = 16;
constexpr int cxAlignVCenter = 32;
constexpr int cxAlignCenter = cxAlignHCenter | cxAlignVCenter;
constexpr int cxSingleLine = 64;
constexpr int cxDontClip = 128;
constexpr int cxExpandTabs = 256;
constexpr int cxShowPrefix = 512;
constexpr int cxWordBreak = 1024;
constexpr int cxShowEndEllipsis = 2048;
constexpr int cxDontPrint = 4096;  // calculate the rectangle only
constexpr int cxShowPathEllipsis = 8192;
constexpr int cxDontBreakChars = 16384;

UINT TextFlagsToDrawTextFlags(int AFlags);

// Region combine operations of TcxRegion / TcxCanvas.SetClipRegion.
enum TcxRegionOperation { roSet = 0, roAdd = 1, roSubtract = 2, roIntersect = 3 };

// The values a style query returns.
struct TcxViewParams {
  TBitmap* Bitmap = nullptr;
  TColor Color = clNone;
  TFont* Font = nullptr;
  TColor TextColor = clNone;
};

// ---- TcxRegion ------------------------------------------------------------------------------

class TcxRegion {
public:
  // Owns the handle from now on.
  explicit TcxRegion(HRGN AHandle);
  explicit TcxRegion(const TRect& R);
  TcxRegion(int ALeft, int ATop, int ARight, int ABottom);
  TcxRegion();  // the empty rectangle 0, 0, 0, 0
  ~TcxRegion();
  TcxRegion(const TcxRegion&) = delete;
  TcxRegion& operator=(const TcxRegion&) = delete;

  static std::unique_ptr<TcxRegion> CreateFromHandle(HRGN AHandle);
  static std::unique_ptr<TcxRegion> CreateFromRect(const TRect& R);
  static std::unique_ptr<TcxRegion> CreateFromBounds(int ALeft, int ATop, int ARight, int ABottom);
  static std::unique_ptr<TcxRegion> CreateEmpty();

  HRGN Handle() const { return FHandle; }
  bool IsEmpty() const;
  // roSet copies ARegion into this one, roAdd unites, roSubtract removes, roIntersect
  // intersects. With ADestroyRegion the other region is freed (the pointer set to null).
  void CombineRegion(std::unique_ptr<TcxRegion>& ARegion, TcxRegionOperation AOperation,
                     bool ADestroyRegion = true);
  void CombineRegion(const TcxRegion& ARegion, TcxRegionOperation AOperation);
  void MoveBy(int DX, int DY);
  bool ContainsPoint(const TPoint& P) const;
  bool ContainsXY(int X, int Y) const;

private:
  HRGN FHandle;
};

// ---- TcxCanvas ------------------------------------------------------------------------------

class TcxCanvas {
public:
  // Wraps (never owns) the platform canvas.
  explicit TcxCanvas(TcxPlatformCanvas* ACanvas);
  virtual ~TcxCanvas();
  TcxCanvas(const TcxCanvas&) = delete;
  TcxCanvas& operator=(const TcxCanvas&) = delete;

  TcxPlatformCanvas* Canvas() const { return FCanvas; }
  HDC GetHandle() const;
  HDC Handle() const { return GetHandle(); }
  TBrush& GetBrush() const;
  TFont& GetFont() const;
  TPen& GetPen() const;
  void SetBrush(const TBrush& Value);
  void SetFont(const TFont& Value);
  // Sets the brush colour only when it differs.
  void SetBrushColor(TColor Value);
  TCopyMode CopyMode() const;
  void SetCopyMode(TCopyMode Value);

  TPoint GetWindowOrigin() const;
  TPoint GetViewportOrigin() const;
  void SetWindowOrigin(const TPoint& P);
  // Viewport origin minus window origin.
  TPoint GetDeviceOrigin() const;

  void SetPixel(int X, int Y, TColor Color);
  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);
  void Polygon(const std::vector<TPoint>& Points);
  void Polyline(const std::vector<TPoint>& Points);
  void Polygon(const TPoint* Points, int Count);
  void Polyline(const TPoint* Points, int Count);
  void BeginPath();
  void EndPath();
  void DrawGraphic(int X, int Y, TBitmap* Bitmap);
  void CopyRectFrom(const TRect& Dest, TcxCanvas& Source, const TRect& SourceRect);

  // Fills with the brush, or tiles the bitmap from the canvas origin; with AExcludeRect the
  // rectangle is then removed from the clip region.
  void FillRect(const TRect& R, TBitmap* ABitmap = nullptr, bool AExcludeRect = false);
  void FillRect(const TRect& R, TColor AColor);
  // Strips of AWidth on the chosen sides, each clamped to the rectangle; clDefault keeps the
  // current brush colour.
  void FrameRect(const TRect& R, TColor AColor = clDefault, bool AExcludeRect = false,
                 TcxBorders ABorders = cxBordersAll, int ALineWidth = 1);
  void FrameRect(const TRect& R, TColor AColor, int ALineWidth, TcxBorders ABorders = cxBordersAll,
                 bool AExcludeRect = false);
  void FillRectWithFrame(const TRect& R, const TcxViewParams& AViewParams, bool AExcludeRect,
                         int AFrameWidth, TColor AFrameColor, TcxBorders ABorders = cxBordersAll);
  void DrawTwoColorFrame(const TRect& R, TColor ALeftTopColor, int AWidth, TcxBorders ABorders,
                         TColor ARightBottomColor);
  // The same with the colours side by side, in the order other units use.
  void DrawComplexFrame(const TRect& R, TColor ALeftTopColor, TColor ARightBottomColor,
                        TcxBorders ABorders = cxBordersAll, int AWidth = 1) {
    DrawTwoColorFrame(R, ALeftTopColor, AWidth, ABorders, ARightBottomColor);
  }
  void Draw3DEdge(const TRect& R, bool ASunken, TcxBorders ABorders, bool AOuter);
  void Draw3DEdge(const TRect& R, TcxBorders ABorders, bool ASunken, bool AOuter) {
    Draw3DEdge(R, ASunken, ABorders, AOuter);
  }
  void DrawFocusRectangle(const TRect& R);
  void InvertRect(const TRect& R);
  void InvertFrame(const TRect& R, int AWidth);

  void DrawBitmapGlyph(int X, int Y, TBitmap& ABitmap, bool AEnabled = true,
                       TColor ABackgroundColor = clNone);
  // Nothing for an index outside the list; a disabled image is drawn with the device
  // context saved and restored around it.
  void DrawImageListItem(TCustomImageList& AImages, int X, int Y, int AIndex, bool AEnabled = true);
  // Rotation 0 none, 1 quarter turn counter-clockwise, 2 quarter turn clockwise, 3 half turn.
  static void RotateBitmap(TBitmap& ABitmap, int ARotation, bool AFlipVertically = false);

  SIZE TextExtent(const String& Text) const;
  int TextWidth(const String& Text) const;
  int TextHeight(const String& Text) const;
  // Assigns the font and returns the height of "Qq".
  int GetFontHeight(const TFont& AFont);
  TRect CalculateTextRect(const String& AText, const TRect& R, int AFlags);
  void AlignTextRectVertically(TRect& R, const String& AText, bool AShowPrefix, bool AWordBreak,
                               bool ADontBreakChars, bool AEnabled, TcxAlignmentVert AAlignment);
  void DrawTextWithFlags(const String& AText, TRect R, bool AEnabled, int AFlags);
  // The same with the arguments in the order other units use.
  void DrawTextWithFlags(const String& AText, const TRect& R, int AFlags, bool AEnabled = true) {
    DrawTextWithFlags(AText, R, AEnabled, AFlags);
  }

  // A new region (owned by the caller) with the clip region, or 0, 0, 30000, 30000 when the
  // context has none; relative: moved by minus the device origin.
  std::unique_ptr<TcxRegion> GetClipRegion(bool ARelativeToOrigin = true);
  void SetClipRegion(std::unique_ptr<TcxRegion>& ARegion, TcxRegionOperation AOperation,
                     bool ARelativeToOrigin = true, bool ADestroyRegion = true);
  void SetClipRegion(const TcxRegion& ARegion, TcxRegionOperation AOperation, bool ARelativeToOrigin = true);
  void ExcludeClipRect(const TRect& R);
  void IntersectClipRect(const TRect& R);
  bool RectVisible(const TRect& R);

protected:
  void SetCanvas(TcxPlatformCanvas* ACanvas) { FCanvas = ACanvas; }

private:
  TcxPlatformCanvas* FCanvas;
};

// A TcxCanvas over a canvas of the whole screen (used to measure text); it owns that canvas.
class TcxScreenCanvas : public TcxCanvas {
public:
  TcxScreenCanvas();
  ~TcxScreenCanvas() override;

private:
  std::unique_ptr<TcxPlatformCanvas> FScreenCanvas;
  HDC FDC = nullptr;
  HBITMAP FBitmap = nullptr;
  HGDIOBJ FOldBitmap = nullptr;
};

// DrawText in the canvas font and its colour; returns the text height.
int DrawCanvasText(TcxCanvas& ACanvas, const String& AText, TRect& R, UINT AFormat);

// ---- Colours --------------------------------------------------------------------------------

TColor NearestScreenColor(TColor AColor);
// Per channel face*P1/100 + highlight*P2/100 + window*P3/100, clamped to 0..255 (signed
// percentages); the highlight colour when the button face is black or white.
TColor MixSystemLightColor(int8_t P1, int8_t P2, int8_t P3);
TColor LightHotColor();
TColor LightPressedColor();
void ApplyViewParamsToCanvas(TcxCanvas& ACanvas, const TcxViewParams& AViewParams);

// ---- Bitmaps and blending -------------------------------------------------------------------

std::unique_ptr<TBitmap> CreateSizedBitmap(const TSize& ASize, TPixelFormat AFormat = pf32bit);
void CopyBitmapRectOffset(TBitmap& ADest, TBitmap& ASource, const TPoint& ADestOffset,
                          const TRect& R, const TPoint& ASourceOffset);
// The background drawn, then the source blended over it with a constant alpha (0..255).
void BlendBitmapsWithAlpha(TBitmap& ADest, TBitmap& ABackground, TBitmap& ASource,
                           BYTE AAlpha);
void FillHalftoneRect(TcxCanvas& ACanvas, const TRect& R, TColor ABkColor, TColor AColor);
// The halftone pattern brush (one-pixel checkerboard), shared.
HBRUSH cxHalftoneBrush();
// Side of the rectangle that the drop arrows mark: 0 left, 1 top, 2 right, 3 bottom.
enum TcxArrowPlace { apLeft, apTop, apRight, apBottom };
void DrawDropArrows(TcxCanvas& ACanvas, const TRect& R, TcxArrowPlace ASide, TColor APenColor,
                    TColor ABrushColor);
// The two polygons DrawDropArrows draws (for layout and tests).
void GetDropArrowPolygons(const TRect& R, TcxArrowPlace ASide, std::vector<TPoint>& AFirst,
                          std::vector<TPoint>& ASecond);
void SetCanvasWindowOrg(TcxPlatformCanvas& ACanvas, TPoint& P);

// ---- Text measuring -------------------------------------------------------------------------

TcxScreenCanvas& GetSharedScreenCanvas();
SIZE MeasureFontText(const TFont& AFont, const String& AText, int APointSize = 0);
int GetFontTextWidth(const TFont& AFont, const String& AText, int APointSize = 0);
int GetFontTextHeight(const TFont& AFont, const String& AText, int APointSize = 0);

// ---- Brush cache ----------------------------------------------------------------------------

struct TcxBrushData {
  HBRUSH Brush = nullptr;
  TColor Color = clNone;
  int RefCount = 0;
};

// Reference-counted solid brushes by colour. Releasing drops the count; an entry whose count
// falls below zero is deleted (at once, or when the last update lock is released).
class TcxBrushCache {
public:
  TcxBrushCache() = default;
  ~TcxBrushCache();
  TcxBrushCache(const TcxBrushCache&) = delete;
  TcxBrushCache& operator=(const TcxBrushCache&) = delete;

  // A brush of the colour, shared; the caller releases it with ReleaseBrush.
  HBRUSH AddBrush(TColor AColor);
  void ReleaseBrush(HBRUSH ABrush);
  void LockUpdates();
  void UnlockUpdates();
  int Count() const { return FCount; }
  int PendingDeletions() const { return FDeletingCount; }
  const TcxBrushData& Items(int Index) const { return FData[size_t(Index)]; }

private:
  void Delete(int AIndex);
  void Pack();
  std::vector<TcxBrushData> FData;
  int FCount = 0;
  int FLockCount = 0;
  int FDeletingCount = 0;
};

// ---- Test hooks -----------------------------------------------------------------------------

// Whether the system blending function is available (it is by default), and the screen's
// bits per pixel as the blending fallback sees it (0: the real screen). For tests.
void cxSetAlphaBlendAvailable(bool AValue);
bool cxAlphaBlendAvailable();
void cxSetScreenBitsPerPixel(int ABits);
int cxScreenBitsPerPixel();
