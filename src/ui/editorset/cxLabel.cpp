// The label: settings, measuring of rotated and effect text, the cached drawing with effects
// and styles, and the control mirroring its caption.

#include "ui/editorset/cxLabel.h"

#include <cfenv>
#include <cmath>

#include "platform/gdi/Blit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Paths.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "ui/editors/cxEditUtils.h"
#include "ui/editorset/cxFilterControlUtils.h"
#include "ui/editorset/cxExtEditUtils.h"
#include "ui/foundation/cxClasses.h"

// ---- Registration -----------------------------------------------------------------------------------

void cxRegisterLabel() {
  TcxRegisteredClasses* R = GetEditPropertiesRegistry();
  if (R->GetIndexByClass(TcxLabelProperties::StaticClass()) < 0)
    R->Register(TcxLabelProperties::StaticClass(), TranslateResourceText("Label|Represents a Label"));
  RegisterFilterEditHelper(TcxLabelProperties::StaticClass(), TcxFilterTextEditHelper::StaticClass());
}

void cxUnregisterLabel() {
  GetEditPropertiesRegistry()->Unregister(TcxLabelProperties::StaticClass());
  UnregisterFilterEditHelper(TcxLabelProperties::StaticClass(), TcxFilterTextEditHelper::StaticClass());
}

// ---- Settings ----------------------------------------------------------------------------------------

TcxCustomLabelProperties::TcxCustomLabelProperties(TPersistent* AOwner) : TcxCustomEditProperties(AOwner) {}
TcxCustomLabelProperties::~TcxCustomLabelProperties() = default;

void TcxCustomLabelProperties::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxCustomLabelProperties*>(Source);
  if (!S) {
    TcxCustomEditProperties::Assign(Source);
    return;
  }
  BeginUpdate();
  try {
    TcxCustomEditProperties::Assign(Source);
    SetLabelEffect(S->LabelEffect());
    SetLabelStyle(S->LabelStyle());
    SetOrientation(S->Orientation());
    SetDepth(S->Depth());
    SetShadowedColor(S->ShadowedColor());
    SetAngle(S->Angle());
    SetPenWidth(S->PenWidth());
    SetGlyph(S->FGlyph.get());
    SetShowAccelChar(S->ShowAccelChar());
    SetWordWrap(S->WordWrap());
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxCustomLabelProperties::SetLabelEffect(TcxLabelEffect Value) { Store(FLabelEffect, Value); }
void TcxCustomLabelProperties::SetLabelStyle(TcxLabelStyle Value) { Store(FLabelStyle, Value); }
void TcxCustomLabelProperties::SetOrientation(TcxLabelOrientation Value) { Store(FOrientation, Value); }
void TcxCustomLabelProperties::SetDepth(Word Value) { Store(FDepth, Value); }
void TcxCustomLabelProperties::SetShadowedColor(TColor Value) { Store(FShadowedColor, Value); }
void TcxCustomLabelProperties::SetShowAccelChar(bool Value) { Store(FShowAccelChar, Value); }
void TcxCustomLabelProperties::SetAngle(int Value) { Store(FAngle, Value); }
void TcxCustomLabelProperties::SetPenWidth(int Value) { Store(FPenWidth, Value); }
void TcxCustomLabelProperties::SetWordWrap(bool Value) { Store(FWordWrap, Value); }

TBitmap* TcxCustomLabelProperties::Glyph() {
  if (!FGlyph) {
    FGlyph = std::make_unique<TBitmap>();
    FGlyph->OnChange = TNotifyEvent(this, &TcxCustomLabelProperties::GlyphChanged);
  }
  return FGlyph.get();
}

void TcxCustomLabelProperties::SetGlyph(TBitmap* Value) {
  ++FGlyphVersion;
  if (Value) {
    BeginUpdate();
    Glyph()->Assign(Value);
    EndUpdate();
  } else {
    FGlyph.reset();
    Changed();
  }
}

bool TcxCustomLabelProperties::FGlyphEmpty() const { return FGlyph->Width() <= 0 || FGlyph->Height() <= 0; }
void TcxCustomLabelProperties::GlyphChanged(TObject*) {
  ++FGlyphVersion;
  Changed();
}

TPoint TcxCustomLabelProperties::GetEffectOffsets() const {
  if (FLabelEffect == cxleNormal) return TPoint{0, 0};
  switch (FOrientation) {
    case cxoLeft:
    case cxoRight: return TPoint{FDepth, 0};
    case cxoTop:
    case cxoBottom: return TPoint{0, FDepth};
    default: return TPoint{FDepth, FDepth};
  }
}

TcxCustomEditViewDataClass TcxCustomLabelProperties::GetViewDataClass() {
  return cxEditViewDataClass<TcxCustomLabelViewData>();
}
TClass TcxCustomLabelProperties::GetContainerClass() { return TcxLabel::StaticClass(); }
TcxContainerStyleClass TcxCustomLabelProperties::GetStyleClass() { return &cxMakeContainerStyle<TcxLabelEditStyle>; }
TClass TcxCustomLabelProperties::GetViewInfoClass() { return TcxCustomLabelViewInfo::StaticClass(); }

void TcxCustomLabelProperties::PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool) {
  ADisplayValue = Variant(VarToStr(AEditValue));
}

void TcxCustomLabelProperties::GetValueDisplayText(const Variant& AEditValue, String& AText) {
  Variant D;
  PrepareDisplayValue(AEditValue, D, false);
  AText = VarToStr(D);
}

void TcxLabelProperties::PublishProperties(TPublisher<TcxLabelProperties>& P) {
  using T = TcxLabelProperties;
  P.Property("Alignment", &T::GetAlignment, &T::SetAlignment).StoredFunction([](const TObject* O) {
    return static_cast<const T*>(O)->StoresAlignment();
  });
  P.Property("LabelEffect", &T::LabelEffect, &T::SetLabelEffect).Default(cxleNormal);
  P.Property("LabelStyle", &T::LabelStyle, &T::SetLabelStyle).Default(cxlsNormal);
  P.Property("Orientation", &T::Orientation, &T::SetOrientation).Default(cxoRightBottom);
  P.Property("Depth", &T::Depth, &T::SetDepth).Default(0);
  P.Property("ShadowedColor", &T::ShadowedColor, &T::SetShadowedColor).Default(clGrayText).IntegerType("TColor");
  P.Property("ShowAccelChar", &T::ShowAccelChar, &T::SetShowAccelChar).Default(true);
  P.Property("Angle", &T::Angle, &T::SetAngle).Default(0);
  P.Property("PenWidth", &T::PenWidth, &T::SetPenWidth).Default(1);
  P.Property("Glyph", &T::Glyph, &T::SetGlyph).StoredFunction([](const TObject* O) {
    return static_cast<const T*>(O)->HasGlyph();
  });
  P.Property("WordWrap", &T::WordWrap, &T::SetWordWrap).Default(false);
  P.Property("Transparent", &T::Transparent, &T::SetTransparent).Stored(false);
}

TcxContainerBorderStyle TcxLabelEditStyle::GetDefaultBorderStyle() {
  return State() == csNormalStyle ? cbsNone : TcxEditStyle::GetDefaultBorderStyle();
}

// ---- Helpers ---------------------------------------------------------------------------------------------

namespace {

// The style offset of raised and lowered text: 1, or 2 from a 12-point font on.
int LabelStyleOffset(TcxLabelStyle AStyle, int AFontSize) {
  if (AStyle != cxlsRaised && AStyle != cxlsLowered) return 0;
  return AFontSize < 12 ? 1 : 2;
}

int LabelNormalAngle(int AAngle, bool ATrueType) { return (((ATrueType ? AAngle : 0) % 360) + 360) % 360; }

// Round to nearest, halves to even.
int LabelRound(double V) {
  const int Saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double R = std::nearbyint(V);
  std::fesetround(Saved);
  return int(R);
}

// Saves the canvas font and puts it back at the end of the scope.
class TLabelFontScope {
public:
  explicit TLabelFontScope(TCanvas* C) : FCanvas(C) { FSaved.Assign(C->Font()); }
  ~TLabelFontScope() { FCanvas->Font()->Assign(&FSaved); }

private:
  TCanvas* FCanvas;
  TFont FSaved;
};

}  // namespace

// ---- View data ---------------------------------------------------------------------------------------------

int TcxCustomLabelViewData::GetDrawTextFlags() {
  TcxCustomLabelProperties* P = LabelProperties();
  TcxEditAlignment* A = P->GetAlignment();
  const int F = MakeTextFlags(0, A->Horz(), A->Vert(), (GetPaintOptions() & epoShowEndEllipsis) != 0,
                              P->WordWrap() && P->Angle() % 360 == 0, 0, false, false);
  return CanvasTextFlagsToTextRowFlags(F);
}

void TcxCustomLabelViewData::EditValueToDrawValue(TcxCanvas& ACanvas, const Variant& AEditValue,
                                                  TcxCustomEditViewInfo* AViewInfo) {
  auto* V = static_cast<TcxCustomLabelViewInfo*>(AViewInfo);
  V->Text = ValueToDisplayText(AEditValue);
}

void TcxCustomLabelViewData::CalculateViewInfo(TcxCanvas& ACanvas, const TRect& ABounds, bool AIsMouseEvent,
                                               TcxCustomEditViewInfo* AViewInfo, TShiftState AShift, int AButton,
                                               const TPoint& P) {
  TcxCustomEditViewData::CalculateViewInfo(ACanvas, ABounds, AIsMouseEvent, AViewInfo, AShift, AButton, P);
  if ((ABounds.bottom >= 0x7FFFFFFF || ABounds.right >= 0x7FFFFFFF) && IsInplace) return;
  auto* V = static_cast<TcxCustomLabelViewInfo*>(AViewInfo);
  TcxCustomLabelProperties* Props = LabelProperties();
  V->TextFlags = GetDrawTextFlags();
  if (GetEffectiveBorderStyle() == ebsNone) V->NativeStyle = false;
  if (!IsInplace && Edit) V->Transparent = Edit->Transparent();
  if (Edit && !IsInplace) EditValueToDrawValue(ACanvas, Edit->EditValue(), V);
  V->LabelEffect = Props->LabelEffect();
  V->LabelStyle = Props->LabelStyle();
  V->Orientation = Props->Orientation();
  V->Depth = Props->Depth();
  V->ShadowedColor = Props->ShadowedColor();
  V->ShowAccelChar = Props->ShowAccelChar();
  V->Angle = Props->Angle();
  V->PenWidth = Props->PenWidth();
  V->WordWrap = Props->WordWrap();
  V->Alignment->Assign(Props->GetAlignment());
  V->Glyph = Props->HasGlyph() ? Props->Glyph() : nullptr;
  V->EndEllipsis = (GetPaintOptions() & epoShowEndEllipsis) != 0;
  const TPoint O = Props->GetEffectOffsets();
  V->EffectOffsetX = O.x;
  V->EffectOffsetY = O.y;
  // The text editor's rectangle is the client area: its hint test tells a cut caption.
  V->TextRect = V->ClientRect;
  V->TextArea = V->ClientRect;
  ExtendRectSides(V->TextArea, V->BorderWidth, V->BorderWidth, -V->BorderWidth, -V->BorderWidth);
  V->CalculationBounds = ABounds;
  GetContentOffsets(V->TextMargins);
  // What the cache shows: a change of any of it draws the cache anew.
  TFont* F = V->Font;
  String Key = V->Text + "|" + std::to_string(V->TextFlags) + "|" + std::to_string(int(V->LabelEffect)) + "|" +
               std::to_string(int(V->LabelStyle)) + "|" + std::to_string(int(V->Orientation)) + "|" +
               std::to_string(V->Depth) + "|" + std::to_string(V->ShadowedColor) + "|" +
               std::to_string(V->ShowAccelChar) + "|" + std::to_string(V->Angle) + "|" + std::to_string(V->PenWidth) +
               "|" + std::to_string(V->TextColor) + "|" + std::to_string(V->Enabled) + "|" +
               std::to_string(V->TextArea.right - V->TextArea.left) + "x" +
               std::to_string(V->TextArea.bottom - V->TextArea.top) + "|" + std::to_string(V->NativeStyle) + "|" +
               std::to_string(uintptr_t(V->Glyph)) + ":" + std::to_string(Props->GlyphVersion()) + "|" +
               std::to_string(int(V->Alignment->Horz())) +
               std::to_string(int(V->Alignment->Vert()));
  if (F) Key += "|" + F->Name() + std::to_string(F->Height()) + std::to_string(F->Style().Bits()) + std::to_string(F->Color());
  V->NoteContent(Key);
}

void TcxCustomLabelViewData::GetContentSize(TcxCanvas& ACanvas, const Variant& AEditValue, TSize& ASize,
                                            const TcxEditSizeProperties& AEditSizeProperties) {
  TcxCustomLabelProperties* P = LabelProperties();
  TCanvas* C = ACanvas.Canvas();
  TLabelFontScope FontScope(C);
  String Text = ValueToDisplayText(AEditValue);
  if (Text.empty()) Text = " ";
  int Width = AEditSizeProperties.Width;
  const bool TrueType = SelectRotatedFont(C, FStyle->GetEffectiveFont(), P->Angle());
  const int E = LabelNormalAngle(P->Angle(), TrueType);
  const int S = LabelStyleOffset(P->LabelStyle(), C->Font()->Size());
  const TPoint O = P->GetEffectOffsets();
  bool Wrap = P->WordWrap() && E == 0;
  const bool Bordered = FStyle->BorderStyle() != ebsNone && !IsInplace;
  TSize Fixed{};
  if (IsInplace) {
    TSize Extra;
    GetContentExtraSize(Extra);
    Fixed = Extra;
  }
  if (Width >= 0) {
    Width -= O.x + S;
    if (Bordered) Width -= 2;
    if (IsInplace) Width -= Fixed.cx;
  } else if (IsInplace) {
    Wrap = false;
  }
  UINT Flags = DT_CALCRECT | DT_LEFT | DT_TOP;
  if (Wrap) Flags |= DT_WORDBREAK;
  if (!(P->ShowAccelChar() && E == 0)) Flags |= DT_NOPREFIX;
  if (E != 0 && P->ShowAccelChar()) Text = StripHotKeyPrefixes(Text);
  RECT R{0, 0, Width < 0 ? 0 : Width, 0};
  if (Width < 0) Flags &= ~UINT(DT_WORDBREAK);
  DrawText(C->Handle(), Text, &R, Flags);
  int W = R.right - R.left, H = R.bottom - R.top;
  if (E != 0) {
    const double A = E * M_PI / 180;
    const int RW = int(std::trunc(std::fabs(W * std::cos(A)) + std::fabs(H * std::sin(A)) + 0.5));
    const int RH = int(std::trunc(std::fabs(W * std::sin(A)) + std::fabs(H * std::cos(A)) + 0.5));
    W = RW;
    H = RH;
  }
  ASize = TSize{W + O.x + S, H + O.y + S};
  if (Bordered) ASize.cx += 2;
  if (IsInplace) {
    ASize.cx += Fixed.cx;
    ASize.cy += Fixed.cy;
  }
}

// ---- View info -----------------------------------------------------------------------------------------------

TcxCustomLabelViewInfo::TcxCustomLabelViewInfo(TObject* AOwner)
    : TcxCustomTextEditViewInfo(AOwner), Alignment(std::make_unique<TcxEditAlignment>()),
      Cache(std::make_unique<TBitmap>()) {}

TcxCustomLabelViewInfo::~TcxCustomLabelViewInfo() = default;

void TcxCustomLabelViewInfo::SetBackgroundColor(TColor Value) {
  if (Value != BackgroundColor) NeedsRedraw = true;
  TcxCustomTextEditViewInfo::SetBackgroundColor(Value);
}

void TcxCustomLabelViewInfo::NoteContent(const String& AKey) {
  if (AKey == FContentKey) return;
  FContentKey = AKey;
  NeedsRedraw = true;
}

void TcxCustomLabelViewInfo::Offset(int DX, int DY) {
  TcxCustomTextEditViewInfo::Offset(DX, DY);
  OffsetRect(&TextArea, DX, DY);
  OffsetRect(&CalculationBounds, DX, DY);
  if (Transparent) NeedsRedraw = true;
}

void TcxCustomLabelViewInfo::PaintFrameAndBackground(TcxCanvas& ACanvas) {
  DrawEditFrameAndButtons(ACanvas, this, true, 0);
  PaintLabel(ACanvas);
}

void TcxCustomLabelViewInfo::PaintLabel(TcxCanvas& ACanvas) {
  TLabelFontScope FontScope(ACanvas.Canvas());
  TRect T = TextArea;
  if (!IsInplace && NativeStyle) {
    T = Bounds;
    ExtendRectSides(T, 2, 2, -2, -2);
  }
  if (!IsInplace && Transparent && Edit && Edit->ControlState().Contains(csPaintCopy)) {
    DrawLabel(ACanvas, T, TPoint{T.left, T.top});
    return;
  }
  const int W = RectWidthOrZero(T), H = RectHeightOrZero(T);
  if (W == 0 || H == 0) return;
  const TPoint Origin = ACanvas.GetDeviceOrigin();
  if (Origin.x != LastOriginX || Origin.y != LastOriginY || NeedsRedraw || Transparent || Cache->Width() != W ||
      Cache->Height() != H) {
    LastOriginX = Origin.x;
    LastOriginY = Origin.y;
    Cache->SetSize(W, H);
    TcxCanvas CacheCanvas(Cache->Canvas());
    // The cache stands for T: what lies behind it is taken at T's place.
    DrawLabel(CacheCanvas, TRect{0, 0, W, H}, TPoint{T.left, T.top});
    NeedsRedraw = false;
    ++CacheDraws;
  }
  BitBlt(ACanvas.Handle(), T.left, T.top, W, H, Cache->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TcxCustomLabelViewInfo::DrawLabel(TcxCanvas& ACanvas, const TRect& ATarget, const TPoint& S) {
  TCanvas* C = ACanvas.Canvas();
  TRect R = ATarget;
  // Background.
  const bool Standalone = !IsInplace;
  if (!Transparent || (IsInplace && Focused)) {
    ACanvas.FillRect(R, BackgroundColor);
  } else if (IsInplace) {
    // The destination's pixels stay: nothing to do when drawing in place onto them.
  } else if (Edit && !Edit->ControlState().Contains(csPaintCopy)) {
    SetWindowOrgEx(C->Handle(), S.x - R.left, S.y - R.top, nullptr);
    DrawTransparentBackground(Edit, *C, TRect{S.x, S.y, S.x + R.right - R.left, S.y + R.bottom - R.top});
    SetWindowOrgEx(C->Handle(), 0, 0, nullptr);
  }
  if (IsInplace || NativeStyle) ExtendRectSides(R, TextMargins.left, TextMargins.top, -TextMargins.right, -TextMargins.bottom);
  TFont* TheFont = Font ? Font : C->Font();
  TFont FontCopy;
  FontCopy.Assign(TheFont);
  const bool TT = SelectRotatedFont(C, &FontCopy, Angle);
  const int A = LabelNormalAngle(Angle, TT);
  if (Standalone && EditBorderStyle != ebsNone) ExtendRectSides(R, 1, 0, -1, 0);
  const int Ox = EffectOffsetX, Oy = EffectOffsetY;
  const String Shown = (A != 0 && ShowAccelChar) ? StripHotKeyPrefixes(Text) : Text;
  // Origin and step.
  TPoint P{0, 0};
  if (A != 0) {
    RECT M{0, 0, 0, 0};
    DrawText(C->Handle(), Shown, &M, DT_CALCRECT | DT_NOPREFIX);
    const double w = M.right - M.left, h = M.bottom - M.top;
    const double Cx = (R.left + R.right - Ox) / 2.0, Cy = (R.top + R.bottom - Oy) / 2.0;
    const double E = A * M_PI / 180;
    P.x = LabelRound(Cx - (w / 2) * std::cos(E) - (h / 2) * std::sin(E));
    P.y = LabelRound(Cy + (w / 2) * std::sin(E) - (h / 2) * std::cos(E));
  }
  TPoint D{0, 0};
  const int FontSize = C->Font()->Size();
  const int So = LabelStyleOffset(LabelStyle, FontSize);
  const bool HasEffect = LabelEffect != cxleNormal && Depth != 0;
  if (HasEffect) {
    D = TPoint{Ox, Oy};
    if (Orientation == cxoRight || Orientation == cxoRightTop || Orientation == cxoRightBottom) {
      P.x += Ox + So;
      D.x = -D.x;
    }
    if (Orientation == cxoBottom || Orientation == cxoLeftBottom || Orientation == cxoRightBottom) {
      P.y += Oy + So;
      D.y = -D.y;
    }
    if (LabelEffect == cxleFun || LabelEffect == cxleExtrude) {
      D.x = (D.x > 0) - (D.x < 0);
      D.y = (D.y > 0) - (D.y < 0);
    }
  }
  C->Brush()->SetStyle(bsClear);
  // Draws the text at a point: turned by ExtTextOut, else in R (less the effect) moved by Q.
  auto DrawTextAt = [&](const TPoint& Q) {
    if (A != 0) {
      ExtTextOut(C->Handle(), Q.x, Q.y, 0, nullptr, Shown, nullptr);
      return;
    }
    TRect TR{R.left + Q.x, R.top + Q.y, R.right - Ox + Q.x, R.bottom - Oy + Q.y};
    const int Flags = MakeTextFlags(0, Alignment->Horz(), Alignment->Vert(), EndEllipsis && IsInplace, WordWrap, 0,
                                    false, ShowAccelChar);
    ACanvas.DrawTextWithFlags(Text, TR, true, Flags);
  };
  auto DrawTextFilled = [&](const TPoint& Q, bool APlain) {
    if (Glyph && TT) {
      HDC DC = C->Handle();
      C->Brush()->SetStyle(bsClear);
      BeginPath(DC);
      DrawTextAt(Q);
      EndPath(DC);
      SelectClipPath(DC, RGN_COPY);
      ACanvas.FillRect(R, Glyph);
      SelectClipRgn(DC, nullptr);
      C->Brush()->SetStyle(bsClear);
    } else if (APlain) {
      DrawTextAt(Q);
    }
  };
  auto SetColor = [&](TColor Color) { C->Font()->SetColor(Color); };
  // Effect layers.
  if (HasEffect) {
    const int Step = D.x != 0 ? std::abs(D.x) : std::abs(D.y);
    const int N = Step == 0 ? 0 : Depth / Step;
    for (int I = 1; I <= N; ++I) {
      if (LabelEffect == cxleFun) {
        const COLORREF B = ColorToRGB(BackgroundColor), Sh = ColorToRGB(ShadowedColor);
        auto Mix = [&](int C1, int C2) { return C1 + (C2 - C1) * I / N; };
        SetColor(TColor(RGB(Mix(GetRValue(B), GetRValue(Sh)), Mix(GetGValue(B), GetGValue(Sh)),
                            Mix(GetBValue(B), GetBValue(Sh)))));
      } else {
        SetColor(ShadowedColor);
      }
      DrawTextAt(P);
      P.x += D.x;
      P.y += D.y;
    }
  }
  if (D.x < 0) P.x -= So;
  if (D.y < 0) P.y -= So;
  SetColor(TextColor);
  switch (LabelStyle) {
    case cxlsNormal: DrawTextFilled(P, true); break;
    case cxlsRaised:
      SetColor(clBtnHighlight);
      DrawTextAt(P);
      if (FontSize >= 12) {
        SetColor(clBtnShadow);
        DrawTextAt(TPoint{P.x + 2, P.y + 2});
      }
      SetColor(TextColor);
      DrawTextFilled(TPoint{P.x + 1, P.y + 1}, true);
      break;
    case cxlsLowered:
      if (FontSize >= 12) {
        SetColor(clBtnShadow);
        DrawTextAt(P);
      }
      SetColor(clBtnHighlight);
      DrawTextAt(TPoint{P.x + 2, P.y + 2});
      SetColor(TextColor);
      DrawTextFilled(TPoint{P.x + 1, P.y + 1}, true);
      break;
    case cxlsOutLine:
      DrawTextFilled(P, !TT);
      if (TT) {
        HDC DC = C->Handle();
        BeginPath(DC);
        DrawTextAt(P);
        EndPath(DC);
        C->Pen()->SetColor(TextColor);
        C->Pen()->SetWidth(PenWidth);
        StrokePath(C->Handle());
        C->Pen()->SetWidth(1);
      }
      break;
  }
  C->Brush()->SetStyle(bsSolid);
}

// ---- The control ---------------------------------------------------------------------------------------------

TcxCustomLabel::TcxCustomLabel(TComponent* AOwner) : TcxCustomEdit(AOwner) { InitializeLabel(); }
TcxCustomLabel::TcxCustomLabel(TComponent* AOwner, bool AIsInplace) : TcxCustomEdit(AOwner, AIsInplace) {
  InitializeLabel();
}

TcxCustomLabel::~TcxCustomLabel() { SetFocusControl(nullptr); }

void TcxCustomLabel::InitializeLabel() {
  cxRegisterLabel();
  UpdateEditorClasses();
  TControlStyle S = ControlStyle();
  S.Exclude(csAcceptsControls);
  S.Exclude(csCaptureMouse);
  SetControlStyle(S);
  SetBounds(Left(), Top(), 121, 21);
  SetTabStop(false);
  SetParentColor(true);
}

void TcxCustomLabel::SetFocusControl(TWinControl* Value) {
  if (Value == this || Value == FFocusControl) return;
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = Value;
  if (FFocusControl) FFocusControl->FreeNotification(this);
}

void TcxCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TcxCustomEdit::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TcxCustomLabel::ApplyEditValue(const Variant& Value, bool AIsUserAction) {
  TcxObjectLinkScope Link(this);
  TcxCustomEdit::ApplyEditValue(Value, AIsUserAction);
  if (!Link.Alive()) return;
  if (!FCopyingCaption) {
    FCopyingCaption = true;
    SetCaption(VarToStr(Value));
    if (!Link.Alive()) return;
    FCopyingCaption = false;
  }
  if (TcxCustomLabelViewInfo* V = LabelViewInfo()) V->Text = Caption();
  RefreshAtMousePos();
}

void TcxCustomLabel::HandleTextChange() {
  TcxObjectLinkScope Link(this);
  TcxCustomEdit::HandleTextChange();
  if (!Link.Alive() || FCopyingCaption) return;
  FCopyingCaption = true;
  try {
    SetEditValueIfAllowed(Variant(Caption()));
  } catch (...) {
    if (Link.Alive()) FCopyingCaption = false;
    throw;
  }
  if (Link.Alive()) FCopyingCaption = false;
}

void TcxCustomLabel::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONUP:
      // Every left-button release over the label is a click.
      SetControlState([&] {
        TControlState S = ControlState();
        S.Include(csClicked);
        return S;
      }());
      break;
    case CM_DIALOGCHAR:
      if (FFocusControl && Enabled() && ActiveProperties()->ShowAccelChar() &&
          IsAccel(uint16_t(Message.WParam), Caption())) {
        if (FFocusControl->CanFocus()) FFocusControl->SetFocus();
        Message.Result = 1;
        return;
      }
      break;
    default: break;
  }
  TcxCustomEdit::Dispatch(Message);
}

TcxLabel::TcxLabel(TComponent* AOwner) : TcxCustomLabel(AOwner) { UpdateEditorClasses(); }

void TcxLabel::PublishProperties(TPublisher<TcxLabel>& P) {
  using T = TcxLabel;
  P.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
  P.Property("FocusControl", &T::FocusControl, &T::SetFocusControl);
  P.Property("Properties", &T::Properties, &T::SetProperties);
  P.Property("Transparent", &T::Transparent, &T::SetTransparent).Default(false);
}
