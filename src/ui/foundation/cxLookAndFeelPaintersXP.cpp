// The themed painter: draws through the visual styles, one theme class per operation, and
// falls back to the standard painter's drawing wherever a theme class does not open.

#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "ui/foundation/cxLookAndFeelPainters.h"
#include "ui/foundation/cxLookAndFeelPaintersInternal.h"
#include "ui/foundation/dxOffice11.h"
#include "ui/foundation/dxThemeConsts.h"

using namespace bx_ui_foundation;

const TcxWinXPLookAndFeelPainter* TcxWinXPLookAndFeelPainter::Instance() {
  static const TcxWinXPLookAndFeelPainter P;
  return &P;
}

namespace {

HTHEME Theme(TdxThemedObjectKind AKind) { return OpenCachedTheme(AKind); }

const int PushButtonStates[] = {PBS_DEFAULTED, PBS_NORMAL, PBS_HOT, PBS_PRESSED, PBS_DISABLED};
const int UncheckedStates[] = {1, 1, 2, 3, 4};
const int CheckedStates[] = {5, 5, 6, 7, 8};
const int HeaderStates[] = {HIS_NORMAL, HIS_NORMAL, HIS_HOT, HIS_PRESSED, HIS_NORMAL};
const int CommonStates[] = {1, 1, 2, 3, 4};  // close button, drop-down, tab item, scroll thumb and track
// Tool buttons: the default and normal states show the hot look, the hot state the checked one.
const int ToolButtonStates[] = {TS_HOT, TS_HOT, TS_CHECKED, TS_PRESSED, TS_DISABLED};
const int GroupGlyphStates[] = {1, 1, 2, 3, 1};

constexpr TRect Box100{0, 0, 100, 100};

bool ContentRect(HTHEME ATheme, int APart, int AState, const TRect& R, TRect& AContent) {
  return GetThemeBackgroundContentRect(ATheme, nullptr, APart, AState, R, AContent) == S_OK;
}

bool PartSize(HTHEME ATheme, int APart, int AState, TSize& ASize) {
  return GetThemePartSize(ATheme, nullptr, APart, AState, TS_TRUE, ASize) == S_OK;
}

bool ThemeColor(HTHEME ATheme, int APart, int AState, int AProp, TColor& AColor) {
  COLORREF C = 0;
  if (GetThemeColor(ATheme, APart, AState, AProp, C) != S_OK) return false;
  AColor = TColor(C);
  return true;
}

}  // namespace

// ---- Colours ---------------------------------------------------------------------------------------

TColor TcxWinXPLookAndFeelPainter::PainterColor27() const {
  TColor C;
  if (HTHEME T = Theme(tokComboBox); T && ThemeColor(T, CP_DROPDOWNBUTTON, CBXS_NORMAL, TMT_BORDERCOLOR, C)) return C;
  return TcxStandardLookAndFeelPainter::PainterColor27();
}

TColor TcxWinXPLookAndFeelPainter::PainterColor29() const { return TColor(255 | (255 << 8) | (213 << 16)); }

// ---- Arrows and buttons ----------------------------------------------------------------------------

void TcxWinXPLookAndFeelPainter::DrawArrowButton(TcxCanvas& ACanvas, const TRect& R, bool AWithFrame,
                                                 TcxArrowDirection ADirection, TcxButtonState AState) const {
  HTHEME T = Theme(tokScrollBar);
  if (!T) {
    TcxCustomLookAndFeelPainter::DrawArrowButton(ACanvas, R, AWithFrame, ADirection, AState);
    return;
  }
  const int Kind = AState == cxbsHot ? 2 : AState == cxbsPressed ? 3 : AState == cxbsDisabled ? 4 : 1;
  DrawThemeBackground(T, ACanvas.GetHandle(), SBP_ARROWBTN, 4 * int(ADirection) + Kind, R);
}

void TcxWinXPLookAndFeelPainter::DrawPlainButton(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState) const {
  if (HTHEME T = Theme(tokButton))
    DrawThemeBackground(T, ACanvas.GetHandle(), BP_PUSHBUTTON, PushButtonStates[AState], R);
  else
    TcxStandardLookAndFeelPainter::DrawPlainButton(ACanvas, R, AState);
}

void TcxWinXPLookAndFeelPainter::DrawButton(TcxCanvas& ACanvas, const TRect& R, TColor ATextColor, TColor ABkColor,
                                            bool AWithFrame, TcxButtonState AState, const String& ACaption) const {
  HTHEME T = Theme(tokButton);
  if (!T) {
    TcxStandardLookAndFeelPainter::DrawButton(ACanvas, R, ATextColor, ABkColor, AWithFrame, AState, ACaption);
    return;
  }
  DrawThemeBackground(T, ACanvas.GetHandle(), BP_PUSHBUTTON, PushButtonStates[AState], R);
  if (!ACaption.empty())
    DrawThemeText(T, ACanvas.GetHandle(), BP_PUSHBUTTON, PushButtonStates[AState], ACaption, -1, 37, 0, R);
}

int TcxWinXPLookAndFeelPainter::BorderWidth() const { return Theme(tokListView) ? 1 : 2; }

void TcxWinXPLookAndFeelPainter::DrawEditBorder(TcxCanvas& ACanvas, const TRect& R) const {
  HTHEME T = Theme(tokListView);
  if (!T) {
    TcxStandardLookAndFeelPainter::DrawEditBorder(ACanvas, R);
    return;
  }
  HDC DC = ACanvas.GetHandle();
  const int Saved = SaveDC(DC);
  const TRect Inner = InflateRectBy(R, -1, -1);
  ExcludeClipRect(DC, Inner.left, Inner.top, Inner.right, Inner.bottom);
  DrawThemeBackground(T, DC, 5, 0, R);
  RestoreDC(DC, Saved);
}

TRect TcxWinXPLookAndFeelPainter::GroupButtonDisplayRect(const TRect& R, int AButtonCount, int AButtonIndex) const {
  TRect Result = TcxStandardLookAndFeelPainter::GroupButtonDisplayRect(R, AButtonCount, AButtonIndex);
  if (HTHEME T = Theme(tokButton); T && IsThemeBackgroundPartiallyTransparent(T, BP_PUSHBUTTON, PBS_NORMAL))
    Result = InflateRectBy(Result, 1, 1);
  return Result;
}

int TcxWinXPLookAndFeelPainter::ButtonBorderWidth(TcxButtonState AState) const {
  TRect C;
  if (HTHEME T = Theme(tokButton); T && ContentRect(T, BP_PUSHBUTTON, PushButtonStates[AState], Box100, C)) return C.left;
  return 2;
}

TColor TcxWinXPLookAndFeelPainter::ButtonBackgroundColor(TcxButtonState AState) const {
  TColor C;
  if (HTHEME T = Theme(tokButton); T && ThemeColor(T, BP_PUSHBUTTON, PushButtonStates[AState], TMT_FILLCOLOR, C))
    return C;
  return clBtnFace;
}

TRect TcxWinXPLookAndFeelPainter::ButtonFocusBounds(TcxCanvas& ACanvas, const TRect& R) const {
  TRect C;
  if (HTHEME T = Theme(tokButton); T && ContentRect(T, BP_PUSHBUTTON, PBS_NORMAL, R, C)) return C;
  return TcxStandardLookAndFeelPainter::ButtonFocusBounds(ACanvas, R);
}

TRect TcxWinXPLookAndFeelPainter::ButtonGroupBorderWidths(int AButtonCount, int AButtonIndex) const {
  HTHEME T = Theme(tokButton);
  TRect C;
  if (!T || !ContentRect(T, BP_PUSHBUTTON, PBS_NORMAL, Box100, C))
    return TcxStandardLookAndFeelPainter::Instance()->ButtonGroupBorderWidths(AButtonCount, AButtonIndex);
  TRect Result{C.left, C.top, 100 - C.right, 100 - C.bottom};
  if (IsThemeBackgroundPartiallyTransparent(T, BP_PUSHBUTTON, PBS_NORMAL))
    Result = TRect{Result.left + 1, Result.top + 1, Result.right + 1, Result.bottom + 1};
  return Result;
}

TColor TcxWinXPLookAndFeelPainter::ButtonGlyphColor(TcxButtonState AState, TColor ADefaultColor) const {
  TColor C;
  if (HTHEME T = Theme(tokButton); T && ThemeColor(T, BP_PUSHBUTTON, PushButtonStates[AState], TMT_TEXTCOLOR, C))
    return C;
  return TcxStandardLookAndFeelPainter::ButtonGlyphColor(AState, ADefaultColor);
}

// ---- Expand buttons --------------------------------------------------------------------------------

void TcxWinXPLookAndFeelPainter::DrawNodeExpandButton(TcxCanvas& ACanvas, const TRect& R, TColor AColor,
                                                      bool AExpanded) const {
  HTHEME T = Theme(tokTreeView);
  if (!T) {
    TcxStandardLookAndFeelPainter::DrawNodeExpandButton(ACanvas, R, AColor, AExpanded);
    return;
  }
  DrawThemeBackground(T, ACanvas.GetHandle(), TVP_GLYPH, AExpanded ? GLPS_OPENED : GLPS_CLOSED, R);
  ACanvas.ExcludeClipRect(R);
}

void TcxWinXPLookAndFeelPainter::DrawSmallExpandButton(TcxCanvas& ACanvas, const TRect& R, TColor AInnerColor,
                                                       TColor AFrameColor, bool AExpanded) const {
  if (Theme(tokTreeView))
    DrawNodeExpandButton(ACanvas, R, AInnerColor, AExpanded);
  else
    TcxCustomLookAndFeelPainter::DrawSmallExpandButton(ACanvas, R, clDefault, AFrameColor, AExpanded);
}

int TcxWinXPLookAndFeelPainter::ExpandButtonWidth() const {
  TSize S;
  if (HTHEME T = Theme(tokTreeView); T && PartSize(T, TVP_GLYPH, GLPS_OPENED, S)) return S.cx;
  return 12;
}

int TcxWinXPLookAndFeelPainter::SmallExpandButtonWidth() const { return Theme(tokTreeView) ? ExpandButtonWidth() : 9; }

void TcxWinXPLookAndFeelPainter::DrawGroupExpandButton(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState,
                                                       bool AExpanded) const {
  if (HTHEME T = Theme(tokExplorerBar))
    DrawThemeBackground(T, ACanvas.GetHandle(), AExpanded ? 6 : 7, GroupGlyphStates[AState], R);
  else
    TcxStandardLookAndFeelPainter::DrawGroupExpandButton(ACanvas, R, AState, AExpanded);
}

int TcxWinXPLookAndFeelPainter::GroupExpandButtonWidth() const {
  TSize S;
  if (HTHEME T = Theme(tokExplorerBar); T && PartSize(T, 7, 1, S)) return S.cx;
  return 15;
}

bool TcxWinXPLookAndFeelPainter::PointInGroupExpandButton(const TRect& R, const TPoint& P) const {
  HTHEME T = Theme(tokExplorerBar);
  HRGN Region = nullptr;
  if (!T || GetThemeBackgroundRegion(T, nullptr, 7, 1, R, Region) != S_OK || !Region)
    return TcxStandardLookAndFeelPainter::PointInGroupExpandButton(R, P);
  const bool Result = PtInRegion(Region, P.x, P.y);
  DeleteObject(Region);
  return Result;
}

// ---- Check boxes and radio buttons -------------------------------------------------------------------

int TcxWinXPLookAndFeelPainter::CheckBorderWidth() const { return Theme(tokButton) ? 0 : 2; }

TSize TcxWinXPLookAndFeelPainter::CheckBoxGlyphSize() const {
  TSize S;
  if (HTHEME T = Theme(tokButton); T && PartSize(T, BP_CHECKBOX, 5, S)) return S;
  return TcxStandardLookAndFeelPainter::CheckBoxGlyphSize();
}

void TcxWinXPLookAndFeelPainter::DrawCheckFrame(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState) const {
  if (!Theme(tokButton)) TcxStandardLookAndFeelPainter::DrawCheckFrame(ACanvas, R, AState);
}

void TcxWinXPLookAndFeelPainter::DrawCheckMark(TcxCanvas& ACanvas, const TRect& R, TColor AMarkColor, bool AChecked,
                                               TcxButtonState AState) const {
  if (HTHEME T = Theme(tokButton))
    DrawThemeBackground(T, ACanvas.GetHandle(), BP_CHECKBOX, (AChecked ? CheckedStates : UncheckedStates)[AState], R);
  else
    TcxStandardLookAndFeelPainter::DrawCheckMark(ACanvas, R, AMarkColor, AChecked, AState);
}

void TcxWinXPLookAndFeelPainter::DrawRadioButton(TcxCanvas& ACanvas, int X, int Y, TcxButtonState AState,
                                                 bool AChecked, bool AFocused, bool AHighlighted,
                                                 TColor ABackgroundColor) const {
  HTHEME T = Theme(tokButton);
  if (!T) {
    // The standard images (the themed painter's style code maps to them).
    TcxStandardLookAndFeelPainter::DrawRadioButton(ACanvas, X, Y, AState, AChecked, AFocused, AHighlighted,
                                                   ABackgroundColor);
    return;
  }
  const TSize S = RadioButtonSize();
  DrawThemeBackground(T, ACanvas.GetHandle(), BP_RADIOBUTTON, (AChecked ? CheckedStates : UncheckedStates)[AState],
                      TRect{X, Y, X + S.cx, Y + S.cy});
}

TSize TcxWinXPLookAndFeelPainter::RadioButtonSize() const {
  TSize S;
  if (HTHEME T = Theme(tokButton); T && PartSize(T, BP_RADIOBUTTON, 1, S)) return S;
  return TcxStandardLookAndFeelPainter::RadioButtonSize();
}

// ---- Headers -----------------------------------------------------------------------------------------

void TcxWinXPLookAndFeelPainter::DrawHeader(TcxCanvas& ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                                            TcxBorders ANeighbors, TcxBorders ABorders, TcxButtonState AState,
                                            TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
                                            bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                                            const TFont* AFont, TColor ATextColor, TColor ABkColor,
                                            const TcxDrawBackgroundEvent& AOnDrawBackground, bool AIsLast) const {
  HTHEME T = Theme(tokHeader);
  if (!T) {
    TcxStandardLookAndFeelPainter::DrawHeader(ACanvas, ABounds, ATextAreaBounds, ANeighbors, ABorders, AState,
                                              AAlignmentHorz, AAlignmentVert, AMultiLine, AShowEndEllipsis, AText,
                                              AFont, ATextColor, ABkColor, AOnDrawBackground, AIsLast);
    return;
  }
  const int State = HeaderStates[AState];
  const int Scheme = CurrentOffice11Scheme();
  const int Part = AIsLast && State == HIS_NORMAL && (Scheme == dxOffice11SchemeBlue || Scheme == dxOffice11SchemeOlive)
                       ? HP_HEADERITEMRIGHT
                       : HP_HEADERITEM;
  DrawThemeBackground(T, ACanvas.GetHandle(), Part, State, ABounds);
  const TRect TextBounds = AState == cxbsPressed ? OffsetRectBy(ATextAreaBounds, 1, 1) : ATextAreaBounds;
  DrawThemedText(ACanvas, T, ATextColor, AFont, AText, AAlignmentHorz, AAlignmentVert, AMultiLine, AShowEndEllipsis,
                 false, TextBounds, State, Part);
}

void TcxWinXPLookAndFeelPainter::DrawSection(TcxCanvas& ACanvas, const TRect& ABounds, const String& AText,
                                             TcxButtonState AState, TcxBorders ABorders, TColor ATextColor,
                                             TColor ABkColor, const TFont* AFont, TAlignment AAlignmentHorz,
                                             TcxAlignmentVert AAlignmentVert) const {
  Fill(ACanvas, ABounds, clBtnFace);
  DrawHeader(ACanvas, ABounds, ABounds, {}, ABorders, AState, AAlignmentHorz, AAlignmentVert, false, false, AText,
             AFont, ATextColor, ABkColor, nullptr);
}

int TcxWinXPLookAndFeelPainter::HeaderBorderWidth() const {
  TRect C;
  if (HTHEME T = Theme(tokHeader); T && ContentRect(T, HP_HEADERITEM, HIS_NORMAL, Box100, C))
    return (C.left + C.top) / 2;
  return 1;
}

TRect TcxWinXPLookAndFeelPainter::SectionContentBounds(const TRect& ABounds, TcxButtonState AState) const {
  if (Theme(tokHeader)) {
    const int W = HeaderBorderWidth();
    return InflateRectBy(ABounds, -W, -W);
  }
  return TcxStandardLookAndFeelPainter::SectionContentBounds(ABounds, AState);
}

void TcxWinXPLookAndFeelPainter::DrawSortMark(TcxCanvas& ACanvas, const TRect& R, bool AAscending) const {
  DrawSortMarkTriangle(ACanvas, R, AAscending, clBtnShadow, clBtnShadow);
}

void TcxWinXPLookAndFeelPainter::DrawArrowHeader(TcxCanvas& ACanvas, const TRect& R,
                                                 const TcxDrawBackgroundEvent& AOnDrawBackground, int AArrows,
                                                 int AArrowWidth, const TcxViewParams& AViewParams,
                                                 TcxBorders ANeighbors, const String& AText) const {
  if (!Theme(tokHeader)) {
    TcxStandardLookAndFeelPainter::DrawArrowHeader(ACanvas, R, AOnDrawBackground, AArrows, AArrowWidth, AViewParams,
                                                   ANeighbors, AText);
    return;
  }
  DrawHeader(ACanvas, R, R, ANeighbors, HeaderBorders(ANeighbors), cxbsNormal, taCenter, vaCenter, false, false, AText,
             AViewParams.Font, AViewParams.TextColor, AViewParams.Color, AOnDrawBackground,
             !ANeighbors.Contains(bRight));
  DrawHeaderSideArrows(ACanvas, R, AArrows, AArrowWidth);
}

void TcxWinXPLookAndFeelPainter::DrawThemedText(TcxCanvas& ACanvas, HTHEME ATheme, TColor ATextColor,
                                                const TFont* AFont, const String& AText,
                                                TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
                                                bool AMultiLine, bool AShowEndEllipsis, bool AShowPrefix,
                                                const TRect& ARect, int AStateId, int APartId) const {
  if (AText.empty()) return;
  if (AFont) ACanvas.SetFont(*AFont);
  if (ATextColor != clDefault && ATextColor != clNone) ACanvas.GetFont().SetColor(ATextColor);
  TRect R = ARect;
  if (AMultiLine) ACanvas.AlignTextRectVertically(R, AText, AShowPrefix, true, false, true, AAlignmentVert);
  static const DWORD Horz[] = {0, 2, 1};
  static const DWORD Vert[] = {0, 8, 4};
  DWORD Flags = Horz[AAlignmentHorz] | Vert[AAlignmentVert] | (AMultiLine ? 16u : 32u) | 8192u;
  if (AShowEndEllipsis) Flags |= 32768u;
  if (!AShowPrefix) Flags |= 2048u;
  HDC DC = ACanvas.GetHandle();
  DrawThemeText(ATheme, DC, APartId, AStateId, AText, -1, Flags, 0, R);
}

// ---- Footers -------------------------------------------------------------------------------------------

void TcxWinXPLookAndFeelPainter::DrawFooterCell(TcxCanvas& ACanvas, const TRect& R, TAlignment AAlignmentHorz,
                                                TcxAlignmentVert AAlignmentVert, bool AMultiLine, const String& AText,
                                                const TFont* AFont, TColor ATextColor, TColor ABkColor,
                                                const TcxDrawBackgroundEvent& AOnDrawBackground) const {
  HTHEME T = Theme(tokTrackBar);
  if (!T) {
    TcxStandardLookAndFeelPainter::DrawFooterCell(ACanvas, R, AAlignmentHorz, AAlignmentVert, AMultiLine, AText, AFont,
                                                  ATextColor, ABkColor, AOnDrawBackground);
    return;
  }
  DrawThemeBackground(T, ACanvas.GetHandle(), 1, 1, R);
  DrawThemedText(ACanvas, T, ATextColor, AFont, AText, AAlignmentHorz, AAlignmentVert, AMultiLine, false, false,
                 FooterTextBounds(R), 1, 1);
}

void TcxWinXPLookAndFeelPainter::DrawFooterBorder(TcxCanvas& ACanvas, const TRect& R) const {
  if (HTHEME T = Theme(tokEdit))
    DrawThemeEdge(T, ACanvas.GetHandle(), 0, 0, R, BDR_RAISEDINNER, BF_RECT);
  else
    TcxStandardLookAndFeelPainter::DrawFooterBorder(ACanvas, R);
}

int TcxWinXPLookAndFeelPainter::FooterCellBorderWidth() const {
  TRect C;
  if (HTHEME T = Theme(tokTrackBar); T && ContentRect(T, 1, 1, Box100, C)) return C.left;
  return 1;
}

// ---- Filter buttons --------------------------------------------------------------------------------------

void TcxWinXPLookAndFeelPainter::DrawFilterCloseButton(TcxCanvas& ACanvas, const TRect& R,
                                                       TcxButtonState AState) const {
  if (HTHEME T = Theme(tokWindow))
    DrawThemeBackground(T, ACanvas.GetHandle(), 19, CommonStates[AState], R);
  else
    TcxStandardLookAndFeelPainter::DrawFilterCloseButton(ACanvas, R, AState);
}

void TcxWinXPLookAndFeelPainter::DrawFilterDropDownButton(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState,
                                                          bool AActive) const {
  if (HTHEME T = Theme(tokComboBox))
    DrawThemeBackground(T, ACanvas.GetHandle(), CP_DROPDOWNBUTTON, CommonStates[AState], R);
  else
    TcxStandardLookAndFeelPainter::DrawFilterDropDownButton(ACanvas, R, AState, AActive);
}

TPoint TcxWinXPLookAndFeelPainter::FilterCheckButtonSize() const {
  TSize S;
  if (HTHEME T = Theme(tokButton); T && PartSize(T, BP_CHECKBOX, 5, S)) return TPoint{S.cx, S.cy};
  return TcxStandardLookAndFeelPainter::FilterCheckButtonSize();
}

TPoint TcxWinXPLookAndFeelPainter::FilterCloseGlyphSize() const {
  TSize S;
  if (HTHEME T = Theme(tokWindow); T && PartSize(T, 19, 1, S)) return TPoint{S.cx + 4, S.cy + 4};
  return TcxStandardLookAndFeelPainter::FilterCloseGlyphSize();
}

// ---- Tabs ----------------------------------------------------------------------------------------------------

void TcxWinXPLookAndFeelPainter::DrawTab(TcxCanvas& ACanvas, const TRect& R, const String& AText,
                                         TcxButtonState AState, bool AVertical, TcxBorders ABorders,
                                         const TFont* AFont, TColor ATextColor, TColor ABkColor) const {
  HTHEME T = Theme(tokTab);
  if (!T) {
    // Without the Tab class: a classic tab of the standard look.
    Fill(ACanvas, R, ABkColor == clDefault || ABkColor == clNone ? clBtnFace : ABkColor);
    for (TcxBorder Side : {bLeft, bTop, bRight, bBottom})
      if (ABorders.Contains(Side)) {
        TRect Strip = R;
        switch (Side) {
          case bLeft: Strip.right = Strip.left + 1; break;
          case bTop: Strip.bottom = Strip.top + 1; break;
          case bRight: Strip.left = Strip.right - 1; break;
          case bBottom: Strip.top = Strip.bottom - 1; break;
        }
        TcxStandardLookAndFeelPainter::DrawTabEdge(ACanvas, Strip, AVertical, ABorders, Side);
      }
    DrawText(ACanvas, AText, R, cxAlignHCenter | cxAlignVCenter | cxSingleLine, AFont, ATextColor,
             AState != cxbsDisabled);
    return;
  }
  const int State = CommonStates[AState];
  const bool Pressed = AState == cxbsPressed;
  auto ThemeRect = [&](TRect Box) {
    // The theme part extends past each end that has no border, and one pixel lower when pressed.
    if (!ABorders.Contains(bLeft)) Box.left -= 2;
    if (!ABorders.Contains(bRight)) Box.right += 2;
    if (Pressed) Box.bottom += 1;
    return Box;
  };
  HDC DC = ACanvas.GetHandle();
  if (!AVertical) {
    const int Saved = SaveDC(DC);
    IntersectClipRect(DC, R.left, R.top, R.right, Pressed ? R.bottom : R.bottom - 1);
    DrawThemeBackground(T, DC, TABP_TABITEM, State, ThemeRect(R));
    RestoreDC(DC, Saved);
  } else {
    // Drawn horizontally on a bitmap of the turned size, then turned a quarter and mirrored.
    const int W = R.bottom - R.top, H = R.right - R.left;
    if (W > 0 && H > 0) {
      TBitmap Bitmap(W, H);
      HDC BDC = Bitmap.Canvas()->Handle();
      BitBlt(BDC, 0, 0, W, H, DC, R.left, R.top, SRCCOPY);
      const int Saved = SaveDC(BDC);
      IntersectClipRect(BDC, 0, 0, W, Pressed ? H : H - 1);
      DrawThemeBackground(T, BDC, TABP_TABITEM, State, ThemeRect(TRect{0, 0, W, H}));
      RestoreDC(BDC, Saved);
      TcxCanvas::RotateBitmap(Bitmap, 1, true);
      BitBlt(DC, R.left, R.top, H, W, Bitmap.Canvas()->Handle(), 0, 0, SRCCOPY);
    }
  }
  TRect TextRect = R;
  if (Pressed) {
    if (AVertical)
      TextRect.right -= 2;
    else
      TextRect.bottom -= 2;
  }
  DrawThemedText(ACanvas, T, ATextColor, AFont, AText, taCenter, vaCenter, false, false, false, TextRect, State,
                 TABP_TABITEM);
}

void TcxWinXPLookAndFeelPainter::DrawTabEdge(TcxCanvas& ACanvas, const TRect& R, bool AVertical, TcxBorders ABorders,
                                             TcxBorder ASide) const {
  if (!Theme(tokTab)) TcxStandardLookAndFeelPainter::DrawTabEdge(ACanvas, R, AVertical, ABorders, ASide);
}

void TcxWinXPLookAndFeelPainter::DrawTabArea(TcxCanvas& ACanvas, const TRect& R, bool AVertical,
                                             TcxBorders ABorders) const {
  HTHEME T = Theme(tokTab);
  if (!T) {
    TcxStandardLookAndFeelPainter::DrawTabArea(ACanvas, R, AVertical, ABorders);
    return;
  }
  // The pane's own border on the open sides falls outside the clip.
  TRect Pane = InflateRectSides(R, ABorders.Contains(bLeft) ? 0 : 10, ABorders.Contains(bTop) ? 0 : 10,
                                ABorders.Contains(bRight) ? 0 : 10, ABorders.Contains(bBottom) ? 0 : 10);
  HDC DC = ACanvas.GetHandle();
  const int Saved = SaveDC(DC);
  IntersectClipRect(DC, R.left, R.top, R.right, R.bottom);
  DrawThemeBackground(T, DC, 9, 0, Pane);
  RestoreDC(DC, Saved);
}

int TcxWinXPLookAndFeelPainter::TabMetricA(bool) const { return Theme(tokTab) ? 1 : 0; }
int TcxWinXPLookAndFeelPainter::TabMetricB(bool) const { return Theme(tokTab) ? 1 : 0; }

// ---- Indicators, scroll bars, flat buttons, splitters ------------------------------------------------------

void TcxWinXPLookAndFeelPainter::DrawIndicator(TcxCanvas& ACanvas, const TRect& R, TColor ABkColor, TColor ATextColor,
                                               TcxIndicatorKind AKind) const {
  TcxFlatLookAndFeelPainter::Instance()->TcxCustomLookAndFeelPainter::DrawIndicator(ACanvas, R, ABkColor, ATextColor,
                                                                                    AKind);
}

void TcxWinXPLookAndFeelPainter::DrawScrollBarElement(TcxCanvas& ACanvas, bool AHorizontal, const TRect& R,
                                                      TcxScrollBarElement APart, TcxButtonState AState) const {
  HTHEME T = Theme(tokScrollBar);
  if (!T) {
    TcxStandardLookAndFeelPainter::DrawScrollBarElement(ACanvas, AHorizontal, R, APart, AState);
    return;
  }
  if (RectIsEmpty(R)) return;
  HDC DC = ACanvas.GetHandle();
  const int State = CommonStates[AState];
  switch (APart) {
    case sbeLineUp:
    case sbeLineDown:
      DrawArrowButton(ACanvas, R, true, ScrollArrowDirection(AHorizontal, APart), AState);
      break;
    case sbeThumb:
      DrawThemeBackground(T, DC, AHorizontal ? SBP_THUMBBTNHORZ : SBP_THUMBBTNVERT, State, R);
      DrawThemeBackground(T, DC, AHorizontal ? 8 : 9, 0, R);
      break;
    case sbePageUp:
      DrawThemeBackground(T, DC, AHorizontal ? 4 : 6, State, R);
      break;
    case sbePageDown:
      DrawThemeBackground(T, DC, AHorizontal ? 5 : 7, State, R);
      break;
    default:
      break;
  }
}

void TcxWinXPLookAndFeelPainter::DrawFlatButton(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState) const {
  if (HTHEME T = Theme(tokToolBar))
    DrawThemeBackground(T, ACanvas.GetHandle(), TP_BUTTON, ToolButtonStates[AState], R);
  else
    TcxCustomLookAndFeelPainter::DrawFlatButton(ACanvas, R, AState);
}

void TcxWinXPLookAndFeelPainter::DrawSplitter(TcxCanvas& ACanvas, const TRect& ARect, bool AHorizontal,
                                              const TcxViewParams& AViewParams) const {
  HTHEME Combo = Theme(tokComboBox);
  TColor C;
  if (!Theme(tokListView) || !Combo || !ThemeColor(Combo, CP_DROPDOWNBUTTON, CBXS_NORMAL, TMT_BORDERCOLOR, C)) {
    TcxStandardLookAndFeelPainter::DrawSplitter(ACanvas, ARect, AHorizontal, AViewParams);
    return;
  }
  DrawFlatSplitter(ACanvas, ARect, AHorizontal, C, AViewParams);
}
