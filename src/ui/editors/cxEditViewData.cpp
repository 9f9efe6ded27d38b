// The edit view data: an editor's layout engine. It takes the editor's state, computes the view
// info's state, border, rectangles and colours, lays out the embedded buttons and their states,
// and measures the size an editor needs for a value.

#include <algorithm>
#include <climits>

#include "platform/win/Windows.h"
#include "ui/editors/cxEdit.h"
#include "ui/editors/cxEditInternal.h"
#include "ui/editors/cxEditUtils.h"
#include "ui/foundation/dxThemeConsts.h"

using namespace bx_ui_editors;

namespace {

constexpr int kMeasureExtent = INT_MAX;

bool HasMouseButton(TShiftState AShift) {
  return AShift.Contains(ssLeft) || AShift.Contains(ssRight) || AShift.Contains(ssMiddle);
}

// The margins of the theme's content rectangle of a part, measured on 100 by 100.
bool ThemeContentMargins(TdxThemedObjectKind AKind, int APart, int AState, HDC DC, TRect& AMargins) {
  const HTHEME Theme = OpenCachedTheme(AKind);
  if (!Theme) return false;
  const RECT R{0, 0, 100, 100};
  RECT Content = R;
  if (GetThemeBackgroundContentRect(Theme, DC, APart, AState, R, Content) != S_OK) return false;
  AMargins = TRect{Content.left, Content.top, 100 - Content.right, 100 - Content.bottom};
  return true;
}

bool AnySide(const TRect& R) { return R.left || R.top || R.right || R.bottom; }

}  // namespace

namespace bx_ui_editors {

TcxEditButtonStyle DefaultButtonStyleOf(bool AIsInplace, TcxLookAndFeelKind AKind, TcxEditBorderStyle ABorderStyle) {
  if (AIsInplace) {
    switch (AKind) {
      case lfFlat: return btsFlat;
      case lfStandard: return bts3D;
      case lfUltraFlat: return btsUltraFlat;
      default: return btsOffice11;
    }
  }
  switch (ABorderStyle) {
    case ebsNone: return btsSimple;
    case ebsSingle: return btsHotFlat;
    case ebsThick:
    case ebs3D: return bts3D;
    case ebsFlat: return btsFlat;
    case ebsUltraFlat: return btsUltraFlat;
    default: return btsOffice11;
  }
}

TcxEditPopupBorderStyle DefaultPopupBorderStyleOf(bool AIsInplace, TcxLookAndFeelKind AKind,
                                                  TcxEditBorderStyle ABorderStyle) {
  if (AIsInplace) {
    switch (AKind) {
      case lfFlat: return epbsFlat;
      case lfStandard: return epbsFrame3D;
      default: return epbsSingle;
    }
  }
  return ABorderStyle == ebsNone || ABorderStyle == ebsFlat ? epbsFlat : epbsSingle;
}

int EditBorderWidth(TcxEditBorderStyle AStyle) {
  switch (AStyle) {
    case ebsNone: return 0;
    case ebsThick:
    case ebsFlat:
    case ebs3D: return 2;
    default: return 1;
  }
}

}  // namespace bx_ui_editors

// ---- Construction -------------------------------------------------------------------------------------------

TcxCustomEditViewData::TcxCustomEditViewData(TcxCustomEditProperties* AProperties, TcxCustomEditStyle* AStyle,
                                             bool AIsInplace)
    : IsInplace(AIsInplace), Properties(AProperties), FStyle(AStyle) {
  InitDefaults();
  ColorOverride = TextColorOverride = clDefault;
  InitFromProperties();
}

TcxCustomEditViewData::~TcxCustomEditViewData() = default;

bool TcxCustomEditViewData::IsNativeStyleFor(TcxLookAndFeel* ALookAndFeel) {
  return ALookAndFeel && IsNativeThemeUsable(ALookAndFeel->GetNativeStyle(), tokEdit);
}

void TcxCustomEditViewData::InitDefaults() {
  InplaceEditBorderExtent = TRect{};
  Enabled = true;
}

void TcxCustomEditViewData::InitFromProperties() {
  VisibleButtonCount = Properties->Buttons()->GetVisibleCount();
  EditValueIsText = Properties->GetEditValueSource(false) == evsValue;
  TcxEditAlignment* Alignment = Properties->GetAlignment();
  HorzAlignment = Alignment->Horz();
  VertAlignment = Alignment->Vert();
  NativeStyle = FStyle && Properties->GetViewDataClass()->IsNativeStyle(FStyle->LookAndFeel());
  GetInnerEditOffsets(InnerEditOffsets);
}

void TcxCustomEditViewData::GetContentOffsets(TRect& R) {
  R = IsInplace ? TRect{1, 1, 1, 1} : TRect{1, 1, 1, 3};
}

void TcxCustomEditViewData::GetInnerEditOffsets(TcxInnerEditOffsets& AOffsets) {
  GetContentOffsets(AOffsets.ContentOffsets);
  AOffsets.ExtraHorizontal = 3 - AOffsets.ContentOffsets.left - AOffsets.ContentOffsets.right;
  AOffsets.InplaceCorrection = NativeStyle && IsInplace && VisibleButtonCount > 0 ? 1 : 0;
  AOffsets.Remaining = TRect{};
}

int TcxCustomEditViewData::GetPaintOptions() {
  int Result = PaintOptions;
  if (AnySide(InnerEditOffsets.Remaining)) Result |= epoHasExternalBorder;
  if (HostPaintOption) Result |= epoHostFlag;
  return Result;
}

// ---- State -------------------------------------------------------------------------------------------------------

TcxContainerState TcxCustomEditViewData::GetContainerState(const TRect& ABounds, const TPoint& P, bool AIsMouseHeld) {
  if (!Enabled) return TcxContainerState{csDisabled};
  if (Selected) return TcxContainerState{csNormal};
  TcxContainerState State = Focused ? TcxContainerState{csActive} : TcxContainerState{csNormal};
  TRect Visible;
  if (Edit)
    Visible = Edit->GetVisibleBounds();
  else
    Visible = InflateRectSides(ABounds, -InplaceEditBorderExtent.left, -InplaceEditBorderExtent.top,
                               -InplaceEditBorderExtent.right, -InplaceEditBorderExtent.bottom);
  if (RectContainsPoint(Visible, P) && (!AIsMouseHeld || (Edit && GetCaptureControl() == Edit))) State.Include(csHotTrack);
  return State;
}

void TcxCustomEditViewData::CalculateState(TcxCustomEditViewInfo* AViewInfo, const TRect& ABounds, const TPoint& P,
                                           bool AIsMouseHeld) {
  ContainerState = GetContainerState(ABounds, P, AIsMouseHeld);
  AViewInfo->ContainerState = ContainerState;
  Active = ContainerState.Contains(csActive) || ContainerState.Contains(csHotTrack);
  if (!Selected && FStyle->HotTrack() && !IsInplace)
    AViewInfo->HotState = Active ? chsSelected : chsNormal;
  else
    AViewInfo->HotState = chsNoHotTrack;
  if (Edit) FStyle = Edit->GetCurrentStateStyle();
  if (IsInplace || !NativeStyle)
    AViewInfo->EditBorderStyle = GetEffectiveBorderStyle();
  else
    AViewInfo->EditBorderStyle = static_cast<TcxCustomEditStyle*>(FStyle->BaseStyle())->BorderStyle();
}

TcxEditBorderStyle TcxCustomEditViewData::GetEffectiveBorderStyle() {
  if (IsInplace) return ebsNone;
  const TcxEditBorderStyle B = FStyle->BorderStyle();
  return B == ebsUltraFlat || B == ebsOffice11 ? ebsSingle : B;
}

bool TcxCustomEditViewData::IsShadowDrawn() { return FStyle->Shadow() && !NativeStyle; }

// ---- The view info ---------------------------------------------------------------------------------------------

void TcxCustomEditViewData::CalculateViewInfo(TcxCanvas& ACanvas, const TRect& ABounds, bool AIsMouseEvent,
                                              TcxCustomEditViewInfo* AViewInfo, TShiftState AShift, int AButton,
                                              const TPoint& P) {
  TShiftState Shift;
  for (TShiftStateItem I : {ssLeft, ssRight, ssMiddle, ssDouble})
    if (AShift.Contains(I)) Shift.Include(I);
  Bounds = ABounds;
  const bool MouseHeld = HasMouseButton(Shift);
  const int PreviousWidth = EditBorderWidth(AViewInfo->EditBorderStyle);
  CalculateState(AViewInfo, ABounds, P, MouseHeld);
  if (!IsInplace && !NativeStyle && EditBorderWidth(AViewInfo->EditBorderStyle) < PreviousWidth) {
    // The hot area depends on the border: the state is computed again with the new one.
    AViewInfo->BorderWidth = EditBorderWidth(AViewInfo->EditBorderStyle);
    CalculateState(AViewInfo, ABounds, P, MouseHeld);
  }

  AViewInfo->Edit = Edit;
  AViewInfo->BorderStyle = TcxContainerBorderStyle(AViewInfo->EditBorderStyle);
  AViewInfo->BorderWidth = EditBorderWidth(AViewInfo->EditBorderStyle);
  AViewInfo->EditProperties = Properties;
  const bool Measuring = ABounds.right == kMeasureExtent;
  const TcxEditButtonsViewStyle ViewStyle = Properties->ButtonsViewStyle();
  // Stretching shares the leftover width; while measuring there is none to share.
  HasStretch = !Measuring && (IsInplace ? ViewStyle != bvsNormal : ViewStyle == bvsButtonsOnly);
  AViewInfo->Bounds = ABounds;
  AViewInfo->Enabled = Enabled;
  AViewInfo->Focused = Focused;
  AViewInfo->IsBackgroundErased = Edit && Edit->IsBackgroundErased();
  AViewInfo->IsInnerControlVisible = InnerControl && InnerControl->Visible();
  AViewInfo->PaintsDataCopy = Edit && Edit->IsPaintingDataCopy();
  AViewInfo->HasInnerEdit = Edit && Edit->InnerControl();
  AViewInfo->IsSelected = Selected;
  AViewInfo->IsInplace = IsInplace;
  AViewInfo->PaintOptions = GetPaintOptions();
  AViewInfo->Edges = FStyle->Edges();
  AViewInfo->Font = FStyle->DirectAccess() ? FStyle->Font() : FStyle->GetEffectiveFont();
  AViewInfo->Shadow = !IsInplace && IsShadowDrawn();
  AViewInfo->WindowHandle = WindowHandle;
  CalculateFrame(AViewInfo);
  CalculateButtons(ACanvas, AViewInfo, AIsMouseEvent, Shift, AButton, P);
  TRect Extent;
  GetClientExtent(ACanvas, AViewInfo, Extent);
  AViewInfo->ClientRect =
      TRect{ABounds.left + Extent.left, ABounds.top + Extent.top, ABounds.right - Extent.right,
            ABounds.bottom - Extent.bottom};
  AViewInfo->InnerEditRect = InnerControl ? InnerControl->BoundsRect() : AViewInfo->ClientRect;
  AViewInfo->PopupBorderStyle = GetEffectivePopupBorderStyle();
}

void TcxCustomEditViewData::CalculateFrame(TcxCustomEditViewInfo* AViewInfo) {
  AViewInfo->NativeStyle = NativeStyle;
  if (NativeStyle) {
    AViewInfo->ThemedObjectType = tokEdit;
    AViewInfo->NativePart = EP_EDITTEXT;
    if (!Enabled)
      AViewInfo->NativeState = ETS_DISABLED;
    else if (Properties->GetReadOnly())
      AViewInfo->NativeState = ETS_READONLY;
    else if (Focused)
      AViewInfo->NativeState = ETS_FOCUSED;
    else if (ContainerState.Contains(csHotTrack))
      AViewInfo->NativeState = ETS_HOT;
    else
      AViewInfo->NativeState = ETS_NORMAL;
  }
  TRect Widths;
  GetBorderWidths(Widths);
  AViewInfo->BorderRect = TRect{Bounds.left + Widths.left, Bounds.top + Widths.top, Bounds.right - Widths.right,
                                Bounds.bottom - Widths.bottom};
  AViewInfo->HasInplaceBorder = AnySide(InplaceEditBorderExtent);
  if (!IsInplace) AViewInfo->BorderColor = GetBorderColor();
  AViewInfo->SetBackgroundColor(GetBackgroundColor());
  AViewInfo->TextColor = TextColorOverride != clDefault ? TextColorOverride : FStyle->TextColor();
}

TColor TcxCustomEditViewData::GetBackgroundColor() {
  if (ColorOverride != clDefault) return ColorOverride;
  if (Edit && Edit->UsesParentColorByDefault()) return FStyle->Color();
  if (NativeStyle && Enabled && !FStyle->IsValueAssigned(csvColor)) {
    int State = ETS_NORMAL;
    if (Properties->GetReadOnly())
      State = ETS_READONLY;
    else if (Focused)
      State = ETS_FOCUSED;
    else if (ContainerState.Contains(csHotTrack))
      State = ETS_HOT;
    COLORREF Fill;
    if (HTHEME Theme = OpenCachedTheme(tokEdit); Theme && GetThemeColor(Theme, EP_EDITTEXT, State, TMT_FILLCOLOR, Fill) == S_OK)
      return TColor(Fill);
  }
  return FStyle->Color();
}

TColor TcxCustomEditViewData::GetBorderColor() {
  const TcxEditBorderStyle B = FStyle->BorderStyle();
  if (B != ebsUltraFlat && B != ebsOffice11) return FStyle->BorderColor();
  if (Focused || (ContainerState.Contains(csHotTrack) && FStyle->HotTrack()) || (Selected && Enabled))
    return GetFlatBorderHighlightColor(B == ebsOffice11);
  return clBtnShadow;
}

void TcxCustomEditViewData::GetBorderWidths(TRect& R) {
  if (IsInplace) {
    R = InplaceEditBorderExtent;
    return;
  }
  const TcxEditBorderStyle BaseBorder = static_cast<TcxCustomEditStyle*>(FStyle->BaseStyle())->BorderStyle();
  if (FStyle->TransparentBorder()) {
    R = TRect{2, 2, 2, 2};
  } else if (!FStyle->CanHaveBorder() || (NativeStyle && BaseBorder == ebsNone)) {
    R = TRect{};
  } else if (NativeStyle) {
    R = TRect{2, 2, 2, 2};
  } else {
    const int W = EditBorderWidth(GetEffectiveBorderStyle());
    const TcxBorders Edges = FStyle->Edges();
    R = TRect{Edges.Contains(bLeft) ? W : 0, Edges.Contains(bTop) ? W : 0, Edges.Contains(bRight) ? W : 0,
              Edges.Contains(bBottom) ? W : 0};
  }
  if (IsShadowDrawn()) {
    R.right += 3;
    R.bottom += 3;
  }
}

void TcxCustomEditViewData::GetBorderExtent(TcxCanvas* ACanvas, TRect& R) {
  if (IsInplace) {
    R = InplaceEditBorderExtent;
    return;
  }
  if (!NativeStyle) {
    GetBorderWidths(R);
    return;
  }
  const TcxEditBorderStyle BaseBorder = static_cast<TcxCustomEditStyle*>(FStyle->BaseStyle())->BorderStyle();
  if (!FStyle->TransparentBorder() && BaseBorder == ebsNone) {
    R = TRect{};
    return;
  }
  if (BaseBorder != ebsNone &&
      ThemeContentMargins(tokEdit, EP_EDITTEXT, ETS_NORMAL, ACanvas ? ACanvas->Handle() : nullptr, R))
    return;
  R = TRect{2, 2, 2, 2};
}

void TcxCustomEditViewData::GetClientExtent(TcxCanvas& ACanvas, TcxCustomEditViewInfo* AViewInfo, TRect& R) {
  GetBorderWidths(R);
  if (Properties->ButtonsViewStyle() != bvsNormal && AViewInfo->ButtonCount() > 0) {
    TRect E;
    GetBorderExtent(&ACanvas, E);
    R.left = E.left;
    R.right = E.right;
  }
  const TSize Bars = GetSystemScrollBarSize();
  if (HScrollBarVisible) R.bottom += Bars.cy;
  if (VScrollBarVisible) R.right += Bars.cx;
  for (int I = 0; I < AViewInfo->ButtonCount(); ++I) {
    const TcxEditButtonViewInfo* B = AViewInfo->Button(I);
    if (B->Data.LeftAlignment)
      R.left = std::max<int>(R.left, B->Bounds.right - AViewInfo->Bounds.left);
    else
      R.right = std::max<int>(R.right, AViewInfo->Bounds.right - B->Bounds.left);
  }
}

// ---- Buttons -----------------------------------------------------------------------------------------------------

TcxEditButtonStyle TcxCustomEditViewData::GetEffectiveButtonStyle() {
  const TcxEditButtonStyle S = FStyle->ButtonStyle();
  if (S != btsDefault) return S;
  return DefaultButtonStyleOf(IsInplace, FStyle->LookAndFeel()->GetKind(), FStyle->BorderStyle());
}

TcxEditPopupBorderStyle TcxCustomEditViewData::GetEffectivePopupBorderStyle() {
  const TcxEditPopupBorderStyle S = FStyle->PopupBorderStyle();
  if (S != epbsDefault) return S;
  return DefaultPopupBorderStyleOf(IsInplace, FStyle->LookAndFeel()->GetKind(), FStyle->BorderStyle());
}

int TcxCustomEditViewData::GetDefaultButtonWidth(int AIndex) {
  int Width = 0;
  OnGetDefaultButtonWidth(this, AIndex, Width);
  return Width;
}

int TcxCustomEditViewData::GetEditButtonWidth(TcxCanvas& ACanvas, TcxCustomEditViewInfo* AViewInfo,
                                              int AButtonVisibleIndex) {
  TcxEditButtonViewInfo* B = AViewInfo->Button(AButtonVisibleIndex);
  int Margin = 4;
  if (B->Data.NativeStyle) {
    TRect M;
    const TdxThemedObjectKind Kind = B->Data.ComboBoxStyle ? tokComboBox : tokButton;
    if (OpenCachedTheme(Kind) && ThemeContentMargins(tokButton, BP_PUSHBUTTON, PBS_NORMAL, ACanvas.Handle(), M))
      Margin = M.left + M.right;
    else
      B->Data.NativeStyle = false;  // the theme does not open: drawn without it
  }
  if (B->Width >= 1) return std::max(B->Width, Margin);
  TcxEditButton* Button = Properties->Buttons()->Items(B->Index);
  const int ScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
  switch (Button->Kind()) {
    case bkGlyph:
      if (IsBitmapUsable(B->Glyph)) return B->Glyph->Width() + Margin;
      return ScrollHeight;
    case bkText: return std::max(ScrollHeight, ACanvas.TextWidth(Button->VisibleCaption()) + 3 + Margin);
    default: return ScrollHeight;
  }
}

int TcxCustomEditViewData::GetButtonExtraHeight(TcxEditButtonStyle AStyle, bool ANativeStyle) {
  if (ANativeStyle) {
    TRect M;
    if (ThemeContentMargins(tokButton, BP_PUSHBUTTON, PBS_NORMAL, nullptr, M)) return M.top + M.bottom;
  }
  switch (AStyle) {
    case btsDefault: return 0;
    case bts3D: return 4;
    default: return 2;
  }
}

void TcxCustomEditViewData::CalculateButtonViewInfo(TcxCanvas& ACanvas, TcxCustomEditViewInfo* AViewInfo,
                                                    int AButtonVisibleIndex) {
  TcxEditButtonViewInfo* R = AViewInfo->Button(AButtonVisibleIndex);
  TcxEditButton* Button = Properties->Buttons()->Items(R->Index);
  TcxEditButtonViewInfoData& D = R->Data;
  D.ComboBoxStyle = AViewInfo->ButtonCount() == 1 && Button->Kind() == bkDown;
  D.Kind = Button->Kind();
  if (D.Kind == bkText) {
    D.Caption = Button->Caption();
    D.TextColor = Button->TextColor();
    D.VisibleCaption = Button->VisibleCaption();
  } else {
    D.Caption.clear();
    D.VisibleCaption.clear();
  }
  D.Default = Button->Default();
  R->Glyph = Button->HasGlyph() ? Button->Glyph() : nullptr;
  R->HasBackground = AViewInfo->IsBackgroundErased;
  D.Gradient = FStyle->GradientButtons();
  D.IsInplace = IsInplace;
  D.LeftAlignment = Button->LeftAlignment();
  D.Leftmost = D.Rightmost = false;
  D.NativeStyle = AViewInfo->NativeStyle;
  R->Stretchable = Button->Stretchable();
  // The definition's width (or the host's default for an automatic one), then the laid-out width.
  R->Width = Button->Width() > 0 ? Button->Width() : GetDefaultButtonWidth(R->Index);
  R->Width = GetEditButtonWidth(ACanvas, AViewInfo, AButtonVisibleIndex);
  const TcxEditButtonTransparency T = FStyle->ButtonTransparency();
  D.Transparent = T == ebtAlways || (T == ebtInactive && !Focused && !ContainerState.Contains(csHotTrack));
  D.BackgroundColor = AViewInfo->BackgroundColor;
}

void TcxCustomEditViewData::CalculateButtonBounds(TcxCanvas&, TcxCustomEditViewInfo* AViewInfo,
                                                  int AButtonVisibleIndex, TRect& AButtonsRect) {
  TcxEditButtonViewInfo* R = AViewInfo->Button(AButtonVisibleIndex);
  if (RectIsEmpty(AButtonsRect)) {
    R->Bounds = R->VisibleBounds = TRect{};
    return;
  }
  const int W = R->Width, V = std::min<int>(W, RectWidth(AButtonsRect));
  const int Top = AButtonsRect.top, Bottom = AButtonsRect.bottom;
  if (R->Data.LeftAlignment) {
    R->Bounds = TRect{AButtonsRect.left, Top, AButtonsRect.left + W, Bottom};
    R->VisibleBounds = TRect{AButtonsRect.left, Top, AButtonsRect.left + V, Bottom};
    AButtonsRect.left += V;
    if (LeftmostButtonIndex < 0) LeftmostButtonIndex = AButtonVisibleIndex;
    LeftInnerButtonIndex = AButtonVisibleIndex;
  } else {
    R->Bounds = TRect{AButtonsRect.right - W, Top, AButtonsRect.right, Bottom};
    R->VisibleBounds = TRect{AButtonsRect.right - V, Top, AButtonsRect.right, Bottom};
    AButtonsRect.right -= V;
    if (RightmostButtonIndex < 0) RightmostButtonIndex = AButtonVisibleIndex;
    RightInnerButtonIndex = AButtonVisibleIndex;
  }
}

void TcxCustomEditViewData::StretchButtons(TcxCustomEditViewInfo* AViewInfo, int ALeftover) {
  const int N = AViewInfo->ButtonCount();
  bool AnyStretchable = false;
  for (int I = 0; I < N; ++I) AnyStretchable |= AViewInfo->Button(I)->Stretchable;
  auto Takes = [&](int I) {
    const TcxEditButtonViewInfo* B = AViewInfo->Button(I);
    return !RectIsEmpty(B->Bounds) && (!AnyStretchable || B->Stretchable);
  };
  Int64 Total = 0;
  int LastServed = -1;
  for (int I = N - 1; I >= 0; --I)
    if (Takes(I)) {
      Total += RectWidth(AViewInfo->Button(I)->Bounds);
      LastServed = I;
    }
  if (Total <= 0) return;
  // Shares in 64 bits: the leftover times a width may pass the range of an int.
  int Given = 0, LeftShift = 0, RightShift = 0;
  for (int I = N - 1; I >= 0; --I) {
    TcxEditButtonViewInfo* B = AViewInfo->Button(I);
    int Grow = 0;
    if (Takes(I)) {
      Grow = I == LastServed ? ALeftover - Given : int(Int64(ALeftover) * RectWidth(B->Bounds) / Total);
      Given += Grow;
    }
    if (B->Data.LeftAlignment) {
      B->Bounds = OffsetRectBy(B->Bounds, LeftShift, 0);
      B->VisibleBounds = OffsetRectBy(B->VisibleBounds, LeftShift, 0);
      B->Bounds.right += Grow;
      B->VisibleBounds.right += Grow;
      LeftShift += Grow;
    } else {
      B->Bounds = OffsetRectBy(B->Bounds, -RightShift, 0);
      B->VisibleBounds = OffsetRectBy(B->VisibleBounds, -RightShift, 0);
      B->Bounds.left -= Grow;
      B->VisibleBounds.left -= Grow;
      RightShift += Grow;
    }
  }
}

void TcxCustomEditViewData::CalculateButtons(TcxCanvas& ACanvas, TcxCustomEditViewInfo* AViewInfo,
                                             bool AIsMouseEvent, TShiftState AShift, int AButton, const TPoint& P) {
  const int PrevPressed = AIsMouseEvent ? AViewInfo->PressedButtonIndex : -1;
  AViewInfo->PressedButtonIndex = AViewInfo->HotButtonIndex = -1;
  LeftmostButtonIndex = RightmostButtonIndex = LeftInnerButtonIndex = RightInnerButtonIndex = -1;
  AViewInfo->IsButtonReallyPressed = false;
  AViewInfo->HasTextButtons = false;
  const TcxEditButtonTransparency T = FStyle->ButtonTransparency();
  const bool Hot = ContainerState.Contains(csHotTrack);
  if (VisibleButtonCount == 0 || (T == ebtHideInactive && !Focused) ||
      (T == ebtHideUnselected && !Focused && !Hot)) {
    AViewInfo->SetButtonInfoCount(0);
    return;
  }
  // The states of the previous calculation, for the rules that depend on them.
  std::vector<TcxEditButtonState> Previous;
  for (int I = 0; I < AViewInfo->ButtonCount(); ++I) Previous.push_back(AViewInfo->Button(I)->Data.State);
  AViewInfo->SetButtonInfoCount(VisibleButtonCount);

  TRect Extent;
  GetBorderExtent(&ACanvas, Extent);
  TRect Space{Bounds.left + Extent.left, Bounds.top + Extent.top, Bounds.right - Extent.right,
              Bounds.bottom - Extent.bottom};
  const TcxEditButtonStyle Style = GetEffectiveButtonStyle();
  TcxEditButtons* Buttons = Properties->Buttons();
  bool FontSet = false;
  int Record = VisibleButtonCount - 1;
  for (int I = Buttons->Count() - 1; I >= 0 && Record >= 0; --I) {
    TcxEditButton* Button = Buttons->Items(I);
    if (!Button->Visible()) continue;
    if (Button->Kind() == bkText) {
      AViewInfo->HasTextButtons = true;
      if (!FontSet && AViewInfo->Font) {
        ACanvas.SetFont(*AViewInfo->Font);
        FontSet = true;
      }
    }
    TcxEditButtonViewInfo* R = AViewInfo->Button(Record);
    R->Index = I;
    R->Data.Style = Style;
    CalculateButtonViewInfo(ACanvas, AViewInfo, Record);
    CalculateButtonBounds(ACanvas, AViewInfo, Record, Space);
    --Record;
  }
  if (HasStretch && RectWidth(Space) > 0) StretchButtons(AViewInfo, RectWidth(Space));

  const bool BothSides = LeftmostButtonIndex >= 0 && RightmostButtonIndex >= 0;
  if (LeftmostButtonIndex >= 0) AViewInfo->Button(LeftmostButtonIndex)->Data.Leftmost = true;
  if (RightmostButtonIndex >= 0) AViewInfo->Button(RightmostButtonIndex)->Data.Rightmost = true;
  if (!(HasStretch && BothSides)) {
    if (LeftInnerButtonIndex >= 0) AViewInfo->Button(LeftInnerButtonIndex)->Data.Rightmost = true;
    if (RightInnerButtonIndex >= 0) AViewInfo->Button(RightInnerButtonIndex)->Data.Leftmost = true;
  }
  if (HasStretch)
    for (int I = 0; I < AViewInfo->ButtonCount(); ++I) AViewInfo->Button(I)->Data.LeftAlignment = false;

  for (int I = 0; I < AViewInfo->ButtonCount(); ++I) {
    AViewInfo->Button(I)->Data.State = I < int(Previous.size()) ? Previous[size_t(I)] : ebsNormal;
    CalculateButtonState(AViewInfo, I, AShift, AButton, P, PrevPressed);
    CalculateButtonNativeInfo(AViewInfo->Button(I));
  }
}

void TcxCustomEditViewData::CalculateButtonState(TcxCustomEditViewInfo* AViewInfo, int AIndex, TShiftState AShift,
                                                 int AButton, const TPoint& P, int APrevPressed) {
  TcxEditButtonViewInfo* R = AViewInfo->Button(AIndex);
  const TcxEditButtonState PrevState = R->Data.State;
  TcxEditButtonState State = ebsNormal;
  bool ReallyPressed = false;
  const TcxEditButton* Button = Properties->Buttons()->Items(R->Index);
  if (!Enabled || !Button->Enabled()) {
    State = ebsDisabled;
  } else {
    const bool HeldDown = IsButtonHeldDown(AViewInfo, AIndex);
    if (HeldDown || (RectContainsPoint(R->VisibleBounds, P) && !Selected)) {
      const bool LeftHeld = AShift.Contains(ssLeft);
      const bool CapturedRule =
          AButton == 0 && LeftHeld && PrevState == ebsNormal && AIndex == GetCapturedButtonIndex();
      if (HeldDown || HasMouseButton(AShift) || CapturedRule) {
        const bool LeftOnly = AShift == TShiftState{ssLeft} || AShift == TShiftState{ssLeft, ssDouble};
        const bool LeftEvent = AButton == 1 && CanPressButton(AViewInfo, AIndex);
        const bool WasPressed = PrevState == ebsPressed && LeftHeld;
        const bool Pressed = HeldDown || (CapturedRule && CanPressButton(AViewInfo, AIndex)) ||
                             (LeftOnly && (LeftEvent || AIndex == APrevPressed)) || WasPressed;
        State = Pressed ? ebsPressed : ebsNormal;
        ReallyPressed = Pressed && (LeftEvent || HeldDown || WasPressed || CapturedRule || AIndex == APrevPressed);
      } else {
        State = ebsSelected;
      }
    }
  }
  if (State == ebsPressed) AViewInfo->PressedButtonIndex = AIndex;
  if (State == ebsSelected) AViewInfo->HotButtonIndex = AIndex;
  if (ReallyPressed) AViewInfo->IsButtonReallyPressed = true;
  FireButtonStateChanged(AViewInfo, AIndex, State);
  R->Data.State = State;
}

void TcxCustomEditViewData::CalculateButtonNativeInfo(TcxEditButtonViewInfo* AButtonViewInfo) {
  TcxEditButtonViewInfoData& D = AButtonViewInfo->Data;
  if (!D.NativeStyle) {
    D.NativePart = 0;
    return;
  }
  const TdxThemedObjectKind Kind = D.ComboBoxStyle ? tokComboBox : tokButton;
  const HTHEME Theme = OpenCachedTheme(Kind);
  if (!Theme) {
    D.NativePart = 0;
    D.NativeStyle = false;
    return;
  }
  D.NativePart = 1;
  D.BackgroundPartiallyTransparent = IsThemeBackgroundPartiallyTransparent(Theme, D.NativePart, D.NativeState);
  switch (D.State) {
    case ebsDisabled: D.NativeState = PBS_DISABLED; break;
    case ebsPressed: D.NativeState = PBS_PRESSED; break;
    case ebsSelected: D.NativeState = PBS_HOT; break;
    default: D.NativeState = PBS_NORMAL; break;
  }
}

void TcxCustomEditViewData::FireButtonStateChanged(TcxCustomEditViewInfo* AViewInfo, int AIndex,
                                                   TcxEditButtonState& AState) {
  AViewInfo->OnButtonStateChanged(AViewInfo, AIndex, AState);
}

int TcxCustomEditViewData::GetCapturedButtonIndex() const { return Edit ? Edit->CapturedButtonIndex() : -1; }

bool TcxCustomEditViewData::IsEditTextMode() const { return Edit ? Edit->IsEditTextMode() : Focused; }

// ---- Measuring ------------------------------------------------------------------------------------------------------

void TcxCustomEditViewData::GetFixedPartSize(TcxCanvas& ACanvas, bool AIsInplace, TSize& ASize,
                                             TcxCustomEditViewInfo* AViewInfo, TSize& AMinContentSize,
                                             const TcxEditSizeProperties&) {
  AMinContentSize = TSize{0, 0};
  ASize = TSize{RectWidth(AViewInfo->Bounds) - RectWidth(AViewInfo->ClientRect),
                RectHeight(AViewInfo->Bounds) - RectHeight(AViewInfo->ClientRect)};
  if (AIsInplace && AViewInfo->HasTextButtons) ACanvas.SetFont(*FStyle->GetEffectiveFont());
  int M = 0;
  for (int I = 0; I < AViewInfo->ButtonCount(); ++I) {
    const TcxEditButtonViewInfo* B = AViewInfo->Button(I);
    if (B->Data.Kind == bkGlyph && IsBitmapUsable(B->Glyph))
      M = std::max(M, B->Glyph->Height());
    else if (AIsInplace && B->Data.Kind == bkText && !B->Data.VisibleCaption.empty())
      M = std::max(M, ACanvas.TextHeight(B->Data.VisibleCaption));
  }
  if (M <= 0) return;
  TRect E;
  GetBorderExtent(&ACanvas, E);
  M += E.top + E.bottom + GetButtonExtraHeight(GetEffectiveButtonStyle(), AViewInfo->NativeStyle);
  AMinContentSize.cy = std::max(0, M - int(ASize.cy));
}

void TcxCustomEditViewData::CalculateFixedPart(TcxCanvas& ACanvas, TSize& ASize,
                                               const TcxEditSizeProperties& AEditSizeProperties,
                                               TSize& AMinContentSize, TcxCustomEditViewInfo* AViewInfo) {
  std::unique_ptr<TcxCustomEditViewInfo> Temporary;
  if (!AViewInfo) {
    Temporary.reset(static_cast<TcxCustomEditViewInfo*>(Properties->GetViewInfoClass()->CreateInstance(nullptr)));
    CalculateViewInfo(ACanvas, TRect{0, 0, kMeasureExtent, kMeasureExtent}, false, Temporary.get(), {}, 0,
                      TPoint{-1, -1});
    AViewInfo = Temporary.get();
  }
  GetFixedPartSize(ACanvas, IsInplace, ASize, AViewInfo, AMinContentSize, AEditSizeProperties);
}

void TcxCustomEditViewData::GetContentSize(TcxCanvas&, const Variant&, TSize& ASize, const TcxEditSizeProperties&) {
  ASize = TSize{0, 0};
}

void TcxCustomEditViewData::GetContentSizeFor(TcxCanvas& ACanvas, const Variant& AEditValue, TSize& ASize,
                                              const TcxEditSizeProperties& AEditSizeProperties) {
  if (Properties->ButtonsViewStyle() != bvsNormal) {
    TRect Offsets;
    GetContentOffsets(Offsets);
    ACanvas.SetFont(*FStyle->GetEffectiveFont());
    ASize = TSize{0, Offsets.top + Offsets.bottom + ACanvas.TextHeight("Zg")};
    return;
  }
  GetContentSize(ACanvas, AEditValue, ASize, AEditSizeProperties);
}

void TcxCustomEditViewData::GetContentExtraSize(TSize& ASize) {
  TRect Offsets;
  GetContentOffsets(Offsets);
  const TRect& Remaining = InnerEditOffsets.Remaining;
  const TRect Border = IsInplace ? InplaceEditBorderExtent : TRect{};
  ASize = TSize{Offsets.left + Offsets.right + Remaining.left + Remaining.right + Border.left + Border.right,
                Offsets.top + Offsets.bottom + Remaining.top + Remaining.bottom + Border.top + Border.bottom};
}

void TcxCustomEditViewData::MeasureEditSize(TcxCanvas& ACanvas, const Variant& AEditValue, TSize& ASize,
                                            TcxEditSizeProperties& AEditSizeProperties) {
  TSize Fixed, MinContent;
  CalculateFixedPart(ACanvas, Fixed, AEditSizeProperties, MinContent, nullptr);
  TcxEditSizeProperties ContentProperties = AEditSizeProperties;
  bool WidthIsLimit = false;
  if (AEditSizeProperties.Width >= 0) {
    ContentProperties.Width = AEditSizeProperties.Width - Fixed.cx;
    if (ContentProperties.Width < 0) {
      ContentProperties.Width = 0;
      WidthIsLimit = true;
    }
  }
  TSize Content;
  GetContentSizeFor(ACanvas, AEditValue, Content, ContentProperties);
  EnlargeSize(Content, MinContent);
  ASize = TSize{WidthIsLimit ? AEditSizeProperties.Width : Fixed.cx + Content.cx, Fixed.cy + Content.cy};
  if (!IsInplace) ApplyConstraints(ASize);
}

void TcxCustomEditViewData::ApplyConstraints(TSize& ASize) {
  if (!Edit) return;
  const TSizeConstraints* C = Edit->Constraints();
  if (C->MaxHeight() > 0) ASize.cy = std::min<int>(ASize.cy, C->MaxHeight());
  if (C->MinHeight() > 0) ASize.cy = std::max<int>(ASize.cy, C->MinHeight());
  if (C->MaxWidth() > 0) ASize.cx = std::min<int>(ASize.cx, C->MaxWidth());
  if (C->MinWidth() > 0) ASize.cx = std::max<int>(ASize.cx, C->MinWidth());
}

void TcxCustomEditViewData::CalculateAtOrigin(TcxCanvas& ACanvas, const TRect& ABounds, bool AIsMouseEvent,
                                              TcxCustomEditViewInfo* AViewInfo, TShiftState AShift, int AButton,
                                              const TPoint& P) {
  AViewInfo->Origin = TPoint{ABounds.left, ABounds.top};
  CalculateViewInfo(ACanvas, OffsetRectBy(ABounds, -ABounds.left, -ABounds.top), AIsMouseEvent, AViewInfo, AShift,
                    AButton, TPoint{P.x - ABounds.left, P.y - ABounds.top});
}

// ---- Display text ------------------------------------------------------------------------------------------------

String TcxCustomEditViewData::ValueToDisplayText(const Variant& AEditValue) {
  String Text;
  EditValueToDisplayText(AEditValue, Text);
  FireGetDisplayText(Text);
  return Text;
}

void TcxCustomEditViewData::FireGetDisplayText(String& AText) { OnGetDisplayText(this, AText); }
