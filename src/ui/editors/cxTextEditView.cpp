// Layout and painting of a text editor's text: the text rectangle and flags, the display text,
// the selection colours, measuring for auto size, the hint test for cut text, and the painting
// where the native inner edit is not shown (unfocused aligned editors, grid cells).

#include <utility>

#include "platform/gdi/DC.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Graphics.h"
#include "ui/editors/cxEditUtils.h"
#include "ui/editors/cxTextEdit.h"
#include "ui/foundation/dxThemeManager.h"

namespace {

HDC TextCanvasDC(TcxCanvas& ACanvas) {
  ACanvas.Canvas()->RequiredState({csHandleValid, csFontValid, csPenValid, csBrushValid});
  return ACanvas.Handle();
}

int ZgHeight(TcxCanvas& ACanvas) { return ACanvas.TextHeight("Zg"); }

// Fixed-list and no-edit editors keep one more pixel at the leading edge, unless natively framed.
bool UsesOnePixelRule(TcxCustomTextEditViewData* AViewData) {
  const int Style = AViewData->TextProperties()->GetEditingStyle();
  return (Style == esFixedList || Style == esNoEdit) && !AViewData->DrawsNativeDropDownFrame();
}

}  // namespace

// ---- Margins and measuring -----------------------------------------------------------------------------------

TRect GetDefaultTextMargins(bool AIsInplace) { return AIsInplace ? TRect{1, 1, 1, 1} : TRect{1, 1, 1, 3}; }

TRect GetTextEditViewDataMargins(TcxCustomTextEditViewData* AViewData) {
  TRect R;
  AViewData->GetContentOffsets(R);
  if (!AViewData->IsInplace && UsesOnePixelRule(AViewData)) {
    ++R.top;
    --R.bottom;
    if (AViewData->HorzAlignment == taRightJustify)
      ++R.right;
    else
      ++R.left;
  }
  return R;
}

void MeasureEditText(TcxCanvas& ACanvas, TcxCustomTextEditViewData* AViewData, const String& AText, TSize& ASize,
                     bool AIncludeExtra, const TcxEditSizeProperties& AEditSizeProperties, int AFlags) {
  const int LineHeight = ZgHeight(ACanvas);
  const bool OnePixel = UsesOnePixelRule(AViewData);
  int MaxLines = AEditSizeProperties.MaxLineCount > 0 ? AEditSizeProperties.MaxLineCount : AViewData->GetMaxLineCount();
  ASize = TSize{0, 0};
  if (AEditSizeProperties.Width < 0) {
    if (AFlags & cxtlSingleLine) {
      ASize.cy = LineHeight;
      ASize.cx = AText.empty() ? 0 : ACanvas.TextWidth(AText);
    } else {
      RECT R{0, 0, 0x3FFFFFFF, 0x3FFFFFFF};
      TcxTextLayoutParams Params;
      PrepareCanvasTextParams(*ACanvas.Canvas(), AFlags | cxtlCalcRect, Params);
      TcxTextRows Rows;
      Integer Count = 0;
      MakeCanvasTextRows(*ACanvas.Canvas(), AText, R, 0, Count, Rows, Params);
      const int Shown = MaxLines > 0 ? std::min<int>(Count, MaxLines) : int(Count);
      ASize.cx = GetTextRowsMaxWidth(Rows, Shown);
      ASize.cy = LineHeight * std::max(1, Shown);
    }
    if (OnePixel) ++ASize.cx;
  } else {
    int Available = AEditSizeProperties.Width;
    if (!AViewData->IsInplace) Available -= 2;
    if (OnePixel) Available -= 1;
    Available += 3;
    ASize.cx = AEditSizeProperties.Width;
    if (Available > 0 && !AText.empty()) {
      int Flags = AFlags & ~(cxtlVCenter | cxtlBottom);
      if (Flags & cxtlSingleLine) Flags = (Flags & ~cxtlSingleLine) | cxtlWordBreak | cxtlWholeRowsOnly;
      RECT R{0, 0, Available, 0x3FFFFFFF};
      const int Rows = DrawTextInCanvasRect(*ACanvas.Canvas(), AText, R, Flags | cxtlCalcRowCount | cxtlCalcRect);
      ASize.cy = LineHeight * (MaxLines > 0 ? std::min(Rows, MaxLines) : std::max(1, Rows));
    } else if (!AViewData->NoEmptyTextHeight) {
      ASize.cy = LineHeight;
    }
  }
  if (AIncludeExtra) {
    TSize Extra;
    AViewData->GetContentExtraSize(Extra);
    ASize.cx += Extra.cx;
    if (ASize.cy != 0) ASize.cy += Extra.cy;
  }
}

// ---- TcxCustomTextEditViewData -------------------------------------------------------------------------------

void TcxCustomTextEditViewData::InitFromProperties() {
  TcxCustomEditViewData::InitFromProperties();
  FormatsByProperties = Properties->GetEditValueSource(false) == evsValue;
}

void TcxCustomTextEditViewData::EditValueToDisplayText(const Variant& AEditValue, String& AText) {
  TcxCustomTextEditProperties* P = TextProperties();
  if (FormatsByProperties) {
    AText = VarToStr(AEditValue);
  } else {
    Variant Value;
    P->FormatEditValue(AEditValue, IsEditTextMode(), Value);
    AText = VarToStr(Value);
  }
  P->TransformDisplayText(AText);
}

void TcxCustomTextEditViewData::GetContentSize(TcxCanvas& ACanvas, const Variant& AEditValue, TSize& ASize,
                                               const TcxEditSizeProperties& AEditSizeProperties) {
  TcxCustomEditViewData::GetContentSize(ACanvas, AEditValue, ASize, AEditSizeProperties);
  ACanvas.SetFont(*FStyle->GetEffectiveFont());
  TSize Text;
  MeasureEditText(ACanvas, this, ValueToDisplayText(AEditValue), Text, true, AEditSizeProperties, GetTextFlags());
  EnlargeSize(ASize, Text);
}

bool TcxCustomTextEditViewData::IsInnerEditShown() {
  auto* E = dynamic_cast<TcxCustomTextEdit*>(Edit);
  return E && E->IsInnerEditShown();
}

void TcxCustomTextEditViewData::CalculateViewInfo(TcxCanvas& ACanvas, const TRect& ABounds, bool AIsMouseEvent,
                                                  TcxCustomEditViewInfo* AViewInfo, TShiftState AShift, int AButton,
                                                  const TPoint& P) {
  TcxCustomEditViewData::CalculateViewInfo(ACanvas, ABounds, AIsMouseEvent, AViewInfo, AShift, AButton, P);
  auto* V = static_cast<TcxCustomTextEditViewInfo*>(AViewInfo);
  V->DrawSelectionBar = false;
  V->EditingStyle = TextProperties()->GetEditingStyle();
  V->IsInnerEditShown = IsInnerEditShown();
  V->IsPopupShown = Edit && Edit->IsPopupShown();
  TRect Margins;
  GetTextMargins(Margins);
  TRect R = V->ClientRect;
  R = TRect{R.left + Margins.left, R.top + Margins.top, R.right - Margins.right, R.bottom - Margins.bottom};
  if (!IsInplace) {
    if (V->Font) ACanvas.SetFont(*V->Font);
    const int MinBottom = std::min<int>(R.top + ZgHeight(ACanvas), V->ClientRect.bottom);
    if (R.bottom < MinBottom) R.bottom = MinBottom;
  }
  V->TextRect = R;
  V->MaxLineCount = GetMaxLineCount();
  V->RowsPrepared = false;
  PrepareTextFlags(ACanvas, V);
}

void TcxCustomTextEditViewData::PrepareTextFlags(TcxCanvas& ACanvas, TcxCustomTextEditViewInfo* AViewInfo) {
  int Flags = GetTextFlags();
  if (IsInplace && (Properties->GetOperationFlags() & 2) && (GetPaintOptions() & epoAutoHeight) &&
      !TextProperties()->DrawsMultiLineText() && !AViewInfo->Text.empty()) {
    if (AViewInfo->Font) ACanvas.SetFont(*AViewInfo->Font);
    const TRect& T = AViewInfo->TextRect;
    RECT R{0, 0, T.right - T.left, 0x3FFFFFFF};
    const int WrapFlags = (Flags & ~cxtlSingleLine) | cxtlWordBreak | cxtlWholeRowsOnly;
    const int Rows = DrawTextInCanvasRect(*ACanvas.Canvas(), AViewInfo->Text, R, WrapFlags | cxtlCalcRowCount | cxtlCalcRect);
    if (Rows > 1) {
      Flags = WrapFlags;
      if (Rows * ZgHeight(ACanvas) > T.bottom - T.top) Flags &= ~(cxtlVCenter | cxtlBottom);
    }
  }
  if (AViewInfo->PaintOptions & epoShowEndEllipsis) Flags |= cxtlEndEllipsis;
  AViewInfo->TextFlags = Flags;
  AViewInfo->NativeFrameMode = DrawsNativeDropDownFrame();
}

void TcxCustomTextEditViewData::EditValueToDrawValue(TcxCanvas&, const Variant& AEditValue,
                                                     TcxCustomEditViewInfo* AViewInfo) {
  auto* V = static_cast<TcxCustomTextEditViewInfo*>(AViewInfo);
  V->Text = IsValueSample ? String() : ValueToDisplayText(AEditValue);
  V->RowsPrepared = false;
  SetSelectionColors(V);
}

void TcxCustomTextEditViewData::DisplayValueToDrawText(const Variant& ADisplayValue,
                                                       TcxCustomTextEditViewInfo* AViewInfo) {
  String Text = VarToStr(ADisplayValue);
  TextProperties()->TransformDisplayText(Text);
  AViewInfo->Text = std::move(Text);
  AViewInfo->RowsPrepared = false;
}

void TcxCustomTextEditViewData::GetClientExtent(TcxCanvas& ACanvas, TcxCustomEditViewInfo* AViewInfo, TRect& R) {
  TcxCustomEditViewData::GetClientExtent(ACanvas, AViewInfo, R);
  // A natively framed editor standalone keeps one pixel between its text and the combo-box
  // button of the theme.
  if (!IsInplace && DrawsNativeDropDownFrame() && NativeStyle && OpenCachedTheme(tokComboBox)) ++R.right;
}

int TcxCustomTextEditViewData::GetTextFlags() {
  int Flags = cxtlSingleLine | cxtlKeepLeftInside | cxtlKeepTopInside;
  if (HorzAlignment == taRightJustify)
    Flags |= cxtlRight;
  else if (HorzAlignment == taCenter)
    Flags |= cxtlHCenter;
  if (VertAlignment == taBottomJustify)
    Flags |= cxtlBottom;
  else if (VertAlignment == taVCenter)
    Flags |= cxtlVCenter;
  return Flags;
}

void TcxCustomTextEditViewData::GetTextMargins(TRect& R) { R = GetTextEditViewDataMargins(this); }

void TcxCustomTextEditViewData::SetSelectionColors(TcxCustomTextEditViewInfo* AViewInfo) {
  AViewInfo->SelStart = SelStart;
  AViewInfo->SelLength = SelLength;
  if (SelLength <= 0) return;
  const bool BgGiven = SelBackgroundColor != clDefault && SelBackgroundColor != clHighlight;
  const bool TextGiven = SelTextColor != clDefault && SelTextColor != clHighlightText;
  auto Inverted = [](TColor C) { return TColor(~ColorToRGB(C) & 0xFFFFFF); };
  if (BgGiven || TextGiven) {
    AViewInfo->SelBackgroundColor = BgGiven ? SelBackgroundColor : Inverted(SelTextColor);
    AViewInfo->SelTextColor = TextGiven ? SelTextColor : Inverted(SelBackgroundColor);
  } else if (FStyle && FStyle->Color() == clHighlight) {
    AViewInfo->SelBackgroundColor = clBlack;
    AViewInfo->SelTextColor = clWhite;
  } else {
    AViewInfo->SelBackgroundColor = clHighlight;
    AViewInfo->SelTextColor = clHighlightText;
  }
}

// ---- TcxCustomTextEditViewInfo -------------------------------------------------------------------------------

TcxCustomTextEditViewInfo::TcxCustomTextEditViewInfo(TObject* AOwner) : TcxCustomEditViewInfo(AOwner) {}
TcxCustomTextEditViewInfo::~TcxCustomTextEditViewInfo() = default;

void TcxCustomTextEditViewInfo::Offset(int DX, int DY) {
  TcxCustomEditViewInfo::Offset(DX, DY);
  TextRect = OffsetRectBy(TextRect, DX, DY);
  if (!RowsPrepared) return;
  TextRowsRect = OffsetRectBy(TextRowsRect, DX, DY);
  for (TcxTextRowData& Row : TextRows) {
    Row.X += DX;
    Row.Y += DY;
  }
}

void TcxCustomTextEditViewInfo::PaintFrameAndBackground(TcxCanvas& ACanvas) {
  const int NativeMode = !NativeFrameMode ? 0 : (EditingStyle == esEdit || EditingStyle == esEditList) ? 1 : 2;
  DrawEditFrameAndButtons(ACanvas, this, !Transparent && !DrawSelectionBar, NativeMode);
  TRect R = ClientRect;
  if (!IsInplace && (!NativeStyle || DrawSelectionBar) && !Transparent && EditingStyle != esNoEdit) {
    ACanvas.FrameRect(R, BackgroundColor);
    R = InflateRectSides(R, -1, -1, -1, -1);
  }
  if (OnCustomDrawText) {
    OnCustomDrawText(this, &ACanvas, R);
  } else {
    if (DrawSelectionBar) ACanvas.FillRect(R, clHighlight);
    if (PaintsDataCopy || !IsInnerControlVisible || !IsInnerEditShown) DrawEditText(ACanvas);
  }
  if (!IsInnerEditShown && Focused && !IsInplace && !IsPopupShown) {
    ACanvas.SetBrushColor(DrawSelectionBar ? clHighlight : BackgroundColor);
    ACanvas.GetFont().SetColor(DrawSelectionBar ? clHighlightText : clBtnText);
    ACanvas.Canvas()->DrawFocusRect(R);
  }
}

void TcxCustomTextEditViewInfo::PrepareRows(TcxCanvas& ACanvas) {
  HDC DC = TextCanvasDC(ACanvas);
  PrepareTextParams(DC, TextFlags, TextParams);
  TextRowsRect = TextRect;
  TextRows.clear();
  Integer Count = 0;
  const bool Whole = MakeTextRows(DC, Text, TextRowsRect, MaxLineCount, Count, TextRows, TextParams);
  RowLimitCutText = !Whole && MaxLineCount > 0 && Count >= MaxLineCount;
  TextRowCount = Count;
  PlaceTextRows(DC, TextRowsRect, TextParams, Count, TextRows);
  const int Length = int(Utf8Length(Text));
  SelStart = std::clamp(SelStart, 0, Length);
  SelLength = std::clamp(SelLength, 0, Length - SelStart);
  RowsPrepared = true;
}

void TcxCustomTextEditViewInfo::DrawEditText(TcxCanvas& ACanvas) {
  if (Text.empty()) return;
  if (Font) ACanvas.SetFont(*Font);
  ACanvas.GetFont().SetColor(DrawSelectionBar ? clHighlightText : TextColor);
  if (!RowsPrepared) PrepareRows(ACanvas);
  HDC DC = TextCanvasDC(ACanvas);
  const bool ForceEllipsis = RowLimitCutText && (TextFlags & cxtlEndEllipsis) && (TextFlags & cxtlWholeRowsOnly) &&
                             !(TextFlags & cxtlSingleLine);
  const COLORREF OldColor = SetTextColor(DC, ColorToRGB(ACanvas.GetFont().Color()));
  const int OldMode = SetBkMode(DC, TRANSPARENT);
  // The rows are drawn from a copy: drawing may cut an ellipsis row, and the layout stays for the
  // next paint.
  TcxTextRows Rows = TextRows;
  DrawTextRows(DC, TextRowsRect, TextParams, ForceEllipsis, ColorToRGB(SelTextColor), ColorToRGB(SelBackgroundColor),
               SelLength, SelStart, TextRowCount, Rows);
  SetBkMode(DC, OldMode);
  SetTextColor(DC, OldColor);
}

bool TcxCustomTextEditViewInfo::NeedShowHintEx(TcxCanvas& ACanvas, const TPoint& P, String& AText,
                                               TRect& ATextRect) {
  bool MultiLine = false;
  return NeedShowHintAt(ACanvas, P, TRect{}, MultiLine, AText, ATextRect);
}

bool TcxCustomTextEditViewInfo::NeedShowHintAt(TcxCanvas& ACanvas, const TPoint& P, const TRect& AArea,
                                               bool& AIsMultiLine, String& AText, TRect& ATextRect) {
  AText.clear();
  const bool HasArea = AArea.right > AArea.left && AArea.bottom > AArea.top;
  TRect Area = OffsetRectBy(HasArea ? AArea : TextRect, Origin.x, Origin.y);
  const TRect Limit = OffsetRectBy(Bounds, Origin.x, Origin.y);
  Area = TRect{std::max(Area.left, Limit.left), std::max(Area.top, Limit.top), std::min(Area.right, Limit.right),
               std::min(Area.bottom, Limit.bottom)};
  if (!(P.x >= Area.left && P.x < Area.right && P.y >= Area.top && P.y < Area.bottom) || Text.empty()) return false;
  if (Font) ACanvas.SetFont(*Font);
  const int Width = Area.right - Area.left, Height = Area.bottom - Area.top;
  const int Flags = (TextFlags & ~(cxtlVCenter | cxtlBottom | cxtlEndEllipsis)) | cxtlCalcRowCount;
  HDC DC = TextCanvasDC(ACanvas);
  TcxTextLayoutParams Params;
  PrepareTextParams(DC, Flags, Params);
  RECT R{0, 0, (Flags & cxtlWordBreak) ? Width : 0x3FFFFFFF, 0x3FFFFFFF};
  TcxTextRows Rows;
  Integer Count = 0;
  MakeTextRows(DC, Text, R, 0, Count, Rows, Params);
  bool Fits = int(Count) * Params.RowHeight <= Height;
  for (Integer I = 0; Fits && I < Count; ++I) {
    TcxTextRowData Row = Rows[size_t(I)];
    // Trailing blanks do not count.
    std::string_view View = Row.View();
    while (!View.empty() && View.back() == ' ') View.remove_suffix(1);
    Fits = MeasureTextExtent(DC, View, Params.ExpandTabs).cx <= Width;
  }
  if (Fits) return false;
  AIsMultiLine = (TextFlags & cxtlWordBreak) && !(TextFlags & cxtlSingleLine);
  AText = Text;
  ATextRect = OffsetRectBy(TextRect, Origin.x, Origin.y);
  return true;
}
