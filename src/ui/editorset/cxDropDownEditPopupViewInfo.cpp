// Layout and painting of the drop-down popup window: frame widths per border style, the client
// edge, the shadow, the system panel with its size grip and close button, and the sizing hit test.

#include <algorithm>

#include "platform/controls/ThemeParts.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Surface.h"
#include "platform/win/Windows.h"
#include "ui/editors/cxEditUtils.h"
#include "ui/editorset/cxDropDownEditPopupWindow.h"
#include "ui/foundation/cxLookAndFeelPainters.h"
#include "ui/foundation/dxThemeManager.h"

namespace {

TSize PopupThemePartSize(TdxThemedObjectKind AKind, int APart, int AState) {
  const HTHEME Theme = OpenCachedTheme(AKind);
  if (!Theme) return TSize{0, 0};
  SIZE S{0, 0};
  if (GetThemePartSize(Theme, nullptr, APart, AState, TS_TRUE, S) != S_OK) return TSize{0, 0};
  return TSize{int(S.cx), int(S.cy)};
}

int PopupCloseButtonThemeState(TcxButtonState AState) {
  switch (AState) {
    case cxbsHot: return 2;
    case cxbsPressed: return 3;
    case cxbsDisabled: return 4;
    default: return 1;
  }
}

}  // namespace

int TcxCustomEditPopupWindowViewInfo::GetFrameWidth() const {
  if (NativeStyle) return 1;
  switch (PopupBorderStyle) {
    case epbsFrame3D: return 4;
    case epbsFlat: return 2;
    default: return 1;
  }
}

int TcxCustomEditPopupWindowViewInfo::GetClientEdgeWidth() const {
  if (NativeStyle) return 2;
  return PopupBorderStyle == epbsFlat ? 1 : 2;
}

TSize TcxCustomEditPopupWindowViewInfo::GetThemedSizeBoxSize() const {
  if (!NativeStyle) return TSize{0, 0};
  return PopupThemePartSize(tokScrollBar, UxTheme::SBP_SIZEBOX, 1);
}

TSize TcxCustomEditPopupWindowViewInfo::GetThemedCloseButtonSize() const {
  if (!NativeStyle) return TSize{0, 0};
  return PopupThemePartSize(tokWindow, UxTheme::WP_CLOSEBUTTON, 1);
}

int TcxCustomEditPopupWindowViewInfo::GetBaseSysPanelHeight() const {
  int H = std::max(GetSystemMetrics(SM_CYHSCROLL), GetSystemMetrics(SM_CYSIZE));
  if (SysPanelStyle && NativeStyle) {
    H = std::max(H, int(GetThemedCloseButtonSize().cy));
    H = std::max(H, int(GetThemedSizeBoxSize().cy));
  }
  return H;
}

TRect TcxCustomEditPopupWindowViewInfo::GetBorderExtent() const {
  const int W = GetFrameWidth() + (ClientEdge ? GetClientEdgeWidth() : 0);
  TRect R{W, W, W, W};
  if (Shadow) {
    R.right += 3;
    R.bottom += 3;
  }
  if (HasSysPanel()) {
    const int Panel = std::max(GetBaseSysPanelHeight(), MinSysPanelHeight) + (HasSeparator() ? 1 : 0);
    if (IsSysPanelOnTop())
      R.top += Panel;
    else
      R.bottom += Panel;
  }
  return R;
}

TRect TcxCustomEditPopupWindowViewInfo::GetSysPanelBounds() const {
  if (!HasSysPanel()) return TRect{};
  const TRect& S = SizingRegionBounds;
  if (IsSysPanelOnTop()) return TRect{S.left, S.top, S.right, S.top + SysPanelHeight};
  return TRect{S.left, S.bottom - SysPanelHeight, S.right, S.bottom};
}

void TcxCustomEditPopupWindowViewInfo::Calculate() {
  const TRect E = GetBorderExtent();
  ClientRect = TRect{Bounds.left + E.left, Bounds.top + E.top, Bounds.right - E.right, Bounds.bottom - E.bottom};
  SizingOffset = std::max(GetSystemMetrics(SM_CYHSCROLL), GetSystemMetrics(SM_CYSIZE));
  const int Base = GetBaseSysPanelHeight();
  SysPanelHeight = HasSysPanel() ? std::max(Base, MinSysPanelHeight) : 0;

  int Inset = GetFrameWidth();
  if (ClientEdge && !HasSysPanel()) Inset += GetClientEdgeWidth();
  SizingRegionBounds = TRect{Bounds.left + Inset, Bounds.top + Inset, Bounds.right - Inset, Bounds.bottom - Inset};
  if (Shadow) {
    SizingRegionBounds.right -= 3;
    SizingRegionBounds.bottom -= 3;
  }

  CloseButtonNativeState = 0;
  if (HasSysPanel() && NativeStyle && OpenCachedTheme(tokWindow))
    CloseButtonNativeState = PopupCloseButtonThemeState(CloseButtonState);

  SizeGripRect = SizeGripSizingRect = CloseButtonRect = TRect{};
  if (!HasSysPanel()) return;
  const TRect& S = SizingRegionBounds;
  const bool Left = IsSizeGripOnLeft(), Top = IsSysPanelOnTop();
  if (Sizeable) {
    int CX = Base - 2, CY = Base - 2;
    const TSize Box = GetThemedSizeBoxSize();
    if (Box.cx > 0 && Box.cy > 0) {
      CX = std::max(CX, int(Box.cx) + 2);
      CY = std::max(CY, int(Box.cy) + 2);
    }
    TRect& G = SizeGripSizingRect;
    G.left = Left ? S.left : S.right - CX;
    G.right = G.left + CX;
    G.top = Top ? S.top : S.bottom - CY;
    G.bottom = G.top + CY;
    SizeGripRect = G;
    if (Left) SizeGripRect.left += 2; else SizeGripRect.right -= 2;
    if (Top) SizeGripRect.top += 2; else SizeGripRect.bottom -= 2;
  }
  if (CloseButton) {
    const bool Themed = IsCloseButtonThemed();
    TSize Size{Base - 4, Base - 4};
    if (Themed) {
      const TSize T = GetThemedCloseButtonSize();
      if (T.cx > 0 && T.cy > 0) Size = T;
    }
    const int Gap = Themed ? 1 : 3;
    const TRect Panel = GetSysPanelBounds();
    TRect& B = CloseButtonRect;
    // At the end of the panel opposite the grip.
    if (Left) {
      B.right = S.right - Gap;
      B.left = B.right - Size.cx;
    } else {
      B.left = S.left + Gap;
      B.right = B.left + Size.cx;
    }
    if (Themed)
      B.top = Panel.top + (Panel.bottom - Panel.top - Size.cy) / 2;
    else
      B.top = Top ? Panel.top + 2 : Panel.bottom - 2 - Size.cy;
    B.bottom = B.top + Size.cy;
  }
}

void TcxCustomEditPopupWindowViewInfo::GetSizingHitTest(const TPoint& P, int& AHorz, int& AVert) const {
  AHorz = AVert = 0;
  if (!Sizeable || !RectContainsPoint(Bounds, P)) return;
  if (RectContainsPoint(SizeGripSizingRect, P)) {
    AHorz = IsSizeGripOnLeft() ? -1 : 1;
    AVert = IsSysPanelOnTop() ? -1 : 1;
    return;
  }
  if (RectContainsPoint(SizingRegionBounds, P)) return;
  if (P.x < Bounds.left + SizingOffset && IsSizeGripOnLeft()) AHorz = -1;
  if (P.x >= Bounds.right - SizingOffset && !IsSizeGripOnLeft()) AHorz = 1;
  if (P.y < Bounds.top + SizingOffset && IsSysPanelOnTop()) AVert = -1;
  if (P.y >= Bounds.bottom - SizingOffset && !IsSysPanelOnTop()) AVert = 1;
}

TCursor TcxCustomEditPopupWindowViewInfo::GetSizingCursor(int AHorz, int AVert) {
  if (AHorz != 0 && AVert != 0) return AHorz == AVert ? crSizeNWSE : crSizeNESW;
  if (AHorz != 0) return crSizeWE;
  if (AVert != 0) return crSizeNS;
  return crDefault;
}

void TcxCustomEditPopupWindowViewInfo::DrawFrame(TcxCanvas& ACanvas, const TRect& R) {
  if (NativeStyle || PopupBorderStyle == epbsSingle) {
    ACanvas.FrameRect(R, clBtnText);
    return;
  }
  TRect F = R;
  ACanvas.Draw3DEdge(F, false, cxBordersAll, true);
  F = InflateRectBy(F, -1, -1);
  ACanvas.Draw3DEdge(F, false, cxBordersAll, false);
  if (PopupBorderStyle != epbsFrame3D) return;
  F = InflateRectBy(F, -1, -1);
  ACanvas.FrameRect(F, ClientEdge ? clInactiveBorder : clBtnFace);
  F = InflateRectBy(F, -1, -1);
  if (ClientEdge)
    ACanvas.FrameRect(F, clBtnFace);
  else
    ACanvas.Draw3DEdge(F, true, cxBordersAll, true);
}

void TcxCustomEditPopupWindowViewInfo::DrawSizeGrip(TcxCanvas& ACanvas) {
  ACanvas.FillRect(SizeGripRect, clBtnFace);
  const TSize Box = GetThemedSizeBoxSize();
  const bool Themed = Box.cx > 0 && Box.cy > 0;
  int CX = Themed ? int(Box.cx) + 2 : GetSystemMetrics(SM_CXVSCROLL);
  int CY = Themed ? int(Box.cy) + 2 : GetSystemMetrics(SM_CYHSCROLL);
  const bool Left = IsSizeGripOnLeft(), Top = IsSysPanelOnTop();
  const TRect& S = SizeGripRect;
  TRect G;
  G.left = Left ? S.left : S.right - CX;
  G.right = G.left + CX;
  G.top = Top ? S.top : S.bottom - CY;
  G.bottom = G.top + CY;
  if (Left) G.right -= 2; else G.left += 2;
  if (Top) G.bottom -= 2; else G.top += 2;
  const int W = G.right - G.left, H = G.bottom - G.top;
  if (W <= 0 || H <= 0) return;

  const HDC ScreenDC = GetDC(nullptr);
  TOwnedDC Mem(CreateCompatibleDC(ScreenDC));
  TGdiObject<HBITMAP> Bitmap(CreateCompatibleBitmap(ScreenDC, W, H));
  ReleaseDC(nullptr, ScreenDC);
  {
    TSelectObject SelectBitmap(Mem.Get(), Bitmap.Get());
    RECT R{0, 0, W, H};
    TGdiObject<HBRUSH> Face(CreateSolidBrush(ColorToRGB(clBtnFace)));
    FillRect(Mem.Get(), &R, Face.Get());
    if (Themed)
      DrawThemeBackground(OpenCachedTheme(tokScrollBar), Mem.Get(), UxTheme::SBP_SIZEBOX, 1, R);
    else
      DrawFrameControl(Mem.Get(), &R, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    // The ridges point into the grip corner.
    const int X = Left ? G.left + W - 1 : G.left, DW = Left ? -W : W;
    const int Y = Top ? G.top + H - 1 : G.top, DH = Top ? -H : H;
    StretchBlt(ACanvas.Handle(), X, Y, DW, DH, Mem.Get(), 0, 0, W, H, SRCCOPY);
  }
}

void TcxCustomEditPopupWindowViewInfo::DrawCloseButton(TcxCanvas& ACanvas) {
  if (IsCloseButtonThemed()) {
    const HTHEME Theme = OpenCachedTheme(tokWindow);
    if (IsThemeBackgroundPartiallyTransparent(Theme, UxTheme::WP_CLOSEBUTTON, CloseButtonNativeState))
      ACanvas.FillRect(CloseButtonRect, clBtnFace);
    DrawThemeBackground(Theme, ACanvas.Handle(), UxTheme::WP_CLOSEBUTTON, CloseButtonNativeState, CloseButtonRect);
    return;
  }
  PainterClassFor(false, CloseButtonStyle)->DrawFilterCloseButton(ACanvas, CloseButtonRect, CloseButtonState);
}

void TcxCustomEditPopupWindowViewInfo::PaintOn(TcxCanvas& ACanvas) {
  TRect R = Bounds;
  if (Shadow) {
    R.right -= 3;
    R.bottom -= 3;
    PaintContainerShadow(ACanvas, R);
  }
  DrawFrame(ACanvas, R);
  const int Frame = GetFrameWidth();
  const TRect Inner = InflateRectBy(R, -Frame, -Frame);
  const TRect Panel = GetSysPanelBounds();
  const int Separator = HasSysPanel() && HasSeparator() ? 1 : 0;
  const int Edge = ClientEdge ? GetClientEdgeWidth() : 0;

  if (HasSysPanel() && (PopupBorderStyle == epbsSingle || IsCloseButtonThemed())) {
    const int Y = IsSysPanelOnTop() ? Panel.bottom : Panel.top - 1;
    ACanvas.FillRect(TRect{ClientRect.left - Edge, Y, ClientRect.right + Edge, Y + 1}, clBtnText);
  }
  if (ClientEdge) {
    TRect Area = Inner;
    if (HasSysPanel()) {
      if (IsSysPanelOnTop())
        Area.top = Panel.bottom + Separator;
      else
        Area.bottom = Panel.top - Separator;
    }
    ACanvas.Draw3DEdge(Area, true, cxBordersAll, true);
    if (NativeStyle || PopupBorderStyle != epbsFlat)
      ACanvas.Draw3DEdge(InflateRectBy(Area, -1, -1), true, cxBordersAll, false);
  }
  if (HasSysPanel()) {
    if (Sizeable) {
      DrawSizeGrip(ACanvas);
      ACanvas.ExcludeClipRect(SizeGripRect);
    }
    if (CloseButton) {
      DrawCloseButton(ACanvas);
      ACanvas.ExcludeClipRect(CloseButtonRect);
    }
  }
  ACanvas.FillRect(ClientRect, clBtnFace);
  if (HasSysPanel()) ACanvas.FillRect(Panel, clBtnFace);
}
