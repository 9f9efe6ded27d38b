#include "ui/foundation/dxOffice11.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "platform/gdi/Gdi.h"
#include "ui/foundation/cxLookAndFeelResources.h"
#include "ui/foundation/dxThemeManager.h"

TColor dxOffice11Colors[dxOffice11ColorCount + 1] = {};

namespace {

constexpr int BrushNumbers[] = {19, 20, 21, 22, 32, 39, 41, 42, 47, 48, 49, 50, 56};

struct TOffice11State {
  int Scheme = dxOffice11SchemeNone;
  bool Themed = false;
  int RefCount = 0;
  std::array<HBRUSH, dxOffice11ColorCount + 1> Brushes{};
  TColor FixedColor1 = 0;
  TColor FixedColor2 = 0;
  std::unique_ptr<TBitmap> SubMenuExpand;
  std::unique_ptr<TBitmap> ExpandMinus;
  std::unique_ptr<TBitmap> ExpandPlus;
};

TOffice11State& Office11State() {
  static TOffice11State S;
  return S;
}

int Rv(COLORREF C) { return GetRValue(C); }
int Gv(COLORREF C) { return GetGValue(C); }
int Bv(COLORREF C) { return GetBValue(C); }
BYTE ClampByte(int V) { return BYTE(std::clamp(V, 0, 255)); }
TColor MakeColor(int AR, int AG, int AB) { return TColor(RGB(ClampByte(AR), ClampByte(AG), ClampByte(AB))); }
COLORREF Office11Rgb(TColor C) { return ColorToRGB(C); }

TColor Sys(TColor C) { return TColor(ColorToRGB(C)); }

// ---- Scheme detection ------------------------------------------------------------------------

std::u16string UpperFileName(const std::u16string& APath) {
  size_t P = APath.find_last_of(u"\\/");
  std::u16string S = P == std::u16string::npos ? APath : APath.substr(P + 1);
  for (auto& Ch : S)
    if (Ch >= u'a' && Ch <= u'z') Ch = char16_t(Ch - u'a' + u'A');
  return S;
}

int DetectScheme() {
  if (!AreThemesAvailable()) return dxOffice11SchemeNone;
  std::u16string FileName, ColorName, SizeName;
  FileName.reserve(1024);
  ColorName.reserve(1024);
  SizeName.reserve(1024);
  if (GetCurrentThemeName(FileName, ColorName, SizeName) != S_OK) return dxOffice11SchemeNone;
  if (UpperFileName(FileName) != u"LUNA.MSSTYLES") return dxOffice11SchemeNone;
  std::u16string Variant = UpperFileName(ColorName);
  if (Variant == u"NORMALCOLOR") return dxOffice11SchemeBlue;
  if (Variant == u"HOMESTEAD") return dxOffice11SchemeOlive;
  if (Variant == u"METALLIC") return dxOffice11SchemeSilver;
  return dxOffice11SchemeNone;
}

// ---- The colour table ---------------------------------------------------------------------------

// The stored colours of the three schemes: number, then RGB for blue, olive, silver.
struct TStoredColor {
  int N;
  BYTE V[3][3];
};

constexpr TStoredColor StoredColors[] = {
    {1, {{158, 190, 245}, {217, 217, 167}, {215, 215, 229}}},
    {2, {{195, 218, 249}, {242, 240, 228}, {243, 243, 247}}},
    {3, {{221, 236, 254}, {244, 247, 222}, {243, 244, 250}}},
    {4, {{129, 169, 226}, {183, 198, 145}, {153, 151, 181}}},
    {5, {{117, 166, 241}, {176, 194, 140}, {179, 178, 200}}},
    {6, {{255, 248, 211}, {255, 248, 211}, {255, 248, 211}}},
    {7, {{254, 149, 82}, {254, 149, 82}, {254, 149, 82}}},
    {8, {{0, 53, 145}, {96, 119, 107}, {118, 116, 146}}},
    {9, {{255, 193, 118}, {255, 193, 118}, {255, 193, 118}}},
    {10, {{255, 221, 152}, {255, 221, 152}, {255, 221, 152}}},
    {11, {{59, 97, 156}, {96, 128, 88}, {124, 124, 148}}},
    {12, {{123, 164, 224}, {181, 196, 143}, {147, 145, 176}}},
    {19, {{39, 65, 118}, {81, 94, 51}, {84, 84, 117}}},
    {20, {{255, 255, 255}, {255, 255, 255}, {255, 255, 255}}},
    {21, {{106, 140, 203}, {96, 128, 88}, {110, 109, 143}}},
    {22, {{241, 249, 255}, {244, 247, 222}, {255, 255, 255}}},
    {23, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    {24, {{255, 255, 255}, {255, 255, 255}, {255, 255, 255}}},
    {25, {{42, 102, 201}, {116, 134, 94}, {122, 121, 153}}},
    {26, {{196, 219, 249}, {225, 222, 173}, {219, 218, 228}}},
    {29, {{255, 255, 255}, {255, 255, 255}, {255, 255, 255}}},
    {30, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    {31, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    {32, {{246, 246, 246}, {244, 244, 238}, {253, 250, 255}}},
    {39, {{0, 45, 150}, {117, 141, 94}, {124, 124, 148}}},
    {41, {{255, 238, 194}, {255, 238, 194}, {255, 238, 194}}},
    {42, {{0, 0, 128}, {63, 93, 56}, {75, 75, 111}}},
    {43, {{255, 244, 204}, {255, 244, 204}, {255, 244, 204}}},
    {44, {{255, 208, 145}, {255, 208, 145}, {255, 208, 145}}},
    {45, {{255, 211, 142}, {255, 211, 142}, {255, 211, 142}}},
    {46, {{254, 145, 78}, {254, 145, 78}, {254, 145, 78}}},
    {47, {{203, 225, 252}, {216, 227, 182}, {214, 211, 231}}},
    {48, {{255, 192, 111}, {255, 192, 111}, {255, 192, 111}}},
    {49, {{254, 128, 62}, {254, 128, 62}, {254, 128, 62}}},
    {50, {{169, 199, 240}, {197, 212, 159}, {192, 192, 211}}},
    {52, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    {53, {{141, 141, 141}, {141, 141, 141}, {141, 141, 141}}},
    {59, {{190, 218, 251}, {175, 186, 145}, {229, 229, 235}}},
    {60, {{251, 230, 148}, {251, 230, 148}, {251, 230, 148}}},
    {61, {{0, 45, 150}, {96, 128, 88}, {124, 124, 148}}},
    {62, {{196, 218, 250}, {242, 241, 228}, {243, 243, 247}}},
    {63, {{253, 238, 201}, {253, 238, 201}, {253, 238, 201}}},
    {64, {{55, 104, 185}, {115, 137, 84}, {112, 111, 145}}},
    {66, {{0, 45, 150}, {117, 141, 94}, {124, 124, 148}}},
    {67, {{211, 229, 251}, {242, 245, 219}, {240, 241, 248}}},
    {68, {{136, 174, 228}, {188, 201, 151}, {160, 158, 186}}},
    {69, {{255, 255, 220}, {255, 255, 220}, {255, 255, 220}}},
    {70, {{247, 192, 91}, {247, 192, 91}, {247, 192, 91}}},
    {71, {{251, 230, 148}, {251, 230, 148}, {251, 230, 148}}},
    {72, {{238, 149, 21}, {238, 149, 21}, {238, 149, 21}}},
    {73, {{232, 127, 8}, {232, 127, 8}, {232, 127, 8}}},
    {74, {{247, 218, 124}, {247, 218, 124}, {247, 218, 124}}},
    {75, {{89, 135, 214}, {175, 192, 130}, {168, 167, 191}}},
    {76, {{3, 56, 147}, {99, 122, 68}, {112, 111, 145}}},
    {77, {{255, 255, 255}, {255, 255, 255}, {255, 255, 255}}},
};

void ComputeThemedColors(int AScheme) {
  TColor* C = dxOffice11Colors;
  for (const auto& S : StoredColors) {
    const BYTE* V = S.V[AScheme - 1];
    C[S.N] = MakeColor(V[0], V[1], V[2]);
  }
  C[13] = BlendColorsPercent(C[5], C[3], 90);
  C[14] = BlendColorsPercent(C[6], C[3], 90);
  C[15] = BlendColorsPercent(C[7], C[3], 90);
  C[27] = C[3];
  C[28] = C[25];
  C[51] = C[41];
  C[54] = C[39];
  C[55] = C[1];
  C[58] = C[39];
  C[65] = C[12];
  C[78] = C[75];
  C[79] = C[76];
}

void ComputeSystemColors() {
  TColor* C = dxOffice11Colors;
  const TColor Face = Sys(clBtnFace), Shadow = Sys(clBtnShadow), Highlight = Sys(clBtnHighlight),
               Text = Sys(clBtnText), Window = Sys(clWindow), Selection = Sys(clHighlight),
               SelectionText = Sys(clHighlightText), GrayText = Sys(clGrayText);
  auto Light = [](int8_t P1, int8_t P2, int8_t P3) { return NearestScreenColor(MixSystemLightColor(P1, P2, P3)); };
  C[1] = Face;
  C[2] = BlendColorsPercent(Face, Window, 20);
  C[3] = BlendColorsPercent(Face, Window, 22);
  C[4] = BlendColorsPercent(Face, Window, 96);
  C[5] = BlendColorsPercent(Shadow, Window, 74);
  C[6] = Light(-15, 29, 86);
  C[7] = Light(42, 11, 47);
  C[8] = Shadow;
  C[9] = C[6];
  C[10] = C[7];
  C[11] = BlendColorsPercent(Face, Window, 85);
  C[12] = Face;
  C[13] = BlendColorsPercent(C[8], Window, 50);
  C[14] = BlendColorsPercent(C[9], Window, 50);
  C[15] = BlendColorsPercent(C[10], Window, 50);
  C[19] = BlendColorsPercent(Shadow, Window, 76);
  C[20] = Window;
  C[21] = BlendColorsPercent(Shadow, Window, 70);
  C[22] = MakeColor(255, 255, 255);
  C[23] = Text;
  C[24] = Window;
  C[25] = Shadow;
  C[26] = C[4];
  C[27] = C[3];
  C[28] = C[25];
  C[29] = Highlight;
  C[30] = Text;
  C[31] = Text;
  C[32] = Window;
  C[39] = Shadow;
  C[41] = Light(-2, 30, 72);
  C[42] = Selection;
  C[43] = C[41];
  C[44] = C[41];
  // 48 and 49 come before the colours that copy them.
  C[48] = MixSystemLightColor(41, 11, 48);
  C[49] = Light(14, 44, 40);
  C[45] = C[49];
  C[46] = C[49];
  C[47] = C[4];
  C[50] = C[47];
  C[51] = C[41];
  C[52] = Text;
  C[53] = GrayText;
  C[54] = C[39];
  C[55] = C[1];
  C[58] = C[39];
  C[59] = Face;
  C[60] = C[48];
  C[61] = C[39];
  C[62] = C[1];
  C[63] = Face;
  C[64] = Shadow;
  C[65] = Shadow;
  C[66] = NearestScreenColor(Shadow);
  C[67] = ButtonFaceTint(true);
  C[68] = ButtonFaceTint(false);
  C[69] = C[43];
  C[70] = C[44];
  C[71] = C[48];
  C[72] = C[48];
  C[73] = C[49];
  C[74] = C[49];
  C[75] = C[66];
  C[76] = C[66];
  C[77] = SelectionText;
  C[78] = NearestScreenColor(Face);
  C[79] = C[66];
}

void ComputeColors() {
  TOffice11State& S = Office11State();
  S.Scheme = DetectScheme();
  S.Themed = AreThemesAvailable() && S.Scheme != dxOffice11SchemeNone;
  if (S.Themed)
    ComputeThemedColors(S.Scheme);
  else
    ComputeSystemColors();
  TColor* C = dxOffice11Colors;
  // Derived the same way in every scheme (after the colours they read).
  C[16] = BlendColorsPercent(C[8], C[12], 50);
  C[17] = BlendColorsPercent(C[9], C[12], 50);
  C[18] = BlendColorsPercent(C[10], C[12], 50);
  C[33] = C[3];
  C[34] = C[4];
  C[35] = C[3];
  C[36] = C[4];
  C[37] = BlendColorsPercent(C[3], clBlack, 92);
  C[38] = BlendColorsPercent(C[36], clBlack, 92);
  C[40] = C[32];
  C[56] = C[16];
  C[57] = C[29];
}

// ---- Brushes and bitmaps ------------------------------------------------------------------------

uint32_t ToArgb(COLORREF C) { return 0xFF000000u | (uint32_t(Rv(C)) << 16) | (uint32_t(Gv(C)) << 8) | uint32_t(Bv(C)); }
COLORREF FromArgb(uint32_t P) { return RGB(BYTE(P >> 16), BYTE(P >> 8), BYTE(P)); }

std::unique_ptr<TBitmap> LoadResourceBitmap(const char* AName) {
  cxEnsureLookAndFeelResources();
  HBITMAP H = LoadBitmap(AName);
  if (!H) return nullptr;
  auto Bmp = std::make_unique<TBitmap>();
  Bmp->SetHandle(H);
  return Bmp;
}

}  // namespace

void RecolorOffice11SubMenuBitmap(TBitmap& ABitmap) {
  Surface* S = GetBitmapSurface(ABitmap.Handle());
  if (!S || S->Width() < 1 || S->Height() < 1) return;
  const COLORREF Background = FromArgb(S->GetPixel32(0, 0));
  const COLORREF Black = RGB(0, 0, 0);
  TColor A = TColor(Office11Rgb(dxOffice11Colors[3])), Bc = TColor(Office11Rgb(dxOffice11Colors[4]));
  if (A == Bc) Bc = A != clBlack ? clBlack : clWhite;
  int Smallest = 255, Largest = 1;
  for (int Y = 0; Y < S->Height(); ++Y)
    for (int X = 0; X < S->Width(); ++X) {
      COLORREF P = FromArgb(S->GetPixel32(X, Y));
      if (P == Background || P == Black) continue;
      Smallest = std::min(Smallest, Rv(P));
      Largest = std::max(Largest, Rv(P));
    }
  for (int Y = 0; Y < S->Height(); ++Y)
    for (int X = 0; X < S->Width(); ++X) {
      COLORREF P = FromArgb(S->GetPixel32(X, Y));
      if (P == Background || P == Black) continue;
      // A single grey level has no range to spread: it takes the light colour A.
      int Percent = Largest > Smallest ? cxMulDiv(Rv(P) - Smallest, 100, Largest - Smallest) : 100;
      S->SetPixel32(X, Y, ToArgb(Office11Rgb(BlendColorsPercent(A, Bc, Percent))));
    }
}

namespace {

void CreateBrushesAndBitmaps() {
  TOffice11State& S = Office11State();
  for (int N : BrushNumbers) S.Brushes[size_t(N)] = CreateSolidBrush(Office11Rgb(dxOffice11Colors[N]));
  S.SubMenuExpand = LoadResourceBitmap("DXSUBMENUEXPAND");
  if (S.SubMenuExpand) RecolorOffice11SubMenuBitmap(*S.SubMenuExpand);
  S.ExpandMinus = LoadResourceBitmap("DXEXPANDBUTTON_MINUS");
  S.ExpandPlus = LoadResourceBitmap("DXEXPANDBUTTON_PLUS");
  S.FixedColor1 = MakeColor(158, 174, 191);
  S.FixedColor2 = MakeColor(46, 70, 95);
}

void FreeBrushesAndBitmaps() {
  TOffice11State& S = Office11State();
  S.SubMenuExpand.reset();
  S.ExpandMinus.reset();
  S.ExpandPlus.reset();
  for (auto& H : S.Brushes) {
    if (H) DeleteObject(H);
    H = nullptr;
  }
}

// Fills with the set's brush of colour N, or a temporary brush when the set is not referenced.
void FillWithSetBrush(HDC DC, const RECT& R, int N) {
  if (HBRUSH H = dxOffice11Brush(N)) {
    FillRect(DC, &R, H);
  } else {
    FillRectWithColor(DC, R, dxOffice11Colors[N]);
  }
}

}  // namespace

TColor dxOffice11Color(int N) { return N >= 1 && N <= dxOffice11ColorCount ? dxOffice11Colors[N] : clBlack; }

HBRUSH dxOffice11Brush(int N) {
  return N >= 1 && N <= dxOffice11ColorCount ? Office11State().Brushes[size_t(N)] : nullptr;
}

TColor dxOffice11ExpandButtonColor1() { return Office11State().FixedColor1; }
TColor dxOffice11ExpandButtonColor2() { return Office11State().FixedColor2; }
TBitmap* dxOffice11SubMenuExpandBitmap() { return Office11State().SubMenuExpand.get(); }
TBitmap* dxOffice11ExpandButtonBitmap(bool AExpanded) {
  return AExpanded ? Office11State().ExpandMinus.get() : Office11State().ExpandPlus.get();
}

void AddOffice11ColorsRef() {
  TOffice11State& S = Office11State();
  if (S.RefCount == 0) {
    ComputeColors();
    CreateBrushesAndBitmaps();
  }
  ++S.RefCount;
}

void RemoveOffice11ColorsRef() {
  TOffice11State& S = Office11State();
  if (S.RefCount <= 0) return;
  if (--S.RefCount == 0) FreeBrushesAndBitmaps();
}

int Office11ColorsRefCount() { return Office11State().RefCount; }

void RecalcOffice11Colors() {
  ComputeColors();
  if (Office11State().RefCount > 0) {
    FreeBrushesAndBitmaps();
    CreateBrushesAndBitmaps();
  }
}

int CurrentOffice11Scheme() { return Office11State().Scheme; }
bool IsOffice11SchemeThemed() { return Office11State().Themed; }

int Office11MidTonePercent() {
  switch (Office11State().Scheme) {
    case dxOffice11SchemeBlue: return 41;
    case dxOffice11SchemeOlive: return 125;
    case dxOffice11SchemeSilver: return 40;
    default: return 75;
  }
}

// ---- Colour routines ----------------------------------------------------------------------------

TColor BlendColorsPercent(TColor A, TColor AB, int APercent) {
  COLORREF Ca = Office11Rgb(A), Cb = Office11Rgb(AB);
  auto Ch = [&](int X, int Y) { return std::min(255, cxMulDiv(X, APercent, 100) + cxMulDiv(Y, 100 - APercent, 100)); };
  return NearestScreenColor(MakeColor(Ch(Rv(Ca), Rv(Cb)), Ch(Gv(Ca), Gv(Cb)), Ch(Bv(Ca), Bv(Cb))));
}

TColor ScaleColorPercent(TColor AColor, int APercent) {
  COLORREF C = Office11Rgb(AColor);
  auto Ch = [&](int V) { return int(std::nearbyint(double(APercent) * V / 100.0)); };
  return MakeColor(Ch(Rv(C)), Ch(Gv(C)), Ch(Bv(C)));
}

TColor ButtonFaceTint(bool AStrong) {
  COLORREF C = Office11Rgb(clBtnFace);
  auto Ch = [&](int V) { return AStrong ? V * 127 / 255 + 128 : V - V * 4 / 255 + 4; };
  return NearestScreenColor(MakeColor(Ch(Rv(C)), Ch(Gv(C)), Ch(Bv(C))));
}

bool ButtonFaceIsBlack() { return Office11Rgb(clBtnFace) == RGB(0, 0, 0); }
bool ButtonFaceIsWhite() { return Office11Rgb(clBtnFace) == RGB(255, 255, 255); }
bool IsHighContrastColoredText() { return ButtonFaceIsBlack() && Office11Rgb(clBtnText) != RGB(255, 255, 255); }

// ---- Fills --------------------------------------------------------------------------------------

void FillRectWithColor(HDC DC, const TRect& R, TColor AColor) {
  HBRUSH H = CreateSolidBrush(Office11Rgb(AColor));
  FillRect(DC, &R, H);
  DeleteObject(H);
}

void FrameRectWithColor(HDC DC, const TRect& R, TColor AColor) {
  HBRUSH H = CreateSolidBrush(Office11Rgb(AColor));
  FrameRect(DC, &R, H);
  DeleteObject(H);
}

namespace {

int Extent(const TRect& R, bool AHorizontal) { return AHorizontal ? R.right - R.left : R.bottom - R.top; }

// Channel of band I of N between C1 and C2 (a single band is C1).
int BandChannel(int C1, int C2, int I, int N) { return N <= 1 ? C1 : C1 + cxMulDiv(I, C2 - C1, N - 1); }

TRect BandRect(const TRect& R, bool AHorizontal, int AStart, int AEnd) {
  return AHorizontal ? TRect{AStart, R.top, AEnd, R.bottom} : TRect{R.left, AStart, R.right, AEnd};
}

}  // namespace

void GradientFillRect(HDC DC, const TRect& R, TColor AColor1, bool AHorizontal, TColor AColor2) {
  COLORREF C1 = Office11Rgb(AColor1), C2 = Office11Rgb(AColor2);
  if (C1 == C2) {
    FillRectWithColor(DC, R, TColor(C1));
    return;
  }
  const int E = Extent(R, AHorizontal);
  const int N = std::min(E, 256);
  if (N <= 0) return;
  const int Origin = AHorizontal ? R.left : R.top;
  const int Far = AHorizontal ? R.right : R.bottom;
  int Start = Origin;
  for (int I = 0; I < N; ++I) {
    int End = Origin + cxMulDiv(I + 1, E, N);
    if (End > Start) {
      TColor C = MakeColor(BandChannel(Rv(C1), Rv(C2), I, N), BandChannel(Gv(C1), Gv(C2), I, N),
                           BandChannel(Bv(C1), Bv(C2), I, N));
      FillRectWithColor(DC, BandRect(R, AHorizontal, Start, End), C);
    }
    Start = std::max(Start, End);
    if (Start >= Far) break;
  }
}

TColor GradientColorAt(const TRect& R, int ACoordinate, TColor AColor1, bool AHorizontal, TColor AColor2) {
  COLORREF C1 = Office11Rgb(AColor1), C2 = Office11Rgb(AColor2);
  const int E = Extent(R, AHorizontal);
  const int N = std::min(E, 256);
  if (N <= 0 || C1 == C2) return TColor(C1);
  // The band whose edges (as GradientFillRect lays them out) hold the coordinate; before the
  // rectangle the first band, after it the last.
  const int Offset = ACoordinate - (AHorizontal ? R.left : R.top);
  int Band = N - 1;
  for (int I = 0; I < N; ++I)
    if (Offset < cxMulDiv(I + 1, E, N)) {
      Band = I;
      break;
    }
  return MakeColor(BandChannel(Rv(C1), Rv(C2), Band, N), BandChannel(Gv(C1), Gv(C2), Band, N),
                   BandChannel(Bv(C1), Bv(C2), Band, N));
}

void GradientFillRectMidTone(HDC DC, const TRect& R, TColor AColor1, bool AHorizontal, TColor AColor2) {
  COLORREF Ca = Office11Rgb(AColor1), Cb = Office11Rgb(AColor2);
  if (Ca == Cb) {
    FillRectWithColor(DC, R, TColor(Ca));
    return;
  }
  const int E = Extent(R, AHorizontal);
  if (E <= 0) return;
  const int H = E / 2;
  const int P = Office11MidTonePercent();
  const int C1[3] = {Rv(Ca), Gv(Ca), Bv(Ca)}, C2[3] = {Rv(Cb), Gv(Cb), Bv(Cb)};
  int M[3], S1[3], S2[3];
  for (int K = 0; K < 3; ++K) {
    M[K] = C1[K] - cxMulDiv(C1[K] - C2[K], P, 200);
    S1[K] = C1[K] - cxMulDiv(C1[K] - M[K], E, H);
    S2[K] = C2[K] + cxMulDiv(M[K] - C2[K], E, H);
  }
  const int Origin = AHorizontal ? R.left : R.top;
  const int Far = AHorizontal ? R.right : R.bottom;
  for (int I = 0; I < E && Origin + I < Far; ++I) {
    int V[3];
    for (int K = 0; K < 3; ++K) {
      if (I < H)
        V[K] = C1[K] + cxMulDiv(I, S1[K] - C1[K], E - 1);
      else if (I == H)
        V[K] = M[K];
      else
        V[K] = S2[K] + cxMulDiv(I, C2[K] - S2[K], E - 1);
    }
    FillRectWithColor(DC, BandRect(R, AHorizontal, Origin + I, Origin + I + 1), MakeColor(V[0], V[1], V[2]));
  }
}

void FrameOffice11Rect(HDC DC, const TRect& R) {
  if (ButtonFaceIsBlack()) {
    FrameRectWithColor(DC, R, clHighlightText);
  } else if (HBRUSH H = dxOffice11Brush(42)) {
    FrameRect(DC, &R, H);
  } else {
    FrameRectWithColor(DC, R, dxOffice11Colors[42]);
  }
}

void DrawOffice11Gripper(HDC DC, const TRect& R, bool AVertical) {
  TRect Cell{R.left, R.top, R.left + 4, R.top + 4};
  const int Run = AVertical ? R.bottom - R.top : R.right - R.left;
  int M = ((Run % 4) + 4) % 4;
  int Shift = M < 2 ? M : M / 2;
  Cell = AVertical ? OffsetRectBy(Cell, 0, Shift) : OffsetRectBy(Cell, Shift, 0);
  do {
    FillWithSetBrush(DC, TRect{Cell.left + 1, Cell.top + 1, Cell.left + 3, Cell.top + 3}, 20);
    FillWithSetBrush(DC, TRect{Cell.left, Cell.top, Cell.left + 2, Cell.top + 2}, 19);
    Cell = AVertical ? OffsetRectBy(Cell, 0, 4) : OffsetRectBy(Cell, 4, 0);
  } while (AVertical ? Cell.bottom <= R.bottom : Cell.right <= R.right);
}

int Office11DropArrowSize(const TRect& R, bool ADown) {
  int F = ADown ? (R.right - R.left) - 8 : (R.bottom - R.top) - 6;
  int S = (F % 2 != 0 ? 1 : 0) + (F - 1) / 2;
  return std::max(S, 3);
}

void DrawOffice11DropArrow(HDC DC, const TRect& R, bool ADown, bool AEnabled, bool ASelected) {
  DrawOffice11DropArrowSized(DC, R, ADown, Office11DropArrowSize(R, ADown), AEnabled, ASelected);
}

void DrawOffice11DropArrowSized(HDC DC, const TRect& R, bool ADown, int ASize, bool AEnabled, bool ASelected) {
  TColor Color;
  if (!AEnabled)
    Color = dxOffice11Colors[53];
  else if (ASelected && ButtonFaceIsWhite())
    Color = clWhite;
  else
    Color = dxOffice11Colors[52];
  const int S = std::max(ASize, 1);
  POINT P[3];
  if (ADown) {
    int X0 = (R.left + R.right - (2 * S - 1)) / 2, Y0 = (R.top + R.bottom - S) / 2;
    P[0] = {X0, Y0};
    P[1] = {X0 + 2 * S - 2, Y0};
    P[2] = {X0 + S - 1, Y0 + S - 1};
  } else {
    int X0 = (R.left + R.right - S) / 2, Y0 = (R.top + R.bottom - (2 * S - 1)) / 2;
    P[0] = {X0, Y0};
    P[1] = {X0, Y0 + 2 * S - 2};
    P[2] = {X0 + S - 1, Y0 + S - 1};
  }
  HPEN Pen = CreatePen(PS_SOLID, 1, Office11Rgb(Color));
  HBRUSH Brush = CreateSolidBrush(Office11Rgb(Color));
  HGDIOBJ OldPen = SelectObject(DC, Pen);
  HGDIOBJ OldBrush = SelectObject(DC, Brush);
  Polygon(DC, P, 3);
  SelectObject(DC, OldBrush);
  SelectObject(DC, OldPen);
  DeleteObject(Brush);
  DeleteObject(Pen);
}
