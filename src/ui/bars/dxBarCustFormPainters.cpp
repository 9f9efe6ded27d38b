// The four looks of the customize dialog's command list.

#include <algorithm>

#include "platform/controls/ThemeParts.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "ui/bars/dxBarCustForm.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarOffice11Colors.h"
#include "ui/bars/dxBarPainters.h"
#include "ui/bars/dxBarRoutines.h"
#include "ui/foundation/dxOffice11.h"
#include "ui/foundation/dxThemeManager.h"
#include "ui/foundation/dxUxTheme.h"

namespace {

// The standard look's glyph box and the caption's indent.
constexpr int kCustGlyphBoxWidth = 23;
constexpr int kCustCaptionIndent = 26;
constexpr int kCustDropDownPartWidth = 13;
constexpr int kCustComboButtonWidth = 12;
constexpr int kCustEditGap = 4;

void CustFill(HDC DC, const TRect& R, TColor AColor) {
  if (R.right <= R.left || R.bottom <= R.top) return;
  FillRectWithColor(DC, R, AColor);
}

void CustFrame(HDC DC, const TRect& R, TColor AColor) {
  if (R.right <= R.left || R.bottom <= R.top) return;
  FrameRectWithColor(DC, R, AColor);
}

void CustEdge(HDC DC, TRect R, UINT AEdge, UINT AFlags) { DrawEdge(DC, &R, AEdge, AFlags); }

// The caption, single line, vertically centred, no prefix processing, not clipped.
void CustText(TCanvas* ACanvas, TRect R, const String& AText, TColor AColor) {
  HDC DC = ACanvas->Handle();
  const int mode = SetBkMode(DC, TRANSPARENT);
  const COLORREF old = SetTextColor(DC, ColorToRGB(AColor));
  DrawText(DC, AText, &R, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP | DT_LEFT);
  SetTextColor(DC, old);
  SetBkMode(DC, mode);
}

// The down arrow of a combo button: a triangle 5 wide and 3 high centred in R.
void CustDownArrow(HDC DC, const TRect& R, TColor AColor) {
  const int x = (R.left + R.right) / 2 - 2, y = (R.top + R.bottom) / 2 - 1;
  for (int i = 0; i < 3; ++i) CustFill(DC, TRect{x + i, y + i, x + 5 - i, y + i + 1}, AColor);
}

}  // namespace

// ---- The base (standard) look --------------------------------------------------------------------------

const TdxBarCustomizingFormPainter* TdxBarCustomizingFormPainter::Instance() {
  static const TdxBarCustomizingFormPainter P;
  return &P;
}

bool TdxBarCustomizingFormPainter::HasGlyph(TdxBarItem* AItem) {
  if (!AItem) return false;
  if (AItem->Glyph() && !AItem->Glyph()->Empty()) return true;
  TdxBarManager* M = AItem->BarManager();
  TCustomImageList* images = M ? M->Images() : nullptr;
  return images && AItem->ImageIndex() >= 0 && AItem->ImageIndex() < images->Count();
}

void TdxBarCustomizingFormPainter::DrawGlyph(TCanvas* ACanvas, const TRect& ABox, TdxBarItem* AItem) {
  if (!AItem) return;
  if (AItem->Glyph() && !AItem->Glyph()->Empty()) {
    TBitmap glyph;
    glyph.Assign(AItem->Glyph());
    glyph.SetTransparent(true);
    const int x = (ABox.left + ABox.right - glyph.Width()) / 2, y = (ABox.top + ABox.bottom - glyph.Height()) / 2;
    ACanvas->Draw(x, y, &glyph);
    return;
  }
  TdxBarManager* M = AItem->BarManager();
  TCustomImageList* images = M ? M->Images() : nullptr;
  if (!images || AItem->ImageIndex() < 0 || AItem->ImageIndex() >= images->Count()) return;
  images->Draw(ACanvas, (ABox.left + ABox.right - images->Width()) / 2,
               (ABox.top + ABox.bottom - images->Height()) / 2, AItem->ImageIndex(), true);
}

bool TdxBarCustomizingFormPainter::IsContainer(TdxBarItem* AItem) {
  return dynamic_cast<TCustomdxBarContainerItem*>(AItem) != nullptr;
}

bool TdxBarCustomizingFormPainter::IsDropDownButton(TdxBarItem* AItem) {
  auto* button = dynamic_cast<TdxBarButton*>(AItem);
  return button && button->ButtonStyle() == bsDropDown;
}

bool TdxBarCustomizingFormPainter::ShowsArrow(TdxBarItem* AItem) {
  return (dynamic_cast<TCustomdxBarSubItem*>(AItem) && !IsContainer(AItem)) || IsDropDownButton(AItem);
}

String TdxBarCustomizingFormPainter::LineCaption(const String& ACaption, TdxBarItem* AItem) {
  return IsContainer(AItem) ? "(" + ACaption + ")" : ACaption;
}

TColor TdxBarCustomizingFormPainter::GetBrushColor(bool ASelected, TdxBarItem*) const {
  return ASelected ? clHighlight : clBtnFace;
}

TColor TdxBarCustomizingFormPainter::GetTextColor(bool ASelected) const {
  return ASelected ? clHighlightText : clBtnText;
}

void TdxBarCustomizingFormPainter::DrawArrow(TCanvas* ACanvas, int X, bool ASelected, int Y) const {
  HDC DC = ACanvas->Handle();
  const TColor color = ASelected && ButtonFaceIsWhite() ? clWhite : TColor(::GetTextColor(DC));
  for (int i = 0; i < 3; ++i) CustFill(DC, TRect{X + i, Y + i, X + i + 1, Y + 6 - i}, color);
}

void TdxBarCustomizingFormPainter::DrawItem(TCanvas* ACanvas, const TRect& R, bool ASelected, const String& ACaption,
                                            TdxBarItem* AItem) const {
  HDC DC = ACanvas->Handle();
  const TColor line = GetBrushColor(ASelected, AItem), plain = GetBrushColor(false, AItem);
  const bool glyph = HasGlyph(AItem);
  const TRect box{R.left, R.top, R.left + kCustGlyphBoxWidth, R.bottom};
  CustFill(DC, box, glyph ? plain : line);
  CustFill(DC, TRect{box.right, R.top, box.right + 1, R.bottom}, plain);
  DrawGlyph(ACanvas, box, AItem);
  if (ASelected && glyph) CustEdge(DC, box, BDR_RAISEDINNER, BF_RECT);
  TRect text{R.left + kCustGlyphBoxWidth + 1, R.top, R.right, R.bottom};
  CustFill(DC, text, line);
  if (IsDropDownButton(AItem)) {
    const TRect part{R.right - kCustDropDownPartWidth, R.top, R.right, R.bottom};
    CustFill(DC, part, plain);
    if (ASelected) CustEdge(DC, part, BDR_RAISEDINNER, BF_RECT);
    else CustEdge(DC, part, EDGE_ETCHED, BF_LEFT);
  }
  SetTextColor(DC, ColorToRGB(GetTextColor(ASelected)));
  text.left = R.left + kCustCaptionIndent;
  CustText(ACanvas, text, LineCaption(ACaption, AItem), GetTextColor(ASelected));
  if (ShowsArrow(AItem)) {
    if (IsDropDownButton(AItem)) SetTextColor(DC, ColorToRGB(GetTextColor(false)));
    DrawArrow(ACanvas, R.right - 9, false, R.top + 7);
  }
}

// An edit item's caption in the line's colour and the gap after it in the plain one; gives where
// the edit box starts.
int TdxBarCustomizingFormPainter::DrawEditItemCaption(TCanvas* ACanvas, const TRect& R, bool ASelected,
                                                      const String& ACaption, TdxBarItem* AItem) const {
  HDC DC = ACanvas->Handle();
  const TColor line = GetBrushColor(ASelected, AItem), plain = GetBrushColor(false, AItem);
  const int captionWidth = ACanvas->TextWidth(ACaption) + 3;
  const TRect caption{R.left, R.top, std::min(R.right, R.left + captionWidth), R.bottom};
  CustFill(DC, caption, line);
  CustText(ACanvas, TRect{caption.left + 1, R.top, caption.right, R.bottom}, ACaption, GetTextColor(ASelected));
  const TRect gap{caption.right, R.top, std::min(R.right, caption.right + kCustEditGap), R.bottom};
  CustFill(DC, gap, plain);
  return gap.right;
}

void TdxBarCustomizingFormPainter::DrawEditItem(TCanvas* ACanvas, const TRect& R, bool ASelected,
                                                const String& ACaption, TdxBarItem* AItem) const {
  HDC DC = ACanvas->Handle();
  const TColor plain = GetBrushColor(false, AItem);
  TRect edit{DrawEditItemCaption(ACanvas, R, ASelected, ACaption, AItem), R.top, R.right, R.bottom};
  if (edit.right <= edit.left) return;
  if (ASelected) CustEdge(DC, edit, BDR_SUNKENOUTER, BF_RECT);
  else CustFrame(DC, edit, plain);
  edit = TRect{edit.left + 1, edit.top + 1, edit.right - 1, edit.bottom - 1};
  CustFrame(DC, edit, clWindow);
  CustFill(DC, TRect{edit.left + 1, edit.top + 1, edit.right - 1, edit.bottom - 1}, clWindow);
  if (dynamic_cast<TCustomdxBarCombo*>(AItem)) {
    const TRect button{edit.right - 1 - kCustComboButtonWidth, edit.top + 1, edit.right - 1, edit.bottom - 1};
    CustFill(DC, button, clBtnFace);
    if (ASelected) CustEdge(DC, button, EDGE_RAISED, BF_RECT);
    else CustFrame(DC, button, clBtnHighlight);
    CustDownArrow(DC, button, clBtnText);
  }
}

void TdxBarCustomizingFormPainter::DrawFocusRect(TCanvas*, const TRect&, TdxBarItem*) const {}

const TdxBarCustomizingFormStandardPainter* TdxBarCustomizingFormStandardPainter::Instance() {
  static const TdxBarCustomizingFormStandardPainter P;
  return &P;
}

void TdxBarCustomizingFormStandardPainter::DrawFocusRect(TCanvas* ACanvas, const TRect& R, TdxBarItem*) const {
  RECT r{R.left + 2, R.top + 2, R.right - 2, R.bottom - 2};
  HDC DC = ACanvas->Handle();
  SetTextColor(DC, RGB(0, 0, 0));
  SetBkColor(DC, RGB(255, 255, 255));
  ::DrawFocusRect(DC, &r);
}

// ---- The flat look -------------------------------------------------------------------------------------

const TdxBarCustomizingFormFlatPainter* TdxBarCustomizingFormFlatPainter::Instance() {
  static const TdxBarCustomizingFormFlatPainter P;
  return &P;
}

TColor TdxBarCustomizingFormFlatPainter::GetBrushColor(bool ASelected, TdxBarItem* AItem) const {
  if (!ASelected) return clWindow;
  TdxBarManager* M = AItem ? AItem->BarManager() : nullptr;
  return M ? M->FlatHotColor() : clHighlight;
}

TColor TdxBarCustomizingFormFlatPainter::GetTextColor(bool ASelected) const {
  return ASelected && ButtonFaceIsWhite() ? clBtnFace : clBtnText;
}

void TdxBarCustomizingFormFlatPainter::FillGlyphBox(HDC DC, const TRect& R) const { CustFill(DC, R, clBtnFace); }

void TdxBarCustomizingFormFlatPainter::FrameSelection(HDC DC, const TRect& R) const { CustFrame(DC, R, clHighlight); }

TColor TdxBarCustomizingFormFlatPainter::UnselectedFrameColor() const { return clBtnShadow; }

void TdxBarCustomizingFormFlatPainter::DrawItem(TCanvas* ACanvas, const TRect& R, bool ASelected,
                                                const String& ACaption, TdxBarItem* AItem) const {
  HDC DC = ACanvas->Handle();
  const int side = R.bottom - R.top;
  const TRect box{R.left, R.top, R.left + side, R.bottom};
  if (ASelected) CustFill(DC, R, GetBrushColor(true, AItem));
  else {
    FillGlyphBox(DC, box);
    CustFill(DC, TRect{box.right, R.top, R.right, R.bottom}, GetBrushColor(false, AItem));
  }
  DrawGlyph(ACanvas, box, AItem);
  if (IsDropDownButton(AItem)) {
    const TRect part{R.right - kCustDropDownPartWidth, R.top, R.right, R.bottom};
    if (ASelected) FrameSelection(DC, part);
    else CustFrame(DC, part, UnselectedFrameColor());
  }
  if (ASelected) FrameSelection(DC, R);
  SetTextColor(DC, ColorToRGB(GetTextColor(ASelected)));
  CustText(ACanvas, TRect{R.left + side + 10, R.top, R.right, R.bottom}, LineCaption(ACaption, AItem),
           GetTextColor(ASelected));
  if (ShowsArrow(AItem)) DrawArrow(ACanvas, R.right - 9, ASelected, R.top + 7);
}

void TdxBarCustomizingFormFlatPainter::DrawEditItem(TCanvas* ACanvas, const TRect& R, bool ASelected,
                                                    const String& ACaption, TdxBarItem* AItem) const {
  HDC DC = ACanvas->Handle();
  const TColor line = GetBrushColor(ASelected, AItem), plain = GetBrushColor(false, AItem);
  const int captionWidth = ACanvas->TextWidth(ACaption) + 11;
  const TRect caption{R.left, R.top, std::min(R.right, R.left + captionWidth), R.bottom};
  CustFill(DC, caption, line);
  if (ASelected) FrameSelection(DC, caption);
  CustText(ACanvas, TRect{caption.left + 5, R.top, caption.right, R.bottom}, ACaption, GetTextColor(ASelected));
  const TRect gap{caption.right, R.top, std::min(R.right, caption.right + kCustEditGap), R.bottom};
  CustFill(DC, gap, plain);
  TRect edit{gap.right, R.top, R.right, R.bottom};
  if (edit.right <= edit.left) return;
  if (ASelected) FrameSelection(DC, edit);
  else CustFrame(DC, edit, UnselectedFrameColor());
  CustFill(DC, TRect{edit.left + 1, edit.top + 1, edit.right - 1, edit.bottom - 1}, clWindow);
  if (dynamic_cast<TCustomdxBarCombo*>(AItem)) {
    const TRect button{edit.right - 1 - kCustComboButtonWidth, edit.top + 1, edit.right - 1, edit.bottom - 1};
    CustFill(DC, button, ASelected ? line : clBtnFace);
    if (ASelected) FrameSelection(DC, TRect{button.left - 1, edit.top, edit.right, edit.bottom});
    CustDownArrow(DC, button, clBtnText);
  }
}

// ---- The Office 2003 look ------------------------------------------------------------------------------

const TdxBarCustomizingFormOffice11Painter* TdxBarCustomizingFormOffice11Painter::Instance() {
  static const TdxBarCustomizingFormOffice11Painter P;
  return &P;
}

TColor TdxBarCustomizingFormOffice11Painter::GetBrushColor(bool ASelected, TdxBarItem*) const {
  return dxBarOffice11::Color(ASelected ? dxBarOffice11::HotColor1 : dxBarOffice11::MenuColor);
}

TColor TdxBarCustomizingFormOffice11Painter::GetTextColor(bool) const {
  return dxBarOffice11::Color(dxBarOffice11::TextColor);
}

void TdxBarCustomizingFormOffice11Painter::FillGlyphBox(HDC DC, const TRect& R) const {
  GradientFillRectMidTone(DC, R, dxBarOffice11::Color(dxBarOffice11::BarColor1), true,
                          dxBarOffice11::Color(dxBarOffice11::BarColor2));
}

void TdxBarCustomizingFormOffice11Painter::FrameSelection(HDC DC, const TRect& R) const { FrameOffice11Rect(DC, R); }

TColor TdxBarCustomizingFormOffice11Painter::UnselectedFrameColor() const {
  return dxBarOffice11::Color(dxBarOffice11::BorderColor);
}

// ---- The visual-styles look ----------------------------------------------------------------------------

const TdxBarCustomizingFormXPPainter* TdxBarCustomizingFormXPPainter::Instance() {
  static const TdxBarCustomizingFormXPPainter P;
  return &P;
}

void TdxBarCustomizingFormXPPainter::DrawItem(TCanvas* ACanvas, const TRect& R, bool ASelected, const String& ACaption,
                                              TdxBarItem* AItem) const {
  HTHEME theme = ASelected && HasGlyph(AItem) ? OpenCachedTheme(tokToolBar) : HTHEME(0);
  if (!theme) {
    TdxBarCustomizingFormPainter::DrawItem(ACanvas, R, ASelected, ACaption, AItem);
    return;
  }
  // The base line, then the glyph box as a hot tool button instead of the raised edge.
  TdxBarCustomizingFormPainter::DrawItem(ACanvas, R, ASelected, ACaption, nullptr);
  HDC DC = ACanvas->Handle();
  const TRect box{R.left, R.top, R.left + kCustGlyphBoxWidth, R.bottom};
  CustFill(DC, box, GetBrushColor(false, AItem));
  DrawThemeBackground(theme, DC, UxTheme::TP_BUTTON, UxTheme::TS_HOT, box, nullptr);
  DrawGlyph(ACanvas, box, AItem);
  TRect text{R.left + kCustCaptionIndent, R.top, R.right, R.bottom};
  CustFill(DC, TRect{box.right + 1, R.top, R.right, R.bottom}, GetBrushColor(true, AItem));
  if (IsDropDownButton(AItem)) {
    const TRect part{R.right - kCustDropDownPartWidth, R.top, R.right, R.bottom};
    CustFill(DC, part, GetBrushColor(false, AItem));
    CustEdge(DC, part, BDR_RAISEDINNER, BF_RECT);
  }
  CustText(ACanvas, text, LineCaption(ACaption, AItem), GetTextColor(true));
  if (ShowsArrow(AItem)) {
    SetTextColor(DC, ColorToRGB(GetTextColor(IsDropDownButton(AItem) ? false : true)));
    DrawArrow(ACanvas, R.right - 9, false, R.top + 7);
  }
}

void TdxBarCustomizingFormXPPainter::DrawEditItem(TCanvas* ACanvas, const TRect& R, bool ASelected,
                                                  const String& ACaption, TdxBarItem* AItem) const {
  HTHEME edit = OpenCachedTheme(tokEdit);
  if (!edit) {
    TdxBarCustomizingFormPainter::DrawEditItem(ACanvas, R, ASelected, ACaption, AItem);
    return;
  }
  HDC DC = ACanvas->Handle();
  const TRect box{DrawEditItemCaption(ACanvas, R, ASelected, ACaption, AItem), R.top, R.right, R.bottom};
  if (box.right <= box.left) return;
  DrawThemeBackground(edit, DC, UxTheme::EP_EDITTEXT, UxTheme::ETS_NORMAL, box, nullptr);
  if (dynamic_cast<TCustomdxBarCombo*>(AItem)) {
    const TRect button{box.right - 1 - kCustComboButtonWidth, box.top + 1, box.right - 1, box.bottom - 1};
    if (HTHEME combo = OpenCachedTheme(tokComboBox))
      DrawThemeBackground(combo, DC, UxTheme::CP_DROPDOWNBUTTON, UxTheme::CBXS_NORMAL, button, nullptr);
  }
}

void TdxBarCustomizingFormXPPainter::DrawFocusRect(TCanvas* ACanvas, const TRect& R, TdxBarItem* AItem) const {
  const bool whole = !AItem || dynamic_cast<TdxBarEdit*>(AItem) || !HasGlyph(AItem);
  RECT r{whole ? R.left : R.left + 24, R.top, R.right, R.bottom};
  HDC DC = ACanvas->Handle();
  SetTextColor(DC, RGB(0, 0, 0));
  SetBkColor(DC, RGB(255, 255, 255));
  ::DrawFocusRect(DC, &r);
}

// ---- Choice by the manager's look ----------------------------------------------------------------------

TdxBarCustomizingFormPainterClass CustomizingFormPainterClass(TdxBarManager* AManager) {
  TdxBarItemControlPainterClass painter = AManager ? AManager->PainterClass() : nullptr;
  if (painter == TdxBarItemControlXPPainter::Instance()) return TdxBarCustomizingFormXPPainter::Instance();
  if (painter == TdxBarItemControlOffice11Painter::Instance()) return TdxBarCustomizingFormOffice11Painter::Instance();
  if (painter == TdxBarItemControlFlatPainter::Instance()) return TdxBarCustomizingFormFlatPainter::Instance();
  return TdxBarCustomizingFormStandardPainter::Instance();
}
