// Free drawing and value helpers of the extended editors.

#include "ui/editorset/cxExtEditUtils.h"

#include <cmath>

#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Graphics.h"
#include "ui/foundation/cxGraphics.h"

void DrawEdgeFrame(TcxCanvas& ACanvas, const TRect& R, TColor A, TColor B, TRect& Inner) {
  const int L = R.left, T = R.top, Rt = R.right, Bm = R.bottom;
  ACanvas.FillRect(TRect{L, T, L + 1, Bm + 1}, A);
  ACanvas.FillRect(TRect{L, T, Rt + 1, T + 1}, A);
  ACanvas.FillRect(TRect{Rt, T + 1, Rt + 1, Bm}, B);
  ACanvas.FillRect(TRect{L + 1, Bm, Rt + 1, Bm + 1}, B);
  Inner = TRect{L + 1, T + 1, Rt - 1, Bm - 1};
}

void DrawColoredLine(TCanvas* ACanvas, TColor AColor, const TPoint& P1, const TPoint& P2) {
  ACanvas->Pen()->SetColor(AColor);
  ACanvas->MoveTo(P1.x, P1.y);
  ACanvas->LineTo(P2.x, P2.y);
}

void ExtendRectSides(TRect& R, int dLeft, int dTop, int dRight, int dBottom) {
  R.left += dLeft;
  R.top += dTop;
  R.right += dRight;
  R.bottom += dBottom;
}

int RectWidthOrZero(const TRect& R) { return R.right - R.left < 0 ? 0 : R.right - R.left; }
int RectHeightOrZero(const TRect& R) { return R.bottom - R.top < 0 ? 0 : R.bottom - R.top; }

int MakeTextFlags(int AFlags, TAlignment AHorz, TcxEditVertAlignment AVert, bool AEndEllipsis, bool AWordWrap,
                  int ATabWidth, bool ADrawTextFamily, bool AShowAccelChar) {
  int F = AFlags;
  if (ADrawTextFamily) {
    F |= AHorz == taRightJustify ? DT_RIGHT : AHorz == taCenter ? DT_CENTER : DT_LEFT;
    F |= AVert == taBottomJustify ? DT_BOTTOM : AVert == taVCenter ? DT_VCENTER : DT_TOP;
    if (AEndEllipsis) F |= DT_END_ELLIPSIS;
    if (AWordWrap) F |= DT_WORDBREAK;
    if (ATabWidth > 0) F |= DT_EXPANDTABS | DT_TABSTOP;
    if (!AShowAccelChar) F |= DT_NOPREFIX;
  } else {
    F |= AHorz == taRightJustify ? cxAlignRight : AHorz == taCenter ? cxAlignHCenter : cxAlignLeft;
    F |= AVert == taBottomJustify ? cxAlignBottom : AVert == taVCenter ? cxAlignVCenter : cxAlignTop;
    if (AEndEllipsis) F |= cxShowEndEllipsis;
    if (AWordWrap) F |= cxWordBreak;
    if (ATabWidth > 0) F |= cxExpandTabs;
    if (AShowAccelChar) F |= cxShowPrefix;
  }
  return F;
}

TColor BrightenColor(TColor AColor, int dR, int dG, int dB) {
  const COLORREF C = ColorToRGB(AColor);
  auto Channel = [](int V, int D) {
    const int R = V + D;
    return R < 0 ? 0 : R > 255 ? 255 : R;
  };
  return TColor(RGB(Channel(GetRValue(C), dR), Channel(GetGValue(C), dG), Channel(GetBValue(C), dB)));
}

bool IsVarNullOrEmpty(const Variant& AValue) { return VarIsNull(AValue) || VarIsEmpty(AValue); }

bool IsIntegerText(const String& S) {
  const String T = Trim(S);
  if (T.empty()) return false;
  Integer V;
  return TryStrToInt(T, V);
}

bool IsFloatText(const String& S) {
  const String T = Trim(S);
  if (T.empty()) return false;
  const char Sep = FormatSettings().DecimalSeparator;
  bool SeenSeparator = false;
  for (size_t I = 0; I < T.size(); ++I) {
    const char C = T[I];
    if (C >= '0' && C <= '9') continue;
    if (C == Sep && !SeenSeparator) {
      SeenSeparator = true;
      continue;
    }
    if (C == '-' && I == 0) continue;
    return false;
  }
  double V;
  return TryStrToFloat(T, V, FormatSettings()) && std::isfinite(V) && std::fabs(V) <= 1.7e308;
}

bool SelectRotatedFont(TCanvas* ACanvas, TFont* AFont, int AAngle) {
  ACanvas->Font()->Assign(AFont);
  TEXTMETRIC TM{};
  GetTextMetrics(ACanvas->Handle(), &TM);
  const bool TrueType = (TM.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
  const int A = ((AAngle % 360) + 360) % 360;
  if (TrueType && A != 0) {
    LOGFONT LF{};
    GetObject(ACanvas->Font()->Handle(), sizeof LF, &LF);
    LF.lfEscapement = A * 10;
    // The font takes the values of the new object and keeps none: the object goes at once.
    TGdiObject<HFONT> Rotated(CreateFontIndirect(&LF));
    ACanvas->Font()->SetHandle(Rotated.Get());
  }
  return TrueType;
}
