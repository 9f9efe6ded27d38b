// The painters' edit and combo drawing: the caption beside an editor, the editor's frame, the
// value drawn in place of the idle editor, the combo button and the drop-down list's strings.

#include <algorithm>

#include "platform/controls/NativeControls.h"
#include "platform/controls/ThemeParts.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/Graphics.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarItemControls.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarOffice11Colors.h"
#include "ui/bars/dxBarPainters.h"
#include "ui/bars/dxBarRoutines.h"
#include "ui/foundation/dxThemeManager.h"
#include "ui/foundation/dxUxTheme.h"

namespace {

void EditFill(HDC DC, const TRect& R, HBRUSH ABrush) {
  RECT r = R;
  FillRect(DC, &r, ABrush);
}

void EditFillColor(HDC DC, const TRect& R, COLORREF AColor) {
  TGdiObject<HBRUSH> brush(CreateSolidBrush(AColor));
  EditFill(DC, R, brush);
}

void EditFrame(HDC DC, const TRect& R, HBRUSH ABrush) {
  RECT r = R;
  FrameRect(DC, &r, ABrush);
}

TRect EditShrunk(TRect R, int D) { return TRect{R.left + D, R.top + D, R.right - D, R.bottom - D}; }

// A downward triangle of a width (made odd) centred in R.
void DrawDownTriangle(HDC DC, const TRect& R, int AWidth, COLORREF AColor) {
  if (AWidth % 2 == 0) --AWidth;
  if (AWidth <= 0) return;
  const int h = (AWidth + 1) / 2;
  const int x = R.left + (R.right - R.left - AWidth) / 2;
  const int y = R.top + (R.bottom - R.top - h) / 2;
  TGdiObject<HBRUSH> brush(CreateSolidBrush(AColor));
  for (int i = 0; i < h; ++i) {
    RECT line{x + i, y + i, x + AWidth - i, y + i + 1};
    FillRect(DC, &line, brush);
  }
}

int DigitZeroExtent(TdxBarManager* M, bool AHeight) {
  HDC dc = GetDC(nullptr);
  SIZE s{0, 0};
  {
    TSelectObject font(dc, M ? M->BarFontHandle() : nullptr);
    GetTextExtentPoint32(dc, "0", &s);
  }
  ReleaseDC(nullptr, dc);
  return AHeight ? s.cy : s.cx;
}

}  // namespace

// ---- Base ------------------------------------------------------------------------------------------------

int TdxBarItemControlPainter::GetEditControlHeight(TdxBarManager* ABarManager) const {
  return DigitZeroExtent(ABarManager, true) + GetEditBorderSpace();
}

int TdxBarItemControlPainter::GetComboButtonWidth(TdxBarManager* ABarManager) const {
  return 2 * DigitZeroExtent(ABarManager, false) - 1;
}

void TdxBarItemControlPainter::DrawEditWithCaption(TCustomdxBarControl* ABar, HDC DC, const TItemState& S,
                                                   int ACaptionWidth, TRect& R) const {
  // The caption's part (text width + 2), then a gap of 4 pixels before the editor in the bar's
  // background; a selected caption in a menu lies on the selection.
  TRect caption{R.left, R.top, R.left + ACaptionWidth, R.bottom};
  TRect text = caption;
  text.right -= 4;
  const TRect gap{text.right, R.top, caption.right, R.bottom};
  const bool highlighted = ABar->IsMenuLike() && S.Selected;
  if (ABar->IsMenuLike()) {
    const HBRUSH bar = GetBarBrush(ABar);
    EditFill(DC, text, highlighted ? GetSysColorBrush(COLOR_HIGHLIGHT) : bar);
    EditFill(DC, gap, bar);
  } else {
    // On a bar the caption and the gap show the bar's own background (bitmap or colour).
    DrawBarBackground(ABar, DC, caption);
  }
  // Disabled: embossed, or once in gray text on the selection.
  if (!S.Enabled && !highlighted)
    DrawItemText(DC, S.Caption, TRect{text.left + 1, text.top + 1, text.right + 1, text.bottom + 1}, DT_RIGHT,
                 clBtnHighlight, S.ShowAccel);
  const TColor color = !S.Enabled   ? (highlighted ? clGrayText : clBtnShadow)
                       : highlighted ? clHighlightText
                                     : clBtnText;
  DrawItemText(DC, S.Caption, text, DT_RIGHT, color, S.ShowAccel);
  R.left = caption.right;
}

void TdxBarItemControlPainter::DrawEditFrame(TCustomdxBarControl* ABar, HDC DC, const TItemState& S, bool,
                                             TRect& R) const {
  RECT outer = R;
  if (S.Selected) DrawEdge(DC, &outer, BDR_SUNKENOUTER, BF_RECT);
  else EditFrame(DC, R, GetBarBrush(ABar));
  TRect inner = EditShrunk(R, 1);
  EditFrame(DC, inner, S.Enabled ? GetBarBrush(ABar) : GetSysColorBrush(COLOR_BTNHIGHLIGHT));
  R = EditShrunk(R, 2);
}

void TdxBarItemControlPainter::GetEditColors(TCustomdxBarControl* ABar, bool AEnabled, bool, TColor& AText,
                                             TColor& ABack) const {
  AText = AEnabled ? clWindowText : clGrayText;
  ABack = clWindow;
  if (AEnabled) return;
  // Disabled: on the colour of the bar brush.
  LOGBRUSH brush;
  ABack = ABar && GetObject(GetBarBrush(ABar), sizeof brush, &brush) ? TColor(brush.lbColor) : clBtnFace;
}

void TdxBarItemControlPainter::DrawEditText(TCustomdxBarControl* ABar, HDC DC, TdxBarItemControl* AControl,
                                            const TItemState& S, bool AReadOnly, const TRect& R) const {
  if (R.right <= R.left || R.bottom <= R.top || !AControl) return;
  auto* item = dynamic_cast<TdxBarEdit*>(AControl->Item());
  if (!item) return;
  TColor text, back;
  GetEditColors(ABar, S.Enabled, AReadOnly, text, back);
  const int saved = SaveDC(DC);
  IntersectClipRect(DC, R.left, R.top, R.right, R.bottom);
  SelectObject(DC, ABar->BarManager()->BarFontHandle());
  SetTextColor(DC, ColorToRGB(text));
  SetBkColor(DC, ColorToRGB(back));
  TCanvas canvas;
  canvas.SetHandle(DC);
  item->DrawValue(&canvas, AControl, R);
  canvas.SetHandle(nullptr);
  RestoreDC(DC, saved);
}

DWORD TdxBarItemControlPainter::GetEditStyle() const { return ES_AUTOHSCROLL; }

void TdxBarItemControlPainter::SetupEditWindow(HWND AEdit) const {
  SendMessage(AEdit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(2, 2));
}

void TdxBarItemControlPainter::SelectEditText(HWND AEdit, bool) const { SendMessage(AEdit, EM_SETSEL, 0, -1); }

void TdxBarItemControlPainter::DrawComboListItem(HDC DC, const TRect& R, const String& AText) const {
  EditFillColor(DC, R, GetBkColor(DC));
  RECT t{R.left + 2, R.top, R.right - 2, R.bottom};
  const int mode = SetBkMode(DC, TRANSPARENT);
  DrawText(DC, AText.c_str(), int(AText.size()), &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SetBkMode(DC, mode);
}

void TdxBarItemControlPainter::DrawComboItemText(HDC DC, const TRect& R, const String& AText) const {
  EditFillColor(DC, R, GetBkColor(DC));
  RECT t{R.left + 2, R.top, R.right, R.bottom};
  const int mode = SetBkMode(DC, TRANSPARENT);
  DrawText(DC, AText.c_str(), int(AText.size()), &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SetBkMode(DC, mode);
}

void TdxBarItemControlPainter::DrawDropDownListBorder(HDC DC, const TRect& R) const {
  RECT r = R;
  DrawEdge(DC, &r, BDR_RAISEDOUTER, BF_RECT);
}

// ---- Flat ------------------------------------------------------------------------------------------------

void TdxBarItemControlFlatPainter::DrawEditWithCaption(TCustomdxBarControl* ABar, HDC DC, const TItemState& S,
                                                       int ACaptionWidth, TRect& R) const {
  TdxBarManager* M = ABar->BarManager();
  const bool menu = ABar->IsMenuLike();
  TRect caption{R.left, R.top, R.left + ACaptionWidth, R.bottom};
  if (menu && S.Selected && S.Enabled) {
    EditFill(DC, caption, GetSelectedBrush(M));
    DrawSelectionFrame(DC, caption);
  } else {
    // On a bar the caption lies on the bar's own background (its bitmap, colour or gradient).
    if (menu) EditFill(DC, caption, GetMenuBrush(M));
    else DrawBarBackground(ABar, DC, caption);
    // In a menu the image column keeps its band, as wide as the menu's column (the Office 2003
    // look's gradient).
    if (menu) {
      auto* sub = dynamic_cast<TdxBarSubMenuControl*>(ABar);
      const int w = sub ? sub->GlyphColumnWidth() : R.bottom - R.top;
      const TRect column{caption.left, caption.top, caption.left + w, caption.bottom};
      FillMenuColumn(ABar, DC, TRect{column.left, column.top, std::min(caption.right, column.right), column.bottom},
                     column);
    }
  }
  TRect text = caption;
  text.right -= 5;
  // The caption keeps the button-text colour unless the button face is white; disabled, it is in
  // gray text while kept or selected in a menu, else (on a white face) embossed.
  const bool whiteFace = ColorToRGB(clBtnFace) == RGB(255, 255, 255);
  const bool lit = menu && S.Selected;
  const TColor color = !S.Enabled ? clGrayText : (lit && whiteFace) ? clHighlightText : clBtnText;
  if (!S.Enabled && whiteFace && !lit) {
    DrawItemText(DC, S.Caption, TRect{text.left + 1, text.top + 1, text.right + 1, text.bottom + 1}, DT_RIGHT,
                 clBtnHighlight, S.ShowAccel);
    DrawItemText(DC, S.Caption, text, DT_RIGHT, clBtnShadow, S.ShowAccel);
  } else {
    DrawItemText(DC, S.Caption, text, DT_RIGHT, color, S.ShowAccel);
  }
  R.left = caption.right;
}

void TdxBarItemControlFlatPainter::DrawEditFrame(TCustomdxBarControl* ABar, HDC DC, const TItemState& S, bool,
                                                 TRect& R) const {
  TdxBarManager* M = ABar->BarManager();
  if (S.Selected && S.Enabled) DrawSelectionFrame(DC, R);
  else if (ABar->IsMenuLike()) EditFrame(DC, R, GetBarBrush(ABar));
  else if (S.Enabled) EditFrame(DC, R, GetBarBrush(ABar));
  else EditFrame(DC, R, GetSysColorBrush(COLOR_BTNSHADOW));
  (void)M;
  R = EditShrunk(R, 1);
}

DWORD TdxBarItemControlFlatPainter::GetEditStyle() const { return TdxBarItemControlPainter::GetEditStyle() | ES_MULTILINE; }

void TdxBarItemControlFlatPainter::SetupEditWindow(HWND AEdit) const {
  RECT r;
  GetClientRect(AEdit, &r);
  RECT f{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
  SendMessage(AEdit, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&f));
}

void TdxBarItemControlFlatPainter::SelectEditText(HWND AEdit, bool ATextChanged) const {
  if (ATextChanged) SendMessage(AEdit, WM_COMMAND, MAKEWPARAM(0, EN_CHANGE), reinterpret_cast<LPARAM>(AEdit));
  SendMessage(AEdit, EM_SETSEL, 0, -1);
}

void TdxBarItemControlStandardPainter::DrawComboButton(TCustomdxBarControl* ABar, HDC DC, const TItemState& S,
                                                       const TRect& R, bool ADroppedDown) const {
  const HBRUSH bar = GetBarBrush(ABar);
  const bool hot = S.Selected && S.Enabled;
  if (hot) {
    RECT r = R;
    DrawEdge(DC, &r, ADroppedDown ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  } else {
    EditFrame(DC, R, S.Enabled ? GetSysColorBrush(COLOR_BTNHIGHLIGHT) : bar);
  }
  // The strip left of the button takes the border's brush: the bar's own on a raised button.
  EditFill(DC, TRect{R.left - 1, R.top, R.left, R.bottom}, hot || !S.Enabled ? bar : GetSysColorBrush(COLOR_BTNHIGHLIGHT));
  EditFill(DC, EditShrunk(R, 1), bar);
  const int size = (R.right - R.left) / 2;
  if (S.Enabled) {
    DrawDownTriangle(DC, R, size, GetSysColor(COLOR_BTNTEXT));
  } else {
    DrawDownTriangle(DC, TRect{R.left + 1, R.top + 1, R.right + 1, R.bottom + 1}, size, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawDownTriangle(DC, R, size, GetSysColor(COLOR_BTNSHADOW));
  }
}

void TdxBarItemControlFlatPainter::DrawComboButton(TCustomdxBarControl* ABar, HDC DC, const TItemState& S,
                                                   const TRect& R, bool ADroppedDown) const {
  TdxBarManager* M = ABar->BarManager();
  const bool menu = ABar->IsMenuLike();
  // The item's colours: selected, the pressed colours while dropped down or on a white button
  // face, else the selected brush; not selected, the normal brush in a menu and the bar brush on
  // a toolbar.
  const bool whiteFace = ColorToRGB(clBtnFace) == RGB(255, 255, 255);
  const bool pressedLook = S.Selected && S.Enabled && (ADroppedDown || whiteFace);
  HBRUSH fill = S.Selected && S.Enabled ? (pressedLook ? GetDownHotBrush(M) : GetSelectedBrush(M))
                                        : (menu ? M->FlatFaceBrush() : GetBarBrush(ABar));
  TRect arrow = R;
  if (S.Selected && S.Enabled) {
    const TRect frame{R.left - 1, R.top - 1, R.right + 1, R.bottom + 1};
    DrawSelectionFrame(DC, frame);
    EditFill(DC, R, fill);
  } else {
    HBRUSH edge = S.Enabled ? GetSysColorBrush(COLOR_BTNHIGHLIGHT) : GetBarBrush(ABar);
    EditFrame(DC, R, edge);
    EditFill(DC, TRect{R.left - 1, R.top, R.left, R.bottom}, edge);
    EditFill(DC, EditShrunk(R, 1), fill);
    if (ADroppedDown) arrow = TRect{R.left + 1, R.top + 1, R.right + 1, R.bottom + 1};
  }
  const COLORREF text =
      GetSysColor(!S.Enabled ? COLOR_BTNSHADOW : pressedLook ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
  DrawDownTriangle(DC, arrow, (R.right - R.left) / 2, text);
}

void TdxBarItemControlFlatPainter::DrawComboItemText(HDC DC, const TRect& R, const String& AText) const {
  TdxBarItemControlPainter::DrawComboItemText(DC, R, AText);
}

void TdxBarItemControlFlatPainter::DrawDropDownListBorder(HDC DC, const TRect& R) const {
  EditFrame(DC, R, GetSysColorBrush(COLOR_BTNSHADOW));
  EditFrame(DC, EditShrunk(R, 1), GetSysColorBrush(COLOR_WINDOW));
}

void TdxBarItemControlStandardPainter::DrawDropDownListBorder(HDC DC, const TRect& R) const {
  RECT r = R;
  DrawEdge(DC, &r, EDGE_RAISED, BF_RECT);
}

// ---- Office 2003 -----------------------------------------------------------------------------------------

void TdxBarItemControlOffice11Painter::DrawComboButton(TCustomdxBarControl* ABar, HDC DC, const TItemState& S,
                                                       const TRect& R, bool ADroppedDown) const {
  namespace o11 = dxBarOffice11;
  const bool hot = S.Selected && S.Enabled;
  // The item's colours: the scheme's text (white when hot on a white button face, the highlight
  // text while pressed without a themed scheme), the disabled text on button face.
  TColor text = o11::Color(S.Enabled ? o11::TextColor : o11::DisabledTextColor);
  if (hot && ButtonFaceIsWhite()) text = clWhite;
  else if (hot && S.Pressed && !IsOffice11SchemeThemed()) text = clHighlightText;
  TRect arrow = R;
  if (hot) {
    FrameOffice11Rect(DC, TRect{R.left - 1, R.top - 1, R.right + 1, R.bottom + 1});
    if (ADroppedDown) GradientFillRect(DC, R, o11::Color(o11::DownColor2), false, o11::Color(o11::DownColor1));
    else GradientFillRect(DC, R, o11::Color(o11::HotColor1), false, o11::Color(o11::HotColor2));
  } else {
    HBRUSH edge = GetSysColorBrush(S.Enabled ? COLOR_WINDOW : COLOR_BTNFACE);
    EditFrame(DC, R, edge);
    EditFill(DC, TRect{R.left - 1, R.top, R.left, R.bottom}, edge);
    const TRect inside = EditShrunk(R, 1);
    if (!S.Enabled) EditFill(DC, inside, edge);
    else if (ABar->IsMenuLike()) EditFill(DC, inside, GetBarOwnerBrush(ABar->BarManager()));
    else DrawBarBackground(ABar, DC, inside);
    if (ADroppedDown) arrow = TRect{R.left + 1, R.top + 1, R.right + 1, R.bottom + 1};
  }
  DrawDownTriangle(DC, arrow, (R.right - R.left) / 2, ColorToRGB(text));
}

// ---- XP --------------------------------------------------------------------------------------------------

int TdxBarItemControlXPPainter::GetEditBorderSpace() const {
  HTHEME theme = OpenCachedTheme(tokEdit);
  if (!theme) return TdxBarItemControlFlatPainter::GetEditBorderSpace();
  RECT bound{0, 0, 100, 100}, content{0, 0, 100, 100};
  if (GetThemeBackgroundContentRect(theme, nullptr, UxTheme::EP_EDITTEXT, UxTheme::ETS_NORMAL, bound, content) != S_OK)
    return TdxBarItemControlFlatPainter::GetEditBorderSpace();
  return int(content.left - bound.left) + int(bound.right - content.right) + 5;
}

int TdxBarItemControlXPPainter::GetComboButtonWidth(TdxBarManager* ABarManager) const {
  HTHEME theme = OpenCachedTheme(tokComboBox);
  SIZE s{0, 0};
  if (theme && GetThemePartSize(theme, nullptr, UxTheme::CP_DROPDOWNBUTTON, UxTheme::CBXS_NORMAL, TS_TRUE, s) == S_OK &&
      s.cx > 0)
    return s.cx;
  return TdxBarItemControlFlatPainter::GetComboButtonWidth(ABarManager);
}

void TdxBarItemControlXPPainter::DrawEditWithCaption(TCustomdxBarControl* ABar, HDC DC, const TItemState& S,
                                                     int ACaptionWidth, TRect& R) const {
  TdxBarManager* M = ABar->BarManager();
  const bool menu = ABar->IsMenuLike();
  TRect caption{R.left, R.top, R.left + ACaptionWidth, R.bottom};
  const bool lit = menu && S.Selected;
  if (lit) EditFill(DC, caption, GetSelectedBrush(M));
  else if (menu) EditFill(DC, caption, GetMenuBrush(M));
  else DrawBarBackground(ABar, DC, caption);
  TRect text = caption;
  text.right -= 5;
  // Highlight text on the selected brush; disabled, gray text there, else embossed.
  if (S.Enabled || lit) {
    const TColor color = !S.Enabled ? clGrayText : lit ? clHighlightText : clBtnText;
    DrawItemText(DC, S.Caption, text, DT_RIGHT, color, S.ShowAccel);
  } else {
    TRect relief = text;
    OffsetRect(reinterpret_cast<RECT*>(&relief), 1, 1);
    DrawItemText(DC, S.Caption, relief, DT_RIGHT, clBtnHighlight, S.ShowAccel);
    DrawItemText(DC, S.Caption, text, DT_RIGHT, clBtnShadow, S.ShowAccel);
  }
  R.left = caption.right;
}

void TdxBarItemControlXPPainter::DrawEditFrame(TCustomdxBarControl* ABar, HDC DC, const TItemState& S, bool AReadOnly,
                                               TRect& R) const {
  HTHEME theme = OpenCachedTheme(tokEdit);
  const int state = ThemedEditState(S.Enabled, AReadOnly);
  RECT bound = R, content = R;
  if (!theme || GetThemeBackgroundContentRect(theme, DC, UxTheme::EP_EDITTEXT, state, bound, content) != S_OK) {
    TdxBarItemControlFlatPainter::DrawEditFrame(ABar, DC, S, AReadOnly, R);
    return;
  }
  if (S.Selected || !S.Enabled || ABar->IsMenuLike()) {
    const int saved = SaveDC(DC);
    ExcludeClipRect(DC, content.left, content.top, content.right, content.bottom);
    DrawThemeBackground(theme, DC, UxTheme::EP_EDITTEXT, state, bound, nullptr);
    RestoreDC(DC, saved);
  } else {
    // The idle edit on a toolbar sits in the bar's own background.
    const int saved = SaveDC(DC);
    ExcludeClipRect(DC, content.left, content.top, content.right, content.bottom);
    DrawBarBackground(ABar, DC, R);
    RestoreDC(DC, saved);
  }
  R = TRect{content.left, content.top, content.right, content.bottom};
}

void TdxBarItemControlXPPainter::GetEditColors(TCustomdxBarControl*, bool AEnabled, bool AReadOnly, TColor& AText,
                                               TColor& ABack) const {
  HTHEME theme = OpenCachedTheme(tokEdit);
  const int state = ThemedEditState(AEnabled, AReadOnly);
  AText = ThemedEditTextColor(theme, state);
  ABack = ThemedEditColor(theme, state);
}

void TdxBarItemControlXPPainter::DrawComboButton(TCustomdxBarControl* ABar, HDC DC, const TItemState& S, const TRect& R,
                                                 bool ADroppedDown) const {
  HTHEME theme = OpenCachedTheme(tokComboBox);
  const int state = !S.Enabled ? UxTheme::CBXS_DISABLED
                    : ADroppedDown ? UxTheme::CBXS_PRESSED
                    : S.Selected   ? UxTheme::CBXS_HOT
                                   : UxTheme::CBXS_NORMAL;
  RECT r = R;
  if (!theme || DrawThemeBackground(theme, DC, UxTheme::CP_DROPDOWNBUTTON, state, r, nullptr) != S_OK)
    TdxBarItemControlFlatPainter::DrawComboButton(ABar, DC, S, R, ADroppedDown);
}

// ---- Detach bar of a detachable menu -------------------------------------------------------------------

namespace {

int MadeOdd(int N) { return N % 2 == 0 ? N + 1 : N; }

}  // namespace

int TdxBarItemControlPainter::GetDetachCaptionHeight(int ATextHeight) const { return MadeOdd(ATextHeight / 2) + 3; }

TRect TdxBarItemControlPainter::InflateMenuDetachBounds(const TRect& R) const { return EditShrunk(R, 3); }

void TdxBarItemControlPainter::DrawMenuDetachCaption(TCustomdxBarControl*, HDC DC, const TRect& R, bool AHot) const {
  EditFill(DC, R, GetSysColorBrush(AHot ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
}

int TdxBarItemControlFlatPainter::GetDetachCaptionHeight(int ATextHeight) const { return MadeOdd(ATextHeight / 2) + 1; }

TRect TdxBarItemControlFlatPainter::InflateMenuDetachBounds(const TRect& R) const { return EditShrunk(R, 2); }

void TdxBarItemControlFlatPainter::DrawMenuDetachCaption(TCustomdxBarControl* ABar, HDC DC, const TRect& R,
                                                         bool AHot) const {
  TdxBarManager* M = ABar->BarManager();
  if (AHot) {
    EditFill(DC, R, GetSelectedBrush(M));
    DrawSelectionFrame(DC, R);
  } else {
    EditFill(DC, R, M->FlatFaceBrush());
  }
  // A grip of every other row, 33 pixels wide, in the middle.
  const int width = 33;
  const int left = (R.left + R.right - width) / 2;
  HBRUSH grip = GetSysColorBrush(AHot ? COLOR_BTNTEXT : COLOR_BTNSHADOW);
  for (int y = R.top + 1; y < R.bottom - 1; y += 2) EditFill(DC, TRect{left, y, left + width, y + 1}, grip);
}

int TdxBarItemControlOffice11Painter::GetDetachCaptionHeight(int ATextHeight) const {
  return MadeOdd(ATextHeight / 2) + 5;
}

TRect TdxBarItemControlOffice11Painter::InflateMenuDetachBounds(const TRect& R) const {
  return TRect{R.left + 2, R.top + 4, R.right - 2, R.bottom - 4};
}

void TdxBarItemControlOffice11Painter::DrawMenuDetachCaption(TCustomdxBarControl* ABar, HDC DC, const TRect& R,
                                                             bool AHot) const {
  if (R.right <= R.left || R.bottom <= R.top) return;
  if (AHot) {
    FrameOffice11Rect(DC, R);
    EditFill(DC, EditShrunk(R, 1), GetSelectedBrush(ABar->BarManager()));
  } else {
    HBRUSH caption = dxBarOffice11::Brush(dxBarOffice11::DetachCaptionColor);
    EditFill(DC, R, caption ? caption : GetSysColorBrush(COLOR_BTNFACE));
  }
  // The dots: one row of the gripper's 4-pixel cells across the middle.
  const int quarter = (R.right - R.left) / 4, middle = (R.top + R.bottom) / 2;
  const TRect dots{R.left + quarter, std::max(int(R.top), middle - 2), R.right - quarter,
                   std::min(int(R.bottom), middle + 2)};
  if (dots.right - dots.left >= 4 && dots.bottom - dots.top >= 3) DrawOffice11Gripper(DC, dots, false);
}
