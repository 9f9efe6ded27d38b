// The check glyph painter and the routines that size it.

#include <memory>

#include "platform/gdi/Blit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/Resources.h"
#include "platform/gdi/Surface.h"
#include "ui/editors/cxEditUtils.h"
#include "ui/editorset/cxCheckBox.h"
#include "ui/foundation/cxGraphics.h"
#include "ui/foundation/cxLookAndFeelPainters.h"
#include "ui/foundation/dxThemeManager.h"
#include "ui/foundation/dxUxTheme.h"

namespace {

// The button theme's check-box part.
constexpr int cxCheckBoxThemePart = 3;
// Destination takes the brush colour where the source is black and stays where it is white.
constexpr DWORD cxCheckMarkRop = 0x00B8074A;

TGdiObject<HBITMAP>& CheckMarkMaskHolder() {
  static TGdiObject<HBITMAP> mask;
  return mask;
}

TGdiObject<HBITMAP> MakeCheckMarkMask() {
  TGdiObject<HBITMAP> strip(LoadBitmap(OBM_CHECKBOXES));
  if (!strip) return TGdiObject<HBITMAP>();
  const TSize size = TcxCustomLookAndFeelPainter::Instance()->CheckBoxGlyphSize();
  TGdiObject<HBITMAP> mask(CreateBitmap(size.cx, size.cy, 1, 1, nullptr));
  TOwnedDC stripDC(CreateCompatibleDC(nullptr)), maskDC(CreateCompatibleDC(nullptr));
  TSelectObject selectStrip(stripDC.Get(), strip.Get());
  TSelectObject selectMask(maskDC.Get(), mask.Get());
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) {
      const bool same = GetPixel(stripDC.Get(), x + size.cx, y) == GetPixel(stripDC.Get(), x, y);
      SetPixel(maskDC.Get(), x, y, same ? RGB(255, 255, 255) : RGB(0, 0, 0));
    }
  return mask;
}

// A ring of width AWidth just inside R.
void FillCheckRing(TcxCanvas& ACanvas, const TRect& R, int AWidth, TColor AColor) {
  ACanvas.FrameRect(R, AColor, AWidth);
}

// The two-colour one-pixel ring of R: ATopLeft on the left and top, ABottomRight on the others.
void DrawCheckRing(TcxCanvas& ACanvas, const TRect& R, TColor ATopLeft, TColor ABottomRight) {
  ACanvas.DrawComplexFrame(R, ATopLeft, ABottomRight, cxBordersAll, 1);
}

void DrawCheckMark(TcxCanvas& ACanvas, const TRect& ACheckRect, const TRect& AInterior, TColor AColor) {
  HBITMAP mask = CheckMarkMask();
  if (!mask) return;
  std::unique_ptr<TcxRegion> saved = ACanvas.GetClipRegion();
  ACanvas.IntersectClipRect(AInterior);
  HDC dc = ACanvas.Handle();
  {
    TGdiObject<HBRUSH> brush(CreateSolidBrush(ColorToRGB(AColor)));
    TOwnedDC maskDC(CreateCompatibleDC(dc));
    TSelectObject selectMask(maskDC.Get(), mask);
    TSelectObject selectBrush(dc, brush.Get());
    const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0)), oldBk = SetBkColor(dc, RGB(255, 255, 255));
    BITMAP bm{};
    GetObject(mask, sizeof(bm), &bm);
    BitBlt(dc, ACheckRect.left, ACheckRect.top, bm.bmWidth, bm.bmHeight, maskDC.Get(), 0, 0, cxCheckMarkRop);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBk);
  }
  ACanvas.SetClipRegion(saved, roSet);
}

TColor UltraFlatFrameColor(const TcxCheckGlyphParams& P) {
  const bool office11 = P.BorderStyle == cbsOffice11;
  const bool normal = P.GlyphState == cgsNormal;
  if (office11 && normal && !P.Designing && !P.Focused) return clBtnText;
  if (P.GlyphState == cgsHot || P.GlyphState == cgsPressed || (P.Designing && P.GlyphState != cgsDisabled) ||
      (normal && P.Focused))
    return GetFlatBorderHighlightColor(office11);
  return clBtnShadow;
}

}  // namespace

HBITMAP CheckMarkMask() {
  if (!CheckMarkMaskHolder()) CheckMarkMaskHolder() = MakeCheckMarkMask();
  return CheckMarkMaskHolder().Get();
}

void FreeCheckMarkMask() { CheckMarkMaskHolder().Reset(); }

bool IsCheckGlyphStripUsable(TBitmap* AGlyph, int AGlyphCount) {
  return AGlyphCount > 0 && AGlyph && !AGlyph->Empty();
}

int GetCheckGlyphBorderGap(TcxContainerBorderStyle ABorderStyle, bool ANativeStyle, bool ACustomGlyph) {
  if (ANativeStyle || ACustomGlyph) return 0;
  return 2 - GetContainerBorderWidth(ABorderStyle);
}

int GetCheckGlyphKindBorderGap(TcxLookAndFeelKind AKind, bool ANativeStyle, bool ACustomGlyph) {
  if (ANativeStyle || ACustomGlyph) return 0;
  return 2 - GetLookAndFeelKindBorderWidth(AKind);
}

int SelectCustomGlyphImage(TcxCheckBoxState AState, TcxCheckGlyphState AGlyphState, bool AThreeStatesPerRow,
                           int AGlyphCount) {
  const int perRow = !AThreeStatesPerRow && AGlyphCount % 2 == 0 && AGlyphCount % 3 != 0 ? 2 : 3;
  int index = int(AState);
  if (AGlyphState == cgsPressed) index += perRow;
  if (index >= AGlyphCount && index > perRow - 1) index %= perRow;
  // Strips shorter than one row reuse their images rather than read beyond the strip.
  if (AGlyphCount > 0 && index >= AGlyphCount) index %= AGlyphCount;
  return index;
}

int CheckGlyphThemeState(TcxCheckBoxState AState, TcxCheckGlyphState AGlyphState) {
  return 1 + 4 * int(AState) + int(AGlyphState);
}

UINT CheckGlyphFrameControlFlags(TcxCheckBoxState AState, TcxCheckGlyphState AGlyphState,
                                 TcxCheckBoxNullValueShowingStyle ANullStyle, TcxContainerBorderStyle ABorderStyle) {
  UINT flags = DFCS_BUTTONCHECK;
  const bool grayedChecked = AState == cbsGrayed && ANullStyle == nssGrayedChecked;
  if (AGlyphState == cgsDisabled) {
    flags |= DFCS_BUTTON3STATE | DFCS_PUSHED;
    flags |= AState == cbsChecked || grayedChecked ? DFCS_CHECKED : DFCS_INACTIVE;
  } else {
    if (AState == cbsChecked) flags |= DFCS_CHECKED;
    if (AState == cbsGrayed) {
      flags |= DFCS_BUTTON3STATE;
      if (ANullStyle == nssInactive) flags |= DFCS_INACTIVE;
      else if (ANullStyle == nssGrayedChecked) flags |= DFCS_CHECKED;
    }
    if (AGlyphState == cgsPressed) flags |= DFCS_PUSHED;
  }
  if (ABorderStyle != cbs3D) flags |= DFCS_FLAT;
  return flags;
}

TSize MeasureCheckGlyph(TcxCanvas&, bool ANativeStyle, TBitmap* AGlyph, int AGlyphCount) {
  if (IsCheckGlyphStripUsable(AGlyph, AGlyphCount)) return TSize{AGlyph->Width() / AGlyphCount, AGlyph->Height()};
  if (IsNativeThemeUsable(ANativeStyle, tokButton)) return TcxWinXPLookAndFeelPainter::Instance()->CheckBoxGlyphSize();
  return TcxCustomLookAndFeelPainter::Instance()->CheckBoxGlyphSize();
}

void PaintCheckGlyph(TcxCanvas& ACanvas, const TRect& R, const TcxCheckGlyphParams& AParams) {
  TcxCheckGlyphParams p = AParams;
  if (!p.BackgroundPainted) p.BackgroundColor = clNone;
  if (p.State == cbsGrayed && p.NullStyle == nssUnchecked) p.State = cbsUnchecked;

  if (IsCheckGlyphStripUsable(p.Glyph, p.GlyphCount)) {
    const int index = SelectCustomGlyphImage(p.State, p.GlyphState, p.ThreeStatesPerRow, p.GlyphCount);
    const int imageWidth = p.Glyph->Width() / p.GlyphCount;
    const int w = R.right - R.left, h = R.bottom - R.top;
    if (imageWidth <= 0 || w <= 0 || h <= 0) return;
    TBitmap slice;
    slice.Assign(p.Glyph);  // keeps the strip's format and transparency
    slice.SetSize(w, h);
    BitBlt(slice.Canvas()->Handle(), 0, 0, w, h, p.Glyph->Canvas()->Handle(), index * imageWidth,
           (p.Glyph->Height() - h) / 2, SRCCOPY);
    DrawBitmapGlyph(ACanvas, R.left, R.top, nullptr, p.BackgroundColor, p.GlyphState != cgsDisabled, &slice);
    return;
  }

  if (p.NativeStyle) {
    if (HTHEME theme = OpenCachedTheme(tokButton)) {
      DrawThemeBackground(theme, ACanvas.Handle(), cxCheckBoxThemePart, CheckGlyphThemeState(p.State, p.GlyphState),
                          R);
      return;
    }
  }

  // The frame.
  TRect frame = R;
  const int gap = GetCheckGlyphBorderGap(p.BorderStyle, false, false);
  if (p.BackgroundPainted && gap > 0) FillCheckRing(ACanvas, frame, gap, p.BackgroundColor);
  if (gap > 0) InflateRect(&frame, -gap, -gap);
  switch (p.BorderStyle) {
    case cbsNone: break;
    case cbsSingle: ACanvas.FrameRect(frame, p.BorderColor, 1); break;
    case cbsThick: ACanvas.FrameRect(frame, p.BorderColor, 2); break;
    case cbsFlat:
    case cbs3D: {
      DrawCheckRing(ACanvas, frame, clBtnShadow, clBtnHighlight);
      TRect inner = frame;
      InflateRect(&inner, -1, -1);
      if (p.BorderStyle == cbsFlat) ACanvas.FrameRect(inner, clBtnFace, 1);
      else DrawCheckRing(ACanvas, inner, cl3DDkShadow, cl3DLight);
      break;
    }
    case cbsUltraFlat:
    case cbsOffice11: ACanvas.FrameRect(frame, UltraFlatFrameColor(p), 1); break;
  }

  // The interior.
  TRect interior = R;
  InflateRect(&interior, -2, -2);
  if (p.BorderStyle == cbsUltraFlat || p.BorderStyle == cbsOffice11) {
    const bool office11 = p.BorderStyle == cbsOffice11;
    TColor fill = clWindow;
    if (p.GlyphState == cgsNormal) fill = p.State == cbsGrayed && p.NullStyle == nssInactive ? clBtnFace : clWindow;
    else if (p.GlyphState == cgsHot || p.GlyphState == cgsPressed)
      fill = GetFlatButtonStateColor(p.GlyphState == cgsPressed, office11);
    else fill = clBtnFace;
    ACanvas.FillRect(interior, fill);
    const bool marked = p.State == cbsChecked || (p.State == cbsGrayed && p.NullStyle == nssGrayedChecked);
    if (marked)
      DrawCheckMark(ACanvas, R, interior,
                    p.GlyphState == cgsDisabled || p.State == cbsGrayed ? clBtnShadow : clBtnText);
    return;
  }
  std::unique_ptr<TcxRegion> saved = ACanvas.GetClipRegion();
  ACanvas.IntersectClipRect(interior);
  RECT box = interior;
  InflateRect(&box, 2, 2);
  DrawFrameControl(ACanvas.Handle(), &box, DFC_BUTTON,
                   CheckGlyphFrameControlFlags(p.State, p.GlyphState, p.NullStyle, p.BorderStyle));
  ACanvas.SetClipRegion(saved, roSet);
}
