// The shared resources of the painters: indicator images, scroll-bar page checkerboards, pin
// bitmaps, the check-box glyph size and the radio-button image list.

#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiScope.h"
#include "ui/foundation/cxLookAndFeelPainters.h"
#include "ui/foundation/cxLookAndFeelPaintersInternal.h"
#include "ui/foundation/cxLookAndFeelResources.h"
#include "ui/foundation/dxOffice11.h"

namespace bx_ui_foundation {

namespace {

const char* const IndicatorNames[] = {"CX_ARROWBITMAP",      "CX_EDITBITMAP",       "CX_INSERTBITMAP",
                                      "CX_MULTIDOTBITMAP",   "CX_MULTIARROWBITMAP", "CX_FILTERBITMAP"};

std::unique_ptr<TBitmap> LoadOwned(const char* AName) {
  HBITMAP H = LoadBitmap(AName);
  if (!H) return nullptr;
  auto B = std::make_unique<TBitmap>();
  B->SetHandle(H);
  return B;
}

void RebuildRadioImages() {
  if (PainterResources().RadioImages) PainterResources().RadioImages->Rebuild();
}

}  // namespace

TPainterResources::TPainterResources() {
  cxEnsureLookAndFeelResources();
  for (const char* Name : IndicatorNames) {
    HBITMAP H = LoadBitmap(Name);
    Indicators.push_back(H);
  }
  BITMAP Info{};
  if (Indicators[0] && GetObject(Indicators[0], sizeof Info, &Info)) IndicatorSize = TSize{Info.bmWidth, Info.bmHeight};
  PageNormal = CreateBitmap(8, 8, 1, 32, nullptr);
  PagePressed = CreateBitmap(8, 8, 1, 32, nullptr);
  AutoHideOn = LoadOwned("CX_AUTOHIDEON");
  AutoHideOff = LoadOwned("CX_AUTOHIDEOFF");
  PaletteNotifier = std::make_unique<TcxSystemPaletteChangedNotifier>(true);
  PaletteNotifier->OnPaletteChanged = Event<void()>(&RebuildRadioImages);
  if (HBITMAP Boxes = LoadBitmap(OBM_CHECKBOXES)) {
    if (GetObject(Boxes, sizeof Info, &Info)) CheckBoxGlyphSize = TSize{Info.bmWidth / 4, Info.bmHeight / 3};
    DeleteObject(Boxes);
  }
  FillPageBitmaps(*this);
}

TPainterResources::~TPainterResources() {
  RadioImages.reset();
  PaletteNotifier.reset();
  for (HBITMAP H : Indicators)
    if (H) DeleteObject(H);
  DeleteObject(PageNormal);
  DeleteObject(PagePressed);
}

TPainterResources& PainterResources() {
  // Kept to the end of the process: objects with static lifetime may still draw at exit.
  static TPainterResources* R = new TPainterResources;
  return *R;
}

}  // namespace bx_ui_foundation

using namespace bx_ui_foundation;

TSize cxIndicatorImageSize() { return PainterResources().IndicatorSize; }

void DrawIndicatorImage(TcxCanvas& ACanvas, const TRect& R, TcxIndicatorKind AKind) {
  if (AKind <= ikNone || AKind > ikFilter) return;
  auto& Res = PainterResources();
  HBITMAP H = Res.Indicators[size_t(AKind - 1)];
  if (!H) return;
  const TSize S = Res.IndicatorSize;
  const int X = R.left + (R.right - R.left - S.cx) / 2, Y = R.top + (R.bottom - R.top - S.cy) / 2;
  HDC Mem = CreateCompatibleDC(nullptr);
  HGDIOBJ Old = SelectObject(Mem, H);
  TransparentBlt(ACanvas.GetHandle(), X, Y, S.cx, S.cy, Mem, 0, 0, S.cx, S.cy, RGB(255, 255, 255));
  SelectObject(Mem, Old);
  DeleteDC(Mem);
}

void FillScrollBarPageBitmaps() { FillPageBitmaps(PainterResources()); }

void bx_ui_foundation::FillPageBitmaps(TPainterResources& Res) {
  Surface* Normal = GetBitmapSurface(Res.PageNormal);
  Surface* Pressed = GetBitmapSurface(Res.PagePressed);
  auto Argb = [](int AIndex) {
    COLORREF C = GetSysColor(AIndex);
    return 0xFF000000u | uint32_t(GetRValue(C)) << 16 | uint32_t(GetGValue(C)) << 8 | uint32_t(GetBValue(C));
  };
  for (int Y = 0; Y < 8; ++Y)
    for (int X = 0; X < 8; ++X) {
      const bool Odd = (X % 2) != (Y % 2);
      if (Normal) Normal->SetPixel32(X, Y, Argb(Odd ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE));
      if (Pressed) Pressed->SetPixel32(X, Y, Odd ? Argb(COLOR_3DDKSHADOW) : 0xFF000000u);
    }
}

HBITMAP cxScrollBarPageBitmap(bool APressed) {
  return APressed ? PainterResources().PagePressed : PainterResources().PageNormal;
}

TBitmap* cxAutoHideBitmap(bool AOn) {
  return AOn ? PainterResources().AutoHideOn.get() : PainterResources().AutoHideOff.get();
}

// ---- Radio-button images ---------------------------------------------------------------------------

TcxRadioButtonImageList& SharedRadioButtonImages() {
  auto& Res = PainterResources();
  if (!Res.RadioImages) Res.RadioImages = std::make_unique<TcxRadioButtonImageList>();
  return *Res.RadioImages;
}

namespace {

// A W x H 32-bit memory DC for measuring and pattern making.
struct TScratch {
  TOwnedDC DC;
  TGdiObject<HBITMAP> Bmp;
  TSelectObject Selected;
  TScratch(int W, int H, COLORREF AFill)
      : DC(CreateCompatibleDC(nullptr)), Bmp(CreateBitmap(W, H, 1, 32, nullptr)), Selected(DC, Bmp) {
    RECT R{0, 0, W, H};
    TGdiObject<HBRUSH> B(CreateSolidBrush(AFill));
    FillRect(DC, &R, B);
  }
};

}  // namespace

TcxRadioButtonImageList::TcxRadioButtonImageList() {
  MeasureSystemRadio();
  BuildPattern();
  Rebuild();
}

void TcxRadioButtonImageList::MeasureSystemRadio() {
  const TSize Cell = PainterResources().CheckBoxGlyphSize;
  const int CW = std::max<int>(Cell.cx, 1), CH = std::max<int>(Cell.cy, 1);
  int X0 = 0, Y0 = 0;
  {
    TScratch S(CW, CH, RGB(0, 0, 0));
    RECT R{0, 0, CW, CH};
    DrawFrameControl(S.DC, &R, DFC_BUTTON, DFCS_BUTTONRADIOMASK | DFCS_FLAT);
    int First = -1, Last = -1, Top = -1, Bottom = -1;
    for (int X = 0; X < CW; ++X)
      for (int Y = 0; Y < CH; ++Y)
        if (GetPixel(S.DC, X, Y) == RGB(0, 0, 0)) {
          if (First < 0) First = X;
          Last = X;
          if (Top < 0 || Y < Top) Top = Y;
          Bottom = std::max(Bottom, Y);
        }
    if (First >= 0) {
      X0 = First;
      Y0 = Top;
      FWidth = Last - First + 1;
      FHeight = Bottom - Top + 1;
    } else {
      FWidth = CW;
      FHeight = CH;
    }
  }
  {
    TScratch S(CW, CH, RGB(0, 0, 0));
    RECT R{0, 0, CW, CH};
    DrawFrameControl(S.DC, &R, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED | DFCS_FLAT);
    const COLORREF Dot = GetSysColor(COLOR_WINDOWTEXT);
    const int CX = X0 + FWidth / 2, CY = Y0 + FHeight / 2;
    int L = CX, Rt = CX, T = CY, B = CY;
    if (GetPixel(S.DC, CX, CY) == Dot) {
      while (L - 1 > X0 && GetPixel(S.DC, L - 1, CY) == Dot) --L;
      while (Rt + 1 < X0 + FWidth - 1 && GetPixel(S.DC, Rt + 1, CY) == Dot) ++Rt;
      while (T - 1 > Y0 && GetPixel(S.DC, CX, T - 1) == Dot) --T;
      while (B + 1 < Y0 + FHeight - 1 && GetPixel(S.DC, CX, B + 1) == Dot) ++B;
      FDotBox = TRect{L - X0, T - Y0, Rt - X0 + 1, B - Y0 + 1};
    } else {
      const int D = std::max(2, FWidth / 3);
      FDotBox = TRect{(FWidth - D) / 2, (FHeight - D) / 2, (FWidth - D) / 2 + D, (FHeight - D) / 2 + D};
    }
  }
}

void TcxRadioButtonImageList::BuildPattern() {
  const int W = FWidth, H = FHeight;
  FPattern.assign(size_t(W * H), 0);
  auto At = [&](int X, int Y) -> uint8_t& { return FPattern[size_t(Y * W + X)]; };
  auto LowerRight = [&](int X, int Y) { return int64_t(H - 1) * (W - X - 1) < int64_t(Y) * (W - 1); };
  // The outline: a rectangle with elliptic corners W - 1 by H - 1 over the whole image.
  {
    TScratch S(W, H, RGB(255, 255, 255));
    HGDIOBJ OldBrush = SelectObject(S.DC, GetStockObject(NULL_BRUSH));
    HGDIOBJ OldPen = SelectObject(S.DC, GetStockObject(BLACK_PEN));
    RoundRect(S.DC, 0, 0, W, H, W - 1, H - 1);
    SelectObject(S.DC, OldPen);
    SelectObject(S.DC, OldBrush);
    for (int Y = 0; Y < H; ++Y)
      for (int X = 0; X < W; ++X)
        if (GetPixel(S.DC, X, Y) == RGB(0, 0, 0)) At(X, Y) = LowerRight(X, Y) ? 2 : 1;
  }
  // The body: rows 1 .. H - 2 from the middle column outward up to the outline.
  for (int Y = 1; Y < H - 1; ++Y) {
    for (int X = W / 2; X < W && At(X, Y) == 0; ++X) At(X, Y) = 5;
    for (int X = W / 2 - 1; X >= 0 && At(X, Y) == 0; --X) At(X, Y) = 5;
  }
  // The inner ring: body cells next to the outline along their row or column, and every body
  // cell of the first and last body rows and columns.
  std::vector<uint8_t> Ring(FPattern.size(), 0);
  auto IsOutline = [&](int X, int Y) { return X < 0 || Y < 0 || X >= W || Y >= H || At(X, Y) == 1 || At(X, Y) == 2; };
  int MinX = W, MaxX = -1, MinY = H, MaxY = -1;
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X)
      if (At(X, Y) == 5) {
        MinX = std::min(MinX, X);
        MaxX = std::max(MaxX, X);
        MinY = std::min(MinY, Y);
        MaxY = std::max(MaxY, Y);
      }
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      if (At(X, Y) != 5) continue;
      bool R = IsOutline(X - 1, Y) || IsOutline(X + 1, Y) || IsOutline(X, Y - 1) || IsOutline(X, Y + 1) ||
               X == MinX || X == MaxX || Y == MinY || Y == MaxY;
      if (R) Ring[size_t(Y * W + X)] = 1;
    }
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      if (!Ring[size_t(Y * W + X)]) continue;
      const int64_t A = int64_t(H - 1) * (W - X - 1), B = int64_t(Y) * (W - 1);
      const bool Lower = A < B || (A == B && X > W / 2 - 1);
      At(X, Y) = Lower ? 4 : 3;
    }
  // The dot.
  {
    TScratch S(W, H, RGB(255, 255, 255));
    HGDIOBJ OldBrush = SelectObject(S.DC, GetStockObject(BLACK_BRUSH));
    HGDIOBJ OldPen = SelectObject(S.DC, GetStockObject(BLACK_PEN));
    Ellipse(S.DC, FDotBox.left, FDotBox.top, FDotBox.right, FDotBox.bottom);
    SelectObject(S.DC, OldPen);
    SelectObject(S.DC, OldBrush);
    for (int Y = 0; Y < H; ++Y)
      for (int X = 0; X < W; ++X)
        if (At(X, Y) != 0 && GetPixel(S.DC, X, Y) == RGB(0, 0, 0)) At(X, Y) = 6;
  }
}

int TcxRadioButtonImageList::ImageIndex(TcxLookAndFeelKind AKind, TcxButtonState AState, bool AChecked, bool AFocused,
                                        bool AHighlighted) {
  const int S = AState == cxbsDefault ? int(cxbsNormal) : int(AState);
  return S + 8 * int(AKind) + 32 * int(AFocused) + 64 * int(AHighlighted) + 4 * int(AChecked) - 1;
}

namespace {

COLORREF Rgb(TColor C) { return ColorToRGB(C); }

COLORREF BodyColor(TcxLookAndFeelKind AKind, TcxButtonState AState) {
  if (AKind == lfOffice11)
    return Rgb(AState == cxbsNormal ? clWindow : TcxOffice11LookAndFeelPainter::Instance()->ButtonBackgroundColor(AState));
  if (AState == cxbsDisabled) return Rgb(clBtnFace);
  if (AKind == lfUltraFlat) {
    switch (AState) {
      case cxbsNormal: return Rgb(clWindow);
      case cxbsHot: return Rgb(LightHotColor());
      case cxbsPressed: return Rgb(LightPressedColor());
      default: return Rgb(clBtnFace);
    }
  }
  return Rgb(AState == cxbsPressed ? clBtnFace : clWindow);
}

COLORREF RingColor(TcxLookAndFeelKind AKind, TcxButtonState AState, bool AFocused, bool AHighlighted) {
  const bool Lit = AHighlighted || AState == cxbsHot || AState == cxbsPressed || (AFocused && AState != cxbsDisabled);
  if (AKind == lfOffice11) {
    if (AState == cxbsDisabled) return Rgb(dxOffice11Color(53));
    return Rgb(Lit ? dxOffice11Color(42) : clBtnText);
  }
  return Rgb(Lit ? clHighlight : clBtnShadow);
}

}  // namespace

void TcxRadioButtonImageList::Rebuild() {
  FImages.assign(128, {});
  for (int K = 0; K < 4; ++K)
    for (int S = cxbsNormal; S <= cxbsDisabled; ++S)
      for (int C = 0; C < 2; ++C)
        for (int F = 0; F < 2; ++F)
          for (int Hl = 0; Hl < 2; ++Hl) {
            const auto Kind = TcxLookAndFeelKind(K);
            const auto State = TcxButtonState(S);
            const COLORREF Body = BodyColor(Kind, State);
            const bool Flat = Kind == lfFlat, Standard = Kind == lfStandard;
            COLORREF Colors[7];
            Colors[0] = CLR_INVALID;
            if (Flat || Standard) {
              Colors[1] = Rgb(clBtnShadow);
              Colors[2] = Rgb(clBtnHighlight);
              Colors[3] = Rgb(Flat ? cl3DLight : cl3DDkShadow);
              Colors[4] = Rgb(cl3DLight);
            } else {
              Colors[1] = Colors[2] = RingColor(Kind, State, F, Hl);
              Colors[3] = Colors[4] = Body;
            }
            Colors[5] = Body;
            if (!C)
              Colors[6] = Body;
            else if (State == cxbsDisabled)
              Colors[6] = Rgb(Kind == lfOffice11 ? dxOffice11Color(53) : clBtnShadow);
            else
              Colors[6] = Rgb(clWindowText);
            std::vector<COLORREF> Image(FPattern.size());
            for (size_t I = 0; I < FPattern.size(); ++I) Image[I] = Colors[FPattern[I]];
            FImages[size_t(ImageIndex(Kind, State, C, F, Hl))] = std::move(Image);
          }
}

COLORREF TcxRadioButtonImageList::PixelColor(int AIndex, int X, int Y) const {
  if (AIndex < 0 || AIndex >= int(FImages.size()) || X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return CLR_INVALID;
  return FImages[size_t(AIndex)][size_t(Y * FWidth + X)];
}

void TcxRadioButtonImageList::Draw(HDC DC, int X, int Y, int AIndex) const {
  if (AIndex < 0 || AIndex >= int(FImages.size())) return;
  const auto& Image = FImages[size_t(AIndex)];
  for (int J = 0; J < FHeight; ++J)
    for (int I = 0; I < FWidth; ++I) {
      COLORREF C = Image[size_t(J * FWidth + I)];
      if (C != CLR_INVALID) SetPixelV(DC, X + I, Y + J, C);
    }
}

void TcxRadioButtonImageList::Draw(TcxCanvas& ACanvas, int X, int Y, TcxLookAndFeelKind AKind, TcxButtonState AState,
                                   bool AChecked, bool AFocused, bool AHighlighted, TColor ABackgroundColor) const {
  if (ABackgroundColor != clDefault) ACanvas.FillRect(TRect{X, Y, X + FWidth, Y + FHeight}, ABackgroundColor);
  Draw(ACanvas.GetHandle(), X, Y, ImageIndex(AKind, AState, AChecked, AFocused, AHighlighted));
}
