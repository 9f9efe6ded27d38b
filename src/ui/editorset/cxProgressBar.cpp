// The progress bar: settings with their range upkeep, layout of the bar, overload and peak,
// painting of every bar style with a text that reads over the filled and the empty part alike,
// and the control.

#include "ui/editorset/cxProgressBar.h"

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <vector>

#include "platform/gdi/Blit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Graphics.h"
#include "ui/editors/cxEditUtils.h"
#include "ui/editors/cxSpinEdit.h"
#include "ui/editorset/cxExtEditUtils.h"
#include "ui/foundation/cxClasses.h"
#include "ui/foundation/dxThemeConsts.h"
#include "ui/foundation/dxThemeManager.h"

// ---- Registration -----------------------------------------------------------------------------------

void cxRegisterProgressBar() {
  TcxRegisteredClasses* R = GetEditPropertiesRegistry();
  if (R->GetIndexByClass(TcxProgressBarProperties::StaticClass()) < 0)
    R->Register(TcxProgressBarProperties::StaticClass(), TranslateResourceText("ProgressBar|Represents a ProgressBar"));
  RegisterFilterEditHelper(TcxProgressBarProperties::StaticClass(), TcxFilterProgressBarHelper::StaticClass());
}

void cxUnregisterProgressBar() {
  GetEditPropertiesRegistry()->Unregister(TcxProgressBarProperties::StaticClass());
  UnregisterFilterEditHelper(TcxProgressBarProperties::StaticClass(), TcxFilterProgressBarHelper::StaticClass());
}

void TcxFilterProgressBarHelper::InitializeSettings(TcxCustomEditProperties* AProperties,
                                                    TcxCustomEditProperties* ASource, bool AKeepButtons) {
  TcxFilterSpinEditHelper::InitializeSettings(AProperties, ASource, AKeepButtons);
  auto* Spin = dynamic_cast<TcxCustomSpinEditProperties*>(AProperties);
  if (!Spin) return;
  Spin->BeginUpdate();
  Spin->Buttons()->Add();
  Spin->Buttons()->Add();
  if (auto* Bar = dynamic_cast<TcxCustomProgressBarProperties*>(ASource)) {
    Spin->SetMinValue(Bar->Min());
    Spin->SetMaxValue(Bar->Max());
  }
  Spin->EndUpdate();
}

// ---- Settings -------------------------------------------------------------------------------------------

TcxCustomProgressBarProperties::TcxCustomProgressBarProperties(TPersistent* AOwner)
    : TcxCustomEditProperties(AOwner), FOverloadBeginColor(TColor(RGB(255, 128, 128))) {}

TcxCustomProgressBarProperties::~TcxCustomProgressBarProperties() = default;

void TcxCustomProgressBarProperties::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxCustomProgressBarProperties*>(Source);
  if (!S) {
    TcxCustomEditProperties::Assign(Source);
    return;
  }
  BeginUpdate();
  try {
    TcxCustomEditProperties::Assign(Source);
    SetBeginColor(S->BeginColor());
    SetBarBevelOuter(S->BarBevelOuter());
    SetEndColor(S->EndColor());
    SetForegroundImage(S->FForegroundImage.get());
    SetMin(S->Min());
    SetMax(S->Max());
    SetOrientation(S->Orientation());
    SetShowText(S->ShowText());
    SetShowTextStyle(S->ShowTextStyle());
    SetTextOrientation(S->TextOrientation());
    SetSolidTextColor(S->SolidTextColor());
    SetBarStyle(S->BarStyle());
    SetTransparentImage(S->TransparentImage());
    SetBorderWidth(S->BorderWidth());
    SetOverloadValue(S->OverloadValue());
    SetShowOverload(S->ShowOverload());
    SetOverloadBeginColor(S->OverloadBeginColor());
    SetOverloadEndColor(S->OverloadEndColor());
    SetPeakValue(S->PeakValue());
    SetShowPeak(S->ShowPeak());
    SetPeakColor(S->PeakColor());
    SetPeakSize(S->PeakSize());
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxCustomProgressBarProperties::SetColorField(TColor& AField, TColor Value) {
  if (AField == Value) return;
  AField = Value;
  Changed();
}

#define BX_PROGRESS_SETTER(Name, Type, Field) \
  void TcxCustomProgressBarProperties::Set##Name(Type Value) { \
    if (Field == Value) return;                                 \
    Field = Value;                                              \
    Changed();                                                  \
  }
BX_PROGRESS_SETTER(BarBevelOuter, TcxProgressBarBevelOuter, FBarBevelOuter)
BX_PROGRESS_SETTER(Orientation, TcxProgressBarOrientation, FOrientation)
BX_PROGRESS_SETTER(ShowText, bool, FShowText)
BX_PROGRESS_SETTER(ShowTextStyle, TcxProgressBarTextStyle, FShowTextStyle)
BX_PROGRESS_SETTER(TextOrientation, TcxProgressBarOrientation, FTextOrientation)
BX_PROGRESS_SETTER(SolidTextColor, bool, FSolidTextColor)
BX_PROGRESS_SETTER(BarStyle, TcxProgressBarBarStyle, FBarStyle)
BX_PROGRESS_SETTER(TransparentImage, bool, FTransparentImage)
BX_PROGRESS_SETTER(BorderWidth, TcxBorderWidth, FBorderWidth)
BX_PROGRESS_SETTER(ShowOverload, bool, FShowOverload)
BX_PROGRESS_SETTER(ShowPeak, bool, FShowPeak)
#undef BX_PROGRESS_SETTER

void TcxCustomProgressBarProperties::SetPeakSize(int Value) {
  if (Value < 1) Value = 1;
  if (FPeakSize == Value) return;
  FPeakSize = Value;
  Changed();
}

void TcxCustomProgressBarProperties::SetMin(double Value) {
  if (FMin == Value) return;
  FMin = Value;
  if (FMin > FMax) FMax = FMin;
  if (FOverloadValue < FMin) FOverloadValue = FMin;
  if (FPeakValue < FMin) FPeakValue = FMin;
  Changed();
}

void TcxCustomProgressBarProperties::SetMax(double Value) {
  if (FMax == Value || !(Value > FMin)) return;
  FMax = Value;
  if (FMin > FMax) FMin = FMax;
  if (FOverloadValue > FMax) FOverloadValue = FMax;
  if (FPeakValue > FMax) FPeakValue = FMax;
  Changed();
}

void TcxCustomProgressBarProperties::SetOverloadValue(double Value) {
  if (FOverloadValue == Value) return;
  FOverloadValue = std::min(std::max(Value, FMin), FMax);
  Changed();
}

void TcxCustomProgressBarProperties::SetPeakValue(double Value) {
  if (FPeakValue == Value) return;
  FPeakValue = Value;
  Changed();
}

TBitmap* TcxCustomProgressBarProperties::ForegroundImage() {
  if (!FForegroundImage) {
    FForegroundImage = std::make_unique<TBitmap>();
    FForegroundImage->OnChange = TNotifyEvent(this, &TcxCustomProgressBarProperties::ImageChanged);
  }
  return FForegroundImage.get();
}

void TcxCustomProgressBarProperties::SetForegroundImage(TBitmap* Value) {
  if (!Value) {
    if (!FForegroundImage) return;
    FForegroundImage.reset();
    Changed();
    return;
  }
  ForegroundImage()->Assign(Value);
}

void TcxCustomProgressBarProperties::ImageChanged(TObject*) { Changed(); }

double TcxCustomProgressBarProperties::Range() const { return FMax - FMin < 1 ? 1 : FMax - FMin; }

double TcxCustomProgressBarProperties::ClampPosition(double APosition) const {
  if (!std::isfinite(APosition)) return FMin;
  if (FMin < FMax) APosition = std::min(std::max(APosition, FMin), FMax);
  return APosition;
}

double TcxCustomProgressBarProperties::GetEffectivePeakValue(double APosition) {
  double V = std::min(std::max(FPeakValue, FMin), FMax);
  if (V < APosition) V = APosition;
  if (FPeakValue < V) FPeakValue = V;  // remembered without a change notification
  return V;
}

TcxCustomEditViewDataClass TcxCustomProgressBarProperties::GetViewDataClass() {
  return cxEditViewDataClass<TcxCustomProgressBarViewData>();
}

TClass TcxCustomProgressBarProperties::GetContainerClass() { return TcxProgressBar::StaticClass(); }
TClass TcxCustomProgressBarProperties::GetViewInfoClass() { return TcxCustomProgressBarViewInfo::StaticClass(); }

double TcxCustomProgressBarProperties::DisplayNumber(const Variant& AEditValue) {
  if (VarIsStr(AEditValue)) {
    double V;
    int Code;
    Val(VarToStr(AEditValue), V, Code);
    return Code == 0 ? V : 0;
  }
  if (VarIsNumeric(AEditValue) || VarIsType(AEditValue, varDate)) return AEditValue.AsDouble();
  return 0;
}

void TcxCustomProgressBarProperties::PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool) {
  if (VarIsStr(AEditValue)) {
    double V;
    int Code;
    Val(VarToStr(AEditValue), V, Code);
    ADisplayValue = Code == 0 ? Variant(V) : Variant(0);
  } else if (VarIsNumeric(AEditValue) || VarIsType(AEditValue, varDate)) {
    ADisplayValue = AEditValue;
  } else {
    ADisplayValue = Variant(0);
  }
}

void TcxCustomProgressBarProperties::GetValueDisplayText(const Variant& AEditValue, String& AText) {
  Variant D;
  PrepareDisplayValue(AEditValue, D, false);
  AText = VarToStr(D);
  if (FShowTextStyle == cxtsPercent) AText += " %";
}

void TcxProgressBarProperties::PublishProperties(TPublisher<TcxProgressBarProperties>& P) {
  using T = TcxProgressBarProperties;
  P.Property("BeginColor", &T::BeginColor, &T::SetBeginColor).Default(clNavy).IntegerType("TColor");
  P.Property("BarBevelOuter", &T::BarBevelOuter, &T::SetBarBevelOuter).Default(cxbvNone);
  P.Property("EndColor", &T::EndColor, &T::SetEndColor).Default(clWhite).IntegerType("TColor");
  P.Property("ForegroundImage", &T::ForegroundImage, &T::SetForegroundImage)
      .StoredFunction([](const TObject* O) { return static_cast<const T*>(O)->HasForegroundImage(); });
  P.Property("Min", &T::Min, &T::SetMin).StoredFunction([](const TObject* O) { return static_cast<const T*>(O)->Min() != 0; });
  P.Property("Max", &T::Max, &T::SetMax).StoredFunction([](const TObject* O) { return static_cast<const T*>(O)->Max() != 100; });
  P.Property("Orientation", &T::Orientation, &T::SetOrientation).Default(cxorHorizontal);
  P.Property("ShowText", &T::ShowText, &T::SetShowText).Default(true);
  P.Property("ShowTextStyle", &T::ShowTextStyle, &T::SetShowTextStyle).Default(cxtsPercent);
  P.Property("TextOrientation", &T::TextOrientation, &T::SetTextOrientation).Default(cxorHorizontal);
  P.Property("SolidTextColor", &T::SolidTextColor, &T::SetSolidTextColor).Default(false);
  P.Property("BarStyle", &T::BarStyle, &T::SetBarStyle).Default(cxbsSolid);
  P.Property("TransparentImage", &T::TransparentImage, &T::SetTransparentImage).Default(true);
  P.Property("BorderWidth", &T::BorderWidth, &T::SetBorderWidth).Default(0);
  P.Property("OverloadValue", &T::OverloadValue, &T::SetOverloadValue)
      .StoredFunction([](const TObject* O) { return static_cast<const T*>(O)->OverloadValue() != 80; });
  P.Property("ShowOverload", &T::ShowOverload, &T::SetShowOverload).Default(false);
  P.Property("OverloadBeginColor", &T::OverloadBeginColor, &T::SetOverloadBeginColor)
      .Default(TColor(RGB(255, 128, 128)))
      .IntegerType("TColor");
  P.Property("OverloadEndColor", &T::OverloadEndColor, &T::SetOverloadEndColor).Default(clFuchsia).IntegerType("TColor");
  P.Property("PeakValue", &T::PeakValue, &T::SetPeakValue)
      .StoredFunction([](const TObject* O) { return static_cast<const T*>(O)->PeakValue() != 0; });
  P.Property("ShowPeak", &T::ShowPeak, &T::SetShowPeak).Default(false);
  P.Property("PeakColor", &T::PeakColor, &T::SetPeakColor).Default(clRed).IntegerType("TColor");
  P.Property("PeakSize", &T::PeakSize, &T::SetPeakSize).Default(2);
  P.Property("Transparent", &T::Transparent, &T::SetTransparent).Stored(false);
}

// ---- View data ---------------------------------------------------------------------------------------------

namespace {

// Trunc((v - Min) x L / range), kept within 0..L; a position that is no number counts as Min.
int ProgressOffset(double V, double AMin, double ARange, int L) {
  if (L <= 0 || !std::isfinite(V)) return 0;
  const double O = std::trunc((V - AMin) * L / ARange);
  if (!(O > 0)) return 0;
  return O > L ? L : int(O);
}

bool IsMeasuringBounds(const TRect& R) { return R.right == 2147483647 || R.bottom == 2147483647; }

}  // namespace

void TcxCustomProgressBarViewData::PropertiesToViewInfo(TcxCustomEditViewInfo* AViewInfo) {
  auto* V = static_cast<TcxCustomProgressBarViewInfo*>(AViewInfo);
  TcxCustomProgressBarProperties* P = BarProperties();
  V->BeginColor = P->BeginColor();
  V->BarBevelOuter = P->BarBevelOuter();
  V->EndColor = P->EndColor();
  V->Min = P->Min();
  V->Max = P->Max();
  V->Orientation = P->Orientation();
  V->ShowText = P->ShowText();
  V->ShowTextStyle = P->ShowTextStyle();
  V->TextOrientation = P->TextOrientation();
  V->SolidTextColor = P->SolidTextColor();
  V->BarStyle = P->BarStyle();
  V->BorderWidth = P->BorderWidth();
  V->OverloadValue = P->OverloadValue();
  V->OverloadBeginColor = P->OverloadBeginColor();
  V->OverloadEndColor = P->OverloadEndColor();
  V->ShowOverload = P->ShowOverload();
  V->PeakColor = P->PeakColor();
  V->PeakSize = P->PeakSize();
  V->ShowPeak = P->ShowPeak();
  V->PeakValue = P->GetEffectivePeakValue(V->Position);
}

void TcxCustomProgressBarViewData::EditValueToDrawValue(TcxCanvas& ACanvas, const Variant& AEditValue,
                                                        TcxCustomEditViewInfo* AViewInfo) {
  auto* V = static_cast<TcxCustomProgressBarViewInfo*>(AViewInfo);
  TcxCustomProgressBarProperties* P = BarProperties();
  V->Text = V->GetText();
  if (!IsInplace && Focused && !V->Text.empty()) {
    V->TextRect = V->ClientRect;
    ExtendRectSides(V->TextRect, -1, -1, 1, 1);
  }
  const double Position = IsValueSample ? 30.0 : TcxCustomProgressBarProperties::DisplayNumber(AEditValue);
  V->Position = P->ClampPosition(Position);
  V->PeakValue = P->GetEffectivePeakValue(V->Position);
  // A host that sets the value after the layout gets the bar laid out for it.
  if (V->ContentRect.right > V->ContentRect.left || V->ContentRect.bottom > V->ContentRect.top) CalculateBarRects(V);
}

void TcxCustomProgressBarViewData::CalculateBarRects(TcxCustomProgressBarViewInfo* V) {
  TcxCustomProgressBarProperties* Props = BarProperties();
  const TRect Content = V->ContentRect;
  const double Range = Props->Range();
  const bool Horizontal = V->Orientation == cxorHorizontal;
  const int L = Horizontal ? RectWidthOrZero(Content) : RectHeightOrZero(Content);
  auto Offset = [&](double X) { return ProgressOffset(X, V->Min, Range, L); };
  V->ProgressRect = Content;
  if (Horizontal)
    V->ProgressRect.right = Content.left + Offset(V->Position);
  else
    V->ProgressRect.top = Content.bottom - Offset(V->Position);
  V->OverloadActive = V->ShowOverload && !V->Themed && V->Position >= V->OverloadValue;
  V->OverloadRect = TRect{};
  if (V->OverloadActive) {
    V->OverloadRect = V->ProgressRect;
    if (Horizontal) {
      V->OverloadRect.left = Content.left + Offset(V->OverloadValue);
      if (V->OverloadRect.right > Content.right) V->OverloadRect.right = Content.right;
      V->ProgressRect.right = V->OverloadRect.left;
    } else {
      V->OverloadRect.top = V->OverloadRect.bottom - Offset(V->Position);
      V->OverloadRect.bottom = std::max(V->OverloadRect.bottom - Offset(V->OverloadValue), Content.top);
      V->ProgressRect.top = V->OverloadRect.bottom;
    }
  }
  V->PeakShown = V->ShowPeak;
  V->PeakRect = V->ProgressRect;
  if (Horizontal) {
    V->PeakRect.left = Content.left + Offset(V->PeakValue);
    if (V->PeakRect.left + V->PeakSize > Content.right) V->PeakRect.left = Content.right - V->PeakSize;
    V->PeakRect.right = V->PeakRect.left + V->PeakSize;
  } else {
    V->PeakRect.bottom = Content.bottom - Offset(V->PeakValue);
    if (V->PeakRect.bottom - V->PeakSize < Content.top) V->PeakRect.bottom = Content.top + V->PeakSize;
    V->PeakRect.top = V->PeakRect.bottom - V->PeakSize;
  }
}

void TcxCustomProgressBarViewData::CalculateViewInfo(TcxCanvas& ACanvas, const TRect& ABounds, bool AIsMouseEvent,
                                                     TcxCustomEditViewInfo* AViewInfo, TShiftState AShift, int AButton,
                                                     const TPoint& P) {
  TcxCustomEditViewData::CalculateViewInfo(ACanvas, ABounds, AIsMouseEvent, AViewInfo, AShift, AButton, P);
  if (IsMeasuringBounds(ABounds)) return;
  auto* V = static_cast<TcxCustomProgressBarViewInfo*>(AViewInfo);
  TcxCustomProgressBarProperties* Props = BarProperties();
  if (Edit) EditValueToDrawValue(ACanvas, Edit->EditValue(), V);
  PropertiesToViewInfo(V);
  V->Transparent = IsInplace ? V->Transparent : (Edit && Edit->Transparent());
  TcxLookAndFeel* LF = FStyle ? FStyle->LookAndFeel() : nullptr;
  V->Themed = LF && LF->GetNativeStyle() && IsThemeTypeAvailable(tokProgress);
  const int BW = V->BorderWidth;
  TRect Content;
  if (V->Themed) {
    V->BarRect = ABounds;
    Content = ABounds;
    ExtendRectSides(Content, BW + 2, BW + 2, -(BW + 2), -(BW + 2));
    if (!IsInplace) ExtendRectSides(Content, 1, 1, 0, 0);
  } else {
    V->BarRect = IsInplace ? ABounds : V->BorderRect;
    Content = V->BorderRect;
    ExtendRectSides(Content, BW, BW, -BW, -BW);
  }
  V->ContentRect = Content;
  CalculateBarRects(V);
  // No inner edit draws any part of the bar: a refresh after a change of a setting or of the
  // style repaints it all.
  V->InnerEditRect = TRect{};
  // The working copy of the image, on the background colour where it is transparent.
  V->Image.reset();
  if (Props->HasForegroundImage() && !Props->ForegroundImage()->Empty()) {
    TBitmap* Source = Props->ForegroundImage();
    V->Image = std::make_unique<TBitmap>(Source->Width(), Source->Height());
    if (Props->TransparentImage()) {
      V->Image->Canvas()->Brush()->SetColor(V->BackgroundColor);
      V->Image->Canvas()->FillRect(TRect{0, 0, Source->Width(), Source->Height()});
      Source->SetTransparent(true);
      V->Image->Canvas()->Draw(0, 0, Source);
    } else {
      V->Image->Assign(Source);
    }
  }
}

void TcxCustomProgressBarViewData::GetFixedPartSize(TcxCanvas& ACanvas, bool AIsInplace, TSize& ASize,
                                                    TcxCustomEditViewInfo* AViewInfo, TSize& AMinContentSize,
                                                    const TcxEditSizeProperties& AEditSizeProperties) {
  TcxCustomEditViewData::GetFixedPartSize(ACanvas, AIsInplace, ASize, AViewInfo, AMinContentSize, AEditSizeProperties);
  auto* V = static_cast<TcxCustomProgressBarViewInfo*>(AViewInfo);
  TcxLookAndFeel* LF = FStyle ? FStyle->LookAndFeel() : nullptr;
  const bool Themed = LF && LF->GetNativeStyle() && IsThemeTypeAvailable(tokProgress);
  ACanvas.SetFont(*FStyle->GetEffectiveFont());
  ASize.cx += RectWidthOrZero(V->ProgressRect) + (!AIsInplace && !Themed ? 4 : 0) + ACanvas.TextWidth("") + 3;
  // The height of a line of text in the editor's font.
  ASize.cy += ACanvas.TextHeight("Zg");
}

// ---- View info ------------------------------------------------------------------------------------------------

TcxCustomProgressBarViewInfo::TcxCustomProgressBarViewInfo(TObject* AOwner) : TcxCustomTextEditViewInfo(AOwner) {}
TcxCustomProgressBarViewInfo::~TcxCustomProgressBarViewInfo() = default;

void TcxCustomProgressBarViewInfo::Offset(int DX, int DY) {
  TcxCustomTextEditViewInfo::Offset(DX, DY);
  for (TRect* R : {&BarRect, &ContentRect, &ProgressRect, &OverloadRect, &PeakRect}) OffsetRect(R, DX, DY);
}

String TcxCustomProgressBarViewInfo::GetText() const {
  if (ShowTextStyle == cxtsPosition) return FloatToStr(Position);
  const double Range = Max - Min < 1 ? 1 : Max - Min;
  // Halves go to the even neighbour.
  const int Saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  double Percent = std::nearbyint((Position - Min) / Range * 100);
  std::fesetround(Saved);
  if (!std::isfinite(Percent)) Percent = 0;
  if (Percent > 100) Percent = 100;
  return IntToStr(int(Percent)) + " %";
}

void TcxCustomProgressBarViewInfo::PaintFrameAndBackground(TcxCanvas& ACanvas) {
  const bool ThemeUsable = Themed;
  if (!ThemeUsable && !(IsInplace && Transparent)) TcxCustomEditViewInfo::PaintFrameAndBackground(ACanvas);
  PaintProgressBar(ACanvas);
}

namespace {

// Each channel of the stored colours: c1 + d x (c2 - c1) / s, within 0..255; no scale gives c1.
TColor ProgressBlend(TColor C1, TColor C2, int D, int S) {
  if (S <= 0) return C1;
  auto Channel = [&](int Shift) {
    const int A = (C1 >> Shift) & 0xFF, B = (C2 >> Shift) & 0xFF;
    const double V = std::trunc(double(D) * (B - A) / S + A);
    return V < 0 ? 0 : V > 255 ? 255 : int(V);
  };
  return TColor(Channel(0) | (Channel(8) << 8) | (Channel(16) << 16));
}

void ProgressBevel(HDC DC, const TRect& R, TcxProgressBarBevelOuter ABevel) {
  if (ABevel == cxbvNone || R.right <= R.left || R.bottom <= R.top) return;
  RECT E = R;
  DrawEdge(DC, &E, ABevel == cxbvLowered ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
}

// The light of each channel value (the screen's gamma undone).
const std::array<double, 256>& ChannelLight() {
  static const std::array<double, 256> Table = [] {
    std::array<double, 256> T{};
    for (int V = 0; V < 256; ++V) {
      const double S = V / 255.0;
      T[size_t(V)] = S <= 0.04045 ? S / 12.92 : std::pow((S + 0.055) / 1.055, 2.4);
    }
    return T;
  }();
  return Table;
}

// The brightness of a colour 0xRRGGBB as the eye weighs its channels: 0 black to 1 white.
double Luminance(uint32_t C) {
  const std::array<double, 256>& L = ChannelLight();
  return 0.2126 * L[(C >> 16) & 0xFF] + 0.7152 * L[(C >> 8) & 0xFF] + 0.0722 * L[C & 0xFF];
}

// How far two colours stand apart in brightness: 1 (alike) to 21 (black and white).
double Contrast(uint32_t A, uint32_t B) {
  const double LA = Luminance(A), LB = Luminance(B);
  return (std::max(LA, LB) + 0.05) / (std::min(LA, LB) + 0.05);
}

// The least contrast at which the bar's text still reads.
constexpr double kReadableContrast = 3;

// AWanted where it reads on ABack, else black or white, whichever stands out more.
uint32_t ReadableOn(uint32_t AWanted, uint32_t ABack) {
  if (Contrast(AWanted, ABack) >= kReadableContrast) return AWanted;
  return Contrast(0, ABack) >= Contrast(0xFFFFFF, ABack) ? 0u : 0xFFFFFFu;
}

// AInk over ABack at a coverage of ACover / 255, channel by channel.
uint32_t Mix(uint32_t ABack, uint32_t AInk, uint32_t ACover) {
  uint32_t R = 0;
  for (int Shift : {0, 8, 16}) {
    const uint32_t B = (ABack >> Shift) & 0xFF, I = (AInk >> Shift) & 0xFF;
    R |= ((B * (255 - ACover) + I * ACover + 127) / 255) << Shift;
  }
  return R;
}

}  // namespace

void TcxCustomProgressBarViewInfo::PaintReadableText(TBitmap& ABar, const String& AText, int X, int Y,
                                                     const TRect& AFilled) {
  const int W = ABar.Width(), H = ABar.Height();
  Surface* Picture = ABar.GetSurface();
  if (W <= 0 || H <= 0 || !Picture) return;
  // Where the glyphs lie and how much of each pixel they cover: the text in white on black.
  TBitmap Glyphs(W, H);
  TCanvas* GC = Glyphs.Canvas();
  GC->Brush()->SetColor(clBlack);
  GC->FillRect(TRect{0, 0, W, H});
  GC->Font()->Assign(ABar.Canvas()->Font());
  GC->Font()->SetColor(clWhite);
  GC->Brush()->SetStyle(bsClear);
  GC->TextOut(X, Y, AText);
  GC->Brush()->SetStyle(bsSolid);
  Surface* Cover = Glyphs.GetSurface();
  if (!Cover) return;
  const COLORREF Own = ColorToRGB(TextColor);
  const uint32_t OwnRgb = (uint32_t(GetRValue(Own)) << 16) | (uint32_t(GetGValue(Own)) << 8) | GetBValue(Own);
  std::vector<uint32_t> CoverRow(static_cast<size_t>(W)), Row(static_cast<size_t>(W));
  for (int PY = 0; PY < H; ++PY) {
    Cover->ReadRow(PY, 0, W, CoverRow.data());
    if (std::all_of(CoverRow.begin(), CoverRow.end(), [](uint32_t C) { return (C & 0xFFFFFF) == 0; })) continue;
    Picture->ReadRow(PY, 0, W, Row.data());
    const bool FilledRow = PY >= AFilled.top && PY < AFilled.bottom;
    for (int PX = 0; PX < W; ++PX) {
      // The glyphs are drawn in grey levels: any channel tells the coverage.
      const uint32_t A = (CoverRow[size_t(PX)] >> 8) & 0xFF;
      if (A == 0) continue;
      const uint32_t Back = Row[size_t(PX)] & 0xFFFFFF;
      const bool OverFilled = FilledRow && PX >= AFilled.left && PX < AFilled.right;
      const uint32_t Wanted = OverFilled && !SolidTextColor ? ~Back & 0xFFFFFF : OwnRgb;
      Row[size_t(PX)] = (Row[size_t(PX)] & 0xFF000000) | Mix(Back, ReadableOn(Wanted, Back), A);
    }
    Picture->WriteRow(PY, 0, W, Row.data());
  }
}

void TcxCustomProgressBarViewInfo::PaintProgressBar(TcxCanvas& ACanvas) {
  TFont SavedFont;
  SavedFont.Assign(&ACanvas.GetFont());
  const int W = RectWidthOrZero(BarRect), H = RectHeightOrZero(BarRect);
  if (W == 0 || H == 0) return;
  // B is laid out in the bar's own coordinates: its top-left is the bar's top-left.
  const TPoint O{BarRect.left, BarRect.top};
  TRect Progress = ProgressRect, Overload = OverloadRect, Peak = PeakRect;
  for (TRect* R : {&Progress, &Overload, &Peak}) OffsetRect(R, -O.x, -O.y);
  TBitmap B(W, H);
  TCanvas* BC = B.Canvas();
  HDC DC = BC->Handle();
  const TRect Whole{0, 0, W, H};
  if (Transparent) {
    if (IsInplace) {
      BitBlt(DC, 0, 0, W, H, ACanvas.Handle(), BarRect.left, BarRect.top, SRCCOPY);
    } else if (Edit) {
      TRect Behind = BarRect;
      SetWindowOrgEx(DC, O.x, O.y, nullptr);
      DrawTransparentBackground(Edit, *BC, Behind);
      SetWindowOrgEx(DC, 0, 0, nullptr);
    }
  } else {
    BC->Brush()->SetColor(BackgroundColor);
    BC->FillRect(Whole);
  }
  const bool Horizontal = Orientation == cxorHorizontal;
  TcxProgressBarBarStyle Style = BarStyle;
  std::unique_ptr<TBitmap> Tile;
  if (Themed) {
    HTHEME Theme = OpenCachedTheme(tokProgress);
    const int PH = RectHeightOrZero(Progress), PW = RectWidthOrZero(Progress);
    // One column (row) of the chunk: the theme's right-most (top-most) line of a chunk.
    Tile = std::make_unique<TBitmap>(Horizontal ? 1 : std::max(PW, 1), Horizontal ? std::max(PH, 1) : 1);
    const RECT TileChunk = Horizontal ? RECT{-4, 0, 1, PH} : RECT{0, -4, PW, 1};
    DrawThemeBackground(Theme, Tile->Canvas()->Handle(), Horizontal ? PP_CHUNK : PP_CHUNKVERT, 1, TileChunk);
    if (!IsInplace && !Transparent) DrawThemeBackground(Theme, DC, Horizontal ? PP_BAR : PP_BARVERT, 1, RECT(Whole));
    if (Style == cxbsSolid) Style = cxbsGradient;
    if (Style == cxbsLEDs) Style = cxbsGradientLEDs;
  }
  TRect F = Progress;
  if (OverloadActive) {
    if (Horizontal)
      F.right = Overload.right;
    else
      F.top = Overload.top;
  }
  const bool AtMax = Position >= Max;
  auto Fill = [&](const TRect& R, TColor C) {
    if (R.right <= R.left || R.bottom <= R.top) return;
    BC->Brush()->SetColor(C);
    BC->FillRect(R);
  };
  auto Along = [&](int A, int Bv) { return Horizontal ? TRect{A, F.top, Bv, F.bottom} : TRect{F.left, A, F.right, Bv}; };
  auto CopyTile = [&](int A, int Bv) {
    // Columns (rows) A..B-1 from the theme's tile.
    for (int I = A; I < Bv; ++I) {
      if (Horizontal)
        BitBlt(DC, I, F.top, 1, F.bottom - F.top, Tile->Canvas()->Handle(), 0, 0, SRCCOPY);
      else
        BitBlt(DC, F.left, I, F.right - F.left, 1, Tile->Canvas()->Handle(), 0, 0, SRCCOPY);
    }
  };
  // The gradient colour at a coordinate along the bar.
  auto GradientAt = [&](int I) {
    if (OverloadActive && (Horizontal ? I >= Overload.left : I < Overload.bottom)) {
      if (Horizontal) return ProgressBlend(OverloadBeginColor, OverloadEndColor, I - Overload.left, Overload.left);
      return ProgressBlend(OverloadBeginColor, OverloadEndColor, Overload.bottom - I, Overload.bottom);
    }
    if (Horizontal) return ProgressBlend(BeginColor, EndColor, I - F.left, W);
    return ProgressBlend(BeginColor, EndColor, F.bottom - I, H);
  };
  switch (Style) {
    case cxbsSolid:
      if (OverloadActive) {
        Fill(Progress, BeginColor);
        Fill(Overload, OverloadBeginColor);
      } else {
        Fill(F, BeginColor);
      }
      ProgressBevel(DC, F, BarBevelOuter);
      break;
    case cxbsGradient:
      if (Horizontal) {
        for (int X = F.left; X < F.right; ++X)
          if (Themed)
            CopyTile(X, X + 1);
          else
            Fill(TRect{X, F.top, X + 1, F.bottom}, GradientAt(X));
      } else {
        for (int Y = F.bottom - 1; Y >= F.top; --Y)
          if (Themed)
            CopyTile(Y, Y + 1);
          else
            Fill(TRect{F.left, Y, F.right, Y + 1}, GradientAt(Y));
      }
      if (!Themed) ProgressBevel(DC, F, BarBevelOuter);
      break;
    case cxbsLEDs:
    case cxbsGradientLEDs:
    case cxbsBitmapLEDs: {
      const bool Gradient = Style == cxbsGradientLEDs, Bitmap = Style == cxbsBitmapLEDs;
      if (Bitmap && !Image) break;
      int P;
      if (Bitmap) {
        const int Thick = Horizontal ? F.bottom - F.top : F.right - F.left;
        const int U = std::min(Horizontal ? Image->Width() : Image->Height(), Thick);
        P = U + 2;
        BC->Brush()->SetBitmap(Image.get());
      } else if (Gradient) {
        P = Horizontal ? int(std::trunc(2.0 * (F.bottom - F.top) / 3)) + 2 : int(std::trunc(2.0 * (F.right - F.left) / 3)) + 2;
      } else {
        P = Horizontal ? int(std::trunc(2.0 * H / 3)) + 2 : int(std::trunc(2.0 * W / 3)) + 2;
      }
      if (P < 3) P = 3;
      TColor Color = BeginColor;
      auto Block = [&](int A, int Bv, int Boundary) {
        if (Bv <= A) return;
        if (Bitmap) {
          BC->FillRect(Along(A, Bv));
          return;
        }
        if (Gradient && Themed) {
          CopyTile(A, Bv);
          return;
        }
        const TColor C = Gradient ? GradientAt(Boundary) : Color;
        Fill(Along(A, Bv), C);
        ProgressBevel(DC, Along(A, Bv), BarBevelOuter);
      };
      int Last = 0;
      bool Reached = false;
      if (Horizontal) {
        for (int X = F.left; X < F.right; ++X) {
          if ((X - F.left) % P != 0) continue;
          if (!Gradient && !Bitmap && OverloadActive && X >= Overload.left - 1) Color = OverloadBeginColor;
          if (X - P >= F.left) Block(X - P, X - 2, X);
          Last = X;
          Reached = true;
          if (F.right - X - 2 < P) {
            if (Gradient && Themed)
              CopyTile(X, F.right + 1);
            else
              Block(X, F.right, X);
            break;
          }
        }
        if (AtMax) Block(Reached ? Last : 0, F.right, Reached ? Last : 0);
      } else {
        for (int Y = F.bottom - 1; Y >= F.top; --Y) {
          if ((F.bottom - Y - 1) % P != 0) continue;
          if (!Gradient && !Bitmap && OverloadActive && Y < Overload.bottom) Color = OverloadBeginColor;
          if (Y + P <= F.bottom) {
            if (Gradient && Themed)
              CopyTile(Y + 3, Y + P + 1);
            else
              Block(Y + 2, Y + P, Y);
          }
          Last = Y;
          Reached = true;
          if (Y - F.top < P) {
            if (Gradient && Themed)
              CopyTile(F.top, Y + 1);
            else
              Block(F.top, Y, Y);
            break;
          }
        }
        if (AtMax) {
          const int Boundary = Reached ? Last : 0;
          if (Gradient && Themed)
            CopyTile(F.top, Boundary + 1);
          else
            Block(F.top, Boundary, Boundary);
        }
      }
      if (Bitmap) BC->Brush()->SetBitmap(nullptr);
      break;
    }
    case cxbsBitmap:
      if (Image) {
        BC->Brush()->SetBitmap(Image.get());
        BC->FillRect(F);
        BC->Brush()->SetBitmap(nullptr);
      }
      break;
  }
  if (PeakShown) Fill(Peak, PeakColor);
  if (ShowText) {
    const String T = GetText();
    BC->Font()->Assign(Font ? Font : &ACanvas.GetFont());
    const bool VerticalText = TextOrientation == cxorVertical;
    if (VerticalText) {
      // A copy turned a quarter clockwise; a face that cannot turn is replaced by "Arial".
      if (!SelectRotatedFont(BC, BC->Font(), 270)) {
        BC->Font()->SetName("Arial");
        SelectRotatedFont(BC, BC->Font(), 270);
      }
    }
    const TSize Ext = BC->TextExtent(T);
    int X, Y;
    if (VerticalText) {
      X = (W - Ext.cy) / 2 + Ext.cy;
      Y = (H - Ext.cx) / 2;
    } else {
      X = (W - Ext.cx) / 2;
      Y = (H - Ext.cy) / 2;
    }
    PaintReadableText(B, T, X, Y, F);
  }
  BitBlt(ACanvas.Handle(), BarRect.left, BarRect.top, W, H, DC, 0, 0, SRCCOPY);
  ACanvas.SetFont(SavedFont);
}

// ---- The control ---------------------------------------------------------------------------------------------

TcxCustomProgressBar::TcxCustomProgressBar(TComponent* AOwner) : TcxCustomEdit(AOwner) { InitializeProgressBar(); }

TcxCustomProgressBar::TcxCustomProgressBar(TComponent* AOwner, bool AIsInplace) : TcxCustomEdit(AOwner, AIsInplace) {
  InitializeProgressBar();
}

void TcxCustomProgressBar::InitializeProgressBar() {
  cxRegisterProgressBar();
  UpdateEditorClasses();
  TControlStyle S = ControlStyle();
  for (TControlStyleItem I : {csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks}) S.Exclude(I);
  SetControlStyle(S);
  SetBounds(Left(), Top(), 121, 21);
  FEditValue = Variant(0.0);
}

double TcxCustomProgressBar::Position() { return BarViewInfo() ? BarViewInfo()->Position : 0; }

void TcxCustomProgressBar::SetPosition(double Value) {
  if (Value == Position()) return;
  TcxCustomProgressBarProperties* P = ActiveProperties();
  if (!IsLoading() && P->Min() < P->Max()) Value = std::min(std::max(Value, P->Min()), P->Max());
  SetEditValue(Variant(Value));
}

TcxContainerStyleValues TcxCustomProgressBar::GetUnstoredStyleValues() {
  TcxContainerStyleValues V = TcxCustomEdit::GetUnstoredStyleValues();
  V.Include(csvHotTrack);
  return V;
}

void TcxCustomProgressBar::CheckEditValue() {
  TcxCustomProgressBarProperties* P = ActiveProperties();
  if (!(P->Min() < P->Max()) || FCheckingEditValue) return;
  FCheckingEditValue = true;
  const double V = TcxCustomProgressBarProperties::DisplayNumber(FEditValue);
  try {
    if (V < P->Min())
      ApplyEditValue(Variant(P->Min()), false);
    else if (V > P->Max())
      ApplyEditValue(Variant(P->Max()), false);
  } catch (...) {
    FCheckingEditValue = false;
    throw;
  }
  FCheckingEditValue = false;
}

void TcxCustomProgressBar::CheckEditValueIfUnbound() {
  if (IsInplace() || IsBoundToDataSet()) return;
  CheckEditValue();
}

void TcxCustomProgressBar::HandlePropertiesChanged(TObject* Sender) {
  TcxObjectLinkScope Link(this);
  CheckEditValueIfUnbound();
  if (!Link.Alive()) return;
  if (BarViewInfo()) BarViewInfo()->Position = ActiveProperties()->ClampPosition(BarViewInfo()->Position);
  TcxCustomEdit::HandlePropertiesChanged(Sender);
  if (Link.Alive() && ActiveProperties()->Transparent()) Invalidate();
}

void TcxCustomProgressBar::SynchronizeDisplayValue() {
  TcxCustomProgressBarProperties* P = ActiveProperties();
  if (BarViewInfo()) BarViewInfo()->Position = P->ClampPosition(TcxCustomProgressBarProperties::DisplayNumber(FEditValue));
  TcxObjectLinkScope Link(this);
  RefreshAtMousePos();
  // The refresh lays the bar and its text out for the new value but repaints only a changed
  // frame: the bar itself is drawn again here.
  if (Link.Alive()) Invalidate();
}

// ---- Published control ---------------------------------------------------------------------------------------

TcxProgressBar::TcxProgressBar(TComponent* AOwner) : TcxCustomProgressBar(AOwner) { UpdateEditorClasses(); }

void TcxProgressBar::PublishProperties(TPublisher<TcxProgressBar>& P) {
  using T = TcxProgressBar;
  P.Property("Position", &T::Position, &T::SetPosition)
      .StoredFunction([](const TObject* O) { return const_cast<T*>(static_cast<const T*>(O))->Position() != 0; });
  P.Property("Properties", &T::Properties, &T::SetProperties);
  P.Property("Transparent", &T::Transparent, &T::SetTransparent).Default(false);
  P.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
}
