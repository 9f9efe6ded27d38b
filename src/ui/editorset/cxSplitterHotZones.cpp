// The hot-zone styles of the splitter: layout of the hot zone and its parts, and drawing.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/classes/TypInfo.h"
#include "ui/editorset/cxExtEditUtils.h"
#include "ui/editorset/cxSplitter.h"
#include "ui/foundation/cxClasses.h"
#include "ui/foundation/cxGraphics.h"

namespace {

bool IsVerticalDirection(TcxSplitterDirection D) { return D == cxsdLeft || D == cxsdRight; }

// One-pixel strip fill; FillRect leaves the right column and bottom row alone.
void HotZonePixels(TcxCanvas& C, int X1, int Y1, int X2, int Y2, TColor Color) {
  C.FillRect(TRect{X1, Y1, X2 + 1, Y2 + 1}, Color);
}

// A segment list written as "x1,y1:x2,y2;..." with each coordinate one of L, T, R, B followed by
// an optional offset ("R-4", "T+3"), the coordinates of the hot-zone rectangle.
void DrawHotZoneSegments(TcxCanvas& C, const TRect& H, const char* Pattern, TColor Color) {
  auto Value = [&](const char*& P) {
    int Base = 0;
    switch (*P++) {
      case 'L': Base = H.left; break;
      case 'T': Base = H.top; break;
      case 'R': Base = H.right; break;
      default: Base = H.bottom; break;
    }
    if (*P == '+' || *P == '-') {
      const int Sign = *P++ == '-' ? -1 : 1;
      int N = 0;
      while (*P >= '0' && *P <= '9') N = N * 10 + (*P++ - '0');
      Base += Sign * N;
    }
    return Base;
  };
  for (const char* P = Pattern; *P;) {
    const int X1 = Value(P);
    ++P;  // ','
    const int Y1 = Value(P);
    ++P;  // ':'
    const int X2 = Value(P);
    ++P;  // ','
    const int Y2 = Value(P);
    if (*P == ';') ++P;
    DrawColoredLine(C.Canvas(), Color, TPoint{X1, Y1}, TPoint{X2, Y2});
  }
}

// The tab outline of the MediaPlayer8 style per direction: the outline in the shadow colour,
// then the highlight of the normal and of the pressed look.
struct TMediaPlayer8Outline {
  const char* Outline;
  const char* Normal;
  const char* Clicked;
};
// Indexed by TcxSplitterDirection (right, left, down, up).
const TMediaPlayer8Outline MediaPlayer8Outlines[4] = {
    {"L,B-4:L,T+3;R,B:R,T;L+1,B-2:L+1,B-4;L+1,T+2:L+1,T+4;L+2,B-1:L+4,B-1;L+2,T+1:L+4,T+1;L+4,B:R,B;L+4,T:R+1,T",
     "L+1,B-4:L+1,T+3;L+2,T+2:L+2,T+4;L+2,T+2:L+4,T+2;L+4,T+1:R,T+1;L+2,B-2:L+2,B-4;L+2,B-2:L+4,B-2;L+4,B-1:L+5,B-1",
     "R-1,B-1:R-1,T+1;L+2,B-2:L+4,B-2;L+4,B-1:L+7,B-1"},
    {"R,B-4:R,T+3;L,B:L,T;R-1,B-2:R-1,B-4;R-1,T+2:R-1,T+4;R-2,B-1:R-4,B-1;R-2,T+1:R-4,T+1;R-4,B:L,B;R-3,T:L-1,T",
     "L+1,B-1:L+1,T+1;L+1,T+1:L+4,T+1;L+4,T+2:L+6,T+2",
     "L+3,T+1:L+4,T+1;L+4,T+2:L+6,T+2;L+5,T+2:L+5,T+4;L+6,T+4:L+6,B-3;L+1,B-1:L+4,B-1;L+4,B-2:L+6,B-2;L+5,B-2:L+5,B-4"},
    {"L+4,T:R-3,T;L,B:R,B;L+2,T+1:L+4,T+1;R-2,T+1:R-4,T+1;L+1,T+2:L+1,T+4;R-1,T+2:R-1,T+4;L,T+4:L,B;R,T+4:R,B+1",
     "L+4,T+1:R-3,T+1;R-2,T+2:R-4,T+2;R-2,T+2:R-2,T+4;R-1,T+4:R-1,B;L+2,T+2:L+4,T+2;L+2,T+2:L+2,T+4;L+1,T+4:L+1,T+5",
     "L+1,B-1:R-1,B-1;L+2,T+2:L+2,T+4;L+1,T+4:L+1,T+7"},
    {"L+4,B:R-3,B;L,T:R,T;L+2,B-1:L+4,B-1;R-2,B-1:R-4,B-1;L+1,B-2:L+1,B-4;R-1,B-2:R-1,B-4;L,B-4:L,T;R,B-3:R,T-1",
     "L+1,T+1:R-1,T+1;L+2,B-2:L+2,B-4;L+1,B-4:L+1,B-7",
     "L+4,B-1:R-3,B-1;R-2,B-2:R-4,B-2;R-2,B-2:R-2,B-4;R-1,B-4:R-1,T;L+2,B-2:L+4,B-2;L+2,B-2:L+2,B-4;L+1,B-4:L+1,B-5"},
};

struct THotZoneRegistryHolder {
  std::unique_ptr<TcxRegisteredClasses> Registry;
};
THotZoneRegistryHolder& HotZoneRegistryHolder() {
  static THotZoneRegistryHolder Holder;
  return Holder;
}

}  // namespace

// ---- Shared drawing -----------------------------------------------------------------------------

void DrawHotZoneArrow(TcxCanvas& ACanvas, const TRect& R, bool AHighlighted, bool AClicked, TColor AArrowColor,
                      TColor AArrowHighlightColor, TcxSplitterDirection ADirection) {
  const TColor Color = AHighlighted && !AClicked ? AArrowHighlightColor : AArrowColor;
  const bool Vertical = IsVerticalDirection(ADirection);
  int N = Vertical ? R.bottom - R.top : R.right - R.left;
  if (N % 2 != 0) --N;
  const int C = (Vertical ? R.top : R.left) + N / 2 + 1;
  const int Start = Vertical ? R.left : R.top;
  for (int I = 0; I <= 3; ++I) {
    int From, To;
    if (ADirection == cxsdRight || ADirection == cxsdDown) {
      From = I == 3 ? Start + 2 : Start + 4 - I;
      To = Start + 5 - I;
    } else {
      From = Start + 2 + I;
      To = I == 3 ? Start + 5 : Start + 3 + I;
    }
    for (int Across : {C - I, C + I}) {
      if (Vertical)
        HotZonePixels(ACanvas, From, Across, To, Across, Color);
      else
        HotZonePixels(ACanvas, Across, From, Across, To, Color);
      if (I == 0) break;
    }
  }
}

void DrawHotZoneDots(TcxCanvas& ACanvas, const TRect& R, TcxHotZoneDotsKind AKind, bool AFromStart,
                     TColor ALightColor, TColor AShadowColor, TcxSplitterDirection ADirection, int AStep, int AOffset) {
  const bool Vertical = IsVerticalDirection(ADirection);
  const int Start = Vertical ? R.top : R.left, End = Vertical ? R.bottom : R.right;
  const int Across = (Vertical ? R.left : R.top) + AOffset;
  auto Dot = [&](int P) {
    const int X = Vertical ? Across : P, Y = Vertical ? P : Across;
    if (AKind == hzdkA) {
      ACanvas.FillRect(TRect{X, Y, X + 2, Y + 2}, ALightColor);
      ACanvas.FillRect(TRect{X + 1, Y + 1, X + 3, Y + 3}, AShadowColor);
    } else {
      ACanvas.FillRect(TRect{X + 1, Y + 1, X + 3, Y + 3}, ALightColor);
      ACanvas.FillRect(TRect{X, Y, X + 2, Y + 2}, AShadowColor);
    }
  };
  if (AFromStart) {
    for (int P = Start + AStep; P + AStep <= End; P += AStep + 2) Dot(P);
  } else {
    for (int P = End - 2 * AStep; P >= Start; P -= AStep + 2) Dot(P);
  }
}

TcxRegisteredClasses* GetHotZoneStyleRegistry() {
  THotZoneRegistryHolder& H = HotZoneRegistryHolder();
  if (!H.Registry) {
    H.Registry = std::make_unique<TcxRegisteredClasses>(false);
    H.Registry->Register(TcxMediaPlayer8Style::StaticClass(), TranslateResourceText("MediaPlayer8"));
    H.Registry->Register(TcxMediaPlayer9Style::StaticClass(), TranslateResourceText("MediaPlayer9"));
    H.Registry->Register(TcxXPTaskBarStyle::StaticClass(), TranslateResourceText("XPTaskBar"));
    H.Registry->Register(TcxSimpleStyle::StaticClass(), TranslateResourceText("Simple"));
  }
  return H.Registry.get();
}

void cxFinalizeSplitter() {
  THotZoneRegistryHolder& H = HotZoneRegistryHolder();
  if (!H.Registry) return;
  for (TClass C : {TcxMediaPlayer8Style::StaticClass(), TcxMediaPlayer9Style::StaticClass(),
                   TcxXPTaskBarStyle::StaticClass(), TcxSimpleStyle::StaticClass()})
    H.Registry->Unregister(C);
  H.Registry.reset();
}

// ---- TcxHotZoneStyle ---------------------------------------------------------------------------------

void TcxHotZoneStyle::PublishProperties(TPublisher<TcxHotZoneStyle>& P) {
  using T = TcxHotZoneStyle;
  P.Property("SizePercent", &T::SizePercent, &T::SetSizePercent).Default(30);
  P.Property("Visible", &T::Visible, &T::SetVisible).Default(true);
}

TcxHotZoneStyle::TcxHotZoneStyle(TcxCustomSplitter* AOwner) : FOwner(AOwner) {}
TcxHotZoneStyle::~TcxHotZoneStyle() { FOwner = nullptr; }

void TcxHotZoneStyle::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxHotZoneStyle*>(Source)) {
    SetSizePercent(S->SizePercent());
    SetVisible(S->Visible());
    return;
  }
  TPersistent::Assign(Source);
}

void TcxHotZoneStyle::SetSizePercent(TcxNaturalNumber Value) {
  if (Value < 1) Value = 1;
  if (Value == FSizePercent) return;
  FSizePercent = Value;
  Changed();
}

void TcxHotZoneStyle::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  Changed();
}

void TcxHotZoneStyle::ApplyColor(TColor& AField, TColor Value) {
  if (AField == Value) return;
  AField = Value;
  Changed();
}

void TcxHotZoneStyle::Changed() {
  if (FOwner) FOwner->HotZoneStyleChanged();
}

TcxSplitterDirection TcxHotZoneStyle::GetDirection() { return FOwner ? FOwner->GetArrowDirection() : cxsdRight; }

TColor TcxHotZoneStyle::SplitterColor() const { return FOwner ? FOwner->Color() : clBtnFace; }

TRect TcxHotZoneStyle::CalculateHotZoneRect(const TRect& ABounds) {
  const bool Vertical = IsVerticalDirection(GetDirection());
  const Int64 L = Vertical ? ABounds.bottom - ABounds.top : ABounds.right - ABounds.left;
  // In 64 bits: the percentage may be as large as an integer goes.
  const Int64 Len = Int64(FSizePercent) * L / 100;
  auto Clamp = [](Int64 V) { return int(std::clamp<Int64>(V, -0x3FFFFFFF, 0x3FFFFFFF)); };
  const int Start = Clamp(L / 2 - Len / 2), End = Clamp(L / 2 - Len / 2 + Len);
  if (Vertical)
    FHotZoneRect = TRect{ABounds.left, Start, ABounds.left + 7, End};
  else
    FHotZoneRect = TRect{Start, ABounds.top, End, ABounds.top + 7};
  CalculateParts(FHotZoneRect);
  return FHotZoneRect;
}

void TcxHotZoneStyle::DrawFrame(TcxCanvas& ACanvas, const TRect& ARect, bool AHighlighted, bool AClicked,
                                TRect& AHotZoneRect) {
  AHotZoneRect = CalculateHotZoneRect(ARect);
  ACanvas.Canvas()->Lock();
  ACanvas.SetBrushColor(SplitterColor());
  DrawBackground(ACanvas, AHotZoneRect, AHighlighted, AClicked);
  DrawParts(ACanvas, AHotZoneRect, AHighlighted, AClicked);
  ACanvas.Canvas()->Unlock();
}

// ---- TcxMediaPlayer9Style ------------------------------------------------------------------------------

void TcxMediaPlayer9Style::PublishProperties(TPublisher<TcxMediaPlayer9Style>& P) {
  using T = TcxMediaPlayer9Style;
  P.Property("ArrowColor", &T::ArrowColor, &T::SetArrowColor).Default(clWindowText).IntegerType("TColor");
  P.Property("ArrowHighlightColor", &T::ArrowHighlightColor, &T::SetArrowHighlightColor)
      .Default(clBlue)
      .IntegerType("TColor");
  P.Property("LightColor", &T::LightColor, &T::SetLightColor).Default(clWindow).IntegerType("TColor");
  P.Property("BorderColor", &T::BorderColor, &T::SetBorderColor).Default(clBtnShadow).IntegerType("TColor");
  P.Property("ShadowStartColor", &T::ShadowStartColor, &T::SetShadowStartColor)
      .Default(TColor(RGB(205, 230, 245)))
      .IntegerType("TColor");
  P.Property("ShadowHighlightStartColor", &T::ShadowHighlightStartColor, &T::SetShadowHighlightStartColor)
      .Default(TColor(RGB(195, 245, 175)))
      .IntegerType("TColor");
}

TcxMediaPlayer9Style::TcxMediaPlayer9Style(TcxCustomSplitter* AOwner)
    : TcxHotZoneStyle(AOwner),
      FShadowStartColor(TColor(RGB(205, 230, 245))),
      FShadowHighlightStartColor(TColor(RGB(195, 245, 175))) {}

void TcxMediaPlayer9Style::Assign(TPersistent* Source) {
  TcxHotZoneStyle::Assign(Source);
  if (auto* S = dynamic_cast<TcxMediaPlayer9Style*>(Source)) {
    SetArrowColor(S->ArrowColor());
    SetArrowHighlightColor(S->ArrowHighlightColor());
    SetLightColor(S->LightColor());
    SetBorderColor(S->BorderColor());
    SetShadowStartColor(S->ShadowStartColor());
    SetShadowHighlightStartColor(S->ShadowHighlightStartColor());
  }
}

void TcxMediaPlayer9Style::CalculateParts(const TRect& H) {
  if (IsVerticalDirection(GetDirection())) {
    const int C = H.top + (H.bottom - H.top) / 2;
    FArrowRect = TRect{H.left, C - 7, H.left + 7, C + 7};
  } else {
    const int C = H.left + (H.right - H.left) / 2;
    FArrowRect = TRect{C - 7, H.top, C + 7, H.top + 7};
  }
}

void TcxMediaPlayer9Style::DrawHotZone(TcxCanvas& ACanvas, const TRect& ARect, bool AHighlighted, bool AClicked,
                                       TRect& AHotZoneRect) {
  DrawFrame(ACanvas, ARect, AHighlighted, AClicked, AHotZoneRect);
}

void TcxMediaPlayer9Style::DrawBackground(TcxCanvas& ACanvas, const TRect& H, bool AHighlighted, bool AClicked) {
  const bool Vertical = IsVerticalDirection(GetDirection());
  TRect G = H;
  if (Vertical)
    ExtendRectSides(G, 0, 1, 0, -1);
  else
    ExtendRectSides(G, 1, 0, -1, 0);
  ACanvas.FillRect(G, FLightColor);
  TRect Inner;
  DrawEdgeFrame(ACanvas, G, FBorderColor, FBorderColor, Inner);
  TCanvas* C = ACanvas.Canvas();
  const int L = H.left, T = H.top, R = H.right, B = H.bottom;
  if (Vertical) {
    DrawColoredLine(C, FLightColor, {L + 2, T + 1}, {R - 1, T + 1});
    DrawColoredLine(C, FBorderColor, {L + 1, T}, {R, T});
    DrawColoredLine(C, FLightColor, {L + 2, B - 1}, {R - 1, B - 1});
    DrawColoredLine(C, FBorderColor, {L + 1, B}, {R, B});
  } else {
    DrawColoredLine(C, FLightColor, {L + 1, T + 2}, {L + 1, B - 1});
    DrawColoredLine(C, FBorderColor, {L, T + 1}, {L, B});
    DrawColoredLine(C, FLightColor, {R - 1, T + 2}, {R - 1, B - 1});
    DrawColoredLine(C, FBorderColor, {R, T + 1}, {R, B});
  }
  const TColor Start = AHighlighted ? FShadowHighlightStartColor : FShadowStartColor;
  const int O = AClicked ? 1 : 4, S = AClicked ? 0 : 2, A = AClicked ? -60 : 0, Step = AClicked ? 30 : -30;
  auto Shade = [&](int K) {
    const int D = A + K * Step;
    return BrightenColor(Start, D, D, D);
  };
  if (Vertical) {
    DrawColoredLine(C, Shade(0), {L + O, T + S}, {L + O, B + S - 2});
    DrawColoredLine(C, Shade(1), {L + O + 1, T + S + 1}, {L + O + 1, B + S - 2});
    DrawColoredLine(C, Shade(2), {L + O + 2, T + S + 1}, {L + O + 2, B + S - 3});
  } else {
    DrawColoredLine(C, Shade(0), {L + S, T + O}, {R + S - 2, T + O});
    DrawColoredLine(C, Shade(1), {L + S + 1, T + O + 1}, {R + S - 2, T + O + 1});
    DrawColoredLine(C, Shade(2), {L + S + 1, T + O + 2}, {R + S - 3, T + O + 2});
  }
  C->Pen()->SetColor(SplitterColor());
  C->Brush()->SetColor(SplitterColor());
}

void TcxMediaPlayer9Style::DrawParts(TcxCanvas& ACanvas, const TRect& H, bool AHighlighted, bool AClicked) {
  DrawHotZoneArrow(ACanvas, FArrowRect, AHighlighted, AClicked, FArrowColor, FArrowHighlightColor, GetDirection());
}

// ---- TcxMediaPlayer8Style ------------------------------------------------------------------------------

void TcxMediaPlayer8Style::PublishProperties(TPublisher<TcxMediaPlayer8Style>& P) {
  using T = TcxMediaPlayer8Style;
  P.Property("ArrowColor", &T::ArrowColor, &T::SetArrowColor).Default(clWindowText).IntegerType("TColor");
  P.Property("ArrowHighlightColor", &T::ArrowHighlightColor, &T::SetArrowHighlightColor)
      .Default(clWindow)
      .IntegerType("TColor");
  P.Property("LightColor", &T::LightColor, &T::SetLightColor).Default(clWindow).IntegerType("TColor");
  P.Property("ShadowColor", &T::ShadowColor, &T::SetShadowColor).Default(clBtnShadow).IntegerType("TColor");
}

TcxMediaPlayer8Style::TcxMediaPlayer8Style(TcxCustomSplitter* AOwner) : TcxHotZoneStyle(AOwner) {}

void TcxMediaPlayer8Style::Assign(TPersistent* Source) {
  TcxHotZoneStyle::Assign(Source);
  if (auto* S = dynamic_cast<TcxMediaPlayer8Style*>(Source)) {
    SetArrowColor(S->ArrowColor());
    SetArrowHighlightColor(S->ArrowHighlightColor());
    SetLightColor(S->LightColor());
    SetShadowColor(S->ShadowColor());
  }
}

void TcxMediaPlayer8Style::CalculateParts(const TRect& H) {
  const bool Vertical = IsVerticalDirection(GetDirection());
  const int Start = Vertical ? H.top : H.left, End = Vertical ? H.bottom : H.right;
  const int Half = (End - Start - 27) / 2;
  auto Along = [&](int A, int B, int Across) {
    return Vertical ? TRect{H.left, A, H.left + Across, B} : TRect{A, H.top, B, H.top + Across};
  };
  const int Thickness = Vertical ? H.right - H.left : H.bottom - H.top;
  FStartDotsRect = Along(Start + 4, Start + 4 + Half, Thickness);
  FArrowRect = Along(Start + Half + 4, Start + Half + 23, 7);
  FEndDotsRect = Along(End - Half - 4, End - 4, Thickness);
}

void TcxMediaPlayer8Style::DrawHotZone(TcxCanvas& ACanvas, const TRect& ARect, bool AHighlighted, bool AClicked,
                                       TRect& AHotZoneRect) {
  DrawFrame(ACanvas, ARect, AHighlighted, AClicked, AHotZoneRect);
}

void TcxMediaPlayer8Style::DrawBackground(TcxCanvas& ACanvas, const TRect& H, bool AHighlighted, bool AClicked) {
  ACanvas.Canvas()->Pen()->SetColor(SplitterColor());
  ACanvas.FillRect(H, SplitterColor());
  const TMediaPlayer8Outline& O = MediaPlayer8Outlines[GetDirection()];
  DrawHotZoneSegments(ACanvas, H, O.Outline, FShadowColor);
  DrawHotZoneSegments(ACanvas, H, AClicked ? O.Clicked : O.Normal, FLightColor);
}

void TcxMediaPlayer8Style::DrawArrowButton(TcxCanvas& ACanvas, bool AHighlighted, bool AClicked) {
  ACanvas.FillRect(FArrowRect, SplitterColor());
  TRect Inner;
  if (AClicked)
    DrawEdgeFrame(ACanvas, FArrowRect, FLightColor, FShadowColor, Inner);
  else
    DrawEdgeFrame(ACanvas, FArrowRect, FShadowColor, FLightColor, Inner);
  DrawHotZoneArrow(ACanvas, FArrowRect, AHighlighted, AClicked, FArrowColor, FArrowHighlightColor, GetDirection());
}

void TcxMediaPlayer8Style::DrawParts(TcxCanvas& ACanvas, const TRect& H, bool AHighlighted, bool AClicked) {
  const TcxHotZoneDotsKind Kind = AClicked ? hzdkB : hzdkA;
  DrawHotZoneDots(ACanvas, FStartDotsRect, Kind, false, FShadowColor, FLightColor, GetDirection(), 3, 3);
  DrawHotZoneDots(ACanvas, FEndDotsRect, Kind, true, FShadowColor, FLightColor, GetDirection(), 3, 3);
  DrawArrowButton(ACanvas, AHighlighted, AClicked);
}

// ---- TcxXPTaskBarStyle -----------------------------------------------------------------------------------

void TcxXPTaskBarStyle::PublishProperties(TPublisher<TcxXPTaskBarStyle>& P) {
  using T = TcxXPTaskBarStyle;
  P.Property("LightColor", &T::LightColor, &T::SetLightColor).Default(clWindow).IntegerType("TColor");
  P.Property("ShadowColor", &T::ShadowColor, &T::SetShadowColor).Default(clBtnShadow).IntegerType("TColor");
}

TcxXPTaskBarStyle::TcxXPTaskBarStyle(TcxCustomSplitter* AOwner) : TcxHotZoneStyle(AOwner) {}

void TcxXPTaskBarStyle::Assign(TPersistent* Source) {
  TcxHotZoneStyle::Assign(Source);
  if (auto* S = dynamic_cast<TcxXPTaskBarStyle*>(Source)) {
    SetLightColor(S->LightColor());
    SetShadowColor(S->ShadowColor());
  }
}

void TcxXPTaskBarStyle::CalculateParts(const TRect& H) {
  if (IsVerticalDirection(GetDirection())) {
    FFirstDotsRect = TRect{H.left + 1, H.top, H.right / 2, H.bottom};
    FSecondDotsRect = TRect{H.right / 2 + 1, H.top + 3, H.right, H.bottom};
  } else {
    FFirstDotsRect = TRect{H.left, H.top + 1, H.right, H.bottom / 2};
    FSecondDotsRect = TRect{H.left + 3, H.bottom / 2 + 1, H.right, H.bottom};
  }
}

void TcxXPTaskBarStyle::DrawHotZone(TcxCanvas& ACanvas, const TRect& ARect, bool AHighlighted, bool AClicked,
                                    TRect& AHotZoneRect) {
  DrawFrame(ACanvas, ARect, AHighlighted, AClicked, AHotZoneRect);
}

void TcxXPTaskBarStyle::DrawBackground(TcxCanvas& ACanvas, const TRect& H, bool AHighlighted, bool AClicked) {
  ACanvas.FillRect(H, SplitterColor());
}

void TcxXPTaskBarStyle::DrawParts(TcxCanvas& ACanvas, const TRect& H, bool AHighlighted, bool AClicked) {
  const TcxHotZoneDotsKind Kind = AClicked ? hzdkA : hzdkB;
  DrawHotZoneDots(ACanvas, FFirstDotsRect, Kind, true, FShadowColor, FLightColor, GetDirection(), 4, 0);
  DrawHotZoneDots(ACanvas, FSecondDotsRect, Kind, true, FShadowColor, FLightColor, GetDirection(), 4, 0);
}

// ---- TcxSimpleStyle ----------------------------------------------------------------------------------------

void TcxSimpleStyle::PublishProperties(TPublisher<TcxSimpleStyle>& P) {
  using T = TcxSimpleStyle;
  P.Property("ArrowColor", &T::ArrowColor, &T::SetArrowColor).Default(clWindowText).IntegerType("TColor");
  P.Property("ArrowHighlightColor", &T::ArrowHighlightColor, &T::SetArrowHighlightColor)
      .Default(clWindow)
      .IntegerType("TColor");
  P.Property("LightColor", &T::LightColor, &T::SetLightColor).Default(clWindow).IntegerType("TColor");
  P.Property("ShadowColor", &T::ShadowColor, &T::SetShadowColor).Default(clBtnShadow).IntegerType("TColor");
  P.Property("DotsColor", &T::DotsColor, &T::SetDotsColor).Default(clHighlight).IntegerType("TColor");
  P.Property("DotsShadowColor", &T::DotsShadowColor, &T::SetDotsShadowColor).Default(clWindow).IntegerType("TColor");
}

TcxSimpleStyle::TcxSimpleStyle(TcxCustomSplitter* AOwner) : TcxHotZoneStyle(AOwner) {}

void TcxSimpleStyle::Assign(TPersistent* Source) {
  TcxHotZoneStyle::Assign(Source);
  if (auto* S = dynamic_cast<TcxSimpleStyle*>(Source)) {
    SetArrowColor(S->ArrowColor());
    SetArrowHighlightColor(S->ArrowHighlightColor());
    SetLightColor(S->LightColor());
    SetShadowColor(S->ShadowColor());
    SetDotsColor(S->DotsColor());
    SetDotsShadowColor(S->DotsShadowColor());
  }
}

void TcxSimpleStyle::CalculateParts(const TRect& H) {
  if (IsVerticalDirection(GetDirection())) {
    FLTArrowRect = TRect{H.left, H.top + 5, H.right, H.top + 12};
    FRBArrowRect = TRect{H.left, H.bottom - 12, H.right, H.bottom - 5};
  } else {
    FLTArrowRect = TRect{H.left + 5, H.top, H.left + 12, H.bottom};
    FRBArrowRect = TRect{H.right - 12, H.top, H.right - 5, H.bottom};
  }
}

void TcxSimpleStyle::DrawHotZone(TcxCanvas& ACanvas, const TRect& ARect, bool AHighlighted, bool AClicked,
                                 TRect& AHotZoneRect) {
  DrawFrame(ACanvas, ARect, AHighlighted, AClicked, AHotZoneRect);
}

void TcxSimpleStyle::DrawBackground(TcxCanvas& ACanvas, const TRect& H, bool AHighlighted, bool AClicked) {
  TRect I, Unused;
  DrawEdgeFrame(ACanvas, H, FShadowColor, FShadowColor, I);
  ACanvas.FillRect(I, SplitterColor());
  if (AClicked)
    DrawEdgeFrame(ACanvas, I, SplitterColor(), FLightColor, Unused);
  else
    DrawEdgeFrame(ACanvas, I, FLightColor, SplitterColor(), Unused);
  const bool Vertical = IsVerticalDirection(GetDirection());
  const int Length = Vertical ? H.bottom - H.top : H.right - H.left;
  const int Pairs = (Length - 32) / 3 < 0 ? 0 : (Length - 32) / 3 + 1;
  const int Start = Vertical ? H.top : H.left;
  const int Middle = Vertical ? H.left + (H.right - H.left) / 2 : H.top + (H.bottom - H.top) / 2;
  const TColor First = AClicked ? FDotsColor : FDotsShadowColor, Second = AClicked ? FDotsShadowColor : FDotsColor;
  for (int K = 0; K < Pairs; ++K) {
    const int P = Start + 15 + 3 * K;
    if (Vertical) {
      HotZonePixels(ACanvas, Middle, P, Middle, P, First);
      HotZonePixels(ACanvas, Middle + 1, P + 1, Middle + 1, P + 1, Second);
    } else {
      HotZonePixels(ACanvas, P, Middle, P, Middle, First);
      HotZonePixels(ACanvas, P + 1, Middle + 1, P + 1, Middle + 1, Second);
    }
  }
}

void TcxSimpleStyle::DrawParts(TcxCanvas& ACanvas, const TRect& H, bool AHighlighted, bool AClicked) {
  DrawHotZoneArrow(ACanvas, FLTArrowRect, AHighlighted, AClicked, FArrowColor, FArrowHighlightColor, GetDirection());
  DrawHotZoneArrow(ACanvas, FRBArrowRect, AHighlighted, AClicked, FArrowColor, FArrowHighlightColor, GetDirection());
}
