// The radio group painted without child windows (grid cells, printouts): the items laid out as
// the children are, their states from the mouse, the glyphs of the items' button style or the
// theme, the captions; measuring for auto size and best fit; and the click that activates the
// group in a cell reaching the child under it.

#include <algorithm>

#include "platform/gdi/DC.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/Text.h"
#include "platform/win/Windows.h"
#include "ui/editors/cxEditUtils.h"
#include "ui/editorset/cxRadioGroup.h"
#include "ui/foundation/cxClasses.h"
#include "ui/foundation/cxContainer.h"
#include "ui/foundation/cxLookAndFeelPainters.h"
#include "ui/foundation/dxThemeConsts.h"
#include "ui/foundation/dxThemeManager.h"
#include "ui/foundation/dxUxTheme.h"

namespace {

constexpr int PaintedRadioPart = 2;

int PaintedRadioThemeState(TcxButtonState AState, bool AChecked) {
  int S = 1;
  switch (AState) {
    case cxbsHot: S = 2; break;
    case cxbsPressed: S = 3; break;
    case cxbsDisabled: S = 4; break;
    default: break;
  }
  return AChecked ? S + 4 : S;
}

TcxLookAndFeelKind KindOfButtonStyle(TcxEditButtonStyle AStyle) {
  switch (AStyle) {
    case btsFlat: return lfFlat;
    case btsUltraFlat: return lfUltraFlat;
    case btsOffice11: return lfOffice11;
    default: return lfStandard;
  }
}

const int RadioCaptionFlags = cxAlignLeft | cxAlignVCenter | cxShowPrefix | cxSingleLine;
const int RadioWrapCaptionFlags = cxAlignLeft | cxAlignVCenter | cxShowPrefix | cxWordBreak | cxDontClip;

}  // namespace

// ---- Settings ------------------------------------------------------------------------------------------------------

TcxCustomEditViewDataClass TcxCustomRadioGroupProperties::GetViewDataClass() {
  return cxEditViewDataClass<TcxCustomRadioGroupViewData>();
}

TClass TcxCustomRadioGroupProperties::GetViewInfoClass() { return TcxCustomRadioGroupViewInfo::StaticClass(); }

// ---- View info -------------------------------------------------------------------------------------------------

void TcxCustomRadioGroupViewInfo::Offset(int DX, int DY) {
  TcxGroupBoxViewInfo::Offset(DX, DY);
  for (TcxRadioGroupButtonViewInfo& I : Items) I.Bounds = OffsetRectBy(I.Bounds, DX, DY);
}

TRect TcxCustomRadioGroupViewInfo::GlyphRectOf(int AIndex) const {
  const TcxRadioGroupButtonViewInfo& I = Items[size_t(AIndex)];
  const int Top = I.Bounds.top + (RectHeight(I.Bounds) - GlyphSize.cy) / 2;
  int Left = I.Bounds.left;
  if (PaintsDataCopy && !I.Native) ++Left;
  return TRect{Left, Top, Left + GlyphSize.cx, Top + GlyphSize.cy};
}

void TcxCustomRadioGroupViewInfo::PaintItem(TcxCanvas& ACanvas, int AIndex) {
  const TcxRadioGroupButtonViewInfo& I = Items[size_t(AIndex)];
  const TRect Glyph = GlyphRectOf(AIndex);
  const bool Checked = AIndex == ItemIndex;
  if (!I.Transparent) {
    std::unique_ptr<TcxRegion> Clip = ACanvas.GetClipRegion();
    ACanvas.ExcludeClipRect(Glyph);
    ACanvas.FillRect(I.Bounds, BackgroundColor);
    ACanvas.SetClipRegion(Clip, roSet);
  }
  HTHEME Theme = I.Native ? OpenCachedTheme(tokButton) : HTHEME(0);
  if (Theme) {
    DrawThemeBackground(Theme, ACanvas.GetHandle(), I.ThemePart, I.ThemeState, Glyph);
  } else {
    cxPainterOfKind(KindOfButtonStyle(I.ButtonStyle))
        ->DrawRadioButton(ACanvas, Glyph.left, Glyph.top, I.State, Checked, false, ItemsDesigning,
                          I.Transparent ? TColor(clDefault) : BackgroundColor);
  }
  TRect Text{Glyph.right, I.Bounds.top, I.Bounds.right, I.Bounds.bottom};
  Text = I.Native ? TRect{Text.left + 3, Text.top + 1, Text.right, Text.bottom + 1}
                  : TRect{Text.left + 5, Text.top, Text.right - 1, Text.bottom};
  if (PaintsDataCopy) Text = OffsetRectBy(Text, 0, -1);
  if (Font) ACanvas.SetFont(*Font);
  ACanvas.GetFont().SetColor(TextColor);
  ACanvas.GetBrush().SetStyle(bsClear);
  ACanvas.DrawTextWithFlags(I.Caption, Text, true, CaptionFlags);
  ACanvas.GetBrush().SetStyle(bsSolid);
  if (Focused && !IsInplace && Checked && !I.Caption.empty()) {
    RECT Extent = RECT(Text);
    DrawText(ACanvas.GetHandle(), I.Caption, &Extent, TextFlagsToDrawTextFlags(CaptionFlags) | DT_CALCRECT);
    TRect F{Extent.left - 1, Extent.top - 1, Extent.right + 1, Extent.bottom + 2};
    const int Shift = (RectHeight(Text) - RectHeight(TRect(Extent))) / 2;
    F = OffsetRectBy(F, 0, Shift);
    ACanvas.DrawFocusRectangle(F);
  }
}

void TcxCustomRadioGroupViewInfo::PaintFrameAndBackground(TcxCanvas& ACanvas) {
  TcxGroupBoxViewInfo::PaintFrameAndBackground(ACanvas);
  if (!PaintsItems) return;
  for (int I = 0; I < int(Items.size()); ++I)
    if (ACanvas.RectVisible(Items[size_t(I)].Bounds)) PaintItem(ACanvas, I);
}

// ---- View data -------------------------------------------------------------------------------------------------

TcxEditButtonStyle TcxCustomRadioGroupViewData::ItemButtonStyle() {
  if (IsInplace) {
    switch (FStyle->LookAndFeel()->GetEffectiveKind()) {
      case lfFlat: return btsFlat;
      case lfUltraFlat: return btsUltraFlat;
      case lfOffice11: return btsOffice11;
      default: return bts3D;
    }
  }
  const TcxEditBorderStyle B = GetEffectiveBorderStyle();
  if (B == ebsUltraFlat) return btsUltraFlat;
  if (B == ebsOffice11) return btsOffice11;
  if (B == ebsSingle || B == ebsThick || B == ebsFlat) return btsFlat;
  return bts3D;
}

void TcxCustomRadioGroupViewData::EditValueToDrawValue(TcxCanvas&, const Variant& AEditValue,
                                                       TcxCustomEditViewInfo* AViewInfo) {
  auto* P = dynamic_cast<TcxCustomRadioGroupProperties*>(Properties);
  FCheckedIndex = P ? P->GetItemIndexByValue(AEditValue) : -1;
  FHasValue = true;
  if (auto* V = dynamic_cast<TcxCustomRadioGroupViewInfo*>(AViewInfo)) V->ItemIndex = FCheckedIndex;
}

void TcxCustomRadioGroupViewData::CalculateViewInfo(TcxCanvas& ACanvas, const TRect& ABounds, bool AIsMouseEvent,
                                                    TcxCustomEditViewInfo* AViewInfo, TShiftState AShift, int AButton,
                                                    const TPoint& P) {
  TcxGroupBoxViewData::CalculateViewInfo(ACanvas, ABounds, AIsMouseEvent, AViewInfo, AShift, AButton, P);
  auto* V = dynamic_cast<TcxCustomRadioGroupViewInfo*>(AViewInfo);
  auto* Props = dynamic_cast<TcxCustomRadioGroupProperties*>(Properties);
  if (!V || !Props) return;
  auto* Group = dynamic_cast<TcxCustomRadioGroup*>(Edit);
  // The children show the items where they exist.
  V->PaintsItems = !Group || Group->ButtonCount() == 0;
  V->ItemsDesigning = Group && Group->IsDesigning();
  if (Group) V->ItemIndex = Group->ItemIndex();
  else if (FHasValue) V->ItemIndex = FCheckedIndex;
  V->CaptionFlags = WordWrapCaptions && Props->WordWrap() ? RadioWrapCaptionFlags : RadioCaptionFlags;
  const bool Native = NativeStyle && OpenCachedTheme(tokButton) != HTHEME(0);
  V->GlyphSize = RadioGlyphSize();
  if (Native) {
    SIZE Part{};
    if (GetThemePartSize(OpenCachedTheme(tokButton), ACanvas.GetHandle(), PaintedRadioPart, 1, nullptr, TS_TRUE,
                         Part) == S_OK)
      V->GlyphSize = TSize{Part.cx, Part.cy};
  }
  TRect Extents{};
  GetClientExtent(ACanvas, AViewInfo, Extents);
  const int Count = Props->Items()->Count();
  const TcxButtonGroupLayout L = CalculateButtonGroupLayout(Count, Props->Columns(), false, ABounds, Extents,
                                                            IsInplace ? 1 : 6, IsInplace ? -2 : -6, 0);
  const TcxEditButtonStyle Style = ItemButtonStyle();
  const TcxEditButtonTransparency Transparency = FStyle->ButtonTransparency();
  const bool TransparentItems = Transparency == ebtAlways || (Transparency == ebtInactive && !Selected && !Focused);
  const bool Held = AShift.Contains(ssLeft);
  V->Items.assign(size_t(Count), TcxRadioGroupButtonViewInfo{});
  for (int I = 0; I < Count && I < int(L.ItemRects.size()); ++I) {
    TcxRadioGroupButtonViewInfo& B = V->Items[size_t(I)];
    B.Bounds = L.ItemRects[size_t(I)];
    B.Column = L.ColumnOf(I);
    B.Row = L.RowOf(I);
    B.Caption = Props->Items()->Items(I)->Caption();
    B.ButtonStyle = Style;
    B.Native = Native;
    B.Transparent = TransparentItems;
    if (!Enabled) B.State = cxbsDisabled;
    else if (RectContainsPoint(B.Bounds, P)) B.State = Held ? cxbsPressed : AShift.Empty() ? cxbsHot : cxbsNormal;
    else B.State = cxbsNormal;
    B.ThemePart = PaintedRadioPart;
    B.ThemeState = PaintedRadioThemeState(B.State, I == V->ItemIndex);
  }
  (void)AButton;
  (void)AIsMouseEvent;
}

void TcxCustomRadioGroupViewData::GetContentSize(TcxCanvas& ACanvas, const Variant&, TSize& ASize,
                                                 const TcxEditSizeProperties& AEditSizeProperties) {
  auto* Props = dynamic_cast<TcxCustomRadioGroupProperties*>(Properties);
  if (!Props) return;
  const bool Native = NativeStyle && OpenCachedTheme(tokButton) != HTHEME(0);
  const TSize Glyph = RadioGlyphSize();
  TRect Margins{};
  GetContentOffsets(Margins);
  ACanvas.SetFont(*FStyle->GetEffectiveFont());
  int RowHeight = ACanvas.TextHeight("Zg") + Margins.top + Margins.bottom;
  const int Count = Props->Items()->Count();
  int Columns = 0, Rows = 0;
  CalculateButtonGroupGrid(Count, Props->Columns(), false, Columns, Rows);
  const int Gap = Native ? 5 : 7, Indent = Native ? 1 : 3;
  const int RightAllowance = IsInplace ? 1 : 6, WidthAllowance = IsInplace ? -5 : -6;
  if (Count == 0) {
    ASize = TSize{0, RowHeight};
    return;
  }
  if (AEditSizeProperties.Width < 0) {
    int Widest = 0;
    for (int I = 0; I < Count; ++I) Widest = std::max(Widest, ACanvas.TextWidth(Props->Items()->Items(I)->Caption()));
    ASize.cx = (Widest + Gap + Glyph.cx) * Columns + RightAllowance;
    ASize.cy = Rows * std::max<int>(Glyph.cy, RowHeight);
    return;
  }
  const int CaptionWidth =
      std::max(1, (AEditSizeProperties.Width + WidthAllowance - Margins.left - Margins.right) / Columns - Glyph.cx -
                      Indent);
  if (Props->WordWrap()) {
    WordWrapCaptions = true;
    for (int I = 0; I < Count; ++I) {
      const String& Caption = Props->Items()->Items(I)->Caption();
      if (Caption.empty()) continue;
      RECT R{0, 0, CaptionWidth, 0};
      DrawText(ACanvas.GetHandle(), Caption, &R, DT_CALCRECT | DT_WORDBREAK | DT_LEFT);
      RowHeight = std::max<int>(RowHeight, int(R.bottom - R.top) + Margins.top + Margins.bottom);
    }
  }
  ASize.cx = AEditSizeProperties.Width;
  ASize.cy = RowHeight * Rows;
  if (!IsInplace) {
    TRect Extents{};
    TcxCustomRadioGroupViewInfo Measured;
    GetClientExtent(ACanvas, &Measured, Extents);
    ASize.cy += Extents.top + Extents.bottom;
  }
}

// ---- In-place activation by the mouse ------------------------------------------------------------------------------

void TcxCustomRadioGroup::ActivateInplaceByMouse(TShiftState AShift, int X, int Y, TcxCustomEditData*& AEditData) {
  TcxObjectLinkScope Link(this);
  ActivateInplace(AEditData);
  if (!Link.Alive() || !HandleAllocated()) return;
  TPoint P{X, Y};
  if (Parent()) P = ScreenToClient(Parent()->ClientToScreen(P));
  const TcxButtonGroupLayout L = CalculateLayout();
  for (int I = 0; I < int(L.ItemRects.size()) && I < ButtonCount(); ++I) {
    if (!RectContainsPoint(L.ItemRects[size_t(I)], P)) continue;
    TcxCustomRadioGroupButton* B = Buttons(I);
    if (!B->HandleAllocated()) return;
    const LPARAM Centre = LPARAM(MAKELPARAM(WORD(B->Width() / 2), WORD(B->Height() / 2)));
    const UINT Msg = AShift.Contains(ssLeft) ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    SendMessage(B->Handle(), Msg, ShiftStateToMouseKeyFlags(AShift), Centre);
    return;
  }
}
