// The drawing and value helpers of the extended editors.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/gdi/Objects.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/vcl/Graphics.h"
#include "ui/editorset/cxExtEditUtils.h"
#include "ui/foundation/cxGraphics.h"

namespace {

struct TTextFlagsCase {
  TAlignment Horz;
  TcxEditVertAlignment Vert;
  bool Ellipsis, Wrap;
  int TabWidth;
  bool Accel;
  int DrawTextFlags, CanvasFlags;
};

TEST(cxExtEditUtils, MakeTextFlagsInBothFamilies) {
  const TTextFlagsCase Cases[] = {
      {taCenter, taVCenter, false, true, 0, true, 0x15, 0x624},
      {taLeftJustify, taTopJustify, false, false, 0, false, DT_NOPREFIX, cxAlignLeft | cxAlignTop},
      {taRightJustify, taBottomJustify, true, false, 8, false, DT_RIGHT | DT_BOTTOM | DT_END_ELLIPSIS | DT_EXPANDTABS |
                                                                   DT_TABSTOP | DT_NOPREFIX,
       cxAlignRight | cxAlignBottom | cxShowEndEllipsis | cxExpandTabs},
  };
  for (const TTextFlagsCase& C : Cases) {
    EXPECT_EQ(MakeTextFlags(0, C.Horz, C.Vert, C.Ellipsis, C.Wrap, C.TabWidth, true, C.Accel), C.DrawTextFlags);
    EXPECT_EQ(MakeTextFlags(0, C.Horz, C.Vert, C.Ellipsis, C.Wrap, C.TabWidth, false, C.Accel), C.CanvasFlags);
  }
  // Given flags are kept.
  EXPECT_EQ(MakeTextFlags(DT_SINGLELINE, taLeftJustify, taTopJustify, false, false, 0, true, true), DT_SINGLELINE);
}

TEST(cxExtEditUtils, EdgeFrameTakesRightAndBottomAsLastPixels) {
  TBitmap B(14, 14);
  TcxCanvas C(B.Canvas());
  C.FillRect(TRect{0, 0, 14, 14}, clWhite);
  TRect Inner;
  DrawEdgeFrame(C, TRect{0, 0, 10, 10}, clRed, clBlue, Inner);
  EXPECT_EQ(Inner, (TRect{1, 1, 9, 9}));
  EXPECT_EQ(B.Canvas()->Pixels(0, 0), clRed);
  EXPECT_EQ(B.Canvas()->Pixels(0, 10), clRed);   // the left edge runs down to row 10
  EXPECT_EQ(B.Canvas()->Pixels(10, 0), clRed);   // the top edge runs to column 10
  EXPECT_EQ(B.Canvas()->Pixels(10, 1), clBlue);  // the right edge
  EXPECT_EQ(B.Canvas()->Pixels(10, 10), clBlue);
  EXPECT_EQ(B.Canvas()->Pixels(1, 10), clBlue);  // the bottom edge
  EXPECT_EQ(B.Canvas()->Pixels(5, 5), clWhite);
  EXPECT_EQ(B.Canvas()->Pixels(11, 11), clWhite);
}

TEST(cxExtEditUtils, RectangleArithmeticAndColours) {
  EXPECT_EQ(RectWidthOrZero(TRect{10, 0, 5, 0}), 0);
  EXPECT_EQ(RectHeightOrZero(TRect{0, 3, 0, 10}), 7);
  TRect R{10, 10, 20, 20};
  ExtendRectSides(R, -1, 2, 3, -4);
  EXPECT_EQ(R, (TRect{9, 12, 23, 16}));
  // System colours are resolved; each channel stays within 0..255.
  EXPECT_EQ(BrightenColor(clBtnFace, 255, 255, 255), TColor(RGB(255, 255, 255)));
  EXPECT_EQ(BrightenColor(TColor(RGB(10, 100, 250)), -20, 20, 20), TColor(RGB(0, 120, 255)));
  EXPECT_TRUE(IsVarNullOrEmpty(Variant()));
  EXPECT_TRUE(IsVarNullOrEmpty(Null()));
  EXPECT_FALSE(IsVarNullOrEmpty(Variant(0)));
}

TEST(cxExtEditUtils, IntegerAndFloatTexts) {
  struct TCase {
    const char* Text;
    bool Integer, FloatPoint, FloatComma;
  };
  const TCase Cases[] = {
      {" 42 ", true, true, true},  {"4 2", false, false, false}, {"", false, false, false},
      {"  ", false, false, false}, {"-1.5", false, true, false}, {"-1,5", false, false, true},
      {"1-5", false, false, false}, {"1.2.3", false, false, false}, {"-", false, false, false},
      {".", false, false, false},  {"1e5", false, false, false}, {"99999999999", false, true, true},
  };
  TFormatSettings Comma = NeutralFormatSettings();
  Comma.DecimalSeparator = ',';
  Comma.ThousandSeparator = '.';
  for (const TCase& C : Cases) {
    EXPECT_EQ(IsIntegerText(C.Text), C.Integer) << C.Text;
    EXPECT_EQ(IsFloatText(C.Text), C.FloatPoint) << C.Text;
    TFormatSettingsScope Scope(Comma);
    EXPECT_EQ(IsFloatText(C.Text), C.FloatComma) << C.Text << " with a comma";
  }
}

class RotatedFontTest : public ::testing::Test {
protected:
  void TearDown() override { SetTextFontFileOverride(""); }
  static int Escapement(TCanvas& C) {
    LOGFONT LF{};
    GetObject(C.Font()->Handle(), sizeof LF, &LF);
    return LF.lfEscapement;
  }
};

TEST_F(RotatedFontTest, TrueTypeFontsRotateByTheNormalisedAngle) {
  SetTextFontFileOverride("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  TBitmap B(4, 4);
  TFont F;
  F.SetName("Arial");
  struct TCase {
    int Angle, Escapement;
  };
  for (TCase C : {TCase{-90, 2700}, TCase{360, 0}, TCase{90, 900}, TCase{-450, 2700}, TCase{0, 0}}) {
    EXPECT_TRUE(SelectRotatedFont(B.Canvas(), &F, C.Angle));
    EXPECT_EQ(Escapement(*B.Canvas()), C.Escapement) << C.Angle;
  }
  // Every font made for a rotation is freed again.
  const int Before = GdiLiveObjectCount();
  for (int I = 0; I < 100; ++I) {
    SelectRotatedFont(B.Canvas(), &F, I % 2 ? 90 : 270);
    B.Canvas()->TextOut(0, 0, "A");
  }
  EXPECT_LE(GdiLiveObjectCount(), Before + 1);
}

TEST_F(RotatedFontTest, BitmapFontsNeverRotate) {
  // A tiny bitmap font: a face that is not TrueType.
  const std::string Path = std::string(BX_TEST_OUTPUT_DIR) + "/editorset/tiny.bdf";
  std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
  {
    std::ofstream F(Path);
    F << "STARTFONT 2.1\nFONT -test-tiny-medium-r-normal--8-80-75-75-c-50-iso10646-1\nSIZE 8 75 75\n"
         "FONTBOUNDINGBOX 5 8 0 -1\nSTARTPROPERTIES 2\nFONT_ASCENT 7\nFONT_DESCENT 1\nENDPROPERTIES\nCHARS 1\n"
         "STARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 5 0\nBBX 5 8 0 -1\nBITMAP\n20\n50\n88\n88\nF8\n88\n88\n00\n"
         "ENDCHAR\nENDFONT\n";
  }
  SetTextFontFileOverride(Path);
  TBitmap B(4, 4);
  TFont Font;
  Font.SetName("Tiny");
  EXPECT_FALSE(SelectRotatedFont(B.Canvas(), &Font, 90));
  EXPECT_EQ(Escapement(*B.Canvas()), 0);
}

}  // namespace
