// The editors' drawing routines: arrows, frame sides, polylines, glyphs, transparent
// backgrounds, painter choice, text-flag conversions, hot-track colours and captions.

#include "ui/editors/cxEditUtils.h"

#include <algorithm>
#include <memory>

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ImgList.h"
#include "platform/win/Windows.h"
#include "ui/editors/cxEditPaintUtils.h"
#include "ui/editors/cxEditTextUtils.h"
#include "ui/foundation/dxOffice11.h"

namespace {

// The hot-light flag: unknown until first asked, then whether the system has COLOR_HOTLIGHT.
enum class THotLight { Unknown, Present, Absent };
THotLight GHotLight = THotLight::Unknown;

bool HasHotLightColor() {
  if (GHotLight == THotLight::Unknown) {
    OSVERSIONINFO Info;
    bool Present = false;
    if (GetVersionEx(&Info))
      Present = (Info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && Info.dwMinorVersion != 0) ||
                (Info.dwPlatformId == VER_PLATFORM_WIN32_NT && Info.dwMajorVersion == 5);
    GHotLight = Present ? THotLight::Present : THotLight::Absent;
  }
  return GHotLight == THotLight::Present;
}

void FillSolid(HDC DC, int L, int T, int R, int B, HBRUSH ABrush) {
  const RECT Rect{L, T, R, B};
  FillRect(DC, &Rect, ABrush);
}

// Paints a window control (and, for a sibling of the editor, its windowed children) into the
// device context, its client origin at AOffset of the current logical coordinates.
void PaintControlCopy(TWinControl* AControl, HDC DC, TCanvas& ACanvas, const TPoint& AOffset, const TRect& AArea,
                      TWinControl* AStopAt, bool ADrawEdge) {
  if (!AControl->HandleAllocated()) return;
  const HWND Wnd = AControl->Handle();
  TGdiObject<HRGN> Region(CreateRectRgn(0, 0, 0, 0));
  const int RegionKind = GetWindowRgn(Wnd, Region);
  if (RegionKind == NULLREGION) return;
  const bool HasRegion = RegionKind != ERROR;
  TSaveDC Saved(DC);
  TControlState State = AControl->ControlState();
  AControl->SetControlState(State.Include(csPaintCopy));
  TcxObjectLinkScope Link(AControl);
  try {
    OffsetWindowOrgEx(DC, -AOffset.x, -AOffset.y, nullptr);
    // Only what overlaps the area being filled is painted.
    IntersectClipRect(DC, AArea.left - AOffset.x, AArea.top - AOffset.y, AArea.right - AOffset.x,
                      AArea.bottom - AOffset.y);
    if (HasRegion) {
      POINT Origin{0, 0};
      LPtoDP(DC, &Origin, 1);
      OffsetRgn(Region, Origin.x, Origin.y);
      ExtSelectClipRgn(DC, Region, RGN_AND);
    } else {
      IntersectClipRect(DC, 0, 0, AControl->Width(), AControl->Height());
    }
    if (ADrawEdge) {
      const LONG_PTR ExStyle = GetWindowLongPtr(Wnd, GWL_EXSTYLE), Style = GetWindowLongPtr(Wnd, GWL_STYLE);
      RECT Edge{0, 0, AControl->Width(), AControl->Height()};
      int Inset = 0;
      if (ExStyle & WS_EX_CLIENTEDGE) {
        DrawEdge(DC, &Edge, EDGE_SUNKEN, BF_RECT);
        Inset = 2;
      } else if (Style & WS_BORDER) {
        FrameRect(DC, &Edge, GetSysColorBrush(COLOR_WINDOWFRAME));
        Inset = 1;
      }
      if (Inset) {
        OffsetWindowOrgEx(DC, -Inset, -Inset, nullptr);
        IntersectClipRect(DC, 0, 0, AControl->Width() - 2 * Inset, AControl->Height() - 2 * Inset);
      }
    }
    ACanvas.Lock();
    try {
      AControl->Perform(WM_ERASEBKGND, WPARAM(DC), 0);
      if (Link.Alive()) AControl->Perform(WM_PAINT, WPARAM(DC), 0);
    } catch (...) {
      ACanvas.Unlock();
      throw;
    }
    ACanvas.Unlock();
    if (!Link.Alive()) return;
    for (int I = 0; I < AControl->ControlCount(); ++I) {
      auto* Child = dynamic_cast<TWinControl*>(AControl->Controls(I));
      if (!Child) continue;
      if (Child == AStopAt) break;
      if (!Child->Visible() || !Child->HandleAllocated()) continue;
      const TRect ChildBounds = Child->BoundsRect();
      const TRect Visible = OffsetRectBy(AArea, -AOffset.x, -AOffset.y);
      if (!RectsIntersect(ChildBounds, Visible)) continue;
      PaintControlCopy(Child, DC, ACanvas, TPoint{ChildBounds.left, ChildBounds.top},
                       OffsetRectBy(Visible, -ChildBounds.left, -ChildBounds.top), nullptr, true);
    }
  } catch (...) {
    if (Link.Alive()) {
      State = AControl->ControlState();
      AControl->SetControlState(State.Exclude(csPaintCopy));
    }
    throw;
  }
  if (Link.Alive()) {
    State = AControl->ControlState();
    AControl->SetControlState(State.Exclude(csPaintCopy));
  }
}

}  // namespace

// ---- Arrows, lines and glyphs ------------------------------------------------------------------------

void DrawArrow(TcxCanvas& ACanvas, int ASize, const TRect& R, TColor AColor, bool APressedOffset,
               int AExtraArrowCount, TcxArrowDirection ADirection) {
  if (ASize <= 0) return;
  const int N = std::max(0, AExtraArrowCount) + 1;
  const bool Vertical = ADirection == adUp || ADirection == adDown;
  const int W = Vertical ? 2 * ASize - 1 : N * ASize;
  const int H = Vertical ? N * ASize : 2 * ASize - 1;
  int X = R.left + (RectWidth(R) - W) / 2, Y = R.top + (RectHeight(R) - H) / 2;
  if (APressedOffset) ++X, ++Y;
  const HDC DC = ACanvas.Handle();
  const HBRUSH Brush = GetSolidBrush(AColor);
  for (int A = 0; A < N; ++A) {
    for (int I = 0; I < ASize; ++I) {
      // Line I of the arrow: half-width I from the apex, or from the base for down and right.
      const int Half = ADirection == adUp || ADirection == adLeft ? I : ASize - 1 - I;
      const int Centre = ASize - 1;
      if (Vertical)
        FillSolid(DC, X + Centre - Half, Y + I, X + Centre + Half + 1, Y + I + 1, Brush);
      else
        FillSolid(DC, X + I, Y + Centre - Half, X + I + 1, Y + Centre + Half + 1, Brush);
    }
    if (Vertical)
      Y += ASize;
    else
      X += ASize;
  }
}

TSize CalcArrowSize(const TSize& ASize, TcxArrowDirection ADirection) {
  const int M = std::min(ASize.cx, ASize.cy);
  int W = (M - 1) / 2;
  if (W % 2 == 0) ++W;
  const int H = W / 2 + 1;
  return ADirection == adUp || ADirection == adDown ? TSize{W, H} : TSize{H, W};
}

void DrawRectSides(TcxCanvas& ACanvas, TRect& R, TcxBorders ASides, TColor AColor) {
  auto Line = [&](int X1, int Y1, int X2, int Y2) {
    const TPoint P[2] = {{X1, Y1}, {X2, Y2}};
    DrawOrthogonalPolyline(ACanvas, P, 1, true, AColor);
  };
  if (RectIsEmpty(R)) return;
  if (ASides.Contains(bLeft)) Line(R.left, R.top, R.left, R.bottom - 1);
  if (ASides.Contains(bTop)) Line(R.left, R.top, R.right - 1, R.top);
  if (ASides.Contains(bRight)) Line(R.right - 1, R.top, R.right - 1, R.bottom - 1);
  if (ASides.Contains(bBottom)) Line(R.left, R.bottom - 1, R.right - 1, R.bottom - 1);
  if (ASides.Contains(bLeft)) ++R.left;
  if (ASides.Contains(bTop)) ++R.top;
  if (ASides.Contains(bRight)) --R.right;
  if (ASides.Contains(bBottom)) --R.bottom;
}

void DrawOrthogonalPolyline(TcxCanvas& ACanvas, const TPoint* APoints, int ALastIndex, bool APixelExact,
                            TColor AColor) {
  if (ALastIndex < 0) return;
  const HDC DC = ACanvas.Handle();
  if (!APixelExact) {
    ACanvas.GetPen().SetColor(AColor);
    ACanvas.Polyline(APoints, ALastIndex + 1);
    ACanvas.SetPixel(APoints[ALastIndex].x, APoints[ALastIndex].y, AColor);
    return;
  }
  const HBRUSH Brush = GetSolidBrush(AColor);
  for (int I = 0; I < ALastIndex; ++I) {
    const TPoint A = APoints[I], B = APoints[I + 1];
    FillSolid(DC, std::min(A.x, B.x), std::min(A.y, B.y), std::max(A.x, B.x) + 1, std::max(A.y, B.y) + 1, Brush);
  }
  const TPoint Last = APoints[ALastIndex];
  FillSolid(DC, Last.x, Last.y, Last.x + 1, Last.y + 1, Brush);
}

void DrawBitmapGlyph(TCanvas& ACanvas, int X, int Y, TBitmap* ABuffer, TColor ABackgroundColor, bool AEnabled,
                     TBitmap* AGlyph) {
  if (!IsBitmapUsable(AGlyph)) return;
  const int W = AGlyph->Width(), H = AGlyph->Height();
  const TRect Source{0, 0, W, H};
  if (AEnabled) {
    TCanvas& Target = ABuffer ? *ABuffer->Canvas() : ACanvas;
    const TRect Dest = ABuffer ? Source : MakeBoundsRect(X, Y, W, H);
    TBrush* Brush = Target.Brush();
    const TBrushStyle OldStyle = Brush->Style();
    const TColor OldColor = Brush->Color();
    if (ABackgroundColor == clNone || ABuffer)
      Brush->SetStyle(bsClear);
    else
      Brush->SetColor(ABackgroundColor);
    Target.BrushCopy(Dest, AGlyph, Source, AGlyph->TransparentColor());
    Brush->SetColor(OldColor);
    Brush->SetStyle(OldStyle);
    if (ABuffer) ACanvas.CopyRect(MakeBoundsRect(X, Y, W, H), ABuffer->Canvas(), Source);
    return;
  }
  // Disabled: greyed through an image list holding the glyph with its transparent colour masked.
  TCustomImageList Images(W, H);
  Images.AddMasked(AGlyph, AGlyph->TransparentColor());
  if (ABackgroundColor != clNone && !ABuffer) {
    TBitmap Temporary;
    Temporary.SetWidth(W);
    Temporary.SetHeight(H);
    Temporary.Canvas()->Brush()->SetColor(ABackgroundColor);
    Temporary.Canvas()->FillRect(Source);
    Images.Draw(Temporary.Canvas(), 0, 0, 0, false);
    ACanvas.Draw(X, Y, &Temporary);
  } else {
    Images.Draw(&ACanvas, X, Y, 0, false);
  }
}

void DrawBitmapGlyph(TcxCanvas& ACanvas, int X, int Y, TBitmap* ABuffer, TColor ABackgroundColor, bool AEnabled,
                     TBitmap* AGlyph) {
  DrawBitmapGlyph(*ACanvas.Canvas(), X, Y, ABuffer, ABackgroundColor, AEnabled, AGlyph);
}

void DrawImageListGlyph(TcxCanvas& ACanvas, TCustomImageList* AImages, int AImageIndex, TBitmap* ABuffer,
                        bool AEnabled, TColor ABackgroundColor, const TRect& R) {
  if (!IsImageListUsable(AImages) || AImageIndex < 0 || AImageIndex >= AImages->Count()) return;
  std::unique_ptr<TBitmap> Own;
  TBitmap* Bitmap = ABuffer;
  if (!Bitmap) {
    Own = std::make_unique<TBitmap>();
    Own->SetWidth(AImages->Width());
    Own->SetHeight(AImages->Height());
    Own->Canvas()->Brush()->SetColor(ABackgroundColor);
    Own->Canvas()->FillRect(TRect{0, 0, AImages->Width(), AImages->Height()});
    Bitmap = Own.get();
  }
  AImages->Draw(Bitmap->Canvas(), 0, 0, AImageIndex, AEnabled);
  ACanvas.Canvas()->Draw(R.left, R.top, Bitmap);
}

void DrawTransparentBackground(TWinControl* AEditor, TCanvas& ACanvas, const TRect& R) {
  TWinControl* Parent = AEditor ? AEditor->Parent() : nullptr;
  if (!Parent) return;
  const HDC DC = ACanvas.Handle();
  PaintControlCopy(Parent, DC, ACanvas, TPoint{R.left - AEditor->Left(), R.top - AEditor->Top()}, R, AEditor, false);
  ACanvas.Refresh();
}

TPoint CenterSizeInRect(const TRect& R, const TSize& ASize, bool APressed) {
  TPoint P{R.left + (RectWidth(R) - ASize.cx) / 2, R.top + (RectHeight(R) - ASize.cy) / 2};
  if (APressed) {
    if (P.x + 1 + ASize.cx <= R.right) ++P.x;
    if (P.y + 1 + ASize.cy <= R.bottom) ++P.y;
  }
  return P;
}

void FillRectExceptInner(TcxCanvas& ACanvas, const TRect& AOuter, const TRect& AInner, HBRUSH ABrush) {
  if (RectIsEmpty(AOuter) || AOuter == AInner) return;
  const HDC DC = ACanvas.Handle();
  if (RectIsEmpty(AInner)) {
    FillRectWithBrush(DC, AOuter, ABrush);
    return;
  }
  FillSolid(DC, AOuter.left, AOuter.top, AInner.left, AOuter.bottom, ABrush);
  FillSolid(DC, AInner.left, AOuter.top, AInner.right, AInner.top, ABrush);
  FillSolid(DC, AInner.right, AOuter.top, AOuter.right, AOuter.bottom, ABrush);
  FillSolid(DC, AInner.left, AInner.bottom, AInner.right, AOuter.bottom, ABrush);
}

bool IsBitmapUsable(TBitmap* ABitmap) {
  return ABitmap && !ABitmap->Empty() && ABitmap->Width() > 0 && ABitmap->Height() > 0;
}

bool IsImageListUsable(TCustomImageList* AImages) {
  return AImages && AImages->Width() > 0 && AImages->Height() > 0;
}

// ---- Painters, text flags and colours ------------------------------------------------------------------

TcxLookAndFeelPainterClass PainterClassFor(bool ANativeStyle, TcxLookAndFeelKind AKind) {
  if (ANativeStyle && AreThemesAvailable()) return TcxWinXPLookAndFeelPainter::Instance();
  return cxPainterOfKind(AKind);
}

namespace {
// The pairs of the text-output conversion: (text-output flag, DT_ flag).
constexpr std::pair<Integer, UINT> kTextOutPairs[] = {
    {cxtoCenterVertically, DT_VCENTER}, {cxtoRight, DT_RIGHT},          {cxtoSingleLine, DT_SINGLELINE},
    {cxtoWordBreak, DT_WORDBREAK},       {cxtoExpandTabs, DT_EXPANDTABS}, {cxtoCalcRect, DT_CALCRECT}};
}  // namespace

UINT TextOutFormatToDrawTextFormat(Integer AFormat) {
  UINT Result = 0;
  for (const auto& [TextOut, Draw] : kTextOutPairs)
    if (AFormat & TextOut) Result |= Draw;
  return Result;
}

Integer DrawTextFormatToTextOutFormat(UINT AFormat) {
  Integer Result = 0;
  for (const auto& [TextOut, Draw] : kTextOutPairs)
    if (AFormat & Draw) Result |= TextOut;
  return Result;
}

Integer CanvasTextFlagsToTextRowFlags(int AFlags) {
  Integer Result = 0;
  if (AFlags & cxAlignHCenter) Result |= cxtlHCenter;
  if (AFlags & cxAlignRight) Result |= cxtlRight;
  if (AFlags & cxAlignVCenter) Result |= cxtlVCenter;
  if (AFlags & cxAlignBottom) Result |= cxtlBottom;
  if (AFlags & cxSingleLine) Result |= cxtlSingleLine;
  if (AFlags & cxWordBreak) Result |= cxtlWordBreak;
  if (AFlags & cxShowEndEllipsis) Result |= cxtlEndEllipsis;
  return Result;
}

TColor GetHotLightColor() { return HasHotLightColor() ? clHotLight : clBlue; }

TColor GetFlatBorderHighlightColor(bool AOffice11) { return AOffice11 ? dxOffice11Color(42) : clHighlight; }

TColor GetFlatButtonStateColor(bool APressed, bool AOffice11) {
  const TcxCustomLookAndFeelPainter* Painter =
      AOffice11 ? static_cast<const TcxCustomLookAndFeelPainter*>(TcxOffice11LookAndFeelPainter::Instance())
                : TcxUltraFlatLookAndFeelPainter::Instance();
  return Painter->ButtonBackgroundColor(APressed ? cxbsPressed : cxbsHot);
}

String StripHotKeyPrefixes(const String& ACaption) {
  String Result;
  Result.reserve(ACaption.size());
  for (size_t I = 0; I < ACaption.size(); ++I) {
    if (ACaption[I] != '&') {
      Result += ACaption[I];
      continue;
    }
    if (I + 1 == ACaption.size()) {
      Result += '_';
      break;
    }
    Result += ACaption[++I];
  }
  return Result;
}

void SetCanvasLogFont(TcxCanvas& ACanvas, const LOGFONT& ALogFont) {
  ACanvas.GetFont().SetHandle(CreateFontIndirect(&ALogFont));
}

void GetCanvasLogFont(TcxCanvas& ACanvas, LOGFONT& ALogFont) {
  GetObject(ACanvas.GetFont().Handle(), int(sizeof(LOGFONT)), &ALogFont);
}

void cxFinalizeEditUtils() { GHotLight = THotLight::Unknown; }
