// The progress bar: range upkeep, display values and texts, positions, layout of the bar with
// its overload and peak, the guarded scale, painting of the styles with and without themes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/gdi/Blit.h"
#include "platform/win/ScreenReference.h"
#include "ui/editors/cxEditPaintUtils.h"
#include "ui/editors/cxEditUtils.h"
#include "ui/editorset/cxProgressBar.h"
#include "ButtonTestUtil.h"
#include "ProgressBarTestUtil.h"
#include "ui/foundation/ControlsTestUtil.h"

namespace {

class ProgressBarTest : public estest::EditorSetTest {
protected:
  TcxProgressBar* MakeBar(int W = 121, int H = 21, int X = 10, int Y = 10) {
    if (!Form) {
      Form = MakeForm(0, 0, 600, 400);
      Form->Show();
    }
    auto* B = new TcxProgressBar(Form);
    B->SetAutoSize(false);
    B->SetParent(Form);
    B->SetBounds(X, Y, W, H);
    Pump();
    return B;
  }
  static TcxCustomProgressBarViewInfo* VI(TcxProgressBar* B) { return B->BarViewInfo(); }
  TForm* Form = nullptr;
};

TEST_F(ProgressBarTest, RangeWritesKeepTheSettingsInOrder) {
  TcxProgressBarProperties P(nullptr);
  P.SetMax(50);  // overload 80 follows Max down; the peak stays
  EXPECT_EQ(P.OverloadValue(), 50);
  P.SetMax(-5);  // not above Min: ignored
  EXPECT_EQ(P.Max(), 50);
  P.SetMin(60);  // Max is dragged along, overload and peak raised
  EXPECT_EQ(P.Max(), 60);
  EXPECT_EQ(P.OverloadValue(), 60);
  EXPECT_EQ(P.PeakValue(), 60);
  P.SetOverloadValue(10);  // raised to Min
  EXPECT_EQ(P.OverloadValue(), 60);
  P.SetPeakValue(1000);  // stored as given
  EXPECT_EQ(P.PeakValue(), 1000);
  P.SetMax(70);
  P.SetOverloadValue(99);
  EXPECT_EQ(P.OverloadValue(), 70);
  // Assign keeps the order: a copied Min is checked against the old Max first.
  TcxProgressBarProperties Q(nullptr);
  Q.Assign(&P);
  EXPECT_EQ(Q.Min(), 60);
  EXPECT_EQ(Q.Max(), 70);
}

TEST_F(ProgressBarTest, DisplayValuesAndTexts) {
  TcxProgressBarProperties P(nullptr);
  struct TCase {
    Variant Value;
    double Number;
  };
  const TCase Cases[] = {{Variant("12.5"), 12.5}, {Variant("12,5"), 0}, {Variant("abc"), 0},
                         {Null(), 0},             {Variant(), 0},        {Variant(7), 7},
                         {Variant(" 3"), 3}};
  for (const TCase& C : Cases) {
    Variant D;
    P.PrepareDisplayValue(C.Value, D, false);
    EXPECT_EQ(D.AsDouble(), C.Number) << VarToStr(C.Value);
  }
  EXPECT_EQ(P.GetDisplayText(Variant(50)), "50 %");
  P.SetShowTextStyle(cxtsPosition);
  EXPECT_EQ(P.GetDisplayText(Variant("2.5")), "2.5");
  // The percentage drawn on the bar rounds halves to even and stops at 100.
  TcxCustomProgressBarViewInfo V;
  struct TTextCase {
    double Min, Max, Position;
    const char* Text;
  };
  for (TTextCase C : {TTextCase{0, 100, 12.5, "12 %"}, TTextCase{0, 100, 13.5, "14 %"},
                      TTextCase{0, 0.5, 0.5, "50 %"}, TTextCase{0, 0, 5, "100 %"}, TTextCase{10, 20, 15, "50 %"}}) {
    V.Min = C.Min;
    V.Max = C.Max;
    V.Position = C.Position;
    EXPECT_EQ(V.GetText(), C.Text) << C.Position;
  }
}

TEST_F(ProgressBarTest, PositionWritesClampUnlessLoading) {
  TcxProgressBar* B = MakeBar();
  B->SetPosition(150);
  EXPECT_EQ(B->Position(), 100);
  EXPECT_EQ(B->EditValue().AsDouble(), 100);
  B->SetPosition(-3);
  EXPECT_EQ(B->Position(), 0);
  B->IncludeState(csLoading);
  B->SetPosition(150);
  EXPECT_EQ(B->EditValue().AsDouble(), 150);
  B->ExcludeState(csLoading);
  // With Min = Max nothing is clamped and the range counts as 1.
  B->Properties()->SetMin(100);
  B->Properties()->SetMin(0);
  B->Properties()->SetMax(0.5);
  B->SetPosition(0.5);
  EXPECT_EQ(B->Position(), 0.5);
  EXPECT_EQ(VI(B)->GetText(), "50 %");
  EXPECT_FALSE(B->CanFocus());
  EXPECT_EQ(B->Properties()->GetOperationFlags(), 265);
}

TEST_F(ProgressBarTest, AutoSizeKeepsTheHeightOfALineOfText) {
  TcxProgressBar* B = MakeBar(200, 5);
  B->SetAutoSize(true);
  Pump();
  TcxCanvas C(Form->Canvas());
  C.SetFont(*B->Style()->GetEffectiveFont());
  EXPECT_GE(B->Height(), C.TextHeight("Zg"));
}

TEST_F(ProgressBarTest, FilledPartOverloadAndPeak) {
  TcxProgressBar* B = MakeBar();
  B->SetPosition(50);
  Pump();
  TcxCustomProgressBarViewInfo* V = VI(B);
  const int L = V->ContentRect.right - V->ContentRect.left;
  EXPECT_EQ(V->ProgressRect.right - V->ProgressRect.left, int(50 * L / 100));
  EXPECT_EQ(V->GetText(), "50 %");
  // The overload zone starts at its value, even with no length yet.
  B->Properties()->SetShowOverload(true);
  B->SetPosition(80);
  Pump();
  EXPECT_TRUE(V->OverloadActive);
  EXPECT_EQ(V->OverloadRect.left, V->OverloadRect.right);
  B->SetPosition(90);
  Pump();
  EXPECT_EQ(V->OverloadRect.left, V->ContentRect.left + int(80 * L / 100));
  EXPECT_EQ(V->ProgressRect.right, V->OverloadRect.left);
  // The peak stays at the highest position shown.
  B->Properties()->SetShowPeak(true);
  B->SetPosition(0);
  Pump();
  B->Properties()->SetPeakValue(0);
  B->SetPosition(70);
  Pump();
  B->SetPosition(40);
  Pump();
  EXPECT_EQ(B->Properties()->PeakValue(), 70);
  EXPECT_EQ(V->PeakRect.left, V->ContentRect.left + int(70 * L / 100));
  EXPECT_EQ(V->PeakRect.right - V->PeakRect.left, 2);
  // Vertical: filled from the bottom.
  B->Properties()->SetOrientation(cxorVertical);
  B->Properties()->SetShowOverload(false);
  Pump();
  const int VL = V->ContentRect.bottom - V->ContentRect.top;
  EXPECT_EQ(V->ProgressRect.bottom, V->ContentRect.bottom);
  EXPECT_EQ(V->ProgressRect.bottom - V->ProgressRect.top, int(40 * VL / 100));
}

TEST_F(ProgressBarTest, TheScaleStaysInsideTheBar) {
  // Min >= Max: nothing clamps, but nothing is drawn past the content either; a position that
  // is no number counts as Min.
  TcxProgressBar* B = MakeBar();
  B->Properties()->SetShowPeak(true);
  B->Properties()->SetMin(100);
  for (double P : {500.0, -1e300, 1e300, std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()}) {
    B->SetEditValue(Variant(P));
    Pump();
    TcxCustomProgressBarViewInfo* V = VI(B);
    EXPECT_GE(V->ProgressRect.right, V->ContentRect.left) << P;
    EXPECT_LE(V->ProgressRect.right, V->ContentRect.right) << P;
    EXPECT_LE(V->PeakRect.right, V->ContentRect.right) << P;
    EXPECT_GE(V->PeakRect.left, V->ContentRect.left - 2) << P;
  }
}

// The pixels of a bar drawn into a bitmap of its own size.
class BarPicture {
public:
  explicit BarPicture(TcxProgressBar* B) : Bitmap(B->Width(), B->Height()), Canvas(Bitmap.Canvas()) {
    B->BarViewInfo()->PaintOn(Canvas);
  }
  TColor At(int X, int Y) { return Bitmap.Canvas()->Pixels(X, Y); }
  TBitmap Bitmap;
  TcxCanvas Canvas;
};

TEST_F(ProgressBarTest, LedBlocksAndTheirGaps) {
  // A bar 15 high inside a border of 2: LED blocks 10 long with 2-pixel gaps, period 12.
  TcxProgressBar* B = MakeBar(150, 19);
  B->Properties()->SetBarStyle(cxbsLEDs);
  B->Properties()->SetShowText(false);
  B->Properties()->SetBeginColor(clBlue);
  B->SetPosition(100);
  Pump();
  TcxCustomProgressBarViewInfo* V = VI(B);
  ASSERT_EQ(V->BarRect.bottom - V->BarRect.top, 15);
  BarPicture Pic(B);
  const int Y = V->BarRect.top + 5, X0 = V->ContentRect.left;
  const int P = 12;
  for (int I = 0; I < P - 2; ++I) EXPECT_EQ(Pic.At(X0 + I, Y), clBlue) << I;
  EXPECT_NE(Pic.At(X0 + P - 2, Y), clBlue);
  EXPECT_NE(Pic.At(X0 + P - 1, Y), clBlue);
  EXPECT_EQ(Pic.At(X0 + P, Y), clBlue);
}

// The overload gradient runs over the zone with its left coordinate as the scale. A zone starting
// at the bar's edge (scale 0) is its begin colour; a zone longer than its left coordinate carries
// each channel past its end colour, where it stops at 0 or 255 instead of spilling over into
// the next channel.
TEST_F(ProgressBarTest, TheOverloadGradientKeepsItsChannelsInRange) {
  TcxProgressBar* B = MakeBar(150, 19);
  B->Properties()->SetBarStyle(cxbsGradient);
  B->Properties()->SetShowText(false);
  B->Properties()->SetShowOverload(true);
  const TColor Begin = TColor(0x208040), End = TColor(0x9010C0);  // red and blue rise, green falls
  B->Properties()->SetOverloadBeginColor(Begin);
  B->Properties()->SetOverloadEndColor(End);
  B->SetPosition(100);
  auto Channel = [](TColor C, int Shift) { return (int(C) >> Shift) & 0xFF; };
  for (double Overload : {0.0, 5.0}) {
    B->Properties()->SetOverloadValue(Overload);
    Pump();
    TcxCustomProgressBarViewInfo* V = VI(B);
    ASSERT_TRUE(V->OverloadActive);
    const int Left = V->OverloadRect.left, Right = V->OverloadRect.right, Y = V->BarRect.top + 5;
    ASSERT_GT(Right - Left, 2 * (Left - V->BarRect.left) + 10) << Overload;
    BarPicture Pic(B);
    if (Overload == 0) {
      ASSERT_EQ(Left, V->BarRect.left);
      for (int X = Left; X < Right; ++X) ASSERT_EQ(Pic.At(X, Y), Begin) << X;
      continue;
    }
    EXPECT_EQ(Pic.At(Left, Y), Begin);
    for (int X = Left + 1; X < Right; ++X) {
      const TColor Was = Pic.At(X - 1, Y), Is = Pic.At(X, Y);
      ASSERT_GE(Channel(Is, 0), Channel(Was, 0)) << X;
      ASSERT_LE(Channel(Is, 8), Channel(Was, 8)) << X;
      ASSERT_GE(Channel(Is, 16), Channel(Was, 16)) << X;
    }
    EXPECT_EQ(Pic.At(Right - 1, Y), TColor(0xFF00FF));
  }
}

TEST_F(ProgressBarTest, ThemedBarsDrawTheThemeAndNoOverload) {
  SetVisualStyles(true);
  TcxProgressBar* B = MakeBar(150, 21);
  B->Style()->LookAndFeel()->SetNativeStyle(true);
  B->Properties()->SetShowOverload(true);
  B->Properties()->SetBarStyle(cxbsLEDs);
  B->SetPosition(90);
  Pump();
  TcxCustomProgressBarViewInfo* V = VI(B);
  EXPECT_TRUE(V->Themed);
  EXPECT_FALSE(V->OverloadActive);
  EXPECT_EQ(V->BarRect, B->ClientRect());
  EXPECT_EQ(V->ContentRect.left, 3);
  EXPECT_EQ(V->ContentRect.top, 3);
}

TEST_F(ProgressBarTest, Looks) {
  // Bars in each style, horizontal and vertical, with text, overload and peak, classic and themed.
  for (bool Themed : {false, true}) {
    SetVisualStyles(Themed);
    TBitmap Sheet(6 * 130, 2 * 100);
    TcxCanvas SheetCanvas(Sheet.Canvas());
    SheetCanvas.FillRect(TRect{0, 0, Sheet.Width(), Sheet.Height()}, clWhite);
    const TcxProgressBarBarStyle Styles[] = {cxbsSolid, cxbsLEDs, cxbsGradient, cxbsGradientLEDs, cxbsBitmap,
                                             cxbsBitmapLEDs};
    TBitmap Image(6, 6);
    Image.Canvas()->Brush()->SetColor(clTeal);
    Image.Canvas()->FillRect(TRect{0, 0, 6, 6});
    Image.Canvas()->Brush()->SetColor(clYellow);
    Image.Canvas()->FillRect(TRect{1, 1, 5, 5});
    for (int S = 0; S < 6; ++S) {
      for (int O = 0; O < 2; ++O) {
        const bool Vertical = O == 1;
        TcxProgressBar* B = Vertical ? MakeBar(30, 90, 10 + S * 40, 100) : MakeBar(120, 24, 10, 10 + S * 30);
        B->Style()->LookAndFeel()->SetNativeStyle(Themed);
        B->Properties()->SetBarStyle(Styles[S]);
        B->Properties()->SetOrientation(Vertical ? cxorVertical : cxorHorizontal);
        B->Properties()->SetTextOrientation(Vertical ? cxorVertical : cxorHorizontal);
        B->Properties()->SetShowOverload(S % 2 == 0);
        B->Properties()->SetShowPeak(true);
        B->Properties()->SetPeakValue(95);
        B->Properties()->SetBarBevelOuter(S == 1 ? cxbvRaised : S == 3 ? cxbvLowered : cxbvNone);
        B->Properties()->SetForegroundImage(&Image);
        B->SetPosition(Vertical ? 60 : 90);
        Pump();
        BarPicture Pic(B);
        BitBlt(Sheet.Canvas()->Handle(), S * 130 + 4, O * 100 + 4, B->Width(), B->Height(),
               Pic.Bitmap.Canvas()->Handle(), 0, 0, SRCCOPY);
        delete B;
      }
    }
    ExpectBitmapMatchesReference(Sheet.Handle(), "tests/ui/editorset", "ui_editorset",
                                 Themed ? "cxProgressBarThemed" : "cxProgressBarClassic");
  }
}

}  // namespace

// The bar's view info is a text editor's that draws its text itself: the text editor's text
// painting adds nothing and a bar gives no hint, however long its text.
TEST_F(ProgressBarTest, TheTextEditorsTextPathDrawsNothing) {
  TcxProgressBar* B = MakeBar(20, 21);
  B->Properties()->SetShowTextStyle(cxtsPosition);
  B->SetPosition(99.125);
  Pump();
  TcxCustomProgressBarViewInfo* V = VI(B);
  ASSERT_NE(dynamic_cast<TcxCustomTextEditViewInfo*>(V), nullptr);
  TBitmap Bmp(B->Width(), B->Height());
  TcxCanvas C(Bmp.Canvas());
  C.FillRect(TRect{0, 0, B->Width(), B->Height()}, clWhite);
  V->Text = "Wide";
  V->TextRect = TRect{0, 0, B->Width(), B->Height()};
  V->DrawEditText(C);
  for (int Y = 0; Y < Bmp.Height(); ++Y)
    for (int X = 0; X < Bmp.Width(); ++X) ASSERT_EQ(Bmp.Canvas()->Pixels(X, Y), clWhite) << X << "," << Y;
  String Text;
  TRect R{};
  EXPECT_FALSE(V->NeedShowHintEx(C, TPoint{5, 5}, Text, R));
}

namespace {

// A new position is drawn at once, the filled part and the text: nothing else (a resize, a
// style change) has to come first.
TEST_F(ProgressBarTest, ANewPositionIsDrawnAtOnce) {
  TcxProgressBar* B = MakeBar(201, 21);
  const TPoint Origin = B->ClientToScreen(TPoint{0, 0});
  const int Y = Origin.y + 5;
  // A column in the last quarter of the bar, clear of the text in the middle.
  const int X = Origin.x + 170;
  const uint32_t Empty = ScreenPixel(X, Y);
  B->SetPosition(100);
  Pump();
  EXPECT_NE(ScreenPixel(X, Y), Empty);
  EXPECT_EQ(VI(B)->Text, "100 %");
  B->SetPosition(0);
  Pump();
  EXPECT_EQ(ScreenPixel(X, Y), Empty);
  EXPECT_EQ(VI(B)->Text, "0 %");
}

}  // namespace

namespace {

// A setting or a style changed on a shown bar is drawn at once: the bar has no inner edit that
// would draw its middle itself.
TEST_F(ProgressBarTest, AChangedSettingIsDrawnAtOnce) {
  struct TCase {
    const char* Name;
    void (*Change)(TcxProgressBar*);
  };
  const TCase Cases[] = {
      {"text hidden", [](TcxProgressBar* B) { B->Properties()->SetShowText(false); }},
      {"bar colour", [](TcxProgressBar* B) { B->Properties()->SetBeginColor(clRed); }},
      {"bar style", [](TcxProgressBar* B) { B->Properties()->SetBarStyle(cxbsLEDs); }},
      {"text colour", [](TcxProgressBar* B) { B->Style()->SetTextColor(clRed); }},
  };
  for (const TCase& C : Cases) {
    TcxProgressBar* B = MakeBar(200, 21);
    B->SetPosition(50);
    Pump();
    const std::unique_ptr<TBitmap> Before = Capture(B);
    C.Change(B);
    Pump();
    const std::unique_ptr<TBitmap> After = Capture(B);
    Surface* P = GetBitmapSurface(Before->Handle());
    Surface* Q = GetBitmapSurface(After->Handle());
    int Changed = 0;
    for (int Y = 0; Y < B->Height(); ++Y)
      for (int X = 0; X < B->Width(); ++X) Changed += P->GetPixel32(X, Y) != Q->GetPixel32(X, Y);
    EXPECT_GT(Changed, 0) << C.Name;
    delete B;
  }
}

}  // namespace

namespace {

using pbtest::TBarText;

class ProgressBarTextTest : public ProgressBarTest {
protected:
  TBarText ReadText(TcxProgressBar* B) {
    return pbtest::ReadBarText(B, [this] { Pump(); });
  }
};

// The text reads over both parts of the bar, whatever the bar's look, style, orientation and
// position: where the bar's inverted colours do not stand out from it (a middle green) the text
// over it is black or white, as over the empty part where its own colour would not stand out.
TEST_F(ProgressBarTextTest, TheTextReadsOverTheFilledAndTheEmptyPart) {
  struct TShape {
    int W, H;
    TcxProgressBarOrientation Bar, Text;
  };
  const TShape Shapes[] = {{200, 21, cxorHorizontal, cxorHorizontal},
                           {40, 140, cxorVertical, cxorVertical},
                           {70, 140, cxorVertical, cxorHorizontal}};
  for (bool Themed : {false, true})
    for (TcxProgressBarBarStyle Style : {cxbsSolid, cxbsLEDs})
      for (const TShape& Shape : Shapes)
        for (double Position : {0.0, 50.0, 100.0}) {
          SetVisualStyles(Themed);
          TcxProgressBar* B = MakeBar(Shape.W, Shape.H);
          B->Style()->LookAndFeel()->SetNativeStyle(Themed);
          B->Properties()->SetBarStyle(Style);
          B->Properties()->SetOrientation(Shape.Bar);
          B->Properties()->SetTextOrientation(Shape.Text);
          B->SetPosition(Position);
          Pump();
          const TBarText T = ReadText(B);
          const std::string Case = std::string(Themed ? "themed " : "classic ") +
                                   (Style == cxbsSolid ? "solid " : "blocks ") + std::to_string(Shape.W) + "x" +
                                   std::to_string(Shape.H) + (Shape.Text == cxorVertical ? " vertical text" : "") +
                                   " at " + std::to_string(int(Position));
          ASSERT_EQ(VI(B)->Themed, Themed) << Case;
          if (Position < 100) {
            EXPECT_GT(T.Glyphs[0], 0) << Case;
          }
          if (Position > 0) {
            EXPECT_GT(T.Glyphs[1], 0) << Case;
          }
          for (int Part : {0, 1})
            EXPECT_TRUE(T.Reads(Part)) << Case << (Part ? ", over the filled part: " : ", over the empty part: ")
                                       << T.Readable[Part] << " of " << T.Glyphs[Part] << " pixels stand out";
          delete B;
        }
}

// A colour of the user's own is kept where it reads: the text over the empty part of a white
// bar is blue, in shades from white to blue at the glyphs' edges; over the navy filled part,
// where blue would not stand out, it is not blue at all.
TEST_F(ProgressBarTextTest, TheTextColourIsKeptWhereItReads) {
  TcxProgressBar* B = MakeBar(200, 21);
  B->Style()->SetTextColor(clBlue);
  B->Style()->SetColor(clWhite);
  B->Properties()->SetSolidTextColor(true);
  B->SetPosition(50);
  Pump();
  const TBarText T = ReadText(B);
  ASSERT_GT(T.Glyphs[0], 0);
  ASSERT_GT(T.Glyphs[1], 0);
  EXPECT_TRUE(T.Reads(0));
  EXPECT_TRUE(T.Reads(1));
  auto Blue = [](uint32_t AInk) { return (AInk & 0xFF) == 0xFF && (AInk >> 16) == ((AInk >> 8) & 0xFF); };
  for (uint32_t Ink : T.Inks[0]) EXPECT_TRUE(Blue(Ink)) << std::hex << Ink;
  for (uint32_t Ink : T.Inks[1]) EXPECT_NE(Ink >> 16, 0u) << std::hex << Ink;
}

}  // namespace
