#include "ui/foundation/cxGraphics.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/Blit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Paths.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/ImgList.h"


namespace {

bool GAlphaBlendAvailable = true;
int GScreenBitsOverride = 0;

// Floor division (tiles left of or above the origin count from -1).
int FloorDiv(int A, int B) {
  int q = A / B;
  if ((A % B != 0) && ((A < 0) != (B < 0))) --q;
  return q;
}

// The disabled look of a glyph: its shape (pixels that are neither the transparent colour nor
// white) first in the button highlight colour one pixel right and down, then in the button
// shadow colour in place.
void DrawDisabledImage(HDC DC, int X, int Y, TBitmap& ABitmap, COLORREF ATransparent) {
  Surface* s = ABitmap.Empty() ? nullptr : ABitmap.GetSurface();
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

}  // namespace

UINT TextFlagsToDrawTextFlags(int AFlags) {
  UINT r = DT_NOPREFIX;
  if (AFlags & cxAlignRight) r |= DT_RIGHT;
  if (AFlags & cxAlignHCenter) r |= DT_CENTER;
  if (AFlags & cxAlignBottom) r |= DT_BOTTOM;
  if (AFlags & cxAlignVCenter) r |= DT_VCENTER;
  if (AFlags & cxSingleLine) r |= DT_SINGLELINE;
  if (AFlags & cxDontClip) r |= DT_NOCLIP;
  if (AFlags & cxExpandTabs) r |= DT_EXPANDTABS;
  if (AFlags & cxShowPrefix) r &= ~DT_NOPREFIX;
  if (AFlags & cxWordBreak) {
    r |= DT_WORDBREAK;
    if (!(AFlags & cxDontBreakChars)) r |= DT_EDITCONTROL;
  }
  if (AFlags & cxShowEndEllipsis) r |= DT_END_ELLIPSIS;
  if (AFlags & cxDontPrint) r |= DT_CALCRECT;
  if (AFlags & cxShowPathEllipsis) r |= DT_PATH_ELLIPSIS;
  return r;
}

// ---- TcxRegion ------------------------------------------------------------------------------

TcxRegion::TcxRegion(HRGN AHandle) : FHandle(AHandle ? AHandle : CreateRectRgn(0, 0, 0, 0)) {}
TcxRegion::TcxRegion(const TRect& R) : FHandle(CreateRectRgnIndirect(&R)) {}
TcxRegion::TcxRegion(int ALeft, int ATop, int ARight, int ABottom)
    : FHandle(CreateRectRgn(ALeft, ATop, ARight, ABottom)) {}
TcxRegion::TcxRegion() : FHandle(CreateRectRgn(0, 0, 0, 0)) {}
TcxRegion::~TcxRegion() {
  if (FHandle) DeleteObject(FHandle);
}

std::unique_ptr<TcxRegion> TcxRegion::CreateFromHandle(HRGN AHandle) { return std::make_unique<TcxRegion>(AHandle); }
std::unique_ptr<TcxRegion> TcxRegion::CreateFromRect(const TRect& R) { return std::make_unique<TcxRegion>(R); }
std::unique_ptr<TcxRegion> TcxRegion::CreateFromBounds(int ALeft, int ATop, int ARight, int ABottom) {
  return std::make_unique<TcxRegion>(ALeft, ATop, ARight, ABottom);
}
std::unique_ptr<TcxRegion> TcxRegion::CreateEmpty() { return std::make_unique<TcxRegion>(); }

bool TcxRegion::IsEmpty() const {
  RECT r;
  return GetRgnBox(FHandle, &r) == NULLREGION;
}

void TcxRegion::CombineRegion(const TcxRegion& ARegion, TcxRegionOperation AOperation) {
  static constexpr int Modes[] = {RGN_COPY, RGN_OR, RGN_DIFF, RGN_AND};
  if (AOperation == roSet)
    CombineRgn(FHandle, ARegion.FHandle, nullptr, RGN_COPY);
  else
    CombineRgn(FHandle, FHandle, ARegion.FHandle, Modes[AOperation]);
}

void TcxRegion::CombineRegion(std::unique_ptr<TcxRegion>& ARegion, TcxRegionOperation AOperation,
                              bool ADestroyRegion) {
  if (!ARegion) return;
  CombineRegion(*ARegion, AOperation);
  if (ADestroyRegion) ARegion.reset();
}

void TcxRegion::MoveBy(int DX, int DY) { OffsetRgn(FHandle, DX, DY); }
bool TcxRegion::ContainsPoint(const TPoint& P) const { return PtInRegion(FHandle, P.x, P.y) != 0; }
bool TcxRegion::ContainsXY(int X, int Y) const { return PtInRegion(FHandle, X, Y) != 0; }

// ---- TcxCanvas ------------------------------------------------------------------------------

TcxCanvas::TcxCanvas(TcxPlatformCanvas* ACanvas) : FCanvas(ACanvas) {}
TcxCanvas::~TcxCanvas() = default;

// The context with the canvas's font, pen and brush selected, for the drawing calls made on it
// directly.
HDC TcxCanvas::GetHandle() const {
  FCanvas->RequiredState({csHandleValid, csFontValid, csPenValid, csBrushValid});
  return FCanvas->Handle();
}
TBrush& TcxCanvas::GetBrush() const { return *FCanvas->Brush(); }
TFont& TcxCanvas::GetFont() const { return *FCanvas->Font(); }
TPen& TcxCanvas::GetPen() const { return *FCanvas->Pen(); }
// The graphics objects copy their values from another one; the source is left unchanged.
void TcxCanvas::SetBrush(const TBrush& Value) { FCanvas->Brush()->Assign(const_cast<TBrush*>(&Value)); }
void TcxCanvas::SetFont(const TFont& Value) { FCanvas->Font()->Assign(const_cast<TFont*>(&Value)); }
void TcxCanvas::SetBrushColor(TColor Value) {
  if (GetBrush().Color() != Value) GetBrush().SetColor(Value);
}
TCopyMode TcxCanvas::CopyMode() const { return FCanvas->CopyMode(); }
void TcxCanvas::SetCopyMode(TCopyMode Value) { FCanvas->SetCopyMode(Value); }

TPoint TcxCanvas::GetWindowOrigin() const {
  POINT p{};
  GetWindowOrgEx(GetHandle(), &p);
  return p;
}
TPoint TcxCanvas::GetViewportOrigin() const {
  POINT p{};
  GetViewportOrgEx(GetHandle(), &p);
  return p;
}
void TcxCanvas::SetWindowOrigin(const TPoint& P) { SetWindowOrgEx(GetHandle(), P.x, P.y, nullptr); }
TPoint TcxCanvas::GetDeviceOrigin() const {
  TPoint v = GetViewportOrigin(), w = GetWindowOrigin();
  return {v.x - w.x, v.y - w.y};
}

void TcxCanvas::SetPixel(int X, int Y, TColor Color) { FCanvas->SetPixels(X, Y, Color); }
void TcxCanvas::MoveTo(int X, int Y) { FCanvas->MoveTo(X, Y); }
void TcxCanvas::LineTo(int X, int Y) { FCanvas->LineTo(X, Y); }
void TcxCanvas::Polygon(const std::vector<TPoint>& Points) {
  if (!Points.empty()) FCanvas->Polygon(Points);
}
void TcxCanvas::Polyline(const std::vector<TPoint>& Points) {
  if (!Points.empty()) FCanvas->Polyline(Points);
}
void TcxCanvas::Polygon(const TPoint* Points, int Count) {
  if (Points && Count > 0) FCanvas->Polygon(std::vector<TPoint>(Points, Points + Count));
}
void TcxCanvas::Polyline(const TPoint* Points, int Count) {
  if (Points && Count > 0) FCanvas->Polyline(std::vector<TPoint>(Points, Points + Count));
}
void TcxCanvas::BeginPath() { ::BeginPath(GetHandle()); }
void TcxCanvas::EndPath() { ::EndPath(GetHandle()); }
void TcxCanvas::DrawGraphic(int X, int Y, TBitmap* Bitmap) {
  if (Bitmap) FCanvas->Draw(X, Y, Bitmap);
}
void TcxCanvas::CopyRectFrom(const TRect& Dest, TcxCanvas& Source, const TRect& SourceRect) {
  FCanvas->CopyRect(Dest, Source.FCanvas, SourceRect);
}

void TcxCanvas::FillRect(const TRect& R, TBitmap* ABitmap, bool AExcludeRect) {
  if (RectIsEmpty(R)) return;
  if (!ABitmap || ABitmap->Empty()) {
    FCanvas->FillRect(R);
  } else {
    const int W = ABitmap->Width(), H = ABitmap->Height();
    HDC dc = GetHandle();
    HDC src = ABitmap->Canvas()->Handle();
    const int firstCol = FloorDiv(R.left, W), lastCol = FloorDiv(R.right - 1, W);
    const int firstRow = FloorDiv(R.top, H), lastRow = FloorDiv(R.bottom - 1, H);
    for (int j = firstRow; j <= lastRow; ++j)
      for (int i = firstCol; i <= lastCol; ++i) {
        const TRect tile = MakeBoundsRect(i * W, j * H, W, H);
        TRect part;
        if (!IntersectRects(part, tile, R)) continue;
        BitBlt(dc, part.left, part.top, RectWidth(part), RectHeight(part), src, part.left - tile.left,
               part.top - tile.top, SRCCOPY);
      }
  }
  if (AExcludeRect) ExcludeClipRect(R);
}

void TcxCanvas::FillRect(const TRect& R, TColor AColor) {
  if (AColor == clNone) return;
  if (AColor != clDefault) SetBrushColor(AColor);
  FillRect(R);
}

void TcxCanvas::FrameRect(const TRect& R, TColor AColor, bool AExcludeRect, TcxBorders ABorders, int ALineWidth) {
  if (RectIsEmpty(R)) return;
  if (AColor != clDefault) SetBrushColor(AColor);
  const int w = std::max(ALineWidth, 0);
  if (ABorders.Contains(bLeft)) FillRect(MakeRect(R.left, R.top, std::min(R.left + w, R.right), R.bottom), nullptr, AExcludeRect);
  if (ABorders.Contains(bTop)) FillRect(MakeRect(R.left, R.top, R.right, std::min(R.top + w, R.bottom)), nullptr, AExcludeRect);
  if (ABorders.Contains(bRight)) FillRect(MakeRect(std::max(R.right - w, R.left), R.top, R.right, R.bottom), nullptr, AExcludeRect);
  if (ABorders.Contains(bBottom)) FillRect(MakeRect(R.left, std::max(R.bottom - w, R.top), R.right, R.bottom), nullptr, AExcludeRect);
}

void TcxCanvas::FrameRect(const TRect& R, TColor AColor, int ALineWidth, TcxBorders ABorders, bool AExcludeRect) {
  FrameRect(R, AColor, AExcludeRect, ABorders, ALineWidth);
}

void TcxCanvas::FillRectWithFrame(const TRect& R, const TcxViewParams& AViewParams, bool AExcludeRect,
                                  int AFrameWidth, TColor AFrameColor, TcxBorders ABorders) {
  FrameRect(R, AFrameColor, AExcludeRect, ABorders, AFrameWidth);
  TRect r = R;
  if (ABorders.Contains(bLeft)) r.left += AFrameWidth;
  if (ABorders.Contains(bTop)) r.top += AFrameWidth;
  if (ABorders.Contains(bRight)) r.right -= AFrameWidth;
  if (ABorders.Contains(bBottom)) r.bottom -= AFrameWidth;
  SetBrushColor(AViewParams.Color);
  FillRect(r, AViewParams.Bitmap, AExcludeRect);
}

void TcxCanvas::DrawTwoColorFrame(const TRect& R, TColor ALeftTopColor, int AWidth, TcxBorders ABorders,
                                  TColor ARightBottomColor) {
  if (ABorders.Contains(bLeft)) FillRect(MakeRect(R.left, R.top, R.left + AWidth, R.bottom), ALeftTopColor);
  if (ABorders.Contains(bTop)) FillRect(MakeRect(R.left, R.top, R.right, R.top + AWidth), ALeftTopColor);
  if (ABorders.Contains(bRight)) FillRect(MakeRect(R.right - AWidth, R.top, R.right, R.bottom), ARightBottomColor);
  if (ABorders.Contains(bBottom)) FillRect(MakeRect(R.left, R.bottom - AWidth, R.right, R.bottom), ARightBottomColor);
}

void TcxCanvas::Draw3DEdge(const TRect& R, bool ASunken, TcxBorders ABorders, bool AOuter) {
  TColor lt, rb;
  if (ASunken) {
    lt = AOuter ? clBtnShadow : cl3DDkShadow;
    rb = AOuter ? clBtnHighlight : cl3DLight;
  } else {
    lt = AOuter ? cl3DLight : clBtnHighlight;
    rb = AOuter ? cl3DDkShadow : clBtnShadow;
  }
  DrawTwoColorFrame(R, lt, 1, ABorders, rb);
}

void TcxCanvas::DrawFocusRectangle(const TRect& R) {
  SetBrushColor(clWhite);
  GetFont().SetColor(clBlack);
  FCanvas->DrawFocusRect(R);
}

void TcxCanvas::InvertRect(const TRect& R) {
  SetCopyMode(cmDstInvert);
  CopyRectFrom(R, *this, R);
  SetCopyMode(cmSrcCopy);
}

void TcxCanvas::InvertFrame(const TRect& R, int AWidth) {
  InvertRect(MakeRect(R.left, R.top, R.left + AWidth, R.bottom));
  InvertRect(MakeRect(R.right - AWidth, R.top, R.right, R.bottom));
  InvertRect(MakeRect(R.left + AWidth, R.top, R.right - AWidth, R.top + AWidth));
  InvertRect(MakeRect(R.left + AWidth, R.bottom - AWidth, R.right - AWidth, R.bottom));
}

void TcxCanvas::DrawBitmapGlyph(int X, int Y, TBitmap& ABitmap, bool AEnabled, TColor ABackgroundColor) {
  if (ABitmap.Empty()) return;
  const int W = ABitmap.Width(), H = ABitmap.Height();
  const TRect dest = MakeBoundsRect(X, Y, W, H);
  if (AEnabled) {
    const TBrushStyle oldStyle = GetBrush().Style();
    if (ABackgroundColor == clNone)
      GetBrush().SetStyle(bsClear);
    else
      SetBrushColor(ABackgroundColor);
    FCanvas->BrushCopy(dest, &ABitmap, MakeRect(0, 0, W, H), ABitmap.TransparentColor());
    GetBrush().SetStyle(oldStyle);
    return;
  }
  // Disabled: embossed, over the background unless that is clNone.
  if (ABackgroundColor != clNone) FillRect(dest, ABackgroundColor);
  DrawDisabledImage(GetHandle(), X, Y, ABitmap, ColorToRGB(ABitmap.TransparentColor()));
}

void TcxCanvas::DrawImageListItem(TCustomImageList& AImages, int X, int Y, int AIndex, bool AEnabled) {
  if (AIndex < 0 || AIndex >= AImages.Count()) return;
  if (AEnabled) {
    AImages.Draw(FCanvas, X, Y, AIndex, true);
    return;
  }
  HDC dc = GetHandle();
  const int saved = SaveDC(dc);
  AImages.Draw(FCanvas, X, Y, AIndex, false);
  RestoreDC(dc, saved);
}

void TcxCanvas::RotateBitmap(TBitmap& ABitmap, int ARotation, bool AFlipVertically) {
  if ((ARotation == 0 && !AFlipVertically) || ABitmap.Empty() || ARotation < 0 || ARotation > 3) return;
  const int W = ABitmap.Width(), H = ABitmap.Height();
  Surface* s = GetBitmapSurface(ABitmap.Handle());
  if (!s) return;
  std::vector<uint32_t> src(size_t(W) * size_t(H));
  for (int y = 0; y < H; ++y) s->ReadRow(y, 0, W, &src[size_t(y) * size_t(W)]);
  const bool swap = ARotation == 1 || ARotation == 2;
  const int NW = swap ? H : W, NH = swap ? W : H;
  std::vector<uint32_t> dst(src.size());
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      int tx = x, ty = y;
      switch (ARotation) {
        case 0: tx = x; ty = H - 1 - y; break;
        case 1: tx = y; ty = AFlipVertically ? x : W - 1 - x; break;
        case 2: tx = H - 1 - y; ty = AFlipVertically ? W - 1 - x : x; break;
        case 3: tx = W - 1 - x; ty = AFlipVertically ? y : H - 1 - y; break;
      }
      dst[size_t(ty) * size_t(NW) + size_t(tx)] = src[size_t(y) * size_t(W) + size_t(x)];
    }
  ABitmap.SetPixelFormat(pf32bit);
  if (swap) ABitmap.SetSize(NW, NH);
  s = GetBitmapSurface(ABitmap.Handle());
  if (!s) return;
  for (int y = 0; y < NH; ++y) s->WriteRow(y, 0, NW, &dst[size_t(y) * size_t(NW)]);
}

SIZE TcxCanvas::TextExtent(const String& Text) const {
  if (Text.empty()) return {0, 0};
  return FCanvas->TextExtent(Text);
}
int TcxCanvas::TextWidth(const String& Text) const { return TextExtent(Text).cx; }
int TcxCanvas::TextHeight(const String& Text) const { return TextExtent(Text).cy; }

int TcxCanvas::GetFontHeight(const TFont& AFont) {
  SetFont(AFont);
  return TextHeight("Qq");
}

TRect TcxCanvas::CalculateTextRect(const String& AText, const TRect& R, int AFlags) {
  TRect r = R;
  DrawText(GetHandle(), AText, &r, (TextFlagsToDrawTextFlags(AFlags) & ~DT_VCENTER) | DT_CALCRECT);
  if (AFlags & cxAlignHCenter)
    r = OffsetRectBy(r, (RectWidth(R) - RectWidth(r)) / 2, 0);
  else if (AFlags & cxAlignRight)
    r = OffsetRectBy(r, RectWidth(R) - RectWidth(r), 0);
  if (AFlags & cxAlignVCenter)
    r = OffsetRectBy(r, 0, (RectHeight(R) - RectHeight(r)) / 2);
  else if (AFlags & cxAlignBottom)
    r = OffsetRectBy(r, 0, RectHeight(R) - RectHeight(r));
  return r;
}

void TcxCanvas::AlignTextRectVertically(TRect& R, const String& AText, bool AShowPrefix, bool AWordBreak,
                                        bool ADontBreakChars, bool AEnabled, TcxAlignmentVert AAlignment) {
  if (AAlignment == vaTop) return;
  int flags = cxDontPrint;
  if (AShowPrefix) flags |= cxShowPrefix;
  if (AWordBreak) flags |= cxWordBreak;
  if (ADontBreakChars) flags |= cxDontBreakChars;
  TRect r = MakeRect(0, 0, RectWidth(R) - (AEnabled ? 0 : 1), 0);
  DrawText(GetHandle(), AText, &r, TextFlagsToDrawTextFlags(flags));
  const int h = RectHeight(r);
  if (AAlignment == vaBottom)
    R.top = R.bottom - h - (AEnabled ? 0 : 1);
  else
    R.top = (R.top + R.bottom - h) / 2;
}

void TcxCanvas::DrawTextWithFlags(const String& AText, TRect R, bool AEnabled, int AFlags) {
  if (AText.empty()) return;
  const bool formatted = !(AFlags & cxSingleLine) || (AFlags & (cxShowPrefix | cxShowEndEllipsis | cxShowPathEllipsis));
  const SIZE size = TextExtent(AText);
  if (size.cx <= RectWidth(R) && size.cy <= RectHeight(R)) AFlags |= cxDontClip;
  UINT dtFlags = 0;
  int x = R.left, y = R.top;
  if (formatted) {
    if (!(AFlags & cxSingleLine) && (AFlags & (cxAlignBottom | cxAlignVCenter)))
      AlignTextRectVertically(R, AText, AFlags & cxShowPrefix, AFlags & cxWordBreak, AFlags & cxDontBreakChars, AEnabled,
                              (AFlags & cxAlignBottom) ? vaBottom : vaCenter);
    dtFlags = TextFlagsToDrawTextFlags(AFlags);
  } else {
    const int disabledShift = AEnabled ? 0 : 1;
    if (size.cx < RectWidth(R)) {
      if (AFlags & cxAlignRight)
        x = R.right - size.cx - disabledShift;
      else if (AFlags & cxAlignHCenter)
        x = (R.left + R.right - size.cx) / 2;
    }
    if (size.cy < RectHeight(R)) {
      if (AFlags & cxAlignBottom)
        y = R.bottom - size.cy - disabledShift;
      else if (AFlags & cxAlignVCenter)
        y = (R.top + R.bottom - size.cy) / 2;
    }
  }
  const bool clip = !(AFlags & cxDontClip);
  auto output = [&](int dx, int dy) {
    HDC dc = GetHandle();
    if (formatted) {
      TRect r = OffsetRectBy(R, dx, dy);
      DrawText(dc, AText, &r, dtFlags);
    } else {
      TRect r = OffsetRectBy(R, dx, dy);
      ExtTextOut(dc, x + dx, y + dy, clip ? ETO_CLIPPED : 0, clip ? &r : nullptr, AText);
    }
  };
  const TBrushStyle oldStyle = GetBrush().Style();
  const TColor oldColor = GetFont().Color();
  if (!AEnabled) {
    GetBrush().SetStyle(bsClear);
    GetFont().SetColor(clBtnHighlight);
    output(1, 1);
    GetFont().SetColor(clBtnShadow);
    output(0, 0);
  } else {
    output(0, 0);
  }
  if (GetBrush().Style() != oldStyle) GetBrush().SetStyle(oldStyle);
  GetFont().SetColor(oldColor);
}

std::unique_ptr<TcxRegion> TcxCanvas::GetClipRegion(bool ARelativeToOrigin) {
  auto region = TcxRegion::CreateEmpty();
  if (GetClipRgn(GetHandle(), region->Handle()) != 1) SetRectRgn(region->Handle(), 0, 0, 30000, 30000);
  if (ARelativeToOrigin) {
    TPoint o = GetDeviceOrigin();
    region->MoveBy(-o.x, -o.y);
  }
  return region;
}

void TcxCanvas::SetClipRegion(std::unique_ptr<TcxRegion>& ARegion, TcxRegionOperation AOperation,
                              bool ARelativeToOrigin, bool ADestroyRegion) {
  if (!ARegion) return;
  if (AOperation == roSet) {
    TPoint o = ARelativeToOrigin ? GetDeviceOrigin() : TPoint{0, 0};
    ARegion->MoveBy(o.x, o.y);
    SelectClipRgn(GetHandle(), ARegion->Handle());
    if (ADestroyRegion)
      ARegion.reset();
    else
      ARegion->MoveBy(-o.x, -o.y);
    return;
  }
  auto clip = GetClipRegion(ARelativeToOrigin);
  clip->CombineRegion(ARegion, AOperation, ADestroyRegion);
  SetClipRegion(clip, roSet, ARelativeToOrigin, true);
}

void TcxCanvas::SetClipRegion(const TcxRegion& ARegion, TcxRegionOperation AOperation, bool ARelativeToOrigin) {
  auto copy = TcxRegion::CreateEmpty();
  copy->CombineRegion(ARegion, roSet);
  SetClipRegion(copy, AOperation, ARelativeToOrigin, true);
}

void TcxCanvas::ExcludeClipRect(const TRect& R) { ::ExcludeClipRect(GetHandle(), R.left, R.top, R.right, R.bottom); }
void TcxCanvas::IntersectClipRect(const TRect& R) {
  ::IntersectClipRect(GetHandle(), R.left, R.top, R.right, R.bottom);
}
bool TcxCanvas::RectVisible(const TRect& R) { return ::RectVisible(GetHandle(), &R) != 0; }

int DrawCanvasText(TcxCanvas& ACanvas, const String& AText, TRect& R, UINT AFormat) {
  HDC dc = ACanvas.GetHandle();
  SetTextColor(dc, ColorToRGB(ACanvas.GetFont().Color()));
  return DrawText(dc, AText, &R, AFormat);
}

// ---- TcxScreenCanvas ------------------------------------------------------------------------

// The screen of this system is 32 bits deep; its canvas for measuring is a memory context of
// that depth.
TcxScreenCanvas::TcxScreenCanvas() : TcxCanvas(nullptr) {
  FDC = CreateCompatibleDC(nullptr);
  FBitmap = CreateBitmapFromSurface(std::make_unique<Surface>(1, 1, 32, false));
  FOldBitmap = SelectObject(FDC, FBitmap);
  FScreenCanvas = std::make_unique<TcxPlatformCanvas>();
  FScreenCanvas->SetHandle(FDC);
  SetCanvas(FScreenCanvas.get());
}

TcxScreenCanvas::~TcxScreenCanvas() {
  SetCanvas(nullptr);
  FScreenCanvas.reset();
  SelectObject(FDC, FOldBitmap);
  DeleteDC(FDC);
  DeleteObject(FBitmap);
}

// ---- Colours --------------------------------------------------------------------------------

TColor NearestScreenColor(TColor AColor) {
  return TColor(GetNearestColor(GetSharedScreenCanvas().GetHandle(), ColorToRGB(AColor)));
}

TColor MixSystemLightColor(int8_t P1, int8_t P2, int8_t P3) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE), high = GetSysColor(COLOR_HIGHLIGHT),
                 window = GetSysColor(COLOR_WINDOW);
  if (face == RGB(0, 0, 0) || face == RGB(255, 255, 255)) return TColor(high);
  auto channel = [&](BYTE (*get)(COLORREF)) {
    int v = cxMulDiv(get(face), P1, 100) + cxMulDiv(get(high), P2, 100) + cxMulDiv(get(window), P3, 100);
    return BYTE(std::clamp(v, 0, 255));
  };
  return TColor(RGB(channel(GetRValue), channel(GetGValue), channel(GetBValue)));
}

TColor LightHotColor() { return NearestScreenColor(MixSystemLightColor(-2, 30, 72)); }
TColor LightPressedColor() { return NearestScreenColor(MixSystemLightColor(14, 44, 40)); }

void ApplyViewParamsToCanvas(TcxCanvas& ACanvas, const TcxViewParams& AViewParams) {
  if (AViewParams.Font) ACanvas.SetFont(*AViewParams.Font);
  ACanvas.GetFont().SetColor(AViewParams.TextColor);
  ACanvas.SetBrushColor(AViewParams.Color);
}

// ---- Bitmaps and blending -------------------------------------------------------------------

std::unique_ptr<TBitmap> CreateSizedBitmap(const TSize& ASize, TPixelFormat AFormat) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(AFormat);
  b->SetSize(ASize.cx, ASize.cy);
  return b;
}

void CopyBitmapRectOffset(TBitmap& ADest, TBitmap& ASource, const TPoint& ADestOffset, const TRect& R,
                          const TPoint& ASourceOffset) {
  if (ADest.Empty() || ASource.Empty() || RectIsEmpty(R)) return;
  BitBlt(ADest.Canvas()->Handle(), R.left + ADestOffset.x, R.top + ADestOffset.y, RectWidth(R), RectHeight(R),
         ASource.Canvas()->Handle(), R.left + ASourceOffset.x, R.top + ASourceOffset.y, SRCCOPY);
}

void BlendBitmapsWithAlpha(TBitmap& ADest, TBitmap& ABackground, TBitmap& ASource, BYTE AAlpha) {
  if (ADest.Empty()) return;
  if (cxAlphaBlendAvailable()) {
    ADest.Canvas()->Draw(0, 0, &ABackground);
    // Blended over the part that both the destination and the source cover.
    const int w = std::min(ADest.Width(), ASource.Width()), h = std::min(ADest.Height(), ASource.Height());
    if (w > 0 && h > 0) {
      BLENDFUNCTION bf;
      bf.BlendOp = AC_SRC_OVER;
      bf.BlendFlags = 0;
      bf.SourceConstantAlpha = AAlpha;
      bf.AlphaFormat = 0;
      AlphaBlend(ADest.Canvas()->Handle(), 0, 0, w, h, ASource.Canvas()->Handle(), 0, 0, w, h, bf);
    }
    return;
  }
  const int bits = cxScreenBitsPerPixel();
  if (bits == 16 || bits == 24 || bits == 32) {
    // Each bitmap is read and written in its own size and format; the blend covers the part
    // all three share, the background shows elsewhere.
    ADest.Canvas()->Draw(0, 0, &ABackground);
    Surface* d = GetBitmapSurface(ADest.Handle());
    Surface* s = GetBitmapSurface(ASource.Handle());
    Surface* b = GetBitmapSurface(ABackground.Handle());
    if (!d || !s || !b) return;
    const int w = std::min({d->Width(), s->Width(), b->Width()});
    const int h = std::min({d->Height(), s->Height(), b->Height()});
    const double a = AAlpha / 255.0;
    std::vector<uint32_t> sr(size_t(std::max(w, 0))), br(sr.size()), dr(sr.size());
    for (int y = 0; y < h; ++y) {
      s->ReadRow(y, 0, w, sr.data());
      b->ReadRow(y, 0, w, br.data());
      for (int x = 0; x < w; ++x) {
        uint32_t out = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
          const double sv = (sr[size_t(x)] >> shift) & 0xFF, bv = (br[size_t(x)] >> shift) & 0xFF;
          const int v = int(std::nearbyint(a * sv)) + int(std::nearbyint((1.0 - a) * bv));
          out |= uint32_t(std::clamp(v, 0, 255)) << shift;
        }
        dr[size_t(x)] = out;
      }
      d->WriteRow(y, 0, w, dr.data());
    }
    return;
  }
  ADest.Canvas()->Draw(0, 0, &ASource);
}

HBRUSH cxHalftoneBrush() {
  static HBRUSH Brush = [] {
    // Rows padded to 16 bits: AA, 55, AA, 55...
    const BYTE bits[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, bits);
    HBRUSH b = CreatePatternBrush(pattern);
    DeleteObject(pattern);
    return b;
  }();
  return Brush;
}

void FillHalftoneRect(TcxCanvas& ACanvas, const TRect& R, TColor ABkColor, TColor AColor) {
  HDC dc = ACanvas.GetHandle();
  const COLORREF oldBk = SetBkColor(dc, ColorToRGB(ABkColor));
  const COLORREF oldText = SetTextColor(dc, ColorToRGB(AColor));
  ::FillRect(dc, &R, cxHalftoneBrush());
  SetBkColor(dc, oldBk);
  SetTextColor(dc, oldText);
}

void GetDropArrowPolygons(const TRect& R, TcxArrowPlace ASide, std::vector<TPoint>& AFirst,
                          std::vector<TPoint>& ASecond) {
  static const TPoint VertFirst[7] = {{0, -1}, {-5, -6}, {-2, -6}, {-2, -9}, {2, -9}, {2, -6}, {5, -6}};
  static const TPoint VertSecond[7] = {{0, 0}, {5, 5}, {2, 5}, {2, 8}, {-2, 8}, {-2, 5}, {-5, 5}};
  static const TPoint HorzFirst[7] = {{-1, 0}, {-6, -5}, {-6, -2}, {-9, -2}, {-9, 2}, {-6, 2}, {-6, 5}};
  static const TPoint HorzSecond[7] = {{0, 0}, {5, 5}, {5, 2}, {8, 2}, {8, -2}, {5, -2}, {5, -5}};
  TPoint p1, p2;
  switch (ASide) {
    case apLeft: p1 = {R.left, R.top}; p2 = {R.left, R.bottom}; break;
    case apTop: p1 = {R.left, R.top}; p2 = {R.right, R.top}; break;
    case apRight: p1 = {R.right, R.top}; p2 = {R.right, R.bottom}; break;
    case apBottom: p1 = {R.left, R.bottom}; p2 = {R.right, R.bottom}; break;
  }
  const bool vert = ASide == apLeft || ASide == apRight;
  const TPoint* f = vert ? VertFirst : HorzFirst;
  const TPoint* s = vert ? VertSecond : HorzSecond;
  AFirst.clear();
  ASecond.clear();
  for (int i = 0; i < 7; ++i) {
    AFirst.push_back(AddPoints(p1, f[i]));
    ASecond.push_back(AddPoints(p2, s[i]));
  }
}

void DrawDropArrows(TcxCanvas& ACanvas, const TRect& R, TcxArrowPlace ASide, TColor APenColor, TColor ABrushColor) {
  std::vector<TPoint> first, second;
  GetDropArrowPolygons(R, ASide, first, second);
  const TColor pen = APenColor == clDefault ? TColor(~ColorToRGB(ABrushColor) & 0x00FFFFFF) : APenColor;
  ACanvas.GetBrush().SetStyle(bsSolid);
  ACanvas.SetBrushColor(ABrushColor);
  ACanvas.GetPen().SetColor(pen);
  ACanvas.Polygon(first);
  ACanvas.Polygon(second);
}

void SetCanvasWindowOrg(TcxPlatformCanvas& ACanvas, TPoint& P) {
  POINT old{};
  SetWindowOrgEx(ACanvas.Handle(), P.x, P.y, &old);
  P = old;
}

// ---- Text measuring -------------------------------------------------------------------------

TcxScreenCanvas& GetSharedScreenCanvas() {
  static TcxScreenCanvas Canvas;
  return Canvas;
}

SIZE MeasureFontText(const TFont& AFont, const String& AText, int APointSize) {
  TcxScreenCanvas& c = GetSharedScreenCanvas();
  c.SetFont(AFont);
  if (APointSize != 0) c.GetFont().SetSize(APointSize);
  return c.TextExtent(AText);
}

int GetFontTextWidth(const TFont& AFont, const String& AText, int APointSize) {
  return MeasureFontText(AFont, AText, APointSize).cx;
}

int GetFontTextHeight(const TFont& AFont, const String& AText, int APointSize) {
  return MeasureFontText(AFont, AText, APointSize).cy;
}

// ---- Brush cache ----------------------------------------------------------------------------

TcxBrushCache::~TcxBrushCache() {
  for (TcxBrushData& d : FData)
    if (d.Brush) DeleteObject(d.Brush);
}

HBRUSH TcxBrushCache::AddBrush(TColor AColor) {
  for (TcxBrushData& d : FData)
    if (d.Color == AColor && d.RefCount >= 0) {
      ++d.RefCount;
      return d.Brush;
    }
  TcxBrushData d;
  d.Brush = CreateSolidBrush(ColorToRGB(AColor));
  d.Color = AColor;
  d.RefCount = 0;
  FData.push_back(d);
  ++FCount;
  return d.Brush;
}

void TcxBrushCache::ReleaseBrush(HBRUSH ABrush) {
  for (int i = 0; i < FCount; ++i)
    if (FData[size_t(i)].Brush == ABrush && FData[size_t(i)].RefCount >= 0) {
      if (--FData[size_t(i)].RefCount < 0) Delete(i);
      return;
    }
}

void TcxBrushCache::Delete(int AIndex) {
  if (FLockCount > 0) {
    ++FDeletingCount;
    return;
  }
  DeleteObject(FData[size_t(AIndex)].Brush);
  FData.erase(FData.begin() + AIndex);
  --FCount;
}

void TcxBrushCache::LockUpdates() { ++FLockCount; }

void TcxBrushCache::UnlockUpdates() {
  if (FLockCount == 0) return;
  if (--FLockCount == 0 && FDeletingCount > 0) Pack();
}

void TcxBrushCache::Pack() {
  int deleted = 0;
  for (int i = FCount - 1; i >= 0 && deleted < FDeletingCount; --i)
    if (FData[size_t(i)].RefCount < 0) {
      DeleteObject(FData[size_t(i)].Brush);
      FData.erase(FData.begin() + i);
      --FCount;
      ++deleted;
    }
  FDeletingCount = 0;
}

// ---- Test hooks -----------------------------------------------------------------------------

void cxSetAlphaBlendAvailable(bool AValue) { GAlphaBlendAvailable = AValue; }
bool cxAlphaBlendAvailable() { return GAlphaBlendAvailable; }
void cxSetScreenBitsPerPixel(int ABits) { GScreenBitsOverride = ABits; }
int cxScreenBitsPerPixel() {
  return GScreenBitsOverride ? GScreenBitsOverride : GetDeviceCaps(GetSharedScreenCanvas().GetHandle(), BITSPIXEL);
}
