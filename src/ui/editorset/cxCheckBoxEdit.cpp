// The check box editor: settings, layout and painting, and the control with its toggling by
// mouse, keyboard, accelerator and action.

#include "ui/editorset/cxCheckBoxEdit.h"

#include "platform/gdi/Rects.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/Text.h"
#include <algorithm>

#include "platform/vcl/ActnList.h"
#include "platform/win/Keys.h"
#include "ui/data/cxVariants.h"
#include "ui/editors/cxEditUtils.h"
#include "ui/foundation/cxClasses.h"
#include "ui/foundation/cxGraphics.h"
#include "ui/foundation/dxThemeManager.h"
#include "ui/foundation/dxUxTheme.h"

namespace {

// The same value in the same type.
bool CheckValuesIdentical(const Variant& A, const Variant& B) {
  return A.VarType() == B.VarType() && VariantsEqual(A, B);
}

bool CheckBoxDesigning(const TComponent* AComponent) {
  return AComponent && AComponent->ComponentState().Contains(csDesigning);
}

// A shift state holding no mouse button and no modifier key.
bool NothingHeld(TShiftState AShift) {
  for (TShiftStateItem i : {ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle})
    if (AShift.Contains(i)) return false;
  return true;
}

bool OnlyLeftHeld(TShiftState AShift) {
  if (!AShift.Contains(ssLeft)) return false;
  for (TShiftStateItem i : {ssShift, ssAlt, ssCtrl, ssRight, ssMiddle})
    if (AShift.Contains(i)) return false;
  return true;
}

}  // namespace

// ---- Settings -------------------------------------------------------------------------------------

TcxCustomCheckBoxProperties::TcxCustomCheckBoxProperties(TPersistent* AOwner)
    : TcxCustomEditProperties(AOwner),
      FDisplayChecked(TranslateResourceText("True")),
      FDisplayGrayed(TranslateResourceText("")),
      FDisplayUnchecked(TranslateResourceText("False")),
      FValueChecked(true),
      FValueGrayed(Null()),
      FValueUnchecked(false) {}

TcxCustomCheckBoxProperties::~TcxCustomCheckBoxProperties() = default;

void TcxCustomCheckBoxProperties::SetCaption(const String& Value) {
  FCaptionAssigned = true;
  if (Value == FCaption) return;
  FCaption = Value;
  Changed();
}

void TcxCustomCheckBoxProperties::SetFullFocusRect(bool Value) {
  if (Value == FFullFocusRect) return;
  FFullFocusRect = Value;
  Changed();
}

TBitmap* TcxCustomCheckBoxProperties::Glyph() {
  if (!FGlyph) {
    FGlyph = std::make_unique<TBitmap>();
    FGlyph->OnChange = TNotifyEvent(this, &TcxCustomCheckBoxProperties::GlyphChanged);
  }
  return FGlyph.get();
}

void TcxCustomCheckBoxProperties::GlyphChanged(TObject*) { Changed(); }

void TcxCustomCheckBoxProperties::SetGlyph(TBitmap* Value) {
  if (!Value) {
    FGlyph.reset();
  } else {
    TBitmap* glyph = Glyph();
    glyph->OnChange = nullptr;
    glyph->Assign(Value);
    glyph->OnChange = TNotifyEvent(this, &TcxCustomCheckBoxProperties::GlyphChanged);
  }
  Changed();
}

void TcxCustomCheckBoxProperties::SetGlyphCount(int Value) {
  if (Value == FGlyphCount) return;
  FGlyphCount = Value;
  if (FGlyph) Changed();
}

void TcxCustomCheckBoxProperties::SetMultiLine(bool Value) {
  if (Value == FMultiLine) return;
  FMultiLine = Value;
  Changed();
}

void TcxCustomCheckBoxProperties::SetNullStyle(TcxCheckBoxNullValueShowingStyle Value) {
  if (Value == FNullStyle) return;
  FNullStyle = Value;
  Changed();
}

void TcxCustomCheckBoxProperties::SetUseAlignmentWhenInplace(bool Value) {
  if (Value == FUseAlignmentWhenInplace) return;
  FUseAlignmentWhenInplace = Value;
  Changed();
}

bool TcxCustomCheckBoxProperties::MatchesNoStateValue(const Variant& AValue) const {
  return !CheckValuesIdentical(AValue, FValueChecked) && !CheckValuesIdentical(AValue, FValueGrayed) &&
         !CheckValuesIdentical(AValue, FValueUnchecked);
}

void TcxCustomCheckBoxProperties::SetValueChecked(const Variant& Value) {
  if (VarIsNull(Value) || !MatchesNoStateValue(Value)) return;
  FValueChecked = Value;
  Changed();
}

void TcxCustomCheckBoxProperties::SetValueGrayed(const Variant& Value) {
  if (!MatchesNoStateValue(Value)) return;
  FValueGrayed = Value;
  Changed();
}

void TcxCustomCheckBoxProperties::SetValueUnchecked(const Variant& Value) {
  if (VarIsNull(Value) || !MatchesNoStateValue(Value)) return;
  FValueUnchecked = Value;
  Changed();
}

TcxCheckBoxState TcxCustomCheckBoxProperties::GetStateByValue(const Variant& AValue) const {
  if (VariantsEqual(AValue, FValueChecked)) return cbsChecked;
  if (VariantsEqual(AValue, FValueUnchecked)) return cbsUnchecked;
  return cbsGrayed;
}

const Variant& TcxCustomCheckBoxProperties::GetValueByState(TcxCheckBoxState AState) const {
  switch (AState) {
    case cbsChecked: return FValueChecked;
    case cbsUnchecked: return FValueUnchecked;
    default: return FValueGrayed;
  }
}

String TcxCustomCheckBoxProperties::GetDisplayTextByState(TcxCheckBoxState AState) const {
  switch (AState) {
    case cbsChecked: return FDisplayChecked;
    case cbsUnchecked: return FDisplayUnchecked;
    default: return FDisplayGrayed;
  }
}

void TcxCustomCheckBoxProperties::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TcxCustomCheckBoxProperties*>(Source);
  if (!source) {
    TcxCustomEditProperties::Assign(Source);
    return;
  }
  BeginUpdate();
  try {
    TcxCustomEditProperties::Assign(Source);
    FAllowGrayed = source->FAllowGrayed;
    FDisplayChecked = source->FDisplayChecked;
    FDisplayGrayed = source->FDisplayGrayed;
    FDisplayUnchecked = source->FDisplayUnchecked;
    SetFullFocusRect(source->FFullFocusRect);
    SetGlyph(source->FGlyph.get());
    SetGlyphCount(source->FGlyphCount);
    SetMultiLine(source->FMultiLine);
    SetNullStyle(source->FNullStyle);
    SetUseAlignmentWhenInplace(source->FUseAlignmentWhenInplace);
    // The three state values go over as one set: the source's set is consistent, while copying
    // them one by one through the refusing writers would drop values that collide with ones not
    // copied yet (swapped checked and unchecked values).
    if (!CheckValuesIdentical(FValueChecked, source->FValueChecked) ||
        !CheckValuesIdentical(FValueGrayed, source->FValueGrayed) ||
        !CheckValuesIdentical(FValueUnchecked, source->FValueUnchecked)) {
      FValueChecked = source->FValueChecked;
      FValueGrayed = source->FValueGrayed;
      FValueUnchecked = source->FValueUnchecked;
      Changed();
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

TcxCustomEditViewDataClass TcxCustomCheckBoxProperties::GetViewDataClass() {
  return cxEditViewDataClass<TcxCustomCheckBoxViewData>();
}

TClass TcxCustomCheckBoxProperties::GetContainerClass() { return TcxCheckBox::StaticClass(); }

TClass TcxCustomCheckBoxProperties::GetViewInfoClass() { return TcxCustomCheckBoxViewInfo::StaticClass(); }

bool TcxCustomCheckBoxProperties::CompareDisplayValues(const Variant& AValue1, const Variant& AValue2) {
  return GetStateByValue(AValue1) == GetStateByValue(AValue2);
}

void TcxCustomCheckBoxProperties::GetValueDisplayText(const Variant& AEditValue, String& AText) {
  AText = GetDisplayTextByState(GetStateByValue(AEditValue));
}

bool TcxCustomCheckBoxProperties::AcceptsEditValue(const Variant& AValue) {
  return TcxCustomEditProperties::AcceptsEditValue(AValue) && !MatchesNoStateValue(AValue);
}

void TcxCustomCheckBoxProperties::PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool) {
  ADisplayValue = Variant(int(GetStateByValue(AEditValue)));
}

void TcxCheckBoxProperties::PublishProperties(TPublisher<TcxCheckBoxProperties>& P) {
  using T = TcxCheckBoxProperties;
  P.Property("Alignment", [](const T& p) { return const_cast<T&>(p).Alignment(); },
             [](T& p, TAlignment v) { p.SetAlignment(v); })
      .StoredFunction([](const TObject* o) { return static_cast<const T*>(o)->StoresAlignment(); });
  P.Property("AllowGrayed", &T::AllowGrayed, &T::SetAllowGrayed).Default(false);
  P.Property("AssignedValues", &T::AssignedValues, &T::SetAssignedValues);
  P.Property("Caption", &T::Caption, &T::SetCaption).Stored(false);
  P.Property("ClearKey", &T::ClearKey, &T::SetClearKey).Default(0);
  P.Property("DisplayChecked", &T::DisplayChecked, &T::SetDisplayChecked).StoredFunction([](const TObject* o) {
    return static_cast<const T*>(o)->DisplayChecked() != TranslateResourceText("True");
  });
  P.Property("DisplayUnchecked", &T::DisplayUnchecked, &T::SetDisplayUnchecked).StoredFunction([](const TObject* o) {
    return static_cast<const T*>(o)->DisplayUnchecked() != TranslateResourceText("False");
  });
  P.Property("DisplayGrayed", &T::DisplayGrayed, &T::SetDisplayGrayed).StoredFunction([](const TObject* o) {
    return static_cast<const T*>(o)->DisplayGrayed() != TranslateResourceText("");
  });
  P.Property("FullFocusRect", &T::FullFocusRect, &T::SetFullFocusRect).Default(false);
  P.Property("Glyph", [](const T& p) { return const_cast<T&>(p).Glyph(); }, &T::SetGlyph)
      .StoredFunction([](const TObject* o) {
        auto* p = static_cast<const T*>(o);
        return p->HasGlyph() && !const_cast<T*>(p)->Glyph()->Empty();
      });
  P.Property("GlyphCount", &T::GlyphCount, &T::SetGlyphCount).Default(6);
  P.Property("ImmediatePost", &T::ImmediatePost, &T::SetImmediatePost).Default(false);
  P.Property("MultiLine", &T::MultiLine, &T::SetMultiLine).Default(false);
  P.Property("NullStyle", &T::NullStyle, &T::SetNullStyle).Default(nssGrayedChecked);
  P.Property("ReadOnly", [](const T& p) { return const_cast<T&>(p).GetReadOnly(); }, &T::SetReadOnly)
      .StoredFunction([](const TObject* o) { return static_cast<const T*>(o)->IsReadOnlyStored(); });
  P.Property("UseAlignmentWhenInplace", &T::UseAlignmentWhenInplace, &T::SetUseAlignmentWhenInplace).Default(false);
  P.Property("ValueChecked", &T::ValueChecked, &T::SetValueChecked).StoredFunction([](const TObject* o) {
    return !CheckValuesIdentical(static_cast<const T*>(o)->ValueChecked(), Variant(true));
  });
  P.Property("ValueGrayed", &T::ValueGrayed, &T::SetValueGrayed).StoredFunction([](const TObject* o) {
    return !VarIsNull(static_cast<const T*>(o)->ValueGrayed());
  });
  P.Property("ValueUnchecked", &T::ValueUnchecked, &T::SetValueUnchecked).StoredFunction([](const TObject* o) {
    return !CheckValuesIdentical(static_cast<const T*>(o)->ValueUnchecked(), Variant(false));
  });
  P.Field("OnChange", &T::OnChange);
  P.Field("OnEditValueChanged", &T::OnEditValueChanged);
}

// ---- View info ------------------------------------------------------------------------------------

void TcxCustomCheckBoxViewInfo::AssignFrom(TcxContainerViewInfo* AViewInfo) {
  TcxCustomEditViewInfo::AssignFrom(AViewInfo);
  auto* other = dynamic_cast<TcxCustomCheckBoxViewInfo*>(AViewInfo);
  if (!other) return;
  Text = other->Text;
  TextRect = other->TextRect;
  DrawTextFlags = other->DrawTextFlags;
  Alignment = other->Alignment;
  GlyphGap = other->GlyphGap;
  GlyphBorderStyle = other->GlyphBorderStyle;
  Glyph = other->Glyph;
  GlyphCount = other->GlyphCount;
  CheckRect = other->CheckRect;
  GlyphState = other->GlyphState;
  FocusRect = other->FocusRect;
  IsCustomGlyphUsable = other->IsCustomGlyphUsable;
  IsTextColorAssigned = other->IsTextColorAssigned;
  NullStyle = other->NullStyle;
  State = other->State;
}

std::unique_ptr<TcxRegion> TcxCustomCheckBoxViewInfo::GetChangedRegion(TcxContainerViewInfo* AViewInfo) {
  std::unique_ptr<TcxRegion> region = TcxCustomEditViewInfo::GetChangedRegion(AViewInfo);
  auto* other = dynamic_cast<TcxCustomCheckBoxViewInfo*>(AViewInfo);
  if (other && (other->GlyphState != GlyphState || other->State != State)) {
    if (!region) region = std::make_unique<TcxRegion>();
    TcxRegion check(CheckRect);
    CombineRgn(region->Handle(), region->Handle(), check.Handle(), RGN_OR);
  }
  return region;
}

bool TcxCustomCheckBoxViewInfo::InvalidateChangedParts(TWinControl* AControl, const TRect& AInnerRect,
                                                      TcxCustomEditViewInfo* APrevViewInfo) {
  bool changed = TcxCustomEditViewInfo::InvalidateChangedParts(AControl, AInnerRect, APrevViewInfo);
  auto* other = dynamic_cast<TcxCustomCheckBoxViewInfo*>(APrevViewInfo);
  if (!other || !AControl || !AControl->HandleAllocated()) return changed;
  auto invalidate = [&](TRect r, BOOL AErase) {
    OffsetRect(&r, Origin.x, Origin.y);
    InvalidateRect(AControl->Handle(), &r, AErase);
  };
  if (other->GlyphState != GlyphState || other->State != State) {
    // Only the glyph changed look: its rectangle is repainted, without erasing.
    invalidate(CheckRect, FALSE);
    changed = true;
  }
  if (other->FocusRect != FocusRect) {
    // The focus rectangle came, went or moved: the caption area around it is drawn again.
    TRect r = TextRect;
    UnionRect(&r, &r, &other->FocusRect);
    UnionRect(&r, &r, &FocusRect);
    InflateRect(&r, 1, 1);
    invalidate(r, TRUE);
    changed = true;
  }
  return changed;
}

void TcxCustomCheckBoxViewInfo::Offset(int DX, int DY) {
  TcxCustomEditViewInfo::Offset(DX, DY);
  OffsetRect(&TextRect, DX, DY);
  OffsetRect(&CheckRect, DX, DY);
  OffsetRect(&FocusRect, DX, DY);
}

void TcxCustomCheckBoxViewInfo::PaintFrameAndBackground(TcxCanvas& ACanvas) {
  TRect inner = CheckRect;
  InflateRect(&inner, -GlyphGap, -GlyphGap);
  const TcxEditBackgroundKind kind = GetBackgroundKind();
  const bool solid = kind == ebkSolid || kind == ebkFrame;
  bool glyphTransparent = IsCustomGlyphUsable;
  if (!glyphTransparent && NativeStyle) {
    HTHEME theme = OpenCachedTheme(tokButton);
    glyphTransparent = theme && IsThemeBackgroundPartiallyTransparent(theme, 3, CheckGlyphThemeState(State, GlyphState));
  }
  FillEditBackground(ACanvas, Bounds, !solid && glyphTransparent, inner);

  TcxCheckGlyphParams p;
  p.State = State;
  p.GlyphState = GlyphState;
  p.Glyph = Glyph;
  p.GlyphCount = GlyphCount;
  p.BorderStyle = GlyphBorderStyle;
  p.NativeStyle = NativeStyle;
  p.BorderColor = BorderColor;
  p.BackgroundColor = BackgroundColor;
  p.BackgroundPainted = solid;
  p.Designing = Edit && CheckBoxDesigning(Edit);
  p.Focused = Focused;
  p.ThreeStatesPerRow = true;
  p.NullStyle = NullStyle;
  PaintCheckGlyph(ACanvas, CheckRect, p);

  if (Alignment != taCenter) DrawCheckBoxCaption(ACanvas);
  if (!IsRectEmpty(&FocusRect)) ACanvas.DrawFocusRectangle(FocusRect);
}

void TcxCustomCheckBoxViewInfo::DrawCheckBoxCaption(TcxCanvas& ACanvas) {
  if (Text.empty()) return;
  if (Font) ACanvas.SetFont(*Font);
  ACanvas.GetFont().SetColor(TextColor);
  ACanvas.GetBrush().SetStyle(bsClear);
  const bool enabled = Enabled || IsTextColorAssigned || NativeStyle;
  ACanvas.DrawTextWithFlags(Text, TextRect, enabled, DrawTextFlags);
  ACanvas.GetBrush().SetStyle(bsSolid);
}

// ---- View data ------------------------------------------------------------------------------------

int TcxCustomCheckBoxViewData::CaptionFlags(TAlignment AAlignment) const {
  const bool multiLine = CheckProperties()->MultiLine();
  int flags = (AAlignment == taCenter ? cxAlignHCenter : cxAlignLeft) | cxShowPrefix;
  if (multiLine) flags |= cxWordBreak | cxDontClip;
  else flags |= cxSingleLine;
  flags |= IsInplace || !multiLine ? cxAlignVCenter : cxAlignTop;
  return flags;
}

TcxCheckGlyphState TcxCustomCheckBoxViewData::GlyphStateAt(TcxCustomCheckBoxViewInfo* AViewInfo, TShiftState AShift,
                                                           int AButton, const TPoint& P,
                                                           TcxCheckGlyphState APrevious) const {
  if (!Enabled) return cgsDisabled;
  if (SpaceHeld) return cgsPressed;
  if (!CheckBoxDesigning(Edit) && PtInRect(&AViewInfo->Bounds, P)) {
    if (NothingHeld(AShift)) return cgsHot;
    if (OnlyLeftHeld(AShift) && (AButton == 1 || APrevious == cgsPressed)) return cgsPressed;
  }
  return cgsNormal;
}

void TcxCustomCheckBoxViewData::LayoutCheckBox(TcxCustomCheckBoxViewInfo* V, const TSize& AGlyphSize) {
  TRect text = V->ClientRect, area = V->ClientRect;
  if (IsInplace) {
    if (V->Alignment == taRightJustify) {
      text.left += 2;
      area.right -= 2;
    } else {
      text.right -= 2;
      area.left += 2;
    }
    TRect offsets;
    GetContentOffsets(offsets);
    text.top += offsets.top;
    text.bottom -= offsets.bottom;
  } else {
    InflateRect(&text, -2, -2);
    text.top -= 1;
    if (!IsNativeThemeUsable(NativeStyle, tokButton)) InflateRect(&area, -2, -2);
  }
  TRect check = area;
  const int areaW = area.right - area.left, areaH = area.bottom - area.top;
  if (AGlyphSize.cy < areaH) check.top = area.top + (areaH - AGlyphSize.cy) / 2;
  check.bottom = check.top + AGlyphSize.cy;
  if (AGlyphSize.cx < areaW) {
    switch (V->Alignment) {
      case taCenter: check.left = area.left + (areaW - AGlyphSize.cx) / 2; break;
      case taRightJustify:
        check.left = area.right - AGlyphSize.cx;
        text.right = check.left - 3;
        break;
      default:
        check.left = area.left;
        text.left = check.left + AGlyphSize.cx + 3;
        break;
    }
    check.right = check.left + AGlyphSize.cx;
  } else {
    check.right = check.left + AGlyphSize.cx;
    text.right = text.left;
  }
  if (!Enabled && !NativeStyle) {
    text.right += 1;
    text.bottom += 1;
  }
  V->CheckRect = check;
  V->TextRect = text;
}

void TcxCustomCheckBoxViewData::CalculateCheckFocusRect(TcxCanvas& ACanvas, TcxCustomCheckBoxViewInfo* V) {
  V->BackgroundColor = GetBackgroundColor();
  V->FocusRect = TRect{};
  if (!Focused) return;
  TRect r{};
  if (!IsInplace) {
    if (V->Alignment == taCenter || V->Text.empty()) return;
    if (CheckProperties()->FullFocusRect()) {
      r = V->TextRect;
    } else {
      if (V->Font) ACanvas.SetFont(*V->Font);
      r = V->TextRect;
      DrawText(ACanvas.Handle(), V->Text, &r, TextFlagsToDrawTextFlags(V->DrawTextFlags) | DT_CALCRECT);
      if (!(V->DrawTextFlags & cxWordBreak)) {
        // Single line: the measured line lies vertically centred in the text rectangle.
        const int h = r.bottom - r.top;
        r.top = V->TextRect.top + (V->TextRect.bottom - V->TextRect.top - h) / 2;
        r.bottom = r.top + h;
      }
    }
    InflateRect(&r, 1, 1);
  } else {
    if (V->Alignment != taCenter || !(PaintOptions & 1)) return;
    r = V->ClientRect;
    InflateRect(&r, -1, -1);
  }
  if (V->Alignment == taCenter) {
    r.top = std::max<int>(r.top, V->ClientRect.top);
    r.bottom = std::min<int>(r.bottom, V->ClientRect.bottom);
  } else {
    TRect limit = V->TextRect;
    const int d = IsInplace ? -1 : 1;
    InflateRect(&limit, 1, d);
    r.left = std::max<int>(r.left, limit.left);
    r.top = std::max<int>(r.top, limit.top);
    r.right = std::min<int>(r.right, std::min<int>(limit.right, V->Bounds.right - 1));
    r.bottom = std::min<int>(r.bottom, limit.bottom);
  }
  V->FocusRect = r;
}

void TcxCustomCheckBoxViewData::CalculateViewInfo(TcxCanvas& ACanvas, const TRect& ABounds, bool AIsMouseEvent,
                                                  TcxCustomEditViewInfo* AViewInfo, TShiftState AShift, int AButton,
                                                  const TPoint& P) {
  const TcxCheckGlyphState previous =
      dynamic_cast<TcxCustomCheckBoxViewInfo*>(AViewInfo) ? static_cast<TcxCustomCheckBoxViewInfo*>(AViewInfo)->GlyphState
                                                          : cgsNormal;
  TcxCustomEditViewData::CalculateViewInfo(ACanvas, ABounds, AIsMouseEvent, AViewInfo, AShift, AButton, P);
  auto* v = dynamic_cast<TcxCustomCheckBoxViewInfo*>(AViewInfo);
  if (!v) return;
  TcxCustomCheckBoxProperties* props = CheckProperties();
  v->Text = Edit ? Edit->Caption() : String();
  v->Alignment = IsInplace && !props->UseAlignmentWhenInplace() && v->Text.empty() ? taCenter : props->Alignment();
  v->DrawTextFlags = CaptionFlags(v->Alignment);
  v->GlyphBorderStyle = TcxContainerBorderStyle(FStyle->BorderStyle());
  v->Glyph = props->HasGlyph() ? props->Glyph() : nullptr;
  v->GlyphCount = props->GlyphCount();
  v->IsCustomGlyphUsable = IsCheckGlyphStripUsable(v->Glyph, v->GlyphCount);
  const bool native = IsNativeThemeUsable(NativeStyle, tokButton);
  v->NativeStyle = native;
  v->GlyphGap = GetCheckGlyphBorderGap(v->GlyphBorderStyle, native, v->IsCustomGlyphUsable);
  const TSize glyph = MeasureCheckGlyph(ACanvas, native, v->Glyph, v->GlyphCount);
  LayoutCheckBox(v, glyph);
  v->GlyphState = GlyphStateAt(v, AShift, AButton, P, previous);
  if (IsInplace && v->GlyphBorderStyle == cbsSingle)
    v->BorderColor = v->GlyphState == cgsHot || (CheckBoxDesigning(Edit) && Enabled) ? clHighlight : clBtnShadow;
  v->IsTextColorAssigned = FStyle->IsValueAssigned(csvTextColor);
  v->NullStyle = props->NullStyle();
  const Variant value = HasEditValue ? EditValue : (Edit ? Edit->EditValue() : Null());
  v->State = Flag ? cbsChecked : props->GetStateByValue(value);
  if (IsInplace) v->Text.clear();
  CalculateCheckFocusRect(ACanvas, v);
  // No inner edit draws any part of the box: a refresh without a previous view repaints it all.
  v->InnerEditRect = TRect{};
}

void TcxCustomCheckBoxViewData::EditValueToDrawValue(TcxCanvas&, const Variant& AEditValue, TcxCustomEditViewInfo*) {
  HasEditValue = true;
  EditValue = AEditValue;
}

void TcxCustomCheckBoxViewData::GetContentSize(TcxCanvas& ACanvas, const Variant&, TSize& ASize,
                                               const TcxEditSizeProperties& AEditSizeProperties) {
  TcxCustomCheckBoxViewInfo v;
  CalculateViewInfo(ACanvas, Bounds.right > Bounds.left ? Bounds : TRect{0, 0, 121, 21}, false, &v, {}, 0,
                    TPoint{-1, -1});
  const String caption = Edit ? Edit->Caption() : String();
  TSize size{v.CheckRect.right - v.CheckRect.left, v.CheckRect.bottom - v.CheckRect.top};
  if (IsInplace) {
    if (v.Alignment != taCenter && !caption.empty()) {
      if (v.Font) ACanvas.SetFont(*v.Font);
      size.cx = ACanvas.TextWidth(StripHotKeyPrefixes(caption)) + (v.Bounds.right - v.Bounds.left) -
                (v.TextRect.right - v.TextRect.left);
    } else {
      size.cx += 4;
    }
    size.cy += 2 * (1 - v.GlyphGap);
  } else if (!v.NativeStyle) {
    size.cy += 4;
  }
  if (v.Font) ACanvas.SetFont(*v.Font);
  const String sample = v.Alignment == taCenter || IsInplace ? String("Gg") : caption;
  // A multi-line caption wraps to the width the editor asks for (its current text rectangle);
  // the layout above may run on unbounded bounds, where nothing would wrap.
  int width = int(v.TextRect.right - v.TextRect.left);
  if (AEditSizeProperties.Width >= 0) width = AEditSizeProperties.Width;
  TRect r{0, 0, std::max(1, width), 0};
  if (!Enabled && !v.NativeStyle) r.right = std::max(1, int(r.right) - 1);
  const UINT flags = TextFlagsToDrawTextFlags(CaptionFlags(v.Alignment)) | DT_CALCRECT;
  DrawText(ACanvas.Handle(), sample.empty() ? String("Gg") : sample, &r, flags);
  int textHeight = r.bottom - r.top;
  // The caption is drawn inside the text rectangle, which is smaller than the client area: the
  // client area holds the text rectangle's margins besides the text, or a single line loses its
  // descenders (it is clipped; in the native look the glyph alone no longer makes the box high
  // enough) and wrapped lines, drawn whole lines only, their last one.
  if (!IsInplace) textHeight += (v.ClientRect.bottom - v.ClientRect.top) - (v.TextRect.bottom - v.TextRect.top);
  size.cy = std::max(int(size.cy), textHeight);
  ASize = size;
}

// ---- The editor -----------------------------------------------------------------------------------

TcxCustomCheckBox::TcxCustomCheckBox(TComponent* AOwner) : TcxCustomEdit(AOwner) {
  UpdateEditorClasses();
  TControlStyle s = ControlStyle();
  s.Exclude(csDoubleClicks);
  SetControlStyle(s);
  SetWidth(121);
  if (!IsInplace() && !Style()->AssignedValues().Contains(csvColor)) SetParentColor(true);
  FEditValue = ActiveProperties()->ValueUnchecked();
  FShownState = cbsUnchecked;
}

TcxCustomCheckBox::~TcxCustomCheckBox() { ClearObjectLinks(this); }

TcxCheckBoxState TcxCustomCheckBox::State() { return ActiveProperties()->GetStateByValue(GetEditValue()); }

void TcxCustomCheckBox::SetState(TcxCheckBoxState Value) {
  if (IsLoading()) {
    FStateStoredWhileLoading = true;
    FStoredState = Value;
    return;
  }
  if (Value == State()) return;
  InternalSetEditValue(ActiveProperties()->GetValueByState(Value));
}

void TcxCustomCheckBox::Toggle() {
  TcxObjectLinkScope self(this);
  LockChangeEvents(true);
  try {
    TcxCheckBoxState next = cbsChecked;
    switch (State()) {
      case cbsUnchecked: next = ActiveProperties()->AllowGrayed() ? cbsGrayed : cbsChecked; break;
      case cbsChecked: next = cbsUnchecked; break;
      case cbsGrayed: next = cbsChecked; break;
    }
    const bool saved = FUserAction;
    FUserAction = true;
    try {
      SetState(next);
    } catch (...) {
      if (self.Alive()) FUserAction = saved;
      throw;
    }
    if (!self.Alive()) return;
    FUserAction = saved;
    if (ActiveProperties()->ImmediatePost() && NeedsPostEditValue()) {
      if (ValidateDisplayText(true) && self.Alive()) CommitEditValue(false);
    }
  } catch (...) {
    if (self.Alive()) LockChangeEvents(false);
    throw;
  }
  if (self.Alive()) LockChangeEvents(false);
}

void TcxCustomCheckBox::SetCheckedFromAction(bool Value) {
  TcxObjectLinkScope self(this);
  LockClickEvent(true);
  LockChangeEvents(true);
  try {
    SetChecked(Value);
  } catch (...) {
    if (self.Alive()) {
      LockChangeEvents(false);
      LockClickEvent(false);
    }
    throw;
  }
  if (!self.Alive()) return;
  LockChangeEvents(false);
  LockClickEvent(false);
}

void TcxCustomCheckBox::ApplyEditValue(const Variant& Value, bool AIsUserAction) {
  TcxObjectLinkScope self(this);
  const TcxCheckBoxState before = State();
  TcxCustomEdit::ApplyEditValue(Value, AIsUserAction);
  if (!self.Alive()) return;
  const TcxCheckBoxState after = State();
  if (after != before) {
    FShownState = after;
    if (ViewInfo()) ViewInfo()->State = after;
    RefreshCheck();
    if (FClickLockCount == 0) Click();
    if (!self.Alive()) return;
    FireChange();
    if (!self.Alive()) return;
  }
  RefreshAtMousePos();
}

void TcxCustomCheckBox::RefreshCheck() {
  if (!HandleAllocated() || !ViewInfo()) return;
  TRect r = ViewInfo()->CheckRect;
  InvalidateRect(Handle(), &r, FALSE);
}

void TcxCustomCheckBox::InitViewData(TcxCustomEditViewData* AViewData) {
  TcxCustomEdit::InitViewData(AViewData);
  if (auto* v = dynamic_cast<TcxCustomCheckBoxViewData*>(AViewData)) v->SpaceHeld = FSpaceHeld;
}

void TcxCustomCheckBox::HandleButtonStateChanges(TcxCustomEditViewInfo* AOldViewInfo) {
  TcxCustomEdit::HandleButtonStateChanges(AOldViewInfo);
  auto* old = dynamic_cast<TcxCustomCheckBoxViewInfo*>(AOldViewInfo);
  // The left button released inside the box: one toggle.
  if (old && ViewInfo() && old->GlyphState == cgsPressed && ViewInfo()->GlyphState == cgsHot && !FSpaceHeld) Toggle();
}

void TcxCustomCheckBox::HandleEditKeyDown(uint16_t& Key, TShiftState Shift) {
  TcxObjectLinkScope self(this);
  TcxCustomEdit::HandleEditKeyDown(Key, Shift);
  if (!self.Alive() || Key != VK_SPACE || !ViewInfo()) return;
  const TcxCheckGlyphState glyph = ViewInfo()->GlyphState;
  if (glyph == cgsNormal || glyph == cgsHot) {
    FSpaceHeld = true;
    ViewInfo()->GlyphState = cgsPressed;
    RefreshAtMousePos();
    RefreshCheck();
    Key = 0;
  }
}

void TcxCustomCheckBox::HandleEditKeyUp(uint16_t& Key, TShiftState Shift) {
  TcxObjectLinkScope self(this);
  TcxCustomEdit::HandleEditKeyUp(Key, Shift);
  if (!self.Alive() || Key != VK_SPACE || !ViewInfo()) return;
  if (ViewInfo()->GlyphState == cgsPressed && FSpaceHeld) {
    FSpaceHeld = false;
    ViewInfo()->GlyphState = cgsNormal;
    RefreshCheck();
    Toggle();
  }
}

void TcxCustomCheckBox::HandleEditKeyPress(char32_t& Key) {
  TcxObjectLinkScope self(this);
  TcxCustomEdit::HandleEditKeyPress(Key);
  if (!self.Alive() || Key != U' ' || !ViewInfo()) return;
  if (IsInplace() && ViewInfo()->GlyphState == cgsNormal && !FSpaceHeld) {
    Toggle();
    Key = 0;
  }
}

void TcxCustomCheckBox::DoExit() {
  FSpaceHeld = false;
  TcxCustomEdit::DoExit();
}

void TcxCustomCheckBox::DoFocusChanged() {
  TcxObjectLinkScope self(this);
  TcxCustomEdit::DoFocusChanged();
  // No inner edit shows the focus: the box draws its focus rectangle itself.
  if (!self.Alive() || !HandleAllocated()) return;
  RefreshAtMousePos();
  Invalidate();
}

void TcxCustomCheckBox::PrepareValue(const Variant& ADisplayValue, Variant& AEditValue, bool) {
  if (VarIsNull(ADisplayValue) || ADisplayValue.VarType() == varEmpty) return;
  const int state = ADisplayValue.AsInteger();
  if (state >= 0 && state <= 2) AEditValue = ActiveProperties()->GetValueByState(TcxCheckBoxState(state));
}

TcxEditSizeProperties TcxCustomCheckBox::GetEditSizeProperties() {
  TcxEditSizeProperties p;
  p.Height = -1;
  p.MaxLineCount = ActiveProperties()->MultiLine() ? 0 : 1;
  // The caption wraps to the current text rectangle; before the first layout, to the one the
  // present size gives.
  TRect text = ViewInfo() ? ViewInfo()->TextRect : TRect{};
  if (IsRectEmpty(&text)) {
    TcxCustomCheckBoxViewInfo layout;
    MakeViewData()->CalculateViewInfo(GetContainerScreenCanvas(), TRect{0, 0, Width(), Height()}, false, &layout, {},
                                      0, TPoint{-1, -1});
    text = layout.TextRect;
  }
  p.Width = std::max(0, int(text.right - text.left));
  return p;
}

void TcxCustomCheckBox::HandlePropertiesChanged(TObject* Sender) {
  TcxObjectLinkScope self(this);
  TcxCustomCheckBoxProperties* props = Properties();
  if (props->CaptionAssigned()) {
    props->ClearCaptionAssigned();
    SetCaption(props->Caption());
  }
  const TcxCheckBoxState state = State();
  if (state != FShownState) {
    FShownState = state;
    if (ViewInfo()) ViewInfo()->State = state;
    RefreshCheck();
    if (!AreChangeEventsLocked()) {
      if (FClickLockCount == 0) Click();
      if (!self.Alive()) return;
      FireChange();
      if (!self.Alive()) return;
    }
  }
  TcxCustomEdit::HandlePropertiesChanged(Sender);
}

void TcxCustomCheckBox::Loaded() {
  TcxObjectLinkScope self(this);
  FInLoaded = true;
  LockChangeEvents(true);
  LockClickEvent(true);
  try {
    TcxCustomEdit::Loaded();
    if (!self.Alive()) return;
    if (FStateStoredWhileLoading) {
      FStateStoredWhileLoading = false;
      SetState(FStoredState);
    } else if (!IsBoundToDataSet()) {
      SetState(cbsUnchecked);
    }
  } catch (...) {
    if (self.Alive()) {
      FInLoaded = false;
      LockClickEvent(false);
      LockChangeEvents(false, false);
    }
    throw;
  }
  if (!self.Alive()) return;
  FInLoaded = false;
  LockClickEvent(false);
  LockChangeEvents(false, false);
}

void TcxCustomCheckBox::ActivateInplaceByMouse(TShiftState AShift, int X, int Y, TcxCustomEditData*& AEditData) {
  if (!AShift.Contains(ssLeft) && Parent() && GetKeyState(VK_LBUTTON) < 0) {
    POINT Cursor{};
    GetCursorPos(&Cursor);
    const TPoint P = Parent()->ScreenToClient(TPoint{Cursor.x, Cursor.y});
    const TRect B = BoundsRect();
    if (PtInRect(&B, P)) {
      AShift.Include(ssLeft);
      X = P.x;
      Y = P.y;
    }
  }
  TcxCustomEdit::ActivateInplaceByMouse(AShift, X, Y, AEditData);
}

void TcxCustomCheckBox::Dispatch(TMessage& M) {
  switch (M.Msg) {
    case WM_LBUTTONUP: {
      // Clicks come from state changes only: the platform's click on release is dropped.
      TControlState s = ControlState();
      s.Exclude(csClicked);
      SetControlState(s);
      break;
    }
    case CM_DIALOGCHAR: {
      const uint16_t key = uint16_t(M.WParam);
      if (M.WParam < 0x80 && IsAccel(key, Caption())) {
        TcxObjectLinkScope self(this);
        if (CanFocus()) SetFocus();
        if (self.Alive() && Focused()) Toggle();
        M.Result = 1;
        return;
      }
      break;
    }
    case CM_TEXTCHANGED:
      TcxCustomEdit::Dispatch(M);
      if (HandleAllocated()) {
        RefreshAtMousePos();
        Invalidate();
      }
      return;
    default: break;
  }
  TcxCustomEdit::Dispatch(M);
}

TClass TcxCustomCheckBox::GetActionLinkClass() const { return TcxCheckBoxActionLink::StaticClass(); }

void TcxCustomCheckBox::ActionChange(TObject* Sender, bool CheckDefaults) {
  TcxCustomEdit::ActionChange(Sender, CheckDefaults);
  auto* action = dynamic_cast<TCustomAction*>(Sender);
  if (!action || (CheckDefaults && Checked())) return;
  // A state stored in the form data wins over the action's while loading.
  if ((IsLoading() || FInLoaded) && FStateStoredWhileLoading) return;
  SetCheckedFromAction(action->Checked());
}

// ---- Action link ----------------------------------------------------------------------------------

bool TcxCheckBoxActionLink::IsCheckedLinked() const {
  auto* box = dynamic_cast<TcxCustomCheckBox*>(FClient);
  auto* action = dynamic_cast<TCustomAction*>(Action());
  return TControlActionLink::IsCheckedLinked() && box && action && box->State() != cbsGrayed &&
         box->Checked() == action->Checked();
}

void TcxCheckBoxActionLink::SetChecked(bool Value) {
  if (!TControlActionLink::IsCheckedLinked()) return;
  if (auto* box = dynamic_cast<TcxCustomCheckBox*>(FClient)) box->SetCheckedFromAction(Value);
}

// ---- Published box and registration --------------------------------------------------------------

void TcxCheckBox::PublishProperties(TPublisher<TcxCheckBox>& P) {
  using T = TcxCheckBox;
  P.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
  P.Property("Checked", [](const T& c) { return const_cast<T&>(c).Checked(); }, &T::SetChecked).Stored(false);
  P.Property("Properties", &T::Properties, &T::SetProperties);
  P.Property("State", [](const T& c) { return const_cast<T&>(c).State(); }, &T::SetState)
      .Default(cbsUnchecked)
      .StoredFunction([](const TObject* o) {
        auto* c = const_cast<T*>(static_cast<const T*>(o));
        auto* action = dynamic_cast<TCustomAction*>(c->Action());
        if (!action) return true;
        return (action->Checked() ? cbsChecked : cbsUnchecked) != c->State();
      });
  P.Property("Transparent", &T::Transparent, &T::SetTransparent).Default(false);
  P.Property("Action", &T::Action, &T::SetAction);
  P.Property("Constraints", &T::Constraints, [](T& c, TSizeConstraints* v) { c.Constraints()->Assign(v); });
  P.Property("ParentBackground", &T::ParentBackground, &T::SetParentBackground);
  P.Field("OnEditing", &T::OnEditing);
  P.Field("OnEndDock", &T::OnEndDock);
  P.Field("OnStartDock", &T::OnStartDock);
}

void cxCheckBoxRegister() {
  GetEditPropertiesRegistry()->Register(TcxCheckBoxProperties::StaticClass(),
                                        "CheckBox|Represents a check box control that allows selecting an option");
}

void cxCheckBoxUnregister() {
  GetEditPropertiesRegistry()->Unregister(TcxCheckBoxProperties::StaticClass());
  FreeCheckMarkMask();
}
