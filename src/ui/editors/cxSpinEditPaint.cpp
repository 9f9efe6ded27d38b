// Painting of the spin buttons per style: the theme's "Spin" parts, the hot-flat frames that
// let neighbouring buttons share a line, and the highlight edges of the ultra-flat and Office
// 2003 styles. Every button's frame kind depends on where the buttons sit and whether the fast
// buttons are shown.

#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Primitives.h"
#include "ui/editors/cxEditPaintUtils.h"
#include "ui/editors/cxEditUtils.h"
#include "ui/editors/cxSpinEdit.h"
#include "ui/foundation/cxLookAndFeelPainters.h"
#include "ui/foundation/dxThemeConsts.h"
#include "ui/foundation/dxThemeManager.h"

namespace {

// Frame kinds by position (sbpHorzLeftRight, sbpHorzRight, sbpVert), without and with the fast
// buttons, in direction order (down, up, fast down, fast up).
constexpr int SpinHotFlatKinds[3][2][4] = {
    {{1, 3, -1, -1}, {1, 3, 0, 2}},
    {{3, 2, -1, -1}, {2, 2, 3, 2}},
    {{7, 6, -1, -1}, {5, 4, 3, 2}},
};
constexpr int SpinUltraFlatKinds[3][2][4] = {
    {{0, 2, -1, -1}, {1, 1, 0, 2}},
    {{1, 2, -1, -1}, {1, 1, 1, 2}},
    {{6, 5, -1, -1}, {4, 3, 1, 2}},
};

int SpinFrameKind(const int (&ATable)[3][2][4], TcxSpinEditButtonsPosition APosition, bool AFast, int ADirection) {
  if (ADirection < 0 || ADirection > 3) return 1;
  const int Kind = ATable[APosition][AFast ? 1 : 0][ADirection];
  return Kind < 0 ? 1 : Kind;
}

// The hot-flat frame: clBtnShadow on some edges, the fill colour on the others.
void SpinHotFlatFrame(TcxCanvas& ACanvas, TRect& R, int AKind, TColor AFill) {
  switch (AKind) {
    case 0:
      DrawRectSides(ACanvas, R, TcxBorders{bLeft, bTop, bBottom}, clBtnShadow);
      DrawRectSides(ACanvas, R, TcxBorders{bRight}, AFill);
      break;
    case 2:
    case 4:
      DrawRectSides(ACanvas, R, TcxBorders{bTop, bRight, bBottom}, clBtnShadow);
      DrawRectSides(ACanvas, R, TcxBorders{bLeft}, AFill);
      break;
    case 5:
      DrawRectSides(ACanvas, R, TcxBorders{bRight, bBottom}, clBtnShadow);
      DrawRectSides(ACanvas, R, TcxBorders{bLeft, bTop}, AFill);
      break;
    case 7:
      DrawRectSides(ACanvas, R, TcxBorders{bLeft, bRight, bBottom}, clBtnShadow);
      DrawRectSides(ACanvas, R, TcxBorders{bTop}, AFill);
      break;
    default: DrawRectSides(ACanvas, R, cxBordersAll, clBtnShadow); break;
  }
}

// The highlight edges of a hot or pressed flat button; the editor's frame gives the outer sides.
TcxBorders SpinUltraFlatEdges(int AKind, bool AAtLeftBorder) {
  switch (AKind) {
    case 0: return TcxBorders{bRight};
    case 1: return AAtLeftBorder ? TcxBorders{bRight} : TcxBorders{bLeft, bRight};
    case 2: return TcxBorders{bLeft};
    case 3: return TcxBorders{bLeft, bRight, bBottom};
    case 4: return TcxBorders{bLeft, bTop, bRight};
    case 5: return AAtLeftBorder ? TcxBorders{bBottom} : TcxBorders{bBottom, bLeft};
    default: return AAtLeftBorder ? TcxBorders{bTop} : TcxBorders{bTop, bLeft};
  }
}

}  // namespace

void TcxSpinEditViewData::CalculateButtonNativeInfo(TcxEditButtonViewInfo* AButtonViewInfo) {
  TcxEditButtonViewInfoData& D = AButtonViewInfo->Data;
  const HTHEME Theme = D.NativeStyle ? OpenCachedTheme(tokSpin) : HTHEME(0);
  if (!Theme) {
    D.NativePart = 0;
    D.NativeStyle = false;
    return;
  }
  const bool Vert = SpinProperties()->SpinButtons()->Position() == sbpVert;
  switch (AButtonViewInfo->Index) {
    case sdDown: D.NativePart = Vert ? SPNP_DOWN : SPNP_DOWNHORZ; break;
    case sdUp: D.NativePart = Vert ? SPNP_UP : SPNP_UPHORZ; break;
    case sdFastDown: D.NativePart = SPNP_DOWNHORZ; break;
    default: D.NativePart = SPNP_UPHORZ; break;
  }
  switch (D.State) {
    case ebsDisabled: D.NativeState = UPS_DISABLED; break;
    case ebsPressed: D.NativeState = UPS_PRESSED; break;
    case ebsSelected: D.NativeState = UPS_HOT; break;
    default: D.NativeState = UPS_NORMAL; break;
  }
  D.BackgroundPartiallyTransparent = IsThemeBackgroundPartiallyTransparent(Theme, D.NativePart, D.NativeState);
}

void TcxSpinEditViewInfo::DrawButtonBorderAndContent(TcxCanvas& ACanvas, int AIndex) {
  TcxEditButtonViewInfo* B = Button(AIndex);
  const TcxEditButtonState State = B->Data.State;
  const int Direction = B->Index;
  const bool Fast = ButtonCount() >= 4;
  TRect R = B->Bounds;
  if (B->Data.NativeStyle && B->Data.NativePart != 0) {
    DrawThemeBackground(OpenCachedTheme(tokSpin), ACanvas.Handle(), B->Data.NativePart, B->Data.NativeState, R);
    // The separator between the step buttons is a line in the editor's background.
    if (Direction == sdUp && !(DelimiterLine[0] == DelimiterLine[1])) {
      TRect Line{DelimiterLine[0].x, DelimiterLine[0].y, std::max(DelimiterLine[1].x, DelimiterLine[0].x + 1),
                 std::max(DelimiterLine[1].y, DelimiterLine[0].y + 1)};
      FillRectSolid(ACanvas, Line, BackgroundColor);
    }
    return;
  }
  TcxEditButtonStyle Style = B->Data.Style;
  if (Style == btsSimple && (State == ebsSelected || State == ebsPressed)) Style = btsFlat;
  const bool HotOrPressed = State == ebsSelected || State == ebsPressed;
  TColor Fill = clBtnFace, Text = clBtnText;
  switch (Style) {
    case btsHotFlat: {
      Fill = State == ebsPressed ? clBtnText : State == ebsSelected ? clBtnShadow : clBtnFace;
      if (B->Data.Transparent) Fill = BackgroundColor;
      if (HotOrPressed) Text = State == ebsSelected && B->Data.Transparent ? clBtnShadow : clBtnHighlight;
      SpinHotFlatFrame(ACanvas, R, SpinFrameKind(SpinHotFlatKinds, ButtonsPosition, Fast, Direction), Fill);
      break;
    }
    case btsUltraFlat:
    case btsOffice11: {
      const bool Office11 = Style == btsOffice11;
      if (HotOrPressed)
        Fill = GetFlatButtonStateColor(State == ebsPressed, Office11);
      else if (State == ebsNormal && Office11)
        Fill = TcxOffice11LookAndFeelPainter::Instance()->ButtonBackgroundColor(cxbsNormal);
      if (B->Data.Transparent) Fill = BackgroundColor;
      const TColor Highlight = GetFlatBorderHighlightColor(Office11);
      if (HotOrPressed && (!IsInplace || (PaintOptions & epoHasExternalBorder))) {
        const int Kind = SpinFrameKind(SpinUltraFlatKinds, ButtonsPosition, Fast, Direction);
        DrawRectSides(ACanvas, R, SpinUltraFlatEdges(Kind, B->Bounds.left <= BorderRect.left), Highlight);
      } else {
        DrawRectSides(ACanvas, R, cxBordersAll, HotOrPressed ? Highlight : BackgroundColor);
      }
      break;
    }
    default: {
      if (B->Data.Transparent) Fill = BackgroundColor;
      DrawButtonBorder(ACanvas, AIndex, R, Style);
      break;
    }
  }
  FillButtonBackground(ACanvas, AIndex, R, Fill);
  DrawButtonContent(ACanvas, AIndex, Fill, Text, R);
}
