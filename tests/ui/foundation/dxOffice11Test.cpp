#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "LookAndFeelTestUtil.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "ui/foundation/dxOffice11.h"

using namespace lftest;

namespace {

const std::u16string Luna = u"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles";

struct SchemeCase {
  const char16_t* File;
  const char16_t* Variant;
  int Scheme;
  // Colours 1, 8, 22, 42, 59, 76 of the table.
  COLORREF C1, C8, C22, C42, C59, C76;
};

TEST(Office11Colors, TablePerScheme) {
  ClassicColors Classic;
  const SchemeCase Cases[] = {
      {Luna.c_str(), u"NormalColor", 1, RGB(158, 190, 245), RGB(0, 53, 145), RGB(241, 249, 255), RGB(0, 0, 128),
       RGB(190, 218, 251), RGB(3, 56, 147)},
      {Luna.c_str(), u"HomeStead", 2, RGB(217, 217, 167), RGB(96, 119, 107), RGB(244, 247, 222), RGB(63, 93, 56),
       RGB(175, 186, 145), RGB(99, 122, 68)},
      // A full path in lower case and the variant in mixed case.
      {u"d:/themes/luna.MSSTYLES", u"Metallic", 3, RGB(215, 215, 229), RGB(118, 116, 146), RGB(255, 255, 255),
       RGB(75, 75, 111), RGB(229, 229, 235), RGB(112, 111, 145)},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Scheme);
    SchemeScope Scope(C.File, C.Variant);
    EXPECT_EQ(CurrentOffice11Scheme(), C.Scheme);
    EXPECT_TRUE(IsOffice11SchemeThemed());
    EXPECT_EQ(Rgb(dxOffice11Color(1)), C.C1);
    EXPECT_EQ(Rgb(dxOffice11Color(8)), C.C8);
    EXPECT_EQ(Rgb(dxOffice11Color(22)), C.C22);
    EXPECT_EQ(Rgb(dxOffice11Color(42)), C.C42);
    EXPECT_EQ(Rgb(dxOffice11Color(59)), C.C59);
    EXPECT_EQ(Rgb(dxOffice11Color(76)), C.C76);
    // Derived colours follow the stored ones of the same scheme.
    EXPECT_EQ(dxOffice11Color(13), BlendColorsPercent(dxOffice11Color(5), dxOffice11Color(3), 90));
    EXPECT_EQ(dxOffice11Color(16), BlendColorsPercent(dxOffice11Color(8), dxOffice11Color(12), 50));
    EXPECT_EQ(dxOffice11Color(27), dxOffice11Color(3));
    EXPECT_EQ(dxOffice11Color(56), dxOffice11Color(16));
    EXPECT_EQ(dxOffice11Color(78), dxOffice11Color(75));
    EXPECT_EQ(dxOffice11Color(79), dxOffice11Color(76));
  }
}

TEST(Office11Colors, NormalColorBlendOfColour13) {
  SchemeScope Scope(Luna, u"NormalColor");
  // 117, 166, 241 blended 90 % into 221, 236, 254.
  const COLORREF Expected = RGB(BYTE(MulDivRef(117, 90, 100) + MulDivRef(221, 10, 100)),
                                BYTE(MulDivRef(166, 90, 100) + MulDivRef(236, 10, 100)),
                                BYTE(MulDivRef(241, 90, 100) + MulDivRef(254, 10, 100)));
  EXPECT_EQ(Rgb(dxOffice11Color(13)), Expected);
}

TEST(Office11Colors, UnrecognisedStylesUseSystemColours) {
  ClassicColors Classic;
  struct Case {
    const char16_t* File;
    const char16_t* Variant;
    bool Active;
    bool NameFails;
  } Cases[] = {
      {u"C:\\Themes\\Royale.msstyles", u"NormalColor", true, false},
      {u"C:\\Themes\\Luna.msstyles", u"Purple", true, false},
      {u"C:\\Themes\\Luna.msstyles", u"NormalColor", false, false},
      {u"C:\\Themes\\Luna.msstyles", u"NormalColor", true, true},
  };
  for (const auto& C : Cases) {
    SchemeScope Scope(C.File, C.Variant, C.Active);
    Scope.Fake->NameFails = C.NameFails;
    RecalcOffice11Colors();
    EXPECT_EQ(CurrentOffice11Scheme(), 0);
    EXPECT_FALSE(IsOffice11SchemeThemed());
    const COLORREF Face = GetSysColor(COLOR_BTNFACE), Window = GetSysColor(COLOR_WINDOW);
    EXPECT_EQ(Rgb(dxOffice11Color(1)), Face);
    auto Blend = [](COLORREF A, COLORREF B, int P) {
      return RGB(BYTE(MulDivRef(GetRValue(A), P, 100) + MulDivRef(GetRValue(B), 100 - P, 100)),
                 BYTE(MulDivRef(GetGValue(A), P, 100) + MulDivRef(GetGValue(B), 100 - P, 100)),
                 BYTE(MulDivRef(GetBValue(A), P, 100) + MulDivRef(GetBValue(B), 100 - P, 100)));
    };
    EXPECT_EQ(Rgb(dxOffice11Color(2)), Blend(Face, Window, 20));
    EXPECT_EQ(Rgb(dxOffice11Color(22)), RGB(255, 255, 255));
    EXPECT_EQ(Rgb(dxOffice11Color(42)), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(Rgb(dxOffice11Color(53)), GetSysColor(COLOR_GRAYTEXT));
    EXPECT_EQ(dxOffice11Color(45), dxOffice11Color(49));
    EXPECT_EQ(dxOffice11Color(60), dxOffice11Color(48));
    EXPECT_EQ(Rgb(dxOffice11Color(77)), GetSysColor(COLOR_HIGHLIGHTTEXT));
    // Never a system-colour reference.
    for (int N = 1; N <= dxOffice11ColorCount; ++N) EXPECT_EQ(dxOffice11Color(N) & 0xFF000000, 0) << N;
  }
}

TEST(Office11Colors, BlendsAndTints) {
  EXPECT_EQ(Rgb(BlendColorsPercent(clRed, clBlue, 100)), RGB(255, 0, 0));
  EXPECT_EQ(Rgb(BlendColorsPercent(clRed, clBlue, 0)), RGB(0, 0, 255));
  // Percentages outside 0..100 stay within the channel range.
  EXPECT_EQ(Rgb(BlendColorsPercent(clWhite, clWhite, 150)), RGB(255, 255, 255));
  EXPECT_EQ(Rgb(BlendColorsPercent(clWhite, clBlack, -50)), RGB(0, 0, 0));
  // Halves to even: 50 % of 3 is 1.5 -> 2, of 5 is 2.5 -> 2.
  EXPECT_EQ(Rgb(ScaleColorPercent(TColor(RGB(3, 5, 200)), 50)), RGB(2, 2, 100));
  EXPECT_EQ(Rgb(ScaleColorPercent(clWhite, 200)), RGB(255, 255, 255));
}

TEST(Office11Gradient, EqualColoursFillSolid) {
  Sheet S(20, 4);
  GradientFillRect(S.Canvas.GetHandle(), MakeRect(0, 0, 20, 4), clRed, true, clRed);
  EXPECT_EQ(S.Count(clRed), 80);
}

TEST(Office11Gradient, BandsOf600PixelsAndColourAt) {
  Sheet S(600, 2);
  const TRect R = MakeRect(0, 0, 600, 2);
  const TColor C1 = TColor(RGB(0, 10, 200)), C2 = TColor(RGB(255, 10, 0));
  GradientFillRect(S.Canvas.GetHandle(), R, C1, true, C2);
  std::vector<int> RunEnds;
  for (int X = 1; X <= 600; ++X)
    if (X == 600 || S.At(X, 0) != S.At(X - 1, 0)) RunEnds.push_back(X);
  ASSERT_EQ(RunEnds.size(), 256u);
  for (int I = 0; I < 256; ++I) EXPECT_EQ(RunEnds[size_t(I)], MulDivRef(I + 1, 600, 256)) << I;
  EXPECT_EQ(S.At(0, 0), Rgb(C1));
  EXPECT_EQ(S.At(599, 1), Rgb(C2));
  for (int X = 0; X < 600; ++X) ASSERT_EQ(Rgb(GradientColorAt(R, X, C1, true, C2)), S.At(X, 1)) << X;
}

TEST(Office11Gradient, DegenerateSizesNeverDivideByZero) {
  Sheet S(8, 8);
  HDC DC = S.Canvas.GetHandle();
  // One pixel wide: a single band in the first colour.
  GradientFillRect(DC, MakeRect(0, 0, 1, 8), clRed, true, clBlue);
  EXPECT_EQ(S.At(0, 5), RGB(255, 0, 0));
  EXPECT_EQ(Rgb(GradientColorAt(MakeRect(0, 0, 1, 8), 0, clRed, true, clBlue)), RGB(255, 0, 0));
  // Zero and negative extents draw nothing.
  GradientFillRect(DC, MakeRect(2, 3, 8, 3), clRed, false, clBlue);
  GradientFillRect(DC, MakeRect(5, 0, 2, 8), clRed, true, clBlue);
  GradientFillRectMidTone(DC, MakeRect(2, 3, 8, 3), clRed, false, clBlue);
  EXPECT_EQ(Rgb(GradientColorAt(MakeRect(2, 3, 8, 3), 3, clRed, false, clBlue)), RGB(255, 0, 0));
  EXPECT_EQ(S.Count(clWhite), 56);
  // A one-pixel mid-tone gradient is its middle band.
  GradientFillRectMidTone(DC, MakeRect(7, 0, 8, 1), clRed, true, clBlue);
  EXPECT_NE(S.At(7, 0), RGB(255, 255, 255));
}

TEST(Office11Gradient, MidToneThroughTheSchemeTone) {
  ClassicColors Classic;
  RecalcOffice11Colors();  // no visual styles: mid tone 75
  ASSERT_EQ(Office11MidTonePercent(), 75);
  Sheet S(10, 1);
  const COLORREF C1 = RGB(200, 100, 40), C2 = RGB(20, 250, 140);
  GradientFillRectMidTone(S.Canvas.GetHandle(), MakeRect(0, 0, 10, 1), TColor(C1), true, TColor(C2));
  auto M = [](int A, int B) { return A - MulDivRef(A - B, 75, 200); };
  EXPECT_EQ(S.At(5, 0), RGB(M(200, 20), M(100, 250), M(40, 140)));
  EXPECT_EQ(S.At(9, 0), C2);
  EXPECT_EQ(S.At(0, 0), C1);
}

TEST(Office11DropArrow, SizeFromTheRectangle) {
  const struct {
    int Width;
    int Size;
  } Cases[] = {{16, 3}, {17, 5}, {18, 4}, {14, 3}, {15, 4}, {2, 3}, {0, 3}};
  for (const auto& C : Cases) EXPECT_EQ(Office11DropArrowSize(MakeRect(0, 0, C.Width, 20), true), C.Size) << C.Width;
  EXPECT_EQ(Office11DropArrowSize(MakeRect(0, 0, 40, 15), false), 5);
}

TEST(Office11DropArrow, DownTriangleGeometry) {
  ClassicColors Classic;
  RecalcOffice11Colors();
  Sheet S(16, 10);
  DrawOffice11DropArrowSized(S.Canvas.GetHandle(), MakeRect(0, 0, 16, 10), true, 3, true, false);
  // Base of 5 pixels at X0 = (16 - 5) / 2 = 5, Y0 = (10 - 3) / 2 = 3.
  EXPECT_EQ(S.Art(MakeRect(4, 2, 11, 7), dxOffice11Color(52)),
            ".......\n"
            ".#####.\n"
            "..###..\n"
            "...#...\n"
            ".......\n");
  Sheet D(16, 10);
  DrawOffice11DropArrowSized(D.Canvas.GetHandle(), MakeRect(0, 0, 16, 10), true, 3, false, false);
  EXPECT_EQ(D.Count(dxOffice11Color(53)), 9);
}

TEST(Office11Gripper, DotsAlongTheRun) {
  ClassicColors Classic;
  AddOffice11ColorsRef();
  Sheet S(12, 4, clRed);
  DrawOffice11Gripper(S.Canvas.GetHandle(), MakeRect(0, 0, 10, 4), false);
  const COLORREF Dark = Rgb(dxOffice11Color(19)), Light = Rgb(dxOffice11Color(20));
  // Moved one pixel in; two dots, each a dark 2 x 2 square with a light edge below and right.
  EXPECT_EQ(S.At(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(S.At(1, 0), Dark);
  EXPECT_EQ(S.At(2, 1), Dark);
  EXPECT_EQ(S.At(3, 2), Light);
  EXPECT_EQ(S.At(5, 0), Dark);
  EXPECT_EQ(S.At(9, 0), RGB(255, 0, 0));
  Sheet T(6, 4, clRed);
  DrawOffice11Gripper(T.Canvas.GetHandle(), MakeRect(0, 0, 3, 4), false);
  EXPECT_EQ(T.At(1, 0), Dark);  // a 3-pixel run still gets its dot
  RemoveOffice11ColorsRef();
}

TEST(Office11Frame, HighContrastFramesInHighlightText) {
  ClassicColors Classic;
  const INT Index = COLOR_BTNFACE;
  const COLORREF Black = RGB(0, 0, 0);
  SetSysColors(1, &Index, &Black);
  RecalcOffice11Colors();
  EXPECT_TRUE(ButtonFaceIsBlack());
  EXPECT_EQ(Rgb(MixSystemLightColor(10, 20, 30)), GetSysColor(COLOR_HIGHLIGHT));
  Sheet S(6, 6, clRed);
  FrameOffice11Rect(S.Canvas.GetHandle(), MakeRect(0, 0, 6, 6));
  EXPECT_EQ(S.At(0, 0), GetSysColor(COLOR_HIGHLIGHTTEXT));
  EXPECT_EQ(S.At(3, 3), RGB(255, 0, 0));
  ResetSysColors();
  RecalcOffice11Colors();
  Sheet N(6, 6, clRed);
  FrameOffice11Rect(N.Canvas.GetHandle(), MakeRect(0, 0, 6, 6));
  EXPECT_EQ(N.At(5, 5), Rgb(dxOffice11Color(42)));
}

TEST(Office11Set, BrushesAndBitmapsLiveWhileReferenced) {
  ClassicColors Classic;
  const int Base = Office11ColorsRefCount();
  AddOffice11ColorsRef();
  ASSERT_NE(dxOffice11Brush(42), nullptr);
  EXPECT_EQ(dxOffice11Brush(43), nullptr);  // not one of the thirteen
  ASSERT_NE(dxOffice11SubMenuExpandBitmap(), nullptr);
  ASSERT_NE(dxOffice11ExpandButtonBitmap(true), nullptr);
  EXPECT_EQ(dxOffice11ExpandButtonBitmap(true)->Width(), 11);
  EXPECT_EQ(Rgb(dxOffice11ExpandButtonColor1()), RGB(158, 174, 191));
  // The sub-menu mark is recoloured: greys between colours 3 and 4, background and mark kept.
  TBitmap* Sub = dxOffice11SubMenuExpandBitmap();
  Surface* Px = GetBitmapSurface(Sub->Handle());
  EXPECT_EQ(Px->GetPixel32(0, 0) & 0xFFFFFF, 0xFF00FFu);
  std::set<uint32_t> Seen;
  for (int Y = 0; Y < 16; ++Y)
    for (int X = 0; X < 16; ++X) Seen.insert(Px->GetPixel32(X, Y) & 0xFFFFFF);
  const COLORREF A = Rgb(dxOffice11Color(3));
  EXPECT_TRUE(Seen.count((uint32_t(GetRValue(A)) << 16) | (uint32_t(GetGValue(A)) << 8) | GetBValue(A)));
  EXPECT_TRUE(Seen.count(0));
  // Recomputing while referenced replaces the brushes.
  RecalcOffice11Colors();
  EXPECT_NE(dxOffice11Brush(42), nullptr);
  RemoveOffice11ColorsRef();
  EXPECT_EQ(Office11ColorsRefCount(), Base);
  if (Base == 0) {
    EXPECT_EQ(dxOffice11Brush(42), nullptr);
    EXPECT_EQ(dxOffice11SubMenuExpandBitmap(), nullptr);
  }
}

TEST(Office11Set, RecolourSpreadsGreysAndSurvivesASingleLevel) {
  ClassicColors Classic;
  RecalcOffice11Colors();
  auto Make = [](std::initializer_list<uint32_t> Row) {
    auto B = std::make_unique<TBitmap>(int(Row.size()), 1);
    int X = 0;
    for (uint32_t P : Row) GetBitmapSurface(B->Handle())->SetPixel32(X++, 0, P);
    return B;
  };
  auto Px = [](TBitmap& B, int X) {
    uint32_t P = GetBitmapSurface(B.Handle())->GetPixel32(X, 0);
    return RGB(BYTE(P >> 16), BYTE(P >> 8), BYTE(P));
  };
  // Magenta background, black mark, the darkest and the lightest grey.
  auto B = Make({0xFFFF00FF, 0xFF000000, 0xFF404040, 0xFFC0C0C0});
  RecolorOffice11SubMenuBitmap(*B);
  EXPECT_EQ(Px(*B, 0), RGB(255, 0, 255));
  EXPECT_EQ(Px(*B, 1), RGB(0, 0, 0));
  EXPECT_EQ(Px(*B, 2), Rgb(dxOffice11Color(4)));
  EXPECT_EQ(Px(*B, 3), Rgb(dxOffice11Color(3)));
  // One grey level has no range to spread over: it takes the light colour, without a division
  // by zero.
  auto One = Make({0xFFFF00FF, 0xFF808080, 0xFF808080});
  RecolorOffice11SubMenuBitmap(*One);
  EXPECT_EQ(Px(*One, 1), Rgb(dxOffice11Color(3)));
  // Colours 3 and 4 equal: the dark end becomes black.
  const INT Indexes[] = {COLOR_BTNFACE, COLOR_WINDOW};
  const COLORREF White[] = {RGB(255, 255, 255), RGB(255, 255, 255)};
  SetSysColors(2, Indexes, White);
  RecalcOffice11Colors();
  ASSERT_EQ(dxOffice11Color(3), dxOffice11Color(4));
  auto Equal = Make({0xFFFF00FF, 0xFF404040, 0xFFC0C0C0});
  RecolorOffice11SubMenuBitmap(*Equal);
  EXPECT_EQ(Px(*Equal, 1), RGB(0, 0, 0));
  EXPECT_EQ(Px(*Equal, 2), RGB(255, 255, 255));
  ResetSysColors();
  RecalcOffice11Colors();
}

}  // namespace
